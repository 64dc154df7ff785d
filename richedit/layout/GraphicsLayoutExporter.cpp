/*
 * Paints a formatted document through a TdxPainter. The inherited exporter walks the layout and
 * calls the Export methods here, whose boxes are in layout coordinates; GetDrawingBounds shifts
 * these by FBounds before they reach the painter. Colours are chosen against the background under
 * a box and then faded when the piece table being drawn is not the active one. Nested drawing that
 * needs its own clip, rotation, piece table or background layer brackets it and puts the old one
 * back. The screen variant draws boxes too low to read as hatched bars and adds the spelling
 * squiggles over each row.
 */
#include "richedit/layout/GraphicsLayoutExporter.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/core/Math.h"
#include "richedit/layout/TabsController.h"
#include "richedit/model/BorderInfo.h"
#include "richedit/model/Box.h"
#include "richedit/model/Column.h"
#include "richedit/model/CustomDocumentModel.h"
#include "richedit/model/CustomPieceTable.h"
#include "richedit/model/DocumentLayout.h"
#include "richedit/model/FloatingObject.h"
#include "richedit/model/FontInfo.h"
#include "richedit/model/InlineObjectRun.h"
#include "richedit/model/Page.h"
#include "richedit/model/PageArea.h"
#include "richedit/model/PageLayoutBoxes.h"
#include "richedit/model/Paragraph.h"
#include "richedit/model/ParagraphFormatting.h"
#include "richedit/model/ParagraphIndexedTree.h"
#include "richedit/model/PatternLine.h"
#include "richedit/model/Row.h"
#include "richedit/model/Shape.h"
#include "richedit/model/SpellChecker.h"
#include "richedit/model/Table.h"
#include "richedit/model/TableBorderCalculator.h"
#include "richedit/model/TableBorderCorners.h"
#include "richedit/model/TableBorderViewInfos.h"
#include "richedit/model/TableViewInfo.h"
#include "richedit/model/TextBoxProperties.h"
#include "richedit/model/TextRunBase.h"
#include "richedit/model/UnderlineBox.h"
#include "richedit/model/utils/Exceptions.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/UnitConverter.h"

// The first string is the key under which translations are added; the second is the text used
// where no translation applies.
const platform::ResourceString sdxRichEditPageBreakMark{"sdxRichEditPageBreakMark", u"Page Break"};
const platform::ResourceString sdxRichEditColumnBreakMark{"sdxRichEditColumnBreakMark", u"Column Break"};
const platform::ResourceString sdxRichEditSectionBreakMark{"sdxRichEditSectionBreakMark", u"Section Break"};

// Can be called before every use of a label: the work is done once per process, also when several
// threads draw at the same time. If registration throws, call_once leaves the flag unset and the
// next call tries again.
void RegisterBreakMarkTexts() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& localizer = platform::Localizer::Instance();
    localizer.RegisterProduct(u"RichEditLayout", {&sdxRichEditPageBreakMark, &sdxRichEditColumnBreakMark,
                                                  &sdxRichEditSectionBreakMark});
    localizer.AddTranslation(1049, sdxRichEditPageBreakMark.Identifier, u"Разрыв страницы");
    localizer.AddTranslation(1049, sdxRichEditColumnBreakMark.Identifier, u"Разрыв колонки");
    localizer.AddTranslation(1049, sdxRichEditSectionBreakMark.Identifier, u"Разрыв раздела");
  });
}

namespace {

// Metric-compatible with the face the labels were designed for, and present on every install.
constexpr const Char* GraphicsExporterMarkFontName = u"Liberation Sans";
// In points. Labels are measured and drawn with the same name and size, since their centring
// relies on the measured extent.
constexpr float GraphicsExporterMarkFontSize = 8;

}  // namespace

TdxGraphicsDocumentLayoutExporter::TdxGraphicsDocumentLayoutExporter(TdxCustomPieceTable* AMainPieceTable,
                                                                     TdxPainter* APainter,
                                                                     const TRect& ABounds)
    : TdxDocumentLayoutExporter(AMainPieceTable),
      FPainter(APainter),
      FBounds(ABounds),
      FActivePieceTable(AMainPieceTable) {
  // The other methods use FPainter without testing it, so a null painter has to be refused here.
  if (APainter == nullptr) TdxRichEditExceptions::ThrowArgumentException(u"APainter", String(u"nil"));
}

// A pure shift by the origin of FBounds, without scaling, to be applied exactly once to a
// rectangle. With FBounds starting at (100, 50), a box {10, 20, 60, 40} becomes {110, 70, 160,
// 90}.
TRect TdxGraphicsDocumentLayoutExporter::GetDrawingBounds(const TRect& ABounds) const {
  return {ABounds.Left + FBounds.Left, ABounds.Top + FBounds.Top, ABounds.Right + FBounds.Left,
          ABounds.Bottom + FBounds.Top};
}

// Expects a rectangle that is already in drawing coordinates. Empty or inverted rectangles are
// never visible, not even under a transform.
bool TdxGraphicsDocumentLayoutExporter::IsBoundsVisible(const TRect& ARect) const {
  if (ARect.Left >= ARect.Right || ARect.Top >= ARect.Bottom) return false;
  // Under a transform the untransformed rectangle says nothing about where the content lands, so
  // nothing is skipped. This is what lets the contents of rotated objects through.
  if (FPainter->HasTransform()) return true;
  return ARect.Left < FBounds.Right && FBounds.Left < ARect.Right && ARect.Top < FBounds.Bottom &&
         FBounds.Top < ARect.Bottom;
}

bool TdxGraphicsDocumentLayoutExporter::IsInactivePieceTable() const {
  return FDrawInactivePieceTableWithDifferentColor && PieceTable() != FActivePieceTable;
}

TdxAlphaColor TdxGraphicsDocumentLayoutExporter::FadeColor(TdxAlphaColor AColor) {
  // Each channel is mixed about half and half with white: 0 becomes 127, 100 becomes 177 and 255
  // stays 255. Black thus turns mid grey while white is unchanged.
  const float f = 128.0f / 255.0f;
  auto channel = [f](uint32_t c) {
    const double value = static_cast<double>(f) * c + (1.0 - static_cast<double>(f)) * 255.0;
    return static_cast<uint32_t>(std::clamp<int64_t>(platform::RoundHalfEven(value), 0, 255));
  };
  // The result is always opaque; the alpha of the argument is dropped.
  return 0xFF000000u | channel((AColor >> 16) & 0xFF) << 16 | channel((AColor >> 8) & 0xFF) << 8 |
         channel(AColor & 0xFF);
}

TdxAlphaColor TdxGraphicsDocumentLayoutExporter::FadeInactiveColor(TdxAlphaColor AColor) const {
  return IsInactivePieceTable() ? FadeColor(AColor) : AColor;
}

void TdxGraphicsDocumentLayoutExporter::FillRectangle(TdxAlphaColor AColor, const TRect& ARect) {
  // Both values stand for "no colour" and must be caught before fading, because FadeColor makes
  // everything opaque: 0 would come out as the grey 0xFF7F7F7F. Opaque white, 0xFFFFFFFF, is
  // painted.
  if (AColor == 0 || AColor == 0x00FFFFFF) return;
  FPainter->FillRectangle(FadeInactiveColor(AColor), ARect);
}

void TdxGraphicsDocumentLayoutExporter::ExportHighlightArea(TdxAlphaColor AColor, const TRect& ABounds) {
  FillRectangle(AColor, GetDrawingBounds(ABounds));
}

String TdxGraphicsDocumentLayoutExporter::GetParagraphMarkText(int32_t ALength, bool AEndsTableCell) {
  // One sign for each character of the mark; a negative length gives an empty string rather than a
  // huge size after the cast.
  return String(static_cast<size_t>(std::max(ALength, 0)), AEndsTableCell ? u'\u00A4' : u'\u00B6');
}

void TdxGraphicsDocumentLayoutExporter::ExportParagraphMarkBox(const TRect& ABounds, int32_t ALength,
                                                               bool AEndsTableCell,
                                                               TdxAlphaColor AForeColor) {
  const TRect rect = GetDrawingBounds(ABounds);
  if (!IsBoundsVisible(rect)) return;
  FPainter->DrawString(GetParagraphMarkText(ALength, AEndsTableCell), GraphicsExporterMarkFontName,
                       GraphicsExporterMarkFontSize, FadeInactiveColor(AForeColor), rect);
}

// Turns the drawing about the centre of the shifted bounds. The result must be handed to
// EndRotation, which needs to know whether there is a transform to remove.
bool TdxGraphicsDocumentLayoutExporter::BeginRotation(const TRect& ABounds, float AAngleInDegrees) {
  const TRect rect = GetDrawingBounds(ABounds);
  const TPoint centre{rect.Left + rect.Width() / 2, rect.Top + rect.Height() / 2};
  const bool pushed = FPainter->TryPushRotationTransform(centre, AAngleInDegrees);
  // The smoothing mode is pushed whether or not the rotation was, with the flag as its value, so
  // EndRotation can pop it without a condition.
  FPainter->PushSmoothingMode(pushed);
  return pushed;
}

