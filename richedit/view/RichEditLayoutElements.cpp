/*
 * Wraps the layout engine's boxes in a tree of elements, from the page through areas, columns,
 * tables and rows down to single boxes, from which callers read bounds, ranges and text. Child
 * collections are built on the first request and then kept, with the building element as parent.
 * Bounds come from the model boxes, while a container's range is mostly put together from its
 * first and last children, so asking for one range can build a good part of the tree below. Boxes
 * turn run positions into log positions through the piece table of the nearest container above
 * them, so the parent links have to be right. Accept hands an element to the visitor method for
 * its kind.
 */
#include "richedit/view/RichEditLayoutElements.h"

#include <cmath>
#include <unordered_map>

#include "platform/core/Math.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutExporter.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/boxes/UnderlineBox.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/view/RichEditLayoutVisitor.h"

namespace {

using TType = TdxRichEditLayoutType;

// Formatter positions are a run index plus an offset inside that run, while ranges count from the
// start of the piece table: offset 5 in a run that begins at 120 gives 125.
int32_t LayoutElementLogPosition(TdxCustomPieceTable& APieceTable, const TdxFormatterPosition& APosition) {
  return APieceTable.GetRunLogPosition(APosition.RunIndex) + APosition.Offset;
}

// Start of the first range to end of the last, or the empty range when there is none.
template <typename TCollection>
TdxRichEditFixedRange LayoutElementSpan(TCollection& AItems) {
  // The check has to come first because the next line reads the first and last items. Items in
  // between are not looked at, so the collection must be in document order: a first item starting
  // at 10 and a last one ending at 42 give 10 to 42.
  if (AItems.Empty()) return TdxRichEditFixedRange::Empty();
  return TdxRichEditFixedRange::FromStartEnd(AItems.First()->Range().Start(), AItems.Last()->Range().End());
}

// Turns the boxes of one layout row into box elements: each box exports itself, and the kinds
// that show text, marks or pictures add an element; the rest add nothing.
class TdxRichEditLayoutRowExporter : public IdxDocumentLayoutExporter {
 public:
  // The exporter keeps a reference to the row and makes it the parent of the box elements, so the
  // row must outlive both.
  explicit TdxRichEditLayoutRowExporter(TdxRichEditLayoutRow& ARow) : FRow(ARow) {}

  // The Export methods below add to FBoxes, which is set only while this loop runs and is empty
  // again after the move. They are therefore to be reached through here and not called on their
  // own.
  std::unique_ptr<TdxRichEditBoxCollection> Export() {
    FBoxes = std::make_unique<TdxRichEditBoxCollection>();
    const TdxBoxCollection& boxes = FRow.ModelRow()->Boxes();
    // The order of the model row's boxes is kept because underline elements later find their first
    // and last box by index in the result.
    for (int32_t i = 0; i < boxes.Count(); ++i) boxes[i]->ExportTo(*this);
    return std::move(FBoxes);
  }

  void ExportSimpleRow(TdxSimpleRow*) override { TdxRichEditExceptions::RaiseNotImplemented(); }
  void ExportTextBox(TdxTextBox* ABox) override { AddText(ABox, TType::PlainTextBox); }
  void ExportSpecialTextBox(TdxSpecialTextBox* ABox) override { AddText(ABox, TType::SpecialTextBox); }
  void ExportLayoutDependentTextBox(TdxLayoutDependentTextBox* ABox) override {
    AddText(ABox, TType::PageNumberBox);
  }
  void ExportHyphenBox(TdxHyphenBox* ABox) override { AddText(ABox, TType::HyphenBox); }
  void ExportSpaceBox(TdxBox* ABox) override { AddText(ABox, TType::SpaceBox); }
  void ExportTabSpaceBox(TdxTabSpaceBox* ABox) override { AddText(ABox, TType::TabSpaceBox); }
  void ExportNumberingListBox(TdxNumberingListBox* ABox) override {
    AddText(ABox, TType::NumberingListMarkBox);
  }
  void ExportLineBreakBox(TdxLineBreakBox* ABox) override { AddText(ABox, TType::LineBreakBox); }
  void ExportPageBreakBox(TdxPageBreakBox* ABox) override { AddText(ABox, TType::PageBreakBox); }
  void ExportColumnBreakBox(TdxColumnBreakBox* ABox) override { AddText(ABox, TType::ColumnBreakBox); }
  void ExportParagraphMarkBox(TdxParagraphMarkBox* ABox) override { AddText(ABox, TType::ParagraphMarkBox); }
  void ExportSectionMarkBox(TdxSectionMarkBox* ABox) override { AddText(ABox, TType::SectionBreakBox); }
  void ExportInlinePictureBox(TdxInlinePictureBox* ABox) override {
    FBoxes->Add(std::make_unique<TdxRichEditInlinePictureBox>(ABox, &FRow));
  }
  void ExportSeparatorBox(TdxSeparatorBox*) override {}
  void ExportLineNumberBox(TdxLineNumberBox*) override {}
  void ExportPage(TdxPage*) override {}
  void ExportPageArea(TdxPageArea*) override {}
  void ExportColumn(TdxColumn*) override {}
  void ExportRow(TdxRow*) override {}
  void ExportFloatingObjectBox(TdxFloatingObjectBox*) override {}
  void ExportParagraphFrameBox(TdxParagraphFrameBox*) override {}
  void ExportUnderlineBox(TdxUnderlineBox*) override {}
  void ExportStrikeoutBox(TdxUnderlineBox*) override {}
  void ExportErrorBox(TdxErrorBox*) override {}
  void ExportBookmarkStartBox(TdxVisitableDocumentIntervalBox*) override {}
  void ExportBookmarkEndBox(TdxVisitableDocumentIntervalBox*) override {}
  void ExportTableBorder(TdxTableBorderViewInfoBase*, const TRect&) override {}
  void ExportTableBorderCorner(TdxCornerViewInfoBase*, int32_t, int32_t) override {}
  void ExportTableCell(TdxTableCellViewInfo*) override {}
  void ExportTableRow(TdxTableRowViewInfoBase*) override {}
  void ExportCustomMarkBox(TdxCustomMarkBox*) override {}
  bool IsAnchorVisible(TdxTableCellVerticalAnchor*) override { TdxRichEditExceptions::RaiseNotImplemented(); }
  bool IsTableRowVisible(TdxTableRowViewInfoBase*) override { TdxRichEditExceptions::RaiseNotImplemented(); }

 private:
  // The text itself is not read here; the element fetches it on the first call of Text(), when it
  // can reach the piece table through the row.
  void AddText(TdxBox* ABox, TType AType) {
    FBoxes->Add(std::make_unique<TdxRichEditPlainTextBox>(ABox, AType, &FRow));
  }

  TdxRichEditLayoutRow& FRow;
  std::unique_ptr<TdxRichEditBoxCollection> FBoxes;
};

// Starts with the element itself and climbs to the first row element. The result is null when
// there is no row above, when that row has no model row, or when its paragraph is not a
// TdxParagraph, so callers have to test it.
TdxParagraph* LayoutElementRowParagraph(const TdxRichEditLayoutElementBase* AElement) {
  for (const TdxRichEditLayoutElementBase* e = AElement; e != nullptr; e = e->Parent())
    if (const auto* row = dynamic_cast<const TdxRichEditLayoutRow*>(e))
      return row->ModelRow() ? dynamic_cast<TdxParagraph*>(row->ModelRow()->Paragraph()) : nullptr;
  return nullptr;
}

}  // namespace

// Ranges and the element base

String TdxRichEditFixedRange::ToString() const {
  // Start comes first, then length, not the end: a range that starts at 10 and is 5 long reads
  // "10, 5".
  return platform::IntToStr(FStart) + u", " + platform::IntToStr(FLength);
}

