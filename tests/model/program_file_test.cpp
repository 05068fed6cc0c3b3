// The program file: exact bytes of the records, round trips, damaged files, safe saving.
#include "model/program_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "model/date_time.h"
#include "model/document.h"
#include "model/live_items.h"
#include "model/picture_items.h"
#include "model/public_items.h"
#include "model/text_items.h"
#include "program_file_helpers.h"

namespace {

// The fixture pins ComPort to 1 and fixes the clock, restoring both in TearDown. Loading a file
// sets ComPort, so without the restore one test's load would leak into the next.
class ProgramFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedComPort_ = ComPort;
    ComPort = 1;
    // A fixed clock makes every run see the same current time.
    SetClock([] { return QDateTime(QDate(2026, 5, 4), QTime(12, 30, 0)); });
  }
  void TearDown() override {
    ComPort = savedComPort_;
    SetClock({});
  }

  // Returns an empty array when the file cannot be opened, so a missing file never equals
  // non-empty expected contents.
  static QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // True only if the file opened and every byte was written.
  static bool WriteAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
  }

 private:
  int savedComPort_ = 1;
};

// The record of a panel with its zone list, as a freshly created, named panel writes it.
FileBytes DefaultPanelRecord(uint32_t port, int32_t addr, const QString& name) {
  // The layout is: marker, port, 16 bytes starting 40 08 01, address, the texts "Unkown" and "FF",
  // the name, two 32-bit fields 1 and 5999, and the text 192.168.1.88. The zone list record
  // follows: marker, layout 0, count 1, and one rectangle 0, 0, 512, 64.
  FileBytes b;
  b.marker("ZYR PANEL").u32(port);
  b.u8(0x40).u8(0x08).u8(0x01).raw(QByteArray(13, '\0'));
  b.i32(addr).str("Unkown").str("FF").str(name).u32(1).u32(5999).str("192.168.1.88");
  b.marker("ZYR PARTI").i32(0).i32(1).i32(0).i32(0).i32(512).i32(64);
  return b;
}

}  // namespace

// An empty document is just a 16-bit panel count of zero. Loading it replaces the panel already
// present rather than adding to it.
TEST_F(ProgramFileTest, EmptyDocumentIsTwoZeroBytesAndLoadsAsNoPanels) {
  TZYRPanels empty;
  EXPECT_EQ(SaveProgramData(empty), QByteArray(2, '\0'));

  TZYRPanels panels;
  panels.NewPanel();
  const TProgramFileResult r = LoadProgramData(QByteArray(2, '\0'), panels);
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.damaged);
  EXPECT_TRUE(r.message.isEmpty());
  EXPECT_EQ(panels.Count(), 0);
}

TEST_F(ProgramFileTest, DefaultPanelRecordIsExact) {
  TZYRPanels panels;
  panels.NewPanel()->Name = QStringLiteral("PANEL1");
  FileBytes expected;
  // The expected bytes are a panel count of 1, the panel record and a 32-bit item count of 0. The
  // hex comparison makes any mismatch show as bytes.
  expected.u16(1).raw(DefaultPanelRecord(1, 1, "PANEL1").bytes).u32(0);
  EXPECT_EQ(SaveProgramData(panels).toHex(' '), expected.bytes.toHex(' '));
}

TEST_F(ProgramFileTest, ItemListWritesKindThenRecord) {
  TZYRPanels panels;
  TZYRPanel* panel = panels.NewPanel();
  TZYRSendMsg* dial = panel->Units.AddItem(Kinds::Dial);
  dial->Props.Bytes[63] = 0x5A;
  FileBytes tail;
  // The tail is an item count of 1, the kind 0x8009 (bytes 09 80), the 18-byte marker and the
  // 64-byte block. Byte 63 was set to 0x5A so the last byte is seen to come from the item.
  tail.u32(1)
      .u16(0x8009)
      .marker("ZYR TEXTEX", 18)
      .raw(QByteArray(reinterpret_cast<const char*>(dial->Props.Bytes.data()), 64));
  const QByteArray data = SaveProgramData(panels);
  EXPECT_EQ(data.right(tail.bytes.size()).toHex(' '), tail.bytes.toHex(' '));
  // 2 bytes of panel count, the panel record, 4 bytes of item count, 2 bytes of kind, and 82 bytes
  // (an 18-byte marker plus a 64-byte block). The record is built only for its size.
  EXPECT_EQ(data.size(), 2 + DefaultPanelRecord(1, 1, "").bytes.size() + 4 + 2 + 82);
}

