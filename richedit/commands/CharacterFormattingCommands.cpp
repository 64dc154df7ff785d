/*
 * Turns button presses, combo box values and shortcuts into character formatting on the selection
 * or the caret. A command's CreateModifier packs the wanted value into a run modifier, and
 * ApplyCharacterModifier decides whether it goes to a range of the piece table or to the caret's
 * input formatting. For display the path runs the other way: GetCurrentPropertyValue asks a
 * modifier to read the runs, and the UI state gets the result as a check mark or a value. The
 * toggles read that check mark back when they execute, so the state must be updated before they
 * run. The end of the code defines the class values and enters them in the command and keyboard
 * tables.
 */
#include "richedit/commands/CharacterFormattingCommands.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Case.h"
#include "platform/text/CharClass.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/editing/ChangeCaseModifiers.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "richedit/model/utils/PredefinedFontSizeCollection.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/RichEditView.h"

// TdxChangeCharacterPropertiesCommandBase

void TdxChangeCharacterPropertiesCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  // The capability option decides when the document has options; otherwise plain editability does,
  // so the command still gets a definite enabled state.
  if (TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities())
    ApplyEditableCapabilityToUIState(AState, capabilities->CharacterFormatting());
  else
    AState.SetEnabled(IsEditable());
  // Comes after both branches because SetEnabled above overwrites the enabled state, and would
  // undo a restriction set earlier.
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

// Null when there is no view, or the view has no caret; callers test the result before they use
// it.
TdxInputPosition* TdxChangeCharacterPropertiesCommandBase::CaretInputPosition() const {
  TdxRichEditView* view = ActiveView();
  TdxCaretPosition* caret = view ? view->CaretPosition() : nullptr;
  return caret ? caret->GetInputPosition() : nullptr;
}

// Three cases. A non-empty range is formatted and a caret reset is requested. A caret before a
// paragraph's mark changes the input formatting alone. A caret at the mark formats the mark as
// well. For a paragraph at position 10 with Length 5, the mark is at 14: a caret at 12 touches no
// text, while a caret at 14 formats 14 to 15 and then the caret.
TdxDocumentModelChangeActions TdxChangeCharacterPropertiesCommandBase::ApplyCharacterModifier(
    int32_t AStartLogPosition, int32_t AEndLogPosition, TdxRunPropertyModifierBase& AModifier) {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (pieceTable == nullptr) return {};
  // An end before the start counts as empty too, so a negative length is not passed to the piece
  // table.
  if (AEndLogPosition - AStartLogPosition > 0) {
    pieceTable->ApplyCharacterFormatting(AStartLogPosition, AEndLogPosition - AStartLogPosition, AModifier);
    return TdxDocumentModelChangeActions{TdxDocumentModelChangeAction::ResetCaretInputPositionFormatting};
  }
  // Paragraph length includes the mark, hence the - 1 in the test below.
  const TdxParagraph* paragraph =
      pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(AStartLogPosition));
  if (AStartLogPosition == paragraph->LogPosition() + paragraph->Length() - 1) {
    // Formatting the mark reports a reset of the caret's input formatting, which would throw
    // away what the next step gives the caret; a reset that was already due stays.
    TdxDocumentModelDeferredChanges* deferred = GetDocumentModel()->DeferredChanges();
    // Must be read before the mark is formatted: afterwards a reset that was already due could not
    // be told from the one this call adds.
    const bool resetBefore = deferred && deferred->ChangeActions().Contains(
                                             TdxDocumentModelChangeAction::ResetCaretInputPositionFormatting);
    // Length 1 covers just the mark.
    pieceTable->ApplyCharacterFormatting(AStartLogPosition, 1, AModifier);
    // Fetched again, so that the test below looks at the object in place after the formatting,
    // even if there was none before it.
    deferred = GetDocumentModel()->DeferredChanges();
    if (deferred && !resetBefore) {
      // The flags are edited in a local value, so the removal takes effect only through
      // SetChangeActions.
      TdxDocumentModelChangeActions actions = deferred->ChangeActions();
      actions.Exclude(TdxDocumentModelChangeAction::ResetCaretInputPositionFormatting);
      deferred->SetChangeActions(actions);
    }
  }
  // Follows the mark formatting, so the caret's new formatting is the last thing written. The case
  // commands override this step with an empty body.
  ModifyCaretInputPosition(AModifier);
  // No reset is asked for here: it would discard the input formatting that was just set.
  return {};
}

// TdxChangeCharacterFormattingCommandBase<T>

template <typename T>
TdxDocumentModelChangeActions TdxChangeCharacterFormattingCommandBase<T>::ModifyDocumentModelCore(
    const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd, IdxCommandUIState& AState) {
  // The value is fixed at this point from the state, once per call, and the modifier lives until
  // the call returns. A derived CreateModifier may raise an error here, before the document is
  // touched.
  const std::unique_ptr<TdxRunPropertyModifier<T>> modifier = CreateModifier(AState);
  return this->ApplyCharacterModifier(AStart.LogPosition(), AEnd.LogPosition(), *modifier);
}

