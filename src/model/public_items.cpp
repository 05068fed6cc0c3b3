// Table, GIF and audio pages: page building, packet addressing, the send loop and the records.
#include "model/public_items.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "model/byte_stream.h"
#include "model/frame_sink.h"
#include "model/picture_items.h"

namespace {

// Source data at or above this size is not read back from a program file.
constexpr uint32_t kMaxSourceData = 0x100000;
// No item can occupy more pages than the controller holds; building more would only cost
// memory (each page keeps a zone-sized preview).
constexpr int kMaxBuiltPages = kControllerPages;
// Written into the aux byte of each audio frame by TZYRAudio::setFrameKindBytes.
constexpr int kAudioAuxValue = 7;

// Each marker contains a NUL, so its length is passed explicitly; the char-pointer constructor
// alone would stop at the NUL.
const QByteArray kTableMarker("ZYR\0TABLE", 9);
const QByteArray kGifMarker("ZYR\0GIF", 7);
const QByteArray kAudioMarker("ZYR\0AUDIO", 9);

}  // namespace

// ---------------------------------------------------------------------------------------------
// Zone and page building

bool TZYRPublic::acceptsKind(uint16_t kind) const {
  // Only table and GIF kinds attach; any other kind makes AttachToZone return false.
  return kind == Kinds::Table || kind == Kinds::Gif;
}

// Resets the item to a single blank page of the new zone before the kind is checked, so a refused
// kind still loses its old pages and is left with Valid 0 and its old Kind.
bool TZYRPublic::AttachToZone(uint16_t kind, TZYRPanel* panel, int left, int top, int right,
                              int bottom) {
  Panel = panel;
  if (panel != nullptr) HWParam = panel->HWParam;
  Zone = TZoneRect{left, top, right, bottom};
  Valid = 1;
  StoredPageCount = 1;
  DataLength = 0;
  ClearPageLists();
  MakeBlankPage();
  if (!acceptsKind(kind)) {
    Valid = 0;
    return false;
  }
  Kind = kind;
  switch (kind) {
    case Kinds::Table:
      Name = QStringLiteral("Table");
      Props.PageKind() = 7;
      break;
    case Kinds::Gif:
      Name = QStringLiteral("Gif");
      Props.PageKind() = 8;
      break;
    case Kinds::Audio:
      Name = QStringLiteral("Audio");
      Props.PageKind() = 9;
      break;
    default:
      break;
  }
  return true;
}

void TZYRPublic::ClearPageLists() {
  EncodedPages.clear();
  PreviewPages.clear();
  DataLength = 0;
}

void TZYRPublic::ClearPages() {
  StoredPageCount = 1;
  SourceData.clear();
  ClearPageLists();
}

// The copy is colour-reduced before encoding, so the preview matches what is sent; DataLength sums
// the encoded sizes, so pages of 300 and 500 bytes give 800.
void TZYRPublic::appendPage(const QImage& zoneBitmap) {
  QImage page = zoneBitmap.copy();
  ReduceColours(page, HWParam.ColourMode());
  TEncodedPage encoded = EncodePage(page, HWParam.ColourMode());
  DataLength += encoded.Size();
  EncodedPages.push_back(std::move(encoded));
  PreviewPages.push_back(std::move(page));
}

void TZYRPublic::MakeBlankPage() {
  if (EncodedPageCount() >= kMaxBuiltPages) return;
  WorkBitmap = MakeWorkBitmap(Zone.Width(), Zone.Height());
  if (WorkBitmap.isNull()) return;
  ReduceColours(WorkBitmap, HWParam.ColourMode());
  appendPage(WorkBitmap);
}

void TZYRPublic::AddPicturePage(const QImage& picture) {
  if (picture.isNull() || EncodedPageCount() >= kMaxBuiltPages) return;
  WorkBitmap = MakeWorkBitmap(Zone.Width(), Zone.Height());
  if (WorkBitmap.isNull()) return;
  StretchDraw(WorkBitmap, picture);
  ReduceColours(WorkBitmap, HWParam.ColourMode());
  appendPage(WorkBitmap);
}

