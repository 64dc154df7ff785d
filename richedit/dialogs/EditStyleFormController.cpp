/*
 * Edits one paragraph or character style on a copy held in a scratch document model, so the
 * document itself stays untouched until the changes are applied. The constructor fills the scratch
 * model from the document, the setters and the merged-property copies change only the edited copy,
 * and ApplyChanges carries it back in one update. Callers pass and receive styles of the document;
 * these are translated to and from their scratch twins by identity for the edited style and by
 * name for the others. Free functions choose the style to edit from the selection, build list
 * captions and copy only changed formatting. The command at the end ties these to the dialog.
 */
#include "richedit/dialogs/EditStyleFormController.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/String.h"
#include "richedit/control/FormShowingEvents.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/view/CommandUIState.h"

namespace {

using TStyleCharOption = TdxRichEditUsedCharacterFormattingOption;

// Copies every live style of one kind into the scratch model: onto the style of the same name,
// or as a new one.
template <typename TStyle, typename TCollection>
void CopyStyles(const TCollection& ASource, TCollection& ATarget, TdxDocumentModel& ATargetModel) {
  for (int32_t i = 0; i < ASource.Count(); ++i) {
    auto* style = static_cast<TStyle*>(ASource.GetItem(i));
    if (style->Deleted()) continue;
    // The scratch model may already hold a style of this name. Writing onto it keeps the names in
    // the scratch collection unambiguous, which the later lookups by name depend on.
    const int32_t existing = ATarget.GetStyleIndexByName(style->StyleName());
    if (existing >= 0)
      style->CopyTo(*static_cast<TStyle*>(ATarget.GetItem(existing)));
    else
      style->Copy(&ATargetModel);
  }
}

// GetStyleIndexByName reports a missing name with a negative index, which becomes a null pointer
// here, so callers must check the result.
template <typename TCollection>
TdxStyleBase* StyleByName(const TCollection& AStyles, const String& AName) {
  const int32_t index = AStyles.GetStyleIndexByName(AName);
  return index >= 0 ? AStyles.GetItem(index) : nullptr;
}

}  // namespace

// The controller keeps references to both models and to the source style, so all three must
// outlive it. AParagraphIndex serves only the sample text and may be out of range.
TdxEditStyleFormController::TdxEditStyleFormController(TdxDocumentModel& AModel, TdxStyleBase& ASourceStyle,
                                                       bool AIsParagraphStyle, int32_t AParagraphIndex,
                                                       TdxDocumentModel& AIntermediateModel)
    : FModel(AModel),
      FSourceStyle(ASourceStyle),
      FIsParagraphStyle(AIsParagraphStyle),
      FParagraphIndex(AParagraphIndex),
      FIntermediateModel(AIntermediateModel) {
  FIntermediateModel.BeginUpdate();
  CopyStyles<TdxCharacterStyle>(*FModel.CharacterStyles(), *FIntermediateModel.CharacterStyles(),
                                FIntermediateModel);
  CopyStyles<TdxParagraphStyle>(*FModel.ParagraphStyles(), *FIntermediateModel.ParagraphStyles(),
                                FIntermediateModel);
  // The merged getters fall back to the document defaults for whatever no style sets. With the
  // defaults copied too, the edited style shows the same effective values in the scratch model as
  // in the document.
  FIntermediateModel.DefaultCharacterProperties()->CopyFrom(FModel.DefaultCharacterProperties()->Info());
  FIntermediateModel.DefaultParagraphProperties()->CopyFrom(FModel.DefaultParagraphProperties()->Info());
  FIntermediateModel.EndUpdate();
  // Only the pointer of the edited kind is filled; the other stays null. This has to come after
  // the copying, as the lookup searches the scratch collections by the source style's name.
  if (FIsParagraphStyle)
    FIntermediateParagraphStyle = static_cast<TdxParagraphStyle*>(
        StyleByName(*FIntermediateModel.ParagraphStyles(), ASourceStyle.StyleName()));
  else
    FIntermediateCharacterStyle = static_cast<TdxCharacterStyle*>(
        StyleByName(*FIntermediateModel.CharacterStyles(), ASourceStyle.StyleName()));
  // CopyStyles passes over deleted styles, so a deleted source style can end up without a copy.
  // Stopping here lets every later method dereference the pointer of its kind without a check.
  if (FIntermediateParagraphStyle == nullptr && FIntermediateCharacterStyle == nullptr)
    throw platform::InvalidOperationException(u"The style to edit is not in its document");
}

