// Keyboard conventions of the controller dialogs: Escape closes every one without doing
// anything, Enter runs the button that is each dialog's main action.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/dialogs/input_password_form.h"
#include "app/dialogs/light_form.h"
#include "app/dialogs/modal_runner.h"
#include "app/dialogs/panel_more_form.h"
#include "app/dialogs/partition_form.h"
#include "app/dialogs/power_form.h"
#include "app/dialogs/search_form.h"
#include "dialogs_test_helpers.h"

namespace {

class DialogKeysTest : public DialogTest {};

TEST_F(DialogKeysTest, EscapeClosesAndEnterRunsTheMainAction) {
  MakeForm();
  TZYRPanel panel;
  panel.LinkType = 1;  // no serial ports: nothing is reached
  struct Case {
    const char* title;
    std::function<QDialog*()> make;
    const char* defaultButton;
  };
  const Case cases[] = {
      {"PassWord", [] { return new TInputPasswordForm; }, "Enter"},
      {"Zone Setup",
       [&] {
         auto* d = new TPartitionForm(*form);
         d->LoadPanel(panel);
         return d;
       },
       "Send"},
      {"Hardware Setup",
       [&] {
         auto* d = new TPanelMoreForm(*form);
         d->SetPanel(panel, false);
         return d;
       },
       "Send"},
      {"Brightness Setup", [] { return new TLightForm; }, "Send"},
      {"Power", [] { return new TPowerForm; }, "Send"},
      {"Search",
       [&] {
         auto* d = new TSearchForm(form.get());
         d->SetPanel(panel);
         return d;
       },
       "Auto Search"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::unique_ptr<QDialog> dialog(c.make());
    EXPECT_EQ(dialog->windowTitle(), c.title);
    dialog->open();
    QPushButton* main = nullptr;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->isDefault() && b->isVisible()) main = b;
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->text(), c.defaultButton);
    // Every control can be reached from the keyboard.
    int focusable = 0;
    for (QWidget* w : dialog->findChildren<QWidget*>())
      if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) ++focusable;
    EXPECT_GE(focusable, 2);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
  }
  EXPECT_TRUE(prompts.shown.isEmpty());

  // Enter in the password field is "Enter".
  TInputPasswordForm password;
  password.open();
  QTest::keyClicks(password.Edit(), "123");
  QTest::keyClick(password.Edit(), Qt::Key_Return);
  EXPECT_EQ(password.result(), QDialog::Accepted);
  EXPECT_EQ(password.Text(), "123");
}

// Tab goes through each dialog the operators use most as its layout reads: rows top to bottom,
// each row left to right.
TEST_F(DialogKeysTest, TabFollowsTheLayout) {
  MakeForm();
  TZYRPanel panel;
  panel.LinkType = 1;  // no serial ports: nothing is reached
  struct Case {
    const char* title;
    std::function<QDialog*()> make;
  };
  const Case cases[] = {
      {"Zone Setup",
       [&] {
         auto* d = new TPartitionForm(*form);
         d->LoadPanel(panel);
         return d;
       }},
      {"Hardware Setup",
       [&] {
         auto* d = new TPanelMoreForm(*form);
         d->SetPanel(panel, true);
         return d;
       }},
      {"Brightness Setup", [] { return new TLightForm; }},
      {"Power", [] { return new TPowerForm; }},
      {"Search",
       [&] {
         auto* d = new TSearchForm(form.get());
         d->SetPanel(panel);
         return d;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::unique_ptr<QDialog> dialog(c.make());
    OnModal([](QDialog& shown) {
      QTest::qWait(20);
      const QList<QWidget*> chain = TabChain(&shown);
      EXPECT_GE(chain.size(), 2);
      const QStringList wrong = AgainstReadingOrder(chain);
      EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
      return int(QDialog::Rejected);
    });
    RunModal(*dialog);
  }
}

}  // namespace
