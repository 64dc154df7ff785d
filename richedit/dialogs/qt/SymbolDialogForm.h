#pragma once

#include "richedit/dialogs/InsertSymbolController.h"
#include "richedit/dialogs/qt/DialogForm.h"

class QLabel;
class QLineEdit;
class TdxRichEditFontNameComboBox;
class TdxSymbolGrid;

// The symbol dialog: a character grid of one font and the character's decimal code; OK or a
// double click inserts the character (or hands it to the caller).
class TdxRichEditSymbolDialogForm : public TdxRichEditCustomDialogForm {
 public:
  TdxRichEditSymbolDialogForm(QWidget* AOwner, IdxRichEditControl* AControl,
                              const TdxSymbolProperties& ASymbol,
                              TdxRichEditInsertSymbolController::TApplyChanges AOnApplyChanges,
                              TdxRichEditDocumentUnit AUnit);

  TdxRichEditInsertSymbolController* Controller() const {
    return static_cast<TdxRichEditInsertSymbolController*>(TdxRichEditCustomDialogForm::Controller());
  }
  TdxRichEditFontNameComboBox* FontBox() const { return FFont; }
  TdxSymbolGrid* Grid() const { return FGrid; }
  QLineEdit* CodeEdit() const { return FCode; }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  QLabel* FFontLabel;
  TdxRichEditFontNameComboBox* FFont;
  TdxSymbolGrid* FGrid;
  QLabel* FCodeLabel;
  QLineEdit* FCode;
};
