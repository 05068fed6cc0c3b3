// TMainForm: the one window. It owns the document, the program tree, the page area (one page
// per editor, switched only by the program), the preview, the status bar and every command of
// the menus and the tool bar; it runs the start-up step, the send flows and the closing
// sequence. Its handlers keep the names of the controls they belong to.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "app/app_language.h"
#include "app/dialogs/controller_parts.h"
#include "app/window_host.h"
#include "model/document.h"
#include "model/document_state.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTcpSocket;
class QToolBar;
class QTreeWidgetItem;
class QUndoStack;
class TDevicePage;
class TPageEditor;
class TProgramTree;
class TSimulatedController;
class TSndProgressForm;
class TFleetProgressForm;
class TZonePage;

struct TMainFormOptions {
  // A program file to open instead of "LastFile" (the command-line argument).
  QString fileToOpen;
  // The controller pages and dialogs (the discovery dialog among them); unset: ControllerParts().
  std::optional<TControllerParts> controllerParts;
  // The drive dialog of the SD-card export: the path of the file to write, or empty text when
  // the operator cancelled. Empty: TSDCardForm.
  std::function<QString()> chooseSdCardFile;
  // The start-up step offers the simulated controller when the first connection fails.
  bool offerSimulatedController = false;
  // How often unsaved work is copied into the recovery folder; 0: "RecoverySeconds" of
  // section "APP" in "Tiv305.ini", 30 s when it is not set.
  int recoveryIntervalMs = 0;
};

// The question asked when a card's parameters or zones differ from its panel's: "The card at
// 127.0.0.1:5999 reports 512 x 64, one colour, no zones; panel PANEL1 is 128 x 32, two colours,
// 2 zones."
QString CardSettingsQuestion(const TZYRPanel& panel, const THWParam& cardParam,
                             const std::vector<TZoneRect>& cardZones);

// A menu command's text as a tool button's caption: no Alt letter ("发送到所有面板(&A)" gives
// "发送到所有面板", "Send to &all panels" gives "Send to all panels") and no trailing dots.
QString ToolBarCaption(const QString& menuText);

class TMainForm : public QMainWindow, public TWindowHost {
  Q_OBJECT

 public:
  static constexpr int kStartupDelayMs = 200;

  explicit TMainForm(TMainFormOptions options = {}, QWidget* parent = nullptr);
  ~TMainForm() override;

  // TWindowHost.
  QWidget* MainWindow() override { return this; }
  TZYRPanels& Document() override { return *document_; }
  TZYRPanel* CurrentPanel() override;
  TPreviewFrame& Preview() override { return *preview_; }
  TRTFDecodeUnit& Renderer() override { return *renderer_; }
  void RunDisabled(const std::function<void()>& work) override;
  bool SendCurrentPage(bool insert) override;
  bool DeleteCurrentPage() override;
  void SendZoneLayout(TZYRPanel& panel) override;
  void RefreshView() override;
  void DetachEditor() override;
  void ShowFreeSpace() override;
  void RefreshNodeCaption() override;
  void RefreshZonePreviews() override;
  void CheckAudioSupport(const QString& versionText) override;
  void ShowStatusNote(const QString& text) override;

  // The selection, the page area and the editor, which only the window itself drives.
  // The page of the selected tree node, or null.
  TZYRSendMsg* CurrentPage();
  void SetPreviewVisible(bool visible);
  // Shows the selected node's page, panel or document in the page area.
  void TntTreeView1Click();
  void CommitEditor();
  void ShowPageArea(int index);
  // Asks whether to set up zones now when the controller reported none.
  void AskZoneSetup(TZYRPanel& panel);

