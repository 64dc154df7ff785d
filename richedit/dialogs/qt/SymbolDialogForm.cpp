#include "richedit/dialogs/qt/SymbolDialogForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ui/qt/SymbolGrid.h"
#include "richedit/control/qt/FontNameComboBox.h"
#include "richedit/dialogs/DialogTexts.h"

TdxRichEditSymbolDialogForm::TdxRichEditSymbolDialogForm(
    QWidget* AOwner, IdxRichEditControl* AControl, const TdxSymbolProperties& ASymbol,
    TdxRichEditInsertSymbolController::TApplyChanges AOnApplyChanges, TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  root->addLayout(top);
  FFont = new TdxRichEditFontNameComboBox(this);
  FFont->SetFontPreviewVisible(false);
  FFontLabel = CreateLabel(this, FFont);
  top->addWidget(FFontLabel);
  top->addWidget(FFont, 1);
  FGrid = new TdxSymbolGrid(this);
  root->addWidget(FGrid, 1);
  auto* bottom = new QHBoxLayout();
  root->addLayout(bottom);
  FCode = new QLineEdit(this);
  FCodeLabel = CreateLabel(this, FCode);
  bottom->addWidget(FCodeLabel);
  bottom->addWidget(FCode);
  bottom->addStretch(1);
  AddOkCancelButtons(root);

  SetController(
      std::make_unique<TdxRichEditInsertSymbolController>(AControl, ASymbol, std::move(AOnApplyChanges)));
  Initialize(AControl, AUnit);
}

void TdxRichEditSymbolDialogForm::ApplyLocalization() {
  setWindowTitle(ToQString(platform::GetResourceString(sdxRichEditSymbolDialogForm)));
  FFontLabel->setText(ToQString(platform::GetResourceString(sdxRichEditSymbolDialogFont)));
  FCodeLabel->setText(ToQString(platform::GetResourceString(sdxRichEditSymbolDialogCharacterCode)));
}

void TdxRichEditSymbolDialogForm::InitializeForm() {
  FFont->LoadFontNames();
  AcceptOnlyCharacters(FCode, [](QChar AChar) { return IsCharacterCodeKey(AChar.unicode()); });
  connect(FFont, &QComboBox::currentTextChanged, this, [this](const QString& AName) {
    if (IsUpdating()) return;
    FGrid->SetFontName(AName);
    Controller()->FontName = FromQString(AName);
    Controller()->UnicodeChar = FGrid->SelectedCharacter();
    UpdateForm();
  });
  FGrid->OnSelectionChanged = [this] {
    if (IsUpdating()) return;
    Controller()->UnicodeChar = FGrid->SelectedCharacter();
    UpdateForm();
  };
  FGrid->OnPicked = [this] {
    if (OnOk()) accept();
  };
  connect(FCode, &QLineEdit::textEdited, this, [this](const QString& AText) {
    const int32_t code = CharacterCodeOfText(FromQString(AText));
    // A code the font has no character for is ignored: the earlier character stays chosen.
    if (code <= 0 || !FGrid->ContainsCharacter(code)) return;
    Controller()->UnicodeChar = static_cast<Char>(code);
    FGrid->SetSelectedCharacter(static_cast<char16_t>(code));
  });
}

void TdxRichEditSymbolDialogForm::UpdateFormCore() {
  const QString font = ToQString(Controller()->FontName);
  if (FFont->currentText() != font) FFont->SetFontName(font);
  if (FGrid->FontName() != font) FGrid->SetFontName(font);
  FGrid->SetSelectedCharacter(Controller()->UnicodeChar);
  const QString code = QString::number(static_cast<int>(FGrid->SelectedCharacter()));
  if (FCode->text() != code) FCode->setText(code);
}

bool TdxRichEditSymbolDialogForm::OnOk() {
  Controller()->ApplyChanges();
  return true;
}
