/*
 * Extends the simple row with a list number box and with bookmark, comment, field and permission
 * content that lives in a lazily made TdxRowExtendedBoxes. Reads, clears and moves go through the
 * Inner accessors, which answer nil instead of allocating, so a plain row stays small. Shifting
 * and moving must reach the list number separately, because it is held outside Boxes(). The free
 * functions narrow the general exporter and calculator types for the layout collections, and the
 * row collection uses one of them to report hits.
 */
#include "richedit/model/boxes/Row.h"

#include "platform/core/FastCast.h"
#include "richedit/model/utils/RichEditExceptions.h"

// Fixes the release order, highlight areas before the interval boxes; without the body the members
// would go in reverse order of declaration. The underlines and other decorations of the base class
// are destroyed after these.
TdxRowExtendedBoxes::~TdxRowExtendedBoxes() {
  FCommentHighlightAreas.reset();
  FFieldHighlightAreas.reset();
  FRangePermissionHighlightAreas.reset();
  FBookmarkBoxes.reset();
  FRangePermissionBoxes.reset();
  FCommentBoxes.reset();
}

TdxRow::~TdxRow() { SetNumberingListBox(nullptr); }

void TdxRow::OffsetRunIndices(int32_t ADelta) {
  if (ADelta == 0) return;
  TdxBoxCollection& boxes = Boxes();
  for (int32_t i = 0; i < boxes.Count(); ++i) {
    TdxBox* box = boxes.Items(i);
    TdxBox* moved = box->OffsetRunIndicesForHolder(ADelta);
    // A different pointer means the shift produced another box, which has to take this slot; the
    // same pointer means the box was shifted in place and the slot is left alone.
    if (moved != box) boxes.SetItem(i, moved);
  }
  if (FNumberingListBox) SetNumberingListBox(FNumberingListBox->OffsetRunIndicesForHolder(ADelta));
  TdxSimpleRowExtendedBoxes* extended = InnerExtendedBoxes();
  // Error marks and special text boxes live in the decorations, so a row that never had any is
  // finished here.
  if (!extended) return;
  if (TdxErrorBoxCollection* errors = extended->InnerErrors())
    for (TdxUnderlineBox* item : *errors) {
      if (!item) continue;
      // The collection hands its items out as underline boxes; the unchecked cast relies on it
      // holding nothing but error boxes.
      auto* error = static_cast<TdxErrorBox*>(item);
      // Both ends are shifted in local copies and then stored back, so a mark spanning runs 4 to 6
      // spans 6 to 8 after a delta of 2.
      TdxFormatterPosition start = error->StartPos();
      TdxFormatterPosition end = error->EndPos();
      start.OffsetRunIndex(ADelta);
      end.OffsetRunIndex(ADelta);
      error->SetStartPos(start);
      error->SetEndPos(end);
    }
  if (TdxSpecialTextBoxCollection* special = extended->InnerSpecialTextBoxes())
    for (TdxSpecialTextBox* box : *special)
      if (box) box->OffsetRunIndices(ADelta);
}

void TdxRow::SetNumberingListBox(TdxBox* AValue) { FNumberingListBox.Reset(AValue); }

// Nil has two causes here and in the accessors below: the row has no decorations object, or that
// object never made this collection. Neither is created by asking, unlike with BookmarkBoxes().
TdxVisitableDocumentIntervalBoxCollection* TdxRow::InnerBookmarkBoxes() const {
  return InnerRowExtendedBoxes() ? InnerRowExtendedBoxes()->InnerBookmarkBoxes() : nullptr;
}

TdxVisitableDocumentIntervalBoxCollection* TdxRow::InnerRangePermissionBoxes() const {
  return InnerRowExtendedBoxes() ? InnerRowExtendedBoxes()->InnerRangePermissionBoxes() : nullptr;
}

TdxHighlightAreaCollection* TdxRow::InnerFieldHighlightAreas() const {
  return InnerRowExtendedBoxes() ? InnerRowExtendedBoxes()->InnerFieldHighlightAreas() : nullptr;
}

TdxHighlightAreaCollection* TdxRow::InnerRangePermissionHighlightAreas() const {
  return InnerRowExtendedBoxes() ? InnerRowExtendedBoxes()->InnerRangePermissionHighlightAreas() : nullptr;
}

