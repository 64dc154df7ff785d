/*
 * Draws a laid-out document through a TdxPainter: text, marks, pictures, shapes, frames, text
 * boxes and tables, whose layout bounds GetDrawingBounds turns into the place to paint. The base
 * exporter keeps the current row, piece table and background colours, and the methods here read
 * them to resolve fonts and colours. Two helpers can be exchanged: a whitespace strategy for
 * spaces and marks, and an adapter for pictures, tab leaders, underlines and strikeouts. Rotation,
 * clipping, background layers and piece table switches change shared state in begin and end pairs,
 * so what is pushed must be undone even if the drawing in between throws. The derived screen
 * exporter replaces text too small to read with bars and adds spelling error lines over a row.
 */
#include "richedit/layout/paint/GraphicsLayoutExporter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/layout/ParagraphBorders.h"
#include "richedit/layout/paint/BorderPainters.h"
#include "richedit/layout/paint/GraphicsExporterStrategies.h"
#include "richedit/layout/paint/PatternLinePainter.h"
#include "richedit/layout/paint/ShapeGeometry.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/HighlightArea.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableBorderCorners.h"
#include "richedit/model/boxes/TableBorderViewInfos.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/boxes/UnderlineBox.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/SpellChecker.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// The veil over the pictures of a piece table that is not being edited.
constexpr TdxAlphaColor InactivePictureVeil = 0x80FFFFFFu;

// Integer edges become floats for the clip arithmetic and the error lines; a float holds whole
// numbers exactly up to 16,777,216, so ordinary layout coordinates lose nothing.
TRectF ToRectF(const TRect& ARect) {
  return {static_cast<float>(ARect.Left), static_cast<float>(ARect.Top), static_cast<float>(ARect.Right),
          static_cast<float>(ARect.Bottom)};
}

// Two values count as no colour: 0 and white with a zero alpha. Opaque white, 0xFFFFFFFF, is a
// real colour and gets painted.
bool IsNoColor(TdxAlphaColor AColor) { return AColor == 0 || AColor == 0x00FFFFFF; }

}  // namespace

// --- construction and state ------------------------------------------------------------------------

TdxGraphicsDocumentLayoutExporter::TdxGraphicsDocumentLayoutExporter(
    TdxCustomDocumentModel* ADocumentModel, const TdxTextColors& ATextColors, bool AHidePartiallyVisibleRow,
    const TRect& ABounds, std::unique_ptr<TdxGraphicsDocumentLayoutExporterAdapter> AAdapter,
    TdxPainter* APainter)
    : TdxBoundedDocumentLayoutExporter(ADocumentModel, ATextColors, APainter, ABounds),
      FPainter(APainter),
      FAdapter(std::move(AAdapter)),
      FHidePartiallyVisibleRow(AHidePartiallyVisibleRow) {
  if (APainter == nullptr) TdxRichEditExceptions::ThrowArgumentException(u"APainter", String(u"nil"));
  // A caller may pass no adapter and gets the screen one, so the later calls through FAdapter need
  // no null test.
  if (!FAdapter) FAdapter = std::make_unique<TdxScreenGraphicsDocumentLayoutExporterAdapter>();
  // This installs the first whitespace strategy; without it FWhitespaceStrategy would be null when
  // the first space or mark is exported. Called from a constructor, it runs this class's version
  // and not an override in a derived class.
  SetShowWhitespace(false);
}

// Shorthand for callers that want rows cut by the bottom edge to be drawn: it passes false for
// AHidePartiallyVisibleRow.
TdxGraphicsDocumentLayoutExporter::TdxGraphicsDocumentLayoutExporter(
    TdxCustomDocumentModel* ADocumentModel, const TdxTextColors& ATextColors, const TRect& ABounds,
    std::unique_ptr<TdxGraphicsDocumentLayoutExporterAdapter> AAdapter, TdxPainter* APainter)
    : TdxGraphicsDocumentLayoutExporter(ADocumentModel, ATextColors, false, ABounds, std::move(AAdapter),
                                        APainter) {}

// Defined here, where the strategy and adapter types are complete: a unique_ptr cannot delete an
// object of an incomplete type.
TdxGraphicsDocumentLayoutExporter::~TdxGraphicsDocumentLayoutExporter() = default;

// Keeps the base's flag and the strategy in step. The assignment destroys the previous strategy at
// once, so this must not be called from inside one of the strategy's own methods.
void TdxGraphicsDocumentLayoutExporter::SetShowWhitespace(bool AValue) {
  TdxBoundedDocumentLayoutExporter::SetShowWhitespace(AValue);
  if (AValue)
    FWhitespaceStrategy = std::make_unique<TdxGraphicsDocumentLayoutExporterShowWhitespaceStrategy>(this);
  else
    FWhitespaceStrategy = std::make_unique<TdxGraphicsDocumentLayoutExporterHideWhitespaceStrategy>(this);
}

// Maps a text box's piece table to the one its anchor run lives in, and any other piece table to
// itself. It climbs one step only. IsInactivePieceTable compares these owners, so a text box
// counts as part of the text it is anchored in.
TdxCustomPieceTable* TdxGraphicsDocumentLayoutExporter::GetOwnerPieceTable(TdxCustomPieceTable* APieceTable) {
  if (APieceTable == nullptr) return nullptr;
  if (auto* content = dynamic_cast<TdxTextBoxContentType*>(APieceTable->ContentType()))
    if (content->AnchorRun() != nullptr) return content->AnchorRun()->PieceTable();
  // A text box without an anchor run also ends here and counts as its own owner.
  return APieceTable;
}

bool TdxGraphicsDocumentLayoutExporter::IsInactivePieceTable() const {
  if (!FDrawInactivePieceTableWithDifferentColor || DocumentModel() == nullptr) return false;
  TdxCustomPieceTable* active = DocumentModel()->GetActivePieceTableCore();
  // A document that has not chosen yet edits its main text.
  if (active == nullptr) active = MainPieceTable();
  // Both sides are mapped to their owners. While a text box anchored in the main text is being
  // edited, the active side becomes the main piece table, so the main text around the box is not
  // faded.
  return GetOwnerPieceTable(PieceTable()) != GetOwnerPieceTable(active);
}

