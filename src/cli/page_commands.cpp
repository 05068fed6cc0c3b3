// lumivox-cli commands that add, list, change, remove and reorder the pages of a panel.
#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextDocument>
#include <cstdio>
#include <map>
#include <memory>

#include "cli/cli_common.h"
#include "cli/page_fields.h"
#include "link/panel_ops.h"
#include "model/date_time.h"
#include "model/document.h"
#include "model/live_items.h"
#include "model/page_bitmap.h"
#include "model/page_picture.h"
#include "model/picture_checks.h"
#include "model/picture_items.h"
#include "model/program_file.h"
#include "model/public_items.h"
#include "model/text_items.h"
#include "render/gif_frames.h"
#include "render/page_refresh.h"
#include "render/rtf_decode.h"
#include "render/rtf_io.h"

namespace {

// While it lives, whatever the process writes to the standard error goes nowhere.
class TQuietStandardError {
 public:
  // Pending stderr output is flushed first so that it still appears before the redirect. The real
  // descriptor is then duplicated and descriptor 2 is pointed at /dev/null. If either dup or open
  // fails, standard error is left as it was. The /dev/null descriptor is closed at once because
  // descriptor 2 now holds its own reference to it.
  TQuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  // Output written while quiet is flushed into /dev/null first, so it does not leak into the
  // restored stream. Then the saved descriptor is put back on descriptor 2 and its copy is
  // released. When the constructor's dup failed, nothing is restored.
  ~TQuietStandardError() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  // Copies are forbidden because each copy would restore and close the same saved descriptor.
  TQuietStandardError(const TQuietStandardError&) = delete;
  TQuietStandardError& operator=(const TQuietStandardError&) = delete;

 private:
  // This holds the duplicate of the original standard error, or -1 when dup failed.
  int saved_ = -1;
};

// One payload holds 1024 bytes, two per character.
constexpr int kMaxTextCharacters = kPayloadSize / 2;
// Input files larger than this are refused before they are read.
constexpr qint64 kMaxInputFile = 64LL * 1024 * 1024;
// The most bytes a text page's source can take: every character in three UTF-8 bytes, every
// line break as CR LF. Anything longer cannot fit, so no more is read.
constexpr qint64 kMaxTextInput = qint64(kMaxTextCharacters) * 3 + qint64(kMaxStoredLines) * 2;

// Says where a page command acts: the program file, the panel counted from 1, and the zone.
struct TPageTarget {
  std::string program;
  int panel = 1;
  int zone = 0;
  // This is null when the command has no --zone option. Otherwise its count() tells whether --zone
  // was given at all, which zone alone cannot tell because it defaults to 0.
  CLI::Option* zoneOpt = nullptr;
};

// Commands that pick an existing page by number pass withZone false, so they get no --zone option
// and zoneOpt stays null.
void addTargetOptions(CLI::App* cmd, TPageTarget& t, bool withZone = true) {
  cmd->add_option("PROGRAM", t.program, "program file (.zyr)")->required();
  cmd->add_option("--panel", t.panel, "panel number (default 1)")->check(CLI::Range(1, 65535));
  if (withZone) {
    t.zoneOpt = cmd->add_option("--zone", t.zone,
                                "zone of the page (needed when the panel has several zones)")
                    ->check(CLI::Range(0, 15));
  }
}

// Reads a whole input file ("-" is standard input), bounded: no more than `limit` bytes are ever
// held, so a huge input is refused for the cost of its first bytes.
bool readInput(const QString& path, QByteArray& data, QString& error,
               qint64 limit = kMaxInputFile) {
  // The path "-" wraps stdin in the QFile; any other path is opened as a file.
  QFile f;
  const bool ok = path == QLatin1String("-") ? f.open(stdin, QIODevice::ReadOnly)
                                             : (f.setFileName(path), f.open(QIODevice::ReadOnly));
  if (!ok) {
    error = QStringLiteral("%1: %2").arg(path, f.errorString());
    return false;
  }
  data.clear();
  // Reads in chunks of at most 1 MiB, never asking for more than limit + 1 bytes in all. With
  // limit 10 and a longer input, the loop stops at 11 bytes. That one extra byte is what marks the
  // input as over the limit without reading the rest.
  while (data.size() <= limit) {
    const QByteArray chunk = f.read(std::min<qint64>(1 << 20, limit + 1 - data.size()));
    if (chunk.isEmpty()) break;
    data.append(chunk);
  }
  // A read error is reported even when some bytes already arrived.
  if (f.error() != QFileDevice::NoError) {
    error = QStringLiteral("%1: %2").arg(path, f.errorString());
    return false;
  }
  // The over-limit bytes stay in data, so cmdAddText can tell "too much text" apart from an open
  // or read failure.
  if (data.size() > limit) {
    error = QStringLiteral("%1: the file is too large").arg(path);
    return false;
  }
  return true;
}

// Characters outside U+0000-U+FFFF do not fit the controller's 16-bit code.
QString firstWideCharacter(const QString& text) {
  // Returns the first surrogate found, formatted as U+XXXX, or an empty string when the text fits.
  // A high surrogate with a following unit is combined into its code point: D83D DE00 gives
  // U+1F600. A surrogate with nothing after it is reported as its own 16-bit value.
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i).isSurrogate()) {
      const char32_t code = text.at(i).isHighSurrogate() && i + 1 < text.size()
                                ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                : text.at(i).unicode();
      return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    }
  }
  return {};
}

