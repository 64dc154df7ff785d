#include "richedit/model/editing/DocumentModelCopyManager.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "platform/text/Collation.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/BookmarkOptions.h"
#include "richedit/model/editing/DeleteContentOperation.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/FieldsOperation.h"
#include "richedit/model/editing/HistoryItem.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/editing/SectionHistoryItems.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableCommands.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

TdxDocumentModel* FullModel(TdxCustomDocumentModel* AModel) { return static_cast<TdxDocumentModel*>(AModel); }

bool IsMainPieceTable(TdxPieceTable* APieceTable) {
  return APieceTable == APieceTable->DocumentModel()->MainPieceTable();
}

int32_t SectionOfParagraph(TdxPieceTable* APieceTable, int32_t AParagraphIndex) {
  return APieceTable->DocumentModel()->LookupSectionIndexByParagraphIndex(AParagraphIndex);
}

TdxSection& SectionAt(TdxPieceTable* APieceTable, int32_t AIndex) {
  return *APieceTable->DocumentModel()->GetSection(AIndex);
}

int32_t ParagraphFirstRun(TdxPieceTable* APieceTable, int32_t AParagraphIndex) {
  return APieceTable->Paragraphs()->GetItem(AParagraphIndex)->FirstRunIndex();
}

int32_t ParagraphLastRun(TdxPieceTable* APieceTable, int32_t AParagraphIndex) {
  return APieceTable->Paragraphs()->GetItem(AParagraphIndex)->LastRunIndex();
}

// The log position just past the paragraph's mark.
int32_t ParagraphEnd(TdxPieceTable* APieceTable, int32_t AParagraphIndex) {
  const TdxParagraph* paragraph = APieceTable->Paragraphs()->GetItem(AParagraphIndex);
  return paragraph->LogPosition() + paragraph->Length();
}

// A run info over [AStart, AEnd] (both inclusive), on run boundaries already.
TdxRunInfo MakeRunInfo(TdxPieceTable* APieceTable, int32_t AStart, int32_t AEnd) {
  TdxRunInfo info(APieceTable);
  info.Start() = TdxDocumentModelPosition::LogPositionToModelPosition(APieceTable, AStart);
  info.End() = TdxDocumentModelPosition::LogPositionToModelPosition(APieceTable, AEnd);
  return info;
}

}  // namespace

void CopySectionProperties(TdxSection& ATarget, const TdxSection& ASource) { ATarget.CopyFromCore(ASource); }

// Copy managers

TdxSimpleDocumentModelCopyManager::TdxSimpleDocumentModelCopyManager(
    TdxSimplePieceTable* ASourcePieceTable, TdxFormattingCopyOptions AFormattingCopyOptions,
    TdxParagraphNumerationCopyOptions AParagraphNumerationCopyOptions, TdxSimplePieceTable* ATargetPieceTable)
    : TdxCustomDocumentModelCopyManager(ASourcePieceTable, ATargetPieceTable),
      FParagraphNumerationCopyOptions(AParagraphNumerationCopyOptions),
      FFormattingCopyOptions(AFormattingCopyOptions) {}

void TdxSimpleDocumentModelCopyManager::OnTargetRunInserted(const TdxTextRunBase& ASourceRun,
                                                            TdxTextRunBase& ATargetRun) {
  TdxCustomDocumentModelCopyManager::OnTargetRunInserted(ASourceRun, ATargetRun);
  if (FFormattingCopyOptions == TdxFormattingCopyOptions::KeepSourceFormatting &&
      TargetModel()->DocumentCapabilities()->CharacterFormattingAllowed())
    CopyCharacterFormatting(ASourceRun, ATargetRun);
}

void TdxSimpleDocumentModelCopyManager::OnTargetParagraphInserted(const TdxParagraph& ASourceParagraph,
                                                                  TdxParagraph& ATargetParagraph,
                                                                  TdxTextRunBase& ATargetMarkRun,
                                                                  const TdxTextRunBase& ASourceMarkRun) {
  TargetPosition().SetParagraphIndex(TargetPosition().ParagraphIndex() + 1);
  OnTargetRunInserted(ASourceMarkRun, ATargetMarkRun);
  if (FFormattingCopyOptions == TdxFormattingCopyOptions::KeepSourceFormatting &&
      TargetModel()->DocumentCapabilities()->ParagraphFormattingAllowed())
    CopyParagraphFormatting(ASourceParagraph, ATargetParagraph);
}

void TdxSimpleDocumentModelCopyManager::CopyCharacterFormatting(const TdxTextRunBase& ASourceRun,
                                                                TdxTextRunBase& ATargetRun) {
  const TdxRunCharacterFormatting key{ASourceRun.CharacterStyleIndex(),
                                      ASourceRun.CharacterPropertiesIndex()};
  if (auto found = FCharacterFormattingMap.find(key); found != FCharacterFormattingMap.end()) {
    if (ATargetRun.CharacterStyleIndex() != found->second.CharacterStyleIndex)
      ATargetRun.SetCharacterStyleIndex(found->second.CharacterStyleIndex);
    ATargetRun.ChangeCharacterPropertiesIndex(found->second.CharacterPropertiesIndex);
    return;
  }
  // The effective values are compared: the target's style chain may differ from the source's.
  auto& source = const_cast<TdxTextRunBase&>(ASourceRun);
  TdxCharacterFormattingInfo sourceInfo;
  sourceInfo.CopyFrom(source.MergedCharacterFormatting());
  TdxCharacterFormattingInfo targetInfo;
  targetInfo.CopyFrom(ATargetRun.MergedCharacterFormatting());
  TdxCharacterProperties::ApplyPropertiesDiff(*ATargetRun.CharacterProperties(), targetInfo, sourceInfo);
  FCharacterFormattingMap[key] = {ATargetRun.CharacterStyleIndex(), ATargetRun.CharacterPropertiesIndex()};
}

void TdxSimpleDocumentModelCopyManager::CopyParagraphFormatting(const TdxParagraph& ASourceParagraph,
                                                                TdxParagraph& ATargetParagraph) {
  const TdxRunParagraphFormattingKey key{
      ASourceParagraph.ParagraphStyleIndex(), ASourceParagraph.ParagraphProperties()->Index(),
      ASourceParagraph.NumberingListIndex(), ASourceParagraph.TdxSimpleParagraph::GetListLevelIndex()};
  if (auto found = FParagraphFormattingMap.find(key); found != FParagraphFormattingMap.end()) {
    if (ATargetParagraph.ParagraphStyleIndex() != found->second.ParagraphStyleIndex)
      ATargetParagraph.SetParagraphStyleIndex(found->second.ParagraphStyleIndex);
    ATargetParagraph.ParagraphProperties()->ChangeIndex(found->second.ParagraphPropertiesIndex);
    return;
  }
  auto& source = const_cast<TdxParagraph&>(ASourceParagraph);
  TdxParagraphFormattingInfo sourceInfo;
  sourceInfo.CopyFrom(source.MergedParagraphFormatting());
  TdxParagraphFormattingInfo targetInfo;
  targetInfo.CopyFrom(ATargetParagraph.MergedParagraphFormatting());
  TdxParagraphProperties::ApplyPropertiesDiff(*ATargetParagraph.ParagraphProperties(), targetInfo,
                                              sourceInfo);
  FParagraphFormattingMap[key] = {ATargetParagraph.ParagraphStyleIndex(),
                                  ATargetParagraph.ParagraphProperties()->Index()};
}

