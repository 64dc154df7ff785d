#pragma once

#include <regex>
#include <string>

#include "platform/core/String.h"
#include "richedit/control/InnerRichEditDocumentServer.h"

// One text for a whole document, equal for equal documents: its RTF (sections, headers, lists,
// tables, fields, bookmarks, pictures and text boxes included) with neighbouring runs of the same
// formatting joined, since where an edit and its undo split a run is no part of the document.
inline std::string CanonicalDocumentDump(const TdxInnerRichEditDocumentServer& AServer) {
  std::string rtf = platform::ToUtf8(AServer.RtfText());
  static const std::regex neighbours(R"(\{((?:\\[a-z]+-?[0-9]* ?)+)([^{}\\]*)\}\{\1)");
  for (;;) {
    std::string joined = std::regex_replace(rtf, neighbours, "{$1$2");
    if (joined == rtf) return rtf;
    rtf = std::move(joined);
  }
}