// The all-zero rectangle doubles as the mark for "not worked out yet". An element whose bounds
// really are all zero is therefore calculated again on each call, with GetBoundsCore answering
// anew; other bounds are kept after the first call.
const TRect& TdxRichEditLayoutElementBase::Bounds() {
  if (FBounds == TRect{}) FBounds = GetBoundsCore();
  return FBounds;
}

// All four edges are measured from the other element's top left corner, so the size does not
// change. Own bounds 120, 50, 180, 70 against an element at left 100 and top 40 give 20, 10, 80,
// 30.
TRect TdxRichEditLayoutElementBase::GetRelativeBounds(TdxRichEditLayoutElementBase& AOther) {
  const TRect own = Bounds();
  const TRect& other = AOther.Bounds();
  return TRect{own.Left - other.Left, own.Top - other.Top, own.Right - other.Left, own.Bottom - other.Top};
}

// A container answers with its own piece table before anything above it is asked. Null means that
// no container was found or that the container has none, and callers turn that into an empty range
// or empty text.
TdxCustomPieceTable* TdxRichEditLayoutElementBase::NearestPieceTable() const {
  if (const auto* own = dynamic_cast<const IdxPieceTableContainer*>(this)) return own->GetPieceTable();
  const IdxPieceTableContainer* container = GetParentByIntf<IdxPieceTableContainer>();
  return container ? container->GetPieceTable() : nullptr;
}

// Worked out once and then kept, so the range shows the log positions of the first request. Later
// edits of the text do not reach it; a fresh element is needed for that.
const TdxRichEditFixedRange& TdxRichEditRangedLayoutElementBase::Range() {
  if (!FRange) FRange = std::make_unique<TdxRichEditFixedRange>(CreateRange());
  return *FRange;
}

// Boxes

TdxRichEditBox::TdxRichEditBox(TdxBox* ABox, TdxRichEditLayoutType AType,
                               TdxRichEditLayoutElementBase* AParent)
    : TdxRichEditRangedLayoutElementBase(AParent), FBox(ABox), FType(AType) {}

TRect TdxRichEditBox::GetBoundsCore() { return FBox.Get()->Bounds(); }

// Both ends are converted with the same piece table, the one nearest above the box. Without one
// the run indexes mean nothing, and the range is empty.
TdxRichEditFixedRange TdxRichEditBox::CreateRange() {
  TdxCustomPieceTable* pieceTable = NearestPieceTable();
  if (!pieceTable) return TdxRichEditFixedRange::Empty();
  return TdxRichEditFixedRange::FromStartEnd(LayoutElementLogPosition(*pieceTable, FBox.Get()->StartPos()),
                                             LayoutElementLogPosition(*pieceTable, FBox.Get()->EndPos()));
}

const String& TdxRichEditPlainTextBox::Text() {
  // A separate flag is used rather than a test for empty text, so a box whose text is empty, or
  // which has no piece table, is not asked again on each call.
  if (!FHasText) {
    TdxCustomPieceTable* pieceTable = NearestPieceTable();
    if (pieceTable) FText = ModelBox()->GetText(pieceTable);
    FHasText = true;
  }
  return FText;
}

// One class serves the text-like kinds, so the stored type and not the C++ class picks the visitor
// method. A new type given to this class needs a case here, or visitors will pass over its boxes
// silently.
void TdxRichEditPlainTextBox::Accept(TdxRichEditLayoutVisitor& AVisitor) {
  switch (Type()) {
    case TType::PlainTextBox:
      return AVisitor.VisitPlainTextBox(*this);
    case TType::SpecialTextBox:
      return AVisitor.VisitSpecialTextBox(*this);
    case TType::SpaceBox:
      return AVisitor.VisitSpaceBox(*this);
    case TType::ParagraphMarkBox:
      return AVisitor.VisitParagraphMarkBox(*this);
    case TType::SectionBreakBox:
      return AVisitor.VisitSectionBreakBox(*this);
    case TType::LineBreakBox:
      return AVisitor.VisitLineBreakBox(*this);
    case TType::PageBreakBox:
      return AVisitor.VisitPageBreakBox(*this);
    case TType::ColumnBreakBox:
      return AVisitor.VisitColumnBreakBox(*this);
    case TType::HyphenBox:
      return AVisitor.VisitHyphenBox(*this);
    case TType::TabSpaceBox:
      return AVisitor.VisitTabSpaceBox(*this);
    case TType::PageNumberBox:
      return AVisitor.VisitPageNumberBox(*this);
    default:
      return;  // a list number among the boxes: the row's own list box stands for it
  }
}

void TdxRichEditInlinePictureBox::Accept(TdxRichEditLayoutVisitor& AVisitor) {
  AVisitor.VisitInlinePictureBox(*this);
}

TdxRichEditNumberingListMarkBox::TdxRichEditNumberingListMarkBox(TdxNumberingListBox* ABox,
                                                                 TdxRichEditLayoutElementBase* AParent)
    : TdxRichEditLayoutElementBase(AParent), FBox(ABox) {}

String TdxRichEditNumberingListMarkBox::Text() const { return FBox.Get()->NumberingListText(); }

TRect TdxRichEditNumberingListMarkBox::GetBoundsCore() { return FBox.Get()->Bounds(); }

// A list index of -1 stands for "not read yet". Index and level are filled together, so whichever
// getter is called first also serves the other. Without a paragraph the index becomes the "no
// numbering list" value and the level -1.
void TdxRichEditNumberingListMarkBox::TakeListProperties() {
  if (FListIndex != -1) return;
  const TdxParagraph* paragraph = LayoutElementRowParagraph(this);
  FListIndex =
      paragraph ? paragraph->GetNumberingListIndex() : TdxParagraph::NumberingListIndexNoNumberingList;
  FListLevel = paragraph ? paragraph->GetListLevelIndex() : -1;
}

int32_t TdxRichEditNumberingListMarkBox::ListIndex() {
  TakeListProperties();
  return FListIndex;
}

int32_t TdxRichEditNumberingListMarkBox::ListLevel() {
  TakeListProperties();
  return FListLevel;
}

void TdxRichEditNumberingListMarkBox::Accept(TdxRichEditLayoutVisitor& AVisitor) {
  AVisitor.VisitNumberingListMarkBox(*this);
}

TdxRichEditNumberingListWithSeparatorBox::TdxRichEditNumberingListWithSeparatorBox(
    TdxNumberingListBox* ABox, TdxRichEditLayoutElementBase* AParent)
    : TdxRichEditNumberingListMarkBox(ABox, AParent) {
  // The cast is not checked: the caller has to pass a box that really has the separator class. The
  // row constructor makes sure of this with a dynamic_cast before it chooses this element.
  const auto* withSeparator = static_cast<TdxNumberingListBoxWithSeparator*>(ABox);
  TdxBox* separator = withSeparator->SeparatorBox();
  // Without a separator box FSeparator stays null, so users of the separator have to allow for
  // that.
  if (!separator) return;
  // Two kinds are told apart: a tab box stays a tab, and a separator of another class is shown as
  // a space.
  const TType type = dynamic_cast<TdxTabSpaceBox*>(separator) ? TType::TabSpaceBox : TType::SpaceBox;
  FSeparator = std::make_unique<TdxRichEditPlainTextBox>(separator, type, this);
  const TRect& own = separator->Bounds();
  const TRect& number = ABox->Bounds();
  // The separator keeps its own left and right edges but takes the height of the number, so the
  // two line up. A separator from 40 to 52 beside a number from 100 to 118 gets 40, 100, 52, 118.
  FSeparator->SetBounds(TRect{own.Left, number.Top, own.Right, number.Bottom});
  // The separator box stands at no character of its own: its text is the list level's.
  if (const TdxParagraph* paragraph = LayoutElementRowParagraph(this))
    FSeparator->SetText(paragraph->GetListLevelSeparator());
}

