// The main window: its controls, start-up, closing and the operations other widgets call.
// Document, tree and send commands live in main_form_file.cpp, main_form_tree.cpp and
// main_form_send.cpp.
#include "app/main_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTcpSocket>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>

#include "app/app_language.h"
#include "app/dialogs/controller_parts.h"
#include "app/dialogs/device_well_frame.h"
#include "app/dialogs/fleet_progress_form.h"
#include "app/dialogs/send_progress_form.h"
#include "app/editors/page_editor.h"
#include "app/help_window.h"
#include "app/icons.h"
#include "app/preview_frame.h"
#include "app/program_tree.h"
#include "app/simulated_controller.h"
#include "app/tab_order.h"
#include "app/widget_prompts.h"
#include "link/message_pump.h"
#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link/serial_link.h"
#include "link/serial_ports.h"
#include "model/app_home.h"
#include "model/app_settings.h"
#include "model/sys_log.h"
#include "render/page_refresh.h"
#include "render/rtf_decode.h"

namespace {
const QString kVersion = QStringLiteral(LUMIVOX_VERSION);
// What the window remembers of itself (app_settings.h, "Window").
const QString kGeometryKey = QStringLiteral("Geometry");
const QString kTreeSplitKey = QStringLiteral("TreeSplitter");
const QString kPreviewSplitKey = QStringLiteral("PreviewSplitter");

// The project's own icons (page kinds, sign actions) are always its own, so that the set looks
// the same on every desktop; standard actions follow the desktop theme.
QIcon actionIcon(const QString& name) {
  if (name.isEmpty()) return {};
  if (name.startsWith(QLatin1String("sign-")) || name.startsWith(QLatin1String("page-")))
    return OwnIcon(name);
  return StandardIcon(name);
}

// "512 x 64, one colour, no zones".
QString describeSettings(const THWParam& param, int zones) {
  QString colour;
  switch (param.ColourMode()) {
    case 1:
      colour = TMainForm::tr("one colour");
      break;
    case 2:
      colour = TMainForm::tr("two colours");
      break;
    case 3:
      colour = TMainForm::tr("full colour");
      break;
    default:
      colour = TMainForm::tr("colour mode %1").arg(param.ColourMode());
  }
  const QString zoneText =
      zones <= 1 ? TMainForm::tr("no zones") : TMainForm::tr("%1 zones").arg(zones);
  return QStringLiteral("%1 x %2, %3, %4")
      .arg(param.WidthPixels())
      .arg(param.HeightPixels())
      .arg(colour, zoneText);
}
}  // namespace

QString ToolBarCaption(const QString& menuText) {
  QString text = menuText;
  // The East Asian form puts the letter after the words: "发送(&S)".
  static const QRegularExpression kTrailingMnemonic(QStringLiteral("\\(&[^&]\\)"));
  text.remove(kTrailingMnemonic);
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  if (text.endsWith(QStringLiteral("...")))
    text.chop(3);
  else if (text.endsWith(QChar(0x2026)))
    text.chop(1);
  return text.trimmed();
}

QString CardSettingsQuestion(const TZYRPanel& panel, const THWParam& cardParam,
                             const std::vector<TZoneRect>& cardZones) {
  QString text =
      TMainForm::tr("The card at %1 reports %2; panel %3 is %4.")
          .arg(PanelAddressText(panel), describeSettings(cardParam, int(cardZones.size())),
               panel.Name, describeSettings(panel.HWParam, panel.Partition.Count()));
  // Pages the card's zones would not place are moved, not hidden: say so before the choice.
  const int cardZoneCount = int(cardZones.size());
  if (cardZoneCount > 1) {
    int stray = 0;
    for (const auto& item : panel.Units.Items) {
      const int zone = item->Props.Zone();
      if (zone < 1 || zone > cardZoneCount) ++stray;
    }
    if (stray > 0) {
      text += QLatin1Char('\n') +
              TMainForm::tr(
                  "With the card's zones, the pages in no zone of them (%1) move to "
                  "zone 1.")
                  .arg(stray);
    }
  }
  return text;
}

