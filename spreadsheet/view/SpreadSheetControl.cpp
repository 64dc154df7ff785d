/*
 * Puts a workbook on screen: a painter draws headers, buttons, tabs and scroll bar parts, and a
 * control lays out the client area, paints the active sheet and passes mouse input on. A map from
 * workbook to control lets static code reach the control that shows a given workbook, both for
 * measuring text boxes and for clipboard news. Layout is lazy: a change marks the active sheet's
 * view info dirty, and painting or a mouse press validates it before its positions are used. A
 * mouse press picks either the tab strip's controller or the table's, and that one keeps receiving
 * moves until the button is released.
 */
#include "spreadsheet/view/SpreadSheetControl.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/graphics/Font.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"
#include "spreadsheet/view/SpreadSheetContainerViewInfo.h"
#include "spreadsheet/view/SpreadSheetPageControl.h"
#include "spreadsheet/view/SpreadSheetPopupMenus.h"
#include "spreadsheet/view/SpreadSheetTableViewCells.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"
#include "spreadsheet/view/SpreadSheetViewGraphics.h"

namespace {

// Holds plain pointers and owns nothing: the control's constructor enters it under its workbook
// and the destructor takes the entry out. Being a local static, the map is built on first use, so
// it exists whenever a control is created.
std::unordered_map<const TdxCustomSpreadSheet*, TdxSpreadSheetControl*>& Controls() {
  static std::unordered_map<const TdxCustomSpreadSheet*, TdxSpreadSheetControl*> controls;
  return controls;
}

uint32_t Argb(TColor AColor) { return dxSpreadSheetColorToArgb(AColor); }

}  // namespace

// --- TdxSpreadSheetLookAndFeelPainter ------------------------------------------------------------

int32_t TdxSpreadSheetLookAndFeelPainter::HeaderWidth(platform::Canvas& ACanvas,
                                                      const platform::CanvasFont& AFont,
                                                      const String& AText) {
  // The text, a margin of two pixels on each side and the two side borders.
  return ACanvas.TextWidth(AText, AFont) + 4 + 2;
}

// Only the left and top lines can be dropped; right and bottom stay whatever the neighbours are.
// In a row of three headers the first draws both its sides and the other two only their right one,
// so each shared edge is one pixel wide, not two.
TcxBorders TdxSpreadSheetLookAndFeelPainter::HeaderBorders(const TcxNeighbors& ANeighbors) {
  TcxBorders borders{TcxBorder::bLeft, TcxBorder::bTop, TcxBorder::bRight, TcxBorder::bBottom};
  // Neighbouring headers share one line: the one before draws it.
  if (ANeighbors.Contains(TcxNeighbor::nLeft)) borders.Exclude(TcxBorder::bLeft);
  if (ANeighbors.Contains(TcxNeighbor::nTop)) borders.Exclude(TcxBorder::bTop);
  return borders;
}

// The hot state replaces the caller's background colour; other states keep it. The frame goes on
// after the fill, which would otherwise cover it, and the text comes last.
void TdxSpreadSheetLookAndFeelPainter::DrawHeader(platform::Canvas& ACanvas, const TRect& ABounds,
                                                  TColor ABackgroundColor, TColor ATextColor,
                                                  const platform::CanvasFont& AFont, const String& AText,
                                                  TcxButtonState AState, const TcxBorders& ABorders) {
  if (ABounds.IsEmpty()) return;
  const TColor background = AState == TcxButtonState::cxbsHot ? 0xD8D8D8 : ABackgroundColor;
  ACanvas.FillRectangle(Argb(background), ABounds);
  dxSpreadSheetFrameSides(ACanvas, ABounds, ABorders, Argb(HeaderBorderColor()));
  if (!AText.empty())
    ACanvas.DrawText(AText, AFont, dxSpreadSheetCenteredTextFormat(), Argb(ATextColor), ABounds);
}

// Paints only the face and frame of the button; the plus or minus is a separate call to
// DrawGroupExpandButtonGlyph, which has to follow, since this fill covers the whole rectangle.
void TdxSpreadSheetLookAndFeelPainter::DrawGroupExpandButton(platform::Canvas& ACanvas, const TRect& ABounds,
                                                             TcxButtonState AState) {
  if (ABounds.IsEmpty()) return;
  const TColor face = AState == TcxButtonState::cxbsPressed ? 0xC8C8C8
                      : AState == TcxButtonState::cxbsHot   ? 0xE8E8E8
                                                            : 0xF4F4F4;
  ACanvas.FillRectangle(Argb(face), ABounds);
  dxSpreadSheetFrameSides(ACanvas, ABounds,
                          {TcxBorder::bLeft, TcxBorder::bTop, TcxBorder::bRight, TcxBorder::bBottom},
                          Argb(GroupLineColor()));
}

