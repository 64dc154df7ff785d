/*
 * Finds the place of the caret in the layout and the formatting that text typed there takes.
 * Update first makes sure the layout position belongs to the active piece table and the current
 * layout, moves it to the selection's virtual end, resolves it, and then looks for the character
 * that lends the caret its height and for the view of its page. CalculateCaretBounds only reads
 * what the last Update left, so Update must run before it. The input position is cached apart from
 * this, keyed by piece table and log position.
 */
#include "richedit/view/CaretPosition.h"

#include <algorithm>

#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/view/Caret.h"
#include "richedit/view/RichEditView.h"

TdxCaretPosition::TdxCaretPosition(TdxRichEditView* AView, TdxDocumentModel* ADocumentModel,
                                   int32_t APreferredPageIndex)
    : FView(AView), FDocumentModel(ADocumentModel), FPreferredPageIndex(APreferredPageIndex) {
  // The three members set above are read by this call. Position 0 is a mere start, since Update
  // moves it to the caret; the piece table and layout generation are kept beside it to tell later
  // whether it is still usable.
  FPosition = CreateCaretDocumentLayoutPosition(0);
  FPositionPieceTable = ActivePieceTable();
  FPositionLayoutGeneration = FView ? FView->LayoutGeneration() : 0;
}

TdxCaretPosition::~TdxCaretPosition() {
  FPageViewInfo.reset();
  FSeparateBoundsPosition.reset();
}

TdxDocumentLayoutPosition& TdxCaretPosition::CaretBoundsPosition() const {
  // A separate position exists only where the caret's height comes from another character than the
  // one it stands at; elsewhere both are the same position.
  return FSeparateBoundsPosition ? *FSeparateBoundsPosition : *FPosition;
}

TdxSelection* TdxCaretPosition::Selection() const {
  // A selection of another class counts as none, so callers have a single null case to handle.
  return FDocumentModel ? dynamic_cast<TdxSelection*>(FDocumentModel->Selection()) : nullptr;
}

TdxCustomPieceTable* TdxCaretPosition::ActivePieceTable() const {
  if (!FDocumentModel) return nullptr;
  if (FDocumentModel->ActivePieceTable()) return FDocumentModel->ActivePieceTable();
  return FDocumentModel->MainPieceTable();
}

std::unique_ptr<TdxDocumentLayoutPosition> CreatePieceTableLayoutPosition(TdxDocumentLayout* ADocumentLayout,
                                                                          TdxCustomPieceTable* APieceTable,
                                                                          int32_t ALogPosition,
                                                                          int32_t APreferredPageIndex) {
  // The content type decides the class of the position: header, footer and text box positions also
  // take the preferred page, while other content, or no piece table, gets a plain position that
  // ignores it.
  TdxContentTypeBase* content = APieceTable ? APieceTable->ContentType() : nullptr;
  if (content != nullptr && content->IsHeaderFooter())
    return std::make_unique<TdxHeaderFooterDocumentLayoutPosition>(ADocumentLayout, APieceTable, ALogPosition,
                                                                   APreferredPageIndex);
  if (content != nullptr && content->IsTextBox())
    return std::make_unique<TdxTextBoxDocumentLayoutPosition>(
        ADocumentLayout, static_cast<TdxTextBoxContentType*>(content), ALogPosition, APreferredPageIndex);
  return std::make_unique<TdxDocumentLayoutPosition>(ADocumentLayout, ALogPosition, APieceTable);
}

std::unique_ptr<TdxDocumentLayoutPosition> TdxCaretPosition::CreateCaretDocumentLayoutPosition(
    int32_t ALogPosition) const {
  return CreatePieceTableLayoutPosition(FView ? FView->DocumentLayout() : nullptr, ActivePieceTable(),
                                        ALogPosition, FPreferredPageIndex);
}

