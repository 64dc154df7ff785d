/*
 * Paints the sheet's headers, tabs, buttons and splitter, and supplies the colours between them.
 * Colours are read from the palette at each call and packed as TColor, then turned to ARGB just
 * before they reach the canvas. The drawing methods ask StylePainter whether a QPainter lies
 * behind the canvas: if so they fill a style option through InitOption and hand it to the QStyle,
 * otherwise they fill and frame rectangles. Faces go down first, then frames and marks, then text
 * or glyph, since each step paints over the one before. Nothing is cached, so a palette or style
 * change shows at the next paint.
 */
#include "spreadsheet/view/qt/SpreadSheetStylePainter.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <algorithm>

#include "platform/graphics/QtCanvas.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingStyleViewInfo.h"

namespace {

uint32_t StyleArgb(TColor AColor) { return dxSpreadSheetColorToArgb(AColor); }

// Right and Bottom are exclusive, while QRect here takes a width and a height: {10, 20, 110, 45}
// becomes 100 by 25 at (10, 20).
QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top); }

// The painter of a toolkit canvas, or none on another surface.
QPainter* StylePainter(platform::Canvas& ACanvas) {
  // The painter belongs to the canvas's graphics, so callers use it within one drawing call and
  // don't keep it.
  auto* canvas = dynamic_cast<platform::QtCanvas*>(&ACanvas);
  return canvas != nullptr ? &canvas->Graphics().Painter() : nullptr;
}

// Normal yields State_Enabled alone; pressed yields both Sunken and On, without the hover flag.
QStyle::State ButtonStyleState(TcxButtonState AState) {
  QStyle::State state = QStyle::State_None;
  if (AState != TcxButtonState::cxbsDisabled) state |= QStyle::State_Enabled;
  if (AState == TcxButtonState::cxbsHot) state |= QStyle::State_MouseOver;
  if (AState == TcxButtonState::cxbsPressed) state |= QStyle::State_Sunken | QStyle::State_On;
  return state;
}

void InitOption(QStyleOption& AOption, const QWidget* AWidget, const QPalette& APalette, const TRect& ABounds,
                TcxButtonState AState) {
  // This must come first: initFrom writes the widget's own palette, whole rectangle and state into
  // the option, and the three assignments below replace them with those of the part being drawn.
  // What remains from the widget is the likes of layout direction and font metrics.
  if (AWidget != nullptr) AOption.initFrom(AWidget);
  AOption.palette = APalette;
  AOption.rect = ToQRect(ABounds);
  AOption.state = ButtonStyleState(AState);
}

}  // namespace

// Red goes in the lowest byte and alpha is dropped: red 255, green 128, blue 0 gives 0x0080FF.
TColor dxQColorToColor(const QColor& AColor) {
  return static_cast<TColor>(static_cast<uint32_t>(AColor.red()) |
                             static_cast<uint32_t>(AColor.green()) << 8 |
                             static_cast<uint32_t>(AColor.blue()) << 16);
}

// FWidget turns null by itself when the widget is destroyed; the application's palette then stands
// in.
QPalette TdxSpreadSheetStyleLookAndFeelPainter::Palette() const {
  return FWidget != nullptr ? FWidget->palette() : QApplication::palette();
}

// The style is borrowed, not owned, and may be replaced at run time, so it is fetched anew for
// each use.
QStyle* TdxSpreadSheetStyleLookAndFeelPainter::Style() const {
  return FWidget != nullptr ? FWidget->style() : QApplication::style();
}

TColor TdxSpreadSheetStyleLookAndFeelPainter::DefaultGridLineColor() const {
  // Between the paper and the frame colour: visible on white, quieter than the headers' lines.
  const QColor base = Palette().color(QPalette::Base);
  const QColor mid = Palette().color(QPalette::Mid);
  // One part base to two parts mid, channel by channel, in whole numbers: base 255 and mid 160
  // give (255 + 320) / 3 = 191.
  return dxQColorToColor(QColor((base.red() + 2 * mid.red()) / 3, (base.green() + 2 * mid.green()) / 3,
                                (base.blue() + 2 * mid.blue()) / 3));
}

TColor TdxSpreadSheetStyleLookAndFeelPainter::FrozenPaneSeparatorColor() const {
  return dxQColorToColor(Palette().color(QPalette::Dark));
}

TColor TdxSpreadSheetStyleLookAndFeelPainter::HeaderColor() const {
  return dxQColorToColor(Palette().color(QPalette::Button));
}

// Also frames the tabs and draws the splitter's line on canvases without a QPainter.
TColor TdxSpreadSheetStyleLookAndFeelPainter::HeaderBorderColor() const {
  return dxQColorToColor(Palette().color(QPalette::Mid));
}

TColor TdxSpreadSheetStyleLookAndFeelPainter::GroupLineColor() const {
  return dxQColorToColor(Palette().color(QPalette::Dark));
}

