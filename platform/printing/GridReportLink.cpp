/*
 * Turns a grid into a paged report in two stages. CreateReport first has BuildSection fill a fresh
 * cell store through the overridable grid queries, measure the texts and cut the store into strips
 * and page records. When the sections are built and the total is known, RenderPages places scaled
 * windows onto the stores, plus header and footer lines, on report pages. A page copies no cells:
 * its windows point into the section's store, which the report therefore keeps alive. Cells refer
 * to fonts by index into one pool shared by the sections, so that pool has to stay in order from
 * building to drawing.
 */
#include "platform/printing/GridReportLink.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "platform/graphics/Canvas.h"
#include "platform/printing/PrintingTexts.h"

namespace {

platform::CanvasFont GridCanvasFont(const TdxReportFont& AFont) {
  platform::CanvasFont font;
  font.Name = AFont.Name;
  font.SizeInPoints = AFont.Size;
  font.Bold = AFont.Bold;
  font.Italic = AFont.Italic;
  return font;
}

// Draws one text line as a run of the report's font at ATopLeft.
void DrawGridTextLine(platform::Canvas& ACanvas, const TdxReportFont& AFont, const String& AText,
                      const TRect& ABounds) {
  // The run points at the caller's string rather than holding a copy, so AText has to outlive the
  // draw call.
  platform::CanvasTextRun run;
  run.Text = &AText;
  run.FontName = AFont.Name;
  run.SizeInPoints = AFont.Size;
  run.Bold = AFont.Bold;
  run.Italic = AFont.Italic;
  ACanvas.DrawTextRun(run, AFont.Color, ABounds);
}

// CR, LF and CR LF each end one line, so "a\r\nb" gives "a" and "b". Empty text gives one empty
// line, and a break at the end gives an empty last line.
std::vector<String> SplitGridLines(const String& AText) {
  std::vector<String> lines;
  String line;
  for (size_t i = 0; i < AText.size(); ++i) {
    const Char ch = AText[i];
    if (ch == u'\r' || ch == u'\n') {
      lines.push_back(line);
      line.clear();
      // Steps over the LF of a CR LF pair; otherwise the pair would count as two breaks and add a
      // blank line.
      if (ch == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n') ++i;
    } else {
      line += ch;
    }
  }
  lines.push_back(line);
  return lines;
}

// A window of the grid placed on a page: the grid area ASource drawn at the page position
// ADest, scaled by AScale (percent) and clipped to its place.
class TdxReportGridWindow : public TdxReportItem {
 public:
  // The bounds are rounded outward so that they cover the scaled area: a left of 10.5 with a
  // source 101 wide at 50 % ends at 61.0, and a left of 10.7 gives whole bounds from 10 to 62.
  TdxReportGridWindow(const TdxReportCells* ACells, const TRect& ASource, const TPointF& ADest,
                      int32_t AScale, bool ATail)
      : FCells(ACells), FSource(ASource), FDest(ADest), FScale(AScale), FTail(ATail) {
    const float k = AScale / 100.0f;
    SetBounds({static_cast<int32_t>(std::floor(ADest.X)), static_cast<int32_t>(std::floor(ADest.Y)),
               static_cast<int32_t>(std::ceil(ADest.X + ASource.Width() * k)),
               static_cast<int32_t>(std::ceil(ADest.Y + ASource.Height() * k))});
  }
  const TRect& Source() const { return FSource; }
  void Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const override {
    if (AContext.Canvas == nullptr || FSource.IsEmpty()) return;
    platform::Canvas& canvas = *AContext.Canvas;
    const float k = FScale / 100.0f;
    const float x = AOrigin.X + FDest.X, y = AOrigin.Y + FDest.Y;
    // The clip is set before the transform because its rectangle is in page units, not in the grid
    // units used inside the window.
    canvas.PushClip();
    canvas.IntersectClipRect({x, y, x + FSource.Width() * k, y + FSource.Height() * k});
    const float s = canvas.WorldScale();
    const TPointF o = canvas.WorldOffset();
    // Composes with the transform in force so that the source's top left lands on (x, y). With s =
    // 1, no offset, k = 0.5, Left = 200 and x = 50, the offset is 50 - 100 = -50, and grid
    // position 200 maps to 100 - 50 = 50.
    canvas.PushWorldTransform(s * k, {o.X + s * (x - FSource.Left * k), o.Y + s * (y - FSource.Top * k)});
    // Inside the window the cells draw in their own units, where the window shows their source.
    TdxReportDrawContext context = AContext;
    context.Visible = FSource;
    try {
      if (FTail) {
        // Tail items are chosen by vertical overlap alone; one that merely touches the window's
        // top or bottom edge is left out.
        for (const auto& item : FCells->TailItems())
          if (item->Bounds().Bottom > FSource.Top && item->Bounds().Top < FSource.Bottom)
            item->Draw(context, {0, 0});
      } else {
        FCells->DrawArea(context, FSource);
      }
    } catch (...) {
      // Both pushes are undone in reverse order before the exception goes on, so the caller gets
      // its canvas back with balanced clip and transform stacks.
      canvas.PopTransform();
      canvas.PopClip();
      throw;
    }
    canvas.PopTransform();
    canvas.PopClip();
  }

 private:
  const TdxReportCells* FCells;  // not owned: the report keeps the grid alive
  TRect FSource;
  TPointF FDest;
  int32_t FScale;
  // Chooses what the window shows: the store's tail items when true, its rows and overlays when
  // false.
  bool FTail;
};

// The three sections of a page header or footer, laid on one line between the margins.
class TdxReportPageTitle : public TdxReportItem {
 public:
  TdxReportPageTitle(std::array<String, 3> ATexts, std::array<int32_t, 3> AWidths, TdxReportFont AFont)
      : FTexts(std::move(ATexts)), FWidths(AWidths), FFont(std::move(AFont)) {}
  const std::array<String, 3>& Texts() const { return FTexts; }
  void Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const override {
    // Cells fill their backgrounds in the first pass, so the title waits for the second and is
    // drawn once rather than in both.
    if (AContext.Canvas == nullptr || AContext.Stage != TdxReportRenderStage::rsSecondPass) return;
    const TRect placed = Placed(AOrigin);
    // The left section starts at the left edge, the middle one is centred by its measured width
    // and the right one ends at the right edge. Between 100 and 700, a middle width of 60 starts
    // at 370 and a right width of 80 at 620.
    const int32_t x[3] = {placed.Left, placed.Left + (placed.Width() - FWidths[1]) / 2,
                          placed.Right - FWidths[2]};
    for (size_t i = 0; i < 3; ++i) {
      if (FTexts[i].empty()) continue;
      DrawGridTextLine(*AContext.Canvas, FFont, FTexts[i],
                       {x[i], placed.Top, x[i] + FWidths[i] + 1, placed.Bottom});
    }
  }

 private:
  std::array<String, 3> FTexts;
  std::array<int32_t, 3> FWidths;
  TdxReportFont FFont;
};

// Converts a page measure to report units, rounded to the nearest: 500 at 1000 units per inch is
// half of ReportDpi. The product is taken in double so it cannot overflow 32 bits, and a unit
// count of zero or less is treated as 1 to avoid dividing by zero.
int32_t ThousandthsToReport(int32_t AValue, int32_t AUnitsPerInch) {
  return static_cast<int32_t>(std::lround(static_cast<double>(AValue) * TAbstractdxGridReportLink::ReportDpi /
                                          std::max(AUnitsPerInch, 1)));
}

}  // namespace

// TdxReportCell

void TdxReportCell::Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const {
  if (AContext.Canvas == nullptr) return;
  const TRect placed = Placed(AOrigin);
  // Fills go in the first pass, text and borders in the second. When a caller runs the first pass
  // over the whole area before the second, a neighbour's fill cannot cover text that runs out of
  // its cell.
  if (AContext.Stage == TdxReportRenderStage::rsFirstPass) {
    DrawBackground(AContext, placed);
  } else {
    DrawContent(AContext, placed);
    DrawBorders(AContext, placed);
  }
}

void TdxReportCell::DrawBackground(const TdxReportDrawContext& AContext, const TRect& ABounds) const {
  if (!FTransparent) AContext.Canvas->FillRectangle(FColor, ABounds);
}

// The base cell has no content of its own, so it shows just its fill and borders.
void TdxReportCell::DrawContent(const TdxReportDrawContext&, const TRect&) const {}

// A border is a filled strip LineWidth thick laid inside the cell's edge, so borders do not
// enlarge the area the cell takes. Two sides that meet both cover the corner.
void TdxReportCell::DrawBorders(const TdxReportDrawContext& AContext, const TRect& ABounds) const {
  platform::Canvas& canvas = *AContext.Canvas;
  const int32_t w = LineWidth;
  if (FCellSides.Contains(TdxCellSide::csLeft))
    canvas.FillRectangle(FBorderColor, {ABounds.Left, ABounds.Top, ABounds.Left + w, ABounds.Bottom});
  if (FCellSides.Contains(TdxCellSide::csTop))
    canvas.FillRectangle(FBorderColor, {ABounds.Left, ABounds.Top, ABounds.Right, ABounds.Top + w});
  if (FCellSides.Contains(TdxCellSide::csRight))
    canvas.FillRectangle(FBorderColor, {ABounds.Right - w, ABounds.Top, ABounds.Right, ABounds.Bottom});
  if (FCellSides.Contains(TdxCellSide::csBottom))
    canvas.FillRectangle(FBorderColor, {ABounds.Left, ABounds.Bottom - w, ABounds.Right, ABounds.Bottom});
}

// TdxReportCellString

void TdxReportCellString::Measure(platform::Canvas& ACanvas, const std::vector<TdxReportFont>& AFonts) {
  // Starting from nothing makes a repeated measurement replace the old lines. Empty text or a font
  // index outside the pool leaves no lines, and DrawText then draws nothing.
  FLines.clear();
  FLineHeight = 0;
  if (FText.empty() || FFontIndex < 0 || FFontIndex >= static_cast<int32_t>(AFonts.size())) return;
  const platform::CanvasFont font = GridCanvasFont(AFonts[static_cast<size_t>(FFontIndex)]);
  FLineHeight = ACanvas.TextLineHeight(font);
  // Kept at 1 or more, so a cell narrower than its two margins still wraps against a positive
  // width.
  const int32_t available = std::max(Bounds().Width() - 2 * TextMargin, 1);
  for (const String& paragraph : SplitGridLines(FText)) {
    // Without wrapping, the breaks written in the text still separate lines; they are just not
    // split further.
    if (!FMultiline) {
      FLines.push_back({paragraph, ACanvas.TextWidth(paragraph, font)});
      continue;
    }
    // Words are kept whole on a line while they fit; a word wider than the cell stands alone.
    String line;
    size_t start = 0;
    // The test includes the end position so that an empty paragraph goes through once and leaves
    // an empty line, which keeps its height in the text block.
    while (start <= paragraph.size()) {
      size_t end = paragraph.find(u' ', start);
      if (end == String::npos) end = paragraph.size();
      const String word = paragraph.substr(start, end - start);
      const String candidate = line.empty() ? word : line + u' ' + word;
      // The first word of a line is taken without a width test, so a word too wide for the cell
      // cannot stall the loop. If 50 is available, "aa bb" takes 45 and "aa bb cc" takes 70, the
      // lines are "aa bb" and "cc".
      if (!line.empty() && ACanvas.TextWidth(candidate, font) > available) {
        FLines.push_back({line, ACanvas.TextWidth(line, font)});
        line = word;
      } else {
        line = candidate;
      }
      // Steps over the space. After the last word, end is the paragraph's size, so start passes it
      // and the loop ends.
      start = end + 1;
    }
    // The line still being filled when the words run out has not been stored yet.
    FLines.push_back({line, ACanvas.TextWidth(line, font)});
  }
}

// Paginate uses this to drop blank pages. A transparent cell without text reports an empty
// rectangle, even if it has borders, so borders alone do not cause a page to print.
TRect TdxReportCellString::InkBounds() const {
  return !FText.empty() || !Transparent() ? Bounds() : TRect{0, 0, 0, 0};
}

// DrawArea also reads this rectangle as the sideways reach of the text, so changing it affects
// which windows draw the cell as well as where the text sits.
TRect TdxReportCellString::TextBounds(const TRect& ABounds) const {
  return {ABounds.Left + TextMargin, ABounds.Top + TextMargin / 2, ABounds.Right - TextMargin,
          ABounds.Bottom - TextMargin / 2};
}

void TdxReportCellString::DrawContent(const TdxReportDrawContext& AContext, const TRect& ABounds) const {
  DrawText(AContext, TextBounds(ABounds));
}

// Relies on the lines and line height left by Measure; a cell that was not measured draws no text.
// The font index is checked again because the pool here comes from the context, not from the
// measuring call.
void TdxReportCellString::DrawText(const TdxReportDrawContext& AContext, const TRect& ATextBounds) const {
  if (FLines.empty() || AContext.Fonts == nullptr || FFontIndex < 0 ||
      FFontIndex >= static_cast<int32_t>(AContext.Fonts->size()))
    return;
  const TdxReportFont& font = (*AContext.Fonts)[static_cast<size_t>(FFontIndex)];
  const int32_t total = FLineHeight * static_cast<int32_t>(FLines.size());
  int32_t y = ATextBounds.Top;
  // The lines are placed as one block, and taDistributeY is handled as centring. A block taller
  // than its area sticks out evenly: 30 in a height of 20 starts 5 above the top.
  switch (FTextAlignY) {
    case TcxTextAlignY::taTop:
      break;
    case TcxTextAlignY::taCenterY:
    case TcxTextAlignY::taDistributeY:
      y = ATextBounds.Top + (ATextBounds.Height() - total) / 2;
      break;
    case TcxTextAlignY::taBottom:
      y = ATextBounds.Bottom - total;
      break;
  }
  for (const TdxReportTextLine& line : FLines) {
    // Alignments other than right and centre keep this left start.
    int32_t x = ATextBounds.Left;
    if (FTextAlignX == TcxTextAlignX::taRight)
      x = ATextBounds.Right - line.Width;
    else if (FTextAlignX == TcxTextAlignX::taCenterX)
      x = ATextBounds.Left + (ATextBounds.Width() - line.Width) / 2;
    if (!line.Text.empty())
      DrawGridTextLine(*AContext.Canvas, font, line.Text, {x, y, x + line.Width + 1, y + FLineHeight});
    // Blank lines are not drawn but still move the position down, so blank lines in the text keep
    // their space.
    y += FLineHeight;
  }
}

// TdxReportCells

TdxReportCellString* TdxReportCells::GetCell(int32_t ACol, int32_t ARow) const {
  // Positions count the shown columns and rows in the store, not those of the source grid. Outside
  // the range the result is null; otherwise the row keeps ownership of the cell returned.
  if (ARow < 0 || ARow >= RowCount()) return nullptr;
  const auto& cells = FRows[static_cast<size_t>(ARow)].Cells;
  if (ACol < 0 || ACol >= static_cast<int32_t>(cells.size())) return nullptr;
  return cells[static_cast<size_t>(ACol)].get();
}

// AIndex is the column's number in the source grid, while the result is its position in the store.
// The three vectors must grow together, as one position reads from each of them.
int32_t TdxReportCells::AppendColumn(int32_t AIndex, int32_t AWidth) {
  const int32_t left = Width();
  FColIndexes.push_back(AIndex);
  FColLefts.push_back(left);
  FColWidths.push_back(AWidth);
  return ColCount() - 1;
}

// With rows 20 high at 0, 20 and 40 and an area starting at 25, the search skips the row ending at
// 20 and starts at the one ending at 40. The walk stops at the first row whose top reaches the
// area's bottom, so a page costs little even in a long grid.
void TdxReportCells::DrawArea(const TdxReportDrawContext& AContext, const TRect& ASource) const {
  // Rows are in order of their tops: the first that ends below the area's top starts the walk.
  auto row = std::upper_bound(
      FRows.begin(), FRows.end(), ASource.Top,
      [](int32_t ATop, const TdxReportGridRow& ARow) { return ATop < ARow.Top + ARow.Height; });
  for (; row != FRows.end() && row->Top < ASource.Bottom; ++row)
    for (const auto& cell : row->Cells) {
      // Text may run out of its cell, so the drawing reach decides, not the cell alone.
      // A cell outside is not drawn at all: a clipped text would still be in a PDF's text.
      const TRect reach = cell->TextBounds(cell->Bounds());
      const int32_t left = std::min(reach.Left, cell->Bounds().Left);
      const int32_t right = std::max(reach.Right, cell->Bounds().Right);
      if (right > ASource.Left && left < ASource.Right) cell->Draw(AContext, {0, 0});
    }
  // Overlays come after the cells and so lie over them within a pass. The comparisons include the
  // edges, so an overlay of no width or height lying exactly on the window's border is still
  // drawn.
  for (const auto& item : FOverlays) {
    const TRect& b = item->Bounds();
    if (b.Right >= ASource.Left && b.Left <= ASource.Right && b.Bottom >= ASource.Top &&
        b.Top <= ASource.Bottom)
      item->Draw(AContext, {0, 0});
  }
}

void TdxReportCells::Clear() {
  FColIndexes.clear();
  FColLefts.clear();
  FColWidths.clear();
  FRows.clear();
  FOverlays.clear();
  FTailItems.clear();
  // These count leading entries of the columns and rows just removed, so they have to be reset
  // with them.
  FFixedColCount = FFixedRowCount = 0;
}

// Placeholders

String dxPSExpandPlaceholders(const String& ASection, const TdxPSPlaceholderValues& AValues) {
  // Decimal digits and the minus sign are plain ASCII, so widening them one character at a time
  // gives the right text.
  auto number = [](int32_t AValue) {
    const std::string digits = std::to_string(AValue);
    return String(digits.begin(), digits.end());
  };
  // The entries are tried in order and the first match wins. For page 3 of 12, PageOfPages becomes
  // "3 of 12".
  const std::pair<const char16_t*, String> table[] = {
      {dxPSPlaceholders::PageOfPages, number(AValues.PageNumber) + u" of " + number(AValues.TotalPages)},
      {dxPSPlaceholders::PageNumber, number(AValues.PageNumber)},
      {dxPSPlaceholders::TotalPages, number(AValues.TotalPages)},
      {dxPSPlaceholders::DateTimePrinted, AValues.Date + u' ' + AValues.Time},
      {dxPSPlaceholders::DatePrinted, AValues.Date},
      {dxPSPlaceholders::TimePrinted, AValues.Time},
      {dxPSPlaceholders::UserName, AValues.UserName},
      {dxPSPlaceholders::MachineName, AValues.MachineName},
  };
  String result;
  for (size_t i = 0; i < ASection.size();) {
    bool replaced = false;
    if (ASection[i] == u'[')
      for (const auto& [name, value] : table) {
        const String key(name);
        if (ASection.compare(i, key.size(), key) == 0) {
          // The value goes straight to the result and the scan resumes after the placeholder, so a
          // user name that happens to contain placeholder text is printed as it is.
          result += value;
          i += key.size();
          replaced = true;
          break;
        }
      }
    // Copies ordinary characters, and also a bracket that starts no known placeholder, so unknown
    // names stay visible in the text.
    if (!replaced) result += ASection[i++];
  }
  return result;
}

// TAbstractdxGridReportLink

TAbstractdxGridReportLink::TAbstractdxGridReportLink(platform::Canvas* AMeasureCanvas)
    : FMeasureCanvas(AMeasureCanvas), FReportCells(std::make_shared<TdxReportCells>()) {}

TAbstractdxGridReportLink::~TAbstractdxGridReportLink() = default;

// The name is bounded before the search, so that the font is compared in the same form as the
// stored ones. Fonts are only appended while sections are built, which keeps the indexes already
// given to cells valid; CreateReport empties the pool at the start.
int32_t TAbstractdxGridReportLink::AddFont(const TdxReportFont& AFont) {
  const TdxReportFont font = AFont.WithBoundedName();
  const auto found = std::find(FFonts.begin(), FFonts.end(), font);
  if (found != FFonts.end()) return static_cast<int32_t>(found - FFonts.begin());
  FFonts.push_back(font);
  return static_cast<int32_t>(FFonts.size()) - 1;
}

// The two arguments are the source grid's column and row. An override can use them to return its
// own kind of cell.
std::unique_ptr<TdxReportCellString> TAbstractdxGridReportLink::CreateCell(int32_t, int32_t) {
  return std::make_unique<TdxReportCellString>();
}

// Appends to the store without clearing it, so it expects the fresh one that BuildSection makes.
// Columns go first, because the rows' cells need their final positions and widths.
void TAbstractdxGridReportLink::Construct() {
  TdxReportCells& cells = *FReportCells;
  const int32_t colCount = GetColCount();
  const int32_t rowCount = GetRowCount();
  const int32_t fixedCols = GetFixedColCount();
  const int32_t fixedRows = GetFixedRowCount();
  for (int32_t c = 0; c < colCount; ++c) {
    if (!IsColVisible(c)) continue;
    const int32_t width = GetColWidth(c);
    // Hidden columns and those without width get no entry, so store positions close up and
    // FColIndexes leads back to the source column.
    if (width <= 0) continue;
    cells.FColLefts.push_back(cells.Width());
    cells.FColIndexes.push_back(c);
    cells.FColWidths.push_back(width);
    // Counts the fixed columns that are shown: with two fixed columns and the first hidden, the
    // count is 1. They stay at the front of the store, where Strips expects them.
    if (c < fixedCols) ++cells.FFixedColCount;
  }
  std::vector<int32_t> rows;
  for (int32_t r = 0; r < rowCount; ++r)
    if (IsRowVisible(r) && GetRowHeight(r) > 0) rows.push_back(r);
  // The grid is dense over what is shown; a range beyond what any printer takes is refused
  // before a cell is made.
  constexpr int64_t kMaxCells = 50'000'000;
  // The product is taken in 64 bits because two 32-bit counts can overflow. 100,000 rows by 1,000
  // columns make 100 million cells and are refused.
  if (static_cast<int64_t>(rows.size()) * cells.ColCount() > kMaxCells)
    throw platform::ArgumentException(platform::GetResourceString(sdxPrintingRangeTooLarge));
  cells.FRows.reserve(rows.size());
  int32_t top = 0;
  for (int32_t r : rows) {
    TdxReportGridRow& row = cells.FRows.emplace_back();
    row.Index = r;
    row.Top = top;
    row.Height = GetRowHeight(r);
    row.Width = cells.Width();
    if (r < fixedRows) ++cells.FFixedRowCount;
    row.Cells.reserve(static_cast<size_t>(cells.ColCount()));
    for (int32_t c = 0; c < cells.ColCount(); ++c) {
      std::unique_ptr<TdxReportCellString> cell = CreateCell(cells.ColIndex(c), r);
      cell->SetBounds({cells.ColLeft(c), top, cells.ColLeft(c) + cells.ColWidth(c), top + row.Height});
      // The row is already in the store, so RowCount() - 1 is its own position. Bounds and
      // position are set before InitializeCell, which can therefore read them.
      cell->SetGridPosition(c, cells.RowCount() - 1);
      InitializeCell(*cell, cells.ColIndex(c), r);
      // Measuring comes last because it depends on the cell's text, font index and width.
      if (FMeasureCanvas != nullptr && !cell->Text().empty()) cell->Measure(*FMeasureCanvas, FFonts);
      // The cell joins its row only now, so GetCell returns null for its position while
      // InitializeCell runs on it.
      row.Cells.push_back(std::move(cell));
    }
    top += row.Height;
  }
}

// Cuts the columns or rows behind the fixed ones into runs that fit a page, given as first and
// last store positions, both included. With six columns of 100, one fixed, no titles or breaks and
// room for 350, 250 is left for data and the strips are 1-2, 3-4 and 5-5.
std::vector<std::pair<int32_t, int32_t>> TAbstractdxGridReportLink::Strips(bool AColumns,
                                                                           int32_t AScale) const {
  const TdxReportCells& cells = *FReportCells;
  const TdxPrinterPage& page = FPageSetup.Page;
  const TSize paper = page.OrientedPageSize();
  const TRect& m = page.Margins();
  const int32_t upi = page.UnitsPerInch();
  // The paper less its margins, in report units. Dividing by the scale below turns it into grid
  // units: 700 at 50 % holds 1400.
  const int32_t content = AColumns ? ThousandthsToReport(paper.cx - m.Left - m.Right, upi)
                                   : ThousandthsToReport(paper.cy - m.Top - m.Bottom, upi);
  // What fits at the scale, in grid units.
  const int64_t available = static_cast<int64_t>(std::max(content, 1)) * 100 / std::max(AScale, 1);
  const int32_t count = AColumns ? cells.ColCount() : cells.RowCount();
  const int32_t fixed = AColumns ? cells.FixedColCount() : cells.FixedRowCount();
  auto start = [&](int32_t i) { return AColumns ? cells.ColLeft(i) : cells.Row(i).Top; };
  auto size = [&](int32_t i) { return AColumns ? cells.ColWidth(i) : cells.Row(i).Height; };
  const int32_t fixedSize = fixed > 0 ? start(fixed - 1) + size(fixed - 1) : 0;
  const auto titles = AColumns ? const_cast<TAbstractdxGridReportLink*>(this)->TitleColRange()
                               : const_cast<TAbstractdxGridReportLink*>(this)->TitleRowRange();
  // A title range that is negative, reversed or past the end takes no room; RenderPages drops such
  // a range by the same test.
  const int32_t titleSize = titles.first >= 0 && titles.second >= titles.first && titles.second < count
                                ? start(titles.second) + size(titles.second) - start(titles.first)
                                : 0;
  // Breaks are offsets in grid units, not indexes. One takes effect when it equals the start of a
  // shown column or row.
  const std::set<int32_t> breaks(AColumns ? FHardColumnBreaks.begin() : FHardRowBreaks.begin(),
                                 AColumns ? FHardColumnBreaks.end() : FHardRowBreaks.end());
  std::vector<std::pair<int32_t, int32_t>> strips;
  int32_t i = fixed;
  while (i < count) {
    // Rows below the first strip have no heading row over them when it prints on the first only.
    const int32_t headings = !AColumns && !strips.empty() && !FPageSetup.HeadersOnEveryPage ? 0 : fixedSize;
    // Titles repeat from the second strip on, so the first does not reserve room for them. The
    // floor of 1 keeps the capacity positive when headings and titles fill the page.
    const int64_t capacity = std::max<int64_t>(available - headings - (strips.empty() ? 0 : titleSize), 1);
    const int32_t first = i;
    const int32_t origin = start(i);
    // One column or row is taken before any size test, so an item larger than the page gets a
    // strip of its own and the loop still moves on.
    ++i;
    while (i < count && start(i) + size(i) - origin <= capacity && breaks.count(start(i)) == 0) ++i;
    strips.emplace_back(first, i - 1);
  }
  // With nothing behind the fixed part there is still one strip, marked -1, so that a page can be
  // made for the headings.
  if (strips.empty()) strips.emplace_back(-1, -1);
  return strips;
}

// A page count of zero or less sets no limit in that direction. Tail pages are not counted here.
bool TAbstractdxGridReportLink::FitsRequestedPages(int32_t AScale, int32_t APagesWide, int32_t APagesTall) {
  if (APagesWide > 0 && static_cast<int32_t>(Strips(true, AScale).size()) > APagesWide) return false;
  if (APagesTall > 0 && static_cast<int32_t>(Strips(false, AScale).size()) > APagesTall) return false;
  return true;
}

int32_t TAbstractdxGridReportLink::CalculateActualScaleFactor(int32_t APagesWide, int32_t APagesTall) {
  // Paging shrinks as the scale falls, so the largest scale that fits is found by halving; a
  // request that not even 10 % meets prints at 10 %.
  if (FitsRequestedPages(100, APagesWide, APagesTall)) return 100;
  // high is a scale known not to fit, and low is one that fits or the floor of 10. If 63 fits and
  // 64 does not, the middles 55, 77, 66, 60, 63 and 64 lead to 63.
  int32_t low = 10, high = 100;
  while (high - low > 1) {
    const int32_t middle = (low + high) / 2;
    (FitsRequestedPages(middle, APagesWide, APagesTall) ? low : high) = middle;
  }
  return low;
}

// Reads the finished cells, the hard breaks and the page setup, so it has to run after those are
// in place.
void TAbstractdxGridReportLink::Paginate() {
  FPageInfos.clear();
  const auto& ps = FPageSetup;
  // Fitting ignores ScalePercent. Either way the result is at least 10, which keeps the division
  // by the scale for the tail pages valid.
  FActualScalePercent = ps.FitToPage ? CalculateActualScaleFactor(ps.FitToWidth, ps.FitToHeight)
                                     : std::clamp(ps.ScalePercent, 10, 400);
  const auto colStrips = Strips(true, FActualScalePercent);
  const auto rowStrips = Strips(false, FActualScalePercent);
  const TdxReportCells& cells = *FReportCells;
  const auto titleRows = TitleRowRange();
  const auto titleCols = TitleColRange();
  const int64_t gridPages = static_cast<int64_t>(colStrips.size()) * static_cast<int64_t>(rowStrips.size());
  // Checked before the page table is allocated, since its size is this same product. Pages later
  // dropped as blank count towards the limit here.
  if (gridPages > MaxPageCount)
    throw platform::ArgumentException(platform::GetResourceString(sdxPrintingTooManyPages));
  // A strip marked -1 leaves its axis at zero. The span lists below use this to get rectangles
  // with an extent in one direction only.
  auto stripRect = [&](const std::pair<int32_t, int32_t>& ACols, const std::pair<int32_t, int32_t>& ARows) {
    TRect r{0, 0, 0, 0};
    if (ACols.first >= 0) {
      r.Left = cells.ColLeft(ACols.first);
      r.Right = cells.ColLeft(ACols.second) + cells.ColWidth(ACols.second);
    }
    if (ARows.first >= 0) {
      r.Top = cells.Row(ARows.first).Top;
      r.Bottom = cells.Row(ARows.second).Top + cells.Row(ARows.second).Height;
    }
    return r;
  };
  // Which pages have anything to print in their part of the grid: a print area wider or taller
  // than its values gives no blank sheets of paper for its empty columns and rows. The strips
  // run left to right and top to bottom, so each place finds its strips by a binary search.
  std::vector<bool> inked(colStrips.size() * rowStrips.size(), false);
  std::vector<TRect> colSpans, rowSpans;
  for (const auto& strip : colStrips) colSpans.push_back(stripRect(strip, {-1, -1}));
  for (const auto& strip : rowStrips) rowSpans.push_back(stripRect({-1, -1}, strip));
  // Visits the spans that share some length with the range; touching is not enough. For spans
  // 0-100, 100-200 and 200-300 and a range of 100-250, these are the second and third.
  const auto overlapping = [](const std::vector<TRect>& ASpans, int32_t AFrom, int32_t ATo, bool AColumns,
                              const auto& AEach) {
    auto at = std::partition_point(ASpans.begin(), ASpans.end(), [&](const TRect& ASpan) {
      return (AColumns ? ASpan.Right : ASpan.Bottom) <= AFrom;
    });
    for (; at != ASpans.end() && (AColumns ? at->Left : at->Top) < ATo; ++at)
      AEach(static_cast<size_t>(at - ASpans.begin()));
  };
  const auto markInk = [&](const TRect& AInk) {
    if (AInk.Right <= AInk.Left || AInk.Bottom <= AInk.Top) return;
    overlapping(rowSpans, AInk.Top, AInk.Bottom, false, [&](size_t ARow) {
      overlapping(colSpans, AInk.Left, AInk.Right, true,
                  [&](size_t AColumn) { inked[ARow * colStrips.size() + AColumn] = true; });
    });
  };
  // Strips begin after the fixed part, so cells in fixed rows or columns mark no page, and
  // headings alone do not make one print.
  for (int32_t row = 0; row < cells.RowCount(); ++row)
    for (const auto& cell : cells.Row(row).Cells) markInk(cell->InkBounds());
  for (const auto& overlay : cells.Overlays()) markInk(overlay->Bounds());
  const bool anyInk = std::find(inked.begin(), inked.end(), true) != inked.end();
  auto addPage = [&](size_t AColStrip, size_t ARowStrip) {
    // An empty grid still prints its first page.
    const bool first = AColStrip == 0 && ARowStrip == 0;
    // The blank first page is kept when no page has ink. Once another page has some, a blank first
    // page is dropped like the rest.
    if (!inked[ARowStrip * colStrips.size() + AColStrip] && !(first && !anyInk)) return;
    TdxGridReportPageInfo info;
    info.ColStrip = static_cast<int32_t>(AColStrip);
    info.RowStrip = static_cast<int32_t>(ARowStrip);
    info.Data = stripRect(colStrips[AColStrip], rowStrips[ARowStrip]);
    // Repeats titles on the same strips for which Strips reserved their room; the two conditions
    // have to stay in step.
    info.HasTitleRows = ARowStrip > 0 && titleRows.first >= 0;
    info.HasTitleColumns = AColStrip > 0 && titleCols.first >= 0;
    FPageInfos.push_back(info);
  };
  // For two strips each way, across first gives (0,0), (1,0), (0,1), (1,1) as column and row,
  // while down first gives (0,0), (0,1), (1,0), (1,1).
  if (ps.OverThenDown) {
    for (size_t r = 0; r < rowStrips.size(); ++r)
      for (size_t c = 0; c < colStrips.size(); ++c) addPage(c, r);
  } else {
    for (size_t c = 0; c < colStrips.size(); ++c)
      for (size_t r = 0; r < rowStrips.size(); ++r) addPage(c, r);
  }
  // The tail (comments) on pages of its own, items kept whole while they fit.
  const auto& tail = cells.TailItems();
  if (!tail.empty()) {
    const TSize paper = ps.Page.OrientedPageSize();
    const TRect& m = ps.Page.Margins();
    const int64_t available =
        static_cast<int64_t>(
            std::max(ThousandthsToReport(paper.cy - m.Top - m.Bottom, ps.Page.UnitsPerInch()), 1)) *
        100 / FActualScalePercent;
    size_t first = 0;
    while (first < tail.size()) {
      // The first item is taken whatever its height, so one taller than the page still moves the
      // loop on. With items at 0-40, 40-80 and 80-120 and room for 100, the first two share a
      // page.
      size_t last = first;
      while (last + 1 < tail.size() &&
             tail[last + 1]->Bounds().Bottom - tail[first]->Bounds().Top <= available)
        ++last;
      TdxGridReportPageInfo info;
      info.IsTailPage = true;
      info.TailFirst = static_cast<int32_t>(first);
      info.TailLast = static_cast<int32_t>(last);
      info.Data = {0, tail[first]->Bounds().Top, std::max(cells.Width(), tail[last]->Bounds().Right),
                   tail[last]->Bounds().Bottom};
      FPageInfos.push_back(info);
      // Tail pages add to the grid pages already listed, so the limit is tested again as they are
      // added.
      if (static_cast<int64_t>(FPageInfos.size()) > MaxPageCount)
        throw platform::ArgumentException(platform::GetResourceString(sdxPrintingTooManyPages));
      first = last + 1;
    }
  }
}

void TAbstractdxGridReportLink::RenderPages(TdxPrintingReport& AReport, const TBuiltSection& ASection,
                                            int32_t AFirstIndex, int32_t ATotal,
                                            std::vector<TdxPrinterPage>& APrinterPages) {
  TdxPrintingReport* report = &AReport;
  // The windows hold plain pointers to the cells, and the link drops its own references when it
  // builds again. The report's share keeps the store alive for later drawing.
  report->KeepAlive(ASection.Cells);
  const TdxReportCells& cells = *ASection.Cells;
  const auto& ps = ASection.PageSetup;
  const int32_t upi = ps.Page.UnitsPerInch();
  const TSize paper = ps.Page.OrientedPageSize();
  const TRect& m = ps.Page.Margins();
  const int32_t pageWidth = ThousandthsToReport(paper.cx, upi),
                pageHeight = ThousandthsToReport(paper.cy, upi);
  const TRect content{ThousandthsToReport(m.Left, upi), ThousandthsToReport(m.Top, upi),
                      pageWidth - ThousandthsToReport(m.Right, upi),
                      pageHeight - ThousandthsToReport(m.Bottom, upi)};
  const int32_t scale = ASection.ScalePercent;
  const float k = scale / 100.0f;
  const auto titleRows = ASection.TitleRows;
  const auto titleCols = ASection.TitleCols;
  // Gives a range's extent in grid units, or {0, 0} for an invalid one, which the later second >
  // first tests discard. Without fixed columns the range is 0 to -1 and ends up there.
  auto span = [&](bool AColumns, std::pair<int32_t, int32_t> ARange) -> std::pair<int32_t, int32_t> {
    const int32_t count = AColumns ? cells.ColCount() : cells.RowCount();
    if (ARange.first < 0 || ARange.second < ARange.first || ARange.second >= count) return {0, 0};
    if (AColumns)
      return {cells.ColLeft(ARange.first), cells.ColLeft(ARange.second) + cells.ColWidth(ARange.second)};
    return {cells.Row(ARange.first).Top, cells.Row(ARange.second).Top + cells.Row(ARange.second).Height};
  };
  const auto fixedX = span(true, {0, cells.FixedColCount() - 1});
  const auto fixedY = span(false, {0, cells.FixedRowCount() - 1});
  const auto titleX = span(true, titleCols);
  const auto titleY = span(false, titleRows);
  const int32_t count = static_cast<int32_t>(ASection.PageInfos.size());
  const platform::CanvasFont titleFont = GridCanvasFont(ps.HeaderFooterFont);
  for (int32_t i = 0; i < count; ++i) {
    const TdxGridReportPageInfo& info = ASection.PageInfos[static_cast<size_t>(i)];
    const int32_t index = AFirstIndex + i;
    TdxOfficeBrick* page = report->AddPage({0, 0, pageWidth, pageHeight});
    // One printer page is added per report page, so both lists share the same index.
    APrinterPages.push_back(ps.Page);
    // The segments across and down: headings, titles, then the strip's data.
    std::vector<std::pair<int32_t, int32_t>> xs, ys;
    if (info.IsTailPage) {
      xs.push_back({info.Data.Left, info.Data.Right});
      ys.push_back({info.Data.Top, info.Data.Bottom});
    } else {
      if (fixedX.second > fixedX.first) xs.push_back(fixedX);
      if (info.HasTitleColumns && titleX.second > titleX.first) xs.push_back(titleX);
      xs.push_back({info.Data.Left, info.Data.Right});
      // Uses the same rule for repeated headings as Strips. If the two differed, the data would
      // overrun the page or leave a gap.
      if (fixedY.second > fixedY.first && (ps.HeadersOnEveryPage || info.RowStrip == 0)) ys.push_back(fixedY);
      if (info.HasTitleRows && titleY.second > titleY.first) ys.push_back(titleY);
      ys.push_back({info.Data.Top, info.Data.Bottom});
    }
    float usedWidth = 0, usedHeight = 0;
    for (const auto& x : xs) usedWidth += (x.second - x.first) * k;
    for (const auto& y : ys) usedHeight += (y.second - y.first) * k;
    float x0 = static_cast<float>(content.Left), y0 = static_cast<float>(content.Top);
    // Extra room is halved, so 400 used of 600 moves the start by 100. The floor of zero keeps
    // wider content at the margin instead of pushing it out to the left.
    if (ps.CenterHorizontally) x0 += std::max(0.0f, (content.Width() - usedWidth) / 2);
    if (ps.CenterVertically) y0 += std::max(0.0f, (content.Height() - usedHeight) / 2);
    float y = y0;
    // The page is the product of the two lists: with headings, titles and data both ways it has
    // nine windows, and the headings' crossing forms the corner.
    for (const auto& ySegment : ys) {
      float x = x0;
      for (const auto& xSegment : xs) {
        const TRect source{xSegment.first, ySegment.first, xSegment.second, ySegment.second};
        if (!source.IsEmpty())
          page->AddDataItem(
              std::make_unique<TdxReportGridWindow>(&cells, source, TPointF{x, y}, scale, info.IsTailPage));
        x += (xSegment.second - xSegment.first) * k;
      }
      y += (ySegment.second - ySegment.first) * k;
    }
    // Header and footer between the margins, at their distances from the paper's edges.
    TdxPSPlaceholderValues values = ps.Values;
    // index runs through the sections, so numbering continues across them. Starting at 5 with
    // three pages in total, the numbers are 5 to 7 and the total reads 7, the last page's number.
    values.PageNumber = ps.FirstPageNumber + index;
    values.TotalPages = ps.FirstPageNumber + ATotal - 1;
    const int32_t lineHeight = FMeasureCanvas != nullptr ? FMeasureCanvas->TextLineHeight(titleFont) : 16;
    auto addTitle = [&](const std::array<String, 3>& ASections, int32_t ATop) {
      std::array<String, 3> texts;
      std::array<int32_t, 3> widths{};
      bool any = false;
      for (size_t i = 0; i < 3; ++i) {
        texts[i] = dxPSExpandPlaceholders(ASections[i], values);
        widths[i] = FMeasureCanvas != nullptr ? FMeasureCanvas->TextWidth(texts[i], titleFont) : 0;
        any = any || !texts[i].empty();
      }
      // When the three sections expand to nothing, no item is added to the page.
      if (!any) return;
      auto item = std::make_unique<TdxReportPageTitle>(texts, widths, ps.HeaderFooterFont);
      item->SetBounds({content.Left, ATop, content.Right, ATop + lineHeight});
      page->AddDataItem(std::move(item));
    };
    addTitle(ps.Header, ThousandthsToReport(ps.Page.HeaderDistance(), upi));
    // The distance is measured from the paper's bottom edge to the footer's bottom, so the line
    // height is taken off to get its top.
    addTitle(ps.Footer, pageHeight - ThousandthsToReport(ps.Page.FooterDistance(), upi) - lineHeight);
  }
}

void TAbstractdxGridReportLink::BuildSection(int32_t ASection) {
  // A fresh grid each time: the previous report keeps its own.
  FReportCells = std::make_shared<TdxReportCells>();
  FHardColumnBreaks.clear();
  FHardRowBreaks.clear();
  FPageInfos.clear();
  // Runs UnprepareConstruct on leaving the method, also when building or paging throws. It is
  // created after PrepareConstruct, so a failure in that call does not trigger it.
  struct TUnprepare {
    TAbstractdxGridReportLink* Link;
    ~TUnprepare() { Link->UnprepareConstruct(); }
  };
  SelectSection(ASection);
  PrepareConstruct();
  TUnprepare unprepare{this};
  Construct();
  AfterConstruct();
  GetPageSetup(FPageSetup);
  Paginate();
  // The results are stored while the section is still prepared, because the title ranges are asked
  // for again here.
  TBuiltSection& built = FSections.emplace_back();
  built.Cells = FReportCells;
  built.PageInfos = FPageInfos;
  // The section number is put on the stored copies; CreateReport later rebuilds FPageInfos from
  // them.
  for (TdxGridReportPageInfo& info : built.PageInfos) info.Section = ASection;
  built.PageSetup = FPageSetup;
  built.ScalePercent = FActualScalePercent;
  built.TitleRows = TitleRowRange();
  built.TitleCols = TitleColRange();
}

std::unique_ptr<TdxPrintingReport> TAbstractdxGridReportLink::CreateReport(
    std::vector<TdxPrinterPage>& APrinterPages) {
  APrinterPages.clear();
  FFonts.clear();
  FSections.clear();
  // Every part is built and paged before any page is drawn, so that the pages are numbered
  // through all of them; the fonts are one pool for all.
  const int32_t sections = std::max(GetSectionCount(), 1);
  int64_t total = 0;
  for (int32_t s = 0; s < sections; ++s) {
    BuildSection(s);
    total += static_cast<int64_t>(FSections.back().PageInfos.size());
    if (total > MaxPageCount)
      throw platform::ArgumentException(platform::GetResourceString(sdxPrintingTooManyPages));
  }
  auto report = std::make_unique<TdxPrintingReport>();
  // Cells hold indexes into FFonts, so the report has to receive the fonts in the same order.
  for (const TdxReportFont& font : FFonts) report->AddFont(font);
  // Until now this held the pages of the last section built. It is refilled below with those of
  // the whole report, in page order.
  FPageInfos.clear();
  int32_t first = 0;
  for (const TBuiltSection& section : FSections) {
    RenderPages(*report, section, first, static_cast<int32_t>(total), APrinterPages);
    // Moves on to the next section's first page index: sections of 3 and 2 pages start at 0 and 3.
    first += static_cast<int32_t>(section.PageInfos.size());
    FPageInfos.insert(FPageInfos.end(), section.PageInfos.begin(), section.PageInfos.end());
  }
  return report;
}
