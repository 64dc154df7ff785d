#pragma once

#include <cstdint>

// How pasted content takes its formatting.
enum class TdxRichEditInsertOptions : uint8_t { KeepSourceFormatting = 0, MatchDestinationFormatting = 1 };

// What a line break of pasted RTF becomes.
enum class TdxLineBreakSubstitute : uint8_t { None = 0, Paragraph = 1, Space = 2 };

// The document's settings that copy and paste read: the paste's insert options and whether the
// document keeps its own section settings, the RTF reading of pasted cells and line breaks,
// whether pasted fields are updated, and whether a merged or pasted document contributes its
// final paragraph mark.
struct TdxCopyPasteOptions {
  TdxRichEditInsertOptions InsertOptions = TdxRichEditInsertOptions::MatchDestinationFormatting;
  bool MaintainDocumentSectionSettings = false;
  bool PasteSingleCellAsText = false;
  TdxLineBreakSubstitute PasteLineBreakSubstitution = TdxLineBreakSubstitute::None;
  bool UpdateFieldsOnPaste = true;
  bool KeepLastParagraph = false;
};
