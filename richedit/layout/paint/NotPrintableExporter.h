#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/layout/LayoutView.h"
#include "richedit/layout/paint/LayoutExporter.h"
#include "richedit/layout/paint/Painter.h"
#include "richedit/model/boxes/BoxCollection.h"

class TdxCustomDocumentModel;
class TdxCustomMark;
class TdxCustomMarkBoxCollection;
class TdxNotPrintableGraphicsBoxExporter;
class TdxTableViewInfo;

// Where one custom mark of the document shows on the screen, in pixels, for whoever draws it.
class TdxCustomMarkVisualInfo {
 public:
  TdxCustomMarkVisualInfo(TdxCustomMark* ACustomMark, const TRect& ABounds)
      : FCustomMark(ACustomMark), FBounds(ABounds) {}
  TdxCustomMark* CustomMark() const { return FCustomMark; }
  const TRect& Bounds() const { return FBounds; }
  // What the owner of the mark attached to it.
  void* UserData() const;

 private:
  TdxCustomMark* FCustomMark;  // not owned
  TRect FBounds;
};

using TdxCustomMarkVisualInfoCollection = std::vector<std::unique_ptr<TdxCustomMarkVisualInfo>>;

// The custom marks met while a page is painted; the control hands one to each paint and lets its
// owner draw the marks from it afterwards.
class TdxCustomMarkExporter {
 public:
  virtual ~TdxCustomMarkExporter() = default;
  virtual void ExportCustomMarkBox(TdxCustomMark* ACustomMark, const TRect& ABounds) {
    FCustomMarkVisualInfoCollection.push_back(
        std::make_unique<TdxCustomMarkVisualInfo>(ACustomMark, ABounds));
  }
  const TdxCustomMarkVisualInfoCollection& CustomMarkVisualInfoCollection() const {
    return FCustomMarkVisualInfoCollection;
  }

 private:
  TdxCustomMarkVisualInfoCollection FCustomMarkVisualInfoCollection;
};

constexpr TdxAlphaColor dxTableGridLineColor = 0xFF1E90FF;
constexpr TdxAlphaColor dxNotPrintableDotColor = 0xFF000000;

// Makes the points of a bracket: left, top and height of its stroke and the length of its arms.
using TdxGetPointsDelegate = std::function<std::vector<TPointF>(float ALeft, float ATop, float AHeight)>;

// The brackets of bookmarks: an opening one where the bookmark starts, a closing one where it
// ends, each with arms BookmarkBoxWidth pixels long.
class TdxBookmarkBoxExporter {
 public:
  static constexpr int32_t BookmarkBoxWidth = 4;
  static constexpr int32_t PenWidth = 2;

  explicit TdxBookmarkBoxExporter(TdxNotPrintableGraphicsBoxExporter* AExporter) : FExporter(AExporter) {}
  virtual ~TdxBookmarkBoxExporter() = default;

  void ExportBookmarkStartBox(TdxVisitableDocumentIntervalBox* ABox);
  void ExportBookmarkEndBox(TdxVisitableDocumentIntervalBox* ABox);
  // The bracket's polyline: arm, stroke, arm; a positive arm opens to the right. The pen is
  // centred on the points: half its width in keeps the bracket inside its rectangle.
  virtual std::vector<TPointF> GetBracketPoints(float ALeft, float ATop, float AHeight,
                                                float AArmLength) const;

 protected:
  virtual void DrawBookmarkLines(TdxAlphaColor AColor, const std::vector<TPointF>& APoints);
  void ExportBookmarkBoxCore(TdxVisitableDocumentIntervalBox* ABox, const TdxGetPointsDelegate& AGetPoints);

 private:
  TdxNotPrintableGraphicsBoxExporter* FExporter;  // not owned
};

// The dashed grid of a table whose borders are not drawn.
class TdxTableNotPrintableBorderExporter {
 public:
  static constexpr int32_t PenWidth = 1;

  explicit TdxTableNotPrintableBorderExporter(TdxNotPrintableGraphicsBoxExporter* AExporter)
      : FExporter(AExporter) {}
  virtual ~TdxTableNotPrintableBorderExporter() = default;
  virtual void ExportBorder(TdxTableBorderViewInfoBase* ABorder, const TRect& ACellBounds);

 private:
  TdxNotPrintableGraphicsBoxExporter* FExporter;  // not owned
};

// The overlay of marks that never reach paper, drawn after the page: bookmark brackets, dotted
// underlines of hidden text, dotted frames around special text and the dashed grid of tables
// without visible borders. Text, marks, pictures and highlights are not visited.
class TdxNotPrintableGraphicsBoxExporter : public TdxDocumentLayoutExporter {
 public:
  TdxNotPrintableGraphicsBoxExporter(TdxCustomDocumentModel* ADocumentModel,
                                     TdxCustomMarkExporter* ACustomMarkExporter, IdxLayoutView* AView,
                                     TdxPainter* APainter);
  ~TdxNotPrintableGraphicsBoxExporter() override;