namespace {
// The whole number nearest AValue, at least AMinimum, that has the parity of ABox and so centres in
// it with as many pixels on either side; halfway between two such numbers, the larger.
int32_t CentredExtent(double AValue, int32_t ABox, int32_t AMinimum) {
  // Steps down by one when the parities differ. The remainder may be -1 for an extent smaller than
  // the box, which is why the test is against 0 and not against 1.
  auto ofParity = [ABox](int32_t AExtent) { return (AExtent - ABox) % 2 == 0 ? AExtent : AExtent - 1; };
  const int32_t below = ofParity(static_cast<int32_t>(std::floor(AValue)));
  // With AValue 10.5 in a box of 13, the floor 10 becomes 9; 11 is 0.5 away and 9 is 1.5 away, so
  // 11 wins. With 7 in a box of 12 the candidates 6 and 8 are equally far, and the <= picks 8.
  const int32_t nearest = below + 2 - AValue <= AValue - below ? below + 2 : below;
  // The minimum is rounded up to the right parity, never down: 1 in a box of 12 first drops to 0
  // and is then raised to 2, so a bar can't vanish.
  const int32_t minimum = ofParity(AMinimum) < AMinimum ? ofParity(AMinimum) + 2 : ofParity(AMinimum);
  return std::max(nearest, minimum);
}
}  // namespace

// Draws a horizontal bar, and for a collapsed group a vertical one across it, which turns the
// minus into a plus. At 100 percent the bars are about 7 by 1 pixels, adjusted to the parity of
// the button so that they sit exactly in the middle.
void TdxSpreadSheetLookAndFeelPainter::DrawGroupExpandButtonGlyph(platform::Canvas& ACanvas,
                                                                  const TRect& ABounds, bool AExpanded,
                                                                  TcxButtonState AState,
                                                                  int32_t AScalePercent) {
  const int32_t w = ABounds.Width(), h = ABounds.Height();
  // The frame and a pixel of the face stay clear on every side.
  if (w < 5 || h < 5) return;
  // The clamp keeps the scale above zero, and small enough that the extents computed from it fit
  // an int32_t.
  const double scale = std::clamp(AScalePercent, 1, 10000) / 100.0;
  const uint32_t color = Argb(GroupExpandButtonTextColor(AState));
  // The differences w - AWidth and h - AHeight are even, because the extents share the parity of
  // the button, so the halving loses nothing and both margins are equal.
  auto bar = [&](int32_t AWidth, int32_t AHeight) {
    const int32_t x = ABounds.Left + (w - AWidth) / 2, y = ABounds.Top + (h - AHeight) / 2;
    ACanvas.FillRectangle(color, {x, y, x + AWidth, y + AHeight});
  };
  // The limits w - 4 and h - 4 leave two pixels on either side and have the same parity as w and
  // h, so capping doesn't spoil the centring. A 13 by 13 button at 100 percent gets a 7 by 1 bar,
  // 3 pixels from the left and 6 from the top; in a 5 by 5 one the 7 is cut to 1.
  bar(std::min(CentredExtent(7 * scale, w, 1), w - 4), std::min(CentredExtent(scale, h, 1), h - 4));
  if (!AExpanded)
    bar(std::min(CentredExtent(scale, w, 1), w - 4), std::min(CentredExtent(7 * scale, h, 1), h - 4));
}

void TdxSpreadSheetLookAndFeelPainter::DrawScrollBarBackground(platform::Canvas& ACanvas,
                                                               const TRect& ABounds) {
  ACanvas.FillRectangle(Argb(0xF0F0F0), ABounds);
}

// The background changes only for the hot state and the glyph colour only for the disabled one, so
// a pressed button looks like a normal one.
void TdxSpreadSheetLookAndFeelPainter::DrawNavigatorButton(platform::Canvas& ACanvas, const TRect& ABounds,
                                                           TcxButtonState AState, int32_t AGlyph) {
  const bool disabled = AState == TcxButtonState::cxbsDisabled;
  ACanvas.FillRectangle(Argb(AState == TcxButtonState::cxbsHot ? 0xE8E8E8 : 0xF0F0F0), ABounds);
  const uint32_t color = Argb(disabled ? 0xA0A0A0 : 0x000000);
  DrawNavigatorGlyph(ACanvas, ABounds, AGlyph, color);
}