TMainForm::TMainForm(TMainFormOptions options, QWidget* parent)
    : QMainWindow(parent),
      options_(std::move(options)),
      parts_(options_.controllerParts ? *options_.controllerParts : ControllerParts()) {
  setObjectName(QStringLiteral("MainForm"));
  simulated_ = std::make_unique<TSimulatedController>(*this);
  undoStack_ = new QUndoStack(this);
  // 1. The controls.
  createActions();
  createMenus();
  createToolBar();
  createPages();

  // 2-3. State, the message pump the links call while they wait, and the log.
  fileName_.clear();
  SetMessagePump([] { QCoreApplication::processEvents(); });
  socket_ = new QTcpSocket(this);
  // Socket errors are the link's business; it reports them as failed exchanges.
  SetSharedSocket(socket_);
  SysLogOpen();

  // The card's parameters and zones replace the panel's only when the operator says so.
  // Asked once per panel while the window runs: the answer holds until the card reports other
  // values.
  SetCardSettingsChoice([this](const TZYRPanel& panel, const THWParam& cardParam,
                               const std::vector<TZoneRect>& cardZones) {
    const auto known = cardAnswers_.find(panel.Serial);
    if (known != cardAnswers_.end() && known->second.param == cardParam &&
        known->second.zones == cardZones) {
      return known->second.useCard;
    }
    const bool useCard =
        AppPrompts().AskUseCardSettings(CardSettingsQuestion(panel, cardParam, cardZones));
    cardAnswers_[panel.Serial] = {cardParam, cardZones, useCard};
    // The card's zones may differ: its pictures are fitted to them once the link is done.
    if (useCard) pendingRefit_.insert(panel.Serial);
    return useCard;
  });

  // Settings files that are no ordinary files are not read (their keys take their defaults).
  for (const QString& problem : SettingsFileProblems())
    showWarning(tr("A settings file is not used.\n%1").arg(problem));

  // 4. "LastFile". A file named on the command line that is some other kind of file is
  // refused, and the window starts as if none had been named.
  ReopenLastFile(false);
  if (!options_.fileToOpen.isEmpty() && !refuseForeignFile(options_.fileToOpen))
    fileName_ = options_.fileToOpen;

  // 6-7. The renderer and the document: the last file, or one new panel.
  renderer_ = std::make_unique<TRTFDecodeUnit>();
  document_ = std::make_unique<TZYRPanels>();
  bool loadedSomething = false;
  if (QFileInfo::exists(fileName_)) {
    loadedSomething = loadFile(fileName_, true);
  } else {
    // No file yet: one that appears before the window saves was written by someone else.
    diskDigest_.clear();
    diskKnown_ = true;
  }
  if (document_->Count() == 0 && !loadedSomething) {
    TZYRPanel* panel = document_->NewPanel();
    panel->Name = document_->UniquePanelName();
    const QStringList ports = SerialPortNumbers();
    ComPort = ports.isEmpty() ? 1 : std::max(ports.first().toInt(), 1);
  }
  BuildProgramTree();
  // Until the start-up step shows the selection, the page area shows the first panel.
  if (document_->Count() > 0) {
    ShowPageArea(PageArea::DeviceProperty);
    devicePage_->ShowPanel(document_->Get(0));
  }
  markClean();
  resetUndo();
  updateTitle();

  // A run of undos shows the page of the last one only.
  showRestored_.setSingleShot(true);
  showRestored_.setInterval(0);
  connect(&showRestored_, &QTimer::timeout, this, &TMainForm::showRestoredSelection);

  timer1_.setSingleShot(true);
  timer1_.setInterval(kStartupDelayMs);
  connect(&timer1_, &QTimer::timeout, this, &TMainForm::Timer1Timer);

  // Unsaved work is copied aside now and then; the title's mark follows the operator's input.
  int recoveryMs = options_.recoveryIntervalMs;
  if (recoveryMs <= 0) recoveryMs = RecoverySeconds() * 1000;
  recoveryTimer_.setInterval(recoveryMs);
  connect(&recoveryTimer_, &QTimer::timeout, this, [this] {
    if (!busy_ && startupDone_) SaveRecoveryCopy();
  });
  constexpr int kModifiedCheckMs = 400;
  modifiedCheck_.setSingleShot(true);
  modifiedCheck_.setInterval(kModifiedCheckMs);
  connect(&modifiedCheck_, &QTimer::timeout, this, [this] {
    if (!busy_ && !closing_) IsModified();
  });
  qApp->installEventFilter(this);
  restoreWindowState();
}

void TMainForm::restoreWindowState() {
  // Small enough for a 1600 x 1000 screen at 200 %, large enough for an editor and its preview.
  setMinimumSize(720, 440);
  const QByteArray geometry = WindowState(kGeometryKey);
  if (geometry.isEmpty() || !restoreGeometry(geometry)) {
    QSize size(1000, 700);
    if (const QScreen* where = screen()) {
      const QSize room = where->availableGeometry().size() * 9 / 10;
      size = size.boundedTo(room).expandedTo(minimumSize());
    }
    resize(size);
  }
  treeSplit_->restoreState(WindowState(kTreeSplitKey));
}

void TMainForm::saveWindowState() {
  SaveWindowState(kGeometryKey, saveGeometry());
  SaveWindowState(kTreeSplitKey, treeSplit_->saveState());
  // The preview's share is kept only while it is shown: hidden, its size says nothing.
  if (PreviewShown()) SaveWindowState(kPreviewSplitKey, previewSplit_->saveState());
}

void TMainForm::updateTitle() {
  setWindowTitle(QStringLiteral("Lumivox  V") + kVersion + QStringLiteral(" - ") + DocumentName() +
                 QStringLiteral("[*]"));
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::Drop: {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget != nullptr && widget->window() == this) {
        modifiedCheck_.start();
        // Input in the page area may have changed the document without a command.
        if (pages_->isAncestorOf(widget)) editsPending_ = true;
      }
      break;
    }
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

