#include "spreadsheet/formats/TextFormatWriter.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "platform/text/CodePages.h"
#include "platform/text/Locale.h"
#include "spreadsheet/formats/FormatTexts.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItems.h"

namespace {

constexpr size_t CFlushSize = 64 * 1024;

// The clipboard's bound on a copy's text: far below what a desktop's memory and disk hold, far
// above any sheet a person saves as text on purpose.
int64_t GMaxTextFileSize = int64_t{512} << 20;

// From A1 to the last column and the last row that hold a cell with a value; an invalid area for
// a sheet without one. A cell with only a style does not count.
TRect ValuesArea(TdxSpreadSheetTableView& AView) {
  TRect area = cxRect(0, 0, -1, -1);
  const TdxSpreadSheetTableRows& rows = AView.Rows();
  for (int32_t i = 0; i < rows.Count(); ++i) {
    const TdxSpreadSheetTableRows::TRowEntry row = rows.EntryAt(i);
    for (int32_t c = row.CellCount() - 1; c >= 0; --c) {
      TdxSpreadSheetCell* cell = row.Cell(c);
      if (cell->IsEmpty()) continue;
      area.Right = std::max(area.Right, cell->ColumnIndex());
      area.Bottom = row.Index();
      break;
    }
  }
  return area;
}

bool IsUnicodeCodePage(int32_t ACodePage) {
  return ACodePage == platform::text::CP_UTF8 || ACodePage == platform::text::CP_UTF16LE ||
         ACodePage == platform::text::CP_UTF16BE;
}

}  // namespace

int32_t dxSpreadSheetLegacyTextCodePage() {
  // Text without a mark is the text of the user's own programs: the language the interface
  // speaks decides, and the system's code page where the interface keeps its English defaults.
  const uint32_t language = platform::Localizer::Instance().Locale();
  const std::string locale = language != 0 ? platform::text::LocaleFromLcid(language) : std::string();
  const int32_t page =
      locale.empty() ? platform::text::SystemAnsiCodePage() : platform::text::AnsiCodePageOfLocale(locale);
  return page == 1251 ? 1251 : 1252;
}

TdxSpreadSheetStreamWriter::TdxSpreadSheetStreamWriter(platform::Stream& AStream, bool AWritePreamble,
                                                       int32_t ACodePage)
    : FStream(AStream),
      FCodePage(platform::text::ResolveCodePage(ACodePage)),
      FUnicode(IsUnicodeCodePage(FCodePage)) {
  if (!platform::text::IsCodePageSupported(FCodePage))
    throw EdxSpreadSheetError(u"The text encoding is not supported");
  String ascii(0x80, u'\0');
  for (size_t i = 0; i < ascii.size(); ++i) ascii[i] = static_cast<Char>(i);
  const std::vector<uint8_t> bytes = platform::text::StringToBytes(FCodePage, ascii);
  if (FCodePage == platform::text::CP_UTF16LE)
    FAsciiLayout = TAsciiLayout::TwoBytesLE;
  else if (std::equal(bytes.begin(), bytes.end(), ascii.begin(), ascii.end()))
    FAsciiLayout = TAsciiLayout::OneByte;
  if (AWritePreamble && FStream.Position() == 0) FBuffer = platform::text::ByteOrderMarkBytes(FCodePage);
}

TdxSpreadSheetStreamWriter::~TdxSpreadSheetStreamWriter() {
  // A write that is being abandoned keeps only what already reached the stream.
  if (std::uncaught_exceptions() == 0) {
    try {
      Flush();
    } catch (...) {
    }
  }
}

bool TdxSpreadSheetStreamWriter::CanEncode(StringView AText) const {
  return FUnicode || platform::text::CanEncode(FCodePage, AText);
}

