#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/DocumentModelStructureChangedListener.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/DeleteContentOperation.h"
#include "richedit/model/utils/ChunkedStringBuilder.h"

class TdxField;
class TdxFieldCollectionBase;
class TdxHistoryItem;
class TdxHyperlinkInfo;
class TdxHyperlinkInfoCollection;
class IdxInlineCustomObject;
class TdxInlineCustomObjectRun;
class TdxInlinePictureRun;
class TdxOfficeImage;
class TdxMergedCharacterProperties;
class TdxInputPosition;
class TdxObjectInserter;
class TdxParagraphInserter;
class TdxRunPropertyModifierBase;
class TdxSimpleDocumentModel;
class TdxSimpleTextRunsDeletedHistoryItem;
class TdxTextRunInsertedHistoryItem;
class TdxVisibleTextFilterBase;

// What the last insertion of one kind left, so that the next insertion at the same place can
// lengthen the run instead of making a new one.
class TdxLastInsertedRunInfoBase {
 public:
  virtual ~TdxLastInsertedRunInfoBase() = default;
  virtual void Reset(TdxSimplePieceTable* APieceTable) {
    FPieceTable = APieceTable;
    FRun = nullptr;
    FRunIndex = -1;
    FHistoryItem = nullptr;
  }
  TdxHistoryItem* HistoryItem() const { return FHistoryItem; }
  void SetHistoryItem(TdxHistoryItem* AValue) { FHistoryItem = AValue; }
  TdxSimplePieceTable* PieceTable() const { return FPieceTable; }
  TdxTextRunBase* Run() const { return FRun; }
  void SetRun(TdxTextRunBase* AValue) { FRun = AValue; }
  int32_t RunIndex() const { return FRunIndex; }
  void SetRunIndex(int32_t AValue) { FRunIndex = AValue; }

 private:
  TdxHistoryItem* FHistoryItem = nullptr;      // not owned
  TdxSimplePieceTable* FPieceTable = nullptr;  // not owned
  TdxTextRunBase* FRun = nullptr;              // not owned
  int32_t FRunIndex = -1;
};

class TdxLastInsertedRunInfo : public TdxLastInsertedRunInfoBase {
 public:
  void Reset(TdxSimplePieceTable* APieceTable) override {
    TdxLastInsertedRunInfoBase::Reset(APieceTable);
    FLogPosition = -1;
  }
  // The log position just after the text inserted last; -1 after a reset, so nothing merges.
  int32_t LogPosition() const { return FLogPosition; }
  void SetLogPosition(int32_t AValue) { FLogPosition = AValue; }

 private:
  int32_t FLogPosition = -1;
};

class TdxLastInsertedInlinePictureRunInfo : public TdxLastInsertedRunInfoBase {};
class TdxLastInsertedSeparatorRunInfo : public TdxLastInsertedRunInfoBase {};

// The text store of one content part: a flat run list, the paragraph tree and the append-only
// text buffer. Every structural change goes through undoable history items and is passed on to
// the document model.
class TdxSimplePieceTable : public TdxCustomPieceTable, public IdxDocumentModelStructureChangedListener {
 public:
  // Characters that stand for runs in the text buffer.
  static constexpr Char ParagraphMark = 13;
  static constexpr Char SectionMark = 29;
  static constexpr Char SeparatorMark = u'|';
  static constexpr Char FieldCodeStartMark = u'{';
  static constexpr Char FieldCodeEndMark = u'}';
  static constexpr Char FieldResultEndMark = 0x203A;

  TdxSimplePieceTable(TdxCustomDocumentModel* ADocumentModel, TdxContentTypeBase* AContentType);
  ~TdxSimplePieceTable() override;

