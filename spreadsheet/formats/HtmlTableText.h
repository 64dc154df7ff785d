#pragma once

#include <cstdint>
#include <span>

#include "platform/core/String.h"

// The cells of an HTML document, as a browser or another program puts a table on the clipboard,
// in the text form a paste reads: one line a row, a tab between cells, a cell's text in quotes
// (its quotes doubled) where it holds a tab, a line break or a quote. The rows and cells of the
// outer tables make the grid (a column span leaves empty cells after its cell, a row span empty
// cells under it); a nested table's text joins its cell's. A document without a table gives its
// blocks of text (paragraphs, headings, list items, lines), one row each. Scripts, styles and the
// head are left out; character references are decoded, blanks collapse as a browser shows them.
// AHtml is UTF-8 (UTF-16 with its byte order mark also reads); empty when there is no text.
// AHasTable, when given, tells whether the text is the grid of a table.
String dxHtmlToTabbedText(std::span<const uint8_t> AHtml, bool* AHasTable = nullptr);
