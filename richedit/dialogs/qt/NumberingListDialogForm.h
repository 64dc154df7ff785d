#pragma once

#include <array>
#include <functional>
#include <memory>

#include "richedit/dialogs/NumberingListFormController.h"
#include "richedit/dialogs/qt/DialogForm.h"

class QPushButton;
class QRadioButton;
class QTabWidget;
class TdxNumberingListGallery;

// The "Bullets and Numbering" dialog: three galleries (bulleted, numbered, outline), restart or
// continue, Customize…; OK, a double click on an item, or OK in a customize dialog applies the
// list to the document in one undo step.
class TdxRichEditNumberingListDialogForm : public TdxRichEditCustomDialogForm,
                                           public IdxRichEditNumberingListForm {
 public:
  TdxRichEditNumberingListDialogForm(QWidget* AOwner,
                                     const TdxNumberingListFormControllerParameters& AParameters,
                                     TdxRichEditDocumentUnit AUnit);
  ~TdxRichEditNumberingListDialogForm() override;

  TdxNumberingListFormController* Controller() const {
    return static_cast<TdxNumberingListFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  TdxNumberingListGallery* Gallery(TdxNumberingListTab ATab) const {
    return FGalleries[static_cast<size_t>(ATab)];
  }
  TdxNumberingListGallery* ActiveGallery() const;
  QTabWidget* Tabs() const { return FTabs; }
  QRadioButton* RestartNumberingButton() const { return FRestart; }
  QRadioButton* ContinuePreviousListButton() const { return FContinue; }
  QPushButton* CustomizeButton() const { return FCustomize; }

  // IdxRichEditNumberingListForm
  TdxAbstractNumberingList* ActiveGalleryList() const override;
  TdxNumberingListFormController& NumberingController() const override { return *Controller(); }
  bool ContinuePreviousList() const override;
  bool RestartNumbering() const override;
  void SetContinuePreviousList(bool AValue) override;
  void SetRestartNumbering(bool AValue) override;
  bool ShowCustomizeForm(TdxListLevelCollection& ALevels, int32_t AStartNumber, bool AMultiLevel) override;
  TdxNumberingListTab ActiveTab() const override;

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  bool OnOk() override;

 private:
  void TabChanging(int ANewIndex);
  void TabChanged();
  void CustomizeClicked();

  QTabWidget* FTabs;
  std::array<TdxNumberingListGallery*, 3> FGalleries{};
  QRadioButton* FRestart;
  QRadioButton* FContinue;
  QPushButton* FCustomize;
  std::unique_ptr<TdxNumberingListFormHelper> FHelper;
  int FCurrentTab = 0;
  TdxRichEditDocumentUnit FUnit;
};

// Installs the list dialog as what the list command shows; AUnit gives the unit of its lengths.
void RegisterNumberingListDialogForm(std::function<TdxRichEditDocumentUnit()> AUnit);
