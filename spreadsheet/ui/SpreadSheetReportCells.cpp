/*
 * Works out the text and ink bounds of printed spreadsheet cells and draws their fill, data bar,
 * icon, formatted text, borders and connection lines. Borders pass through stages: the setters
 * store colour and pattern per side, CalculateBorderJoins and CalculateBorderSlants look up
 * neighbours through the grid adapter and pack shortened ends and mitred corners into bits, and
 * DrawBorders turns those into rectangles. Both calculations read the neighbours' borders and
 * drawn sides but not their packed bits, so once the whole grid has its borders the cells can be
 * handled in any order. Salients and subs count line widths; DrawBorders scales them.
 */
#include "spreadsheet/ui/SpreadSheetReportCells.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Canvas.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingStyleViewInfo.h"

namespace {

// The index selects an entry of FBorders and of the neighbour tables, and a group of four bits in
// the slant and sub masks. Those tables are laid out as left, top, right, bottom, so the enum must
// keep that order.
size_t SideIndex(TdxCellSide ASide) { return static_cast<size_t>(ASide); }

// Weighted brightness from 0 to 255 with alpha ignored; the weights add up to 1. It breaks ties
// between equally thick borders, the darker winning: pure blue gives about 28.8 and pure red 76.5,
// so blue beats red.
double Luminance(TdxAlphaColor AColor) {
  return 0.3 * ((AColor >> 16) & 0xFF) + 0.587 * ((AColor >> 8) & 0xFF) + 0.113 * (AColor & 0xFF);
}

bool IsDouble(const TdxPSEdgePattern* APattern) { return APattern != nullptr && APattern->IsDoubleLine(); }

// One border segment meeting at a corner: whose it is and what it looks like.
struct TCornerSegment {
  TdxReportCellSSString::TBorder Border;
  // Also true for a segment that merely stands in for a neighbour's missing border, since it is
  // then this cell's border.
  bool Own = false;
  TdxCellSide Side = TdxCellSide::csLeft;  // the side of the cell it belongs to
};

}  // namespace

// TdxReportCellBaseSSString

TRect TdxReportCellBaseSSString::TextBounds(const TRect& ABounds) const {
  // Order matters: the icon and indent adjust the edges first, and a text extent then replaces an
  // edge outright. With an icon of 20 and an indent of 5, left-aligned text moves 25 to the right,
  // but a TextExtentLeft of 60 puts the edge at 60 + TextMargin whatever was added before. An
  // extent of 0 means there is none.
  TRect r = TdxReportCellString::TextBounds(ABounds);
  if (IconIndex >= 0) r.Left += IconSize;
  const TcxTextAlignX align = TextAlignX();
  if (align == TcxTextAlignX::taLeft || align == TcxTextAlignX::taDistributeX) r.Left += TextAlignHorzIndent;
  if (align == TcxTextAlignX::taRight || align == TcxTextAlignX::taDistributeX)
    r.Right -= TextAlignHorzIndent;
  // Extents are grid positions; the cell's own bounds are too, so they replace the edges as they are.
  if (TextExtentLeft != 0) r.Left = TextExtentLeft + TextMargin;
  if (TextExtentRight != 0) r.Right = TextExtentRight - TextMargin;
  return r;
}

TRect TdxReportCellBaseSSString::InkBounds() const {
  TRect ink = TdxReportCellString::InkBounds();
  // A bar, an icon or a coloured background can mark the cell beyond its text, so the whole cell
  // then counts as ink.
  const bool more = !FDataBar.IsEmpty() || IconIndex >= 0 || FContentBkColor != dxPSWindowColor;
  if (more) ink = Bounds();
  // Overflowing text prints over its neighbours.
  if (!Text().empty()) {
    // The extents can only widen the ink through min and max, unlike in TextBounds, where they
    // replace the edge.
    if (TextExtentLeft != 0) ink.Left = std::min(ink.Left, TextExtentLeft);
    if (TextExtentRight != 0) ink.Right = std::max(ink.Right, TextExtentRight);
  }
  return ink;
}

