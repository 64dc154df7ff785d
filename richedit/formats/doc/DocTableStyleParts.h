#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "richedit/model/tables/TableConditionalStyle.h"
#include "richedit/model/utils/UnitConverter.h"

class TdxDocCommandFactory;
class TdxDocPropertyContainer;
class TdxTableCellProperties;
class TdxTableRowProperties;

// The parts of a table style beyond its table, paragraph and character formatting. The row and
// cell formatting of the style is stored as that of the first cell of a row, with the same
// modifiers a row end uses; each conditional part (first row, banded columns, a corner cell, ...)
// is one conditional modifier per kind of formatting: the table one in the style's table group,
// the paragraph one in its paragraph group, the character one in its character group. Such a
// modifier holds the part's condition code and then the part's own modifiers.
namespace DocTableStyleParts {

constexpr uint16_t TableConditionOpcode = 0xD66A;
constexpr uint16_t ParagraphConditionOpcode = 0xC666;
constexpr uint16_t CharacterConditionOpcode = 0xCA85;

// The condition code of a part; none for the whole table, whose formatting is the style's own.
std::optional<uint16_t> ConditionCode(TdxRichEditConditionalTableStyleFormattingType AType);
// The part a condition code names; none for a code that names no single part.
std::optional<TdxRichEditConditionalTableStyleFormattingType> ConditionType(uint16_t ACode);

// The row and cell modifiers of a style or a part; either may be absent.
std::vector<uint8_t> RowAndCellModifiers(const TdxTableRowProperties* ARow,
                                         const TdxTableCellProperties* ACell,
                                         const TdxDocumentModelUnitConverter& AUnits);
// What those modifiers left in a container, into the row and cell formatting of a style or part.
void ApplyRowAndCell(const TdxDocPropertyContainer& AContainer, TdxTableRowProperties& ARow,
                     TdxTableCellProperties& ACell, const TdxDocumentModelUnitConverter& AUnits);

// Appends a conditional modifier; false, and nothing appended, when the part's group is empty or
// does not fit the modifier's 8-bit size.
bool AppendCondition(std::vector<uint8_t>& AGroup, uint16_t AOpcode, uint16_t ACode,
                     std::span<const uint8_t> APartGroup);

struct TdxConditionGroup {
  uint16_t Code = 0;
  std::vector<uint8_t> Group;
};
// The conditional modifiers of kind AOpcode in a group, in their order; one too short to hold
// its code is left out.
std::vector<TdxConditionGroup> ConditionGroups(std::span<const uint8_t> AGroup, uint16_t AOpcode,
                                               const TdxDocCommandFactory& AFactory);

}  // namespace DocTableStyleParts
