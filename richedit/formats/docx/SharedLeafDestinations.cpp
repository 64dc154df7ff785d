/*
 * Records range permissions by id, taking user and group from the permStart and permEnd elements
 * and the position from the import's current place, and finds style records by their id. The two
 * derived classes differ only in whether they set the start or the end of the shared info.
 */
#include "richedit/formats/docx/SharedLeafDestinations.h"

#include <map>

#include "richedit/formats/docx/WordProcessingMLValueTables.h"

void TdxRangePermissionElementDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  const String id = platform::Trim(importer.ReadAttribute(AReader, u"id"));
  if (id.empty()) return;
  // Both ends of a permission reach the same info through the id, so either may come first.
  TdxImportRangePermissionInfo& info = importer.PieceTableInfo().RangePermissions().GetOrAdd(id);
  const String editor = platform::Trim(importer.ReadAttribute(AReader, u"ed"));
  // An absent ed leaves alone a name that the other end may have set.
  if (!editor.empty()) info.SetUserName(editor);
  const String group = platform::Trim(importer.ReadAttribute(AReader, u"edGrp"));
  if (!group.empty()) info.SetGroup(GetActualGroupName(group));
  AssignRangePermissionPosition(info);
}

String TdxRangePermissionElementDestination::GetActualGroupName(const String& AWord) {
  static const std::map<String, String> groups = [] {
    std::map<String, String> result;
    for (const auto& [name, word] : PermissionGroupTable()) result.emplace(word, name);
    return result;
  }();
  const auto found = groups.find(AWord);
  return found == groups.end() ? AWord : found->second;
}

void TdxRangePermissionStartElementDestination::AssignRangePermissionPosition(
    TdxImportRangePermissionInfo& AInfo) {
  AInfo.SetStart(GetImporter().Position().LogPosition());
}

void TdxRangePermissionEndElementDestination::AssignRangePermissionPosition(
    TdxImportRangePermissionInfo& AInfo) {
  AInfo.SetEnd(GetImporter().Position().LogPosition());
}

TdxOpenXmlStyleInfo* TdxOpenXmlStyleInfoCollection::LookupStyleById(const String& AId) const {
  if (AId.empty()) return nullptr;
  // Indexes only the infos added since the last lookup; emplace keeps the earlier info when an id
  // repeats.
  for (; FIndexed < FItems.size(); ++FIndexed)
    FById.emplace(FItems[FIndexed]->StyleId, FItems[FIndexed].get());
  const auto found = FById.find(AId);
  return found == FById.end() ? nullptr : found->second;
}
