#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/document/CopyPasteOptions.h"
#include "richedit/model/document/ModelHelpers.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentModelCopyOptions.h"
#include "richedit/model/editing/HistoryItem.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/formatting/NumberingListCalculatorCache.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/utils/RichEditDocumentFormat.h"

class IdxFieldUpdater;
class TdxBoxMeasurer;
class TdxDocumentModelCopyManager;
struct TdxCalculateFieldResult;
enum class TdxMailMergeDataMode : uint8_t;
enum class TdxUpdateFieldOperationType : uint8_t;
class TdxInlinePictureRun;
class TdxOfficeImage;
class TdxSelectionItem;
class TdxTableCellNode;
class TdxVisibleTextFilterBase;
namespace platform {
struct FontDescription;
}
// What a deletion does with the fields, the last paragraph and the marks its range cuts; the
// defaults are those of a plain deletion inside the document.
struct TdxDeleteContentOptions {
  bool DocumentLastParagraphSelected = false;
  bool AllowPartiallyDeletingField = false;
  bool ForceRemoveInnerFields = false;
  bool LeaveFieldIfResultIsRemoved = false;
  bool BackspacePressed = false;
};

// The language of a stretch of text, as a spell checker would take it.
struct TdxLanguageInfo {
  int32_t LanguageId = 0;
};
class TdxSectionColumns;
class TdxSelectedCellsCollection;
class TdxDocumentModel;
class TdxEndNoteRun;
class TdxEndNoteRunInserter;
class TdxFieldResultFormatting;
class TdxFootNoteRun;
class TdxFootNoteRunInserter;
class TdxLayoutDependentTextInserter;
class TdxFloatingObjectAnchorRun;
class TdxLastInsertedFloatingObjectAnchorRunInfo;
class TdxLayoutDependentTextRun;
class TdxPieceTable;
class TdxRangePermissionInfo;
class TdxRichEditSpellCheckerManager;
class TdxRunPropertyModifierBase;
class TdxParagraphPropertyModifierBase;
class TdxTextBoxContentType;
class TdxMergedParagraphProperties;
class TdxParagraphPropertiesModifier;
class TdxTabFormattingInfo;
class TdxTabFormattingInfoModifier;

// The text-box parts whose anchors lie in one piece table, in the order they were anchored. The
// list owns none of them: each part belongs to its anchor's floating object.
class TdxTextBoxContentTypeList {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // An index outside the list raises "List index out of bounds (%d)".
  TdxTextBoxContentType* GetItem(int32_t AIndex) const;
  TdxTextBoxContentType* operator[](int32_t AIndex) const { return GetItem(AIndex); }
  bool Contains(const TdxTextBoxContentType* AItem) const {
    return std::find(FItems.begin(), FItems.end(), AItem) != FItems.end();
  }
  // Adding a part that is listed already changes nothing.
  void Add(TdxTextBoxContentType* AItem);
  void Remove(const TdxTextBoxContentType* AItem);
  void Clear() { FItems.clear(); }
  const std::vector<TdxTextBoxContentType*>& Items() const { return FItems; }

 private:
  std::vector<TdxTextBoxContentType*> FItems;  // not owned
};

// Decides whether a range may be edited while the document is protected: only inside a
// permission that the current user holds.
class TdxRangeEditableChecker {
 public:
  explicit TdxRangeEditableChecker(TdxPieceTable* APieceTable) : FPieceTable(APieceTable) {}
  bool CanEditRange(int32_t AStart, int32_t AEnd) const;
  bool CheckPermissionsForDocument(const TdxRangePermissionCollection& APermissions, int32_t AStart,
                                   int32_t AEnd) const;
  bool CheckPermissionsCore(
      const TdxRangePermissionCollection& APermissions, int32_t AStart, int32_t AEnd,
      const std::function<bool(const TdxRangePermission&, int32_t, int32_t)>& ACheck) const;
  bool CheckInsidePermission(const TdxRangePermission& ARangePermission, int32_t AStart, int32_t AEnd) const;
  bool CheckIntersectsWithPermission(const TdxRangePermission& ARangePermission, int32_t AStart,
                                     int32_t AEnd) const;

 private:
  TdxPieceTable* FPieceTable;  // not owned
};

// Paragraph number texts kept from the source of a copy, so that the copy shows the numbers the
// source showed.
using TdxPreCalculatedNumberingListTexts = std::map<const TdxSimpleParagraph*, String>;

// The full piece table of the word processor: the simple piece table's text store with the
// bookmarks and range permissions that follow every edit, editing rights under protection, and
// the range operations with their argument checks and undo shapes.
// Which story a piece table holds, as the document API names it.
enum class TdxRichEditSubDocumentType : uint8_t {
  Main = 0,
  Header = 1,
  Footer = 2,
  TextBox = 3,
};

class TdxPieceTable : public TdxSimplePieceTable {
 public:
  TdxPieceTable(TdxCustomDocumentModel* ADocumentModel, TdxContentTypeBase* AContentType);
  ~TdxPieceTable() override;

