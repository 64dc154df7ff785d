/*
 * Walks a laid-out page in painting order, down to single boxes, and keeps the state that painting
 * needs on the way: piece table, row, table cell, clip and background colours. Elements are
 * visited through their ExportTo, which receives this exporter. Piece tables, clips and background
 * layers changed for one element are put back afterwards, also when an exception passes through.
 * The clip and colour of a table cell are different: they stay from row to row until a row outside
 * that cell, or the end of the column's rows, replaces them.
 */
#include "richedit/layout/LayoutExporter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "richedit/model/Box.h"
#include "richedit/model/BoxCollection.h"
#include "richedit/model/Column.h"
#include "richedit/model/FloatingObject.h"
#include "richedit/model/InlineObjectRun.h"
#include "richedit/model/Page.h"
#include "richedit/model/PageArea.h"
#include "richedit/model/PageLayoutBoxes.h"
#include "richedit/model/Row.h"
#include "richedit/model/SimplePieceTable.h"
#include "richedit/model/SimpleRow.h"
#include "richedit/model/Table.h"
#include "richedit/model/TableViewInfo.h"
#include "richedit/model/TextBoxProperties.h"
#include "richedit/model/UnderlineBox.h"
#include "richedit/model/utils/Exceptions.h"

namespace {

// Rectangles that share only an edge touch as well: a right edge at 100 meets a left edge at 100.
// IntersectRectF is stricter and calls that pair empty.
bool LayoutExporterTouches(const TRect& A, const TRect& B) {
  return A.Right >= B.Left && A.Bottom >= B.Top && B.Right >= A.Left && B.Bottom >= A.Top;
}

}  // namespace

void TdxBackgroundLayer::Add(TdxAlphaColor AColor, const TRect& ABounds) {
  FBackgroundItems.push_back({AColor, ABounds});
  // The first item sets the bounds outright, because FLayerBounds means nothing before it and must
  // not enter the union.
  if (!FHasItems) {
    FLayerBounds = ABounds;
    FHasItems = true;
    return;
  }
  FLayerBounds.Left = std::min(FLayerBounds.Left, ABounds.Left);
  FLayerBounds.Top = std::min(FLayerBounds.Top, ABounds.Top);
  FLayerBounds.Right = std::max(FLayerBounds.Right, ABounds.Right);
  FLayerBounds.Bottom = std::max(FLayerBounds.Bottom, ABounds.Bottom);
}

// The item added last wins, as it was painted over the others: with red over 0 to 100 and then
// blue over 50 to 80, a rectangle at 60 to 70 gets blue and one at 10 to 20 gets red. The layer
// bounds only reject quickly; they are a union, so a rectangle in a gap between two items passes
// them and still finds nothing. AColor is left as it was when the answer is false.
bool TdxBackgroundLayer::GetBackColor(const TRect& ARect, TdxAlphaColor& AColor) const {
  if (!FHasItems || !LayoutExporterTouches(FLayerBounds, ARect)) return false;
  for (auto it = FBackgroundItems.rbegin(); it != FBackgroundItems.rend(); ++it) {
    if (LayoutExporterTouches(it->Bounds, ARect)) {
      AColor = it->Color;
      return true;
    }
  }
  return false;
}

TdxDocumentLayoutExporter::TdxDocumentLayoutExporter(TdxCustomPieceTable* AMainPieceTable)
    : FMainPieceTable(AMainPieceTable), FPieceTable(AMainPieceTable) {
  // This first layer belongs to the page itself and is never popped, so SetBackColor can rely on
  // back().
  FBackgroundLayers.push_back(std::make_unique<TdxBackgroundLayer>());
}

void TdxDocumentLayoutExporter::PushBackgroundLayer() {
  FBackgroundLayers.push_back(std::make_unique<TdxBackgroundLayer>());
}

void TdxDocumentLayoutExporter::PopBackgroundLayer() {
  // The page's own layer stays for the exporter's whole life: popping it is an unbalanced walk.
  if (FBackgroundLayers.size() <= 1) TdxRichEditExceptions::RaiseInternalError();
  FBackgroundLayers.pop_back();
}

