#pragma once

#include <cstdint>

class TdxSimplePieceTable;

// The operation that removes a log range of a piece table and repairs what the removal touches
// (fields cut in half, bookmarks, section breaks, paragraph marks, table cells). The full piece
// table creates the concrete operation; the caller sets the flags and runs Execute once.
class TdxDeleteContentOperationBase {
 public:
  explicit TdxDeleteContentOperationBase(TdxSimplePieceTable* APieceTable) : FPieceTable(APieceTable) {}
  virtual ~TdxDeleteContentOperationBase() = default;
  TdxDeleteContentOperationBase(const TdxDeleteContentOperationBase&) = delete;
  TdxDeleteContentOperationBase& operator=(const TdxDeleteContentOperationBase&) = delete;

  TdxSimplePieceTable* PieceTable() const { return FPieceTable; }
  bool AllowPartiallyDeletingField() const { return FAllowPartiallyDeletingField; }
  void SetAllowPartiallyDeletingField(bool AValue) { FAllowPartiallyDeletingField = AValue; }
  bool LeaveFieldIfResultIsRemoved() const { return FLeaveFieldIfResultIsRemoved; }
  void SetLeaveFieldIfResultIsRemoved(bool AValue) { FLeaveFieldIfResultIsRemoved = AValue; }
  bool ForceRemoveInnerFields() const { return FForceRemoveInnerFields; }
  void SetForceRemoveInnerFields(bool AValue) { FForceRemoveInnerFields = AValue; }
  bool BackspacePressed() const { return FBackspacePressed; }
  void SetBackspacePressed(bool AValue) { FBackspacePressed = AValue; }

  // True when a paragraph or section mark was removed.
  virtual bool Execute(int32_t AStartLogPosition, int32_t ALength, bool ADocumentLastParagraphSelected) = 0;

 private:
  TdxSimplePieceTable* FPieceTable;  // not owned
  bool FAllowPartiallyDeletingField = false;
  bool FLeaveFieldIfResultIsRemoved = false;
  bool FForceRemoveInnerFields = false;
  bool FBackspacePressed = false;
};
