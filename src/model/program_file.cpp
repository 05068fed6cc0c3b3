// Program file I/O. The file is read whole into memory and parsed from there, so a damaged
// file costs at most its own size; pictures stay runs of that buffer until they are looked at.
// It is written through TSafeOutput, so a failed or interrupted save leaves the previous file as
// it was.
#include "model/program_file.h"

#include <QFile>

#include "model/byte_stream.h"
#include "model/document.h"
#include "model/input_file.h"
#include "model/picture_items.h"
#include "model/safe_output.h"

bool LooksLikeProgramData(const QByteArray& data) {
  if (data.size() < 2) return false;
  const int count = uint8_t(data[0]) | (uint8_t(data[1]) << 8);
  if (count == 0) return data.size() == 2;
  return data.mid(2, 9) == QByteArray("ZYR PANEL");
}

QByteArray SaveProgramData(const TZYRPanels& panels) {
  ByteWriter out;
  panels.Save(out);
  return out.Data();
}

ProgramFileResult LoadProgramData(const QByteArray& data, TZYRPanels& panels) {
  ProgramFileResult result;
  result.ok = true;
  ByteReader in(data);
  panels.Load(in);
  if (in.Damaged()) {
    result.damaged = true;
    result.message = in.Damage();
  } else if (in.AtEnd()) {
    result.damaged = true;
    result.message =
        QStringLiteral("The program file ends too early; only the part before its end was loaded.");
  } else if (in.Remaining() > 0) {
    // Bytes the records do not account for: a count was damaged or something was appended.
    // Saving what was read would drop them, so the load says so.
    result.damaged = true;
    result.message = QStringLiteral(
                         "The program file is damaged: %1 bytes after the end of its records "
                         "were not read; saving it would lose them.")
                         .arg(in.Remaining());
  } else if (!in.Loss().isEmpty()) {
    result.damaged = true;
    result.message = in.Loss();
  }
  return result;
}

ProgramFileResult LoadProgramFile(const QString& path, TZYRPanels& panels) {
  ProgramFileResult result;
  QByteArray data;
  if (!ReadInputFile(path, kMaxProgramFileSize, data, result.message)) return result;
  return LoadProgramData(data, panels);
}

QString UnsavableReason(const TZYRPanels& panels) {
  for (const auto& panel : panels.Panels) {
    for (const auto& item : panel->Units.Items) {
      const auto* rtf = dynamic_cast<const TZYRRtf*>(item.get());
      // The record counts the document in 16 bits; a larger one would be read out of step.
      if (rtf != nullptr && rtf->Document.size() > kMaxRtfDocumentSize) {
        return QStringLiteral(
                   "The rich-text page \"%1\" of panel \"%2\" is too large to be saved "
                   "(%3 bytes, at most %4); the file was not changed.")
            .arg(rtf->GetName(), panel->Name)
            .arg(rtf->Document.size())
            .arg(kMaxRtfDocumentSize);
      }
    }
  }
  return {};
}

ProgramFileResult SaveProgramFile(const QString& path, const TZYRPanels& panels) {
  ProgramFileResult result;
  result.message = UnsavableReason(panels);
  if (!result.message.isEmpty()) return result;
  // Unchanged pictures are written straight from the bytes they were loaded as.
  ByteWriter data;
  panels.Save(data);
  // A regular file is replaced atomically; "-" and a FIFO take the bytes as a stream; a device
  // or other special file is refused rather than replaced by a regular file.
  TSafeOutput file(path);
  if (!file.Open() || !file.WriteWith([&data](QIODevice& d) { return data.WriteTo(d); }) ||
      !file.Commit()) {
    result.message = QStringLiteral("Cannot save the program file: %1").arg(file.ErrorString());
    file.Cancel();
    return result;
  }
  result.ok = true;
  return result;
}