TEST_F(ProgramFileTest, RichDocumentRoundTripsByteForByte) {
  TZYRPanels original;
  BuildRichDocument(original);
  // Version texts are set before saving so that the load is seen to replace them.
  original.Get(0)->VersionText = QStringLiteral("V3.05");
  original.Get(0)->VersionMajor = QStringLiteral("03");
  ComPort = 4;
  const QByteArray saved = SaveProgramData(original);

  // ComPort is reset before loading, so reading 4 afterwards shows that the load set it from the
  // file.
  ComPort = 1;
  TZYRPanels loaded;
  const TProgramFileResult r = LoadProgramData(saved, loaded);
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.damaged) << r.message.toStdString();
  EXPECT_EQ(ComPort, 4);
  ASSERT_EQ(loaded.Count(), 3);

  // Version texts are not trusted from the file: the panel is identified again.
  EXPECT_EQ(loaded.Get(0)->VersionText, "Unkown");
  EXPECT_EQ(loaded.Get(0)->VersionMajor, "FF");
  // The original is given the same identified defaults so that the two whole saves can be compared
  // byte for byte.
  original.Get(0)->VersionText = QStringLiteral("Unkown");
  original.Get(0)->VersionMajor = QStringLiteral("FF");
  EXPECT_EQ(SaveProgramData(loaded).toHex(), SaveProgramData(original).toHex());

  const TZYRPanel* zoned = loaded.Get(0);
  EXPECT_EQ(zoned->Name, "PANEL1");
  EXPECT_EQ(zoned->HWParam, original.Get(0)->HWParam);
  EXPECT_EQ(zoned->Partition.LayoutType(), 2);
  ASSERT_EQ(zoned->Partition.Count(), 3);
  EXPECT_EQ(*zoned->Partition.Get(2), (TZoneRect{0, 16, 256, 32}));
  ASSERT_EQ(zoned->Units.Count(), original.Get(0)->Units.Count());
  for (int i = 0; i < zoned->Units.Count(); ++i) {
    const TZYRSendMsg* item = zoned->Units.Get(i);
    const TZYRSendMsg* before = original.Get(0)->Units.Get(i);
    EXPECT_EQ(item->Kind, before->Kind) << i;
    EXPECT_EQ(item->Props.Bytes, before->Props.Bytes) << i;
    // Loaded pages are numbered in steps of 16: the first is 16 and the third is 48.
    EXPECT_EQ(item->PageNo, 16 * (i + 1));
    EXPECT_EQ(item->Owner, zoned);
  }
  const auto* text = static_cast<const TZYRText*>(zoned->Units.Get(0));
  EXPECT_EQ(text->Lines, (QStringList{"Hello", "", "世界 ☀"}));
  const TZYRPanel* net = loaded.Get(2);
  EXPECT_EQ(net->LinkType, 2);
  EXPECT_EQ(net->IPAddr, "127.0.0.1");
  EXPECT_EQ(net->IPPort, 6001);
  EXPECT_EQ(net->CardAddr, 300);
  // The panel saved without zones loads back with layout 0.
  EXPECT_EQ(loaded.Get(1)->Partition.LayoutType(), 0);
  EXPECT_EQ(loaded.Get(1)->Units.Count(), 3);
}

// mid(2) drops each save's panel count, leaving one panel record and its item count. Two of them
// behind a count of 2 form a file whose records carry ports 3 and 7.
TEST_F(ProgramFileTest, TheLastPanelDecidesTheSerialPort) {
  // Panel records saved under different ports, joined into one file.
  TZYRPanels one;
  one.NewPanel()->Name = QStringLiteral("A");
  ComPort = 3;
  const QByteArray first = SaveProgramData(one).mid(2);
  ComPort = 7;
  const QByteArray second = SaveProgramData(one).mid(2);
  FileBytes file;
  file.u16(2).raw(first).raw(second);

  ComPort = 1;
  TZYRPanels loaded;
  EXPECT_FALSE(LoadProgramData(file.bytes, loaded).damaged);
  EXPECT_EQ(loaded.Count(), 2);
  EXPECT_EQ(ComPort, 7);
}

