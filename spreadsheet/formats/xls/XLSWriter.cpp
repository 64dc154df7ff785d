/*
 * Saves a workbook as a stream of binary records inside a compound document. WriteData drives it:
 * PrepareData walks the book and collects styles, fonts, formats, strings, names and sheet ranges
 * in lists, and the writing methods then turn positions in those lists into the numbers that
 * records refer to. The tables therefore have a fixed order, with fonts and number formats ahead
 * of the cell formats that name them. Record frames the bodies, written through FWriter, and
 * appends them to FWorkbookData. Values known late, such as the offset of a sheet, are patched
 * into that buffer, so encryption waits until the last sheet is done. Cells and merged areas that
 * the grid cannot hold are counted on the way and reported as a warning at the end.
 */
#include "spreadsheet/formats/xls/XLSWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/core/OLEDocument.h"
#include "platform/text/Case.h"
#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/PrintAreasHelper.h"
#include "spreadsheet/formats/SheetGrid.h"
#include "spreadsheet/formats/xls/XLSEncryptor.h"
#include "spreadsheet/formats/xls/XLSHyperlink.h"
#include "spreadsheet/formats/xls/XLSTexts.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FunctionsRepository.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"

namespace {

using MT = TdxSpreadSheetMessageType;
using DT = TdxSpreadSheetCellDataType;
// Cell formats from this number on get no exact colours in an XFEXT record, and the checksum and
// the count in XFCRC stop here too. WriteStyles uses the one limit for all three, so that they
// keep describing the same set of records.
constexpr int32_t kMaxXFWithExtensions = 4050;
// Records 0 to 20 are written before the collected styles, so the record of the first collected
// style has number 21. WriteBuiltInStyles refers to some of the fixed ones by number.
constexpr int32_t kFixedXFCount = 21;

// Only the distributed alignment needs a code of its own; the others are written as their
// enumeration value. Reordering that enumeration would therefore change what is stored in saved
// files.
uint16_t HorizontalCode(TdxSpreadSheetDataAlignHorz AValue) {
  return AValue == TdxSpreadSheetDataAlignHorz::ssahDistributed ? 7 : static_cast<uint16_t>(AValue);
}

// Converts pixels to twentieths of a point, so a height of 15 points is written as 300. Negative
// input counts as 0, and the cap of 0x7FFF keeps the top bit of the 16-bit field clear.
uint16_t Twips(int32_t APixels) {
  return static_cast<uint16_t>(std::clamp<int64_t>(
      platform::RoundHalfEven(TdxValueUnitsHelper::PixelsToPoints(std::max(APixels, 0)) * 20), 0, 0x7FFF));
}

// Makes the key of FFunctionNames and FUnknownNames. Entering and finding must both go through it,
// or names that differ in case alone would no longer meet.
String UpperName(const String& AName) { return platform::text::AnsiUpperCase(AName); }

// The analysis functions: the format calls them through the names of the add-in that brought
// them, not through names of the newer functions ("_xlfn."), which other programs do not know for
// them. Sorted, for the search.
constexpr std::u16string_view kAddInFunctions[] = {
    u"ACCRINT",    u"ACCRINTM",    u"AMORDEGRC",   u"AMORLINC",  u"BESSELI", u"BESSELJ",   u"BESSELK",
    u"BESSELY",    u"BIN2DEC",     u"BIN2HEX",     u"BIN2OCT",   u"COMPLEX", u"CONVERT",   u"COUPDAYBS",
    u"COUPDAYS",   u"COUPDAYSNC",  u"COUPNCD",     u"COUPNUM",   u"COUPPCD", u"CUMIPMT",   u"CUMPRINC",
    u"DEC2BIN",    u"DEC2HEX",     u"DEC2OCT",     u"DELTA",     u"DISC",    u"DOLLARDE",  u"DOLLARFR",
    u"DURATION",   u"EDATE",       u"EFFECT",      u"EOMONTH",   u"ERF",     u"ERFC",      u"FACTDOUBLE",
    u"FVSCHEDULE", u"GCD",         u"GESTEP",      u"HEX2BIN",   u"HEX2DEC", u"HEX2OCT",   u"IMABS",
    u"IMAGINARY",  u"IMARGUMENT",  u"IMCONJUGATE", u"IMCOS",     u"IMDIV",   u"IMEXP",     u"IMLN",
    u"IMLOG10",    u"IMLOG2",      u"IMPOWER",     u"IMPRODUCT", u"IMREAL",  u"IMSIN",     u"IMSQRT",
    u"IMSUB",      u"IMSUM",       u"INTRATE",     u"ISEVEN",    u"ISODD",   u"LCM",       u"MDURATION",
    u"MROUND",     u"MULTINOMIAL", u"NETWORKDAYS", u"NOMINAL",   u"OCT2BIN", u"OCT2DEC",   u"OCT2HEX",
    u"ODDFPRICE",  u"ODDFYIELD",   u"ODDLPRICE",   u"ODDLYIELD", u"PRICE",   u"PRICEDISC", u"PRICEMAT",
    u"QUOTIENT",   u"RANDBETWEEN", u"RECEIVED",    u"SERIESSUM", u"SQRTPI",  u"TBILLEQ",   u"TBILLPRICE",
    u"TBILLYIELD", u"WEEKNUM",     u"WORKDAY",     u"XIRR",      u"XNPV",    u"YEARFRAC",  u"YIELD",
    u"YIELDDISC",  u"YIELDMAT",
};

// The search compares case and relies on the sorted table: a name put in the wrong place could
// hide itself and its neighbours.
bool IsAddInFunction(const String& AName) {
  return std::binary_search(std::begin(kAddInFunctions), std::end(kAddInFunctions),
                            std::u16string_view(AName));
}

// The functions a formula calls by name: the newer ones (as "_xlfn." names) and unknown ones in
// ANames, the analysis functions in AAddIns; the names it uses that nothing defines in AUnknown.
void CollectFunctionNames(TdxSpreadSheetFormulaToken* AToken, std::vector<String>& ANames,
                          std::vector<String>& AAddIns, std::vector<String>& AUnknown) {
  // Siblings are followed in the loop and children by recursion, so the stack grows with the
  // nesting of the formula and not with its length. The children of a token are collected before
  // the token itself. A null token, as for an empty formula or a leaf, ends at once.
  for (; AToken != nullptr; AToken = AToken->Next()) {
    CollectFunctionNames(AToken->FirstChild(), ANames, AAddIns, AUnknown);
    if (auto* name = dynamic_cast<TdxSpreadSheetFormulaUnknownNameToken*>(AToken)) {
      // A linked name has its definition in the workbook and so needs no further NAME record.
      if (name->Link() == nullptr) AUnknown.push_back(name->Name());
      continue;
    }
    if (auto* function = dynamic_cast<TdxSpreadSheetFormulaFunctionToken*>(AToken)) {
      const TdxSpreadSheetFunctionInfo* info = function->Information();
      // Number 255 marks the functions that have no number of their own in the format and must be
      // called by name. Those with their own number are left out here, as are functions without
      // information.
      if (info == nullptr || info->Token != 255) continue;
      if (IsAddInFunction(info->BuiltInName))
        AAddIns.push_back(info->BuiltInName);
      else
        ANames.push_back(String(u"_xlfn.") + info->BuiltInName);
    } else if (auto* unknown = dynamic_cast<TdxSpreadSheetFormulaUnknownFunctionToken*>(AToken)) {
      // An unknown function keeps the name it was written with, without the prefix of the newer
      // functions, because nothing shows that it is one of them.
      if (unknown->Link() == nullptr) ANames.push_back(unknown->Name());
    }
  }
}

// A header or footer as the format's coded text, cut to the length the format holds; a
// surrogate pair at the cut goes whole.
String XLSWriterHeaderFooterCode(const TdxSpreadSheetTableViewOptionsPrintHeaderFooterText& AText) {
  // The length is counted in UTF-16 units. With 300 units the text is cut to 255; if unit 254, the
  // last one kept, is the first half of a surrogate pair, 254 remain, so that no lone half is
  // written.
  String coded = TdxSpreadSheetHeaderFooterHelper::Build(AText);
  if (coded.size() > dxXLS::MaxHeaderFooterLength) {
    size_t length = dxXLS::MaxHeaderFooterLength;
    if (coded[length - 1] >= 0xD800 && coded[length - 1] <= 0xDBFF) --length;
    coded.resize(length);
  }
  return coded;
}

}  // namespace

TdxSpreadSheetXLSWriter::TdxSpreadSheetXLSWriter(TdxCustomSpreadSheet* ASpreadSheet,
                                                 platform::Stream& AStream)
    : TdxSpreadSheetCustomWriter(ASpreadSheet, AStream) {
  RegisterSpreadSheetXLSTexts();
  RegisterSpreadSheetCoreTexts();
}

TdxSpreadSheetXLSWriter::~TdxSpreadSheetXLSWriter() = default;

// The save reports a single stage. PrepareData opens it once the number of steps is known, and
// WriteData closes it after the last sheet.
std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> TdxSpreadSheetXLSWriter::CreateProgressHelper() {
  return std::make_unique<TdxSpreadSheetCustomFilerProgressHelper>(this, 1);
}

// The helper is made at the first call and then kept, measured with the default font of that
// moment. It must not be asked for before PrepareData has set FDefaultFont, or the widths of the
// whole file would follow the font assumed without one. A font size of 0 or less counts as 11.
TdxSpreadSheetExcelColumnWidthHelper& TdxSpreadSheetXLSWriter::ColumnWidthHelper() {
  if (!FColumnWidthHelper) {
    TdxSpreadSheetColumnWidthFont font;
    if (FDefaultFont != nullptr) {
      font.Name = FDefaultFont->Name;
      font.Size = FDefaultFont->Size > 0 ? FDefaultFont->Size : 11;
    }
    FColumnWidthHelper = dxCreateColumnWidthHelper(font);
  }
  return *FColumnWidthHelper;
}

// Frames one record: the body writes through FWriter between BeginWrite and EndWrite. The body may
// close this record and begin another, as FlushRecord does; the last EndWrite then belongs to
// whichever record is open by that time.
void TdxSpreadSheetXLSWriter::Record(uint16_t AId, const std::function<void()>& ABody) {
  FRecordWriter.BeginWrite(AId);
  try {
    ABody();
  } catch (...) {
    // The record is closed even when its body throws, so the record writer is not left with an
    // open record while the exception travels on.
    FRecordWriter.EndWrite(FWorkbookData);
    throw;
  }
  FRecordWriter.EndWrite(FWorkbookData);
}

// Splits the work of one Record call over several records of the same kind. WriteMergedCells needs
// this because each of its records starts with its own count, which a mere continuation of a long
// body would not give.
void TdxSpreadSheetXLSWriter::FlushRecord() {
  const uint16_t id = FRecordWriter.RecordID();
  FRecordWriter.EndWrite(FWorkbookData);
  FRecordWriter.BeginWrite(id);
}

// Turns a colour into the palette number stored in a record. ADefault is the number for automatic
// colours, ANone the one for no colour (below 0: the same as ADefault). ASpecial is an RGB value
// that is also written as automatic; a negative ASpecial turns this off.
uint16_t TdxSpreadSheetXLSWriter::ColorToPaletteIndex(TColor AColor, int64_t ASpecial, int32_t ANone,
                                                      int32_t ADefault) {
  if (AColor == clDefault) return static_cast<uint16_t>(ADefault);
  if (AColor == clNone) return static_cast<uint16_t>(ANone >= 0 ? ANone : ADefault);
  const TColor rgb = AColor & 0xFFFFFF;
  if (ASpecial >= 0 && rgb == ASpecial) return static_cast<uint16_t>(ADefault);
  auto it = FColors.find(rgb);
  int32_t index = 0;
  if (it != FColors.end()) {
    index = it->second;
  } else {
    // Without an exact match the entry with the smallest squared distance over red, green and blue
    // wins. Against 0x0000FF an entry 0x0000F0 differs by 15 in red and scores 225. The comparison
    // is strict, so of two equally near entries the lower index stays.
    int64_t best = -1;
    for (size_t i = 0; i < FPalette.size(); ++i) {
      const int64_t dr = (FPalette[i] & 0xFF) - (rgb & 0xFF),
                    dg = ((FPalette[i] >> 8) & 0xFF) - ((rgb >> 8) & 0xFF),
                    db = ((FPalette[i] >> 16) & 0xFF) - ((rgb >> 16) & 0xFF);
      const int64_t distance = dr * dr + dg * dg + db * db;
      if (best < 0 || distance < best) {
        best = distance;
        index = static_cast<int32_t>(i);
      }
    }
    // The answer is remembered, so a colour is searched for once and later calls give the same
    // number. The palette must therefore no longer change after the first call, or remembered
    // answers would point to replaced entries.
    FColors.emplace(rgb, index);
  }
  // Numbers 0 to 7 precede the palette in the format, so entry 0 is number 8 and entry 55 is
  // number 63. WriteStyles takes the 8 off again when it looks a number up.
  return static_cast<uint16_t>((index + 8) & 0x7F);
}

void TdxSpreadSheetXLSWriter::PlaceRuleColorsInPalette() {
  // A cell's exact colours travel beside its palette index, a rule's do not: a rule colour the
  // palette lacks would come back as its nearest entry, the light red of a highlight as pink.
  // The palette's repeated entries are free places for them (the first of equal entries is the
  // one every lookup finds); past those, the nearest entry it is.
  std::vector<TColor> wanted;
  auto want = [&](TColor AColor) {
    if (AColor == clDefault || AColor == clNone) return;
    const TColor rgb = AColor & 0xFFFFFF;
    auto same = [rgb](TColor AEntry) { return (AEntry & 0xFFFFFF) == rgb; };
    if (std::none_of(FPalette.begin(), FPalette.end(), same) &&
        std::none_of(wanted.begin(), wanted.end(), same))
      wanted.push_back(rgb);
  };
  // Relies on FDefaultFont and the full 56 entries being in place, and must run before FColors is
  // built from the palette. Called later, it would replace entries that FColors already describes.
  TdxCustomSpreadSheet& book = *SpreadSheet();
  for (int32_t i = 0; i < book.SheetCount(); ++i) {
    auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(i));
    if (sheet == nullptr) continue;
    TdxSpreadSheetConditionalFormatting& rules = sheet->ConditionalFormatting();
    for (int32_t k = 0; k < rules.RuleCount(); ++k) {
      const auto* styled =
          dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleStyleBased*>(rules.GetRule(k));
      const TdxSpreadSheetCellStyleHandle* style = styled != nullptr ? styled->Style().Handle() : nullptr;
      if (style == nullptr) continue;
      if (const TdxSpreadSheetBrushHandle* brush = style->Brush()) {
        want(brush->BackgroundColor);
        want(brush->ForegroundColor);
      }
      // A style without a font takes the workbook's default font, so that font's colour is asked
      // for as well.
      want(FontOf(*style)->Color);
      if (const TdxSpreadSheetBordersHandle* borders = style->Borders())
        for (TColor color : borders->BorderColor) want(color);
    }
  }
  // Slot 0 cannot repeat an earlier entry, so the search starts at 1. Take entries A, B, A, B and
  // one wanted colour C: slot 2 repeats slot 0 and becomes C, slot 3 stays. Since first
  // occurrences are never replaced, no colour of the palette is lost.
  size_t next = 0;
  for (size_t slot = 1; slot < FPalette.size() && next < wanted.size(); ++slot) {
    const TColor rgb = FPalette[slot] & 0xFFFFFF;
    if (std::any_of(FPalette.begin(), FPalette.begin() + static_cast<ptrdiff_t>(slot),
                    [rgb](TColor AEntry) { return (AEntry & 0xFFFFFF) == rgb; }))
      FPalette[slot] = wanted[next++];
  }
}

// Null means that the style names no font. CollectStyle, WriteXF and WriteStyles all resolve it
// here, so the font entered in the table is the one looked up later.
TdxSpreadSheetFontHandle* TdxSpreadSheetXLSWriter::FontOf(const TdxSpreadSheetCellStyleHandle& AStyle) const {
  return AStyle.Font() != nullptr ? AStyle.Font() : FDefaultFont;
}

// The same resolution as for fonts. The result may still be null, which CollectStyle checks before
// it adds the format to the list.
TdxSpreadSheetFormatHandle* TdxSpreadSheetXLSWriter::FormatOf(
    const TdxSpreadSheetCellStyleHandle& AStyle) const {
  return AStyle.DataFormat() != nullptr ? AStyle.DataFormat()
                                        : SpreadSheet()->CellStyles().Formats().DefaultFormat();
}

// Font number 4 is missing in the format, so numbers from 4 on move up by one: 3 stays 3, 4
// becomes 5 and 5 becomes 6. A null font stands for the default one. FFonts is filled by
// WriteFontTable; a font not found there, or asked for earlier, gets 0.
uint16_t TdxSpreadSheetXLSWriter::FontIndex(TdxSpreadSheetFontHandle* AFont) const {
  auto it = FFonts.find(AFont != nullptr ? AFont : FDefaultFont);
  const int32_t number = it != FFonts.end() ? it->second : 0;
  return static_cast<uint16_t>(number < dxXLS::SkippedFontIndex ? number : number + 1);
}

// 15 is the fixed record of the default cell format. A null style and a style that was not
// collected both fall back to it, so a record never refers to a format that does not exist.
uint16_t TdxSpreadSheetXLSWriter::XFIndex(TdxSpreadSheetCellStyleHandle* AStyle) const {
  if (AStyle == nullptr) return 15;
  auto it = FStyles.find(AStyle);
  return it != FStyles.end() ? static_cast<uint16_t>(it->second) : 15;
}

// --- preparation ----------------------------------------------------------------------------

void TdxSpreadSheetXLSWriter::CollectStyle(TdxSpreadSheetCellStyleHandle* AStyle) {
  if (AStyle == nullptr) return;
  // The order of first use fixes the position of a style, and WriteStyles numbers the records in
  // that order. Leaving early for a known style also spares the lookups of its font and format for
  // every further cell that uses it.
  if (FStyleList.IndexOf(AStyle) >= 0) return;
  FStyleList.Add(AStyle);
  FFontList.Add(FontOf(*AStyle));
  if (TdxSpreadSheetFormatHandle* format = FormatOf(*AStyle)) FFormatList.Add(format);
}