void TdxRichEditNumberingListWithSeparatorBox::Accept(TdxRichEditLayoutVisitor& AVisitor) {
  AVisitor.VisitNumberingListWithSeparatorBox(*this);
}

TdxRichEditUnderlineBox::TdxRichEditUnderlineBox(TdxUnderlineBox* ABox, TdxRichEditLayoutType AType,
                                                 TdxRichEditLayoutElementBase* AParent)
    : TdxRichEditRangedLayoutElementBase(AParent), FBox(ABox), FType(AType) {}

int32_t TdxRichEditUnderlineBox::Thickness() const { return FBox.Get()->UnderlineThickness(); }

TRect TdxRichEditUnderlineBox::GetBoundsCore() { return FBox.Get()->ClipBounds(); }

// The range is borrowed from the box elements under the line, which makes the row build its boxes
// if it has not done so yet.
TdxRichEditFixedRange TdxRichEditUnderlineBox::CreateRange() {
  // The anchor indexes count the layout row's boxes; a line whose ends fall outside the box
  // elements shows no range rather than a wrong one.
  auto* row = dynamic_cast<TdxRichEditLayoutRow*>(Parent());
  if (!row) return TdxRichEditFixedRange::Empty();
  TdxRichEditBox* first = row->Boxes().GetItem(FBox.Get()->StartAnchorIndex());
  // The end anchor is exclusive, hence the minus one: anchors 2 and 5 cover boxes 2, 3 and 4, and
  // the range ends where box 4 ends.
  TdxRichEditBox* last = row->Boxes().GetItem(FBox.Get()->EndAnchorIndex() - 1);
  if (!first || !last) return TdxRichEditFixedRange::Empty();
  return TdxRichEditFixedRange::FromStartEnd(first->Range().Start(), last->Range().End());
}

// Strikeouts and error marks use this class too and differ only in the type given at construction.
// A type other than those two is visited as an underline.
void TdxRichEditUnderlineBox::Accept(TdxRichEditLayoutVisitor& AVisitor) {
  if (FType == TType::StrikeoutBox)
    AVisitor.VisitStrikeoutBox(*this);
  else if (FType == TType::ErrorBox)
    AVisitor.VisitErrorBox(*this);
  else
    AVisitor.VisitUnderlineBox(*this);
}

namespace {

// A missing list gives an empty collection and not null, so the getters below can return a
// reference and callers can loop without a test.
template <typename TList>
std::unique_ptr<TdxRichEditObjectLayoutElementCollection<TdxRichEditUnderlineBox>> LayoutElementUnderlines(
    TList* AList, TType AType, TdxRichEditLayoutRow* ARow) {
  auto result = std::make_unique<TdxRichEditObjectLayoutElementCollection<TdxRichEditUnderlineBox>>();
  if (AList)
    for (int32_t i = 0; i < AList->Count(); ++i)
      result->Add(std::make_unique<TdxRichEditUnderlineBox>((*AList)[i], AType, ARow));
  return result;
}

}  // namespace

// The model row may have no extended boxes at all, or have them without underlines; both cases end
// in the same empty collection. It is built once, so lines added to the model row later do not
// show up.
TdxRichEditUnderlineBoxCollection& TdxRichEditRowExtendedBoxes::Underlines() {
  if (!FUnderlines) {
    TdxSimpleRowExtendedBoxes* boxes = FRow->ModelRow()->InnerExtendedBoxes();
    FUnderlines =
        LayoutElementUnderlines(boxes ? boxes->InnerUnderlines() : nullptr, TType::UnderlineBox, FRow);
  }
  return *FUnderlines;
}

// Strikeouts are stored in the model as underline boxes, so the same helper serves them and the
// type passed in is what sends them to VisitStrikeoutBox.
TdxRichEditStrikeoutBoxCollection& TdxRichEditRowExtendedBoxes::Strikeouts() {
  if (!FStrikeouts) {
    TdxSimpleRowExtendedBoxes* boxes = FRow->ModelRow()->InnerExtendedBoxes();
    FStrikeouts =
        LayoutElementUnderlines(boxes ? boxes->InnerStrikeouts() : nullptr, TType::StrikeoutBox, FRow);
  }
  return *FStrikeouts;
}

// Follows the same path as underlines and strikeouts; the ErrorBox type is what keeps these lines
// apart for visitors.
TdxRichEditErrorBoxCollection& TdxRichEditRowExtendedBoxes::Errors() {
  if (!FErrors) {
    TdxSimpleRowExtendedBoxes* boxes = FRow->ModelRow()->InnerExtendedBoxes();
    FErrors = LayoutElementUnderlines(boxes ? boxes->InnerErrors() : nullptr, TType::ErrorBox, FRow);
  }
  return *FErrors;
}

namespace {

// The range between the box whose left edge is ALeft and the box whose right edge is ARight,
// scanning the row's boxes until both are seen; empty when an edge matches no box.
TdxRichEditFixedRange LayoutElementRangeOfEdges(TdxRichEditLayoutElementBase* AParent, int32_t ALeft,
                                                int32_t ARight) {
  auto* row = dynamic_cast<TdxRichEditLayoutRow*>(AParent);
  if (!row) return TdxRichEditFixedRange::Empty();
  TdxRichEditBox* start = nullptr;
  TdxRichEditBox* end = nullptr;
  for (const auto& box : row->Boxes()) {
    // An anchor box is not accepted as start or end, even when one of its edges lies exactly on
    // the position looked for.
    if (box->Type() == TType::FloatingObjectAnchorBox) continue;
    const TRect& bounds = box->Bounds();
    // Edges have to match exactly. For an area from 100 to 160 over boxes 100 to 130 and 130 to
    // 160, the first box gives the start and the second the end; an area that begins in the middle
    // of a box, say at 110, finds no start and gets the empty range.
    if (bounds.Left == ALeft) start = box.get();
    if (bounds.Right == ARight) end = box.get();
    if (start && end) break;
  }
  if (!start || !end) return TdxRichEditFixedRange::Empty();
  return TdxRichEditFixedRange::FromStartEnd(start->Range().Start(), end->Range().End());
}

}  // namespace

// A highlight area knows only its rectangle, so its text range is recovered by comparing its left
// and right edges with those of the row's boxes.
TdxRichEditFixedRange TdxRichEditHighlightAreaBox::CreateRange() {
  const TRect& bounds = Bounds();
  return LayoutElementRangeOfEdges(Parent(), bounds.Left, bounds.Right);
}

void TdxRichEditHighlightAreaBox::Accept(TdxRichEditLayoutVisitor& AVisitor) {
  AVisitor.VisitHighlightAreaBox(*this);
}

void TdxRichEditFieldHighlightAreaBox::Accept(TdxRichEditLayoutVisitor& AVisitor) {
  AVisitor.VisitFieldHighlightAreaBox(*this);
}

void TdxRichEditRangePermissionHighlightAreaBox::Accept(TdxRichEditLayoutVisitor& AVisitor) {
  AVisitor.VisitRangePermissionHighlightAreaBox(*this);
}

void TdxRichEditCommentHighlightAreaBox::Accept(TdxRichEditLayoutVisitor& AVisitor) {
  AVisitor.VisitCommentHighlightAreaBox(*this);
}

