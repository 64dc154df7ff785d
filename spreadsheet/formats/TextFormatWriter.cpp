#include "spreadsheet/formats/TextFormatWriter.h"

#include <algorithm>
#include <exception>

#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "platform/text/CodePages.h"
#include "platform/text/Locale.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItems.h"

namespace {

constexpr size_t CFlushSize = 64 * 1024;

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

void TdxSpreadSheetStreamWriter::Flush() {
  if (FBuffer.empty()) return;
  const auto size = static_cast<int64_t>(FBuffer.size());
  if (FStream.Write(FBuffer.data(), size) != size)
    throw EdxSpreadSheetError(u"The text could not be written");
  FBuffer.clear();
}

TdxSpreadSheetCustomTextFormatWriter::TdxSpreadSheetCustomTextFormatWriter(TdxCustomSpreadSheet* ASpreadSheet,
                                                                           platform::Stream& AStream)
    : TdxSpreadSheetCustomWriter(ASpreadSheet, AStream) {}

int32_t TdxSpreadSheetCustomTextFormatWriter::Encoding() const { return dxSpreadSheetLegacyTextCodePage(); }

std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper>
TdxSpreadSheetCustomTextFormatWriter::CreateProgressHelper() {
  return std::make_unique<TdxSpreadSheetCustomFilerProgressHelper>(this, 1);
}

void TdxSpreadSheetCustomTextFormatWriter::WriteData() {
  FStreamWriter = std::make_unique<TdxSpreadSheetStreamWriter>(Stream(), FWriteEncodingPreamble, Encoding());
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
  const TRect& used = view->Dimensions();
  WriteTableView(view, cxRect(0, 0, used.Right, used.Bottom));
}

void TdxSpreadSheetCustomTextFormatWriter::WriteTableView(TdxSpreadSheetTableView* AView,
                                                          const TRect& AArea) {
  if (FStreamWriter == nullptr)
    throw EdxSpreadSheetError(u"The sheet can be written only while the document is");
  ExecuteSubTask(CreateTableViewWriter(AView, AArea));
}

TdxSpreadSheetCustomTextFormatTableViewWriter::TdxSpreadSheetCustomTextFormatTableViewWriter(
    TdxSpreadSheetCustomTextFormatWriter* AOwner, TdxSpreadSheetTableView* AView, const TRect& AArea)
    : TdxSpreadSheetCustomFilerSubTask(AOwner),
      FView(AView),
      FArea(AArea),
      FStreamWriter(AOwner->StreamWriter()) {}

void TdxSpreadSheetCustomTextFormatTableViewWriter::Execute() {
  FMemorySavingMode = SpreadSheet()->State().Contains(TdxSpreadSheetState::sssExporting);
  if (!dxSpreadSheetIsValidArea(FArea)) return;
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
          writeRow(current++, &row);
          progress.NextTask();
        }
      },
      [&] { progress.EndStage(); });
}

void TdxSpreadSheetCustomTextFormatTableViewWriter::WriteRow(int32_t ARowIndex,
                                                             const TdxSpreadSheetTableRows::TRowEntry* ARow) {
  int32_t current = FArea.Left;
  if (ARow != nullptr) {
    for (int32_t i = 0; i < ARow->CellCount(); ++i) {
      TdxSpreadSheetCell* cell = ARow->Cell(i);
      const int32_t column = cell->ColumnIndex();
      if (column < FArea.Left) continue;
      if (column > FArea.Right) break;
      while (current < column) WriteCell(ARowIndex, current++, nullptr);
      WriteCell(ARowIndex, current++, cell);
      if (FMemorySavingMode) {
        cell->ReleaseDisplayValue();
        cell->ReleaseStyleObject();
      }
    }
  }
  if (FEnumBlankCellsInTheEndOfLine)
    while (current <= FArea.Right) WriteCell(ARowIndex, current++, nullptr);
}