void TdxGraphicsDocumentLayoutExporter::EndRotation(bool APushed) {
  // Undone in the reverse order of BeginRotation.
  FPainter->PopSmoothingMode();
  if (APushed) FPainter->PopTransform();
}

// ABounds is already in drawing coordinates here, unlike the bounds passed to the paragraph mark
// method above. The label stands in the middle with a line on either side: for bounds from 0 to
// 300 and a label 100 wide, the lines run from 0 to 100 and from 200 to 300.
void TdxGraphicsDocumentLayoutExporter::ExportBreakMark(TdxBreakMarkKind AKind, const TRect& ABounds,
                                                        TdxAlphaColor AForeColor) {
  // Must come before the label is looked up, or its translations would not be there yet.
  RegisterBreakMarkTexts();
  const platform::ResourceString& label = AKind == TdxBreakMarkKind::Page     ? sdxRichEditPageBreakMark
                                          : AKind == TdxBreakMarkKind::Column ? sdxRichEditColumnBreakMark
                                                                              : sdxRichEditSectionBreakMark;
  const String text = platform::GetResourceString(label);
  const TSize size =
      FPainter->MeasureString(text, GraphicsExporterMarkFontName, GraphicsExporterMarkFontSize);
  const TdxAlphaColor color = FadeInactiveColor(AForeColor);
  const int32_t mid = static_cast<int32_t>(std::trunc(ABounds.Height() / 2.0 + ABounds.Top));
  auto drawLine = [&](int32_t ALeft, int32_t ARight) {
    // Guards against an empty stretch beside a label that nearly fills the width.
    if (ALeft >= ARight) return;
    // A section break shows two lines, 3 units above and below the middle.
    if (AKind == TdxBreakMarkKind::Section) {
      FPainter->FillRectangle(color, {ALeft, mid - 3, ARight, mid - 2});
      FPainter->FillRectangle(color, {ALeft, mid + 3, ARight, mid + 4});
    } else {
      FPainter->FillRectangle(color, {ALeft, mid, ARight, mid + 1});
    }
  };
  // A label that would leave no room for the lines is dropped, and one unbroken line marks the
  // break instead.
  if (size.cx >= ABounds.Width()) {
    drawLine(ABounds.Left, ABounds.Right);
    return;
  }
  const int32_t left = static_cast<int32_t>(std::trunc((ABounds.Width() - size.cx) / 2.0 + ABounds.Left));
  const int32_t top = static_cast<int32_t>(std::trunc((ABounds.Height() - size.cy) / 2.0 + ABounds.Top));
  FPainter->DrawString(text, GraphicsExporterMarkFontName, GraphicsExporterMarkFontSize, color,
                       {left, top, left + size.cx, top + size.cy});
  drawLine(ABounds.Left, left);
  drawLine(left + size.cx, ABounds.Right);
}

TdxScreenOptimizedGraphicsDocumentLayoutExporter::TdxScreenOptimizedGraphicsDocumentLayoutExporter(
    TdxCustomPieceTable* AMainPieceTable, TdxPainter* APainter, const TRect& ABounds, int32_t APixel)
    : TdxGraphicsDocumentLayoutExporter(AMainPieceTable, APainter, ABounds), FPixel(APixel) {
  // The squiggles follow the check-as-you-type options of the process's spell checker.
  std::shared_ptr<IdxSpellChecker3> checker = TdxSpellCheckerInstance::CurrentSpellChecker3();
  // The options are read once, at construction, so an exporter keeps its colour and style even if
  // the checker's options change later. The local shared pointer keeps the checker alive while
  // they are read.
  const TdxSpellCheckerCustomCheckAsYouTypeOptions* options =
      checker != nullptr ? checker->CheckAsYouTypeOptions() : nullptr;
  // Without a checker or options, the colour and style keep the values they were initialised with.
  if (options == nullptr) return;
  SetErrorUnderlineColor(options->UnderlineColor());
  FErrorUnderlineIsLine = options->UnderlineStyle() == TdxSpellCheckerUnderlineStyle::Line;
}

bool TdxScreenOptimizedGraphicsDocumentLayoutExporter::ShouldOptimizeBox(const TRect& ABoxBounds) const {
  return ABoxBounds.Height() < MinReadableTextHeight();
}

// Stands in for text too low to read. The bar is trimmed by FPixel at the top and bottom, so the
// bars of adjoining rows stay apart.
void TdxScreenOptimizedGraphicsDocumentLayoutExporter::ExportBoxOptimized(const TRect& ABoxBounds,
                                                                          TdxAlphaColor AForeColor) {
  TRect bar = ABoxBounds;
  bar.Top += FPixel;
  bar.Bottom -= FPixel;
  // The two trims can use up a low box: with FPixel 1, a box from 10 to 12 shrinks to 11 to 11 and
  // is drawn from 11 to 12.
  if (bar.Bottom - bar.Top < 1) bar.Bottom = bar.Top + 1;
  Painter().FillHatchedRectangle(FadeInactiveColor(AForeColor), 0, GetDrawingBounds(bar));
}

void TdxScreenOptimizedGraphicsDocumentLayoutExporter::ExportTextBox(const TRect& ABoxBounds,
                                                                     const String& AText,
                                                                     const String& AFontName,
                                                                     float ASizeInPoints,
                                                                     TdxAlphaColor AForeColor) {
  // The height is tested before visibility because the bar is a different drawing, not a skipped
  // one.
  if (ShouldOptimizeBox(ABoxBounds)) {
    ExportBoxOptimized(ABoxBounds, AForeColor);
    return;
  }
  const TRect rect = GetDrawingBounds(ABoxBounds);
  if (!IsBoundsVisible(rect)) return;
  Painter().DrawString(AText, AFontName, ASizeInPoints, FadeInactiveColor(AForeColor), rect);
}

// --- The boxes of the layout ------------------------------------------------------------------

namespace {

bool GraphicsExporterIsEmpty(const TRect& ARect) {
  return ARect.Left >= ARect.Right || ARect.Top >= ARect.Bottom;
}

// The dash pattern of a line type in units of the line's thickness: on, off, on, off...
std::vector<int32_t> GraphicsExporterDashPattern(TdxRichEditUnderlineType AType) {
  using U = TdxRichEditUnderlineType;
  // Each pattern has an even number of entries, so an index that wraps at its end still has ink at
  // even positions and gaps at odd ones. The drawing loops rely on this and on no entry being 0.
  switch (AType) {
    case U::Dotted:
    case U::ThickDotted:
      return {1, 1};
    case U::Dashed:
    case U::ThickDashed:
      return {4, 2};
    case U::DashSmallGap:
      return {4, 1};
    case U::LongDashed:
    case U::ThickLongDashed:
      return {8, 3};
    case U::DashDotted:
    case U::ThickDashDotted:
      return {4, 2, 1, 2};
    case U::DashDotDotted:
    case U::ThickDashDotDotted:
      return {4, 2, 1, 2, 1, 2};
    default:
      // An empty pattern tells the callers to draw a solid line.
      return {};
  }
}

}  // namespace

TdxAlphaColor TdxGraphicsDocumentLayoutExporter::GetActualForeColor(TdxBox* ABox,
                                                                    const TRect& ABounds) const {
  // ABounds has to be in drawing coordinates, which is how the callers here pass it. Fading comes
  // last, so the box chooses its colour against the real background and not against a faded one.
  return FadeInactiveColor(ABox->GetActualForeColor(PieceTable(), FTextColors, GetActualBackColor(ABounds)));
}

void TdxGraphicsDocumentLayoutExporter::ExportRows(TdxColumn* AColumn) {
  // The highlights of every row first, so that no highlight covers the text of the row above.
  TdxRowCollection& rows = AColumn->Rows();
  for (int32_t i = 0; i < rows.Count(); ++i) ExportRowBackground(rows[i]);
  TdxDocumentLayoutExporter::ExportRows(AColumn);
}

bool TdxGraphicsDocumentLayoutExporter::ShouldExportRow(TdxRow* ARow) {
  const TRect rect = GetDrawingBounds(ARow->Bounds());
  // With FHidePartiallyVisibleRow set, a row that reaches even one unit below FBounds is left out
  // whole instead of being cut.
  if (FHidePartiallyVisibleRow && rect.Bottom > FBounds.Bottom) return false;
  // Empty FVisibleBounds means that no limit was set, so every remaining row is drawn.
  if (GraphicsExporterIsEmpty(FVisibleBounds)) return true;
  // Only the vertical extent counts, and the comparison is inclusive: a row that just touches an
  // edge of the visible part is still drawn.
  return rect.Bottom >= FVisibleBounds.Top && rect.Top <= FVisibleBounds.Bottom;
}

bool TdxGraphicsDocumentLayoutExporter::HasRowHighlightAreas(TdxRow* ARow) const {
  auto any = [](const TdxHighlightAreaCollection* AAreas) {
    return AAreas != nullptr && AAreas->Count() > 0;
  };
  return any(ARow->InnerHighlightAreas()) || any(ARow->InnerFieldHighlightAreas()) ||
         any(ARow->InnerRangePermissionHighlightAreas()) || any(ARow->InnerCommentHighlightAreas());
}

