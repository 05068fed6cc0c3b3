// lumivox-cli page and panel editing end to end: every page kind added from its file and sent to
// the simulated controller, the property fields by name, the zone rules of the page list, panel
// links stored in the program, and a fleet of signs sent at once.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUdpSocket>

#include "cli/cli_app.h"
#include "cli_run.h"
#include "model/document.h"
#include "model/page_bitmap.h"
#include "model/program_file.h"
#include "render/gif_test_data.h"
#include "sim/sim_server.h"

namespace {

// Gives an empty array when the file cannot be opened, so comparing a missing program against its
// earlier bytes still fails rather than throwing.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Starts a simulated controller on a free TCP port with UDP off and gives it the hardware
// parameters; the defaults 8 and 2 fit the 64 by 16 program that SetUp creates. Returns null when
// the server cannot start, which callers check with ASSERT_TRUE.
std::unique_ptr<sim::TSimServerThread> StartSim(int width8 = 8, int height8 = 2, int mode = 1) {
  sim::TSimServerOptions options;
  // Port 0 lets the system choose, so tests running side by side never collide; TcpPort() reports
  // the chosen number.
  options.tcpPort = 0;
  options.udp = false;
  auto sim = std::make_unique<sim::TSimServerThread>(options);
  if (!sim->Start()) return nullptr;
  sim::TSimState s;
  s.params.Bytes[0] = uint8_t(width8);
  s.params.Bytes[1] = uint8_t(height8);
  s.params.Bytes[2] = uint8_t(mode);
  sim->Controller().SetState(s);
  return sim;
}

// Each test gets a fresh temporary directory, a new 64 by 16 program in it and its own simulated
// controller, whose address is kept in tcp_ for Send().
class CliPages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    program_ = dir_.filePath("p.zyr");
    // A failed "new" stops the test here, since every later command edits this file.
    ASSERT_EQ(RunCapture({"new", program_, "--width", "64", "--height", "16"}).code, kExitOk);
    sim_ = StartSim();
    ASSERT_TRUE(sim_);
    tcp_ = QStringLiteral("127.0.0.1:%1").arg(sim_->TcpPort());
  }
  // Takes the arguments by value so tests can pass QStringList literals built on the spot.
  CliRun Run(QStringList args) { return RunCapture(args); }
  void Send() {
    const CliRun r = RunCapture({"send", program_, "--tcp", tcp_});
    ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  }
  // Reads the program back from disk, so checks see what the CLI saved and not any in-memory
  // state. A load failure is only an EXPECT, so the test goes on with whatever the document holds.
  std::unique_ptr<TZYRPanels> Load() {
    auto doc = std::make_unique<TZYRPanels>();
    EXPECT_TRUE(LoadProgramFile(program_, *doc).ok);
    return doc;
  }

  QTemporaryDir dir_;
  QString program_;
  std::unique_ptr<sim::TSimServerThread> sim_;
  QString tcp_;
};