// False only when the file yields no picture; a page limit that stops AddPicturePage still returns
// true.
bool TZYRPublic::LoadPicturePage(const QString& fileName) {
  const QImage picture = LoadPictureFile(fileName);
  if (picture.isNull()) return false;
  AddPicturePage(picture);
  return true;
}

void TZYRPublic::SplitIntoPages(const QImage& source) {
  const int zoneW = Zone.Width();
  const int zoneH = Zone.Height();
  if (!IsUsableZoneSize(zoneW, zoneH) || source.isNull()) return;
  // An unusable zone or a null source returns before this and leaves the old pages; otherwise the
  // split replaces them.
  ClearPageLists();
  const int sourceW = source.width();
  const int sourceH = source.height();
  // Each slice lands 1:1 in the top-left corner of a black zone-sized bitmap.
  auto addSlice = [&](const QRect& slice) {
    QImage page = MakeWorkBitmap(zoneW, zoneH);
    {
      QPainter painter(&page);
      painter.drawImage(QPoint(0, 0), source, slice);
    }
    AddPicturePage(page);
  };
  // SplitDirection 1 cuts bands down the source, otherwise strips across it: a 100-pixel-wide
  // source in a 32-pixel zone gives strips at x 0, 32, 64 and 96, the last 4 pixels wide.
  if (SplitDirection == 1) {
    const int w = std::min(zoneW, sourceW);
    for (int y = 0; y < sourceH && EncodedPageCount() < kMaxBuiltPages; y += zoneH) {
      addSlice(QRect(0, y, w, std::min(zoneH, sourceH - y)));
    }
  } else {
    const int h = std::min(zoneH, sourceH);
    for (int x = 0; x < sourceW && EncodedPageCount() < kMaxBuiltPages; x += zoneW) {
      addSlice(QRect(x, 0, std::min(zoneW, sourceW - x), h));
    }
  }
}

// Returns the shared WorkBitmap, so the next preview or page build overwrites what the caller
// holds.
QImage* TZYRPublic::GetPreviewPage(int index) {
  if (index < 0 || index >= static_cast<int>(PreviewPages.size())) return nullptr;
  WorkBitmap = MakeWorkBitmap(Zone.Width(), Zone.Height());
  if (WorkBitmap.isNull()) return nullptr;
  StretchDraw(WorkBitmap, PreviewPages[static_cast<size_t>(index)]);
  return &WorkBitmap;
}

// At least 1, so a view has a page to show even when none is built.
int TZYRPublic::PreviewPageCount() const {
  return std::max(1, static_cast<int>(PreviewPages.size()));
}

// ---------------------------------------------------------------------------------------------
// Sending

QString TZYRPublic::GetName() const {
  // Filled lazily from Kind inside a const method; once set, the name is not recomputed if Kind
  // changes.
  if (Name.isEmpty()) {
    switch (Kind) {
      case Kinds::Rtf:
        Name = QStringLiteral("RTF");
        break;
      case Kinds::Table:
        Name = QStringLiteral("Table");
        break;
      case Kinds::Gif:
        Name = QStringLiteral("Gif");
        break;
      case Kinds::Audio:
        Name = QStringLiteral("Audio");
        break;
      default:
        Name = QStringLiteral("Undefine");
        break;
    }
  }
  return Name;
}

int TZYRPublic::PageCount() {
  // A single stream is always one page and pins StoredPageCount to 1; otherwise LimitPageCount
  // decides from the built count, PageNo and StoredPageCount.
  if (SingleStream) {
    StoredPageCount = 1;
    return 1;
  }
  return LimitPageCount(EncodedPageCount(), PageNo, StoredPageCount);
}

int TZYRPublic::PacketCount() {
  if (SingleStream) return 1;
  if (CurrentPage < 0 || CurrentPage >= EncodedPageCount()) return 0;
  const int bytes = EncodedPages[static_cast<size_t>(CurrentPage)].Size();
  // Rounds up to whole payloads: a page one byte longer than kPayloadSize needs two packets.
  return bytes <= 0 ? 0 : (bytes + kPayloadSize - 1) / kPayloadSize;
}

