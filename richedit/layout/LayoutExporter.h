#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/model/DocumentLayoutExporter.h"
#include "richedit/model/utils/Types.h"

class TdxCustomPieceTable;
class TdxDocumentLayout;
class TdxHeaderFooterPageAreaBase;
class TdxOfficeImageReference;
class TdxShape;
class TdxTextBoxFloatingObjectContent;

// One background colour placed on the page, so that automatic text colours can contrast with it.
struct TdxBackgroundItem {
  TdxAlphaColor Color = 0;
  TRect Bounds;
};

// The backgrounds of one nesting level (the page, a column, a text box).
class TdxBackgroundLayer {
 public:
  void Add(TdxAlphaColor AColor, const TRect& ABounds);
  // The colour of the last added item that touches ARect (edges count), or false when none does.
  bool GetBackColor(const TRect& ARect, TdxAlphaColor& AColor) const;
  const std::vector<TdxBackgroundItem>& BackgroundItems() const { return FBackgroundItems; }

 private:
  std::vector<TdxBackgroundItem> FBackgroundItems;
  TRect FLayerBounds;
  bool FHasItems = false;
};

// The visitor every layout walker derives from: it walks a page in painting order (header and
// footer before the body, rows of a column before their underlines and strikeouts) and keeps
// the current piece table, row, cell colour, the clip and the stack of background layers.
// Every per-box operation is an empty hook that drawing exporters fill in.
class TdxDocumentLayoutExporter : public IdxDocumentLayoutExporter {
 public:
  explicit TdxDocumentLayoutExporter(TdxCustomPieceTable* AMainPieceTable);
  virtual ~TdxDocumentLayoutExporter() = default;
  TdxDocumentLayoutExporter(const TdxDocumentLayoutExporter&) = delete;
  TdxDocumentLayoutExporter& operator=(const TdxDocumentLayoutExporter&) = delete;

  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  void SetPieceTable(TdxCustomPieceTable* AValue) { FPieceTable = AValue; }
  void RestorePieceTable() { FPieceTable = FMainPieceTable; }
  TdxCustomPieceTable* MainPieceTable() const { return FMainPieceTable; }
  int32_t MinReadableTextHeight() const { return FMinReadableTextHeight; }
  void SetMinReadableTextHeight(int32_t AValue) { FMinReadableTextHeight = AValue; }
  TdxAlphaColor CurrentBackColor() const { return FCurrentBackColor; }
  TdxAlphaColor CurrentCellBackColor() const { return FCurrentCellBackColor; }
  void SetCurrentCellBackColor(TdxAlphaColor AValue) { FCurrentCellBackColor = AValue; }
  virtual bool ShowWhitespace() const { return FShowWhitespace; }
  virtual void SetShowWhitespace(bool AValue) { FShowWhitespace = AValue; }

  // Background layers: one exists from construction; columns and text boxes push their own.
  void PushBackgroundLayer();
  void PopBackgroundLayer();
  int32_t BackgroundLayerCount() const { return static_cast<int32_t>(FBackgroundLayers.size()); }
  void SetBackColor(TdxAlphaColor AColor, const TRect& ABounds);
  TdxAlphaColor GetBackgroundLayersBackColor(const TRect& ARect) const;
  TdxAlphaColor GetActualBackColor(const TRect& ARect) const;

  // Clip. The base keeps none: it answers the all-zero rectangle and ignores a new clip.
  virtual TdxRectF GetClipBounds() const { return TdxRectF(); }
  virtual void SetClipBounds(const TdxRectF&) {}
  virtual void ApplyClipBoundsCore(const TdxRectF& ARect) { SetClipBounds(ARect); }
  virtual void RestoreClipBoundsCore(const TdxRectF& ARect) { SetClipBounds(ARect); }
  void RestoreClipBounds(const TdxRectF& ARect) { RestoreClipBoundsCore(ARect); }
  void IntersectClipBounds(const TdxRectF& ABounds, TdxRectF& AOldClip);
  static TdxRectF CalculateClipBounds(const TdxRectF& AOldClip, const TdxRectF& ANewClip);
  TdxRectF GetClipBoundsCutAtBottom(const TdxRectF& ABounds) const;
  virtual bool IsBoundsVisible(const TRect&) const { return true; }

  // Layout rectangle to drawing rectangle; the base draws where the layout is.
  virtual TRect GetDrawingBounds(const TRect& ABounds) const { return ABounds; }