// Fills the new page from its source; returns the reason when it cannot.
using TFillPage = std::function<QString(TZYRSendMsg&, TZYRPanel&, const TZoneRect&)>;

// Loads the program for editing, picks the panel, checks the zone and the panel's room, and
// appends a page of the given kind. It works out the zone's rectangle and lets fill set the page
// up. The file is saved only after fill succeeds, so any refusal leaves it unchanged. On success
// it prints the page's number, counted from 1.
int addPage(const TPageTarget& t, uint16_t kind, TCliContext& ctx, const TFillPage& fill) {
  const QString path = Q(t.program);
  TZYRPanels doc;
  if (const int rc = ctx.LoadForEdit(path, doc); rc != kExitOk) return rc;
  TZYRPanel* panel = nullptr;
  if (const int rc = ctx.PickPanel(t.panel, doc, panel); rc != kExitOk) return rc;
  const int zones = panel->Partition.Count();
  const bool given = t.zoneOpt != nullptr && t.zoneOpt->count() > 0;
  // A panel with several zones needs an explicit zone of at least 1. With 3 zones and no --zone,
  // this fails with "give --zone 1 to 3".
  if (zones > 1 && (!given || t.zone == 0)) {
    return ctx.Fail(
        kExitUsage,
        QStringLiteral("--zone: the panel has %1 zones; give --zone 1 to %1").arg(zones));
  }
  // The upper bound is max(zones, 1), so a panel with no partition still accepts --zone 1. For
  // example, zones 0 and --zone 1 passes this check and goes to AddItemToZone(1).
  if (given && t.zone > std::max(zones, 1)) {
    return ctx.Fail(kExitUsage, QStringLiteral("--zone: the panel has %1 zone(s)").arg(zones));
  }
  if (const QString full = PageAddRefusal(doc, *panel); !full.isEmpty())
    return ctx.Fail(kExitUsage, QStringLiteral("%1; %2 was not changed").arg(full, path));
  // With zone 0 or no --zone, the page is added through AddItem rather than AddItemToZone.
  TZYRSendMsg* item =
      given && t.zone > 0 ? panel->Units.AddItemToZone(t.zone, kind) : panel->Units.AddItem(kind);
  if (item == nullptr) return ctx.Fail(kExitUsage, QStringLiteral("the panel holds no more pages"));
  // The zone is read back from the new item, so pages added through AddItem are covered too. Zones
  // count from 1 while Partition.Get counts from 0. Zone 0, or no rectangle, means the whole panel
  // from (0, 0) to its pixel width and height.
  const int z = item->Props.Zone();
  const TZoneRect* rect = z > 0 ? panel->Partition.Get(z - 1) : nullptr;
  const TZoneRect zone =
      rect ? *rect : TZoneRect{0, 0, panel->HWParam.WidthPixels(), panel->HWParam.HeightPixels()};
  if (const QString why = fill(*item, *panel, zone); !why.isEmpty()) {
    return ctx.Fail(kExitUsage, why + QStringLiteral("\n%1 was not changed").arg(path));
  }
  if (const int rc = ctx.Save(path, doc); rc != kExitOk) return rc;
  // IndexOf looks the item up again after saving and reports its place in the whole list, counted
  // from 1.
  ctx.out << "page " << panel->Units.IndexOf(item) + 1 << "\n";
  return kExitOk;
}

