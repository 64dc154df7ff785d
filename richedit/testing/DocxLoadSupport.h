#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/FileFormats.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/testing/DocxTestSupport.h"
#include "richedit/testing/PageBreakDocx.h"

// What loading DOCX files costs and leaves behind: a reader that counts the reads of main parts,
// and files that fail at each depth of the reader.

// How often a DOCX main part was read since the count was last set to 0: each read prepares the
// import of the main part, and each trial read is made by an importer of its own, which the reader
// asks for.
inline int32_t& DocxMainPartReads() {
  static int32_t count = 0;
  return count;
}

class TdxCountingOpenXmlImporter : public TdxOpenXmlImporter {
 public:
  using TdxOpenXmlImporter::TdxOpenXmlImporter;
  std::unique_ptr<TdxRichEditDestinationAndXmlBasedImporter> CreateTrialImporter(
      TdxDocumentModel* AModel) const override {
    ++DocxMainPartReads();
    return TdxOpenXmlImporter::CreateTrialImporter(AModel);
  }

 protected:
  void PrepareImport() override {
    ++DocxMainPartReads();
    TdxOpenXmlImporter::PrepareImport();
  }
};

class TdxCountingOpenXmlDocumentImporter : public TdxOpenXmlDocumentImporter {
 public:
  bool LoadDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                    IdxImporterOptions* AOptions) override {
    TdxCountingOpenXmlImporter importer(ADocumentModel, AOptions);
    importer.Import(&AStream);
    return true;
  }
};

// Puts the counting DOCX reader in place of the document's own (its import manager, which the
// documents an editor loads into share) and sets the count to 0.
inline bool CountDocxMainPartReads(TdxDocumentModel& ADocumentModel) {
  const auto manager =
      std::dynamic_pointer_cast<TdxDocumentImportManagerService>(GetImportManagerService(ADocumentModel));
  if (!manager) return false;
  manager->UnregisterImporter(manager->GetImporter(TdxRichEditDocumentFormat::OpenXml));
  manager->RegisterImporter(std::make_shared<TdxCountingOpenXmlDocumentImporter>());
  DocxMainPartReads() = 0;
  return true;
}

// DOCX files that fail at each depth of the reader: before the package, in the package, and in
// the main part after the reader began to fill its document. The RTF and DOCX formats must be
// started.
inline std::vector<std::pair<std::string, std::vector<uint8_t>>> BrokenDocxFiles() {
  using namespace docxtest;
  const std::vector<uint8_t> good = PageBreakDocx(2);
  const std::string rels = Relationships(Relation("r1", kR + "/officeDocument", "word/document.xml"));
  const std::string cutOff =
      "<w:document xmlns:w=\"" + kW +
      "\"><w:body><w:p><w:r><w:t>read and lost</w:t></w:r></w:p><w:p><w:r><w:t>cut off";
  return {
      {"not a package", {'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'}},
      {"truncated package", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"no main part", Package({{"_rels/.rels", rels}})},
      {"main part cut off", Package({{"_rels/.rels", rels}, {"word/document.xml", cutOff}})},
  };
}
