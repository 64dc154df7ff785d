#pragma once

#include <cstdint>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/zip/DocumentContent.h"
#include "richedit/model/utils/RichEditDocumentFormat.h"

// The format a file is read in: ANamed, the format its name (or the caller) gives, unless its
// content shows another one that the name disagrees with (a DOCX renamed to .doc, a DOC or an RTF
// file renamed to .docx). A file named as plain text keeps its markup as text; its binary
// signatures still decide. A workbook or an OpenDocument text raises EdxRichEditException naming
// AFileName.
TdxRichEditDocumentFormat dxDocumentFormatByContent(platform::Stream& AStream,
                                                    TdxRichEditDocumentFormat ANamed,
                                                    const String& AFileName);
