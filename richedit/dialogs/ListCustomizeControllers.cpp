/*
 * Backs the dialogs that customize bulleted, numbered and multilevel lists. The base controller
 * copies the source levels, its setters and those of the derived controllers change the copy
 * selected by the edited index, and ApplyChanges copies the levels back. Bullet symbols come from
 * a preset array shared by the whole program. Number formats take a round trip: EditorTemplate
 * turns the stored form into one with braces, ParseTemplate splits that into characters and level
 * fields, and GetDisplayFormatString builds the stored form again. The remaining functions supply
 * sample texts and start ranges for the number styles.
 */
#include "richedit/dialogs/ListCustomizeControllers.h"

#include <algorithm>
#include <climits>

#include "platform/core/Localizer.h"
#include "platform/core/Math.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

constexpr int32_t kCustomizeCulture = 1033;
constexpr int32_t kFieldCount = 9;

// Raised for a malformed template. It never returns, so ParseTemplate needs no state for broken
// input.
[[noreturn]] void RaiseNumberFormatError() {
  throw EdxRichEditException(platform::GetResourceString(sdxRichEditExceptionThrowInternalException));
}

// The starting presets are kept apart from the array that changes, so that ResetBulletPresets has
// something to restore.
const std::array<TdxSymbolProperties, 6>& InitialBulletPresets() {
  static const std::array<TdxSymbolProperties, 6> presets = {
      TdxSymbolProperties(u'\u00B7', u"Symbol"),    TdxSymbolProperties(u'\u044C', u"Wingdings"),
      TdxSymbolProperties(u'\u0428', u"Wingdings"), TdxSymbolProperties(u'v', u"Wingdings"),
      TdxSymbolProperties(u'o', u"Courier New"),    TdxSymbolProperties(u'\u00A7', u"Wingdings")};
  return presets;
}

}  // namespace

// TdxBulletedListFormController

TdxBulletedListFormController::TdxBulletedListFormController(
    const TdxBaseNumberingListFormControllerParameters& AParameters)
    : FControl(AParameters.Control),
      FSourceLevels(AParameters.Levels),
      FEditedLevelIndex(AParameters.LevelIndex) {
  // Copies every level, not just the edited one, so the user can switch levels and edit several
  // before anything reaches the source.
  for (int32_t i = 0; i < FSourceLevels->Count(); ++i) {
    auto* source = dynamic_cast<TdxListLevel*>(FSourceLevels->GetItem(i));
    auto* document = source ? source->DocumentModel() : nullptr;
    auto level = std::make_unique<TdxListLevel>(document);
    if (source) level->CopyFrom(*source);
    // A copy is added even where the source is not a TdxListLevel, which keeps index i the same in
    // both collections; ApplyChanges pairs them by it.
    FEditedLevels.Add(std::move(level));
  }
  // With nine levels an index of 12 becomes 8 and -1 becomes 0. The inner max keeps the upper
  // bound from falling below 0 for an empty list, as std::clamp requires.
  FEditedLevelIndex = std::clamp(FEditedLevelIndex, 0, std::max(0, FEditedLevels.Count() - 1));
}

TdxBulletedListFormController::~TdxBulletedListFormController() = default;

void TdxBulletedListFormController::SetEditedLevelIndex(int32_t AValue) {
  // An index outside the copies is ignored and the previous level stays selected, because
  // EditedLevel does not check the index itself.
  if (AValue >= 0 && AValue < FEditedLevels.Count()) FEditedLevelIndex = AValue;
}

TdxListLevel& TdxBulletedListFormController::EditedLevel() const {
  return *static_cast<TdxListLevel*>(FEditedLevels.GetItem(FEditedLevelIndex));
}

String TdxBulletedListFormController::DisplayFormat() const {
  return EditedLevel().ListLevelProperties()->DisplayFormatString();
}
void TdxBulletedListFormController::SetDisplayFormat(const String& AValue) {
  EditedLevel().ListLevelProperties()->SetDisplayFormatString(AValue);
}
int32_t TdxBulletedListFormController::LeftIndent() const { return EditedLevel().LeftIndent(); }
int32_t TdxBulletedListFormController::FirstLineIndent() const { return EditedLevel().FirstLineIndent(); }
TdxRichEditParagraphFirstLineIndent TdxBulletedListFormController::FirstLineIndentType() const {
  return EditedLevel().FirstLineIndentType();
}

