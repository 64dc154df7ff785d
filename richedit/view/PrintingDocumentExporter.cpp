/*
 * Walks a finished document layout and turns it into report pages made of bricks: text, lines,
 * rectangles and pictures. Export sets the link and goes through the pages; the inherited walk
 * calls the overrides here, which add their bricks to FContainerCell. That pointer is the shared
 * state: it starts as the page's cell, and table rows and text boxes swap in a cell of their own
 * and then put the old one back. Turned content and shapes other than rectangles are first drawn
 * by the screen exporter into a picture, which is added as an image brick.
 */
#include "richedit/view/PrintingDocumentExporter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"
#include "platform/core/Screen.h"
#include "platform/core/TryFinally.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Picture.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/paint/GraphicsExporterStrategies.h"
#include "richedit/layout/paint/GraphicsLayoutExporter.h"
#include "richedit/layout/paint/PatternLinePainter.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/HighlightArea.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableBorderCorners.h"
#include "richedit/model/boxes/TableBorderViewInfos.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/boxes/UnderlineBox.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/model/utils/OfficeImage.h"

namespace detail_printing_exporter {

// Rounds each edge on its own, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
// Rectangles that share an edge still share it afterwards: 10.4 to 20.6 and 20.6 to 30 become 10
// to 21 and 21 to 30, with no gap between them.
TRect Rounded(const TRectF& R) {
  auto round = [](float AValue) { return platform::TruncToInt32(std::round(AValue)); };
  return {round(R.Left), round(R.Top), round(R.Right), round(R.Bottom)};
}

// Zero and white with a zero alpha byte both count as no colour. Opaque white, 0xFFFFFFFF, is a
// real colour and does print.
bool IsNoColor(TdxAlphaColor AColor) { return AColor == 0 || AColor == 0x00FFFFFF; }

}  // namespace detail_printing_exporter

using detail_printing_exporter::IsNoColor;
using detail_printing_exporter::Rounded;

// Empty pattern-line support

TdxPen* TdxEmptyPatternLinePaintingSupport::GetPen(TdxAlphaColor AColor, float AThickness) {
  // The support owns the pen and lends out a plain pointer that is good until ReleasePen. Holding
  // pens by unique_ptr keeps their addresses unchanged when the vector grows.
  FPens.push_back(std::make_unique<TdxPen>(TdxPen{AColor, AThickness, {}}));
  return FPens.back().get();
}

void TdxEmptyPatternLinePaintingSupport::ReleasePen(TdxPen* APen) {
  // Finds the pen by address; a pointer that is not in the list removes nothing.
  std::erase_if(FPens, [APen](const std::unique_ptr<TdxPen>& APenItem) { return APenItem.get() == APen; });
}

TdxBrush* TdxEmptyPatternLinePaintingSupport::GetBrush(TdxAlphaColor AColor) {
  FBrushes.push_back(std::make_unique<TdxBrush>(TdxBrush{AColor}));
  return FBrushes.back().get();
}

void TdxEmptyPatternLinePaintingSupport::ReleaseBrush(TdxBrush* ABrush) {
  std::erase_if(FBrushes, [ABrush](const std::unique_ptr<TdxBrush>& AItem) { return AItem.get() == ABrush; });
}

// Printer line painters and the painter wrapper

void TdxHorizontalPrinterCharacterLinePainter::Add(TdxUnderline* ALine, const TRectF& ABounds,
                                                   TdxAlphaColor AColor) {
  if (ALine == nullptr) return;
  // Takes the line kind from the pattern line's id and the direction from the painter itself, so
  // the horizontal and vertical painters can share this method. The float bounds become whole
  // layout units here.
  FExporter->AddLineBrick(TdxLineBrick::CreateUnderlineBrick(
                              TdxPrintingDocumentExporter::ReportUnderlineKind(ALine->Id()), IsHorizontal()),
                          Rounded(ABounds), AColor);
}

TdxPrinterPainterWrapper::TdxPrinterPainterWrapper(TdxPrintingDocumentExporter* AExporter)
    : FExporter(AExporter) {
  if (AExporter == nullptr) throw platform::ArgumentException(u"Assertion failure");
}

IdxUnderlinePainter* TdxPrinterPainterWrapper::HorizontalLinePainter() {
  return &FExporter->HorizontalPrinterLinePainter();
}

IdxUnderlinePainter* TdxPrinterPainterWrapper::VerticalLinePainter() {
  return &FExporter->VerticalPrinterLinePainter();
}

void TdxPrinterPainterWrapper::FillRectangle(TdxAlphaColor AColor, const TRectF& ABounds) {
  // Border and corner painters end up here, so their fills become rectangle bricks in the current
  // container, and a fill without colour is dropped by PrintRectangle.
  FExporter->PrintRectangle(AColor, Rounded(ABounds));
}

TPointF TdxPrinterPainterWrapper::GetSnappedPoint(const TPointF& APoint) {
  // Cuts the fraction off towards zero, unlike Rounded: 7.9 becomes 7 and -7.9 becomes -7.
  return {std::trunc(APoint.X), std::trunc(APoint.Y)};
}

