// Ranges of rows hidden or resized at once: one run for a range instead of an item per row, and
// every reader sees the same rows and sizes as items would have given.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItemRuns.h"
#include "spreadsheet/model/TableItems.h"

namespace {

using TState = TdxSpreadSheetTableItemState;
using TRun = TdxSpreadSheetTableItemRun;

const TState kHidden{0, true, false, false};
TState Sized(int32_t ASize) { return {ASize, false, true, true}; }

std::string Describe(const TdxSpreadSheetTableItemRuns& ARuns) {
  std::string text;
  for (const TRun& run : ARuns) {
    if (!text.empty()) text += " ";
    text += std::to_string(run.First) + "-" + std::to_string(run.Last) + ":";
    text += run.State.Visible ? "" : "h";
    if (!run.State.DefaultSize) text += std::to_string(run.State.Size) + (run.State.CustomSize ? "c" : "");
  }
  return text;
}

// A row's state as text: "" for the default, "h" hidden, "30c" a custom height of 30.
std::string Describe(const TState& AState) {
  std::string text = AState.Visible ? "" : "h";
  if (!AState.DefaultSize) text += std::to_string(AState.Size) + (AState.CustomSize ? "c" : "");
  return text;
}

// The rows 0 .. ACount - 1 as text, one "|" apart.
std::string DescribeRows(const TdxSpreadSheetTableItems& ARows, int32_t ACount) {
  std::string text;
  for (int32_t i = 0; i < ACount; ++i) text += (i > 0 ? "|" : "") + Describe(ARows.ItemState(i));
  return text;
}

void SetVisible(TState& AState, bool AVisible) {
  if (AVisible && !AState.DefaultSize && AState.Size == 0) {
    AState.DefaultSize = true;
    AState.CustomSize = false;
  }
  AState.Visible = AVisible;
}

}  // namespace

