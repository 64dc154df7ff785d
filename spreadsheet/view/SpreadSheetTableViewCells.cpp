/*
 * Lays out, paints and hit-tests the cells of a table view and the selection over them, and
 * measures single cells for best fit. A cell gets a style handle first, then conditional
 * formatting is applied to its style, then CalculateContent picks colours and alignment and
 * measures the text through the current text service. Borders are settled against the neighbours
 * next, and long texts are let into empty cells last, because that step clears borders. These
 * steps reset FCalculated, so that DoCalculate derives the fill colours and the clip again from
 * the final bounds. Painting runs in two stages: fills and grid lines in the first, set borders
 * and texts in the second. The parts of a merged area draw only fill, borders and comment mark,
 * while one separate object draws the area's content.
 */
#include "spreadsheet/view/SpreadSheetTableViewCells.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/FormatSettings.h"
#include "platform/graphics/Canvas.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetNumberFormat.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"
#include "spreadsheet/view/SpreadSheetViewGraphics.h"

namespace {

using TBorderStyle = TdxSpreadSheetCellBorderStyle;

// Both clNone and clDefault count as "no colour given", on which the callers fall back to another
// source.
bool IsColor(TColor AColor) { return AColor != clNone && AColor != clDefault; }

// A missing handle or brush gives clDefault, which IsColor rejects, so CalculateBorders can pass a
// neighbour that does not exist.
TColor FillBackground(const TdxSpreadSheetCellStyleHandle* AHandle) {
  return AHandle != nullptr && AHandle->Brush() != nullptr ? AHandle->Brush()->BackgroundColor : clDefault;
}

// Built on first use and kept until the program ends; it serves whenever no other service is
// installed.
TdxSpreadSheetTextService& PlainTextService() {
  static TdxSpreadSheetTextService service;
  return service;
}

// Returns a reference to the pointer itself, so that Register writes the same slot that Current
// reads.
TdxSpreadSheetTextService*& InstalledTextService() {
  static TdxSpreadSheetTextService* service = nullptr;
  return service;
}

}  // namespace

// --- TdxSpreadSheetTextService -------------------------------------------------------------------

TdxSpreadSheetTextService& TdxSpreadSheetTextService::Current() {
  // The slot is read on each call, so a newly registered service takes effect at the next measure
  // or draw.
  TdxSpreadSheetTextService* service = InstalledTextService();
  return service != nullptr ? *service : PlainTextService();
}

// Only the pointer is stored: the service must outlive its registration, and registering null
// brings the plain service back.
void TdxSpreadSheetTextService::Register(TdxSpreadSheetTextService* AService) {
  InstalledTextService() = AService;
}

// Takes text, font and format from the cell object, not from arguments. A caller that tries
// another text or size must therefore store it in the cell before it measures.
TRect TdxSpreadSheetTextService::CalculateTextBounds(platform::Canvas& ACanvas,
                                                     const TdxSpreadSheetTableViewCustomDataCellViewInfo& A,
                                                     const TRect& ARect) {
  return ACanvas.CalculateTextBounds(A.DisplayText(), A.CanvasFont(), A.GetTextOutFormat(), ARect);
}

// Uses the same text, font and format as CalculateTextBounds; if the two differed, the painted
// text would no longer match the rectangle laid out for it.
void TdxSpreadSheetTextService::DrawText(platform::Canvas& ACanvas,
                                         const TdxSpreadSheetTableViewCustomDataCellViewInfo& A,
                                         const TRect& ARect) {
  ACanvas.DrawText(A.DisplayText(), A.CanvasFont(), A.GetTextOutFormat(),
                   dxSpreadSheetColorToArgb(A.TextColor()), ARect);
}

const TdxSpreadSheetFormatSettings& TdxSpreadSheetViewStyleOwner::GetFormatSettings() {
  return FBook.FormulaController().FormatSettings();
}

TdxSpreadSheetCellStyles& TdxSpreadSheetViewStyleOwner::GetCellStyles() { return FBook.CellStyles(); }

// --- TdxSpreadSheetTableViewCustomDataCellViewInfo ----------------------------------------------

TdxSpreadSheetTableViewCustomDataCellViewInfo::TdxSpreadSheetTableViewCustomDataCellViewInfo(
    TdxSpreadSheetTableViewInfo* AViewInfo)
    : TdxSpreadSheetTableViewCustomCellViewInfo(AViewInfo), FStyleOwner(AViewInfo->SpreadSheet()) {
  // Content alone belongs to the second stage; the cell classes below replace this set once they
  // know what they have to draw.
  FSupportedDrawingStages = {TdxSpreadSheetDrawingStage::dsSecond};
}

TdxSpreadSheetTableViewCustomDataCellViewInfo::~TdxSpreadSheetTableViewCustomDataCellViewInfo() {
  // The style view info holds a plain pointer to the style, so it has to go first.
  FStyleViewInfo.reset();
  FStyle.reset();
}

// The first call creates the style and the view info that points to it; later calls only swap the
// handle, which keeps that pointer valid. It must come before CalculateDisplayValue, which uses
// FStyle without a check.
void TdxSpreadSheetTableViewCustomDataCellViewInfo::SetStyleHandle(TdxSpreadSheetCellStyleHandle* AHandle) {
  if (!FStyle) {
    FStyle = std::make_unique<TdxSpreadSheetCellDisplayStyle>(&FStyleOwner, AHandle);
    FStyleViewInfo = std::make_unique<TdxSpreadSheetConditionalFormattingStyleViewInfo>(FStyle.get());
  } else {
    FStyle->SetHandle(AHandle);
  }
  FStyle->Reset();
}

platform::CanvasFont TdxSpreadSheetTableViewCustomDataCellViewInfo::CanvasFont() const {
  platform::CanvasFont font;
  const TdxSpreadSheetFontHandle* handle = FStyle ? FStyle->Handle()->Font() : nullptr;
  if (handle != nullptr) {
    font.Name = handle->Name;
    font.Bold = handle->Style.Contains(TFontStyle::fsBold);
    font.Italic = handle->Style.Contains(TFontStyle::fsItalic);
    font.Underline = handle->Style.Contains(TFontStyle::fsUnderline);
    font.StrikeOut = handle->Style.Contains(TFontStyle::fsStrikeOut);
  }
  // The size comes from FFontSize and not from the handle, because shrink to fit lowers it step by
  // step and measures after each step.
  font.SizeInPoints = static_cast<float>(FFontSize);
  return font;
}

platform::CanvasTextFormat TdxSpreadSheetTableViewCustomDataCellViewInfo::GetTextOutFormat() const {
  platform::CanvasTextFormat format;
  format.AlignX = FAlignHorz;
  format.AlignY = FAlignVert;
  format.WordWrap = FMultiline;
  // These two flags agree with the limits in CalculateTextBounds: a wrapped text too tall for its
  // cell keeps its top line in view, and a number too wide does not reach left of its room.
  format.NoUpwardOverflow = FMultiline;
  format.NoLeftwardOverflow = FIsNumeric;
  return format;
}

// Each colour falls back in three steps: the cell's brush, the view's content parameters, then the
// system window colour. The clip depends on FContentBounds, so whatever changes those bounds has
// to reset FCalculated for this to run again.
void TdxSpreadSheetTableViewCustomDataCellViewInfo::DoCalculate() {
  const TdxSpreadSheetBrushHandle* brush = FStyle ? FStyle->Handle()->Brush() : nullptr;
  const TdxSpreadSheetViewParams& content = ViewInfo().ContentParams();
  const TColor contentColor = IsColor(content.Color) ? content.Color : dxSpreadSheetWindowColor;
  const TColor contentTextColor =
      IsColor(content.TextColor) ? content.TextColor : dxSpreadSheetWindowTextColor;
  FBackgroundColor =
      brush != nullptr && IsColor(brush->BackgroundColor) ? brush->BackgroundColor : contentColor;
  FForegroundColor =
      brush != nullptr && IsColor(brush->ForegroundColor) ? brush->ForegroundColor : contentTextColor;
  UpdateClipRect();
  FCalculated = true;
}