void TdxReportCellBaseSSString::DrawBackground(const TdxReportDrawContext& AContext,
                                               const TRect& ABounds) const {
  platform::Canvas& canvas = *AContext.Canvas;
  // Transparency skips just the fill; a data bar or an icon is still painted. The fill has to come
  // first or it would cover them.
  if (!Transparent()) FContentPattern->Fill(canvas, ABounds, Color(), FContentBkColor);
  if (!FDataBar.IsEmpty()) {
    const int32_t lw = LineWidth;
    // The bar keeps two line widths clear of each cell edge: with LineWidth 10, a cell 240 wide
    // leaves 200 for the bar.
    const TRect inner{ABounds.Left + 2 * lw, ABounds.Top + 2 * lw, ABounds.Right - 2 * lw,
                      ABounds.Bottom - 2 * lw};
    const int32_t width = inner.Width();
    // AxisPosition and Position are fractions of the inner width, and the bar runs between the two
    // points. For a width of 200, an axis at 0.25 and a position of 0.75 fill 50 to 150; a
    // position of 0.1 gives 20, left of the axis, so the bar is negative and fills 20 to 50.
    const int32_t axis = inner.Left + static_cast<int32_t>(std::lround(width * FDataBar.AxisPosition));
    const int32_t end = inner.Left + static_cast<int32_t>(std::lround(width * FDataBar.Position));
    const bool negative = end < axis;
    // A negative bar takes Color2 when one is set and otherwise shares Color1. A bar ending
    // exactly on the axis counts as positive.
    const TColor color = negative && FDataBar.Color2 != clNone ? FDataBar.Color2 : FDataBar.Color1;
    const TRect bar{std::min(axis, end), inner.Top, std::max(axis, end), inner.Bottom};
    canvas.FillRectangle(dxSpreadSheetColorToArgb(color), bar);
    if (FDataBar.Border != clNone)
      dxSpreadSheetFrameRect(canvas, bar, dxSpreadSheetColorToArgb(FDataBar.Border));
    // Painted after the bar so that it stays visible on top, one line width wide and over the full
    // cell height rather than the inset one.
    if (FDataBar.AxisColor != clNone)
      canvas.FillRectangle(dxSpreadSheetColorToArgb(FDataBar.AxisColor),
                           {axis, ABounds.Top, axis + lw, ABounds.Bottom});
  }
  if (IconIndex >= 0 && IconSize > 0) {
    // At the cell's left, vertically centred, as the text after it leaves room for.
    const int32_t top = ABounds.Top + (ABounds.Height() - IconSize) / 2;
    GetSharedConditionalFormattingIconSet().Icons().Draw(
        canvas, {ABounds.Left, top, ABounds.Left + IconSize, top + IconSize}, IconIndex);
  }
}

// TdxReportCellFormattedLabel

void TdxReportCellFormattedLabel::DrawContent(const TdxReportDrawContext& AContext,
                                              const TRect& ABounds) const {
  if (Text.Text.empty()) return;
  const int32_t m = TdxReportCellString::TextMargin;
  const TRect inner{ABounds.Left + m, ABounds.Top, ABounds.Right - m, ABounds.Bottom};
  // The width passed to Measure is 0 without word wrap, as no line limit applies then. Measure and
  // Draw must get the same WordWrap, or the height used for alignment would not match what is
  // drawn.
  const TSize size = Text.Measure(WordWrap ? inner.Width() : 0, WordWrap);
  // Clamped so that text taller than the cell starts at the top edge instead of above it. A height
  // of 100 with text of 40 leaves 60: bottom alignment moves the text down by 60, centring by 30.
  const int32_t free = std::max(0, inner.Height() - size.cy);
  int32_t top = inner.Top;
  if (AlignY == TcxTextAlignY::taBottom) top += free;
  if (AlignY == TcxTextAlignY::taCenterY) top += free / 2;
  Text.Draw(*AContext.Canvas, {inner.Left, top, inner.Right, inner.Bottom}, WordWrap);
}

