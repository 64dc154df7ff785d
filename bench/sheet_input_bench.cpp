// Sheet input from the key to the repainted screen, on a worksheet of 1,000,000 cells (50,000
// rows of 20 values) with 10,000 formulas, 1,000 of which read the cell that is edited.
//
// Printed per case, in processor time of the thread, each time from the key to the 1920 x 1080
// screen painted again into a 96-dpi image:
// - arrow_ms: a Down arrow moves the focus one row (the layout follows the selection);
// - char_ms: a character typed into the open editor (the editor's bounds measured again, and
//   the part of the sheet the window is asked to repaint drawn again: the cells the editor grew
//   over or uncovered, nothing when it kept its size);
// - commit_ms: Enter commits a number into the cell the 1,000 formulas read (the recalculation
//   included).
// The first two must stay under 16 ms.
//
// Then the same keystroke and commit in sheets of 100,000 and 1,000,000 rows of two numbers
// (char_ms and commit_ms per size, the editor's text change handled as the editor window
// reports it; editor_ms the keystroke without the repaint; grown_ms the keystrokes after which
// the editor grew over the next column, the repaint of the part that changed included), a digit
// of a number and one of a formula typed into an empty cell: what one keystroke or commit costs
// must not depend on the sheet's size, and a keystroke stays under 1 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

#include "PeakResidentSize.h"
#include "platform/core/Format.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetCellViewInfo.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"

namespace {

constexpr int32_t kRows = 50000;
constexpr int32_t kColumns = 20;
constexpr int32_t kFormulas = 10000;
constexpr int32_t kReaders = 1000;  // formulas that read the edited cell
constexpr int32_t kClientWidth = 1920;
constexpr int32_t kClientHeight = 1080;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The editor window as the toolkit would keep it: a text, shown or hidden.
class TBenchEditor : public IdxSpreadSheetInplaceEditor {
 public:
  String EditorText() const override { return FText; }
  void SetEditorText(const String& AText) override { FText = AText; }
  void ShowEditor(const TRect&) override { FVisible = true; }
  void HideEditor() override { FVisible = false; }
  void Type(Char AChar) { FText += AChar; }

 private:
  String FText;
  bool FVisible = false;
};

struct TInputBook {
  std::unique_ptr<TdxSpreadSheet> Book;
  std::unique_ptr<TdxSpreadSheetControl> Control;
  std::unique_ptr<platform::ImageCanvas> Canvas;
  TBenchEditor Editor;
  TRect Pending{0, 0, 0, 0};  // what the control asked the window to repaint since the last paint
};

TRect UnionOf(const TRect& A, const TRect& B) {
  if (A.IsEmpty()) return B;
  if (B.IsEmpty()) return A;
  return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
          std::max(A.Bottom, B.Bottom)};
}

// The workbook's control at the client size, with the editor attached, painted once. The
// rectangles it invalidates gather as a window's update region would (as one bounding box).
void ShowControl(TInputBook& ABook) {
  ABook.Control = std::make_unique<TdxSpreadSheetControl>(*ABook.Book);
  const int32_t bar = ABook.Control->ScrollBarSize();
  ABook.Control->SetBounds({0, 0, kClientWidth + bar, kClientHeight + bar});
  ABook.Canvas = platform::ImageCanvas::Create(kClientWidth + bar, kClientHeight + bar, 96);
  ABook.Control->TableViewController().EditingController().SetEditor(&ABook.Editor);
  ABook.Control->OnInvalidate = [&ABook](const TRect& ARect) {
    ABook.Pending = UnionOf(ABook.Pending, dxIntersectRect(ARect, ABook.Control->Bounds()));
  };
  ABook.Control->Paint(*ABook.Canvas);
  ABook.Pending = {0, 0, 0, 0};
}

TInputBook& BookHolder() {
  static TInputBook book;
  return book;
}

