/*
 * Turns HTML table markup into tables of the document model. Attribute handlers and style merging
 * first store their values on the tag object, and the opening hooks then create the table, row or
 * cell from them through the importer's tables helper. Closing runs on a different tag object than
 * opening did, so closing code fetches the stacked tag by index to learn what was recorded at
 * opening, such as start paragraph and spans. Opening a row or cell first closes those left open
 * before it. Caption cells and col widths gather in the table info, and the widths reach the cells
 * last, when the finished grid is repaired.
 */
#include "richedit/formats/html/HtmlTableTags.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Math.h"
#include "richedit/formats/html/HtmlCssParser.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/html/HtmlTags.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/DocumentValueLimits.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableCommands.h"

namespace {

using N = TdxHtmlTagNameID;

bool IsCellName(N AName) { return AName == N::TD || AName == N::TH; }

using platform::SaturateToInt32;
using platform::TruncToInt32;

// A bare number counts pixels, a CSS length is converted, a percentage gives fiftieths of a
// percent held to APercentMaximum; none for anything else.
std::optional<TdxHtmlWidth> ReadPixelsWidth(TdxHtmlImporter& AImporter, const String& AValue,
                                            int32_t APercentMaximum) {
  const TdxDocumentModelUnitConverter& converter = *AImporter.DocumentModel()->UnitConverter();
  String text = platform::Trim(AValue);
  // An empty text must leave here, because the digit test below holds for an empty range and would
  // turn it into a lone "px".
  if (text.empty()) return std::nullopt;
  const bool bareNumber =
      std::all_of(text.begin(), text.end(), [](Char ACh) { return ACh >= u'0' && ACh <= u'9'; });
  // "120" is read as "120px", while "12.5" or "-3" holds a character that is no digit and goes to
  // the parser as written.
  if (bareNumber) text += u"px";
  TdxLengthValueParser parser(text, converter.ScreenDpi());
  if (!parser.Success() || !parser.IsDigit()) return std::nullopt;
  if (parser.IsRelativeUnit()) {
    if (parser.RelativeUnit() != u"%") return std::nullopt;
    // The percentage is rounded to a whole percent before scaling, so 33.4% becomes 33 and then
    // 1650 fiftieths, and 50% becomes 2500.
    const int32_t fiftieths = TruncToInt32(std::round(static_cast<double>(parser.PointsValue())) * 50.0);
    return TdxHtmlWidth{TdxWidthUnitType::FiftiethsOfPercent,
                        TdxTablesImportHelper::ClampPercentWidth(fiftieths, APercentMaximum)};
  }
  return TdxHtmlWidth{TdxWidthUnitType::ModelUnits,
                      TruncToInt32(std::round(converter.PointsToModelUnitsF(parser.PointsValue())))};
}

// None for an unknown word, so that the caller keeps the alignment the table already has. A
// justified table maps to Distribute.
std::optional<TdxRichEditTableRowAlignment> ReadTableAlignment(const String& AValue) {
  if (platform::SameTextAscii(AValue, u"left")) return TdxRichEditTableRowAlignment::Left;
  if (platform::SameTextAscii(AValue, u"center")) return TdxRichEditTableRowAlignment::Center;
  if (platform::SameTextAscii(AValue, u"right")) return TdxRichEditTableRowAlignment::Right;
  if (platform::SameTextAscii(AValue, u"justify")) return TdxRichEditTableRowAlignment::Distribute;
  return std::nullopt;
}

// Any word other than "middle" and "bottom" gives Top, so a valign attribute that is present
// yields an alignment even when its text is unknown.
TdxVerticalAlignment ReadVerticalAlignment(const String& AValue) {
  if (platform::SameTextAscii(AValue, u"middle")) return TdxVerticalAlignment::Center;
  if (platform::SameTextAscii(AValue, u"bottom")) return TdxVerticalAlignment::Bottom;
  return TdxVerticalAlignment::Top;
}

// A height attribute read as pixels: the points it gives, when it reads and is absolute.
std::optional<float> ReadHeightPoints(TdxHtmlImporter& AImporter, const String& AValue) {
  // The unit is appended to whatever was written, so "20" is read as 20 pixels, which is 15 points
  // at 96 dots per inch.
  TdxLengthValueParser parser(platform::Trim(AValue) + u"px",
                              AImporter.DocumentModel()->UnitConverter()->ScreenDpi());
  if (!parser.Success() || !parser.IsDigit() || parser.IsRelativeUnit()) return std::nullopt;
  // An infinite or NaN length is refused here, so the callers' conversion and rounding start from
  // a finite number.
  if (!std::isfinite(parser.PointsValue())) return std::nullopt;
  return parser.PointsValue();
}

// A span attribute as a 32-bit integer, held to the maximum; none when it does not read or is
// not above 1.
std::optional<int32_t> ReadSpan(const String& AValue, int32_t AMaximum) {
  const std::optional<int64_t> value = HtmlTagValues::ReadInteger(AValue);
  // A number too large for 32 bits still counts as a wide span and gives the maximum: "3000000000"
  // yields AMaximum, while "0", "1" and unreadable text yield none and leave the tag's field
  // untouched.
  if (!value || *value <= 1 || *value > std::numeric_limits<int32_t>::max()) {
    if (value && *value > std::numeric_limits<int32_t>::max()) return AMaximum;
    return std::nullopt;
  }
  // The comparison is made in 64 bits and narrowed afterwards, when the value is known to fit.
  return static_cast<int32_t>(std::min<int64_t>(*value, AMaximum));
}

// The nearest open tag of the name below the top entry, searched from the top.
int32_t FindOpenTag(TdxHtmlImporter& AImporter, N AName, int32_t AFrom) {
  auto& stack = AImporter.TagsStack();
  // A start index past the top of the stack is pulled back to the top entry, and an empty stack
  // skips the loop and gives -1.
  for (int32_t i = std::min(AFrom, static_cast<int32_t>(stack.size()) - 1); i >= 0; --i) {
    N name = stack[static_cast<size_t>(i)].Tag->Name();
    if (name == AName) return i;
    // A search for a row or cell stops at the nearest table. With table, tr, td, table open,
    // looking for a row gives -1 instead of the outer table's row, which the inner table's content
    // must not use.
    if (name == N::Table && AName != N::Table) return -1;
  }
  return -1;
}

// The cast relies on each stack entry named Table being a TdxTableTag. Gives null when no table is
// open.
TdxTableTag* EnclosingTable(TdxHtmlImporter& AImporter) {
  const int32_t index =
      FindOpenTag(AImporter, N::Table, static_cast<int32_t>(AImporter.TagsStack().size()) - 1);
  return index < 0 ? nullptr
                   : static_cast<TdxTableTag*>(AImporter.TagsStack()[static_cast<size_t>(index)].Tag);
}

// Null when a cell or caption stands straight inside its table with no row tag open, so callers
// have to test the result.
TdxTrTag* EnclosingRow(TdxHtmlImporter& AImporter) {
  const int32_t index = FindOpenTag(AImporter, N::TR, static_cast<int32_t>(AImporter.TagsStack().size()) - 1);
  return index < 0 ? nullptr : static_cast<TdxTrTag*>(AImporter.TagsStack()[static_cast<size_t>(index)].Tag);
}

TdxHtmlTablesImportHelper& Helper(TdxHtmlImporter& AImporter) { return AImporter.TablesImportHelper(); }

// Closes the open tag at the index through a fresh tag object of its kind.
void CloseStackedTag(TdxHtmlImporter& AImporter, int32_t AIndex) {
  // The kind is read from the stack entry, and a tag that is not a cell, row or caption is left
  // open.
  const N name = AImporter.TagsStack()[static_cast<size_t>(AIndex)].Tag->Name();
  std::unique_ptr<TdxTagBase> closing;
  switch (name) {
    case N::TD:
      closing = std::make_unique<TdxTdTag>(&AImporter);
      break;
    case N::TH:
      closing = std::make_unique<TdxThTag>(&AImporter);
      break;
    case N::TR:
      closing = std::make_unique<TdxTrTag>(&AImporter);
      break;
    case N::Caption:
      closing = std::make_unique<TdxCaptionTag>(&AImporter);
      break;
    default:
      return;
  }
  // The fresh object knows nothing of how the stacked tag was opened. That is why the
  // BeforeDeleteTagFromStack methods look up the stacked tag at the index they are given.
  AImporter.CloseUnClosedTag(*closing, AIndex);
}

// Table tag attributes

void TableAlignKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  // An unreadable value keeps the alignment that SetDefaultTableProperties took from the
  // surrounding paragraph.
  if (auto alignment = ReadTableAlignment(AValue))
    static_cast<TdxTableTag&>(ATag).TableProperties().SetTableAlignment(*alignment);
}

void TableBgColorKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  const TdxAlphaColor color = HtmlTagValues::GetColorValue(AValue);
  // Zero is treated as no colour here, so it does not replace a background the table already has.
  if (color != 0) static_cast<TdxTableTag&>(ATag).TableProperties().SetBackgroundColor(color);
}

void TableBorderKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag) {
  TdxHtmlTableProperties& properties = static_cast<TdxTableTag&>(ATag).TableProperties();
  // A border attribute without a value counts as one pixel. The percentage maximum is irrelevant,
  // because a width that is not in model units is dropped on the next line.
  std::optional<TdxHtmlWidth> width = ReadPixelsWidth(AImporter, AValue.empty() ? String(u"1") : AValue, 0);
  if (!width || width->Type != TdxWidthUnitType::ModelUnits) return;
  // No wider than a border line may be (12.75 points).
  const int32_t value = std::clamp(width->Value, 0,
                                   AImporter.DocumentModel()->UnitConverter()->TwipsToModelUnits(
                                       TdxDocumentValueLimits::MaxBorderWidthTwips));
  TdxHtmlBordersProperties& borders = properties.BordersProperties();
  for (TdxHtmlBorderProperty* border :
       {&borders.TopBorder(), &borders.LeftBorder(), &borders.BottomBorder(), &borders.RightBorder()})
    border->SetWidth(value);
  // A visible border also turns on the lines between cells, so border="1" gives a full grid, while
  // border="0" sets the four widths to zero and leaves the inner borders as they were.
  if (value > 0) {
    properties.SetSetInnerBorders(true);
    // The top border stands for all four: when it already has a line style, none of the styles is
    // changed. Without any style, the width alone would leave the kind of line undecided.
    if (!borders.TopBorder().UseLineStyle())
      for (TdxHtmlBorderProperty* border :
           {&borders.TopBorder(), &borders.LeftBorder(), &borders.BottomBorder(), &borders.RightBorder()})
        border->SetLineStyle(TdxBorderLineStyle::Single);
  }
}

void TableBorderColorKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  const TdxAlphaColor color = HtmlTagValues::GetColorValue(AValue);
  // A zero result changes nothing. Otherwise just the colour of the four outer borders is set,
  // with width and style left to the BORDER attribute or the style rules.
  if (color == 0) return;
  TdxHtmlBordersProperties& borders = static_cast<TdxTableTag&>(ATag).TableProperties().BordersProperties();
  for (TdxHtmlBorderProperty* border :
       {&borders.TopBorder(), &borders.LeftBorder(), &borders.BottomBorder(), &borders.RightBorder()})
    border->SetColor(color);
}

void CellPaddingKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag) {
  auto width = ReadPixelsWidth(AImporter, AValue, TdxTablesImportHelper::MaxCellPercentWidth);
  // A negative padding is dropped, which leaves the default margin from the import options in
  // force. A percentage is kept as such: "10%" is stored as 500 fiftieths, if the maximum allows
  // it.
  if (width && width->Value >= 0)
    static_cast<TdxTableTag&>(ATag).TableProperties().SetCellMargin(width->Info());
}

void CellSpacingKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag) {
  auto width = ReadPixelsWidth(AImporter, AValue, TdxTablesImportHelper::MaxCellPercentWidth);
  // A refused value leaves the default spacing from the import options. Percentages were already
  // capped by ReadPixelsWidth, so the limit below concerns absolute widths.
  if (!width || width->Value < 0) return;
  // No more than the table settings allow (22 inches).
  if (width->Type == TdxWidthUnitType::ModelUnits)
    width->Value = std::min(width->Value, AImporter.DocumentModel()->UnitConverter()->TwipsToModelUnits(
                                              TdxDocumentValueLimits::MaxLengthTwips));
  static_cast<TdxTableTag&>(ATag).TableProperties().SetCellSpacing(width->Info());
}

void TableWidthKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag) {
  // A table has a percentage maximum of its own, separate from the one used for cells, columns,
  // padding and spacing.
  auto width = ReadPixelsWidth(AImporter, AValue, TdxTablesImportHelper::MaxTablePercentWidth);
  if (width && width->Value >= 0) static_cast<TdxTableTag&>(ATag).TableProperties().SetWidth(width->Info());
}

// Registered for attributes that are recognised but have no effect on the imported table.
void IgnoredTableKeyword(TdxHtmlImporter&, const String&, TdxTagBase&) {}

// Row attributes

void RowAlignKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  // The alignment is kept on the tag, and ApplyTagProperties later hands it to the input position,
  // from where the row's cells take it over.
  if (auto alignment = HtmlTagValues::ReadParagraphAlignment(AValue))
    static_cast<TdxTrTag&>(ATag).Alignment().SetAlignmentValue(*alignment);
}

void RowBgColorKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  static_cast<TdxTrTag&>(ATag).RowProperties().SetBackgroundColor(HtmlTagValues::GetColorValue(AValue));
}

void RowVAlignKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  static_cast<TdxTrTag&>(ATag).RowProperties().SetVerticalAlignment(ReadVerticalAlignment(AValue));
}

void RowHeightKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag) {
  const std::optional<float> points = ReadHeightPoints(AImporter, AValue);
  // Zero is refused along with negative heights, unlike in CellHeightKeyword, where a zero height
  // is stored.
  if (!points || *points <= 0) return;
  const int32_t height = std::max(
      0, TruncToInt32(std::round(AImporter.DocumentModel()->UnitConverter()->PointsToModelUnitsF(*points))));
  TdxHtmlTableRowProperties& row = static_cast<TdxTrTag&>(ATag).RowProperties();
  // The attribute can raise a height the row already has but not lower it: with 40 units set, 30
  // changes nothing and 50 replaces it. The height is a minimum, so taller content still stretches
  // the row.
  if (!row.UseHeight() || height > row.Height().Value())
    row.SetHeight(TdxHeightUnitInfo(height, TdxHeightUnitType::Minimum));
}

// Cell attributes

void RowSpanKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  if (auto span = ReadSpan(AValue, TdxTdTag::MaxRowSpan))
    static_cast<TdxTdTag&>(ATag).CellAttributes().RowSpan = *span;
}

void ColSpanKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  if (auto span = ReadSpan(AValue, TdxTdTag::MaxColumnSpan))
    static_cast<TdxTdTag&>(ATag).CellAttributes().ColumnSpan = *span;
}

void NoWrapKeyword(TdxHtmlImporter&, const String&, TdxTagBase& ATag) {
  // The presence of the attribute is enough, and its value is not looked at.
  static_cast<TdxTdTag&>(ATag).CellAttributes().NoWrap = true;
}

void CellWidthKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag) {
  auto width = ReadPixelsWidth(AImporter, AValue, TdxTablesImportHelper::MaxCellPercentWidth);
  if (width && width->Value >= 0) static_cast<TdxTdTag&>(ATag).CellAttributes().PreferredWidth = *width;
}

void CellHeightKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag) {
  const std::optional<float> points = ReadHeightPoints(AImporter, AValue);
  if (!points) return;
  const int32_t height = std::max(
      0, TruncToInt32(std::round(AImporter.DocumentModel()->UnitConverter()->PointsToModelUnitsF(*points))));
  // The height is kept on the cell's tag, because the model stores heights by row. CreateTableCell
  // moves it to the row when the cell does not span several rows.
  static_cast<TdxTdTag&>(ATag).CellRowHeight() = height;
}

void CellAlignKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  if (auto alignment = HtmlTagValues::ReadParagraphAlignment(AValue))
    static_cast<TdxTdTag&>(ATag).Alignment().SetAlignmentValue(*alignment);
}

void CellVAlignKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  // Since an unknown word reads as Top, any valign attribute fills this field and so takes
  // precedence over the row's alignment and the centred fallback in ApplyCellProperties.
  static_cast<TdxTdTag&>(ATag).CellAttributes().VerticalAlignment = ReadVerticalAlignment(AValue);
}

void CellBorderColorKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  static_cast<TdxTdTag&>(ATag).CellAttributes().BorderColor = HtmlTagValues::GetColorValue(AValue);
}

void CellBgColorKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  // Whatever colour comes back fills the optional, zero included, so ApplyCellProperties then uses
  // it instead of the table's and row's backgrounds.
  static_cast<TdxTdTag&>(ATag).CellAttributes().BackgroundColor = HtmlTagValues::GetColorValue(AValue);
}

// col and colgroup attributes

void ColumnWidthKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag) {
  auto width = ReadPixelsWidth(AImporter, AValue, TdxTablesImportHelper::MaxCellPercentWidth);
  if (width && width->Value >= 0) static_cast<TdxColTag&>(ATag).Width() = *width;
}

void ColumnSpanKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  if (auto span = ReadSpan(AValue, TdxTdTag::MaxColumnSpan)) static_cast<TdxColTag&>(ATag).Span() = *span;
}

// Shared by td and th, which each keep a copy. The handlers cast the tag to TdxTdTag without a
// check, so this table may serve that class and its descendants alone.
TdxAttributeKeywordTranslatorTable CreateCellAttributeTable() {
  TdxAttributeKeywordTranslatorTable result = TdxTagBase::CreateAttributeTable();
  for (const char16_t* ignored : {u"HEADERS", u"SCOPE", u"ABBR", u"AXIS"})
    result.Add(ignored, &IgnoredTableKeyword);
  result.Add(u"ROWSPAN", &RowSpanKeyword);
  result.Add(u"COLSPAN", &ColSpanKeyword);
  result.Add(u"NOWRAP", &NoWrapKeyword);
  result.Add(u"WIDTH", &CellWidthKeyword);
  result.Add(u"HEIGHT", &CellHeightKeyword);
  result.Add(u"ALIGN", &CellAlignKeyword);
  result.Add(u"VALIGN", &CellVAlignKeyword);
  result.Add(u"BORDERCOLOR", &CellBorderColorKeyword);
  result.Add(u"BGCOLOR", &CellBgColorKeyword);
  return result;
}

}  // namespace

// The helper

void TdxHtmlImportedTableInfo::SetCaptionColSpan(int32_t AValue) {
  // Widens the caption cells made so far as the first row's width becomes known. For a first row
  // of three plain cells the span goes from 0 to 1, 2 and 3, and the captions follow from 2 on.
  if (AValue == FCaptionColSpan) return;
  // Going from no count to a single column needs no work on the cells, as a caption made before
  // any count has been given no wider span.
  const bool onlyCount = FCaptionColSpan == 0 && AValue == 1;
  FCaptionColSpan = AValue;
  if (onlyCount) return;
  for (TdxTableCell* cell : FTableCaption) cell->SetColumnSpan(AValue);
}

void TdxHtmlImportedTableInfo::OpenColumnGroup(int32_t ASpan, std::optional<TdxHtmlWidth> AWidth,
                                               bool AKeepOpen) {
  // The start of the group's runs is remembered so that AddColumns can take them back if col
  // elements follow. Until then the group stands for ASpan columns of its own width.
  FGroupStart = FColumnRuns.size();
  FGroupWidth = AWidth;
  FGroupHasCols = false;
  AppendColumns(ASpan, AWidth);
  FGroupOpen = AKeepOpen;
}

void TdxHtmlImportedTableInfo::AddColumns(int32_t ASpan, std::optional<TdxHtmlWidth> AWidth) {
  if (FGroupOpen) {
    // The first col inside a group replaces the columns the group's own span had announced. A
    // group with span 3 and width 50, holding a col of width 20 and a plain one, ends as two
    // columns of 20 and 50.
    if (!FGroupHasCols) {
      // The spans are subtracted before the runs are cut off, so that FColumnCount stays the sum
      // of the spans of the remaining runs.
      for (size_t i = FGroupStart; i < FColumnRuns.size(); ++i) FColumnCount -= FColumnRuns[i].Span;
      FColumnRuns.resize(FGroupStart);
    }
    FGroupHasCols = true;
    // A col that names no width takes that of its group, which may itself be none.
    if (!AWidth) AWidth = FGroupWidth;
  }
  AppendColumns(ASpan, AWidth);
}

void TdxHtmlImportedTableInfo::AppendColumns(int32_t ASpan, const std::optional<TdxHtmlWidth>& AWidth) {
  // A span below 1 counts as one column, and the total is held to MaxGridColumns: with ten columns
  // left, a span of 1000 adds ten, and with none left the element is ignored.
  const int32_t span = std::min(std::max(ASpan, 1), TdxImportedTableInfo::MaxGridColumns - FColumnCount);
  if (span <= 0) return;
  FColumnRuns.push_back(TColumnRun{span, AWidth});
  FColumnCount += span;
}

// Expands the runs to one entry per column, up to the number asked for. Runs of two columns at 50
// and three without width give 50, 50, none, none for four columns. Large spans therefore stay
// single runs until the real width of the table is known.
std::vector<std::optional<TdxHtmlWidth>> TdxHtmlImportedTableInfo::ColumnWidths(int32_t AColumns) const {
  std::vector<std::optional<TdxHtmlWidth>> result;
  // The result can be shorter than AColumns when fewer columns were declared, so callers have to
  // check its size before indexing.
  const size_t count = static_cast<size_t>(std::clamp(AColumns, 0, FColumnCount));
  for (const TColumnRun& run : FColumnRuns) {
    if (result.size() >= count) break;
    result.insert(result.end(), std::min(static_cast<size_t>(run.Span), count - result.size()), run.Width);
  }
  return result;
}

TdxHtmlTablesImportHelper::TdxHtmlTablesImportHelper(TdxPieceTable* APieceTable, TdxHtmlImporter* AImporter)
    : TdxTablesImportHelper(APieceTable), FImporter(AImporter) {}

// A cell holds at least one paragraph, so a document that forbids paragraphs cannot take tables
// either.
bool TdxHtmlTablesImportHelper::TablesAllowed() const {
  const auto& capabilities = *FImporter->DocumentModel()->DocumentCapabilities();
  return capabilities.TablesAllowed() && capabilities.ParagraphsAllowed();
}

TdxTableCell* TdxHtmlTablesImportHelper::CreateCellInRow(TdxTableRow* ARow) {
  TdxTableCell* cell = TdxTablesImportHelper::CreateCellInRow(ARow);
  // The paragraph must be started before its index is read, since this step can move the input
  // position. The new cell then covers exactly that one paragraph.
  StartCellParagraph();
  const int32_t paragraph = FImporter->Position().ParagraphIndex();
  InitializeTableCell(cell, paragraph, paragraph);
  return cell;
}

int32_t TdxHtmlTablesImportHelper::CreateCoveredCell(int32_t AColumnIndex) {
  const TdxTableRow& row = *Table()->LastRow();
  // The count before the base call is the index at which a continuation cell will land. The base
  // may add no cell, which the test below catches.
  const int32_t index = row.Cells()->Count();
  const int32_t next = TdxTablesImportHelper::CreateCoveredCell(AColumnIndex);
  // Only the continuation itself: a cell made to fill a gap after it is a cell of its own.
  if (index < row.Cells()->Count()) {
    // The covered cell's paragraph gives up its own formatting. A negative start means the cell
    // has no paragraph to reset.
    const int32_t paragraph = row.Cells()->Items(index)->StartParagraphIndex();
    if (paragraph >= 0) PieceTable()->Paragraphs()->GetItem(paragraph)->ParagraphProperties()->Reset();
  }
  return next;
}

void TdxHtmlTablesImportHelper::StartCellParagraph() {
  auto& stack = FImporter->TagsStack();
  // A paragraph that is already in use is ended first, so two cells do not share it. The call
  // needs some tag to run on, and the bottom one of the stack serves; with no open tag, no
  // paragraph is started.
  if (!FImporter->IsEmptyParagraph() && !stack.empty()) stack.front().Tag->ParagraphFunctionalProcess();
  // The current paragraph now belongs to the cell just made, so the next cell made this way has to
  // start another.
  FImporter->SetIsEmptyParagraph(false);
}

std::unique_ptr<TdxImportedTableInfo> TdxHtmlTablesImportHelper::CreateTableInfo(TdxTable* ATable) {
  // The derived info holds the caption cells and column widths that HtmlTableInfo hands to the
  // tags of this table.
  return std::make_unique<TdxHtmlImportedTableInfo>(ATable);
}

