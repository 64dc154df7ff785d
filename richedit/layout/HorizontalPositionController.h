#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"

class TdxBoxBase;
class TdxBoxInfo;
class TdxColumn;
class TdxFloatingObjectBoxList;
class TdxFloatingObjectsLayout;
class TdxParagraphFrameBoxList;
class TdxParagraphFramesLayout;
class TdxRow;
class TdxRowsController;

// Whether the current row still fits the column, and what to do when not.
enum class TdxCanFitCurrentRowToColumnResult : uint8_t {
  RowFitted = 0,
  PlainRowNotFitted = 1,
  FirstCellRowNotFitted = 2,
  TextAreasRecreated = 3,
  RestartDueFloatingObject = 4,
};

// A horizontal span of a row that no floating object covers; Start is at most End.
struct TdxTextArea {
  int32_t Start = 0;
  int32_t End = 0;

  TdxTextArea() = default;
  TdxTextArea(int32_t AStart, int32_t AEnd) : Start(AStart), End(AEnd) {}
  static TdxTextArea GetEmpty() { return TdxTextArea(0, 0); }

  int32_t GetWidth() const { return End - Start; }
  // Overlapping or touching.
  bool IntersectsWith(const TdxTextArea& AInterval) const {
    return !(AInterval.End < Start || End < AInterval.Start);
  }
  // Overlapping by more than a point.
  bool IntersectsWithExcludingBounds(const TdxTextArea& AInterval) const {
    return Start < AInterval.End && AInterval.Start < End;
  }
  bool Contains(const TdxTextArea& AInterval) const {
    return Start <= AInterval.Start && AInterval.End <= End;
  }
  static TdxTextArea Union(const TdxTextArea& AInterval1, const TdxTextArea& AInterval2);
  // The parts of this area that AInterval leaves free, touching parts fused, empty ones dropped.
  std::vector<TdxTextArea> Subtract(const TdxTextArea& AInterval) const;
  String ToString() const;
  bool operator==(const TdxTextArea&) const = default;

  // Orders areas by their start alone.
  class TdxTextAreaStartComparer {
   public:
    int32_t Compare(const TdxTextArea& X, const TdxTextArea& Y) const {
      return X.Start < Y.Start ? -1 : (X.Start > Y.Start ? 1 : 0);
    }
  };
};

// Finds the area holding an x, both ends included: 1 when x lies before the area, -1 after it.
class TdxTextAreaAndXComparable {
 public:
  explicit TdxTextAreaAndXComparable(int32_t X) : FX(X) {}
  int32_t CompareTo(const TdxTextArea& AOther) const {
    if (FX < AOther.Start) return 1;
    if (FX > AOther.End) return -1;
    return 0;
  }

 private:
  int32_t FX;
};

// A pair (key, value) of the tables controller's table breaks: view info index and bottom.
struct TdxBreakPair {
  int32_t Key = 0;
  int32_t Value = 0;
};

class TdxBreakComparer {
 public:
  explicit TdxBreakComparer(int32_t AKey) : FKey(AKey) {}
  int32_t CompareTo(const TdxBreakPair& AOther) const { return AOther.Key - FKey; }

 private:
  int32_t FKey;
};

class TdxBreakPairComparer {
 public:
  int32_t Compare(const TdxBreakPair& X, const TdxBreakPair& Y) const { return X.Key - Y.Key; }
};

// A set of text areas that never overlap or touch: an added area fuses with every area it
// reaches, a removed one cuts the areas it overlaps.
class TdxTextAreaCollectionEx {
 public:
  int32_t Count() const { return static_cast<int32_t>(FInnerList.size()); }
  // An index outside the list raises the argument-out-of-range error.
  const TdxTextArea& GetItem(int32_t AIndex) const;
  void Add(const TdxTextArea& AInterval) { AddCore(AInterval); }
  bool Remove(const TdxTextArea& AInterval);
  // An equal item or one that holds the area.
  bool Contains(const TdxTextArea& AInterval) const;
  void Sort();
  const std::vector<TdxTextArea>& InnerList() const { return FInnerList; }
  // Hands the areas over; the collection is empty afterwards.
  std::vector<TdxTextArea> DetachList();

