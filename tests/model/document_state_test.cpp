// Document snapshots for undo: their bytes are the program file's, unchanged parts share
// storage with the snapshot before, and restoring keeps panel and page objects that did not
// change.
#include "model/document_state.h"

#include <gtest/gtest.h>

#include <set>

#include "model/document.h"
#include "model/program_file.h"
#include "model/text_items.h"

namespace {

void Fill(TZYRPanels& doc, int panels, int pages) {
  for (int p = 0; p < panels; ++p) {
    TZYRPanel* panel = doc.NewPanel();
    panel->Name = doc.UniquePanelName();
    for (int i = 0; i < pages; ++i) {
      auto* text = static_cast<TZYRText*>(panel->Units.AddItem(Kinds::Text));
      text->Lines = QStringList{QStringLiteral("page %1 of %2").arg(i).arg(p)};
    }
  }
}

TEST(DocumentState, BytesAreTheProgramFilesAndUnchangedPartsAreShared) {
  TZYRPanels doc;
  Fill(doc, 2, 3);
  doc.Get(1)->Units.AddItem(Kinds::Image);
  const TDocumentState first = CaptureDocumentState(doc);
  EXPECT_EQ(first.Bytes(), SaveProgramData(doc));

  static_cast<TZYRText*>(doc.Get(0)->Units.Get(1))->Lines = QStringList{"changed"};
  const TDocumentState second = CaptureDocumentState(doc, &first);
  EXPECT_EQ(second.Bytes(), SaveProgramData(doc));
  EXPECT_FALSE(second.SameAs(first));
  // The page that did not change is the same storage, not a copy.
  EXPECT_TRUE(second.panels[0].pages[0].bytes.isSharedWith(first.panels[0].pages[0].bytes));
  EXPECT_TRUE(second.panels[1].head.isSharedWith(first.panels[1].head));
  EXPECT_FALSE(second.panels[0].pages[1].bytes.isSharedWith(first.panels[0].pages[1].bytes));
}

// The document's bytes with what the card said of the panels left at a loaded panel's, as the
// window compares them.
QByteArray Saved(TZYRPanels& doc) {
  std::vector<QString> versions;
  for (auto& panel : doc.Panels) {
    versions.push_back(panel->VersionText);
    panel->VersionText = QStringLiteral("Unkown");
  }
  const QByteArray bytes = SaveProgramData(doc);
  for (size_t i = 0; i < doc.Panels.size(); ++i) doc.Panels[i]->VersionText = versions[i];
  return bytes;
}

TEST(DocumentState, RestoreGivesBackTheBytesAndKeepsWhatDidNotChange) {
  TZYRPanels doc;
  Fill(doc, 3, 4);
  TSparePanels spare;
  const TDocumentState start = CaptureDocumentState(doc);
  TZYRPanel* kept = doc.Get(0);
  TZYRSendMsg* untouched = kept->Units.Get(3);

  // Several edits at once: a page moved and one deleted, a panel renamed and one deleted.
  kept->Units.MoveUp(1);
  kept->Units.Delete(2);
  kept->Name = QStringLiteral("RENAMED");
  const uint64_t goneSerial = doc.Get(2)->Serial;
  doc.Delete(2);
  const TDocumentState edited = CaptureDocumentState(doc, &start);
  // The card answers in between.
  kept->VersionText = QStringLiteral("VEXA-58 V2");

  TDocumentState now = RestoreDocumentState(doc, edited, start, spare);
  EXPECT_EQ(Saved(doc), start.Bytes());
  EXPECT_EQ(now.Bytes(), start.Bytes());
  EXPECT_EQ(doc.Get(0), kept);
  EXPECT_EQ(kept->Units.Get(3), untouched);
  // What the card said of the panel is no part of the document's history.
  EXPECT_EQ(kept->VersionText, "VEXA-58 V2");
  EXPECT_EQ(doc.Get(2)->Serial, goneSerial);
  // Page numbers stay distinct, as the sending code needs.
  std::set<int> numbers;
  for (const auto& item : kept->Units.Items) numbers.insert(item->PageNo);
  EXPECT_EQ(numbers.size(), size_t(kept->Units.Count()));

  // Forward again: the third panel goes aside and comes back as the same object.
  TZYRPanel* third = doc.Get(2);
  now = RestoreDocumentState(doc, now, edited, spare);
  EXPECT_EQ(Saved(doc), edited.Bytes());
  ASSERT_EQ(spare.count(goneSerial), 1u);
  now = RestoreDocumentState(doc, now, start, spare);
  EXPECT_EQ(doc.Get(2), third);
  EXPECT_TRUE(spare.empty());
  EXPECT_EQ(Saved(doc), start.Bytes());
}

}  // namespace
