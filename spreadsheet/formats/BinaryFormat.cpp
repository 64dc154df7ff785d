#include "spreadsheet/formats/BinaryFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"

namespace {

constexpr char kBinaryHeader[8] = {'D', 'X', 'S', 'S', 'v', '2', 'B', 'F'};
constexpr int32_t kBinaryMarker = 0x20534642;  // "BFS "
constexpr std::string_view kTableViewClassName = "TdxSpreadSheetTableView";
// Outline groups nest at most this deep in the model; a stream that claims more is damage.
constexpr int32_t kMaxGroupDepth = 16;

// The protection kinds of version 14.
enum class TBinaryProtectionKind : uint8_t { Standard = 0, Strong = 1 };

using TSheetPermission = TdxSpreadSheetSheetPermission;
constexpr TSheetPermission kPermissionOrder[] = {
    TSheetPermission::AllowDeleteColumns,       TSheetPermission::AllowDeleteRows,
    TSheetPermission::AllowResizeColumns,       TSheetPermission::AllowEditContainers,
    TSheetPermission::AllowEditHyperlinks,      TSheetPermission::AllowResizeRows,
    TSheetPermission::AllowFormatCells,         TSheetPermission::AllowInsertColumns,
    TSheetPermission::AllowInsertRows,          TSheetPermission::AllowSelectLockedCells,
    TSheetPermission::AllowSelectUnlockedCells, TSheetPermission::AllowSort};

TdxDefaultBoolean ToDefaultBoolean(int32_t AValue) {
  return AValue == 0   ? TdxDefaultBoolean::bFalse
         : AValue == 1 ? TdxDefaultBoolean::bTrue
                       : TdxDefaultBoolean::bDefault;
}

template <typename E>
E ToEnum(int32_t AValue, E ALast) {
  return AValue < 0 || AValue > static_cast<int32_t>(ALast) ? E{} : static_cast<E>(AValue);
}

// The name a floating object's class is registered under.
std::string ContainerClassName(const TdxSpreadSheetContainer& AContainer) {
  for (const char* name :
       {"TdxSpreadSheetCommentContainer", "TdxSpreadSheetPictureContainer", "TdxSpreadSheetShapeContainer",
        "TdxSpreadSheetTextBoxContainer", "TdxSpreadSheetContainer"})
    if (dxSpreadSheetFindContainerClass(name) == AContainer.ClassType()) return name;
  return "TdxSpreadSheetContainer";
}

}  // namespace

// --- format ------------------------------------------------------------------------------------

int32_t TdxSpreadSheetBinaryFormat::ReadHeaderVersion(platform::Stream& AStream) {
  const int64_t position = AStream.Position();
  uint8_t header[12];
  const int64_t read = AStream.Read(header, sizeof header);
  AStream.SetPosition(position);
  if (read != static_cast<int64_t>(sizeof header) || std::memcmp(header, kBinaryHeader, 8) != 0) return 0;
  const int32_t version = static_cast<int32_t>(static_cast<uint32_t>(header[8]) | (uint32_t{header[9]} << 8) |
                                               (uint32_t{header[10]} << 16) | (uint32_t{header[11]} << 24));
  return version >= 1 && version <= CurrentVersion ? version : 0;
}

bool TdxSpreadSheetBinaryFormat::CanReadFromStream(platform::Stream& AStream) const {
  return ReadHeaderVersion(AStream) != 0;
}

TdxSpreadSheetCustomReaderClass TdxSpreadSheetBinaryFormat::GetReader() const {
  return &dxSpreadSheetReaderFactory<TdxSpreadSheetBinaryReader>;
}

TdxSpreadSheetCustomWriterClass TdxSpreadSheetBinaryFormat::GetWriter() const {
  return &dxSpreadSheetWriterFactory<TdxSpreadSheetBinaryWriter>;
}

void dxSpreadSheetRegisterBinaryFormat() {
  static std::once_flag once;
  std::call_once(once, [] { dxSpreadSheetFormat<TdxSpreadSheetBinaryFormat>()->Register(); });
}

// --- writer ------------------------------------------------------------------------------------

TdxSpreadSheetBinaryWriter::TdxSpreadSheetBinaryWriter(TdxCustomSpreadSheet* ASpreadSheet,
                                                       platform::Stream& AStream)
    : TdxSpreadSheetCustomWriter(ASpreadSheet, AStream) {}

TdxSpreadSheetBinaryWriter::~TdxSpreadSheetBinaryWriter() = default;

std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> TdxSpreadSheetBinaryWriter::CreateProgressHelper() {
  return std::make_unique<TdxSpreadSheetCustomFilerProgressHelper>(this, 1);
}

void TdxSpreadSheetBinaryWriter::WriteData() {
  // The clipboard's data may be pasted into a program running in another language: formulas go
  // with the built-in function names, which the reader takes in every language.
  TdxSpreadSheetBuiltInFunctionNamesScope builtInNames(SpreadSheet()->FormatSettings());
  Stream().WriteBuffer(kBinaryHeader, sizeof kBinaryHeader);
  // A workbook without hidden or resized ranges is written as version 14, which older programs
  // read; version 15 only adds those ranges.
  bool anyRuns = false;
  TdxCustomSpreadSheet& book = *SpreadSheet();
  for (int32_t i = 0; i < book.SheetCount(); ++i)
    if (auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(i)))
      anyRuns = anyRuns || !view->Rows().Runs().Empty() || !view->Columns().Runs().Empty();
  const int32_t version = anyRuns ? TdxSpreadSheetBinaryFormat::CurrentVersion : 14;
  FWriter = std::make_unique<TcxWriter>(Stream(), version);
  FWriter->WriteInteger(version);
  WriteProperties();
  WriteExternalLinks();
  WriteCellStyles();
  WriteViews();
  WriteDefinedNames();
  WriteHyperlinks();
}

void TdxSpreadSheetBinaryWriter::WriteMarker() { FWriter->WriteInteger(kBinaryMarker); }

void TdxSpreadSheetBinaryWriter::WriteRect(const TRect& ARect) { FWriter->WriteRect(ARect); }

