/*
 * Builds the small painted grids drawn where up to four table borders meet. CreateCorner lets the
 * border calculator pick the strongest border, drops the sides that do not match it, sizes the
 * corner box and chooses a class by the winner's line count. The constructors then fill in a
 * colour, the column and row edges as fractions of the box, and a pattern telling which pieces are
 * painted. For double and triple lines a junction pattern starts closed towards its four sides,
 * and each border present opens its own side. Export passes the finished object to the exporter
 * with a position.
 */
#include "richedit/model/boxes/TableBorderCorners.h"

#include <algorithm>
#include <string_view>

#include "richedit/model/boxes/DocumentLayoutExporter.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace TableBorderCornersDetail {

// Rows separated by '/', '#' painted.
TdxCornerPattern ParsePattern(std::string_view AText) {
  // Starts with one empty row, so text without '/' still gives a row. "#.#/###" becomes two rows:
  // painted, open, painted, and then three painted. Characters other than '#' and '/' count as
  // open.
  TdxCornerPattern result(1);
  for (char c : AText) {
    if (c == '/')
      result.emplace_back();
    else
      result.back().push_back(c == '#');
  }
  return result;
}

// The sets below are filled by position, so the order of these members must match the order of the
// ParsePattern calls. Left, Right, Top and Bottom are masks to be combined with Junction, not
// pictures of their own.
struct TPatternSet {
  TdxCornerPattern Vertical, Horizontal, Junction, Left, Right, Top, Bottom;
};

// Two lines and the gap between them make a grid of 3 by 3. For a corner with only right and
// bottom borders, Junction combined with Right and Bottom gives "###/#../#.#": an outer angle and
// the single piece of the inner one.
const TPatternSet& DoublePatterns() {
  static const TPatternSet set{ParsePattern("#.#"),         ParsePattern("#/./#"),
                               ParsePattern("###/#.#/###"), ParsePattern("###/.##/###"),
                               ParsePattern("###/##./###"), ParsePattern("#.#/###/###"),
                               ParsePattern("###/###/#.#")};
  return set;
}

// Three lines and two gaps make a grid of 5 by 5. Each side mask opens the two gap pieces on its
// own outer edge, so the gaps of that border run on into the junction.
const TPatternSet& TriplePatterns() {
  static const TPatternSet set{ParsePattern("#.#.#"),
                               ParsePattern("#/./#/./#"),
                               ParsePattern("#####/#.#.#/#####/#.#.#/#####"),
                               ParsePattern("#####/.####/#####/.####/#####"),
                               ParsePattern("#####/####./#####/####./#####"),
                               ParsePattern("#.#.#/#####/#####/#####/#####"),
                               ParsePattern("#####/#####/#####/#####/#.#.#")};
  return set;
}

// All painted but one piece: what a missing border leaves open in a triple junction.
const TdxCornerPattern& TripleMissingMask(int32_t ARow, int32_t AColumn) {
  static const TdxCornerPattern masks[4] = {
      ParsePattern("#####/#####/#.###/#####/#####"),   // no left: row 2, column 1
      ParsePattern("#####/#####/###.#/#####/#####"),   // no right: row 2, column 3
      ParsePattern("#####/##.##/#####/#####/#####"),   // no top: row 1, column 2
      ParsePattern("#####/#####/#####/##.##/#####")};  // no bottom: row 3, column 2
  // Rows and columns count from 0. The callers pass only (2, 1), (2, 3), (1, 2) and (3, 2); other
  // values would still get one of the four masks.
  if (ARow == 2) return AColumn == 1 ? masks[0] : masks[1];
  return ARow == 1 ? masks[2] : masks[3];
}

const TdxCornerPattern& SingleLinePattern() {
  static const TdxCornerPattern pattern = ParsePattern("#");
  return pattern;
}

// The order of the list is the order of preference; nullptr comes back only when the whole list is
// null.
const TdxBorderInfo* FirstPresent(std::initializer_list<const TdxBorderInfo*> ABorders) {
  for (const TdxBorderInfo* border : ABorders)
    if (border) return border;
  return nullptr;
}