// Wide characters are refused first. After that, the expanded template must come to strictly fewer
// than kMaxTemplateCodes codes.
QString checkTemplate(const TZYRLiveText& item) {
  if (const QString wide = firstWideCharacter(item.Template); !wide.isEmpty())
    return QStringLiteral("--template: %1 does not fit the controller's 16-bit code").arg(wide);
  if (item.ExpandedCodes().size() >= size_t(kMaxTemplateCodes)) {
    return QStringLiteral("--template: the text is too long; it must expand to fewer than %1 codes")
        .arg(kMaxTemplateCodes);
  }
  return {};
}

// TEXT and --from exclude each other. The two option pointers tell which of them was given, since
// an empty string is a valid text.
struct TTextOptions {
  TPageTarget target;
  std::string text;
  std::string from;
  CLI::Option* textOpt = nullptr;
  CLI::Option* fromOpt = nullptr;
};

// Builds the page's lines from the argument or from a file, then refuses too many lines,
// characters outside the 16-bit range, or too many characters in total. All of this is checked
// before addPage touches the program file.
int cmdAddText(const TTextOptions& o, TCliContext& ctx) {
  QString body;
  if (o.fromOpt->count() > 0) {
    QByteArray data;
    QString error;
    if (!readInput(Q(o.from), data, error, kMaxTextInput)) {
      // Because readInput keeps the over-limit bytes, a length above kMaxTextInput means the text
      // is too long. That case gets its own message; open and read errors keep theirs.
      if (data.size() > kMaxTextInput) {
        error = QStringLiteral(
                    "%1: more text than a text page holds (%2 characters in at most "
                    "%3 lines); %4 was not changed")
                    .arg(Q(o.from))
                    .arg(kMaxTextCharacters)
                    .arg(kMaxStoredLines)
                    .arg(Q(o.target.program));
      }
      return ctx.Fail(kExitUsage, error);
    }
    body = QString::fromUtf8(data);
    // Only input read through --from loses one final newline. A file that ends with a line break
    // therefore does not gain an empty last line.
    if (body.endsWith(QLatin1Char('\n'))) body.chop(1);
  } else if (o.textOpt->count() > 0) {
    body = Q(o.text);
  } else {
    return ctx.Fail(kExitUsage, QStringLiteral("give TEXT or --from FILE|-"));
  }
  // CR LF pairs are turned into LF before the split, so the CR is neither kept in a line nor
  // counted as a character.
  body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  // Empty lines are kept. An empty body gives one empty line, which passes every check below.
  const QStringList lines = body.split(QLatin1Char('\n'));
  if (lines.size() > kMaxStoredLines) {
    return ctx.Fail(kExitUsage,
                    QStringLiteral("the text has %1 lines; a program file holds at most %2 lines "
                                   "per page; %3 was not changed")
                        .arg(lines.size())
                        .arg(kMaxStoredLines)
                        .arg(Q(o.target.program)));
  }
  if (const QString wide = firstWideCharacter(body); !wide.isEmpty()) {
    return ctx.Fail(
        kExitUsage,
        QStringLiteral("the text holds %1, which the controller's 16-bit character code "
                       "cannot carry; %2 was not changed")
            .arg(wide, Q(o.target.program)));
  }
  // The lines travel back to back without their line breaks.
  qsizetype characters = 0;
  // Each QChar counts as one character; this holds because surrogates were refused just above.
  for (const QString& line : lines) characters += line.size();
  if (characters > kMaxTextCharacters) {
    return ctx.Fail(kExitUsage,
                    QStringLiteral("the text has %1 characters; a text page holds %2; %3 was not "
                                   "changed")
                        .arg(characters)
                        .arg(kMaxTextCharacters)
                        .arg(Q(o.target.program)));
  }
  // The split lines become the new text page's content as they stand.
  return addPage(o.target, Kinds::Text, ctx, [&](TZYRSendMsg& item, TZYRPanel&, const TZoneRect&) {
    static_cast<TZYRText&>(item).Lines = lines;
    return QString();
  });
}

