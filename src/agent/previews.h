// Pictures of what a sign shows after a send, for the broker: the same PNG files lumivox-cli
// render writes for the panel, made the same way (the send's frames through the simulated
// card's model), without asking the card.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class TZYRPanel;

// A page picture above this is not published: a preview is for looking, not a copy of the
// program.
constexpr qint64 kMaxPreviewPageBytes = 256 * 1024;
// At most this many pages of a panel are published.
constexpr int kMaxPreviewPages = 32;

struct TPreviewPage {
  QString name;  // page-NN.png, as render names it
  QByteArray png;
};

// Renders `panel` into `dir` (kept as render leaves it: page-NN.png and sign.json) and returns
// its pages in page order; false with `error` when a page cannot be sent or a file written.
bool RenderPreviews(TZYRPanel& panel, const QString& dir, QList<TPreviewPage>& pages,
                    QString* error);
