// "Send to all panels" and the one-panel send in the window, against loopback cards that
// answer late: every sign goes at once, the progress list tells each sign's state, Cancel stops
// after a whole page with a truthful report, Escape leaves the progress in view, and the
// window's event loop is never held up for more than 50 ms.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "app/dialogs/fleet_progress_form.h"
#include "app/dialogs/send_progress_form.h"
#include "app/program_tree.h"
#include "app_test_helpers.h"
#include "model/program_file.h"
#include "sim/sim_controller.h"

namespace {

// A simulated card that answers every request `delayMs` late, each connection on a thread of
// its own (the window keeps its start-up connection to the first panel's card).
class TSlowCard {
 public:
  explicit TSlowCard(int delayMs) : delayMs_(delayMs) {
    std::promise<quint16> ready;
    auto port = ready.get_future();
    thread_ = std::thread([this, &ready] { run(ready); });
    port_ = port.get();
  }
  ~TSlowCard() {
    stop_ = true;
    thread_.join();
    for (std::thread& t : connections_) t.join();
  }
  quint16 Port() const { return port_; }
  sim::TSimController& Controller() { return controller_; }

 private:
  // Hands each accepted connection's descriptor over instead of making a socket here.
  class TServer : public QTcpServer {
   public:
    std::vector<qintptr> accepted;

   protected:
    void incomingConnection(qintptr descriptor) override { accepted.push_back(descriptor); }
  };

  void run(std::promise<quint16>& ready) {
    TServer server;
    server.listen(QHostAddress::LocalHost, 0);
    ready.set_value(server.serverPort());
    while (!stop_) {
      server.waitForNewConnection(20);
      for (qintptr descriptor : server.accepted)
        connections_.emplace_back([this, descriptor] { serve(descriptor); });
      server.accepted.clear();
    }
  }
  void serve(qintptr descriptor) {
    QTcpSocket socket;
    socket.setSocketDescriptor(descriptor);
    while (!stop_ && socket.state() == QAbstractSocket::ConnectedState) {
      if (!socket.waitForReadyRead(20)) continue;
      QByteArray reply;
      {
        const std::lock_guard<std::mutex> guard(mutex_);
        reply = controller_.Feed(socket.readAll(), true);
      }
      if (reply.isEmpty()) continue;
      QThread::msleep(static_cast<unsigned long>(delayMs_));
      socket.write(reply);
      socket.waitForBytesWritten(1000);
    }
  }

  int delayMs_;
  sim::TSimController controller_;
  std::mutex mutex_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<std::thread> connections_;
  quint16 port_ = 0;
};

// Nanoseconds this thread has spent ready to run but waiting for a processor (Linux schedstat).
qint64 runQueueWaitNs() {
  QFile file(QStringLiteral("/proc/thread-self/schedstat"));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = file.readAll().simplified().split(' ');
  return fields.size() >= 2 ? fields[1].toLongLong() : 0;
}

// The longest time the event loop went without running a 5 ms timer, while `running` holds.
// Time the thread only waited for a processor (other programs building on a loaded machine) is
// not the window's doing and is left out; time spent blocked or busy counts.
class TLoopWatch {
 public:
  explicit TLoopWatch(std::function<bool()> running) : running_(std::move(running)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.elapsed();
      const qint64 queued = runQueueWaitNs() / 1000000;
      if (running_() && last_ >= 0)
        longest_ = std::max(longest_, (now - last_) - (queued - lastQueued_));
      last_ = running_() ? now : -1;
      lastQueued_ = queued;
    });
    clock_.start();
    timer_.start();
  }
  qint64 LongestMs() const { return longest_; }

 private:
  std::function<bool()> running_;
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = -1;
  qint64 lastQueued_ = 0;
  qint64 longest_ = 0;
};

class SendAllPanelsTest : public AppTest {
 protected:
  // A program of three signs: `first` answers at once, `slow` late, the third is dead.
  void OpenThreeSigns() {
    const QString path = HomeFile("shop.zyr");
    TZYRPanels doc;
    const quint16 ports[] = {good.Port(), slow.Port(), ClosedPort()};
    for (quint16 port : ports) {
      TZYRPanel* panel = doc.NewPanel();
      panel->Name = doc.UniquePanelName();
      panel->ReadPolls = 10;
      PointAt(*panel, port);
      for (int i = 0; i < 4; ++i) panel->Units.AddItem(Kinds::Text);
    }
    ASSERT_TRUE(SaveProgramFile(path, doc).ok);
    WriteLastFile(path);
    MakeForm();
    StartUp();
    prompts.shown.clear();
    prompts.details.clear();
  }
  int UsedPages(sim::TSimController& card) {
    int used = 0;
    for (int n = 1; n <= 80; ++n) used += card.Page(n).used ? 1 : 0;
    return used;
  }

