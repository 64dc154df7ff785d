/*
 * Turns character, paragraph, border, frame, tab, symbol and list keywords of an RTF body into
 * changes of the importer's current input position. The Add functions fill a translator table that
 * maps each keyword to a small handler, which gets the importer, the number after the keyword and
 * whether there was one. State between keywords lives in the position, so order counts: a border
 * description changes the side chosen before it, and a tab position uses up the alignment and
 * leader set before it. Many setters also mark the property as the text's or the paragraph's own,
 * and "plain" and "pard" put the state back to defaults.
 */
#include "richedit/formats/rtf/RtfPieceTableKeywords.h"

#include <algorithm>
#include <cstdlib>

#include "richedit/formats/rtf/DefaultDestination.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/formats/rtf/RtfTableKeywords.h"
#include "richedit/model/formatting/DocumentValueLimits.h"
#include "richedit/model/utils/PredefinedFontSizeCollection.h"

namespace {

using TChar = TdxCharacterFormattingInfo;
using TPara = TdxRtfParagraphFormattingInfo;

// Rule A: off only for an explicit 0. Rule B: off for an explicit 0 or negative number.
bool ToggleA(int32_t AValue, bool AHasParameter) { return !AHasParameter || AValue != 0; }
// The two rules part only on negative numbers: "b-1" turns bold on under rule A, while "caps-1"
// turns capitals off under rule B. A keyword without a number means on under both.
bool ToggleB(int32_t AValue, bool AHasParameter) { return !AHasParameter || AValue > 0; }

// Leaves the option marks alone. A handler whose property has a use option goes through the
// overload below, or the change would not count as the text's own.
TChar& Chars(TdxRtfImporter& AImporter) { return AImporter.Position().CharacterFormatting(); }
// The formatting an on/off keyword changes, with the property marked as the text's own.
TChar& Chars(TdxRtfImporter& AImporter, TdxRichEditUsedCharacterFormattingOption AOption) {
  AImporter.Position().MarkCharacterOptionSet(AOption);
  return AImporter.Position().CharacterFormatting();
}
using TUse = TdxRichEditUsedCharacterFormattingOption;
// Gives the whole paragraph state, including what is no formatting by itself: the chosen border
// side, the pending tab alignment and leader, and the raw line spacing numbers.
TPara& Para(TdxRtfImporter& AImporter) { return AImporter.Position().ParagraphFormattingInfo(); }
// Reaches the formatting without marking anything, for a side effect on a second property that the
// file did not name.
TdxParagraphFormattingInfo& ParaInfo(TdxRtfImporter& AImporter) { return Para(AImporter).FInfo; }
// The formatting a paragraph keyword changes, with the property marked as the paragraph's own.
using TParaUse = TdxRichEditUsedParagraphFormattingOption;
TdxParagraphFormattingInfo& ParaInfo(TdxRtfImporter& AImporter, TParaUse AOption) {
  return Para(AImporter).Set(AOption);
}

// --- character keywords ---------------------------------------------------------------------

void PlainHandler(TdxRtfImporter& AImporter, int32_t, bool) { ResetRtfCharacterFormatting(AImporter); }

// Sets the current position back to default text. The formatting object is changed property by
// property rather than replaced, so a property without a line here keeps its value through
// "plain".
void PlainHandlerBody(TdxRtfImporter& AImporter) {
  TdxRtfDocumentProperties& properties = AImporter.DocumentProperties();
  TdxRtfInputPosition& position = AImporter.Position();
  TChar& chars = position.CharacterFormatting();
  // The default font number comes from the document properties, so the result of "plain" follows
  // the font the file declared as its default.
  const TdxRtfFontInfo& font = properties.FFonts.GetRtfFontInfoById(properties.FDefaultFontNumber);
  chars.SetSharedFontName(font.SharedName());
  // The symbol flag belongs to the font and has to change together with the name. Otherwise text
  // after "plain" would still count as written in the symbol font used before it.
  position.RtfFormattingInfo().SetSymbolFont(font.IsSymbolFont());
  position.ResetUseAssociatedProperties();
  // Sizes are counted in half points, so 24 is 12 points, the same size that "fs" without a number
  // gives.
  chars.SetDoubleFontSize(24);
  const std::unique_ptr<TChar> defaults = TChar::CreateDefaultItem();
  chars.SetFontBold(defaults->FontBold());
  chars.SetFontItalic(defaults->FontItalic());
  chars.SetFontStrikeoutType(defaults->FontStrikeoutType());
  chars.SetFontUnderlineType(defaults->FontUnderlineType());
  chars.SetAllCaps(defaults->AllCaps());
  chars.SetHidden(defaults->Hidden());
  chars.SetUnderlineWordsOnly(defaults->UnderlineWordsOnly());
  chars.SetStrikeoutWordsOnly(defaults->StrikeoutWordsOnly());
  chars.SetForeColor(defaults->ForeColor());
  chars.SetBackColor(defaults->BackColor());
  chars.SetStrikeoutColor(defaults->StrikeoutColor());
  chars.SetUnderlineColor(defaults->UnderlineColor());
  chars.SetScript(defaults->Script());
  // Drops the marks left by earlier keywords, so that the values set above count as defaults and
  // not as the text's own choice.
  position.ResetCharacterOptions();
  // The reset covers decoding too: the bytes that follow are read in the document's default code
  // page, whatever page was in use before.
  AImporter.SetCodePage(properties.FDefaultCodePage);
}

// Bold, italic and hidden follow rule A and mark their option even when they turn the property
// off, so "b0" is recorded as an explicit choice and not as a missing one.
void BoldHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  Chars(AImporter, TUse::UseFontBold).SetFontBold(ToggleA(AValue, AHas));
}
void ItalicHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  Chars(AImporter, TUse::UseFontItalic).SetFontItalic(ToggleA(AValue, AHas));
}
void HiddenHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  Chars(AImporter, TUse::UseHidden).SetHidden(ToggleA(AValue, AHas));
}
void NoProofHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  Chars(AImporter).SetNoProof(ToggleA(AValue, AHas));
}
void CapsHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  Chars(AImporter, TUse::UseAllCaps).SetAllCaps(ToggleB(AValue, AHas));
}
template <TdxRichEditStrikeoutType Type>
void StrikeHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // Both strike keywords write one property. "striked0" therefore removes a single strikeout as
  // well, and of "strike" and "striked" the later one wins.
  Chars(AImporter, TUse::UseFontStrikeoutType)
      .SetFontStrikeoutType(ToggleB(AValue, AHas) ? Type : TdxRichEditStrikeoutType::None);
}
template <TdxCharacterFormattingScript Script>
void ScriptHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // Subscript and superscript share one property, so "sub0" also ends a superscript, and "super"
  // after "sub" replaces it.
  Chars(AImporter, TUse::UseScript)
      .SetScript(ToggleA(AValue, AHas) ? Script : TdxCharacterFormattingScript::Normal);
}
void NoSuperSubHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  Chars(AImporter, TUse::UseScript).SetScript(TdxCharacterFormattingScript::Normal);
}
template <TdxRichEditUnderlineType Type>
void UnderlineHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // Only an explicit 0 removes the underline; a negative number still sets the type. As all types
  // share one property, "uldb0" also ends a wave underline.
  Chars(AImporter, TUse::UseFontUnderlineType)
      .SetFontUnderlineType(AHas && AValue == 0 ? TdxRichEditUnderlineType::None : Type);
}
void UnderlineNoneHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  Chars(AImporter, TUse::UseFontUnderlineType).SetFontUnderlineType(TdxRichEditUnderlineType::None);
}
void UnderlineWordsHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // Words-only underlining takes two properties, the line itself and the restriction to words.
  // Both follow the same switch, so "ulw0" clears the pair.
  const bool on = ToggleA(AValue, AHas);
  Chars(AImporter, TUse::UseFontUnderlineType)
      .SetFontUnderlineType(on ? TdxRichEditUnderlineType::Single : TdxRichEditUnderlineType::None);
  Chars(AImporter, TUse::UseUnderlineWordsOnly).SetUnderlineWordsOnly(on);
}
void UnderlineColorHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  Chars(AImporter).SetUnderlineColor(RtfColorById(AImporter, AValue));
}
void ForeColorHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  Chars(AImporter).SetForeColor(RtfColorById(AImporter, AValue));
}
void BackColorHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  Chars(AImporter).SetBackColor(RtfColorById(AImporter, AValue));
}
// Clamped to the model's largest size, so that the value fits the formatting's size field.
void FontSizeHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // A missing number gives 24 half points, while zero or a negative number gives the smallest
  // size: "fs0" becomes 1, not 24.
  int32_t size = AHas ? std::max(AValue, 1) : 24;
  // Taking the smaller of the two lets the validation lower a size but never raise it, so a small
  // size from the file stays as it was.
  size = std::min(size, TdxPredefinedFontSizeCollection::ValidateDoubleFontSize(size));
  Chars(AImporter).SetDoubleFontSize(size);
}
void FontHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  TdxRtfDocumentProperties& properties = AImporter.DocumentProperties();
  // The font goes through the importer's SetFont instead of straight into the character
  // formatting. A missing number selects the document's default font.
  AImporter.SetFont(properties.FFonts.GetRtfFontInfoById(AHas ? AValue : properties.FDefaultFontNumber));
}
void AssociatedFontHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // "af" counts only after "dbch", "loch" or "hich" has named the kind of characters it is for.
  // Without a font type it is dropped, and the font set by "f" stays.
  if (AImporter.Position().FontType() != TdxRtfFontType::Undefined) FontHandler(AImporter, AValue, AHas);
}
template <TdxRtfFontType Type>
void FontTypeHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // Changes no formatting yet; it sets the font type that lets a following "af" take effect.
  AImporter.Position().SetFontType(Type);
}
// The language number itself is not stored. The keyword only turns proofing back on, so "noproof"
// has to come after "lang" or "langfe" to last.
void LanguageHandler(TdxRtfImporter& AImporter, int32_t, bool) { Chars(AImporter).SetNoProof(false); }
void IgnoredHandler(TdxRtfImporter&, int32_t, bool) {}