// Mixes a colour with white, about half and half, to show text that is not being edited. A channel
// of 0 becomes 127 and 255 stays 255, so black turns into 0xFF7F7F7F. The input's alpha is dropped
// and the result is opaque.
TdxAlphaColor TdxGraphicsDocumentLayoutExporter::FadeColor(TdxAlphaColor AColor) {
  const float f = 128.0f / 255.0f;
  auto channel = [f](uint32_t c) {
    const double value = static_cast<double>(f) * c + (1.0 - static_cast<double>(f)) * 255.0;
    // Rounding and the clamp keep a channel within 8 bits; a value of 256 would spill into the
    // neighbouring channel when the three are shifted together.
    return static_cast<uint32_t>(std::clamp<int64_t>(platform::RoundHalfEven(value), 0, 255));
  };
  return 0xFF000000u | channel((AColor >> 16) & 0xFF) << 16 | channel((AColor >> 8) & 0xFF) << 8 |
         channel(AColor & 0xFF);
}

TdxAlphaColor TdxGraphicsDocumentLayoutExporter::FadeInactiveColor(TdxAlphaColor AColor) const {
  return IsInactivePieceTable() ? FadeColor(AColor) : AColor;
}

// The text colour is first resolved against the unfaded background under ABounds, and only the
// result is faded. Fading earlier would let the faded shade influence the choice of an automatic
// colour.
TdxAlphaColor TdxGraphicsDocumentLayoutExporter::GetActualForeColor(TdxBox* ABox,
                                                                    const TRect& ABounds) const {
  return FadeInactiveColor(ABox->GetActualForeColor(PieceTable(), TextColors(), GetActualBackColor(ABounds)));
}

void TdxGraphicsDocumentLayoutExporter::FillRectangle(TdxAlphaColor AColor, const TRect& ARect) {
  // The test must come before the fade: FadeColor ignores alpha and would turn the empty colour 0
  // into an opaque grey.
  if (IsNoColor(AColor)) return;
  FPainter->FillRectangle(FadeInactiveColor(AColor), ARect);
}

// Tells whether a cell in the row begins a vertical merge. IsTableRowVisible uses this to keep
// such a row even when its own span is outside the viewport. A missing row has no such cell.
bool TdxGraphicsDocumentLayoutExporter::HasRestartMergedCell(TdxTableRowViewInfoBase* ARow) {
  TdxTableRow* row = ARow != nullptr ? ARow->Row() : nullptr;
  if (row == nullptr) return false;
  for (int32_t i = 0; i < row->Cells()->Count(); ++i)
    if (row->Cells()->Items(i)->VerticalMerging() == TdxMergingState::Restart) return true;
  return false;
}

TdxAlphaColor TdxGraphicsDocumentLayoutExporter::GetActualBackgroundColor(TdxTableRowViewInfoBase* ARow) {
  TdxTableRow* row = ARow != nullptr ? ARow->Row() : nullptr;
  if (row == nullptr) return 0;
  // The row's exception wins by its use flag and not by its value: an exception that sets colour 0
  // hides the table's background for this row, as ExportTableRow paints nothing for 0.
  const TdxTableProperties* exception = row->TablePropertiesException();
  if (exception != nullptr && exception->UseBackgroundColor()) return exception->BackgroundColor();
  return row->Table()->BackgroundColor();
}

String TdxGraphicsDocumentLayoutExporter::GetParagraphMarkText(int32_t ALength, bool AEndsTableCell) {
  // A negative length gives an empty string; cast straight to size_t it would ask for an enormous
  // one. A length of 2 gives two marks, the currency sign at the end of a table cell and the
  // pilcrow elsewhere.
  return String(static_cast<size_t>(std::max(ALength, 0)), AEndsTableCell ? u'\u00A4' : u'\u00B6');
}

// --- rows and highlights --------------------------------------------------------------------------

bool TdxGraphicsDocumentLayoutExporter::ShouldExportRow(TdxRow* ARow) {
  // Decides on drawing coordinates, the same space as Bounds and VisibleBounds in these
  // comparisons. With the hide flag set, a row that crosses the bottom edge is dropped whole; a
  // row cut by the top edge is still drawn.
  const TRect rect = GetDrawingBounds(ARow->Bounds());
  if (FHidePartiallyVisibleRow && rect.Bottom > Bounds().Bottom) return false;
  const TRect& visible = VisibleBounds();
  // Empty visible bounds mean that no viewport was set, not that nothing can be seen, so the
  // remaining tests are skipped.
  if (visible.IsEmpty()) return true;
  // A page is as tall as its text in the views that set visible bounds: only the viewport's
  // bottom edge can cut a row there.
  if (FHidePartiallyVisibleRow && rect.Bottom > visible.Bottom) return false;
  // Touching an edge counts as visible. For a viewport from 100 to 500, a row from 60 to 100 is
  // exported and one from 60 to 99 is not.
  return rect.Bottom >= visible.Top && rect.Top <= visible.Bottom;
}

bool TdxGraphicsDocumentLayoutExporter::IsTableRowVisible(TdxTableRowViewInfoBase* ARow) {
  const TRect& visible = VisibleBounds();
  // A row that starts a vertical merge draws cells that reach into later rows.
  if (visible.IsEmpty() || HasRestartMergedCell(ARow)) return true;
  TdxTableCellVerticalAnchor* top = ARow->TopAnchor();
  TdxTableCellVerticalAnchor* bottom = ARow->BottomAnchor();
  // Without both anchors the row's span is unknown, and it is drawn rather than lost.
  if (top == nullptr || bottom == nullptr) return true;
  // Two spans overlap when the smaller end is not above the larger start. For a viewport from 100
  // to 500 and a row from 520 to 560, the smaller end is 500 and the larger start 520, so the row
  // is skipped.
  return std::min(bottom->VerticalPosition() + bottom->BottomTextIndent(), visible.Bottom) >=
         std::max(top->VerticalPosition(), visible.Top);
}

// Applies the viewport test to one anchor: its span runs from its position down through its bottom
// text indent. A missing anchor, or no viewport, counts as visible.
bool TdxGraphicsDocumentLayoutExporter::IsAnchorVisible(TdxTableCellVerticalAnchor* AAnchor) {
  const TRect& visible = VisibleBounds();
  if (visible.IsEmpty() || AAnchor == nullptr) return true;
  return !(AAnchor->VerticalPosition() + AAnchor->BottomTextIndent() < visible.Top ||
           visible.Bottom < AAnchor->VerticalPosition());
}