void TdxCaretPosition::EnsurePositionFollowsActivePieceTable() {
  // A new layout comes with a document read anew, whose piece tables and text boxes may stand
  // where the freed ones stood: only the view's count of layouts tells them apart.
  const uint64_t generation = FView ? FView->LayoutGeneration() : 0;
  if (FPositionPieceTable == ActivePieceTable() && FPositionLayoutGeneration == generation) return;
  // All that was derived from the old position goes with it. Update calls this before it touches
  // FPosition, so a position made for another piece table is not resolved against this one.
  FSeparateBoundsPosition.reset();
  InvalidatePageViewInfo();
  FPosition = CreateCaretDocumentLayoutPosition(0);
  FPositionPieceTable = ActivePieceTable();
  FPositionLayoutGeneration = generation;
}

void TdxCaretPosition::SetPreferredPageIndex(int32_t AValue) {
  if (AValue == FPreferredPageIndex) return;
  // Stored before the branches below, because making a position anew reads it. A plain position
  // does not depend on the page, so nothing is invalidated for it.
  FPreferredPageIndex = AValue;
  if (auto* headerFooter = dynamic_cast<TdxHeaderFooterDocumentLayoutPosition*>(FPosition.get())) {
    headerFooter->SetPreferredPageIndex(AValue);
    Invalidate();
  } else if (dynamic_cast<TdxTextBoxDocumentLayoutPosition*>(FPosition.get()) != nullptr) {
    // A text box's position keeps the page it was made for: made again for the new one.
    FPosition = CreateCaretDocumentLayoutPosition(0);
    // The new position stands at 0 until the next Update moves it to the caret's log position.
    Invalidate();
  }
}

int32_t TdxCaretPosition::AdjustLogPosition(int32_t ALogPosition) const {
  TdxSelection* selection = Selection();
  TdxCustomPieceTable* table = ActivePieceTable();
  const int32_t end = table ? table->DocumentEndLogPosition() : 0;
  if (!selection) return ClampCaretLogPosition(ALogPosition, end);
  // An end before the start means a backward selection; a collapsed one, with both equal, takes
  // the forward path. With no active item both offsets are 0, and only the limits of the text and
  // the previous box flag still act.
  const TdxSelectionItem* active = selection->ActiveSelection();
  return AdjustCaretLogPosition(ALogPosition, selection->End() < selection->Start(),
                                active ? active->LeftOffset() : 0, active ? active->RightOffset() : 0,
                                selection->UsePreviousBoxBounds(), end);
}

int32_t TdxCaretPosition::VirtualLogPosition() const {
  TdxSelection* selection = Selection();
  // Update places the caret by the virtual end, while LogPosition, which the input position is
  // keyed by, goes by the plain end.
  return AdjustLogPosition(selection ? selection->VirtualEnd() : 0);
}

int32_t TdxCaretPosition::LogPosition() const {
  TdxSelection* selection = Selection();
  return AdjustLogPosition(selection ? selection->End() : 0);
}

bool TdxCaretPosition::UsePreviousBoxBounds() const {
  TdxSelection* selection = Selection();
  return selection && selection->UsePreviousBoxBounds();
}

void TdxCaretPosition::Invalidate() {
  // The height position and the page view info both follow from FPosition, so they are dropped
  // together with it.
  FPosition->Invalidate();
  FSeparateBoundsPosition.reset();
  InvalidatePageViewInfo();
}

bool TdxCaretPosition::LookupPageViewInfo() {
  // Pages are matched by identity, not by index, so FPosition must have its page resolved first.
  // The answer is false when the view shows no such page, even if the position itself is fully
  // resolved.
  if (!FView || !FPosition->Page()) return false;
  const TdxRichEditViewPageViewInfoCollection& infos = FView->PageViewInfos();
  for (int32_t i = 0; i < infos.Count(); ++i)
    if (infos.Items(i)->Page() == FPosition->Page()) {
      FPageViewInfo = infos.ItemPtr(i);
      return true;
    }
  return false;
}