TEST_F(CliPages, ImagePagesFromBmpAndPngSendTheEncodedPicture) {
  QImage picture(64, 16, QImage::Format_RGB32);
  // Black is the unlit colour; the red pixels on the diagonal and every third anti-diagonal give a
  // pattern that a wrong bit order or row stride would change.
  picture.fill(Qt::black);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x)
      if ((x + y) % 3 == 0 || x == y) picture.setPixel(x, y, qRgb(255, 0, 0));
  // BMP and PNG both store pixels without loss, so both pages must encode to exactly the same
  // bytes.
  ASSERT_TRUE(picture.save(dir_.filePath("pic.bmp"), "BMP"));
  ASSERT_TRUE(picture.save(dir_.filePath("pic.png"), "PNG"));
  for (const char* name : {"pic.bmp", "pic.png"}) {
    const CliRun r = Run({"add-image", program_, dir_.filePath(name)});
    ASSERT_EQ(r.code, kExitOk) << name << r.err.toStdString();
  }
  Send();
  // 64 by 16 is 1024 pixels, and at 8 pixels per byte that is 128 bytes, which the next line
  // checks before the pages are compared.
  const QByteArray expected = EncodePage(picture, 1).Data;
  ASSERT_EQ(expected.size(), 64 * 16 / 8);
  for (int page : {1, 2}) {
    EXPECT_EQ(sim_->Controller().Page(page).kind, 2) << page;
    EXPECT_EQ(sim_->Controller().Page(page).data, expected) << page;
  }
  // A file that is no picture leaves the program as it was.
  const QByteArray before = ReadAll(program_);
  QFile junk(dir_.filePath("junk.png"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a picture at all");
  junk.close();
  // The refused add must leave the file byte for byte as it was, not merely still loadable.
  const CliRun bad = Run({"add-image", program_, junk.fileName()});
  EXPECT_EQ(bad.code, kExitUsage);
  EXPECT_TRUE(bad.err.contains("not a BMP, JPEG or PNG")) << bad.err.toStdString();
  EXPECT_EQ(ReadAll(program_), before);
}

TEST_F(CliPages, AThreeFrameGifSendsThreePages) {
  QFile gif(dir_.filePath("anim.gif"));
  ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
  // The GIF is built in memory by the test helper, so the frame count is known exactly.
  gif.write(gif_test::MakeAnimatedGif(3));
  gif.close();
  const CliRun r = Run({"add-gif", program_, gif.fileName()});
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  Send();
  // Each frame becomes its own page; index counts from 0 and lastIndex names the final frame, so 3
  // frames give indexes 0, 1 and 2, each with lastIndex 2.
  for (int page = 1; page <= 3; ++page) {
    const sim::TSimPage p = sim_->Controller().Page(page);
    EXPECT_TRUE(p.used) << page;
    EXPECT_EQ(p.index, page - 1);
    EXPECT_EQ(p.lastIndex, 2);
    EXPECT_EQ(p.data.size(), 64 * 16 / 8);
  }
  // A fourth page would mean a frame was repeated or an extra page was sent.
  EXPECT_FALSE(sim_->Controller().Page(4).used);
}

TEST_F(CliPages, AnRtfFileIsRenderedIntoPages) {
  QFile rtf(dir_.filePath("news.rtf"));
  ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
  // Red text: black is an unlit LED.
  rtf.write(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "\\f0\\fs20\\cf1 Hi}");
  rtf.close();
  CliRun r = Run({"add-rtf", program_, rtf.fileName()});
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  Send();
  const sim::TSimPage page = sim_->Controller().Page(1);
  EXPECT_EQ(page.kind, 1);
  EXPECT_EQ(page.data.size(), 64 * 16 / 8);
  // All-zero data would mean the text rendered as unlit pixels, which is why the RTF sets a red
  // colour.
  EXPECT_NE(page.data, QByteArray(page.data.size(), '\0'));
  // The same file with --vertical must also be accepted.
  r = Run({"add-rtf", program_, dir_.filePath("news.rtf"), "--vertical"});
  EXPECT_EQ(r.code, kExitOk);
  QFile text(dir_.filePath("plain.rtf"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  // Text without an RTF header is refused as a usage error instead of being rendered as plain
  // words.
  text.write("plain words");
  text.close();
  EXPECT_EQ(Run({"add-rtf", program_, text.fileName()}).code, kExitUsage);
}

TEST_F(CliPages, LivePagesCarryTheirTemplates) {
  ASSERT_EQ(Run({"add-clock", program_, "--template", "{S}:{F}"}).code, kExitOk);
  ASSERT_EQ(Run({"add-clock", program_, "--dial"}).code, kExitOk);
  ASSERT_EQ(Run({"add-temperature", program_}).code, kExitOk);
  ASSERT_EQ(Run({"add-countdown", program_, "--target", "2030-01-01", "--digits", "4"}).code,
            kExitOk);
  // A target date in the past and a fifth digit are both refused, and so are a dial with a
  // template and a 300-character template; none of these refused commands adds a page, so pages 1
  // to 4 are the four accepted ones in order.
  EXPECT_EQ(Run({"add-countdown", program_, "--target", "1990-01-01"}).code, kExitUsage);
  EXPECT_EQ(Run({"add-countdown", program_, "--target", "2030-01-01", "--digits", "5"}).code,
            kExitUsage);
  EXPECT_EQ(Run({"add-clock", program_, "--dial", "--template", "x"}).code, kExitUsage);
  EXPECT_EQ(Run({"add-clock", program_, "--template", QString(300, 'x')}).code, kExitUsage);
  Send();
  EXPECT_EQ(sim_->Controller().Page(1).kind, 5);
  EXPECT_EQ(sim_->Controller().Page(2).kind, 3);  // the dial
  EXPECT_EQ(sim_->Controller().Page(3).kind, 4);
  EXPECT_EQ(sim_->Controller().Page(4).kind, 6);
}

TEST_F(CliPages, PropertyFieldsByNameRoundTripIntoTheFrame) {
  ASSERT_EQ(Run({"add-text", program_, "Hi"}).code, kExitOk);
  // Sets every field in one call; the date fields go in the order start then stop.
  CliRun r = Run({"set-page", program_, "--page", "1", "effect=5", "speed=7", "stay=20",
                  "colour=yellow", "border=2", "flash=1", "loops=3", "clear=1", "all-date=0",
                  "start-date=2026-03-05", "stop-date=2026-04-06"});
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  r = Run({"pages", program_});
  ASSERT_EQ(r.code, kExitOk);
  // The plain listing shows each field as name=value, in the same spelling that set-page takes.
  for (const char* field : {"effect=5", "speed=7", "stay=20", "colour=yellow", "border=2",
                            "flash=1", "loops=3", "clear=1", "all-date=0", "start-date=2026-03-05"})
    EXPECT_TRUE(r.out.contains(field)) << field << " in " << r.out.toStdString();
  r = Run({"pages", program_, "--json"});
  // The JSON listing also names the effect, not only its number.
  EXPECT_TRUE(r.out.contains("\"effectName\": \"Snowing\"")) << r.out.toStdString();

  Send();
  const QByteArray h = sim_->Controller().Page(1).header;  // frame bytes 16-47
  ASSERT_EQ(h.size(), 32);
  EXPECT_EQ(uint8_t(h[2]), 5);                                                  // effect
  EXPECT_EQ(uint8_t(h[3]), 0x21);                                               // border 2, flash 1
  EXPECT_EQ(uint8_t(h[4]), 7);                                                  // speed
  EXPECT_EQ(uint8_t(h[5]), 20);                                                 // stay
  EXPECT_EQ(uint8_t(h[7]), 2);                                                  // three loops
  EXPECT_EQ(QByteArray(h.constData() + 8, 3), QByteArray("\x05\x03\x26", 3));   // start date
  EXPECT_EQ(QByteArray(h.constData() + 16, 3), QByteArray("\x06\x04\x26", 3));  // stop date
  EXPECT_EQ(uint8_t(h[24]), 3);                                                 // yellow
  EXPECT_EQ(uint8_t(h[30]), 0x81);  // clear the panel; zone 0 goes as 1

  // An unknown field or a value outside the editor's limits changes nothing.
  const QByteArray before = ReadAll(program_);
  // Each bad field comes after the valid stay=9, so a refused command must throw away its valid
  // fields too and write nothing. zone=2 fails because the program still has one zone, and size is
  // not a field name.
  for (const QString& bad :
       {QStringLiteral("colour=blue"), QStringLiteral("speed=16"), QStringLiteral("stay=256"),
        QStringLiteral("effect=20"), QStringLiteral("flash-cycle=1"), QStringLiteral("zone=2"),
        QStringLiteral("start-date=1999-01-01"), QStringLiteral("size=3")}) {
    r = Run({"set-page", program_, "--page", "1", "stay=9", bad});
    EXPECT_EQ(r.code, kExitUsage) << bad.toStdString();
    EXPECT_EQ(ReadAll(program_), before) << bad.toStdString();
  }
  // The program holds only one page, so page 2 is out of range.
  EXPECT_EQ(Run({"set-page", program_, "--page", "2", "stay=9"}).code, kExitUsage);
}

TEST_F(CliPages, ZonesRemoveAndMoveFollowThePageListRules) {
  // Layout 1 splits the 64 columns into two zones side by side; each output line gives left, top,
  // right and bottom.
  CliRun r = Run({"set-zones", program_, "--layout", "1"});
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  EXPECT_EQ(r.out, "0 0 32 16\n32 0 64 16\n");
  // With two zones a page has no default zone, so --zone is required.
  EXPECT_EQ(Run({"add-text", program_, "A"}).code, kExitUsage);  // which zone?
  ASSERT_EQ(Run({"add-text", program_, "A", "--zone", "1"}).code, kExitOk);
  ASSERT_EQ(Run({"add-text", program_, "B", "--zone", "2"}).code, kExitOk);
  // C is inserted after A and before B, so it becomes page 2 and B moves to page 3.
  r = Run({"add-text", program_, "C", "--zone", "1"});
  EXPECT_EQ(r.out, "page 2\n");  // zone 1 pages stay before zone 2
  // Only zones 1 and 2 exist in layout 1.
  EXPECT_EQ(Run({"add-text", program_, "D", "--zone", "3"}).code, kExitUsage);

  // Lists the first panel's pages in order, each as its name followed by its zone number, loading
  // the file fresh on every call.
  auto names = [&] {
    QStringList n;
    const auto doc = Load();
    for (const auto& item : doc->Get(0)->Units.Items)
      n << item->GetName() + QString::number(item->Props.Zone());
    return n.join(' ');
  };
  EXPECT_EQ(names(), "A1 C1 B2");
  const QByteArray before = ReadAll(program_);
  // Moving up would take B, the first page of zone 2, into zone 1, so it is refused.
  r = Run({"move", program_, "--page", "3", "--up"});  // the first page of zone 2
  EXPECT_EQ(r.code, kExitUsage);
  EXPECT_TRUE(r.err.contains("first page of its zone")) << r.err.toStdString();
  // C is the last page of zone 1, so moving it down is refused as well.
  EXPECT_EQ(Run({"move", program_, "--page", "2", "--down"}).code, kExitUsage);
  EXPECT_EQ(ReadAll(program_), before);
  r = Run({"move", program_, "--page", "2", "--up"});
  EXPECT_EQ(r.code, kExitOk);
  EXPECT_EQ(r.out, "page 1\n");
  EXPECT_EQ(names(), "C1 A1 B2");
  // Putting page 1 (C) into zone 2 moves it to the end of that zone, giving "A1 B2 C2".
  ASSERT_EQ(Run({"set-page", program_, "--page", "1", "zone=2"}).code, kExitOk);
  EXPECT_EQ(names(), "A1 B2 C2");
  ASSERT_EQ(Run({"remove", program_, "--page", "2"}).code, kExitOk);
  EXPECT_EQ(names(), "A1 C2");
  // Only two pages are left, so page 3 does not exist.
  EXPECT_EQ(Run({"remove", program_, "--page", "3"}).code, kExitUsage);

  // Back to one zone: every page shows in zone 1.
  ASSERT_EQ(Run({"set-zones", program_, "--layout", "0"}).code, kExitOk);
  EXPECT_EQ(names(), "A1 C1");
}

TEST_F(CliPages, ZoneLayoutsKeepTheEditorsLimits) {
  struct Case {
    QStringList args;
    int code;
    const char* out;
    const char* err = "";
  };
  // The cases run in order against one program, and each success is kept for the next; the third
  // case repeats layout 3 without --sizes and gets back the 16,16,32 stored by the second.
  const Case cases[] = {
      {{"--layout", "3"}, kExitOk, "0 0 16 16\n16 0 48 16\n48 0 64 16\n"},
      {{"--layout", "3", "--sizes", "16,16,32"}, kExitOk, "0 0 16 16\n16 0 32 16\n32 0 64 16\n"},
      {{"--layout", "3"}, kExitOk, "0 0 16 16\n16 0 32 16\n32 0 64 16\n"},  // kept
      {{"--layout", "1", "--sizes", "16,48"}, kExitOk, "0 0 16 16\n16 0 64 16\n"},
      {{"--layout", "1", "--sizes", "8,56"}, kExitUsage, "", "WidthOfArea1: 8 is outside 16 to 48"},
      {{"--layout", "1", "--sizes", "16,64"}, kExitUsage, "", "WidthOfArea2: 64 is outside"},
      {{"--layout", "1", "--sizes", "16,32"}, kExitUsage, "", "add up to the panel's 64"},
      {{"--layout", "1", "--sizes", "16"}, kExitUsage, "", "takes 2 sizes"},
      {{"--layout", "0", "--sizes", "16"}, kExitUsage, "", "has no sizes"},
      {{"--layout", "2"}, kExitUsage, "", "does not support"},  // 16 rows cannot be split
      {{"--layout", "5"}, kExitUsage, ""},
      {{"--layout", "9"}, kExitUsage, ""},
  };
  // SCOPED_TRACE labels each failure with the arguments of its case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CliRun r = Run(QStringList{"set-zones", program_} + c.args);
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    EXPECT_EQ(r.out, c.out);
    // An empty err in a case always matches, since every string contains the empty string.
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
  }
  // All the cases after the 16,48 split fail, so the last layout written is still layout 1.
  EXPECT_EQ(Load()->Get(0)->Partition.LayoutType(), 1);
}

TEST_F(CliPages, AStoredLayoutThatNoLongerFitsIsRefusedNotWrittenBack) {
  ASSERT_EQ(Run({"set-zones", program_, "--layout", "3"}).code, kExitOk);
  // The panel shrinks behind the layout's back: its zones now run past the right edge.
  auto doc = Load();
  // Going by the widths in this test, the first parameter byte counts columns in eights: 8 gave 64
  // columns, and 6 gives 48, so the stored 16, 32 and 16 zones now end at 64, past the edge.
  doc->Get(0)->HWParam.Bytes[0] = 6;
  ASSERT_TRUE(SaveProgramFile(program_, *doc).ok);
  const QByteArray before = ReadAll(program_);
  // Repeating the layout without sizes would reuse the stored sizes, which no longer fit; the
  // command refuses and asks for sizes, and the file is left as it was.
  CliRun r = Run({"set-zones", program_, "--layout", "3"});
  EXPECT_EQ(r.code, kExitUsage);
  EXPECT_TRUE(r.err.contains("give --sizes")) << r.err.toStdString();
  EXPECT_EQ(ReadAll(program_), before);
  // 16 + 16 + 16 adds up to the new width of 48.
  r = Run({"set-zones", program_, "--layout", "3", "--sizes", "16,16,16"});
  EXPECT_EQ(r.code, kExitOk) << r.err.toStdString();
  EXPECT_EQ(r.out, "0 0 16 16\n16 0 32 16\n32 0 48 16\n");
}

TEST_F(CliPages, AStoredLinkServesLaterCommands) {
  // The program already holds panel 1 from "new", so this one is numbered 2.
  CliRun r = Run({"add-panel", program_, "--name", "EAST", "--width", "64", "--height", "16",
                  "--colour", "RG"});
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  EXPECT_EQ(r.out, "panel 2\n");
  // A second panel called EAST is refused even though its colour differs.
  EXPECT_EQ(Run({"add-panel", program_, "--name", "EAST", "--width", "64", "--height", "16",
                 "--colour", "R"})
                .code,
            kExitUsage);
  // The link and the address are stored in the program, so the later send needs no --tcp.
  ASSERT_EQ(Run({"set-link", program_, "--panel", "2", "--tcp", tcp_, "--address", "7"}).code,
            kExitOk);
  ASSERT_EQ(Run({"add-text", program_, "--panel", "2", "East"}).code, kExitOk);
  sim::TSimState s = sim_->Controller().State();
  // Sets the simulated controller's third parameter byte to 2; after the send the stored panel
  // reads back colour mode 2 and address 7, and the send prints no warning.
  s.params.Bytes[2] = 2;
  sim_->Controller().SetState(s);
  r = Run({"send", program_, "--panel", "2"});
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("warning")) << r.err.toStdString();
  // The sent page bytes are each letter of "East" followed by a zero byte.
  EXPECT_EQ(sim_->Controller().Page(1).data, QByteArray("E\0a\0s\0t\0", 8));
  const auto doc = Load();
  EXPECT_EQ(doc->Get(1)->CardAddr, 7);
  EXPECT_EQ(doc->Get(1)->HWParam.ColourMode(), 2);
}

// Four signs each get their own simulated controller, but the third controller is shut down before
// its link is stored, so sending to that panel must fail while the other three still get their
// page.
TEST(CliFleet, EveryPanelOverItsOwnLinkAndOneFailureDoesNotStopTheOthers) {
  QTemporaryDir dir;
  const QString program = dir.filePath("fleet.zyr");
  ASSERT_EQ(RunCapture({"new", program, "--width", "64", "--height", "16"}).code, kExitOk);
  std::vector<std::unique_ptr<sim::TSimServerThread>> sims;
  // The controllers start on free ports, so the dead port is a real number that has just been
  // freed.
  for (int i = 0; i < 4; ++i) {
    sims.push_back(StartSim());
    ASSERT_TRUE(sims.back());
  }
  const quint16 deadPort = sims[2]->TcpPort();
  sims[2].reset();  // nothing listens there any more
  for (int i = 0; i < 4; ++i) {
    // Panel 1 comes from "new"; panels 2 to 4 are added as SIGN2 to SIGN4, and each gets the link
    // and a text page of its own.
    if (i > 0) {
      ASSERT_EQ(RunCapture({"add-panel", program, "--name", QStringLiteral("SIGN%1").arg(i + 1),
                            "--width", "64", "--height", "16", "--colour", "R"})
                    .code,
                kExitOk);
    }
    const quint16 port = i == 2 ? deadPort : sims[size_t(i)]->TcpPort();
    const QString panel = QString::number(i + 1);
    ASSERT_EQ(RunCapture({"set-link", program, "--panel", panel, "--tcp",
                          QStringLiteral("127.0.0.1:%1").arg(port)})
                  .code,
              kExitOk);
    ASSERT_EQ(
        RunCapture({"add-text", program, "--panel", panel, QStringLiteral("S%1").arg(i + 1)}).code,
        kExitOk);
  }
  // The send runs three jobs at a time; with one dead link the exit code is the controller error,
  // yet every panel still gets a line on standard output.
  const CliRun r = RunCapture({"send", program, "--all-panels", "--jobs", "3"});
  EXPECT_EQ(r.code, kExitController) << r.err.toStdString();
  const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
  // Each line gives the panel name, its address, ok or failed, a number and a time with two
  // decimals; the number is 1 for each panel that worked and 0 for the dead one.
  static const QRegularExpression format(
      QStringLiteral("^(\\S+) 127\\.0\\.0\\.1:(\\d+) (ok|failed) (\\d+) (\\d+\\.\\d\\d)$"));
  int ok = 0;
  for (const QString& line : lines) {
    const QRegularExpressionMatch m = format.match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    const bool dead = m.captured(2).toInt() == deadPort;
    EXPECT_EQ(m.captured(3), dead ? "failed" : "ok") << line.toStdString();
    EXPECT_EQ(m.captured(4), dead ? "0" : "1") << line.toStdString();
    ok += dead ? 0 : 1;
  }
  EXPECT_EQ(ok, 3);
  EXPECT_TRUE(r.err.contains("SIGN3: Cannot connect control card")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("1 of 4 panels failed"));
  for (int i : {0, 1, 3}) {
    // The expected page is "S", a zero byte, the sign's digit and a zero byte; i of 0, 1 and 3
    // gives the digits 1, 2 and 4.
    QByteArray expected("S\0?\0", 4);
    expected[2] = char('1' + i);
    EXPECT_EQ(sims[size_t(i)]->Controller().Page(1).data, expected) << i;
  }
}

TEST(CliDiscoverAll, ListsEveryControllerThatAnswers) {
  std::vector<std::unique_ptr<sim::TSimServerThread>> sims;
  for (int i = 0; i < 2; ++i) {
    sims.push_back(StartSim());
    ASSERT_TRUE(sims.back());
  }
  // One listener for the request; every controller answers from its own TCP port number, as
  // a controller card does.
  QUdpSocket listener;
  ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, 0));
  std::vector<std::unique_ptr<QUdpSocket>> answerers;
  for (const auto& s : sims) {
    answerers.push_back(std::make_unique<QUdpSocket>());
    ASSERT_TRUE(answerers.back()->bind(QHostAddress::LocalHost, s->TcpPort()));
  }
  // Every request that reaches the listener is answered by every controller, each from its own
  // socket, sent back to wherever the request came from.
  QObject::connect(&listener, &QUdpSocket::readyRead, [&] {
    while (listener.hasPendingDatagrams()) {
      const QNetworkDatagram d = listener.receiveDatagram();
      for (const auto& a : answerers)
        a->writeDatagram(QByteArray("NETVEXA"), d.senderAddress(), quint16(d.senderPort()));
    }
  });
  // --all keeps collecting answers until the one-second timeout instead of stopping at the first.
  const CliRun r =
      RunCapture({"discover", "--all", "--json", "--broadcast", "127.0.0.1", "--bind", "127.0.0.1",
                  "--port", QString::number(listener.localPort()), "--timeout", "1"});
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  for (const auto& s : sims)
    EXPECT_TRUE(r.out.contains(QStringLiteral("\"port\": %1").arg(s->TcpPort())))
        << r.out.toStdString();
  // Both answers carry the same reply, so the version string shows up once for each controller.
  EXPECT_EQ(r.out.count("VEXA-58 V1 .2 .3"), 2);
}

}  // namespace