TInputBook& Book() {
  TInputBook& book = BookHolder();
  if (book.Book) return book;
  platform::EnsureGuiApplication();
  book.Book = std::make_unique<TdxSpreadSheet>();
  book.Book->OptionsBehavior().SetHistory(false);
  TdxSpreadSheetTableView& sheet = *book.Book->ActiveSheetAsTable();
  book.Book->BeginUpdate();
  for (int32_t row = 0; row < kRows; ++row)
    for (int32_t column = 0; column < kColumns; ++column)
      sheet.CreateCell(row, column)->SetAsFloat((row * 7 + column * 3) % 1000 / 4.0);
  // Column V: the formulas; the first kReaders read A1, the others their own row.
  for (int32_t i = 0; i < kFormulas; ++i) {
    const int32_t row = i * (kRows / kFormulas);
    const String text = i < kReaders ? platform::Format(u"=$A$1*%d", {i + 1})
                                     : platform::Format(u"=A%d+B%d", {row + 1, row + 1});
    sheet.CreateCell(row, kColumns + 1)->SetText(text, true);
  }
  book.Book->EndUpdate();
  ShowControl(book);
  return book;
}

void Repaint(TInputBook& ABook) {
  ABook.Control->Paint(*ABook.Canvas);
  ABook.Pending = {0, 0, 0, 0};
}

// What the window repaints after a keystroke in the editor: the part the control invalidated.
void RepaintInvalidated(TInputBook& ABook) {
  const TRect pending = ABook.Pending;
  ABook.Pending = {0, 0, 0, 0};
  ABook.Control->Paint(*ABook.Canvas, pending);
  ABook.Pending = {0, 0, 0, 0};  // the paint covers what its own layout asked for
}

void BM_ArrowKey(benchmark::State& AState) {
  TInputBook& book = Book();
  TdxSpreadSheetTableView& sheet = *book.Book->ActiveSheetAsTable();
  sheet.Selection().SetFocused(0, 2);
  double seconds = 0;
  int64_t keys = 0;
  for (auto _ : AState) {
    // Down to the end of a screen and more, then back to the top before the next run.
    if (sheet.Selection().FocusedRow() >= 200) sheet.Selection().SetFocused(0, 2);
    const double start = ThreadSeconds();
    uint16_t key = dxSpreadSheetKey::Down;
    book.Control->TableViewController().KeyDown(key, {});
    Repaint(book);
    seconds += ThreadSeconds() - start;
    ++keys;
  }
  AState.counters["arrow_ms"] = seconds * 1e3 / static_cast<double>(keys);
  AState.counters["peak_rss_MB"] = PeakRssMB();
}

void BM_CharacterInTheEditor(benchmark::State& AState) {
  TInputBook& book = Book();
  TdxSpreadSheetTableView& sheet = *book.Book->ActiveSheetAsTable();
  TdxSpreadSheetTableViewEditingController& editing = book.Control->TableViewController().EditingController();
  sheet.Selection().SetFocused(10, 3);
  book.Control->TableViewController().KeyPress(u'1');
  double seconds = 0;
  int64_t chars = 0;
  for (auto _ : AState) {
    if (book.Editor.EditorText().size() > 40) book.Editor.SetEditorText(u"1");
    const double start = ThreadSeconds();
    book.Editor.Type(u'2');
    editing.EditorTextChanged();
    RepaintInvalidated(book);
    seconds += ThreadSeconds() - start;
    ++chars;
  }
  editing.HideEdit(false);
  Repaint(book);
  AState.counters["char_ms"] = seconds * 1e3 / static_cast<double>(chars);
}

// Each iteration types a number into the cell at ARow of column A and times Enter, the commit
// and the repaint that follows; prints the milliseconds a commit.
void CommitNumbers(benchmark::State& AState, TInputBook& ABook, int32_t ARow) {
  TdxSpreadSheetTableView& sheet = *ABook.Book->ActiveSheetAsTable();
  TdxSpreadSheetTableViewController& controller = ABook.Control->TableViewController();
  double seconds = 0;
  int64_t commits = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    sheet.Selection().SetFocused(ARow, 0);
    controller.KeyPress(u'4');
    ABook.Editor.SetEditorText(platform::Format(u"%d", {static_cast<int32_t>(commits % 1000)}));
    AState.ResumeTiming();
    const double start = ThreadSeconds();
    controller.EditingController().EditorKeyDown(dxSpreadSheetKey::Return, {});
    Repaint(ABook);
    seconds += ThreadSeconds() - start;
    ++commits;
  }
  AState.counters["commit_ms"] = seconds * 1e3 / static_cast<double>(commits);
}

void BM_EnterCommitsANumberFormulasRead(benchmark::State& AState) {
  TInputBook& book = Book();
  CommitNumbers(AState, book, 0);
}