void TdxSpreadSheetXLSWriter::CollectFormula(TdxSpreadSheetFormulaToken* ATokens) {
  // Collects what the formula needs outside its own record. This must happen for a formula before
  // EXTERNSHEET and the NAME records are written, because its tokens refer to their entries by
  // number.
  CollectSheetRanges(ATokens);
  std::vector<String> names, addIns, unknown;
  CollectFunctionNames(ATokens, names, addIns, unknown);
  for (const String& name : addIns)
    if (std::find(FAddInNames.begin(), FAddInNames.end(), name) == FAddInNames.end())
      FAddInNames.push_back(name);
  for (const String& name : names) {
    const String key = UpperName(name);
    // The 0 entered here says that the name is known but has no number yet. A name that is called
    // from many cells gets one caption, spelled as at its first use.
    if (FFunctionNames.count(key) != 0) continue;
    FFunctionNames.emplace(key, 0);
    FNameCaptions.push_back(name);
  }
  for (const String& name : unknown) {
    const String key = UpperName(name);
    // A caption is added for a name that the workbook does not define; one that IndexOf finds
    // among the defined names already has its record.
    if (FUnknownNames.count(key) != 0 || SpreadSheet()->DefinedNames().IndexOf(name) >= 0) continue;
    FUnknownNames.emplace(key, 0);
    FNameCaptions.push_back(name);
  }
}

void TdxSpreadSheetXLSWriter::CollectSheetRanges(TdxSpreadSheetFormulaToken* AToken) {
  // The walk has the same form as CollectFunctionNames: siblings in the loop, children by
  // recursion, nothing to do for null.
  for (; AToken != nullptr; AToken = AToken->Next()) {
    CollectSheetRanges(AToken->FirstChild());
    auto* reference = dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(AToken);
    auto* range =
        reference != nullptr ? dynamic_cast<TdxSpreadSheet3DReferenceRangeLink*>(reference->Link()) : nullptr;
    if (range == nullptr) continue;
    int32_t first = SheetIndex(range->ActualData()), last = SheetIndex(range->LastData());
    // A range is skipped when one end is not a written sheet, and when both ends are the same
    // sheet, because the entry of that single sheet serves then. The ends are put in ascending
    // order, so a range from sheet 3 to sheet 1 and one from 1 to 3 share the pair (1, 3).
    if (first < 0 || last < 0 || first == last) continue;
    if (first > last) std::swap(first, last);
    if (std::find(FSheetRanges.begin(), FSheetRanges.end(), std::make_pair(first, last)) ==
        FSheetRanges.end())
      FSheetRanges.emplace_back(first, last);
  }
}

std::vector<int32_t> TdxSpreadSheetXLSWriter::ItemIndexes(TdxSpreadSheetTableItems& AItems,
                                                          int32_t ALimit) const {
  // The set merges the sources and sorts them: an index that is an item and lies in a group as
  // well comes out once, and the callers get ascending indexes. WriteColumns depends on that order
  // when it joins neighbours.
  std::set<int32_t> indexes;
  for (int32_t i = 0; i < AItems.Count(); ++i)
    if (AItems.IndexAt(i) <= ALimit) indexes.insert(AItems.IndexAt(i));
  // The indexes of hidden or resized ranges, which have no items (as far as the format reaches).
  for (const TdxSpreadSheetTableItemRun& run : AItems.Runs())
    for (int32_t index = run.First; index <= std::min(run.Last, ALimit); ++index) indexes.insert(index);
  // Both ends are cut to the grid, so a group that reaches past ALimit adds just the indexes that
  // can be written.
  std::function<void(TdxSpreadSheetTableItemGroup*)> addGroup = [&](TdxSpreadSheetTableItemGroup* AGroup) {
    for (int32_t index = std::max(AGroup->StartIndex(), 0); index <= std::min(AGroup->FinishIndex(), ALimit);
         ++index)
      indexes.insert(index);
  };
  TdxSpreadSheetTableItemGroups& groups = AItems.Groups();
  for (int32_t i = 0; i < groups.Count(); ++i) {
    addGroup(groups.Items(i));
    // The item after a group carries the group's collapsed state.
    if (groups.Items(i)->FinishIndex() < ALimit) indexes.insert(groups.Items(i)->FinishIndex() + 1);
  }
  return std::vector<int32_t>(indexes.begin(), indexes.end());
}

// Tells whether the item right after a collapsed group is at hand, as that item carries the mark
// in the file. With rows 2 to 4 collapsed, row 5 gives true.
bool TdxSpreadSheetXLSWriter::CollapsedBefore(TdxSpreadSheetTableItems& AItems, int32_t AIndex) {
  if (AIndex <= 0 || AItems.Groups().Count() == 0) return false;
  // Several groups can end at the same index, so the parents are asked too: an outer group may be
  // collapsed while the inner one is not. The walk stops at the root, which is no group of the
  // user.
  TdxSpreadSheetTableItemGroup* root = &AItems.Groups().Root();
  for (TdxSpreadSheetTableItemGroup* group = AItems.Groups().Find(AIndex - 1);
       group != nullptr && group != root; group = group->Parent())
    if (group->FinishIndex() == AIndex - 1 && group->CollapsedByUser()) return true;
  return false;
}

void TdxSpreadSheetXLSWriter::PrepareData() {
  TdxCustomSpreadSheet& book = *SpreadSheet();
  TdxSpreadSheetCellStyles& styles = book.CellStyles();
  // Set before anything else, as FontOf and with it the colours, styles and column widths below
  // depend on it. The font of the default cell style takes precedence over the default font of the
  // font list.
  FDefaultFont = styles.Fonts().DefaultFont();
  if (TdxSpreadSheetFontHandle* font = book.DefaultCellStyle().Font().GetHandle()) FDefaultFont = font;
  FPalette = styles.Palette.empty()
                 ? std::vector<TColor>(dxSpreadSheetDefaultPalette,
                                       dxSpreadSheetDefaultPalette + dxSpreadSheetDefaultPaletteSize)
                 : styles.Palette;
  // The palette always has 56 entries: a shorter one is filled up with black and a longer one is
  // cut. The black entries added count as repeated ones for PlaceRuleColorsInPalette if the
  // palette already holds black.
  FPalette.resize(56, 0);
  PlaceRuleColorsInPalette();
  // The lowest index wins for a colour the palette holds twice.
  for (size_t i = FPalette.size(); i-- > 0;) FColors[FPalette[i] & 0xFFFFFF] = static_cast<int32_t>(i);

  // The default font and the default style go in first. The font thus opens the list that
  // WriteFontTable numbers, whether or not a cell uses it.
  FFontList.Add(FDefaultFont);
  CollectStyle(styles.DefaultStyle());
  for (int32_t i = 0; i < book.SheetCount(); ++i)
    if (auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(i))) FSheets.push_back(sheet);
  for (int32_t i = 0; i < book.DefinedNames().Count(); ++i) {
    TdxSpreadSheetDefinedName* name = book.DefinedNames().GetName(i);
    FNameCaptions.push_back(name->Caption());
    if (name->Formula() != nullptr) CollectFormula(name->Formula()->Tokens());
  }
  int64_t cells = 0;
  for (TdxSpreadSheetTableView* sheet : FSheets) {
    TdxSpreadSheetTableColumns& columns = sheet->Columns();
    for (int32_t i = 0; i < columns.Count(); ++i) CollectStyle(columns.ItemAt(i)->StyleHandle());
    TdxSpreadSheetTableRows& rows = sheet->Rows();
    // The rows as the list holds them: a plain row of one cell has no row object to make.
    for (int32_t i = 0; i < rows.Count(); ++i) {
      // Works on the entry and not on a row object, so Item may be null; the style of such a row
      // is simply not there to collect.
      const TdxSpreadSheetTableRows::TRowEntry row = rows.EntryAt(i);
      if (row.Item() != nullptr) CollectStyle(row.Item()->StyleHandle());
      for (int32_t k = 0; k < row.CellCount(); ++k) {
        TdxSpreadSheetCell* cell = row.Cell(k);
        // A cell outside the grid is counted for the warning and left out of the lists. Its style,
        // text and formula thus leave no unused entries in the tables.
        if (row.Index() > dxXLS::MaxRow || cell->ColumnIndex() > dxXLS::MaxColumn) {
          ++FDroppedCells;
          continue;
        }
        ++cells;
        CollectStyle(cell->StyleHandle());
        if (cell->DataType() == DT::cdtString) {
          // Counts each use of a string while the list holds every string once: three cells with
          // the same shared string give 3 references and 1 entry. The shared string table starts
          // with both numbers.
          ++FStringReferences;
          TdxSpreadSheetSharedString* text = cell->AsSharedString();
          if (FStringList.IndexOf(text) < 0) {
            FStringList.Add(text);
            if (auto* formatted = dynamic_cast<TdxSpreadSheetFormattedSharedString*>(text))
              for (int32_t r = 0; r < formatted->Runs().Count(); ++r)
                if (TdxSpreadSheetFontHandle* font = formatted->Runs().Items(r).FontHandle())
                  FFontList.Add(font);
          }
        } else if (cell->DataType() == DT::cdtFormula && cell->AsFormula() != nullptr) {
          CollectFormula(cell->AsFormula()->Tokens());
        }
      }
    }
  }
  // Text boxes and comments name their fonts in the font table; the drawing writer numbers the
  // objects and collects the pictures, each once.
  for (TdxSpreadSheetTableView* sheet : FSheets)
    for (int32_t i = 0; i < sheet->Containers().Count(); ++i)
      if (auto* text = dynamic_cast<TdxSpreadSheetCustomTextBoxContainer*>(sheet->Containers().Items(i))) {
        // The fonts of boxes and of their formatted runs must be in the list before WriteFontTable
        // runs, since a font that is missing there is written as font 0.
        FFontList.Add(text->TextBox().Font().Handle());
        if (auto* formatted = dynamic_cast<TdxSpreadSheetFormattedSharedString*>(text->TextBox().Text()))
          for (int32_t r = 0; r < formatted->Runs().Count(); ++r)
            if (TdxSpreadSheetFontHandle* font = formatted->Runs().Items(r).FontHandle()) FFontList.Add(font);
      }
  // The drawing writer gets a function and not numbers, because FFonts is still empty here:
  // WriteFontTable fills it later. Until then FontIndex answers 0 for any font.
  FDrawingWriter = std::make_unique<TdxSpreadSheetMSODrawingWriter>(
      [this](TdxSpreadSheetFontHandle* AFont) { return FontIndex(AFont); });
  FDrawingWriter->Prepare(FSheets);
  // The NAME records of called functions follow the defined names.
  for (size_t i = static_cast<size_t>(book.DefinedNames().Count()); i < FNameCaptions.size(); ++i) {
    const String key = UpperName(FNameCaptions[i]);
    // A 0 marks a name that still waits for its number. A caption visited here gives its one-based
    // position to the first map that waits for it. If the same text was called as a function and
    // used as a name, there are two captions: the first goes to FFunctionNames, the second to
    // FUnknownNames.
    for (auto* names : {&FFunctionNames, &FUnknownNames}) {
      auto it = names->find(key);
      if (it != names->end() && it->second == 0) {
        it->second = static_cast<int32_t>(i) + 1;
        break;
      }
    }
  }
  // The steps are the cells to write, the strings and the styles; WriteCells,
  // WriteSharedStringTable and WriteStyles report them. The minimum of 1 keeps the stage from
  // having no steps.
  ProgressHelper().BeginStage(std::max<int64_t>(cells + FStringList.Count() + FStyleList.Count(), 1));
}

// --- formula context ------------------------------------------------------------------------

int32_t TdxSpreadSheetXLSWriter::SheetIndex(const TdxSpreadSheetCustomView* AView) {
  // The result counts written sheets, not sheets of the book, so views of other kinds leave no
  // gap. A null view or a view that is not written gives -1, which the callers must check.
  for (size_t i = 0; i < FSheets.size(); ++i)
    if (FSheets[i] == AView) return static_cast<int32_t>(i);
  return -1;
}

int32_t TdxSpreadSheetXLSWriter::SheetRangeIndex(const TdxSpreadSheetCustomView* AFirst,
                                                 const TdxSpreadSheetCustomView* ALast) {
  // Gives the EXTERNSHEET entry for one sheet or a range of sheets. Single sheets use their own
  // number and ranges follow them: with three sheets, the second collected range is entry 4. The
  // ends are ordered as in CollectSheetRanges, or the pair would not be found. A result of -1
  // means that there is no entry.
  int32_t first = SheetIndex(AFirst), last = SheetIndex(ALast);
  if (first < 0 || last < 0) return -1;
  if (first == last) return first;
  if (first > last) std::swap(first, last);
  const auto it = std::find(FSheetRanges.begin(), FSheetRanges.end(), std::make_pair(first, last));
  if (it == FSheetRanges.end()) return -1;
  return static_cast<int32_t>(FSheets.size() + static_cast<size_t>(it - FSheetRanges.begin()));
}

bool TdxSpreadSheetXLSWriter::AddInFunctionIndex(const String& AName, uint16_t& AExternSheet,
                                                 uint16_t& AIndex) {
  // Gives the entry of the add-in in EXTERNSHEET and the one-based number of its EXTERNNAME
  // record. With three sheets and two ranges the entry is 5. At least one sheet entry is assumed
  // because WriteExternSheet writes one even for a book without sheets; the two computations must
  // stay alike.
  const auto it = std::find(FAddInNames.begin(), FAddInNames.end(), AName);
  if (it == FAddInNames.end()) return false;
  // The add-in's entry follows the sheets' and the ranges'.
  AExternSheet = static_cast<uint16_t>(std::max<size_t>(FSheets.size(), 1) + FSheetRanges.size());
  AIndex = static_cast<uint16_t>(it - FAddInNames.begin() + 1);
  return true;
}

int32_t TdxSpreadSheetXLSWriter::NameIndex(const String& AName) {
  // Numbers of NAME records start at 1, so 0 is free to say that there is none. Defined names are
  // tried before the names that nothing defines.
  const int32_t index = SpreadSheet()->DefinedNames().IndexOf(AName);
  if (index >= 0) return index + 1;
  auto it = FUnknownNames.find(UpperName(AName));
  return it != FUnknownNames.end() ? it->second : 0;
}

int32_t TdxSpreadSheetXLSWriter::DefinedNameIndex(const TdxSpreadSheetDefinedName* AName) {
  if (AName == nullptr) return 0;
  TdxSpreadSheetDefinedNames& names = SpreadSheet()->DefinedNames();
  // Compares the objects and not their captions, so two names with the same caption and different
  // scopes are told apart.
  for (int32_t i = 0; i < names.Count(); ++i)
    if (names.GetName(i) == AName) return i + 1;
  return 0;
}

int32_t TdxSpreadSheetXLSWriter::FunctionNameIndex(const String& AName) {
  // Finds a function under the key that CollectFormula entered, whatever its case. The answer is 0
  // for a function that was not collected, and also before PrepareData has given out the numbers.
  auto it = FFunctionNames.find(UpperName(AName));
  return it != FFunctionNames.end() ? it->second : 0;
}

// --- the save -------------------------------------------------------------------------------

void TdxSpreadSheetXLSWriter::WriteData() {
  TdxCustomSpreadSheet& book = *SpreadSheet();
  // Formulas entered since the last recalculation get their values first: the file carries the
  // cached results for programs that do not recalculate.
  book.FormulaController().Calculate();
  PrepareData();
  const String& password = book.Password();
  // A file opened from RC4 through CryptoAPI is saved that way again.
  if (!password.empty())
    FEncryptor = dxXLSCreateEncryptorForSave(book.EncryptionScheme(), password);
  else if (book.OptionsProtection().Protected())
    FEncryptor = dxXLSCreateEncryptorForSave(book.EncryptionScheme(), dxXLSDefaultEncryptionPassword());

  // From here the order of the records matters. Bodies are written in the clear even if there is
  // an encryptor; it comes into play once the stream is complete.
  WriteBOF(dxXLS::SubstreamGlobals);
  if (FEncryptor) WriteFilePass();
  // Gives the written sheets the identifiers 1, 2, 3 and so on, in their order.
  Record(dxXLS::TABID, [&] {
    for (size_t i = 0; i < FSheets.size(); ++i) FWriter.WriteWord(static_cast<uint16_t>(i + 1));
  });
  WriteProtection(book.OptionsProtection(), String());
  Record(dxXLS::DATE1904, [&] {
    FWriter.WriteWord(book.OptionsView().ActualDateTimeSystem() == TdxSpreadSheetDateTimeSystem::dts1904 ? 1
                                                                                                         : 0);
  });
  WriteWindow1();
  WriteFontTable();
  WriteDataFormatTable();
  WriteStyles();
  WriteBuiltInStyles();
  WritePalette();
  WriteBoundSheets();
  // The first SUPBOOK record stands for this workbook itself and names its number of sheets.
  // WriteExternSheet refers to it as book 0, so it must come before the add-in's record, which is
  // book 1.
  Record(dxXLS::SUPBOOK, [&] {
    FWriter.WriteWord(static_cast<uint16_t>(FSheets.size()));
    FWriter.WriteWord(0x0401);
  });
  if (!FAddInNames.empty()) {
    // The add-in's book and its function names, each with the lone error formula names of
    // functions carry.
    Record(dxXLS::SUPBOOK, [&] {
      FWriter.WriteWord(1);
      FWriter.WriteWord(0x3A01);
    });
    // The order of these records is the numbering that AddInFunctionIndex hands out: the first
    // name is number 1. Each body ends with a two-byte formula, and its error byte 0x17 is the one
    // that ErrorCodeToXLSError gives for ecRefErr.
    for (const String& name : FAddInNames)
      Record(dxXLS::EXTERNNAME, [&] {
        FWriter.WriteWord(0);
        FWriter.WriteCardinal(0);
        FWriter.WriteSimpleString(name, 1);
        FWriter.WriteWord(2);
        FWriter.WriteByte(0x1C);
        FWriter.WriteByte(0x17);
      });
  }
  WriteExternSheet();
  WriteNames();
  // The print names come after the records of WriteNames, so they do not shift the numbers by
  // which formulas refer to names.
  WritePrintNames();
  Record(dxXLS::RECALCID, [&] {
    const uint8_t body[8] = {0xC1, 0x01, 0x00, 0x00, 0x54, 0x8D, 0x01, 0x00};
    FWriter.WriteBlock(body, 8);
  });
  WriteSharedStringTable();
  // The drawing data that the sheets share goes into the globals, and a book without drawings has
  // no such record.
  if (!FDrawingWriter->Empty()) {
    const std::vector<uint8_t> group = FDrawingWriter->DrawingGroup();
    Record(dxXLS::MSODRAWINGGROUP,
           [&] { FWriter.WriteBlock(group.data(), static_cast<int64_t>(group.size())); });
  }
  Record(dxXLS::EOFRECORD, [] {});
  // The sheets follow the end of the globals in the order of FSheets. WriteSheet needs the
  // BOUNDSHEET records to be in the buffer already, because it fills in their offsets.
  for (size_t i = 0; i < FSheets.size(); ++i) WriteSheet(FSheets[i], i);
  ProgressHelper().EndStage();
  // Must follow the last patch of the buffer. WriteSheet and WriteDrawingObjects still change
  // bytes written earlier, and a plain value put among encrypted bytes would be read as something
  // else.
  if (FEncryptor) EncryptWorkbookStream();

  // The compound document is made at the very end, from the finished buffer. An exception during
  // the records above thus leaves the output stream without a half-written document.
  TdxOLEDocument document(&Stream(), TdxOLEDocumentMode::dmWriting);
  TdxOLEDocumentDirectoryEntry* root =
      document.CreateDirEntry(u"Root Entry", TdxOLEDocumentDirectoryEntryType::ET_ROOT, false);
  platform::Stream* workbook = document.CreateStream(root, u"Workbook");
  workbook->WriteBuffer(FWorkbookData.Data().data(), FWorkbookData.Size());
  document.Commit();
  // Reported once for the whole save, when the counts are complete, and as a warning: the rest of
  // the workbook has been saved.
  if (FDroppedCells > 0 || FDroppedMergedAreas > 0)
    DoErrorFmt(platform::GetResourceString(sdxXLSDataOutsideGrid), {FDroppedCells, FDroppedMergedAreas},
               MT::ssmtWarning);
  if (FReferencesBeyondGrid > 0)
    DoErrorFmt(platform::GetResourceString(sdxXLSReferencesOutsideGrid), {FReferencesBeyondGrid},
               MT::ssmtWarning);
}

