// Snapshot files of what a simulated card holds: DIR/page-NN.png per held page (panel-sized, one
// image pixel per LED, black where nothing is lit) and DIR/sign.json, each replaced atomically.
#pragma once

#include <QString>

#include "sim/sign_view.h"

namespace sim {

// Writes the snapshot into `dir` (created when missing) and removes the page files of pages the
// card no longer holds, as far as the sign.json found there lists them (no other file is ever
// removed). sign.json is written last, so a reader that waits for it finds the pictures
// complete. False with `error` set when `dir` is empty or a file cannot be written; a file that
// could not be written keeps its earlier content.
bool WriteSignSnapshot(const TSignView& view, const QString& dir, QString* error = nullptr);

QString SnapshotPageFileName(int pageNumber);

}  // namespace sim
