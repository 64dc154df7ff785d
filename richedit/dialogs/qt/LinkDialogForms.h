#pragma once

#include <functional>

#include "richedit/commands/HyperlinkCommands.h"
#include "richedit/dialogs/LinkFormControllers.h"
#include "richedit/dialogs/qt/DialogForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

// "Hyperlink": a web address or a bookmark of the document, the text shown, a screen tip and a
// target frame; OK is on only while the link can be made.
class TdxRichEditHyperlinkDialogForm : public TdxRichEditCustomDialogForm {
 public:
  TdxRichEditHyperlinkDialogForm(QWidget* AOwner, TdxHyperlinkFormControllerParameters& AParameters,
                                 TdxRichEditDocumentUnit AUnit);
  TdxHyperlinkFormController* Controller() const {
    return static_cast<TdxHyperlinkFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  QRadioButton* WebPageButton() const { return FWebPage; }
  QRadioButton* DocumentButton() const { return FDocument; }
  QLineEdit* AddressEdit() const { return FAddress; }
  QComboBox* BookmarkBox() const { return FBookmark; }
  QLineEdit* TextEdit() const { return FText; }
  QLineEdit* ToolTipEdit() const { return FToolTip; }
  QComboBox* TargetBox() const { return FTarget; }

  // How the address's file button asks for a file; tests answer instead.
  static std::function<QString(QWidget* AParent, const QString& AFilter)>& OpenFileHandler();

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  void ShowLinkKind();
  void UpdateOkButton();

  QLabel* FLinkToLabel;
  QRadioButton* FWebPage;
  QRadioButton* FDocument;
  QLabel* FAddressLabel;
  QLineEdit* FAddress;
  QToolButton* FBrowse;
  QLabel* FBookmarkLabel;
  QComboBox* FBookmark;
  QLabel* FTextLabel;
  QLineEdit* FText;
  QLabel* FToolTipLabel;
  QLineEdit* FToolTip;
  QLabel* FTargetLabel;
  QComboBox* FTarget;
  QStringList FTargetDescriptions;
};

// The hyperlink commands' dialog: the form over the commands' interface.
class TdxHyperlinkFormAdapter : public IdxHyperlinkForm {
 public:
  explicit TdxHyperlinkFormAdapter(std::function<TdxRichEditDocumentUnit()> AUnit)
      : FUnit(std::move(AUnit)) {}
  bool ShowHyperlinkForm(const String& ATitle, const TdxHyperlinkInfo& AInfo, const String& AText,
                         int32_t AStart, int32_t ALength, TdxHyperlinkFormAnswer& AAnswer) override;
  // The control the link is made in: this one when set, else the focused control's.
  IdxRichEditControl* Control = nullptr;

 private:
  IdxRichEditControl* CurrentControl() const;
  std::function<TdxRichEditDocumentUnit()> FUnit;
};

// "Bookmark": the list by name or place, Add (OK), Delete and Go To working at once, Close.
class TdxRichEditBookmarkDialogForm : public TdxRichEditCustomDialogForm {
 public:
  TdxRichEditBookmarkDialogForm(QWidget* AOwner, IdxRichEditControl* AControl, TdxRichEditDocumentUnit AUnit);
  TdxBookmarkFormController* Controller() const {
    return static_cast<TdxBookmarkFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  QLineEdit* NameEdit() const { return FName; }
  QListWidget* List() const { return FList; }
  QRadioButton* SortByNameButton() const { return FSortByName; }
  QRadioButton* SortByLocationButton() const { return FSortByLocation; }
  QPushButton* AddButton() const { return FAdd; }
  QPushButton* DeleteButton() const { return FDelete; }
  QPushButton* GoToButton() const { return FGoTo; }

  // How the replace question is asked; tests answer instead.
  static std::function<bool(QWidget* AParent, const QString& AQuestion)>& QuestionHandler();

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;
  void wheelEvent(QWheelEvent* AEvent) override;

 private:
  void FillList();
  TdxBookmark* SelectedBookmark() const;
  void ListClicked();
  void UpdateButtons();

  QLabel* FNameLabel;
  QLineEdit* FName;
  QListWidget* FList;
  QLabel* FSortByLabel;
  QRadioButton* FSortByName;
  QRadioButton* FSortByLocation;
  QPushButton* FAdd;
  QPushButton* FDelete;
  QPushButton* FGoTo;
  QPushButton* FClose;
};
