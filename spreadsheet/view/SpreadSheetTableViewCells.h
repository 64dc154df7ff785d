#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/graphics/Canvas.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingStyleViewInfo.h"
#include "spreadsheet/view/SpreadSheetCellViewInfo.h"
#include "spreadsheet/view/SpreadSheetViewGraphics.h"

class TdxCustomSpreadSheet;
class TdxSpreadSheetTableViewInfo;
class TdxSpreadSheetCell;
class TdxSpreadSheetMergedCell;
class TdxSpreadSheetCommentContainer;
class TdxSpreadSheetTableViewMergedCellViewInfo;
class TdxSpreadSheetTableViewCustomDataCellViewInfo;
class TdxSpreadSheetTableView;
namespace platform {
class FormattedText;
struct FormattedTextCharacterProperties;
}  // namespace platform

// The base of the view infos a worksheet's layout owns.
class TdxSpreadSheetTableViewCustomCellViewInfo : public TdxSpreadSheetCellViewInfo {
 public:
  explicit TdxSpreadSheetTableViewCustomCellViewInfo(TdxSpreadSheetTableViewInfo* AViewInfo)
      : TdxSpreadSheetCellViewInfo(AViewInfo), FViewInfo(AViewInfo) {}
  TdxSpreadSheetTableViewInfo& ViewInfo() const { return *FViewInfo; }

 protected:
  TdxSpreadSheetTableViewInfo* FViewInfo;  // not owned
};

// Measures, lays out and draws cell texts. The class in use is held program-wide and can be
// replaced (the rich-text cell service installs its own).
class TdxSpreadSheetTextService {
 public:
  virtual ~TdxSpreadSheetTextService() = default;
  static TdxSpreadSheetTextService& Current();
  // Installs a service (nil puts the plain one back); the caller keeps it alive while installed.
  static void Register(TdxSpreadSheetTextService* AService);

  virtual TRect CalculateTextBounds(platform::Canvas& ACanvas,
                                    const TdxSpreadSheetTableViewCustomDataCellViewInfo& A,
                                    const TRect& ARect);
  virtual void DrawText(platform::Canvas& ACanvas, const TdxSpreadSheetTableViewCustomDataCellViewInfo& A,
                        const TRect& ARect);
  virtual bool IsFormattedTextValue(TdxSpreadSheetCell* /*ACell*/) { return false; }

  // The rich in-place editor. Whether the service keeps runs at all (the plain one does not).
  virtual bool IsRTFSupported() const { return false; }
  // What the editor opens with for the cell at ARow, AColumn when it shows AText: the cell's runs
  // when AText is the rich cell's own text, else AText in the cell's font; ADefault receives that
  // font's look. False when the service keeps no runs.
  virtual bool GetEditFormattedText(TdxSpreadSheetTableView& /*ASheet*/, int32_t /*ARow*/,
                                    int32_t /*AColumn*/, const String& /*AText*/,
                                    platform::FormattedText& /*AResult*/,
                                    platform::FormattedTextCharacterProperties& /*ADefault*/) {
    return false;
  }
  // Stores edited runs: runs that differ as a rich string, a uniform look as a plain value with
  // that look as the cell's font.
  virtual void CommitFormattedEdit(TdxSpreadSheetCell& /*ACell*/, const platform::FormattedText& /*AText*/) {}
};

// A cell's shown text measured for best fit as the grid lays it out: its height for a row (in its
// column's width, with the content margins), its width for a column (one line, with the indent and
// margins); 0 for a cell that shows no text, outside a shown workbook, and for a merged area's
// other cells or one that spans more rows (columns) than the one measured.
int32_t dxSpreadSheetMeasureCellForBestFit(TdxSpreadSheetTableView& ASheet, TdxSpreadSheetCell* ACell,
                                           bool AHeight);

// The owner of a display style that is only looked at (a layout's cells, a printout's): the
// workbook's settings and styles; its changes are heard by nobody.
class TdxSpreadSheetViewStyleOwner : public IdxSpreadSheetCellStyleOwner {
 public:
  explicit TdxSpreadSheetViewStyleOwner(TdxCustomSpreadSheet& ABook) : FBook(ABook) {}
  const TdxSpreadSheetFormatSettings& GetFormatSettings() override;
  void StyleChanged() override {}
  void StyleChanging() override {}
  void CellStyleChanged(TdxSpreadSheetCellStyleHandle*, TdxSpreadSheetCellStyleHandle*) override {}
  TdxSpreadSheetCellStyles& GetCellStyles() override;

 private:
  TdxCustomSpreadSheet& FBook;  // not owned
};

// What a cell and a merged area share: the display style, alignment and text placement.
class TdxSpreadSheetTableViewCustomDataCellViewInfo : public TdxSpreadSheetTableViewCustomCellViewInfo {
 public:
  explicit TdxSpreadSheetTableViewCustomDataCellViewInfo(TdxSpreadSheetTableViewInfo* AViewInfo);
  ~TdxSpreadSheetTableViewCustomDataCellViewInfo() override;