  TdxRow* CurrentRow() const { return FCurrentRow; }
  void SetCurrentRow(TdxRow* ARow) { FCurrentRow = ARow; }
  TdxRectF ColumnClipBounds() const { return FColumnClipBounds; }
  TdxTableCellViewInfo* CurrentCell() const { return FCurrentCell; }
  // Rows of a table cell draw inside the cell and on its colour; a row outside tables leaves
  // the cell and gets the column's clip back.
  void ApplyCurrentRowTableCellClipping(TdxRow* ARow);
  virtual void ApplyTableCellClipBounds(const TdxRectF& ABounds) { SetClipBounds(ABounds); }
  // The box number AIndex of the row, its list number (when it has one) counted as box 0.
  static TdxBox* GetRowBox(TdxRow* ARow, int32_t AIndex);

  // The walk.
  void ExportPage(TdxPage* APage) override;
  void ExportPageArea(TdxPageArea* APageArea) override;
  void ExportColumn(TdxColumn* AColumn) override;
  void ExportRow(TdxRow* ARow) override;
  virtual void ExportPageHeader(TdxPage* APage);
  virtual void ExportPageFooter(TdxPage* APage);
  virtual void ExportPageMainAreas(TdxPage* APage);
  virtual void ExportRows(TdxColumn* AColumn);
  // Table backgrounds lie under the rows, table borders over them.
  virtual void ExportColumnTablesBackground(TdxColumn* AColumn);
  virtual void ExportColumnTables(TdxColumn* AColumn);
  virtual bool ShouldExportRow(TdxRow*) { return true; }
  virtual void ExportRowContent();
  virtual void ExportRowBoxes();
  virtual void ExportRowUnderlineBoxes();
  virtual void ExportRowStrikeoutBoxes();
  virtual void FinishExportPageArea() {}

