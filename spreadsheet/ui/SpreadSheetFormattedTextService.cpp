#include "spreadsheet/ui/SpreadSheetFormattedTextService.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

using Props = platform::FormattedTextCharacterProperties;

// A workbook colour (red in the low byte) as ARGB; the automatic colour is 0.
uint32_t ToArgb(TColor AColor) {
  if (AColor == clDefault || AColor == clNone || (static_cast<uint32_t>(AColor) & 0xFF000000u) != 0) return 0;
  const auto c = static_cast<uint32_t>(AColor);
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

TColor FromArgb(uint32_t AColor) {
  if ((AColor >> 24) == 0) return clDefault;
  return static_cast<TColor>(((AColor & 0xFF) << 16) | (AColor & 0xFF00) | ((AColor >> 16) & 0xFF));
}

TdxSpreadSheetFontHandle* CellFont(TdxSpreadSheetCell& ACell) {
  TdxSpreadSheetCellStyleHandle* style = ACell.StyleHandle();
  return style != nullptr ? style->Font() : nullptr;
}

TdxSpreadSheetFormattedSharedStringCache* RenderCache(TdxSpreadSheetCell& ACell) {
  TdxSpreadSheetTableView* view = ACell.View();
  TdxCustomSpreadSheet* book = view != nullptr ? view->SpreadSheet() : nullptr;
  return book != nullptr ? &book->FormattedSharedStringCache() : nullptr;
}

TdxSpreadSheetSharedStringTable* StringTable(TdxSpreadSheetCell& ACell) {
  TdxSpreadSheetTableView* view = ACell.View();
  return view != nullptr ? &view->GetStringTable() : nullptr;
}

class TFormattedTextRender : public TdxSpreadSheetFormattedSharedStringRender {
 public:
  platform::FormattedText Text;
};

}  // namespace

// --- TdxSpreadSheetFormattedText -----------------------------------------------------------------

Props TdxSpreadSheetFormattedText::PropertiesOf(const TdxSpreadSheetFontHandle& AFont) {
  Props result;
  result.FontName = AFont.Name;
  result.FontSize = AFont.Size;
  result.Bold = AFont.Style.Contains(TFontStyle::fsBold);
  result.Italic = AFont.Style.Contains(TFontStyle::fsItalic);
  result.Underline = AFont.Style.Contains(TFontStyle::fsUnderline);
  result.StrikeOut = AFont.Style.Contains(TFontStyle::fsStrikeOut);
  result.Color = ToArgb(AFont.Color);
  switch (AFont.Script) {
    case TdxSpreadSheetFontScript::fsSuperscript:
      result.Script = platform::FormattedTextScript::Superscript;
      break;
    case TdxSpreadSheetFontScript::fsSubscript:
      result.Script = platform::FormattedTextScript::Subscript;
      break;
    default:
      result.Script = platform::FormattedTextScript::Normal;
      break;
  }
  return result;
}

void TdxSpreadSheetFormattedText::ToFormattedText(platform::FormattedText& AText,
                                                  const TdxSpreadSheetFormattedSharedString& AString,
                                                  const TdxSpreadSheetFontHandle& ADefaultFont) {
  AText.Text = AString.Value();
  AText.Runs.clear();
  const Props defaults = PropertiesOf(ADefaultFont);
  const TdxSpreadSheetFormattedSharedStringRuns& runs = AString.Runs();
  const auto length = static_cast<int32_t>(AText.Text.size());
  for (int32_t i = 0; i < runs.Count(); ++i) {
    const TdxSpreadSheetFormattedSharedStringRun& run = runs.Items(i);
    const int32_t start = std::clamp(run.StartIndex() - 1, 0, length);
    const int32_t end =
        i + 1 < runs.Count() ? std::clamp(runs.Items(i + 1).StartIndex() - 1, start, length) : length;
    const Props properties = run.FontHandle() != nullptr ? PropertiesOf(*run.FontHandle()) : defaults;
    AText.Runs.push_back({start, end - start, properties});
  }
  AText.Normalize(defaults);
}