  platform::CanvasTextAlignX AlignHorz() const { return FAlignHorz; }
  platform::CanvasTextAlignY AlignVert() const { return FAlignVert; }
  TColor BackgroundColor() const { return FBackgroundColor; }
  TColor ForegroundColor() const { return FForegroundColor; }
  TdxSpreadSheetCell* Cell() const { return FCell; }
  void SetCell(TdxSpreadSheetCell* AValue) { FCell = AValue; }
  const TRect& ContentBounds() const { return FContentBounds; }
  const String& DisplayText() const { return FDisplayText; }
  int32_t FontSize() const { return FFontSize; }
  bool IsNumeric() const { return FIsNumeric; }
  bool Multiline() const { return FMultiline; }
  TdxSpreadSheetCellDisplayStyle* Style() const { return FStyle.get(); }
  TdxSpreadSheetConditionalFormattingStyleViewInfo* StyleViewInfo() const { return FStyleViewInfo.get(); }
  const TRect& TextBounds() const { return FTextBounds; }
  TColor TextColor() const { return FTextColor; }
  platform::CanvasFont CanvasFont() const;
  platform::CanvasTextFormat GetTextOutFormat() const;

  void SetStyleHandle(TdxSpreadSheetCellStyleHandle* AHandle);
  virtual void CalculateDisplayStyle() {}
  virtual void CalculateContent() = 0;
  // Mirrors the content and text rectangles too and exchanges left and right alignment.
  void RightToLeftConversion(const TRect& AClientBounds) override;

 protected:
  // The control's OnCustomDrawTableViewCell, for each drawing stage.
  bool DoCustomDraw(platform::Canvas& ACanvas) override;
  void DoCalculate() override;
  void UpdateClipRect() override;
  void CalculateDisplayValue(TdxSpreadSheetCell* ACell);
  virtual void CalculateTextBounds(const TRect& R, TdxSpreadSheetCell* ACell);
  // The shown text of a number wider than R made to fit (fewer decimals, the exponent form or
  // "#" marks); the bounds of that text.
  TRect FitNumber(platform::Canvas& ACanvas, const TRect& R, TdxSpreadSheetCell* ACell);
  virtual bool IsInMergedArea() const { return false; }
  void DrawContent(platform::Canvas& ACanvas);

  platform::CanvasTextAlignX FAlignHorz = platform::CanvasTextAlignX::Left;
  platform::CanvasTextAlignY FAlignVert = platform::CanvasTextAlignY::Bottom;
  TColor FBackgroundColor = 0xFFFFFF;
  TColor FForegroundColor = 0;
  TdxSpreadSheetCell* FCell = nullptr;  // not owned
  TRect FContentBounds{0, 0, 0, 0};
  String FDisplayText;
  int32_t FFontSize = 11;
  bool FIsNumeric = false;
  bool FMultiline = false;
  TdxSpreadSheetViewStyleOwner FStyleOwner;
  std::unique_ptr<TdxSpreadSheetCellDisplayStyle> FStyle;
  std::unique_ptr<TdxSpreadSheetConditionalFormattingStyleViewInfo> FStyleViewInfo;
  TRect FTextBounds{0, 0, 0, 0};
  // The text as measured is wider than its bounds (a number cut at its rectangle's left): its
  // drawing needs a clip.
  bool FTextWiderThanBounds = false;
  TColor FTextColor = 0;
};

// One cell of the visible grid (an empty one too), with its resolved borders.
class TdxSpreadSheetTableViewCellViewInfo : public TdxSpreadSheetTableViewCustomDataCellViewInfo {
 public:
  explicit TdxSpreadSheetTableViewCellViewInfo(TdxSpreadSheetTableViewInfo* AViewInfo);

  int32_t Row() const { return FRow; }
  void SetRow(int32_t AValue) { FRow = AValue; }
  // Its content rectangle before any overflow.
  TRect OwnContentBounds() const;
  int32_t Column() const { return FColumn; }
  void SetColumn(int32_t AValue) { FColumn = AValue; }
  TdxSpreadSheetTableViewMergedCellViewInfo* MergedCell() const { return FMergedCell; }
  void SetMergedCell(TdxSpreadSheetTableViewMergedCellViewInfo* AValue) { FMergedCell = AValue; }
  bool IsMerged() const { return FMergedCell != nullptr; }
  const TRect& CellBounds() const { return FCellBounds; }
  TdxSpreadSheetCommentContainer* Comment() const { return FComment; }
  TdxSpreadSheetCellBorderStyle BorderStyle(TcxBorder ASide) const {
    return FBorderStyle[static_cast<size_t>(ASide)];
  }
  TColor BorderColor(TcxBorder ASide) const { return FBorderColor[static_cast<size_t>(ASide)]; }
  void SetBorder(TcxBorder ASide, TdxSpreadSheetCellBorderStyle AStyle, TColor AColor);
  void ClearBorder(TcxBorder ASide) { SetBorder(ASide, TdxSpreadSheetCellBorderStyle::sscbsNone, clNone); }
  // The borders the cell has of its own (a cell of a merged area keeps them).
  void SetOwnBorders(const TdxSpreadSheetBordersHandle* ABorders);
  TdxSpreadSheetCellBorderStyle OwnBorderStyle(TcxBorder ASide) const;
  TColor OwnBorderColor(TcxBorder ASide) const;
  TColor CommentMarkColor() const;

