#pragma once

#include "richedit/formats/docx/WordProcessingMLBaseExporter.h"

// The DOCX dialect of the WordprocessingML writer: prefix "w" in the main namespace, booleans
// "1"/"0" and the DOCX form of every value. The package around the parts (relationships,
// content types, the other parts) builds on this class.
class TdxOpenXmlExporter : public TdxWordProcessingMLBaseExporter {
 public:
  static constexpr char16_t WordProcessingNamespace[] =
      u"http://schemas.openxmlformats.org/wordprocessingml/2006/main";

  TdxOpenXmlExporter(TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions);

  String GetNamespaceUri() const override { return WordProcessingNamespace; }
  String GetNamespacePrefix() const override { return u"w"; }
  String ConvertBoolean(bool AValue) const override { return AValue ? u"1" : u"0"; }
  String SelectValueText(const TdxWordProcessingMLValue& AValue) const override {
    return AValue.FOpenXmlValue;
  }
  TdxInternalZipArchive* GetArchive() override { return FArchive; }
  void SetArchive(TdxInternalZipArchive* AArchive) { FArchive = AArchive; }
  // numPr with the paragraph's list level and list identifier.
  void ExportParagraphNumbering(const TdxSimpleParagraph& AParagraph) override;
  TdxExportedImageTable& GetExportedImages() override { return FExportedImages; }

 private:
  TdxInternalZipArchive* FArchive = nullptr;  // not owned
  TdxExportedImageTable FExportedImages;      // pictures written into the current part
};