TMainForm::~TMainForm() {
  qApp->removeEventFilter(this);
  SetCardSettingsChoice({});
  recoveryTimer_.stop();
  modifiedCheck_.stop();
  showRestored_.stop();
  timer1_.stop();
  simulated_->Stop();
  DetachEditor();
  preview_->ClearPreview();
  if (devicePage_ != nullptr) devicePage_->ShowPanel(nullptr);
  // The panels' links use the socket; close them while it still exists.
  if (document_) {
    for (int i = 0; i < document_->Count(); ++i) CloseLink(*document_->Get(i));
  }
  document_.reset();
  renderer_.reset();
  SetSharedSocket(nullptr);
  SetMessagePump({});
  SysLogClose();
}

QAction* TMainForm::addAction(const QString& name, const QString& text, const QString& icon,
                              void (TMainForm::*slot)()) {
  auto* action = new QAction(actionIcon(icon), text, this);
  action->setObjectName(name);
  if (slot != nullptr)
    connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
  // Any command may change the document: the title's mark is brought up to date after it.
  connect(action, &QAction::triggered, this, [this] { modifiedCheck_.start(); });
  actions_[name] = action;
  return action;
}

QAction* TMainForm::addPageAction(const QString& name, const QString& text, const QString& icon,
                                  uint16_t kind) {
  QAction* action = addAction(name, text, icon, nullptr);
  action->setData(uint(kind));  // the control's tag: the page kind
  if (icon.isEmpty()) action->setIcon(TProgramTree::KindIcon(kind));
  if (name.startsWith(QLatin1String("Tnt"))) {
    action->setToolTip(tr("%1: add a page of this kind to the selected panel or zone, after the "
                          "selected page (nothing is sent until you send it)")
                           .arg(text));
  }
  connect(action, &QAction::triggered, this, [this, kind] { AddPageClick(kind); });
  return action;
}

QAction* TMainForm::Action(const QString& name) const {
  const auto it = actions_.find(name);
  return it != actions_.end() ? it->second : nullptr;
}

