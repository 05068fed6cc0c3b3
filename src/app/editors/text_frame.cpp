#include "app/editors/text_frame.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/window_host.h"
#include "model/text_items.h"

TTextFrame::TTextFrame(TWindowHost& host) : TGridEditorBase(host, QStringLiteral("TextFrame")) {
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("Memo"));
  memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Tab moves on to the next control; a text page holds no tabs worth typing.
  memo_->setTabChangesFocus(true);
  counter_ = new QLabel(this);
  counter_->setObjectName(QStringLiteral("CounterLabel"));
  counter_->setAlignment(Qt::AlignRight);
  // The card runs the lines together: the operator sees what it will show while typing.
  signLine_ = new QLabel(this);
  signLine_->setObjectName(QStringLiteral("SignLineLabel"));
  signLine_->setWordWrap(true);
  signLine_->setTextFormat(Qt::PlainText);
  contentLayout()->addWidget(memo_, 1);
  contentLayout()->addWidget(signLine_);
  contentLayout()->addWidget(counter_);
  timer_ = MakeChangeTimer(this, kChangeDelayMs);
  connect(timer_, &QTimer::timeout, this, &TTextFrame::Timer1Timer);
  connect(memo_, &QPlainTextEdit::textChanged, this, &TTextFrame::memoChange);
  DetachPage();
}

void TTextFrame::LoadPage(TZYRSendMsg* page, TZYRPanel* panel) {
  auto* text = dynamic_cast<TZYRText*>(page);
  if (!text || !panel) return;
  // A change still waiting for its timer belongs to the page shown so far.
  if (timer_->isActive() && item_) Timer1Timer();
  loading_ = true;
  memo_->setEnabled(true);
  memo_->setPlainText(text->Lines.join(QLatin1Char('\n')));
  loading_ = false;
  attach(page, panel);
  showPreview();
  updateCounter();
}

void TTextFrame::StorePage() {
  auto* text = dynamic_cast<TZYRText*>(item_);
  if (!text) return;
  const QString all = memo_->toPlainText();
  // Unchanged text leaves the lines exactly as stored (an empty line stays one).
  if (all == text->Lines.join(QLatin1Char('\n'))) return;
  text->Lines = all.isEmpty() ? QStringList() : all.split(QLatin1Char('\n'));
}

void TTextFrame::DetachPage() {
  timer_->stop();
  detach();
  loading_ = true;
  memo_->clear();
  loading_ = false;
  memo_->setEnabled(false);
  counter_->setText(QStringLiteral("0/%1").arg(kMaxChars));
}

void TTextFrame::memoChange() {
  if (loading_) return;
  // The box holds at most kMaxChars characters: what goes past is dropped where it was typed
  // or pasted, as a length-limited edit box does.
  const int excess = memo_->document()->characterCount() - 1 - kMaxChars;
  if (excess > 0) {
    QTextCursor cursor = memo_->textCursor();
    const int end = cursor.position();
    cursor.setPosition(std::max(0, end - excess));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    loading_ = true;
    cursor.removeSelectedText();
    loading_ = false;
    Host.ShowStatusNote(tr("Text cut at %1 characters, the most a text page holds: %2 "
                           "characters were left out.")
                            .arg(kMaxChars)
                            .arg(excess));
  }
  if (!item_) return;
  timer_->start();
}

void TTextFrame::Timer1Timer() {
  timer_->stop();
  if (!item_) return;
  StorePage();
  refreshPreview();
  updateCounter();
  Host.RefreshNodeCaption();
}

void TTextFrame::updateCounter() {
  const QStringList lines = memo_->toPlainText().split(QLatin1Char('\n'));
  signLine_->setText(lines.size() > 1
                         ? tr("On the sign, without line breaks: %1").arg(lines.join(QString()))
                         : QString());
  int n = 0;
  if (auto* text = dynamic_cast<TZYRText*>(item_)) {
    for (const QString& line : text->Lines) n += static_cast<int>(line.size()) + 2;
  }
  counter_->setText(QStringLiteral("%1/%2").arg(std::min(n, kMaxChars)).arg(kMaxChars));
}

void TTextFrame::colourChanged() {
  refreshPreview();
  updateCounter();
}