// Glyphs have a fixed pixel size around the centre of ABounds; they neither scale with the button
// nor get clipped to it here.
void TdxSpreadSheetLookAndFeelPainter::DrawNavigatorGlyph(platform::Canvas& ACanvas, const TRect& ABounds,
                                                          int32_t AGlyph, uint32_t AColor) {
  const int32_t cx = (ABounds.Left + ABounds.Right) / 2;
  const int32_t cy = (ABounds.Top + ABounds.Bottom) / 2;
  // A plus of two 7 pixel bars crossing at the centre. The early return keeps the arrow code below
  // from drawing over it, as that code runs for any other value.
  if (AGlyph == 7) {
    ACanvas.FillRectangle(AColor, {cx - 3, cy, cx + 4, cy + 1});
    ACanvas.FillRectangle(AColor, {cx, cy - 3, cx + 1, cy + 4});
    return;
  }
  // Values 0 and 2 point left; the remaining ones point right.
  const bool left = AGlyph == 0 || AGlyph == 2;
  // Builds the triangle from four one-pixel columns that are 1, 3, 5 and 7 pixels high, starting
  // at the tip. Pointing left, the tip is at cx - 2 and the base at cx + 1; pointing right, the
  // same columns are mirrored.
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t x = left ? cx - 2 + i : cx + 1 - i;
    ACanvas.FillRectangle(AColor, {x, cy - i, x + 1, cy + i + 1});
  }
  // Glyphs 0 and 5 get an upright bar, as high as the base, on the side the tip points to, with
  // one clear pixel between: for 0 the bar is at cx - 4 and the tip at cx - 2.
  if (AGlyph == 0) ACanvas.FillRectangle(AColor, {cx - 4, cy - 3, cx - 3, cy + 4});
  if (AGlyph == 5) ACanvas.FillRectangle(AColor, {cx + 3, cy - 3, cx + 4, cy + 4});
}

// The pressed state stands for the active tab, shown in white with bold text. No top line is
// drawn, so the tab stays open towards the sheet above it.
void TdxSpreadSheetLookAndFeelPainter::DrawPageTab(platform::Canvas& ACanvas, const TRect& ABounds,
                                                   TcxButtonState AState, const String& AText,
                                                   const platform::CanvasFont& AFont, TColor ATextColor,
                                                   bool ARightToLeft) {
  const bool active = AState == TcxButtonState::cxbsPressed;
  ACanvas.FillRectangle(Argb(active                              ? 0xFFFFFF
                             : AState == TcxButtonState::cxbsHot ? 0xE8E8E8
                                                                 : 0xDCDCDC),
                        ABounds);
  dxSpreadSheetFrameSides(ACanvas, ABounds, {TcxBorder::bLeft, TcxBorder::bRight, TcxBorder::bBottom},
                          Argb(HeaderBorderColor()));
  // The text gets the tab less 10 pixels at the sides and 4 at top and bottom. A tab's measured
  // size has to allow for these margins and for the bold font, or the caption won't fit.
  const TRect content{ABounds.Left + 10, ABounds.Top + 4, ABounds.Right - 10, ABounds.Bottom - 4};
  platform::CanvasFont font = AFont;
  font.Bold = active;
  ACanvas.DrawText(AText, font, dxSpreadSheetCenteredTextFormat(ARightToLeft), Argb(ATextColor), content);
}

// A one-pixel grip line runs down the middle, ending 3 pixels short of the top and bottom edges.
void TdxSpreadSheetLookAndFeelPainter::DrawSplitter(platform::Canvas& ACanvas, const TRect& ABounds) {
  ACanvas.FillRectangle(Argb(0xE0E0E0), ABounds);
  ACanvas.FillRectangle(Argb(0xA0A0A0), {(ABounds.Left + ABounds.Right) / 2, ABounds.Top + 3,
                                         (ABounds.Left + ABounds.Right) / 2 + 1, ABounds.Bottom - 3});
}

// --- TdxSpreadSheetControl -----------------------------------------------------------------------

namespace {

// A text box's text measured as the sheet draws it, on the measuring canvas of its workbook's
// control: what sizes a text box that fits its text.
class TdxSpreadSheetContainerTextMeasure : public IdxSpreadSheetContainerViewInfo {
 public:
  // Keeps a reference to the control, so an instance must not outlive it.
  explicit TdxSpreadSheetContainerTextMeasure(TdxSpreadSheetControl& AControl) : FControl(AControl) {}
  // Without word wrap the width passed on is 0, meaning no limit. A wrapped width is therefore
  // raised to at least 1: a box of width 0 would otherwise be measured as one that doesn't wrap.
  TdxSpreadSheetTextExtent MeasureText(const TdxSpreadSheetCustomTextBox& ATextBox, int32_t AWidth,
                                       bool AWordWrap) override {
    TdxSpreadSheetTextBoxViewInfo text(&ATextBox, !AWordWrap);
    text.Calculate();
    const TSize size = text.MeasureSize(FControl.ScreenCanvas(), AWordWrap ? std::max(AWidth, 1) : 0);
    return {static_cast<double>(size.cx), static_cast<double>(size.cy)};
  }

