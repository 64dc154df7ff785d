#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TdxCustomPieceTable;

// A place in a piece table: its log position with the paragraph and run that hold it and the
// run's start, kept together so that code can move through the text without searching again.
struct TdxDocumentModelPosition {
  TdxDocumentModelPosition() = default;
  explicit TdxDocumentModelPosition(TdxCustomPieceTable* APieceTable) : FPieceTable(APieceTable) {}

  int32_t LogPosition() const { return FLogPosition; }
  void SetLogPosition(int32_t AValue) { FLogPosition = AValue; }
  int32_t ParagraphIndex() const { return FParagraphIndex; }
  void SetParagraphIndex(int32_t AValue) { FParagraphIndex = AValue; }
  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  int32_t RunIndex() const { return FRunIndex; }
  void SetRunIndex(int32_t AValue) { FRunIndex = AValue; }
  int32_t RunStartLogPosition() const { return FRunStartLogPosition; }
  void SetRunStartLogPosition(int32_t AValue) { FRunStartLogPosition = AValue; }

  // Copies everything but the piece table.
  void CopyFrom(const TdxDocumentModelPosition& APos);
  void Update();
  void Invalidate() { FLogPosition = INT32_MIN; }
  bool IsValidPosition() const { return FLogPosition != INT32_MIN; }
  int32_t GetHashCode() const { return FLogPosition; }
  int32_t GetRunOffset() const { return FLogPosition - FRunStartLogPosition; }
  int32_t GetRunEndLogPosition() const;

  void SetParagraphStart(int32_t AParagraphIndex);
  void SetParagraphEnd(int32_t AParagraphIndex);
  void SetRunStart(int32_t ARunIndex);
  void SetRunEnd(int32_t ARunIndex);

  static TdxDocumentModelPosition Null() {
    TdxDocumentModelPosition result;
    result.Invalidate();
    return result;
  }
  static TdxDocumentModelPosition MaxValue() {
    TdxDocumentModelPosition result;
    result.FLogPosition = INT32_MAX;
    return result;
  }
  static TdxDocumentModelPosition FromParagraphStart(TdxCustomPieceTable* APieceTable,
                                                     int32_t AParagraphIndex);
  static TdxDocumentModelPosition FromParagraphEnd(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex);
  static TdxDocumentModelPosition FromRunStart(TdxCustomPieceTable* APieceTable, int32_t ARunIndex);
  static TdxDocumentModelPosition FromRunEnd(TdxCustomPieceTable* APieceTable, int32_t ARunIndex);
  static TdxDocumentModelPosition FromDocumentEnd(TdxCustomPieceTable* APieceTable);
  static TdxDocumentModelPosition LogPositionToModelPosition(TdxCustomPieceTable* APieceTable,
                                                             int32_t ALogPosition);
  static TdxDocumentModelPosition MoveForward(const TdxDocumentModelPosition& APos);
  static TdxDocumentModelPosition MoveBackward(const TdxDocumentModelPosition& APos);

  void MoveForwardCore();
  void MoveBackwardCore();

  // Positions compare by log position only.
  bool operator==(const TdxDocumentModelPosition& AOther) const {
    return FLogPosition == AOther.FLogPosition;
  }
  auto operator<=>(const TdxDocumentModelPosition& AOther) const {
    return FLogPosition <=> AOther.FLogPosition;
  }

 private:
  int32_t FLogPosition = 0;
  int32_t FParagraphIndex = 0;
  TdxCustomPieceTable* FPieceTable = nullptr;  // not owned
  int32_t FRunIndex = 0;
  int32_t FRunStartLogPosition = 0;
};

// The layout's address of a character: a run, an offset in it and a box (which equality and
// order ignore).
struct TdxFormatterPosition {
  TdxFormatterPosition() = default;
  TdxFormatterPosition(int32_t ARunIndex, int32_t AOffset, int32_t ABoxIndex)
      : BoxIndex(ABoxIndex), Offset(AOffset), RunIndex(ARunIndex) {}
  void Init(int32_t ARunIndex, int32_t AOffset, int32_t ABoxIndex) {
    RunIndex = ARunIndex;
    Offset = AOffset;
    BoxIndex = ABoxIndex;
  }
  static TdxFormatterPosition MaxValue() { return TdxFormatterPosition(INT32_MAX, INT32_MAX, 0); }
  void OffsetRunIndex(int32_t ADelta) { RunIndex += ADelta; }