void TZYRPublic::FillPacket() {
  PayloadLength = 0;
  const int page = CurrentPage;
  // A page at or past StoredPageCount, or a negative packet, sends an empty payload and leaves the
  // block as it was.
  if (page < 0 || page >= StoredPageCount || PacketIndex < 0) return;
  const QByteArray* data = nullptr;
  if (SingleStream) {
    data = &RawData;
  } else if (page < EncodedPageCount()) {
    data = &EncodedPages[static_cast<size_t>(page)].Data;
  }
  if (data == nullptr) return;
  // Packet i starts at i × kPayloadSize; the last takes only what remains, and a start past the
  // end takes 0 bytes.
  const qsizetype offset = qsizetype(PacketIndex) * kPayloadSize;
  const int count =
      offset >= data->size()
          ? 0
          : static_cast<int>(std::min<qsizetype>(kPayloadSize, data->size() - offset));
  Props.PageIndex() = static_cast<uint8_t>(page);
  // For 3 pages the last page index is 2; both indexes keep only their low byte.
  Props.LastPageIndex() = static_cast<uint8_t>(std::max(PageCount() - 1, 0));
  Props.SetDataLength(static_cast<uint16_t>(count));
  if (count > 0) std::memcpy(Payload.data(), data->constData() + offset, size_t(count));
  PayloadLength = count;
}

void TZYRPublic::setFrameKindBytes() {
  // Bitmap pages always go as normal pages: the insert flag never reaches their page kind.
  Props.PageKind() = 1;
  if (Kind == Kinds::Gif) Props.Aux() = Props.Stay();
}

void TZYRPublic::BuildFrame() {
  // The block keeps the item's first page number; each page goes out as that plus CurrentPage and
  // the stored number is restored afterwards, so repeated sends do not add up.
  const uint16_t pageNumber = Props.PageNumber();
  Props.SetPageNumber(static_cast<uint16_t>(pageNumber + CurrentPage));
  setFrameKindBytes();
  BuildPacketFrame(PacketIndex);
  Props.SetPageNumber(pageNumber);
}

bool TZYRPublic::SendPages(int& pagesOut, TFrameSink& sink) {
  // The zone's panel takes precedence over the owner for the card address.
  TZYRPanel* panel = Panel != nullptr ? Panel : Owner;
  if (panel != nullptr) CardAddr = panel->CardAddr;
  pagesOut = PageCount();
  const bool exporting = sink.IsExport();
  int frames = 0;
  for (int page = 0; page < pagesOut; ++page) {
    CurrentPage = page;
    const int packets = PacketCount();
    for (int i = 0; i < packets; ++i) {
      PacketIndex = i;
      FillPacket();
      BuildFrame();
      // Export passes 1 and a live send 2; a refused delivery ends the whole send at once.
      if (!sink.Deliver(*this, exporting ? 1 : 2)) return false;
      ++frames;
      if (!exporting) sink.NotifyPageSent();
    }
  }
  // A send that produced no frame, such as one whose pages hold no bytes, counts as failed.
  return frames > 0;
}

// ---------------------------------------------------------------------------------------------
// Program file records

void TZYRPublic::saveHead(TByteWriter& out, const QByteArray& marker) const {
  out.WriteMarker(marker, 16);
  out.WriteU8(SplitDirection);
  // The pages as built, so that a command that only reads the file counts what a send makes.
  out.WriteI32(SingleStream || EncodedPages.empty() ? StoredPageCount
                                                    : std::min(EncodedPageCount(), kMaxItemPages));
}

void TZYRPublic::saveTail(TByteWriter& out) const {
  // The size goes first as 32 bits so loadTail can take or step over the bytes that follow.
  out.WriteU32(static_cast<uint32_t>(SourceData.size()));
  out.WriteShared(SourceData, 0, SourceData.size());
  out.WriteString(GetName());
  TZYRSendMsg::SaveToFile(out);
}