// The exporter

TdxPrintingDocumentExporter::TdxPrintingDocumentExporter(TdxCustomDocumentModel* ADocumentModel,
                                                         const TdxTextColors& ATextColors)
    : TdxBoundedDocumentLayoutExporter(ADocumentModel, ATextColors, &EmptyLinePaintingSupport, TRect{}),
      FHorizontalPrinterLinePainter(std::make_unique<TdxHorizontalPrinterCharacterLinePainter>(this)),
      FVerticalPrinterLinePainter(std::make_unique<TdxVerticalPrinterCharacterLinePainter>(this)) {}

TdxPrintingDocumentExporter::~TdxPrintingDocumentExporter() = default;

TdxPainter* TdxPrintingDocumentExporter::Painter() const {
  // There is no screen painter behind this exporter, so any inherited method that asks for one
  // fails with an exception. An override that needs screen drawing makes its own painter over an
  // image canvas.
  throw platform::NotImplementedException(u"Painter");
}

std::unique_ptr<TdxRichEditPatternLinePainter> TdxPrintingDocumentExporter::CreateHorizontalLinePainter(
    IdxPatternLinePaintingSupport*) {
  // Over the empty support whatever is asked: nothing goes to paper through screen painters.
  return TdxBoundedDocumentLayoutExporter::CreateHorizontalLinePainter(&EmptyLinePaintingSupport);
}

std::unique_ptr<TdxRichEditPatternLinePainter> TdxPrintingDocumentExporter::CreateVerticalLinePainter(
    IdxPatternLinePaintingSupport*) {
  return TdxBoundedDocumentLayoutExporter::CreateVerticalLinePainter(&EmptyLinePaintingSupport);
}

// The report is in layout units (the link's DocumentDpi to the inch), as its page cells are.
TRect TdxPrintingDocumentExporter::GetDrawingBounds(const TRect& ABounds) const { return ABounds; }

bool TdxPrintingDocumentExporter::IsBoundsVisible(const TRect& ARect) const {
  if (ARect.IsEmpty()) return false;
  // The rectangles must really overlap: one that only touches the page's edge, such as a box whose
  // bottom is 0, is not visible. ShouldExportRow is more lenient and lets a touching row through.
  return ARect.Left < FPageBounds.Right && FPageBounds.Left < ARect.Right && ARect.Top < FPageBounds.Bottom &&
         FPageBounds.Top < ARect.Bottom;
}

bool TdxPrintingDocumentExporter::ShouldExportRow(TdxRow* ARow) {
  if (ARow == nullptr) return false;
  // A text box's own page is drawn where its box is, not on this page's sheet.
  if (FOwnLayoutDepth > 0) return true;
  const TRect rect = GetDrawingBounds(ARow->Bounds());
  return rect.Bottom >= FPageBounds.Top && rect.Top <= FPageBounds.Bottom;
}

// Without a container, or without a colour, nothing is added. Callers can therefore pass fills
// unchecked, but the bounds must already have gone through GetDrawingBounds.
void TdxPrintingDocumentExporter::PrintRectangle(TdxAlphaColor AColor, const TRect& ABounds) {
  if (FContainerCell == nullptr || IsNoColor(AColor)) return;
  auto brick = std::make_unique<TdxOfficeRectBrick>(AColor);
  brick->SetBounds(ABounds);
  FContainerCell->AddDataItem(std::move(brick));
}

// Takes ownership of the brick. The bounds and the colour are set here, so a caller has only to
// choose the line kind; with no container the brick is simply destroyed.
void TdxPrintingDocumentExporter::AddLineBrick(std::unique_ptr<TdxLineBrick> ABrick, const TRect& ABounds,
                                               TdxAlphaColor AColor) {
  if (FContainerCell == nullptr || !ABrick) return;
  ABrick->SetBounds(ABounds);
  ABrick->SetColor(AColor);
  FContainerCell->AddDataItem(std::move(ABrick));
}

// The report's line kinds

platform::UnderlineKind TdxPrintingDocumentExporter::ReportUnderlineKind(TdxRichEditUnderlineType AType) {
  using T = TdxRichEditUnderlineType;
  using K = platform::UnderlineKind;
  // Has no default case, so a compiler that checks switches over enumerations can point out a kind
  // added later without a mapping here.
  switch (AType) {
    case T::None:
      return K::None;
    case T::Single:
      return K::Single;
    case T::Dotted:
      return K::Dotted;
    case T::Dashed:
      return K::Dashed;
    case T::DashDotted:
      return K::DashDotted;
    case T::DashDotDotted:
      return K::DashDotDotted;
    case T::Double:
      return K::Double;
    case T::HeavyWave:
      return K::HeavyWave;
    case T::LongDashed:
      return K::LongDashed;
    case T::ThickSingle:
      return K::ThickSingle;
    case T::ThickDotted:
      return K::ThickDotted;
    case T::ThickDashed:
      return K::ThickDashed;
    case T::ThickDashDotted:
      return K::ThickDashDotted;
    case T::ThickDashDotDotted:
      return K::ThickDashDotDotted;
    case T::ThickLongDashed:
      return K::ThickLongDashed;
    case T::DoubleWave:
      return K::DoubleWave;
    case T::Wave:
      return K::Wave;
    case T::DashSmallGap:
      return K::DashSmallGap;
  }
  return K::None;  // a value outside the enumeration prints no line
}

