#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "platform/text/Case.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

constexpr int32_t kRuleMaxInt = std::numeric_limits<int32_t>::max();
constexpr int32_t kRuleMarker = 0x20534642;  // "BFS "

bool AreaInside(const TRect& G, const TRect& M) {
  return G.Left >= M.Left && G.Top >= M.Top && G.Right <= M.Right && G.Bottom <= M.Bottom;
}

[[noreturn]] void RaiseRuleListCorrupted() {
  throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorDocumentIsCorrupted));
}

// Runs ABody and turns every failure of reading (short data, bad values, texts that do not
// parse) into the reader's one message.
template <typename TBody>
void ReadOrCorrupted(TBody&& ABody) {
  try {
    ABody();
  } catch (const platform::Exception&) {
    RaiseRuleListCorrupted();
  }
}

std::vector<uint8_t> ReadBytes(TcxReader& AReader, int64_t ACount) {
  if (ACount < 0 || ACount > AReader.Remaining()) RaiseRuleListCorrupted();
  std::vector<uint8_t> result(static_cast<size_t>(ACount));
  if (ACount > 0) AReader.ReadBuffer(result.data(), ACount);
  return result;
}

std::map<std::string, TdxSpreadSheetConditionalFormattingRuleClass, std::less<>>& RuleClasses() {
  using namespace std::string_view_literals;
  static std::map<std::string, TdxSpreadSheetConditionalFormattingRuleClass, std::less<>> classes{
      {"TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage",
       &dxSpreadSheetConditionalFormattingRuleFactory<
           TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage>},
      {"TdxSpreadSheetConditionalFormattingRuleExpression",
       &dxSpreadSheetConditionalFormattingRuleFactory<TdxSpreadSheetConditionalFormattingRuleExpression>},
      {"TdxSpreadSheetConditionalFormattingRuleCellIs",
       &dxSpreadSheetConditionalFormattingRuleFactory<TdxSpreadSheetConditionalFormattingRuleCellIs>},
      {"TdxSpreadSheetConditionalFormattingRuleDuplicateValues",
       &dxSpreadSheetConditionalFormattingRuleFactory<
           TdxSpreadSheetConditionalFormattingRuleDuplicateValues>},
      {"TdxSpreadSheetConditionalFormattingRuleTopBottomValues",
       &dxSpreadSheetConditionalFormattingRuleFactory<
           TdxSpreadSheetConditionalFormattingRuleTopBottomValues>},
      {"TdxSpreadSheetConditionalFormattingRuleUniqueValues",
       &dxSpreadSheetConditionalFormattingRuleFactory<TdxSpreadSheetConditionalFormattingRuleUniqueValues>},
      {"TdxSpreadSheetConditionalFormattingRuleDataBar",
       &dxSpreadSheetConditionalFormattingRuleFactory<TdxSpreadSheetConditionalFormattingRuleDataBar>},
      {"TdxSpreadSheetConditionalFormattingRuleIconSet",
       &dxSpreadSheetConditionalFormattingRuleFactory<TdxSpreadSheetConditionalFormattingRuleIconSet>},
      {"TdxSpreadSheetConditionalFormattingRuleTwoColorScale",
       &dxSpreadSheetConditionalFormattingRuleFactory<TdxSpreadSheetConditionalFormattingRuleTwoColorScale>},
      {"TdxSpreadSheetConditionalFormattingRuleThreeColorScale",
       &dxSpreadSheetConditionalFormattingRuleFactory<
           TdxSpreadSheetConditionalFormattingRuleThreeColorScale>}};
  return classes;
}

// One rule's record read into a rule of AClass that is in no list yet.
std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> ReadRuleRecord(
    TdxSpreadSheetCustomConditionalFormatting* AList, TdxSpreadSheetConditionalFormattingRuleClass AClass,
    const std::vector<uint8_t>& ARecord, int32_t AVersion) {
  std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> rule = AClass(AList);
  platform::MemoryStream stream(ARecord);
  TcxReader reader(stream, AVersion);
  rule->LoadFromStream(reader, static_cast<int64_t>(ARecord.size()));
  return rule;
}

struct TRuleFrame {
  TdxSpreadSheetConditionalFormattingRuleClass Class = nullptr;
  std::vector<uint8_t> Record;
};

TRuleFrame ReadRuleFrame(TcxReader& AReader) {
  TRuleFrame frame;
  ReadOrCorrupted([&] {
    if (AReader.ReadInteger() != kRuleMarker) RaiseRuleListCorrupted();
    const String name = AReader.ReadWideString();
    const int32_t size = AReader.ReadInteger();
    if (size < 4) RaiseRuleListCorrupted();
    frame.Record = ReadBytes(AReader, static_cast<int64_t>(size) - 4);
    frame.Class = dxSpreadSheetFindConditionalFormattingRuleClass(platform::ToUtf8(name));
  });
  return frame;
}

}  // namespace

// --- value hashing -----------------------------------------------------------------------------

size_t TdxSpreadSheetConditionalFormattingValueHash::operator()(const platform::Variant& AValue) const {
  using VT = platform::VariantType;
  switch (AValue.Type()) {
    case VT::Int64:
    case VT::Double: {
      const double value = AValue.ToDouble();
      return std::hash<double>()(value == 0 ? 0.0 : value);  // -0 and 0 are one value
    }
    case VT::String:
      return std::hash<String>()(platform::text::AnsiUpperCase(AValue.AsString()));
    case VT::Boolean:
      return AValue.AsBoolean() ? 0x9E3779B9u : 0x7F4A7C15u;
    case VT::Date:
      return std::hash<double>()(AValue.AsDate().Value) ^ 0x5bd1e995u;
    case VT::Error:
      return static_cast<size_t>(AValue.AsError().Code) ^ 0xC2B2AE35u;
    case VT::Empty:
    case VT::Null:
      break;
  }
  return static_cast<size_t>(AValue.Type());
}

bool TdxSpreadSheetConditionalFormattingValueEqual::operator()(const platform::Variant& A,
                                                               const platform::Variant& B) const {
  if (A.IsNumeric() && B.IsNumeric()) return A.ToDouble() == B.ToDouble();
  if (A.Type() != B.Type()) return false;
  if (A.Type() == platform::VariantType::String)
    return platform::text::AnsiCompareText(A.AsString(), B.AsString()) == 0;
  return A == B;
}

// --- area statistics ---------------------------------------------------------------------------

TdxSpreadSheetConditionalFormattingAreaInfo::TdxSpreadSheetConditionalFormattingAreaInfo(
    IdxSpreadSheetConditionalFormattingOwner* AOwner, const TdxSpreadSheetAreaList& AAreas)
    : FAreas(AAreas), FOwner(AOwner) {
  FAreas.OnChange = nullptr;
}

void TdxSpreadSheetConditionalFormattingAreaInfo::CollectValues() {
  if (FValuesCollected) return;
  FValuesCollected = true;
  if (FOwner == nullptr) return;
  for (const TRect& area : FAreas)
    FOwner->ForEachCell(
        area,
        [&](TdxSpreadSheetCell* ACell) {
          if (ACell->IsFormula()) FReadFormulas = true;
          if (ACell->IsNumericValue(false)) FValues.push_back(ACell->AsFloat());
        },
        true);
  FNumericValueCount = static_cast<int32_t>(std::min<size_t>(FValues.size(), kRuleMaxInt));
}

