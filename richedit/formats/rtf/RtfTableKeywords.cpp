/*
 * Turns RTF table keywords into values and events for the table reader of the importer's current
 * destination, and maps shading and art border numbers to model values and back. The Append
 * functions register the handlers; a handler that needs the reader looks it up afresh and does
 * nothing if the destination has none. Property keywords write into the reader's current table,
 * row or cell properties, while cell, row and boundary keywords report events to the reader, so
 * the order of keywords in the file matters. Borders take two steps: one keyword selects a slot in
 * the reader, and the description keywords then change that slot through
 * ChangeProcessedTableBorder.
 */
#include "richedit/formats/rtf/RtfTableKeywords.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "platform/core/Math.h"
#include "richedit/formats/rtf/DefaultDestination.h"
#include "richedit/formats/rtf/RtfDestinationBase.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/formats/rtf/RtfPieceTableKeywords.h"
#include "richedit/formats/rtf/RtfTableReader.h"
#include "richedit/model/formatting/DocumentValueLimits.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using TSides = TdxRtfSides;

// The reader's objects through the importer; handlers of a destination without a reader do
// nothing.
TdxRtfTableReader* Reader(TdxRtfImporter& AImporter) { return CurrentTableReader(AImporter); }

// The action gets the reader's own object by reference, so what it writes stays in the reader;
// without a reader the action does not run at all. WithRow and WithCell work the same way on the
// row's and the cell's properties.
template <typename TAction>
void WithTable(TdxRtfImporter& AImporter, TAction AAction) {
  if (TdxRtfTableReader* reader = Reader(AImporter)) AAction(reader->TableProperties());
}
template <typename TAction>
void WithRow(TdxRtfImporter& AImporter, TAction AAction) {
  if (TdxRtfTableReader* reader = Reader(AImporter)) AAction(reader->RowProperties());
}
template <typename TAction>
void WithCell(TdxRtfImporter& AImporter, TAction AAction) {
  if (TdxRtfTableReader* reader = Reader(AImporter)) AAction(reader->CellProperties());
}

// Maps the number of the width type keywords. The type decides how the separately stored value is
// read: with type 2 a value of 2500 is 50 percent, as 50 units make one percent. Codes outside 1
// to 3, 0 and negative ones included, give Nil.
TdxWidthUnitType WidthType(int32_t AValue) {
  switch (AValue) {
    case 1:
      return TdxWidthUnitType::Auto;
    case 2:
      return TdxWidthUnitType::FiftiethsOfPercent;
    case 3:
      return TdxWidthUnitType::ModelUnits;
    default:
      return TdxWidthUnitType::Nil;
  }
}
// Only 0 and 3 name a margin unit; other codes leave the unit as it is.
void SetMarginType(TdxRtfWidthUnit& AUnit, int32_t AValue) {
  if (AValue == 3)
    AUnit.SetType(TdxWidthUnitType::ModelUnits);
  else if (AValue == 0)
    AUnit.SetType(TdxWidthUnitType::Nil);
}
// A keyword without a number switches on, as does one with a number other than 0: "trhdr" and
// "trhdr1" give true, "trhdr0" gives false. The callers act on true alone, so a 0 leaves the
// property as it stands and does not store the opposite.
bool Toggle(int32_t AValue, bool AHas) { return !AHas || AValue != 0; }
// False when the keyword has no number or the number is at or past the count of colours read so
// far; the callers then leave the cell's colour as it is.
bool ColorInRange(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  return AHas && AValue < AImporter.DocumentProperties().FColors.Count();
}
// The absolute value of INT32_MIN does not fit an int32_t and std::abs of it is undefined, so the
// largest int32_t stands in for it before the conversion to model units.
int32_t AbsTwips(TdxRtfImporter& AImporter, int32_t AValue) {
  return AImporter.TwipsToModelUnits(AValue == INT32_MIN ? INT32_MAX : std::abs(AValue));
}

// --- family 1: structure --------------------------------------------------------------------

TdxDefaultDestination* Body(TdxRtfImporter& AImporter) {
  // Null when the current destination is not the document body or a class derived from it; the
  // callers check for that.
  return dynamic_cast<TdxDefaultDestination*>(AImporter.Destination());
}
// The last paragraph of the collected content is the one still being filled. An empty list gives
// -1.
int32_t OpenParagraphIndex(TdxDefaultDestination& ABody) {
  return static_cast<int32_t>(ABody.Content().Paragraphs().size()) - 1;
}

