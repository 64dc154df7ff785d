#include "richedit/formats/rtf/RtfStyleSheet.h"

#include <vector>

#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/formats/rtf/RtfPieceTableKeywords.h"
#include "richedit/formats/rtf/RtfStylesAndLists.h"

namespace rtf_style_sheet {

// A style name longer than this is cut: each open group keeps its own copy of the name.
constexpr size_t MaxStyleNameLength = 4096;

void SheetAppendNameText(String& AName, StringView AText) {
  for (Char ch : AText) {
    if (AName.size() >= MaxStyleNameLength) return;
    if (ch != u';') AName.push_back(ch);
  }
}

// Commas separate the aliases of a style name; the first alias that is not empty names it.
String SheetStyleNameOf(const String& AText) {
  size_t start = 0;
  while (start <= AText.size()) {
    size_t end = AText.find(u',', start);
    if (end == String::npos) end = AText.size();
    const String alias = platform::Trim(AText.substr(start, end - start));
    if (!alias.empty()) return alias;
    start = end + 1;
  }
  return String();
}

TdxStyleSheetDestination* SheetStyleGroup(TdxRtfImporter& AImporter) {
  return dynamic_cast<TdxStyleSheetDestination*>(AImporter.Destination());
}

void SheetStyleSheetHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxStyleSheetDestination>(&AImporter, 0, String()));
}
void SheetParagraphStyleHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  AImporter.Position().ParagraphFormattingInfo().FStyleIndex = AValue;
}
void SheetQFormatHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  if (auto* style = SheetStyleGroup(AImporter)) style->FQFormat = true;
  if (auto* style = dynamic_cast<TdxDestinationCharacterStyle*>(AImporter.Destination()))
    style->FQFormat = true;
  if (auto* style = dynamic_cast<TdxDestinationTableStyle*>(AImporter.Destination())) style->FQFormat = true;
}
void SheetBasedOnHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  if (auto* style = SheetStyleGroup(AImporter)) style->FParentStyleIndex = AValue;
  if (auto* style = dynamic_cast<TdxDestinationCharacterStyle*>(AImporter.Destination()))
    style->FParentStyleIndex = AValue;
  if (auto* style = dynamic_cast<TdxDestinationTableStyle*>(AImporter.Destination()))
    style->FParentStyleIndex = AValue;
}
void SheetLinkHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  if (auto* style = SheetStyleGroup(AImporter)) style->FStyleLink = AValue;
  if (auto* style = dynamic_cast<TdxDestinationCharacterStyle*>(AImporter.Destination()))
    style->FStyleLink = AValue;
}
void SheetNextHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  if (auto* style = SheetStyleGroup(AImporter)) style->FNextStyle = AValue;
}
void SheetListOverrideHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  if (auto* style = SheetStyleGroup(AImporter)) style->FNumberingListIndex = AValue;
}
void SheetListLevelHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  AImporter.Position().ParagraphFormattingInfo().FListLevelIndex = AValue;
}
void SheetRunCharacterStyleHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  AImporter.Position().SetCharacterStyleIndex(AValue);
}
void SheetCharacterStyleHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  AImporter.SetDestination(std::make_unique<TdxDestinationCharacterStyle>(&AImporter, AValue));
}
void SheetTableStyleHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  AImporter.SetDestination(std::make_unique<TdxDestinationTableStyle>(&AImporter, AValue));
}
template <TdxRichEditConditionalTableStyleFormattingType Type>
void SheetConditionHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  if (auto* style = dynamic_cast<TdxDestinationTableStyle*>(AImporter.Destination()))
    style->FCondition = Type;
}

std::shared_ptr<const TdxCharacterFormattingInfo> SheetCharactersOf(TdxRtfImporter& AImporter) {
  auto result = std::make_shared<TdxCharacterFormattingInfo>();
  result->CopyFrom(AImporter.Position().CharacterFormatting());
  return result;
}
std::shared_ptr<const TdxRtfParagraphFormattingInfo> SheetParagraphOf(TdxRtfImporter& AImporter) {
  auto result =
      std::make_shared<TdxRtfParagraphFormattingInfo>(AImporter.Position().ParagraphFormattingInfo());
  if (const TdxDocumentModelUnitConverter* converter = AImporter.UnitConverter())
    result->CalcLineSpacing(*converter);
  return result;
}

}  // namespace rtf_style_sheet

void AddStyleSheetKeywords(TdxKeywordTranslatorTable& ATable) {
  using namespace rtf_style_sheet;
  ATable.Add("stylesheet", SheetStyleSheetHandler);
  ATable.Add("defpap", [](TdxRtfImporter& AImporter, int32_t, bool) {
    AImporter.SetDestination(std::make_unique<TdxDefaultParagraphPropertiesDestination>(&AImporter));
  });
  ATable.Add("s", SheetParagraphStyleHandler);
  ATable.Add("cs", SheetRunCharacterStyleHandler);
}

