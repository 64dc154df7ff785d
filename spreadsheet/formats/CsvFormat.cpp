#include "spreadsheet/formats/CsvFormat.h"

#include <algorithm>
#include <mutex>
#include <span>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/TryFinally.h"
#include "platform/core/Variant.h"
#include "platform/text/CodePages.h"
#include "spreadsheet/formats/TextFormatHtml.h"
#include "spreadsheet/formats/TextFormatTxt.h"
#include "spreadsheet/formats/TextFormatXml.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTypes.h"
#include "spreadsheet/model/TableItems.h"

const platform::ResourceString sdxCSVFormatDescription{"sdxCSVFormatDescription", u"Comma delimited"};
const platform::ResourceString sdxErrorCSVCannotEncodeCell{
    "sdxErrorCSVCannotEncodeCell",
    u"Cell %s holds a character that the chosen text encoding cannot represent"};
const platform::ResourceString sdxErrorCSVInvalidText{"sdxErrorCSVInvalidText",
                                                      u"The file is not valid %s text"};
const platform::ResourceString sdxErrorCSVFileTooLarge{"sdxErrorCSVFileTooLarge",
                                                       u"The file is too large to be opened as text"};
const platform::ResourceString sdxWarningCSVTooManyRows{"sdxWarningCSVTooManyRows",
                                                        u"Rows past row %d were not loaded"};
const platform::ResourceString sdxWarningCSVTooManyColumns{"sdxWarningCSVTooManyColumns",
                                                           u"Values past column %d were not loaded"};
const platform::ResourceString sdxWarningCSVTextCut{"sdxWarningCSVTextCut",
                                                    u"Texts longer than %d characters were cut"};

namespace {

constexpr int32_t CMaxCellTextLength = 32767;

void RegisterSpreadSheetCSVTexts() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& localizer = platform::Localizer::Instance();
    localizer.RegisterProduct(
        u"dxSpreadSheetCSV", {&sdxCSVFormatDescription, &sdxErrorCSVCannotEncodeCell, &sdxErrorCSVInvalidText,
                              &sdxErrorCSVFileTooLarge, &sdxWarningCSVTooManyRows,
                              &sdxWarningCSVTooManyColumns, &sdxWarningCSVTextCut});
    localizer.AddTranslation(1049, sdxCSVFormatDescription.Identifier, u"Разделители - запятые");
    localizer.AddTranslation(1049, sdxErrorCSVCannotEncodeCell.Identifier,
                             u"Ячейка %s содержит символ, который нельзя сохранить в выбранной кодировке");
    localizer.AddTranslation(1049, sdxErrorCSVInvalidText.Identifier,
                             u"Файл не является допустимым текстом %s");
    localizer.AddTranslation(1049, sdxErrorCSVFileTooLarge.Identifier,
                             u"Файл слишком велик, чтобы открыть его как текст");
    localizer.AddTranslation(1049, sdxWarningCSVTooManyRows.Identifier,
                             u"Строки после строки %d не загружены");
    localizer.AddTranslation(1049, sdxWarningCSVTooManyColumns.Identifier,
                             u"Значения после столбца %d не загружены");
    localizer.AddTranslation(1049, sdxWarningCSVTextCut.Identifier,
                             u"Тексты длиннее %d символов были обрезаны");
  });
}

String CsvText(const platform::ResourceString& AText) {
  RegisterSpreadSheetCSVTexts();
  return platform::GetResourceString(AText);
}

bool IsBlankOrTab(Char AChar) { return AChar == u' ' || AChar == u'\t'; }

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::span<const uint8_t> ABytes) {
  size_t i = 0;
  const size_t n = ABytes.size();
  while (i < n) {
    const uint8_t b = ABytes[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    int32_t length = 0;
    uint32_t low = 0x80;
    uint32_t high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 2;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 3;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (n - i - 1 < static_cast<size_t>(length)) return false;
    for (int32_t k = 1; k <= length; ++k) {
      const uint8_t c = ABytes[i + k];
      if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) return false;
    }
    i += length + 1;
  }
  return true;
}

}  // namespace

// Settings

void TdxSpreadSheetCSVFormatSettings::SetEncoding(int32_t ACodePage) {
  if (ACodePage != platform::text::CP_UTF8 && ACodePage != platform::text::CP_UTF16LE && ACodePage != 1251 &&
      ACodePage != 1252)
    throw platform::ArgumentException(
        u"CSV files are saved in UTF-8, UTF-16 or the code pages 1251 and 1252");
  FEncoding = ACodePage;
}

void TdxSpreadSheetCSVFormatSettings::SetValueSeparator(Char AValue) {
  if (AValue == u'\r' || AValue == u'\n' || AValue == FQuote)
    throw platform::ArgumentException(u"The value separator cannot be a line break or the quote");
  FValueSeparator = AValue;
}

