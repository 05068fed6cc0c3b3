// The controller pages and dialogs the window uses.
#include "app/dialogs/controller_parts.h"
#include "app/dialogs/device_property_frame.h"
#include "app/dialogs/modal_runner.h"
#include "app/dialogs/partition_frame.h"
#include "app/dialogs/power_form.h"
#include "app/dialogs/search_form.h"
#include "app/window_host.h"

// Each factory returns a new page without a parent, so the caller must place it among its widgets
// or delete it. The two dialog entries build a form on the stack, load the panel and run it
// modally, so the form is gone when the call returns.
TControllerParts ControllerParts() {
  TControllerParts parts;
  parts.createDevicePage = [](TWindowHost& host) -> TDevicePage* {
    return new TDevicePropertyFrame(host);
  };
  parts.createZonePage = [](TWindowHost& host) -> TZonePage* { return new TPartitionFrame(host); };
  parts.openSearchDialog = [](TWindowHost& host, TZYRPanel& panel) {
    TSearchForm form(&host, host.MainWindow());
    form.SetPanel(panel);
    RunModal(form);
  };
  parts.openPowerDialog = [](TWindowHost& host, TZYRPanel& panel) {
    TPowerForm form(host.MainWindow());
    form.SetPanel(panel);
    RunModal(form);
  };
  return parts;
}