platform::StrikeoutKind TdxPrintingDocumentExporter::ReportStrikeoutKind(TdxRichEditStrikeoutType AType) {
  switch (AType) {
    case TdxRichEditStrikeoutType::Single:
      return platform::StrikeoutKind::Single;
    case TdxRichEditStrikeoutType::Double:
      return platform::StrikeoutKind::Double;
    default:
      return platform::StrikeoutKind::None;
  }
}

// The walk

void TdxPrintingDocumentExporter::Export(TdxDocumentLayout& ALayout, IdxPrintingReportLink& ALink) {
  // FLink being set is what tells ExportPage to open report pages; while it is null, a page would
  // be treated as the content of a text box.
  FLink = &ALink;
  // The cached indexes come from one link's AddFont and mean nothing to another link. The keys are
  // also font addresses, which must not be kept beyond the layout's export, so the cache is
  // emptied again at the end.
  FReportFonts.clear();
  auto* model = dynamic_cast<TdxDocumentModel*>(DocumentModel());
  // A model that is not a full document model has no page colour to ask for and gives 0.
  const TdxAlphaColor pageColor = model != nullptr ? model->DocumentProperties()->PageBackColor() : 0;
  if (ALink.IsApplyBackgroundToEntirePage())
    ALink.SetPageBackground(true, pageColor);
  else
    ALink.SetPageBackground(false, 0xFFFFFFFF);
  TdxPageCollection& pages = ALayout.Pages();
  const int32_t count = pages.Count();
  platform::TryFinally(
      [&] {
        for (int32_t i = 0; i < count; ++i) {
          ExportPage(pages[i]);
          // Whole percent: three pages report 33, 66 and 100. An empty layout never enters the
          // loop, so count is not 0 in the division.
          ALink.SetProgress(100 * (i + 1) / count);
        }
      },
      [&] {
        // Runs after a failed page as well, so the exporter keeps no pointer to cells or to a link
        // that may be gone by the next export.
        FPageCell = FContainerCell = nullptr;
        FLink = nullptr;
        FReportFonts.clear();
      });
}

void TdxPrintingDocumentExporter::ExportPage(TdxPage* APage) {
  if (APage == nullptr) return;
  // The depth is tested first: during a print the link is set for text boxes too, and without this
  // test each of them would open a report page.
  if (FOwnLayoutDepth > 0 || FLink == nullptr) {
    // A text box's own page goes into the current container, on no new report page.
    TdxBoundedDocumentLayoutExporter::ExportPage(APage);
    return;
  }
  FPageCell = FContainerCell = FLink->AddPage(APage->Bounds());
  const TRect& cell = FPageCell->Bounds();
  // The visible area starts at 0,0 whatever the page's own position, because bounds are compared
  // with it in the coordinates of the page cell. A cell of 800 by 1100 gives 0, 0, 800, 1100.
  FPageBounds = {0, 0, cell.Width(), cell.Height()};
  const int32_t dpi =
      static_cast<int32_t>(platform::RoundHalfEven(DocumentModel()->LayoutUnitConverter()->Dpi()));
  const TRect& client = APage->ClientBounds();
  FOffset = {-platform::MulDiv(client.Left, dpi, 1440), -platform::MulDiv(client.Top, dpi, 1440)};
  TdxBoundedDocumentLayoutExporter::ExportPage(APage);
}

void TdxPrintingDocumentExporter::ExportRow(TdxRow* ARow) {
  // Only rows inside a table cell need a cell of their own; other rows put their bricks straight
  // into the current container.
  TdxTableCellViewInfo* cellViewInfo = ARow != nullptr ? ARow->GetCellViewInfo() : nullptr;
  if (cellViewInfo == nullptr || FContainerCell == nullptr) {
    TdxBoundedDocumentLayoutExporter::ExportRow(ARow);
    return;
  }
  // A row off the page prints nothing, and takes no cell of the page: a header row ten times its
  // page's height left an empty cell on every page for each of its thousands of lines.
  if (!ShouldExportRow(ARow)) return;
  TdxOfficeBrick* container = FContainerCell;
  const TRect& outer = container->Bounds();
  // The new cell first covers the whole container, so the row's bricks can be added in the
  // container's coordinates like any others. They are moved only once the row is complete.
  TdxOfficeBrick* cell = container->AddCell({0, 0, outer.Width(), outer.Height()});
  FContainerCell = cell;
  platform::TryFinally(
      [&] {
        TdxBoundedDocumentLayoutExporter::ExportRow(ARow);
        // A row that printed nothing keeps its cell as it is; there is no content to move or clip.
        if (!cell->HasDataItems()) return;
        // Text is cut at the cell's edges: the cell takes the table cell's bounds and clips.
        const TRect bounds = GetDrawingBounds(cellViewInfo->GetBounds());
        // The content moves back by as much as the cell moves forward, so nothing shifts on paper:
        // for a table cell at left 200, a brick at 210 becomes 10 inside a cell at 200. Both steps
        // are needed, and clipping then works on the table cell's edges.
        cell->OffsetContent(-bounds.Left, -bounds.Top);
        cell->SetBounds(bounds);
        cell->SetClipChildren(true);
      },
      [&] { FContainerCell = container; });
}

