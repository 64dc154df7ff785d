/*
 * Applies CSS to the importer's current position for one HTML tag. The rules in the importer's
 * list are tested against the stack of open tags, and those that match are merged into the
 * position in list order, followed by the tag's own style attribute. Before a merge, relative
 * lengths and sizes are turned into concrete values on a private copy, using the position's font,
 * the root font or the page width. Selector matching shares one index into the tag stack, which
 * moves outward as a selector is read from right to left. The results are written into the
 * position and the tag, and the paragraph options set on the way are returned to the caller.
 */
#include "richedit/formats/html/HtmlStyleApplication.h"

#include <algorithm>
#include <cmath>

#include "richedit/formats/html/HtmlCssParser.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/html/HtmlTagBase.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using TCharOption = TdxRichEditUsedCharacterFormattingOption;
using TParaOption = TdxRichEditUsedParagraphFormattingOption;

// Compares ASCII letters without regard to case. The length test comes first, so a text shorter
// than the prefix is a plain mismatch.
bool StyleStartsWithText(StringView AText, StringView APrefix) {
  return AText.size() >= APrefix.size() && platform::SameTextAscii(AText.substr(0, APrefix.size()), APrefix);
}

// Tests one attribute value against the operator of a selector condition. The caller has already
// matched the attribute's name.
bool StyleAttributeValueMatches(const String& AConnector, const String& AValue, const String& AAttribute) {
  if (AConnector == u"=" || AConnector == u"~=") return AAttribute == AValue;
  // An empty prefix matches nothing here, although every text starts with it.
  if (AConnector == u"^=") return !AValue.empty() && StyleStartsWithText(AAttribute, AValue);
  if (AConnector == u"$=")
    return AAttribute.size() >= AValue.size() &&
           AAttribute.compare(AAttribute.size() - AValue.size(), AValue.size(), AValue) == 0;
  if (AConnector == u"*=") return AAttribute.find(AValue) != String::npos;
  // The hyphen is added so that only whole leading parts count: the value en accepts en and en-US
  // but not english.
  if (AConnector == u"|=") return AAttribute == AValue || StyleStartsWithText(AAttribute, AValue + u"-");
  // With any other connector the attribute's presence is the whole test, since the name was
  // matched before this call.
  return true;
}

// Every character property that ASource uses is written into ATarget, with its use flag.
void StyleMergeCharacter(const TdxCharacterFormattingBase& ASource, TdxCharacterFormattingBase& ATarget) {
  // The use flags separate a value the rule really sets from a default it merely holds. Copying
  // without this test would overwrite formatting that the position already carries.
  const auto uses = [&ASource](TCharOption AOption) { return ASource.Options().GetValue(AOption); };
  // The style's own name, shared by every element it formats.
  if (uses(TCharOption::UseFontName)) ATarget.SetSharedFontName(ASource.Info()->SharedFontName());
  if (uses(TCharOption::UseDoubleFontSize)) ATarget.SetDoubleFontSize(ASource.DoubleFontSize());
  if (uses(TCharOption::UseFontBold)) ATarget.SetFontBold(ASource.FontBold());
  if (uses(TCharOption::UseFontItalic)) ATarget.SetFontItalic(ASource.FontItalic());
  if (uses(TCharOption::UseFontStrikeoutType)) ATarget.SetFontStrikeoutType(ASource.FontStrikeoutType());
  if (uses(TCharOption::UseFontUnderlineType)) ATarget.SetFontUnderlineType(ASource.FontUnderlineType());
  if (uses(TCharOption::UseAllCaps)) ATarget.SetAllCaps(ASource.AllCaps());
  if (uses(TCharOption::UseForeColor)) ATarget.SetForeColor(ASource.ForeColor());
  if (uses(TCharOption::UseBackColor)) ATarget.SetBackColor(ASource.BackColor());
  if (uses(TCharOption::UseUnderlineColor)) ATarget.SetUnderlineColor(ASource.UnderlineColor());
  if (uses(TCharOption::UseStrikeoutColor)) ATarget.SetStrikeoutColor(ASource.StrikeoutColor());
  if (uses(TCharOption::UseUnderlineWordsOnly)) ATarget.SetUnderlineWordsOnly(ASource.UnderlineWordsOnly());
  if (uses(TCharOption::UseStrikeoutWordsOnly)) ATarget.SetStrikeoutWordsOnly(ASource.StrikeoutWordsOnly());
  if (uses(TCharOption::UseScript)) ATarget.SetScript(ASource.Script());
  if (uses(TCharOption::UseHidden)) ATarget.SetHidden(ASource.Hidden());
  if (uses(TCharOption::UseNoProof)) ATarget.SetNoProof(ASource.NoProof());
}

