#pragma once

#include <string>

#include "platform/core/String.h"
#include "richedit/control/InnerRichEditDocumentServer.h"

namespace document_dump {

inline bool IsLower(char AChar) { return AChar >= 'a' && AChar <= 'z'; }
inline bool IsDigit(char AChar) { return AChar >= '0' && AChar <= '9'; }

// The length of the control words that open a group after its brace at AAt ("\b\f1 " in
// "{\b\f1 text}"), each a word, an optional signed number and an optional space; 0 when the group
// opens with anything else.
inline size_t ControlWordsLength(const std::string& ARtf, size_t AAt) {
  size_t i = AAt;
  while (i + 1 < ARtf.size() && ARtf[i] == '\\' && IsLower(ARtf[i + 1])) {
    ++i;
    while (i < ARtf.size() && IsLower(ARtf[i])) ++i;
    if (i < ARtf.size() && ARtf[i] == '-') ++i;
    while (i < ARtf.size() && IsDigit(ARtf[i])) ++i;
    if (i < ARtf.size() && ARtf[i] == ' ') ++i;
  }
  return i - AAt;
}

// Where the plain text from AAt ends: at the next brace or backslash.
inline size_t PlainTextEnd(const std::string& ARtf, size_t AAt) {
  const size_t end = ARtf.find_first_of("{}\\", AAt);
  return end == std::string::npos ? ARtf.size() : end;
}

}  // namespace document_dump

// One text for a whole document, equal for equal documents: its RTF (sections, headers, lists,
// tables, fields, bookmarks, pictures and text boxes included) with neighbouring runs of the same
// formatting joined, since where an edit and its undo split a run is no part of the document. A
// run is a group of control words and plain text ("{\b\f1 text}"); the next group opening with
// the same control words continues it ("{\b\f1 text}{\b\f1 more}" is "{\b\f1 textmore}").
inline std::string CanonicalDocumentDump(const TdxInnerRichEditDocumentServer& AServer) {
  using namespace document_dump;
  const std::string rtf = platform::ToUtf8(AServer.RtfText());
  std::string result;
  result.reserve(rtf.size());
  size_t i = 0;
  while (i < rtf.size()) {
    const size_t words = rtf[i] == '{' ? ControlWordsLength(rtf, i + 1) : 0;
    const size_t textEnd = words > 0 ? PlainTextEnd(rtf, i + 1 + words) : 0;
    if (words == 0 || textEnd >= rtf.size() || rtf[textEnd] != '}') {
      result += rtf[i++];
      continue;
    }
    result.append(rtf, i, textEnd - i);
    size_t next = textEnd + 1;
    for (;;) {
      const bool continues = next < rtf.size() && rtf[next] == '{' &&
                             ControlWordsLength(rtf, next + 1) == words &&
                             rtf.compare(next + 1, words, rtf, i + 1, words) == 0;
      if (!continues) {
        result += '}';
        i = next;
        break;
      }
      const size_t from = next + 1 + words;
      const size_t end = PlainTextEnd(rtf, from);
      result.append(rtf, from, end - from);
      if (end < rtf.size() && rtf[end] == '}') {
        next = end + 1;
        continue;
      }
      // The next group holds more than text: the rest of it, its own brace included, follows.
      i = end;
      break;
    }
  }
  return result;
}
