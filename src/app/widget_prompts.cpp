#include "app/widget_prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "model/app_settings.h"

namespace {
TAppPrompts*& installed() {
  static TAppPrompts* prompts = nullptr;
  return prompts;
}

// The headlines of the shared send flows and of the controller search. They speak English to
// lumivox-cli and reach the window through these prompts (and the search dialog's status line),
// so they are translated as they are shown. A text made of several lines ("Cannot connect
// control card" and why) is translated line by line; a line not listed stays as it is.
[[maybe_unused]] const char* const kSharedTexts[] = {
    QT_TRANSLATE_NOOP("TSharedMessages", "Send msg success"),
    QT_TRANSLATE_NOOP("TSharedMessages", "Send msg fail."),
    QT_TRANSLATE_NOOP("TSharedMessages", "Send msg fail"),
    QT_TRANSLATE_NOOP("TSharedMessages", "Cannot connect control card"),
    QT_TRANSLATE_NOOP("TSharedMessages", "the palys is over."),
    QT_TRANSLATE_NOOP("TSharedMessages", "save ok。"),
    QT_TRANSLATE_NOOP("TSharedMessages", "No Found Card！"),
    QT_TRANSLATE_NOOP("TSharedMessages", "Not Found Panel"),
    QT_TRANSLATE_NOOP("TSharedMessages", "Net Test"),
    QT_TRANSLATE_NOOP("TSharedMessages", "Find...."),
    QT_TRANSLATE_NOOP("TSharedMessages", "Unknown error"),
    QT_TRANSLATE_NOOP("TSharedMessages", "Fail To Insert File"),
    QT_TRANSLATE_NOOP("TSharedMessages", "Send stopped"),
};

// The second lines of the shared flows' reports, with the parts that vary as %1, %2, %3. A line
// is matched against each and its parts are put into the translated form; a part that is itself
// a listed text (the reason in "PANEL1 at 127.0.0.1:5999: no answer from the controller") is
// translated too.
const char* const kSharedPatterns[] = {
    QT_TRANSLATE_NOOP("TSharedMessages", "%1: 1 page sent"),
    QT_TRANSLATE_NOOP("TSharedMessages", "%1: %2 pages sent"),
    QT_TRANSLATE_NOOP("TSharedMessages", "%1: page deleted"),
    QT_TRANSLATE_NOOP("TSharedMessages", "%1: the card's pages cleared"),
    QT_TRANSLATE_NOOP("TSharedMessages", "%1: zone layout sent"),
    QT_TRANSLATE_NOOP("TSharedMessages", "%1: the card's clock set"),
    QT_TRANSLATE_NOOP("TSharedMessages", "the card stopped answering after %1 % of the send"),
    QT_TRANSLATE_NOOP("TSharedMessages", "These pages were not sent: %1."),
    QT_TRANSLATE_NOOP("TSharedMessages", "These pages were not written: %1."),
    QT_TRANSLATE_NOOP("TSharedMessages", "another send to %1 is running (%2)"),
    QT_TRANSLATE_NOOP("TSharedMessages", "%1 at %2: %3"),
    QT_TRANSLATE_NOOP("TSharedMessages", "%1 at %2"),
    QT_TRANSLATE_NOOP("TSharedMessages", "Format '%1' No Support"),
    QT_TRANSLATE_NOOP("TSharedMessages", "%1: stopped; the sign holds %2 of %3 pages"),
    QT_TRANSLATE_NOOP("TSharedMessages",
                      "stopped; the card did not confirm the %1 pages it was sent"),
};
[[maybe_unused]] const char* const kSharedParts[] = {
    QT_TRANSLATE_NOOP("TSharedMessages", "no answer from the controller"),
    QT_TRANSLATE_NOOP("TSharedMessages", "the card stopped answering at the first page"),
    QT_TRANSLATE_NOOP("TSharedMessages", "is the system console; Lumivox does not write to it"),
};

QString translatedOrEmpty(const QString& line) {
  const QByteArray source = line.toUtf8();
  const QString shown = QCoreApplication::translate("TSharedMessages", source.constData());
  return shown == line ? QString() : shown;
}

QString shownLine(const QString& line, int depth = 0) {
  if (const QString exact = translatedOrEmpty(line); !exact.isEmpty()) return exact;
  if (depth > 1 || line.isEmpty()) return line;
  static const QRegularExpression placeholder(QStringLiteral("%(\\d)"));
  for (const char* pattern : kSharedPatterns) {
    const QString source = QString::fromUtf8(pattern);
    const QString translated = QCoreApplication::translate("TSharedMessages", pattern);
    if (translated == source) continue;
    // The pattern as an expression: its text literally, each %N a part.
    QString expression = QStringLiteral("^");
    QList<int> order;
    qsizetype at = 0;
    for (auto it = placeholder.globalMatch(source); it.hasNext();) {
      const QRegularExpressionMatch part = it.next();
      expression += QRegularExpression::escape(source.mid(at, part.capturedStart() - at));
      expression += QStringLiteral("(.+?)");
      order << part.captured(1).toInt();
      at = part.capturedEnd();
    }
    expression += QRegularExpression::escape(source.mid(at)) + QLatin1Char('$');
    const QRegularExpressionMatch match = QRegularExpression(expression).match(line);
    if (!match.hasMatch()) continue;
    QStringList parts(order.size());
    for (int i = 0; i < order.size(); ++i) {
      if (order[i] >= 1 && order[i] <= order.size())
        parts[order[i] - 1] = shownLine(match.captured(i + 1), depth + 1);
    }
    QString shown = translated;
    for (int n = 1; n <= parts.size(); ++n)
      shown.replace(QStringLiteral("%") + QString::number(n), parts[n - 1]);
    return shown;
  }
  return line;
}

// A caption the platform would have chosen: the application's name.
QString captionOr(const QString& caption) {
  return caption.isEmpty() ? QApplication::applicationName() : shownLine(caption);
}
}  // namespace