// Works like the character merge: a property the rule does not use keeps the position's value.
// Since a later call overwrites an earlier one, the order of calls decides which rule wins.
void StyleMergeParagraph(const TdxParagraphFormattingBase& ASource, TdxParagraphFormattingBase& ATarget) {
  const auto uses = [&ASource](TParaOption AOption) { return ASource.Options().GetValue(AOption); };
  if (uses(TParaOption::UseAlignment)) ATarget.SetAlignment(ASource.Alignment());
  if (uses(TParaOption::UseLeftIndent)) ATarget.SetLeftIndent(ASource.LeftIndent());
  if (uses(TParaOption::UseRightIndent)) ATarget.SetRightIndent(ASource.RightIndent());
  if (uses(TParaOption::UseSpacingBefore)) ATarget.SetSpacingBefore(ASource.SpacingBefore());
  if (uses(TParaOption::UseSpacingAfter)) ATarget.SetSpacingAfter(ASource.SpacingAfter());
  // One flag covers both the type and the number, and the number has no meaning without its type,
  // so the two are always copied together. The first-line indent below follows the same pattern.
  if (uses(TParaOption::UseLineSpacing)) {
    ATarget.SetLineSpacingType(ASource.LineSpacingType());
    ATarget.SetLineSpacing(ASource.LineSpacing());
  }
  if (uses(TParaOption::UseFirstLineIndent)) {
    ATarget.SetFirstLineIndentType(ASource.FirstLineIndentType());
    ATarget.SetFirstLineIndent(ASource.FirstLineIndent());
  }
  if (uses(TParaOption::UseSuppressHyphenation))
    ATarget.SetSuppressHyphenation(ASource.SuppressHyphenation());
  if (uses(TParaOption::UseSuppressLineNumbers))
    ATarget.SetSuppressLineNumbers(ASource.SuppressLineNumbers());
  if (uses(TParaOption::UseContextualSpacing)) ATarget.SetContextualSpacing(ASource.ContextualSpacing());
  if (uses(TParaOption::UsePageBreakBefore)) ATarget.SetPageBreakBefore(ASource.PageBreakBefore());
  if (uses(TParaOption::UseBeforeAutoSpacing)) ATarget.SetBeforeAutoSpacing(ASource.BeforeAutoSpacing());
  if (uses(TParaOption::UseAfterAutoSpacing)) ATarget.SetAfterAutoSpacing(ASource.AfterAutoSpacing());
  if (uses(TParaOption::UseKeepWithNext)) ATarget.SetKeepWithNext(ASource.KeepWithNext());
  if (uses(TParaOption::UseKeepLinesTogether)) ATarget.SetKeepLinesTogether(ASource.KeepLinesTogether());
  if (uses(TParaOption::UseWidowOrphanControl)) ATarget.SetWidowOrphanControl(ASource.WidowOrphanControl());
  if (uses(TParaOption::UseOutlineLevel)) ATarget.SetOutlineLevel(ASource.OutlineLevel());
  if (uses(TParaOption::UseBackColor)) ATarget.SetBackColor(ASource.BackColor());
  // A spacing written by the rule replaces an automatic spacing set before it.
  if (uses(TParaOption::UseSpacingBefore) && !uses(TParaOption::UseBeforeAutoSpacing) &&
      ATarget.BeforeAutoSpacing())
    ATarget.SetBeforeAutoSpacing(false);
  // If the rule sets the automatic flag itself, the value copied above stands; only a plain
  // spacing without that flag switches it off.
  if (uses(TParaOption::UseSpacingAfter) && !uses(TParaOption::UseAfterAutoSpacing) &&
      ATarget.AfterAutoSpacing())
    ATarget.SetAfterAutoSpacing(false);
}

}  // namespace