void TdxGraphicsDocumentLayoutExporter::ExportRowBackground(TdxRow* ARow) {
  // Rows without highlights leave here, before the current row and the cell clipping are touched.
  if (!HasRowHighlightAreas(ARow) || !ShouldExportRow(ARow)) return;
  // ExportRowHighlightAreas takes its row from CurrentRow, so this must be set first. It goes back
  // to null afterwards, also on an exception, because other methods read null as "not inside a
  // row".
  SetCurrentRow(ARow);
  try {
    ApplyCurrentRowTableCellClipping(ARow);
    ExportRowHighlightAreas();
  } catch (...) {
    SetCurrentRow(nullptr);
    throw;
  }
  SetCurrentRow(nullptr);
}

void TdxGraphicsDocumentLayoutExporter::ExportRowHighlightAreas() {
  auto exportAll = [this](const TdxHighlightAreaCollection* AAreas) {
    if (AAreas == nullptr) return;
    for (int32_t i = 0; i < AAreas->Count(); ++i) {
      const TdxHighlightArea& area = AAreas->GetItem(i);
      if (!area.IsNull()) ExportHighlightArea(area.Color(), area.GetBounds());
    }
  };
  TdxRow* row = CurrentRow();
  // The order is the painting order: field highlights lie lowest and comment highlights cover the
  // other three where they overlap.
  exportAll(row->InnerFieldHighlightAreas());
  exportAll(row->InnerRangePermissionHighlightAreas());
  exportAll(row->InnerHighlightAreas());
  exportAll(row->InnerCommentHighlightAreas());
}

// ARect is already shifted, and the caller decides whether it is worth drawing. DoubleFontSize
// counts half points, so 21 gives a size of 10.5; dividing by a float keeps the half.
void TdxGraphicsDocumentLayoutExporter::DrawBoxString(TdxBox* ABox, const TRect& ARect, const String& AText) {
  if (AText.empty()) return;
  const TdxFontInfo& font = ABox->GetFontInfo(PieceTable());
  FPainter->DrawString(AText, font.Name(), font.DoubleFontSize() / 2.0f, GetActualForeColor(ABox, ARect),
                       ARect);
}

// Text, layout-dependent and numbering boxes all come through here, so they share one visibility
// test.
void TdxGraphicsDocumentLayoutExporter::ExportTextBoxCore(TdxBox* ABox) {
  const TRect rect = GetDrawingBounds(ABox->Bounds());
  if (!IsBoundsVisible(rect)) return;
  DrawBoxString(ABox, rect, ABox->GetText(PieceTable()));
}

void TdxGraphicsDocumentLayoutExporter::ExportTextBox(TdxTextBox* ABox) { ExportTextBoxCore(ABox); }

void TdxGraphicsDocumentLayoutExporter::ExportLayoutDependentTextBox(TdxLayoutDependentTextBox* ABox) {
  ExportTextBoxCore(ABox);
}

void TdxGraphicsDocumentLayoutExporter::ExportNumberingListBox(TdxNumberingListBox* ABox) {
  ExportTextBoxCore(ABox);
  // Only a list box with a separator has something after its number, and only a tab separator can
  // show a mark or a leader. A tab with empty bounds is passed over.
  auto* withSeparator = dynamic_cast<TdxNumberingListBoxWithSeparator*>(ABox);
  if (withSeparator == nullptr) return;
  auto* tab = dynamic_cast<TdxTabSpaceBox*>(withSeparator->SeparatorBox());
  if (tab != nullptr && !GraphicsExporterIsEmpty(tab->Bounds())) ExportTabSpaceBox(tab);
}

void TdxGraphicsDocumentLayoutExporter::ExportLineNumberBox(TdxLineNumberBox* ABox) {
  // The line-number style may give the numbers a background of their own.
  if (auto* run = dynamic_cast<TdxTextRunBase*>(ABox->GetRun(MainPieceTable()))) {
    const TdxAlphaColor back = run->BackColor();
    if (back != 0 && back != 0x00FFFFFF) ExportHighlightArea(back, ABox->Bounds());
  }
  // Line numbers stand beside the text: they are drawn even where a text box would be skipped.
  const TRect rect = GetDrawingBounds(ABox->Bounds());
  DrawBoxString(ABox, rect, ABox->GetText(PieceTable()));
}

void TdxGraphicsDocumentLayoutExporter::ExportSpaceBox(TdxBox* ABox) {
  if (!ShowsMark(FFormattingMarkVisibility.Space)) return;
  const TRect rect = GetDrawingBounds(ABox->Bounds());
  if (!IsBoundsVisible(rect)) return;
  // One dot for each character of the box, since one box can hold a run of several spaces.
  const String text(ABox->GetText(PieceTable()).size(), u'\u00B7');
  // An empty text must stop here, before its length is used to split the box into parts.
  if (text.empty()) return;
  const TdxFontInfo& font = ABox->GetFontInfo(PieceTable());
  // A space mark contrasts with what lies under it on the page, not with a table cell.
  const TdxAlphaColor color = FadeInactiveColor(
      ABox->GetActualForeColor(PieceTable(), FTextColors, GetBackgroundLayersBackColor(rect)));
  // The dots stand where the spaces are: one per character part of the box.
  const std::vector<TRect> parts = SplitSpaceBoxCharacterBounds(rect, static_cast<int32_t>(text.size()));
  // The dots are drawn one at a time because the font's advance for a dot need not equal the width
  // of the spaces; drawn as a single string they would drift away from them.
  for (const TRect& part : parts)
    FPainter->DrawString(u"\u00B7", font.Name(), font.DoubleFontSize() / 2.0f, color, part);
}

void TdxGraphicsDocumentLayoutExporter::ExportParagraphMarkBox(TdxParagraphMarkBox* ABox) {
  if (!ShowsMark(FFormattingMarkVisibility.ParagraphMark)) return;
  const TRect rect = GetDrawingBounds(ABox->Bounds());
  if (!IsBoundsVisible(rect)) return;
  bool endsCell = false;
  if (TdxRow* row = CurrentRow()) {
    TdxTableCellViewInfo* cell = row->GetCellViewInfo();
    // The mark takes the cell form only for the paragraph that closes the cell; earlier paragraphs
    // in the same cell get the ordinary sign.
    if (cell != nullptr && cell->Cell() != nullptr && row->Paragraph() != nullptr)
      endsCell = cell->Cell()->EndParagraphIndex() == row->Paragraph()->Index();
  }
  // A paragraph run reads as "\r\n" for copying but is one paragraph mark on the page.
  const String text = ABox->GetText(PieceTable());
  // Counts the characters other than line feeds: "\r\n" gives 1. The lower limit of 1 keeps a mark
  // even for a text that is empty or holds nothing but line feeds.
  const int32_t length = std::max<int32_t>(
      1, static_cast<int32_t>(std::count_if(text.begin(), text.end(), [](Char c) { return c != u'\n'; })));
  DrawBoxString(ABox, rect, GetParagraphMarkText(length, endsCell));
}

// Takes the width from the box and the height from the row, so the label and its lines are centred
// in the row however high the box itself is. Outside a row the box's own bounds serve.
TRect TdxGraphicsDocumentLayoutExporter::GetBreakMarkBounds(TdxBox* ABox) const {
  const TRect rect = GetDrawingBounds(ABox->Bounds());
  const TdxRow* row = CurrentRow();
  if (row == nullptr) return rect;
  const TRect rowRect = GetDrawingBounds(row->Bounds());
  return {rect.Left, rowRect.Top, rect.Right, rowRect.Bottom};
}

void TdxGraphicsDocumentLayoutExporter::ExportSectionMarkBox(TdxSectionMarkBox* ABox) {
  // Visibility is decided by the box's own bounds, so a mark without width or height is not drawn
  // although the row would give it a height.
  if (!ShowWhitespace() || !IsBoundsVisible(GetDrawingBounds(ABox->Bounds()))) return;
  const TRect bounds = GetBreakMarkBounds(ABox);
  ExportBreakMark(TdxBreakMarkKind::Section, bounds, GetActualForeColor(ABox, bounds));
}

void TdxGraphicsDocumentLayoutExporter::ExportColumnBreakBox(TdxColumnBreakBox* ABox) {
  if (!ShowWhitespace() || !IsBoundsVisible(GetDrawingBounds(ABox->Bounds()))) return;
  const TRect bounds = GetBreakMarkBounds(ABox);
  ExportBreakMark(TdxBreakMarkKind::Column, bounds, GetActualForeColor(ABox, bounds));
}

void TdxGraphicsDocumentLayoutExporter::ExportPageBreakBox(TdxPageBreakBox* ABox) {
  if (!ShowWhitespace() || !IsBoundsVisible(GetDrawingBounds(ABox->Bounds()))) return;
  const TRect bounds = GetBreakMarkBounds(ABox);
  ExportBreakMark(TdxBreakMarkKind::Page, bounds, GetActualForeColor(ABox, bounds));
}