void TdxHtmlTablesImportHelper::FixBrokenCells(TdxTable* ATable) {
  // The steps build on each other: the base repairs the cells, covered rows go, spans are
  // normalised, short rows are padded, and the column widths come last so that padding cells get
  // one too.
  TdxTablesImportHelper::FixBrokenCells(ATable);
  // A row that a row span covers whole (an empty "tr" under it) goes with its text, which lies
  // before the input position.
  const TdxContinuedRowsRemoval removal(*ATable);
  // The removal object above has to be built before this call, while the rows about to go still
  // exist. It is then used to move the input position back by what they took with them.
  ATable->NormalizeRows();
  if (!removal.Empty()) FImporter->MoveBackPastRemovedRows(removal);
  ATable->NormalizeCellColumnSpans();
  PadShortRows(*ATable);
  ApplyColumnWidths(*ATable);
}

void TdxHtmlTablesImportHelper::ApplyColumnWidths(TdxTable& ATable) {
  int64_t columns = 0;
  for (const TdxTableRow* row : *ATable.Rows()) {
    // Columns skipped before a row's first cell count as well, so the result is the right edge of
    // the widest row. The sum is kept in 64 bits and narrowed with saturation.
    int64_t end = std::max(row->GridBefore(), 0);
    for (const TdxTableCell* cell : *row->Cells()) end += std::max(cell->ColumnSpan(), 1);
    columns = std::max(columns, end);
  }
  const std::vector<std::optional<TdxHtmlWidth>> widths =
      HtmlTableInfo()->ColumnWidths(SaturateToInt32(columns));
  if (widths.empty()) return;
  for (TdxTableRow* row : *ATable.Rows()) {
    size_t column = static_cast<size_t>(std::max(row->GridBefore(), 0));
    for (TdxTableCell* cell : *row->Cells()) {
      const size_t first = column;
      // The column advances before the test that may skip the cell, so the cells after a skipped
      // one still line up with their columns.
      column += static_cast<size_t>(std::max(cell->ColumnSpan(), 1));
      TdxTableCellProperties& properties = *cell->Properties();
      const TdxWidthUnitType own = properties.PreferredWidth()->Type();
      // A width the cell has of its own wins over the column's. A cell reaching past the last
      // declared column is skipped, as part of its width would be unknown.
      if ((own != TdxWidthUnitType::Auto && own != TdxWidthUnitType::Nil) || column > widths.size()) continue;
      std::optional<TdxWidthUnitType> type;
      int64_t sum = 0;
      // A spanning cell gets the sum of its columns, provided each has a width and they share a
      // unit. Columns of 30% and 40% add up to 1500 + 2000 = 3500 fiftieths, while an absolute
      // width beside a percentage, or one column without width, leaves the cell as it was.
      for (size_t c = first; c < column; ++c) {
        const std::optional<TdxHtmlWidth>& width = widths[c];
        if (!width || (type && *type != width->Type)) {
          type.reset();
          break;
        }
        type = width->Type;
        sum += width->Value;
      }
      if (!type) continue;
      // A percentage sum is held to the cell maximum, because columns that each keep within it can
      // exceed it together.
      const int32_t value = *type == TdxWidthUnitType::FiftiethsOfPercent
                                ? ClampPercentWidth(SaturateToInt32(sum), MaxCellPercentWidth)
                                : SaturateToInt32(sum);
      properties.BeginInit();
      properties.PreferredWidth()->CopyFrom(TdxWidthUnitInfo(*type, value));
      properties.EndInit();
    }
  }
}

// Rows with fewer cells than the widest (a sheet's HTML leaves a row short where its last cells
// are empty) get empty cells up to the table's last column, so that the table is the rectangle
// it was copied as, for editing and for pasting over cells. Only tables of the text: a nested
// table's rows lie inside a cell still being read. At most a cell a row or a third of what the
// table holds, so that a wide row over thousands of short ones, or rows that each start with a
// span past the table's end, do not multiply what the file brings. Each cell put in renews the
// cached indices of the rows below it, so a table whose padding would cost more than about a
// million row visits (a thousand short rows of a thousand) keeps its short rows.
void TdxHtmlTablesImportHelper::PadShortRows(TdxTable& ATable) {
  if (ATable.ParentCell() != nullptr) return;
  int64_t cells = 0;
  int64_t missing = 0;
  for (const TdxTableRow* row : *ATable.Rows()) {
    cells += row->Cells()->Count();
    // GridAfter is the number of columns left open at the row's end. Rows without cells are left
    // out, since padding inserts after a last cell and they have none.
    if (row->Cells()->Count() > 0) missing += row->GridAfter();
  }
  const int64_t rows = ATable.Rows()->Count();
  constexpr int64_t kPaddingRowVisits = 1'000'000;
  // Ten rows with 38 cells and 2 missing pass: the limit is max(10, 12) and the cost 2 * 10
  // visits. One row of 100 cells over 999 single ones misses 98901 cells against a limit of 1000
  // and stays as it is.
  if (missing == 0 || missing > std::max(rows, cells / 3) || missing * rows > kPaddingRowVisits) return;
  TdxPieceTable& pieceTable = *PieceTable();
  for (TdxTableRow* row : *ATable.Rows()) {
    if (row->Cells()->Count() == 0) continue;
    for (int32_t i = row->GridAfter(); i > 0; --i) {
      // Read anew on each turn, because the cell inserted on the previous turn is now the last one
      // and the next must go behind it.
      TdxTableCell* last = row->LastCell();
      // The end paragraph and its position are taken before the insertion, as they tell the
      // importer where the new paragraph appears and its input position must be carried past it.
      const int32_t end = last->EndParagraphIndex();
      const int32_t position = pieceTable.Paragraphs()->GetItem(end)->EndLogPosition();
      TdxPieceTablePieceTableInsertColumnBase::InsertCellAfter(pieceTable, last, false);
      FImporter->MoveOnPastInsertedParagraph(position, end + 1);
    }
    // The open columns are now real cells, and leaving the old count would make the row wider than
    // the table.
    row->SetGridAfter(0);
  }
}

// table

TdxTableTag::TdxTableTag(TdxHtmlImporter* AImporter) : TdxTagBase(AImporter) { SetDefaultTableProperties(); }

void TdxTableTag::SetDefaultTableProperties() {
  TdxHtmlBordersProperties& borders = FTableProperties.BordersProperties();
  // The outer borders start with an explicit width of zero, so a table without border attribute or
  // style shows no lines.
  for (TdxHtmlBorderProperty* border :
       {&borders.TopBorder(), &borders.LeftBorder(), &borders.RightBorder(), &borders.BottomBorder()})
    border->SetWidth(0);
  // A table inside centred or right-aligned text takes over that alignment. Other alignments set
  // nothing, and an ALIGN attribute can replace the one set here.
  const TdxRichEditParagraphAlignment alignment = FImporter->Position().ParagraphFormatting().Alignment();
  if (alignment == TdxRichEditParagraphAlignment::Right)
    FTableProperties.SetTableAlignment(TdxRichEditTableRowAlignment::Right);
  else if (alignment == TdxRichEditParagraphAlignment::Center)
    FTableProperties.SetTableAlignment(TdxRichEditTableRowAlignment::Center);
  const TdxDocumentModelUnitConverter& converter = *DocumentModel()->UnitConverter();
  const TdxHtmlDocumentImporterOptions& options = FImporter->HtmlOptions();
  // The option values are in twips and are converted to model units. Zero or less leaves the
  // property unset.
  if (options.DefaultTableCellSpacing() > 0)
    FTableProperties.SetCellSpacing(TdxWidthUnitInfo(
        TdxWidthUnitType::ModelUnits, converter.TwipsToModelUnits(options.DefaultTableCellSpacing())));
  if (options.DefaultTableCellMarging() > 0)
    FTableProperties.SetCellMargin(TdxWidthUnitInfo(
        TdxWidthUnitType::ModelUnits, converter.TwipsToModelUnits(options.DefaultTableCellMarging())));
}

