/*
 * Searches, moves and exports lists of boxes, and keeps a paragraph's measured boxes in step with
 * its run indexes. Both searches share one routine and differ in the comparable that judges each
 * box. Hit-test results go to the calculator as a box or a character, depending on the collection.
 * When a paragraph's start run changes, the difference is passed on to its boxes.
 */
#include "richedit/model/boxes/BoxCollection.h"

#include "richedit/model/boxes/BoxHitTest.h"

int32_t TdxCustomBoxCollection::BinarySearchBoxIndex(const TdxFormatterPosition& APos) const {
  const TdxBoxAndFormatterPositionComparable comparable(APos);
  return BinarySearchBoxes(*this, comparable);
}

int32_t TdxCustomBoxCollection::BinarySearchBoxIndex(TdxCustomPieceTable* APieceTable,
                                                     int32_t ALogPosition) const {
  const TdxBoxAndLogPositionComparable comparable(APieceTable, ALogPosition);
  return BinarySearchBoxes(*this, comparable);
}

void TdxCustomBoxCollection::ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) const {
  for (TdxBoxBase* box : *this) static_cast<TdxBox*>(box)->ExportTo(AExporter);
}

void TdxCustomBoxCollection::MoveVertically(int32_t ADeltaY) const {
  for (TdxBoxBase* box : *this) box->MoveVertically(ADeltaY);
}

void TdxBoxCollection::RegisterSuccessfulItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator,
                                                     TdxBoxBase* AItem) {
  ACalculator.RegisterBoxHit(static_cast<TdxBox*>(AItem));
}

void TdxBoxCollection::RegisterFailedItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator) {
  // Null tells the calculator that no box was hit.
  ACalculator.RegisterBoxHit(nullptr);
}

void TdxCharacterBoxCollection::RegisterSuccessfulItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator,
                                                              TdxBoxBase* AItem) {
  ACalculator.RegisterCharacterHit(static_cast<TdxCharacterBox*>(AItem));
}

void TdxCharacterBoxCollection::RegisterFailedItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator) {
  ACalculator.RegisterCharacterHit(nullptr);
}

void TdxSimpleParagraphBoxCollection::SetParagraphStartRunIndex(int32_t AValue) {
  if (AValue == FParagraphStartRunIndex) return;
  // The shift needs the old start, so it comes before the assignment: going from 5 to 8 moves the
  // boxes by 3. From -1 there is no real start to measure from, so the new index is just stored.
  if (IsValid()) OffsetRunIndices(AValue - FParagraphStartRunIndex);
  FParagraphStartRunIndex = AValue;
}

void TdxSimpleParagraphBoxCollection::OffsetRunIndices(int32_t ADelta) {
  // Rows of kept pages may still show these boxes where they were: those get moved copies.
  for (int32_t i = 0; i < FBoxCollection.Count(); ++i) {
    TdxBox* box = FBoxCollection.Items(i);
    TdxBox* moved = box->OffsetRunIndicesForHolder(ADelta);
    // A box shifted in place comes back as the same pointer, so its slot is rewritten only for a
    // copy.
    if (moved != box) FBoxCollection.SetItem(i, moved);
  }
  // The numbering box is held outside the list, so the loop above does not reach it.
  if (FNumberingListBox) SetNumberingListBox(FNumberingListBox->OffsetRunIndicesForHolder(ADelta));
}

void TdxSimpleParagraphBoxCollection::SetNumberingListBox(TdxBox* AValue) { FNumberingListBox.Reset(AValue); }

TdxBox* TdxSimpleParagraphBoxCollection::GetBox(const TdxBoxInfo& ABoxInfo) const {
  // Both ends must match; a box with the same start but another end is passed over.
  for (TdxBoxBase* box : FBoxCollection)
    if (box->StartPos() == ABoxInfo.StartPos && box->EndPos() == ABoxInfo.EndPos)
      return static_cast<TdxBox*>(box);
  return nullptr;
}
