/*
 * Implements the formatting objects of the API for characters, paragraphs and tabs. Setters take
 * an optional value: nullopt goes to Reset and anything else to RawSet, and the class behind these
 * two calls decides where the change lands. Simple objects write straight to the model's
 * properties. Range objects edit a merged snapshot taken in the constructor, and Apply later
 * carries it through a modifier to the runs or paragraphs of the range. Styles and tabs of a range
 * bypass the snapshot and are written at once.
 */
#include "richedit/api/NativeProperties.h"

#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "richedit/api/ApiErrors.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/api/NativeStyles.h"
#include "richedit/api/NativeSubDocument.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/TabFormattingInfoModifier.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

using TCharOption = TdxRichEditUsedCharacterFormattingOption;
using TParaOption = TdxRichEditUsedParagraphFormattingOption;

}  // namespace

// Character properties

template <typename T>
void TdxNativeCharacterPropertiesBase::Write(TOption AOption, const std::optional<T>& AValue,
                                             void (IdxCharacterProperties::*ASetter)(T)) {
  // No value means that the property should stop being set here, which is different from setting
  // it to false or zero.
  if (!AValue) {
    Reset(CharacterOptionMask(AOption));
    return;
  }
  const T value = *AValue;
  // The setter travels as a callable so that each class can choose its target: the simple
  // properties run it on the model object, the range properties on their snapshot. Both run it
  // before RawSet returns, so capturing the local value by reference works.
  RawSet(AOption, [&](IdxCharacterProperties& ATarget) { (ATarget.*ASetter)(value); });
}