// The cast is unchecked. It holds because the modifier that arrives here was made by this class's
// CreateModifier, which returns a modifier of the same T. ApplyCharacterModifier takes the untyped
// base so that the case commands, which have no T, can share it.
template <typename T>
void TdxChangeCharacterFormattingCommandBase<T>::ModifyCaretInputPosition(
    TdxRunPropertyModifierBase& AModifier) {
  if (TdxInputPosition* position = this->CaretInputPosition())
    static_cast<TdxRunPropertyModifier<T>&>(AModifier).ModifyInputPosition(*position);
}

// The result tells whether the runs agree, and AValue carries the value found. Both the display
// path and the value commands' test for "already has it" go through here.
template <typename T>
bool TdxChangeCharacterFormattingCommandBase<T>::ObtainRunsPropertyValue(
    int32_t AStart, int32_t ALength, T& AValue, const TdxRunPropertyModifier<T>& AModifier) const {
  // An empty range reads the character at its position.
  return AModifier.ObtainRunsPropertyValue(this->GetActivePieceTable(), AStart, std::max(ALength, 1), AValue);
}

// A false result does not mean that AValue is empty: once the first item is read, AValue keeps
// that item's value, and the colour commands depend on this. With a bold item followed by a plain
// one, AValue is true and the result is false. Without a piece table AValue is left as the caller
// set it.
template <typename T>
bool TdxChangeCharacterFormattingCommandBase<T>::GetCurrentPropertyValue(T& AValue) {
  TdxPieceTable* pieceTable = this->GetActivePieceTable();
  if (pieceTable == nullptr) return false;
  // The modifier is needed here just to read, but CreateModifier wants a state. The default state
  // must therefore be one that the command's own CreateModifier accepts, or showing the current
  // value would already raise the internal error.
  const IdxCommandUIStatePtr state = this->CreateDefaultCommandUIState();
  const std::unique_ptr<TdxRunPropertyModifier<T>> modifier = CreateModifier(*state);
  const std::vector<TdxSelectionItem*> items = this->GetSelectionItems();
  // With no items the loop is skipped: the result is true and AValue stays as passed in.
  for (size_t i = 0; i < items.size(); ++i) {
    const int32_t start = this->CalculateStartPosition(*items[i], false).LogPosition();
    const int32_t end = this->CalculateEndPosition(*items[i], false).LogPosition();
    // The caret's input formatting stands in only when the empty item is the sole one. An empty
    // item among several is read as the character at its position.
    if (items.size() == 1 && end - start <= 0) {
      if (TdxInputPosition* position = this->CaretInputPosition()) {
        AValue = modifier->GetInputPositionPropertyValue(*position);
        return true;
      }
      // Without a caret the text at the position stands for it.
      ObtainRunsPropertyValue(start, 1, AValue, *modifier);
      // The answer of the read is ignored because a single character cannot be mixed.
      return true;
    }
    T value{};
    // Length 0 from an empty item becomes 1 inside ObtainRunsPropertyValue.
    const bool same = ObtainRunsPropertyValue(start, std::max(end - start, 0), value, *modifier);
    // Stored before the mixed test below, so the caller gets the first item's value even when that
    // item's own runs differ.
    if (i == 0) AValue = value;
    if (!same) return false;
    // Equality is left to the modifier, so each property type decides what counts as the same
    // value. Later items are compared with the first item, not with their neighbour.
    if (i > 0 && !modifier->IsValueEquals(value, AValue)) return false;
  }
  return true;
}

// TdxToggleChangeCharacterFormattingCommandBase<T>

template <typename T>
bool TdxToggleChangeCharacterFormattingCommandBase<T>::IsChecked() {
  // A mixed selection is unchecked even if its first run has the value, because the agreement is
  // tested first. Pressing the button then gives the value to the whole selection.
  T value{};
  return this->GetCurrentPropertyValue(value) && IsCheckedValue(value);
}

// The check mark set here is also input: CreateModifier reads it on execution to choose between
// setting and removing the value. IsChecked does not depend on AState, since it reads through a
// fresh default state.
template <typename T>
void TdxToggleChangeCharacterFormattingCommandBase<T>::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxChangeCharacterFormattingCommandBase<T>::UpdateUIStateCore(AState);
  AState.SetChecked(IsChecked());
}