TdxSpreadSheetFontHandle* TdxSpreadSheetFormattedText::CreateFontHandle(const Props& AProperties,
                                                                        TdxSpreadSheetFonts& AFontTable) {
  std::unique_ptr<TdxSpreadSheetFontHandle> handle(AFontTable.CreateFont());
  handle->Name = AProperties.FontName;
  handle->Size = std::max(1, static_cast<int32_t>(std::lround(AProperties.FontSize)));
  handle->Color = FromArgb(AProperties.Color);
  TFontStyles style;
  if (AProperties.Bold) style.Include(TFontStyle::fsBold);
  if (AProperties.Italic) style.Include(TFontStyle::fsItalic);
  if (AProperties.Underline) style.Include(TFontStyle::fsUnderline);
  if (AProperties.StrikeOut) style.Include(TFontStyle::fsStrikeOut);
  handle->Style = style;
  switch (AProperties.Script) {
    case platform::FormattedTextScript::Superscript:
      handle->Script = TdxSpreadSheetFontScript::fsSuperscript;
      break;
    case platform::FormattedTextScript::Subscript:
      handle->Script = TdxSpreadSheetFontScript::fsSubscript;
      break;
    default:
      handle->Script = TdxSpreadSheetFontScript::fsNone;
      break;
  }
  return AFontTable.AddFont(handle.release());
}

std::unique_ptr<TdxSpreadSheetFormattedSharedString> TdxSpreadSheetFormattedText::FromFormattedText(
    const platform::FormattedText& AText, const TdxSpreadSheetFontHandle& ADefaultFont,
    TdxSpreadSheetFonts& AFontTable) {
  platform::FormattedText text = AText;
  text.Normalize(PropertiesOf(ADefaultFont));
  std::unique_ptr<TdxSpreadSheetFormattedSharedString> result(
      TdxSpreadSheetFormattedSharedString::CreateObject(text.Text));
  for (const platform::FormattedTextRun& run : text.Runs) {
    TdxSpreadSheetFontHandle* font = CreateFontHandle(run.Properties, AFontTable);
    TdxSpreadSheetFormattedSharedStringRuns& runs = result->Runs();
    if (runs.Count() > 0 && runs.Items(runs.Count() - 1).StartIndex() == run.Start + 1)
      runs.Items(runs.Count() - 1).SetFontHandle(font);
    else
      runs.Add(run.Start + 1, font);
  }
  return result;
}

bool TdxSpreadSheetFormattedText::IsRtf(const String& AValue) { return AValue.starts_with(u"{\\rtf"); }

bool TdxSpreadSheetFormattedText::IsFormatted(const TdxSpreadSheetFormattedSharedString& AString) {
  const TdxSpreadSheetFormattedSharedStringRuns& runs = AString.Runs();
  return runs.Count() > 1 || (runs.Count() == 1 && runs.Items(0).StartIndex() > 1);
}

bool TdxSpreadSheetFormattedText::FromRtf(const String& AValue, const TdxSpreadSheetFontHandle& ADefaultFont,
                                          platform::FormattedText& AText) {
  if (!IsRtf(AValue)) return false;
  const std::string bytes = platform::ToUtf8(AValue);
  TdxDocumentModel model;
  try {
    platform::MemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    LoadDocumentRtfContent(model, stream);
  } catch (...) {
    return false;
  }
  platform::FormattedText result;
  const Props defaults = PropertiesOf(ADefaultFont);
  const TdxSimplePieceTable& table = *model.MainPieceTable();
  for (int32_t i = 0; i < table.Runs()->Count(); ++i) {
    TdxTextRunBase* run = table.Runs()->GetItem(i);
    String text;
    if (dynamic_cast<TdxParagraphRun*>(run) != nullptr)
      text = u"\n";
    else if (dynamic_cast<TdxTextRun*>(run) != nullptr)
      text = table.GetRunText(i);
    if (text.empty()) continue;
    const TdxCharacterFormattingInfo& info = run->MergedCharacterFormatting();
    Props properties = defaults;
    if (!info.FontName().empty()) properties.FontName = info.FontName();
    if (info.DoubleFontSize() > 0) properties.FontSize = info.DoubleFontSize() / 2.0;
    properties.Bold = info.FontBold();
    properties.Italic = info.FontItalic();
    properties.Underline = info.FontUnderlineType() != TdxRichEditUnderlineType::None;
    properties.StrikeOut = info.FontStrikeoutType() != TdxRichEditStrikeoutType::None;
    properties.Color = info.ForeColor();
    switch (info.Script()) {
      case TdxCharacterFormattingScript::Superscript:
        properties.Script = platform::FormattedTextScript::Superscript;
        break;
      case TdxCharacterFormattingScript::Subscript:
        properties.Script = platform::FormattedTextScript::Subscript;
        break;
      default:
        properties.Script = platform::FormattedTextScript::Normal;
        break;
    }
    result.Runs.push_back(
        {static_cast<int32_t>(result.Text.size()), static_cast<int32_t>(text.size()), properties});
    result.Text += text;
  }
  // The document's last paragraph mark ends the text; it is no line of its own.
  if (!result.Text.empty() && result.Text.back() == u'\n') {
    result.Text.pop_back();
    if (--result.Runs.back().Length == 0) result.Runs.pop_back();
  }
  result.Normalize(defaults);
  AText = std::move(result);
  return true;
}