 private:
  TdxSpreadSheetControl& FControl;
};

}  // namespace

// Hooks the view's layout and measuring into the model. Every control's constructor calls it, so
// it has to be harmless when repeated: the container factory is set once through the static
// initialiser, and the other two hooks only if nobody has set them yet.
void TdxSpreadSheetControl::RegisterViewInfoFactory() {
  // Text boxes that fit their text are measured where their workbook is shown; elsewhere (no
  // control) they keep their size.
  static const bool measuring = [] {
    dxSpreadSheetSetContainerViewInfoFactory(
        [](TdxSpreadSheetContainer& AContainer) -> std::unique_ptr<IdxSpreadSheetContainerViewInfo> {
          // The control is looked up each time the factory is called, not when it is registered,
          // so a workbook gets measuring as soon as its control exists and loses it when the
          // control is destroyed.
          TdxSpreadSheetTableView* sheet = AContainer.Parent();
          TdxSpreadSheetControl* control = sheet != nullptr ? Find(sheet->SpreadSheet()) : nullptr;
          if (control == nullptr) return nullptr;
          return std::make_unique<TdxSpreadSheetContainerTextMeasure>(*control);
        });
    return true;
  }();
  (void)measuring;
  if (!dxSpreadSheetCellMeasurer()) dxSpreadSheetSetCellMeasurer(dxSpreadSheetMeasureCellForBestFit);
  if (dxSpreadSheetTableViewInfoFactory()) return;
  dxSpreadSheetSetTableViewInfoFactory(
      [](TdxSpreadSheetCustomView* AView) -> std::unique_ptr<TdxSpreadSheetCustomViewViewInfo> {
        // Only table sheets get this layout; for other kinds of view the factory returns null.
        auto* table = dynamic_cast<TdxSpreadSheetTableView*>(AView);
        if (table == nullptr) return nullptr;
        return std::make_unique<TdxSpreadSheetTableViewInfo>(table);
      });
}

// Brings the frame around the copied cells in line with the clipboard. It starts from "nothing
// copied" and sets an area only if the clipboard holds our own current copy, its sheet is found in
// this workbook by GUID, and the area is valid; otherwise the area is reset.
void TdxSpreadSheetControl::ClipboardChanged() {
  TdxSpreadSheetClipboardArea& copied = FSpreadSheet.ClipboardArea();
  // Remembered before the area is changed, because a repaint is needed both when a frame appears
  // and when an old one must be wiped. Only empty before and empty after needs none.
  const bool wasEmpty = copied.IsEmpty();
  String guid;
  TdxSpreadSheetClipboardCopyMode mode = TdxSpreadSheetClipboardCopyMode::ccmNone;
  TRect area = cxInvalidRect;
  // Another program's copy, or a copy of ours replaced since, shows no frame.
  if (TdxSpreadSheetTableViewClipboardHelper::OwnsCurrentCopy())
    TdxSpreadSheetTableViewClipboardHelper::GetDataInfoFromClipboard(guid, mode, area);
  TdxSpreadSheetTableView* sheet = guid.empty() ? nullptr : FSpreadSheet.GetSheetByGUID(guid);
  // A cut given up by an edit of the workbook shows no frame and leaves nothing to paste, here or
  // in another window: the clipboard is emptied.
  if (mode == TdxSpreadSheetClipboardCopyMode::ccmCut &&
      !TdxSpreadSheetTableViewClipboardHelper::IsCutPending(&FSpreadSheet)) {
    sheet = nullptr;
    // A cut that is no longer pending but wasn't cancelled either only loses its frame; the
    // clipboard is left alone.
    if (TdxSpreadSheetTableViewClipboardHelper::IsCutCancelled(&FSpreadSheet)) {
      TdxSpreadSheetTableViewClipboardHelper::ClearClipboard();
      return;  // the clearing told every control, this one too
    }
  }
  if (sheet != nullptr && area != cxInvalidRect)
    copied.Initialize(sheet, area);
  else
    copied.Reset();
  if (!wasEmpty || !copied.IsEmpty()) Invalidate();
}

// The pointers are copied first because ClipboardChanged may clear the clipboard, which notifies
// the controls again while this loop is running, and because a change to the map would upset a
// direct walk over it.
void TdxSpreadSheetControl::ClipboardChangedForAll() {
  std::vector<TdxSpreadSheetControl*> controls;
  for (const auto& [book, control] : Controls()) controls.push_back(control);
  for (TdxSpreadSheetControl* control : controls) control->ClipboardChanged();
}

