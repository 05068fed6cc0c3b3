/*
 * Shows the program as a tree of panels, zones and pages, and gives the form static helpers to
 * read it back. Each node carries its object's address and kind in two data roles, written by
 * SetNodeObject and read by NodeObject and NodeKind; the tree owns none of the objects.
 * PagePlacements turns a panel's branch into the list of its pages with their zones. Drags are
 * limited to page nodes within this tree, and drops and right presses are reported by signal,
 * leaving the moving to the form.
 */
#include "app/program_tree.h"

#include <QDropEvent>
#include <QMouseEvent>

#include "app/icons.h"
#include "model/property_block.h"

namespace {
// The address is stored as a plain integer, so a node's object pointer stays valid only as long as
// that object lives.
constexpr int kObjectRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;

struct TKindLook {
  uint16_t kind;
  const char* icon;
};

// The project's own icons (app/icons/), one per kind.
const TKindLook kLooks[] = {
    {Kinds::Panel, "panel"},
    {Kinds::Partition, "zone"},
    {Kinds::Text, "page-text"},
    {Kinds::Rtf, "page-rich-text"},
    {Kinds::Image, "page-image"},
    {Kinds::Timer, "page-clock"},
    {Kinds::Temperature, "page-temperature"},
    {Kinds::Counter, "page-countdown"},
    {Kinds::Table, "page-table"},
    {Kinds::Gif, "page-gif"},
    {Kinds::Audio, "page-audio"},
};

}  // namespace

TProgramTree::TProgramTree(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  // Internal moves: the view never removes the dragged row itself; the form moves nodes.
  setDragDropMode(QAbstractItemView::InternalMove);
  setDefaultDropAction(Qt::MoveAction);
}

// A node without the role yields an invalid variant, read as 0, so it also gives null.
TZYRObject* TProgramTree::NodeObject(const QTreeWidgetItem* node) {
  if (node == nullptr) return nullptr;
  return reinterpret_cast<TZYRObject*>(node->data(0, kObjectRole).value<quintptr>());
}

uint16_t TProgramTree::NodeKind(const QTreeWidgetItem* node) {
  if (node == nullptr) return 0;
  return static_cast<uint16_t>(node->data(0, kKindRole).toUInt());
}

// Climbs parents until a panel node: a page inside a zone reaches its panel in two steps. Null
// when no ancestor is a panel.
QTreeWidgetItem* TProgramTree::PanelNode(QTreeWidgetItem* node) {
  while (node != nullptr && NodeKind(node) != Kinds::Panel) node = node->parent();
  return node;
}

TZYRPanel* TProgramTree::NodePanel(QTreeWidgetItem* node) {
  return static_cast<TZYRPanel*>(NodeObject(PanelNode(node)));
}

int TProgramTree::NodeIndex(const QTreeWidgetItem* constNode) {
  // The cast is needed because indexOfChild takes a non-const item. Returns -1 for null, and for a
  // top-level node outside any tree.
  auto* node = const_cast<QTreeWidgetItem*>(constNode);
  if (node == nullptr) return -1;
  if (node->parent() != nullptr) return node->parent()->indexOfChild(node);
  QTreeWidget* tree = node->treeWidget();
  return tree != nullptr ? tree->indexOfTopLevelItem(node) : -1;
}

QIcon TProgramTree::KindIcon(uint16_t kind) {
  // Pages of the kinds no editor shows (0x8005, the dial clock) look like panels.
  if (kind == 0x8005 || kind == Kinds::Dial) kind = Kinds::Panel;
  for (const TKindLook& look : kLooks) {
    if (look.kind == kind) return OwnIcon(QString::fromLatin1(look.icon));
  }
  return QIcon();
}

