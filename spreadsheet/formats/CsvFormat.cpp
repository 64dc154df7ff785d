#include "spreadsheet/formats/CsvFormat.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/TryFinally.h"
#include "platform/core/Variant.h"
#include "platform/text/CodePages.h"
#include "spreadsheet/formats/FormatTexts.h"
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

namespace {

constexpr int32_t CMaxCellTextLength = 32767;

String CsvText(const platform::ResourceString& AText) {
  RegisterSpreadSheetFormatTexts();
  return platform::GetResourceString(AText);
}

bool IsBlankOrTab(Char AChar) { return AChar == u' ' || AChar == u'\t'; }

bool IsCsvDigit(Char AChar) { return AChar >= u'0' && AChar <= u'9'; }

// A number in the form programs write whatever their user's language: an optional sign, digits,
// one dot, digits, and an optional exponent, with blanks around it. Where the settings group
// digits with the dot, a text that reads as such a grouped number ("1.500") keeps that reading.
bool TryInvariantCsvNumber(StringView AText, const platform::FormatSettings& ASettings, double& AValue) {
  size_t pos = 0, end = AText.size();
  while (pos < end && IsBlankOrTab(AText[pos])) ++pos;
  while (end > pos && IsBlankOrTab(AText[end - 1])) --end;
  const StringView text = AText.substr(pos, end - pos);
  size_t i = 0;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  const auto digits = [&] {
    const size_t from = i;
    while (i < text.size() && IsCsvDigit(text[i])) ++i;
    return i > from;
  };
  if (!digits() || i >= text.size() || text[i] != u'.') return false;
  ++i;
  if (!digits()) return false;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    if (!digits()) return false;
  }
  if (i != text.size()) return false;
  double grouped = 0;
  if (ASettings.ThousandSeparator == u'.' && TryGroupedTextToNumber(String(text), ASettings, grouped))
    return false;
  return platform::TryStrToFloat(text, AValue, platform::FormatSettings::Invariant()) &&
         std::isfinite(AValue);
}

// How well a text reads as strict UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF): its sequences of several bytes, and the bytes that begin no valid sequence.
struct TUtf8Census {
  int64_t MultiByte = 0;
  int64_t Invalid = 0;

  void Count(std::span<const uint8_t> ABytes) {
    size_t i = 0;
    const size_t n = ABytes.size();
    while (i < n) {
      const size_t length = ValidSequenceLength(ABytes.subspan(i));
      if (length == 0) {
        ++Invalid;
        ++i;  // the next byte may begin a valid sequence again
        continue;
      }
      if (length > 1) ++MultiByte;
      i += length;
    }
  }

  bool Valid() const { return Invalid == 0; }
  // A text of another code page has a byte above 0x7F in nearly every word, and those rarely
  // happen to form UTF-8; a UTF-8 text with a few stray bytes has many more valid sequences
  // than bad bytes.
  bool MostlyUtf8() const { return MultiByte > 0 && Invalid * 8 <= MultiByte; }

 private:
  static size_t ValidSequenceLength(std::span<const uint8_t> ABytes) {
    const uint8_t b = ABytes[0];
    if (b < 0x80) return 1;
    size_t length = 0;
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
      return 0;
    }
    if (ABytes.size() - 1 < length) return 0;
    for (size_t k = 1; k <= length; ++k) {
      const uint8_t c = ABytes[k];
      if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) return 0;
    }
    return length + 1;
  }
};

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

TdxSpreadSheetCSVCustomParser::TdxSpreadSheetCSVCustomParser() {
  FSettings.Assign(dxSpreadSheetCSVFormatDefaultSettings());
}

void TdxSpreadSheetCSVCustomParser::Parse(const Char* AChars, int64_t ACount) {
  if (ACount <= 0) return;
  if (!FStarted) {
    FStarted = true;
    DoRowBegin();
  }
  for (int64_t i = 0; i < ACount; ++i) Step(AChars[i]);
}

void TdxSpreadSheetCSVCustomParser::Finish() {
  if (!FStarted) return;
  FStarted = false;
  DoRowEnd();
}

