/*
 * Writes and parses the program file's binary layout: little-endian integers, doubles as their
 * eight IEEE bytes, strings as a u16 count of UTF-16 code units, and fixed-width zero-padded
 * markers. TByteWriter appends to a buffer but keeps large runs of another array by reference. It
 * joins them only when Data is asked for, or streams them in order through WriteTo. TByteReader
 * moves a position through its own copy of the data. Once it reaches the end or is marked damaged,
 * every read is skipped and leaves its target as it was, so a caller can read a whole record and
 * check AtEnd and Damaged once afterwards.
 */
#include "model/byte_stream.h"

#include <QIODevice>
#include <cstring>

#include "model/bytes.h"

const char* const kDamagedFileMessage =
    "The program file is damaged; the pages after the damage were not loaded.";

void TByteWriter::Write(const void* data, qsizetype n) {
  if (n > 0) data_.append(static_cast<const char*>(data), n);
}

namespace {
// Shorter shared runs are copied: a reference costs more than the bytes.
constexpr qsizetype kMinSharedRun = 4 * 1024;
}  // namespace

void TByteWriter::WriteShared(const QByteArray& owner, qsizetype offset, qsizetype n) {
  // A run that does not lie wholly inside owner is dropped without a trace. The check is written
  // as offset > size - n so it cannot overflow: with a 10-byte owner, offset 8 and n 4 are
  // refused.
  if (n <= 0 || offset < 0 || offset > owner.size() - n) return;
  if (n < kMinSharedRun) {
    Write(owner.constData() + offset, n);
    return;
  }
  // The bytes written in place so far move into the run as its before part, which keeps them ahead
  // of the shared bytes; data_ then starts empty for what comes next.
  runs_.push_back(TSharedRun{std::move(data_), owner, offset, n});
  data_ = QByteArray();
}

qsizetype TByteWriter::Size() const {
  qsizetype total = data_.size();
  for (const TSharedRun& run : runs_) total += run.before.size() + run.size;
  return total;
}

const QByteArray& TByteWriter::Data() const {
  if (runs_.empty()) return data_;
  // Though const, this joins the runs into data_ and clears them, so later calls return that
  // single array and Size is unchanged.
  QByteArray joined;
  joined.reserve(Size());
  for (const TSharedRun& run : runs_) {
    joined.append(run.before);
    joined.append(run.owner.constData() + run.offset, run.size);
  }
  joined.append(data_);
  runs_.clear();
  data_ = std::move(joined);
  return data_;
}

bool TByteWriter::WriteTo(QIODevice& device) const {
  // A zero-length piece counts as written, so an empty before part never fails the save.
  auto put = [&device](const char* p, qsizetype n) { return n <= 0 || device.write(p, n) == n; };
  for (const TSharedRun& run : runs_) {
    if (!put(run.before.constData(), run.before.size()) ||
        !put(run.owner.constData() + run.offset, run.size)) {
      return false;
    }
  }
  return put(data_.constData(), data_.size());
}

void TByteWriter::WriteU8(uint8_t v) { Write(&v, 1); }

void TByteWriter::WriteU16(uint16_t v) {
  uint8_t b[2];
  PutU16LE(b, v);
  Write(b, 2);
}

void TByteWriter::WriteU32(uint32_t v) {
  uint8_t b[4];
  PutU32LE(b, v);
  Write(b, 4);
}

void TByteWriter::WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }

void TByteWriter::WriteDouble(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  uint8_t b[8];
  // The bits are laid out least significant byte first by shifting, so the file order does not
  // depend on the host's byte order.
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>((bits >> (8 * i)) & 0xFF);
  Write(b, 8);
}

void TByteWriter::WriteString(const QString& s) {
  const qsizetype n = qMin<qsizetype>(s.size(), 0xFFFF);
  // Only the first cut is described; later ones are still made, silently.
  if (n < s.size() && overflow_.isEmpty()) {
    overflow_ = QStringLiteral("A name or text has %1 characters; a program file holds at most %2")
                    .arg(s.size())
                    .arg(0xFFFF);
  }
  WriteU16(static_cast<uint16_t>(n));
  // Text longer than 65535 code units is written cut to that length, so the count always matches
  // the code units that follow.
  for (qsizetype i = 0; i < n; ++i) WriteU16(s.at(i).unicode());
}

void TByteWriter::WriteStringList(const QStringList& list) {
  const qsizetype n = qMin<qsizetype>(list.size(), 0xFFFF);
  if (n < list.size() && overflow_.isEmpty()) {
    overflow_ = QStringLiteral("A text has %1 lines; a program file holds at most %2")
                    .arg(list.size())
                    .arg(0xFFFF);
  }
  WriteU16(static_cast<uint16_t>(n));
  for (qsizetype i = 0; i < n; ++i) WriteString(list.at(i));
}

void TByteWriter::WriteMarker(const char* text, int width) { WriteMarker(QByteArray(text), width); }

void TByteWriter::WriteMarker(const QByteArray& text, int width) {
  QByteArray padded = text.left(width);
  // Text longer than width is cut, and shorter text is padded with zero bytes, so exactly width
  // bytes are written.
  padded.append(QByteArray(width - padded.size(), '\0'));
  Write(padded.constData(), padded.size());
}