// FIsParagraphStyle decides which pointer is valid, and the constructor has made sure that this
// one is not null.
TdxStyleBase& TdxEditStyleFormController::IntermediateStyle() const {
  if (FIsParagraphStyle) return *FIntermediateParagraphStyle;
  return *FIntermediateCharacterStyle;
}

String TdxEditStyleFormController::StyleName() const { return IntermediateStyle().StyleName(); }

// Renames the copy at once, even to a name that is already taken, so that a half-typed name can be
// held. ApplyChanges is where a clash is refused.
void TdxEditStyleFormController::SetStyleName(const String& AValue) {
  IntermediateStyle().SetStyleName(AValue);
}

// The field shows the localized name as long as the copy still has the source's stored name, and
// the user's own text after that. SetShownStyleName does the reverse.
String TdxEditStyleFormController::ShownStyleName() const {
  return ShownStyleNameInField(FSourceStyle, StyleName());
}

void TdxEditStyleFormController::SetShownStyleName(const String& AText) {
  SetStyleName(StoredStyleNameFromField(FSourceStyle, AText));
}

// Turns a style of the document into its twin in the scratch model. The source style is matched by
// address, because its copy may have been renamed. Null means "no style" and stays null; a style
// without a live twin of the same name also gives null.
TdxStyleBase* TdxEditStyleFormController::ScratchStyleOf(const TdxStyleBase* ADocumentStyle) const {
  if (ADocumentStyle == nullptr) return nullptr;
  if (ADocumentStyle == &FSourceStyle) return &IntermediateStyle();
  // By name, passing over the edited copy: its name may be the user's unfinished one.
  const TdxStyleCollectionBase& styles =
      FIsParagraphStyle ? static_cast<const TdxStyleCollectionBase&>(*FIntermediateModel.ParagraphStyles())
                        : *FIntermediateModel.CharacterStyles();
  for (int32_t i = 0; i < styles.Count(); ++i) {
    TdxStyleBase* style = styles.GetItem(i);
    if (style != &IntermediateStyle() && !style->Deleted() &&
        style->StyleName() == ADocumentStyle->StyleName())
      return style;
  }
  return nullptr;
}

// The way back from the scratch model to the document. The edited copy must be tested by address
// first: once it is renamed, a lookup by name would miss the source style or find a different one.
TdxStyleBase* TdxEditStyleFormController::DocumentStyleOf(const TdxStyleBase* AScratchStyle) const {
  if (AScratchStyle == nullptr) return nullptr;
  if (AScratchStyle == &IntermediateStyle()) return &FSourceStyle;
  if (FIsParagraphStyle) return StyleByName(*FModel.ParagraphStyles(), AScratchStyle->StyleName());
  return StyleByName(*FModel.CharacterStyles(), AScratchStyle->StyleName());
}

// The parent is stored on the scratch copy as a scratch style, so it is translated before it
// leaves the controller. A null result means that no parent was found.
TdxStyleBase* TdxEditStyleFormController::Parent() const {
  return DocumentStyleOf(IntermediateStyle().Parent());
}

// A null argument passes through ScratchStyleOf as null and so clears the parent of the copy.
void TdxEditStyleFormController::SetParent(const TdxStyleBase* ADocumentStyle) {
  IntermediateStyle().SetParent(ScratchStyleOf(ADocumentStyle));
}

TdxParagraphStyle* TdxEditStyleFormController::NextStyle() const {
  if (!FIsParagraphStyle) return nullptr;
  return static_cast<TdxParagraphStyle*>(DocumentStyleOf(FIntermediateParagraphStyle->NextParagraphStyle()));
}

