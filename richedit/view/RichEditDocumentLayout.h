#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Events.h"
#include "platform/core/String.h"
#include "richedit/model/document/RichEditEventArgs.h"
#include "richedit/view/LayoutCalculationMode.h"
#include "richedit/view/RichEditLayoutElements.h"

class TdxDocumentLayout;
class TdxDocumentModel;

// What the layout API needs of the editing control: its document, the layout of its active view
// and the formatting events of its document server.
class IdxRichEditDocumentLayoutProvider {
 public:
  virtual ~IdxRichEditDocumentLayoutProvider() = default;
  virtual TdxDocumentModel* GetDocument() = 0;
  virtual TdxCalculationModeType GetLayoutCalculationMode() = 0;
  virtual TdxDocumentLayout* GetDocumentLayout() = 0;
  // The layout to use without waiting.
  virtual TdxDocumentLayout* GetDocumentLayoutAsync() = 0;
  // Finishes formatting the whole document on the calling thread (taking the formatter's turn
  // rather than waiting for another thread to finish) and answers the layout.
  virtual TdxDocumentLayout* CalculateDocumentLayout() = 0;
  virtual platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token
  AddDocumentLayoutInvalidatedHandler(std::function<void(const TdxPageFormattedEventArgs&)> AHandler) = 0;
  virtual platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token AddPageFormattedHandler(
      std::function<void(const TdxPageFormattedEventArgs&)> AHandler) = 0;
  virtual platform::MulticastEvent<>::Token AddDocumentFormattedHandler(std::function<void()> AHandler) = 0;
  virtual void RemoveDocumentLayoutInvalidatedHandler(
      platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token) = 0;
  virtual void RemovePageFormattedHandler(
      platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token) = 0;
  virtual void RemoveDocumentFormattedHandler(platform::MulticastEvent<>::Token) = 0;
  // Asks the background formatter to finish the secondary formatting of one page.
  virtual void PerformPageSecondaryFormatting(TdxPage* APage) = 0;
};

// The root of the layout API: page elements for the pages the layout engine has formatted,
// kept until the layout is invalidated from their page on, the engine's formatting events
// passed on, the page count and the text of an element.
class TdxRichEditDocumentLayout {
 public:
  explicit TdxRichEditDocumentLayout(IdxRichEditDocumentLayoutProvider* AProvider);
  ~TdxRichEditDocumentLayout();
  TdxRichEditDocumentLayout(const TdxRichEditDocumentLayout&) = delete;
  TdxRichEditDocumentLayout& operator=(const TdxRichEditDocumentLayout&) = delete;

  IdxRichEditDocumentLayoutProvider* Provider() const { return FProvider; }
  TdxDocumentModel* Document() const { return FProvider->GetDocument(); }
  bool IsDocumentFormattingCompleted() const { return FIsDocumentFormattingCompleted.load(); }
  void SetIsDocumentFormattingCompleted(bool AValue) { FIsDocumentFormattingCompleted.store(AValue); }

  // None for an index outside the formatted pages (a negative one included).
  TdxRichEditLayoutPage* GetPage(int32_t APageIndex);
  // Without waiting: none while the page is not laid out yet.
  TdxRichEditLayoutPage* TryGetPageAsyncSynchronously(int32_t APageIndex);
  // The index of the page that holds the element; -1 for an element outside any page.
  static int32_t GetPageIndex(TdxRichEditLayoutElementBase& AElement);
  int32_t GetFormattedPageCount();
  // In Automatic mode the whole document is formatted first, on the calling thread.
  int32_t GetPageCount();
  static String GetText(TdxRichEditLayoutElementBase& AElement);
  static bool IsRangeSupported(TdxRichEditLayoutType AType);
  // The innermost element of class T (or derived from it) on the page that shows the log
  // position of the piece table; none when the page does not show it.
  template <typename T>
  static T* GetElementFromPage(int32_t ALogPosition, TdxCustomPieceTable* APieceTable,
                               TdxRichEditLayoutPage* APage) {
    return dynamic_cast<T*>(GetElementFromPage(
        ALogPosition,
        [](TdxRichEditLayoutElementBase& AElement) { return dynamic_cast<T*>(&AElement) != nullptr; },
        APieceTable, APage));
  }
  static TdxRichEditLayoutElementBase* GetElementFromPage(
      int32_t ALogPosition, const std::function<bool(TdxRichEditLayoutElementBase&)>& AComparison,
      TdxCustomPieceTable* APieceTable, TdxRichEditLayoutPage* APage);

  platform::MulticastEvent<const TdxPageFormattedEventArgs&> DocumentLayoutInvalidated;
  platform::MulticastEvent<> DocumentFormatted;
  // Raised on the thread that formats.
  platform::MulticastEvent<const TdxPageFormattedEventArgs&> PageFormatted;

 private:
  TdxRichEditLayoutPage* GetPageCore(int32_t APageIndex, TdxDocumentLayout& ALayout);
  void OnDocumentLayoutInvalidated(const TdxPageFormattedEventArgs& E);
  void OnDocumentFormatted();

  IdxRichEditDocumentLayoutProvider* FProvider;  // not owned
  TdxRichEditLayoutPageCollection FPages;        // index i: the element of internal page i
  // Set from the formatting thread, read on the caller's.
  std::atomic<bool> FIsDocumentFormattingCompleted{false};
  platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token FInvalidatedToken = 0;
  platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token FPageFormattedToken = 0;
  platform::MulticastEvent<>::Token FFormattedToken = 0;
};