// Marks the paragraph formatting at the current position; the number is ignored, so "intbl0" marks
// it too.
void InTableHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.Position().ParagraphFormattingInfo().FInTableParagraph = true;
}
// A depth beyond the reader's limit counts as the limit.
void NestingLevelHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // A missing or negative depth leaves the level as it was.
  if (AHas && AValue >= 0)
    AImporter.Position().ParagraphFormattingInfo().FNestingLevel =
        std::min(AValue, TdxRtfTableReader::MaxNestingLevel);
}
// Ends a cell of the innermost nested table ("nestcell") or of the outer one ("cell"). Both need
// the body, for the paragraph index, and the reader; if either is missing the keyword has no
// effect.
template <bool Nested>
void CellHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  TdxDefaultDestination* body = Body(AImporter);
  TdxRtfTableReader* reader = Reader(AImporter);
  if (body == nullptr || reader == nullptr) return;
  // Flushed before the paragraph index is taken and the cell reported, so that whatever the
  // decoder still delivers belongs to the cell being closed and not to the next one.
  AImporter.FlushDecoder();
  const TdxRtfParagraphFormattingInfo& formatting = AImporter.Position().ParagraphFormattingInfo();
  if (Nested)
    reader->OnEndNestedCell(OpenParagraphIndex(*body), formatting);
  else
    reader->OnEndCell(OpenParagraphIndex(*body), formatting);
  // The next paragraph is opened after the reader has been given the index. Done earlier,
  // OpenParagraphIndex would name the new paragraph and the cell would end one paragraph too late.
  body->InsertParagraph(false);
}
// What a row without boundaries shares among its cells: the section's page less its side
// margins, in twips (the format's default page of 12,240 twips when the file gives none).
int32_t TextWidthTwips(TdxRtfImporter& AImporter) {
  // With the default page and side margins of 1,440 twips each the result is 12,240 - 1,440 -
  // 1,440 = 9,360. Margins wider than the page give a negative result, which is passed on as it
  // is.
  const TdxRtfSectionFormattingInfo& section = AImporter.DocumentProperties().FSectionProperties;
  const TdxDocumentModelUnitConverter* converter = AImporter.UnitConverter();
  // Without a converter the section's numbers are taken to be twips already.
  const auto twips = [&](int32_t AValue) -> int64_t {
    return converter != nullptr ? converter->ModelUnitsToTwips(AValue) : AValue;
  };
  // Kept in 64 bits, so the subtraction below cannot overflow; the result is then clamped to the
  // int32_t range.
  const int64_t page = section.FPage.Width() > 0 ? twips(section.FPage.Width()) : 12240;
  return platform::SaturateToInt32(page - twips(section.FMargins.Left()) - twips(section.FMargins.Right()));
}
// Unlike the end of a cell, the end of a row opens no paragraph. The text width is worked out anew
// at each row end, so it follows the section properties as they stand at that point in the file.
void RowHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.FlushDecoder();
  if (TdxRtfTableReader* reader = Reader(AImporter)) reader->OnEndRow(TextWidthTwips(AImporter));
}
void NestedRowHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.FlushDecoder();
  if (TdxRtfTableReader* reader = Reader(AImporter)) reader->OnEndNestedRow(TextWidthTwips(AImporter));
}
// Tells the reader that the row properties which follow describe a nested row. No text is flushed
// here, as the keyword ends neither a cell nor a row.
void NestedTablePropertiesHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  if (TdxRtfTableReader* reader = Reader(AImporter)) reader->OnStartNestedTableProperties();
}

// The group of "nonesttables": what older readers show instead of nested tables. Its text is
// dropped; a "par" in it hands the rest of the group back to the body.
class TdxRtfSkipNestedTableDestination : public TdxRichEditRtfDestinationBase {
 public:
  // Holds on to the body's content without adding to it, so that a body created later in the group
  // can carry on in the same document.
  TdxRtfSkipNestedTableDestination(TdxRtfImporter* AImporter,
                                   std::shared_ptr<TdxRtfCollectedContent> AContent)
      : TdxRichEditRtfDestinationBase(AImporter), FContent(std::move(AContent)) {}
  // The clone shares the content and does not copy it, so nested groups skip their text in the
  // same way and can still hand over to the body.
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override {
    return std::make_unique<TdxRtfSkipNestedTableDestination>(Importer(), FContent);
  }

 protected:
  // Characters are swallowed here, which is what keeps the substitute text out of the document.
  void ProcessControlCharCore(Char) override {}
  // Returns true for the keywords it ignores as well, so they count as handled. Only "par" and
  // "bin" have an effect.
  bool ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue, bool AHasParameter) override {
    if (AKeyword == "par") {
      // The new body is built from FContent before the destination is switched, and no member is
      // used after the switch, because the importer may by then have released this object.
      Importer()->SetDestination(std::make_unique<TdxDefaultDestination>(Importer(), FContent));
      return true;
    }
    // Binary data still has to be read past.
    if (AKeyword == "bin")
      return TdxRichEditRtfDestinationBase::ProcessKeywordCore(AKeyword, AParameterValue, AHasParameter);
    return true;
  }

 private:
  // Shared with the body that was current when the group was met; see NoNestedTablesHandler.
  std::shared_ptr<TdxRtfCollectedContent> FContent;
};

// Takes effect only while the body is the current destination, since the skipping destination
// needs the body's content to hand back to. The content is fetched before SetDestination replaces
// the body.
void NoNestedTablesHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  if (TdxDefaultDestination* body = Body(AImporter))
    AImporter.SetDestination(
        std::make_unique<TdxRtfSkipNestedTableDestination>(&AImporter, body->SharedContent()));
}

// --- family 2 and 3: row definition, boundaries, merging ------------------------------------

void RowDefaultsHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // Serves both "trowd" and "tsrowd", so a row in the text and a table style start from the same
  // defaults.
  if (TdxRtfTableReader* reader = Reader(AImporter)) reader->OnTableRowDefaults();
}
// The file's number is kept: the style sheet's table styles reach the document only after the
// whole file is read, and the number is resolved there (an unknown one gives the default style).
void TableStyleIndexHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  WithTable(AImporter, [AValue](TdxRtfTableProperties& ATable) { ATable.FTableStyleIndex = AValue; });
}
// In RTF the keywords of a cell come before its "cellx", so the properties gathered through
// WithCell up to here belong to the cell whose right boundary this number gives. The number goes
// to the reader as read, without conversion.
void CellxHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  if (TdxRtfTableReader* reader = Reader(AImporter)) reader->OnCellxProperty(AValue);
}
// Starts a merged range unless the cell already has a merging state. With "clmrg" and "clmgf" on
// one cell the result is Continue in either order: this handler leaves a Continue alone, and
// MergeHandler overwrites a Restart.
void MergeFirstHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  WithCell(AImporter, [](TdxRtfTableCellProperties& ACell) {
    if (ACell.FHorizontalMerging == TdxMergingState::None)
      ACell.FHorizontalMerging = TdxMergingState::Restart;
  });
}
void MergeHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  WithCell(AImporter,
           [](TdxRtfTableCellProperties& ACell) { ACell.FHorizontalMerging = TdxMergingState::Continue; });
}
// There is no guard as in MergeFirstHandler: of "clvmgf" and "clvmrg" on one cell, the later one
// counts.
template <TdxMergingState State>
void VerticalMergeHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  WithCell(AImporter, [](TdxRtfTableCellProperties& ACell) { ACell.FVerticalMerging = State; });
}