int32_t TdxSpreadSheetConditionalFormattingAreaInfo::NumericValueCount() {
  CollectValues();
  FAssignedValues.Include(TdxSpreadSheetConditionalFormattingDataCacheAssignedValue::dcavNumericValueCount);
  return FNumericValueCount;
}

double TdxSpreadSheetConditionalFormattingAreaInfo::MinValue() {
  if (!FAssignedValues.Contains(TdxSpreadSheetConditionalFormattingDataCacheAssignedValue::dcavMinMax)) {
    CollectValues();
    double minimum = std::numeric_limits<double>::max();
    double maximum = std::numeric_limits<double>::lowest();
    for (double value : FValues) {
      minimum = std::min(minimum, value);
      maximum = std::max(maximum, value);
    }
    if (minimum > maximum) minimum = maximum = 0;  // no value seen
    FMinValue = minimum;
    FMaxValue = maximum;
    FAssignedValues.Include(TdxSpreadSheetConditionalFormattingDataCacheAssignedValue::dcavMinMax);
  }
  return FMinValue;
}

double TdxSpreadSheetConditionalFormattingAreaInfo::MaxValue() {
  MinValue();
  return FMaxValue;
}

double TdxSpreadSheetConditionalFormattingAreaInfo::AverageValue() {
  if (!FAssignedValues.Contains(TdxSpreadSheetConditionalFormattingDataCacheAssignedValue::dcavAverage)) {
    CollectValues();
    double sum = 0;
    const double count = static_cast<double>(FValues.size());
    for (double value : FValues) sum += value / count;
    FAverageValue = FValues.empty() ? 0 : sum;
    FAssignedValues.Include(TdxSpreadSheetConditionalFormattingDataCacheAssignedValue::dcavAverage);
  }
  return FAverageValue;
}

double TdxSpreadSheetConditionalFormattingAreaInfo::StandardDeviation() {
  if (!FAssignedValues.Contains(
          TdxSpreadSheetConditionalFormattingDataCacheAssignedValue::dcavStandardDeviation)) {
    const double average = AverageValue();
    double sum = 0;
    for (double value : FValues) sum += (value - average) * (value - average);
    FStandardDeviation = FValues.size() > 1 ? std::sqrt(sum / static_cast<double>(FValues.size() - 1)) : 0;
    FAssignedValues.Include(TdxSpreadSheetConditionalFormattingDataCacheAssignedValue::dcavStandardDeviation);
  }
  return FStandardDeviation;
}

double TdxSpreadSheetConditionalFormattingAreaInfo::GetLimitValueForPercent(double APercent) {
  const double minimum = MinValue();
  return minimum + (MaxValue() - minimum) * APercent / 100;
}

double TdxSpreadSheetConditionalFormattingAreaInfo::GetLimitValueForPercentile(int32_t APercentile) {
  if (auto it = FPercentiles.find(APercentile); it != FPercentiles.end()) return it->second;
  CollectValues();
  if (APercentile < 0 || APercentile > 100 || FValues.empty()) return 0;
  if (FSortedValues.empty()) {
    FSortedValues = FValues;
    std::sort(FSortedValues.begin(), FSortedValues.end());
  }
  const int64_t count = static_cast<int64_t>(FSortedValues.size());
  // Percentile 100 stands for the largest value, not for one past it.
  const int64_t index = std::min<int64_t>(count * APercentile / 100, count - 1);
  const double result = FSortedValues[static_cast<size_t>(index)];
  FPercentiles[APercentile] = result;
  return result;
}

bool TdxSpreadSheetConditionalFormattingAreaInfo::IsTopValue(int32_t ARank, double AValue) {
  CollectValues();
  if (ARank <= 0 || FValues.empty()) return false;
  if (FSortedValues.empty()) {
    FSortedValues = FValues;
    std::sort(FSortedValues.begin(), FSortedValues.end());
  }
  // The rank-th largest value; with fewer values than the rank, the smallest.
  const int64_t count = static_cast<int64_t>(FSortedValues.size());
  return AValue >= FSortedValues[static_cast<size_t>(std::max<int64_t>(count - ARank, 0))];
}

bool TdxSpreadSheetConditionalFormattingAreaInfo::IsBottomValue(int32_t ARank, double AValue) {
  CollectValues();
  if (ARank <= 0 || FValues.empty()) return false;
  if (FSortedValues.empty()) {
    FSortedValues = FValues;
    std::sort(FSortedValues.begin(), FSortedValues.end());
  }
  const int64_t count = static_cast<int64_t>(FSortedValues.size());
  return AValue <= FSortedValues[static_cast<size_t>(std::min<int64_t>(ARank, count) - 1)];
}

void TdxSpreadSheetConditionalFormattingAreaInfo::PopulateDuplicateValues() {
  if (FDuplicatesPopulated) return;
  FDuplicatesPopulated = true;
  if (FOwner == nullptr) return;
  std::vector<double> numbers;
  std::unordered_set<platform::Variant, TdxSpreadSheetConditionalFormattingValueHash,
                     TdxSpreadSheetConditionalFormattingValueEqual>
      seen;
  for (const TRect& area : FAreas)
    FOwner->ForEachCell(
        area,
        [&](TdxSpreadSheetCell* ACell) {
          if (ACell->IsFormula()) FReadFormulas = true;
          platform::Variant value = ACell->AsVariant();
          if (value.IsNull() || value.IsEmpty()) return;
          if (value.IsNumeric()) {
            const double number = value.ToDouble();
            if (!std::isnan(number)) numbers.push_back(number);  // equal to nothing: unique
            return;
          }
          if (!seen.insert(value).second) FDuplicates.insert(std::move(value));
        },
        true);
  // -0 and 0 sort as one value, as they compare.
  std::sort(numbers.begin(), numbers.end());
  for (size_t i = 1; i < numbers.size(); ++i)
    if (numbers[i] == numbers[i - 1] && (FDuplicateNumbers.empty() || FDuplicateNumbers.back() != numbers[i]))
      FDuplicateNumbers.push_back(numbers[i]);
}

bool TdxSpreadSheetConditionalFormattingAreaInfo::IsUniqueValue(const platform::Variant& AValue) {
  PopulateDuplicateValues();
  if (AValue.IsNumeric()) {
    const double number = AValue.ToDouble();
    return std::isnan(number) ||
           !std::binary_search(FDuplicateNumbers.begin(), FDuplicateNumbers.end(), number);
  }
  return FDuplicates.find(AValue) == FDuplicates.end();
}

