#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"
#include "platform/core/Set.h"
#include "platform/core/String.h"
#include "platform/printing/OfficeBrick.h"
#include "platform/printing/PrinterPage.h"
#include "platform/printing/PrintingReport.h"

namespace platform {
class Canvas;
}

enum class TdxCellSide : uint8_t { csLeft = 0, csTop = 1, csRight = 2, csBottom = 3 };
using TdxCellSides = platform::Set<TdxCellSide, 4>;
inline const TdxCellSides csAll{TdxCellSide::csLeft, TdxCellSide::csTop, TdxCellSide::csRight,
                                TdxCellSide::csBottom};

enum class TcxTextAlignX : uint8_t { taLeft, taCenterX, taRight, taJustifyX, taDistributeX };
enum class TcxTextAlignY : uint8_t { taTop, taCenterY, taBottom, taDistributeY };

// The window colour and its text colour, as printed (white paper, black ink).
inline constexpr TdxAlphaColor dxPSWindowColor = 0xFFFFFFFF;
inline constexpr TdxAlphaColor dxPSWindowTextColor = 0xFF000000;
inline constexpr TdxAlphaColor dxPSDefaultGridLineColor = 0xFFC0C0C0;

// One line of a cell's text as measured when the report was built (report units).
struct TdxReportTextLine {
  String Text;
  int32_t Width = 0;
};

// A rectangle of a report: its colour unless transparent, and thin lines on its sides. The
// bounds of the cells of a grid are in grid coordinates (the report's units before scaling).
class TdxReportCell : public TdxReportItem {
 public:
  TdxAlphaColor Color() const { return FColor; }
  void SetColor(TdxAlphaColor AValue) { FColor = AValue; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool AValue) { FTransparent = AValue; }
  const TdxCellSides& CellSides() const { return FCellSides; }
  void SetCellSides(const TdxCellSides& AValue) { FCellSides = AValue; }
  TdxAlphaColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TdxAlphaColor AValue) { FBorderColor = AValue; }
  // The report's width of one line.
  static constexpr int32_t LineWidth = 1;

  // Backgrounds in the first stage, content and borders in the second.
  void Draw(const TdxReportDrawContext& AContext, const TPoint& AOrigin) const override;

 protected:
  virtual void DrawBackground(const TdxReportDrawContext& AContext, const TRect& ABounds) const;
  virtual void DrawContent(const TdxReportDrawContext& AContext, const TRect& ABounds) const;
  virtual void DrawBorders(const TdxReportDrawContext& AContext, const TRect& ABounds) const;

 private:
  TdxAlphaColor FColor = dxPSWindowColor;
  TdxAlphaColor FBorderColor = dxPSDefaultGridLineColor;
  TdxCellSides FCellSides;
  bool FTransparent = true;
};

// A cell with text in a font of the report's pool, measured and broken into lines when built.
class TdxReportCellString : public TdxReportCell {
 public:
  const String& Text() const { return FText; }
  void SetText(const String& AValue) { FText = AValue; }
  int32_t FontIndex() const { return FFontIndex; }
  void SetFontIndex(int32_t AValue) { FFontIndex = AValue; }
  TcxTextAlignX TextAlignX() const { return FTextAlignX; }
  void SetTextAlignX(TcxTextAlignX AValue) { FTextAlignX = AValue; }
  TcxTextAlignY TextAlignY() const { return FTextAlignY; }
  void SetTextAlignY(TcxTextAlignY AValue) { FTextAlignY = AValue; }
  bool Multiline() const { return FMultiline; }
  void SetMultiline(bool AValue) { FMultiline = AValue; }
  // The built column (the index in its row) and the built row.
  int32_t Col() const { return FCol; }
  int32_t Row() const { return FRow; }
  void SetGridPosition(int32_t ACol, int32_t ARow) {
    FCol = ACol;
    FRow = ARow;
  }
  // The measured lines and their height; empty until measured.
  const std::vector<TdxReportTextLine>& Lines() const { return FLines; }
  int32_t LineHeight() const { return FLineHeight; }
  // Measures the text with the report's fonts on ACanvas (96 units to the inch), breaking it at
  // line breaks and, when multiline, at words to the cell's width.
  void Measure(platform::Canvas& ACanvas, const std::vector<TdxReportFont>& AFonts);
  // Where the text may be drawn: the cell less its margin; descendants widen it for overflow.
  virtual TRect TextBounds(const TRect& ABounds) const;
  static constexpr int32_t TextMargin = 2;
  // Where the cell puts something on paper besides grid lines (its text, its fill), in grid
  // coordinates; an empty rectangle when it puts nothing. A page with no such place in its part
  // of the grid is not printed.
  virtual TRect InkBounds() const;

