// TRTFFrame: the editor of rich-text pages. The operator writes formatted text on black; the
// page keeps it as RTF and the one renderer of the window turns it into the zone-sized screens
// the preview shows as the card lights them, 300 ms after the last change. The page's RTF is
// counted in 16 bits in the program file, so a change that would make it larger than that is
// refused as it is made.
#pragma once

#include <vector>

class QLabel;

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QTextEdit>
#include <functional>

#include "app/editors/item_editor_base.h"
#include "model/document.h"
#include "model/picture_items.h"

class QComboBox;
class QPushButton;
class QTimer;

// The rich edit control: pasted text never brings its own formatting.
class TRtfEdit : public QTextEdit {
  Q_OBJECT

 public:
  explicit TRtfEdit(QWidget* parent = nullptr);

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

class TRTFFrame : public TItemEditor<TZYRRtf> {
  Q_OBJECT

 public:
  static constexpr int kChangeDelayMs = 300;
  static constexpr int kDefaultPixelHeight = 16;

  explicit TRTFFrame(TWindowHost& host);

  void LoadPage(TZYRSendMsg* page, TZYRPanel* panel) override;
  void StorePage() override;
  void DetachPage() override;

  // The font dialog: fills `font` and `colour` and returns true when confirmed. Tests replace it.
  std::function<bool(QFont& font, QColor& colour)> ChooseFont;

  TRtfEdit* Edit() const { return edit_; }
  QComboBox* SpliteBox() const { return splite_; }
  QPushButton* FontButton() const { return font_; }
  QPushButton* LoadButton() const { return load_; }
  QPushButton* SaveButton() const { return save_; }
  QTimer* ChangeTimer() const { return timer_; }
  TZYRRtf* Page() const { return item_; }
  // Says that the sign cuts off the marked lines; hidden while every line shows whole.
  QLabel* CutNote() const { return cutNote_; }
  // The paragraphs marked as cut off by the sign, by block number.
  const std::vector<int>& CutBlocks() const { return cutBlocks_; }

  // What the change timer does when it fires: store, render, refresh the preview and the name.
  void Commit();
  // "Font": sets a chosen font on the selection, or on the whole text when none is selected.
  void FontButtonClick();
  // "Load": replaces the text with a chosen RTF file.
  void LoadButtonClick();
  // "Save": writes the text to a chosen RTF file.
  void SaveButtonClick();

 private:
  void richEditChange();
  void contentsChanged(int position, int removed, int added);
  void renderAndShow();
  void afterRender();
  void spliteChange(int index);
  void colourChange();
  // Text without a colour of its own is shown in the page's colour (red for black).
  void showAutomaticColour(uint8_t pageColour);
  void setDefaultFormat();
  // Replaces the control's text with `rtf` (or the greeting when empty); no edit is recorded.
  void fillControl(const QByteArray& rtf);

  TZoneRect zone_;
  // The screens of the last render as the card shows them: the renderer draws smooth edges,
  // and the card lights every pixel that is not black at full brightness.
  QImage shown_;
  TRtfEdit* edit_;
  QComboBox* splite_;
  QPushButton* font_;
  QPushButton* load_;
  QPushButton* save_;
  QTimer* timer_;
  bool quiet_ = false;   // changes made by the program itself, not typed
  bool dirty_ = false;   // typed but not yet stored
  QByteArray lastGood_;  // the control's content as RTF after the last accepted change
  int changePos_ = 0, changeRemoved_ = 0, changeAdded_ = 0;
  QLabel* frame_ = nullptr;  // the sign's and the zone's size in LEDs
  QLabel* cutNote_ = nullptr;
  std::vector<int> cutBlocks_;
  // Marks the paragraphs the last render found cut off at the zone's top or bottom.
  void showCutMarks(const std::vector<int>& blocks);
};