  bool operator==(const TdxFormatterPosition& AOther) const {
    return RunIndex == AOther.RunIndex && Offset == AOther.Offset;
  }
  auto operator<=>(const TdxFormatterPosition& AOther) const {
    if (RunIndex != AOther.RunIndex) return RunIndex <=> AOther.RunIndex;
    return Offset <=> AOther.Offset;
  }

  int32_t BoxIndex = 0;
  int32_t Offset = 0;
  int32_t RunIndex = 0;
};

inline bool SameFormatterPosition(const TdxFormatterPosition& A, const TdxFormatterPosition& B) {
  return A == B;
}

// A range of two positions in one piece table.
class TdxRunInfo {
 public:
  explicit TdxRunInfo(TdxCustomPieceTable* APieceTable) : FStart(APieceTable), FEnd(APieceTable) {}

  TdxDocumentModelPosition& Start() { return FStart; }
  const TdxDocumentModelPosition& Start() const { return FStart; }
  TdxDocumentModelPosition& End() { return FEnd; }
  const TdxDocumentModelPosition& End() const { return FEnd; }
  const TdxDocumentModelPosition& NormalizedStart() const { return FEnd < FStart ? FEnd : FStart; }
  const TdxDocumentModelPosition& NormalizedEnd() const { return FStart < FEnd ? FEnd : FStart; }

  std::unique_ptr<TdxRunInfo> Clone() const;
  void CopyFrom(const TdxRunInfo& AValue) {
    FStart.CopyFrom(AValue.FStart);
    FEnd.CopyFrom(AValue.FEnd);
  }
  bool Equals(const TdxRunInfo& AOther) const {
    return FStart.LogPosition() == AOther.FStart.LogPosition() &&
           FEnd.LogPosition() == AOther.FEnd.LogPosition();
  }
  int32_t GetHashCode() const { return FStart.LogPosition() & FEnd.LogPosition(); }

 private:
  TdxDocumentModelPosition FStart;
  TdxDocumentModelPosition FEnd;
};

// Keeps a position (not owned) of one piece table valid across that piece table's structure
// notifications; notifications already applied to the position (same identifier) are skipped.
class TdxDocumentModelPositionAnchor {
 public:
  explicit TdxDocumentModelPositionAnchor(TdxDocumentModelPosition* APos) : FPosition(APos) {}
  // With the not-change list of the position's owner (not owned), which the anchor consults and
  // extends instead of a list of its own: the owner keeps it from one notification to the next.
  TdxDocumentModelPositionAnchor(TdxDocumentModelPosition* APos,
                                 std::vector<int32_t>* ANotChangeNotificationIds)
      : FPosition(APos), FIds(ANotChangeNotificationIds) {}
  TdxDocumentModelPositionAnchor(const TdxDocumentModelPositionAnchor&) = delete;
  TdxDocumentModelPositionAnchor& operator=(const TdxDocumentModelPositionAnchor&) = delete;

  TdxDocumentModelPosition* Position() const { return FPosition; }
  bool PositionChanged() const { return FPositionChanged; }

  void OnParagraphInserted(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                           int32_t AHistoryNotificationId);
  void OnParagraphRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                          int32_t AHistoryNotificationId);
  void OnParagraphMerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                         int32_t AHistoryNotificationId);
  void OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t ANewRunIndex, int32_t ALength,
                     int32_t AHistoryNotificationId);
  void OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t ARunIndex, int32_t ALength,
                    int32_t AHistoryNotificationId);
  void OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t ARunIndex, int32_t ASplitOffset);
  void OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t AJoinedRunIndex, int32_t ASplitOffset,
                   int32_t ATailRunLength);
  void OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t ARunIndex, int32_t ADeltaRunLength);
  void OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t ARunIndex, int32_t ADeltaRunLength);

 private:
  bool Accepts(TdxCustomPieceTable* APieceTable);
  bool IsRemembered(int32_t AId) const;
  void Remember(int32_t AId);

  TdxDocumentModelPosition* FPosition;  // not owned
  bool FPositionChanged = false;
  std::vector<int32_t> FRememberedIds;
  std::vector<int32_t>* FIds = &FRememberedIds;  // own list, or the owner's
};
