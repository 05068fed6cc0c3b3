// The simulated card's sign: what it holds after real sends, decoded pixel for pixel; the
// snapshot files; the pages the card draws itself; the stay-time cycle.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link/send_flows.h"
#include "model/bytes.h"
#include "model/date_time.h"
#include "model/live_items.h"
#include "model/page_bitmap.h"
#include "model/picture_items.h"
#include "model/prompts.h"
#include "model/public_items.h"
#include "model/text_items.h"
#include "render/grid_preview.h"
#include "sim/sign_player.h"
#include "sim/sign_snapshot.h"
#include "sim/sim_engine.h"

namespace {

// Records every message instead of showing it, and answers yes to every question, so the tests run
// without a user.
class QuietPrompts : public TUserPrompts {
 public:
  void ShowMessage(const QString& text, const QString&) override { shown << text; }
  bool AskYesNo(const QString&, const QString&) override { return true; }
  QStringList shown;
};

// A 64 x 32 panel in three zones: two side by side on top, one across the bottom.
const QRect kZoneA(0, 0, 32, 16);
const QRect kZoneB(32, 0, 32, 16);
const QRect kZoneC(0, 16, 64, 16);

// The first two parameter bytes give width and height in eights of a pixel, as the other panels
// here show: 8 and 4 make 64 x 32. Zones are added in order A, B, C, which the checks later see as
// zone 1 to 3.
void setUpPanel(TZYRPanel& panel, int colourMode) {
  panel.HWParam = THWParam::Default();
  panel.HWParam.Bytes[0] = 8;
  panel.HWParam.Bytes[1] = 4;
  panel.HWParam.Bytes[2] = uint8_t(colourMode);
  panel.Partition.Clear();
  for (const QRect& r : {kZoneA, kZoneB, kZoneC})
    panel.Partition.Add(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
  panel.Partition.SetLayoutType(5);
}

// Every colour a picture can hold, with channels just below and just above the lit threshold.
QImage testPicture(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  const int levels[] = {0, 128, 129, 255};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgb(levels[x % 4], levels[(x / 4 + y) % 4], levels[(x + y / 2) % 4]));
  }
  return image;
}

// Counts non-black pixels outside the zone, ignoring alpha.
int litPixelsOutside(const QImage& image, const QRect& zone) {
  int lit = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (!zone.contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) != 0) ++lit;
    }
  }
  return lit;
}

// The frames the export variant of an operation writes, one per 2048-byte block.
QList<QByteArray> exportedFrames(const std::function<void(QIODevice&)>& operations) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  operations(buffer);
  QList<QByteArray> frames;
  const QByteArray blocks = buffer.data();
  for (qsizetype at = 0; at + 52 <= blocks.size(); at += 2048)
    frames.append(
        blocks.mid(at, GetU16LE(reinterpret_cast<const uint8_t*>(blocks.data()) + at + 1)));
  return frames;
}

// What the virtual sign shows after the window sends the panel's parameters, its zones and its
// first page.
sim::TSignView signAfterSendingFirstPage(TZYRPanel& panel) {
  sim::TSimController card;
  QByteArray pending;
  for (const QByteArray& frame : exportedFrames([&](QIODevice& out) {
         SetHWParam(panel, &out);
         SetPartition(panel, &out);
         int pages = 0;
         ASSERT_TRUE(SendItem(panel, 0, 1, &out, false, pages));
       }))
    card.Feed(pending, frame, false);
  return sim::BuildSignView(card.State(), sim::UsedPages(card.State()), Now());
}