// --- family 4: widths and indent -------------------------------------------------------------

void CellWidthHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // The number is stored unconverted. Whether it means twips or fiftieths of a percent depends on
  // the type keyword, which is separate and may come before or after this one. Negative widths are
  // ignored.
  if (AHas && AValue >= 0)
    WithCell(AImporter, [&](TdxRtfTableCellProperties& A) { A.FPreferredWidth.SetValue(AValue); });
}
// Without a number the type stays as it is, whereas an unknown number sets it to Nil.
void CellWidthTypeHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (AHas)
    WithCell(AImporter, [&](TdxRtfTableCellProperties& A) { A.FPreferredWidth.SetType(WidthType(AValue)); });
}
void TableWidthHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (AHas && AValue >= 0)
    WithTable(AImporter, [&](TdxRtfTableProperties& A) { A.FPreferredWidth.SetValue(AValue); });
}
void TableWidthTypeHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  WithTable(AImporter, [&](TdxRtfTableProperties& A) { A.FPreferredWidth.SetType(WidthType(AValue)); });
}
// Before picks the field: true for the "B" keywords, the space before the row's first cell, and
// false for the "A" keywords, the space after its last. As with cell widths, the value is kept as
// read and its type arrives separately.
template <bool Before>
void RowWidthHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (AHas && AValue >= 0)
    WithRow(AImporter,
            [&](TdxRtfTableRowProperties& A) { (Before ? A.FWidthBefore : A.FWidthAfter).SetValue(AValue); });
}
template <bool Before>
void RowWidthTypeHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  WithRow(AImporter, [&](TdxRtfTableRowProperties& A) {
    (Before ? A.FWidthBefore : A.FWidthAfter).SetType(WidthType(AValue));
  });
}
// Unlike the widths, an indent may be negative, which moves the table out to the left of the text
// edge.
void TableIndentHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (AHas) WithTable(AImporter, [&](TdxRtfTableProperties& A) { A.FTableIndent.SetValue(AValue); });
}
// Goes through WidthType and so accepts all its codes, while SetMarginType, used for paddings and
// spacing, knows just two.
void TableIndentTypeHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (AHas)
    WithTable(AImporter, [&](TdxRtfTableProperties& A) { A.FTableIndent.SetType(WidthType(AValue)); });
}

// --- family 5: row layout -------------------------------------------------------------------

void RowLeftHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  // FUseLeft tells an explicit "trleft0" from a row that has no left offset of its own. The offset
  // may be negative and is kept as read.
  WithRow(AImporter, [&](TdxRtfTableRowProperties& A) {
    A.FLeft = AValue;
    A.FUseLeft = true;
  });
}
void HalfSpaceHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (AHas && AValue >= 0) WithTable(AImporter, [&](TdxRtfTableProperties& A) { A.SetHalfSpace(AValue); });
}
// The sign of the number carries the rule and its size the height: "trrh-400" is exactly 400
// twips, "trrh400" at least 400 twips, and "trrh0" an automatic height.
void RowHeightHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (!AHas) return;
  const int32_t height = AbsTwips(AImporter, AValue);
  WithRow(AImporter, [&](TdxRtfTableRowProperties& A) {
    A.FHeight.FValue = height;
    // The sign has to come from AValue, as the height has already lost it.
    A.FHeight.FType = AValue < 0   ? TdxHeightUnitType::Exact
                      : AValue > 0 ? TdxHeightUnitType::Minimum
                                   : TdxHeightUnitType::Auto;
    // Marks the height as given, so that "trrh0" differs from a row without the keyword.
    A.FHeight.FUse = true;
  });
}
// Sets the flag but does not clear it: "trhdr0" after "trhdr" leaves the row a header.
// KeepRowHandler follows the same rule.
void HeaderRowHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (Toggle(AValue, AHas)) WithRow(AImporter, [](TdxRtfTableRowProperties& A) { A.FHeader = true; });
}
void KeepRowHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (Toggle(AValue, AHas)) WithRow(AImporter, [](TdxRtfTableRowProperties& A) { A.FCantSplit = true; });
}
template <TdxRichEditTableRowAlignment Alignment>
void RowAlignmentHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  WithRow(AImporter, [](TdxRtfTableRowProperties& A) { A.FTableRowAlignment = Alignment; });
}
// 0 means fixed columns, 1 and -1 mean autofit. Another number is ignored altogether, so it does
// not mark the layout as given either.
void AutofitHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  if (AValue != 0 && AValue != 1 && AValue != -1) return;
  WithTable(AImporter, [&](TdxRtfTableProperties& A) {
    A.FTableLayout = AValue == 0 ? TdxRichEditTableLayoutType::Fixed : TdxRichEditTableLayoutType::Autofit;
    A.FUseTableLayout = true;
  });
}

// --- family 6: margins and spacing ------------------------------------------------------------

