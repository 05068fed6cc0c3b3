// The files the page editors read and write: a pipe chosen in any load dialog is refused at
// once with a message, a failed save is reported, and a bad picture gets the same message in
// every editor that takes pictures.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

#include "app/editors/audio_frame.h"
#include "app/editors/bitmap_frame.h"
#include "app/editors/edit_tool_frame.h"
#include "app/editors/gif_frame.h"
#include "app/editors/rtf_frame.h"
#include "app/editors/table_frame.h"
#include "editor_test_helpers.h"
#include "model/picture_items.h"
#include "model/public_items.h"

namespace {

// Should a reader block on `fifo` after all, this opens the other end after a few seconds, so
// the test fails on its time limit instead of hanging.
class TFifoWatchdog {
 public:
  // The thread wakes every 50 ms until done_ is set. From about 3000 ms on, it opens the write end
  // of the pipe on each pass and closes it again at once. Opening a pipe for reading blocks until
  // a writer opens it, so this releases a reader stuck in open.
  explicit TFifoWatchdog(QString fifo)
      : thread_([this, path = QFile::encodeName(fifo)] {
          // waited counts the sleeps in steps of 50 ms. The first open is tried on the 61st pass,
          // when waited is 3000, that is, after about 3050 ms.
          for (int waited = 0; !done_; waited += 50) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (waited < 3000) continue;
            // With O_NONBLOCK, a write-only open of a pipe fails while no reader has it open, so
            // fd is then negative and nothing is closed.
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
          }
        }) {}
  // Setting done_ ends the loop within one 50 ms sleep. The thread must be joined here because its
  // lambda captures this.
  ~TFifoWatchdog() {
    done_ = true;
    thread_.join();
  }

 private:
  // done_ is declared before thread_, so it is initialised before the thread starts reading it.
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace

class EditorFilesTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    host->SetPanel(64, 32, 1);
  }
  // Creates a named pipe in the test home that only the owner can read and write. A failing mkfifo
  // is only recorded as a test failure: the path is still returned and the test goes on with
  // whatever is there.
  QString MakeFifo(const QString& name) {
    const QString path = HomeFile(name);
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
  }
};

// The pipe is named pipe.png, so a check on the file name alone would let it through in the
// picture dialogs.
TEST_F(EditorFilesTest, APipeChosenInAnyLoadDialogIsRefusedAtOnce) {
  const QString fifo = MakeFifo(QStringLiteral("pipe.png"));
  TFifoWatchdog watchdog(fifo);
  TBitmapFrame image(*host);
  image.LoadPage(host->AddPage(Kinds::Image), host->panel);
  TGifFrame gif(*host);
  gif.LoadPage(host->AddPage(Kinds::Gif), host->panel);
  TRTFFrame rtf(*host);
  rtf.LoadPage(host->AddPage(Kinds::Rtf), host->panel);
  TTableFrame table(*host);
  table.LoadPage(host->AddPage(Kinds::Table), host->panel);
  TAudioFrame audio(*host);
  audio.LoadPage(host->AddPage(Kinds::Audio), host->panel);

  const struct {
    const char* dialog;
    std::function<void()> choose;
  } cases[] = {
      {"image Load", [&] { image.LoadButtonClick(); }},
      {"GIF Load", [&] { gif.LoadButtonClick(); }},
      {"rich-text Load", [&] { rtf.LoadButtonClick(); }},
      {"table Load", [&] { table.LoadButtonClick(); }},
      {"table Insert RVF", [&] { table.Toolbar()->InsertFile(0); }},
      {"table Insert text", [&] { table.Toolbar()->InsertFile(1); }},
      {"table Insert RTF", [&] { table.Toolbar()->InsertFile(2); }},
      {"table Insert picture", [&] { table.Toolbar()->InsertFile(3); }},
      {"audio Insert text", [&] { audio.Toolbar()->InsertFile(1); }},
  };
  // Each case clears the collected prompts and sets the pipe as the answer of the open dialog. It
  // then times the click. The 2000 ms limit is below the watchdog's 3000 ms, so a reader that
  // blocked and was later released by the watchdog still fails here.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    prompts.shown.clear();
    prompts.openFile = fifo;
    QElapsedTimer clock;
    clock.start();
    c.choose();
    EXPECT_LT(clock.elapsed(), 2000);
    // ASSERT rather than EXPECT, because the next check reads shown[0].
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].contains(QStringLiteral("is a pipe, device or socket")))
        << prompts.shown[0].toStdString();
    // The window goes on handling events.
    bool ticked = false;
    // A zero-delay single shot fires only when events are being handled, so WaitFor has to see
    // ticked set within 2000 ms.
    QTimer::singleShot(0, [&] { ticked = true; });
    EXPECT_TRUE(WaitFor([&] { return ticked; }, 2000));
  }
}

