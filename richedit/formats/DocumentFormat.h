#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/utils/FileDialogFilter.h"
#include "richedit/model/utils/OfficeImageFormat.h"
#include "richedit/model/utils/RichEditDocumentFormat.h"

// TdxRichEditDocumentFormat: richedit/model/utils/RichEditDocumentFormat.h.

// The picture formats (richedit/model/utils/OfficeImageFormat.h) key the picture manager service.

// The extension of a file name as the format choice compares it: the part from the last dot of
// the name (not of a folder), lower-cased, without its one leading dot; empty when there is none.
String NormalizedFileExtension(StringView AFileName);
