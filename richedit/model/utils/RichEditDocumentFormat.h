#pragma once

#include <cstdint>

// The document formats the word processor reads and writes. Undefined stands for no format: no
// importer or exporter is ever registered for it. The model names a format when it prepares its
// content for a writer; the formats framework keeps the readers and writers of each.
enum class TdxRichEditDocumentFormat : uint8_t {
  Undefined = 0,
  PlainText = 1,
  Rtf = 2,
  Html = 3,
  OpenXml = 4,
  Doc = 5
};