  TdxDocumentModel* DocumentModel() const;
  TdxParagraphCollection* Paragraphs() const {
    return static_cast<TdxParagraphCollection*>(TdxCustomPieceTable::Paragraphs());
  }
  TdxBookmarkCollection* Bookmarks() const { return FBookmarks.get(); }
  TdxRangePermissionCollection* RangePermissions() const { return FRangePermissions.get(); }
  // The spell-check state of this text; an empty manager until spell checking is available.
  TdxRichEditSpellCheckerManager* SpellCheckerManager() const { return FSpellCheckerManager.get(); }
  void SetSpellCheckerManager(std::unique_ptr<TdxRichEditSpellCheckerManager> AValue);
  // The content type decides which manager a new piece table starts with.
  std::unique_ptr<TdxRichEditSpellCheckerManager> CreateSpellCheckerManager();
  // Every word of this text is to be checked again: what changed the verdicts (a dictionary
  // loaded, other options) leaves the marks of the old check to be replaced, not kept.
  void InitializeUncheckedInterval() override;
  TdxRangeEditableChecker* RangeEditableChecker() const { return FRangeEditableChecker.get(); }
  TdxTableCollection* Tables() const { return FTables.get(); }
  TdxTableCellsManager* TableCellsManager() const { return FMyTables.get(); }
  // Custom marks are not supported: the collection stays empty and every operation on marks
  // raises the not-implemented error.
  TdxCustomMarkCollection* CustomMarks() const { return FCustomMarks.get(); }
  TdxTextBoxContentTypeList* TextBoxes() const { return FTextBoxes.get(); }
  TdxPreCalculatedNumberingListTexts* PreCalculatedNumberingListTexts() const {
    return FPreCalculatedNumberingListTexts.get();
  }
  void SetPreCalculatedNumberingListTexts(std::unique_ptr<TdxPreCalculatedNumberingListTexts> AValue) {
    FPreCalculatedNumberingListTexts = std::move(AValue);
  }
  bool SuppressTableIntegrityCheck() const { return FSuppressTableIntegrityCheck; }
  void SetSuppressTableIntegrityCheck(bool AValue) { FSuppressTableIntegrityCheck = AValue; }
  // Set while a reader fills the part: bookmarks and permissions have not followed the edits.
  bool ShouldForceUpdateIntervals() const { return FShouldForceUpdateIntervals; }

  // The log position of the final paragraph mark.
  int32_t DocumentEndLogPosition() const override;
  // Only the final paragraph mark is left.
  bool IsEmpty() const override;
  void Clear() override;
  bool CanEditRange(int32_t AStart, int32_t AEnd) const override;
  bool CanEditRangeLength(int32_t AStart, int32_t ALength) const;
  // Whether the document's selection, which must lie in this piece table, may be edited.
  bool CanEditSelection() const;
  void AddPieceTables(std::vector<TdxCustomPieceTable*>& AResult, bool AIncludeUnreferenced) override;
  std::unique_ptr<TdxSimpleParagraph> CreateParagraph() override;
  std::unique_ptr<TdxSimpleTextRunsDeletedHistoryItem> CreateTextRunsDeletedHistoryItem() override;
  bool CanContainCompositeContent() const;

  // Reader brackets: positions are completed at the end.
  void OnBeginSetContent() { FShouldForceUpdateIntervals = true; }
  void OnEndSetContent();
  void UpdateIntervals();
  // Runs a bulk edit (a paste, a deletion) during which bookmarks and permissions take the
  // shifts of the edit at once rather than one notification at a time.
  void RunWithDeferredIntervalShifts(const std::function<void()>& AAction) override;
  // A writer's preparation of this part beyond the document's own: none of the formats needs
  // any, so the content goes out as it stands.
  virtual void PreprocessContentBeforeExport(TdxRichEditDocumentFormat) {}

  // Queries
  TdxParagraph* FindParagraph(int32_t ALogPosition) const;
  TdxBookmarkList GetBookmarks(bool AIncludeHiddenBookmarks) const;
  TdxBookmarkBaseList GetEntireBookmarks(int32_t AStart, int32_t ALength) const;
  TdxBookmarkBaseList GetEntireRangePermissions(int32_t AStart, int32_t ALength) const;
  // Whether the word between the two positions is to be spell-checked: some run of it lacks the
  // no-proof flag.
  bool ShouldCheckWord(const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd) const;
  // Appends the list number of the run's paragraph when the run opens a paragraph in a list.
  void GetNumberingListText(int32_t ARunIndex, String& ASb) const;
  // Counters of the paragraph's list up to and including it, one per level; through the counter
  // cache, so that asking paragraph after paragraph counts each once.
  TdxNumberingListCounters GetRangeListCounters(const TdxParagraph& AParagraph) const;
  TdxNumberingListCalculatorCache* CalculatorCache() const { return FCalculatorCache.get(); }
  // What this table keeps of its paragraphs' layout goes: here the list counters.
  void ResetParagraphs(int32_t AFrom, int32_t ATo) override;
  using TdxCustomPieceTable::ResetParagraphs;
  using TdxSimplePieceTable::GetPlainText;
  // The text between two positions with the list numbers of the paragraphs it opens.
  String GetPlainText(const TdxDocumentModelPosition& AStartPos,
                      const TdxDocumentModelPosition& AEndPos) const;
  String GetFilteredPlainText(const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd,
                              const std::function<bool(int32_t)>& APredicate) const;

  // Bookmarks
  TdxBookmark* CreateBookmark(int32_t APosition, int32_t ALength, const String& AName);
  TdxBookmark* CreateBookmarkCore(int32_t APosition, int32_t ALength, bool AForceUpdateInterval,
                                  const String& AName);
  // The name unchanged, or, when name resolution is on and the name is taken (letter case
  // ignored), the first free "name_N".
  String ValidateBookmarkName(const String& AName) const;
  void DeleteBookmark(int32_t ABookmarkIndex);
  void DeleteBookmarkCore(int32_t ABookmarkIndex);