  // Document commands.
  // File > New: after asking to save changes, an untitled document with one panel on the
  // first panel's link.
  void New1Click();
  // File > Open: loads a chosen program file, after asking to save changes.
  void Open1Click();
  // True when the document was written (or the operator chose to keep a damaged file).
  bool Save1Click();
  // File > Save as: saves under a name the operator chooses (".zyr" added when missing).
  bool Saveas1Click();
  // File > History file: reopens the last file, after asking to save changes.
  void Hors1Click();
  // Opens a file of the recent-files list; a file that no longer exists is offered for removal
  // from the list instead.
  void OpenRecentFile(const QString& path);
  // F1: the manual in its own window.
  void HelpContentsClick();
  // File > Exit: closes the window (which asks to save changes).
  void Exit1Click() { close(); }
  void ReopenLastFile(bool open);
  // Whether the document differs from what was last loaded or saved (the editor's content
  // included); also sets the title's modified mark.
  bool IsModified();
  // The file name shown to the operator, or "Untitled".
  QString DocumentName() const;
  // Edit > Undo / Redo. With the keyboard focus in a text field they act on the field's own
  // text, as its Ctrl+Z does; otherwise on the document. Nothing is sent to a card.
  void UndoClick();
  void RedoClick();
  QUndoStack& UndoStack() { return *undoStack_; }
  // Records what the operator changed since the last step as a step of its own (the editor's
  // content included).
  void RecordPendingEdits();
  // Writes the recovery copy now when there are unsaved changes (normally run by a timer and
  // after each transfer).
  void SaveRecoveryCopy();

