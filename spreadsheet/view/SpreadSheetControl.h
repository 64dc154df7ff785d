#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Geometry.h"
#include "platform/core/ShiftState.h"
#include "platform/core/String.h"
#include "platform/graphics/Canvas.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/view/SpreadSheetCellViewInfo.h"
#include "spreadsheet/view/SpreadSheetViewServices.h"

class TdxCustomSpreadSheet;
class TdxSpreadSheetTableView;
class TdxSpreadSheetTableViewInfo;
class TdxSpreadSheetPageControl;
class TdxSpreadSheetCustomController;
class TdxSpreadSheetTableViewController;
class TdxSpreadSheetTableViewCustomCellViewInfo;
class TdxSpreadSheetTableViewCustomDataCellViewInfo;
class TdxSpreadSheetTableViewHeaderCellViewInfo;

// The colour, text colour and font of a style of the control.
struct TdxSpreadSheetViewParams {
  TColor Color = clDefault;
  TColor TextColor = clDefault;
  platform::CanvasFont Font;
};

enum class TcxButtonState : uint8_t { cxbsDefault, cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled };
enum class TcxNeighbor : uint8_t { nLeft, nTop, nRight, nBottom };
using TcxNeighbors = platform::Set<TcxNeighbor, 8>;
using TcxBorders = platform::Set<TcxBorder, 8>;

// The look of headers, buttons, separators and tabs, and their metrics. This one draws with the
// canvas alone in a light theme; a window may install one that follows its toolkit's style.
class TdxSpreadSheetLookAndFeelPainter {
 public:
  virtual ~TdxSpreadSheetLookAndFeelPainter() = default;

  virtual TColor DefaultGridLineColor() const { return 0xD4D4D4; }
  virtual TColor FrozenPaneSeparatorColor() const { return 0x7A7A7A; }
  virtual TColor ContentColor() const { return 0xFFFFFF; }
  virtual TColor ContentTextColor() const { return 0x000000; }
  virtual TColor HeaderColor() const { return 0xF0F0F0; }
  virtual TColor HeaderBorderColor() const { return 0xB4B4B4; }
  virtual TColor GroupLineColor() const { return 0x808080; }
  virtual TColor GroupExpandButtonTextColor(TcxButtonState) const { return 0x000000; }
  // The header's width for a text and its height for a text height.
  virtual int32_t HeaderWidth(platform::Canvas& ACanvas, const platform::CanvasFont& AFont,
                              const String& AText);
  virtual int32_t HeaderHeight(int32_t ATextHeight) { return ATextHeight + 4; }
  virtual TcxBorders HeaderBorders(const TcxNeighbors& ANeighbors);
  virtual void DrawHeader(platform::Canvas& ACanvas, const TRect& ABounds, TColor ABackgroundColor,
                          TColor ATextColor, const platform::CanvasFont& AFont, const String& AText,
                          TcxButtonState AState, const TcxBorders& ABorders);
  virtual TSize GroupExpandButtonGlyphSize() const { return {9, 9}; }
  virtual TRect ButtonContentOffsets() const { return {2, 2, 2, 2}; }
  virtual TSize GroupLevelMarkSize() const { return {2, 2}; }
  // An outline button's face and frame, in the canvas's pixels.
  virtual void DrawGroupExpandButton(platform::Canvas& ACanvas, const TRect& ABounds, TcxButtonState AState);
  // The minus of an expanded group or the plus of a collapsed one on the button of ABounds, in the
  // button text's colour: 7 pixels long and one thick at a scale of 100 %, both grown with the
  // scale and made whole pixels of the button's parity, so that as many pixels lie on either side
  // of every stroke (an even button takes a stroke of two, never a blurred one).
  virtual void DrawGroupExpandButtonGlyph(platform::Canvas& ACanvas, const TRect& ABounds, bool AExpanded,
                                          TcxButtonState AState, int32_t AScalePercent);
  virtual int32_t SizeGripSize() const { return 17; }
  virtual int32_t NavigatorButtonMinHeight() const { return 17; }
  virtual int32_t SplitterWidth() const { return 0; }
  virtual void DrawScrollBarBackground(platform::Canvas& ACanvas, const TRect& ABounds);
  virtual void DrawNavigatorButton(platform::Canvas& ACanvas, const TRect& ABounds, TcxButtonState AState,
                                   int32_t AGlyph);
  // ARightToLeft: a mirrored bar's tab, whose caption reads right to left.
  virtual void DrawPageTab(platform::Canvas& ACanvas, const TRect& ABounds, TcxButtonState AState,
                           const String& AText, const platform::CanvasFont& AFont, TColor ATextColor,
                           bool ARightToLeft = false);
  virtual void DrawSplitter(platform::Canvas& ACanvas, const TRect& ABounds);