// --- paragraph keywords ---------------------------------------------------------------------

void ParagraphHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // Bytes still waiting in the decoder belong to the paragraph that ends here. Flushed after the
  // insertion, they would land at the start of the next one.
  AImporter.FlushDecoder();
  // Only a body destination, or one derived from it, can take a paragraph. In any other group
  // "par" does nothing more than flush.
  if (auto* body = dynamic_cast<TdxDefaultDestination*>(AImporter.Destination())) body->InsertParagraph();
}

void ResetParagraphHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  ResetRtfParagraphFormatting(AImporter);
}

// Replaces the whole paragraph state at once, so tabs, list level, chosen border side, raw line
// spacing and option marks all go back to their initial values with the formatting.
void ResetParagraphHandlerBody(TdxRtfImporter& AImporter) {
  TPara& para = Para(AImporter);
  // The table style index is the one value that outlives "pard". It is saved before the assignment
  // below overwrites it and put back afterwards.
  const int32_t tableStyle = para.FRtfTableStyleIndexForRowOrCell;
  para = TPara();
  para.FRtfTableStyleIndexForRowOrCell = tableStyle;
  // The frame is stored beside the paragraph state, not in it, so it needs its own reset;
  // otherwise the next paragraph would stay in the old frame.
  AImporter.Position().ParagraphFrameFormattingInfo().reset();
}

void TableStyleHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  Para(AImporter).FRtfTableStyleIndexForRowOrCell = AValue;
}

template <TdxRichEditParagraphAlignment Alignment>
void AlignmentHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  ParaInfo(AImporter, TParaUse::UseAlignment).SetAlignment(Alignment);
}
// Indents are held to 22 inches either way, what DOC and DOCX files hold too, so that a value no
// file can keep reads the same from each format and comes back the same through each writer.
int32_t IndentToModelUnits(TdxRtfImporter& AImporter, int32_t ATwips) {
  // The limit is applied to the twips before the conversion. 22 inches are 31680 twips, so
  // "li40000" gives the same indent as "li31680".
  return AImporter.TwipsToModelUnits(TdxDocumentValueLimits::LengthTwips(ATwips));
}
void LeftIndentHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  ParaInfo(AImporter, TParaUse::UseLeftIndent).SetLeftIndent(IndentToModelUnits(AImporter, AValue));
}
void RightIndentHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  ParaInfo(AImporter, TParaUse::UseRightIndent).SetRightIndent(IndentToModelUnits(AImporter, AValue));
}
void FirstIndentHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  // RTF has one signed number where the model has a type and a distance. "fi-360" becomes a
  // hanging indent of 360 twips in model units, and "fi360" an indented first line of the same
  // size.
  TdxParagraphFormattingInfo& info = ParaInfo(AImporter, TParaUse::UseFirstLineIndent);
  const int32_t value = IndentToModelUnits(AImporter, AValue);
  // Tested after the conversion, so a distance that becomes zero in model units gets type None
  // instead of an indent without length.
  if (value == 0) {
    info.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::None);
    info.SetFirstLineIndent(0);
  } else {
    info.SetFirstLineIndentType(value > 0 ? TdxRichEditParagraphFirstLineIndent::Indented
                                          : TdxRichEditParagraphFirstLineIndent::Hanging);
    // The sign now lives in the type, so the distance is stored positive. The limit on indents
    // keeps the value far from the one integer that has no positive counterpart.
    info.SetFirstLineIndent(std::abs(value));
  }
}
// The model stores no negative spacing: a negative distance reads as none.
void SpacingBeforeHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  ParaInfo(AImporter, TParaUse::UseSpacingBefore)
      .SetSpacingBefore(std::max(0, AImporter.TwipsToModelUnits(AValue)));
}
void SpacingAfterHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  ParaInfo(AImporter, TParaUse::UseSpacingAfter)
      .SetSpacingAfter(std::max(0, AImporter.TwipsToModelUnits(AValue)));
}
void BeforeAutoSpacingHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  ParaInfo(AImporter, TParaUse::UseBeforeAutoSpacing).SetBeforeAutoSpacing(AValue != 0);
  // Automatic spacing replaces the fixed distance given so far. The distance is cleared without
  // being marked, because the file named only the automatic property. An "sb" that follows sets a
  // distance again and leaves the automatic flag on.
  if (AValue != 0) ParaInfo(AImporter).SetSpacingBefore(0);
}
void AfterAutoSpacingHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  ParaInfo(AImporter, TParaUse::UseAfterAutoSpacing).SetAfterAutoSpacing(AValue != 0);
  if (AValue != 0) ParaInfo(AImporter).SetSpacingAfter(0);
}
void LineSpacingHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  // The number is kept raw, because its meaning depends on an "slmult" that may still follow. Any
  // earlier multiplier is cleared here, so "slmult" works only after its "sl": "sl360" then
  // "slmult1" leaves 360 and 1, the reverse order leaves 360 and 0.
  Para(AImporter).Set(TParaUse::UseLineSpacing);
  Para(AImporter).FRtfLineSpacingType = AValue;
  Para(AImporter).FRtfLineSpacingMultiplier = 0;
  Para(AImporter).FUseLineSpacingMultiplier = false;
}
void LineSpacingMultiplierHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  Para(AImporter).Set(TParaUse::UseLineSpacing);
  // A negative multiplier reads as 0. The flag below records that the keyword was there, which the
  // number 0 alone could not tell.
  Para(AImporter).FRtfLineSpacingMultiplier = std::max(0, AValue);
  Para(AImporter).FUseLineSpacingMultiplier = true;
}
// An explicit 0 turns it off: the writer says so where a style turns it on.
void ContextualSpacingHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  ParaInfo(AImporter, TParaUse::UseContextualSpacing).SetContextualSpacing(ToggleA(AValue, AHas));
}
void KeepWithNextHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  ParaInfo(AImporter, TParaUse::UseKeepWithNext).SetKeepWithNext(ToggleA(AValue, AHas));
}
void KeepLinesHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  ParaInfo(AImporter, TParaUse::UseKeepLinesTogether).SetKeepLinesTogether(ToggleA(AValue, AHas));
}
void PageBreakBeforeHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  ParaInfo(AImporter, TParaUse::UsePageBreakBefore).SetPageBreakBefore(ToggleA(AValue, AHas));
}
void HyphenationHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // The keyword allows hyphenation while the model stores its suppression, so the sense is
  // reversed: only "hyphpar0" suppresses, and "hyphpar" or "hyphpar1" allows it.
  ParaInfo(AImporter, TParaUse::UseSuppressHyphenation).SetSuppressHyphenation(AHas && AValue == 0);
}
// An explicit 0 turns it off, as for "contextualspace".
void NoLineNumbersHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  ParaInfo(AImporter, TParaUse::UseSuppressLineNumbers).SetSuppressLineNumbers(ToggleA(AValue, AHas));
}
template <bool On>
void WidowOrphanHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  ParaInfo(AImporter, TParaUse::UseWidowOrphanControl).SetWidowOrphanControl(On);
}
void OutlineLevelHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  ParaInfo(AImporter, TParaUse::UseOutlineLevel)
      .SetOutlineLevel(AHas && AValue >= 0 && AValue <= 8 ? AValue + 1 : 0);
}
void ParagraphBackColorHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  ParaInfo(AImporter, TParaUse::UseBackColor).SetBackColor(RtfColorById(AImporter, AValue));
}