// True means that the position is resolved to ALevel and that its page is among those the view
// shows. False can thus mean no layout, an unresolved position or a page out of view.
bool TdxCaretPosition::Update(TdxLayoutDetailsLevel ALevel) {
  TdxDocumentLayout* layout = FView ? FView->DocumentLayout() : nullptr;
  if (!layout) return false;
  EnsurePositionFollowsActivePieceTable();
  const int32_t logPosition = VirtualLogPosition();
  if (FPosition->LogPosition() != logPosition) {
    // What was found for another place is of no use here.
    FPosition->Invalidate();
    FPosition->SetLogPosition(logPosition);
    FSeparateBoundsPosition.reset();
  }
  const bool updated = FPosition->Update(layout->Pages(), ALevel);
  // A page view info kept from before shows the caret only while it shows the caret's page: a
  // move to another page (Ctrl+End) must not measure the new place against the old page.
  if (FPageViewInfo && FPageViewInfo->Page() != FPosition->Page()) InvalidatePageViewInfo();
  if (!updated) {
    // A position that failed at a finer level may still know its page, so the page view info is
    // filled in although the answer stays false.
    if (FPosition->IsValid(TdxLayoutDetailsLevel::Page) && !FPageViewInfo) LookupPageViewInfo();
    FSeparateBoundsPosition.reset();
    return false;
  }
  CalculateCaretBoundsPosition(ALevel);
  // An info that survived the comparison above already belongs to the caret's page, which spares
  // the search.
  if (FPageViewInfo) return true;
  return LookupPageViewInfo();
}

TdxDocumentLayoutPosition* TdxCaretPosition::CalculateCaretBoundsPosition(TdxLayoutDetailsLevel ALevel) {
  // Cleared before the early returns, so that a character found for an earlier place cannot lend
  // its height to this one. The code further down uses the view and its layout unchecked; Update
  // has tested both before it calls.
  FSeparateBoundsPosition.reset();
  TdxCustomPieceTable* table = ActivePieceTable();
  if (!table || UsePreviousBoxBounds()) return FPosition.get();
  const int32_t logPosition = FPosition->LogPosition();
  const TdxDocumentModelPosition model =
      TdxDocumentModelPosition::LogPositionToModelPosition(table, logPosition);
  if (model.LogPosition() != model.RunStartLogPosition()) return FPosition.get();  // inside a run
  const TdxDocumentModelPosition paragraphStart =
      TdxDocumentModelPosition::FromParagraphStart(table, model.ParagraphIndex());
  // The first position of a paragraph has no character before it in that paragraph, so the caret
  // keeps the height of its own.
  if (paragraphStart.LogPosition() == logPosition) return FPosition.get();
  const TdxVisibleTextFilterBase* filter = dynamic_cast<TdxSimplePieceTable*>(table)
                                               ? static_cast<TdxSimplePieceTable*>(table)->VisibleTextFilter()
                                               : nullptr;
  int32_t previous =
      filter ? filter->GetPrevVisibleLogPosition(VirtualLogPosition(), false) : logPosition - 1;
  // A negative answer leaves no earlier character to take the height from. The step back below is
  // also skipped at 0, so the position made here is not negative. With a hidden run at 3 to 5 and
  // the caret at 6, an answer of 3 has run offset 0 and becomes 2, the last character before the
  // hidden run.
  if (previous < 0) return FPosition.get();
  // From a run start the filter answers the end of the visible run before it, a boundary: the
  // character that lends the height is the one just before that boundary.
  if (previous > 0 &&
      (previous >= logPosition ||
       TdxDocumentModelPosition::LogPositionToModelPosition(table, previous).GetRunOffset() == 0))
    --previous;
  FSeparateBoundsPosition = CreateCaretDocumentLayoutPosition(previous);
  // Its result is not needed: an unresolved position lends no height, and the caret keeps its own.
  FSeparateBoundsPosition->Update(FView->DocumentLayout()->Pages(), ALevel);
  return FSeparateBoundsPosition.get();
}