// TdxReportCellSSString

void TdxReportCellSSString::SetBorder(TdxCellSide ASide, TdxAlphaColor AColor,
                                      const TdxPSEdgePattern* APattern) {
  // A null pattern means that the side has no border; the other methods test the pattern, not the
  // colour.
  FBorders[SideIndex(ASide)] = {AColor, APattern};
}

void TdxReportCellSSString::SetBorders(TdxAlphaColor AColor, const TdxPSEdgePattern* APattern) {
  for (auto& border : FBorders) border = {AColor, APattern};
}

// Falls back to the solid pattern, so the result is not a sign that a border exists. Code that
// must know that has to look at the Pattern of the stored border.
const TdxPSEdgePattern* TdxReportCellSSString::GetBorderEdgeClass(TdxCellSide ASide) const {
  const TdxPSEdgePattern* pattern = FBorders[SideIndex(ASide)].Pattern;
  return pattern != nullptr ? pattern : TdxPSSolidEdgePattern::Instance();
}

bool TdxReportCellSSString::GetBorderSlant(TdxCellSide ASide, TdxPSCellBorderCorner ACorner) const {
  // Four bits per side, one per corner, 16 in all. The top side has index 1, so its corner with
  // value 1 is bit 1 * 4 + 1 = 5. DrawBorders reads a side's four bits at once and relies on the
  // same layout.
  return (FBorderSlants >> (SideIndex(ASide) * 4 + static_cast<size_t>(ACorner)) & 1u) != 0;
}

void TdxReportCellSSString::SetBorderSlant(TdxCellSide ASide, TdxPSCellBorderCorner ACorner, bool AValue) {
  const uint32_t bit = 1u << (SideIndex(ASide) * 4 + static_cast<size_t>(ACorner));
  FBorderSlants = AValue ? FBorderSlants | bit : FBorderSlants & ~bit;
}

int32_t TdxReportCellSSString::GetBorderSub(TdxCellSide ASide, TdxPSCellBorderEnd AEnd) const {
  // Each side has four bits here too, split into two fields of two bits, one for each end. For the
  // top side they start at bit 4, and an end with value 1 is found at bits 6 and 7.
  return static_cast<int32_t>(FBorderSubs >> (SideIndex(ASide) * 4 + static_cast<size_t>(AEnd) * 2) & 3u);
}

void TdxReportCellSSString::SetBorderSub(TdxCellSide ASide, TdxPSCellBorderEnd AEnd, int32_t AValue) {
  const size_t shift = SideIndex(ASide) * 4 + static_cast<size_t>(AEnd) * 2;
  // Two bits hold 0 to 3, so larger values are cut: 5 is stored as 3. Without the clamp the excess
  // bits would spill into the field of another end or side.
  const uint32_t value = static_cast<uint32_t>(std::clamp(AValue, 0, 3));
  FBorderSubs = (FBorderSubs & ~(3u << shift)) | (value << shift);
}

TRect TdxReportCellSSString::InkBounds() const {
  for (const TBorder& border : FBorders)
    if (border.Pattern != nullptr) return Bounds();
  return TdxReportCellBaseSSString::InkBounds();
}

int32_t TdxReportCellSSString::GetBorderEdgeSalient(TdxCellSide ASide,
                                                    TdxPSCellBorderSalientType AType) const {
  const TdxPSEdgePattern* pattern = FBorders[SideIndex(ASide)].Pattern;
  // A border that is stored but not among the drawn sides takes no room, so it must not shorten
  // the borders it meets.
  if (pattern == nullptr || !CellSides().Contains(ASide)) return 0;
  return pattern->Salient(AType == TdxPSCellBorderSalientType::bstOuter);
}