// The colour goes to the innermost layer and vanishes with it, so what is set while one column is
// exported does not reach the next.
void TdxDocumentLayoutExporter::SetBackColor(TdxAlphaColor AColor, const TRect& ABounds) {
  FBackgroundLayers.back()->Add(AColor, ABounds);
}

// Inner layers hide outer ones, so the search runs from the newest to the page's own. A result of
// 0 also stands for no background found.
TdxAlphaColor TdxDocumentLayoutExporter::GetBackgroundLayersBackColor(const TRect& ARect) const {
  TdxAlphaColor color = 0;
  for (auto it = FBackgroundLayers.rbegin(); it != FBackgroundLayers.rend(); ++it)
    if ((*it)->GetBackColor(ARect, color)) return color;
  return 0;
}

// The colour of the current table cell comes before the layers; the two values excluded here count
// as no colour and pass the question on to them.
TdxAlphaColor TdxDocumentLayoutExporter::GetActualBackColor(const TRect& ARect) const {
  if (FCurrentCellBackColor != 0 && FCurrentCellBackColor != 0x00FFFFFF) return FCurrentCellBackColor;
  return GetBackgroundLayersBackColor(ARect);
}

bool TdxDocumentLayoutExporter::IsUnboundedClip(const TdxRectF& AClip) {
  const float inf = std::numeric_limits<float>::infinity();
  return AClip.Left == -inf && AClip.Top == -inf && AClip.Right - AClip.Left == inf &&
         AClip.Bottom - AClip.Top == inf;
}

// An intersection without area becomes the default rectangle, so the callers meet a single form of
// empty: 0 to 10 and 10 to 20 give left 10 and right 10, which is already empty.
TdxRectF TdxDocumentLayoutExporter::IntersectRectF(const TdxRectF& A, const TdxRectF& B) {
  TdxRectF result{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                  std::min(A.Bottom, B.Bottom)};
  if (result.Left >= result.Right || result.Top >= result.Bottom) return TdxRectF();
  return result;
}

// AOldClip is filled for the caller, who needs it for RestoreClipBounds afterwards. An unbounded
// clip gives way to ABounds entirely.
void TdxDocumentLayoutExporter::IntersectClipBounds(const TdxRectF& ABounds, TdxRectF& AOldClip) {
  AOldClip = GetClipBounds();
  ApplyClipBoundsCore(IsUnboundedClip(AOldClip) ? ABounds : IntersectRectF(AOldClip, ABounds));
}

// Follows the replacing rule of IntersectClipBounds on the clips passed in, without changing the
// clip of the exporter.
TdxRectF TdxDocumentLayoutExporter::CalculateClipBounds(const TdxRectF& AOldClip, const TdxRectF& ANewClip) {
  const bool infinite = std::isinf(AOldClip.Left) && std::isinf(AOldClip.Top) &&
                        std::isinf(AOldClip.Right - AOldClip.Left) &&
                        std::isinf(AOldClip.Bottom - AOldClip.Top);
  return infinite ? ANewClip : IntersectRectF(AOldClip, ANewClip);
}

// Keeps the left, top and right of the current clip and moves its bottom to that of ABounds. With
// a clip top of 100, a bottom of 250 gives a height of 150, while a bottom of 80 gives height 0
// rather than a negative one. The old bottom is not looked at, so the result can reach below the
// current clip until IntersectClipBounds cuts it.
TdxRectF TdxDocumentLayoutExporter::GetClipBoundsCutAtBottom(const TdxRectF& ABounds) const {
  TdxRectF clip = GetClipBounds();
  clip.Bottom = clip.Top + std::max(ABounds.Bottom - clip.Top, 0.0f);
  return clip;
}

// Divides the width still left by the characters still to come, so rounding does not add up and
// the rectangles join without gaps. A width of 10 from 0 for 3 characters gives 0 to 3 (10 / 3), 3
// to 6 (7 / 2) and 6 to 10. A count of zero or less gives no rectangles.
std::vector<TRect> SplitSpaceBoxCharacterBounds(const TRect& ABounds, int32_t ACount) {
  std::vector<TRect> result;
  if (ACount <= 0) return result;
  result.reserve(static_cast<size_t>(ACount));
  int32_t left = ABounds.Left;
  for (int32_t i = 0; i < ACount; ++i) {
    const int32_t right = i == ACount - 1 ? ABounds.Right : left + (ABounds.Right - left) / (ACount - i);
    result.push_back({left, ABounds.Top, right, ABounds.Bottom});
    left = right;
  }
  return result;
}