  // Tree commands.
  void BuildProgramTree();
  // An add-page command of the Edit menu or tool bar: the handler of `kind`'s own button.
  void AddPageClick(uint16_t kind);
  // Adds a text-like page (text, clock, timer, temperature, count-down, rich text) of `kind`.
  void TntToolButton4Click(uint16_t kind);
  // Tool bar "Image": adds an image page, black at its zone's size.
  void TntToolButton6Click();
  // Tool bar "Gif": adds an animation page.
  void TntGifToolBtnClick();
  // Tool bar "Audio": adds an audio page.
  void TntToolButton15Click();
  // Tool bar "Del" (and Edit > Delete current item, pop-up "删除"): deletes the selected
  // page or panel after asking.
  void TntToolButton11Click();
  // Edit > Add panel: adds a panel and shows its property page.
  void AddPanel1Click();
  // Edit > Delete panel: deletes the selection's panel.
  void DeletePanel1Click();
  // Pop-up "上移" / "下移": moves the selected page one place up or down in its panel.
  void Moveup1Click();
  void MoveDown1Click();
  // Tool bar "Return": selects the current panel's node.
  void TntToolButton9Click();
  // Before the tree's pop-up menu shows: enables what applies to the selection.
  void PopupMenu1Popup();
  // A press on a tree node selects it and shows its page.
  void TntTreeView1MouseDown(QTreeWidgetItem* node);
  // Whether `dragged` may be dragged at all (pages only).
  bool TntTreeView1DragOver(QTreeWidgetItem* dragged) const;
  // Drops a page onto another node of the same panel: it moves there, taking that zone.
  void TntTreeView1DragDrop(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
  bool CheckFreeSpace(TZYRPanel& panel);
  QString UniquePanelName() const { return document_->UniquePanelName(); }

  // Controller commands.
  // Tool bar "All": sends every page of the current panel, with the progress form.
  void TntToolButton13Click();
  // Sends every panel to its own card at once ("Send to all panels").
  void SendAllPanels1Click();
  // Tool bar "Clear": clears the controller's pages after asking.
  void TntToolButton2Click();
  // Setup > Timer (tool bar "Timer"): sets the controller's clock to this computer's.
  void N9Click();
  // Tool bar "Search": controller discovery for the current panel, then its property page.
  void TntToolButton1Click();
  // Setup > Hardware: the property page's hardware command, then the selection again.
  void Language1Click();
  // Setup > Brightness: the property page's brightness command.
  void N5Click();
  // Setup > Zone Setup: the property page's zone setup (the zone editor).
  void N6Click();
  // Setup > Power: the power schedule dialog for the current panel.
  void N8Click();
  // File > Export SD card format (tool bar "U-Flash"): writes the pages for an SD card or
  // USB flash drive to a chosen file.
  void SD1Click();
  // Help > About: the version box.
  void About2Click();
  // Help > Language: remembers the operator's language, used from the next start on.
  void ChooseLanguage(TLanguage language);

  // The start-up step (normally run by Timer1, 200 ms after the window is shown).
  void Timer1Timer();

  // State for the tests and the controller pages.
  QString CurrentFileName() const { return fileName_; }
  bool DocumentDamaged() const { return damaged_; }
  TProgramTree* Tree() const { return tree_; }
  QStackedWidget* PageStack() const { return pages_; }
  TPageEditor* EditorForKind(uint16_t kind) const;
  TDevicePage* DevicePage() const { return devicePage_; }
  TZonePage* ZonePage() const { return zonePage_; }
  QAction* Action(const QString& name) const;
  // File > Recent files, as it shows now.
  QMenu* RecentMenu();
  QSplitter* TreeSplitter() const { return treeSplit_; }
  QSplitter* PreviewSplitter() const { return previewSplit_; }
  QLabel* StatusField(int index) const;
  QTimer& StartupTimer() { return timer1_; }
  QTimer& RecoveryTimer() { return recoveryTimer_; }
  TSndProgressForm* ProgressForm() const;
  TFleetProgressForm* FleetProgressForm() const;
  bool PreviewShown() const;
  // Number of times the window was disabled for a controller flow and enabled again.
  int DisabledRuns() const { return disabledRuns_; }
  TSimulatedController& SimulatedController() { return *simulated_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Input in the window schedules a look at whether the document changed.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createActions();
  void createMenus();
  QMenu* createLanguageMenu();
  void createToolBar();
  void createPages();
  void fillRecentMenu();
  // Geometry and splitters as the operator left them at the last close (sizes that no longer fit
  // the screen are brought back onto it).
  void restoreWindowState();
  void saveWindowState();
  // Loads `path` as the document after the operator chose it (Open, recent files).
  void openChosenFile(const QString& path);
  QAction* addAction(const QString& name, const QString& text, const QString& themeIcon,
                     void (TMainForm::*slot)());
  QAction* addPageAction(const QString& name, const QString& text, const QString& themeIcon,
                         uint16_t kind);

  // Program file handling. Saving takes the file's lock (as lumivox-cli's editing commands do)
  // and asks before writing over a file that changed on disk since the window read it.
  bool saveTo(const QString& path);
  bool changedOnDisk(const QString& path) const;
  // Loads `path`; on failure the document is unchanged. Warnings are shown at once, or kept
  // for the start-up step while the window is being created.
  bool loadFile(const QString& path, bool atCreation);
  // Saves at close; false when the window should stay open.
  bool saveOnClose();
  void showWarning(const QString& text);
  // Everything that points into the document lets go (before panels or pages are destroyed).
  void forgetDocumentViews();
  void writeLastFile();
  // Status field 1 and the window title, after the file name changed.
  void updateFileStatus();
  void updateTitle();
  // Before the document is replaced: true when it may go (unchanged, saved, or the operator
  // discarded the changes).
  bool maybeSaveChanges();
  // The document as it is now counts as saved.
  void markClean();
  QByteArray documentFingerprint();
  // The document's state for undo, with what the card last said of itself and the simulated
  // controller's link left out (as in the fingerprint).
  TDocumentState captureState();
  // Pushes a step when `state` differs from the last step's; `label` names it (empty: after
  // what the page area shows).
  void recordStep(const TDocumentState& state, const QString& label);
  void recordStepNow(const QString& label);
  // Runs a command as one step named `label`; edits made before it are a step of their own.
  void undoable(const QString& label, const std::function<void()>& command);
  // Puts the document in `state` and selects the node at `selection` (undo and redo).
  void restoreState(const TDocumentState& state, const QList<int>& selection);
  // Shows the page of the node selected after undo or redo.
  void showRestoredSelection();
  // Brings the tree in line with the document after a restore: only the panels that changed
  // are built again.
  void refreshTreeAfterRestore(const std::vector<const TZYRPanel*>& panelsBefore,
                               const TDocumentState& before);
  QTreeWidgetItem* makePanelTree(TZYRPanel* panel) const;
  // Brings `root`, a panel's branch, in line with `panel` node by node when the branch has the
  // shape makePanelTree would give it; false, with nothing changed, when it has not.
  static bool updatePanelTree(QTreeWidgetItem* root, TZYRPanel* panel);
  // A loaded document starts a new history.
  void resetUndo();
  QList<int> selectionPath() const;
  void selectPath(const QList<int>& path);
  // The program file's first bytes are not a program file's: says so and returns true.
  bool refuseForeignFile(const QString& path);
  void removeRecoveryCopy(const QString& programPath);
  // At start-up, before anything connects: offers unsaved work left by a run that crashed.
  void offerRecoveryCopies();
  // True when the operator left the recovery copy of `programPath` for later at start-up.
  bool holdsRecoveryCopyOf(const QString& programPath) const;

  // Tree helpers.
  QTreeWidgetItem* selectedNode() const;
  void selectNode(QTreeWidgetItem* node);
  // Adds a page of `kind` at the selection (the add commands); null when nothing was added.
  TZYRSendMsg* addPageOfKind(uint16_t kind, bool eightPixelCheck);
  TZYRSendMsg* addPageNow(uint16_t kind, bool eightPixelCheck);
  int targetZone(TZYRPanel*& panel, QTreeWidgetItem*& parentNode) const;
  QTreeWidgetItem* panelNodeOf(const TZYRPanel* panel) const;
  void deletePanelNode(QTreeWidgetItem* panelNode);
  void deletePageNode(QTreeWidgetItem* node);
  TPageEditor* activeEditor() const;

  void setSendAllProgress(int percent);
  // Runs a send to one panel or to all with the window in use: it repaints, scrolls, opens its
  // menus and shows pages, while what would change the program being sent or start another
  // transfer is disabled (the commands, the page area's editing, dragging pages in the tree).
  void runSending(const std::function<void()>& send);
  void openSearchDialog(TZYRPanel& panel) { parts_.openSearchDialog(*this, panel); }

  TMainFormOptions options_;
  TControllerParts parts_;
  std::unique_ptr<TZYRPanels> document_;
  std::unique_ptr<TRTFDecodeUnit> renderer_;
  QTcpSocket* socket_ = nullptr;
  // Empty for an untitled document (after New).
  QString fileName_;
  // The document as last loaded or saved (empty: restored work, never saved).
  QByteArray cleanFingerprint_;
  // The undo history, the document's state after its last step and the selection then, and
  // the panels that left the document while a step could still bring them back.
  QUndoStack* undoStack_ = nullptr;
  TDocumentState undoBaseline_;
  QList<int> baselineSelection_;
  TSparePanels sparePanels_;
  bool restoring_ = false;
  // Input reached the page area since the last step was taken.
  bool editsPending_ = false;
  QTimer showRestored_;
  // The name of the step of the command running now.
  QString stepLabel_;
  QTimer recoveryTimer_;
  QTimer modifiedCheck_;
  // The digest of fileName_'s bytes as the window last read or wrote them (empty: no such
  // file), and whether it is known; a differing file on disk was written by someone else.
  QByteArray diskDigest_;
  bool diskKnown_ = false;
  bool damaged_ = false;
  bool saveFailed_ = false;
  // Narrow windows (large scaling): the less used tool-bar buttons lose their captions first, so
  // the send, clear and SD-card buttons stay on the bar.
  void fitToolBar();
  QToolBar* toolBar_ = nullptr;
  // The operator's answer to the card-settings question, per panel (by serial), for the card's
  // values it was given for.
  struct TCardAnswer {
    THWParam param;
    std::vector<TZoneRect> zones;
    bool useCard = false;
  };
  std::map<uint64_t, TCardAnswer> cardAnswers_;
  // Panels that took the card's settings: their picture and GIF pages are fitted to the new
  // zones when no transfer runs.
  std::set<uint64_t> pendingRefit_;
  void refitPendingPanels();
  // The operator cancelled a question or the file choice of the save under way.
  bool saveCancelled_ = false;
  QString pendingWarning_;
  // Recovery copies the operator chose to decide on later, by program file (absolute; empty for
  // the untitled one): never removed or overwritten here.
  QHash<QString, QString> heldRecoveryCopies_;
  bool startupDone_ = false;
  bool busy_ = false;
  // A send runs with the window in use (runSending).
  bool sending_ = false;
  bool closing_ = false;
  int disabledRuns_ = 0;

  TProgramTree* tree_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  TPreviewFrame* preview_ = nullptr;
  QMenu* popup_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QSplitter* treeSplit_ = nullptr;
  QSplitter* previewSplit_ = nullptr;
  QPointer<QWidget> manual_;
  bool previewRestored_ = false;
  QLabel* status0_ = nullptr;
  QLabel* status1_ = nullptr;
  std::map<QString, QAction*> actions_;
  std::map<uint16_t, TPageEditor*> editors_;
  // Whether an editor may hold a page (set when one is given a page, cleared by DetachEditor).
  bool editorAttached_ = true;
  TDevicePage* devicePage_ = nullptr;
  TZonePage* zonePage_ = nullptr;
  QPointer<TSndProgressForm> progressForm_;
  QPointer<TFleetProgressForm> fleetForm_;
  QTimer timer1_;
  // "Simulated controller" (simulated_controller.h).
  std::unique_ptr<TSimulatedController> simulated_;
};