std::string TdxSpreadSheetFormattedText::ToRtf(const platform::FormattedText& AText) {
  TdxDocumentModel model;
  auto* table = static_cast<TdxPieceTable*>(model.MainPieceTable());
  const String& text = AText.Text;
  size_t position = 0;
  while (position <= text.size()) {
    size_t end = text.find(u'\n', position);
    if (end == String::npos) end = text.size();
    if (end > position)
      table->InsertText(static_cast<int32_t>(position), text.substr(position, end - position));
    if (end == text.size()) break;
    table->InsertParagraph(static_cast<int32_t>(end));
    position = end + 1;
  }
  for (const platform::FormattedTextRun& run : AText.Runs) {
    if (run.Length <= 0) continue;
    const Props& p = run.Properties;
    TdxRunFontNamePropertyModifier name(p.FontName);
    TdxRunFontSizePropertyModifier size(static_cast<float>(p.FontSize));
    TdxRunFontBoldModifier bold(p.Bold);
    TdxRunFontItalicModifier italic(p.Italic);
    TdxRunFontUnderlineTypeModifier underline(p.Underline ? TdxRichEditUnderlineType::Single
                                                          : TdxRichEditUnderlineType::None);
    TdxRunFontStrikeoutTypeModifier strikeOut(p.StrikeOut ? TdxRichEditStrikeoutType::Single
                                                          : TdxRichEditStrikeoutType::None);
    TdxRunForeColorModifier color(p.Color);
    TdxRunScriptModifier script(
        p.Script == platform::FormattedTextScript::Superscript ? TdxCharacterFormattingScript::Superscript
        : p.Script == platform::FormattedTextScript::Subscript ? TdxCharacterFormattingScript::Subscript
                                                               : TdxCharacterFormattingScript::Normal);
    for (TdxRunPropertyModifierBase* modifier : std::vector<TdxRunPropertyModifierBase*>{
             &name, &size, &bold, &italic, &underline, &strikeOut, &color, &script})
      table->ApplyCharacterFormatting(run.Start, run.Length, *modifier);
  }
  return TdxRtfExporter(&model, nullptr).ExportToBytes();
}

// --- TdxSpreadSheetFormattedTextService ----------------------------------------------------------

bool TdxSpreadSheetFormattedTextService::IsFormattedTextValue(TdxSpreadSheetCell* ACell) {
  return ACell != nullptr && ACell->DataType() == TdxSpreadSheetCellDataType::cdtString &&
         dynamic_cast<TdxSpreadSheetFormattedSharedString*>(ACell->AsSharedString()) != nullptr;
}

const platform::FormattedText* TdxSpreadSheetFormattedTextService::Render(TdxSpreadSheetCell* ACell) {
  if (!IsFormattedTextValue(ACell)) return nullptr;
  TdxSpreadSheetFontHandle* font = CellFont(*ACell);
  if (font == nullptr) return nullptr;
  auto* string = static_cast<TdxSpreadSheetFormattedSharedString*>(ACell->AsSharedString());
  TdxSpreadSheetFormattedSharedStringCache* cache = RenderCache(*ACell);
  if (cache == nullptr) {
    FUncached = std::make_unique<platform::FormattedText>();
    TdxSpreadSheetFormattedText::ToFormattedText(*FUncached, *string, *font);
    return FUncached.get();
  }
  TdxSpreadSheetFormattedSharedStringRender* render = nullptr;
  if (!cache->TryGetRender(string, font, render)) {
    auto created = std::make_unique<TFormattedTextRender>();
    TdxSpreadSheetFormattedText::ToFormattedText(created->Text, *string, *font);
    cache->AddRender(string, font, std::move(created));
    cache->TryGetRender(string, font, render);
  }
  return render != nullptr ? &static_cast<TFormattedTextRender*>(render)->Text : nullptr;
}