  TSlowCard good{0};
  TSlowCard slow{30};
};

TEST_F(SendAllPanelsTest, EverySignAtOnceWithItsStateAndTheWindowNeverWaits) {
  OpenThreeSigns();
  ASSERT_NE(form->Action("SendAllPanels1"), nullptr);
  EXPECT_TRUE(form->Action("SendAllPanels1")->toolTip().startsWith("Send to all panels"));
  // Measured while a sign is sending (the list's own first drawing is not a wait on a sign).
  TLoopWatch watch([this] {
    const TFleetProgressForm* list = form->FleetProgressForm();
    if (list == nullptr) return false;
    for (int n = 1; n <= 3; ++n)
      if (list->StateText(n).startsWith("page ")) return true;
    return false;
  });
  QStringList statesDuringSend;
  bool escapeKeptIt = false;
  QTimer probe;
  probe.setInterval(20);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    TFleetProgressForm* list = form->FleetProgressForm();
    if (list == nullptr) return;
    for (int n = 1; n <= 3; ++n) statesDuringSend << list->StateText(n);
    if (!escapeKeptIt) {
      QTest::keyClick(list, Qt::Key_Escape);
      escapeKeptIt = list->isVisible();
    }
  });
  probe.start();
  QElapsedTimer clock;
  clock.start();
  form->Action("SendAllPanels1")->trigger();
  const qint64 elapsed = clock.elapsed();
  probe.stop();

  EXPECT_EQ(form->FleetProgressForm(), nullptr);
  EXPECT_TRUE(form->isEnabled());
  EXPECT_TRUE(escapeKeptIt);
  EXPECT_TRUE(statesDuringSend.contains("waiting") || statesDuringSend.contains("page 1 of 4"));
  EXPECT_TRUE(std::any_of(statesDuringSend.begin(), statesDuringSend.end(),
                          [](const QString& s) { return s.startsWith("page "); }));
  ASSERT_EQ(prompts.shown.size(), 1) << prompts.shown.join('|').toStdString();
  EXPECT_EQ(prompts.shown[0], "2 of 3 signs took the program.");
  const QStringList lines = prompts.details.value(0).split('\n');
  ASSERT_EQ(lines.size(), 3) << prompts.details.value(0).toStdString();
  EXPECT_TRUE(lines[0].endsWith(": done, 4 pages")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].endsWith(": done, 4 pages")) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].contains(": failed: ")) << lines[2].toStdString();
  EXPECT_EQ(UsedPages(good.Controller()), 4);
  EXPECT_EQ(UsedPages(slow.Controller()), 4);
  // The event loop ran all along, and the signs did not wait for one another.
  EXPECT_LT(watch.LongestMs(), 50)
      << "the event loop stood still for " << watch.LongestMs() << " ms";
  EXPECT_LT(elapsed, 20000);
}

TEST_F(SendAllPanelsTest, CancelInTheOnePanelSendLeavesWholePagesAndSaysSo) {
  OpenThreeSigns();
  // The slow sign is the second panel.
  form->Tree()->setCurrentItem(form->Tree()->topLevelItem(1));
  form->TntTreeView1Click();
  bool clicked = false;
  QTimer probe;
  probe.setInterval(10);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    TSndProgressForm* progress = form->ProgressForm();
    if (progress == nullptr || clicked || progress->Bar()->value() == 0) return;
    // Escape leaves the progress in view; Cancel stops the send.
    QTest::keyClick(progress, Qt::Key_Escape);
    EXPECT_TRUE(progress->isVisible());
    clicked = true;
    QTest::mouseClick(progress->CancelButton(), Qt::LeftButton);
  });
  probe.start();
  form->Action("TntToolButton13")->trigger();
  probe.stop();
  ASSERT_TRUE(clicked);
  EXPECT_EQ(form->ProgressForm(), nullptr);
  ASSERT_FALSE(prompts.shown.isEmpty());
  EXPECT_EQ(prompts.shown.last(), "Send stopped");
  const int held = UsedPages(slow.Controller());
  EXPECT_GT(held, 0);
  EXPECT_LT(held, 4);
  EXPECT_EQ(prompts.details.last(), QStringLiteral("%1: stopped; the sign holds %2 of 4 pages")
                                        .arg(form->Document().Get(1)->Name)
                                        .arg(held));
  // The card was told the update ended.
  EXPECT_EQ(slow.Controller().State().sendState, 1);
}