// A page goes through ExportPageAreaCore up to three times, each time with another piece table.
// Floating objects and frames are filtered by that table, so an object anchored in the header is
// painted with the header and not again with the body.
void TdxDocumentLayoutExporter::ExportPage(TdxPage* APage) {
  if (APage == nullptr) return;
  // Headers and footers first, so that the body and its objects lie over them.
  if (APage->Header() != nullptr)
    ExportPageAreaCore(APage, APage->Header()->PieceTable(), &TdxDocumentLayoutExporter::ExportPageHeader);
  if (APage->Footer() != nullptr)
    ExportPageAreaCore(APage, APage->Footer()->PieceTable(), &TdxDocumentLayoutExporter::ExportPageFooter);
  ExportPageAreaCore(APage, FMainPieceTable, &TdxDocumentLayoutExporter::ExportPageMainAreas);
}

namespace {

std::vector<TdxFloatingObjectBox*> LayoutExporterObjects(const TdxPageFloatingObjectList& AList) {
  std::vector<TdxFloatingObjectBox*> result;
  for (int32_t i = 0; i < AList.Count(); ++i) result.push_back(AList[i]);
  return result;
}

}  // namespace

// The action is a member pointer so that header, footer and body share one order: objects behind,
// the text itself, the other objects, then the frames.
void TdxDocumentLayoutExporter::ExportPageAreaCore(TdxPage* APage, TdxCustomPieceTable* APieceTable,
                                                   void (TdxDocumentLayoutExporter::*AAction)(TdxPage*)) {
  ExportFloatingObjects(LayoutExporterObjects(APage->BackgroundFloatingObjects()), APieceTable);
  (this->*AAction)(APage);
  // Objects the text wraps around, then those in front of it.
  std::vector<TdxFloatingObjectBox*> objects = LayoutExporterObjects(APage->FloatingObjects());
  // Appended after the wrapped objects, because what is painted later lies on top.
  for (TdxFloatingObjectBox* box : LayoutExporterObjects(APage->ForegroundFloatingObjects()))
    objects.push_back(box);
  ExportFloatingObjects(objects, APieceTable);
  ExportPageParagraphFrames(APage, APieceTable);
}

void TdxDocumentLayoutExporter::ExportFloatingObjects(const std::vector<TdxFloatingObjectBox*>& AObjects,
                                                      TdxCustomPieceTable* APieceTable) {
  for (TdxFloatingObjectBox* box : AObjects) {
    // An object without a piece table of its own belongs to the body.
    TdxCustomPieceTable* owner = box->PieceTable() != nullptr ? box->PieceTable() : FMainPieceTable;
    if (owner == APieceTable) box->ExportTo(*this);
  }
}

// Takes only frames with a layout of their own, while ExportColumnParagraphFrames takes only those
// without one. The two tests must stay opposites, or a frame is painted twice or not at all.
void TdxDocumentLayoutExporter::ExportPageParagraphFrames(TdxPage* APage, TdxCustomPieceTable* APieceTable) {
  TdxPageAreaCollection& areas = APage->Areas();
  for (int32_t a = 0; a < areas.Count(); ++a) {
    TdxColumnCollection& columns = areas[a]->Columns();
    for (int32_t c = 0; c < columns.Count(); ++c) {
      TdxParagraphFrameBoxCollection* frames = columns[c]->InnerParagraphFrames();
      if (frames == nullptr) continue;
      for (TdxParagraphFrameBox* frame : *frames)
        if (frame->DocumentLayout() != nullptr && frame->PieceTable() == APieceTable) frame->ExportTo(*this);
    }
  }
}