// Runs on a finished left-to-right layout and mirrors its rectangles within the client area
// instead of laying the cell out again.
void TdxSpreadSheetTableViewCustomDataCellViewInfo::RightToLeftConversion(const TRect& AClientBounds) {
  TdxSpreadSheetTableViewCustomCellViewInfo::RightToLeftConversion(AClientBounds);
  FContentBounds = dxMirrorRect(FContentBounds, AClientBounds);
  FTextBounds = dxMirrorRect(FTextBounds, AClientBounds);
  // Only left and right trade places; centred, justified and distributed texts keep their
  // alignment when mirrored.
  if (FAlignHorz == platform::CanvasTextAlignX::Left)
    FAlignHorz = platform::CanvasTextAlignX::Right;
  else if (FAlignHorz == platform::CanvasTextAlignX::Right)
    FAlignHorz = platform::CanvasTextAlignX::Left;
  if (FStyleViewInfo) {
    // Icons go to the right edge and bars grow from the right.
    FStyleViewInfo->SetUseRightToLeftLayout(true);
    // The earlier icon and bar positions were found in unmirrored bounds, so they are worked out
    // again. The text rectangle this yields is not read, since FTextBounds has been mirrored
    // already.
    FStyleViewInfo->Calculate(FContentBounds, FContentBounds);
  }
}

void TdxSpreadSheetTableViewCustomDataCellViewInfo::UpdateClipRect() {
  // Content can reach beyond the cell when a text overflows, so the clip covers the cell grown by
  // 3 pixels and the content together: a cell from 10 to 60 with content up to 120 gets 7 to 120.
  // Cutting to the pane's clip may leave nothing, and then the cell is not visible.
  TRect r = dxInflateRect(FBounds, 3);
  if (!FContentBounds.IsEmpty()) r = dxUnionRect(r, FContentBounds);
  FClipRect = dxIntersectRect(r, FScreenClipRect);
  FVisible = !FClipRect.IsEmpty();
}

// Turns value and style into text colour, font size, alignment, wrapping and the room for the
// text, and ends in the virtual CalculateTextBounds. FContentBounds must be set before the call,
// as the room is cut from it.
void TdxSpreadSheetTableViewCustomDataCellViewInfo::CalculateDisplayValue(TdxSpreadSheetCell* ACell) {
  const TdxSpreadSheetFontHandle* font = FStyle->Handle()->Font();
  const TdxSpreadSheetViewParams& content = ViewInfo().ContentParams();
  const TColor contentTextColor =
      IsColor(content.TextColor) ? content.TextColor : dxSpreadSheetWindowTextColor;
  const TColor fontColor = font != nullptr && font->Color != clDefault ? font->Color : contentTextColor;
  if (ACell == nullptr) {
    FTextColor = fontColor;
    // A rectangle without width marks "no text" here: drawing and overflow both test
    // FTextBounds.IsEmpty().
    FTextBounds = {FContentBounds.Left, FContentBounds.Top, FContentBounds.Left, FContentBounds.Bottom};
    FIsNumeric = false;
    FDisplayText.clear();
    return;
  }
  // Set from the handle on each layout, so that a size shrunk for an earlier width is not the
  // starting point of the next search.
  FFontSize = font != nullptr && font->Size > 0 ? font->Size : 11;
  const TdxSpreadSheetNumberFormatResult value = ACell->DisplayValue();
  // A colour chosen by the number format, as a [Red] section does, wins over the font's colour.
  FTextColor = value.Color != clDefault && value.Color != clNone ? value.Color : fontColor;
  using H = TdxSpreadSheetDataAlignHorz;
  using V = TdxSpreadSheetDataAlignVert;
  const H alignHorz = FStyle->AlignHorz();
  switch (alignHorz) {
    case H::ssahCenter:
      FAlignHorz = platform::CanvasTextAlignX::Center;
      break;
    case H::ssahRight:
      FAlignHorz = platform::CanvasTextAlignX::Right;
      break;
    case H::ssahJustify:
      FAlignHorz = platform::CanvasTextAlignX::Justify;
      break;
    case H::ssahDistributed:
      FAlignHorz = platform::CanvasTextAlignX::Distribute;
      break;
    // Left, General and Fill all start as left; General is settled further down, once the data
    // type is looked at.
    default:
      FAlignHorz = platform::CanvasTextAlignX::Left;
      break;
  }
  const V alignVert = FStyle->AlignVert();
  switch (alignVert) {
    case V::ssavTop:
      FAlignVert = platform::CanvasTextAlignY::Top;
      break;
    case V::ssavCenter:
      FAlignVert = platform::CanvasTextAlignY::Center;
      break;
    case V::ssavBottom:
      FAlignVert = platform::CanvasTextAlignY::Bottom;
      break;
    // Justified and distributed texts share one canvas alignment; what sets them apart from the
    // others here is that they also wrap.
    default:
      FAlignVert = platform::CanvasTextAlignY::Distribute;
      break;
  }
  FIsNumeric = ACell->IsNumericValue();
  // Vertical justify and distribute need lines to spread, so they wrap even without the word wrap
  // flag. A number does not wrap, since a break would split its digits.
  FMultiline =
      (FStyle->WordWrap() || alignVert == V::ssavJustify || alignVert == V::ssavDistributed) && !FIsNumeric;
  TRect r = FContentBounds;
  // The indent is taken from the side the text leans on, and from both sides when distributed.
  // With content from 3 to 98 and an indent of 10, left gives 13 to 98, right 3 to 88 and
  // distributed 13 to 88.
  if (alignHorz == H::ssahLeft || alignHorz == H::ssahDistributed) r.Left += FStyle->AlignHorzIndent();
  if (alignHorz == H::ssahRight || alignHorz == H::ssahDistributed) r.Right -= FStyle->AlignHorzIndent();
  // General alignment follows the value: booleans and errors are centred, numbers and dates go
  // right, the rest goes left. FAlignHorz is then no longer "left" for a number, which is what
  // later lets FitNumber act on it.
  if (alignHorz == H::ssahGeneral) {
    switch (ACell->GetActualDataType()) {
      case TdxSpreadSheetCellDataType::cdtBoolean:
      case TdxSpreadSheetCellDataType::cdtError:
        FAlignHorz = platform::CanvasTextAlignX::Center;
        break;
      case TdxSpreadSheetCellDataType::cdtCurrency:
      case TdxSpreadSheetCellDataType::cdtFloat:
      case TdxSpreadSheetCellDataType::cdtDateTime:
      case TdxSpreadSheetCellDataType::cdtInteger:
        FAlignHorz = platform::CanvasTextAlignX::Right;
        break;
      default:
        FAlignHorz = platform::CanvasTextAlignX::Left;
        break;
    }
  } else if (alignHorz == H::ssahFill) {
    FAlignVert = platform::CanvasTextAlignY::Bottom;
    FMultiline = false;
  }
  FStyleViewInfo->SetBackgroundColor(FBackgroundColor);
  // Must run before the text is measured: the text goes into the TextRect that this call derives
  // from the indented room.
  FStyleViewInfo->Calculate(FContentBounds, r);
  CalculateTextBounds(FStyleViewInfo->TextRect(), ACell);
}

