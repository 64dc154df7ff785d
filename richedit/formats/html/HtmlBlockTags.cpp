/*
 * Gives block and structure tags their effect on the imported document: paragraphs, divisions,
 * headings, preformatted text, breaks, spans, body, meta, style sheet links and office paragraphs.
 * Attribute handlers and merged style rules first fill fields of the tag; the apply steps then
 * change the importer's current position, whose formatting later text takes on, and the open step
 * starts text boxes, headers, footers or notes. The tag stack ties these together: its top entry
 * is taken to be the tag being opened, and that entry's OldPosition holds the formatting from
 * before it. Code that undoes or adds to outer formatting reads it from there.
 */
#include <algorithm>
#include <utility>

#include "platform/text/Case.h"
#include "platform/text/CharClass.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/html/HtmlCharacterReferences.h"
#include "richedit/formats/html/HtmlCssParser.h"
#include "richedit/formats/html/HtmlTags.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/utils/ColorString.h"
#include "richedit/model/utils/DpiSupport.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using TParagraphOption = TdxRichEditUsedParagraphFormattingOption;

// In twips and ascending; each is converted to model units when a preformatted block opens.
constexpr int32_t kPreformattedTabStops[] = {916,  1832, 2748,  3664,  4580,  5496,  6412, 7328,
                                             8244, 9160, 10076, 11908, 12824, 13740, 14656};

bool IsParagraphOptionSet(const TdxParagraphFormattingBase& AFormatting, TParagraphOption AOption) {
  return AFormatting.Options().GetValue(AOption);
}

// Where a positioned block stands, as its rules and style say: a division's, or a span's as
// LibreOffice writes its frames.
void ReadBoxPlacement(const TdxCssProperties& AProperties, TdxHtmlBoxPlacement& ABox, String& ALeft,
                      String& ATop) {
  // This runs for each merged set of properties, so a field changes only when the set gives a
  // value: later sets override earlier ones and silent ones leave them alone. A position other
  // than absolute or fixed switches Absolute off again.
  const String position = AProperties.RawProperty(u"position");
  if (!position.empty()) ABox.Absolute = position == u"absolute" || position == u"fixed";
  // Left and top stay as text here; BeginBox converts them, since it has the importer's unit
  // converter and screen resolution at hand.
  if (String left = AProperties.RawProperty(u"left"); !left.empty()) ALeft = left;
  if (String top = AProperties.RawProperty(u"top"); !top.empty()) ATop = top;
  for (const auto& [name, field] : {std::pair{u"mso-position-horizontal-relative", &ABox.HorizontalRelative},
                                    std::pair{u"mso-position-vertical-relative", &ABox.VerticalRelative},
                                    std::pair{u"mso-position-horizontal", &ABox.HorizontalAlignment},
                                    std::pair{u"mso-position-vertical", &ABox.VerticalAlignment}})
    if (String value = AProperties.RawProperty(name); !value.empty()) *field = value;
  const TdxHtmlImageProperties& image = AProperties.ImageProperties();
  if (image.UseCssFloat()) ABox.Float = image.CssFloat();
  // Only lengths count: a relative width has nothing to be relative to in a text ABox.
  if (image.UseWidth() && image.Width().Type() == TdxWidthUnitType::ModelUnits)
    ABox.Width = image.Width().Value();
  if (image.UseHeight() && image.Height().Type() == TdxWidthUnitType::ModelUnits)
    ABox.Height = image.Height().Value();
  // Padding and Distance share one index order: 0 top, 1 right, 2 bottom, 3 left. Keep the arrays
  // below in that order. Negative values become 0.
  const TdxCellMargins& padding = *AProperties.CellProperties().CellMargins();
  const TdxMarginUnitBase* sides[] = {padding.Top(), padding.Right(), padding.Bottom(), padding.Left()};
  for (int i = 0; i < 4; ++i)
    if (sides[i]->Type() == TdxWidthUnitType::ModelUnits) ABox.Padding[i] = std::max(0, sides[i]->Value());
  const TdxParagraphFormattingBase& margins = AProperties.CssParagraphProperties();
  const TdxRelativeProperties& relative = AProperties.RelativeProperties();
  // The flag beside each option is true when the margin was not given in a relative unit. A margin
  // counts only if it is set and that flag holds; otherwise the distance keeps its earlier value.
  const std::pair<TParagraphOption, bool> distances[] = {
      {TParagraphOption::UseSpacingBefore, relative.UnitRelativeSpacingBefore().empty()},
      {TParagraphOption::UseRightIndent, relative.UnitRelativeRightIndent().empty()},
      {TParagraphOption::UseSpacingAfter, relative.UnitRelativeSpacingAfter().empty()},
      {TParagraphOption::UseLeftIndent, relative.UnitRelativeLeftIndent().empty()}};
  const int32_t values[] = {margins.SpacingBefore(), margins.RightIndent(), margins.SpacingAfter(),
                            margins.LeftIndent()};
  for (int i = 0; i < 4; ++i)
    if (IsParagraphOptionSet(margins, distances[i].first) && distances[i].second)
      ABox.Distance[i] = std::max(0, values[i]);
  // A box has one outline for all sides, and the top border supplies it.
  const TdxHtmlBorderProperty& border = AProperties.BordersProperties().TopBorder();
  if (border.UseWidth()) ABox.OutlineWidth = std::max(0, border.Width());
  if (border.UseColor()) ABox.OutlineColor = border.Color();
  // Must follow the width: a border with a width of 3 and the style Nil has to end with an outline
  // of 0.
  if (border.UseLineStyle() && border.LineStyle() == TdxBorderLineStyle::Nil) ABox.OutlineWidth = 0;
  if (AProperties.TableProperties().UseBackgroundColor())
    ABox.FillColor = AProperties.TableProperties().BackgroundColor();
}