// Centres a mark in its box by its measured size: a sign 8 wide in a box from 10 to 30 starts at
// 16. A sign larger than the box gets a negative offset and sticks out on both sides.
void TdxGraphicsDocumentLayoutExporter::ExportSingleCharacterMarkBox(TdxBox* ABox, const String& AText) {
  const TRect rect = GetDrawingBounds(ABox->Bounds());
  if (!IsBoundsVisible(rect)) return;
  const TdxFontInfo& font = ABox->GetFontInfo(PieceTable());
  const float size = font.DoubleFontSize() / 2.0f;
  const TdxAlphaColor color = FadeInactiveColor(
      ABox->GetActualForeColor(PieceTable(), FTextColors, GetBackgroundLayersBackColor(rect)));
  const TSize text = FPainter->MeasureString(AText, font.Name(), size);
  const int32_t left = rect.Left + (rect.Width() - text.cx) / 2;
  const int32_t top = rect.Top + (rect.Height() - text.cy) / 2;
  FPainter->DrawString(AText, font.Name(), size, color, {left, top, left + text.cx, top + text.cy});
}

void TdxGraphicsDocumentLayoutExporter::ExportTabSpaceBox(TdxTabSpaceBox* ABox) {
  // The mark and the leader are independent: leaders are part of the document and are drawn even
  // when formatting marks are hidden, and a tab can show both.
  if (ShowsMark(FFormattingMarkVisibility.TabCharacter))
    ExportSingleCharacterMarkBox(ABox, String(1, ABox->MarkCharacter()));
  const TdxRichEditTabLeaderType leader = ABox->TabInfo().Leader();
  // A tab without a leader, or one too narrow to hold a single leader character, ends here.
  if (leader == TdxRichEditTabLeaderType::None || ABox->LeaderCount() <= 0) return;
  const TRect rect = GetDrawingBounds(ABox->Bounds());
  if (!IsBoundsVisible(rect)) return;
  // Leaders are text in the tab's own font and colour.
  DrawBoxString(
      ABox, rect,
      String(static_cast<size_t>(ABox->LeaderCount()), TdxTabsController::GetTabLeaderCharacter(leader)));
}

void TdxGraphicsDocumentLayoutExporter::ExportSeparatorBox(TdxSeparatorBox* ABox) {
  if (ShowsMark(FFormattingMarkVisibility.Separator))
    ExportSingleCharacterMarkBox(ABox, String(1, ABox->MarkCharacter()));
}

void TdxGraphicsDocumentLayoutExporter::ExportLineBreakBox(TdxLineBreakBox* ABox) {
  if (!ShowWhitespace()) return;
  const TRect rect = GetDrawingBounds(ABox->Bounds());
  // The glyph is a square as wide as the box, centred in its height.
  const int32_t width = rect.Width();
  // For a box 10 wide and 30 high this is 10, so the glyph takes the middle third. It turns
  // negative when the box is wider than high, and the glyph then reaches beyond the box at the top
  // and bottom.
  const int32_t d = (rect.Height() - width) / 2;
  const TRect glyph{rect.Left, rect.Top + d, rect.Right, rect.Top + d + width};
  const TdxAlphaColor color = FadeInactiveColor(
      ABox->GetActualForeColor(PieceTable(), FTextColors, GetBackgroundLayersBackColor(glyph)));
  // A carriage-return sign: an arrow pointing left whose shaft turns up at the right.
  static constexpr float shape[][2] = {{0, 0.6f},     {0.35f, 0.35f}, {0.3f, 0.55f},
                                       {0.8f, 0.55f}, {0.8f, 0.1f},   {0.9f, 0.1f},
                                       {0.9f, 0.65f}, {0.3f, 0.65f},  {0.35f, 0.85f}};
  std::vector<platform::CanvasPointF> points;
  // The outline is given in fractions of the glyph's square: with the left edge at 100 and a width
  // of 10, a value of 0.8 lands at 108. The points stay floating so that small glyphs keep their
  // shape.
  for (const auto& p : shape)
    points.push_back({glyph.Left + glyph.Width() * p[0], glyph.Top + glyph.Height() * p[1]});
  FPainter->FillPolygon(color, points);
}

void TdxGraphicsDocumentLayoutExporter::DrawWave(const TRect& ABounds, TdxAlphaColor AColor,
                                                 int32_t AThickness) {
  // A zigzag between the top and the bottom of the bounds, one turn every height.
  const int32_t height = std::max(2, ABounds.Height());
  const int32_t step = std::max(1, height);
  // The pen is a third of the given thickness but not below 1: 3 gives 1 and 6 gives 2.
  const float width = static_cast<float>(std::max(1, AThickness / 3));
  int32_t x = ABounds.Left;
  bool up = false;
  // The first stroke rises from the bottom left. For bounds from 0 to 10 and a height of 4 the
  // turns come at 4 and 8, and the last stroke ends at 10; being shorter but just as high, it is
  // steeper than the others.
  while (x < ABounds.Right) {
    const int32_t next = std::min(ABounds.Right, x + step);
    const int32_t y0 = up ? ABounds.Top : ABounds.Top + height - 1;
    const int32_t y1 = up ? ABounds.Top + height - 1 : ABounds.Top;
    FPainter->DrawLine(AColor, width, {x, y0}, {next, y1});
    up = !up;
    x = next;
  }
}

// The height of ABounds is the thickness of one line, not of the whole figure: double lines and
// waves reach below it by multiples of that thickness. ABounds must be in drawing coordinates.
void TdxGraphicsDocumentLayoutExporter::DrawCharacterLine(int32_t AUnderlineType, const TRect& ABounds,
                                                          TdxAlphaColor AColor) {
  using U = TdxRichEditUnderlineType;
  if (GraphicsExporterIsEmpty(ABounds)) return;
  const auto type = static_cast<U>(AUnderlineType);
  const int32_t thickness = std::max(1, ABounds.Height());
  switch (type) {
    case U::None:
      return;
    // With a top of 100 and a thickness of 2, the lines cover 100 to 102 and 104 to 106.
    case U::Double: {
      // Two lines of the thickness with a gap of the thickness between them.
      FPainter->FillRectangle(AColor, {ABounds.Left, ABounds.Top, ABounds.Right, ABounds.Top + thickness});
      FPainter->FillRectangle(
          AColor, {ABounds.Left, ABounds.Top + 2 * thickness, ABounds.Right, ABounds.Top + 3 * thickness});
      return;
    }
    case U::Wave:
    case U::HeavyWave:
      // A wave needs room to swing, so it gets three times the thickness in height. The last
      // argument only sets the pen: 6 draws it twice as wide as 3.
      DrawWave({ABounds.Left, ABounds.Top, ABounds.Right, ABounds.Top + 3 * thickness}, AColor,
               type == U::HeavyWave ? 6 : 3);
      return;
    case U::DoubleWave:
      // Two flatter waves, each two thicknesses high and one thickness apart, so the pair takes
      // five in all.
      DrawWave({ABounds.Left, ABounds.Top, ABounds.Right, ABounds.Top + 2 * thickness}, AColor, 3);
      DrawWave({ABounds.Left, ABounds.Top + 3 * thickness, ABounds.Right, ABounds.Top + 5 * thickness},
               AColor, 3);
      return;
    default:
      break;
  }
  const std::vector<int32_t> pattern = GraphicsExporterDashPattern(type);
  if (pattern.empty()) {
    FPainter->FillRectangle(AColor, ABounds);
    return;
  }
  int32_t x = ABounds.Left;
  for (size_t i = 0; x < ABounds.Right; i = (i + 1) % pattern.size()) {
    // A pattern entry is worth two thicknesses along the line: {4, 2} at a thickness of 3 gives
    // dashes of 24 and gaps of 12. The last piece is cut at the right edge.
    const int32_t next = std::min(ABounds.Right, x + pattern[i] * thickness * 2);
    if (i % 2 == 0) FPainter->FillRectangle(AColor, {x, ABounds.Top, next, ABounds.Bottom});
    x = next;
  }
}

void TdxGraphicsDocumentLayoutExporter::ExportUnderlineBox(TdxUnderlineBox* AUnderlineBox) {
  // The first box under the line decides its colour and style for the whole segment. If the index
  // leads to no box in the row, the line is left out.
  TdxBox* box = GetRowBox(CurrentRow(), AUnderlineBox->StartAnchorIndex());
  if (box == nullptr) return;
  const TRect& underline = AUnderlineBox->UnderlineBounds();
  const TdxAlphaColor color = FadeInactiveColor(box->GetActualUnderlineColor(
      PieceTable(), FTextColors, GetBackgroundLayersBackColor(GetDrawingBounds(underline))));
  // Never 0, so a hairline from the font still shows and the multiples in DrawCharacterLine keep
  // their spacing.
  int32_t thickness = std::max(1, AUnderlineBox->UnderlineThickness());
  const auto type = box->GetFontUnderlineType(PieceTable());
  using U = TdxRichEditUnderlineType;
  // The thick types share the dash patterns of their thin counterparts, so only the doubled
  // thickness tells them apart. HeavyWave is not in the list because DrawCharacterLine gives it a
  // wider pen.
  if (type == U::ThickSingle || type == U::ThickDotted || type == U::ThickDashed ||
      type == U::ThickDashDotted || type == U::ThickDashDotDotted || type == U::ThickLongDashed)
    thickness *= 2;
  // The line spans the segment only: the clip's left and right, at the line's own height.
  const int32_t top = underline.Top + AUnderlineBox->UnderlinePosition();
  const TRect& clip = AUnderlineBox->ClipBounds();
  DrawCharacterLine(static_cast<int32_t>(type),
                    GetDrawingBounds({clip.Left, top, clip.Right, top + thickness}), color);
}