// Returns null for a workbook that has no control; callers must check.
TdxSpreadSheetControl* TdxSpreadSheetControl::Find(const TdxCustomSpreadSheet* ASpreadSheet) {
  auto it = Controls().find(ASpreadSheet);
  return it == Controls().end() ? nullptr : it->second;
}

TdxSpreadSheetControl::TdxSpreadSheetControl(TdxCustomSpreadSheet& ASpreadSheet)
    : FSpreadSheet(ASpreadSheet), FLookAndFeelPainter(std::make_unique<TdxSpreadSheetLookAndFeelPainter>()) {
  // Has to come before the loop at the end, since RecreateViewInfo relies on the factory
  // registered here to produce the view's layout.
  RegisterViewInfoFactory();
  Controls()[&ASpreadSheet] = this;
  // An edit may give up a pending cut, so the frame is checked again after data changes. The test
  // for an empty area spares the clipboard query on edits made while no frame is shown.
  FDataChangedToken = ASpreadSheet.OnDataChanged.Subscribe([this](TdxCustomSpreadSheet&) {
    if (!FSpreadSheet.ClipboardArea().IsEmpty()) ClipboardChanged();
  });
  // Layout and painting use both objects without a null check, so they are created before any
  // sheet's view info is rebuilt.
  FPageControl = std::make_unique<TdxSpreadSheetPageControl>(this);
  FTableViewController = std::make_unique<TdxSpreadSheetTableViewController>(this);
  // Sheets made before the control have the model's layout; they get the view's now.
  for (int32_t i = 0; i < ASpreadSheet.SheetCount(); ++i) {
    // Sheets that already have the view's layout are left as they are; only table sheets with
    // another kind of view info are rebuilt.
    TdxSpreadSheetCustomView* sheet = ASpreadSheet.GetSheet(i);
    if (dynamic_cast<TdxSpreadSheetTableView*>(sheet) != nullptr &&
        dynamic_cast<TdxSpreadSheetTableViewInfo*>(&sheet->ViewInfo()) == nullptr)
      sheet->RecreateViewInfo();
  }
}

// Unsubscribing comes first, because the handler captures this. The active controller is a plain
// pointer to something owned by one of the two objects released next, so it is cleared before they
// go.
TdxSpreadSheetControl::~TdxSpreadSheetControl() {
  FSpreadSheet.OnDataChanged.Unsubscribe(FDataChangedToken);
  FActiveController = nullptr;
  FTableViewController.reset();
  FPageControl.reset();
  Controls().erase(&FSpreadSheet);
}

TdxSpreadSheetTableView* TdxSpreadSheetControl::ActiveSheetAsTable() const {
  return FSpreadSheet.ActiveSheetAsTable();
}

// Null when the active sheet isn't a table or carries a different view info. Callers treat that as
// "nothing to lay out, scroll or paint".
TdxSpreadSheetTableViewInfo* TdxSpreadSheetControl::ActiveViewInfo() const {
  TdxSpreadSheetTableView* sheet = ActiveSheetAsTable();
  return sheet != nullptr ? dynamic_cast<TdxSpreadSheetTableViewInfo*>(&sheet->ViewInfo()) : nullptr;
}

void TdxSpreadSheetControl::SetBounds(const TRect& AValue) {
  if (AValue == FBounds) return;
  FBounds = AValue;
  LayoutChanged();
}

bool TdxSpreadSheetControl::HorizontalScrollBarVisible() const {
  TdxSpreadSheetTableView* sheet = ActiveSheetAsTable();
  return sheet != nullptr && sheet->Options().ActualHorizontalScrollBar();
}

bool TdxSpreadSheetControl::VerticalScrollBarVisible() const {
  TdxSpreadSheetTableView* sheet = ActiveSheetAsTable();
  return sheet != nullptr && sheet->Options().ActualVerticalScrollBar();
}

bool TdxSpreadSheetControl::UseRightToLeftAlignment() const {
  TdxSpreadSheetTableView* sheet = ActiveSheetAsTable();
  return sheet != nullptr && sheet->Options().ActualRightToLeftLayout();
}

bool TdxSpreadSheetControl::VerticalScrollBarOnLeft() const {
  return VerticalScrollBarVisible() && UseRightToLeftAlignment();
}

