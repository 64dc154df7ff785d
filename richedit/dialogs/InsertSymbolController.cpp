/*
 * Puts one chosen character into the document, or hands it to a callback, and reads the character
 * code typed for it. The controller holds the character and font that the form may change;
 * ApplyChanges builds a symbol from their current values and gives it either to the callback or to
 * InsertSymbol. InsertSymbol first settles where the character goes, then inserts and formats it
 * inside one model update.
 */
#include "richedit/dialogs/InsertSymbolController.h"

#include "platform/core/FormatSettings.h"
#include "richedit/commands/InsertCommands.h"
#include "richedit/control/KeyboardHandler.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/FontPropertiesModifier.h"
#include "richedit/view/RichEditControlInterfaces.h"

bool InsertSymbol(IdxRichEditControl& AControl, const TdxSymbolProperties& ASymbol) {
  TdxDocumentModel* model = AControl.DocumentModel();
  if (model == nullptr || AControl.ReadOnly()) return false;
  // A selected text box takes the symbol where it takes a typed letter (the end of its text, or of
  // the text it shows); a selected picture or shape has it after its anchor, as every insertion.
  if (IsSelectedObjectClosedToText(*model)) {
    auto* selection = static_cast<TdxSelection*>(model->Selection());
    const int32_t beside = selection->NormalizedEnd();
    model->BeginUpdate();
    selection->ClearMultiSelection();
    selection->SetStart(beside);
    selection->SetEnd(beside);
    model->EndUpdate();
  } else if (!PrepareSelectionForTyping(*model, /*AEditable=*/true, AControl.GetInnerControl())) {
    return false;
  }
  TdxInsertTextCoreCommand insert(&AControl, String(1, ASymbol.UnicodeChar));
  if (!insert.CanExecute()) return false;
  // One model update is one history transaction: the character and its font are one undo step.
  model->BeginUpdate();
  try {
    auto* selection = static_cast<TdxSelection*>(model->Selection());
    // Taken before the insertion, since the new character will stand here and its font is applied
    // at this position afterwards.
    const int32_t start = selection->NormalizedStart();
    insert.Execute();
    // With an empty font name the character keeps the formatting the insertion gave it.
    if (!ASymbol.FontName.empty()) {
      TdxMergedCharacterProperties font;
      font.MutableInfo().SetFontName(ASymbol.FontName);
      // Only the font name is marked as used, so the modifier carries no other formatting.
      font.MutableOptions().SetValue(TdxRichEditUsedCharacterFormattingOption::UseFontName, true);
      TdxFontPropertiesModifier modifier(font);
      static_cast<TdxPieceTable*>(selection->PieceTable())->ApplyCharacterFormatting(start, 1, modifier);
    }
  } catch (...) {
    // Closes the update before passing the exception on, so that BeginUpdate still has its
    // EndUpdate.
    model->EndUpdate();
    throw;
  }
  model->EndUpdate();
  return true;
}

TdxRichEditInsertSymbolController::TdxRichEditInsertSymbolController(IdxRichEditControl* AControl,
                                                                     const TdxSymbolProperties& ASymbol,
                                                                     TApplyChanges AOnApplyChanges)
    : FontName(ASymbol.FontName),
      UnicodeChar(ASymbol.UnicodeChar),
      FControl(AControl),
      FOnApplyChanges(std::move(AOnApplyChanges)) {}

void TdxRichEditInsertSymbolController::ApplyChanges() {
  const TdxSymbolProperties symbol(UnicodeChar, FontName);
  if (FOnApplyChanges) {
    FOnApplyChanges(symbol);
    return;
  }
  if (FControl != nullptr) InsertSymbol(*FControl, symbol);
}

bool IsCharacterCodeKey(Char AKey) { return (AKey >= u'0' && AKey <= u'9') || AKey == u'\b'; }

int32_t CharacterCodeOfText(const String& AText) {
  // Nine digits reach at most 999999999, which fits int32_t. "0065" gives 65, while a sign, a
  // space or a tenth digit gives -1.
  if (AText.empty() || AText.size() > 9) return -1;
  for (const Char c : AText)
    if (c < u'0' || c > u'9') return -1;
  int32_t value = -1;
  return platform::TryStrToInt(AText, value) ? value : -1;
}
