#include "richedit/view/HeaderFooterFormatters.h"

#include <algorithm>
#include <array>

#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/FloatingObjectLayout.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/view/ViewLayoutOptions.h"

// Page bounds

TRect TdxHeaderFooterPageBoundsCalculator::CalculatePageClientBounds(const TdxSection& ASection) const {
  const TdxSectionMargins& margins = *ASection.Margins();
  return CalculatePageClientBoundsCore(ASection.Page()->Width(), ASection.Page()->Height(), margins.Left(), 0,
                                       margins.Right(), 0);
}

// Page controller

TdxHeaderFooterPageController::TdxHeaderFooterPageController(TdxDocumentLayout* ADocumentLayout,
                                                             TdxPieceTable* APieceTable,
                                                             TdxPage* APageNumberSource)
    : TdxPageController(ADocumentLayout), FPieceTable(APieceTable), FPageNumberSource(APageNumberSource) {
  Initialize();
}

TdxSimplePieceTable* TdxHeaderFooterPageController::PieceTable() const { return FPieceTable; }

std::unique_ptr<TdxPageBoundsCalculator> TdxHeaderFooterPageController::CreatePageBoundsCalculator() {
  return std::make_unique<TdxHeaderFooterPageBoundsCalculator>(
      DocumentModel()->ToDocumentLayoutUnitConverter());
}

void TdxHeaderFooterPageController::SetFixedSectionIndex(int32_t AValue) {
  if (AValue < 0 || AValue >= DocumentModel()->Sections()->Count())
    TdxRichEditExceptions::RaiseInternalError();
  FFixedSectionIndex = AValue;
}

void TdxHeaderFooterPageController::BeginNextSectionFormatting(int32_t) {
  RestartFormattingFromTheMiddleOfSectionCore(DocumentModel()->GetSection(FFixedSectionIndex));
}

void TdxHeaderFooterPageController::Reset(bool) {
  FPages.Clear();
  BeginNextSectionFormatting(FFixedSectionIndex);
  auto* page = new TdxPage(FPageNumberSource);
  page->SetPageIndex(0);
  if (FPageNumberSource) {
    page->SetBounds(FPageNumberSource->Bounds());
    page->SetClientBounds(FPageNumberSource->ClientBounds());
    page->SetPageOrdinal(FPageNumberSource->PageOrdinal());
  } else {
    page->SetBounds(PageBounds());
    page->SetClientBounds(PageClientBounds());
  }
  FPages.Add(page);
}

TdxPage* TdxHeaderFooterPageController::GetNextPage(bool AKeepFloatingObjects) {
  if (FPages.Empty()) Reset(AKeepFloatingObjects);
  return FPages.First();
}

// Page-area controller

TdxHeaderFooterPageAreaController::TdxHeaderFooterPageAreaController(TdxPageController* APageController,
                                                                     TdxHeaderFooterPageAreaBase* AArea)
    : TdxPageAreaController(APageController), FArea(AArea) {
  if (!AArea) TdxRichEditExceptions::RaiseInternalError();
}

const TRect& TdxHeaderFooterPageAreaController::CurrentAreaBounds() const { return FArea->Bounds(); }

void TdxHeaderFooterPageAreaController::InstallArea() {
  TdxPage* page = PageController()->GetNextPage(false);
  TdxPageAreaCollection& areas = page->Areas();
  if (areas.Count() == 1 && areas.First() == FArea) return;
  areas.Clear();
  areas.Add(FArea);
}

TdxPageArea* TdxHeaderFooterPageAreaController::GetNextPageArea(bool) {
  InstallArea();
  return FArea;
}

// Column controller

