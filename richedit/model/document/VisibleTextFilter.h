#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/document/DocumentModelPosition.h"

class TdxField;
class TdxFieldRunInterval;
class TdxSimplePieceTable;

enum class TdxRunVisibility : uint8_t { Hidden = 0, Visible = 1, ForceVisible = 2 };

// Which runs of a piece table are visible (field codes or results, hidden text, merged cells,
// marks that must stay), and log positions moved over visible characters only. The caret,
// selection, navigation, search, layout and export ask the filter of their piece table.
class TdxVisibleTextFilterBase {
 public:
  explicit TdxVisibleTextFilterBase(TdxSimplePieceTable* APieceTable) : FPieceTable(APieceTable) {}
  virtual ~TdxVisibleTextFilterBase() = default;
  TdxVisibleTextFilterBase(const TdxVisibleTextFilterBase&) = delete;
  TdxVisibleTextFilterBase& operator=(const TdxVisibleTextFilterBase&) = delete;

  TdxSimplePieceTable* PieceTable() const { return FPieceTable; }
  // A filter of this one's kind on another piece table.
  virtual std::unique_ptr<TdxVisibleTextFilterBase> Clone(TdxSimplePieceTable* APieceTable) const = 0;
  // An index outside the piece table's runs raises "List index out of bounds (%d)".
  virtual bool IsRunVisible(int32_t ARunIndex) const;
  virtual TdxRunVisibility IsRunVisibleCore(int32_t ARunIndex) const;
  // Visible in the field and, recursively, in every field around it.
  virtual bool IsFieldRunVisible(int32_t ARunIndex, const TdxField* AField) const;

  int32_t FindVisibleParagraphRunForward(int32_t ARunIndex) const;
  int32_t GetNextVisibleRunIndex(int32_t ARunIndex) const;
  int32_t GetPrevVisibleRunIndex(int32_t ARunIndex) const;
  int32_t FindVisibleRunForward(int32_t ARunIndex) const;

  bool IsPositionAfterFieldCodeEndRun(const TdxDocumentModelPosition& APosition) const;
  bool IsPositionBeforeInvisibleFieldCodeEndRun(const TdxDocumentModelPosition& APosition) const;
  bool IsPositionVisible(int32_t AFieldCodeStartRunIndex) const;
  bool IsPositionBeforeInvisibleFieldCodeStartRun(const TdxDocumentModelPosition& APosition) const;
  bool IsPositionBeforeFieldResultEndRun(const TdxDocumentModelPosition& APosition) const;

  int32_t GetPrevVisibleLogPosition(const TdxDocumentModelPosition& APosition,
                                    bool ASkipFieldBoundaryRanges) const;
  int32_t GetVisibleLogPosition(const TdxDocumentModelPosition& APosition,
                                bool ASkipFieldBoundaryRanges) const;
  int32_t GetVisibleLogPosition(const TdxDocumentModelPosition& APosition) const;
  int32_t GetNextVisibleLogPosition(const TdxDocumentModelPosition& APosition, bool ASkipFieldResultEnd,
                                    bool AEnsureVisible = false) const;
  int32_t GetNextVisibleLogPosition(int32_t ALogPosition, bool ASkipFieldResultEnd) const;
  int32_t GetPrevVisibleLogPosition(int32_t ALogPosition, bool ASkipFieldBoundaryRanges) const;
  TdxDocumentModelPosition GetModelPosition(int32_t ALogPosition) const;

 protected:
  bool IsLastRun(int32_t ARunIndex) const;
  bool IsFloatingObjectAnchorRun(int32_t ARunIndex) const;
  bool IsRunHidden(int32_t ARunIndex) const;
  // Whether some paragraph of the piece table may be in a table cell.
  bool HasTableCells() const;