// --- default paragraph properties ----------------------------------------------------------

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxDefaultParagraphPropertiesDestination::CreateClone() {
  return std::make_unique<TdxDefaultParagraphPropertiesDestination>(Importer());
}

const TdxKeywordTranslatorTable* TdxDefaultParagraphPropertiesDestination::GetKeywordHT() const {
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    AddParagraphKeywords(result);
    return result;
  }();
  return &table;
}

void TdxDefaultParagraphPropertiesDestination::BeforePopRtfState() {
  Importer()->StylesAndLists().FDefaultParagraph = rtf_style_sheet::SheetParagraphOf(*Importer());
}

// --- style sheet and paragraph styles -------------------------------------------------------

TdxStyleSheetDestination::TdxStyleSheetDestination(TdxRtfImporter* AImporter, int32_t AGroupLevel,
                                                   const String& AStyleName)
    : TdxRichEditRtfDestinationBase(AImporter), FGroupLevel(AGroupLevel), FStyleName(AStyleName) {}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxStyleSheetDestination::CreateClone() {
  using namespace rtf_style_sheet;
  // What a style group nests (key assignments and the like) is not part of the style.
  if (FGroupLevel > 0) return std::make_unique<TdxSkipDestination>(Importer());
  return std::make_unique<TdxStyleSheetDestination>(Importer(), FGroupLevel + 1, FStyleName);
}

const TdxKeywordTranslatorTable* TdxStyleSheetDestination::GetKeywordHT() const {
  using namespace rtf_style_sheet;
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    AddCharacterKeywords(result);
    AddParagraphKeywords(result);
    result.Add("s", SheetParagraphStyleHandler);
    result.Add("sqformat", SheetQFormatHandler);
    result.Add("sbasedon", SheetBasedOnHandler);
    result.Add("cs", SheetCharacterStyleHandler);
    result.Add("ts", SheetTableStyleHandler);
    result.Add("slink", SheetLinkHandler);
    result.Add("snext", SheetNextHandler);
    result.Add("ls", SheetListOverrideHandler);
    result.Add("ilvl", SheetListLevelHandler);
    return result;
  }();
  return &table;
}

void TdxStyleSheetDestination::ProcessCharCore(Char ACh) {
  rtf_style_sheet::SheetAppendNameText(FStyleName, StringView(&ACh, 1));
}
void TdxStyleSheetDestination::ProcessTextCore(const String& AText) {
  rtf_style_sheet::SheetAppendNameText(FStyleName, AText);
}

void TdxStyleSheetDestination::BeforePopRtfState() {
  using namespace rtf_style_sheet;
  if (FGroupLevel != 1) return;
  TdxRtfStylesAndLists& state = Importer()->StylesAndLists();
  const TdxRtfParagraphFormattingInfo& paragraph = Importer()->Position().ParagraphFormattingInfo();
  const int32_t number = paragraph.FStyleIndex;
  if (FStyleLink >= 0 && !state.FLinks.contains(number)) state.FLinks[number] = FStyleLink;
  if (FNextStyle >= 0) state.FNextStyles[number] = FNextStyle;
  // A second definition of a number is dropped; number 0 always describes Normal.
  if (number != 0 && state.FParagraphStyleNumbers.contains(number)) return;
  state.FParagraphStyleNumbers[number] = true;
  TdxRtfStyleRecord& record = state.FParagraphStyles.emplace_back();
  record.FRtfIndex = number;
  record.FParentRtfIndex = FParentStyleIndex;
  record.FName = SheetStyleNameOf(FStyleName);
  record.FPrimary = FQFormat;
  record.FCharacters = SheetCharactersOf(*Importer());
  record.FParagraph = SheetParagraphOf(*Importer());
  record.FNumberingListRtfIndex = FNumberingListIndex;
  record.FListLevelIndex = paragraph.FListLevelIndex;
}

// --- character styles -----------------------------------------------------------------------

TdxDestinationCharacterStyle::TdxDestinationCharacterStyle(TdxRtfImporter* AImporter, int32_t AStyleIndex)
    : TdxRichEditRtfDestinationBase(AImporter), FStyleIndex(AStyleIndex) {}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxDestinationCharacterStyle::CreateClone() {
  using namespace rtf_style_sheet;
  return std::make_unique<TdxSkipDestination>(Importer());
}

const TdxKeywordTranslatorTable* TdxDestinationCharacterStyle::GetKeywordHT() const {
  using namespace rtf_style_sheet;
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    AddCharacterKeywords(result);
    result.Add("sbasedon", SheetBasedOnHandler);
    result.Add("slink", SheetLinkHandler);
    result.Add("sqformat", SheetQFormatHandler);
    return result;
  }();
  return &table;
}

void TdxDestinationCharacterStyle::ProcessCharCore(Char ACh) {
  rtf_style_sheet::SheetAppendNameText(FStyleName, StringView(&ACh, 1));
}
void TdxDestinationCharacterStyle::ProcessTextCore(const String& AText) {
  rtf_style_sheet::SheetAppendNameText(FStyleName, AText);
}