TByteReader::TByteReader(QByteArray data) : data_(std::move(data)) {
  // Runs of the data may be kept after the reader is gone, so it must not borrow memory
  // (QByteArray::fromRawData) that its owner may free first.
  if (!data_.isEmpty() && !data_.data_ptr().isMutable()) {
    data_ = QByteArray(data_.constData(), data_.size());
  }
}

qsizetype TByteReader::Read(void* dest, qsizetype n) {
  if (stopped() || n <= 0) return 0;
  const qsizetype count = qMin(n, Remaining());
  if (count > 0) std::memcpy(dest, data_.constData() + pos_, static_cast<size_t>(count));
  pos_ += count;
  // A short read copies the bytes that were there, then sets the end indicator.
  if (count < n) atEnd_ = true;
  return count;
}

QByteArray TByteReader::ReadBytes(qsizetype n) {
  if (stopped() || n <= 0) return {};
  // Copied straight over uninitialised memory: zeroing it first would touch every page twice.
  QByteArray out(qMin(n, Remaining()), Qt::Uninitialized);
  Read(out.data(), out.size());
  if (out.size() < n) atEnd_ = true;
  return out;
}

QByteArray TByteReader::ReadBytesInPlace(qsizetype n) {
  if (stopped() || n <= 0) return {};
  const qsizetype count = qMin(n, Remaining());
  // Nothing is copied: the view points into data_ and holds no reference to it.
  QByteArray view = QByteArray::fromRawData(data_.constData() + pos_, count);
  pos_ += count;
  if (count < n) atEnd_ = true;
  return view;
}

void TByteReader::Skip(qsizetype n) {
  if (stopped() || n <= 0) return;
  // Skipping past the end leaves the position at the end and sets the indicator, like a read that
  // ran short.
  if (n > Remaining()) {
    pos_ = data_.size();
    atEnd_ = true;
    return;
  }
  pos_ += n;
}

void TByteReader::ReadU8(uint8_t& v) { Read(&v, 1); }

void TByteReader::ReadU16(uint16_t& v) {
  uint8_t b[2];
  // The buffer starts as v's own bytes. A skipped read therefore writes v back unchanged, and a
  // read cut short keeps v's bytes where the data ran out.
  PutU16LE(b, v);
  Read(b, 2);
  v = GetU16LE(b);
}

void TByteReader::ReadU32(uint32_t& v) {
  uint8_t b[4];
  PutU32LE(b, v);
  Read(b, 4);
  v = GetU32LE(b);
}

void TByteReader::ReadI32(int32_t& v) {
  uint32_t u = static_cast<uint32_t>(v);
  ReadU32(u);
  v = static_cast<int32_t>(u);
}

void TByteReader::ReadDouble(double& v) {
  uint64_t bits;
  // As in ReadU16, v's own bits are preloaded, so a skipped read leaves it as it was.
  std::memcpy(&bits, &v, 8);
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>((bits >> (8 * i)) & 0xFF);
  Read(b, 8);
  bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(b[i]) << (8 * i);
  std::memcpy(&v, &bits, 8);
}

void TByteReader::ReadString(QString& s) {
  if (stopped()) return;
  uint16_t count = 0;
  ReadU16(count);
  if (count == 0) {
    // A zero count clears the string only when the count itself was read; a count cut off by the
    // end leaves s alone.
    if (!stopped()) s.clear();
    return;
  }
  const QByteArray raw = ReadBytes(qsizetype(count) * 2);
  QString out;
  out.reserve(raw.size() / 2);
  // When the data ends inside the text, the code units that arrived are kept and an odd last byte
  // is dropped: a count of 3 with five bytes left gives two characters.
  for (qsizetype i = 0; i + 1 < raw.size(); i += 2) {
    out.append(QChar(GetU16LE(reinterpret_cast<const uint8_t*>(raw.constData()) + i)));
  }
  s = out;
}

void TByteReader::ReadStringList(QStringList& list) {
  if (stopped()) return;
  uint16_t count = 0;
  ReadU16(count);
  if (stopped()) return;
  QStringList out;
  // The list is replaced even when reading stops partway: it holds the strings read so far,
  // including the one cut off by the end.
  for (int i = 0; i < count && !stopped(); ++i) {
    QString s;
    ReadString(s);
    out.append(s);
  }
  list = out;
}

bool TByteReader::ExpectMarker(const QByteArray& text, int width) {
  // A stopped reader reads nothing and answers true at the end of the data, false once damaged.
  if (stopped() || width <= 0) return !Damaged();
  const qsizetype start = pos_;
  Skip(width);
  if (atEnd_) return true;
  // Only the text is compared: the padding after it carries nothing.
  const qsizetype n = qMin<qsizetype>(text.size(), width);
  // With text "PAGE" and width 8, only the first four bytes are compared.
  if (std::memcmp(data_.constData() + start, text.constData(), size_t(n)) == 0) return true;
  MarkDamaged(QString::fromLatin1(kDamagedFileMessage));
  return false;
}

void TByteReader::NoteLoss(const QString& why) {
  // Only the first loss and the first damage are kept; later reasons do not replace them.
  if (loss_.isEmpty()) loss_ = why;
}

void TByteReader::MarkDamaged(const QString& why) {
  if (damage_.isEmpty()) damage_ = why;
}
