#include "app/widget_prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
TAppPrompts*& installed() {
  static TAppPrompts* prompts = nullptr;
  return prompts;
}

// A caption the platform would have chosen: the application's name.
QString captionOr(const QString& caption) {
  return caption.isEmpty() ? QApplication::applicationName() : caption;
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
  QMessageBox box(QMessageBox::Information, captionOr(caption), text, QMessageBox::Ok,
                  parentWidget());
  box.exec();
}

void TWidgetPrompts::ShowWarning(const QString& text, const QString& caption) {
  QMessageBox box(QMessageBox::Warning, captionOr(caption), text, QMessageBox::Ok, parentWidget());
  box.exec();
}

bool TWidgetPrompts::AskYesNo(const QString& text, const QString& caption) {
  QMessageBox box(QMessageBox::Question, captionOr(caption), text,
                  QMessageBox::Yes | QMessageBox::No, parentWidget());
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

bool TWidgetPrompts::AskOkCancel(const QString& text, const QString& caption) {
  QMessageBox box(QMessageBox::Question, captionOr(caption), text,
                  QMessageBox::Ok | QMessageBox::Cancel, parentWidget());
  box.setDefaultButton(QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok;
}

QString TWidgetPrompts::ChooseOpenFile(const QString& filter) {
  return QFileDialog::getOpenFileName(parentWidget(), QString(), QString(), filter);
}

QString TWidgetPrompts::ChooseSaveFile(const QString& filter) {
  return QFileDialog::getSaveFileName(parentWidget(), QString(), QString(), filter);
}

TDamagedSaveChoice TWidgetPrompts::AskDamagedSave(const QString& path) {
  QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                  QObject::tr("%1 was damaged when it was opened; only part of it could be read.\n"
                              "Saving over it replaces the damaged file with what was read.")
                      .arg(QDir::toNativeSeparators(path)),
                  QMessageBox::NoButton, parentWidget());
  QPushButton* saveAs = box.addButton(QObject::tr("Save as..."), QMessageBox::AcceptRole);
  QPushButton* overwrite = box.addButton(QObject::tr("Overwrite"), QMessageBox::DestructiveRole);
  QPushButton* keep = box.addButton(QObject::tr("Keep the damaged file"), QMessageBox::RejectRole);
  box.setDefaultButton(saveAs);
  box.setEscapeButton(keep);
  box.exec();
  if (box.clickedButton() == saveAs) return TDamagedSaveChoice::SaveAs;
  if (box.clickedButton() == overwrite) return TDamagedSaveChoice::Overwrite;
  return TDamagedSaveChoice::Keep;
}

TChangedOnDiskChoice TWidgetPrompts::AskChangedOnDisk(const QString& path) {
  QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                  QObject::tr("%1 was changed by another program since Lumivox read or saved "
                              "it.\nSaving over it would lose those changes.")
                      .arg(QDir::toNativeSeparators(path)),
                  QMessageBox::NoButton, parentWidget());
  QPushButton* reload = box.addButton(QObject::tr("Reload"), QMessageBox::RejectRole);
  QPushButton* saveAs = box.addButton(QObject::tr("Save as..."), QMessageBox::AcceptRole);
  QPushButton* overwrite = box.addButton(QObject::tr("Overwrite"), QMessageBox::DestructiveRole);
  box.setDefaultButton(saveAs);
  box.setEscapeButton(saveAs);
  box.exec();
  if (box.clickedButton() == reload) return TChangedOnDiskChoice::Reload;
  if (box.clickedButton() == overwrite) return TChangedOnDiskChoice::Overwrite;
  return TChangedOnDiskChoice::SaveAs;
}
