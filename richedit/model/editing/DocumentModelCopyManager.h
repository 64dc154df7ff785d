#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/CustomDocumentModelCopyManager.h"
#include "richedit/model/editing/DocumentModelCopyOptions.h"

class TdxSection;
// The formatting of a section of another document, by value and undoably: the section's own copy
// takes cache indices and header numbers, which mean nothing in another document. The section
// keeps its paragraphs, headers and footers.
void CopySectionProperties(TdxSection& ATarget, const TdxSection& ASource);

class TdxCopyFieldsOperation;
class TdxParagraph;
class TdxPieceTable;
class TdxRunInfo;
class TdxSection;
class TdxTable;
class TdxTableCell;
class TdxTableCellNode;
class TdxTableProperties;
class TdxTableRow;
class TdxTableRowProperties;
class TdxTextRunBase;

// Keys and values of the formatting maps of a copy: indices into the documents' styles and
// interned formatting.
struct TdxRunCharacterFormatting {
  int32_t CharacterStyleIndex = 0;
  int32_t CharacterPropertiesIndex = 0;
  auto operator<=>(const TdxRunCharacterFormatting&) const = default;
};

struct TdxRunParagraphFormattingKey {
  int32_t ParagraphStyleIndex = 0;
  int32_t ParagraphPropertiesIndex = 0;
  int32_t NumberingListIndex = 0;
  int32_t ListLevelIndex = 0;
  auto operator<=>(const TdxRunParagraphFormattingKey&) const = default;
};

struct TdxRunParagraphFormatting {
  int32_t ParagraphStyleIndex = 0;
  int32_t ParagraphPropertiesIndex = 0;
};

// The copy manager of the piece-table routines: moves the target position over copied runs and
// paragraphs and, when the source formatting is kept, makes each target run and paragraph look
// like its source. A combination of source formatting seen once is looked up afterwards, so
// equal runs share one interned target formatting without being compared again.
class TdxSimpleDocumentModelCopyManager : public TdxCustomDocumentModelCopyManager {
 public:
  TdxSimpleDocumentModelCopyManager(TdxSimplePieceTable* ASourcePieceTable,
                                    TdxFormattingCopyOptions AFormattingCopyOptions,
                                    TdxParagraphNumerationCopyOptions AParagraphNumerationCopyOptions,
                                    TdxSimplePieceTable* ATargetPieceTable);

  TdxParagraphNumerationCopyOptions ParagraphNumerationCopyOptions() const {
    return FParagraphNumerationCopyOptions;
  }
  TdxFormattingCopyOptions FormattingCopyOptions() const { return FFormattingCopyOptions; }
  bool ParagraphWasInsertedBeforeTable() const { return FParagraphWasInsertedBeforeTable; }
  void SetParagraphWasInsertedBeforeTable(bool AValue) { FParagraphWasInsertedBeforeTable = AValue; }

  void OnTargetRunInserted(const TdxTextRunBase& ASourceRun, TdxTextRunBase& ATargetRun) override;
  virtual void OnTargetParagraphInserted(const TdxParagraph& ASourceParagraph, TdxParagraph& ATargetParagraph,
                                         TdxTextRunBase& ATargetMarkRun,
                                         const TdxTextRunBase& ASourceMarkRun);

 protected:
  void CopyCharacterFormatting(const TdxTextRunBase& ASourceRun, TdxTextRunBase& ATargetRun);
  void CopyParagraphFormatting(const TdxParagraph& ASourceParagraph, TdxParagraph& ATargetParagraph);

 private:
  TdxParagraphNumerationCopyOptions FParagraphNumerationCopyOptions;
  TdxFormattingCopyOptions FFormattingCopyOptions;
  bool FParagraphWasInsertedBeforeTable = false;
  std::map<TdxRunCharacterFormatting, TdxRunCharacterFormatting> FCharacterFormattingMap;
  std::map<TdxRunParagraphFormattingKey, TdxRunParagraphFormatting> FParagraphFormattingMap;
};