  // Range permissions
  void ApplyDocumentPermission(int32_t AStart, int32_t AEnd, const TdxRangePermissionInfo& AInfo);
  void RemoveDocumentPermission(int32_t AStart, int32_t AEnd, const TdxRangePermissionInfo& AInfo);
  // The interval of what the user or group now holds around the range; none when nothing.
  std::unique_ptr<TdxRunInfo> ApplyDocumentPermissionCore(int32_t AStart, int32_t AEnd,
                                                          int32_t ARangePermissionInfoIndex);
  std::unique_ptr<TdxRunInfo> RemoveDocumentPermissionCore(int32_t AStart, int32_t AEnd,
                                                           int32_t ARangePermissionInfoIndex);
  std::unique_ptr<TdxRangePermission> CreateRangePermission(int32_t AStart, int32_t AEnd,
                                                            int32_t ARangePermissionInfoIndex);
  void DeleteRangePermission(const TdxRangePermission& APermission);
  std::unique_ptr<TdxRangePermissionMergedCollection> ExtractMergedRanges(int32_t ARangePermissionInfoIndex);
  void AppendMergedRanges(TdxRangePermissionMergedCollection& AMergedRanges);
  bool IsPermissionGranted(const TdxRangePermission& ARangePermission) const;
  // Copies of the permissions whose bounds are exactly the selection's, or that hold all of it.
  std::unique_ptr<TdxOwnedRangePermissionMergedCollection> ObtainRangePermissionsMatchSelection() const;
  std::unique_ptr<TdxRangePermissionCollection> ObtainRangePermissionsWithSelectionInside() const;

  // Comments and custom marks are not supported: each of these raises the not-implemented error.
  [[noreturn]] void CreateCustomMark(int32_t ALogPosition, void* AUserData);
  [[noreturn]] void CreateCustomMarkCore(int32_t ALogPosition, void* AUserData);
  [[noreturn]] void DeleteCustomMark(TdxCustomMark* ACustomMark);
  [[noreturn]] void DeleteCustomMarkCore(int32_t AIndex);
  [[noreturn]] void InsertCustomMark(int32_t AIndex, TdxCustomMark* ACustomMark);
  [[noreturn]] void CreateComment(int32_t ALogPosition, int32_t ALength);
  [[noreturn]] void CreateCommentCore(int32_t ALogPosition, int32_t ALength);
  [[noreturn]] void DeleteComment(int32_t AIndex);
  [[noreturn]] void DeleteCommentCore(int32_t AIndex);
  [[noreturn]] void GetEntireComments(int32_t AStart, int32_t ALength);
  [[noreturn]] void GetFieldsInsideInterval(int32_t AFirstRunIndex, int32_t ALastRunIndex);
  [[noreturn]] void MultipleSplitTextRun(const std::vector<int32_t>& APositions);
  [[noreturn]] void ApplyListLevelIndexToParagraph(TdxParagraph& AParagraph, int32_t ALevelIndex);

  // Range formatting: positions are checked first, then lengths, and nothing changes on a
  // refusal. Each is one history transaction.
  void ApplyCharacterFormatting(int32_t ALogPositionStart, int32_t ALength,
                                TdxRunPropertyModifierBase& AModifier);
  void ApplyCharacterStyle(int32_t ALogPositionStart, int32_t ALength, bool AResetProperties,
                           int32_t AStyleIndex);
  void ApplyCharacterStyle(int32_t ALogPositionStart, int32_t ALength, int32_t AStyleIndex) {
    ApplyCharacterStyle(ALogPositionStart, ALength, true, AStyleIndex);
  }
  void ApplyCharacterStyleCore(int32_t ALogPositionStart, int32_t ALength,
                               TdxRunPropertyModifierBase& AModifier);
  void ApplyParagraphStyle(int32_t ALogPositionStart, int32_t ALength, int32_t AStyleIndex);
  // Lets the modifier change every paragraph that the range touches, in order; one undo step.
  void ApplyParagraphFormatting(int32_t ALogPositionStart, int32_t ALength,
                                TdxParagraphPropertyModifierBase& AModifier);
  void ApplyParagraphFormattingCore(int32_t ALogPositionStart, int32_t ALength,
                                    TdxParagraphPropertyModifierBase& AModifier);
  // What all paragraphs of the range share, as the modifier merges their values; runs are not
  // split. The caller owns the result.
  std::unique_ptr<TdxMergedParagraphProperties> ObtainMergedParagraphsProperties(
      int32_t ALogPositionStart, int32_t ALength, const TdxParagraphPropertiesModifier& AModifier) const;
  std::unique_ptr<TdxTabFormattingInfo> ObtainMergedParagraphsTabFormattingInfo(
      int32_t ALogPositionStart, int32_t ALength, const TdxTabFormattingInfoModifier& AModifier) const;
  bool ShouldApplyStyleToParagraphs(int32_t ALogPositionStart, int32_t ALength) const;
  void ResetCharacterStyle(TdxTextRunBase* ARun, int32_t ARunIndex);
  void CopyCharacterPropertiesToParagraphMark(const TdxParagraph& ASourceParagraph,
                                              TdxParagraph& ATargetParagraph);

  // Numbering. A paragraph's own list index -1 means "its style's list", -2 "no list even when
  // its style has one".
  void AddParagraphToList(int32_t AParagraphIndex, int32_t ANumberingListIndex, int32_t AListLevelIndex);
  void AddNumberingListToParagraph(TdxParagraph& AParagraph, int32_t ANumberingListIndex,
                                   int32_t AListLevelIndex);
  void RemoveParagraphFromList(int32_t AParagraphIndex);
  // A paragraph outside lists raises "'%s' is not a valid value for 'paragraph'". A list that
  // comes from the style is switched off with -2, keeping the indent it gave the paragraph.
  void RemoveNumberingFromParagraph(TdxParagraph& AParagraph);
  // The paragraph leaves its lists: its runs lose their own character formatting and it takes
  // the given paragraph style.
  void DeleteNumerationFromParagraphAndChangeParagraphStyle(TdxParagraph& AParagraph,
                                                            int32_t AParagraphStyleIndex);
  void DeleteNumerationFromParagraphAndChangeParagraphStyleCore(TdxParagraph& AParagraph,
                                                                int32_t AParagraphStyleIndex);
  // After a paragraph was split: AParagraphIndex is the new first half, the next paragraph the
  // continuing one. The new half joins the continuing paragraph's list; two empty list paragraphs
  // (Enter in an empty numbered paragraph) end the list there.
  void ApplyNumberingToInsertedParagraph(int32_t AParagraphIndex);
  bool IsNumberingListLevelIndexValid(const TdxParagraph& AParagraph, int32_t ANumberingListIndex,
                                      int32_t AListLevelIndex) const;
  static bool IsValidNumberingListIndex(int32_t ANumberingListIndex) {
    return ANumberingListIndex >= 0 || ANumberingListIndex == TdxParagraph::NumberingListIndexNoNumberingList;
  }