void TdxSpreadSheetCSVCustomParser::Step(Char AChar) {
  ++FConsumed;
  const Char quote = FSettings.Quote();
  switch (FState) {
    case TState::AfterCR:
      FState = TState::Value;
      if (AChar == u'\n') return;  // the pair ends one row
      break;
    case TState::AfterSeparator:
      if (AChar != FSettings.ValueSeparator() && IsBlankOrTab(AChar)) return;  // blanks before a value
      FState = TState::Value;
      break;
    case TState::QuoteOpened:
      // A doubled quote outside a quoted section stands for one quote; otherwise the section runs
      // to the next single quote, separators and line breaks included.
      if (AChar == quote) {
        FValueHasEscapedQuote = true;
        Keep(AChar);
        FState = TState::Value;
        return;
      }
      FState = TState::Quoted;
      Keep(AChar);
      return;
    case TState::Quoted:
      Keep(AChar);
      if (AChar == quote) FState = TState::QuoteInQuoted;
      return;
    case TState::QuoteInQuoted:
      if (AChar == quote) {
        FValueHasEscapedQuote = true;
        Keep(AChar);
        FState = TState::Quoted;
        return;
      }
      FState = TState::Value;
      break;
    case TState::Value:
      break;
  }
  if (AChar == quote) {
    Keep(AChar);
    FState = TState::QuoteOpened;
  } else if (AChar == FSettings.ValueSeparator()) {
    EndValue(true);
    StartValue();
    FState = TState::AfterSeparator;
  } else if (AChar == u'\n') {
    DoRowEnd();
    DoRowBegin();
  } else if (AChar == u'\r') {
    DoRowEnd();
    DoRowBegin();
    FState = TState::AfterCR;
  } else {
    Keep(AChar);
  }
}

void TdxSpreadSheetCSVCustomParser::DoRowBegin() { StartValue(); }

void TdxSpreadSheetCSVCustomParser::DoRowEnd() { EndValue(false); }

void TdxSpreadSheetCSVCustomParser::StartValue() {
  FRaw.clear();
  FRawLength = 0;
  FRawLast = 0;
  FUnkeptAllBlank = true;
  FValueHasEscapedQuote = false;
}

void TdxSpreadSheetCSVCustomParser::Keep(Char AChar) {
  ++FRawLength;
  FRawLast = AChar;
  // Enough for the longest text kept, each of its characters written as a doubled quote, and the
  // two quotes around it.
  const int64_t keep = FMaxValueLength >= INT64_MAX / 4 ? INT64_MAX : 2 * FMaxValueLength + 2;
  if (static_cast<int64_t>(FRaw.size()) < keep)
    FRaw.push_back(AChar);
  else if (!IsBlankOrTab(AChar))
    FUnkeptAllBlank = false;
}