std::optional<bool> TdxNativeCharacterPropertiesBase::AllCaps() const {
  // A property's getter and setter must name the same option, since the range form marks a written
  // value as set through that option alone. The pairs below follow this pattern.
  return Read<bool>(TOption::UseAllCaps, [](const TdxCharacterFormattingInfo& I) { return I.AllCaps(); });
}
void TdxNativeCharacterPropertiesBase::SetAllCaps(std::optional<bool> AValue) {
  Write(TOption::UseAllCaps, AValue, &IdxCharacterProperties::SetAllCaps);
}
std::optional<TdxAlphaColor> TdxNativeCharacterPropertiesBase::BackColor() const {
  return Read<TdxAlphaColor>(TOption::UseBackColor,
                             [](const TdxCharacterFormattingInfo& I) { return I.BackColor(); });
}
void TdxNativeCharacterPropertiesBase::SetBackColor(std::optional<TdxAlphaColor> AValue) {
  Write(TOption::UseBackColor, AValue, &IdxCharacterProperties::SetBackColor);
}
std::optional<bool> TdxNativeCharacterPropertiesBase::Bold() const {
  return Read<bool>(TOption::UseFontBold, [](const TdxCharacterFormattingInfo& I) { return I.FontBold(); });
}
void TdxNativeCharacterPropertiesBase::SetBold(std::optional<bool> AValue) {
  Write(TOption::UseFontBold, AValue, &IdxCharacterProperties::SetFontBold);
}
std::optional<String> TdxNativeCharacterPropertiesBase::FontName() const {
  return Read<String>(TOption::UseFontName, [](const TdxCharacterFormattingInfo& I) { return I.FontName(); });
}
void TdxNativeCharacterPropertiesBase::SetFontName(const std::optional<String>& AValue) {
  // Does the work of Write by hand, because Write accepts only setters that take exactly the
  // optional's value type by value.
  if (!AValue) {
    Reset(CharacterOptionMask(TOption::UseFontName));
    return;
  }
  RawSet(TOption::UseFontName, [&](IdxCharacterProperties& ATarget) { ATarget.SetFontName(*AValue); });
}
std::optional<float> TdxNativeCharacterPropertiesBase::FontSize() const {
  return Read<float>(TOption::UseDoubleFontSize, [](const TdxCharacterFormattingInfo& I) {
    // The model counts half points: a stored 21 reads as 10.5. Dividing after the cast to float
    // keeps the half.
    return static_cast<float>(I.DoubleFontSize()) / 2;
  });
}
void TdxNativeCharacterPropertiesBase::SetFontSize(std::optional<float> AValue) {
  if (!AValue) {
    Reset(CharacterOptionMask(TOption::UseDoubleFontSize));
    return;
  }
  // Sizes finer than half a point are cut, not rounded: 10.3 doubles to 20.6, is stored as 20 and
  // reads back as 10.
  const double doubled = std::trunc(static_cast<double>(*AValue) * 2);
  // Checked while still a double, because converting NaN, an infinity or a number beyond int32_t
  // to an integer is undefined behaviour. The message shows the size as passed in, not the doubled
  // one.
  if (!std::isfinite(doubled) || doubled < 0 || doubled > INT32_MAX)
    TdxRichEditExceptions::RaiseInvalidValue(u"FontSize",
                                             platform::Format(u"%g", {static_cast<double>(*AValue)}));
  const int32_t value = static_cast<int32_t>(doubled);
  RawSet(TOption::UseDoubleFontSize,
         [&](IdxCharacterProperties& ATarget) { ATarget.SetDoubleFontSize(value); });
}
std::optional<TdxAlphaColor> TdxNativeCharacterPropertiesBase::ForeColor() const {
  return Read<TdxAlphaColor>(TOption::UseForeColor,
                             [](const TdxCharacterFormattingInfo& I) { return I.ForeColor(); });
}
void TdxNativeCharacterPropertiesBase::SetForeColor(std::optional<TdxAlphaColor> AValue) {
  Write(TOption::UseForeColor, AValue, &IdxCharacterProperties::SetForeColor);
}
std::optional<bool> TdxNativeCharacterPropertiesBase::Hidden() const {
  return Read<bool>(TOption::UseHidden, [](const TdxCharacterFormattingInfo& I) { return I.Hidden(); });
}
void TdxNativeCharacterPropertiesBase::SetHidden(std::optional<bool> AValue) {
  Write(TOption::UseHidden, AValue, &IdxCharacterProperties::SetHidden);
}
std::optional<bool> TdxNativeCharacterPropertiesBase::Italic() const {
  return Read<bool>(TOption::UseFontItalic,
                    [](const TdxCharacterFormattingInfo& I) { return I.FontItalic(); });
}
void TdxNativeCharacterPropertiesBase::SetItalic(std::optional<bool> AValue) {
  Write(TOption::UseFontItalic, AValue, &IdxCharacterProperties::SetFontItalic);
}
std::optional<TdxRichEditStrikeoutType> TdxNativeCharacterPropertiesBase::Strikeout() const {
  return Read<TdxRichEditStrikeoutType>(
      TOption::UseFontStrikeoutType,
      [](const TdxCharacterFormattingInfo& I) { return I.FontStrikeoutType(); });
}
void TdxNativeCharacterPropertiesBase::SetStrikeout(std::optional<TdxRichEditStrikeoutType> AValue) {
  Write(TOption::UseFontStrikeoutType, AValue, &IdxCharacterProperties::SetFontStrikeoutType);
}
std::optional<TdxAlphaColor> TdxNativeCharacterPropertiesBase::StrikeoutColor() const {
  return Read<TdxAlphaColor>(TOption::UseStrikeoutColor,
                             [](const TdxCharacterFormattingInfo& I) { return I.StrikeoutColor(); });
}
void TdxNativeCharacterPropertiesBase::SetStrikeoutColor(std::optional<TdxAlphaColor> AValue) {
  Write(TOption::UseStrikeoutColor, AValue, &IdxCharacterProperties::SetStrikeoutColor);
}
std::optional<bool> TdxNativeCharacterPropertiesBase::Subscript() const {
  // Subscript and superscript are two views of one script value, so at most one of them is true. A
  // superscript gives false here, not nullopt.
  return Read<bool>(TOption::UseScript, [](const TdxCharacterFormattingInfo& I) {
    return I.Script() == TdxCharacterFormattingScript::Subscript;
  });
}
std::optional<bool> TdxNativeCharacterPropertiesBase::Superscript() const {
  return Read<bool>(TOption::UseScript, [](const TdxCharacterFormattingInfo& I) {
    return I.Script() == TdxCharacterFormattingScript::Superscript;
  });
}
void TdxNativeCharacterPropertiesBase::SetSubscript(std::optional<bool> AValue) {
  // The option is shared, so passing nullopt clears a superscript as well.
  if (!AValue) return Reset(CharacterOptionMask(TOption::UseScript));
  // False only takes a subscript (or a mix) back to normal: a superscript stays.
  if (!*AValue && Subscript() == std::optional<bool>(false)) return;
  // Setting true replaces a superscript, since the script holds one value at a time.
  const TdxCharacterFormattingScript script =
      *AValue ? TdxCharacterFormattingScript::Subscript : TdxCharacterFormattingScript::Normal;
  RawSet(TOption::UseScript, [&](IdxCharacterProperties& ATarget) { ATarget.SetScript(script); });
}
void TdxNativeCharacterPropertiesBase::SetSuperscript(std::optional<bool> AValue) {
  if (!AValue) return Reset(CharacterOptionMask(TOption::UseScript));
  // The mirror of SetSubscript: with a subscript in force, Superscript() is already false, so
  // passing false returns here and the subscript stays.
  if (!*AValue && Superscript() == std::optional<bool>(false)) return;
  const TdxCharacterFormattingScript script =
      *AValue ? TdxCharacterFormattingScript::Superscript : TdxCharacterFormattingScript::Normal;
  RawSet(TOption::UseScript, [&](IdxCharacterProperties& ATarget) { ATarget.SetScript(script); });
}
std::optional<TdxRichEditUnderlineType> TdxNativeCharacterPropertiesBase::Underline() const {
  return Read<TdxRichEditUnderlineType>(
      TOption::UseFontUnderlineType,
      [](const TdxCharacterFormattingInfo& I) { return I.FontUnderlineType(); });
}
void TdxNativeCharacterPropertiesBase::SetUnderline(std::optional<TdxRichEditUnderlineType> AValue) {
  Write(TOption::UseFontUnderlineType, AValue, &IdxCharacterProperties::SetFontUnderlineType);
}
std::optional<TdxAlphaColor> TdxNativeCharacterPropertiesBase::UnderlineColor() const {
  return Read<TdxAlphaColor>(TOption::UseUnderlineColor,
                             [](const TdxCharacterFormattingInfo& I) { return I.UnderlineColor(); });
}
void TdxNativeCharacterPropertiesBase::SetUnderlineColor(std::optional<TdxAlphaColor> AValue) {
  Write(TOption::UseUnderlineColor, AValue, &IdxCharacterProperties::SetUnderlineColor);
}

void TdxNativeSimpleCharacterProperties::Reset(TdxUsedCharacterFormattingOptions AMask) {
  // Takes effect in the model at once; there is no Apply step for these properties.
  FProperties->ResetUse(AMask);
}