TEST(TdxSpreadSheetTableItemRuns, EditsKeepRunsSortedJoinedAndFreeOfDefaults) {
  struct TCase {
    const char* Name;
    std::function<void(TdxSpreadSheetTableItemRuns&)> Edit;
    const char* Expected;
  };
  auto hide = [](int32_t AFirst, int32_t ALast) {
    return [=](TdxSpreadSheetTableItemRuns& ARuns) {
      ARuns.Modify(AFirst, ALast, [](TState& AState) { SetVisible(AState, false); });
    };
  };
  auto show = [](int32_t AFirst, int32_t ALast) {
    return [=](TdxSpreadSheetTableItemRuns& ARuns) {
      ARuns.Modify(AFirst, ALast, [](TState& AState) { SetVisible(AState, true); });
    };
  };
  auto size = [](int32_t AFirst, int32_t ALast, int32_t ASize) {
    return [=](TdxSpreadSheetTableItemRuns& ARuns) {
      ARuns.Modify(AFirst, ALast, [&](TState& AState) { AState = Sized(ASize); });
    };
  };
  auto steps = [](std::vector<std::function<void(TdxSpreadSheetTableItemRuns&)>> ASteps) {
    return [=](TdxSpreadSheetTableItemRuns& ARuns) {
      for (const auto& step : ASteps) step(ARuns);
    };
  };
  const TCase cases[] = {
      {"a hidden range is one run", hide(10, 19), "10-19:h"},
      {"hiding every row is one run", hide(0, dxSpreadSheetMaxRowIndex), "0-1048575:h"},
      {"showing the middle parts the run", steps({hide(10, 19), show(13, 15)}), "10-12:h 16-19:h"},
      {"showing it all leaves nothing", steps({hide(10, 19), show(0, 100)}), ""},
      {"touching ranges of one state join", steps({hide(10, 19), hide(20, 29)}), "10-29:h"},
      {"overlapping ranges join", steps({hide(10, 19), hide(5, 12)}), "5-19:h"},
      {"a size over part of a hidden run shows that part", steps({hide(10, 19), size(15, 24, 30)}),
       "10-14:h 15-24:30c"},
      {"hiding a sized run keeps its size", steps({size(10, 19, 30), hide(12, 13)}),
       "10-11:30c 12-13:h30c 14-19:30c"},
      {"showing a zero size gives the default", steps({size(10, 19, 0), show(10, 19)}), ""},
      {"insert inside a run parts it",
       steps({hide(10, 19), [](auto& ARuns) { ARuns.Shift(15, 3, 1048575); }}), "10-14:h 18-22:h"},
      {"insert before a run moves it", steps({hide(10, 19), [](auto& ARuns) { ARuns.Shift(5, 3, 1048575); }}),
       "13-22:h"},
      {"delete across a run's start cuts it",
       steps({hide(10, 19), [](auto& ARuns) { ARuns.Shift(12, -4, 1048575); }}), "8-15:h"},
      {"delete inside a run shortens it",
       steps({hide(10, 19), [](auto& ARuns) { ARuns.Shift(15, -3, 1048575); }}), "10-16:h"},
      {"delete between runs joins them",
       steps({hide(10, 19), hide(25, 29), [](auto& ARuns) { ARuns.Shift(25, -5, 1048575); }}), "10-24:h"},
      {"insert pushes a run off the grid",
       steps({hide(1048570, 1048575), [](auto& ARuns) { ARuns.Shift(1048572, 10, 1048575); }}),
       "1048570-1048571:h"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxSpreadSheetTableItemRuns runs;
    c.Edit(runs);
    EXPECT_EQ(Describe(runs), c.Expected);
  }
}

TEST(TdxSpreadSheetTableItemRuns, ExtractAndReplacePutARangeBack) {
  TdxSpreadSheetTableItemRuns runs;
  runs.Modify(10, 19, [](TState& AState) { AState.Visible = false; });
  runs.Modify(30, 39, [](TState& AState) { AState = Sized(40); });
  const std::vector<TRun> saved = runs.Extract(15, 35);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].First, 15);
  EXPECT_EQ(saved[1].Last, 35);
  runs.Replace(12, 37, {});
  EXPECT_EQ(Describe(runs), "10-11:h 38-39:40c");
  runs.Replace(15, 35, saved);
  EXPECT_EQ(Describe(runs), "10-11:h 15-19:h 30-35:40c 38-39:40c");
  EXPECT_EQ(runs.StateAt(16), kHidden);
  EXPECT_EQ(runs.StateAt(20), TState{});
  EXPECT_EQ(runs.Find(29), nullptr);
}

namespace {

// A workbook with its history on and the first sheet's rows.
struct THiddenRowsSheet {
  THiddenRowsSheet() { Book.OptionsBehavior().SetHistory(true); }
  TdxSpreadSheetTableRows& Rows() { return Sheet.Rows(); }
  std::string Shown() { return DescribeRows(Rows(), 12); }

  TdxSpreadSheet Book;
  TdxSpreadSheetTableView& Sheet = *Book.ActiveSheetAsTable();
  TdxSpreadSheetHistory& History = Book.History();
};

// Rows 0 to 11 as DescribeRows gives them, from the rows that have anything.
std::string Rows12(const std::vector<std::pair<int32_t, std::string>>& ARows) {
  std::vector<std::string> rows(12);
  for (const auto& [index, text] : ARows) rows[static_cast<size_t>(index)] = text;
  std::string text;
  for (size_t i = 0; i < rows.size(); ++i) text += (i > 0 ? "|" : "") + rows[i];
  return text;
}

}  // namespace