TdxDocumentModelCopyManager::TdxDocumentModelCopyManager(
    TdxPieceTable* ASourcePieceTable, TdxPieceTable* ATargetPieceTable,
    TdxParagraphNumerationCopyOptions AParagraphNumerationCopyOptions,
    TdxFormattingCopyOptions AFormattingCopyOptions)
    : TdxSimpleDocumentModelCopyManager(ASourcePieceTable, AFormattingCopyOptions,
                                        AParagraphNumerationCopyOptions, ATargetPieceTable) {
  if (!ASourcePieceTable) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ASourcePieceTable", nullptr);
  if (!ATargetPieceTable) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ATargetPieceTable", nullptr);
  FTableCopyHelper = std::make_unique<TdxTableCopyHelper>(this);
}

TdxDocumentModelCopyManager::~TdxDocumentModelCopyManager() = default;

TdxPieceTable* TdxDocumentModelCopyManager::SourceFullPieceTable() const {
  return static_cast<TdxPieceTable*>(SourcePieceTable());
}

TdxPieceTable* TdxDocumentModelCopyManager::TargetFullPieceTable() const {
  return static_cast<TdxPieceTable*>(TargetPieceTable());
}

TdxDocumentModel* TdxDocumentModelCopyManager::SourceFullModel() const { return FullModel(SourceModel()); }

TdxDocumentModel* TdxDocumentModelCopyManager::TargetFullModel() const { return FullModel(TargetModel()); }

void TdxDocumentModelCopyManager::OnTargetSectionInserted(const TdxSection& ASourceSection, TdxSection&) {
  TdxPieceTable* source = SourceFullPieceTable();
  TdxPieceTable* target = TargetFullPieceTable();
  // The section's content went in before its new mark, so the mark stands at the position.
  TdxTextRunBase* targetMark = target->Runs()->GetItem(TargetPosition().RunIndex());
  TdxTextRunBase* sourceMark =
      source->Runs()->GetItem(ParagraphLastRun(source, ASourceSection.LastParagraphIndex()));
  TargetPosition().SetParagraphIndex(TargetPosition().ParagraphIndex() + 1);
  OnTargetRunInserted(*sourceMark, *targetMark);
}

// Source guard

void TdxCopySourceGuard::Prepare() {
  FSourceModel->BeginSuppressPerformLayout();
  TdxDocumentHistory* history = FSourceModel->History();
  FWasDisabledHistory = dynamic_cast<TdxDisabledHistory*>(history) != nullptr;
  if (FWasDisabledHistory) {
    FSavedUndo = FSourceModel->DocumentCapabilities()->Undo();
    FSourceModel->DocumentCapabilities()->SetUndo(TdxDocumentCapability::Enabled);
  }
  // The splits are collected in a transaction of their own, so that they can be taken back.
  FSourceModel->History()->BeginTransaction();
  FTransactionOpen = true;
  FTransactionItemCount = FSourceModel->History()->Transaction()->Count();
}

void TdxCopySourceGuard::Finish() {
  if (!FTransactionOpen) return;
  FTransactionOpen = false;
  TdxDocumentHistory* history = FSourceModel->History();
  platform::TryFinally(
      [&] {
        TdxCompositeHistoryItem* transaction = history->Transaction();
        if (transaction)
          for (int32_t i = transaction->Count() - 1; i >= FTransactionItemCount; --i) {
            TdxHistoryItem* item = transaction->GetItem(i);
            if (item->PieceTable() != FSourcePieceTable) continue;
            item->Undo();
            transaction->ExtractItem(item);
          }
      },
      [&] {
        history->EndTransaction();
        if (FWasDisabledHistory) FSourceModel->DocumentCapabilities()->SetUndo(FSavedUndo);
        FSourceModel->EndSuppressPerformLayout();
      });
}

// Skeleton

TdxDocumentModel* TdxSelectionBasedOperation::DocumentModel() const { return FPieceTable->DocumentModel(); }

bool TdxSelectionBasedOperation::Execute(int32_t AStartLogPosition, int32_t ALength,
                                         bool ADocumentLastParagraphSelected) {
  if (ALength <= 0) return false;
  const int32_t end = FPieceTable->DocumentEndLogPosition();
  if (AStartLogPosition < 0 || AStartLogPosition > end)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"AStartLogPosition", AStartLogPosition);
  // The range ends at the final paragraph mark at the latest.
  const int32_t length =
      static_cast<int32_t>(std::min<int64_t>(ALength, static_cast<int64_t>(end) - AStartLogPosition + 1));
  TdxDocumentModel* model = DocumentModel();
  bool result = false;
  model->RunInUpdate([&] {
    TdxSimpleSelection* selection = model->Selection();
    const bool wasChanged = selection && selection->IsSelectionChanged();
    platform::TryFinally(
        [&] {
          TdxHistoryTransaction::Run(model->History(), [&] {
            PrepareExecute();
            platform::TryFinally(
                [&] {
                  std::unique_ptr<TdxRunInfo> info =
                      FPieceTable->ObtainAffectedRunInfo(AStartLogPosition, length);
                  result = ExecuteCore(*info, ADocumentLastParagraphSelected);
                },
                [&] { FinishExecute(); });
          });
        },
        [&] {
          if (selection && !wasChanged) selection->SetIsSelectionChanged(false);
        });
  });
  return result;
}

bool TdxSelectionBasedOperation::ExecuteCore(TdxRunInfo& ARunInfo, bool ADocumentLastParagraphSelected) {
  if (IsInsideSingleUnit(ARunInfo)) return ProcessInsideUnit(ARunInfo, true, ADocumentLastParagraphSelected);
  ProcessAcrossUnits(ARunInfo, ADocumentLastParagraphSelected);
  return true;
}

bool TdxSelectionBasedOperation::ProcessInsideUnit(const TdxRunInfo& ARunInfo, bool AMerge, bool ALast) {
  const bool result = EndsWithUnitMark(ARunInfo);
  if (result)
    ProcessUnitWithMark(ARunInfo, ALast);
  else
    ProcessUnitContent(ARunInfo, AMerge, ALast);
  return result;
}

void TdxSelectionBasedOperation::ProcessAcrossUnits(const TdxRunInfo& ARunInfo, bool ALast) {
  const int32_t count = ProcessFirstUnit(ARunInfo, ALast);
  if (ProcessWholeUnits(ARunInfo, count, ALast)) ProcessLastUnit(ARunInfo, ALast);
}

// Paragraph copy

TdxCopyParagraphOperation::TdxCopyParagraphOperation(TdxDocumentModelCopyManager* ACopyManager)
    : TdxSelectionBasedOperation(ACopyManager->SourceFullPieceTable()),
      FCopyManager(ACopyManager),
      FGuard(ACopyManager->SourceFullModel(), ACopyManager->SourceFullPieceTable()) {}