void TdxGraphicsDocumentLayoutExporter::ExportStrikeoutBox(TdxUnderlineBox* AStrikeoutBox) {
  TdxBox* box = GetRowBox(CurrentRow(), AStrikeoutBox->StartAnchorIndex());
  if (box == nullptr) return;
  const TRect& line = AStrikeoutBox->UnderlineBounds();
  const TdxAlphaColor color = FadeInactiveColor(box->GetActualStrikeoutColor(
      PieceTable(), FTextColors, GetBackgroundLayersBackColor(GetDrawingBounds(line))));
  const int32_t thickness = std::max(1, AStrikeoutBox->UnderlineThickness());
  const TRect& clip = AStrikeoutBox->ClipBounds();
  // Centres the line on its nominal height: a top of 100 with a thickness of 2 gives a single line
  // from 99 to 101.
  const int32_t y = line.Top - thickness / 2;
  // The two lines leave one thickness free around the same centre. With y at 99 and a thickness of
  // 2, they cover 97 to 99 and 101 to 103.
  if (box->GetFontStrikeoutType(PieceTable()) == TdxRichEditStrikeoutType::Double) {
    FPainter->FillRectangle(color, GetDrawingBounds({clip.Left, y - thickness, clip.Right, y}));
    FPainter->FillRectangle(color,
                            GetDrawingBounds({clip.Left, y + thickness, clip.Right, y + 2 * thickness}));
    return;
  }
  FPainter->FillRectangle(color, GetDrawingBounds({clip.Left, y, clip.Right, y + thickness}));
}

void TdxGraphicsDocumentLayoutExporter::ExportTableCell(TdxTableCellViewInfo* ACell) {
  if (ACell->Cell() != nullptr) {
    // Only 0 means no colour for a cell: a white cell on a coloured page is painted white.
    const TdxAlphaColor color = ACell->Cell()->BackgroundColor();
    // Goes straight to the painter because the class's own FillRectangle would skip 0x00FFFFFF.
    // Cell backgrounds are therefore not faded in an inactive piece table either.
    if (color != 0) FPainter->FillRectangle(color, GetDrawingBounds(ACell->GetBackgroundBounds()));
  }
  // Nested tables come after the cell's own background, which would otherwise cover theirs.
  ACell->InnerTables().ExportBackground(*this);
}

// Turns the edges of a compound line, given as rising fractions of its width, into whole distances
// from one edge to the next. Edges of 0, 0.25, 0.75 and 1 at a width of 8 give 0, 2, 4 and 2. An
// empty result tells DrawBorderLine to draw a single line.
std::vector<int32_t> TdxGraphicsDocumentLayoutExporter::GetCompoundBorderSteps(TdxBorderLineStyle AStyle,
                                                                               float AWidth) {
  static const TdxTableBorderCalculator calculator;
  const std::vector<float> compound = calculator.GetDrawingCompoundArray(AStyle);
  // Two lines (double, thin-thick...) have four edges, three lines six; every other style is
  // drawn as one line.
  if (compound.size() != 4 && compound.size() != 6) return {};
  std::vector<int32_t> steps;
  float previous = 0;
  for (float edge : compound) {
    const float step = (edge - previous) * AWidth;
    previous = edge;
    // A line or gap that exists keeps at least one unit, so thin parts never vanish.
    steps.push_back(step <= 0 ? 0 : std::max<int32_t>(1, static_cast<int32_t>(std::trunc(step + 0.5f))));
  }
  // Because of rounding up to 1, the steps can add up to more than the width: the same edges at a
  // width of 2 give 0, 1, 1 and 1.
  return steps;
}

void TdxGraphicsDocumentLayoutExporter::DrawBorderLine(const TdxBorderInfo& ABorder, float AWidth,
                                                       const TRect& ABounds, bool AVertical) {
  const TdxBorderLineStyle style = ABorder.Style();
  if (style == TdxBorderLineStyle::Nil || style == TdxBorderLineStyle::None ||
      style == TdxBorderLineStyle::Disabled)
    return;
  // A border colour of 0 is drawn as opaque black; taken literally it would be fully transparent.
  const TdxAlphaColor color = FadeInactiveColor(ABorder.Color() == 0 ? 0xFF000000u : ABorder.Color());
  const std::vector<int32_t> steps = GetCompoundBorderSteps(style, AWidth);
  int32_t width = std::max(1, static_cast<int32_t>(std::lround(AWidth)));
  if (!steps.empty()) {
    // The width is summed again from the steps, which may exceed AWidth, so that the band holds
    // all the lines and is centred by its real extent.
    width = 0;
    for (int32_t step : steps) width += step;
  }
  // The band the line covers, centred on the border's position.
  TRect band =
      AVertical
          ? TRect{ABounds.Left - width / 2, ABounds.Top, ABounds.Left - width / 2 + width, ABounds.Bottom}
          : TRect{ABounds.Left, ABounds.Top - width / 2, ABounds.Right, ABounds.Top - width / 2 + width};
  // Stops borders without length, such as those of a cell of no height.
  if (GraphicsExporterIsEmpty(band)) return;
  auto part = [&](int32_t AFrom, int32_t ATo) {
    // A strip of the band from AFrom to ATo across its width.
    return AVertical ? TRect{band.Left + AFrom, band.Top, band.Left + ATo, band.Bottom}
                     : TRect{band.Left, band.Top + AFrom, band.Right, band.Top + ATo};
  };
  if (!steps.empty()) {
    // Steps alternate: the offset of the first line, then line, gap, line...
    int32_t at = steps[0];
    // Steps of 0, 2, 4 and 2 fill the strips 0 to 2 and 6 to 8. The number of steps is even, so
    // the last line has no gap after it; the test on i + 1 keeps the loop from reading past the
    // end.
    for (size_t i = 1; i < steps.size(); i += 2) {
      if (steps[i] > 0) FPainter->FillRectangle(color, part(at, at + steps[i]));
      at += steps[i];
      if (i + 1 < steps.size()) at += steps[i + 1];
    }
    return;
  }
  // Dotted, dashed and wavy borders are drawn as the character line of their style, in steps of
  // the border's width along its length.
  static const TdxBorderLineRepository lines;
  // A style without a character line gives null here and falls through to the solid band.
  if (const TdxUnderline* line = lines.GetCharacterLineByType(style)) {
    const TdxRichEditUnderlineType type = line->GetId();
    const bool wave = type == TdxRichEditUnderlineType::Wave ||
                      type == TdxRichEditUnderlineType::DoubleWave ||
                      type == TdxRichEditUnderlineType::HeavyWave;
    // DrawWave can only run from left to right. A vertical wavy border goes on, finds no dash
    // pattern for its type and ends as a solid band.
    if (wave && !AVertical) {
      // The band is widened by its own width on both sides to give the wave room. DrawWave divides
      // the thickness by 3, so passing three times the width yields a pen as wide as the border.
      DrawWave({band.Left, band.Top - width, band.Right, band.Bottom + width}, color, 3 * std::max(1, width));
      return;
    }
    const std::vector<int32_t> pattern = GraphicsExporterDashPattern(type);
    if (!pattern.empty()) {
      const int32_t start = AVertical ? band.Top : band.Left;
      const int32_t end = AVertical ? band.Bottom : band.Right;
      int32_t at = start;
      for (size_t i = 0; at < end; i = (i + 1) % pattern.size()) {
        // Here an entry is worth one border width, not two as in DrawCharacterLine. The lower
        // limit of 1 makes sure that the loop moves on.
        const int32_t next = std::min(end, at + std::max(1, pattern[i] * width));
        if (i % 2 == 0)
          FPainter->FillRectangle(color, AVertical ? TRect{band.Left, at, band.Right, next}
                                                   : TRect{at, band.Top, next, band.Bottom});
        at = next;
      }
      return;
    }
  }
  FPainter->FillRectangle(color, band);
}

// --- Pictures and shapes ---------------------------------------------------------------------

namespace {

// The veil over the pictures of a piece table that is not being edited.
constexpr TdxAlphaColor GraphicsExporterInactivePictureVeil = 0x80FFFFFFu;

TdxRectF GraphicsExporterRectF(const TRect& ARect) {
  return {static_cast<float>(ARect.Left), static_cast<float>(ARect.Top), static_cast<float>(ARect.Right),
          static_cast<float>(ARect.Bottom)};
}

}  // namespace