  TdxSimpleDocumentModel* SimpleDocumentModel() const;
  TdxSimpleParagraphCollection* Paragraphs() const {
    return static_cast<TdxSimpleParagraphCollection*>(TdxCustomPieceTable::Paragraphs());
  }
  TdxTextRunCollection* Runs() const {
    return static_cast<TdxTextRunCollection*>(TdxCustomPieceTable::Runs());
  }
  TdxChunkedStringBuilder& TextBuffer() { return FTextBuffer; }
  const TdxChunkedStringBuilder& TextBuffer() const { return FTextBuffer; }
  TdxLastInsertedRunInfo& LastInsertedRunInfo() const;
  TdxLastInsertedInlinePictureRunInfo& LastInsertedInlinePictureRunInfo() const;
  TdxLastInsertedSeparatorRunInfo& LastInsertedSeparatorRunInfo() const;
  // Brings the fields up to date with any run splits or joins still noted (see
  // BeginDeferredFieldRunShifts) before handing them out.
  TdxFieldCollectionBase& Fields() const {
    if (!FDeferredFieldSplits.empty() || !FDeferredFieldJoins.empty()) ApplyDeferredFieldRunShifts();
    if (FDeferredFieldRemovals > 0) ApplyDeferredFieldRemovals();
    return *FFields;
  }
  TdxHyperlinkInfoCollection& HyperlinkInfos() const { return *FHyperlinkInfos; }

  int32_t DocumentStartLogPosition() const override { return 0; }
  int32_t DocumentEndLogPosition() const override;
  bool IsEmpty() const override;
  void AddPieceTables(std::vector<TdxCustomPieceTable*>& AResult, bool AIncludeUnreferenced) override;
  void Clear() override;
  bool CanEditRange(int32_t, int32_t) const override { return true; }
  void ResetParagraphs(int32_t AFrom, int32_t ATo) override;
  void ResetFormattingCaches(TdxResetFormattingCacheType AResetFormattingCacheType);
  // The filter in force; replaced by SetShowHiddenText, so callers must not keep it across it.
  TdxVisibleTextFilterBase* VisibleTextFilter() const { return FVisibleTextFilter.get(); }
  virtual void SetShowHiddenText(bool AValue);
  // Spell checking of this part starts again; the full piece table's spell-check intervals do it.
  virtual void InitializeUncheckedInterval() {}
  virtual std::unique_ptr<TdxSimpleParagraph> CreateParagraph();
  virtual std::unique_ptr<TdxSimpleTextRunsDeletedHistoryItem> CreateTextRunsDeletedHistoryItem();
  // The delete operation that repairs fields, bookmarks and tables belongs to the full piece
  // table; this layer raises "Not implemented".
  virtual std::unique_ptr<TdxDeleteContentOperationBase> CreateDeleteContentOperation();

  // Text queries.
  String GetRunText(int32_t ARunIndex) const;
  String GetRunPlainText(int32_t ARunIndex) const;
  String GetRunNonEmptyText(int32_t ARunIndex) const { return GetRunText(ARunIndex); }
  String GetTextFromSingleRun(const TdxFormatterPosition& AStartPos,
                              const TdxFormatterPosition& AEndPos) const;
  // The plain text of a log range; paragraph marks read as "\r".
  String GetPlainText(int32_t ALogPosition, int32_t ALength) const;

  // Insertion commands: each runs in the document's update bracket and one history transaction.
  void InsertText(int32_t ALogPosition, const String& AText, bool AForceVisible = false);
  void InsertText(TdxInputPosition& APosition, const String& AText, bool AForceVisible = false);
  void InsertPlainText(int32_t ALogPosition, const String& AText, bool AForceVisible = false);
  // Typed plain text: every piece and every paragraph mark gets the position's formatting, and
  // the position moves behind what was inserted.
  void InsertPlainText(TdxInputPosition& APosition, const String& AText);
  TdxSimpleParagraph* InsertParagraph(int32_t ALogPosition, bool AForceVisible = false);
  TdxSimpleParagraph* InsertParagraph(TdxInputPosition& AInputPosition, int32_t ALogPosition,
                                      bool AForceVisible = false);
  // Deletes ALength characters from ALogPosition; paragraphs whose mark is deleted join the
  // following paragraph. The final paragraph mark of the piece table is never deleted.
  void DeleteContent(int32_t ALogPosition, int32_t ALength);
  // Inserts AText (as plain text) after the ALength characters at APosition, then deletes them:
  // one undo step. A negative position raises "position %d".
  void ReplaceText(int32_t APosition, int32_t ALength, const String& AText);

