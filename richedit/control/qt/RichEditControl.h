#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "platform/core/Events.h"
#include "richedit/control/FormShowingEvents.h"
#include "richedit/control/qt/RichEditControlBase.h"
#include "richedit/model/document/RichEditEventArgs.h"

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
  // The password of an encrypted document being opened, asked in the password dialog (no stored
  // password is ever shown); false when the user gave up.
  virtual bool QueryPassword(QWidget*, String&) { return false; }
  // The modeless insert-merge-field form, owned by AOwner; none when there is no such form.
  virtual QWidget* CreateInsertMergeFieldForm(QWidget*, const TdxInsertMergeFieldFormControllerParameters&) {
    return nullptr;
  }
};

void SetRichEditDialogForms(std::shared_ptr<IdxRichEditDialogForms> AForms);
IdxRichEditDialogForms* RichEditDialogForms();

// The question for the password of an encrypted document being opened: a handler that answers
// it puts the password in Password and sets Handled.
struct TdxDocumentEncryptionQueryPasswordEventArgs {
  String Password;  // in: the password the document was last opened or saved with
  bool Handled = false;
};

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
// raising its form-showing event (TdxRichEditFormShowingEvents) before it shows a form. The
// dialogs library's show-form commands raise the events of the dialogs it shows itself.
class TdxCustomRichEditControl : public TdxRichEditControlBase, public TdxRichEditFormShowingEvents {
 public:
  explicit TdxCustomRichEditControl(QWidget* AParent = nullptr);
  ~TdxCustomRichEditControl() override;

  TdxRichEditFormShowingEvents* FormShowingEvents() override { return this; }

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
  // Raised when a document being opened is encrypted, before the password dialog; a handler that
  // sets Handled answers instead of the user.
  platform::MulticastEvent<TdxDocumentEncryptionQueryPasswordEventArgs&> OnDocumentEncryptionQueryPassword;
  // The merge-field names offered to the user; a handler may replace or reorder them.
  platform::MulticastEvent<TdxCustomizeMergeFieldsEventArgs&> OnCustomizeMergeFields;

 protected:
  std::unique_ptr<TdxInnerRichEditControl> CreateInnerControl() override;
  // The document's keys that edit nothing in a form (save, print, new, open) reach the control
  // from its modeless forms, as a window's shortcuts do not while such a form is active.
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  // Raises OnDocumentEncryptionQueryPassword; whether a handler answered.
  virtual bool DoDocumentEncryptionQueryPassword(String& APassword);

 private:
  void ShowSearchForm(TdxSearchFormActivePage APage);
  // The password of an encrypted document being opened: OnDocumentEncryptionQueryPassword first,
  // else the password dialog; false when none was given.
  bool QueryEncryptionPassword(String& APassword);

  // The form deletes itself when closed; the pointer then turns null and the next call makes one.
  QPointer<QWidget> FSearchForm;
  QPointer<QWidget> FInsertMergeFieldForm;
};

// The control the word processor places on its main form.
class TdxRichEditControl : public TdxCustomRichEditControl {
 public:
  using TdxCustomRichEditControl::TdxCustomRichEditControl;
};