namespace {

// A General number's shorter forms, longest first: fewer decimals, then fewer digits in exponent
// form ("1.2E+06"); each drops trailing zeros as General does.
std::vector<String> ShorterGeneralTexts(double AValue, const platform::FormatSettings& ASettings) {
  std::vector<String> texts;
  const double magnitude = std::fabs(AValue);
  // From 1e15 on, the whole part alone needs more than the 15 digits asked for, so only the
  // exponent forms are offered.
  if (magnitude < 1e15) {
    // 1234.5678 gives "1234.5678" for nine down to four decimals, then "1234.568", "1234.57",
    // "1234.6" and "1235". Equal neighbours are added once.
    for (int32_t decimals = 9; decimals >= 0; --decimals) {
      String text = platform::FloatToStrF(AValue, platform::FloatFormat::Fixed, 15, decimals, ASettings);
      // Zeros are dropped only behind a decimal separator; without this test "100" would turn into
      // "1".
      if (decimals > 0) {
        while (!text.empty() && text.back() == u'0') text.pop_back();
        if (!text.empty() && text.back() == ASettings.DecimalSeparator) text.pop_back();
      }
      // A small negative value can round away and keep its sign: -0.004 at two decimals may leave
      // "-0" after trimming.
      if (text == u"-0") text = u"0";
      if (texts.empty() || texts.back() != text) texts.push_back(text);
    }
  }
  // Zero has no logarithm, and its fixed form "0" is short already.
  if (magnitude != 0) {
    // Rounding down also holds for fractions: 1234567 has a logarithm of about 6.09 and gives 6,
    // while 0.00012 has about -3.92 and gives -4.
    const int32_t exponent = static_cast<int32_t>(std::floor(std::log10(magnitude)));
    for (int32_t digits = 5; digits >= 0; --digits) {
      const double scale = std::pow(10.0, digits);
      double mantissa = std::round(AValue / std::pow(10.0, exponent) * scale) / scale;
      int32_t e = exponent;
      // Rounding can carry the mantissa up to 10. For 9999996 with five digits, 9.999996 becomes
      // 10, which is turned into 1 with exponent 7, so the text is "1E+07" and not "10E+06".
      if (std::fabs(mantissa) >= 10) {
        mantissa /= 10;
        ++e;
      }
      String text = platform::FloatToStrF(mantissa, platform::FloatFormat::Fixed, 15, digits, ASettings);
      if (digits > 0) {
        while (!text.empty() && text.back() == u'0') text.pop_back();
        if (!text.empty() && text.back() == ASettings.DecimalSeparator) text.pop_back();
      }
      const String power = platform::IntToStr(std::abs(e));
      // The exponent has at least two digits, as in "E+06" or "E-04"; a longer one such as "E+100"
      // stays as it is.
      text += String(e < 0 ? u"E-" : u"E+") + (power.size() < 2 ? u"0" : u"") + power;
      // Repeats may occur here (2000000 gives "2E+06" for each digit count); FitNumber passes over
      // a text that is not shorter than the last one it tried.
      texts.push_back(text);
    }
  }
  return texts;
}

}  // namespace

// The service measures the text it finds in this object, so each attempt is put into FDisplayText
// first. On return FDisplayText holds the form to show and the result is its measured rectangle.
TRect TdxSpreadSheetTableViewCustomDataCellViewInfo::FitNumber(platform::Canvas& ACanvas, const TRect& R,
                                                               TdxSpreadSheetCell* ACell) {
  // A number too wide for its column is never cut, which would read as another number: General
  // shows fewer decimals or the exponent form, any other format (and a General number that
  // fits in no form) as many "#" as the column holds, at least one.
  TdxSpreadSheetTextService& service = TdxSpreadSheetTextService::Current();
  const TdxSpreadSheetFormatHandle* format = FStyle->Handle()->DataFormat();
  const TdxSpreadSheetCellDataType type = ACell->GetActualDataType();
  // No format handle, format id 0 and the code "general" in any mix of ASCII case all mean
  // General. The length is compared first, so that std::equal does not run past the seven letters
  // of the literal.
  const auto isGeneral = [](const TdxSpreadSheetFormatHandle* AFormat) {
    if (AFormat == nullptr || AFormat->FormatCodeID() == 0) return true;
    const String& code = AFormat->FormatCode();
    return code.size() == 7 && std::equal(code.begin(), code.end(), u"general", [](Char A, Char B) {
             return (A >= u'A' && A <= u'Z' ? static_cast<Char>(A + 32) : A) == B;
           });
  };
  // A date-time value is not among these types, so one that is too wide gets "#" even under the
  // General format.
  const bool general = isGeneral(format) && (type == TdxSpreadSheetCellDataType::cdtFloat ||
                                             type == TdxSpreadSheetCellDataType::cdtInteger ||
                                             type == TdxSpreadSheetCellDataType::cdtCurrency);
  if (general) {
    const platform::FormatSettings& settings = ViewInfo().SpreadSheet().FormatSettings().Data;
    for (const String& text : ShorterGeneralTexts(ACell->AsFloat(), settings)) {
      // FDisplayText holds the last form that did not fit, so a candidate of the same length or
      // longer is skipped without a measure.
      if (text.size() >= FDisplayText.size()) continue;
      FDisplayText = text;
      const TRect measured = service.CalculateTextBounds(ACanvas, *this, R);
      if (measured.Width() <= R.Width()) return measured;
    }
  }
  FDisplayText = u"#";
  TRect measured = service.CalculateTextBounds(ACanvas, *this, R);
  // One "#" is measured and divided into the room: 50 pixels and a sign 8 wide give six signs. The
  // lower limits of 1 rule out a division by zero and keep one sign in a column narrower than
  // that.
  const int32_t one = std::max(1, measured.Width());
  FDisplayText.assign(static_cast<size_t>(std::max(1, R.Width() / one)), u'#');
  return service.CalculateTextBounds(ACanvas, *this, R);
}

// Finds the text to show and its rectangle: font size first, then the measure, then a shorter form
// for a number too wide, then the alignment. ACell must not be null, which CalculateDisplayValue
// ensures. At the end FContentBounds grows to take in the text; CalculateOverflow later cuts it
// back where a neighbour is in the way.
void TdxSpreadSheetTableViewCustomDataCellViewInfo::CalculateTextBounds(const TRect& R,
                                                                        TdxSpreadSheetCell* ACell) {
  FDisplayText = FStyle->ShowCellValue ? ACell->DisplayText() : String();
  const TRect empty{R.Left, R.Top, R.Left, R.Bottom};
  if (FDisplayText.empty()) {
    FTextBounds = empty;
    return;
  }
  TdxSpreadSheetControl* control = ViewInfo().Control();
  // Without a control there is no canvas to measure on, so the cell is laid out as if it had no
  // text.
  if (control == nullptr) {
    FTextBounds = empty;
    return;
  }
  platform::Canvas& canvas = control->ScreenCanvas();
  TdxSpreadSheetTextService& service = TdxSpreadSheetTextService::Current();
  if (FStyle->ShrinkToFit() && !FStyle->WordWrap()) {
    // The size found is kept with the cell and searched again only when the width changes: a
    // wider room keeps a full-size text, a narrower one or a size that was shrunk fits again.
    const int32_t width = R.Width();
    if (ACell->ShrinkToFitCacheContentWidth() != width) {
      int32_t size = ACell->ShrinkToFitCacheFontSize();
      // With size 11 kept for width 80, a change to 100 keeps 11 without a measure, while a change
      // to 60 starts the search again. If that found 8, widening to 70 searches again from 11,
      // because the text may now be larger.
      if (FFontSize != size || width < ACell->ShrinkToFitCacheContentWidth()) {
        // The largest size at which the text fits the width, down to one point.
        while (FFontSize > 1 && service.CalculateTextBounds(canvas, *this, R).Width() > width) --FFontSize;
        size = FFontSize;
      }
      ACell->SetShrinkToFitCache(width, size);
    }
    if (ACell->ShrinkToFitCacheFontSize() > 0) FFontSize = ACell->ShrinkToFitCacheFontSize();
  }
  // Measured only now, since the font takes its size from FFontSize, which shrink to fit may have
  // changed.
  TRect measured = service.CalculateTextBounds(canvas, *this, R);
  // A left-aligned number runs on into empty neighbours as a text does; any other is held to its
  // cell.
  if (FIsNumeric && measured.Width() > R.Width() && FAlignHorz != platform::CanvasTextAlignX::Left &&
      !FStyle->ShrinkToFit() && !IsInMergedArea())
    measured = FitNumber(canvas, R, ACell);
  const int32_t w = measured.Width();
  const int32_t h = measured.Height();
  TRect t = measured;
  switch (FAlignHorz) {
    case platform::CanvasTextAlignX::Left:
      t.Left = R.Left;
      t.Right = R.Left + w;
      break;
    case platform::CanvasTextAlignX::Center:
      // A centred text wider than its room sticks out on both sides: in 3 to 98 a width of 40
      // gives 30 to 70, a width of 140 gives -20 to 120.
      t.Left = (R.Left + R.Right) / 2 - w / 2;
      t.Right = t.Left + w;
      break;
    case platform::CanvasTextAlignX::Right:
      t.Right = R.Right;
      t.Left = R.Right - w;
      break;
    // Justified and distributed texts spread over the whole room, whatever width was measured.
    default:
      t.Left = R.Left;
      t.Right = R.Right;
      break;
  }
  if (FAlignVert == platform::CanvasTextAlignY::Center) {
    t.Top = (R.Top + R.Bottom) / 2 - h / 2;
    // Keeps the first line of a wrapped text in view when the text is taller than the cell.
    if (FMultiline) t.Top = std::max(t.Top, R.Top);
    t.Bottom = t.Top + h;
  }
  // A number never reaches left of its rectangle; its right edge stays, so it does not overflow.
  if (FIsNumeric) t.Left = std::max(t.Left, R.Left);
  // The parts of a merged area show no text of their own; the merged cell's view info draws it
  // once across the area. Leaving here also keeps FContentBounds from growing.
  if (IsInMergedArea()) {
    FTextBounds = empty;
    return;
  }
  FTextBounds = t;
  // Set when the rectangle is narrower than the measured text, as after the left limit for numbers
  // or for a justified text in a narrow cell. DrawContent then has to clip, even though the
  // rectangle itself lies inside the content.
  FTextWiderThanBounds = t.Width() < w;
  // A text that sticks out takes the content bounds with it, and CalculateOverflow starts its walk
  // over the neighbours from these edges.
  FContentBounds.Left = std::min(FContentBounds.Left, t.Left);
  FContentBounds.Right = std::max(FContentBounds.Right, t.Right);
}

