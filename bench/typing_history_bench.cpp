// Typing into a document that carries bookmarks and range permissions, one command per
// character, then undoing everything.
//
// The document has 20,000 characters in paragraphs of 100; the bookmarks (length 5) and the
// permissions (a tenth as many, length 20) are spread evenly over it. The typing goes into the
// middle of the text, so that half of the intervals lie behind the insertion point and follow
// every character; a paragraph mark ends every 80 typed characters. The counters show the cost
// per command and per undo step against the number of bookmarks, and how many undo steps the
// typing made (the characters of one line fold into one step). The bounds behind the insertion
// point take each edit's shift as a sum in a tree, so the cost per command should stay flat from
// 100 to 100,000 bookmarks.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/BookmarkOptions.h"
#include "richedit/model/editing/RangePermission.h"

namespace {

constexpr int32_t kBaseParagraphs = 200;
constexpr int32_t kBaseParagraphLength = 100;  // its mark included
constexpr int32_t kTypedCharacters = 100000;
constexpr int32_t kLineLength = 80;

std::unique_ptr<TdxDocumentModel> DocumentWithBookmarks(int32_t ABookmarks) {
  auto model = std::make_unique<TdxDocumentModel>();
  auto& main = *static_cast<TdxPieceTable*>(model->MainPieceTable());
  String text;
  for (int32_t p = 0; p < kBaseParagraphs; ++p) {
    if (p > 0) text += u'\r';
    for (int32_t i = 0; i + 1 < kBaseParagraphLength; ++i) text += static_cast<Char>(u'a' + (p + i) % 26);
  }
  main.InsertPlainText(0, text);
  const int32_t length = main.DocumentEndLogPosition();
  for (int32_t i = 0; i < ABookmarks; ++i) {
    const int32_t at = static_cast<int32_t>(static_cast<int64_t>(i) * (length - 5) / ABookmarks);
    main.CreateBookmark(at, 5, u"b" + platform::FromUtf8(std::to_string(i)));
  }
  const int32_t permissions = ABookmarks / 10;
  for (int32_t i = 0; i < permissions; ++i) {
    const int32_t at = static_cast<int32_t>(static_cast<int64_t>(i) * (length - 20) / permissions);
    TdxRangePermissionInfo info;
    info.SetUserName(i % 2 == 0 ? u"ann" : u"bob");
    main.ApplyDocumentPermission(at, at + 20, info);
  }
  model->History()->Clear();
  return model;
}

void BM_TypeAndUndoWithBookmarks(benchmark::State& AState) {
  const auto bookmarks = static_cast<int32_t>(AState.range(0));
  for (auto _ : AState) {
    AState.PauseTiming();
    std::unique_ptr<TdxDocumentModel> model = DocumentWithBookmarks(bookmarks);
    auto& main = *static_cast<TdxPieceTable*>(model->MainPieceTable());
    AState.ResumeTiming();

    int32_t at = main.DocumentEndLogPosition() / 2;
    const auto typingStart = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < kTypedCharacters; ++i) {
      if (i % kLineLength == kLineLength - 1)
        main.InsertParagraph(at);
      else
        main.InsertText(at, String(1, static_cast<Char>(u'a' + i % 26)));
      ++at;
    }
    const double typing =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - typingStart).count();
    const int32_t steps = model->History()->Count();
    const auto undoStart = std::chrono::steady_clock::now();
    while (model->History()->CanUndo()) model->Undo();
    const double undo = std::chrono::duration<double>(std::chrono::steady_clock::now() - undoStart).count();

    AState.PauseTiming();
    AState.counters["bookmarks"] = main.Bookmarks()->Count();
    AState.counters["permissions"] = main.RangePermissions()->Count();
    AState.counters["undo_steps"] = steps;
    AState.counters["us_per_command"] = typing * 1e6 / kTypedCharacters;
    AState.counters["us_per_undo"] = steps > 0 ? undo * 1e6 / steps : 0;
    model.reset();
    AState.ResumeTiming();
  }
}
BENCHMARK(BM_TypeAndUndoWithBookmarks)
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