// ExportColumn calls this twice, before the table backgrounds for frames outside cells and after
// them for frames inside cells, which the background of their cell would otherwise cover.
void TdxDocumentLayoutExporter::ExportColumnParagraphFrames(TdxColumn* AColumn, bool AInTableCell) {
  TdxParagraphFrameBoxCollection* frames = AColumn->InnerParagraphFrames();
  if (frames == nullptr) return;
  for (TdxParagraphFrameBox* frame : *frames) {
    if (frame->IsInCell() != AInTableCell) continue;
    // A frame with a layout of its own is painted with the page's objects.
    if (frame->DocumentLayout() == nullptr) ExportParagraphFrameWithRow(frame);
  }
}

// Frames are painted ahead of the column's rows, so no row is current yet. The frame's first row
// is made current for the time being, so that a frame in a table cell is clipped to that cell; a
// frame without a first row is skipped.
void TdxDocumentLayoutExporter::ExportParagraphFrameWithRow(TdxParagraphFrameBox* AFrame) {
  TdxRow* row = AFrame->FirstRow();
  if (row == nullptr) return;
  TdxRow* kept = FCurrentRow;
  SetCurrentRow(row);
  try {
    ApplyCurrentRowTableCellClipping(row);
    AFrame->ExportTo(*this);
  } catch (...) {
    SetCurrentRow(kept);
    throw;
  }
  SetCurrentRow(kept);
}

// The result of ExportRotatedContent tells whether content was painted; the frame's shape has been
// painted either way.
void TdxDocumentLayoutExporter::ExportParagraphFrameBox(TdxParagraphFrameBox* AFrame) {
  if (!ExportRotatedContent(AFrame)) ExportParagraphFrameTextBoxContent(AFrame);
}

bool TdxDocumentLayoutExporter::ExportRotatedContent(TdxParagraphFrameBox* AFrame) {
  TdxCustomPieceTable* oldPieceTable = PieceTable();
  // Shape and content are exported with the piece table of the frame as the current one, and the
  // previous table comes back on both ways out.
  SetPieceTable(AFrame->PieceTable());
  bool result = false;
  try {
    ExportParagraphFrameShape(AFrame);
    result = ExportParagraphFrameTextBoxContent(AFrame);
  } catch (...) {
    SetPieceTable(oldPieceTable);
    throw;
  }
  SetPieceTable(oldPieceTable);
  return result;
}

bool TdxDocumentLayoutExporter::ExportParagraphFrameTextBoxContent(TdxParagraphFrameBox* AFrame) {
  if (AFrame->DocumentLayout() == nullptr) return false;
  ExportParagraphFrameTextBox(AFrame, AFrame->DocumentLayout());
  return true;
}

// APageClipBounds holds only for the objects behind the text; the former clip is back before the
// main areas are exported. Without AExportContent those objects are all that is painted.
void TdxDocumentLayoutExporter::ExportParagraphFramePage(TdxPage* APage, const TdxRectF& APageClipBounds,
                                                         bool AExportContent) {
  if (APage == nullptr) return;
  const TdxRectF oldClip = GetClipBounds();
  SetClipBounds(APageClipBounds);
  try {
    ExportFloatingObjects(LayoutExporterObjects(APage->BackgroundFloatingObjects()), PieceTable());
  } catch (...) {
    SetClipBounds(oldClip);
    throw;
  }
  SetClipBounds(oldClip);
  if (!AExportContent) return;
  ExportPageMainAreas(APage);
  std::vector<TdxFloatingObjectBox*> objects = LayoutExporterObjects(APage->FloatingObjects());
  for (TdxFloatingObjectBox* box : LayoutExporterObjects(APage->ForegroundFloatingObjects()))
    objects.push_back(box);
  ExportFloatingObjects(objects, FMainPieceTable);
  ExportPageParagraphFrames(APage, FMainPieceTable);
}

// By default this accepts the object and changes nothing, so the action in ExportCompositeObject
// receives two default rectangles as its clips.
bool TdxDocumentLayoutExporter::BeginExportCompositeObject(const TRect&, TdxCustomPieceTable*, TdxRectF&,
                                                           TdxRectF&, TdxCustomPieceTable*&) {
  return true;
}

void TdxDocumentLayoutExporter::EndExportCompositeObject(const TdxRectF&, TdxCustomPieceTable*) {}

