#include "richedit/model/editing/RangePermissionOptions.h"

#include <array>
#include <cstddef>

namespace rangePermissionOptionsDetail {
// Pale tints, so that the text of a highlighted range stays readable.
constexpr std::array<TdxAlphaColor, 8> ColorCycle = {0xFFD5D5FFu, 0xFFFFD5FFu, 0xFFFFE6D5u, 0xFFD5FFFEu,
                                                     0xFFFFFED5u, 0xFFE9E9E9u, 0xFFFFD5D5u, 0xFFD5FFD5u};
// Shared by every document; the model runs on the UI thread only.
size_t NextColor = 0;
}  // namespace rangePermissionOptionsDetail

TdxAlphaColor TdxRangePermissionOptions::GetColor() {
  using namespace rangePermissionOptionsDetail;
  if (NextColor >= ColorCycle.size()) NextColor = 0;
  return ColorCycle[NextColor++];
}