// Only the verifier goes into the stream: a standard key word, or the algorithm, salt, hash and
// spin count of a strong one. The password the user typed never does.
void TdxSpreadSheetBinaryWriter::WriteProtection(const TdxSpreadSheetCustomProtectionOptions& AOptions) {
  const TdxSpreadSheetProtectionInfoRef& info = AOptions.ProtectionInfo();
  auto* standard = dynamic_cast<TdxSpreadSheetStandardProtectionInfo*>(info.get());
  auto* strong = dynamic_cast<TdxSpreadSheetStrongProtectionInfo*>(info.get());
  FWriter->WriteBoolean(standard != nullptr || strong != nullptr);
  if (standard != nullptr) {
    FWriter->WriteByte(static_cast<uint8_t>(TBinaryProtectionKind::Standard));
    FWriter->WriteWord(standard->KeyWord());
  } else if (strong != nullptr) {
    FWriter->WriteByte(static_cast<uint8_t>(TBinaryProtectionKind::Strong));
    FWriter->WriteInteger(static_cast<int32_t>(strong->HashAlgorithm()));
    FWriter->WriteInteger(static_cast<int32_t>(strong->SaltValue().size()));
    FWriter->WriteBuffer(strong->SaltValue().data(), static_cast<int64_t>(strong->SaltValue().size()));
    FWriter->WriteInteger(static_cast<int32_t>(strong->HashValue().size()));
    FWriter->WriteBuffer(strong->HashValue().data(), static_cast<int64_t>(strong->HashValue().size()));
    FWriter->WriteInteger(strong->SpinCount());
  }
}

void TdxSpreadSheetBinaryWriter::WriteProperties() {
  TdxCustomSpreadSheet& book = *SpreadSheet();
  TdxSpreadSheetOptionsView& view = book.OptionsView();
  WriteMarker();
  FWriter->WriteInteger(static_cast<int32_t>(view.DateTimeSystem()));
  FWriter->WriteInteger(view.R1C1Reference() ? 1 : 0);
  for (bool value : {view.GridLines(), view.ShowFormulas(), view.ZeroValues(), view.Headers(),
                     view.HorizontalScrollBar(), view.VerticalScrollBar()})
    FWriter->WriteBoolean(value);
  FWriter->WriteBoolean(book.OptionsProtection().Protected());
  FWriter->WriteBoolean(book.OptionsBehavior().IterativeCalculation);
  FWriter->WriteInteger(book.OptionsBehavior().IterativeCalculationMaxCount());
  FWriter->WriteBoolean(book.OptionsProtection().AllowChangeStructure());
  WriteProtection(book.OptionsProtection());
}

void TdxSpreadSheetBinaryWriter::WriteExternalLinks() {
  // The model keeps no links to other workbooks of its own: formulas name them as they stand.
  WriteMarker();
  FWriter->WriteInteger(0);
}

void TdxSpreadSheetBinaryWriter::CollectStyle(TdxSpreadSheetCellStyleHandle* AStyle) {
  if (AStyle == nullptr || FStylePositions.count(AStyle) != 0) return;
  FStylePositions.emplace(AStyle, static_cast<int32_t>(FCellStyles.size()));
  FCellStyles.push_back(AStyle);
}

int32_t TdxSpreadSheetBinaryWriter::StylePosition(TdxSpreadSheetCellStyleHandle* AStyle) const {
  auto it = FStylePositions.find(AStyle);
  return it != FStylePositions.end() ? it->second : 0;
}

// The table holds the default style first and then every style a cell, row or column uses, in
// the order of first use; cells, rows and columns refer to it by position.
void TdxSpreadSheetBinaryWriter::WriteCellStyles() {
  TdxCustomSpreadSheet& book = *SpreadSheet();
  CollectStyle(book.CellStyles().DefaultStyle());
  for (int32_t i = 0; i < book.SheetCount(); ++i) {
    auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(i));
    if (view == nullptr) continue;
    for (TdxSpreadSheetTableItems* items : {static_cast<TdxSpreadSheetTableItems*>(&view->Columns()),
                                            static_cast<TdxSpreadSheetTableItems*>(&view->Rows())})
      for (int32_t position = 0; position < items->Count(); ++position)
        if (const TdxSpreadSheetTableItem* item = items->ExistingItemAt(position))
          CollectStyle(item->StyleHandle());
    const TdxSpreadSheetTableRows& rows = view->Rows();
    for (int32_t position = 0; position < rows.Count(); ++position) {
      const TdxSpreadSheetTableRows::TRowEntry row = rows.EntryAt(position);
      for (int32_t i = 0; i < row.CellCount(); ++i) CollectStyle(row.Cell(i)->StyleHandle());
    }
  }
  WriteMarker();
  FWriter->WriteInteger(static_cast<int32_t>(FCellStyles.size()));
  for (TdxSpreadSheetCellStyleHandle* style : FCellStyles)
    TdxSpreadSheetCellStyles::SaveStyleToStream(*style, *FWriter);
}

void TdxSpreadSheetBinaryWriter::WriteViews() {
  TdxCustomSpreadSheet& book = *SpreadSheet();
  TdxSpreadSheetCustomFilerProgressHelper& progress = ProgressHelper();
  progress.BeginStage(book.SheetCount());
  WriteMarker();
  FWriter->WriteInteger(book.SheetCount());
  for (int32_t i = 0; i < book.SheetCount(); ++i) {
    WriteView(i);
    progress.NextTask();
  }
  FWriter->WriteInteger(book.ActiveSheetIndex());
  progress.EndStage();
}

void TdxSpreadSheetBinaryWriter::WriteView(int32_t AIndex) {
  TdxSpreadSheetCustomView* view = SpreadSheet()->GetSheet(AIndex);
  auto* table = dynamic_cast<TdxSpreadSheetTableView*>(view);
  WriteMarker();
  FWriter->WriteWideString(table != nullptr ? String(u"TdxSpreadSheetTableView")
                                            : String(u"TdxSpreadSheetCustomView"));
  FWriter->WriteWideString(view->Caption());
  FWriter->WriteBoolean(view->Visible());
  if (table == nullptr) return;
  WriteTableView(table);
  WriteViewContainers(table);
}

void TdxSpreadSheetBinaryWriter::WriteTableView(TdxSpreadSheetTableView* AView) {
  WriteTableViewOptions(AView);
  WriteTableViewItems(AView->Columns());
  WriteTableViewItems(AView->Rows());
  WriteTableViewCells(AView);
  WriteTableViewMergedCells(AView);
  WriteTableViewSelection(AView);
  WriteTableViewConditionalFormatting(AView);
  WriteTableViewPrintOptions(AView);
}