// A mark has a place but no size, so the rectangle is a single point: the mark's horizontal
// position at the top of the parent. At position 75 in a row with top 200 this is 75, 200, 75,
// 200.
TRect TdxRichEditBookmarkBox::GetBoundsCore() {
  const int32_t top = Parent() ? Parent()->Bounds().Top : 0;
  const int32_t left = FBox->HorizontalPosition();
  return TRect{left, top, left, top};
}

// Only the start type is tested, and whatever else the element carries is visited as an end mark.
// LayoutElementMarks gives these boxes one of the two types.
void TdxRichEditBookmarkBox::Accept(TdxRichEditLayoutVisitor& AVisitor) {
  if (Type() == TType::BookmarkStartBox)
    AVisitor.VisitBookmarkStartBox(*this);
  else
    AVisitor.VisitBookmarkEndBox(*this);
}

void TdxRichEditRangePermissionBox::Accept(TdxRichEditLayoutVisitor& AVisitor) {
  if (Type() == TType::RangePermissionStartBox)
    AVisitor.VisitRangePermissionStartBox(*this);
  else
    AVisitor.VisitRangePermissionEndBox(*this);
}

void TdxRichEditCommentBox::Accept(TdxRichEditLayoutVisitor& AVisitor) {
  if (Type() == TType::CommentStartBox)
    AVisitor.VisitCommentStartBox(*this);
  else
    AVisitor.VisitCommentEndBox(*this);
}

TRect TdxRichEditHiddenTextUnderlineBox::GetBoundsCore() {
  auto* row = dynamic_cast<TdxRichEditLayoutRow*>(Parent());
  // The line lies below the baseline by the box's own offset. A row top of 200, a baseline offset
  // of 15 and a bottom offset of 3 give 218, used as both top and bottom because the line has no
  // height here. Without a row as parent the height falls back to 0.
  const int32_t top = row ? row->Bounds().Top + row->ModelRow()->BaseLineOffset() + FBox->BottomOffset() : 0;
  return TRect{FBox->Start(), top, FBox->End(), top};
}

// Only the horizontal edges count for the match, so the line must start and end exactly at box
// edges to have a range.
TdxRichEditFixedRange TdxRichEditHiddenTextUnderlineBox::CreateRange() {
  const TRect& bounds = Bounds();
  return LayoutElementRangeOfEdges(Parent(), bounds.Left, bounds.Right);
}

void TdxRichEditHiddenTextUnderlineBox::Accept(TdxRichEditLayoutVisitor& AVisitor) {
  AVisitor.VisitHiddenTextUnderlineBox(*this);
}

namespace {

// The element class is the only thing that differs between the highlight kinds, and it decides
// which visitor method is called. A missing area list gives an empty collection.
template <typename TElement>
std::unique_ptr<TdxRichEditObjectLayoutElementCollection<TElement>> LayoutElementHighlights(
    const TdxHighlightAreaCollection* AAreas, TdxRichEditLayoutRow* ARow) {
  auto result = std::make_unique<TdxRichEditObjectLayoutElementCollection<TElement>>();
  if (AAreas)
    for (int32_t i = 0; i < AAreas->Count(); ++i)
      result->Add(std::make_unique<TElement>(AAreas->GetItem(i), ARow));
  return result;
}

// Bookmark-like marks: a start box gives AStartType, any other AStartType + 1.
template <typename TElement>
std::unique_ptr<TdxRichEditObjectLayoutElementCollection<TElement>> LayoutElementMarks(
    const TdxVisitableDocumentIntervalBoxCollection* ABoxes, TType AStartType, TdxRichEditLayoutRow* ARow) {
  auto result = std::make_unique<TdxRichEditObjectLayoutElementCollection<TElement>>();
  if (ABoxes)
    for (int32_t i = 0; i < ABoxes->Count(); ++i) {
      TdxVisitableDocumentIntervalBox* box = (*ABoxes)[i];
      // The end type is found by adding one to the start type, so in the enumeration each end type
      // must come directly after its start type. Passing BookmarkStartBox, for example, has to
      // reach BookmarkEndBox; reordering the enumeration would mislabel the marks without a
      // compile error.
      const TType type = dynamic_cast<TdxBookmarkStartBox*>(box)
                             ? AStartType
                             : static_cast<TType>(static_cast<uint8_t>(AStartType) + 1);
      result->Add(std::make_unique<TElement>(box, type, ARow));
    }
  return result;
}

}  // namespace

// The highlight getters from here on share one pattern: the model row's list is read on the first
// request only, and the elements get the row as parent, which they need in order to find their
// range.
TdxRichEditHighlightAreaCollection& TdxRichEditRowExtendedBoxes::HighlightAreas() {
  if (!FHighlightAreas)
    FHighlightAreas =
        LayoutElementHighlights<TdxRichEditHighlightAreaBox>(FRow->ModelRow()->InnerHighlightAreas(), FRow);
  return *FHighlightAreas;
}

TdxRichEditFieldHighlightAreaCollection& TdxRichEditRowExtendedBoxes::FieldHighlightAreas() {
  if (!FFieldHighlightAreas)
    FFieldHighlightAreas = LayoutElementHighlights<TdxRichEditFieldHighlightAreaBox>(
        FRow->ModelRow()->InnerFieldHighlightAreas(), FRow);
  return *FFieldHighlightAreas;
}

TdxRichEditRangePermissionHighlightAreaCollection&
TdxRichEditRowExtendedBoxes::RangePermissionHighlightAreas() {
  if (!FRangePermissionHighlightAreas)
    FRangePermissionHighlightAreas = LayoutElementHighlights<TdxRichEditRangePermissionHighlightAreaBox>(
        FRow->ModelRow()->InnerRangePermissionHighlightAreas(), FRow);
  return *FRangePermissionHighlightAreas;
}

TdxRichEditCommentHighlightAreaCollection& TdxRichEditRowExtendedBoxes::CommentHighlightAreas() {
  if (!FCommentHighlightAreas)
    FCommentHighlightAreas = LayoutElementHighlights<TdxRichEditCommentHighlightAreaBox>(
        FRow->ModelRow()->InnerCommentHighlightAreas(), FRow);
  return *FCommentHighlightAreas;
}

// Only the start type is passed; the helper derives the end type from it, and both kinds of mark
// share the one collection in the model's order.
TdxRichEditBookmarkBoxCollection& TdxRichEditRowExtendedBoxes::BookmarkBoxes() {
  if (!FBookmarkBoxes)
    FBookmarkBoxes = LayoutElementMarks<TdxRichEditBookmarkBox>(FRow->ModelRow()->InnerBookmarkBoxes(),
                                                                TType::BookmarkStartBox, FRow);
  return *FBookmarkBoxes;
}

// Permission marks use the same helper and the same start test as bookmarks, with their own pair
// of types.
TdxRichEditRangePermissionBoxCollection& TdxRichEditRowExtendedBoxes::RangePermissionBoxes() {
  if (!FRangePermissionBoxes)
    FRangePermissionBoxes = LayoutElementMarks<TdxRichEditRangePermissionBox>(
        FRow->ModelRow()->InnerRangePermissionBoxes(), TType::RangePermissionStartBox, FRow);
  return *FRangePermissionBoxes;
}

TdxRichEditCommentBoxCollection& TdxRichEditRowExtendedBoxes::CommentBoxes() {
  if (!FCommentBoxes) FCommentBoxes = std::make_unique<TdxRichEditCommentBoxCollection>();
  return *FCommentBoxes;
}