  // Fields
  // Walks the fields below AParent (the top-level fields for none). A field that AValidateField
  // refuses loses its marks and code and keeps its result, whose fields then take its place and
  // are walked too; an accepted field has its own fields walked; a field whose update is disabled
  // is left alone with everything inside it. One undo step.
  void ProcessFieldsRecursive(TdxField* AParent, const std::function<bool(TdxField*)>& AValidateField);

  // Tables
  // None for a negative index.
  TdxTable* GetTableCore(int32_t AIndex) const;
  // The text of a cell: from its first paragraph's start through its last paragraph's mark.
  std::unique_ptr<TdxRunInfo> GetRunInfoByTableCell(const TdxTableCell& ACell) const;
  // The innermost cell that holds the paragraph; none outside tables.
  const TdxTableCell* GetParagraphTableCell(int32_t AParagraphIndex) const override;
  // Turns ARowCount × ACellCount paragraphs from AFirstParagraphIndex on into a table of one
  // paragraph per cell, one undo step. The paragraphs must lie before the final paragraph and in
  // one cell (or none); otherwise, and for counts below 1, nothing changes and the invalid-value
  // error names the argument.
  TdxTable* ConvertParagraphsToTable(int32_t AFirstParagraphIndex, int32_t ARowCount, int32_t ACellCount);
  // Appends one cell per paragraph, AParagraphCount paragraphs from AIndex on, to ARow; one undo
  // step. Paragraphs outside the document (the final one included) are refused.
  void ConvertParagraphsIntoTableRow(TdxTableRow* ARow, int32_t AIndex, int32_t AParagraphCount);
  // Moves the first or the last paragraph of a cell of this piece table's tables; one undo step.
  // The editing commands that call these keep the cells of a row consecutive.
  void ChangeCellStartParagraphIndex(TdxTableCell* ATableCell, int32_t AIndex);
  void ChangeCellEndParagraphIndex(TdxTableCell* ATableCell, int32_t AIndex);
  // Takes a table of this piece table out of the document and keeps its paragraphs; one undo
  // step. Its nested tables stay, one level up.
  void DeleteTableCore(TdxTable* ADeletedTable);
  // Appends the rows of ASecondTable, which must directly follow AFirstTable at its nesting
  // level and in the same parent cell, to AFirstTable; ASecondTable leaves the document. One undo
  // step; tables that do not meet so are refused with the invalid-value error.
  void JoinTables(TdxTable* AFirstTable, TdxTable* ASecondTable);

  // Table structure: each operation is one undo step; the structure commands live in
  // TableCommands.cpp and TableStructureCommands.cpp. A cell, row or table that is not one of
  // this piece table's is refused with the invalid-value error naming the argument.
  TdxTable* CreateTableCore(TdxTableCell* ASourceCell);
  TdxTableRow* CreateTableRowCore(TdxTable* ATable, int32_t ARowIndex);
  TdxTableCell* CreateTableCellCore(TdxTableRow* ARow, int32_t AStartParagraphIndex,
                                    int32_t AEndParagraphIndex, int32_t AInsertedIndex);
  void DeleteEmptyTableCellCore(int32_t ATableIndex, int32_t ARowIndex, int32_t ACellIndex);
  void DeleteEmptyTableRowCore(int32_t ATableIndex, int32_t ARowIndex);
  void DeleteTableCellWithNestedTables(int32_t ATableIndex, int32_t ARowIndex, int32_t ACellIndex);
  void DeleteTableRowWithContent(TdxTableRow* ARow);
  void DeleteTableWithContent(TdxTable* ATable);
  void MoveTableRowToOtherTable(TdxTable* ATargetTable, TdxTableRow* ARow);
  void DeleteTableFromTableCollection(TdxTable* ADeletedTable);
  void InsertTableRowAbove(TdxTableRow* APatternRow, bool AForceVisible = false);
  void InsertTableRowBelow(TdxTableRow* APatternRow, bool AForceVisible = false);
  void InsertColumnToTheLeft(TdxTableCell* APatternCell, bool AForceVisible = false);
  void InsertColumnToTheRight(TdxTableCell* APatternCell, bool AForceVisible = false);
  // The measurer may be none: the grid then follows the cells' preferred widths alone.
  void InsertTableCellToTheLeft(TdxTableCell* APatternCell, bool AForceVisible, TdxBoxMeasurer* AMeasurer);
  void InsertTableCellToTheRight(TdxTableCell* APatternCell, bool AForceVisible, TdxBoxMeasurer* AMeasurer);
  void DeleteTableCellWithContent(TdxTableCell* ADeletedCell, TdxBoxMeasurer* AMeasurer,
                                  bool ACanNormalizeCellVerticalMerging = true);
  void MergeTableCellsHorizontally(TdxTableCell* ACell, int32_t ACount);
  // A part count below 1 is refused with the invalid-value error naming "APartsCount".
  void SplitTableCellsHorizontally(TdxTableCell* ACell, int32_t APartsCount, TdxBoxMeasurer* AMeasurer,
                                   bool AForceVisible = false);
  void SplitTableCellsVertically(TdxTableCell* APatternCell, int32_t APartsCount, int32_t AColumnsCount,
                                 bool AForceVisible = false);
  // Returns the new table of the lower rows; at row 0 none: the table stays whole.
  TdxTable* SplitTable(int32_t ATableIndex, int32_t ARowIndex, bool AForceVisible = false);
  // ACount rows of cells from ACell down become one vertical merge; the top cell holds all.
  void MergeTableCellsVertically(TdxTableCell* ACell, int32_t ACount);
  // The selected cells become one cell holding their contents: each row's cells side by side
  // first (a cell that starts a vertical merge takes the rows it spans along), then the rows one
  // above the other. One undo step.
  void MergeCells(const TdxSelectedCellsCollection* ASelectedCells);
  void MergeCellsHorizontally(const TdxSelectedCellsCollection& ASelectedCells);
  // The cells of the column below take the content of the cell below them; the last row's cell
  // is emptied.
  void DeleteTableCellWithShiftToTheUp(TdxTableCell* ACell);
  void DeleteTableCellsWithShiftToTheUp(const TdxSelectedCellsCollection* ASelectedCells);
  // The column's content moves one row down from the pattern cell, which is emptied.
  void InsertTableCellWithShiftToTheDown(TdxTableCell* APatternCell, bool AForceVisible,
                                         TdxBoxMeasurer* AMeasurer);
  // The grid columns selected in every row of the selection go with their content.
  void DeleteTableColumns(const TdxSelectedCellsCollection* ASelectedCells, TdxBoxMeasurer* AMeasurer);