// Widens the base's answer with field and range permission highlights. The collections may be null
// for a row that has none, which counts the same as empty.
bool TdxGraphicsDocumentLayoutExporter::HasRowHighlightAreas(TdxRow* ARow) const {
  auto any = [](const TdxHighlightAreaCollection* AAreas) {
    return AAreas != nullptr && AAreas->Count() > 0;
  };
  return TdxBoundedDocumentLayoutExporter::HasRowHighlightAreas(ARow) ||
         any(ARow->InnerFieldHighlightAreas()) || any(ARow->InnerRangePermissionHighlightAreas());
}

// Paints fields first, then range permissions, then comments; where two areas overlap, the later
// fill covers the earlier one.
void TdxGraphicsDocumentLayoutExporter::ExportRowSpecialHighlightAreas() {
  auto exportAll = [this](const TdxHighlightAreaCollection* AAreas) {
    if (AAreas == nullptr) return;
    for (int32_t i = 0; i < AAreas->Count(); ++i)
      if (!AAreas->GetItem(i).IsNull()) ExportHighlightArea(AAreas->GetItem(i));
  };
  exportAll(CurrentRow()->InnerFieldHighlightAreas());
  exportAll(CurrentRow()->InnerRangePermissionHighlightAreas());
  exportAll(CurrentRow()->InnerCommentHighlightAreas());
}

void TdxGraphicsDocumentLayoutExporter::ExportRowHighlightAreas() {
  // The special areas go first so that the highlights the base exports are painted over them.
  ExportRowSpecialHighlightAreas();
  TdxBoundedDocumentLayoutExporter::ExportRowHighlightAreas();
}

void TdxGraphicsDocumentLayoutExporter::ExportHighlightArea(const TdxHighlightArea& AArea) {
  // A highlight of no colour fills nothing.
  FillRectangle(AArea.Color(), GetDrawingBounds(AArea.GetBounds()));
}

// --- rotation -------------------------------------------------------------------------------------

bool TdxGraphicsDocumentLayoutExporter::BeginRotation(TdxBox* ABox) {
  // Turns the painter about the middle of the box and reports whether a transform was pushed. The
  // caller must hand that result to EndRotation. The middle is in whole units: a box from 10 to 21
  // is 11 wide and turns about 15.
  const TRect rect = GetDrawingBounds(ABox->Bounds());
  const TPoint centre{rect.Left + rect.Width() / 2, rect.Top + rect.Height() / 2};
  auto* model = dynamic_cast<TdxDocumentModel*>(DocumentModel());
  // Angles are known to TdxDocumentModel only; with another kind of model the box is drawn
  // upright.
  const float angle = model != nullptr ? model->GetBoxEffectiveRotationAngleInDegrees(*ABox) : 0;
  const bool pushed = FPainter->TryPushRotationTransform(centre, angle);
  // The smoothing mode is pushed even when no transform was, with the result as its argument.
  // EndRotation relies on this and pops the mode without a test.
  FPainter->PushSmoothingMode(pushed);
  return pushed;
}

// Undoes BeginRotation in reverse order. Only the transform depends on APushed; popping one that
// was never pushed would disturb an enclosing rotation.
void TdxGraphicsDocumentLayoutExporter::EndRotation(bool APushed) {
  FPainter->PopSmoothingMode();
  if (APushed) FPainter->PopTransform();
}

bool TdxGraphicsDocumentLayoutExporter::ExportRotatedContent(TdxFloatingObjectBox* ABox) {
  const bool pushed = BeginRotation(ABox);
  // The base exports the content inside the rotation and its result is passed through. The cleanup
  // step keeps a failure in the content from leaving later boxes rotated.
  return platform::TryFinally([&] { return TdxBoundedDocumentLayoutExporter::ExportRotatedContent(ABox); },
                              [&] { EndRotation(pushed); });
}

bool TdxGraphicsDocumentLayoutExporter::ExportRotatedContent(TdxParagraphFrameBox* AFrame) {
  const bool pushed = BeginRotation(AFrame);
  return platform::TryFinally([&] { return TdxBoundedDocumentLayoutExporter::ExportRotatedContent(AFrame); },
                              [&] { EndRotation(pushed); });
}

// --- text and marks -------------------------------------------------------------------------------

void TdxGraphicsDocumentLayoutExporter::DrawBoxString(TdxBox* ABox, const TRect& ARect, const String& AText) {
  // Shared last step for text, list numbers, line numbers, tab leaders and paragraph marks. The
  // rectangle matters twice: it places the string and selects the background that the colour is
  // resolved against.
  FPainter->DrawString(AText, ABox->GetFontInfo(PieceTable()), ARect, GetActualForeColor(ABox, ARect));
}

void TdxGraphicsDocumentLayoutExporter::DrawSpaceBoxString(TdxBox* ABox, const TRect& ARect,
                                                           const String& AText) {
  // A space mark contrasts with what lies under it on the page, not with a table cell.
  const TdxAlphaColor color = FadeInactiveColor(
      ABox->GetActualForeColor(PieceTable(), TextColors(), GetBackgroundLayersBackColor(ARect)));
  FPainter->DrawSpacesString(AText, ABox->GetFontInfo(PieceTable()), ARect, color);
}

void TdxGraphicsDocumentLayoutExporter::ExportTextBoxCore(TdxBox* ABox) {
  const TRect rect = GetDrawingBounds(ABox->Bounds());
  // The test comes before the text, font and colour are looked up, so boxes outside the visible
  // area cost little.
  if (!IsBoundsVisible(rect)) return;
  DrawBoxString(ABox, rect, GetBoxText(ABox));
}