void TdxSpreadSheetBinaryWriter::WriteTableViewOptions(TdxSpreadSheetTableView* AView) {
  TdxSpreadSheetTableViewOptions& options = AView->Options();
  FWriter->WriteInteger(AView->FrozenColumn());
  FWriter->WriteInteger(AView->FrozenRow());
  FWriter->WriteInteger(options.ZoomFactor());
  for (TdxDefaultBoolean value : {options.GridLines(), options.ShowFormulas(), options.ZeroValues()})
    FWriter->WriteInteger(static_cast<int32_t>(value));
  FWriter->WriteInteger(options.DefaultColumnWidth());
  FWriter->WriteInteger(options.DefaultRowHeight());
  FWriter->WriteInteger(static_cast<int32_t>(options.Headers()));
  FWriter->WriteInteger(static_cast<int32_t>(options.HorizontalScrollBar()));
  FWriter->WriteBoolean(AView->OptionsProtection().Protected());
  FWriter->WriteInteger(static_cast<int32_t>(options.VerticalScrollBar()));
  FWriter->WriteInteger(static_cast<int32_t>(options.RightToLeftLayout()));
  for (TSheetPermission permission : kPermissionOrder)
    FWriter->WriteBoolean(AView->OptionsProtection().Permission(permission));
  WriteProtection(AView->OptionsProtection());
}

void TdxSpreadSheetBinaryWriter::WriteTableViewItems(TdxSpreadSheetTableItems& AItems) {
  WriteMarker();
  FWriter->WriteInteger(AItems.DefaultSize());
  const int64_t countPosition = Stream().Position();
  FWriter->WriteInteger(0);  // the count, known once the items are written
  int32_t count = 0;
  // The items as they stand: a plain row of one cell has none and needs none.
  for (int32_t position = 0; position < AItems.Count(); ++position) {
    const TdxSpreadSheetTableItem* item = AItems.ExistingItemAt(position);
    if (item == nullptr) continue;
    FWriter->WriteInteger(item->Index());
    FWriter->WriteInteger(StylePosition(item->StyleHandle()));
    FWriter->WriteBoolean(item->Visible());
    FWriter->WriteBoolean(item->DefaultSize());
    if (!item->DefaultSize()) FWriter->WriteInteger(item->OwnSize());
    FWriter->WriteBoolean(item->CustomSize());
    ++count;
  }
  const int64_t end = Stream().Position();
  Stream().SetPosition(countPosition);
  FWriter->WriteInteger(count);
  Stream().SetPosition(end);
  WriteTableViewItemGroups(AItems);
  // The ranges hidden or resized at once, one record each; their indexes have no items.
  if (FWriter->Version() < 15) return;
  FWriter->WriteInteger(AItems.Runs().Count());
  for (const TdxSpreadSheetTableItemRun& run : AItems.Runs()) {
    FWriter->WriteInteger(run.First);
    FWriter->WriteInteger(run.Last);
    FWriter->WriteBoolean(run.State.Visible);
    FWriter->WriteBoolean(run.State.DefaultSize);
    FWriter->WriteInteger(run.State.Size);
    FWriter->WriteBoolean(run.State.CustomSize);
  }
}

void TdxSpreadSheetBinaryWriter::WriteGroup(const TdxSpreadSheetTableItemGroup& AGroup) {
  FWriter->WriteInteger(AGroup.Count());
  for (int32_t i = 0; i < AGroup.Count(); ++i) {
    const TdxSpreadSheetTableItemGroup& child = *AGroup.Items(i);
    FWriter->WriteInteger(child.StartIndex());
    FWriter->WriteInteger(child.FinishIndex());
    FWriter->WriteBoolean(child.CollapsedByUser());
    WriteGroup(child);
  }
}

void TdxSpreadSheetBinaryWriter::WriteTableViewItemGroups(TdxSpreadSheetTableItems& AItems) {
  WriteMarker();
  WriteGroup(AItems.Groups().Root());
}

void TdxSpreadSheetBinaryWriter::WriteTableViewCells(TdxSpreadSheetTableView* AView) {
  const int64_t rowCountPosition = Stream().Position();
  FWriter->WriteInteger(0);
  int32_t rowCount = 0;
  const TdxSpreadSheetTableRows& rows = AView->Rows();
  for (int32_t position = 0; position < rows.Count(); ++position) {
    const TdxSpreadSheetTableRows::TRowEntry row = rows.EntryAt(position);
    if (row.CellCount() == 0) continue;
    FWriter->WriteInteger(row.Index());
    const int64_t cellCountPosition = Stream().Position();
    FWriter->WriteInteger(0);
    int32_t cellCount = 0;
    for (int32_t i = 0; i < row.CellCount(); ++i) {
      TdxSpreadSheetCell* cell = row.Cell(i);
      FWriter->WriteInteger(cell->ColumnIndex());
      FWriter->WriteInteger(StylePosition(cell->StyleHandle()));
      if (cell->IsFormula()) {
        // The formula record: the value it had, its anchor, its text, array and shared flags and
        // the array's area.
        const TdxSpreadSheetFormulaAsTextInfo info(cell->AsFormula());
        FWriter->WriteByte(static_cast<uint8_t>(TdxSpreadSheetCellDataType::cdtFormula));
        FWriter->WriteVariant(info.FormulaResult);
        FWriter->WriteInteger(info.Anchor.X);
        FWriter->WriteInteger(info.Anchor.Y);
        FWriter->WriteWideString(info.Formula);
        FWriter->WriteBoolean(info.IsArray);
        FWriter->WriteBoolean(false);
        WriteRect(info.IsArray ? cell->AsFormula()->ArrayFormulaArea() : cxInvalidRect);
      } else {
        cell->SaveToStream(*FWriter);
      }
      ++cellCount;
    }
    const int64_t end = Stream().Position();
    Stream().SetPosition(cellCountPosition);
    FWriter->WriteInteger(cellCount);
    Stream().SetPosition(end);
    ++rowCount;
  }
  const int64_t end = Stream().Position();
  Stream().SetPosition(rowCountPosition);
  FWriter->WriteInteger(rowCount);
  Stream().SetPosition(end);
}