// A sheet of ARows rows of two numbers, shown and painted once, with the editor installed.
std::map<int32_t, TInputBook>& RowsBooks() {
  static std::map<int32_t, TInputBook> books;
  return books;
}

TInputBook& RowsBook(int32_t ARows) {
  TInputBook& book = RowsBooks()[ARows];
  if (book.Book) return book;
  platform::EnsureGuiApplication();
  book.Book = std::make_unique<TdxSpreadSheet>();
  book.Book->OptionsBehavior().SetHistory(false);
  TdxSpreadSheetTableView& sheet = *book.Book->ActiveSheetAsTable();
  book.Book->BeginUpdate();
  for (int32_t row = 0; row < ARows; ++row) {
    sheet.CreateCell(row, 0)->SetAsFloat(row % 1000 / 4.0);
    sheet.CreateCell(row, 1)->SetAsFloat(row);
  }
  book.Book->EndUpdate();
  ShowControl(book);
  return book;
}

// Args: the rows; 0 for a number, 1 for a formula. A character typed into the editor open on an
// empty cell near the middle of the sheet: a digit of a number, or of a formula "=B1*1..." whose
// reference the key leaves as it was (its frame stays; only the editor's rectangles repaint).
void BM_CharacterInTheEditorBySheetSize(benchmark::State& AState) {
  TInputBook& book = RowsBook(static_cast<int32_t>(AState.range(0)));
  TdxSpreadSheetTableView& sheet = *book.Book->ActiveSheetAsTable();
  TdxSpreadSheetTableViewEditingController& editing = book.Control->TableViewController().EditingController();
  const String start = AState.range(1) != 0 ? u"=B1*1" : u"1";
  sheet.Selection().SetFocused(static_cast<int32_t>(AState.range(0) / 2), 3);
  book.Control->TableViewController().KeyPress(start[0]);
  book.Editor.SetEditorText(start);
  editing.EditorTextChanged();
  Repaint(book);
  double seconds = 0, editorSeconds = 0, grownSeconds = 0;
  int64_t chars = 0, grown = 0;
  for (auto _ : AState) {
    if (book.Editor.EditorText().size() > 40) {
      // Back to the start: the editor shrinks to its cell, repainted outside the timing.
      book.Editor.SetEditorText(start);
      editing.EditorTextChanged();
      RepaintInvalidated(book);
    }
    const double start = ThreadSeconds();
    book.Editor.Type(u'2');
    editing.EditorTextChanged();
    editorSeconds += ThreadSeconds() - start;
    const bool changed = !book.Pending.IsEmpty();
    RepaintInvalidated(book);
    const double spent = ThreadSeconds() - start;
    seconds += spent;
    if (changed) {
      grownSeconds += spent;
      ++grown;
    }
    ++chars;
  }
  editing.HideEdit(false);
  Repaint(book);
  AState.counters["rows"] = static_cast<double>(AState.range(0));
  AState.counters["formula"] = static_cast<double>(AState.range(1));
  AState.counters["char_ms"] = seconds * 1e3 / static_cast<double>(chars);
  // The editor's own part, without the repaint of the screen under it.
  AState.counters["editor_ms"] = editorSeconds * 1e3 / static_cast<double>(chars);
  AState.counters["grown_ms"] = grown > 0 ? grownSeconds * 1e3 / static_cast<double>(grown) : 0.0;
}

// Arg: the rows. Enter commits a number into a cell near the middle of the sheet.
void BM_EnterCommitsANumberBySheetSize(benchmark::State& AState) {
  TInputBook& book = RowsBook(static_cast<int32_t>(AState.range(0)));
  AState.counters["rows"] = static_cast<double>(AState.range(0));
  CommitNumbers(AState, book, static_cast<int32_t>(AState.range(0) / 2));
}

void ReleaseBooks() {
  for (auto& [rows, book] : RowsBooks()) {
    book.Control.reset();
    book.Book.reset();
  }
}

}  // namespace

BENCHMARK(BM_ArrowKey)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_CharacterInTheEditor)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_EnterCommitsANumberFormulasRead)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_CharacterInTheEditorBySheetSize)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);
BENCHMARK(BM_EnterCommitsANumberBySheetSize)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const bool made = BookHolder().Book || !RowsBooks().empty();
  ReleaseBooks();
  BookHolder().Control.reset();
  BookHolder().Book.reset();
  if (made) platform::ReleaseGuiApplication();
  return 0;
}