// Walks the finished stream record by record, each with a 2-byte id and a 2-byte size ahead of its
// body, and encrypts the bodies in place. The headers stay readable, since a reader needs them to
// find its way through the stream.
void TdxSpreadSheetXLSWriter::EncryptWorkbookStream() {
  std::vector<uint8_t>& data = FWorkbookData.Data();
  size_t position = 0;
  while (data.size() - position >= 4) {
    const uint16_t id = static_cast<uint16_t>(data[position] | (data[position + 1] << 8));
    const size_t size = static_cast<size_t>(data[position + 2] | (data[position + 3] << 8));
    const size_t body = position + 4;
    // A size that reaches past the end of the buffer stops the walk before any byte outside of it
    // is touched.
    if (size > data.size() - body) break;
    size_t clear = 0;
    // BOF and FILEPASS stay in the clear because a reader needs them before it can have a key. Of
    // a BOUNDSHEET record the first four bytes, the sheet's offset, stay clear as well.
    if (id == dxXLS::BOF || id == dxXLS::FILEPASS) clear = size;
    if (id == dxXLS::BOUNDSHEET) clear = std::min<size_t>(4, size);
    // The position handed over is that in the whole stream, headers and clear bytes included, so
    // the key stream keeps in step with the file. A BOUNDSHEET record at 100 with a 14-byte body
    // starts its body at 104; the 10 bytes from 108 on are encrypted.
    if (size > clear)
      FEncryptor->Encrypt(data.data() + body + clear, static_cast<int64_t>(body + clear),
                          static_cast<int64_t>(size - clear));
    position = body + size;
  }
}

// --- globals --------------------------------------------------------------------------------

void TdxSpreadSheetXLSWriter::WriteBOF(uint16_t AType) {
  Record(dxXLS::BOF, [&] {
    FWriter.WriteWord(dxXLS::BIFF8);
    FWriter.WriteWord(AType);
    FWriter.WriteWord(0x3267);
    FWriter.WriteWord(0x80C9);
    FWriter.WriteCardinal(1);
    const uint8_t tail[4] = {0x06, 0x06, 0x00, 0x00};
    FWriter.WriteBlock(tail, 4);
  });
}

void TdxSpreadSheetXLSWriter::WriteFilePass() {
  // Stands right behind the first BOF, ahead of the bodies that are encrypted, as it holds what a
  // reader needs to derive the key.
  Record(dxXLS::FILEPASS, [&] {
    FWriter.WriteWord(1);  // RC4
    FWriter.WriteWord(FEncryptor->MajorVersion());
    std::vector<uint8_t> body;
    FEncryptor->Save(body);
    FWriter.WriteBlock(body.data(), static_cast<int64_t>(body.size()));
  });
}

void TdxSpreadSheetXLSWriter::WriteProtection(const TdxSpreadSheetCustomProtectionOptions& AOptions,
                                              const String& AOwner) {
  // The record is written for unprotected sheets and books too, with 0. The password record after
  // it is the one that may be left out.
  Record(dxXLS::PROTECT, [&] { FWriter.WriteWord(AOptions.Protected() ? 1 : 0); });
  Record(dxXLS::PASSWORD, [&] {
    const TdxSpreadSheetProtectionInfoRef& info = AOptions.ProtectionInfo();
    // Three cases. A stored 16-bit verifier is written as it is; a known password has its verifier
    // computed now; otherwise there is no value to write and the record is cancelled. The warning
    // is limited to the case where some protection data exists, so a sheet protected without a
    // password causes no message.
    if (auto* standard = dynamic_cast<TdxSpreadSheetStandardProtectionInfo*>(info.get())) {
      FWriter.WriteWord(standard->KeyWord());
    } else if (auto* custom = dynamic_cast<TdxSpreadSheetCustomProtectionInfo*>(info.get());
               custom != nullptr && !custom->Password().empty()) {
      FWriter.WriteWord(TdxSpreadSheetStandardProtectionInfo(custom->Password()).KeyWord());
    } else {
      // A verifier read from another format holds no password this format can express: the
      // protection stays, without one, and the user is told rather than given the verifier of
      // an empty password.
      if (info != nullptr)
        DoErrorFmt(platform::GetResourceString(sdxXLSProtectionLost), {AOwner}, MT::ssmtWarning);
      FRecordWriter.Cancel();
    }
  });
}

void TdxSpreadSheetXLSWriter::WriteWindow1() {
  TdxCustomSpreadSheet& book = *SpreadSheet();
  Record(dxXLS::WINDOW1, [&] {
    FWriter.WriteWord(0);
    FWriter.WriteWord(0);
    FWriter.WriteWord(16000);
    FWriter.WriteWord(12000);
    uint16_t flags = 0x20;
    if (book.OptionsView().HorizontalScrollBar()) flags |= 0x08;
    if (book.OptionsView().VerticalScrollBar()) flags |= 0x10;
    FWriter.WriteWord(flags);
    // A negative index means that no sheet is active, and the first one is shown then.
    FWriter.WriteWord(static_cast<uint16_t>(std::max(book.ActiveSheetIndex(), 0)));
    FWriter.WriteWord(0);
    FWriter.WriteWord(1);
    FWriter.WriteWord(600);
  });
}

void TdxSpreadSheetXLSWriter::WriteFont(const TdxSpreadSheetFontHandle& AFont) {
  Record(dxXLS::FONT, [&] {
    // Sizes are stored in twentieths of a point, so size 11 becomes 220. The clamp to 409 keeps
    // the largest value at 8180.
    FWriter.WriteWord(static_cast<uint16_t>(std::clamp(AFont.Size, 1, 409) * 20));
    uint16_t flags = 0;
    if (AFont.Style.Contains(TFontStyle::fsItalic)) flags |= 0x02;
    if (AFont.Style.Contains(TFontStyle::fsStrikeOut)) flags |= 0x08;
    FWriter.WriteWord(flags);
    // Black is written as the automatic colour, 0x7FFF, like a default or missing colour.
    // WriteStyles repeats the call with the same arguments and must go on doing so, or it would
    // compare against another number than the one stored here.
    FWriter.WriteWord(ColorToPaletteIndex(AFont.Color, 0, 0x7FFF, 0x7FFF));
    FWriter.WriteWord(AFont.Style.Contains(TFontStyle::fsBold) ? 700 : 400);
    FWriter.WriteWord(AFont.Script == TdxSpreadSheetFontScript::fsSuperscript ? 1
                      : AFont.Script == TdxSpreadSheetFontScript::fsSubscript ? 2
                                                                              : 0);
    FWriter.WriteByte(AFont.Style.Contains(TFontStyle::fsUnderline) ? 1 : 0);
    FWriter.WriteByte(0);
    FWriter.WriteByte(AFont.Charset == DEFAULT_CHARSET ? 0 : AFont.Charset);
    FWriter.WriteByte(0);
    FWriter.WriteSimpleString(AFont.Name, 1);
  });
}

void TdxSpreadSheetXLSWriter::WriteFontTable() {
  // The first five records repeat the default font, so that a font of the list starts at number 5.
  // FontIndex turns this into 6, as the format has no font 4. The fixed cell formats can thus
  // count on the low font numbers whatever the workbook uses.
  for (int32_t i = 0; i < 5; ++i) WriteFont(*FDefaultFont);
  // The last number a font gets is the one cells refer to: the default font ends with 5 or more.
  for (int32_t i = 0; i < FFontList.Count(); ++i) {
    FFonts[FFontList.Items(i)] = 5 + i;
    WriteFont(*FFontList.Items(i));
  }
}

void TdxSpreadSheetXLSWriter::WriteDataFormatTable() {
  TdxSpreadSheetFormats& formats = SpreadSheet()->CellStyles().Formats();
  // Formats below 164 are built in: such a format keeps its number and needs no FORMAT record. The
  // others are numbered from 164 in the order of the list, so the first custom format is 164 and
  // the next 165. WriteXF reads the numbers from FFormats, so this must run before WriteStyles.
  int32_t next = 164;
  for (int32_t i = 0; i < FFormatList.Count(); ++i) {
    TdxSpreadSheetFormatHandle* format = FFormatList.Items(i);
    if (!formats.IsCustom(format) && format->FormatCodeID() >= 0 && format->FormatCodeID() < 164) {
      FFormats[format] = format->FormatCodeID();
      continue;
    }
    const int32_t index = next++;
    FFormats[format] = index;
    Record(dxXLS::FORMAT, [&] {
      FWriter.WriteWord(static_cast<uint16_t>(index));
      FWriter.WriteSimpleString(format->FormatCode(), 2);
    });
  }
}

void TdxSpreadSheetXLSWriter::WriteXF(TdxSpreadSheetCellStyleHandle* AStyle, bool AStyleXF, bool AFirst,
                                      std::vector<uint8_t>& ABody) {
  const TdxSpreadSheetCellStyleHandle& style = *AStyle;
  // Stores 16 bits with the low byte first, as the format wants them: 0x2041 at offset 18 puts
  // 0x41 at 18 and 0x20 at 19.
  auto put16 = [&](size_t AOffset, uint32_t AValue) {
    ABody[AOffset] = static_cast<uint8_t>(AValue);
    ABody[AOffset + 1] = static_cast<uint8_t>(AValue >> 8);
  };
  // The body is built as bytes and not written directly, because WriteStyles also feeds it to the
  // checksum and reads the chosen palette numbers back from it. Its size is always 20.
  ABody.assign(20, 0);
  // The very first record takes font 0 and not the number of the default font in the list.
  put16(0, AFirst ? 0 : FontIndex(FontOf(style)));
  auto format = FFormats.find(FormatOf(style));
  put16(2, AStyleXF || format == FFormats.end() ? 0 : static_cast<uint32_t>(format->second));
  // A style format has its type bit, 0x0004, set and 0xFFF in the upper twelve bits, which says
  // that it has no parent. A cell format leaves both at 0 and so has format 0 as its parent.
  uint32_t flags = AStyleXF ? 0xFFF4 : 0;
  if (style.States().Contains(TdxSpreadSheetCellState::csLocked)) flags |= 0x01;
  if (style.States().Contains(TdxSpreadSheetCellState::csHidden)) flags |= 0x02;
  if (!AStyleXF && style.States().Contains(TdxSpreadSheetCellState::csQuotePrefix)) flags |= 0x08;
  put16(4, flags);
  // Horizontal alignment takes the low three bits, word wrap bit 3, vertical alignment the bits
  // from 4 on, and the rotation the high byte. Rotation is clamped first, so that it cannot spill
  // out of its byte.
  uint32_t alignment = HorizontalCode(style.AlignHorz()) | (static_cast<uint32_t>(style.AlignVert()) << 4);
  if (style.States().Contains(TdxSpreadSheetCellState::csWordWrap)) alignment |= 0x08;
  alignment |= static_cast<uint32_t>(std::clamp(style.Rotation(), 0, 255)) << 8;
  put16(6, alignment);
  const int32_t indent =
      style.AlignHorzIndent() > 0 ? ColumnWidthHelper().PixelsToSpacesNumber(style.AlignHorzIndent()) : 0;
  uint32_t indents = (static_cast<uint32_t>(indent) & 0xF) | 0xFC00;
  if (style.States().Contains(TdxSpreadSheetCellState::csShrinkToFit)) indents |= 0x10;
  put16(8, indents);
  // A style without borders takes the default ones, so the colours and line codes below need no
  // test for null.
  TdxSpreadSheetBordersHandle* borders =
      style.Borders() != nullptr ? style.Borders() : SpreadSheet()->CellStyles().Borders().DefaultBorders();
  // Model sides: left, top, right, bottom.
  auto code = [&](size_t ASide) { return dxXLSBorderStyleToCode(borders->BorderStyle[ASide]); };
  // The number is cut to seven bits, the width that the packed colour fields have.
  auto color = [&](size_t ASide) {
    return ColorToPaletteIndex(borders->BorderColor[ASide], 0x000040, 64, 64) & 0x7Fu;
  };
  // The file orders the sides left, right, top, bottom, four bits each, while the model has top
  // second. A thin left line (1) with a medium bottom line (2) gives 0x2001.
  put16(10, code(0) | (code(2) << 4) | (code(1) << 8) | (code(3) << 12));
  put16(12, color(0) | (color(2) << 7));
  uint32_t topBottom = color(1) | (color(3) << 7);
  TdxSpreadSheetBrushHandle* brush =
      style.Brush() != nullptr ? style.Brush() : SpreadSheet()->CellStyles().Brushes().DefaultBrush();
  // This value is the automatic pair of colours for a cell without fill: 65 for the pattern in the
  // low seven bits and 64 for the background in the next seven, 65 + 64 * 128 = 0x2041.
  uint32_t fillColors = 0x2041;
  // A fill is written as soon as one of the two colours is set. With both at their default the
  // pattern code stays 0, whatever the style of the brush says.
  if (brush->BackgroundColor != clDefault || brush->ForegroundColor != clDefault) {
    topBottom |= (dxXLSFillStyleToCode(brush->Style) << 26) | 0x02000000;
    // A solid fill is painted with the pattern colour in the file but with BackgroundColor in the
    // model, so the two change places. For the other patterns they keep their roles.
    const bool solid = brush->Style == TdxSpreadSheetCellFillStyle::sscfsSolid;
    const TColor pattern = solid ? brush->BackgroundColor : brush->ForegroundColor;
    const TColor background = solid ? brush->ForegroundColor : brush->BackgroundColor;
    fillColors = (ColorToPaletteIndex(pattern, -1, 65, 65) & 0x7Fu) |
                 ((ColorToPaletteIndex(background, 0xFFFFFF, 64, 64) & 0x7Fu) << 7);
  }
  ABody[14] = static_cast<uint8_t>(topBottom);
  ABody[15] = static_cast<uint8_t>(topBottom >> 8);
  ABody[16] = static_cast<uint8_t>(topBottom >> 16);
  ABody[17] = static_cast<uint8_t>(topBottom >> 24);
  put16(18, fillColors);
}