// Decides, corner by corner, which of the borders meeting there runs through and shortens this
// cell's other ones by storing a sub for that end. Nothing is cleared first: ends that need no
// shortening keep the sub they already had.
void TdxReportCellSSString::CalculateBorderJoins(TdxPSGridCellsAdapter& AAdapter) {
  using S = TdxCellSide;
  const TdxReportCellSSString* neighbours[4] = {
      AAdapter.GetNeighborCell(this, S::csLeft), AAdapter.GetNeighborCell(this, S::csTop),
      AAdapter.GetNeighborCell(this, S::csRight), AAdapter.GetNeighborCell(this, S::csBottom)};
  // A neighbour's segment: its border on ANeighbourSide, or, missing, this cell's border on the
  // side that faces that neighbour.
  auto neighbourSegment = [&](S AToward, S ANeighbourSide) {
    const TdxReportCellSSString* n = neighbours[SideIndex(AToward)];
    if (n != nullptr && n->GetBorder(ANeighbourSide).Pattern != nullptr)
      return TCornerSegment{n->GetBorder(ANeighbourSide), false, ANeighbourSide};
    return TCornerSegment{GetBorder(AToward), true, AToward};
  };
  auto own = [&](S ASide) { return TCornerSegment{GetBorder(ASide), true, ASide}; };
  struct TCorner {
    std::array<TCornerSegment, 4> Segments;
    // A border's cbsTopLeft end is its left end when it is horizontal and its upper end when
    // vertical. At the top right corner, for instance, the top border finishes (cbsBottomRight)
    // while the right border begins (cbsTopLeft).
    TdxPSCellBorderEnd EndOfHorizontal,
        EndOfVertical;       // this corner's end of the own top/bottom and left/right
    S Horizontal, Vertical;  // the own sides meeting here
  };
  // Each corner lists its segments in one order: the arm going left from the grid point, then up,
  // right and down. The first of equals wins below, so a common order lets the cells around a
  // point settle ties alike.
  const TCorner corners[4] = {
      {{neighbourSegment(S::csLeft, S::csTop), neighbourSegment(S::csTop, S::csLeft), own(S::csTop),
        own(S::csLeft)},
       TdxPSCellBorderEnd::cbsTopLeft,
       TdxPSCellBorderEnd::cbsTopLeft,
       S::csTop,
       S::csLeft},
      {{own(S::csTop), neighbourSegment(S::csTop, S::csRight), neighbourSegment(S::csRight, S::csTop),
        own(S::csRight)},
       TdxPSCellBorderEnd::cbsBottomRight,
       TdxPSCellBorderEnd::cbsTopLeft,
       S::csTop,
       S::csRight},
      {{own(S::csBottom), own(S::csRight), neighbourSegment(S::csRight, S::csBottom),
        neighbourSegment(S::csBottom, S::csRight)},
       TdxPSCellBorderEnd::cbsBottomRight,
       TdxPSCellBorderEnd::cbsBottomRight,
       S::csBottom,
       S::csRight},
      {{neighbourSegment(S::csLeft, S::csBottom), own(S::csLeft), own(S::csBottom),
        neighbourSegment(S::csBottom, S::csLeft)},
       TdxPSCellBorderEnd::cbsTopLeft,
       TdxPSCellBorderEnd::cbsBottomRight,
       S::csBottom,
       S::csLeft},
  };
  for (const TCorner& corner : corners) {
    std::vector<const TCornerSegment*> segments;
    for (const TCornerSegment& segment : corner.Segments)
      if (segment.Border.Pattern != nullptr) segments.push_back(&segment);
    // No border reaches this corner, and segments.front() below needs at least one entry.
    if (segments.empty()) continue;
    int32_t doubles = 0;
    bool colorsDiffer = false;
    for (const TCornerSegment* segment : segments) {
      doubles += IsDouble(segment->Border.Pattern) ? 1 : 0;
      colorsDiffer = colorsDiffer || segment->Border.Color != segments.front()->Border.Color;
    }
    // Mixed means that double and single lines meet. Corners with one kind of line and one colour
    // need no work, since overlapping ends look the same whichever is drawn last.
    const bool mixed = doubles > 0 && doubles < static_cast<int32_t>(segments.size());
    if (!mixed && !colorsDiffer) continue;
    std::vector<const TCornerSegment*> dominant;
    if (doubles >= 2) {
      for (const TCornerSegment* segment : segments)
        if (segment->Own && IsDouble(segment->Border.Pattern)) dominant.push_back(segment);
    } else {
      // With at most one double there is one winner: a single line beats the double, a thicker one
      // beats a thinner one, and at equal thickness the darker one wins. The comparisons are
      // strict, so full ties keep the earlier segment.
      const TCornerSegment* best = segments.front();
      for (const TCornerSegment* segment : segments) {
        if (segment == best || IsDouble(segment->Border.Pattern)) continue;
        const int32_t thickness = segment->Border.Pattern->Thickness();
        const int32_t bestThickness = best->Border.Pattern->Thickness();
        if (IsDouble(best->Border.Pattern) || thickness > bestThickness ||
            (thickness == bestThickness && Luminance(segment->Border.Color) < Luminance(best->Border.Color)))
          best = segment;
      }
      dominant.push_back(best);
    }
    const bool bestIsNeighbours = dominant.size() == 1 && !dominant.front()->Own;
    for (S side : {corner.Horizontal, corner.Vertical}) {
      if (GetBorder(side).Pattern == nullptr) continue;
      // A winning segment of a neighbour matches neither own side, so both of them are shortened.
      const bool isDominant = std::any_of(
          dominant.begin(), dominant.end(),
          [&](const TCornerSegment* ASegment) { return ASegment->Own && ASegment->Side == side; });
      if (isDominant && !bestIsNeighbours) continue;
      // Shortened by how far the perpendicular borders reach into this cell and into the
      // neighbour across the shortened side, and by how far this cell's reaches out.
      const S perpendicular = side == corner.Horizontal ? corner.Vertical : corner.Horizontal;
      const TdxReportCellSSString* across = neighbours[SideIndex(side)];
      int32_t inner = GetBorderEdgeSalient(perpendicular, TdxPSCellBorderSalientType::bstInner);
      if (across != nullptr)
        inner = std::max(inner,
                         across->GetBorderEdgeSalient(perpendicular, TdxPSCellBorderSalientType::bstInner));
      // If the perpendicular border reaches 1 line width into the cell, 2 into the neighbour
      // across and 1 outwards, the sub is max(1, 2) + 1 = 3, the largest value that fits its
      // field.
      const int32_t sub = inner + GetBorderEdgeSalient(perpendicular, TdxPSCellBorderSalientType::bstOuter);
      SetBorderSub(side, side == corner.Horizontal ? corner.EndOfHorizontal : corner.EndOfVertical, sub);
    }
  }
}