TRect TdxSpreadSheetFormattedTextService::PlaceTextBounds(const TRect& ARect, const TSize& ATextSize,
                                                          platform::CanvasTextAlignY AAlignVert) {
  TRect result{ARect.Left, ARect.Top, ARect.Left + ATextSize.cx, ARect.Top + ATextSize.cy};
  const int32_t free = ARect.Height() - ATextSize.cy;
  int32_t shift = 0;
  if (AAlignVert == platform::CanvasTextAlignY::Bottom)
    shift = free;
  else if (AAlignVert == platform::CanvasTextAlignY::Center)
    shift = free / 2;
  result.Top += shift;
  result.Bottom += shift;
  return result;
}

TRect TdxSpreadSheetFormattedTextService::CalculateTextBounds(
    platform::Canvas& ACanvas, const TdxSpreadSheetTableViewCustomDataCellViewInfo& A, const TRect& ARect) {
  const platform::FormattedText* text = Render(A.Cell());
  if (text == nullptr) return TdxSpreadSheetTextService::CalculateTextBounds(ACanvas, A, ARect);
  const bool wrap = A.Style() != nullptr && A.Style()->WordWrap();
  return PlaceTextBounds(ARect, text->Measure(ARect.Width(), wrap), A.AlignVert());
}

void TdxSpreadSheetFormattedTextService::DrawText(platform::Canvas& ACanvas,
                                                  const TdxSpreadSheetTableViewCustomDataCellViewInfo& A,
                                                  const TRect& ARect) {
  const platform::FormattedText* text = Render(A.Cell());
  if (text == nullptr) {
    TdxSpreadSheetTextService::DrawText(ACanvas, A, ARect);
    return;
  }
  text->Draw(ACanvas, ARect, A.Style() != nullptr && A.Style()->WordWrap());
}

TSize TdxSpreadSheetFormattedTextService::CalculateSize(TdxSpreadSheetCell* ACell, int32_t AWidth) {
  const platform::FormattedText* text = Render(ACell);
  if (text == nullptr) return {0, 0};
  return text->Measure(AWidth, ACell->Style().WordWrap());
}

bool TdxSpreadSheetFormattedTextService::GetAsRTF(TdxSpreadSheetCell* ACell, std::string& AValue) {
  const platform::FormattedText* text = Render(ACell);
  if (text == nullptr) return false;
  AValue = TdxSpreadSheetFormattedText::ToRtf(*text);
  return true;
}

bool TdxSpreadSheetFormattedTextService::SetAsRTF(TdxSpreadSheetCell* ACell, const String& AValue,
                                                  bool AForced) {
  if (ACell == nullptr || !TdxSpreadSheetFormattedText::IsRtf(AValue)) return false;
  TdxSpreadSheetSharedStringTable* table = StringTable(*ACell);
  TdxSpreadSheetFontHandle* font = CellFont(*ACell);
  if (table == nullptr || font == nullptr || table->FontTable() == nullptr) return false;
  TdxSpreadSheetFormattedSharedStringCache* cache = RenderCache(*ACell);
  if (cache != nullptr && ACell->DataType() == TdxSpreadSheetCellDataType::cdtString)
    cache->RemoveItems(ACell->AsSharedString());
  platform::FormattedText text;
  if (!TdxSpreadSheetFormattedText::FromRtf(AValue, *font, text)) return false;
  std::unique_ptr<TdxSpreadSheetFormattedSharedString> string =
      TdxSpreadSheetFormattedText::FromFormattedText(text, *font, *table->FontTable());
  if (!AForced && !TdxSpreadSheetFormattedText::IsFormatted(*string)) return false;
  TdxSpreadSheetSharedString* interned = table->Add(string.release());
  ACell->SetAsSharedString(interned);
  return true;
}

