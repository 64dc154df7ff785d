#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/printing/GridReportLink.h"
#include "platform/printing/PaperList.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/ui/SpreadSheetReportCells.h"

class TdxCustomSpreadSheet;
class TdxSpreadSheetCell;
class TdxSpreadSheetTableView;
class TdxSpreadSheetFontHandle;
class TdxSpreadSheetCellStyleHandle;
class TdxSpreadSheetCellDisplayStyle;
class TdxSpreadSheetViewStyleOwner;
class TdxSpreadSheetFormattedSharedString;
class TdxSpreadSheetContainer;
class TdxSpreadSheetContainerViewInfo;
class TdxSpreadSheetSharedImageHandle;

namespace platform {
class ImageCanvas;
}

// Turns the active sheet of a spreadsheet into a grid report: one heading column (row numbers)
// and one heading row (column names) at index 0, report column c and row r showing sheet column
// c - 1 and row r - 1. The concrete links say where the printed range and the options come from.
class TdxSpreadSheetAbstractReportLink : public TAbstractdxGridReportLink {
 public:
  explicit TdxSpreadSheetAbstractReportLink(TdxCustomSpreadSheet* ASpreadSheet);
  ~TdxSpreadSheetAbstractReportLink() override;

  TdxCustomSpreadSheet* SpreadSheet() const { return FSpreadSheet; }
  void SetSpreadSheet(TdxCustomSpreadSheet* AValue) { FSpreadSheet = AValue; }
  TdxSpreadSheetTableView* Sheet() const;

  // The last used column and row of the sheet (never below 0: an empty sheet prints A1).
  int32_t UsedColumnIndex();
  int32_t UsedRowIndex();
  // How many overflow columns the last build appended.
  int32_t ExtraColumnCount() const { return FExtraColumnCount; }
  // How many cell positions the link looked up in its last build (the cache grows with them).
  size_t CachedCellCount() const { return FCellObjects.size(); }

  TdxReportFont Font{u"Calibri", dxPSWindowTextColor, 11, false, false};
  TdxAlphaColor GridLineColor = dxPSDefaultGridLineColor;
  TdxAlphaColor FixedColor = 0xFFF0F0F0;

 protected:
  // Own questions, answered by the concrete links.
  virtual String CellDisplayText(TdxSpreadSheetCell* ACell);
  virtual TdxAlphaColor GridLineColorValue() { return GridLineColor; }
  virtual bool PrintsGridLines() { return false; }
  virtual bool PrintsHeadings() { return false; }
  virtual bool PrintsInBlackAndWhite() { return false; }
  virtual bool IgnoresSourceFormats() { return false; }
  // The printed range in report coordinates (sheet index + 1), when there is one.
  virtual bool HasPrintedArea() { return false; }
  virtual TRect PrintedRange() { return {0, 0, 0, 0}; }
  const TdxPSEdgePattern* EdgePatternForBorderStyle(TdxSpreadSheetCellBorderStyle AStyle) const;
  virtual bool PrintsImagesInGray() { return false; }
  // The headings' font and whether they print without their fill; the colour of cells that have
  // no fill of their own (false: they print transparent).
  virtual TdxReportFont HeadingFont();
  virtual bool HeadingsTransparent() { return false; }
  virtual bool UnfilledCellColor(TdxAlphaColor& /*AColor*/) { return false; }
  // Floating objects: which print, the picture of one, and what else an object adds where it
  // printed (a comment's line to its cell).
  virtual bool ContainerIsPrinted(TdxSpreadSheetContainer& AContainer);
  std::vector<uint8_t> RenderContainerImage(TdxSpreadSheetContainerViewInfo& AViewInfo, const TRect& ABounds);
  // The picture's own image when it prints as it is; none otherwise.
  const TdxSpreadSheetSharedImageHandle* PlainPicture(TdxSpreadSheetContainer& AContainer);
  virtual void AddContainerItems(TdxSpreadSheetContainer& /*AContainer*/, const TRect& /*APlaced*/) {}
  // Sheet pixels to grid coordinates: each corner where it lies in the report cell that prints
  // its sheet cell; false when a corner's cell is not printed.
  bool SheetRectToReportRect(const TRect& ARect, TRect& AResult);
  // The height report row ARow needs for the wrapped texts of its cells, each laid out in its
  // column's width as the report lays it out; 0 when none wraps.
  int32_t FittedRowHeight(int32_t ARow);