// --- paragraph borders ----------------------------------------------------------------------

using TSide = TdxRtfParagraphFormattingInfo::TBorderSide;

// Chooses the side that later description keywords change, and starts it from an empty border.
// Choosing a side again therefore drops its earlier style, width, color, frame and shadow.
template <TSide Side>
void BorderSelectHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  TPara& para = Para(AImporter);
  const TdxBorderInfo empty;
  switch (Side) {
    case TSide::Top:
      // The side is marked as the paragraph's own even if no description follows, so a bare
      // "brdrt" is stored as an explicit empty border.
      para.Set(TParaUse::UseTopBorder).SetTopBorder(empty);
      break;
    case TSide::Bottom:
      para.Set(TParaUse::UseBottomBorder).SetBottomBorder(empty);
      break;
    case TSide::Left:
      para.Set(TParaUse::UseLeftBorder).SetLeftBorder(empty);
      break;
    default:
      para.Set(TParaUse::UseRightBorder).SetRightBorder(empty);
      break;
  }
  Para(AImporter).FProcessedBorder = Side;
}

// Applies AChange to a copy of the selected border and stores it back; nothing without one.
template <typename TChange>
void ChangeBorder(TdxRtfImporter& AImporter, TChange AChange) {
  // A table border chosen by a table keyword takes the same change.
  ChangeProcessedTableBorder(AImporter, AChange);
  // From here on the change is for the paragraph border. AChange may thus run twice, once for a
  // table border and once here, so it must depend only on the border it is given.
  TPara& para = Para(AImporter);
  TdxParagraphFormattingInfo& info = para.FInfo;
  TdxBorderInfo border;
  switch (para.FProcessedBorder) {
    case TSide::None:
      // No side is chosen, so AChange is not run on a paragraph border. This is also why the
      // second switch needs no case for None and can treat its default as the right side.
      return;
    case TSide::Top:
      border.CopyFrom(info.TopBorder());
      break;
    case TSide::Bottom:
      border.CopyFrom(info.BottomBorder());
      break;
    case TSide::Left:
      border.CopyFrom(info.LeftBorder());
      break;
    case TSide::Right:
      border.CopyFrom(info.RightBorder());
      break;
  }
  AChange(border);
  switch (para.FProcessedBorder) {
    case TSide::Top:
      info.SetTopBorder(border);
      break;
    case TSide::Bottom:
      info.SetBottomBorder(border);
      break;
    case TSide::Left:
      info.SetLeftBorder(border);
      break;
    default:
      info.SetRightBorder(border);
      break;
  }
}

template <TdxBorderLineStyle Style>
void BorderStyleHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  ChangeBorder(AImporter, [](TdxBorderInfo& ABorder) { ABorder.SetStyle(Style); });
}
void BorderNilHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // The style has to be stored before the selections are cleared below, as ChangeBorder would no
  // longer find a paragraph border. Afterwards width or color keywords change nothing until a side
  // is chosen again.
  ChangeBorder(AImporter, [](TdxBorderInfo& ABorder) { ABorder.SetStyle(TdxBorderLineStyle::Nil); });
  Para(AImporter).FProcessedBorder = TSide::None;
  ClearProcessedTableBorder(AImporter);
}
void BorderArtHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  const TdxBorderLineStyle style = BorderArtToLineStyle(AValue);
  ChangeBorder(AImporter, [style](TdxBorderInfo& ABorder) { ABorder.SetStyle(style); });
}
void BorderWidthHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  // The width is held to 0 to 255 twips, and the result to at least one model unit. "brdrw300"
  // reads as 255 twips, and "brdrw0" still gives a line one unit wide.
  const int32_t width = std::max(1, AImporter.TwipsToModelUnits(std::clamp(AValue, 0, 255)));
  ChangeBorder(AImporter, [width](TdxBorderInfo& ABorder) { ABorder.SetWidth(width); });
}
void BorderColorHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // A missing number or an index outside the color table leaves the border's color as it is,
  // instead of asking the table for an entry it does not have.
  if (!AHas || AValue < 0 || AValue >= AImporter.DocumentProperties().FColors.Count()) return;
  const TdxAlphaColor color = RtfColorById(AImporter, AValue);
  ChangeBorder(AImporter, [color](TdxBorderInfo& ABorder) { ABorder.SetColor(color); });
}
void BorderFrameHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  ChangeBorder(AImporter, [](TdxBorderInfo& ABorder) { ABorder.SetFrame(true); });
}
void BorderShadowHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  ChangeBorder(AImporter, [](TdxBorderInfo& ABorder) { ABorder.SetShadow(true); });
}
void BorderSpaceHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  // A negative distance is ignored and the border keeps the offset it had.
  if (AValue < 0) return;
  const int32_t offset = AImporter.TwipsToModelUnits(AValue);
  ChangeBorder(AImporter, [offset](TdxBorderInfo& ABorder) { ABorder.SetOffset(offset); });
}
void BorderThickHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  ChangeBorder(AImporter, [](TdxBorderInfo& ABorder) {
    // Doubles the width the border has at this moment, so "brdrw" counts only before "brdrth";
    // after it, it replaces the doubled width. A width above half the integer range is held at the
    // maximum, since doubling it would overflow.
    ABorder.SetWidth(ABorder.Width() > INT32_MAX / 2 ? INT32_MAX : ABorder.Width() * 2);
    ABorder.SetStyle(TdxBorderLineStyle::Single);
  });
}
void BorderHairHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  ChangeBorder(AImporter, [](TdxBorderInfo& ABorder) {
    ABorder.SetStyle(TdxBorderLineStyle::Single);
    // One model unit is also the smallest width "brdrw" can give. A later "brdrw" still replaces
    // it.
    ABorder.SetWidth(1);
  });
}

