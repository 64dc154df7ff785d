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

// A package whose main part's body is ABody and whose main part names one more part, word/APart,
// by a relation of AType ("numbering", "styles") holding ARoot with AContent inside.
inline std::vector<uint8_t> PackageWithPart(const std::string& ABody, const std::string& AType,
                                            const std::string& APart, const std::string& ARoot,
                                            const std::string& AContent) {
  return Package(
      {{"_rels/.rels", Relationships(Relation("r1", kR + "/officeDocument", "word/document.xml"))},
       {"word/document.xml",
        "<w:document xmlns:w=\"" + kW + "\"><w:body>" + ABody + "</w:body></w:document>"},
       {"word/_rels/document.xml.rels", Relationships(Relation("p1", kR + "/" + AType, APart))},
       {"word/" + APart, "<w:" + ARoot + " xmlns:w=\"" + kW + "\">" + AContent + "</w:" + ARoot + ">"}});
}

}  // namespace docxtest
