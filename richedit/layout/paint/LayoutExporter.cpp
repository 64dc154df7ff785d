/*
 * Walks a laid-out page and hands its parts to overridable Export methods, from page areas through
 * columns and rows down to single boxes, mostly by way of each element's ExportTo. The base walk
 * carries shared state that the drawing methods rely on: the current piece table, row, table cell
 * with its colour, clip bounds and a stack of background layers. A step that changes this state
 * puts it back afterwards, in most places on an exception too. The bounded exporter adds
 * visibility tests, highlights painted before text, and line, border and paragraph frame drawing.
 * The character exporter draws nothing and turns rows into one box per character for position
 * lookups.
 */
#include "richedit/layout/paint/LayoutExporter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/core/TryFinally.h"
#include "richedit/layout/FootNotesLayout.h"
#include "richedit/layout/ParagraphBorders.h"
#include "richedit/layout/TabsController.h"
#include "richedit/layout/paint/Painter.h"
#include "richedit/layout/paint/PatternLinePainter.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/HighlightArea.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/SimpleRow.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/boxes/TableBorderCorners.h"
#include "richedit/model/boxes/TableBorderViewInfos.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/boxes/UnderlineBox.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// The comparison is inclusive, so rectangles that share only an edge count as touching: one ending
// at Right 100 touches one starting at Left 100. IsBoundsVisible below uses strict comparisons and
// treats that same pair as apart.
bool LayoutExporterTouches(const TRect& A, const TRect& B) {
  return A.Right >= B.Left && A.Bottom >= B.Top && B.Right >= A.Left && B.Bottom >= A.Top;
}

}  // namespace