class TdxDocumentModelCopyManager;

// The table levels being rebuilt while a copy lays tables over the copied paragraphs.
struct TdxTableCopyInfo {
  TdxTable* LastSourceTable = nullptr;     // not owned
  TdxTable* LastTargetTable = nullptr;     // not owned
  TdxTableRow* LastSourceRow = nullptr;    // not owned
  TdxTableCell* LastSourceCell = nullptr;  // not owned
};

// Rebuilds the tables of a copied range over the paragraphs already copied, by paragraph index.
// Each new table enters the target through one undoable item, with its rows, cells and
// properties.
class TdxTableCopyHelper {
 public:
  explicit TdxTableCopyHelper(TdxDocumentModelCopyManager* AOwner);
  virtual ~TdxTableCopyHelper() = default;

  int32_t TargetStartParagraphIndex() const { return FTargetStartParagraphIndex; }
  void SetTargetStartParagraphIndex(int32_t AValue) { FTargetStartParagraphIndex = AValue; }
  int32_t CopyFromNestedLevel() const { return FCopyFromNestedLevel; }
  void SetCopyFromNestedLevel(int32_t AValue) { FCopyFromNestedLevel = AValue; }
  // The record of the nesting level being rebuilt.
  TdxTable* LastSourceTable() const { return FInfos.back().LastSourceTable; }
  void SetLastSourceTable(TdxTable* AValue) { FInfos.back().LastSourceTable = AValue; }
  TdxTable* LastTargetTable() const { return FInfos.back().LastTargetTable; }
  void SetLastTargetTable(TdxTable* AValue) { FInfos.back().LastTargetTable = AValue; }
  TdxTableRow* LastSourceRow() const { return FInfos.back().LastSourceRow; }
  void SetLastSourceRow(TdxTableRow* AValue) { FInfos.back().LastSourceRow = AValue; }
  TdxTableCell* LastSourceCell() const { return FInfos.back().LastSourceCell; }
  void SetLastSourceCell(TdxTableCell* AValue) { FInfos.back().LastSourceCell = AValue; }

  void CopyTables(const TdxRunInfo& ARunInfo);
  // The pieces of a rebuilt table. The table, its rows and cells enter the target with the whole
  // table, after which they take the source's properties.
  TdxTable* CreateTable(TdxPieceTable* ATargetPieceTable, TdxTableCell* ATargetParentCell,
                        const TdxTableCell& ASourceCell);
  void CreateRow(TdxTable* ATargetTable, const TdxTableRowProperties& ASourceRowProperties,
                 const TdxTableProperties& ASourceTablePropertiesException);
  TdxTableCell* CreateCell(int32_t ATargetStartParagraphIndex, int32_t ATargetEndParagraphIndex,
                           const TdxTableCell& ASourceCell);
  bool IsNewTable(const TdxTable* ASourceTable) const { return ASourceTable != LastSourceTable(); }
  bool IsNewRow(const TdxTableRow* ASourceRow) const { return ASourceRow != LastSourceRow(); }
  // The source table a target table was rebuilt from by this copy; nullptr for any other table.
  // Two pieces of one source table count their columns on the source's one grid.
  const TdxTable* SourceOfCopiedTable(const TdxTable* ATargetTable) const;
  void ForgetCopiedTable(const TdxTable* ATargetTable) { FSourceOfCopiedTable.erase(ATargetTable); }

 protected:
  virtual void CopyCellNodes(TdxTableCellNode* ANode, TdxTableCell* AParent, const TdxRunInfo& ARunInfo,
                             int32_t AOffset);
  virtual bool IsCellInsideRange(const TdxRunInfo& ARunInfo, const TdxTableCell& ACell) const;

