/*
 * Declares the two visitor interfaces through which a laid-out document is walked without the
 * boxes knowing what is produced from them. A box calls back the operation for its kind and passes
 * itself, so the exporter receives the concrete type without a cast. The second interface extends
 * the first, so a full exporter can also be passed wherever only the simple one is asked for.
 */
#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"

// Forward declarations are enough, since the operations take boxes by pointer only; the box
// headers can then include this one without a cycle.
class TdxColumn;
class TdxColumnBreakBox;
class TdxCornerViewInfoBase;
class TdxCustomMarkBox;
class TdxErrorBox;
class TdxFloatingObjectBox;
class TdxHyphenBox;
class TdxInlinePictureBox;
class TdxLayoutDependentTextBox;
class TdxLineBreakBox;
class TdxLineNumberBox;
class TdxNumberingListBox;
class TdxPage;
class TdxPageArea;
class TdxPageBreakBox;
class TdxParagraphFrameBox;
class TdxParagraphMarkBox;
class TdxRow;
class TdxSectionMarkBox;
class TdxSeparatorBox;
class TdxSimpleRow;
class TdxSpecialTextBox;
class TdxTabSpaceBox;
class TdxTableBorderViewInfoBase;
class TdxTableCellVerticalAnchor;
class TdxTableCellViewInfo;
class TdxTableRowViewInfoBase;
class TdxTextBox;
class TdxUnderlineBox;
class TdxVisitableDocumentIntervalBox;
class TdxBox;

// The visitor to which the boxes of a row export themselves; each box calls the one operation
// of its kind.
class IdxSimpleDocumentLayoutExporter {
 public:
  // Virtual so that an exporter can be deleted through a pointer to the interface.
  virtual ~IdxSimpleDocumentLayoutExporter() = default;
  virtual void ExportSimpleRow(TdxSimpleRow* ARow) = 0;
  virtual void ExportTextBox(TdxTextBox* ABox) = 0;
  virtual void ExportSpecialTextBox(TdxSpecialTextBox* ABox) = 0;
  virtual void ExportHyphenBox(TdxHyphenBox* ABox) = 0;
  virtual void ExportInlinePictureBox(TdxInlinePictureBox* ABox) = 0;
  virtual void ExportSpaceBox(TdxBox* ABox) = 0;  // a single or a multi-space box
  virtual void ExportLineBreakBox(TdxLineBreakBox* ABox) = 0;
  virtual void ExportParagraphMarkBox(TdxParagraphMarkBox* ABox) = 0;
  virtual void ExportUnderlineBox(TdxUnderlineBox* AUnderlineBox) = 0;
  // Strikeouts use the same box type as underlines, so only the operation called tells the two
  // apart.
  virtual void ExportStrikeoutBox(TdxUnderlineBox* AStrikeoutBox) = 0;
  virtual void ExportErrorBox(TdxErrorBox* AErrorBox) = 0;
  virtual void ExportSeparatorBox(TdxSeparatorBox* ABox) = 0;
};

// The visitor of the whole layout tree: pages, their areas, columns and rows, and the marks,
// tables and floating content laid out in them. Boxes of the full tree ask the exporter they
// receive for this interface.
class IdxDocumentLayoutExporter : public IdxSimpleDocumentLayoutExporter {
 public:
  // An operation for a container receives just the container; going on to its children is up to
  // the implementation.
  virtual void ExportPage(TdxPage* APage) = 0;
  virtual void ExportPageArea(TdxPageArea* APageArea) = 0;
  virtual void ExportColumn(TdxColumn* AColumn) = 0;
  virtual void ExportRow(TdxRow* ARow) = 0;
  virtual void ExportLayoutDependentTextBox(TdxLayoutDependentTextBox* ABox) = 0;
  virtual void ExportTabSpaceBox(TdxTabSpaceBox* ABox) = 0;
  virtual void ExportNumberingListBox(TdxNumberingListBox* ABox) = 0;
  virtual void ExportPageBreakBox(TdxPageBreakBox* ABox) = 0;
  virtual void ExportColumnBreakBox(TdxColumnBreakBox* ABox) = 0;
  virtual void ExportSectionMarkBox(TdxSectionMarkBox* ABox) = 0;
  virtual void ExportLineNumberBox(TdxLineNumberBox* ABox) = 0;
  virtual void ExportBookmarkStartBox(TdxVisitableDocumentIntervalBox* ABox) = 0;
  // Start and end marks also share one type and differ only by the operation.
  virtual void ExportBookmarkEndBox(TdxVisitableDocumentIntervalBox* ABox) = 0;
  virtual void ExportTableBorder(TdxTableBorderViewInfoBase* ABorder, const TRect& ACellBounds) = 0;
  // The corner comes with its place in X and Y, as a border comes with the bounds of its cell.
  virtual void ExportTableBorderCorner(TdxCornerViewInfoBase* ACorner, int32_t X, int32_t Y) = 0;
  virtual void ExportTableCell(TdxTableCellViewInfo* ACell) = 0;
  virtual void ExportTableRow(TdxTableRowViewInfoBase* ARow) = 0;
  virtual void ExportCustomMarkBox(TdxCustomMarkBox* ABox) = 0;
  virtual void ExportFloatingObjectBox(TdxFloatingObjectBox* ABox) = 0;
  virtual void ExportParagraphFrameBox(TdxParagraphFrameBox* ABox) = 0;
  // The two last operations export nothing: they are questions whose answer lets the caller leave
  // out an anchor or a table row.
  virtual bool IsAnchorVisible(TdxTableCellVerticalAnchor* AAnchor) = 0;
  virtual bool IsTableRowVisible(TdxTableRowViewInfoBase* ARow) = 0;
};