TRect TdxCaretPosition::CalculateCaretBounds() const {
  // Without a resolved row and character there is nothing to measure, and the empty rectangle says
  // so.
  if (!FPosition->Row() || !FPosition->Character()) return TRect{};
  const TdxDocumentLayoutUnitConverter* converter =
      FDocumentModel ? FDocumentModel->LayoutUnitConverter() : nullptr;
  // With no control to ask, 96 dpi is assumed; with no converter the caret is one layout unit
  // wide.
  const float dpiX = FView && FView->Control() ? FView->Control()->DpiX() : 96.0f;
  const int32_t width = converter ? CaretWidthInLayoutUnits(*converter, dpiX) : 1;
  TdxCaretGeometry geometry;
  geometry.CharacterBounds = FPosition->Character()->TightBounds();
  geometry.RowBounds = FPosition->Row()->Bounds();
  geometry.UsePreviousBoxBounds = UsePreviousBoxBounds();
  // The height character must be in the same row. When a row breaks at a run boundary, the
  // character before ends the row above; limited to this row it would give an empty rectangle, and
  // the caret would vanish.
  const TdxDocumentLayoutPosition* bounds = FSeparateBoundsPosition.get();
  if (!geometry.UsePreviousBoxBounds && bounds && bounds->Row() == FPosition->Row() && bounds->Character()) {
    geometry.HasHeightCharacter = true;
    geometry.HeightCharacterBounds = bounds->Character()->TightBounds();
  }
  // The leading colons select the free function, which this method's own name would hide.
  return ::CalculateCaretBounds(geometry, width);
}

bool TdxCaretPosition::TryUsePreviousBoxBounds(TdxLayoutDetailsLevel ALevel) {
  TdxSelection* selection = Selection();
  if (!selection || UsePreviousBoxBounds()) return false;
  // Only a forward selection that is not empty qualifies. If rows start at 0 and 10, selecting 0
  // to 10 would show the caret at the start of the second row, though the selected text ends with
  // the first.
  if (selection->Length() <= 0 || !(selection->Start() < selection->End())) return false;
  if (!FPosition->IsValid(TdxLayoutDetailsLevel::Row) || !FPosition->Row()) return false;
  TdxCustomPieceTable* table = FPosition->PieceTable();
  if (FPosition->Row()->GetFirstPosition(table).LogPosition() != FPosition->LogPosition()) return false;
  // The flag is kept by the selection, not here, so it outlasts this call, and further calls
  // answer false while it is set.
  selection->SetUsePreviousBoxBounds(true);
  // Needed even when the log position stays the same, because Update itself invalidates only when
  // the number differs.
  FPosition->Invalidate();
  return Update(ALevel);
}

std::unique_ptr<TdxCaretPosition> TdxCaretPosition::CreateExplicitCaretPosition(int32_t ALogPosition) const {
  return std::make_unique<TdxExplicitCaretPosition>(FView, FDocumentModel, FPreferredPageIndex, ALogPosition);
}

std::unique_ptr<TdxDragCaretPosition> TdxCaretPosition::CreateDragCaretPosition() const {
  return std::make_unique<TdxDragCaretPosition>(FView, FDocumentModel, FPreferredPageIndex);
}

void TdxDragCaretPosition::SetLogPosition(int32_t ALogPosition) {
  TdxCustomPieceTable* table = ActivePieceTable();
  // Limited before it is compared: in a text that ends at 50, moves to 70 and then to 80 both give
  // 50, and the second costs no new layout search.
  const int32_t value = ClampCaretLogPosition(ALogPosition, table ? table->DocumentEndLogPosition() : 0);
  if (value == FLogPosition) return;
  FLogPosition = value;
  Invalidate();
}

TdxExplicitCaretPosition::TdxExplicitCaretPosition(TdxRichEditView* AView, TdxDocumentModel* ADocumentModel,
                                                   int32_t APreferredPageIndex, int32_t ALogPosition)
    : TdxCaretPosition(AView, ADocumentModel, APreferredPageIndex) {
  TdxCustomPieceTable* table = ActivePieceTable();
  // The limit is applied once, against the length of the text at construction.
  FLogPosition = ClampCaretLogPosition(ALogPosition, table ? table->DocumentEndLogPosition() : 0);
}

// Input positions

