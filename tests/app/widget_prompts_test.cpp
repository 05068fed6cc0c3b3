// The message boxes of the window: they must be answerable while the main window is disabled
// for a transfer (the flows tell their outcome before the window is enabled again).
#include "app/widget_prompts.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "app_test_helpers.h"

namespace {

// Answers the next modal box with `button` once it is shown, remembering whether it could be
// used.
void AnswerNextBox(QMessageBox::StandardButton button, bool* enabled, QString* text) {
  QTimer::singleShot(0, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      AnswerNextBox(button, enabled, text);
      return;
    }
    *enabled = box->isEnabled();
    *text = box->text() + "|" + box->windowTitle();
    box->button(button)->click();
  });
}

// Closes the next report box, keeping its message and its second line as "text|detail".
void AnswerNextReport(QString* text) {
  QTimer::singleShot(0, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      AnswerNextReport(text);
      return;
    }
    *text = box->text() + "|" + box->informativeText();
    box->button(QMessageBox::Ok)->click();
  });
}

TEST(WidgetPromptsTest, BoxesOverADisabledWindowCanBeAnswered) {
  QWidget window;
  window.show();
  window.setEnabled(false);
  TWidgetPrompts prompts;
  prompts.SetParentWidget(&window);
  bool enabled = false;
  QString text;

  AnswerNextBox(QMessageBox::Ok, &enabled, &text);
  prompts.ShowMessage("Send msg success");
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(text.startsWith("Send msg success|"));

  // A report's second line sits under the message in the same box.
  QString detail;
  AnswerNextReport(&detail);
  prompts.ShowReport("Send msg success", "PANEL1: 12 pages sent");
  EXPECT_EQ(detail, "Send msg success|PANEL1: 12 pages sent");

  AnswerNextBox(QMessageBox::No, &enabled, &text);
  EXPECT_FALSE(prompts.AskYesNo("Question?", "是否现在分区?"));
  EXPECT_EQ(text, "Question?|是否现在分区?");
  AnswerNextBox(QMessageBox::Yes, &enabled, &text);
  EXPECT_TRUE(prompts.AskYesNo("Question?", "是否现在分区?"));

  AnswerNextBox(QMessageBox::Cancel, &enabled, &text);
  EXPECT_FALSE(prompts.AskOkCancel("是否执行删除?", "Are you sure."));
  AnswerNextBox(QMessageBox::Ok, &enabled, &text);
  EXPECT_TRUE(prompts.AskOkCancel("是否执行删除?", "Are you sure."));
  EXPECT_TRUE(enabled);
  EXPECT_FALSE(window.isEnabled());
}

// Presses `key` on the next modal box once it is shown, and does not let it go.
void PressOnNextBox(Qt::Key key) {
  QTimer::singleShot(0, [=] {
    QWidget* box = QApplication::activeModalWidget();
    if (qobject_cast<QMessageBox*>(box) == nullptr) {
      PressOnNextBox(key);
      return;
    }
    QWidget* focus = box->focusWidget() != nullptr ? box->focusWidget() : box;
    QTest::keyPress(focus, key);
  });
}

TEST(WidgetPromptsTest, TheKeyThatClosesABoxNeverReachesTheDialogBehindIt) {
  QDialog dialog;
  auto* send = new QPushButton("Send", &dialog);
  send->setDefault(true);
  (new QVBoxLayout(&dialog))->addWidget(send);
  TWidgetPrompts prompts;
  prompts.SetParentWidget(&dialog);
  int sends = 0;
  QObject::connect(send, &QPushButton::clicked, [&] {
    ++sends;
    prompts.ShowMessage("Send msg success");
  });
  dialog.show();
  send->setFocus();

  struct Case {
    const char* name;
    Qt::Key key;
  };
  const Case cases[] = {{"Enter", Qt::Key_Return}, {"keypad Enter", Qt::Key_Enter}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sends = 0;
    // Enter runs Send; Enter on "Send msg success" closes the box while the key is down, so
    // its repeats and its release arrive at the dialog.
    PressOnNextBox(c.key);
    QTest::keyPress(send, c.key);
    EXPECT_EQ(sends, 1);
    QKeyEvent repeat(QEvent::KeyPress, c.key, Qt::NoModifier, QStringLiteral("\r"), true);
    QApplication::sendEvent(send, &repeat);
    QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(send, &release);
    EXPECT_EQ(sends, 1);
    // A new press is the operator's own: Send runs again.
    PressOnNextBox(c.key);
    QTest::keyPress(send, c.key);
    EXPECT_EQ(sends, 2);
    QTest::keyRelease(send, c.key);
  }
}

}  // namespace
