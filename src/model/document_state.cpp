/*
 * Saves the document's panels as byte records for undo and redo, and puts a document back into a
 * saved state. CaptureDocumentState writes each panel's head and each page (kind code, then
 * record) on its own. When the previous snapshot has the same serial at the same index, equal byte
 * arrays take the earlier copy so they share storage. RestoreDocumentState takes every live panel
 * out by serial and rebuilds the panel list in target order from live panels, the spare map or new
 * objects. restorePages then reuses page objects whose bytes match and loads the rest; panels left
 * over go to spare with their pages cleared.
 */
#include "model/document_state.h"

#include <unordered_map>

#include "model/byte_stream.h"
#include "model/document.h"

namespace {

// The kind code comes first so that loadPage can call CreateItem before the record is read.
QByteArray pageBytes(const TZYRSendMsg& item) {
  TByteWriter out;
  out.WriteU16(item.Kind);
  item.SaveToFile(out);
  return out.Data();
}

// Only the part before the page list, since pages are kept one record each; applyHead therefore
// has to close the record itself before loading it.
QByteArray headBytes(const TZYRPanel& panel) {
  TByteWriter out;
  panel.SaveHead(out);
  return out.Data();
}

// Keeps the earlier copy when the bytes are the same, so unchanged parts share storage.
void shareWith(QByteArray& bytes, const QByteArray* earlier) {
  if (earlier != nullptr && *earlier == bytes) bytes = *earlier;
}

// Copies the saved settings of a panel record into `panel`; the version the card last reported
// stays, since a snapshot is not a connection.
void applyHead(TZYRPanel& panel, const QByteArray& head) {
  // A copy, because the record is extended before it is read.
  QByteArray record = head;
  record.append(4, '\0');  // an empty page list closes the record
  TZYRPanel loaded;
  TByteReader in(record);
  // Loading into a scratch object leaves `panel`'s pages and every member not copied below
  // untouched.
  loaded.Load(in);
  panel.HWParam = loaded.HWParam;
  panel.CardAddr = loaded.CardAddr;
  panel.Name = loaded.Name;
  panel.LinkType = loaded.LinkType;
  panel.IPPort = loaded.IPPort;
  panel.IPAddr = loaded.IPAddr;
  panel.Partition.Layout = loaded.Partition.Layout;
  panel.Partition.Rects = loaded.Partition.Rects;
}

// Reverses pageBytes. An unknown kind makes CreateItem return null, and null is returned without
// reading further.
std::unique_ptr<TZYRSendMsg> loadPage(const QByteArray& bytes) {
  TByteReader in(bytes);
  uint16_t kind = 0;
  in.ReadU16(kind);
  auto item = CreateItem(kind);
  if (item) item->LoadFromFile(in);
  return item;
}

// Rebuilds panel.Units.Items in target's order and appends one TPageState per page to result. A
// target page keeps an existing object when that object is found (by pointer, else at the same
// index) and its bytes in `current` equal the target's; otherwise it is loaded from the bytes.
void restorePages(TZYRPanel& panel, const TPanelState* current, const TPanelState& target,
                  TPanelState& result) {
  // Moving the objects out means take() can hand each one back at most once: a taken slot becomes
  // null and fails the !old[i] test.
  std::vector<std::unique_ptr<TZYRSendMsg>> old = std::move(panel.Units.Items);
  panel.Units.Items.clear();
  // The bytes of each page object now in the panel (known from `current` when it is the same
  // object at that place).
  std::unordered_map<const TZYRSendMsg*, size_t> where;
  // Maps each object to its old index, so a page that moved within the list is still found.
  for (size_t i = 0; i < old.size(); ++i) where[old[i].get()] = i;
  auto bytesOf = [&](size_t i) -> const QByteArray* {
    if (current == nullptr || i >= current->pages.size()) return nullptr;
    // Bytes recorded for another object at index i say nothing about old[i], so it is not reused.
    if (current->pages[i].item != old[i].get()) return nullptr;
    return &current->pages[i].bytes;
  };
  auto take = [&](size_t i, const QByteArray& bytes) -> bool {
    if (i >= old.size() || !old[i]) return false;
    const QByteArray* have = bytesOf(i);
    if (have == nullptr || *have != bytes) return false;
    panel.Units.Items.push_back(std::move(old[i]));
    return true;
  };
  for (size_t j = 0; j < target.pages.size(); ++j) {
    const TPageState& page = target.pages[j];
    bool kept = false;
    // Example, undoing a page removal with current [A,C] and target [A,B,C]: A is found by pointer
    // at 0. B's pointer is not there, and the index fallback looks at old[1], which is C with
    // different bytes, so B is loaded. C is then found by pointer at 1.
    if (const auto it = where.find(page.item); it != where.end())
      kept = take(it->second, page.bytes);
    if (!kept) kept = take(j, page.bytes);
    if (!kept) {
      auto item = loadPage(page.bytes);
      if (!item) continue;  // bytes taken from a saved page always load
      // PageNo 0 marks the page for the numbering pass after the loop; Owner ties it to this
      // panel.
      item->PageNo = 0;
      item->Owner = &panel;
      panel.Units.Items.push_back(std::move(item));
    }
    // back() is the page just kept or loaded; the skip above keeps result in step with the items
    // pushed.
    result.pages.push_back({panel.Units.Items.back().get(), page.bytes});
  }
  // Pages that came back from a snapshot take free page numbers, as added pages do.
  for (auto& item : panel.Units.Items) {
    // Pages loaded above were set to 0 and get their numbers here; kept objects keep their PageNo
    // unless it was already 0.
    if (item->PageNo == 0) item->PageNo = panel.Units.LowestFreePageNo();
  }
}

// True only for the same page objects in the same order with the same bytes; RestoreDocumentState
// then leaves the panel's pages alone.
bool samePages(const TPanelState& a, const TPanelState& b) {
  if (a.pages.size() != b.pages.size()) return false;
  for (size_t i = 0; i < a.pages.size(); ++i) {
    if (a.pages[i].item != b.pages[i].item || a.pages[i].bytes != b.pages[i].bytes) return false;
  }
  return true;
}

}  // namespace