void TdxSpreadSheetCSVFormatSettings::SetQuote(Char AValue) {
  if (AValue == u'\r' || AValue == u'\n' || AValue == FValueSeparator)
    throw platform::ArgumentException(u"The quote cannot be a line break or the value separator");
  FQuote = AValue;
}

TdxSpreadSheetCSVFormatSettings& dxSpreadSheetCSVFormatDefaultSettings() {
  static TdxSpreadSheetCSVFormatSettings settings;
  return settings;
}

// Parser

TdxSpreadSheetCSVCustomParser::TdxSpreadSheetCSVCustomParser(const Char* AChars, int64_t ACount)
    : FChars(AChars), FCount(ACount) {
  FSettings.Assign(dxSpreadSheetCSVFormatDefaultSettings());
}

void TdxSpreadSheetCSVCustomParser::Parse() {
  if (FCount <= 0) return;
  const Char quote = FSettings.Quote();
  const Char separator = FSettings.ValueSeparator();
  DoRowBegin();
  while (FCount > 0) {
    const Char c = *FChars;
    if (c == quote) {
      SkipQuotedSection();
    } else if (c == separator) {
      EndValue(true);
      Advance();
      while (FCount > 0 && *FChars != separator && IsBlankOrTab(*FChars)) Advance();
      StartValue();
    } else if (c == u'\n') {
      DoRowEnd();
      Advance();
      DoRowBegin();
    } else if (c == u'\r') {
      DoRowEnd();
      if (FCount > 1 && FChars[1] == u'\n') Advance();
      Advance();
      DoRowBegin();
    } else {
      Advance();
    }
  }
  DoRowEnd();
}

void TdxSpreadSheetCSVCustomParser::DoRowBegin() { StartValue(); }

void TdxSpreadSheetCSVCustomParser::DoRowEnd() { EndValue(false); }

void TdxSpreadSheetCSVCustomParser::StartValue() {
  FValueStart = FChars;
  FValueHasEscapedQuote = false;
}

void TdxSpreadSheetCSVCustomParser::SkipQuotedSection() {
  const Char quote = FSettings.Quote();
  Advance();
  if (FCount > 0 && *FChars == quote) {
    FValueHasEscapedQuote = true;
    Advance();
    return;
  }
  while (FCount > 0) {
    if (*FChars == quote) {
      Advance();
      if (FCount > 0 && *FChars == quote) {
        FValueHasEscapedQuote = true;
        Advance();
      } else {
        return;
      }
    } else {
      Advance();
    }
  }
}

void TdxSpreadSheetCSVCustomParser::EndValue(bool AEndedBySeparator) {
  const Char quote = FSettings.Quote();
  FValueCut = false;
  StringView value(FValueStart, static_cast<size_t>(FChars - FValueStart));
  if (value.empty()) {
    DoValue(String(), false);
    return;
  }
  const bool quoted = value.front() == quote && value.back() == quote;
  if (quoted) {
    value = value.size() >= 2 ? value.substr(1, value.size() - 2) : StringView();
  } else if (AEndedBySeparator) {
    while (!value.empty() && IsBlankOrTab(value.back())) value.remove_suffix(1);
  }
  String text;
  text.reserve(static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(value.size()), FMaxValueLength)));
  for (size_t i = 0; i < value.size(); ++i) {
    if (static_cast<int64_t>(text.size()) >= FMaxValueLength) {
      FValueCut = true;
      break;
    }
    text.push_back(value[i]);
    if (FValueHasEscapedQuote && value[i] == quote && i + 1 < value.size() && value[i + 1] == quote) ++i;
  }
  DoValue(text, quoted);
}

// Reader parser

TdxSpreadSheetCSVReaderCustomParser::TdxSpreadSheetCSVReaderCustomParser(TdxSpreadSheetTableView* AView,
                                                                         int64_t ACount, const Char* AChars)
    : TdxSpreadSheetCSVCustomParser(AChars, ACount), FView(AView) {
  FMaxValueLength = CMaxCellTextLength;
}

TdxSpreadSheetCSVReaderCustomParser::~TdxSpreadSheetCSVReaderCustomParser() = default;

std::unique_ptr<TdxSpreadSheetControlFormatSettings>
TdxSpreadSheetCSVReaderCustomParser::CreateFormatSettings() {
  return std::make_unique<TdxSpreadSheetControlFormatSettings>(FView->SpreadSheet());
}

void TdxSpreadSheetCSVReaderCustomParser::DoRowBegin() {
  TdxSpreadSheetCSVCustomParser::DoRowBegin();
  if (FRowIndex <= dxSpreadSheetMaxRowIndex) ++FRowIndex;
  FColumnIndex = -1;
}