// Text

void TdxPrintingDocumentExporter::ExportTextBrick(TdxBox* ABox, const String& AText) {
  if (FContainerCell == nullptr || ABox == nullptr || AText.empty()) return;
  const TRect rect = GetDrawingBounds(ABox->Bounds());
  // Tested on the box's own bounds, before the shift by the font's free space below.
  if (!IsBoundsVisible(rect)) return;
  const TdxFontInfo& font = ABox->GetFontInfo(PieceTable());
  auto brick = std::make_unique<TdxOfficeTextBrick>();
  // The platform's measurer keeps sizes, no glyph runs: the brick prints its text.
  brick->SetText(AText);
  // Top and bottom move down by the same amount, so the height stays: with a free space of 3, a
  // box from 10 to 30 prints from 13 to 33.
  brick->SetBounds({rect.Left, rect.Top + font.Free(), rect.Right, rect.Bottom + font.Free()});
  // The background behind the box takes part in the choice of colour, so fills must have been
  // recorded with SetBackColor before the text over them is exported.
  const TdxAlphaColor color = ABox->GetActualForeColor(PieceTable(), TextColors(), GetActualBackColor(rect));
  brick->SetColor(color);
  // The report's canvas takes sizes in points and maps them through its own resolution, whatever
  // the layout unit.
  int32_t fontIndex = -1;
  if (FLink != nullptr) {
    // The colour is part of a report font, so the same font in black and in red needs two entries.
    // The cache saves measuring the size and calling AddFont again for every box of text.
    const std::pair<const TdxFontInfo*, TdxAlphaColor> key{&font, color};
    const auto known = FReportFonts.find(key);
    if (known != FReportFonts.end()) {
      fontIndex = known->second;
    } else {
      const double points = font.SizeInPoints();
      fontIndex =
          FLink->AddFont({font.Name(), color, static_cast<float>(points), font.Bold(), font.Italic()});
      FReportFonts.emplace(key, fontIndex);
    }
  }
  // Stays -1 when there is no link to register a font with.
  brick->SetFontIndex(fontIndex);
  FContainerCell->AddDataItem(std::move(brick));
}

void TdxPrintingDocumentExporter::ExportLayoutDependentTextBox(TdxLayoutDependentTextBox* ABox) {
  ExportTextBrick(ABox, GetBoxText(ABox));
}

void TdxPrintingDocumentExporter::ExportNumberingListBox(TdxNumberingListBox* ABox) {
  ExportTextBrick(ABox, GetBoxText(ABox));
}

void TdxPrintingDocumentExporter::ExportLineNumberBox(TdxLineNumberBox* ABox) {
  ExportTextBrick(ABox, GetBoxText(ABox));
}

void TdxPrintingDocumentExporter::ExportTabSpaceBox(TdxTabSpaceBox* ABox) {
  // A tab prints only through its leader characters; a plain tab is just the gap between its
  // neighbours.
  if (ABox->TabInfo().Leader() != TdxRichEditTabLeaderType::None)
    ExportTextBrick(ABox, GetTabLeaderText(ABox));
}

// Underlines and strikeouts