// Starts a simulated sign on a local port with a snapshot folder, points the panel at it over a
// socket, and builds three pages. Text AB goes in zone 1, the test picture in zone 2, and text CD
// in zone 3 with colour 2 and stay 5.
class SignSend : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(snapshots.isValid());
    SetPrompts(&prompts);
    sign = std::make_unique<sim::TSimulatedSign>();
    QString error;
    ASSERT_TRUE(sign->Start(&error)) << error.toStdString();
    ASSERT_NE(sign->Port(), 0);
    ASSERT_TRUE(sign->SetSnapshotDir(snapshots.path(), &error)) << error.toStdString();
    panel.LinkType = 2;
    panel.IPAddr = QStringLiteral("127.0.0.1");
    panel.IPPort = sign->Port();
    panel.ReadPolls = 20;
    // The panel keeps a pointer to the socket. The socket is declared before the panel, so the
    // panel is destroyed first.
    PanelLink(panel).Socket = &socket;
    setUpPanel(panel, colourMode());

    auto* first = dynamic_cast<TZYRText*>(panel.Units.AddItemToZone(1, Kinds::Text));
    first->Lines = {QStringLiteral("AB")};
    image = dynamic_cast<TZYRImage*>(panel.Units.AddItemToZone(2, Kinds::Image));
    pictureFile = work.filePath(QStringLiteral("picture.bmp"));
    ASSERT_TRUE(testPicture(kZoneB.width(), kZoneB.height()).save(pictureFile, "BMP"));
    // The picture is loaded for zone B with its edges given as left, top, right, bottom.
    ASSERT_TRUE(image->LoadPicture(pictureFile, panel.HWParam, TZoneRect{32, 0, 64, 16}));
    auto* third = dynamic_cast<TZYRText*>(panel.Units.AddItemToZone(3, Kinds::Text));
    third->Lines = {QStringLiteral("CD")};
    third->Props.Colour() = 2;
    third->Props.Stay() = 5;
  }
  // The link is closed before the sign it talks to is destroyed.
  void TearDown() override {
    CloseLink(panel);
    SetPrompts(nullptr);
    sign.reset();
  }

  // Read by SetUp through the virtual call, which works because SetUp runs after construction.
  // This lets the parameterised fixture pick the colour mode.
  virtual int colourMode() const { return 2; }

  // Gives the card the panel's size and zones, as the zone and parameter commands do.
  void configureCard() {
    // Without the parameters and zones, the card keeps its own default size.
    ASSERT_TRUE(ConnectPanel(panel, false));
    ASSERT_TRUE(SetHWParam(panel));
    ASSERT_TRUE(SetPartition(panel));
    CloseLink(panel);
  }
  // Polls the sign's view for up to five seconds until it holds n pages.
  bool waitForPages(size_t n) {
    return QTest::qWaitFor([&] { return sign->Sign().View().pages.size() == n; }, 5000);
  }
  // Converted to RGB32 so comparisons against bitmaps of that format are exact.
  QImage snapshot(int page) const {
    return QImage(snapshots.filePath(sim::SnapshotPageFileName(page)))
        .convertToFormat(QImage::Format_RGB32);
  }

  QuietPrompts prompts;
  QTemporaryDir snapshots;
  QTemporaryDir work;
  QString pictureFile;
  std::unique_ptr<sim::TSimulatedSign> sign;
  QTcpSocket socket;
  TZYRPanel panel;
  TZYRImage* image = nullptr;
};

// The same picture on a single-, two- and full-colour card.
class SignSendPicture : public SignSend, public ::testing::WithParamInterface<int> {
 protected:
  int colourMode() const override { return GetParam(); }
};

// The picture page must equal the encoded bitmap at zone B and light nothing else on the panel.
TEST_P(SignSendPicture, ArrivesInTheSnapshotPixelForPixel) {
  configureCard();
  ASSERT_EQ(SendAllPages(panel), TSendAllOutcome::Sent);
  ASSERT_TRUE(waitForPages(3));

  const QImage page = snapshot(2);
  ASSERT_EQ(page.size(), QSize(64, 32));
  // The page bitmap that was encoded, after the colour reduction to the card's colours.
  const QImage encoded = image->Picture().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(encoded.size(), kZoneB.size());
  EXPECT_EQ(page.copy(kZoneB), encoded);
  EXPECT_EQ(litPixelsOutside(page, kZoneB), 0);
  // The reduction took effect: a channel of 128 lights nothing, and only the card's planes
  // light at all.
  EXPECT_EQ(page.pixel(32 + 1, 0) & 0xFFFFFF, 0u);  // red 128, green 0, blue 0
  QRgb planes = 0;
  // OR-ing every pixel of the zone gives the set of channels that light at all.
  for (int y = 0; y < 16; ++y)
    for (int x = 32; x < 64; ++x) planes |= page.pixel(x, y) & 0xFFFFFF;
  // Indexed by colour mode: 1 lights red only, 2 red and green, 3 all three.
  const QRgb wanted[] = {0, 0xFF0000, 0xFFFF00, 0xFFFFFF};
  EXPECT_EQ(planes, wanted[GetParam()]);
  EXPECT_GT(sign->Sign().FramesReceived(), 5);
}

INSTANTIATE_TEST_SUITE_P(ColourModes, SignSendPicture, ::testing::Values(1, 2, 3));

