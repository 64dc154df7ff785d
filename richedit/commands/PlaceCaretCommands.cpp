#include "richedit/commands/PlaceCaretCommands.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/RichEditSelectionCommand.h"
#include "richedit/commands/SelectionValidator.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/SimpleRow.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/RichEditView.h"

void TdxPlaceCaretToPhysicalPointCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetEnabled(true);
  AState.SetVisible(true);
  AState.SetChecked(false);
}

void TdxPlaceCaretToPhysicalPointCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  // The hit test reads the layout: the formatting thread is held meanwhile.
  IdxInnerControl* inner = GetInnerControl();
  if (inner) inner->BeginDocumentRendering();
  platform::TryFinally([this] { ExecuteHoldingLayout(); },
                       [inner] {
                         if (inner) inner->EndDocumentRendering();
                       });
}

void TdxPlaceCaretToPhysicalPointCommand::ExecuteHoldingLayout() {
  TdxRichEditView* view = ActiveView();
  TdxSelection* selection = DocumentSelection();
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (!view || !selection || !pieceTable) return;
  TdxRichEditHitTestRequest request(pieceTable);
  request.PhysicalPoint = FPhysicalPoint;
  request.DetailsLevel = TdxLayoutDetailsLevel::Character;
  request.Accuracy = view->DefaultHitTestPageAccuracy();
  const std::unique_ptr<TdxRichEditHitTestResult> hit =
      view->HitTestCore(request, HitTestStrictlyInPageBounds());
  if (!hit || !hit->IsValid(TdxLayoutDetailsLevel::Character) || !hit->Character()) return;
  const int32_t logPosition = hit->Character()->GetFirstPosition(pieceTable).LogPosition();
  const TPoint logical = request.LogicalPoint;
  TdxDocumentModel* model = GetDocumentModel();
  model->BeginUpdate();
  platform::TryFinally(
      [&] {
        if (FSuppressClearOutdatedSelectionItems && model->DeferredChanges())
          model->DeferredChanges()->SetSuppressClearOutdatedSelectionItems(true);
        ChangeSelectionAtHitPoint(*selection, logPosition, *hit, logical);
        if (FUpdateCaretX) SetPreferredPageIndex(PreferredPageIndex(*hit));
      },
      [model] { model->EndUpdate(); });
  if (!FUpdateCaretX) return;
  TdxCaretPosition* caret = CaretPosition();
  if (!caret) return;
  caret->Update(TdxLayoutDetailsLevel::Character);
  if (TdxPageViewInfo* pageViewInfo = caret->PageViewInfo()) {
    caret->SetX(view->CreateLogicalPoint(pageViewInfo->ClientBounds(), FPhysicalPoint).X);
    const TdxTableCellViewInfo* cell = caret->Position().TableCell();
    caret->SetTableCellTopAnchorIndex(cell ? cell->TopAnchorIndex() : -1);
  }
}

int32_t TdxPlaceCaretToPhysicalPointCommand::PreferredPageIndex(const TdxRichEditHitTestResult& AHit) const {
  // A click in a header prefers the page the header belongs to: the main body's page there.
  TdxDocumentModel* model = GetDocumentModel();
  const TdxPage* page = AHit.Page();
  TdxDocumentLayout* layout = AHit.DocumentLayout();
  if (!page || !layout || !model) return 0;
  const TdxPageCollection& pages = layout->Pages();
  for (int32_t i = 0; i < pages.Count(); ++i)
    if (pages[i] == page) return i;
  return 0;
}

void TdxPlaceCaretToPhysicalPointCommand::ChangeSelectionAtHitPoint(TdxSelection& ASelection,
                                                                    int32_t ALogPosition,
                                                                    const TdxRichEditHitTestResult& AHit,
                                                                    const TPoint& ALogicalPoint) {
  FItemCountBeforeChange = ASelection.ItemCount();
  const bool usePreviousBoxBounds = ChangeSelectionEnd(ASelection, ALogPosition, AHit, ALogicalPoint);
  ChangeSelectionStart(ASelection, ALogPosition);
  ASelection.SetUsePreviousBoxBounds(usePreviousBoxBounds);
  // A Shift+click or a drag never ends inside a field: the field joins the selection.
  if (ExtendsSelection())
    if (TdxPieceTable* pieceTable = GetActivePieceTable())
      TdxFieldIsSelectValidator(pieceTable).ValidateSelection(ASelection);
}

