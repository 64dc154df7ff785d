/*
 * Turns the old "pn" paragraph numbering of RTF into planned abstract and numbering lists.
 * Section-level groups store level definitions in the importer's shared list state; a paragraph's
 * numbering group gathers a definition in its group state and, when it ends, makes a list,
 * continues one or keeps the current one. That choice is made before the group's state is popped,
 * while its formatting is still there; the result waits in the destination's members and is
 * applied to the enclosing state after the pop. A paragraph that ends outside any list closes the
 * current lists.
 */
#include "richedit/formats/rtf/RtfOldNumbering.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/formats/rtf/RtfStylesAndLists.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/utils/UnitConverter.h"

namespace rtf_old_numbering {

using TInfo = TdxRtfOldListLevelInfo;
using F = TdxRichEditNumberingFormat;

TdxRtfStylesAndLists& PnState(TdxRtfImporter& AImporter) { return AImporter.StylesAndLists(); }

// The group's definition, copied before it changes: the enclosing groups keep theirs.
TInfo& PnMutableInfo(TdxRtfImporter& AImporter) {
  // Each call replaces the pointer, so a reference from an earlier call may dangle and must not be
  // kept across another keyword.
  std::shared_ptr<const TInfo>& current = AImporter.Position().OldList().FLevelInfo;
  auto copy = current ? std::make_shared<TInfo>(*current) : std::make_shared<TInfo>();
  current = copy;
  return *copy;
}
const TInfo& PnInfo(TdxRtfImporter& AImporter) {
  std::shared_ptr<const TInfo>& current = AImporter.Position().OldList().FLevelInfo;
  if (!current) current = std::make_shared<TInfo>();
  return *current;
}

[[noreturn]] void PnThrowListIndexOutOfBounds(int32_t AIndex) {
  throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
}

// A text before or after the number is text of the display format, where "%" opens a
// placeholder: it is doubled.
String PnEscapePercent(const String& AText) {
  String result;
  // A text such as 5% comes out as 5%%, which the display format shows as one percent sign.
  for (Char ch : AText) {
    result.push_back(ch);
    if (ch == u'%') result.push_back(u'%');
  }
  return result;
}

String PnPlaceholder(int32_t ALevel) {
  // Levels count from 0 here: the first level gives %0:s and the third %2:s.
  String result = u"%";
  for (char digit : std::to_string(ALevel)) result.push_back(static_cast<Char>(digit));
  return result + u":s";
}

// The bare keyword and any nonzero value turn a property on: "pnb" and "pnb1" are bold, "pnb0" is
// not.
bool PnToggle(int32_t AValue, bool AHas) { return !AHas || AValue != 0; }

TdxCharacterFormattingInfo& PnChars(TdxRtfImporter& AImporter) {
  return AImporter.Position().CharacterFormatting();
}
TdxParagraphFormattingInfo& PnPara(TdxRtfImporter& AImporter) {
  return AImporter.Position().ParagraphFormattingInfo().FInfo;
}

template <F Format>
void PnFormatHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  PnMutableInfo(AImporter).FFormat = Format;
}
template <TdxRichEditUnderlineType Type>
void PnUnderlineHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  PnChars(AImporter).SetFontUnderlineType(Type);
}
template <bool On>
void PnUnderlineWordsHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  PnChars(AImporter).SetUnderlineWordsOnly(On);
}
void PnFontHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  TdxRtfDocumentProperties& properties = AImporter.DocumentProperties();
  AImporter.SetFont(properties.FFonts.GetRtfFontInfoById(AHas ? AValue : properties.FDefaultFontNumber));
}
void PnFontSizeHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // Sizes are in half points: a missing value gives 24, which is 12 points. A size of 0 is raised
  // to 1, and 5000 is lowered to 3276.
  PnChars(AImporter).SetDoubleFontSize(AHas ? std::clamp(AValue, 1, 3276) : 24);
}
void PnBoldHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  PnChars(AImporter).SetFontBold(PnToggle(AValue, AHas));
}
void PnItalicHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  PnChars(AImporter).SetFontItalic(PnToggle(AValue, AHas));
}
void PnCapsHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  PnChars(AImporter).SetAllCaps(!AHas || AValue > 0);
}
void PnSmallCapsHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  PnChars(AImporter).SetAllCaps(PnToggle(AValue, AHas));
}
void PnStrikeHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  PnChars(AImporter).SetFontStrikeoutType(PnToggle(AValue, AHas) ? TdxRichEditStrikeoutType::Single
                                                                 : TdxRichEditStrikeoutType::None);
}
void PnColorHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  const TdxRtfColorCollection& colors = AImporter.DocumentProperties().FColors;
  // A color number outside the table, negative ones included, gives 0 and never reaches the
  // collection.
  PnChars(AImporter).SetForeColor(AValue >= 0 && AValue < colors.Count() ? colors.GetRtfColorById(AValue)
                                                                         : 0);
}
void PnIndentHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  // Size and sign are stored apart: -360 becomes an indent of 360 twips that hangs. The smallest
  // integer has no positive counterpart in 32 bits, so it is held to the largest one; std::abs on
  // it would be undefined.
  const int32_t value = AValue == INT32_MIN ? INT32_MAX : std::abs(AValue);
  PnPara(AImporter).SetFirstLineIndent(AImporter.TwipsToModelUnits(value));
  PnPara(AImporter).SetFirstLineIndentType(AValue < 0 ? TdxRichEditParagraphFirstLineIndent::Hanging
                                                      : TdxRichEditParagraphFirstLineIndent::Indented);
}
void PnHangHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // Changes the kind of indent and not its size. It takes effect only after "pnindent", which sets
  // the kind from its own sign and would undo it.
  PnPara(AImporter).SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
}
void PnPreviousHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  PnMutableInfo(AImporter).FIncludeInformationFromPreviousLevel = true;
}
void PnStartHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  // Kept without a range check; the list builders decide what to use. A new list takes a start
  // above 0, a continued one a start from 0 up.
  PnMutableInfo(AImporter).FStart = AValue;
}
template <TdxListNumberAlignment Alignment>
void PnAlignmentHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  PnMutableInfo(AImporter).FAlignment = Alignment;
}
void PnIgnoreHandler(TdxRtfImporter&, int32_t, bool) {}
void PnTextBeforeHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxTextBeforeDestination>(&AImporter));
}
void PnTextAfterHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxTextAfterDestination>(&AImporter));
}