void TMainForm::createActions() {
  // Standard key sequences, so the keys are the ones of every other program on this desktop.
  // A platform without a binding of its own for one (Save as outside GNOME and KDE, Quit on
  // some) gets the usual one.
  const auto key = [this](const char* name, QKeySequence::StandardKey standard,
                          const QKeySequence& usual = {}) {
    const QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    Action(QString::fromLatin1(name))->setShortcuts(keys.isEmpty() ? QList{usual} : keys);
  };
  const auto tip = [this](const char* name, const QString& text) {
    Action(QString::fromLatin1(name))->setToolTip(text);
  };
  addAction("New1", tr("&New"), "document-new", &TMainForm::New1Click);
  addAction("Open1", tr("&Open..."), "document-open", &TMainForm::Open1Click);
  addAction("Save1", tr("&Save"), "document-save", nullptr);
  connect(Action("Save1"), &QAction::triggered, this, [this] { Save1Click(); });
  addAction("Saveas1", tr("Save &as..."), "document-save-as", nullptr);
  connect(Action("Saveas1"), &QAction::triggered, this, [this] { Saveas1Click(); });
  addAction("SD1", tr("&Export SD card format"), "sign-uflash", &TMainForm::SD1Click);
  addAction("Hors1", tr("&History file..."), "document-open-recent", &TMainForm::Hors1Click)
      ->setEnabled(false);
  addAction("Exit1", tr("E&xit"), "application-exit", &TMainForm::Exit1Click);
  key("New1", QKeySequence::New);
  key("Open1", QKeySequence::Open);
  key("Save1", QKeySequence::Save);
  key("Saveas1", QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  key("Exit1", QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q));
  tip("Hors1", tr("Open again the program file Lumivox opened last"));
  tip("SD1", tr("Write this panel's pages to led.sd on a memory card or stick, for a sign that "
                "is loaded without a cable"));

  QAction* undo = addAction("Undo1", tr("&Undo"), "edit-undo", &TMainForm::UndoClick);
  undo->setShortcuts(QKeySequence::Undo);
  QAction* redo = addAction("Redo1", tr("&Redo"), "edit-redo", &TMainForm::RedoClick);
  // Ctrl+Shift+Z and Ctrl+Y both, whatever the desktop's own binding.
  QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
  for (const QKeySequence& extra :
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
    if (!redoKeys.contains(extra)) redoKeys.append(extra);
  }
  redo->setShortcuts(redoKeys);
  auto follow = [this](QAction* action, const QString& plain, const QString& named) {
    return [action, plain, named](const QString& step) {
      action->setText(step.isEmpty() ? plain : named.arg(step));
    };
  };
  undo->setEnabled(false);
  redo->setEnabled(false);
  connect(undoStack_, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
  connect(undoStack_, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
  connect(undoStack_, &QUndoStack::undoTextChanged, this,
          follow(undo, tr("&Undo"), tr("&Undo %1")));
  connect(undoStack_, &QUndoStack::redoTextChanged, this,
          follow(redo, tr("&Redo"), tr("&Redo %1")));

  addPageAction("AddTextMsg1", tr("Add &text page"), "", Kinds::Text);
  addPageAction("AddRTFPage1", tr("Add RTL pag&e"), "", Kinds::Rtf);
  addPageAction("Addbitmappage1", tr("Add &bitmap page"), "", Kinds::Image);
  addPageAction("Addtimerpage1", tr("Add t&imer page"), "", Kinds::Timer);
  addPageAction("Add1", tr("Add te&mperature"), "", Kinds::Temperature);
  // "Add clock" has always added a count-down page.
  addPageAction("Addclock1", tr("Add &clock"), "", Kinds::Counter);
  addPageAction("AddGifPage1", tr("Add GI&F page"), "", Kinds::Gif);
  addPageAction("AddAudioPage1", tr("Add audi&o page"), "", Kinds::Audio);
  addPageAction("AddTablePage1", tr("Add table pa&ge"), "", Kinds::Table)->setEnabled(false);
  addAction("Removecurrentitem1", tr("&Delete current item"), "edit-delete",
            &TMainForm::TntToolButton11Click);
  addAction("AddPanel1", tr("Add &panel"), "list-add", &TMainForm::AddPanel1Click);
  addAction("DeletePanel1", tr("De&lete panel"), "list-remove", &TMainForm::DeletePanel1Click);
  addAction("SendCurrentPanelallMsg1", tr("&Send all item to current panel"), "sign-send-all",
            &TMainForm::TntToolButton13Click);
  addAction("SendAllPanels1", tr("Send to &all panels"), "sign-send-all",
            &TMainForm::SendAllPanels1Click);
  addAction("Stopcurrentitem1", tr("Stop curre&nt item"), "", nullptr)->setEnabled(false);
  tip("Removecurrentitem1", tr("Delete the selected page or panel from the program (asks first)"));
  tip("AddPanel1", tr("Add a panel: another sign, with its own card and link"));
  tip("DeletePanel1", tr("Delete the selected panel and its pages from the program"));

  addAction("Language1", tr("&Hardware"), "", &TMainForm::Language1Click);
  addAction("N5", tr("&Brightness"), "", &TMainForm::N5Click);
  addAction("N6", tr("&Zone Setup"), "", &TMainForm::N6Click);
  addAction("N8", tr("&Power"), "", &TMainForm::N8Click);
  addAction("N9", tr("&Timer"), "sign-set-clock", &TMainForm::N9Click);
  addAction("UpdateFW1", tr("&Firmware upgrade"), "", nullptr)->setEnabled(false);
  addAction("HelpContents1", tr("&Manual"), "help-contents", &TMainForm::HelpContentsClick);
  key("HelpContents1", QKeySequence::HelpContents);
  addAction("About2", tr("&About"), "help-about", &TMainForm::About2Click);
  simulated_->SetAction(
      addAction("SimulatedController", tr("Si&mulated controller"), "sign-simulated", nullptr));
  tip("Language1", tr("Read and set the card's size, colours and other hardware settings"));
  tip("N5", tr("Set the sign's brightness on the card"));
  tip("N6", tr("Divide the sign into zones and send the layout to the card"));
  tip("N8", tr("Switch the sign on or off, now or on a schedule"));
  tip("N9", tr("Set the card's clock to this computer's date and time"));
  tip("SimulatedController",
      tr("Simulated controller: run a card inside Lumivox and show its virtual sign; what you "
         "send appears there"));

  // Tool bar buttons.
  addAction("TntToolButton1", tr("Search"), "sign-search", &TMainForm::TntToolButton1Click);
  addAction("TntToolButton9", tr("Return"), "go-home", &TMainForm::TntToolButton9Click);
  addPageAction("TntToolButton4", tr("Text"), "", Kinds::Text);
  addPageAction("TntToolButton5", tr("RTF"), "", Kinds::Rtf);
  addPageAction("TntToolButton6", tr("Image"), "", Kinds::Image);
  // The tool bar's "Clock" adds a date/time page.
  addPageAction("TntToolButton7", tr("Clock"), "", Kinds::Timer);
  addPageAction("TntToolButton8", tr("Tempe"), "", Kinds::Temperature);
  addPageAction("TntToolButton10", tr("Count"), "", Kinds::Counter);
  // Table pages come only from program files.
  addPageAction("TntTableToolBtn", tr("Table"), "", Kinds::Table)->setEnabled(false);
  addPageAction("TntGifToolBtn", tr("Gif"), "", Kinds::Gif);
  addPageAction("TntToolButton15", tr("Audio"), "", Kinds::Audio);
  addAction("TntToolButton11", tr("Del"), "edit-delete", &TMainForm::TntToolButton11Click);
  addAction("TntToolButton13", tr("All"), "sign-send-all", &TMainForm::TntToolButton13Click);
  addAction("TntToolButton2", tr("Clear"), "sign-clear", &TMainForm::TntToolButton2Click);
  addAction("TntToolButton14", tr("Timer", "tool bar"), "sign-set-clock", &TMainForm::N9Click);
  addAction("TntToolButton16", tr("U-Flash"), "sign-uflash", &TMainForm::SD1Click);
  tip("TntToolButton1",
      tr("Search: look for control cards on the serial ports and the network, and connect this "
         "panel to the one you choose"));
  tip("TntToolButton9", tr("Return: go back to the panel of the selected page"));
  const QString tableTip =
      tr("Table pages cannot be added on their own. To show a table, add an Audio page and "
         "use Sheet > 新建表格 (New table) in its editor; table pages in a program file open as "
         "they are.");
  tip("TntTableToolBtn", tableTip);
  tip("AddTablePage1", tableTip);
  const QString audioTip =
      tr("Add an audio page: text the card speaks as it shows it (enabled "
         "when the connected card plays audio)");
  tip("TntToolButton15", tr("Audio: %1").arg(audioTip));
  tip("AddAudioPage1", audioTip);
  // The Edit menu's audio command is there exactly when the tool bar's is.
  connect(Action("TntToolButton15"), &QAction::enabledChanged, Action("AddAudioPage1"),
          &QAction::setEnabled);
  tip("TntToolButton11", tr("Del: delete the selected page or panel from the program (asks "
                            "first); the sign shows it until you send again"));
  tip("TntToolButton13", tr("All: send every page of this panel to the card, replacing what it "
                            "shows"));
  tip("SendCurrentPanelallMsg1", Action("TntToolButton13")->toolTip());
  tip("SendAllPanels1", tr("Send to all panels: send every page of every panel to its own card, "
                           "all signs at once, with a list of how far each has come"));
  tip("TntToolButton2", tr("Clear: erase every page on this panel's card, so the sign goes dark "
                           "(asks first; the program keeps its pages)"));
  tip("TntToolButton14", tr("Timer: set the card's clock to this computer's date and time"));
  tip("TntToolButton16", tr("U-Flash: write this panel's pages to led.sd on a memory card or "
                            "stick, for a sign that is loaded without a cable"));

  // The tree's pop-up menu. Delete works on the tree's selection while the tree has the focus,
  // and only there: in an editor the key edits text.
  addAction("Moveup1", tr("上移"), "go-up", &TMainForm::Moveup1Click);
  addAction("MoveDown1", tr("下移"), "go-down", &TMainForm::MoveDown1Click);
  addAction("Delete1", tr("删除"), "edit-delete", &TMainForm::TntToolButton11Click);
  Action("Delete1")->setShortcut(QKeySequence::Delete);
  Action("Delete1")->setShortcutContext(Qt::WidgetShortcut);
}

void TMainForm::createMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  for (const char* name : {"New1", "Open1"}) file->addAction(Action(name));
  recentMenu_ =
      file->addMenu(StandardIcon(QStringLiteral("document-open-recent")), tr("Open &recent"));
  recentMenu_->setObjectName(QStringLiteral("RecentMenu"));
  connect(recentMenu_, &QMenu::aboutToShow, this, &TMainForm::fillRecentMenu);
  for (const char* name : {"Save1", "Saveas1"}) file->addAction(Action(name));
  file->addSeparator();
  file->addAction(Action("SD1"));
  file->addSeparator();
  file->addAction(Action("Hors1"));
  file->addSeparator();
  file->addAction(Action("Exit1"));

  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  edit->addAction(Action("Undo1"));
  edit->addAction(Action("Redo1"));
  edit->addSeparator();
  for (const char* name : {"AddTextMsg1", "AddRTFPage1", "Addbitmappage1", "Addtimerpage1", "Add1",
                           "Addclock1", "AddGifPage1", "AddAudioPage1", "AddTablePage1"}) {
    edit->addAction(Action(name));
  }
  // A disabled entry's tool tip tells where table pages come from.
  edit->setToolTipsVisible(true);
  edit->addSeparator();
  edit->addAction(Action("Removecurrentitem1"));
  edit->addSeparator();
  edit->addAction(Action("AddPanel1"));
  edit->addAction(Action("DeletePanel1"));
  edit->addSeparator();
  edit->addAction(Action("SendCurrentPanelallMsg1"));
  edit->addAction(Action("SendAllPanels1"));
  edit->addAction(Action("Stopcurrentitem1"));

  QMenu* setup = menuBar()->addMenu(tr("&Setup"));
  for (const char* name : {"Language1", "N5", "N6", "N8", "N9"}) setup->addAction(Action(name));
  setup->addSeparator();
  setup->addAction(Action("UpdateFW1"));
  setup->addSeparator();
  setup->addAction(Action("SimulatedController"));

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->addAction(Action("HelpContents1"));
  help->addSeparator();
  help->addMenu(createLanguageMenu());
  help->addSeparator();
  help->addAction(Action("About2"));

  popup_ = new QMenu(this);
  popup_->setObjectName(QStringLiteral("PopupMenu1"));
  for (const char* name : {"Moveup1", "MoveDown1", "Delete1"}) popup_->addAction(Action(name));
}

QMenu* TMainForm::createLanguageMenu() {
  auto* menu = new QMenu(tr("&Language"), this);
  menu->setObjectName(QStringLiteral("LanguageMenu"));
  auto* group = new QActionGroup(menu);
  const TLanguage current = StartLanguage();
  // Each language is named in itself, so an operator who cannot read the other finds his own.
  const std::pair<const char*, TLanguage> choices[] = {{"LanguageEnglish", TLanguage::English},
                                                       {"LanguageChinese", TLanguage::Chinese}};
  for (const auto& [name, language] : choices) {
    auto* action = new QAction(
        language == TLanguage::Chinese ? QStringLiteral("中文") : QStringLiteral("English"), group);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(true);
    action->setChecked(language == current);
    connect(action, &QAction::triggered, this, [this, language] { ChooseLanguage(language); });
    actions_[QLatin1String(name)] = action;
    menu->addAction(action);
  }
  return menu;
}

void TMainForm::ChooseLanguage(TLanguage language) {
  SaveWindowLanguageSetting(LanguageCode(language));
  ShowStatusNote(language == TLanguage::Chinese
                     ? tr("The window will be in 中文 from the next start.")
                     : tr("The window will be in English from the next start."));
}

QMenu* TMainForm::RecentMenu() {
  fillRecentMenu();
  return recentMenu_;
}

void TMainForm::fillRecentMenu() {
  recentMenu_->clear();
  const QStringList files = RecentFiles();
  int number = 0;
  for (const QString& path : files) {
    ++number;
    const bool missing = !QFileInfo::exists(path);
    // "&1 show.zyr", the folder beside it; a file that is gone says so and can be taken off.
    QString text = QStringLiteral("&%1 %2").arg(number).arg(QFileInfo(path).fileName());
    if (missing) text += tr(" (missing)");
    QAction* entry = recentMenu_->addAction(text);
    entry->setData(path);
    entry->setToolTip(QDir::toNativeSeparators(path));
    entry->setStatusTip(missing ? tr("%1 no longer exists; choose it to take it off the list")
                                      .arg(QDir::toNativeSeparators(path))
                                : QDir::toNativeSeparators(path));
    entry->setProperty("missing", missing);
    if (missing) {
      QFont font = entry->font();
      font.setItalic(true);
      entry->setFont(font);
    }
    connect(entry, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
  }
  recentMenu_->setToolTipsVisible(true);
  if (files.isEmpty()) recentMenu_->addAction(tr("No recent files"))->setEnabled(false);
  recentMenu_->addSeparator();
  QAction* prune = recentMenu_->addAction(tr("Remove &missing files"));
  prune->setObjectName(QStringLiteral("RemoveMissingRecent"));
  prune->setEnabled(std::any_of(files.begin(), files.end(),
                                [](const QString& path) { return !QFileInfo::exists(path); }));
  connect(prune, &QAction::triggered, this, [] {
    for (const QString& path : RecentFiles()) {
      if (!QFileInfo::exists(path)) RemoveRecentFile(path);
    }
  });
  QAction* clear = recentMenu_->addAction(tr("&Clear the list"));
  clear->setObjectName(QStringLiteral("ClearRecent"));
  clear->setEnabled(!files.isEmpty());
  connect(clear, &QAction::triggered, this, [] { ClearRecentFiles(); });
}

void TMainForm::HelpContentsClick() {
  if (manual_ == nullptr) {
    manual_ = new THelpWindow(this);
    manual_->setAttribute(Qt::WA_DeleteOnClose);
  }
  manual_->show();
  manual_->raise();
  manual_->activateWindow();
}

void TMainForm::createToolBar() {
  QToolBar* bar = addToolBar(tr("Tools"));
  toolBar_ = bar;
  bar->setObjectName(QStringLiteral("ToolBar1"));
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  bar->setMovable(false);
  const char* const names[] = {"TntToolButton1",
                               "TntToolButton9",
                               "|",
                               "TntToolButton4",
                               "TntToolButton5",
                               "TntToolButton6",
                               "TntToolButton7",
                               "TntToolButton8",
                               "TntToolButton10",
                               "TntTableToolBtn",
                               "TntGifToolBtn",
                               "TntToolButton15",
                               "|",
                               "TntToolButton11",
                               "|",
                               "TntToolButton13",
                               "SendAllPanels1",
                               "TntToolButton2",
                               "TntToolButton14",
                               "TntToolButton16",
                               "|",
                               "SimulatedController"};
  for (const char* name : names) {
    if (name[0] == '|') {
      bar->addSeparator();
    } else {
      QAction* action = Action(name);
      // A caption under a tool button has no Alt letter: "发送到所有面板(&A)" shows without its
      // "(A)", "Send to &all panels" without the underline.
      if (action->iconText() == QAction(action->text()).iconText())
        action->setIconText(ToolBarCaption(action->text()));
      bar->addAction(action);
    }
  }
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  fitToolBar();
}

void TMainForm::fitToolBar() {
  if (toolBar_ == nullptr) return;
  // Least used first; the send, clear and SD-card buttons never lose their captions.
  const char* const folding[] = {"SimulatedController", "TntToolButton15", "TntTableToolBtn",
                                 "TntToolButton10",     "TntToolButton8",  "TntGifToolBtn",
                                 "TntToolButton7",      "TntToolButton9",  "TntToolButton1",
                                 "TntToolButton16",     "TntToolButton11", "TntToolButton6",
                                 "TntToolButton5",      "TntToolButton4"};
  std::vector<QToolButton*> buttons;
  for (const char* name : folding) {
    if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(Action(name)))) {
      button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      buttons.push_back(button);
    }
  }
  const auto needed = [this] {
    int width = 0;
    const int spacing = toolBar_->layout() ? toolBar_->layout()->spacing() : 0;
    for (QAction* action : toolBar_->actions()) {
      if (!action->isVisible()) continue;
      QWidget* widget = toolBar_->widgetForAction(action);
      width += (widget ? widget->sizeHint().width() : 8) + spacing;
    }
    return width + toolBar_->contentsMargins().left() + toolBar_->contentsMargins().right();
  };
  for (QToolButton* button : buttons) {
    if (needed() <= width()) break;
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
}

void TMainForm::createPages() {
  tree_ = new TProgramTree(this);
  tree_->setObjectName(QStringLiteral("TntTreeView1"));
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  tree_->setMinimumWidth(160);
  connect(tree_, &QTreeWidget::itemClicked, this, [this] { TntTreeView1Click(); });
  tree_->addAction(Action("Delete1"));
  // The pop-up's commands (and the Delete key) follow the selection, not the last pop-up.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { PopupMenu1Popup(); });
  // Enter on a node chosen with the keyboard shows it as a click does.
  connect(tree_, &QTreeWidget::itemActivated, this, [this] { TntTreeView1Click(); });
  connect(tree_, &TProgramTree::rightPressed, this, &TMainForm::TntTreeView1MouseDown);
  connect(tree_, &TProgramTree::nodeDropped, this, &TMainForm::TntTreeView1DragDrop);
  connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    PopupMenu1Popup();
    popup_->popup(tree_->viewport()->mapToGlobal(at));
  });

  // The page area: one page per index, switched only by the program (no tab headers).
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl1"));
  std::vector<QWidget*> areaPages(PageArea::Count, nullptr);
  for (const TPageEditorSlot& slot : PageEditorSlots()) {
    TPageEditor* editor = slot.create(*this);
    editors_[slot.kind] = editor;
    areaPages[slot.pageIndex] = editor;
  }
  devicePage_ = parts_.createDevicePage(*this);
  zonePage_ = parts_.createZonePage(*this);
  areaPages[PageArea::DeviceProperty] = devicePage_;
  areaPages[PageArea::Zone] = zonePage_;
  areaPages[PageArea::DeviceWell] = new TDeviceWellFrame;
  for (QWidget*& page : areaPages) {
    if (page == nullptr) page = new QWidget;  // page 4, "Clock": never used, left empty
    pages_->addWidget(page);
  }

  preview_ = new TPreviewFrame(this);
  auto* right = new QSplitter(Qt::Vertical, this);
  right->setObjectName(QStringLiteral("PreviewSplitter"));
  previewSplit_ = right;
  right->addWidget(pages_);
  right->addWidget(preview_);
  right->setStretchFactor(0, 3);
  right->setStretchFactor(1, 2);
  right->setChildrenCollapsible(false);
  preview_->hide();

  auto* split = new QSplitter(Qt::Horizontal, this);
  split->setObjectName(QStringLiteral("TreeSplitter"));
  treeSplit_ = split;
  split->addWidget(tree_);
  split->addWidget(right);
  split->setStretchFactor(1, 1);
  split->setSizes({220, 780});
  setCentralWidget(split);

  status0_ = new QLabel(tr("FreeSpace:"), this);
  status0_->setObjectName(QStringLiteral("StatusField0"));
  status0_->setMinimumWidth(300);
  status1_ = new QLabel(this);
  status1_->setObjectName(QStringLiteral("StatusField1"));
  status1_->setMinimumWidth(100);
  status1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  statusBar()->addWidget(status0_);
  statusBar()->addPermanentWidget(status1_, 1);
  // Tab goes from the tree through the page shown, as its layout reads, to the preview.
  SetTabOrderByLayout(split);
}