 private:
  struct TPendingTable;
  TPendingTable& PendingOf(const TdxTable* ATargetTable);
  TdxTableCell* FindTargetParentCell(TdxTableCellNode* ATree, int32_t AOffset);
  void FlushPendingTable();

  std::vector<TdxTableCopyInfo> FInfos;
  TdxDocumentModelCopyManager* FOwner;  // not owned
  int32_t FTargetStartParagraphIndex;
  int32_t FCopyFromNestedLevel = -1;
  // The tables being built, inserted into the target once all their rows are known.
  std::vector<std::unique_ptr<TPendingTable>> FPending;
  // Every table this copy put into the target, by the source table it came from (not owned).
  std::unordered_map<const TdxTable*, const TdxTable*> FSourceOfCopiedTable;
};

// The copy manager of the copy operations: also copies sections and rebuilds tables.
class TdxDocumentModelCopyManager : public TdxSimpleDocumentModelCopyManager {
 public:
  TdxDocumentModelCopyManager(
      TdxPieceTable* ASourcePieceTable, TdxPieceTable* ATargetPieceTable,
      TdxParagraphNumerationCopyOptions AParagraphNumerationCopyOptions,
      TdxFormattingCopyOptions AFormattingCopyOptions = TdxFormattingCopyOptions::UseDestinationStyles);
  ~TdxDocumentModelCopyManager() override;

  TdxPieceTable* SourceFullPieceTable() const;
  TdxPieceTable* TargetFullPieceTable() const;
  TdxDocumentModel* SourceFullModel() const;
  TdxDocumentModel* TargetFullModel() const;
  TdxTableCopyHelper* TableCopyHelper() const { return FTableCopyHelper.get(); }

  void OnTargetSectionInserted(const TdxSection& ASourceSection, TdxSection& ATargetSection);

 private:
  std::unique_ptr<TdxTableCopyHelper> FTableCopyHelper;
};

// The skeleton of every operation over a log range: the range is cut into whole runs, then
// processed unit by unit (sections or paragraphs).
class TdxSelectionBasedOperation {
 public:
  explicit TdxSelectionBasedOperation(TdxPieceTable* APieceTable) : FPieceTable(APieceTable) {}
  virtual ~TdxSelectionBasedOperation() = default;
  TdxSelectionBasedOperation(const TdxSelectionBasedOperation&) = delete;
  TdxSelectionBasedOperation& operator=(const TdxSelectionBasedOperation&) = delete;

  TdxPieceTable* PieceTable() const { return FPieceTable; }
  TdxDocumentModel* DocumentModel() const;
  bool BackspacePressed() const { return FBackspacePressed; }
  void SetBackspacePressed(bool AValue) { FBackspacePressed = AValue; }

  // False, and nothing done, for a length below 1.
  bool Execute(int32_t AStartLogPosition, int32_t ALength, bool ADocumentLastParagraphSelected);
  virtual bool ExecuteCore(TdxRunInfo& ARunInfo, bool ADocumentLastParagraphSelected);

 protected:
  virtual void FinishExecute() {}
  virtual void PrepareExecute() {}
  virtual bool EndsWithUnitMark(const TdxRunInfo& ARunInfo) const = 0;
  virtual bool IsInsideSingleUnit(const TdxRunInfo& ARunInfo) const = 0;
  virtual void ProcessUnitWithMark(const TdxRunInfo& ARunInfo, bool ALast) = 0;
  virtual void ProcessUnitContent(const TdxRunInfo& ARunInfo, bool AMerge, bool ALast) = 0;
  virtual bool ProcessInsideUnit(const TdxRunInfo& ARunInfo, bool AMerge, bool ALast);
  virtual void ProcessAcrossUnits(const TdxRunInfo& ARunInfo, bool ALast);
  virtual int32_t ProcessFirstUnit(const TdxRunInfo& ARunInfo, bool ALast) = 0;
  virtual bool ProcessWholeUnits(const TdxRunInfo& ARunInfo, int32_t ACount, bool ALast) = 0;
  virtual void ProcessLastUnit(const TdxRunInfo& ARunInfo, bool ALast) = 0;