void PnAddCommonKeywords(TdxKeywordTranslatorTable& ATable) {
  using U = TdxRichEditUnderlineType;
  // These keywords serve both the section-level and the paragraph destination, so one added here
  // works in both. Those that need the paragraph destination's own flags are added in its
  // GetKeywordHT.
  ATable.Add("pncard", PnFormatHandler<F::CardinalText>);
  ATable.Add("pndec", PnFormatHandler<F::Decimal>);
  ATable.Add("pnucltr", PnFormatHandler<F::UpperLetter>);
  ATable.Add("pnucrm", PnFormatHandler<F::UpperRoman>);
  ATable.Add("pnlcltr", PnFormatHandler<F::LowerLetter>);
  ATable.Add("pnlcrm", PnFormatHandler<F::LowerRoman>);
  ATable.Add("pnord", PnFormatHandler<F::Ordinal>);
  ATable.Add("pnordt", PnFormatHandler<F::OrdinalText>);
  ATable.Add("pncnum", PnFormatHandler<F::DecimalEnclosedCircle>);
  ATable.Add("pnuldash", PnUnderlineHandler<U::Dashed>);
  ATable.Add("pnuldashd", PnUnderlineHandler<U::DashDotted>);
  ATable.Add("pnuldashdd", PnUnderlineHandler<U::DashDotDotted>);
  ATable.Add("pnulhair", PnUnderlineHandler<U::ThickSingle>);
  ATable.Add("pnulth", PnUnderlineHandler<U::ThickSingle>);
  ATable.Add("pnulwave", PnUnderlineHandler<U::Wave>);
  ATable.Add("pnul", PnUnderlineWordsHandler<false>);
  ATable.Add("pnuld", PnUnderlineHandler<U::Dotted>);
  ATable.Add("pnuldb", PnUnderlineHandler<U::Double>);
  ATable.Add("pnulnone", PnUnderlineHandler<U::None>);
  ATable.Add("pnulw", PnUnderlineWordsHandler<true>);
  ATable.Add("pnf", PnFontHandler);
  ATable.Add("pnfs", PnFontSizeHandler);
  ATable.Add("pnb", PnBoldHandler);
  ATable.Add("pni", PnItalicHandler);
  ATable.Add("pncaps", PnCapsHandler);
  ATable.Add("pnscaps", PnSmallCapsHandler);
  ATable.Add("pnstrike", PnStrikeHandler);
  ATable.Add("pncf", PnColorHandler);
  ATable.Add("pnindent", PnIndentHandler);
  ATable.Add("pnsp", PnIgnoreHandler);
  ATable.Add("pnprev", PnPreviousHandler);
  ATable.Add("pnstart", PnStartHandler);
  ATable.Add("pnhang", PnHangHandler);
  ATable.Add("pnrestart", PnIgnoreHandler);
  ATable.Add("pnqc", PnAlignmentHandler<TdxListNumberAlignment::Center>);
  ATable.Add("pnql", PnAlignmentHandler<TdxListNumberAlignment::Left>);
  ATable.Add("pnqr", PnAlignmentHandler<TdxListNumberAlignment::Right>);
  ATable.Add("pntxtb", PnTextBeforeHandler);
  ATable.Add("pntxta", PnTextAfterHandler);
}

