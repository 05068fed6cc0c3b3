// THelpWindow: the manual (Help > Manual, F1) in a window of its own, beside the main window.
// The text is the README's part for users, built into the program (":/help/manual.md").
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

// The manual's Markdown text; empty when the program was built without it.
QString ManualText();

class THelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit THelpWindow(QWidget* parent = nullptr);
  QTextBrowser* Browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
};