QString ShownText(const QString& text) {
  if (text.isEmpty() || QCoreApplication::instance() == nullptr) return text;
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) line = shownLine(line);
  return lines.join(QLatin1Char('\n'));
}

namespace {

// A box closes while its key is still down: the key's repeats and its release then go to
// whatever has the focus behind it, where Enter would run the dialog's command once more.
// This filter watches the keys pressed in the box and, after it has closed, swallows the rest
// of the key that closed it (until that key is let go, or a moment later at most).
class TClosingKeyGuard : public QObject {
 public:
  explicit TClosingKeyGuard(QWidget* box) : box_(box) { qApp->installEventFilter(this); }

  // Called when the box has closed: stays until the key is let go, or goes at once.
  void Release() {
    box_ = nullptr;
    if (heldKey_ == 0) {
      delete this;
      return;
    }
    constexpr int kLongestHoldMs = 2000;
    QTimer::singleShot(kLongestHoldMs, this, &QObject::deleteLater);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (box_ != nullptr) {
      if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) heldKey_ = key->key();
      if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat() && key->key() == heldKey_)
        heldKey_ = 0;
      return false;
    }
    if (heldKey_ == 0 || key->key() != heldKey_) return false;
    if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) {
      // Let go: the next press is the operator's own again.
      heldKey_ = 0;
      qApp->removeEventFilter(this);
      deleteLater();
    }
    return true;
  }

 private:
  QPointer<QWidget> box_;
  int heldKey_ = 0;
};

// A question asked while a send runs stands beside the send's progress window, not over the
// list of signs the operator is watching: below it, else above, right or left, whichever fits
// the screen first.
void placeBesideProgress(QMessageBox& box) {
  QWidget* progress = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && (w->objectName() == QLatin1String("FleetProgressForm") ||
                           w->objectName() == QLatin1String("SndProgressForm"))) {
      progress = w;
    }
  }
  if (progress == nullptr || progress->screen() == nullptr) return;
  box.adjustSize();
  const QRect busy = progress->frameGeometry();
  const QRect screen = progress->screen()->availableGeometry();
  // The box's frame is not known before it is shown; a title bar's worth is kept free.
  constexpr int kGap = 8;
  constexpr int kTitle = 32;
  const QSize size(box.width(), box.height() + kTitle);
  const QPoint centred(busy.center().x() - size.width() / 2, busy.center().y() - size.height() / 2);
  const QPoint places[] = {
      {centred.x(), busy.bottom() + kGap},
      {centred.x(), busy.top() - kGap - size.height()},
      {busy.right() + kGap, centred.y()},
      {busy.left() - kGap - size.width(), centred.y()},
  };
  for (const QPoint& at : places) {
    QRect wanted(at, size);
    // Sideways shifts are free; the box only must not cover the progress window.
    wanted.moveLeft(std::clamp(wanted.left(), screen.left(),
                               std::max(screen.left(), screen.right() - size.width())));
    if (screen.contains(wanted) && !wanted.intersects(busy)) {
      box.move(wanted.topLeft());
      return;
    }
  }
}

