#include "spreadsheet/formats/TextFormatTxt.h"

#include <algorithm>

#include "platform/text/CodePages.h"
#include "spreadsheet/formats/FormatTexts.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItems.h"

namespace {

constexpr int32_t CColumnGap = 2;

}  // namespace

TdxSpreadSheetTXTFormatSettings& dxSpreadSheetTXTFormatSettings() {
  static TdxSpreadSheetTXTFormatSettings settings;
  return settings;
}

int32_t TdxSpreadSheetTXTWriter::Encoding() const {
  const int32_t encoding = dxSpreadSheetTXTFormatSettings().Encoding;
  return encoding != 0 ? encoding : platform::text::CP_UTF16LE;
}

std::unique_ptr<TdxSpreadSheetCustomTextFormatTableViewWriter> TdxSpreadSheetTXTWriter::CreateTableViewWriter(
    TdxSpreadSheetTableView* AView, const TRect& AArea) {
  return std::make_unique<TdxSpreadSheetTXTTableViewWriter>(this, AView, AArea);
}

String TdxSpreadSheetTXTWriter::GetFormatDescription() const {
  RegisterSpreadSheetFormatTexts();
  return platform::GetResourceString(sdxTXTFormatDescription);
}

TdxSpreadSheetTXTTableViewWriter::TdxSpreadSheetTXTTableViewWriter(TdxSpreadSheetTXTWriter* AOwner,
                                                                   TdxSpreadSheetTableView* AView,
                                                                   const TRect& AArea)
    : TdxSpreadSheetCustomTextFormatTableViewWriter(AOwner, AView, AArea),
      FSettings(dxSpreadSheetTXTFormatSettings()) {}

void TdxSpreadSheetTXTTableViewWriter::Execute() {
  CalculateColumnWidths();
  TdxSpreadSheetCustomTextFormatTableViewWriter::Execute();
}

void TdxSpreadSheetTXTTableViewWriter::CalculateColumnWidths() {
  const TRect& used = View()->Dimensions();
  FColumnWidths.assign(static_cast<size_t>(std::max(used.Right, 0)) + 1, 0);
  const bool memorySaving = SpreadSheet()->State().Contains(TdxSpreadSheetState::sssExporting);
  TdxSpreadSheetTableRows& rows = View()->Rows();
  for (int32_t r = 0; r < rows.Count(); ++r) {
    const TdxSpreadSheetTableRows::TRowEntry row = rows.EntryAt(r);
    if (row.Index() < used.Top) continue;
    if (row.Index() > used.Bottom) break;
    for (int32_t c = 0; c < row.CellCount(); ++c) {
      TdxSpreadSheetCell* cell = row.Cell(c);
      const int32_t column = cell->ColumnIndex();
      if (column < used.Left) continue;
      if (column > used.Right) break;
      const auto length = static_cast<int32_t>(cell->TransientDisplayText().size());
      TdxSpreadSheetMergedCell* merged =
          View()->MergedCells().Count() > 0 ? View()->MergedCells().FindCell(row.Index(), column) : nullptr;
      if (merged == nullptr) {
        int32_t& width = FColumnWidths[static_cast<size_t>(column)];
        width = std::max(width, length);
      } else if (merged->Area().Top == row.Index() && merged->Area().Left == column) {
        // A merged text shares its width among the columns it spans.
        const TRect& area = merged->Area();
        const int32_t share = length / (area.Right - area.Left + 1);
        for (int32_t c = area.Left; c <= std::min(area.Right, used.Right); ++c) {
          int32_t& width = FColumnWidths[static_cast<size_t>(c)];
          width = std::max(width, share);
        }
      }
      if (memorySaving) {
        cell->ReleaseDisplayValue();
        cell->ReleaseStyleObject();
      }
    }
  }
}

void TdxSpreadSheetTXTTableViewWriter::WriteBlankCells(int32_t ARowIndex, int32_t AFirstColumn,
                                                       int32_t ALastColumn) {
  if (!FSettings.Separator.empty() || !FSettings.BeginString.empty() || !FSettings.EndString.empty()) {
    TdxSpreadSheetCustomTextFormatTableViewWriter::WriteBlankCells(ARowIndex, AFirstColumn, ALastColumn);
    return;
  }
  int64_t blanks = 0;
  for (int32_t column = AFirstColumn; column <= ALastColumn; ++column) {
    const int32_t width = column >= 0 && static_cast<size_t>(column) < FColumnWidths.size()
                              ? FColumnWidths[static_cast<size_t>(column)]
                              : 0;
    blanks += int64_t{width} + CColumnGap;
  }
  StreamWriter().Write(u' ', blanks);
}

int64_t TdxSpreadSheetTXTTableViewWriter::LeastSize(int64_t APositions, int64_t ARows) const {
  const int32_t codePage = StreamWriter().CodePage();
  auto bytes = [&](const String& AText) {
    return static_cast<int64_t>(platform::text::StringToBytes(codePage, AText).size());
  };
  const int64_t around = bytes(FSettings.BeginString + FSettings.EndString);
  if (FSettings.Separator.empty()) return APositions * (around + bytes(String(CColumnGap, u' ')));
  return APositions * around + (APositions - ARows) * bytes(FSettings.Separator);
}

void TdxSpreadSheetTXTTableViewWriter::WriteCell(int32_t /*ARowIndex*/, int32_t AColumnIndex,
                                                 TdxSpreadSheetCell* ACell) {
  TdxSpreadSheetStreamWriter& writer = StreamWriter();
  writer.Write(FSettings.BeginString);
  int32_t length = 0;
  if (ACell != nullptr) {
    const String text = ACell->TransientDisplayText();
    length = static_cast<int32_t>(text.size());
    writer.Write(text);
  }
  writer.Write(FSettings.EndString);
  if (AColumnIndex < Area().Right) writer.Write(FSettings.Separator);
  if (FSettings.Separator.empty()) {
    const int32_t width = AColumnIndex >= 0 && static_cast<size_t>(AColumnIndex) < FColumnWidths.size()
                              ? FColumnWidths[static_cast<size_t>(AColumnIndex)]
                              : 0;
    writer.Write(u' ', int64_t{std::max(width - length, 0)} + CColumnGap);
  }
}

String TdxSpreadSheetTXTFormat::GetDescription() const {
  RegisterSpreadSheetFormatTexts();
  return platform::GetResourceString(sdxTXTFormatDescription);
}

TdxSpreadSheetCustomWriterClass TdxSpreadSheetTXTFormat::GetWriter() const {
  return &dxSpreadSheetWriterFactory<TdxSpreadSheetTXTWriter>;
}