TdxDocumentModel* TdxCopyParagraphOperation::SourceModel() const { return FCopyManager->SourceFullModel(); }
TdxDocumentModel* TdxCopyParagraphOperation::TargetModel() const { return FCopyManager->TargetFullModel(); }
TdxPieceTable* TdxCopyParagraphOperation::SourcePieceTable() const {
  return FCopyManager->SourceFullPieceTable();
}
TdxPieceTable* TdxCopyParagraphOperation::TargetPieceTable() const {
  return FCopyManager->TargetFullPieceTable();
}

bool TdxCopyParagraphOperation::ExecuteCore(TdxRunInfo& ARunInfo, bool) {
  return TdxHistoryTransaction::Run(TargetModel()->History(),
                                    [&] { return TdxSelectionBasedOperation::ExecuteCore(ARunInfo, false); });
}

bool TdxCopyParagraphOperation::IsInsideSingleUnit(const TdxRunInfo& ARunInfo) const {
  const int32_t p = ARunInfo.Start().ParagraphIndex();
  if (p != ARunInfo.End().ParagraphIndex()) return false;
  return !(ARunInfo.Start().RunIndex() == ParagraphFirstRun(SourcePieceTable(), p) &&
           ARunInfo.End().RunIndex() == ParagraphLastRun(SourcePieceTable(), p));
}

bool TdxCopyParagraphOperation::EndsWithUnitMark(const TdxRunInfo& ARunInfo) const {
  return dynamic_cast<const TdxParagraphRun*>(
             SourcePieceTable()->Runs()->GetItem(ARunInfo.End().RunIndex())) != nullptr;
}

void TdxCopyParagraphOperation::ProcessUnitWithMark(const TdxRunInfo& ARunInfo, bool) {
  CopyParagraphFromRun(ARunInfo.Start().RunIndex(),
                       *SourcePieceTable()->Paragraphs()->GetItem(ARunInfo.End().ParagraphIndex()));
}

void TdxCopyParagraphOperation::ProcessUnitContent(const TdxRunInfo& ARunInfo, bool, bool) {
  CopyRuns(ARunInfo.Start().RunIndex(), ARunInfo.End().RunIndex());
  const TdxParagraph& paragraph =
      *SourcePieceTable()->Paragraphs()->GetItem(ARunInfo.Start().ParagraphIndex());
  if (ARunInfo.Start().RunIndex() == paragraph.FirstRunIndex()) CopyNumbering(paragraph);
}

void TdxCopyParagraphOperation::CopyNumbering(const TdxParagraph& ASourceParagraph) {
  if (FCopyManager->ParagraphNumerationCopyOptions() != TdxParagraphNumerationCopyOptions::CopyAlways) return;
  const int32_t own = ASourceParagraph.NumberingListIndex();
  if (own < 0 && own != TdxParagraph::NumberingListIndexNoNumberingList) return;
  TdxParagraph& target = *TargetPieceTable()->Paragraphs()->GetItem(TargetPosition().ParagraphIndex());
  ASourceParagraph.CopyNumberingListProperties(target);
}

int32_t TdxCopyParagraphOperation::ProcessFirstUnit(const TdxRunInfo& ARunInfo, bool) {
  const int32_t p = ARunInfo.Start().ParagraphIndex();
  const int32_t count = ARunInfo.End().ParagraphIndex() - p;
  if (ARunInfo.Start().RunIndex() == ParagraphFirstRun(SourcePieceTable(), p)) return count + 1;
  CopyParagraphFromRun(ARunInfo.Start().RunIndex(), *SourcePieceTable()->Paragraphs()->GetItem(p));
  return count;
}

bool TdxCopyParagraphOperation::ProcessWholeUnits(const TdxRunInfo& ARunInfo, int32_t ACount, bool) {
  TdxPieceTable* source = SourcePieceTable();
  const int32_t start = ARunInfo.Start().ParagraphIndex();
  const bool targetInsideParagraph =
      TargetPosition().LogPosition() !=
      TargetPieceTable()->Paragraphs()->GetItem(TargetPosition().ParagraphIndex())->LogPosition();
  if ((source->TableCellsManager()->IsInCell(start) && targetInsideParagraph) || FIsMergingTableCell)
    InsertParagraphBeforeTable();
  const int32_t e = ARunInfo.End().ParagraphIndex();
  const bool endsAtMark = ARunInfo.End().RunIndex() == ParagraphLastRun(source, e);
  const int32_t last = endsAtMark ? e : e - 1;
  for (int32_t p = e - ACount + 1; p <= last; ++p)
    CopyParagraphFromRun(ParagraphFirstRun(source, p), *source->Paragraphs()->GetItem(p));
  if (endsAtMark && FIsMergingTableCell) DeleteMergedCellParagraph();
  return !endsAtMark;
}

void TdxCopyParagraphOperation::ProcessLastUnit(const TdxRunInfo& ARunInfo, bool) {
  const TdxParagraph& paragraph = *SourcePieceTable()->Paragraphs()->GetItem(ARunInfo.End().ParagraphIndex());
  TdxParagraph& target = *TargetPieceTable()->Paragraphs()->GetItem(TargetPosition().ParagraphIndex());
  // The paragraph takes the source's style; the style itself is left as the target defines it.
  if (TdxParagraphStyle* style = paragraph.ParagraphStyle()) {
    const int32_t index = style->Copy(TargetModel());
    if (target.ParagraphStyleIndex() != index) target.SetParagraphStyleIndex(index);
  }
  CopyRuns(paragraph.FirstRunIndex(), ARunInfo.End().RunIndex());
  CopyNumbering(paragraph);
}

void TdxCopyParagraphOperation::CopyParagraphFromRun(int32_t AFirstRunIndex, const TdxParagraph& AParagraph) {
  TdxPieceTable* target = TargetPieceTable();
  TdxTextRunBase* sourceMark = SourcePieceTable()->Runs()->GetItem(AParagraph.LastRunIndex());
  if (!TargetModel()->DocumentCapabilities()->ParagraphsAllowed()) {
    CopyRuns(AFirstRunIndex, AParagraph.LastRunIndex() - 1);
    InsertSpaceForParagraph();
    return;
  }
  TdxDocumentModelPosition& position = TargetPosition();
  const int32_t markRunIndex = position.RunIndex();
  target->InsertParagraphCore(position.ParagraphIndex(), position.LogPosition(), false);
  TdxParagraph& result = *target->Paragraphs()->GetItem(position.ParagraphIndex());
  AParagraph.CopyFrom(TargetModel(), result);
  TdxTextRunBase* targetMark = target->Runs()->GetItem(markRunIndex);
  if (TargetModel()->DocumentCapabilities()->CharacterFormattingAllowed())
    targetMark->CharacterProperties()->CopyFrom(sourceMark->CharacterProperties()->Info());
  if (TdxCharacterStyle* style = sourceMark->CharacterStyle()) {
    const int32_t index = style->Copy(TargetModel());
    if (targetMark->CharacterStyleIndex() != index) targetMark->SetCharacterStyleIndex(index);
  }
  CopyRuns(AFirstRunIndex, AParagraph.LastRunIndex() - 1);
  FCopyManager->OnTargetParagraphInserted(AParagraph, result, *targetMark, *sourceMark);
  // A copy made as a new document's content (the print's, an export's) keeps no history: the
  // steps of a paragraph copied whole need not wait for the copy's end.
  TargetModel()->ReleaseSetContentHistoryItems();
}