TdxDestinationOldParagraphNumbering* PnNumbering(TdxRtfImporter& AImporter) {
  return dynamic_cast<TdxDestinationOldParagraphNumbering*>(AImporter.Destination());
}

void PnLevelHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  TdxDestinationOldParagraphNumbering* numbering = PnNumbering(AImporter);
  if (numbering == nullptr) return;
  if (AValue < 0) PnThrowListIndexOutOfBounds(AValue);
  // The highest number is not a level of an outline but the sign of a simple list. FOldLevelNumber
  // and the group's definition stay as they were.
  if (AValue == TdxRtfStylesAndLists::MaxOldLevelNumber) {
    numbering->FSimpleList = true;
    return;
  }
  // Only ten level definitions exist: a larger number names none, and the collection stays.
  if (AValue > TdxRtfStylesAndLists::MaxOldLevelNumber) return;
  numbering->FOldLevelNumber = AValue;
  numbering->FSimpleList = false;
  // The group goes on from a copy of the section's definition. The copy replaces what the group
  // had gathered, so a format or start read before "pnlvl" does not count, and one read after it
  // refines the copy and not the section's level.
  AImporter.Position().OldList().FLevelInfo =
      std::make_shared<TInfo>(PnState(AImporter).OldListLevelInfo(AValue));
}
void PnBulletHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  PnMutableInfo(AImporter).FFormat = F::Bullet;
}
void PnBodyHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  if (TdxDestinationOldParagraphNumbering* numbering = PnNumbering(AImporter)) numbering->FSimpleList = true;
}
void PnContinueHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // Leads to list index -2, a continuation paragraph, when the group ends without making a list or
  // naming one explicitly.
  PnMutableInfo(AImporter).FSkipNumbering = true;
}
void PnListLevelHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  AImporter.Position().ParagraphFormattingInfo().FListLevelIndex = AValue;
  if (TdxDestinationOldParagraphNumbering* numbering = PnNumbering(AImporter))
    numbering->FExplicitListLevelIndex = true;
}
void PnListOverrideHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  const std::map<int32_t, int32_t>& map = PnState(AImporter).FListOverrideIndexToNumberingListIndex;
  auto found = map.find(AValue);
  if (found != map.end()) AImporter.Position().ParagraphFormattingInfo().FNumberingListIndex = found->second;
  if (TdxDestinationOldParagraphNumbering* numbering = PnNumbering(AImporter))
    numbering->FExplicitNumberingListIndex = true;
}

void PnParagraphNumberingHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxDestinationOldParagraphNumbering>(&AImporter));
}
void PnSectionLevelHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  // Negative numbers raise an exception, while those above the highest level have their group
  // skipped: there is no definition to store them in.
  if (AValue < 0) PnThrowListIndexOutOfBounds(AValue);
  if (AValue > TdxRtfStylesAndLists::MaxOldLevelNumber) {
    AImporter.SetDestination(std::make_unique<TdxSkipDestination>(&AImporter));
    return;
  }
  AImporter.SetDestination(std::make_unique<TdxDestinationOldSectionNumberingLevel>(&AImporter, AValue));
}

