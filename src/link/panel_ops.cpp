/*
 * Implements the panel operations on top of TryRs232Command. Each one builds a command unit,
 * writes its parameter bytes from offset 16 of the frame and either exchanges it with the
 * controller or, given an export file, appends the frame as one fixed kFrameSize block. Message
 * items go out through a TFrameSink: a TLinkSink exchanges each packet and reports each page,
 * while a TExportSink only writes blocks. ConnectPanel opens the link and reads the version; a
 * full connection also reads parameters and zones, and settleCardSettings then lets the session's
 * or the installed choice decide between the card's values and the panel's own.
 */
#include "link/panel_ops.h"

#include <algorithm>

#include "link/message_pump.h"
#include "link/panel_link.h"
#include "model/bytes.h"
#include "model/date_time.h"
#include "model/hw_commands.h"
#include "model/page_bitmap.h"
#include "model/zone_records.h"

namespace {
// Each exchange here gets two tries unless the caller passes its own count; SetHWParam passes 1.
constexpr int kAttempts = 2;
// Room for a reply larger than the 52 bytes TryRs232Command reads.
constexpr int kReplyBufferSize = 128;
// Parameter bytes start at this frame offset; GetPower, GetBrightness and ReadPartition read their
// answers from the same offset of the aligned reply.
constexpr int kParamOffset = 16;

namespace Codes {
constexpr uint8_t DeleteMessage = 0x05;
constexpr uint8_t ClearPanel = 0x06;
constexpr uint8_t SetBrightness = 0x10;
constexpr uint8_t GetBrightness = 0x13;
constexpr uint8_t SetSendState = 0x19;
constexpr uint8_t SetTime = 0x21;
constexpr uint8_t SetPower = 0x26;
constexpr uint8_t GetPower = 0x27;
constexpr uint8_t SetPartition = 0x29;
constexpr uint8_t GetPartition = 0x2A;
}  // namespace Codes

// The window-wide page-sent handler; NotifyPageSent runs it only when the panel's link has no
// PageSent of its own.
std::function<void()>& pageSentHandler() {
  static std::function<void()> handler;
  return handler;
}

// A plain command with its header laid out; the caller writes its parameter bytes and finishes
// with WriteChecksum().
std::unique_ptr<TZYRUnit> plainCommand(const TZYRPanel& panel, uint8_t code) {
  auto unit = std::make_unique<TZYRUnit>();
  unit->Command = code;
  unit->CardAddr = panel.CardAddr;
  unit->BuildFrame();
  return unit;
}

bool exchange(TZYRPanel& panel, TZYRUnit& unit, uint8_t* reply, int attempts = kAttempts) {
  return TryRs232Command(panel, unit, reply, attempts);
}

// Exchanges a parameter-only command, or appends it to the export file when one is given.
bool deliver(TZYRPanel& panel, TZYRUnit& unit, QIODevice* exportFile) {
  // With an export file nothing goes over the link and the result is always true.
  if (exportFile != nullptr) {
    AppendFrameBlock(*exportFile, unit);
    return true;
  }
  uint8_t reply[kReplyBufferSize] = {};
  return exchange(panel, unit, reply);
}

bool sendSinglePacket(TZYRSendMsg& item, TFrameSink& sink, int& pagesOut) {
  // An item with no packets counts as sent, with pagesOut left as the caller set it (SendItem sets
  // 0).
  if (item.PacketCount() <= 0) return true;
  // A single-packet item reports one page whatever its PageCount says.
  pagesOut = 1;
  item.PacketIndex = 0;
  item.FillPacket();
  item.BuildFrame();
  // Exporting returns without a page notice; on the link the notice comes even when delivery
  // failed.
  if (sink.IsExport()) return sink.Deliver(item, kAttempts);
  const bool ok = sink.Deliver(item, kAttempts);
  sink.NotifyPageSent();
  return ok;
}

bool sendMultiPacket(TZYRSendMsg& item, TFrameSink& sink, int& pagesOut) {
  if (item.PacketCount() <= 0) return true;
  // pagesOut is set before sending, so a send that fails part way still reports the full page
  // count.
  pagesOut = item.PageCount();
  for (int i = 0; i < item.PacketCount(); ++i) {
    item.PacketIndex = i;
    item.FillPacket();
    item.BuildFrame();
    // The first failed packet stops the send; pages before it were already reported.
    if (!sink.Deliver(item, kAttempts)) return false;
    sink.NotifyPageSent();
  }
  return true;
}
}  // namespace