// The handler reports through the reference to handled; with no control or no handler the answer
// is false.
bool TdxSpreadSheetTableViewCustomDataCellViewInfo::DoCustomDraw(platform::Canvas& ACanvas) {
  TdxSpreadSheetControl* control = FViewInfo->Control();
  if (control == nullptr || !control->OnCustomDrawTableViewCell) return false;
  bool handled = false;
  control->OnCustomDrawTableViewCell(*control, FViewInfo->TableView(), ACanvas, *this, handled);
  return handled;
}

// Draws the second-stage conditional formatting and then the text, cut to the content bounds
// within the pane. Overflow works through this clip: the text keeps its full rectangle and
// FContentBounds decides how much of it shows.
void TdxSpreadSheetTableViewCustomDataCellViewInfo::DrawContent(platform::Canvas& ACanvas) {
  const bool styleSecond = FStyleViewInfo && FStyleViewInfo->SupportedDrawingStages().Contains(
                                                 TdxSpreadSheetDrawingStage::dsSecond);
  if (!styleSecond && FTextBounds.IsEmpty()) return;
  const TRect r = dxIntersectRect(FContentBounds, FScreenClipRect);
  if (r.IsEmpty() || !dxRectVisible(ACanvas, r)) return;
  // A text inside its rectangle needs no clip of its own (the pane's clip holds): setting and
  // dropping one per cell is most of what a screen of short texts costs.
  if (!styleSecond && !FTextWiderThanBounds && dxIntersectRect(FTextBounds, r) == FTextBounds) {
    TdxSpreadSheetTextService::Current().DrawText(ACanvas, *this, FTextBounds);
    return;
  }
  ACanvas.PushClip();
  // The clip has to be popped on an exception as well, or it would stay in force for whatever is
  // drawn next.
  try {
    ACanvas.IntersectClipRect(dxToRectF(r));
    // Comes before the text, which would otherwise be painted over.
    if (styleSecond) FStyleViewInfo->Draw(ACanvas, TdxSpreadSheetDrawingStage::dsSecond);
    if (!FTextBounds.IsEmpty()) TdxSpreadSheetTextService::Current().DrawText(ACanvas, *this, FTextBounds);
  } catch (...) {
    ACanvas.PopClip();
    throw;
  }
  ACanvas.PopClip();
  // The text's rectangle is not taken out of the clip for later cells: a clip of one hole per
  // painted text makes every later operation clip against a path of hundreds of holes (Qt clips
  // paths, not GDI regions). Text only overflows into empty cells, which draw no text there, and
  // every cell's fill and borders are drawn before any text, so nothing later covers it.
}

// --- TdxSpreadSheetTableViewCellViewInfo --------------------------------------------------------

TdxSpreadSheetTableViewCellViewInfo::TdxSpreadSheetTableViewCellViewInfo(
    TdxSpreadSheetTableViewInfo* AViewInfo)
    : TdxSpreadSheetTableViewCustomDataCellViewInfo(AViewInfo) {
  FSupportedDrawingStages = {TdxSpreadSheetDrawingStage::dsFirst, TdxSpreadSheetDrawingStage::dsSecond};
  FBorderStyle.fill(TBorderStyle::sscbsNone);
  FBorderColor.fill(clNone);
  // Own borders start as "default", meaning nothing was chosen, so that a neighbour's border or
  // the grid line can take the side; the borders to draw start as none.
  FOwnBorderStyle.fill(TBorderStyle::sscbsDefault);
  FOwnBorderColor.fill(clDefault);
}

// Sets the border to be drawn on one side. It is kept apart from the cell's own border, so
// CalculateBorders can settle the sides again without losing what the style asked for.
void TdxSpreadSheetTableViewCellViewInfo::SetBorder(TcxBorder ASide, TdxSpreadSheetCellBorderStyle AStyle,
                                                    TColor AColor) {
  FBorderStyle[static_cast<size_t>(ASide)] = AStyle;
  FBorderColor[static_cast<size_t>(ASide)] = AColor;
  FCalculated = false;
}

void TdxSpreadSheetTableViewCellViewInfo::SetOwnBorders(const TdxSpreadSheetBordersHandle* ABorders) {
  FHasOwnBorders = ABorders != nullptr;
  if (ABorders == nullptr) return;
  // Styles and colours are copied, so the handle itself is not kept.
  FOwnBorderStyle = ABorders->BorderStyle;
  FOwnBorderColor = ABorders->BorderColor;
}

TdxSpreadSheetCellBorderStyle TdxSpreadSheetTableViewCellViewInfo::OwnBorderStyle(TcxBorder ASide) const {
  return FOwnBorderStyle[static_cast<size_t>(ASide)];
}

TColor TdxSpreadSheetTableViewCellViewInfo::OwnBorderColor(TcxBorder ASide) const {
  return FOwnBorderColor[static_cast<size_t>(ASide)];
}

TColor TdxSpreadSheetTableViewCellViewInfo::CommentMarkColor() const {
  const TColor color = ViewInfo().SpreadSheet().OptionsView().CommentMarkColor();
  // TColor holds red in its low byte, so the fallback colour is red.
  return IsColor(color) ? color : 0x0000FF;
}

// Measured from the cell's own bounds, so in a merged area it covers this part only. Bounds of 0,
// 0, 100, 20 with a bottom border 2 wide give 3, 1, 98, 19.
TRect TdxSpreadSheetTableViewCellViewInfo::OwnContentBounds() const {
  return {FBounds.Left + 3, FBounds.Top + 1, FBounds.Right - 2,
          FBounds.Bottom - dxSpreadSheetBorderStyleWidth(BorderStyle(TcxBorder::bBottom)) / 2};
}

