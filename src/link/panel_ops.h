// Panel operations: one function per thing the program asks of a controller. Each builds one
// command, puts the panel's address in its header and exchanges it (or, in the export variant,
// appends it to an SD-card export file). None opens or closes the link and none shows a message.
//
// Export variant: every operation taking `QIODevice* exportFile` appends its frame to that open
// file as a zero-padded 2048-byte block and returns true when the file is given; with null it
// exchanges the frame with the controller.
#pragma once

#include <QIODevice>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "model/document.h"
#include "model/frame_sink.h"

// The page-sent notification after each packet that went over the link; the window connects it
// to its send-progress bar. Empty by default.
void SetPageSentHandler(std::function<void()> handler);

// Frames exchanged with the panel's controller (2 attempts unless told otherwise).
class TLinkSink : public TFrameSink {
 public:
  explicit TLinkSink(TZYRPanel& panel) : Panel(panel) {}
  bool Deliver(TZYRUnit& unit, int attempts) override;
  bool IsExport() const override { return false; }
  // Runs the page-sent handler, then the message pump.
  void NotifyPageSent() override;

 private:
  TZYRPanel& Panel;
};

// Frames appended to an export file, each as one 2048-byte block.
class TExportSink : public TFrameSink {
 public:
  explicit TExportSink(QIODevice& out) : Out(out) {}
  bool Deliver(TZYRUnit& unit, int attempts) override;
  bool IsExport() const override { return true; }

 private:
  QIODevice& Out;
};

// Appends the frame of `unit` followed by zeros up to 2048 bytes.
void AppendFrameBlock(QIODevice& out, const TZYRUnit& unit);

// What became of a read whose answer the panel takes over.
enum class TReadResult {
  Taken,    // the answer was accepted and the panel holds it
  NoReply,  // no accepted reply: the exchange failed
  Invalid,  // the controller answered with values no panel can have; the panel kept its own
};

// OpenLink, then the version; with `full` also the parameters and the zone layout. Stops at the
// first failure and leaves the link open either way. A parameter or zone answer that is invalid
// does not stop it: the panel keeps its own values and, when `invalidAnswers` is given, a
// sentence for the user is appended to it.
bool ConnectPanel(TZYRPanel& panel, bool full = true, QStringList* invalidAnswers = nullptr);

// Asked by ConnectPanel (full) when the card's parameters or zones differ from the panel's, with
// the panel still holding its own: true takes the card's, false keeps the panel's. Without one
// (the command line, which warns instead) the card's are taken. The window installs one that
// asks the operator. A network link is closed while the choice is asked and opened again after
// it, so a slow answer does not leave the card to drop a quiet connection.
using TCardSettingsChoice = std::function<bool(const TZYRPanel& panel, const THWParam& cardParam,
                                               const std::vector<TZoneRect>& cardZones)>;
void SetCardSettingsChoice(TCardSettingsChoice choice);
TCardSettingsChoice InstalledCardSettingsChoice();
// Where the panel's link goes, for messages: "127.0.0.1:5999", "[::1]:5999", "serial port 1
// (/dev/ttyUSB0)".
QString PanelAddressText(const TZYRPanel& panel);
bool GetHardWareVersion(TZYRPanel& panel);
// Reads the parameter record. Widths outside 16-2040, heights outside 8-256 and colour modes
// outside 1-3 (what the hardware set-up accepts) are not taken over; `why` (optional) then
// says what was wrong.
TReadResult ReadHWParam(TZYRPanel& panel, QString* why = nullptr);
// True only when the record was taken over.
bool GetHWParam(TZYRPanel& panel);
// One attempt only: the controller may refuse the record. `refused`, when given, tells a refusal
// the controller answered from a reply that was missing or damaged.
bool SetHWParam(TZYRPanel& panel, QIODevice* exportFile = nullptr, bool* refused = nullptr);
bool ClearPanel(TZYRPanel& panel);
bool DeleteMessage(TZYRPanel& panel, TZYRSendMsg& item);

struct TPowerSchedule {
  int Status = 0;
  int Mode = 0;
  int OnHour = 0;
  int OnMinute = 0;
  int OffHour = 0;
  int OffMinute = 0;
};
bool SetPower(TZYRPanel& panel, int mode, int onHour, int onMinute, int offHour, int offMinute);
// On failure `out` keeps what it held.
bool GetPower(TZYRPanel& panel, TPowerSchedule& out);

// State 0 before the items of a whole program, 1 after them.
bool SetSendState(TZYRPanel& panel, int state, QIODevice* exportFile = nullptr);
bool SetBrightness(TZYRPanel& panel, int level);
bool GetBrightness(TZYRPanel& panel, std::array<uint8_t, 32>& out);

// The set-clock command for the current local time (from the installed clock), ready to send.
std::unique_ptr<TZYRUnit> BuildTimeCommand(const TZYRPanel& panel);
bool SyncTime(TZYRPanel& panel);

// Sends the first four zones of the panel.
bool SetPartition(TZYRPanel& panel, QIODevice* exportFile = nullptr);
// Reads the zone layout into the panel's partition, layout code and ZonesSet. A layout with a
// zone that is empty or reaches outside the panel is not taken over (`why` says so).
TReadResult ReadPartition(TZYRPanel& panel, QString* why = nullptr);
// True only when the layout was taken over.
bool GetPartition(TZYRPanel& panel);
// Why a parameter record or a zone layout read from a controller cannot be taken over; empty
// when it can. Zones are checked against `param`.
QString InvalidParamReason(const THWParam& param);
QString InvalidZonesReason(const std::vector<TZoneRect>& zones, const THWParam& param);
// The layout code for zones as read from a controller (2 or more zones); `current` is kept when
// two zones share neither edge.
int LayoutCodeForZones(const std::vector<TZoneRect>& zones, int current);

// Sends item `index` with first controller page `pageNumber`. `pagesOut` receives the number of
// controller pages the item took. False for an index without an item, a kind that is not sent,
// or a packet that failed.
bool SendItem(TZYRPanel& panel, int index, int pageNumber, QIODevice* exportFile, bool insert,
              int& pagesOut);
// The same through a given sink.
bool SendItem(TZYRPanel& panel, int index, int pageNumber, TFrameSink& sink, bool insert,
              int& pagesOut);

// Gives every item, in list order, its PageNo; returns the total page count.
int AssignPageSlots(TZYRPanel& panel);