  // Per-element hooks.
  void ExportSimpleRow(TdxSimpleRow* ARow) override;
  void ExportTextBox(TdxTextBox*) override {}
  void ExportSpecialTextBox(TdxSpecialTextBox* ABox) override;
  void ExportHyphenBox(TdxHyphenBox*) override {}
  void ExportInlinePictureBox(TdxInlinePictureBox*) override {}
  void ExportSpaceBox(TdxBox*) override {}
  void ExportLineBreakBox(TdxLineBreakBox*) override {}
  void ExportParagraphMarkBox(TdxParagraphMarkBox*) override {}
  void ExportUnderlineBox(TdxUnderlineBox*) override {}
  void ExportStrikeoutBox(TdxUnderlineBox*) override {}
  void ExportErrorBox(TdxErrorBox*) override {}
  void ExportSeparatorBox(TdxSeparatorBox*) override {}
  void ExportLayoutDependentTextBox(TdxLayoutDependentTextBox*) override {}
  void ExportTabSpaceBox(TdxTabSpaceBox*) override {}
  void ExportNumberingListBox(TdxNumberingListBox*) override {}
  void ExportPageBreakBox(TdxPageBreakBox*) override {}
  void ExportColumnBreakBox(TdxColumnBreakBox*) override {}
  void ExportSectionMarkBox(TdxSectionMarkBox*) override {}
  void ExportLineNumberBox(TdxLineNumberBox*) override {}
  void ExportBookmarkStartBox(TdxVisitableDocumentIntervalBox*) override {}
  void ExportBookmarkEndBox(TdxVisitableDocumentIntervalBox*) override {}
  void ExportTableBorder(TdxTableBorderViewInfoBase*, const TRect&) override {}
  void ExportTableBorderCorner(TdxCornerViewInfoBase*, int32_t, int32_t) override {}
  void ExportTableCell(TdxTableCellViewInfo*) override {}
  void ExportTableRow(TdxTableRowViewInfoBase*) override {}
  void ExportCustomMarkBox(TdxCustomMarkBox*) override {}
  // A floating object: its shape, then its picture or its text; upright text of a rotated box is
  // drawn unrotated, after the rotated part.
  void ExportFloatingObjectBox(TdxFloatingObjectBox* ABox) override;
  // The rotating part of a floating object, in the anchor's piece table; false when the object
  // has none but its shape (upright text is then exported on its own).
  virtual bool ExportRotatedContent(TdxFloatingObjectBox* ABox);
  void ExportUprightTextBox(TdxFloatingObjectBox* ABox);
  virtual void ExportFloatingObjectShape(TdxFloatingObjectBox*, TdxShape*) {}
  virtual void ExportFloatingObjectPicture(TdxFloatingObjectBox*, TdxOfficeImageReference*) {}
  virtual void ExportFloatingObjectTextBox(TdxFloatingObjectBox*, TdxTextBoxFloatingObjectContent*,
                                           TdxDocumentLayout*) {}
  // A framed paragraph: its shape and its own layout when it has one, in its piece table.
  void ExportParagraphFrameBox(TdxParagraphFrameBox* AFrame) override;
  virtual bool ExportRotatedContent(TdxParagraphFrameBox* AFrame);
  // The frame's own layout through ExportParagraphFrameTextBox; false when it has none.
  bool ExportParagraphFrameTextBoxContent(TdxParagraphFrameBox* AFrame);
  virtual void ExportParagraphFrameShape(TdxParagraphFrameBox*) {}
  virtual void ExportParagraphFrameTextBox(TdxParagraphFrameBox*, TdxDocumentLayout*) {}
  // The frames of a column laid out in its rows (those without a layout of their own), either
  // those outside table cells or those inside, each with its first row current.
  virtual void ExportColumnParagraphFrames(TdxColumn* AColumn, bool AInTableCell);
  void ExportParagraphFrameWithRow(TdxParagraphFrameBox* AFrame);
  // A page of a frame's own layout: its background objects within APageClipBounds, then, when
  // AExportContent, its areas, objects and frames.
  void ExportParagraphFramePage(TdxPage* APage, const TdxRectF& APageClipBounds, bool AExportContent);
  // Text boxes and frames carry a layout of their own, exported in its piece table inside its
  // bounds. The base changes nothing and answers true; drawing exporters clip and may skip.
  virtual bool BeginExportCompositeObject(const TRect& ABounds, TdxCustomPieceTable* APieceTable,
                                          TdxRectF& AOldClip, TdxRectF& AClip,
                                          TdxCustomPieceTable*& AOldPieceTable);
  virtual void EndExportCompositeObject(const TdxRectF& AOldClip, TdxCustomPieceTable* AOldPieceTable);
  // AAction runs between the two, which are balanced also when it fails.
  void ExportCompositeObject(
      const TRect& ABounds, TdxCustomPieceTable* APieceTable,
      const std::function<void(const TdxRectF& AClip, const TdxRectF& AOldClip)>& AAction);
  // The floating objects of a page that belong to APieceTable, in list order.
  void ExportFloatingObjects(const std::vector<TdxFloatingObjectBox*>& AObjects,
                             TdxCustomPieceTable* APieceTable);
  // The frames with a layout of their own on a page, for APieceTable.
  void ExportPageParagraphFrames(TdxPage* APage, TdxCustomPieceTable* APieceTable);
  bool IsAnchorVisible(TdxTableCellVerticalAnchor*) override { return true; }
  bool IsTableRowVisible(TdxTableRowViewInfoBase*) override { return true; }

  static bool IsUnboundedClip(const TdxRectF& AClip);
  static TdxRectF IntersectRectF(const TdxRectF& A, const TdxRectF& B);

 private:
  TdxCustomPieceTable* FMainPieceTable;  // not owned
  TdxCustomPieceTable* FPieceTable;      // not owned
  int32_t FMinReadableTextHeight = 0;
  void ExportPageHeaderFooterBase(TdxHeaderFooterPageAreaBase* AArea);
  // Objects behind the text, then AAction, then the objects over it and the frames.
  void ExportPageAreaCore(TdxPage* APage, TdxCustomPieceTable* APieceTable,
                          void (TdxDocumentLayoutExporter::*AAction)(TdxPage*));

  TdxRow* FCurrentRow = nullptr;                 // not owned; set only while its row is visited
  TdxTableCellViewInfo* FCurrentCell = nullptr;  // not owned
  TdxRectF FColumnClipBounds;
  TdxAlphaColor FCurrentBackColor = 0;
  TdxAlphaColor FCurrentCellBackColor = 0;
  bool FShowWhitespace = false;
  std::vector<std::unique_ptr<TdxBackgroundLayer>> FBackgroundLayers;
};

// The character rectangles of a space box holding ACount spaces: each part is as wide as the
// remaining width divided by the parts left (integer division), the last one ending exactly at
// the box's right edge, so rounding never leaves a gap after the last space.
std::vector<TRect> SplitSpaceBoxCharacterBounds(const TRect& ABounds, int32_t ACount);