// The template bodies live in this source file, so other files can link only against the types
// instantiated here. A command over a new T needs its own line, and a toggle needs one in both
// groups.
template class TdxChangeCharacterFormattingCommandBase<bool>;
template class TdxChangeCharacterFormattingCommandBase<TdxRichEditUnderlineType>;
template class TdxChangeCharacterFormattingCommandBase<TdxRichEditStrikeoutType>;
template class TdxChangeCharacterFormattingCommandBase<TdxCharacterFormattingScript>;
template class TdxChangeCharacterFormattingCommandBase<String>;
template class TdxChangeCharacterFormattingCommandBase<float>;
template class TdxChangeCharacterFormattingCommandBase<TdxAlphaColor>;
template class TdxChangeCharacterFormattingCommandBase<int32_t>;
template class TdxToggleChangeCharacterFormattingCommandBase<bool>;
template class TdxToggleChangeCharacterFormattingCommandBase<TdxRichEditUnderlineType>;
template class TdxToggleChangeCharacterFormattingCommandBase<TdxRichEditStrikeoutType>;
template class TdxToggleChangeCharacterFormattingCommandBase<TdxCharacterFormattingScript>;

// The toggles

namespace {

// Takes the direct character formatting and the character style off runs and off the caret's
// input formatting. Its value: the run carries neither.
class TdxRunClearCharacterFormattingModifier : public TdxRunPropertyModifier<bool> {
 public:
  // The value true stands for "cleared"; the methods below do not consult it when they change a
  // run.
  TdxRunClearCharacterFormattingModifier() : TdxRunPropertyModifier(true) {}
  void ModifyTextRun(TdxTextRunBase* ARun, int32_t) override {
    // Dropping the use flags makes the run take these properties from its styles again. The style
    // index is reset as well, because a character style left in place would still show through.
    ARun->CharacterProperties()->ResetAllUse();
    ARun->SetCharacterStyleIndex(0);
  }
  // Both conditions are needed: a run without direct formatting may still look different through
  // its character style.
  bool GetRunPropertyValue(TdxTextRunBase* ARun) const override {
    return ARun->CharacterStyleIndex() == 0 &&
           ARun->CharacterProperties()->Info().Options() == TdxCharacterFormattingOptions::EmptyOptions();
  }
  bool GetInputPositionPropertyValue(const TdxInputPosition& APos) const override {
    return APos.CharacterStyleIndex() == 0;
  }

 protected:
  // The caret's counterpart of ModifyTextRun: empty options mean that no property is set directly,
  // and index 0 is the same style index the runs get.
  void ModifyInputPositionCore(TdxInputPosition& APos) override {
    APos.CharacterFormatting().SetOptions(TdxCharacterFormattingOptions::EmptyOptions());
    APos.SetCharacterStyleIndex(0);
  }
};

}  // namespace

// The state is not read, so this does not toggle: a second press clears again and brings nothing
// back.
std::unique_ptr<TdxRunPropertyModifier<bool>> TdxClearFormattingCommand::CreateModifier(IdxCommandUIState&) {
  return std::make_unique<TdxRunClearCharacterFormattingModifier>();
}

// Checked is what the selection shows now, so the modifier gets the opposite. Half-bold text is
// unchecked and becomes all bold; the next press finds it checked and takes bold off.
std::unique_ptr<TdxRunPropertyModifier<bool>> TdxToggleFontBoldCommand::CreateModifier(
    IdxCommandUIState& AState) {
  return std::make_unique<TdxRunFontBoldModifier>(!AState.Checked());
}

std::unique_ptr<TdxRunPropertyModifier<bool>> TdxToggleFontItalicCommand::CreateModifier(
    IdxCommandUIState& AState) {
  return std::make_unique<TdxRunFontItalicModifier>(!AState.Checked());
}

// The check compares the exact type, so switching kinds takes one press: on text with a single
// underline the double button is unchecked and sets Double directly, without passing through None.
std::unique_ptr<TdxRunPropertyModifier<TdxRichEditUnderlineType>>
TdxToggleFontUnderlineCommandBase::CreateModifier(IdxCommandUIState& AState) {
  return std::make_unique<TdxRunFontUnderlineTypeModifier>(AState.Checked() ? TdxRichEditUnderlineType::None
                                                                            : GetUnderlineType());
}

// Single and double strikeout share one property, so setting one replaces the other. A checked
// button sets None.
std::unique_ptr<TdxRunPropertyModifier<TdxRichEditStrikeoutType>>
TdxToggleFontStrikeoutCommandBase::CreateModifier(IdxCommandUIState& AState) {
  return std::make_unique<TdxRunFontStrikeoutTypeModifier>(AState.Checked() ? TdxRichEditStrikeoutType::None
                                                                            : GetStrikeoutType());
}

// Superscript and subscript exclude each other in the same way: pressing subscript on superscript
// text goes straight to Subscript, and pressing it again gives Normal.
std::unique_ptr<TdxRunPropertyModifier<TdxCharacterFormattingScript>>
TdxToggleFontScriptCommandBase::CreateModifier(IdxCommandUIState& AState) {
  return std::make_unique<TdxRunScriptModifier>(AState.Checked() ? TdxCharacterFormattingScript::Normal
                                                                 : GetScript());
}