void TdxSpreadSheetBinaryWriter::WriteTableViewMergedCells(TdxSpreadSheetTableView* AView) {
  const TdxSpreadSheetMergedCellList& list = AView->MergedCells();
  FWriter->WriteInteger(list.Count());
  for (TdxSpreadSheetMergedCell* item = list.First(); item != nullptr; item = item->Next())
    WriteRect(item->Area());
}

void TdxSpreadSheetBinaryWriter::WriteTableViewSelection(TdxSpreadSheetTableView* AView) {
  const TdxSpreadSheetTableViewSelection& selection = AView->Selection();
  FWriter->WriteInteger(selection.Count());
  for (int32_t i = 0; i < selection.Count(); ++i) WriteRect(selection.Items(i));
}

void TdxSpreadSheetBinaryWriter::WriteTableViewConditionalFormatting(TdxSpreadSheetTableView* AView) {
  AView->ConditionalFormatting().SaveToStream(*FWriter);
}

void TdxSpreadSheetBinaryWriter::WriteTableViewPrintOptions(TdxSpreadSheetTableView* AView) {
  TdxSpreadSheetTableViewOptionsPrint& print = AView->OptionsPrint();
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter& headerFooter = print.HeaderFooter();
  FWriter->WriteByte(static_cast<uint8_t>(headerFooter.AlignWithMargins()));
  FWriter->WriteByte(static_cast<uint8_t>(headerFooter.ScaleWithDocument()));
  for (TdxSpreadSheetTableViewOptionsPrintHeaderFooterText* text :
       {&headerFooter.CommonFooter(), &headerFooter.CommonHeader(), &headerFooter.EvenPagesFooter(),
        &headerFooter.EvenPagesHeader(), &headerFooter.FirstPageFooter(), &headerFooter.FirstPageHeader()}) {
    FWriter->WriteWideString(text->LeftSection());
    FWriter->WriteWideString(text->CenterSection());
    FWriter->WriteWideString(text->RightSection());
    FWriter->WriteBoolean(text->Assigned());
  }
  TdxSpreadSheetTableViewOptionsPrintPage& page = print.Page();
  FWriter->WriteInteger(static_cast<int32_t>(std::min<uint32_t>(page.FirstPageNumber(), INT32_MAX)));
  FWriter->WriteInteger(static_cast<int32_t>(std::min<uint32_t>(page.FitToHeight(), INT32_MAX)));
  FWriter->WriteInteger(static_cast<int32_t>(std::min<uint32_t>(page.FitToWidth(), INT32_MAX)));
  FWriter->WriteByte(static_cast<uint8_t>(page.Orientation()));
  FWriter->WriteInteger(page.Scale());
  FWriter->WriteByte(static_cast<uint8_t>(page.ScaleMode()));
  using M = TdxSpreadSheetTableViewOptionsPrintPage::TMargin;
  for (M margin : {M::mFooter, M::mHeader, M::mBottom, M::mLeft, M::mRight, M::mTop})
    FWriter->WriteSingle(static_cast<float>(page.Margin(margin)));
  FWriter->WriteBoolean(page.MarginsAssigned());
  FWriter->WriteInteger(page.PaperSizeID());
  FWriter->WriteSingle(0);  // custom paper width and height: the model keeps paper sizes by id
  FWriter->WriteSingle(0);
  FWriter->WriteBoolean(page.PaperAssigned());
  for (const std::vector<uint32_t>* breaks :
       {&print.Pagination().ColumnPageBreaks(), &print.Pagination().RowPageBreaks()}) {
    FWriter->WriteInteger(static_cast<int32_t>(breaks->size()));
    for (uint32_t index : *breaks) FWriter->WriteInteger(static_cast<int32_t>(index));
  }
  const TdxSpreadSheetTableViewOptionsPrintPrinting& printing = print.Printing();
  FWriter->WriteByte(static_cast<uint8_t>(printing.BlackAndWhite));
  // One byte holds the copies: more than 255 are saved as 255, the nearest count it can keep.
  FWriter->WriteByte(static_cast<uint8_t>(std::min<uint32_t>(printing.Copies, 255)));
  FWriter->WriteByte(static_cast<uint8_t>(printing.Draft));
  FWriter->WriteByte(static_cast<uint8_t>(printing.HorizontalCentered));
  FWriter->WriteByte(static_cast<uint8_t>(printing.PageOrder));
  FWriter->WriteByte(static_cast<uint8_t>(printing.VerticalCentered));
  TdxSpreadSheetTableViewOptionsPrintSource& source = print.Source();
  WriteRect(source.Area().Rect());
  FWriter->WriteBoolean(source.Area().Assigned());
  FWriter->WriteByte(static_cast<uint8_t>(source.CellComments()));
  WriteRect(source.ColumnsToRepeat().Rect());
  FWriter->WriteBoolean(source.ColumnsToRepeat().Assigned());
  WriteRect(source.RowsToRepeat().Rect());
  FWriter->WriteBoolean(source.RowsToRepeat().Assigned());
  FWriter->WriteByte(static_cast<uint8_t>(source.ErrorIndication()));
  FWriter->WriteByte(static_cast<uint8_t>(source.GridLines()));
  FWriter->WriteByte(static_cast<uint8_t>(source.Headers()));
}

void TdxSpreadSheetBinaryWriter::WriteViewContainers(TdxSpreadSheetTableView* AView) {
  TdxSpreadSheetContainers& containers = AView->Containers();
  FWriter->WriteInteger(containers.Count());
  for (int32_t i = 0; i < containers.Count(); ++i) {
    const TdxSpreadSheetContainer& container = *containers.Items(i);
    FWriter->WriteWideString(platform::FromUtf8(ContainerClassName(container)));
    container.SaveToStream(*FWriter);
    // The object's record carries its hyperlink already; it is not in the sheet's list.
    FWriter->WriteBoolean(false);
  }
}

void TdxSpreadSheetBinaryWriter::WriteDefinedNames() {
  TdxSpreadSheetDefinedNames& names = SpreadSheet()->DefinedNames();
  WriteMarker();
  FWriter->WriteInteger(names.Count());
  for (int32_t i = 0; i < names.Count(); ++i) names.GetName(i)->SaveToStream(*FWriter);
}