  TdxPainter* Painter() const override { return FPainter; }
  IdxLayoutView& View() const { return *FView; }
  TdxCustomMarkExporter* CustomMarkExporter() const { return FCustomMarkExporter; }
  TdxTableViewInfo* TableViewInfo() const { return FTableViewInfo; }

  // Layout rectangles to drawing rectangles.
  virtual TRect GetPhysicalBounds(const TRect& ABounds) const = 0;
  virtual float PixelsToDrawingUnits(float AValue) const = 0;

  // The clip of the painter, back in layout units.
  TRectF GetClipBounds() const override;
  void SetClipBounds(const TRectF& ARect) override;

  void ExportPageArea(TdxPageArea* APageArea) override;
  void ExportColumnParagraphFrames(TdxColumn*, bool) override {}
  void ExportColumnTablesBackground(TdxColumn*) override {}
  void ExportColumnTables(TdxColumn* AColumn) override;
  void ExportRowContent() override;
  void ExportBookmarkStartBox(TdxVisitableDocumentIntervalBox* ABox) override;
  void ExportBookmarkEndBox(TdxVisitableDocumentIntervalBox* ABox) override;
  void ExportTableBorder(TdxTableBorderViewInfoBase* ABorder, const TRect& ACellBounds) override;
  // Custom marks are recorded with their pixel rectangles in the paint's custom mark exporter;
  // nothing of them is drawn here.
  void ExportCustomMarkBox(TdxCustomMarkBox* ABox) override;
  void ExportFloatingObjectTextBox(TdxFloatingObjectBox* ABox, TdxTextBoxFloatingObjectContent* AContent,
                                   TdxDocumentLayout* ALayout) override;
  bool ExportRotatedContent(TdxFloatingObjectBox* ABox) override;
  static bool IsTableBorderInvisible(const TdxTableBorderViewInfoBase& ABorder);

  // A row of dots from AFrom to ATo (exclusive) at AAt, one every FDotStep.
  void DrawHorizontalDottedLine(TdxPen* APen, float AFrom, float ATo, float AY);
  void DrawVerticalDottedLine(TdxPen* APen, float AFrom, float ATo, float AX);

 protected:
  virtual std::unique_ptr<TdxBookmarkBoxExporter> CreateBookmarkExporter();
  virtual void ExportRowCustomMarkBoxes() {}
  virtual void ExportRowInnerBookmarkBoxes();
  virtual void ExportRowInnerRangePermissionBoxes();
  virtual void ExportIntervalBoxes(TdxVisitableDocumentIntervalBoxCollection* ABoxes);
  virtual void ExportCustomMarkBoxes(TdxCustomMarkBoxCollection& ABoxes);
  virtual void ExportRowHiddenTextUnderlines();
  virtual void ExportRowSpecialTextBoxFrames();
  virtual TRect GetCustomMarkPhysicalBounds(const TRect& ABounds) const { return GetPhysicalBounds(ABounds); }
  virtual void ExportCustomMarkBoxCore(TdxCustomMarkBox* ABox);
  virtual void DrawSpecialTextBoxFrame(TdxPen* APen, const TRect& ABounds);

 private:
  // The black pen of the dotted lines around the drawing of one row.
  void WithDotPen(const std::function<void(TdxPen*)>& AAction);

  IdxLayoutView* FView;  // not owned
  TdxPainter* FPainter;  // not owned
  std::unique_ptr<TdxBookmarkBoxExporter> FBookmarkExporter;
  TdxCustomMarkExporter* FCustomMarkExporter;  // not owned; may be none
  std::unique_ptr<TdxTableNotPrintableBorderExporter> FTableBorderExporter;
  TdxTableViewInfo* FTableViewInfo = nullptr;  // not owned; the table being exported
  float FLineWidth = 0;
  float FDotStep = 0;
};

// The overlay of the screen: drawing units are device pixels, and page rectangles go through the
// view's zoom and the painter's resolution.
class TdxScreenNotPrintableGraphicsBoxExporter : public TdxNotPrintableGraphicsBoxExporter {
 public:
  using TdxNotPrintableGraphicsBoxExporter::TdxNotPrintableGraphicsBoxExporter;

  // The page of the view info, through this exporter; the view sets the page's transform and
  // clip around the call.
  virtual void ExportPage(const TdxPageViewInfo& APageViewInfo);
  using TdxNotPrintableGraphicsBoxExporter::ExportPage;
  const TdxPageViewInfo* CurrentPageInfo() const { return FCurrentPageInfo; }

  TRect GetPhysicalBounds(const TRect& ABounds) const override;
  float PixelsToDrawingUnits(float AValue) const override { return AValue; }

 protected:
  virtual void ExportCurrentPage();
  TRect GetCustomMarkPhysicalBounds(const TRect& ABounds) const override;

 private:
  const TdxPageViewInfo* FCurrentPageInfo = nullptr;  // set only inside ExportPage
};