namespace {
// The picture a list number box shows in place of its bullet character: its paragraph's list
// level's picture bullet; none for a text bullet or a number.
const TdxOfficeImageReference* PictureBulletOf(TdxNumberingListBox& ABox, TdxCustomPieceTable* APieceTable,
                                               TdxCustomDocumentModel* ADocumentModel) {
  // Walks from the box's run to its paragraph, then to the list and the level. A step that finds
  // nothing returns null, which makes the caller draw the bullet or number as text.
  auto* model = dynamic_cast<TdxDocumentModel*>(ADocumentModel);
  TdxRunBase* run = APieceTable != nullptr ? ABox.GetRun(APieceTable) : nullptr;
  const auto* paragraph = run != nullptr ? dynamic_cast<const TdxParagraph*>(run->Paragraph()) : nullptr;
  if (model == nullptr || paragraph == nullptr || !paragraph->IsInList()) return nullptr;
  const TdxNumberingListCollection& lists = *model->NumberingLists();
  const int32_t list = paragraph->GetNumberingListIndex();
  if (!lists.IsIndexValid(list)) return nullptr;
  const TdxListLevelCollection& levels = lists.GetItem(list)->Levels();
  const int32_t level = paragraph->GetListLevelIndex();
  // The list index and the level index are checked separately, as a valid list does not guarantee
  // that it has the paragraph's level.
  if (level < 0 || level >= levels.Count()) return nullptr;
  return levels.GetItem(level)->PictureBullet();
}
}  // namespace

void TdxGraphicsDocumentLayoutExporter::ExportNumberingListBoxCore(TdxNumberingListBox* ABox) {
  const TRect rect = GetDrawingBounds(ABox->Bounds());
  if (!IsBoundsVisible(rect)) return;
  if (const TdxOfficeImageReference* picture = PictureBulletOf(*ABox, PieceTable(), DocumentModel())) {
    // A picture bullet is a square as high as the line's font, standing on the font's baseline.
    const TdxFontInfo& font = ABox->GetFontInfo(PieceTable());
    // The side is limited by the box so that the picture does not rise above it, and is at least 1
    // so that it never vanishes. In a box 20 high with ascent 12 and descent 4 the side is 16, and
    // the picture fills the lowest 16 units from the left edge.
    const int32_t side = std::max(1, std::min(rect.Height(), font.Ascent() + font.Descent()));
    const int32_t top = rect.Bottom - side;
    FPainter->DrawImage(*picture, TRect{rect.Left, top, rect.Left + side, top + side},
                        TdxImageSizeMode::StretchImage);
  } else {
    DrawBoxString(ABox, rect, GetBoxText(ABox));
  }
  // The separator after the number follows for pictures and text alike, and goes through the
  // strategy because it is whitespace.
  if (auto* withSeparator = dynamic_cast<TdxNumberingListBoxWithSeparator*>(ABox))
    FWhitespaceStrategy->ExportNumberingListBoxSeparator(withSeparator);
}

void TdxGraphicsDocumentLayoutExporter::ExportLineNumberBoxCore(TdxLineNumberBox* ABox) {
  // Line numbers stand beside the text: they are drawn even where a text box would be skipped.
  DrawBoxString(ABox, GetDrawingBounds(ABox->Bounds()), GetBoxText(ABox));
}

void TdxGraphicsDocumentLayoutExporter::ExportTextBox(TdxTextBox* ABox) { ExportTextBoxCore(ABox); }

void TdxGraphicsDocumentLayoutExporter::ExportLayoutDependentTextBox(TdxLayoutDependentTextBox* ABox) {
  ExportTextBoxCore(ABox);
}

void TdxGraphicsDocumentLayoutExporter::ExportNumberingListBox(TdxNumberingListBox* ABox) {
  ExportNumberingListBoxCore(ABox);
}

// The background is painted before the number, which would otherwise be covered. The run comes
// from the main piece table, whichever piece table is current.
void TdxGraphicsDocumentLayoutExporter::ExportLineNumberBox(TdxLineNumberBox* ABox) {
  // The line-number style may give the numbers a background of their own.
  if (auto* run = dynamic_cast<TdxTextRunBase*>(ABox->GetRun(MainPieceTable())))
    if (!IsNoColor(run->BackColor())) ExportHighlightArea(TdxHighlightArea(run->BackColor(), ABox->Bounds()));
  ExportLineNumberBoxCore(ABox);
}

// From here to the tab, spaces and marks go to whichever strategy SetShowWhitespace installed
// last, so these methods need no test of the setting.
void TdxGraphicsDocumentLayoutExporter::ExportSpaceBox(TdxBox* ABox) {
  FWhitespaceStrategy->ExportSpaceBox(ABox);
}

void TdxGraphicsDocumentLayoutExporter::ExportParagraphMarkBox(TdxParagraphMarkBox* ABox) {
  FWhitespaceStrategy->ExportParagraphMarkBox(ABox);
}

void TdxGraphicsDocumentLayoutExporter::ExportSectionMarkBox(TdxSectionMarkBox* ABox) {
  FWhitespaceStrategy->ExportSectionMarkBox(ABox);
}

void TdxGraphicsDocumentLayoutExporter::ExportColumnBreakBox(TdxColumnBreakBox* ABox) {
  FWhitespaceStrategy->ExportColumnBreakBox(ABox);
}

void TdxGraphicsDocumentLayoutExporter::ExportPageBreakBox(TdxPageBreakBox* ABox) {
  FWhitespaceStrategy->ExportPageBreakBox(ABox);
}

void TdxGraphicsDocumentLayoutExporter::ExportLineBreakBox(TdxLineBreakBox* ABox) {
  FWhitespaceStrategy->ExportLineBreakBox(ABox);
}

void TdxGraphicsDocumentLayoutExporter::ExportSeparatorBox(TdxSeparatorBox* ABox) {
  FWhitespaceStrategy->ExportSeparatorBox(ABox);
}

void TdxGraphicsDocumentLayoutExporter::ExportTabSpaceBox(TdxTabSpaceBox* ABox) {
  FWhitespaceStrategy->ExportTabSpaceBox(ABox);
  // The leader is part of the document and not a whitespace mark, so it is exported whether or not
  // whitespace is shown. It comes after the strategy's output for the same tab.
  if (ABox->TabInfo().Leader() != TdxRichEditTabLeaderType::None) FAdapter->ExportTabLeader(*this, ABox);
}

void TdxGraphicsDocumentLayoutExporter::ExportTabLeaderText(TdxTabSpaceBox* ABox) {
  const TRect rect = GetDrawingBounds(ABox->Bounds());
  if (!IsBoundsVisible(rect)) return;
  // Leaders are text in the tab's own font and colour.
  DrawBoxString(ABox, rect, GetTabLeaderText(ABox));
}