// --- frames ---------------------------------------------------------------------------------

TdxRtfParagraphFrameInfo& Frame(TdxRtfImporter& AImporter) {
  // The frame comes into being with the first keyword that needs it, so even a lone "phpg" gives
  // the paragraph a frame. The returned reference holds until "pard" resets the optional.
  std::optional<TdxRtfParagraphFrameInfo>& frame = AImporter.Position().ParagraphFrameFormattingInfo();
  if (!frame) frame.emplace();
  return *frame;
}
int32_t AbsTwipsToModelUnits(TdxRtfImporter& AImporter, int32_t AValue) {
  // The lowest integer has no positive counterpart, and its absolute value would overflow, so it
  // reads as the largest integer.
  return AImporter.TwipsToModelUnits(AValue == INT32_MIN ? INT32_MAX : std::abs(AValue));
}
void PosXHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  TdxRtfParagraphFrameInfo& frame = Frame(AImporter);
  // The raw number keeps its sign while FX gets only the distance: "posx-720" stores -720 here and
  // 720 twips in model units in FX. The flag tells a position of 0 given by the file from none at
  // all.
  frame.FHorizontalPosition = AValue;
  frame.FX = AbsTwipsToModelUnits(AImporter, AValue);
  frame.FHasX = true;
}
void PosYHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  TdxRtfParagraphFrameInfo& frame = Frame(AImporter);
  frame.FVerticalPosition = AValue;
  frame.FY = AbsTwipsToModelUnits(AImporter, AValue);
  frame.FHasY = true;
}
// "posnegx" and "posnegy" take a frame left of or above its anchor: the distance keeps its sign.
void PosNegXHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  TdxRtfParagraphFrameInfo& frame = Frame(AImporter);
  frame.FHorizontalPosition = AValue;
  frame.FX = AImporter.TwipsToModelUnits(AValue);
  frame.FHasX = true;
}
void PosNegYHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  TdxRtfParagraphFrameInfo& frame = Frame(AImporter);
  frame.FVerticalPosition = AValue;
  frame.FY = AImporter.TwipsToModelUnits(AValue);
  frame.FHasY = true;
}
void FrameWidthHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  TdxRtfParagraphFrameInfo& frame = Frame(AImporter);
  frame.FWidth = AbsTwipsToModelUnits(AImporter, AValue);
  frame.FHasWidth = true;
}
void FrameHeightHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  TdxRtfParagraphFrameInfo& frame = Frame(AImporter);
  frame.FHeight = AbsTwipsToModelUnits(AImporter, AValue);
  frame.FHasHeight = true;
  // The sign carries the height rule: "absh-400" is exactly 400 twips, "absh400" at least 400. A
  // height of 0 leaves the rule and its flag as they were.
  if (AValue < 0) frame.FHorizontalRule = TdxRtfFrameHorizontalRule::Exact;
  if (AValue > 0) frame.FHorizontalRule = TdxRtfFrameHorizontalRule::AtLeast;
  if (AValue != 0) frame.FHasHorizontalRule = true;
}
template <TdxRtfFrameHorizontalPositionType Type>
void FrameHorizontalTypeHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  Frame(AImporter).FHorizontalPositionType = Type;
  // The flag separates a type named by the file from the field's initial value; the wrap and
  // vertical handlers do the same.
  Frame(AImporter).FHasHorizontalPositionType = true;
}
template <TdxRtfFrameVerticalPositionType Type>
void FrameVerticalTypeHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  Frame(AImporter).FVerticalPositionType = Type;
  Frame(AImporter).FHasVerticalPositionType = true;
}
template <TdxRtfFrameTextWrapType Type>
void FrameWrapHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  Frame(AImporter).FTextWrapType = Type;
  Frame(AImporter).FHasTextWrapType = true;
}

// --- tabs -----------------------------------------------------------------------------------

