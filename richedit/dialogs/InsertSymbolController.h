#pragma once

#include <functional>

#include "richedit/dialogs/FormController.h"
#include "richedit/model/editing/DialogParameters.h"

class IdxRichEditControl;

// Inserts a character in a font at the selection as one undoable edit; false when the control does
// not accept the edit (read-only, protected), in which case nothing changes.
bool InsertSymbol(IdxRichEditControl& AControl, const TdxSymbolProperties& ASymbol);

// The symbol dialog's choice: a character and its font. Without a callback OK inserts it at the
// selection; with one (the bullet dialog) it is handed back and nothing is inserted.
class TdxRichEditInsertSymbolController : public TdxFormController {
 public:
  using TApplyChanges = std::function<void(const TdxSymbolProperties&)>;

  TdxRichEditInsertSymbolController(IdxRichEditControl* AControl, const TdxSymbolProperties& ASymbol,
                                    TApplyChanges AOnApplyChanges = nullptr);

  void ApplyChanges() override;

  IdxRichEditControl* Control() const { return FControl; }
  String FontName;
  Char UnicodeChar;

 private:
  IdxRichEditControl* FControl;  // not owned
  TApplyChanges FOnApplyChanges;
};

// The code edit takes only the digits and Backspace.
bool IsCharacterCodeKey(Char AKey);
// The code typed: the number, or -1 when the text is not one.
int32_t CharacterCodeOfText(const String& AText);