// Each panel is its head, a 32-bit page count, then each page's bytes. The 16-bit panel count is
// capped, and CaptureDocumentState stops at 0xFFFF panels, so the count matches the panels
// written.
QByteArray TDocumentState::Bytes() const {
  TByteWriter out;
  out.WriteU16(static_cast<uint16_t>(std::min<size_t>(panels.size(), 0xFFFF)));
  for (const TPanelState& panel : panels) {
    out.Write(panel.head.constData(), panel.head.size());
    out.WriteU32(static_cast<uint32_t>(panel.pages.size()));
    for (const TPageState& page : panel.pages) out.Write(page.bytes.constData(), page.bytes.size());
  }
  return out.Data();
}

// Compares serials and bytes only and ignores page pointers, unlike samePages, so a state rebuilt
// with new page objects still equals its target.
bool TDocumentState::SameAs(const TDocumentState& other) const {
  if (panels.size() != other.panels.size()) return false;
  for (size_t p = 0; p < panels.size(); ++p) {
    const TPanelState& a = panels[p];
    const TPanelState& b = other.panels[p];
    if (a.serial != b.serial || a.head != b.head || a.pages.size() != b.pages.size()) return false;
    for (size_t i = 0; i < a.pages.size(); ++i) {
      if (a.pages[i].bytes != b.pages[i].bytes) return false;
    }
  }
  return true;
}

// Storage is shared only for a panel at the same index with the same serial, and pages are
// compared by index. After an inserted page, the later pages differ from their counterparts and
// are stored anew.
TDocumentState CaptureDocumentState(const TZYRPanels& doc, const TDocumentState* previous) {
  TDocumentState state;
  state.panels.reserve(doc.Panels.size());
  for (size_t p = 0; p < doc.Panels.size() && p < 0xFFFF; ++p) {
    const TZYRPanel& panel = *doc.Panels[p];
    const TPanelState* before = nullptr;
    if (previous != nullptr && p < previous->panels.size() &&
        previous->panels[p].serial == panel.Serial) {
      before = &previous->panels[p];
    }
    TPanelState panelState;
    panelState.serial = panel.Serial;
    panelState.head = headBytes(panel);
    shareWith(panelState.head, before != nullptr ? &before->head : nullptr);
    panelState.pages.reserve(panel.Units.Items.size());
    for (size_t i = 0; i < panel.Units.Items.size(); ++i) {
      const TZYRSendMsg* item = panel.Units.Items[i].get();
      TPageState page{item, pageBytes(*item)};
      if (before != nullptr && i < before->pages.size())
        shareWith(page.bytes, &before->pages[i].bytes);
      panelState.pages.push_back(std::move(page));
    }
    state.panels.push_back(std::move(panelState));
  }
  return state;
}

TDocumentState RestoreDocumentState(TZYRPanels& doc, const TDocumentState& current,
                                    const TDocumentState& target, TSparePanels& spare) {
  // Every panel leaves doc here; whatever target does not claim stays in `live` until the end.
  std::map<uint64_t, std::unique_ptr<TZYRPanel>> live;
  for (auto& panel : doc.Panels) live[panel->Serial] = std::move(panel);
  std::map<uint64_t, const TPanelState*> now;
  for (const TPanelState& panel : current.panels) now[panel.serial] = &panel;
  doc.Panels.clear();

  TDocumentState result;
  for (const TPanelState& want : target.panels) {
    std::unique_ptr<TZYRPanel> panel;
    const TPanelState* have = nullptr;
    if (auto it = live.find(want.serial); it != live.end()) {
      panel = std::move(it->second);
      live.erase(it);
      if (auto known = now.find(want.serial); known != now.end()) have = known->second;
    } else if (auto back = spare.find(want.serial); back != spare.end()) {
      panel = std::move(back->second);
      spare.erase(back);
    } else {
      // A serial found nowhere gets a new panel, which applyHead fills below.
      panel = std::make_unique<TZYRPanel>();
      panel->Serial = want.serial;
    }
    // With no known state the head is always applied.
    if (have == nullptr || have->head != want.head) applyHead(*panel, want.head);
    if (have != nullptr && samePages(*have, want)) {
      // Most steps touch one panel: the others are left exactly as they are.
      result.panels.push_back(*have);
      // Pages can match while the head differs; the result records the target's head.
      result.panels.back().head = want.head;
      doc.Panels.push_back(std::move(panel));
      continue;
    }
    TPanelState done;
    done.serial = want.serial;
    done.head = want.head;
    restorePages(*panel, have, want, done);
    result.panels.push_back(std::move(done));
    doc.Panels.push_back(std::move(panel));
  }
  for (auto& [serial, panel] : live) {
    // A panel that goes keeps nothing of its pages; they come back from the snapshot.
    panel->Units.Clear();
    spare[serial] = std::move(panel);
  }
  return result;
}