bool TdxSpreadSheetConditionalFormattingAreaInfo::KeepsMinMax(bool AOldNumeric, double AOldValue,
                                                              bool ANewNumeric, double ANewValue) const {
  if (!FAssignedValues.Contains(TdxSpreadSheetConditionalFormattingDataCacheAssignedValue::dcavMinMax))
    return false;
  // Without values both are 0, and a first value would make them.
  if (!(FMinValue < FMaxValue)) return false;
  const bool oldInside = !AOldNumeric || (FMinValue < AOldValue && AOldValue < FMaxValue);
  const bool newInside = !ANewNumeric || (FMinValue <= ANewValue && ANewValue <= FMaxValue);
  return oldInside && newInside;
}

void TdxSpreadSheetConditionalFormattingAreaInfo::KeepOnlyMinMax() {
  FAssignedValues = {TdxSpreadSheetConditionalFormattingDataCacheAssignedValue::dcavMinMax};
  FValuesCollected = false;
  FDuplicatesPopulated = false;
  FValues = {};
  FSortedValues = {};
  FPercentiles.clear();
  FDuplicates = {};
  FDuplicateNumbers = {};
  FNumericValueCount = 0;
}

// --- rule base ---------------------------------------------------------------------------------

TdxSpreadSheetCustomConditionalFormattingRule::TdxSpreadSheetCustomConditionalFormattingRule(
    TdxSpreadSheetCustomConditionalFormatting* AOwner)
    : FOwner(AOwner) {
  RegisterSpreadSheetCoreTexts();
  FAreas.OnChange = [this](TdxSpreadSheetAreaList&) { AreasChanged(); };
}

TdxSpreadSheetCustomConditionalFormattingRule::~TdxSpreadSheetCustomConditionalFormattingRule() {
  FAreas.OnChange = nullptr;
}

void TdxSpreadSheetCustomConditionalFormattingRule::SetArea(const TRect& AValue) {
  SetAreas(std::vector<TRect>{AValue});
}

void TdxSpreadSheetCustomConditionalFormattingRule::SetAreas(const TdxSpreadSheetAreaList& AValue) {
  SetAreas(AValue.AsVector());
}

void TdxSpreadSheetCustomConditionalFormattingRule::SetAreas(const std::vector<TRect>& AValue) {
  if (AValue == FAreas.AsVector()) return;
  TdxSpreadSheetAreaList list;
  for (const TRect& r : AValue) list.Add(r);
  BeginUpdate();
  platform::TryFinally([&] { FAreas.Assign(list); }, [&] { EndUpdate(); });
}

int32_t TdxSpreadSheetCustomConditionalFormattingRule::Index() const {
  for (int32_t i = 0; i < FOwner->RuleCount(); ++i)
    if (FOwner->FRules[static_cast<size_t>(i)].get() == this) return i;
  return -1;
}

void TdxSpreadSheetCustomConditionalFormattingRule::SetIndex(int32_t AValue) {
  const int32_t index = Index();
  if (index < 0) return;
  AValue = std::clamp(AValue, 0, FOwner->RuleCount() - 1);
  if (AValue == index) return;
  FOwner->MoveRule(index, AValue);
  FOwner->DoRuleIndexChanged(index, AValue);
  Changed();
}

void TdxSpreadSheetCustomConditionalFormattingRule::BeginUpdate() {
  FOwner->BeginUpdate();
  if (FLockCount++ == 0) Changing();
}

void TdxSpreadSheetCustomConditionalFormattingRule::EndUpdate() {
  if (FLockCount > 0) --FLockCount;
  FOwner->EndUpdate();
}

void TdxSpreadSheetCustomConditionalFormattingRule::AreasChanged() {
  FAreaInfo = nullptr;
  Changed();
}

void TdxSpreadSheetCustomConditionalFormattingRule::Changed() { FOwner->DoChanged(); }

void TdxSpreadSheetCustomConditionalFormattingRule::Changing() { FOwner->DoRuleChanging(this); }

void TdxSpreadSheetCustomConditionalFormattingRule::SetStopIfTrueCore(bool AValue) {
  if (AValue == FStopIfTrue) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        FStopIfTrue = AValue;
        Changed();
      },
      [&] { EndUpdate(); });
}

void TdxSpreadSheetCustomConditionalFormattingRule::Assign(
    const TdxSpreadSheetCustomConditionalFormattingRule& ASource) {
  if (&ASource == this) return;
  BeginUpdate();
  platform::TryFinally([&] { DoAssign(ASource); }, [&] { EndUpdate(); });
}

void TdxSpreadSheetCustomConditionalFormattingRule::DoAssign(
    const TdxSpreadSheetCustomConditionalFormattingRule& ASource) {
  if (!FAreas.Equals(ASource.FAreas)) FAreas.Assign(ASource.FAreas);
  SetStopIfTrueCore(ASource.FStopIfTrue);
}

TdxSpreadSheetCustomConditionalFormattingRule* TdxSpreadSheetCustomConditionalFormattingRule::Clone() {
  return Clone(FAreas);
}

TdxSpreadSheetCustomConditionalFormattingRule* TdxSpreadSheetCustomConditionalFormattingRule::Clone(
    const TRect& AArea) {
  TdxSpreadSheetAreaList list;
  list.Add(AArea);
  return Clone(list);
}

TdxSpreadSheetCustomConditionalFormattingRule* TdxSpreadSheetCustomConditionalFormattingRule::Clone(
    const TdxSpreadSheetAreaList& AAreas) {
  // Taken first: AAreas may be this rule's own list.
  const std::vector<TRect> areas = AAreas.AsVector();
  const int32_t index = Index();
  TdxSpreadSheetCustomConditionalFormattingRule* result = FOwner->Add(ClassType());
  result->BeginUpdate();
  platform::TryFinally(
      [&] {
        result->Assign(*this);
        result->SetAreas(areas);
        if (index >= 0) result->SetIndex(index + 1);
      },
      [&] { result->EndUpdate(); });
  return result;
}

void TdxSpreadSheetCustomConditionalFormattingRule::SaveBaseToStream(TcxWriter& AWriter) const {
  if (AWriter.Version() <= 10) {
    const TRect r = FAreas.BoundingRect();
    for (int32_t value : {r.Left, r.Top, r.Right, r.Bottom}) AWriter.WriteInteger(value);
  } else {
    AWriter.WriteInteger(FAreas.Count());
    for (const TRect& r : FAreas)
      for (int32_t value : {r.Left, r.Top, r.Right, r.Bottom}) AWriter.WriteInteger(value);
  }
  AWriter.WriteBoolean(FStopIfTrue);
}

void TdxSpreadSheetCustomConditionalFormattingRule::LoadBaseFromStream(TcxReader& AReader) {
  const int32_t count = AReader.Version() <= 10 ? 1 : AReader.ReadInteger();
  if (count < 0 || static_cast<int64_t>(count) * 16 > AReader.Remaining()) RaiseRuleListCorrupted();
  std::vector<TRect> areas(static_cast<size_t>(count));
  for (TRect& r : areas) {
    r = AReader.ReadRect();
    if (!dxSpreadSheetIsValidArea(r) || r.Right > dxSpreadSheetMaxColumnIndex ||
        r.Bottom > dxSpreadSheetMaxRowIndex)
      RaiseRuleListCorrupted();
  }
  const bool stopIfTrue = AReader.ReadBoolean();
  SetAreas(areas);
  SetStopIfTrueCore(stopIfTrue);
}