  // Content
  using TdxSimplePieceTable::InsertParagraph;  // the input-position form stays visible
  TdxParagraph* InsertParagraph(int32_t ALogPosition, bool AForceVisible = false);
  // ACount paragraph marks one after another from the position; nothing for ACount <= 0.
  void InsertParagraphs(int32_t ALogPosition, int32_t ACount, bool AForceVisible = false);
  // Inserts the separator mark "|" at the position, one undo step.
  void InsertSeparator(int32_t ALogPosition);
  // Deletes a log range and repairs what it touches: bookmarks and permissions inside it, fields
  // cut by it (their marks stay unless AAllowPartiallyDeletingField), list paragraphs whose mark
  // goes. One undo step; true when a paragraph mark went.
  bool DeleteContent(int32_t ALogPosition, int32_t ALength, bool ADocumentLastParagraphSelected,
                     bool AAllowPartiallyDeletingField = false, bool AForceRemoveInnerFields = false,
                     bool ALeaveFieldIfResultIsRemoved = false, bool ABackspacePressed = false);
  // The deletion itself, inside the bracket of the delete command.
  bool DeleteContentByOperations(int32_t ALogPosition, int32_t ALength,
                                 const TdxDeleteContentOptions& AOptions);
  using TdxSimplePieceTable::DeleteContent;
  bool DeleteBackContent(int32_t ALogPosition, int32_t ALength, bool ADocumentLastParagraphSelected) {
    return DeleteContent(ALogPosition, ALength, ADocumentLastParagraphSelected,
                         /*AAllowPartiallyDeletingField=*/false,
                         /*AForceRemoveInnerFields=*/false, /*ALeaveFieldIfResultIsRemoved=*/false,
                         /*ABackspacePressed=*/true);
  }
  std::unique_ptr<TdxDeleteContentOperationBase> CreateDeleteContentOperation() override;
  // An empty last paragraph behind other paragraphs goes; the paragraph before keeps its
  // properties. One undo step.
  void FixLastParagraph();
  bool ShouldFixLastParagraph() const;
  void FixLastParagraphCore();

  // Runs whose text the layout supplies; the bracket of an edit must be open. Each returns the
  // new run.
  TdxLayoutDependentTextRun* InsertLayoutDependentTextRun(int32_t AParagraphIndex, int32_t ALogPosition,
                                                          const TdxFieldResultFormatting* AFormatting);
  TdxFootNoteRun* InsertFootNoteRun(int32_t AParagraphIndex, int32_t ALogPosition, int32_t ANoteIndex);
  TdxEndNoteRun* InsertEndNoteRun(int32_t AParagraphIndex, int32_t ALogPosition, int32_t ANoteIndex);
  // A symbol field's one-character result as a run of its own; returns its run index.
  int32_t InsertInsertFieldSymbolResultCore(int32_t AParagraphIndex, int32_t ALogPosition, bool AForceVisible,
                                            Char ASymbol);
  // One undo step.
  void InsertFieldSymbolResult(int32_t ALogPosition, Char ASymbol) override;
  // A section mark that ends the paragraph at the position; returns the mark's run index. The
  // section object itself is the caller's to add.
  int32_t InsertSectionParagraphCore(int32_t AParagraphIndex, int32_t ALogPosition,
                                     bool AForceVisible = false);

  // Fields
  // The fields, in collection order, whose first run is at or after AStart; the scan ends at the
  // first of them that ends after AEnd.
  std::vector<TdxField*> GetEntireFieldsFromInterval(int32_t AStart, int32_t AEnd) const;
  // The first word of the field's code ("TOC", "PAGE", "HYPERLINK"): the leading run of
  // characters that are neither white space, a backslash nor a quote.
  String GetFieldToken(const TdxField& AField) const;
  bool IsTocField(const TdxField& AField) const { return GetFieldToken(AField) == u"TOC"; }
  std::vector<TdxField*> GetTocFields() const;
  // The updater of this table's fields, made by the field engine the document has registered on
  // first use. Without an engine every field keeps its result: the updater changes nothing.
  IdxFieldUpdater* FieldUpdater();
  // None without a field engine.
  std::unique_ptr<IdxFieldUpdater> CreateFieldUpdater();
  // What the field calculates to now; without a field engine the default result, which keeps the
  // field's result.
  TdxCalculateFieldResult CalculateFieldResult(const TdxField& AField,
                                               TdxMailMergeDataMode AMailMergeDataMode,
                                               TdxUpdateFieldOperationType AUpdateType);

