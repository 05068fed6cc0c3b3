// TSimController: the controller-card side of the wire. It cuts request frames out of a byte
// stream, keeps the card's state (parameters, zones, brightness, power schedule, clock, the 80
// page slots) and answers every well-formed request with a 52-byte reply, with optional faults.
#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>

#include "model/hw_param.h"

namespace sim {

// Clients number controller pages from 1 to 80; 0 is kept too, so a page store indexed by the
// frame's page number holds slots 0..80.
constexpr int kPageSlots = kControllerPages + 1;
constexpr int kMinFrame = 52;
constexpr int kMaxFrame = 52 + 1024;
// Largest page a card has to hold: 2040 x 256 pixels in three colour planes.
constexpr int kMaxPageBytes = 2040 / 8 * 256 * 3;
constexpr int kMaxStrayBytes = 4096;

// The card's command codes, written down here apart from the clients' tables on purpose: were
// both sides to share one table, a wrong code would agree with itself and every exchange in the
// tests would still succeed. Keep them separate.
namespace Cmd {
constexpr uint8_t Continuation = 0x02;
constexpr uint8_t FirstPacket = 0x03;
constexpr uint8_t Delete = 0x05;
constexpr uint8_t Clear = 0x06;
constexpr uint8_t SetBrightness = 0x10;
constexpr uint8_t GetBrightness = 0x13;
constexpr uint8_t SendState = 0x19;
constexpr uint8_t SetClock = 0x21;
constexpr uint8_t SetParams = 0x23;
constexpr uint8_t GetParams = 0x24;
constexpr uint8_t SetPower = 0x26;
constexpr uint8_t GetPower = 0x27;
constexpr uint8_t SetZones = 0x29;
constexpr uint8_t GetZones = 0x2A;
constexpr uint8_t Version = 0x35;
}  // namespace Cmd

// Reply byte 13 of a refused parameter write.
constexpr uint8_t kStatusRefused = 4;

// One controller page slot and what the last 0x03 (+ 0x02) frames put there.
struct TSimPage {
  bool used = false;
  uint8_t kind = 0;         // frame byte 41 (page kind, +0x10 when inserted)
  uint8_t index = 0;        // frame byte 42
  uint8_t lastIndex = 0;    // frame byte 43
  uint16_t dataLength = 0;  // frame bytes 44-45
  QByteArray header;        // frame bytes 16-47 of the first frame
  QByteArray data;          // payload assembled from the first frame and its continuations
  int frames = 0;           // frames that went into this slot
};

struct TSimState {
  uint8_t model = 0x58;
  std::array<uint8_t, 3> version{1, 2, 3};
  THWParam params = THWParam::Default();
  bool zonesSet = false;                 // false until a zone layout is written
  std::array<uint8_t, 32> zones{};       // frame bytes 16-47 of the last zone write
  std::array<uint8_t, 32> brightness{};  // level in [0]
  uint8_t powerStatus = 1;
  uint8_t powerMode = 0;
  std::array<uint8_t, 4> powerTimes{};  // BCD on hour, on minute, off hour, off minute
  std::array<uint8_t, 8> clock{};       // frame bytes 16-23 of the last clock frame
  bool clockSet = false;
  int sendState = -1;  // -1 until a send-state frame arrives
  std::array<TSimPage, kPageSlots> pages{};
};

// Faults are numbered by well-formed request, counting from 1; 0 switches a fault off.
struct TSimFaults {
  int strayBytes = 0;         // stray bytes (never 0xAF) written before a reply
  int strayOnRequest = 0;     // 0: before every reply; n: only before the reply to request n
  int corruptReply = 0;       // the reply to request n carries a wrong checksum
  int dropReply = 0;          // request n gets no reply
  int silentFrom = 0;         // request n and every later one get no reply (a card that died)
  bool refuseParams = false;  // parameter writes are answered with status 4
};

struct TSimCounters {
  int requests = 0;      // well-formed frames
  int replies = 0;       // replies sent (dropped ones not counted)
  int malformed = 0;     // complete frames rejected for checksum or trailer
  int skippedBytes = 0;  // bytes dropped while looking for a frame start
};

class TSimController {
 public:
  TSimController() = default;
  TSimController(const TSimController&) = delete;
  TSimController& operator=(const TSimController&) = delete;

  // Adds bytes received over one link and returns the reply bytes for every complete,
  // well-formed frame among them. `tcp` selects the expected trailer ('U' over TCP, 'P'
  // over serial). This overload keeps one pending buffer per link kind.
  QByteArray Feed(const QByteArray& bytes, bool tcp);
  // Same, with a pending buffer owned by the caller (one per connection).
  QByteArray Feed(QByteArray& pending, const QByteArray& bytes, bool tcp);

  TSimState State() const;
  void SetState(const TSimState& state);
  TSimPage Page(int number) const;
  TSimFaults Faults() const;
  void SetFaults(const TSimFaults& faults);
  TSimCounters Counters() const;

  // Called (under the controller's lock) with every well-formed frame received.
  void SetFrameObserver(std::function<void(const QByteArray&)> observer);
  // Called (under the controller's lock) after a well-formed frame has changed the state, with
  // the frame and the state it left behind; the virtual sign follows the card through it.
  using TStateObserver = std::function<void(const QByteArray& frame, const TSimState& state)>;
  void SetStateObserver(TStateObserver observer);

  // A 52-byte reply with the given data, checksum and end byte in place.
  static QByteArray MakeReply(const std::array<uint8_t, 52>& reply);
  // True when `frame` (exactly its total length) has a matching checksum and the trailer.
  static bool IsWellFormed(const QByteArray& frame, bool tcp);

 private:
  QByteArray processFrame(const QByteArray& frame);
  // Updates the state from one well-formed frame and builds its reply, faults not applied.
  QByteArray answer(const QByteArray& frame);
  void storePagePacket(const QByteArray& frame, bool first);

  mutable std::mutex mutex_;
  TSimState state_;
  TSimFaults faults_;
  TSimCounters counters_;
  QByteArray pendingTcp_;
  QByteArray pendingSerial_;
  std::function<void(const QByteArray&)> observer_;
  TStateObserver stateObserver_;
};

}  // namespace sim