void TdxSpreadSheetXLSWriter::WriteStyles() {
  TdxSpreadSheetCellStyleHandle* defaultStyle = SpreadSheet()->CellStyles().DefaultStyle();
  TdxMsoCrc32Compute crc;
  int32_t index = 0;
  std::vector<uint8_t> body;
  // Every cell format goes through here, so the number of the record, the checksum and the stream
  // advance together. Writing one past it would shift the numbers kept in FStyles.
  auto emit = [&](const std::vector<uint8_t>& ABody) {
    if (index < kMaxXFWithExtensions) crc.Add(ABody.data(), ABody.size());
    Record(dxXLS::XF, [&] { FWriter.WriteBlock(ABody.data(), static_cast<int64_t>(ABody.size())); });
    ++index;
  };
  // Of the fixed formats, 15 is the default cell format and the rest are style formats. The last
  // three carry the number formats 9, 44 and 43 for the percent, currency and comma styles, to
  // which WriteBuiltInStyles points.
  for (int32_t i = 0; i < kFixedXFCount; ++i) {
    if (i >= 18) {
      const uint16_t format = i == 18 ? 9 : i == 19 ? 44 : 43;
      body = {0x05, 0x00, static_cast<uint8_t>(format),
              0x00, 0xF5, 0xFF,
              0x20, 0x00, 0x00,
              0xF8, 0x00, 0x00,
              0x00, 0x00, 0x00,
              0x00, 0x00, 0x00,
              0xC0, 0x20};
    } else {
      WriteXF(defaultStyle, i != 15, i == 0, body);
    }
    emit(body);
  }
  struct TExtension {
    int32_t XF;
    std::vector<std::pair<uint16_t, TColor>> Colors;
    int32_t Indent;
  };
  std::vector<TExtension> extensions;
  for (int32_t i = 0; i < FStyleList.Count(); ++i) {
    TdxSpreadSheetCellStyleHandle* style = FStyleList.Items(i);
    // Cells of the default style refer to the fixed format 15. A record is still written for this
    // style at its place in the list, which keeps the numbering of the following styles simple.
    FStyles[style] = style == defaultStyle ? 15 : index;
    WriteXF(style, /*AStyleXF=*/false, /*AFirst=*/false, body);
    // Exact colours that the palette index of the record only approximates.
    if (index < kMaxXFWithExtensions) {
      TExtension extension{index, {}, -1};
      // Looks whether the stored palette number loses anything. Numbers outside 8 to 63 are no
      // palette entries but automatic colours, and need no extension. Otherwise the entry is
      // compared with the wanted colour, and a difference adds the exact colour to the list.
      auto check = [&](uint16_t AType, TColor AColor, uint32_t AIndex) {
        if (AColor == clDefault || AColor == clNone || AIndex < 8 || AIndex >= 64) return;
        if ((AColor & 0xFFFFFF) != (FPalette[AIndex - 8] & 0xFFFFFF))
          extension.Colors.emplace_back(AType, AColor);
      };
      TdxSpreadSheetBrushHandle* brush = style->Brush();
      // The upper six bits of byte 17 are the pattern code that WriteXF put at bit 26. If it is 0
      // there is no fill, and the colours of the brush do not matter.
      if (brush != nullptr && (body[17] >> 2) != 0) {
        const bool solid = brush->Style == TdxSpreadSheetCellFillStyle::sscfsSolid;
        // For a solid fill the pattern colour is the model's BackgroundColor, in line with the
        // exchange in WriteXF. Its second colour is not visible, so no extension is made for it.
        check(dxXLSExt::ForeColor, solid ? brush->BackgroundColor : brush->ForegroundColor, body[18] & 0x7F);
        if (!solid)
          check(dxXLSExt::BackColor, brush->BackgroundColor, ((body[18] | (body[19] << 8)) >> 7) & 0x7F);
      }
      check(dxXLSExt::TextColor, FontOf(*style)->Color,
            ColorToPaletteIndex(FontOf(*style)->Color, 0, 0x7FFF, 0x7FFF));
      if (TdxSpreadSheetBordersHandle* borders = style->Borders()) {
        // Takes the packed colours apart again: left and top are in the low seven bits of their
        // words, right and bottom in the seven bits above.
        const uint32_t lr = body[12] | (body[13] << 8), tb = body[14] | (body[15] << 8);
        check(dxXLSExt::BorderTop, borders->BorderColor[1], tb & 0x7F);
        check(dxXLSExt::BorderLeft, borders->BorderColor[0], lr & 0x7F);
        check(dxXLSExt::BorderRight, borders->BorderColor[2], (lr >> 7) & 0x7F);
        check(dxXLSExt::BorderBottom, borders->BorderColor[3], (tb >> 7) & 0x7F);
      }
      if (style->AlignHorzIndent() > 0) {
        const int32_t level = ColumnWidthHelper().PixelsToSpacesNumber(style->AlignHorzIndent());
        // The indent field of the record has four bits, which end at 15. From that level on the
        // extension carries the full number, up to 250.
        if (level >= 15) extension.Indent = level;
      }
      if (!extension.Colors.empty() || extension.Indent >= 0) extensions.push_back(std::move(extension));
    }
    emit(body);
    ProgressHelper().NextTask();
  }
  // Written after the last cell format and before the extensions. The checksum lets a reader
  // notice that the formats were changed by a program that did not know the extensions, which then
  // no longer fit.
  Record(dxXLS::XFCRC, [&] {
    FWriter.WriteWord(dxXLS::XFCRC);
    FWriter.WriteZeros(12);
    FWriter.WriteWord(static_cast<uint16_t>(std::min(index, kMaxXFWithExtensions)));
    FWriter.WriteCardinal(crc.crcValue);
  });
  for (const TExtension& extension : extensions)
    Record(dxXLS::XFEXT, [&] {
      FWriter.WriteWord(dxXLS::XFEXT);
      FWriter.WriteZeros(12);
      FWriter.WriteWord(static_cast<uint16_t>(extension.XF));
      FWriter.WriteWord(0);
      // The count must agree with what follows: one part for each colour and one for the indent,
      // if there is one.
      FWriter.WriteWord(static_cast<uint16_t>(extension.Colors.size() + (extension.Indent >= 0 ? 1 : 0)));
      for (const auto& [type, color] : extension.Colors) {
        FWriter.WriteWord(type);
        // The size counts the whole part with its type and size words: 2 + 2 + 2 + 2 + 4 + 8 = 20
        // bytes for a colour, and 2 + 2 + 2 = 6 for the indent below.
        FWriter.WriteWord(20);
        FWriter.WriteWord(2);  // RGB
        FWriter.WriteWord(0);  // no tint
        FWriter.WriteByte(static_cast<uint8_t>(color & 0xFF));
        FWriter.WriteByte(static_cast<uint8_t>((color >> 8) & 0xFF));
        FWriter.WriteByte(static_cast<uint8_t>((color >> 16) & 0xFF));
        FWriter.WriteByte(0xFF);
        FWriter.WriteZeros(8);
      }
      if (extension.Indent >= 0) {
        FWriter.WriteWord(dxXLSExt::Indent);
        FWriter.WriteWord(6);
        FWriter.WriteWord(static_cast<uint16_t>(std::min(extension.Indent, 250)));
      }
    });
}

void TdxSpreadSheetXLSWriter::WriteBuiltInStyles() {
  // Pairs of a fixed cell format and a built-in style number: 20 serves the two comma styles, 19
  // the two currency styles, 0 the normal style and 18 percent. The numbers follow from the fixed
  // part of WriteStyles and must change with it.
  const uint8_t styles[6][2] = {{20, 3}, {20, 6}, {19, 4}, {19, 7}, {0, 0}, {18, 5}};
  for (const auto& item : styles)
    Record(dxXLS::STYLE, [&] {
      // The top bit says that the style is built in, so a number follows instead of a name.
      FWriter.WriteWord(static_cast<uint16_t>(item[0] | 0x8000));
      FWriter.WriteByte(item[1]);
      FWriter.WriteByte(0xFF);
    });
}

void TdxSpreadSheetXLSWriter::WritePalette() {
  // Writes the palette as it was used for matching, with the rule colours in place of repeated
  // entries. Every palette number in the other records refers to these entries.
  Record(dxXLS::PALETTE, [&] {
    FWriter.WriteWord(static_cast<uint16_t>(FPalette.size()));
    for (TColor color : FPalette) FWriter.WriteCardinal(static_cast<uint32_t>(color) & 0xFFFFFF);
  });
}

void TdxSpreadSheetXLSWriter::WriteBoundSheets() {
  for (TdxSpreadSheetTableView* sheet : FSheets) {
    // Keeps the start of the record, because the offset in its body is not known yet. WriteSheet
    // adds 4 for the record header to reach the field.
    FBoundSheets.push_back(FWorkbookData.Size());
    Record(dxXLS::BOUNDSHEET, [&] {
      FWriter.WriteCardinal(0);  // the BOF offset, filled in when the sheet is written
      FWriter.WriteByte(sheet->Visible() ? 0 : 1);
      FWriter.WriteByte(0);
      FWriter.WriteSimpleString(sheet->Caption(), 1);
    });
  }
}

void TdxSpreadSheetXLSWriter::WriteExternSheet() {
  Record(dxXLS::EXTERNSHEET, [&] {
    // A book without sheets still gets one entry, for sheet 0. AddInFunctionIndex counts in the
    // same way.
    const size_t count = std::max<size_t>(FSheets.size(), 1);
    FWriter.WriteWord(static_cast<uint16_t>(count + FSheetRanges.size() + (FAddInNames.empty() ? 0 : 1)));
    // Entry i stands for sheet i alone, so the number of a sheet can be used in formulas as the
    // number of its entry. Ranges and the add-in must stay behind these, in the order that
    // SheetRangeIndex and AddInFunctionIndex assume. Two sheets and their range give (0, 0, 0),
    // (0, 1, 1) and (0, 0, 1).
    for (size_t i = 0; i < count; ++i) {
      FWriter.WriteWord(0);
      FWriter.WriteWord(static_cast<uint16_t>(i < FSheets.size() ? i : 0));
      FWriter.WriteWord(static_cast<uint16_t>(i < FSheets.size() ? i : 0));
    }
    for (const auto& [first, last] : FSheetRanges) {
      FWriter.WriteWord(0);
      FWriter.WriteWord(static_cast<uint16_t>(first));
      FWriter.WriteWord(static_cast<uint16_t>(last));
    }
    if (!FAddInNames.empty()) {  // the add-in's book, second of the books, and no sheet of it
      FWriter.WriteWord(1);
      FWriter.WriteWord(0xFFFE);
      FWriter.WriteWord(0xFFFE);
    }
  });
}

void TdxSpreadSheetXLSWriter::WriteNames() {
  TdxSpreadSheetDefinedNames& names = SpreadSheet()->DefinedNames();
  for (size_t i = 0; i < FNameCaptions.size(); ++i) {
    TdxSpreadSheetDefinedName* name =
        i < static_cast<size_t>(names.Count()) ? names.GetName(static_cast<int32_t>(i)) : nullptr;
    Record(dxXLS::NAME, [&] {
      const String& caption = FNameCaptions[i];
      // The length has one byte in the record, so a longer name is cut to 255 characters; the
      // length byte and the characters written below use the same value.
      const size_t length = std::min<size_t>(caption.size(), 255);
      // Scope 0 means the whole workbook and 1 the first written sheet. If the sheet of a name is
      // not written, SheetIndex gives -1 and the name ends up with the scope of the workbook.
      int32_t scope = 0;
      if (name != nullptr && name->Scope() != nullptr) scope = SheetIndex(name->Scope()) + 1;
      // A function called by name is flagged as a macro function; a name without definition has
      // no formula, as the reader takes it.
      const auto unknown = FUnknownNames.find(UpperName(caption));
      // The same caption can stand for a called function and for a name that nothing defines. The
      // position kept in FUnknownNames tells which of the two captions this one is.
      const bool function = name == nullptr && (unknown == FUnknownNames.end() ||
                                                unknown->second != static_cast<int32_t>(i) + 1);
      FWriter.WriteWord(function ? 0x000E : 0);
      FWriter.WriteByte(0);
      FWriter.WriteByte(static_cast<uint8_t>(length));
      const int64_t sizeAt = FWriter.Position();
      FWriter.WriteWord(0);
      FWriter.WriteWord(0);
      FWriter.WriteWord(static_cast<uint16_t>(std::max(scope, 0)));
      FWriter.WriteZeros(4);
      FWriter.WriteByte(0x01);
      FWriter.WriteCharacters(caption.data(), static_cast<int64_t>(length));
      if (name != nullptr && name->Formula() != nullptr && name->Formula()->Tokens() != nullptr) {
        const int64_t start = FWriter.Position();
        WriteFormulaBytes(*name->Formula(), 0, 0, /*AForCell=*/true, /*AAbsolute=*/true);
        FWriter.SetWord(sizeAt, static_cast<uint16_t>(FWriter.Position() - start));
      }
    });
  }
}

void TdxSpreadSheetXLSWriter::WritePrintNames() {
  // Print areas and print titles: built-in names of their sheet (character 6 and 7) whose
  // formula is one or two absolute 3-D areas.
  auto area3d = [&](std::vector<uint8_t>& ATokens, int32_t ASheet, const TRect& AArea) {
    // Adds a 16-bit number, low byte first, since the tokens are collected as plain bytes.
    auto word = [&](int32_t AValue) {
      ATokens.push_back(static_cast<uint8_t>(AValue & 0xFF));
      ATokens.push_back(static_cast<uint8_t>((AValue >> 8) & 0xFF));
    };
    // One area takes 11 bytes: the token, the sheet and four 16-bit bounds, the rows before the
    // columns. The sheet number is also the number of its EXTERNSHEET entry. Bounds beyond the
    // grid are pulled back to its edge.
    ATokens.push_back(0x3B);
    word(ASheet);
    word(std::clamp(AArea.Top, 0, dxXLS::MaxRow));
    word(std::clamp(AArea.Bottom, 0, dxXLS::MaxRow));
    word(std::clamp(AArea.Left, 0, dxXLS::MaxColumn));
    word(std::clamp(AArea.Right, 0, dxXLS::MaxColumn));
  };
  auto name = [&](uint8_t ACode, int32_t ASheet, const std::vector<uint8_t>& ATokens) {
    Record(dxXLS::NAME, [&] {
      // The flag for built-in names makes the single character that follows a code instead of a
      // text: 6 for the print area, 7 for the titles.
      FWriter.WriteWord(0x0020);
      FWriter.WriteByte(0);
      FWriter.WriteByte(1);
      FWriter.WriteWord(static_cast<uint16_t>(ATokens.size()));
      FWriter.WriteWord(0);
      // The name belongs to its sheet, counted from 1, as 0 would mean the whole workbook. Every
      // sheet can thus have a print area of its own.
      FWriter.WriteWord(static_cast<uint16_t>(ASheet + 1));
      FWriter.WriteZeros(4);
      FWriter.WriteByte(0);  // 8-bit characters
      FWriter.WriteByte(ACode);
      FWriter.WriteBlock(ATokens.data(), static_cast<int64_t>(ATokens.size()));
    });
  };
  for (size_t i = 0; i < FSheets.size(); ++i) {
    TdxSpreadSheetTableViewOptionsPrintSource& source = FSheets[i]->OptionsPrint().Source();
    const int32_t sheet = static_cast<int32_t>(i);
    if (source.Area().Assigned() && dxSpreadSheetIsValidArea(source.Area().Rect())) {
      std::vector<uint8_t> tokens;
      area3d(tokens, sheet, source.Area().Rect());
      name(0x06, sheet, tokens);
    }
    std::vector<uint8_t> titles;
    if (source.RowsToRepeat().Assigned()) {
      const TRect& rows = source.RowsToRepeat().Rect();
      // Repeated rows are stored as full rows, across all 256 columns, whatever columns the source
      // area names. Repeated columns are likewise stretched over all rows below.
      area3d(titles, sheet, TRect{0, rows.Top, dxXLS::MaxColumn, rows.Bottom});
    }
    if (source.ColumnsToRepeat().Assigned()) {
      const TRect& columns = source.ColumnsToRepeat().Rect();
      area3d(titles, sheet, TRect{columns.Left, 0, columns.Right, dxXLS::MaxRow});
    }
    // The union token comes after both operands, as formulas are stored with the operator last.
    // With rows and columns the formula has 11 + 11 + 1 = 23 bytes; with one of them it is a
    // single area and needs no operator.
    if (source.RowsToRepeat().Assigned() && source.ColumnsToRepeat().Assigned())
      titles.push_back(0x10);  // union
    if (!titles.empty()) name(0x07, sheet, titles);
  }
}

void TdxSpreadSheetXLSWriter::WriteSharedStringTable() {
  // Without strings there is neither a table nor its index. No LABELSST record needs one then.
  if (FStringList.Count() == 0) return;
  Record(dxXLS::SST, [&] {
    FWriter.WriteCardinal(static_cast<uint32_t>(std::max<int64_t>(FStringReferences, FStringList.Count())));
    FWriter.WriteCardinal(static_cast<uint32_t>(FStringList.Count()));
    // The position of a string here is the number that WriteCell puts into the LABELSST records,
    // so the order of FStringList must not change between the two.
    for (int32_t i = 0; i < FStringList.Count(); ++i) {
      TdxSpreadSheetSharedString* item = FStringList.Items(i);
      const String& text = item->Value();
      // The character count is a 16-bit field, so a longer text is cut to 65,535 units. Runs that
      // begin past the cut are left out below.
      const int64_t count = std::min<int64_t>(static_cast<int64_t>(text.size()), 65535);
      auto* formatted = dynamic_cast<TdxSpreadSheetFormattedSharedString*>(item);
      std::vector<std::pair<uint16_t, uint16_t>> runs;
      if (formatted != nullptr && count > 0)
        for (int32_t r = 0; r < formatted->Runs().Count(); ++r) {
          const auto& run = formatted->Runs().Items(r);
          // The model counts the start of a run from 1 and the file from 0, so a run that starts
          // at the first character is stored with 0.
          const int64_t start = int64_t{run.StartIndex()} - 1;
          if (start < 0 || start >= count) continue;
          runs.emplace_back(static_cast<uint16_t>(start),
                            run.FontHandle() != nullptr ? FontIndex(run.FontHandle()) : 0);
        }
      // Asks for room for the head of the string, at most 2 + 1 + 2 bytes, so that a record
      // boundary does not fall inside it.
      FRecordWriter.CheckBounds(5);
      FWriter.WriteWord(static_cast<uint16_t>(count));
      if (!runs.empty()) {
        // The low bit announces 16-bit characters and 0x08 the formatting runs, whose number comes
        // next. The runs themselves follow the characters.
        FWriter.WriteByte(0x09);
        FWriter.WriteWord(static_cast<uint16_t>(std::min<size_t>(runs.size(), 65535)));
      } else {
        FWriter.WriteByte(0x01);
      }
      FWriter.WriteCharacters(text.data(), count);
      if (!runs.empty()) {
        // A run has 4 bytes, and 2047 of them are 8188, the most that one record holds. Asking for
        // more room than that could not be met.
        FRecordWriter.CheckBounds(static_cast<int32_t>(std::min<size_t>(runs.size(), 2047) * 4));
        for (size_t r = 0; r < runs.size() && r < 65535; ++r) {
          FWriter.WriteWord(runs[r].first);
          FWriter.WriteWord(runs[r].second);
        }
      }
      ProgressHelper().NextTask();
    }
  });
  // The index has one 8-byte entry for every eight strings, here filled with zeros: 17 strings
  // give three entries. The group size in the record and the step of the loop must agree.
  Record(dxXLS::EXTSST, [&] {
    FWriter.WriteWord(8);
    for (int32_t i = 0; i < FStringList.Count(); i += 8) FWriter.WriteZeros(8);
  });
}

