#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"
#include "richedit/model/boxes/DocumentLayoutExporter.h"
#include "richedit/model/formatting/PatternLine.h"
#include "richedit/model/formatting/TextColors.h"

class IdxPatternLinePaintingSupport;
class TdxBoxMeasurer;
class TdxCharacterBoxCollection;
class TdxCustomDocumentModel;
class TdxCustomPieceTable;
class TdxDocumentLayout;
class TdxFloatingObjectAnchorRun;
class TdxHeaderFooterPageAreaBase;
struct TdxHighlightArea;
class TdxOfficeImageReference;
class TdxPainter;
class TdxParagraphFormattingInfo;
class TdxRowCollection;
class TdxPatternLinePainter;
class TdxRichEditPatternLinePainter;
class TdxShape;
class TdxTextBoxFloatingObjectContent;
enum class TdxBorderLineStyle : uint8_t;
enum class TdxRichEditTabLeaderType : uint8_t;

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
  // The piece table starts as the document's main one; a document of none walks nothing of its
  // own (the base's layers and clips still work).
  explicit TdxDocumentLayoutExporter(TdxCustomDocumentModel* ADocumentModel);
  virtual ~TdxDocumentLayoutExporter();
  TdxDocumentLayoutExporter(const TdxDocumentLayoutExporter&) = delete;
  TdxDocumentLayoutExporter& operator=(const TdxDocumentLayoutExporter&) = delete;

  TdxCustomDocumentModel* DocumentModel() const { return FDocumentModel; }
  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  void SetPieceTable(TdxCustomPieceTable* AValue) { FPieceTable = AValue; }
  TdxCustomPieceTable* MainPieceTable() const { return FMainPieceTable; }
  // The piece table of a header or footer area while it is walked, and the main one again.
  void ApplyActivePieceTable(TdxPageArea* APageArea);
  void RestorePieceTable() { FPieceTable = FMainPieceTable; }
  int32_t MinReadableTextHeight() const { return FMinReadableTextHeight; }
  void SetMinReadableTextHeight(int32_t AValue) { FMinReadableTextHeight = AValue; }
  TdxAlphaColor CurrentBackColor() const { return FCurrentBackColor; }
  TdxAlphaColor CurrentCellBackColor() const { return FCurrentCellBackColor; }
  void SetCurrentCellBackColor(TdxAlphaColor AValue) { FCurrentCellBackColor = AValue; }
  virtual bool ShowWhitespace() const { return FShowWhitespace; }
  virtual void SetShowWhitespace(bool AValue) { FShowWhitespace = AValue; }
  // Handed to inline pictures when their image is fetched.
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue) { FReadOnly = AValue; }
  // The painter of a drawing exporter; exporters that draw nothing raise "Not implemented".
  virtual TdxPainter* Painter() const;
  // The view calls it when a paint is complete.
  virtual void FinishExport() {}
  // The box's text from the current piece table.
  String GetBoxText(TdxBox* ABox) const;

  // Background layers: one exists from construction; columns and text boxes push their own.
  void PushBackgroundLayer();
  void PopBackgroundLayer();
  int32_t BackgroundLayerCount() const { return static_cast<int32_t>(FBackgroundLayers.size()); }
  void SetBackColor(TdxAlphaColor AColor, const TRect& ABounds);
  TdxAlphaColor GetBackgroundLayersBackColor(const TRect& ARect) const;
  TdxAlphaColor GetActualBackColor(const TRect& ARect) const;

  // Clip. The base keeps none: it answers the all-zero rectangle and ignores a new clip.
  virtual TRectF GetClipBounds() const { return TRectF(); }
  virtual void SetClipBounds(const TRectF&) {}
  virtual void ApplyClipBoundsCore(const TRectF& ARect) { SetClipBounds(ARect); }
  virtual void RestoreClipBoundsCore(const TRectF& ARect) { SetClipBounds(ARect); }
  void RestoreClipBounds(const TRectF& ARect) { RestoreClipBoundsCore(ARect); }
  void IntersectClipBounds(const TRectF& ABounds, TRectF& AOldClip);
  static TRectF CalculateClipBounds(const TRectF& AOldClip, const TRectF& ANewClip);
  TRectF GetClipBoundsCutAtBottom(const TRectF& ABounds) const;
  virtual void ApplyHeaderFooterClipBounds(const TRectF& ABounds, TRectF& AOldClip) {
    IntersectClipBounds(ABounds, AOldClip);
  }
  virtual void RestoreHeaderFooterClipBounds(const TRectF& AOldClip) { RestoreClipBounds(AOldClip); }
  virtual bool IsBoundsVisible(const TRect&) const { return true; }

  // Layout rectangle to drawing rectangle; the base draws where the layout is.
  virtual TRect GetDrawingBounds(const TRect& ABounds) const { return ABounds; }

  TdxRow* CurrentRow() const { return FCurrentRow; }
  virtual void SetCurrentRow(TdxRow* ARow) { FCurrentRow = ARow; }
  virtual TRect GetRowBounds(TdxRow* ARow) const;
  virtual int32_t GetLastRowBoxIndex(TdxRow* ARow) const;
  TRectF ColumnClipBounds() const { return FColumnClipBounds; }
  // The column whose paragraph frames are being visited, none outside that visit.
  TdxColumn* FramesColumn() const { return FFramesColumn; }
  TdxTableCellViewInfo* CurrentCell() const { return FCurrentCell; }
  virtual void SetCurrentCell(TdxTableCellViewInfo* ACell) { FCurrentCell = ACell; }
  // Rows of a table cell draw inside the cell and on its colour; a row outside tables leaves
  // the cell and gets the column's clip back.
  void ApplyCurrentRowTableCellClipping(TdxRow* ARow);
  virtual void ApplyTableCellClipBounds(const TRectF& ABounds) { SetClipBounds(ABounds); }
  virtual void RestoreTableCellClipBounds(const TRectF& ABounds) { RestoreClipBounds(ABounds); }
  // A cell exported on its own: inside its bounds and on its colour, until EndExportTableCell.
  void BeginExportTableCell(TdxTableCellViewInfo* ACell, TRectF& AOldClip);
  void EndExportTableCell(const TRectF& AOldClip);
  // The box number AIndex of the row, its list number (when it has one) counted as box 0.
  static TdxBox* GetRowBox(TdxRow* ARow, int32_t AIndex);

  // The walk.
  void ExportPage(TdxPage* APage) override;
  // For views that walk their own page model: AAction wrapped by the exporter.
  virtual void ExportPage(TdxPage* APage, const std::function<void()>& AAction);
  void ExportPageArea(TdxPageArea* APageArea) override;
  void ExportColumn(TdxColumn* AColumn) override;
  void ExportRow(TdxRow* ARow) override;
  virtual void ExportPageHeader(TdxPage* APage);
  virtual void ExportPageFooter(TdxPage* APage);
  virtual void ExportPageMainAreas(TdxPage* APage);
  // The page's footnotes, each in its note's piece table, under their separator line.
  virtual void ExportPageFootNotes(TdxPage* APage);
  virtual void ExportFootNoteSeparator(const TRect&) {}
  virtual void ExportHeaderFooterArea(TdxHeaderFooterPageAreaBase* AArea);
  virtual void ExportRows(TdxColumn* AColumn);
  // Table backgrounds lie under the rows, table borders over them.
  virtual void ExportColumnTablesBackground(TdxColumn* AColumn);
  virtual void ExportColumnTables(TdxColumn* AColumn);
  virtual bool ShouldExportRow(TdxRow*) { return true; }
  virtual void ExportRowContent();
  virtual void ExportRowBoxes();
  virtual void ExportRowUnderlineBoxes();
  virtual void ExportRowStrikeoutBoxes();
  // The bookmark and editable-range brackets of the current row.
  virtual void ExportRowBookmarkBoxes();
  virtual void FinishExportPageArea() {}
  // Comments are painted by the views themselves.
  virtual bool ShouldExportComments(TdxPageArea*) { return false; }
  virtual void BeforeExportComments(TdxPageArea*) {}
  virtual void ExportComment(void*) {}
  virtual void ExportCommentStartBox(TdxVisitableDocumentIntervalBox*) {}
  virtual void ExportCommentEndBox(TdxVisitableDocumentIntervalBox*) {}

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
  virtual void ExportHighlightArea(const TdxHighlightArea&) {}
  // A floating object: its shape, then its picture or its text; upright text of a rotated box is
  // drawn unrotated, after the rotated part.
  void ExportFloatingObjectBox(TdxFloatingObjectBox* ABox) override;
  // The rotating part of a floating object, in the anchor's piece table; false when the object
  // has none but its shape (upright text is then exported on its own).
  virtual bool ExportRotatedContent(TdxFloatingObjectBox* ABox);
  void ExportUprightTextBox(TdxFloatingObjectBox* ABox);
  // Answers whether a rotation was pushed for the box; the base pushes none.
  virtual bool BeginRotation(TdxBox*) { return true; }
  virtual void EndRotation(bool) {}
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
  virtual void ExportParagraphFramePicture(TdxParagraphFrameBox*, TdxOfficeImageReference*) {}
  virtual void ExportParagraphFrameTextBox(TdxParagraphFrameBox*, TdxDocumentLayout*) {}
  // The frames of a column laid out in its rows (those without a layout of their own), either
  // those outside table cells or those inside, each with its first row current.
  virtual void ExportColumnParagraphFrames(TdxColumn* AColumn, bool AInTableCell);
  virtual void ExportColumnParagraphFrame(TdxParagraphFrameBox* AFrame);
  void ExportParagraphFrameWithRow(TdxParagraphFrameBox* AFrame);
  // A page of a frame's own layout: its background objects within APageClipBounds, then, when
  // AExportContent, its areas, objects and frames.
  void ExportParagraphFramePage(TdxPage* APage, const TRectF& APageClipBounds, bool AExportContent);
  // Text boxes and frames carry a layout of their own, exported in its piece table inside its
  // bounds. The base changes nothing and answers true; drawing exporters clip and may skip.
  virtual bool BeginExportCompositeObject(const TRect& ABounds, TdxCustomPieceTable* APieceTable,
                                          TRectF& AOldClip, TRectF& AClip,
                                          TdxCustomPieceTable*& AOldPieceTable);
  virtual void EndExportCompositeObject(const TRectF& AOldClip, TdxCustomPieceTable* AOldPieceTable);
  // AAction runs between the two, which are balanced also when it fails.
  void ExportCompositeObject(const TRect& ABounds, TdxCustomPieceTable* APieceTable,
                             const std::function<void(const TRectF& AClip, const TRectF& AOldClip)>& AAction);
  // The floating objects of a page that belong to APieceTable, in list order.
  void ExportFloatingObjects(const std::vector<TdxFloatingObjectBox*>& AObjects,
                             TdxCustomPieceTable* APieceTable);
  // The frames with a layout of their own on a page, for APieceTable.
  void ExportParagraphFrames(TdxPage* APage, TdxCustomPieceTable* APieceTable);
  bool IsAnchorVisible(TdxTableCellVerticalAnchor*) override { return true; }
  bool IsTableRowVisible(TdxTableRowViewInfoBase*) override { return true; }

  static bool IsUnboundedClip(const TRectF& AClip);
  static TRectF IntersectRectF(const TRectF& A, const TRectF& B);

 private:
  void ExportPageHeaderFooterBase(TdxHeaderFooterPageAreaBase* AArea);
  // Objects behind the text, then AAction, then the objects over it and the frames.
  void ExportPageAreaCore(TdxPage* APage, TdxCustomPieceTable* APieceTable,
                          void (TdxDocumentLayoutExporter::*AAction)(TdxPage*));

  TdxCustomDocumentModel* FDocumentModel;  // not owned
  TdxCustomPieceTable* FMainPieceTable;    // not owned
  TdxCustomPieceTable* FPieceTable;        // not owned
  int32_t FMinReadableTextHeight = 0;
  TdxRow* FCurrentRow = nullptr;                 // not owned; set only while its row is visited
  TdxColumn* FFramesColumn = nullptr;            // not owned; set while a column's frames are visited
  TdxTableCellViewInfo* FCurrentCell = nullptr;  // not owned
  TRectF FColumnClipBounds;
  TdxAlphaColor FCurrentBackColor = 0;
  TdxAlphaColor FCurrentCellBackColor = 0;
  bool FShowWhitespace = false;
  bool FReadOnly = false;
  std::vector<std::unique_ptr<TdxBackgroundLayer>> FBackgroundLayers;
};

