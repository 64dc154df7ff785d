#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/view/PagePainter.h"
#include "richedit/view/RichEditView.h"

class QPainter;
class TdxCaret;
class TdxDocumentModel;
class TdxPage;
class TdxPageViewInfo;
class TdxRichEditViewScreenPainter;
class TdxSelectionLayout;

// Something drawn over the pages after their content: header and footer labels, table markers.
class IdxDecoratorPainter {
 public:
  virtual ~IdxDecoratorPainter() = default;
  virtual void DrawDecorators(QPainter& APainter, TdxRichEditViewScreenPainter& AViewPainter) = 0;
};

// What a page shows over its header or footer while one is edited.
struct TdxHeaderFooterLabel {
  bool Present = false;  // the page has such an area
  String Caption;        // "Header", or "Header -Section 2-" in a document of several sections
  bool SameAsPrevious = false;
};
TdxHeaderFooterLabel GetHeaderFooterLabel(const TdxDocumentModel& AModel, const TdxPage& APage, bool AHeader);

// Paints a view on a Qt painter: the background around the pages, each visible page (its frame,
// its content through the layout exporter, its selection), the marks that never print, the
// decorations, and the overlays
// that Qt cannot draw outside a paint event: the reversible feedback lines and the caret, kept
// as state and drawn inverted over the finished frame. A toggle answers the rectangle the
// control repaints; toggling the same line twice removes it. Layout units map to pixels by the
// view's scale factor, as the view's page rows do.
class TdxRichEditViewScreenPainter : public TdxRichEditViewPainterBase {
 public:
  TdxRichEditViewScreenPainter(TdxRichEditView& AView, TdxDocumentModel* ADocumentModel,
                               const QPalette& APalette = QPalette());
  ~TdxRichEditViewScreenPainter() override;
  TdxRichEditViewScreenPainter(const TdxRichEditViewScreenPainter&) = delete;
  TdxRichEditViewScreenPainter& operator=(const TdxRichEditViewScreenPainter&) = delete;

  TdxRichEditView& View() const { return FView; }
  // The document of the view's control; the one given when the view has no control.
  TdxDocumentModel* DocumentModel() const;
  const QPalette& Palette() const { return FPalette; }

  // The view's selection layout (not owned), drawn when ShouldDrawSelection.
  void SetSelectionLayout(TdxSelectionLayout* AValue) { FSelectionLayout = AValue; }
  bool ShouldDrawSelection() const { return FShouldDrawSelection; }
  void SetShouldDrawSelection(bool AValue) { FShouldDrawSelection = AValue; }
  // The control's caret (not owned), drawn inverted while shown.
  void SetCaret(TdxCaret* AValue) { FCaret = AValue; }
  void AddDecoratorPainter(std::unique_ptr<IdxDecoratorPainter> APainter);

  // The whole picture of the view, onto a painter whose device shows the view at (0, 0).
  void Draw(QPainter& APainter);

  // Before each page's content: a handler may replace the page painter or clear it.
  platform::MulticastEvent<TdxRichEditBeforePagePaintEventArgs&> OnBeforePagePaint;

  // Feedback lines across a page at a page coordinate (layout units), and a dotted frame
  // around page bounds; each answers the pixels to repaint.
  QRect ToggleReversibleHorizontalLineAtPage(int32_t AY, const TdxPageViewInfo& APageViewInfo);
  QRect ToggleReversibleVerticalLineAtPage(int32_t AX, const TdxPageViewInfo& APageViewInfo);
  QRect ToggleReversibleFrameAtPage(const TRect& ABounds, const TdxPageViewInfo& APageViewInfo);
  int32_t ReversibleItemCount() const { return static_cast<int32_t>(FReversibleItems.size()); }

  // Where a page's layout point lands on the view, in pixels.
  QPointF PageOrigin(const TdxPageViewInfo& APageViewInfo) const;
  QRect PageRectToPixels(const TRect& ABounds, const TdxPageViewInfo& APageViewInfo) const;
  int32_t PhysicalLeftInvisibleWidth() const;

  // The fill around the pages (and of the control's padding around the view): the system's
  // three-D dark shadow.
  virtual QColor BackgroundColor() const { return FPalette.color(QPalette::Shadow); }
  // The page's colour: the document's page colour when it shows its background and has one,
  // else the view's back colour, else the palette's base.
  virtual QColor GetPageBackColor() const;