void TdxGraphicsDocumentLayoutExporter::DrawImage(const TdxOfficeImage& AImage, const TRect& ABounds,
                                                  TdxImageSizeMode ASizing, const TSize& AImageSize) {
  if (GraphicsExporterIsEmpty(ABounds)) return;
  // Tiling needs a known picture size; without one the mode falls back to Normal below.
  if (ASizing == TdxImageSizeMode::Tile && AImageSize.cx > 0 && AImageSize.cy > 0) {
    DrawTiledImage(AImage, ABounds, AImageSize);
    return;
  }
  TRect target = ABounds;
  const TdxImageSizeMode mode = ASizing == TdxImageSizeMode::Tile ? TdxImageSizeMode::Normal : ASizing;
  // Stretching takes the whole of ABounds, and so does a picture of unknown size, since no other
  // mode can be worked out without its extent.
  if (mode != TdxImageSizeMode::StretchImage && AImageSize.cx > 0 && AImageSize.cy > 0) {
    const TdxRectF placed = OfficeImageUtils::CalculateImageDestinationRect(ABounds, AImageSize, mode);
    target = {static_cast<int32_t>(std::lround(placed.Left)), static_cast<int32_t>(std::lround(placed.Top)),
              static_cast<int32_t>(std::lround(placed.Right)),
              static_cast<int32_t>(std::lround(placed.Bottom))};
  }
  const bool inside = target.Left >= ABounds.Left && target.Top >= ABounds.Top &&
                      target.Right <= ABounds.Right && target.Bottom <= ABounds.Bottom;
  // A picture that stays within its bounds needs no clip, which spares the painter two clip
  // changes in the usual case.
  if (inside) {
    FPainter->DrawImage(AImage, target);
    return;
  }
  const TdxRectF oldClip = FPainter->RectangularClipBounds();
  // Intersected with the old clip rather than replacing it, so that the limits of an enclosing
  // text box or table cell still hold.
  FPainter->SetClipBounds(IntersectRectF(oldClip, GraphicsExporterRectF(ABounds)));
  try {
    FPainter->DrawImage(AImage, target);
  } catch (...) {
    // The painter is used on after this call, so the clip must go back also when drawing fails.
    FPainter->SetClipBounds(oldClip);
    throw;
  }
  FPainter->SetClipBounds(oldClip);
}

std::vector<TRect> TdxGraphicsDocumentLayoutExporter::GetImageTiles(const TRect& ABounds,
                                                                    const TSize& AImageSize) {
  std::vector<TRect> tiles;
  // A size of 0 would divide by zero below and leave the loops without progress.
  if (GraphicsExporterIsEmpty(ABounds) || AImageSize.cx <= 0 || AImageSize.cy <= 0) return tiles;
  // A tiny picture over a large box would need millions of copies: past MaxImageTiles per side
  // the tiles grow so that the count stays bounded, and the pattern still fills the box.
  auto tileSize = [](int64_t AExtent, int32_t ASize) {
    // Rounded up, so that a part tile at the end counts too: an extent of 100 with a picture of 30
    // needs 4. The arithmetic is in 64 bits because the extent and the sum can exceed 32.
    const int64_t count = (AExtent + ASize - 1) / ASize;
    if (count <= MaxImageTilesPerSide) return static_cast<int64_t>(ASize);
    return (AExtent + MaxImageTilesPerSide - 1) / MaxImageTilesPerSide;
  };
  const int64_t width = tileSize(static_cast<int64_t>(ABounds.Right) - ABounds.Left, AImageSize.cx);
  const int64_t height = tileSize(static_cast<int64_t>(ABounds.Bottom) - ABounds.Top, AImageSize.cy);
  // Tiles start at the top left and may run past the far edges: for 100 and 30 the last one spans
  // 90 to 120. Whoever draws them has to clip.
  for (int64_t y = ABounds.Top; y < ABounds.Bottom; y += height)
    for (int64_t x = ABounds.Left; x < ABounds.Right; x += width)
      tiles.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + width),
                       static_cast<int32_t>(y + height)});
  return tiles;
}

void TdxGraphicsDocumentLayoutExporter::DrawTiledImage(const TdxOfficeImage& AImage, const TRect& ABounds,
                                                       const TSize& AImageSize) {
  // An empty list ends the method before the clip is touched.
  const std::vector<TRect> tiles = GetImageTiles(ABounds, AImageSize);
  if (tiles.empty()) return;
  // The copies at the right and bottom edges are cut at the box.
  const TdxRectF oldClip = FPainter->RectangularClipBounds();
  FPainter->SetClipBounds(IntersectRectF(oldClip, GraphicsExporterRectF(ABounds)));
  try {
    for (const TRect& tile : tiles) FPainter->DrawImage(AImage, tile);
  } catch (...) {
    FPainter->SetClipBounds(oldClip);
    throw;
  }
  FPainter->SetClipBounds(oldClip);
}

void TdxGraphicsDocumentLayoutExporter::ExportInlinePictureBox(TdxInlinePictureBox* ABox) {
  // The run is looked up in the current piece table; a box whose run is no picture, or has no
  // image, draws nothing.
  auto* run = dynamic_cast<TdxInlinePictureRun*>(ABox->GetRun(PieceTable()));
  if (run == nullptr || run->Image() == nullptr) return;
  const TRect rect = GetDrawingBounds(ABox->Bounds());
  if (!IsBoundsVisible(rect)) return;
  const TdxDocumentModelUnitToLayoutUnitConverter* converter =
      PieceTable()->DocumentModel()->ToDocumentLayoutUnitConverter();
  // The size is kept in model units and is needed in layout units, because DrawImage compares it
  // with the box.
  const TSize actual = run->ActualSize();
  const TSize size{converter->ToLayoutUnits(actual.cx), converter->ToLayoutUnits(actual.cy)};
  // Fill, picture and veil in this order: the fill shows through transparent parts of the picture,
  // and the veil has to lie on top to pale both.
  auto draw = [&] {
    if (run->PictureProperties()->FillColor() != 0)
      FPainter->FillRectangle(run->PictureProperties()->FillColor(), rect);
    DrawImage(*run->Image(), rect, run->Sizing(), size);
    if (IsInactivePieceTable()) FPainter->FillRectangle(GraphicsExporterInactivePictureVeil, rect);
  };
  // A picture taller than its row (an exact line height) shows only what the row shows.
  TdxRow* row = CurrentRow();
  // Outside a row, or in a row at least as high as the picture, no extra clip is needed.
  if (row == nullptr || row->Bounds().Height() >= ABox->Bounds().Height()) {
    draw();
    return;
  }
  const TdxRectF oldClip = FPainter->RectangularClipBounds();
  FPainter->SetClipBounds(IntersectRectF(oldClip, GraphicsExporterRectF(GetDrawingBounds(row->Bounds()))));
  try {
    draw();
  } catch (...) {
    FPainter->SetClipBounds(oldClip);
    throw;
  }
  FPainter->SetClipBounds(oldClip);
}

void TdxGraphicsDocumentLayoutExporter::ExportFloatingObjectPicture(TdxFloatingObjectBox* ABox,
                                                                    TdxOfficeImageReference* AImage) {
  // A floating picture fills its content bounds completely; no size mode applies as it does for
  // inline pictures.
  if (AImage == nullptr) return;
  const TRect rect = GetDrawingBounds(ABox->ContentBounds());
  if (!IsBoundsVisible(rect)) return;
  FPainter->DrawImage(*AImage, rect);
  if (IsInactivePieceTable()) FPainter->FillRectangle(GraphicsExporterInactivePictureVeil, rect);
}

// A result of -1 means no outline, 0 the thinnest pen, and a positive number a width in layout
// units. Callers must test for less than 0, not for 0.
int32_t TdxGraphicsDocumentLayoutExporter::GetShapeOutlinePenWidth(TdxFloatingObjectAnchorRun* ARun,
                                                                   TdxFloatingObjectBox* ABox) const {
  const TdxShape* shape = ARun->Shape();
  if (shape == nullptr) return -1;
  // Equal outer and content bounds mean that no room was set aside for an outline. One is drawn
  // then only if the shape explicitly has a visible colour and a width of 0.
  if (ABox->Bounds() == ABox->ContentBounds()) {
    const TdxAlphaColor color = shape->OutlineColor();
    const bool colourSet = shape->UseOutlineColor() && color != 0 && color != 0x00FFFFFFu;
    return colourSet && shape->UseOutlineWidth() && shape->OutlineWidth() == 0 ? 0 : -1;
  }
  const TdxDocumentModelUnitToLayoutUnitConverter* converter =
      ARun->PieceTable()->DocumentModel()->ToDocumentLayoutUnitConverter();
  // Room was set aside, so the outline gets at least one unit even when the conversion rounds its
  // width to 0.
  return std::max(1, converter->ToLayoutUnits(shape->OutlineWidth()));
}

void TdxGraphicsDocumentLayoutExporter::ExportFloatingObjectShape(TdxFloatingObjectBox* ABox,
                                                                  TdxShape* AShape) {
  if (AShape == nullptr) return;
  const TRect rect = GetDrawingBounds(ABox->ContentBounds());
  if (!IsBoundsVisible(rect)) return;
  // The fill covers the content bounds only; the outline further down uses the outer bounds, which
  // include the pen.
  FillRectangle(AShape->FillColor(), rect);
  TdxFloatingObjectAnchorRun* run = ABox->GetFloatingObjectRun();
  if (run == nullptr) return;
  const int32_t width = GetShapeOutlinePenWidth(run, ABox);
  if (width < 0) return;
  // The pen lies inside the box: its middle runs half a width in from the edges.
  TRect outline = GetDrawingBounds(ABox->Bounds());
  // The odd unit goes to the right and bottom: a width of 5 moves the left and top in by 2 and the
  // right and bottom by 3. A width of 0 leaves the rectangle as it is.
  const int32_t inset = width / 2;
  outline = {outline.Left + inset, outline.Top + inset, outline.Right - (width - inset),
             outline.Bottom - (width - inset)};
  FPainter->DrawRectangle(FadeInactiveColor(AShape->OutlineColor()), static_cast<float>(width), outline);
}

