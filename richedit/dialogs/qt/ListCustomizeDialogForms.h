#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "richedit/dialogs/ListCustomizeControllers.h"
#include "richedit/dialogs/qt/DialogForm.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TdxMeasurementSpinEdit;

// What the three customize dialogs share: Font…, "Aligned at" and "Indent at" (±4.5 inches in
// the dialog's unit), OK that checks both and writes the edited levels back.
class TdxRichEditCustomNumberingListForm : public TdxRichEditCustomDialogForm {
 public:
  TdxBulletedListFormController* Controller() const {
    return static_cast<TdxBulletedListFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  QPushButton* FontButton() const { return FFont; }
  TdxMeasurementSpinEdit* AlignedEdit() const { return FAligned; }
  TdxMeasurementSpinEdit* IndentEdit() const { return FIndent; }

 protected:
  explicit TdxRichEditCustomNumberingListForm(QWidget* AOwner);
  // Adds the position group (caption, "Aligned at", "Indent at") at ARow of AGrid.
  void AddPositionControls(QGridLayout* AGrid, int ARow);
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;
  virtual bool CanApplyChanges() { return true; }
  void SetPositionTexts(const platform::ResourceString& AGroup, const platform::ResourceString& AAligned,
                        const platform::ResourceString& AIndent);

 private:
  void AlignedIndentChanged();
  void ShowFontForm();

  QPushButton* FFont;
  QLabel* FPositionLabel = nullptr;
  QLabel* FAlignedLabel = nullptr;
  QLabel* FIndentLabel = nullptr;
  TdxMeasurementSpinEdit* FAligned;
  TdxMeasurementSpinEdit* FIndent;
};

// One of the six bullet boxes: a character in its font, 40 × 40; only the active box takes Tab.
class TdxBulletBox : public QWidget {
 public:
  explicit TdxBulletBox(QWidget* AParent);
  const TdxSymbolProperties& Symbol() const { return FSymbol; }
  void SetSymbol(const TdxSymbolProperties& ASymbol);
  bool Active() const { return FActive; }
  void SetActive(bool AValue);

  std::function<void()> OnClick;
  std::function<void()> OnDoubleClick;
  std::function<void(int AStep)> OnArrow;  // -1 previous, +1 next

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;

 private:
  TdxSymbolProperties FSymbol;
  bool FActive = false;
};

class TdxRichEditBulletedListDialogForm : public TdxRichEditCustomNumberingListForm {
 public:
  TdxRichEditBulletedListDialogForm(QWidget* AOwner,
                                    const TdxBaseNumberingListFormControllerParameters& AParameters,
                                    TdxRichEditDocumentUnit AUnit);
  TdxBulletBox* Box(int AIndex) const { return FBoxes[static_cast<size_t>(AIndex)]; }
  int SelectedIndex() const { return FSelectedIndex; }
  void SelectBox(int AIndex);
  QPushButton* CharacterButton() const { return FCharacter; }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void keyPressEvent(QKeyEvent* AEvent) override;

 private:
  void CharacterClicked();

  QLabel* FBulletLabel;
  std::array<TdxBulletBox*, 6> FBoxes{};
  QPushButton* FCharacter;
  int FSelectedIndex = 0;
};

// The number format as the user edits it: literal characters and shaded fields that show a
// level's number. Typing inserts text, Backspace and Delete remove a character or a whole field.
class TdxNumberFormatEdit : public QWidget {
 public:
  explicit TdxNumberFormatEdit(QWidget* AParent);
  const TdxNumberFormatItems& Items() const { return FItems; }
  void SetItems(const TdxNumberFormatItems& AItems);
  int CaretPosition() const { return FCaret; }
  // The field texts and the fields' count of the shown format.
  std::function<QString(int32_t ALevelIndex)> FieldText;
  std::function<void()> OnChanged;
  int FieldCount() const;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  QSize sizeHint() const override { return QSize(243, 25); }

 private:
  TdxNumberFormatItems FItems;
  int FCaret = 0;
};

// The numbered and outline customize dialogs: number format, style, start, alignment, and for the
// outline dialog the level list and what follows the number. OK with a start outside the style's
// range is refused with the range message, and both this and the numbering dialog stay open.
class TdxRichEditCustomSimpleNumberingListForm : public TdxRichEditCustomNumberingListForm {
 public:
  TdxSimpleNumberingListController* Controller() const {
    return static_cast<TdxSimpleNumberingListController*>(TdxRichEditCustomDialogForm::Controller());
  }
  TdxNumberFormatEdit* NumberFormatEdit() const { return FNumberFormat; }
  QComboBox* NumberStyleCombo() const { return FNumberStyle; }
  QLineEdit* StartEdit() const { return FStart; }
  QComboBox* AlignmentCombo() const { return FAlignment; }
  QListWidget* LevelList() const { return FLevels; }
  QComboBox* FollowNumberCombo() const { return FFollowNumber; }

 protected:
  TdxRichEditCustomSimpleNumberingListForm(QWidget* AOwner, bool AMultiLevel);
  void BuildForm();
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool CanApplyChanges() override;

 private:
  void NumberStyleChanged();
  void StartChanged();
  void RebuildNumberFormat();
  void LevelClicked(int ARow);

  bool FMultiLevel;
  QLabel* FFormatLabel;
  TdxNumberFormatEdit* FNumberFormat;
  QLabel* FNumberStyleLabel;
  QComboBox* FNumberStyle;
  QLabel* FStartLabel;
  QLineEdit* FStart;
  QComboBox* FAlignment;
  QLabel* FLevelLabel = nullptr;
  QListWidget* FLevels = nullptr;
  QLabel* FFollowNumberLabel = nullptr;
  QComboBox* FFollowNumber = nullptr;
};

class TdxRichEditSimpleNumberingListDialogForm : public TdxRichEditCustomSimpleNumberingListForm {
 public:
  TdxRichEditSimpleNumberingListDialogForm(QWidget* AOwner,
                                           const TdxSimpleNumberingListFormControllerParameters& AParameters,
                                           TdxRichEditDocumentUnit AUnit);
};

class TdxRichEditMultiLevelNumberingListDialogForm : public TdxRichEditCustomSimpleNumberingListForm {
 public:
  TdxRichEditMultiLevelNumberingListDialogForm(
      QWidget* AOwner, const TdxSimpleNumberingListFormControllerParameters& AParameters,
      TdxRichEditDocumentUnit AUnit);
  TdxMultiLevelNumberingListFormController* Controller() const {
    return static_cast<TdxMultiLevelNumberingListFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
};