 protected:
  void DrawContent(const TdxReportDrawContext& AContext, const TRect& ABounds) const override;
  void DrawText(const TdxReportDrawContext& AContext, const TRect& ATextBounds) const;

 private:
  String FText;
  std::vector<TdxReportTextLine> FLines;
  int32_t FLineHeight = 0;
  int32_t FFontIndex = -1;
  int32_t FCol = 0, FRow = 0;
  TcxTextAlignX FTextAlignX = TcxTextAlignX::taLeft;
  TcxTextAlignY FTextAlignY = TcxTextAlignY::taBottom;
  bool FMultiline = false;
};

// A built row of the grid: the report row it shows, its place and its cells from left to right.
struct TdxReportGridRow {
  int32_t Index = 0;  // the report row
  int32_t Top = 0;
  int32_t Height = 0;
  int32_t Width = 0;
  std::vector<std::unique_ptr<TdxReportCellString>> Cells;
};

// The built grid: the visible columns and rows of a grid link with their cells, the items laid
// over them (merged cells, pictures) and the items that follow the grid on pages of their own
// (comments). Everything is in grid coordinates: the first built column starts at x = 0.
class TdxReportCells {
 public:
  int32_t ColCount() const { return static_cast<int32_t>(FColIndexes.size()); }
  int32_t RowCount() const { return static_cast<int32_t>(FRows.size()); }
  int32_t ColIndex(int32_t ACol) const { return FColIndexes[static_cast<size_t>(ACol)]; }
  int32_t ColLeft(int32_t ACol) const { return FColLefts[static_cast<size_t>(ACol)]; }
  int32_t ColWidth(int32_t ACol) const { return FColWidths[static_cast<size_t>(ACol)]; }
  TdxReportGridRow& Row(int32_t ARow) { return FRows[static_cast<size_t>(ARow)]; }
  const TdxReportGridRow& Row(int32_t ARow) const { return FRows[static_cast<size_t>(ARow)]; }
  // The cell at a built column and row, none outside.
  TdxReportCellString* GetCell(int32_t ACol, int32_t ARow) const;
  int32_t Width() const { return FColLefts.empty() ? 0 : FColLefts.back() + FColWidths.back(); }
  int32_t Height() const { return FRows.empty() ? 0 : FRows.back().Top + FRows.back().Height; }
  int32_t FixedColCount() const { return FFixedColCount; }
  int32_t FixedRowCount() const { return FFixedRowCount; }

  // A column appended on the right (extra columns of overflowing text); its cells are added by
  // the caller to each row.
  int32_t AppendColumn(int32_t AIndex, int32_t AWidth);
  std::vector<std::unique_ptr<TdxReportItem>>& Overlays() { return FOverlays; }
  const std::vector<std::unique_ptr<TdxReportItem>>& Overlays() const { return FOverlays; }
  // Items printed after the grid, starting a page of their own, each kept whole on one page when
  // it fits; their bounds are relative to the start of that part.
  std::vector<std::unique_ptr<TdxReportItem>>& TailItems() { return FTailItems; }
  const std::vector<std::unique_ptr<TdxReportItem>>& TailItems() const { return FTailItems; }

  // Draws what lies in ASource (grid coordinates) of the grid and its overlays, as they are
  // (the caller places and scales the canvas).
  void DrawArea(const TdxReportDrawContext& AContext, const TRect& ASource) const;
  void Clear();

 private:
  friend class TAbstractdxGridReportLink;
  std::vector<int32_t> FColIndexes, FColLefts, FColWidths;
  std::vector<TdxReportGridRow> FRows;
  std::vector<std::unique_ptr<TdxReportItem>> FOverlays;
  std::vector<std::unique_ptr<TdxReportItem>> FTailItems;
  int32_t FFixedColCount = 0;
  int32_t FFixedRowCount = 0;
};

