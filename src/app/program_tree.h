// The program tree: one root node per panel, one node per zone when the panel has more than
// one, one node per page. Node data are plain references into the document (a node never
// outlives its object); zone nodes all refer to their panel's zone layout and are told apart
// by position. The tree widget reports right-presses and drops; the main form acts on them.
#pragma once

#include <QIcon>
#include <QTreeWidget>
#include <vector>

#include "model/document.h"

class TProgramTree : public QTreeWidget {
  Q_OBJECT

 public:
  explicit TProgramTree(QWidget* parent = nullptr);

  // The object a node refers to (null for none) and its kind code (0 for none).
  static TZYRObject* NodeObject(const QTreeWidgetItem* node);
  static uint16_t NodeKind(const QTreeWidgetItem* node);
  // The panel node above (or at) `node`, and its panel.
  static QTreeWidgetItem* PanelNode(QTreeWidgetItem* node);
  static TZYRPanel* NodePanel(QTreeWidgetItem* node);
  // The position of `node` among its siblings.
  static int NodeIndex(const QTreeWidgetItem* node);

  // Sets text, data and icon of a node for an object.
  static void SetNodeObject(QTreeWidgetItem* node, TZYRObject* object, const QString& text);
  static QTreeWidgetItem* MakePageNode(TZYRSendMsg* page);
  // A page's caption in the tree: its own name, or for the kinds that have none of their own
  // (picture, date/time, temperature, count-down, dial) the kind in the window's language.
  static QString PageCaption(const TZYRSendMsg* page);
  static QTreeWidgetItem* MakePanelNode(TZYRPanel* panel);
  static QTreeWidgetItem* MakeZoneNode(TZYRPanel* panel, int zoneIndex);
  // The icon of a kind (panel, zone, each page kind).
  static QIcon KindIcon(uint16_t kind);

  // Every page with its zone as the tree now orders them under `panelNode`, for the page
  // list's reorder.
  static std::vector<TZYRUnits::TPlacement> PagePlacements(QTreeWidgetItem* panelNode);

  // The node drawn just below `node` (the next one in display order), or null.
  QTreeWidgetItem* NodeBelow(QTreeWidgetItem* node) const;

 signals:
  // The right button was pressed on a node.
  void rightPressed(QTreeWidgetItem* node);
  // A page node was dropped on `target` (null: not on a node).
  void nodeDropped(QTreeWidgetItem* dragged, QTreeWidgetItem* target);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool acceptsDrag(const QDropEvent* event) const;
};