int32_t LargerActualWidth(const TdxTableBorderCalculator& ACalculator, const TdxBorderInfo* A,
                          const TdxBorderInfo* B) {
  // A null border counts as 0, and the leading 0 keeps a negative width from becoming the result.
  return std::max({0, ACalculator.GetActualWidth(A), ACalculator.GetActualWidth(B)});
}

}  // namespace TableBorderCornersDetail

std::unique_ptr<TdxCornerViewInfoBase> TdxCornerViewInfoBase::CreateCorner(
    const TdxDocumentModelUnitToLayoutUnitConverter& AConverter, const TdxBorderInfo* ABorderAtLeft,
    const TdxBorderInfo* ABorderAtTop, const TdxBorderInfo* ABorderAtRight,
    const TdxBorderInfo* ABorderAtBottom, int32_t ACellSpacing) {
  // Normal is only the starting type: the overload below replaces it when one direction has no
  // drawn border and there is cell spacing.
  return CreateCorner(TdxCornerViewInfoType::Normal, AConverter, ABorderAtLeft, ABorderAtTop, ABorderAtRight,
                      ABorderAtBottom, ACellSpacing);
}

std::unique_ptr<TdxCornerViewInfoBase> TdxCornerViewInfoBase::CreateCorner(
    TdxCornerViewInfoType ACornerType, const TdxDocumentModelUnitToLayoutUnitConverter& AConverter,
    const TdxBorderInfo* L, const TdxBorderInfo* T, const TdxBorderInfo* R, const TdxBorderInfo* B,
    int32_t ACellSpacing) {
  using TableBorderCornersDetail::LargerActualWidth;
  TdxTableBorderCalculator calculator;
  // The four sides compete in pairs, in the order left, top, right, bottom. Null sides drop out,
  // and on a full tie the earlier side stays. The table argument is not used by the calculator, so
  // nullptr will do.
  const TdxBorderInfo* winner = calculator.GetVerticalBorderSource(nullptr, L, T);
  winner = calculator.GetVerticalBorderSource(nullptr, winner, R);
  winner = calculator.GetVerticalBorderSource(nullptr, winner, B);
  if (winner == nullptr) return std::make_unique<TdxNoneLineCornerViewInfo>();
  // Tells along which axis the winner runs. Sides on that axis must share its style to be kept,
  // while sides across it need only the same drawn width and line count. A side that fails is
  // treated as absent in the pattern. The winner matches itself, so at least one side is kept.
  const bool horizontal = winner == L || winner == R;
  const TdxBorderInfo* left = calculator.IsVisuallyAdjacentBorder(winner, L, horizontal) ? L : nullptr;
  const TdxBorderInfo* right = calculator.IsVisuallyAdjacentBorder(winner, R, horizontal) ? R : nullptr;
  const TdxBorderInfo* top = calculator.IsVisuallyAdjacentBorder(winner, T, !horizontal) ? T : nullptr;
  const TdxBorderInfo* bottom = calculator.IsVisuallyAdjacentBorder(winner, B, !horizontal) ? B : nullptr;

  // Integer division rounds down: a spacing of 5 gives 2, and a spacing of 1 gives 0 although it
  // still changes the corner type.
  const int32_t half = ACellSpacing / 2;
  TdxCornerViewInfoType type = ACornerType;
  int32_t width;
  // The box is as wide as the vertical borders are thick. Kept sides are preferred; failing those,
  // the borders that did not match still set the width, so the corner spans their thickness.
  if (top || bottom) {
    width = LargerActualWidth(calculator, top, bottom);
  } else {
    width = LargerActualWidth(calculator, T, B);
    if (width == 0) {
      // Without a drawn vertical border the box reaches over half the spacing: a spacing of 30
      // gives a width of 15. The winner is then a horizontal border, and the type depends on
      // whether a left border was passed in.
      width = half;
      if (ACellSpacing >= 1)
        type = L ? TdxCornerViewInfoType::OuterHorizontalEnd : TdxCornerViewInfoType::OuterHorizontalStart;
    }
  }
  // The same choice for the height, from the horizontal borders. Since the winner is kept on one
  // of the two axes, at most one of these blocks changes the type.
  int32_t height;
  if (left || right) {
    height = LargerActualWidth(calculator, left, right);
  } else {
    height = LargerActualWidth(calculator, L, R);
    if (height == 0) {
      height = half;
      if (ACellSpacing >= 1)
        type = T ? TdxCornerViewInfoType::OuterVerticalEnd : TdxCornerViewInfoType::OuterVerticalStart;
    }
  }
  const float widthF = AConverter.ToLayoutUnits(static_cast<float>(width));
  const float heightF = AConverter.ToLayoutUnits(static_cast<float>(height));

  // The winner alone decides the class; the sides kept above have its line count, so their edges
  // fit the pattern of that class.
  switch (calculator.GetLineCount(winner)) {
    // Nil, None and Disabled have no lines. One Disabled side is enough to get here, as it
    // outweighs the drawn styles.
    case 0:
      return std::make_unique<TdxNoneLineCornerViewInfo>();
    case 1:
      return std::make_unique<TdxSingleLineCornerViewInfo>(left, top, right, bottom, widthF, heightF, type);
    case 2:
      return std::make_unique<TdxDoubleLineCornerViewInfo>(left, top, right, bottom, widthF, heightF, type);
    case 3:
      return std::make_unique<TdxTripleLineCornerViewInfo>(left, top, right, bottom, widthF, heightF, type);
    // The styles in the calculator's table have at most three lines, so a style with more would
    // need a corner class of its own.
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
}

// Single line

TdxSingleLineCornerViewInfo::TdxSingleLineCornerViewInfo(const TdxBorderInfo* ALeftBorder,
                                                         const TdxBorderInfo* ARightBorder,
                                                         const TdxBorderInfo* ATopBorder,
                                                         const TdxBorderInfo* ABottomBorder, float AWidth,
                                                         float AHeight, TdxCornerViewInfoType ACornerType)
    : TdxCornerViewInfoBase(ACornerType) {
  const TdxBorderInfo* source =
      TableBorderCornersDetail::FirstPresent({ALeftBorder, ARightBorder, ATopBorder, ABottomBorder});
  // At least one side is required, as the colour is taken from it. CreateCorner meets this because
  // it keeps the winner.
  if (source == nullptr) TdxRichEditExceptions::RaiseInternalError();
  FColor = source->Color();
  // One column and one row, each from 0 to 1, with a single painted piece: the whole box is
  // filled.
  FWidths = {0, 1};
  FHeights = {0, 1};
  FPattern = TableBorderCornersDetail::SingleLinePattern();
  FWidthF = AWidth;
  FHeightF = AHeight;
}

void TdxSingleLineCornerViewInfo::Export(IdxDocumentLayoutExporter& AExporter, int32_t X, int32_t Y) {
  AExporter.ExportTableBorderCorner(this, X, Y);
}

// Multi line

TdxMultiLineCornerViewInfoBase::TdxMultiLineCornerViewInfoBase(float AWidth, float AHeight,
                                                               TdxCornerViewInfoType ACornerType)
    : TdxCornerViewInfoBase(ACornerType) {
  // Only the size is set here. The pattern needs the derived class's getters, which a call from
  // this constructor would not reach, so each derived constructor calls Initialize in its own
  // body.
  FWidthF = AWidth;
  FHeightF = AHeight;
}

void TdxMultiLineCornerViewInfoBase::Initialize(const TdxBorderInfo* ABorderAtLeft,
                                                const TdxBorderInfo* ABorderAtTop,
                                                const TdxBorderInfo* ABorderAtRight,
                                                const TdxBorderInfo* ABorderAtBottom) {
  const TdxBorderInfo* source =
      TableBorderCornersDetail::FirstPresent({ABorderAtLeft, ABorderAtTop, ABorderAtRight, ABorderAtBottom});
  // The first border present in the order left, top, right, bottom gives the colour of the whole
  // corner, which need not be the border that won in CreateCorner.
  FColor = source ? source->Color() : 0;
  CalculatePattern(ABorderAtLeft, ABorderAtTop, ABorderAtRight, ABorderAtBottom);
}

// Double and triple corners share this, as they differ in their data and not in how they are
// handed over.
void TdxMultiLineCornerViewInfoBase::Export(IdxDocumentLayoutExporter& AExporter, int32_t X, int32_t Y) {
  AExporter.ExportTableBorderCorner(this, X, Y);
}

TdxCornerPattern TdxMultiLineCornerViewInfoBase::AndPattern(const TdxCornerPattern& A,
                                                            const TdxCornerPattern& B) {
  // The result keeps the shape of the first pattern, and a piece that the second one lacks counts
  // as open. "###" with "#.#" gives "#.#".
  TdxCornerPattern result = A;
  for (size_t r = 0; r < result.size(); ++r)
    for (size_t c = 0; c < result[r].size(); ++c)
      result[r][c] = result[r][c] && r < B.size() && c < B[r].size() && B[r][c];
  return result;
}

void TdxMultiLineCornerViewInfoBase::CalculatePattern(const TdxBorderInfo* ABorderAtLeft,
                                                      const TdxBorderInfo* ABorderAtTop,
                                                      const TdxBorderInfo* ABorderAtRight,
                                                      const TdxBorderInfo* ABorderAtBottom) {
  TdxTableBorderCalculator calculator;
  // One border stands for each direction: top before bottom, left before right. That is enough
  // because the sides kept by CreateCorner agree in drawn width and line count.
  const TdxBorderInfo* vertical = ABorderAtTop ? ABorderAtTop : ABorderAtBottom;
  const TdxBorderInfo* horizontal = ABorderAtLeft ? ABorderAtLeft : ABorderAtRight;
  // The edges are paired by line count, so that the pieces match the pattern's size whatever
  // extra edges a style lists.
  if (horizontal == nullptr) {
    // Only vertical borders: the lines run straight through, so one row spans the full height and
    // the columns follow the lines and gaps.
    FWidths = calculator.GetDrawingLineEdges(vertical);
    FHeights = {0, 1};
    FPattern = GetVerticalLinesPattern();
  } else if (vertical != nullptr) {
    // The junction starts with its outer rim painted, and each border present opens the rim on its
    // side. With all four borders a double junction becomes "#.#/.../#.#", the four squares where
    // the lines cross.
    FPattern = GetJunctionPattern();
    if (ABorderAtLeft) FPattern = AndPattern(FPattern, GetLeftBorderPattern());
    if (ABorderAtRight) FPattern = AndPattern(FPattern, GetRightBorderPattern());
    if (ABorderAtTop) FPattern = AndPattern(FPattern, GetTopBorderPattern());
    if (ABorderAtBottom) FPattern = AndPattern(FPattern, GetBottomBorderPattern());
    // Columns come from the vertical border and rows from the horizontal one. A border of n lines
    // has 2n edges and so 2n - 1 pieces: Double gives 0, 1/3, 2/3 and 1, which matches the three
    // columns of its pattern.
    FWidths = calculator.GetDrawingLineEdges(vertical);
    FHeights = calculator.GetDrawingLineEdges(horizontal);
  } else {
    // Only horizontal borders: one column spans the full width, and the rows follow the lines and
    // gaps.
    FWidths = {0, 1};
    FHeights = calculator.GetDrawingLineEdges(horizontal);
    FPattern = GetHorizontalLinesPattern();
  }
}

// Double line

TdxDoubleLineCornerViewInfo::TdxDoubleLineCornerViewInfo(const TdxBorderInfo* ABorderAtLeft,
                                                         const TdxBorderInfo* ABorderAtTop,
                                                         const TdxBorderInfo* ABorderAtRight,
                                                         const TdxBorderInfo* ABorderAtBottom, float AWidth,
                                                         float AHeight, TdxCornerViewInfoType ACornerType)
    : TdxMultiLineCornerViewInfoBase(AWidth, AHeight, ACornerType) {
  // Called in the body, when the object is already of this class, so the base code gets the 3 by 3
  // patterns from the getters below.
  Initialize(ABorderAtLeft, ABorderAtTop, ABorderAtRight, ABorderAtBottom);
}

using TableBorderCornersDetail::DoublePatterns;
using TableBorderCornersDetail::TriplePatterns;

// The getters return references into one static set shared by all double corners. The base class
// copies a pattern into FPattern before combining it, so the set itself stays unchanged.
const TdxCornerPattern& TdxDoubleLineCornerViewInfo::GetVerticalLinesPattern() const {
  return DoublePatterns().Vertical;
}
const TdxCornerPattern& TdxDoubleLineCornerViewInfo::GetHorizontalLinesPattern() const {
  return DoublePatterns().Horizontal;
}
const TdxCornerPattern& TdxDoubleLineCornerViewInfo::GetJunctionPattern() const {
  return DoublePatterns().Junction;
}
const TdxCornerPattern& TdxDoubleLineCornerViewInfo::GetLeftBorderPattern() const {
  return DoublePatterns().Left;
}
const TdxCornerPattern& TdxDoubleLineCornerViewInfo::GetRightBorderPattern() const {
  return DoublePatterns().Right;
}
const TdxCornerPattern& TdxDoubleLineCornerViewInfo::GetTopBorderPattern() const {
  return DoublePatterns().Top;
}
const TdxCornerPattern& TdxDoubleLineCornerViewInfo::GetBottomBorderPattern() const {
  return DoublePatterns().Bottom;
}

// Triple line

TdxTripleLineCornerViewInfo::TdxTripleLineCornerViewInfo(const TdxBorderInfo* ABorderAtLeft,
                                                         const TdxBorderInfo* ABorderAtTop,
                                                         const TdxBorderInfo* ABorderAtRight,
                                                         const TdxBorderInfo* ABorderAtBottom, float AWidth,
                                                         float AHeight, TdxCornerViewInfoType ACornerType)
    : TdxMultiLineCornerViewInfoBase(AWidth, AHeight, ACornerType) {
  // As with the double corner, this has to wait for the constructor body, so that the 5 by 5
  // patterns below are used.
  Initialize(ABorderAtLeft, ABorderAtTop, ABorderAtRight, ABorderAtBottom);
}

// These getters supply the triple set to the same base algorithm; what that algorithm leaves
// painted in the middle is handled by CalculatePattern below.
const TdxCornerPattern& TdxTripleLineCornerViewInfo::GetVerticalLinesPattern() const {
  return TriplePatterns().Vertical;
}
const TdxCornerPattern& TdxTripleLineCornerViewInfo::GetHorizontalLinesPattern() const {
  return TriplePatterns().Horizontal;
}
const TdxCornerPattern& TdxTripleLineCornerViewInfo::GetJunctionPattern() const {
  return TriplePatterns().Junction;
}
const TdxCornerPattern& TdxTripleLineCornerViewInfo::GetLeftBorderPattern() const {
  return TriplePatterns().Left;
}
const TdxCornerPattern& TdxTripleLineCornerViewInfo::GetRightBorderPattern() const {
  return TriplePatterns().Right;
}
const TdxCornerPattern& TdxTripleLineCornerViewInfo::GetTopBorderPattern() const {
  return TriplePatterns().Top;
}
const TdxCornerPattern& TdxTripleLineCornerViewInfo::GetBottomBorderPattern() const {
  return TriplePatterns().Bottom;
}

// The side masks open only the outer rim, so after the base step the middle line still has a stub
// towards a side without a border. This step removes those stubs.
void TdxTripleLineCornerViewInfo::CalculatePattern(const TdxBorderInfo* ABorderAtLeft,
                                                   const TdxBorderInfo* ABorderAtTop,
                                                   const TdxBorderInfo* ABorderAtRight,
                                                   const TdxBorderInfo* ABorderAtBottom) {
  TdxMultiLineCornerViewInfoBase::CalculatePattern(ABorderAtLeft, ABorderAtTop, ABorderAtRight,
                                                   ABorderAtBottom);
  // Straight runs have a single row or column and no inner pieces to open. The comparison is by
  // content, and a junction of 5 by 5 cannot equal either of them.
  if (FPattern == GetVerticalLinesPattern() || FPattern == GetHorizontalLinesPattern()) return;
  using TableBorderCornersDetail::TripleMissingMask;
  // With only right and bottom borders the base step gives "#####/#.#../#####/#.#../#.#.#".
  // Opening the pieces towards left and top turns it into "#####/#..../#.###/#.#../#.#.#", three
  // angles nested in each other. The masks only clear pieces, so their order does not matter.
  if (!ABorderAtLeft) FPattern = AndPattern(FPattern, TripleMissingMask(2, 1));
  if (!ABorderAtRight) FPattern = AndPattern(FPattern, TripleMissingMask(2, 3));
  if (!ABorderAtTop) FPattern = AndPattern(FPattern, TripleMissingMask(1, 2));
  if (!ABorderAtBottom) FPattern = AndPattern(FPattern, TripleMissingMask(3, 2));
}
