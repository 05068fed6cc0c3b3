// Table, GIF and audio pages: one family, TZYRPublic, that builds a sequence of zone-sized
// encoded pages from pictures (stretched, or a long picture cut into slices) and sends them
// itself, page by page and packet by packet, to the controller or into the export file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

#include "model/document.h"
#include "model/hw_param.h"
#include "model/page_bitmap.h"
#include "model/property_block.h"

class TFrameSink;

class TZYRPublic : public TZYRSendMsg {
 public:
  TZYRPublic() = default;

  // Binds the item to a zone of `panel` (whose parameter record decides the colour planes;
  // with no panel the item keeps its current record), resets the pages to one black page and
  // names the item after `kind`. Returns false for a kind this item cannot take.
  bool AttachToZone(uint16_t kind, TZYRPanel* panel, int left, int top, int right, int bottom);
  // Page count 1, no source data, no pages.
  void ClearPages();
  // Empties the page lists and DataLength only.
  void ClearPageLists();

  // Page building. Every page is zone-sized, colour-reduced, kept as a preview and encoded.
  void MakeBlankPage();
  // Draws the picture stretched over the zone as one more page; a null picture adds nothing.
  void AddPicturePage(const QImage& picture);
  // A .jpg or .bmp file as one more page; other or unreadable files add nothing.
  bool LoadPicturePage(const QString& fileName);
  // Replaces the pages with zone-sized slices of `source` along SplitDirection.
  void SplitIntoPages(const QImage& source);
  // Draws preview page `index` into the work bitmap and returns it; null for no such page.
  QImage* GetPreviewPage(int index);
  int PreviewPageCount() const;

  int ZoneWidth() const { return Zone.Width(); }
  int ZoneHeight() const { return Zone.Height(); }
  int EncodedPageCount() const { return static_cast<int>(EncodedPages.size()); }

  QString GetName() const override;
  int PageCount() override;
  int PacketCount() override;
  void FillPacket() override;
  void BuildFrame() override;
  bool SendPages(int& pagesOut, TFrameSink& sink) override;
  void SaveToFile(TByteWriter& out) const override;
  void LoadFromFile(TByteReader& in) override;

  uint8_t Valid = 0;
  TZYRPanel* Panel = nullptr;
  // A copy of the panel's record taken at attach time, so the item never points into a panel
  // that may be gone.
  THWParam HWParam = THWParam::Default();
  TZoneRect Zone;
  uint8_t SingleStream = 0;
  int32_t CurrentPage = 0;
  int32_t StoredPageCount = 1;
  QByteArray SourceData;
  std::vector<TEncodedPage> EncodedPages;
  std::vector<QImage> PreviewPages;
  // GetName falls back to the kind's name and keeps it, so it is saved that way.
  mutable QString Name;
  uint8_t SplitDirection = 0;  // 0 horizontal, 1 vertical
  QByteArray RawData;
  QImage WorkBitmap;

 protected:
  // Kinds whose file record this class writes; attaching under another kind would make the
  // program file unreadable after this item.
  virtual bool acceptsKind(uint16_t kind) const;
  // Kind-specific frame bytes (page kind, auxiliary byte, audio settings).
  virtual void setFrameKindBytes();
  void saveHead(TByteWriter& out, const QByteArray& marker) const;
  void loadHead(TByteReader& in);
  void saveTail(TByteWriter& out) const;
  void loadTail(TByteReader& in);

 private:
  void appendPage(const QImage& zoneBitmap);
};

class TZYRTable : public TZYRPublic {
 public:
  TZYRTable();
};

class TZYRGif : public TZYRPublic {
 public:
  TZYRGif();
};

class TZYRAudio : public TZYRPublic {
 public:
  TZYRAudio();

  void SaveToFile(TByteWriter& out) const override;
  void LoadFromFile(TByteReader& in) override;

  // Indexes into the editor's lists: voice "Mary".."Baby", speed/tone/volume 0-9, warning
  // sound "No"/"Message01".., font size "16".."64".
  uint8_t Voice = 0;
  uint8_t VoiceSpeed = 5;
  uint8_t Tone = 5;
  uint8_t Volume = 5;
  uint8_t WarningSound = 0;
  uint8_t FontSize = 0;

 protected:
  bool acceptsKind(uint16_t kind) const override { return kind == Kinds::Audio; }
  void setFrameKindBytes() override;
};