// The value commands

template <typename T>
IdxCommandUIStatePtr TdxChangeCharacterValueCommandBase<T>::CreateDefaultCommandUIState() {
  // StateValue accepts only a value-based state of the same T, and GetCurrentPropertyValue passes
  // this default state to CreateModifier, so a plain state would fail even when the command is
  // merely updated.
  return std::make_shared<TdxDefaultValueBasedCommandUIState<T>>();
}

// The test is made per selection item, so one item may be skipped while another is changed. A
// range wholly at 12 points that is set to 12 returns no actions; a range of 12 and 14 reads as
// mixed and is formatted. An empty range skips the test and goes on to the caret.
template <typename T>
TdxDocumentModelChangeActions TdxChangeCharacterValueCommandBase<T>::ModifyDocumentModelCore(
    const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd, IdxCommandUIState& AState) {
  const int32_t length = AEnd.LogPosition() - AStart.LogPosition();
  if (length > 0) {
    const std::unique_ptr<TdxRunPropertyModifier<T>> modifier = this->CreateModifier(AState);
    T value{};
    // Agreement alone is not enough, as the common value must also be the new one. The comparison
    // uses the modifier's NewValue and not the state's value, because a modifier may adjust what
    // it is given, as the size modifier does.
    if (this->ObtainRunsPropertyValue(AStart.LogPosition(), length, value, *modifier) &&
        modifier->IsValueEquals(value, modifier->NewValue()))
      return {};
  }
  return TdxChangeCharacterFormattingCommandBase<T>::ModifyDocumentModelCore(AStart, AEnd, AState);
}

// The cast yields null for a plain state or for one of another value type. The error call has to
// leave the method by throwing, since the next line uses the pointer.
template <typename T>
T TdxChangeCharacterValueCommandBase<T>::StateValue(IdxCommandUIState& AState) {
  auto* state = dynamic_cast<IdxValueBasedCommandUIState<T>*>(&AState);
  if (state == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return state->Value();
}

template class TdxChangeCharacterValueCommandBase<String>;
template class TdxChangeCharacterValueCommandBase<float>;
template class TdxChangeCharacterValueCommandBase<TdxAlphaColor>;

// A mixed selection gives String() and not the first run's name, even though
// GetCurrentPropertyValue has written that name to value.
void TdxChangeFontNameCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxChangeCharacterValueCommandBase::UpdateUIStateCore(AState);
  // A state without a matching value is passed over quietly here; it is on execution that
  // StateValue refuses it.
  if (auto* state = dynamic_cast<IdxValueBasedCommandUIState<String>*>(&AState)) {
    String value;
    state->SetValue(GetCurrentPropertyValue(value) ? value : String());
  }
}

std::unique_ptr<TdxRunPropertyModifier<String>> TdxChangeFontNameCommand::CreateModifier(
    IdxCommandUIState& AState) {
  return std::make_unique<TdxRunFontNamePropertyModifier>(StateValue(AState));
}

void TdxChangeFontSizeCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxChangeCharacterValueCommandBase::UpdateUIStateCore(AState);
  if (auto* state = dynamic_cast<IdxValueBasedCommandUIState<float>*>(&AState)) {
    float value = 0;
    // CreateModifier looks for exactly this -1. The float comparison there is reliable because the
    // mark is assigned and not calculated. Runs of 10 and 12 points give -1, and a uniform 12
    // gives 12.
    state->SetValue(GetCurrentPropertyValue(value) ? value : -1.0f);
  }
}

std::unique_ptr<TdxRunPropertyModifier<float>> TdxChangeFontSizeCommand::CreateModifier(
    IdxCommandUIState& AState) {
  // Read through StateValue, so a state of the wrong kind raises the error before the mixed mark
  // is considered.
  float value = StateValue(AState);
  if (value == -1.0f) value = 0;  // the mixed mark: the modifier's validation makes it the smallest size
  return std::make_unique<TdxRunFontSizePropertyModifier>(value);
}

void TdxChangeFontColorCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxChangeCharacterValueCommandBase::UpdateUIStateCore(AState);
  if (auto* state = dynamic_cast<IdxValueBasedCommandUIState<TdxAlphaColor>*>(&AState)) {
    // Remains 0 if nothing could be read, for instance without a piece table.
    TdxAlphaColor value = 0;
    // The result is ignored on purpose of display: on a mixed selection value already holds the
    // first run's colour, and that is what the state shows.
    GetCurrentPropertyValue(value);
    state->SetValue(value);
  }
}

