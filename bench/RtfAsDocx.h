#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/model/document/DocumentModel.h"

// A generated RTF document as the DOCX package our writer saves of it: the benchmarks that hand
// a file to another program give it the format it is measured on.
inline std::vector<uint8_t> RtfAsDocx(const std::string& ARtf) {
  TdxDocumentModel model;
  AddDocumentFormatServices(model);
  platform::MemoryStream in(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
  LoadDocument(model, in, TdxRichEditDocumentFormat::Rtf);
  platform::MemoryStream out;
  SaveDocument(model, out, TdxRichEditDocumentFormat::OpenXml);
  return out.Data();
}