  // The grid's questions.
  int32_t GetColCount() override;
  int32_t GetRowCount() override;
  int32_t GetColWidth(int32_t ACol) override;
  int32_t GetRowHeight(int32_t ARow) override;
  bool IsColVisible(int32_t ACol) override;
  bool IsRowVisible(int32_t ARow) override;
  std::unique_ptr<TdxReportCellString> CreateCell(int32_t ACol, int32_t ARow) override;
  void InitializeCell(TdxReportCellString& ACell, int32_t ACol, int32_t ARow) override;
  void PrepareConstruct() override;
  void AfterConstruct() override;
  void UnprepareConstruct() override;

  TdxSpreadSheetCell* GetSheetCell(int32_t ACol, int32_t ARow);
  // The style a report position prints with: the cell's (or its row's or column's) own, passed
  // through the sheet's conditional formatting. The handle lives to the end of the build.
  TdxSpreadSheetCellStyleHandle* GetCellStyle(int32_t ACol, int32_t ARow);
  // What conditional formatting added at the position GetCellStyle last answered for: a data
  // bar, an icon, or a hidden value. None without rules or while source formats are ignored.
  const TdxSpreadSheetCellDisplayStyle* ConditionalStyle() const;
  TdxPSGridCellsAdapter& Adapter() { return FAdapter; }

 private:
  int32_t FontIndexFor(TdxSpreadSheetFontHandle* AFont);
  bool IsBlank(TdxSpreadSheetCell* ACell) const;
  // The last column (row) that a printed object reaches; 0 without one.
  int32_t PrintedContainersExtent(bool AColumns);
  bool CarriesOnlyBorder(TdxSpreadSheetCell* ACell, TcxBorder ASide) const;
  void InitCellBorders(TdxReportCellSSString& ACell, TdxSpreadSheetCellStyleHandle* AStyle, int32_t ACol,
                       int32_t ARow);
  void ProcessMergedCells();
  void CalculateTextExtents();
  void AppendExtraColumns();
  void RemoveOverflowBorders();
  void CalculateBorders();
  // Rich cells print their runs from labels over the cell and the empty neighbours the text
  // runs into; the cell's own text goes.
  void CreateFormattedLabels();
  void AddContainers();
  std::unique_ptr<TdxReportCellFormattedLabel> CreateFormattedLabel(const TdxReportCellSSString& ACell,
                                                                    const TRect& ABounds);
  // The cell's runs when it has any and the program keeps them; none otherwise.
  const TdxSpreadSheetFormattedSharedString* RichTextOf(TdxSpreadSheetCell* ACell) const;

  TdxCustomSpreadSheet* FSpreadSheet;  // not owned
  std::unique_ptr<platform::ImageCanvas> FScreenCanvas;
  int32_t FColumnCount = -1, FRowCount = -1;
  // Sheet cells by report position, filled as positions are visited: never sized to the range.
  std::unordered_map<int64_t, TdxSpreadSheetCell*> FCellObjects;
  std::unordered_map<const TdxSpreadSheetFontHandle*, int32_t> FFontIndexes;
  // The display style of one position at a time, recomputed when the position changes; the
  // handles it produced are kept referenced until the build ends, as cells hold them.
  std::unique_ptr<TdxSpreadSheetViewStyleOwner> FStyleOwner;
  std::unique_ptr<TdxSpreadSheetCellDisplayStyle> FDisplayStyle;
  int32_t FDisplayStyleCol = -1, FDisplayStyleRow = -1;
  bool FDisplayStyleConditional = false;
  std::unordered_set<TdxSpreadSheetCellStyleHandle*> FKeptStyles;
  void ReleaseKeptStyles();
  int32_t FHeaderFontIndex = -1;
  int32_t FExtraColumnCount = 0;
  bool FAppendingExtraColumns = false;
  TdxPSGridCellsAdapter FAdapter;
};