// The names of the printing layer's page placeholders, between square brackets in a header or
// footer section and replaced on each page.
namespace dxPSPlaceholders {
inline constexpr const char16_t* PageNumber = u"[Page #]";
inline constexpr const char16_t* TotalPages = u"[Total Pages]";
inline constexpr const char16_t* PageOfPages = u"[Page # of Pages #]";
inline constexpr const char16_t* DatePrinted = u"[Date Printed]";
inline constexpr const char16_t* TimePrinted = u"[Time Printed]";
inline constexpr const char16_t* DateTimePrinted = u"[Date & Time Printed]";
inline constexpr const char16_t* UserName = u"[User Name]";
inline constexpr const char16_t* MachineName = u"[Machine Name]";
}  // namespace dxPSPlaceholders

// The texts a page placeholder becomes on one page.
struct TdxPSPlaceholderValues {
  int32_t PageNumber = 1;
  int32_t TotalPages = 1;
  String Date;
  String Time;
  String UserName;
  String MachineName;
};
// ASection with every placeholder replaced; an unknown bracketed name stays as typed.
String dxPSExpandPlaceholders(const String& ASection, const TdxPSPlaceholderValues& AValues);

// How a grid link pages its report.
struct TdxGridReportPageSetup {
  TdxPrinterPage Page;  // paper, orientation, margins, header and footer distances
  int32_t ScalePercent = 100;
  bool FitToPage = false;
  int32_t FitToWidth = 0;   // pages wide, 0 for any
  int32_t FitToHeight = 0;  // pages tall, 0 for any
  bool OverThenDown = false;
  bool CenterHorizontally = false;
  bool CenterVertically = false;
  std::array<String, 3> Header, Footer;  // left, centre, right with placeholders
  TdxReportFont HeaderFooterFont{u"Arial", 0xFF000000, 10, false, false};
  int32_t FirstPageNumber = 1;
  TdxPSPlaceholderValues Values;  // date, time, user and machine names
  // The heading row on every page down, or on the first strip of rows only.
  bool HeadersOnEveryPage = true;
};

// One printed page of a grid report: which strip of columns and of rows it shows.
struct TdxGridReportPageInfo {
  int32_t Section = 0;  // the part of the report (a range of a print area) the page belongs to
  int32_t ColStrip = 0, RowStrip = 0;
  TRect Data;  // grid coordinates of the data shown (without headings and titles)
  bool HasTitleRows = false, HasTitleColumns = false;
  bool IsTailPage = false;
  int32_t TailFirst = 0, TailLast = -1;  // the tail items on a tail page
};

// The builder of a grid report: it asks its descendant, per column, row and cell, what to print,
// builds the grid of report cells (only visible columns and rows of a non-zero size are built,
// so a huge sheet with a small printed range costs the range alone), lets the descendant post-
// process it, and pages it: strips of columns and rows that fit the paper at the scale, with the
// heading row and column and the title rows and columns repeated, hard page delimiters and the
// tail items on pages of their own. Pages are in units of 1/96 inch; fitting to pages wide or tall
// takes the largest scale from 10 % to 100 % that fits. Ranges beyond 50 million cells or 100,000
// pages are refused with the argument error.
class TAbstractdxGridReportLink {
 public:
  // AMeasureCanvas (not owned): where texts are measured, 96 units to the inch.
  explicit TAbstractdxGridReportLink(platform::Canvas* AMeasureCanvas);
  virtual ~TAbstractdxGridReportLink();
  TAbstractdxGridReportLink(const TAbstractdxGridReportLink&) = delete;
  TAbstractdxGridReportLink& operator=(const TAbstractdxGridReportLink&) = delete;

  // Builds the grid and pages it into a report of its own with one printer page per page. Every
  // build starts afresh. A report of more than MaxPageCount pages raises the argument error
  // before any page is made.
  std::unique_ptr<TdxPrintingReport> CreateReport(std::vector<TdxPrinterPage>& APrinterPages);
  static constexpr int32_t MaxPageCount = 100000;
  // The report's units per inch.
  static constexpr int32_t ReportDpi = 96;

