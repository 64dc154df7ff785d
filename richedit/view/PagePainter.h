#pragma once

#include <cstdint>
#include <memory>

class IdxSimpleDocumentLayoutExporter;
class TdxPage;

// Paints the content of one page through the layout exporter a view made for it. A handler of
// the before-page-paint notification may put its own painter in place (to draw before or after
// the content, or instead of it) or none, which leaves the page's content unpainted.
class TdxRichEditPagePainter {
 public:
  virtual ~TdxRichEditPagePainter() = default;

  IdxSimpleDocumentLayoutExporter* Exporter() const { return FExporter; }
  TdxPage* Page() const { return FPage; }
  int32_t PageIndex() const { return FPageIndex; }
  // What Draw paints with; set by the view painter just before Draw.
  void Initialize(IdxSimpleDocumentLayoutExporter* AExporter, TdxPage* APage, int32_t APageIndex) {
    FExporter = AExporter;
    FPage = APage;
    FPageIndex = APageIndex;
  }
  virtual void Draw();

 private:
  IdxSimpleDocumentLayoutExporter* FExporter = nullptr;  // not owned
  TdxPage* FPage = nullptr;                              // not owned
  int32_t FPageIndex = -1;
};

// The question asked before each page is painted: the painter that will paint it, replaceable.
class TdxRichEditBeforePagePaintEventArgs {
 public:
  TdxRichEditBeforePagePaintEventArgs(std::unique_ptr<TdxRichEditPagePainter> APainter, int32_t APageIndex)
      : FPainter(std::move(APainter)), FPageIndex(APageIndex) {}

  int32_t PageIndex() const { return FPageIndex; }
  TdxRichEditPagePainter* Painter() const { return FPainter.get(); }
  // None skips the page's content.
  void SetPainter(std::unique_ptr<TdxRichEditPagePainter> AValue) { FPainter = std::move(AValue); }

 private:
  std::unique_ptr<TdxRichEditPagePainter> FPainter;
  int32_t FPageIndex;
};
