// The root of the device record tree: TZYRObject with its kind code, and TZYRUnit, which owns
// the payload and the request frame and lays out header, checksum and trailer.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

class TZYRPanel;
class TByteReader;
class TByteWriter;

// Kind codes of the record tree. Page items have bit 15 set; 0x8005 is never created.
namespace Kinds {
constexpr uint16_t GetHWVersion = 0x0002;
constexpr uint16_t GetHWParam = 0x0003;
constexpr uint16_t SetHWParam = 0x0004;
constexpr uint16_t SendMsg = 0x0005;
constexpr uint16_t Panel = 0x4001;
constexpr uint16_t Partition = 0x4002;
constexpr uint16_t Text = 0x8001;
constexpr uint16_t Rtf = 0x8002;
constexpr uint16_t Image = 0x8003;
constexpr uint16_t Timer = 0x8004;
constexpr uint16_t Temperature = 0x8006;
constexpr uint16_t Counter = 0x8007;
constexpr uint16_t Table = 0x8008;
constexpr uint16_t Dial = 0x8009;
constexpr uint16_t Gif = 0x800A;
constexpr uint16_t Audio = 0x800B;
constexpr bool IsPageItem(uint16_t kind) { return (kind & 0x8000) != 0; }
}  // namespace Kinds

constexpr int kPayloadSize = 1024;
constexpr int kFrameSize = 2048;
constexpr int kReplySize = 52;
constexpr int kFrameOverhead = 52;

class TZYRObject {
 public:
  TZYRObject() = default;
  TZYRObject(const TZYRObject&) = delete;
  TZYRObject& operator=(const TZYRObject&) = delete;
  virtual ~TZYRObject() = default;

  virtual QString GetName() const { return QStringLiteral("TZYRObject"); }

  uint16_t Kind = 0;
  // The panel that owns an item or a zone list; null for panels and stand-alone commands.
  TZYRPanel* Owner = nullptr;
};

class TZYRUnit : public TZYRObject {
 public:
  TZYRUnit() = default;

  QString GetName() const override { return QStringLiteral("TZYRUnit"); }
  // Puts the payload of packet PacketIndex into Payload and sets PayloadLength.
  virtual void FillPacket() {}
  // Plain units lay out the header only (steps 1-5); callers finish with WriteChecksum().
  virtual void BuildFrame() { BuildHeader(); }
  virtual void SaveToFile(TByteWriter&) const {}
  virtual void LoadFromFile(TByteReader&) {}
  // Checks a 52-byte reply and decodes it; true when accepted. Nothing changes on rejection.
  virtual bool DecodeRxData(const uint8_t* reply);

  // Header steps: zero the frame, length, address, header words, command and check word.
  void BuildHeader();
  // Copies PayloadLength bytes of Payload to offset 48, then writes checksum and trailer.
  void CopyPayloadAndChecksum();
  // 16-bit sum of bytes 0..47+n at 48+n, then 0x00 and the trailer 'P'.
  void WriteChecksum();

  // The base reply check shared by every command: 0xAF ... 0x5F and the 16-bit sum.
  static bool CheckReply(const uint8_t* reply);

  int FrameLength() const { return PayloadLength + kFrameOverhead; }
  uint8_t* FrameData() { return Frame.data(); }
  const uint8_t* FrameData() const { return Frame.data(); }

  std::array<uint8_t, kPayloadSize> Payload{};
  uint16_t TotalLength = 52;
  uint16_t CardAddr = 1;
  uint32_t HeaderWord1 = 0;
  uint32_t HeaderWord2 = 0;
  uint8_t Command = 0;
  uint16_t CheckWord = 0;
  int32_t PayloadLength = 0;
  std::array<uint8_t, kFrameSize> Frame{};
};
