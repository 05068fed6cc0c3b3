// In-memory streams for the program file. The reader behaves like a C stream read with
// fread/feof: a read that runs into the end copies what is left and sets the end indicator;
// every later read is skipped and leaves its target unchanged.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QIODevice;

// What the reader records when a record is not where the file says it is.
extern const char* const kDamagedFileMessage;

class TByteWriter {
 public:
  void Write(const void* data, qsizetype n);
  // Writes n bytes of `owner` from `offset`. A large run is not copied: the writer keeps a
  // reference to it (implicit sharing), so `owner` may be dropped by the caller afterwards.
  void WriteShared(const QByteArray& owner, qsizetype offset, qsizetype n);
  void WriteU8(uint8_t v);
  void WriteU16(uint16_t v);
  void WriteU32(uint32_t v);
  void WriteI32(int32_t v);
  void WriteDouble(double v);
  // u16 count of UTF-16 code units, then the code units little-endian.
  void WriteString(const QString& s);
  // u16 count of strings, then the strings.
  void WriteStringList(const QStringList& list);
  // ASCII text padded with zero bytes to `width`.
  void WriteMarker(const char* text, int width);
  void WriteMarker(const QByteArray& text, int width);
  // What a count could not describe and was cut short (a string or list past 65535 entries),
  // or empty text. A file written with a cut is not read back as it was.
  const QString& Overflow() const { return overflow_; }
  // Everything written so far as one array (joined on first use after a shared run).
  const QByteArray& Data() const;
  qsizetype Size() const;
  // Writes everything to `device` in order, shared runs straight from their owners; false when
  // a write fell short.
  bool WriteTo(QIODevice& device) const;

 private:
  struct TSharedRun {
    QByteArray before;  // bytes written in place before the run
    QByteArray owner;
    qsizetype offset = 0;
    qsizetype size = 0;
  };
  // Runs shared before data_; data_ holds the bytes written in place after the last one.
  mutable std::vector<TSharedRun> runs_;
  mutable QByteArray data_;
  QString overflow_;
};

class TByteReader {
 public:
  explicit TByteReader(QByteArray data);

  // The end-of-file indicator: set once a read has run into the end of the data.
  bool AtEnd() const { return atEnd_; }
  qsizetype Remaining() const { return data_.size() - pos_; }
  qsizetype Position() const { return pos_; }

  // Copies up to n bytes into dest unless the end was already reached; returns the count.
  qsizetype Read(void* dest, qsizetype n);
  // Reads n bytes into a new array (fewer at the end of the data; none once at the end).
  QByteArray ReadBytes(qsizetype n);
  // Like ReadBytes, without copying: the result refers to the reader's data and is valid only
  // while the reader lives.
  QByteArray ReadBytesInPlace(qsizetype n);
  // The data being read, shared: a caller may keep a run of it (by offset) beyond the reader.
  const QByteArray& SharedData() const { return data_; }
  void Skip(qsizetype n);
  // Reads a marker field of `width` bytes. When it was read whole and does not begin with
  // `text`, the record is not the one the caller expects: the reader is marked damaged with
  // kDamagedFileMessage and false is returned. A field cut short by the end of the data returns
  // true (the end indicator already tells).
  bool ExpectMarker(const QByteArray& text, int width);

  void ReadU8(uint8_t& v);
  void ReadU16(uint16_t& v);
  void ReadU32(uint32_t& v);
  void ReadI32(int32_t& v);
  void ReadDouble(double& v);
  // A skipped count reads as 0 and leaves the string unchanged.
  void ReadString(QString& s);
  void ReadStringList(QStringList& list);

  // A structural problem the reader cannot step over (an unknown kind code, say). Every later
  // read is skipped, as at the end of the data, so nothing after the damage is misread.
  void MarkDamaged(const QString& why);
  bool Damaged() const { return !damage_.isEmpty(); }
  const QString& Damage() const { return damage_; }
  // Bytes that were stepped over and will not be saved again (the reader goes on in step).
  void NoteLoss(const QString& why);
  const QString& Loss() const { return loss_; }

 private:
  bool stopped() const { return atEnd_ || !damage_.isEmpty(); }

  QByteArray data_;
  qsizetype pos_ = 0;
  bool atEnd_ = false;
  QString damage_;
  QString loss_;
};