void TdxSpreadSheetCSVReaderCustomParser::DoRowEnd() {
  TdxSpreadSheetCSVCustomParser::DoRowEnd();
  FRow = nullptr;
}

void TdxSpreadSheetCSVReaderCustomParser::DoValue(const String& AText, bool AQuoted) {
  if (FColumnIndex <= dxSpreadSheetMaxColumnIndex) ++FColumnIndex;
  if (AText.empty()) return;
  if (FRowIndex > dxSpreadSheetMaxRowIndex) {
    FRowsDropped = true;
    return;
  }
  if (FColumnIndex > dxSpreadSheetMaxColumnIndex) {
    FColumnsDropped = true;
    return;
  }
  if (ValueCut()) FTextsCut = true;
  if (FFormatSettings == nullptr) FFormatSettings = CreateFormatSettings();
  if (FRow == nullptr) FRow = FView->Rows().CreateItem(FRowIndex);
  TdxSpreadSheetCell* cell = FRow->CreateCell(FColumnIndex);
  bool quoted = AQuoted;
  if (KeepSourceNumberFormat) {
    TdxSpreadSheetCellStyleHandle* style = cell->StyleHandle();
    if (style != nullptr && style->DataFormat() != nullptr && style->DataFormat()->IsText()) quoted = true;
  }
  platform::Variant value;
  if (!quoted && TryTextToCellValue(AText, value, *FFormatSettings))
    cell->SetAsVariant(value);
  else
    cell->SetAsString(AText);
}

void TdxSpreadSheetCSVReaderParser::DoRowEnd() {
  TdxSpreadSheetCSVReaderCustomParser::DoRowEnd();
  FProgress.NextTask(FRowStartCount - FCount);
  FRowStartCount = FCount;
}

// Reader

std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> TdxSpreadSheetCSVReader::CreateProgressHelper() {
  return std::make_unique<TdxSpreadSheetCustomFilerProgressHelper>(this, 1);
}

void TdxSpreadSheetCSVReader::ReadData() {
  platform::Stream& stream = Stream();
  const int64_t left = stream.Size() - stream.Position();
  if (left <= 0) return;
  if (left > MaxFileSize) throw EdxSpreadSheetReaderError(CsvText(sdxErrorCSVFileTooLarge));
  std::vector<uint8_t> bytes(static_cast<size_t>(left));
  bytes.resize(static_cast<size_t>(std::max<int64_t>(0, stream.Read(bytes.data(), left))));
  if (bytes.empty()) return;

  const platform::text::ByteOrderMark mark = platform::text::DetectByteOrderMark(bytes);
  std::span<const uint8_t> body = std::span<const uint8_t>(bytes).subspan(static_cast<size_t>(mark.Length));
  int32_t codePage = mark.CodePage;
  if (codePage == platform::text::CP_UTF8) {
    if (!IsValidUtf8(body))
      throw EdxSpreadSheetReaderError(platform::Format(CsvText(sdxErrorCSVInvalidText), {u"UTF-8"}));
  } else if (codePage == platform::text::CP_UTF16LE || codePage == platform::text::CP_UTF16BE) {
    if (body.size() % 2 != 0)
      throw EdxSpreadSheetReaderError(platform::Format(CsvText(sdxErrorCSVInvalidText), {u"UTF-16"}));
  } else {
    codePage = IsValidUtf8(body) ? platform::text::CP_UTF8 : dxSpreadSheetLegacyTextCodePage();
  }
  String text = platform::text::BytesToString(codePage, body);
  std::vector<uint8_t>().swap(bytes);

  // One update bracket for the whole text: the sheet's caches are refreshed once, not per cell.
  bool rowsDropped = false;
  bool columnsDropped = false;
  bool textsCut = false;
  dxSpreadSheetUpdate(*SpreadSheet(), [&] {
    TdxSpreadSheetTableView* view = AddTableView(String());
    TdxSpreadSheetCustomFilerProgressHelper& progress = ProgressHelper();
    TdxSpreadSheetCSVReaderParser parser(view, static_cast<int64_t>(text.size()), text.data(), progress);
    progress.BeginStage(static_cast<int64_t>(text.size()));
    platform::TryFinally([&] { parser.Parse(); }, [&] { progress.EndStage(); });
    rowsDropped = parser.RowsDropped();
    columnsDropped = parser.ColumnsDropped();
    textsCut = parser.TextsCut();
  });
  if (rowsDropped)
    DoError(platform::Format(CsvText(sdxWarningCSVTooManyRows), {dxSpreadSheetMaxRowCount}),
            TdxSpreadSheetMessageType::ssmtWarning);
  if (columnsDropped)
    DoError(platform::Format(CsvText(sdxWarningCSVTooManyColumns), {dxSpreadSheetMaxColumnCount}),
            TdxSpreadSheetMessageType::ssmtWarning);
  if (textsCut)
    DoError(platform::Format(CsvText(sdxWarningCSVTextCut), {CMaxCellTextLength}),
            TdxSpreadSheetMessageType::ssmtWarning);
}

