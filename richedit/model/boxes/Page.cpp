#include "richedit/model/boxes/Page.h"

#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxPage::~TdxPage() {
  FInnerFootNotes.reset();
  SetHeader(nullptr);
  SetFooter(nullptr);
  FAreas.Clear();
}

void TdxPage::SetHeader(TdxHeaderPageArea* AValue) { FHeader.Reset(AValue); }

void TdxPage::SetFooter(TdxFooterPageArea* AValue) { FFooter.Reset(AValue); }

TdxPageArea* TdxPage::GetActiveFirstArea(TdxCustomPieceTable* APieceTable) const {
  EnsureRunIndices();
  if (FHeader && FHeader->PieceTable() == APieceTable) return FHeader.Get();
  if (FFooter && FFooter->PieceTable() == APieceTable) return FFooter.Get();
  if (APieceTable && APieceTable->IsMain()) return FAreas.First();
  return nullptr;
}

TdxPageArea* TdxPage::GetActiveLastArea(TdxCustomPieceTable* APieceTable) const {
  EnsureRunIndices();
  if (FHeader && FHeader->PieceTable() == APieceTable) return FHeader.Get();
  if (FFooter && FFooter->PieceTable() == APieceTable) return FFooter.Get();
  if (APieceTable && APieceTable->IsMain()) return FAreas.Last();
  return nullptr;
}

TdxColumn* TdxPage::GetLastColumn() const {
  EnsureRunIndices();
  if (FAreas.Empty()) return nullptr;
  return FAreas.Last()->Columns().Last();
}

void TdxPage::ClearFloatingObjects() {
  FFloatingObjects.Clear();
  FForegroundFloatingObjects.Clear();
  FBackgroundFloatingObjects.Clear();
}

void TdxPage::ClearInvalidatedContent(int32_t ARunIndex, TdxCustomPieceTable* APieceTable) {
  EnsureRunIndices();
  ClearFootNotes(ARunIndex);
  for (TdxPageFloatingObjectList* list :
       {&FFloatingObjects, &FForegroundFloatingObjects, &FBackgroundFloatingObjects})
    for (int32_t i = list->Count() - 1; i >= 0; --i) {
      TdxFloatingObjectBox* box = list->Items(i);
      if ((APieceTable == nullptr || box->PieceTable() == APieceTable) &&
          box->StartPos().RunIndex >= ARunIndex)
        list->Delete(i);
    }
  for (int32_t i = FParagraphFrames.Count() - 1; i >= 0; --i) {
    TdxParagraphFrameBox* frame = FParagraphFrames.Items(i);
    if ((APieceTable == nullptr || frame->PieceTable() == APieceTable) &&
        frame->StartPos().RunIndex >= ARunIndex)
      FParagraphFrames.Delete(i);
  }
  // Comments would be cleared here; nothing lays them out, so there is never a list.
}

void TdxPage::ClearFootNotes(int32_t ARunIndex) {
  if (!FInnerFootNotes) return;
  for (int32_t i = FInnerFootNotes->Count() - 1; i >= 0; --i)
    if (FInnerFootNotes->GetItem(i)->ReferenceRunIndex() >= ARunIndex) FInnerFootNotes->Delete(i);
}

TdxFormatterPosition TdxPage::GetFirstFormatterPosition() const {
  if (IsEmpty()) return TdxFormatterPosition::MaxValue();
  TdxFormatterPosition result = FAreas.First()->GetFirstFormatterPosition();
  if (result != TdxFormatterPosition::MaxValue()) result.OffsetRunIndex(FPendingRunIndexShift);
  return result;
}

TdxFormatterPosition TdxPage::GetLastFormatterPosition() const {
  if (IsEmpty()) return TdxFormatterPosition::MaxValue();
  TdxFormatterPosition result = FAreas.Last()->GetLastFormatterPosition();
  if (result != TdxFormatterPosition::MaxValue()) result.OffsetRunIndex(FPendingRunIndexShift);
  return result;
}

int32_t TdxPage::LastLineNumber() const {
  for (int32_t a = FAreas.Count() - 1; a >= 0; --a) {
    const TdxColumnCollection& columns = FAreas[a]->Columns();
    for (int32_t c = columns.Count() - 1; c >= 0; --c)
      if (!columns[c]->Rows().Empty()) return columns[c]->Rows().Last()->LineNumber();
  }
  return 0;
}