// --- sheets ---------------------------------------------------------------------------------

void TdxSpreadSheetXLSWriter::WriteDrawingObjects(TdxSpreadSheetTableView* ASheet) {
  TdxSpreadSheetContainers& list = ASheet->Containers();
  if (list.Count() == 0) return;
  const TdxSpreadSheetGrid grid(ASheet);
  int64_t firstRecord = -1, total = 0;
  for (int32_t i = 0; i < list.Count(); ++i) {
    TdxSpreadSheetContainer& container = *list.Items(i);
    // An id of 0 or less means that the drawing writer does not save this container, so it leaves
    // no records behind.
    if (FDrawingWriter->ObjectId(&container) <= 0) continue;
    // The last argument is true until the first object has been written: its data opens the
    // containers that hold all objects of the sheet.
    const std::vector<uint8_t> data = FDrawingWriter->ContainerData(grid, container, firstRecord < 0);
    if (firstRecord < 0) firstRecord = FWorkbookData.Size();
    Record(dxXLS::MSODRAWING, [&] { FWriter.WriteBlock(data.data(), static_cast<int64_t>(data.size())); });
    // Sums up the drawing bytes of the sheet for the lengths patched below, with 8 more for each
    // text box or comment. Record headers are not part of the sum.
    total += static_cast<int64_t>(data.size()) +
             (dynamic_cast<TdxSpreadSheetCustomTextBoxContainer*>(&container) != nullptr ? 8 : 0);
    for (const auto& [id, body] : FDrawingWriter->ObjectRecords(container))
      Record(id, [&, &body = body] { FWriter.WriteBlock(body.data(), static_cast<int64_t>(body.size())); });
  }
  // The lengths are known only after the last object. The first lies 4 bytes of record header and
  // 4 bytes into the container header, at 8, and covers the total without its own 8-byte header.
  // The group container starts 24 bytes later, so its length is at 32 and leaves out 32 bytes.
  if (firstRecord >= 0 && total > 32) {
    // The drawing and group containers of the sheet's first record enclose every object.
    std::vector<uint8_t>& stream = FWorkbookData.Data();
    auto set = [&](int64_t AAt, int64_t AValue) {
      for (int32_t k = 0; k < 4; ++k)
        stream[static_cast<size_t>(AAt + k)] = static_cast<uint8_t>(static_cast<uint64_t>(AValue) >> (8 * k));
    };
    set(firstRecord + 8, total - 8);
    set(firstRecord + 32, total - 32);
  }
  // The notes follow the objects in a second pass. A note is tied to its drawing by the object id;
  // a comment without a cell, or with one outside the grid, gets none.
  for (int32_t i = 0; i < list.Count(); ++i) {
    auto* comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(list.Items(i));
    const int32_t id = comment != nullptr ? FDrawingWriter->ObjectId(comment) : 0;
    if (id <= 0 || comment->Cell() == nullptr || comment->Cell()->RowIndex() > dxXLS::MaxRow ||
        comment->Cell()->ColumnIndex() > dxXLS::MaxColumn)
      continue;
    Record(dxXLS::NOTE, [&] {
      FWriter.WriteWord(static_cast<uint16_t>(comment->Cell()->RowIndex()));
      FWriter.WriteWord(static_cast<uint16_t>(comment->Cell()->ColumnIndex()));
      FWriter.WriteWord(comment->Visible() ? 0x0002 : 0);
      FWriter.WriteWord(static_cast<uint16_t>(id));
      // The author in UTF-16, so that every name comes back as it was.
      FWriter.WriteSimpleString(comment->Author(), 2);
      FWriter.WriteByte(0);
    });
  }
}

void TdxSpreadSheetXLSWriter::WriteSheet(TdxSpreadSheetTableView* ASheet, size_t AIndex) {
  TdxCustomSpreadSheet& book = *SpreadSheet();
  // The sheet's BOUNDSHEET record learns where its substream begins.
  const int64_t offset = FWorkbookData.Size();
  std::vector<uint8_t>& data = FWorkbookData.Data();
  // The field begins 4 bytes after the start of the record, behind its header. The offset is
  // stored low byte first and is the place where the BOF below will stand, so nothing may be
  // written before that BOF.
  for (int i = 0; i < 4; ++i)
    data[static_cast<size_t>(FBoundSheets[AIndex] + 4 + i)] = static_cast<uint8_t>(offset >> (8 * i));
  const TRect dimensions = ASheet->Dimensions();
  // The last row and column are stored as one past the end: cells in rows 0 to 9 give 0 and 10. An
  // area that reaches past the grid is cut, so the end is at most 65536 and 256. An empty sheet
  // has 0 everywhere.
  const bool hasCells = dxSpreadSheetIsValidArea(dimensions);
  const int32_t firstRow = hasCells ? std::min(dimensions.Top, dxXLS::MaxRow) : 0;
  const int32_t lastRow = hasCells ? std::min(dimensions.Bottom + 1, dxXLS::MaxRow + 1) : 0;
  const int32_t firstColumn = hasCells ? std::min(dimensions.Left, dxXLS::MaxColumn) : 0;
  const int32_t lastColumn = hasCells ? std::min(dimensions.Right + 1, dxXLS::MaxColumn + 1) : 0;

  WriteBOF(dxXLS::SubstreamWorksheet);
  Record(dxXLS::INDEX, [&] {
    FWriter.WriteCardinal(0);
    FWriter.WriteCardinal(static_cast<uint32_t>(firstRow));
    FWriter.WriteCardinal(static_cast<uint32_t>(lastRow));
    FWriter.WriteCardinal(0);
  });
  WriteProtection(ASheet->OptionsProtection(), ASheet->Caption());
  Record(dxXLS::CALCMODE, [&] { FWriter.WriteWord(book.OptionsBehavior().AutomaticCalculation ? 1 : 0); });
  Record(dxXLS::CALCCOUNT, [&] {
    const int32_t count = book.OptionsBehavior().IterativeCalculationMaxCount();
    // A count of 0 is written as 100; other values are kept within 1 and 32767.
    FWriter.WriteWord(static_cast<uint16_t>(count == 0 ? 100 : std::clamp(count, 1, 32767)));
  });
  Record(dxXLS::REFMODE, [&] { FWriter.WriteWord(book.OptionsView().R1C1Reference() ? 0 : 1); });
  Record(dxXLS::ITERATION, [&] { FWriter.WriteWord(book.OptionsBehavior().IterativeCalculation ? 1 : 0); });
  Record(dxXLS::STANDARDWIDTH, [&] {
    // Widths are counted in 256ths of the widest digit: 70 pixels with a digit of 7 pixels are
    // 2560, ten characters. The digit is at least 1, which keeps the division valid.
    const int32_t digit = std::max(ColumnWidthHelper().MaxDigitWidth(), 1);
    FWriter.WriteWord(static_cast<uint16_t>(
        std::clamp<int64_t>(platform::MulDiv(ASheet->Options().DefaultColumnWidth(), 256, digit), 0, 65535)));
  });
  Record(dxXLS::DEFAULTROWHEIGHT, [&] {
    FWriter.WriteWord(0x0001);
    FWriter.WriteWord(Twips(ASheet->Options().DefaultRowHeight()));
  });
  WritePageSetup(ASheet);
  WriteGuts(ASheet);
  WriteMargins(ASheet);
  Record(dxXLS::WSBOOL, [&] {
    uint16_t flags = 0x0401;  // automatic page breaks, outline symbols
    if (ASheet->OptionsPrint().Page().ScaleMode() ==
        TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmFitToPage)
      flags |= 0x0100;
    if (ASheet->Rows().Groups().ExpandButtonPosition() ==
        TdxSpreadSheetTableItemGroupExpandButtonPosition::gebpGroupFinish)
      flags |= 0x0040;
    if (ASheet->Columns().Groups().ExpandButtonPosition() ==
        TdxSpreadSheetTableItemGroupExpandButtonPosition::gebpGroupFinish)
      flags |= 0x0080;
    FWriter.WriteWord(flags);
  });
  Record(dxXLS::DIMENSIONS, [&] {
    FWriter.WriteCardinal(static_cast<uint32_t>(firstRow));
    FWriter.WriteCardinal(static_cast<uint32_t>(lastRow));
    FWriter.WriteWord(static_cast<uint16_t>(firstColumn));
    FWriter.WriteWord(static_cast<uint16_t>(lastColumn));
    FWriter.WriteWord(0);
  });
  WriteWindow2(ASheet);
  Record(dxXLS::SCL, [&] {
    FWriter.WriteWord(static_cast<uint16_t>(std::clamp(ASheet->Options().ZoomFactor(), 10, 400)));
    FWriter.WriteWord(100);
  });
  // Columns, rows, cells and the rest are records of one substream, so these calls must stay
  // between the BOF above and the end record below.
  WriteColumns(ASheet);
  WriteRows(ASheet);
  WriteCells(ASheet);
  WriteDrawingObjects(ASheet);
  WritePane(ASheet);
  WriteSelection(ASheet);
  WriteHyperlinks(ASheet);
  WriteMergedCells(ASheet);
  WriteConditionalFormatting(ASheet);
  Record(dxXLS::FEATHEADR, [&] {
    FWriter.WriteWord(dxXLS::FEATHEADR);
    FWriter.WriteZeros(10);
    FWriter.WriteWord(2);  // sheet protection
    FWriter.WriteByte(1);
    FWriter.WriteCardinal(0xFFFFFFFF);
    uint32_t flags = 0;
    const TdxSpreadSheetSheetProtectionOptions& protection = ASheet->OptionsProtection();
    // Goes through the permissions by number and gathers the bits of the granted ones. The bits
    // come from dxXLSProtectionBit, not from the position, because they are not contiguous.
    for (int32_t i = 0; i < TdxSpreadSheetSheetProtectionOptions::PermissionCount; ++i) {
      const auto permission = static_cast<TdxSpreadSheetSheetPermission>(i);
      if (protection.Permission(permission)) flags |= dxXLSProtectionBit(permission);
    }
    FWriter.WriteCardinal(flags);
  });
  Record(dxXLS::EOFRECORD, [] {});
}

void TdxSpreadSheetXLSWriter::WritePageSetup(TdxSpreadSheetTableView* ASheet) {
  TdxSpreadSheetTableViewOptionsPrint& print = ASheet->OptionsPrint();
  TdxSpreadSheetTableViewOptionsPrintPage& page = print.Page();
  using Orientation = TdxSpreadSheetTableViewOptionsPrintPageOrientation;
  Record(dxXLS::SETUP, [&] {
    FWriter.WriteWord(
        static_cast<uint16_t>(page.PaperAssigned() ? std::clamp(page.PaperSizeID(), 0, 0xFFFF) : 0));
    FWriter.WriteWord(static_cast<uint16_t>(std::clamp(page.Scale(), 10, 400)));
    FWriter.WriteWord(static_cast<uint16_t>(std::min<uint32_t>(page.FirstPageNumber(), 0x7FFF)));
    FWriter.WriteWord(static_cast<uint16_t>(std::min<uint32_t>(page.FitToWidth(), 0x7FFF)));
    FWriter.WriteWord(static_cast<uint16_t>(std::min<uint32_t>(page.FitToHeight(), 0x7FFF)));
    uint16_t flags = 0;
    if (print.Printing().PageOrder == TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppOverThenDown)
      flags |= 0x0001;
    if (page.Orientation() == Orientation::oppoPortrait) flags |= 0x0002;
    // Without an orientation of its own the page takes the printer's; a first page number of 0
    // means automatic numbering, so the number is used only when one is set.
    if (page.Orientation() == Orientation::oppoDefault) flags |= 0x0040;
    // Works together with the page number above, which is written in any case: without this flag
    // it is ignored.
    if (page.FirstPageNumber() > 0) flags |= 0x0080;
    if (print.Printing().BlackAndWhite == TdxDefaultBoolean::bTrue) flags |= 0x0008;
    if (print.Printing().Draft == TdxDefaultBoolean::bTrue) flags |= 0x0010;
    FWriter.WriteWord(flags);
    FWriter.WriteWord(0);
    FWriter.WriteWord(0);
    FWriter.WriteDouble(page.MarginsAssigned() ? page.Margin(TdxSpreadSheetTableViewOptionsPrintPage::mHeader)
                                               : 0.5);
    FWriter.WriteDouble(page.MarginsAssigned() ? page.Margin(TdxSpreadSheetTableViewOptionsPrintPage::mFooter)
                                               : 0.5);
    FWriter.WriteWord(static_cast<uint16_t>(std::clamp<uint32_t>(print.Printing().Copies, 1, 0x7FFF)));
  });
  const std::vector<uint32_t>& rowBreaks = print.Pagination().RowPageBreaks();
  if (!rowBreaks.empty())
    Record(dxXLS::HORIZONTALPAGEBREAKS, [&] {
      // The record takes at most 1026 breaks, 2 + 1026 * 6 = 6158 bytes, so it fits into one
      // physical record. Further breaks are left out.
      const size_t count = std::min<size_t>(rowBreaks.size(), 1026);
      FWriter.WriteWord(static_cast<uint16_t>(count));
      for (size_t i = 0; i < count; ++i) {
        // Each break names its row and the columns it spans, here the whole width. A row beyond
        // the grid becomes the last one.
        FWriter.WriteWord(static_cast<uint16_t>(std::min<uint32_t>(rowBreaks[i], dxXLS::MaxRow)));
        FWriter.WriteWord(0);
        FWriter.WriteWord(dxXLS::MaxColumn);
      }
    });
  const std::vector<uint32_t>& columnBreaks = print.Pagination().ColumnPageBreaks();
  if (!columnBreaks.empty())
    Record(dxXLS::VERTICALPAGEBREAKS, [&] {
      const size_t count = std::min<size_t>(columnBreaks.size(), 1026);
      FWriter.WriteWord(static_cast<uint16_t>(count));
      for (size_t i = 0; i < count; ++i) {
        FWriter.WriteWord(static_cast<uint16_t>(std::min<uint32_t>(columnBreaks[i], dxXLS::MaxColumn)));
        FWriter.WriteWord(0);
        FWriter.WriteWord(0xFFFF);
      }
    });
  // Writes a switch only when the user has chosen a value. With the default there is no record, so
  // opening the file does not turn the default into an explicit choice.
  auto threeState = [&](uint16_t AId, TdxDefaultBoolean AValue) {
    if (AValue == TdxDefaultBoolean::bDefault) return;
    Record(AId, [&] { FWriter.WriteWord(AValue == TdxDefaultBoolean::bTrue ? 1 : 0); });
  };
  threeState(dxXLS::PRINTHEADERS, print.Source().Headers());
  threeState(dxXLS::PRINTGRIDLINES, print.Source().GridLines());
}

void TdxSpreadSheetXLSWriter::WriteMargins(TdxSpreadSheetTableView* ASheet) {
  TdxSpreadSheetTableViewOptionsPrint& print = ASheet->OptionsPrint();
  // The header and footer of every page, as coded texts; the format holds 255 characters of each.
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter& headerFooter = print.HeaderFooter();
  const std::pair<uint16_t, const TdxSpreadSheetTableViewOptionsPrintHeaderFooterText*> texts[] = {
      {dxXLS::HEADER, &headerFooter.CommonHeader()}, {dxXLS::FOOTER, &headerFooter.CommonFooter()}};
  for (const auto& [id, text] : texts) {
    const String coded = XLSWriterHeaderFooterCode(*text);
    // An empty header or footer has no record, which reads the same as none set.
    if (coded.empty()) continue;
    Record(id, [&] { FWriter.WriteSimpleString(coded, 2); });
  }
  TdxSpreadSheetTableViewOptionsPrintPage& page = print.Page();
  // Unassigned margins are left out, and whoever opens the file applies its own. The header and
  // footer margins are not among these four; WritePageSetup stores them in the SETUP record.
  if (page.MarginsAssigned()) {
    using P = TdxSpreadSheetTableViewOptionsPrintPage;
    const std::pair<uint16_t, P::TMargin> margins[] = {{dxXLS::LEFTMARGIN, P::mLeft},
                                                       {dxXLS::TOPMARGIN, P::mTop},
                                                       {dxXLS::RIGHTMARGIN, P::mRight},
                                                       {dxXLS::BOTTOMMARGIN, P::mBottom}};
    for (const auto& [id, margin] : margins)
      Record(id, [&, margin = margin] { FWriter.WriteDouble(page.Margin(margin)); });
  }
  auto threeState = [&](uint16_t AId, TdxDefaultBoolean AValue) {
    if (AValue == TdxDefaultBoolean::bDefault) return;
    Record(AId, [&] { FWriter.WriteWord(AValue == TdxDefaultBoolean::bTrue ? 1 : 0); });
  };
  threeState(dxXLS::HCENTER, print.Printing().HorizontalCentered);
  threeState(dxXLS::VCENTER, print.Printing().VerticalCentered);
  WritePageHeadersFooters(ASheet);
}

// The headers and footers of even and first pages, and the two switches that lay all of them
// out; written only when one of them is not the default.
void TdxSpreadSheetXLSWriter::WritePageHeadersFooters(TdxSpreadSheetTableView* ASheet) {
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter& headerFooter = ASheet->OptionsPrint().HeaderFooter();
  const bool even = headerFooter.EvenPagesHeader().Assigned() || headerFooter.EvenPagesFooter().Assigned();
  const bool first = headerFooter.FirstPageHeader().Assigned() || headerFooter.FirstPageFooter().Assigned();
  const bool scale = headerFooter.ActualScaleWithDocument(), align = headerFooter.ActualAlignWithMargins();
  // Both switches are on by default, so a sheet with nothing special ends here without a record.
  if (!even && !first && scale && align) return;
  // The order is fixed by the record: even header, even footer, first header, first footer. A kind
  // that is not assigned leaves its texts empty and has the length 0.
  std::array<String, 4> texts;
  if (even) {
    texts[0] = XLSWriterHeaderFooterCode(headerFooter.EvenPagesHeader());
    texts[1] = XLSWriterHeaderFooterCode(headerFooter.EvenPagesFooter());
  }
  if (first) {
    texts[2] = XLSWriterHeaderFooterCode(headerFooter.FirstPageHeader());
    texts[3] = XLSWriterHeaderFooterCode(headerFooter.FirstPageFooter());
  }
  Record(dxXLS::HEADERFOOTER, [&] {
    FWriter.WriteWord(dxXLS::HEADERFOOTER);
    FWriter.WriteZeros(10);
    FWriter.WriteZeros(16);  // no custom view: the sheet's own pages
    FWriter.WriteWord(static_cast<uint16_t>((even ? 0x0001 : 0) | (first ? 0x0002 : 0) |
                                            (scale ? 0x0004 : 0) | (align ? 0x0008 : 0)));
    // All four lengths come first, then the texts that are not empty. A reader uses the lengths to
    // tell which texts are there, so the two loops must go through the same array.
    for (const String& text : texts) FWriter.WriteWord(static_cast<uint16_t>(text.size()));
    for (const String& text : texts)
      if (!text.empty()) FWriter.WriteSimpleString(text, 2);
  });
}