void TdxGraphicsDocumentLayoutExporter::ExportParagraphMarkBoxCore(TdxParagraphMarkBox* ABox) {
  const TRect rect = GetDrawingBounds(ABox->Bounds());
  if (!IsBoundsVisible(rect)) return;
  // The cell mark needs a row, a cell and a paragraph to be known; if one of them is missing the
  // ordinary paragraph mark is used. The cell ends here when the row's paragraph is the last one
  // of the cell.
  bool endsCell = false;
  if (TdxRow* row = CurrentRow()) {
    TdxTableCellViewInfo* cell = row->GetCellViewInfo();
    if (cell != nullptr && cell->Cell() != nullptr && row->Paragraph() != nullptr)
      endsCell = cell->Cell()->EndParagraphIndex() == row->Paragraph()->Index();
  }
  // A paragraph run reads as "\r\n" for copying but is one paragraph mark on the page.
  const String text = GetBoxText(ABox);
  // Counts characters other than line feeds, with a minimum of one. The text "\r\n" counts 1 and
  // gives one mark; an empty text counts 0 and still gives one.
  const int32_t length = std::max<int32_t>(
      1, static_cast<int32_t>(std::count_if(text.begin(), text.end(), [](Char c) { return c != u'\n'; })));
  DrawBoxString(ABox, rect, GetParagraphMarkText(length, endsCell));
}

void TdxGraphicsDocumentLayoutExporter::ExportMarkBox(TdxBox* ABox, TdxMarkBoxExporterBase& AExporter) {
  const TRect rect = GetDrawingBounds(ABox->Bounds());
  // Visibility is judged by the box itself, not by the taller rectangle built from the row below.
  if (!IsBoundsVisible(rect)) return;
  // As wide as the box, as high as its row.
  const TdxRow* row = CurrentRow();
  // Outside a row there is no row height to borrow, so the box's own top and bottom are used.
  const TRect rowBounds = row != nullptr ? GetDrawingBounds(row->Bounds()) : rect;
  AExporter.Export(ABox, {rect.Left, rowBounds.Top, rect.Right, rowBounds.Bottom});
}

// The exporter object supplies the look of the mark and ExportMarkBox its visibility test and
// rectangle. It lives on the stack for this call only; the column and page break methods work the
// same way.
void TdxGraphicsDocumentLayoutExporter::ExportSectionMarkBoxCore(TdxSectionMarkBox* ABox) {
  TdxSectionBreakMarkBoxExporter exporter(this);
  ExportMarkBox(ABox, exporter);
}

void TdxGraphicsDocumentLayoutExporter::ExportColumnBreakBoxCore(TdxColumnBreakBox* ABox) {
  TdxColumnBreakMarkBoxExporter exporter(this);
  ExportMarkBox(ABox, exporter);
}

void TdxGraphicsDocumentLayoutExporter::ExportPageBreakBoxCore(TdxPageBreakBox* ABox) {
  TdxPageBreakMarkBoxExporter exporter(this);
  ExportMarkBox(ABox, exporter);
}

void TdxGraphicsDocumentLayoutExporter::ExportUnderlineBox(TdxUnderlineBox* AUnderlineBox) {
  // An underline can run under several boxes, but its type and colour come from the one at its
  // start anchor. If that box cannot be found in the current row, nothing is drawn.
  TdxBox* box = GetRowBox(CurrentRow(), AUnderlineBox->StartAnchorIndex());
  auto* model = dynamic_cast<TdxDocumentModel*>(DocumentModel());
  if (box == nullptr || model == nullptr) return;
  // The colour is resolved against the background layers under the line, as for space marks, and
  // faded last.
  const TdxAlphaColor color = FadeInactiveColor(box->GetActualUnderlineColor(
      PieceTable(), TextColors(),
      GetBackgroundLayersBackColor(GetDrawingBounds(AUnderlineBox->UnderlineBounds()))));
  TdxUnderline* line =
      model->UnderlineRepository()->GetPatternLineByType(box->GetFontUnderlineType(PieceTable()));
  // The pattern and colour are settled here, so the adapter only has to decide how the line is put
  // on its device.
  FAdapter->ExportUnderlineBox(*this, AUnderlineBox, line, color);
}

// Follows the same path as ExportUnderlineBox. A strikeout is described by the same box type, so
// its position too is read from UnderlineBounds.
void TdxGraphicsDocumentLayoutExporter::ExportStrikeoutBox(TdxUnderlineBox* AStrikeoutBox) {
  TdxBox* box = GetRowBox(CurrentRow(), AStrikeoutBox->StartAnchorIndex());
  auto* model = dynamic_cast<TdxDocumentModel*>(DocumentModel());
  if (box == nullptr || model == nullptr) return;
  const TdxAlphaColor color = FadeInactiveColor(box->GetActualStrikeoutColor(
      PieceTable(), TextColors(),
      GetBackgroundLayersBackColor(GetDrawingBounds(AStrikeoutBox->UnderlineBounds()))));
  TdxStrikeout* line =
      model->StrikeoutRepository()->GetPatternLineByType(box->GetFontStrikeoutType(PieceTable()));
  FAdapter->ExportStrikeoutBox(*this, AStrikeoutBox, line, color);
}

void TdxGraphicsDocumentLayoutExporter::ExportComment(void*) { TdxRichEditExceptions::RaiseNotImplemented(); }

// --- pictures, shapes, frames and text boxes -------------------------------------------------------

void TdxGraphicsDocumentLayoutExporter::ExportInlinePictureBox(TdxInlinePictureBox* ABox) {
  FAdapter->ExportInlinePictureBox(*this, ABox);
}

void TdxGraphicsDocumentLayoutExporter::ExportFloatingObjectPicture(TdxFloatingObjectBox* ABox,
                                                                    TdxOfficeImageReference* AImage) {
  FAdapter->ExportFloatingObjectPicture(*this, ABox, AImage);
}

