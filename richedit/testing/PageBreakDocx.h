#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/control/InternalRichEditDocumentServer.h"
#include "richedit/formats/DocumentModelFormats.h"

// A DOCX package of APages pages, "Page 1" to "Page n", each ended by a page break, written by
// our own writer from RTF: the layout tests' document of a known page count. The RTF and DOCX
// formats must be started.
inline std::vector<uint8_t> PageBreakDocx(int32_t APages) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}";
  for (int32_t i = 0; i < APages; ++i) {
    if (i > 0) rtf += "\\page";
    rtf += "\\pard Page " + std::to_string(i + 1) + "\\par";
  }
  rtf += "}";
  TdxInternalRichEditDocumentServer writer;
  AddDocumentFormatServices(*writer.DocumentModel());
  platform::MemoryStream in(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  writer.LoadDocument(in, TdxRichEditDocumentFormat::Rtf);
  platform::MemoryStream out;
  writer.SaveDocument(out, TdxRichEditDocumentFormat::OpenXml);
  return out.Data();
}
