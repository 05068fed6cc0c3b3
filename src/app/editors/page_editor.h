// The one interface of every page editor in the page area: load a page of a panel, store the
// editor's content into it, detach from it. The main form switches editors through it without
// knowing them; each editor embeds a TSendMsgPropertyFrame for the page's property block.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

class TWindowHost;
class TZYRPanel;
class TZYRSendMsg;

class TPageEditor : public QWidget {
  Q_OBJECT

 public:
  explicit TPageEditor(TWindowHost& host, QWidget* parent = nullptr)
      : QWidget(parent), Host(host) {}

  // Shows `page` of `panel` (both stay owned by the document) and hands its bitmap to the
  // preview. Called with the page still attached when the view is refreshed.
  virtual void LoadPage(TZYRSendMsg* page, TZYRPanel* panel) = 0;
  // Writes what the editor holds into its page (nothing when no page is attached).
  virtual void StorePage() = 0;
  // Forgets the page, clears and disables the editor. The page may be destroyed right after.
  virtual void DetachPage() = 0;
  // Stops a periodic refresh (the date/time editor's clock); nothing for other editors.
  virtual void StopRefresh() {}
  // True for the editors whose content CommitEditor stores (all but temperature and
  // count-down, which store on every change).
  virtual bool CommitsOnLeave() const { return true; }

 protected:
  TWindowHost& Host;
};

// The page editors of the page area, created once by the main form: which editor serves
// which page kind and at which page-area index (see editor_registry.cpp).
struct TPageEditorSlot {
  uint16_t kind;
  int pageIndex;
  TPageEditor* (*create)(TWindowHost& host);
};
// Every slot; an editor adds its own line in editor_registry.cpp.
std::vector<TPageEditorSlot> PageEditorSlots();
