#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// What the toolkit's PDF writer leaves short of the PDF format, mended in the finished file:
// - a page's size is written in whole points (A4 as 595 x 842): each page gets the size it was
//   asked for (595.28 x 841.89), its top edge kept where the content hangs from;
// - an embedded subset font names its subset tag ("ABCDEF+Name") in its descriptor only: the
//   fonts that refer to it take the same name, as the format asks of a subset.
// Only the dictionaries of the objects change, never a stream; the cross-reference table is
// written anew. A file that does not read as the writer's own comes back as it was.
std::vector<uint8_t> FinishPdfDetails(const std::vector<uint8_t>& APdf,
                                      const std::vector<std::pair<double, double>>& APageSizesInPoints);
