#pragma once

#include <cstdint>
#include <vector>

// A paper the printing layer knows: its paper code, its names and its size in portrait order in
// thousandths of a millimetre.
struct TdxPaper {
  int32_t DMPaper = 0;
  const char16_t* Name = u"";
  const char16_t* ShortName = u"";  // empty when the paper has none
  int32_t Width = 0, Height = 0;
};

// The papers in code order. The custom size has the code 256 and no entry.
const std::vector<TdxPaper>& dxPapers();
const TdxPaper* dxFindPaperByDMPaper(int32_t ADMPaper);
inline constexpr int32_t dxDefaultPaperID = 9;  // A4
inline constexpr int32_t dxCustomPaperID = 256;
