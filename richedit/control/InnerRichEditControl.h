#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/LayoutServices.h"
#include "richedit/view/RichEditControlInterfaces.h"

class IdxBoxMeasurerProvider;
class TdxDocumentFormatterLayoutSteps;
class TdxDocumentFormattingController;
class TdxDocumentLayout;
class TdxDocumentModel;
class TdxDocumentModelDeferredChanges;
class TdxRichEditView;

// The editor's inner control as far as its active view's layout goes: the view's layout and its
// formatting controller, the background formatter that lays the document out for it, and the
// model's updates turned into layout resets (through the control's changes handler, which keeps
// the view's pages in step). The views themselves are the caller's.
//
// The formatter tells the view of each page it formats on its own thread, holding its baton: code
// on the user interface thread that reads the view's pages or the layout (painting, hit tests)
// takes the baton first (the formatter's BeginDocumentRendering / EndDocumentRendering, or a model
// update).
class TdxInnerRichEditControl : public IdxInnerControl {
 public:
  // AModel: not owned, outlives the control. AMeasurerFactory gives the measurer the formatting
  // thread measures with (one of its own: the user interface's is not shared).
  TdxInnerRichEditControl(TdxDocumentModel& AModel, TdxBoxMeasurerProviderFactory AMeasurerFactory);
  ~TdxInnerRichEditControl() override;
  TdxInnerRichEditControl(const TdxInnerRichEditControl&) = delete;
  TdxInnerRichEditControl& operator=(const TdxInnerRichEditControl&) = delete;

  // IdxInnerControl
  TdxDocumentModel* DocumentModel() const override { return &FDocumentModel; }
  bool ReadOnly() const override { return FReadOnly; }
  bool IsEditable() const override { return !FReadOnly && FEnabled; }
  TdxRichEditViewType ActiveViewType() const override;

  void SetReadOnly(bool AValue) { FReadOnly = AValue; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue) { FEnabled = AValue; }

  TdxRichEditView* ActiveView() const { return FActiveView; }
  // AView: not owned; it must outlive its time as the active view. The previous view lets go of
  // its layout (its pages are reset) before that layout goes; the new one gets a layout of its
  // own, formatted from the start. None leaves the control without a layout.
  void SetActiveView(TdxRichEditView* AView);

  // The active view's, or none without one.
  TdxBackgroundFormatter* BackgroundFormatter() const { return FFormatter.get(); }
  TdxDocumentFormattingController* FormattingController() const { return FFormattingController.get(); }
  TdxDocumentLayout* DocumentLayout() const { return FDocumentLayout.get(); }

 protected:
  virtual std::unique_ptr<TdxDocumentFormattingController> CreateDocumentFormattingController(
      TdxRichEditView& AView, TdxDocumentLayout& ALayout);

 private:
  void SubscribeDocumentModelEvents();
  void CreateDocumentFormatting();
  void DestroyDocumentFormatting();
  void ResetDocumentLayout(TdxDocumentModelDeferredChanges& AChanges);

  TdxDocumentModel& FDocumentModel;  // not owned
  TdxBoxMeasurerProviderFactory FMeasurerFactory;
  TdxRichEditView* FActiveView = nullptr;  // not owned
  std::shared_ptr<IdxBoxMeasurerProvider> FMeasurerProvider;
  std::unique_ptr<TdxDocumentLayout> FDocumentLayout;
  std::unique_ptr<TdxDocumentFormattingController> FFormattingController;
  std::unique_ptr<TdxDocumentFormatterLayoutSteps> FLayoutSteps;
  std::unique_ptr<TdxBackgroundFormatter> FFormatter;
  std::vector<std::function<void()>> FModelSubscriptions;
  bool FFormatterHeldForUpdate = false;
  bool FRecreateDocumentFormatting = false;
  // Off while the engine resets from a position: the pages it touches then are arranged after.
  bool FForwardPages = true;
  bool FReadOnly = false;
  bool FEnabled = true;
};