 private:
  bool FBackspacePressed = false;
  TdxPieceTable* FPieceTable;  // not owned
};

// What both copy operations do around a copy so that the source stays as it was: the run splits
// that cutting the range into whole runs made in the source are joined again, and the source's
// layout suppression and undo capability are restored, on success and on failure alike.
class TdxCopySourceGuard {
 public:
  explicit TdxCopySourceGuard(TdxDocumentModel* ASourceModel, TdxPieceTable* ASourcePieceTable)
      : FSourceModel(ASourceModel), FSourcePieceTable(ASourcePieceTable) {}
  void Prepare();
  void Finish();

 private:
  TdxDocumentModel* FSourceModel;    // not owned
  TdxPieceTable* FSourcePieceTable;  // not owned
  int32_t FTransactionItemCount = 0;
  bool FWasDisabledHistory = false;
  TdxDocumentCapability FSavedUndo = TdxDocumentCapability::Default;
  bool FTransactionOpen = false;
};

// Copies the content of one section's range, paragraph by paragraph.
class TdxCopyParagraphOperation : public TdxSelectionBasedOperation {
 public:
  explicit TdxCopyParagraphOperation(TdxDocumentModelCopyManager* ACopyManager);

  TdxDocumentModelCopyManager* CopyManager() const { return FCopyManager; }
  bool IsMergingTableCell() const { return FIsMergingTableCell; }
  void SetIsMergingTableCell(bool AValue) { FIsMergingTableCell = AValue; }
  TdxDocumentModel* SourceModel() const;
  TdxDocumentModel* TargetModel() const;
  TdxPieceTable* SourcePieceTable() const;
  TdxPieceTable* TargetPieceTable() const;
  TdxDocumentModelPosition& TargetPosition() const { return FCopyManager->TargetPosition(); }
  TdxTableCopyHelper* TableCopyManager() const { return FCopyManager->TableCopyHelper(); }

  bool ExecuteCore(TdxRunInfo& ARunInfo, bool ADocumentLastParagraphSelected) override;

 protected:
  void PrepareExecute() override { FGuard.Prepare(); }
  void FinishExecute() override { FGuard.Finish(); }
  bool EndsWithUnitMark(const TdxRunInfo& ARunInfo) const override;
  bool IsInsideSingleUnit(const TdxRunInfo& ARunInfo) const override;
  void ProcessUnitWithMark(const TdxRunInfo& ARunInfo, bool ALast) override;
  void ProcessUnitContent(const TdxRunInfo& ARunInfo, bool AMerge, bool ALast) override;
  int32_t ProcessFirstUnit(const TdxRunInfo& ARunInfo, bool ALast) override;
  bool ProcessWholeUnits(const TdxRunInfo& ARunInfo, int32_t ACount, bool ALast) override;
  void ProcessLastUnit(const TdxRunInfo& ARunInfo, bool ALast) override;

  void CopyParagraphFromRun(int32_t AFirstRunIndex, const TdxParagraph& AParagraph);
  void CopyRuns(int32_t AFirstRunIndex, int32_t ALastRunIndex);
  void CopyNumbering(const TdxParagraph& ASourceParagraph);
  void InsertParagraphBeforeTable();
  void InsertSpaceForParagraph();
  void DeleteMergedCellParagraph();

 private:
  TdxDocumentModelCopyManager* FCopyManager;  // not owned
  bool FIsMergingTableCell = false;
  TdxCopySourceGuard FGuard;
};

class TdxCopyBookmarksOperation;

// The top-level copy: by sections on a main piece table, as one unit elsewhere. The copy
// manager's target position moves on by itself; ranges are copied in document order.
class TdxCopySectionOperation : public TdxSelectionBasedOperation {
 public:
  explicit TdxCopySectionOperation(TdxDocumentModelCopyManager* ACopyManager);
  ~TdxCopySectionOperation() override;