// The tag is held by reference, and its address identifies its entry on the tag stack, so the
// importer and the tag must both outlive the helper.
TdxTagBaseHelper::TdxTagBaseHelper(TdxHtmlImporter& AImporter, TdxTagBase& ATag)
    : FImporter(AImporter), FTagBase(ATag) {}

TdxTagBaseHelper::~TdxTagBaseHelper() = default;

TdxUsedParagraphFormattingOptions TdxTagBaseHelper::ApplyStyles(
    const TdxCssProperties* AStyleAttributeProperties) {
  // The first pass resolves indents and spacings against the font size in force at that moment,
  // which a later rule or the style attribute may still change. The second pass repeats the merges
  // with the final size. Relative font sizes do not grow in it, because they are computed from the
  // size saved on the stack and not from the position.
  TdxUsedParagraphFormattingOptions result = ApplyStylesCore(AStyleAttributeProperties);
  // Relative lengths must follow a font size the rules just changed.
  if (IsFontSizeChanged()) result |= ApplyStylesCore(AStyleAttributeProperties);
  return result;
}

TdxUsedParagraphFormattingOptions TdxTagBaseHelper::ApplyStylesCore(
    const TdxCssProperties* AStyleAttributeProperties) {
  // Collects the paragraph options of each merged set, so the caller learns which properties were
  // set by CSS and which were merely inherited.
  TdxUsedParagraphFormattingOptions result = 0;
  for (const std::unique_ptr<TdxCssElement>& rule : FImporter.CssElements()) {
    // A rule without a selector can match no tag and is skipped.
    if (rule->Selector() == nullptr || !SelectorMatches(*rule->Selector())) continue;
    result |= MergeCssProperties(ResolveRelativeProperties(rule->Properties()));
  }
  // The style attribute is merged after all rules and therefore overrides them. A null pointer
  // means there is none.
  if (AStyleAttributeProperties)
    result |= MergeCssProperties(ResolveRelativeProperties(*AStyleAttributeProperties));
  return result;
}

// Compares the position saved with the innermost open tag to the current one. With no open tag or
// no saved position there is nothing to compare, and one pass is enough.
bool TdxTagBaseHelper::IsFontSizeChanged() const {
  const std::vector<TdxOpenHtmlTag>& stack = FImporter.TagsStack();
  if (stack.empty() || !stack.back().OldPosition) return false;
  return stack.back().OldPosition->CharacterFormatting().DoubleFontSize() !=
         FImporter.Position().CharacterFormatting().DoubleFontSize();
}

// Walks the selector from its last element, which must match the tag itself, to its first. Each
// element's combinator says how the next one to the left is related to it: for "div p", p is
// tested on the tag, then div on its ancestors.
bool TdxTagBaseHelper::SelectorMatches(const TdxSelector& ASelector) {
  TdxCombinator combinator = TdxCombinator::None;
  for (auto it = ASelector.Elements.rbegin(); it != ASelector.Elements.rend(); ++it) {
    if (!SelectorElementMatches(**it, combinator)) return false;
    combinator = (*it)->Combinator;
    // An element without a combinator ends the chain, so everything required has matched.
    if (combinator == TdxCombinator::None) return true;
  }
  // Reached when the elements run out before the chain ends; a selector with no elements matches
  // nothing.
  return !ASelector.Elements.empty();
}

// Tests one element at the place its combinator allows. On success the shared index stays on the
// tag that matched, and the next element to the left is looked up from there.
bool TdxTagBaseHelper::SelectorElementMatches(const TdxSelectorElement& AElement, TdxCombinator ACombinator) {
  switch (ACombinator) {
    case TdxCombinator::None:
      // The rightmost element starts each selector afresh, so an index left over from an earlier
      // selector has no effect.
      FCurrentTagIndex = FindTagIndex();
      return SimpleSelectorMatches(*AElement.SimpleSelector);
    case TdxCombinator::WhiteSpace: {
      const int32_t current = FCurrentTagIndex;
      // The scan stops below the current index, so a tag never counts as its own ancestor. It
      // starts at the outermost tag and keeps the first match.
      for (int32_t i = 0; i < current; ++i) {
        FCurrentTagIndex = i;
        if (SimpleSelectorMatches(*AElement.SimpleSelector)) return true;
      }
      FCurrentTagIndex = current;
      return false;
    }
    case TdxCombinator::RightAngle:
      // The tag at index 0 has no parent on the stack, so a child condition fails there.
      if (FCurrentTagIndex <= 0) return false;
      --FCurrentTagIndex;
      return SimpleSelectorMatches(*AElement.SimpleSelector);
    case TdxCombinator::PlusSign:
      break;
  }
  return true;
}