void TdxNativeSimpleCharacterProperties::RawSet(TOption,
                                                const std::function<void(IdxCharacterProperties&)>& ASetter) {
  // The option argument goes unused, as the setter is called on the model's own property object
  // and not on a snapshot whose flags need care.
  ASetter(*FProperties);
}

// Default formatting refuses a reset, whether of everything or by mask. A setter that is given
// nullopt ends in the masked form.
void TdxNativeDefaultCharacterProperties::Reset() { RaiseCantResetDefaultProperties(); }
void TdxNativeDefaultCharacterProperties::Reset(TdxUsedCharacterFormattingOptions) {
  RaiseCantResetDefaultProperties();
}

// The range modifier

TdxNativeApiFontPropertiesModifier::TdxNativeApiFontPropertiesModifier(
    const TdxMergedCharacterProperties* ANewValue, TdxUsedCharacterFormattingOptions AResetOptions)
    : TdxFontPropertiesModifier(ANewValue ? TdxMergedCharacterProperties(*ANewValue)
                                          : TdxMergedCharacterProperties()),
      FResetOptions(AResetOptions) {}

// Strips properties first and writes values second. The other way round, a property that was reset
// and then given a new value would lose that value again.
void TdxNativeApiFontPropertiesModifier::ModifyTextRun(TdxTextRunBase* ARun, int32_t ARunIndex) {
  TdxCharacterProperties& properties = *ARun->CharacterProperties();
  // FResetOptions holds the options to keep, so its complement is what has to go. With MaskAll, as
  // the reading modifier in the constructor has it, no known option is removed.
  const auto removed = static_cast<TdxUsedCharacterFormattingOptions>(~FResetOptions);
  if (removed != 0) properties.ResetUse(removed);
  TdxFontPropertiesModifier::ModifyTextRun(ARun, ARunIndex);
  // The font modifier leaves the two colours of the font dialog's hidden part alone.
  const TdxCharacterFormattingInfo& info = NewValue()->Info();
  const TdxCharacterFormattingOptions& options = NewValue()->Options();
  // A colour is written only when its option is on. In a range with mixed back colours the option
  // is off, and each run keeps its own.
  if (options.GetValue(TCharOption::UseBackColor)) properties.SetBackColor(info.BackColor());
  if (options.GetValue(TCharOption::UseStrikeoutColor)) properties.SetStrikeoutColor(info.StrikeoutColor());
}

// Pairs the merged values with the run's own option flags. When bold comes from the run's style,
// the info says bold but the option is off, so the range reports no value for it.
std::unique_ptr<TdxMergedCharacterProperties> TdxNativeApiFontPropertiesModifier::GetRunPropertyValue(
    TdxTextRunBase* ARun) const {
  // Only what the run carries itself is in force: a property from its style has no value.
  return std::make_unique<TdxMergedCharacterProperties>(ARun->MergedCharacterFormatting(),
                                                        ARun->CharacterProperties()->Info().Options());
}

std::unique_ptr<TdxMergedCharacterProperties> TdxNativeApiFontPropertiesModifier::Merge(
    const std::unique_ptr<TdxMergedCharacterProperties>& ALeftValue,
    const std::unique_ptr<TdxMergedCharacterProperties>& ARightValue) const {
  const TdxCharacterFormattingInfo& left = ALeftValue->Info();
  const TdxCharacterFormattingInfo& right = ARightValue->Info();
  const TdxCharacterFormattingOptions& leftOptions = ALeftValue->Options();
  const TdxCharacterFormattingOptions& rightOptions = ARightValue->Options();
  // The result starts from the left options and can only lose some. Runs of 10, 10 and 12 points,
  // merged from left to right, keep the size in the first step and lose it in the second. A
  // further run of 10 cannot bring it back, since the left side no longer has the option.
  TdxCharacterFormattingOptions options = leftOptions;
  // An option survives if both sides set it and the values agree. A formatting property left out
  // of the list below would keep the left side's flag and could pass for uniform when it is not.
  auto keep = [&](TCharOption AOption, bool AEqual) {
    options.SetValue(AOption, leftOptions.GetValue(AOption) && rightOptions.GetValue(AOption) && AEqual);
  };
  keep(TCharOption::UseFontName, left.FontName() == right.FontName());
  keep(TCharOption::UseDoubleFontSize, left.DoubleFontSize() == right.DoubleFontSize());
  keep(TCharOption::UseFontBold, left.FontBold() == right.FontBold());
  keep(TCharOption::UseFontItalic, left.FontItalic() == right.FontItalic());
  keep(TCharOption::UseFontStrikeoutType, left.FontStrikeoutType() == right.FontStrikeoutType());
  keep(TCharOption::UseFontUnderlineType, left.FontUnderlineType() == right.FontUnderlineType());
  keep(TCharOption::UseAllCaps, left.AllCaps() == right.AllCaps());
  keep(TCharOption::UseForeColor, left.ForeColor() == right.ForeColor());
  keep(TCharOption::UseBackColor, left.BackColor() == right.BackColor());
  keep(TCharOption::UseUnderlineColor, left.UnderlineColor() == right.UnderlineColor());
  keep(TCharOption::UseStrikeoutColor, left.StrikeoutColor() == right.StrikeoutColor());
  keep(TCharOption::UseUnderlineWordsOnly, left.UnderlineWordsOnly() == right.UnderlineWordsOnly());
  keep(TCharOption::UseStrikeoutWordsOnly, left.StrikeoutWordsOnly() == right.StrikeoutWordsOnly());
  keep(TCharOption::UseScript, left.Script() == right.Script());
  keep(TCharOption::UseHidden, left.Hidden() == right.Hidden());
  // The left values serve for both sides, as the compared options that are still on have equal
  // values. A value whose option is off is just a leftover from the left side and means nothing
  // for the range.
  return std::make_unique<TdxMergedCharacterProperties>(left, options);
}

