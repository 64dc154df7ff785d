/*
 * Turns an HTML element's attributes and CSS into formatting on the importer's input position, and
 * opens and closes paragraphs in the piece table as block tags demand. OpenTagProcess drives the
 * work in a fixed order: attributes are read into the tag object, the tag's own properties and
 * then the CSS are merged into the position, and only then may the paragraph hooks run. The
 * position and the empty-line, empty-paragraph and empty-list-item flags live in the importer and
 * are shared by the tags. Each tag also keeps a copy of the character formatting, which
 * EndParagraph writes on the paragraph it closes.
 */
#include "richedit/formats/html/HtmlTagBase.h"

#include <cmath>

#include "platform/core/Format.h"
#include "platform/text/Case.h"
#include "platform/text/CharClass.h"
#include "richedit/formats/html/HtmlCssParser.h"
#include "richedit/formats/html/HtmlStyleApplication.h"
#include "richedit/formats/html/HtmlTableTags.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/utils/ColorString.h"
#include "richedit/model/utils/DpiSupport.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

using TCharOption = TdxRichEditUsedCharacterFormattingOption;

// Points for HTML sizes 1 to 7, so size 3 is entry 2, 12 points. The values must stay in ascending
// order, because the searches for a larger or smaller size stop at the first match.
constexpr float kHtmlFontSizes[7] = {7.5f, 10, 12, 13.5f, 18, 24, 36};

// The model counts font sizes in half points: 13.5 points become 27. A fraction of a half point
// rounds up.
int32_t ToDoubleFontSize(float APoints) { return static_cast<int32_t>(std::ceil(APoints * 2)); }

// A new empty character formatting with the reader's defaults present but none marked as set.
std::unique_ptr<TdxCharacterFormattingBase> CreateDefaultCharacterFormatting(
    TdxSimplePieceTable* APieceTable) {
  auto result = APieceTable->SimpleDocumentModel()->CreateEmptyCharacterFormatting();
  result->BeginUpdate();
  result->SetFontName(u"Times New Roman");
  result->SetDoubleFontSize(24);
  result->EndUpdate();
  // Must follow the setters: it clears the use marks but leaves the font name and the 24 half
  // points (12 points) as values to fall back on.
  result->ResetUse(TdxCharacterFormattingOptions::MaskAll);
  return result;
}

}  // namespace

// The input position

TdxHtmlInputPosition::TdxHtmlInputPosition(TdxSimplePieceTable* APieceTable)
    : TdxInputPosition(APieceTable),
      FParagraphFormatting(APieceTable->SimpleDocumentModel()->CreateEmptyParagraphFormatting()) {
  // The position starts from the same unmarked defaults as the tag's own formatting.
  CharacterFormatting().CopyFrom(*CreateDefaultCharacterFormatting(APieceTable));
}

// Zero is accepted; a negative span is refused before the field changes.
void TdxHtmlInputPosition::SetTableCellRowSpan(int32_t AValue) {
  if (AValue < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"RowSpan", AValue);
  FTableCellRowSpan = AValue;
}

// Copies into the objects this position already owns, so the two positions stay independent
// afterwards.
void TdxHtmlInputPosition::CopyFrom(const TdxHtmlInputPosition& AValue) {
  CopyFormattingFrom(AValue);
  FParagraphFormatting->CopyFrom(*AValue.FParagraphFormatting);
  FListLevelProperties->CopyFrom(*AValue.FListLevelProperties);
  FLevelIndex = AValue.FLevelIndex;
  FAdditionalIndent = AValue.FAdditionalIndent;
  FDefaultAlignment = AValue.FDefaultAlignment;
  // AddRange appends, so without the clearing the old tabs would remain beside the copied ones.
  FParagraphTabs.Clear();
  FParagraphTabs.AddRange(AValue.FParagraphTabs);
  FTableCellRowSpan = AValue.FTableCellRowSpan;
  FCssFloat = AValue.FCssFloat;
  FImageProperties->CopyFrom(*AValue.FImageProperties);
}