void TdxSpreadSheetBinaryWriter::WriteHyperlinks() {
  TdxCustomSpreadSheet& book = *SpreadSheet();
  for (int32_t i = 0; i < book.SheetCount(); ++i) {
    auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(i));
    if (view == nullptr) continue;
    TdxSpreadSheetHyperlinks& links = view->Hyperlinks();
    FWriter->WriteInteger(links.Count());
    for (TdxSpreadSheetHyperlink* link : links) link->SaveToStream(*FWriter);
  }
}

// --- reader ------------------------------------------------------------------------------------

TdxSpreadSheetBinaryReader::TdxSpreadSheetBinaryReader(TdxCustomSpreadSheet* ASpreadSheet,
                                                       platform::Stream& AStream)
    : TdxSpreadSheetCustomReader(ASpreadSheet, AStream), FFormulaRefs(ASpreadSheet) {}

TdxSpreadSheetBinaryReader::~TdxSpreadSheetBinaryReader() = default;

std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> TdxSpreadSheetBinaryReader::CreateProgressHelper() {
  return std::make_unique<TdxSpreadSheetCustomFilerProgressHelper>(this, 2);
}

void TdxSpreadSheetBinaryReader::Corrupted() {
  throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorDocumentIsCorrupted));
}

void TdxSpreadSheetBinaryReader::ReadMarker() {
  if (FReader->ReadInteger() != kBinaryMarker) Corrupted();
}

int32_t TdxSpreadSheetBinaryReader::ReadCount(int64_t AItemSize) {
  const int32_t count = FReader->ReadInteger();
  if (count < 0 || static_cast<int64_t>(count) * AItemSize > FReader->Remaining()) Corrupted();
  return count;
}

TRect TdxSpreadSheetBinaryReader::ReadRect() { return FReader->ReadRect(); }

TdxSpreadSheetCellStyleHandle* TdxSpreadSheetBinaryReader::StyleAt(int32_t APosition) {
  if (APosition < 0 || APosition >= static_cast<int32_t>(FCellStyles.size())) Corrupted();
  return FCellStyles[static_cast<size_t>(APosition)].Get();
}

void TdxSpreadSheetBinaryReader::ReadData() {
  const int32_t version = TdxSpreadSheetBinaryFormat::ReadHeaderVersion(Stream());
  if (version == 0) {
    DoError(platform::GetResourceString(sdxErrorUnsupportedDocumentFormat),
            TdxSpreadSheetMessageType::ssmtError);
    return;
  }
  Stream().Seek(12, platform::SeekOrigin::Current);
  FReader = std::make_unique<TcxReader>(Stream(), version);
  try {
    ReadProperties();
    ReadExternalLinks();
    ReadCellStyles();
    ReadViews();
    ReadDefinedNames();
    if (version >= 7) ReadHyperlinks();
  } catch (const platform::IOException&) {
    // A stream cut short anywhere: a count or a record that the bytes cannot hold.
    DoError(platform::GetResourceString(sdxErrorDocumentIsCorrupted), TdxSpreadSheetMessageType::ssmtError);
    return;
  } catch (const platform::ArgumentException&) {
    // A position or index read from the stream that the workbook refuses (a row or column
    // beyond the sheet, a cell moved onto another): damage like any other.
    DoError(platform::GetResourceString(sdxErrorDocumentIsCorrupted), TdxSpreadSheetMessageType::ssmtError);
    return;
  }
  FFormulaRefs.ResolveReferences();
  FFormulaRefs.Clear();
}

void TdxSpreadSheetBinaryReader::ReadProtection(TdxSpreadSheetCustomProtectionOptions& AOptions) {
  if (!FReader->ReadBoolean()) {
    AOptions.SetProtectionInfo(nullptr);
    return;
  }
  if (FReader->Version() < 14) {
    // Older streams kept the password itself; it becomes a verifier at once.
    AOptions.SetProtectionInfo(
        std::make_shared<TdxSpreadSheetStandardProtectionInfo>(FReader->ReadWideString()));
    return;
  }
  const uint8_t kind = FReader->ReadByte();
  if (kind == static_cast<uint8_t>(TBinaryProtectionKind::Standard)) {
    auto info = std::make_shared<TdxSpreadSheetStandardProtectionInfo>();
    info->SetKeyWord(FReader->ReadWord());
    AOptions.SetProtectionInfo(info);
  } else if (kind == static_cast<uint8_t>(TBinaryProtectionKind::Strong)) {
    auto info = std::make_shared<TdxSpreadSheetStrongProtectionInfo>();
    const int32_t algorithm = FReader->ReadInteger();
    if (algorithm < 0 || algorithm > static_cast<int32_t>(TdxHashAlgorithmType::SHA512)) Corrupted();
    info->SetHashAlgorithm(static_cast<TdxHashAlgorithmType>(algorithm));
    for (int part = 0; part < 2; ++part) {
      platform::crypto::Bytes bytes(static_cast<size_t>(ReadCount(1)));
      if (!bytes.empty()) FReader->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
      if (part == 0)
        info->SetSaltValue(bytes);
      else
        info->SetHashValue(bytes);
    }
    info->SetSpinCount(
        std::clamp(FReader->ReadInteger(), 0, TdxSpreadSheetStrongProtectionInfo::MaxSpinCount));
    AOptions.SetProtectionInfo(info);
  } else {
    Corrupted();
  }
}

void TdxSpreadSheetBinaryReader::ReadProperties() {
  TdxCustomSpreadSheet& book = *SpreadSheet();
  TdxSpreadSheetOptionsView& view = book.OptionsView();
  ReadMarker();
  view.SetDateTimeSystem(ToEnum(FReader->ReadInteger(), TdxSpreadSheetDateTimeSystem::dtsDefault));
  view.SetR1C1Reference(FReader->ReadInteger() != 0);
  if (FReader->Version() < 3) return;
  view.SetGridLines(FReader->ReadBoolean());
  view.SetShowFormulas(FReader->ReadBoolean());
  view.SetZeroValues(FReader->ReadBoolean());
  view.SetHeaders(FReader->ReadBoolean());
  view.SetHorizontalScrollBar(FReader->ReadBoolean());
  view.SetVerticalScrollBar(FReader->ReadBoolean());
  const bool protectedBook = FReader->ReadBoolean();
  book.OptionsBehavior().IterativeCalculation = FReader->ReadBoolean();
  book.OptionsBehavior().SetIterativeCalculationMaxCount(FReader->ReadInteger());
  if (FReader->Version() >= 9) {
    book.OptionsProtection().SetAllowChangeStructure(FReader->ReadBoolean());
    ReadProtection(book.OptionsProtection());
  }
  book.OptionsProtection().SetProtected(protectedBook);
}