// This choice of modifier also decides which colour the inherited UpdateUIStateCore shows, because
// the reading goes through CreateModifier as well.
std::unique_ptr<TdxRunPropertyModifier<TdxAlphaColor>> TdxChangeFontColorCommand::CreateModifier(
    IdxCommandUIState& AState) {
  return std::make_unique<TdxRunFontColorPropertyModifier>(StateValue(AState));
}

std::unique_ptr<TdxRunPropertyModifier<TdxAlphaColor>> TdxChangeFontBackColorCommand::CreateModifier(
    IdxCommandUIState& AState) {
  return std::make_unique<TdxRunBackColorModifier>(StateValue(AState));
}

// TdxChangeFontBackColorByMouseCommand

TdxChangeFontBackColorByMouseCommand::TdxChangeFontBackColorByMouseCommand(IdxRichEditControl* AControl)
    : TdxRichEditCommand(AControl), FCommand(std::make_unique<TdxChangeFontBackColorCommand>(AControl)) {}

IdxCommandUIStatePtr TdxChangeFontBackColorByMouseCommand::CreateDefaultCommandUIState() {
  // Has to carry a TdxAlphaColor, as the wrapped highlight command writes its colour into this
  // state and leaves other kinds without one.
  return std::make_shared<TdxDefaultValueBasedCommandUIState<TdxAlphaColor>>();
}

void TdxChangeFontBackColorByMouseCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  // Enabled state and colour both come from the owned highlight command, so the two cannot show
  // different things.
  FCommand->UpdateUIState(AState);
}

void TdxChangeFontBackColorByMouseCommand::ForceExecute(IdxCommandUIState&) { CheckExecutedAtUIThread(); }

// The size steps

const TdxPredefinedFontSizeCollection& TdxFontSizeStepCommandBase::PredefinedFontSizes() const {
  // Built on the first call and kept until the program ends, so a reference to it stays valid
  // after this method returns.
  static const TdxPredefinedFontSizeCollection defaultSizes;
  IdxInnerControl* inner = GetInnerControl();
  const TdxPredefinedFontSizeCollection* sizes = inner ? inner->PredefinedFontSizes() : nullptr;
  // The result refers to the control's own list and is not a copy, so it must not be kept beyond
  // the control.
  return sizes ? *sizes : defaultSizes;
}

// Steps along the predefined sizes. The state is ignored and no "already has it" test applies,
// since a step is relative to the size each run has.
std::unique_ptr<TdxRunPropertyModifier<int32_t>> TdxIncreaseFontSizeCommand::CreateModifier(
    IdxCommandUIState&) {
  return std::make_unique<TdxRunIncreaseFontSizeModifier>(PredefinedFontSizes());
}

std::unique_ptr<TdxRunPropertyModifier<int32_t>> TdxDecreaseFontSizeCommand::CreateModifier(
    IdxCommandUIState&) {
  return std::make_unique<TdxRunDecreaseFontSizeModifier>(PredefinedFontSizes());
}

// Takes no size list, unlike the increase command: this step does not depend on the control's
// predefined sizes.
std::unique_ptr<TdxRunPropertyModifier<int32_t>> TdxIncrementFontSizeCommand::CreateModifier(
    IdxCommandUIState&) {
  return std::make_unique<TdxRunIncrementFontSizeModifier>();
}

std::unique_ptr<TdxRunPropertyModifier<int32_t>> TdxDecrementFontSizeCommand::CreateModifier(
    IdxCommandUIState&) {
  return std::make_unique<TdxRunDecrementFontSizeModifier>();
}

// The case commands

TdxDocumentModelChangeActions TdxChangeCaseCommandBase::ModifyDocumentModelCore(
    const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd, IdxCommandUIState&) {
  // Returning early avoids applying a modifier that would alter nothing. An empty range also ends
  // here, so the caret branch of ApplyCharacterModifier, with its formatting of the paragraph
  // mark, is not reached by the case commands.
  if (!ChangesRange(AStart.LogPosition(), AEnd.LogPosition() - AStart.LogPosition())) return {};
  const std::unique_ptr<TdxRunPropertyModifierBase> modifier = CreateModifier();
  return ApplyCharacterModifier(AStart.LogPosition(), AEnd.LogPosition(), *modifier);
}

