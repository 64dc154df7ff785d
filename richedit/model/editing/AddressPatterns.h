#pragma once

#include <array>

#include "platform/core/String.h"
#include "platform/text/Regex.h"
#include "richedit/model/tables/TableFormattingInfos.h"

// The patterns by which a typed word is recognised as a web or e-mail address, built once for
// the process (case-insensitive, Unicode word characters) and read-only after that.
class TdxAddressPatterns {
 public:
  static const platform::text::Regex& WebAddressPattern();
  static const platform::text::Regex& EmailAddressPattern();

  // A word is an address when the e-mail pattern's first match, or else the web pattern's,
  // covers it from its first character to its last; a partial match is none. A word whose match
  // would leave the regex limits is no address either.
  static bool IsAddress(StringView AWord);
  // Where an address leads: the word itself when it has a colon or no at sign, else
  // "mailto:" and the word.
  static String GetNavigationTarget(StringView AWord);
};

// The conditional table-style kinds in their declared order, as the table conditional-style
// properties and the Word 97-2003 writer visit them.
inline constexpr std::array<TdxRichEditConditionalTableStyleFormattingType, 13>
    ConditionalTableStyleFormattingTypes = {
        TdxRichEditConditionalTableStyleFormattingType::BottomLeftCell,
        TdxRichEditConditionalTableStyleFormattingType::BottomRightCell,
        TdxRichEditConditionalTableStyleFormattingType::TopLeftCell,
        TdxRichEditConditionalTableStyleFormattingType::TopRightCell,
        TdxRichEditConditionalTableStyleFormattingType::EvenRowBanding,
        TdxRichEditConditionalTableStyleFormattingType::OddRowBanding,
        TdxRichEditConditionalTableStyleFormattingType::EvenColumnBanding,
        TdxRichEditConditionalTableStyleFormattingType::OddColumnBanding,
        TdxRichEditConditionalTableStyleFormattingType::LastColumn,
        TdxRichEditConditionalTableStyleFormattingType::FirstColumn,
        TdxRichEditConditionalTableStyleFormattingType::LastRow,
        TdxRichEditConditionalTableStyleFormattingType::FirstRow,
        TdxRichEditConditionalTableStyleFormattingType::WholeTable,
};