void TdxSpreadSheetXLSWriter::WriteGuts(TdxSpreadSheetTableView* ASheet) {
  // The number of outline levels is one more than the deepest group and is kept between 1 and 8.
  auto levels = [](TdxSpreadSheetTableItems& AItems) {
    int32_t depth = 0;
    TdxSpreadSheetTableItemGroups& groups = AItems.Groups();
    for (int32_t i = 0; i < groups.Count(); ++i) depth = std::max(depth, groups.Items(i)->GetDepth());
    return std::clamp(depth + 1, 1, 8);
  };
  const int32_t rows = levels(ASheet->Rows()), columns = levels(ASheet->Columns());
  Record(dxXLS::GUTS, [&] {
    // The width of the outline area in pixels grows by 14 for each level: three levels give 38.
    FWriter.WriteWord(static_cast<uint16_t>(14 * rows - 4));
    FWriter.WriteWord(static_cast<uint16_t>(14 * columns - 4));
    FWriter.WriteWord(static_cast<uint16_t>(rows));
    FWriter.WriteWord(static_cast<uint16_t>(columns));
  });
}

void TdxSpreadSheetXLSWriter::WriteWindow2(TdxSpreadSheetTableView* ASheet) {
  TdxSpreadSheetTableViewOptions& options = ASheet->Options();
  Record(dxXLS::WINDOW2, [&] {
    uint16_t flags = 0;
    if (options.ActualShowFormulas()) flags |= 0x0001;
    if (options.ActualGridLines()) flags |= 0x0002;
    if (options.ActualHeaders()) flags |= 0x0004;
    const bool frozen = ASheet->FrozenColumn() >= 0 || ASheet->FrozenRow() >= 0;
    if (frozen) flags |= 0x0008 | 0x0100;  // frozen, without a split bar
    if (options.ActualZeroValues()) flags |= 0x0010;
    const TColor grid = SpreadSheet()->OptionsView().GridLineColor();
    // The automatic grid colour has a flag of its own and colour number 64 below; the two must
    // agree.
    if (grid == clDefault) flags |= 0x0020;
    if (options.ActualRightToLeftLayout()) flags |= 0x0040;
    if (ASheet->Rows().Groups().Count() > 0 || ASheet->Columns().Groups().Count() > 0) flags |= 0x0080;
    if (ASheet == SpreadSheet()->ActiveSheet()) flags |= 0x0600;  // selected and shown
    FWriter.WriteWord(flags);
    // The first visible cell; with frozen panes the frozen ones start the sheet and the pane
    // record says where the scrollable pane stands.
    FWriter.WriteWord(
        static_cast<uint16_t>(frozen ? 0 : std::clamp(ASheet->FirstScrollableRow(), 0, dxXLS::MaxRow)));
    FWriter.WriteWord(
        static_cast<uint16_t>(frozen ? 0 : std::clamp(ASheet->FirstScrollableColumn(), 0, dxXLS::MaxColumn)));
    FWriter.WriteCardinal(grid == clDefault ? 64 : ColorToPaletteIndex(grid, -1, 64, 64));
    FWriter.WriteZeros(8);
  });
}

void TdxSpreadSheetXLSWriter::WriteColumns(TdxSpreadSheetTableView* ASheet) {
  TdxSpreadSheetTableColumns& columns = ASheet->Columns();
  TdxSpreadSheetTableItemGroups& groups = columns.Groups();
  const std::vector<int32_t> indexes = ItemIndexes(columns, dxXLS::MaxColumn);
  // Never less than 1, since the widths below are divided by it.
  const int32_t digit = std::max(ColumnWidthHelper().MaxDigitWidth(), 1);
  size_t at = 0;
  while (at < indexes.size()) {
    const int32_t first = indexes[at];
    // A column of a hidden or resized range has its run's state and no item.
    auto owns = [&](int32_t AIndex) {
      return columns.HasItem(AIndex) || columns.Runs().Find(AIndex) != nullptr;
    };
    const bool item = owns(first);
    const TdxSpreadSheetTableItemState state = columns.ItemState(first);
    TdxSpreadSheetCellStyleHandle* styleHandle = columns.ItemStyleHandle(first);
    TdxSpreadSheetTableItemGroup* group = groups.Find(first);
    const bool collapsed = CollapsedBefore(columns, first);
    // Decides whether a column can share the record of the first one: same group, same state and
    // same style. Columns next to a collapsed group stay alone, since their mark would otherwise
    // spread to neighbours. Columns without an item or run have nothing more to compare.
    auto same = [&](int32_t AIndex) {
      if (collapsed || CollapsedBefore(columns, AIndex)) return false;
      if (groups.Find(AIndex) != group || owns(AIndex) != item) return false;
      const TdxSpreadSheetTableItemState other = columns.ItemState(AIndex);
      return !item || (columns.ItemStyleHandle(AIndex) == styleHandle && other.Size == state.Size &&
                       other.DefaultSize == state.DefaultSize && other.Visible == state.Visible);
    };
    // Joins neighbours as long as the indexes follow each other without a gap. If columns 1, 2, 3
    // and 7 have the same width, one record covers 1 to 3 and another 7.
    size_t next = at + 1;
    while (next < indexes.size() && indexes[next] == indexes[next - 1] + 1 && same(indexes[next])) ++next;
    const int32_t last = indexes[next - 1];
    const int32_t width = !state.DefaultSize ? state.Size : ASheet->Options().DefaultColumnWidth();
    Record(dxXLS::COLINFO, [&] {
      FWriter.WriteWord(static_cast<uint16_t>(first));
      FWriter.WriteWord(static_cast<uint16_t>(last));
      FWriter.WriteWord(
          static_cast<uint16_t>(std::clamp<int64_t>(platform::MulDiv(width, 256, digit), 0, 65535)));
      // A column that has neither an item nor a run takes the default cell format, 15.
      FWriter.WriteWord(XFIndex(item ? styleHandle : nullptr));
      uint16_t flags = 0;
      if (!state.Visible) flags |= 0x0001;
      // The level has three bits at bit 8, and 0 means no group. The model counts levels from 0,
      // so the outermost group is stored as 1.
      if (group != nullptr) flags |= static_cast<uint16_t>(((group->Level() + 1) & 7) << 8);
      if (collapsed) flags |= 0x1000;
      if (!state.DefaultSize) flags |= 0x0002;  // a width of its own
      FWriter.WriteWord(flags);
      FWriter.WriteWord(0);
    });
    at = next;
  }
}

void TdxSpreadSheetXLSWriter::WriteRows(TdxSpreadSheetTableView* ASheet) {
  TdxSpreadSheetTableRows& rows = ASheet->Rows();
  TdxSpreadSheetTableItemGroups& groups = rows.Groups();
  const bool anyGroups = groups.Count() > 0;
  const TRect dimensions = ASheet->Dimensions();
  const bool hasCells = dxSpreadSheetIsValidArea(dimensions);
  TdxSpreadSheetCellStyleHandle* defaultStyle = SpreadSheet()->CellStyles().DefaultStyle();
  for (int32_t index : ItemIndexes(rows, dxXLS::MaxRow)) {
    // May be null, as rows that lie in a group or a run need no object. Hence the test before the
    // style is asked for.
    const TdxSpreadSheetTableRow* row = static_cast<TdxSpreadSheetTableRow*>(rows.ExistingItem(index));
    // The row's own state, or its run's: a row of a hidden range has no item.
    const TdxSpreadSheetTableItemState state = rows.ItemState(index);
    TdxSpreadSheetTableItemGroup* group = anyGroups ? groups.Find(index) : nullptr;
    Record(dxXLS::ROW, [&] {
      FWriter.WriteWord(static_cast<uint16_t>(index));
      // Every row gets the column bounds of the whole sheet, not its own, which are wider than
      // needed but correct.
      FWriter.WriteWord(static_cast<uint16_t>(hasCells ? std::min(dimensions.Left, dxXLS::MaxColumn) : 0));
      FWriter.WriteWord(
          static_cast<uint16_t>(hasCells ? std::min(dimensions.Right + 1, dxXLS::MaxColumn + 1) : 0));
      const int32_t height = !state.DefaultSize ? state.Size : ASheet->Options().DefaultRowHeight();
      FWriter.WriteWord(Twips(height));
      FWriter.WriteCardinal(0);
      uint16_t flags = 0x0100;
      // Marks a height set for this row; without it the height is that of the sheet's default.
      if (!state.DefaultSize) flags |= 0x0040;
      TdxSpreadSheetCellStyleHandle* style = row != nullptr ? row->StyleHandle() : nullptr;
      const bool styled = style != nullptr && style != defaultStyle;
      if (styled) flags |= 0x0080;
      // A row whose own height is 0 counts as hidden, like an invisible one.
      if (!state.Visible || (!state.DefaultSize && state.Size == 0)) flags |= 0x0020;
      if (group != nullptr) flags |= static_cast<uint16_t>((group->Level() + 1) & 7);
      if (CollapsedBefore(rows, index)) flags |= 0x0010;
      FWriter.WriteWord(flags);
      // The format number has twelve bits here, unlike in cell records. It goes with the flag set
      // above: a row without a style of its own refers to 15.
      FWriter.WriteWord(static_cast<uint16_t>(styled ? XFIndex(style) & 0x0FFF : 15));
    });
  }
}

void TdxSpreadSheetXLSWriter::WriteCells(TdxSpreadSheetTableView* ASheet) {
  TdxSpreadSheetTableRows& rows = ASheet->Rows();
  TdxSpreadSheetFormulaController& controller = SpreadSheet()->FormulaController();
  TdxSpreadSheetCustomFilerProgressHelper& progress = ProgressHelper();
  for (int32_t i = 0; i < rows.Count(); ++i) {
    const TdxSpreadSheetTableRows::TRowEntry row = rows.EntryAt(i);
    // The loop ends at the first row outside the grid, which relies on the entries coming in
    // ascending order. A cell outside the columns is merely skipped. PrepareData has already
    // counted both for the warning.
    if (row.Index() > dxXLS::MaxRow) break;
    for (int32_t k = 0; k < row.CellCount(); ++k) {
      TdxSpreadSheetCell* cell = row.Cell(k);
      if (cell->ColumnIndex() > dxXLS::MaxColumn) continue;
      TdxSpreadSheetCustomFormula* array = nullptr;
      // The general question comes first, so that a book without array formulas is spared the
      // search for every cell.
      if (controller.HasArrayFormulas() &&
          controller.GetArrayFormulaAtCell(ASheet, row.Index(), cell->ColumnIndex(), array) == 2)
        continue;  // inside an array formula: its anchor carries the whole area
      WriteCell(*cell);
      progress.NextTask();
    }
  }
}

void TdxSpreadSheetXLSWriter::WriteCell(TdxSpreadSheetCell& ACell) {
  const uint16_t xf = XFIndex(ACell.StyleHandle());
  // Row, column and cell format open each of the cell records below, so they are written in one
  // place. The format number is looked up once, before the record begins.
  auto header = [&] {
    FWriter.WriteWord(static_cast<uint16_t>(ACell.RowIndex()));
    FWriter.WriteWord(static_cast<uint16_t>(ACell.ColumnIndex()));
    FWriter.WriteWord(xf);
  };
  switch (ACell.DataType()) {
    case DT::cdtBlank:
      Record(dxXLS::BLANK, header);
      break;
    case DT::cdtBoolean:
    case DT::cdtError:
      Record(dxXLS::BOOLERR, [&] {
        header();
        // Truth values and errors share a record: the last byte says which of them the first one
        // is.
        const bool error = ACell.DataType() == DT::cdtError;
        FWriter.WriteByte(error ? ErrorCodeToXLSError(ACell.AsError()) : (ACell.AsBoolean() ? 1 : 0));
        FWriter.WriteByte(error ? 1 : 0);
      });
      break;
    case DT::cdtCurrency:
    case DT::cdtFloat:
    case DT::cdtDateTime:
    case DT::cdtInteger:
      // The numeric kinds are all stored as a double. That a value is a date or an amount is left
      // to the number format of the cell.
      Record(dxXLS::NUMBER, [&] {
        header();
        FWriter.WriteDouble(ACell.DataType() == DT::cdtCurrency   ? ACell.AsCurrency()
                            : ACell.DataType() == DT::cdtDateTime ? ACell.AsDateTime()
                            : ACell.DataType() == DT::cdtInteger  ? ACell.AsInteger()
                                                                  : ACell.AsFloat());
      });
      break;
    case DT::cdtString:
      Record(dxXLS::LABELSST, [&] {
        header();
        // The number is the position in the shared string table. The lower bound keeps a string
        // that is not in the list from being written as -1.
        FWriter.WriteCardinal(
            static_cast<uint32_t>(std::max(FStringList.IndexOf(ACell.AsSharedString()), 0)));
      });
      break;
    case DT::cdtFormula:
      WriteFormulaCell(ACell, xf);
      break;
    default:
      break;
  }
}

void TdxSpreadSheetXLSWriter::WriteFormulaBytes(TdxSpreadSheetCustomFormula& AFormula, int32_t ARow,
                                                int32_t AColumn, bool AForCell, bool AAbsolute) {
  // Serves formulas outside cells. ARow and AColumn are the place that relative references are
  // seen from, and the bytes go straight into the open record.
  std::vector<uint8_t> tokens, extra;
  TdxXLSFormulaWriter writer(*this, ARow, AColumn, AForCell, AAbsolute);
  if (!writer.Write(AFormula.Tokens(), tokens, extra) || tokens.size() > 0xFFFF) {
    // What the token form cannot express keeps its text.
    tokens.clear();
    extra.clear();
    // The text begins with the equals sign, which is dropped: what is stored is the formula's text
    // as a string and no longer a formula. Tokens that do not fit the 16-bit size go the same way.
    const String text = AFormula.AsText();
    TdxXLSFormulaWriter::WriteAsString(text.empty() ? text : text.substr(1), tokens);
  } else {
    FReferencesBeyondGrid += writer.ReferencesBeyondGrid();
  }
  FWriter.WriteBlock(tokens.data(), static_cast<int64_t>(tokens.size()));
  if (!extra.empty()) FWriter.WriteBlock(extra.data(), static_cast<int64_t>(extra.size()));
}

void TdxSpreadSheetXLSWriter::WriteFormulaCell(TdxSpreadSheetCell& ACell, uint16_t AXF) {
  TdxSpreadSheetFormula* formula = ACell.AsFormula();
  if (formula == nullptr) return;
  const int32_t row = ACell.RowIndex(), column = ACell.ColumnIndex();
  const bool array = formula->IsArrayFormula();
  // The formula's tokens, their size written back at ASizeAt; a formula the binary form cannot
  // hold goes as its text in a string token, so nothing of it is lost.
  const auto writeTokens = [&](int64_t ASizeAt) {
    std::vector<uint8_t> tokens, extra;
    TdxXLSFormulaWriter writer(*this, row, column, /*AForCell=*/true, /*AAbsolute=*/false);
    // Both buffers may be partly filled when the write fails, so they are cleared before the text
    // goes in.
    if (!writer.Write(formula->Tokens(), tokens, extra) || tokens.size() > 0xFFFF) {
      tokens.clear();
      extra.clear();
      const String text = formula->AsText();
      TdxXLSFormulaWriter::WriteAsString(text.empty() ? text : text.substr(1), tokens);
    } else {
      FReferencesBeyondGrid += writer.ReferencesBeyondGrid();
    }
    FWriter.WriteBlock(tokens.data(), static_cast<int64_t>(tokens.size()));
    // The stored size covers the tokens alone. The extra data, such as the contents of array
    // constants, follows behind them and is not counted.
    FWriter.SetWord(ASizeAt, static_cast<uint16_t>(tokens.size()));
    if (!extra.empty()) FWriter.WriteBlock(extra.data(), static_cast<int64_t>(extra.size()));
  };
  // An array formula gets no cached value: its eight result bytes stay 0, which reads as the
  // number 0.
  const platform::Variant value = array ? platform::Variant() : formula->Value();
  String stringResult;
  bool hasString = false;
  Record(dxXLS::FORMULA, [&] {
    FWriter.WriteWord(static_cast<uint16_t>(row));
    FWriter.WriteWord(static_cast<uint16_t>(column));
    FWriter.WriteWord(AXF);
    // The result field holds either a double or a tagged value. A tagged one has 0xFF in its last
    // two bytes; byte 0 then gives the kind (0 text, 1 truth value, 2 error) and byte 2 the value.
    // TRUE is stored as 01 00 01 00 00 00 FF FF.
    uint8_t result[8] = {};
    const TdxSpreadSheetFormulaErrorCode error = formula->ErrorCode();
    if (!array) {
      if (value.Type() == platform::VariantType::Error || error != TdxSpreadSheetFormulaErrorCode::ecNone) {
        TdxSpreadSheetFormulaErrorCode code = error;
        // The error in the value takes precedence over the formula's own code, provided it lies
        // within 1 to 7; otherwise the formula's code stands.
        if (value.Type() == platform::VariantType::Error && value.AsError().Code > 0 &&
            value.AsError().Code <= 7)
          code = static_cast<TdxSpreadSheetFormulaErrorCode>(value.AsError().Code);
        result[0] = 2;
        result[2] = ErrorCodeToXLSError(code);
        result[6] = result[7] = 0xFF;
      } else if (value.Type() == platform::VariantType::Boolean) {
        result[0] = 1;
        result[2] = value.AsBoolean() ? 1 : 0;
        result[6] = result[7] = 0xFF;
      } else if (value.IsNumeric() || value.Type() == platform::VariantType::Date) {
        const double number =
            value.Type() == platform::VariantType::Date ? value.AsDate().Value : value.ToDouble();
        std::memcpy(result, &number, 8);
      } else if (value.Type() == platform::VariantType::String) {
        // The field has no room for a text. It only says that the result is one, and the text
        // follows in a STRING record below.
        result[6] = result[7] = 0xFF;
        stringResult = value.AsString();
        hasString = true;
      }
    }
    FWriter.WriteBlock(result, 8);
    FWriter.WriteWord(0x0003);
    FWriter.WriteCardinal(0);
    const int64_t sizeAt = FWriter.Position();
    FWriter.WriteWord(0);
    if (array) {
      // The anchor of an array formula points to its own ARRAY record.
      FWriter.WriteByte(0x01);
      FWriter.WriteWord(static_cast<uint16_t>(row));
      FWriter.WriteWord(static_cast<uint16_t>(column));
      // The token and its two words are 5 bytes. The row and column name the anchor, which is this
      // cell itself.
      FWriter.SetWord(sizeAt, 5);
    } else {
      writeTokens(sizeAt);
    }
    if (array) {
      // The ARRAY record has to come directly after the FORMULA record of its anchor. It is begun
      // inside the body of the outer Record call, whose closing step then ends it.
      FlushRecord();
      FRecordWriter.BeginWrite(dxXLS::ARRAY);
      const TSize size = formula->ArrayFormulaSize();
      FWriter.WriteWord(static_cast<uint16_t>(row));
      // The size counts cells, so one is taken off: an array of three rows from row 9 ends in row
      // 11. A size of 0 counts as 1, and the end is cut at the edge of the grid.
      FWriter.WriteWord(static_cast<uint16_t>(std::min(row + std::max(size.cy, 1) - 1, dxXLS::MaxRow)));
      FWriter.WriteByte(static_cast<uint8_t>(column));
      FWriter.WriteByte(static_cast<uint8_t>(std::min(column + std::max(size.cx, 1) - 1, dxXLS::MaxColumn)));
      FWriter.WriteWord(0x0003);
      FWriter.WriteCardinal(0);
      const int64_t arraySizeAt = FWriter.Position();
      FWriter.WriteWord(0);
      writeTokens(arraySizeAt);
    } else if (hasString) {
      // A text result belongs to the formula record just before it, so the two must stay together
      // with no other record between them.
      FlushRecord();
      FRecordWriter.BeginWrite(dxXLS::STRING);
      FWriter.WriteSimpleString(dxSpreadSheetLimitCellText(stringResult), 2);
    }
  });
}