template <TdxRichEditTabAlignmentType Type>
void TabAlignmentHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // Alignment and leader come before the position in RTF, so they wait in the paragraph state
  // until "tx" builds the tab from them.
  Para(AImporter).FTabAlignment = Type;
}
template <TdxRichEditTabLeaderType Type>
void TabLeaderHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  Para(AImporter).FTabLeader = Type;
}
void TabPositionHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  TPara& para = Para(AImporter);
  if (AHas)
    para.FTabs.Add(TdxTabInfo(AImporter.TwipsToModelUnits(AValue), para.FTabAlignment, para.FTabLeader));
  // Each "tx" uses up the pending values, even one without a number, which adds no tab. In "tqr",
  // "tx2000", "tx4000" the first tab is right-aligned and the second left-aligned.
  para.FTabAlignment = TdxRichEditTabAlignmentType::Left;
  para.FTabLeader = TdxRichEditTabLeaderType::None;
}
void TabBarHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // A bar tab adds no stop to the list. Its pending alignment and leader are dropped, so that they
  // do not pass to the next "tx".
  Para(AImporter).FTabAlignment = TdxRichEditTabAlignmentType::Left;
  Para(AImporter).FTabLeader = TdxRichEditTabLeaderType::None;
}

// --- symbols and lists ----------------------------------------------------------------------

template <Char Ch>
void SpecialCharHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // The character is already Unicode, so it must not go through the code page of the surrounding
  // text.
  AImporter.ParseCharWithoutDecoding(Ch);
}
// The importer options offer no line-break substitute yet: a line break stays a line break.
void LineHandler(TdxRtfImporter& AImporter, int32_t, bool) { AImporter.ParseCharWithoutDecoding(0x000B); }
void SkipGroupHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // The new destination takes over the current group, so the rest of that group gives the document
  // no text.
  AImporter.SetDestination(std::make_unique<TdxSkipDestination>(&AImporter));
}
void ListLevelHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  // Part of the paragraph state, so "pard" puts the level back to its initial value.
  Para(AImporter).FListLevelIndex = AValue;
}

}  // namespace

// The keyword handler and callers outside this file share this one path, so a reset asked for by
// code gives the same result as "plain"; the next function does this for "pard".
void ResetRtfCharacterFormatting(TdxRtfImporter& AImporter) { PlainHandlerBody(AImporter); }
void ResetRtfParagraphFormatting(TdxRtfImporter& AImporter) { ResetParagraphHandlerBody(AImporter); }

void AddCharacterKeywords(TdxKeywordTranslatorTable& ATable) {
  using U = TdxRichEditUnderlineType;
  ATable.Add("plain", PlainHandler);
  ATable.Add("b", BoldHandler);
  ATable.Add("i", ItalicHandler);
  ATable.Add("v", HiddenHandler);
  ATable.Add("noproof", NoProofHandler);
  ATable.Add("caps", CapsHandler);
  ATable.Add("strike", StrikeHandler<TdxRichEditStrikeoutType::Single>);
  ATable.Add("striked", StrikeHandler<TdxRichEditStrikeoutType::Double>);
  ATable.Add("sub", ScriptHandler<TdxCharacterFormattingScript::Subscript>);
  ATable.Add("super", ScriptHandler<TdxCharacterFormattingScript::Superscript>);
  ATable.Add("nosupersub", NoSuperSubHandler);
  ATable.Add("ul", UnderlineHandler<U::Single>);
  ATable.Add("uld", UnderlineHandler<U::Dotted>);
  ATable.Add("uldash", UnderlineHandler<U::Dashed>);
  ATable.Add("uldashd", UnderlineHandler<U::DashDotted>);
  ATable.Add("uldashdd", UnderlineHandler<U::DashDotDotted>);
  ATable.Add("uldb", UnderlineHandler<U::Double>);
  ATable.Add("ulhwave", UnderlineHandler<U::HeavyWave>);
  ATable.Add("ulldash", UnderlineHandler<U::LongDashed>);
  ATable.Add("ulth", UnderlineHandler<U::ThickSingle>);
  ATable.Add("ulthd", UnderlineHandler<U::ThickDotted>);
  ATable.Add("ulthdash", UnderlineHandler<U::ThickDashed>);
  ATable.Add("ulthdashd", UnderlineHandler<U::ThickDashDotted>);
  ATable.Add("ulthdashdd", UnderlineHandler<U::ThickDashDotDotted>);
  ATable.Add("ulthldash", UnderlineHandler<U::ThickLongDashed>);
  ATable.Add("ululdbwave", UnderlineHandler<U::DoubleWave>);
  ATable.Add("ulwave", UnderlineHandler<U::Wave>);
  ATable.Add("ulnone", UnderlineNoneHandler);
  ATable.Add("ulw", UnderlineWordsHandler);
  ATable.Add("ulc", UnderlineColorHandler);
  ATable.Add("cf", ForeColorHandler);
  ATable.Add("cb", BackColorHandler);
  // The model has one background color for text, so "cb", "highlight" and "chcbpat" write the same
  // property and the last one read wins.
  ATable.Add("highlight", BackColorHandler);
  ATable.Add("chcbpat", BackColorHandler);
  ATable.Add("fs", FontSizeHandler);
  ATable.Add("f", FontHandler);
  ATable.Add("af", AssociatedFontHandler);
  ATable.Add("dbch", FontTypeHandler<TdxRtfFontType::DoubleByteCharactersFont>);
  ATable.Add("loch", FontTypeHandler<TdxRtfFontType::LowAnsiCharactersFont>);
  ATable.Add("hich", FontTypeHandler<TdxRtfFontType::HighAnsiCharactersFont>);
  ATable.Add("lang", LanguageHandler);
  ATable.Add("langfe", LanguageHandler);
  ATable.Add("langnp", IgnoredHandler);
  ATable.Add("langfenp", IgnoredHandler);
}

