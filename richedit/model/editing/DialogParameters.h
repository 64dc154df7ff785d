#pragma once

#include <cstdint>

#include "platform/core/String.h"
#include "richedit/model/document/MailMergeProperties.h"  // TdxRichEditMergeRecords

class TdxFloatingObjectAnchorRun;
class TdxInlinePictureRun;

// What the dialogs hand to their commands: plain values, copied freely.

// A symbol to insert: the character and the font it is shown in (empty: the font at the caret).
struct TdxSymbolProperties {
  TdxSymbolProperties() = default;
  TdxSymbolProperties(Char AUnicodeChar, const String& AFontName)
      : UnicodeChar(AUnicodeChar), FontName(AFontName) {}
  void SetFontName(const String& AValue) { FontName = AValue; }
  bool operator==(const TdxSymbolProperties&) const = default;

  Char UnicodeChar = u' ';
  String FontName;
};

struct TdxCreateTableParameters {
  TdxCreateTableParameters() = default;
  TdxCreateTableParameters(int32_t ARowCount, int32_t AColumnCount)
      : RowCount(ARowCount), ColumnCount(AColumnCount) {}
  void SetRowCount(int32_t AValue) { RowCount = AValue; }
  void SetColumnCount(int32_t AValue) { ColumnCount = AValue; }

  int32_t RowCount = 0;
  int32_t ColumnCount = 0;
};

// How the selected cells are split: into how many rows and columns, merged into one first or
// not, and how many rows the merge leaves.
class TdxSplitTableCellsParameters {
 public:
  TdxSplitTableCellsParameters() = default;
  TdxSplitTableCellsParameters(int32_t AColumnsCount, int32_t ARowsCount, bool AMergeCellsBeforeSplit,
                               int32_t ARowCountAfterMerge)
      : FRowsCount(ARowsCount),
        FColumnsCount(AColumnsCount),
        FMergeCellsBeforeSplit(AMergeCellsBeforeSplit),
        FRowCountAfterMerge(ARowCountAfterMerge) {}

  bool IsSelectedCellsSquare() const { return FIsSelectedCellsSquare; }
  void SetIsSelectedCellsSquare(bool AValue) { FIsSelectedCellsSquare = AValue; }
  int32_t RowsCount() const { return FRowsCount; }
  void SetRowsCount(int32_t AValue) { FRowsCount = AValue; }
  int32_t ColumnsCount() const { return FColumnsCount; }
  void SetColumnsCount(int32_t AValue) { FColumnsCount = AValue; }
  bool MergeCellsBeforeSplit() const { return FMergeCellsBeforeSplit; }
  void SetMergeCellsBeforeSplit(bool AValue) { FMergeCellsBeforeSplit = AValue; }
  int32_t RowCountAfterMerge() const { return FRowCountAfterMerge; }

 private:
  bool FIsSelectedCellsSquare = false;
  int32_t FRowsCount = 0;
  int32_t FColumnsCount = 0;
  bool FMergeCellsBeforeSplit = false;
  int32_t FRowCountAfterMerge = 0;
};

enum class TdxTableCellOperation : uint8_t {
  ShiftToTheHorizontally = 0,
  ShiftToTheVertically = 1,
  RowOperation = 2,
  ColumnOperation = 3
};

struct TdxTableCellsParameters {
  TdxTableCellsParameters() = default;
  explicit TdxTableCellsParameters(TdxTableCellOperation ACellOperation) : CellOperation(ACellOperation) {}
  TdxTableCellOperation CellOperation = TdxTableCellOperation::ShiftToTheHorizontally;
};

// The object a layout dialog edits: a floating object or an inline picture, never both.
class TdxFloatingInlineObjectParameters {
 public:
  explicit TdxFloatingInlineObjectParameters(TdxFloatingObjectAnchorRun* AFloatingObjectAnchorRun)
      : FFloatingObjectAnchorRun(AFloatingObjectAnchorRun) {}
  explicit TdxFloatingInlineObjectParameters(TdxInlinePictureRun* AInlinePictureRun)
      : FInlinePictureRun(AInlinePictureRun) {}

  TdxFloatingObjectAnchorRun* FloatingObjectAnchorRun() const { return FFloatingObjectAnchorRun; }
  TdxInlinePictureRun* InlinePictureRun() const { return FInlinePictureRun; }

 private:
  TdxFloatingObjectAnchorRun* FFloatingObjectAnchorRun = nullptr;  // not owned
  TdxInlinePictureRun* FInlinePictureRun = nullptr;                // not owned
};

enum class TdxMergeDestination : uint8_t { NewTab = 0, File = 1 };

struct TdxMergeRecordsParameters {
  TdxMergeRecordsParameters(TdxRichEditMergeRecords AMergeRecords, TdxMergeDestination AMergeDestination)
      : MergeDestination(AMergeDestination), MergeRecords(AMergeRecords) {}
  TdxMergeDestination MergeDestination;
  TdxRichEditMergeRecords MergeRecords;
};