  TdxDocumentModelCopyManager* CopyManager() const { return FCopyManager; }
  bool ShouldCopyBookmarks() const { return FShouldCopyBookmarks; }
  void SetShouldCopyBookmarks(bool AValue) { FShouldCopyBookmarks = AValue; }
  bool FixLastParagraph() const { return FFixLastParagraph; }
  void SetFixLastParagraph(bool AValue) { FFixLastParagraph = AValue; }
  bool IsMergingTableCell() const { return FIsMergingTableCell; }
  void SetIsMergingTableCell(bool AValue) { FIsMergingTableCell = AValue; }
  bool AllowCopyWholeFieldResult() const { return FAllowCopyWholeFieldResult; }
  void SetAllowCopyWholeFieldResult(bool AValue) { FAllowCopyWholeFieldResult = AValue; }
  bool SuppressFieldsUpdate() const { return FSuppressFieldsUpdate; }
  void SetSuppressFieldsUpdate(bool AValue) { FSuppressFieldsUpdate = AValue; }
  bool SuppressCopySectionProperties() const { return FSuppressCopySectionProperties; }
  void SetSuppressCopySectionProperties(bool AValue) { FSuppressCopySectionProperties = AValue; }
  bool SuppressJoinTables() const { return FSuppressJoinTables; }
  void SetSuppressJoinTables(bool AValue) { FSuppressJoinTables = AValue; }
  bool RemoveLeadingPageBreak() const { return FRemoveLeadingPageBreak; }
  void SetRemoveLeadingPageBreak(bool AValue) { FRemoveLeadingPageBreak = AValue; }
  TdxUpdateFieldOperationType UpdateFieldOperationType() const { return FUpdateFieldOperationType; }
  void SetUpdateFieldOperationType(TdxUpdateFieldOperationType AValue) { FUpdateFieldOperationType = AValue; }

  bool ExecuteCore(TdxRunInfo& ARunInfo, bool ADocumentLastParagraphSelected) override;
  // Runs the field updates the copies deferred while bookmarks were copied by the caller.
  void AfterBookmarkCopied();

 protected:
  void PrepareExecute() override { FGuard.Prepare(); }
  void FinishExecute() override { FGuard.Finish(); }
  bool EndsWithUnitMark(const TdxRunInfo& ARunInfo) const override;
  bool IsInsideSingleUnit(const TdxRunInfo& ARunInfo) const override;
  bool ProcessInsideUnit(const TdxRunInfo& ARunInfo, bool AMerge, bool ALast) override;
  void ProcessUnitWithMark(const TdxRunInfo& ARunInfo, bool ALast) override;
  void ProcessUnitContent(const TdxRunInfo& ARunInfo, bool AMerge, bool ALast) override;
  int32_t ProcessFirstUnit(const TdxRunInfo& ARunInfo, bool ALast) override;
  bool ProcessWholeUnits(const TdxRunInfo& ARunInfo, int32_t ACount, bool ALast) override;
  void ProcessLastUnit(const TdxRunInfo& ARunInfo, bool ALast) override;
  virtual std::unique_ptr<TdxCopyBookmarksOperation> CreateCopyBookmarksOperation();

  // Whether units are sections: the source is a main piece table whose sections the target can
  // take.
  bool CopiesSections() const;
  TdxSection& CopySection(int32_t ASourceSectionIndex);
  void CopyWholeSection(int32_t ASourceSectionIndex);
  bool CopyLastSectionProperties(const TdxRunInfo& ARunInfo, bool ALast);
  // Whether the target's last section takes the properties of the source's last section.
  virtual bool ShouldCopySectionProperties(const TdxSection& ASourceSection,
                                           const TdxSection& ATargetSection) const;
  void JoinCopiedTables(const TdxRunInfo& ARunInfo);