// Tries the conversion on each text run's selected part and stops at the first difference. With
// runs at 10 (length 5) and 15 (length 6) and a range from 12 of length 5, end is 17: the first
// run is tested from 2 to 5 and the second from 0 to 2.
bool TdxChangeCaseCommandBase::ChangesRange(int32_t AStart, int32_t ALength) const {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (pieceTable == nullptr || ALength <= 0) return false;
  const std::unique_ptr<TdxRunInfo> info = pieceTable->FindRunInfo(AStart, ALength);
  const int32_t end = AStart + ALength;
  // The first run may begin before the range, so the walk starts from the run's own position and
  // not from AStart.
  int32_t runStart = info->Start().RunStartLogPosition();
  for (int32_t i = info->Start().RunIndex(); i <= info->End().RunIndex(); ++i) {
    TdxTextRunBase* run = pieceTable->Runs()->GetItem(i);
    const int32_t runLength = run->Length();
    // Other kinds of run have no text to convert. They are skipped here, but their length still
    // counts below.
    if (dynamic_cast<TdxTextRun*>(run) != nullptr) {
      // Only the characters inside the range count: the ones around it keep their case.
      const int32_t from = std::max(0, AStart - runStart);
      const int32_t to = std::min(runLength, end - runStart);
      // The inner max guards the length: a run that starts exactly at end gives to = 0 and so an
      // empty text, which the next test ignores.
      const String text = run->GetTextFast(pieceTable->TextBuffer()).substr(from, std::max(0, to - from));
      // An all-caps run counts even if its stored text would stay the same, because its look
      // changes. ConvertText must predict what the command's modifier writes; if the two drift
      // apart, real changes are skipped here.
      if (!text.empty() && (run->AllCaps() || ConvertText(text) != text)) return true;
    }
    // Advances for every run, text or not; otherwise the offsets of the runs after a skipped one
    // would be wrong.
    runStart += runLength;
  }
  return false;
}

String TdxMakeTextUpperCaseCommand::ConvertText(const String& AText) const {
  return platform::text::AnsiUpperCase(AText);
}

String TdxMakeTextLowerCaseCommand::ConvertText(const String& AText) const {
  return platform::text::AnsiLowerCase(AText);
}

// Toggling changes every letter.
String TdxToggleTextCaseCommand::ConvertText(const String& AText) const {
  String result = AText;
  // One branch per character, so a letter just lowered is not raised again. Characters that are
  // neither upper nor lower case stay: "aB1" becomes "Ab1".
  for (Char& c : result)
    if (platform::text::IsUpper(c))
      c = platform::text::ToLower(c);
    else if (platform::text::IsLower(c))
      c = platform::text::ToUpper(c);
  return result;
}

// Pairs with ConvertText above, which only tests for a change; this modifier does the rewriting. A
// change to one needs the same change to the other, and so for the other case commands.
std::unique_ptr<TdxRunPropertyModifierBase> TdxMakeTextUpperCaseCommand::CreateModifier() {
  return std::make_unique<TdxRunMakeUpperCaseModifier>();
}

std::unique_ptr<TdxRunPropertyModifierBase> TdxMakeTextLowerCaseCommand::CreateModifier() {
  return std::make_unique<TdxRunMakeLowerCaseModifier>();
}

std::unique_ptr<TdxRunPropertyModifierBase> TdxToggleTextCaseCommand::CreateModifier() {
  return std::make_unique<TdxRunToggleCaseModifier>();
}

// The class values

#define OFFICE_CHARACTER_CLASS(AClass, AId, ACaption, ADescription, AImage)                    \
  const TdxCommandClass& AClass::ClassInfo() {                                                 \
    static const TdxCommandClass info =                                                        \
        MakeCommandClass<AClass>(TdxRichEditCommandId::AId, &ACaption, &ADescription, AImage); \
    return info;                                                                               \
  }

// Each use defines one ClassInfo with a static value, built on first call, whose address stays
// valid for the registry. The second argument is the name of the command id and need not match the
// class: TdxChangeFontColorCommand uses ChangeFontForeColor. Commands without an image pass
// String().
OFFICE_CHARACTER_CLASS(TdxToggleFontBoldCommand, ToggleFontBold, sdxRichEditCommandToggleFontBoldMenuCaption,
                       sdxRichEditCommandToggleFontBoldDescription, u"Format\\Bold.png")
OFFICE_CHARACTER_CLASS(TdxToggleFontItalicCommand, ToggleFontItalic,
                       sdxRichEditCommandToggleFontItalicMenuCaption,
                       sdxRichEditCommandToggleFontItalicDescription, u"Format\\Italic.png")
OFFICE_CHARACTER_CLASS(TdxToggleFontUnderlineCommand, ToggleFontUnderline,
                       sdxRichEditCommandToggleFontUnderlineMenuCaption,
                       sdxRichEditCommandToggleFontUnderlineDescription, u"Format\\Underline.png")
OFFICE_CHARACTER_CLASS(TdxToggleFontDoubleUnderlineCommand, ToggleFontDoubleUnderline,
                       sdxRichEditCommandToggleFontDoubleUnderlineMenuCaption,
                       sdxRichEditCommandToggleFontDoubleUnderlineDescription, u"Format\\UnderlineDouble.png")
