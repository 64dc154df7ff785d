/*
 * Converts between the codes of the binary workbook and the values of the model: theme colours,
 * error bytes, border and fill codes and permission bits, and computes the checksum over
 * cell-format records. Theme colours pass through in two steps: LoadFromStream fills the colour
 * list, then CheckColors uses GetColor to turn the theme indexes of a stored cell format into
 * exact colours. Border and fill conversions run both ways over one table each, so a code and its
 * style stay in step.
 */
#include "spreadsheet/formats/xls/XLSTypes.h"

#include <algorithm>
#include <mutex>

#include "platform/core/Localizer.h"
#include "platform/zip/Zip.h"
#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/PackedFormat.h"
#include "spreadsheet/formats/XLSXReader.h"

const platform::ResourceString sdxXLSUnsupportedStreamFormat{"sdxXLSUnsupportedStreamFormat",
                                                             u"Unsupported Stream Format"};
const platform::ResourceString sdxXLSUnsupportedStreamVersion{"sdxXLSUnsupportedStreamVersion",
                                                              u"Unsupported Stream Version"};
const platform::ResourceString sdxXLSUnsupportedEncryptionAlgorithm{"sdxXLSUnsupportedEncryptionAlgorithm",
                                                                    u"Unsupported Encryption Algorithm"};
const platform::ResourceString sdxXLSShortRecord{
    "sdxXLSShortRecord", u"The record 0x%s at offset %d is too short and was skipped"};
const platform::ResourceString sdxXLSDataOutsideGrid{
    "sdxXLSDataOutsideGrid", u"%d cells and %d merged areas beyond row 65536 or column 256 were not saved"};
const platform::ResourceString sdxXLSReferencesOutsideGrid{
    "sdxXLSReferencesOutsideGrid",
    u"%d references in formulas beyond row 65536 or column 256 were saved as #REF!"};
const platform::ResourceString sdxXLSThemeUnreadable{
    "sdxXLSThemeUnreadable",
    u"The theme of the workbook could not be read: its colours are the default ones"};
const platform::ResourceString sdxXLSProtectionLost{
    "sdxXLSProtectionLost", u"The protection password of \"%s\" could not be kept: it is saved without one"};

void RegisterSpreadSheetXLSTexts() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& localizer = platform::Localizer::Instance();
    // The three format errors stay English in every language, so they get no translation.
    localizer.RegisterProduct(
        u"dxSpreadSheetXLS",
        {&sdxXLSUnsupportedStreamFormat, &sdxXLSUnsupportedStreamVersion,
         &sdxXLSUnsupportedEncryptionAlgorithm, &sdxXLSShortRecord, &sdxXLSDataOutsideGrid,
         &sdxXLSReferencesOutsideGrid, &sdxXLSProtectionLost, &sdxXLSThemeUnreadable});
    localizer.AddTranslation(1049, sdxXLSShortRecord.Identifier,
                             u"Запись 0x%s по смещению %d слишком короткая и пропущена");
    localizer.AddTranslation(
        1049, sdxXLSDataOutsideGrid.Identifier,
        u"Ячеек за строкой 65536 или столбцом 256: %d, объединённых областей: %d; они не сохранены");
    localizer.AddTranslation(
        1049, sdxXLSReferencesOutsideGrid.Identifier,
        u"Ссылок в формулах за строкой 65536 или столбцом 256: %d; они сохранены как #REF!");
    localizer.AddTranslation(1049, sdxXLSProtectionLost.Identifier,
                             u"Пароль защиты \"%s\" не удалось сохранить: защита сохранена без пароля");
    localizer.AddTranslation(1049, sdxXLSThemeUnreadable.Identifier,
                             u"Тему книги не удалось прочитать: её цвета взяты по умолчанию");
  });
}

// --- TdxSpreadSheetXLSReaderThemeHelper ----------------------------------------------------

void TdxSpreadSheetXLSReaderThemeHelper::Clear() {
  // The default theme, as RGB values; the first two are the desktop's window and text colours.
  static constexpr uint32_t kDefaults[] = {0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D, 0x4F81BD, 0xC0504D,
                                           0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646, 0x0000FF, 0x800080};
  // The defaults are written with red in the high byte while a TColor keeps red in the low one, so
  // the loop swaps red and blue: 0x1F497D becomes 0x7D491F.
  FThemedColors.clear();
  for (uint32_t rgb : kDefaults)
    FThemedColors.push_back(
        static_cast<TColor>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16)));
}