TEST_F(ProgramFileTest, FileCutInsideAnItemKeepsItsDefaultsAndStops) {
  TZYRPanels panels;
  TZYRPanel* panel = panels.NewPanel();
  auto* text = static_cast<TZYRText*>(panel->Units.AddItem(Kinds::Text));
  text->Lines = QStringList{"A", "B"};
  text->Props.Bytes[60] = 0xA5;
  panel->Units.AddItem(Kinds::Dial);
  panels.NewPanel();
  const QByteArray saved = SaveProgramData(panels);
  // Cut 30 bytes before the end of the text page's property block.
  const qsizetype dialKind = saved.indexOf(QByteArray("ZYR TEXTEX")) - 2;
  // dialKind is the dial's 2-byte kind, which sits just before its marker, so the text page's
  // block ends there. Cutting 30 bytes earlier leaves 34 of its 64 bytes.
  const QByteArray cut = saved.left(dialKind - 30);

  TZYRPanels loaded;
  const TProgramFileResult r = LoadProgramData(cut, loaded);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.damaged);
  EXPECT_FALSE(r.message.isEmpty());
  ASSERT_EQ(loaded.Count(), 1);
  ASSERT_EQ(loaded.Get(0)->Units.Count(), 1);
  const auto* got = static_cast<const TZYRText*>(loaded.Get(0)->Units.Get(0));
  EXPECT_EQ(got->Lines, (QStringList{"A", "B"}));
  // A default text page supplies the values expected for the block bytes the file no longer holds.
  const TZYRText fresh;
  for (int i = 0; i < 64; ++i) {
    // Bytes 0 to 33 come from the file and 34 to 63 keep their defaults, so the 0xA5 put at byte
    // 60 must not come back.
    EXPECT_EQ(got->Props.Bytes[i], i < 34 ? text->Props.Bytes[i] : fresh.Props.Bytes[i]) << i;
  }
  // Even a damaged load leaves the version text at the identified default.
  EXPECT_EQ(loaded.Get(0)->VersionText, "Unkown");
}

TEST_F(ProgramFileTest, UnknownKindStopsTheLoadAndSaysSo) {
  TZYRPanels panels;
  TZYRPanel* panel = panels.NewPanel();
  panel->Units.AddItem(Kinds::Text);
  panel->Units.AddItem(Kinds::Dial);
  panel->Units.AddItem(Kinds::Text);
  panels.NewPanel();
  QByteArray saved = SaveProgramData(panels);
  const qsizetype dialKind = saved.indexOf(QByteArray("ZYR TEXTEX")) - 2;
  // The kind is little-endian, so the low byte sits at dialKind; changing 09 to 05 turns 0x8005
  // into the stored kind.
  saved[dialKind] = 0x05;  // 0x8005: no page class, so its length is unknown

  TZYRPanels loaded;
  const TProgramFileResult r = LoadProgramData(saved, loaded);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.damaged);
  EXPECT_EQ(r.message, QString::fromLatin1(kDamagedFileMessage));
  // Only the text page before the unknown kind is kept: the dial, the later text page and the
  // second panel are not read.
  ASSERT_EQ(loaded.Count(), 1);
  EXPECT_EQ(loaded.Get(0)->Units.Count(), 1);
}

