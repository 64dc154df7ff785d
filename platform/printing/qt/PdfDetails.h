#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// What the toolkit's PDF writer leaves short of the PDF format, mended in the finished file:
// - a page's size is written in whole points (A4 as 595 x 842): each page gets the size it was
//   asked for (595.28 x 841.89), its top edge kept where the content hangs from;
// - an embedded subset font names its subset tag ("ABCDEF+Name") in its descriptor only: the
//   fonts that refer to it take the same name, as the format asks of a subset.
// and what makes it larger than it needs to be:
// - each page's text is compacted (PdfTextRuns.h): a TJ run a line, a text object per run of
//   items, the fonts' widths made the advances their glyphs mostly have so that few glyphs need
//   an adjustment; a content stream that does not inflate or read as the writer's stays as it is;
// - pages with the same resources share one dictionary, an empty list of annotations goes, and a
//   rewritten stream gives its length itself; the objects nothing refers to then are dropped
//   (free entries of the cross-reference table).
// The cross-reference table is written anew. A file that does not read as the writer's own comes
// back as it was.
//
// ADirectText (not owned), the record of the text the export wrote itself: each mark's text
// object gives way to its group's runs, the faces are embedded and named in the pages' resources
// (PdfDirectText.h). A file whose marks are not found as the record has them raises the
// input/output error: its text would be lost.
class TPdfDirectText;
// APdf is taken by value: a file of thousands of pages is held as few times as can be.
std::vector<uint8_t> FinishPdfDetails(std::vector<uint8_t> APdf,
                                      const std::vector<std::pair<double, double>>& APageSizesInPoints,
                                      TPdfDirectText* ADirectText = nullptr);