int32_t TdxBulletedListFormController::AlignedAt() const {
  // The number's own position, derived from the two stored indents: a left indent of 720 with a
  // hanging 360 gives 360, and with an indented 360 gives 1080.
  return FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Hanging
             ? LeftIndent() - FirstLineIndent()
             : LeftIndent() + FirstLineIndent();
}

void TdxBulletedListFormController::AssignControllerIndentValues(std::optional<int32_t> AAligned,
                                                                 std::optional<int32_t> AIndent) {
  // When either edit holds no value nothing is written, since the first line indent depends on
  // both.
  if (!AAligned || !AIndent) return;
  TdxListLevel& level = EditedLevel();
  level.SetLeftIndent(*AIndent);
  // The inverse of AlignedAt. Aligned at 360 with an indent of 720 is stored as left 720 and
  // hanging 360; aligned at 1080 it becomes indented 360. The stored first line indent is a
  // distance, and its direction is in the type.
  const int64_t difference = static_cast<int64_t>(*AIndent) - *AAligned;
  if (difference > 0) {
    level.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
    level.SetFirstLineIndent(static_cast<int32_t>(difference));
  } else if (difference < 0) {
    level.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Indented);
    level.SetFirstLineIndent(static_cast<int32_t>(-difference));
  } else {
    level.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::None);
    level.SetFirstLineIndent(0);
  }
}

void TdxBulletedListFormController::ApplyChanges() {
  // Writes all levels back in place, so the source keeps its own level objects. The second bound
  // covers a source that has gained levels since the copies were made.
  for (int32_t i = 0; i < FSourceLevels->Count() && i < FEditedLevels.Count(); ++i)
    if (auto* source = dynamic_cast<TdxListLevel*>(FSourceLevels->GetItem(i)))
      source->CopyFrom(*static_cast<TdxListLevel*>(FEditedLevels.GetItem(i)));
}

// TdxSimpleNumberingListController

TdxSimpleNumberingListController::TdxSimpleNumberingListController(
    const TdxSimpleNumberingListFormControllerParameters& AParameters)
    : TdxBulletedListFormController(AParameters) {
  // Runs after the base constructor has made the copies, so the given start number replaces the
  // one copied from the source, and only in the edited level.
  SetStart(AParameters.StartNumber);
}

TdxListNumberAlignment TdxSimpleNumberingListController::Alignment() const {
  return EditedLevel().ListLevelProperties()->Alignment();
}
void TdxSimpleNumberingListController::SetAlignment(TdxListNumberAlignment AValue) {
  EditedLevel().ListLevelProperties()->SetAlignment(AValue);
}
TdxRichEditNumberingFormat TdxSimpleNumberingListController::Format() const {
  return EditedLevel().ListLevelProperties()->Format();
}
void TdxSimpleNumberingListController::SetFormat(TdxRichEditNumberingFormat AValue) {
  EditedLevel().ListLevelProperties()->SetFormat(AValue);
}
int32_t TdxSimpleNumberingListController::Start() const {
  return EditedLevel().ListLevelProperties()->Start();
}
void TdxSimpleNumberingListController::SetStart(int32_t AValue) {
  EditedLevel().ListLevelProperties()->SetStart(AValue);
}

Char TdxMultiLevelNumberingListFormController::Separator() const {
  return EditedLevel().ListLevelProperties()->Separator();
}
void TdxMultiLevelNumberingListFormController::SetSeparator(Char AValue) {
  EditedLevel().ListLevelProperties()->SetSeparator(AValue);
}

// Any separator other than tab or space, including 0, is item 2. SeparatorOfFollowNumberItem turns
// item 2 back into 0, so another character does not survive the round trip.
int32_t FollowNumberItemOfSeparator(Char ASeparator) {
  if (ASeparator == u'\t') return 0;
  if (ASeparator == u' ') return 1;
  return 2;
}

Char SeparatorOfFollowNumberItem(int32_t AItem) {
  if (AItem == 0) return u'\t';
  if (AItem == 1) return u' ';
  return 0;
}

// Bullets

std::array<TdxSymbolProperties, 6>& BulletPresets() {
  // One array for the whole program, returned by reference: a symbol stored here by
  // PrepareBulletCharacters shows up in later dialogs until ResetBulletPresets is called.
  static std::array<TdxSymbolProperties, 6> presets = InitialBulletPresets();
  return presets;
}

void ResetBulletPresets() { BulletPresets() = InitialBulletPresets(); }

