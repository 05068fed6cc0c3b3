// The message boxes of the window: they must be answerable while the main window is disabled
// for a transfer (the flows tell their outcome before the window is enabled again).
#include "app/widget_prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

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

}  // namespace
