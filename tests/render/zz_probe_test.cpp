/*
 * Probes that print timings and counts instead of checking results, and only the HTML load is
 * asserted. One loads an HTML rich document with a linked stylesheet and image, then renders it
 * into a 64 x 32 zone and counts pure red pixels. Another times the spoken-text stream of a
 * 400000-character line. The others time RTF reads of growing size in three run shapes, then
 * render the 8 MB case in both directions and report pages and measuring passes.
 */
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QTextCursor>
#include "render/rich_document.h"
#include "render/rtf_io.h"
#include "render/rtf_decode.h"
#include "model/picture_items.h"
TEST(ZzProbe, HtmlLocalResources) {
  QByteArray src = kRichDocumentMagic + QByteArray("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"/tmp/r3probe/style.css\"></head><body><p>AB<img src=\"/tmp/r3probe/red.png\"></p></body></html>");
  QTextDocument doc;
  ASSERT_TRUE(LoadRichDocument(src, doc));
  QTextCursor c(&doc);
  // A cursor's charFormat is that of the character before it, so moving one step reports the
  // format of "A".
  c.movePosition(QTextCursor::NextCharacter);
  printf("colour after css: %s size %f\n", qPrintable(c.charFormat().foreground().color().name()), c.charFormat().fontPointSize());
  QImage got;
  TRenderOptions o; o.Zone = TZoneRect{0,0,64,32};
  // The callback keeps the last bitmap it receives.
  RenderDocument(doc, o, [&](const QImage& b, const QByteArray&, const QByteArray&) { got = b; });
  int red = 0;
  for (int y = 0; y < got.height(); ++y) for (int x = 0; x < got.width(); ++x) if (got.pixel(x,y) == qRgb(255,0,0)) ++red;
  printf("bitmap %dx%d pure red pixels %d\n", got.width(), got.height(), red);
}
TEST(ZzProbe, LongLineSpoken) {
  QTextDocument doc;
  doc.setPlainText(QString(400000, QLatin1Char('x')));
  QElapsedTimer t; t.start();
  QByteArray b = SpokenTextStream(doc);
  printf("spoken 400k: %lld ms size %lld\n", (long long)t.elapsed(), (long long)b.size());
}

TEST(ZzProbe, RtfScale) {
  for (int kb : {50, 100, 200}) {
    for (int variant = 0; variant < 3; ++variant) {
      // The three shapes are short formatted runs each ending a paragraph, the same runs all in
      // one paragraph, and plain text with paragraph breaks.
      const char* unit = variant == 0 ? "{\\b a}{\\i b}\\par " : variant == 1 ? "{\\b a}{\\i b}" : "ab\\par ";
      QByteArray rtf = "{\\rtf1 ";
      while (rtf.size() < kb * 1024) rtf += unit;
      rtf += "}";
      QTextDocument doc;
      QElapsedTimer t; t.start();
      ReadRtf(rtf, doc);
      printf("%d KB variant %d: %lld ms chars %d blocks %d\n", kb, variant, (long long)t.elapsed(), doc.characterCount(), doc.blockCount());
    }
  }
}
TEST(ZzProbe, RtfWorst) {
  for (int variant = 0; variant < 3; ++variant) {
    const char* unit = variant == 0 ? "{\\b a}{\\i b}\\par " : variant == 1 ? "{\\b a}{\\i b}" : "{\\b\\fs400 a}{\\i\\fs200 b}";
    QByteArray rtf = "{\\rtf1 ";
    while (rtf.size() < 8*1024*1024 - 40) rtf += unit;
    rtf += "}";
    QTextDocument doc;
    QElapsedTimer t; t.start();
    ReadRtf(rtf, doc);
    printf("rtf 8MB variant %d: %lld ms chars %d blocks %d\n", variant, (long long)t.elapsed(), doc.characterCount(), doc.blockCount());
    for (int dir : {0, 1}) {
      t.restart();
      TZYRRtf item; item.Direction = dir; THWParam p = THWParam::Default();
      // Each render binds a fresh unit to a 512 x 32 area and a new item whose Direction is 0 or
      // 1.
      TRTFDecodeUnit u; u.Bind(&doc, &p, 0,0,512,32,&item); u.Render();
      printf("  render dir %d: %lld ms pages %d passes %d\n", dir, (long long)t.elapsed(), item.PageListCount(), u.LastMeasurePasses());
    }
  }
}