// A positioned block with a width starts a text box: true when it is one (whether or not the
// reader could make it, as inside a table it cannot).
bool BeginBox(TdxHtmlImporter& AImporter, TdxTagBase& ATag, TdxHtmlBoxPlacement& APlacement,
              const String& ALeft, const String& ATop) {
  using TKind = TdxHtmlImporter::TdxHtmlStoryKind;
  // The option switches off boxes that merely float; absolutely placed ones are still made.
  const bool ignoreFloat = AImporter.HtmlOptions().IgnoreFloatProperty();
  if (APlacement.IsBox() && (APlacement.Absolute || !ignoreFloat)) {
    const TdxDocumentModelUnitConverter& converter = *AImporter.DocumentModel()->UnitConverter();
    // Converts a style length to model units by way of points. Text that is not a number, or a
    // length in a relative unit, gives 0.
    const auto length = [&](const String& AText) {
      const TdxLengthValueParser parsed(AText, converter.ScreenDpi());
      if (!parsed.IsDigit() || parsed.IsRelativeUnit()) return 0;
      return HtmlCssValues::RoundToInt32(converter.PointsToModelUnitsF(parsed.PointsValue()));
    };
    // Filled in before the story starts, because the placement is handed over by pointer in that
    // call.
    APlacement.Left = length(ALeft);
    APlacement.Top = length(ATop);
    TdxHtmlInputPosition& position = AImporter.Position();
    std::vector<TdxOpenHtmlTag>& stack = AImporter.TagsStack();
    // The formatting is reset only if the story really started and this tag is on top of the
    // stack; otherwise OldPosition would belong to another tag.
    if (AImporter.BeginStoryDivision(ATag, TKind::TextBox, String(), &APlacement) && !stack.empty() &&
        stack.back().Tag == &ATag) {
      // The block's margins, background and border are the box's; its text starts afresh.
      const TdxHtmlInputPosition& before = *stack.back().OldPosition;
      TdxParagraphFormattingBase& paragraph = position.ParagraphFormatting();
      const TdxParagraphFormattingBase& old = before.ParagraphFormatting();
      paragraph.SetSpacingBefore(old.SpacingBefore());
      paragraph.SetSpacingAfter(old.SpacingAfter());
      paragraph.SetLeftIndent(old.LeftIndent());
      paragraph.SetRightIndent(old.RightIndent());
      paragraph.SetBackColor(old.BackColor());
      position.CharacterFormatting().SetBackColor(before.CharacterFormatting().BackColor());
    }
    // Returned even when no story was started, so that a division does not go on to be read as a
    // header, footer or note.
    return true;
  }
  return false;
}

}  // namespace

// Paragraph tags

