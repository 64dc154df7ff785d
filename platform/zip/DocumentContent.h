#pragma once

#include <cstdint>

#include "platform/core/Stream.h"

// What a file's bytes show it to hold, whatever its name says.
enum class TdxDocumentContent : uint8_t {
  Unknown,           // no signature of ours: the name decides
  Doc,               // a compound file with a WordDocument stream
  OpenXml,           // a package with word/ parts, or a compound file holding an encrypted package
  Rtf,               // "{\rtf"
  Html,              // markup that starts as a web page does
  Workbook,          // a spreadsheet: XLS, XLSX or an OpenDocument spreadsheet
  OpenDocumentText,  // an OpenDocument text, which no reader of ours reads
};

// The content of AStream from its position, which is restored. A ZIP package is looked into only
// when ALookIntoPackage is set (the archive's directory is read, no part is inflated but the
// OpenDocument "mimetype"); a compound file's directory is always read. A damaged package or
// compound file is Unknown: its reader says what is wrong with it.
TdxDocumentContent dxDocumentContentOf(platform::Stream& AStream, bool ALookIntoPackage);