void TdxCopyParagraphOperation::CopyRuns(int32_t AFirstRunIndex, int32_t ALastRunIndex) {
  TdxPieceTable* source = SourcePieceTable();
  for (int32_t i = AFirstRunIndex; i <= ALastRunIndex; ++i) {
    TargetModel()->ResetMerging();
    source->Runs()->GetItem(i)->Copy(*FCopyManager);
  }
  TargetModel()->ResetMerging();
}

void TdxCopyParagraphOperation::InsertSpaceForParagraph() {
  TdxDocumentModelPosition& position = TargetPosition();
  TargetModel()->ResetMerging();
  TargetPieceTable()->InsertTextCore(position.ParagraphIndex(), position.LogPosition(), String(u" "), false);
  TargetModel()->ResetMerging();
  position.SetLogPosition(position.LogPosition() + 1);
  position.SetRunStartLogPosition(position.RunStartLogPosition() + 1);
  position.SetRunIndex(position.RunIndex() + 1);
}

void TdxCopyParagraphOperation::InsertParagraphBeforeTable() {
  TdxDocumentModelPosition& position = TargetPosition();
  TargetPieceTable()->InsertParagraphCore(position.ParagraphIndex(), position.LogPosition(), false);
  TdxTableCopyHelper& helper = *FCopyManager->TableCopyHelper();
  helper.SetTargetStartParagraphIndex(helper.TargetStartParagraphIndex() + 1);
  FCopyManager->SetParagraphWasInsertedBeforeTable(true);
  TargetModel()->ResetMerging();
  position.SetParagraphIndex(position.ParagraphIndex() + 1);
  position.SetLogPosition(position.LogPosition() + 1);
  position.SetRunStartLogPosition(position.RunStartLogPosition() + 1);
  position.SetRunIndex(position.RunIndex() + 1);
}

void TdxCopyParagraphOperation::DeleteMergedCellParagraph() {
  TdxDeleteParagraphOperation operation(TargetPieceTable());
  operation.Execute(TargetPosition().LogPosition(), 1, false);
}

// Tables

struct TdxTableCopyHelper::TPendingTable {
  TdxTable* Table = nullptr;  // owned until the insertion item takes it
  const TdxTable* Source = nullptr;
  struct TRow {
    TdxTableRow* Target;
    const TdxTableRowProperties* Properties;
    const TdxTableProperties* TablePropertiesException;
  };
  std::vector<TRow> Rows;
  std::vector<std::pair<TdxTableCell*, const TdxTableCell*>> Cells;
  ~TPendingTable() { delete Table; }
};

namespace {

// A table rebuilt by a copy enters the target with its rows and cells; undo takes it out whole
// and keeps it for the redo.
class TdxCopiedTableInsertedHistoryItem : public TdxRichEditHistoryItem {
 public:
  TdxCopiedTableInsertedHistoryItem(TdxPieceTable* APieceTable, TdxTable* ATable)
      : TdxRichEditHistoryItem(APieceTable), FTable(ATable), FOwnTable(true) {}
  ~TdxCopiedTableInsertedHistoryItem() override {
    if (FOwnTable) delete FTable;
  }
  void Execute() override { RedoCore(); }

 protected:
  TdxPieceTable* FullPieceTable() const { return static_cast<TdxPieceTable*>(PieceTable()); }
  void RedoCore() override {
    FullPieceTable()->TableCellsManager()->InsertTable(FTable);
    FOwnTable = false;
  }
  void UndoCore() override {
    FullPieceTable()->TableCellsManager()->RemoveTable(FTable);
    FOwnTable = true;
  }

 private:
  TdxTable* FTable;
  bool FOwnTable;
};

}  // namespace

TdxTableCopyHelper::TdxTableCopyHelper(TdxDocumentModelCopyManager* AOwner)
    : FInfos(1), FOwner(AOwner), FTargetStartParagraphIndex(AOwner->TargetPosition().ParagraphIndex()) {}

bool TdxTableCopyHelper::IsCellInsideRange(const TdxRunInfo& ARunInfo, const TdxTableCell& ACell) const {
  TdxPieceTable* source = FOwner->SourceFullPieceTable();
  return ParagraphFirstRun(source, ACell.StartParagraphIndex()) >= ARunInfo.Start().RunIndex() &&
         ParagraphLastRun(source, ACell.EndParagraphIndex()) <= ARunInfo.End().RunIndex();
}

TdxTableCell* TdxTableCopyHelper::FindTargetParentCell(TdxTableCellNode* ATree, int32_t AOffset) {
  TdxTableCellNodeSortedList* children = ATree->ChildNodes();
  if (!children || children->Count() == 0 || !children->Items(0)->Cell()) return nullptr;
  const int32_t index = std::max(children->Items(0)->Cell()->StartParagraphIndex() - AOffset, 0);
  TdxPieceTable* target = FOwner->TargetFullPieceTable();
  if (index >= target->Paragraphs()->Count() - 1) return nullptr;
  return target->TableCellsManager()->GetCell(index);
}

void TdxTableCopyHelper::CopyTables(const TdxRunInfo& ARunInfo) {
  TdxDocumentModel* targetModel = FOwner->TargetFullModel();
  if (!targetModel->DocumentCapabilities()->TablesAllowed() ||
      !targetModel->DocumentCapabilities()->ParagraphsAllowed())
    return;
  TdxPieceTable* source = FOwner->SourceFullPieceTable();
  const int32_t s = ARunInfo.NormalizedStart().ParagraphIndex();
  const int32_t e = ARunInfo.NormalizedEnd().ParagraphIndex();
  const int32_t offset = s - FTargetStartParagraphIndex;
  std::unique_ptr<TdxTableCellNode> tree =
      source->TableCellsManager()->GetCellSubTree(s, e, FCopyFromNestedLevel);
  if (!tree) return;
  TdxTableCell* parent = FindTargetParentCell(tree.get(), offset);
  const int32_t savedLevel = FCopyFromNestedLevel;
  if (parent) FCopyFromNestedLevel = parent->Table()->NestedLevel() + 1;
  platform::TryFinally(
      [&] {
        CopyCellNodes(tree.get(), parent, ARunInfo, offset);
        FlushPendingTable();
        FOwner->TargetFullModel()->ReleaseSetContentHistoryItems();
      },
      [&] {
        FPending.clear();
        FCopyFromNestedLevel = savedLevel;
        FInfos.assign(1, TdxTableCopyInfo{});
      });
}