// Writer

TdxSpreadSheetCSVWriter::TdxSpreadSheetCSVWriter(TdxCustomSpreadSheet* ASpreadSheet,
                                                 platform::Stream& AStream)
    : TdxSpreadSheetCustomTextFormatWriter(ASpreadSheet, AStream) {
  FSettings.Assign(dxSpreadSheetCSVFormatDefaultSettings());
}

std::unique_ptr<TdxSpreadSheetCustomTextFormatTableViewWriter> TdxSpreadSheetCSVWriter::CreateTableViewWriter(
    TdxSpreadSheetTableView* AView, const TRect& AArea) {
  return std::make_unique<TdxSpreadSheetCSVTableViewWriter>(this, AView, AArea);
}

TdxSpreadSheetCSVTableViewWriter::TdxSpreadSheetCSVTableViewWriter(TdxSpreadSheetCSVWriter* AOwner,
                                                                   TdxSpreadSheetTableView* AView,
                                                                   const TRect& AArea)
    : TdxSpreadSheetCustomTextFormatTableViewWriter(AOwner, AView, AArea) {
  FSettings.Assign(AOwner->Settings());
}

void TdxSpreadSheetCSVTableViewWriter::WriteCell(int32_t ARowIndex, int32_t AColumnIndex,
                                                 TdxSpreadSheetCell* ACell) {
  if (AColumnIndex > Area().Left) StreamWriter().Write(FSettings.ValueSeparator());
  if (ACell == nullptr) return;
  const String text = GetCellValue(ACell);
  if (!StreamWriter().CanEncode(text))
    throw EdxSpreadSheetError(
        platform::Format(CsvText(sdxErrorCSVCannotEncodeCell),
                         {dxSpreadSheetColumnName(AColumnIndex) + platform::Format(u"%d", {ARowIndex + 1})}));
  StreamWriter().Write(text);
}

String TdxSpreadSheetCSVTableViewWriter::GetCellValue(TdxSpreadSheetCell* ACell) {
  const auto& exportSettings = FSettings.Export();
  const String source = exportSettings.UseDisplayValues ? ACell->TransientDisplayText() : ACell->AsString();
  const Char quote = FSettings.Quote();
  const Char separator = FSettings.ValueSeparator();
  String text;
  text.reserve(source.size() + 2);
  bool needsQuotes = false;
  for (Char c : source) {
    text.push_back(c);
    if (c == quote) text.push_back(c);
    if (c == separator || c == u'\r' || c == u'\n') needsQuotes = true;
  }
  if (exportSettings.QuoteStringValues) {
    const TdxSpreadSheetCellDataType type =
        exportSettings.UseDisplayValues ? ACell->GetActualDataType(false) : ACell->DataType();
    if (type == TdxSpreadSheetCellDataType::cdtString) needsQuotes = true;
  }
  if (needsQuotes) return String(1, quote) + text + String(1, quote);
  return text;
}

// Format

std::unique_ptr<TdxSpreadSheetFormatSettings> TdxSpreadSheetCSVFormat::CreateFormatSettings() const {
  return std::make_unique<TdxSpreadSheetFormatSettings>();
}

String TdxSpreadSheetCSVFormat::GetDescription() const { return CsvText(sdxCSVFormatDescription); }

TdxSpreadSheetCustomReaderClass TdxSpreadSheetCSVFormat::GetReader() const {
  return &dxSpreadSheetReaderFactory<TdxSpreadSheetCSVReader>;
}

TdxSpreadSheetCustomWriterClass TdxSpreadSheetCSVFormat::GetWriter() const {
  return &dxSpreadSheetWriterFactory<TdxSpreadSheetCSVWriter>;
}

void dxSpreadSheetRegisterTextFormats() {
  static std::once_flag once;
  std::call_once(once, [] {
    dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>()->Register();
    dxSpreadSheetFormat<TdxSpreadSheetHTMFormat>()->Register();
    dxSpreadSheetFormat<TdxSpreadSheetHTMLFormat>()->Register();
    dxSpreadSheetFormat<TdxSpreadSheetTXTFormat>()->Register();
    dxSpreadSheetFormat<TdxSpreadSheetXMLFormat>()->Register();
  });
}