TEST(TdxSpreadSheetTableItemRuns, EachEditShowsAsItemsWouldAndUndoesToTheStateBefore) {
  using TEdit = std::function<void(THiddenRowsSheet&)>;
  struct TCase {
    const char* Name;
    TEdit Prepare;
    TEdit Edit;
    std::string Expected;  // rows 0 to 11
  };
  auto hide = [](int32_t AFirst, int32_t ALast) -> TEdit {
    return [=](THiddenRowsSheet& F) { F.Rows().SetItemsVisible(AFirst, ALast, false); };
  };
  const TEdit nothing = [](THiddenRowsSheet&) {};
  const TCase cases[] = {
      {"hide a range", nothing, hide(2, 5), Rows12({{2, "h"}, {3, "h"}, {4, "h"}, {5, "h"}})},
      {"unhide part of it", hide(2, 5), [](auto& F) { F.Rows().SetItemsVisible(3, 4, true); },
       Rows12({{2, "h"}, {5, "h"}})},
      {"type into a hidden row", hide(2, 5), [](auto& F) { F.Sheet.CreateCell(3, 0)->SetAsFloat(7); },
       Rows12({{2, "h"}, {3, "h"}, {4, "h"}, {5, "h"}})},
      {"show a typed hidden row alone",
       [](auto& F) {
         F.Rows().SetItemsVisible(2, 5, false);
         F.Sheet.CreateCell(3, 0)->SetAsFloat(7);
       },
       [](auto& F) { F.Rows().CreateItem(3)->SetVisible(true); }, Rows12({{2, "h"}, {4, "h"}, {5, "h"}})},
      {"insert rows across the run's start", hide(2, 5),
       [](auto& F) { dxSpreadSheetInsertRows(&F.Sheet, 3, 2); },
       Rows12({{2, "h"}, {5, "h"}, {6, "h"}, {7, "h"}})},
      {"delete rows across the run's end", hide(2, 5),
       [](auto& F) { dxSpreadSheetDeleteRows(&F.Sheet, 4, 3); }, Rows12({{2, "h"}, {3, "h"}})},
      {"delete rows across the run's start", hide(2, 5),
       [](auto& F) { dxSpreadSheetDeleteRows(&F.Sheet, 1, 2); }, Rows12({{1, "h"}, {2, "h"}, {3, "h"}})},
      {"set a height over part of the run", hide(2, 5), [](auto& F) { F.Rows().SetItemsSize(4, 7, 40); },
       Rows12({{2, "h"}, {3, "h"}, {4, "40c"}, {5, "40c"}, {6, "40c"}, {7, "40c"}})},
      {"hide over a row with a height of its own", [](auto& F) { F.Rows().CreateItem(3)->SetSize(40); },
       hide(2, 5), Rows12({{2, "h"}, {3, "h40c"}, {4, "h"}, {5, "h"}})},
      {"collapse a group", [](auto& F) { F.Rows().Groups().Add(2, 5); },
       [](auto& F) { F.Rows().Groups().Items(0)->SetExpanded(false); },
       Rows12({{2, "h"}, {3, "h"}, {4, "h"}, {5, "h"}})},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    THiddenRowsSheet f;
    c.Prepare(f);
    const std::string before = f.Shown();
    const int32_t beforeDistance = f.Rows().GetDistance(0, dxSpreadSheetMaxRowIndex);
    const int32_t actions = f.History.UndoActionCount();
    c.Edit(f);
    EXPECT_EQ(f.Shown(), c.Expected);
    // The sizes that positions sum agree with the rows one by one.
    int64_t sum = 0;
    for (int32_t i = 0; i < 64; ++i) sum += f.Rows().GetItemSize(i);
    EXPECT_EQ(f.Rows().GetDistance(0, 63), sum);
    EXPECT_LE(f.Rows().ItemObjectCount(), 1) << "no item per hidden row";
    ASSERT_GT(f.History.UndoActionCount(), actions);
    f.History.Undo(f.History.UndoActionCount() - actions);
    EXPECT_EQ(f.Shown(), before) << "undone";
    EXPECT_EQ(f.Rows().GetDistance(0, dxSpreadSheetMaxRowIndex), beforeDistance);
    f.History.Redo(f.History.RedoActionCount());
    EXPECT_EQ(f.Shown(), c.Expected) << "redone";
  }
}

