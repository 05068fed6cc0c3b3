/*
 * Turns a panel's send into the frames it would carry and replays them on a fresh simulated card
 * to draw its pages. FramesOfSend writes the send into memory and cuts it into frames;
 * DrawSignAfterSend feeds these to a new controller watched by a sign tracker, applies the tracked
 * changes and writes the snapshot.
 */
#include "sim/sign_render.h"

#include <QBuffer>
#include <algorithm>

#include "link/send_description.h"
#include "model/bytes.h"
#include "model/document.h"
#include "render/page_refresh.h"
#include "sim/sign_snapshot.h"
#include "sim/sign_tracker.h"
#include "sim/sim_controller.h"

namespace sim {
namespace {
constexpr int kExportBlock = 2048;
}  // namespace

QList<QByteArray> FramesOfSend(TZYRPanel& panel, int pageIndex, int* failedPage) {
  if (failedPage) *failedPage = -1;
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // A send reads the controller's parameters and zones; here the controller is given the
  // panel's own.
  const TSendShape shape = TSendShape::CardFrames(buffer);
  if (pageIndex >= 0) {
    // One page goes outside an update, from controller page 1, as `send --page` sends it.
    int pages = 0;
    if (!WriteOnePage(panel, pageIndex, false, shape, PagePicturesHook(), pages) && failedPage)
      *failedPage = pageIndex;
  } else {
    const TSendResult sent = WriteSendSequence(panel, shape, PagePicturesHook());
    if (failedPage) *failedPage = sent.FailedPage;
  }
  QList<QByteArray> frames;
  const QByteArray blocks = buffer.data();
  // Frames sit at 2048-byte steps, each with a little-endian 16-bit length after its first byte; a
  // longer length is cut to the block, and a tail shorter than kMinFrame is ignored.
  for (qsizetype at = 0; at + kMinFrame <= blocks.size(); at += kExportBlock) {
    const int length = GetU16LE(reinterpret_cast<const uint8_t*>(blocks.constData()) + at + 1);
    frames.append(blocks.mid(at, std::min(length, kExportBlock)));
  }
  return frames;
}

bool DrawSignAfterSend(TZYRPanel& panel, int pageIndex, const QString& dir, TSignView& view,
                       int* failedPage, QString* error) {
  const QList<QByteArray> frames = FramesOfSend(panel, pageIndex, failedPage);
  TSimController controller;
  TSignTracker sign(controller);
  QByteArray pending;
  for (const QByteArray& frame : frames) controller.Feed(pending, frame, false);
  sign.ApplyPending();
  view = sign.View();
  return WriteSignSnapshot(view, dir, error);
}

}  // namespace sim
