// Program-file and page-encoding costs on a large document: 3 panels whose image pages fill
// the controller's 80 pages with 512 x 256 full-colour pictures.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>

#include "model/document.h"
#include "model/page_bitmap.h"
#include "model/picture_items.h"
#include "model/program_file.h"

namespace {

// Half the zone's size, so fitting it to the zone stretches and encodes it.
QImage TestPicture(int seed, int width = 256, int height = 128) {
  QImage img(width, height, QImage::Format_RGB32);
  QPainter p(&img);
  for (int y = 0; y < height; y += 16) {
    for (int x = 0; x < width; x += 16) {
      p.fillRect(x, y, 16, 16,
                 QColor::fromRgb(((x + seed) * 37) & 0xFF, ((y + seed) * 91) & 0xFF,
                                 ((x ^ y) * 13) & 0xFF));
    }
  }
  return img;
}

// 80 controller pages in all, spread over 3 panels.
TZYRPanels& BigDocument() {
  static TZYRPanels* doc = [] {
    auto* d = new TZYRPanels;
    int pages = 0;
    for (int panelIndex = 0; panelIndex < 3; ++panelIndex) {
      TZYRPanel* panel = d->NewPanel();
      panel->Name = QStringLiteral("PANEL%1").arg(panelIndex + 1);
      panel->HWParam.Bytes[0] = 64;
      panel->HWParam.Bytes[1] = 32;
      panel->HWParam.Bytes[2] = 3;
      panel->Partition.Clear();
      panel->Partition.Add(0, 0, 512, 256);
      const int share = panelIndex < 2 ? 27 : 26;
      for (int i = 0; i < share; ++i, ++pages) {
        auto* image = static_cast<TZYRImage*>(panel->Units.AddItem(Kinds::Image));
        image->SetPicture(TestPicture(pages));
        image->FitToZone(panel->HWParam, panel->Partition.Rects.front());
      }
    }
    return d;
  }();
  return *doc;
}

void BM_SaveDocument(benchmark::State& state) {
  TZYRPanels& doc = BigDocument();
  qint64 bytes = 0;
  for (auto _ : state) {
    const QByteArray data = SaveProgramData(doc);
    bytes = data.size();
    benchmark::DoNotOptimize(data.constData());
  }
  state.counters["file_MiB"] = double(bytes) / (1024 * 1024);
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

void BM_LoadDocument(benchmark::State& state) {
  const QByteArray data = SaveProgramData(BigDocument());
  for (auto _ : state) {
    TZYRPanels doc;
    const TProgramFileResult r = LoadProgramData(data, doc);
    if (!r.ok) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(doc.Count());
  }
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

// The same document through the file system, beside the plain costs it is measured against:
// reading the file into fresh memory and writing its bytes through the same safe-saving path.
// The goals are ratios of these in one run (load against the fresh read, save against the
// plain safe write). BM_SaveProgramFile saves a document built in memory: its first save
// encodes every picture, later ones reuse those bytes.
const QString& BigDocumentPath() {
  static QTemporaryDir* dir = new QTemporaryDir;
  static const QString path = [] {
    const QString p = dir->filePath(QStringLiteral("big.zyr"));
    if (!SaveProgramFile(p, BigDocument()).ok) qFatal("cannot write %s", qPrintable(p));
    return p;
  }();
  return path;
}

void BM_ReadFileIntoFreshMemory(benchmark::State& state) {
  const QString& path = BigDocumentPath();
  for (auto _ : state) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("cannot open");
    const QByteArray data = file.readAll();
    benchmark::DoNotOptimize(data.constData());
  }
}
BENCHMARK(BM_ReadFileIntoFreshMemory)->Unit(benchmark::kMillisecond);

void BM_LoadProgramFile(benchmark::State& state) {
  const QString& path = BigDocumentPath();
  for (auto _ : state) {
    TZYRPanels doc;
    if (!LoadProgramFile(path, doc).ok) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(doc.Count());
  }
}
BENCHMARK(BM_LoadProgramFile)->Unit(benchmark::kMillisecond);

void BM_WriteBytesSafely(benchmark::State& state) {
  const QByteArray data = SaveProgramData(BigDocument());
  const QString path = BigDocumentPath() + QStringLiteral(".raw");
  for (auto _ : state) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(data) != data.size() || !file.commit()) {
      state.SkipWithError("write failed");
    }
  }
}
BENCHMARK(BM_WriteBytesSafely)->Unit(benchmark::kMillisecond);

void BM_SaveProgramFile(benchmark::State& state) {
  TZYRPanels& doc = BigDocument();
  const QString path = BigDocumentPath() + QStringLiteral(".saved");
  for (auto _ : state) {
    if (!SaveProgramFile(path, doc).ok) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveProgramFile)->Unit(benchmark::kMillisecond);

// The usual case: the document as opened from its file, its pictures not looked at.
TZYRPanels& LoadedBigDocument() {
  static TZYRPanels* doc = [] {
    auto* d = new TZYRPanels;
    if (LoadProgramFile(BigDocumentPath(), *d).damaged) qFatal("cannot load the document");
    return d;
  }();
  return *doc;
}

void BM_SaveLoadedProgramFile(benchmark::State& state) {
  TZYRPanels& doc = LoadedBigDocument();
  const QString path = BigDocumentPath() + QStringLiteral(".resaved");
  for (auto _ : state) {
    if (!SaveProgramFile(path, doc).ok) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveLoadedProgramFile)->Unit(benchmark::kMillisecond);

// The same, with one picture changed before each save.
void BM_SaveLoadedProgramFileOneEdit(benchmark::State& state) {
  TZYRPanels& doc = LoadedBigDocument();
  auto* image = static_cast<TZYRImage*>(doc.Get(0)->Units.Items.front().get());
  const QString path = BigDocumentPath() + QStringLiteral(".edited");
  int n = 0;
  for (auto _ : state) {
    image->EditPicture().setPixel(0, 0, qRgb(n++ & 0xFF, 0, 0));
    if (!SaveProgramFile(path, doc).ok) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveLoadedProgramFileOneEdit)->Unit(benchmark::kMillisecond);

// Opening the file and looking at every picture, as a full preview would.
void BM_LoadProgramFileAndDecodeAll(benchmark::State& state) {
  const QString& path = BigDocumentPath();
  for (auto _ : state) {
    TZYRPanels doc;
    if (!LoadProgramFile(path, doc).ok) state.SkipWithError("load failed");
    for (int p = 0; p < doc.Count(); ++p) {
      for (const auto& item : doc.Get(p)->Units.Items) {
        if (const auto* image = dynamic_cast<const TZYRImage*>(item.get())) {
          benchmark::DoNotOptimize(image->Picture().constBits());
        }
      }
    }
  }
}
BENCHMARK(BM_LoadProgramFileAndDecodeAll)->Unit(benchmark::kMillisecond);

void BM_EncodePage(benchmark::State& state) {
  QImage picture = TestPicture(1, 512, 256);
  ReduceColours(picture, 3);
  for (auto _ : state) {
    const TEncodedPage page = EncodePage(picture, 3);
    benchmark::DoNotOptimize(page.Data.constData());
  }
}
BENCHMARK(BM_EncodePage)->Unit(benchmark::kMicrosecond);

}  // namespace
