#pragma once

#include <cstdint>

class TdxBorderInfo;
class TdxColumn;
class TdxParagraph;
class TdxParagraphFrameBox;
class TdxPieceTable;

// Where one laid-out piece of a bordered paragraph closes its box (and shows the top or bottom
// border there, when the paragraph has one): a paragraph that runs on into the next column or
// page is open at the bottom of its first piece and at the top of the next one, and a paragraph
// joined to its neighbours in one box is open where it meets them.
struct TdxParagraphBorderSides {
  bool Top = false;
  bool Bottom = false;
};

// The borders of a paragraph that is not placed in a frame of its own. Consecutive paragraphs
// with the same four borders and the same indents, in the same cell or both outside tables,
// share one box: the top side above the first of them, the bottom side below the last. Each
// side that shows takes its line's width and its distance from the text (the border's
// offset) out of the paragraph's height: the top one above the first row, the bottom one below
// the last, inside the spacing before and after.
class TdxParagraphBorders {
 public:
  // A side with a line: its style is neither Nil, None nor Disabled.
  static bool IsVisible(const TdxBorderInfo& ABorder);
  // Some side has a line and no frame draws the paragraph's borders instead.
  static bool HasBorders(TdxParagraph& AParagraph);
  // The paragraph and the one after it (before it) share one box.
  static bool JoinsNext(TdxParagraph& AParagraph);
  static bool JoinsPrevious(TdxParagraph& AParagraph);
  // A visible side's line width plus its distance from the text, in layout units; 0 otherwise.
  static int32_t SideSpace(TdxPieceTable& APieceTable, const TdxBorderInfo& ABorder);
  // What the top side takes above the paragraph's first row (0 when joined to the previous
  // paragraph), and the bottom side below its last row (0 when joined to the next one).
  static int32_t SpaceBefore(TdxParagraph& AParagraph);
  static int32_t SpaceAfter(TdxParagraph& AParagraph);
  // Which horizontal sides the piece of the frame's paragraph laid out in the column shows.
  static TdxParagraphBorderSides GetSides(TdxColumn& AColumn, TdxParagraphFrameBox& AFrame);

 private:
  static bool Join(TdxParagraph& AFirst, TdxParagraph& ASecond);
};