void TdxSpreadSheetBinaryReader::ReadExternalLinks() {
  ReadMarker();
  const int32_t count = ReadCount(4);
  for (int32_t i = 0; i < count; ++i) FReader->ReadWideString();  // formulas keep their own targets
}

void TdxSpreadSheetBinaryReader::ReadCellStyles() {
  ReadMarker();
  // The smallest style record: five one-byte fields, four colours and styles, texts counted.
  const int32_t count = ReadCount(40);
  TdxSpreadSheetCustomFilerProgressHelper& progress = ProgressHelper();
  progress.BeginStage(count);
  FCellStyles.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    FCellStyles.emplace_back(GetCellStyles().CreateStyleFromStream(*FReader));
    progress.NextTask();
  }
  progress.EndStage();
}

void TdxSpreadSheetBinaryReader::ReadViews() {
  TdxCustomSpreadSheet& book = *SpreadSheet();
  ReadMarker();
  const int32_t count = ReadCount(13);
  TdxSpreadSheetCustomFilerProgressHelper& progress = ProgressHelper();
  progress.BeginStage(count);
  for (int32_t i = 0; i < count; ++i) {
    if (!ReadView()) {
      progress.EndStage();
      return;
    }
    progress.NextTask();
  }
  const int32_t active = FReader->ReadInteger();
  if (active >= 0 && active < book.SheetCount()) book.SetActiveSheetIndex(active);
  progress.EndStage();
}

bool TdxSpreadSheetBinaryReader::ReadView() {
  ReadMarker();
  const String className = FReader->ReadWideString();
  const String caption = FReader->ReadWideString();
  const bool visible = FReader->ReadBoolean();
  if (platform::ToUtf8(className) != kTableViewClassName) {
    DoError(platform::GetResourceString(sdxErrorUnsupportedSheetType), TdxSpreadSheetMessageType::ssmtError);
    return false;
  }
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(SpreadSheet()->AddSheet(caption));
  if (view == nullptr) Corrupted();
  view->SetVisible(visible);
  ReadTableView(view);
  return ReadViewContainers(view);
}

void TdxSpreadSheetBinaryReader::ReadTableView(TdxSpreadSheetTableView* AView) {
  AView->BeginUpdate();
  try {
    ReadTableViewOptions(AView);
    ReadTableViewItems(AView->Columns());
    ReadTableViewItems(AView->Rows());
    ReadTableViewCells(AView);
    ReadTableViewMergedCells(AView);
    ReadTableViewSelection(AView);
    if (FReader->Version() >= 6) ReadTableViewConditionalFormatting(AView);
    if (FReader->Version() >= 12) ReadTableViewPrintOptions(AView);
  } catch (...) {
    AView->EndUpdate();
    throw;
  }
  AView->EndUpdate();
}

void TdxSpreadSheetBinaryReader::ReadTableViewOptions(TdxSpreadSheetTableView* AView) {
  TdxSpreadSheetTableViewOptions& options = AView->Options();
  const int32_t frozenColumn = FReader->ReadInteger();
  const int32_t frozenRow = FReader->ReadInteger();
  AView->FreezePanes(frozenRow, frozenColumn);
  options.SetZoomFactor(FReader->ReadInteger());
  options.SetGridLines(ToDefaultBoolean(FReader->ReadInteger()));
  options.SetShowFormulas(ToDefaultBoolean(FReader->ReadInteger()));
  options.SetZeroValues(ToDefaultBoolean(FReader->ReadInteger()));
  bool protectedSheet = false;
  if (FReader->Version() >= 3) {
    options.SetDefaultColumnWidth(FReader->ReadInteger());
    options.SetDefaultRowHeight(FReader->ReadInteger());
    options.SetHeaders(ToDefaultBoolean(FReader->ReadInteger()));
    options.SetHorizontalScrollBar(ToDefaultBoolean(FReader->ReadInteger()));
    protectedSheet = FReader->ReadBoolean();
    options.SetVerticalScrollBar(ToDefaultBoolean(FReader->ReadInteger()));
    if (FReader->Version() >= 13) options.SetRightToLeftLayout(ToDefaultBoolean(FReader->ReadInteger()));
  }
  if (FReader->Version() >= 9) {
    for (TSheetPermission permission : kPermissionOrder)
      AView->OptionsProtection().SetPermission(permission, FReader->ReadBoolean());
    ReadProtection(AView->OptionsProtection());
  }
  AView->OptionsProtection().SetProtected(protectedSheet);
}

void TdxSpreadSheetBinaryReader::ReadTableViewItems(TdxSpreadSheetTableItems& AItems) {
  ReadMarker();
  AItems.SetDefaultSize(FReader->ReadInteger());
  const bool isRows = dynamic_cast<TdxSpreadSheetTableRows*>(&AItems) != nullptr;
  const int32_t count = ReadCount(11);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t index = FReader->ReadInteger();
    TdxSpreadSheetCellStyleHandle* style = StyleAt(FReader->ReadInteger());
    const bool visible = FReader->ReadBoolean();
    const bool defaultSize = FReader->ReadBoolean();
    const int32_t size = defaultSize ? AItems.DefaultSize() : FReader->ReadInteger();
    const bool customSize = FReader->Version() >= 2 ? FReader->ReadBoolean() : false;
    if (index < 0 || index > std::max(dxSpreadSheetMaxRowIndex, dxSpreadSheetMaxColumnIndex)) Corrupted();
    // A plain row (the default style and size, shown) needs no object: its cells make its place.
    // Older streams keep one for every row.
    if (isRows && visible && defaultSize && !customSize &&
        style == SpreadSheet()->CellStyles().DefaultStyle())
      continue;
    TdxSpreadSheetTableItem* item = AItems.CreateItem(index);
    if (item == nullptr) Corrupted();
    item->Style().SetHandle(style);
    item->RestoreState(std::max(size, 0), defaultSize, customSize, visible);
  }
  if (FReader->Version() >= 5) ReadTableViewItemGroups(AItems);
  if (FReader->Version() >= 15) {
    const int32_t runs = ReadCount(15);
    for (int32_t i = 0; i < runs; ++i) {
      TdxSpreadSheetTableItemRun run;
      run.First = FReader->ReadInteger();
      run.Last = FReader->ReadInteger();
      run.State.Visible = FReader->ReadBoolean();
      run.State.DefaultSize = FReader->ReadBoolean();
      run.State.Size = FReader->ReadInteger();
      run.State.CustomSize = FReader->ReadBoolean();
      if (run.First < 0 || run.Last < run.First || run.Last > AItems.GetMaxItemIndex() || run.State.Size < 0)
        Corrupted();
      if (run.State.DefaultSize) run.State.Size = 0;
      // The items read above keep their own states; the run is for the indexes without one.
      AItems.ReplaceRuns(run.First, run.Last, {run});
    }
  }
}