void TdxGraphicsDocumentLayoutExporter::ExportFloatingObjectShape(TdxFloatingObjectBox* ABox,
                                                                  TdxShape* AShape) {
  if (AShape == nullptr) return;
  // The fill belongs to the content bounds, while the outline further down is built from the box's
  // full bounds; the two must not be exchanged.
  const TRect rect = GetDrawingBounds(ABox->ContentBounds());
  TdxFloatingObjectAnchorRun* run = ABox->GetFloatingObjectRun();
  // An outline is left to the painter's clip: a line's arrowheads reach past its box.
  if (AShape->Geometry() != TdxShapeGeometryType::Rectangle) {
    // A line has a pen even in a box without a ring: the outline width alone gives it.
    int32_t width = run != nullptr ? GetShapeOutlinePenWidth(run, ABox) : -1;
    // A negative width means no pen. A line would then be invisible, so it gets its outline width
    // in layout units, raised to at least 1 in case the conversion gives 0. Other shapes keep the
    // negative width.
    if (width < 0 && AShape->Geometry() == TdxShapeGeometryType::Line && run != nullptr &&
        AShape->UseOutlineColor())
      width = std::max(1, run->PieceTable()->DocumentModel()->ToDocumentLayoutUnitConverter()->ToLayoutUnits(
                              AShape->OutlineWidth()));
    const float dpi = DocumentModel()->LayoutUnitConverter()->Dpi();
    ShapeGeometry::Paint(*FPainter, *AShape, GetDrawingBounds(ABox->Bounds()), rect,
                         FadeInactiveColor(AShape->FillColor()), FadeInactiveColor(AShape->OutlineColor()),
                         width, dpi / 16);
    return;
  }
  if (!IsBoundsVisible(rect)) return;
  // The fill comes first so that the outline lies over its edge. FillRectangle skips an empty
  // colour and fades by itself, while the outline colour below has to be faded by hand.
  FillRectangle(AShape->FillColor(), rect);
  if (run == nullptr) return;
  const int32_t width = GetShapeOutlinePenWidth(run, ABox);
  if (width < 0) return;
  // The pen lies inside the box: its middle runs half a width in from the edges.
  TRect outline = GetDrawingBounds(ABox->Bounds());
  // The two insets on an axis add up to the full width even when it is odd. A width of 5 moves
  // left and top in by 2 and right and bottom by 3, so a box from 0 to 100 gives an outline from 2
  // to 97.
  const int32_t inset = width / 2;
  outline = {outline.Left + inset, outline.Top + inset, outline.Right - (width - inset),
             outline.Bottom - (width - inset)};
  TdxPen* pen = FPainter->GetPen(FadeInactiveColor(AShape->OutlineColor()), static_cast<float>(width));
  // The pen is borrowed from the painter and must go back even if drawing fails.
  platform::TryFinally([&] { FPainter->DrawRectangle(*pen, outline); }, [&] { FPainter->ReleasePen(pen); });
}

bool TdxGraphicsDocumentLayoutExporter::BeginExportCompositeObject(const TRect& ABounds,
                                                                   TdxCustomPieceTable* APieceTable,
                                                                   TRectF& AOldClip, TRectF& AClip,
                                                                   TdxCustomPieceTable*& AOldPieceTable) {
  // Both refusals happen before the clip or the piece table is changed. After false there is
  // nothing to undo, and EndExportCompositeObject must not be called.
  if (!IsBoundsVisible(ABounds)) return false;
  AOldClip = GetClipBounds();
  AClip = CalculateClipBounds(AOldClip, ToRectF(ABounds));
  // A default rectangle stands for an empty intersection: the object lies wholly outside the
  // current clip.
  if (AClip == TRectF()) return false;
  TRectF ignored;
  IntersectClipBounds(AClip, ignored);
  AOldPieceTable = PieceTable();
  // Fonts and colours are looked up in PieceTable() throughout this class, so the object's own
  // text must be current while its page is exported.
  SetPieceTable(APieceTable);
  return true;
}

// Needs the clip and piece table that a successful BeginExportCompositeObject handed out. Nested
// objects must end in reverse order, or an inner object's state would be left in force for the
// outer one.
void TdxGraphicsDocumentLayoutExporter::EndExportCompositeObject(const TRectF& AOldClip,
                                                                 TdxCustomPieceTable* AOldPieceTable) {
  SetPieceTable(AOldPieceTable);
  RestoreClipBounds(AOldClip);
}

void TdxGraphicsDocumentLayoutExporter::ExportFloatingObjectTextBox(TdxFloatingObjectBox* ABox,
                                                                    TdxTextBoxFloatingObjectContent* AContent,
                                                                    TdxDocumentLayout* ALayout) {
  // A text box without a finished page has nothing to draw, and the check protects the access to
  // Pages()[0] below.
  if (AContent == nullptr || ALayout == nullptr || ALayout->Pages().Count() == 0) return;
  const TRect content = GetDrawingBounds(ABox->ContentBounds());
  TdxFloatingObjectAnchorRun* run = ABox->GetFloatingObjectRun();
  // Without a run or a shape the fill is 0, the value for no colour.
  const TdxAlphaColor fill = run != nullptr && run->Shape() != nullptr ? run->Shape()->FillColor() : 0;
  // The box gets a background layer of its own, so its text is coloured against the box's fill.
  // The pop in the cleanup step brings back the page's layers for what follows.
  PushBackgroundLayer();
  platform::TryFinally(
      [&] {
        SetBackColor(fill, content);
        // Only the first page of the box's layout is exported, clipped to the content rectangle.
        TdxPage* page = ALayout->Pages()[0];
        ExportCompositeObject(content, AContent->StoryTextBox()->PieceTable(),
                              [&](const TRectF&, const TRectF&) { page->ExportTo(*this); });
      },
      [&] { PopBackgroundLayer(); });
}

void TdxGraphicsDocumentLayoutExporter::ExportParagraphFrameTextBox(TdxParagraphFrameBox* AFrame,
                                                                    TdxDocumentLayout* ALayout) {
  if (ALayout == nullptr || ALayout->Pages().Count() == 0) return;
  TdxPage* page = ALayout->Pages()[0];
  // Unlike a floating text box, a frame passes the current piece table, so no other text becomes
  // current while its page is drawn.
  ExportCompositeObject(GetDrawingBounds(AFrame->ContentBounds()), PieceTable(),
                        [&](const TRectF& AClip, const TRectF& AOldClip) {
                          // The last argument is true when the clip for the frame is not empty;
                          // the page export also receives the clip that was in force before.
                          ExportParagraphFramePage(page, AOldClip, !(AClip == TRectF()));
                        });
}