// While a send runs the window stays in use: it scrolls the tree, opens its menus and shows the
// page clicked in the tree; only the commands that change the program or start a transfer, the
// page area's editing and dragging pages wait, and all of it comes back when the send ends.
TEST_F(SendAllPanelsTest, TheWindowStaysInUseDuringASendAndOnlyChangesWait) {
  OpenThreeSigns();
  form->Tree()->expandAll();
  form->Tree()->setMaximumHeight(120);  // a short tree, which has to scroll
  QApplication::processEvents();
  ASSERT_GT(form->Tree()->verticalScrollBar()->maximum(), 0);
  const QStringList waiting = {"SendAllPanels1", "TntToolButton13", "AddTextMsg1", "Save1",
                               "Open1",          "Undo1",           "Delete1",     "N9"};
  const QStringList usable = {"HelpContents1", "About2", "TntToolButton9"};
  struct Case {
    const char* command;
    int panel;  // selected before the command (the one-panel send takes the slow sign)
  };
  for (const Case& c : {Case{"SendAllPanels1", 0}, Case{"TntToolButton13", 1}}) {
    SCOPED_TRACE(c.command);
    QTreeWidget* tree = form->Tree();
    tree->setCurrentItem(tree->topLevelItem(c.panel));
    form->TntTreeView1Click();
    prompts.shown.clear();
    bool looked = false;
    bool enabled = false, menuOpened = false, scrolled = false, pageShown = false;
    bool pageAreaLocked = false, dragLocked = false;
    QStringList enabledWhileSending, disabledWhileSending;
    QTimer probe;
    probe.setInterval(20);
    QObject::connect(&probe, &QTimer::timeout, [&] {
      const bool sending =
          (form->FleetProgressForm() != nullptr && form->FleetProgressForm()->isVisible()) ||
          (form->ProgressForm() != nullptr && form->ProgressForm()->isVisible());
      if (looked || !sending) return;
      looked = true;
      enabled = form->isEnabled();
      for (const QString& name : waiting)
        if (form->Action(name)->isEnabled()) enabledWhileSending << name;
      for (const QString& name : usable)
        if (!form->Action(name)->isEnabled()) disabledWhileSending << name;
      pageAreaLocked = !form->PageStack()->isEnabled();
      dragLocked = tree->dragDropMode() == QAbstractItemView::NoDragDrop;
      // The Edit menu opens.
      QMenu* edit = nullptr;
      for (QAction* entry : form->menuBar()->actions())
        if (entry->menu() && entry->menu()->actions().contains(form->Action("SendAllPanels1")))
          edit = entry->menu();
      if (edit != nullptr) {
        edit->popup(form->mapToGlobal(QPoint(10, 10)));
        menuOpened = edit->isVisible();
        edit->hide();
      }
      // The tree scrolls.
      QScrollBar* bar = tree->verticalScrollBar();
      if (bar->maximum() > 0) {
        bar->setValue(bar->maximum());
        scrolled = bar->value() == bar->maximum();
        bar->setValue(0);
      }
      // A click on a page shows it.
      QTreeWidgetItem* node = tree->topLevelItem(2);
      while (node != nullptr && node->childCount() > 0) node = node->child(0);
      if (node != nullptr) {
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(node).center());
        pageShown =
            form->CurrentPage() != nullptr && TProgramTree::NodeObject(node) == form->CurrentPage();
        // The tree's own delete and move commands follow the selection, and still wait.
        if (form->Action("Delete1")->isEnabled()) enabledWhileSending << "Delete1 (selection)";
      }
    });
    probe.start();
    form->Action(c.command)->trigger();
    probe.stop();

    ASSERT_TRUE(looked);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(enabledWhileSending.isEmpty()) << enabledWhileSending.join(' ').toStdString();
    EXPECT_TRUE(disabledWhileSending.isEmpty()) << disabledWhileSending.join(' ').toStdString();
    EXPECT_TRUE(pageAreaLocked);
    EXPECT_TRUE(dragLocked);
    EXPECT_TRUE(menuOpened);
    EXPECT_TRUE(scrolled);
    EXPECT_TRUE(pageShown);
    // The send still ended with its report, and everything is back.
    EXPECT_FALSE(prompts.shown.isEmpty());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(form->PageStack()->isEnabled());
    EXPECT_EQ(tree->dragDropMode(), QAbstractItemView::InternalMove);
    for (const char* name : {"SendAllPanels1", "TntToolButton13", "AddTextMsg1", "Save1"})
      EXPECT_TRUE(form->Action(name)->isEnabled()) << name;
  }
}

}  // namespace
