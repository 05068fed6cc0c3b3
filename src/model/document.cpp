// The document lists: zone layout, page list, panel and panel list, with their records in the
// program file. Loading trusts nothing in the file: every loop also stops at the end of the
// data, and a record the loader cannot step over ends the load instead of being misread.
#include "model/document.h"

#include <QSet>
#include <algorithm>
#include <atomic>
#include <bitset>
#include <unordered_set>

#include "model/byte_stream.h"

int ComPort = 1;

const char* const kTooManyPagesMessage =
    "The program file holds more pages than can be loaded; the pages after that were not "
    "loaded.";

namespace {
constexpr int kMarkerWidth = 16;
constexpr int kPageNoStep = 16;
constexpr uint16_t kMaxCardAddr = 65534;
}  // namespace

// ---------------------------------------------------------------------------------------------
// TZYRPartition

const TZoneRect* TZYRPartition::Get(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &Rects[static_cast<size_t>(index)];
}

void TZYRPartition::Add(int left, int top, int right, int bottom) {
  Rects.push_back(TZoneRect{left, top, right, bottom});
}

bool TZYRPartition::Delete(int index) {
  if (index < 0 || index >= Count()) return false;
  Rects.erase(Rects.begin() + index);
  return true;
}

void TZYRPartition::Save(TByteWriter& out) const {
  out.WriteMarker("ZYR PARTI", kMarkerWidth);
  out.WriteI32(Layout);
  out.WriteI32(static_cast<int32_t>(Rects.size()));
  for (const TZoneRect& r : Rects) {
    out.WriteI32(r.Left);
    out.WriteI32(r.Top);
    out.WriteI32(r.Right);
    out.WriteI32(r.Bottom);
  }
}

void TZYRPartition::Load(TByteReader& in) {
  if (!in.ExpectMarker("ZYR PARTI", kMarkerWidth)) return;
  int32_t layout = Layout;
  int32_t count = 0;
  in.ReadI32(layout);
  in.ReadI32(count);
  // A record cut before its rectangles keeps the panel's whole-panel default rather than
  // leaving a panel without any zone.
  if (in.AtEnd()) return;
  Layout = layout;
  Rects.clear();
  for (int32_t i = 0; i < count && !in.AtEnd(); ++i) {
    TZoneRect r;
    in.ReadI32(r.Left);
    in.ReadI32(r.Top);
    in.ReadI32(r.Right);
    in.ReadI32(r.Bottom);
    Rects.push_back(r);
  }
}

// ---------------------------------------------------------------------------------------------
// TZYRUnits

TZYRSendMsg* TZYRUnits::Get(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return Items[static_cast<size_t>(index)].get();
}

int TZYRUnits::IndexOf(const TZYRSendMsg* item) const {
  for (int i = 0; i < Count(); ++i) {
    if (Items[static_cast<size_t>(i)].get() == item) return i;
  }
  return -1;
}

int TZYRUnits::LowestFreePageNo() const {
  std::bitset<kMaxItems + 1> used;  // bit n: page number 16 * n is taken
  for (const auto& item : Items) {
    const int no = item->PageNo;
    if (no >= kPageNoStep && no <= kMaxItems * kPageNoStep && no % kPageNoStep == 0) {
      used.set(static_cast<size_t>(no / kPageNoStep));
    }
  }
  for (int n = 1; n <= kMaxItems; ++n) {
    if (!used.test(static_cast<size_t>(n))) return n * kPageNoStep;
  }
  return 0;
}

TZYRSendMsg* TZYRUnits::adopt(std::unique_ptr<TZYRSendMsg> item, int index, int pageNo) {
  item->PageNo = pageNo;
  item->Owner = Panel;
  TZYRSendMsg* raw = item.get();
  Items.insert(Items.begin() + index, std::move(item));
  return raw;
}

TZYRSendMsg* TZYRUnits::AddItem(uint16_t kind) { return InsertItem(Count(), kind); }

TZYRSendMsg* TZYRUnits::InsertItem(int index, uint16_t kind) {
  const int pageNo = LowestFreePageNo();
  if (pageNo == 0) return nullptr;  // every page number is taken
  auto item = CreateItem(kind);
  if (!item) return nullptr;
  return adopt(std::move(item), std::clamp(index, 0, Count()), pageNo);
}

TZYRSendMsg* TZYRUnits::AddItemToZone(int zone, uint16_t kind) {
  int index = Count();
  for (int i = 0; i < Count(); ++i) {
    if (Items[static_cast<size_t>(i)]->Props.Zone() > zone) {
      index = i;
      break;
    }
  }
  TZYRSendMsg* item = InsertItem(index, kind);
  if (item) item->Props.SetZone(zone);
  return item;
}