// Range character properties

TdxNativeCharacterProperties::TdxNativeCharacterProperties(TdxNativeSubDocument* ADocument, int32_t AFrom,
                                                           int32_t ALength)
    : FDocument(ADocument), FFrom(AFrom), FLength(ALength) {
  // Used only to read and merge, hence no new value and nothing to remove.
  const TdxNativeApiFontPropertiesModifier modifier(nullptr, TdxCharacterFormattingOptions::MaskAll);
  // A snapshot of the range as it is now. Later changes to the document do not show up in it, and
  // setters change only this copy until Apply.
  FProperties = modifier.ObtainMergedRunsPropertyValue(FDocument->PieceTable(), FFrom, FLength);
}

void TdxNativeCharacterProperties::Reset(TdxUsedCharacterFormattingOptions AMask) {
  // Makes the getters report no value straight away, before anything reaches the document.
  FProperties->MutableOptions().ResetUse(AMask);
  // Records that the caller asked for the removal. An option that is off in the snapshot may also
  // mean that the runs differ, and those must be left alone; the cleared bit is how Apply tells
  // the two cases apart.
  FResetOptions = static_cast<TdxUsedCharacterFormattingOptions>(FResetOptions & ~AMask);
}

void TdxNativeCharacterProperties::RawSet(TOption AOption,
                                          const std::function<void(IdxCharacterProperties&)>& ASetter) {
  ASetter(FProperties->MutableInfo());
  // Without the flag the new value would sit in the snapshot unseen: getters would report nothing,
  // and a colour, for instance, would not be written by ModifyTextRun.
  FProperties->MutableOptions().SetValue(AOption, true);
}

void TdxNativeCharacterProperties::Apply() {
  // The modifier gets its own copy of the snapshot. FResetOptions is not restored afterwards, so a
  // second Apply removes and writes the same properties again.
  TdxNativeApiFontPropertiesModifier modifier(FProperties.get(), FResetOptions);
  FDocument->PieceTable()->ApplyCharacterFormatting(FFrom, FLength, modifier);
}

std::shared_ptr<TdxNativeCharacterStyle> TdxNativeCharacterProperties::Style() const {
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  // An empty range covers no run that could supply a style.
  if (FLength <= 0) return nullptr;
  const std::unique_ptr<TdxRunInfo> info = pieceTable.FindRunInfo(FFrom, FLength);
  const int32_t first = info->Start().RunIndex();
  const int32_t style = pieceTable.Runs()->GetItem(first)->CharacterStyleIndex();
  // The end run is part of the comparison. One run with a different style is enough for the answer
  // to be none, as the range then has no single style.
  for (int32_t i = first + 1; i <= info->End().RunIndex(); ++i)
    if (pieceTable.Runs()->GetItem(i)->CharacterStyleIndex() != style) return nullptr;
  TdxNativeDocument* document = FDocument->MainDocument();
  if (document == nullptr) return nullptr;
  // The runs carry only a style index; the main document turns the model style behind it into the
  // API's style object.
  return document->CharacterStyles()->GetStyle(pieceTable.DocumentModel()->CharacterStyles()->GetItem(style));
}

void TdxNativeCharacterProperties::SetStyle(const std::shared_ptr<TdxNativeCharacterStyle>& AValue) {
  TdxDocumentModel& model = *FDocument->DocumentModel();
  // None takes the runs back to the default character style, which every document has first.
  int32_t index = 0;
  if (AValue) {
    index = model.CharacterStyles()->IndexOf(AValue->InnerStyle());
    // A style of another document is refused before the range is touched, as its position in that
    // document's list means nothing here.
    if (index < 0) TdxRichEditExceptions::RaiseInvalidValue(u"Style", AValue->Name());
  }
  TdxRunCharacterStyleModifier modifier(index, false);
  // Written to the runs immediately, unlike the other character properties, which wait for Apply.
  // The snapshot in FProperties is not read again, so it still shows the formatting from before
  // the style change.
  FDocument->PieceTable()->ApplyCharacterFormatting(FFrom, FLength, modifier);
}

// Tabs

std::shared_ptr<TdxNativeTabInfo> TdxNativeTabInfoCollection::Items(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) RaiseApiListIndexOutOfBounds(AIndex);
  return FItems[static_cast<size_t>(AIndex)];
}

int32_t TdxNativeTabInfoCollection::Add(std::shared_ptr<TdxNativeTabInfo> AItem) {
  FItems.push_back(std::move(AItem));
  // Returns the index of the new item, which is the last one: 0 for the first tab added.
  return Count() - 1;
}

void TdxNativeTabInfoCollection::Insert(int32_t AIndex, std::shared_ptr<TdxNativeTabInfo> AItem) {
  // AIndex may equal Count(), which appends. Items and Delete are stricter, since they need an
  // existing item.
  if (AIndex < 0 || AIndex > Count()) RaiseApiListIndexOutOfBounds(AIndex);
  FItems.insert(FItems.begin() + AIndex, std::move(AItem));
}