void TdxSpreadSheetCustomConditionalFormattingRule::DoLoadFromStream(TcxReader& AReader,
                                                                     int64_t /*ARecordEnd*/) {
  LoadBaseFromStream(AReader);
}

void TdxSpreadSheetCustomConditionalFormattingRule::DoSaveToStream(TcxWriter& AWriter) const {
  SaveBaseToStream(AWriter);
}

void TdxSpreadSheetCustomConditionalFormattingRule::SaveToStream(TcxWriter& AWriter) const {
  DoSaveToStream(AWriter);
}

void TdxSpreadSheetCustomConditionalFormattingRule::LoadFromStream(TcxReader& AReader, int64_t ARecordSize) {
  const int64_t start = AReader.Stream().Position();
  const int64_t remaining = AReader.Remaining();
  if (ARecordSize > remaining) RaiseRuleListCorrupted();
  const int64_t end = start + (ARecordSize < 0 ? remaining : ARecordSize);
  // Read into a rule of the same class outside the list, so that a bad record changes nothing
  // here; the whole of it is then taken over as one change.
  std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> scratch = ClassType()(FOwner);
  ReadOrCorrupted([&] {
    scratch->BeginUpdate();
    platform::TryFinally([&] { scratch->DoLoadFromStream(AReader, end); }, [&] { scratch->EndUpdate(); });
  });
  if (AReader.Stream().Position() > end) RaiseRuleListCorrupted();
  Assign(*scratch);
  if (ARecordSize >= 0) AReader.Stream().Seek(end, platform::SeekOrigin::Begin);
}

bool TdxSpreadSheetCustomConditionalFormattingRule::IsNumericCell(TdxSpreadSheetCell* ACell) const {
  return ACell != nullptr && ACell->IsNumericValue();
}

TdxSpreadSheetConditionalFormattingAreaInfo* TdxSpreadSheetCustomConditionalFormattingRule::GetAreaInfo() {
  if (FAreaInfo == nullptr) FAreaInfo = FOwner->GetAreaInfo(FAreas);
  return FAreaInfo;
}

String TdxSpreadSheetCustomConditionalFormattingRule::GetObjectName() const {
  return platform::Format(u"Item%d", {Index()});
}

void TdxSpreadSheetCustomConditionalFormattingRule::GetProperties(std::vector<String>& AProperties) const {
  for (const Char* name : {u"AreaLeft", u"AreaTop", u"AreaRight", u"AreaBottom", u"Areas", u"StopIfTrue"})
    AProperties.emplace_back(name);
}

platform::Variant TdxSpreadSheetCustomConditionalFormattingRule::GetPropertyValue(const String& AName) const {
  if (AName == u"Areas") return platform::Variant(FAreas.ToString());
  if (AName == u"StopIfTrue") return platform::Variant(FStopIfTrue);
  return platform::Variant(platform::VariantNull{});
}

void TdxSpreadSheetCustomConditionalFormattingRule::SetPropertyValue(const String& AName,
                                                                     const platform::Variant& AValue) {
  TRect area = Area();
  int32_t* side = AName == u"AreaLeft"     ? &area.Left
                  : AName == u"AreaTop"    ? &area.Top
                  : AName == u"AreaRight"  ? &area.Right
                  : AName == u"AreaBottom" ? &area.Bottom
                                           : nullptr;
  if (side != nullptr) {
    *side = static_cast<int32_t>(std::clamp<int64_t>(AValue.ToInt64(), 0, kRuleMaxInt));
    SetArea(area);
  } else if (AName == u"Areas") {
    TdxSpreadSheetAreaList list;
    list.AssignFromString(AValue.ToString());
    SetAreas(list);
  } else if (AName == u"StopIfTrue") {
    SetStopIfTrueCore(AValue.ToBoolean());
  }
}

// --- registry ----------------------------------------------------------------------------------

TdxSpreadSheetConditionalFormattingRuleClass dxSpreadSheetFindConditionalFormattingRuleClass(
    std::string_view AName) {
  auto it = RuleClasses().find(AName);
  return it != RuleClasses().end() ? it->second : nullptr;
}

void dxSpreadSheetRegisterConditionalFormattingRuleClass(
    std::string_view AName, TdxSpreadSheetConditionalFormattingRuleClass AClass) {
  RuleClasses()[std::string(AName)] = AClass;
}

// --- container ---------------------------------------------------------------------------------

TdxSpreadSheetCustomConditionalFormatting::TdxSpreadSheetCustomConditionalFormatting(
    IdxSpreadSheetConditionalFormattingOwner* AOwner)
    : FOwner(AOwner) {
  RegisterSpreadSheetCoreTexts();
}

TdxSpreadSheetCustomConditionalFormatting::~TdxSpreadSheetCustomConditionalFormatting() {
  FAreaInfoCache.clear();
  FRules.clear();
}

TdxSpreadSheetCustomConditionalFormattingRule* TdxSpreadSheetCustomConditionalFormatting::GetRule(
    int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= RuleCount())
    throw platform::ArgumentOutOfRangeException(u"List index out of bounds (" + platform::IntToStr(AIndex) +
                                                u")");
  return FRules[static_cast<size_t>(AIndex)].get();
}

TdxSpreadSheetCustomConditionalFormattingRule* TdxSpreadSheetCustomConditionalFormatting::Rules(
    int32_t AIndex) const {
  return AIndex >= 0 && AIndex < RuleCount() ? FRules[static_cast<size_t>(AIndex)].get() : nullptr;
}

TdxSpreadSheetCellStyles& TdxSpreadSheetCustomConditionalFormatting::CellStyles() const {
  return FOwner->GetCellStyles();
}

TdxSpreadSheetCustomConditionalFormattingRule* TdxSpreadSheetCustomConditionalFormatting::Add(
    TdxSpreadSheetConditionalFormattingRuleClass AClass) {
  return Add(std::vector<TRect>{}, AClass);
}

TdxSpreadSheetCustomConditionalFormattingRule* TdxSpreadSheetCustomConditionalFormatting::Add(
    const TRect& AArea, TdxSpreadSheetConditionalFormattingRuleClass AClass) {
  return Add(std::vector<TRect>{AArea}, AClass);
}

TdxSpreadSheetCustomConditionalFormattingRule* TdxSpreadSheetCustomConditionalFormatting::Add(
    const std::vector<TRect>& AAreas, TdxSpreadSheetConditionalFormattingRuleClass AClass) {
  std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> rule = AClass(this);
  // A rule made for the cell A1 has the area (0, 0, 0, 0) like any other cell: only areas off
  // the grid are left out.
  for (const TRect& area : AAreas)
    if (dxSpreadSheetIsValidArea(area)) rule->FAreas.Add(dxSpreadSheetNormalizeAndClampArea(area));
  TdxSpreadSheetCustomConditionalFormattingRule* result = rule.get();
  DoRuleAdded(std::move(rule));
  return result;
}

