// A small RTF reader over QTextDocument (the writer is in rtf_writer.cpp). It is a single pass over
// the bytes with a bounded group stack; text bytes are collected until the next control word or
// group change and then decoded in the code page of the current font, so that double-byte
// characters written as two \'hh escapes come out whole.
#include "render/rtf_io.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <map>
#include <vector>

namespace {

// Caps that bound what one document can cost: fonts and colour entries kept, characters of text,
// paragraph breaks, and letters of a control word.
constexpr int kMaxFonts = 1024;
constexpr int kMaxColours = 1024;
// Text beyond kMaxTextChars characters is dropped, and paragraph breaks beyond kMaxParagraphs are
// ignored.
constexpr qsizetype kMaxTextChars = 1 << 20;
constexpr int kMaxParagraphs = 1 << 16;
// A longer control word is cut to 32 letters, a length no known word has, so it matches nothing.
constexpr int kMaxWordLength = 32;

// Turns Windows code-page numbers from \ansicpg and \cpg into names QStringDecoder knows. Numbers
// 1250 to 1258 are built from the number, so 1251 gives "windows-1251"; any other unlisted page
// falls back to windows-1252.
QByteArray codecForCodePage(int cp) {
  switch (cp) {
    case 936:
      return "GBK";
    case 950:
      return "Big5";
    case 932:
      return "Shift_JIS";
    case 949:
      return "windows-949";
    case 874:
      return "windows-874";
    case 437:
      return "IBM437";
    case 10000:
      return "macintosh";
    default:
      if (cp >= 1250 && cp <= 1258) return "windows-" + QByteArray::number(cp);
      return "windows-1252";
  }
}

// Windows character sets of the font table; 1 (default) follows the document's code page.
QByteArray codecForCharset(int charset, const QByteArray& docCodec) {
  switch (charset) {
    case 0:
    case 2:
      return "windows-1252";
    case 77:
      return "macintosh";
    case 128:
      return "Shift_JIS";
    case 129:
      return "windows-949";
    case 134:
      return "GBK";
    case 136:
      return "Big5";
    case 161:
      return "windows-1253";
    case 162:
      return "windows-1254";
    case 163:
      return "windows-1258";
    case 177:
      return "windows-1255";
    case 178:
      return "windows-1256";
    case 186:
      return "windows-1257";
    case 204:
      return "windows-1251";
    case 222:
      return "windows-874";
    case 238:
      return "windows-1250";
    case 255:
      return "IBM437";
    default:
      return docCodec;
  }
}

QString decodeBytes(const QByteArray& bytes, const QByteArray& codec) {
  // Stateless means each call starts fresh, so no partial character carries over from an earlier
  // chunk. A codec name the decoder does not know gives Latin-1, one character per byte.
  QStringDecoder decoder(codec.constData(), QStringConverter::Flag::Stateless);
  if (!decoder.isValid()) return QString::fromLatin1(bytes);
  return decoder.decode(bytes);
}

// Destinations whose content is not document text.
const QSet<QByteArray>& skippedDestinations() {
  static const QSet<QByteArray> names = {"stylesheet",
                                         "info",
                                         "pict",
                                         "object",
                                         "header",
                                         "headerl",
                                         "headerr",
                                         "headerf",
                                         "footer",
                                         "footerl",
                                         "footerr",
                                         "footerf",
                                         "footnote",
                                         "fldinst",
                                         "xe",
                                         "tc",
                                         "pntext",
                                         "pntxta",
                                         "pntxtb",
                                         "listtable",
                                         "listoverridetable",
                                         "rsidtbl",
                                         "filetbl",
                                         "revtbl",
                                         "themedata",
                                         "colorschememapping",
                                         "latentstyles",
                                         "datastore",
                                         "generator",
                                         "private",
                                         "userprops",
                                         "docvar",
                                         "xmlnstbl",
                                         "shpinst",
                                         "nonshppict",
                                         "bkmkstart",
                                         "bkmkend",
                                         "atnid",
                                         "annotation",
                                         "comment",
                                         "doccomm",
                                         "title",
                                         "author",
                                         "operator",
                                         "keywords",
                                         "subject",
                                         "template",
                                         "company",
                                         "objdata",
                                         "blipuid",
                                         "mmathPr",
                                         "expandedcolortbl",
                                         "listtext",
                                         "pgdsctbl"};
  return names;
}

// Where the current group's text goes: into the document, into the name of the font entry being
// read, into the colour table, or nowhere.
enum class TDest { Text, FontTable, ColourTable, Skip };

// Each '{' pushes a copy of the current state and each '}' pops it, so formatting set inside a
// group ends at its closing brace.
struct TGroupState {
  TDest dest = TDest::Text;
  int font = -1;  // -1: the document's default font
  // \fs counts half points, so 24 is 12 points.
  int halfPoints = 24;
  // An index into the colour table; 0, or an entry without components, leaves the text without a
  // colour of its own.
  int colour = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  int ucSkip = 1;
  Qt::Alignment align = Qt::AlignLeft;
  int leftIndentTwips = 0;