// Codes follow one another from a random first one: asking the document for a fresh code each
// time would look through every level it holds, for every level of every list made here.
int32_t PnNewTemplateCode(TdxRtfImporter& AImporter) {
  TdxRtfStylesAndLists& state = PnState(AImporter);
  // A new run of codes starts when the counter holds no positive code or has reached the largest
  // integer, so the increment below cannot overflow. Without a document model the run starts at
  // 256.
  if (state.FNextTemplateCode <= 0 || state.FNextTemplateCode == INT32_MAX) {
    TdxDocumentModel* model = AImporter.DocumentModel();
    state.FNextTemplateCode = model != nullptr ? TdxNumberingListHelper::GenerateNewTemplateCode(model) : 256;
  }
  return state.FNextTemplateCode++;
}

// The distance by which each level of a list made here is indented further: half an inch.
int32_t PnLevelStep(TdxRtfImporter& AImporter) { return AImporter.TwipsToModelUnits(720); }

// The left indent of level ALevel of a list made here. The first-line indent comes from the file
// and may be as large as an integer holds: the sum is taken wide and held to what an indent of
// the model can be.
int32_t PnLevelLeftIndent(TdxRtfImporter& AImporter, int32_t AFirstLine, int32_t ALevel) {
  // With a first line of 360 twips, level 2 comes to 360 + 2 * 720 = 1800 twips. A first line near
  // the largest integer gives that largest integer and does not wrap round to a negative indent.
  const int64_t indent = int64_t{AFirstLine} + int64_t{PnLevelStep(AImporter)} * ALevel;
  return platform::SaturateToInt32(indent);
}

void PnMarkLegacy(TdxListLevelInfo& AInfo) {
  AInfo.SetLegacy(true);
  AInfo.SetLegacySpace(0);
  AInfo.SetLegacyIndent(0);
}

int32_t PnAddPlannedList(TdxRtfStylesAndLists& AState, TdxRtfPlannedAbstractList&& AList) {
  AState.FAbstractLists.push_back(std::move(AList));
  // The two tables grow together here, but their indexes can differ, since a continued simple list
  // adds a numbering list alone. Paragraphs refer to the numbering list, so its index is the one
  // returned.
  AState.FNumberingLists.emplace_back();
  AState.FNumberingLists.back().FAbstractIndex = static_cast<int32_t>(AState.FAbstractLists.size()) - 1;
  return static_cast<int32_t>(AState.FNumberingLists.size()) - 1;
}

}  // namespace rtf_old_numbering

void AddOldNumberingKeywords(TdxKeywordTranslatorTable& ATable) {
  using namespace rtf_old_numbering;
  ATable.Add("pn", PnParagraphNumberingHandler);
  ATable.Add("pnseclvl", PnSectionLevelHandler);
}

void OnRtfOldNumberingParagraphEnded(TdxRtfImporter& AImporter,
                                     const TdxRtfParagraphFormattingInfo& AFormatting) {
  using namespace rtf_old_numbering;
  TdxRtfOldListGroupState& state = AImporter.Position().OldList();
  // The value -2 marks a continuation paragraph and is not remembered, so the list before it stays
  // the last one and a simple list can go on after it.
  if (AFormatting.FNumberingListIndex != -2)
    PnState(AImporter).FLastParagraphList = AFormatting.FNumberingListIndex;
  // A paragraph outside any list ends the current lists: the next "pnlvl" paragraph then finds -2
  // and starts a new list. Continuation paragraphs, and a state in which numbering is being
  // skipped, leave them open.
  if (AFormatting.FNumberingListIndex < 0 && AFormatting.FNumberingListIndex != -2 &&
      !state.FCurrentOldListSkipNumbering) {
    state.FCurrentOldMultiLevelListIndex = -2;
    state.FCurrentOldSimpleListIndex = -2;
  }
}

// --- texts ----------------------------------------------------------------------------------

std::unique_ptr<TdxStringValueDestination> TdxTextBeforeDestination::CreateEmptyClone() {
  using namespace rtf_old_numbering;
  return std::make_unique<TdxTextBeforeDestination>(Importer());
}
std::unique_ptr<TdxStringValueDestination> TdxTextAfterDestination::CreateEmptyClone() {
  using namespace rtf_old_numbering;
  return std::make_unique<TdxTextAfterDestination>(Importer());
}

void TdxDestinationOldParagraphNumberingBase::NestedGroupFinished(
    TdxRichEditRtfDestinationBase* ANestedDestination) {
  using namespace rtf_old_numbering;
  // If a group holds several texts of one kind, the last one stays.
  if (auto* before = dynamic_cast<TdxTextBeforeDestination*>(ANestedDestination))
    FTextBefore = before->Value();
  else if (auto* after = dynamic_cast<TdxTextAfterDestination*>(ANestedDestination))
    FTextAfter = after->Value();
}