TdxParagraphTagBase::TdxParagraphTagBase(TdxHtmlImporter* AImporter)
    : TdxTagBase(AImporter), FDefaultSpacing(DefaultSpacingInPoints * 20) {
  // The alignment in force around the tag is the starting value; an ALIGN attribute read later
  // replaces it.
  const TdxHtmlParagraphAlignment& inherited = AImporter->Position().DefaultAlignment();
  if (inherited.UseAlignment()) FAlignment.SetAlignmentValue(inherited.AlignmentValue());
}

const TdxAttributeKeywordTranslatorTable& TdxParagraphTagBase::GetAttributeKeywordTable() const {
  static const TdxAttributeKeywordTranslatorTable table = [] {
    TdxAttributeKeywordTranslatorTable result = CreateAttributeTable();
    result.Add(u"ALIGN", &AlignKeyword);
    return result;
  }();
  return table;
}

// A value that cannot be read as an alignment leaves the inherited one in place.
void TdxParagraphTagBase::AlignKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  if (auto alignment = HtmlTagValues::ReadParagraphAlignment(AValue))
    static_cast<TdxParagraphTagBase&>(ATag).FAlignment.SetAlignmentValue(*alignment);
}

// Resetting the outline level keeps a block nested in a heading from taking over the heading's
// level.
void TdxParagraphTagBase::ApplyTagProperties() {
  TdxParagraphFormattingBase& paragraph = FImporter->Position().ParagraphFormatting();
  if (FAlignment.UseAlignment()) paragraph.SetAlignment(GetAlignment());
  paragraph.SetOutlineLevel(0);
}

TdxUsedParagraphFormattingOptions TdxParagraphTagBase::ApplyCssProperties() {
  const TdxUsedParagraphFormattingOptions result = TdxTagBase::ApplyCssProperties();
  auto& stack = FImporter->TagsStack();
  // A paragraph inside a list item keeps the item's indent; list items come with the list tags.
  if (stack.size() >= 2 && stack[stack.size() - 2].Tag->Name() == TdxHtmlTagNameID::LI) {
    TdxParagraphFormattingBase& paragraph = FImporter->Position().ParagraphFormatting();
    // The tag's own indent counts only if its style rules set one. Without that test the indent
    // already in the formatting would be taken for its own and the item's added on top. With an
    // item indent of 720, an own indent of 100 gives 820 and none gives 720.
    const int32_t own = IsParagraphOptionSet(paragraph, TParagraphOption::UseLeftIndent) &&
                                (result & (1u << static_cast<int>(TParagraphOption::UseLeftIndent))) != 0
                            ? paragraph.LeftIndent()
                            : 0;
    // Added in 64 bits and then clamped, so extreme indents from a page cannot overflow.
    paragraph.SetLeftIndent(dxUnits::SaturateToInt32(
        int64_t{own} + stack.back().OldPosition->ParagraphFormatting().LeftIndent()));
  }
  return result;
}

void TdxParagraphTagBase::FunctionalTagProcess() {
  if (!FId.empty()) {
    // Kept only when the page links to it: most ids of blocks name them for style sheets and
    // scripts, not as places to jump to.
    FImporter->ProcessBookmarkStart(FId);
    // Closed at once, so the bookmark marks a point and spans no text.
    FImporter->ProcessBookmarkEnd();
    FImporter->AddBlockIdBookmark(FId);
  }
  ParagraphFunctionalProcess();
}

// Replaces the base version and does not call it: both spacings get the default, and the outline
// level is left as inherited.
void TdxParagraphTag::ApplyTagProperties() {
  TdxParagraphFormattingBase& paragraph = FImporter->Position().ParagraphFormatting();
  if (FAlignment.UseAlignment()) paragraph.SetAlignment(GetAlignment());
  paragraph.SetSpacingBefore(FDefaultSpacing);
  paragraph.SetSpacingAfter(FDefaultSpacing);
}

// If text is already in the current paragraph when the tag arrives, that paragraph gets the
// default spacing first. This has to precede the base call, which may move the position on to a
// new paragraph.
void TdxParagraphTag::FunctionalTagProcess() {
  if (!FImporter->IsEmptyParagraph()) SetParagraphDefaultSpacing(FImporter->Position().ParagraphIndex());
  TdxParagraphTagBase::FunctionalTagProcess();
}

// The top entry is this tag, so its index is the stack size less one.
void TdxParagraphTag::AfterOpenTagProcess() {
  FImporter->SetLastOpenParagraphTagIndex(static_cast<int32_t>(FImporter->TagsStack().size()) - 1);
}