void SetPageSentHandler(std::function<void()> handler) { pageSentHandler() = std::move(handler); }

bool TLinkSink::Deliver(TZYRUnit& unit, int attempts) {
  uint8_t reply[kReplyBufferSize] = {};
  return TryRs232Command(Panel, unit, reply, attempts);
}

void TLinkSink::NotifyPageSent() {
  const auto& own = PanelLink(Panel).PageSent;
  // The link's own PageSent wins over the installed handler, and messages are pumped whether or
  // not any handler ran.
  const auto handler = own ? own : pageSentHandler();
  if (handler) handler();
  ProcessPendingMessages();
}

bool TExportSink::Deliver(TZYRUnit& unit, int) {
  AppendFrameBlock(Out, unit);
  return true;
}

void AppendFrameBlock(QIODevice& out, const TZYRUnit& unit) {
  // Every block is kFrameSize bytes, zero past the frame's length, e.g. a 30-byte frame gives 30
  // frame bytes then zeros.
  QByteArray block(kFrameSize, '\0');
  const int length = std::clamp(unit.FrameLength(), 0, kFrameSize);
  std::copy_n(unit.FrameData(), length, block.begin());
  out.write(block);
}

namespace {
TCardSettingsChoice& cardSettingsChoice() {
  static TCardSettingsChoice choice;
  return choice;
}

// What a full connection may take over from the card.
struct TCardTakeOver {
  THWParam param;
  int32_t layout = 0;
  std::vector<TZoneRect> zones;
  bool zonesSet = true;

  static TCardTakeOver Of(const TZYRPanel& panel) {
    // Takes a copy of the panel's current values, so a later read that overwrites the panel leaves
    // this one as it was.
    return {panel.HWParam, panel.Partition.Layout, panel.Partition.Rects, panel.ZonesSet};
  }
  void ApplyTo(TZYRPanel& panel) const {
    panel.HWParam = param;
    panel.Partition.Layout = layout;
    panel.Partition.Rects = zones;
    panel.ZonesSet = zonesSet;
  }
};

// The panel holds what the card said; when that differs from `own`, the installed choice
// decides which stays. False when the link could not be opened again after the question.
bool settleCardSettings(TZYRPanel& panel, const TCardTakeOver& own) {
  // A session asks only its own choice; the installed one belongs to the window's thread.
  const TPanelLink& link = PanelLink(panel);
  const TCardSettingsChoice& choice = link.Session ? link.CardChoice : cardSettingsChoice();
  // With no choice to ask, the card's values, already in the panel, stay.
  if (!choice) return true;
  const TCardTakeOver card = TCardTakeOver::Of(panel);
  // Only parameters and zones are compared; a difference in layout code or zonesSet alone asks
  // nothing.
  if (card.param == own.param && card.zones == own.zones) return true;
  // The panel's own values are put back before asking; the card's wait in `card` and return only
  // if the choice takes them.
  own.ApplyTo(panel);
  // The operator may think about the question for minutes, and a card drops a network
  // connection that stays quiet. The connection is closed cleanly before asking and opened
  // again after it: nothing goes over the wire meanwhile, and the exchanges that follow find
  // a fresh connection. A serial port stays open: nothing on it times out.
  const bool reconnect = panel.IsNetworkLink() && link.Transport != nullptr;
  if (reconnect) CloseLink(panel);
  const bool takeCard = choice(panel, card.param, card.zones);
  if (takeCard) {
    card.ApplyTo(panel);
    // Pages the card's layout does not place would be sent but could not be seen or edited.
    panel.Units.PlaceStrayPages();
  }
  // False only when reopening failed; a serial link, or one with no transport, gives true.
  return !reconnect || OpenLink(panel);
}
}  // namespace