int runBox(QMessageBox& box) {
  auto* guard = new TClosingKeyGuard(&box);
  const int result = box.exec();
  guard->Release();
  return result;
}
}  // namespace

TAppPrompts& AppPrompts() {
  if (installed() == nullptr) {
    static TWidgetPrompts fallback;
    installed() = &fallback;
    SetPrompts(&fallback);
  }
  return *installed();
}

void SetAppPrompts(TAppPrompts* prompts) {
  installed() = prompts;
  SetPrompts(prompts);
}

QWidget* TWidgetPrompts::parentWidget() const {
  if (parent_ != nullptr) return parent_;
  return QApplication::activeWindow();
}

void TWidgetPrompts::ShowMessage(const QString& text, const QString& caption) {
  QMessageBox box(QMessageBox::Information, captionOr(caption), ShownText(text), QMessageBox::Ok,
                  parentWidget());
  runBox(box);
}

void TWidgetPrompts::ShowReport(const QString& text, const QString& detail,
                                const QString& caption) {
  QMessageBox box(QMessageBox::Information, captionOr(caption), ShownText(text), QMessageBox::Ok,
                  parentWidget());
  box.setInformativeText(ShownText(detail));
  // The box is as wide as its first line and would wrap the longer second one ("PANEL1 at
  // 127.0.0.1:5999: connection refused") mid-address; the second line is short enough to keep
  // whole.
  if (auto* second = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
    second->setWordWrap(false);
  runBox(box);
}

void TWidgetPrompts::ShowWarning(const QString& text, const QString& caption) {
  QMessageBox box(QMessageBox::Warning, captionOr(caption), ShownText(text), QMessageBox::Ok,
                  parentWidget());
  runBox(box);
}

bool TWidgetPrompts::AskYesNo(const QString& text, const QString& caption) {
  QMessageBox box(QMessageBox::Question, captionOr(caption), ShownText(text),
                  QMessageBox::Yes | QMessageBox::No, parentWidget());
  box.setDefaultButton(QMessageBox::Yes);
  return runBox(box) == QMessageBox::Yes;
}

bool TWidgetPrompts::AskOkCancel(const QString& text, const QString& caption) {
  QMessageBox box(QMessageBox::Question, captionOr(caption), ShownText(text),
                  QMessageBox::Ok | QMessageBox::Cancel, parentWidget());
  box.setDefaultButton(QMessageBox::Ok);
  return runBox(box) == QMessageBox::Ok;
}

// Each kind of file (told apart by the dialog's filter) opens where the last one was chosen.
QString TWidgetPrompts::ChooseOpenFile(const QString& filter) {
  const QString path =
      QFileDialog::getOpenFileName(parentWidget(), QString(), LastFolder(filter), filter);
  if (!path.isEmpty()) SaveLastFolder(filter, QFileInfo(path).absolutePath());
  return path;
}

QString TWidgetPrompts::ChooseSaveFile(const QString& filter) {
  const QString path =
      QFileDialog::getSaveFileName(parentWidget(), QString(), LastFolder(filter), filter);
  if (!path.isEmpty()) SaveLastFolder(filter, QFileInfo(path).absolutePath());
  return path;
}

TDamagedSaveChoice TWidgetPrompts::AskDamagedSave(const QString& path) {
  QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                  QObject::tr("%1 was damaged when it was opened; only part of it could be read.\n"
                              "Saving over it replaces the damaged file with what was read.")
                      .arg(QDir::toNativeSeparators(path)),
                  QMessageBox::NoButton, parentWidget());
  QPushButton* saveAs = box.addButton(QObject::tr("Save as..."), QMessageBox::AcceptRole);
  QPushButton* overwrite = box.addButton(QObject::tr("Overwrite"), QMessageBox::DestructiveRole);
  QPushButton* keep = box.addButton(QObject::tr("Keep the damaged file"), QMessageBox::ActionRole);
  // Escape and the box's close button choose Cancel too: nothing is written, nothing closes.
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(saveAs);
  box.setEscapeButton(cancel);
  runBox(box);
  if (box.clickedButton() == saveAs) return TDamagedSaveChoice::SaveAs;
  if (box.clickedButton() == overwrite) return TDamagedSaveChoice::Overwrite;
  if (box.clickedButton() == keep) return TDamagedSaveChoice::Keep;
  return TDamagedSaveChoice::Cancel;
}