// Leaves the tabs, the additional indent and the list state as they are, unlike CopyFrom.
void TdxHtmlInputPosition::CopyParagraphFormattingFrom(const TdxHtmlInputPosition& AValue) {
  FParagraphFormatting->CopyFrom(*AValue.FParagraphFormatting);
}

// The HTML size scale

float TdxHtmlFontSize::GetFontSize(int32_t ASize) { return kHtmlFontSizes[std::clamp(ASize, 1, 7) - 1]; }

// A size outside 1 to 7 is clamped first: 9 counts as 7 and gives 72 half points.
int32_t TdxHtmlFontSize::GetDoubleFontSize(int32_t ASize) { return ToDoubleFontSize(GetFontSize(ASize)); }

// Moves the stored size as well as returning it, so repeated calls climb the scale: from 3 the
// first gives 13.5 points, the second 18. At 7 it stays at 36.
float TdxHtmlFontSize::GetLargerFontSize() {
  if (FFontSize < 7) ++FFontSize;
  return GetFontSize(FFontSize);
}

// The stored size steps down in the same way and stops at 1, which is 7.5 points.
float TdxHtmlFontSize::GetSmallerFontSize() {
  if (FFontSize > 1) --FFontSize;
  return GetFontSize(FFontSize);
}

int32_t TdxHtmlFontSize::GetLargerDoubleFontSize() { return ToDoubleFontSize(GetLargerFontSize()); }

int32_t TdxHtmlFontSize::GetSmallerDoubleFontSize() { return ToDoubleFontSize(GetSmallerFontSize()); }

// Works from a given size in half points and touches no stored one. 24 means 12 points, and the
// first entry strictly above that is 13.5; a size between two entries, such as 11 points, moves to
// the next one, 12.
float TdxHtmlFontSize::GetLargerFontSize(int32_t ADoubleFontSize) {
  for (float size : kHtmlFontSizes)
    if (size > ADoubleFontSize / 2.0f) return size;
  return 36;
}

// Scans from the top for the first entry strictly below: 24 half points give 10 points. With
// nothing smaller the result is the lowest entry.
float TdxHtmlFontSize::GetSmallerFontSize(int32_t ADoubleFontSize) {
  for (int i = 6; i >= 0; --i)
    if (kHtmlFontSizes[i] < ADoubleFontSize / 2.0f) return kHtmlFontSizes[i];
  return 7.5f;
}

int32_t TdxHtmlFontSize::GetLargerDoubleFontSize(int32_t ADoubleFontSize) {
  return ToDoubleFontSize(GetLargerFontSize(ADoubleFontSize));
}

int32_t TdxHtmlFontSize::GetSmallerDoubleFontSize(int32_t ADoubleFontSize) {
  return ToDoubleFontSize(GetSmallerFontSize(ADoubleFontSize));
}

// Attribute tables

void TdxAttributeKeywordTranslatorTable::Add(const String& AName,
                                             TdxAttributeTranslateKeywordHandler AHandler) {
  // emplace leaves an existing entry untouched, so the first handler survives a refused duplicate.
  if (!FHandlers.emplace(AName, AHandler).second)
    TdxRichEditExceptions::RaiseInvalidOperation(u"Duplicates not allowed");
}

// A null result means the attribute has no handler; callers must test for it.
TdxAttributeTranslateKeywordHandler TdxAttributeKeywordTranslatorTable::Find(const String& AName) const {
  auto found = FHandlers.find(AName);
  return found == FHandlers.end() ? nullptr : found->second;
}

// The tag base

TdxTagBase::TdxTagBase(TdxHtmlImporter* AImporter)
    : FImporter(AImporter),
      FName(AImporter->Element() && IsHtmlTag(*AImporter->Element())
                ? static_cast<const TdxTag&>(*AImporter->Element()).NameID()
                : TdxHtmlTagNameID::Unknown),
      FCharacterFormatting(CreateDefaultCharacterFormatting(AImporter->PieceTable())) {}

TdxDocumentModel* TdxTagBase::DocumentModel() const { return FImporter->DocumentModel(); }