void TProgramTree::SetNodeObject(QTreeWidgetItem* node, TZYRObject* object, const QString& text) {
  node->setText(0, text);
  node->setData(0, kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
  node->setData(0, kKindRole, object != nullptr ? uint(object->Kind) : 0u);
  node->setIcon(0, KindIcon(object != nullptr ? object->Kind : 0));
  // Only pages can be dragged; everything but the root can take a drop.
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
  if (object != nullptr && Kinds::IsPageItem(object->Kind)) flags |= Qt::ItemIsDragEnabled;
  node->setFlags(flags);
}

// Only names equal to one of these five fixed strings are translated, under this class's context;
// any other name is returned unchanged.
QString TProgramTree::PageCaption(const TZYRSendMsg* page) {
  static const char* const kKindNames[] = {
      QT_TRANSLATE_NOOP("TProgramTree", "image"),
      QT_TRANSLATE_NOOP("TProgramTree", "Timer"),
      QT_TRANSLATE_NOOP("TProgramTree", "Temperature"),
      QT_TRANSLATE_NOOP("TProgramTree", "COUNTER"),
      QT_TRANSLATE_NOOP("TProgramTree", "Dial"),
  };
  const QString name = page->GetName();
  for (const char* kind : kKindNames) {
    if (name == QLatin1String(kind)) return tr(kind);
  }
  return name;
}

QTreeWidgetItem* TProgramTree::MakePageNode(TZYRSendMsg* page) {
  auto* node = new QTreeWidgetItem;
  SetNodeObject(node, page, PageCaption(page));
  return node;
}

QTreeWidgetItem* TProgramTree::MakePanelNode(TZYRPanel* panel) {
  auto* node = new QTreeWidgetItem;
  SetNodeObject(node, panel, panel->Name);
  return node;
}

QTreeWidgetItem* TProgramTree::MakeZoneNode(TZYRPanel* panel, int zoneIndex) {
  auto* node = new QTreeWidgetItem;
  // The caption carries zoneIndex + 1, so the first zone is shown as 1.
  SetNodeObject(node, &panel->Partition, tr("分区:%1").arg(zoneIndex + 1));
  return node;
}

// A panel with zone nodes at child positions 0 and 1, holding pages A, B and C, gives {A,1},
// {B,1}, {C,2}: the zone number is the zone node's position among the panel's children plus one.
// Children that are neither zones nor pages are skipped; a node without a panel gives an empty
// list.
std::vector<TZYRUnits::TPlacement> TProgramTree::PagePlacements(QTreeWidgetItem* panelNode) {
  std::vector<TZYRUnits::TPlacement> order;
  auto* panel = static_cast<TZYRPanel*>(NodeObject(panelNode));
  if (panel == nullptr) return order;
  const bool zoned = panel->Partition.LayoutType() != 0;
  for (int i = 0; i < panelNode->childCount(); ++i) {
    QTreeWidgetItem* child = panelNode->child(i);
    if (NodeKind(child) == Kinds::Partition) {
      for (int j = 0; j < child->childCount(); ++j) {
        auto* page = static_cast<TZYRSendMsg*>(NodeObject(child->child(j)));
        // Zone children without an object are left out.
        if (page != nullptr) order.push_back({page, i + 1});
      }
    } else if (Kinds::IsPageItem(NodeKind(child))) {
      auto* page = static_cast<TZYRSendMsg*>(NodeObject(child));
      // Pages straight under a zoned panel (a one-zone layout) keep the zone they have.
      if (page != nullptr) order.push_back({page, zoned ? page->Props.Zone() : 0});
    }
  }
  return order;
}

QTreeWidgetItem* TProgramTree::NodeBelow(QTreeWidgetItem* node) const {
  // The next visible node in view order, or null after the last one.
  return node != nullptr ? itemBelow(node) : nullptr;
}

void TProgramTree::mousePressEvent(QMouseEvent* event) {
  // The right press selects its node and emits rightPressed without reaching the base class, so no
  // drag or rubber-band starts; a press on empty space does nothing.
  if (event->button() == Qt::RightButton) {
    QTreeWidgetItem* node = itemAt(event->position().toPoint());
    if (node != nullptr) {
      setCurrentItem(node);
      emit rightPressed(node);
    }
    return;
  }
  QTreeWidget::mousePressEvent(event);
}

bool TProgramTree::acceptsDrag(const QDropEvent* event) const {
  // The current item stands for the dragged node, because the press that began the drag made it
  // current.
  return event->source() == this && Kinds::IsPageItem(NodeKind(currentItem()));
}

void TProgramTree::dragEnterEvent(QDragEnterEvent* event) {
  if (acceptsDrag(event)) {
    QTreeWidget::dragEnterEvent(event);
  } else {
    event->ignore();
  }
}

void TProgramTree::dragMoveEvent(QDragMoveEvent* event) {
  if (acceptsDrag(event)) {
    QTreeWidget::dragMoveEvent(event);
  } else {
    event->ignore();
  }
}

void TProgramTree::dropEvent(QDropEvent* event) {
  if (!acceptsDrag(event)) {
    event->ignore();
    return;
  }
  // Target is null when the drop lands on empty space; the signal is sent anyway, and the receiver
  // must handle that case.
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  QTreeWidgetItem* dragged = currentItem();
  // The form moves the nodes; the view must not move rows of its own.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
  emit nodeDropped(dragged, target);
}