// Built on first use and shared by the table tags. The handlers cast the tag to their own class
// without a check, so a handler may be registered only for the kind of tag it was written for.
const TdxAttributeKeywordTranslatorTable& TdxTableTag::GetAttributeKeywordTable() const {
  static const TdxAttributeKeywordTranslatorTable table = [] {
    TdxAttributeKeywordTranslatorTable result = CreateAttributeTable();
    result.Add(u"ALIGN", &TableAlignKeyword);
    result.Add(u"BACKGROUND", &IgnoredTableKeyword);
    result.Add(u"BGCOLOR", &TableBgColorKeyword);
    result.Add(u"BORDER", &TableBorderKeyword);
    result.Add(u"BORDERCOLOR", &TableBorderColorKeyword);
    result.Add(u"CELLPADDING", &CellPaddingKeyword);
    result.Add(u"CELLSPACING", &CellSpacingKeyword);
    result.Add(u"COLS", &IgnoredTableKeyword);
    result.Add(u"HEIGHT", &IgnoredTableKeyword);
    result.Add(u"WIDTH", &TableWidthKeyword);
    return result;
  }();
  return table;
}

bool TdxTableTag::TablesDisabled() const { return !Helper(*FImporter).TablesAllowed(); }

void TdxTableTag::ApplyTagProperties() {
  TdxHtmlInputPosition& position = FImporter->Position();
  const int32_t indent = FTableProperties.UseIndent() ? FTableProperties.Indent().Value() : 0;
  // The surrounding indent is added to the table's own, so 100 units inside a block indented by
  // 300 gives 400. This has to happen before ResetPositionForTable sets the additional indent to
  // zero. A total of zero leaves the property unset.
  const int64_t total = int64_t{indent} + position.AdditionalIndent();
  if (total != 0)
    FTableProperties.SetIndent(TdxWidthUnitInfo(TdxWidthUnitType::ModelUnits, SaturateToInt32(total)));
  if (FTableProperties.UseBackgroundColor())
    position.CharacterFormatting().SetBackColor(FTableProperties.BackgroundColor());
}

TdxUsedParagraphFormattingOptions TdxTableTag::ApplyCssProperties() {
  return TdxTagBase::ApplyCssProperties();
}

bool TdxTableTag::ShouldAppendParagraph() const { return !FImporter->IsEmptyParagraph(); }

bool TdxTableTag::IsTableWithoutCell() const {
  // The search starts at the second entry from the top, because the top one is this table itself.
  // A table in a cell, or one with no table or row around it, gives false; one straight inside
  // another table or a row gives true.
  auto& stack = FImporter->TagsStack();
  for (int32_t i = static_cast<int32_t>(stack.size()) - 2; i >= 0; --i) {
    const N name = stack[static_cast<size_t>(i)].Tag->Name();
    if (IsCellName(name)) return false;
    // A table straight inside a row has no cell to nest in: its rows join the enclosing table.
    if (name == N::Table || name == N::TR) return true;
  }
  return false;
}

void TdxTableTag::ResetPositionForTable() {
  TdxHtmlInputPosition& position = FImporter->Position();
  // A page break the table's style asks for goes to its first cell's paragraph once the table is
  // built, as the model starts a table on a new page; the cells take nothing else of the table's.
  if (position.ParagraphFormatting().Options().GetValue(
          TdxRichEditUsedParagraphFormattingOption::UsePageBreakBefore) &&
      position.ParagraphFormatting().PageBreakBefore())
    FPageBreakParagraph = position.ParagraphIndex();
  // Cell text starts from the document's default paragraph formatting instead of that of the text
  // around the table. This wipes the page break flag, so the test above must come first.
  position.ParagraphFormatting().CopyFrom(DocumentModel()->DefaultParagraphProperties()->Info());
  position.ParagraphTabs().Clear();
  position.DefaultAlignment().ResetDefaultAlignment();
  position.SetTableCellRowSpan(1);
  if (position.CharacterFormatting().Options().GetValue(
          TdxRichEditUsedCharacterFormattingOption::UseBackColor))
    position.CharacterFormatting().SetBackColor(0);
  // The indent has already gone to the table in ApplyTagProperties, and keeping it here would
  // indent the text of the cells a second time.
  position.SetAdditionalIndent(0);
}

// Null for a table of the main text. When a cell is open below this tag, it is the last cell of
// the last row of the current table, since cells are appended in reading order.
TdxTableCell* TdxTableTag::GetParentCell() const {
  TdxTable* table = Helper(*FImporter).Table();
  if (table == nullptr || table->LastRow() == nullptr) return nullptr;
  auto& stack = FImporter->TagsStack();
  for (int32_t i = static_cast<int32_t>(stack.size()) - 2; i >= 0; --i)
    if (IsCellName(stack[static_cast<size_t>(i)].Tag->Name())) return table->LastRow()->LastCell();
  return nullptr;
}

void TdxTableTag::AfterOpenTagProcess() {
  if (TablesDisabled()) return;
  if (IsTableWithoutCell()) {
    // The mark stays on the stacked tag: later rows look through this table to the enclosing one,
    // col elements ignore it, and its closing finalizes nothing.
    FTableNotCreated = true;
    return;
  }
  ResetPositionForTable();
  // The parent cell is worked out as the argument, before CreateTable runs, while the helper's
  // current table is still the enclosing one.
  TdxTable* table = Helper(*FImporter).CreateTable(GetParentCell());
  FTableProperties.ApplyPropertiesToTable(*table->TableProperties());
  if (FImporter->IsEmptyLine()) {
    FImporter->SetAppendObjectProperty();
    ParagraphFunctionalProcess();
  }
}

void TdxTableTag::DeleteOldOpenTag() {
  // Closing a table also ends the cells and rows still open inside it, as their closing tags may
  // be left out. An opening table leaves them alone, because it may be nested in that very cell.
  if (FImporter->Element()->ElementType() == TdxHtmlElementType::OpenTag) return;
  auto& stack = FImporter->TagsStack();
  for (int32_t i = static_cast<int32_t>(stack.size()) - 1; i >= 0 && i < static_cast<int32_t>(stack.size());
       --i) {
    const N name = stack[static_cast<size_t>(i)].Tag->Name();
    if (name == N::Table) break;
    if (IsCellName(name) || name == N::TR) {
      CloseStackedTag(*FImporter, i);
      // Closing can remove more than one entry, so the walk restarts from the new top. With table,
      // tr, td open, td is closed, then tr, and the walk stops at the table.
      i = static_cast<int32_t>(stack.size());
    }
  }
}

void TdxTableTag::BeforeDeleteTagFromStack(int32_t AIndexOfDeletedTag) {
  TdxTagBase::BeforeDeleteTagFromStack(AIndexOfDeletedTag);
  auto* stacked =
      dynamic_cast<TdxTableTag*>(FImporter->TagsStack()[static_cast<size_t>(AIndexOfDeletedTag)].Tag);
  // A table that created nothing must not be finalized, since the helper's current table is then
  // the enclosing one and would be ended too early.
  if (stacked == nullptr || stacked->FTableNotCreated || TablesDisabled()) return;
  Helper(*FImporter).FinalizeTableCreation();
  TdxPieceTable& pieceTable = *FImporter->PieceTable();
  // The paragraph noted by ResetPositionForTable gets the page break now that the table is
  // finalized. The range test covers both no break asked for and an index that no longer exists.
  const int32_t first = stacked->FPageBreakParagraph;
  if (first >= 0 && first < pieceTable.Paragraphs()->Count())
    pieceTable.Paragraphs()->GetItem(first)->ParagraphProperties()->SetPageBreakBefore(true);
}

void TdxTableTag::MergeTableCssProperties(const TdxCssProperties& AProperties) {
  FTableProperties.CopyFrom(*AProperties.TableProperties().MergeWith(FTableProperties));
  FTableProperties.BordersProperties().CopyFrom(
      *AProperties.BordersProperties().MergeWith(FTableProperties.BordersProperties()));
  // A top border with width turns on the inner borders, as the BORDER attribute does. The other
  // three sides are not consulted, and a zero width does not switch the inner borders off.
  if (FTableProperties.BordersProperties().TopBorder().Width() > 0) FTableProperties.SetSetInnerBorders(true);
}

// tr

void TdxTrTag::MergeTableCssProperties(const TdxCssProperties& AProperties) {
  FRowProperties.CopyFrom(*AProperties.RowProperties().MergeWith(FRowProperties));
}

const TdxAttributeKeywordTranslatorTable& TdxTrTag::GetAttributeKeywordTable() const {
  static const TdxAttributeKeywordTranslatorTable table = [] {
    TdxAttributeKeywordTranslatorTable result = CreateAttributeTable();
    result.Add(u"ALIGN", &RowAlignKeyword);
    result.Add(u"BGCOLOR", &RowBgColorKeyword);
    result.Add(u"BORDERCOLOR", &IgnoredTableKeyword);
    result.Add(u"VALIGN", &RowVAlignKeyword);
    result.Add(u"HEIGHT", &RowHeightKeyword);
    return result;
  }();
  return table;
}