// Every byte of a file must be accounted for: bytes the records do not cover, or a record that
// is not where the counts say, make the load "damaged" so nothing saves over the file unasked.
TEST_F(ProgramFileTest, BytesTheRecordsDoNotCoverMakeTheLoadDamaged) {
  TZYRPanels panels;
  BuildRichDocument(panels);
  const QByteArray saved = SaveProgramData(panels);
  const int items0 = panels.Get(0)->Units.Count();
  // The first panel's item count follows its zone list: marker, layout, count, rectangles.
  const qsizetype zoneList = saved.indexOf(QByteArray("ZYR PARTI"));
  // The marker takes 16 bytes, the layout 4 and the zone count 4, then each zone takes 16 (four
  // i32). The rich document has 3 zones, so the item count is at zoneList + 72. Reading one byte
  // takes the low byte of the little-endian count.
  const qsizetype itemCount0 = zoneList + 16 + 4 + 4 + 16 * uint8_t(saved[zoneList + 20]);
  // That byte equals the page count (10 here), which confirms the offset before it is edited.
  ASSERT_EQ(saved.mid(itemCount0, 1), QByteArray(1, char(items0)));

  struct Case {
    const char* name;
    QByteArray data;
    int panels;  // what is kept
  };
  // Returns a copy of the saved bytes with one byte replaced.
  auto withByte = [&](qsizetype at, int value) {
    QByteArray d = saved;
    d[at] = char(value);
    return d;
  };
  // Trailing bytes keep all three panels but mark the load damaged. A lower count leaves later
  // records unread. A lower item count leaves a page record where the next panel record should be,
  // so only the first panel is kept.
  const Case cases[] = {
      {"data appended after the document", saved + QByteArray("extra", 5), 3},
      {"one zero byte appended", saved + QByteArray(1, '\0'), 3},
      {"panel count one lower", withByte(0, 2), 2},
      {"panel count zero", withByte(0, 0), 0},
      {"item count of the first panel one lower", withByte(itemCount0, items0 - 1), 1},
      {"item count of the first panel zero", withByte(itemCount0, 0), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZYRPanels loaded;
    const TProgramFileResult r = LoadProgramData(c.data, loaded);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.damaged);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(loaded.Count(), c.panels);
  }
  // The unedited bytes load clean, so each damaged result above comes from its edit.
  TZYRPanels clean;
  EXPECT_FALSE(LoadProgramData(saved, clean).damaged);
}

TEST_F(ProgramFileTest, RecordWithTheWrongMarkerIsNotReadAsAPage) {
  TZYRPanels panels;
  TZYRPanel* panel = panels.NewPanel();
  panel->Units.AddItem(Kinds::Text);
  panel->Units.AddItem(Kinds::Timer);
  QByteArray saved = SaveProgramData(panels);
  const qsizetype timer = saved.indexOf(QByteArray("ZYR TIMER"));
  // Offset 4 is the fifth byte of the marker; changing it makes the timer's marker no longer
  // match.
  saved[timer + 4] = 'X';
  TZYRPanels loaded;
  const TProgramFileResult r = LoadProgramData(saved, loaded);
  EXPECT_TRUE(r.damaged);
  EXPECT_EQ(r.message, QString::fromLatin1(kDamagedFileMessage));
  ASSERT_EQ(loaded.Count(), 1);
  EXPECT_EQ(loaded.Get(0)->Units.Count(), 1);  // the text page before it is kept

  // The same for a panel record: nothing of it is taken.
  panels.NewPanel();
  saved = SaveProgramData(panels);
  // The search starts at 20 to skip the first panel's marker, which sits at offset 2.
  const qsizetype second = saved.indexOf(QByteArray("ZYR PANEL"), 20);
  // Lowercasing the marker's first letter is enough to make the second panel record rejected.
  saved[second] = 'z';
  TZYRPanels loaded2;
  EXPECT_TRUE(LoadProgramData(saved, loaded2).damaged);
  EXPECT_EQ(loaded2.Count(), 1);
}