bool TdxGraphicsDocumentLayoutExporter::ExportRotatedContent(TdxFloatingObjectBox* ABox) {
  // Stays 0 for an object without a run or a shape, and the rotation bracket is then opened with
  // no angle.
  float angle = 0;
  if (TdxFloatingObjectAnchorRun* run = ABox->GetFloatingObjectRun();
      run != nullptr && run->Shape() != nullptr)
    angle =
        run->PieceTable()->DocumentModel()->UnitConverter()->ModelUnitsToDegreeF(run->Shape()->Rotation());
  // The centre comes from the outer bounds, so the outline and the content turn about the same
  // point. The inherited method draws the content between the two calls.
  const bool pushed = BeginRotation(ABox->Bounds(), angle);
  bool result = false;
  try {
    result = TdxDocumentLayoutExporter::ExportRotatedContent(ABox);
  } catch (...) {
    // Without this a failed object would leave the rotation on the painter, and everything drawn
    // later would be turned.
    EndRotation(pushed);
    throw;
  }
  EndRotation(pushed);
  return result;
}

bool TdxGraphicsDocumentLayoutExporter::ExportRotatedContent(TdxParagraphFrameBox* AFrame) {
  // Frames stand upright; the smoothing bracket is kept as for objects.
  const bool pushed = BeginRotation(AFrame->Bounds(), 0);
  bool result = false;
  try {
    result = TdxDocumentLayoutExporter::ExportRotatedContent(AFrame);
  } catch (...) {
    EndRotation(pushed);
    throw;
  }
  EndRotation(pushed);
  return result;
}

// Prepares the painter for content with a clip and piece table of its own. ABounds is in drawing
// coordinates. EndExportCompositeObject belongs only to a call that returned true; after false
// neither the clip nor the piece table has changed.
bool TdxGraphicsDocumentLayoutExporter::BeginExportCompositeObject(const TRect& ABounds,
                                                                   TdxCustomPieceTable* APieceTable,
                                                                   TdxRectF& AOldClip, TdxRectF& AClip,
                                                                   TdxCustomPieceTable*& AOldPieceTable) {
  if (!IsBoundsVisible(ABounds)) return false;
  AOldClip = GetClipBounds();
  AClip = CalculateClipBounds(AOldClip, GraphicsExporterRectF(ABounds));
  // An all-zero clip means that nothing of the content lies inside the current clip, so the
  // content can be skipped.
  if (AClip == TdxRectF()) return false;
  // IntersectClipBounds reports a previous clip as well, which is not needed because AOldClip was
  // read before the change.
  TdxRectF ignored;
  IntersectClipBounds(AClip, ignored);
  // Saved before the switch, so that nested objects restore the table of the object around them
  // and not the main one.
  AOldPieceTable = PieceTable();
  SetPieceTable(APieceTable);
  return true;
}

void TdxGraphicsDocumentLayoutExporter::EndExportCompositeObject(const TdxRectF& AOldClip,
                                                                 TdxCustomPieceTable* AOldPieceTable) {
  SetPieceTable(AOldPieceTable);
  RestoreClipBounds(AOldClip);
}

void TdxGraphicsDocumentLayoutExporter::ExportFloatingObjectTextBox(TdxFloatingObjectBox* ABox,
                                                                    TdxTextBoxFloatingObjectContent* AContent,
                                                                    TdxDocumentLayout* ALayout) {
  // Content that has not been laid out yet has no pages, and there is nothing to draw.
  if (AContent == nullptr || ALayout == nullptr || ALayout->Pages().Count() == 0) return;
  const TRect content = GetDrawingBounds(ABox->ContentBounds());
  TdxFloatingObjectAnchorRun* run = ABox->GetFloatingObjectRun();
  // The colour stays 0 when the object has no run or shape.
  const TdxAlphaColor fill = run != nullptr && run->Shape() != nullptr ? run->Shape()->FillColor() : 0;
  // The layer keeps the box's fill apart from the page's background: text inside picks its colour
  // against the fill, and once the layer is popped the page's colours count again.
  PushBackgroundLayer();
  try {
    SetBackColor(fill, content);
    TdxPage* page = ALayout->Pages()[0];
    // The text box has its own piece table, which must be current while its page is drawn, since
    // the boxes look up their text and fonts through PieceTable().
    ExportCompositeObject(content, AContent->PieceTable(),
                          [&](const TdxRectF&, const TdxRectF&) { page->ExportTo(*this); });
  } catch (...) {
    PopBackgroundLayer();
    throw;
  }
  PopBackgroundLayer();
}

void TdxGraphicsDocumentLayoutExporter::ExportParagraphFrameTextBox(TdxParagraphFrameBox* AFrame,
                                                                    TdxDocumentLayout* ALayout) {
  if (ALayout == nullptr || ALayout->Pages().Count() == 0) return;
  TdxPage* page = ALayout->Pages()[0];
  // The frame's text belongs to the current piece table, so the same one is passed on and only the
  // clip really changes.
  ExportCompositeObject(GetDrawingBounds(AFrame->ContentBounds()), PieceTable(),
                        [&](const TdxRectF& AClip, const TdxRectF& AOldClip) {
                          ExportParagraphFramePage(page, AOldClip, !(AClip == TdxRectF()));
                        });
}

// Shares out the whole height of the frame among its rows, so the space above the first and below
// the last row is covered too. In a frame from 0 to 100 with rows at 10 to 40, 40 to 70 and 70 to
// 90, the heights are 40, 30 and 30, which add up to 100.
int32_t TdxGraphicsDocumentLayoutExporter::GetActualBoxHeight(const TRect& AFrameBounds,
                                                              TdxRowCollection& ARows, int32_t AIndex) {
  const TRect& row = ARows[AIndex]->Bounds();
  const bool first = AIndex == 0;
  const bool last = AIndex == ARows.Count() - 1;
  // A single row is both first and last and takes the frame's full height.
  if (first && last) return AFrameBounds.Height();
  if (first) return row.Bottom - AFrameBounds.Top;
  if (last) return AFrameBounds.Bottom - row.Top;
  return row.Height();
}

// ABounds is in layout coordinates, because ExportTableBorder and ExportTableBorderCorner do the
// shift. The sides are drawn first, then the corners over their ends.
void TdxGraphicsDocumentLayoutExporter::DrawParagraphBordersWithCorners(
    const TRect& ABounds, const TdxParagraphFormattingInfo& AParagraph) {
  const TdxDocumentModelUnitToLayoutUnitConverter* converter =
      PieceTable()->DocumentModel()->ToDocumentLayoutUnitConverter();
  // The sides through the table border drawing, so that frames and cells share one look.
  TdxTableCellVerticalBorderViewInfo right(nullptr, &AParagraph.RightBorder(), 0, 0, converter);
  // Each side is passed as a rectangle without thickness, so it does not matter which of its two
  // equal edges ExportTableBorder picks.
  ExportTableBorder(&right, {ABounds.Right, ABounds.Top, ABounds.Right, ABounds.Bottom});
  TdxTableCellVerticalBorderViewInfo left(nullptr, &AParagraph.LeftBorder(), 0, 0, converter);
  ExportTableBorder(&left, {ABounds.Left, ABounds.Top, ABounds.Left, ABounds.Bottom});
  TdxParagraphHorizontalBorderViewInfo top(&AParagraph.TopBorder(), converter, nullptr, nullptr);
  ExportTableBorder(&top, {ABounds.Left, ABounds.Top, ABounds.Right, ABounds.Top});
  TdxParagraphHorizontalBorderViewInfo bottom(&AParagraph.BottomBorder(), converter, nullptr, nullptr);
  ExportTableBorder(&bottom, {ABounds.Left, ABounds.Bottom, ABounds.Right, ABounds.Bottom});
  // The four corners close the frame where its sides meet.
  struct Corner {
    // The point is where two sides cross. Each pointer is the border that leaves this point in the
    // named direction, or null if none does: at the top left corner only the right and bottom ones
    // are set.
    int32_t X, Y;
    const TdxBorderInfo *AtLeft, *AtTop, *AtRight, *AtBottom;
  };
  const Corner corners[] = {
      {ABounds.Left, ABounds.Top, nullptr, nullptr, &AParagraph.TopBorder(), &AParagraph.LeftBorder()},
      {ABounds.Right, ABounds.Top, &AParagraph.TopBorder(), nullptr, nullptr, &AParagraph.RightBorder()},
      {ABounds.Left, ABounds.Bottom, nullptr, &AParagraph.LeftBorder(), &AParagraph.BottomBorder(), nullptr},
      {ABounds.Right, ABounds.Bottom, &AParagraph.BottomBorder(), &AParagraph.RightBorder(), nullptr,
       nullptr}};
  for (const Corner& c : corners) {
    std::unique_ptr<TdxCornerViewInfoBase> corner = TdxCornerViewInfoBase::CreateCorner(
        TdxCornerViewInfoType::OuterHorizontalEnd, *converter, c.AtLeft, c.AtTop, c.AtRight, c.AtBottom, 0);
    ExportTableBorderCorner(corner.get(), c.X, c.Y);
  }
}