// A cell's padding is at most 22 inches, as the DOCX reader bounds it and all a DOC file holds, so
// that a padding past it prints the same from each file.
template <int Side>
void CellMarginHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (AHas && AValue >= 0)
    WithCell(AImporter, [&](TdxRtfTableCellProperties& A) {
      // The bound applies to the number as read, whatever unit it turns out to have, since the
      // type keyword may come later.
      A.FCellMargins[Side].SetValue(TdxDocumentValueLimits::LengthTwips(AValue));
    });
}
// Sets the unit alone. A code other than 0 or 3 changes nothing here, while the same code on a
// width would go through WidthType.
template <int Side>
void CellMarginTypeHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (AHas)
    WithCell(AImporter, [&](TdxRtfTableCellProperties& A) { SetMarginType(A.FCellMargins[Side], AValue); });
}
// The table's default padding, kept apart from the cell's and under the same bound. Negative
// values are ignored.
template <int Side>
void TableMarginHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (AHas && AValue >= 0)
    WithTable(AImporter, [&](TdxRtfTableProperties& A) {
      A.FCellMargins[Side].SetValue(TdxDocumentValueLimits::LengthTwips(AValue));
    });
}
template <int Side>
void TableMarginTypeHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (AHas)
    WithTable(AImporter, [&](TdxRtfTableProperties& A) { SetMarginType(A.FCellMargins[Side], AValue); });
}
// The model has one spacing for the table, so the keywords of the four sides write the same field
// and the last one counts: "trspdl15" followed by "trspdr30" leaves 30.
void SpacingHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (AHas && AValue >= 0)
    WithTable(AImporter, [&](TdxRtfTableProperties& A) {
      A.FCellSpacing.SetValue(TdxDocumentValueLimits::LengthTwips(AValue));
    });
}
void SpacingTypeHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (AHas) WithTable(AImporter, [&](TdxRtfTableProperties& A) { SetMarginType(A.FCellSpacing, AValue); });
}

// --- family 7 and 8: cell settings and shading --------------------------------------------------

template <std::optional<bool> TdxRtfTableCellProperties::*Field>
void CellFlagHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // The fields are optional, so a cell that is silent stays distinct from one that sets the flag.
  // A 0 does not store false; it leaves the field as it is.
  if (Toggle(AValue, AHas)) WithCell(AImporter, [](TdxRtfTableCellProperties& A) { A.*Field = true; });
}
template <TdxVerticalAlignment Alignment>
void VerticalAlignmentHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  WithCell(AImporter, [](TdxRtfTableCellProperties& A) { A.FVerticalAlignment = Alignment; });
}
template <TdxTextDirection Direction>
void TextDirectionHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  WithCell(AImporter, [](TdxRtfTableCellProperties& A) { A.FTextDirection = Direction; });
}
// The number is turned into a colour at once, so the colour table must have been read by then. An
// RTF file has it in its header, before the rows.
void CellBackColorHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (!ColorInRange(AImporter, AValue, AHas)) return;
  const TdxAlphaColor color = RtfColorById(AImporter, AValue);
  WithCell(AImporter, [&](TdxRtfTableCellProperties& A) { A.FBackgroundColor = color; });
}
void CellForeColorHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (!ColorInRange(AImporter, AValue, AHas)) return;
  const TdxAlphaColor color = RtfColorById(AImporter, AValue);
  WithCell(AImporter, [&](TdxRtfTableCellProperties& A) { A.FForegroundColor = color; });
}
// The match is exact and not to the nearest step: "clshdng1250" gives Pct12, but "clshdng1200" is
// not in the table and gives Clear.
void CellShadingHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (AHas)
    WithCell(AImporter, [&](TdxRtfTableCellProperties& A) { A.FShading = GetShadingPattern(AValue); });
}

// --- family 9: floating tables -----------------------------------------------------------------

template <typename TAction>
void WithPosition(TdxRtfImporter& AImporter, TAction AAction) {
  // The position belongs to the row's properties, so the floating keywords go through the row,
  // whereas the overlap flag below is the table's.
  WithRow(AImporter, [&](TdxRtfTableRowProperties& A) { AAction(A.FFloatingPosition); });
}
// The keyword states the negative, hence false is stored. "tabsnoovrlp0" leaves the flag untouched
// and does not set it to true.
void NoOverlapHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (Toggle(AValue, AHas)) WithTable(AImporter, [](TdxRtfTableProperties& A) { A.FIsTableOverlap = false; });
}
// One handler serves the four distances, with the field given as a member pointer. These are plain
// twips with no type keyword, so they can be converted to model units right here.
template <int32_t TdxRtfFloatingPosition::*Field>
void FromTextHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (!AHas) return;
  const int32_t value = AImporter.TwipsToModelUnits(AValue);
  WithPosition(AImporter, [&](TdxRtfFloatingPosition& A) { A.*Field = value; });
}
template <TdxHorizontalAnchorTypes Anchor, bool Wrap>
void HorizontalAnchorHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  WithPosition(AImporter, [](TdxRtfFloatingPosition& A) {
    // An anchor registered with Wrap also makes the table float. The keywords "tphcol" and
    // "tpvmrg" are registered without it: they record their anchor but leave the wrapping as it
    // is.
    if (Wrap) A.FTextWrapping = TdxTextWrapping::Around;
    A.FHorizontalAnchor = Anchor;
  });
}
template <TdxVerticalAnchorTypes Anchor, bool Wrap>
void VerticalAnchorHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  WithPosition(AImporter, [](TdxRtfFloatingPosition& A) {
    if (Wrap) A.FTextWrapping = TdxTextWrapping::Around;
    A.FVerticalAnchor = Anchor;
  });
}
// Serves "tposx" and "tposnegx" on one field, and "tposy" and "tposnegy" on another, so the later
// of a pair counts. The sign is kept as read.
template <int32_t TdxRtfFloatingPosition::*Field>
void PositionHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (!AHas) return;
  const int32_t value = AImporter.TwipsToModelUnits(AValue);
  WithPosition(AImporter, [&](TdxRtfFloatingPosition& A) {
    A.*Field = value;
    // An offset of 0 is stored but does not make the table float by itself. The test uses the
    // file's number and not the converted one, so a tiny offset that rounds to 0 still counts.
    // Nothing here takes the wrapping back.
    if (AValue != 0) A.FTextWrapping = TdxTextWrapping::Around;
  });
}
// Records the alignment alone. Unlike an offset other than 0, it does not turn wrapping on;
// neither does VerticalAlignHandler.
template <TdxHorizontalAlignMode Mode>
void HorizontalAlignHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  WithPosition(AImporter, [](TdxRtfFloatingPosition& A) { A.FHorizontalAlign = Mode; });
}
template <TdxVerticalAlignMode Mode>
void VerticalAlignHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  WithPosition(AImporter, [](TdxRtfFloatingPosition& A) { A.FVerticalAlign = Mode; });
}