bool TZYRUnits::Delete(int index) {
  if (index < 0 || index >= Count()) return false;
  Items.erase(Items.begin() + index);
  return true;
}

bool TZYRUnits::Delete(TZYRSendMsg* item) { return Delete(IndexOf(item)); }

namespace {
// Pages of different zones never trade places while the panel has a zone layout: the list
// keeps the pages of one zone together.
bool zonesBlockSwap(const TZYRPanel* panel, const TZYRSendMsg& a, const TZYRSendMsg& b) {
  return panel && panel->Partition.Count() >= 1 && a.Props.Zone() != b.Props.Zone();
}
}  // namespace

bool TZYRUnits::MoveUp(int index) {
  if (index <= 0 || index >= Count()) return false;
  auto& here = Items[static_cast<size_t>(index)];
  auto& before = Items[static_cast<size_t>(index - 1)];
  if (zonesBlockSwap(Panel, *here, *before)) return false;
  std::swap(here, before);
  return true;
}

bool TZYRUnits::MoveDown(int index) {
  if (index < 0 || index + 1 >= Count()) return false;
  auto& here = Items[static_cast<size_t>(index)];
  auto& after = Items[static_cast<size_t>(index + 1)];
  if (zonesBlockSwap(Panel, *here, *after)) return false;
  std::swap(here, after);
  return true;
}

void TZYRUnits::Reorder(const std::vector<TPlacement>& order) {
  std::vector<std::unique_ptr<TZYRSendMsg>> rebuilt;
  rebuilt.reserve(Items.size());
  for (const TPlacement& p : order) {
    const int index = IndexOf(p.Item);
    if (index < 0 || !Items[static_cast<size_t>(index)]) continue;  // unknown or named twice
    p.Item->Props.SetZone(p.Zone);
    rebuilt.push_back(std::move(Items[static_cast<size_t>(index)]));
  }
  const bool allNamed = rebuilt.size() == Items.size();
  for (auto& left : Items) {
    if (left) rebuilt.push_back(std::move(left));
  }
  if (!allNamed) {
    std::stable_sort(rebuilt.begin(), rebuilt.end(), [](const auto& a, const auto& b) {
      return a->Props.Zone() < b->Props.Zone();
    });
  }
  Items = std::move(rebuilt);
}

int TZYRUnits::PlaceStrayPages() {
  if (Panel == nullptr || Panel->Partition.LayoutType() == 0) return 0;
  const int zones = Panel->Partition.Count();
  int moved = 0;
  for (auto& item : Items) {
    const int zone = item->Props.Zone();
    if (zone >= 1 && zone <= zones) continue;
    item->Props.SetZone(1);
    ++moved;
  }
  if (moved > 0) {
    std::stable_sort(Items.begin(), Items.end(), [](const auto& a, const auto& b) {
      return a->Props.Zone() < b->Props.Zone();
    });
  }
  return moved;
}

void TZYRUnits::Save(TByteWriter& out) const {
  out.WriteU32(static_cast<uint32_t>(Items.size()));
  for (const auto& item : Items) {
    out.WriteU16(item->Kind);
    item->SaveToFile(out);
  }
}

void TZYRUnits::Load(TByteReader& in) { LoadItems(in, kMaxItems); }

void TZYRUnits::LoadItems(TByteReader& in, int maxItems) {
  Clear();
  uint32_t count = 0;
  in.ReadU32(count);
  maxItems = std::min(maxItems, kMaxItems);
  for (uint32_t i = 0; i < count && !in.AtEnd() && !in.Damaged(); ++i) {
    uint16_t kind = 0;
    in.ReadU16(kind);
    if (in.AtEnd()) break;
    if (Count() >= maxItems) {
      in.MarkDamaged(QString::fromLatin1(kTooManyPagesMessage));
      break;
    }
    auto item = CreateItem(kind);
    if (!item) {
      // The length of an unknown record cannot be known; reading on would misread every
      // later byte.
      in.MarkDamaged(QString::fromLatin1(kDamagedFileMessage));
      break;
    }
    // The list started empty and only grows here, so the lowest free page number is the
    // next multiple of 16.
    TZYRSendMsg* added = adopt(std::move(item), Count(), (Count() + 1) * kPageNoStep);
    added->LoadFromFile(in);
    // Damage inside a record means its marker was not there: the bytes were no such item.
    if (in.Damaged()) Items.pop_back();
  }
}

// ---------------------------------------------------------------------------------------------
// TZYRPanel