// Fills in only the spacings the paragraph does not set itself, so explicit values survive. An
// index outside the piece table's paragraphs is ignored.
void TdxParagraphTag::SetParagraphDefaultSpacing(int32_t AParagraphIndex) {
  TdxPieceTable& pieceTable = *FImporter->PieceTable();
  if (AParagraphIndex < 0 || AParagraphIndex >= pieceTable.Paragraphs()->Count()) return;
  TdxParagraphProperties& properties =
      *pieceTable.Paragraphs()->GetItem(AParagraphIndex)->ParagraphProperties();
  if (!properties.UseSpacingAfter()) properties.SetSpacingAfter(FDefaultSpacing);
  if (!properties.UseSpacingBefore()) properties.SetSpacingBefore(FDefaultSpacing);
}

const TdxAttributeKeywordTranslatorTable& TdxDivisionTag::GetAttributeKeywordTable() const {
  static const TdxAttributeKeywordTranslatorTable table = [] {
    TdxAttributeKeywordTranslatorTable result = CreateAttributeTable();
    result.Add(u"ALIGN", &AlignKeyword);
    result.Add(u"TITLE", &TitleKeyword);
    result.Add(u"DATA-WRAP", &WrapKeyword);
    return result;
  }();
  return table;
}

void TdxDivisionTag::TitleKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  static_cast<TdxDivisionTag&>(ATag).FTitle = AValue;
}

// Trimmed and lowered here so that later comparisons can use plain lower-case words.
void TdxDivisionTag::WrapKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  static_cast<TdxDivisionTag&>(ATag).FPlacement.Wrap = platform::text::LowerCase(platform::Trim(AValue));
}

// Picks up the placement as each set of rules is merged; AfterOpenTagProcess depends on it being
// complete.
void TdxDivisionTag::MergeBlockCssProperties(const TdxCssProperties& AProperties) {
  TdxParagraphTagBase::MergeBlockCssProperties(AProperties);
  ReadBoxPlacement(AProperties, FPlacement, FLeft, FTop);
}

// Tries the roles in a fixed order and stops at the first that fits: text box, header or footer by
// title, then note by id. A positioned box titled "header" is thus a text box. A division that
// fits none stays an ordinary block.
void TdxDivisionTag::AfterOpenTagProcess() {
  using TKind = TdxHtmlImporter::TdxHtmlStoryKind;
  if (BeginBox(*FImporter, *this, FPlacement, FLeft, FTop)) return;
  const String title = platform::text::LowerCase(platform::Trim(FTitle));
  if (title == u"header") {
    FImporter->BeginStoryDivision(*this, TKind::Header, String());
    return;
  }
  if (title == u"footer") {
    FImporter->BeginStoryDivision(*this, TKind::Footer, String());
    return;
  }
  const String id = platform::text::LowerCase(FId);
  for (const auto& [prefix, kind] :
       {std::pair{u"sdfootnote", TKind::FootNote}, std::pair{u"sdendnote", TKind::EndNote}}) {
    const String start(prefix);
    // The prefix must be followed by digits and nothing else: "sdfootnote12" is a note, while
    // "sdfootnote" and "sdfootnote1x" are not. The id is passed on in its original case, and it is
    // the same form of id that a note anchor yields once its ending is cut.
    if (id.size() > start.size() && id.rfind(start, 0) == 0 &&
        std::all_of(id.begin() + static_cast<std::ptrdiff_t>(start.size()), id.end(),
                    [](Char c) { return c >= u'0' && c <= u'9'; })) {
      FImporter->BeginStoryDivision(*this, kind, FId);
      return;
    }
  }
}

// A justified division falls back to the default alignment of the current position; other
// alignments are used as given.
TdxRichEditParagraphAlignment TdxDivisionTag::GetAlignment() const {
  if (FAlignment.AlignmentValue() == TdxRichEditParagraphAlignment::Justify)
    return FImporter->Position().DefaultAlignment().AlignmentValue();
  return FAlignment.AlignmentValue();
}

TdxHeadingTag::TdxHeadingTag(TdxHtmlImporter* AImporter, int32_t AOutlineLevel, int32_t AFontSize)
    : TdxParagraphTagBase(AImporter), FFontSize(AFontSize), FOutlineLevel(AOutlineLevel) {}