void TdxSpreadSheetXLSWriter::WritePane(TdxSpreadSheetTableView* ASheet) {
  const int32_t column = ASheet->FrozenColumn(), row = ASheet->FrozenRow();
  if (column < 0 && row < 0) return;
  Record(dxXLS::PANE, [&] {
    // The model names the last frozen column and the record wants the number of frozen ones, hence
    // the 1 added. With nothing frozen the index is -1 and the count 0.
    const uint16_t x = static_cast<uint16_t>(std::min(column + 1, dxXLS::MaxColumn));
    const uint16_t y = static_cast<uint16_t>(std::min(row + 1, dxXLS::MaxRow));
    FWriter.WriteWord(x);
    FWriter.WriteWord(y);
    // The first row and column the scrollable pane shows.
    FWriter.WriteWord(static_cast<uint16_t>(std::clamp(ASheet->FirstScrollableRow(), 0, dxXLS::MaxRow)));
    FWriter.WriteWord(
        static_cast<uint16_t>(std::clamp(ASheet->FirstScrollableColumn(), 0, dxXLS::MaxColumn)));
    // Names the pane that is active: 0 is bottom right if both directions are frozen, 1 top right
    // for columns alone, 2 bottom left for rows alone.
    FWriter.WriteWord(column >= 0 && row >= 0 ? 0 : column >= 0 ? 1 : 2);
  });
}

void TdxSpreadSheetXLSWriter::WriteSelection(TdxSpreadSheetTableView* ASheet) {
  TdxSpreadSheetTableViewSelection& selection = ASheet->Selection();
  const int32_t row = std::clamp(selection.FocusedRow(), 0, dxXLS::MaxRow);
  const int32_t column = std::clamp(selection.FocusedColumn(), 0, dxXLS::MaxColumn);
  std::vector<TRect> areas;
  // Collects at most 1000 areas and leaves out those that begin outside the grid. The limit keeps
  // the record small: 9 + 1000 * 6 = 6009 bytes.
  for (int32_t i = 0; i < selection.Count() && areas.size() < 1000; ++i) {
    const TRect& area = selection.Items(i);
    if (area.Left <= dxXLS::MaxColumn && area.Top <= dxXLS::MaxRow) areas.push_back(area);
  }
  // The record needs at least one area, so without a usable selection the focused cell becomes the
  // selection.
  if (areas.empty()) areas.push_back(TRect{column, row, column, row});
  // The active area is the one that holds the active cell.
  size_t active = 0;
  for (size_t i = 0; i < areas.size(); ++i)
    if (dxSpreadSheetReferences::AreaContainsCell(areas[i], row, column)) {
      active = i;
      break;
    }
  Record(dxXLS::SELECTION, [&] {
    FWriter.WriteByte(3);
    FWriter.WriteWord(static_cast<uint16_t>(row));
    FWriter.WriteWord(static_cast<uint16_t>(column));
    FWriter.WriteWord(static_cast<uint16_t>(active));
    FWriter.WriteWord(static_cast<uint16_t>(areas.size()));
    for (const TRect& area : areas) FWriter.WriteSimpleRef(area);
  });
}

void TdxSpreadSheetXLSWriter::WriteHyperlinks(TdxSpreadSheetTableView* ASheet) {
  const TdxSpreadSheetHyperlinks& links = ASheet->Hyperlinks();
  for (int32_t i = 0; i < links.Count(); ++i) {
    TdxSpreadSheetHyperlink* link = links.Items(i);
    const TRect area = link->Area();
    // A link is left out if its area is invalid or begins outside the grid.
    if (!dxSpreadSheetIsValidArea(area) || area.Left > dxXLS::MaxColumn || area.Top > dxXLS::MaxRow) continue;
    Record(dxXLS::HLINK, [&] {
      FWriter.WriteRef(area);
      TdxBIFFHyperlinkHelper::SaveToStream(FWriter, *link);
    });
    // The tip has a record of its own behind the link and repeats the area, by which the two are
    // matched. Its text ends with a zero and has no length ahead of it.
    if (link->AssignedValues().Contains(TdxSpreadSheetHyperlinkAssignedValue::havScreenTip))
      Record(dxXLS::HLINKTOOLTIP, [&] {
        FWriter.WriteWord(dxXLS::HLINKTOOLTIP);
        FWriter.WriteRef(area);
        for (Char c : link->ScreenTip()) FWriter.WriteWord(c);
        FWriter.WriteWord(0);
      });
  }
}

void TdxSpreadSheetXLSWriter::WriteMergedCells(TdxSpreadSheetTableView* ASheet) {
  std::vector<TRect> areas;
  for (TdxSpreadSheetMergedCell* item = ASheet->MergedCells().First(); item != nullptr; item = item->Next()) {
    const TRect& area = item->Area();
    // The area must begin inside the grid, have its ends in order and cover more than one cell.
    // Whatever fails this test is counted for the warning at the end of the save.
    const bool fits = area.Left >= 0 && area.Top >= 0 && area.Left <= dxXLS::MaxColumn &&
                      area.Top <= dxXLS::MaxRow && area.Right >= area.Left && area.Bottom >= area.Top &&
                      (area.Right > area.Left || area.Bottom > area.Top);
    if (fits)
      areas.push_back(area);
    else
      ++FDroppedMergedAreas;
  }
  if (areas.empty()) return;
  Record(dxXLS::MERGEDCELLS, [&] {
    // An area takes 8 bytes, so 1020 of them with the count are 8162 bytes, below the 8188 that a
    // physical record holds. 2500 areas thus give records of 1020, 1020 and 460, each with its own
    // count.
    constexpr size_t kPerRecord = 1020;
    for (size_t at = 0; at < areas.size(); at += kPerRecord) {
      if (at > 0) FlushRecord();
      const size_t count = std::min(kPerRecord, areas.size() - at);
      FWriter.WriteWord(static_cast<uint16_t>(count));
      for (size_t i = at; i < at + count; ++i) FWriter.WriteRef(areas[i]);
    }
  });
}

// Every rule in priority order. Formula and cell-value rules take one CONDFMT and one CF record
// each, and a CFEX record after all of them carries their priority and stop-if-true; the later
// kinds take a CONDFMT12 and a CF12 record, which hold both themselves. Formulas are written
// relative to the top-left cell of the rule's areas, where the reader anchors them: relative
// parts as offsets from it, as other programs read them.
void TdxSpreadSheetXLSWriter::WriteConditionalFormatting(TdxSpreadSheetTableView* ASheet) {
  using Op = TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator;
  TdxSpreadSheetConditionalFormatting& rules = ASheet->ConditionalFormatting();
  // The record holds at most this many areas within its size limit.
  constexpr size_t kMaxAreas = 1000;
  uint16_t id = 0;
  struct TExtension {
    uint16_t Id;
    TRect Bounds;
    uint8_t Operator;
    bool Formula;
    uint16_t Priority;
    bool StopIfTrue;
  };
  std::vector<TExtension> extensions;
  // The id is stored shifted left by one in a 16-bit field, so 0x7FFF, written as 0xFFFE, is the
  // last that fits.
  for (int32_t i = 0; i < rules.RuleCount() && id < 0x7FFF; ++i) {
    TdxSpreadSheetCustomConditionalFormattingRule* any = rules.GetRule(i);
    std::vector<TRect> areas;
    for (const TRect& area : any->Areas())
      if (area.Left >= 0 && area.Top >= 0 && area.Left <= dxXLS::MaxColumn && area.Top <= dxXLS::MaxRow &&
          areas.size() < kMaxAreas)
        areas.push_back(TRect{area.Left, area.Top, std::min(area.Right, dxXLS::MaxColumn),
                              std::min(area.Bottom, dxXLS::MaxRow)});
    if (areas.empty()) continue;
    // The bounds enclose the areas that are left after cutting. Their top-left cell is the anchor
    // for the formulas, so it must be taken from the cut areas, which are the ones written.
    TRect bounds = areas.front();
    for (const TRect& area : areas) {
      bounds.Left = std::min(bounds.Left, area.Left);
      bounds.Top = std::min(bounds.Top, area.Top);
      bounds.Right = std::max(bounds.Right, area.Right);
      bounds.Bottom = std::max(bounds.Bottom, area.Bottom);
    }
    ++id;
    // The priority is the place in the list, counted from 1. Rules that are skipped leave a gap,
    // which does not disturb the order of the others.
    const uint16_t priority = static_cast<uint16_t>(std::min<int32_t>(i + 1, 0xFFFF));
    auto* rule = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleExpression*>(any);
    if (rule == nullptr) {
      WriteConditionalFormattingRule12(*any, id, bounds, areas, priority);
      continue;
    }
    Record(dxXLS::CONDFMT, [&] {
      FWriter.WriteWord(1);
      FWriter.WriteWord(static_cast<uint16_t>(id << 1));
      FWriter.WriteRef(bounds);
      FWriter.WriteWord(static_cast<uint16_t>(areas.size()));
      for (const TRect& area : areas) FWriter.WriteRef(area);
    });
    std::vector<uint8_t> formulas[2];
    for (int32_t k = 0; k < 2; ++k)
      if (TdxSpreadSheetConditionalFormattingExpression* formula = rule->GetFormula(k)) {
        std::vector<uint8_t> extra;
        TdxXLSFormulaWriter writer(*this, bounds.Top, bounds.Left, /*AForCell=*/true, /*AAbsolute=*/false);
        // Makes relative references offsets from the anchor, so that one stored formula serves all
        // cells of the areas.
        writer.SetRelativeOffsets(true);
        if (!writer.Write(formula->Tokens(), formulas[k], extra) ||
            formulas[k].size() + extra.size() > 0x1000) {
          formulas[k].clear();
          const String text = formula->AsText();
          TdxXLSFormulaWriter::WriteAsString(text.empty() ? text : text.substr(1), formulas[k]);
        } else {
          formulas[k].insert(formulas[k].end(), extra.begin(), extra.end());
        }
      }
    auto* cellIs = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleCellIs*>(rule);
    // The operator codes by the model's operator order: between, equal, greater, greater or equal,
    // less, less or equal, not between, not equal.
    static constexpr uint8_t kOperatorCodes[] = {1, 3, 5, 7, 6, 8, 2, 4};
    // Only "between" and "not between" compare with two values. For the other operators a second
    // formula that the rule may still hold is dropped, as its size in the record has to be 0.
    const bool twoFormulas = cellIs != nullptr && (cellIs->ComparisonOperator() == Op::cicoBetween ||
                                                   cellIs->ComparisonOperator() == Op::cicoNotBetween);
    if (!twoFormulas) formulas[1].clear();
    const uint8_t op =
        cellIs != nullptr ? kOperatorCodes[static_cast<size_t>(cellIs->ComparisonOperator())] : uint8_t{0};
    Record(dxXLS::CF, [&] {
      // Type 1 compares the cell's value and uses the operator; type 2 takes the truth of a
      // formula and has the operator 0. The sizes of both formulas come before the formatting and
      // the tokens after it.
      FWriter.WriteByte(cellIs != nullptr ? 1 : 2);
      FWriter.WriteByte(op);
      FWriter.WriteWord(static_cast<uint16_t>(formulas[0].size()));
      FWriter.WriteWord(static_cast<uint16_t>(formulas[1].size()));
      WriteDifferentialFormat(*rule->Style().Handle());
      for (const std::vector<uint8_t>& tokens : formulas)
        FWriter.WriteBlock(tokens.data(), static_cast<int64_t>(tokens.size()));
    });
    // Keeps what the later CFEX record needs. It finds its rule by the id, so the id must be the
    // one written in CONDFMT above.
    extensions.push_back({id, bounds, op, cellIs == nullptr, priority, rule->StopIfTrue()});
  }
  // The CF record has no priority and no stop-if-true: a CFEX record after the formats carries
  // them.
  for (const TExtension& entry : extensions)
    Record(dxXLS::CFEX, [&] {
      FWriter.WriteWord(dxXLS::CFEX);
      FWriter.WriteWord(0);
      FWriter.WriteRef(entry.Bounds);
      FWriter.WriteCardinal(0);  // not a CF12 record
      FWriter.WriteWord(entry.Id);
      FWriter.WriteWord(0);  // the first CF of its CONDFMT
      FWriter.WriteByte(entry.Operator);
      FWriter.WriteByte(entry.Formula ? 1 : 0);  // the template: cell value or formula
      FWriter.WriteWord(entry.Priority);
      FWriter.WriteByte(static_cast<uint8_t>(0x01 | (entry.StopIfTrue ? 0x02 : 0)));  // active
      FWriter.WriteByte(0);                                                           // no formatting block
      FWriter.WriteByte(16);
      FWriter.WriteZeros(16);
    });
}

namespace {

// The icon sets a binary workbook names by number, in the order of their numbers.
constexpr const char16_t* kXLSIconSets[] = {
    u"3Arrows",        u"3ArrowsGray", u"3Flags",      u"3TrafficLights1", u"3TrafficLights2", u"3Signs",
    u"3Symbols",       u"3Symbols2",   u"4Arrows",     u"4ArrowsGray",     u"4RedToBlack",     u"4Rating",
    u"4TrafficLights", u"5Arrows",     u"5ArrowsGray", u"5Rating",         u"5Quarters"};

}  // namespace