int32_t TdxBulletedListFormHelper::GetActiveSymbolIndex(const TdxSymbolProperties& ASymbol) {
  const auto& presets = BulletPresets();
  // Searched from the end, so of two equal presets the one with the higher index is returned. Both
  // the character and the font must match.
  for (int32_t i = static_cast<int32_t>(presets.size()) - 1; i >= 0; --i)
    if (presets[i].UnicodeChar == ASymbol.UnicodeChar && presets[i].FontName == ASymbol.FontName) return i;
  return -1;
}

TdxSymbolProperties TdxBulletedListFormHelper::SymbolOfLevel(
    const TdxBulletedListFormController& AController) {
  const String format = AController.DisplayFormat();
  // A bullet level keeps its symbol as the first character of its display format; an empty format
  // gives character 0.
  return TdxSymbolProperties(format.empty() ? Char(0) : format[0], AController.EditedLevel().FontName());
}

int32_t TdxBulletedListFormHelper::PrepareBulletCharacters(const TdxBulletedListFormController& AController) {
  const TdxSymbolProperties symbol = SymbolOfLevel(AController);
  int32_t index = GetActiveSymbolIndex(symbol);
  if (index < 0) {
    // A symbol that is not among the presets overwrites the first one, so the dialog can show the
    // level's current bullet as selected.
    BulletPresets()[0] = symbol;
    index = 0;
  }
  return index;
}

void TdxBulletedListFormHelper::ApplySymbol(TdxBulletedListFormController& AController,
                                            const TdxSymbolProperties& ASymbol) {
  AController.SetDisplayFormat(String(1, ASymbol.UnicodeChar));
  AController.CharacterProperties().SetFontName(ASymbol.FontName);
}

// Number formats

String TdxDisplayFormatHelper::EditorTemplate(const String& ADisplayFormat) {
  String result;
  const size_t length = ADisplayFormat.size();
  // "%0:s.%1:s)" becomes "{0}.{1})". A "%" that starts neither a pair nor a field is copied as it
  // is.
  for (size_t i = 0; i < length; ++i) {
    const Char c = ADisplayFormat[i];
    // Tested before the field pattern, so that "%%0:s" is read as a percent sign followed by the
    // text "0:s".
    if (c == u'%' && i + 1 < length && ADisplayFormat[i + 1] == u'%') {
      result += u'%';
      ++i;
    } else if (c == u'%' && i + 3 < length && ADisplayFormat[i + 1] >= u'0' &&
               ADisplayFormat[i + 1] <= u'8' && ADisplayFormat[i + 2] == u':' &&
               (ADisplayFormat[i + 3] == u's' || ADisplayFormat[i + 3] == u'S')) {
      result += u'{';
      result += ADisplayFormat[i + 1];
      result += u'}';
      i += 3;
    } else if (c == u'{' || c == u'}') {
      // Doubled so that the parser reads them as text, not as a field.
      result += c;
      result += c;
    } else {
      result += c;
    }
  }
  return result;
}

TdxNumberFormatItems TdxDisplayFormatHelper::ParseTemplate(const String& ATemplate) {
  enum class TState { Text, OpenBrace, FieldIndex, AfterField, CloseBrace };
  TdxNumberFormatItems items;
  String buffer;
  // Turns the collected text into one item per character. It has to run before a field begins,
  // because the same buffer then collects the field's digits.
  auto flush = [&] {
    for (const Char c : buffer) items.push_back({false, c, -1});
    buffer.clear();
  };
  // For "{0}.{{" the result is field 0, then the characters "." and "{". A brace is literal only
  // when doubled; "{}", a single "}" in the text and a "{" inside a field all raise the error.
  TState state = TState::Text;
  for (const Char c : ATemplate) {
    switch (state) {
      case TState::Text:
      case TState::AfterField:
        // A doubled close brace after a field is text as anywhere else, so that literal braces
        // may follow a number.
        if (c == u'{')
          state = TState::OpenBrace;
        else if (c == u'}')
          state = TState::CloseBrace;
        else {
          buffer += c;
          state = TState::Text;
        }
        break;
      case TState::OpenBrace:
        if (c == u'{') {
          buffer += c;
          state = TState::Text;
        } else if (c == u'}') {
          RaiseNumberFormatError();
        } else {
          flush();
          buffer += c;
          state = TState::FieldIndex;
        }
        break;
      case TState::FieldIndex:
        if (c == u'{') RaiseNumberFormatError();
        if (c == u'}') {
          // Only a whole number 0 to 8 names a level; anything else shows nothing.
          int32_t index = -1;
          // "{3}" gives level 3, while "{12}" and "{x}" are dropped without an error and the text
          // around them stays.
          if (buffer.size() == 1 && buffer[0] >= u'0' && buffer[0] <= u'8') index = buffer[0] - u'0';
          if (index >= 0) items.push_back({true, 0, index});
          buffer.clear();
          state = TState::AfterField;
        } else {
          buffer += c;
        }
        break;
      case TState::CloseBrace:
        if (c != u'}') RaiseNumberFormatError();
        buffer += c;
        state = TState::Text;
        break;
    }
  }
  // A template that ends inside a field or after a single brace is malformed. Only text or a
  // finished field may come last.
  if (state != TState::Text && state != TState::AfterField) RaiseNumberFormatError();
  flush();
  return items;
}