void AddParagraphKeywords(TdxKeywordTranslatorTable& ATable) {
  using A = TdxRichEditParagraphAlignment;
  using H = TdxRtfFrameHorizontalPositionType;
  using V = TdxRtfFrameVerticalPositionType;
  using W = TdxRtfFrameTextWrapType;
  using TA = TdxRichEditTabAlignmentType;
  using TL = TdxRichEditTabLeaderType;
  ATable.Add("par", ParagraphHandler);
  ATable.Add("pard", ResetParagraphHandler);
  ATable.Add("yts", TableStyleHandler);
  ATable.Add("ql", AlignmentHandler<A::Left>);
  ATable.Add("qc", AlignmentHandler<A::Center>);
  ATable.Add("qr", AlignmentHandler<A::Right>);
  ATable.Add("qj", AlignmentHandler<A::Justify>);
  // Distributed text has no alignment of its own here and reads as justified.
  ATable.Add("qd", AlignmentHandler<A::Justify>);
  ATable.Add("li", LeftIndentHandler);
  // "li" and "lin" set the same indent, as do "ri" and "rin". Writers often give both, and the
  // later one decides.
  ATable.Add("lin", LeftIndentHandler);
  ATable.Add("ri", RightIndentHandler);
  ATable.Add("rin", RightIndentHandler);
  ATable.Add("fi", FirstIndentHandler);
  ATable.Add("sb", SpacingBeforeHandler);
  ATable.Add("sa", SpacingAfterHandler);
  ATable.Add("sbauto", BeforeAutoSpacingHandler);
  ATable.Add("saauto", AfterAutoSpacingHandler);
  ATable.Add("sl", LineSpacingHandler);
  ATable.Add("slmult", LineSpacingMultiplierHandler);
  ATable.Add("contextualspace", ContextualSpacingHandler);
  ATable.Add("keepn", KeepWithNextHandler);
  ATable.Add("keep", KeepLinesHandler);
  ATable.Add("pagebb", PageBreakBeforeHandler);
  ATable.Add("hyphpar", HyphenationHandler);
  ATable.Add("noline", NoLineNumbersHandler);
  ATable.Add("widctlpar", WidowOrphanHandler<true>);
  ATable.Add("nowidctlpar", WidowOrphanHandler<false>);
  ATable.Add("outlinelevel", OutlineLevelHandler);
  ATable.Add("cbpat", ParagraphBackColorHandler);
  ATable.Add("brdrt", BorderSelectHandler<TSide::Top>);
  ATable.Add("brdrb", BorderSelectHandler<TSide::Bottom>);
  ATable.Add("brdrl", BorderSelectHandler<TSide::Left>);
  ATable.Add("brdrr", BorderSelectHandler<TSide::Right>);
  // Kept in a function of its own so that another keyword table can take the same border
  // descriptions.
  AddBorderDescriptionKeywords(ATable);
  ATable.Add("posx", PosXHandler);
  ATable.Add("posy", PosYHandler);
  ATable.Add("posnegx", PosNegXHandler);
  ATable.Add("posnegy", PosNegYHandler);
  ATable.Add("absw", FrameWidthHandler);
  ATable.Add("absh", FrameHeightHandler);
  ATable.Add("phmrg", FrameHorizontalTypeHandler<H::Margin>);
  ATable.Add("phpg", FrameHorizontalTypeHandler<H::Page>);
  ATable.Add("phcol", FrameHorizontalTypeHandler<H::Column>);
  ATable.Add("pvmrg", FrameVerticalTypeHandler<V::Margin>);
  ATable.Add("pvpg", FrameVerticalTypeHandler<V::Page>);
  ATable.Add("pvpara", FrameVerticalTypeHandler<V::Paragraph>);
  ATable.Add("nowrap", FrameWrapHandler<W::NotBeside>);
  ATable.Add("overlay", FrameWrapHandler<W::None>);
  ATable.Add("wraparound", FrameWrapHandler<W::Around>);
  ATable.Add("wraptight", FrameWrapHandler<W::Tight>);
  ATable.Add("wrapthrough", FrameWrapHandler<W::Through>);
  // Does nothing at all, so unlike the other wrap keywords it creates no frame.
  ATable.Add("wrapdefault", IgnoredHandler);
  ATable.Add("tqr", TabAlignmentHandler<TA::Right>);
  ATable.Add("tqc", TabAlignmentHandler<TA::Center>);
  ATable.Add("tqdec", TabAlignmentHandler<TA::Decimal>);
  ATable.Add("tldot", TabLeaderHandler<TL::Dots>);
  ATable.Add("tlmdot", TabLeaderHandler<TL::MiddleDots>);
  ATable.Add("tlhyph", TabLeaderHandler<TL::Hyphens>);
  ATable.Add("tlul", TabLeaderHandler<TL::Underline>);
  ATable.Add("tlth", TabLeaderHandler<TL::ThickLine>);
  ATable.Add("tleq", TabLeaderHandler<TL::EqualSign>);
  ATable.Add("tx", TabPositionHandler);
  ATable.Add("tb", TabBarHandler);
}