  // Compares character fields only: alignment and indent belong to the paragraph and do not split
  // a run.
  bool SameCharFormat(const TGroupState& o) const {
    return font == o.font && halfPoints == o.halfPoints && colour == o.colour && bold == o.bold &&
           italic == o.italic && underline == o.underline && strike == o.strike;
  }
};

struct TFontEntry {
  QString name;
  QByteArray codec;
};

// Keeps a pointer into the input array, so the array must outlive the reader; only the first
// kRtfMaxInput bytes are read.
class TRtfReader {
 public:
  TRtfReader(const QByteArray& in, QTextDocument& doc)
      : data_(in.constData()), end_(std::min<qsizetype>(in.size(), kRtfMaxInput)), cursor_(&doc) {}

  void Run() {
    // One edit block: outside one, every insertion re-lays out its whole paragraph to place
    // the cursor, which makes many short runs in one paragraph quadratic.
    cursor_.beginEditBlock();
    // The base state sits under the document's own group. closeGroup pops only when three or more
    // entries remain, so stack_.back() always exists.
    stack_.push_back(TGroupState{});
    while (pos_ < end_ && !done_) {
      const char c = data_[pos_];
      if (c == '{') {
        ++pos_;
        flushBytes();
        skip_ = 0;
        if (static_cast<int>(stack_.size()) < kRtfMaxDepth)
          stack_.push_back(stack_.back());
        else
          ++overflow_;
      } else if (c == '}') {
        ++pos_;
        closeGroup();
      } else if (c == '\\') {
        controlWord();
      } else if (c == '\r' || c == '\n' || c == '\0') {
        ++pos_;
      } else {
        ++pos_;
        textByte(static_cast<uint8_t>(c));
      }
    }
    flushBytes();
    finishFontEntry();
    flushRun();
    // A trailing \par has already formatted the last block; otherwise the final paragraph takes
    // the state current at the end.
    if (!pendingPar_) cursor_.setBlockFormat(blockFormat());
    cursor_.endEditBlock();
  }

 private:
  TGroupState& state() { return stack_.back(); }

  void closeGroup() {
    flushBytes();
    skip_ = 0;
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    const TDest leaving = state().dest;
    // Closing the font table finishes an entry that was left without its ';'.
    if (leaving == TDest::FontTable) finishFontEntry();
    if (stack_.size() <= 2) {
      // The document's own closing brace (or an unbalanced one): everything after is ignored.
      done_ = true;
      return;
    }
    stack_.pop_back();
  }

