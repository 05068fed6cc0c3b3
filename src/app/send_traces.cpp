#include "app/send_traces.h"

#include <algorithm>

#include "model/document.h"

namespace {
using TProps = TMsgProperty;

// Bytes of the property block a send writes only to build its frames.
struct TRange {
  int from;
  int length;
};
constexpr TRange kNumber{TProps::PageNumberOffset, 2};
constexpr TRange kWorking[] = {
    {TProps::PageKindOffset, 1},   // the insert flag
    {TProps::PageIndexOffset, 1},  // the page of a multi-page item being sent
    {TProps::LastPageIndexOffset, 1}, {TProps::DataLengthOffset, 2},
    {TProps::ContinuationOffset, 1},  {TProps::ContinuationByteOffset, 2},
};

void putBack(std::array<uint8_t, 64>& bytes, const std::array<uint8_t, 64>& before, TRange range) {
  std::copy_n(before.begin() + range.from, range.length, bytes.begin() + range.from);
}
}  // namespace

TSendTraces::TSendTraces(TZYRPanels& doc, bool keepNumbers) : doc_(doc), keepNumbers_(keepNumbers) {
  for (int p = 0; p < doc_.Count(); ++p) {
    for (const auto& item : doc_.Get(p)->Units.Items) before_[item.get()] = item->Props.Bytes;
  }
}

TSendTraces::~TSendTraces() {
  // Pages are matched by object: a page the send's card question moved keeps its new zone.
  for (int p = 0; p < doc_.Count(); ++p) {
    for (const auto& item : doc_.Get(p)->Units.Items) {
      const auto it = before_.find(item.get());
      if (it == before_.end()) continue;
      for (const TRange& range : kWorking) putBack(item->Props.Bytes, it->second, range);
      if (!keepNumbers_) putBack(item->Props.Bytes, it->second, kNumber);
    }
  }
}