void TdxHeadingTag::ApplyTagProperties() {
  TdxHtmlInputPosition& position = FImporter->Position();
  TdxParagraphFormattingBase& paragraph = position.ParagraphFormatting();
  if (FAlignment.UseAlignment()) {
    // Besides the heading itself, the position's default alignment is changed, because paragraph
    // tags created inside the heading copy it in their constructor.
    position.DefaultAlignment().SetAlignmentValue(FAlignment.AlignmentValue());
    paragraph.SetAlignment(FAlignment.AlignmentValue());
  }
  // FFontSize is an HTML size number; the lookup turns it into the doubled point size the model
  // stores.
  position.CharacterFormatting().SetDoubleFontSize(TdxHtmlFontSize::GetDoubleFontSize(FFontSize));
  position.CharacterFormatting().SetFontBold(true);
  paragraph.SetOutlineLevel(FOutlineLevel);
  // Spacing and left indent are replaced only where the formatting already sets them, which
  // overrides values from outer blocks. Where they are unset they stay unset, and no explicit
  // value is introduced.
  if (IsParagraphOptionSet(paragraph, TParagraphOption::UseSpacingAfter))
    paragraph.SetSpacingAfter(FDefaultSpacing);
  if (IsParagraphOptionSet(paragraph, TParagraphOption::UseSpacingBefore))
    paragraph.SetSpacingBefore(FDefaultSpacing);
  if (IsParagraphOptionSet(paragraph, TParagraphOption::UseLeftIndent)) paragraph.SetLeftIndent(0);
}

// A paragraph holding exactly one "&nbsp;" stands for an empty line. It is passed on as a carriage
// return, which AppendContent recognises. Other text returns false with ADecoded empty.
bool TdxOfficeParagraphTag::DecodeStringContent(const String& AContentText, String& ADecoded) {
  if (AContentText == u"&nbsp;") {
    ADecoded = u"\r";
    return true;
  }
  ADecoded.clear();
  return false;
}

// Turns the marker from DecodeStringContent into a real paragraph; without this branch the
// carriage return would go into the text.
void TdxOfficeParagraphTag::AppendContent(const String& AText, bool AUseRawText) {
  if (AText == u"\r")
    FImporter->AppendParagraph();
  else
    TdxParagraphTagBase::AppendContent(AText, AUseRawText);
}

// Preformatted text, breaks, rules

void TdxPreformattedTag::ApplyTagProperties() {
  TdxHtmlInputPosition& position = FImporter->Position();
  TdxCharacterFormattingBase& character = position.CharacterFormatting();
  // A size already set is kept; otherwise 20 is used, which is 10 points because the model stores
  // sizes doubled.
  if (!character.Options().GetValue(TdxRichEditUsedCharacterFormattingOption::UseDoubleFontSize))
    character.SetDoubleFontSize(20);
  character.SetFontName(u"Courier New");
  // Replaces the whole paragraph formatting with the document's defaults, so outer indents,
  // spacing and alignment do not reach preformatted text.
  position.ParagraphFormatting().CopyFrom(DocumentModel()->DefaultParagraphProperties()->Info());
  const TdxDocumentModelUnitConverter& converter = *DocumentModel()->UnitConverter();
  for (int32_t twips : kPreformattedTabStops)
    position.ParagraphTabs().Add(TdxTabInfo(converter.TwipsToModelUnits(twips)));
}

// The tab stops sit in the importer's shared position, so they have to be cleared here or text
// after the block could keep them.
void TdxPreformattedTag::BeforeDeleteTagFromStack(int32_t AIndexOfDeletedTag) {
  TdxTagBase::BeforeDeleteTagFromStack(AIndexOfDeletedTag);
  FImporter->Position().ParagraphTabs().Clear();
}

// A break has no content or end tag to wait for, so it is closed as soon as it is read.
void TdxLineBreakTag::EmptyTagProcess() { FImporter->CloseProcess(*this); }

void TdxLineBreakTag::FunctionalTagProcess() {
  switch (FImporter->HtmlOptions().LineBreakSubstitute()) {
    case TdxLineBreakSubstitute::Paragraph:
      ParagraphFunctionalProcess();
      break;
    case TdxLineBreakSubstitute::Space:
      FImporter->AppendText(u" ");
      break;
    case TdxLineBreakSubstitute::None:
      // Character 11, the vertical tab, breaks the line without ending the paragraph.
      FImporter->AppendText(String(1, Char(11)));
      break;
  }
  // Whatever stands in for the break, what follows begins on a line with nothing on it yet.
  FImporter->SetIsEmptyLine(true);
}

