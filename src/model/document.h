// The document: the panel list, each panel with its settings, zone layout and page list.
// The link half of a panel (port, socket, receive buffer, exchange) lives in src/link and is
// attached through TPanelLinkState, so this layer knows nothing of links.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/hw_param.h"
#include "model/property_block.h"
#include "model/zyr_unit.h"

class TZYRPanel;

// Program-wide serial port number (the n of COMn, or the n-th entry of the port list).
extern int ComPort;

// Owned by a panel; the link layer derives the real state (port, socket, RxBuf) from it.
// How a panel reaches its controller. The program file stores the number; a number that is not
// Network's is a serial link.
enum class TLinkType : int32_t { Serial = 1, Network = 2 };

class TPanelLinkState {
 public:
  virtual ~TPanelLinkState() = default;
};

struct TZoneRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  // In 64 bits and bounded, so a damaged rectangle from a file cannot overflow callers'
  // arithmetic (no real zone comes near the bound).
  int Width() const { return Side(int64_t(Right) - Left); }
  int Height() const { return Side(int64_t(Bottom) - Top); }
  static int Side(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, -kMaxSide, kMaxSide));
  }
  static constexpr int64_t kMaxSide = 1 << 24;
  bool operator==(const TZoneRect&) const = default;
};

class TZYRPartition : public TZYRObject {
 public:
  TZYRPartition() { Kind = Kinds::Partition; }
  TZYRPartition(const TZYRPartition&) = delete;
  TZYRPartition& operator=(const TZYRPartition&) = delete;
  QString GetName() const override { return QStringLiteral("Area"); }

  int Count() const { return static_cast<int>(Rects.size()); }
  const TZoneRect* Get(int index) const;
  void Add(int left, int top, int right, int bottom);
  bool Delete(int index);
  void Clear() { Rects.clear(); }
  int LayoutType() const { return Layout; }
  void SetLayoutType(int type) { Layout = type; }

  void Save(TByteWriter& out) const;
  void Load(TByteReader& in);

  int32_t Layout = 0;
  std::vector<TZoneRect> Rects;
};

class TZYRUnits {
 public:
  // Page numbers are the multiples of 16 from 16 to 65520, one per item, so a list never holds
  // more items than that.
  static constexpr int kMaxItems = 4095;

  explicit TZYRUnits(TZYRPanel* panel) : Panel(panel) {}
  TZYRUnits(const TZYRUnits&) = delete;
  TZYRUnits& operator=(const TZYRUnits&) = delete;
  virtual ~TZYRUnits() = default;

  int Count() const { return static_cast<int>(Items.size()); }
  TZYRSendMsg* Get(int index) const;
  int IndexOf(const TZYRSendMsg* item) const;
  TZYRSendMsg* AddItem(uint16_t kind);
  TZYRSendMsg* InsertItem(int index, uint16_t kind);
  TZYRSendMsg* AddItemToZone(int zone, uint16_t kind);
  // The lowest multiple of 16 (16..65520) that no item holds; 0 when the list is full.
  int LowestFreePageNo() const;
  bool Delete(int index);
  bool Delete(TZYRSendMsg* item);
  void Clear() { Items.clear(); }
  bool MoveUp(int index);
  bool MoveDown(int index);
  // Rewrites the list in a new order: each entry is an item of this list with its new zone.
  // Entries naming items outside the list (or an item a second time) are ignored. Items not
  // named are kept: the tree shows no node for a page whose zone is 0 or beyond the zone count,
  // and such pages must survive a drag. They keep their zone and join the list in zone order.
  struct TPlacement {
    TZYRSendMsg* Item;
    int Zone;
  };
  void Reorder(const std::vector<TPlacement>& order);
  // After the panel's zones changed: pages in no zone of the layout (zone 0, or past the last
  // zone) move to zone 1, so that the tree shows them and they can be edited or deleted. The
  // list keeps its zone order. Returns how many pages moved.
  int PlaceStrayPages();

  virtual void Save(TByteWriter& out) const;
  virtual void Load(TByteReader& in);
  // Load with a cap on the number of items; past it the reader is marked damaged.
  void LoadItems(TByteReader& in, int maxItems);

  TZYRPanel* Panel;
  std::vector<std::unique_ptr<TZYRSendMsg>> Items;

 private:
  TZYRSendMsg* adopt(std::unique_ptr<TZYRSendMsg> item, int index, int pageNo);
};

// Creates an empty page item of a kind (0x8001-0x8004, 0x8006-0x800B); null for others.
std::unique_ptr<TZYRSendMsg> CreateItem(uint16_t kind);

class TZYRPanel : public TZYRObject {
 public:
  TZYRPanel();
  ~TZYRPanel() override;
  QString GetName() const override { return Name; }

  void Save(TByteWriter& out) const;
  // The panel's record without its page list (what Save writes before the pages).
  void SaveHead(TByteWriter& out) const;
  // Reads one panel record; at most `maxItems` pages are created. False when the bytes do not
  // begin with a panel marker (the reader is then marked damaged and nothing was read).
  bool Load(TByteReader& in, int maxItems = TZYRUnits::kMaxItems);

  // Document settings (saved).
  QString Name;
  THWParam HWParam = THWParam::Default();
  uint16_t CardAddr = 0;
  QString VersionText = QStringLiteral("Unkown");
  QString VersionMajor = QStringLiteral("FF");
  int32_t LinkType = static_cast<int32_t>(TLinkType::Serial);  // as stored; see IsNetworkLink
  int32_t BaudRate = 57600;
  QString IPAddr = QStringLiteral("192.168.1.88");
  int32_t IPPort = 5999;
  int32_t ReadPolls = 50;
  bool ZonesSet = true;
  int AudioLayout = 0;

  TZYRPartition Partition;
  TZYRUnits Units{this};

  bool IsNetworkLink() const { return LinkType == static_cast<int32_t>(TLinkType::Network); }
  void SetLinkType(TLinkType type) { LinkType = static_cast<int32_t>(type); }

  // The link layer's state for this panel, created on first use there.
  std::unique_ptr<TPanelLinkState> LinkState;

  // Tells panel objects apart for the life of the program (never saved), so undo can give each
  // panel back to the object that holds its link.
  uint64_t Serial;
};

class TZYRPanels {
 public:
  // Bounds what one load may create, so a crafted file cannot make the document many times
  // larger than itself (an item object is far larger than its smallest record).
  static constexpr int kMaxDocumentItems = 16384;

  TZYRPanels() = default;
  TZYRPanels(const TZYRPanels&) = delete;
  TZYRPanels& operator=(const TZYRPanels&) = delete;
  virtual ~TZYRPanels() = default;

  int Count() const { return static_cast<int>(Panels.size()); }
  TZYRPanel* Get(int index) const;
  // Appends a default panel with the lowest controller address from 1 to 65534 that no other
  // panel uses (0 when all are taken). Its name is left empty for the caller.
  TZYRPanel* NewPanel();
  // "PANEL" followed by the lowest n >= 1 that makes a name no panel has.
  QString UniquePanelName() const;
  bool Delete(int index);
  void Clear() { Panels.clear(); }

  virtual void Save(TByteWriter& out) const;
  virtual void Load(TByteReader& in);

  std::vector<std::unique_ptr<TZYRPanel>> Panels;

 private:
  TZYRPanel* appendPanel(uint16_t cardAddr);
};

// What the loader records in the reader when it has to stop early.
extern const char* const kDamagedFileMessage;
extern const char* const kTooManyPagesMessage;
