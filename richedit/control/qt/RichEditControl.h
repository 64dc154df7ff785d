#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "platform/core/Events.h"
#include "richedit/control/qt/RichEditControlBase.h"
#include "richedit/model/document/RichEditEventArgs.h"
#include "richedit/model/editing/DialogParameters.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

// The modal result of a dialog that applies its values.
inline constexpr int32_t mrOk = 1;

// What every dialog operation hands to its form and to its form-showing event.
struct TdxFormControllerParameters {
  IdxRichEditControl* Control = nullptr;  // not owned
};

struct TdxParagraphFormControllerParameters : TdxFormControllerParameters {
  explicit TdxParagraphFormControllerParameters(const TdxMergedParagraphProperties& AProperties)
      : ParagraphProperties(AProperties) {}
  TdxMergedParagraphProperties ParagraphProperties;
};

struct TdxFontFormControllerParameters : TdxFormControllerParameters {
  explicit TdxFontFormControllerParameters(const TdxMergedCharacterProperties& AProperties)
      : CharacterProperties(AProperties) {}
  TdxMergedCharacterProperties CharacterProperties;
};

struct TdxTabsFormControllerParameters : TdxFormControllerParameters {
  TdxTabsFormControllerParameters(const TdxTabFormattingInfo& ATabInfo, int32_t ADefaultTabWidth)
      : TabInfo(std::make_unique<TdxTabFormattingInfo>()), DefaultTabWidth(ADefaultTabWidth) {
    TabInfo->CopyFrom(ATabInfo);
  }
  std::unique_ptr<TdxTabFormattingInfo> TabInfo;  // owned; replaced as a whole on OK
  int32_t DefaultTabWidth;
};

// The symbol dialog's start values; with OnApplyChanges the choice goes to the caller instead of
// into the document.
struct TdxRichEditInsertSymbolControllerParameters : TdxFormControllerParameters {
  explicit TdxRichEditInsertSymbolControllerParameters(const TdxSymbolProperties& ASymbol)
      : Symbol(ASymbol) {}
  TdxSymbolProperties Symbol;
  std::function<void(const TdxSymbolProperties&)> OnApplyChanges;
};

struct TdxBookmarkFormControllerParameters : TdxFormControllerParameters {};

enum class TdxSearchFormActivePage : uint8_t { Find = 0, Replace = 1 };

struct TdxSearchFormControllerParameters : TdxFormControllerParameters {
  TdxSearchFormActivePage ActivePage = TdxSearchFormActivePage::Find;
};

struct TdxInsertMergeFieldFormControllerParameters : TdxFormControllerParameters {};

// The rows and columns the insert-table dialog opens on; after OK, those the user chose.
struct TdxInsertTableFormControllerParameters : TdxFormControllerParameters {
  explicit TdxInsertTableFormControllerParameters(const TdxCreateTableParameters& AParameters)
      : Parameters(AParameters) {}
  TdxCreateTableParameters Parameters;
};

// A form-showing event's arguments: a handler that sets Handled replaces the dialog, and with a
// DialogResult of OK its parameters are applied as the dialog's would be.
template <typename TParameters>
class TdxBaseFormShowingEventArgs {
 public:
  explicit TdxBaseFormShowingEventArgs(TParameters& AParameters) : FParameters(AParameters) {}
  TParameters& Parameters() const { return FParameters; }
  bool Handled() const { return FHandled; }
  void SetHandled(bool AValue) { FHandled = AValue; }
  int32_t DialogResult() const { return FDialogResult; }
  void SetDialogResult(int32_t AValue) { FDialogResult = AValue; }

 private:
  TParameters& FParameters;
  bool FHandled = false;
  int32_t FDialogResult = 0;
};

// The dialog forms of the control, which the dialogs library registers. A modal form answers
// its result and, after OK, leaves the confirmed values in the parameters. Without registered
// forms a dialog operation shows nothing and applies nothing.
class IdxRichEditDialogForms {
 public:
  virtual ~IdxRichEditDialogForms() = default;
  virtual int32_t ShowParagraphForm(QWidget* AOwner, TdxParagraphFormControllerParameters& AParameters) = 0;
  virtual int32_t ShowFontForm(QWidget* AOwner, TdxFontFormControllerParameters& AParameters) = 0;
  virtual int32_t ShowBookmarkForm(QWidget* AOwner, TdxBookmarkFormControllerParameters& AParameters) = 0;
  virtual int32_t ShowTabsForm(QWidget*, TdxTabsFormControllerParameters&) { return 0; }
  virtual int32_t ShowSymbolForm(QWidget*, TdxRichEditInsertSymbolControllerParameters&) { return 0; }
  virtual int32_t ShowInsertTableForm(QWidget*, TdxInsertTableFormControllerParameters&) { return 0; }
  // The modeless find-and-replace form, owned by AOwner.
  virtual QWidget* CreateSearchForm(QWidget* AOwner,
                                    const TdxSearchFormControllerParameters& AParameters) = 0;
  virtual void SetSearchFormPage(QWidget* AForm, TdxSearchFormActivePage APage) = 0;
  // The modeless insert-merge-field form, owned by AOwner; none when there is no such form.
  virtual QWidget* CreateInsertMergeFieldForm(QWidget*, const TdxInsertMergeFieldFormControllerParameters&) {
    return nullptr;
  }
};