int cmdAddImage(const TPageTarget& t, const std::string& file, TPictureScaling scaling,
                TCliContext& ctx) {
  QByteArray data;
  QString error;
  // The picture is read before addPage loads the program, so an unreadable file fails without
  // touching the program.
  if (!readInput(Q(file), data, error)) return ctx.Fail(kExitUsage, error);
  return addPage(
      t, Kinds::Image, ctx,
      [&](TZYRSendMsg& item, TZYRPanel& panel, const TZoneRect& zone) -> QString {
        QString why;
        QString warning;
        QImage picture;
        {
          // libpng prints its errors straight to the standard error; the damage is told below
          // in our words instead.
          const TQuietStandardError quiet;
          // Only the decoding runs with standard error silenced. Messages from ctx further down
          // are outside the scope and still reach their streams.
          picture = DecodePagePicture(data, &why, {}, &warning);
        }
        // A null image means decoding failed, and why holds the reason.
        if (picture.isNull()) return QStringLiteral("%1: %2").arg(Q(file), why);
        // A decoding warning is reported but the page is still added.
        if (!warning.isEmpty()) ctx.Warn(QStringLiteral("%1: %2").arg(Q(file), warning));
        auto& image = static_cast<TZYRImage&>(item);
        image.SetScaling(scaling);
        // If the picture cannot be fitted, the lambda refuses and addPage does not save.
        if (!image.SetPicture(picture, panel.HWParam, zone))
          return QStringLiteral("%1: the picture cannot be fitted to the zone").arg(Q(file));
        return QString();
      });
}

int cmdAddGif(const TPageTarget& t, const std::string& file, TCliContext& ctx) {
  QByteArray data;
  QString error;
  if (!readInput(Q(file), data, error)) return ctx.Fail(kExitUsage, error);
  return addPage(
      t, Kinds::Gif, ctx,
      [&](TZYRSendMsg& item, TZYRPanel& panel, const TZoneRect& zone) -> QString {
        auto& gif = static_cast<TZYRGif&>(item);
        // The GIF page is attached using the zone's four edges before any frames are loaded.
        if (!gif.AttachToZone(Kinds::Gif, &panel, zone.Left, zone.Top, zone.Right, zone.Bottom))
          return QStringLiteral("cannot place a GIF page in the zone");
        gif.SplitDirection = 1;
        // A non-empty refusal stops the add. Otherwise each line from DescribeGifLoad is printed
        // as a note, prefixed with the file name.
        const TGifLoad load = LoadGifFile(gif, data);
        if (!load.refusal.isEmpty()) return QStringLiteral("%1: %2").arg(Q(file), load.refusal);
        for (const QString& line : DescribeGifLoad(load))
          ctx.Note(QStringLiteral("%1: %2").arg(Q(file), line));
        return QString();
      });
}