// Lets the conditional formatting rules change FStyle, so it must run before CalculateContent
// reads that style. In a merged area the rules are judged at the top-left cell, which gives each
// part the same look.
void TdxSpreadSheetTableViewCellViewInfo::CalculateDisplayStyle() {
  TdxSpreadSheetTableView& view = ViewInfo().TableView();
  TdxSpreadSheetConditionalFormatting& formatting = view.ConditionalFormatting();
  if (formatting.RuleCount() == 0) return;
  if (IsMerged()) {
    const TRect area = FMergedCell->Area();
    formatting.CalculateStyle(*FStyle, area.Top, area.Left, view.GetCell(area.Top, area.Left));
  } else {
    formatting.CalculateStyle(*FStyle, FRow, FColumn, FCell);
  }
}

// Lays out the cell from its bounds, style and bottom border. Those three must be set first,
// because half of the bottom border's width is taken from the content's height.
void TdxSpreadSheetTableViewCellViewInfo::CalculateContent() {
  // FCellBounds spans the whole merged area while FBounds stays this part's own rectangle; the
  // fill uses the latter and the comment mark the former.
  FCellBounds = IsMerged() ? ViewInfo().GetAreaBounds(FRow, FColumn, FBounds, FMergedCell->Area()) : FBounds;
  FContentBounds = {FCellBounds.Left + 3, FCellBounds.Top + 1, FCellBounds.Right - 2,
                    FCellBounds.Bottom - dxSpreadSheetBorderStyleWidth(BorderStyle(TcxBorder::bBottom)) / 2};
  // The parts of a merged area all look at the area's own cell, so they find the same comment and
  // value.
  TdxSpreadSheetCell* shown = IsMerged() ? FMergedCell->Cell() : FCell;
  FComment = nullptr;
  if (shown != nullptr)
    FComment =
        ViewInfo().TableView().Containers().FindCommentContainer(shown->RowIndex(), shown->ColumnIndex());
  CalculateDisplayValue(shown);
  // Needs the text bounds just found. CalculateBorders calls it again, since a set border adds the
  // second stage.
  CalculateDrawingStages();
  FCalculated = false;
}

void TdxSpreadSheetTableViewCellViewInfo::RightToLeftConversion(const TRect& AClientBounds) {
  TdxSpreadSheetTableViewCustomDataCellViewInfo::RightToLeftConversion(AClientBounds);
  FCellBounds = dxMirrorRect(FCellBounds, AClientBounds);
}

// The first stage is needed for the fill and the grid lines. The second is added only for a text,
// second-stage conditional formatting or a set border, so a plain empty cell is left out of it. A
// merged part takes part in it for its borders alone.
void TdxSpreadSheetTableViewCellViewInfo::CalculateDrawingStages() {
  FSupportedDrawingStages = {TdxSpreadSheetDrawingStage::dsFirst};
  if (!IsMerged()) {
    FSupportedDrawingStages += FStyleViewInfo->SupportedDrawingStages();
    if (!FTextBounds.IsEmpty() && !FDisplayText.empty())
      FSupportedDrawingStages.Include(TdxSpreadSheetDrawingStage::dsSecond);
  }
  for (TcxBorder side : dxAllBorders) {
    const TBorderStyle style = BorderStyle(side);
    if (style != TBorderStyle::sscbsNone && style != TBorderStyle::sscbsDefault)
      FSupportedDrawingStages.Include(TdxSpreadSheetDrawingStage::dsSecond);
  }
}

// Settles each side between this cell and the neighbour that shares the edge. Own borders must
// have been set, and this has to run before CalculateOverflow, because it sets the sides anew and
// would bring back lines cleared there.
void TdxSpreadSheetTableViewCellViewInfo::CalculateBorders() {
  TdxSpreadSheetTableViewInfo& layout = ViewInfo();
  const TdxSpreadSheetCellStyleHandle* own = FStyle->Handle();
  for (TcxBorder side : dxAllBorders) {
    if (IsMerged()) {
      const TRect area = FMergedCell->Area();
      // Edges within a merged area have no line: in an area over columns 2 to 4, the cell in
      // column 3 loses its left and right sides, while the one in column 2 keeps its left.
      const bool inside = (side == TcxBorder::bLeft && area.Left != FColumn) ||
                          (side == TcxBorder::bTop && area.Top != FRow) ||
                          (side == TcxBorder::bRight && area.Right != FColumn) ||
                          (side == TcxBorder::bBottom && area.Bottom != FRow);
      if (inside) {
        SetBorder(side, TBorderStyle::sscbsNone, clNone);
        continue;
      }
    }
    // With hidden rows and columns skipped, the edge is shared with the cell that is seen next to
    // this one.
    TdxSpreadSheetCellStyleHandle* neighbour =
        layout.GetCellStyleHandle(FRow, FColumn, /*ASkipHidden=*/true, /*AUseViewInfos=*/true, side);
    TBorderStyle style = OwnBorderStyle(side);
    TColor color = OwnBorderColor(side);
    const TdxSpreadSheetBordersHandle* neighbourBorders =
        neighbour != nullptr ? neighbour->Borders() : nullptr;
    if (neighbourBorders != nullptr) {
      // The shared edge is the neighbour's opposite side: this cell's right border meets the
      // neighbour's left.
      const size_t opposite = static_cast<size_t>(OppositeBorder(side));
      const TBorderStyle neighbourStyle = neighbourBorders->BorderStyle[opposite];
      const int32_t ownWeight = dxSpreadSheetBorderStyleWeight(style);
      const int32_t neighbourWeight = dxSpreadSheetBorderStyleWeight(neighbourStyle);
      // The heavier style wins. At equal weight this cell's border stays unless it has no colour,
      // so a thin line without a colour takes the colour of a thin red one next to it.
      if (neighbourWeight > ownWeight || (neighbourWeight == ownWeight && color == clDefault)) {
        style = neighbourStyle;
        color = neighbourBorders->BorderColor[opposite];
      }
    }
    if (style == TBorderStyle::sscbsDefault) color = clDefault;
    // Filled cells hide the grid lines on all their sides.
    if (style == TBorderStyle::sscbsDefault &&
        (IsColor(FillBackground(own)) || IsColor(FillBackground(neighbour))))
      style = TBorderStyle::sscbsNone;
    // A grid line takes the layout's colour, and a set border without a colour is drawn black.
    if (!IsColor(color)) color = style == TBorderStyle::sscbsDefault ? layout.GridLineColor() : 0;
    // The test for filled cells comes earlier, so only a side that is still a grid line is dropped
    // when the view shows none.
    if (style == TBorderStyle::sscbsDefault && !layout.HasGridLines()) style = TBorderStyle::sscbsNone;
    SetBorder(side, style, color);
  }
  CalculateDrawingStages();
}