// Marks a corner of a border as mitred when that border and the one it meets there are both double
// and drawn. All 16 bits are rewritten, so calling it again after a border change leaves no stale
// slants.
void TdxReportCellSSString::CalculateBorderSlants(TdxPSGridCellsAdapter& AAdapter) {
  using S = TdxCellSide;
  using C = TdxPSCellBorderCorner;
  auto drawsDouble = [](const TdxReportCellSSString* ACell, S ASide) {
    return ACell != nullptr && ACell->CellSides().Contains(ASide) &&
           IsDouble(ACell->GetBorder(ASide).Pattern);
  };
  const TdxReportCellSSString* n[4] = {
      AAdapter.GetNeighborCell(this, S::csLeft), AAdapter.GetNeighborCell(this, S::csTop),
      AAdapter.GetNeighborCell(this, S::csRight), AAdapter.GetNeighborCell(this, S::csBottom)};
  struct TRule {
    S Side;
    // These are corners of the border's own strip, not of the cell. The strip of the left border
    // straddles the cell edge, so its left corners meet the top and bottom borders of the left
    // neighbour and its right corners meet this cell's own.
    std::array<std::pair<const TdxReportCellSSString*, S>, 4> From;  // per corner TL, TR, BR, BL
  };
  const TRule rules[4] = {
      {S::csLeft, {{{n[0], S::csTop}, {this, S::csTop}, {this, S::csBottom}, {n[0], S::csBottom}}}},
      {S::csTop, {{{n[1], S::csLeft}, {n[1], S::csRight}, {this, S::csRight}, {this, S::csLeft}}}},
      {S::csRight, {{{this, S::csTop}, {n[2], S::csTop}, {n[2], S::csBottom}, {this, S::csBottom}}}},
      {S::csBottom, {{{this, S::csLeft}, {this, S::csRight}, {n[3], S::csRight}, {n[3], S::csLeft}}}},
  };
  for (const TRule& rule : rules) {
    const bool isDouble = drawsDouble(this, rule.Side);
    for (size_t corner = 0; corner < 4; ++corner)
      SetBorderSlant(rule.Side, static_cast<C>(corner),
                     isDouble && drawsDouble(rule.From[corner].first, rule.From[corner].second));
  }
}

