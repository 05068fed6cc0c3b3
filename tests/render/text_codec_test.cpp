// The one GBK rule: text files with and without a byte-order mark, and the spoken-text bytes.
#include "render/text_codec.h"

#include <gtest/gtest.h>

// Files with a UTF-8 or UTF-16LE byte-order mark decode by it, and the mark is dropped; all others
// decode as GBK.
TEST(TextCodecTest, TextFilesFollowTheirMarkOrElseGbk) {
  const QString zhong = QString::fromUtf8("\xE4\xB8\xAD");  // 中
  // The UTF-16LE bytes hold a zero, so that case gives its length. The other literals split before
  // 'a' so it does not join the hex escape.
  const struct {
    const char* name;
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"UTF-8 with a mark",
       QByteArray("\xEF\xBB\xBF\xE4\xB8\xAD"
                  "a"),
       zhong + u'a'},
      {"UTF-16LE with a mark", QByteArray("\xFF\xFE\x2D\x4E\x61\x00", 6), zhong + u'a'},
      {"GBK",
       QByteArray("\xD6\xD0"
                  "a"),
       zhong + u'a'},
      {"plain ASCII", QByteArray("hello"), QStringLiteral("hello")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeTextFile(c.bytes), c.text);
  }
  EXPECT_EQ(EncodeGbk(zhong + u'a'), QByteArray("\xD6\xD0"
                                                "a"));
  EXPECT_EQ(DecodeGbk(QByteArray("\xD6\xD0")), zhong);
}