  // Floating-object anchors (U+0008). The core inserts into the given paragraph without a
  // transaction of its own; the command is one undo step, refused in a text box.
  // The record of the anchor inserted last, kept by the document; reset when it named another
  // piece table.
  TdxLastInsertedFloatingObjectAnchorRunInfo& LastInsertedFloatingObjectAnchorRunInfo() const;
  TdxFloatingObjectAnchorRun* InsertFloatingObjectAnchorCore(int32_t AParagraphIndex, int32_t ALogPosition,
                                                             bool AForceVisible = false);
  TdxFloatingObjectAnchorRun* InsertFloatingObjectAnchor(int32_t ALogPosition, bool AForceVisible = false);

  // Positions of the document's text: from 0 to the final paragraph mark.
  int32_t GetDocumentStartLogPosition() const { return 0; }
  int32_t GetDocumentEndLogPosition() const { return DocumentEndLogPosition(); }
  // Whether an inline picture lies in the run range, end run excluded.
  bool HasInlinePicture(const TdxRunInfo& ARunInfo) const;
  // A copy manager from the source into this piece table for the paste option; none for an
  // option that has no copy manager.
  std::unique_ptr<TdxDocumentModelCopyManager> GetCopyManager(TdxPieceTable* ASourcePieceTable,
                                                              TdxRichEditInsertOptions AInsertOptions);
  std::unique_ptr<TdxDocumentModelCopyManager> GetCopyManagerCore(
      TdxPieceTable* ASourcePieceTable, TdxParagraphNumerationCopyOptions AParagraphNumerationCopyOptions,
      TdxFormattingCopyOptions AFormattingCopyOptions);
  // The text carries no language of its own: always empty.
  std::optional<TdxLanguageInfo> GetLanguageInfo(const TdxDocumentModelPosition& AStart,
                                                 const TdxDocumentModelPosition& AEnd) const;
  // True without protection; otherwise every item's range must be editable.
  bool CanEditSelectionItems(const std::vector<const TdxSelectionItem*>& AItems) const;
  // The filter of caret movement: hidden text and floating objects are skipped unless hidden
  // text is shown.
  TdxVisibleTextFilterBase* NavigationVisibleTextFilter() const { return FNavigationVisibleTextFilter.get(); }
  std::unique_ptr<TdxVisibleTextFilterBase> CreateNavigationVisibleTextFilter(bool AShowHiddenText);
  void SetShowHiddenText(bool AValue) override;
  // Waits until every inline picture (or the one run's) has its image.
  void EnsureImagesLoadComplete();
  void EnsureImageLoadComplete(TdxInlinePictureRun& ARun);
  // The runs' fonts are looked up again on the next measure.
  void ClearFontCacheIndices();
  void ClearRunFontCacheIndex(TdxTextRunBase& ARun) { ARun.ResetFontCacheIndex(); }
  void SetFont(int32_t ALogPositionStart, int32_t ALength, const platform::FontDescription& AFont);
  void SetForeColor(int32_t ALogPositionStart, int32_t ALength, TdxAlphaColor AColor);
  void SetBackColor(int32_t ALogPositionStart, int32_t ALength, TdxAlphaColor AColor);
  // AOffset characters forward, one at a time.
  void MovePositionToNext(TdxDocumentModelPosition& APos, int32_t AOffset) const;
  // Every table spanning several paragraphs gets one frame for all of its paragraphs.
  void FixParagraphFramesInTables() { FixParagraphFramesInTablesCore(); }
  // Tables keep their integrity on every edit, and the table of contents is a field the field
  // updater refreshes: neither needs work here.
  void ForceCheckTablesIntegrity() {}
  void UpdateTableOfContents(int32_t) {}
  // Runs whose characters need different fonts are cut where the character set changes; only
  // when the document substitutes fonts. Run indices at or beyond the run count are dropped.
  void SplitTextRunsByCharset();
  void PerformTextRunSplit(std::vector<int32_t> ARunIndices);
#ifndef NDEBUG
  // Debug builds only, to look at a table's pieces while debugging: one line per run (its kind,
  // buffer start, length and text) in a new file of the temporary folder. Returns the file's
  // name; empty when there are no runs or the file cannot be written. Release builds carry no
  // dump of the document's text.
  String DumpRunsToTemporaryFile() const;
#endif
  [[noreturn]] void GetPlainText2(const TdxDocumentModelPosition& AStart,
                                  const TdxDocumentModelPosition& AEnd);
  [[noreturn]] void GetPlainText2(int32_t AStart, int32_t AEnd);