void TdxReportCellSSString::DrawBorders(const TdxReportDrawContext& AContext, const TRect& ABounds) const {
  // Fixed cells take the base class's borders; the stored patterns, subs and slants play no part
  // in them.
  if (IsFixed) {
    TdxReportCellBaseSSString::DrawBorders(AContext, ABounds);
    return;
  }
  platform::Canvas& canvas = *AContext.Canvas;
  const int32_t lw = LineWidth;
  for (size_t i = 0; i < 4; ++i) {
    const TdxCellSide side = static_cast<TdxCellSide>(i);
    const TBorder& border = FBorders[i];
    if (border.Pattern == nullptr || !CellSides().Contains(side)) continue;
    // The strip lies across the cell edge, outer widths outside and inner widths inside. With
    // LineWidth 10, an outer salient of 1 and an inner one of 2, a left border at 100 covers 90 to
    // 120.
    const int32_t outer = border.Pattern->Salient(true) * lw;
    const int32_t inner = border.Pattern->Salient(false) * lw;
    const int32_t subStart = GetBorderSub(side, TdxPSCellBorderEnd::cbsTopLeft) * lw;
    const int32_t subEnd = GetBorderSub(side, TdxPSCellBorderEnd::cbsBottomRight) * lw;
    const bool horizontal = side == TdxCellSide::csTop || side == TdxCellSide::csBottom;
    TRect r;
    switch (side) {
      case TdxCellSide::csLeft:
        r = {ABounds.Left - outer, ABounds.Top + subStart, ABounds.Left + inner, ABounds.Bottom - subEnd};
        break;
      case TdxCellSide::csTop:
        r = {ABounds.Left + subStart, ABounds.Top - outer, ABounds.Right - subEnd, ABounds.Top + inner};
        break;
      case TdxCellSide::csRight:
        r = {ABounds.Right - inner, ABounds.Top + subStart, ABounds.Right + outer, ABounds.Bottom - subEnd};
        break;
      case TdxCellSide::csBottom:
        r = {ABounds.Left + subStart, ABounds.Bottom - inner, ABounds.Right - subEnd, ABounds.Bottom + outer};
        break;
    }
    // On a very short side the two subs can use up the whole length, leaving nothing to draw.
    if (r.IsEmpty()) continue;
    // Picks the side's four corner bits. If none is set, the double line goes through the
    // pattern's own Draw like other borders.
    const uint32_t slantMask = FBorderSlants >> (i * 4) & 0xF;
    if (border.Pattern->IsDoubleLine() && slantMask != 0) {
      // A mitred double line: each of its two lines ends where the slanted corner puts it, the
      // line nearer a slanted corner shortened by the pattern's inner width.
      const int32_t shift = lw * (border.Pattern->Thickness() - 1);
      auto slant = [&](TdxPSCellBorderCorner ACorner) { return GetBorderSlant(side, ACorner) ? shift : 0; };
      using C = TdxPSCellBorderCorner;
      if (horizontal) {
        canvas.FillRectangle(border.Color, {r.Left + slant(C::cbcTopLeft), r.Top,
                                            r.Right - slant(C::cbcTopRight), r.Top + lw});
        canvas.FillRectangle(border.Color, {r.Left + slant(C::cbcBottomLeft), r.Bottom - lw,
                                            r.Right - slant(C::cbcBottomRight), r.Bottom});
      } else {
        canvas.FillRectangle(border.Color, {r.Left, r.Top + slant(C::cbcTopLeft), r.Left + lw,
                                            r.Bottom - slant(C::cbcBottomLeft)});
        canvas.FillRectangle(border.Color, {r.Right - lw, r.Top + slant(C::cbcTopRight), r.Right,
                                            r.Bottom - slant(C::cbcBottomRight)});
      }
      continue;
    }
    border.Pattern->Draw(canvas, r, border.Color, horizontal, lw);
  }
}