TColor TdxSpreadSheetStyleLookAndFeelPainter::HotHeaderColor() const {
  // A factor of 115 divides the brightness by 1.15, so a grey of 230 comes out near 200.
  return dxQColorToColor(Palette().color(QPalette::Button).darker(115));
}

TColor TdxSpreadSheetStyleLookAndFeelPainter::ActiveTabColor() const {
  return dxQColorToColor(Palette().color(QPalette::Base));
}

int32_t TdxSpreadSheetStyleLookAndFeelPainter::SizeGripSize() const {
  // The row of the tabs and the column beside the sheet are as wide as the style's scroll bars.
  return std::max(Style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FWidget), 12);
}

void TdxSpreadSheetStyleLookAndFeelPainter::DrawHeader(platform::Canvas& ACanvas, const TRect& ABounds,
                                                       TColor ABackgroundColor, TColor ATextColor,
                                                       const platform::CanvasFont& AFont, const String& AText,
                                                       TcxButtonState AState, const TcxBorders& ABorders) {
  if (ABounds.IsEmpty()) return;
  const bool hot = AState == TcxButtonState::cxbsHot;
  // A header of a colour of its own (a style of the control) keeps it; only the hot state shades.
  const bool ownColor = ABackgroundColor != clDefault && ABackgroundColor != HeaderColor();
  // Hot wins over an own colour.
  const TColor face = hot ? HotHeaderColor() : (ownColor ? ABackgroundColor : HeaderColor());
  // The style draws only the plain face; a hot or own-coloured header is filled flat even on a
  // toolkit canvas, because the chosen colour has to show.
  if (QPainter* painter = StylePainter(ACanvas); painter != nullptr && !hot && !ownColor) {
    QStyleOptionHeader option;
    InitOption(option, FWidget, Palette(), ABounds, TcxButtonState::cxbsNormal);
    Style()->drawControl(QStyle::CE_HeaderSection, &option, painter, FWidget);
  } else {
    ACanvas.FillRectangle(StyleArgb(face), ABounds);
  }
  // Drawn after the face, which would otherwise cover the lines; only the sides in ABorders get
  // one.
  dxSpreadSheetFrameSides(ACanvas, ABounds, ABorders, StyleArgb(HeaderBorderColor()));
  const TColor text =
      ATextColor == clDefault ? dxQColorToColor(Palette().color(QPalette::ButtonText)) : ATextColor;
  if (!AText.empty())
    ACanvas.DrawText(AText, AFont, dxSpreadSheetCenteredTextFormat(), StyleArgb(text), ABounds);
}

// The state is ignored: the colour is the same for all of them.
TColor TdxSpreadSheetStyleLookAndFeelPainter::GroupExpandButtonTextColor(TcxButtonState) const {
  return dxQColorToColor(Palette().color(QPalette::ButtonText));
}

// Draws the button's face and edge only, no sign or text. Without a QPainter the state makes no
// difference to the look.
void TdxSpreadSheetStyleLookAndFeelPainter::DrawGroupExpandButton(platform::Canvas& ACanvas,
                                                                  const TRect& ABounds,
                                                                  TcxButtonState AState) {
  if (ABounds.IsEmpty()) return;
  if (QPainter* painter = StylePainter(ACanvas)) {
    QStyleOptionButton option;
    InitOption(option, FWidget, Palette(), ABounds, AState);
    Style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, painter, FWidget);
  } else {
    ACanvas.FillRectangle(StyleArgb(HeaderColor()), ABounds);
    dxSpreadSheetFrameSides(ACanvas, ABounds,
                            {TcxBorder::bLeft, TcxBorder::bTop, TcxBorder::bRight, TcxBorder::bBottom},
                            StyleArgb(GroupLineColor()));
  }
}

// Goes through the canvas on every surface, so the other methods can use it as their ground layer
// too.
void TdxSpreadSheetStyleLookAndFeelPainter::DrawScrollBarBackground(platform::Canvas& ACanvas,
                                                                    const TRect& ABounds) {
  ACanvas.FillRectangle(StyleArgb(dxQColorToColor(Palette().color(QPalette::Window))), ABounds);
}

void TdxSpreadSheetStyleLookAndFeelPainter::DrawNavigatorButton(platform::Canvas& ACanvas,
                                                                const TRect& ABounds, TcxButtonState AState,
                                                                int32_t AGlyph) {
  if (ABounds.IsEmpty()) return;
  const bool disabled = AState == TcxButtonState::cxbsDisabled;
  QPainter* painter = StylePainter(ACanvas);
  // Normal and disabled buttons lie flat on the bar's background; only hot and pressed ones get a
  // panel, and only where there is a QPainter.
  if (painter != nullptr && AState != TcxButtonState::cxbsNormal && !disabled) {
    QStyleOptionToolButton option;
    InitOption(option, FWidget, Palette(), ABounds, AState);
    // Marks the button as one that is flat until hovered or pressed, which styles consult when
    // they draw the panel.
    option.state |= QStyle::State_AutoRaise;
    Style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, painter, FWidget);
  } else {
    DrawScrollBarBackground(ACanvas, ABounds);
  }
  const QPalette palette = Palette();
  // Disabled buttons differ from normal ones by this colour alone, taken from the palette's
  // disabled group.
  const uint32_t color = StyleArgb(
      dxQColorToColor(palette.color(disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText)));
  DrawNavigatorGlyph(ACanvas, ABounds, AGlyph, color);
}