// Takes the vertical scroll bar's strip off the left in a right-to-left sheet with that bar,
// otherwise off the right. The min and max stop at the opposite edge: in a control 10 pixels wide
// with a bar of 17, the result has width 0, not -7.
TRect TdxSpreadSheetControl::ClientBounds() const {
  TRect r = ClientBoundsWithVerticalScrollBar();
  if (VerticalScrollBarOnLeft())
    r.Left = std::min(r.Left + ScrollBarSize(), r.Right);
  else if (VerticalScrollBarVisible())
    r.Right = std::max(r.Right - ScrollBarSize(), r.Left);
  return r;
}

// Coordinates are relative to the control, starting at 0, 0, whatever the position in FBounds.
// With a height of 300, a bar of 17 and tabs needing 22, Bottom becomes 278; without tabs and
// without a horizontal bar nothing is taken off.
TRect TdxSpreadSheetControl::ClientBoundsWithVerticalScrollBar() const {
  TRect r{0, 0, FBounds.Width(), FBounds.Height()};
  // The row under the client area holds the horizontal scroll bar and the sheet tabs, as high as
  // the taller of them (a tab's caption may need more than the bar).
  if (FPageControl->Visible())
    r.Bottom -= std::max(ScrollBarSize(), FPageControl->ViewInfo().MeasureHeight());
  else if (HorizontalScrollBarVisible())
    r.Bottom -= ScrollBarSize();
  // A control smaller than the strip would give a negative extent; the rectangle is made empty
  // instead.
  r.Right = std::max(r.Right, r.Left);
  r.Bottom = std::max(r.Bottom, r.Top);
  return r;
}

TdxSpreadSheetViewParams TdxSpreadSheetControl::ContentStyle() const {
  return {FLookAndFeelPainter->ContentColor(), FLookAndFeelPainter->ContentTextColor(), FFont};
}

TdxSpreadSheetViewParams TdxSpreadSheetControl::HeaderStyle() const { return {clDefault, clDefault, FFont}; }

TdxSpreadSheetViewParams TdxSpreadSheetControl::SelectionStyle() const { return {0xD8783C, 0xFFFFFF, FFont}; }

TdxSpreadSheetViewParams TdxSpreadSheetControl::PageControlStyle() const {
  return {clDefault, 0x000000, FFont};
}

// Takes ownership. Null is ignored because the styles and drawing dereference the painter
// unchecked; the constructor supplies the first one.
void TdxSpreadSheetControl::SetLookAndFeelPainter(std::unique_ptr<TdxSpreadSheetLookAndFeelPainter> AValue) {
  if (!AValue) return;
  FLookAndFeelPainter = std::move(AValue);
  LayoutChanged();
}

// The canvas used for measuring text outside of painting. An override wins; otherwise a 1 by 1
// image at 96 dpi is made on first use and kept, as measuring needs a canvas but no room to draw.
platform::Canvas& TdxSpreadSheetControl::ScreenCanvas() {
  if (FScreenCanvasOverride != nullptr) return *FScreenCanvasOverride;
  if (!FScreenCanvas) {
    platform::EnsureGuiApplication();
    FScreenCanvas = platform::ImageCanvas::Create(1, 1, 96);
  }
  return *FScreenCanvas;
}

// FActiveController doesn't own its target, so a controller that dies between press and release
// must be forgotten here, or the next mouse move would call into it.
void TdxSpreadSheetControl::ControllerDestroyed(TdxSpreadSheetCustomController* AController) {
  if (FActiveController == AController) FActiveController = nullptr;
}

// The sheet is only marked dirty and gets recalculated at the next Validate, whereas the tab strip
// is calculated at once, so OnLayoutChanged handlers already see its new bounds.
void TdxSpreadSheetControl::LayoutChanged() {
  if (TdxSpreadSheetTableViewInfo* viewInfo = ActiveViewInfo()) viewInfo->SetIsDirty(true);
  FPageControl->Calculate();
  if (OnLayoutChanged) OnLayoutChanged();
  Invalidate();
}

// The count goes up even when no handler is attached.
void TdxSpreadSheetControl::Invalidate(const TRect& ARect) {
  ++FInvalidationCount;
  if (OnInvalidate) OnInvalidate(ARect);
}

// Without a table layout both scroll bars keep their previous parameters.
void TdxSpreadSheetControl::UpdateScrollBars() {
  if (TdxSpreadSheetTableViewInfo* viewInfo = ActiveViewInfo())
    viewInfo->InitScrollBarsParameters(FVerticalScrollBar, FHorizontalScrollBar);
}

