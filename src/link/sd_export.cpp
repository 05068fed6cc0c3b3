#include "link/sd_export.h"

#include <QBuffer>

#include "model/safe_output.h"

bool ExportToFile(TZYRPanel& panel, const QString& path, const TPreparePage& preparePage,
                  TLeftOutPages* leftOut, QString* error, TPartialExport partial) {
  if (panel.Units.Count() == 0) return false;
  // Refused targets are known before any page is rendered.
  TSafeOutput target(path);
  if (!target.Open()) {
    if (error) *error = target.ErrorString();
    return false;
  }
  // Built in memory (at most 80 pages of blocks), then written in one go through the safe
  // output, so a stream target sees the whole file or nothing it cannot use.
  QByteArray blocks;
  QBuffer file(&blocks);
  file.open(QIODevice::WriteOnly);

  const TSendResult written = WriteSendSequence(panel, TSendShape::SdFile(file), preparePage);
  if (leftOut) *leftOut = written.LeftOut;
  if (!written.LeftOut.empty() && partial == TPartialExport::Refuse) {
    // Nothing of it reaches the target: an SD card with part of the program is no backup.
    target.Cancel();
    if (error) error->clear();
    return false;
  }
  file.close();
  if (!target.Write(blocks) || !target.Commit()) {
    if (error) *error = target.ErrorString();
    target.Cancel();
    return false;
  }
  return true;
}