void TdxSpreadSheetBinaryReader::ReadGroups(TdxSpreadSheetTableItems& AItems, int32_t ADepth,
                                            std::vector<std::pair<int32_t, int32_t>>& ACollapsed) {
  const int32_t count = ReadCount(13);
  if (count > 0 && ADepth >= kMaxGroupDepth) Corrupted();
  for (int32_t i = 0; i < count; ++i) {
    const int32_t start = FReader->ReadInteger();
    const int32_t finish = FReader->ReadInteger();
    const bool collapsed = FReader->ReadBoolean();
    if (start < 0 || finish < start) Corrupted();
    AItems.Groups().Add(start, finish);
    if (collapsed) ACollapsed.emplace_back(start, finish);
    ReadGroups(AItems, ADepth + 1, ACollapsed);
  }
}

void TdxSpreadSheetBinaryReader::ReadTableViewItemGroups(TdxSpreadSheetTableItems& AItems) {
  ReadMarker();
  std::vector<std::pair<int32_t, int32_t>> collapsed;
  ReadGroups(AItems, 0, collapsed);
  // A group the user collapsed stays so; its items were stored hidden already.
  for (const auto& [start, finish] : collapsed) {
    TdxSpreadSheetTableItemGroup* group = AItems.Groups().Find(start);
    while (group != nullptr && !(group->StartIndex() == start && group->FinishIndex() == finish))
      group = group->Parent();
    if (group != nullptr && group->Parent() != nullptr) group->SetExpanded(false);
  }
}

void TdxSpreadSheetBinaryReader::ReadTableViewCells(TdxSpreadSheetTableView* AView) {
  SpreadSheet()->State().Include(TdxSpreadSheetState::sssReadingCells);
  try {
    const int32_t rowCount = ReadCount(8);
    int32_t lastRow = -1;
    for (int32_t r = 0; r < rowCount; ++r) {
      const int32_t rowIndex = FReader->ReadInteger();
      if (rowIndex <= lastRow || rowIndex > dxSpreadSheetMaxRowIndex) Corrupted();
      lastRow = rowIndex;
      const int32_t cellCount = ReadCount(9);
      int32_t lastColumn = -1;
      for (int32_t c = 0; c < cellCount; ++c) {
        const int32_t column = FReader->ReadInteger();
        if (column <= lastColumn || column > dxSpreadSheetMaxColumnIndex) Corrupted();
        lastColumn = column;
        TdxSpreadSheetCellStyleHandle* style = StyleAt(FReader->ReadInteger());
        const int64_t position = Stream().Position();
        const uint8_t kind = FReader->ReadByte();
        TdxSpreadSheetCell* cell = AView->CreateCell(rowIndex, column);
        cell->SetStyleHandle(style);
        if (kind == static_cast<uint8_t>(TdxSpreadSheetCellDataType::cdtFormula)) {
          if (FReader->Version() < 4) throw EdxSpreadSheetFormatError();
          if (FReader->Version() >= 8) FReader->ReadVariant();  // the value the formula had
          TPoint anchor;
          anchor.X = FReader->ReadInteger();
          anchor.Y = FReader->ReadInteger();
          const String text = FReader->ReadWideString();
          const bool isArray = FReader->ReadBoolean();
          const bool isShared = FReader->ReadBoolean();
          const TRect reference = ReadRect();
          FFormulaRefs.Add(cell, anchor, text, isArray, isShared, reference);
        } else {
          Stream().SetPosition(position);
          cell->LoadFromStream(*FReader, FFormulaRefs);
        }
      }
    }
  } catch (...) {
    SpreadSheet()->State().Exclude(TdxSpreadSheetState::sssReadingCells);
    throw;
  }
  SpreadSheet()->State().Exclude(TdxSpreadSheetState::sssReadingCells);
}

void TdxSpreadSheetBinaryReader::ReadTableViewMergedCells(TdxSpreadSheetTableView* AView) {
  const int32_t count = ReadCount(16);
  for (int32_t i = 0; i < count; ++i) {
    const TRect area = ReadRect();
    if (!dxSpreadSheetIsValidArea(area)) Corrupted();
    AView->MergedCells().Add(area);
  }
}

void TdxSpreadSheetBinaryReader::ReadTableViewSelection(TdxSpreadSheetTableView* AView) {
  const int32_t count = ReadCount(16);
  TdxSpreadSheetTableViewSelection& selection = AView->Selection();
  selection.BeginUpdate();
  try {
    for (int32_t i = 0; i < count; ++i) {
      const TRect area = ReadRect();
      if (dxSpreadSheetIsValidArea(area)) selection.Add(area, i > 0);
    }
  } catch (...) {
    selection.EndUpdate();
    throw;
  }
  selection.EndUpdate();
}

void TdxSpreadSheetBinaryReader::ReadTableViewConditionalFormatting(TdxSpreadSheetTableView* AView) {
  AView->ConditionalFormatting().LoadFromStream(*FReader);
}