// The empty collection is stored before the model's list is looked at, so a row without hidden
// text is not examined again.
TdxRichEditHiddenTextUnderlineBoxCollection& TdxRichEditRowExtendedBoxes::HiddenTextUnderlineBoxes() {
  if (!FHiddenTextUnderlineBoxes) {
    FHiddenTextUnderlineBoxes = std::make_unique<TdxRichEditHiddenTextUnderlineBoxCollection>();
    if (const TdxHiddenTextUnderlineBoxCollection* boxes = FRow->ModelRow()->InnerHiddenTextBoxes())
      for (int32_t i = 0; i < boxes->Count(); ++i)
        FHiddenTextUnderlineBoxes->Add(
            std::make_unique<TdxRichEditHiddenTextUnderlineBox>((*boxes)[i], FRow));
  }
  return *FHiddenTextUnderlineBoxes;
}

// Rows

TdxRichEditLayoutRow::TdxRichEditLayoutRow(TdxRow* ARow, TdxRichEditLayoutElementBase* AParent)
    : TdxRichEditRangedLayoutElementBase(AParent),
      FRow(ARow),
      FExtendedBoxes(std::make_unique<TdxRichEditRowExtendedBoxes>(this)) {
  // The list box is made in the constructor body and not in the initialiser list because the
  // separator element climbs back to this row at once and reads its ModelRow(), which needs FRow
  // to be set already.
  if (auto* list = dynamic_cast<TdxNumberingListBox*>(ARow->NumberingListBox())) {
    auto* withSeparator = dynamic_cast<TdxNumberingListBoxWithSeparator*>(list);
    // Both the class and the presence of a separator are checked here, which meets the
    // precondition of the unchecked cast in the separator element. A numbered row without a
    // separator gets the plain mark box.
    if (withSeparator && withSeparator->SeparatorBox())
      FNumberingListBox = std::make_unique<TdxRichEditNumberingListWithSeparatorBox>(list, this);
    else
      FNumberingListBox = std::make_unique<TdxRichEditNumberingListMarkBox>(list, this);
  }
}

TdxRichEditLayoutRow::~TdxRichEditLayoutRow() = default;

// The exporter is a temporary; what remains is the collection it hands over. Boxes have this row
// as parent, so they are not to be used after the row is gone.
TdxRichEditBoxCollection& TdxRichEditLayoutRow::Boxes() {
  if (!FBoxes) FBoxes = TdxRichEditLayoutRowExporter(*this).Export();
  return *FBoxes;
}

TRect TdxRichEditLayoutRow::GetBoundsCore() { return FRow.Get()->Bounds(); }

// The span comes from the box elements, so a row whose boxes add no elements has an empty range
// even though it has bounds.
TdxRichEditFixedRange TdxRichEditLayoutRow::CreateRange() { return LayoutElementSpan(Boxes()); }

void TdxRichEditLayoutRow::Accept(TdxRichEditLayoutVisitor& AVisitor) { AVisitor.VisitRow(*this); }

TdxRichEditLineNumberBox::TdxRichEditLineNumberBox(TdxLineNumberBox* ABox,
                                                   TdxRichEditLayoutElementBase* AParent)
    : TdxRichEditLayoutElementBase(AParent), FBox(ABox) {}

String TdxRichEditLineNumberBox::Text() const { return FBox.Get()->GetText(nullptr); }

TdxRichEditLayoutRow* TdxRichEditLineNumberBox::Row() {
  // The flag is set before the search, so a failed search is not repeated. The result stays null
  // when the parent is not a column, and also for a model row inside a table cell, because the
  // column's Rows() leave those out.
  if (!FRowFound) {
    FRowFound = true;
    if (auto* column = dynamic_cast<TdxRichEditLayoutColumn*>(Parent()))
      for (const auto& row : column->Rows())
        if (row->ModelRow() == FBox.Get()->Row()) {
          FRow = row.get();
          break;
        }
  }
  return FRow;
}

TRect TdxRichEditLineNumberBox::GetBoundsCore() { return FBox.Get()->Bounds(); }

void TdxRichEditLineNumberBox::Accept(TdxRichEditLayoutVisitor& AVisitor) {
  AVisitor.VisitLineNumberBox(*this);
}

// Tables

TdxRichEditLayoutTableCell::TdxRichEditLayoutTableCell(TdxTableCellViewInfo* ACell,
                                                       TdxRichEditLayoutElementBase* AParent)
    : TdxRichEditRangedLayoutElementBase(AParent), FCell(ACell) {}

TdxRichEditLayoutTableCell::~TdxRichEditLayoutTableCell() = default;

TdxRichEditLayoutRowCollection& TdxRichEditLayoutTableCell::Rows() {
  if (!FRows) {
    FRows = std::make_unique<TdxRichEditLayoutRowCollection>();
    TdxTableViewInfo* table = FCell.Get()->TableViewInfo();
    // A cell does not hold its rows itself; they are picked out of the column in which its table
    // part lies. Without a table or a column the cell has no rows.
    TdxColumn* column = table ? table->Column() : nullptr;
    if (column) {
      const std::unique_ptr<TdxRowCollection> rows = FCell.Get()->GetRows(*column);
      for (int32_t i = 0; rows && i < rows->Count(); ++i) {
        TdxRow* row = (*rows)[i];
        // Rows of tables nested in the cell are the nested cells' own.
        TdxTableCellViewInfo* owner = row->GetCellViewInfo();
        // The model tables are compared and not the view infos, so a row also counts when its cell
        // info belongs to another view info of the same table. Rows without an owning cell are
        // passed over.
        if (owner && owner->TableViewInfo() && owner->TableViewInfo()->Table() == table->Table())
          FRows->Add(std::make_unique<TdxRichEditLayoutRow>(row, this));
      }
    }
  }
  return *FRows;
}

// Nested tables have this cell as parent, so their text finds its piece table through the cell,
// and they appear here and not in the column's Tables().
TdxRichEditLayoutTableCollection& TdxRichEditLayoutTableCell::NestedTables() {
  if (!FNestedTables) {
    FNestedTables = std::make_unique<TdxRichEditLayoutTableCollection>();
    const TdxTableViewInfoCollection& inner = FCell.Get()->InnerTables();
    for (int32_t i = 0; i < inner.Count(); ++i)
      FNestedTables->Add(std::make_unique<TdxRichEditLayoutTable>(inner[i], this));
  }
  return *FNestedTables;
}

TRect TdxRichEditLayoutTableCell::GetBoundsCore() { return FCell.Get()->GetBounds(); }

// Unlike rows and columns, a cell takes its range from the model cell's paragraphs and not from
// its row elements. It therefore covers the whole cell whatever rows Rows() finds in this column.
TdxRichEditFixedRange TdxRichEditLayoutTableCell::CreateRange() {
  TdxCustomPieceTable* pieceTable = NearestPieceTable();
  const TdxTableCell* cell = FCell.Get()->Cell();
  if (!pieceTable || !cell) return TdxRichEditFixedRange::Empty();
  const TdxParagraphBaseCollection& paragraphs = *pieceTable->Paragraphs();
  const int32_t first = cell->StartParagraphIndex();
  const int32_t last = cell->EndParagraphIndex();
  // Rejects a cell whose paragraph indexes are negative, reversed or past the end of the piece
  // table, which would otherwise lead to a paragraph that does not exist.
  if (first < 0 || last < first || last >= paragraphs.Count()) return TdxRichEditFixedRange::Empty();
  // The end is the log position at which the last run of the last paragraph begins. For a cell
  // over paragraphs 4 to 6 the range runs from the start of paragraph 4 to that run of paragraph
  // 6.
  return TdxRichEditFixedRange::FromStartEnd(
      paragraphs.GetItemBase(first)->LogPosition(),
      pieceTable->GetRunLogPosition(paragraphs.GetItemBase(last)->LastRunIndex()));
}

void TdxRichEditLayoutTableCell::Accept(TdxRichEditLayoutVisitor& AVisitor) {
  AVisitor.VisitTableCell(*this);
}