TEST(TdxSpreadSheetTableItemRuns, HidingEveryRowMakesNoItemAndTheViewWalksPastIt) {
  THiddenRowsSheet f;
  TdxSpreadSheetTableView& Sheet = f.Sheet;
  auto Rows = [&]() -> TdxSpreadSheetTableRows& { return f.Rows(); };
  Sheet.CreateCell(5, 0)->SetAsFloat(1);
  Rows().SetItemsVisible(0, dxSpreadSheetMaxRowIndex, false);
  EXPECT_EQ(Rows().ItemObjectCount(), 0);
  EXPECT_EQ(Rows().Runs().Count(), 1);
  EXPECT_FALSE(Rows().IsItemVisible(5)) << "the row of a lone cell takes its run's state";
  EXPECT_EQ(Rows().GetDistance(0, dxSpreadSheetMaxRowIndex), 0);
  EXPECT_EQ(Rows().GetNextVisibleItemIndex(0, true), 0) << "nothing visible: stays";
  EXPECT_EQ(Rows().LastUsedIndex(), dxSpreadSheetMaxRowIndex);
  Rows().SetItemsVisible(700000, 700000, true);
  EXPECT_EQ(Rows().GetNextVisibleItemIndex(0, true), 700000);
  EXPECT_EQ(Rows().GetNextVisibleItemIndex(dxSpreadSheetMaxRowIndex, false), 700000);
  EXPECT_EQ(Rows().GetItemIndexFromDistance(0, 1), 700000);
  EXPECT_EQ(Rows().Runs().Count(), 2);
  EXPECT_TRUE(Rows().AnyItemVisible(600000, 800000));
  EXPECT_FALSE(Rows().AnyItemVisible(0, 699999));
}

namespace {

// The same edits on a plain list of row states, one per row, as items would have kept them.
class TReferenceRows {
 public:
  explicit TReferenceRows(int32_t ACount) : FRows(static_cast<size_t>(ACount)) {}
  TState& operator[](int32_t AIndex) { return FRows[static_cast<size_t>(AIndex)]; }
  int32_t Count() const { return static_cast<int32_t>(FRows.size()); }
  void Insert(int32_t AIndex, int32_t ACount) {
    FRows.insert(FRows.begin() + AIndex, static_cast<size_t>(ACount), TState{});
    FRows.resize(FRows.size() - static_cast<size_t>(ACount));
  }
  void Delete(int32_t AIndex, int32_t ACount) {
    FRows.erase(FRows.begin() + AIndex, FRows.begin() + AIndex + ACount);
    FRows.resize(FRows.size() + static_cast<size_t>(ACount));
  }
  std::string Describe() const {
    std::string text;
    for (size_t i = 0; i < FRows.size(); ++i) text += (i > 0 ? "|" : "") + ::Describe(FRows[i]);
    return text;
  }

 private:
  std::vector<TState> FRows;
};

}  // namespace

