#include "spreadsheet/model/SpreadSheetPasteCellDataFromStreamHelper.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

[[noreturn]] void Corrupted() {
  throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorDocumentIsCorrupted));
}

int64_t Remaining(platform::Stream& AStream) {
  return AStream.Size() - AStream.Seek(0, platform::SeekOrigin::Current);
}

// A count read from the data, checked against the bytes left: each item takes at least
// AItemSize of them.
int32_t ReadCount(TcxReader& AReader, platform::Stream& AStream, int64_t AItemSize) {
  const int32_t count = AReader.ReadInteger();
  if (count < 0 || static_cast<int64_t>(count) * AItemSize > Remaining(AStream)) Corrupted();
  return count;
}

std::vector<uint8_t> ReadSection(TcxReader& AReader, platform::Stream& AStream) {
  const int32_t size = ReadCount(AReader, AStream, 1);
  std::vector<uint8_t> result(static_cast<size_t>(size));
  if (size > 0) AReader.ReadBuffer(result.data(), size);
  return result;
}

bool IsOnGrid(const TRect& R) {
  return dxSpreadSheetIsValidArea(R) && R.Right <= dxSpreadSheetMaxColumnIndex &&
         R.Bottom <= dxSpreadSheetMaxRowIndex;
}

// The platform reader's end-of-data error becomes the reader's own.
template <typename TBody>
void Reading(TBody&& ABody) {
  try {
    ABody();
  } catch (const platform::IOException&) {
    Corrupted();
  }
}

}  // namespace

TdxSpreadSheetPasteCellDataFromStreamHelper::TdxSpreadSheetPasteCellDataFromStreamHelper(
    platform::Stream& AStream) {
  Reading([&] {
    TcxReader reader(AStream, Version());
    if (reader.ReadInteger() != 0) {
      FDataArea = reader.ReadRect();
      if (!IsOnGrid(FDataArea)) Corrupted();
      const int32_t merged = ReadCount(reader, AStream, 16);
      FMergedCells.reserve(static_cast<size_t>(merged));
      for (int32_t i = 0; i < merged; ++i) {
        const TRect r = reader.ReadRect();
        if (!IsOnGrid(r)) Corrupted();
        FMergedCells.push_back(r);
      }
      FStyles = ReadSection(reader, AStream);
      FCells = ReadSection(reader, AStream);
      // Every position of the data has a record of at least two integers and two flags.
      const int64_t positions = (static_cast<int64_t>(FDataArea.Right) - FDataArea.Left + 1) *
                                (static_cast<int64_t>(FDataArea.Bottom) - FDataArea.Top + 1);
      // (Copied data that holds only a floating object has no cell records at all.)
      if (!FCells.empty() && positions * 10 > static_cast<int64_t>(FCells.size())) Corrupted();
      FContainers = ReadSection(reader, AStream);
      // Array formulas: their offset in the data, their size and their text.
      const int32_t arrays = ReadCount(reader, AStream, 20);
      const int32_t width = FDataArea.Right - FDataArea.Left + 1,
                    height = FDataArea.Bottom - FDataArea.Top + 1;
      for (int32_t i = 0; i < arrays; ++i) {
        TArrayFormula formula;
        formula.Offset.X = reader.ReadInteger();
        formula.Offset.Y = reader.ReadInteger();
        formula.Size.cx = reader.ReadInteger();
        formula.Size.cy = reader.ReadInteger();
        formula.Formula = reader.ReadWideString();
        if (formula.Offset.X < 0 || formula.Offset.Y < 0 || formula.Size.cx < 1 || formula.Size.cy < 1 ||
            static_cast<int64_t>(formula.Offset.X) + formula.Size.cx > width ||
            static_cast<int64_t>(formula.Offset.Y) + formula.Size.cy > height)
          Corrupted();
        FArrayFormulas.push_back(std::move(formula));
      }
    }
    FOriginalArea = FDataArea;
    if (Remaining(AStream) == 0) return;  // no trailer at all
    if (reader.ReadInteger() != 2) return;
    reader.ReadInteger();  // reserved
    const int32_t version = reader.ReadInteger();
    FOriginalArea = reader.ReadRect();
    if (!dxSpreadSheetIsValidArea(FOriginalArea)) FOriginalArea = cxInvalidRect;
    FCopyMode = TdxSpreadSheetClipboardCopyMode::ccmCopy;
    if (version >= 3) {
      const uint8_t mode = reader.ReadByte();
      if (mode > static_cast<uint8_t>(TdxSpreadSheetClipboardCopyMode::ccmCut)) Corrupted();
      FCopyMode = static_cast<TdxSpreadSheetClipboardCopyMode>(mode);
      FSourceSheetID = reader.ReadWideString();
    }
    if (version > 3 && reader.ReadInteger() == 3) FComments = ReadSection(reader, AStream);
  });
}