// Items keep their painting order, which GetBackColor depends on. FLayerBounds is the union of all
// items and serves only as a quick rejection test.
void TdxBackgroundLayer::Add(TdxAlphaColor AColor, const TRect& ABounds) {
  FBackgroundItems.push_back({AColor, ABounds});
  // The first item sets the union outright. Merging it with the initial value of FLayerBounds
  // could stretch the union to a place where nothing was painted.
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

// Returns the colour of the last added item that touches ARect, since later items lie over earlier
// ones. On false, AColor is left untouched, so the caller must not read it as an answer.
bool TdxBackgroundLayer::GetBackColor(const TRect& ARect, TdxAlphaColor& AColor) const {
  if (!FHasItems || !LayoutExporterTouches(FLayerBounds, ARect)) return false;
  // The union can touch ARect while none of the items does, for example in the gap between two
  // items, so each item is still tested.
  for (auto it = FBackgroundItems.rbegin(); it != FBackgroundItems.rend(); ++it) {
    if (LayoutExporterTouches(it->Bounds, ARect)) {
      AColor = it->Color;
      return true;
    }
  }
  return false;
}

// A null model is accepted at this level and leaves both piece tables null; the bounded exporter
// rejects it in its own constructor.
TdxDocumentLayoutExporter::TdxDocumentLayoutExporter(TdxCustomDocumentModel* ADocumentModel)
    : FDocumentModel(ADocumentModel),
      FMainPieceTable(ADocumentModel != nullptr ? ADocumentModel->MainPart() : nullptr),
      FPieceTable(FMainPieceTable) {
  // The bottom layer belongs to the page. With it in place SetBackColor has a layer to add to even
  // when no column is being exported.
  FBackgroundLayers.push_back(std::make_unique<TdxBackgroundLayer>());
}

TdxDocumentLayoutExporter::~TdxDocumentLayoutExporter() = default;

// Must run before the area is exported, because box texts and floating objects are resolved
// against FPieceTable. Callers pair it with RestorePieceTable, also when the export throws.
void TdxDocumentLayoutExporter::ApplyActivePieceTable(TdxPageArea* APageArea) {
  FPieceTable = APageArea->PieceTable();
}

// The base walk has no surface. A descendant that draws must override this; the return after the
// raise only completes the function.
TdxPainter* TdxDocumentLayoutExporter::Painter() const {
  TdxRichEditExceptions::RaiseNotImplemented();
  return nullptr;
}

// A box holds positions rather than its text, so the answer depends on the current piece table.
// With another one current, the same positions would be looked up in the wrong text.
String TdxDocumentLayoutExporter::GetBoxText(TdxBox* ABox) const { return ABox->GetText(FPieceTable); }

TRect TdxDocumentLayoutExporter::GetRowBounds(TdxRow* ARow) const { return ARow->Bounds(); }

// Inclusive index of the last box to export, -1 for a row without boxes, in which case the loop in
// ExportRowBoxes does not run.
int32_t TdxDocumentLayoutExporter::GetLastRowBoxIndex(TdxRow* ARow) const {
  return ARow->Boxes().Count() - 1;
}

void TdxDocumentLayoutExporter::PushBackgroundLayer() {
  FBackgroundLayers.push_back(std::make_unique<TdxBackgroundLayer>());
}

void TdxDocumentLayoutExporter::PopBackgroundLayer() {
  // The page's own layer stays for the exporter's whole life: popping it is an unbalanced walk.
  if (FBackgroundLayers.size() <= 1) TdxRichEditExceptions::RaiseInternalError();
  FBackgroundLayers.pop_back();
}

void TdxDocumentLayoutExporter::SetBackColor(TdxAlphaColor AColor, const TRect& ABounds) {
  FBackgroundLayers.back()->Add(AColor, ABounds);
}

// Searches from the innermost layer outward, so a colour recorded for the current column hides one
// recorded for the page. 0 means that no layer has a colour under ARect.
TdxAlphaColor TdxDocumentLayoutExporter::GetBackgroundLayersBackColor(const TRect& ARect) const {
  TdxAlphaColor color = 0;
  for (auto it = FBackgroundLayers.rbegin(); it != FBackgroundLayers.rend(); ++it)
    if ((*it)->GetBackColor(ARect, color)) return color;
  return 0;
}

// The current cell's own colour wins over the layers. 0 and 0x00FFFFFF both count as no colour,
// and then whatever lies behind the cell decides.
TdxAlphaColor TdxDocumentLayoutExporter::GetActualBackColor(const TRect& ARect) const {
  if (FCurrentCellBackColor != 0 && FCurrentCellBackColor != 0x00FFFFFF) return FCurrentCellBackColor;
  return GetBackgroundLayersBackColor(ARect);
}

// Tests for a clip that starts at minus infinity and has infinite extent. Such a clip has no edges
// worth intersecting, so IntersectClipBounds replaces it instead.
bool TdxDocumentLayoutExporter::IsUnboundedClip(const TRectF& AClip) {
  const float inf = std::numeric_limits<float>::infinity();
  return AClip.Left == -inf && AClip.Top == -inf && AClip.Right - AClip.Left == inf &&
         AClip.Bottom - AClip.Top == inf;
}

// Rectangles that overlap in no area, including those that merely share an edge, give a default
// TRectF and not an inverted one. For example {0,0,100,100} and {50,50,200,200} give
// {50,50,100,100}, while {0,0,100,100} and {100,0,200,100} give the default.
TRectF TdxDocumentLayoutExporter::IntersectRectF(const TRectF& A, const TRectF& B) {
  TRectF result{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                std::min(A.Bottom, B.Bottom)};
  if (result.Left >= result.Right || result.Top >= result.Bottom) return TRectF();
  return result;
}

// Narrows the clip and can never widen a bounded one. AOldClip receives the clip as it was before
// the call, which is what the caller needs to restore later.
void TdxDocumentLayoutExporter::IntersectClipBounds(const TRectF& ABounds, TRectF& AOldClip) {
  AOldClip = GetClipBounds();
  ApplyClipBoundsCore(IsUnboundedClip(AOldClip) ? ABounds : IntersectRectF(AOldClip, ABounds));
}

// Computes the clip that would result without applying it. Infinity of either sign counts here,
// unlike in IsUnboundedClip, which wants minus infinity at the left and top.
TRectF TdxDocumentLayoutExporter::CalculateClipBounds(const TRectF& AOldClip, const TRectF& ANewClip) {
  const bool infinite = std::isinf(AOldClip.Left) && std::isinf(AOldClip.Top) &&
                        std::isinf(AOldClip.Right - AOldClip.Left) &&
                        std::isinf(AOldClip.Bottom - AOldClip.Top);
  return infinite ? ANewClip : IntersectRectF(AOldClip, ANewClip);
}

// Only the bottom edge comes from ABounds; left, top and right stay those of the current clip.
// With a clip from 0 to 1000 and ABounds ending at 150 the result runs from 0 to 150. If ABounds
// ends above the clip's top, the height becomes zero instead of negative.
TRectF TdxDocumentLayoutExporter::GetClipBoundsCutAtBottom(const TRectF& ABounds) const {
  TRectF clip = GetClipBounds();
  clip.Bottom = clip.Top + std::max(ABounds.Bottom - clip.Top, 0.0f);
  return clip;
}

// Divides the width into ACount adjoining parts without losing the remainder of the integer
// division. Each step divides what is left by the parts still to come: a box from 0 to 10 with
// three characters gives 0-3, 3-6 and 6-10. A count of zero or less gives an empty list.
std::vector<TRect> SplitSpaceBoxCharacterBounds(const TRect& ABounds, int32_t ACount) {
  std::vector<TRect> result;
  if (ACount <= 0) return result;
  result.reserve(static_cast<size_t>(ACount));
  int32_t left = ABounds.Left;
  for (int32_t i = 0; i < ACount; ++i) {
    // The last part ends exactly at the box's right edge, so the parts cover the box without a
    // gap.
    const int32_t right = i == ACount - 1 ? ABounds.Right : left + (ABounds.Right - left) / (ACount - i);
    result.push_back({left, ABounds.Top, right, ABounds.Bottom});
    left = right;
  }
  return result;
}

void TdxDocumentLayoutExporter::ExportPage(TdxPage* APage) {
  if (APage == nullptr) return;
  // Headers and footers first, so that the body and its objects lie over them.
  if (APage->Header() != nullptr)
    ExportPageAreaCore(APage, APage->Header()->PieceTable(), &TdxDocumentLayoutExporter::ExportPageHeader);
  if (APage->Footer() != nullptr)
    ExportPageAreaCore(APage, APage->Footer()->PieceTable(), &TdxDocumentLayoutExporter::ExportPageFooter);
  // The body pass goes through the same routine as the headers and footers, with the main piece
  // table selecting which floating objects and frames belong to it.
  ExportPageAreaCore(APage, FMainPieceTable, &TdxDocumentLayoutExporter::ExportPageMainAreas);
  ExportPageFootNotes(APage);
}

// Separators are drawn first, then each note area with its own piece table current. The document
// model is needed to compute the separators, so an exporter without one draws no footnotes.
void TdxDocumentLayoutExporter::ExportPageFootNotes(TdxPage* APage) {
  TdxFootNotePageAreaList* notes = APage->InnerFootNotes();
  if (notes == nullptr || notes->Empty() || DocumentModel() == nullptr) return;
  for (const TRect& separator : TdxFootNotesLayout::SeparatorsBounds(*APage, *DocumentModel()))
    ExportFootNoteSeparator(separator);
  for (int32_t i = 0; i < notes->Count(); ++i) {
    TdxFootNotePageArea* note = notes->GetItem(i);
    ApplyActivePieceTable(note);
    // The piece table goes back after every note, not just after the last, so an exception in one
    // of them does not leave the exporter reading from a note's text.
    platform::TryFinally([&] { note->ExportTo(*this); }, [&] { RestorePieceTable(); });
  }
}

// This overload lets the caller supply the page's content. The page itself is not used here, and
// none of the header, footer or footnote steps run.
void TdxDocumentLayoutExporter::ExportPage(TdxPage*, const std::function<void()>& AAction) { AAction(); }

namespace {

// Copies the pointers into a plain list so that lists of one kind can be appended to another and
// drawn in one call. The boxes still belong to the page.
std::vector<TdxFloatingObjectBox*> LayoutExporterObjects(const TdxPageFloatingObjectList& AList) {
  std::vector<TdxFloatingObjectBox*> result;
  for (int32_t i = 0; i < AList.Count(); ++i) result.push_back(AList[i]);
  return result;
}

}  // namespace

// Runs one layer of the page: objects behind the text, the text through AAction, objects around
// and in front of it, then frames. It is called separately for header, footer and body on the same
// page object, and APieceTable keeps each pass to its own objects.
void TdxDocumentLayoutExporter::ExportPageAreaCore(TdxPage* APage, TdxCustomPieceTable* APieceTable,
                                                   void (TdxDocumentLayoutExporter::*AAction)(TdxPage*)) {
  ExportFloatingObjects(LayoutExporterObjects(APage->BackgroundFloatingObjects()), APieceTable);
  (this->*AAction)(APage);
  // Objects the text wraps around, then those in front of it.
  std::vector<TdxFloatingObjectBox*> objects = LayoutExporterObjects(APage->FloatingObjects());
  for (TdxFloatingObjectBox* box : LayoutExporterObjects(APage->ForegroundFloatingObjects()))
    objects.push_back(box);
  ExportFloatingObjects(objects, APieceTable);
  ExportParagraphFrames(APage, APieceTable);
}

// The list may hold objects of several piece tables. Those that belong to another one are skipped
// here and drawn in that table's pass; drawing them here as well would paint them twice.
void TdxDocumentLayoutExporter::ExportFloatingObjects(const std::vector<TdxFloatingObjectBox*>& AObjects,
                                                      TdxCustomPieceTable* APieceTable) {
  for (TdxFloatingObjectBox* box : AObjects) {
    // An object without a piece table of its own belongs to the body.
    TdxCustomPieceTable* owner = box->PieceTable() != nullptr ? box->PieceTable() : FMainPieceTable;
    if (owner == APieceTable) box->ExportTo(*this);
  }
}

// Exports only frames that have a document layout of their own. Those without one are painted with
// their column, behind its rows, by ExportColumnParagraphFrames.
void TdxDocumentLayoutExporter::ExportParagraphFrames(TdxPage* APage, TdxCustomPieceTable* APieceTable) {
  std::vector<TdxParagraphFrameBox*> exported;
  auto exportFrame = [&](TdxParagraphFrameBox* AFrame) {
    if (AFrame->DocumentLayout() == nullptr || AFrame->PieceTable() != APieceTable) return;
    // The same frame can be listed both by a column and by the page. The list of exported frames
    // makes the second encounter do nothing.
    if (std::find(exported.begin(), exported.end(), AFrame) != exported.end()) return;
    exported.push_back(AFrame);
    AFrame->ExportTo(*this);
  };
  TdxPageAreaCollection& areas = APage->Areas();
  for (int32_t a = 0; a < areas.Count(); ++a) {
    TdxColumnCollection& columns = areas[a]->Columns();
    for (int32_t c = 0; c < columns.Count(); ++c) {
      TdxParagraphFrameBoxCollection* frames = columns[c]->InnerParagraphFrames();
      if (frames == nullptr) continue;
      for (TdxParagraphFrameBox* frame : *frames) exportFrame(frame);
    }
  }
  // The frames the page placed at their own position, with a layout of their own.
  for (TdxParagraphFrameBox* frame : APage->ParagraphFrames()) exportFrame(frame);
}

// ExportColumn calls this twice: first for frames outside table cells, then, once the table
// backgrounds are painted, for frames in cells. In a single pass a cell's background would cover
// the shading of the frames within it.
void TdxDocumentLayoutExporter::ExportColumnParagraphFrames(TdxColumn* AColumn, bool AInTableCell) {
  TdxParagraphFrameBoxCollection* frames = AColumn->InnerParagraphFrames();
  if (frames == nullptr) return;
  // The column is remembered while its frames are drawn, because deciding which border sides a
  // frame shows takes the column as well as the frame. The previous value is put back to allow for
  // nesting.
  TdxColumn* kept = FFramesColumn;
  FFramesColumn = AColumn;
  platform::TryFinally(
      [&] {
        for (TdxParagraphFrameBox* frame : *frames)
          if (frame->IsInCell() == AInTableCell) ExportColumnParagraphFrame(frame);
      },
      [&] { FFramesColumn = kept; });
}

void TdxDocumentLayoutExporter::ExportColumnParagraphFrame(TdxParagraphFrameBox* AFrame) {
  // A frame with a layout of its own is painted with the page's objects.
  if (AFrame->DocumentLayout() == nullptr) ExportParagraphFrameWithRow(AFrame);
}

// A frame is drawn outside the row walk, so its first row is made current to give it the clip and
// background colour of the table cell it stands in. A frame without rows is skipped.
void TdxDocumentLayoutExporter::ExportParagraphFrameWithRow(TdxParagraphFrameBox* AFrame) {
  TdxRow* row = AFrame->FirstRow();
  if (row == nullptr) return;
  TdxRow* kept = FCurrentRow;
  SetCurrentRow(row);
  platform::TryFinally(
      [&] {
        // The cell clip stays in force after the frame is done. The next row or frame changes it
        // when its cell differs, and ExportColumn finally restores the column's clip.
        ApplyCurrentRowTableCellClipping(row);
        ExportParagraphFrameBox(AFrame);
      },
      [&] { SetCurrentRow(kept); });
}

// The result of ExportRotatedContent says whether the frame's text has been dealt with. When it is
// false the text is tried here, outside the rotation; for a frame without a layout that attempt
// does nothing.
void TdxDocumentLayoutExporter::ExportParagraphFrameBox(TdxParagraphFrameBox* AFrame) {
  if (!ExportRotatedContent(AFrame)) ExportParagraphFrameTextBoxContent(AFrame);
}

// The shape goes first so that the text lies over its shading. Both steps run with the frame's
// piece table current, and the former one returns on either way out.
bool TdxDocumentLayoutExporter::ExportRotatedContent(TdxParagraphFrameBox* AFrame) {
  TdxCustomPieceTable* oldPieceTable = PieceTable();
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

// Draws the page of a frame's own layout. With AExportContent false only the objects behind the
// text are drawn, so the caller can leave out the rest.
void TdxDocumentLayoutExporter::ExportParagraphFramePage(TdxPage* APage, const TRectF& APageClipBounds,
                                                         bool AExportContent) {
  if (APage == nullptr) return;
  // The objects anchored in the frame's text stand where their anchoring puts them, the page
  // often, not clipped by the frame.
  const TRectF oldClip = GetClipBounds();
  // Runs a step under the page's clip and then puts the frame's clip back. The text between the
  // two object steps is therefore still cut by the frame.
  const auto onPage = [&](const std::function<void()>& AExport) {
    SetClipBounds(APageClipBounds);
    platform::TryFinally(AExport, [&] { SetClipBounds(oldClip); });
  };
  onPage([&] {
    ExportFloatingObjects(LayoutExporterObjects(APage->BackgroundFloatingObjects()), PieceTable());
  });
  if (!AExportContent) return;
  ExportPageMainAreas(APage);
  std::vector<TdxFloatingObjectBox*> objects = LayoutExporterObjects(APage->FloatingObjects());
  for (TdxFloatingObjectBox* box : LayoutExporterObjects(APage->ForegroundFloatingObjects()))
    objects.push_back(box);
  onPage([&] { ExportFloatingObjects(objects, FMainPieceTable); });
  ExportParagraphFrames(APage, FMainPieceTable);
}

// The default accepts every object and sets none of the output arguments. An override that returns
// false must leave nothing to undo, because ExportCompositeObject then skips
// EndExportCompositeObject.
bool TdxDocumentLayoutExporter::BeginExportCompositeObject(const TRect&, TdxCustomPieceTable*, TRectF&,
                                                           TRectF&, TdxCustomPieceTable*&) {
  return true;
}

void TdxDocumentLayoutExporter::EndExportCompositeObject(const TRectF&, TdxCustomPieceTable*) {}

// Brackets AAction between Begin and End, and calls End once whether the action returns or throws.
void TdxDocumentLayoutExporter::ExportCompositeObject(
    const TRect& ABounds, TdxCustomPieceTable* APieceTable,
    const std::function<void(const TRectF& AClip, const TRectF& AOldClip)>& AAction) {
  TRectF oldClip;
  TRectF clip;
  // Given a value before Begin is called, since the default Begin leaves it alone and End must
  // still receive the table that was current.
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

// Cuts the header or footer at the bottom of its content bounds, so that overlong content does not
// run on down the page. The sides and top stay those of the current clip.
void TdxDocumentLayoutExporter::ExportPageHeaderFooterBase(TdxHeaderFooterPageAreaBase* AArea) {
  if (AArea == nullptr) return;
  const TRect& content = AArea->ContentBounds();
  const TRectF clip =
      GetClipBoundsCutAtBottom({static_cast<float>(content.Left), static_cast<float>(content.Top),
                                static_cast<float>(content.Right), static_cast<float>(content.Bottom)});
  // Leaving here is possible without cleanup, because neither the piece table nor the clip has
  // been changed yet.
  if (clip == TRectF()) return;
  ApplyActivePieceTable(AArea);
  TRectF oldClip;
  ApplyHeaderFooterClipBounds(clip, oldClip);
  platform::TryFinally([&] { ExportHeaderFooterArea(AArea); },
                       [&] {
                         RestoreHeaderFooterClipBounds(oldClip);
                         RestorePieceTable();
                       });
}

void TdxDocumentLayoutExporter::ExportHeaderFooterArea(TdxHeaderFooterPageAreaBase* AArea) {
  AArea->ExportTo(*this);
}

// Sets no piece table itself: the areas are exported with the one that is current when the caller
// gets here.
void TdxDocumentLayoutExporter::ExportPageMainAreas(TdxPage* APage) {
  TdxPageAreaCollection& areas = APage->Areas();
  for (int32_t i = 0; i < areas.Count(); ++i) areas[i]->ExportTo(*this);
}

// Columns come in their stored order. FinishExportPageArea is called after the columns and the
// line numbers, so an override can count on the whole area having been exported.
void TdxDocumentLayoutExporter::ExportPageArea(TdxPageArea* APageArea) {
  TdxColumnCollection& columns = APageArea->Columns();
  for (int32_t i = 0; i < columns.Count(); ++i) columns[i]->ExportTo(*this);
  // Line numbers stand in the margin beside the columns and come after them.
  TdxBoxCollection& lineNumbers = APageArea->LineNumbers();
  for (int32_t i = 0; i < lineNumbers.Count(); ++i) lineNumbers[i]->ExportTo(*this);
  FinishExportPageArea();
}

// Works from back to front: frames outside cells, table backgrounds, frames inside cells, rows,
// and last the tables' own export over the text. Changing the order would let a background hide
// text or shading.
void TdxDocumentLayoutExporter::ExportColumn(TdxColumn* AColumn) {
  FColumnClipBounds = GetClipBounds();
  // FColumnClipBounds is what the cell clipping returns to, and another column's export overwrites
  // it. The local copy keeps this column's value for the restores below.
  const TRectF columnClip = FColumnClipBounds;
  // Background colours recorded while this column is exported go into a layer of their own and
  // disappear with it, so they cannot affect the colour lookup in the next column.
  PushBackgroundLayer();
  auto leaveCell = [this] {
    SetCurrentCell(nullptr);
    FCurrentCellBackColor = 0;
  };
  try {
    ExportColumnParagraphFrames(AColumn, false);
    ExportColumnTablesBackground(AColumn);
    ExportColumnParagraphFrames(AColumn, true);
    ExportRows(AColumn);
    // The last row may have stood in a cell, leaving that cell's clip and colour active. Both are
    // dropped before the tables are exported, or the tables would be cut to that one cell.
    leaveCell();
    RestoreClipBounds(columnClip);
    TRectF oldClip;
    IntersectClipBounds(columnClip, oldClip);
    ExportColumnTables(AColumn);
  } catch (...) {
    leaveCell();
    // The layer pushed above has to come off on failure too, or later lookups would still find
    // this column's colours and the stack would no longer match the walk.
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

// Keeps the clip in step with the table cell of the row about to be drawn. Consecutive rows of one
// cell change nothing; entering another cell or leaving the table starts again from the column's
// clip. FCurrentCell, the clip and FCurrentCellBackColor must change together, since the early
// return trusts that the clip already fits FCurrentCell.
void TdxDocumentLayoutExporter::ApplyCurrentRowTableCellClipping(TdxRow* ARow) {
  TdxTableCellViewInfo* cell = ARow != nullptr ? ARow->GetCellViewInfo() : nullptr;
  if (cell != nullptr) {
    if (cell == FCurrentCell) return;
    // Returns to the column's clip before narrowing. Without this step a move from one cell to its
    // neighbour would intersect two cells side by side and leave nothing visible.
    RestoreClipBounds(FColumnClipBounds);
    const TRect bounds = GetDrawingBounds(cell->GetBounds());
    ApplyTableCellClipBounds({static_cast<float>(bounds.Left), static_cast<float>(bounds.Top),
                              static_cast<float>(bounds.Right), static_cast<float>(bounds.Bottom)});
    SetCurrentCell(cell);
    // A cell view without a model cell has colour 0, which GetActualBackColor takes as no colour
    // and so asks the background layers.
    FCurrentCellBackColor = cell->Cell() != nullptr ? cell->Cell()->BackgroundColor() : 0;
    return;
  }
  if (FCurrentCell == nullptr) return;
  SetClipBounds(FColumnClipBounds);
  SetCurrentCell(nullptr);
  FCurrentCellBackColor = 0;
}

// Unlike the row clipping above, this narrows whatever clip is in force and hands the former one
// to the caller, who must pass it to EndExportTableCell.
void TdxDocumentLayoutExporter::BeginExportTableCell(TdxTableCellViewInfo* ACell, TRectF& AOldClip) {
  AOldClip = GetClipBounds();
  const TRect bounds = GetDrawingBounds(ACell->GetBounds());
  TRectF ignored;
  IntersectClipBounds({static_cast<float>(bounds.Left), static_cast<float>(bounds.Top),
                       static_cast<float>(bounds.Right), static_cast<float>(bounds.Bottom)},
                      ignored);
  SetCurrentCell(ACell);
  FCurrentCellBackColor = ACell->Cell() != nullptr ? ACell->Cell()->BackgroundColor() : 0;
}

// Afterwards no cell is current, so a following row in a cell sets up its clipping anew.
void TdxDocumentLayoutExporter::EndExportTableCell(const TRectF& AOldClip) {
  RestoreClipBounds(AOldClip);
  SetCurrentCell(nullptr);
  FCurrentCellBackColor = 0;
}

// Counts the numbering box, when there is one, as box 0 and shifts the others by one. With
// numbering, index 3 is boxes[2]; without it, index 3 is boxes[3]. An index out of range or a null
// row gives null.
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

// The visibility test comes before any state is touched. The row's content methods read
// FCurrentRow, so it is set for the whole export and cleared afterwards, also on an exception.
void TdxDocumentLayoutExporter::ExportRow(TdxRow* ARow) {
  if (!ShouldExportRow(ARow)) return;
  SetCurrentRow(ARow);
  platform::TryFinally(
      [&] {
        ApplyCurrentRowTableCellClipping(ARow);
        ExportRowContent();
      },
      [&] { SetCurrentRow(nullptr); });
}

// Lines come after the boxes so that underlines and strikeouts lie over the text, and bookmarks
// come last. A row has to be current.
void TdxDocumentLayoutExporter::ExportRowContent() {
  ExportRowBoxes();
  ExportRowUnderlineBoxes();
  ExportRowStrikeoutBoxes();
  ExportRowBookmarkBoxes();
}

void TdxDocumentLayoutExporter::ExportRowBookmarkBoxes() {
  TdxVisitableDocumentIntervalBoxCollection* boxes = FCurrentRow->InnerBookmarkBoxes();
  if (boxes == nullptr) return;
  for (int32_t i = 0; i < boxes->Count(); ++i) (*boxes)[i]->ExportTo(*this);
}

// The numbering box is kept apart from the row's Boxes and is exported first. GetLastRowBoxIndex,
// and not the collection's count, decides where the loop ends.
void TdxDocumentLayoutExporter::ExportRowBoxes() {
  if (FCurrentRow->NumberingListBox() != nullptr) FCurrentRow->NumberingListBox()->ExportTo(*this);
  TdxBoxCollection& boxes = FCurrentRow->Boxes();
  const int32_t last = GetLastRowBoxIndex(FCurrentRow);
  for (int32_t i = 0; i <= last; ++i) boxes[i]->ExportTo(*this);
}

// Both the extended boxes and the underline list inside them may be null; either case simply means
// that the row has no underlines.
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

// Simple rows have no default export. Only an exporter that overrides this can be given one.
void TdxDocumentLayoutExporter::ExportSimpleRow(TdxSimpleRow*) {
  TdxRichEditExceptions::RaiseNotImplemented();
}

void TdxDocumentLayoutExporter::ExportSpecialTextBox(TdxSpecialTextBox* ABox) { ExportTextBox(ABox); }

// The shape is drawn inside ExportRotatedContent in either case. Upright text makes that call
// return false, and is then drawn here as a second step, so it does not turn with the object.
void TdxDocumentLayoutExporter::ExportFloatingObjectBox(TdxFloatingObjectBox* ABox) {
  if (!ExportRotatedContent(ABox)) ExportUprightTextBox(ABox);
}

// Returns true when the content has been drawn, false when there is none or when it is upright
// text left for ExportUprightTextBox. The shape is painted first, beneath the picture or text. The
// anchor run's piece table is current throughout and the former one returns on either way out.
bool TdxDocumentLayoutExporter::ExportRotatedContent(TdxFloatingObjectBox* ABox) {
  TdxFloatingObjectAnchorRun* run = ABox->GetFloatingObjectRun();
  if (run == nullptr) return false;
  TdxCustomPieceTable* oldPieceTable = PieceTable();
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

// Repeats the checks for itself, because false from ExportRotatedContent can also mean a missing
// run, a missing layout or content that is not a text box.
void TdxDocumentLayoutExporter::ExportUprightTextBox(TdxFloatingObjectBox* ABox) {
  TdxFloatingObjectAnchorRun* run = ABox->GetFloatingObjectRun();
  if (run == nullptr || ABox->DocumentLayout() == nullptr) return;
  auto* textBox = dynamic_cast<TdxTextBoxFloatingObjectContent*>(run->Content());
  if (textBox != nullptr && textBox->TextBoxProperties()->Upright())
    ExportFloatingObjectTextBox(ABox, textBox, ABox->DocumentLayout());
}

// --- the bounded exporter -------------------------------------------------------------------------

TdxBoundedDocumentLayoutExporter::TdxBoundedDocumentLayoutExporter(
    TdxCustomDocumentModel* ADocumentModel, const TdxTextColors& ATextColors,
    IdxPatternLinePaintingSupport* ALinePaintingSupport, const TRect& ABounds)
    : TdxDocumentLayoutExporter(ADocumentModel),
      FBounds(ABounds),
      FTextColors(ATextColors),
      FLinePaintingSupport(ALinePaintingSupport) {
  // The base constructor has already run by now and copes with a null model. From here on the
  // model is required: the line painters take their unit converter from it.
  if (ADocumentModel == nullptr)
    TdxRichEditExceptions::ThrowArgumentException(u"ADocumentModel", String(u"nil"));
}

TdxBoundedDocumentLayoutExporter::~TdxBoundedDocumentLayoutExporter() = default;

std::unique_ptr<TdxRichEditPatternLinePainter> TdxBoundedDocumentLayoutExporter::CreateHorizontalLinePainter(
    IdxPatternLinePaintingSupport* ALinePaintingSupport) {
  return std::make_unique<TdxRichEditHorizontalPatternLinePainter>(ALinePaintingSupport,
                                                                   DocumentModel()->LayoutUnitConverter());
}

std::unique_ptr<TdxRichEditPatternLinePainter> TdxBoundedDocumentLayoutExporter::CreateVerticalLinePainter(
    IdxPatternLinePaintingSupport* ALinePaintingSupport) {
  return std::make_unique<TdxRichEditVerticalPatternLinePainter>(ALinePaintingSupport,
                                                                 DocumentModel()->LayoutUnitConverter());
}

// The painter is created at first use and then kept, so every horizontal line of this exporter
// goes through the same one.
TdxRichEditPatternLinePainter& TdxBoundedDocumentLayoutExporter::HorizontalLinePainter() {
  if (!FHorizontalLinePainter) FHorizontalLinePainter = CreateHorizontalLinePainter(FLinePaintingSupport);
  return *FHorizontalLinePainter;
}

TdxRichEditPatternLinePainter& TdxBoundedDocumentLayoutExporter::VerticalLinePainter() {
  if (!FVerticalLinePainter) FVerticalLinePainter = CreateVerticalLinePainter(FLinePaintingSupport);
  return *FVerticalLinePainter;
}

// Translates layout coordinates by the current offset. The size does not change.
TRect TdxBoundedDocumentLayoutExporter::GetDrawingBounds(const TRect& ABounds) const {
  const TPoint offset = GetOffset();
  return {ABounds.Left + offset.X, ABounds.Top + offset.Y, ABounds.Right + offset.X,
          ABounds.Bottom + offset.Y};
}

// An empty rectangle is not visible. Under a painter transform the rectangle can land elsewhere
// than its coordinates say, so comparing it with FBounds would prove nothing and it counts as
// visible. Otherwise a real overlap is needed: one ending exactly at the left edge of FBounds is
// out.
bool TdxBoundedDocumentLayoutExporter::IsBoundsVisible(const TRect& ARect) const {
  if (ARect.IsEmpty()) return false;
  if (Painter()->HasTransform()) return true;
  return ARect.Left < FBounds.Right && FBounds.Left < ARect.Right && ARect.Top < FBounds.Bottom &&
         FBounds.Top < ARect.Bottom;
}

// Writes one DrawUnderline overload per underline class. Each passes the line on with its exact
// type, so that overload resolution picks the painter's method for that class; a single method
// taking the base class could not do this.
#define DX_BOUNDED_EXPORTER_UNDERLINE(Class)                                                \
  void TdxBoundedDocumentLayoutExporter::DrawUnderline(Class* ALine, const TRectF& ABounds, \
                                                       TdxAlphaColor AColor) {              \
    HorizontalLinePainter().DrawUnderline(ALine, ABounds, AColor);                          \
  }
DX_BOUNDED_EXPORTER_UNDERLINE(TdxUnderlineSingle)
DX_BOUNDED_EXPORTER_UNDERLINE(TdxUnderlineDotted)
DX_BOUNDED_EXPORTER_UNDERLINE(TdxUnderlineDashed)
DX_BOUNDED_EXPORTER_UNDERLINE(TdxUnderlineDashSmallGap)
DX_BOUNDED_EXPORTER_UNDERLINE(TdxUnderlineDashDotted)
DX_BOUNDED_EXPORTER_UNDERLINE(TdxUnderlineDashDotDotted)
DX_BOUNDED_EXPORTER_UNDERLINE(TdxUnderlineDouble)
DX_BOUNDED_EXPORTER_UNDERLINE(TdxUnderlineHeavyWave)
DX_BOUNDED_EXPORTER_UNDERLINE(TdxUnderlineLongDashed)
DX_BOUNDED_EXPORTER_UNDERLINE(TdxUnderlineThickSingle)
DX_BOUNDED_EXPORTER_UNDERLINE(TdxUnderlineThickDotted)
DX_BOUNDED_EXPORTER_UNDERLINE(TdxUnderlineThickDashed)
DX_BOUNDED_EXPORTER_UNDERLINE(TdxUnderlineThickDashDotted)
DX_BOUNDED_EXPORTER_UNDERLINE(TdxUnderlineThickDashDotDotted)
DX_BOUNDED_EXPORTER_UNDERLINE(TdxUnderlineThickLongDashed)
DX_BOUNDED_EXPORTER_UNDERLINE(TdxUnderlineDoubleWave)
DX_BOUNDED_EXPORTER_UNDERLINE(TdxUnderlineWave)
#undef DX_BOUNDED_EXPORTER_UNDERLINE

void TdxBoundedDocumentLayoutExporter::DrawStrikeout(TdxStrikeoutSingle* ALine, const TRectF& ABounds,
                                                     TdxAlphaColor AColor) {
  HorizontalLinePainter().DrawStrikeout(ALine, ABounds, AColor);
}

void TdxBoundedDocumentLayoutExporter::DrawStrikeout(TdxStrikeoutDouble* ALine, const TRectF& ABounds,
                                                     TdxAlphaColor AColor) {
  HorizontalLinePainter().DrawStrikeout(ALine, ABounds, AColor);
}

void TdxBoundedDocumentLayoutExporter::DrawHorizontalPatternLine(const TRectF& ABounds, TdxAlphaColor AColor,
                                                                 const std::vector<float>& APattern) {
  HorizontalLinePainter().DrawPatternLine(ABounds, AColor, APattern);
}

Char TdxBoundedDocumentLayoutExporter::GetTabLeaderCharacter(TdxRichEditTabLeaderType ALeaderType) {
  return TdxTabsController::GetTabLeaderCharacter(ALeaderType);
}

// Repeats the leader character LeaderCount times, so a count of 12 gives a text of 12 characters.
// A count of zero or less must return before the cast, as a negative one would become a huge
// unsigned length.
String TdxBoundedDocumentLayoutExporter::GetTabLeaderText(TdxTabSpaceBox* ATabBox) const {
  const TdxRichEditTabLeaderType leader = ATabBox->TabInfo().Leader();
  if (leader == TdxRichEditTabLeaderType::None || ATabBox->LeaderCount() <= 0) return String();
  return String(static_cast<size_t>(ATabBox->LeaderCount()), GetTabLeaderCharacter(leader));
}

// Null stands for a plain single line, which needs no pattern; callers have to expect it. Other
// styles come from the document's own repository when the model has one.
TdxUnderline* TdxBoundedDocumentLayoutExporter::GetTableBorderLine(
    TdxBorderLineStyle ABorderLineStyle) const {
  if (ABorderLineStyle == TdxBorderLineStyle::Single) return nullptr;
  if (auto* model = dynamic_cast<TdxDocumentModel*>(DocumentModel()))
    return model->BorderLineRepository()->GetCharacterLineByType(ABorderLineStyle);
  // A document without repositories of its own draws with the program's lines.
  static const TdxBorderLineRepository lines;
  return lines.GetCharacterLineByType(ABorderLineStyle);
}

// Returns the outline's pen width in layout units, or -1. Without a shape it is -1. Where the
// outline takes up room between bounds and content bounds, it is at least 1, so a thin outline
// that converts to 0 still gets a width of 1.
int32_t TdxBoundedDocumentLayoutExporter::GetShapeOutlinePenWidth(TdxFloatingObjectAnchorRun* ARun,
                                                                  TdxFloatingObjectBox* ABox) const {
  const TdxShape* shape = ARun->Shape();
  if (shape == nullptr) return -1;
  // Equal rectangles mean that the layout reserved no room for an outline. Then 0 is returned only
  // for a shape with a real outline colour and an explicit width of 0, and -1 in every other case.
  if (ABox->Bounds() == ABox->ContentBounds()) {
    const TdxAlphaColor color = shape->OutlineColor();
    const bool colourSet = shape->UseOutlineColor() && color != 0 && color != 0x00FFFFFFu;
    return colourSet && shape->UseOutlineWidth() && shape->OutlineWidth() == 0 ? 0 : -1;
  }
  const TdxDocumentModelUnitToLayoutUnitConverter* converter =
      ARun->PieceTable()->DocumentModel()->ToDocumentLayoutUnitConverter();
  return std::max(1, converter->ToLayoutUnits(shape->OutlineWidth()));
}

void TdxBoundedDocumentLayoutExporter::ExportRows(TdxColumn* AColumn) {
  // The highlights of every row first, so that no highlight covers the text of the row above.
  TdxRowCollection& rows = AColumn->Rows();
  for (int32_t i = 0; i < rows.Count(); ++i) ExportRowBackground(rows[i]);
  TdxDocumentLayoutExporter::ExportRows(AColumn);
}

// Both lists may be null as well as empty. ExportRowBackground uses the answer to pass over rows
// without highlights before setting up any state.
bool TdxBoundedDocumentLayoutExporter::HasRowHighlightAreas(TdxRow* ARow) const {
  auto any = [](const TdxHighlightAreaCollection* AAreas) {
    return AAreas != nullptr && AAreas->Count() > 0;
  };
  return any(ARow->InnerHighlightAreas()) || any(ARow->InnerCommentHighlightAreas());
}

// Comment highlights are drawn after the ordinary ones and so lie over them where the two overlap.
// Null areas in a list are passed over.
void TdxBoundedDocumentLayoutExporter::ExportRowHighlightAreas() {
  auto exportAll = [this](const TdxHighlightAreaCollection* AAreas) {
    if (AAreas == nullptr) return;
    for (int32_t i = 0; i < AAreas->Count(); ++i)
      if (!AAreas->GetItem(i).IsNull()) ExportHighlightArea(AAreas->GetItem(i));
  };
  exportAll(CurrentRow()->InnerHighlightAreas());
  exportAll(CurrentRow()->InnerCommentHighlightAreas());
}

// Applies the same ShouldExportRow test and the same cell clipping as ExportRow. A row that is
// left out therefore shows no stray highlight, and a highlight in a table is cut at its cell like
// the text.
void TdxBoundedDocumentLayoutExporter::ExportRowBackground(TdxRow* ARow) {
  if (!HasRowHighlightAreas(ARow) || !ShouldExportRow(ARow)) return;
  SetCurrentRow(ARow);
  platform::TryFinally(
      [&] {
        ApplyCurrentRowTableCellClipping(ARow);
        ExportRowHighlightAreas();
      },
      [&] { SetCurrentRow(nullptr); });
}

// --- paragraph frames ----------------------------------------------------------------------------

int32_t TdxBoundedDocumentLayoutExporter::GetActualBoxHeight(const TRect& AFrameBounds,
                                                             TdxRowCollection& ARows, int32_t AIndex) {
  const TRect& row = ARows[AIndex]->Bounds();
  const bool first = AIndex == 0;
  const bool last = AIndex == ARows.Count() - 1;
  if (first && last) return AFrameBounds.Height();
  if (first) return row.Bottom - AFrameBounds.Top;
  if (last) return AFrameBounds.Bottom - row.Top;
  return row.Height();
}

// Shades row by row and not in one rectangle, because rows in table cells are left out and keep
// the background of their table.
void TdxBoundedDocumentLayoutExporter::DrawParagraphBackground(const TRect& AFrameBounds,
                                                               TdxRowCollection& ARows,
                                                               const TdxParagraphFormattingInfo& AParagraph) {
  for (int32_t i = 0; i < ARows.Count(); ++i) {
    if (ARows[i]->GetCellViewInfo() != nullptr) continue;
    const int32_t top = i == 0 ? AFrameBounds.Top : ARows[i]->Bounds().Top;
    // The shading is placed like the frame's borders: at the page's place on the surface.
    FillParagraphBackground(AParagraph.BackColor(),
                            GetDrawingBounds({AFrameBounds.Left, top, AFrameBounds.Right,
                                              top + GetActualBoxHeight(AFrameBounds, ARows, i)}));
  }
}

void TdxBoundedDocumentLayoutExporter::DrawParagraphBordersWithoutTableBounds(
    const TRect& AFrameBounds, const TdxParagraphFormattingInfo& AParagraph, TdxRowCollection& ARows) {
  // Tables inside the frame draw their own borders: each run of rows outside them gets one
  // bordered rectangle.
  auto inCell = [&](int32_t AIndex) { return ARows[AIndex]->GetCellViewInfo() != nullptr; };
  const int32_t last = ARows.Count() - 1;
  for (int32_t i = 0; i <= last; ++i) {
    if (inCell(i)) continue;
    const int32_t top = i == 0 ? AFrameBounds.Top : ARows[i]->Bounds().Top;
    int32_t height = 0;
    while (true) {
      height += GetActualBoxHeight(AFrameBounds, ARows, i);
      if (i < last) ++i;
      if (i == last || inCell(i)) break;
    }
    DrawParagraphBordersWithCorners({AFrameBounds.Left, top, AFrameBounds.Right, top + height}, AParagraph);
  }
}

void TdxBoundedDocumentLayoutExporter::DrawParagraphBordersWithCorners(
    const TRect& ABounds, const TdxParagraphFormattingInfo& AParagraph) {
  DrawParagraphBordersWithCorners(ABounds, AParagraph.LeftBorder(), AParagraph.TopBorder(),
                                  AParagraph.RightBorder(), AParagraph.BottomBorder());
}

// The sides go first and the corners over their ends, so the corner pieces decide how two lines
// join.
void TdxBoundedDocumentLayoutExporter::DrawParagraphBordersWithCorners(const TRect& ABounds,
                                                                       const TdxBorderInfo& ALeft,
                                                                       const TdxBorderInfo& ATop,
                                                                       const TdxBorderInfo& ARight,
                                                                       const TdxBorderInfo& ABottom) {
  DrawParagraphBorders(ABounds, ALeft, ATop, ARight, ABottom);
  DrawParagraphBordersCorners(ABounds, ALeft, ATop, ARight, ABottom);
}

// Each side is passed as a rectangle with no thickness along its edge: the right side, for
// example, has Left and Right both at ABounds.Right. The line's thickness comes from the border
// itself.
void TdxBoundedDocumentLayoutExporter::DrawParagraphBorders(const TRect& ABounds, const TdxBorderInfo& ALeft,
                                                            const TdxBorderInfo& ATop,
                                                            const TdxBorderInfo& ARight,
                                                            const TdxBorderInfo& ABottom) {
  const TdxDocumentModelUnitToLayoutUnitConverter* converter =
      PieceTable()->DocumentModel()->ToDocumentLayoutUnitConverter();
  // The sides through the table border drawing, so that frames and cells share one look.
  TdxTableCellVerticalBorderViewInfo right(nullptr, &ARight, 0, 0, converter);
  ExportTableBorder(&right, {ABounds.Right, ABounds.Top, ABounds.Right, ABounds.Bottom});
  TdxTableCellVerticalBorderViewInfo left(nullptr, &ALeft, 0, 0, converter);
  ExportTableBorder(&left, {ABounds.Left, ABounds.Top, ABounds.Left, ABounds.Bottom});
  // The horizontal sides start and end at the vertical ones.
  TdxSingleLineCornerViewInfo start(&ALeft, &ARight, &ATop, &ABottom, 0, 0,
                                    TdxCornerViewInfoType::OuterVerticalStart);
  TdxSingleLineCornerViewInfo end(&ALeft, &ARight, &ATop, &ABottom, 0, 0,
                                  TdxCornerViewInfoType::OuterVerticalEnd);
  TdxParagraphHorizontalBorderViewInfo top(&ATop, converter, &start, &end);
  ExportTableBorder(&top, {ABounds.Left, ABounds.Top, ABounds.Right, ABounds.Top});
  TdxParagraphHorizontalBorderViewInfo bottom(&ABottom, converter, &start, &end);
  ExportTableBorder(&bottom, {ABounds.Left, ABounds.Bottom, ABounds.Right, ABounds.Bottom});
}

void TdxBoundedDocumentLayoutExporter::DrawParagraphBordersCorners(const TRect& ABounds,
                                                                   const TdxBorderInfo& ALeft,
                                                                   const TdxBorderInfo& ATop,
                                                                   const TdxBorderInfo& ARight,
                                                                   const TdxBorderInfo& ABottom) {
  const TdxDocumentModelUnitToLayoutUnitConverter* converter =
      PieceTable()->DocumentModel()->ToDocumentLayoutUnitConverter();
  // A corner is a point and the lines that leave it in the four directions, null where there is
  // none. At the top left corner the top border leaves to the right and the left border leaves
  // downward, so AtRight is ATop and AtBottom is ALeft.
  struct Corner {
    int32_t X, Y;
    const TdxBorderInfo *AtLeft, *AtTop, *AtRight, *AtBottom;
  };
  const Corner corners[] = {{ABounds.Left, ABounds.Top, nullptr, nullptr, &ATop, &ALeft},
                            {ABounds.Right, ABounds.Top, &ATop, nullptr, nullptr, &ARight},
                            {ABounds.Left, ABounds.Bottom, nullptr, &ALeft, &ABottom, nullptr},
                            {ABounds.Right, ABounds.Bottom, &ABottom, &ARight, nullptr, nullptr}};
  for (const Corner& c : corners) {
    std::unique_ptr<TdxCornerViewInfoBase> corner = TdxCornerViewInfoBase::CreateCorner(
        TdxCornerViewInfoType::OuterHorizontalEnd, *converter, c.AtLeft, c.AtTop, c.AtRight, c.AtBottom, 0);
    ExportTableBorderCorner(corner.get(), c.X, c.Y);
  }
}

// Draws the border of a frame that is painted with its column. The column is needed to find out
// which of the top and bottom sides to show; without it, or without borders on the paragraph,
// nothing is drawn.
void TdxBoundedDocumentLayoutExporter::DrawParagraphBorderBox(TdxParagraphFrameBox* AFrame) {
  // Merging is a cache lookup on the paragraph; the paragraph itself is not changed.
  auto& paragraph = const_cast<TdxParagraph&>(AFrame->GetParagraph());
  if (FramesColumn() == nullptr || !TdxParagraphBorders::HasBorders(paragraph)) return;
  const TdxParagraphBorderSides sides = TdxParagraphBorders::GetSides(*FramesColumn(), *AFrame);
  const TdxParagraphFormattingInfo& info = paragraph.MergedParagraphFormatting();
  // Stands in for a side that is not shown. It must outlive the references below, which may refer
  // to it until the last border has been drawn.
  const TdxBorderInfo none;
  const TdxBorderInfo& top = sides.Top ? info.TopBorder() : none;
  const TdxBorderInfo& bottom = sides.Bottom ? info.BottomBorder() : none;
  const TdxDocumentModelUnitToLayoutUnitConverter* converter =
      PieceTable()->DocumentModel()->ToDocumentLayoutUnitConverter();
  const TdxTableBorderCalculator calculator;
  // An invisible border takes no width, so its edge stays where the frame ends.
  auto width = [&](const TdxBorderInfo& ABorder) {
    return TdxParagraphBorders::IsVisible(ABorder)
               ? converter->ToLayoutUnits(calculator.GetActualWidth(&ABorder))
               : 0;
  };
  // The right and bottom lines are drawn right of and below their edges: the edges move in by
  // the lines' widths so that the lines end where the box does.
  TRect bounds = AFrame->Bounds();
  bounds.Right = std::max(bounds.Left, bounds.Right - width(info.RightBorder()));
  bounds.Bottom = std::max(bounds.Top, bounds.Bottom - width(bottom));
  // Each side runs between the corners, which join the lines of two sides (a double box's inner
  // and outer lines meet there instead of crossing): the top and bottom sides start right of the
  // left line, the left and right sides below the top line.
  const TdxBorderInfo& left = info.LeftBorder();
  const TdxBorderInfo& right = info.RightBorder();
  const auto corner = [&](int32_t AWidth, int32_t AHeight) {
    return TdxSingleLineCornerViewInfo(&left, &right, &top, &bottom, static_cast<float>(AWidth),
                                       static_cast<float>(AHeight), TdxCornerViewInfoType::InnerTopLeft);
  };
  // These three corners are handed on by address, so they have to stay alive until the side that
  // uses them has been exported.
  TdxSingleLineCornerViewInfo atEnd = corner(0, 0);
  TdxSingleLineCornerViewInfo belowTop = corner(0, width(top));
  TdxSingleLineCornerViewInfo rightOfLeft = corner(width(left), 0);
  TdxTableCellVerticalBorderViewInfo rightSide(nullptr, &right, 0, 0, converter);
  rightSide.SetCornerAtTop(&belowTop);
  rightSide.SetCornerAtBottom(&atEnd);
  ExportTableBorder(&rightSide, {bounds.Right, bounds.Top, bounds.Right, bounds.Bottom});
  TdxTableCellVerticalBorderViewInfo leftSide(nullptr, &left, 0, 0, converter);
  leftSide.SetCornerAtTop(&belowTop);
  leftSide.SetCornerAtBottom(&atEnd);
  ExportTableBorder(&leftSide, {bounds.Left, bounds.Top, bounds.Left, bounds.Bottom});
  TdxParagraphHorizontalBorderViewInfo topSide(&top, converter, &rightOfLeft, &atEnd);
  ExportTableBorder(&topSide, {bounds.Left, bounds.Top, bounds.Right, bounds.Top});
  TdxParagraphHorizontalBorderViewInfo bottomSide(&bottom, converter, &rightOfLeft, &atEnd);
  ExportTableBorder(&bottomSide, {bounds.Left, bounds.Bottom, bounds.Right, bounds.Bottom});
  DrawParagraphBordersCorners(bounds, left, top, right, bottom);
}

// Returns false when the frame has no frame properties or no laid-out page, which tells the caller
// that nothing was handled. An existing page without areas, columns or rows returns true: there is
// nothing to paint, but the case is dealt with.
bool TdxBoundedDocumentLayoutExporter::ExportParagraphFrameShapeWithLayout(TdxParagraphFrameBox* AFrame) {
  TdxDocumentLayout* layout = AFrame->DocumentLayout();
  if (!AFrame->HasFrameProperties() || layout == nullptr || layout->Pages().Count() == 0) return false;
  // Merging is a cache lookup on the paragraph; the paragraph itself is not changed.
  auto& paragraph = const_cast<TdxParagraph&>(AFrame->GetParagraph());
  const TdxParagraphFormattingInfo& properties = paragraph.MergedParagraphFormatting();
  const TRect frame = AFrame->ActualSizeBounds();
  // Shading and borders are worked out from the rows of the last column in the last area of the
  // last page, measured against the frame's full bounds.
  TdxPage* page = layout->Pages()[layout->Pages().Count() - 1];
  if (page->Areas().Count() == 0) return true;
  TdxPageArea* area = page->Areas()[page->Areas().Count() - 1];
  if (area->Columns().Count() == 0) return true;
  TdxColumn* column = area->Columns()[area->Columns().Count() - 1];
  TdxRowCollection& rows = column->Rows();
  if (rows.Count() == 0) return true;
  DrawParagraphBackground(frame, rows, properties);
  TdxTableViewInfoCollection* tables = column->InnerTables();
  // One rectangle around the frame is enough unless the column holds tables. Rows in table cells
  // must then stay outside the paragraph's border.
  if (tables != nullptr && tables->Count() > 0)
    DrawParagraphBordersWithoutTableBounds(frame, properties, rows);
  else
    DrawParagraphBordersWithCorners(frame, properties);
  return true;
}

// --- the character-box exporter -------------------------------------------------------------------

TdxCharacterBoxLevelDocumentLayoutExporter::TdxCharacterBoxLevelDocumentLayoutExporter(
    TdxCustomDocumentModel* ADocumentModel, TdxBoxMeasurer* AMeasurer, TdxCharacterBoxCollection* AChars)
    : TdxDocumentLayoutExporter(ADocumentModel), FMeasurer(AMeasurer), FChars(AChars) {
  // The collection receives every result, so it is required. The measurer may be null; text boxes
  // then produce one character box each.
  if (AChars == nullptr) TdxRichEditExceptions::ThrowArgumentException(u"AChars", String(u"nil"));
}

// Sets up what the box methods need: the row's bounds, which give each character its height, and
// the piece table of the row's paragraph. A row without a paragraph keeps the current table. The
// former table returns even if AAction throws.
void TdxCharacterBoxLevelDocumentLayoutExporter::InRowPieceTable(TdxRow* ARow,
                                                                 const std::function<void()>& AAction) {
  FRowBounds = ARow->Bounds();
  TdxCustomPieceTable* previous = PieceTable();
  if (ARow->Paragraph() != nullptr) SetPieceTable(ARow->Paragraph()->PieceTable());
  platform::TryFinally(AAction, [&] { SetPieceTable(previous); });
}

void TdxCharacterBoxLevelDocumentLayoutExporter::ExportRow(TdxRow* ARow) {
  InRowPieceTable(ARow, [&] { TdxDocumentLayoutExporter::ExportRow(ARow); });
}

// Exports one box and bypasses the row walk, so ShouldExportRow is not asked and no current row is
// set.
void TdxCharacterBoxLevelDocumentLayoutExporter::ExportRowBox(TdxRow* ARow, TdxBox* ABox) {
  InRowPieceTable(ARow, [&] { ABox->ExportTo(*this); });
}

// Records one character twice over: its tight bounds as measured, and bounds with the same left
// and right but the row's full height. The position covers a single character, so start and end
// are equal: index 3 in a box starting at offset 10 gives offset 13 for both.
void TdxCharacterBoxLevelDocumentLayoutExporter::AddCharacter(TdxBox* ABox, int32_t AIndex,
                                                              const TRect& ATightBounds) {
  auto* character = new TdxCharacterBox();
  character->SetTightBounds(ATightBounds);
  character->SetBounds({ATightBounds.Left, FRowBounds.Top, ATightBounds.Right, FRowBounds.Bottom});
  const TdxFormatterPosition& start = ABox->StartPos();
  const TdxFormatterPosition position(start.RunIndex, start.Offset + AIndex, start.BoxIndex);
  character->SetStartPos(position);
  character->SetEndPos(position);
  // The object is created with new and not deleted here; from this call on the collection holds
  // the pointer.
  FChars->Add(character);
}

// Adds to ACharacters without clearing it first. A null ABox means the whole row, otherwise only
// that box is split.
void ExportDetailRowCharacters(TdxDocumentLayout& ALayout, TdxRow* ARow, TdxBox* ABox,
                               TdxCharacterBoxCollection& ACharacters) {
  TdxCharacterBoxLevelDocumentLayoutExporter exporter(ALayout.DocumentModel(), ALayout.Measurer(),
                                                      &ACharacters);
  if (ABox)
    exporter.ExportRowBox(ARow, ABox);
  else
    exporter.ExportRow(ARow);
}

// The whole box becomes one character at the box's start position, whatever its length.
void TdxCharacterBoxLevelDocumentLayoutExporter::ExportSingleCharacterBox(TdxBox* ABox) {
  AddCharacter(ABox, 0, ABox->Bounds());
}

// An empty text or a missing measurer falls back to one character box, so that the box still has
// an entry in the collection.
void TdxCharacterBoxLevelDocumentLayoutExporter::ExportTextBox(TdxTextBox* ABox) {
  const String text = GetBoxText(ABox);
  if (FMeasurer == nullptr || text.empty()) {
    ExportSingleCharacterBox(ABox);
    return;
  }
  const std::vector<TRect> characters =
      FMeasurer->MeasureCharactersBounds(text, ABox->GetFontInfo(PieceTable()));
  const TRect& box = ABox->Bounds();
  // The measurer places characters from the box's own left and top.
  for (size_t i = 0; i < characters.size(); ++i) {
    // Measured bounds are relative to the box. A character measured from 5 to 12 in a box at Left
    // 200 is recorded from 205 to 212.
    const TRect& c = characters[i];
    AddCharacter(ABox, static_cast<int32_t>(i),
                 {box.Left + c.Left, box.Top + c.Top, box.Left + c.Right, box.Top + c.Bottom});
  }
}

void TdxCharacterBoxLevelDocumentLayoutExporter::ExportSpaceBox(TdxBox* ABox) {
  // EndPos is inclusive, hence the added one: offsets 4 to 6 are three spaces. The spaces are not
  // measured but share the box's width evenly.
  const int32_t count = ABox->EndPos().Offset - ABox->StartPos().Offset + 1;
  const std::vector<TRect> parts = SplitSpaceBoxCharacterBounds(ABox->Bounds(), std::max(1, count));
  for (size_t i = 0; i < parts.size(); ++i) AddCharacter(ABox, static_cast<int32_t>(i), parts[i]);
}

// This and the box kinds below, apart from their differing content, occupy one entry each: a
// picture, a break, a mark or a tab is hit as a whole and has no inner positions.
void TdxCharacterBoxLevelDocumentLayoutExporter::ExportHyphenBox(TdxHyphenBox* ABox) {
  ExportSingleCharacterBox(ABox);
}

void TdxCharacterBoxLevelDocumentLayoutExporter::ExportInlinePictureBox(TdxInlinePictureBox* ABox) {
  ExportSingleCharacterBox(ABox);
}

// Treated as one character even if its text shows several, so the text is not measured and no
// offsets beyond the box's start are made up.
void TdxCharacterBoxLevelDocumentLayoutExporter::ExportLayoutDependentTextBox(
    TdxLayoutDependentTextBox* ABox) {
  ExportSingleCharacterBox(ABox);
}

void TdxCharacterBoxLevelDocumentLayoutExporter::ExportLineBreakBox(TdxLineBreakBox* ABox) {
  ExportSingleCharacterBox(ABox);
}

// The number is likewise a single entry spanning the full box, so a long number is not split into
// its digits.
void TdxCharacterBoxLevelDocumentLayoutExporter::ExportNumberingListBox(TdxNumberingListBox* ABox) {
  ExportSingleCharacterBox(ABox);
}

void TdxCharacterBoxLevelDocumentLayoutExporter::ExportPageBreakBox(TdxPageBreakBox* ABox) {
  ExportSingleCharacterBox(ABox);
}

void TdxCharacterBoxLevelDocumentLayoutExporter::ExportColumnBreakBox(TdxColumnBreakBox* ABox) {
  ExportSingleCharacterBox(ABox);
}

void TdxCharacterBoxLevelDocumentLayoutExporter::ExportParagraphMarkBox(TdxParagraphMarkBox* ABox) {
  ExportSingleCharacterBox(ABox);
}

void TdxCharacterBoxLevelDocumentLayoutExporter::ExportSectionMarkBox(TdxSectionMarkBox* ABox) {
  ExportSingleCharacterBox(ABox);
}

void TdxCharacterBoxLevelDocumentLayoutExporter::ExportSeparatorBox(TdxSeparatorBox* ABox) {
  ExportSingleCharacterBox(ABox);
}

void TdxCharacterBoxLevelDocumentLayoutExporter::ExportTabSpaceBox(TdxTabSpaceBox* ABox) {
  ExportSingleCharacterBox(ABox);
}
