// Program file I/O. The file is read whole into memory and parsed from there, so a damaged
// file costs at most its own size; pictures stay runs of that buffer until they are looked at.
// It is written through TSafeOutput, so a failed or interrupted save leaves the previous file as
// it was.
#include "model/program_file.h"

#include <QFile>
#include <climits>

#include "model/byte_stream.h"
#include "model/document.h"
#include "model/input_file.h"
#include "model/picture_items.h"
#include "model/public_items.h"
#include "model/safe_output.h"
#include "model/text_items.h"

bool LooksLikeProgramData(const QByteArray& data) {
  if (data.size() < 2) return false;
  const int count = uint8_t(data[0]) | (uint8_t(data[1]) << 8);
  if (count == 0) return data.size() == 2;
  return data.mid(2, 9) == QByteArray("ZYR PANEL");
}

QByteArray SaveProgramData(const TZYRPanels& panels) {
  TByteWriter out;
  panels.Save(out);
  return out.Data();
}

TProgramFileResult LoadProgramData(const QByteArray& data, TZYRPanels& panels) {
  TProgramFileResult result;
  result.ok = true;
  TByteReader in(data);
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

TProgramFileResult LoadProgramFile(const QString& path, TZYRPanels& panels) {
  TProgramFileResult result;
  QByteArray data;
  if (!ReadInputFile(path, kMaxProgramFileSize, data, result.message)) return result;
  return LoadProgramData(data, panels);
}

QString StoredSourceRefusal(qsizetype bytes) {
  if (bytes <= kMaxStoredSource) return {};
  return QStringLiteral(
             "it takes %1 bytes; a page stores at most %2 bytes, the most a program "
             "file can load back")
      .arg(bytes)
      .arg(kMaxStoredSource);
}

namespace {

int totalPages(const TZYRPanels& panels) {
  qsizetype total = 0;
  for (const auto& panel : panels.Panels) total += panel->Units.Count();
  return int(std::min<qsizetype>(total, INT_MAX));
}

QString tooLongText(const QString& what, qsizetype size) {
  return QStringLiteral("%1 has %2 characters; a program file holds at most %3 per name or line")
      .arg(what)
      .arg(size)
      .arg(kMaxStoredText);
}

QString pageLabel(const TZYRSendMsg& item, const TZYRPanel& panel, int index) {
  return QStringLiteral("page %1 (\"%2\") of panel \"%3\"")
      .arg(index + 1)
      .arg(item.GetName().left(40), panel.Name.left(40));
}

QString itemLimitReason(const TZYRSendMsg& item, const TZYRPanel& panel, int index) {
  if (item.GetName().size() > kMaxStoredText)
    return tooLongText(QStringLiteral("The name of ") + pageLabel(item, panel, index),
                       item.GetName().size());
  if (const auto* text = dynamic_cast<const TZYRText*>(&item)) {
    if (text->Lines.size() > kMaxStoredLines) {
      return QStringLiteral(
                 "The text of %1 has %2 lines; a program file holds at most %3 lines "
                 "per page")
          .arg(pageLabel(item, panel, index))
          .arg(text->Lines.size())
          .arg(kMaxStoredLines);
    }
    for (const QString& line : text->Lines) {
      if (line.size() > kMaxStoredText)
        return tooLongText(QStringLiteral("A line of ") + pageLabel(item, panel, index),
                           line.size());
    }
  }
  if (const auto* rtf = dynamic_cast<const TZYRRtf*>(&item)) {
    // The record counts the document in 16 bits; a larger one would be read out of step.
    if (rtf->Document.size() > kMaxRtfDocumentSize) {
      return QStringLiteral(
                 "The rich-text page \"%1\" of panel \"%2\" is too large to be saved "
                 "(%3 bytes, at most %4)")
          .arg(rtf->GetName(), panel.Name)
          .arg(rtf->Document.size())
          .arg(kMaxRtfDocumentSize);
    }
  }
  if (const auto* source = dynamic_cast<const TZYRPublic*>(&item)) {
    if (source->SourceData.size() > kMaxStoredSource) {
      return QStringLiteral(
                 "The source of %1 has %2 bytes; a program file holds at most %3 per "
                 "page")
          .arg(pageLabel(item, panel, index))
          .arg(source->SourceData.size())
          .arg(kMaxStoredSource);
    }
  }
  return {};
}

}  // namespace

QString PanelAddRefusal(const TZYRPanels& panels) {
  if (panels.Count() >= kMaxStoredPanels) {
    return QStringLiteral("the program has %1 panels, the most a program file holds")
        .arg(panels.Count());
  }
  return {};
}

QString PageAddRefusal(const TZYRPanels& panels, const TZYRPanel& panel) {
  if (panel.Units.Count() >= TZYRUnits::kMaxItems) {
    return QStringLiteral("panel \"%1\" has %2 pages, the most a panel holds")
        .arg(panel.Name)
        .arg(panel.Units.Count());
  }
  if (totalPages(panels) >= TZYRPanels::kMaxDocumentItems) {
    return QStringLiteral("the program has %1 pages, the most a program file holds")
        .arg(totalPages(panels));
  }
  return {};
}

QString UnsavableReason(const TZYRPanels& panels) {
  QString why;
  if (panels.Count() > kMaxStoredPanels) {
    why = QStringLiteral("The program has %1 panels; a program file holds at most %2")
              .arg(panels.Count())
              .arg(kMaxStoredPanels);
  } else if (totalPages(panels) > TZYRPanels::kMaxDocumentItems) {
    why = QStringLiteral("The program has %1 pages; a program file holds at most %2")
              .arg(totalPages(panels))
              .arg(TZYRPanels::kMaxDocumentItems);
  }
  int panelNumber = 0;
  for (const auto& panel : panels.Panels) {
    ++panelNumber;
    if (!why.isEmpty()) break;
    if (panel->Units.Count() > TZYRUnits::kMaxItems) {
      why = QStringLiteral("Panel \"%1\" has %2 pages; a panel holds at most %3")
                .arg(panel->Name.left(40))
                .arg(panel->Units.Count())
                .arg(TZYRUnits::kMaxItems);
    } else if (panel->Name.size() > kMaxStoredText) {
      why =
          tooLongText(QStringLiteral("The name of panel %1").arg(panelNumber), panel->Name.size());
    } else if (panel->IPAddr.size() > kMaxStoredText) {
      why = tooLongText(QStringLiteral("The address of panel \"%1\"").arg(panel->Name.left(40)),
                        panel->IPAddr.size());
    }
    for (int i = 0; why.isEmpty() && i < panel->Units.Count(); ++i)
      why = itemLimitReason(*panel->Units.Get(i), *panel, i);
  }
  if (why.isEmpty()) return {};
  return why + QStringLiteral("; the file was not changed.");
}

TProgramFileResult SaveProgramFile(const QString& path, const TZYRPanels& panels) {
  TProgramFileResult result;
  result.message = UnsavableReason(panels);
  if (!result.message.isEmpty()) return result;
  // Unchanged pictures are written straight from the bytes they were loaded as.
  TByteWriter data;
  panels.Save(data);
  // A limit the checks above do not know of: the writer had to cut something short.
  if (!data.Overflow().isEmpty()) {
    result.message = data.Overflow() + QStringLiteral("; the file was not changed.");
    return result;
  }
  if (data.Size() > kMaxProgramFileSize) {
    result.message = QStringLiteral(
                         "The program would take %1 bytes; a program file is read back "
                         "only up to %2; the file was not changed.")
                         .arg(data.Size())
                         .arg(kMaxProgramFileSize);
    return result;
  }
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
