#pragma once

#include <cstdint>
#include <memory>

#include "richedit/view/ScrollBarAdapter.h"

class TdxRichEditView;

// Connects a view's page rows (their total, visible and hidden extents in layout units) to one
// scroll bar of the control through a scroll-bar adapter. The bar and the platform adapter
// belong to the control; the controller owns its adapter and subscribes to it while active.
class TdxOfficeScrollControllerBase {
 public:
  virtual ~TdxOfficeScrollControllerBase();
  TdxOfficeScrollControllerBase(const TdxOfficeScrollControllerBase&) = delete;
  TdxOfficeScrollControllerBase& operator=(const TdxOfficeScrollControllerBase&) = delete;

  TdxRichEditView* View() const { return FView; }
  TdxScrollBarAdapter& ScrollBarAdapter() const { return *FScrollBarAdapter; }

  void Activate();
  void Deactivate();
  // Writes the view's extents into the adapter and on to the bar, when the view is the active one.
  void UpdateScrollBar();
  virtual bool IsScrollPossible() const;

 protected:
  TdxOfficeScrollControllerBase(TdxRichEditView* AView, IdxOfficeScrollbar* AScrollBar,
                                std::shared_ptr<IdxPlatformSpecificScrollBarAdapter> APlatformAdapter);
  // Creates the adapter; called by the constructor of each concrete controller.
  void Initialize();
  virtual IdxOfficeScrollbar* GetScrollBar() const { return FScrollBar; }
  virtual std::unique_ptr<TdxScrollBarAdapter> CreateScrollBarAdapter(
      IdxOfficeScrollbar* AScrollBar, std::shared_ptr<IdxPlatformSpecificScrollBarAdapter> AAdapter) = 0;
  virtual void OnScroll(IdxOfficeScrollbar* ASender, TdxScrollEventArgs& AArgs) = 0;
  virtual void UpdateScrollBarCore() = 0;
  // Passes the values to the bar with the controller's own subscription off, so that writing
  // them does not read back as the user's scroll; resubscribes on every way out.
  void ApplyChangedValues();
  bool IsViewActive() const;
  // Layout units of a length in documents (1/300 inch), by the document's own converter.
  int32_t DocumentsToLayoutUnits(int32_t AValue) const;

 private:
  void SubscribeAdapterEvents();
  void UnsubscribeAdapterEvents();

  TdxRichEditView* FView;          // not owned
  IdxOfficeScrollbar* FScrollBar;  // the control's
  std::shared_ptr<IdxPlatformSpecificScrollBarAdapter> FPlatformAdapter;
  std::unique_ptr<TdxScrollBarAdapter> FScrollBarAdapter;
  bool FSubscribed = false;
  platform::MulticastEvent<IdxOfficeScrollbar*, TdxScrollEventArgs&>::Token FToken = 0;
};

class TdxRichEditViewHorizontalScrollController : public TdxOfficeScrollControllerBase {
 public:
  int64_t GetLeftInvisibleWidth() const { return ScrollBarAdapter().Value(); }
  // Pixels scrolled out at the left: the hidden width at the view's scale.
  int32_t GetPhysicalLeftInvisibleWidth() const;
  void ScrollByLeftInvisibleWidthDelta(int64_t ADelta);
  void ScrollToAbsolutePosition(int64_t AValue);

 protected:
  using TdxOfficeScrollControllerBase::TdxOfficeScrollControllerBase;
  std::unique_ptr<TdxScrollBarAdapter> CreateScrollBarAdapter(
      IdxOfficeScrollbar* AScrollBar, std::shared_ptr<IdxPlatformSpecificScrollBarAdapter> AAdapter) override;
  void UpdateScrollBarCore() override;
  // The adapter's value becomes the view's left invisible width; the view is redrawn.
  void ApplyScrollValue(TdxScrollEventArgs& AArgs);
};

class TdxRichEditViewVerticalScrollController : public TdxOfficeScrollControllerBase {
 public:
  int64_t GetTopInvisibleHeight() const { return ScrollBarAdapter().Value(); }
  void ScrollByTopInvisibleHeightDelta(int64_t ADelta);
  void ScrollToAbsolutePosition(int64_t AValue);
  // Each answers the bar's raw value afterwards.
  int32_t ScrollPageUp();
  int32_t ScrollPageDown();
  int32_t ScrollLineUp();
  int32_t ScrollLineDown();
  int32_t ScrollLineUpDown(int32_t APhysicalOffset);
  // Writes the values the adapter keeps back from the bar: while the layout still grows only when
  // the thumb would not move back, once it is complete (or there is no formatter) as they are.
  // The control calls it after UpdateScrollBar, with the layout held.
  void SynchronizeScrollBar();

 protected:
  using TdxOfficeScrollControllerBase::TdxOfficeScrollControllerBase;
  std::unique_ptr<TdxScrollBarAdapter> CreateScrollBarAdapter(
      IdxOfficeScrollbar* AScrollBar, std::shared_ptr<IdxPlatformSpecificScrollBarAdapter> AAdapter) override;
  void UpdateScrollBarCore() override;
  // The platform variants answer these; the base raises the abstract error.
  virtual bool IsScrollTypeHandled(const TdxScrollEventArgs& AArgs) const;
  virtual int64_t GetRawScrollDelta(const TdxScrollEventArgs& AArgs);
  virtual void SetRawValue(int32_t AValue);
  virtual void SetNewValue(TdxScrollEventArgs& AArgs, int32_t AValue);
  virtual bool IsScrollIgnored(const TdxScrollEventArgs& AArgs) const;
  // Scrolls by a length of the document (layout units), which the zoom makes pixels of the view;
  // the view moves as the scroll-by-pixels command moves it, and the bar follows.
  virtual void ScrollVerticallyByPhysicalOffset(int32_t AOffset);
};

// The controllers the screen control makes.
class TdxScreenRichEditViewHorizontalScrollController : public TdxRichEditViewHorizontalScrollController {
 public:
  TdxScreenRichEditViewHorizontalScrollController(
      TdxRichEditView* AView, IdxOfficeScrollbar* AScrollBar,
      std::shared_ptr<IdxPlatformSpecificScrollBarAdapter> AAdapter);

 protected:
  void OnScroll(IdxOfficeScrollbar* ASender, TdxScrollEventArgs& AArgs) override;
};

// Vertically a one-unit move of the bar scrolls a line of 50 documents, any other move goes where
// the thumb went, and EndScroll is ignored.
class TdxScreenRichEditViewVerticalScrollController : public TdxRichEditViewVerticalScrollController {
 public:
  TdxScreenRichEditViewVerticalScrollController(
      TdxRichEditView* AView, IdxOfficeScrollbar* AScrollBar,
      std::shared_ptr<IdxPlatformSpecificScrollBarAdapter> AAdapter);

 protected:
  void OnScroll(IdxOfficeScrollbar* ASender, TdxScrollEventArgs& AArgs) override;
  bool IsScrollTypeHandled(const TdxScrollEventArgs& AArgs) const override;
  int64_t GetRawScrollDelta(const TdxScrollEventArgs& AArgs) override;
  void SetRawValue(int32_t AValue) override;
  void SetNewValue(TdxScrollEventArgs& AArgs, int32_t AValue) override;
  bool IsScrollIgnored(const TdxScrollEventArgs& AArgs) const override;
};