void SetRichEditDialogForms(std::shared_ptr<IdxRichEditDialogForms> AForms);
IdxRichEditDialogForms* RichEditDialogForms();

// The inner control of the published control: the control's keyboard table and the command
// table's second batch (the dialog commands).
class TdxRichEditInnerControl : public TdxInnerRichEditControl {
 public:
  using TdxInnerRichEditControl::TdxInnerRichEditControl;

 protected:
  void RegisterCommands() override;
  std::unique_ptr<TdxCustomKeyboardController> CreateKeyboardController() override;
};

// The complete editor control: the three views, the options, and every dialog operation, each
// raising its form-showing event before it shows a form.
class TdxCustomRichEditControl : public TdxRichEditControlBase {
 public:
  explicit TdxCustomRichEditControl(QWidget* AParent = nullptr);
  ~TdxCustomRichEditControl() override;

  bool CanShowNumberingListForm() const override { return true; }
  std::unique_ptr<TdxRichEditCustomViewRepository> CreateViewRepository() override;

  void ShowParagraphForm(const TdxMergedParagraphProperties& AProperties,
                         std::function<void(const TdxMergedParagraphProperties&)> ACallback) override;
  void ShowFontForm(const TdxMergedCharacterProperties& AProperties,
                    std::function<void(const TdxMergedCharacterProperties&)> ACallback) override;
  void ShowTabsForm(const TdxTabFormattingInfo& ATabInfo, int32_t ADefaultTabWidth,
                    std::function<void(const TdxTabFormattingInfo&, int32_t)> ACallback) override;
  void ShowSymbolForm(const TdxSymbolProperties& ASymbol,
                      std::function<void(const TdxSymbolProperties&)> ACallback) override;
  void ShowBookmarkForm() override;
  void ShowInsertTableForm(const TdxCreateTableParameters& AParameters,
                           std::function<void(const TdxCreateTableParameters&)> ACallback) override;
  void ShowFindForm() override { ShowSearchForm(TdxSearchFormActivePage::Find); }
  void ShowReplaceForm() override { ShowSearchForm(TdxSearchFormActivePage::Replace); }
  // The open find-and-replace form, or none.
  QWidget* SearchForm() const { return FSearchForm.data(); }
  // One insert-merge-field form per control: a second call shows the open one again.
  void ShowInsertMergeFieldForm() override;
  QWidget* InsertMergeFieldForm() const { return FInsertMergeFieldForm.data(); }

  // Raised before a shortcut's command runs (the inner control's notification).
  platform::MulticastEvent<TdxRichEditShortCutEventArgs&>& OnShortCut() { return InnerControl()->OnShortCut; }
  platform::MulticastEvent<TdxBaseFormShowingEventArgs<TdxParagraphFormControllerParameters>&>
      OnParagraphFormShowing;
  platform::MulticastEvent<TdxBaseFormShowingEventArgs<TdxFontFormControllerParameters>&> OnFontFormShowing;
  platform::MulticastEvent<TdxBaseFormShowingEventArgs<TdxBookmarkFormControllerParameters>&>
      OnBookmarkFormShowing;
  platform::MulticastEvent<TdxBaseFormShowingEventArgs<TdxTabsFormControllerParameters>&> OnTabsFormShowing;
  platform::MulticastEvent<TdxBaseFormShowingEventArgs<TdxRichEditInsertSymbolControllerParameters>&>
      OnSymbolFormShowing;
  platform::MulticastEvent<TdxBaseFormShowingEventArgs<TdxSearchFormControllerParameters>&>
      OnSearchFormShowing;
  platform::MulticastEvent<TdxBaseFormShowingEventArgs<TdxInsertTableFormControllerParameters>&>
      OnInsertTableFormShowing;
  platform::MulticastEvent<TdxBaseFormShowingEventArgs<TdxInsertMergeFieldFormControllerParameters>&>
      OnInsertMergeFieldFormShowing;
  // The merge-field names offered to the user; a handler may replace or reorder them.
  platform::MulticastEvent<TdxCustomizeMergeFieldsEventArgs&> OnCustomizeMergeFields;

 protected:
  std::unique_ptr<TdxInnerRichEditControl> CreateInnerControl() override;

 private:
  void ShowSearchForm(TdxSearchFormActivePage APage);

  // The form deletes itself when closed; the pointer then turns null and the next call makes one.
  QPointer<QWidget> FSearchForm;
  QPointer<QWidget> FInsertMergeFieldForm;
};

// The control the word processor places on its main form.
class TdxRichEditControl : public TdxCustomRichEditControl {
 public:
  using TdxCustomRichEditControl::TdxCustomRichEditControl;
};