// Brackets the action between Begin and End, and End also runs when the action throws. It does not
// run when Begin returns false, so a Begin that refuses must leave nothing to undo. The old piece
// table is filled in beforehand, for a Begin that does not set it.
void TdxDocumentLayoutExporter::ExportCompositeObject(
    const TRect& ABounds, TdxCustomPieceTable* APieceTable,
    const std::function<void(const TdxRectF& AClip, const TdxRectF& AOldClip)>& AAction) {
  TdxRectF oldClip;
  TdxRectF clip;
  TdxCustomPieceTable* oldPieceTable = PieceTable();
  if (!BeginExportCompositeObject(ABounds, APieceTable, oldClip, clip, oldPieceTable)) return;
  try {
    AAction(clip, oldClip);
  } catch (...) {
    EndExportCompositeObject(oldClip, oldPieceTable);
    throw;
  }
  EndExportCompositeObject(oldClip, oldPieceTable);
}

void TdxDocumentLayoutExporter::ExportPageHeader(TdxPage* APage) {
  ExportPageHeaderFooterBase(APage->Header());
}

void TdxDocumentLayoutExporter::ExportPageFooter(TdxPage* APage) {
  ExportPageHeaderFooterBase(APage->Footer());
}

void TdxDocumentLayoutExporter::ExportPageHeaderFooterBase(TdxHeaderFooterPageAreaBase* AArea) {
  if (AArea == nullptr) return;
  const TRect& content = AArea->ContentBounds();
  const TdxRectF clip =
      GetClipBoundsCutAtBottom({static_cast<float>(content.Left), static_cast<float>(content.Top),
                                static_cast<float>(content.Right), static_cast<float>(content.Bottom)});
  // Leaves before the piece table or the clip has been touched, so there is nothing to restore.
  if (clip == TdxRectF()) return;
  // The boxes of a header or footer refer to runs of its own piece table, so the table has to be
  // current before the area is exported.
  FPieceTable = AArea->PieceTable();
  TdxRectF oldClip;
  IntersectClipBounds(clip, oldClip);
  try {
    AArea->ExportTo(*this);
  } catch (...) {
    RestoreClipBounds(oldClip);
    RestorePieceTable();
    throw;
  }
  RestoreClipBounds(oldClip);
  RestorePieceTable();
}

void TdxDocumentLayoutExporter::ExportPageMainAreas(TdxPage* APage) {
  TdxPageAreaCollection& areas = APage->Areas();
  for (int32_t i = 0; i < areas.Count(); ++i) areas[i]->ExportTo(*this);
}

void TdxDocumentLayoutExporter::ExportPageArea(TdxPageArea* APageArea) {
  TdxColumnCollection& columns = APageArea->Columns();
  for (int32_t i = 0; i < columns.Count(); ++i) columns[i]->ExportTo(*this);
  // Line numbers stand in the margin beside the columns and come after them.
  TdxBoxCollection& lineNumbers = APageArea->LineNumbers();
  for (int32_t i = 0; i < lineNumbers.Count(); ++i) lineNumbers[i]->ExportTo(*this);
  // Reached only when the columns and line numbers went through without an exception, so it cannot
  // be relied on for releasing anything.
  FinishExportPageArea();
}

// The order is the painting order: frames outside cells, table backgrounds, frames inside cells,
// rows and finally the tables over them. The member FColumnClipBounds serves
// ApplyCurrentRowTableCellClipping while rows are exported; the local copy serves the way out. The
// background layer lives exactly as long as the column's export.
void TdxDocumentLayoutExporter::ExportColumn(TdxColumn* AColumn) {
  FColumnClipBounds = GetClipBounds();
  const TdxRectF columnClip = FColumnClipBounds;
  PushBackgroundLayer();
  auto leaveCell = [this] {
    FCurrentCell = nullptr;
    FCurrentCellBackColor = 0;
  };
  try {
    ExportColumnParagraphFrames(AColumn, false);
    ExportColumnTablesBackground(AColumn);
    ExportColumnParagraphFrames(AColumn, true);
    ExportRows(AColumn);
    // The last row may have left its cell current, with the clip and colour of that cell. Both
    // have to go before the tables are exported, as these need the clip of the whole column.
    leaveCell();
    RestoreClipBounds(columnClip);
    TdxRectF oldClip;
    IntersectClipBounds(columnClip, oldClip);
    ExportColumnTables(AColumn);
  } catch (...) {
    leaveCell();
    PopBackgroundLayer();
    RestoreClipBounds(columnClip);
    throw;
  }
  PopBackgroundLayer();
  RestoreClipBounds(columnClip);
}