  // Core operations (an update bracket must be open).
  int32_t InsertObjectCore(TdxObjectInserter& AInserter, int32_t AParagraphIndex, int32_t ALogPosition,
                           bool AForceVisible);
  // The run ARunIndex starts at ALogPosition, as a caller that keeps the runs' positions knows:
  // the insertions at that position in that run's paragraph start from it rather than seeking it
  // through the paragraph, until ForgetKnownRunStart (the caller's edit is over) or until the run
  // is no longer at that index. Fields nested in one paragraph of many runs each sought half of
  // them for their result.
  void SetKnownRunStart(int32_t ALogPosition, int32_t ARunIndex);
  void ForgetKnownRunStart() { FKnownRunStart = {}; }
  void InsertTextCore(TdxInputPosition& APos, const String& AText, bool AForceVisible);
  // The text into the run it merges with or into a new one, the run's formatting left as it is
  // (a load gives it the position's formatting itself); the position is not moved. The run that
  // holds the text. A caller that knows the paragraph of the position's log position (a load
  // inserting at the text's end, in the last paragraph) passes it as AParagraphIndex, saving the
  // search for it; -1 searches.
  TdxTextRunBase* InsertTextCoreUnformatted(TdxInputPosition& APos, const String& AText, bool AForceVisible,
                                            int32_t AParagraphIndex = -1);
  void InsertTextCore(int32_t AParagraphIndex, int32_t ALogPosition, const String& AText, bool AForceVisible);
  void InsertTextCore(int32_t AParagraphIndex, int32_t ALogPosition, Char AText, bool AForceVisible);
  void InsertTextCoreWithoutSplit(int32_t AParagraphIndex, int32_t ALogPosition, const String& AText,
                                  bool AForceVisible);
  int32_t InsertParagraphCore(int32_t AParagraphIndex, int32_t ALogPosition, bool AForceVisible);
  int32_t InsertParagraphCore(TdxInputPosition& APos);
  // A load's appends at the text's end (APos, ALogPosition: the position of the final paragraph
  // mark), while the document's content is being set: the runs, paragraphs and notices of the
  // inserts above at that place, without their undo steps (nothing loaded can be undone) and
  // without looking the place up. The text merges into the run appended last as an insert's
  // would; its formatting, and the mark's, is the caller's to give; the position is not moved.
  // The caller reports the change once, when the load is done.
  TdxTextRunBase* AppendTextOnLoad(TdxInputPosition& APos, const String& AText);
  // The index of the new paragraph mark's run; the new paragraph is the one before the last.
  int32_t AppendParagraphOnLoad(int32_t ALogPosition);
  // Grows the run last appended on load by the ALength characters just added to the buffer, as
  // merged text does.
  void GrowRunAppendedOnLoad(int32_t ALogPosition, int32_t ALength);
  int32_t InsertSeparatorTextRunCore(int32_t AParagraphIndex, int32_t ALogPosition);
  // At an input position: the separator gets the position's formatting and the position moves
  // behind it.
  int32_t InsertSeparatorTextRunCore(TdxInputPosition& APos);
  void DeleteContentCore(int32_t ALogPosition, int32_t ALength);
  // Runs a bulk edit during which the piece table's intervals, where it has any, take the
  // shifts of the edit at once rather than one notification at a time.
  virtual void RunWithDeferredIntervalShifts(const std::function<void()>& AAction) { AAction(); }

  // Inline pictures and custom objects: the commands check the position and the scales (percent,
  // above 0) and run in the update bracket and one history transaction; the cores need an open
  // bracket. Each returns the new run.
  TdxInlinePictureRun* InsertInlinePicture(int32_t ALogPosition, const TdxOfficeImage& AImage,
                                           float AScaleX = 100, float AScaleY = 100,
                                           bool AForceVisible = false);
  TdxInlineCustomObjectRun* InsertInlineCustomObject(int32_t ALogPosition,
                                                     std::shared_ptr<IdxInlineCustomObject> AObject,
                                                     float AScaleX = 100, float AScaleY = 100,
                                                     bool AForceVisible = false);
  TdxInlinePictureRun* InsertInlineImageCore(int32_t AParagraphIndex, int32_t ALogPosition,
                                             const TdxOfficeImage& AImage, float AScaleX, float AScaleY,
                                             bool AUseScreenDpi, bool AForceVisible);
  TdxInlineCustomObjectRun* InsertInlineCustomObjectCore(int32_t AParagraphIndex, int32_t ALogPosition,
                                                         std::shared_ptr<IdxInlineCustomObject> AObject,
                                                         float AScaleX, float AScaleY, bool AForceVisible);

