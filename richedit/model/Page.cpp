#include "richedit/model/Page.h"

#include "richedit/model/CustomPieceTable.h"
#include "richedit/model/SimplePieceTable.h"
#include "richedit/model/utils/Exceptions.h"

namespace {

template <typename T>
void ReplaceCounted(T*& AField, T* AValue) {
  if (AField == AValue) return;
  TdxReferencedObject::AddReference(AValue);
  T* old = AField;
  AField = AValue;
  TdxReferencedObject::Release(old);
}

}  // namespace

TdxPage::~TdxPage() {
  FInnerFootNotes.reset();
  SetHeader(nullptr);
  SetFooter(nullptr);
  FAreas.Clear();
}

void TdxPage::SetHeader(TdxHeaderPageArea* AValue) { ReplaceCounted(FHeader, AValue); }

void TdxPage::SetFooter(TdxFooterPageArea* AValue) { ReplaceCounted(FFooter, AValue); }

TdxPageArea* TdxPage::GetActiveFirstArea(TdxCustomPieceTable* APieceTable) const {
  if (FHeader && FHeader->PieceTable() == APieceTable) return FHeader;
  if (FFooter && FFooter->PieceTable() == APieceTable) return FFooter;
  if (APieceTable && APieceTable->IsMain()) return FAreas.First();
  return nullptr;
}

TdxPageArea* TdxPage::GetActiveLastArea(TdxCustomPieceTable* APieceTable) const {
  if (FHeader && FHeader->PieceTable() == APieceTable) return FHeader;
  if (FFooter && FFooter->PieceTable() == APieceTable) return FFooter;
  if (APieceTable && APieceTable->IsMain()) return FAreas.Last();
  return nullptr;
}

TdxColumn* TdxPage::GetLastColumn() const {
  if (FAreas.Empty()) return nullptr;
  return FAreas.Last()->Columns().Last();
}

void TdxPage::ClearFloatingObjects() {
  FFloatingObjects.Clear();
  FForegroundFloatingObjects.Clear();
  FBackgroundFloatingObjects.Clear();
}

void TdxPage::ClearInvalidatedContent(int32_t ARunIndex, TdxCustomPieceTable* APieceTable) {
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
  return IsEmpty() ? TdxFormatterPosition::MaxValue() : FAreas.First()->GetFirstFormatterPosition();
}

TdxFormatterPosition TdxPage::GetLastFormatterPosition() const {
  return IsEmpty() ? TdxFormatterPosition::MaxValue() : FAreas.Last()->GetLastFormatterPosition();
}

TdxDocumentModelPosition TdxPage::GetFirstPosition(TdxCustomPieceTable* APieceTable) const {
  if (!IsEmpty())
    if (TdxPageArea* area = GetActiveFirstArea(APieceTable)) return area->GetFirstPosition(APieceTable);
  return TdxDocumentModelPosition::MaxValue();
}

TdxDocumentModelPosition TdxPage::GetLastPosition(TdxCustomPieceTable* APieceTable) const {
  if (IsEmpty()) return TdxDocumentModelPosition::MaxValue();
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