void TdxNativeTabInfoCollection::Remove(const std::shared_ptr<TdxNativeTabInfo>& AItem) {
  // Compares pointers, not contents: a different object with the same position and alignment does
  // not match. Only the first match goes, and an item that is not there is ignored.
  for (auto it = FItems.begin(); it != FItems.end(); ++it)
    if (*it == AItem) {
      // Erasing invalidates the iterator, so the loop must be left at once.
      FItems.erase(it);
      return;
    }
}

void TdxNativeTabInfoCollection::Delete(int32_t AIndex) {
  // Called only for its bounds check, which raises on a bad index before the iterator arithmetic
  // below.
  Items(AIndex);
  FItems.erase(FItems.begin() + AIndex);
}

// Builds a detached list with positions in API units. ToModel is its counterpart, so the two have
// to treat the same fields in the same way or a read followed by a write would change the tabs.
std::shared_ptr<TdxNativeTabInfoCollection> TdxNativeTabInfoCollection::FromModel(
    const TdxNativeSubDocument& ADocument, const TdxTabFormattingInfo& ATabs) {
  auto result = std::make_shared<TdxNativeTabInfoCollection>();
  for (const TdxTabInfo& tab : ATabs.List())
    result->Add(std::make_shared<TdxNativeTabInfo>(
        TdxNativeTabInfo{tab.Alignment(), tab.Deleted(), tab.Leader(),
                         ADocument.ModelUnitsToUnitsF(static_cast<float>(tab.Position()))}));
  return result;
}

std::unique_ptr<TdxTabFormattingInfo> TdxNativeTabInfoCollection::ToModel(
    const TdxNativeSubDocument& ADocument) const {
  // The items are handed over one by one and stay unchanged, so the collection can be edited and
  // applied again.
  auto result = std::make_unique<TdxTabFormattingInfo>();
  for (const auto& tab : FItems)
    result->Add(TdxTabInfo(ADocument.UnitsToModelUnits(tab->Position), tab->Alignment, tab->Leader,
                           tab->Deleted, false));
  return result;
}

// Paragraph properties

std::optional<float> TdxNativeParagraphPropertiesBase::ReadLength(
    TOption AOption, int32_t (TdxParagraphFormattingInfo::*ARead)() const) const {
  // An option that is off means unset or, for a range, differing between paragraphs. The number in
  // the info is then not reported.
  if (!UsedOptions().GetValue(AOption)) return std::nullopt;
  return FDocument->ModelUnitsToUnits((Info().*ARead)());
}

void TdxNativeParagraphPropertiesBase::WriteLength(TOption AOption, std::optional<float> AValue,
                                                   void (TdxParagraphFormattingInfo::*AToInfo)(int32_t),
                                                   void (TdxParagraphProperties::*AToModel)(int32_t)) {
  if (!AValue) return Reset(ParagraphOptionMask(AOption));
  // Converted once, before the two setters are built, so the snapshot and the model would receive
  // the same whole number of model units.
  const int32_t value = FDocument->UnitsToModelUnits(*AValue);
  // Both destinations are offered, and the class picks one: the range form runs the info setter on
  // its snapshot, the simple form runs the model setter on the live properties.
  RawSet(
      AOption, [&](TdxParagraphFormattingInfo& I) { (I.*AToInfo)(value); },
      [&](TdxParagraphProperties& P) { (P.*AToModel)(value); });
}