 private:
  bool IsParagraphMarkOfMergedContinuationCell(const TdxDocumentModelPosition& APosition) const;
  // The widest field part that hides the run and every run of it; null when no field hides the run.
  const TdxFieldRunInterval* GetPartHidingRun(int32_t ARunIndex) const;
  // The first run from ARunIndex on that is visible (and a paragraph mark, with AParagraphRun),
  // else ALast; field parts hidden whole are passed in one step.
  int32_t SkipHiddenRunsForward(int32_t ARunIndex, int32_t ALast, bool AParagraphRun) const;
  // One step; true when a visible character was passed.
  bool StepForward(TdxDocumentModelPosition& APosition, bool ABreakAfterFieldResultEnd) const;
  bool StepBackward(TdxDocumentModelPosition& APosition, bool ABreakOnFieldCodeStart) const;
  template <typename TRun>
  bool IsRunOf(int32_t ARunIndex) const;
  template <typename TRun>
  bool IsBeforeRunOf(const TdxDocumentModelPosition& APosition) const;

  TdxSimplePieceTable* FPieceTable;  // not owned
};

class TdxSimpleVisibleTextFilter : public TdxVisibleTextFilterBase {
 public:
  using TdxVisibleTextFilterBase::TdxVisibleTextFilterBase;
};

// The base rules only: hidden formatting does not hide text.
class TdxEmptyTextFilter : public TdxSimpleVisibleTextFilter {
 public:
  using TdxSimpleVisibleTextFilter::TdxSimpleVisibleTextFilter;
  std::unique_ptr<TdxVisibleTextFilterBase> Clone(TdxSimplePieceTable* APieceTable) const override {
    return std::make_unique<TdxEmptyTextFilter>(APieceTable);
  }
};

// Hidden text is visible only while the document's formatting marks show it; the piece table's
// last run always is.
class TdxVisibleTextFilter : public TdxSimpleVisibleTextFilter {
 public:
  using TdxSimpleVisibleTextFilter::TdxSimpleVisibleTextFilter;
  std::unique_ptr<TdxVisibleTextFilterBase> Clone(TdxSimplePieceTable* APieceTable) const override {
    return std::make_unique<TdxVisibleTextFilter>(APieceTable);
  }
  bool IsRunVisible(int32_t ARunIndex) const override;
};

// Hidden text is never visible, whatever the formatting marks show.
class TdxVisibleOnlyTextFilter : public TdxSimpleVisibleTextFilter {
 public:
  using TdxSimpleVisibleTextFilter::TdxSimpleVisibleTextFilter;
  std::unique_ptr<TdxVisibleTextFilterBase> Clone(TdxSimplePieceTable* APieceTable) const override {
    return std::make_unique<TdxVisibleOnlyTextFilter>(APieceTable);
  }
  bool IsRunVisible(int32_t ARunIndex) const override;
};

class TdxEmptyTextFilterSkipFloatingObjects : public TdxEmptyTextFilter {
 public:
  using TdxEmptyTextFilter::TdxEmptyTextFilter;
  std::unique_ptr<TdxVisibleTextFilterBase> Clone(TdxSimplePieceTable* APieceTable) const override {
    return std::make_unique<TdxEmptyTextFilterSkipFloatingObjects>(APieceTable);
  }
  bool IsRunVisible(int32_t ARunIndex) const override {
    return !IsFloatingObjectAnchorRun(ARunIndex) && TdxEmptyTextFilter::IsRunVisible(ARunIndex);
  }
};

class TdxVisibleTextFilterSkipFloatingObjects : public TdxVisibleTextFilter {
 public:
  using TdxVisibleTextFilter::TdxVisibleTextFilter;
  std::unique_ptr<TdxVisibleTextFilterBase> Clone(TdxSimplePieceTable* APieceTable) const override {
    return std::make_unique<TdxVisibleTextFilterSkipFloatingObjects>(APieceTable);
  }
  bool IsRunVisible(int32_t ARunIndex) const override {
    return !IsFloatingObjectAnchorRun(ARunIndex) && TdxVisibleTextFilter::IsRunVisible(ARunIndex);
  }
};
