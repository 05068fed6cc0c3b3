// The 64-byte item property block carried by every page, and TZYRSendMsg, the base of all
// page items: it copies the block into frame bytes 16-47 when a frame is built.
#pragma once

#include <array>
#include <cstdint>

#include "model/zyr_unit.h"

class TFrameSink;

// Byte layout of the block as stored in the program file. Multi-byte fields little-endian.
struct TMsgProperty {
  std::array<uint8_t, 64> Bytes{};

  static constexpr int PageNumberOffset = 0;
  static constexpr int EffectOffset = 2;
  static constexpr int FlashBorderOffset = 3;
  static constexpr int SpeedOffset = 4;
  static constexpr int StayOffset = 5;
  static constexpr int FlashCycleOffset = 6;
  static constexpr int LoopOffset = 7;
  static constexpr int StartDateOffset = 8;
  static constexpr int StartTimeOffset = 16;
  static constexpr int StopDateOffset = 24;
  static constexpr int StopTimeOffset = 32;
  static constexpr int ColourOffset = 40;
  static constexpr int PageKindOffset = 41;
  static constexpr int PageIndexOffset = 42;
  static constexpr int LastPageIndexOffset = 43;
  static constexpr int DataLengthOffset = 44;
  static constexpr int ZoneOffset = 46;
  static constexpr int AuxOffset = 47;
  static constexpr int AudioSettingsOffset = 48;
  static constexpr int AudioLayoutOffset = 54;
  static constexpr int AllDateOffset = 55;
  static constexpr int AllTimeOffset = 56;
  static constexpr int ContinuationOffset = 57;
  static constexpr int ContinuationByteOffset = 58;

  uint16_t PageNumber() const;
  void SetPageNumber(uint16_t v);
  uint8_t& Effect() { return Bytes[EffectOffset]; }
  uint8_t& Speed() { return Bytes[SpeedOffset]; }
  uint8_t& Stay() { return Bytes[StayOffset]; }
  uint8_t& FlashCycle() { return Bytes[FlashCycleOffset]; }
  uint8_t& Loop() { return Bytes[LoopOffset]; }
  uint8_t& Colour() { return Bytes[ColourOffset]; }
  uint8_t& PageKind() { return Bytes[PageKindOffset]; }
  uint8_t& PageIndex() { return Bytes[PageIndexOffset]; }
  uint8_t& LastPageIndex() { return Bytes[LastPageIndexOffset]; }
  uint8_t& Aux() { return Bytes[AuxOffset]; }
  uint8_t& AudioLayout() { return Bytes[AudioLayoutOffset]; }
  uint8_t& AllDate() { return Bytes[AllDateOffset]; }
  uint8_t& AllTime() { return Bytes[AllTimeOffset]; }
  uint8_t& Continuation() { return Bytes[ContinuationOffset]; }
  uint8_t Effect() const { return Bytes[EffectOffset]; }
  uint8_t Speed() const { return Bytes[SpeedOffset]; }
  uint8_t Stay() const { return Bytes[StayOffset]; }
  uint8_t Colour() const { return Bytes[ColourOffset]; }
  uint8_t PageKind() const { return Bytes[PageKindOffset]; }

  uint16_t DataLength() const;
  void SetDataLength(uint16_t v);
  void SetContinuationByte(uint16_t v);

  double StartDate() const { return GetDouble(StartDateOffset); }
  double StartTime() const { return GetDouble(StartTimeOffset); }
  double StopDate() const { return GetDouble(StopDateOffset); }
  double StopTime() const { return GetDouble(StopTimeOffset); }
  void SetStartDate(double v) { SetDouble(StartDateOffset, v); }
  void SetStartTime(double v) { SetDouble(StartTimeOffset, v); }
  void SetStopDate(double v) { SetDouble(StopDateOffset, v); }
  void SetStopTime(double v) { SetDouble(StopTimeOffset, v); }

  // Zone: low nibble of byte 46 (1-based, 0 = whole panel); bit 7 = clear panel first.
  int Zone() const { return Bytes[ZoneOffset] & 0x0F; }
  void SetZone(int zone);
  bool ClearPanel() const { return (Bytes[ZoneOffset] & 0x80) != 0; }
  void SetClearPanel(bool on);
  // Border: high nibble of byte 3; flash mode: low nibble.
  int Border() const { return Bytes[FlashBorderOffset] >> 4; }
  void SetBorder(int border);
  int FlashMode() const { return Bytes[FlashBorderOffset] & 0x0F; }

  double GetDouble(int offset) const;
  void SetDouble(int offset, double v);
};

class TZYRSendMsg : public TZYRUnit {
 public:
  TZYRSendMsg();

  QString GetName() const override { return QStringLiteral("TZYRSendMsg"); }
  // Header, property copy with the schedule, payload and checksum.
  void BuildFrame() override;
  void SaveToFile(TByteWriter& out) const override;
  void LoadFromFile(TByteReader& in) override;
  virtual int PacketCount();
  virtual int PageCount();
  virtual void Prepare();
  // Multi-page items send themselves page by page through the sink (exchange or export).
  // `pagesOut` receives the number of controller pages. Only TZYRPublic implements it.
  virtual bool SendPages(int& pagesOut, TFrameSink& sink);

  // Builds header and property copy; items that put other bytes at 24-39 skip the schedule.
  void BuildItemFrame(bool withSchedule);
  // The whole frame of one packet of a bitmap page: packet 0 of a page goes as command 0x03,
  // every later one as a continuation frame (0x02) carrying its byte offset in bytes 18-19.
  void BuildPacketFrame(int packetInPage);

  int32_t DataLength = 0;
  int32_t PacketIndex = 0;
  int32_t Insert = 0;
  int32_t PageNo = 0;
  TMsgProperty Props;

 protected:
  // Effect, speed, stay and page kind: what each item constructor sets.
  void setItemDefaults(uint8_t effect, uint8_t speed, uint8_t stay, uint8_t pageKind);
  // Prepare of a one-frame page: counters and data length 0, last page index 0, page kind
  // `base` plus the insert flag when the page is inserted.
  void prepareAs(uint8_t base);
};
