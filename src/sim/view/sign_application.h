// What lumivox-sim's main needs from the virtual sign, without pulling widgets into the card's
// own code.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <memory>

namespace sim {
class TSignTracker;
}

// The widget application object (the virtual sign needs one).
std::unique_ptr<QCoreApplication> CreateSignApplication(int& argc, char** argv);
// Shows the virtual sign of `tracker` at `zoom` screen pixels per LED; the window lives as long
// as the returned object.
std::unique_ptr<QObject> OpenVirtualSign(sim::TSignTracker& tracker, int zoom);