// Choosing the source style itself is allowed: it maps to the edited copy, so a style that is
// followed by itself keeps that link under a new name.
void TdxEditStyleFormController::SetNextStyle(const TdxParagraphStyle* ADocumentStyle) {
  if (!FIsParagraphStyle) return;
  FIntermediateParagraphStyle->SetNextParagraphStyle(
      static_cast<TdxParagraphStyle*>(ScratchStyleOf(ADocumentStyle)));
}

// Validity is asked of the document's source style, not of the scratch copy, because the
// candidates are document styles too. Deleted styles remain in the collection and have to be
// passed over.
std::vector<TdxStyleBase*> TdxEditStyleFormController::ParentCandidates() const {
  std::vector<TdxStyleBase*> result;
  const TdxStyleCollectionBase& styles = DocumentStylesOfKind();
  for (int32_t i = 0; i < styles.Count(); ++i) {
    TdxStyleBase* style = styles.GetItem(i);
    if (!style->Deleted() && FSourceStyle.IsParentValid(style)) result.push_back(style);
  }
  return result;
}

std::vector<TdxParagraphStyle*> TdxEditStyleFormController::NextStyleCandidates() const {
  std::vector<TdxParagraphStyle*> result;
  if (!FIsParagraphStyle) return result;
  for (int32_t i = 0; i < FModel.ParagraphStyles()->Count(); ++i) {
    TdxParagraphStyle* style = FModel.ParagraphStyles()->GetItem(i);
    if (!style->Deleted()) result.push_back(style);
  }
  return result;
}

const TdxStyleCollectionBase& TdxEditStyleFormController::DocumentStylesOfKind() const {
  if (FIsParagraphStyle) return *FModel.ParagraphStyles();
  return *FModel.CharacterStyles();
}

String TdxEditStyleFormController::SampleText() const {
  // The paragraph was found at the selection, in the story the caret is in (a header's, a text
  // box's), which stays active while the dialog is open.
  auto* pieceTable = static_cast<TdxPieceTable*>(FModel.ActivePieceTable());
  String text;
  // The index may be negative or past the end of the active story, in which case the sample text
  // below is used instead.
  if (FParagraphIndex >= 0 && FParagraphIndex < pieceTable->Paragraphs()->Count()) {
    const auto* paragraph = pieceTable->Paragraphs()->GetItem(FParagraphIndex);
    // Leaves out the last character of a short paragraph and limits a long one: a length of 10
    // gives 9 characters, 300 gives 255, and 1 gives 0, which counts as no text.
    const int32_t length = std::min(paragraph->Length(), 256) - 1;
    if (length > 0) text = pieceTable->GetPlainText(paragraph->LogPosition(), length);
  }
  if (!text.empty()) return text;
  // With no paragraph text to show, the resource phrase is repeated 21 times, so the preview still
  // has a passage to format.
  String sample;
  for (int i = 0; i < 21; ++i)
    sample += platform::GetResourceString(sdxRichEditEditStyleDialogCurrentParagraphText);
  return sample;
}

// Adds 6 points, converted to model units, before and after the paragraph. The change goes to the
// copy's own properties; character styles have no spacing, so the call does nothing for them.
void TdxEditStyleFormController::IncreaseSpacing() {
  if (!FIsParagraphStyle) return;
  TdxParagraphProperties& own = *FIntermediateParagraphStyle->ParagraphProperties();
  const int32_t step = static_cast<int32_t>(FModel.UnitConverter()->PointsToModelUnits(6));
  own.SetSpacingBefore(own.SpacingBefore() + step);
  own.SetSpacingAfter(own.SpacingAfter() + step);
}