  void CalculateDisplayStyle() override;
  void CalculateContent() override;
  void RightToLeftConversion(const TRect& AClientBounds) override;
  // The prevailing border of every side against the neighbours (after every cell exists).
  void CalculateBorders();
  // Lets the text of the cell at AIndex of a row run (AFirst..ALast in ACells) run over its empty
  // neighbours, clearing the borders it crosses.
  static void CalculateOverflow(TdxSpreadSheetCellViewInfoList& ACells, int32_t AIndex, int32_t AFirst,
                                int32_t ALast);

 protected:
  void DoDraw(platform::Canvas& ACanvas) override;
  bool InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) override;
  bool IsInMergedArea() const override { return IsMerged(); }
  void CalculateDrawingStages();
  void DrawBackground(platform::Canvas& ACanvas);
  void DrawBorders(platform::Canvas& ACanvas);
  void DrawCommentMark(platform::Canvas& ACanvas);

 private:
  int32_t FRow = 0;
  int32_t FColumn = 0;
  TdxSpreadSheetTableViewMergedCellViewInfo* FMergedCell = nullptr;  // not owned
  TRect FCellBounds{0, 0, 0, 0};
  TdxSpreadSheetCommentContainer* FComment = nullptr;  // not owned
  TdxSpreadSheetCellBorderStyles FBorderStyle;
  std::array<TColor, 4> FBorderColor;
  bool FHasOwnBorders = false;
  TdxSpreadSheetCellBorderStyles FOwnBorderStyle;
  std::array<TColor, 4> FOwnBorderColor;
};

// A merged area: draws its text once over the cells, which paint its fill and borders.
class TdxSpreadSheetTableViewMergedCellViewInfo : public TdxSpreadSheetTableViewCustomDataCellViewInfo {
 public:
  TdxSpreadSheetTableViewMergedCellViewInfo(TdxSpreadSheetTableViewInfo* AViewInfo,
                                            TdxSpreadSheetMergedCell* A);
  TdxSpreadSheetMergedCell* MergedCell() const { return FMergedCell; }
  TRect Area() const;

  void CalculateDisplayStyle() override;
  void CalculateContent() override;

 protected:
  void DoDraw(platform::Canvas& ACanvas) override;
  void CalculateTextBounds(const TRect& R, TdxSpreadSheetCell* ACell) override;

 private:
  TdxSpreadSheetMergedCell* FMergedCell;  // not owned
};

// The selection frame with its fill handle.
class TdxSpreadSheetTableViewSelectionFrameViewInfo : public TdxSpreadSheetTableViewCustomCellViewInfo {
 public:
  explicit TdxSpreadSheetTableViewSelectionFrameViewInfo(TdxSpreadSheetTableViewInfo* AViewInfo);
  TdxCorner Corner() const { return FCorner; }
  void SetCorner(TdxCorner AValue) { FCorner = AValue; }
  bool InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) override;

 protected:
  bool CanDraw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage) override;
  void DoDraw(platform::Canvas& ACanvas) override;

 private:
  TdxCorner FCorner = TdxCorner::coBottomRight;
};

// The translucent fill of the selected areas (the focused cell left clear) and the frame.
class TdxSpreadSheetTableViewSelectionViewInfo {
 public:
  explicit TdxSpreadSheetTableViewSelectionViewInfo(TdxSpreadSheetTableViewInfo* AViewInfo);
  void Calculate();
  void Draw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage);
  bool InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) { return FFrameViewInfo.InitHitTest(AHitTest); }
  const std::vector<TRect>& FillAreas() const { return FFillAreas; }
  const TRect& FocusedCellBounds() const { return FFocusedCellBounds; }
  TdxSpreadSheetTableViewSelectionFrameViewInfo& FrameViewInfo() { return FFrameViewInfo; }
  TRect BoundsRect();

 private:
  TdxSpreadSheetTableViewInfo* FViewInfo;  // not owned
  std::vector<TRect> FFillAreas;
  TRect FFocusedCellBounds{0, 0, 0, 0};
  uint32_t FFillColor = 0;
  TdxSpreadSheetTableViewSelectionFrameViewInfo FFrameViewInfo;
};