// TdxReportCellConnectionLine

TdxReportCellConnectionLine::TdxReportCellConnectionLine() {
  SetCellSides({});
  SetTransparent(true);
}

void TdxReportCellConnectionLine::SetLinePoint1(const TPoint& AValue) {
  // Each setter recalculates at once, so after the first of two calls the bounds and arrow mix a
  // new point with an old one; the second call puts them right.
  FLinePoint1 = AValue;
  Recalculate();
}

void TdxReportCellConnectionLine::SetLinePoint2(const TPoint& AValue) {
  FLinePoint2 = AValue;
  Recalculate();
}

void TdxReportCellConnectionLine::Recalculate() {
  // The points may come in any order, so min and max keep left and top from exceeding right and
  // bottom. The line itself keeps its direction, which the arrow head depends on.
  SetBounds({std::min(FLinePoint1.X, FLinePoint2.X), std::min(FLinePoint1.Y, FLinePoint2.Y),
             std::max(FLinePoint1.X, FLinePoint2.X), std::max(FLinePoint1.Y, FLinePoint2.Y)});
  // The head's tip at the first point, its corners 45 degrees either side of the line.
  const double angle = std::atan2(FLinePoint2.Y - FLinePoint1.Y, FLinePoint2.X - FLinePoint1.X);
  // For a line from (0, 0) to (100, 0) with an arrow size of 10, the angle is 0 and the corners
  // round to (7, -7) and (7, 7).
  auto corner = [&](double ADelta) {
    return TPoint{FLinePoint1.X + static_cast<int32_t>(std::lround(FArrowSize * std::cos(angle + ADelta))),
                  FLinePoint1.Y + static_cast<int32_t>(std::lround(FArrowSize * std::sin(angle + ADelta)))};
  };
  // The arctangent of 1 is a quarter of pi, that is 45 degrees.
  const double quarter = std::atan(1.0);
  FArrow = {FLinePoint1, corner(-quarter), corner(quarter)};
}

void TdxReportCellConnectionLine::Scale(int32_t ANumerator, int32_t ADenominator) {
  // A zero denominator leaves the line unchanged instead of dividing by it.
  if (ADenominator == 0) return;
  auto scale = [&](int32_t AValue) {
    // The product is formed in 64 bits because it can exceed 32 bits before the division brings it
    // back. The division drops the fraction towards zero: 7 at 1/2 becomes 3 and -7 becomes -3.
    return static_cast<int32_t>(static_cast<int64_t>(AValue) * ANumerator / ADenominator);
  };
  // The fields are set directly and recalculated once at the end, when the size and both points
  // share the new scale; going through the setters would work on half-scaled values.
  FArrowSize = scale(FArrowSize);
  FLinePoint1 = {scale(FLinePoint1.X), scale(FLinePoint1.Y)};
  FLinePoint2 = {scale(FLinePoint2.X), scale(FLinePoint2.Y)};
  Recalculate();
}