namespace detail_header_footer {

// One column over the whole area.
class TdxSingleColumnBoundsCalculator : public TdxColumnsBoundsCalculator {
 public:
  using TdxColumnsBoundsCalculator::TdxColumnsBoundsCalculator;
  TdxRectList Calculate(const TdxSection&, const TRect& ABounds) const override {
    return TdxRectList{ABounds};
  }
};

// The page lists of floating objects, in painting order.
std::array<TdxPageFloatingObjectList*, 3> PageObjectLists(TdxPage& APage) {
  return {&APage.BackgroundFloatingObjects(), &APage.FloatingObjects(), &APage.ForegroundFloatingObjects()};
}

// Objects placed from the text of the header or footer (relative to its paragraphs or lines)
// move with that text when the area is moved to its final place.
bool MovesWithText(const TdxFloatingObjectBox& ABox) {
  const TdxFloatingObjectAnchorRun* run = ABox.GetFloatingObjectRun();
  if (run == nullptr) return false;
  const TdxRichEditShapeRelativeVerticalPosition type =
      run->FloatingObjectProperties()->VerticalPositionType();
  return type == TdxRichEditShapeRelativeVerticalPosition::Paragraph ||
         type == TdxRichEditShapeRelativeVerticalPosition::Line;
}

int32_t ZOrder(const TdxFloatingObjectBox& ABox) {
  const TdxFloatingObjectAnchorRun* run = ABox.GetFloatingObjectRun();
  return run ? run->FloatingObjectProperties()->ZOrder() : 0;
}

// The run of the last object anchored in the piece table, or -1.
int32_t LastAnchorRunIndex(const TdxPieceTable& APieceTable) {
  const TdxTextRunCollection& runs = *APieceTable.Runs();
  for (int32_t i = runs.Count() - 1; i >= 0; --i)
    if (dynamic_cast<const TdxFloatingObjectAnchorRun*>(runs.GetItem(i))) return i;
  return -1;
}

// Taller than any page: the content is laid out without a limit, then cut where it crosses the
// area's real bottom.
constexpr int32_t UnboundedAreaHeight = 0x1FFFFFFF;

}  // namespace detail_header_footer

TRect TdxHeaderFooterColumnController::CalculateColumnBoundsCore(int32_t) const {
  const TdxRectList& bounds = ColumnsBounds();
  return bounds.empty() ? PageAreaController()->CurrentAreaBounds() : bounds.front();
}

std::unique_ptr<TdxColumnsBoundsCalculator> TdxHeaderFooterColumnController::CreateColumnBoundsCalculator()
    const {
  return std::make_unique<detail_header_footer::TdxSingleColumnBoundsCalculator>(
      PageAreaController()->PageController()->DocumentModel()->ToDocumentLayoutUnitConverter());
}

// Formatting controller

TdxHeaderFooterDocumentFormattingController::TdxHeaderFooterDocumentFormattingController(
    TdxDocumentLayout* ADocumentLayout, TdxPage* APage, int32_t ASectionIndex,
    TdxHeaderFooterPageAreaBase* AArea, TdxPieceTable* APieceTable)
    : TdxDocumentFormattingController(ADocumentLayout, APieceTable),
      FPage(APage),
      FSectionIndex(ASectionIndex),
      FArea(AArea) {
  Initialize();
}

TdxHeaderFooterDocumentFormattingController::~TdxHeaderFooterDocumentFormattingController() { ReleaseArea(); }

void TdxHeaderFooterDocumentFormattingController::ReleaseArea() {
  TdxPageCollection& pages = PageController()->Pages();
  for (int32_t i = 0; i < pages.Count(); ++i) {
    TdxPageAreaCollection& areas = pages[i]->Areas();
    const int32_t index = areas.IndexOf(FArea);
    if (index >= 0) areas.Delete(index);
  }
}

std::unique_ptr<TdxPageController> TdxHeaderFooterDocumentFormattingController::CreatePageController() {
  auto controller = std::make_unique<TdxHeaderFooterPageController>(DocumentLayout(), PieceTable(), FPage);
  controller->SetFixedSectionIndex(FSectionIndex);
  return controller;
}