void TdxDestinationOldParagraphNumberingBase::BeforePopRtfState() {
  using namespace rtf_old_numbering;
  // Both texts are written whether or not a text group was read, so texts that "pnlvl" copied in
  // from the section are replaced as well. The derived classes call this before they use the
  // definition, since their results are built from the stored texts.
  TInfo& info = PnMutableInfo(*Importer());
  info.FTextAfter = FTextAfter;
  info.FTextBefore = FTextBefore;
}

// --- section levels -------------------------------------------------------------------------

TdxDestinationOldSectionNumberingLevel::TdxDestinationOldSectionNumberingLevel(TdxRtfImporter* AImporter,
                                                                               int32_t ALevelNumber)
    : TdxDestinationOldParagraphNumberingBase(AImporter), FLevelNumber(ALevelNumber) {
  using namespace rtf_old_numbering;
  AImporter->Position().OldList().FLevelInfo = std::make_shared<TInfo>();
}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxDestinationOldSectionNumberingLevel::CreateClone() {
  using namespace rtf_old_numbering;
  return std::make_unique<TdxDestinationOldSectionNumberingLevel>(Importer(), FLevelNumber);
}

const TdxKeywordTranslatorTable* TdxDestinationOldSectionNumberingLevel::GetKeywordHT() const {
  using namespace rtf_old_numbering;
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    PnAddCommonKeywords(result);
    return result;
  }();
  return &table;
}

void TdxDestinationOldSectionNumberingLevel::BeforePopRtfState() {
  using namespace rtf_old_numbering;
  TdxDestinationOldParagraphNumberingBase::BeforePopRtfState();
  // Character formatting and indent still belong to this group; after the pop they would be those
  // of the enclosing one. The finished definition goes into the shared list state, which outlasts
  // the group and is where CreateMultiLevelList reads it.
  TInfo level = PnInfo(*Importer());
  level.FCharacterProperties.CopyFrom(Importer()->Position().CharacterFormatting());
  level.FIndent = Importer()->Position().ParagraphFormattingInfo().FInfo.FirstLineIndent();
  Importer()->StylesAndLists().OldListLevelInfo(FLevelNumber) = level;
}

// --- paragraph numbering --------------------------------------------------------------------

TdxDestinationOldParagraphNumbering::TdxDestinationOldParagraphNumbering(TdxRtfImporter* AImporter,
                                                                         bool ANested)
    : TdxDestinationOldParagraphNumberingBase(AImporter), FNested(ANested) {
  using namespace rtf_old_numbering;
  // Called for its side effect: it makes sure that the group state holds a definition.
  PnInfo(*AImporter);
}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxDestinationOldParagraphNumbering::CreateClone() {
  using namespace rtf_old_numbering;
  // A nested group that is no text group adds nothing: only this group's end numbers.
  return std::make_unique<TdxDestinationOldParagraphNumbering>(Importer(), true);
}

const TdxKeywordTranslatorTable* TdxDestinationOldParagraphNumbering::GetKeywordHT() const {
  using namespace rtf_old_numbering;
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    PnAddCommonKeywords(result);
    result.Add("pnlvl", PnLevelHandler);
    result.Add("pnlvlblt", PnBulletHandler);
    result.Add("pnlvlbody", PnBodyHandler);
    result.Add("pnlvlcont", PnContinueHandler);
    result.Add("ilvl", PnListLevelHandler);
    result.Add("ls", PnListOverrideHandler);
    return result;
  }();
  return &table;
}

