/*
 * Runs style text one character at a time through a state machine that gathers a property name and
 * its values. A finished declaration goes to a handler from the derived parser's table, which
 * writes into one working property set. At a rule's closing brace that set is copied into an
 * element for each usable selector, and the next opening brace resets it. State outlives a call,
 * so a sheet may arrive in pieces, while a style attribute starts directly at a property name.
 * Update brackets around the formatting are closed when a call ends, even by an exception.
 */
#include "richedit/formats/CssParser.h"

#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/TryFinally.h"
#include "platform/text/CharClass.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/utils/DpiSupport.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

constexpr const char16_t* CssDefaultFontName = u"Times New Roman";
// Counted in half points: 24 stands for 12 points.
constexpr int32_t CssDefaultDoubleFontSize = 24;

// The handler table compares names exactly, so "color" has to become "COLOR" before the lookup.
// Characters outside ASCII stay as they are.
String CssUpperCase(StringView AText) {
  String result(AText);
  for (Char& c : result) c = platform::AsciiUpperCase(c);
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void TdxRelativeProperties::Clear() {
  for (String* unit : {&FUnitRelativeFontSize, &FUnitRelativeFirstLineIndent, &FUnitRelativeLeftIndent,
                       &FUnitRelativeRightIndent, &FUnitRelativeLineSpacing, &FUnitRelativeSpacingAfter,
                       &FUnitRelativeSpacingBefore, &FUnitRelativeWidth, &FUnitRelativeHeight})
    unit->clear();
  HasRelativeProperties = false;
}

bool TdxRelativeProperties::IsRelative(StringView AUnit) {
  return platform::SameTextAscii(AUnit, u"em") || platform::SameTextAscii(AUnit, u"rem") ||
         platform::SameTextAscii(AUnit, u"ex") || AUnit == u"%";
}

bool TdxRelativeProperties::IsDefaultProperties() const {
  // Only the unit texts decide. A plain unit such as "px" makes the result false although it is
  // not relative, and the flag and the two numbers are not consulted.
  return FUnitRelativeFontSize.empty() && FUnitRelativeFirstLineIndent.empty() &&
         FUnitRelativeLeftIndent.empty() && FUnitRelativeRightIndent.empty() &&
         FUnitRelativeLineSpacing.empty() && FUnitRelativeSpacingAfter.empty() &&
         FUnitRelativeSpacingBefore.empty() && FUnitRelativeWidth.empty() && FUnitRelativeHeight.empty();
}

void TdxRelativeProperties::SetUnit(String& AField, const String& AValue) {
  AField = AValue;
  // One flag serves all nine units, so a plain unit in one field must not clear it: another field
  // may still hold "em". Only Clear takes it back.
  if (!HasRelativeProperties && IsRelative(AValue)) HasRelativeProperties = true;
}

// ---------------------------------------------------------------------------------------------

std::shared_ptr<TdxDocumentModel> CreateCssCellDocument() {
  auto document = std::make_shared<TdxDocumentModel>();
  document->History()->DisableHistory();
  return document;
}

// Members are initialized in the order the class declares them, not the order written here.
// FCellDocument has to stay declared before FCellProperties, which is built on its main piece
// table; ACellDocument may already be moved from by then.
TdxCssProperties::TdxCssProperties(TdxSimplePieceTable* APieceTable,
                                   std::shared_ptr<TdxDocumentModel> ACellDocument)
    : FPieceTable(APieceTable),
      FCssParagraphProperties(APieceTable->SimpleDocumentModel()->CreateEmptyParagraphFormatting()),
      FCssCharacterProperties(APieceTable->SimpleDocumentModel()->CreateEmptyCharacterFormatting()),
      FListLevelProperties(std::make_unique<TdxHtmlListLevelProperties>()),
      FTableProperties(std::make_unique<TdxHtmlTableProperties>()),
      FCellDocument(ACellDocument ? std::move(ACellDocument) : CreateCssCellDocument()),
      FCellProperties(std::make_unique<TdxTableCellProperties>(FCellDocument->MainPieceTable(), this)),
      FRowProperties(std::make_unique<TdxHtmlTableRowProperties>()),
      FBordersProperties(std::make_unique<TdxHtmlBordersProperties>()),
      FImageProperties(std::make_unique<TdxHtmlImageProperties>()) {
  InitCharacterProperties();
}

TdxCssProperties::~TdxCssProperties() = default;

std::unique_ptr<TdxIndexChangedHistoryItemCore> TdxCssProperties::CreateCellPropertiesChangedHistoryItem(
    TdxTableCellProperties*) {
  return nullptr;
}

void TdxCssProperties::InitCharacterProperties() {
  FCssCharacterProperties->SetFontName(CssDefaultFontName);
  FCssCharacterProperties->SetDoubleFontSize(CssDefaultDoubleFontSize);
  // Has to come last: the font and size stay as fallback values but no longer count as set.
  // Otherwise IsDefaultProperties, which wants the options to be zero, would report false for a
  // new set.
  FCssCharacterProperties->ResetUse(TdxCharacterFormattingOptions::MaskAll);
}

std::map<String, String>& TdxCssProperties::RawProperties() {
  // Even a mere look through this accessor creates the map, and IsDefaultProperties then returns
  // false because it tests the pointer, not the contents. Use RawProperty or HasRawProperties to
  // read without that effect.
  if (!FRawProperties) FRawProperties = std::make_unique<std::map<String, String>>();
  return *FRawProperties;
}

String TdxCssProperties::RawProperty(const String& AName) const {
  if (!FRawProperties) return String();
  const auto found = FRawProperties->find(AName);
  return found == FRawProperties->end() ? String() : found->second;
}

TdxDocumentModelUnitConverter* TdxCssProperties::UnitConverter() const {
  return FPieceTable->SimpleDocumentModel()->UnitConverter();
}

void TdxCssProperties::CopyFrom(const TdxCssProperties& ASource) {
  // The cast picks the CopyFrom overload that takes the general cloneable base.
  FCssCharacterProperties->CopyFrom(static_cast<const TdxCloneable&>(*ASource.FCssCharacterProperties));
  FCssParagraphProperties->CopyFrom(static_cast<const TdxCloneable&>(*ASource.FCssParagraphProperties));
  FListLevelProperties->CopyFrom(*ASource.FListLevelProperties);
  FTableProperties->CopyFrom(*ASource.FTableProperties);
  FRowProperties->CopyFrom(*ASource.FRowProperties);
  FCellProperties->CopyFrom(*ASource.FCellProperties);
  FBordersProperties->CopyFrom(*ASource.FBordersProperties);
  FImageProperties->CopyFrom(*ASource.FImageProperties);
  FRelativeProperties = ASource.FRelativeProperties;
  FCssFloat = ASource.FCssFloat;
  if (ASource.FRawProperties) {
    // A name set here already takes the source's value rather than failing the copy.
    for (const auto& [name, value] : *ASource.FRawProperties) RawProperties().insert_or_assign(name, value);
  } else {
    // The map has to go, not just its entries, since an empty map would still keep
    // IsDefaultProperties from returning true.
    FRawProperties.reset();
  }
}

bool TdxCssProperties::IsDefaultProperties() const {
  // For character, paragraph and cell formatting the use flags are tested rather than the values.
  // AddElement relies on this answer to leave out rules that set nothing.
  return FCssCharacterProperties->Options().Value() == 0 && FCssParagraphProperties->Options().Value() == 0 &&
         FListLevelProperties->IsDefaultProperties() && FTableProperties->IsDefaultProperties() &&
         FRowProperties->IsDefaultProperties() && FBordersProperties->IsDefaultProperties() &&
         FImageProperties->IsDefaultProperties() && FRelativeProperties.IsDefaultProperties() &&
         !FRawProperties && FCssFloat == TdxHtmlCssFloat::NotSet && FCellProperties->UseValue() == 0;
}

void TdxCssProperties::Reset() {
  TdxSimpleDocumentModel* documentModel = FPieceTable->SimpleDocumentModel();
  documentModel->ResetCharacterFormatting(*FCssCharacterProperties);
  // The reset has to be followed by this call, which restores the fallback font and size of a new
  // set and clears their use flags.
  InitCharacterProperties();
  documentModel->ResetParagraphFormatting(*FCssParagraphProperties);
  // This holder and the four after it are replaced, so references taken earlier from their
  // accessors dangle after a reset. The character, paragraph and cell formatting objects stay the
  // same.
  FListLevelProperties = std::make_unique<TdxHtmlListLevelProperties>();
  FTableProperties = std::make_unique<TdxHtmlTableProperties>();
  FRowProperties = std::make_unique<TdxHtmlTableRowProperties>();
  FBordersProperties = std::make_unique<TdxHtmlBordersProperties>();
  FImageProperties = std::make_unique<TdxHtmlImageProperties>();
  // In place: an update bracket the caller opened on the cell properties stays balanced.
  FCellProperties->CopyFrom(TdxTableCellProperties(FCellDocument->MainPieceTable(), this));
  FRelativeProperties.Clear();
  FCssFloat = TdxHtmlCssFloat::NotSet;
  FRawProperties.reset();
}

// Calls nest: EndProperty opens a bracket inside the one a rule already holds. Each call needs its
// EndUpdate.
void TdxCssProperties::BeginUpdate() {
  FCssCharacterProperties->BeginUpdate();
  FCssParagraphProperties->BeginUpdate();
  FCellProperties->BeginUpdate();
}

void TdxCssProperties::EndUpdate() {
  FCssCharacterProperties->EndUpdate();
  FCssParagraphProperties->EndUpdate();
  FCellProperties->EndUpdate();
}

// ---------------------------------------------------------------------------------------------

TdxCssElement::TdxCssElement(TdxSimplePieceTable* APieceTable, int32_t AIndex,
                             std::shared_ptr<TdxDocumentModel> ACellDocument)
    : FIndex(AIndex),
      FProperties(std::make_unique<TdxCssProperties>(APieceTable, std::move(ACellDocument))) {}

void TdxCssKeywordTranslatorTable::Add(const String& AKey, TdxCssPropertiesTranslateHandler AHandler) {
  // On a duplicate the first handler stays in place, since try_emplace does not touch an existing
  // entry.
  if (!FHandlers.try_emplace(AKey, std::move(AHandler)).second)
    throw platform::InvalidOperationException(u"Duplicates not allowed");
}

const TdxCssPropertiesTranslateHandler* TdxCssKeywordTranslatorTable::Find(const String& AKey) const {
  const auto found = FHandlers.find(AKey);
  // The pointer refers into the table. Later additions leave it valid, because an unordered_map
  // does not move its elements when it grows.
  return found != FHandlers.end() ? &found->second : nullptr;
}

// ---------------------------------------------------------------------------------------------

int32_t TdxCssLengthConverter::ToModelUnitsWithContext(const TdxUnit& AValue,
                                                       const TdxCssUnitContext& AContext) const {
  // Every unit is first brought to points and converted to model units once at the end. BaseValue
  // takes the same path and therefore counts as points.
  const float value = AValue.Value();
  float points;
  switch (AValue.UnitType()) {
    case TdxUnitType::Pixel:
      // At 96 pixels per inch, 48 pixels give 48 * 72 / 96 = 36 points. A resolution of zero
      // yields 0 instead of a division by zero.
      points = AContext.Resolution == 0 ? 0.0f : value * 72.0f / AContext.Resolution;
      break;
    case TdxUnitType::Pica:
      points = value * 12.0f;
      break;
    case TdxUnitType::Inch:
      points = value * 72.0f;
      break;
    case TdxUnitType::Mm:
      points = value * 72.0f / 25.4f;
      break;
    case TdxUnitType::Cm:
      // Centimetres become millimetres first: 2.54 cm is 25.4 mm, or 72 points.
      points = (value * 10.0f) * 72.0f / 25.4f;
      break;
    case TdxUnitType::Percentage:
      // 50 percent of a base of 200 gives 100. With the default context the base is 0, and so is
      // the result, as for em and ex.
      points = value * static_cast<float>(AContext.BaseValue) / 100.0f;
      break;
    case TdxUnitType::Em:
      points = value * static_cast<float>(AContext.BaseValue) * AContext.EmFactor;
      break;
    case TdxUnitType::Ex:
      // With a base of 12 and the default factor of 0.5, 2ex gives 12 points, where 2em gives 24.
      points = value * static_cast<float>(AContext.BaseValue) * AContext.ExFactor;
      break;
    default:
      // Remaining unit types pass through as a number of points.
      points = value;
      break;
  }
  return dxUnits::TruncToInt32(FUnitConverter->PointsToModelUnitsF(points));
}

int32_t TdxCssLengthConverter::DegreesToModelUnits(const TdxRotationUnit& AValue) const {
  // The fraction is dropped before the conversion, so 45.9 degrees counts as 45.
  return FUnitConverter->DegreeToModelUnits(static_cast<float>(dxUnits::TruncToInt32(AValue.Value())));
}

int32_t TdxCssLengthConverter::RotationToModelUnits(const TdxRotationUnit& AValue) const {
  return FUnitConverter->FDToModelUnits(dxUnits::TruncToInt32(AValue.Value()));
}

// ---------------------------------------------------------------------------------------------

TdxCustomCssParser::TdxCustomCssParser(TdxSimpleDocumentModel* ADocumentModel,
                                       std::shared_ptr<TdxDocumentModel> ACellDocument)
    : FCssProperties(
          std::make_unique<TdxCssProperties>(ADocumentModel->MainPieceTable(), std::move(ACellDocument))),
      FDocumentModel(ADocumentModel) {}

TdxCustomCssParser::~TdxCustomCssParser() = default;

std::optional<TdxCssElementList> TdxCustomCssParser::Parse(StringView AText) {
  if (AText.empty()) return std::nullopt;
  // The state is not set back first: a rule cut off at the end of one text goes on in the next
  // call, and its element belongs to the call that reads the closing brace.
  ProcessText(AText);
  return std::move(FCssElementCollection);
}

std::optional<TdxCssElementList> TdxCustomCssParser::ParseAttribute(StringView AText) {
  if (AText.empty()) return std::nullopt;
  OpenUpdate();
  // Set directly because an attribute has no selector or opening brace to lead the machine here.
  FState = TdxCssParserState::ReadPropertiesName;
  ProcessText(AText);
  // The last declaration needs no semicolon: in "color:red" the value is still pending when the
  // text ends, and this call applies it.
  EndProperty();
  // Added directly, since MakeElements passes over selectors without elements and this one is
  // empty.
  AddElement(std::make_unique<TdxSelector>());
  CloseUpdate();
  return std::move(FCssElementCollection);
}

void TdxCustomCssParser::ProcessText(StringView AText) {
  // The previous call moved the list out to its caller, and a moved-from vector has no guaranteed
  // content.
  FCssElementCollection.clear();
  // A handler that fails leaves no update bracket open behind it.
  platform::ScopeExit closeUpdate([this] { CloseUpdate(); });
  for (Char c : AText) ProcessChar(c);
}

void TdxCustomCssParser::ChangeState(TdxCssParserState ANewState) {
  // Remembers where the machine came from, so that a comment can return there. Steps inside a
  // comment assign FState directly to keep this value.
  FParentState = FState;
  FState = ANewState;
}

void TdxCustomCssParser::ProcessChar(Char AChar) {
  // Separators are handled ahead of the individual states, but only in the states listed. Quoted
  // and parenthesized values are left out, so the semicolon in "url(a;b)" stays part of the value.
  switch (FState) {
    case TdxCssParserState::ReadPropertiesName:
    case TdxCssParserState::WaitColonSymbol:
    case TdxCssParserState::WaitPropertiesValue:
    case TdxCssParserState::ReadPropertiesValue:
    case TdxCssParserState::WaitPropertiesKeyword:
    case TdxCssParserState::ReadPropertiesKeyword:
      if (ProcessSpecialChar(AChar)) return;
      break;
    default:
      break;
  }
  switch (FState) {
    case TdxCssParserState::ReadSelector:
      ReadSelector(AChar);
      break;
    case TdxCssParserState::ReadPropertiesName:
      ReadPropertiesName(AChar);
      break;
    case TdxCssParserState::WaitColonSymbol:
      // Anything else between the name and the colon is dropped.
      if (AChar == u':') ChangeState(TdxCssParserState::WaitPropertiesValue);
      break;
    case TdxCssParserState::SkipProperties:
      break;
    case TdxCssParserState::WaitPropertiesValue:
      WaitPropertiesValue(AChar);
      break;
    case TdxCssParserState::ReadPropertiesValueInQuotes:
      // The quotes themselves are not stored, and a comma between them does not split the value.
      if (AChar == u'"')
        ChangeState(TdxCssParserState::ReadPropertiesValue);
      else
        FPropertiesValue.push_back(AChar);
      break;
    case TdxCssParserState::ReadPropertiesValueInApostrophe:
      if (AChar == u'\'')
        ChangeState(TdxCssParserState::ReadPropertiesValue);
      else
        FPropertiesValue.push_back(AChar);
      break;
    case TdxCssParserState::ReadPropertiesValueInParentheses:
      FPropertiesValue.push_back(AChar);
      // The first closing parenthesis ends this state; nesting is not counted. Commas inside are
      // kept, so "rgb(1,2,3)" remains one value.
      if (AChar == u')') ChangeState(TdxCssParserState::ReadPropertiesValue);
      break;
    case TdxCssParserState::ReadPropertiesValue:
      ReadPropertiesValue(AChar);
      break;
    case TdxCssParserState::WaitPropertiesKeyword:
      if (platform::text::IsWhiteSpace(AChar)) break;
      // Text after "!" is kept apart from the value: for "red !important" the handler receives
      // just "red", once EndProperty has trimmed the space.
      FPropertiesKeyword.clear();
      ChangeState(TdxCssParserState::ReadPropertiesKeyword);
      FPropertiesKeyword.push_back(AChar);
      break;
    case TdxCssParserState::ReadPropertiesKeyword:
      FPropertiesKeyword.push_back(AChar);
      break;
    case TdxCssParserState::WaitStartComment:
      WaitStartComment(AChar);
      break;
    case TdxCssParserState::ReadComment:
      if (AChar == u'*') FState = TdxCssParserState::WaitEndComment;
      break;
    case TdxCssParserState::WaitEndComment:
      WaitEndComment(AChar);
      break;
    case TdxCssParserState::SkipNestedProperties:
      SkipNestedProperties(AChar);
      break;
  }
}

bool TdxCustomCssParser::ProcessSpecialChar(Char AChar) {
  switch (AChar) {
    case u'/':
      // The slash may open a comment or be a plain character; WaitStartComment decides on the next
      // one.
      ChangeState(TdxCssParserState::WaitStartComment);
      return true;
    case u';':
      EndProperty();
      ChangeState(TdxCssParserState::ReadPropertiesName);
      return true;
    case u'{':
      // Reached by a block inside a block. In "@media print { p { color:red } }" the outer brace
      // starts a rule and the inner one lands here, so the inner declarations are skipped.
      ChangeState(TdxCssParserState::SkipNestedProperties);
      return true;
    case u'}':
      // The order matters: the last declaration may lack its semicolon and must reach the property
      // set before MakeElements copies it.
      EndProperty();
      MakeElements();
      CloseUpdate();
      ChangeState(TdxCssParserState::ReadSelector);
      return true;
    default:
      return false;
  }
}

void TdxCustomCssParser::ReadSelector(Char AChar) {
  switch (AChar) {
    case u'{':
      FSelectors = TdxSelectorParser(FSelectorsText).Parse();
      FSelectorsText.clear();
      // Clears what the previous rule set, so that its values do not leak into this one. It runs
      // before the update bracket opens.
      FCssProperties->Reset();
      OpenUpdate();
      ChangeState(TdxCssParserState::ReadPropertiesName);
      break;
    case u'/':
      ChangeState(TdxCssParserState::WaitStartComment);
      break;
    default:
      FSelectorsText.push_back(AChar);
      break;
  }
}

void TdxCustomCssParser::ReadPropertiesName(Char AChar) {
  if (platform::text::IsWhiteSpace(AChar)) {
    // Leading whitespace is ignored; whitespace after at least one character ends the name.
    if (!FProperties.empty()) ChangeState(TdxCssParserState::WaitColonSymbol);
  } else if (AChar == u':') {
    ChangeState(TdxCssParserState::WaitPropertiesValue);
  } else {
    FProperties.push_back(AChar);
  }
}

void TdxCustomCssParser::WaitPropertiesValue(Char AChar) {
  if (platform::text::IsWhiteSpace(AChar)) return;
  // Quotes are recognized only as the first character of a value. Later ones are stored like other
  // characters.
  if (AChar == u'"') {
    ChangeState(TdxCssParserState::ReadPropertiesValueInQuotes);
  } else if (AChar == u'\'') {
    ChangeState(TdxCssParserState::ReadPropertiesValueInApostrophe);
  } else {
    FPropertiesValue.push_back(AChar);
    ChangeState(TdxCssParserState::ReadPropertiesValue);
  }
}

void TdxCustomCssParser::ReadPropertiesValue(Char AChar) {
  switch (AChar) {
    case u'!':
      ChangeState(TdxCssParserState::WaitPropertiesKeyword);
      break;
    case u'(':
      FPropertiesValue.push_back(AChar);
      ChangeState(TdxCssParserState::ReadPropertiesValueInParentheses);
      break;
    case u',':
      FPropertiesValues.push_back(FPropertiesValue);
      FPropertiesValue.clear();
      ChangeState(TdxCssParserState::WaitPropertiesValue);
      break;
    default:
      FPropertiesValue.push_back(AChar);
      break;
  }
}

void TdxCustomCssParser::WaitStartComment(Char AChar) {
  if (AChar == u'*') {
    // Bypasses ChangeState so that FParentState still names the state the comment interrupted.
    FState = TdxCssParserState::ReadComment;
    return;
  }
  ChangeState(FParentState);
  // Only a value keeps a lone slash ("12px/1.5"); elsewhere it and the character are dropped.
  if (FState == TdxCssParserState::ReadPropertiesValue) {
    FPropertiesValue.push_back(u'/');
    // The character goes through the whole machine again, so a semicolon right after the slash
    // still ends the declaration and a second slash may still open a comment.
    ProcessChar(AChar);
  }
}

void TdxCustomCssParser::WaitEndComment(Char AChar) {
  if (AChar == u'/')
    ChangeState(FParentState);
  else if (AChar != u'*')
    FState = TdxCssParserState::ReadComment;
}

void TdxCustomCssParser::SkipNestedProperties(Char AChar) {
  if (AChar == u'{') {
    // The brace that led here is not counted, only deeper ones. For "a{ b{ } }" inside a rule the
    // count goes 0, 1, 0, and the last brace leaves the state. The cap prevents overflow.
    if (FBracketCount < std::numeric_limits<int32_t>::max()) ++FBracketCount;
  } else if (AChar == u'}') {
    if (FBracketCount > 0) {
      --FBracketCount;
    } else {
      // Drops the text read as a name before the block; otherwise the next property name would be
      // appended to it.
      ClearDeclaration();
      ChangeState(TdxCssParserState::ReadPropertiesName);
    }
  }
}

void TdxCustomCssParser::EndProperty() {
  if (!FPropertiesValue.empty()) FPropertiesValues.push_back(platform::Trim(FPropertiesValue));
  // A bracket of its own, because the rule's bracket may already be closed: ProcessText ends it
  // with each call, before ParseAttribute applies the last declaration. The scope guard ends this
  // one even if the handler throws.
  FCssProperties->BeginUpdate();
  {
    platform::ScopeExit endUpdate([this] { FCssProperties->EndUpdate(); });
    // A declaration without a value, such as a stray semicolon, calls no handler.
    if (!FPropertiesValues.empty()) ApplyProperty(CssUpperCase(FProperties), FPropertiesValues);
  }
  ClearDeclaration();
}

void TdxCustomCssParser::ApplyProperty(const String& APropertyName, const std::vector<String>& AValues) {
  const TdxCssPropertiesTranslateHandler* handler = GetPropertiesTable().Find(APropertyName);
  if (handler != nullptr) (*handler)(*FCssProperties, AValues);
}

void TdxCustomCssParser::ClearDeclaration() {
  FProperties.clear();
  FPropertiesValue.clear();
  FPropertiesValues.clear();
  FPropertiesKeyword.clear();
}

void TdxCustomCssParser::MakeElements() {
  for (std::unique_ptr<TdxSelector>& selector : FSelectors)
    if (!selector->Elements.empty()) AddElement(std::move(selector));
  // The selectors handed over have left null pointers behind, which a later closing brace must not
  // meet.
  FSelectors.clear();
}

void TdxCustomCssParser::AddElement(std::unique_ptr<TdxSelector> ASelector) {
  // A rule that set nothing, for instance one with only unknown properties, yields no element and
  // uses up no index.
  if (FCssProperties->IsDefaultProperties()) return;
  auto element = std::make_unique<TdxCssElement>(FDocumentModel->MainPieceTable(), FElementCount,
                                                 FCssProperties->CellDocument());
  element->SetSelector(std::move(ASelector));
  // A copy is needed because the working set is reset and filled again for the next rule, and
  // several selectors may share it.
  element->Properties().CopyFrom(*FCssProperties);
  FCssElementCollection.push_back(std::move(element));
  // Runs on across calls, so elements from later texts get higher indexes.
  ++FElementCount;
}

void TdxCustomCssParser::OpenUpdate() {
  // The flag allows one rule bracket at a time, which makes repeated calls harmless and keeps
  // begin and end balanced.
  if (FUpdateOpen) return;
  FCssProperties->BeginUpdate();
  FUpdateOpen = true;
}

void TdxCustomCssParser::CloseUpdate() {
  if (!FUpdateOpen) return;
  // Cleared before the call, so that an exception from EndUpdate cannot lead to a second close of
  // the same bracket.
  FUpdateOpen = false;
  FCssProperties->EndUpdate();
}