// --- family 10: look and banding ----------------------------------------------------------------

template <TdxRichEditTableLookType Flag>
void TableLookHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  WithTable(AImporter, [](TdxRtfTableProperties& A) {
    // Flags add up over several keywords. The set is created with the first of them, so a table
    // without any look keyword keeps an empty optional, which differs from a look with no flags.
    TdxRichEditTableLookTypes look = A.FTableLook.value_or(TdxRichEditTableLookTypes());
    look.Include(Flag);
    A.FTableLook = look;
  });
}
// The number of rows in one band of the table style; 0 is accepted, negative and missing numbers
// are ignored.
void RowBandSizeHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (AHas && AValue >= 0)
    WithTable(AImporter, [&](TdxRtfTableProperties& A) { A.FTableStyleRowBandSize = AValue; });
}
void ColumnBandSizeHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (AHas && AValue >= 0)
    WithTable(AImporter, [&](TdxRtfTableProperties& A) { A.FTableStyleColBandSize = AValue; });
}

// --- family 11: border selection ----------------------------------------------------------------

template <int Side>
void CellBorderHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // Selects the slot that the description keywords following in the file will change: after
  // "clbrdrt", a "brdrs" describes the cell's top border. The pointer leads into the reader's own
  // cell properties and is valid no longer than they are.
  if (TdxRtfTableReader* reader = Reader(AImporter))
    reader->SetProcessedBorder(&reader->CellProperties().FBorders[Side]);
}
// The same selection for the table's borders. There is one selected slot for cells and table
// together, so choosing one drops the other.
template <int Side>
void TableBorderHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  if (TdxRtfTableReader* reader = Reader(AImporter))
    reader->SetProcessedBorder(&reader->TableProperties().FBorders[Side]);
}
// Needs a border keyword before it; with no slot selected there is nothing to switch off.
void NoTableBorderHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  TdxRtfTableReader* reader = Reader(AImporter);
  if (reader == nullptr || reader->ProcessedBorder() == nullptr) return;
  reader->ProcessedBorder()->FStyle = TdxBorderLineStyle::None;
  // An explicit "no border" has to count as given, so that it differs from a border that was not
  // mentioned.
  reader->ProcessedBorder()->FUse = true;
  // Deselected so that description keywords after this one cannot bring the border back.
  reader->SetProcessedBorder(nullptr);
}

// The "brdrart" numbers whose art border is not the one at 26 + N.
constexpr std::pair<int32_t, TdxBorderLineStyle> ArtExceptions[] = {
    {90, TdxBorderLineStyle::MapPins},        {91, TdxBorderLineStyle::MapleLeaf},
    {92, TdxBorderLineStyle::MapleMuffins},   {109, TdxBorderLineStyle::PeopleWaving},
    {110, TdxBorderLineStyle::PeopleHats},    {114, TdxBorderLineStyle::PushPinNote2},
    {115, TdxBorderLineStyle::PushPinNote1},  {134, TdxBorderLineStyle::StarsTop},
    {135, TdxBorderLineStyle::Stars3d},       {136, TdxBorderLineStyle::StarsBlack},
    {137, TdxBorderLineStyle::StarsShadowed},
};

// Shading in hundredths of a percent, so 1250 is 12.5 percent and 3750 is 37.5, under the names
// Pct12 and Pct37. The table is searched by number on import and by pattern in GetShadingValue, so
// a number or pattern must not appear twice or the way back would change.
constexpr std::pair<int32_t, TdxShadingPattern> ShadingTable[] = {
    {0, TdxShadingPattern::Clear},     {500, TdxShadingPattern::Pct5},   {1000, TdxShadingPattern::Pct10},
    {1250, TdxShadingPattern::Pct12},  {1500, TdxShadingPattern::Pct15}, {2000, TdxShadingPattern::Pct20},
    {2500, TdxShadingPattern::Pct25},  {3000, TdxShadingPattern::Pct30}, {3500, TdxShadingPattern::Pct35},
    {3750, TdxShadingPattern::Pct37},  {4000, TdxShadingPattern::Pct40}, {4500, TdxShadingPattern::Pct45},
    {5000, TdxShadingPattern::Pct50},  {5500, TdxShadingPattern::Pct55}, {6000, TdxShadingPattern::Pct60},
    {6250, TdxShadingPattern::Pct62},  {6500, TdxShadingPattern::Pct65}, {7000, TdxShadingPattern::Pct70},
    {7500, TdxShadingPattern::Pct75},  {8000, TdxShadingPattern::Pct80}, {8500, TdxShadingPattern::Pct85},
    {8750, TdxShadingPattern::Pct87},  {9000, TdxShadingPattern::Pct90}, {9500, TdxShadingPattern::Pct95},
    {10000, TdxShadingPattern::Solid},
};

}  // namespace

