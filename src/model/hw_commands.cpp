// Controller version and hardware parameter commands.
#include "model/hw_commands.h"

#include "model/prompts.h"

namespace {
constexpr uint8_t kModelByteOf100 = 0x90;
constexpr uint8_t kRefusedMarker = 4;

// Upper-case hex, zero-padded to at least minDigits: 0x0A gives "A" with 1 digit and "0A" with 2.
QString hexUpper(uint8_t value, int minDigits) {
  return QStringLiteral("%1").arg(value, minDigits, 16, QLatin1Char('0')).toUpper();
}
}  // namespace

TGetHWVersion::TGetHWVersion() {
  Kind = Kinds::GetHWVersion;
  Command = 0x35;
}

void TGetHWVersion::BuildFrame() {
  // No payload: the request is the header and checksum alone.
  PayloadLength = 0;
  BuildHeader();
  CopyPayloadAndChecksum();
}

bool TGetHWVersion::DecodeRxData(const uint8_t* reply) {
  if (!CheckReply(reply)) return false;
  QString text = QStringLiteral("VEXA-");
  // Example: reply bytes 16-19 = 0x90, 0x01, 0x02, 0x0A give "VEXA-100 V1 .2 .A"; any other model
  // byte is printed as two hex digits.
  if (reply[16] == kModelByteOf100) {
    text += QStringLiteral("100 V");
  } else {
    text += hexUpper(reply[16], 2) + QStringLiteral(" V");
  }
  text += hexUpper(reply[17], 1) + QStringLiteral(" .");
  text += hexUpper(reply[18], 1) + QStringLiteral(" .");
  text += hexUpper(reply[19], 1);
  VersionText = text;
  VersionMajor = hexUpper(reply[17], 1);
  return true;
}

TGetHWParam::TGetHWParam() {
  Kind = Kinds::GetHWParam;
  Command = 0x24;
}

void TGetHWParam::BuildFrame() {
  PayloadLength = 0;
  BuildHeader();
  CopyPayloadAndChecksum();
}

bool TGetHWParam::DecodeRxData(const uint8_t* reply) {
  if (!CheckReply(reply)) return false;
  auto& b = Params.Bytes;
  for (int i = 0; i <= 6; ++i) b[i] = reply[16 + i];
  // Reply byte 23 is folded to 0 or 1 in the RG exchange position.
  b[7] = reply[23] != 0 ? 1 : 0;
  for (int i = 8; i <= 12; ++i) b[i] = reply[16 + i];
  // An unset controller reports 0xFF in the polarity and scan bytes; row order may be -1.
  for (int i : {3, 4, 6}) {
    if (b[i] == 0xFF) b[i] = 0;
  }
  return true;
}

TSetHWParam::TSetHWParam() {
  Kind = Kinds::SetHWParam;
  Command = 0x23;
}

void TSetHWParam::BuildFrame() {
  PayloadLength = 0;
  BuildHeader();
  // The record fills header bytes 16-31 while PayloadLength stays 0.
  for (int i = 0; i < 16; ++i) Frame[16 + i] = Params.Bytes[i];
  CopyPayloadAndChecksum();
}

bool TSetHWParam::DecodeRxData(const uint8_t* reply) {
  if (!CheckReply(reply)) return false;
  if (reply[13] == kRefusedMarker) {
    Refused = true;
    Prompts().ShowMessage(QStringLiteral("Send msg fail"));
    // Returns false like a failed check; only Refused tells the two apart.
    return false;
  }
  return true;
}
