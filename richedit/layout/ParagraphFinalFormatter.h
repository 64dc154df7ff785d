#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/layout/LineSpacingCalculator.h"
#include "richedit/layout/UnderlineCalculators.h"
#include "richedit/model/boxes/BookmarkBoxCalculator.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"

class TdxBox;
class TdxColumn;
class TdxCustomPieceTable;
class TdxDocumentLayout;
class TdxDocumentModel;
class TdxFieldCollectionBase;
class TdxLineNumberBox;
class TdxPage;
class TdxPageArea;
class TdxPageCollection;
class TdxParagraphFrameBox;
class TdxParagraphFrameBoxCollection;
class TdxParagraphAlignmentCalculatorBase;
class TdxRow;
class TdxRowCollection;
class TdxTableCellViewInfo;
class TdxTableViewInfo;
class TdxTableViewInfoCollection;

// The secondary formatting of finished pages: each row's boxes are placed vertically (line
// spacing) and horizontally (alignment), and the row gets what is painted around its text:
// underline and strikeout segments, highlight areas, hidden-text underlines, special-text
// frames, bookmark and permission brackets and the squiggles of misspelled words. Table cell
// content is aligned vertically last, once the rows of the column are placed.
class TdxParagraphFinalFormatter : public IdxRowSpacingFormatter {
 public:
  explicit TdxParagraphFinalFormatter(TdxDocumentLayout* ADocumentLayout);
  ~TdxParagraphFinalFormatter() override;
  TdxParagraphFinalFormatter(const TdxParagraphFinalFormatter&) = delete;
  TdxParagraphFinalFormatter& operator=(const TdxParagraphFinalFormatter&) = delete;

  TdxCustomPieceTable* PieceTable() const override { return FPieceTable; }
  void SetPieceTable(TdxCustomPieceTable* AValue);
  TdxDocumentModel* DocumentModel() const;
  TdxDocumentLayout* DocumentLayout() const { return FDocumentLayout; }

  void FormatPages(TdxPageCollection& APages);
  void FormatPage(TdxPage* APage);
  void FormatPageArea(TdxPageArea* APageArea);
  // Moves a line number, keeping its size, so that its baseline lies on its row's.
  void AlignLineNumberToBaseLine(TdxLineNumberBox* ABox);
  void FormatColumn(TdxColumn* AColumn);
  void Format(TdxRowCollection& ARows);
  void Format(TdxRow& ARow);
  void FormatRowCore(TdxRow& ARow);
  // The layout-dependent boxes of the row whose text is known only once the pages are counted
  // (a page count) take their text again, measured, keeping their left and top.
  void UpdateLayoutDependentBox(TdxRow& ARow);

  // The pages whose primary formatting is complete and whose secondary formatting is not (or
  // was reset) are formatted; a page whose spelling marks alone are stale only gets its
  // squiggles again. Stops after AMaxPages pages formatted; answers how many were.
  int32_t FormatPendingPages(TdxPageCollection& APages,
                             int32_t AMaxPages = std::numeric_limits<int32_t>::max());
  // The next pass over the pending pages formats of APage only the rows of its one column from
  // AFirstRow up to AEndRow: an edit made them, the others were formatted and stand unchanged.
  void SetPartlyNewPage(TdxPage* APage, int32_t AFirstRow, int32_t AEndRow);
  // The squiggles of a page again, after its misspelled intervals changed.
  void UpdateSpellingErrors(TdxPage* APage);

  int32_t CalculateSubscriptOrSuperScriptOffset(const TdxBox& ABox) override;

  // The box tops and bottoms of the visible, non-space boxes; the row's own bounds when none
  // counts.
  TRect CalculateTightRowBounds(TdxRow& ARow);
  void CalculateBackgroundHighlight(TdxRow& ARow, const TRect& ATightBounds);
  // Only while the document highlights fields always: one area per outermost field over the row,
  // from its first box on the row to its last.
  void CalculateFieldsHighlight(TdxRow& ARow, const TRect& ATightBounds);
  // The first field whose last run is at or after ARunIndex; -1 past the last field.
  static int32_t LookupFirstFieldIndexByRunIndex(const TdxFieldCollectionBase& AFields, int32_t ARunIndex);
  void CalculateHiddenTextBoxes(TdxRow& ARow);
  void CalculateSpecialTextBoxes(TdxRow& ARow);
  void CalculateCharacterLines(TdxRow& ARow);
  // Nothing in this system makes custom marks: raises "Not implemented".
  void CalculateCustomMarkBounds(TdxRow& ARow);
  void CalculateSpellingErrors(TdxRow& ARow);
  // The editable ranges over the row, each from its first box to its last, its ends at its
  // brackets when the row has them; hidden permissions and, under enforced protection, ranges
  // of other users get none.
  void CalculateRangePermissionHighlight(TdxRow& ARow, const TRect& ATightBounds);

