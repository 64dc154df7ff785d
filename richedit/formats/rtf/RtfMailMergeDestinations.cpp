/*
 * Reads the merge settings group of an RTF body into the document's mail-merge properties and
 * writes them out again. For a text setting, the keyword handler picks the object to fill and
 * installs a text destination holding a setter for it; the setter runs with the collected text
 * when that group ends. Field-map keywords work on the last map of the data source instead, so a
 * map has to be added before its keywords are read. Export writes the same keywords the tables
 * here know.
 */
#include "richedit/formats/rtf/RtfMailMergeDestinations.h"

#include <utility>

#include "richedit/formats/rtf/RtfBuilder.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/model/document/MailMergeProperties.h"

namespace {

TdxMailMergeProperties& Properties(TdxRtfImporter& AImporter) {
  // FMailMerge is dereferenced without a test, so the document properties must hold a merge object
  // before a keyword of this group is handled.
  return *AImporter.DocumentProperties().FMailMerge;
}

// The map the field-map keywords act on: the one the innermost field-map group made.
TdxFieldMapData& CurrentMap(TdxRtfImporter& AImporter) {
  TdxFieldMapDataList& maps = Properties(AImporter).DataSourceObjectProperties().FieldsMapData();
  // An empty list gets a first map here, so a field-map keyword has a map to write to even when no
  // map was added for it.
  if (!maps.Last()) maps.Add(std::make_unique<TdxFieldMapData>());
  return *maps.Last();
}

// The setter sits behind a shared pointer, so the clones made for nested groups point at the same
// one instead of copying the function.
void SetStringDestination(TdxRtfImporter& AImporter,
                          TdxStringPropertyBaseDestination::TPropertyModifier AModifier) {
  AImporter.SetDestination(std::make_unique<TdxStringPropertyBaseDestination>(
      &AImporter,
      std::make_shared<TdxStringPropertyBaseDestination::TPropertyModifier>(std::move(AModifier))));
}

void ConnectionStringKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // The lambda runs when the group ends, after this handler has returned, so it captures a pointer
  // to the properties and no local variable by reference. The properties object has to outlive the
  // group.
  TdxMailMergeProperties* properties = &Properties(AImporter);
  SetStringDestination(AImporter,
                       [properties](const String& AValue) { properties->SetConnectionString(AValue); });
}

void QueryKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  TdxMailMergeProperties* properties = &Properties(AImporter);
  SetStringDestination(AImporter, [properties](const String& AValue) { properties->SetQuery(AValue); });
}

void DataSourceKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  TdxMailMergeProperties* properties = &Properties(AImporter);
  SetStringDestination(AImporter, [properties](const String& AValue) { properties->SetDataSource(AValue); });
}

void FieldMapDataKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // Added as soon as the keyword is read and before its destination is set: a group with no
  // keywords inside still leaves a map, and the keywords that follow find this one as the last.
  Properties(AImporter).DataSourceObjectProperties().FieldsMapData().Add(std::make_unique<TdxFieldMapData>());
  AImporter.SetDestination(std::make_unique<TdxFieldMapDataDestination>(&AImporter));
}

void FieldTypeNullKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  CurrentMap(AImporter).SetFieldType(TdxMailMergeFieldType::Null);
}

void FieldTypeDbColumnKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  CurrentMap(AImporter).SetFieldType(TdxMailMergeFieldType::DbColumn);
}

void IgnoredKeywordHandler(TdxRtfImporter&, int32_t, bool) {}

// The map is the one of the keyword's moment; its name is stored when the group closes.
void ColumnNameKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  TdxFieldMapData* map = &CurrentMap(AImporter);
  SetStringDestination(AImporter, [map](const String& AValue) { map->SetColumnName(AValue); });
}

void MappedNameKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  TdxFieldMapData* map = &CurrentMap(AImporter);
  SetStringDestination(AImporter, [map](const String& AValue) { map->SetMappedName(AValue); });
}

void ColumnIndexKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool AHasParameter) {
  // A missing parameter is stored as -1, which keeps it apart from a written column 0. Export
  // writes -1 as it stands, and it reads back as -1.
  CurrentMap(AImporter).SetColumnIndex(AHasParameter ? AParameterValue : -1);
}

void DynamicAddressKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool AHasParameter) {
  // The bare keyword counts as on; with a number, 0 is off and anything else is on.
  CurrentMap(AImporter).SetDynamicAddress(!AHasParameter || AParameterValue != 0);
}

void LanguageIdKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool AHasParameter) {
  CurrentMap(AImporter).SetMergeFieldNameLanguageId(AHasParameter && AParameterValue >= 0 ? AParameterValue
                                                                                          : 0);
}

String TrimQuotes(const String& AText) {
  // Runs of quotes come off both ends and quotes inside stay: ""a"b" gives a"b. For text that is
  // quotes throughout, start reaches end, the second loop does not run and the result is empty.
  size_t start = 0;
  size_t end = AText.size();
  while (start < end && AText[start] == u'"') ++start;
  while (end > start && AText[end - 1] == u'"') --end;
  return AText.substr(start, end - start);
}