// Prints the active sheet the way its own print options say: print area, titles, breaks,
// scaling, page order, centring, margins, paper, headings, grid lines, comments and errors, and
// the common header and footer with their codes.
class TdxSpreadSheetDocumentBasedReportLink : public TdxSpreadSheetAbstractReportLink {
 public:
  using TdxSpreadSheetAbstractReportLink::TdxSpreadSheetAbstractReportLink;

  // The areas of the last build in report coordinates (empty when not set).
  const TRect& PrintArea() const { return FPrintArea; }
  const TRect& RowsToRepeatArea() const { return FRowsToRepeat; }
  const TRect& ColumnsToRepeatArea() const { return FColumnsToRepeat; }
  // Fills APage from the sheet's page options (paper, orientation, margins).
  void ApplyPrintOptionsToPage(TdxPrinterPage& APage);
  // The other way, when a print or preview dialog changed the page: orientation, the paper a
  // known size is, and the margins go to the sheet's options. False (nothing written) when APage
  // is what the options give already. The caller brackets it as one undo step.
  bool ReadPrintOptionsFromPage(const TdxPrinterPage& APage);
  // A sheet header or footer section as the printing layer's text with placeholders.
  String Decode(const String& ASection);
  // The date, time, user and machine texts the placeholders print.
  TdxPSPlaceholderValues PlaceholderValues;

  void AddPageBreak(int32_t ARow);
  void AddHorizontalPageBreak(int32_t ACol);

 protected:
  String CellDisplayText(TdxSpreadSheetCell* ACell) override;
  TdxAlphaColor GridLineColorValue() override;
  bool PrintsGridLines() override;
  bool PrintsHeadings() override;
  bool PrintsInBlackAndWhite() override;
  bool IgnoresSourceFormats() override;
  bool HasPrintedArea() override;
  TRect PrintedRange() override { return FPrintedRange; }
  bool PrintsImagesInGray() override { return PrintsInBlackAndWhite(); }
  // Not in draft; comments only when the sheet prints them as displayed, then with their line.
  bool ContainerIsPrinted(TdxSpreadSheetContainer& AContainer) override;
  void AddContainerItems(TdxSpreadSheetContainer& AContainer, const TRect& APlaced) override;
  int32_t GetColWidth(int32_t ACol) override;
  int32_t GetRowHeight(int32_t ARow) override;
  void GetPageSetup(TdxGridReportPageSetup& ASetup) override;
  std::pair<int32_t, int32_t> TitleRowRange() override;
  std::pair<int32_t, int32_t> TitleColRange() override;
  void PrepareConstruct() override;
  void AfterConstruct() override;
  // A print area of several ranges prints each range on pages of its own, in the order the
  // ranges were given, as if it were the print area alone.
  int32_t GetSectionCount() override;
  void SelectSection(int32_t ASection) override { FSection = ASection; }

 private:
  void CalculatePrintAreas();
  void AddCommentsAtEnd();
  TdxSpreadSheetTableViewOptionsPrint& Options();

  TRect FPrintArea{0, 0, 0, 0}, FRowsToRepeat{-1, -1, -1, -1}, FColumnsToRepeat{-1, -1, -1, -1};
  TRect FPrintedRange{0, 0, 0, 0};
  int32_t FSection = 0;
};

// What the program's own link shows, set on the link itself rather than read from the sheet.
enum class TdxPSSpreadSheetReportLinkOptionView : uint8_t {
  ssovRowAndColumnHeadings = 1,
  ssovGridLines = 2,
  ssovSuppressSourceFormats = 4
};

// The link the program keeps for its window: it prints the active sheet the way its own options
// say (headings, grid lines, source formats, a print area or only the selection) on its own
// printer page (A4, margins of 12.7 mm, header and footer at 6.35 mm); the sheet's print options
// are not read, and comments never print.
class TdxSpreadSheetCustomReportLink : public TdxSpreadSheetAbstractReportLink {
 public:
  explicit TdxSpreadSheetCustomReportLink(TdxCustomSpreadSheet* ASpreadSheet);