void TdxDestinationCharacterStyle::BeforePopRtfState() {
  using namespace rtf_style_sheet;
  TdxRtfStylesAndLists& state = Importer()->StylesAndLists();
  if (state.FCharacterStyleNumbers.contains(FStyleIndex)) return;
  state.FCharacterStyleNumbers[FStyleIndex] = true;
  TdxRtfStyleRecord& record = state.FCharacterStyles.emplace_back();
  record.FRtfIndex = FStyleIndex;
  record.FParentRtfIndex = FParentStyleIndex;
  record.FName = SheetStyleNameOf(FStyleName);
  record.FPrimary = FQFormat;
  record.FCharacters = SheetCharactersOf(*Importer());
  // Links always go from a paragraph style to a character style.
  if (FStyleLink >= 0 && !state.FLinks.contains(FStyleLink)) state.FLinks[FStyleLink] = FStyleIndex;
}

// --- table styles ---------------------------------------------------------------------------

TdxDestinationTableStyle::TdxDestinationTableStyle(TdxRtfImporter* AImporter, int32_t AStyleIndex)
    : TdxRichEditRtfDestinationBase(AImporter), FStyleIndex(AStyleIndex) {}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxDestinationTableStyle::CreateClone() {
  using namespace rtf_style_sheet;
  return std::make_unique<TdxSkipDestination>(Importer());
}

const TdxKeywordTranslatorTable* TdxDestinationTableStyle::GetKeywordHT() const {
  using namespace rtf_style_sheet;
  using C = TdxRichEditConditionalTableStyleFormattingType;
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    AddCharacterKeywords(result);
    AddParagraphKeywords(result);
    AppendTablePropertiesKeywords(result);
    result.Add("sbasedon", SheetBasedOnHandler);
    result.Add("sqformat", SheetQFormatHandler);
    result.Add("tscfirstrow", SheetConditionHandler<C::FirstRow>);
    result.Add("tsclastrow", SheetConditionHandler<C::LastRow>);
    result.Add("tscfirstcol", SheetConditionHandler<C::FirstColumn>);
    result.Add("tsclastcol", SheetConditionHandler<C::LastColumn>);
    result.Add("tscbandhorzodd", SheetConditionHandler<C::OddRowBanding>);
    result.Add("tscbandhorzeven", SheetConditionHandler<C::EvenRowBanding>);
    result.Add("tscbandvertodd", SheetConditionHandler<C::OddColumnBanding>);
    result.Add("tscbandverteven", SheetConditionHandler<C::EvenColumnBanding>);
    result.Add("tscnwcell", SheetConditionHandler<C::TopLeftCell>);
    result.Add("tscnecell", SheetConditionHandler<C::TopRightCell>);
    result.Add("tscswcell", SheetConditionHandler<C::BottomLeftCell>);
    result.Add("tscsecell", SheetConditionHandler<C::BottomRightCell>);
    return result;
  }();
  return &table;
}

void TdxDestinationTableStyle::ProcessCharCore(Char ACh) {
  rtf_style_sheet::SheetAppendNameText(FStyleName, StringView(&ACh, 1));
}
void TdxDestinationTableStyle::ProcessTextCore(const String& AText) {
  rtf_style_sheet::SheetAppendNameText(FStyleName, AText);
}

void TdxDestinationTableStyle::BeforePopRtfState() {
  using namespace rtf_style_sheet;
  TdxRtfStylesAndLists& state = Importer()->StylesAndLists();
  TdxRtfStyleRecord& record = state.FTableStyles.emplace_back();
  record.FRtfIndex = FStyleIndex;
  record.FParentRtfIndex = FParentStyleIndex;
  record.FName = platform::Trim(FStyleName);
  record.FPrimary = FQFormat;
  record.FCharacters = SheetCharactersOf(*Importer());
  record.FParagraph = SheetParagraphOf(*Importer());
  record.FCondition = FCondition;
  // A kind of formatting the group gives nothing of stays out, so that the style keeps no empty
  // property objects.
  if (!(FTableReader->TableProperties() == TdxRtfTableProperties()))
    record.FTable = std::make_shared<const TdxRtfTableProperties>(FTableReader->TableProperties());
  if (!(FTableReader->RowProperties() == TdxRtfTableRowProperties()))
    record.FRow = std::make_shared<const TdxRtfTableRowProperties>(FTableReader->RowProperties());
  if (!(FTableReader->CellProperties() == TdxRtfTableCellProperties()))
    record.FCell = std::make_shared<const TdxRtfTableCellProperties>(FTableReader->CellProperties());
}

static_assert(
    FitsRtfDestinationObjectBytes<TdxDefaultParagraphPropertiesDestination, TdxStyleSheetDestination,
                                  TdxDestinationCharacterStyle, TdxDestinationTableStyle>());