void TdxPrintingDocumentExporter::ExportCharacterLineBrick(TdxUnderlineBox* ALineBox, bool AStrikeout) {
  // The box at the line's start anchor decides the kind and the colour for the whole line, even if
  // the line runs on under further boxes.
  TdxBox* box = GetRowBox(CurrentRow(), ALineBox->StartAnchorIndex());
  auto* model = dynamic_cast<TdxDocumentModel*>(DocumentModel());
  if (box == nullptr || model == nullptr || FContainerCell == nullptr) return;
  const TdxAlphaColor back = GetActualBackColor(GetDrawingBounds(ALineBox->UnderlineBounds()));
  std::unique_ptr<TdxLineBrick> brick;
  TRect r;
  float penOffset = 0;
  TdxAlphaColor color;
  if (AStrikeout) {
    const TdxRichEditStrikeoutType type = box->GetFontStrikeoutType(PieceTable());
    brick = TdxLineBrick::CreateStrikeoutBrick(ReportStrikeoutKind(type));
    color = box->GetActualStrikeoutColor(PieceTable(), TextColors(), back);
    TdxStrikeout* line = model->StrikeoutRepository()->GetPatternLineByType(type);
    // A type without a pattern line in the repository has no bounds to compute, so nothing prints
    // and the brick is dropped.
    if (line == nullptr) return;
    r = line->CalcLineBounds(ALineBox->UnderlineBounds(), ALineBox->UnderlineThickness());
    penOffset =
        line->CalcLinePenVerticalOffset(TRectF{static_cast<float>(r.Left), static_cast<float>(r.Top),
                                               static_cast<float>(r.Right), static_cast<float>(r.Bottom)});
  } else {
    const TdxRichEditUnderlineType type = box->GetFontUnderlineType(PieceTable());
    brick = TdxLineBrick::CreateUnderlineBrick(ReportUnderlineKind(type), true);
    color = box->GetActualUnderlineColor(PieceTable(), TextColors(), back);
    TdxUnderline* line = model->UnderlineRepository()->GetPatternLineByType(type);
    if (line == nullptr) return;
    r = line->CalcLineBounds(ALineBox->UnderlineBounds(), ALineBox->UnderlineThickness());
    penOffset =
        line->CalcLinePenVerticalOffset(TRectF{static_cast<float>(r.Left), static_cast<float>(r.Top),
                                               static_cast<float>(r.Right), static_cast<float>(r.Bottom)});
  }
  // The pattern line gives the vertical position; the horizontal extent comes from the clip
  // bounds.
  r.Left = ALineBox->ClipBounds().Left;
  r.Right = ALineBox->ClipBounds().Right;
  // The size of one screen pixel in layout units, used below as the smallest step and as the unit
  // of the line's pattern.
  const int32_t pixel =
      model->LayoutUnitConverter()->PixelsToLayoutUnits(1, static_cast<float>(platform::ScreenLogicalDpi()));
  auto offset = static_cast<int32_t>(std::trunc(penOffset));
  // A small shift is raised to a full pixel so that it remains visible. If a pixel is 3 units, a
  // shift of 2 becomes 3, a shift of 5 stays 5, and 0 stays 0.
  if (offset != 0 && offset <= pixel) offset = pixel;
  // Both edges move together, so the height read in the next step is still the calculated one.
  r.Top += offset;
  r.Bottom += offset;
  r.Bottom = r.Top + std::max<int32_t>(r.Height(), pixel * brick->PatternSize());
  AddLineBrick(std::move(brick), GetDrawingBounds(r), color);
}

void TdxPrintingDocumentExporter::ExportUnderlineBox(TdxUnderlineBox* AUnderlineBox) {
  ExportCharacterLineBrick(AUnderlineBox, false);
}

void TdxPrintingDocumentExporter::ExportStrikeoutBox(TdxUnderlineBox* AStrikeoutBox) {
  ExportCharacterLineBrick(AStrikeoutBox, true);
}

void TdxPrintingDocumentExporter::ExportHighlightArea(const TdxHighlightArea& AArea) {
  PrintRectangle(AArea.Color(), GetDrawingBounds(AArea.GetBounds()));
}

// Pictures, shapes, text boxes and frames

void TdxPrintingDocumentExporter::ExportImageBrick(const TdxOfficeImage* AImage, const TRect& ABounds) {
  // ABounds are already drawing bounds. Off-page pictures are left out before their data is read
  // or encoded, which is the costly part.
  if (AImage == nullptr || FContainerCell == nullptr || !IsBoundsVisible(ABounds)) return;
  std::vector<uint8_t> png;
  try {
    // A photograph keeps its own bytes, so that a PDF stores it as the JPEG it is; every other
    // kind prints from PNG, without loss.
    png = AImage->RawFormat() == TdxOfficeImageFormat::Jpeg ? AImage->StoredBytes()
                                                            : TdxPainter::GetPngBytes(*AImage);
  } catch (const platform::Exception&) {
    return;  // a picture whose data is broken is left off the paper, not the whole print
  }
  auto brick = std::make_unique<TdxOfficeImageBrick>(std::move(png), 0xFFFFFFFF);
  brick->SetBounds(ABounds);
  FContainerCell->AddDataItem(std::move(brick));
}

void TdxPrintingDocumentExporter::ExportInlinePictureBox(TdxInlinePictureBox* ABox) {
  // The box only knows its place; the image is taken from the run it was laid out from. A run of
  // another type prints nothing.
  auto* run = dynamic_cast<TdxInlinePictureRun*>(ABox->GetRun(PieceTable()));
  if (run == nullptr) return;
  ExportImageBrick(run->Image(), GetDrawingBounds(ABox->Bounds()));
}

void TdxPrintingDocumentExporter::ExportFloatingObjectPicture(TdxFloatingObjectBox* ABox,
                                                              TdxOfficeImageReference* AImage) {
  ExportImageBrick(AImage, GetDrawingBounds(ABox->Bounds()));
}