void TdxSpreadSheetCustomConditionalFormatting::Remove(TdxSpreadSheetCustomConditionalFormattingRule* ARule) {
  if (ARule == nullptr || ARule->Index() < 0) return;
  std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> doomed = DoRuleRemoved(ARule);
}

void TdxSpreadSheetCustomConditionalFormatting::Clear() {
  BeginEditing();
  platform::TryFinally(
      [&] {
        for (int32_t i = RuleCount() - 1; i >= 0; --i) Remove(FRules[static_cast<size_t>(i)].get());
        DoChanged();
      },
      [&] { EndEditing(false); });
}

void TdxSpreadSheetCustomConditionalFormatting::Assign(
    const TdxSpreadSheetCustomConditionalFormatting& ASource) {
  if (&ASource == this) return;
  BeginEditing();
  platform::TryFinally(
      [&] {
        Clear();
        for (const auto& source : ASource.FRules) Add(source->ClassType())->Assign(*source);
      },
      [&] { EndEditing(false); });
}

void TdxSpreadSheetCustomConditionalFormatting::BeginUpdate() {
  if (FOwner != nullptr) FOwner->BeginUpdate();
}

void TdxSpreadSheetCustomConditionalFormatting::EndUpdate() {
  if (FOwner != nullptr) FOwner->EndUpdate();
}

bool TdxSpreadSheetCustomConditionalFormatting::CalculateStyle(TdxSpreadSheetCellDisplayStyle& AStyle,
                                                               int32_t ARow, int32_t AColumn,
                                                               TdxSpreadSheetCell* ACell) {
  if (FRules.empty()) return false;
  // Most cells meet one or two rules; the list lives on the stack until there are more.
  TdxSpreadSheetCustomConditionalFormattingRule* firstRules[8];
  std::vector<TdxSpreadSheetCustomConditionalFormattingRule*> more;
  size_t count = 0;
  for (const auto& rule : FRules) {
    bool matches = false;
    try {
      matches = rule->FAreas.Contains(ARow, AColumn) && rule->IsMatch(ARow, AColumn, ACell);
    } catch (const std::exception&) {
      matches = false;  // a test that fails counts as no match: painting goes on
    }
    if (!matches) continue;
    if (count < std::size(firstRules))
      firstRules[count] = rule.get();
    else
      more.push_back(rule.get());
    ++count;
    if (rule->FStopIfTrue) break;
  }
  if (count == 0) return false;
  AStyle.BeginUpdate();
  platform::TryFinally(
      [&] {
        for (size_t i = count; i-- > 0;) {
          TdxSpreadSheetCustomConditionalFormattingRule* rule =
              i < std::size(firstRules) ? firstRules[i] : more[i - std::size(firstRules)];
          try {
            rule->ApplyToCellStyle(AStyle, ARow, AColumn, ACell);
          } catch (const std::exception&) {
            // as above: the other rules still apply
          }
        }
      },
      [&] { AStyle.EndUpdate(); });
  return true;
}

std::unique_ptr<TdxSpreadSheetConditionalFormattingAreaInfo>
TdxSpreadSheetCustomConditionalFormatting::CreateAreaInfo(const TdxSpreadSheetAreaList& AAreas) {
  return std::make_unique<TdxSpreadSheetConditionalFormattingAreaInfo>(FOwner, AAreas);
}

TdxSpreadSheetConditionalFormattingAreaInfo* TdxSpreadSheetCustomConditionalFormatting::GetAreaInfo(
    const TdxSpreadSheetAreaList& AAreas) {
  const String key = ReferencesToString(AAreas);
  auto it = FAreaInfoCache.find(key);
  if (it == FAreaInfoCache.end()) it = FAreaInfoCache.emplace(key, CreateAreaInfo(AAreas)).first;
  return it->second.get();
}

TdxSpreadSheetConditionalFormattingAreaInfo* TdxSpreadSheetCustomConditionalFormatting::FindAreaInfo(
    const TdxSpreadSheetAreaList& AAreas) const {
  auto it = FAreaInfoCache.find(ReferencesToString(AAreas));
  return it == FAreaInfoCache.end() ? nullptr : it->second.get();
}

void TdxSpreadSheetCustomConditionalFormatting::FlushCache() {
  FAreaInfoCache.clear();
  for (const auto& rule : FRules) {
    rule->FAreaInfo = nullptr;
    rule->FlushCache();
  }
}