TEST(TdxSpreadSheetTableItemRuns, RandomEditsAgreeWithOneStateARow) {
  constexpr int32_t kWindow = 160;  // edits stay in it; what they push out is checked in bulk
  ForEachRandomSeed(RandomSeedRange(1, 6), [&](uint32_t ASeed) {
    std::mt19937 random(ASeed);
    auto pick = [&](int32_t ALow, int32_t AHigh) {
      return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
    };
    TdxSpreadSheet book;
    book.OptionsBehavior().SetHistory(true);
    TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
    TdxSpreadSheetTableRows& rows = sheet.Rows();
    TdxSpreadSheetHistory& history = book.History();
    const int32_t d = rows.DefaultSize();
    // Wide enough that nothing an edit does leaves it.
    TReferenceRows reference(kWindow * 8);
    std::vector<TReferenceRows> before;  // the reference before each undo step
    auto check = [&] {
      for (int32_t i = 0; i < reference.Count(); ++i)
        ASSERT_EQ(Describe(rows.ItemState(i)), Describe(reference[i])) << "row " << i;
      int64_t sum = 0;
      for (int32_t i = 0; i < reference.Count(); ++i) sum += reference[i].ActualSize(d);
      const int64_t rest = static_cast<int64_t>(dxSpreadSheetMaxRowIndex + 1 - reference.Count()) * d;
      EXPECT_EQ(rows.GetDistance(0, reference.Count() - 1), sum);
      EXPECT_EQ(rows.GetDistance(reference.Count(), dxSpreadSheetMaxRowIndex), rest);
      const int32_t from = pick(0, kWindow), to = pick(from, kWindow * 2);
      int64_t part = 0;
      for (int32_t i = from; i <= to; ++i) part += reference[i].ActualSize(d);
      EXPECT_EQ(rows.GetDistance(from, to), part);
      int32_t next = reference.Count();  // past the reference every row is shown
      for (int32_t i = from + 1; i < reference.Count(); ++i)
        if (reference[i].ActualSize(d) >= 1) {
          next = i;
          break;
        }
      EXPECT_EQ(rows.GetNextVisibleItemIndex(from, true), next);
    };
    std::string edit;  // the step's edit, for the failure message
    RunRandomSteps(300, [&] {
      const int32_t actions = history.UndoActionCount();
      TReferenceRows was = reference;
      const int32_t first = pick(0, kWindow - 1);
      const int32_t last = std::min(first + pick(0, 30), kWindow - 1);
      const int32_t kind = pick(0, 8);
      edit = "edit " + std::to_string(kind) + " at " + std::to_string(first) + ".." + std::to_string(last);
      SCOPED_TRACE(edit);
      switch (kind) {
        case 0:
        case 1:
          rows.SetItemsVisible(first, last, false);
          for (int32_t i = first; i <= last; ++i) SetVisible(reference[i], false);
          break;
        case 2:
          rows.SetItemsVisible(first, last, true);
          for (int32_t i = first; i <= last; ++i) SetVisible(reference[i], true);
          break;
        case 3: {
          const int32_t size = pick(0, 3) * 15;
          rows.SetItemsSize(first, last, size);
          for (int32_t i = first; i <= last; ++i)
            if (reference[i].DefaultSize || size != reference[i].ActualSize(d)) reference[i] = Sized(size);
          break;
        }
        case 4: {
          const int32_t count = pick(1, 6);
          dxSpreadSheetInsertRows(&sheet, first, count);
          reference.Insert(first, count);
          // The new rows take the height of the row above them, shown (a height of 0 stays
          // behind: it is what a new row's own height is already).
          if (first > 0 && !reference[first - 1].DefaultSize && reference[first - 1].Size != 0)
            for (int32_t i = first; i < first + count; ++i) reference[i] = Sized(reference[first - 1].Size);
          break;
        }
        case 5: {
          const int32_t count = pick(1, 6);
          dxSpreadSheetDeleteRows(&sheet, first, count);
          reference.Delete(first, count);
          break;
        }
        case 6:
          // A value typed into a row keeps the row's state.
          sheet.CreateCell(first, pick(0, 3))->SetAsFloat(pick(1, 99));
          break;
        case 7:
          // One row on its own, as the row header does it.
          if (pick(0, 1) == 0) {
            rows.CreateItem(first)->SetVisible(!reference[first].Visible);
            SetVisible(reference[first], !reference[first].Visible);
          } else {
            rows.CreateItem(first)->SetSize(45);
            if (reference[first].DefaultSize || reference[first].ActualSize(d) != 45)
              reference[first] = Sized(45);
          }
          break;
        case 8:
          if (!before.empty()) {
            history.Undo();
            reference = before.back();
            before.pop_back();
            check();
            return;
          }
          break;
      }
      if (history.UndoActionCount() > actions) before.push_back(was);
      check();
    });
    // Undoing what is left gives the empty sheet back.
    history.Undo(history.UndoActionCount());
    EXPECT_EQ(DescribeRows(rows, kWindow * 8), TReferenceRows(kWindow * 8).Describe());
    EXPECT_TRUE(rows.Runs().Empty());
  });
}