// Lets a text wider than its cell run on into empty neighbours, right and left, until a cell with
// text, a merged cell or the end of AFirst to ALast. The cells in that range must have their
// content and borders calculated already: their texts decide where to stop, and the lines the text
// crosses are removed.
void TdxSpreadSheetTableViewCellViewInfo::CalculateOverflow(TdxSpreadSheetCellViewInfoList& ACells,
                                                            int32_t AIndex, int32_t AFirst, int32_t ALast) {
  auto cell = [&ACells](int32_t I) {
    return static_cast<TdxSpreadSheetTableViewCellViewInfo*>(ACells.Items(I));
  };
  TdxSpreadSheetTableViewCellViewInfo* self = cell(AIndex);
  if (self->IsMerged() || self->FTextBounds.IsEmpty()) return;
  // What counts is the shown text: a cell that exists but displays nothing lets the text pass.
  auto blocks = [](TdxSpreadSheetTableViewCellViewInfo* A) {
    return !A->FDisplayText.empty() || A->IsMerged();
  };
  if (self->FBounds.Right - 2 < self->FTextBounds.Right) {
    int32_t limit = self->FContentBounds.Right;
    // Take cells 0-50, 50-100 and 100-150 and a text from 3 to 120 in the first. With both
    // neighbours empty, the walk clears the lines between them and stops at the third cell, as 120
    // is not beyond its content edge 148. If the third cell has text, the limit is 100 - 2 = 98
    // and the text is cut there.
    for (int32_t k = AIndex;; ++k) {
      if (k == ALast) {
        // The text reaches beyond the last cell of the range, so it ends at that cell's content
        // edge and the line there is removed as well.
        limit = cell(k)->FContentBounds.Right;
        cell(k)->ClearBorder(TcxBorder::bRight);
        break;
      }
      TdxSpreadSheetTableViewCellViewInfo* next = cell(k + 1);
      if (blocks(next)) {
        limit = cell(k)->FBounds.Right - 2;
        break;
      }
      next->ClearBorder(TcxBorder::bLeft);
      cell(k)->ClearBorder(TcxBorder::bRight);
      if (!(limit > next->FContentBounds.Right)) break;
    }
    self->FContentBounds.Right = std::min(self->FContentBounds.Right, limit);
  }
  // The same walk to the left, for centred and right-aligned texts. A centred text can need both
  // walks; 3 is the left inset of the content bounds.
  if (self->FTextBounds.Left < self->FBounds.Left + 3) {
    int32_t limit = self->FContentBounds.Left;
    for (int32_t k = AIndex;; --k) {
      if (k == AFirst) {
        limit = cell(k)->FContentBounds.Left;
        cell(k)->ClearBorder(TcxBorder::bLeft);
        break;
      }
      TdxSpreadSheetTableViewCellViewInfo* previous = cell(k - 1);
      if (blocks(previous)) {
        limit = cell(k)->FBounds.Left + 3;
        break;
      }
      previous->ClearBorder(TcxBorder::bRight);
      cell(k)->ClearBorder(TcxBorder::bLeft);
      if (!(limit < previous->FContentBounds.Left)) break;
    }
    self->FContentBounds.Left = std::max(self->FContentBounds.Left, limit);
  }
  // The clip was derived from the old content bounds and has to be worked out again.
  self->FCalculated = false;
}

// Called once for each stage, with FDrawingStage telling which. DrawBorders runs in both and picks
// the sides that belong to the current one; the text comes last, over the borders.
void TdxSpreadSheetTableViewCellViewInfo::DoDraw(platform::Canvas& ACanvas) {
  if (FDrawingStage == TdxSpreadSheetDrawingStage::dsFirst) {
    DrawBackground(ACanvas);
    if (FComment != nullptr) DrawCommentMark(ACanvas);
    if (!IsMerged()) FStyleViewInfo->Draw(ACanvas, TdxSpreadSheetDrawingStage::dsFirst);
  }
  DrawBorders(ACanvas);
  if (FDrawingStage == TdxSpreadSheetDrawingStage::dsSecond && !IsMerged()) DrawContent(ACanvas);
}

void TdxSpreadSheetTableViewCellViewInfo::DrawBackground(platform::Canvas& ACanvas) {
  const TdxSpreadSheetBrushHandle* brush = FStyle->Handle()->Brush();
  // Each part of a merged area fills only its own rectangle, and without a brush the fill is solid
  // in FBackgroundColor.
  dxSpreadSheetFillRectWithPattern(ACanvas, FBounds, FBackgroundColor,
                                   brush != nullptr ? brush->Style : TdxSpreadSheetCellFillStyle::sscfsSolid,
                                   FForegroundColor);
}

void TdxSpreadSheetTableViewCellViewInfo::DrawCommentMark(platform::Canvas& ACanvas) {
  // A right triangle with 4-pixel legs in the top-right corner (top-left in a mirrored sheet),
  // pixel rows drawn one by one so that its edges stay crisp.
  const uint32_t color = dxSpreadSheetColorToArgb(CommentMarkColor());
  // In a merged area the mark belongs to the corner of the whole area, not of the single part.
  const TRect& r = FCellBounds;
  const bool mirrored = ViewInfo().IsRightToLeftLayout();
  // With the right edge at 100 the rows run from 95, 96, 97 and 98 to 99, so they are 4, 3, 2 and
  // 1 pixels wide. Mirrored, they start at the left edge plus 1 and shrink from the right.
  for (int32_t i = 0; i < 4; ++i) {
    if (mirrored)
      ACanvas.FillRectangle(color, {r.Left + 1, r.Top + 1 + i, r.Left + 5 - i, r.Top + 2 + i});
    else
      ACanvas.FillRectangle(color, {r.Right - 5 + i, r.Top + 1 + i, r.Right - 1, r.Top + 2 + i});
  }
}

void TdxSpreadSheetTableViewCellViewInfo::DrawBorders(platform::Canvas& ACanvas) {
  TdxSpreadSheetUnscaledDrawing unscaled(ACanvas, FBounds);
  const bool mirrored = ViewInfo().IsRightToLeftLayout();
  for (TcxBorder side : dxAllBorders) {
    const TBorderStyle style = BorderStyle(side);
    if (style == TBorderStyle::sscbsNone) continue;
    const bool isDefault = style == TBorderStyle::sscbsDefault;
    // Grid lines belong to the first stage and set borders to the second, so that a neighbour's
    // fill does not cover a set border.
    if (isDefault != (FDrawingStage == TdxSpreadSheetDrawingStage::dsFirst)) continue;
    dxSpreadSheetDrawCellBorder(ACanvas, unscaled.Rect(), BorderColor(side), FBorderStyle, side,
                                FBackgroundColor, mirrored);
  }
}

bool TdxSpreadSheetTableViewCellViewInfo::InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) {
  Calculate();
  // Tests the cell's own rectangle within the pane, not its content: a click on a text that has
  // run into the next cell hits that next cell.
  if (!dxPointInRect(dxIntersectRect(FBounds, FScreenClipRect), AHitTest.ActualHitPoint())) {
    AHitTest.SetHitCode(dxSpreadSheetHitCode::HitAtCell, false);
    return false;
  }
  AHitTest.SetHitObject(this);
  AHitTest.SetHitCode(dxSpreadSheetHitCode::HitAtCell, true);
  // Written in both cases, so an earlier answer in the same hit test object does not linger.
  AHitTest.SetHitCode(dxSpreadSheetHitCode::HitAtHyperlink,
                      ViewInfo().TableView().Hyperlinks().FindItem(FRow, FColumn) != nullptr);
  return true;
}

// --- TdxSpreadSheetTableViewMergedCellViewInfo --------------------------------------------------

TdxSpreadSheetTableViewMergedCellViewInfo::TdxSpreadSheetTableViewMergedCellViewInfo(
    TdxSpreadSheetTableViewInfo* AViewInfo, TdxSpreadSheetMergedCell* A)
    : TdxSpreadSheetTableViewCustomDataCellViewInfo(AViewInfo), FMergedCell(A) {}

TRect TdxSpreadSheetTableViewMergedCellViewInfo::Area() const { return FMergedCell->Area(); }

void TdxSpreadSheetTableViewMergedCellViewInfo::CalculateDisplayStyle() {
  TdxSpreadSheetTableView& view = ViewInfo().TableView();
  if (view.ConditionalFormatting().RuleCount() == 0) return;
  const TRect area = Area();
  // Uses the area's top-left position, as the parts do, so the text's style agrees with the fill
  // they draw.
  view.ConditionalFormatting().CalculateStyle(*FStyle, area.Top, area.Left, FCell);
}