void TdxSpreadSheetBinaryReader::ReadTableViewPrintOptions(TdxSpreadSheetTableView* AView) {
  TdxSpreadSheetTableViewOptionsPrint& print = AView->OptionsPrint();
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter& headerFooter = print.HeaderFooter();
  headerFooter.SetAlignWithMargins(ToDefaultBoolean(FReader->ReadByte()));
  headerFooter.SetScaleWithDocument(ToDefaultBoolean(FReader->ReadByte()));
  for (TdxSpreadSheetTableViewOptionsPrintHeaderFooterText* text :
       {&headerFooter.CommonFooter(), &headerFooter.CommonHeader(), &headerFooter.EvenPagesFooter(),
        &headerFooter.EvenPagesHeader(), &headerFooter.FirstPageFooter(), &headerFooter.FirstPageHeader()}) {
    const String left = FReader->ReadWideString();
    const String center = FReader->ReadWideString();
    const String right = FReader->ReadWideString();
    if (FReader->ReadBoolean()) {
      text->SetLeftSection(left);
      text->SetCenterSection(center);
      text->SetRightSection(right);
    } else {
      text->Reset();
    }
  }
  TdxSpreadSheetTableViewOptionsPrintPage& page = print.Page();
  page.SetFirstPageNumber(static_cast<uint32_t>(std::max(FReader->ReadInteger(), 0)));
  page.SetFitToHeight(static_cast<uint32_t>(std::max(FReader->ReadInteger(), 0)));
  page.SetFitToWidth(static_cast<uint32_t>(std::max(FReader->ReadInteger(), 0)));
  page.SetOrientation(
      ToEnum(FReader->ReadByte(), TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoPortrait));
  page.SetScale(FReader->ReadInteger());
  page.SetScaleMode(
      ToEnum(FReader->ReadByte(), TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmFitToPage));
  using M = TdxSpreadSheetTableViewOptionsPrintPage::TMargin;
  float margins[6];
  for (float& margin : margins) margin = FReader->ReadSingle();
  const bool marginsAssigned = FReader->ReadBoolean();
  if (marginsAssigned) {
    size_t i = 0;
    for (M margin : {M::mFooter, M::mHeader, M::mBottom, M::mLeft, M::mRight, M::mTop})
      page.SetMargin(margin, std::isfinite(margins[i]) ? margins[i] : 0), ++i;
  }
  const int32_t paper = FReader->ReadInteger();
  FReader->ReadSingle();
  FReader->ReadSingle();
  if (FReader->ReadBoolean()) page.SetPaperSizeID(paper);
  for (bool columns : {true, false}) {
    const int32_t count = ReadCount(4);
    std::vector<uint32_t> breaks;
    breaks.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
      breaks.push_back(static_cast<uint32_t>(std::max(FReader->ReadInteger(), 0)));
    if (columns)
      print.Pagination().SetColumnPageBreaks(breaks);
    else
      print.Pagination().SetRowPageBreaks(breaks);
  }
  TdxSpreadSheetTableViewOptionsPrintPrinting& printing = print.Printing();
  printing.BlackAndWhite = ToDefaultBoolean(FReader->ReadByte());
  printing.Copies = FReader->ReadByte();
  printing.Draft = ToDefaultBoolean(FReader->ReadByte());
  printing.HorizontalCentered = ToDefaultBoolean(FReader->ReadByte());
  printing.PageOrder =
      ToEnum(FReader->ReadByte(), TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppOverThenDown);
  printing.VerticalCentered = ToDefaultBoolean(FReader->ReadByte());
  TdxSpreadSheetTableViewOptionsPrintSource& source = print.Source();
  auto readRect = [&](TdxSpreadSheetTableViewOptionsPrintRect& ATarget) {
    const TRect rect = ReadRect();
    if (FReader->ReadBoolean() && dxSpreadSheetIsValidArea(rect))
      ATarget.SetRect(rect);
    else
      ATarget.Reset();
  };
  readRect(source.Area());
  source.SetCellComments(
      ToEnum(FReader->ReadByte(), TdxSpreadSheetTableViewOptionsPrintSourceCellComments::psccNone));
  readRect(source.ColumnsToRepeat());
  readRect(source.RowsToRepeat());
  source.SetErrorIndication(
      ToEnum(FReader->ReadByte(), TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication::pseiNA));
  source.SetGridLines(ToDefaultBoolean(FReader->ReadByte()));
  source.SetHeaders(ToDefaultBoolean(FReader->ReadByte()));
}

bool TdxSpreadSheetBinaryReader::ReadViewContainers(TdxSpreadSheetTableView* AView) {
  const int32_t count = ReadCount(8);
  for (int32_t i = 0; i < count; ++i) {
    const std::string className = platform::ToUtf8(FReader->ReadWideString());
    TdxSpreadSheetContainerClass containerClass = dxSpreadSheetFindContainerClass(className);
    if (containerClass == nullptr) {
      DoError(platform::GetResourceString(sdxErrorUnsupportedSheetType),
              TdxSpreadSheetMessageType::ssmtError);
      return false;
    }
    TdxSpreadSheetContainer* container = AView->Containers().Add(containerClass);
    container->LoadFromStream(*FReader);
    // The object's own record has given it its hyperlink; the position of its copy in the
    // sheet's list adds nothing.
    if (FReader->Version() >= 7 && FReader->ReadBoolean()) FReader->ReadInteger();
  }
  return true;
}

void TdxSpreadSheetBinaryReader::ReadDefinedNames() {
  TdxSpreadSheetDefinedNames& names = SpreadSheet()->DefinedNames();
  ReadMarker();
  const int32_t count = ReadCount(9);
  for (int32_t i = 0; i < count; ++i) names.AddFromStream(*FReader);
}

void TdxSpreadSheetBinaryReader::ReadHyperlinks() {
  TdxCustomSpreadSheet& book = *SpreadSheet();
  for (int32_t i = 0; i < book.SheetCount(); ++i) {
    auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(i));
    if (view == nullptr) continue;
    TdxSpreadSheetHyperlinks& links = view->Hyperlinks();
    links.Clear();
    const int32_t count = ReadCount(21);
    for (int32_t k = 0; k < count; ++k) {
      const int64_t position = Stream().Position();
      const TRect area = ReadRect();
      if (!dxSpreadSheetIsValidArea(area)) Corrupted();
      Stream().SetPosition(position);
      links.Add(area)->LoadFromStream(*FReader);
    }
  }
}
