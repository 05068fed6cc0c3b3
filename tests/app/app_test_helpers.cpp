/*
 * Implements the window tests' shared helpers: prompts that record every message and question and
 * return preset answers, builders that write small program files whose panels point at a loopback
 * port, Tab-order checks, and the AppTest fixture. SetUp installs a temporary home, the recording
 * prompts and an empty serial port list. TearDown deletes the form first, then stops the simulated
 * card, then removes those hooks. MakeForm must come before StartUp, which expects the form still
 * disabled with its start-up timer running.
 */
#include "app_test_helpers.h"

#include <QFile>
#include <QSettings>
#include <QTcpServer>

#include "link/serial_link.h"
#include "model/app_home.h"
#include "model/program_file.h"
#include "model/text_items.h"

void TRecordingPrompts::ShowMessage(const QString& text, const QString& caption) {
  // The caption is appended only when non-empty, so "Saved" with caption "Save" is kept as "Saved
  // / caption:Save". onShow receives this same combined string.
  const QString entry = caption.isEmpty() ? text : text + QStringLiteral(" / caption:") + caption;
  shown << entry;
  if (onShow) onShow(entry);
}

void TRecordingPrompts::ShowReport(const QString& text, const QString& detail,
                                   const QString& caption) {
  // The detail is stored before ShowMessage runs, so an onShow callback already sees it in
  // details.
  details << detail;
  ShowMessage(text, caption);
}

void TRecordingPrompts::ShowWarning(const QString& text, const QString& caption) {
  // Warnings go through ShowMessage, so they land in shown and reach onShow with the "warning: "
  // prefix.
  ShowMessage(QStringLiteral("warning: ") + text, caption);
}

bool TRecordingPrompts::AskYesNo(const QString& text, const QString& caption) {
  asked << text;
  askedCaptions << caption;
  return yes;
}

bool TRecordingPrompts::AskOkCancel(const QString& text, const QString& caption) {
  asked << text;
  askedCaptions << caption;
  return ok;
}

QString TRecordingPrompts::ChooseOpenFile(const QString&) { return openFile; }
QString TRecordingPrompts::ChooseSaveFile(const QString&) { return saveFile; }

TDamagedSaveChoice TRecordingPrompts::AskDamagedSave(const QString&) {
  ++damagedAsked;
  return damagedChoice;
}

TSaveChangesChoice TRecordingPrompts::AskSaveChanges(const QString& name, bool untitled) {
  // A name that still needs a file, such as "Untitled", is recorded as "Untitled (untitled)".
  saveAsked << (untitled ? name + QStringLiteral(" (untitled)") : name);
  return saveChoice;
}

TRestoreChoice TRecordingPrompts::AskRestoreRecovery(const QString& text) {
  restoreAsked << text;
  // The callback runs before the answer is read, so it may still change later or restore; later
  // wins over restore.
  if (onRestoreAsked) onRestoreAsked();
  if (later) return TRestoreChoice::Later;
  return restore ? TRestoreChoice::Restore : TRestoreChoice::Discard;
}

bool TRecordingPrompts::AskUseCardSettings(const QString& text) {
  cardAsked << text;
  // Runs before the answer returns, so a test can hold the caller here, for example past the
  // card's idle timeout.
  if (onCardAsked) onCardAsked();
  return useCards;
}

TChangedOnDiskChoice TRecordingPrompts::AskChangedOnDisk(const QString&) {
  ++changedAsked;
  return changedChoice;
}

void PointAt(TZYRPanel& panel, quint16 port) {
  panel.LinkType = 2;
  panel.IPAddr = QStringLiteral("127.0.0.1");
  panel.IPPort = port;
  panel.ReadPolls = 10;
}

QString WriteProgram(const QString& path, int panels, int pages, quint16 port) {
  TZYRPanels doc;
  for (int p = 0; p < panels; ++p) {
    TZYRPanel* panel = doc.NewPanel();
    panel->Name = doc.UniquePanelName();
    PointAt(*panel, port);
    for (int i = 0; i < pages; ++i) panel->Units.AddItem(Kinds::Text);
  }
  EXPECT_TRUE(SaveProgramFile(path, doc).ok);
  return path;
}