void WriteStringGroup(TdxRtfBuilder& ABuilder, const char* AKeyword, const String& AValue) {
  // An empty value writes no group at all, so reading the file back never calls the setter for it.
  if (AValue.empty()) return;
  ABuilder.OpenGroup();
  ABuilder.WriteCommand(AKeyword);
  ABuilder.WriteText(AValue);
  ABuilder.CloseGroup();
}

}  // namespace

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxRtfMailMergeDestination::CreateClone() {
  return std::make_unique<TdxRtfMailMergeDestination>(Importer());
}

const TdxKeywordTranslatorTable* TdxRtfMailMergeDestination::GetKeywordHT() const {
  // Built once, on the first call, and shared by the instances, so the returned pointer stays
  // valid. The names stand without the backslashes and star that Export writes before them.
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    result.Add("mmconnectstr", ConnectionStringKeywordHandler);
    result.Add("mmquery", QueryKeywordHandler);
    result.Add("mmdatasource", DataSourceKeywordHandler);
    result.Add("mmodsofldmpdata", FieldMapDataKeywordHandler);
    return result;
  }();
  return &table;
}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxStringPropertyBaseDestination::CreateClone() {
  return std::make_unique<TdxStringPropertyBaseDestination>(Importer(), FModifier);
}

void TdxStringPropertyBaseDestination::AfterPopRtfState() {
  if (FModifier && *FModifier) (*FModifier)(TrimQuotes(FValue));
}

void TdxStringPropertyBaseDestination::ProcessCharCore(Char ACh) { FValue.push_back(ACh); }

const TdxControlCharTranslatorTable* TdxStringPropertyBaseDestination::GetControlCharHT() const {
  static const TdxControlCharTranslatorTable table = [] {
    TdxControlCharTranslatorTable result;
    result.Add(u'\'', TdxRtfSharedHandlers::SwitchToHexCharHandler);
    result.Add(u'\\', TdxRtfSharedHandlers::EscapedCharHandler);
    result.Add(u'{', TdxRtfSharedHandlers::EscapedCharHandler);
    result.Add(u'}', TdxRtfSharedHandlers::EscapedCharHandler);
    return result;
  }();
  return &table;
}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxFieldMapDataDestination::CreateClone() {
  return std::make_unique<TdxFieldMapDataDestination>(Importer());
}

const TdxKeywordTranslatorTable* TdxFieldMapDataDestination::GetKeywordHT() const {
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    result.Add("mmfttypenull", FieldTypeNullKeywordHandler);
    result.Add("mmfttypedbcolumn", FieldTypeDbColumnKeywordHandler);
    // These four field types are recognised but leave the map's type as it is.
    for (const char* keyword : {"mmfttypeaddress", "mmfttypesalutation", "mmfttypemapped", "mmfttypebarcode"})
      result.Add(keyword, IgnoredKeywordHandler);
    result.Add("mmodsoname", ColumnNameKeywordHandler);
    result.Add("mmodsomappedname", MappedNameKeywordHandler);
    result.Add("mmodsofmcolumn", ColumnIndexKeywordHandler);
    result.Add("mmodsodynaddr", DynamicAddressKeywordHandler);
    result.Add("mmodsolid", LanguageIdKeywordHandler);
    return result;
  }();
  return &table;
}

void TdxRtfMailMergeKeywords::MailMergeKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxRtfMailMergeDestination>(&AImporter));
}

void TdxRtfMailMergeKeywords::Export(TdxRtfBuilder& ABuilder, const TdxMailMergeProperties& AProperties) {
  if (!AProperties.HasStoredSettings()) return;
  ABuilder.OpenGroup();
  ABuilder.WriteCommand("\\*\\mailmerge");
  WriteStringGroup(ABuilder, "\\*\\mmconnectstr", AProperties.ConnectionString());
  WriteStringGroup(ABuilder, "\\*\\mmdatasource", AProperties.DataSource());
  WriteStringGroup(ABuilder, "\\*\\mmquery", AProperties.Query());
  const TdxFieldMapDataList& maps = AProperties.DataSourceObjectProperties().FieldsMapData();
  for (int32_t i = 0; i < maps.Count(); ++i) {
    const TdxFieldMapData& map = *maps.GetItem(i);
    ABuilder.OpenGroup();
    ABuilder.WriteCommand("\\*\\mmodsofldmpdata");
    // A map of any type but DbColumn is written with the null type; those two are the types the
    // reader tells apart.
    ABuilder.WriteCommand(map.FieldType() == TdxMailMergeFieldType::DbColumn ? "\\mmfttypedbcolumn"
                                                                             : "\\mmfttypenull");
    WriteStringGroup(ABuilder, "\\*\\mmodsoname", map.ColumnName());
    WriteStringGroup(ABuilder, "\\*\\mmodsomappedname", map.MappedName());
    ABuilder.WriteCommand("\\mmodsofmcolumn", map.ColumnIndex());
    // Written with an explicit 0 or 1, because the bare keyword would read back as on.
    ABuilder.WriteCommand("\\mmodsodynaddr", map.DynamicAddress() ? 1 : 0);
    ABuilder.WriteCommand("\\mmodsolid", map.MergeFieldNameLanguageId());
    ABuilder.CloseGroup();
  }
  ABuilder.CloseGroup();
}

static_assert(FitsRtfDestinationObjectBytes<TdxRtfMailMergeDestination, TdxStringPropertyBaseDestination,
                                            TdxFieldMapDataDestination>());