void TdxSpreadSheetPasteCellDataFromStreamHelper::Copy() const { throw EdxSpreadSheetError(u"Unavailable"); }

std::vector<TdxSpreadSheetCellStyleHandle*> TdxSpreadSheetPasteCellDataFromStreamHelper::ReadStyles(
    TdxSpreadSheetTableView* AView) const {
  std::vector<TdxSpreadSheetCellStyleHandle*> result;
  if (FStyles.empty()) return result;
  platform::MemoryStream stream(FStyles);
  TcxReader reader(stream, 13);
  const int32_t count = ReadCount(reader, stream, 1);
  for (int32_t i = 0; i < count; ++i) result.push_back(AView->GetCellStyles().CreateStyleFromStream(reader));
  return result;
}

void TdxSpreadSheetPasteCellDataFromStreamHelper::PasteCells(
    TdxSpreadSheetTableView* AView, const TRect& ADestination,
    const std::vector<TdxSpreadSheetCellStyleHandle*>& AStyles) {
  TdxSpreadSheetFormulaAsTextInfoList formulas(AView->SpreadSheet());
  platform::MemoryStream stream(FCells);
  TcxReader reader(stream, Version());
  TdxSpreadSheetCellStyleHandle* defaultStyle = AView->GetCellStyles().DefaultStyle();
  for (int32_t row = ADestination.Top; row <= ADestination.Bottom; ++row)
    for (int32_t column = ADestination.Left; column <= ADestination.Right; ++column) {
      reader.ReadInteger();
      reader.ReadInteger();
      if (reader.ReadBoolean()) {
        const int32_t index = reader.ReadInteger();
        if (index < 0 || static_cast<size_t>(index) >= AStyles.size()) Corrupted();
        TdxSpreadSheetCell* cell = AView->CreateCell(row, column);
        cell->SetStyleHandle(AStyles[static_cast<size_t>(index)]);
        cell->LoadFromStream(reader, formulas);
        if (AView->IsProtected()) cell->Style().SetLocked(false);
      } else if (TdxSpreadSheetCell* cell = AView->GetCell(row, column)) {
        cell->Clear();
        cell->SetStyleHandle(defaultStyle);
      }
      if (reader.ReadBoolean()) {
        TdxSpreadSheetHyperlink* link = AView->Hyperlinks().Add(row, column);
        link->LoadFromStream(reader);
        link->SetArea(TRect{column, row, column, row});
      }
    }
  for (const TArrayFormula& array : FArrayFormulas) {
    const int32_t left = ADestination.Left + array.Offset.X, top = ADestination.Top + array.Offset.Y;
    formulas.Add(AView->CreateCell(top, left), array.Formula, /*AIsArray=*/true, /*AIsShared=*/false,
                 TRect{left, top, left + array.Size.cx - 1, top + array.Size.cy - 1});
  }
  formulas.ResolveReferences();
  MergeBordersForInsertedCells(AView, ADestination);
}

void TdxSpreadSheetPasteCellDataFromStreamHelper::MergeBordersForInsertedCells(TdxSpreadSheetTableView* AView,
                                                                               const TRect& AArea) {
  AView->ForEachCell(AArea, [&](TdxSpreadSheetCell* ACell) {
    for (TcxBorder side : dxAllBorders) {
      TdxSpreadSheetCellBorder& border = ACell->Style().GetBorder(side);
      if (border.Style() != TdxSpreadSheetCellBorderStyle::sscbsDefault) continue;
      const int32_t row = ACell->RowIndex() + (side == TcxBorder::bTop      ? -1
                                               : side == TcxBorder::bBottom ? 1
                                                                            : 0);
      const int32_t column = ACell->ColumnIndex() + (side == TcxBorder::bLeft    ? -1
                                                     : side == TcxBorder::bRight ? 1
                                                                                 : 0);
      if (row < 0 || column < 0 || row > dxSpreadSheetMaxRowIndex || column > dxSpreadSheetMaxColumnIndex)
        continue;
      if (TdxSpreadSheetCell* neighbour = AView->GetCell(row, column)) {
        const auto facing = static_cast<TcxBorder>((static_cast<size_t>(side) + 2) % 4);
        border.Assign(neighbour->Style().GetBorder(facing));
      }
    }
  });
}