  // Built state, valid from the build until the next one. With several sections, the grid of
  // the last; PageInfos covers every section, in printing order.
  TdxReportCells& ReportCells() { return *FReportCells; }
  int32_t SectionCount() const { return static_cast<int32_t>(FSections.size()); }
  const TdxReportCells& SectionCells(int32_t ASection) const {
    return *FSections[static_cast<size_t>(ASection)].Cells;
  }
  const std::vector<TdxGridReportPageInfo>& PageInfos() const { return FPageInfos; }
  int32_t ActualScalePercent() const { return FActualScalePercent; }
  const TdxGridReportPageSetup& PageSetup() const { return FPageSetup; }
  const std::vector<TdxReportFont>& Fonts() const { return FFonts; }
  int32_t AddFont(const TdxReportFont& AFont);
  platform::Canvas* MeasureCanvas() const { return FMeasureCanvas; }

  // Hard delimiters: a page starts at this grid x (a column's left) or grid y (a row's top).
  void AddHorizontalDelimiter(int32_t AX) { FHardColumnBreaks.push_back(AX); }
  void AddVerticalDelimiter(int32_t AY) { FHardRowBreaks.push_back(AY); }

 protected:
  // The grid's questions; column and row indexes are the report's (fixed ones first).
  // A report may print several parts one after another, each a grid of its own that starts on a
  // new page (the ranges of a print area): every part is built and paged as a report alone,
  // and the pages are numbered through. SelectSection comes before each part's build.
  virtual int32_t GetSectionCount() { return 1; }
  virtual void SelectSection(int32_t /*ASection*/) {}
  virtual int32_t GetColCount() = 0;
  virtual int32_t GetRowCount() = 0;
  virtual int32_t GetFixedColCount() { return 1; }
  virtual int32_t GetFixedRowCount() { return 1; }
  virtual int32_t GetColWidth(int32_t ACol) = 0;
  virtual int32_t GetRowHeight(int32_t ARow) = 0;
  virtual bool IsColVisible(int32_t ACol) { return GetColWidth(ACol) > 0; }
  virtual bool IsRowVisible(int32_t ARow) { return GetRowHeight(ARow) > 0; }
  virtual std::unique_ptr<TdxReportCellString> CreateCell(int32_t ACol, int32_t ARow);
  virtual void InitializeCell(TdxReportCellString& ACell, int32_t ACol, int32_t ARow) = 0;
  // The paging settings, asked once per report.
  virtual void GetPageSetup(TdxGridReportPageSetup& ASetup) = 0;
  // Title rows and columns repeated on later pages, as built row and column ranges
  // (first, last), or (-1, -1).
  virtual std::pair<int32_t, int32_t> TitleRowRange() { return {-1, -1}; }
  virtual std::pair<int32_t, int32_t> TitleColRange() { return {-1, -1}; }
  // Before the grid is built, after it was built (post-processing, delimiters) and always last.
  virtual void PrepareConstruct() {}
  virtual void AfterConstruct() {}
  virtual void UnprepareConstruct() {}
  void SetMeasureCanvas(platform::Canvas* AValue) { FMeasureCanvas = AValue; }
  // The scale that fits the requested pages, never above 100 %.
  virtual int32_t CalculateActualScaleFactor(int32_t APagesWide, int32_t APagesTall);
  // Whether paging at AScale gives no more pages than asked.
  bool FitsRequestedPages(int32_t AScale, int32_t APagesWide, int32_t APagesTall);

 private:
  void Construct();
  void Paginate();
  std::vector<std::pair<int32_t, int32_t>> Strips(bool AColumns, int32_t AScale) const;
  // One part as built and paged.
  struct TBuiltSection {
    std::shared_ptr<TdxReportCells> Cells;
    std::vector<TdxGridReportPageInfo> PageInfos;
    TdxGridReportPageSetup PageSetup;
    int32_t ScalePercent = 100;
    std::pair<int32_t, int32_t> TitleRows{-1, -1}, TitleCols{-1, -1};
  };
  void BuildSection(int32_t ASection);
  void RenderPages(TdxPrintingReport& AReport, const TBuiltSection& ASection, int32_t AFirstIndex,
                   int32_t ATotal, std::vector<TdxPrinterPage>& APrinterPages);

  platform::Canvas* FMeasureCanvas;  // not owned
  std::shared_ptr<TdxReportCells> FReportCells;
  std::vector<TdxReportFont> FFonts;
  std::vector<int32_t> FHardColumnBreaks, FHardRowBreaks;
  std::vector<TdxGridReportPageInfo> FPageInfos;
  std::vector<TBuiltSection> FSections;
  TdxGridReportPageSetup FPageSetup;
  int32_t FActualScalePercent = 100;
};