// APosition is passed on by reference, so the view info can correct the position the caller asked
// for. Without a table layout it stays unchanged and nothing is repainted.
void TdxSpreadSheetControl::Scroll(TScrollBarKind AKind, TScrollCode ACode, int32_t& APosition) {
  if (TdxSpreadSheetTableViewInfo* viewInfo = ActiveViewInfo()) {
    viewInfo->Scroll(AKind, ACode, APosition);
    Invalidate();
  }
}

void TdxSpreadSheetControl::Paint(platform::Canvas& ACanvas, const TRect& AUpdateRect) {
  if (AUpdateRect.IsEmpty()) return;
  // The clip is popped on both the normal and the exceptional path, since the canvas belongs to
  // the caller and must get its clip stack back balanced.
  ACanvas.PushClip();
  try {
    // The cells, headers and objects outside the clip skip their drawing (dxRectVisible).
    ACanvas.IntersectClipRect(dxToRectF(AUpdateRect));
    // The tab strip is drawn only if the update rectangle touches it.
    PaintCore(ACanvas, !dxIntersectRect(AUpdateRect, FPageControl->Bounds()).IsEmpty());
  } catch (...) {
    ACanvas.PopClip();
    throw;
  }
  ACanvas.PopClip();
}

void TdxSpreadSheetControl::Paint(platform::Canvas& ACanvas) { PaintCore(ACanvas, true); }

void TdxSpreadSheetControl::PaintCore(platform::Canvas& ACanvas, bool ATabs) {
  if (TdxSpreadSheetTableViewInfo* viewInfo = ActiveViewInfo()) {
    // Validation must precede drawing, as LayoutChanged leaves the layout dirty.
    viewInfo->Validate();
    ACanvas.PushClip();
    viewInfo->Draw(ACanvas);
    ACanvas.PopClip();
    // The resize feedback is drawn after the sheet so that it lies on top, and is clipped to the
    // client area so that it doesn't run over the scroll bars or tabs.
    if (TdxSpreadSheetResizeTableItemDragAndDropObject* drag = FTableViewController->DragAndDropObject()) {
      ACanvas.PushClip();
      ACanvas.IntersectClipRect(dxToRectF(ClientBounds()));
      drag->Draw(ACanvas);
      ACanvas.PopClip();
    }
  }
  FPageControl->Calculate();
  if (ATabs && FPageControl->Visible()) FPageControl->ViewInfo().Draw(ACanvas);
}

// A running drag decides the cursor wherever the pointer is, even over the tabs; only then does
// the position count.
TdxSpreadSheetCursor TdxSpreadSheetControl::GetCursor(const TPoint& APoint) {
  if (TdxSpreadSheetCustomTableViewDragAndDropObject* drag = FTableViewController->ActiveDragAndDropObject())
    return drag->GetCursor();
  if (dxPointInRect(FPageControl->Bounds(), APoint)) return FPageControl->Controller().GetCursor(APoint);
  return FTableViewController->GetCursor(APoint);
}

void TdxSpreadSheetControl::MouseDown(int32_t AButton, const TShiftState& AShift, int32_t AX, int32_t AY) {
  // Button numbers outside 0 to 2 are pulled to the nearest end before the cast, so the enum gets
  // one of three values: 5 becomes 2.
  const auto button = static_cast<TdxSpreadSheetMouseButton>(std::clamp(AButton, 0, 2));
  if (FPageControl->Visible() && dxPointInRect(FPageControl->Bounds(), {AX, AY})) {
    // The controller chosen here stays in charge until MouseUp, so a drag begun in the cells goes
    // on there even when the pointer crosses the tabs.
    FActiveController = &FPageControl->Controller();
    FPageControl->HitTest().Calculate({AX, AY});
  } else {
    FActiveController = FTableViewController.get();
    // A press can arrive before the next paint, while the layout is still dirty; hit testing would
    // then work with old positions.
    if (TdxSpreadSheetTableViewInfo* viewInfo = ActiveViewInfo()) viewInfo->Validate();
    FTableViewController->HitTest().Calculate({AX, AY});
  }
  FActiveController->MouseDown(button, AShift, AX, AY);
}

// Tells whether a press at APoint leaves the running cell edit open. Outside the tabs the table's
// controller decides; on them the edit must be able to point at another sheet, and the press must
// hit the tab of a table sheet, not another part of the strip.
bool TdxSpreadSheetControl::MouseDownKeepsEdit(const TPoint& APoint) {
  TdxSpreadSheetTableViewEditingController& editing = FTableViewController->EditingController();
  if (!editing.IsEditing()) return false;
  if (!FPageControl->Visible() || !dxPointInRect(FPageControl->Bounds(), APoint))
    return FTableViewController->MouseDownKeepsEdit(APoint);
  if (!editing.CanPointAtOtherSheet()) return false;
  FPageControl->HitTest().Calculate(APoint);
  // The cast gives null both when nothing was hit and when something other than a tab was.
  auto* tab = dynamic_cast<TdxSpreadSheetPageControlTabCellViewInfo*>(FPageControl->HitTest().HitObject());
  return tab != nullptr && dynamic_cast<TdxSpreadSheetTableView*>(tab->View()) != nullptr;
}