 protected:
  // The navigator's glyph in the colour given: a triangle pointing left (first, prior) or right
  // (next, last), a bar before the first and after the last, a plus to append a sheet.
  static void DrawNavigatorGlyph(platform::Canvas& ACanvas, const TRect& ABounds, int32_t AGlyph,
                                 uint32_t AColor);
};

// The one-pixel sides of R named in ABorders, filled in AColor: how headers, tabs and buttons
// draw their edges in every look.
void dxSpreadSheetFrameSides(platform::Canvas& ACanvas, const TRect& R, const TcxBorders& ABorders,
                             uint32_t AColor);
// Text centred both ways in its rectangle, as captions of headers, tabs and buttons stand; read
// right to left when ARightToLeft.
platform::CanvasTextFormat dxSpreadSheetCenteredTextFormat(bool ARightToLeft = false);

// The scroll-bar values the layout hands to the window.
struct TdxSpreadSheetScrollBarParams {
  int32_t Min = 0;
  int32_t Max = 0;
  int32_t Page = 1;
  int32_t Position = 0;
  bool Visible = true;
};

enum class TScrollBarKind : uint8_t { sbHorizontal = 0, sbVertical = 1 };
enum class TScrollCode : uint8_t {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};

// The sheet view's side of the spreadsheet control, free of any toolkit: its client area, styles
// and fonts, the look-and-feel painter, the sheet tabs, the controllers that take the input, the
// scroll bars' values and the painting of the active sheet. The window (view/qt) hosts it. While
// it lives, every worksheet of its workbook is laid out by a TdxSpreadSheetTableViewInfo that
// reaches it through Find.
class TdxSpreadSheetControl {
 public:
  explicit TdxSpreadSheetControl(TdxCustomSpreadSheet& ASpreadSheet);
  virtual ~TdxSpreadSheetControl();
  TdxSpreadSheetControl(const TdxSpreadSheetControl&) = delete;
  TdxSpreadSheetControl& operator=(const TdxSpreadSheetControl&) = delete;

  // The control showing a workbook, or none.
  static TdxSpreadSheetControl* Find(const TdxCustomSpreadSheet* ASpreadSheet);
  // Makes every worksheet made afterwards get the sheet view's layout (done by the constructor).
  static void RegisterViewInfoFactory();

  TdxCustomSpreadSheet& SpreadSheet() const { return FSpreadSheet; }
  TdxSpreadSheetTableView* ActiveSheetAsTable() const;
  // The clipboard changed: the workbook's clipboard area (the copied cells' moving frame) is
  // set while the clipboard holds this process's own latest copy of one of its sheets (a cut
  // only while it is pending), and reset otherwise. A data change of the workbook asks again.
  void ClipboardChanged();
  // ClipboardChanged for every control.
  static void ClipboardChangedForAll();
  TdxSpreadSheetTableViewInfo* ActiveViewInfo() const;