// The base of every exporter that draws: the page's place on the drawing surface (Bounds, whose
// top-left corner is the drawing offset), the part of it that is visible, the text colours, the
// pattern line painters that draw underlines, strikeouts and patterned borders, the highlight
// backgrounds of the rows and the helpers of tab leaders and border lines. Character lines reach
// it through the line classes, which call the one drawing operation of their class.
class TdxBoundedDocumentLayoutExporter : public TdxDocumentLayoutExporter,
                                         public IdxPatternLinePainter,
                                         public IdxUnderlinePainter,
                                         public IdxStrikeoutPainter {
 public:
  TdxBoundedDocumentLayoutExporter(TdxCustomDocumentModel* ADocumentModel, const TdxTextColors& ATextColors,
                                   IdxPatternLinePaintingSupport* ALinePaintingSupport, const TRect& ABounds);
  ~TdxBoundedDocumentLayoutExporter() override;

  const TRect& Bounds() const { return FBounds; }
  // The part of the surface that is visible; empty: all of it.
  const TRect& VisibleBounds() const { return FVisibleBounds; }
  void SetVisibleBounds(const TRect& AValue) { FVisibleBounds = AValue; }
  const TdxTextColors& TextColors() const { return FTextColors; }
  void SetTextColors(const TdxTextColors& AValue) { FTextColors = AValue; }
  TdxRichEditPatternLinePainter& HorizontalLinePainter();
  TdxRichEditPatternLinePainter& VerticalLinePainter();

  TPoint Offset() const { return GetOffset(); }
  virtual TPoint GetOffset() const { return {FBounds.Left, FBounds.Top}; }
  TRect GetDrawingBounds(const TRect& ABounds) const override;
  // Empty rectangles are never visible; under a rotation everything may be.
  bool IsBoundsVisible(const TRect& ARect) const override;

  // The character lines, each forwarded to the horizontal line painter.
  void DrawUnderline(TdxUnderlineSingle* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineDotted* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineDashed* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineDashSmallGap* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineDashDotted* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineDashDotDotted* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineDouble* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineHeavyWave* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineLongDashed* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineThickSingle* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineThickDotted* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineThickDashed* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineThickDashDotted* ALine, const TRectF& ABounds,
                     TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineThickDashDotDotted* ALine, const TRectF& ABounds,
                     TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineThickLongDashed* ALine, const TRectF& ABounds,
                     TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineDoubleWave* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineWave* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawStrikeout(TdxStrikeoutSingle* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawStrikeout(TdxStrikeoutDouble* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  // A dashed horizontal line in a pattern of the line painter (the break marks).
  void DrawHorizontalPatternLine(const TRectF& ABounds, TdxAlphaColor AColor,
                                 const std::vector<float>& APattern);

  // Tab leaders are text: the leader character repeated as often as the tab box holds it.
  static Char GetTabLeaderCharacter(TdxRichEditTabLeaderType ALeaderType);
  String GetTabLeaderText(TdxTabSpaceBox* ATabBox) const;
  // None for a solid line; else the character line of the border style.
  TdxUnderline* GetTableBorderLine(TdxBorderLineStyle ABorderLineStyle) const;
  // The outline width of a shape in layout units, or -1 for no outline. A box laid out without
  // room for an outline draws the thinnest line for an explicit zero width with a set colour,
  // else none.
  int32_t GetShapeOutlinePenWidth(TdxFloatingObjectAnchorRun* ARun, TdxFloatingObjectBox* ABox) const;

  // Every row's highlights before any text of the column.
  void ExportRows(TdxColumn* AColumn) override;
  virtual bool HasRowHighlightAreas(TdxRow* ARow) const;
  virtual void ExportRowHighlightAreas();
  void ExportRowBackground(TdxRow* ARow);

  // The shading and borders of a frame with a layout of its own, behind its rows (a bordered
  // rectangle per run of rows outside tables); false when the frame has no such layout.
  bool ExportParagraphFrameShapeWithLayout(TdxParagraphFrameBox* AFrame);
  // The borders of a bordered paragraph outside a frame over its box (the frame's bounds): the
  // sides its piece in the current column shows, the lines inside the box.
  void DrawParagraphBorderBox(TdxParagraphFrameBox* AFrame);
  void DrawParagraphBackground(const TRect& AFrameBounds, TdxRowCollection& ARows,
                               const TdxParagraphFormattingInfo& AParagraph);
  void DrawParagraphBordersWithoutTableBounds(const TRect& AFrameBounds,
                                              const TdxParagraphFormattingInfo& AParagraph,
                                              TdxRowCollection& ARows);
  void DrawParagraphBordersWithCorners(const TRect& ABounds, const TdxParagraphFormattingInfo& AParagraph);
  // The four sides of a box, each line's outside edge at the rectangle's left, top, right edge
  // plus the right line's width, and bottom plus the bottom line's width.
  void DrawParagraphBordersWithCorners(const TRect& ABounds, const TdxBorderInfo& ALeft,
                                       const TdxBorderInfo& ATop, const TdxBorderInfo& ARight,
                                       const TdxBorderInfo& ABottom);
  // The sides and corners through the table border export, so that frames and cells share one look.
  void DrawParagraphBorders(const TRect& ABounds, const TdxBorderInfo& ALeft, const TdxBorderInfo& ATop,
                            const TdxBorderInfo& ARight, const TdxBorderInfo& ABottom);
  void DrawParagraphBordersCorners(const TRect& ABounds, const TdxBorderInfo& ALeft,
                                   const TdxBorderInfo& ATop, const TdxBorderInfo& ARight,
                                   const TdxBorderInfo& ABottom);
  // The height a row of a frame's layout covers: the first row reaches up to the frame's top and
  // the last down to its bottom.
  static int32_t GetActualBoxHeight(const TRect& AFrameBounds, TdxRowCollection& ARows, int32_t AIndex);
  // Paragraph shading at drawing bounds; the drawing exporters fill it, no colour fills nothing.
  virtual void FillParagraphBackground(TdxAlphaColor, const TRect&) {}
  // The separator above a page's footnotes is a black line.
  void ExportFootNoteSeparator(const TRect& ABounds) override {
    FillParagraphBackground(0xFF000000, GetDrawingBounds(ABounds));
  }

 protected:
  virtual std::unique_ptr<TdxRichEditPatternLinePainter> CreateHorizontalLinePainter(
      IdxPatternLinePaintingSupport* ALinePaintingSupport);
  virtual std::unique_ptr<TdxRichEditPatternLinePainter> CreateVerticalLinePainter(
      IdxPatternLinePaintingSupport* ALinePaintingSupport);

 private:
  TRect FBounds;
  TRect FVisibleBounds;
  TdxTextColors FTextColors;
  IdxPatternLinePaintingSupport* FLinePaintingSupport;  // not owned
  // Made on first use, so that a descendant's factories are the ones called.
  std::unique_ptr<TdxRichEditPatternLinePainter> FHorizontalLinePainter;
  std::unique_ptr<TdxRichEditPatternLinePainter> FVerticalLinePainter;
};

// Turns a row into character boxes, one per character, for hit testing and the caret: text
// characters get their measured rectangles, the spaces of a space box share its width, and
// every other box is one character as wide as itself, all as high as the row.
class TdxCharacterBoxLevelDocumentLayoutExporter : public TdxDocumentLayoutExporter {
 public:
  TdxCharacterBoxLevelDocumentLayoutExporter(TdxCustomDocumentModel* ADocumentModel,
                                             TdxBoxMeasurer* AMeasurer, TdxCharacterBoxCollection* AChars);

  TdxCharacterBoxCollection& Chars() const { return *FChars; }
  TdxBoxMeasurer* Measurer() const { return FMeasurer; }
  const TRect& RowBounds() const { return FRowBounds; }

  void ExportRow(TdxRow* ARow) override;
  // The characters of one box of the row only.
  virtual void ExportRowBox(TdxRow* ARow, TdxBox* ABox);

  void ExportTextBox(TdxTextBox* ABox) override;
  void ExportSpaceBox(TdxBox* ABox) override;
  void ExportHyphenBox(TdxHyphenBox* ABox) override;
  void ExportInlinePictureBox(TdxInlinePictureBox* ABox) override;
  void ExportLayoutDependentTextBox(TdxLayoutDependentTextBox* ABox) override;
  void ExportLineBreakBox(TdxLineBreakBox* ABox) override;
  void ExportNumberingListBox(TdxNumberingListBox* ABox) override;
  void ExportPageBreakBox(TdxPageBreakBox* ABox) override;
  void ExportColumnBreakBox(TdxColumnBreakBox* ABox) override;
  void ExportParagraphMarkBox(TdxParagraphMarkBox* ABox) override;
  void ExportSectionMarkBox(TdxSectionMarkBox* ABox) override;
  void ExportSeparatorBox(TdxSeparatorBox* ABox) override;
  void ExportTabSpaceBox(TdxTabSpaceBox* ABox) override;

 private:
  // The piece table of the row's paragraph while AAction runs.
  void InRowPieceTable(TdxRow* ARow, const std::function<void()>& AAction);
  void AddCharacter(TdxBox* ABox, int32_t AIndex, const TRect& ATightBounds);
  void ExportSingleCharacterBox(TdxBox* ABox);

  TdxBoxMeasurer* FMeasurer;          // not owned
  TdxCharacterBoxCollection* FChars;  // not owned
  TRect FRowBounds;
};

// The characters of a detail row: ARow's, or those of its box ABox only, measured with the
// layout's measurer. Layouts formatted by the engine build their detail rows with it.
void ExportDetailRowCharacters(TdxDocumentLayout& ALayout, TdxRow* ARow, TdxBox* ABox,
                               TdxCharacterBoxCollection& ACharacters);

// The character rectangles of a space box holding ACount spaces: each part is as wide as the
// remaining width divided by the parts left (integer division), the last one ending exactly at
// the box's right edge, so rounding never leaves a gap after the last space.
std::vector<TRect> SplitSpaceBoxCharacterBounds(const TRect& ABounds, int32_t ACount);