  // How far content of AContentHeight moves down in AAvailableHeight; never up.
  static int32_t CalculateContentOffset(TdxVerticalAlignment AAlignment, int32_t AAvailableHeight,
                                        int32_t AContentHeight);
  void ApplyTableCellsVerticalContentAlignment(TdxColumn& AColumn, TdxTableViewInfoCollection& ATables);
  void ApplyTableCellVerticalContentAlignment(TdxColumn& AColumn, TdxTableCellViewInfo& ACell);
  // The top and bottom of what the cell holds in the column: its rows joined with its inner
  // tables; false when it holds neither.
  bool CalculateCellContentVerticalBounds(TdxColumn& AColumn, TdxTableCellViewInfo& ACell, int32_t& ATop,
                                          int32_t& ABottom) const;
  bool CalculateCellRowsVerticalBounds(TdxColumn& AColumn, TdxTableCellViewInfo& ACell, int32_t& ATop,
                                       int32_t& ABottom) const;
  static bool CalculateCellInnerTablesVerticalBounds(TdxTableCellViewInfo& ACell, int32_t& ATop,
                                                     int32_t& ABottom);

  // The shading frames of a column's paragraphs, sized over their rows from the last to the
  // first, so that a frame can reach down to the next one of the same look.
  void FormatParagraphFrames(TdxColumn& AColumn, TdxParagraphFrameBoxCollection& AFrames);
  void FormatParagraphFrame(TdxColumn& AColumn, TdxParagraphFrameBox& AFrame,
                            TdxParagraphFrameBox* ANextFrame);
  // A bordered paragraph's box: its borders' outside edges over the rows of its piece.
  void FormatBorderedParagraphFrame(TdxColumn& AColumn, TdxParagraphFrameBox& AFrame,
                                    TdxParagraphFrameBox* ANextFrame, int32_t AFirstRowIndex);
  // Whether a frame reaches down to the next one: the next paragraph's frame, in the same cell,
  // with the same left and right indents (and, for bordered paragraphs, the same borders).
  bool ShouldMergeParagraphFrameBoxes(TdxParagraphFrameBox& AFrame, TdxParagraphFrameBox* ANextFrame,
                                      TdxRow& AFirstRow) const;
  // The first row of the paragraph in the rows, or -1.
  static int32_t FindRowByParagraphIndex(TdxRowCollection& ARows, int32_t AParagraphIndex);
  // The last row of a frame's paragraph: the row before the next paragraph's first row, else
  // the cell's or the column's last row.
  TdxRow* CalculateBottomRow(TdxColumn& AColumn, int32_t ANextParagraphIndex, TdxRow& AFirstRow) const;
  static int32_t CalculateRowBoxesTop(TdxRow& ARow);
  static int32_t CalculateRowBoxesBottom(TdxRow& ARow);

 private:
  void UpdateCurrentParagraph(TdxRow& ARow);
  // The rows [AFirstRow, AEndRow) of the page's one column; the whole page when it has more.
  void FormatNewRows(TdxPage& APage, int32_t AFirstRow, int32_t AEndRow);
  void FormatPageAreaWithPieceTable(TdxPageArea* AArea);
  // The rows of the page's text boxes whose text depends on the layout.
  // The rows of the page's own-layout frames and of its footnotes.
  void FormatOwnLayoutAreas(TdxPage* APage);
  void FormatFloatingObjectsTextBoxes(TdxPage* APage);

  TdxDocumentLayout* FDocumentLayout;  // not owned
  TdxCustomPieceTable* FPieceTable;    // not owned
  TdxUnderlineCalculator FUnderlineCalculator;
  TdxStrikeoutCalculator FStrikeoutCalculator;
  TdxColumn* FCurrentColumn = nullptr;      // not owned
  TdxPage* FCurrentPage = nullptr;          // not owned; the page being formatted
  const void* FCurrentParagraph = nullptr;  // identity only
  std::unique_ptr<TdxLineSpacingCalculatorBase> FLineSpacingCalculator;
  const TdxParagraphAlignmentCalculatorBase* FAlignmentCalculator = nullptr;  // shared
  std::unique_ptr<TdxBookmarkBoxCalculator> FBookmarkCalculator;
  std::unique_ptr<TdxRangePermissionBoxCalculator> FRangePermissionCalculator;
  TdxRangePermissionColorer FRangePermissionColorer;
  const TdxPageArea* FLastHeader = nullptr;  // not owned: the last page formatted holds them
  const TdxPageArea* FLastFooter = nullptr;
  int32_t FLastPageIndex = -2;              // the bracket walks go on only from one page to the next
  const TdxPage* FPartlyNewPage = nullptr;  // identity only; forgotten after the next pass
  int32_t FPartlyNewFirstRow = 0;
  int32_t FPartlyNewEndRow = 0;
};