std::unique_ptr<TdxPageAreaController>
TdxHeaderFooterDocumentFormattingController::CreatePageAreaController() {
  return std::make_unique<TdxHeaderFooterPageAreaController>(PageController(), FArea);
}

TdxRefPtr<TdxColumnController> TdxHeaderFooterDocumentFormattingController::CreateColumnController() {
  return TdxRefPtr<TdxHeaderFooterColumnController>::Make(PageAreaController());
}

std::unique_ptr<TdxRowsController> TdxHeaderFooterDocumentFormattingController::CreateRowController() {
  // A header's or footer's tables follow the print layout's table rules as the body's do, so that
  // the same table stands at the same place in both: measuring the indent to the cell's border
  // here alone set a header table's text a cell margin right of the body's.
  const TdxPrintLayoutViewLayoutOptions& rules =
      TdxRichEditLayoutOptions::Of(*DocumentModel()).PrintLayoutView();
  auto rows = std::make_unique<TdxHeaderFooterRowsController>(PieceTable(), ColumnController(),
                                                              rules.MatchHorizontalTableIndentsToTextEdge());
  rules.ApplyTableRules(*rows);
  return rows;
}

TdxBox* TdxHeaderFooterRowsController::GetBox(TdxBoxClass ABoxType, TdxBoxInfo& ABoxInfo) {
  TdxBox* box = TdxRowsController::GetBox(ABoxType, ABoxInfo);
  if (box != ABoxInfo.Box) return box;  // made for the row
  TdxRefPtr<TdxBox> copy(box->CloneBox());
  if (!copy) return box;
  FCopies.push_back(copy);
  return copy.Get();
}

void TdxHeaderFooterDocumentFormattingController::Reset(bool AKeepFloatingObjects) {
  // The document's counters and kept pages belong to the main text's run: not touched here.
  PageController()->Reset(AKeepFloatingObjects);
  TdxSection* section = PageController()->CurrentSection();
  static_cast<TdxHeaderFooterPageAreaController*>(PageAreaController())->InstallArea();
  ColumnController()->Reset(section);
  RowsController()->Reset(section, AKeepFloatingObjects);
}

// Formatters

TdxPageHeaderFooterFormatterBase::TdxPageHeaderFooterFormatterBase(TdxDocumentLayout* ADocumentLayout,
                                                                   int32_t ASectionIndex, TdxPage* APage)
    : FDocumentLayout(ADocumentLayout), FPage(APage), FSectionIndex(ASectionIndex) {
  auto* model = dynamic_cast<TdxDocumentModel*>(ADocumentLayout ? ADocumentLayout->DocumentModel() : nullptr);
  if (!model || !APage || ASectionIndex < 0 || ASectionIndex >= model->Sections()->Count())
    TdxRichEditExceptions::RaiseInternalError();
  FSection = model->GetSection(ASectionIndex);
}

int32_t TdxPageHeaderFooterFormatterBase::ToLayoutUnits(int32_t AModelUnits) const {
  auto* model = static_cast<TdxDocumentModel*>(FDocumentLayout->DocumentModel());
  return model->ToDocumentLayoutUnitConverter()->ToLayoutUnits(AModelUnits);
}