// Asks whether the destination also implements the owner interface, a cross cast that gives null
// for other destinations. The reader belongs to the destination, so the pointer must not be kept
// beyond a change of destination.
TdxRtfTableReader* CurrentTableReader(TdxRtfImporter& AImporter) {
  auto* owner = dynamic_cast<IdxRtfTableReaderOwner*>(AImporter.Destination());
  return owner != nullptr ? &owner->TableReader() : nullptr;
}

// Numbers that are not in the table, negative ones included, give Clear.
TdxShadingPattern GetShadingPattern(int32_t AValue) {
  for (const auto& [value, pattern] : ShadingTable)
    if (value == AValue) return pattern;
  return TdxShadingPattern::Clear;
}

// The reverse of GetShadingPattern. A pattern missing from the table gives 0, the same number as
// Clear.
int32_t GetShadingValue(TdxShadingPattern APattern) {
  for (const auto& [value, pattern] : ShadingTable)
    if (pattern == APattern) return value;
  return 0;
}

// Art numbers run from 1 to 164; others give None. Exceptions are looked up first, as the general
// rule would give them a different style: 93 becomes ordinal 26 + 93 = 119, while 90 gives MapPins
// and not ordinal 116. The order of the enumeration is therefore part of this mapping, and a value
// inserted among the art styles would shift the borders after it.
TdxBorderLineStyle BorderArtToLineStyle(int32_t AValue) {
  if (AValue < 1 || AValue > 164) return TdxBorderLineStyle::None;
  for (const auto& [number, style] : ArtExceptions)
    if (number == AValue) return style;
  return static_cast<TdxBorderLineStyle>(26 + AValue);
}

// The reverse of BorderArtToLineStyle; 0 means that the style is not an art border.
int32_t LineStyleToBorderArt(TdxBorderLineStyle AStyle) {
  const auto ordinal = static_cast<int32_t>(AStyle);
  // Styles up to Inset are plain lines and have no art number.
  if (ordinal <= static_cast<int32_t>(TdxBorderLineStyle::Inset)) return 0;
  // Exceptions come first here too, so a style they name gets its listed number. For the rest the
  // loop below tries the numbers in turn: ordinal 119, if no exception names it, is found at 93.
  for (const auto& [number, style] : ArtExceptions)
    if (style == AStyle) return number;
  // The styles the exceptions take are given back by the number they displaced.
  for (int32_t n = 1; n <= 164; ++n)
    if (BorderArtToLineStyle(n) == AStyle) return n;
  return 0;
}

// Applies a change to the selected border. The slot is copied into a TdxBorderInfo, changed there
// and written back, so one description handler can work on paragraph and table borders alike. Does
// nothing when no border is selected.
void ChangeProcessedTableBorder(TdxRtfImporter& AImporter,
                                const std::function<void(TdxBorderInfo&)>& AChange) {
  TdxRtfTableReader* reader = CurrentTableReader(AImporter);
  if (reader == nullptr || reader->ProcessedBorder() == nullptr) return;
  TdxRtfBorderValue& slot = *reader->ProcessedBorder();
  // All six properties are carried over first, because a description keyword usually changes just
  // one: a width read after a style must not lose that style.
  TdxBorderInfo border;
  border.SetStyle(slot.FStyle);
  border.SetColor(slot.FColor);
  border.SetWidth(slot.FWidth);
  border.SetOffset(slot.FOffset);
  border.SetFrame(slot.FFrame);
  border.SetShadow(slot.FShadow);
  AChange(border);
  // Filled by position, so the values must keep the order of the fields in TdxRtfBorderValue. The
  // closing true marks the border as given, even if the change left its values as they were.
  slot = TdxRtfBorderValue{
      border.Style(), border.Color(), border.Width(), border.Offset(), border.Frame(), border.Shadow(), true};
}

// After this, description keywords no longer reach a table border until another border keyword
// selects one.
void ClearProcessedTableBorder(TdxRtfImporter& AImporter) {
  if (TdxRtfTableReader* reader = CurrentTableReader(AImporter)) reader->SetProcessedBorder(nullptr);
}

