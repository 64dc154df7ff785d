#pragma once

#include <cstdint>

class TdxBox;
class TdxPage;
class TdxPageAreaCollection;
class TdxRow;
class TdxRowCollection;

// How wide laid-out content really is: the largest right edge of the rows' last visible boxes.
class TdxMaxWidthCalculator {
 public:
  int32_t GetMaxWidth(TdxPage& APage) const;
  // The smallest 32-bit integer when there is no area.
  int32_t GetMaxWidth(TdxPageAreaCollection& AAreas) const;
  int32_t GetMaxWidth(TdxRowCollection& ARows) const;
  int32_t GetMaxRight(TdxRowCollection& ARows) const;
  TdxBox* GetLastNonLineBreakBox(TdxRow& ARow) const;
  TdxBox* GetLastNonLineBreakOrSpaceBox(TdxRow& ARow) const;
};
