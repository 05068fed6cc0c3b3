// Request frames for the simulator tests, built by the client's own frame code.
#pragma once

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "model/zyr_unit.h"

namespace simtest {

// Frame bytes at absolute offsets 16-47, e.g. {{16, 3}, {17, 5}}.
using HeaderBytes = std::initializer_list<std::pair<int, uint8_t>>;

// Header overrides are applied after BuildHeader and before CopyPayloadAndChecksum, so the
// checksum covers them; payloads longer than kPayloadSize are cut to fit. A TCP frame gets 'U' as
// its last byte after the checksum, while other frames keep the unit's own last byte.
inline QByteArray MakeFrame(uint8_t command, HeaderBytes header = {},
                            const QByteArray& payload = {}, bool tcp = true) {
  TZYRUnit unit;
  unit.Command = command;
  unit.PayloadLength = int(std::min<qsizetype>(payload.size(), kPayloadSize));
  std::copy_n(payload.constData(), unit.PayloadLength, unit.Payload.begin());
  unit.BuildHeader();
  for (const auto& [offset, value] : header) unit.Frame[offset] = value;
  unit.CopyPayloadAndChecksum();
  if (tcp) unit.Frame[unit.FrameLength() - 1] = 'U';
  return QByteArray(reinterpret_cast<const char*>(unit.FrameData()), unit.FrameLength());
}

// Reads a byte as unsigned, so 0xAF compares as 175 and not as a negative char.
inline uint8_t At(const QByteArray& bytes, int i) { return uint8_t(bytes.at(i)); }

// A reply passes only if it is exactly kReplySize bytes long and CheckReply accepts it; stray
// bytes in front make it fail.
inline bool ReplyOk(const QByteArray& reply) {
  return reply.size() == kReplySize &&
         TZYRUnit::CheckReply(reinterpret_cast<const uint8_t*>(reply.constData()));
}

}  // namespace simtest
