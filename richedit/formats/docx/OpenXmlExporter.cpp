#include "richedit/formats/docx/OpenXmlExporter.h"

#include "richedit/model/SimpleParagraph.h"

TdxOpenXmlExporter::TdxOpenXmlExporter(TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions)
    : TdxWordProcessingMLBaseExporter(ADocumentModel, AOptions) {}

void TdxOpenXmlExporter::ExportParagraphNumbering(const TdxSimpleParagraph& AParagraph) {
  BeginMainElement("numPr");
  try {
    WriteIntegerValueElement("ilvl", AParagraph.GetListLevelIndex());
    WriteIntegerValueElement("numId", GetNumberingListId(AParagraph.NumberingListIndex()));
  } catch (...) {
    EndElement();
    throw;
  }
  EndElement();
}
