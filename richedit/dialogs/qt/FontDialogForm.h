#pragma once

#include <QStringList>
#include <memory>
#include <optional>

#include "richedit/dialogs/FontFormController.h"
#include "richedit/dialogs/qt/DialogForm.h"
#include "richedit/dialogs/qt/UnderlinePainter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class TdxColorEdit;
class TdxUnderlineRepository;

// The scalable font families of the system, sorted without regard to case, and what faces each has.
class TdxDialogFontsHelper {
 public:
  static const QStringList& FontFamilies();
  // None for a family that is not installed.
  static std::optional<TdxSupportedFontStyles> FamilyStyles(const QString& AFamily);
};

// The font dialog: every change of a control is read back into the controller, and the controls
// are drawn again from it, so that linked values (words only and the underline kind, the two
// strike-outs, the two scripts) stay consistent.
class TdxRichEditFontDialogForm : public TdxRichEditCustomDialogForm {
 public:
  // ASource is edited in place on OK and must outlive the form.
  TdxRichEditFontDialogForm(QWidget* AOwner, IdxRichEditControl* AControl,
                            TdxMergedCharacterProperties& ASource, TdxRichEditDocumentUnit AUnit,
                            const TdxUnderlineRepository* AUnderlineRepository);

  TdxFontFormController* Controller() const {
    return static_cast<TdxFontFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  QLineEdit* FontNameEdit() const { return FFontName; }
  QLineEdit* FontStyleEdit() const { return FFontStyle; }
  QLineEdit* FontSizeEdit() const { return FFontSize; }
  QListWidget* FontNameList() const { return FFontNameList; }
  QListWidget* FontStyleList() const { return FFontStyleList; }
  QComboBox* UnderlineStyleBox() const { return FUnderlineStyle; }
  TdxColorEdit* FontColorEdit() const { return FFontColor; }
  TdxColorEdit* UnderlineColorEdit() const { return FUnderlineColor; }
  QCheckBox* UnderlineWordsOnlyBox() const { return FUnderlineWordsOnly; }
  QCheckBox* StrikethroughBox() const { return FStrikethrough; }
  QCheckBox* DoubleStrikethroughBox() const { return FDoubleStrikethrough; }
  QLabel* FontNote() const { return FNote; }
  QLabel* Preview() const { return FPreview; }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  void ControlsChanged();
  void ReadControls();
  void RebuildStyleList();

  QLabel* FFontNameLabel;
  QLineEdit* FFontName;
  QListWidget* FFontNameList;
  QLabel* FFontStyleLabel;
  QLineEdit* FFontStyle;
  QListWidget* FFontStyleList;
  QLabel* FFontSizeLabel;
  QLineEdit* FFontSize;
  QListWidget* FFontSizeList;
  QLabel* FFontColorLabel;
  TdxColorEdit* FFontColor;
  QLabel* FUnderlineStyleLabel;
  QComboBox* FUnderlineStyle;
  QLabel* FUnderlineColorLabel;
  TdxColorEdit* FUnderlineColor;
  QLabel* FEffectsLabel;
  QCheckBox* FStrikethrough;
  QCheckBox* FDoubleStrikethrough;
  QCheckBox* FUnderlineWordsOnly;
  QCheckBox* FSuperscript;
  QCheckBox* FSubscript;
  QCheckBox* FAllCaps;
  QCheckBox* FHidden;
  QLabel* FPreviewLabel;
  QLabel* FPreview;
  QLabel* FNote;
  TdxUnderlinePainterHelper FUnderlineHelper;
  std::vector<TdxFontStyleEntry> FStyleEntries;
  std::optional<TdxSupportedFontStyles> FStyleListSource;
  bool FStyleListBuilt = false;
};
