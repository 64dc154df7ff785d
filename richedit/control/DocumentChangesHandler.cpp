#include "richedit/control/DocumentChangesHandler.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/RowsController.h"
#include "richedit/layout/TablesController.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/view/RichEditView.h"

namespace {

using A = TdxDocumentModelChangeAction;

// The changed paragraphs are measured again: their boxes show the text before the change.
void InvalidateParagraphBoxes(TdxPieceTable& APieceTable, int32_t AFrom, int32_t ATo) {
  const int32_t last = std::min(ATo, APieceTable.Paragraphs()->Count() - 1);
  for (int32_t i = std::max(AFrom, 0); i <= last; ++i)
    APieceTable.Paragraphs()->GetItem(i)->BoxCollection().InvalidateBoxes();
}

TdxTable* OutermostTable(TdxTable* ATable) {
  while (ATable && ATable->ParentCell()) ATable = ATable->ParentCell()->Table();
  return ATable;
}

}  // namespace

TdxDocumentModelPosition TdxDocumentChangesHandler::NotifyDocumentChanged(
    TdxPieceTable& APieceTable, TdxDocumentModelDeferredChanges& AChanges,
    TdxDocumentLayoutResetType AResetType, bool ASuppressControllerReset) {
  using R = TdxDocumentLayoutResetType;
  if (AResetType == R::AllPrimaryLayout) {
    AChanges.SetChangeParagraphStart(0);
    AChanges.SetChangeParagraphEnd(APieceTable.Paragraphs()->Count() - 1);
  }
  const TdxDocumentModelChangeActions& actions = AChanges.ChangeActions();
  ProcessSelectionChanges(actions);
  TdxDocumentModelPosition from =
      CalculateResetFromPosition(FFormattingController, APieceTable, AChanges, AResetType);
  TdxDocumentModelPosition to = AChanges.ChangeEnd();
  if (to.LogPosition() < from.LogPosition()) to = from;
  ResetSpellCheckIntervals(actions);

  if (AResetType == R::AllPrimaryLayout && !ASuppressControllerReset) {
    InvalidateParagraphBoxes(APieceTable, 0, APieceTable.Paragraphs()->Count() - 1);
    ResetPages();
    FFormattingController.Reset(false);
    FFormatter.UpdateSecondaryPositions(from.LogPosition(), to.LogPosition());
    FFormatter.NotifyDocumentChanged(from.LogPosition(), to.LogPosition(), AResetType);
    return TdxDocumentModelPosition::FromParagraphStart(&APieceTable, 0);
  }
  if (AResetType == R::PrimaryLayoutFormPosition) {
    APieceTable.ResetParagraphs(from.ParagraphIndex(), to.ParagraphIndex());
    InvalidateParagraphBoxes(APieceTable, from.ParagraphIndex(), to.ParagraphIndex());
    ResetPages();
    TdxDocumentModelPosition reset = from;
    // The layout engine is reset only where the formatter restarts: a change the layout has not
    // reached yet leaves what is laid out, and the formatter simply goes on to it.
    if (FFormatter.ShouldResetPrimaryLayout(from.LogPosition(), to.LogPosition())) {
      UnsubscribePageFormattingComplete();
      platform::TryFinally([&] { reset = FFormattingController.ResetFrom(from, false, to); },
                           [&] { SubscribePageFormattingComplete(); });
    }
    FFormatter.UpdateSecondaryPositions(reset.LogPosition(), to.LogPosition());
    FFormatter.NotifyDocumentChanged(from.LogPosition(), to.LogPosition(), AResetType);
    GeneratePages();
    return reset;
  }
  FFormatter.UpdateSecondaryPositions(from.LogPosition(), to.LogPosition());
  FFormatter.NotifyDocumentChanged(from.LogPosition(), to.LogPosition(), AResetType);
  return from;
}

TdxDocumentModelPosition TdxDocumentChangesHandler::CalculateResetFromPosition(
    TdxDocumentFormattingController& AController, TdxPieceTable& APieceTable,
    const TdxDocumentModelDeferredChanges& AChanges, TdxDocumentLayoutResetType AResetType) {
  if (AResetType != TdxDocumentLayoutResetType::PrimaryLayoutFormPosition) return AChanges.ChangeStart();
  const int32_t count = APieceTable.Paragraphs()->Count();
  int32_t paragraph = std::clamp(AChanges.ChangeStart().ParagraphIndex(), 0, count - 1);
  // Contextual spacing makes a paragraph's spacing depend on the one before it.
  if (paragraph > 0 &&
      APieceTable.Paragraphs()->GetItem(paragraph)->MergedParagraphFormatting().ContextualSpacing())
    --paragraph;
  if (TdxRowsController* rows = AController.RowsController()) {
    TdxTablesController* tables = rows->TablesController();
    if (tables && tables->IsInsideTable()) {
      // The table under way is placed only as a whole: start from its outermost table.
      auto* state = dynamic_cast<TdxTablesControllerTableState*>(tables->State());
      if (TdxTable* table = OutermostTable(state ? state->CurrentTable() : nullptr)) {
        const int32_t first = table->StartParagraphIndex();
        if (first < paragraph) paragraph = first;
      }
    }
  }
  TdxDocumentModelPosition pos = TdxDocumentModelPosition::FromParagraphStart(&APieceTable, paragraph);
  pos = EnsurePositionVisibleWhenHiddenTextNotShown(APieceTable, pos);
  pos = EnsurePositionNotBeforeSectionBreakAfterParagraphBreak(APieceTable, pos);
  return EnsureTopLevelParagraph(APieceTable, pos);
}

