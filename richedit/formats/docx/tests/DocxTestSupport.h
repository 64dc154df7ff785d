/*
 * Builds, in memory, the ZIP bytes of a package from pairs of part name and text, along with the
 * relationship XML that ties its parts together. Rows from Relation are concatenated and wrapped
 * by Relationships, and the result becomes the text of a .rels entry handed to Package. Strings go
 * into the XML unescaped, so callers pass text that is already valid there.
 */
#pragma once

// DOCX packages built in tests from small XML strings.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/zip/Zip.h"

namespace docxtest {

inline const std::string kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline const std::string kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline const std::string kPackageRels = "http://schemas.openxmlformats.org/package/2006/relationships";

using TEntries = std::vector<std::pair<std::string, std::string>>;

// A ZIP package of the entries, in order.
inline std::vector<uint8_t> Package(const TEntries& AEntries) {
  platform::MemoryStream target;
  platform::ZipWriter writer(target);
  for (const auto& [name, text] : AEntries)
    writer.Add(platform::FromUtf8(name), std::vector<uint8_t>(text.begin(), text.end()));
  // A ZIP archive ends with its directory of entries, so the bytes are taken after Finish.
  writer.Finish();
  return target.Data();
}

inline std::string Relationships(const std::string& ARows) {
  return "<Relationships xmlns=\"" + kPackageRels + "\">" + ARows + "</Relationships>";
}

inline std::string Relation(const std::string& AId, const std::string& AType, const std::string& ATarget,
                            const std::string& AMode = std::string()) {
  return "<Relationship Id=\"" + AId + "\" Type=\"" + AType + "\" Target=\"" + ATarget + "\"" +
         (AMode.empty() ? std::string() : " TargetMode=\"" + AMode + "\"") + "/>";
}

}  // namespace docxtest
