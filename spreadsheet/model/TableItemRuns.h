#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// What a row or column has of its own besides its cells and style: its size and visibility.
// The default state is that of an index without anything: visible, of the list's default size.
struct TdxSpreadSheetTableItemState {
  int32_t Size = 0;  // the own size; 0 while DefaultSize
  bool DefaultSize = true;
  bool CustomSize = false;
  bool Visible = true;

  bool IsDefault() const { return DefaultSize && Visible && !CustomSize && Size == 0; }
  // The size shown: 0 when hidden, ADefaultSize while DefaultSize.
  int32_t ActualSize(int32_t ADefaultSize) const {
    if (!Visible) return 0;
    return DefaultSize ? ADefaultSize : Size;
  }
  friend bool operator==(const TdxSpreadSheetTableItemState&, const TdxSpreadSheetTableItemState&) = default;
};

// Consecutive indexes First .. Last of one state.
struct TdxSpreadSheetTableItemRun {
  int32_t First = 0;
  int32_t Last = 0;
  TdxSpreadSheetTableItemState State;
  friend bool operator==(const TdxSpreadSheetTableItemRun&, const TdxSpreadSheetTableItemRun&) = default;
};

// The states of ranges of rows or columns that have no item of their own (hidden or resized
// at once): one run for a range, however long. Runs are sorted, never overlap, never hold the
// default state, and two that touch with the same state are one. An item at an index that a
// run holds takes the run's state until it is given one of its own (see
// TdxSpreadSheetTableItem::HasOwnState).
class TdxSpreadSheetTableItemRuns {
 public:
  bool Empty() const { return FRuns.empty(); }
  int32_t Count() const { return static_cast<int32_t>(FRuns.size()); }
  const TdxSpreadSheetTableItemRun& operator[](int32_t APosition) const {
    return FRuns[static_cast<size_t>(APosition)];
  }
  std::vector<TdxSpreadSheetTableItemRun>::const_iterator begin() const { return FRuns.begin(); }
  std::vector<TdxSpreadSheetTableItemRun>::const_iterator end() const { return FRuns.end(); }

  // The run that holds AIndex, or none.
  const TdxSpreadSheetTableItemRun* Find(int32_t AIndex) const;
  // The state at AIndex: its run's, else the default.
  TdxSpreadSheetTableItemState StateAt(int32_t AIndex) const;
  // The position of the first run that ends at AIndex or after it (Count when none does).
  int32_t LowerBound(int32_t AIndex) const;

  // The runs inside AFirst .. ALast, cut to that range.
  std::vector<TdxSpreadSheetTableItemRun> Extract(int32_t AFirst, int32_t ALast) const;
  // Puts APieces (sorted, inside AFirst .. ALast, from Extract) in place of whatever the range
  // held.
  void Replace(int32_t AFirst, int32_t ALast, const std::vector<TdxSpreadSheetTableItemRun>& APieces);
  // Changes the state of every index of AFirst .. ALast with AChange (the indexes without a run
  // start from the default state).
  void Modify(int32_t AFirst, int32_t ALast,
              const std::function<void(TdxSpreadSheetTableItemState&)>& AChange);
  // Indexes from AStartIndex on move by ADelta (rows or columns inserted or deleted): a run that
  // holds AStartIndex parts there; the indexes a negative shift moves over (AStartIndex + ADelta
  // .. AStartIndex - 1) lose their runs; runs pushed past AMaxIndex are cut there.
  void Shift(int32_t AStartIndex, int32_t ADelta, int32_t AMaxIndex);
  void Clear() { FRuns.clear(); }

 private:
  // Parts the run that holds AIndex so that one run starts at AIndex.
  void SplitAt(int32_t AIndex);
  // Joins the touching runs of one state and drops the default ones among the runs at
  // positions AFrom .. ATo and their neighbours.
  void Normalize(size_t AFrom, size_t ATo);

  std::vector<TdxSpreadSheetTableItemRun> FRuns;
};
