#pragma once

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include "spreadsheet/view/SpreadSheetControl.h"

class QPainter;

// The look of headers, tabs, buttons and separators that follows the widget's style and palette.
// It draws with the toolkit's style where the canvas is the toolkit's (a window's paint); on other
// canvases (images, recordings) it draws as the light theme of the base does, in the palette's
// colours. Texts go through the canvas, so that they are measured and placed as the layout
// measured them.
class TdxSpreadSheetStyleLookAndFeelPainter : public TdxSpreadSheetLookAndFeelPainter {
 public:
  explicit TdxSpreadSheetStyleLookAndFeelPainter(QWidget* AWidget) : FWidget(AWidget) {}

  TColor DefaultGridLineColor() const override;
  TColor FrozenPaneSeparatorColor() const override;
  TColor HeaderColor() const override;
  TColor HeaderBorderColor() const override;
  TColor GroupLineColor() const override;
  int32_t SizeGripSize() const override;
  void DrawHeader(platform::Canvas& ACanvas, const TRect& ABounds, TColor ABackgroundColor, TColor ATextColor,
                  const platform::CanvasFont& AFont, const String& AText, TcxButtonState AState,
                  const TcxBorders& ABorders) override;
  TColor GroupExpandButtonTextColor(TcxButtonState AState) const override;
  void DrawGroupExpandButton(platform::Canvas& ACanvas, const TRect& ABounds, TcxButtonState AState) override;
  void DrawScrollBarBackground(platform::Canvas& ACanvas, const TRect& ABounds) override;
  void DrawNavigatorButton(platform::Canvas& ACanvas, const TRect& ABounds, TcxButtonState AState,
                           int32_t AGlyph) override;
  void DrawPageTab(platform::Canvas& ACanvas, const TRect& ABounds, TcxButtonState AState,
                   const String& AText, const platform::CanvasFont& AFont, TColor ATextColor,
                   bool ARightToLeft = false) override;
  void DrawSplitter(platform::Canvas& ACanvas, const TRect& ABounds) override;

  // The colour a selected (hot) header is filled with, and an active tab's face.
  TColor HotHeaderColor() const;
  TColor ActiveTabColor() const;

 private:
  QPalette Palette() const;
  QStyle* Style() const;

  QPointer<QWidget> FWidget;  // not owned; the palette and style come from it while it lives
};

// A toolkit colour as the control's 0xBBGGRR colour, and back.
TColor dxQColorToColor(const QColor& AColor);