  // Fields. Run indices and fields from outside are checked: a bad one raises the invalid-value
  // error, never a read out of bounds.
  using TdxFieldPredicate = std::function<bool(const TdxField&)>;
  // The index of the first field whose last run is at or after ARunIndex when its last run is
  // ARunIndex or it is not the last field; otherwise the complement of the field count.
  int32_t FindFieldIndexByRunIndexCore(int32_t ARunIndex) const;
  // The innermost field holding the run that APredicate accepts, or a negative value.
  int32_t FindFieldIndexByRunIndex(int32_t ARunIndex, const TdxFieldPredicate& APredicate = nullptr) const;
  TdxField* FindFieldByRunIndex(int32_t ARunIndex) const;
  TdxField* GetHyperlinkField(int32_t ARunIndex) const;
  bool IsHyperlinkField(const TdxField* AField) const;
  const TdxHyperlinkInfo& GetHyperlinkInfo(const TdxField& AField) const;
  std::vector<TdxField*> GetHyperlinkFields(int32_t AStart, int32_t AEnd) const;
  std::vector<int32_t> GetChildFieldIndexes(const TdxField& AField) const;
  int32_t GetInsertIndex(const TdxField& AField) const;
  std::unique_ptr<TdxRunInfo> GetFieldResultRunInfo(const TdxField& AField) const;
  std::unique_ptr<TdxRunInfo> GetFieldRunInfo(const TdxField& AField) const;

  // The field marks: each returns the new run's index.
  int32_t InsertFieldCodeStartRunCore(int32_t AParagraphIndex, int32_t ALogPosition, bool AForceVisible);
  int32_t InsertFieldCodeEndRunCore(int32_t AParagraphIndex, int32_t ALogPosition, bool AForceVisible);
  int32_t InsertFieldResultEndRunCore(int32_t AParagraphIndex, int32_t ALogPosition, bool AForceVisible);
  int32_t InsertFieldCodeStartRunCore(TdxInputPosition& APos);
  int32_t InsertFieldCodeEndRunCore(TdxInputPosition& APos);
  int32_t InsertFieldResultEndRunCore(TdxInputPosition& APos);

  // What the field commands build on: the field itself when it is one of this piece table's
  // (else the invalid-value error); the refusal of marks before the characters at ACodeStart,
  // ACodeEnd and AResultEnd that would cut a field in two (a new field holds each field it meets
  // whole, in its code or its result, or lies whole in one part of it); and the new field over
  // three inserted marks, added through the history.
  TdxField* CheckField(TdxField* AField) const;
  void CheckFieldPlacement(int32_t ACodeStart, int32_t ACodeEnd, int32_t AResultEnd) const;
  TdxField* AddFieldForMarks(int32_t ACodeStart, int32_t ACodeEnd, int32_t AResultEnd);

  // Fields never cross a table cell's edge: CreateField and CreateFieldWithResult refuse such a
  // range with the invalid-value error.
  // A field whose code is the ALength characters at ALogPosition, with an empty result.
  TdxField* CreateField(int32_t ALogPosition, int32_t ALength, bool AForceVisible = false);
  // A field whose code is the text from AStartCode to AEndCode (exclusive) and whose result is
  // the AResultLength characters after it.
  TdxField* CreateFieldWithResult(int32_t AStartCode, int32_t AEndCode, int32_t AResultLength,
                                  bool AForceVisible = false);
  // Removes the field with its code and marks; the result stays as plain text. Over table cells the
  // code goes as a deletion of text would: tables it holds whole go, marks a cell needs stay.
  void DeleteFieldWithoutResult(TdxField* AField);
  // Removes the field object (and its hyperlink info); the runs stay.
  void RemoveField(TdxField* AField);
  void ToggleFieldCodes(TdxField* AField);
  void ToggleAllFieldCodes(bool AShowCodes);
  void ToggleFieldLocked(TdxField* AField);
  void ReplaceFieldCodeText(TdxField* AField, const String& AText);
  void ReplaceFieldResultText(TdxField* AField, const String& AText);
  virtual void InsertFieldSymbolResult(int32_t, Char) {}