TdxRichEditLayoutTableRow::TdxRichEditLayoutTableRow(TdxTableRowViewInfoBase* ARow,
                                                     TdxRichEditLayoutElementBase* AParent)
    : TdxRichEditRangedLayoutElementBase(AParent), FRow(ARow) {}

TdxRichEditLayoutTableRow::~TdxRichEditLayoutTableRow() = default;

TdxRichEditLayoutTableCellCollection& TdxRichEditLayoutTableRow::TableCells() {
  if (!FCells) {
    FCells = std::make_unique<TdxRichEditLayoutTableCellCollection>();
    const TdxTableCellViewInfoCollection& cells = FRow.Get()->Cells();
    for (int32_t i = 0; i < cells.Count(); ++i)
      if (cells[i]->GetTableRow() == FRow.Get())  // a vertically merged cell belongs to its first row
        FCells->Add(std::make_unique<TdxRichEditLayoutTableCell>(cells[i], this));
  }
  return *FCells;
}

TRect TdxRichEditLayoutTableRow::GetBoundsCore() { return FRow.Get()->GetBounds(); }

// Since merged cells are listed under their first row only, a row made up entirely of cells
// continued from above has no cell elements and so an empty range.
TdxRichEditFixedRange TdxRichEditLayoutTableRow::CreateRange() { return LayoutElementSpan(TableCells()); }

void TdxRichEditLayoutTableRow::Accept(TdxRichEditLayoutVisitor& AVisitor) { AVisitor.VisitTableRow(*this); }

TdxRichEditLayoutTable::TdxRichEditLayoutTable(TdxTableViewInfo* ATable,
                                               TdxRichEditLayoutElementBase* AParent)
    : TdxRichEditRangedLayoutElementBase(AParent), FTable(ATable) {}

TdxRichEditLayoutTable::~TdxRichEditLayoutTable() = default;

// The row infos are those of this table part; each element keeps the table as parent, through
// which the cells reach their piece table.
TdxRichEditLayoutTableRowCollection& TdxRichEditLayoutTable::TableRows() {
  if (!FRows) {
    FRows = std::make_unique<TdxRichEditLayoutTableRowCollection>();
    const TdxTableRowViewInfoCollection& rows = FTable.Get()->Rows();
    for (int32_t i = 0; i < rows.Count(); ++i)
      FRows->Add(std::make_unique<TdxRichEditLayoutTableRow>(rows[i], this));
  }
  return *FRows;
}

TRect TdxRichEditLayoutTable::GetBoundsCore() {
  const TdxTableCellViewInfoCollection& cells = FTable.Get()->Cells();
  // The first and last cells are read below, so a table without cells has to leave here.
  if (cells.Count() == 0) return TRect{};
  const TRect first = cells[0]->GetBounds();
  const TRect last = cells[cells.Count() - 1]->GetBounds();
  // Spans from the top left corner of the first cell to the bottom right corner of the last,
  // without looking at those between. Cells at 10, 20, 60, 40 and 60, 40, 110, 60 give 10, 20,
  // 110, 60.
  return TRect{first.Left, first.Top, last.Right, last.Bottom};
}

// Goes through the rows to their cells and from there to the cells' paragraphs, so the first
// request builds the row and cell elements.
TdxRichEditFixedRange TdxRichEditLayoutTable::CreateRange() { return LayoutElementSpan(TableRows()); }

void TdxRichEditLayoutTable::Accept(TdxRichEditLayoutVisitor& AVisitor) { AVisitor.VisitTable(*this); }

// Columns and areas

TdxRichEditLayoutColumn::TdxRichEditLayoutColumn(TdxColumn* AColumn, TdxRichEditLayoutElementBase* AParent)
    : TdxRichEditRangedLayoutElementBase(AParent), FColumn(AColumn) {}

TdxRichEditLayoutColumn::~TdxRichEditLayoutColumn() = default;

// Rows that stand in table cells are left out because they are reached through Tables() and the
// cells. Listing them here as well would make a visitor that follows both collections meet them
// twice.
TdxRichEditLayoutRowCollection& TdxRichEditLayoutColumn::Rows() {
  if (!FRows) {
    FRows = std::make_unique<TdxRichEditLayoutRowCollection>();
    const TdxRowCollection& rows = FColumn.Get()->Rows();
    for (int32_t i = 0; i < rows.Count(); ++i)
      if (!rows[i]->IsTableCellRow()) FRows->Add(std::make_unique<TdxRichEditLayoutRow>(rows[i], this));
  }
  return *FRows;
}

TdxRichEditLayoutTableCollection& TdxRichEditLayoutColumn::Tables() {
  if (!FTables) {
    FTables = std::make_unique<TdxRichEditLayoutTableCollection>();
    // The model keeps one flat list of a column's tables, which may be missing. Those with a
    // parent cell are skipped, since the cell lists them among its nested tables.
    if (TdxTableViewInfoCollection* tables = FColumn.Get()->InnerTables())
      for (int32_t i = 0; i < tables->Count(); ++i)
        if ((*tables)[i]->ParentTableCellViewInfo() == nullptr)
          FTables->Add(std::make_unique<TdxRichEditLayoutTable>((*tables)[i], this));
  }
  return *FTables;
}

TdxRichEditLineNumberBoxCollection& TdxRichEditLayoutColumn::LineNumbers() {
  if (!FLineNumbers) {
    FLineNumbers = std::make_unique<TdxRichEditLineNumberBoxCollection>();
    const auto* area = dynamic_cast<const TdxRichEditLayoutPageArea*>(Parent());
    // Line numbers are held by the page area for all its columns, so the column has to go through
    // its parent. A column whose parent is not a TdxRichEditLayoutPageArea gets an empty
    // collection.
    if (area && area->ModelPageArea()) {
      std::unordered_map<const TdxRow*, TdxLineNumberBox*> byRow;
      const TdxBoxCollection& numbers = area->ModelPageArea()->LineNumbers();
      // Indexing the numbers by row avoids a search through the whole list for each row. If two
      // numbers name the same row, emplace keeps the first.
      for (int32_t i = 0; i < numbers.Count(); ++i)
        if (auto* number = dynamic_cast<TdxLineNumberBox*>(numbers[i])) byRow.emplace(number->Row(), number);
      // Going through this column's rows selects the numbers that belong here and puts them in row
      // order, whatever their order in the area. Rows without a number are passed over.
      const TdxRowCollection& rows = FColumn.Get()->Rows();
      for (int32_t i = 0; i < rows.Count(); ++i) {
        const auto found = byRow.find(rows[i]);
        if (found != byRow.end())
          FLineNumbers->Add(std::make_unique<TdxRichEditLineNumberBox>(found->second, this));
      }
    }
  }
  return *FLineNumbers;
}

TRect TdxRichEditLayoutColumn::GetBoundsCore() { return FColumn.Get()->Bounds(); }

TdxRichEditFixedRange TdxRichEditLayoutColumn::CreateRange() {
  TdxRichEditLayoutRowCollection& rows = Rows();
  TdxRichEditLayoutTableCollection& tables = Tables();
  if (rows.Empty()) return LayoutElementSpan(tables);  // empty too when there are no tables
  // Rows and tables are separate collections, and either may come first in the text, so the
  // outermost ends are taken. Rows from 50 to 90 with tables from 10 to 45 give 10 to 90.
  int32_t start = rows.First()->Range().Start();
  int32_t end = rows.Last()->Range().End();
  if (!tables.Empty()) {
    start = std::min(start, tables.First()->Range().Start());
    end = std::max(end, tables.Last()->Range().End());
  }
  return TdxRichEditFixedRange::FromStartEnd(start, end);
}