// Draws a turned box into an upright picture that encloses it. Returns -1 when nothing was added
// and the caller must use the inherited way, and otherwise 1 or 0, the screen exporter's own
// answer, with the picture already in the container. Both overloads of ExportRotatedContent rely
// on this.
template <class TBox>
int32_t TdxPrintingDocumentExporter::ExportRotatedContentAsPicture(TBox* ABox) {
  auto* model = dynamic_cast<TdxDocumentModel*>(DocumentModel());
  if (model == nullptr || FContainerCell == nullptr) return -1;
  const float angle = model->GetBoxEffectiveRotationAngleInDegrees(*ABox);
  // Upright boxes stay real text and rectangles; only turned ones are worth turning into pixels.
  if (TdxPainter::IsUprightAngle(angle)) return -1;
  const TRect box = ABox->Bounds();
  // The box turned about its centre, and the rectangle that encloses it.
  TdxTransformMatrix matrix = TdxTransformMatrix::Rotation(angle);
  const double cx = box.Left + box.Width() / 2.0, cy = box.Top + box.Height() / 2.0;
  // The shift that keeps the centre in place. With a centre of 100,50 and a quarter turn of M11 0,
  // M12 1, M21 -1, M22 0, the turn alone gives -50,100; Dx 150 and Dy -50 bring it back to 100,50.
  matrix.Dx = cx - (matrix.M11 * cx + matrix.M21 * cy);
  matrix.Dy = cy - (matrix.M12 * cx + matrix.M22 * cy);
  const TRect enclosing = TdxScreenBoxMeasurer::CalculateRotatedBoundingRect(box, matrix);
  // One picture pixel per layout unit: the picture has the layout's resolution.
  const int32_t width = std::max(1, enclosing.Width()), height = std::max(1, enclosing.Height());
  constexpr int32_t MaxSide = 16384;
  // Checked before the canvas is created, as its memory grows with the product of the sides. A
  // larger box is left to the inherited export.
  if (width > MaxSide || height > MaxSide) return -1;
  const float dpi = model->LayoutUnitConverter()->Dpi();
  std::unique_ptr<platform::ImageCanvas> canvas = platform::ImageCanvas::Create(width, height, dpi);
  bool result = false;
  {
    TdxPainter painter(canvas.get());
    // The box centred in the picture.
    const int32_t dx = (width - box.Width()) / 2 - box.Left, dy = (height - box.Height()) / 2 - box.Top;
    TdxGraphicsDocumentLayoutExporter exporter(DocumentModel(), TextColors(),
                                               TRect{dx, dy, dx + width, dy + height}, nullptr, &painter);
    exporter.SetDrawInactivePieceTableWithDifferentColor(false);
    // Boxes look up their runs and fonts through the piece table, so the helper must use the one
    // that is current here, which inside a text box is not the main one.
    exporter.SetPieceTable(PieceTable());
    result = exporter.ExportRotatedContent(ABox);
  }
  platform::Bitmap bitmap;
  bitmap.Width = width;
  bitmap.Height = height;
  bitmap.DpiX = bitmap.DpiY = dpi;
  bitmap.Pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  // Copies row by row: in a picture 100 wide, the pixel at x 3, y 2 goes to index 203. The painter
  // and the exporter have ended by now, so the drawing is complete.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      bitmap.Pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          canvas->Pixel(x, y);
  auto brick = std::make_unique<TdxOfficeImageBrick>(
      platform::EncodeBitmap(bitmap, platform::PictureKind::Png), 0xFFFFFFFF);
  // The enclosing rectangle, not the box, since the picture already contains the turn.
  brick->SetBounds(GetDrawingBounds(enclosing));
  FContainerCell->AddDataItem(std::move(brick));
  return result ? 1 : 0;
}

// Prints the whole shape as a picture, for geometries that rectangle bricks cannot form. Unlike
// the rotated case it has no second way: when the picture would be too large, nothing is printed
// for the shape.
void TdxPrintingDocumentExporter::ExportShapeOutlineAsPicture(TdxFloatingObjectBox* ABox, TdxShape* AShape) {
  auto* model = dynamic_cast<TdxDocumentModel*>(DocumentModel());
  if (model == nullptr || FContainerCell == nullptr) return;
  // The screen painter draws the outline into a picture of the box at the layout's resolution,
  // with a margin for the arrowheads of a line, which reach past its box.
  const TRect box = ABox->Bounds();
  const float dpi = model->LayoutUnitConverter()->Dpi();
  // A quarter of an inch on each side: at 300 units to the inch the margin is 75, and a box 400
  // wide gets a picture 550 wide.
  const int32_t margin = static_cast<int32_t>(dpi / 4);
  const int32_t width = std::max(1, box.Width()) + 2 * margin,
                height = std::max(1, box.Height()) + 2 * margin;
  constexpr int32_t MaxSide = 16384;
  if (width > MaxSide || height > MaxSide) return;
  std::unique_ptr<platform::ImageCanvas> canvas = platform::ImageCanvas::Create(width, height, dpi);
  {
    TdxPainter painter(canvas.get());
    // Puts the box's top left corner at margin, margin inside the picture.
    const int32_t dx = margin - box.Left, dy = margin - box.Top;
    TdxGraphicsDocumentLayoutExporter exporter(DocumentModel(), TextColors(),
                                               TRect{dx, dy, dx + width, dy + height}, nullptr, &painter);
    exporter.SetDrawInactivePieceTableWithDifferentColor(false);
    exporter.SetPieceTable(PieceTable());
    exporter.ExportFloatingObjectShape(ABox, AShape);
  }
  platform::Bitmap bitmap;
  bitmap.Width = width;
  bitmap.Height = height;
  bitmap.DpiX = bitmap.DpiY = dpi;
  bitmap.Pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      bitmap.Pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          canvas->Pixel(x, y);
  auto brick =
      std::make_unique<TdxOfficeImageBrick>(platform::EncodeBitmap(bitmap, platform::PictureKind::Png), 0);
  // Measured from the box's corner with the picture's own size, not from its right and bottom
  // edges. A level line with a box of height 0 was drawn as 1 high, and this keeps one pixel to
  // one unit there too.
  brick->SetBounds(GetDrawingBounds(
      TRect{box.Left - margin, box.Top - margin, box.Left - margin + width, box.Top - margin + height}));
  FContainerCell->AddDataItem(std::move(brick));
}