OFFICE_CHARACTER_CLASS(TdxToggleFontStrikeoutCommand, ToggleFontStrikeout,
                       sdxRichEditCommandToggleFontStrikeoutMenuCaption,
                       sdxRichEditCommandToggleFontStrikeoutDescription, u"Format\\Strikeout.png")
OFFICE_CHARACTER_CLASS(TdxToggleFontDoubleStrikeoutCommand, ToggleFontDoubleStrikeout,
                       sdxRichEditCommandToggleFontDoubleStrikeoutMenuCaption,
                       sdxRichEditCommandToggleFontDoubleStrikeoutDescription, u"Format\\StrikeoutDouble.png")
OFFICE_CHARACTER_CLASS(TdxToggleFontSuperscriptCommand, ToggleFontSuperscript,
                       sdxRichEditCommandFontSuperscriptMenuCaption,
                       sdxRichEditCommandFontSuperscriptDescription, u"Format\\Superscript.png")
OFFICE_CHARACTER_CLASS(TdxToggleFontSubscriptCommand, ToggleFontSubscript,
                       sdxRichEditCommandFontSubscriptMenuCaption, sdxRichEditCommandFontSubscriptDescription,
                       u"Format\\Subscript.png")
OFFICE_CHARACTER_CLASS(TdxChangeFontNameCommand, ChangeFontName, sdxRichEditCommandChangeFontNameMenuCaption,
                       sdxRichEditCommandChangeFontNameDescription, u"Format\\ChangeFontStyle.png")
OFFICE_CHARACTER_CLASS(TdxChangeFontSizeCommand, ChangeFontSize, sdxRichEditCommandChangeFontSizeMenuCaption,
                       sdxRichEditCommandChangeFontSizeDescription, u"Format\\FontSize.png")
OFFICE_CHARACTER_CLASS(TdxChangeFontColorCommand, ChangeFontForeColor,
                       sdxRichEditCommandChangeFontColorMenuCaption,
                       sdxRichEditCommandChangeFontColorDescription, u"Rich Edit\\FontColor.png")
OFFICE_CHARACTER_CLASS(TdxChangeFontBackColorCommand, ChangeFontBackColor,
                       sdxRichEditCommandHighlightTextMenuCaption, sdxRichEditCommandHighlightTextDescription,
                       u"Rich Edit\\Highlight.png")
OFFICE_CHARACTER_CLASS(TdxIncreaseFontSizeCommand, IncreaseFontSize,
                       sdxRichEditCommandIncreaseFontSizeMenuCaption,
                       sdxRichEditCommandIncreaseFontSizeDescription, u"Format\\FontSizeIncrease.png")
OFFICE_CHARACTER_CLASS(TdxDecreaseFontSizeCommand, DecreaseFontSize,
                       sdxRichEditCommandDecreaseFontSizeMenuCaption,
                       sdxRichEditCommandDecreaseFontSizeDescription, u"Format\\FontSizeDecrease.png")
OFFICE_CHARACTER_CLASS(TdxIncrementFontSizeCommand, IncrementFontSize,
                       sdxRichEditCommandIncrementFontSizeMenuCaption,
                       sdxRichEditCommandIncrementFontSizeDescription, String())
OFFICE_CHARACTER_CLASS(TdxDecrementFontSizeCommand, DecrementFontSize,
                       sdxRichEditCommandDecrementFontSizeMenuCaption,
                       sdxRichEditCommandDecrementFontSizeDescription, String())
OFFICE_CHARACTER_CLASS(TdxChangeTextCasePlaceholderCommand, ChangeTextCasePlaceholder,
                       sdxRichEditCommandChangeTextCaseMenuCaption,
                       sdxRichEditCommandChangeTextCaseDescription, String())
OFFICE_CHARACTER_CLASS(TdxMakeTextUpperCaseCommand, MakeTextUpperCase,
                       sdxRichEditCommandMakeTextUpperCaseMenuCaption,
                       sdxRichEditCommandMakeTextUpperCaseDescription, String())
OFFICE_CHARACTER_CLASS(TdxMakeTextLowerCaseCommand, MakeTextLowerCase,
                       sdxRichEditCommandMakeTextLowerCaseMenuCaption,
                       sdxRichEditCommandMakeTextLowerCaseDescription, String())
OFFICE_CHARACTER_CLASS(TdxToggleTextCaseCommand, ToggleTextCase, sdxRichEditCommandToggleTextCaseMenuCaption,
                       sdxRichEditCommandToggleTextCaseDescription, String())
OFFICE_CHARACTER_CLASS(TdxClearFormattingCommand, ClearFormatting,
                       sdxRichEditCommandClearFormattingMenuCaption,
                       sdxRichEditCommandClearFormattingDescription, u"Actions\\ClearFormatting.png")
#undef OFFICE_CHARACTER_CLASS