void TdxDestinationOldParagraphNumbering::BeforePopRtfState() {
  using namespace rtf_old_numbering;
  if (FNested) return;
  TdxDestinationOldParagraphNumberingBase::BeforePopRtfState();
  const TdxRtfOldListGroupState& state = Importer()->Position().OldList();
  const bool explicitList = FExplicitNumberingListIndex && FExplicitListLevelIndex;
  // With both list and level named, nothing is made. For a "pnlvl" level a list is made once and
  // kept while it stays current, so "pnlvl1" and then "pnlvl2" share one list. Otherwise a simple
  // list goes to CreateList even when one is current, because that may continue it, and any other
  // group goes there unless numbering is skipped.
  bool createList;
  if (explicitList)
    createList = false;
  else if (FOldLevelNumber >= 0 && !FSimpleList)
    createList = state.FCurrentOldMultiLevelListIndex < 0;
  else
    createList = FSimpleList || !PnInfo(*Importer()).FSkipNumbering;
  const TdxRtfStylesAndLists& lists = Importer()->StylesAndLists();
  // When a table is full the paragraph falls back to the current list, or to a negative index if
  // there is none, instead of growing the table past its limit.
  if (createList && (!lists.CanAddAbstractList() || !lists.CanAddNumberingList())) createList = false;
  if (createList) {
    CreateList();
  } else {
    FSkipNumbering = PnInfo(*Importer()).FSkipNumbering;
    FSimpleListIndex = state.FCurrentOldSimpleListIndex;
    FMultiLevelListIndex = state.FCurrentOldMultiLevelListIndex;
  }
  const TdxRtfParagraphFormattingInfo& paragraph = Importer()->Position().ParagraphFormattingInfo();
  // These values sit in the state about to be popped, so they are saved in members for
  // AfterPopRtfState.
  if (explicitList) {
    FListLevelIndex = paragraph.FListLevelIndex;
    FNumberingListIndex = paragraph.FNumberingListIndex;
  } else {
    // Old levels count from 1 and list levels from 0: "pnlvl3" gives 2, while 0 and no level both
    // give 0.
    FListLevelIndex = FOldLevelNumber > 0 ? FOldLevelNumber - 1 : 0;
  }
}

void TdxDestinationOldParagraphNumbering::AfterPopRtfState() {
  using namespace rtf_old_numbering;
  if (FNested) return;
  TdxRtfInputPosition& position = Importer()->Position();
  TdxRtfOldListGroupState& state = position.OldList();
  TdxRtfParagraphFormattingInfo& paragraph = position.ParagraphFormattingInfo();
  // The position is the enclosing group's from here on, so the numbering reaches the paragraph
  // that the group stands in.
  paragraph.FListLevelIndex = FListLevelIndex;
  state.FCurrentOldListSkipNumbering = FSkipNumbering;
  // A continued simple list does not set this flag, so the state keeps the index it had while the
  // paragraph gets the new list.
  if (FIsOldNumberingListCreated) {
    state.FCurrentOldMultiLevelListIndex = FMultiLevelListIndex;
    state.FCurrentOldSimpleListIndex = FSimpleListIndex;
    state.FCurrentOldSimpleList = FSimpleList;
  }
  // An explicit list wins. After it come -2 for skipped numbering, then the simple list, then the
  // multi-level list, whose index may still be negative when none could be made.
  if (FExplicitNumberingListIndex && FExplicitListLevelIndex)
    paragraph.FNumberingListIndex = FNumberingListIndex;
  else
    paragraph.FNumberingListIndex = FSkipNumbering ? -2
                                    : FSimpleList  ? FSimpleListIndex
                                                   : FMultiLevelListIndex;
}

void TdxDestinationOldParagraphNumbering::CreateList() {
  using namespace rtf_old_numbering;
  const TdxRtfOldListGroupState& state = Importer()->Position().OldList();
  // Each builder appends one numbering list, so the last index is the new list's. It must be asked
  // for after the builder has run.
  const auto last = [&] {
    return static_cast<int32_t>(Importer()->StylesAndLists().FNumberingLists.size()) - 1;
  };
  if (FSimpleList) {
    CreateSimpleList();
    FSimpleListIndex = last();
    // The kind not made here keeps its current index, since AfterPopRtfState writes both back.
    FMultiLevelListIndex = state.FCurrentOldMultiLevelListIndex;
    return;
  }
  if (PnInfo(*Importer()).FFormat == F::Bullet)
    CreateBulletedList();
  else
    CreateMultiLevelList();
  FMultiLevelListIndex = last();
  FSimpleListIndex = state.FCurrentOldSimpleListIndex;
}