void TdxReportCellConnectionLine::DrawBackground(const TdxReportDrawContext& AContext, const TRect&) const {
  // Bounds are absolute grid positions: the line is drawn where its points say.
  platform::Canvas& canvas = *AContext.Canvas;
  canvas.DrawLine(LineColor, static_cast<float>(LineWidth), FLinePoint1, FLinePoint2);
  std::vector<TPointF> head;
  for (const TPoint& p : FArrow) head.push_back({static_cast<float>(p.X), static_cast<float>(p.Y)});
  canvas.FillPolygon(LineColor, head);
}

// TdxPSGridCellsAdapter

int32_t TdxPSGridCellsAdapter::ColCount() const {
  // Takes the number of cells in the first row as the column count, so a grid without rows has no
  // columns here.
  return FReportCells == nullptr || FReportCells->RowCount() == 0
             ? 0
             : static_cast<int32_t>(FReportCells->Row(0).Cells.size());
}

int32_t TdxPSGridCellsAdapter::RowCount() const {
  return FReportCells == nullptr ? 0 : FReportCells->RowCount();
}

TdxReportCellSSString* TdxPSGridCellsAdapter::GetCell(int32_t ACol, int32_t ARow) const {
  if (FReportCells == nullptr) return nullptr;
  // Cells of another class come back as null, so the border calculations treat them like a missing
  // neighbour and fall back on the cell's own border.
  return dynamic_cast<TdxReportCellSSString*>(FReportCells->GetCell(ACol, ARow));
}

int32_t TdxPSGridCellsAdapter::GetRowIndex(int32_t ARow) const {
  // RowCount is 0 when there are no report cells, so the range check also keeps FReportCells from
  // being used while null. The result is the row's stored Index, which need not equal its position
  // ARow.
  return ARow >= 0 && ARow < RowCount() ? FReportCells->Row(ARow).Index : -1;
}

int32_t TdxPSGridCellsAdapter::GetColWidth(int32_t ACol) const {
  return ACol >= 0 && ACol < FReportCells->ColCount() ? FReportCells->ColWidth(ACol) : 0;
}

int32_t TdxPSGridCellsAdapter::GetRowHeight(int32_t ARow) const {
  return ARow >= 0 && ARow < RowCount() ? FReportCells->Row(ARow).Height : 0;
}

int32_t TdxPSGridCellsAdapter::GetColOffset(int32_t AIndex) const {
  const int32_t count = FReportCells->ColCount();
  if (count == 0) return 0;
  // An index at or past the end gives the far edge of the grid, so a range of columns can be
  // measured as the difference of two offsets. With two columns, index 2 returns the whole width;
  // negative indexes count as column 0.
  if (AIndex >= count) return FReportCells->Width();
  return FReportCells->ColLeft(std::max(AIndex, 0));
}

int32_t TdxPSGridCellsAdapter::GetRowOffset(int32_t AIndex) const {
  const int32_t count = RowCount();
  if (count == 0) return 0;
  // Same rule as for columns: past the last row comes the full height, and negative indexes give
  // the top of row 0.
  if (AIndex >= count) return FReportCells->Height();
  return FReportCells->Row(std::max(AIndex, 0)).Top;
}

TdxReportCellSSString* TdxPSGridCellsAdapter::GetNeighborCell(const TdxReportCellSSString* AItem,
                                                              TdxCellSide ASide) const {
  if (AItem == nullptr) return nullptr;
  // Column and row steps by side index: csRight from column 2, row 5 leads to column 3, row 5.
  static constexpr int32_t dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1};
  return GetCell(AItem->Col() + dx[SideIndex(ASide)], AItem->Row() + dy[SideIndex(ASide)]);
}