namespace {

// An object of the data read on a sheet that is not the user's; freed on every way out.
class TdxPasteScratchObject {
 public:
  TdxPasteScratchObject(TdxSpreadSheetTableView* AScratch, TdxSpreadSheetContainerClass AClass)
      : FList(AScratch->Containers()), FObject(FList.Add(AClass)) {}
  ~TdxPasteScratchObject() { FList.Delete(FObject); }
  TdxPasteScratchObject(const TdxPasteScratchObject&) = delete;
  TdxPasteScratchObject& operator=(const TdxPasteScratchObject&) = delete;
  TdxSpreadSheetContainer* operator->() const { return FObject; }
  TdxSpreadSheetContainer& operator*() const { return *FObject; }

 private:
  TdxSpreadSheetContainers& FList;
  TdxSpreadSheetContainer* FObject;  // owned by the list
};

// Reads one object record; a record that does not hold a valid object is the data's fault.
void PasteLoadObject(TdxSpreadSheetContainer& AObject, TcxReader& AReader) {
  try {
    AObject.LoadFromStream(AReader);
  } catch (const EdxSpreadSheetError&) {
    Corrupted();
  }
}

// Object bounds further out than any sheet reaches are not a real object's.
constexpr int32_t kMaxPastedBoundsExtent = 1 << 28;

}  // namespace

std::vector<TdxSpreadSheetPasteCellDataFromStreamHelper::TObjectRecord>
TdxSpreadSheetPasteCellDataFromStreamHelper::ReadObjects(TdxSpreadSheetTableView* AScratch) const {
  std::vector<TObjectRecord> result;
  const int32_t width = FDataArea.Right - FDataArea.Left + 1, height = FDataArea.Bottom - FDataArea.Top + 1;
  {
    platform::MemoryStream stream(FComments);
    TcxReader reader(stream, Version());
    while (Remaining(stream) > 0) {
      TObjectRecord record;
      record.IsComment = true;
      record.Class = &dxSpreadSheetContainerFactory<TdxSpreadSheetCommentContainer>;
      record.Section = &FComments;
      record.Cell.X = reader.ReadInteger();
      record.Cell.Y = reader.ReadInteger();
      if (record.Cell.X < 0 || record.Cell.Y < 0 || record.Cell.X >= width || record.Cell.Y >= height)
        Corrupted();
      record.Start = stream.Position();
      TdxPasteScratchObject comment(AScratch, record.Class);
      PasteLoadObject(*comment, reader);
      record.Bounds = comment->Calculator().CalculateBounds();
      result.push_back(record);
    }
  }
  platform::MemoryStream stream(FContainers);
  TcxReader reader(stream, Version());
  while (Remaining(stream) > 0) {
    const int32_t length = ReadCount(reader, stream, 1);
    std::string name(static_cast<size_t>(length), '\0');
    if (length > 0) reader.ReadBuffer(name.data(), length);
    TObjectRecord record;
    record.Class = dxSpreadSheetFindContainerClass(name);
    if (record.Class == nullptr ||
        record.Class == &dxSpreadSheetContainerFactory<TdxSpreadSheetCommentContainer>)
      break;  // an object the model cannot make: its record has no length to step over
    record.Section = &FContainers;
    record.Start = stream.Position();
    TdxPasteScratchObject object(AScratch, record.Class);
    PasteLoadObject(*object, reader);
    record.Bounds = reader.ReadRect();
    const TRect& r = record.Bounds;
    if (r.Right < r.Left || r.Bottom < r.Top ||
        std::abs(static_cast<int64_t>(r.Left)) > kMaxPastedBoundsExtent ||
        std::abs(static_cast<int64_t>(r.Top)) > kMaxPastedBoundsExtent ||
        static_cast<int64_t>(r.Right) - r.Left > kMaxPastedBoundsExtent ||
        static_cast<int64_t>(r.Bottom) - r.Top > kMaxPastedBoundsExtent)
      Corrupted();
    result.push_back(record);
  }
  return result;
}