// Searches from the innermost tag outward. A tag that is not on the stack is represented by the
// top entry; an empty stack gives -1, which the range check in SimpleSelectorMatches rejects.
int32_t TdxTagBaseHelper::FindTagIndex() const {
  const std::vector<TdxOpenHtmlTag>& stack = FImporter.TagsStack();
  for (int32_t i = static_cast<int32_t>(stack.size()) - 1; i >= 0; --i)
    if (stack[static_cast<size_t>(i)].Tag == &FTagBase) return i;
  return static_cast<int32_t>(stack.size()) - 1;
}

// All parts of the selector must hold together, and a part that is absent restricts nothing. The
// bounds and null checks let callers pass on whatever index the search left behind.
bool TdxTagBaseHelper::SimpleSelectorMatches(const TdxSimpleSelector& ASelector) const {
  const std::vector<TdxOpenHtmlTag>& stack = FImporter.TagsStack();
  if (FCurrentTagIndex < 0 || FCurrentTagIndex >= static_cast<int32_t>(stack.size())) return false;
  const TdxTagBase* tag = stack[static_cast<size_t>(FCurrentTagIndex)].Tag;
  if (tag == nullptr) return false;
  if (!ASelector.Name.empty() && ASelector.Name != u"*" &&
      TdxHtmlImporter::GetTagNameID(ASelector.Name) != tag->Name())
    return false;
  if (!ASelector.Id.empty() && ASelector.Id != tag->Id()) return false;
  // Each class the selector names must be on the tag, in any order and ignoring ASCII case;
  // further classes on the tag do no harm.
  for (const String& selectorClass : ASelector.Classes) {
    const bool found = std::any_of(
        tag->Classes().begin(), tag->Classes().end(),
        [&selectorClass](const String& AClass) { return platform::SameTextAscii(AClass, selectorClass); });
    if (!found) return false;
  }
  // A selector with a pseudo-class never applies, so its properties are not merged into the tag's
  // normal state.
  if (!ASelector.PseudoClasses.empty()) return false;
  for (const std::unique_ptr<TdxSelectorAttribute>& condition : ASelector.SelectorAttributes)
    if (!AttributeConditionMatches(*condition)) return false;
  return true;
}

bool TdxTagBaseHelper::AttributeConditionMatches(const TdxSelectorAttribute& ACondition) const {
  for (const TdxAttribute& attribute : FTagBase.GetCurrentElement().Attributes()) {
    if (attribute.Name == ACondition.AttributeName &&
        StyleAttributeValueMatches(ACondition.AttributeConnector, ACondition.AttributeValue, attribute.Value))
      return true;
  }
  return false;
}

int32_t TdxTagBaseHelper::ConvertRelativeLength(StringView AUnit, int32_t AValue) const {
  if (AUnit == u"%") {
    const TdxSection* section = FImporter.DocumentModel()->Sections()->Last();
    const double width = section ? section->Page()->Width() : 0;
    return HtmlCssValues::RoundToInt32(static_cast<double>(AValue) * width / 100.0);
  }
  const double doubleSize = FImporter.Position().CharacterFormatting().DoubleFontSize();
  const int32_t points = HtmlCssValues::RoundToInt32(doubleSize / 2.0 * AValue / 100.0);
  return FImporter.DocumentModel()->UnitConverter()->PointsToModelUnits(points);
}