 protected:
  virtual void DrawPagesBackground(QPainter& APainter);
  virtual void DrawPageBackground(QPainter& APainter, const TdxPageViewInfo& APageViewInfo) = 0;
  virtual void DrawPageContent(QPainter& APainter, const TdxPageViewInfo& APageViewInfo);
  // The bounds exported for a page (layout units); the simple view does not limit the right.
  virtual TRect GetPageBounds(const TdxPageViewInfo& APageViewInfo) const;
  // The clip of a page's content, in pixels.
  virtual QRect PageContentClip(const TdxPageViewInfo& APageViewInfo) const;
  virtual void DrawSelection(QPainter& APainter, const TdxPageViewInfo& APageViewInfo);
  // The marks that never print, over every page's content in device pixels: bookmark brackets,
  // hidden text's dotted underline, the grid of borderless tables when grid lines are shown.
  virtual void DrawNotPrintableContent(QPainter& APainter);
  // Last of the decorations: what the view's table controller draws, in device pixels.
  virtual void DrawTableDecorators(QPainter& APainter);
  void DrawOverlays(QPainter& APainter);

 private:
  enum class TdxReversibleKind : uint8_t { Line, Frame };
  struct TdxReversibleItem {
    TdxReversibleKind Kind;
    QRect Bounds;  // a line is a rectangle one pixel high or wide
    bool operator==(const TdxReversibleItem&) const = default;
  };
  QRect Toggle(const TdxReversibleItem& AItem);

  TdxRichEditView& FView;
  TdxDocumentModel* FDocumentModel;  // not owned, may be none; the control's wins
  QPalette FPalette;
  TdxSelectionLayout* FSelectionLayout = nullptr;  // not owned
  TdxCaret* FCaret = nullptr;                      // not owned
  bool FShouldDrawSelection = true;
  std::vector<std::unique_ptr<IdxDecoratorPainter>> FDecoratorPainters;
  std::vector<TdxReversibleItem> FReversibleItems;
};

// The print layout: each page on its colour with a thin black frame, and while a header or
// footer is edited, a dashed boundary with a rounded label on each page that has one.
class TdxPrintLayoutViewScreenPainter : public TdxRichEditViewScreenPainter {
 public:
  TdxPrintLayoutViewScreenPainter(TdxRichEditView& AView, TdxDocumentModel* ADocumentModel,
                                  const QPalette& APalette = QPalette());

  int32_t LeftHeaderFooterLineOffset() const { return 2; }
  int32_t RightHeaderFooterLineOffset() const { return 2; }
  QColor HeaderFooterLineColor() const;
  QColor HeaderFooterMarkBackColor() const;
  QColor HeaderFooterMarkTextColor() const;
  // The labels' font, a setting: its default family is the one documents name most, which the
  // font configuration maps to a metric-compatible face.
  const QFont& HeaderFooterMarkFont() const { return FHeaderFooterMarkFont; }
  void SetHeaderFooterMarkFont(const QFont& AValue) { FHeaderFooterMarkFont = AValue; }
  static QFont DefaultHeaderFooterMarkFont();

 protected:
  void DrawPagesBackground(QPainter& APainter) override;
  void DrawPageBackground(QPainter& APainter, const TdxPageViewInfo& APageViewInfo) override;

 private:
  QFont FHeaderFooterMarkFont;
};

// The draft and simple views: no page background, frame or shadow; the area is filled with the
// page colour (a white page colour counts as none). What hangs left of or above the text (a
// negative indent, a bullet) shows in three quarters of the view's padding.
class TdxDraftViewScreenPainter : public TdxRichEditViewScreenPainter {
 public:
  using TdxRichEditViewScreenPainter::TdxRichEditViewScreenPainter;
  QColor GetPageBackColor() const override;
  QColor BackgroundColor() const override { return GetPageBackColor(); }

 protected:
  void DrawPageBackground(QPainter&, const TdxPageViewInfo&) override {}
  QRect PageContentClip(const TdxPageViewInfo& APageViewInfo) const override;
};

class TdxSimpleViewScreenPainter : public TdxDraftViewScreenPainter {
 public:
  using TdxDraftViewScreenPainter::TdxDraftViewScreenPainter;

 protected:
  TRect GetPageBounds(const TdxPageViewInfo& APageViewInfo) const override;
};

// The painter of AView's kind, for the control to give the view to keep.
std::unique_ptr<TdxRichEditViewScreenPainter> CreateViewScreenPainter(TdxRichEditView& AView,
                                                                      TdxDocumentModel* ADocumentModel,
                                                                      const QPalette& APalette);