const TdxCommandClass& TdxChangeFontBackColorByMouseCommand::ClassInfo() {
  // Written out by hand because the macro requires an id and text resources, and this command has
  // none of them. It is also left out of the registration list below.
  static const TdxCommandClass info =
      MakeCommandClass<TdxChangeFontBackColorByMouseCommand>(TdxRichEditCommandIdNone, nullptr, nullptr);
  return info;
}

// Registration

namespace {

// With both arguments false the result is the empty set, meaning no modifier key.
TShiftState CharacterShortcutShift(bool AShift, bool ACtrl) {
  TShiftState result;
  if (AShift) result.Include(TShiftStateItem::ssShift);
  if (ACtrl) result.Include(TShiftStateItem::ssCtrl);
  return result;
}

// The window system's codes of the period, comma, equals and bracket keys.
constexpr uint16_t CharacterKeyPeriod = 190;
constexpr uint16_t CharacterKeyComma = 188;
constexpr uint16_t CharacterKeyEquals = 187;
constexpr uint16_t CharacterKeyRightBracket = 221;
constexpr uint16_t CharacterKeyLeftBracket = 219;
constexpr uint16_t CharacterKeySpace = 32;

}  // namespace

// A new command has to be added to this list to enter the command table; defining its ClassInfo is
// not enough. A shortcut is a separate, optional step below, and several commands, such as
// strikeout and the case commands, get none here.
void RegisterCharacterFormattingCommands() {
  for (const TdxCommandClass* commandClass : {
           &TdxToggleFontBoldCommand::ClassInfo(),
           &TdxToggleFontItalicCommand::ClassInfo(),
           &TdxToggleFontUnderlineCommand::ClassInfo(),
           &TdxToggleFontDoubleUnderlineCommand::ClassInfo(),
           &TdxToggleFontStrikeoutCommand::ClassInfo(),
           &TdxToggleFontDoubleStrikeoutCommand::ClassInfo(),
           &TdxToggleFontSuperscriptCommand::ClassInfo(),
           &TdxToggleFontSubscriptCommand::ClassInfo(),
           &TdxChangeFontNameCommand::ClassInfo(),
           &TdxChangeFontSizeCommand::ClassInfo(),
           &TdxChangeFontColorCommand::ClassInfo(),
           &TdxChangeFontBackColorCommand::ClassInfo(),
           &TdxIncreaseFontSizeCommand::ClassInfo(),
           &TdxDecreaseFontSizeCommand::ClassInfo(),
           &TdxIncrementFontSizeCommand::ClassInfo(),
           &TdxDecrementFontSizeCommand::ClassInfo(),
           &TdxChangeTextCasePlaceholderCommand::ClassInfo(),
           &TdxMakeTextUpperCaseCommand::ClassInfo(),
           &TdxMakeTextLowerCaseCommand::ClassInfo(),
           &TdxToggleTextCaseCommand::ClassInfo(),
           &TdxClearFormattingCommand::ClassInfo(),
       })
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);

  const TdxKeyboardTableKind table = TdxKeyboardTableKind::Main;
  const TShiftState ctrl = CharacterShortcutShift(/*AShift=*/false, /*ACtrl=*/true);
  const TShiftState ctrlShift = CharacterShortcutShift(/*AShift=*/true, /*ACtrl=*/true);
  // Letters are registered by character, the remaining shortcuts by key code.
  TdxControlCommandRegistry::RegisterKeyCharCommand(table, u'B', ctrl, TdxToggleFontBoldCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCharCommand(table, u'I', ctrl,
                                                    TdxToggleFontItalicCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCharCommand(table, u'U', ctrl,
                                                    TdxToggleFontUnderlineCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCharCommand(table, u'D', ctrlShift,
                                                    TdxToggleFontDoubleUnderlineCommand::ClassInfo());
  // The key code names the key and not the character typed, so it stays the same while Shift is
  // held, when many layouts produce another character.
  TdxControlCommandRegistry::RegisterKeyCommand(table, CharacterKeyPeriod, ctrlShift,
                                                TdxIncreaseFontSizeCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCommand(table, CharacterKeyComma, ctrlShift,
                                                TdxDecreaseFontSizeCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCommand(table, CharacterKeyRightBracket, ctrl,
                                                TdxIncrementFontSizeCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCommand(table, CharacterKeyLeftBracket, ctrl,
                                                TdxDecrementFontSizeCommand::ClassInfo());
  // Superscript and subscript share the equals key and differ only by Shift, so the two shift
  // states must stay distinct.
  TdxControlCommandRegistry::RegisterKeyCommand(table, CharacterKeyEquals, ctrlShift,
                                                TdxToggleFontSuperscriptCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCommand(table, CharacterKeyEquals, ctrl,
                                                TdxToggleFontSubscriptCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCommand(table, CharacterKeySpace, ctrl,
                                                TdxClearFormattingCommand::ClassInfo());
}
