#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/CountedHandle.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

// Record ids of the binary workbook stream.
namespace dxXLS {
inline constexpr uint16_t FORMULA = 0x0006, EOFRECORD = 0x000A, CALCCOUNT = 0x000C, CALCMODE = 0x000D,
                          REFMODE = 0x000F, ITERATION = 0x0011, PROTECT = 0x0012, PASSWORD = 0x0013,
                          EXTERNSHEET = 0x0017, NAME = 0x0018, SELECTION = 0x001D, DATE1904 = 0x0022,
                          EXTERNNAME = 0x0023, FILEPASS = 0x002F, FONT = 0x0031, CONTINUE = 0x003C,
                          WINDOW1 = 0x003D, PANE = 0x0041, DEFCOLWIDTH = 0x0055, COLINFO = 0x007D,
                          GUTS = 0x0080, WSBOOL = 0x0081, BOUNDSHEET = 0x0085, PALETTE = 0x0092,
                          STANDARDWIDTH = 0x0099, SCL = 0x00A0, MULRK = 0x00BD, MULBLANK = 0x00BE,
                          RSTRING = 0x00D6, XF = 0x00E0, MERGEDCELLS = 0x00E5, MSODRAWINGGROUP = 0x00EB,
                          SST = 0x00FC, LABELSST = 0x00FD, EXTSST = 0x00FF, TABID = 0x013D, SUPBOOK = 0x01AE,
                          RECALCID = 0x01C1, DIMENSIONS = 0x0200, BLANK = 0x0201, NUMBER = 0x0203,
                          LABEL = 0x0204, BOOLERR = 0x0205, STRING = 0x0207, ROW = 0x0208, INDEX = 0x020B,
                          ARRAY = 0x0221, DEFAULTROWHEIGHT = 0x0225, WINDOW2 = 0x023E, RK = 0x027E,
                          STYLE = 0x0293, FORMAT = 0x041E, SHRFMLA = 0x04BC, BOF = 0x0809, XFCRC = 0x087C,
                          XFEXT = 0x087D, HLINK = 0x01B8, HLINKTOOLTIP = 0x0800, SETUP = 0x00A1,
                          HORIZONTALPAGEBREAKS = 0x001B, VERTICALPAGEBREAKS = 0x001A, PRINTHEADERS = 0x002A,
                          PRINTGRIDLINES = 0x002B, LEFTMARGIN = 0x0026, RIGHTMARGIN = 0x0027,
                          TOPMARGIN = 0x0028, BOTTOMMARGIN = 0x0029, HCENTER = 0x0083, VCENTER = 0x0084,
                          HEADER = 0x0014, FOOTER = 0x0015, FEATHEADR = 0x0867, HEADERFOOTER = 0x089C,
                          THEME = 0x0896, CONTINUEFRT12 = 0x087F, CONDFMT = 0x01B0, CF = 0x01B1,
                          CFEX = 0x087B, CONDFMT12 = 0x0879, CF12 = 0x087A, NOTE = 0x001C, OBJ = 0x005D,
                          MSODRAWING = 0x00EC, TXO = 0x01B6, WRITEACCESS = 0x005C;

// The version word of every substream this format reads and writes.
inline constexpr uint16_t BIFF8 = 0x0600;
inline constexpr uint16_t SubstreamGlobals = 0x0005, SubstreamWorksheet = 0x0010;

// The grid of the format: 65,536 rows of 256 columns.
inline constexpr int32_t MaxRow = 65535, MaxColumn = 255;
// A physical record carries at most this many body bytes; longer bodies go on in CONTINUE records.
inline constexpr int32_t MaxBandSize = 8188;
// A font index of 4 does not exist in the format: the fifth font is index 5.
inline constexpr int32_t SkippedFontIndex = 4;
// A page header or footer holds at most this many characters.
inline constexpr size_t MaxHeaderFooterLength = 255;
}  // namespace dxXLS

// One FONT record before the workbook's font handles exist.
struct TdxXLSFont {
  int32_t Size = 10;
  TFontStyles Style;
  TdxSpreadSheetFontScript Script = TdxSpreadSheetFontScript::fsNone;
  uint8_t Charset = DEFAULT_CHARSET;
  uint16_t ColorIndex = 0x7FFF;
  String Name;
  platform::CountedHandle<TdxSpreadSheetFontHandle> Handle;  // once the common data is built
};