int cmdAddRtf(const TPageTarget& t, const std::string& file, bool vertical, TCliContext& ctx) {
  QByteArray data;
  QString error;
  if (!readInput(Q(file), data, error)) return ctx.Fail(kExitUsage, error);
  return addPage(t, Kinds::Rtf, ctx,
                 [&](TZYRSendMsg& item, TZYRPanel& panel, const TZoneRect&) -> QString {
                   // The "{\rtf" signature is checked before the size limit and before parsing.
                   if (!data.startsWith("{\\rtf"))
                     return QStringLiteral("%1: not an RTF file").arg(Q(file));
                   if (data.size() > kMaxRtfDocumentSize) {
                     return QStringLiteral("%1: %2 bytes; a rich-text page holds at most %3")
                         .arg(Q(file))
                         .arg(data.size())
                         .arg(kMaxRtfDocumentSize);
                   }
                   QTextDocument doc;
                   if (!ReadRtf(data, doc))
                     return QStringLiteral("%1: cannot read the RTF").arg(Q(file));
                   auto& rtf = static_cast<TZYRRtf&>(item);
                   // The raw RTF bytes are what the page stores. The parsed QTextDocument is used
                   // only to name the page.
                   rtf.Document = data;
                   rtf.Direction = vertical ? 1 : 0;
                   // The name comes from the document's plain text with its runs of whitespace
                   // collapsed.
                   rtf.SetNameFromText(doc.toPlainText().simplified());
                   // Rendered now, so the page count is known and a broken document shows here.
                   RefreshPagePictures(rtf, panel);
                   // A document that renders to no page is refused, so the file is not saved.
                   if (rtf.PageListCount() == 0)
                     return QStringLiteral("%1: the document gives no page").arg(Q(file));
                   // A document that lights nothing still gets added; the user is only warned.
                   if (PagesLightNothing(rtf))
                     ctx.Warn(QStringLiteral("%1: %2").arg(Q(file), LightsNothingWarning()));
                   return QString();
                 });
}

// Options shared by the clock, temperature and countdown commands. dial applies only to the clock,
// and targetDate and digits only to the countdown. templOpt tells whether --template was given;
// without it the page keeps the template it was created with.
struct TLiveOptions {
  TPageTarget target;
  std::string templ;
  bool dial = false;
  std::string targetDate;
  int digits = 3;
  CLI::Option* templOpt = nullptr;
};

int cmdAddClock(const TLiveOptions& o, TCliContext& ctx) {
  return addPage(o.target, Kinds::Timer, ctx, [&](TZYRSendMsg& item, TZYRPanel&, const TZoneRect&) {
    auto& timer = static_cast<TZYRTimer&>(item);
    // A dial page keeps no template, so the template check is skipped for it.
    if (o.dial) {
      timer.SetDial(true);
      return QString();
    }
    if (o.templOpt->count() > 0) timer.Template = Q(o.templ);
    return checkTemplate(timer);
  });
}

int cmdAddTemperature(const TLiveOptions& o, TCliContext& ctx) {
  return addPage(o.target, Kinds::Temperature, ctx,
                 [&](TZYRSendMsg& item, TZYRPanel&, const TZoneRect&) {
                   auto& page = static_cast<TZYRTemperature&>(item);
                   if (o.templOpt->count() > 0) page.Template = Q(o.templ);
                   return checkTemplate(page);
                 });
}

int cmdAddCountdown(const TLiveOptions& o, TCliContext& ctx) {
  // The date is checked before the program is loaded. The range 2000 to 2099 matches setDate in
  // the field setters.
  const QDate date = QDate::fromString(Q(o.targetDate), Qt::ISODate);
  if (!date.isValid() || date.year() < 2000 || date.year() > 2099) {
    return ctx.Fail(kExitUsage,
                    QStringLiteral("--target: expected a date YYYY-MM-DD from 2000 to 2099"));
  }
  return addPage(o.target, Kinds::Counter, ctx,
                 [&](TZYRSendMsg& item, TZYRPanel&, const TZoneRect&) {
                   auto& page = static_cast<TZYRConter&>(item);
                   // The target is stored as a day count at midnight of that date.
                   page.TargetDate = DateTimeToDays(QDateTime(date, QTime(0, 0)));
                   page.DigitCount = o.digits;
                   if (o.templOpt->count() > 0) page.Template = Q(o.templ);
                   return checkTemplate(page);
                 });
}

// Loads PROGRAM and picks the panel and page K.
struct TPageSelection {
  // The selection owns the loaded document, so panel and item point into it and stay valid while
  // the selection lives.
  TZYRPanels doc;
  TZYRPanel* panel = nullptr;
  TZYRSendMsg* item = nullptr;
  // The page's index counted from 0, or -1 before a page is selected.
  int index = -1;
};