// The three handlers are private to this class, so derived classes obtain them by extending this
// table.
TdxAttributeKeywordTranslatorTable TdxTagBase::CreateAttributeTable() {
  TdxAttributeKeywordTranslatorTable table;
  table.Add(u"STYLE", &StyleAttributeKeyword);
  table.Add(u"CLASS", &ClassAttributeKeyword);
  table.Add(u"ID", &IdAttributeKeyword);
  return table;
}

// Built on the first call and then shared by the tags that don't override this method. Handlers
// therefore keep no state of their own and write to the tag they are given.
const TdxAttributeKeywordTranslatorTable& TdxTagBase::GetAttributeKeywordTable() const {
  static const TdxAttributeKeywordTranslatorTable table = CreateAttributeTable();
  return table;
}

void TdxTagBase::StyleAttributeKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag) {
  if (AValue.empty()) return;
  // Stored before parsing, so the text and its flag remain even when the declarations can't be
  // read.
  ATag.FStyleAttribute = AValue;
  ATag.FHasStyleAttribute = true;
  std::optional<TdxCssElementList> rules;
  // A style that fails to read leaves the tag unstyled; the page goes on.
  try {
    TdxCssParser parser(ATag.DocumentModel(), AImporter.CssCellDocument());
    rules = parser.ParseAttribute(AValue);
  } catch (const std::exception&) {
    return;
  }
  if (!rules || rules->empty()) return;
  // The parsed list is local to this handler, so the first rule's properties are copied into an
  // object the tag owns.
  ATag.FStyleAttributeProperties = std::make_unique<TdxCssProperties>(
      ATag.DocumentModel()->MainPieceTable(), rules->front()->Properties().CellDocument());
  ATag.FStyleAttributeProperties->CopyFrom(rules->front()->Properties());
}

// The pointer is null when the tag has no style attribute or it yielded no rules; the helper is
// called all the same, as style-sheet rules may still match.
TdxUsedParagraphFormattingOptions TdxTagBase::ApplyCssProperties() {
  TdxTagBaseHelper helper(*FImporter, *this);
  return helper.ApplyStyles(FStyleAttributeProperties.get());
}

// Splits at white space and keeps the case; runs of blanks make no empty entries, so "note  Big"
// adds note and Big.
void TdxTagBase::ClassAttributeKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  String piece;
  for (Char ch : AValue) {
    if (platform::text::IsWhiteSpace(ch)) {
      if (!piece.empty()) ATag.FClasses.push_back(std::move(piece));
      piece.clear();
    } else {
      piece.push_back(ch);
    }
  }
  // The last name has no blank after it to end it.
  if (!piece.empty()) ATag.FClasses.push_back(std::move(piece));
}

void TdxTagBase::IdAttributeKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  // Stored in upper case, so anything compared with Id() must be in upper case too.
  ATag.FId = platform::text::UpperCase(AValue);
}

// Returns whatever element the reader is on now, not one remembered by the tag. The cast is
// unchecked: call it only while that element is a tag.
const TdxTag& TdxTagBase::GetCurrentElement() const {
  return static_cast<const TdxTag&>(*FImporter->Element());
}

// Blanks the name of a repeat instead of erasing the entry, so the list keeps its length while it
// is being walked. Names are compared exactly as stored.
void TdxTagBase::RemoveDuplicateAttributes(TdxAttributeList& AAttributes) const {
  std::unordered_map<String, bool> seen;
  for (TdxAttribute& attribute : AAttributes) {
    if (attribute.Name.empty()) continue;
    if (!seen.emplace(attribute.Name, true).second) attribute.Name.clear();
  }
}

void TdxTagBase::ApplyAttributes() {
  const TdxTag& element = GetCurrentElement();
  if (element.NameID() == TdxHtmlTagNameID::Unknown) return;
  const TdxAttributeKeywordTranslatorTable& table = GetAttributeKeywordTable();
  for (const TdxAttribute& attribute : element.Attributes()) {
    // An empty value counts as absent, except for NOWRAP, which works by its mere presence.
    if (attribute.Value.empty() && attribute.Name != u"NOWRAP") continue;
    // The table comes from a virtual call, so derived tags react to more names. Names blanked as
    // duplicates match no entry in the base table.
    TdxAttributeTranslateKeywordHandler handler = table.Find(attribute.Name);
    if (handler != nullptr) handler(*FImporter, FImporter->DecodeStringContent(attribute.Value), *this);
  }
}