void TdxEditStyleFormController::DecreaseSpacing() {
  if (!FIsParagraphStyle) return;
  TdxParagraphProperties& own = *FIntermediateParagraphStyle->ParagraphProperties();
  const int32_t step = static_cast<int32_t>(FModel.UnitConverter()->PointsToModelUnits(6));
  // Spacing stops at zero. With a step of 120, a spacing of 300 becomes 180 and one of 100 becomes
  // 0. The two sides are limited separately, so one may reach zero before the other.
  own.SetSpacingBefore(own.SpacingBefore() >= step ? own.SpacingBefore() - step : 0);
  own.SetSpacingAfter(own.SpacingAfter() >= step ? own.SpacingAfter() - step : 0);
}

void TdxEditStyleFormController::IncreaseIndent() {
  if (!FIsParagraphStyle) return;
  TdxParagraphProperties& own = *FIntermediateParagraphStyle->ParagraphProperties();
  // The step is 1.27 cm, which is half an inch; the cast drops any fraction of a model unit.
  const auto step = static_cast<int32_t>(FModel.UnitConverter()->CentimetersToModelUnitsF(1.27f));
  own.SetLeftIndent(own.LeftIndent() + step);
}

void TdxEditStyleFormController::DecreaseIndent() {
  if (!FIsParagraphStyle) return;
  TdxParagraphProperties& own = *FIntermediateParagraphStyle->ParagraphProperties();
  const auto step = static_cast<int32_t>(FModel.UnitConverter()->CentimetersToModelUnitsF(1.27f));
  // An indent smaller than one step goes to zero instead of below it.
  own.SetLeftIndent(own.LeftIndent() >= step ? own.LeftIndent() - step : 0);
}

std::unique_ptr<TdxMergedCharacterProperties>
TdxEditStyleFormController::GetIntermediateMergedCharacterProperties() const {
  if (FIsParagraphStyle) return FIntermediateParagraphStyle->GetMergedWithDefaultCharacterProperties();
  return FIntermediateCharacterStyle->GetMergedWithDefaultCharacterProperties();
}

std::unique_ptr<TdxMergedParagraphProperties>
TdxEditStyleFormController::GetIntermediateMergedParagraphProperties() const {
  // Character styles have no paragraph formatting, so the result is null for them and callers must
  // check the kind or the pointer first.
  if (!FIsParagraphStyle) return nullptr;
  return FIntermediateParagraphStyle->GetMergedWithDefaultParagraphProperties();
}

TdxCharacterProperties& TdxEditStyleFormController::OwnCharacterProperties() const {
  if (FIsParagraphStyle) return *FIntermediateParagraphStyle->CharacterProperties();
  return *FIntermediateCharacterStyle->CharacterProperties();
}

// What the edited style would have if it set nothing itself: the merged properties of its parent,
// or the document defaults when it has none. It reads the parent of the copy, so a parent just
// chosen in the dialog already counts.
std::unique_ptr<TdxMergedCharacterProperties> TdxEditStyleFormController::ParentCharacterProperties() const {
  TdxStyleBase* parent = IntermediateStyle().Parent();
  if (parent == nullptr)
    return std::make_unique<TdxMergedCharacterProperties>(*FModel.DefaultCharacterProperties());
  if (FIsParagraphStyle)
    return static_cast<TdxParagraphStyle*>(parent)->GetMergedWithDefaultCharacterProperties();
  return static_cast<TdxCharacterStyle*>(parent)->GetMergedWithDefaultCharacterProperties();
}

void TdxEditStyleFormController::CopyCharacterPropertiesFromMerged(
    const TdxMergedCharacterProperties& AResult) {
  // The parent's properties are needed to tell a value that can be inherited from one the style
  // must own. Both merged objects are temporary and live until the copy below has finished.
  const std::unique_ptr<TdxMergedCharacterProperties> parent = ParentCharacterProperties();
  CopyChangedCharacterProperties(OwnCharacterProperties(), *GetIntermediateMergedCharacterProperties(),
                                 parent.get(), AResult);
}

// Unlike the character version, this one passes no parent values: a changed paragraph value
// becomes the style's own even where it equals the parent's.
void TdxEditStyleFormController::CopyParagraphPropertiesFromMerged(
    const TdxMergedParagraphProperties& AResult) {
  if (!FIsParagraphStyle) return;
  CopyChangedParagraphProperties(*FIntermediateParagraphStyle->ParagraphProperties(),
                                 *GetIntermediateMergedParagraphProperties(), AResult);
}