void TdxSpreadSheetStreamWriter::Write(StringView AText) {
  if (AText.empty()) return;
  // Separators, numbers and most texts are ASCII, which the usual encodings keep byte for
  // character: they skip the converter.
  const bool ascii = std::all_of(AText.begin(), AText.end(), [](Char c) { return c < 0x80; });
  if (ascii && FAsciiLayout == TAsciiLayout::OneByte) {
    for (Char c : AText) FBuffer.push_back(static_cast<uint8_t>(c));
  } else if (ascii && FAsciiLayout == TAsciiLayout::TwoBytesLE) {
    for (Char c : AText) {
      FBuffer.push_back(static_cast<uint8_t>(c));
      FBuffer.push_back(0);
    }
  } else {
    if (!CanEncode(AText))
      throw EdxSpreadSheetError(u"The text holds characters that its encoding cannot represent");
    const std::vector<uint8_t> bytes = platform::text::StringToBytes(FCodePage, AText);
    FBuffer.insert(FBuffer.end(), bytes.begin(), bytes.end());
  }
  if (FBuffer.size() >= CFlushSize) Flush();
}

void TdxSpreadSheetStreamWriter::Write(Char AChar, int64_t ACount) {
  if (ACount <= 0) return;
  uint8_t unit[8] = {static_cast<uint8_t>(AChar), 0};
  size_t width = 0;
  if (AChar < 0x80 && FAsciiLayout == TAsciiLayout::OneByte) {
    width = 1;
  } else if (AChar < 0x80 && FAsciiLayout == TAsciiLayout::TwoBytesLE) {
    width = 2;
  } else {
    const StringView text(&AChar, 1);
    if (!CanEncode(text))
      throw EdxSpreadSheetError(u"The text holds characters that its encoding cannot represent");
    const std::vector<uint8_t> bytes = platform::text::StringToBytes(FCodePage, text);
    width = std::min(bytes.size(), sizeof(unit));
    std::copy_n(bytes.begin(), width, unit);
  }
  if (width == 0) return;
  while (ACount > 0) {
    const size_t at = FBuffer.size();
    const int64_t room = at < CFlushSize ? static_cast<int64_t>((CFlushSize - at) / width) : 0;
    const int64_t count = std::clamp<int64_t>(room, 1, ACount);
    FBuffer.resize(at + static_cast<size_t>(count) * width);
    uint8_t* out = FBuffer.data() + at;
    if (width == 1)
      std::memset(out, unit[0], static_cast<size_t>(count));
    else
      for (int64_t i = 0; i < count; ++i, out += width) std::memcpy(out, unit, width);
    ACount -= count;
    if (FBuffer.size() >= CFlushSize) Flush();
  }
}

void TdxSpreadSheetStreamWriter::SetMaxSize(int64_t AMaxSize, String ATooLargeMessage) {
  FMaxSize = AMaxSize;
  FTooLargeMessage = std::move(ATooLargeMessage);
}

void TdxSpreadSheetStreamWriter::Flush() {
  if (FBuffer.empty()) return;
  const auto size = static_cast<int64_t>(FBuffer.size());
  if (size > FMaxSize - FHandedOver) throw EdxSpreadSheetError(FTooLargeMessage);
  if (FStream.Write(FBuffer.data(), size) != size)
    throw EdxSpreadSheetError(u"The text could not be written");
  FHandedOver += size;
  FBuffer.clear();
}

TdxSpreadSheetCustomTextFormatWriter::TdxSpreadSheetCustomTextFormatWriter(TdxCustomSpreadSheet* ASpreadSheet,
                                                                           platform::Stream& AStream)
    : TdxSpreadSheetCustomWriter(ASpreadSheet, AStream) {}

int32_t TdxSpreadSheetCustomTextFormatWriter::Encoding() const { return dxSpreadSheetLegacyTextCodePage(); }

int64_t TdxSpreadSheetCustomTextFormatWriter::MaxFileSize() { return GMaxTextFileSize; }

void TdxSpreadSheetCustomTextFormatWriter::SetMaxFileSize(int64_t AValue) {
  GMaxTextFileSize = std::max<int64_t>(AValue, 1);
}