void TdxHrTag::EmptyTagProcess() { FImporter->CloseProcess(*this); }

void TdxSpanTag::MergeBlockCssProperties(const TdxCssProperties& AProperties) {
  TdxTagBase::MergeBlockCssProperties(AProperties);
  ReadBoxPlacement(AProperties, FPlacement, FLeft, FTop);
}

// The result is not needed: a span that is no box has no other role to try.
void TdxSpanTag::AfterOpenTagProcess() { BeginBox(*FImporter, *this, FPlacement, FLeft, FTop); }

bool TdxSpanTag::DecodeStringContent(const String& AContentText, String& ADecoded) {
  // Spacing runs of office-made pages: "mso-spacerun:yes" keeps a run of entity spaces as
  // plain spaces.
  const String style = platform::text::LowerCase(FStyleAttribute);
  const size_t at = style.find(u"mso-spacerun");
  if (!FHasStyleAttribute || at == String::npos) {
    ADecoded.clear();
    return false;
  }
  size_t colon = style.find(u':', at);
  String value;
  if (colon != String::npos) {
    // The value runs to the next semicolon or to the end of the attribute:
    // "mso-spacerun:yes;color:red" gives "yes". A missing colon leaves it empty, which is handled
    // like any value other than "yes".
    const size_t end = style.find(u';', colon);
    value = platform::Trim(
        StringView(style).substr(colon + 1, end == String::npos ? String::npos : end - colon - 1));
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\''))
      value = value.substr(1, value.size() - 2);
  }
  String text = FImporter->ApplyEncoding(AContentText);
  if (value == u"yes") {
    String result;
    for (size_t i = 0; i < text.size();) {
      // The length test comes first so that the comparison covers six whole characters. Both the
      // written entity and the character U+00A0 become one plain space.
      if (text[i] == u'&' && i + 6 <= text.size() &&
          platform::text::LowerCase(StringView(text).substr(i, 6)) == u"&nbsp;") {
        result.push_back(u' ');
        i += 6;
      } else {
        result.push_back(text[i] == 0x00A0 ? u' ' : text[i]);
        ++i;
      }
    }
    ADecoded = std::move(result);
  } else {
    // For other values the conversion goes the opposite way: plain spaces become no-break spaces,
    // so a run of them is not collapsed. This precedes the decoding, so a space written as a
    // character reference is not converted.
    for (Char& ch : text)
      if (ch == u' ') ch = 0x00A0;
    ADecoded = DecodeCharacterReferences(text);
  }
  return true;
}

// Document structure

TdxBodyTag::TdxBodyTag(TdxHtmlImporter* AImporter) : TdxTagBase(AImporter) {
  // Starts from a text colour already in force, if there is one; a TEXT attribute read later
  // replaces it.
  const TdxCharacterFormattingBase& character = AImporter->Position().CharacterFormatting();
  if (character.Options().GetValue(TdxRichEditUsedCharacterFormattingOption::UseForeColor)) {
    FTextColor = character.ForeColor();
    FUseTextColor = true;
  }
}

const TdxAttributeKeywordTranslatorTable& TdxBodyTag::GetAttributeKeywordTable() const {
  static const TdxAttributeKeywordTranslatorTable table = [] {
    TdxAttributeKeywordTranslatorTable result = CreateAttributeTable();
    result.Add(u"BGCOLOR", &BgColorKeyword);
    result.Add(u"TEXT", &TextKeyword);
    // These names are entered with handlers that do nothing, so the attributes are known but have
    // no effect.
    for (const Char* name : {u"ALINK", u"BACKGROUND", u"LINK", u"VLINK"})
      result.Add(name, [](TdxHtmlImporter&, const String&, TdxTagBase&) {});
    return result;
  }();
  return table;
}

void TdxBodyTag::BgColorKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  auto& tag = static_cast<TdxBodyTag&>(ATag);
  tag.FBgColor = HtmlTagValues::GetColorValue(AValue);
  // The flag records that a colour was given, since the value 0 alone cannot tell a given colour
  // from none.
  tag.FUseBgColor = true;
}

void TdxBodyTag::TextKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  auto& tag = static_cast<TdxBodyTag&>(ATag);
  tag.FTextColor = ParseColorString(AValue);
  tag.FUseTextColor = true;
}

