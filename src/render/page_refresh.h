// One entry point for everything that sends or exports pages: bring the pictures of a
// picture-like page (rich text, image, table, GIF, audio) up to date for its panel and zone
// from what the page stores, as the page's editor does when it loads the page.
#pragma once

#include <functional>

class TZYRPanel;
class TZYRSendMsg;
class TRTFDecodeUnit;

// Rebuilds the encoded pages of `item` on `panel` (its parameter record and zone layout).
// Rich text is rendered from its RTF (through `renderer` when given, else a renderer of its
// own), a GIF page from its GIF file, table and audio pages from their stored document (a
// document in another program's format stays byte for byte and gives one blank screen), an
// image page is fitted to its zone. The stored sources themselves are never changed. Text-like
// pages need nothing. Returns false when the page kind has no pictures.
bool RefreshPagePictures(TZYRSendMsg& item, TZYRPanel& panel, TRTFDecodeUnit* renderer = nullptr);

// After the panel's size or zones changed: every picture and GIF page of `panel` is fitted again
// to its zone (a picture from its stored pixels, a GIF from its file), so that what is stored,
// shown and sent agree. Pages already at their zone's size keep their bytes. Returns the number
// of pages looked at.
int RefitPicturePages(TZYRPanel& panel);

// RefreshPagePictures as the page hook of the send flows and ExportToFile (TPreparePage).
std::function<void(TZYRSendMsg&, TZYRPanel&)> PagePicturesHook();