 private:
  TdxDocumentModelCopyManager* FCopyManager;  // not owned
  bool FShouldCopyBookmarks = true;
  bool FFixLastParagraph = false;
  bool FIsMergingTableCell = false;
  bool FAllowCopyWholeFieldResult = false;
  bool FSuppressFieldsUpdate = false;
  bool FSuppressCopySectionProperties = false;
  bool FSuppressJoinTables = false;
  bool FRemoveLeadingPageBreak = false;
  TdxUpdateFieldOperationType FUpdateFieldOperationType = TdxUpdateFieldOperationType::Copy;
  std::vector<std::unique_ptr<TdxCopyFieldsOperation>> FDeferredCopyFieldsOperations;
  TdxCopySourceGuard FGuard;
};

// Copies the intervals of one kind that lie wholly in a source range to the same places in the
// target, relative to where the range was copied.
class TdxBookmarkCopyOperationBase {
 public:
  virtual ~TdxBookmarkCopyOperationBase() = default;
  // AStart and AEnd are the log positions of the range's first and last character; APosition is
  // where its first character went.
  void Execute(TdxPieceTable& ASource, TdxPieceTable& ATarget, int32_t AStart, int32_t AEnd,
               int32_t APosition);

 protected:
  virtual TdxBookmarkBaseList GetEntireBookmarks(TdxPieceTable& ASourcePieceTable, int32_t AStart,
                                                 int32_t ALength) = 0;
  virtual void InsertBookmark(TdxPieceTable& ATargetPieceTable, int32_t AStart, int32_t ALength,
                              TdxBookmarkBase& ASourceInterval) = 0;
};

class TdxBookmarkCopyOperation : public TdxBookmarkCopyOperationBase {
 public:
  bool ForceUpdateInterval() const { return FForceUpdateInterval; }
  void SetForceUpdateInterval(bool AValue) { FForceUpdateInterval = AValue; }

 protected:
  TdxBookmarkBaseList GetEntireBookmarks(TdxPieceTable& ASourcePieceTable, int32_t AStart,
                                         int32_t ALength) override;
  void InsertBookmark(TdxPieceTable& ATargetPieceTable, int32_t AStart, int32_t ALength,
                      TdxBookmarkBase& ASourceInterval) override;

 private:
  bool FForceUpdateInterval = false;
};

// Permissions of a protected document reach only the temporary documents of export and paste:
// inserted into an ordinary document they are not applied.
class TdxRangePermissionCopyOperation : public TdxBookmarkCopyOperationBase {
 protected:
  TdxBookmarkBaseList GetEntireBookmarks(TdxPieceTable& ASourcePieceTable, int32_t AStart,
                                         int32_t ALength) override;
  void InsertBookmark(TdxPieceTable& ATargetPieceTable, int32_t AStart, int32_t ALength,
                      TdxBookmarkBase& ASourceInterval) override;
};

// Copies the bookmarks and range permissions that lie wholly in a copied range next to the copy.
class TdxCopyBookmarksOperation : public TdxCopySectionOperation {
 public:
  using TdxCopySectionOperation::TdxCopySectionOperation;

  TdxDocumentModelPosition& TargetBookmarksPosition() { return FTargetBookmarksPosition; }
  void SetTargetBookmarksPosition(const TdxDocumentModelPosition& AValue) {
    FTargetBookmarksPosition = AValue;
  }

  bool ExecuteCore(TdxRunInfo& ARunInfo, bool ADocumentLastParagraphSelected) override;
  void CopyBookmarksToTargetModel(const TdxRunInfo& ARunInfo, const TdxDocumentModelPosition& APosition);
  void CopyBookmarksAndPermissions(const TdxRunInfo& ARunInfo, const TdxDocumentModelPosition& APosition);

 private:
  TdxDocumentModelPosition FTargetBookmarksPosition;
};