  // Input-position insertions: each advances the position past what it inserted.
  using TdxSimplePieceTable::InsertParagraphCore;
  void InsertParagraphCore(TdxInputPosition& APos, bool AInheritStyle);
  void InheritParagraphRunStyle(TdxInputPosition& APos, TdxTextRunBase& ARun);
  void InsertParagraphCoreNoInheritParagraphRunStyle(TdxInputPosition& APos);
  void AppendText(TdxInputPosition& APos, Char ACh) { InsertText(APos, String(1, ACh)); }
  void AppendText(TdxInputPosition& APos, const String& AText) { InsertText(APos, AText); }
  TdxInlinePictureRun* AppendImage(TdxInputPosition& APos, const TdxOfficeImage& AImage, bool AUseScreenDpi,
                                   float AScaleX, float AScaleY);
  TdxInlinePictureRun* AppendImage(TdxInputPosition& APos, const TdxOfficeImage& AImage, bool AUseScreenDpi,
                                   TdxAlphaColor AFillColor, float AScaleX, float AScaleY);
  // A reader's text: the last run is not split for it, and the new run is cut by character set
  // unless content is being set.
  void InsertTextCoreNoResetMergeNoApplyFormatting(TdxInputPosition& APos, const String& AText,
                                                   bool AForceVisible);
  TdxFootNoteRun* InsertFootNoteRunCore(TdxFootNoteRunInserter& AInserter, int32_t AParagraphIndex,
                                        int32_t ALogPosition, int32_t ANoteIndex);

  // Tables, paragraphs and fields (second part of the editing operations).
  static constexpr int32_t UnsetColumnWidth = INT32_MIN;
  // A table of ARowCount x ACellCount empty cells at the position; a position inside a paragraph
  // splits it first and the table starts at the second half. Counts below 1 are refused with the
  // null-argument error naming the count, before anything changes. One undo step.
  TdxTable* InsertTable(int32_t ALogPosition, int32_t ARowCount, int32_t ACellCount,
                        TdxTable::TdxTableAutoFitBehaviorType AAutoFitBehavior, int32_t AFixedColumnWidths,
                        int32_t AOuterColumnWidth, bool AForceVisible,
                        bool AMatchHorizontalTableIndentsToTextEdge);
  TdxTable* InsertTable(int32_t ALogPosition, int32_t ARowCount, int32_t ACellCount);
  TdxTable* InsertTable(int32_t ALogPosition, int32_t ARowCount, int32_t ACellCount,
                        int32_t AFixedColumnWidths);
  TdxTable* InsertTable(int32_t ALogPosition, int32_t ARowCount, int32_t ACellCount,
                        TdxTable::TdxTableAutoFitBehaviorType AAutoFitBehavior, int32_t AFixedColumnWidths);
  TdxTable* InsertTable(int32_t ALogPosition, int32_t ARowCount, int32_t ACellCount,
                        TdxTable::TdxTableAutoFitBehaviorType AAutoFitBehavior, int32_t AFixedColumnWidths,
                        bool AForceVisible, bool AMatchHorizontalTableIndentsToTextEdge);
  // The indent of the table's first paragraph moves to the table; its paragraphs lose theirs.
  void ValidateTableIndent(TdxTable& ATable);
  // ATable joined to the table just before it at the same nesting level; returns the table that
  // now holds ATable's rows.
  TdxTable* JoinTableWithPrevious(TdxTable* ATable);
  // Tables that a deletion of the run range takes along, inner and later tables first.
  void DeleteSelectedTables(const TdxRunInfo& ARunInfo, bool ADocumentLastParagraphSelected);
  void DeleteTablesByNestedLevel(TdxTableCellNode& ANode, const TdxRunInfo& ARunInfo,
                                 bool ADocumentLastParagraphSelected);
  bool ShouldDeleteTable(const TdxTable& ATable, const TdxRunInfo& ARunInfo,
                         bool ADocumentLastParagraphSelected) const;
  // The tables take the style; their own and their cells' formatting gives way to it (table
  // look and preferred widths stay). One undo step.
  void ApplyTableStyleCore(const std::vector<TdxTable*>& ATables, int32_t AStyleIndex);
  void FixTables();
  void ApplyParagraphStyleCore(int32_t ALogPositionStart, int32_t ALength, int32_t AStyleIndex);
  void ChangeParagraphStyle(TdxParagraph& AParagraph, int32_t AStyleIndex);
  // The paragraph leaves its list and keeps the text where the number put it: the indent of the
  // list level is taken off. A paragraph outside lists is refused as RemoveNumberingFromParagraph
  // refuses it.
  void DeleteNumerationFromParagraph(TdxParagraph& AParagraph);
  void WriteParagraphLeftIndent(TdxParagraph& AParagraph);
  // Enters a field built by a reader or the copy manager into the collection at AIndex.
  void AddFieldToTable(std::unique_ptr<TdxField> AField, int32_t AIndex);
  void ToggleFieldCodesFromCommandOrApi(TdxField* AField) { ToggleFieldCodes(AField); }
  // The range's text replaced by plain text (paragraph marks for line ends) or by a picture at
  // 100 percent; one undo step.
  void ReplaceTextWithMultilineText(int32_t APosition, int32_t ALength, const String& AText);
  void ReplaceTextWithPicture(int32_t APosition, int32_t ALength, const TdxOfficeImage& AImage);
  // The other document's content at the position.
  void InsertDocumentModelContent(TdxDocumentModel* ADocumentModel, int32_t APos,
                                  bool ACopyBetweenInternalModels = false, bool ASuppressFieldsUpdate = false,
                                  bool ASuppressParentFieldsUpdate = false);
  // The empty last paragraph goes into the one before it.
  void RemoveLastParagraph(int32_t AOriginalParagraphCount);
  // Where paragraphs are not allowed, the space that stood for the last paragraph mark goes.
  void UnsafeRemoveLastSpaceSymbolRun();

 protected:
  std::unique_ptr<TdxParagraphBaseCollection> CreateParagraphCollection() override;
  std::unique_ptr<TdxObjectInserter> CreateTextInserter() override;