void TdxSpreadSheetControl::DblClick(int32_t AX, int32_t AY) {
  if (FPageControl->Visible() && dxPointInRect(FPageControl->Bounds(), {AX, AY})) {
    // A double click on a tab renames its sheet, which the press made active.
    FPageControl->HitTest().Calculate({AX, AY});
    if (FPageControl->HitTest().HitAtPageTab()) {
      TdxSpreadSheetBuiltInPageControlTabPopupMenu menu(this);
      if (menu.CanRename()) menu.Rename();
    }
    // Double clicks anywhere on the strip end here, so they don't reach the cells.
    return;
  }
  FTableViewController->DblClick(AX, AY);
}

// Passes on the result of the menu or controller that handled the point. As with a press, the
// sheet is validated before the table's controller looks up what lies there.
bool TdxSpreadSheetControl::ContextPopup(const TPoint& APoint) {
  if (FPageControl->Visible() && dxPointInRect(FPageControl->Bounds(), APoint)) {
    TdxSpreadSheetBuiltInPageControlTabPopupMenu menu(this);
    return menu.Popup(APoint);
  }
  if (TdxSpreadSheetTableViewInfo* viewInfo = ActiveViewInfo()) viewInfo->Validate();
  return FTableViewController->ContextPopup(APoint);
}

// With no button pressed, the position selects the controller anew on each move; during a press
// the captured one is used. The hit test is refreshed first, because the controller reads it, and
// is skipped if the controller has none.
void TdxSpreadSheetControl::MouseMove(const TShiftState& AShift, int32_t AX, int32_t AY) {
  TdxSpreadSheetCustomController* controller = FActiveController;
  if (controller == nullptr)
    controller = dxPointInRect(FPageControl->Bounds(), {AX, AY})
                     ? static_cast<TdxSpreadSheetCustomController*>(&FPageControl->Controller())
                     : FTableViewController.get();
  if (TdxSpreadSheetCustomHitTest* hitTest = controller->GetHitTest()) hitTest->Calculate({AX, AY});
  controller->MouseMove(AShift, AX, AY);
}

// A release without a press that started in this control is ignored.
void TdxSpreadSheetControl::MouseUp(int32_t AButton, const TShiftState& AShift, int32_t AX, int32_t AY) {
  TdxSpreadSheetCustomController* controller = FActiveController;
  if (controller == nullptr) return;
  if (TdxSpreadSheetCustomHitTest* hitTest = controller->GetHitTest()) hitTest->Calculate({AX, AY});
  controller->MouseUp(static_cast<TdxSpreadSheetMouseButton>(std::clamp(AButton, 0, 2)), AShift, AX, AY);
  // Cleared only after the call, so the capture lasts through the release handling; the next move
  // goes by position again.
  FActiveController = nullptr;
}

// Sides are drawn inside R, one pixel thick, with Right and Bottom exclusive: for a rectangle from
// 0, 0 to 10, 5 the right line fills column 9 and the bottom line row 4. The frame thus never
// spills onto a neighbour.
void dxSpreadSheetFrameSides(platform::Canvas& ACanvas, const TRect& R, const TcxBorders& ABorders,
                             uint32_t AColor) {
  if (ABorders.Contains(TcxBorder::bLeft))
    ACanvas.FillRectangle(AColor, {R.Left, R.Top, R.Left + 1, R.Bottom});
  if (ABorders.Contains(TcxBorder::bTop)) ACanvas.FillRectangle(AColor, {R.Left, R.Top, R.Right, R.Top + 1});
  if (ABorders.Contains(TcxBorder::bRight))
    ACanvas.FillRectangle(AColor, {R.Right - 1, R.Top, R.Right, R.Bottom});
  if (ABorders.Contains(TcxBorder::bBottom))
    ACanvas.FillRectangle(AColor, {R.Left, R.Bottom - 1, R.Right, R.Bottom});
}

// The flag sets only the reading direction; the text is centred both ways in either case.
platform::CanvasTextFormat dxSpreadSheetCenteredTextFormat(bool ARightToLeft) {
  platform::CanvasTextFormat format;
  format.RightToLeft = ARightToLeft;
  format.AlignX = platform::CanvasTextAlignX::Center;
  format.AlignY = platform::CanvasTextAlignY::Center;
  return format;
}
