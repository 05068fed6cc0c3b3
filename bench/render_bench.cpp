// Rich-text page rendering: 1000 characters of mixed Latin and Chinese text rendered into a
// 512 x 32 zone, horizontally and vertically, with the font-fitting passes included (the text
// starts too large for the zone, as typed text does before the renderer shrinks it).
#include <benchmark/benchmark.h>

#include <QTextCursor>
#include <QTextDocument>

#include "model/hw_param.h"
#include "model/picture_items.h"
#include "render/rtf_decode.h"

namespace {

QString MixedText() {
  QString text;
  for (int i = 0; i < 1000; ++i)
    text += (i % 3 == 0) ? QChar(0x4E00 + (i * 7) % 500) : QChar(u'a' + i % 26);
  return text;
}

// Three runs of different colours and fonts, all at 36 points: taller than 32 pixels.
void FillDocument(QTextDocument& doc, const QString& text) {
  doc.clear();
  QTextCursor cur(&doc);
  const QColor colours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(255, 255, 0)};
  const QString families[] = {QStringLiteral("宋体"), QStringLiteral("Arial"),
                              QStringLiteral("宋体")};
  const qsizetype third = text.size() / 3;
  for (int run = 0; run < 3; ++run) {
    QTextCharFormat f;
    f.setForeground(colours[run]);
    f.setFontPointSize(36);
    f.setFontFamilies({families[run]});
    cur.insertText(text.mid(run * third, run == 2 ? -1 : third), f);
  }
}

void BM_RenderRichText(benchmark::State& state) {
  const int direction = static_cast<int>(state.range(0));
  const QString text = MixedText();
  THWParam panel = THWParam::Default();
  panel.Bytes[2] = 2;
  QTextDocument doc;
  TZYRRtf item;
  item.Direction = static_cast<uint8_t>(direction);
  TRTFDecodeUnit unit;
  int passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FillDocument(doc, text);  // back to 36 points, so every render fits the font again
    state.ResumeTiming();
    unit.Bind(&doc, &panel, 0, 0, 512, 32, &item);
    unit.Render();
    unit.Unbind();
    passes = unit.LastMeasurePasses();
  }
  state.counters["pages"] = item.PageListCount();
  state.counters["passes"] = passes;
}
BENCHMARK(BM_RenderRichText)->Arg(0)->Arg(1)->ArgNames({"vertical"})->Unit(benchmark::kMillisecond);

// The same text once it fits: what each re-render after an edit costs.
void BM_RenderFittedText(benchmark::State& state) {
  const int direction = static_cast<int>(state.range(0));
  THWParam panel = THWParam::Default();
  panel.Bytes[2] = 2;
  QTextDocument doc;
  FillDocument(doc, MixedText());
  TZYRRtf item;
  item.Direction = static_cast<uint8_t>(direction);
  TRTFDecodeUnit unit;
  unit.Bind(&doc, &panel, 0, 0, 512, 32, &item);
  unit.Render();  // shrinks the text once
  for (auto _ : state) unit.Render();
  state.counters["pages"] = item.PageListCount();
  state.counters["passes"] = unit.LastMeasurePasses();
}
BENCHMARK(BM_RenderFittedText)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"vertical"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