  // A sum of TdxPSSpreadSheetReportLinkOptionView values; headings alone by default.
  uint8_t OptionsView() const { return FOptionsView; }
  void SetOptionsView(uint8_t AValue);
  bool HasOptionView(TdxPSSpreadSheetReportLinkOptionView AOption) const {
    return (FOptionsView & static_cast<uint8_t>(AOption)) != 0;
  }
  // Sheet columns and rows; (-1, -1, -1, -1) for none. Any other rectangle is normalised (left and
  // top at least 0, right at least left, bottom at least top).
  const TRect& PrintArea() const { return FPrintArea; }
  void SetPrintArea(const TRect& AValue);
  void ClearPrintArea() { SetPrintArea(kEmptyPrintArea); }
  bool PrintAreaExists() const { return !(FPrintArea == kEmptyPrintArea); }
  // Prints the sheet's selection instead of the print area.
  bool OnlySelected() const { return FOnlySelected; }
  void SetOnlySelected(bool AValue);
  // The used range never shrinks below A1, so every sheet has something to print.
  bool DataToPrintExist();
  // Whether an option changed since the last build: the report must be built again.
  bool Modified() const { return FModified; }
  // For a change of a published field (font, colours) made directly.
  void MarkModified() { FModified = true; }
  void Assign(const TdxSpreadSheetCustomReportLink& ASource);

  TdxPrinterPage PrinterPage;
  static constexpr TRect kEmptyPrintArea{-1, -1, -1, -1};

  // The grid link's published options, set directly (MarkModified after a change): cells without
  // a fill of their own print in Color unless Transparent; the headings in FixedFont, on
  // FixedColor unless FixedTransparent; the heading row on every page down or on the first only.
  TdxAlphaColor Color = 0xFFFFFFFF;
  bool Transparent = true;
  bool FixedTransparent = false;
  TdxReportFont FixedFont = Font;
  bool HeadersOnEveryPage = true;
  // Rows grow to the wrapped texts of their cells (never shrink below their own height).
  bool RowAutoHeight = false;

 protected:
  TdxReportFont HeadingFont() override { return FixedFont; }
  bool HeadingsTransparent() override { return FixedTransparent; }
  bool UnfilledCellColor(TdxAlphaColor& AColor) override {
    AColor = Color;
    return !Transparent;
  }
  bool PrintsGridLines() override {
    return HasOptionView(TdxPSSpreadSheetReportLinkOptionView::ssovGridLines);
  }
  bool PrintsHeadings() override {
    return HasOptionView(TdxPSSpreadSheetReportLinkOptionView::ssovRowAndColumnHeadings);
  }
  bool IgnoresSourceFormats() override {
    return HasOptionView(TdxPSSpreadSheetReportLinkOptionView::ssovSuppressSourceFormats);
  }
  bool HasPrintedArea() override;
  TRect PrintedRange() override;
  // Visible objects except comments, which this link never prints.
  bool ContainerIsPrinted(TdxSpreadSheetContainer& AContainer) override;
  void GetPageSetup(TdxGridReportPageSetup& ASetup) override;
  void PrepareConstruct() override;
  int32_t GetColWidth(int32_t ACol) override;
  int32_t GetRowHeight(int32_t ARow) override;

 private:
  TRect CurrentRange();

  TRect FRange{0, 0, 0, 0};  // the printed range of the build, in report coordinates
  bool FHasRange = false;
  uint8_t FOptionsView = static_cast<uint8_t>(TdxPSSpreadSheetReportLinkOptionView::ssovRowAndColumnHeadings);
  TRect FPrintArea = kEmptyPrintArea;
  bool FOnlySelected = false;
  bool FModified = true;
};

class TdxSpreadSheetReportLnk : public TdxSpreadSheetCustomReportLink {
 public:
  using TdxSpreadSheetCustomReportLink::TdxSpreadSheetCustomReportLink;
};