bool TdxPrintingDocumentExporter::ExportRotatedContent(TdxFloatingObjectBox* ABox) {
  const int32_t printed = ExportRotatedContentAsPicture(ABox);
  // Either answer from 0 up means that the picture is in place, so the inherited export must not
  // run and print the content twice.
  if (printed >= 0) return printed > 0;
  return TdxBoundedDocumentLayoutExporter::ExportRotatedContent(ABox);
}

bool TdxPrintingDocumentExporter::ExportRotatedContent(TdxParagraphFrameBox* AFrame) {
  const int32_t printed = ExportRotatedContentAsPicture(AFrame);
  if (printed >= 0) return printed > 0;
  return TdxBoundedDocumentLayoutExporter::ExportRotatedContent(AFrame);
}

void TdxPrintingDocumentExporter::ExportFloatingObjectShape(TdxFloatingObjectBox* ABox, TdxShape* AShape) {
  if (AShape == nullptr) return;
  // Only a rectangle can be put together from fill and strip bricks, which stay sharp at any
  // printer resolution.
  if (AShape->Geometry() != TdxShapeGeometryType::Rectangle) {
    ExportShapeOutlineAsPicture(ABox, AShape);
    return;
  }
  const TRect content = GetDrawingBounds(ABox->ContentBounds());
  PrintRectangle(AShape->FillColor(), content);
  TdxFloatingObjectAnchorRun* run = ABox->GetFloatingObjectRun();
  // A negative pen width stands for no outline. A width of 0 goes on and is drawn as thin strips.
  if (run == nullptr || GetShapeOutlinePenWidth(run, ABox) < 0) return;
  const TRect box = GetDrawingBounds(ABox->Bounds());
  // The outline is the ring between the box and its content; a strip of no size is one unit.
  auto strip = [&](TRect R) {
    if (R.Right <= R.Left) R.Right = R.Left + 1;
    if (R.Bottom <= R.Top) R.Bottom = R.Top + 1;
    PrintRectangle(AShape->OutlineColor(), R);
  };
  // The left and right strips take the full height with the corners, and the other two fit between
  // them, so no part is painted twice. A box of 0, 0, 100, 60 with content 5, 5, 95, 55 gives a
  // left strip of 0, 0, 5, 60 and a top strip of 5, 0, 95, 5.
  strip({box.Left, box.Top, content.Left, box.Bottom});
  strip({content.Left, box.Top, content.Right, content.Top});
  strip({content.Right, box.Top, box.Right, box.Bottom});
  strip({content.Left, content.Bottom, content.Right, box.Bottom});
}

void TdxPrintingDocumentExporter::ExportOwnLayoutPage(TdxDocumentLayout* ALayout,
                                                      TdxCustomPieceTable* APieceTable) {
  // A text box or frame has a single page to show; only the first page of its layout is exported.
  if (ALayout == nullptr || ALayout->Pages().Count() == 0) return;
  TdxCustomPieceTable* oldPieceTable = PieceTable();
  SetPieceTable(APieceTable);
  // A counter and not a flag, because a text box may hold another box with its own layout; leaving
  // the inner one must not end the outer one.
  ++FOwnLayoutDepth;
  platform::TryFinally([&] { ExportPage(ALayout->Pages()[0]); },
                       [&] {
                         --FOwnLayoutDepth;
                         SetPieceTable(oldPieceTable);
                       });
}

void TdxPrintingDocumentExporter::ExportFloatingObjectTextBox(TdxFloatingObjectBox* ABox,
                                                              TdxTextBoxFloatingObjectContent* AContent,
                                                              TdxDocumentLayout* ALayout) {
  if (AContent == nullptr) return;
  // Automatic text colours contrast with the shape's fill, as on the screen.
  TdxFloatingObjectAnchorRun* run = ABox->GetFloatingObjectRun();
  // A box without a run or a shape has no fill, shown by 0.
  const TdxAlphaColor fill = run != nullptr && run->Shape() != nullptr ? run->Shape()->FillColor() : 0;
  const TRect content = GetDrawingBounds(ABox->ContentBounds());
  TdxOfficeBrick* container = FContainerCell;
  // The box's text goes into a cell of its own, cut at the box's content bounds as the screen
  // cuts it: a box of fixed size keeps the lines that overflow it off the body. The cell is one
  // of the container's items in their order, so that what prints after the box still covers it.
  TdxOfficeBrick* cell = nullptr;
  if (container != nullptr) {
    auto own = std::make_unique<TdxOfficeBrick>();
    // The cell covers the container while the text is exported, because the text's bounds are
    // still in the container's coordinates; it shrinks to the content bounds afterwards.
    own->SetBounds({0, 0, container->Bounds().Width(), container->Bounds().Height()});
    cell = container->AddDataItem(std::move(own));
    FContainerCell = cell;
  }
  // The box's fill counts as background only for its own text. The layer is taken off again in the
  // final step, so body text after the box does not pick its colour against this fill.
  PushBackgroundLayer();
  platform::TryFinally(
      [&] {
        SetBackColor(fill, content);
        // Uses the text box's own piece table, since its runs are not those of the text around it.
        ExportOwnLayoutPage(ALayout, AContent->StoryTextBox()->PieceTable());
        if (cell == nullptr) return;
        cell->OffsetContent(-content.Left, -content.Top);
        cell->SetBounds(content);
        cell->SetClipChildren(true);
      },
      [&] {
        PopBackgroundLayer();
        FContainerCell = container;
      });
}