void TdxTagBase::OpenTagProcess() {
  // The element is the reader's; the first of repeated attributes wins, so the later ones lose
  // their names on it.
  RemoveDuplicateAttributes(const_cast<TdxTag&>(GetCurrentElement()).Attributes());
  ApplyAttributes();
  // Keeps the formatting from before this tag, because FunctionalTagProcess may close the
  // preceding paragraph and EndParagraph gives its last run this copy.
  SaveCharacterFormatting();
  ApplyProperties();
  FunctionalTagProcess();
  // From here the copy holds the formatting inside the tag, which BeforeDeleteTagFromStack later
  // reads through CharacterFormatting().
  SaveCharacterFormatting();
  AfterOpenTagProcess();
}

void TdxTagBase::SaveCharacterFormatting() {
  FCharacterFormatting->CopyFrom(FImporter->Position().CharacterFormatting());
}

void TdxTagBase::ApplyProperties() {
  TdxHtmlInputPosition& position = FImporter->Position();
  TdxCharacterFormattingBase& character = position.CharacterFormatting();
  TdxParagraphFormattingBase& paragraph = position.ParagraphFormatting();
  character.BeginUpdate();
  paragraph.BeginUpdate();
  // Both updates must be closed on either way out, or the position's formatting would stay in
  // update mode after an exception.
  try {
    ApplyTagProperties();
    // Runs after the tag's own properties so that CSS can override them.
    ApplyCssProperties();
    // Tests the merged result, so a text colour already in use on the position also turns off the
    // underline colour's mark.
    if (character.Options().GetValue(TCharOption::UseForeColor))
      character.MutableOptions().SetValue(TCharOption::UseUnderlineColor, false);
  } catch (...) {
    paragraph.EndUpdate();
    character.EndUpdate();
    throw;
  }
  paragraph.EndUpdate();
  character.EndUpdate();
}

// Stops consecutive block tags from adding blank paragraphs, and keeps a list item's first block
// in the item's own paragraph.
bool TdxTagBase::ShouldAppendParagraph() const {
  return !FImporter->IsEmptyListItem() && !FImporter->IsEmptyParagraph();
}

void TdxTagBase::AppendTextContent(const String& AText) { FImporter->AppendText(AText); }

// Raw text goes straight to the importer and bypasses AppendTextContent, including its overrides.
void TdxTagBase::AppendContent(const String& AText, bool AUseRawText) {
  if (AUseRawText)
    FImporter->AppendPlainText(AText);
  else
    AppendTextContent(AText);
}

// Takes over the formatting of the tag about to leave the stack, for EndParagraph to use on the
// closing paragraph. An index outside the stack changes nothing.
void TdxTagBase::BeforeDeleteTagFromStack(int32_t AIndexOfDeletedTag) {
  auto& stack = FImporter->TagsStack();
  if (AIndexOfDeletedTag < 0 || AIndexOfDeletedTag >= static_cast<int32_t>(stack.size())) return;
  FCharacterFormatting->CopyFrom(stack[static_cast<size_t>(AIndexOfDeletedTag)].Tag->CharacterFormatting());
}

void TdxTagBase::EmptyTagProcess() { FImporter->OpenProcess(*this); }

// The order matters: a trailing line break is dropped while it is still next to the position, then
// the paragraph is ended, and the new formatting goes to the paragraph the position names after
// that.
void TdxTagBase::ParagraphFunctionalProcess() {
  RemoveEmptyLine();
  EndParagraph();
  ApplyParagraphFormatting();
}