void TdxTableCopyHelper::CopyCellNodes(TdxTableCellNode* ANode, TdxTableCell* AParent,
                                       const TdxRunInfo& ARunInfo, int32_t AOffset) {
  if (!ANode || !ANode->ChildNodes()) return;
  if (AParent) FInfos.emplace_back();
  platform::TryFinally(
      [&] {
        TdxTableCellNodeSortedList& children = *ANode->ChildNodes();
        for (int32_t i = 0; i < children.Count(); ++i) {
          TdxTableCellNode* child = children.Items(i);
          TdxTableCell* cell = child->Cell();
          if (!cell) {
            CopyCellNodes(child, AParent, ARunInfo, AOffset);
            continue;
          }
          if (!IsCellInsideRange(ARunInfo, *cell)) {
            CopyCellNodes(child, AParent, ARunInfo, AOffset);
            break;
          }
          if (IsNewTable(cell->Table())) {
            SetLastTargetTable(CreateTable(FOwner->TargetFullPieceTable(), AParent, *cell));
            SetLastSourceTable(cell->Table());
            SetLastSourceRow(nullptr);
          }
          if (IsNewRow(cell->Row())) {
            SetLastSourceRow(cell->Row());
            CreateRow(LastTargetTable(), *cell->Row()->Properties(),
                      *cell->Row()->TablePropertiesException());
          }
          TdxTableCell* raw =
              CreateCell(cell->StartParagraphIndex() - AOffset, cell->EndParagraphIndex() - AOffset, *cell);
          SetLastSourceCell(cell);
          CopyCellNodes(child, raw, ARunInfo, AOffset);
        }
      },
      [&] {
        if (AParent) FInfos.pop_back();
      });
}

const TdxTable* TdxTableCopyHelper::SourceOfCopiedTable(const TdxTable* ATargetTable) const {
  const auto found = FSourceOfCopiedTable.find(ATargetTable);
  return found != FSourceOfCopiedTable.end() ? found->second : nullptr;
}

TdxTableCopyHelper::TPendingTable& TdxTableCopyHelper::PendingOf(const TdxTable* ATargetTable) {
  // The table being filled is the last one begun, or one just outside a nested table.
  for (auto pending = FPending.rbegin(); pending != FPending.rend(); ++pending)
    if ((*pending)->Table == ATargetTable) return **pending;
  TdxRichEditExceptions::RaiseInternalError();
}

TdxTable* TdxTableCopyHelper::CreateTable(TdxPieceTable* ATargetPieceTable, TdxTableCell* ATargetParentCell,
                                          const TdxTableCell& ASourceCell) {
  auto pending = std::make_unique<TPendingTable>();
  pending->Table = new TdxTable(ATargetPieceTable, ATargetParentCell, 0, 0);
  pending->Source = ASourceCell.Table();
  TdxTable* result = pending->Table;
  FPending.push_back(std::move(pending));
  return result;
}

void TdxTableCopyHelper::CreateRow(TdxTable* ATargetTable, const TdxTableRowProperties& ASourceRowProperties,
                                   const TdxTableProperties& ASourceTablePropertiesException) {
  TPendingTable& pending = PendingOf(ATargetTable);
  auto row = std::make_unique<TdxTableRow>(ATargetTable, 0);
  pending.Rows.push_back({row.get(), &ASourceRowProperties, &ASourceTablePropertiesException});
  ATargetTable->Rows()->AddInternal(std::move(row));
}

TdxTableCell* TdxTableCopyHelper::CreateCell(int32_t ATargetStartParagraphIndex,
                                             int32_t ATargetEndParagraphIndex,
                                             const TdxTableCell& ASourceCell) {
  TPendingTable& pending = PendingOf(LastTargetTable());
  TdxTableRow* row = pending.Table->LastRow();
  auto cell = std::make_unique<TdxTableCell>(row);
  cell->SetStartParagraphIndex(ATargetStartParagraphIndex);
  cell->SetEndParagraphIndex(ATargetEndParagraphIndex);
  TdxTableCell* result = cell.get();
  row->Cells()->AddInternal(std::move(cell));
  pending.Cells.emplace_back(result, &ASourceCell);
  return result;
}

void TdxTableCopyHelper::FlushPendingTable() {
  TdxPieceTable* target = FOwner->TargetFullPieceTable();
  TdxDocumentModel* model = FOwner->TargetFullModel();
  // Outer tables were started first, so each nested table finds its parent cell in place.
  for (auto& pending : FPending) {
    TdxTable* table = pending->Table;
    pending->Table = nullptr;
    model->AddAndExecuteHistoryItem(std::make_unique<TdxCopiedTableInsertedHistoryItem>(target, table));
    FSourceOfCopiedTable[table] = pending->Source;
    // Every row and cell takes its properties: the rows' cached formatting is reset once, after.
    table->BeginDeferredRowResets();
    const platform::ScopeExit resetRows([table] { table->EndDeferredRowResets(); });
    table->TableProperties()->CopyFrom(*pending->Source->TableProperties());
    if (pending->Source->TableStyle()) table->SetStyleIndex(pending->Source->TableStyle()->Copy(model));
    for (const TPendingTable::TRow& row : pending->Rows) {
      row.Target->Properties()->CopyFrom(*row.Properties);
      row.Target->TablePropertiesException()->CopyFrom(*row.TablePropertiesException);
    }
    for (auto& [targetCell, sourceCell] : pending->Cells) {
      targetCell->Properties()->CopyFrom(*sourceCell->Properties());
      // A cell's own style goes with it, as the table's does: the same-named style of the
      // target, added when it has none.
      if (TdxTableCellStyle* style = sourceCell->TableCellStyle())
        targetCell->SetStyleIndex(style->Copy(model));
    }
  }
}

// Section copy

TdxCopySectionOperation::TdxCopySectionOperation(TdxDocumentModelCopyManager* ACopyManager)
    : TdxSelectionBasedOperation(ACopyManager->SourceFullPieceTable()),
      FCopyManager(ACopyManager),
      FGuard(ACopyManager->SourceFullModel(), ACopyManager->SourceFullPieceTable()) {}

TdxCopySectionOperation::~TdxCopySectionOperation() = default;

bool TdxCopySectionOperation::CopiesSections() const {
  return IsMainPieceTable(FCopyManager->SourceFullPieceTable()) &&
         IsMainPieceTable(FCopyManager->TargetFullPieceTable()) &&
         FCopyManager->TargetFullModel()->DocumentCapabilities()->SectionsAllowed() &&
         FCopyManager->TargetFullModel()->DocumentCapabilities()->ParagraphsAllowed();
}

