#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/layout/ColumnController.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/PageAreaController.h"
#include "richedit/layout/PageController.h"
#include "richedit/layout/RowsController.h"
#include "richedit/model/boxes/Page.h"

class TdxContentTypeBase;
class TdxDocumentLayout;
class TdxHeaderFooterMeasurements;
class TdxHeaderFooterPageAreaBase;
class TdxPage;
class TdxPieceTable;
class TdxSection;

// A header or footer lives in the page's top or bottom margin: its run's client rectangle spans
// the page's whole height between the left and right margins, and the page rectangle is the
// section's page.
class TdxHeaderFooterPageBoundsCalculator : public TdxPageBoundsCalculator {
 public:
  using TdxPageBoundsCalculator::TdxPageBoundsCalculator;

  TRect CalculatePageClientBounds(const TdxSection& ASection) const override;
};

// The page of a header or footer run: one page of its own, bound to the document page whose
// numbers it shows, in the one section the run belongs to.
class TdxHeaderFooterPageController : public TdxPageController {
 public:
  TdxHeaderFooterPageController(TdxDocumentLayout* ADocumentLayout, TdxPieceTable* APieceTable,
                                TdxPage* APageNumberSource);

  TdxPageCollection& Pages() const override { return FPages; }
  TdxSimplePieceTable* PieceTable() const override;
  int32_t CurrentSectionIndex() const override { return FFixedSectionIndex; }
  // The run stays in its section whatever the formatter asks.
  void SetCurrentSectionIndex(int32_t) override {}
  void SetFixedSectionIndex(int32_t AValue);
  TdxPage* PageNumberSource() const { return FPageNumberSource; }

  void Reset(bool AKeepFloatingObjects) override;
  void BeginNextSectionFormatting(int32_t ASectionIndex) override;
  void RestartFormattingFromTheStartOfSection() override {}
  TdxPage* GetNextPage(bool AKeepFloatingObjects) override;

 protected:
  std::unique_ptr<TdxPageBoundsCalculator> CreatePageBoundsCalculator() override;

 private:
  mutable TdxPageCollection FPages;
  TdxPieceTable* FPieceTable;  // not owned
  TdxPage* FPageNumberSource;  // not owned
  int32_t FFixedSectionIndex = 0;
};

// One page area, the header's or footer's, that every request answers.
class TdxHeaderFooterPageAreaController : public TdxPageAreaController {
 public:
  TdxHeaderFooterPageAreaController(TdxPageController* APageController, TdxHeaderFooterPageAreaBase* AArea);

  TdxHeaderFooterPageAreaBase* Area() const { return FArea; }
  const TRect& CurrentAreaBounds() const override;
  // Puts the area in as the only area of the run's page.
  void InstallArea();

  TdxPageArea* GetNextPageArea(bool AKeepFloatingObjects) override;
  void Reset(TdxSection*) override {}
  void BeginSectionFormatting(TdxSection*, int32_t) override {}
  void RestartFormattingFromTheStartOfSection(TdxSection*, int32_t) override {}
  void RestartFormattingFromTheMiddleOfSection(TdxSection*, int32_t) override {}
  void RestartFormattingFromTheStartOfRowAtCurrentPage() override {}
  void ClearInvalidatedContent(const TdxFormatterPosition&) override {}
  TdxCompleteFormattingResult CompleteCurrentAreaFormatting() override {
    return TdxCompleteFormattingResult::Success;
  }
  void SwitchToState(std::unique_ptr<TdxPageAreaControllerState>) override {}

 private:
  TdxHeaderFooterPageAreaBase* FArea;  // not owned: the page keeps it
};

// One column as wide as the area, whatever columns the section has.
class TdxHeaderFooterColumnController : public TdxColumnController {
 public:
  using TdxColumnController::TdxColumnController;
  int32_t PageLastRunIndex() const override { return INT32_MAX; }

 protected:
  TRect CalculateColumnBoundsCore(int32_t AColumnIndex) const override;
  std::unique_ptr<TdxColumnsBoundsCalculator> CreateColumnBoundsCalculator() const override;
};

