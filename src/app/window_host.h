// What the main window offers the widgets that live in it (page editors, the controller
// property page, the zone page, the controller dialogs): the document, the selection, the
// preview, the renderer and the window's own operations. TMainForm implements it; widget tests
// may give a widget a host of their own.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class TPreviewFrame;
class TRTFDecodeUnit;
class TZYRPanel;
class TZYRPanels;

// Page-area indices: the page the window shows for each kind of tree entry.
namespace PageArea {
constexpr int Text = 0;
constexpr int Rtf = 1;
constexpr int Bitmap = 2;
constexpr int Timer = 3;
constexpr int Clock = 4;  // kind 0x8005, never created: an empty page
constexpr int Temperature = 5;
constexpr int Counter = 6;
constexpr int DeviceProperty = 7;
constexpr int DeviceWell = 8;  // "Device Well......": nothing selected or nothing to edit
constexpr int Zone = 9;
constexpr int Table = 10;
constexpr int Gif = 11;
constexpr int Audio = 12;
constexpr int Count = 13;
}  // namespace PageArea

class TWindowHost {
 public:
  virtual ~TWindowHost() = default;

  virtual QWidget* MainWindow() = 0;
  virtual TZYRPanels& Document() = 0;
  // The panel of the selected tree node, or null.
  virtual TZYRPanel* CurrentPanel() = 0;
  virtual TPreviewFrame& Preview() = 0;
  virtual TRTFDecodeUnit& Renderer() = 0;

  // Runs `work` with the main window disabled and enables it again on every path, with
  // pending window messages handled before it is enabled.
  virtual void RunDisabled(const std::function<void()>& work) = 0;

  // The send flows, each disabling the window while it talks to the controller.
  // The selected page, with or without the insert flag ("Send" / "Insert").
  virtual bool SendCurrentPage(bool insert) = 0;
  // The selected page removed from the controller ("Stop").
  virtual bool DeleteCurrentPage() = 0;
  // The zone editor's "Send": clear, then the panel's zone layout.
  virtual void SendZoneLayout(TZYRPanel& panel) = 0;

  // Tree and view.
  virtual void RefreshView() = 0;
  virtual void DetachEditor() = 0;
  virtual void ShowFreeSpace() = 0;
  virtual void RefreshNodeCaption() = 0;
  virtual void RefreshZonePreviews() = 0;

  // Enables the audio page command when the controller's version text says it plays audio.
  virtual void CheckAudioSupport(const QString& versionText) = 0;
  // A short note in the status bar: something the operator typed or chose was changed on the
  // way to the card (text cut at a page's limit, a size rounded to the card's steps).
  virtual void ShowStatusNote(const QString& text) = 0;
};
