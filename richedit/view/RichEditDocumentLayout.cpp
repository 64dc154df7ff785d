/*
 * Gives callers page elements for the laid-out pages, along with page counts and the text or
 * element found in them. Elements are created on demand from the provider's layout and kept in
 * FPages, where the position equals the page index. An invalidation cuts that list at the changed
 * page and clears the completed flag; the formatted event sets the flag again, and GetPageCount
 * reads it to decide whether to format first. The provider has to outlive this object, because the
 * destructor still calls it.
 */
#include "richedit/view/RichEditDocumentLayout.h"

#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/view/RichEditLayoutVisitor.h"

TdxRichEditDocumentLayout::TdxRichEditDocumentLayout(IdxRichEditDocumentLayoutProvider* AProvider)
    : FProvider(AProvider) {
  FInvalidatedToken = FProvider->AddDocumentLayoutInvalidatedHandler(
      [this](const TdxPageFormattedEventArgs& E) { OnDocumentLayoutInvalidated(E); });
  FFormattedToken = FProvider->AddDocumentFormattedHandler([this] { OnDocumentFormatted(); });
  FPageFormattedToken = FProvider->AddPageFormattedHandler(
      [this](const TdxPageFormattedEventArgs& E) { PageFormatted.Invoke(E); });
}

TdxRichEditDocumentLayout::~TdxRichEditDocumentLayout() {
  // The handlers hold a bare pointer to this object, so they have to leave the provider before its
  // members are destroyed.
  FProvider->RemoveDocumentLayoutInvalidatedHandler(FInvalidatedToken);
  FProvider->RemoveDocumentFormattedHandler(FFormattedToken);
  FProvider->RemovePageFormattedHandler(FPageFormattedToken);
}

TdxRichEditLayoutPage* TdxRichEditDocumentLayout::GetPage(int32_t APageIndex) {
  TdxDocumentLayout* layout = FProvider->GetDocumentLayout();
  if (!layout || APageIndex < 0 || APageIndex >= layout->Pages().Count()) return nullptr;
  return GetPageCore(APageIndex, *layout);
}

TdxRichEditLayoutPage* TdxRichEditDocumentLayout::GetPageCore(int32_t APageIndex,
                                                              TdxDocumentLayout& ALayout) {
  if (APageIndex < 0 || APageIndex >= ALayout.Pages().Count()) return nullptr;
  // Missing pages below the requested one are added too, since the list must stay without gaps:
  // with 2 pages kept, a request for index 4 adds 2, 3 and 4.
  for (int32_t i = FPages.Count(); i <= APageIndex; ++i)
    FPages.Add(std::make_unique<TdxRichEditLayoutPage>(ALayout.Pages()[i], FProvider->GetDocument()));
  return FPages[APageIndex];
}

TdxRichEditLayoutPage* TdxRichEditDocumentLayout::TryGetPageAsyncSynchronously(int32_t APageIndex) {
  if (APageIndex < 0) return nullptr;
  if (TdxRichEditLayoutPage* kept = FPages.GetItem(APageIndex)) return kept;
  TdxDocumentLayout* layout = FProvider->GetDocumentLayoutAsync();
  if (!layout || APageIndex >= layout->Pages().Count()) return nullptr;
  TdxPage* page = layout->Pages()[APageIndex];
  if (!page->PrimaryFormattingComplete()) return nullptr;
  // Only unfinished primary formatting holds the page back; the secondary pass is requested here
  // and the element is returned without checking whether that pass is done.
  if (!page->SecondaryFormattingComplete()) FProvider->PerformPageSecondaryFormatting(page);
  return GetPageCore(APageIndex, *layout);
}

int32_t TdxRichEditDocumentLayout::GetPageIndex(TdxRichEditLayoutElementBase& AElement) {
  auto* page = dynamic_cast<TdxRichEditLayoutPage*>(&AElement);
  if (!page) page = AElement.GetParentByType<TdxRichEditLayoutPage>();
  return page ? page->Index() : -1;
}

int32_t TdxRichEditDocumentLayout::GetFormattedPageCount() {
  TdxDocumentLayout* layout = FProvider->GetDocumentLayoutAsync();
  return layout ? layout->Pages().Count() : 0;
}

int32_t TdxRichEditDocumentLayout::GetPageCount() {
  if (FProvider->GetLayoutCalculationMode() == TdxCalculationModeType::Manual) {
    TdxDocumentLayout* layout = FProvider->GetDocumentLayout();
    return layout ? layout->Pages().Count() : 0;
  }
  // Waiting here for the formatted notification would hang a caller on the thread that has to
  // raise it (the UI thread formats while it waits): the rest is formatted on this thread.
  if (!IsDocumentFormattingCompleted()) {
    TdxDocumentLayout* layout = FProvider->CalculateDocumentLayout();
    return layout ? layout->Pages().Count() : 0;
  }
  return GetFormattedPageCount();
}

String TdxRichEditDocumentLayout::GetText(TdxRichEditLayoutElementBase& AElement) {
  TdxRichEditTextCollectorVisitor collector;
  collector.Visit(AElement);
  return collector.Text();
}

bool TdxRichEditDocumentLayout::IsRangeSupported(TdxRichEditLayoutType AType) {
  using T = TdxRichEditLayoutType;
  switch (AType) {
    case T::Page:
    case T::FloatingPicture:
    case T::NumberingListMarkBox:
    case T::NumberingListWithSeparatorBox:
    case T::BookmarkStartBox:
    case T::BookmarkEndBox:
    case T::RangePermissionStartBox:
    case T::RangePermissionEndBox:
    case T::CommentStartBox:
    case T::CommentEndBox:
    case T::LineNumberBox:
    case T::ParagraphFrameBox:
      return false;
    default:
      return true;
  }
}

TdxRichEditLayoutElementBase* TdxRichEditDocumentLayout::GetElementFromPage(
    int32_t ALogPosition, const std::function<bool(TdxRichEditLayoutElementBase&)>& AComparison,
    TdxCustomPieceTable* APieceTable, TdxRichEditLayoutPage* APage) {
  if (!APage) return nullptr;
  TdxRichEditLayoutElementSearcher searcher(ALogPosition, AComparison, APieceTable);
  searcher.Visit(*APage);
  return searcher.FoundElement();
}

void TdxRichEditDocumentLayout::OnDocumentLayoutInvalidated(const TdxPageFormattedEventArgs& E) {
  // Stale pages go and the flag falls before subscribers are told, so a handler that asks for a
  // page is not handed an old element. An invalidation from page 3 on keeps pages 0 to 2.
  FPages.TruncateFrom(E.PageIndex());
  SetIsDocumentFormattingCompleted(false);
  DocumentLayoutInvalidated.Invoke(E);
}

void TdxRichEditDocumentLayout::OnDocumentFormatted() {
  // Set before the event is raised, so that a handler asking for the page count does not start
  // another full formatting run.
  SetIsDocumentFormattingCompleted(true);
  DocumentFormatted.Invoke();
}