 private:
  int32_t AddCore(const TdxTextArea& AInterval);
  void RemoveAreas(const std::vector<TdxTextArea>& AList);
  void AddAreas(const std::vector<TdxTextArea>& AList);

  std::vector<TdxTextArea> FInnerList;
};

// Holds the x at which the next box of the row goes; the base treats the row as one free span.
class TdxCurrentHorizontalPositionController {
 public:
  // No box may be wider than this while horizontal overfull is suppressed.
  static constexpr int32_t MaxBoxWidth = 0x3FFFFFFF;

  explicit TdxCurrentHorizontalPositionController(TdxRowsController* ARowsController)
      : FRowsController(ARowsController) {}
  TdxCurrentHorizontalPositionController(TdxRowsController* ARowsController, int32_t APosition)
      : FRowsController(ARowsController), FCurrentHorizontalPosition(APosition) {}
  virtual ~TdxCurrentHorizontalPositionController() = default;
  TdxCurrentHorizontalPositionController(const TdxCurrentHorizontalPositionController&) = delete;
  TdxCurrentHorizontalPositionController& operator=(const TdxCurrentHorizontalPositionController&) = delete;

  TdxRowsController* RowsController() const { return FRowsController; }
  int32_t CurrentHorizontalPosition() const { return FCurrentHorizontalPosition; }

  virtual int32_t IncrementCurrentHorizontalPosition(int32_t ADelta);
  virtual int32_t RollbackCurrentHorizontalPosition(int32_t APosition);
  virtual void SetCurrentRowInitialHorizontalPosition();
  virtual void OnCurrentRowHeightChanged(bool AKeepTextAreas);
  virtual TRect CalculateBoxBounds(const TdxBoxInfo& ABoxInfo);
  virtual TdxCanFitCurrentRowToColumnResult CanFitCurrentRowToColumn(int32_t ANewRowHeight);
  virtual bool CanFitBoxToCurrentRow(const TSize& ABoxSize);
  virtual bool CanFitNumberingListBoxToCurrentRow(const TSize& ABoxSize);
  virtual int32_t GetMaxBoxWidth();
  virtual void SetCurrentHorizontalPosition(int32_t APosition);
  virtual void OnCurrentRowFinished();
  virtual int32_t MoveCurrentRowDownToFitTable(int32_t ATableWidth, int32_t ATableTop);
  virtual TRect GetBoxBounds(const TdxBoxBase& ABox);
  virtual TdxTextArea GetTextAreaForTable();

 protected:
  TdxRowsController* FRowsController;  // not owned
  int32_t FCurrentHorizontalPosition = 0;
};

// Keeps the text areas of the current row: the stretches that floating objects and paragraph
// frames leave free. Boxes go only into areas, a box that does not fit the rest of its area moves
// on to the next one, and a row that the objects cover completely moves down until an area opens.
class TdxFloatingObjectsCurrentHorizontalPositionController : public TdxCurrentHorizontalPositionController {
 public:
  explicit TdxFloatingObjectsCurrentHorizontalPositionController(TdxRowsController* ARowsController);
  TdxFloatingObjectsCurrentHorizontalPositionController(TdxRowsController* ARowsController,
                                                        int32_t APosition);
  // Works with the given layouts instead of the rows controller's (either may be nullptr).
  TdxFloatingObjectsCurrentHorizontalPositionController(TdxRowsController* ARowsController, int32_t APosition,
                                                        TdxFloatingObjectsLayout* AFloatingObjectsLayout,
                                                        TdxParagraphFramesLayout* AParagraphFramesLayout);

  // nullptr until the areas are first computed.
  const std::vector<TdxTextArea>* TextAreas() const { return FTextAreas.get(); }
  int32_t CurrentTextAreaIndex() const { return FCurrentTextAreaIndex; }
  int32_t MaxRowHeight() const { return FMaxRowHeight; }
  int32_t MinLeftArea() const { return FMinLeftArea; }
  int32_t MinArea() const { return FMinArea; }

