// Snapshots of the document for undo and redo. Each panel's own record and each page's record
// are kept apart, so a snapshot shares the bytes of everything a step left alone with the
// snapshot before it (a thousand steps cost a thousand changes, not a thousand documents), and
// going back rebuilds only the panels and pages that differ.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TZYRPanel;
class TZYRPanels;
class TZYRSendMsg;

struct TPageState {
  // The page object the bytes were taken from: only a hint for keeping it, never dereferenced.
  const TZYRSendMsg* item = nullptr;
  // The page's kind and record, as the program file holds them.
  QByteArray bytes;
};

struct TPanelState {
  uint64_t serial = 0;
  // The panel's record up to its page list.
  QByteArray head;
  std::vector<TPageState> pages;
};

struct TDocumentState {
  std::vector<TPanelState> panels;

  // The program file's bytes of this state: exactly what SaveProgramData writes.
  QByteArray Bytes() const;
  // Same panels (by serial) with the same bytes.
  bool SameAs(const TDocumentState& other) const;
};

// The document as it is now. Bytes equal to `previous`'s share its storage.
TDocumentState CaptureDocumentState(const TZYRPanels& doc,
                                    const TDocumentState* previous = nullptr);

// Panels that left the document, kept by serial so that an undo gives back the same object.
using TSparePanels = std::map<uint64_t, std::unique_ptr<TZYRPanel>>;

// Puts the document in `target`'s state; `current` must be its state now. Panels keep their
// objects (and links) by serial; panels that go move to `spare`, and come back from there.
// Pages whose bytes did not change are kept as they are. What the card last said of a panel
// (its version) stays. Returns the document's state afterwards (target's bytes, with the
// page objects now in the document). Nothing here talks to a controller.
TDocumentState RestoreDocumentState(TZYRPanels& doc, const TDocumentState& current,
                                    const TDocumentState& target, TSparePanels& spare);