QString WriteTextProgram(const QString& path, int panels, int pages, quint16 port) {
  TZYRPanels doc;
  for (int p = 0; p < panels; ++p) {
    TZYRPanel* panel = doc.NewPanel();
    panel->Name = doc.UniquePanelName();
    PointAt(*panel, port);
    for (int i = 0; i < pages; ++i) {
      // The cast assumes AddItem(Kinds::Text) creates a TZYRText. For p = 1 and i = 2 the line is
      // "P2 page 3".
      auto* text = static_cast<TZYRText*>(panel->Units.AddItem(Kinds::Text));
      text->Lines = QStringList{QStringLiteral("P%1 page %2").arg(p + 1).arg(i + 1)};
    }
  }
  EXPECT_TRUE(SaveProgramFile(path, doc).ok);
  return path;
}

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  // An unreadable file gives an empty array, which looks the same as an empty file.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QList<QWidget*> TabChain(QWidget* within, QWidget* start) {
  QWidget* window = within->window();
  QWidget* first = start != nullptr ? start : window;
  QList<QWidget*> chain;
  QWidget* w = first->nextInFocusChain();
  // Follows the focus chain until it comes back to the start widget. The guard ends the walk after
  // 5000 steps if it never does.
  for (int guard = 0; w != nullptr && w != first && guard < 5000; ++guard) {
    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
        (within == w || within->isAncestorOf(w)) && !chain.contains(w)) {
      chain << w;
    }
    w = w->nextInFocusChain();
  }
  return chain;
}

QStringList AgainstReadingOrder(const QList<QWidget*>& chain) {
  QStringList wrong;
  const auto rectOf = [](QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
  };
  const auto name = [](QWidget* w) {
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()),
                                       w->objectName());
  };
  for (int i = 1; i < chain.size(); ++i) {
    const QRect a = rectOf(chain[i - 1]);
    const QRect b = rectOf(chain[i]);
    // Two stops share a row when their vertical spans overlap. With a at y 0..19 and b at y 5..24,
    // they share a row, and b passes if its left edge is not left of a's.
    const bool sameRow = b.top() < a.bottom() && a.top() < b.bottom();
    // Across rows, b passes if it is lower, or if it lies wholly right of a, which is the move
    // into a new column.
    const bool ok = sameRow ? b.left() >= a.left() : (b.top() > a.top() || b.left() > a.right());
    if (!ok) wrong << QStringLiteral("%1 -> %2").arg(name(chain[i - 1]), name(chain[i]));
  }
  return wrong;
}

quint16 ClosedPort() {
  QTcpServer server;
  server.listen(QHostAddress::LocalHost, 0);
  return server.serverPort();  // closed again when the server goes
}

void AppTest::SetUp() {
  ASSERT_TRUE(home.isValid());
  SetAppHomeDir(home.path());
  SetAppPrompts(&prompts);
  // No test may open a real serial port.
  SetSerialPortList([] { return QStringList(); });
}

void AppTest::TearDown() {
  if (form) {
    // With this off, closing the form during teardown does not also schedule deletion of the
    // widget the unique_ptr is about to delete.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form.reset();
  }
  if (sim) sim->Stop();
  sim.reset();
  SetSerialPortList({});
  SetAppPrompts(nullptr);
  SetAppHomeDir(QString());
}

TMainForm& AppTest::MakeForm(TMainFormOptions options) {
  // Unless a test brings parts of its own, the discovery dialog is only counted.
  if (!options.controllerParts) {
    // Only when the test supplies no parts does the search dialog become a counter, so tests can
    // count in searchDialogs how often it would open.
    options.controllerParts = ControllerParts();
    options.controllerParts->openSearchDialog = [this](TWindowHost&, TZYRPanel&) {
      ++searchDialogs;
    };
  }
  form = std::make_unique<TMainForm>(std::move(options));
  return *form;
}

void AppTest::StartUp() {
  form->show();
  ASSERT_FALSE(form->isEnabled());
  ASSERT_TRUE(form->StartupTimer().isActive());
  // Stopping the timer and calling its handler directly runs the start-up step once, right away,
  // instead of on a later event-loop turn.
  form->StartupTimer().stop();
  form->Timer1Timer();
}

void AppTest::WriteLastFile(const QString& path) {
  QSettings ini(HomeFile("Tiv305.ini"), QSettings::IniFormat);
  ini.setValue("APP/LastFile", path);
}

QString AppTest::ReadLastFile() const {
  QSettings ini(home.filePath("Tiv305.ini"), QSettings::IniFormat);
  return ini.value("APP/LastFile").toString();
}

quint16 AppTest::StartSim(int idleTimeoutMs) {
  sim::TSimServerOptions options;
  // Port 0 lets the system choose a free port. The chosen port comes back from TcpPort once the
  // server has started.
  options.tcpPort = 0;
  options.udp = false;
  options.idleTimeoutMs = idleTimeoutMs;
  sim = std::make_unique<sim::TSimServerThread>(options);
  QString error;
  EXPECT_TRUE(sim->Start(&error)) << error.toStdString();
  return sim->TcpPort();
}
