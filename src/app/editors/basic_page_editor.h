// The editor every page kind has until its own editor exists: the property block, a note that
// the content cannot be edited here yet, the send buttons, and the page's preview drawn from
// what the page stores.
#pragma once

#include <QImage>

#include "app/editors/page_editor.h"

class QLabel;
class QPushButton;
class TSendMsgPropertyFrame;

class TBasicPageEditor : public TPageEditor {
  Q_OBJECT

 public:
  TBasicPageEditor(TWindowHost& host, const QString& caption, QWidget* parent = nullptr);

  void LoadPage(TZYRSendMsg* page, TZYRPanel* panel) override;
  void StorePage() override {}
  void DetachPage() override;

  TSendMsgPropertyFrame* PropertyFrame() const { return property_; }
  TZYRSendMsg* Page() const { return page_; }
  QPushButton* SendButton() const { return send_; }
  QPushButton* InsertButton() const { return insert_; }
  QPushButton* StopButton() const { return stop_; }

 private:
  TZYRSendMsg* page_ = nullptr;
  TZYRPanel* panel_ = nullptr;
  QImage bitmap_;
  TSendMsgPropertyFrame* property_;
  QLabel* content_;
  QPushButton* send_;
  QPushButton* insert_;
  QPushButton* stop_;
};
