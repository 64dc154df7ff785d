#pragma once

#include <cstdint>
#include <vector>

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

class TdxBookmark;
class TdxField;
class TdxParagraph;
class TdxPieceTable;
class TdxRangePermission;
class TdxRunInfo;
struct TdxDocumentModelPosition;

// Removes a log range paragraph by paragraph, from the last to the first so that earlier
// indices stay valid. A paragraph covered whole, mark included, goes whole; one whose tail and
// mark go is merged with the next paragraph; a lone paragraph mark joins its paragraph with the
// next one, except for an empty list paragraph, which goes whole. The final paragraph mark of
// the piece table always stays. Fields that would lose a mark are removed first (their runs
// stay), so no field is ever left without its marks.
class TdxDeleteParagraphOperation {
 public:
  explicit TdxDeleteParagraphOperation(TdxPieceTable* APieceTable) : FPieceTable(APieceTable) {}
  // Whether a merge keeps the first paragraph's style and numbering (the editing option; on by
  // default).
  bool MergeUseFirstParagraphStyle() const { return FMergeUseFirstParagraphStyle; }
  void SetMergeUseFirstParagraphStyle(bool AValue) { FMergeUseFirstParagraphStyle = AValue; }
  // True when a paragraph mark was removed.
  bool Execute(int32_t AStartLogPosition, int32_t ALength, bool ADocumentLastParagraphSelected);

 private:
  void DeleteWholeParagraph(int32_t AParagraphIndex);
  void MergeWithNext(int32_t AParagraphIndex, int32_t AMarkRunIndex, bool AUseFirstParagraphStyle);
  // Numbering when A takes in the following paragraph B.
  void HandOverNumbering(TdxParagraph& A, TdxParagraph& B);
  void RemoveNumbering(TdxParagraph& AParagraph);

  TdxPieceTable* FPieceTable;  // not owned
  bool FMergeUseFirstParagraphStyle = true;
};

// The delete operation of the full piece table: bookmarks and permissions inside the range go,
// fields that the range cuts keep their marks (unless partial deletion is allowed), a range that
// is exactly a field's shown result takes the whole field with it.
class TdxDeleteContentOperation : public TdxDeleteContentOperationBase {
 public:
  explicit TdxDeleteContentOperation(TdxPieceTable* APieceTable);
  TdxPieceTable* FullPieceTable() const;
  bool SuppressFieldDelete() const { return FSuppressFieldDelete; }
  void SetSuppressFieldDelete(bool AValue) { FSuppressFieldDelete = AValue; }
  bool MergeUseFirstParagraphStyle() const { return FMergeUseFirstParagraphStyle; }
  void SetMergeUseFirstParagraphStyle(bool AValue) { FMergeUseFirstParagraphStyle = AValue; }

  // A length of 0 or less changes nothing; a start outside the text raises the invalid-value
  // error for "logPosition". One history transaction in the document's update bracket.
  bool Execute(int32_t AStartLogPosition, int32_t ALength, bool ADocumentLastParagraphSelected) override;

  bool ShouldDeleteBookmark(int32_t AStart, int32_t AEnd, const TdxBookmark& ABookmark) const;
  bool ShouldDeleteRangePermission(int32_t AStart, int32_t AEnd, const TdxRangePermission& APermission) const;

 protected:
  virtual void BeforeDelete(const TdxRunInfo& ARunInfo) { DeleteIntervalsInRange(ARunInfo); }
  virtual void AfterDelete() {}
  virtual void DeleteRunInfo(const TdxRunInfo& ARunInfo, bool ADocumentLastParagraphSelected);
  void DeleteRange(const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd,
                   bool ADocumentLastParagraphSelected);
  void DeleteLogRange(int32_t AStart, int32_t ALength, bool ADocumentLastParagraphSelected);
  void DeleteIntervalsInRange(const TdxRunInfo& ARunInfo);
  // True when the fields' own deletion took the range.
  bool DeleteFieldsInRange(const TdxRunInfo& ARunInfo, bool ADocumentLastParagraphSelected);

  bool FDeletingResult = false;

 private:
  bool FSuppressFieldDelete = false;
  bool FMergeUseFirstParagraphStyle = true;
};

// Deletes a range that cuts fields: fields lying wholly in it are removed first, then only the
// runs that are no field's mark and not hidden inside a field are deleted.
class TdxDeleteContentWithFieldsOperation : public TdxDeleteContentOperation {
 public:
  using TdxDeleteContentOperation::TdxDeleteContentOperation;

  void DeleteRunInfo(const TdxRunInfo& ARunInfo, bool ADocumentLastParagraphSelected) override;
  void RemoveFieldsInRange(const TdxRunInfo& ARunInfo);
  std::vector<TdxField*> GetFieldsToRemove(const TdxRunInfo& ARunInfo) const;
  bool IsFieldInsideRange(const TdxRunInfo& ARunInfo, const TdxField& AField) const;
  bool IsParentFieldInsideRange(const TdxField& AField, const TdxRunInfo& ARunInfo) const;
  // The field lies in the part of its parent that is not shown.
  bool IsInHiddenPartOfParent(const TdxField& AField) const;
  void DeleteRangeKeepingFieldMarks(const TdxRunInfo& ARunInfo, bool ADocumentLastParagraphSelected);
  bool IsProtectedFieldRun(int32_t ARunIndex) const;
  bool DeletingResult() const { return FDeletingResult; }

 protected:
  // The caller already took the bookmarks and permissions.
  void BeforeDelete(const TdxRunInfo&) override {}
};