void TdxDestinationOldParagraphNumbering::CreateMultiLevelList() {
  using namespace rtf_old_numbering;
  TdxRtfStylesAndLists& lists = Importer()->StylesAndLists();
  TdxRtfPlannedAbstractList list;
  for (int32_t i = 0; i < 9; ++i) {
    // Definitions are numbered from 1 and levels from 0, so level 0 takes definition 1 and level 8
    // definition 9. Indent, texts, format and start come from the definition; the character
    // formatting is this group's.
    const TInfo& definition = lists.OldListLevelInfo(i + 1);
    TdxRtfListLevelData& level = list.FLevels[static_cast<size_t>(i)];
    level.FParagraph.SetLeftIndent(definition.FIndent);
    level.FCharacters.CopyFrom(Importer()->Position().CharacterFormatting());
    String format =
        PnEscapePercent(definition.FTextBefore) + PnPlaceholder(i) + PnEscapePercent(definition.FTextAfter);
    // The previous level's string already holds the levels before it, so the prefix builds up:
    // with a dash after each number, the first three levels are "%0:s-", "%0:s-%1:s-" and
    // "%0:s-%1:s-%2:s-". That string is escaped already and must not be escaped again.
    if (i > 0 && definition.FIncludeInformationFromPreviousLevel)
      format = list.FLevels[static_cast<size_t>(i) - 1].FProperties.DisplayFormatString() + format;
    level.FProperties.SetDisplayFormatString(format);
    // The definition's own numbering style and start, so that "pnucrm" numbers in capitals.
    level.FProperties.SetFormat(definition.FFormat);
    if (definition.FStart > 0) level.FProperties.SetStart(definition.FStart);
    PnMarkLegacy(level.FProperties);
  }
  PnAddPlannedList(lists, std::move(list));
  FIsOldNumberingListCreated = true;
}

void TdxDestinationOldParagraphNumbering::CreateBulletedList() {
  using namespace rtf_old_numbering;
  TdxRtfStylesAndLists& lists = Importer()->StylesAndLists();
  const TInfo& info = PnInfo(*Importer());
  const int32_t firstLine = Importer()->Position().ParagraphFormattingInfo().FInfo.FirstLineIndent();
  TdxRtfPlannedAbstractList list;
  for (int32_t i = 0; i < 9; ++i) {
    TdxRtfListLevelData& level = list.FLevels[static_cast<size_t>(i)];
    level.FCharacters.CopyFrom(Importer()->Position().CharacterFormatting());
    level.FParagraph.SetLeftIndent(PnLevelLeftIndent(*Importer(), firstLine, i));
    // No placeholder goes in, so a level shows the texts alone. The nine levels share one text and
    // differ in indent and template code.
    level.FProperties.SetDisplayFormatString(PnEscapePercent(info.FTextBefore) +
                                             PnEscapePercent(info.FTextAfter));
    level.FProperties.SetFormat(F::Bullet);
    level.FProperties.SetTemplateCode(PnNewTemplateCode(*Importer()));
    PnMarkLegacy(level.FProperties);
  }
  PnAddPlannedList(lists, std::move(list));
  FIsOldNumberingListCreated = true;
}

int32_t TdxDestinationOldParagraphNumbering::FindSimpleListToContinue() const {
  using namespace rtf_old_numbering;
  const TdxRtfStylesAndLists& lists = Importer()->StylesAndLists();
  const TdxRtfOldListGroupState& state = Importer()->Position().OldList();
  const TInfo& info = PnInfo(*Importer());
  auto matches = [&](int32_t AList) {
    // A list qualifies when it was recorded as a simple list and has the same texts around the
    // number: "1)" can go on as "2)" but not as "2.". The number format is not compared;
    // ContinueSimpleList deals with a change of format.
    auto found = lists.FNumberingListToOldListLevelInfo.find(AList);
    return found != lists.FNumberingListToOldListLevelInfo.end() &&
           found->second.FTextBefore == info.FTextBefore && found->second.FTextAfter == info.FTextAfter;
  };
  // The last paragraph that is not a continuation paragraph decides, as the paragraphs before
  // this one are walked back over the continuation paragraphs.
  const int32_t candidate = state.FCurrentOldSimpleList && state.FCurrentOldSimpleListIndex >= 0
                                ? state.FCurrentOldSimpleListIndex
                                : lists.FLastParagraphList;
  return candidate >= 0 && matches(candidate) ? candidate : -1;
}