void TdxGraphicsDocumentLayoutExporter::ExportParagraphFrameShape(TdxParagraphFrameBox* AFrame) {
  // A true result means the frame's shape has been dealt with through its layout; drawing the
  // shading and borders below as well would paint it twice.
  if (ExportParagraphFrameShapeWithLayout(AFrame)) return;
  // Merging is a cache lookup on the paragraph; the paragraph itself is not changed.
  auto& paragraph = const_cast<TdxParagraph&>(AFrame->GetParagraph());
  const TdxParagraphFormattingInfo& properties = paragraph.MergedParagraphFormatting();
  const TRect content = AFrame->ContentBounds();
  // Text on the frame resolves its colours against the shading, both where they are drawn.
  SetBackColor(properties.BackColor(), GetDrawingBounds(content));
  // The shading is painted before the borders, which would otherwise be covered along the edges.
  FillRectangle(properties.BackColor(), GetDrawingBounds(content));
  if (TdxParagraphBorders::HasBorders(paragraph))
    DrawParagraphBorderBox(AFrame);
  else
    DrawParagraphBordersWithCorners(content, properties);
}

// --- tables ---------------------------------------------------------------------------------------

void TdxGraphicsDocumentLayoutExporter::ExportTableCell(TdxTableCellViewInfo* ACell) {
  // A missing cell skips only the fill. The nested tables are still exported, and after the fill,
  // so that their backgrounds lie over the cell's.
  if (ACell->Cell() != nullptr) {
    // Only 0 means no colour for a cell: a white cell on a coloured page is painted white.
    const TdxAlphaColor color = ACell->Cell()->GetActualBackgroundColor();
    if (color != 0) FPainter->FillRectangle(color, GetDrawingBounds(ACell->GetBackgroundBounds()));
  }
  // The tables in the cell, each with the tables nested in its own cells.
  for (TdxTableViewInfo* table : ACell->InnerTables()) table->ExportBackground(*this);
}

void TdxGraphicsDocumentLayoutExporter::ExportTableRow(TdxTableRowViewInfoBase* ARow) {
  // Saved before the cells are cut out, since the cleanup step must put back exactly this clip.
  const TRectF oldClip = FPainter->RectangularClipBounds();
  const TRect rect = GetDrawingBounds(ARow->GetBounds());
  platform::TryFinally(
      [&] {
        // Cutting the cells out of the clip leaves only the spaces between and around them for the
        // row's colour. The cells paint themselves in ExportTableCell, and a cell without a colour
        // does not show the row's. A row without cells is filled whole.
        TdxTableCellViewInfoCollection& cells = ARow->Cells();
        for (int32_t i = 0; i < cells.Count(); ++i)
          FPainter->ExcludeCellBounds(GetDrawingBounds(cells[i]->GetBackgroundBounds()), rect);
        const TdxAlphaColor color = GetActualBackgroundColor(ARow);
        if (color != 0) FPainter->FillRectangle(color, rect);
      },
      [&] {
        // The plain clip and the cut-out cells are reset separately. If either stayed, later
        // drawing would have holes where this row's cells are.
        FPainter->SetClipBounds(oldClip);
        FPainter->ResetCellBoundsClip();
      });
}

void TdxGraphicsDocumentLayoutExporter::ExportTableBorder(TdxTableBorderViewInfoBase* ABorder,
                                                          const TRect& ACellBounds) {
  const TdxBorderInfo* border = ABorder->Border();
  // A border view without border settings draws nothing.
  if (border == nullptr) return;
  const TRect rect = GetDrawingBounds(ACellBounds);
  // The border painter is made for this one border and works on the rectangle already moved to
  // drawing coordinates.
  TdxGraphicsDocumentLayoutExporterTableBorder painter(this, rect);
  painter.ExportTableBorder(*border, rect, *ABorder, ABorder->Converter());
}

void TdxGraphicsDocumentLayoutExporter::ExportTableBorderCorner(TdxCornerViewInfoBase* ACorner, int32_t X,
                                                                int32_t Y) {
  // Corners come in layout coordinates: they move by the drawing offset like the borders.
  TdxGraphicsDocumentLayoutExporterTableBorder painter(this, Bounds());
  painter.ExportTableBorderCorner(ACorner, X, Y);
}

std::unique_ptr<TdxTableCornerPainter> TdxGraphicsDocumentLayoutExporter::CreateCornerPainter(
    TdxCornerViewInfoBase* ACorner) {
  // The border painter is only a temporary maker; the corner painter it creates passes to the
  // caller, who owns it.
  TdxGraphicsDocumentLayoutExporterTableBorder painter(this);
  return painter.CreateCornerPainter(ACorner);
}

// --- the screen exporter --------------------------------------------------------------------------

TdxScreenOptimizedGraphicsDocumentLayoutExporter::TdxScreenOptimizedGraphicsDocumentLayoutExporter(
    TdxCustomDocumentModel* ADocumentModel, float AScaleFactor, const TdxTextColors& ATextColors,
    const TRect& ABounds, std::unique_ptr<TdxGraphicsDocumentLayoutExporterAdapter> AAdapter,
    TdxPainter* APainter)
    : TdxGraphicsDocumentLayoutExporter(ADocumentModel, ATextColors, false, ABounds, std::move(AAdapter),
                                        APainter),
      FPixel(0),
      FErrorWavyLinePen(nullptr),
      FScaleFactor(AScaleFactor) {
  // Two device pixels in layout units, rounded up so that the gap does not fall below two pixels.
  // With 1440 units per inch and a painter of 96 dots per inch this is 30.
  FPixel = static_cast<int32_t>(std::ceil(
      ADocumentModel->LayoutUnitConverter()->PixelsToLayoutUnitsF(2, static_cast<float>(APainter->DpiY()))));
  // The squiggles follow the check-as-you-type options of the process's spell checker.
  TdxAlphaColor color = 0xFFFF0000;
  // The shared pointer keeps the spell checker alive while its options are read. They are read
  // once, so an exporter that already exists does not notice later changes.
  std::shared_ptr<IdxSpellChecker3> checker = TdxSpellCheckerInstance::CurrentSpellChecker3();
  const TdxSpellCheckerCustomCheckAsYouTypeOptions* options =
      checker != nullptr ? checker->CheckAsYouTypeOptions() : nullptr;
  if (options != nullptr) {
    // The alpha is forced to opaque because the option may hold a plain colour: 0x000000FF becomes
    // 0xFF0000FF. Without options the lines stay red waves.
    color = options->UnderlineColor() | 0xFF000000u;
    FErrorUnderlineIsLine = options->UnderlineStyle() == TdxSpellCheckerUnderlineStyle::usLine;
  }
  // The wave is drawn with a pen of 1/300 inch, as thin as the screen has always drawn it: a pen
  // of one layout unit is a fifteenth of a pixel in twips, too faint to be seen.
  const TdxDocumentLayoutUnitConverter* converter = ADocumentModel->LayoutUnitConverter();
  // With 1440 units per inch the pen is 4.8 units wide; at 300 units per inch or fewer it is held
  // at 1.
  const float penWidth = converter != nullptr ? std::max(1.0f, converter->Dpi() / 300.0f) : 1.0f;
  // One pen serves each error box this exporter draws, and the destructor returns it to the
  // painter.
  FErrorWavyLinePen = APainter->GetPen(color, penWidth);
}

