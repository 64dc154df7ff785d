#pragma once

#include <memory>
#include <vector>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"

// One change report that reached the document model.
struct TdxReportedChange {
  TdxCustomPieceTable* PieceTable;
  TdxDocumentModelChangeActions Actions;
  int32_t Start;
  int32_t End;
};

// A full document that also keeps every change report for a run range it receives. The model's
// own notifications at the end of an update (modified, content changed) carry no range and are
// not kept.
class TdxRecordingDocumentModel : public TdxDocumentModel {
 public:
  std::vector<TdxReportedChange> Reports;

  void ApplyChangesCore(TdxCustomPieceTable* APieceTable, const TdxDocumentModelChangeActions& AActions,
                        int32_t AStartRunIndex, int32_t AEndRunIndex) override {
    if (AStartRunIndex >= 0) Reports.push_back({APieceTable, AActions, AStartRunIndex, AEndRunIndex});
    TdxDocumentModel::ApplyChangesCore(APieceTable, AActions, AStartRunIndex, AEndRunIndex);
  }
  int32_t UndoCount() const { return History()->CurrentIndex() + 1; }
};

// Character properties that count the change hooks, which owners use to learn of a fake assign.
class TdxProbeCharacterProperties : public TdxCharacterProperties {
 public:
  using TdxCharacterProperties::TdxCharacterProperties;
  int32_t IndexChangingCount = 0;
  int32_t IndexChangedCount = 0;

 protected:
  void OnIndexChanging() override { ++IndexChangingCount; }
  void OnIndexChanged() override { ++IndexChangedCount; }
};

// An owner of character properties on a piece table; it reports no run range of its own.
class TdxTestCharacterOwner : public IdxCharacterPropertiesContainer {
 public:
  explicit TdxTestCharacterOwner(TdxCustomPieceTable* APieceTable)
      : FPieceTable(APieceTable), FProperties(std::make_unique<TdxProbeCharacterProperties>(this)) {}
  ~TdxTestCharacterOwner() override = default;

  TdxProbeCharacterProperties& Properties() { return *FProperties; }
  int32_t ChangedCount = 0;

  TdxCustomPieceTable* PieceTable() const override { return FPieceTable; }
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCharacterPropertiesChangedHistoryItem() override {
    return std::make_unique<TdxIndexChangedHistoryItem>(FPieceTable, FProperties.get());
  }
  void OnCharacterPropertiesChanged() override { ++ChangedCount; }

 private:
  TdxCustomPieceTable* FPieceTable;  // not owned
  std::unique_ptr<TdxProbeCharacterProperties> FProperties;
};

// An owner that knows its run range, as a run or paragraph does.
class TdxTestRangeCharacterOwner : public TdxTestCharacterOwner, public IdxObtainAffectedRangeListener {
 public:
  TdxTestRangeCharacterOwner(TdxCustomPieceTable* APieceTable, int32_t AStart, int32_t AEnd)
      : TdxTestCharacterOwner(APieceTable), FStart(AStart), FEnd(AEnd) {}
  int32_t ListenerCalls = 0;
  void NotifyObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) override {
    ++ListenerCalls;
    AArgs.SetStart(FStart);
    AArgs.SetEnd(FEnd);
  }

 private:
  int32_t FStart;
  int32_t FEnd;
};

class TdxTestParagraphOwner : public IdxParagraphPropertiesContainer, public IdxObtainAffectedRangeListener {
 public:
  explicit TdxTestParagraphOwner(TdxCustomPieceTable* APieceTable)
      : FPieceTable(APieceTable), FProperties(std::make_unique<TdxParagraphProperties>(this)) {}
  ~TdxTestParagraphOwner() override = default;

  TdxParagraphProperties& Properties() { return *FProperties; }
  int32_t ChangedCount = 0;

  TdxCustomPieceTable* PieceTable() const override { return FPieceTable; }
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateParagraphPropertiesChangedHistoryItem() override {
    return std::make_unique<TdxIndexChangedHistoryItem>(FPieceTable, FProperties.get());
  }
  void OnParagraphPropertiesChanged() override { ++ChangedCount; }
  void NotifyObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) override {
    AArgs.SetStart(0);
    AArgs.SetEnd(0);
  }

 private:
  TdxCustomPieceTable* FPieceTable;  // not owned
  std::unique_ptr<TdxParagraphProperties> FProperties;
};
