/*
 * Keeps the size and visibility of index ranges as a sorted vector of runs that do not overlap.
 * Lookups go through one binary search over the run ends. Changes split runs at the edges of a
 * range, put new pieces between the splits and then let Normalize join or drop what is left over,
 * so between those steps the vector may break its own rules.
 */
#include "spreadsheet/model/TableItemRuns.h"

#include <algorithm>

int32_t TdxSpreadSheetTableItemRuns::LowerBound(int32_t AIndex) const {
  const auto it = std::lower_bound(
      FRuns.begin(), FRuns.end(), AIndex,
      [](const TdxSpreadSheetTableItemRun& ARun, int32_t AValue) { return ARun.Last < AValue; });
  return static_cast<int32_t>(it - FRuns.begin());
}

const TdxSpreadSheetTableItemRun* TdxSpreadSheetTableItemRuns::Find(int32_t AIndex) const {
  const int32_t position = LowerBound(AIndex);
  if (position >= Count()) return nullptr;
  const TdxSpreadSheetTableItemRun& run = FRuns[static_cast<size_t>(position)];
  return run.First <= AIndex ? &run : nullptr;
}

TdxSpreadSheetTableItemState TdxSpreadSheetTableItemRuns::StateAt(int32_t AIndex) const {
  const TdxSpreadSheetTableItemRun* run = Find(AIndex);
  return run != nullptr ? run->State : TdxSpreadSheetTableItemState{};
}

std::vector<TdxSpreadSheetTableItemRun> TdxSpreadSheetTableItemRuns::Extract(int32_t AFirst,
                                                                             int32_t ALast) const {
  std::vector<TdxSpreadSheetTableItemRun> result;
  for (size_t i = static_cast<size_t>(LowerBound(AFirst)); i < FRuns.size() && FRuns[i].First <= ALast; ++i) {
    TdxSpreadSheetTableItemRun piece = FRuns[i];
    piece.First = std::max(piece.First, AFirst);
    piece.Last = std::min(piece.Last, ALast);
    result.push_back(piece);
  }
  return result;
}

// A run 3..9 split at 5 becomes 3..4 and 5..9 of one state, which Normalize has to join again if
// nothing comes between. An index in a gap or at a run's start needs no split.
void TdxSpreadSheetTableItemRuns::SplitAt(int32_t AIndex) {
  const int32_t position = LowerBound(AIndex);
  if (position >= Count()) return;
  TdxSpreadSheetTableItemRun& run = FRuns[static_cast<size_t>(position)];
  if (run.First >= AIndex) return;
  // Copied before the insert, which can move the vector and leave run dangling.
  TdxSpreadSheetTableItemRun tail = run;
  tail.First = AIndex;
  run.Last = AIndex - 1;
  FRuns.insert(FRuns.begin() + position + 1, tail);
}

void TdxSpreadSheetTableItemRuns::Replace(int32_t AFirst, int32_t ALast,
                                          const std::vector<TdxSpreadSheetTableItemRun>& APieces) {
  if (ALast < AFirst) return;
  SplitAt(AFirst);
  SplitAt(ALast + 1);
  // Found only after both splits, since each may insert and invalidate iterators.
  const auto from = FRuns.begin() + LowerBound(AFirst);
  auto to = from;
  while (to != FRuns.end() && to->Last <= ALast) ++to;
  const auto at = FRuns.erase(from, to);
  const size_t position = static_cast<size_t>(at - FRuns.begin());
  std::vector<TdxSpreadSheetTableItemRun> pieces;
  for (TdxSpreadSheetTableItemRun piece : APieces) {
    piece.First = std::max(piece.First, AFirst);
    piece.Last = std::min(piece.Last, ALast);
    if (piece.First <= piece.Last) pieces.push_back(piece);
  }
  FRuns.insert(at, pieces.begin(), pieces.end());
  Normalize(position, position + pieces.size());
}

void TdxSpreadSheetTableItemRuns::Modify(int32_t AFirst, int32_t ALast,
                                         const std::function<void(TdxSpreadSheetTableItemState&)>& AChange) {
  if (ALast < AFirst) return;
  // The range as pieces that cover it whole: the runs inside it and the gaps between them.
  std::vector<TdxSpreadSheetTableItemRun> pieces;
  int32_t next = AFirst;
  // For 1..8 with one run 3..5 this gives 1..2, 3..5 and 6..8, so AChange runs once for a piece,
  // not once for an index. The pieces are copies: if AChange throws, the runs stay as they were.
  for (const TdxSpreadSheetTableItemRun& run : Extract(AFirst, ALast)) {
    if (run.First > next) pieces.push_back({next, run.First - 1, {}});
    pieces.push_back(run);
    next = run.Last + 1;
  }
  if (next <= ALast) pieces.push_back({next, ALast, {}});
  for (TdxSpreadSheetTableItemRun& piece : pieces) AChange(piece.State);
  Replace(AFirst, ALast, pieces);
}

void TdxSpreadSheetTableItemRuns::Shift(int32_t AStartIndex, int32_t ADelta, int32_t AMaxIndex) {
  if (ADelta == 0 || FRuns.empty()) return;
  if (ADelta < 0) {
    const int64_t first = std::max<int64_t>(static_cast<int64_t>(AStartIndex) + ADelta, 0);
    if (first <= AStartIndex - 1) Replace(static_cast<int32_t>(first), AStartIndex - 1, {});
  }
  // Inserting 2 at 10 turns a run 5..12 into 5..9 and 12..14; the new indexes 10..11 get no run
  // and so the default state.
  SplitAt(AStartIndex);
  for (size_t i = static_cast<size_t>(LowerBound(AStartIndex)); i < FRuns.size(); ++i) {
    TdxSpreadSheetTableItemRun& run = FRuns[i];
    run.First =
        static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(run.First) + ADelta, 0, INT32_MAX));
    run.Last =
        static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(run.Last) + ADelta, 0, INT32_MAX));
  }
  while (!FRuns.empty() && FRuns.back().First > AMaxIndex) FRuns.pop_back();
  if (!FRuns.empty()) FRuns.back().Last = std::min(FRuns.back().Last, AMaxIndex);
  // The runs before and after the seam may touch now.
  const size_t seam = static_cast<size_t>(LowerBound(AStartIndex + std::min(ADelta, 0)));
  Normalize(seam, seam + 1);
}

void TdxSpreadSheetTableItemRuns::Normalize(size_t AFrom, size_t ATo) {
  // Only around the change: the runs elsewhere are normal already.
  const size_t from = AFrom > 0 ? AFrom - 1 : 0;
  const size_t to = std::min(ATo + 1, FRuns.size());
  if (from >= to) return;
  size_t out = from;
  for (size_t i = from; i < to; ++i) {
    TdxSpreadSheetTableItemRun run = FRuns[i];
    if (run.State.IsDefault() || run.Last < run.First) continue;
    // The last kept run may lie before the window that is being cleaned, so the test is on out and
    // not on the start of the window.
    if (out > 0 && FRuns[out - 1].Last + 1 == run.First && FRuns[out - 1].State == run.State) {
      FRuns[out - 1].Last = run.Last;
      continue;
    }
    FRuns[out++] = run;
  }
  FRuns.erase(FRuns.begin() + static_cast<std::ptrdiff_t>(out),
              FRuns.begin() + static_cast<std::ptrdiff_t>(to));
}
