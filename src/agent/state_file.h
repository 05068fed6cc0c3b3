// The agent's state files (status.json and the stored programs): written so that after a crash,
// a full disk or a pulled plug the folder holds either the old file or the whole new one, and a
// failed write is always reported as failed.
#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` to `path` through a temporary file in the same folder: every write checked,
// the data synced, renamed over `path`, the folder synced. A folder that was deleted meanwhile
// is made again. False with `error` naming the file and the system's reason.
bool WriteStateFile(const QString& path, const QByteArray& bytes, QString* error);