  // Cells follow paragraph edits even while content is set.
  void OnParagraphInsertedCore(int32_t ASectionIndex, int32_t AParagraphIndex, int32_t ARunIndex,
                               const TdxTableCell* ACell, bool AIsParagraphMerged,
                               int32_t AActualParagraphIndex, int32_t AHistoryNotificationId) override;
  void OnParagraphRemovedCore(int32_t ASectionIndex, int32_t AParagraphIndex, int32_t ARunIndex,
                              int32_t AHistoryNotificationId) override;
  void OnParagraphMergedCore(int32_t ASectionIndex, int32_t AParagraphIndex, int32_t ARunIndex,
                             int32_t AHistoryNotificationId) override;
  void NotifyIntervalsParagraphInserted(int32_t ASectionIndex, int32_t AParagraphIndex, int32_t ARunIndex,
                                        const TdxTableCell* ACell, bool AIsParagraphMerged,
                                        int32_t AActualParagraphIndex,
                                        int32_t AHistoryNotificationId) override;
  void NotifyIntervalsParagraphRemoved(int32_t ASectionIndex, int32_t AParagraphIndex, int32_t ARunIndex,
                                       int32_t AHistoryNotificationId) override;
  void NotifyIntervalsParagraphMerged(int32_t ASectionIndex, int32_t AParagraphIndex, int32_t ARunIndex,
                                      int32_t AHistoryNotificationId) override;
  void NotifyIntervalsRunInserted(int32_t AParagraphIndex, int32_t ANewRunIndex, int32_t ALength,
                                  int32_t AHistoryNotificationId) override;
  void NotifyIntervalsRunRemoved(int32_t AParagraphIndex, int32_t ARunIndex, int32_t ALength,
                                 int32_t AHistoryNotificationId) override;
  void NotifyIntervalsRunSplit(int32_t AParagraphIndex, int32_t ARunIndex, int32_t ASplitOffset) override;
  void NotifyIntervalsRunJoined(int32_t AParagraphIndex, int32_t AJoinedRunIndex, int32_t ASplitOffset,
                                int32_t ATailRunLength) override;
  void NotifyIntervalsRunMerged(int32_t AParagraphIndex, int32_t ARunIndex, int32_t ADeltaRunLength) override;
  void NotifyIntervalsRunUnmerged(int32_t AParagraphIndex, int32_t ARunIndex,
                                  int32_t ADeltaRunLength) override;

 protected:
  virtual void FixParagraphFramesInTablesCore();

 private:
  template <typename TNotify>
  void NotifyIntervals(TNotify ANotify);
  // Redraw and re-layout of the runs under an interval.
  void ApplyIntervalChanges(const TdxRunInfo& AInterval);

  std::unique_ptr<TdxPreCalculatedNumberingListTexts> FPreCalculatedNumberingListTexts;
  std::unique_ptr<TdxBookmarkCollection> FBookmarks;
  std::unique_ptr<TdxRangeEditableChecker> FRangeEditableChecker;
  std::unique_ptr<TdxRangePermissionCollection> FRangePermissions;
  std::unique_ptr<TdxRichEditSpellCheckerManager> FSpellCheckerManager;
  std::unique_ptr<TdxTableCollection> FTables;
  std::unique_ptr<TdxTableCellsManager> FMyTables;
  std::unique_ptr<TdxCustomMarkCollection> FCustomMarks;
  std::unique_ptr<TdxTextBoxContentTypeList> FTextBoxes;
  std::unique_ptr<TdxNumberingListCalculatorCache> FCalculatorCache;  // counters change while read
  std::unique_ptr<TdxLayoutDependentTextInserter> FLayoutDependentTextInserter;
  std::unique_ptr<TdxFootNoteRunInserter> FFootNoteRunInserter;
  std::unique_ptr<TdxEndNoteRunInserter> FEndNoteRunInserter;
  std::unique_ptr<TdxVisibleTextFilterBase> FNavigationVisibleTextFilter;
  std::unique_ptr<IdxFieldUpdater> FFieldUpdater;
  bool FSuppressTableIntegrityCheck = false;
  bool FShouldForceUpdateIntervals = true;
};

// The empty last paragraph of a piece table taken out, its count before given: the paragraph
// before ends the text with the last paragraph's mark. Undone and redone as one item.
class TdxRemoveLastParagraphHistoryItem : public TdxCompositeHistoryItem {
 public:
  explicit TdxRemoveLastParagraphHistoryItem(TdxPieceTable* APieceTable)
      : TdxCompositeHistoryItem(APieceTable) {}

  int32_t OriginalParagraphCount() const { return FOriginalParagraphCount; }
  void SetOriginalParagraphCount(int32_t AValue) { FOriginalParagraphCount = AValue; }
  // A count that is not the table's paragraph count, or below 2, raises the invalid-value error
  // before anything changes.
  void Execute() override;

 private:
  int32_t FOriginalParagraphCount = 0;
};

// What a reader may create in the document, by its capabilities.
namespace dxPieceTable {
bool IsNumberingAllowed(const TdxDocumentModel& ADocumentModel);
bool IsMultiLevelNumberingAllowed(const TdxDocumentModel& ADocumentModel);
bool IsBulletedNumberingAllowed(const TdxDocumentModel& ADocumentModel);
bool IsSimpleNumberingAllowed(const TdxDocumentModel& ADocumentModel);
bool IsOnlyBulletedNumberingAllowed(const TdxDocumentModel& ADocumentModel);
bool IsOnlySimpleNumberingAllowed(const TdxDocumentModel& ADocumentModel);
bool IsHyperlinksAllowed(const TdxDocumentModel& ADocumentModel);
bool IsInlinePicturesAllowed(const TdxDocumentModel& ADocumentModel);
// Whether a section's columns differ from the document's default columns in their count,
// spacing, equal widths or separator line; what a reader writes of them depends on it.
bool SectionColumnsDifferFromDefault(const TdxSectionColumns& AColumns,
                                     const TdxDocumentModel& ADocumentModel);
}  // namespace dxPieceTable