void SetCardSettingsChoice(TCardSettingsChoice choice) { cardSettingsChoice() = std::move(choice); }

TCardSettingsChoice InstalledCardSettingsChoice() { return cardSettingsChoice(); }

QString PanelAddressText(const TZYRPanel& panel) {
  if (panel.IsNetworkLink()) {
    const bool v6 = panel.IPAddr.contains(QLatin1Char(':'));
    return (v6 ? QStringLiteral("[%1]:%2") : QStringLiteral("%1:%2"))
        .arg(panel.IPAddr)
        .arg(panel.IPPort);
  }
  const int port = PanelComPort(panel);
  const QString device = SerialPortName(port);
  return device.isEmpty() ? QStringLiteral("serial port %1").arg(port)
                          : QStringLiteral("serial port %1 (%2)").arg(port).arg(device);
}

bool ConnectPanel(TZYRPanel& panel, bool full, QStringList* invalidAnswers) {
  if (!OpenLink(panel)) return false;
  if (!GetHardWareVersion(panel)) return false;
  if (!full) return true;
  // Taken before the reads below overwrite the panel, so settleCardSettings can compare and
  // restore.
  const TCardTakeOver own = TCardTakeOver::Of(panel);
  // An invalid answer came over a working link: the panel goes on with its own values.
  QString why;
  const TReadResult params = ReadHWParam(panel, &why);
  // No parameter reply ends the connection before zones are read; ReadHWParam left the panel
  // unchanged.
  if (params == TReadResult::NoReply) return false;
  if (params == TReadResult::Invalid && invalidAnswers) invalidAnswers->append(why);
  const TReadResult zones = ReadPartition(panel, &why);
  if (zones == TReadResult::NoReply) {
    // The parameters already taken are still settled, but the connection fails whatever the
    // choice.
    settleCardSettings(panel, own);
    return false;
  }
  if (zones == TReadResult::Invalid && invalidAnswers) invalidAnswers->append(why);
  return settleCardSettings(panel, own);
}

bool GetHardWareVersion(TZYRPanel& panel) {
  TGetHWVersion command;
  command.CardAddr = panel.CardAddr;
  command.BuildFrame();
  uint8_t reply[kReplyBufferSize] = {};
  if (!exchange(panel, command, reply)) return false;
  // The version is copied only after a successful exchange.
  panel.VersionText = command.VersionText;
  panel.VersionMajor = command.VersionMajor;
  return true;
}

QString InvalidParamReason(const THWParam& param) {
  const int width = param.WidthPixels();
  const int height = param.HeightPixels();
  const int colour = param.ColourMode();
  // An empty result means valid; the colour mode must be 1 to 3.
  if (width >= kMinPanelWidth && width <= kMaxPanelWidth && height >= kMinPanelHeight &&
      height <= kMaxPanelHeight && colour >= 1 && colour <= 3) {
    return {};
  }
  return QStringLiteral(
             "The controller's parameter answer is invalid (%1 x %2 pixels, colour mode %3; a "
             "panel is 16-2040 x 8-256 pixels, colour mode 1-3); the panel keeps its own "
             "parameters.")
      .arg(width)
      .arg(height)
      .arg(colour);
}

QString InvalidZonesReason(const std::vector<TZoneRect>& zones, const THWParam& param) {
  for (size_t i = 0; i < zones.size(); ++i) {
    const TZoneRect& z = zones[i];
    // A zone must start at 0 or more, have positive width and height and end within the panel,
    // e.g. on a 64-pixel-wide panel Right 64 passes and 65 fails.
    if (z.Left < 0 || z.Top < 0 || z.Right <= z.Left || z.Bottom <= z.Top ||
        z.Right > param.WidthPixels() || z.Bottom > param.HeightPixels()) {
      return QStringLiteral(
                 "The controller's zone answer is invalid (zone %1 is (%2,%3)-(%4,%5) on a "
                 "%6 x %7 panel); the panel keeps its own zones.")
          .arg(i + 1)
          .arg(z.Left)
          .arg(z.Top)
          .arg(z.Right)
          .arg(z.Bottom)
          .arg(param.WidthPixels())
          .arg(param.HeightPixels());
    }
  }
  return {};
}