void AddSymbolAndListKeywords(TdxKeywordTranslatorTable& ATable) {
  ATable.Add("u", TdxRtfSharedHandlers::UnicodeKeywordHandler);
  ATable.Add("uc", TdxRtfSharedHandlers::UnicodeCountKeywordHandler);
  ATable.Add("tab", SpecialCharHandler<u'\t'>);
  ATable.Add("line", LineHandler);
  ATable.Add("emdash", SpecialCharHandler<0x2014>);
  ATable.Add("endash", SpecialCharHandler<0x2013>);
  ATable.Add("lquote", SpecialCharHandler<0x2018>);
  ATable.Add("rquote", SpecialCharHandler<0x2019>);
  ATable.Add("ldblquote", SpecialCharHandler<0x201C>);
  ATable.Add("rdblquote", SpecialCharHandler<0x201D>);
  ATable.Add("bullet", SpecialCharHandler<0x2022>);
  ATable.Add("emspace", SpecialCharHandler<0x2003>);
  ATable.Add("enspace", SpecialCharHandler<0x2002>);
  ATable.Add("qmspace", SpecialCharHandler<0x2005>);
  // The picture group inside "shppict" is read as if it stood alone. "nonshppict" repeats that
  // picture for older readers, so it is skipped to keep the picture from appearing twice.
  ATable.Add("shppict", IgnoredHandler);
  ATable.Add("nonshppict", SkipGroupHandler);
  // "listtext" and "pntext" hold the list number as plain text for readers without lists. Read as
  // content, it would become part of the paragraph.
  ATable.Add("listtext", SkipGroupHandler);
  ATable.Add("pntext", SkipGroupHandler);
  ATable.Add("ilvl", ListLevelHandler);
}

// These keywords only describe a border. They need a side chosen before them, by a paragraph
// keyword such as "brdrt" or by a table keyword, and do nothing without one.
void AddBorderDescriptionKeywords(TdxKeywordTranslatorTable& ATable) {
  ATable.Add("brdrnil", BorderNilHandler);
  ATable.Add("brdrw", BorderWidthHandler);
  ATable.Add("brdrcf", BorderColorHandler);
  ATable.Add("brdrframe", BorderFrameHandler);
  ATable.Add("brdrsh", BorderShadowHandler);
  ATable.Add("brsp", BorderSpaceHandler);
  ATable.Add("brdrth", BorderThickHandler);
  ATable.Add("brdrhair", BorderHairHandler);
  ATable.Add("brdrart", BorderArtHandler);
  {
    using B = TdxBorderLineStyle;
    ATable.Add("brdrnone", BorderStyleHandler<B::None>);
    ATable.Add("brdrs", BorderStyleHandler<B::Single>);
    ATable.Add("brdrdb", BorderStyleHandler<B::Double>);
    ATable.Add("brdrdot", BorderStyleHandler<B::Dotted>);
    ATable.Add("brdrdash", BorderStyleHandler<B::Dashed>);
    ATable.Add("brdrdashsm", BorderStyleHandler<B::DashSmallGap>);
    ATable.Add("brdrdashd", BorderStyleHandler<B::DotDash>);
    // Two spellings of the dash-dot border lead to the same style, and so do the two of the
    // dash-dot-dot border below.
    ATable.Add("brdrdashdot", BorderStyleHandler<B::DotDash>);
    ATable.Add("brdrdashdd", BorderStyleHandler<B::DotDotDash>);
    ATable.Add("brdrdashdotdot", BorderStyleHandler<B::DotDotDash>);
    ATable.Add("brdrtriple", BorderStyleHandler<B::Triple>);
    ATable.Add("brdroutset", BorderStyleHandler<B::Outset>);
    ATable.Add("brdrinset", BorderStyleHandler<B::Inset>);
    ATable.Add("brdrtnthsg", BorderStyleHandler<B::ThickThinSmallGap>);
    ATable.Add("brdrthtnsg", BorderStyleHandler<B::ThinThickSmallGap>);
    ATable.Add("brdrtnthtnsg", BorderStyleHandler<B::ThinThickThinSmallGap>);
    ATable.Add("brdrtnthmg", BorderStyleHandler<B::ThickThinMediumGap>);
    ATable.Add("brdrthtnmg", BorderStyleHandler<B::ThinThickMediumGap>);
    ATable.Add("brdrtnthtnmg", BorderStyleHandler<B::ThinThickThinMediumGap>);
    ATable.Add("brdrtnthlg", BorderStyleHandler<B::ThickThinLargeGap>);
    ATable.Add("brdrthtnlg", BorderStyleHandler<B::ThinThickLargeGap>);
    ATable.Add("brdrtnthtnlg", BorderStyleHandler<B::ThinThickThinLargeGap>);
    ATable.Add("brdrwavy", BorderStyleHandler<B::Wave>);
    ATable.Add("brdrwavydb", BorderStyleHandler<B::DoubleWave>);
    ATable.Add("brdrdashdotstr", BorderStyleHandler<B::DashDotStroked>);
    ATable.Add("brdremboss", BorderStyleHandler<B::ThreeDEmboss>);
    ATable.Add("brdrengrave", BorderStyleHandler<B::ThreeDEngrave>);
  }
}

TdxAlphaColor RtfColorById(TdxRtfImporter& AImporter, int32_t AIndex) {
  // An index outside the table is left to the color table to answer. BorderColorHandler checks the
  // range first, because there such an index must change nothing.
  return AImporter.DocumentProperties().FColors.GetRtfColorById(AIndex);
}