// Character styles give an empty set rather than null, so the result can be dereferenced for
// either kind.
std::unique_ptr<TdxTabFormattingInfo> TdxEditStyleFormController::GetTabs() const {
  if (!FIsParagraphStyle) return std::make_unique<TdxTabFormattingInfo>();
  return FIntermediateParagraphStyle->GetTabs();
}

void TdxEditStyleFormController::SetTabs(const TdxTabFormattingInfo& ATabs) {
  if (FIsParagraphStyle) FIntermediateParagraphStyle->Tabs()->SetTabs(ATabs);
}

bool TdxEditStyleFormController::IsValidStyleName(const String& AName, const TdxStyleBase& ASourceStyle,
                                                  const TdxStyleCollectionBase& AStyles) {
  // An unchanged name must pass before the search, because the source style is itself in the
  // collection and would clash with itself.
  if (ASourceStyle.Deleted() || ASourceStyle.StyleName() == AName) return true;
  // Deleted styles are not passed over, so a name held by one still counts as taken.
  for (int32_t i = 0; i < AStyles.Count(); ++i)
    if (AStyles.GetItem(i)->StyleName() == AName) return false;
  return true;
}

// Checks only styles of the same kind: a paragraph style and a character style may share a name as
// far as this test goes.
bool TdxEditStyleFormController::CanUseStyleName(const String& AName) const {
  return IsValidStyleName(AName, FSourceStyle, DocumentStylesOfKind());
}

String TdxEditStyleFormController::MakeUniqueStyleName(const String& AName) const {
  if (CanUseStyleName(AName)) return AName;
  // With N styles in both collections, the plain name and the numbers 1 to N make N + 1 different
  // names, more than there are styles to hold them, so a free one turns up. If "Body" and "Body1"
  // are taken, the result is "Body2".
  const int32_t count = FModel.CharacterStyles()->Count() + FModel.ParagraphStyles()->Count();
  for (int32_t i = 1; i <= count; ++i) {
    const String name = AName + platform::IntToStr(i);
    if (CanUseStyleName(name)) return name;
  }
  return platform::Format(u"%s%d1", {AName, count});
}

void TdxEditStyleFormController::ApplyChanges() {
  // One model update is one undo step: the properties, the name, the parent and the following
  // style all reach the document's style together. A name another style has is refused before
  // anything changes.
  if (!CanUseStyleName(StyleName()))
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionParagraphStyleNameAlreadyExists));
  // Opened only after the name check, so a refused name leaves no update open.
  FModel.BeginUpdate();
  try {
    // The parent goes first, so that the copy of the properties is measured against it; "no
    // parent" is carried over as well as a parent, and so is the following style.
    FSourceStyle.SetParent(Parent());
    if (FIsParagraphStyle) {
      auto& target = static_cast<TdxParagraphStyle&>(FSourceStyle);
      // NextStyle translates the scratch style to the document's one; a pointer into the scratch
      // model must not be stored in the document.
      target.SetNextParagraphStyle(NextStyle());
      FIntermediateParagraphStyle->CopyTo(target);
    } else {
      FIntermediateCharacterStyle->CopyTo(static_cast<TdxCharacterStyle&>(FSourceStyle));
    }
  } catch (...) {
    // Each BeginUpdate needs its EndUpdate, also on failure, or the document would stay locked in
    // an update. The exception then goes on to the caller.
    FModel.EndUpdate();
    throw;
  }
  FModel.EndUpdate();
}

