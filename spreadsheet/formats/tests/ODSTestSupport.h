#pragma once

#include <string>
#include <utility>
#include <vector>

#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/formats/tests/XLSXTestSupport.h"

namespace odssupport {

inline constexpr const char* kNamespaces =
    R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
    R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
    R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
    R"( xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0")"
    R"( xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")"
    R"( xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0")"
    R"( xmlns:config="urn:oasis:names:tc:opendocument:xmlns:config:1.0")"
    R"( xmlns:xlink="http://www.w3.org/1999/xlink")";

inline const TdxSpreadSheetCustomFormat* ODS() {
  dxSpreadSheetRegisterODSFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetODSFormat>();
}

inline std::string StylesPart(const std::string& ACommon, const std::string& AAutomatic = {},
                              const std::string& AMaster = {}) {
  return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><office:document-styles)") + kNamespaces +
         "><office:styles>" + ACommon + "</office:styles><office:automatic-styles>" + AAutomatic +
         "</office:automatic-styles><office:master-styles>" + AMaster +
         "</office:master-styles></office:document-styles>";
}

inline std::string ContentPart(const std::string& AAutomatic, const std::string& ASpreadSheet) {
  return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content)") + kNamespaces +
         "><office:automatic-styles>" + AAutomatic +
         "</office:automatic-styles><office:body><office:spreadsheet>" + ASpreadSheet +
         "</office:spreadsheet></office:body></office:document-content>";
}

// A "settings.xml" whose first view holds the per-sheet entries and then the view's own items.
inline std::string SettingsPart(const std::string& ATables, const std::string& AViewItems) {
  return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><office:document-settings)") + kNamespaces +
         R"(><office:settings><config:config-item-set config:name="ooo:view-settings">)"
         R"(<config:config-item-map-indexed config:name="Views"><config:config-item-map-entry>)"
         R"(<config:config-item-map-named config:name="Tables">)" +
         ATables + "</config:config-item-map-named>" + AViewItems +
         R"(</config:config-item-map-entry><config:config-item-map-entry><config:config-item )"
         R"(config:name="ActiveTable" config:type="string">Ignored</config:config-item>)"
         "</config:config-item-map-entry></config:config-item-map-indexed></config:config-item-set>"
         "</office:settings></office:document-settings>";
}

inline std::string Item(const std::string& AName, const std::string& AValue) {
  return R"(<config:config-item config:name=")" + AName + R"(" config:type="int">)" + AValue +
         "</config:config-item>";
}

inline std::vector<uint8_t> Ods(const std::string& AContent, const std::string& AStyles = StylesPart(""),
                                const std::string& ASettings = {}) {
  std::vector<std::pair<std::string, std::string>> parts{
      {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
      {"styles.xml", AStyles},
      {"content.xml", AContent}};
  if (!ASettings.empty()) parts.emplace_back("settings.xml", ASettings);
  return xlsxtest::Package(parts);
}

inline void LoadOds(TdxSpreadSheet& ABook, const std::vector<uint8_t>& AData) {
  platform::MemoryStream stream(AData);
  ABook.LoadFromStream(stream, ODS());
}

}  // namespace odssupport