void TdxSpreadSheetFormattedTextService::AssignFontFromRTF(TdxSpreadSheetCell* ACell, const String& AValue) {
  if (ACell == nullptr || !TdxSpreadSheetFormattedText::IsRtf(AValue)) return;
  TdxSpreadSheetSharedStringTable* table = StringTable(*ACell);
  TdxSpreadSheetFontHandle* font = CellFont(*ACell);
  if (table == nullptr || font == nullptr || table->FontTable() == nullptr) return;
  platform::FormattedText text;
  if (!TdxSpreadSheetFormattedText::FromRtf(AValue, *font, text) || text.Runs.empty()) return;
  ACell->Style().Font().SetHandle(
      TdxSpreadSheetFormattedText::CreateFontHandle(text.Runs.front().Properties, *table->FontTable()));
}

bool TdxSpreadSheetFormattedTextService::IsFormattedEditValue(const String& AValue) {
  if (!TdxSpreadSheetFormattedText::IsRtf(AValue)) return false;
  TdxSpreadSheetFontHandle font;
  font.Name = u"Calibri";
  font.Size = 11;
  platform::FormattedText text;
  if (!TdxSpreadSheetFormattedText::FromRtf(AValue, font, text)) return false;
  return text.Runs.size() > 1;
}

void TdxSpreadSheetFormattedTextService::CommitEditValue(TdxSpreadSheetCell* ACell, const String& AValue) {
  if (ACell == nullptr) return;
  if (SetAsRTF(ACell, AValue)) return;
  if (!TdxSpreadSheetFormattedText::IsRtf(AValue)) {
    ACell->SetText(AValue, true);
    return;
  }
  AssignFontFromRTF(ACell, AValue);
  TdxSpreadSheetFontHandle* font = CellFont(*ACell);
  platform::FormattedText text;
  if (font != nullptr && TdxSpreadSheetFormattedText::FromRtf(AValue, *font, text))
    ACell->SetText(text.Text, true);
}

bool TdxSpreadSheetFormattedTextService::GetEditFormattedText(TdxSpreadSheetTableView& ASheet, int32_t ARow,
                                                              int32_t AColumn, const String& AText,
                                                              platform::FormattedText& AResult,
                                                              Props& ADefault) {
  TdxSpreadSheetCell* cell = ASheet.GetCell(ARow, AColumn);
  TdxSpreadSheetCellStyleHandle* style = ASheet.GetCellStyleHandle(ARow, AColumn, cell);
  TdxSpreadSheetFontHandle* font = style != nullptr ? style->Font() : nullptr;
  ADefault = font != nullptr ? TdxSpreadSheetFormattedText::PropertiesOf(*font) : Props();
  const platform::FormattedText* rich = Render(cell);
  if (rich != nullptr && rich->Text == AText) {
    AResult = *rich;
  } else {
    AResult = {};
    AResult.Text = AText;
  }
  AResult.Normalize(ADefault);
  return true;
}

void TdxSpreadSheetFormattedTextService::CommitFormattedEdit(TdxSpreadSheetCell& ACell,
                                                             const platform::FormattedText& AText) {
  CommitEditValue(&ACell, platform::FromUtf8(TdxSpreadSheetFormattedText::ToRtf(AText)));
}

namespace {

int32_t& FormattedTextServiceRegistrations() {
  static int32_t count = 0;
  return count;
}

}  // namespace

TdxSpreadSheetFormattedTextService& dxSpreadSheetFormattedTextService() {
  static TdxSpreadSheetFormattedTextService service;
  return service;
}

void dxSpreadSheetRegisterFormattedTextService() {
  if (FormattedTextServiceRegistrations()++ == 0)
    TdxSpreadSheetTextService::Register(&dxSpreadSheetFormattedTextService());
}

void dxSpreadSheetUnregisterFormattedTextService() {
  if (FormattedTextServiceRegistrations() == 0) return;
  if (--FormattedTextServiceRegistrations() == 0) {
    if (&TdxSpreadSheetTextService::Current() == &dxSpreadSheetFormattedTextService())
      TdxSpreadSheetTextService::Register(nullptr);
  }
}
