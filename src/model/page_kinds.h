// Which page kinds carry pictures that are made for their panel and zone.
#pragma once

#include <cstdint>

#include "model/zyr_unit.h"

// The page kinds whose pictures are rebuilt for their panel and zone before they are sent,
// exported or drawn (a picture page is fitted to its zone as it is now: the zones may have
// changed since the picture was made). Every other kind is sent as it is stored.
constexpr bool NeedsPageRendering(uint16_t kind) {
  return kind == Kinds::Rtf || kind == Kinds::Table || kind == Kinds::Gif || kind == Kinds::Audio ||
         kind == Kinds::Image;
}