// Unlike a table, a row needs a table that is already open, so a stray row creates nothing.
bool TdxTrTag::TablesDisabled() const {
  return !Helper(*FImporter).TablesAllowed() || !Helper(*FImporter).IsInTable();
}

void TdxTrTag::ApplyTagProperties() {
  TdxHtmlInputPosition& position = FImporter->Position();
  if (FAlignment.UseAlignment()) {
    // Cells open after their row, so an alignment of their own replaces this one when they apply
    // their properties.
    position.DefaultAlignment().SetAlignmentValue(FAlignment.AlignmentValue());
    position.ParagraphFormatting().SetAlignment(FAlignment.AlignmentValue());
  }
  if (FRowProperties.UseBackgroundColor())
    position.CharacterFormatting().SetBackColor(FRowProperties.BackgroundColor());
}

void TdxTrTag::AfterOpenTagProcess() {
  if (TablesDisabled()) return;
  FStartParagraphIndex = FImporter->Position().ParagraphIndex();
  TdxTableRow* row = Helper(*FImporter).CreateNewRowOrGetLastEmpty();
  // The row gets its collected properties here, and TdxTdTag::CreateTableCell applies them again
  // for its cells that do not span rows.
  FRowProperties.ApplyPropertiesToRow(*row->Properties());
}

void TdxTrTag::DeleteOldOpenTag() {
  // A new row ends the previous one even when closing tags were left out. With table, tr, td open,
  // the td is closed, the walk restarts at the new top, and it stops after closing the tr.
  if (FImporter->Element()->ElementType() == TdxHtmlElementType::CloseTag) return;
  auto& stack = FImporter->TagsStack();
  for (int32_t i = static_cast<int32_t>(stack.size()) - 1; i >= 0 && i < static_cast<int32_t>(stack.size());
       --i) {
    const N name = stack[static_cast<size_t>(i)].Tag->Name();
    if (name == N::Table) {
      // A table that made nothing is no boundary: its rows are the enclosing table's.
      const auto* table = dynamic_cast<const TdxTableTag*>(stack[static_cast<size_t>(i)].Tag);
      if (table == nullptr || !table->TableNotCreated()) break;
      continue;
    }
    if (name == N::TR) {
      CloseStackedTag(*FImporter, i);
      break;
    }
    // A row ends the caption it is written in: the caption's cell must end before the row's
    // cells begin, or the two would claim the same paragraphs.
    if (IsCellName(name) || name == N::Caption) {
      CloseStackedTag(*FImporter, i);
      i = static_cast<int32_t>(stack.size());
    }
  }
}

// Text written straight into a row without a cell is wrapped in one, so that it stays inside the
// table. The caller has to make sure the table has a last row.
void TdxTrTag::AddCellToEmptyRow() {
  TdxHtmlTablesImportHelper& helper = Helper(*FImporter);
  TdxTableRow* row = helper.Table()->LastRow();
  if (FImporter->IsEmptyParagraph() || row->Cells()->Count() != 0) return;
  TdxTableCell* cell = helper.AppendCell(row);
  const int32_t end = FImporter->Position().ParagraphIndex();
  helper.InitializeTableCell(cell, helper.FindStartParagraphIndexForCell(end), end);
}

// Keeps the paragraph mark of an empty cell from stretching a low row: its font is cut to the
// row's minimum height. Rows without a height, or with one of another type, are left alone.
void TdxTrTag::LimitEmptyCellFontSize() {
  TdxTableRow* row = Helper(*FImporter).Table()->LastRow();
  const TdxTableRowProperties& properties = *row->Properties();
  if (!properties.UseHeight() || properties.Height()->Type() != TdxHeightUnitType::Minimum) return;
  const TdxDocumentModelUnitConverter& converter = *DocumentModel()->UnitConverter();
  // A row of 15 points gives a limit of 15, or 30 in doubled font size: a mark at 48 is lowered to
  // 30 and one at 22 is kept. The limit is at least one point, as a tiny height would otherwise
  // round to a font size of zero.
  const int32_t limit = std::max(1, static_cast<int32_t>(std::round(converter.ModelUnitsToPointsF(
                                        static_cast<float>(properties.Height()->Value())))));
  TdxPieceTable& pieceTable = *FImporter->PieceTable();
  for (TdxTableCell* cell : *row->Cells()) {
    const int32_t start = cell->StartParagraphIndex();
    // Cells with several paragraphs, or without a valid range, are not treated as empty.
    if (start < 0 || start != cell->EndParagraphIndex() || start >= pieceTable.Paragraphs()->Count())
      continue;
    TdxParagraph* paragraph = pieceTable.Paragraphs()->GetItem(start);
    // More than one run means the paragraph holds something besides its mark, and real text keeps
    // its size.
    if (paragraph->FirstRunIndex() != paragraph->LastRunIndex()) continue;
    auto* properties = pieceTable.Runs()->GetItem(paragraph->LastRunIndex())->CharacterProperties();
    // Doubling is done in 64 bits so that a very large height cannot overflow.
    const int64_t limited = std::min<int64_t>(properties->DoubleFontSize(), int64_t{2} * limit);
    if (limited != properties->DoubleFontSize()) properties->SetDoubleFontSize(static_cast<int32_t>(limited));
  }
}

void TdxTrTag::BeforeDeleteTagFromStack(int32_t AIndexOfDeletedTag) {
  TdxTagBase::BeforeDeleteTagFromStack(AIndexOfDeletedTag);
  if (TablesDisabled() || Helper(*FImporter).Table()->LastRow() == nullptr) return;
  // The cell for loose text is added first, so that the font limit that follows takes it into
  // account too.
  AddCellToEmptyRow();
  LimitEmptyCellFontSize();
}

// Cells

bool TdxTableCellTag::TablesDisabled() const {
  return !Helper(*FImporter).TablesAllowed() || !Helper(*FImporter).IsInTable();
}

void TdxTableCellTag::AfterOpenTagProcess() {
  if (TablesDisabled()) return;
  TdxHtmlTablesImportHelper& helper = Helper(*FImporter);
  // CreateTableCell is supplied by the derived class, td or caption. The start paragraph is then
  // found and stored on the cell, and also on the tag, from where CloseCellRange reads it to
  // complete the range.
  TdxTableCell* cell = CreateTableCell();
  FStartParagraphIndex = helper.FindStartParagraphIndexForCell(FImporter->Position().ParagraphIndex());
  cell->SetStartParagraphIndex(FStartParagraphIndex);
}

int32_t TdxTableCellTag::CalculateEndParagraphIndex() {
  TdxPieceTable& pieceTable = *FImporter->PieceTable();
  const int32_t current = FImporter->Position().ParagraphIndex();
  const TdxParagraph* paragraph = pieceTable.Paragraphs()->GetItem(current);
  // A length of at most 1 is a paragraph holding nothing but its mark, begun after the cell's last
  // text. The cell then ends one earlier: with an empty paragraph 7 current, it ends at 6.
  // Paragraph 0 has none before it.
  if (paragraph->Length() <= 1 && current > 0) return current - 1;
  FImporter->SetAppendObjectProperty();
  return current;
}

// Completes the range of the cell being closed and gives false when none can be formed. That cell
// has to be the last of the current table's last row, so a nested table must have been finalized
// before this runs.
bool TdxTableCellTag::CloseCellRange(TdxTableCellTag& AStacked) {
  TdxHtmlTablesImportHelper& helper = Helper(*FImporter);
  TdxTableRow* row = helper.Table()->LastRow();
  const int32_t start = AStacked.FStartParagraphIndex;
  int32_t end;
  if (FImporter->IsEmptyParagraph()) {
    // With a start of 4 and six paragraphs in all, just paragraph 5 follows, so an empty cell ends
    // where it began.
    if (FImporter->PieceTable()->Paragraphs()->Count() == start + 2) {
      end = start;
      FImporter->SetAppendObjectProperty();
    } else {
      // Called on the stacked tag and not on this one, because the version for td compares with
      // the table count recorded when that tag was opened.
      end = AStacked.CalculateEndParagraphIndex();
    }
  } else {
    end = FImporter->Position().ParagraphIndex();
  }
  // A reversed range, or a start that was never recorded, leaves the cell as it is.
  if (start < 0 || end < start) return false;
  helper.InitializeTableCell(row->LastCell(), start, end);
  return true;
}

