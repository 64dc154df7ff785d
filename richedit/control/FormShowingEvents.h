#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/Events.h"
#include "richedit/model/editing/DialogParameters.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/view/RichEditControlInterfaces.h"

// How every dialog of the editor control is offered to the program first: the control raises the
// dialog's form-showing event over the dialog's parameters, and only when no handler took the
// dialog over is the form shown. The dialogs that the control itself shows have their parameters
// here; the others' parameters belong to the dialogs library, which makes them and shows their
// forms, so the control names those types only.

// The modal results of a dialog: only OK applies values.
inline constexpr int32_t mrOk = 1;
inline constexpr int32_t mrCancel = 2;

// What every dialog operation of the control hands to its form and to its form-showing event.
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

// The parameters of the dialogs library's dialogs.
struct TdxColumnsSetupFormControllerParameters;
struct TdxEditStyleFormControllerParameters;
struct TdxTableStyleFormControllerParameters;
struct TdxInsertTableCellsFormControllerParameters;
struct TdxDeleteTableCellsFormControllerParameters;
struct TdxSplitTableCellsFormControllerParameters;
struct TdxRangeEditingPermissionsFormControllerParameters;
struct TdxDocumentEncryptQueryPasswordFormControllerParameters;
struct TdxDocumentProtectionSetPasswordFormControllerParameters;
struct TdxDocumentProtectionGetPasswordFormControllerParameters;
struct TdxHyperlinkFormControllerParameters;
struct TdxNumberingListFormControllerParameters;
struct TdxTablePropertiesFormControllerParameters;
struct TdxFloatingInlineObjectLayoutOptionsFormControllerParameters;
struct TdxTableOptionsFormControllerParameters;
struct TdxLineNumberingFormControllerParameters;
struct TdxPageSetupFormControllerParameters;
struct TdxMergeOptionsFormControllerParameters;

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

template <typename TParameters>
using TdxFormShowingEvent = platform::MulticastEvent<TdxBaseFormShowingEventArgs<TParameters>&>;

// The form-showing events of an editor control, one per dialog (the table of contents dialog has
// none). Both style dialogs of paragraph and character styles share OnEditStyleFormShowing.
class TdxRichEditFormShowingEvents {
 public:
  virtual ~TdxRichEditFormShowingEvents() = default;

  TdxFormShowingEvent<TdxColumnsSetupFormControllerParameters> OnColumnsSetupFormShowing;
  TdxFormShowingEvent<TdxEditStyleFormControllerParameters> OnEditStyleFormShowing;
  TdxFormShowingEvent<TdxTableStyleFormControllerParameters> OnTableStyleFormShowing;
  TdxFormShowingEvent<TdxInsertTableFormControllerParameters> OnInsertTableFormShowing;
  TdxFormShowingEvent<TdxInsertTableCellsFormControllerParameters> OnInsertTableCellsFormShowing;
  TdxFormShowingEvent<TdxDeleteTableCellsFormControllerParameters> OnDeleteTableCellsFormShowing;
  TdxFormShowingEvent<TdxSplitTableCellsFormControllerParameters> OnSplitTableCellsFormShowing;
  TdxFormShowingEvent<TdxRangeEditingPermissionsFormControllerParameters>
      OnRangeEditingPermissionsFormShowing;
  TdxFormShowingEvent<TdxDocumentEncryptQueryPasswordFormControllerParameters>
      OnDocumentEncryptQueryNewPasswordFormShowing;
  TdxFormShowingEvent<TdxDocumentProtectionSetPasswordFormControllerParameters>
      OnDocumentProtectionQuerySetPasswordFormShowing;
  TdxFormShowingEvent<TdxDocumentProtectionGetPasswordFormControllerParameters>
      OnDocumentProtectionQueryGetPasswordFormShowing;
  TdxFormShowingEvent<TdxBookmarkFormControllerParameters> OnBookmarkFormShowing;
  TdxFormShowingEvent<TdxSearchFormControllerParameters> OnSearchFormShowing;
  TdxFormShowingEvent<TdxHyperlinkFormControllerParameters> OnHyperlinkFormShowing;
  TdxFormShowingEvent<TdxRichEditInsertSymbolControllerParameters> OnSymbolFormShowing;
  TdxFormShowingEvent<TdxNumberingListFormControllerParameters> OnNumberingListFormShowing;
  TdxFormShowingEvent<TdxParagraphFormControllerParameters> OnParagraphFormShowing;
  TdxFormShowingEvent<TdxFontFormControllerParameters> OnFontFormShowing;
  TdxFormShowingEvent<TdxTabsFormControllerParameters> OnTabsFormShowing;
  TdxFormShowingEvent<TdxTablePropertiesFormControllerParameters> OnTablePropertiesFormShowing;
  TdxFormShowingEvent<TdxFloatingInlineObjectLayoutOptionsFormControllerParameters>
      OnFloatingInlineObjectLayoutOptionsFormShowing;
  TdxFormShowingEvent<TdxTableOptionsFormControllerParameters> OnTableOptionsFormShowing;
  TdxFormShowingEvent<TdxLineNumberingFormControllerParameters> OnLineNumberingFormShowing;
  TdxFormShowingEvent<TdxPageSetupFormControllerParameters> OnPageSetupFormShowing;
  TdxFormShowingEvent<TdxInsertMergeFieldFormControllerParameters> OnInsertMergeFieldFormShowing;
  TdxFormShowingEvent<TdxMergeOptionsFormControllerParameters> OnMergeDatabaseRecordsFormShowing;
};

// Raises AEvent of AControl over AParameters; true when a handler took the dialog over.
// AResult is then the handler's DialogResult.
template <typename TParameters>
bool RaiseFormShowing(IdxRichEditControl* AControl,
                      TdxFormShowingEvent<TParameters> TdxRichEditFormShowingEvents::*AEvent,
                      TParameters& AParameters, int32_t& AResult) {
  TdxRichEditFormShowingEvents* events = AControl ? AControl->FormShowingEvents() : nullptr;
  if (events == nullptr) return false;
  TdxBaseFormShowingEventArgs<TParameters> args(AParameters);
  (events->*AEvent).Invoke(args);
  AResult = args.DialogResult();
  return args.Handled();
}

// One modal dialog of AControl: its form-showing event first; unless a handler took the dialog
// over, AShowForm shows the form over AParameters. AShowForm answers true for OK, or nothing when
// the form applies its values itself; an empty one (no forms installed) shows nothing. True when
// the values in AParameters are to be applied: the form's OK, or a handler's DialogResult OK.
template <typename TParameters, typename TShowForm>
bool ShowDialogForm(IdxRichEditControl* AControl,
                    TdxFormShowingEvent<TParameters> TdxRichEditFormShowingEvents::*AEvent,
                    TParameters& AParameters, const TShowForm& AShowForm) {
  int32_t result = 0;
  if (RaiseFormShowing(AControl, AEvent, AParameters, result)) return result == mrOk;
  if constexpr (requires { static_cast<bool>(AShowForm); })
    if (!static_cast<bool>(AShowForm)) return false;
  if constexpr (std::is_void_v<std::invoke_result_t<const TShowForm&, TParameters&>>) {
    AShowForm(AParameters);
    return true;
  } else {
    return static_cast<bool>(AShowForm(AParameters));
  }
}