  // The whole control; the client area leaves room for the scroll bars and the tab bar row.
  const TRect& Bounds() const { return FBounds; }
  void SetBounds(const TRect& AValue);
  // Where the sheet is shown: the bounds less the vertical scroll bar's column (on the right, or
  // on the left while that bar stands there) and the row of the tabs and the horizontal bar.
  TRect ClientBounds() const;
  // The client area with the vertical scroll bar's column beside it: the width the row of the tabs
  // and the horizontal scroll bar spans, and across which a right-to-left sheet is mirrored.
  TRect ClientBoundsWithVerticalScrollBar() const;
  // The tabs and the scroll bar row are laid out right to left while the active sheet is.
  bool UseRightToLeftAlignment() const;
  bool HorizontalScrollBarVisible() const;
  bool VerticalScrollBarVisible() const;
  // The vertical scroll bar stands left of the sheet while the active sheet reads right to left.
  // The bars are always the classic ones, taking room of their own beside the sheet (none is laid
  // over it), so the reading direction alone decides the side.
  bool VerticalScrollBarOnLeft() const;
  int32_t ScrollBarSize() const { return FLookAndFeelPainter->SizeGripSize(); }

  platform::CanvasFont& Font() { return FFont; }
  TdxSpreadSheetViewParams ContentStyle() const;
  TdxSpreadSheetViewParams HeaderStyle() const;
  TdxSpreadSheetViewParams SelectionStyle() const;
  TdxSpreadSheetViewParams PageControlStyle() const;
  TdxSpreadSheetLookAndFeelPainter& LookAndFeelPainter() const { return *FLookAndFeelPainter; }
  void SetLookAndFeelPainter(std::unique_ptr<TdxSpreadSheetLookAndFeelPainter> AValue);
  // The scale factor of the control's coordinates to 96 dpi, as numerator and denominator. The
  // window hands its logical pixels, which the toolkit keeps at 96 dpi on any screen, so this
  // stays 1/1; a screen of more device pixels than logical ones enters at the canvas, whose
  // world scale then starts at the device pixel ratio (see the widget's paint).
  int32_t ScaleNumerator() const { return FScaleNumerator; }
  int32_t ScaleDenominator() const { return FScaleDenominator; }
  // A canvas of the screen's resolution to measure texts on while laying out.
  platform::Canvas& ScreenCanvas();
  void SetScreenCanvas(platform::Canvas* AValue) { FScreenCanvasOverride = AValue; }

  // The window system's services; a window installs its own (and takes it out again, with
  // nullptr, before it goes), else the control answers without a window.
  TdxSpreadSheetViewServices& Services() const {
    return FServices != nullptr ? *FServices : *FDefaultServices;
  }
  void SetServices(TdxSpreadSheetViewServices* AValue) { FServices = AValue; }

  TdxSpreadSheetPageControl& PageControl() const { return *FPageControl; }
  TdxSpreadSheetTableViewController& TableViewController() const { return *FTableViewController; }
  TdxSpreadSheetCustomController* ActiveController() const { return FActiveController; }
  void ControllerDestroyed(TdxSpreadSheetCustomController* AController);

  // Input in client coordinates: the controller under the point takes it.
  void MouseDown(int32_t AButton, const TShiftState& AShift, int32_t AX, int32_t AY);
  // A press at APoint leaves an open edit open: it drags a reference of the formula being typed,
  // picks a cell for it, or shows another sheet (a tab) to pick that sheet's cells.
  bool MouseDownKeepsEdit(const TPoint& APoint);
  void MouseMove(const TShiftState& AShift, int32_t AX, int32_t AY);
  void MouseUp(int32_t AButton, const TShiftState& AShift, int32_t AX, int32_t AY);
  TdxSpreadSheetCursor GetCursor(const TPoint& APoint);
  void DblClick(int32_t AX, int32_t AY);
  // The context menu at a client point: the tabs' menu over the tab bar, else the sheet's; false
  // when nothing was shown.
  bool ContextPopup(const TPoint& APoint);

  // Lays out what is dirty and paints the active sheet and the tab bar.
  void Paint(platform::Canvas& ACanvas);
  // The same, drawing only what lies in AUpdateRect (control coordinates): the window passes the
  // part it repaints, so that a small change (the in-place editor growing or shrinking) draws the
  // few cells there instead of the whole screen. What lies outside is left as it was.
  void Paint(platform::Canvas& ACanvas, const TRect& AUpdateRect);
  void Invalidate() { Invalidate(FBounds); }
  void Invalidate(const TRect& ARect);
  int32_t InvalidationCount() const { return FInvalidationCount; }
  // The scroll bars as the active sheet's layout last set them.
  void UpdateScrollBars();
  const TdxSpreadSheetScrollBarParams& HorizontalScrollBar() const { return FHorizontalScrollBar; }
  const TdxSpreadSheetScrollBarParams& VerticalScrollBar() const { return FVerticalScrollBar; }
  void Scroll(TScrollBarKind AKind, TScrollCode ACode, int32_t& APosition);
  void LayoutChanged();

