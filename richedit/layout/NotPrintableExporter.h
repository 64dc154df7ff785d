#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/layout/LayoutExporter.h"
#include "richedit/layout/Painter.h"
#include "richedit/model/BoxCollection.h"

class TdxCustomDocumentModel;
class TdxCustomMarkBoxCollection;
class TdxNotPrintableGraphicsBoxExporter;

// Where one custom mark of the document shows on the screen, in pixels, for whoever draws it.
class TdxCustomMarkVisualInfo {
 public:
  TdxCustomMarkVisualInfo(void* ACustomMark, const TRect& ABounds)
      : FCustomMark(ACustomMark), FBounds(ABounds) {}
  void* CustomMark() const { return FCustomMark; }
  const TRect& Bounds() const { return FBounds; }

 private:
  void* FCustomMark;  // not owned
  TRect FBounds;
};

// The custom marks met while a page is painted; the control hands one to each paint and lets its
// owner draw the marks from it afterwards.
class TdxCustomMarkExporter {
 public:
  void ExportCustomMarkBox(void* ACustomMark, const TRect& ABounds) {
    FCustomMarkVisualInfoCollection.push_back(
        std::make_unique<TdxCustomMarkVisualInfo>(ACustomMark, ABounds));
  }
  const std::vector<std::unique_ptr<TdxCustomMarkVisualInfo>>& CustomMarkVisualInfoCollection() const {
    return FCustomMarkVisualInfoCollection;
  }

 private:
  std::vector<std::unique_ptr<TdxCustomMarkVisualInfo>> FCustomMarkVisualInfoCollection;
};

// Whether tables without visible borders show their grid as dashed lines: Auto shows nothing.
enum class TdxRichEditTableGridLinesVisibility : uint8_t { Auto = 0, Visible = 1, Hidden = 2 };

constexpr TdxAlphaColor dxTableGridLineColor = 0xFF1E90FF;
constexpr TdxAlphaColor dxNotPrintableDotColor = 0xFF000000;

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
  // The bracket's polyline: arm, stroke, arm; a positive arm opens to the right.
  std::vector<TPoint> GetBracketPoints(int32_t ALeft, int32_t ATop, int32_t AHeight,
                                       int32_t AArmLength) const;

 protected:
  virtual void DrawBookmarkLines(TdxAlphaColor AColor, const std::vector<TPoint>& APoints);

 private:
  void ExportBookmarkBoxCore(TdxVisitableDocumentIntervalBox* ABox, int32_t AArmLength);

  TdxNotPrintableGraphicsBoxExporter* FExporter;  // not owned
};

// The dashed grid of a table whose borders are not drawn.
class TdxTableNotPrintableBorderExporter {
 public:
  static constexpr int32_t PenWidth = 1;

  explicit TdxTableNotPrintableBorderExporter(TdxNotPrintableGraphicsBoxExporter* AExporter)
      : FExporter(AExporter) {}
  void ExportBorder(TdxTableBorderViewInfoBase* ABorder, const TRect& ACellBounds);

 private:
  TdxNotPrintableGraphicsBoxExporter* FExporter;  // not owned
};

// The overlay of marks that never reach paper, drawn in device pixels after the page: bookmark
// brackets, dotted underlines of hidden text, dotted frames around special text and the dashed
// grid of tables without visible borders. Text, marks, pictures and highlights are not visited.
class TdxNotPrintableGraphicsBoxExporter : public TdxDocumentLayoutExporter {
 public:
  // AScaleFactor: the view's zoom. The painter draws in pixels at its own resolution.
  TdxNotPrintableGraphicsBoxExporter(TdxCustomDocumentModel* ADocumentModel, TdxPainter* APainter,
                                     float AScaleFactor);
  ~TdxNotPrintableGraphicsBoxExporter() override;

  TdxPainter& Painter() const { return *FPainter; }
  float ScaleFactor() const { return FScaleFactor; }
  TdxRichEditTableGridLinesVisibility GridLines() const { return FGridLines; }
  void SetGridLines(TdxRichEditTableGridLinesVisibility AValue) { FGridLines = AValue; }

  // Layout rectangles to pixel rectangles: scaled by the zoom, then converted at the painter's
  // resolution.
  TRect GetPhysicalBounds(const TRect& ABounds) const;
  int32_t PixelsToDrawingUnits(int32_t AValue) const { return AValue; }

  TdxRectF GetClipBounds() const override;
  void SetClipBounds(const TdxRectF& ARect) override;

  void ExportPageArea(TdxPageArea* APageArea) override;
  void ExportColumnTablesBackground(TdxColumn*) override {}
  void ExportColumnTables(TdxColumn* AColumn) override;
  void ExportRowContent() override;
  void ExportBookmarkStartBox(TdxVisitableDocumentIntervalBox* ABox) override;
  void ExportBookmarkEndBox(TdxVisitableDocumentIntervalBox* ABox) override;
  void ExportTableBorder(TdxTableBorderViewInfoBase* ABorder, const TRect& ACellBounds) override;
  // Custom marks are recorded with their pixel rectangles in the custom mark exporter, when the
  // paint has one; nothing of them is drawn here.
  TdxCustomMarkExporter* CustomMarkExporter() const { return FCustomMarkExporter; }
  void SetCustomMarkExporter(TdxCustomMarkExporter* AValue) { FCustomMarkExporter = AValue; }
  void ExportCustomMarkBox(TdxCustomMarkBox* ABox) override;
  void ExportCustomMarkBoxes(TdxCustomMarkBoxCollection& ABoxes);
  static bool IsTableBorderInvisible(const TdxTableBorderViewInfoBase& ABorder);

  // A row of dots from AFrom to ATo (exclusive) at AAt, one every FDotStep pixels.
  void DrawHorizontalDottedLine(int32_t AFrom, int32_t ATo, int32_t AY);
  void DrawVerticalDottedLine(int32_t AFrom, int32_t ATo, int32_t AX);

 protected:
  void ExportRowHiddenTextUnderlines();
  void ExportRowSpecialTextBoxFrames();
  void ExportIntervalBoxes(TdxVisitableDocumentIntervalBoxCollection* ABoxes);

 private:
  TdxCustomDocumentModel* FDocumentModel;  // not owned
  TdxPainter* FPainter;                    // not owned
  float FScaleFactor;
  std::unique_ptr<TdxBookmarkBoxExporter> FBookmarkExporter;
  std::unique_ptr<TdxTableNotPrintableBorderExporter> FTableBorderExporter;
  TdxCustomMarkExporter* FCustomMarkExporter = nullptr;  // not owned
  TdxRichEditTableGridLinesVisibility FGridLines = TdxRichEditTableGridLinesVisibility::Auto;
  int32_t FDotStep = 3;
};