TEST_F(ProgramFileTest, HostileCountsEndQuickly) {
  // The head is a panel record up to its host text, with port 2, sixteen 0x01 bytes and address 9.
  // Each case appends its own zone list or cuts it short.
  const FileBytes panelHead = [] {
    FileBytes b;
    b.marker("ZYR PANEL").u32(2).raw(QByteArray(16, '\x01')).i32(9);
    b.str("x").str("y").str("P").u32(1).u32(5999).str("h");
    return b;
  }();
  struct Case {
    const char* name;
    QByteArray data;
    int panels;
    bool damaged;
  } cases[] = {
      {"one byte", QByteArray(1, '\x01'), 0, true},
      {"65535 panels, no records", FileBytes().u16(0xFFFF).bytes, 1, true},
      {"huge item count",
       FileBytes()
           .u16(1)
           .raw(panelHead.bytes)
           .marker("ZYR PARTI")
           .i32(0)
           .i32(0)
           .u32(0xFFFFFFFF)
           .bytes,
       1, true},
      {"huge zone count",
       FileBytes().u16(1).raw(panelHead.bytes).marker("ZYR PARTI").i32(1).i32(0x7FFFFFFF).bytes, 1,
       true},
      {"negative zone count",
       FileBytes().u16(1).raw(panelHead.bytes).marker("ZYR PARTI").i32(1).i32(-5).u32(0).bytes, 1,
       false},
      {"string longer than the file",
       FileBytes().u16(1).marker("ZYR PANEL").u32(1).raw(QByteArray(20, '\0')).u16(0xFFFF).bytes, 1,
       true},
      {"text page with 65535 lines",
       FileBytes()
           .u16(1)
           .raw(panelHead.bytes)
           .marker("ZYR PARTI")
           .i32(0)
           .i32(0)
           .u32(1)
           .u16(0x8001)
           .marker("ZYR TEXT")
           .u16(0xFFFF)
           .u16(1)
           .bytes,
       1, true},
  };
  // The negative zone count is the only clean case: its rectangles are read as none, and the item
  // count 0 follows, so every byte is accounted for.
  for (const Case& c : cases) {
    TZYRPanels loaded;
    QElapsedTimer timer;
    timer.start();
    const TProgramFileResult r = LoadProgramData(c.data, loaded);
    EXPECT_LT(timer.elapsed(), 2000) << c.name;
    EXPECT_TRUE(r.ok) << c.name;
    EXPECT_EQ(r.damaged, c.damaged) << c.name;
    EXPECT_EQ(loaded.Count(), c.panels) << c.name;
    if (loaded.Count() > 0) {
      // Whatever a hostile count claims, no more than one zone and one page survive.
      EXPECT_LE(loaded.Get(0)->Partition.Count(), 1) << c.name;
      EXPECT_LE(loaded.Get(0)->Units.Count(), 1) << c.name;
    }
  }
  // The last case with a panel head sets port 2.
  ASSERT_EQ(ComPort, 2);  // the port of the last panel read
}

TEST_F(ProgramFileTest, OversizedSourceIsSavedWholeButNotReadBack) {
  TZYRPanels panels;
  TZYRPanel* panel = panels.NewPanel();
  auto* gif = static_cast<TZYRGif*>(panel->Units.AddItem(Kinds::Gif));
  // A 2,000,000-byte source goes into the file whole. On load it is dropped, the message gives its
  // size, and the load counts as damaged.
  gif->SourceData = QByteArray(2000000, 'g');
  auto* after = static_cast<TZYRText*>(panel->Units.AddItem(Kinds::Text));
  after->Lines = QStringList{"after"};
  const QByteArray saved = SaveProgramData(panels);
  EXPECT_GT(saved.size(), 2000000);

  TZYRPanels loaded;
  const TProgramFileResult r = LoadProgramData(saved, loaded);
  ASSERT_TRUE(r.ok);
  // A save would drop the source: the load is not called clean.
  EXPECT_TRUE(r.damaged);
  EXPECT_TRUE(r.message.contains("2000000 bytes of source data")) << r.message.toStdString();
  ASSERT_EQ(loaded.Count(), 1);
  ASSERT_EQ(loaded.Get(0)->Units.Count(), 2);
  EXPECT_TRUE(static_cast<const TZYRGif*>(loaded.Get(0)->Units.Get(0))->SourceData.isEmpty());
  // The records after it are read in step, not out of it.
  EXPECT_EQ(static_cast<const TZYRText*>(loaded.Get(0)->Units.Get(1))->Lines, QStringList{"after"});
}

TEST_F(ProgramFileTest, SavesAndLoadsThroughTheFileSystem) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("show.zyr");
  TZYRPanels panels;
  BuildRichDocument(panels);
  const TProgramFileResult saved = SaveProgramFile(path, panels);
  ASSERT_TRUE(saved.ok) << saved.message.toStdString();
  // The file on disk must hold exactly the bytes of an in-memory save.
  EXPECT_EQ(ReadAll(path), SaveProgramData(panels));

  TZYRPanels loaded;
  const TProgramFileResult r = LoadProgramFile(path, loaded);
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.damaged);
  EXPECT_EQ(SaveProgramData(loaded), SaveProgramData(panels));
}