void TdxTableCellTag::BeforeDeleteTagFromStack(int32_t AIndexOfDeletedTag) {
  TdxTagBase::BeforeDeleteTagFromStack(AIndexOfDeletedTag);
  if (TablesDisabled() || Helper(*FImporter).Table()->LastRow() == nullptr) return;
  auto* stacked =
      dynamic_cast<TdxTableCellTag*>(FImporter->TagsStack()[static_cast<size_t>(AIndexOfDeletedTag)].Tag);
  // A negative start marks a cell tag for which no cell was opened, so there is no range to
  // complete.
  if (stacked != nullptr && stacked->FStartParagraphIndex >= 0) CloseCellRange(*stacked);
}

// td and th

// col and colgroup

const TdxAttributeKeywordTranslatorTable& TdxColTag::GetAttributeKeywordTable() const {
  static const TdxAttributeKeywordTranslatorTable table = [] {
    TdxAttributeKeywordTranslatorTable result = CreateAttributeTable();
    result.Add(u"WIDTH", &ColumnWidthKeyword);
    result.Add(u"SPAN", &ColumnSpanKeyword);
    return result;
  }();
  return table;
}

TdxHtmlImportedTableInfo* TdxColTag::ImportedTable() const {
  TdxHtmlTablesImportHelper& helper = Helper(*FImporter);
  if (!helper.TablesAllowed() || !helper.IsInTable()) return nullptr;
  // Only straight inside a table (or its row groups): a col in a cell or a row names nothing.
  auto& stack = FImporter->TagsStack();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    const N name = it->Tag->Name();
    if (name == N::Table) {
      // The helper's current table is the enclosing one in this case, and its columns must not be
      // described by this table's col elements.
      if (static_cast<TdxTableTag*>(it->Tag)->TableNotCreated()) return nullptr;
      return helper.HtmlTableInfo();
    }
    if (IsCellName(name) || name == N::TR || name == N::Caption) return nullptr;
  }
  return nullptr;
}

void TdxColTag::AfterOpenTagProcess() {
  TdxHtmlImportedTableInfo* info = ImportedTable();
  if (info == nullptr) return;
  // The style attribute's width wins over the attribute's, as it does for a cell.
  if (const TdxCssProperties* css = StyleAttributeProperties()) {
    const TdxTableCellProperties& cell = css->CellProperties();
    if (cell.UsePreferredWidth() && cell.PreferredWidth()->Type() != TdxWidthUnitType::Nil)
      FWidth = TdxHtmlWidth{cell.PreferredWidth()->Type(), cell.PreferredWidth()->Value()};
  }
  // The group stays open for col elements only when written as an opening tag, as a self-closed
  // one cannot contain any.
  if (FName == N::ColGroup)
    info->OpenColumnGroup(FSpan, FWidth, FImporter->Element()->ElementType() == TdxHtmlElementType::OpenTag);
  else
    info->AddColumns(FSpan, FWidth);
}

void TdxColTag::FunctionalTagProcess() {
  // At its closing tag a colgroup ends the group in the table info, so that a later col adds
  // columns of its own and no longer inherits this group's width.
  if (FName != N::ColGroup || FImporter->Element()->ElementType() != TdxHtmlElementType::CloseTag) return;
  if (TdxHtmlImportedTableInfo* info = ImportedTable()) info->CloseColumnGroup();
}

const TdxAttributeKeywordTranslatorTable& TdxTdTag::GetAttributeKeywordTable() const {
  static const TdxAttributeKeywordTranslatorTable table = CreateCellAttributeTable();
  return table;
}

void TdxTdTag::ApplyTagProperties() {
  TdxHtmlInputPosition& position = FImporter->Position();
  if (FAlignment.UseAlignment()) {
    position.DefaultAlignment().SetAlignmentValue(FAlignment.AlignmentValue());
    position.ParagraphFormatting().SetAlignment(FAlignment.AlignmentValue());
  }
}

void TdxTdTag::AfterOpenTagProcess() {
  if (TablesDisabled()) {
    // Remembered on the stacked tag, so that its closing does nothing even if a table is open by
    // then.
    FTdTagWithoutOpenedTable = true;
    return;
  }
  TdxTableCellTag::AfterOpenTagProcess();
  // The cell's own table is already counted, so a higher number at closing means that a table was
  // created inside the cell.
  FTablesCountOnOpen = FImporter->PieceTable()->Tables()->Count();
  // Marks that nothing has been written in the cell yet. It comes after the cell is created,
  // because StartCellParagraph clears the same flag.
  FImporter->SetIsEmptyParagraph(true);
}

TdxTableCell* TdxTdTag::CreateTableCell() {
  TdxHtmlTablesImportHelper& helper = Helper(*FImporter);
  TdxTable* table = helper.Table();
  // A cell written straight inside a table gets a row of its own to stand in.
  if (table->LastRow() == nullptr) helper.CreateNewRow();
  TdxTableRow* row = table->LastRow();
  TdxTableCell* cell = helper.AppendCell(row);
  ApplyCellProperties(*cell);
  // A cell that spans rows is left out, since its height covers several rows and would make this
  // one too tall.
  if (TdxTrTag* tr = EnclosingRow(*FImporter); tr != nullptr && FCell.RowSpan <= 1) {
    // The row's own height, or the cell's in its place: the last cell read decides.
    tr->RowProperties().ApplyPropertiesToRow(*row->Properties());
    if (FCellRowHeight)
      row->Properties()->Height()->CopyFrom(TdxHeightUnitInfo(*FCellRowHeight, TdxHeightUnitType::Minimum));
  }
  TdxHtmlImportedTableInfo& info = *helper.HtmlTableInfo();
  // Captions occupy one row each, so with one caption the table's second row is the first real
  // one. Its cells build up the row span list and widen the captions. The span sum is held to
  // MaxGridColumns.
  if (table->Rows()->Count() == static_cast<int32_t>(info.TableCaption().size()) + 1) {
    helper.AddCellToSpanCollection(FCell.RowSpan, FCell.ColumnSpan);
    info.SetCaptionColSpan(static_cast<int32_t>(std::min<int64_t>(
        int64_t{info.CaptionColSpan()} + FCell.ColumnSpan, TdxImportedTableInfo::MaxGridColumns)));
  } else if (static_cast<int64_t>(info.CellsRowSpanCollection().size()) <
             int64_t{info.ColumnIndex()} + FCell.ColumnSpan) {
    // A later row reaching past the known columns extends the list: with three columns known, a
    // cell at column index 2 spanning two needs four.
    helper.ExpandSpanCollection(FCell.RowSpan, FCell.ColumnSpan);
  }
  return cell;
}

void TdxTdTag::ApplyCellProperties(TdxTableCell& ACell) {
  TdxTableCellProperties& properties = *ACell.Properties();
  properties.BeginInit();
  if (FCell.ColumnSpan > 1) ACell.SetColumnSpan(FCell.ColumnSpan);
  if (FCell.NoWrap) ACell.SetNoWrap(true);
  // The cell opens a vertical merge, which the covered cells of the rows below continue.
  if (FCell.RowSpan > 1) ACell.SetVerticalMerging(TdxMergingState::Restart);
  TdxTrTag* tr = EnclosingRow(*FImporter);
  TdxTableTag* tableTag = EnclosingTable(*FImporter);
  if (FCell.BackgroundColor) {
    ACell.SetBackgroundColor(*FCell.BackgroundColor);
  } else {
    // The table's colour goes on first and the row's after it, so that the row's background
    // replaces the table's.
    if (tableTag != nullptr) tableTag->TableProperties().ApplyBackgroundColorToCell(properties);
    if (tr != nullptr) tr->RowProperties().ApplyBackgroundColorToCell(properties);
  }
  // The cell's own alignment comes first, then the row's, and without either the content is
  // centred vertically.
  if (FCell.VerticalAlignment)
    ACell.SetVerticalAlignment(*FCell.VerticalAlignment);
  else if (tr != nullptr && tr->RowProperties().UseVerticalAlignment())
    ACell.SetVerticalAlignment(tr->RowProperties().VerticalAlignment());
  else
    ACell.SetVerticalAlignment(TdxVerticalAlignment::Center);
  // This colour is applied before the borders collected from styles, so that a colour given there
  // can replace it.
  if (FCell.BorderColor) {
    TdxTableCellBorders& borders = *properties.Borders();
    borders.TopBorder()->SetColor(*FCell.BorderColor);
    borders.BottomBorder()->SetColor(*FCell.BorderColor);
    borders.RightBorder()->SetColor(*FCell.BorderColor);
    borders.LeftBorder()->SetColor(*FCell.BorderColor);
  }
  if (!FCellBorders.IsDefaultProperties()) {
    TdxTableCellBorders& borders = *properties.Borders();
    FCellBorders.TopBorder().Apply(*borders.TopBorder());
    FCellBorders.LeftBorder().Apply(*borders.LeftBorder());
    FCellBorders.BottomBorder().Apply(*borders.BottomBorder());
    FCellBorders.RightBorder().Apply(*borders.RightBorder());
  }
  // A cell without a width is marked Auto, which is one of the two types ApplyColumnWidths accepts
  // when it fills in widths from col elements.
  if (FCell.PreferredWidth)
    properties.PreferredWidth()->CopyFrom(FCell.PreferredWidth->Info());
  else
    properties.PreferredWidth()->SetType(TdxWidthUnitType::Auto);
  properties.EndInit();
}

