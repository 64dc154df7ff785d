#pragma once

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/printing/PrinterPage.h"
#include "platform/printing/PrintingReport.h"

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolBar;
class TdxReportTextCache;

// What a preview shows: a built report, one paper setting per page and the report's units per
// inch. Owner keeps whatever owns the report (the link that built it) alive as long as the
// preview shows it.
struct TdxReportPreviewSource {
  const TdxPrintingReport* Report = nullptr;
  std::vector<TdxPrinterPage> Pages;
  int32_t ReportDpi = 96;
  std::shared_ptr<const void> Owner;
};

// A print preview of our own: one page of a report at a time, drawn by the report's own renderer
// (the same drawing that prints and exports), on a grey desk with a shadow; the page shown, the
// zoom (10 % to 500 %, or fitted to the whole page or its width) and the Print command on a
// toolbar. Page Up and Page Down (or Ctrl with Home and End) go through the pages; Ctrl with the
// wheel, plus or minus zooms.
class TdxReportPreviewWidget : public QWidget {
 public:
  enum class TZoomMode : uint8_t { Percent, WholePage, PageWidth };
  static constexpr int32_t MinZoom = 10;
  static constexpr int32_t MaxZoom = 500;

  explicit TdxReportPreviewWidget(QWidget* AParent = nullptr);
  ~TdxReportPreviewWidget() override;

  // Shows another report (the same one paged again after a change of the page setup); the page
  // shown stays where the new report has it.
  void SetSource(TdxReportPreviewSource ASource);
  const TdxReportPreviewSource& Source() const { return FSource; }
  int32_t PageCount() const;

  // 0-based; a page out of range is taken as the nearest one.
  int32_t CurrentPage() const { return FCurrentPage; }
  void SetCurrentPage(int32_t AIndex);
  void FirstPage() { SetCurrentPage(0); }
  void PreviousPage() { SetCurrentPage(FCurrentPage - 1); }
  void NextPage() { SetCurrentPage(FCurrentPage + 1); }
  void LastPage() { SetCurrentPage(PageCount() - 1); }

  // The zoom the page is drawn at, in percent; a fitted zoom follows the preview's size.
  int32_t ZoomPercent() const { return FZoom; }
  TZoomMode ZoomMode() const { return FZoomMode; }
  // Clamped to MinZoom..MaxZoom.
  void SetZoomPercent(int32_t APercent);
  void SetZoomMode(TZoomMode AMode);
  // To the next step of the zoom box up or down.
  void ZoomIn();
  void ZoomOut();

  // Runs when the user asks for the printout (the Print button, Ctrl+P).
  std::function<void()> OnPrint;

  QToolBar& ToolBar() const { return *FToolBar; }
  QAction& PrintAction() const { return *FPrint; }
  QAction& FirstPageAction() const { return *FFirst; }
  QAction& PreviousPageAction() const { return *FPrevious; }
  QAction& NextPageAction() const { return *FNext; }
  QAction& LastPageAction() const { return *FLast; }
  QAction& ZoomInAction() const { return *FZoomIn; }
  QAction& ZoomOutAction() const { return *FZoomOut; }
  QSpinBox& PageBox() const { return *FPageBox; }
  QComboBox& ZoomBox() const { return *FZoomBox; }
  // The widget the page is drawn on, and where on it the page stands.
  QWidget& PageView() const;
  QRect PageRect() const;
  // The current page as the preview draws it at the current zoom (white paper).
  QImage PageImage() const;

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  class TPageView;

  // The page's size in pixels at 100 %.
  QSize PageSizeAt100(int32_t AIndex) const;
  void ApplyZoom();
  void UpdateControls();
  int32_t FittedZoom() const;

  TdxReportPreviewSource FSource;
  std::unique_ptr<TdxReportTextCache> FTextCache;
  int32_t FCurrentPage = 0;
  int32_t FZoom = 100;
  TZoomMode FZoomMode = TZoomMode::WholePage;
  bool FUpdating = false;
  QToolBar* FToolBar;
  QAction *FPrint, *FFirst, *FPrevious, *FNext, *FLast, *FZoomIn, *FZoomOut;
  QSpinBox* FPageBox;
  QLabel* FPageCount;
  QComboBox* FZoomBox;
  QScrollArea* FScroll;
  TPageView* FView;
};

// The preview in a window of its own, with a Close button; modal through exec().
class TdxReportPreviewDialog : public QDialog {
 public:
  explicit TdxReportPreviewDialog(QWidget* AParent = nullptr);
  TdxReportPreviewWidget& Preview() const { return *FPreview; }

 private:
  TdxReportPreviewWidget* FPreview;
};