bool TdxCopySectionOperation::ExecuteCore(TdxRunInfo& ARunInfo, bool ADocumentLastParagraphSelected) {
  TdxDocumentModel* sourceModel = FCopyManager->SourceFullModel();
  TdxDocumentModel* targetModel = FCopyManager->TargetFullModel();
  TdxPieceTable* source = FCopyManager->SourceFullPieceTable();
  TdxPieceTable* target = FCopyManager->TargetFullPieceTable();
  return sourceModel->RunInUpdate([&] {
    return targetModel->RunInUpdate([&] {
      auto fields = std::make_unique<TdxCopyFieldsOperation>(source, target);
      fields->SetAllowCopyWholeFieldResult(FAllowCopyWholeFieldResult);
      fields->SetSuppressFieldsUpdate(FSuppressFieldsUpdate);
      fields->SetUpdateFieldOperationType(FUpdateFieldOperationType);
      fields->RecalculateRunInfo(ARunInfo);
      TdxDocumentModelPosition saved = FCopyManager->TargetPosition();
      bool result = false;
      target->RunWithDeferredIntervalShifts([&] {
        result = TdxSelectionBasedOperation::ExecuteCore(ARunInfo, ADocumentLastParagraphSelected);
      });
      if (FCopyManager->ParagraphWasInsertedBeforeTable() || FIsMergingTableCell) {
        saved.SetLogPosition(saved.LogPosition() + 1);
        saved.SetRunIndex(saved.RunIndex() + 1);
      }
      fields->Execute(ARunInfo, saved.RunIndex());
      if (FShouldCopyBookmarks) {
        std::unique_ptr<TdxCopyBookmarksOperation> bookmarks = CreateCopyBookmarksOperation();
        bookmarks->CopyBookmarksToTargetModel(ARunInfo, saved);
      }
      // The empty paragraph the target started with goes before the fields are updated, as in
      // every copy: a page count or page number in the copy is taken from what the copy keeps.
      if (FFixLastParagraph) target->FixLastParagraph();
      if (FShouldCopyBookmarks)
        fields->UpdateCopiedFields();
      else
        FDeferredCopyFieldsOperations.push_back(std::move(fields));
      if (FRemoveLeadingPageBreak && target->Paragraphs()->Count() > 0) {
        TdxParagraph& first = *target->Paragraphs()->GetItem(0);
        if (first.ParagraphProperties()->PageBreakBefore())
          first.ParagraphProperties()->SetPageBreakBefore(false);
      }
      return result;
    });
  });
}

void TdxCopySectionOperation::AfterBookmarkCopied() {
  std::vector<std::unique_ptr<TdxCopyFieldsOperation>> deferred;
  deferred.swap(FDeferredCopyFieldsOperations);
  for (auto& operation : deferred) operation->UpdateCopiedFields();
}

std::unique_ptr<TdxCopyBookmarksOperation> TdxCopySectionOperation::CreateCopyBookmarksOperation() {
  return std::make_unique<TdxCopyBookmarksOperation>(FCopyManager);
}

bool TdxCopySectionOperation::IsInsideSingleUnit(const TdxRunInfo& ARunInfo) const {
  if (!CopiesSections()) return true;
  TdxPieceTable* source = FCopyManager->SourceFullPieceTable();
  const int32_t s = SectionOfParagraph(source, ARunInfo.Start().ParagraphIndex());
  if (s != SectionOfParagraph(source, ARunInfo.End().ParagraphIndex())) return false;
  const TdxSection& section = SectionAt(source, s);
  return !(ARunInfo.Start().RunIndex() == ParagraphFirstRun(source, section.FirstParagraphIndex()) &&
           ARunInfo.End().RunIndex() == ParagraphLastRun(source, section.LastParagraphIndex()));
}

bool TdxCopySectionOperation::EndsWithUnitMark(const TdxRunInfo& ARunInfo) const {
  if (!CopiesSections()) return false;
  TdxPieceTable* source = FCopyManager->SourceFullPieceTable();
  const TdxSection& section =
      SectionAt(source, SectionOfParagraph(source, ARunInfo.Start().ParagraphIndex()));
  const int32_t last = ParagraphLastRun(source, section.LastParagraphIndex());
  return ARunInfo.End().RunIndex() == last &&
         dynamic_cast<const TdxSectionRun*>(source->Runs()->GetItem(last)) != nullptr;
}

bool TdxCopySectionOperation::ProcessInsideUnit(const TdxRunInfo& ARunInfo, bool AMerge, bool ALast) {
  if (CopyLastSectionProperties(ARunInfo, ALast)) {
    ProcessUnitContent(ARunInfo, /*AMerge=*/true, /*ALast=*/false);
    return true;
  }
  return TdxSelectionBasedOperation::ProcessInsideUnit(ARunInfo, AMerge, ALast);
}

namespace {

// Each header or footer the source section shows becomes a part of the target section of its
// own, with the source part's content; a kind the source lacks stays as the target has it.
template <typename TContainer>
void CopyHeaderFooterParts(TContainer& ATarget, const TContainer& ASource,
                           const TdxDocumentModelCopyManager& AOuter) {
  for (TdxRichEditHeaderFooterType type :
       {TdxRichEditHeaderFooterType::First, TdxRichEditHeaderFooterType::Odd,
        TdxRichEditHeaderFooterType::Even}) {
    const auto* part = ASource.GetObject(type);
    if (part == nullptr) continue;
    auto* source = static_cast<TdxPieceTable*>(part->PieceTable());
    ATarget.Add(type);
    auto* target = static_cast<TdxPieceTable*>(ATarget.GetObject(type)->PieceTable());
    const TdxParagraph* last = source->Paragraphs()->Last();
    const int32_t length = last->LogPosition() + last->Length() - 1;  // all but the final mark
    if (length > 0) {
      TdxDocumentModelCopyManager manager(source, target, AOuter.ParagraphNumerationCopyOptions(),
                                          AOuter.FormattingCopyOptions());
      manager.TargetPosition() = TdxDocumentModelPosition::LogPositionToModelPosition(target, 0);
      manager.TableCopyHelper()->SetTargetStartParagraphIndex(0);
      TdxCopySectionOperation operation(&manager);
      operation.Execute(0, length, false);
    }
    // The last paragraph's text went into the part's own paragraph, which takes its formatting
    // too: a right-aligned footer of one line prints right-aligned from a copy for printing.
    last->CopyFrom(target->DocumentModel(), *target->Paragraphs()->Last());
  }
}

void CopyHeadersFooters(TdxSection& ATarget, const TdxSection& ASource,
                        const TdxDocumentModelCopyManager& AOuter) {
  CopyHeaderFooterParts(*ATarget.Headers(), *ASource.Headers(), AOuter);
  CopyHeaderFooterParts(*ATarget.Footers(), *ASource.Footers(), AOuter);
}

// Whether any header or footer of the section holds more than its one empty paragraph.
template <typename TContainer>
bool HasContentParts(const TContainer& AContainer) {
  for (TdxRichEditHeaderFooterType type :
       {TdxRichEditHeaderFooterType::First, TdxRichEditHeaderFooterType::Odd,
        TdxRichEditHeaderFooterType::Even}) {
    const auto* part = AContainer.GetObject(type);
    if (part == nullptr) continue;
    const TdxParagraph* last = static_cast<TdxPieceTable*>(part->PieceTable())->Paragraphs()->Last();
    if (last->LogPosition() + last->Length() > 1) return true;
  }
  return false;
}

}  // namespace