void TdxPageHeaderFooterFormatterBase::Format(bool AFirstPageOfSection) {
  // The objects of the area laid out on the page before leave with it, whichever header or
  // footer comes now.
  if (TdxHeaderFooterPageAreaBase* old = GetExistingArea())
    if (TdxCustomPieceTable* table = old->PieceTable())
      for (TdxPageFloatingObjectList* list : detail_header_footer::PageObjectLists(*FPage))
        for (int32_t i = list->Count() - 1; i >= 0; --i)
          if ((*list)[i] && (*list)[i]->PieceTable() == table) list->Delete(i);
  TdxContentTypeBase* model = GetActualModelObject(AFirstPageOfSection);
  auto* pieceTable = model != nullptr ? dynamic_cast<TdxPieceTable*>(model->PieceTable()) : nullptr;
  if (!pieceTable) return;
  const TRect clientBefore = FPage->ClientBounds();
  if (FReuse && FReuse->Area && FReuse->Model == model && FReuse->SectionIndex == FSectionIndex &&
      FReuse->PageBounds == FPage->Bounds() && FReuse->ClientBoundsBefore == clientBefore) {
    SetPageArea(FReuse->Area.Get());
    FPage->SetClientBounds(FReuse->ClientBoundsAfter);
    return;
  }
  const TdxRefPtr<TdxHeaderFooterPageAreaBase> held = CreatePageArea(model);
  TdxHeaderFooterPageAreaBase* area = held.Get();
  SetPageArea(area);
  const TRect bounds = GetInitialAreaBounds();
  TRect unbounded = bounds;
  unbounded.Bottom = unbounded.Top + detail_header_footer::UnboundedAreaHeight;
  area->SetBounds(unbounded);
  const int32_t bottom = FormatContent(model, area, unbounded, bounds.Bottom);
  area->SetBounds(bounds);
  TRect final = CalculateFinalAreaBounds(*area, bottom);
  const int32_t delta = final.Top - area->Bounds().Top;
  area->MoveVertically(delta);
  if (delta != 0)
    for (TdxPageFloatingObjectList* list : detail_header_footer::PageObjectLists(*FPage))
      for (TdxFloatingObjectBox* box : *list)
        if (box->PieceTable() == model->PieceTable() && detail_header_footer::MovesWithText(*box))
          box->MoveVerticallyCore(delta);
  area->SetContentBounds(final);
  final = AdjustAreaBounds(final);
  area->SetBounds(final);
  if (!area->Columns().Empty()) area->Columns().First()->SetBounds(final);
  FPage->SetClientBounds(CalculatePageClientBounds(*area));
  if (FReuse) {
    // A field (a page number) or a floating object makes each page's layout its own.
    const bool same =
        pieceTable->Fields().Count() == 0 && detail_header_footer::LastAnchorRunIndex(*pieceTable) < 0;
    *FReuse = same ? TdxHeaderFooterLayoutReuse{model,        FSectionIndex,         FPage->Bounds(),
                                                clientBefore, FPage->ClientBounds(), held}
                   : TdxHeaderFooterLayoutReuse{};
  }
}

void TdxPageHeaderFooterFormatterBase::ApplyExistingAreaBounds() {
  if (TdxHeaderFooterPageAreaBase* area = GetExistingArea())
    FPage->SetClientBounds(CalculatePageClientBounds(*area));
}

