// Saving and opening workbooks with 1,000 and 10,000 pictures (made of 100 distinct images) and as
// many cell comments, as workbook packages and as binary workbooks. Prints the time of each
// direction, the file size, the heap the opened workbook keeps and the process's peak resident
// size; all should grow linearly with the object count, and each image is stored once (the
// package's media entries are counted).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/PeakResidentSize.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Picture.h"
#include "platform/zip/Zip.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/xls/XLSFormat.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SharedImages.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

constexpr int32_t kDistinctImages = 100;
constexpr int32_t kPicturesPerRow = 50;

const TdxSpreadSheetCustomFormat* Format(int64_t AKind) {
  dxSpreadSheetRegisterXLSXFormats();
  dxSpreadSheetRegisterXLSFormats();
  return AKind == 0
             ? static_cast<const TdxSpreadSheetCustomFormat*>(dxSpreadSheetFormat<TdxSpreadSheetXLSXFormat>())
             : dxSpreadSheetFormat<TdxSpreadSheetXLSFormat>();
}

const char* KindName(int64_t AKind) { return AKind == 0 ? "xlsx" : "xls"; }

TdxSpreadSheetCell* CellAt(TdxSpreadSheetTableView* AView, int32_t ARow, int32_t AColumn) {
  return TdxSpreadSheetCellHelper::CellAt(ARow, AColumn, AView);
}

// ACount pictures in a grid, each two cells wide and high, and ACount comments down the first
// columns.
void Fill(TdxSpreadSheet& ABook, int32_t ACount) {
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(0));
  std::vector<TdxSpreadSheetSharedImageHandle*> images;
  for (int32_t i = 0; i < kDistinctImages; ++i)
    images.push_back(ABook.SharedImages().Add(platform::EncodeBitmap(
        platform::Bitmap::Filled(16, 16, 0xFF000000u | static_cast<uint32_t>(i * 0x020305)),
        platform::PictureKind::Png)));
  dxSpreadSheetUpdate(ABook, [&] {
    for (int32_t i = 0; i < ACount; ++i) {
      auto* picture = view->Containers().Add<TdxSpreadSheetPictureContainer>();
      picture->BeginUpdate();
      picture->Picture().SetImageHandle(images[static_cast<size_t>(i % kDistinctImages)]);
      const int32_t row = (i / kPicturesPerRow) * 2, column = 4 + (i % kPicturesPerRow) * 2;
      picture->SetAnchorType(TdxSpreadSheetContainerAnchorType::catTwoCell);
      picture->AnchorPoint1().SetCell(CellAt(view, row, column));
      picture->AnchorPoint2().SetCell(CellAt(view, row + 1, column + 1));
      picture->EndUpdate();
      TdxSpreadSheetCommentContainer* comment =
          view->Containers().AddCommentContainer(CellAt(view, i % 5000, i / 5000));
      comment->SetAuthor(u"Author " + platform::IntToStr(i % 10));
      comment->SetText(u"Comment " + platform::IntToStr(i));
    }
  });
}

std::vector<uint8_t> Saved(int64_t AKind, int32_t ACount) {
  TdxSpreadSheet book;
  Fill(book, ACount);
  platform::MemoryStream stream;
  book.SaveToStream(stream, Format(AKind));
  return stream.Data();
}

void BM_Save(benchmark::State& AState) {
  const int64_t kind = AState.range(0);
  const auto count = static_cast<int32_t>(AState.range(1));
  TdxSpreadSheet book;
  Fill(book, count);
  std::vector<uint8_t> data;
  for (auto _ : AState) {
    platform::MemoryStream stream;
    book.SaveToStream(stream, Format(kind));
    data = stream.Data();
  }
  AState.SetLabel(KindName(kind));
  AState.counters["file_MB"] = static_cast<double>(data.size()) / (1 << 20);
  if (kind == 0) {
    platform::ZipReader zip(data);
    int32_t media = 0;
    for (int32_t i = 0; i < zip.Count(); ++i)
      if (zip.Name(i).rfind(u"xl/media/", 0) == 0) ++media;
    AState.counters["stored_images"] = media;
  }
  AState.counters["objects"] = count;
}

void BM_Load(benchmark::State& AState) {
  const int64_t kind = AState.range(0);
  const auto count = static_cast<int32_t>(AState.range(1));
  const std::vector<uint8_t> data = Saved(kind, count);
  size_t kept = 0;
  int32_t objects = 0;
  for (auto _ : AState) {
    const size_t before = mallinfo2().uordblks;
    TdxSpreadSheet book;
    platform::MemoryStream stream(data);
    book.LoadFromStream(stream, Format(kind));
    kept = std::max(kept, mallinfo2().uordblks - before);
    objects = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0))->Containers().Count();
  }
  AState.SetLabel(KindName(kind));
  AState.counters["containers_read"] = objects;
  AState.counters["heap_after_load_MB"] = static_cast<double>(kept) / (1 << 20);
  AState.counters["process_peak_rss_MB"] = PeakRssMB();
}

}  // namespace

BENCHMARK(BM_Load)->ArgsProduct({{0, 1}, {1000, 10000}})->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Save)->ArgsProduct({{0, 1}, {1000, 10000}})->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
