#pragma once

#include <array>
#include <memory>

#include "richedit/dialogs/TabsFormController.h"
#include "richedit/dialogs/qt/DialogForm.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TdxMeasurementSpinEdit;

// The tabs dialog: the stops of the selection by position, Set, Clear and Clear All, the
// alignment and leader of the stop shown, and the default tab width.
class TdxRichEditTabsDialogForm : public TdxRichEditCustomDialogForm {
 public:
  // ATabs and ADefaultTabWidth are replaced on OK and must outlive the form.
  TdxRichEditTabsDialogForm(QWidget* AOwner, IdxRichEditControl* AControl, TdxTabFormattingInfo& ATabs,
                            int32_t& ADefaultTabWidth, TdxRichEditDocumentUnit AUnit);
  ~TdxRichEditTabsDialogForm() override;

  TdxTabsFormController* Controller() const {
    return static_cast<TdxTabsFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  TdxTabsFormEditor& Editor() const { return *FEditor; }
  QLineEdit* PositionEdit() const { return FPosition; }
  QListWidget* PositionList() const { return FPositionList; }
  QLabel* RemovedLabel() const { return FRemoved; }
  QPushButton* SetButton() const { return FSet; }
  QPushButton* ClearButton() const { return FClear; }
  QPushButton* ClearAllButton() const { return FClearAll; }
  QRadioButton* AlignmentButton(TdxRichEditTabAlignmentType AType) const {
    return FAlignments[static_cast<size_t>(AType)];
  }
  QRadioButton* LeaderButton(TdxRichEditTabLeaderType AType) const {
    return FLeaders[static_cast<size_t>(AType)];
  }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  void SetClicked();
  void RadioClicked();
  // Shows a position error at the box; true when the box is valid.
  bool CheckPosition();

  QLabel* FPositionLabel;
  QLineEdit* FPosition;
  QListWidget* FPositionList;
  QLabel* FDefaultLabel;
  TdxMeasurementSpinEdit* FDefaultTabStops;
  QLabel* FToBeClearedLabel;
  QLabel* FRemoved;
  QLabel* FAlignmentLabel;
  std::array<QRadioButton*, 4> FAlignments{};
  QLabel* FLeaderLabel;
  std::array<QRadioButton*, 7> FLeaders{};
  QPushButton* FSet;
  QPushButton* FClear;
  QPushButton* FClearAll;
  std::unique_ptr<TdxTabsFormEditor> FEditor;
};