void TdxSpreadSheetStyleLookAndFeelPainter::DrawPageTab(platform::Canvas& ACanvas, const TRect& ABounds,
                                                        TcxButtonState AState, const String& AText,
                                                        const platform::CanvasFont& AFont, TColor ATextColor,
                                                        bool ARightToLeft) {
  if (ABounds.IsEmpty()) return;
  // For a tab, pressed means that its sheet is the active one.
  const bool active = AState == TcxButtonState::cxbsPressed;
  const QPalette palette = Palette();
  if (QPainter* painter = StylePainter(ACanvas)) {
    QStyleOptionTab option;
    // Initialised as normal, so that an active tab gets State_Selected below rather than the
    // sunken look of a pressed button.
    InitOption(option, FWidget, palette, ABounds, TcxButtonState::cxbsNormal);
    // South is the shape of tabs that hang below their page, as these do under the sheet.
    option.shape = QTabBar::RoundedSouth;
    // Every tab is drawn as a middle one, so the style adds no special ends to the first or last.
    option.position = QStyleOptionTab::Middle;
    if (active) option.state |= QStyle::State_Selected;
    if (AState == TcxButtonState::cxbsHot) option.state |= QStyle::State_MouseOver;
    // Laid before the shape, since a style may leave corners of the rectangle unpainted.
    DrawScrollBarBackground(ACanvas, ABounds);
    Style()->drawControl(QStyle::CE_TabBarTabShape, &option, painter, FWidget);
  } else {
    ACanvas.FillRectangle(StyleArgb(active ? ActiveTabColor() : HeaderColor()), ABounds);
    // No top line, so the tab stays open towards the sheet.
    dxSpreadSheetFrameSides(ACanvas, ABounds, {TcxBorder::bLeft, TcxBorder::bRight, TcxBorder::bBottom},
                            StyleArgb(HeaderBorderColor()));
  }
  // The active sheet's tab is marked by a bar along its bottom in the selection colour as well,
  // whatever the style does with a selected tab's face.
  if (active)
    ACanvas.FillRectangle(StyleArgb(dxQColorToColor(palette.color(QPalette::Highlight))),
                          {ABounds.Left + 1, ABounds.Bottom - 3, ABounds.Right - 1, ABounds.Bottom - 1});
  // Keeps the text clear of the sides and of the selection bar. For {0, 0, 80, 24} the text gets
  // {10, 2, 70, 21}, the bar fills rows 21 and 22, and row 23 is left to the frame.
  const TRect content{ABounds.Left + 10, ABounds.Top + 2, ABounds.Right - 10, ABounds.Bottom - 3};
  // A copy, as the caller's font is const; Bold is set both ways, so an inactive tab is never bold
  // even if AFont is.
  platform::CanvasFont font = AFont;
  font.Bold = active;
  const TColor text =
      ATextColor == clDefault ? dxQColorToColor(palette.color(QPalette::WindowText)) : ATextColor;
  ACanvas.DrawText(AText, font, dxSpreadSheetCenteredTextFormat(ARightToLeft), StyleArgb(text), content);
}

void TdxSpreadSheetStyleLookAndFeelPainter::DrawSplitter(platform::Canvas& ACanvas, const TRect& ABounds) {
  if (ABounds.IsEmpty()) return;
  if (QPainter* painter = StylePainter(ACanvas)) {
    QStyleOption option;
    InitOption(option, FWidget, Palette(), ABounds, TcxButtonState::cxbsNormal);
    // Horizontal names the direction in which the parts are laid out, side by side, so the handle
    // itself stands upright.
    option.state |= QStyle::State_Horizontal;
    DrawScrollBarBackground(ACanvas, ABounds);
    Style()->drawControl(QStyle::CE_Splitter, &option, painter, FWidget);
    return;
  }
  DrawScrollBarBackground(ACanvas, ABounds);
  // An upright line one pixel wide in the middle, 3 pixels short at both ends: {100, 0, 107, 20}
  // gives x from 103 to 104 and y from 3 to 17.
  ACanvas.FillRectangle(StyleArgb(HeaderBorderColor()),
                        {(ABounds.Left + ABounds.Right) / 2, ABounds.Top + 3,
                         (ABounds.Left + ABounds.Right) / 2 + 1, ABounds.Bottom - 3});
}