int32_t TdxTdTag::CalculateEndParagraphIndex() {
  TdxPieceTable& pieceTable = *FImporter->PieceTable();
  if (FTablesCountOnOpen < pieceTable.Tables()->Count()) {
    // A cell cannot end with its nested table: an empty paragraph of its own follows it.
    const int32_t current = FImporter->Position().ParagraphIndex();
    // A previous paragraph that lies in no cell is already that closing paragraph. If a nested
    // table takes paragraphs 5 to 8 and 9 is current, the cell ends at 9; with text in 9 and 10
    // current, it ends at 9 as well.
    if (current > 0 && !pieceTable.Paragraphs()->GetItem(current - 1)->IsInCell()) return current - 1;
    FImporter->SetAppendObjectProperty();
    return current;
  }
  return TdxTableCellTag::CalculateEndParagraphIndex();
}

void TdxTdTag::BeforeDeleteTagFromStack(int32_t AIndexOfDeletedTag) {
  TdxTagBase::BeforeDeleteTagFromStack(AIndexOfDeletedTag);
  auto* stacked =
      dynamic_cast<TdxTdTag*>(FImporter->TagsStack()[static_cast<size_t>(AIndexOfDeletedTag)].Tag);
  if (stacked == nullptr || stacked->FTdTagWithoutOpenedTable || TablesDisabled() ||
      Helper(*FImporter).Table()->LastRow() == nullptr)
    return;
  if (stacked->FStartParagraphIndex >= 0) CloseCellRange(*stacked);
  // The spans come from the stacked tag, as the object running this code need not carry the
  // attributes of the opening tag.
  Helper(*FImporter).UpdateFirstRowSpanCollection(stacked->FCell.RowSpan, stacked->FCell.ColumnSpan);
  // Inline tags left open in the cell end with it, so their formatting does not run into the next
  // cell. This comes last, after the cell's range is settled.
  FImporter->CloseTagsAbove(AIndexOfDeletedTag);
}

void TdxTdTag::DeleteOldOpenTag() {
  if (FImporter->Element()->ElementType() == TdxHtmlElementType::CloseTag) return;
  auto& stack = FImporter->TagsStack();
  for (int32_t i = static_cast<int32_t>(stack.size()) - 1; i >= 0; --i) {
    const N name = stack[static_cast<size_t>(i)].Tag->Name();
    // A new cell ends the previous cell of the same row and nothing beyond it. With td, table, tr
    // open, the walk stops at the inner tr and the outer td stays open.
    if (name == N::Table || name == N::TR) return;
    if (IsCellName(name)) {
      CloseStackedTag(*FImporter, i);
      return;
    }
  }
}

int32_t TdxTdTag::GetStartIndexAllowedSearchScope() const {
  auto& stack = FImporter->TagsStack();
  // The allowed scope starts at the nearest open row. With table, tr, td, table, tr open, the
  // outer td lies below the inner tr and so outside the scope.
  for (int32_t i = static_cast<int32_t>(stack.size()) - 1; i >= 0; --i)
    if (stack[static_cast<size_t>(i)].Tag->Name() == N::TR) return i;
  return TdxTagBase::GetStartIndexAllowedSearchScope();
}

void TdxTdTag::MergeTableCssProperties(const TdxCssProperties& AProperties) {
  const TdxTableCellProperties& css = AProperties.CellProperties();
  // Values given by a style rule overwrite those already on the cell, and properties the rule does
  // not use are left as they are.
  if (css.UseBackgroundColor()) FCell.BackgroundColor = css.BackgroundColor();
  if (css.UseVerticalAlignment()) FCell.VerticalAlignment = css.VerticalAlignment();
  if (css.UsePreferredWidth() && css.PreferredWidth()->Type() != TdxWidthUnitType::Nil)
    FCell.PreferredWidth = TdxHtmlWidth{css.PreferredWidth()->Type(), css.PreferredWidth()->Value()};
  // A style height arrives as a row property even when it is written for a cell. It is kept as the
  // cell's wish, and CreateTableCell decides whether the row takes it.
  if (AProperties.RowProperties().UseHeight()) FCellRowHeight = AProperties.RowProperties().Height().Value();
  FCellBorders.CopyFrom(*AProperties.BordersProperties().MergeWith(FCellBorders));
}

const TdxAttributeKeywordTranslatorTable& TdxThTag::GetAttributeKeywordTable() const {
  static const TdxAttributeKeywordTranslatorTable table = [] {
    TdxAttributeKeywordTranslatorTable result = CreateCellAttributeTable();
    result.Add(u"BACKGROUND", &IgnoredTableKeyword);
    return result;
  }();
  return table;
}

void TdxThTag::ApplyTagProperties() {
  TdxTdTag::ApplyTagProperties();
  TdxHtmlInputPosition& position = FImporter->Position();
  position.CharacterFormatting().SetFontBold(true);
  position.ParagraphFormatting().SetAlignment(TdxRichEditParagraphAlignment::Center);
  position.DefaultAlignment().SetAlignmentValue(TdxRichEditParagraphAlignment::Center);
}

// caption

const TdxAttributeKeywordTranslatorTable& TdxCaptionTag::GetAttributeKeywordTable() const {
  static const TdxAttributeKeywordTranslatorTable table = [] {
    TdxAttributeKeywordTranslatorTable result = CreateAttributeTable();
    result.Add(u"ALIGN", &IgnoredTableKeyword);
    return result;
  }();
  return table;
}

void TdxCaptionTag::ApplyTagProperties() {
  TdxHtmlInputPosition& position = FImporter->Position();
  position.CharacterFormatting().SetFontBold(true);
  position.ParagraphFormatting().SetAlignment(TdxRichEditParagraphAlignment::Center);
}

TdxTableCell* TdxCaptionTag::CreateTableCell() {
  TdxHtmlTablesImportHelper& helper = Helper(*FImporter);
  // A caption becomes a table row of its own with a single cell, so it needs no row tag and stands
  // in the grid like other content.
  TdxTableRow* row = helper.CreateNewRowOrGetLastEmpty();
  if (TdxTrTag* tr = EnclosingRow(*FImporter)) tr->RowProperties().ApplyPropertiesToRow(*row->Properties());
  TdxTableCell* cell = helper.AppendCell(row);
  TdxTableCellBorders& borders = *cell->Properties()->Borders();
  // The styles are set to None outright, so that the caption stays without lines in a table that
  // has borders.
  borders.TopBorder()->SetStyle(TdxBorderLineStyle::None);
  borders.BottomBorder()->SetStyle(TdxBorderLineStyle::None);
  borders.LeftBorder()->SetStyle(TdxBorderLineStyle::None);
  borders.RightBorder()->SetStyle(TdxBorderLineStyle::None);
  TdxHtmlImportedTableInfo& info = *helper.HtmlTableInfo();
  // With the first row already read, the caption takes its width at once. Otherwise
  // SetCaptionColSpan widens it while that row is being read.
  if (info.CaptionColSpan() > 0) cell->SetColumnSpan(info.CaptionColSpan());
  // The list serves twice: its cells are widened later, and its size tells
  // TdxTdTag::CreateTableCell how many rows belong to captions. A caption missing from it would
  // shift the detection of the first real row.
  info.TableCaption().push_back(cell);
  return cell;
}
