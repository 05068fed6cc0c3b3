#include "app/tab_order.h"

#include <QLayout>
#include <QSplitter>
#include <QStackedWidget>
#include <QWidget>

namespace {

bool isTabStop(const QWidget* widget) {
  return (widget->focusPolicy() & Qt::TabFocus) != 0 && widget->focusProxy() == nullptr;
}

void collectWidget(QWidget* widget, QList<QWidget*>& out);

void collectLayout(QLayout* layout, QList<QWidget*>& out) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (QWidget* widget = item->widget()) {
      collectWidget(widget, out);
    } else if (QLayout* inner = item->layout()) {
      collectLayout(inner, out);
    }
  }
}

void collectWidget(QWidget* widget, QList<QWidget*>& out) {
  if (widget->isWindow()) return;
  if (isTabStop(widget)) {
    // A control that takes the focus itself (a text box, a list) keeps its inner parts (a
    // viewport, a scroll bar) out of the chain.
    out << widget;
    return;
  }
  if (auto* stack = qobject_cast<QStackedWidget*>(widget)) {
    for (int i = 0; i < stack->count(); ++i) collectWidget(stack->widget(i), out);
    return;
  }
  if (auto* split = qobject_cast<QSplitter*>(widget)) {
    for (int i = 0; i < split->count(); ++i) collectWidget(split->widget(i), out);
    return;
  }
  QList<QWidget*> placed;
  if (QLayout* layout = widget->layout()) collectLayout(layout, placed);
  out << placed;
  // Children no layout places (made by hand, or inside a composite control) keep the order
  // they were made in, after the laid-out ones.
  for (QObject* child : widget->children()) {
    auto* inner = qobject_cast<QWidget*>(child);
    if (inner == nullptr || inner->isWindow() || placed.contains(inner)) continue;
    if (widget->layout() != nullptr && widget->layout()->indexOf(inner) >= 0) continue;
    QList<QWidget*> below;
    collectWidget(inner, below);
    for (QWidget* w : below)
      if (!out.contains(w)) out << w;
  }
}

}  // namespace

QList<QWidget*> TabStopsByLayout(QWidget* root) {
  QList<QWidget*> out;
  if (root == nullptr) return out;
  QList<QWidget*> found;
  if (QLayout* layout = root->layout()) collectLayout(layout, found);
  for (QObject* child : root->children()) {
    auto* inner = qobject_cast<QWidget*>(child);
    if (inner == nullptr || inner->isWindow()) continue;
    QList<QWidget*> below;
    collectWidget(inner, below);
    for (QWidget* w : below)
      if (!found.contains(w)) found << w;
  }
  for (QWidget* w : found)
    if (!out.contains(w)) out << w;
  return out;
}

void SetTabOrderByLayout(QWidget* root) {
  const QList<QWidget*> stops = TabStopsByLayout(root);
  for (int i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
}