TSaveChangesChoice TWidgetPrompts::AskSaveChanges(const QString& name, bool untitled) {
  QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                  QObject::tr("Save changes to %1?").arg(name), QMessageBox::NoButton,
                  parentWidget());
  box.setInformativeText(QObject::tr("Your changes will be lost if you don't save them."));
  QPushButton* save = box.addButton(untitled ? QObject::tr("Save as...") : QObject::tr("Save"),
                                    QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(QObject::tr("Discard"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  runBox(box);
  if (box.clickedButton() == save) return TSaveChangesChoice::Save;
  if (box.clickedButton() == discard) return TSaveChangesChoice::Discard;
  return TSaveChangesChoice::Cancel;
}

TRestoreChoice TWidgetPrompts::AskRestoreRecovery(const QString& text) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), ShownText(text),
                  QMessageBox::NoButton, parentWidget());
  QPushButton* restore = box.addButton(QObject::tr("Restore"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(QObject::tr("Discard"), QMessageBox::DestructiveRole);
  QPushButton* later = box.addButton(QObject::tr("Later"), QMessageBox::RejectRole);
  box.setDefaultButton(restore);
  // Escape or closing the box decides nothing: the copy and the program file stay as they are.
  box.setEscapeButton(later);
  runBox(box);
  if (box.clickedButton() == restore) return TRestoreChoice::Restore;
  if (box.clickedButton() == discard) return TRestoreChoice::Discard;
  return TRestoreChoice::Later;
}

bool TWidgetPrompts::AskUseCardSettings(const QString& text) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), ShownText(text),
                  QMessageBox::NoButton, parentWidget());
  box.setInformativeText(
      QObject::tr("Keeping the program's leaves the card as it is; Hardware > Send writes the "
                  "program's values into it."));
  QPushButton* card = box.addButton(QObject::tr("Use the card's"), QMessageBox::AcceptRole);
  QPushButton* keep = box.addButton(QObject::tr("Keep the program's"), QMessageBox::RejectRole);
  box.setDefaultButton(card);
  box.setEscapeButton(keep);
  placeBesideProgress(box);
  runBox(box);
  return box.clickedButton() != keep;
}

TChangedOnDiskChoice TWidgetPrompts::AskChangedOnDisk(const QString& path) {
  QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                  QObject::tr("%1 was changed by another program since Lumivox read or saved "
                              "it.\nSaving over it would lose those changes.")
                      .arg(QDir::toNativeSeparators(path)),
                  QMessageBox::NoButton, parentWidget());
  QPushButton* reload = box.addButton(QObject::tr("Reload"), QMessageBox::ActionRole);
  QPushButton* saveAs = box.addButton(QObject::tr("Save as..."), QMessageBox::AcceptRole);
  QPushButton* overwrite = box.addButton(QObject::tr("Overwrite"), QMessageBox::DestructiveRole);
  // Escape and the box's close button choose Cancel too: nothing is written, nothing closes.
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(saveAs);
  box.setEscapeButton(cancel);
  runBox(box);
  if (box.clickedButton() == reload) return TChangedOnDiskChoice::Reload;
  if (box.clickedButton() == overwrite) return TChangedOnDiskChoice::Overwrite;
  if (box.clickedButton() == saveAs) return TChangedOnDiskChoice::SaveAs;
  return TChangedOnDiskChoice::Cancel;
}