void TdxTagBase::RemoveEmptyLine() {
  TdxHtmlImporter& importer = *FImporter;
  if (!importer.IsEmptyLine() || importer.IsEmptyParagraph()) return;
  if (!DocumentModel()->DocumentCapabilities()->ParagraphsAllowed()) return;
  // The model's deletion keeps table structure and needs every table whole; a table still being
  // read has cells without their end, so the line break stays there.
  if (importer.TablesImportHelper().IsInTable()) return;
  TdxHtmlInputPosition& position = importer.Position();
  if (position.LogPosition() <= 0) return;
  // The break is the single character before the position, so the position steps back onto it and
  // the deletion starts there.
  position.SetLogPosition(position.LogPosition() - 1);
  TdxDocumentModel& model = *DocumentModel();
  // The notification flag belongs to the whole model; its earlier value is put back on success and
  // on failure alike.
  const bool force = model.ForceNotifyStructureChanged();
  model.SetForceNotifyStructureChanged(true);
  try {
    importer.PieceTable()->DeleteContent(position.LogPosition(), 1, false);
  } catch (...) {
    model.SetForceNotifyStructureChanged(force);
    throw;
  }
  model.SetForceNotifyStructureChanged(force);
  importer.SetIsEmptyLine(false);
}

void TdxTagBase::EndParagraph() {
  TdxHtmlImporter& importer = *FImporter;
  if (!ShouldAppendParagraph()) return;
  TdxPieceTable& pieceTable = *importer.PieceTable();
  TdxHtmlInputPosition& position = importer.Position();
  if (DocumentModel()->DocumentCapabilities()->ParagraphsAllowed()) {
    TdxParagraph* current = pieceTable.Paragraphs()->GetItem(position.ParagraphIndex());
    // The last run carries the paragraph's end mark, which gets the tag's saved formatting and not
    // the position's current one.
    pieceTable.Runs()
        ->GetItem(current->LastRunIndex())
        ->CharacterProperties()
        ->CopyFrom(*FCharacterFormatting);
    // AppendParagraph runs with the position one character and one paragraph further on; the two
    // steps back afterwards cancel just these.
    position.SetLogPosition(position.LogPosition() + 1);
    position.SetParagraphIndex(position.ParagraphIndex() + 1);
    importer.AppendParagraph();
    position.SetLogPosition(position.LogPosition() - 1);
    position.SetParagraphIndex(position.ParagraphIndex() - 1);
  } else {
    // Where paragraphs are not allowed, a space keeps the texts of neighbouring blocks apart.
    importer.AppendText(u" ");
  }
  // Set in both branches, so another call before new text arrives adds nothing.
  importer.SetIsEmptyParagraph(true);
  importer.SetIsEmptyListItem(false);
}

void TdxTagBase::ApplyParagraphFormatting() {
  TdxHtmlImporter& importer = *FImporter;
  TdxPieceTable& pieceTable = *importer.PieceTable();
  TdxHtmlInputPosition& position = importer.Position();
  TdxParagraph* paragraph = pieceTable.Paragraphs()->GetItem(position.ParagraphIndex());
  // Works on a clone so that the additional indent never enters the position's own formatting,
  // where it would be added again for each paragraph.
  auto formatting = std::unique_ptr<TdxParagraphFormattingBase>(
      static_cast<TdxParagraphFormattingBase*>(position.ParagraphFormatting().Clone().release()));
  if (position.AdditionalIndent() != 0) {
    const auto& options = position.ParagraphFormatting().Options();
    const int32_t left = formatting->LeftIndent(), right = formatting->RightIndent();
    const bool useLeft = options.GetValue(TdxRichEditUsedParagraphFormattingOption::UseLeftIndent);
    const bool useRight = options.GetValue(TdxRichEditUsedParagraphFormattingOption::UseRightIndent);
    // An indent not marked as used counts as zero: with 300 stored and 100 additional the result
    // is 400 if marked, otherwise 100. The sum is made in 64 bits and saturated, so large indents
    // can't wrap.
    formatting->SetLeftIndent(
        dxUnits::SaturateToInt32(int64_t{useLeft ? left : 0} + position.AdditionalIndent()));
    formatting->SetRightIndent(
        dxUnits::SaturateToInt32(int64_t{useRight ? right : 0} + position.AdditionalIndent()));
  }
  paragraph->ParagraphProperties()->CopyFrom(*formatting);
  pieceTable.Runs()
      ->GetItem(paragraph->LastRunIndex())
      ->CharacterProperties()
      ->CopyFrom(position.CharacterFormatting());
  // An empty tab list leaves the paragraph's tabs alone.
  if (position.ParagraphTabs().Count() > 0) paragraph->SetOwnTabs(position.ParagraphTabs());
  importer.ApplyPendingPageBreak(*paragraph);
}

