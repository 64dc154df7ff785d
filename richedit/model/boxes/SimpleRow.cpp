/*
 * Implements the parts of a line that need more than a field access: creation and teardown of its
 * decorations, checked setters, positions taken from its first and last box, and vertical moves
 * that carry boxes and lines along.
 */
#include "richedit/model/boxes/SimpleRow.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxSimpleRow::~TdxSimpleRow() {
  // The decorations refer to the boxes by index: they go first.
  FExtendedBoxes.reset();
  FBoxes.Clear();
}

// The virtual factory is asked once per row; the object it returns then stays until the row is
// destroyed, even when its collections are cleared.
TdxSimpleRowExtendedBoxes& TdxSimpleRow::ExtendedBoxes() {
  if (!FExtendedBoxes) FExtendedBoxes = CreateExtendedBoxes();
  return *FExtendedBoxes;
}

std::unique_ptr<TdxSimpleRowExtendedBoxes> TdxSimpleRow::CreateExtendedBoxes() const {
  return std::make_unique<TdxSimpleRowExtendedBoxes>();
}

void TdxSimpleRow::SetParagraph(TdxCustomParagraph* AValue) {
  if (!AValue) throw platform::Exception(u"Bad Paragraph");
  FParagraph = AValue;
}

void TdxSimpleRow::SetHeight(int32_t AValue) {
  if (AValue < 0) throw platform::Exception(u"Height < 0!");
  // A row far down a cell that never breaks (text of thousands of points) stops at the end of
  // the coordinates rather than wrapping to their start.
  Bounds().Bottom = platform::SaturateToInt32(int64_t{Bounds().Top} + AValue);
}

TdxFormatterPosition TdxSimpleRow::GetFirstFormatterPosition() const {
  return FBoxes.GetItem(0)->GetFirstFormatterPosition();
}

TdxDocumentModelPosition TdxSimpleRow::GetFirstPosition(TdxCustomPieceTable* APieceTable) const {
  return FBoxes.GetItem(0)->GetFirstPosition(APieceTable);
}

TdxFormatterPosition TdxSimpleRow::GetLastFormatterPosition() const {
  // For an empty row the index would be -1, so the row must be filled before this is called.
  return FBoxes.GetItem(FBoxes.Count() - 1)->GetLastFormatterPosition();
}

TdxDocumentModelPosition TdxSimpleRow::GetLastPosition(TdxCustomPieceTable* APieceTable) const {
  return FBoxes.GetItem(FBoxes.Count() - 1)->GetLastPosition(APieceTable);
}

void TdxSimpleRow::MoveVertically(int32_t ADeltaY) {
  TdxNoPositionBox::MoveVertically(ADeltaY);
  FBoxes.MoveVertically(ADeltaY);
  // Inner accessors keep a move from allocating collections for an undecorated row.
  if (TdxUnderlineBoxCollection* underlines = InnerUnderlines()) underlines->MoveVertically(ADeltaY);
  if (TdxUnderlineBoxCollection* strikeouts = InnerStrikeouts()) strikeouts->MoveVertically(ADeltaY);
}

bool TdxSimpleRow::IsVisible() const { TdxRichEditExceptions::RaiseNotImplemented(); }

String TdxSimpleRow::GetText(TdxCustomPieceTable*) const { throw platform::Exception(u"TdxRow.GetText"); }

TdxRunBase* TdxSimpleRow::GetRun(TdxCustomPieceTable*) const { throw platform::Exception(u"TdxRow.GetRun"); }

TdxBox* TdxSimpleRow::CreateBox() const { TdxRichEditExceptions::RaiseInternalError(); }

// Scans backwards: for word, space, word, space the answer is 2, and result + 1 is where the
// trailing spaces begin. With a start of 3 the same row also answers 2, this time meaning none
// found.
int32_t TdxSimpleRow::FindLastNonSpaceBoxIndex(const TdxBoxCollection& ABoxes, int32_t AStartIndex) {
  const int32_t start = std::max(AStartIndex, 0);
  for (int32_t i = ABoxes.Count() - 1; i >= start; --i)
    if (!ABoxes.Items(i)->IsSpaceBox()) return i;
  return start - 1;
}