bool TdxPlaceCaretToPhysicalPointCommand::ChangeSelectionEnd(TdxSelection& ASelection, int32_t ALogPosition,
                                                             const TdxRichEditHitTestResult& AHit,
                                                             const TPoint& ALogicalPoint) {
  // Right of the hit character and not exactly on it: the end of the hit row.
  const bool exact = (AHit.Accuracy() & TdxHitTestAccuracyFlags::ExactCharacter) != 0;
  if (!exact && AHit.Row() && AHit.Character()->Bounds().Right < ALogicalPoint.X)
    return SelectToTheEndOfRow(ASelection, *AHit.Row(), ExtendsSelection());
  ASelection.SetEnd(ALogPosition);
  if (ExtendsSelection()) ASelection.UpdateTableSelectionEnd(ALogPosition);
  return false;
}

bool TdxPlaceCaretToPhysicalPointCommand::SelectToTheEndOfRow(TdxSelection& ASelection,
                                                              const TdxSimpleRow& ARow, bool AExtend) {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  const int32_t last = ARow.GetLastPosition(pieceTable).LogPosition();
  if (AExtend) {
    ASelection.SetEnd(last + 1);
    ASelection.UpdateTableSelectionEnd(last);
    return true;
  }
  const TdxParagraph* paragraph = pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(last));
  if (last == paragraph->LogPosition() + paragraph->Length() - 1) {
    // Before the paragraph mark; the table selection is left alone.
    ASelection.SetEnd(last);
    return false;
  }
  int32_t end = last;
  if (pieceTable->GetPlainText(last, 1) != String(1, Char(11))) ++end;
  ASelection.SetEnd(end);
  ASelection.UpdateTableSelectionEnd(last);
  return end != last;
}

void TdxPlaceCaretToPhysicalPointCommand::ChangeSelectionStart(TdxSelection& ASelection,
                                                               int32_t ALogPosition) {
  if (ExtendsSelection()) {
    // The anchor on a paragraph mark moves past it when the selection reaches a later paragraph.
    if (TdxPieceTable* pieceTable = GetActivePieceTable())
      ASelection.SetStart(ExtendSelectionStartToParagraphMark(*pieceTable, ASelection, ALogPosition));
    ASelection.UpdateTableSelectionStart(ALogPosition);
    return;
  }
  ASelection.SetStart(ASelection.End());
  if (FSuppressClearOutdatedSelectionItems) {
    // A gesture under way: only ranges this change added go; the ranges Ctrl gathered before stay
    // (the mouse state clears them itself when a press without Ctrl starts a new selection).
    if (ASelection.ItemCount() > FItemCountBeforeChange)
      ASelection.ClearMultiSelection(std::max(0, FItemCountBeforeChange - 1));
  } else {
    // The update's clean-up drops empty ranges while others remain, the caret's own among them:
    // a plain click keeps its caret only as the one range.
    ASelection.ClearMultiSelection();
  }
  ASelection.SetStartCell(ALogPosition);
}

const TdxCommandClass& TdxPlaceCaretToPhysicalPointCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxPlaceCaretToPhysicalPointCommand>(
      TdxRichEditCommandId::None, &sdxRichEditCommandPlaceCaretToPhysicalPointMenuCaption,
      &sdxRichEditCommandPlaceCaretToPhysicalPointDescription);
  return info;
}

const TdxCommandClass& TdxExtendSelectionToPhysicalPointCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxExtendSelectionToPhysicalPointCommand>(
      TdxRichEditCommandId::None, &sdxRichEditCommandPlaceCaretToPhysicalPointMenuCaption,
      &sdxRichEditCommandPlaceCaretToPhysicalPointDescription);
  return info;
}