int32_t TdxPageHeaderFooterFormatterBase::FormatContent(TdxContentTypeBase* AModelObject,
                                                        TdxHeaderFooterPageAreaBase* AArea,
                                                        const TRect& ABounds, int32_t AShownBottom) {
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(AModelObject->PieceTable());
  if (!pieceTable) TdxRichEditExceptions::RaiseInternalError();
  TdxMeasurerPieceTableScope measurer(FDocumentLayout->Measurer(), pieceTable);
  TdxHeaderFooterDocumentFormattingController controller(FDocumentLayout, FPage, FSectionIndex, AArea,
                                                         pieceTable);
  TdxPage* first = controller.PageController()->Pages().First();
  first->SetBounds(FPage->Bounds());
  first->SetClientBounds(FPage->ClientBounds());
  TdxDocumentFormatter formatter(&controller);
  formatter.ParagraphFormatter()->SetPageNumberSource(FPage);
  formatter.SetHeaderFooterMeasurements(FMeasurements);
  // The area shows its rows down to the first that ends below its bottom (ContentBottomWithin):
  // what follows is laid out for nothing, on every page the header or footer is on, so the
  // formatting ends with the row that reaches the bottom, in the middle of a paragraph as well
  // (DOCVARIABLE fields made a header of a million characters in one paragraph, laid out whole
  // for each of 21 pages). An object floating in the piece table stands on the page wherever its
  // anchor is, below the area too: the rows go on, cut from the area, until the last anchor has
  // been met, and end with the next row.
  TdxParagraphBoxFormatter& paragraphs = *formatter.ParagraphFormatter();
  paragraphs.SetMaxHeight(AShownBottom);
  paragraphs.SetReturnWhenComplete(true);
  paragraphs.SetCompleteAfterRunIndex(detail_header_footer::LastAnchorRunIndex(*pieceTable));
  formatter.FormatToEnd([&] { return paragraphs.ForceFormattingComplete(); });
  // The objects floating in the header or footer belong to the real page, beside the body's:
  // the exporters and hit tests find them there by their piece table. Those of an earlier
  // layout of the same area give way.
  for (TdxPageFloatingObjectList* list : detail_header_footer::PageObjectLists(*FPage))
    for (int32_t i = list->Count() - 1; i >= 0; --i)
      if ((*list)[i] && (*list)[i]->PieceTable() == pieceTable) list->Delete(i);
  if (const TdxFloatingObjectsLayout* placed = controller.PageController()->FloatingObjectsLayout()) {
    const auto add = [&](const TdxFloatingObjectBoxList& AFrom, TdxPageFloatingObjectList& ATo) {
      std::vector<TdxFloatingObjectBox*> boxes;
      for (TdxFloatingObjectBox* box : AFrom)
        if (box && box->PieceTable() == pieceTable) boxes.push_back(box);
      std::stable_sort(boxes.begin(), boxes.end(), [](TdxFloatingObjectBox* A, TdxFloatingObjectBox* B) {
        return detail_header_footer::ZOrder(*A) < detail_header_footer::ZOrder(*B);
      });
      for (TdxFloatingObjectBox* box : boxes) ATo.Add(box);
    };
    add(placed->BackgroundItems(), FPage->BackgroundFloatingObjects());
    add(placed->Items(), FPage->FloatingObjects());
    add(placed->ForegroundItems(), FPage->ForegroundFloatingObjects());
  }
  TdxColumnCollection& columns = AArea->Columns();
  if (!columns.Empty() && columns.Last()->Rows().Empty()) columns.Delete(columns.Count() - 1);
  TdxRow* row = controller.RowsController()->CurrentRow();
  if (!row) return ABounds.Top;
  return row->Boxes().Empty() ? row->Bounds().Top : row->Bounds().Bottom;
}