namespace {
uint64_t NextPanelSerial() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace

TZYRPanel::TZYRPanel() : Serial(NextPanelSerial()) {
  Kind = Kinds::Panel;
  Partition.Owner = this;
  Partition.Add(0, 0, HWParam.WidthPixels(), HWParam.HeightPixels());
}

TZYRPanel::~TZYRPanel() = default;

void TZYRPanel::Save(TByteWriter& out) const {
  SaveHead(out);
  Units.Save(out);
}

void TZYRPanel::SaveHead(TByteWriter& out) const {
  out.WriteMarker("ZYR PANEL", kMarkerWidth);
  out.WriteU32(static_cast<uint32_t>(ComPort));
  out.Write(HWParam.Bytes.data(), static_cast<qsizetype>(HWParam.Bytes.size()));
  out.WriteI32(CardAddr);
  out.WriteString(VersionText);
  out.WriteString(VersionMajor);
  out.WriteString(Name);
  out.WriteU32(static_cast<uint32_t>(LinkType));
  out.WriteU32(static_cast<uint32_t>(IPPort));
  out.WriteString(IPAddr);
  Partition.Save(out);
}

bool TZYRPanel::Load(TByteReader& in, int maxItems) {
  if (!in.ExpectMarker("ZYR PANEL", kMarkerWidth)) return false;
  int32_t port = ComPort;
  in.ReadI32(port);
  ComPort = port;
  in.Read(HWParam.Bytes.data(), static_cast<qsizetype>(HWParam.Bytes.size()));
  int32_t addr = CardAddr;
  in.ReadI32(addr);
  CardAddr = static_cast<uint16_t>(addr & 0xFFFF);
  in.ReadString(VersionText);
  in.ReadString(VersionMajor);
  in.ReadString(Name);
  in.ReadI32(LinkType);
  in.ReadI32(IPPort);
  in.ReadString(IPAddr);
  Partition.Load(in);
  Units.LoadItems(in, maxItems);
  // A loaded panel is identified again at its next connection.
  VersionText = QStringLiteral("Unkown");
  VersionMajor = QStringLiteral("FF");
  return true;
}

// ---------------------------------------------------------------------------------------------
// TZYRPanels

TZYRPanel* TZYRPanels::Get(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return Panels[static_cast<size_t>(index)].get();
}

TZYRPanel* TZYRPanels::appendPanel(uint16_t cardAddr) {
  auto panel = std::make_unique<TZYRPanel>();
  panel->CardAddr = cardAddr;
  Panels.push_back(std::move(panel));
  return Panels.back().get();
}

TZYRPanel* TZYRPanels::NewPanel() {
  std::vector<bool> used(kMaxCardAddr + 1, false);
  for (const auto& p : Panels) {
    if (p->CardAddr <= kMaxCardAddr) used[p->CardAddr] = true;
  }
  uint16_t addr = 0;
  for (uint32_t a = 1; a <= kMaxCardAddr; ++a) {
    if (!used[a]) {
      addr = static_cast<uint16_t>(a);
      break;
    }
  }
  return appendPanel(addr);
}

QString TZYRPanels::UniquePanelName() const {
  QSet<QString> names;
  for (const auto& p : Panels) names.insert(p->Name);
  // Among Count() + 1 candidates at least one is free.
  for (int n = 1;; ++n) {
    const QString name = QStringLiteral("PANEL%1").arg(n);
    if (!names.contains(name)) return name;
  }
}

bool TZYRPanels::Delete(int index) {
  if (index < 0 || index >= Count()) return false;
  Panels.erase(Panels.begin() + index);
  return true;
}

void TZYRPanels::Save(TByteWriter& out) const {
  out.WriteU16(static_cast<uint16_t>(std::min<size_t>(Panels.size(), 0xFFFF)));
  for (size_t i = 0; i < Panels.size() && i < 0xFFFF; ++i) Panels[i]->Save(out);
}

void TZYRPanels::Load(TByteReader& in) {
  Clear();
  uint16_t count = 0;
  in.ReadU16(count);
  // Each new panel takes the lowest free address, as NewPanel does, but found through a use
  // set kept up to date, so that a file of 65535 panels does not cost a scan per panel (and a
  // file of one panel does not pay for a table of every address).
  std::unordered_set<uint32_t> used;
  uint32_t lowestFree = 1;
  int itemsLeft = kMaxDocumentItems;
  for (int i = 0; i < count && !in.AtEnd() && !in.Damaged(); ++i) {
    while (lowestFree <= kMaxCardAddr && used.contains(lowestFree)) ++lowestFree;
    const uint16_t given = lowestFree <= kMaxCardAddr ? static_cast<uint16_t>(lowestFree) : 0;
    TZYRPanel* panel = appendPanel(given);
    if (!panel->Load(in, itemsLeft)) {
      Panels.pop_back();  // no panel record stood there
      break;
    }
    itemsLeft -= panel->Units.Count();
    // Only the address the panel ends with counts; the one it was given stays free when the
    // file replaced it, and the scan above starts at it again.
    used.insert(panel->CardAddr);
  }
}