void TdxBodyTag::ApplyTagProperties() {
  if (FUseTextColor) FImporter->Position().CharacterFormatting().SetForeColor(FTextColor);
}

TdxUsedParagraphFormattingOptions TdxBodyTag::ApplyCssProperties() {
  const TdxUsedParagraphFormattingOptions result = TdxTagBase::ApplyCssProperties();
  // Page margins from the body's style rules arrive with the style-sheet reader; the body's own
  // spacing and indents never reach its paragraphs.
  RestoreParagraphIndents();
  return result;
}

// Skipped only when the colour is 0 and no BGCOLOR was read. The colour is stored in the
// document's properties together with the switch that makes the background show.
void TdxBodyTag::ApplyPageBackground() {
  if (FBgColor == 0 && !FUseBgColor) return;
  TdxDocumentProperties& properties = *DocumentModel()->DocumentProperties();
  properties.SetPageBackColor(FBgColor);
  properties.SetDisplayBackgroundShape(true);
}

const TdxAttributeKeywordTranslatorTable& TdxMetaTag::GetAttributeKeywordTable() const {
  static const TdxAttributeKeywordTranslatorTable table = [] {
    TdxAttributeKeywordTranslatorTable result = CreateAttributeTable();
    result.Add(u"CHARSET", &CharsetKeyword);
    result.Add(u"CONTENT", &ContentKeyword);
    for (const Char* name : {u"HTTP-EQUIV", u"NAME"})
      result.Add(name, [](TdxHtmlImporter&, const String&, TdxTagBase&) {});
    return result;
  }();
  return table;
}

void TdxMetaTag::CharsetKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  static_cast<TdxMetaTag&>(ATag).FCharset = AValue;
}

void TdxMetaTag::ContentKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  // "text/html; charset=windows-1251": each piece read as name, operator and value.
  size_t start = 0;
  // Each pass moves start one past the separator, so the loop ends once the last piece is read: in
  // the 31-character example above, start goes from 0 to 10 to 32. Empty pieces have no '=' and
  // are passed over. If several pieces name a charset, the last one stays.
  while (start <= AValue.size()) {
    size_t end = AValue.find(u';', start);
    if (end == String::npos) end = AValue.size();
    const String piece = platform::Trim(StringView(AValue).substr(start, end - start));
    const size_t eq = piece.find(u'=');
    if (eq != String::npos) {
      const String name = platform::Trim(StringView(piece).substr(0, eq));
      String value = platform::Trim(StringView(piece).substr(eq + 1));
      // Quotes are removed only as a matching pair; a value with a quote at one end keeps it.
      if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
          value.back() == value.front())
        value = value.substr(1, value.size() - 2);
      if (platform::text::UpperCase(name) == u"CHARSET") static_cast<TdxMetaTag&>(ATag).FCharset = value;
    }
    start = end + 1;
  }
}

// The code page changes only for a charset name that is known and supported, and only if the
// options do not ignore the page's charset. In other cases the importer keeps its current one.
void TdxMetaTag::AfterOpenTagProcess() {
  if (FCharset.empty() || FImporter->HtmlOptions().IgnoreMetaCharset()) return;
  const int32_t codePage = platform::text::CodePageFromWebName(platform::Trim(FCharset));
  if (codePage >= 0 && platform::text::IsCodePageSupported(codePage)) FImporter->SetCodePage(codePage);
}

const TdxAttributeKeywordTranslatorTable& TdxLinkTag::GetAttributeKeywordTable() const {
  static const TdxAttributeKeywordTranslatorTable table = [] {
    TdxAttributeKeywordTranslatorTable result = CreateAttributeTable();
    result.Add(u"HREF", &HrefKeyword);
    result.Add(u"TYPE", &TypeKeyword);
    result.Add(u"MEDIA", &MediaKeyword);
    return result;
  }();
  return table;
}

void TdxLinkTag::HrefKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  static_cast<TdxLinkTag&>(ATag).FHref = AValue;
}

void TdxLinkTag::TypeKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  static_cast<TdxLinkTag&>(ATag).FType = AValue;
}