void TdxSpreadSheetCSVCustomParser::EndValue(bool AEndedBySeparator) {
  const Char quote = FSettings.Quote();
  FValueCut = false;
  if (FRawLength == 0) {
    DoValue(String(), false);
    return;
  }
  StringView value(FRaw);
  int64_t unkept = FRawLength - static_cast<int64_t>(FRaw.size());
  const bool quoted = FRaw.front() == quote && FRawLast == quote;
  if (quoted) {
    if (FRawLength < 2) {
      value = StringView();
    } else {
      value.remove_prefix(1);
      if (unkept > 0)
        --unkept;  // the closing quote was not kept
      else
        value.remove_suffix(1);
    }
  } else if (AEndedBySeparator && (unkept == 0 || FUnkeptAllBlank)) {
    unkept = 0;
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
  if (unkept > 0) FValueCut = true;
  DoValue(text, quoted);
}

// Reader parser

TdxSpreadSheetCSVReaderCustomParser::TdxSpreadSheetCSVReaderCustomParser(TdxSpreadSheetTableView* AView)
    : FView(AView) {
  FMaxValueLength = CMaxCellTextLength;
}

TdxSpreadSheetCSVReaderCustomParser::~TdxSpreadSheetCSVReaderCustomParser() = default;

std::unique_ptr<TdxSpreadSheetControlFormatSettings>
TdxSpreadSheetCSVReaderCustomParser::CreateFormatSettings() {
  // The workbook's locale, as its cells are shown and typed in; a file's own settings, which a
  // load puts in force, are not what its text was written in.
  TdxCustomSpreadSheet* book = FView->SpreadSheet();
  return std::make_unique<TdxSpreadSheetControlFormatSettings>(book, book->FormatSettings().GetLocaleID());
}

void TdxSpreadSheetCSVReaderCustomParser::DoRowBegin() {
  TdxSpreadSheetCSVCustomParser::DoRowBegin();
  if (FRowIndex < 0)
    FRowIndex = Origin.Y;
  else if (FRowIndex <= dxSpreadSheetMaxRowIndex)
    ++FRowIndex;
  FColumnIndex = Origin.X - 1;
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
  // Through the row list: a row of one value needs no row object.
  TdxSpreadSheetCell* cell = CreateCellsThroughView ? FView->CreateCell(FRowIndex, FColumnIndex)
                                                    : FView->Rows().CreateCell(FRowIndex, FColumnIndex);
  bool asText = AQuoted && Settings().QuotedValuesAsText();
  if (KeepSourceNumberFormat) {
    TdxSpreadSheetCellStyleHandle* style = cell->StyleHandle();
    if (style != nullptr && style->DataFormat() != nullptr && style->DataFormat()->IsText()) asText = true;
  }
  double number = 0;
  if (!asText && FileConventions && Settings().ValueSeparator() != u'.' &&
      TryInvariantCsvNumber(AText, FFormatSettings->Data, number)) {
    cell->SetAsFloat(number);
    return;
  }
  platform::Variant value;
  TdxSpreadSheetCellDataType type = TdxSpreadSheetCellDataType::cdtBlank;
  // Quotes keep a value's separators together; they make it text only where it reads as
  // nothing else a writer would have to quote: a number or a date, not a logical value.
  const bool converted =
      !asText &&
      TryTextToCellValue(AText, value, *FFormatSettings, &type, /*ADateNeedsYear=*/FileConventions) &&
      (!AQuoted || type == TdxSpreadSheetCellDataType::cdtFloat ||
       type == TdxSpreadSheetCellDataType::cdtCurrency || type == TdxSpreadSheetCellDataType::cdtDateTime);
  // A grouped number or a percentage reads as typing reads it: our own files write a percentage
  // as the cell shows it ("8,43%"), and other programs' texts hold them as well.
  if (converted)
    cell->SetAsVariant(value);
  else if (asText || !cell->SetTypedNumber(AText, *FFormatSettings))
    cell->SetAsString(AText);
}

void TdxSpreadSheetCSVReaderParser::DoRowEnd() {
  TdxSpreadSheetCSVReaderCustomParser::DoRowEnd();
  FProgress.NextTask(Consumed() - FRowStart);
  FRowStart = Consumed();
}

// Reader

namespace {

constexpr size_t kCsvPieceSize = size_t{1} << 20;
// What the reader looks at to tell a file of ";" from one of ",".
constexpr int64_t kCsvSampleSize = int64_t{64} << 10;

// The bytes at the end of APiece that begin a UTF-8 sequence it does not complete; the next
// piece completes them.
size_t IncompleteUtf8Tail(std::span<const uint8_t> APiece) {
  const size_t n = APiece.size();
  for (size_t back = 1; back <= 3 && back <= n; ++back) {
    const uint8_t b = APiece[n - back];
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: the lead is further back
    const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

// Reads the rest of a stream a piece at a time, each piece ending on a whole character of the
// code page (UTF-8 sequences, UTF-16 surrogate pairs), and hands each to AConsume.
void ForEachCsvPiece(platform::Stream& AStream, int32_t ACodePage,
                     const std::function<void(std::span<const uint8_t>)>& AConsume) {
  std::vector<uint8_t> buffer(kCsvPieceSize + 4);
  size_t carried = 0;
  for (;;) {
    const int64_t got = AStream.Read(buffer.data() + carried, static_cast<int64_t>(kCsvPieceSize));
    const size_t size = carried + static_cast<size_t>(std::max<int64_t>(got, 0));
    if (got <= 0) {
      if (size > 0) AConsume(std::span<const uint8_t>(buffer.data(), size));
      return;
    }
    std::span<const uint8_t> piece(buffer.data(), size);
    size_t tail = 0;
    if (ACodePage == platform::text::CP_UTF16LE || ACodePage == platform::text::CP_UTF16BE) {
      tail = size % 2;
      if (size - tail >= 2) {
        const size_t at = size - tail - 2;
        const uint16_t unit = ACodePage == platform::text::CP_UTF16LE
                                  ? static_cast<uint16_t>(piece[at] | (piece[at + 1] << 8))
                                  : static_cast<uint16_t>((piece[at] << 8) | piece[at + 1]);
        if (unit >= 0xD800 && unit <= 0xDBFF) tail += 2;  // a pair's first half
      }
    } else if (ACodePage == platform::text::CP_UTF8) {
      tail = IncompleteUtf8Tail(piece);
    }
    AConsume(piece.first(size - tail));
    std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(size - tail),
              buffer.begin() + static_cast<std::ptrdiff_t>(size), buffer.begin());
    carried = tail;
  }
}

// Whether a text read with "," between its values is one of ASeparator: every line of the sample
// holds the same number of it outside quotes, at least one. A ";" file (as a desktop whose decimal
// separator is the comma writes them) must also have every "," between two digits, as in
// "-12 345,67;100 000,00"; a tab file may hold any text between its tabs ("12,50", "упак.; 100
// шт"), a tab being no character a value of a ","-separated file holds on every line. Quoted
// sections are skipped; the sample's last line counts only when the text ends with it.
bool LooksSeparatedBy(StringView AText, Char AQuote, bool ATextEnds, Char ASeparator) {
  int32_t separators = 0;
  int32_t lineSeparators = 0;
  bool lineHasText = false;
  bool quoted = false;
  bool any = false;
  const auto lineEnds = [&] {
    if (!lineHasText) return true;  // empty lines say nothing
    if (lineSeparators == 0 || (any && lineSeparators != separators)) return false;
    separators = lineSeparators;
    any = true;
    lineSeparators = 0;
    lineHasText = false;
    return true;
  };
  for (size_t i = 0; i < AText.size(); ++i) {
    const Char c = AText[i];
    if (c == AQuote) {
      quoted = !quoted;
      lineHasText = true;
      continue;
    }
    if (quoted) continue;
    if (c == u'\r' || c == u'\n') {
      if (!lineEnds()) return false;
      continue;
    }
    lineHasText = true;
    if (c == ASeparator) {
      ++lineSeparators;
    } else if (c == u',' && ASeparator == u';') {
      const auto digit = [](Char D) { return D >= u'0' && D <= u'9'; };
      if (i == 0 || i + 1 >= AText.size() || !digit(AText[i - 1]) || !digit(AText[i + 1])) return false;
    }
  }
  if (ATextEnds && !quoted && !lineEnds()) return false;
  return any;
}

}  // namespace

std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> TdxSpreadSheetCSVReader::CreateProgressHelper() {
  return std::make_unique<TdxSpreadSheetCustomFilerProgressHelper>(this, 1);
}

void TdxSpreadSheetCSVReader::ReadData() {
  // The text is read twice a piece at a time, to tell its encoding and then to parse it, so that
  // neither the bytes nor the decoded text of a large file are held whole.
  platform::Stream& stream = Stream();
  const int64_t start = stream.Position();
  const int64_t left = stream.Size() - start;
  if (left <= 0) return;
  if (left > MaxFileSize) throw EdxSpreadSheetReaderError(CsvText(sdxErrorCSVFileTooLarge));
  uint8_t head[4] = {};
  const int64_t headSize = std::max<int64_t>(0, stream.Read(head, sizeof(head)));
  if (headSize == 0) return;
  const platform::text::ByteOrderMark mark =
      platform::text::DetectByteOrderMark(std::span<const uint8_t>(head, static_cast<size_t>(headSize)));
  const int64_t bodyStart = start + mark.Length;
  int32_t codePage = mark.CodePage;
  if (codePage == platform::text::CP_UTF16LE || codePage == platform::text::CP_UTF16BE) {
    if ((left - mark.Length) % 2 != 0)
      throw EdxSpreadSheetReaderError(platform::Format(CsvText(sdxErrorCSVInvalidText), {u"UTF-16"}));
  } else {
    TUtf8Census census;
    stream.SetPosition(bodyStart);
    ForEachCsvPiece(stream, platform::text::CP_UTF8,
                    [&](std::span<const uint8_t> APiece) { census.Count(APiece); });
    if (codePage == platform::text::CP_UTF8 && !census.Valid())
      throw EdxSpreadSheetReaderError(platform::Format(CsvText(sdxErrorCSVInvalidText), {u"UTF-8"}));
    // Without a mark: UTF-8 when the text is, or nearly is (its few stray bytes become U+FFFD and
    // the rest keeps its letters), else the code page of the user's language.
    if (codePage != platform::text::CP_UTF8)
      codePage =
          census.Valid() || census.MostlyUtf8() ? platform::text::CP_UTF8 : dxSpreadSheetLegacyTextCodePage();
  }
  // A code page of several bytes per character decodes at once: its pieces could not be told
  // apart without its tables.
  const bool wholeText = codePage != platform::text::CP_UTF8 && codePage != platform::text::CP_UTF16LE &&
                         codePage != platform::text::CP_UTF16BE &&
                         !platform::text::IsSingleByteCodePage(codePage);

  // One update bracket for the whole text: the sheet's caches are refreshed once, not per cell.
  bool rowsDropped = false;
  bool columnsDropped = false;
  bool textsCut = false;
  dxSpreadSheetUpdate(*SpreadSheet(), [&] {
    TdxSpreadSheetTableView* view = AddTableView(String());
    TdxSpreadSheetCustomFilerProgressHelper& progress = ProgressHelper();
    const bool utf16 = codePage == platform::text::CP_UTF16LE || codePage == platform::text::CP_UTF16BE;
    TdxSpreadSheetCSVReaderParser parser(view, progress);
    if (parser.Settings().ValueSeparator() == u',' && parser.Settings().Quote() != u';') {
      stream.SetPosition(bodyStart);
      std::vector<uint8_t> head(static_cast<size_t>(std::min<int64_t>(left - mark.Length, kCsvSampleSize)));
      head.resize(static_cast<size_t>(
          std::max<int64_t>(0, stream.Read(head.data(), static_cast<int64_t>(head.size())))));
      const bool ends = static_cast<int64_t>(head.size()) >= left - mark.Length;
      if (codePage == platform::text::CP_UTF8) head.resize(head.size() - IncompleteUtf8Tail(head));
      if (utf16) head.resize(head.size() & ~size_t{1});
      if (!wholeText) {
        const String sample = platform::text::BytesToString(codePage, head);
        const Char quote = parser.Settings().Quote();
        // Tabs first: a tab file's texts may hold ";" and decimal commas of their own.
        if (quote != u'\t' && LooksSeparatedBy(sample, quote, ends, u'\t'))
          parser.Settings().SetValueSeparator(u'\t');
        else if (LooksSeparatedBy(sample, quote, ends, u';'))
          parser.Settings().SetValueSeparator(u';');
      }
    }
    // The characters of the text, as far as its bytes tell before it is decoded.
    progress.BeginStage((left - mark.Length) / (utf16 ? 2 : 1));
    platform::TryFinally(
        [&] {
          stream.SetPosition(bodyStart);
          if (wholeText) {
            std::vector<uint8_t> bytes = stream.ReadAll();
            parser.Parse(platform::text::BytesToString(codePage, bytes));
          } else {
            ForEachCsvPiece(stream, codePage, [&](std::span<const uint8_t> APiece) {
              parser.Parse(platform::text::BytesToString(codePage, APiece));
            });
          }
          parser.Finish();
        },
        [&] { progress.EndStage(); });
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

String TdxSpreadSheetCSVWriter::GetFormatDescription() const { return CsvText(sdxCSVFormatDescription); }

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

void TdxSpreadSheetCSVTableViewWriter::WriteBlankCells(int32_t /*ARowIndex*/, int32_t AFirstColumn,
                                                       int32_t ALastColumn) {
  const int32_t first = std::max(AFirstColumn, Area().Left + 1);
  if (first <= ALastColumn)
    StreamWriter().Write(FSettings.ValueSeparator(), int64_t{ALastColumn} - first + 1);
}

int64_t TdxSpreadSheetCSVTableViewWriter::LeastSize(int64_t APositions, int64_t ARows) const {
  const Char separator = FSettings.ValueSeparator();
  const auto width = static_cast<int64_t>(
      platform::text::StringToBytes(StreamWriter().CodePage(), StringView(&separator, 1)).size());
  return (APositions - ARows) * width;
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