TEST_F(SignSend, ThreeZonesEachWithAPage) {
  configureCard();
  ASSERT_EQ(SendAllPages(panel), TSendAllOutcome::Sent);
  ASSERT_TRUE(waitForPages(3));

  const sim::TSignView& view = sign->Sign().View();
  EXPECT_EQ(view.width, 64);
  EXPECT_EQ(view.height, 32);
  EXPECT_EQ(view.colourMode, 2);
  // The view keeps the zones in the order they were sent.
  ASSERT_EQ(view.zones, (std::vector<QRect>{kZoneA, kZoneB, kZoneC}));
  const QRect zones[] = {kZoneA, kZoneB, kZoneC};
  // Zero marks the picture page, whose colours were checked in the picture test; the text pages
  // are red by default and green with colour 2.
  const QRgb colours[] = {qRgb(255, 0, 0), 0, qRgb(0, 255, 0)};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(view.pages[size_t(i)].number, i + 1);
    // number counts from 1 while zoneIndex counts from 0.
    EXPECT_EQ(view.pages[size_t(i)].zoneIndex, i);
    const QImage page = snapshot(i + 1);
    EXPECT_EQ(litPixelsOutside(page, zones[i]), 0);
    if (colours[i] == 0) continue;
    // The text pages light their zone in their own colour only.
    int lit = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 64; ++x) {
        const QRgb p = page.pixel(x, y) & 0xFFFFFF;
        if (p == 0) continue;
        ++lit;
        // qRgb sets alpha to FF, so the masked pixel gets it back before comparing.
        EXPECT_EQ(p | 0xFF000000, colours[i]);
      }
    }
    EXPECT_GT(lit, 10);
  }

  QFile json(snapshots.filePath(QStringLiteral("sign.json")));
  ASSERT_TRUE(json.open(QIODevice::ReadOnly));
  const QJsonObject snapshot = QJsonDocument::fromJson(json.readAll()).object();
  EXPECT_EQ(snapshot["width"].toInt(), 64);
  EXPECT_EQ(snapshot["height"].toInt(), 32);
  EXPECT_EQ(snapshot["colourMode"].toInt(), 2);
  EXPECT_EQ(snapshot["zones"].toArray().size(), 3);
  const QJsonArray pages = snapshot["pages"].toArray();
  ASSERT_EQ(pages.size(), 3);
  // The picture page's kind differs from the two text pages' kind.
  const int kinds[] = {0, 2, 0};
  // Pages whose stay was not set report 3; the third page was given 5.
  const int stays[] = {3, 3, 5};
  for (int i = 0; i < 3; ++i) {
    const QJsonObject p = pages[i].toObject();
    EXPECT_EQ(p["number"].toInt(), i + 1);
    EXPECT_EQ(p["kind"].toInt(), kinds[i]);
    // The JSON zone counts from 1, unlike the view's zoneIndex.
    EXPECT_EQ(p["zone"].toInt(), i + 1);
    EXPECT_EQ(p["stay"].toInt(), stays[i]);
  }
}

TEST_F(SignSend, AnUpdateReplacesTheProgramAndASinglePageJoinsIt) {
  configureCard();
  ASSERT_EQ(SendAllPages(panel), TSendAllOutcome::Sent);
  ASSERT_TRUE(waitForPages(3));

  // A shorter program: what the card held before it is gone, and so are its files.
  panel.Units.Items.erase(panel.Units.Items.begin() + 1, panel.Units.Items.end());
  ASSERT_EQ(SendAllPages(panel), TSendAllOutcome::Sent);
  ASSERT_TRUE(waitForPages(1));
  // Resending the program deletes the page files of pages no longer held.
  EXPECT_TRUE(QFile::exists(snapshots.filePath("page-01.png")));
  EXPECT_FALSE(QFile::exists(snapshots.filePath("page-02.png")));
  EXPECT_FALSE(QFile::exists(snapshots.filePath("page-03.png")));

  // One page sent on its own is shown as soon as it is in.
  auto* extra = dynamic_cast<TZYRText*>(panel.Units.AddItemToZone(3, Kinds::Text));
  extra->Lines = {QStringLiteral("EF")};
  // Index 1 is the item just added.
  ASSERT_TRUE(SendCurrentPage(panel, 1, false));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const auto& pages = sign->Sign().View().pages;
        // The wait ends once the view holds exactly one page and that page is in zone 3.
        return pages.size() == 1 && pages[0].zone == 3;
      },
      5000));

  // Clearing removes the page files but keeps the sign description.
  ASSERT_TRUE(ClearAllPages(panel));
  ASSERT_TRUE(waitForPages(0));
  EXPECT_FALSE(QFile::exists(snapshots.filePath("page-01.png")));
  EXPECT_TRUE(QFile::exists(snapshots.filePath("sign.json")));
}

