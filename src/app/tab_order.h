// Tab goes through a form as it reads: the order of its layouts (rows top to bottom, each row
// left to right), not the order its controls happened to be made in.
#pragma once

#include <QList>

class QWidget;

// The controls under `root` that Tab stops at, in the order its layouts place them. Pages of a
// stacked widget and parts of a splitter follow in their own order.
QList<QWidget*> TabStopsByLayout(QWidget* root);
// Chains the controls of TabStopsByLayout(root) with QWidget::setTabOrder.
void SetTabOrderByLayout(QWidget* root);