// The painter must outlive this exporter, as the pen is given back to it here.
TdxScreenOptimizedGraphicsDocumentLayoutExporter::~TdxScreenOptimizedGraphicsDocumentLayoutExporter() {
  Painter()->ReleasePen(FErrorWavyLinePen);
}

// The comparison uses the box's height in layout units; a box exactly at the limit is still drawn
// as text.
bool TdxScreenOptimizedGraphicsDocumentLayoutExporter::ShouldOptimizeBox(TdxBox* ABox) const {
  return ABox->Bounds().Height() < MinReadableTextHeight();
}

void TdxScreenOptimizedGraphicsDocumentLayoutExporter::ExportBoxOptimized(TdxBox* ABox) {
  TRect bar = ABox->Bounds();
  // Trimming top and bottom leaves a gap between the bars of neighbouring lines. With FPixel 30, a
  // box from 100 to 180 gives a bar from 130 to 150; one from 100 to 150 would give 130 to 120 and
  // is set to 130 to 131 instead.
  bar.Top += FPixel;
  bar.Bottom -= FPixel;
  if (bar.Bottom - bar.Top < 1) bar.Bottom = bar.Top + 1;
  // The bar takes the text's colour against what lies under it.
  const TdxAlphaColor color =
      FadeInactiveColor(ABox->GetActualForeColor(PieceTable(), TextColors(), CurrentBackColor()));
  Painter()->FillHatchedRectangle(color, 0, GetDrawingBounds(bar));
}

// Each generated override makes the same choice: a bar for a box too low to read, otherwise the
// inherited method of the same name. Both branches use one name, so an override cannot fall back
// to the wrong base method.
#define DX_SCREEN_EXPORTER_OPTIMIZED(Operation, Class)                            \
  void TdxScreenOptimizedGraphicsDocumentLayoutExporter::Operation(Class* ABox) { \
    if (ShouldOptimizeBox(ABox))                                                  \
      ExportBoxOptimized(ABox);                                                   \
    else                                                                          \
      TdxGraphicsDocumentLayoutExporter::Operation(ABox);                         \
  }
// When one of these boxes is drawn as a bar, its inherited export is skipped whole: a line number
// loses its own background, and a list number its picture bullet and separator.
DX_SCREEN_EXPORTER_OPTIMIZED(ExportTextBox, TdxTextBox)
DX_SCREEN_EXPORTER_OPTIMIZED(ExportLayoutDependentTextBox, TdxLayoutDependentTextBox)
DX_SCREEN_EXPORTER_OPTIMIZED(ExportHyphenBox, TdxHyphenBox)
DX_SCREEN_EXPORTER_OPTIMIZED(ExportLineNumberBox, TdxLineNumberBox)
DX_SCREEN_EXPORTER_OPTIMIZED(ExportNumberingListBox, TdxNumberingListBox)
DX_SCREEN_EXPORTER_OPTIMIZED(ExportSeparatorBox, TdxSeparatorBox)
#undef DX_SCREEN_EXPORTER_OPTIMIZED

void TdxScreenOptimizedGraphicsDocumentLayoutExporter::ExportSpaceBox(TdxBox* ABox) {
  // A space too small to read gets no bar, which leaves a gap between the bars of the words on
  // either side.
  if (!ShouldOptimizeBox(ABox)) TdxGraphicsDocumentLayoutExporter::ExportSpaceBox(ABox);
}

void TdxScreenOptimizedGraphicsDocumentLayoutExporter::ExportParagraphMarkBox(TdxParagraphMarkBox* ABox) {
  // A bar here would look like one more word at the end of the line, so a small paragraph mark is
  // left out.
  if (!ShouldOptimizeBox(ABox)) TdxGraphicsDocumentLayoutExporter::ExportParagraphMarkBox(ABox);
}

void TdxScreenOptimizedGraphicsDocumentLayoutExporter::ExportRowContent() {
  // The row's content comes first so that the error lines are drawn over the text. A current row
  // must be set, as it is used without a test below.
  TdxGraphicsDocumentLayoutExporter::ExportRowContent();
  TdxSimpleRowExtendedBoxes* extended = CurrentRow()->InnerExtendedBoxes();
  // Both the extended boxes and their error collection can be missing, which is treated as a row
  // without errors.
  TdxErrorBoxCollection* errors = extended != nullptr ? extended->InnerErrors() : nullptr;
  if (errors == nullptr) return;
  for (int32_t i = 0; i < errors->Count(); ++i) errors->GetItem(i)->ExportTo(*this);
}

void TdxScreenOptimizedGraphicsDocumentLayoutExporter::ExportErrorBox(TdxErrorBox* AErrorBox) {
  const TRect rect = GetDrawingBounds(AErrorBox->ClipBounds());
  // Error boxes are placed by their clip bounds; an empty one leaves nothing to underline.
  if (rect.IsEmpty()) return;
  const TRectF bounds = ToRectF(rect);
  // The constructor chose the style from the spell checker's options. Both styles use the same
  // pen, despite its name, and the wave is as high as the rectangle.
  if (FErrorUnderlineIsLine)
    HorizontalLinePainter().DrawLineWithPen(FErrorWavyLinePen, bounds);
  else
    HorizontalLinePainter().DrawWaveUnderline(bounds, FErrorWavyLinePen, bounds.Bottom - bounds.Top);
}