// Runs the simulator program with a snapshot folder. It reads the port from the first output line,
// sends one text page, and expects its picture at the card's default size; a snapshot path under a
// plain file must make start-up fail.
TEST(SignProgram, SnapshotOptionWritesThePicturesAfterAnUpdate) {
  QTemporaryDir dir;
  const QString snapshots = dir.filePath("snap");
  QProcess proc;
  proc.setProgram(QStringLiteral(LUMIVOX_BIN_DIR "/lumivox-sim"));
  // Port 0 lets the system choose a free port, which the program then prints.
  proc.setArguments({"--port", "0", "--no-udp", "--snapshot", snapshots, "--exit-after", "60"});
  proc.start();
  ASSERT_TRUE(proc.waitForStarted(5000));
  QByteArray out;
  QElapsedTimer clock;
  clock.start();
  // Reads until a whole line arrives or ten seconds pass, whichever comes first.
  while (!out.contains('\n') && clock.elapsed() < 10000) {
    proc.waitForReadyRead(100);
    out += proc.readAllStandardOutput();
  }
  const auto match = QRegularExpression(R"(TCP 127\.0\.0\.1:(\d+))").match(QString::fromUtf8(out));
  ASSERT_TRUE(match.hasMatch()) << out.toStdString();
  // What the card holds at the start is there at once.
  EXPECT_TRUE(QFile::exists(snapshots + "/sign.json"));

  QuietPrompts prompts;
  SetPrompts(&prompts);
  QTcpSocket socket;
  TZYRPanel panel;
  panel.LinkType = 2;
  panel.IPAddr = QStringLiteral("127.0.0.1");
  panel.IPPort = int(match.captured(1).toUInt());
  panel.ReadPolls = 20;
  PanelLink(panel).Socket = &socket;
  dynamic_cast<TZYRText*>(panel.Units.AddItem(Kinds::Text))->Lines = {QStringLiteral("Hi")};
  // EXPECT rather than ASSERT, so the prompts are still reset if the send fails.
  EXPECT_EQ(SendAllPages(panel), TSendAllOutcome::Sent);
  SetPrompts(nullptr);
  // The card's own default size: 512 x 64, one colour.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return QImage(snapshots + "/page-01.png").size() == QSize(512, 64); }, 10000));

  proc.terminate();
  ASSERT_TRUE(proc.waitForFinished(5000));
  EXPECT_EQ(proc.exitCode(), 0);

  // A folder that cannot be made is told at the start.
  QFile blocker(dir.filePath("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QProcess bad;
  bad.start(QStringLiteral(LUMIVOX_BIN_DIR "/lumivox-sim"),
            {"--port", "0", "--no-udp", "--snapshot", dir.filePath("blocker/snap")});
  ASSERT_TRUE(bad.waitForFinished(10000));
  EXPECT_EQ(bad.exitCode(), 1);
  EXPECT_TRUE(bad.readAllStandardError().contains("cannot"));
}

// Pages the card draws itself, from frames built by the real items.
struct DrawnCase {
  const char* name;
  std::function<TZYRSendMsg*(TZYRPanel&)> add;
  QString shows;
};

class SignDrawnPages : public ::testing::TestWithParam<DrawnCase> {};

// With the clock fixed, the card fills in a known date. The sign's page must equal the grid
// preview of the expected text, cropped to the panel and reduced to one colour.
TEST_P(SignDrawnPages, ShowTheCharacterGridOfWhatTheCardFillsIn) {
  // Sunday 10 March 2024, 14:07:09.
  SetClock([] { return QDateTime(QDate(2024, 3, 10), QTime(14, 7, 9)); });
  TZYRPanel panel;
  panel.HWParam = THWParam::Default();
  panel.HWParam.Bytes[0] = 16;  // 128 x 16, single colour
  panel.HWParam.Bytes[1] = 2;
  panel.Partition.Clear();
  panel.Partition.Add(0, 0, 128, 16);
  GetParam().add(panel);
  const sim::TSignView view = signAfterSendingFirstPage(panel);
  // Restores the normal clock once the view is built.
  SetClock({});

  ASSERT_EQ(view.pages.size(), 1u);
  EXPECT_TRUE(view.pages[0].drawnByController);
  QImage expected = DrawGridPreview(GetParam().shows, 128, 16, qRgb(255, 0, 0)).copy(0, 0, 128, 16);
  ReduceColours(expected, 1);
  EXPECT_EQ(view.pages[0].image, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SignDrawnPages,
    ::testing::Values(
        DrawnCase{"Text",
                  [](TZYRPanel& p) {
                    auto* page = dynamic_cast<TZYRText*>(p.Units.AddItem(Kinds::Text));
                    page->Lines = {QStringLiteral("Hi "), QStringLiteral("你好—")};
                    return page;
                  },
                  QStringLiteral("Hi 你好—")},
        DrawnCase{"DateTime",
                  [](TZYRPanel& p) {
                    auto* page = dynamic_cast<TZYRTimer*>(p.Units.AddItem(Kinds::Timer));
                    page->Template = QStringLiteral("20{N}-{Y}-{R} {S}:{F}:{M} {W}");
                    return page;
                  },
                  QStringLiteral("2024-03-10 14:07:09 日")},
        DrawnCase{"Temperature",
                  [](TZYRPanel& p) {
                    auto* page =
                        dynamic_cast<TZYRTemperature*>(p.Units.AddItem(Kinds::Temperature));
                    page->Template = QStringLiteral("T{W}C H{S}%");
                    return page;
                  },
                  QStringLiteral("TXXXC HXX%")},
        DrawnCase{"CountDown",
                  [](TZYRPanel& p) {
                    auto* page = dynamic_cast<TZYRConter*>(p.Units.AddItem(Kinds::Counter));
                    page->Template = QStringLiteral("{C} days");
                    page->DigitCount = 3;
                    // From 10 March to 20 March is 10 days, padded to three digits as 010.
                    page->TargetDate = DateTimeToDays(QDateTime(QDate(2024, 3, 20), QTime(0, 0)));
                    return page;
                  },
                  QStringLiteral("010 days")}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The window's preview of a page the card draws itself shows what the virtual sign shows after
// a send of it (the sign shows the first screen), also where the preview used to show
// something else: the dial of a date/time page, the clock page, the text of an audio page,
// letters the card's code table puts elsewhere, a count-down target in another century.
struct PreviewCase {
  const char* name;
  std::function<void(TZYRPanel&)> add;
};

class SignMatchesPreview : public ::testing::TestWithParam<PreviewCase> {};

// The item is sent with colour 6 on a full-colour panel. The sign's page must equal the first 128
// x 32 of the window's preview, which must not be blank.
TEST_P(SignMatchesPreview, TheWindowsPreviewShowsWhatTheVirtualSignShows) {
  SetClock([] { return QDateTime(QDate(2024, 3, 10), QTime(14, 7, 9)); });
  TZYRPanel panel;
  panel.HWParam = THWParam::Default();
  panel.HWParam.Bytes[0] = 16;  // 128 x 32, full colour: every colour of the table is lit
  panel.HWParam.Bytes[1] = 4;
  panel.HWParam.Bytes[2] = 3;
  panel.Partition.Clear();
  panel.Partition.Add(0, 0, 128, 32);
  GetParam().add(panel);
  TZYRSendMsg& item = *panel.Units.Get(0);
  item.Props.Colour() = 6;
  const sim::TSignView view = signAfterSendingFirstPage(panel);
  const QImage preview = DrawItemPreview(item, TZoneRect{0, 0, 128, 32});
  SetClock({});

  ASSERT_EQ(view.pages.size(), 1u);
  ASSERT_FALSE(preview.isNull());
  const QImage firstScreen = preview.copy(0, 0, 128, 32);
  EXPECT_NE(firstScreen, MakeWorkBitmap(128, 32)) << "something is drawn";
  EXPECT_EQ(view.pages[0].image, firstScreen);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SignMatchesPreview,
    ::testing::Values(PreviewCase{"DateTimeDial",
                                  [](TZYRPanel& p) {
                                    auto* page =
                                        dynamic_cast<TZYRTimer*>(p.Units.AddItem(Kinds::Timer));
                                    page->SetDial(true);
                                  }},
                      PreviewCase{"ClockPage", [](TZYRPanel& p) { p.Units.AddItem(Kinds::Dial); }},
                      PreviewCase{"Audio",
                                  [](TZYRPanel& p) {
                                    auto* audio =
                                        dynamic_cast<TZYRAudio*>(p.Units.AddItem(Kinds::Audio));
                                    // "A中 ok" as the editor stores it: two bytes a character,
                                    // spaces run together and line breaks among them.
                                    audio->RawData = QByteArray(
                                        "\x00\x41\xD6\xD0\x00\x20\x00\x0D\x00\x0A"
                                        "\x00\x6F\x00\x6B",
                                        14);
                                  }},
                      PreviewCase{"TextOutsideTheCodeTable",
                                  [](TZYRPanel& p) {
                                    dynamic_cast<TZYRText*>(p.Units.AddItem(Kinds::Text))->Lines = {
                                        QStringLiteral("Жук"), QString(), QStringLiteral("ok")};
                                  }},
                      PreviewCase{"CountDownFromTheLastCentury",
                                  [](TZYRPanel& p) {
                                    auto* page =
                                        dynamic_cast<TZYRConter*>(p.Units.AddItem(Kinds::Counter));
                                    page->Template = QStringLiteral("{C}");
                                    page->DigitCount = 4;
                                    page->TargetDate =
                                        DateTimeToDays(QDateTime(QDate(1999, 12, 31), QTime(0, 0)));
                                  }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(SignDeviceText, CharacterCodesDecodeBackToTheirCharacters) {
  for (char16_t c : {u'A', u'\u00e9', u'\u2014', u'\u3001', u'\u4e2d', u'\u9fa5', u'\uff01'}) {
    // Each sample must decode back to itself; the code is printed on failure.
    EXPECT_EQ(sim::CharacterOfDeviceCode(DeviceCharCode(c)), QChar(c)) << int(c);
  }
}

// Stay-time cycling: each zone on its own, every page for its stay time, then round again.
TEST(TSignPlayer, CyclesEachZoneByItsStayTimes) {
  sim::TSignView view;
  view.width = 64;
  view.height = 32;
  auto add = [&](int zoneIndex, int stay) {
    sim::TSignPage page;
    page.number = int(view.pages.size()) + 1;
    page.zoneIndex = zoneIndex;
    page.stay = stay;
    view.pages.push_back(page);
  };
  add(0, 2);  // page index 0
  add(1, 0);  // 1: a stay of 0 still shows for a second
  add(0, 3);  // 2
  add(1, 4);  // 3
  add(2, 7);  // 4: alone in its zone, never changes

  qint64 now = 1000;
  // The player reads time through this function, so moving now moves it.
  sim::TSignPlayer player([&] { return now; });
  player.Start(view);
  struct Step {
    qint64 at;  // milliseconds after the start
    std::vector<int> shown;
    qint64 nextChange;
  };
  const Step steps[] = {{0, {0, 1, 4}, 1000},    {999, {0, 1, 4}, 1},     {1000, {0, 3, 4}, 1000},
                        {2000, {2, 3, 4}, 3000}, {4999, {2, 3, 4}, 1},    {5000, {0, 1, 4}, 1000},
                        {7000, {2, 3, 4}, 3000}, {10000, {0, 1, 4}, 1000}};
  for (const Step& step : steps) {
    now = 1000 + step.at;
    EXPECT_EQ(player.CurrentPages(), step.shown) << step.at;
    EXPECT_EQ(player.MillisecondsToNextChange(), step.nextChange) << step.at;
  }
}

// The snapshot is panel-sized. Outside the page's rectangle it is black, and inside it shows the
// page image at its place; the file is named by the two-digit page number.
TEST(SignSnapshot, WritesPanelSizedPagesAndReportsAnUnwritableFolder) {
  QTemporaryDir dir;
  sim::TSignView view;
  view.width = 16;
  view.height = 8;
  view.colourMode = 1;
  view.zones = {QRect(0, 0, 16, 8)};
  sim::TSignPage page;
  page.number = 7;
  page.rect = QRect(8, 0, 8, 8);
  page.image = QImage(8, 8, QImage::Format_RGB32);
  page.image.fill(qRgb(255, 0, 0));
  view.pages.push_back(page);
  ASSERT_TRUE(sim::WriteSignSnapshot(view, dir.path()));
  const QImage written(dir.filePath("page-07.png"));
  ASSERT_EQ(written.size(), QSize(16, 8));
  EXPECT_EQ(written.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(written.pixel(15, 7), qRgb(255, 0, 0));

  QFile blocker(dir.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QString error;
  // "file" is a plain file, so the folder cannot be made, and the call must fail and fill in the
  // error text.
  EXPECT_FALSE(sim::WriteSignSnapshot(view, dir.filePath("file/sub"), &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