TEST_F(ProgramFileTest, FilesThatCannotBeReadLeaveTheDocumentAlone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString big = dir.filePath("big.zyr");
  {
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is one byte over the size limit.
    ASSERT_TRUE(f.resize(kMaxProgramFileSize + 1));  // sparse: costs no disk space
  }
  // A missing file, a file that is too large and a directory: each must fail and leave the panel
  // named "kept" as it was.
  const QString paths[] = {dir.filePath("missing.zyr"), big, dir.path()};
  for (const QString& path : paths) {
    TZYRPanels panels;
    panels.NewPanel()->Name = QStringLiteral("kept");
    const TProgramFileResult r = LoadProgramFile(path, panels);
    EXPECT_FALSE(r.ok) << path.toStdString();
    EXPECT_FALSE(r.message.isEmpty());
    ASSERT_EQ(panels.Count(), 1);
    EXPECT_EQ(panels.Get(0)->Name, "kept");
  }
}

TEST_F(ProgramFileTest, SaveIntoAnImpossiblePathFailsCleanly) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A plain file is used as a directory in the path, so the target cannot be created; the plain
  // file's contents must stay "old".
  const QString notADir = dir.filePath("plain");
  ASSERT_TRUE(WriteAll(notADir, "old"));
  TZYRPanels panels;
  panels.NewPanel();
  const TProgramFileResult r = SaveProgramFile(notADir + "/show.zyr", panels);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.message.isEmpty());
  EXPECT_EQ(ReadAll(notADir), "old");
}

TEST_F(ProgramFileTest, FailedWriteKeepsTheOldFile) {
  // A file size limit makes writes fail the way a full disk does, even for root.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("show.zyr");
  const QByteArray old = "previous contents";
  ASSERT_TRUE(WriteAll(path, old));
  TZYRPanels panels;
  BuildRichDocument(panels);
  ASSERT_GT(SaveProgramData(panels).size(), 2048);

  // The size limit is cut to 1024 bytes while the document needs over 2048, so the write fails
  // partway. SIGXFSZ is ignored so the write reports an error instead of ending the process. Both
  // are restored right after the save, before any check.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const TProgramFileResult r = SaveProgramFile(path, panels);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.message.isEmpty());
  EXPECT_EQ(ReadAll(path), old);
  // Only show.zyr remains, so a failed save leaves no other file in the directory.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"show.zyr"});
}

TEST_F(ProgramFileTest, PageCountsAreCappedPerPanelAndPerDocument) {
  // Clock pages are the smallest records: kind, 18-byte marker, property block.
  const auto fileOf = [](int panels, int itemsPerPanel) {
    // Builds a hand-made file of panels that each hold itemsPerPanel clock pages of 84 bytes (2 +
    // 18 + 64).
    FileBytes b;
    b.u16(static_cast<uint16_t>(panels));
    for (int p = 0; p < panels; ++p) {
      b.raw(DefaultPanelRecord(1, p + 1, "P").bytes).u32(static_cast<uint32_t>(itemsPerPanel));
      for (int i = 0; i < itemsPerPanel; ++i) {
        b.u16(0x8009).marker("ZYR TEXTEX", 18).raw(QByteArray(64, '\0'));
      }
    }
    return b.bytes;
  };
  struct Case {
    int panels, itemsPerPanel, loadedPanels, loadedItems;
  } cases[] = {
      {1, TZYRUnits::kMaxItems, 1, TZYRUnits::kMaxItems},
      {2, TZYRUnits::kMaxItems + 1, 1, TZYRUnits::kMaxItems},
      {5, 4000, 5, TZYRPanels::kMaxDocumentItems},
  };
  for (const Case& c : cases) {
    TZYRPanels loaded;
    const TProgramFileResult r = LoadProgramData(fileOf(c.panels, c.itemsPerPanel), loaded);
    // A case counts as capped when fewer pages load than the file holds. The first case loads
    // exactly the per-panel cap, so it is clean.
    const bool capped = c.loadedItems < c.panels * c.itemsPerPanel;
    EXPECT_EQ(r.damaged, capped);
    if (capped) {
      EXPECT_EQ(r.message, QString::fromLatin1(kTooManyPagesMessage));
    }
    EXPECT_EQ(loaded.Count(), c.loadedPanels);
    int items = 0;
    for (int p = 0; p < loaded.Count(); ++p) items += loaded.Get(p)->Units.Count();
    EXPECT_EQ(items, c.loadedItems);
  }
}

