// The controller pages and dialogs the window uses. A real form replaces its stand-in here.
#include "app/dialogs/controller_parts.h"
#include "app/dialogs/placeholder_pages.h"

TControllerParts ControllerParts() {
  TControllerParts parts;
  parts.createDevicePage = [](TWindowHost& host) -> TDevicePage* {
    return new TPlaceholderDevicePage(host);
  };
  parts.createZonePage = [](TWindowHost& host) -> TZonePage* {
    return new TPlaceholderZonePage(host);
  };
  parts.openSearchDialog = [](TWindowHost&, TZYRPanel&) {};
  parts.openPowerDialog = [](TWindowHost&, TZYRPanel&) {};
  return parts;
}
