// Rich-text and image pages. Both travel as encoded zone bitmaps cut into 1024-byte packets:
// the first packet of a page goes with command 0x03, every further one as a continuation frame
// (command 0x02) that carries its byte offset in place of the effect bytes.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

#include "model/document.h"
#include "model/hw_param.h"
#include "model/page_bitmap.h"
#include "model/property_block.h"

// The most controller pages one item may take.
constexpr int kMaxItemPages = 30;

// The page count of a multi-page item with `pagesBuilt` pages at controller page `pageNo`: at
// most 30, never past page 80; `stored` keeps the last count when no page is built yet.
int LimitPageCount(int pagesBuilt, int pageNo, int32_t& stored);

class TZYRRtf : public TZYRSendMsg {
 public:
  TZYRRtf();

  // The 295-byte document a new page starts with: "Welcome" in red Arial Black.
  static QByteArray DefaultDocument();

  QString GetName() const override;
  // The first line of the document names the page, cut to six characters when longer.
  void SetNameFromText(const QString& text);
  // Page count 1, no document, no pages: the editor stores a fresh document next.
  void ResetContent();

  const TEncodedPage* GetPage(int index) const;
  void AddPage(TEncodedPage page);
  void ClearPages();
  int PageListCount() const { return static_cast<int>(Pages.size()); }

  void Prepare() override {}
  int PageCount() override;
  int PacketCount() override;
  void FillPacket() override;
  void BuildFrame() override;
  void SaveToFile(TByteWriter& out) const override;
  void LoadFromFile(TByteReader& in) override;

  int32_t StoredPageCount = 1;
  uint8_t Direction = 0;  // 0 horizontal, 1 vertical
  QByteArray Document;
  std::vector<TEncodedPage> Pages;
  // GetName falls back to "RTF" and keeps it, so a nameless page is saved with that name.
  mutable QString Name;

 private:
  // Pages that fit between PageNo and the end of the controller's page store.
  int sendablePages() const;
  int packetsPerPage() const;
};

// The picture of an image page. A picture read from a program file stays the BMP bytes it came
// in (a run of the loaded file, shared, not copied) until something needs its pixels; unchanged,
// it is written back from those bytes. A picture set or edited here is encoded at save, and
// the bytes of that encoding are kept until it changes again.
class TStoredPicture {
 public:
  // Decodes the stored bytes on first use. A null image when there is no picture (or, for
  // stored bytes, when memory for the pixels cannot be had; the bytes are still saved).
  const QImage& Image() const;
  // The pixels for changing in place.
  QImage& Edit();
  void Set(QImage image);
  // Keeps `size` bytes of `owner` from `offset`, which must be a BMP exactly as EncodeBmp24
  // writes a picture of `pixels` size (see PlainBmp24Size).
  void SetStored(const QByteArray& owner, qsizetype offset, qsizetype size, QSize pixels);

  // The picture's size, without decoding it.
  QSize Size() const;
  bool IsDecoded() const { return decoded_; }
  // True while the bytes that will be saved are the ones the picture was loaded or last
  // saved as.
  bool HasStoredBytes() const { return storedBytesValid(); }

  // Width, height and the BMP block of the program file (its byte count, then the bytes).
  void Save(TByteWriter& out) const;

 private:
  void dropStored() const;
  bool storedBytesValid() const;

  mutable QImage image_;
  mutable bool decoded_ = true;
  // The BMP bytes: a run of `owner_`, for the image whose cache key is `storedKey_`.
  mutable QByteArray owner_;
  mutable qsizetype offset_ = 0;
  mutable qsizetype storedSize_ = 0;
  mutable QSize storedPixels_;
  mutable qint64 storedKey_ = 0;
};

class TZYRImage : public TZYRSendMsg {
 public:
  TZYRImage();

  QString GetName() const override { return QStringLiteral("image"); }

  // Decodes a .jpg/.bmp file, stretches it over the zone and encodes it. An unreadable file
  // leaves the item without picture data. Returns true when a picture was loaded.
  bool LoadPicture(const QString& fileName, const THWParam& param, const TZoneRect& zone);
  // Stretches an already decoded picture over the zone and encodes it (the window's picture
  // formats beyond JPEG and BMP). A null picture leaves the item without picture data.
  bool SetPicture(const QImage& decoded, const THWParam& param, const TZoneRect& zone);
  // Redraws the picture at the zone's size and encodes it again, unless it already has it.
  void FitToZone(const THWParam& param, const TZoneRect& zone);
  // The picture as FitToZone would make it, leaving the page as it is (for showing a page
  // without changing it).
  QImage FittedPicture(const THWParam& param, const TZoneRect& zone) const;
  void ClearData() { Encoded.clear(); }
  int EncodedSize() const { return static_cast<int>(Encoded.size()); }

  void Prepare() override {}
  int PageCount() override { return 1; }
  int PacketCount() override;
  void FillPacket() override;
  void BuildFrame() override;
  void SaveToFile(TByteWriter& out) const override;
  void LoadFromFile(TByteReader& in) override;

  // The pixels, decoded from the file on first use.
  const QImage& Picture() const { return picture_.Image(); }
  // For changing the pixels in place; the picture is then encoded again at save.
  QImage& EditPicture() { return picture_.Edit(); }
  void SetPicture(QImage image) { picture_.Set(std::move(image)); }
  // Without decoding.
  QSize PictureSize() const { return picture_.Size(); }
  const TStoredPicture& StoredPicture() const { return picture_; }

  // How a picture loaded from a file is laid over the zone. Kept in the record's reserved byte,
  // which readers that know nothing of it skip: 0, stretch, is what every page had before.
  TPictureScaling Scaling() const;
  void SetScaling(TPictureScaling scaling) { Reserved = static_cast<uint8_t>(scaling); }

  QByteArray Encoded;
  uint8_t Reserved = 0;

 private:
  void encode(const THWParam& param);

  TStoredPicture picture_;
};
