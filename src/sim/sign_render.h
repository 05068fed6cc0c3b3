// What a sign shows after a send, drawn without a card: the frames the send would carry go into
// the simulated card's own model and its pages are written as the simulator's snapshots are
// (DIR/page-NN.png and DIR/sign.json). Used by lumivox-cli render and by the site agent's
// previews, so both draw the same pictures.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "sim/sign_view.h"

class TZYRPanel;

namespace sim {

// The frames, in order, that the send of page `pageIndex` (or, for -1, of every page) carries
// to a controller that holds the panel's own parameters and zones: the parameter and zone-layout
// writes first, then the pages (within SetSendState 0 and 1 for all of them). `failedPage`
// receives the index of a page that cannot be sent, or -1.
QList<QByteArray> FramesOfSend(TZYRPanel& panel, int pageIndex, int* failedPage = nullptr);

// Feeds FramesOfSend(panel, pageIndex) to a simulated card and writes its pages into `dir`.
// `view` receives what the card shows. False with `error` when a file cannot be written; a page
// that cannot be sent is only reported through `failedPage` (the pages before it are drawn).
bool DrawSignAfterSend(TZYRPanel& panel, int pageIndex, const QString& dir, TSignView& view,
                       int* failedPage, QString* error);

}  // namespace sim