void TdxPrintingDocumentExporter::ExportParagraphFrameShape(TdxParagraphFrameBox* AFrame) {
  // When the frame has a layout of its own, that method has done the work, and going on would
  // shade the frame twice.
  if (ExportParagraphFrameShapeWithLayout(AFrame)) return;
  // Without a layout of its own the frame prints its paragraph's shading over its bounds.
  auto& paragraph = const_cast<TdxParagraph&>(AFrame->GetParagraph());
  const TdxAlphaColor color = paragraph.MergedParagraphFormatting().BackColor();
  const TRect bounds = GetDrawingBounds(AFrame->Bounds());
  // Recorded before the text is exported, so that automatic text colours contrast with the
  // shading. The rectangle goes in before the borders, which are drawn over it.
  SetBackColor(color, bounds);
  PrintRectangle(color, bounds);
  DrawParagraphBorderBox(AFrame);
}

void TdxPrintingDocumentExporter::ExportParagraphFrameTextBox(TdxParagraphFrameBox*,
                                                              TdxDocumentLayout* ALayout) {
  // A frame's paragraphs belong to the piece table that is already current, so the same one is
  // passed on; the depth still has to rise to keep the frame off a new report page.
  ExportOwnLayoutPage(ALayout, PieceTable());
}

// Tables

void TdxPrintingDocumentExporter::ExportTableCell(TdxTableCellViewInfo* ACell) {
  // The background goes in first, so that nested tables and text print over it. A view without a
  // model cell has no colour of its own, but its inner tables are still visited.
  if (ACell->Cell() != nullptr) {
    // Only 0 means no colour for a cell: a white cell on a coloured page prints white.
    const TdxAlphaColor color = ACell->Cell()->GetActualBackgroundColor();
    if (color != 0 && FContainerCell != nullptr) {
      auto brick = std::make_unique<TdxOfficeRectBrick>(color);
      brick->SetBounds(GetDrawingBounds(ACell->GetBackgroundBounds()));
      FContainerCell->AddDataItem(std::move(brick));
    }
  }
  // The tables in the cell, each with the tables nested in its own cells.
  for (TdxTableViewInfo* table : ACell->InnerTables()) table->ExportBackground(*this);
}

void TdxPrintingDocumentExporter::ExportTableRow(TdxTableRowViewInfoBase* ARow) {
  // Asks the screen exporter for the colour, so rows are shaded on paper by the same rule as on
  // screen.
  PrintRectangle(TdxGraphicsDocumentLayoutExporter::GetActualBackgroundColor(ARow),
                 GetDrawingBounds(ARow->GetBounds()));
}

void TdxPrintingDocumentExporter::ExportTableBorder(TdxTableBorderViewInfoBase* ABorder,
                                                    const TRect& ACellBounds) {
  const TdxBorderInfo* border = ABorder->Border();
  if (border == nullptr) return;
  // Declared before the painter, which draws through it, so it is destroyed after the painter.
  TdxPrinterPainterWrapper wrapper(this);
  std::unique_ptr<TdxTableBorderPainter> painter =
      CreateTableBorderPainter(*border, ABorder->Converter(), wrapper, GetTableBorderLine(border->Style()));
  // A border without a painter for its style draws nothing. The drawing itself comes back to this
  // exporter through the wrapper, as line bricks or filled rectangles.
  if (painter) painter->DrawBorder(*ABorder, GetDrawingBounds(ACellBounds));
}

void TdxPrintingDocumentExporter::ExportTableBorderCorner(TdxCornerViewInfoBase* ACorner, int32_t X,
                                                          int32_t Y) {
  // The corner type for no line is sorted out here, so only corners with something to draw reach
  // the painter.
  if (ACorner == nullptr || dynamic_cast<TdxNoneLineCornerViewInfo*>(ACorner) != nullptr) return;
  TdxPrinterPainterWrapper wrapper(this);
  TdxTableCornerPainter painter;
  // A rectangle without size carries the point through GetDrawingBounds, so corners follow the
  // same mapping as the borders they join.
  const TRect at = GetDrawingBounds(TRect{X, Y, X, Y});
  painter.DrawCorner(wrapper, static_cast<float>(at.Left), static_cast<float>(at.Top), *ACorner);
}