TdxDocumentModelPosition TdxDocumentChangesHandler::EnsurePositionVisibleWhenHiddenTextNotShown(
    TdxPieceTable& APieceTable, const TdxDocumentModelPosition& APos) {
  TdxVisibleTextFilterBase& filter = *APieceTable.VisibleTextFilter();
  int32_t i = APos.ParagraphIndex();
  // A hidden paragraph mark joins a paragraph to the next one in the layout.
  while (i > 0 && !filter.IsRunVisible(APieceTable.Paragraphs()->GetItem(i - 1)->LastRunIndex())) --i;
  if (i == APos.ParagraphIndex()) return APos;
  return TdxDocumentModelPosition::FromParagraphStart(&APieceTable, i);
}

TdxDocumentModelPosition TdxDocumentChangesHandler::EnsurePositionNotBeforeSectionBreakAfterParagraphBreak(
    TdxPieceTable& APieceTable, const TdxDocumentModelPosition& APos) {
  TdxDocumentModelPosition pos = APos;
  while (pos.RunIndex() > 0 && pos.ParagraphIndex() > 0) {
    TdxParagraph* paragraph = APieceTable.Paragraphs()->GetItem(pos.ParagraphIndex());
    if (paragraph->Length() != 1 ||
        !dynamic_cast<TdxSectionRun*>(APieceTable.Runs()->GetItem(pos.RunIndex())))
      break;
    pos = SetNewPosition(APieceTable, pos.ParagraphIndex() - 1);
  }
  return pos;
}

TdxDocumentModelPosition TdxDocumentChangesHandler::EnsureTopLevelParagraph(
    TdxPieceTable& APieceTable, const TdxDocumentModelPosition& APos) {
  TdxTableCellsManager& cells = *APieceTable.TableCellsManager();
  if (TdxTableCell* cell = cells.GetCell(APos.ParagraphIndex()))
    return SetNewPosition(APieceTable, OutermostTable(cell->Table())->StartParagraphIndex());
  if (APos.ParagraphIndex() == 0) return APos;
  // A frame is laid out with the framed paragraphs around it: start with the first of them.
  int32_t chosen = APos.ParagraphIndex();
  for (int32_t i = APos.ParagraphIndex() - 1; i >= 0; --i) {
    TdxParagraph* paragraph = APieceTable.Paragraphs()->GetItem(i);
    if (!paragraph->FrameProperties()) break;
    chosen = i;
    if (cells.GetCell(i)) break;
  }
  if (chosen == APos.ParagraphIndex()) return APos;
  return SetNewPosition(APieceTable, chosen);
}

TdxDocumentModelPosition TdxDocumentChangesHandler::SetNewPosition(TdxPieceTable& APieceTable,
                                                                   int32_t AParagraphIndex) {
  return TdxDocumentModelPosition::FromParagraphStart(&APieceTable, AParagraphIndex);
}

TdxDocumentModelPosition TdxServerDocumentChangesHandler::NotifyDocumentChanged(
    TdxPieceTable& APieceTable, TdxDocumentModelDeferredChanges& AChanges,
    TdxDocumentLayoutResetType AResetType, bool ASuppressControllerReset) {
  if (AResetType == TdxDocumentLayoutResetType::None) return TdxDocumentModelPosition();
  return TdxDocumentChangesHandler::NotifyDocumentChanged(APieceTable, AChanges, AResetType,
                                                          ASuppressControllerReset);
}

void TdxControlDocumentChangesHandler::ResetSpellCheckIntervals(
    const TdxDocumentModelChangeActions& AActions) {
  if (AActions.Contains(A::ResetUncheckedIntervals))
    if (TdxDocumentModel* model = FormattingController().DocumentModel())
      model->ResetUncheckedSpellIntervals();
}

void TdxControlDocumentChangesHandler::ResetPages() {
  FView.ResetPages(TdxPageGenerationStrategyType::RunningHeight);
}

void TdxControlDocumentChangesHandler::GeneratePages() { FView.GeneratePages(); }
