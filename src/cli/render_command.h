// lumivox-cli render: the pictures a controller shows after a send, made without one. The frames
// `send` would carry go through the export variant of the send operations into memory and into
// the simulated card's own model; its pages are written as the simulator's snapshots are
// (OUT_DIR/page-NN.png and OUT_DIR/sign.json), so a script can compare what it would send with
// what a controller received.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextStream>

class TZYRPanel;
class TCliContext;
struct TCliCommands;

struct TRenderRequest {
  QString programPath;
  QString outDir;
  int panel = 1;  // 1-based
  int page = 0;   // 1-based page of the panel; 0: every page, as a send-all
};

// Exit codes as every lumivox-cli command: 0 written, 1 a page cannot be sent (the pages before
// it are written) or a picture cannot be written, 2 bad usage (an empty folder name or one that
// is a file) or an unreadable program.
int RunRenderCommand(const TRenderRequest& request, TCliContext& ctx);

// Adds the `render` command to the command line.
void RegisterRenderCommand(TCliCommands& commands);