void TdxPage::ApplyPendingRunIndexShift() const {
  // The shift is part of what the page shows; applying it changes no answer of the page.
  auto& self = const_cast<TdxPage&>(*this);
  const int32_t delta = FPendingRunIndexShift;
  FPendingRunIndexShift = 0;
  for (int32_t a = 0; a < self.FAreas.Count(); ++a) {
    TdxColumnCollection& columns = self.FAreas[a]->Columns();
    for (int32_t c = 0; c < columns.Count(); ++c) {
      TdxRowCollection& rows = columns[c]->Rows();
      for (int32_t r = 0; r < rows.Count(); ++r) rows[r]->OffsetRunIndices(delta);
    }
  }
  // The page's own floating objects of its text move with it; those of other piece tables stay.
  TdxCustomPieceTable* table = self.FAreas.Empty() ? nullptr : self.FAreas.First()->PieceTable();
  for (TdxPageFloatingObjectList* objects :
       {&self.FFloatingObjects, &self.FForegroundFloatingObjects, &self.FBackgroundFloatingObjects})
    for (TdxFloatingObjectBox* box : *objects)
      if (box && box->PieceTable() == table) box->OffsetRunIndices(delta);
  // Its footnotes keep the run of their reference.
  if (self.FInnerFootNotes)
    for (int32_t i = 0; i < self.FInnerFootNotes->Count(); ++i) {
      TdxFootNotePageArea* note = self.FInnerFootNotes->GetItem(i);
      note->SetReferenceRunIndex(note->ReferenceRunIndex() + delta);
    }
  // So do its frames, with the rows their own layout holds of the frames' paragraphs.
  for (TdxParagraphFrameBox* frame : self.FParagraphFrames) {
    if (!frame || frame->PieceTable() != table) continue;
    frame->OffsetRunIndices(delta);
    if (TdxDocumentLayout* layout = frame->DocumentLayout())
      for (int32_t p = 0; p < layout->Pages().Count(); ++p) layout->Pages()[p]->OffsetRunIndices(delta);
  }
}

bool TdxPage::ShowsInMainAreas(const TdxCustomPieceTable* APieceTable) const {
  // As GetActiveFirstArea and GetActiveLastArea choose: a header or footer of the piece table
  // comes first.
  if (FHeader && FHeader->PieceTable() == APieceTable) return false;
  if (FFooter && FFooter->PieceTable() == APieceTable) return false;
  return APieceTable && APieceTable->IsMain();
}

bool TdxPage::TryGetShiftedPosition(TdxCustomPieceTable* APieceTable, const TdxFormatterPosition& APos,
                                    TdxDocumentModelPosition& AResult) const {
  // What the box at APos answers once the shift is applied to it (TdxBox::GetDocumentPosition),
  // read from the run it will name; a position outside the runs is left to the boxes.
  if (APos == TdxFormatterPosition::MaxValue()) {
    AResult = TdxDocumentModelPosition::MaxValue();
    return true;
  }
  const TdxRunCollection& runs = *APieceTable->Runs();
  if (APos.RunIndex < 0 || APos.RunIndex >= runs.Count()) return false;
  const TdxParagraphBase* paragraph = runs.GetItem(APos.RunIndex)->Paragraph();
  if (paragraph == nullptr || paragraph->FirstRunIndex() > APos.RunIndex) return false;
  int64_t offset = APos.Offset;
  for (int32_t i = paragraph->FirstRunIndex(); i < APos.RunIndex; ++i) offset += runs.GetItem(i)->Length();
  const auto logPosition = static_cast<int32_t>(paragraph->LogPosition() + offset);
  AResult = TdxDocumentModelPosition(APieceTable);
  AResult.SetLogPosition(logPosition);
  AResult.SetParagraphIndex(paragraph->Index());
  AResult.SetRunIndex(APos.RunIndex);
  AResult.SetRunStartLogPosition(logPosition - APos.Offset);
  return true;
}

// A search over the pages (the caret's page, an edit's) asks for the first and last positions of
// pages it does not read: a run shift not applied yet stays pending for them, so that the first
// edit after another that put back a long tail of pages does not move the boxes of every page the
// search meets.
TdxDocumentModelPosition TdxPage::GetFirstPosition(TdxCustomPieceTable* APieceTable) const {
  if (IsEmpty()) return TdxDocumentModelPosition::MaxValue();
  TdxDocumentModelPosition result;
  if (FPendingRunIndexShift != 0 && ShowsInMainAreas(APieceTable) &&
      TryGetShiftedPosition(APieceTable, GetFirstFormatterPosition(), result))
    return result;
  if (TdxPageArea* area = GetActiveFirstArea(APieceTable)) return area->GetFirstPosition(APieceTable);
  return TdxDocumentModelPosition::MaxValue();
}