QLabel* TMainForm::StatusField(int index) const { return index == 0 ? status0_ : status1_; }

bool TMainForm::PreviewShown() const { return !preview_->isHidden(); }

void TMainForm::SetPreviewVisible(bool visible) {
  const bool appearing = visible && preview_->isHidden();
  preview_->setVisible(visible);
  if (!appearing) return;
  // The share the operator gave the preview last time, once it is shown (hidden, a splitter
  // keeps no sizes for it).
  if (!previewRestored_) {
    previewRestored_ = true;
    previewSplit_->restoreState(WindowState(kPreviewSplitKey));
  }
  // The preview is what the sign will show: it never comes back as a sliver under the editor.
  const QList<int> sizes = previewSplit_->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  if (total > 0 && sizes.value(1) < total / 4)
    previewSplit_->setSizes({total * 3 / 5, total * 2 / 5});
}

void TMainForm::ShowPageArea(int index) { pages_->setCurrentIndex(index); }

void TMainForm::RunDisabled(const std::function<void()>& work) {
  // Nested flows (an editor's button inside a command) enable the window only at the end of
  // the outermost one.
  const bool outermost = !busy_;
  busy_ = true;
  if (outermost) {
    ++disabledRuns_;
    setEnabled(false);
  }
  try {
    work();
  } catch (const std::exception& error) {
    AppPrompts().ShowWarning(QString::fromLocal8Bit(error.what()));
  }
  if (outermost) {
    QCoreApplication::processEvents();
    setEnabled(true);
    busy_ = false;
    refitPendingPanels();
    // A transfer may have taken a while and changed the panel: the work is copied aside.
    if (startupDone_) SaveRecoveryCopy();
  }
}