// Defines the optional getter and setter of a value without units. OPTION is passed separately
// because it does not always follow from NAME: FirstLineIndentType, for one, belongs to
// UseFirstLineIndent.
#define DX_API_PARAGRAPH_PLAIN(NAME, TYPE, OPTION)                                                    \
  std::optional<TYPE> TdxNativeParagraphPropertiesBase::NAME() const {                                \
    return Read<TYPE>(TOption::OPTION, [](const TdxParagraphFormattingInfo& I) { return I.NAME(); }); \
  }                                                                                                   \
  void TdxNativeParagraphPropertiesBase::Set##NAME(std::optional<TYPE> AValue) {                      \
    if (!AValue) return Reset(ParagraphOptionMask(TOption::OPTION));                                  \
    const TYPE value = *AValue;                                                                       \
    RawSet(                                                                                           \
        TOption::OPTION, [&](TdxParagraphFormattingInfo& I) { I.Set##NAME(value); },                  \
        [&](TdxParagraphProperties& P) { P.Set##NAME(value); });                                      \
  }

// FirstLineIndentType shares its option with the FirstLineIndent length defined further down.
// Passing nullopt to either setter therefore resets both.
DX_API_PARAGRAPH_PLAIN(Alignment, TdxRichEditParagraphAlignment, UseAlignment)
DX_API_PARAGRAPH_PLAIN(BackColor, TdxAlphaColor, UseBackColor)
DX_API_PARAGRAPH_PLAIN(ContextualSpacing, bool, UseContextualSpacing)
DX_API_PARAGRAPH_PLAIN(FirstLineIndentType, TdxRichEditParagraphFirstLineIndent, UseFirstLineIndent)
DX_API_PARAGRAPH_PLAIN(KeepLinesTogether, bool, UseKeepLinesTogether)
DX_API_PARAGRAPH_PLAIN(OutlineLevel, int32_t, UseOutlineLevel)
DX_API_PARAGRAPH_PLAIN(PageBreakBefore, bool, UsePageBreakBefore)
DX_API_PARAGRAPH_PLAIN(SuppressHyphenation, bool, UseSuppressHyphenation)
DX_API_PARAGRAPH_PLAIN(SuppressLineNumbers, bool, UseSuppressLineNumbers)
#undef DX_API_PARAGRAPH_PLAIN

#define DX_API_PARAGRAPH_LENGTH(NAME, OPTION)                                     \
  std::optional<float> TdxNativeParagraphPropertiesBase::NAME() const {           \
    return ReadLength(TOption::OPTION, &TdxParagraphFormattingInfo::NAME);        \
  }                                                                               \
  void TdxNativeParagraphPropertiesBase::Set##NAME(std::optional<float> AValue) { \
    WriteLength(TOption::OPTION, AValue, &TdxParagraphFormattingInfo::Set##NAME,  \
                &TdxParagraphProperties::Set##NAME);                              \
  }

DX_API_PARAGRAPH_LENGTH(FirstLineIndent, UseFirstLineIndent)
DX_API_PARAGRAPH_LENGTH(LeftIndent, UseLeftIndent)
DX_API_PARAGRAPH_LENGTH(RightIndent, UseRightIndent)
DX_API_PARAGRAPH_LENGTH(SpacingAfter, UseSpacingAfter)
DX_API_PARAGRAPH_LENGTH(SpacingBefore, UseSpacingBefore)
#undef DX_API_PARAGRAPH_LENGTH

std::optional<TdxRichEditParagraphLineSpacing> TdxNativeParagraphPropertiesBase::LineSpacingRule() const {
  // The rule, the spacing and the multiplier all hang on UseLineSpacing, so they have a value
  // together or not at all.
  return Read<TdxRichEditParagraphLineSpacing>(
      TOption::UseLineSpacing, [](const TdxParagraphFormattingInfo& I) { return I.LineSpacingType(); });
}

void TdxNativeParagraphPropertiesBase::SetLineSpacingRule(
    std::optional<TdxRichEditParagraphLineSpacing> AValue) {
  // Resetting the rule drops the spacing value too, because one option covers both.
  if (!AValue) return Reset(ParagraphOptionMask(TOption::UseLineSpacing));
  const TdxRichEditParagraphLineSpacing value = *AValue;
  RawSet(
      TOption::UseLineSpacing, [&](TdxParagraphFormattingInfo& I) { I.SetLineSpacingType(value); },
      [&](TdxParagraphProperties& P) { P.SetLineSpacingType(value); });
}

std::optional<float> TdxNativeParagraphPropertiesBase::LineSpacing() const {
  if (!UsedOptions().GetValue(TOption::UseLineSpacing)) return std::nullopt;
  // The number's meaning depends on the rule stored beside it: with Multiple, 2 stands for 2 * 12
  // = 24 points, otherwise for 2 model units.
  float modelUnits = Info().LineSpacing();
  // A multiple counts lines of 12 points.
  if (Info().LineSpacingType() == TdxRichEditParagraphLineSpacing::Multiple)
    modelUnits = FDocument->PointsToModelUnitsF(modelUnits * 12);
  return FDocument->ModelUnitsToUnitsF(modelUnits);
}

void TdxNativeParagraphPropertiesBase::WriteLineSpacingValue(float AValue) {
  // Stores the number as given. Its callers have already checked it and brought it into the form
  // the rule expects, a count of lines or a length in model units.
  RawSet(
      TOption::UseLineSpacing, [&](TdxParagraphFormattingInfo& I) { I.SetLineSpacing(AValue); },
      [&](TdxParagraphProperties& P) { P.SetLineSpacing(AValue); });
}

void TdxNativeParagraphPropertiesBase::SetLineSpacing(std::optional<float> AValue) {
  if (!AValue) return Reset(ParagraphOptionMask(TOption::UseLineSpacing));
  // The message names the value as the caller wrote it.
  CheckLineSpacing(*AValue);
  // Turns the API length back into what the rule stores: under Multiple, a length worth 30 points
  // becomes 30 / 12 = 2.5 lines.
  float value = FDocument->UnitsToModelUnitsF(*AValue);
  if (LineSpacingRule() == std::optional(TdxRichEditParagraphLineSpacing::Multiple))
    value = FDocument->ModelUnitsToPointsF(value) / 12;
  WriteLineSpacingValue(value);
}

std::optional<float> TdxNativeParagraphPropertiesBase::LineSpacingMultiplier() const {
  return Read<float>(TOption::UseLineSpacing,
                     [](const TdxParagraphFormattingInfo& I) { return I.LineSpacing(); });
}

void TdxNativeParagraphPropertiesBase::SetLineSpacingMultiplier(std::optional<float> AValue) {
  if (!AValue) return Reset(ParagraphOptionMask(TOption::UseLineSpacing));
  CheckLineSpacing(*AValue);
  // An optional without a value is unequal to Multiple, so the rule is also set when it was unset
  // or mixed. The number written next is then certain to be read as lines.
  if (LineSpacingRule() != std::optional(TdxRichEditParagraphLineSpacing::Multiple))
    SetLineSpacingRule(TdxRichEditParagraphLineSpacing::Multiple);
  WriteLineSpacingValue(*AValue);
}

void TdxNativeSimpleParagraphProperties::Reset(TdxUsedParagraphFormattingOptions AMask) {
  FProperties->ResetUse(AMask);
}

void TdxNativeSimpleParagraphProperties::RawSet(TOption, const TInfoSetter&, const TModelSetter& AToModel) {
  // Only the model setter runs, as there is no snapshot to keep; the option and the info setter go
  // unused.
  AToModel(*FProperties);
}

std::shared_ptr<TdxNativeTabInfoCollection> TdxNativeStyleParagraphProperties::BeginUpdateTabs() const {
  // FTabs may be null, for properties that come without tabs. The answer is then none, which a
  // caller has to tell apart from an empty collection.
  if (FTabs == nullptr) return nullptr;
  return TdxNativeTabInfoCollection::FromModel(*FDocument, *FTabs->GetTabs());
}

void TdxNativeStyleParagraphProperties::EndUpdateTabs(
    const std::shared_ptr<TdxNativeTabInfoCollection>& ATabs) {
  // The counterpart of BeginUpdateTabs: without tab properties there is nowhere to write, and a
  // null collection means no change.
  if (!ATabs || FTabs == nullptr) return;
  FTabs->SetTabs(*ATabs->ToModel(*FDocument));
}

// As with the default character properties, both forms of Reset raise, so passing nullopt to a
// setter is refused as well.
void TdxNativeDefaultParagraphProperties::Reset() { RaiseCantResetDefaultProperties(); }
void TdxNativeDefaultParagraphProperties::Reset(TdxUsedParagraphFormattingOptions) {
  RaiseCantResetDefaultProperties();
}

// The range paragraph modifier

TdxNativeApiParagraphPropertiesModifier::TdxNativeApiParagraphPropertiesModifier(
    const TdxMergedParagraphProperties* ANewValue, TdxUsedParagraphFormattingOptions AResetOptions)
    : TdxParagraphPropertiesModifier(ANewValue ? TdxMergedParagraphProperties(*ANewValue)
                                               : TdxMergedParagraphProperties()),
      FResetOptions(AResetOptions & TdxParagraphFormattingOptions::MaskAll) {}

// Removal comes before the base class writes the new values; otherwise a property reset and then
// set again in the same object would end up removed.
void TdxNativeApiParagraphPropertiesModifier::ModifyParagraph(TdxSimpleParagraph* AParagraph,
                                                              int32_t AParagraphIndex) {
  // The complement also switches on bits that are no formatting options, so it is cut down to
  // MaskAll. Otherwise the test for zero below would not hold when nothing is to be removed.
  const TdxUsedParagraphFormattingOptions removed = ~FResetOptions & TdxParagraphFormattingOptions::MaskAll;
  if (removed != 0) AParagraph->ParagraphProperties()->ResetUse(removed);
  TdxParagraphPropertiesModifier::ModifyParagraph(AParagraph, AParagraphIndex);
}

std::unique_ptr<TdxMergedParagraphProperties>
TdxNativeApiParagraphPropertiesModifier::GetParagraphPropertyValue(TdxSimpleParagraph* AParagraph) const {
  // Values and options both come from the paragraph's own properties here, whereas the character
  // modifier takes the values from the merged formatting. In both, an option set only by a style
  // counts as not set.
  const TdxParagraphProperties& own = *AParagraph->ParagraphProperties();
  return std::make_unique<TdxMergedParagraphProperties>(*own.Info().Info(), own.Info().Options());
}

std::unique_ptr<TdxMergedParagraphProperties> TdxNativeApiParagraphPropertiesModifier::Merge(
    const std::unique_ptr<TdxMergedParagraphProperties>& ALeftValue,
    const std::unique_ptr<TdxMergedParagraphProperties>& ARightValue) const {
  const TdxParagraphFormattingInfo& left = ALeftValue->Info();
  const TdxParagraphFormattingInfo& right = ARightValue->Info();
  const TdxParagraphFormattingOptions& leftOptions = ALeftValue->Options();
  const TdxParagraphFormattingOptions& rightOptions = ARightValue->Options();
  TdxParagraphFormattingOptions options = leftOptions;
  // The same rule as for characters: set on both sides and equal, or the option goes. Paragraphs
  // aligned left, left and right end without an alignment value.
  auto keep = [&](TParaOption AOption, bool AEqual) {
    options.SetValue(AOption, leftOptions.GetValue(AOption) && rightOptions.GetValue(AOption) && AEqual);
  };
  keep(TParaOption::UseAlignment, left.Alignment() == right.Alignment());
  keep(TParaOption::UseLeftIndent, left.LeftIndent() == right.LeftIndent());
  keep(TParaOption::UseRightIndent, left.RightIndent() == right.RightIndent());
  keep(TParaOption::UseSpacingBefore, left.SpacingBefore() == right.SpacingBefore());
  keep(TParaOption::UseSpacingAfter, left.SpacingAfter() == right.SpacingAfter());
  // Rule and number are compared together because they share the option. A 2 under Multiple and a
  // 2 under a length rule are different spacings although the numbers match.
  keep(TParaOption::UseLineSpacing,
       left.LineSpacingType() == right.LineSpacingType() && left.LineSpacing() == right.LineSpacing());
  // Again two values under one option: equal indents of different types must not pass as uniform.
  keep(TParaOption::UseFirstLineIndent, left.FirstLineIndentType() == right.FirstLineIndentType() &&
                                            left.FirstLineIndent() == right.FirstLineIndent());
  keep(TParaOption::UseSuppressHyphenation, left.SuppressHyphenation() == right.SuppressHyphenation());
  keep(TParaOption::UseSuppressLineNumbers, left.SuppressLineNumbers() == right.SuppressLineNumbers());
  keep(TParaOption::UseContextualSpacing, left.ContextualSpacing() == right.ContextualSpacing());
  keep(TParaOption::UsePageBreakBefore, left.PageBreakBefore() == right.PageBreakBefore());
  keep(TParaOption::UseBeforeAutoSpacing, left.BeforeAutoSpacing() == right.BeforeAutoSpacing());
  keep(TParaOption::UseAfterAutoSpacing, left.AfterAutoSpacing() == right.AfterAutoSpacing());
  keep(TParaOption::UseKeepWithNext, left.KeepWithNext() == right.KeepWithNext());
  keep(TParaOption::UseKeepLinesTogether, left.KeepLinesTogether() == right.KeepLinesTogether());
  keep(TParaOption::UseWidowOrphanControl, left.WidowOrphanControl() == right.WidowOrphanControl());
  keep(TParaOption::UseOutlineLevel, left.OutlineLevel() == right.OutlineLevel());
  keep(TParaOption::UseBackColor, left.BackColor() == right.BackColor());
  return std::make_unique<TdxMergedParagraphProperties>(left, options);
}

// Range paragraph properties

TdxNativeParagraphProperties::TdxNativeParagraphProperties(TdxNativeSubDocument* ADocument, int32_t AFrom,
                                                           int32_t ALength)
    : TdxNativeParagraphPropertiesBase(ADocument),
      FMutableDocument(ADocument),
      FFrom(AFrom),
      FLength(ALength) {
  const TdxNativeApiParagraphPropertiesModifier modifier(nullptr, TdxParagraphFormattingOptions::MaskAll);
  // Reads the range once; the getters of this object answer from the merged copy and not from the
  // document.
  FProperties = ADocument->PieceTable()->ObtainMergedParagraphsProperties(FFrom, FLength, modifier);
}

void TdxNativeParagraphProperties::Reset(TdxUsedParagraphFormattingOptions AMask) {
  FProperties->MutableOptions().ResetUse(AMask);
  // Noted apart from the snapshot, so that Apply removes what the caller reset but leaves alone
  // what merely differed between the paragraphs.
  FResetOptions &= ~AMask;
}

void TdxNativeParagraphProperties::RawSet(TOption AOption, const TInfoSetter& AToInfo, const TModelSetter&) {
  // Only the info setter is used. The model setter is ignored because the document must not change
  // before Apply.
  AToInfo(FProperties->MutableInfo());
  FProperties->MutableOptions().SetValue(AOption, true);
}

void TdxNativeParagraphProperties::CheckLineSpacing(float AValue) const {
  // NaN needs its own test, since every ordering comparison with it is false and AValue < 0 would
  // let it through. Zero is accepted. The error comes from the setter that got the value, not
  // later from Apply.
  if (AValue < 0 || std::isnan(AValue))
    TdxRichEditExceptions::RaiseInvalidValue(u"LineSpacing",
                                             platform::Format(u"%g", {static_cast<double>(AValue)}));
}

void TdxNativeParagraphProperties::Apply() {
  // Hands over both halves of the pending change: the values whose options are on, and the mask
  // from which the modifier works out what to strip.
  TdxNativeApiParagraphPropertiesModifier modifier(FProperties.get(), FResetOptions);
  FMutableDocument->PieceTable()->ApplyParagraphFormatting(FFrom, FLength, modifier);
}

std::shared_ptr<TdxNativeTabInfoCollection> TdxNativeParagraphProperties::BeginUpdateTabs(
    bool AOnlyOwnTabs) const {
  // An empty tab set, needed only to construct the modifiers. They serve for reading here, so it
  // is not written anywhere.
  const TdxTabFormattingInfo none;
  const int32_t tabWidth = FMutableDocument->DocumentModel()->DocumentProperties()->DefaultTabWidth();
  std::unique_ptr<TdxTabFormattingInfo> tabs;
  // The kind of modifier decides which tabs are gathered: the paragraphs' own ones or, in the
  // other branch, the tabs in force for them.
  if (AOnlyOwnTabs)
    tabs = FMutableDocument->PieceTable()->ObtainMergedParagraphsTabFormattingInfo(
        FFrom, FLength, TdxOwnTabFormattingInfoModifier(none, tabWidth));
  else
    tabs = FMutableDocument->PieceTable()->ObtainMergedParagraphsTabFormattingInfo(
        FFrom, FLength, TdxTabFormattingInfoModifier(none, tabWidth));
  // There may be no merged result for the range; the caller then gets null and not an empty
  // collection. EndUpdateTabs ignores null, so passing it straight back does no harm.
  if (!tabs) return nullptr;
  return TdxNativeTabInfoCollection::FromModel(*FMutableDocument, *tabs);
}

void TdxNativeParagraphProperties::EndUpdateTabs(const std::shared_ptr<TdxNativeTabInfoCollection>& ATabs) {
  if (!ATabs) return;
  TdxDocumentModel& model = *FMutableDocument->DocumentModel();
  // Built before the update starts, so the conversion from API units is finished by the time the
  // model begins to change.
  TdxTabFormattingInfoModifier modifier(*ATabs->ToModel(*FMutableDocument),
                                        model.DocumentProperties()->DefaultTabWidth());
  // Goes to the document at once, in one update, without waiting for Apply and without touching
  // the snapshot.
  model.RunInUpdate(
      [&] { FMutableDocument->PieceTable()->ApplyParagraphFormatting(FFrom, FLength, modifier); });
}