void TZYRPublic::loadHead(TByteReader& in) {
  // The family shares the prefix; which of its words follows is not checked, as the kind code
  // already chose the class.
  if (!in.ExpectMarker(QByteArray("ZYR\0", 4), 16)) return;
  in.ReadU8(SplitDirection);
  in.ReadI32(StoredPageCount);
  // A count outside 0 to kMaxItemPages falls back to 1.
  if (StoredPageCount < 0 || StoredPageCount > kMaxItemPages) StoredPageCount = 1;
}

void TZYRPublic::loadTail(TByteReader& in) {
  uint32_t count = 0;
  in.ReadU32(count);
  // A count of 0, or a read that returns nothing, keeps the previous SourceData.
  if (count > 0 && count < kMaxSourceData) {
    QByteArray bytes = in.ReadBytes(count);
    if (!bytes.isEmpty()) SourceData = bytes;
  } else if (count >= kMaxSourceData) {
    // Too large to take back, but stepping over it keeps the records after it in step. The
    // next save would not write it again, so the load says so.
    in.Skip(count);
    // The note is made only when the skip stayed within the data; past the end, the load reports
    // the early end instead.
    if (!in.AtEnd()) {
      in.NoteLoss(QStringLiteral("A table, GIF or audio page holds %1 bytes of source data, more "
                                 "than a program file can load back (at most %2); the page was "
                                 "loaded without it, and saving would lose it.")
                      .arg(count)
                      .arg(kMaxSourceData - 1));
    }
  }
  in.ReadString(Name);
  TZYRSendMsg::LoadFromFile(in);
}

void TZYRPublic::SaveToFile(TByteWriter& out) const {
  // Any kind other than GIF is written with the table marker; TZYRAudio writes its own head.
  saveHead(out, Kind == Kinds::Gif ? kGifMarker : kTableMarker);
  saveTail(out);
}

void TZYRPublic::LoadFromFile(TByteReader& in) {
  loadHead(in);
  loadTail(in);
}

// ---------------------------------------------------------------------------------------------
// Subclasses

TZYRTable::TZYRTable() {
  Kind = Kinds::Table;
  // The current page kind is passed back, so only effect, speed and stay change.
  setItemDefaults(1, 14, 3, Props.PageKind());
}

TZYRGif::TZYRGif() {
  Kind = Kinds::Gif;
  setItemDefaults(0, 15, 0, Props.PageKind());
}

TZYRAudio::TZYRAudio() {
  Kind = Kinds::Audio;
  // A single stream sends RawData as one page of one packet, whatever pages were built.
  SingleStream = 1;
  setItemDefaults(0, 14, 3, Props.PageKind());
}

void TZYRAudio::setFrameKindBytes() {
  // With a non-audio Kind the bitmap page bytes are used instead.
  if (Kind != Kinds::Audio) {
    TZYRPublic::setFrameKindBytes();
    return;
  }
  // The frame order starts with FontSize, unlike the file record, which starts with Voice.
  const uint8_t settings[6] = {FontSize, Voice, VoiceSpeed, Tone, Volume, WarningSound};
  for (int i = 0; i < 6; ++i) Props.Bytes[TMsgProperty::AudioSettingsOffset + i] = settings[i];
  Props.Aux() = kAudioAuxValue;
  Props.AudioLayout() = 1;
}

void TZYRAudio::SaveToFile(TByteWriter& out) const {
  saveHead(out, kAudioMarker);
  // Six two-byte entries; each also carries the next setting in its second byte.
  const uint8_t settings[7] = {Voice, VoiceSpeed, Tone, Volume, WarningSound, FontSize, 0};
  for (int k = 0; k < 6; ++k) {
    out.WriteU8(settings[k]);
    out.WriteU8(settings[k + 1]);
  }
  saveTail(out);
}

void TZYRAudio::LoadFromFile(TByteReader& in) {
  loadHead(in);
  uint8_t* settings[6] = {&Voice, &VoiceSpeed, &Tone, &Volume, &WarningSound, &FontSize};
  for (uint8_t* setting : settings) {
    // Only each entry's first byte is kept; if not even one byte is read, the setting keeps its
    // value.
    uint8_t entry[2] = {*setting, 0};
    if (in.Read(entry, 2) >= 1) *setting = entry[0];
  }
  loadTail(in);
}