void TdxDestinationOldParagraphNumbering::CreateSimpleList() {
  using namespace rtf_old_numbering;
  TdxRtfStylesAndLists& lists = Importer()->StylesAndLists();
  const int32_t continued = FindSimpleListToContinue();
  // Asked before anything is made: a match adds a numbering list on the abstract list already
  // there, and no second abstract list.
  if (continued >= 0) {
    ContinueSimpleList(continued);
    return;
  }
  const TInfo& info = PnInfo(*Importer());
  const int32_t firstLine = Importer()->Position().ParagraphFormattingInfo().FInfo.FirstLineIndent();
  TdxRtfPlannedAbstractList list;
  for (int32_t i = 0; i < 9; ++i) {
    TdxRtfListLevelData& level = list.FLevels[static_cast<size_t>(i)];
    level.FCharacters.CopyFrom(Importer()->Position().CharacterFormatting());
    level.FParagraph.SetLeftIndent(PnLevelLeftIndent(*Importer(), firstLine, i));
    level.FProperties.SetDisplayFormatString(PnEscapePercent(info.FTextBefore) + PnPlaceholder(i) +
                                             PnEscapePercent(info.FTextAfter));
    level.FProperties.SetTemplateCode(PnNewTemplateCode(*Importer()));
    PnMarkLegacy(level.FProperties);
    if (info.FStart > 0) level.FProperties.SetStart(info.FStart);
    if (info.FFormat != F::Decimal) level.FProperties.SetFormat(info.FFormat);
  }
  const int32_t index = PnAddPlannedList(lists, std::move(list));
  // The definition is copied into the map, because FindSimpleListToContinue compares the texts of
  // later groups with it and cannot match a list missing there.
  lists.FNumberingListToOldListLevelInfo[index] = info;
  FIsOldNumberingListCreated = true;
}

void TdxDestinationOldParagraphNumbering::ContinueSimpleList(int32_t AList) {
  using namespace rtf_old_numbering;
  TdxRtfStylesAndLists& lists = Importer()->StylesAndLists();
  const TInfo& info = PnInfo(*Importer());
  const int32_t abstract = lists.FNumberingLists[static_cast<size_t>(AList)].FAbstractIndex;
  TdxRtfPlannedNumberingList list;
  // Sharing the abstract list ties the new list to the one it continues. Level 0 is overridden in
  // full, so its format, start, indent and texts are set here; the other levels get no override.
  list.FAbstractIndex = abstract;
  TdxRtfPlannedLevelOverride& level = list.FLevels[0];
  level.FKind = TdxRtfPlannedLevelOverride::TKind::Full;
  level.FLevel = std::make_shared<TdxRtfListLevelData>();
  TdxListLevelInfo& properties = level.FLevel->FProperties;
  if (info.FStart >= 0) properties.SetStart(info.FStart);
  if (info.FFormat != F::Decimal) properties.SetFormat(info.FFormat);
  // This is the list added last, which need not be AList. It has to be read before the push below,
  // after which the last list would be the new one and this reference could dangle.
  const TdxRtfPlannedNumberingList& previous = lists.FNumberingLists.back();
  // The format in force at level 0: that of a full override if the list has one, else that of its
  // abstract list.
  const TdxRichEditNumberingFormat previousFormat =
      previous.FLevels[0].FKind == TdxRtfPlannedLevelOverride::TKind::Full
          ? previous.FLevels[0].FLevel->FProperties.Format()
          : lists.FAbstractLists[static_cast<size_t>(previous.FAbstractIndex)]
                .FLevels[0]
                .FProperties.Format();
  // The start is overridden when the format changes, say from roman to decimal, and left alone
  // when it stays the same. The new level's format must be set by now, or the comparison would use
  // its initial one.
  level.FOverrideStart = previousFormat != properties.Format();
  level.FLevel->FCharacters.CopyFrom(Importer()->Position().CharacterFormatting());
  level.FLevel->FParagraph.SetLeftIndent(
      Importer()->Position().ParagraphFormattingInfo().FInfo.FirstLineIndent());
  properties.SetDisplayFormatString(PnEscapePercent(info.FTextBefore) + PnPlaceholder(0) +
                                    PnEscapePercent(info.FTextAfter));
  properties.SetTemplateCode(PnNewTemplateCode(*Importer()));
  PnMarkLegacy(properties);
  lists.FNumberingLists.push_back(std::move(list));
  // Recorded under its own index, taken after the push, so that a later group can continue this
  // list in turn.
  lists.FNumberingListToOldListLevelInfo[static_cast<int32_t>(lists.FNumberingLists.size()) - 1] = info;
}

// Checked when compiling; a destination type added to this file has to join the list to be
// covered.
static_assert(
    FitsRtfDestinationObjectBytes<TdxDestinationOldParagraphNumbering, TdxDestinationOldSectionNumberingLevel,
                                  TdxTextBeforeDestination, TdxTextAfterDestination>());