TReadResult ReadHWParam(TZYRPanel& panel, QString* why) {
  TGetHWParam command;
  command.CardAddr = panel.CardAddr;
  command.BuildFrame();
  uint8_t reply[kReplyBufferSize] = {};
  if (!exchange(panel, command, reply)) return TReadResult::NoReply;
  // Every later size (zones, pages, rendering) follows from this record, so values no panel
  // can have are not taken over.
  const QString invalid = InvalidParamReason(command.Params);
  if (!invalid.isEmpty()) {
    // The reason is stored only when the caller passed somewhere to put it.
    if (why) *why = invalid;
    return TReadResult::Invalid;
  }
  panel.HWParam = command.Params;
  return TReadResult::Taken;
}

bool GetHWParam(TZYRPanel& panel) { return ReadHWParam(panel) == TReadResult::Taken; }

bool SetHWParam(TZYRPanel& panel, QIODevice* exportFile, bool* refused) {
  if (refused) *refused = false;
  TSetHWParam command;
  command.CardAddr = panel.CardAddr;
  command.Params = panel.HWParam;
  command.BuildFrame();
  if (exportFile != nullptr) {
    AppendFrameBlock(*exportFile, command);
    return true;
  }
  uint8_t reply[kReplyBufferSize] = {};
  // A single try; on failure the unit's Refused flag tells the caller whether the card turned the
  // command down.
  if (!exchange(panel, command, reply, 1)) {
    if (refused) *refused = command.Refused;
    return false;
  }
  panel.HWParam = command.Params;
  return true;
}

bool ClearPanel(TZYRPanel& panel) {
  auto command = plainCommand(panel, Codes::ClearPanel);
  command->WriteChecksum();
  return deliver(panel, *command, nullptr);
}

bool DeleteMessage(TZYRPanel& panel, TZYRSendMsg& item) {
  auto command = plainCommand(panel, Codes::DeleteMessage);
  // Both page numbers go as their low byte only, e.g. PageNo 3 with 2 pages sends 3 and 5.
  command->Frame[kParamOffset] = static_cast<uint8_t>(item.PageNo & 0xFF);
  command->Frame[kParamOffset + 1] = static_cast<uint8_t>((item.PageNo + item.PageCount()) & 0xFF);
  command->WriteChecksum();
  return deliver(panel, *command, nullptr);
}

bool SetPower(TZYRPanel& panel, int mode, int onHour, int onMinute, int offHour, int offMinute) {
  auto command = plainCommand(panel, Codes::SetPower);
  uint8_t* p = &command->Frame[kParamOffset];
  // The mode byte goes unconverted; the four times go through ToBCD.
  p[0] = static_cast<uint8_t>(mode);
  p[1] = ToBCD(static_cast<uint8_t>(onHour));
  p[2] = ToBCD(static_cast<uint8_t>(onMinute));
  p[3] = ToBCD(static_cast<uint8_t>(offHour));
  p[4] = ToBCD(static_cast<uint8_t>(offMinute));
  command->WriteChecksum();
  return deliver(panel, *command, nullptr);
}

bool GetPower(TZYRPanel& panel, TPowerSchedule& out) {
  auto command = plainCommand(panel, Codes::GetPower);
  command->WriteChecksum();
  uint8_t reply[kReplyBufferSize] = {};
  if (!exchange(panel, *command, reply)) return false;
  // Offsets 16..21 of the reply, which TryRs232Command has aligned on its start byte.
  out.Status = reply[16];
  out.Mode = reply[17];
  out.OnHour = FromBCD(reply[18]);
  out.OnMinute = FromBCD(reply[19]);
  out.OffHour = FromBCD(reply[20]);
  out.OffMinute = FromBCD(reply[21]);
  return true;
}