void TdxDocumentLayoutExporter::ExportColumnTablesBackground(TdxColumn* AColumn) {
  if (TdxTableViewInfoCollection* tables = AColumn->InnerTables()) tables->ExportBackground(*this);
}

void TdxDocumentLayoutExporter::ExportColumnTables(TdxColumn* AColumn) {
  if (TdxTableViewInfoCollection* tables = AColumn->InnerTables()) tables->ExportTo(*this);
}

// Called for each exported row and compares the row's cell with the one before: the same cell
// changes nothing, another cell sets a new clip and colour, and a row outside any cell returns to
// the column's clip. FColumnClipBounds must therefore be set first, which ExportColumn does.
void TdxDocumentLayoutExporter::ApplyCurrentRowTableCellClipping(TdxRow* ARow) {
  TdxTableCellViewInfo* cell = ARow != nullptr ? ARow->GetCellViewInfo() : nullptr;
  if (cell != nullptr) {
    // Relies on the clip still being that of the cell, so whatever narrows it between two rows
    // must put it back.
    if (cell == FCurrentCell) return;
    // Starts again from the column's clip, so that the clip of the previous cell does not carry
    // over into this one.
    RestoreClipBounds(FColumnClipBounds);
    const TRect bounds = GetDrawingBounds(cell->GetBounds());
    ApplyTableCellClipBounds({static_cast<float>(bounds.Left), static_cast<float>(bounds.Top),
                              static_cast<float>(bounds.Right), static_cast<float>(bounds.Bottom)});
    FCurrentCell = cell;
    // A colour of 0 makes GetActualBackColor ask the background layers instead.
    FCurrentCellBackColor = cell->Cell() != nullptr ? cell->Cell()->BackgroundColor() : 0;
    return;
  }
  if (FCurrentCell == nullptr) return;
  SetClipBounds(FColumnClipBounds);
  FCurrentCell = nullptr;
  FCurrentCellBackColor = 0;
}

// The numbering box, where there is one, takes index 0 and shifts the others: with it and 3 boxes
// the valid indices are 0 to 3 and index 1 is the first box, without it they are 0 to 2. Other
// indices give null.
TdxBox* TdxDocumentLayoutExporter::GetRowBox(TdxRow* ARow, int32_t AIndex) {
  if (ARow == nullptr) return nullptr;
  TdxBox* numbering = ARow->NumberingListBox();
  if (numbering != nullptr) {
    if (AIndex == 0) return numbering;
    --AIndex;
  }
  TdxBoxCollection& boxes = ARow->Boxes();
  if (AIndex < 0 || AIndex >= boxes.Count()) return nullptr;
  return boxes[AIndex];
}

void TdxDocumentLayoutExporter::ExportRows(TdxColumn* AColumn) {
  TdxRowCollection& rows = AColumn->Rows();
  for (int32_t i = 0; i < rows.Count(); ++i) rows[i]->ExportTo(*this);
}

// The row is made current first, because the methods that export its content take it from
// FCurrentRow and not as a parameter. A row that is not to be exported leaves the cell state as it
// was.
void TdxDocumentLayoutExporter::ExportRow(TdxRow* ARow) {
  if (!ShouldExportRow(ARow)) return;
  SetCurrentRow(ARow);
  try {
    ApplyCurrentRowTableCellClipping(ARow);
    ExportRowContent();
  } catch (...) {
    SetCurrentRow(nullptr);
    throw;
  }
  SetCurrentRow(nullptr);
}

// Underlines and strikeouts follow the boxes so that they lie over the text.
void TdxDocumentLayoutExporter::ExportRowContent() {
  ExportRowBoxes();
  ExportRowUnderlineBoxes();
  ExportRowStrikeoutBoxes();
}