void TdxSpreadSheetXLSWriter::WriteConditionalFormattingRule12(
    const TdxSpreadSheetCustomConditionalFormattingRule& ARule, uint16_t AId, const TRect& ABounds,
    const std::vector<TRect>& AAreas, uint16_t APriority) {
  using VT = TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType;
  using AverageOp = TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverageComparisonOperator;
  using TopBottom = TdxSpreadSheetConditionalFormattingRuleTopBottomValues;
  // The condition type and the template, by rule kind (MS-XLS CF12 "ct" and "icfTemplate").
  uint8_t type = 0;
  // Some kinds share a type and differ in the template alone: averages, duplicates and unique
  // values all have type 2.
  uint16_t templateId = 0;
  std::array<uint8_t, 16> parameters{};
  const auto* styled = dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleStyleBased*>(&ARule);
  if (auto* average =
          dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage*>(&ARule)) {
    type = 2;
    switch (average->ComparisonOperator()) {
      case AverageOp::abacoAboveAverage:
        templateId = 0x19;
        break;
      case AverageOp::abacoBelowAverage:
        templateId = 0x1A;
        break;
      case AverageOp::abacoAboveOrEqualAverage:
        templateId = 0x1D;
        break;
      case AverageOp::abacoBelowOrEqualAverage:
        templateId = 0x1E;
        break;
      case AverageOp::abacoAboveAverageOnStandardDeviation:
      case AverageOp::abacoBelowAverageOnStandardDeviation: {
        templateId =
            average->ComparisonOperator() == AverageOp::abacoAboveAverageOnStandardDeviation ? 0x19 : 0x1A;
        // The deviation rules use the templates of plain above and below average; the level in the
        // first parameter byte, 1 to 3, is what sets them apart.
        const int32_t level = std::clamp(average->StandardDeviationLevel(), 1, 3);
        parameters[0] = static_cast<uint8_t>(level);
        break;
      }
    }
  } else if (auto* top = dynamic_cast<const TopBottom*>(&ARule)) {
    type = 5;
    templateId = 0x05;
    // Bit 0 selects the top and bit 1 a percentage, and the count follows with its low byte first.
    // The top 10 percent become 03 0A 00. The same three bytes are repeated at the end of the CF12
    // record.
    parameters[0] =
        static_cast<uint8_t>((top->Direction() == TopBottom::TDirection::tbvdTop ? 0x01 : 0) |
                             (top->ValueType() == TopBottom::TValueType::tbvvtPercent ? 0x02 : 0));
    const uint16_t count = static_cast<uint16_t>(std::clamp<int32_t>(top->Value(), 0, 0xFFFF));
    parameters[1] = static_cast<uint8_t>(count & 0xFF);
    parameters[2] = static_cast<uint8_t>(count >> 8);
  } else if (dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleDuplicateValues*>(&ARule) != nullptr) {
    type = 2;
    templateId = 0x1B;
  } else if (dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleUniqueValues*>(&ARule) != nullptr) {
    type = 2;
    templateId = 0x07;
  } else if (dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleCustomColorScale*>(&ARule) !=
             nullptr) {
    type = 3;
    templateId = 0x02;
  } else if (dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleDataBar*>(&ARule) != nullptr) {
    type = 4;
    templateId = 0x03;
  } else if (dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleIconSet*>(&ARule) != nullptr) {
    type = 6;
    templateId = 0x04;
  } else {
    // Leaves before the first record, so a rule of another kind does not leave a header without
    // its condition.
    return;  // a kind this format has no record for
  }
  Record(dxXLS::CONDFMT12, [&] {
    FWriter.WriteWord(dxXLS::CONDFMT12);
    FWriter.WriteWord(1);  // the header names the range
    FWriter.WriteRef(ABounds);
    FWriter.WriteWord(1);
    FWriter.WriteWord(static_cast<uint16_t>(AId << 1));
    FWriter.WriteRef(ABounds);
    FWriter.WriteWord(static_cast<uint16_t>(AAreas.size()));
    for (const TRect& area : AAreas) FWriter.WriteRef(area);
  });
  // A colour as RGB (automatic for none), with no tint.
  auto writeColor = [&](TColor AColor) {
    // Either way 16 bytes are written: the kind, the value and the tint. The kind is 0 for
    // automatic and 2 for RGB.
    if (AColor == clDefault || AColor == clNone) {
      FWriter.WriteCardinal(0);
      FWriter.WriteCardinal(0);
    } else {
      FWriter.WriteCardinal(2);
      FWriter.WriteByte(static_cast<uint8_t>(AColor & 0xFF));
      FWriter.WriteByte(static_cast<uint8_t>((AColor >> 8) & 0xFF));
      FWriter.WriteByte(static_cast<uint8_t>((AColor >> 16) & 0xFF));
      FWriter.WriteByte(0xFF);
    }
    FWriter.WriteDouble(0);
  };
  // A threshold: its kind, its formula (empty but for formula thresholds) and its number.
  auto writeStop = [&](const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& AStop, bool AFirst) {
    const VT valueType = AStop.ValueType();
    std::vector<uint8_t> tokens;
    if (valueType == VT::cssvtFormula && AStop.ValueAsExpression() != nullptr) {
      std::vector<uint8_t> extra;
      TdxXLSFormulaWriter writer(*this, ABounds.Top, ABounds.Left, /*AForCell=*/true, /*AAbsolute=*/false);
      writer.SetRelativeOffsets(true);
      // A threshold has no place for extra data, so a formula that needs some is given up, as is
      // one that is too long. The empty tokens then lead to a plain number below.
      if (!writer.Write(AStop.ValueAsExpression()->Tokens(), tokens, extra) || !extra.empty() ||
          tokens.size() > 0x1000)
        tokens.clear();
    }
    uint8_t code = 1;
    switch (valueType) {
      case VT::cssvtLimitValue:
        // The same model value means the lowest value at the first threshold and the highest at
        // any other. AFirst is what tells them apart.
        code = AFirst ? 2 : 3;
        break;
      case VT::cssvtValue:
        code = 1;
        break;
      case VT::cssvtPercent:
        code = 4;
        break;
      case VT::cssvtPercentile:
        code = 5;
        break;
      case VT::cssvtFormula:
        code = tokens.empty() ? 1 : 7;
        break;
    }
    FWriter.WriteByte(code);
    FWriter.WriteWord(static_cast<uint16_t>(tokens.size()));
    FWriter.WriteBlock(tokens.data(), static_cast<int64_t>(tokens.size()));
    // Lowest, highest and formula thresholds carry no number, and writing one would shift
    // everything behind it. A formula that could not be stored is written as the number 0.
    if (code != 2 && code != 3 && code != 7) {
      double number = 0;
      if (valueType != VT::cssvtFormula && valueType != VT::cssvtLimitValue) {
        const platform::Variant value = AStop.Value();
        if (value.IsNumeric()) number = value.ToDouble();
      }
      FWriter.WriteDouble(number);
    }
  };
  Record(dxXLS::CF12, [&] {
    FWriter.WriteWord(dxXLS::CF12);
    FWriter.WriteWord(0);
    FWriter.WriteZeros(8);
    FWriter.WriteByte(type);
    FWriter.WriteByte(0);
    FWriter.WriteWord(0);  // no first formula
    FWriter.WriteWord(0);  // no second formula
    // Scales, bars and icons bring their own look and take no cell formatting. For them an empty
    // block is written: size 0 and a reserved word.
    if (styled != nullptr && type != 3 && type != 4 && type != 6) {
      const int64_t sizeAt = FWriter.Position();
      FWriter.WriteCardinal(0);
      WriteDifferentialFormat(*styled->Style().Handle());
      // The size is known only after the block is written, so it is filled in afterwards, without
      // its own four bytes, in two halves of 16 bits.
      const uint32_t size = static_cast<uint32_t>(FWriter.Position() - sizeAt - 4);
      FWriter.SetWord(sizeAt, static_cast<uint16_t>(size & 0xFFFF));
      FWriter.SetWord(sizeAt + 2, static_cast<uint16_t>(size >> 16));
    } else {
      FWriter.WriteCardinal(0);
      FWriter.WriteWord(0);
    }
    FWriter.WriteWord(0);  // no formula for the rule's active state
    FWriter.WriteByte(ARule.StopIfTrue() ? 0x02 : 0);
    FWriter.WriteWord(APriority);
    FWriter.WriteWord(templateId);
    FWriter.WriteByte(16);
    FWriter.WriteBlock(parameters.data(), static_cast<int64_t>(parameters.size()));
    if (auto* scale = dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleCustomColorScale*>(&ARule)) {
      const int32_t count = scale->StopCount();
      FWriter.WriteWord(0);
      FWriter.WriteByte(0);
      // The number of thresholds and the number of colours are separate fields; here they are
      // always equal.
      FWriter.WriteByte(static_cast<uint8_t>(count));
      FWriter.WriteByte(static_cast<uint8_t>(count));
      FWriter.WriteByte(0x03);  // clamped, a background colour
      for (int32_t k = 0; k < count; ++k) {
        writeStop(*scale->GetStop(k), k == 0);
        // Spreads the stops evenly between 0 and 1: three stops get 0, 0.5 and 1. The same
        // positions are repeated with the colours below, which ties a colour to its threshold. A
        // single stop gets 0, which avoids a division by zero.
        FWriter.WriteDouble(count > 1 ? static_cast<double>(k) / (count - 1) : 0);
      }
      for (int32_t k = 0; k < count; ++k) {
        FWriter.WriteDouble(count > 1 ? static_cast<double>(k) / (count - 1) : 0);
        writeColor(scale->ColorStop(k)->Color());
      }
    } else if (auto* bar = dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleDataBar*>(&ARule)) {
      using TDirection = TdxSpreadSheetConditionalFormattingRuleDataBarStyle::TDirection;
      FWriter.WriteWord(0);
      FWriter.WriteByte(0);
      FWriter.WriteByte(
          static_cast<uint8_t>((bar->Style().Direction() == TDirection::dbdRightToLeft ? 0x01 : 0) |
                               (bar->ShowValue() ? 0x02 : 0)));
      FWriter.WriteByte(0);    // the shortest bar, in percent of the cell
      FWriter.WriteByte(100);  // the longest
      writeColor(bar->Style().PositiveBarColor());
      writeStop(*bar->MinValue(), true);
      writeStop(*bar->MaxValue(), false);
    } else if (auto* icons = dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleIconSet*>(&ARule)) {
      String name = icons->PresetName();
      if (name.empty()) {
        // Icons picked one by one: the preset of its size that holds most of them stands for it.
        TdxSpreadSheetConditionalFormattingIconSetPresets& presets =
            GetSharedConditionalFormattingIconSet().Presets();
        // Each icon votes for the preset it belongs to, provided the preset has as many icons as
        // the rule has stops. With a tie the one met first in the map stays. If no icon votes, any
        // preset of the right size is taken.
        std::map<TdxSpreadSheetConditionalFormattingIconSetPreset*, int32_t> votes;
        for (int32_t k = 0; k < icons->StopCount(); ++k) {
          TdxSpreadSheetConditionalFormattingIconSetPreset* preset = nullptr;
          int32_t position = 0;
          if (icons->Stops(k)->IconIndex() >= 0 &&
              presets.FindByIconIndex(icons->Stops(k)->IconIndex(), preset, position) &&
              preset->IconIndexCount() == icons->StopCount())
            ++votes[preset];
        }
        TdxSpreadSheetConditionalFormattingIconSetPreset* chosen = nullptr;
        for (const auto& [preset, count] : votes)
          if (chosen == nullptr || count > votes[chosen]) chosen = preset;
        if (chosen != nullptr || presets.FindByCount(icons->StopCount(), chosen)) name = chosen->Name();
      }
      uint8_t setId = 0;
      // The position in the table is the number stored in the file: "5Arrows" is 13.
      for (size_t k = 0; k < std::size(kXLSIconSets); ++k)
        if (name == kXLSIconSets[k]) setId = static_cast<uint8_t>(k);
      FWriter.WriteWord(0);
      FWriter.WriteByte(0);
      FWriter.WriteByte(static_cast<uint8_t>(icons->StopCount()));
      FWriter.WriteByte(setId);
      FWriter.WriteByte(static_cast<uint8_t>(
          (icons->ShowValue() ? 0 : 0x01) |
          (icons->Order() == TdxSpreadSheetConditionalFormattingRuleIconSetOrder::isioReversed ? 0x04 : 0)));
      for (int32_t k = 0; k < icons->StopCount(); ++k) {
        writeStop(*icons->Stops(k), k == 0);
        FWriter.WriteByte(
            icons->Stops(k)->ComparisonOperator() ==
                    TdxSpreadSheetConditionalFormattingRuleIconSetStopComparisonOperator::isscoGreaterThan
                ? 0
                : 1);  // equal values pass
        FWriter.WriteZeros(4);
      }
    } else if (type == 5) {
      // The 4 is the number of bytes that follow: a zero and the three parameter bytes.
      FWriter.WriteWord(4);
      FWriter.WriteByte(0);
      FWriter.WriteByte(parameters[0]);
      FWriter.WriteByte(parameters[1]);
      FWriter.WriteByte(parameters[2]);
    }
  });
}

// The formatting block of a rule: its flags, then the font, border and pattern blocks of what
// differs from the workbook's default style.
void TdxSpreadSheetXLSWriter::WriteDifferentialFormat(const TdxSpreadSheetCellStyleHandle& AStyle) {
  const TdxSpreadSheetCellStyleHandle& base = *SpreadSheet()->CellStyles().DefaultStyle();
  const TdxSpreadSheetFontHandle& font = *FontOf(AStyle);
  const TdxSpreadSheetFontHandle& baseFont = *FontOf(base);
  const TdxSpreadSheetBordersHandle* borders = AStyle.Borders();
  const TdxSpreadSheetBordersHandle* baseBorders = base.Borders();
  const TdxSpreadSheetBrushHandle* brush = AStyle.Brush();
  const TdxSpreadSheetBrushHandle* baseBrush = base.Brush();
  // Fonts, borders and brushes are compared as handles, not by content. A different handle opens a
  // block, and inside it the fields are then compared one by one.
  const bool hasFont = &font != &baseFont;
  const bool hasBorders = borders != nullptr && baseBorders != nullptr && borders != baseBorders;
  const bool hasPattern = brush != nullptr && baseBrush != nullptr && brush != baseBrush;
  uint32_t flags = 0;
  if (hasFont) flags |= 0x04000000;
  if (hasBorders) {
    // The flags for the sides say "unchanged", so a set bit tells a reader to ignore that side. A
    // side counts as unchanged only if both its colour and its line are those of the default
    // style.
    flags |= 0x10000000 | 0x0000C000;
    const uint32_t unchanged[4] = {0x0400, 0x1000, 0x0800, 0x2000};  // left, top, right, bottom
    for (size_t side = 0; side < 4; ++side)
      if (borders->BorderColor[side] == baseBorders->BorderColor[side] &&
          borders->BorderStyle[side] == baseBorders->BorderStyle[side])
        flags |= unchanged[side];
  }
  if (hasPattern) {
    flags |= 0x20000000;
    // The three bits likewise mark the pattern, the background and the foreground colour as
    // unchanged. The values written for them in the block below are 0 and have no effect.
    if (brush->Style == baseBrush->Style) flags |= 0x00010000;
    if (brush->BackgroundColor == baseBrush->BackgroundColor) flags |= 0x00040000;
    if (brush->ForegroundColor == baseBrush->ForegroundColor) flags |= 0x00020000;
  }
  FWriter.WriteCardinal(flags);
  FWriter.WriteWord(0);
  if (hasFont) {
    // The font block has a fixed size of 118 bytes, with zeros wherever nothing is set. Its fields
    // are filled by offset and not in sequence.
    uint8_t block[118] = {};
    auto put32 = [&](size_t AOffset, uint32_t AValue) {
      for (size_t i = 0; i < 4; ++i) block[AOffset + i] = static_cast<uint8_t>(AValue >> (8 * i));
    };
    if (font.Name != baseFont.Name) {
      // The name has 64 bytes: its length, a mark for 16-bit characters and at most 31 characters.
      // A length of 0 leaves the font name as it is.
      const size_t length = std::min<size_t>(font.Name.size(), 31);
      block[0] = static_cast<uint8_t>(length);
      block[1] = 0x01;
      for (size_t i = 0; i < length; ++i) {
        block[2 + 2 * i] = static_cast<uint8_t>(font.Name[i]);
        block[3 + 2 * i] = static_cast<uint8_t>(font.Name[i] >> 8);
      }
    }
    // All bits set means that the size is not changed by the rule; the colour field at 80 works in
    // the same way. A size is given in twentieths of a point.
    put32(64, font.Size == baseFont.Size ? 0xFFFFFFFFu : static_cast<uint32_t>(font.Size * 20));
    const bool bold = font.Style.Contains(TFontStyle::fsBold),
               italic = font.Style.Contains(TFontStyle::fsItalic);
    const bool strike = font.Style.Contains(TFontStyle::fsStrikeOut);
    const bool underline = font.Style.Contains(TFontStyle::fsUnderline);
    put32(68, (italic ? 0x02u : 0u) | (strike ? 0x08u : 0u));
    // The weight is split into two bytes: bold, 700, is 0x02BC and gives BC 02.
    block[72] = static_cast<uint8_t>((bold ? 700 : 400) & 0xFF);
    block[73] = static_cast<uint8_t>((bold ? 700 : 400) >> 8);
    block[76] = underline ? 1 : 0;
    put32(80, font.Color == baseFont.Color ? 0xFFFFFFFFu : ColorToPaletteIndex(font.Color, 0, 0, 0));
    // Starts with every style bit marked as unchanged and clears those of the styles the rule
    // turns on: strikeout alone leaves 0xF7, bold or italic 0xFC.
    uint32_t styleUnchanged = 0xFF;
    if (strike) styleUnchanged &= ~0x08u;
    if (bold || italic) styleUnchanged &= ~0x03u;
    put32(88, styleUnchanged);
    put32(92, 1);
    put32(96, underline ? 0 : 1);
    block[116] = 1;
    FWriter.WriteBlock(block, sizeof block);
  }
  if (hasBorders) {
    uint32_t lineStyles = 0, leftRight = 0, topBottom = 0;
    // The shifts follow the order of the file, left, right, top, bottom, while the loop follows
    // the model's. The result is packed like the border words in WriteXF.
    const uint32_t styleShift[4] = {0, 8, 4, 12};  // left, top, right, bottom
    for (size_t side = 0; side < 4; ++side) {
      if (borders->BorderColor[side] == baseBorders->BorderColor[side] &&
          borders->BorderStyle[side] == baseBorders->BorderStyle[side])
        continue;
      lineStyles |= static_cast<uint32_t>(dxXLSBorderStyleToCode(borders->BorderStyle[side]))
                    << styleShift[side];
      const uint32_t color = ColorToPaletteIndex(borders->BorderColor[side], 0x000040, 64, 64) & 0x7Fu;
      if (side == 0) leftRight |= color;
      if (side == 2) leftRight |= color << 7;
      if (side == 1) topBottom |= color;
      if (side == 3) topBottom |= color << 7;
    }
    FWriter.WriteWord(static_cast<uint16_t>(lineStyles));
    FWriter.WriteWord(static_cast<uint16_t>(leftRight));
    FWriter.WriteCardinal(topBottom);
  }
  if (hasPattern) {
    // The pattern code lies in the upper six bits of its word: a solid fill, code 1, is 0x0400.
    FWriter.WriteWord(brush->Style == baseBrush->Style
                          ? 0
                          : static_cast<uint16_t>(dxXLSFillStyleToCode(brush->Style) << 10));
    // Foreground goes into the low seven bits and background into the next seven. Unlike in
    // WriteXF, the two do not change places for a solid fill: a rule's format keeps its fill
    // colour as the background.
    uint32_t colors = 0;
    if (brush->BackgroundColor != baseBrush->BackgroundColor)
      colors |= (ColorToPaletteIndex(brush->BackgroundColor, 0, 65, 65) & 0x7Fu) << 7;
    if (brush->ForegroundColor != baseBrush->ForegroundColor)
      colors |= ColorToPaletteIndex(brush->ForegroundColor, 0xFFFFFF /* the window colour */, 64, 64) & 0x7Fu;
    FWriter.WriteWord(static_cast<uint16_t>(colors));
  }
}