bool SetSendState(TZYRPanel& panel, int state, QIODevice* exportFile) {
  auto command = plainCommand(panel, Codes::SetSendState);
  command->Frame[kParamOffset] = static_cast<uint8_t>(state);
  command->WriteChecksum();
  return deliver(panel, *command, exportFile);
}

bool SetBrightness(TZYRPanel& panel, int level) {
  auto command = plainCommand(panel, Codes::SetBrightness);
  command->Frame[kParamOffset] = static_cast<uint8_t>(level);
  command->WriteChecksum();
  return deliver(panel, *command, nullptr);
}

bool GetBrightness(TZYRPanel& panel, std::array<uint8_t, 32>& out) {
  auto command = plainCommand(panel, Codes::GetBrightness);
  command->WriteChecksum();
  uint8_t reply[kReplyBufferSize] = {};
  if (!exchange(panel, *command, reply)) return false;
  // 32 bytes from offset 16, well within the 128-byte reply buffer.
  std::copy_n(reply + 16, out.size(), out.begin());
  return true;
}

std::unique_ptr<TZYRUnit> BuildTimeCommand(const TZYRPanel& panel) {
  auto command = plainCommand(panel, Codes::SetTime);
  const QDateTime now = Now();
  const QDate date = now.date();
  const QTime time = now.time();
  uint8_t* p = &command->Frame[kParamOffset];
  // Only the last two digits of the year are sent.
  p[0] = ToBCD(static_cast<uint8_t>(date.year() % 100));
  p[1] = ToBCD(static_cast<uint8_t>(date.month()));
  p[2] = ToBCD(static_cast<uint8_t>(date.day()));
  p[3] = ToBCD(static_cast<uint8_t>(time.hour()));
  p[4] = ToBCD(static_cast<uint8_t>(time.minute()));
  p[5] = ToBCD(static_cast<uint8_t>(time.second()));
  p[6] = ToBCD(static_cast<uint8_t>(date.dayOfWeek()));  // 1 = Monday ... 7 = Sunday
  p[7] = 1;
  command->WriteChecksum();
  return command;
}

bool SyncTime(TZYRPanel& panel) {
  auto command = BuildTimeCommand(panel);
  return deliver(panel, *command, nullptr);
}

bool SetPartition(TZYRPanel& panel, QIODevice* exportFile) {
  auto command = plainCommand(panel, Codes::SetPartition);
  WriteZoneRecords(panel.Partition.Rects, &command->Frame[kParamOffset]);
  command->WriteChecksum();
  return deliver(panel, *command, exportFile);
}

// Chooses a layout code from how the zones line up: 0 for none or one; for two, same Left gives 2
// and same Top gives 1, otherwise `current` stays; for three the checks run in order and the first
// match wins, else 9; four or more give 9.
int LayoutCodeForZones(const std::vector<TZoneRect>& zones, int current) {
  const auto sameLeft = [&](int a, int b) { return zones[a].Left == zones[b].Left; };
  const auto sameTop = [&](int a, int b) { return zones[a].Top == zones[b].Top; };
  switch (zones.size()) {
    case 0:
    case 1:
      return 0;
    case 2:
      if (sameLeft(0, 1)) return 2;
      if (sameTop(0, 1)) return 1;
      return current;
    case 3:
      if (sameTop(0, 1) && sameTop(0, 2)) return 3;
      if (sameLeft(0, 1) && sameLeft(0, 2)) return 4;
      if (sameTop(0, 1) && sameLeft(0, 2)) return 5;
      if (sameTop(1, 2)) return 6;
      if (sameLeft(0, 1)) return 7;
      if (sameLeft(1, 2)) return 8;
      return 9;
    default:
      return 9;
  }
}