  // Hyperlinks: fields with an info under their index.
  TdxField* CreateHyperlink(int32_t APosition, int32_t ALength, const TdxHyperlinkInfo& AInfo,
                            bool AForceVisible = false);
  TdxField* CreateHyperlinkField(int32_t AStart, int32_t ALength, const TdxHyperlinkInfo& AInfo,
                                 bool AForceVisible = false);
  TdxHyperlinkInfo* InsertHyperlinkInfo(int32_t AFieldIndex, const TdxHyperlinkInfo& AInfo);
  void RemoveHyperlinkInfo(int32_t AFieldIndex);
  void ReplaceHyperlinkInfo(int32_t AFieldIndex, const TdxHyperlinkInfo& ANewInfo);
  void ModifyHyperlinkCode(TdxField* AField, const TdxHyperlinkInfo& AInfo);
  void UpdateHyperlinkFieldCode(TdxField* AField);
  void ModifyHyperlinkResult(TdxField* AField, const String& AResult);
  void DeleteHyperlink(TdxField* AField);
  void ApplyHyperlinkStyle(const TdxRunInfo* ARunInfo, bool AApplyDefaultHyperlinkStyle);
  void ApplyHyperlinkStyle(TdxField* AHyperlink, bool AApplyDefaultHyperlinkStyle);
  void ApplyEmptyStyle(const TdxMergedCharacterProperties& ASource, const TdxRunInfo& ARunInfo);

  // A field that loses one of its marks is no field any more: removed before its marks go.
  void RemoveFieldsWithMarksInRuns(int32_t AFirstRunIndex, int32_t ALastRunIndex);
  // Keeps the fields' run intervals in step with a run inserted (+1) or removed (-1) at ARunIndex.
  void ShiftFieldRunIndices(int32_t ARunIndex, int32_t ADelta);
  // Splitting or joining runs moves no text, yet each split or join would visit every field
  // after it. Between these calls splits made front to back, and joins made back to front, are
  // only noted, and the fields move once when the outermost bracket closes (or when anything
  // reads them through Fields()), exactly as the single shifts would have moved them. Any other
  // change, or a split or join out of that order, first brings the fields up to date. A field
  // held by pointer from before the bracket shows stale run indices until then. Brackets nest.
  void BeginDeferredFieldRunShifts() { ++FDeferredFieldShiftDepth; }
  void EndDeferredFieldRunShifts();
  // A deletion removes runs one by one, and each removal would visit every field after it. Between
  // these calls the runs removed from the block AFirstRunIndex..ALastRunIndex (which no field may
  // have a mark in) are only counted: no field bound lies inside the block but at its first run,
  // so each bound behind the block moves back by that count and every other stays, exactly as
  // the single shifts would have moved them. The fields are brought up to date when the bracket
  // closes or anything reads them through Fields(). Brackets do not nest.
  void BeginDeferredFieldRemovals(int32_t AFirstRunIndex, int32_t ALastRunIndex);
  void EndDeferredFieldRemovals();
  // Whether deletions count their removals at all; tests compare both ways on twin documents.
  void SetFieldRemovalsDeferrable(bool AValue) { FFieldRemovalsDeferrable = AValue; }

  // Run surgery; each change is one history item in its own transaction.
  void SplitTextRun(int32_t AParagraphIndex, int32_t ARunIndex, int32_t AOffset);
  void JoinTextRuns(int32_t AParagraphIndex, int32_t AFirstRunIndex);
  std::unique_ptr<TdxRunInfo> ObtainAffectedRunInfo(int32_t ALogPositionStart, int32_t ALength);
  void ApplyRunModifier(const TdxRunInfo& ARunInfo, TdxRunPropertyModifierBase& AModifier);
  void JoinEqualRuns(const TdxRunInfo& ARunInfo);
  void SplitTextRunByCharset(int32_t ARunIndex);
  // Whether ASecond's text starts in the buffer right where AFirst's ends: only such runs join.
  static bool AreAdjacentInBuffer(const TdxRunBase& AFirst, const TdxRunBase& ASecond);