std::unique_ptr<TdxInputPosition> TdxCaretPosition::CreateInputPosition(int32_t ALogPosition) const {
  auto* pieceTable = dynamic_cast<TdxSimplePieceTable*>(ActivePieceTable());
  // Other piece tables have no input position; GetInputPosition hands this null on to its caller.
  if (!pieceTable) return nullptr;
  const int32_t logPosition = std::clamp(ALogPosition, 0, pieceTable->DocumentEndLogPosition());
  const TdxDocumentModelPosition position =
      TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, logPosition);
  int32_t runIndex = position.RunIndex();
  // Text typed at a run's start continues the character before it, within the paragraph.
  const TdxSimpleParagraph* paragraph = pieceTable->Paragraphs()->GetItem(position.ParagraphIndex());
  // If run 2 starts at 10, typing at 10 takes the formatting of run 1. The paragraph's first run
  // is kept, since the run before it belongs to another paragraph.
  if (runIndex > paragraph->FirstRunIndex() && position.LogPosition() == position.RunStartLogPosition())
    --runIndex;
  const TdxTextRunCollection& runs = *pieceTable->Runs();
  // At the end of a field's result the formatting comes from the run that starts the field, not
  // from the end mark.
  if (dynamic_cast<const TdxFieldResultEndRun*>(runs.GetItem(runIndex)))
    if (const TdxField* field = pieceTable->FindFieldByRunIndex(runIndex)) runIndex = field->FirstRunIndex();
  if (const TdxVisibleTextFilterBase* filter = pieceTable->VisibleTextFilter();
      filter && !filter->IsRunVisible(runIndex)) {
    // Hidden formatting must not pass to typed text. The nearest visible run before is preferred,
    // but only if it is a text run; otherwise the nearest visible run after is taken, whatever its
    // kind. When neither search finds one, the hidden run stays the source.
    int32_t candidate = -1;
    for (int32_t i = runIndex - 1; i >= 0 && candidate < 0; --i)
      if (filter->IsRunVisible(i)) candidate = i;
    if (candidate < 0 || !dynamic_cast<const TdxTextRun*>(runs.GetItem(candidate))) {
      candidate = -1;
      for (int32_t i = runIndex + 1; i < runs.Count() && candidate < 0; ++i)
        if (filter->IsRunVisible(i)) candidate = i;
    }
    if (candidate >= 0) runIndex = candidate;
  }
  TdxTextRunBase* run = runs.GetItem(runIndex);
  auto result = std::make_unique<TdxInputPosition>(pieceTable);
  result->SetLogPosition(logPosition);
  // Place and paragraph remain the caret's own, even when the formatting below comes from a run in
  // another paragraph.
  result->SetParagraphIndex(position.ParagraphIndex());
  result->CharacterFormatting().CopyFrom(run->CharacterProperties()->Info());
  result->MergedCharacterFormatting().CopyFrom(run->MergedCharacterFormatting());
  result->SetCharacterStyleIndex(run->CharacterStyleIndex());
  return result;
}

TdxInputPosition* TdxCaretPosition::TryGetInputPosition() {
  const TdxCustomPieceTable* pieceTable = ActivePieceTable();
  // Typing through the input position moves it on with the text; the caret coming back to where
  // it was made does not make it the caret's again.
  if (!FInputPosition || pieceTable != FInputPositionPieceTable ||
      LogPosition() != FInputPositionLogPosition ||
      FInputPosition->LogPosition() != FInputPositionLogPosition ||
      !FInputPosition->IsValidLogPosition(FInputPosition->LogPosition()) ||
      !FInputPosition->IsValidParagraphIndex(FInputPosition->ParagraphIndex()))
    return nullptr;
  // A mismatch above answers null but discards nothing, so an input position not typed through
  // serves again if the caret returns before GetInputPosition has replaced it.
  return FInputPosition.get();
}

TdxInputPosition* TdxCaretPosition::GetInputPosition() {
  if (TdxInputPosition* current = TryGetInputPosition()) return current;
  // Replacing the cached object destroys the former one, so a pointer from an earlier call must
  // not be kept across a caret move. The key recorded next is the caret's piece table and position
  // at this moment, which TryGetInputPosition compares later.
  FInputPosition = CreateInputPosition(LogPosition());
  FInputPositionPieceTable = ActivePieceTable();
  FInputPositionLogPosition = LogPosition();
  return FInputPosition.get();
}