  // Reads a control word or symbol starting at the backslash.
  void controlWord() {
    ++pos_;
    if (pos_ >= end_) return;
    const char c = data_[pos_];
    if (!isLetter(c)) {
      ++pos_;
      controlSymbol(c);
      return;
    }
    QByteArray word;
    while (pos_ < end_ && isLetter(data_[pos_])) {
      if (word.size() < kMaxWordLength) word.append(data_[pos_]);
      ++pos_;
    }
    bool hasParam = false;
    bool negative = false;
    int64_t param = 0;
    // A '-' is a sign only when a digit follows it.
    if (pos_ < end_ && data_[pos_] == '-' && pos_ + 1 < end_ && isDigit(data_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    while (pos_ < end_ && isDigit(data_[pos_])) {
      hasParam = true;
      // Digits stop adding once the value reaches 100000000000, so it cannot overflow; the clamp
      // below then fits it to int, so \li99999999999999 becomes INT32_MAX, which \li clamps to
      // 31680. One space after the word is its delimiter and is consumed.
      if (param < 100000000000LL) param = param * 10 + (data_[pos_] - '0');
      ++pos_;
    }
    if (pos_ < end_ && data_[pos_] == ' ') ++pos_;
    param = std::clamp<int64_t>(negative ? -param : param, INT32_MIN, INT32_MAX);
    flushBytes();
    if (skip_ > 0) {
      --skip_;
      return;
    }
    applyWord(word, hasParam, static_cast<int>(param));
  }

  void controlSymbol(char c) {
    // Up to two hex digits are read, and with none the escape does nothing. The byte joins the
    // pending bytes marked as escaped, so a double-byte character written as two \'hh escapes is
    // decoded whole in the font's code page.
    if (c == '\'') {
      // \'hh: one byte in the current code page.
      int value = 0;
      int digits = 0;
      while (digits < 2 && pos_ < end_ && hexValue(data_[pos_]) >= 0) {
        value = value * 16 + hexValue(data_[pos_]);
        ++pos_;
        ++digits;
      }
      if (digits == 0) return;
      if (skip_ > 0) {
        --skip_;
        return;
      }
      textByte(static_cast<uint8_t>(value), true);
      return;
    }
    flushBytes();
    if (skip_ > 0) {
      --skip_;
      return;
    }
    switch (c) {
      case '\\':
      // Escaped braces and backslashes are literal text.
      case '{':
      case '}':
        textByte(static_cast<uint8_t>(c), true);
        break;
      case '~':
        emitText(QString(QChar(0x00A0)));
        break;
      case '_':
        emitText(QString(QChar(0x2011)));
        break;
      case '*':
        // An optional destination: skipped unless it is one of ours (there are none).
        state().dest = TDest::Skip;
        break;
      // A backslash before a line end means the same as \par.
      case '\r':
      case '\n':
        applyWord("par", false, 0);
        break;
      case '\t':
        emitText(QStringLiteral("\t"));
        break;
      default:
        break;  // \- (optional hyphen), \: and unknown symbols
    }
  }

  void applyWord(const QByteArray& w, bool hasParam, int p) {
    TGroupState& s = state();
    // With no parameter or a nonzero one the switch is on: \b and \b1 set bold, \b0 clears it.
    const bool on = !hasParam || p != 0;
    // \bin is handled before the Skip test, so its bytes, which may contain braces, are stepped
    // over in every destination; a negative or missing length steps over nothing.
    if (w == "bin") {
      // Binary data of the stated length (bounded by what is left) is never text.
      pos_ += std::clamp<qsizetype>(hasParam ? p : 0, 0, end_ - pos_);
      return;
    }
    if (s.dest == TDest::Skip) return;
    if (w == "u") {
      int code = p < 0 ? p + 65536 : p;
      if (code > 0 && code <= 0xFFFF) emitText(QString(QChar(static_cast<char16_t>(code))));
      skip_ = s.ucSkip;
      return;
    }
    // In the font table only \f, \fcharset and \cpg count. \f finishes the last entry and starts a
    // new one with the document's codec, and the other two replace that codec; the later one wins.
    if (s.dest == TDest::FontTable) {
      if (w == "f") {
        finishFontEntry();
        entryNumber_ = p;
        entryCodec_ = docCodec_;
        entryName_.clear();
      } else if (w == "fcharset") {
        entryCodec_ = codecForCharset(p, docCodec_);
      } else if (w == "cpg" && hasParam) {
        entryCodec_ = codecForCodePage(p);
      }
      return;
    }
    // Components are clamped to 0..255 and kept until a ';' commits the entry.
    if (s.dest == TDest::ColourTable) {
      const int v = std::clamp(p, 0, 255);
      if (w == "red") {
        colourRed_ = v;
        colourSeen_ = true;
      } else if (w == "green") {
        colourGreen_ = v;
        colourSeen_ = true;
      } else if (w == "blue") {
        colourBlue_ = v;
        colourSeen_ = true;
      }
      return;
    }
    // Opening a table drops any half-read entry; colour components restart at 0.
    if (w == "fonttbl") {
      s.dest = TDest::FontTable;
      entryNumber_ = -1;
      entryName_.clear();
    } else if (w == "colortbl") {
      s.dest = TDest::ColourTable;
      colourSeen_ = false;
      colourRed_ = colourGreen_ = colourBlue_ = 0;
    } else if (skippedDestinations().contains(w)) {
      s.dest = TDest::Skip;
    } else if (w == "ansicpg" && hasParam) {
      docCodec_ = codecForCodePage(p);
    } else if (w == "deff" && hasParam) {
      defaultFont_ = p;
    } else if (w == "uc" && hasParam) {
      s.ucSkip = std::clamp(p, 0, 16);
    } else if (w == "f" && hasParam) {
      s.font = p;
    } else if (w == "fs" && hasParam) {
      // 2 to 3276 half points is 1 to 1638 points.
      s.halfPoints = std::clamp(p, 2, 3276);
    } else if (w == "cf") {
      s.colour = p;
    } else if (w == "b") {
      s.bold = on;
    } else if (w == "i") {
      s.italic = on;
    } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth" ||
               w == "ulwave" || w == "uldash") {
      s.underline = on;
    } else if (w == "ulnone") {
      s.underline = false;
    } else if (w == "strike" || w == "striked") {
      s.strike = on;
    } else if (w == "plain") {
      const TGroupState fresh;
      s.font = -1;
      s.halfPoints = fresh.halfPoints;
      s.colour = 0;
      s.bold = s.italic = s.underline = s.strike = false;
    } else if (w == "pard") {
      s.align = Qt::AlignLeft;
      s.leftIndentTwips = 0;
    } else if (w == "ql") {
      s.align = Qt::AlignLeft;
    } else if (w == "qc") {
      s.align = Qt::AlignHCenter;
    } else if (w == "qr") {
      s.align = Qt::AlignRight;
    } else if (w == "qj") {
      s.align = Qt::AlignJustify;
    } else if (w == "li" && hasParam) {
      // 31680 twips is 22 inches, or 2112 pixels at 96 per inch.
      s.leftIndentTwips = std::clamp(p, 0, 31680);
    } else if (w == "par" || w == "sect" || w == "page" || w == "row") {
      paragraph();
    } else if (w == "line") {
      // U+2028 is a line break inside the paragraph, not a new block.
      emitText(QString(QChar(0x2028)));
    } else if (w == "tab" || w == "cell") {
      emitText(QStringLiteral("\t"));
    } else if (w == "emdash") {
      emitText(QString(QChar(0x2014)));
    } else if (w == "endash") {
      emitText(QString(QChar(0x2013)));
    } else if (w == "bullet") {
      emitText(QString(QChar(0x2022)));
    } else if (w == "lquote") {
      emitText(QString(QChar(0x2018)));
    } else if (w == "rquote") {
      emitText(QString(QChar(0x2019)));
    } else if (w == "ldblquote") {
      emitText(QString(QChar(0x201C)));
    } else if (w == "rdblquote") {
      emitText(QString(QChar(0x201D)));
    }
  }

  // A text byte (raw or from \'hh); escaped bytes never act as table separators.
  void textByte(uint8_t b, bool escaped = false) {
    if (skip_ > 0) {
      --skip_;
      return;
    }
    TGroupState& s = state();
    if (s.dest == TDest::Skip) return;
    if (!escaped && b == ';') {
      flushBytes();
      if (s.dest == TDest::FontTable) {
        finishFontEntry();
        return;
      }
      if (s.dest == TDest::ColourTable) {
        commitColour();
        return;
      }
    }
    if (s.dest == TDest::ColourTable) return;
    // A raw tab flushes the bytes first, so the text before it keeps its order.
    if (s.dest == TDest::Text && b == '\t' && !escaped) {
      flushBytes();
      emitText(QStringLiteral("\t"));
      return;
    }
    // Bytes are decoded in chunks of at most 4096.
    if (pendingBytes_.size() < 4096) pendingBytes_.append(static_cast<char>(b));
    if (pendingBytes_.size() >= 4096) flushBytes();
  }

  // Font-table bytes become the entry name, decoded in the entry's codec and capped at 256
  // characters; all other bytes are decoded in the current font's codec.
  void flushBytes() {
    if (pendingBytes_.isEmpty()) return;
    const QByteArray bytes = pendingBytes_;
    pendingBytes_.clear();
    if (state().dest == TDest::FontTable) {
      if (entryName_.size() < 256) entryName_ += decodeBytes(bytes, entryCodec_);
      return;
    }
    emitText(decodeBytes(bytes, currentCodec()));
  }

  QByteArray currentCodec() const {
    // Font -1 means the \deff font; a number missing from the font table falls back to the
    // document codec.
    const int f = stack_.back().font < 0 ? defaultFont_ : stack_.back().font;
    auto it = fonts_.find(f);
    return it != fonts_.end() ? it->second.codec : docCodec_;
  }

  void emitText(const QString& text) {
    TGroupState& s = state();
    if (s.dest == TDest::FontTable) {
      if (entryName_.size() < 256) entryName_ += text;
      return;
    }
    if (s.dest != TDest::Text || text.isEmpty()) return;
    if (textChars_ + text.size() > kMaxTextChars) return;
    textChars_ += text.size();
    // The block after a \par is inserted only when text follows it, so a \par at the end leaves no
    // empty block.
    if (pendingPar_) {
      flushRun();
      cursor_.insertBlock();
      pendingPar_ = false;
    }
    // Text with the same character format is gathered into one run and inserted with one call; a
    // change of format inserts the gathered run first.
    if (!run_.isEmpty() && !runState_.SameCharFormat(s)) flushRun();
    if (run_.isEmpty()) runState_ = s;
    run_ += text;
  }

  // Ends the current paragraph: its run is inserted and its block takes the format of the current
  // state, so \qc before \par centres that paragraph. For "a\par\par b", the first \par formats
  // block 1, the second inserts an empty block 2, and "b" starts block 3.
  void paragraph() {
    if (paragraphs_ >= kMaxParagraphs) return;
    ++paragraphs_;
    flushRun();
    if (pendingPar_) cursor_.insertBlock();
    cursor_.setBlockFormat(blockFormat());
    pendingPar_ = true;
  }

  // \li720 gives a 48-pixel left margin.
  QTextBlockFormat blockFormat() const {
    const TGroupState& s = stack_.back();
    QTextBlockFormat f;
    f.setAlignment(s.align);
    f.setLeftMargin(s.leftIndentTwips / 15.0);  // twips at 96 pixels per inch
    return f;
  }

  // The font family is set only when the table has a name for the font. A colour index of 0, out
  // of range, or pointing to an empty entry leaves ForegroundBrush unset, and the renderer draws
  // such text in the automatic colour.
  void flushRun() {
    if (run_.isEmpty()) return;
    QTextCharFormat f;
    const int fontNo = runState_.font < 0 ? defaultFont_ : runState_.font;
    auto it = fonts_.find(fontNo);
    if (it != fonts_.end() && !it->second.name.isEmpty())
      f.setFontFamilies(QStringList{it->second.name});
    f.setFontPointSize(runState_.halfPoints / 2.0);
    f.setFontWeight(runState_.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(runState_.italic);
    f.setFontUnderline(runState_.underline);
    f.setFontStrikeOut(runState_.strike);
    if (runState_.colour > 0 && runState_.colour < static_cast<int>(colours_.size()) &&
        colours_[runState_.colour].isValid())
      f.setForeground(colours_[runState_.colour]);
    cursor_.insertText(run_, f);
    run_.clear();
  }

  // A repeated font number replaces the earlier entry. Once kMaxFonts fonts are stored, further
  // entries are dropped, even those reusing a stored number. An entry without a codec takes the
  // document's.
  void finishFontEntry() {
    if (entryNumber_ >= 0 && static_cast<int>(fonts_.size()) < kMaxFonts) {
      TFontEntry e;
      e.name = entryName_.trimmed();
      e.codec = entryCodec_.isEmpty() ? docCodec_ : entryCodec_;
      fonts_[entryNumber_] = e;
    }
    entryNumber_ = -1;
    entryName_.clear();
    entryCodec_ = docCodec_;
  }

  // Each ';' adds the next index, so an entry's position in the table is its \cf number; an entry
  // without components stays an invalid colour.
  void commitColour() {
    if (static_cast<int>(colours_.size()) < kMaxColours)
      colours_.push_back(colourSeen_ ? QColor(colourRed_, colourGreen_, colourBlue_) : QColor());
    colourSeen_ = false;
    colourRed_ = colourGreen_ = colourBlue_ = 0;
  }

  // ASCII only: bytes above 0x7F are neither letters nor digits.
  static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  const char* data_;
  qsizetype end_;
  qsizetype pos_ = 0;
  bool done_ = false;
  QTextCursor cursor_;
  std::vector<TGroupState> stack_;
  // Groups opened past kRtfMaxDepth and not yet closed.
  int overflow_ = 0;
  int skip_ = 0;
  QByteArray docCodec_ = "windows-1252";
  int defaultFont_ = 0;
  std::map<int, TFontEntry> fonts_;
  int entryNumber_ = -1;
  QString entryName_;
  QByteArray entryCodec_ = "windows-1252";
  std::vector<QColor> colours_;
  bool colourSeen_ = false;
  int colourRed_ = 0, colourGreen_ = 0, colourBlue_ = 0;
  QByteArray pendingBytes_;
  QString run_;
  TGroupState runState_;
  // A \par has been read and its block formatted; the next text starts a new block.
  bool pendingPar_ = false;
  qsizetype textChars_ = 0;
  int paragraphs_ = 0;
};

// Up to 64 leading whitespace bytes may come before "{\rtf": "  {\rtf1" passes, but a file
// starting with 70 spaces does not.
bool looksLikeRtf(const QByteArray& rtf) {
  qsizetype i = 0;
  while (i < rtf.size() && i < 64 && QChar::isSpace(static_cast<uint8_t>(rtf[i]))) ++i;
  return rtf.mid(i, 5) == "{\\rtf";
}

}  // namespace

// The document is cleared first, so input that is not RTF leaves it empty and returns false;
// anything that starts like RTF returns true, however the rest reads.
bool ReadRtf(const QByteArray& rtf, QTextDocument& doc) {
  doc.clear();
  if (!looksLikeRtf(rtf)) return false;
  TRtfReader reader(rtf, doc);
  reader.Run();
  return true;
}