// Returns the argument itself when nothing is relative, otherwise a resolved copy owned by the
// helper. The next call that has something to resolve replaces that copy, so the reference must be
// used before then, as ApplyStylesCore does by merging at once.
const TdxCssProperties& TdxTagBaseHelper::ResolveRelativeProperties(const TdxCssProperties& AProperties) {
  const TdxRelativeProperties& relative = AProperties.RelativeProperties();
  if (!relative.HasRelativeProperties) return AProperties;
  // The rule's own properties must keep their relative numbers, because they are resolved again in
  // the second pass and against other tags with other font sizes.
  auto copy = std::make_unique<TdxCssProperties>(FImporter.DocumentModel()->MainPieceTable(),
                                                 AProperties.CellDocument());
  copy->CopyFrom(AProperties);
  TdxParagraphFormattingBase& paragraph = copy->CssParagraphProperties();
  const auto isRelative = [](const String& AUnit) { return TdxRelativeProperties::IsRelative(AUnit); };
  // The first-line indent and the two spacings are cut off at zero, while the left and right
  // indents may stay negative.
  if (isRelative(relative.UnitRelativeFirstLineIndent()))
    paragraph.SetFirstLineIndent(std::max(
        0, ConvertRelativeLength(relative.UnitRelativeFirstLineIndent(), paragraph.FirstLineIndent())));
  if (isRelative(relative.UnitRelativeLeftIndent()))
    paragraph.SetLeftIndent(ConvertRelativeLength(relative.UnitRelativeLeftIndent(), paragraph.LeftIndent()));
  if (isRelative(relative.UnitRelativeRightIndent()))
    paragraph.SetRightIndent(
        ConvertRelativeLength(relative.UnitRelativeRightIndent(), paragraph.RightIndent()));
  if (isRelative(relative.UnitRelativeSpacingAfter()))
    paragraph.SetSpacingAfter(
        std::max(0, ConvertRelativeLength(relative.UnitRelativeSpacingAfter(), paragraph.SpacingAfter())));
  if (isRelative(relative.UnitRelativeSpacingBefore()))
    paragraph.SetSpacingBefore(
        std::max(0, ConvertRelativeLength(relative.UnitRelativeSpacingBefore(), paragraph.SpacingBefore())));
  if (isRelative(relative.UnitRelativeLineSpacing())) {
    const float value = paragraph.LineSpacing();
    // A percentage becomes a multiple of the line, so 150 gives 1.5 and needs no font size. The
    // other units give a fixed distance: 150 with a doubled size of 24 is 18 points.
    if (relative.UnitRelativeLineSpacing() == u"%") {
      paragraph.SetMultipleLineSpacing(value / 100.0f);
    } else {
      const float doubleSize =
          static_cast<float>(FImporter.Position().CharacterFormatting().DoubleFontSize());
      const float spacing =
          FImporter.DocumentModel()->UnitConverter()->PointsToModelUnitsF(doubleSize * value / 100.0f / 2.0f);
      // A result that is negative or not finite is dropped, and the copied number stays.
      if (std::isfinite(spacing) && spacing >= 0) paragraph.SetLineSpacing(spacing);
    }
  }
  if (isRelative(relative.UnitRelativeFontSize())) {
    const std::vector<TdxOpenHtmlTag>& stack = FImporter.TagsStack();
    // The reference is the size saved before this tag's rules, so two matching rules do not
    // multiply: each starts from the same size.
    int32_t reference = FImporter.RootDoubleFontSize();
    // With no open tag the page's root size is the only reference there is.
    if (relative.UnitRelativeFontSize() != u"rem" && !stack.empty() && stack.back().OldPosition)
      reference = stack.back().OldPosition->CharacterFormatting().DoubleFontSize();
    const double stored = copy->CssCharacterProperties().DoubleFontSize();
    // The stored number is twice the percentage, hence the division by 2. A stored 300 with a
    // reference of 24 gives 36, which takes 12 points to 18.
    const int32_t size = HtmlCssValues::RoundToInt32(stored * reference / 2.0 / 100.0);
    // The clamp keeps the size at 1 or more, so a tiny or negative factor cannot produce an empty
    // font size.
    copy->CssCharacterProperties().SetDoubleFontSize(std::clamp(size, 1, 0xFFFF));
  }
  if (isRelative(relative.UnitRelativeWidth())) {
    const TdxDocumentModelUnitConverter& converter = *FImporter.DocumentModel()->UnitConverter();
    // Integer division drops a half point: a doubled size of 25 counts as 12 points here.
    const int32_t points = FImporter.Position().CharacterFormatting().DoubleFontSize() / 2;
    const TdxWidthUnitInfo width = GetRelativeWidth(converter, relative.UnitRelativeWidth(), points,
                                                    FImporter.RootDoubleFontSize(), relative.RelativeWidth);
    // An unknown unit comes back as Nil and a negative width is refused; in both cases the copied
    // widths remain. A valid width goes to the cell, table and image properties alike.
    if (width.Type() != TdxWidthUnitType::Nil && width.Value() >= 0) {
      copy->CellProperties().PreferredWidth()->SetType(width.Type());
      copy->CellProperties().PreferredWidth()->SetValue(width.Value());
      copy->TableProperties().SetWidth(width);
      copy->ImageProperties().SetWidth(width);
    }
    // An absolute height stays as it was set; only a relative one is resolved with the width.
    if (isRelative(relative.UnitRelativeHeight())) {
      const TdxWidthUnitInfo height =
          GetRelativeWidth(converter, relative.UnitRelativeHeight(), points, FImporter.RootDoubleFontSize(),
                           relative.RelativeHeight);
      if (height.Type() != TdxWidthUnitType::Nil && height.Value() >= 0)
        copy->ImageProperties().SetHeight(height);
    }
  }
  FPrevRelativeProperties = std::move(copy);
  return *FPrevRelativeProperties;
}

