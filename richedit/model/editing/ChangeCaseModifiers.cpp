#include "richedit/model/editing/ChangeCaseModifiers.h"

#include "platform/text/Case.h"
#include "platform/text/CharClass.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/formatting/CharacterProperties.h"

// History items

namespace {
void ApplyTextChanged(TdxSimplePieceTable& APieceTable, int32_t ARunIndex) {
  using A = TdxDocumentModelChangeAction;
  APieceTable.ApplyChangesCore({A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout,
                                A::RaiseContentChanged, A::ResetUncheckedIntervals},
                               ARunIndex, ARunIndex);
}
}  // namespace

void TdxTextRunChangeCaseHistoryItem::RedoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxTextRunBase* run = pieceTable->Runs()->GetItem(FRunIndex);
  if (FNewStartIndex < 0) {
    FOldStartIndex = run->StartIndex();
    const String text = ChangeCase(run->GetTextFast(pieceTable->TextBuffer()), run->AllCaps());
    FNewStartIndex = pieceTable->TextBuffer().Length();
    pieceTable->TextBuffer().Append(text);
  }
  run->SetStartIndex(FNewStartIndex);
  // Typing must not lengthen a run whose characters now lie elsewhere in the buffer.
  DocumentModel()->ResetMerging();
  ApplyTextChanged(*pieceTable, FRunIndex);
}

void TdxTextRunChangeCaseHistoryItem::UndoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  pieceTable->Runs()->GetItem(FRunIndex)->SetStartIndex(FOldStartIndex);
  DocumentModel()->ResetMerging();
  ApplyTextChanged(*pieceTable, FRunIndex);
}

String TdxTextRunMakeUpperCaseHistoryItem::ChangeCase(const String& AText, bool) const {
  return platform::text::AnsiUpperCase(AText);
}

String TdxTextRunMakeLowerCaseHistoryItem::ChangeCase(const String& AText, bool) const {
  return platform::text::AnsiLowerCase(AText);
}

String TdxTextRunToggleCaseHistoryItem::ChangeCase(const String& AText, bool AAllCaps) const {
  // Under all caps every letter shows as a capital, so toggling can only make capitals small.
  String result = AText;
  for (Char& c : result) {
    if (platform::text::IsUpper(c))
      c = platform::text::ToLower(c);
    else if (!AAllCaps && platform::text::IsLower(c))
      c = platform::text::ToUpper(c);
  }
  return result;
}

// Modifiers

namespace {
// Whether the run shows within its innermost field: the code of a field that shows its result is
// hidden, and so is the result of one that shows its code.
bool ChangeCaseRunVisibleInField(const TdxSimplePieceTable& APieceTable, int32_t ARunIndex) {
  const TdxField* field = APieceTable.FindFieldByRunIndex(ARunIndex);
  if (!field) return true;
  if (field->IsCodeView())
    return !(field->Result().Start() <= ARunIndex && ARunIndex < field->Result().End());
  return !(field->Code().Start() < ARunIndex && ARunIndex < field->Code().End());
}
}  // namespace

void TdxRunChangeCaseModifierBase::ModifyTextRun(TdxTextRunBase* ARun, int32_t ARunIndex) {
  const auto* text = dynamic_cast<const TdxTextRun*>(ARun);
  if (!text || text->IsFieldMarkRun()) return;
  const TdxSimplePieceTable& pieceTable = *ARun->SimplePieceTable();
  if (!pieceTable.VisibleTextFilter()->IsRunVisible(ARunIndex) ||
      !ChangeCaseRunVisibleInField(pieceTable, ARunIndex))
    return;
  ChangeRunCase(ARun, ARunIndex);
}

void TdxRunChangeCaseModifierBase::ChangeRunCase(TdxTextRunBase* ARun, int32_t ARunIndex) {
  TdxSimplePieceTable* pieceTable = ARun->SimplePieceTable();
  std::unique_ptr<TdxTextRunChangeCaseHistoryItem> item = CreateHistoryItem(pieceTable, ARunIndex);
  // A run that already reads so keeps its characters: no undo step for a text that stays.
  const String text = ARun->GetTextFast(pieceTable->TextBuffer());
  if (item->ConvertedText(text, ARun->AllCaps()) != text)
    pieceTable->DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
  TdxCharacterProperties& properties = *ARun->CharacterProperties();
  if (properties.UseAllCaps()) properties.ResetUse(TdxRichEditUsedCharacterFormattingOption::UseAllCaps);
  if (ARun->AllCaps()) properties.SetAllCaps(false);
}

std::unique_ptr<TdxTextRunChangeCaseHistoryItem> TdxRunMakeUpperCaseModifier::CreateHistoryItem(
    TdxSimplePieceTable* APieceTable, int32_t ARunIndex) {
  auto item = std::make_unique<TdxTextRunMakeUpperCaseHistoryItem>(APieceTable);
  item->SetRunIndex(ARunIndex);
  return item;
}

std::unique_ptr<TdxTextRunChangeCaseHistoryItem> TdxRunMakeLowerCaseModifier::CreateHistoryItem(
    TdxSimplePieceTable* APieceTable, int32_t ARunIndex) {
  auto item = std::make_unique<TdxTextRunMakeLowerCaseHistoryItem>(APieceTable);
  item->SetRunIndex(ARunIndex);
  return item;
}

std::unique_ptr<TdxTextRunChangeCaseHistoryItem> TdxRunToggleCaseModifier::CreateHistoryItem(
    TdxSimplePieceTable* APieceTable, int32_t ARunIndex) {
  auto item = std::make_unique<TdxTextRunToggleCaseHistoryItem>(APieceTable);
  item->SetRunIndex(ARunIndex);
  return item;
}