  void DoScroll(TScrollBarKind AKind, int32_t AFirstScrollableIndex) {
    if (OnScroll) OnScroll(*this, AKind, AFirstScrollableIndex);
  }

  std::function<void(TdxSpreadSheetControl&, TScrollBarKind, int32_t)> OnScroll;
  // The window repaints the rectangle (client coordinates).
  std::function<void(const TRect&)> OnInvalidate;
  // The window moves its scroll bars and tab bar.
  std::function<void()> OnLayoutChanged;
  // Asked before the built-in context menus open (the sheet's with the active worksheet, the tabs'
  // with the control); setting the flag leaves the menu to the handler.
  std::function<void(TdxSpreadSheetTableView&, const TPoint&, bool&)> OnTableViewContextPopup;
  std::function<void(TdxSpreadSheetControl&, const TPoint&, bool&)> OnPageControlContextPopup;
  // Asked before the add-sheet button adds one; setting the flag leaves it to the handler.
  std::function<void(TdxSpreadSheetControl&, bool&)> OnPageControlNewTabButtonClick;
  // Asked before a sheet's cell, merged area, header or frozen-pane separator draws a drawing
  // stage (the view info's DrawingStage); setting the flag leaves that stage's drawing to the
  // handler. The view infos carry what the built-in drawing would use (bounds, font, colours,
  // texts).
  std::function<void(TdxSpreadSheetControl&, TdxSpreadSheetTableView&, platform::Canvas&,
                     TdxSpreadSheetTableViewCustomDataCellViewInfo&, bool&)>
      OnCustomDrawTableViewCell;
  std::function<void(TdxSpreadSheetControl&, TdxSpreadSheetTableView&, platform::Canvas&,
                     TdxSpreadSheetTableViewHeaderCellViewInfo&, bool&)>
      OnCustomDrawTableViewHeaderCell;
  std::function<void(TdxSpreadSheetControl&, TdxSpreadSheetTableView&, platform::Canvas&,
                     TdxSpreadSheetTableViewCustomCellViewInfo&, bool&)>
      OnCustomDrawTableViewCommonCell;

 private:
  // The sheet, and the tab bar with ATabs (a repaint that does not reach it leaves it out).
  void PaintCore(platform::Canvas& ACanvas, bool ATabs);

  TdxCustomSpreadSheet& FSpreadSheet;  // not owned
  uint64_t FDataChangedToken = 0;      // of FSpreadSheet.OnDataChanged
  TRect FBounds{0, 0, 0, 0};
  platform::CanvasFont FFont{u"Liberation Sans", 8};
  std::unique_ptr<TdxSpreadSheetLookAndFeelPainter> FLookAndFeelPainter;
  std::unique_ptr<platform::Canvas> FScreenCanvas;
  platform::Canvas* FScreenCanvasOverride = nullptr;  // not owned
  // Before the controllers: their timers tell the services when they go.
  std::unique_ptr<TdxSpreadSheetViewServices> FDefaultServices =
      std::make_unique<TdxSpreadSheetViewServices>();
  TdxSpreadSheetViewServices* FServices = nullptr;  // not owned: the window's
  std::unique_ptr<TdxSpreadSheetPageControl> FPageControl;
  std::unique_ptr<TdxSpreadSheetTableViewController> FTableViewController;
  TdxSpreadSheetCustomController* FActiveController = nullptr;  // not owned
  TdxSpreadSheetScrollBarParams FHorizontalScrollBar;
  TdxSpreadSheetScrollBarParams FVerticalScrollBar;
  int32_t FScaleNumerator = 1;
  int32_t FScaleDenominator = 1;
  int32_t FInvalidationCount = 0;
};