TdxSection& TdxCopySectionOperation::CopySection(int32_t ASourceSectionIndex) {
  TdxPieceTable* source = FCopyManager->SourceFullPieceTable();
  TdxPieceTable* target = FCopyManager->TargetFullPieceTable();
  TdxDocumentModel* targetModel = FCopyManager->TargetFullModel();
  const TdxSection& sourceSection = SectionAt(source, ASourceSectionIndex);
  const TdxDocumentModelPosition& position = FCopyManager->TargetPosition();
  const int32_t paragraphIndex = position.ParagraphIndex();
  // Pasted into a table cell, where no section may end, the break is an ordinary paragraph mark
  // and the section around the table keeps its own settings.
  const bool inCell = target->TableCellsManager()->IsInCell(paragraphIndex);
  if (inCell)
    target->InsertParagraphCore(paragraphIndex, position.LogPosition(), false);
  else
    TdxSafeDocumentModelEditor(targetModel).InsertSectionCore(paragraphIndex, position.LogPosition(), false);
  TdxSection& targetSection = SectionAt(target, SectionOfParagraph(target, paragraphIndex));
  if (!FSuppressCopySectionProperties && !inCell) {
    CopySectionProperties(targetSection, sourceSection);
    CopyHeadersFooters(targetSection, sourceSection, *FCopyManager);
  }
  // The paragraph the section mark ends takes the source's last paragraph's formatting.
  source->Paragraphs()
      ->GetItem(sourceSection.LastParagraphIndex())
      ->CopyFrom(targetModel, *target->Paragraphs()->GetItem(paragraphIndex));
  return targetSection;
}

void TdxCopySectionOperation::ProcessUnitWithMark(const TdxRunInfo& ARunInfo, bool ALast) {
  if (!CopiesSections()) return ProcessUnitContent(ARunInfo, true, ALast);
  TdxPieceTable* source = FCopyManager->SourceFullPieceTable();
  const int32_t sectionIndex = SectionOfParagraph(source, ARunInfo.Start().ParagraphIndex());
  TdxSection& targetSection = CopySection(sectionIndex);
  const int32_t start = ARunInfo.Start().LogPosition();
  const int32_t end = ARunInfo.End().LogPosition();
  if (end > start) ProcessUnitContent(MakeRunInfo(source, start, end - 1), true, ALast);
  FCopyManager->OnTargetSectionInserted(SectionAt(source, sectionIndex), targetSection);
}

void TdxCopySectionOperation::CopyWholeSection(int32_t ASourceSectionIndex) {
  TdxPieceTable* source = FCopyManager->SourceFullPieceTable();
  TdxSection& targetSection = CopySection(ASourceSectionIndex);
  const TdxSection& sourceSection = SectionAt(source, ASourceSectionIndex);
  const int32_t start = source->Paragraphs()->GetItem(sourceSection.FirstParagraphIndex())->LogPosition();
  const int32_t end = ParagraphEnd(source, sourceSection.LastParagraphIndex()) - 1;  // the section mark
  if (end > start) ProcessUnitContent(MakeRunInfo(source, start, end - 1), /*AMerge=*/true, /*ALast=*/false);
  FCopyManager->OnTargetSectionInserted(sourceSection, targetSection);
}

void TdxCopySectionOperation::ProcessUnitContent(const TdxRunInfo& ARunInfo, bool, bool) {
  TdxTableCopyHelper& helper = *FCopyManager->TableCopyHelper();
  helper.SetTargetStartParagraphIndex(FCopyManager->TargetPosition().ParagraphIndex());
  TdxCopyParagraphOperation operation(FCopyManager);
  operation.SetIsMergingTableCell(FIsMergingTableCell);
  TdxRunInfo info(ARunInfo.Start().PieceTable());
  info.CopyFrom(ARunInfo);
  operation.ExecuteCore(info, false);
  helper.CopyTables(ARunInfo);
  if (!FSuppressJoinTables) JoinCopiedTables(ARunInfo);
}

int32_t TdxCopySectionOperation::ProcessFirstUnit(const TdxRunInfo& ARunInfo, bool ALast) {
  TdxPieceTable* source = FCopyManager->SourceFullPieceTable();
  const int32_t s = SectionOfParagraph(source, ARunInfo.Start().ParagraphIndex());
  const int32_t e = SectionOfParagraph(source, ARunInfo.End().ParagraphIndex());
  const TdxSection& section = SectionAt(source, s);
  if (ARunInfo.Start().RunIndex() == ParagraphFirstRun(source, section.FirstParagraphIndex()))
    return e - s + 1;
  ProcessUnitWithMark(MakeRunInfo(source, ARunInfo.Start().LogPosition(),
                                  ParagraphEnd(source, section.LastParagraphIndex()) - 1),
                      ALast);
  return e - s;
}

bool TdxCopySectionOperation::ProcessWholeUnits(const TdxRunInfo& ARunInfo, int32_t ACount, bool) {
  TdxPieceTable* source = FCopyManager->SourceFullPieceTable();
  const int32_t e = SectionOfParagraph(source, ARunInfo.End().ParagraphIndex());
  const int32_t lastRun = ParagraphLastRun(source, SectionAt(source, e).LastParagraphIndex());
  const bool partialLast = ARunInfo.End().RunIndex() != lastRun || lastRun == source->Runs()->Count() - 1;
  const int32_t last = partialLast ? e - 1 : e;
  for (int32_t section = e - ACount + 1; section <= last; ++section) CopyWholeSection(section);
  return partialLast;
}

void TdxCopySectionOperation::ProcessLastUnit(const TdxRunInfo& ARunInfo, bool ALast) {
  CopyLastSectionProperties(ARunInfo, ALast);
  TdxPieceTable* source = FCopyManager->SourceFullPieceTable();
  const TdxSection& section = SectionAt(source, SectionOfParagraph(source, ARunInfo.End().ParagraphIndex()));
  const int32_t start = source->Paragraphs()->GetItem(section.FirstParagraphIndex())->LogPosition();
  ProcessUnitContent(MakeRunInfo(source, start, ARunInfo.End().LogPosition()), /*AMerge=*/true,
                     /*ALast=*/false);
}

bool TdxCopySectionOperation::CopyLastSectionProperties(const TdxRunInfo& ARunInfo, bool ALast) {
  if (!CopiesSections()) return false;
  TdxPieceTable* source = FCopyManager->SourceFullPieceTable();
  TdxPieceTable* target = FCopyManager->TargetFullPieceTable();
  if (!ALast && ARunInfo.End().RunIndex() != source->Runs()->Count() - 1) return false;
  TdxDocumentModel* targetModel = FCopyManager->TargetFullModel();
  const int32_t targetSections = targetModel->Sections()->Count();
  if (SectionOfParagraph(target, FCopyManager->TargetPosition().ParagraphIndex()) != targetSections - 1)
    return false;
  TdxSection& targetLast = SectionAt(target, targetSections - 1);
  TdxDocumentModel* sourceModel = FCopyManager->SourceFullModel();
  const TdxSection& sourceLast = SectionAt(source, sourceModel->Sections()->Count() - 1);
  if (!ShouldCopySectionProperties(sourceLast, targetLast)) return false;
  CopySectionProperties(targetLast, sourceLast);
  CopyHeadersFooters(targetLast, sourceLast, *FCopyManager);
  return true;
}