TEST_F(ProgramFileTest, RichTextTooLargeForItsCountIsNotSaved) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("show.zyr");
  ASSERT_TRUE(WriteAll(path, "previous contents"));
  TZYRPanels panels;
  TZYRPanel* panel = panels.NewPanel();
  panel->Name = "PANEL1";
  auto* rtf = static_cast<TZYRRtf*>(panel->Units.AddItem(Kinds::Rtf));
  // 65535 bytes is the most a 16-bit count can state. At 65536 the save must fail and leave the
  // 65535-byte file in place, as the reload shows.
  rtf->Document = QByteArray(65535, 'x');
  EXPECT_TRUE(SaveProgramFile(path, panels).ok);  // the largest size the count can hold

  rtf->Document = QByteArray(65536, 'x');
  const TProgramFileResult r = SaveProgramFile(path, panels);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.contains("too large")) << r.message.toStdString();
  TZYRPanels reloaded;
  ASSERT_TRUE(LoadProgramFile(path, reloaded).ok);
  EXPECT_EQ(static_cast<TZYRRtf*>(reloaded.Get(0)->Units.Get(0))->Document.size(), 65535);
}

TEST_F(ProgramFileTest, LoadedPicturesAreSavedBackFromTheirOwnBytes) {
  // Pictures large enough that the save writes them straight from the loaded file's bytes.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TZYRPanels panels;
  BuildRichDocument(panels);
  TZYRPanel* panel = panels.Get(0);
  for (int i = 0; i < 3; ++i) {
    auto* image = static_cast<TZYRImage*>(panel->Units.AddItem(Kinds::Image));
    QImage picture(256, 128, QImage::Format_RGB32);
    picture.fill(qRgb(10 * i, 200, 30));
    image->SetPicture(picture);
  }
  const QString original = dir.filePath("a.zyr");
  ASSERT_TRUE(SaveProgramFile(original, panels).ok);

  TZYRPanels loaded;
  const TProgramFileResult r = LoadProgramFile(original, loaded);
  ASSERT_TRUE(r.ok);
  ASSERT_FALSE(r.damaged) << r.message.toStdString();
  std::vector<TZYRImage*> images;
  for (const auto& item : loaded.Get(0)->Units.Items) {
    if (auto* image = dynamic_cast<TZYRImage*>(item.get())) images.push_back(image);
  }
  ASSERT_EQ(images.size(), 4u);
  // A clean load keeps the pictures undecoded.
  for (const TZYRImage* image : images) EXPECT_FALSE(image->StoredPicture().IsDecoded());

  const QString again = dir.filePath("b.zyr");
  ASSERT_TRUE(SaveProgramFile(again, loaded).ok);
  EXPECT_EQ(ReadAll(again), ReadAll(original));
  // Saving them again writes the same bytes as the original file and still decodes none of them.
  for (const TZYRImage* image : images) EXPECT_FALSE(image->StoredPicture().IsDecoded());

  // One picture changed: only it is encoded again, and the change is in the file.
  images[2]->EditPicture().setPixel(7, 9, qRgb(1, 2, 3));
  const QString changed = dir.filePath("c.zyr");
  ASSERT_TRUE(SaveProgramFile(changed, loaded).ok);
  EXPECT_NE(ReadAll(changed), ReadAll(original));
  // The picture left unedited stays undecoded after the save.
  EXPECT_FALSE(images[3]->StoredPicture().IsDecoded());
  TZYRPanels reloaded;
  ASSERT_FALSE(LoadProgramFile(changed, reloaded).damaged);
  int seen = 0;
  for (const auto& item : reloaded.Get(0)->Units.Items) {
    if (const auto* image = dynamic_cast<const TZYRImage*>(item.get())) {
      // The reloaded pictures must match the edited pages in order: the three added ones and the
      // one from the rich document, four in all.
      EXPECT_EQ(image->Picture(), images[static_cast<size_t>(seen)]->Picture()) << seen;
      ++seen;
    }
  }
  EXPECT_EQ(seen, 4);
}
