/*
 * Declares a purely abstract set of callbacks, so a listener class must override each of them
 * before it can be instantiated. Every notification names the piece table first and then locates
 * the change by plain indexes, not by paragraph, run or field objects. The paragraph calls and the
 * run insert and remove calls also carry a history notification id; the split, join, merge,
 * unmerge and field calls do not.
 */
#pragma once

#include <cstdint>

class TdxCustomPieceTable;
class TdxTableCell;

// Structure notifications of a piece table: its own intervals, the document model, the deferred
// changes, the selection and other position holders listen to them.
class IdxDocumentModelStructureChangedListener {
 public:
  virtual ~IdxDocumentModelStructureChangedListener() = default;
  // ACell points to a const cell, so a listener can read it but not change it through this
  // argument.
  virtual void OnParagraphInserted(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                   int32_t AParagraphIndex, int32_t ARunIndex, const TdxTableCell* ACell,
                                   bool AIsParagraphMerged, int32_t AActualParagraphIndex,
                                   int32_t AHistoryNotificationId) = 0;
  virtual void OnParagraphRemoved(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                  int32_t AParagraphIndex, int32_t ARunIndex,
                                  int32_t AHistoryNotificationId) = 0;
  virtual void OnParagraphMerged(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                 int32_t AParagraphIndex, int32_t ARunIndex,
                                 int32_t AHistoryNotificationId) = 0;
  virtual void OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ANewRunIndex,
                             int32_t ALength, int32_t AHistoryNotificationId) = 0;
  virtual void OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                            int32_t ALength, int32_t AHistoryNotificationId) = 0;
  virtual void OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                          int32_t ASplitOffset) = 0;
  virtual void OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t AJoinedRunIndex,
                           int32_t ASplitOffset, int32_t ATailRunLength) = 0;
  virtual void OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                           int32_t ADeltaRunLength) = 0;
  virtual void OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                             int32_t ADeltaRunLength) = 0;
  // The two field calls pass only an index, with no paragraph or run position.
  virtual void OnFieldRemoved(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) = 0;
  virtual void OnFieldInserted(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) = 0;
  // Neither this call nor OnEndMultipleRunSplit says which runs are concerned or how many.
  virtual void OnBeginMultipleRunSplit(TdxCustomPieceTable* APieceTable) = 0;
  virtual void OnEndMultipleRunSplit(TdxCustomPieceTable* APieceTable) = 0;
};