// Builds one caption per style, in the order given. The first pass counts the localized names and
// the second adds the stored name where a caption is not unique.
std::vector<String> StyleListCaptions(const std::vector<const TdxStyleBase*>& AStyles) {
  std::vector<String> result;
  result.reserve(AStyles.size());
  std::unordered_map<String, int32_t> uses;
  for (const TdxStyleBase* style : AStyles) {
    result.push_back(style->LocalizedStyleName());
    ++uses[result.back()];
  }
  for (size_t i = 0; i < AStyles.size(); ++i) {
    const String stored = AStyles[i]->StyleName();
    // If the stored names "heading 1" and "Titre 1" both show as "Titre 1", the first becomes
    // "Titre 1 (heading 1)" and the second stays as it is, since repeating the same name would add
    // nothing.
    if (uses[result[i]] > 1 && result[i] != stored) result[i] = result[i] + u" (" + stored + u")";
  }
  return result;
}

String ShownStyleNameInField(const TdxStyleBase& ASource, const String& AEditedName) {
  return AEditedName == ASource.StyleName() ? ASource.LocalizedStyleName() : AEditedName;
}

// Text equal to the localized name means that the user left the name alone, so the stored name is
// returned. Without this, pressing OK on an untouched field would rename "heading 1" to its
// translation.
String StoredStyleNameFromField(const TdxStyleBase& ASource, const String& AText) {
  return AText == ASource.LocalizedStyleName() ? ASource.StyleName() : AText;
}

// Picks the style that the whole selection shares. Runs from paragraphs of different styles give
// an empty result. Otherwise it is the character style if every run has the same non-default one,
// else the paragraph style.
TdxStyleToEdit FindStyleToEdit(TdxDocumentModel& AModel) {
  auto* selection = static_cast<TdxSelection*>(AModel.Selection());
  auto* pieceTable = static_cast<TdxPieceTable*>(selection->PieceTable());
  const int32_t start = selection->NormalizedStart();
  const int32_t end = selection->NormalizedEnd();
  // A bare caret has start equal to end; asking for at least one position makes the search cover
  // the run at the caret.
  const std::unique_ptr<TdxRunInfo> info = pieceTable->FindRunInfo(start, std::max(end - start, 1));
  const int32_t firstRun = info->NormalizedStart().RunIndex();
  const int32_t lastRun = info->NormalizedEnd().RunIndex();
  const TdxTextRunBase* first = pieceTable->Runs()->GetItem(firstRun);
  const int32_t paragraphStyle = first->SimpleParagraph()->ParagraphStyleIndex();
  bool useParagraphStyle = false;
  // The range includes lastRun. The loop goes on after useParagraphStyle is set, because a later
  // run may still belong to a paragraph of another style and so rule out any result.
  for (int32_t i = firstRun; i <= lastRun; ++i) {
    const TdxTextRunBase* run = pieceTable->Runs()->GetItem(i);
    if (run->SimpleParagraph()->ParagraphStyleIndex() != paragraphStyle) return {};
    // Character styles 3 and 3 keep the character style, while 3 and 5 fall back to the paragraph
    // style, as does any run with the default one.
    if (run->CharacterStyleIndex() != first->CharacterStyleIndex() ||
        run->CharacterStyleIndex() == TdxStyleCollectionBase::DefaultItemIndex)
      useParagraphStyle = true;
  }
  TdxStyleToEdit result;
  result.IsParagraphStyle = useParagraphStyle;
  result.ParagraphIndex = first->SimpleParagraph()->Index();
  if (useParagraphStyle)
    result.Style = AModel.ParagraphStyles()->GetItem(paragraphStyle);
  else
    result.Style = AModel.CharacterStyles()->GetItem(first->CharacterStyleIndex());
  return result;
}

