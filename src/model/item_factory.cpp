// The item factory: the one place that maps a page kind code to its class, used by the page
// list when pages are added and when a program file is read.
#include "model/document.h"

#if __has_include("model/text_items.h")
#include "model/text_items.h"
#define LUMIVOX_HAVE_TEXT_ITEMS 1
#endif
#if __has_include("model/live_items.h")
#include "model/live_items.h"
#define LUMIVOX_HAVE_LIVE_ITEMS 1
#endif
#if __has_include("model/picture_items.h")
#include "model/picture_items.h"
#define LUMIVOX_HAVE_PICTURE_ITEMS 1
#endif
#if __has_include("model/public_items.h")
#include "model/public_items.h"
#define LUMIVOX_HAVE_PUBLIC_ITEMS 1
#endif

std::unique_ptr<TZYRSendMsg> CreateItem(uint16_t kind) {
  switch (kind) {
#ifdef LUMIVOX_HAVE_TEXT_ITEMS
    case Kinds::Text:
      return std::make_unique<TZYRText>();
    case Kinds::Dial:
      return std::make_unique<TTimerEx>();
#endif
#ifdef LUMIVOX_HAVE_PICTURE_ITEMS
    case Kinds::Rtf:
      return std::make_unique<TZYRRtf>();
    case Kinds::Image:
      return std::make_unique<TZYRImage>();
#endif
#ifdef LUMIVOX_HAVE_LIVE_ITEMS
    case Kinds::Timer:
      return std::make_unique<TZYRTimer>();
    case Kinds::Temperature:
      return std::make_unique<TZYRTemperature>();
    case Kinds::Counter:
      return std::make_unique<TZYRConter>();
#endif
#ifdef LUMIVOX_HAVE_PUBLIC_ITEMS
    case Kinds::Table:
      return std::make_unique<TZYRTable>();
    case Kinds::Gif:
      return std::make_unique<TZYRGif>();
    case Kinds::Audio:
      return std::make_unique<TZYRAudio>();
#endif
    default:
      return nullptr;  // 0x8005 and everything else has no page class
  }
}
