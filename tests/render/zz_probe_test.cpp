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
  c.movePosition(QTextCursor::NextCharacter);
  printf("colour after css: %s size %f\n", qPrintable(c.charFormat().foreground().color().name()), c.charFormat().fontPointSize());
  QImage got;
  TRenderOptions o; o.Zone = TZoneRect{0,0,64,32};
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
TEST(ZzProbe, RtfWorst) {
  QByteArray rtf = "{\\rtf1 ";
  while (rtf.size() < 8*1024*1024 - 20) rtf += "{\\b a}{\\i b}\\par ";
  rtf += "}";
  QTextDocument doc;
  QElapsedTimer t; t.start();
  ReadRtf(rtf, doc);
  printf("rtf worst: %lld ms chars %d blocks %d\n", (long long)t.elapsed(), doc.characterCount(), doc.blockCount());
  QByteArray rtf2 = "{\\rtf1 ";
  while (rtf2.size() < 8*1024*1024 - 20) rtf2 += "{\\b a}{\\i b}";
  rtf2 += "}";
  QTextDocument doc2;
  t.restart();
  ReadRtf(rtf2, doc2);
  printf("rtf worst2: %lld ms chars %d\n", (long long)t.elapsed(), doc2.characterCount());
  t.restart();
  TZYRRtf item; THWParam p = THWParam::Default();
  TRTFDecodeUnit u; u.Bind(&doc2, &p, 0,0,512,32,&item); u.Render();
  printf("render worst2: %lld ms pages %d\n", (long long)t.elapsed(), item.PageListCount());
}