String TdxDisplayFormatHelper::GetDisplayFormatString(const TdxNumberFormatItems& AItems) {
  String result;
  for (const TdxNumberFormatItem& item : AItems) {
    if (item.IsField) {
      // Levels run from 0 to 8, so the index fits the single digit written below; a field outside
      // that range is skipped.
      if (item.LevelIndex < 0 || item.LevelIndex >= kFieldCount) continue;
      result += u'%';
      result += static_cast<Char>(u'0' + item.LevelIndex);
      result += u":s";
    } else if (item.Character == u'%') {
      // Doubled so that EditorTemplate reads it back as a percent sign and not as the start of a
      // field. Braces need no such care in the stored form.
      result += u"%%";
    } else {
      result += item.Character;
    }
  }
  return result;
}

String TdxDisplayFormatHelper::FieldText(const TdxListLevelCollection& ALevels, int32_t ALevelIndex) {
  if (ALevelIndex < 0 || ALevelIndex >= std::min(kFieldCount, ALevels.Count())) return String();
  TdxNumberingListCounters counters;
  // Every level counts from its own start value, so the text shows the first number that level
  // would have. All counters are passed, not just the one asked for.
  for (int32_t i = 0; i < ALevels.Count(); ++i)
    counters.push_back(ALevels.GetItem(i)->ListLevelProperties()->Start());
  // A format with just this one field, such as "%2:s" for level 2, yields the number without the
  // text around it.
  String placeholder = u"%";
  placeholder += static_cast<Char>(u'0' + ALevelIndex);
  placeholder += u":s";
  return TdxNumberingListHelper::FormatNumberText(placeholder, counters, ALevels, false, kCustomizeCulture);
}

int32_t TdxDisplayFormatHelper::IndexOf(const String& AName) {
  // Accepts "F0" to "F8" in either case; "F9", "F10" or any other name gives -1.
  if (AName.size() != 2 || (AName[0] != u'F' && AName[0] != u'f')) return -1;
  if (AName[1] < u'0' || AName[1] > u'8') return -1;
  return AName[1] - u'0';
}

std::vector<TdxNumberStyleItem> NumberStyleItems() {
  std::vector<TdxNumberStyleItem> result;
  for (const TdxRichEditNumberingFormat format :
       TdxOrdinalBasedNumberConverter::GetSupportNumberingFormat()) {
    std::unique_ptr<TdxOrdinalBasedNumberConverter> converter =
        TdxOrdinalBasedNumberConverter::CreateConverter(format, kCustomizeCulture);
    String text;
    // Builds a sample from the numbers 1 to 3: decimal digits first give "1,2,3,", then the last
    // comma becomes a period and two more follow, for "1,2,3...".
    for (int64_t n = 1; n <= 3; ++n) {
      text += converter ? converter->ConvertNumber(n) : String();
      text += u",";
    }
    text.back() = u'.';
    text += u"..";
    result.push_back({format, text});
  }
  return result;
}

std::pair<int32_t, int32_t> NumberStyleStartRange(TdxRichEditNumberingFormat AFormat) {
  std::unique_ptr<TdxOrdinalBasedNumberConverter> converter =
      TdxOrdinalBasedNumberConverter::CreateConverter(AFormat, kCustomizeCulture);
  // A format without a converter sets no limit, so the whole int32_t range is allowed. Otherwise
  // the converter's bounds are cut to that range, since they may be wider.
  if (!converter) return {INT32_MIN, INT32_MAX};
  return {platform::SaturateToInt32(converter->MinValue()), platform::SaturateToInt32(converter->MaxValue())};
}
