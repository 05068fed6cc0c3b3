// The item factory: the one place that maps a page kind code to its class, used by the page
// list when pages are added and when a program file is read.
#include "model/document.h"
#include "model/live_items.h"
#include "model/picture_items.h"
#include "model/public_items.h"
#include "model/text_items.h"

std::unique_ptr<TZYRSendMsg> CreateItem(uint16_t kind) {
  switch (kind) {
    case Kinds::Text:
      return std::make_unique<TZYRText>();
    case Kinds::Rtf:
      return std::make_unique<TZYRRtf>();
    case Kinds::Image:
      return std::make_unique<TZYRImage>();
    case Kinds::Timer:
      return std::make_unique<TZYRTimer>();
    case Kinds::Temperature:
      return std::make_unique<TZYRTemperature>();
    case Kinds::Counter:
      return std::make_unique<TZYRConter>();
    case Kinds::Table:
      return std::make_unique<TZYRTable>();
    case Kinds::Dial:
      return std::make_unique<TTimerEx>();
    case Kinds::Gif:
      return std::make_unique<TZYRGif>();
    case Kinds::Audio:
      return std::make_unique<TZYRAudio>();
    default:
      return nullptr;  // 0x8005 and everything else has no page class
  }
}
