/*
 * Writes the settings of one font onto a run or onto the input position. ApplyFont does the
 * writing for both; a run wraps it in a history transaction, the input position in an update
 * batch.
 */
#include "richedit/model/formatting/RunFontModifier.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/CharacterFormatting.h"

// Off states are written too, so a plain font clears bold or underline. A size of 10.5 points is
// stored as 21, a NaN or infinite size as 0.
void TdxRunFontModifier::ApplyFont(IdxCharacterProperties& ATarget) const {
  const platform::FontDescription& font = *NewValue();
  ATarget.SetFontName(font.Name);
  // Twice the size in points, rounded: the stored unit is the half point.
  ATarget.SetDoubleFontSize(std::isfinite(font.Size) ? platform::RoundToInt32(font.Size * 2) : 0);
  ATarget.SetFontBold(font.Bold);
  ATarget.SetFontItalic(font.Italic);
  ATarget.SetFontUnderlineType(font.Underline ? TdxRichEditUnderlineType::Single
                                              : TdxRichEditUnderlineType::None);
  ATarget.SetFontStrikeoutType(font.StrikeOut ? TdxRichEditStrikeoutType::Single
                                              : TdxRichEditStrikeoutType::None);
}

void TdxRunFontModifier::ModifyTextRun(TdxTextRunBase* ARun, int32_t) {
  TdxHistoryTransaction::Run(ARun->DocumentModel()->History(),
                             [&] { ApplyFont(*ARun->CharacterProperties()); });
}

void TdxRunFontModifier::ModifyInputPositionCore(TdxInputPosition& APos) {
  TdxCharacterFormattingBase& formatting = APos.CharacterFormatting();
  formatting.BeginUpdate();
  // EndUpdate must match BeginUpdate even when a setter throws, or the formatting would stay in
  // its update.
  try {
    ApplyFont(formatting);
  } catch (...) {
    formatting.EndUpdate();
    throw;
  }
  formatting.EndUpdate();
}