// Three states are compared for each option: the dialog's result, the effective value now and the
// inherited value. AInherited may be null, and then every changed value is written as an own one.
void CopyChangedCharacterProperties(TdxCharacterProperties& AOwn, const TdxMergedCharacterProperties& ANow,
                                    const TdxMergedCharacterProperties* AInherited,
                                    const TdxMergedCharacterProperties& AResult) {
  TdxCharacterProperties& own = AOwn;
  const TdxCharacterFormattingInfo& result = AResult.Info();
  const TdxCharacterFormattingInfo& now = ANow.Info();
  // A value equal to the inherited one is left to be inherited; any other is the own value.
  auto change = [&](TStyleCharOption AOption, auto AGet, auto ASet) {
    // An option the result does not mark as used has no value to apply, and an unchanged value
    // must not turn from inherited into own.
    if (!AResult.Options().GetValue(AOption) || AGet(result) == AGet(now)) return;
    // Clearing the own value first lets the parent's show through again. If the parent is not
    // bold, turning bold off only clears the flag; turning it on clears it and then sets bold as
    // the style's own.
    own.ResetUse(AOption);
    if (AInherited == nullptr || !(AGet(result) == AGet(AInherited->Info()))) ASet(AGet(result));
  };
  change(
      TStyleCharOption::UseFontName, [](const auto& I) { return I.FontName(); },
      [&](const String& V) { own.SetFontName(V); });
  change(
      TStyleCharOption::UseFontBold, [](const auto& I) { return I.FontBold(); },
      [&](bool V) { own.SetFontBold(V); });
  change(
      TStyleCharOption::UseFontItalic, [](const auto& I) { return I.FontItalic(); },
      [&](bool V) { own.SetFontItalic(V); });
  change(
      TStyleCharOption::UseDoubleFontSize, [](const auto& I) { return I.DoubleFontSize(); },
      [&](int32_t V) { own.SetDoubleFontSize(V); });
  change(
      TStyleCharOption::UseForeColor, [](const auto& I) { return I.ForeColor(); },
      [&](TdxAlphaColor V) { own.SetForeColor(V); });
  change(
      TStyleCharOption::UseFontUnderlineType, [](const auto& I) { return I.FontUnderlineType(); },
      [&](TdxRichEditUnderlineType V) { own.SetFontUnderlineType(V); });
  change(
      TStyleCharOption::UseUnderlineColor, [](const auto& I) { return I.UnderlineColor(); },
      [&](TdxAlphaColor V) { own.SetUnderlineColor(V); });
  change(
      TStyleCharOption::UseFontStrikeoutType, [](const auto& I) { return I.FontStrikeoutType(); },
      [&](TdxRichEditStrikeoutType V) { own.SetFontStrikeoutType(V); });
  change(
      TStyleCharOption::UseUnderlineWordsOnly, [](const auto& I) { return I.UnderlineWordsOnly(); },
      [&](bool V) { own.SetUnderlineWordsOnly(V); });
  change(
      TStyleCharOption::UseScript, [](const auto& I) { return I.Script(); },
      [&](TdxCharacterFormattingScript V) { own.SetScript(V); });
  change(
      TStyleCharOption::UseAllCaps, [](const auto& I) { return I.AllCaps(); },
      [&](bool V) { own.SetAllCaps(V); });
  change(
      TStyleCharOption::UseHidden, [](const auto& I) { return I.Hidden(); },
      [&](bool V) { own.SetHidden(V); });
}

