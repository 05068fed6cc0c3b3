// The cost of going back: a thousand steps of a 3-panel document of 80 pages each, undone one
// by one as the operator's Undo does (document, tree and page area each time).
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUndoStack>
#include <cstdio>

#include "app/program_tree.h"
#include "app_test_helpers.h"

namespace {

class UndoSlow : public AppTest {};

TEST_F(UndoSlow, AThousandStepsOfALargeDocumentUndoQuickly) {
  const QString file = WriteTextProgram(HomeFile("big.zyr"), 3, 80, ClosedPort());
  WriteLastFile(file);
  MakeForm();
  StartUp();
  ASSERT_EQ(form->Document().Count(), 3);
  ASSERT_TRUE(form->Save1Click());
  const QByteArray before = ReadBytes(file);
  constexpr int kSteps = 1000;
  for (int i = 0; i < kSteps; ++i) {
    const int panel = i % 3;
    const int page = (i / 3) % 79;
    form->Tree()->setCurrentItem(form->Tree()->topLevelItem(panel)->child(page));
    form->MoveDown1Click();
  }
  ASSERT_EQ(form->UndoStack().count(), kSteps);
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < kSteps; ++i) form->UndoClick();
  // The page of the last undo is shown too.
  QCoreApplication::processEvents();
  const qint64 ms = clock.elapsed();
  RecordProperty("undo_1000_steps_ms", int(ms));
  std::printf("undoing %d steps of 3 x 80 pages: %lld ms\n", kSteps, static_cast<long long>(ms));
  EXPECT_FALSE(form->UndoStack().canUndo());
  EXPECT_FALSE(form->IsModified());
  ASSERT_TRUE(form->Save1Click());
  EXPECT_EQ(ReadBytes(file), before);
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LE(ms, 100);
#endif
}

}  // namespace
