#pragma once

#include <cstdint>

#include "platform/core/String.h"

class TdxSpreadSheetHyperlink;
class TdxXLSReader;
class TdxXLSWriter;

// The hyperlink object of an HLINK record (after its area): what it links to and the text it
// shows. Monikers are read for URLs (every scheme, mail included), files (the Unicode path when
// the file gives one) and strings; other monikers leave the target empty.
struct TdxBIFFHyperlinkHelper {
  String Value;  // the target as the model keeps it: a URL, a path, or "=" and a place
  String DisplayText;
  bool HasDisplayText = false;

  // Reads the object at the reader's position; EdxXLSShortRecord when it runs past the body.
  void LoadFromStream(TdxXLSReader& AReader);
  // Writes the object of a model hyperlink.
  static void SaveToStream(TdxXLSWriter& AWriter, const TdxSpreadSheetHyperlink& AHyperlink);
};

// True when the text begins with a URL scheme ("http:", "mailto:", "ftp:"...): letters, digits,
// "+", "-" or "." after a first letter, then ":"; one letter before ":" is a drive, not a scheme.
bool dxXLSHasURLScheme(const String& AValue);
