#pragma once

#include <cstdint>

// Whether tables without visible borders show their grid while editing: Auto and Hidden show
// nothing, Visible shows dashed lines where the borders would be.
enum class TdxRichEditTableGridLinesVisibility : uint8_t { Auto = 0, Visible = 1, Hidden = 2 };

class TdxTableOptions {
 public:
  TdxRichEditTableGridLinesVisibility GridLines() const { return FGridLines; }
  void SetGridLines(TdxRichEditTableGridLinesVisibility AValue) { FGridLines = AValue; }

 private:
  TdxRichEditTableGridLinesVisibility FGridLines = TdxRichEditTableGridLinesVisibility::Auto;
};