void TdxGraphicsDocumentLayoutExporter::ExportParagraphFrameShape(TdxParagraphFrameBox* AFrame) {
  // Merging is a cache lookup on the paragraph; the paragraph itself is not changed.
  auto& paragraph = const_cast<TdxParagraph&>(AFrame->GetParagraph());
  const TdxParagraphFormattingInfo& properties = paragraph.MergedParagraphFormatting();
  const TdxAlphaColor back = properties.BackColor();
  TdxDocumentLayout* layout = AFrame->DocumentLayout();
  if (AFrame->HasFrameProperties() && layout != nullptr && layout->Pages().Count() > 0) {
    const TRect frame = AFrame->ActualSizeBounds();
    TdxPage* page = layout->Pages()[layout->Pages().Count() - 1];
    // A frame whose layout has no area, column or row yet draws neither background nor borders.
    if (page->Areas().Count() == 0) return;
    TdxPageArea* area = page->Areas()[page->Areas().Count() - 1];
    if (area->Columns().Count() == 0) return;
    TdxColumn* column = area->Columns()[area->Columns().Count() - 1];
    TdxRowCollection& rows = column->Rows();
    if (rows.Count() == 0) return;
    auto inCell = [&](int32_t AIndex) { return rows[AIndex]->GetCellViewInfo() != nullptr; };
    for (int32_t i = 0; i < rows.Count(); ++i) {
      // Rows inside table cells are left out, because the table paints its own cell backgrounds.
      if (inCell(i)) continue;
      const int32_t top = i == 0 ? frame.Top : rows[i]->Bounds().Top;
      FillRectangle(back, {frame.Left, top, frame.Right, top + GetActualBoxHeight(frame, rows, i)});
    }
    // Without tables the whole frame gets one rectangle of borders.
    TdxTableViewInfoCollection* tables = column->InnerTables();
    if (tables == nullptr || tables->Count() == 0) {
      DrawParagraphBordersWithCorners(frame, properties);
      return;
    }
    // Tables inside the frame draw their own borders: each run of rows outside them gets one
    // bordered rectangle.
    const int32_t last = rows.Count() - 1;
    for (int32_t i = 0; i <= last; ++i) {
      if (inCell(i)) continue;
      const int32_t top = i == 0 ? frame.Top : rows[i]->Bounds().Top;
      int32_t height = 0;
      while (true) {
        height += GetActualBoxHeight(frame, rows, i);
        if (i < last) ++i;
        if (i == last || inCell(i)) break;
      }
      DrawParagraphBordersWithCorners({frame.Left, top, frame.Right, top + height}, properties);
    }
    return;
  }
  const TRect content = AFrame->ContentBounds();
  SetBackColor(back, content);
  FillRectangle(back, content);
  DrawParagraphBordersWithCorners(content, properties);
}

void TdxGraphicsDocumentLayoutExporter::ExportTableBorder(TdxTableBorderViewInfoBase* ABorder,
                                                          const TRect& ACellBounds) {
  const TdxBorderInfo* border = ABorder->Border();
  if (border == nullptr) return;
  const TdxDocumentModelUnitToLayoutUnitConverter* converter = ABorder->Converter();
  // A compound style takes its lines and gaps on top of the nominal width of one line.
  static const TdxTableBorderCalculator calculator;
  // In model units, with negative widths raised to 0. A border without a converter is taken to be
  // in layout units already.
  const float actual = static_cast<float>(std::max(0, calculator.GetActualWidth(border)));
  const float width = converter != nullptr ? converter->ToLayoutUnits(actual) : actual;
  const TdxBorderTypes type = ABorder->BorderType();
  const TRect rect = GetDrawingBounds(ACellBounds);
  // Left (1) and right (2) borders run down the cell's side, top (4) and bottom (8) across.
  const bool vertical = (type & 12) == 0 ? (type & 3) != 0 : false;
  TRect line = rect;
  // The rectangle is reduced to a line on the side the border belongs to. Right or bottom is
  // chosen only if its bit stands without the opposite one; otherwise the left or top edge is
  // used.
  if (vertical) {
    const int32_t x = (type & 2) != 0 && (type & 1) == 0 ? rect.Right : rect.Left;
    line = {x, rect.Top, x, rect.Bottom};
  } else {
    const int32_t y = (type & 8) != 0 && (type & 4) == 0 ? rect.Bottom : rect.Top;
    line = {rect.Left, y, rect.Right, y};
  }
  DrawBorderLine(*border, width, line, vertical);
}

void TdxGraphicsDocumentLayoutExporter::ExportTableBorderCorner(TdxCornerViewInfoBase* ACorner, int32_t X,
                                                                int32_t Y) {
  // Corners that could not be created or that have no lines are accepted and ignored, so callers
  // need not test for them.
  if (ACorner == nullptr || dynamic_cast<TdxNoneLineCornerViewInfo*>(ACorner) != nullptr) return;
  const TdxCornerPattern& pattern = ACorner->Pattern();
  const std::vector<float>& widths = ACorner->Widths();
  const std::vector<float>& heights = ACorner->Heights();
  // Widths and heights hold the edges of the pattern's cells, so even a single cell needs two of
  // each.
  if (pattern.empty() || widths.size() < 2 || heights.size() < 2) return;
  const TdxAlphaColor color = FadeInactiveColor(ACorner->Color() == 0 ? 0xFF000000u : ACorner->Color());
  // The corner is centred on the crossing, as the border lines are centred on their positions.
  const TRect origin = GetDrawingBounds({X, Y, X, Y});
  const float left = origin.Left - ACorner->WidthF() / 2;
  const float top = origin.Top - ACorner->HeightF() / 2;
  // The pattern is a grid in which each set cell is one filled piece. Both loops also stop at the
  // edge lists, since a cell needs the edge after it.
  for (size_t r = 0; r < pattern.size() && r + 1 < heights.size(); ++r)
    for (size_t c = 0; c < pattern[r].size() && c + 1 < widths.size(); ++c) {
      if (!pattern[r][c]) continue;
      // Neighbouring pieces round the same edge value, so they meet without a gap or overlap: from
      // a left of 10, edges of 0, 1.5 and 3 give 10 to 12 and 12 to 13.
      const TRect piece{static_cast<int32_t>(std::lround(left + widths[c])),
                        static_cast<int32_t>(std::lround(top + heights[r])),
                        static_cast<int32_t>(std::lround(left + widths[c + 1])),
                        static_cast<int32_t>(std::lround(top + heights[r + 1]))};
      if (!GraphicsExporterIsEmpty(piece)) FPainter->FillRectangle(color, piece);
    }
}

void TdxScreenOptimizedGraphicsDocumentLayoutExporter::ExportTextBoxCore(TdxBox* ABox) {
  // The height in layout units decides, so a box gets the same answer wherever it stands on the
  // page.
  if (ShouldOptimizeBox(ABox->Bounds())) {
    // The bar takes the text's colour against what lies under it.
    ExportBoxOptimized(ABox->Bounds(),
                       ABox->GetActualForeColor(PieceTable(), TextColors(), CurrentBackColor()));
    return;
  }
  TdxGraphicsDocumentLayoutExporter::ExportTextBoxCore(ABox);
}

void TdxScreenOptimizedGraphicsDocumentLayoutExporter::ExportSpaceBox(TdxBox* ABox) {
  if (!ShouldOptimizeBox(ABox->Bounds())) TdxGraphicsDocumentLayoutExporter::ExportSpaceBox(ABox);
}

void TdxScreenOptimizedGraphicsDocumentLayoutExporter::ExportParagraphMarkBox(TdxParagraphMarkBox* ABox) {
  // As with spaces, the mark is dropped rather than replaced by a bar.
  if (!ShouldOptimizeBox(ABox->Bounds())) TdxGraphicsDocumentLayoutExporter::ExportParagraphMarkBox(ABox);
}

void TdxScreenOptimizedGraphicsDocumentLayoutExporter::ExportRowContent() {
  TdxGraphicsDocumentLayoutExporter::ExportRowContent();
  // The squiggles go over the text and its underlines.
  TdxSimpleRowExtendedBoxes* extended = CurrentRow()->InnerExtendedBoxes();
  TdxErrorBoxCollection* errors = extended != nullptr ? extended->InnerErrors() : nullptr;
  if (errors == nullptr) return;
  for (int32_t i = 0; i < errors->Count(); ++i) errors->GetItem(i)->ExportTo(*this);
}

void TdxScreenOptimizedGraphicsDocumentLayoutExporter::ExportErrorBox(TdxErrorBox* AErrorBox) {
  const TRect rect = GetDrawingBounds(AErrorBox->ClipBounds());
  // DrawWave raises a height of 0 to 2, so an empty clip has to be stopped here to draw nothing.
  if (GraphicsExporterIsEmpty(rect)) return;
  if (FErrorUnderlineIsLine) {
    // The line style ignores the height of the clip and takes a single unit at its top.
    Painter().FillRectangle(FErrorUnderlineColor, {rect.Left, rect.Top, rect.Right, rect.Top + 1});
    return;
  }
  // The wave fills the height of the clip, and passing that height as the thickness makes the pen
  // a third of it, at least 1.
  DrawWave(rect, FErrorUnderlineColor, rect.Height());
}