TdxHighlightAreaCollection* TdxRow::InnerCommentHighlightAreas() const {
  return InnerRowExtendedBoxes() ? InnerRowExtendedBoxes()->InnerCommentHighlightAreas() : nullptr;
}

// Destroys the collection itself, so pointers obtained from the Inner accessor dangle afterwards;
// the next FieldHighlightAreas() call starts an empty one.
void TdxRow::ClearFieldHighlightAreas() {
  if (InnerRowExtendedBoxes()) InnerRowExtendedBoxes()->ClearFieldHighlightAreas();
}

void TdxRow::ClearRangePermissionHighlightAreas() {
  if (InnerRowExtendedBoxes()) InnerRowExtendedBoxes()->ClearRangePermissionHighlightAreas();
}

void TdxRow::ClearCommentHighlightAreas() {
  if (InnerRowExtendedBoxes()) InnerRowExtendedBoxes()->ClearCommentHighlightAreas();
}

void TdxRow::ClearCommentBoxes() {
  if (InnerRowExtendedBoxes()) InnerRowExtendedBoxes()->ClearCommentBoxes();
}

void TdxRow::ClearBookmarkBoxes() {
  if (InnerRowExtendedBoxes()) InnerRowExtendedBoxes()->ClearBookmarkBoxes();
}

void TdxRow::ClearRangePermissionBoxes() {
  if (InnerRowExtendedBoxes()) InnerRowExtendedBoxes()->ClearRangePermissionBoxes();
}

// ExtendedBoxes() and InnerRowExtendedBoxes() cast statically to this type, so an override in a
// derived row must return a TdxRowExtendedBoxes or a descendant of it.
std::unique_ptr<TdxSimpleRowExtendedBoxes> TdxRow::CreateExtendedBoxes() const {
  return std::make_unique<TdxRowExtendedBoxes>();
}

void TdxRow::MoveVertically(int32_t ADeltaY) {
  TdxSimpleRow::MoveVertically(ADeltaY);
  if (TdxHighlightAreaCollection* areas = InnerHighlightAreas()) areas->MoveVertically(ADeltaY);
  if (TdxHighlightAreaCollection* areas = InnerFieldHighlightAreas()) areas->MoveVertically(ADeltaY);
  if (TdxHighlightAreaCollection* areas = InnerRangePermissionHighlightAreas())
    areas->MoveVertically(ADeltaY);
  // The base class moves the boxes of the row, and the list number is not among them.
  if (FNumberingListBox) FNumberingListBox->MoveVertically(ADeltaY);
}

void TdxRow::ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) {
  if (auto* exporter = platform::FastCast<IdxDocumentLayoutExporter>(&AExporter))
    exporter->ExportRow(this);
  else
    AExporter.ExportSimpleRow(this);
}

TdxRichEditHitTestResult& HitTestResultOf(TdxBoxHitTestCustomCalculator& ACalculator) {
  auto* calculator = platform::FastCast<TdxBoxHitTestCalculator>(&ACalculator);
  // A calculator of another kind and one without a result object end in the same error, so the
  // dereference below is reached with a valid pointer.
  if (!calculator || !calculator->HitTestResult()) TdxRichEditExceptions::RaiseInternalError();
  return *calculator->HitTestResult();
}

IdxDocumentLayoutExporter& FullExporterOf(IdxSimpleDocumentLayoutExporter& AExporter) {
  auto* exporter = platform::FastCast<IdxDocumentLayoutExporter>(&AExporter);
  if (!exporter) TdxRichEditExceptions::RaiseInternalError();
  return *exporter;
}

IdxBoxHitTestCalculator& FullCalculatorOf(IdxBoxHitTestCustomCalculator& ACalculator) {
  auto* calculator = platform::FastCast<IdxBoxHitTestCalculator>(&ACalculator);
  if (!calculator) TdxRichEditExceptions::RaiseInternalError();
  return *calculator;
}

void TdxRowCollection::RegisterSuccessfulItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator,
                                                     TdxBoxBase* AItem) {
  TdxRichEditHitTestResult& result = HitTestResultOf(ACalculator);
  // The static cast holds because this collection stores TdxRow items.
  result.SetRow(static_cast<TdxRow*>(AItem));
  result.IncreaseDetailsLevel(TdxLayoutDetailsLevel::Row);
}

// A miss wipes the row recorded earlier but leaves the details level as it was.
void TdxRowCollection::RegisterFailedItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator) {
  HitTestResultOf(ACalculator).SetRow(nullptr);
}