void TdxSpreadSheetTableViewMergedCellViewInfo::CalculateContent() {
  // No border width is taken off the bottom here, unlike in the single cells, whose parts of the
  // area draw the borders.
  FContentBounds = {FBounds.Left + 3, FBounds.Top + 1, FBounds.Right - 2, FBounds.Bottom};
  CalculateDisplayValue(FCell);
  FSupportedDrawingStages = FStyleViewInfo->SupportedDrawingStages();
  // The text belongs to the second stage whatever the conditional formatting needs.
  FSupportedDrawingStages.Include(TdxSpreadSheetDrawingStage::dsSecond);
  FCalculated = false;
}

// The text gets the whole room without being measured, and the canvas aligns and wraps it there.
// FContentBounds stays as it is, so a merged cell's text does not overflow into neighbours.
void TdxSpreadSheetTableViewMergedCellViewInfo::CalculateTextBounds(const TRect& R,
                                                                    TdxSpreadSheetCell* ACell) {
  FDisplayText = FStyle->ShowCellValue ? ACell->DisplayText() : String();
  FTextBounds = FDisplayText.empty() ? TRect{R.Left, R.Top, R.Left, R.Bottom} : R;
}

// Draws no fill and no borders; the parts beneath have drawn those for themselves.
void TdxSpreadSheetTableViewMergedCellViewInfo::DoDraw(platform::Canvas& ACanvas) {
  if (FDrawingStage == TdxSpreadSheetDrawingStage::dsFirst)
    FStyleViewInfo->Draw(ACanvas, TdxSpreadSheetDrawingStage::dsFirst);
  else
    DrawContent(ACanvas);
}

// --- Selection -----------------------------------------------------------------------------------

bool TdxSpreadSheetTableViewSelectionFrameViewInfo::CanDraw(platform::Canvas& ACanvas,
                                                            TdxSpreadSheetDrawingStage AStage) {
  return TdxSpreadSheetCellViewInfo::CanDraw(ACanvas, AStage) && ViewInfo().CanDrawCellSelection();
}

void TdxSpreadSheetTableViewSelectionFrameViewInfo::DoDraw(platform::Canvas& ACanvas) {
  const TdxSpreadSheetViewParams& selection = ViewInfo().SelectionParams();
  const TdxSpreadSheetViewParams& content = ViewInfo().ContentParams();
  ACanvas.PushClip();
  try {
    TdxSpreadSheetSelectionHelper::Draw(
        ACanvas, FBounds, {FCorner},
        {TdxSpreadSheetSelectionElement::ssseFrame, TdxSpreadSheetSelectionElement::ssseCorners},
        selection.Color, IsColor(content.Color) ? content.Color : dxSpreadSheetWindowColor,
        ViewInfo().IsRightToLeftLayout());
  } catch (...) {
    ACanvas.PopClip();
    throw;
  }
  ACanvas.PopClip();
}

bool TdxSpreadSheetTableViewSelectionFrameViewInfo::InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) {
  Calculate();
  // Only the frame counts, so a point inside the selection falls through to the cells.
  if (!ViewInfo().CanDrawCellSelection() ||
      !TdxSpreadSheetSelectionHelper::IsInFrame(FBounds, AHitTest.ActualHitPoint()))
    return false;
  AHitTest.SetHitObject(this);
  const TRect corner = TdxSpreadSheetSelectionHelper::GetCornerBounds(FBounds, FCorner);
  const TPoint c{(corner.Left + corner.Right) / 2, (corner.Top + corner.Bottom) / 2};
  // The handle is caught within 4 pixels around its centre: a centre at 100, 50 gives 96 to 104 by
  // 46 to 54. The data is 1 on the handle and 0 on the rest of the frame.
  AHitTest.SetHitObjectData(
      dxPointInRect({c.X - 4, c.Y - 4, c.X + 4, c.Y + 4}, AHitTest.ActualHitPoint()) ? 1 : 0);
  AHitTest.SetHitCode(dxSpreadSheetHitCode::HitAtSelectionFrame, true);
  return true;
}

TdxSpreadSheetTableViewSelectionViewInfo::TdxSpreadSheetTableViewSelectionViewInfo(
    TdxSpreadSheetTableViewInfo* AViewInfo)
    : FViewInfo(AViewInfo), FFrameViewInfo(AViewInfo) {}

TdxSpreadSheetTableViewSelectionFrameViewInfo::TdxSpreadSheetTableViewSelectionFrameViewInfo(
    TdxSpreadSheetTableViewInfo* AViewInfo)
    : TdxSpreadSheetTableViewCustomCellViewInfo(AViewInfo) {
  // Drawn over the cells' texts, once their clip is restored.
  FSupportedDrawingStages = {TdxSpreadSheetDrawingStage::dsSecond};
}

// Covers the frame with a margin of 3 pixels and the fills; valid only after Calculate. Draw uses
// it to limit the tinted region.
TRect TdxSpreadSheetTableViewSelectionViewInfo::BoundsRect() {
  TRect r = dxInflateRect(FFrameViewInfo.Bounds(), 3);
  for (const TRect& area : FFillAreas) r = dxUnionRect(r, area);
  return r;
}

void TdxSpreadSheetTableViewSelectionViewInfo::Calculate() {
  TdxSpreadSheetTableView& view = FViewInfo->TableView();
  const TdxSpreadSheetTableViewSelection& selection = view.Selection();
  const TColor color = FViewInfo->SelectionParams().Color;
  // Replaces the alpha byte by 127, about half, so that the cells show through the tint.
  FFillColor = (dxSpreadSheetColorToArgb(color) & 0x00FFFFFFu) | (127u << 24);
  const TRect focused = view.MergedCells().ExpandArea(selection.FocusedColumn(), selection.FocusedRow());
  // One area is framed as a whole. With several, only the focused cell, widened to its merged
  // area, gets the frame, while all the areas are tinted.
  const TRect frameArea = selection.Count() <= 1 ? selection.Area() : focused;
  // The fills cover the cells, which lie one pixel before the areas' grid lines: to the left, or
  // in a mirrored sheet to the right. The fill handle is at the frame's bottom outer corner.
  const bool mirrored = FViewInfo->IsRightToLeftLayout();
  const int32_t dx = mirrored ? 1 : -1;
  FFocusedCellBounds = dxOffsetRect(FViewInfo->GetAreaBounds(focused), dx, -1);
  FFrameViewInfo.SetCorner(mirrored ? TdxCorner::coBottomLeft : TdxCorner::coBottomRight);
  FFrameViewInfo.SetBounds(FViewInfo->GetAreaBounds(frameArea), FViewInfo->Bounds());
  FFrameViewInfo.Recalculate();
  FFillAreas.clear();
  for (int32_t i = 0; i < selection.Count(); ++i)
    FFillAreas.push_back(dxOffsetRect(FViewInfo->GetAreaBounds(selection.Items(i)), dx, -1));
}

void TdxSpreadSheetTableViewSelectionViewInfo::Draw(platform::Canvas& ACanvas,
                                                    TdxSpreadSheetDrawingStage AStage) {
  if (AStage == TdxSpreadSheetDrawingStage::dsFirst && !FFillAreas.empty()) {
    const TRectF clip = ACanvas.RectangularClipBounds();
    // The casts cut off fractions, so 1 is added on the far sides: a clip ending at 99.5 gives 100
    // and the last, partly covered pixel is kept.
    const TRect d =
        dxIntersectRect({static_cast<int32_t>(clip.Left), static_cast<int32_t>(clip.Top),
                         static_cast<int32_t>(clip.Right + 1), static_cast<int32_t>(clip.Bottom + 1)},
                        BoundsRect());
    if (!d.IsEmpty()) {
      ACanvas.PushClip();
      try {
        // The focused cell stays untinted, so that it stands out within the selection.
        ACanvas.ExcludeClipRect(dxToRectF(FFocusedCellBounds));
        // Overlapping areas are tinted once: each filled area leaves the clip.
        for (const TRect& area : FFillAreas) {
          const TRect r = dxIntersectRect(area, d);
          if (r.IsEmpty()) continue;
          ACanvas.FillRectangle(FFillColor, r);
          ACanvas.ExcludeClipRect(dxToRectF(r));
        }
      } catch (...) {
        ACanvas.PopClip();
        throw;
      }
      ACanvas.PopClip();
    }
  }
  // Called in both stages; the frame itself supports only the second, so it lies over the tint.
  FFrameViewInfo.Draw(ACanvas, AStage);
}