// page counts from 1. Anything from 1 to the panel's page count is accepted and becomes s.index =
// page - 1.
int selectPage(const TPageTarget& t, int page, TCliContext& ctx, TPageSelection& s) {
  if (const int rc = ctx.LoadForEdit(Q(t.program), s.doc); rc != kExitOk) return rc;
  if (const int rc = ctx.PickPanel(t.panel, s.doc, s.panel); rc != kExitOk) return rc;
  if (page < 1 || page > s.panel->Units.Count()) {
    return ctx.Fail(kExitUsage,
                    QStringLiteral("--page: the panel has %1 page(s)").arg(s.panel->Units.Count()));
  }
  s.index = page - 1;
  s.item = s.panel->Units.Get(s.index);
  return kExitOk;
}

int cmdPages(const TPageTarget& t, bool json, TCliContext& ctx) {
  TZYRPanels doc;
  // This uses Load rather than LoadForEdit, and the command never saves.
  if (const int rc = ctx.Load(Q(t.program), doc); rc != kExitOk) return rc;
  TZYRPanel* panel = nullptr;
  if (const int rc = ctx.PickPanel(t.panel, doc, panel); rc != kExitOk) return rc;
  QJsonArray pages;
  int n = 0;
  AssignPageSlots(*panel);  // the positions a send gives the pages
  // n numbers the pages from 1 in list order, the same numbers that --page takes.
  for (const auto& item : panel->Units.Items) {
    ++n;
    if (json) {
      // Each page becomes an object holding its number, kind, name, page count and the table of
      // property fields.
      QJsonObject page{{"page", n},
                       {"kind", PageKindName(item->Kind)},
                       {"name", item->GetName()},
                       {"pageCount", item->PageCount()}};
      page["fields"] = PageFieldsJson(*item, *panel);
      pages.append(page);
      continue;
    }
    // Text form: the number, the kind, the quoted name, then each field as name=value on one line.
    ctx.out << n << " " << PageKindName(item->Kind) << " \"" << item->GetName() << "\"";
    for (const TPageFieldValue& v : PageFieldValues(*item, *panel))
      ctx.out << " " << v.Name << "=" << v.Value;
    ctx.out << "\n";
  }
  // The JSON is printed once, after the loop, as a single document that holds the panel name and
  // all pages.
  if (json) {
    ctx.out << QJsonDocument(QJsonObject{{"panel", panel->Name}, {"pages", pages}})
                   .toJson(QJsonDocument::Indented);
  }
  return kExitOk;
}

int cmdSetPage(const TPageTarget& t, int page, const std::vector<std::string>& assignments,
               TCliContext& ctx) {
  TPageSelection s;
  if (const int rc = selectPage(t, page, ctx, s); rc != kExitOk) return rc;
  // Assignments are applied in order to the loaded copy. The first failure returns before Save, so
  // the earlier assignments never reach the file either.
  for (const std::string& a : assignments) {
    const QString text = Q(a);
    // eq <= 0 refuses text with no '=' and text with an empty name, such as "=5".
    const int eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0) {
      return ctx.Fail(kExitUsage,
                      QStringLiteral("expected FIELD=VALUE, got \"%1\"; %2 was not changed")
                          .arg(text, Q(t.program)));
    }
    // The name is trimmed here. The value is passed on as given, and the setters trim it
    // themselves.
    const QString why = SetPageField(*s.item, *s.panel, text.left(eq).trimmed(), text.mid(eq + 1));
    if (!why.isEmpty()) {
      return ctx.Fail(kExitUsage, QStringLiteral("%1\n%2 was not changed").arg(why, Q(t.program)));
    }
  }
  return ctx.Save(Q(t.program), s.doc);
}

int cmdRemove(const TPageTarget& t, int page, TCliContext& ctx) {
  TPageSelection s;
  if (const int rc = selectPage(t, page, ctx, s); rc != kExitOk) return rc;
  // The page is deleted from the in-memory list, and the whole document is then saved.
  s.panel->Units.Delete(s.index);
  return ctx.Save(Q(t.program), s.doc);
}