void TMainForm::refitPendingPanels() {
  if (busy_ || pendingRefit_.empty()) return;
  for (int i = 0; i < document_->Count(); ++i) {
    TZYRPanel* panel = document_->Get(i);
    if (pendingRefit_.count(panel->Serial) > 0) RefitPicturePages(*panel);
  }
  pendingRefit_.clear();
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (startupDone_ || timer1_.isActive()) return;
  updateTitle();
  setEnabled(false);
  timer1_.start();
  Action("TntToolButton15")->setEnabled(false);
}

void TMainForm::Timer1Timer() {
  timer1_.stop();
  if (startupDone_) return;
  startupDone_ = true;
  setEnabled(false);
  if (!pendingWarning_.isEmpty()) {
    const QString text = pendingWarning_;
    pendingWarning_.clear();
    AppPrompts().ShowWarning(text);
  }
  // Work a crashed run left behind is offered before anything talks to a controller.
  offerRecoveryCopies();
  recoveryTimer_.start();
  if (document_->Count() == 0) {
    setEnabled(true);
    return;
  }
  TZYRPanel* panel = document_->Get(0);
  panel->BaudRate = LineSpeed();
  bool connected = false;
  try {
    connected = ConnectPanel(*panel, true);
  } catch (...) {
    AppPrompts().ShowMessage(QString());
    connected = false;
  }
  // Nothing answering stays quiet at start-up, but a port refused as the system console is told:
  // otherwise the panel would look merely switched off.
  if (!connected && !panel->IsNetworkLink() && !ConsolePortProblem(ComPort).isEmpty())
    AppPrompts().ShowMessage(CannotConnectMessage(*panel));
  if (!connected && options_.offerSimulatedController)
    connected = simulated_->OfferAtStartUp(*panel);
  if (!connected && (SerialPortNames().size() > 1 || panel->IsNetworkLink())) {
    openSearchDialog(*panel);
  }
  try {
    RefreshView();
    if (document_->Count() > 0) AskZoneSetup(*document_->Get(0));
  } catch (...) {
  }
  if (document_->Count() > 0) CheckAudioSupport(document_->Get(0)->VersionText);
  setEnabled(true);
}

