#pragma once

#include <memory>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/graphics/FormattedText.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/view/SpreadSheetTableViewCells.h"

class TdxSpreadSheetCell;
class TdxSpreadSheetFontHandle;
class TdxSpreadSheetFonts;

// Converts between the workbook's formatted shared strings (a text and runs of font handles, each
// run starting at a 1-based position) and the platform's formatted text (runs of character
// properties), and between the formatted text and RTF.
class TdxSpreadSheetFormattedText {
 public:
  // Every attribute of the font (the automatic colour stays automatic).
  static platform::FormattedTextCharacterProperties PropertiesOf(const TdxSpreadSheetFontHandle& AFont);
  // Each run looks as its own font handle says (the default font for a run without one, and for
  // the text before the first run): a run that lacks an attribute of the default font lacks it.
  static void ToFormattedText(platform::FormattedText& AText,
                              const TdxSpreadSheetFormattedSharedString& AString,
                              const TdxSpreadSheetFontHandle& ADefaultFont);
  // A new string, not yet in any table, with one run per run of AText (interned fonts).
  static std::unique_ptr<TdxSpreadSheetFormattedSharedString> FromFormattedText(
      const platform::FormattedText& AText, const TdxSpreadSheetFontHandle& ADefaultFont,
      TdxSpreadSheetFonts& AFontTable);
  // The RTF's text and character runs (paragraphs become line breaks); false, and AText left as
  // it was, when AValue is not RTF or cannot be read. Attributes the RTF leaves unstated come from
  // ADefaultFont.
  static bool FromRtf(const String& AValue, const TdxSpreadSheetFontHandle& ADefaultFont,
                      platform::FormattedText& AText);
  static std::string ToRtf(const platform::FormattedText& AText);
  // An interned font handle with the properties' colour, name, size, style and script; the other
  // fields keep the font table's defaults.
  static TdxSpreadSheetFontHandle* CreateFontHandle(
      const platform::FormattedTextCharacterProperties& AProperties, TdxSpreadSheetFonts& AFontTable);
  // Begins with "{\rtf".
  static bool IsRtf(const String& AValue);
  // More than one run, or one run that starts after position 1.
  static bool IsFormatted(const TdxSpreadSheetFormattedSharedString& AString);
};

// The text service of rich cells: lays out, measures and draws the runs of a formatted shared
// string, and reads and writes a cell as RTF. Rendered texts are kept in the workbook's cache per
// pair of string and cell font, so that a rich cell is converted once.
class TdxSpreadSheetFormattedTextService : public TdxSpreadSheetTextService {
 public:
  TRect CalculateTextBounds(platform::Canvas& ACanvas, const TdxSpreadSheetTableViewCustomDataCellViewInfo& A,
                            const TRect& ARect) override;
  void DrawText(platform::Canvas& ACanvas, const TdxSpreadSheetTableViewCustomDataCellViewInfo& A,
                const TRect& ARect) override;
  bool IsFormattedTextValue(TdxSpreadSheetCell* ACell) override;

  // The laid-out text's bounds in ARect: at its left, moved down by the free height for bottom
  // alignment and by half of it for centre.
  static TRect PlaceTextBounds(const TRect& ARect, const TSize& ATextSize,
                               platform::CanvasTextAlignY AAlignVert);

  bool IsRTFSupported() const override { return true; }
  // The in-place editor's runs: a rich cell's own when AText is its text, else AText in the
  // cell's font (the row's, column's or sheet's for a cell that does not exist yet).
  bool GetEditFormattedText(TdxSpreadSheetTableView& ASheet, int32_t ARow, int32_t AColumn,
                            const String& AText, platform::FormattedText& AResult,
                            platform::FormattedTextCharacterProperties& ADefault) override;
  // The editor's commit of runs, through RTF as `CommitEditValue`.
  void CommitFormattedEdit(TdxSpreadSheetCell& ACell, const platform::FormattedText& AText) override;
  // False for a cell that is not rich.
  bool GetAsRTF(TdxSpreadSheetCell* ACell, std::string& AValue);
  // Stores the RTF's runs as the cell's formatted string; false (the cell unchanged) when the
  // value is not RTF or, unless AForced, when the text is formatted uniformly.
  bool SetAsRTF(TdxSpreadSheetCell* ACell, const String& AValue, bool AForced = false);
  bool ForceSetAsRTF(TdxSpreadSheetCell* ACell, const String& AValue) {
    return SetAsRTF(ACell, AValue, true);
  }
  // The cell's font becomes the first run's font of the RTF.
  void AssignFontFromRTF(TdxSpreadSheetCell* ACell, const String& AValue);
  bool IsFormattedEditValue(const String& AValue);
  // What the in-place editor's commit does: rich text as runs, otherwise the RTF's uniform font as
  // the cell's font and its text as a plain value (a value that is not RTF is typed text).
  void CommitEditValue(TdxSpreadSheetCell* ACell, const String& AValue);
  // The laid-out size of a rich cell; AWidth limits the lines when positive.
  TSize CalculateSize(TdxSpreadSheetCell* ACell, int32_t AWidth);

 private:
  // The cell's rendered text (built and cached on first use); none for a plain cell.
  const platform::FormattedText* Render(TdxSpreadSheetCell* ACell);

  std::unique_ptr<platform::FormattedText> FUncached;  // a cell of no workbook's
};

// The program's rich-text service. Each Register installs it as the spreadsheet's text service
// and each Unregister takes one back; the last puts the plain service back.
TdxSpreadSheetFormattedTextService& dxSpreadSheetFormattedTextService();
void dxSpreadSheetRegisterFormattedTextService();
void dxSpreadSheetUnregisterFormattedTextService();