int cmdMove(const TPageTarget& t, int page, bool up, TCliContext& ctx) {
  TPageSelection s;
  if (const int rc = selectPage(t, page, ctx, s); rc != kExitOk) return rc;
  // MoveUp and MoveDown return false at the edge of the page's zone. The message below depends on
  // that.
  const bool moved = up ? s.panel->Units.MoveUp(s.index) : s.panel->Units.MoveDown(s.index);
  if (!moved) {
    return ctx.Fail(kExitUsage,
                    QStringLiteral("page %1 cannot move %2: it is the %3 page of its zone")
                        .arg(page)
                        .arg(up ? QStringLiteral("up") : QStringLiteral("down"))
                        .arg(up ? QStringLiteral("first") : QStringLiteral("last")));
  }
  if (const int rc = ctx.Save(Q(t.program), s.doc); rc != kExitOk) return rc;
  // The number is found again through the same item pointer, because the move changed its index.
  ctx.out << "page " << s.panel->Units.IndexOf(s.item) + 1 << "\n";
  return kExitOk;
}

}  // namespace

// Each command keeps its option values in shared_ptrs captured by its callback. This keeps the
// variables that CLI11 writes into alive until the callback runs. ctx is captured by reference and
// must outlive the commands.
void RegisterPageCommands(TCliCommands& c) {
  TCliContext& ctx = c.ctx;
  {
    auto o = std::make_shared<TTextOptions>();
    CLI::App* cmd = c.Add("add-text",
                          "append a text page (at most 512 characters; the sign shows the lines "
                          "one after another, without a break); prints its page number",
                          [o, &ctx] { return cmdAddText(*o, ctx); });
    addTargetOptions(cmd, o->target);
    o->textOpt = cmd->add_option("TEXT", o->text, "the text");
    o->fromOpt = cmd->add_option("--from", o->from, "read the text (UTF-8) from FILE, - for stdin");
    // CLI11 refuses TEXT and --from together; cmdAddText refuses neither being given.
    o->textOpt->excludes(o->fromOpt);
  }
  {
    auto t = std::make_shared<TPageTarget>();
    auto file = std::make_shared<std::string>();
    // When --scale is not given, the picture is stretched over the zone.
    auto scaling = std::make_shared<TPictureScaling>(TPictureScaling::Stretch);
    CLI::App* cmd =
        c.Add("add-image", "append an image page: a BMP, JPEG or PNG laid over the zone",
              [t, file, scaling, &ctx] { return cmdAddImage(*t, *file, *scaling, ctx); });
    addTargetOptions(cmd, *t);
    cmd->add_option("PICTURE", *file, "the picture")->required();
    // CheckedTransformer maps these names to the enum without regard to case and refuses any other
    // name.
    const std::map<std::string, TPictureScaling> scalings = {{"stretch", TPictureScaling::Stretch},
                                                             {"fit", TPictureScaling::Fit},
                                                             {"fill", TPictureScaling::Fill}};
    cmd->add_option("--scale", *scaling,
                    "stretch over the zone (the default), fit (whole picture, proportions kept) "
                    "or fill (whole zone, proportions kept, the rest cut off)")
        ->transform(CLI::CheckedTransformer(scalings, CLI::ignore_case));
  }
  {
    auto t = std::make_shared<TPageTarget>();
    auto file = std::make_shared<std::string>();
    CLI::App* cmd = c.Add("add-gif", "append a GIF page: one controller page per frame",
                          [t, file, &ctx] { return cmdAddGif(*t, *file, ctx); });
    addTargetOptions(cmd, *t);
    cmd->add_option("GIF", *file, "the GIF animation")->required();
  }
  {
    auto t = std::make_shared<TPageTarget>();
    auto file = std::make_shared<std::string>();
    auto vertical = std::make_shared<bool>(false);
    CLI::App* cmd =
        c.Add("add-rtf", "append a rich-text page from an RTF file",
              [t, file, vertical, &ctx] { return cmdAddRtf(*t, *file, *vertical, ctx); });
    addTargetOptions(cmd, *t);
    cmd->add_option("RTF", *file, "the RTF document")->required();
    cmd->add_flag("--vertical", *vertical, "lay the text out top to bottom");
  }
  {
    auto o = std::make_shared<TLiveOptions>();
    CLI::App* cmd =
        c.Add("add-clock", "append a date/time page (the controller draws it), or a clock dial",
              [o, &ctx] { return cmdAddClock(*o, ctx); });
    addTargetOptions(cmd, o->target);
    o->templOpt = cmd->add_option("--template", o->templ,
                                  "the text with placeholders, e.g. \"20{N}-{Y}-{R} {S}:{F}:{M}\"");
    // --dial cannot be combined with --template, since a dial page keeps no template.
    cmd->add_flag("--dial", o->dial, "an analog clock dial")->excludes(o->templOpt);
  }
  {
    auto o = std::make_shared<TLiveOptions>();
    CLI::App* cmd = c.Add("add-temperature", "append a temperature and humidity page",
                          [o, &ctx] { return cmdAddTemperature(*o, ctx); });
    addTargetOptions(cmd, o->target);
    o->templOpt = cmd->add_option("--template", o->templ,
                                  "the text with placeholders {W} (temperature), {S} (humidity)");
  }
  {
    auto o = std::make_shared<TLiveOptions>();
    CLI::App* cmd = c.Add("add-countdown", "append a count-down page to a date",
                          [o, &ctx] { return cmdAddCountdown(*o, ctx); });
    addTargetOptions(cmd, o->target);
    cmd->add_option("--target", o->targetDate, "the date counted down to (YYYY-MM-DD)")->required();
    cmd->add_option("--digits", o->digits, "digits of the day count (1-4, default 3)")
        ->check(CLI::Range(1, 4));
    o->templOpt =
        cmd->add_option("--template", o->templ, "the text with the placeholder {C} (days)");
  }
  {
    auto t = std::make_shared<TPageTarget>();
    auto json = std::make_shared<bool>(false);
    CLI::App* cmd = c.Add("pages", "list the pages of a panel with their property fields",
                          [t, json, &ctx] { return cmdPages(*t, *json, ctx); });
    // Listing works on a whole panel, so no --zone option is added.
    addTargetOptions(cmd, *t, false);
    cmd->add_flag("--json", *json, "print the result as JSON");
  }
  {
    auto t = std::make_shared<TPageTarget>();
    auto page = std::make_shared<int>(0);
    auto assignments = std::make_shared<std::vector<std::string>>();
    CLI::App* cmd =
        c.Add("set-page",
              "change property fields of a page: FIELD=VALUE ... (names as 'pages' "
              "prints them)",
              [t, page, assignments, &ctx] { return cmdSetPage(*t, *page, *assignments, ctx); });
    addTargetOptions(cmd, *t, false);
    // The range check only catches absurd numbers. selectPage checks the page against the panel's
    // real page count.
    cmd->add_option("--page", *page, "the page (from 1)")->required()->check(CLI::Range(1, 65535));
    // The help text lists the field names taken from the same table that SetPageField uses.
    cmd->add_option("FIELD=VALUE", *assignments,
                    "fields: " + PageFieldNames().join(QStringLiteral(", ")).toStdString())
        ->required();
  }
  {
    auto t = std::make_shared<TPageTarget>();
    auto page = std::make_shared<int>(0);
    CLI::App* cmd = c.Add("remove", "remove a page from a panel",
                          [t, page, &ctx] { return cmdRemove(*t, *page, ctx); });
    addTargetOptions(cmd, *t, false);
    cmd->add_option("--page", *page, "the page (from 1)")->required()->check(CLI::Range(1, 65535));
  }
  {
    auto t = std::make_shared<TPageTarget>();
    auto page = std::make_shared<int>(0);
    auto up = std::make_shared<bool>(false);
    auto down = std::make_shared<bool>(false);
    CLI::App* cmd =
        c.Add("move", "move a page one place up or down within its zone; prints its new number",
              [t, page, up, down, &ctx] {
                // CLI11 already refuses --up and --down together, so equal values here mean
                // neither flag was given.
                if (*up == *down)
                  return ctx.Fail(kExitUsage, QStringLiteral("give --up or --down"));
                return cmdMove(*t, *page, *up, ctx);
              });
    addTargetOptions(cmd, *t, false);
    cmd->add_option("--page", *page, "the page (from 1)")->required()->check(CLI::Range(1, 65535));
    CLI::Option* u = cmd->add_flag("--up", *up, "one place earlier");
    CLI::Option* d = cmd->add_flag("--down", *down, "one place later");
    // The two flags exclude each other.
    u->excludes(d);
  }
}