void TdxRichEditLayoutColumn::Accept(TdxRichEditLayoutVisitor& AVisitor) { AVisitor.VisitColumn(*this); }

TdxRichEditLayoutPageAreaBase::TdxRichEditLayoutPageAreaBase(TdxPageArea* AArea,
                                                             TdxRichEditLayoutElementBase* AParent)
    : TdxRichEditRangedLayoutElementBase(AParent), FArea(AArea) {}

TdxRichEditLayoutPageAreaBase::~TdxRichEditLayoutPageAreaBase() = default;

// The columns hang below this area, which is how the text in them comes to use the area's piece
// table.
TdxRichEditLayoutColumnCollection& TdxRichEditLayoutPageAreaBase::Columns() {
  if (!FColumns) {
    FColumns = std::make_unique<TdxRichEditLayoutColumnCollection>();
    const TdxColumnCollection& columns = FArea.Get()->Columns();
    for (int32_t i = 0; i < columns.Count(); ++i)
      FColumns->Add(std::make_unique<TdxRichEditLayoutColumn>(columns[i], this));
  }
  return *FColumns;
}

// Body, header and footer areas can each have a piece table of their own, so log positions from
// different kinds of area are not comparable with one another.
TdxCustomPieceTable* TdxRichEditLayoutPageAreaBase::GetPieceTable() const {
  return FArea.Get()->PieceTable();
}

TRect TdxRichEditLayoutPageAreaBase::GetBoundsCore() { return FArea.Get()->Bounds(); }

TdxRichEditFixedRange TdxRichEditLayoutPageAreaBase::CreateRange() { return LayoutElementSpan(Columns()); }

void TdxRichEditLayoutPageArea::Accept(TdxRichEditLayoutVisitor& AVisitor) { AVisitor.VisitPageArea(*this); }

TRect TdxRichEditLayoutHeaderFooterBase::ContentBounds() const {
  // The cast is not checked, so this class must be built over a header or footer area only, as the
  // page's Header() and Footer() do.
  return static_cast<TdxHeaderFooterPageAreaBase*>(ModelPageArea())->ContentBounds();
}

void TdxRichEditLayoutHeader::Accept(TdxRichEditLayoutVisitor& AVisitor) { AVisitor.VisitHeader(*this); }

void TdxRichEditLayoutFooter::Accept(TdxRichEditLayoutVisitor& AVisitor) { AVisitor.VisitFooter(*this); }

// Floating objects

TdxRichEditLayoutFloatingObject::TdxRichEditLayoutFloatingObject(TdxFloatingObjectBox* ABox,
                                                                 TdxRichEditLayoutElementBase* AParent)
    : TdxRichEditLayoutElementBase(AParent), FBox(ABox) {}

TdxRichEditLayoutFloatingObject::~TdxRichEditLayoutFloatingObject() = default;

TdxFloatingObjectAnchorRun* TdxRichEditLayoutFloatingObject::AnchorRun() const {
  return FBox.Get()->GetFloatingObjectRun();
}

TRect TdxRichEditLayoutFloatingObject::ContentBounds() const { return FBox.Get()->ContentBounds(); }

TdxCustomPieceTable* TdxRichEditLayoutFloatingObject::AnchorPieceTable() const {
  if (FBox.Get()->PieceTable()) return FBox.Get()->PieceTable();
  // An object without a piece table of its own belongs to the body.
  const auto* page = dynamic_cast<const TdxRichEditLayoutPage*>(Parent());
  // The first area of the page stands for the body. The result is null when the parent is not a
  // page or the page has no areas yet.
  return page && !page->ModelPage()->Areas().Empty() ? page->ModelPage()->Areas()[0]->PieceTable() : nullptr;
}

TRect TdxRichEditLayoutFloatingObject::GetBoundsCore() { return FBox.Get()->ActualSizeBounds(); }

// The shape stores its rotation in fractions of a degree, so a stored value of 90 times
// UnitsPerDegree gives 90. An object without an anchor run or shape counts as not rotated.
float TdxRichEditLayoutFloatingObject::RotationAngle() const {
  TdxFloatingObjectAnchorRun* run = AnchorRun();
  const TdxShape* shape = run ? run->Shape() : nullptr;
  return shape ? static_cast<float>(shape->Rotation()) / UnitsPerDegree : 0.0f;
}

std::array<TPoint, 4> TdxRichEditLayoutFloatingObject::RotatedCorners(const TRect& ARect) const {
  // The order is fixed: top left, top right, bottom right, bottom left. Rotation keeps it, so the
  // first point is still the object's own top left corner, wherever it ends up.
  const std::array<TPoint, 4> corners{TPoint{ARect.Left, ARect.Top}, TPoint{ARect.Right, ARect.Top},
                                      TPoint{ARect.Right, ARect.Bottom}, TPoint{ARect.Left, ARect.Bottom}};
  TdxFloatingObjectAnchorRun* run = AnchorRun();
  const TdxShape* shape = run ? run->Shape() : nullptr;
  // Unrotated corners are returned as they are, without passing through floating point and
  // rounding.
  if (!shape || shape->Rotation() == 0) return corners;
  const auto* page = GetParentByType<TdxRichEditLayoutPage>();
  const TdxDocumentModel* model = page ? page->Document() : nullptr;
  // The document's unit converter is preferred; the fixed factor is used only when the object has
  // no page above it or the page has no document.
  const double degrees = model ? model->UnitConverter()->ModelUnitsToDegreeF(shape->Rotation())
                               : static_cast<double>(shape->Rotation()) / UnitsPerDegree;
  // The library's cosine and sine expect radians, so 180 degrees becomes about 3.1416.
  const double radians = degrees * 3.14159265358979323846 / 180.0;
  const double cosine = std::cos(radians);
  const double sine = std::sin(radians);
  std::array<TPoint, 4> result;
  for (size_t i = 0; i < corners.size(); ++i) {
    const double x = corners[i].X;
    const double y = corners[i].Y;
    result[i] = TPoint{static_cast<int32_t>(platform::RoundHalfEven(x * cosine - y * sine)),
                       static_cast<int32_t>(platform::RoundHalfEven(x * sine + y * cosine))};
  }
  return result;
}

// Uses the outer bounds of the object; GetContentCoordinates does the same for the content
// rectangle, with the same angle and corner order.
std::array<TPoint, 4> TdxRichEditLayoutFloatingObject::GetCoordinates() { return RotatedCorners(Bounds()); }

std::array<TPoint, 4> TdxRichEditLayoutFloatingObject::GetContentCoordinates() const {
  return RotatedCorners(ContentBounds());
}

void TdxRichEditLayoutFloatingObject::GetDocumentShape() const {
  TdxRichEditExceptions::RaiseNotImplemented();
}

void TdxRichEditLayoutTextBox::Document() const { TdxRichEditExceptions::RaiseNotImplemented(); }

TdxRichEditLayoutTextBox::~TdxRichEditLayoutTextBox() = default;

// The content of a text box is a small document layout of its own, and its rows and tables are
// read from the first column of the first area on the first page. Each step may be missing, and
// null then leaves Rows() and Tables() empty.
TdxColumn* TdxRichEditLayoutTextBox::FirstColumn() const {
  TdxDocumentLayout* layout = ModelFloatingObject()->DocumentLayout();
  if (!layout || layout->Pages().Count() == 0) return nullptr;
  const TdxPageAreaCollection& areas = layout->Pages()[0]->Areas();
  if (areas.Count() == 0 || areas[0]->Columns().Count() == 0) return nullptr;
  return areas[0]->Columns()[0];
}