// Uses the factor as written, not hundredths, so 1.5 em arrives as 1.5. Percentages stay relative,
// in fiftieths of a percent, and are not tied to the page width.
TdxWidthUnitInfo TdxTagBaseHelper::GetRelativeWidth(const TdxDocumentModelUnitConverter& AConverter,
                                                    StringView AUnit, int32_t APoints,
                                                    int32_t ARootDoubleFontSize, float AValue) {
  const auto points = [&AConverter](double AValuePoints) {
    // The fraction is cut off before the conversion, so nothing is rounded up: 1.5 em of 13 points
    // is 19.5 and becomes 19.
    const double truncated = std::trunc(AValuePoints);
    const int32_t clamped = HtmlCssValues::RoundToInt32(truncated);
    return TdxWidthUnitInfo(TdxWidthUnitType::ModelUnits, AConverter.PointsToModelUnits(clamped));
  };
  if (AUnit == u"em") return points(static_cast<double>(AValue) * APoints);
  // An ex is taken as half an em, a rem as an em of the page's root font.
  if (AUnit == u"ex") return points(static_cast<double>(AValue) * APoints / 2.0);
  if (AUnit == u"rem") return points(static_cast<double>(AValue) * ARootDoubleFontSize / 2.0);
  // 50 percent becomes 2500; 33.33 percent becomes 1666 once the fraction is cut off.
  if (AUnit == u"%")
    return TdxWidthUnitInfo(TdxWidthUnitType::FiftiethsOfPercent,
                            HtmlCssValues::RoundToInt32(std::trunc(static_cast<double>(AValue) * 50.0)));
  return TdxWidthUnitInfo(TdxWidthUnitType::Nil, 0);
}

// Expects properties that are already resolved, since nothing here converts relative numbers. Only
// the paragraph options are returned; character options are not part of the result.
TdxUsedParagraphFormattingOptions TdxTagBaseHelper::MergeCssProperties(const TdxCssProperties& AProperties) {
  TdxHtmlInputPosition& position = FImporter.Position();
  StyleMergeCharacter(AProperties.CssCharacterProperties(), position.CharacterFormatting());
  StyleMergeParagraph(AProperties.CssParagraphProperties(), position.ParagraphFormatting());
  TdxHtmlListLevelProperties& listLevel = position.ListLevelProperties();
  // The position's current values go into the merge and the result is copied back over them, so
  // levels of formatting set earlier are taken into account.
  listLevel.CopyFrom(*AProperties.ListLevelProperties().MergeWith(listLevel));
  // A rule sizes and floats a picture; the alignment stays the one its tag read.
  TdxHtmlImageProperties& image = position.ImageProperties();
  // The alignment has to be read before the copy, because image refers to the position itself and
  // CopyFrom would already have replaced it.
  const TdxHtmlImageAlignment alignment = image.Alignment();
  image.CopyFrom(*AProperties.ImageProperties().MergeWith(image));
  image.SetAlignment(alignment);
  FTagBase.MergeTableCssProperties(AProperties);
  FTagBase.MergeBlockCssProperties(AProperties);
  return AProperties.CssParagraphProperties().Options().Value();
}