TReadResult ReadPartition(TZYRPanel& panel, QString* why) {
  auto command = plainCommand(panel, Codes::GetPartition);
  command->WriteChecksum();
  uint8_t reply[kReplyBufferSize] = {};
  if (!exchange(panel, *command, reply)) return TReadResult::NoReply;

  // The zone records start at offset 16 of the aligned reply.
  std::vector<TZoneRect> zones = ReadZoneRecords(reply + kParamOffset);
  // One zone stands for the whole panel and is replaced below, so only layouts of two or more
  // are taken from the reply.
  if (zones.size() >= 2) {
    // Checked against panel.HWParam, which in ConnectPanel holds the parameters just read, or the
    // panel's own when that answer was invalid.
    const QString invalid = InvalidZonesReason(zones, panel.HWParam);
    if (!invalid.isEmpty()) {
      if (why) *why = invalid;
      return TReadResult::Invalid;
    }
  }
  TZYRPartition& partition = panel.Partition;
  partition.Clear();
  // Set from the reply's first parameter byte before the zone list is replaced.
  panel.ZonesSet = reply[kParamOffset] != 0xFF;
  partition.Rects = std::move(zones);
  // Zero or one zone becomes a single zone covering the whole panel, (0, 0, width, height),
  // whatever the reply's zone said.
  if (partition.Count() <= 1) {
    partition.SetLayoutType(0);
    partition.Clear();
    partition.Add(0, 0, panel.HWParam.WidthPixels(), panel.HWParam.HeightPixels());
  } else {
    // The current layout code is passed so two zones sharing neither edge keep it.
    partition.SetLayoutType(LayoutCodeForZones(partition.Rects, partition.LayoutType()));
  }
  return TReadResult::Taken;
}

bool GetPartition(TZYRPanel& panel) { return ReadPartition(panel) == TReadResult::Taken; }

bool SendItem(TZYRPanel& panel, int index, int pageNumber, QIODevice* exportFile, bool insert,
              int& pagesOut) {
  // An export file sends every frame to the file through a TExportSink; otherwise a TLinkSink
  // exchanges them with the controller.
  if (exportFile != nullptr) {
    TExportSink sink(*exportFile);
    return SendItem(panel, index, pageNumber, sink, insert, pagesOut);
  }
  TLinkSink sink(panel);
  return SendItem(panel, index, pageNumber, sink, insert, pagesOut);
}

bool SendItem(TZYRPanel& panel, int index, int pageNumber, TFrameSink& sink, bool insert,
              int& pagesOut) {
  pagesOut = 0;
  TZYRSendMsg* item = panel.Units.Get(index);
  if (item == nullptr) return false;
  // The page number is written to the item even when its kind turns out unsupported and false is
  // returned.
  item->PageNo = pageNumber;
  item->Props.SetPageNumber(static_cast<uint16_t>(pageNumber));

  const auto start = [&] {
    item->CardAddr = panel.CardAddr;
    item->Insert = insert ? 1 : 0;
    item->Prepare();
  };
  switch (item->Kind) {
    case Kinds::Text:
    case Kinds::Timer:
    case Kinds::Temperature:
    case Kinds::Counter:
    case Kinds::Dial:  // its one frame carries the property block only
      start();
      return sendSinglePacket(*item, sink, pagesOut);
    case Kinds::Rtf:
    case Kinds::Image:
      start();
      return sendMultiPacket(*item, sink, pagesOut);
    case Kinds::Table:
    case Kinds::Gif:
    case Kinds::Audio:
      // These kinds skip Prepare and the Insert flag; only the card address is set before they
      // send themselves through SendPages.
      item->CardAddr = panel.CardAddr;
      return item->SendPages(pagesOut, sink);
    default:
      return false;
  }
}

int AssignPageSlots(TZYRPanel& panel) {
  int total = 0;
  // Items get consecutive page slots, e.g. items of 1, 3 and 2 pages get PageNo 0, 1 and 4 and a
  // total of 6.
  for (const auto& item : panel.Units.Items) {
    item->PageNo = total;
    total += item->PageCount();
  }
  return total;
}