bool TdxSpreadSheetXLSReaderThemeHelper::LoadFromStream(platform::Stream& AStream) {
  // Starting from the defaults means that an empty body, or a theme without colours, still leaves
  // a full list behind.
  Clear();
  if (AStream.Size() - AStream.Position() <= 0) return true;
  try {
    // The limits bound what the package may inflate to. One entry may use up the whole allowance
    // of MaxThemeSize, 16 MiB, because the theme part is the sole entry extracted here.
    platform::ZipLimits limits;
    limits.MaxEntrySize = MaxThemeSize;
    limits.MaxTotalSize = MaxThemeSize;
    limits.MaxEntryCount = 10000;
    platform::ZipReader package(AStream, limits);
    platform::MemoryStream part(package.Extract(u"theme/theme/theme1.xml"));
    TdxSpreadSheetXMLDocument document;
    document.LoadFromStream(part);
    std::vector<TColor> colors = dxXLSXReadThemeColors(document, {});
    // An empty result keeps the defaults set by Clear above, and the load still counts as a
    // success.
    if (!colors.empty()) FThemedColors = std::move(colors);
    return true;
  } catch (const platform::Exception&) {
    // Platform exceptions end here as a plain false with the default colours in place; exceptions
    // of other kinds pass on to the caller.
    Clear();
    return false;
  }
}

// Leaves AColor untouched when it returns false, so a caller must test the result before using the
// colour.
bool TdxSpreadSheetXLSReaderThemeHelper::GetColor(int32_t AIndex, int32_t ATint, TColor& AColor) const {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FThemedColors.size())) return false;
  // The window colours stay the desktop's whatever the theme says of them.
  AColor = AIndex == 0   ? TColor(0xFFFFFF)
           : AIndex == 1 ? TColor(0x000000)
                         : FThemedColors[static_cast<size_t>(AIndex)];
  // A tint of 16384 gives about 0.5, which lightens; negative tints darken. The lowest 16-bit
  // value, -32768, would come out slightly below -1, hence the clamp.
  if (ATint != 0)
    AColor = TdxSpreadSheetColorHelper::ApplyTint(AColor, std::clamp(ATint / 32767.0, -1.0, 1.0));
  return true;
}

// Meant to run after the theme is loaded. A resolved entry gets index -1, so a second call finds
// nothing to do and cannot overwrite the exact colours.
void TdxXLSCellStyle::CheckColors(const TdxSpreadSheetXLSReaderThemeHelper& ATheme) {
  for (size_t i = 0; i < ExtThemeIndex.size(); ++i) {
    if (ExtThemeIndex[i] < 0) continue;
    TColor color;
    ExtColors[i] = ATheme.GetColor(ExtThemeIndex[i], ExtTint[i], color) ? color : clNone;
    ExtThemeIndex[i] = -1;
  }
}

// Builds one table entry per byte value by pushing the byte out of the top of a 32-bit word, bit
// by bit. For byte 1 the bit reaches the top after seven shifts and the eighth replaces it by
// 0xAF, so entry 1 is 0xAF.
TdxMsoCrc32Compute::TdxMsoCrc32Compute() {
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t value = i << 24;
    for (int bit = 0; bit < 8; ++bit) {
      const bool carry = (value & 0x80000000u) != 0;
      value <<= 1;
      if (carry) value ^= 0xAF;
    }
    crcCache[i] = value & 0xFFFF;
  }
}

// Continues from crcValue, so data may be added in pieces as long as their order is kept. A fresh
// object given the single byte 1 ends with 0xAF.
void TdxMsoCrc32Compute::Add(const uint8_t* AData, size_t ACount) {
  for (size_t i = 0; i < ACount; ++i)
    crcValue = crcCache[((crcValue >> 24) ^ AData[i]) & 0xFF] ^ (crcValue << 8);
}

// Spelled out as a switch because the bits have gaps: 0x0002, 0x1000 and 0x2000 belong to no
// permission here. A value outside the enumeration yields 0, which changes nothing when the caller
// combines the bits.
uint32_t dxXLSProtectionBit(TdxSpreadSheetSheetPermission APermission) {
  using P = TdxSpreadSheetSheetPermission;
  switch (APermission) {
    case P::AllowEditContainers:
      return 0x0001;
    case P::AllowFormatCells:
      return 0x0004;
    case P::AllowResizeColumns:
      return 0x0008;
    case P::AllowResizeRows:
      return 0x0010;
    case P::AllowInsertColumns:
      return 0x0020;
    case P::AllowInsertRows:
      return 0x0040;
    case P::AllowEditHyperlinks:
      return 0x0080;
    case P::AllowDeleteColumns:
      return 0x0100;
    case P::AllowDeleteRows:
      return 0x0200;
    case P::AllowSelectLockedCells:
      return 0x0400;
    case P::AllowSort:
      return 0x0800;
    case P::AllowSelectUnlockedCells:
      return 0x4000;
  }
  return 0;
}