// Header and footer rows never restart a page for a floating object and carry no line numbers.
// They hold copies of their paragraphs' boxes: the paragraphs' own stay as measured for the
// layout of the same header on the next page (TdxHeaderFooterMeasurements), where this page's
// rows would otherwise see their boxes moved.
class TdxHeaderFooterRowsController : public TdxRowsController {
 public:
  using TdxRowsController::TdxRowsController;
  TdxBox* GetBox(TdxBoxClass ABoxType, TdxBoxInfo& ABoxInfo) override;

 protected:
  void CreateLineNumberBoxes(TdxSection*, TdxPage*) override {}
  bool CanRestartDueFloatingObject() override { return false; }

 private:
  std::vector<TdxRefPtr<TdxBox>> FCopies;  // until the rows that show them hold them
};

// The formatting controller of one header or footer run on one page.
class TdxHeaderFooterDocumentFormattingController : public TdxDocumentFormattingController {
 public:
  TdxHeaderFooterDocumentFormattingController(TdxDocumentLayout* ADocumentLayout, TdxPage* APage,
                                              int32_t ASectionIndex, TdxHeaderFooterPageAreaBase* AArea,
                                              TdxPieceTable* APieceTable);
  ~TdxHeaderFooterDocumentFormattingController() override;

  TdxHeaderFooterPageAreaBase* Area() const { return FArea; }
  void Reset(bool AKeepFloatingObjects) override;
  void NotifyDocumentFormattingComplete() override {}
  // Takes the area out of the run's page, so that only the document page keeps it.
  void ReleaseArea();

 protected:
  std::unique_ptr<TdxPageController> CreatePageController() override;
  std::unique_ptr<TdxPageAreaController> CreatePageAreaController() override;
  TdxRefPtr<TdxColumnController> CreateColumnController() override;
  std::unique_ptr<TdxRowsController> CreateRowController() override;

 private:
  TdxPage* FPage;  // not owned
  int32_t FSectionIndex;
  TdxHeaderFooterPageAreaBase* FArea;  // not owned: the page keeps it
};

// The last header or footer laid out, for the next page to take as it is: a document that does
// not change while it is laid out (the printed copy) lays a header without fields or floating
// objects out once for all the pages that show it (a header ten times its page's height over
// thousands of pages).
struct TdxHeaderFooterLayoutReuse {
  TdxContentTypeBase* Model = nullptr;  // not owned
  int32_t SectionIndex = -1;
  TRect PageBounds;
  TRect ClientBoundsBefore;
  TRect ClientBoundsAfter;
  TdxRefPtr<TdxHeaderFooterPageAreaBase> Area;  // null: nothing to take
};

// Lays out the header or the footer of a section on one page and fits the page's text area to
// it. The header grows down from its offset, the footer up to its offset; both stop at the row
// that crosses the middle of the page.
class TdxPageHeaderFooterFormatterBase {
 public:
  TdxPageHeaderFooterFormatterBase(TdxDocumentLayout* ADocumentLayout, int32_t ASectionIndex, TdxPage* APage);
  virtual ~TdxPageHeaderFooterFormatterBase() = default;
  TdxPageHeaderFooterFormatterBase(const TdxPageHeaderFooterFormatterBase&) = delete;
  TdxPageHeaderFooterFormatterBase& operator=(const TdxPageHeaderFooterFormatterBase&) = delete;

  TdxDocumentLayout* DocumentLayout() const { return FDocumentLayout; }
  TdxPage* Page() const { return FPage; }
  TdxSection* Section() const { return FSection; }
  int32_t SectionIndex() const { return FSectionIndex; }

  void Format(bool AFirstPageOfSection);
  void ApplyExistingAreaBounds();
  // Where the header's or footer's paragraphs keep their measured boxes from page to page (owned
  // by the main layout's page controller); nil measures them anew for each page.
  void SetMeasurements(TdxHeaderFooterMeasurements* AValue) { FMeasurements = AValue; }
  // Where the last layout is kept for the next page (owned by the page controller); nil lays
  // every page's out anew.
  void SetReuse(TdxHeaderFooterLayoutReuse* AValue) { FReuse = AValue; }
  // The bottom of the content as far as the area holds it: a row that crosses the area's bottom
  // counts whole.
  static int32_t ContentBottomWithin(TdxHeaderFooterPageAreaBase& AArea, int32_t AContentBottom);

