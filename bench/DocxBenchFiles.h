#pragma once

// The DOCX files the load benchmarks read: a package of one main part, and the words that fill it.

#include <cstdint>
#include <string>
#include <vector>

#include "richedit/testing/DocxTestSupport.h"

namespace benchdocx {

// A package of one main part holding ABody; its content types let other programs open the saved
// file too.
inline std::vector<uint8_t> DocxPackage(const std::string& ABody) {
  return docxtest::Package(
      {{"[Content_Types].xml",
        "<?xml version=\"1.0\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override "
        "PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>"},
       {"_rels/.rels", docxtest::Relationships("<Relationship Id=\"rId1\" Type=\"" + docxtest::kR +
                                               "/officeDocument\" Target=\"word/document.xml\"/>")},
       {"word/document.xml", "<?xml version=\"1.0\"?><w:document xmlns:w=\"" + docxtest::kW +
                                 "\" xmlns:r=\"" + docxtest::kR + "\"><w:body>" + ABody +
                                 "</w:body></w:document>"},
       {"word/_rels/document.xml.rels", docxtest::Relationships("")}});
}

// A word of its own for every item, so that the package deflates as a real document does rather
// than past the ratio a package may inflate to.
inline std::string Word(int64_t AIndex) {
  std::string result;
  uint32_t seed = static_cast<uint32_t>(AIndex) * 2654435761u + 1u;
  for (int c = 0; c < 6; ++c) {
    seed = seed * 1103515245u + 12345u;
    result += static_cast<char>('a' + (seed >> 16) % 26);
  }
  return result;
}

}  // namespace benchdocx
