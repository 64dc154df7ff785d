#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/printing/PrinterPage.h"
#include "platform/printing/PrintingReport.h"

class TdxDocumentModel;
class TdxDocumentPrinter;
class TdxPage;
class TdxDocumentLayout;
struct TdxPrintedDocumentLayout;
class TdxPrintingDocumentExporter;

// One printed page's paper setting, taken from its layout page: lengths in the layout's units at
// DPI, width and height always in portrait order.
struct TdxRichEditControlReportLinkPageInfo {
  int32_t Footer = 0;  // height of the footer area; 0 without a footer
  int32_t Header = 0;  // height of the header area; 0 without a header
  int32_t Height = 0;
  bool Landscape = false;
  TRect Margins;  // from each edge of the page to its text area
  int32_t DPI = 0;
  int32_t Width = 0;

  static TdxRichEditControlReportLinkPageInfo Create(const TdxPage& APage, int32_t ADpi);
  // The setting written into a printer page, in thousandths of its unit, inside the page's
  // update bracket; margins the printer cannot reach are moved inside its printable area.
  void ApplyTo(TdxPrinterPage& APrinterPage) const;
};

// Lays a copy of a document out for print and turns the layout into report cells. Used for one
// report: Initialize, CreateArea, Finalize. The copy is laid out in twips (the report's unit; its
// fonts in points), measured by a print measurer that rounds a text's width to the nearest twip
// where the screen's rounds up, so printed and screen page breaks may differ.
class TdxRichEditPrinterBase {
 public:
  // A nil document is an assertion failure.
  explicit TdxRichEditPrinterBase(TdxDocumentModel* ADocumentModel);
  virtual ~TdxRichEditPrinterBase();
  TdxRichEditPrinterBase(const TdxRichEditPrinterBase&) = delete;
  TdxRichEditPrinterBase& operator=(const TdxRichEditPrinterBase&) = delete;

  TdxDocumentModel* DocumentModel() const { return FDocumentModel; }
  // The copy laid out for print; nil outside Initialize .. Finalize.
  TdxDocumentModel* ExportDocumentModel() const { return FExportDocumentModel.get(); }
  int32_t DocumentDpi() const { return FDocumentDpi; }

  // Computes and keeps the print layout.
  virtual void Initialize();
  // Frees the layout, its measurer and the copy.
  virtual void Finalize();

 protected:
  // The layout of a copy of the document for export, made by the document printer; rendering
  // is ended on every way out.
  virtual std::unique_ptr<TdxPrintedDocumentLayout> CalculatePrintDocumentLayout();
  virtual void BeginDocumentRendering() {}
  virtual void EndDocumentRendering() {}
  // Runs on the empty copy before the document is copied into it: fonts at the copy's
  // resolution.
  virtual void InitializeExportDocumentModel(TdxDocumentModel& AExportDocumentModel);
  virtual std::unique_ptr<TdxDocumentPrinter> CreateDocumentPrinter(TdxDocumentModel* ADocumentModel);
  virtual void OnLayoutCalculated(std::unique_ptr<TdxPrintedDocumentLayout> ALayout) = 0;

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
  std::unique_ptr<TdxDocumentModel> FExportDocumentModel;
  int32_t FDocumentDpi = 0;
};

class TdxRichEditPrinter : public TdxRichEditPrinterBase {
 public:
  using TdxRichEditPrinterBase::TdxRichEditPrinterBase;
  ~TdxRichEditPrinter() override;

  bool CreatesIntersectedBricks() const { return true; }
  // The laid-out pages; 1 while there is no layout.
  int32_t PageCount() const;
  const TdxPrintedDocumentLayout* Layout() const { return FLayout.get(); }
  // The layout's pages exported into the link, page by page.
  void CreateArea(IdxPrintingReportLink& ALink);
  void Finalize() override;
  virtual bool HasComments() const { return false; }

 protected:
  virtual std::unique_ptr<TdxPrintingDocumentExporter> CreateDocumentExporter();
  void OnLayoutCalculated(std::unique_ptr<TdxPrintedDocumentLayout> ALayout) override;

 private:
  std::unique_ptr<TdxPrintedDocumentLayout> FLayout;
};

// The report of a document: report cells one page below the other, and one paper setting per
// page, so that each printed sheet takes the size and orientation of its section.
class TdxRichEditDocumentReportLink {
 public:
  TdxRichEditDocumentReportLink();
  ~TdxRichEditDocumentReportLink();

  // Builds the report anew: the print layout of the document, its pages as report cells, one
  // page info per page. The printer is finalized also when building fails; the link then has
  // no report.
  void Build(TdxDocumentModel& ADocumentModel);
  // The same from a finished layout someone keeps (a server's own live layout), which must stay
  // unchanged while the report is made and used; nothing is laid out again.
  void Build(TdxDocumentLayout& ALayout);
  // Nil before a build.
  const TdxPrintingReport* Report() const { return FReport.get(); }
  const std::vector<TdxRichEditControlReportLinkPageInfo>& PageInfos() const { return FPageInfos; }
  int32_t DocumentPageCount() const { return FDocumentPageCount; }
  int32_t DocumentDpi() const { return FDocumentDpi; }
  // The printed page (0-based) that holds a position of the main text: the last page whose main
  // text starts at or before it (a page without main text, one of floating objects alone, holds
  // none). 0 before a build.
  int32_t PageIndexOfLogPosition(int32_t ALogPosition) const;
  // The paper setting of page AIndex in the unit; an index outside the pages raises the
  // out-of-range error.
  TdxPrinterPage PrinterPage(int32_t AIndex,
                             TdxPrinterPageUnits AUnits = TdxPrinterPageUnits::Millimeters) const;

 private:
  std::unique_ptr<TdxPrintingReport> FReport;
  std::vector<TdxRichEditControlReportLinkPageInfo> FPageInfos;
  // Where each page's main text starts; -1 for a page without any.
  std::vector<int32_t> FPageStarts;
  int32_t FDocumentPageCount = 0;
  int32_t FDocumentDpi = 0;
};
