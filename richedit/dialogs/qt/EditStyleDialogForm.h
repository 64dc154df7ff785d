#pragma once

#include <array>
#include <memory>
#include <vector>

#include "richedit/dialogs/qt/DialogForm.h"
#include "richedit/model/formatting/CharacterProperties.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TdxDocumentModel;
class TdxEditStyleFormController;
class TdxParagraphStyle;
class TdxStyleBase;

// The style editing dialog: name, parent and following style, a formatting bar (font, size, bold,
// italic, underline; for paragraph styles alignment, spacing and indent steps), the Format menu's
// font, paragraph and tabs dialogs, and a preview of the sample paragraph. Every edit goes to a
// copy of the style; OK checks the name and writes the copy back as one undo step.
class TdxRichEditEditStyleDialogForm : public TdxRichEditCustomDialogForm {
 public:
  TdxRichEditEditStyleDialogForm(QWidget* AOwner, IdxRichEditControl* AControl, TdxDocumentModel& AModel,
                                 TdxStyleBase& AStyle, bool AIsParagraphStyle, int32_t AParagraphIndex,
                                 TdxRichEditDocumentUnit AUnit);
  ~TdxRichEditEditStyleDialogForm() override;

  TdxEditStyleFormController* Controller() const;
  QLineEdit* NameEdit() const { return FName; }
  QComboBox* ParentBox() const { return FParent; }
  QComboBox* NextStyleBox() const { return FNextStyle; }
  QComboBox* FontNameBox() const { return FFontName; }
  QComboBox* FontSizeBox() const { return FFontSize; }
  QToolButton* BoldButton() const { return FBold; }
  QToolButton* ItalicButton() const { return FItalic; }
  QToolButton* UnderlineButton() const { return FUnderline; }
  // Left, center, right, justify.
  QToolButton* AlignmentButton(size_t AIndex) const { return FAlignments.at(AIndex); }
  QToolButton* IncreaseSpacingButton() const { return FIncreaseSpacing; }
  QToolButton* DecreaseSpacingButton() const { return FDecreaseSpacing; }
  QToolButton* IncreaseIndentButton() const { return FIncreaseIndent; }
  QToolButton* DecreaseIndentButton() const { return FDecreaseIndent; }
  QPushButton* FormatButton() const { return FFormat; }
  QLabel* Preview() const { return FPreview; }

  // The Format menu's items: each opens its dialog on the style's properties and keeps what OK
  // changed.
  void EditFont();
  void EditParagraph();
  void EditTabs();

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  // Sets one character property on the style's copy through AChange, then shows it.
  void ChangeCharacters(TdxRichEditUsedCharacterFormattingOption AOption,
                        const std::function<void(TdxCharacterFormattingInfo&)>& AChange);
  void ChangeAlignment(size_t AIndex);
  void UpdatePreview();

  std::unique_ptr<TdxDocumentModel> FIntermediateModel;
  TdxDocumentModel& FModel;
  bool FIsParagraphStyle;
  std::vector<TdxStyleBase*> FParentStyles;          // index 0: none
  std::vector<TdxParagraphStyle*> FFollowingStyles;  // the document's
  QLabel* FNameLabel;
  QLineEdit* FName;
  QLabel* FParentLabel;
  QComboBox* FParent;
  QLabel* FNextStyleLabel;
  QComboBox* FNextStyle;
  QLabel* FFontNameLabel;
  QComboBox* FFontName;
  QLabel* FFontSizeLabel;
  QComboBox* FFontSize;
  QToolButton* FBold;
  QToolButton* FItalic;
  QToolButton* FUnderline;
  std::array<QToolButton*, 4> FAlignments{};
  QToolButton* FIncreaseSpacing;
  QToolButton* FDecreaseSpacing;
  QToolButton* FIncreaseIndent;
  QToolButton* FDecreaseIndent;
  QPushButton* FFormat;
  QMenu* FFormatMenu;
  QLabel* FPreview;
};