  int32_t IncrementCurrentHorizontalPosition(int32_t ADelta) override;
  int32_t RollbackCurrentHorizontalPosition(int32_t APosition) override;
  void SetCurrentRowInitialHorizontalPosition() override;
  void OnCurrentRowHeightChanged(bool AKeepTextAreas) override;
  TRect CalculateBoxBounds(const TdxBoxInfo& ABoxInfo) override;
  TdxCanFitCurrentRowToColumnResult CanFitCurrentRowToColumn(int32_t ANewRowHeight) override;
  bool CanFitBoxToCurrentRow(const TSize& ABoxSize) override;
  bool CanFitNumberingListBoxToCurrentRow(const TSize& ABoxSize) override;
  int32_t GetMaxBoxWidth() override;
  void SetCurrentHorizontalPosition(int32_t APosition) override;
  void OnCurrentRowFinished() override;
  int32_t MoveCurrentRowDownToFitTable(int32_t ATableWidth, int32_t ATableTop) override;
  TdxTextArea GetTextAreaForTable() override;
  // Spaces, paragraph marks and breaks stay in the area where the text before them ends.
  virtual bool CanMoveBoxToNextTextArea(const TdxBoxBase* ABox) const;

  // The areas of ABounds that the frames and objects leave; narrow ones dropped.
  std::vector<TdxTextArea> CalculateTextAreas(const TdxParagraphFrameBoxList* AParagraphFrameItems,
                                              const TdxFloatingObjectBoxList* AFloatingObjectItems,
                                              const TRect& ABounds) const;
  bool AdvanceHorizontalPositionToNextTextArea();
  // The objects changed or the row starts again after a restart: no height checked so far holds.
  void ForgetCheckedRowHeight() {
    FMaxRowHeight = -1;
    FObjectsIgnoredInColumn = nullptr;
  }

 protected:
  bool UpdateTextAreas(int32_t AHeight, const TRect& ABounds, bool AKeepTextAreas, bool AIgnoreObjects);
  // The lists differ in count or in any area's start or end.
  static bool AreTextAreasChanged(const std::vector<TdxTextArea>& AOld, const std::vector<TdxTextArea>& ANew);
  bool HasTextAreas() const { return FTextAreas && !FTextAreas->empty(); }
  int32_t GetTextAreaIndent(int32_t AIndex) const;
  int32_t GetTextAreaStartPosition(int32_t AIndex) const;
  bool CanFitBoxToTextArea(int32_t AIndex, int32_t AWidth) const;
  // (start position, index) of the first area wide enough for its indent, else of the last one.
  std::pair<int32_t, int32_t> FindFirstFittingTextArea(int32_t AFrom) const;
  bool UpdateCurrentTextAreaIndex();
  // The index of the area holding AX (ends included), else of the first area right of it.
  int32_t SearchTextArea(int32_t AX) const;
  void RemoveNarrowTextAreas(std::vector<TdxTextArea>& AAreas, int32_t ALeft, int32_t ARight) const;
  void AddBoxRange(int32_t AFirst, int32_t ALast, int32_t AArea);
  // The lowest top below ATop at which an object or frame that touches the row (ATop, AHeight)
  // stops touching it; ATop + 1 when none touches.
  int32_t GetNextObjectEdge(int32_t ATop, int32_t AHeight) const;
  // The next top at which the objects a table line at ATop touches change (INT64_MAX: never).
  int64_t NextTableTopToTry(int32_t ATop) const;

 private:
  void InitMinimumWidths();
  // The rows controller's layouts, which change when a table goes back to an earlier page, or the
  // ones given at creation.
  TdxFloatingObjectsLayout* FloatingObjectsLayout() const;
  TdxParagraphFramesLayout* ParagraphFramesLayout() const;

  TdxFloatingObjectsLayout* FFloatingObjectsLayout = nullptr;  // not owned
  TdxParagraphFramesLayout* FParagraphFramesLayout = nullptr;  // not owned
  bool FFollowRowsController;
  std::unique_ptr<std::vector<TdxTextArea>> FTextAreas;
  int32_t FCurrentTextAreaIndex = 0;
  int32_t FMaxRowHeight = -1;
  int32_t FMinLeftArea = 0;
  int32_t FMinArea = 0;
  // The empty column and its row that found no room beside or below the objects and so is laid
  // out as if none were there. The row keeps that through its rollbacks and height changes until
  // it is finished: looking for room again would only move it down one unit at a time.
  const TdxColumn* FObjectsIgnoredInColumn = nullptr;  // not owned
  const TdxRow* FObjectsIgnoredForRow = nullptr;       // not owned
};
