#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "richedit/formats/docx/DestinationFramework.h"

// permStart and permEnd: the permission's interval by its id in the current piece table.
class TdxRangePermissionElementDestination : public TdxLeafElementDestination {
 public:
  using TdxLeafElementDestination::TdxLeafElementDestination;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  virtual void AssignRangePermissionPosition(TdxImportRangePermissionInfo& AInfo) = 0;
  // An editor-group word to its group name; other words are the name itself.
  static String GetActualGroupName(const String& AWord);
};

class TdxRangePermissionStartElementDestination : public TdxRangePermissionElementDestination {
 public:
  using TdxRangePermissionElementDestination::TdxRangePermissionElementDestination;
  void AssignRangePermissionPosition(TdxImportRangePermissionInfo& AInfo) override;
};

class TdxRangePermissionEndElementDestination : public TdxRangePermissionElementDestination {
 public:
  using TdxRangePermissionElementDestination::TdxRangePermissionElementDestination;
  void AssignRangePermissionPosition(TdxImportRangePermissionInfo& AInfo) override;
};

// One style of the styles part, as the style reader meets it.
struct TdxOpenXmlStyleInfo {
  String StyleId;
  String ParentStyleId;
  int32_t StyleIndex = 0;
  String LinkedStyleId;
  String NextStyleId;
  int32_t NumberingId = -1;
  int32_t ListLevelIndex = 0;
};

class TdxOpenXmlStyleInfoCollection {
 public:
  // The id is read when the info is first looked up, so set it before any lookup.
  TdxOpenXmlStyleInfo& Add() { return *FItems.emplace_back(std::make_unique<TdxOpenXmlStyleInfo>()); }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TdxOpenXmlStyleInfo& Items(int32_t AIndex) const { return *FItems.at(static_cast<size_t>(AIndex)); }
  // The first info with exactly that id; none for an empty id.
  TdxOpenXmlStyleInfo* LookupStyleById(const String& AId) const;

 private:
  std::vector<std::unique_ptr<TdxOpenXmlStyleInfo>> FItems;
  // Ids to the first info that has them, over the first FIndexed infos: a part with many styles
  // is looked up in constant time per reference.
  mutable std::unordered_map<String, TdxOpenXmlStyleInfo*> FById;
  mutable size_t FIndexed = 0;
};