int64_t TdxSpreadSheetCustomTextFormatWriter::MaxSize() const {
  return TargetFileName().empty() ? INT64_MAX : MaxFileSize();
}

String TdxSpreadSheetCustomTextFormatWriter::TooLargeMessage() const {
  RegisterSpreadSheetFormatTexts();
  return platform::Format(
      platform::GetResourceString(sdxErrorTextFileTooLarge),
      {GetFormatDescription(), static_cast<int32_t>(std::max<int64_t>(MaxSize() >> 20, 1))});
}

void TdxSpreadSheetCustomTextFormatWriter::CheckSize(int64_t ASize) const {
  if (ASize > MaxSize()) throw EdxSpreadSheetError(TooLargeMessage());
}

std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper>
TdxSpreadSheetCustomTextFormatWriter::CreateProgressHelper() {
  return std::make_unique<TdxSpreadSheetCustomFilerProgressHelper>(this, 1);
}

void TdxSpreadSheetCustomTextFormatWriter::WriteData() {
  FStreamWriter = std::make_unique<TdxSpreadSheetStreamWriter>(Stream(), FWriteEncodingPreamble, Encoding());
  if (MaxSize() != INT64_MAX) FStreamWriter->SetMaxSize(MaxSize(), TooLargeMessage());
  platform::TryFinally(
      [this] {
        WriteDocumentHeader();
        WriteContent();
        WriteDocumentFooter();
        FStreamWriter->Flush();
      },
      [this] { FStreamWriter.reset(); });
}

void TdxSpreadSheetCustomTextFormatWriter::WriteContent() {
  TdxSpreadSheetTableView* view = SpreadSheet()->ActiveSheetAsTable();
  if (view == nullptr) return;
  if (WritesValuesOnly()) {
    WriteTableView(view, ValuesArea(*view), true);
    return;
  }
  const TRect& used = view->Dimensions();
  WriteTableView(view, cxRect(0, 0, used.Right, used.Bottom));
}

void TdxSpreadSheetCustomTextFormatWriter::WriteTableView(TdxSpreadSheetTableView* AView, const TRect& AArea,
                                                          bool AValuesOnly) {
  if (FStreamWriter == nullptr)
    throw EdxSpreadSheetError(u"The sheet can be written only while the document is");
  std::unique_ptr<TdxSpreadSheetCustomTextFormatTableViewWriter> writer = CreateTableViewWriter(AView, AArea);
  writer->SetEndRowsAtLastValue(AValuesOnly);
  ExecuteSubTask(std::move(writer));
}

TdxSpreadSheetCustomTextFormatTableViewWriter::TdxSpreadSheetCustomTextFormatTableViewWriter(
    TdxSpreadSheetCustomTextFormatWriter* AOwner, TdxSpreadSheetTableView* AView, const TRect& AArea)
    : TdxSpreadSheetCustomFilerSubTask(AOwner),
      FView(AView),
      FArea(AArea),
      FTextWriter(AOwner),
      FStreamWriter(AOwner->StreamWriter()) {}