  // The innermost table cell that holds the paragraph; a simple piece table holds no tables.
  virtual const TdxTableCell* GetParagraphTableCell(int32_t) const { return nullptr; }

  // IdxDocumentModelStructureChangedListener: brings this piece table up to date, then tells
  // the document model.
  void OnParagraphInserted(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                           int32_t ARunIndex, const TdxTableCell* ACell, bool AIsParagraphMerged,
                           int32_t AActualParagraphIndex, int32_t AHistoryNotificationId) override;
  void OnParagraphRemoved(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                          int32_t ARunIndex, int32_t AHistoryNotificationId) override;
  void OnParagraphMerged(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                         int32_t ARunIndex, int32_t AHistoryNotificationId) override;
  void OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ANewRunIndex,
                     int32_t ALength, int32_t AHistoryNotificationId) override;
  void OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                    int32_t ALength, int32_t AHistoryNotificationId) override;
  void OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                  int32_t ASplitOffset) override;
  void OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t AJoinedRunIndex,
                   int32_t ASplitOffset, int32_t ATailRunLength) override;
  void OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                   int32_t ADeltaRunLength) override;
  void OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                     int32_t ADeltaRunLength) override;
  void OnFieldRemoved(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) override;
  void OnFieldInserted(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) override;
  void OnBeginMultipleRunSplit(TdxCustomPieceTable* APieceTable) override;
  void OnEndMultipleRunSplit(TdxCustomPieceTable* APieceTable) override;

 protected:
  // Hooks of the structure handlers for what a piece table keeps beside its runs: the interval
  // hook (bookmarks, permissions, spell-check intervals) runs first and is skipped while content
  // is set unless the document forces it; the core hook always runs.
  virtual void NotifyIntervalsParagraphInserted(int32_t, int32_t, int32_t, const TdxTableCell*, bool, int32_t,
                                                int32_t) {}
  virtual void OnParagraphInsertedCore(int32_t, int32_t, int32_t, const TdxTableCell*, bool, int32_t,
                                       int32_t) {}
  virtual void NotifyIntervalsParagraphRemoved(int32_t, int32_t, int32_t, int32_t) {}
  virtual void OnParagraphRemovedCore(int32_t, int32_t, int32_t, int32_t) {}
  virtual void NotifyIntervalsParagraphMerged(int32_t, int32_t, int32_t, int32_t) {}
  virtual void OnParagraphMergedCore(int32_t, int32_t, int32_t, int32_t) {}
  virtual void NotifyIntervalsRunInserted(int32_t, int32_t, int32_t, int32_t) {}
  virtual void OnRunInsertedCore(int32_t, int32_t, int32_t, int32_t) {}
  virtual void NotifyIntervalsRunRemoved(int32_t, int32_t, int32_t, int32_t) {}
  virtual void OnRunRemovedCore(int32_t, int32_t, int32_t, int32_t) {}
  virtual void NotifyIntervalsRunSplit(int32_t, int32_t, int32_t) {}
  virtual void OnRunSplitCore(int32_t, int32_t, int32_t) {}
  virtual void NotifyIntervalsRunJoined(int32_t, int32_t, int32_t, int32_t) {}
  virtual void OnRunJoinedCore(int32_t, int32_t, int32_t, int32_t) {}
  virtual void NotifyIntervalsRunMerged(int32_t, int32_t, int32_t) {}
  virtual void OnRunMergedCore(int32_t, int32_t, int32_t) {}
  virtual void NotifyIntervalsRunUnmerged(int32_t, int32_t, int32_t) {}
  virtual void OnRunUnmergedCore(int32_t, int32_t, int32_t) {}
  virtual void OnFieldInsertedCore(int32_t) {}
  virtual void OnFieldRemovedCore(int32_t) {}
  bool ShouldNotifyIntervals() const;

  std::unique_ptr<TdxParagraphBaseCollection> CreateParagraphCollection() override;
  std::unique_ptr<TdxRunCollection> CreateRunCollection() override;
  virtual std::unique_ptr<TdxObjectInserter> CreateTextInserter();
  virtual std::unique_ptr<TdxFieldCollectionBase> CreateFieldCollection();
  // A derived table's constructor calls this: while the base was built, its own override of
  // CreateTextInserter could not be reached.
  void RecreateTextInserter();

 private:
  // A command runs in the document's update bracket and one history transaction, both closed on
  // every way out; the first error reaches the caller.
  template <typename TBody>
  decltype(auto) RunCommand(TBody&& ABody) {
    TdxCustomDocumentModel* model = DocumentModel();
    return model->RunInUpdate(
        [&]() -> decltype(auto) { return TdxHistoryTransaction::Run(model->History(), ABody); });
  }
  // The paragraph that holds the input position's log position, written back into the position.
  int32_t InputPositionParagraphIndex(TdxInputPosition& APos) const;
  void ShiftParagraphsAfterChange(int32_t AParagraphIndex, int32_t ADeltaLength, int32_t ADeltaRunIndex);
  // The field side of a run split at ARunIndex (ADelta 1) or a join onto ARunIndex (ADelta -1):
  // noted inside a deferral bracket, applied at once outside it.
  void ShiftFieldRunIndicesForSplitOrJoin(int32_t ARunIndex, int32_t ADelta);
  // Moves every field by the noted splits or joins and forgets them; logically const, since the
  // fields only reach where the edits already put them.
  void ApplyDeferredFieldRunShifts() const;
  void ApplyDeferredFieldRemovals() const;
  void DeleteRunsInParagraph(int32_t AParagraphIndex, int32_t AFirstRunIndex, int32_t ACount);
  template <typename TInserter>
  int32_t InsertFieldMarkRunCore(Char AMark, int32_t AParagraphIndex, int32_t ALogPosition,
                                 bool AForceVisible);
  template <typename TInserter>
  int32_t InsertFieldMarkRunCore(Char AMark, TdxInputPosition& APos);

  struct TKnownRunStart {
    int32_t LogPosition = -1;
    int32_t RunIndex = -1;
    const TdxRunBase* Run = nullptr;
  };
  // The run start a position is sought from; the run names it as much as its index does.
  int32_t FindRunStartFromKnown(const TdxParagraphBase* AParagraph, int32_t ALogPosition,
                                int32_t& ARunIndex) const;
  TKnownRunStart FKnownRunStart;
  int32_t FLastDeltaLength = 0;
  int32_t FLastDeltaRunIndex = 0;
  int32_t FLastShiftedParagraphIndex = -1;
  int32_t FMultipleRunSplitCount = 0;
  TdxChunkedStringBuilder FTextBuffer;
  std::unique_ptr<TdxFieldCollectionBase> FFields;  // read through Fields(), which applies noted shifts
  int32_t FDeferredFieldShiftDepth = 0;
  // Runs split, numbered as before the bracket's first split (non-decreasing), and the run, as
  // numbered now, that the last split left as its tail.
  mutable std::vector<int32_t> FDeferredFieldSplits;
  int32_t FLastFieldSplitTailRunIndex = -1;
  mutable std::vector<int32_t> FDeferredFieldJoins;  // runs joined onto, strictly descending
  bool FFieldRemovalsDeferrable = true;
  bool FDeferringFieldRemovals = false;
  // The block whose removed runs are counted, as the fields number it, and the count.
  mutable int32_t FDeferredFieldRemovalFirst = 0;
  mutable int32_t FDeferredFieldRemovalLast = -1;
  mutable int32_t FDeferredFieldRemovals = 0;
  std::unique_ptr<TdxHyperlinkInfoCollection> FHyperlinkInfos;
  std::unique_ptr<TdxObjectInserter> FTextInserter;
  std::unique_ptr<TdxParagraphInserter> FParagraphInserter;
  std::unique_ptr<TdxVisibleTextFilterBase> FVisibleTextFilter;
};