// Rebuilds the list from scratch, keeping only the letters of each piece in upper case: "screen,
// print" gives SCREEN and PRINT. Pieces without letters are dropped, so an empty attribute leaves
// an empty list.
void TdxLinkTag::MediaKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  auto& tag = static_cast<TdxLinkTag&>(ATag);
  tag.FMediaDescriptors.clear();
  const String value = platform::text::UpperCase(AValue);
  size_t start = 0;
  while (start <= value.size()) {
    size_t end = value.find(u',', start);
    if (end == String::npos) end = value.size();
    String letters;
    for (size_t i = start; i < end; ++i)
      if (platform::text::IsLetter(value[i])) letters.push_back(value[i]);
    if (!letters.empty()) tag.FMediaDescriptors.push_back(std::move(letters));
    start = end + 1;
  }
}

// A sheet is read only if its type is text/css, in any case and with blanks around it allowed. An
// empty media list places no limit; otherwise it must name SCREEN or ALL, so a sheet for "print"
// alone is skipped.
void TdxLinkTag::AfterOpenTagProcess() {
  if (platform::text::LowerCase(platform::Trim(FType)) != u"text/css") return;
  if (!FMediaDescriptors.empty() &&
      std::find(FMediaDescriptors.begin(), FMediaDescriptors.end(), u"SCREEN") == FMediaDescriptors.end() &&
      std::find(FMediaDescriptors.begin(), FMediaDescriptors.end(), u"ALL") == FMediaDescriptors.end())
    return;
  // No value means the sheet could not be had; the import then goes on without its rules.
  if (std::optional<String> sheet = FImporter->ReadLinkedStyleSheet(FHref))
    FImporter->ParseCssElementCollection(*sheet);
}

void TdxIgnoredTag::EmptyTagProcess() { FImporter->CloseProcess(*this); }

// Puts back the formatting from before the tag, so a form's own rules do not change how its
// content looks.
void TdxCustomFormTag::AfterOpenTagProcess() {
  TdxTagBase::AfterOpenTagProcess();
  auto& stack = FImporter->TagsStack();
  if (!stack.empty()) FImporter->Position().CopyFrom(*stack.back().OldPosition);
}

// Prefixed names

namespace {

constexpr StringView kOfficeNamespace = u"urn:schemas-microsoft-com:office:office";

// The upper-case prefix and local name of "<o:p ...>", when it has both.
bool SplitPrefixedName(const String& ARawText, String& APrefix, String& ALocalName) {
  // Traced for "<o:p class=x>": trimming leaves "o:p class=x", the cut at the blank leaves "o:p",
  // and the colon splits it into O and P. The slash is trimmed too, so "</o:p>" gives the same
  // pair. Without a colon the outputs are left untouched.
  size_t start = 0, end = ARawText.size();
  auto trimmed = [](Char ch) { return ch == u'<' || ch == u'>' || ch == u'/' || ch <= u' '; };
  while (start < end && trimmed(ARawText[start])) ++start;
  while (end > start && trimmed(ARawText[end - 1])) --end;
  StringView name = StringView(ARawText).substr(start, end - start);
  const size_t blank = name.find_first_of(u" \t\r\n");
  if (blank != StringView::npos) name = name.substr(0, blank);
  const size_t colon = name.find(u':');
  if (colon == StringView::npos) return false;
  APrefix = platform::text::UpperCase(name.substr(0, colon));
  ALocalName = platform::text::UpperCase(name.substr(colon + 1));
  return true;
}

}  // namespace

// The prefix is resolved through the namespaces the page declares, not compared with a fixed
// letter, so any prefix bound to the office namespace works. The lookup uses the upper-case
// prefix, so the map's keys must be upper case as well.
bool TdxNamespaceTag::NamespaceContains(TdxHtmlImporter& AImporter, const String& ARawText) {
  String prefix, local;
  if (!SplitPrefixedName(ARawText, prefix, local)) return false;
  auto uri = AImporter.HtmlNamespaces().find(prefix);
  return uri != AImporter.HtmlNamespaces().end() && uri->second == kOfficeNamespace && local == u"P";
}

// Returns null for any element other than an office paragraph. For a match the element is renamed
// to a paragraph, so code that goes by the name id treats it as one, and the caller owns the new
// tag.
std::unique_ptr<TdxTagBase> TdxNamespaceTag::Create(TdxHtmlImporter& AImporter, TdxTag& AElement) {
  if (!NamespaceContains(AImporter, AElement.RawText())) return nullptr;
  AElement.SetNameID(TdxHtmlTagNameID::Paragraph);
  return std::make_unique<TdxOfficeParagraphTag>(&AImporter);
}
