#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/utils/FileDialogFilter.h"
#include "richedit/model/utils/OfficeImage.h"

// The document formats the word processor reads and writes. Undefined stands for no format: no
// importer or exporter is ever registered for it.
enum class TdxRichEditDocumentFormat : uint8_t {
  Undefined = 0,
  PlainText = 1,
  Rtf = 2,
  Html = 3,
  OpenXml = 4,
  Doc = 5
};

// The extension of a file name as the format choice compares it: the part from the last dot of
// the name (not of a folder), lower-cased, without its one leading dot; empty when there is none.
String NormalizedFileExtension(StringView AFileName);