// The theme colours of a binary workbook, by theme index. Until a theme is read (and when the
// one read has no colours) they are the default theme's.
class TdxSpreadSheetXLSReaderThemeHelper {
 public:
  // What a theme package may inflate to: a theme is a few kilobytes of XML.
  static constexpr int64_t MaxThemeSize = int64_t{16} << 20;

  TdxSpreadSheetXLSReaderThemeHelper() { Clear(); }
  // Reads a THEME body from its theme package on (nothing there: the default theme). False
  // when the package or its theme part cannot be read; the default colours stand then.
  bool LoadFromStream(platform::Stream& AStream);
  // The colour of theme index AIndex, lightened or darkened by ATint / 32767; false for an index
  // outside the theme. Indexes 0 and 1 are the window and window-text colours.
  bool GetColor(int32_t AIndex, int32_t ATint, TColor& AColor) const;
  // Back to the default theme.
  void Clear();
  const std::vector<TColor>& ThemedColors() const { return FThemedColors; }

 private:
  std::vector<TColor> FThemedColors;
};

// The fields of one XF record as stored.
struct TdxXLSCellStyle {
  uint16_t Font = 0;
  uint16_t Format = 0;
  uint16_t Flags = 1;
  uint16_t Alignments = 0x20;
  uint16_t Indents = 0;
  uint16_t BordersStyle = 0;
  uint16_t LeftRightBorders = 0;
  uint32_t TopBottomBordersAndFill = 0;
  uint16_t FillColors = 0;
  // Exact colours of the cell-format extension, by extension type; clNone when not given.
  std::array<TColor, 16> ExtColors;
  // Theme colours of the extension by extension type (index -1: none) with their tints; they
  // become exact colours once the theme is known.
  std::array<int32_t, 16> ExtThemeIndex;
  std::array<int16_t, 16> ExtTint;
  int32_t ExtIndent = -1;
  platform::CountedHandle<TdxSpreadSheetCellStyleHandle> Handle;  // once the common data is built
  TdxXLSCellStyle() {
    ExtColors.fill(clNone);
    ExtThemeIndex.fill(-1);
    ExtTint.fill(0);
  }
  // Turns the theme colours of the extension into exact ones; an index outside the theme drops
  // its colour.
  void CheckColors(const TdxSpreadSheetXLSReaderThemeHelper& ATheme);
};

// The extension types of cell-format extensions that carry what the model keeps.
namespace dxXLSExt {
inline constexpr uint16_t ForeColor = 4, BackColor = 5, BorderTop = 7, BorderBottom = 8, BorderLeft = 9,
                          BorderRight = 10, TextColor = 13, Indent = 15;
}

// The checksum that guards cell-format extensions (each table entry keeps its low 16 bits).
class TdxMsoCrc32Compute {
 public:
  TdxMsoCrc32Compute();
  void Add(const uint8_t* AData, size_t ACount);
  uint32_t crcValue = 0;

 private:
  std::array<uint32_t, 256> crcCache;
};

// Error bytes of the format and the model's error codes.
TdxSpreadSheetFormulaErrorCode XLSErrorToErrorCode(uint8_t AValue);
uint8_t ErrorCodeToXLSError(TdxSpreadSheetFormulaErrorCode ACode);

inline int32_t ClampToByte(int64_t AValue) { return AValue >= 256 ? 255 : static_cast<int32_t>(AValue); }
inline int32_t ClampToWord(int64_t AValue) { return AValue >= 65536 ? 65535 : static_cast<int32_t>(AValue); }

// The enhanced-protection bit of each sheet permission, in the order of the permissions.
uint32_t dxXLSProtectionBit(TdxSpreadSheetSheetPermission APermission);

// Border line styles and fill patterns of the format and the model.
TdxSpreadSheetCellBorderStyle dxXLSBorderStyleFromCode(uint32_t ACode);
uint16_t dxXLSBorderStyleToCode(TdxSpreadSheetCellBorderStyle AStyle);
// False for a pattern the model has no style for (0: no fill).
bool dxXLSFillStyleFromCode(uint32_t ACode, TdxSpreadSheetCellFillStyle& AStyle);
uint32_t dxXLSFillStyleToCode(TdxSpreadSheetCellFillStyle AStyle);

// A body field or count that lies beyond the bytes of its record: the record is skipped.
class EdxXLSShortRecord : public platform::Exception {
 public:
  EdxXLSShortRecord() : platform::Exception(u"record too short") {}
};