// A byte outside the seven known ones gives ecNone, so the caller can tell an unknown error from a
// real one.
TdxSpreadSheetFormulaErrorCode XLSErrorToErrorCode(uint8_t AValue) {
  using EC = TdxSpreadSheetFormulaErrorCode;
  switch (AValue) {
    case 0x00:
      return EC::ecNull;
    case 0x07:
      return EC::ecDivByZero;
    case 0x0F:
      return EC::ecValue;
    case 0x17:
      return EC::ecRefErr;
    case 0x1D:
      return EC::ecName;
    case 0x24:
      return EC::ecNUM;
    case 0x2A:
      return EC::ecNA;
    default:
      return EC::ecNone;
  }
}

// ecNull has no case of its own and shares the default 0x00 with ecNone. The caller must therefore
// already know that there is an error, as 0x00 does not say so.
uint8_t ErrorCodeToXLSError(TdxSpreadSheetFormulaErrorCode ACode) {
  using EC = TdxSpreadSheetFormulaErrorCode;
  switch (ACode) {
    case EC::ecDivByZero:
      return 0x07;
    case EC::ecValue:
      return 0x0F;
    case EC::ecRefErr:
      return 0x17;
    case EC::ecName:
      return 0x1D;
    case EC::ecNUM:
      return 0x24;
    case EC::ecNA:
      return 0x2A;
    default:
      return 0x00;
  }
}

namespace {
using BS = TdxSpreadSheetCellBorderStyle;
using FS = TdxSpreadSheetCellFillStyle;
// The position in the table is the code in the file. The two entries past 13 are padding, so that
// every value of four bits finds an entry.
constexpr BS kBorderStyles[16] = {
    BS::sscbsDefault,          BS::sscbsThin,           BS::sscbsMedium,        BS::sscbsDashed,
    BS::sscbsDotted,           BS::sscbsThick,          BS::sscbsDouble,        BS::sscbsHair,
    BS::sscbsMediumDashed,     BS::sscbsDashDot,        BS::sscbsMediumDashDot, BS::sscbsDashDotDot,
    BS::sscbsMediumDashDotDot, BS::sscbsSlantedDashDot, BS::sscbsDefault,       BS::sscbsDefault};
struct TFillCode {
  FS Style;
  uint32_t Code;
};
// Searched from both sides, so a style and a code may each appear once; with a duplicate the first
// entry would win.
constexpr TFillCode kFillCodes[] = {{FS::sscfsSolid, 1},
                                    {FS::sscfsGray75, 3},
                                    {FS::sscfsGray50, 2},
                                    {FS::sscfsGray25, 4},
                                    {FS::sscfsGray12, 17},
                                    {FS::sscfsGray6, 18},
                                    {FS::sscfsHorzStrip, 5},
                                    {FS::sscfsVertStrip, 6},
                                    {FS::sscfsRevDiagonalStrip, 7},
                                    {FS::sscfsDiagonalStrip, 8},
                                    {FS::sscfsDiagCrossHatch, 9},
                                    {FS::sscfsThickCrossHatch, 10},
                                    {FS::sscfsThinHorzStrip, 11},
                                    {FS::sscfsThinVertStrip, 12},
                                    {FS::sscfsThinRevDiagonalStrip, 13},
                                    {FS::sscfsThinDiagonalStrip, 14},
                                    {FS::sscfsThinDiagCrossHatch, 16},
                                    {FS::sscfsThinThickCrossHatch, 15}};
}  // namespace

// Keeps the low four bits alone, so neighbouring fields of a packed word may still be attached:
// 0x1D is read as 13, the slanted dash-dot line.
TdxSpreadSheetCellBorderStyle dxXLSBorderStyleFromCode(uint32_t ACode) { return kBorderStyles[ACode & 0xF]; }

uint16_t dxXLSBorderStyleToCode(TdxSpreadSheetCellBorderStyle AStyle) {
  // Starts at 1 because 0 is the fallback below, and stops before 14 because the entries from
  // there on are padding.
  for (uint16_t code = 1; code < 14; ++code)
    if (kBorderStyles[code] == AStyle) return code;
  return 0;  // the default and "none"
}

// AStyle keeps its old value when the code is unknown, so the caller decides what a missing
// pattern means.
bool dxXLSFillStyleFromCode(uint32_t ACode, TdxSpreadSheetCellFillStyle& AStyle) {
  for (const TFillCode& item : kFillCodes)
    if (item.Code == ACode) {
      AStyle = item.Style;
      return true;
    }
  return false;
}

uint32_t dxXLSFillStyleToCode(TdxSpreadSheetCellFillStyle AStyle) {
  for (const TFillCode& item : kFillCodes)
    if (item.Style == AStyle) return item.Code;
  // A style that has no code is written as a solid fill.
  return 1;
}