void TdxDocumentLayoutExporter::ExportRowBoxes() {
  if (FCurrentRow->NumberingListBox() != nullptr) FCurrentRow->NumberingListBox()->ExportTo(*this);
  TdxBoxCollection& boxes = FCurrentRow->Boxes();
  for (int32_t i = 0; i < boxes.Count(); ++i) boxes[i]->ExportTo(*this);
}

// Both the extended boxes and the underline list inside them may be null, which means the row has
// no underlines.
void TdxDocumentLayoutExporter::ExportRowUnderlineBoxes() {
  TdxSimpleRowExtendedBoxes* extended = FCurrentRow->InnerExtendedBoxes();
  TdxUnderlineBoxCollection* underlines = extended != nullptr ? extended->InnerUnderlines() : nullptr;
  if (underlines == nullptr) return;
  for (int32_t i = 0; i < underlines->Count(); ++i) ExportUnderlineBox(underlines->Items(i));
}

void TdxDocumentLayoutExporter::ExportRowStrikeoutBoxes() {
  TdxSimpleRowExtendedBoxes* extended = FCurrentRow->InnerExtendedBoxes();
  TdxUnderlineBoxCollection* strikeouts = extended != nullptr ? extended->InnerStrikeouts() : nullptr;
  if (strikeouts == nullptr) return;
  for (int32_t i = 0; i < strikeouts->Count(); ++i) ExportStrikeoutBox(strikeouts->Items(i));
}

// Raises an error instead of passing silently over a row it cannot export.
void TdxDocumentLayoutExporter::ExportSimpleRow(TdxSimpleRow*) {
  TdxRichEditExceptions::RaiseNotImplemented();
}

void TdxDocumentLayoutExporter::ExportSpecialTextBox(TdxSpecialTextBox* ABox) { ExportTextBox(ABox); }

// The shape, a picture and text that is not upright come first; what is left, an upright text box,
// is exported after them.
void TdxDocumentLayoutExporter::ExportFloatingObjectBox(TdxFloatingObjectBox* ABox) {
  if (!ExportRotatedContent(ABox)) ExportUprightTextBox(ABox);
}

// False tells ExportFloatingObjectBox that the content is still to come, as for an upright text
// box, whose shape has been exported here but not its text. Without an anchor run nothing is
// exported at all.
bool TdxDocumentLayoutExporter::ExportRotatedContent(TdxFloatingObjectBox* ABox) {
  TdxFloatingObjectAnchorRun* run = ABox->GetFloatingObjectRun();
  if (run == nullptr) return false;
  TdxCustomPieceTable* oldPieceTable = PieceTable();
  // The table of the anchor run holds only for this call and is put back on both ways out, so an
  // upright text box is exported with the previous table current again.
  SetPieceTable(run->PieceTable());
  bool result = false;
  try {
    ExportFloatingObjectShape(ABox, run->Shape());
    if (auto* picture = dynamic_cast<TdxPictureFloatingObjectContent*>(run->Content())) {
      ExportFloatingObjectPicture(ABox, picture->Image());
      result = true;
    } else if (auto* textBox = dynamic_cast<TdxTextBoxFloatingObjectContent*>(run->Content());
               textBox != nullptr && ABox->DocumentLayout() != nullptr &&
               !textBox->TextBoxProperties()->Upright()) {
      ExportFloatingObjectTextBox(ABox, textBox, ABox->DocumentLayout());
      result = true;
    }
  } catch (...) {
    SetPieceTable(oldPieceTable);
    throw;
  }
  SetPieceTable(oldPieceTable);
  return result;
}

void TdxDocumentLayoutExporter::ExportUprightTextBox(TdxFloatingObjectBox* ABox) {
  TdxFloatingObjectAnchorRun* run = ABox->GetFloatingObjectRun();
  // The run and the layout are checked once more, because ExportRotatedContent also returns false
  // when either is missing.
  if (run == nullptr || ABox->DocumentLayout() == nullptr) return;
  auto* textBox = dynamic_cast<TdxTextBoxFloatingObjectContent*>(run->Content());
  if (textBox != nullptr && textBox->TextBoxProperties()->Upright())
    ExportFloatingObjectTextBox(ABox, textBox, ABox->DocumentLayout());
}