bool TdxCopySectionOperation::ShouldCopySectionProperties(const TdxSection&,
                                                          const TdxSection& ATargetSection) const {
  if (FSuppressCopySectionProperties) return false;
  if (FCopyManager->TargetFullModel()->ModelForExport()) return true;
  // The target's last section takes the source's only while it is empty: no header or footer
  // with content, one paragraph, and that one empty.
  const TdxPieceTable* target = FCopyManager->TargetFullPieceTable();
  return ATargetSection.FirstParagraphIndex() == ATargetSection.LastParagraphIndex() &&
         target->Paragraphs()->GetItem(ATargetSection.LastParagraphIndex())->Length() <= 1 &&
         !HasContentParts(*ATargetSection.Headers()) && !HasContentParts(*ATargetSection.Footers());
}

void TdxCopySectionOperation::JoinCopiedTables(const TdxRunInfo& ARunInfo) {
  TdxPieceTable* source = FCopyManager->SourceFullPieceTable();
  TdxPieceTable* target = FCopyManager->TargetFullPieceTable();
  const int32_t startIndex = FCopyManager->TableCopyHelper()->TargetStartParagraphIndex();
  if (!source->TableCellsManager()->IsInCell(ARunInfo.Start().ParagraphIndex()) || startIndex <= 0) return;
  TdxTableCell* before = target->TableCellsManager()->GetCell(startIndex - 1);
  if (!before) return;
  TdxTable* first = before->Table();
  const int32_t after = first->LastRow()->LastCell()->EndParagraphIndex() + 1;
  if (after >= target->Paragraphs()->Count()) return;
  TdxTableCell* next = target->TableCellsManager()->GetCellByNestingLevel(after, first->NestedLevel());
  if (!next || next->Table() == first || next->Table()->NestedLevel() != first->NestedLevel() ||
      next->Table()->ParentCell() != first->ParentCell())
    return;
  TdxTable* second = next->Table();
  TdxTableCopyHelper& helper = *FCopyManager->TableCopyHelper();
  const TdxTable* sourceTable = helper.SourceOfCopiedTable(first);
  // Rows of one source table copied range by range (a selection of rows is a range per row):
  // their grid before, spans and grid after are all counted on the source's grid, so the rows
  // join as they are. Fitting each piece to a grid of its own widths first would lose a span
  // that no row of its piece splits, and the cells after it would move a column to the left.
  const bool oneGrid = sourceTable != nullptr && sourceTable == helper.SourceOfCopiedTable(second);
  // The second table goes with the join: a table made later may take its address.
  helper.ForgetCopiedTable(second);
  if (!oneGrid) {
    target->JoinTables(first, second);
    return;
  }
  TdxPieceTableJoinTablesCommand command(target, first, second);
  command.SetTablesShareOneGrid(true);
  command.Execute();
}

// Bookmarks

bool TdxCopyBookmarksOperation::ExecuteCore(TdxRunInfo& ARunInfo, bool) {
  CopyBookmarksToTargetModel(ARunInfo, FTargetBookmarksPosition);
  return true;
}

void TdxCopyBookmarksOperation::CopyBookmarksToTargetModel(const TdxRunInfo& ARunInfo,
                                                           const TdxDocumentModelPosition& APosition) {
  CopyManager()->SourceFullModel()->RunInUpdate([&] {
    CopyManager()->TargetFullModel()->RunInUpdate([&] { CopyBookmarksAndPermissions(ARunInfo, APosition); });
  });
}

void TdxCopyBookmarksOperation::CopyBookmarksAndPermissions(const TdxRunInfo& ARunInfo,
                                                            const TdxDocumentModelPosition& APosition) {
  if (!CopyManager()->TargetFullModel()->DocumentCapabilities()->BookmarksAllowed()) return;
  TdxPieceTable& source = *CopyManager()->SourceFullPieceTable();
  TdxPieceTable& target = *CopyManager()->TargetFullPieceTable();
  const int32_t s = ARunInfo.Start().LogPosition();
  const int32_t e = ARunInfo.End().LogPosition();
  TdxBookmarkCopyOperation bookmarks;
  bookmarks.SetForceUpdateInterval(true);
  bookmarks.Execute(source, target, s, e, APosition.LogPosition());
  TdxRangePermissionCopyOperation().Execute(source, target, s, e, APosition.LogPosition());
}

void TdxBookmarkCopyOperationBase::Execute(TdxPieceTable& ASource, TdxPieceTable& ATarget, int32_t AStart,
                                           int32_t AEnd, int32_t APosition) {
  for (TdxBookmarkBase* interval : GetEntireBookmarks(ASource, AStart, AEnd - AStart + 1))
    InsertBookmark(ATarget, APosition + (interval->Start() - AStart), interval->Length(), *interval);
}

TdxBookmarkBaseList TdxBookmarkCopyOperation::GetEntireBookmarks(TdxPieceTable& ASourcePieceTable,
                                                                 int32_t AStart, int32_t ALength) {
  return ASourcePieceTable.GetEntireBookmarks(AStart, ALength);
}

namespace {
// Names are told apart without regard to letter case, as when they are made valid.
bool CopyManagerHasBookmarkNamed(const TdxPieceTable& APieceTable, const String& AName) {
  const platform::text::Collator collator(std::string(), true);
  const TdxBookmarkCollection& bookmarks = *APieceTable.Bookmarks();
  for (int32_t i = 0; i < bookmarks.Count(); ++i)
    if (collator.Compare(bookmarks.GetItem(i)->Name(), AName) == 0) return true;
  return false;
}
}  // namespace

void TdxBookmarkCopyOperation::InsertBookmark(TdxPieceTable& ATargetPieceTable, int32_t AStart,
                                              int32_t ALength, TdxBookmarkBase& ASourceInterval) {
  const String& name = static_cast<TdxBookmark&>(ASourceInterval).Name();
  // A name is one place in a document: a copy pasted where its name is taken already (into the
  // document it came from) goes without the bookmark, unless the names may be resolved, which
  // gives the copy the next free name.
  if (!ATargetPieceTable.DocumentModel()->BookmarkOptions()->AllowNameResolution() &&
      CopyManagerHasBookmarkNamed(ATargetPieceTable, name))
    return;
  ATargetPieceTable.CreateBookmarkCore(AStart, ALength, FForceUpdateInterval, name);
}

TdxBookmarkBaseList TdxRangePermissionCopyOperation::GetEntireBookmarks(TdxPieceTable& ASourcePieceTable,
                                                                        int32_t AStart, int32_t ALength) {
  return ASourcePieceTable.GetEntireRangePermissions(AStart, ALength);
}

void TdxRangePermissionCopyOperation::InsertBookmark(TdxPieceTable& ATargetPieceTable, int32_t AStart,
                                                     int32_t ALength, TdxBookmarkBase& ASourceInterval) {
  TdxDocumentModel* target = ATargetPieceTable.DocumentModel();
  TdxDocumentModel* source = static_cast<TdxPieceTable*>(ASourceInterval.PieceTable())->DocumentModel();
  if (!target->ModelForExport() && !target->IntermediateModel() && source->IsDocumentProtectionEnabled())
    return;
  ATargetPieceTable.ApplyDocumentPermission(
      AStart, AStart + ALength, static_cast<TdxRangePermission&>(ASourceInterval).Properties().Info());
}