// The rows get the text box as parent and not a column, so their positions count in the text box's
// own piece table and not in that of the page.
TdxRichEditLayoutRowCollection& TdxRichEditLayoutTextBox::Rows() {
  if (!FRows) {
    FRows = std::make_unique<TdxRichEditLayoutRowCollection>();
    if (TdxColumn* column = FirstColumn())
      for (int32_t i = 0; i < column->Rows().Count(); ++i)
        if (!column->Rows()[i]->IsTableCellRow())
          FRows->Add(std::make_unique<TdxRichEditLayoutRow>(column->Rows()[i], this));
  }
  return *FRows;
}

TdxRichEditLayoutTableCollection& TdxRichEditLayoutTextBox::Tables() {
  if (!FTables) {
    FTables = std::make_unique<TdxRichEditLayoutTableCollection>();
    TdxColumn* column = FirstColumn();
    if (TdxTableViewInfoCollection* tables = column ? column->InnerTables() : nullptr)
      for (int32_t i = 0; i < tables->Count(); ++i)
        if ((*tables)[i]->ParentTableCellViewInfo() == nullptr)
          FTables->Add(std::make_unique<TdxRichEditLayoutTable>((*tables)[i], this));
  }
  return *FTables;
}

// Reads the same first area as FirstColumn(), so the piece table matches the rows and tables
// listed here. It is null as long as the inner layout has no page or no area.
TdxCustomPieceTable* TdxRichEditLayoutTextBox::GetPieceTable() const {
  TdxDocumentLayout* layout = ModelFloatingObject()->DocumentLayout();
  if (!layout || layout->Pages().Count() == 0 || layout->Pages()[0]->Areas().Count() == 0) return nullptr;
  return layout->Pages()[0]->Areas()[0]->PieceTable();
}

const TdxRichEditFixedRange& TdxRichEditLayoutTextBox::Range() {
  // Floating objects do not derive from the ranged element class, so the text box keeps its range
  // itself, in the same compute-once way.
  if (!FRange) {
    TdxRichEditLayoutRowCollection& rows = Rows();
    TdxRichEditLayoutTableCollection& tables = Tables();
    if (rows.Empty()) {
      FRange = std::make_unique<TdxRichEditFixedRange>(LayoutElementSpan(tables));
    } else {
      int32_t start = rows.First()->Range().Start();
      int32_t end = rows.Last()->Range().End();
      // The outermost ends of rows and tables are combined as for a column: rows from 0 to 30 and
      // a last table ending at 48 give 0 to 48.
      if (!tables.Empty()) {
        start = std::min(start, tables.First()->Range().Start());
        end = std::max(end, tables.Last()->Range().End());
      }
      FRange = std::make_unique<TdxRichEditFixedRange>(TdxRichEditFixedRange::FromStartEnd(start, end));
    }
  }
  return *FRange;
}

void TdxRichEditLayoutTextBox::Accept(TdxRichEditLayoutVisitor& AVisitor) { AVisitor.VisitTextBox(*this); }

void TdxRichEditLayoutFloatingPicture::Accept(TdxRichEditLayoutVisitor& AVisitor) {
  AVisitor.VisitFloatingPicture(*this);
}

namespace {

std::unique_ptr<TdxRichEditLayoutFloatingObjectCollection> LayoutElementFloatingObjects(
    const TdxPageFloatingObjectList& AList, TdxRichEditLayoutPage* APage) {
  auto result = std::make_unique<TdxRichEditLayoutFloatingObjectCollection>();
  for (int32_t i = 0; i < AList.Count(); ++i) {
    TdxFloatingObjectBox* box = AList[i];
    // Null entries are skipped, so an index in the result need not equal the index in the page's
    // list.
    if (!box) continue;
    // An inner layout is what marks a text box; an object without one is shown as a picture. The
    // choice is made once, when the collection is built.
    if (box->DocumentLayout())
      result->Add(std::make_unique<TdxRichEditLayoutTextBox>(box, APage));
    else
      result->Add(std::make_unique<TdxRichEditLayoutFloatingPicture>(box, APage));
  }
  return result;
}

}  // namespace

// The page keeps three separate lists of floating objects, and each getter fills its own
// collection from its own list, so building one does not build the others.
TdxRichEditLayoutFloatingObjectCollection& TdxRichEditLayoutPage::BackgroundFloatingObjects() {
  if (!FBackgroundFloatingObjects)
    FBackgroundFloatingObjects = LayoutElementFloatingObjects(FPage.Get()->BackgroundFloatingObjects(), this);
  return *FBackgroundFloatingObjects;
}

TdxRichEditLayoutFloatingObjectCollection& TdxRichEditLayoutPage::FloatingObjects() {
  if (!FFloatingObjects)
    FFloatingObjects = LayoutElementFloatingObjects(FPage.Get()->FloatingObjects(), this);
  return *FFloatingObjects;
}

TdxRichEditLayoutFloatingObjectCollection& TdxRichEditLayoutPage::ForegroundFloatingObjects() {
  if (!FForegroundFloatingObjects)
    FForegroundFloatingObjects = LayoutElementFloatingObjects(FPage.Get()->ForegroundFloatingObjects(), this);
  return *FForegroundFloatingObjects;
}

// Pages

TdxRichEditLayoutPage::TdxRichEditLayoutPage(TdxPage* APage, TdxDocumentModel* ADocument)
    : TdxRichEditLayoutElementBase(nullptr), FPage(APage), FDocument(ADocument) {}

TdxRichEditLayoutPage::~TdxRichEditLayoutPage() = default;

// Asked of the model page on each call and not stored, so it follows the model if the page's index
// changes.
int32_t TdxRichEditLayoutPage::Index() const { return FPage.Get()->PageIndex(); }

// Holds the body areas only; the header and footer have their own getters and are not found by
// walking this collection.
TdxRichEditLayoutPageAreaCollection& TdxRichEditLayoutPage::PageAreas() {
  if (!FPageAreas) {
    FPageAreas = std::make_unique<TdxRichEditLayoutPageAreaCollection>();
    const TdxPageAreaCollection& areas = FPage.Get()->Areas();
    for (int32_t i = 0; i < areas.Count(); ++i)
      FPageAreas->Add(std::make_unique<TdxRichEditLayoutPageArea>(areas[i], this));
  }
  return *FPageAreas;
}

TdxRichEditLayoutHeader* TdxRichEditLayoutPage::Header() {
  // Null is a valid answer for a page without a header, so a flag and not the pointer records that
  // the model has been asked. A header added to the model page after the first call is not picked
  // up by this element.
  if (!FHeaderTaken) {
    FHeaderTaken = true;
    if (TdxHeaderPageArea* header = FPage.Get()->Header())
      FHeader = std::make_unique<TdxRichEditLayoutHeader>(header, this);
  }
  return FHeader.get();
}

TdxRichEditLayoutFooter* TdxRichEditLayoutPage::Footer() {
  // Works as for the header: the flag keeps a page without a footer from being asked again.
  if (!FFooterTaken) {
    FFooterTaken = true;
    if (TdxFooterPageArea* footer = FPage.Get()->Footer())
      FFooter = std::make_unique<TdxRichEditLayoutFooter>(footer, this);
  }
  return FFooter.get();
}

// Covers the body areas alone, without header, footer and floating objects, whose positions may
// belong to other piece tables. The span is put together on each call, but from area ranges that
// are kept after the first.
TdxRichEditFixedRange TdxRichEditLayoutPage::MainContentRange() { return LayoutElementSpan(PageAreas()); }

TRect TdxRichEditLayoutPage::GetBoundsCore() { return FPage.Get()->Bounds(); }

void TdxRichEditLayoutPage::Accept(TdxRichEditLayoutVisitor& AVisitor) { AVisitor.VisitPage(*this); }
