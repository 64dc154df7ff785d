#pragma once

#include <functional>

#include "richedit/control/qt/RichEditControl.h"
#include "richedit/dialogs/SearchFormController.h"
#include "richedit/dialogs/qt/DialogForm.h"

class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

// The search helper of the dialog: its messages are message boxes with the program's title
// unless replaced (tests record them, as a modal box would wait for a click).
class TdxSearchHelper : public TdxSearchHelperBase {
 public:
  using TdxSearchHelperBase::TdxSearchHelperBase;
  static std::function<void(const QString&)>& InformationHandler();
  static std::function<bool(const QString&)>& QuestionHandler();
  static std::function<void(const QString&)>& ErrorHandler();

  void ShowInformation(const String& AText) override;
  bool ShowQuestion(const String& AText) override;
  void ShowError(const String& AText) override;
};

// "Find and Replace": the modeless search window of one control, with a Find and a Replace page
// that share the options; the texts remember their history for the whole program.
class TdxRichEditSearchTextDialogForm : public TdxRichEditCustomDialogForm {
 public:
  TdxRichEditSearchTextDialogForm(QWidget* AOwner, IdxRichEditControl* AControl,
                                  TdxRichEditDocumentUnit AUnit);
  ~TdxRichEditSearchTextDialogForm() override;
  TdxSearchFormController* Controller() const {
    return static_cast<TdxSearchFormController*>(TdxRichEditCustomDialogForm::Controller());
  }

  TdxSearchFormActivePage ActivePage() const;
  void SetActivePage(TdxSearchFormActivePage AValue);

  QTabWidget* Tabs() const { return FTabs; }
  // The search box of a page, and the replacement box.
  QComboBox* SearchBox(TdxSearchFormActivePage APage) const;
  QComboBox* ReplaceBox() const { return FReplaceString; }
  QComboBox* DirectionBox(TdxSearchFormActivePage APage) const;
  QCheckBox* MatchCaseBox(TdxSearchFormActivePage APage) const;
  QCheckBox* WholeWordBox(TdxSearchFormActivePage APage) const;
  QCheckBox* RegexBox(TdxSearchFormActivePage APage) const;
  QToolButton* SearchPatternButton(TdxSearchFormActivePage APage) const;
  QToolButton* ReplacePatternButton() const { return FReplacePatternButton; }
  QMenu* SearchPatternMenu() const { return FSearchMenu; }
  QMenu* ReplacePatternMenu() const { return FReplaceMenu; }
  QPushButton* FindNextButton() const { return FFindNext; }
  QPushButton* ReplaceNextButton() const { return FReplaceNext; }
  QPushButton* ReplaceAllButton() const { return FReplaceAll; }

  // Where the last dialog closed; the first one is centred on the main window.
  static QPoint& LastPosition();

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  void showEvent(QShowEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  void done(int AResult) override;

 private:
  struct TPage {
    QComboBox* Search = nullptr;
    QToolButton* Pattern = nullptr;
    QComboBox* Direction = nullptr;
    QCheckBox* MatchCase = nullptr;
    QCheckBox* WholeWord = nullptr;
    QCheckBox* Regex = nullptr;
    QLabel* SearchLabel = nullptr;
    QLabel* DirectionLabel = nullptr;
  };
  QWidget* CreatePage(TPage& APage, bool AReplace);
  const TPage& Page(TdxSearchFormActivePage APage) const;
  void UpdateActivePageControls();
  void UpdateActionsState();
  void UpdateRegexButtons(bool AOn);
  void OptionsChanged(const TPage& ASource);
  void StoreSearchString();
  void StoreReplaceString();
  void FindNext();
  void ReplaceNext();
  void ReplaceAllClicked();
  void BuildPatternMenus();
  void RememberLocation();

  QTabWidget* FTabs;
  TPage FFind;
  TPage FReplace;
  QLabel* FReplaceStringLabel = nullptr;
  QComboBox* FReplaceString = nullptr;
  QToolButton* FReplacePatternButton = nullptr;
  QPushButton* FReplaceNext;
  QPushButton* FReplaceAll;
  QPushButton* FFindNext;
  QPushButton* FCancel;
  QMenu* FSearchMenu;
  QMenu* FReplaceMenu;
  bool FIsSearchStringChange = false;
  bool FIsReplaceStringChange = false;
  bool FKeepLocation = false;
};
