// The in-program simulated controller and its virtual sign.
#include "app/simulated_controller.h"

#include <QAction>
#include <QEvent>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

#include "app/widget_prompts.h"
#include "app/window_host.h"
#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "model/document.h"
#include "model/zone_records.h"
#include "sim/sim_engine.h"
#include "sim/view/virtual_sign_window.h"

namespace {
const QString kLoopback = QStringLiteral("127.0.0.1");
// A close of the sign during a send waits for the send to end; this is how often it looks.
constexpr int kIdlePollMs = 100;
// Screen pixels the sign aims to fit into across at start (the zoom box changes it later).
constexpr int kSignTargetWidth = 1024;
constexpr int kMaxZoom = 4;

// The card starts as the panel describes it, so that connecting to it reads back the panel's own
// size, colour mode and zones, and no zone question is asked.
sim::TSimState initialState(const TZYRPanel& panel) {
  sim::TSimState state;
  state.params = panel.HWParam;
  state.zonesSet = true;
  // One zone is the whole panel, which a card without zone records stands for.
  if (panel.Partition.Count() > 1) WriteZoneRecords(panel.Partition.Rects, state.zones.data());
  return state;
}

int zoomFor(const TZYRPanel& panel) {
  const int width = std::max(panel.HWParam.WidthPixels(), 1);
  return std::clamp(kSignTargetWidth / width, 1, kMaxZoom);
}
}  // namespace

TSimulatedController::TSimulatedController(TWindowHost& host) : host_(host) {}

TSimulatedController::~TSimulatedController() {
  closeSign();
  sign_.reset();
}

TVirtualSignWindow* TSimulatedController::Window() const { return window_.data(); }

QString TSimulatedController::StartUpQuestion() {
  return tr("No controller answered. Start a simulated controller to try Lumivox without a sign?");
}

void TSimulatedController::SetAction(QAction* action) {
  action_ = action;
  if (action == nullptr) return;
  action->setCheckable(true);
  // The tool bar's label; a translation may be shorter than the menu's.
  action->setIconText(tr("Simulated controller", "tool bar"));
  action->setToolTip(tr("Simulated controller: send to a virtual sign instead of a controller"));
  connect(action, &QAction::triggered, this, &TSimulatedController::onTriggered);
  updateAction();
}

void TSimulatedController::onTriggered(bool checked) {
  if (!checked) {
    Stop();
    return;
  }
  TZYRPanel* panel = host_.CurrentPanel();
  if (panel == nullptr && host_.Document().Count() > 0) panel = host_.Document().Get(0);
  if (panel == nullptr || !Start(*panel)) updateAction();
}

void TSimulatedController::updateAction() {
  if (action_ != nullptr) action_->setChecked(IsRunning());
}

TSimulatedController::TLinkSettings TSimulatedController::readSettings(const TZYRPanel& panel) {
  return {panel.LinkType,    panel.BaudRate,     panel.IPAddr,  panel.IPPort,
          panel.VersionText, panel.VersionMajor, panel.ZonesSet};
}

void TSimulatedController::applySettings(TZYRPanel& panel, const TLinkSettings& settings) {
  panel.LinkType = settings.linkType;
  panel.BaudRate = settings.baudRate;
  panel.IPAddr = settings.ipAddr;
  panel.IPPort = settings.ipPort;
  panel.VersionText = settings.versionText;
  panel.VersionMajor = settings.versionMajor;
  panel.ZonesSet = settings.zonesSet;
}

bool TSimulatedController::Start(TZYRPanel& panel) {
  if (panel_ == &panel) return true;
  if (panel_ != nullptr) Stop();

  auto sign = std::make_unique<sim::TSimulatedSign>(initialState(panel));
  QString error;
  if (!sign->Start(&error)) {
    AppPrompts().ShowWarning(tr("The simulated controller could not start.\n%1").arg(error));
    updateAction();
    return false;
  }

  real_ = readSettings(panel);
  // The panel's own link lets go first: an open link would otherwise keep talking to the real
  // controller whatever the settings say.
  CloseLink(panel);
  panel.SetLinkType(TLinkType::Network);
  panel.IPAddr = kLoopback;
  panel.IPPort = sign->Port();
  socket_ = std::make_unique<QTcpSocket>();
  previousSocket_ = PanelLink(panel).Socket;
  PanelLink(panel).Socket = socket_.get();
  bool connected = false;
  host_.RunDisabled([&] { connected = ConnectPanel(panel, true); });
  if (!connected) {
    releaseLink(panel);
    sign->Stop();
    AppPrompts().ShowWarning(tr("The simulated controller did not answer."));
    updateAction();
    return false;
  }

  sign_ = std::move(sign);
  panel_ = &panel;
  // A window of its own, not a child of the main window: it stays usable while a send keeps the
  // main window disabled, and it sizes itself to the sign before it is shown.
  auto* window = new TVirtualSignWindow(sign_->Sign(), zoomFor(panel));
  window->setWindowTitle(tr("Virtual sign - %1 - simulated controller on %2:%3")
                             .arg(panel.Name, kLoopback)
                             .arg(sign_->Port()));
  window->installEventFilter(this);
  window_ = window;
  window->show();
  host_.CheckAudioSupport(panel.VersionText);
  updateAction();
  return true;
}

void TSimulatedController::closeSign() {
  if (window_ == nullptr) return;
  window_->removeEventFilter(this);
  delete window_.data();
  window_ = nullptr;
}

void TSimulatedController::Stop() {
  stopPending_ = false;
  // The sign watches the card, so it goes first.
  closeSign();
  if (panel_ != nullptr) {
    TZYRPanel& panel = *panel_;
    panel_ = nullptr;
    releaseLink(panel);
    host_.CheckAudioSupport(panel.VersionText);
  }
  if (sign_ != nullptr) {
    sign_->Stop();
    sign_.reset();
  }
  updateAction();
}

void TSimulatedController::releaseLink(TZYRPanel& panel) {
  CloseLink(panel);
  PanelLink(panel).Socket = previousSocket_;
  previousSocket_ = nullptr;
  socket_.reset();
  applySettings(panel, real_);
}

void TSimulatedController::stopWhenIdle() {
  if (!IsRunning()) return;
  QWidget* main = host_.MainWindow();
  if (main != nullptr && !main->isEnabled()) {
    if (!stopPending_) {
      stopPending_ = true;
      QTimer::singleShot(kIdlePollMs, this, [this] {
        stopPending_ = false;
        stopWhenIdle();
      });
    }
    return;
  }
  Stop();
}

bool TSimulatedController::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Close) {
    // Closing the sign stops the card; not from inside the window's own close handling.
    QTimer::singleShot(0, this, [this] { stopWhenIdle(); });
  }
  return QObject::eventFilter(watched, event);
}

bool TSimulatedController::OfferAtStartUp(TZYRPanel& panel) {
  if (!AppPrompts().AskYesNo(StartUpQuestion(), tr("Simulated controller"))) return false;
  return Start(panel);
}

void TSimulatedController::WithRealLinks(const std::function<void()>& work) {
  if (panel_ == nullptr) {
    work();
    return;
  }
  const TLinkSettings simulated = readSettings(*panel_);
  applySettings(*panel_, real_);
  try {
    work();
  } catch (...) {
    applySettings(*panel_, simulated);
    throw;
  }
  applySettings(*panel_, simulated);
}