 protected:
  virtual TdxHeaderFooterPageAreaBase* GetExistingArea() const = 0;
  virtual TdxContentTypeBase* GetActualModelObject(bool AFirstPageOfSection) const = 0;
  virtual TdxRefPtr<TdxHeaderFooterPageAreaBase> CreatePageArea(TdxContentTypeBase* AContentType) const = 0;
  virtual void SetPageArea(TdxHeaderFooterPageAreaBase* AArea) = 0;
  virtual TRect GetInitialAreaBounds() const = 0;
  virtual TRect CalculateFinalAreaBounds(TdxHeaderFooterPageAreaBase& AArea,
                                         int32_t AContentBottom) const = 0;
  virtual TRect CalculatePageClientBounds(const TdxHeaderFooterPageAreaBase& AArea) const = 0;
  virtual TRect AdjustAreaBounds(const TRect& ABounds) const { return ABounds; }
  // Runs the header or footer piece table into the area; answers the bottom of its last row. The
  // rows past the one that crosses AShownBottom are cut from the area, and laid out only as far as
  // the last object anchored in the piece table.
  virtual int32_t FormatContent(TdxContentTypeBase* AModelObject, TdxHeaderFooterPageAreaBase* AArea,
                                const TRect& ABounds, int32_t AShownBottom);
  int32_t ToLayoutUnits(int32_t AModelUnits) const;

 private:
  TdxDocumentLayout* FDocumentLayout;  // not owned
  TdxPage* FPage;                      // not owned
  int32_t FSectionIndex;
  TdxSection* FSection;                                  // not owned
  TdxHeaderFooterMeasurements* FMeasurements = nullptr;  // not owned
  TdxHeaderFooterLayoutReuse* FReuse = nullptr;          // not owned
};

class TdxPageHeaderFormatter : public TdxPageHeaderFooterFormatterBase {
 public:
  using TdxPageHeaderFooterFormatterBase::TdxPageHeaderFooterFormatterBase;

 protected:
  TdxHeaderFooterPageAreaBase* GetExistingArea() const override;
  TdxContentTypeBase* GetActualModelObject(bool AFirstPageOfSection) const override;
  TdxRefPtr<TdxHeaderFooterPageAreaBase> CreatePageArea(TdxContentTypeBase* AContentType) const override;
  void SetPageArea(TdxHeaderFooterPageAreaBase* AArea) override;
  TRect GetInitialAreaBounds() const override;
  TRect CalculateFinalAreaBounds(TdxHeaderFooterPageAreaBase& AArea, int32_t AContentBottom) const override;
  TRect CalculatePageClientBounds(const TdxHeaderFooterPageAreaBase& AArea) const override;
};

class TdxPageFooterFormatter : public TdxPageHeaderFooterFormatterBase {
 public:
  using TdxPageHeaderFooterFormatterBase::TdxPageHeaderFooterFormatterBase;

 protected:
  TdxHeaderFooterPageAreaBase* GetExistingArea() const override;
  TdxContentTypeBase* GetActualModelObject(bool AFirstPageOfSection) const override;
  TdxRefPtr<TdxHeaderFooterPageAreaBase> CreatePageArea(TdxContentTypeBase* AContentType) const override;
  void SetPageArea(TdxHeaderFooterPageAreaBase* AArea) override;
  TRect GetInitialAreaBounds() const override;
  TRect CalculateFinalAreaBounds(TdxHeaderFooterPageAreaBase& AArea, int32_t AContentBottom) const override;
  TRect CalculatePageClientBounds(const TdxHeaderFooterPageAreaBase& AArea) const override;
  TRect AdjustAreaBounds(const TRect& ABounds) const override;
};