void TdxSpreadSheetCustomConditionalFormatting::FlushCacheWhere(
    const std::function<bool(TdxSpreadSheetConditionalFormattingAreaInfo&)>& AForget,
    const std::function<bool(TdxSpreadSheetCustomConditionalFormattingRule&)>& AFlushRule) {
  std::vector<const TdxSpreadSheetConditionalFormattingAreaInfo*> forgotten;
  for (auto it = FAreaInfoCache.begin(); it != FAreaInfoCache.end();) {
    if (AForget(*it->second)) {
      forgotten.push_back(it->second.get());
      it = FAreaInfoCache.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& rule : FRules) {
    const bool infoForgotten = rule->FAreaInfo != nullptr && std::find(forgotten.begin(), forgotten.end(),
                                                                       rule->FAreaInfo) != forgotten.end();
    if (infoForgotten) rule->FAreaInfo = nullptr;
    if (infoForgotten || rule->DependsOnAnyCell() || AFlushRule(*rule)) rule->FlushCache();
  }
}

void TdxSpreadSheetCustomConditionalFormatting::CellValueChanged(int32_t ARow, int32_t AColumn,
                                                                 const TCellValue* AOld,
                                                                 const TCellValue& ANew) {
  const bool inPlace = AOld != nullptr && !AOld->IsFormula && !ANew.IsFormula;
  FlushCacheWhere(
      [&](TdxSpreadSheetConditionalFormattingAreaInfo& AInfo) {
        if (!AInfo.Areas().Contains(ARow, AColumn)) return false;
        if (!inPlace || !AInfo.KeepsMinMax(AOld->IsNumeric, AOld->Value, ANew.IsNumeric, ANew.Value))
          return true;
        AInfo.KeepOnlyMinMax();
        return false;
      },
      // A rule whose statistics stayed keeps its stops when they follow the minimum and maximum.
      [&](TdxSpreadSheetCustomConditionalFormattingRule& ARule) {
        return ARule.Areas().Contains(ARow, AColumn) && !ARule.DependsOnMinMaxOnly();
      });
}

bool TdxSpreadSheetCustomConditionalFormatting::HasCellDependentCache() const {
  return !FAreaInfoCache.empty() || std::any_of(FRules.begin(), FRules.end(),
                                                [](const auto& ARule) { return ARule->DependsOnAnyCell(); });
}

void TdxSpreadSheetCustomConditionalFormatting::DoRuleAdded(
    std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> ARule) {
  InsertRule(std::move(ARule), RuleCount());
}

std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule>
TdxSpreadSheetCustomConditionalFormatting::DoRuleRemoved(
    TdxSpreadSheetCustomConditionalFormattingRule* ARule) {
  return ExtractRule(ARule);
}

void TdxSpreadSheetCustomConditionalFormatting::InsertRule(
    std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> ARule, int32_t AIndex) {
  AIndex = std::clamp(AIndex, 0, RuleCount());
  ARule->FAreaInfo = nullptr;
  FRules.insert(FRules.begin() + AIndex, std::move(ARule));
  DoChanged();
}

std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule>
TdxSpreadSheetCustomConditionalFormatting::ExtractRule(TdxSpreadSheetCustomConditionalFormattingRule* ARule) {
  const int32_t index = ARule != nullptr ? ARule->Index() : -1;
  if (index < 0) return nullptr;
  std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> result =
      std::move(FRules[static_cast<size_t>(index)]);
  FRules.erase(FRules.begin() + index);
  DoChanged();
  return result;
}

void TdxSpreadSheetCustomConditionalFormatting::ReorderRules(
    const std::vector<TdxSpreadSheetCustomConditionalFormattingRule*>& AFirst) {
  std::unordered_map<TdxSpreadSheetCustomConditionalFormattingRule*, size_t> position;
  position.reserve(FRules.size());
  for (size_t i = 0; i < FRules.size(); ++i) position.emplace(FRules[i].get(), i);
  std::vector<std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule>> ordered;
  ordered.reserve(FRules.size());
  for (TdxSpreadSheetCustomConditionalFormattingRule* rule : AFirst) {
    auto it = position.find(rule);
    if (it == position.end() || FRules[it->second] == nullptr) continue;
    ordered.push_back(std::move(FRules[it->second]));
  }
  if (ordered.empty()) return;
  for (auto& rule : FRules)
    if (rule != nullptr) ordered.push_back(std::move(rule));
  FRules = std::move(ordered);
  DoChanged();
}

void TdxSpreadSheetCustomConditionalFormatting::MoveRule(int32_t AFrom, int32_t ATo) {
  if (AFrom < 0 || AFrom >= RuleCount()) return;
  ATo = std::clamp(ATo, 0, RuleCount() - 1);
  if (AFrom == ATo) return;
  std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> rule =
      std::move(FRules[static_cast<size_t>(AFrom)]);
  FRules.erase(FRules.begin() + AFrom);
  FRules.insert(FRules.begin() + ATo, std::move(rule));
  DoChanged();
}

void TdxSpreadSheetCustomConditionalFormatting::SaveToStream(TcxWriter& AWriter) const {
  AWriter.WriteInteger(kRuleMarker);
  AWriter.WriteInteger(RuleCount());
  for (const auto& rule : FRules) dxSpreadSheetSaveConditionalFormattingRule(AWriter, *rule);
}

void TdxSpreadSheetCustomConditionalFormatting::LoadFromStream(TcxReader& AReader) {
  std::vector<TRuleFrame> frames;
  ReadOrCorrupted([&] {
    if (AReader.ReadInteger() != kRuleMarker) RaiseRuleListCorrupted();
    const int32_t count = AReader.ReadInteger();
    // A frame takes at least its marker, an empty name and its size.
    if (count < 0 || static_cast<int64_t>(count) * 12 > AReader.Remaining()) RaiseRuleListCorrupted();
    for (int32_t i = 0; i < count; ++i) frames.push_back(ReadRuleFrame(AReader));
  });
  std::vector<std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule>> rules;
  for (const TRuleFrame& frame : frames)
    if (frame.Class != nullptr)
      rules.push_back(ReadRuleRecord(this, frame.Class, frame.Record, AReader.Version()));
  BeginEditing();
  platform::TryFinally(
      [&] {
        Clear();
        for (auto& rule : rules) DoRuleAdded(std::move(rule));
      },
      [&] { EndEditing(false); });
}

void dxSpreadSheetSaveConditionalFormattingRule(TcxWriter& AWriter,
                                                const TdxSpreadSheetCustomConditionalFormattingRule& ARule) {
  platform::MemoryStream record;
  TcxWriter writer(record, AWriter.Version());
  ARule.SaveToStream(writer);
  AWriter.WriteInteger(kRuleMarker);
  AWriter.WriteWideString(platform::FromUtf8(std::string(ARule.ClassName())));
  AWriter.WriteInteger(static_cast<int32_t>(record.Data().size() + 4));
  AWriter.WriteBuffer(record.Data().data(), static_cast<int64_t>(record.Data().size()));
}

TdxSpreadSheetCustomConditionalFormattingRule* dxSpreadSheetLoadConditionalFormattingRule(
    TcxReader& AReader, TdxSpreadSheetCustomConditionalFormatting& AList) {
  const TRuleFrame frame = ReadRuleFrame(AReader);
  if (frame.Class == nullptr) return nullptr;
  std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> rule =
      ReadRuleRecord(&AList, frame.Class, frame.Record, AReader.Version());
  TdxSpreadSheetCustomConditionalFormattingRule* result = rule.get();
  AList.DoRuleAdded(std::move(rule));
  return result;
}

// --- the worksheet's list ----------------------------------------------------------------------

TdxSpreadSheetConditionalFormatting::TdxSpreadSheetConditionalFormatting(TdxSpreadSheetTableView* AView)
    : TdxSpreadSheetCustomConditionalFormatting(AView), FView(AView) {}

TdxSpreadSheetHistory* TdxSpreadSheetConditionalFormatting::AcceptingHistory() const {
  TdxSpreadSheetHistory* history = FView != nullptr ? FView->GetHistory() : nullptr;
  return history != nullptr && history->CanAddCommand() ? history : nullptr;
}

TdxSpreadSheetCustomConditionalFormattingRule* TdxSpreadSheetConditionalFormatting::Add(
    const String& AArea, TdxSpreadSheetConditionalFormattingRuleClass AClass) {
  TRect area;
  if (!dxSpreadSheetTryParseA1Area(AArea, area) || !dxSpreadSheetIsValidArea(area))
    throw EdxSpreadSheetError(
        platform::Format(platform::GetResourceString(sdxErrorInvalidCellsReference), {AArea}));
  return TdxSpreadSheetCustomConditionalFormatting::Add(area, AClass);
}

void TdxSpreadSheetConditionalFormatting::BeginEditing() {
  if (FView != nullptr && FView->GetHistory() != nullptr)
    FView->GetHistory()->BeginAction(
        &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeConditionalFormattingAction>);
  TdxSpreadSheetCustomConditionalFormatting::BeginEditing();
}

void TdxSpreadSheetConditionalFormatting::EndEditing(bool ACancel) {
  platform::TryFinally([&] { TdxSpreadSheetCustomConditionalFormatting::EndEditing(ACancel); },
                       [&] {
                         if (FView != nullptr && FView->GetHistory() != nullptr)
                           FView->GetHistory()->EndAction(ACancel);
                       });
}

namespace {
TdxSpreadSheetCustomConditionalFormatting::TCellValue CellValueOf(TdxSpreadSheetCell* ACell) {
  TdxSpreadSheetCustomConditionalFormatting::TCellValue value;
  value.IsFormula = ACell->IsFormula();
  // Formulas are told as changed whatever their value; their value is not read here.
  if (!value.IsFormula && ACell->IsNumericValue(false)) {
    value.IsNumeric = true;
    value.Value = ACell->AsFloat();
  }
  return value;
}
}  // namespace

void TdxSpreadSheetConditionalFormatting::CellValueChanging(TdxSpreadSheetCell* ACell) {
  FChangingCell = nullptr;
  if (ACell == nullptr || FAreaInfoCache.empty()) return;
  FChangingCell = ACell;
  FChangingRow = ACell->RowIndex();
  FChangingColumn = ACell->ColumnIndex();
  FChangingValue = CellValueOf(ACell);
}

void TdxSpreadSheetConditionalFormatting::CellValueChanged(TdxSpreadSheetCell* ACell,
                                                           const TdxSpreadSheetChanges& AChanges,
                                                           bool AReported) {
  const int32_t row = ACell->RowIndex(), column = ACell->ColumnIndex();
  // The value read before the change is this cell's only when nothing changed it since: every
  // change of a value comes here, and a moved cell is told by its dimension change.
  const bool oldKnown = FChangingCell == ACell && FChangingRow == row && FChangingColumn == column;
  FChangingCell = nullptr;
  FCellNotice = AReported ? &AChanges : nullptr;
  // A moved cell leaves a place the change does not name.
  if (AChanges.Contains(TdxSpreadSheetChange::sscDimension)) {
    FUnlocatedDataChange = true;
    return;
  }
  if (!HasCellDependentCache()) return;
  TdxSpreadSheetCustomConditionalFormatting::CellValueChanged(
      row, column, oldKnown ? &FChangingValue : nullptr, CellValueOf(ACell));
}

void TdxSpreadSheetConditionalFormatting::CellRemoving(TdxSpreadSheetCell* ACell) {
  if (FChangingCell == ACell) FChangingCell = nullptr;
  if (ACell->IsEmpty() || !HasCellDependentCache()) return;
  const TCellValue old = CellValueOf(ACell);
  TdxSpreadSheetCustomConditionalFormatting::CellValueChanged(ACell->RowIndex(), ACell->ColumnIndex(), &old,
                                                              TCellValue{});
}

void TdxSpreadSheetConditionalFormatting::DataChanging(const TdxSpreadSheetChanges& AChanges) {
  if (&AChanges != FCellNotice) FUnlocatedDataChange = true;
  FCellNotice = nullptr;
}

void TdxSpreadSheetConditionalFormatting::DataChanged(bool AUnlocated, bool AFormulasRecalculated) {
  if (AUnlocated || FUnlocatedDataChange)
    FlushCache();
  else
    // Also the rules with formula stops, which may read a changed cell of another sheet.
    FlushCacheWhere(
        [&](TdxSpreadSheetConditionalFormattingAreaInfo& AInfo) {
          return AFormulasRecalculated && AInfo.HasReadFormulas();
        },
        [](TdxSpreadSheetCustomConditionalFormattingRule&) { return false; });
  FUnlocatedDataChange = false;
  FCellNotice = nullptr;
  FChangingCell = nullptr;
}

void TdxSpreadSheetConditionalFormatting::DoChanged() {
  if (FView != nullptr)
    FView->AddChanges(
        {TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscStyle, TdxSpreadSheetChange::sscModified});
}

void TdxSpreadSheetConditionalFormatting::DoRuleAdded(
    std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> ARule) {
  TdxSpreadSheetCustomConditionalFormattingRule* rule = ARule.get();
  TdxSpreadSheetCustomConditionalFormatting::DoRuleAdded(std::move(ARule));
  if (TdxSpreadSheetHistory* history = AcceptingHistory())
    dxSpreadSheetHistoryActionBracket(
        history, &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeConditionalFormattingAction>, [&] {
          history->AddCommand(
              std::make_unique<TdxSpreadSheetHistoryCreateConditionalFormattingRuleCommand>(rule));
        });
}

void TdxSpreadSheetConditionalFormatting::DoRuleChanging(
    TdxSpreadSheetCustomConditionalFormattingRule* ARule) {
  // The history first: finding the rule's place costs a walk of the list, which a reader that
  // fills thousands of rules with no history to feed must not pay per change.
  TdxSpreadSheetHistory* history = AcceptingHistory();
  if (history == nullptr || ARule->Index() < 0) return;
  dxSpreadSheetHistoryActionBracket(
      history, &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeConditionalFormattingAction>, [&] {
        history->AddCommand(
            std::make_unique<TdxSpreadSheetHistoryChangeConditionalFormattingRuleCommand>(ARule));
      });
}

void TdxSpreadSheetConditionalFormatting::DoRuleIndexChanged(int32_t AOldIndex, int32_t ANewIndex) {
  if (TdxSpreadSheetHistory* history = AcceptingHistory())
    dxSpreadSheetHistoryActionBracket(
        history, &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeConditionalFormattingAction>, [&] {
          history->AddCommand(
              std::make_unique<TdxSpreadSheetHistoryChangeConditionalFormattingRuleIndexCommand>(
                  this, AOldIndex, ANewIndex));
        });
}

std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule>
TdxSpreadSheetConditionalFormatting::DoRuleRemoved(TdxSpreadSheetCustomConditionalFormattingRule* ARule) {
  const int32_t index = ARule->Index();
  std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> rule =
      TdxSpreadSheetCustomConditionalFormatting::DoRuleRemoved(ARule);
  if (!rule) return nullptr;
  if (TdxSpreadSheetHistory* history = AcceptingHistory()) {
    dxSpreadSheetHistoryActionBracket(
        history, &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeConditionalFormattingAction>, [&] {
          history->AddCommand(std::make_unique<TdxSpreadSheetHistoryDeleteConditionalFormattingRuleCommand>(
              this, index, std::move(rule)));
        });
    return nullptr;  // the command keeps it for undo
  }
  return rule;
}

void TdxSpreadSheetConditionalFormatting::SplitAreas(const TRect& AArea, int32_t AGrowingShift) {
  if (FView != nullptr && FView->IsUndoRedoInProgress()) return;
  for (int32_t r = RuleCount() - 1; r >= 0; --r) {
    TdxSpreadSheetCustomConditionalFormattingRule* rule = Rules(r);
    std::vector<TRect> areas = rule->Areas().AsVector();
    bool changed = false;
    for (size_t k = areas.size(); k-- > 0;) {
      const TRect g = areas[k];
      TRect i;
      if (AreaInside(g, AArea) || !dxSpreadSheetIntersects(g, AArea, i)) continue;
      // Cells inserted inside the area: its part before the insert stays joined to what moves.
      if (AGrowingShift == 1 && g.Top < AArea.Top) i.Top = g.Top;
      if (AGrowingShift == 2 && g.Left < AArea.Left) i.Left = g.Left;
      if (i == g) continue;
      changed = true;
      areas[k] = i;
      for (const TRect& part :
           {TRect{g.Left, g.Top, i.Left - 1, g.Bottom}, TRect{i.Right + 1, g.Top, g.Right, g.Bottom},
            TRect{i.Left, g.Top, i.Right, i.Top - 1}, TRect{i.Left, i.Bottom + 1, i.Right, g.Bottom}})
        if (dxSpreadSheetIsValidArea(part)) areas.push_back(part);
    }
    if (changed) rule->SetAreas(areas);
  }
}

void TdxSpreadSheetConditionalFormatting::ShiftAreas(const TRect& M, int32_t DX, int32_t DY,
                                                     bool AKeepStart) {
  for (int32_t r = RuleCount() - 1; r >= 0; --r) {
    TdxSpreadSheetCustomConditionalFormattingRule* rule = Rules(r);
    std::vector<TRect> areas = rule->Areas().AsVector();
    bool changed = false;
    for (size_t k = areas.size(); k-- > 0;) {
      const TRect g = areas[k];
      TRect overlap;
      if (!dxSpreadSheetIntersects(g, M, overlap)) continue;
      int64_t left = g.Left, top = g.Top, right = g.Right, bottom = g.Bottom;
      const bool wholeRows = g.Left <= 0 && g.Right > dxSpreadSheetMaxColumnIndex - 1;
      const bool wholeColumns = g.Top <= 0 && g.Bottom > dxSpreadSheetMaxRowIndex - 1;
      if (!wholeRows && g.Top >= M.Top && g.Bottom <= M.Bottom && DX != 0) {
        right += DX;
        if (M.Left < g.Left || (g.Left == M.Left && !AKeepStart)) left = std::max<int64_t>(0, left + DX);
      }
      if (!wholeColumns && g.Left >= M.Left && g.Right <= M.Right && DY != 0) {
        bottom += DY;
        if (M.Top < g.Top || (g.Top == M.Top && !AKeepStart)) top = std::max<int64_t>(0, top + DY);
      }
      changed = true;
      if (left > right || top > bottom) {
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(k));
        continue;
      }
      auto clamp = [](int64_t AValue) {
        return static_cast<int32_t>(std::clamp<int64_t>(AValue, 0, kRuleMaxInt));
      };
      const TRect shifted =
          dxSpreadSheetNormalizeAndClampArea(TRect{clamp(left), clamp(top), clamp(right), clamp(bottom)});
      if (dxSpreadSheetIsValidArea(shifted))
        areas[k] = shifted;
      else
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (!changed) continue;
    if (areas.empty())
      Remove(rule);
    else
      rule->SetAreas(areas);
  }
}

void TdxSpreadSheetConditionalFormatting::MoveAreas(const TRect& ASource, int32_t ADeltaX, int32_t ADeltaY) {
  if (FView != nullptr && FView->IsUndoRedoInProgress()) return;
  for (int32_t r = RuleCount() - 1; r >= 0; --r) {
    TdxSpreadSheetCustomConditionalFormattingRule* rule = Rules(r);
    std::vector<TRect> areas = rule->Areas().AsVector();
    bool changed = false;
    for (TRect& g : areas)
      if (AreaInside(g, ASource)) {
        g = TRect{g.Left + ADeltaX, g.Top + ADeltaY, g.Right + ADeltaX, g.Bottom + ADeltaY};
        changed = true;
      }
    if (!changed) continue;
    auto* expression = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleExpression*>(rule);
    // A rule's formulas read the cells that move as a cell's formula does: what they read in the
    // moved cells follows them, while the anchor they are read from moves with the rule's area.
    const bool anchorMoves = expression != nullptr && AreaInside(rule->Area(), ASource);
    rule->BeginUpdate();  // the rule's state before the move, formulas and areas together
    platform::TryFinally(
        [&] {
          if (anchorMoves)
            for (int32_t k = 0; k < 2; ++k)
              if (TdxSpreadSheetConditionalFormattingExpression* formula = expression->GetFormula(k))
                formula->UpdateReferences(FView, ASource,
                                          TPoint{ASource.Left + ADeltaX, ASource.Top + ADeltaY},
                                          TdxSpreadSheetFormulaUpdateReferencesMode::urmMove);
          rule->SetAreas(areas);
        },
        [&] { rule->EndUpdate(); });
  }
}

// --- history commands --------------------------------------------------------------------------

std::vector<uint8_t> dxSpreadSheetConditionalFormattingRuleState(
    const TdxSpreadSheetCustomConditionalFormattingRule& ARule) {
  platform::MemoryStream stream;
  TcxWriter writer(stream);
  ARule.SaveToStream(writer);
  return stream.Data();
}

namespace {

void LoadRuleState(TdxSpreadSheetCustomConditionalFormattingRule& ARule, const std::vector<uint8_t>& AState) {
  platform::MemoryStream stream(AState);
  TcxReader reader(stream);
  ARule.LoadFromStream(reader, static_cast<int64_t>(AState.size()));
}

}  // namespace

TdxSpreadSheetHistoryCreateConditionalFormattingRuleCommand::
    TdxSpreadSheetHistoryCreateConditionalFormattingRuleCommand(
        TdxSpreadSheetCustomConditionalFormattingRule* ARule)
    : FList(ARule->Owner()),
      FIndex(ARule->Index()),
      FClass(ARule->ClassType()),
      FState(dxSpreadSheetConditionalFormattingRuleState(*ARule)) {}

void TdxSpreadSheetHistoryCreateConditionalFormattingRuleCommand::Undo() {
  if (TdxSpreadSheetCustomConditionalFormattingRule* rule = FList->Rules(FIndex)) {
    FState = dxSpreadSheetConditionalFormattingRuleState(*rule);
    std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> doomed = FList->ExtractRule(rule);
  }
}

void TdxSpreadSheetHistoryCreateConditionalFormattingRuleCommand::Redo() {
  std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> rule = FClass(FList);
  LoadRuleState(*rule, FState);
  FList->InsertRule(std::move(rule), FIndex);
}

TdxSpreadSheetHistoryChangeConditionalFormattingRuleCommand::
    TdxSpreadSheetHistoryChangeConditionalFormattingRuleCommand(
        TdxSpreadSheetCustomConditionalFormattingRule* ARule)
    : FList(ARule->Owner()),
      FIndex(ARule->Index()),
      FState(dxSpreadSheetConditionalFormattingRuleState(*ARule)) {}

void TdxSpreadSheetHistoryChangeConditionalFormattingRuleCommand::Exchange() {
  TdxSpreadSheetCustomConditionalFormattingRule* rule = FList->Rules(FIndex);
  if (rule == nullptr) return;
  std::vector<uint8_t> current = dxSpreadSheetConditionalFormattingRuleState(*rule);
  LoadRuleState(*rule, FState);
  FState = std::move(current);
}

void TdxSpreadSheetHistoryChangeConditionalFormattingRuleIndexCommand::Undo() {
  FList->MoveRule(FNewIndex, FOldIndex);
}

void TdxSpreadSheetHistoryChangeConditionalFormattingRuleIndexCommand::Redo() {
  FList->MoveRule(FOldIndex, FNewIndex);
}

void TdxSpreadSheetHistoryDeleteConditionalFormattingRuleCommand::Undo() {
  if (FRule) FList->InsertRule(std::move(FRule), FIndex);
}

void TdxSpreadSheetHistoryDeleteConditionalFormattingRuleCommand::Redo() {
  if (!FRule) FRule = FList->ExtractRule(FList->Rules(FIndex));
}