// Writes an option only if the result marks it as used and its value differs from the effective
// one, so untouched values remain inherited. A left indent that differs but is not marked as used
// is ignored.
void CopyChangedParagraphProperties(TdxParagraphProperties& AOwn, const TdxMergedParagraphProperties& ANow,
                                    const TdxMergedParagraphProperties& AResult) {
  using P = TdxRichEditUsedParagraphFormattingOption;
  TdxParagraphProperties& own = AOwn;
  const TdxParagraphFormattingInfo& result = AResult.Info();
  const TdxParagraphFormattingInfo& now = ANow.Info();
  auto used = [&](P AOption) { return AResult.Options().GetValue(AOption); };
  if (used(P::UseAlignment) && result.Alignment() != now.Alignment()) own.SetAlignment(result.Alignment());
  if (used(P::UseOutlineLevel) && result.OutlineLevel() != now.OutlineLevel())
    own.SetOutlineLevel(result.OutlineLevel());
  if (used(P::UseLeftIndent) && result.LeftIndent() != now.LeftIndent())
    own.SetLeftIndent(result.LeftIndent());
  if (used(P::UseRightIndent) && result.RightIndent() != now.RightIndent())
    own.SetRightIndent(result.RightIndent());
  // One option covers both the type and the size of the first line indent, yet each is compared
  // separately, so a change of size alone does not write the type again. Line spacing below works
  // the same way.
  if (used(P::UseFirstLineIndent)) {
    if (result.FirstLineIndentType() != now.FirstLineIndentType())
      own.SetFirstLineIndentType(result.FirstLineIndentType());
    if (result.FirstLineIndent() != now.FirstLineIndent()) own.SetFirstLineIndent(result.FirstLineIndent());
  }
  if (used(P::UseSpacingBefore) && result.SpacingBefore() != now.SpacingBefore())
    own.SetSpacingBefore(result.SpacingBefore());
  if (used(P::UseSpacingAfter) && result.SpacingAfter() != now.SpacingAfter())
    own.SetSpacingAfter(result.SpacingAfter());
  if (used(P::UseLineSpacing)) {
    if (result.LineSpacingType() != now.LineSpacingType()) own.SetLineSpacingType(result.LineSpacingType());
    if (!(result.LineSpacing() == now.LineSpacing())) own.SetLineSpacing(result.LineSpacing());
  }
  if (used(P::UseContextualSpacing) && result.ContextualSpacing() != now.ContextualSpacing())
    own.SetContextualSpacing(result.ContextualSpacing());
  if (used(P::UseKeepLinesTogether) && result.KeepLinesTogether() != now.KeepLinesTogether())
    own.SetKeepLinesTogether(result.KeepLinesTogether());
  if (used(P::UsePageBreakBefore) && result.PageBreakBefore() != now.PageBreakBefore())
    own.SetPageBreakBefore(result.PageBreakBefore());
  if (used(P::UseSuppressLineNumbers) && result.SuppressLineNumbers() != now.SuppressLineNumbers())
    own.SetSuppressLineNumbers(result.SuppressLineNumbers());
  if (used(P::UseSuppressHyphenation) && result.SuppressHyphenation() != now.SuppressHyphenation())
    own.SetSuppressHyphenation(result.SuppressHyphenation());
}

// One set of handlers for the whole program, created on first use and returned by reference, so a
// handler assigned through it is the one ExecuteCore later finds.
TdxEditStyleDialogHandlers& EditStyleDialogHandlers() {
  static TdxEditStyleDialogHandlers handlers;
  return handlers;
}

void TdxShowEditStyleFormCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxDocumentModel* model = GetDocumentModel();
  const TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities();
  // Both kinds of style must be allowed, because the selection decides which kind is edited.
  // Missing capabilities count as no restriction.
  const bool allowed = capabilities == nullptr ||
                       (capabilities->ParagraphStyleAllowed() && capabilities->CharacterStyleAllowed());
  // The order matters: FindStyleToEdit dereferences the model, so the null test has to come first.
  // A selection without a common style disables the command, which still stays visible.
  AState.SetEnabled(model != nullptr && allowed && IsEditable() && FindStyleToEdit(*model).Style != nullptr);
  AState.SetVisible(true);
  ApplyDocumentProtectionToSelectedParagraphs(AState);
}

void TdxShowEditStyleFormCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr) return;
  TdxEditStyleFormControllerParameters parameters{GetControl(), FindStyleToEdit(*model)};
  // The target is looked up again rather than taken from the state update, so a selection that no
  // longer has a common style ends here without a dialog.
  if (parameters.Target.Style == nullptr) return;
  ShowDialogForm(GetControl(), &TdxRichEditFormShowingEvents::OnEditStyleFormShowing, parameters,
                 EditStyleDialogHandlers().EditStyle);
}

// The description is built once, on the first call, and shared by all later callers.
const TdxCommandClass& TdxShowEditStyleFormCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxShowEditStyleFormCommand>(
      TdxRichEditCommandId::ShowEditStyleForm, &sdxRichEditCommandShowEditStyleFormMenuCaption,
      &sdxRichEditCommandShowEditStyleFormStyleDescription, u"Rich Edit\\ModifyStyle.png");
  return info;
}