void TdxSpreadSheetPasteCellDataFromStreamHelper::PasteObjects(TdxSpreadSheetTableView* AView,
                                                               TdxSpreadSheetTableView* AScratch,
                                                               const std::vector<TObjectRecord>& AObjects,
                                                               const TRect& ADestination) const {
  TdxSpreadSheetContainers& list = AView->Containers();
  for (const TObjectRecord& record : AObjects) {
    if (!record.IsComment && !AView->CanEditContainers()) continue;
    platform::MemoryStream stream(*record.Section);
    stream.Seek(record.Start, platform::SeekOrigin::Begin);
    TcxReader reader(stream, Version());
    TdxPasteScratchObject source(AScratch, record.Class);
    PasteLoadObject(*source, reader);
    const int32_t w = record.Bounds.Right - record.Bounds.Left, h = record.Bounds.Bottom - record.Bounds.Top;
    if (record.IsComment) {
      TdxSpreadSheetCell* cell =
          AView->CreateCell(ADestination.Top + record.Cell.Y, ADestination.Left + record.Cell.X);
      if (TdxSpreadSheetCommentContainer* existing = list.FindCommentContainer(cell);
          existing != nullptr && existing->Cell() == cell)
        list.Delete(existing);
      TdxSpreadSheetCommentContainer* comment = list.AddCommentContainer(cell);
      const TRect place = TdxSpreadSheetCommentContainer::GetDefaultPosition(AView, cell);
      comment->AssignContent(*source, TRect{place.Left, place.Top, place.Left + w, place.Top + h});
    } else {
      const TRect cell =
          TdxSpreadSheetContainerCalculator::CellBounds(AView, ADestination.Top, ADestination.Left);
      TdxSpreadSheetContainer* object = list.Add(record.Class);
      object->AssignContent(*source, TRect{cell.Left, cell.Top, cell.Left + w, cell.Top + h});
    }
  }
}

void TdxSpreadSheetPasteCellDataFromStreamHelper::Paste(TdxSpreadSheetTableView* AView,
                                                        const TPoint& ADestPoint) {
  if (!dxSpreadSheetIsValidArea(FDataArea)) return;  // the data carries no cells
  const TRect destination{ADestPoint.X, ADestPoint.Y, ADestPoint.X + (FDataArea.Right - FDataArea.Left),
                          ADestPoint.Y + (FDataArea.Bottom - FDataArea.Top)};
  if (!IsOnGrid(destination))
    throw EdxSpreadSheetError(platform::GetResourceString(sdxErrorInvalidPasteArea));
  // A trial on a workbook of its own with sheets of the same names, so that a record that does
  // not hold what it claims fails before the sheet is touched.
  TdxSpreadSheet trial;
  TdxSpreadSheetTableView* trialSheet = trial.ActiveSheetAsTable();
  std::vector<TObjectRecord> objects;
  Reading([&] {
    TdxCustomSpreadSheet* book = AView->SpreadSheet();
    for (int32_t i = 0; i < book->SheetCount(); ++i) {
      TdxSpreadSheetCustomView* sheet = book->GetSheet(i);
      if (i == 0)
        trial.GetSheet(0)->SetCaption(sheet->Caption());
      else
        trial.AddSheet(sheet->Caption());
      if (sheet == AView) trialSheet = static_cast<TdxSpreadSheetTableView*>(trial.GetSheet(i));
    }
    if (!FCells.empty()) PasteCells(trialSheet, destination, ReadStyles(trialSheet));
    objects = ReadObjects(trialSheet);
  });
  // One paste is one undo step, whatever it brings: cells, styles, links, comments, objects.
  AView->BeginUpdate();
  platform::TryFinally(
      [&] {
        dxSpreadSheetHistoryActionBracket(
            AView->GetHistory(), &dxHistoryActionFactory<TdxSpreadSheetHistoryPasteFromClipboardAction>, [&] {
              Reading([&] {
                if (!FCells.empty()) PasteCells(AView, destination, ReadStyles(AView));
                PasteObjects(AView, trialSheet, objects, destination);
              });
            });
      },
      [&] { AView->EndUpdate(); });
}