// Brings spacing and indents back to those saved with the innermost open tag; alignment and other
// paragraph properties keep their present values.
void TdxTagBase::RestoreParagraphIndents() {
  auto& stack = FImporter->TagsStack();
  if (stack.empty()) return;
  const TdxParagraphFormattingBase& saved = stack.back().OldPosition->ParagraphFormatting();
  TdxParagraphFormattingBase& target = FImporter->Position().ParagraphFormatting();
  using O = TdxRichEditUsedParagraphFormattingOption;
  // For an option the saved formatting doesn't use, only the mark is cleared and the stale value
  // stays, so readers must check the mark first.
  auto copy = [&](O AOption, auto AGet, auto ASet) {
    if (saved.Options().GetValue(AOption))
      (target.*ASet)((saved.*AGet)());
    else
      target.MutableOptions().SetValue(AOption, false);
  };
  copy(O::UseSpacingAfter, &TdxParagraphFormattingBase::SpacingAfter,
       &TdxParagraphFormattingBase::SetSpacingAfter);
  copy(O::UseSpacingBefore, &TdxParagraphFormattingBase::SpacingBefore,
       &TdxParagraphFormattingBase::SetSpacingBefore);
  copy(O::UseFirstLineIndent, &TdxParagraphFormattingBase::FirstLineIndent,
       &TdxParagraphFormattingBase::SetFirstLineIndent);
  copy(O::UseLeftIndent, &TdxParagraphFormattingBase::LeftIndent, &TdxParagraphFormattingBase::SetLeftIndent);
  copy(O::UseRightIndent, &TdxParagraphFormattingBase::RightIndent,
       &TdxParagraphFormattingBase::SetRightIndent);
}

// Value readers

namespace HtmlTagValues {

TdxAlphaColor GetColorValue(const String& AText) {
  if (AText.empty()) return 0;
  // "#" with a length other than three or six digits is no colour here, though the shared
  // parser would take four and eight digits with alpha.
  if (AText[0] == u'#' && AText.size() != 4 && AText.size() != 7) return 0;
  return ParseColorString(AText);
}

// Blanks around the word are dropped too, so " Center " is read as Center.
std::optional<TdxRichEditParagraphAlignment> ReadParagraphAlignment(const String& AText) {
  const String value = platform::text::LowerCase(platform::Trim(AText));
  if (value == u"left") return TdxRichEditParagraphAlignment::Left;
  if (value == u"right") return TdxRichEditParagraphAlignment::Right;
  if (value == u"center") return TdxRichEditParagraphAlignment::Center;
  if (value == u"justify") return TdxRichEditParagraphAlignment::Justify;
  return std::nullopt;
}

std::optional<int64_t> ReadInteger(StringView AText) {
  const String text = platform::Trim(AText);
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  // A blank text or a lone sign holds no number.
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (!platform::IsAsciiDigit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - u'0');
    // Checked after each digit, so the 64-bit value can't overflow however long the text is. The
    // range is -2147483647 to 2147483647, and "12px" gives none because of its letters.
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace HtmlTagValues

void TdxTagBase::MergeBlockCssProperties(const TdxCssProperties& AProperties) {
  const String pageBreak = AProperties.RawProperty(u"page-break-after");
  // The latest declaration wins: "always" from a rule followed by "auto" from the style attribute
  // ends as false, while properties without the declaration leave the flag alone.
  if (!pageBreak.empty()) FPageBreakAfter = pageBreak == u"always";
}