int32_t TdxPageHeaderFooterFormatterBase::ContentBottomWithin(TdxHeaderFooterPageAreaBase& AArea,
                                                              int32_t AContentBottom) {
  const int32_t bottom = AArea.Bounds().Bottom;
  if (AContentBottom <= bottom) return AContentBottom;
  if (AArea.Columns().Empty()) return bottom;
  const TdxRowCollection& rows = AArea.Columns().First()->Rows();
  // Rows lie top to bottom: the first that ends below the line is the one that may cross it; a
  // row that only starts at the line does not belong to the area.
  int32_t low = 0;
  int32_t high = rows.Count() - 1;
  int32_t found = -1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    if (rows[middle]->Bounds().Bottom > bottom) {
      found = middle;
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  if (found < 0 || rows[found]->Bounds().Top >= bottom) return bottom;
  return rows[found]->Bounds().Bottom;
}

// Header

TdxHeaderFooterPageAreaBase* TdxPageHeaderFormatter::GetExistingArea() const { return Page()->Header(); }

TdxContentTypeBase* TdxPageHeaderFormatter::GetActualModelObject(bool AFirstPageOfSection) const {
  return Section()->Headers()->CalculateActualObject(AFirstPageOfSection, Page()->IsEven());
}

TdxRefPtr<TdxHeaderFooterPageAreaBase> TdxPageHeaderFormatter::CreatePageArea(
    TdxContentTypeBase* AContentType) const {
  return TdxRefPtr<TdxHeaderPageArea>::Make(AContentType, Section());
}

void TdxPageHeaderFormatter::SetPageArea(TdxHeaderFooterPageAreaBase* AArea) {
  Page()->SetHeader(static_cast<TdxHeaderPageArea*>(AArea));
}

TRect TdxPageHeaderFormatter::GetInitialAreaBounds() const {
  TRect bounds = Page()->ClientBounds();
  const int32_t offset = ToLayoutUnits(Section()->Margins()->HeaderOffset());
  bounds.Top = offset;
  bounds.Bottom = Page()->Bounds().Height() / 2 + offset;
  return bounds;
}

TRect TdxPageHeaderFormatter::CalculateFinalAreaBounds(TdxHeaderFooterPageAreaBase& AArea,
                                                       int32_t AContentBottom) const {
  TRect bounds = AArea.Bounds();
  bounds.Bottom = bounds.Top + std::max(0, ContentBottomWithin(AArea, AContentBottom) - bounds.Top);
  return bounds;
}

TRect TdxPageHeaderFormatter::CalculatePageClientBounds(const TdxHeaderFooterPageAreaBase& AArea) const {
  TRect client = Page()->ClientBounds();
  // A negative top margin keeps the body where it is, under the header if need be.
  if (Section()->Margins()->Top() < 0) return client;
  client.Top = std::max(client.Top, AArea.Bounds().Bottom);
  return client;
}

// Footer

TdxHeaderFooterPageAreaBase* TdxPageFooterFormatter::GetExistingArea() const { return Page()->Footer(); }

TdxContentTypeBase* TdxPageFooterFormatter::GetActualModelObject(bool AFirstPageOfSection) const {
  return Section()->Footers()->CalculateActualObject(AFirstPageOfSection, Page()->IsEven());
}

TdxRefPtr<TdxHeaderFooterPageAreaBase> TdxPageFooterFormatter::CreatePageArea(
    TdxContentTypeBase* AContentType) const {
  return TdxRefPtr<TdxFooterPageArea>::Make(AContentType, Section());
}

void TdxPageFooterFormatter::SetPageArea(TdxHeaderFooterPageAreaBase* AArea) {
  Page()->SetFooter(static_cast<TdxFooterPageArea*>(AArea));
}

TRect TdxPageFooterFormatter::GetInitialAreaBounds() const {
  TRect bounds = Page()->ClientBounds();
  const int32_t height = Page()->Bounds().Height();
  const int32_t offset = ToLayoutUnits(Section()->Margins()->FooterOffset());
  bounds.Top = height - height / 2 - offset;
  bounds.Bottom = height - offset;
  return bounds;
}

TRect TdxPageFooterFormatter::CalculateFinalAreaBounds(TdxHeaderFooterPageAreaBase& AArea,
                                                       int32_t AContentBottom) const {
  // The footer keeps its bottom and grows upwards by the height of its content.
  TRect bounds = AArea.Bounds();
  bounds.Top = bounds.Bottom - std::max(0, ContentBottomWithin(AArea, AContentBottom) - bounds.Top);
  return bounds;
}

TRect TdxPageFooterFormatter::CalculatePageClientBounds(const TdxHeaderFooterPageAreaBase& AArea) const {
  TRect client = Page()->ClientBounds();
  if (Section()->Margins()->Bottom() < 0) return client;
  client.Bottom = std::min(client.Bottom, AArea.Bounds().Top);
  return client;
}

TRect TdxPageFooterFormatter::AdjustAreaBounds(const TRect& ABounds) const {
  TRect bounds = ABounds;
  bounds.Bottom = std::min(Page()->Bounds().Bottom, std::max(bounds.Bottom, bounds.Top));
  return bounds;
}