void TMainForm::AskZoneSetup(TZYRPanel& panel) {
  if (panel.ZonesSet) return;
  if (!AppPrompts().AskYesNo(tr("你的分区卡未设置分区,点击'是'设置分区.点击'否'设置为不分区"),
                             tr("是否现在分区?"))) {
    return;
  }
  ShowPageArea(PageArea::DeviceProperty);
  devicePage_->ShowPanel(&panel);
  SetPreviewVisible(false);
  ShowFreeSpace();
  devicePage_->ZoneSetupCommand();
}

void TMainForm::ShowStatusNote(const QString& text) {
  constexpr int kNoteMs = 15000;
  statusBar()->showMessage(text, kNoteMs);
}

void TMainForm::CheckAudioSupport(const QString& versionText) {
  Action("TntToolButton15")->setEnabled(versionText.startsWith(QStringLiteral("VEXA-58 V")));
}

void TMainForm::About2Click() {
  AppPrompts().ShowMessage(tr("Version :V") + kVersion, QStringLiteral(" "));
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // A flow that talks to a controller runs inside this window's handlers; it ends first.
  if (busy_) {
    event->ignore();
    return;
  }
  timer1_.stop();
  CommitEditor();
  if (!saveOnClose()) {
    event->ignore();
    return;
  }
  closing_ = true;
  recoveryTimer_.stop();
  saveWindowState();
  // "LastFile" keeps naming the last real file when the document was untitled.
  if (!fileName_.isEmpty()) writeLastFile();
  DetachEditor();
  simulated_->Stop();
  event->accept();
}

TPageEditor* TMainForm::EditorForKind(uint16_t kind) const {
  const auto it = editors_.find(kind);
  return it != editors_.end() ? it->second : nullptr;
}

TPageEditor* TMainForm::activeEditor() const {
  return qobject_cast<TPageEditor*>(pages_->currentWidget());
}

// Search, Hardware, Brightness, Zone Setup, Power: the controller parts do the work.
void TMainForm::TntToolButton1Click() {
  TZYRPanel* panel = CurrentPanel();
  if (panel == nullptr) return;
  openSearchDialog(*panel);
  devicePage_->ShowPanel(panel);
  AskZoneSetup(*panel);
  RefreshView();
}

void TMainForm::Language1Click() {
  devicePage_->HardwareCommand();
  TntTreeView1Click();
}

void TMainForm::N5Click() { devicePage_->BrightnessCommand(); }

void TMainForm::N6Click() { devicePage_->ZoneSetupCommand(); }

void TMainForm::N8Click() {
  TZYRPanel* panel = CurrentPanel();
  if (panel != nullptr) parts_.openPowerDialog(*this, *panel);
}

TSndProgressForm* TMainForm::ProgressForm() const { return progressForm_.data(); }