void TdxSpreadSheetCustomTextFormatTableViewWriter::Execute() {
  FMemorySavingMode = SpreadSheet()->State().Contains(TdxSpreadSheetState::sssExporting);
  if (!dxSpreadSheetIsValidArea(FArea)) return;
  if (FTextWriter->MaxSize() != INT64_MAX) CheckLeastSize();
  TdxSpreadSheetTableRows& rows = FView->Rows();
  TdxSpreadSheetCustomFilerProgressHelper& progress = FOwner->ProgressHelper();
  progress.BeginStage(rows.Count());
  platform::TryFinally(
      [&] {
        int32_t current = FArea.Top;
        auto writeRow = [&](int32_t AIndex, const TdxSpreadSheetTableRows::TRowEntry* ARow) {
          if (AIndex > FArea.Top) FStreamWriter->WriteLine();
          WriteRow(AIndex, ARow);
        };
        // The rows as the list holds them: a plain row of one cell has no row object to make.
        for (int32_t i = 0; i < rows.Count(); ++i) {
          const TdxSpreadSheetTableRows::TRowEntry row = rows.EntryAt(i);
          const int32_t index = row.Index();
          if (index < FArea.Top) continue;
          if (index > FArea.Bottom) break;
          while (current < index) writeRow(current++, nullptr);
          FNextRow.reset();
          if (i + 1 < rows.Count() && rows.EntryAt(i + 1).Index() == index + 1)
            FNextRow = rows.EntryAt(i + 1);
          writeRow(current++, &row);
          progress.NextTask();
        }
        if (FWriteRowsToTheAreaBottom)
          while (current <= FArea.Bottom) writeRow(current++, nullptr);
      },
      [&] {
        FNextRow.reset();
        progress.EndStage();
      });
}

void TdxSpreadSheetCustomTextFormatTableViewWriter::CheckLeastSize() const {
  const TdxSpreadSheetTableRows& rows = FView->Rows();
  int64_t positions = 0;
  int64_t filledRows = 0;
  for (int32_t i = 0; i < rows.Count(); ++i) {
    const TdxSpreadSheetTableRows::TRowEntry row = rows.EntryAt(i);
    if (row.Index() < FArea.Top) continue;
    if (row.Index() > FArea.Bottom) break;
    int32_t last = LastWrittenColumn(row);
    if (FEnumBlankCellsInTheEndOfLine) last = FArea.Right;
    if (last < FArea.Left) continue;
    positions += int64_t{last} - FArea.Left + 1;
    ++filledRows;
  }
  FTextWriter->CheckSize(FStreamWriter->Size() + LeastSize(positions, filledRows));
}

int32_t TdxSpreadSheetCustomTextFormatTableViewWriter::LastWrittenColumn(
    const TdxSpreadSheetTableRows::TRowEntry& ARow) const {
  for (int32_t c = ARow.CellCount() - 1; c >= 0; --c) {
    TdxSpreadSheetCell* cell = ARow.Cell(c);
    const int32_t column = cell->ColumnIndex();
    if (column < FArea.Left) break;
    if (column > FArea.Right || (FEndRowsAtLastValue && cell->IsEmpty())) continue;
    return column;
  }
  return FArea.Left - 1;
}

void TdxSpreadSheetCustomTextFormatTableViewWriter::WriteRow(int32_t ARowIndex,
                                                             const TdxSpreadSheetTableRows::TRowEntry* ARow) {
  int32_t current = FArea.Left;
  if (ARow != nullptr) {
    const int32_t last = FEndRowsAtLastValue ? LastWrittenColumn(*ARow) : FArea.Right;
    for (int32_t i = 0; i < ARow->CellCount(); ++i) {
      TdxSpreadSheetCell* cell = ARow->Cell(i);
      const int32_t column = cell->ColumnIndex();
      if (column < FArea.Left) continue;
      if (column > last) break;
      if (current < column) WriteBlankCells(ARowIndex, current, column - 1);
      current = column;
      WriteCell(ARowIndex, current++, cell);
      if (FMemorySavingMode) {
        cell->ReleaseDisplayValue();
        cell->ReleaseStyleObject();
      }
    }
  }
  const int32_t end =
      FEnumBlankCellsInTheEndOfLine ? FArea.Right : std::min(RowEndBeyondCells(ARowIndex), FArea.Right);
  if (current <= end) WriteBlankCells(ARowIndex, current, end);
}

void TdxSpreadSheetCustomTextFormatTableViewWriter::WriteBlankCells(int32_t ARowIndex, int32_t AFirstColumn,
                                                                    int32_t ALastColumn) {
  for (int32_t column = AFirstColumn; column <= ALastColumn; ++column) WriteCell(ARowIndex, column, nullptr);
}
