// Rich-text and image pages: packet addressing across encoded pages and their file records.
#include "model/picture_items.h"

#include <QBuffer>
#include <algorithm>
#include <cstring>

#include "model/bmp_codec.h"
#include "model/byte_stream.h"

namespace {

// The document is stored with a 16-bit count.
constexpr int kMaxStoredDocument = 0xFFFF;

int ceilPackets(qsizetype bytes) {
  return bytes <= 0 ? 0 : static_cast<int>((bytes + kPayloadSize - 1) / kPayloadSize);
}

// A page count read from a file; anything an item could not have produced falls back to 1.
int32_t sanePageCount(int32_t value) { return (value >= 0 && value <= kMaxItemPages) ? value : 1; }

// Copies up to one packet of `data` starting at `offset`; returns the count copied.
int copyPacket(const QByteArray& data, qsizetype offset, uint8_t* dest) {
  if (offset < 0 || offset >= data.size()) return 0;
  const int count = static_cast<int>(std::min<qsizetype>(kPayloadSize, data.size() - offset));
  std::memcpy(dest, data.constData() + offset, static_cast<size_t>(count));
  return count;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TZYRRtf

TZYRRtf::TZYRRtf() {
  Kind = Kinds::Rtf;
  setItemDefaults(1, 14, 3, 1);
  Name = QStringLiteral("RTF");
  Document = DefaultDocument();
  Name = QStringLiteral("Welcome!");
}

QByteArray TZYRRtf::DefaultDocument() {
  QByteArray doc;
  doc.append(
      "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl{\\f0\\fswiss\\fprq2"
      "\\fcharset0 Arial Black;}{\\f1\\fmodern\\fprq6\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n");
  doc.append("{\\colortbl ;\\red255\\green0\\blue0;}\r\n");
  doc.append(
      "{\\*\\generator Msftedit 5.41.15.1507;}\\viewkind4\\uc1\\pard\\cf1\\f0\\fs40 "
      "Welcome\\lang2052\\f1\\fs20\\par\r\n");
  doc.append("}\r\n");
  doc.append('\0');
  return doc;
}

QString TZYRRtf::GetName() const {
  if (Name.isEmpty()) Name = QStringLiteral("RTF");
  return Name;
}

void TZYRRtf::SetNameFromText(const QString& text) {
  Name = text.size() >= 7 ? text.left(6) : text;
}

void TZYRRtf::ResetContent() {
  StoredPageCount = 1;
  Document.clear();
  ClearPages();
}

const TEncodedPage* TZYRRtf::GetPage(int index) const {
  if (index < 0 || index >= PageListCount()) return nullptr;
  return &Pages[static_cast<size_t>(index)];
}

void TZYRRtf::AddPage(TEncodedPage page) { Pages.push_back(std::move(page)); }

void TZYRRtf::ClearPages() { Pages.clear(); }

int TZYRRtf::sendablePages() const {
  // Pages past the thirtieth are never sent: the count the controller and the free-space
  // bookkeeping get is capped there too.
  const int n = std::min(PageListCount(), kMaxItemPages);
  return std::clamp(kControllerPages - PageNo, 0, n);
}

int TZYRRtf::packetsPerPage() const { return Pages.empty() ? 0 : ceilPackets(Pages[0].Size()); }

int LimitPageCount(int pagesBuilt, int pageNo, int32_t& stored) {
  const int n = std::min(pagesBuilt, kMaxItemPages);
  if (n > 0) stored = n;
  // The end of the page store only limits what is sent from this position; the count the page
  // was built with is kept (and saved), so moving the page earlier gives its pages back.
  if (pageNo + stored > kControllerPages) return std::max(kControllerPages - pageNo, 0);
  return stored;
}

int TZYRRtf::PageCount() { return LimitPageCount(PageListCount(), PageNo, StoredPageCount); }

int TZYRRtf::PacketCount() {
  if (Pages.empty()) return 0;
  return sendablePages() * packetsPerPage();
}

void TZYRRtf::FillPacket() {
  PayloadLength = 0;
  const int perPage = packetsPerPage();
  if (perPage == 0 || PacketIndex < 0) return;
  const int page = PacketIndex / perPage;
  if (page >= PageListCount()) return;
  const qsizetype offset = qsizetype(PacketIndex % perPage) * kPayloadSize;
  Props.PageIndex() = static_cast<uint8_t>(page);
  Props.LastPageIndex() = static_cast<uint8_t>(std::max(PageCount() - 1, 0));
  PayloadLength = copyPacket(Pages[static_cast<size_t>(page)].Data, offset, Payload.data());
}

void TZYRRtf::BuildFrame() {
  const uint16_t pageNumber = Props.PageNumber();
  int packetInPage = PacketIndex;
  const int perPage = packetsPerPage();
  if (!Pages.empty() && perPage > 0 && PacketIndex >= 0) {
    Props.SetPageNumber(static_cast<uint16_t>(pageNumber + PacketIndex / perPage));
    packetInPage = PacketIndex % perPage;
  }
  BuildPacketFrame(packetInPage);
  Props.SetPageNumber(pageNumber);
}

void TZYRRtf::SaveToFile(TByteWriter& out) const {
  out.WriteMarker("ZYR RTF ", 16);
  out.WriteU8(Direction);
  // The pages as built, so that a command that only reads the file counts what a send makes.
  out.WriteI32(Pages.empty() ? StoredPageCount : std::min(PageListCount(), kMaxItemPages));
  // A longer document cannot be described by the 16-bit count; storing only what the count
  // covers keeps the rest of the file readable.
  const int n = static_cast<int>(std::min<qsizetype>(Document.size(), kMaxStoredDocument));
  out.WriteU16(static_cast<uint16_t>(n));
  out.WriteShared(Document, 0, n);
  out.WriteString(GetName());
  TZYRSendMsg::SaveToFile(out);
}

void TZYRRtf::LoadFromFile(TByteReader& in) {
  if (!in.ExpectMarker("ZYR RTF ", 16)) return;
  in.ReadU8(Direction);
  in.ReadI32(StoredPageCount);
  StoredPageCount = sanePageCount(StoredPageCount);
  uint16_t count = 0;
  in.ReadU16(count);
  if (count > 0) {
    QByteArray doc = in.ReadBytes(count);
    if (!doc.isEmpty()) Document = doc;
  }
  in.ReadString(Name);
  TZYRSendMsg::LoadFromFile(in);
}

// ---------------------------------------------------------------------------------------------
// TStoredPicture

void TStoredPicture::dropStored() const {
  owner_ = QByteArray();
  offset_ = 0;
  storedSize_ = 0;
}

bool TStoredPicture::storedBytesValid() const {
  // Any change to the pixels through a non-const QImage call gives them a new cache key.
  return storedSize_ > 0 && (!decoded_ || image_.cacheKey() == storedKey_);
}

const QImage& TStoredPicture::Image() const {
  if (!decoded_) {
    const QImage decoded =
        DecodeBmp(QByteArray::fromRawData(owner_.constData() + offset_, storedSize_));
    image_ = decoded.isNull() ? QImage() : decoded.convertToFormat(kWorkFormat);
    storedKey_ = image_.cacheKey();
    decoded_ = true;
  }
  return image_;
}

QImage& TStoredPicture::Edit() {
  Image();
  dropStored();
  return image_;
}

void TStoredPicture::Set(QImage image) {
  dropStored();
  image_ = std::move(image);
  decoded_ = true;
}

void TStoredPicture::SetStored(const QByteArray& owner, qsizetype offset, qsizetype size,
                               QSize pixels) {
  owner_ = owner;
  offset_ = offset;
  storedSize_ = size;
  storedPixels_ = pixels;
  image_ = QImage();
  decoded_ = false;
}

QSize TStoredPicture::Size() const {
  if (decoded_ && !image_.isNull()) return image_.size();
  return storedBytesValid() ? storedPixels_ : QSize();
}

void TStoredPicture::Save(TByteWriter& out) const {
  if (!storedBytesValid()) {
    dropStored();
    if (!image_.isNull()) {
      // Kept, so the next save of the unchanged picture only copies it.
      owner_ = EncodeBmp24(image_);
      storedSize_ = owner_.size();
      storedPixels_ = image_.size();
      storedKey_ = image_.cacheKey();
    }
  }
  const QSize pixels = storedSize_ > 0 ? storedPixels_ : QSize(0, 0);
  out.WriteI32(pixels.width());
  out.WriteI32(pixels.height());
  out.WriteI32(static_cast<int32_t>(storedSize_));
  out.WriteShared(owner_, offset_, storedSize_);
}

// ---------------------------------------------------------------------------------------------
// TZYRImage

TZYRImage::TZYRImage() {
  Kind = Kinds::Image;
  setItemDefaults(1, 14, 3, 2);
}

bool TZYRImage::LoadPicture(const QString& fileName, const THWParam& param, const TZoneRect& zone) {
  return SetPicture(LoadPictureFile(fileName), param, zone);
}

bool TZYRImage::SetPicture(const QImage& decoded, const THWParam& param, const TZoneRect& zone) {
  ClearData();
  if (decoded.isNull()) return false;
  QImage picture = MakeWorkBitmap(zone.Width(), zone.Height());
  if (picture.isNull()) return false;
  ScaledDraw(picture, decoded, Scaling());
  picture_.Set(std::move(picture));
  encode(param);
  return true;
}

TPictureScaling TZYRImage::Scaling() const {
  switch (Reserved) {
    case 1:
      return TPictureScaling::Fit;
    case 2:
      return TPictureScaling::Fill;
    default:
      return TPictureScaling::Stretch;
  }
}

void TZYRImage::FitToZone(const THWParam& param, const TZoneRect& zone) {
  // Compared without decoding: a loaded picture that fits keeps its stored bytes.
  if (picture_.Size() == QSize(zone.Width(), zone.Height())) return;
  QImage resized = FittedPicture(param, zone);
  if (resized.isNull()) return;
  picture_.Set(std::move(resized));
  encode(param);
}

QImage TZYRImage::FittedPicture(const THWParam& param, const TZoneRect& zone) const {
  if (picture_.Size() == QSize(zone.Width(), zone.Height())) return picture_.Image();
  QImage resized = MakeWorkBitmap(zone.Width(), zone.Height());
  if (resized.isNull()) return resized;
  ScaledDraw(resized, picture_.Image(), Scaling());
  ReduceColours(resized, param.ColourMode());
  return resized;
}

void TZYRImage::encode(const THWParam& param) {
  QImage& picture = picture_.Edit();
  ReduceColours(picture, param.ColourMode());
  int packed = 0;
  Encoded = EncodePage(picture, param.ColourMode(), &packed).Data;
  DataLength = packed;
}

int TZYRImage::PacketCount() { return ceilPackets(Encoded.size()); }

void TZYRImage::FillPacket() {
  Props.PageIndex() = 0;
  Props.LastPageIndex() = 0;
  PayloadLength = PacketIndex < 0
                      ? 0
                      : copyPacket(Encoded, qsizetype(PacketIndex) * kPayloadSize, Payload.data());
}

void TZYRImage::BuildFrame() {
  const int packets = PacketCount();
  const int packetInPage = packets > 0 ? PacketIndex % packets : 0;
  BuildPacketFrame(packetInPage);
}

void TZYRImage::SaveToFile(TByteWriter& out) const {
  out.WriteMarker("ZYR IMAGE", 16);
  out.WriteU8(Reserved);
  out.WriteI32(static_cast<int32_t>(Encoded.size()));
  out.WriteShared(Encoded, 0, Encoded.size());
  picture_.Save(out);
  TZYRSendMsg::SaveToFile(out);
}

void TZYRImage::LoadFromFile(TByteReader& in) {
  if (!in.ExpectMarker("ZYR IMAGE", 16)) return;
  in.ReadU8(Reserved);
  int32_t encodedSize = 0;
  in.ReadI32(encodedSize);
  if (encodedSize > 0) Encoded = in.ReadBytes(encodedSize);
  const QSize before = picture_.Size();
  int32_t width = before.width();
  int32_t height = before.height();
  in.ReadI32(width);
  in.ReadI32(height);
  int32_t bmpSize = 0;
  in.ReadI32(bmpSize);
  if (bmpSize > 0) {
    const qsizetype offset = in.Position();
    const QByteArray bmp = in.ReadBytesInPlace(bmpSize);
    const QSize plain = PlainBmp24Size(bmp);
    if (plain.isValid()) {
      // Decoding and encoding it again would give these very bytes, so they are kept as they
      // are until the pixels are wanted.
      picture_.SetStored(in.SharedData(), offset, bmp.size(), plain);
    } else {
      // Written by someone else, or damaged: decoded now, and encoded again at save.
      const QImage decoded = DecodeBmp(bmp);
      picture_.Set(decoded.isNull() ? QImage() : decoded.convertToFormat(kWorkFormat));
    }
  } else if (width != before.width() || height != before.height()) {
    // Without pixel data the stored size describes nothing; allocating it would let a record
    // of a few bytes claim a 64 MB bitmap. FitToZone draws a black zone-sized one when needed.
    picture_.Set(QImage());
  }
  TZYRSendMsg::LoadFromFile(in);
}