TdxDocumentModelPosition TdxPage::GetLastPosition(TdxCustomPieceTable* APieceTable) const {
  if (IsEmpty()) return TdxDocumentModelPosition::MaxValue();
  TdxDocumentModelPosition result;
  if (FPendingRunIndexShift != 0 && ShowsInMainAreas(APieceTable) &&
      TryGetShiftedPosition(APieceTable, GetLastFormatterPosition(), result))
    return result;
  if (TdxPageArea* area = GetActiveLastArea(APieceTable)) return area->GetLastPosition(APieceTable);
  return TdxDocumentModelPosition::Null();
}

void TdxPage::MoveVertically(int32_t ADeltaY) {
  TdxNoPositionBox::MoveVertically(ADeltaY);
  FAreas.MoveVertically(ADeltaY);
  if (FHeader) FHeader->MoveVertically(ADeltaY);
  if (FFooter) FFooter->MoveVertically(ADeltaY);
  FClientBounds.Top += ADeltaY;
  FClientBounds.Bottom += ADeltaY;
}

TdxRunBase* TdxPage::GetRun(TdxCustomPieceTable*) const { throw TdxInternalException(); }

String TdxPage::GetText(TdxCustomPieceTable*) const { throw TdxInternalException(); }

TdxBox* TdxPage::CreateBox() const { throw TdxInternalException(); }

void TdxPage::ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) {
  FullExporterOf(AExporter).ExportPage(this);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxPage::CreateHitTestManager(
    IdxBoxHitTestCustomCalculator& ACalculator) {
  return FullCalculatorOf(ACalculator).CreatePageHitTestManager(this);
}

void TdxPageCollection::RegisterSuccessfulItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator,
                                                      TdxBoxBase* AItem) {
  TdxRichEditHitTestResult& result = HitTestResultOf(ACalculator);
  result.SetPage(static_cast<TdxPage*>(AItem));
  result.IncreaseDetailsLevel(TdxLayoutDetailsLevel::Page);
}

void TdxPageCollection::RegisterFailedItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator) {
  HitTestResultOf(ACalculator).SetPage(nullptr);
}

namespace {

// The shared shape of the exact comparables: the container's start decides first, then its
// first child, then its last one.
template <typename TChildComparable, typename TChildren>
int32_t CompareExact(const TdxBoxLogPositionComparable& AKey, const TdxBoxBase* AContainer,
                     const TChildren& AChildren) {
  const int32_t first = AContainer->GetFirstPosition(AKey.PieceTable()).LogPosition();
  if (AKey.LogPosition() < first) return 1;
  if (AKey.LogPosition() == first) return 0;
  if (AChildren.Empty()) return -1;
  const TChildComparable child(AKey.PieceTable(), AKey.LogPosition());
  const int32_t c = child.CompareTo(AChildren.First());
  if (AChildren.Count() == 1 || c >= 0) return c;
  return child.CompareTo(AChildren.Last()) < 0 ? -1 : 0;
}

}  // namespace

int32_t TdxExactColumnAndLogPositionComparable::CompareTo(const TdxBoxBase* AValue) const {
  const int32_t first = AValue->GetFirstPosition(PieceTable()).LogPosition();
  if (LogPosition() < first) return 1;
  if (LogPosition() == first) return 0;
  // Split tables, whose cells continue in other columns, are decided by their cells' rows once
  // table view infos are laid out in columns; a column of plain rows is decided by its span.
  return AValue->GetLastPosition(PieceTable()).LogPosition() < LogPosition() ? -1 : 0;
}

int32_t TdxExactPageAreaAndLogPositionComparable::CompareTo(const TdxBoxBase* AValue) const {
  return CompareExact<TdxExactColumnAndLogPositionComparable>(
      *this, AValue, static_cast<const TdxPageArea*>(AValue)->Columns());
}

int32_t TdxExactPageAndLogPositionComparable::CompareTo(const TdxBoxBase* AValue) const {
  return CompareExact<TdxExactPageAreaAndLogPositionComparable>(*this, AValue,
                                                                static_cast<const TdxPage*>(AValue)->Areas());
}