namespace {

// Keywords that act on the running text and its cells and rows. They are kept apart because
// AppendTablePropertiesKeywords offers the properties without them.
void AppendTableStructureKeywords(TdxKeywordTranslatorTable& ATable) {
  ATable.Add("intbl", InTableHandler);
  ATable.Add("row", RowHandler);
  ATable.Add("cell", CellHandler<false>);
  ATable.Add("nestcell", CellHandler<true>);
  ATable.Add("nestrow", NestedRowHandler);
  ATable.Add("nesttableprops", NestedTablePropertiesHandler);
  ATable.Add("nonesttables", NoNestedTablesHandler);
  ATable.Add("itap", NestingLevelHandler);
}

// Keywords that describe tables, rows and cells. Many come in pairs, "cl" or "tr" for a table in
// the text and "ts" for a table style, and share a handler, so both fill the same fields.
void AppendTablePropertiesKeywordsCore(TdxKeywordTranslatorTable& ATable) {
  using S = TSides;
  using RA = TdxRichEditTableRowAlignment;
  using VA = TdxVerticalAlignment;
  using TD = TdxTextDirection;
  using HA = TdxHorizontalAnchorTypes;
  using VAnchor = TdxVerticalAnchorTypes;
  using HM = TdxHorizontalAlignMode;
  using VM = TdxVerticalAlignMode;
  using L = TdxRichEditTableLookType;
  using P = TdxRtfFloatingPosition;
  using C = TdxRtfTableCellProperties;
  ATable.Add("trowd", RowDefaultsHandler);
  ATable.Add("tsrowd", RowDefaultsHandler);
  ATable.Add("ts", TableStyleIndexHandler);
  ATable.Add("cellx", CellxHandler);
  ATable.Add("clmgf", MergeFirstHandler);
  ATable.Add("clmrg", MergeHandler);
  ATable.Add("clvmgf", VerticalMergeHandler<TdxMergingState::Restart>);
  ATable.Add("clvmrg", VerticalMergeHandler<TdxMergingState::Continue>);
  ATable.Add("clwWidth", CellWidthHandler);
  ATable.Add("clftsWidth", CellWidthTypeHandler);
  ATable.Add("trwWidth", TableWidthHandler);
  ATable.Add("trftsWidth", TableWidthTypeHandler);
  ATable.Add("trwWidthB", RowWidthHandler<true>);
  ATable.Add("trftsWidthB", RowWidthTypeHandler<true>);
  ATable.Add("trwWidthA", RowWidthHandler<false>);
  ATable.Add("trftsWidthA", RowWidthTypeHandler<false>);
  ATable.Add("tblind", TableIndentHandler);
  ATable.Add("tblindtype", TableIndentTypeHandler);
  ATable.Add("trleft", RowLeftHandler);
  ATable.Add("trgaph", HalfSpaceHandler);
  ATable.Add("trrh", RowHeightHandler);
  ATable.Add("trhdr", HeaderRowHandler);
  ATable.Add("trkeep", KeepRowHandler);
  ATable.Add("trql", RowAlignmentHandler<RA::Left>);
  ATable.Add("trqc", RowAlignmentHandler<RA::Center>);
  ATable.Add("trqr", RowAlignmentHandler<RA::Right>);
  ATable.Add("trautofit", AutofitHandler);
  // The cell's "l" keywords write its top margin and the "t" keywords its left one.
  ATable.Add("clpadl", CellMarginHandler<S::Top>);
  ATable.Add("clpadt", CellMarginHandler<S::Left>);
  ATable.Add("clpadr", CellMarginHandler<S::Right>);
  ATable.Add("clpadb", CellMarginHandler<S::Bottom>);
  ATable.Add("clpadfl", CellMarginTypeHandler<S::Top>);
  ATable.Add("clpadft", CellMarginTypeHandler<S::Left>);
  ATable.Add("clpadfr", CellMarginTypeHandler<S::Right>);
  ATable.Add("clpadfb", CellMarginTypeHandler<S::Bottom>);
  // The table's padding keywords are not crossed over as the cell's are: "trpaddl" writes the left
  // margin and "trpaddt" the top one. The loop registers both prefixes with identical handlers.
  for (const char* prefix : {"trpadd", "tscellpadd"}) {
    const std::string p(prefix);
    ATable.Add(p + "l", TableMarginHandler<S::Left>);
    ATable.Add(p + "t", TableMarginHandler<S::Top>);
    ATable.Add(p + "r", TableMarginHandler<S::Right>);
    ATable.Add(p + "b", TableMarginHandler<S::Bottom>);
    ATable.Add(p + "fl", TableMarginTypeHandler<S::Left>);
    ATable.Add(p + "ft", TableMarginTypeHandler<S::Top>);
    ATable.Add(p + "fr", TableMarginTypeHandler<S::Right>);
    ATable.Add(p + "fb", TableMarginTypeHandler<S::Bottom>);
  }
  for (const char* side : {"l", "t", "r", "b"}) {
    ATable.Add(std::string("trspd") + side, SpacingHandler);
    ATable.Add(std::string("trspdf") + side, SpacingTypeHandler);
  }
  ATable.Add("clFitText", CellFlagHandler<&C::FFitText>);
  ATable.Add("clNoWrap", CellFlagHandler<&C::FNoWrap>);
  ATable.Add("tsnowrap", CellFlagHandler<&C::FNoWrap>);
  ATable.Add("clhidemark", CellFlagHandler<&C::FHideCellMark>);
  ATable.Add("clvertalt", VerticalAlignmentHandler<VA::Top>);
  ATable.Add("tsvertalt", VerticalAlignmentHandler<VA::Top>);
  ATable.Add("clvertalc", VerticalAlignmentHandler<VA::Center>);
  ATable.Add("tsvertalc", VerticalAlignmentHandler<VA::Center>);
  ATable.Add("clvertalb", VerticalAlignmentHandler<VA::Bottom>);
  ATable.Add("tsvertalb", VerticalAlignmentHandler<VA::Bottom>);
  ATable.Add("cltxlrtb", TextDirectionHandler<TD::LeftToRightTopToBottom>);
  ATable.Add("cltxtbrl", TextDirectionHandler<TD::TopToBottomRightToLeft>);
  ATable.Add("cltxbtlr", TextDirectionHandler<TD::BottomToTopLeftToRight>);
  ATable.Add("cltxlrtbv", TextDirectionHandler<TD::LeftToRightTopToBottomRotated>);
  ATable.Add("cltxtbrlv", TextDirectionHandler<TD::TopToBottomRightToLeftRotated>);
  ATable.Add("clcbpat", CellBackColorHandler);
  ATable.Add("clcbpatraw", CellBackColorHandler);
  ATable.Add("tscellcbpat", CellBackColorHandler);
  ATable.Add("clcfpat", CellForeColorHandler);
  ATable.Add("clcfpatraw", CellForeColorHandler);
  ATable.Add("clshdng", CellShadingHandler);
  ATable.Add("clshdngraw", CellShadingHandler);
  ATable.Add("tabsnoovrlp", NoOverlapHandler);
  ATable.Add("tdfrmtxtLeft", FromTextHandler<&P::FLeftFromText>);
  ATable.Add("tdfrmtxtRight", FromTextHandler<&P::FRightFromText>);
  ATable.Add("tdfrmtxtTop", FromTextHandler<&P::FTopFromText>);
  ATable.Add("tdfrmtxtBottom", FromTextHandler<&P::FBottomFromText>);
  ATable.Add("tphcol", HorizontalAnchorHandler<HA::Column, false>);
  ATable.Add("tphmrg", HorizontalAnchorHandler<HA::Margin, true>);
  ATable.Add("tphpg", HorizontalAnchorHandler<HA::Page, true>);
  ATable.Add("tpvmrg", VerticalAnchorHandler<VAnchor::Margin, false>);
  ATable.Add("tpvpara", VerticalAnchorHandler<VAnchor::Paragraph, true>);
  ATable.Add("tpvpg", VerticalAnchorHandler<VAnchor::Page, true>);
  ATable.Add("tposx", PositionHandler<&P::FTableHorizontalPosition>);
  ATable.Add("tposnegx", PositionHandler<&P::FTableHorizontalPosition>);
  ATable.Add("tposy", PositionHandler<&P::FTableVerticalPosition>);
  ATable.Add("tposnegy", PositionHandler<&P::FTableVerticalPosition>);
  ATable.Add("tposxc", HorizontalAlignHandler<HM::Center>);
  ATable.Add("tposxi", HorizontalAlignHandler<HM::Inside>);
  ATable.Add("tposxl", HorizontalAlignHandler<HM::Left>);
  ATable.Add("tposxo", HorizontalAlignHandler<HM::Outside>);
  ATable.Add("tposxr", HorizontalAlignHandler<HM::Right>);
  ATable.Add("tposyb", VerticalAlignHandler<VM::Bottom>);
  ATable.Add("tposyc", VerticalAlignHandler<VM::Center>);
  ATable.Add("tposyil", VerticalAlignHandler<VM::Inline>);
  ATable.Add("tposyin", VerticalAlignHandler<VM::Inside>);
  ATable.Add("tposyout", VerticalAlignHandler<VM::Outside>);
  ATable.Add("tposyt", VerticalAlignHandler<VM::Top>);
  ATable.Add("tbllkhdrrows", TableLookHandler<L::ApplyFirstRow>);
  ATable.Add("tbllklastrow", TableLookHandler<L::ApplyLastRow>);
  ATable.Add("tbllkhdrcols", TableLookHandler<L::ApplyFirstColumn>);
  ATable.Add("tbllklastcol", TableLookHandler<L::ApplyLastColumn>);
  // These two flags are negative: naming them switches the banding off, and leaving them out keeps
  // it.
  ATable.Add("tbllknorowband", TableLookHandler<L::DoNotApplyRowBanding>);
  ATable.Add("tbllknocolband", TableLookHandler<L::DoNotApplyColumnBanding>);
  // The "h" keyword counts rows, whose bands run horizontally, and the "v" keyword counts columns.
  ATable.Add("tscbandsh", RowBandSizeHandler);
  ATable.Add("tscbandsv", ColumnBandSizeHandler);
  ATable.Add("clbrdrt", CellBorderHandler<S::BorderTop>);
  ATable.Add("tsbrdrt", CellBorderHandler<S::BorderTop>);
  ATable.Add("clbrdrl", CellBorderHandler<S::BorderLeft>);
  ATable.Add("tsbrdrl", CellBorderHandler<S::BorderLeft>);
  ATable.Add("clbrdrb", CellBorderHandler<S::BorderBottom>);
  ATable.Add("tsbrdrb", CellBorderHandler<S::BorderBottom>);
  ATable.Add("clbrdrr", CellBorderHandler<S::BorderRight>);
  ATable.Add("tsbrdrr", CellBorderHandler<S::BorderRight>);
  ATable.Add("cldglu", CellBorderHandler<S::TopLeftDiagonal>);
  ATable.Add("tsbrdrdgl", CellBorderHandler<S::TopLeftDiagonal>);
  ATable.Add("cldgll", CellBorderHandler<S::TopRightDiagonal>);
  ATable.Add("tsbrdrdgr", CellBorderHandler<S::TopRightDiagonal>);
  ATable.Add("trbrdrt", TableBorderHandler<S::BorderTop>);
  ATable.Add("trbrdrl", TableBorderHandler<S::BorderLeft>);
  ATable.Add("trbrdrb", TableBorderHandler<S::BorderBottom>);
  ATable.Add("trbrdrr", TableBorderHandler<S::BorderRight>);
  ATable.Add("trbrdrh", TableBorderHandler<S::InsideHorizontal>);
  ATable.Add("trbrdrv", TableBorderHandler<S::InsideVertical>);
  ATable.Add("brdrtbl", NoTableBorderHandler);
  // The description keywords are the paragraph borders' as well; a table that has them from the
  // paragraph keywords keeps them.
  if (ATable.Find("brdrs") == nullptr) AddBorderDescriptionKeywords(ATable);
}

}  // namespace

void AppendTableKeywords(TdxKeywordTranslatorTable& ATable) {
  AppendTableStructureKeywords(ATable);
  AppendTablePropertiesKeywords(ATable);
}

// Registers the properties alone. Where a table also takes the paragraph keywords, they have to be
// added first, as the check for "brdrs" sees only what is there by then.
void AppendTablePropertiesKeywords(TdxKeywordTranslatorTable& ATable) {
  AppendTablePropertiesKeywordsCore(ATable);
}

// Stops the build if the destination outgrows the size allowed for destination objects, which a
// new member in the class could cause.
static_assert(FitsRtfDestinationObjectBytes<TdxRtfSkipNestedTableDestination>());
