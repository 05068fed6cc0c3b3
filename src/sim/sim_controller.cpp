// The simulated card's framing, state keeping and reply building.
#include "sim/sim_controller.h"

#include <QMutexLocker>
#include <algorithm>

#include "model/bytes.h"

namespace sim {
namespace {

constexpr uint8_t kStart = 0xA0;
constexpr uint8_t kReplyStart = 0xAF;
constexpr uint8_t kReplyEnd = 0x5F;
constexpr uint8_t kStrayByte = 0x3C;

const uint8_t* bytesOf(const QByteArray& a) {
  return reinterpret_cast<const uint8_t*>(a.constData());
}

// Total length announced by a frame start, or 0 when it cannot be a frame.
int announcedLength(const QByteArray& buf, qsizetype at) {
  if (at + 3 > buf.size()) return 0;
  const int len = GetU16LE(bytesOf(buf) + at + 1);
  return (len >= kMinFrame && len <= kMaxFrame) ? len : 0;
}

bool wellFormedAt(const uint8_t* f, qsizetype len, bool tcp) {
  if (len < kMinFrame || len > kMaxFrame) return false;
  if (f[0] != kStart || GetU16LE(f + 1) != len) return false;
  if (f[len - 1] != (tcp ? 'U' : 'P')) return false;
  uint16_t sum = 0;
  for (qsizetype i = 0; i < len - 4; ++i) sum = static_cast<uint16_t>(sum + f[i]);
  return sum == GetU16LE(f + len - 4);
}

}  // namespace

bool TSimController::IsWellFormed(const QByteArray& frame, bool tcp) {
  return wellFormedAt(bytesOf(frame), frame.size(), tcp);
}

QByteArray TSimController::MakeReply(const std::array<uint8_t, 52>& reply) {
  std::array<uint8_t, 52> r = reply;
  r[0] = kReplyStart;
  uint16_t sum = 0;
  for (int i = 0; i < 48; ++i) sum = static_cast<uint16_t>(sum + r[i]);
  PutU16LE(&r[48], sum);
  r[50] = 0;
  r[51] = kReplyEnd;
  return QByteArray(reinterpret_cast<const char*>(r.data()), 52);
}

QByteArray TSimController::Feed(const QByteArray& bytes, bool tcp) {
  QMutexLocker lock(&mutex_);
  QByteArray& pending = tcp ? pendingTcp_ : pendingSerial_;
  lock.unlock();
  return Feed(pending, bytes, tcp);
}

QByteArray TSimController::Feed(QByteArray& pending, const QByteArray& bytes, bool tcp) {
  QMutexLocker lock(&mutex_);
  pending.append(bytes);
  QByteArray out;
  qsizetype pos = 0;  // everything before pos is consumed
  while (pos < pending.size()) {
    const qsizetype start = pending.indexOf(char(kStart), pos);
    if (start < 0) {
      counters_.skippedBytes += int(pending.size() - pos);
      pos = pending.size();
      break;
    }
    counters_.skippedBytes += int(start - pos);
    pos = start;
    const int len = announcedLength(pending, pos);
    if (len == 0) {
      if (pos + 3 > pending.size()) break;  // length not here yet
      ++counters_.skippedBytes;             // an 0xA0 that cannot start a frame
      ++pos;
      continue;
    }
    if (pos + len > pending.size()) {
      // Incomplete. A stray 0xA0 with a large length must not hold back a real frame that
      // follows it, so look for a complete well-formed frame further on before waiting.
      qsizetype later = pending.indexOf(char(kStart), pos + 1);
      bool found = false;
      while (later >= 0) {
        const int l = announcedLength(pending, later);
        if (l != 0 && later + l <= pending.size() &&
            wellFormedAt(bytesOf(pending) + later, l, tcp)) {
          found = true;
          break;
        }
        later = pending.indexOf(char(kStart), later + 1);
      }
      if (!found) break;
      counters_.skippedBytes += int(later - pos);
      pos = later;
      continue;
    }
    const QByteArray frame = pending.mid(pos, len);
    if (!IsWellFormed(frame, tcp)) {
      // Resynchronise one byte further: the real frame may start inside this one.
      ++counters_.malformed;
      ++pos;
      continue;
    }
    pos += len;
    out.append(processFrame(frame));
  }
  pending.remove(0, pos);
  return out;
}

QByteArray TSimController::processFrame(const QByteArray& frame) {
  const int request = ++counters_.requests;
  if (observer_) observer_(frame);
  QByteArray reply = answer(frame);
  if (stateObserver_) stateObserver_(frame, state_);
  if (faults_.dropReply == request) return {};
  if (faults_.silentFrom > 0 && request >= faults_.silentFrom) return {};
  if (faults_.corruptReply == request) reply[48] = char(uint8_t(reply[48]) + 1);
  ++counters_.replies;
  const int stray = std::clamp(faults_.strayBytes, 0, kMaxStrayBytes);
  if (stray > 0 && (faults_.strayOnRequest == 0 || faults_.strayOnRequest == request))
    reply.prepend(QByteArray(stray, char(kStrayByte)));
  return reply;
}

QByteArray TSimController::answer(const QByteArray& frame) {
  const uint8_t* f = bytesOf(frame);
  const uint8_t command = f[13];
  std::array<uint8_t, 52> r{};
  // Clients read only byte 13 (status) and the data from byte 16; the reply length, the card
  // address and the request's check word in the rest of the header help when reading a trace.
  PutU16LE(&r[1], kMinFrame);
  r[3] = f[3];
  r[4] = f[4];
  r[14] = f[14];
  r[15] = f[15];
  TSimState& s = state_;
  switch (command) {
    case Cmd::Version:
      r[16] = s.model;
      std::copy(s.version.begin(), s.version.end(), r.begin() + 17);
      break;
    case Cmd::GetParams:
      // The card reports record bytes 0-12 only.
      std::copy_n(s.params.Bytes.begin(), 13, r.begin() + 16);
      break;
    case Cmd::SetParams:
      if (faults_.refuseParams) {
        r[13] = kStatusRefused;
      } else {
        std::copy_n(f + 16, 16, s.params.Bytes.begin());
      }
      break;
    case Cmd::GetZones:
      if (s.zonesSet) {
        std::copy(s.zones.begin(), s.zones.end(), r.begin() + 16);
      } else {
        r[16] = 0xFF;
      }
      break;
    case Cmd::SetZones:
      std::copy_n(f + 16, 32, s.zones.begin());
      s.zonesSet = true;
      break;
    case Cmd::SetBrightness:
      s.brightness[0] = f[16];
      break;
    case Cmd::GetBrightness:
      std::copy(s.brightness.begin(), s.brightness.end(), r.begin() + 16);
      break;
    case Cmd::SetPower:
      s.powerMode = f[16];
      std::copy_n(f + 17, 4, s.powerTimes.begin());
      break;
    case Cmd::GetPower:
      r[16] = s.powerStatus;
      r[17] = s.powerMode;
      std::copy(s.powerTimes.begin(), s.powerTimes.end(), r.begin() + 18);
      break;
    case Cmd::SetClock:
      std::copy_n(f + 16, 8, s.clock.begin());
      s.clockSet = true;
      break;
    case Cmd::SendState:
      s.sendState = f[16];
      break;
    case Cmd::Clear:
      s.pages.fill(TSimPage{});
      break;
    case Cmd::Delete: {
      const int end = std::min<int>(f[17], kPageSlots);
      for (int p = f[16]; p < end; ++p) s.pages[p] = TSimPage{};
      break;
    }
    case Cmd::FirstPacket:
      storePagePacket(frame, true);
      break;
    case Cmd::Continuation:
      storePagePacket(frame, false);
      break;
    default:
      break;  // unknown commands are acknowledged and ignored
  }
  return MakeReply(r);
}

void TSimController::storePagePacket(const QByteArray& frame, bool first) {
  const uint8_t* f = bytesOf(frame);
  const int number = GetU16LE(f + 16);
  if (number >= kPageSlots) return;  // beyond the card's page store: acknowledged only
  TSimPage& page = state_.pages[number];
  const QByteArray payload = frame.mid(48, frame.size() - kMinFrame);
  if (first) {
    page = TSimPage{};
    page.used = true;
    page.kind = f[41];
    page.index = f[42];
    page.lastIndex = f[43];
    page.dataLength = GetU16LE(f + 44);
    page.header = frame.mid(16, 32);
    page.data = payload;
    page.frames = 1;
    return;
  }
  if (!page.used) return;  // a continuation without its first packet has nowhere to go
  // The offset field is 16 bits wide; pages past 64 KiB wrap it, so take the candidate
  // nearest to what has been assembled so far.
  qsizetype offset = GetU16LE(f + 18);
  while (offset + 32768 <= page.data.size()) offset += 65536;
  if (offset + payload.size() > kMaxPageBytes) return;
  if (page.data.size() < offset + payload.size()) page.data.resize(offset + payload.size(), '\0');
  std::copy(payload.begin(), payload.end(), page.data.begin() + offset);
  ++page.frames;
}

TSimState TSimController::State() const {
  QMutexLocker lock(&mutex_);
  return state_;
}

void TSimController::SetState(const TSimState& state) {
  QMutexLocker lock(&mutex_);
  state_ = state;
}

TSimPage TSimController::Page(int number) const {
  QMutexLocker lock(&mutex_);
  if (number < 0 || number >= kPageSlots) return {};
  return state_.pages[number];
}

TSimFaults TSimController::Faults() const {
  QMutexLocker lock(&mutex_);
  return faults_;
}

void TSimController::SetFaults(const TSimFaults& faults) {
  QMutexLocker lock(&mutex_);
  faults_ = faults;
}

TSimCounters TSimController::Counters() const {
  QMutexLocker lock(&mutex_);
  return counters_;
}

void TSimController::SetFrameObserver(std::function<void(const QByteArray&)> observer) {
  QMutexLocker lock(&mutex_);
  observer_ = std::move(observer);
}

void TSimController::SetStateObserver(TStateObserver observer) {
  QMutexLocker lock(&mutex_);
  stateObserver_ = std::move(observer);
}

}  // namespace sim