// --- Best fit ----------------------------------------------------------------------------------

namespace {

// The height a one-line text takes in a font with a bottom border of a width does not depend on
// the text: measured once per look, so that fitting the rows of a large sheet costs a lookup a row.
struct TdxOneLineHeightKey {
  String FontName;
  int32_t FontSize = 0;
  uint8_t FontStyle = 0;
  int32_t BottomBorder = 0;
  bool operator==(const TdxOneLineHeightKey&) const = default;
};

// Combines the same four fields that equality compares, as the map needs equal keys to hash alike.
struct TdxOneLineHeightKeyHash {
  size_t operator()(const TdxOneLineHeightKey& AKey) const {
    size_t hash =
        std::hash<std::u16string_view>()(std::u16string_view(AKey.FontName.data(), AKey.FontName.size()));
    hash = hash * 31 + static_cast<size_t>(AKey.FontSize);
    hash = hash * 31 + AKey.FontStyle;
    return hash * 31 + static_cast<size_t>(AKey.BottomBorder);
  }
};

// The heights found by the text service in use (another service may measure otherwise).
std::unordered_map<TdxOneLineHeightKey, int32_t, TdxOneLineHeightKeyHash>& OneLineHeights(
    const TdxSpreadSheetTextService& AService) {
  // One map serves all sheets, so the key has to carry everything the height depends on.
  static std::unordered_map<TdxOneLineHeightKey, int32_t, TdxOneLineHeightKeyHash> heights;
  static const TdxSpreadSheetTextService* measuredBy = nullptr;
  if (measuredBy != &AService) {
    heights.clear();
    measuredBy = &AService;
  }
  return heights;
}

// An empty text passes too, so callers test for that separately.
bool IsOneLineText(const String& AText) {
  return std::none_of(AText.begin(), AText.end(), [](Char A) { return A == u'\n' || A == u'\r'; });
}

}  // namespace

// Returns the pixels the cell needs in its row (AHeight) or column, borders and insets included.
// Zero means the cell makes no demand: it is empty, displays nothing, or belongs to a merge that
// does not count.
int32_t dxSpreadSheetMeasureCellForBestFit(TdxSpreadSheetTableView& ASheet, TdxSpreadSheetCell* ACell,
                                           bool AHeight) {
  auto* viewInfo = dynamic_cast<TdxSpreadSheetTableViewInfo*>(&ASheet.ViewInfo());
  if (ACell == nullptr || viewInfo == nullptr || viewInfo->Control() == nullptr) return 0;
  const int32_t row = ACell->RowIndex();
  const int32_t column = ACell->ColumnIndex();
  // A merged area is measured from its first cell, and only across the one row or column it
  // spans.
  int32_t room = ASheet.Columns().GetItemSize(column);
  if (TdxSpreadSheetMergedCell* merged = ASheet.MergedCells().FindCell(row, column)) {
    const TRect& area = merged->Area();
    // Only the top-left cell speaks for a merged area. An area over three columns in one row
    // counts for that row's height, with the three widths as its room, but not for the width of a
    // column.
    if (area.Top != row || area.Left != column) return 0;
    if (AHeight ? area.Bottom != area.Top : area.Right != area.Left) return 0;
    room = ASheet.Columns().GetDistance(area.Left, area.Right);
  }
  TdxSpreadSheetCellStyleHandle* style = ASheet.GetCellStyleHandle(row, column, ACell);
  TdxSpreadSheetTextService& service = TdxSpreadSheetTextService::Current();
  using V = TdxSpreadSheetDataAlignVert;
  const V alignVert = style->AlignVert();
  // True only when neither the text nor the column width can change the height; wrapping,
  // shrinking, spreading, rules and formatted text each rule that out.
  const bool oneLine = !style->States().Contains(TdxSpreadSheetCellState::csWordWrap) &&
                       !style->States().Contains(TdxSpreadSheetCellState::csShrinkToFit) &&
                       alignVert != V::ssavJustify && alignVert != V::ssavDistributed &&
                       ASheet.ConditionalFormatting().RuleCount() == 0 &&
                       !service.IsFormattedTextValue(ACell);
  const TdxSpreadSheetCellBorderStyle bottomBorder =
      style->Borders() != nullptr ? style->Borders()->BorderStyle[static_cast<size_t>(TcxBorder::bBottom)]
                                  : TdxSpreadSheetCellBorderStyle::sscbsDefault;
  TdxOneLineHeightKey key;
  if (AHeight && oneLine && style->Font() != nullptr) {
    if (ACell->IsEmpty()) return 0;
    const TdxSpreadSheetFontHandle& font = *style->Font();
    key.FontName = font.Name;
    key.FontSize = font.Size;
    key.FontStyle = static_cast<uint8_t>((font.Style.Contains(TFontStyle::fsBold) ? 1 : 0) |
                                         (font.Style.Contains(TFontStyle::fsItalic) ? 2 : 0) |
                                         (font.Style.Contains(TFontStyle::fsUnderline) ? 4 : 0) |
                                         (font.Style.Contains(TFontStyle::fsStrikeOut) ? 8 : 0));
    key.BottomBorder = dxSpreadSheetBorderStyleWidth(bottomBorder);
    // The text is fetched only after a hit, to make sure it is neither empty nor broken into
    // lines. On a miss the full layout below finds the height and stores it.
    const auto found = OneLineHeights(service).find(key);
    if (found != OneLineHeights(service).end()) {
      const String text = ACell->DisplayText();
      if (text.empty()) return 0;
      if (IsOneLineText(text)) return found->second;
    }
  }
  // The cell laid out as the grid lays it out: in its column's width for a height (a wrapped text
  // breaks there), on one unbounded line for a width.
  TdxSpreadSheetTableViewCellViewInfo info(viewInfo);
  info.SetRow(row);
  info.SetColumn(column);
  info.SetCell(ACell);
  info.SetOwnBorders(style->Borders());
  // CalculateContent takes half of this border's width off the content, so it has to be set first;
  // the colour has no effect on a measure.
  info.SetBorder(TcxBorder::bBottom, bottomBorder, clNone);
  info.SetStyleHandle(style);
  constexpr int32_t unbounded = 1 << 20;
  // The insets take 3 pixels on the left and 2 on the right, so a width of at least 6 leaves one
  // pixel for the text even in a hidden or very narrow column.
  info.SetBounds({0, 0, AHeight ? std::max(room, 6) : unbounded, unbounded});
  info.CalculateDisplayStyle();
  info.CalculateContent();
  if (info.DisplayText().empty()) return 0;
  const TRect& content = info.ContentBounds();
  if (AHeight) {
    // The insets are read back from the layout: a text 15 high with a bottom border 2 wide needs
    // 15 + 1 above + 1 below = 17.
    const int32_t height = info.TextBounds().Height() + content.Top + (unbounded - content.Bottom);
    if (oneLine && style->Font() != nullptr && IsOneLineText(info.DisplayText()))
      OneLineHeights(service)[key] = height;
    return height;
  }
  // The laid-out bounds do not serve for a width, because a justified or distributed text takes
  // the whole unbounded room. Measured anew, a text 40 wide with no indent needs 40 + 3 + 2 = 45.
  const TRect measured =
      service.CalculateTextBounds(viewInfo->Control()->ScreenCanvas(), info, {0, 0, unbounded, unbounded});
  return measured.Width() + style->AlignHorzIndent() + content.Left + (unbounded - content.Right);
}