// Two kinds of failed save are checked. One saves to a path under folders that do not exist. The
// other saves to pipes named with the rich-text and table extensions. Each case must give exactly
// one message, it must contain "could not be written", and it must come within 2000 ms.
TEST_F(EditorFilesTest, AFailedSaveIsReportedAndAPipeIsNotWaitedOn) {
  TRTFFrame rtf(*host);
  rtf.LoadPage(host->AddPage(Kinds::Rtf), host->panel);
  TTableFrame table(*host);
  table.LoadPage(host->AddPage(Kinds::Table), host->panel);
  const QString rtfPipe = MakeFifo(QStringLiteral("out.rtf"));
  const QString rvfPipe = MakeFifo(QStringLiteral("out.rvf"));
  TFifoWatchdog rtfWatchdog(rtfPipe), rvfWatchdog(rvfPipe);
  const QString noFolder = HomeFile(QStringLiteral("no/such/folder/out"));

  const struct {
    const char* what;
    QString target;
    std::function<void()> save;
    const char* reason;
  } cases[] = {
      {"rich text, no folder", noFolder, [&] { rtf.SaveButtonClick(); }, ""},
      {"table, no folder", noFolder, [&] { table.SaveButtonClick(); }, ""},
      {"rich text, a pipe", rtfPipe, [&] { rtf.SaveButtonClick(); }, "pipe, device or socket"},
      {"table, a pipe", rvfPipe, [&] { table.SaveButtonClick(); }, "pipe, device or socket"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prompts.shown.clear();
    prompts.saveFile = c.target;
    QElapsedTimer clock;
    clock.start();
    c.save();
    // The same 2000 ms bound as in the load test: a save must not wait on the pipe.
    EXPECT_LT(clock.elapsed(), 2000);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].contains(QStringLiteral("could not be written")))
        << prompts.shown[0].toStdString();
    EXPECT_TRUE(prompts.shown[0].contains(QString::fromLatin1(c.reason)));
  }
}

// The same unreadable file goes first to the image editor directly, which must return false. It
// then goes to the table's picture insert, which is index 3, labelled "table Insert picture"
// above. The two messages collected must each carry the same text, starting with the bare file
// name.
TEST_F(EditorFilesTest, ABadPictureGetsTheSameMessageInTheImageAndTableEditors) {
  const QString bad = HomeFile(QStringLiteral("bad.png"));
  {
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
  }
  const QString message = QStringLiteral("bad.png: not a BMP, JPEG or PNG picture");
  TBitmapFrame image(*host);
  image.LoadPage(host->AddPage(Kinds::Image), host->panel);
  EXPECT_FALSE(image.LoadPictureFile(bad));
  TTableFrame table(*host);
  table.LoadPage(host->AddPage(Kinds::Table), host->panel);
  prompts.openFile = bad;
  table.Toolbar()->InsertFile(3);
  ASSERT_EQ(prompts.shown.size(), 2);
  EXPECT_TRUE(prompts.shown[0].contains(message)) << prompts.shown[0].toStdString();
  EXPECT_TRUE(prompts.shown[1].contains(message)) << prompts.shown[1].toStdString();
}
