/*
 * Carries copied cells or one container through a clipboard stream and back into a sheet, in a
 * chunked binary form and an XML Spreadsheet form. Copying records the source area, trims it to
 * the used part and passes it to StoreData, or hands a container to StoreContainer; the stored
 * bytes are then written out unchanged. Loading checks a stream before the data object takes it
 * over. Paste works out the destination, clears it and calls the form's own PasteCore. Stored
 * positions are relative to the top-left of the copied area, which is how a block can land
 * anywhere on the grid.
 */
#include "spreadsheet/view/SpreadSheetNativeClipboardFormats.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "platform/ui/Clipboard.h"
#include "platform/xml/XmlReader.h"
#include "spreadsheet/formats/XMLSSFormat.h"
#include "spreadsheet/formulas/FormulaTokens.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistoryCommands.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"

namespace {

using TPasteOption = TdxSpreadSheetClipboardPasteOption;
using TDataType = TdxSpreadSheetCellDataType;

// Four raw bytes with no terminating zero, so tags are compared with memcmp over exactly 4 bytes.
// SaveToStream and LoadFromStream share these constants; a changed tag would make the reader pass
// over the chunk as an unknown one.
constexpr char CTagInfo[4] = {'I', 'N', 'F', 'O'};
constexpr char CTagCells[4] = {'C', 'E', 'L', 'S'};
constexpr char CTagMergedCells[4] = {'M', 'C', 'E', 'L'};
constexpr char CTagColumnWidths[4] = {'C', 'O', 'L', 'W'};
constexpr char CTagArrayFormulas[4] = {'A', 'R', 'R', 'F'};
constexpr char CTagContainers[4] = {'C', 'O', 'N', 'S'};
constexpr char CTagComments[4] = {'C', 'O', 'M', 'M'};
constexpr char CTagHyperlinks[4] = {'H', 'L', 'N', 'K'};

// Marked noreturn because callers use it as a guard and go straight on to use the value just
// checked.
[[noreturn]] void NativeDataCorrupted() {
  throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorDocumentIsCorrupted));
}

// Every read error of clipboard data, whatever raised it, is the one damaged-data message.
template <typename TBody>
void ReadCheckingDamage(TBody&& ABody) {
  try {
    ABody();
  } catch (const EdxSpreadSheetReaderError&) {
    // Already the damaged-data error, most often from NativeDataCorrupted inside the body, so it
    // passes through as it is.
    throw;
  } catch (const platform::Exception&) {
    NativeDataCorrupted();
  } catch (const std::bad_alloc&) {
    // A damaged count can ask for more memory than there is, so a failed allocation while reading
    // is also taken as damage.
    NativeDataCorrupted();
  }
}

// Takes 64-bit values so that callers can add an offset from the stream to a destination index and
// test the sum before narrowing it. Both maximum indexes are themselves valid positions.
bool IsInsideGrid(int64_t ARow, int64_t AColumn) {
  return ARow >= 0 && ARow <= dxSpreadSheetMaxRowIndex && AColumn >= 0 &&
         AColumn <= dxSpreadSheetMaxColumnIndex;
}

// An area moved by (ADX, ADY) and cut to the grid; cxInvalidRect when nothing of it remains.
TRect OffsetOnGrid(const TRect& AArea, int64_t ADX, int64_t ADY) {
  // The sums are 64-bit, so a large offset cannot wrap round. Only the right and bottom edges are
  // cut; an area starting left of or above the grid is dropped whole. For example, columns 0 to 4
  // moved by 3 on a grid whose last column is 5 give left 3 and right min(7, 5) = 5, while a move
  // by 6 gives left 6 above right 5 and so cxInvalidRect.
  const int64_t left = AArea.Left + ADX;
  const int64_t top = AArea.Top + ADY;
  const int64_t right = std::min<int64_t>(AArea.Right + ADX, dxSpreadSheetMaxColumnIndex);
  const int64_t bottom = std::min<int64_t>(AArea.Bottom + ADY, dxSpreadSheetMaxRowIndex);
  if (left < 0 || top < 0 || left > right || top > bottom) return cxInvalidRect;
  return cxRect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                static_cast<int32_t>(bottom));
}

// A length followed by that many bytes, the form ReadBytes expects. An empty vector is just the
// length 0.
void WriteBytes(TcxWriter& AWriter, const std::vector<uint8_t>& ABytes) {
  AWriter.WriteInteger(static_cast<int32_t>(ABytes.size()));
  if (!ABytes.empty()) AWriter.WriteBuffer(ABytes.data(), static_cast<int64_t>(ABytes.size()));
}

std::vector<uint8_t> ReadBytes(TcxReader& AReader) {
  const int32_t count = AReader.ReadInteger();
  // Tested before the vector is allocated, so a damaged length cannot ask for more bytes than the
  // stream still has.
  if (count < 0 || count > AReader.Remaining()) NativeDataCorrupted();
  std::vector<uint8_t> result(static_cast<size_t>(count));
  if (count > 0) AReader.ReadBuffer(result.data(), count);
  return result;
}

// A count of items of at least AItemSize bytes each that the bytes left can hold.
int32_t ReadCount(TcxReader& AReader, int64_t AItemSize) {
  const int32_t count = AReader.ReadInteger();
  // The product is taken in 64 bits, since a large count times the item size could overflow 32.
  // With 40 bytes left and items of 16, a count of 2 needs 32 and passes, while 3 needs 48 and is
  // refused.
  if (count < 0 || int64_t{count} * AItemSize > AReader.Remaining()) NativeDataCorrupted();
  return count;
}

// Tag, length, payload. The length lets LoadFromStream step over a chunk whose tag it does not
// know.
void WriteChunk(platform::Stream& AStream, const char (&ATag)[4], const std::vector<uint8_t>& APayload) {
  TcxWriter writer(AStream);
  writer.WriteBuffer(ATag, 4);
  WriteBytes(writer, APayload);
}

// Runs the body against a writer on a private memory stream and hands back the bytes. Collecting
// them first is what lets WriteChunk and WriteBytes put the length in front.
template <typename TBody>
std::vector<uint8_t> BuildBytes(int32_t AVersion, TBody&& ABody) {
  platform::MemoryStream stream;
  TcxWriter writer(stream, AVersion);
  ABody(writer);
  // The stream is local and about to go, so its buffer is moved out and not copied.
  return std::move(stream.Data());
}

// The formula record of a cell, as the native workbook stream writes it: the value it had, the
// cell it was written for, its text, the array and shared flags and the array's area.
void WriteFormulaRecord(TcxWriter& AWriter, TdxSpreadSheetCell* ACell) {
  const TdxSpreadSheetFormulaAsTextInfo info(ACell->AsFormula());
  // The kind comes first because PasteCells looks at the first byte of a record to choose between
  // a formula and a plain value.
  AWriter.WriteByte(static_cast<uint8_t>(TDataType::cdtFormula));
  AWriter.WriteVariant(info.FormulaResult);
  // Column before row, matching Anchor.X and Anchor.Y in ReadFormulaRecord. These are positions on
  // the source sheet, not offsets within the copied area.
  AWriter.WriteInteger(ACell->ColumnIndex());
  AWriter.WriteInteger(ACell->RowIndex());
  AWriter.WriteWideString(info.Formula);
  AWriter.WriteBoolean(info.IsArray);
  // The shared flag is written as false in every case, as each formula goes out with its own full
  // text.
  AWriter.WriteBoolean(false);
  AWriter.WriteRect(info.IsArray ? ACell->AsFormula()->ArrayFormulaArea() : cxInvalidRect);
}

// What a paste needs of a formula: the text with the source cell it was written for, and the last
// result for when the formula itself is not pasted or cannot be parsed.
struct TFormulaRecord {
  platform::Variant Result;
  TPoint Anchor{0, 0};
  String Text;
  bool IsArray = false;
};

// After the kind byte.
TFormulaRecord ReadFormulaRecord(TcxReader& AReader) {
  TFormulaRecord result;
  result.Result = AReader.ReadVariant();
  result.Anchor.X = AReader.ReadInteger();
  result.Anchor.Y = AReader.ReadInteger();
  result.Text = AReader.ReadWideString();
  result.IsArray = AReader.ReadBoolean();
  AReader.ReadBoolean();  // shared: copied cells never share
  // The area is read only to move past it. The record has to be consumed to its last byte, because
  // the check in LoadFromStream compares the position with the record's declared end. Arrays take
  // their area from the separate array formula list.
  AReader.ReadRect();
  return result;
}

// Pasted formulas: a text that no longer parses (damaged data, or a name this workbook lacks)
// leaves its cell with the value the formula had, instead of ending the paste half way.
class TPastedFormulas : public TdxSpreadSheetFormulaAsTextInfoList {
 public:
  using TdxSpreadSheetFormulaAsTextInfoList::TdxSpreadSheetFormulaAsTextInfoList;

 protected:
  // Called for an entry of the list while its references are resolved. Catching here, and not
  // around the whole ResolveReferences call, limits a failure to the one formula.
  void ResolveInfo(TdxSpreadSheetFormulaAsTextInfo& AInfo, TdxSpreadSheetFormulaParser& AParser) override {
    try {
      AInfo.ResolveReferences(AParser);
    } catch (const EdxSpreadSheetError&) {
      // PasteCells puts the copied result into FormulaResult when it adds a plain formula, so the
      // value is at hand at this point.
      AInfo.Cell->SetAsVariant(AInfo.FormulaResult);
    }
  }
};

// One cell record of the cells stream.
struct TCellRecordHeader {
  // Offsets count from the top-left of the copied area, and StyleIndex is a position in the style
  // table. Size is the length that WriteBytes put before the value, so it covers the kind byte and
  // all that follows it.
  int32_t RowOffset = 0;
  int32_t ColumnOffset = 0;
  int32_t StyleIndex = 0;
  int32_t Size = 0;
};

TCellRecordHeader ReadCellRecordHeader(TcxReader& AReader) {
  TCellRecordHeader result;
  result.RowOffset = AReader.ReadInteger();
  result.ColumnOffset = AReader.ReadInteger();
  result.StyleIndex = AReader.ReadInteger();
  result.Size = AReader.ReadInteger();
  // A record has at least its kind byte, hence the minimum of 1. The upper limit keeps the jump to
  // the record's end inside the stream.
  if (result.Size < 1 || result.Size > AReader.Remaining()) NativeDataCorrupted();
  return result;
}

// The style table of pasted data, one reference on each style while the paste runs.
class TStyleTable {
 public:
  TStyleTable() = default;
  // A copy would hold the same handles and release each of them a second time.
  TStyleTable(const TStyleTable&) = delete;
  TStyleTable& operator=(const TStyleTable&) = delete;
  ~TStyleTable() {
    for (TdxSpreadSheetCellStyleHandle* style : FItems) style->Release();
  }
  // Reads the styles in the order StoreData wrote them, so that a record's StyleIndex is directly
  // the position in FItems. The count comes from outside the bytes, and LoadFromStream has refused
  // a negative one.
  void Load(TdxCustomSpreadSheet& ABook, const std::vector<uint8_t>& ABytes, int32_t ACount,
            int32_t AVersion) {
    platform::MemoryStream stream(ABytes);
    TcxReader reader(stream, AVersion);
    // With the room reserved, push_back does not reallocate, so it cannot fail between AddRef and
    // the storing of the handle that the destructor releases.
    FItems.reserve(static_cast<size_t>(ACount));
    for (int32_t i = 0; i < ACount; ++i) {
      TdxSpreadSheetCellStyleHandle* style = ABook.CellStyles().CreateStyleFromStream(reader);
      style->AddRef();
      FItems.push_back(style);
    }
  }
  const std::vector<TdxSpreadSheetCellStyleHandle*>& Items() const { return FItems; }

 private:
  std::vector<TdxSpreadSheetCellStyleHandle*> FItems;
};

void WriteString(TcxWriter& AWriter, const String& AValue) { AWriter.WriteWideString(AValue); }

// Finds the registered name by comparing class references, since PasteContainer needs a name to
// look the class up again. A container of another class gives an empty string, and StoreContainer
// then stores nothing.
std::string ContainerClassName(const TdxSpreadSheetContainer& AContainer) {
  for (const char* name : {"TdxSpreadSheetCommentContainer", "TdxSpreadSheetPictureContainer",
                           "TdxSpreadSheetShapeContainer", "TdxSpreadSheetTextBoxContainer"})
    if (dxSpreadSheetFindContainerClass(name) == AContainer.ClassType()) return name;
  return {};
}

// A hyperlink of copied cells: its offset from the area's top-left, its size, then its texts.
void WriteHyperlinkRecord(TcxWriter& AWriter, const TdxSpreadSheetHyperlink& ALink, const TRect& AArea) {
  const TRect area = ALink.Area();
  AWriter.WriteInteger(area.Top - AArea.Top);
  AWriter.WriteInteger(area.Left - AArea.Left);
  // The part of the link beyond the copied area is cut off on the right and at the bottom. A link
  // over columns 3 to 8 in an area of columns 2 to 5 gets column offset 1 and width min(8, 5) - 3
  // + 1 = 3. The caller passes links whose top-left cell is inside the area, which keeps both
  // sizes at 1 or more.
  AWriter.WriteInteger(std::min(area.Right, AArea.Right) - area.Left + 1);
  AWriter.WriteInteger(std::min(area.Bottom, AArea.Bottom) - area.Top + 1);
  const TdxSpreadSheetHyperlinkAssignedValues& values = ALink.AssignedValues();
  AWriter.WriteWideString(ALink.Value());
  // The flag tells an assigned text from one that is merely empty or derived. The text is written
  // in both cases, so the record has the same fields whatever the flag says.
  AWriter.WriteBoolean(values.Contains(TdxSpreadSheetHyperlinkAssignedValue::havDisplayText));
  AWriter.WriteWideString(ALink.DisplayText());
  AWriter.WriteBoolean(values.Contains(TdxSpreadSheetHyperlinkAssignedValue::havScreenTip));
  AWriter.WriteWideString(ALink.ScreenTip());
}

// The defaults of 1 describe a link on a single cell. The two flags decide whether the paste sets
// the matching text at all.
struct THyperlinkRecord {
  int32_t RowOffset = 0;
  int32_t ColumnOffset = 0;
  int32_t Width = 1;
  int32_t Height = 1;
  String Value;
  bool HasDisplayText = false;
  String DisplayText;
  bool HasScreenTip = false;
  String ScreenTip;
};

THyperlinkRecord ReadHyperlinkRecord(TcxReader& AReader) {
  THyperlinkRecord result;
  result.RowOffset = AReader.ReadInteger();
  result.ColumnOffset = AReader.ReadInteger();
  result.Width = AReader.ReadInteger();
  result.Height = AReader.ReadInteger();
  // The paste turns a size into an area ending at size - 1, so a size below 1 would leave that
  // area without cells.
  if (result.Width < 1 || result.Height < 1) NativeDataCorrupted();
  result.Value = AReader.ReadWideString();
  result.HasDisplayText = AReader.ReadBoolean();
  result.DisplayText = AReader.ReadWideString();
  result.HasScreenTip = AReader.ReadBoolean();
  result.ScreenTip = AReader.ReadWideString();
  return result;
}

// A comment of copied cells: its cell's offset from the area's top-left, its author and text.
struct TCommentRecord {
  int32_t RowOffset = 0;
  int32_t ColumnOffset = 0;
  String Author;
  String Text;
};

// Reads the fields in the order in which both StoreData and StoreContainer write them. Offsets are
// not checked here; PasteComments tests the resulting cell against the grid.
TCommentRecord ReadCommentRecord(TcxReader& AReader) {
  TCommentRecord result;
  result.RowOffset = AReader.ReadInteger();
  result.ColumnOffset = AReader.ReadInteger();
  result.Author = AReader.ReadWideString();
  result.Text = AReader.ReadWideString();
  return result;
}

// The XML Spreadsheet writer limited to one area of one sheet, without the workbook's names. A
// formula is written only when every reference of it lies inside the area on the same sheet;
// otherwise its cell goes as its value, which is what the formula would no longer find.
class TdxSpreadSheetXMLSSClipboardFormatWriter : public TdxSpreadSheetXMLSSWriter {
 public:
  TdxSpreadSheetXMLSSClipboardFormatWriter(TdxSpreadSheetTableView* AView, const TRect& AArea,
                                           platform::Stream& AStream)
      : TdxSpreadSheetXMLSSWriter(AView->SpreadSheet(), AStream), FArea(AArea), FView(AView) {}

 protected:
  // Walks the token list and stops at the first token with a reference that leaves the area. A
  // reference without a view counts as one to the same sheet. With B2:C3 copied, a formula on B2
  // keeps its text, while one on D2 or on another sheet's B2 is written as its value.
  bool CanWriteFormula(TdxSpreadSheetFormula* AFormula) override {
    bool result = true;
    for (TdxSpreadSheetFormulaToken* token = AFormula->Tokens(); token != nullptr && result;
         token = token->Next())
      token->EnumReferences(
          [&](const TRect& AArea, TdxSpreadSheetCustomView* AView, TdxSpreadSheetFormulaReferenceToken*) {
            if ((AView != nullptr && AView != FView) || AArea.Left < FArea.Left || AArea.Top < FArea.Top ||
                AArea.Right > FArea.Right || AArea.Bottom > FArea.Bottom)
              result = false;
          },
          true);
    return result;
  }
  // Replaces the workbook's sheets with the one pair of sheet and area, which confines the
  // document to the copied block.
  void GetWorksheets(std::vector<std::pair<TdxSpreadSheetTableView*, TRect>>& AList) override {
    AList.assign(1, {FView, FArea});
  }
  void WriteDefinedNames(platform::XmlWriter& /*AWriter*/, TdxSpreadSheetCustomView* /*AScope*/) override {}

 private:
  TRect FArea;
  TdxSpreadSheetTableView* FView;  // not owned
};

// The first table of the document into the target sheet at the anchor; the table's default
// column width and row height are the other sheet's and stay there.
class TdxSpreadSheetXMLSSClipboardFormatTableViewReader : public TdxSpreadSheetXMLSSTableViewReader {
 public:
  using TdxSpreadSheetXMLSSTableViewReader::TdxSpreadSheetXMLSSTableViewReader;

 protected:
  // Left empty on purpose: applying the properties would change the defaults of the whole
  // destination sheet for the sake of one pasted block.
  void ReadTableProperties(const TdxSpreadSheetXMLSSAttributes& /*AAttributes*/) override {}
};

// Reuses the workbook reader but sends the first Table it meets to FView at FAnchor. It creates no
// sheet of its own and passes over other worksheet content such as options.
class TdxSpreadSheetXMLSSClipboardFormatReader : public TdxSpreadSheetXMLSSReader {
 public:
  TdxSpreadSheetXMLSSClipboardFormatReader(TdxSpreadSheetTableView* AView, platform::Stream& AStream,
                                           const TPoint& AAnchor,
                                           const TdxSpreadSheetClipboardPasteOptions& AOptions)
      : TdxSpreadSheetXMLSSReader(AView->SpreadSheet(), AStream),
        FView(AView),
        FAnchor(AAnchor),
        FOptions(AOptions) {}

 protected:
  // Names belong to the other workbook; only cells are pasted.
  void ReadNames(platform::XmlReader& AReader, TdxSpreadSheetCustomView* /*AScope*/) override {
    AReader.SkipElement();
  }
  void ReadWorksheet(platform::XmlReader& AReader) override {
    // An empty element has no end tag, so the loop below would read on into whatever follows it.
    if (AReader.IsEmptyElement()) return;
    const int32_t depth = AReader.Depth();
    while (AReader.Read()) {
      const platform::XmlNodeType type = AReader.NodeType();
      if (type == platform::XmlNodeType::EndElement && AReader.Depth() == depth) return;
      // Acts on direct children alone. Text and deeper nodes are passed over.
      if (type != platform::XmlNodeType::Element || AReader.Depth() != depth + 1) continue;
      if (dxXMLSSElementKey(AReader) == "ss:Table" && !FTableRead) {
        // The flag belongs to the reader and not to this call, so a Table in a later Worksheet is
        // skipped as well and cannot overwrite the cells just pasted.
        FTableRead = true;
        ExecuteSubTask(std::make_unique<TdxSpreadSheetXMLSSClipboardFormatTableViewReader>(
            this, FOptions, FAnchor, AReader, FView));
      } else {
        AReader.SkipElement();
      }
    }
  }

 private:
  TdxSpreadSheetTableView* FView;  // not owned
  TPoint FAnchor;
  TdxSpreadSheetClipboardPasteOptions FOptions;
  bool FTableRead = false;
};

}  // namespace

// Native data

void TdxSpreadSheetNativeClipboardFormatData::Copy(const TRect& AArea, TdxSpreadSheetContainer* AContainer,
                                                   TdxSpreadSheetTableView* AView,
                                                   TdxSpreadSheetClipboardCopyMode AMode) {
  // Mode and view id are recorded before the branch, so container data carries them too.
  FMode = AMode;
  FViewID = AView->GUID();
  if (AContainer != nullptr) {
    // One cell at the origin, which makes Paste work out a destination of exactly one cell. The
    // invalid original area is what later tells container data from cell data.
    FDataArea = cxRect(0, 0, 0, 0);
    FOriginalArea = cxInvalidRect;
    StoreContainer(AContainer);
    return;
  }
  FOriginalArea = AArea;
  // Whole rows or columns store only as far as the sheet holds anything.
  const TRect& used = AView->Dimensions();
  FDataArea = AArea;
  // Only right and bottom are trimmed, so the top-left corner stays common to both areas and one
  // set of offsets serves them. Copying all rows of columns B to C on a sheet used down to row
  // index 9 stores rows 0 to 9. If the used part ends before the copied area starts, Right or
  // Bottom falls below Left or Top and the data area holds nothing.
  FDataArea.Right = std::min(FDataArea.Right, used.Right);
  FDataArea.Bottom = std::min(FDataArea.Bottom, used.Bottom);
  StoreData(AView);
  // Moved to the origin after StoreData, which still needs sheet coordinates. From here on
  // FDataArea is a size starting at 0, ready for Paste to shift; columns 2 to 5 become 0 to 3.
  FDataArea = cxRect(0, 0, FDataArea.Right - FDataArea.Left, FDataArea.Bottom - FDataArea.Top);
}

TdxSpreadSheetTableViewClearCellsOptions TdxSpreadSheetNativeClipboardFormatData::GetClearCellsOptions(
    const TdxSpreadSheetClipboardPasteOptions& AOptions) const {
  using C = TdxSpreadSheetTableViewClearCellsOption;
  TdxSpreadSheetTableViewClearCellsOptions result;
  if (AOptions.Contains(TPasteOption::cpoComments)) result.Include(C::ccoComments);
  if (AOptions.Contains(TPasteOption::cpoStyles)) result.Include(C::ccoStyles);
  // Hyperlinks go only when contents and styles are both replaced. Pasting values alone clears
  // ccoValues and leaves the existing links, while values with styles clears values, styles and
  // links.
  if (AOptions.Contains(TPasteOption::cpoValues) || AOptions.Contains(TPasteOption::cpoFormulas)) {
    result.Include(C::ccoValues);
    if (AOptions.Contains(TPasteOption::cpoStyles)) result.Include(C::ccoHyperlinks);
  }
  return result;
}

void TdxSpreadSheetNativeClipboardFormatData::Paste(TdxSpreadSheetTableView* AView, const TPoint& ADestPoint,
                                                    const TdxSpreadSheetClipboardPasteOptions& AOptions) {
  TdxSpreadSheetTableViewSelection& selection = AView->Selection();
  TPoint dest = ADestPoint;
  // Negative coordinates are brought to 0. The tests on the selection use ADestPoint, so they see
  // the position that was asked for and not the corrected one.
  dest.Y = std::max(dest.Y, 0);
  // With the whole row selected the block starts at the first column, and with the whole column
  // selected at the first row, whichever cell was given as the destination.
  if (dest.X < 0 || (ADestPoint.Y >= 0 && selection.IsEntireRowSelected(ADestPoint.Y))) dest.X = 0;
  if (ADestPoint.X >= 0 && selection.IsEntireColumnSelected(ADestPoint.X)) dest.Y = 0;

  TdxSpreadSheetClipboardPasteOptions options = AOptions;
  // Each option brings in the weaker one it depends on. PasteCells handles formulas inside its
  // values branch, so formulas without values would paste no formula.
  if (options.Contains(TPasteOption::cpoFormulas)) options.Include(TPasteOption::cpoValues);
  if (options.Contains(TPasteOption::cpoStyles)) options.Include(TPasteOption::cpoNumberFormatting);

  const TRect destArea = OffsetOnGrid(FDataArea, dest.X, dest.Y);
  // Clearing and pasting run inside one update of the workbook. The clearing comes first, as it
  // would otherwise wipe out what was just pasted.
  dxSpreadSheetUpdate(*AView->SpreadSheet(), [&] {
    // Container data has no original area and so clears no cells.
    if (FOriginalArea != cxInvalidRect) {
      // The whole copied size is cleared, not only the part that holds data.
      const TRect target = OffsetOnGrid(
          cxRect(0, 0, FOriginalArea.Right - FOriginalArea.Left, FOriginalArea.Bottom - FOriginalArea.Top),
          dest.X, dest.Y);
      if (target != cxInvalidRect) {
        // Asked before the first change, and for the full copied size, which can be larger than
        // the destArea that PasteCore checks again.
        AView->CheckCanModifyArea(TdxSpreadSheetCellsModificationMode::cmmClear, target);
        AView->MergedCells().DeleteItemsInArea(target, true);
        // With skipped blanks the old contents have to survive under the blank source cells, so
        // nothing is cleared beforehand. Merged cells in the target are removed in either case.
        if (!options.Contains(TPasteOption::cpoSkipBlanks)) {
          const TdxSpreadSheetTableViewClearCellsOptions clear = GetClearCellsOptions(options);
          if (!clear.Empty()) AView->ClearCells(target, clear);
        }
      }
    }
    PasteCore(AView, destArea, options);
  });
}

// Binary data: storing

void TdxSpreadSheetBinaryClipboardFormatData::StoreData(TdxSpreadSheetTableView* AView) {
  // Still in sheet coordinates at this point. Each position stored below subtracts its Left and
  // Top.
  const TRect area = FDataArea;
  TdxCustomSpreadSheet& book = *AView->SpreadSheet();

  // Merged areas count against the copied area: an empty merged tail still belongs to the block.
  const TRect& copied = FOriginalArea;
  // Merged cells that lie wholly inside the copied area are kept; one that only crosses its edge
  // is left out. This precedes the validity test because it measures against the copied area,
  // which may be larger than the part in use.
  AView->MergedCells().EnumCells(copied, [&](TdxSpreadSheetMergedCell* ACell) {
    const TRect& merged = ACell->Area();
    if (merged.Left >= copied.Left && merged.Top >= copied.Top && merged.Right <= copied.Right &&
        merged.Bottom <= copied.Bottom)
      FMergedCells.push_back(cxRect(merged.Left - area.Left, merged.Top - area.Top, merged.Right - area.Left,
                                    merged.Bottom - area.Top));
  });
  // The copied area lies outside the used part, so there are no cells, widths or links to collect.
  if (!dxSpreadSheetIsValidArea(area)) return;

  // One 4-byte integer per column from the left edge on, with no count in front: PasteCore takes
  // the number of columns from the byte length divided by 4.
  FColumnWidths = BuildBytes(FVersion, [&](TcxWriter& AWriter) {
    for (int32_t column = area.Left; column <= area.Right; ++column)
      AWriter.WriteInteger(AView->Columns().GetItemSize(column));
  });

  book.FormulaController().EnumArrayFormulas(AView, [&](TdxSpreadSheetCustomFormula* AFormula) {
    const TRect& array = AFormula->ArrayFormulaArea();
    // An array reaching beyond the copied area is cut to the shared part. For copied columns 1 to
    // 3 and rows 1 to 3, and an array over columns 2 to 4 and rows 0 to 1, the part is columns 2
    // to 3 of row 1: size 2 by 1, column index 1, row index 0.
    const TRect part = cxRect(std::max(array.Left, area.Left), std::max(array.Top, area.Top),
                              std::min(array.Right, area.Right), std::min(array.Bottom, area.Bottom));
    auto* formula = dynamic_cast<TdxSpreadSheetFormula*>(AFormula);
    // Returning true goes on to the next array; this one is of another formula type or has no cell
    // in the area.
    if (formula == nullptr || !dxSpreadSheetIsValidArea(part)) return true;
    TdxSpreadSheetBinaryClipboardFormatArrayFormulaInfo info;
    // The anchor stays the array's own top-left on the source sheet even when that cell was not
    // copied, because the formula text was written for it. FColumnIndex and FRowIndex are the
    // relative position for the paste.
    info.FAnchor = TPoint{array.Left, array.Top};
    info.FAreaSize = TSize{part.Right - part.Left + 1, part.Bottom - part.Top + 1};
    info.FColumnIndex = part.Left - area.Left;
    info.FRowIndex = part.Top - area.Top;
    info.FFormulaStr = TdxSpreadSheetFormulaAsTextInfo(formula).Formula;
    FArrayFormulasInfo.push_back(std::move(info));
    return true;
  });

  // Gives each distinct style handle a number in the order it is first met and saves it once.
  // Cells with styles A, B, A get the indexes 0, 1, 0, and the style stream holds two styles. The
  // order in that stream has to agree with the numbers, because Load counts positions.
  std::unordered_map<const TdxSpreadSheetCellStyleHandle*, int32_t> stylePositions;
  platform::MemoryStream styles;
  TcxWriter stylesWriter(styles, FVersion);
  platform::MemoryStream value;
  FCells = BuildBytes(FVersion, [&](TcxWriter& AWriter) {
    AView->ForEachCell(area, [&](TdxSpreadSheetCell* ACell) {
      TdxSpreadSheetCellStyleHandle* style = ACell->StyleHandle();
      auto found = stylePositions.find(style);
      if (found == stylePositions.end()) {
        found = stylePositions.emplace(style, FStyleCount++).first;
        TdxSpreadSheetCellStyles::SaveStyleToStream(*style, stylesWriter);
      }
      // One buffer serves all cells. It is emptied for each, otherwise the bytes of an earlier,
      // longer value would be written along with this one.
      value.SetSize(0);
      value.SetPosition(0);
      TcxWriter valueWriter(value, FVersion);
      if (ACell->IsFormula())
        WriteFormulaRecord(valueWriter, ACell);
      else
        ACell->SaveToStream(valueWriter);
      AWriter.WriteInteger(ACell->RowIndex() - area.Top);
      AWriter.WriteInteger(ACell->ColumnIndex() - area.Left);
      AWriter.WriteInteger(found->second);
      // The value is built aside because its length goes in front. This length is what
      // ReadCellRecordHeader reads as Size.
      WriteBytes(AWriter, value.Data());
    });
  });
  // Taken only now, since the style stream fills up while the cells are being written.
  FStyles = std::move(styles.Data());

  FComments = BuildBytes(FVersion, [&](TcxWriter& AWriter) {
    AView->Containers().EnumCommentContainers(area, [&](TdxSpreadSheetCommentContainer* AComment) {
      // Without a cell there is no position to store, so the comment is passed over and the
      // enumeration goes on.
      if (AComment->Cell() == nullptr) return true;
      AWriter.WriteInteger(AComment->Cell()->RowIndex() - area.Top);
      AWriter.WriteInteger(AComment->Cell()->ColumnIndex() - area.Left);
      WriteString(AWriter, AComment->Author());
      WriteString(AWriter, AComment->Text());
      return true;
    });
  });

  // Each hyperlink once, from its top-left cell, cut to the copied area.
  FHyperLinks = BuildBytes(FVersion, [&](TcxWriter& AWriter) {
    for (TdxSpreadSheetHyperlink* link : AView->Hyperlinks()) {
      // A link that belongs to a container is not a cell link and is left out of the cell data.
      if (link->GetContainer() != nullptr) continue;
      const TRect linkArea = link->Area();
      // A link that starts outside the copied area is not stored, even if it reaches into it.
      if (dxSpreadSheetContains(area, linkArea.Top, linkArea.Left))
        WriteHyperlinkRecord(AWriter, *link, area);
    }
  });
}

void TdxSpreadSheetBinaryClipboardFormatData::StoreContainer(TdxSpreadSheetContainer* AContainer) {
  if (auto* comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(AContainer)) {
    // A comment alone pastes onto the destination's top-left cell.
    FComments = BuildBytes(FVersion, [&](TcxWriter& AWriter) {
      // Both offsets are 0. The area of one cell that Copy set up makes this the destination cell
      // itself, and PasteCore reaches it through its branch for data without an original area.
      AWriter.WriteInteger(0);
      AWriter.WriteInteger(0);
      WriteString(AWriter, comment->Author());
      WriteString(AWriter, comment->Text());
    });
    return;
  }
  const std::string className = ContainerClassName(*AContainer);
  // No name means that the class could not be found again on paste. FContainers stays empty, and
  // PasteCore then skips the container step.
  if (className.empty()) return;
  FContainers = BuildBytes(FVersion, [&](TcxWriter& AWriter) {
    // Name length, name bytes, the container's own stream, then its bounds: PasteContainer reads
    // them in exactly this order. Of the bounds only the width and height are used there.
    AWriter.WriteInteger(static_cast<int32_t>(className.size()));
    AWriter.WriteBuffer(className.data(), static_cast<int64_t>(className.size()));
    AContainer->SaveToStream(AWriter);
    AWriter.WriteRect(AContainer->Calculator().CalculateBounds());
  });
}

// Binary data: the stream

void TdxSpreadSheetBinaryClipboardFormatData::SaveToStream(platform::Stream& AStream) const {
  // The info chunk has to come first. LoadFromStream takes the version from it and creates the
  // readers of all later chunks with that version.
  WriteChunk(AStream, CTagInfo, BuildBytes(FVersion, [&](TcxWriter& AWriter) {
               AWriter.WriteInteger(FVersion);
               AWriter.WriteByte(static_cast<uint8_t>(FMode));
               AWriter.WriteWideString(FViewID);
             }));
  WriteChunk(AStream, CTagCells, BuildBytes(FVersion, [&](TcxWriter& AWriter) {
               // The order of these five fields is fixed by the matching branch in LoadFromStream.
               // The style count is stored beside the styles because their bytes alone do not tell
               // how many there are.
               AWriter.WriteRect(FOriginalArea);
               AWriter.WriteRect(FDataArea);
               AWriter.WriteInteger(FStyleCount);
               WriteBytes(AWriter, FStyles);
               WriteBytes(AWriter, FCells);
             }));
  WriteChunk(AStream, CTagMergedCells, BuildBytes(FVersion, [&](TcxWriter& AWriter) {
               AWriter.WriteInteger(static_cast<int32_t>(FMergedCells.size()));
               for (const TRect& area : FMergedCells) AWriter.WriteRect(area);
             }));
  WriteChunk(AStream, CTagColumnWidths,
             BuildBytes(FVersion, [&](TcxWriter& AWriter) { WriteBytes(AWriter, FColumnWidths); }));
  WriteChunk(AStream, CTagArrayFormulas, BuildBytes(FVersion, [&](TcxWriter& AWriter) {
               int64_t size = 0;
               for (const auto& info : FArrayFormulasInfo) size += info.Size();
               // An empty list is the single integer 0 with nothing after it. Otherwise a byte
               // size comes first, with 4 added for the count that follows; the reader looks only
               // at whether it is above 0.
               AWriter.WriteInteger(FArrayFormulasInfo.empty() ? 0 : static_cast<int32_t>(size + 4));
               if (FArrayFormulasInfo.empty()) return;
               AWriter.WriteInteger(static_cast<int32_t>(FArrayFormulasInfo.size()));
               for (const auto& info : FArrayFormulasInfo) {
                 AWriter.WriteInteger(info.FRowIndex);
                 AWriter.WriteInteger(info.FColumnIndex);
                 AWriter.WriteInteger(info.FAnchor.X);
                 AWriter.WriteInteger(info.FAnchor.Y);
                 AWriter.WriteWideString(info.FFormulaStr);
                 AWriter.WriteInteger(info.FAreaSize.cx);
                 AWriter.WriteInteger(info.FAreaSize.cy);
               }
             }));
  WriteChunk(AStream, CTagContainers,
             BuildBytes(FVersion, [&](TcxWriter& AWriter) { WriteBytes(AWriter, FContainers); }));
  WriteChunk(AStream, CTagComments,
             BuildBytes(FVersion, [&](TcxWriter& AWriter) { WriteBytes(AWriter, FComments); }));
  WriteChunk(AStream, CTagHyperlinks,
             BuildBytes(FVersion, [&](TcxWriter& AWriter) { WriteBytes(AWriter, FHyperLinks); }));
}

void TdxSpreadSheetBinaryClipboardFormatData::LoadFromStream(platform::Stream& AStream) {
  // Everything is read into a separate object that replaces this one in the last statement. Any
  // error before that leaves the present data as it was.
  TdxSpreadSheetBinaryClipboardFormatData loaded;
  bool hasInfo = false;
  ReadCheckingDamage([&] {
    TcxReader reader(AStream);
    while (AStream.Position() < AStream.Size()) {
      char tag[4];
      reader.ReadBuffer(tag, 4);
      // The payload is taken out whole, so each chunk is parsed on its own stream. Unread bytes at
      // its end, or an unknown tag, do not upset the position of the next chunk.
      std::vector<uint8_t> payload = ReadBytes(reader);
      platform::MemoryStream chunk(std::move(payload));
      // Built with the version known so far, which is the default until the info chunk has been
      // read.
      TcxReader in(chunk, loaded.FVersion);
      if (std::memcmp(tag, CTagInfo, 4) == 0) {
        loaded.FVersion = in.ReadInteger();
        // Data with a version above the current one is refused, as its records may have a layout
        // this reader does not know.
        if (loaded.FVersion < 1 || loaded.FVersion > CurrentVersion) NativeDataCorrupted();
        const uint8_t mode = in.ReadByte();
        // Tested before the cast, so that FMode cannot end up above ccmCut.
        if (mode > static_cast<uint8_t>(TdxSpreadSheetClipboardCopyMode::ccmCut)) NativeDataCorrupted();
        loaded.FMode = static_cast<TdxSpreadSheetClipboardCopyMode>(mode);
        loaded.FViewID = in.ReadWideString();
        hasInfo = true;
      } else if (std::memcmp(tag, CTagCells, 4) == 0) {
        loaded.FOriginalArea = in.ReadRect();
        loaded.FDataArea = in.ReadRect();
        loaded.FStyleCount = in.ReadInteger();
        loaded.FStyles = ReadBytes(in);
        loaded.FCells = ReadBytes(in);
      } else if (std::memcmp(tag, CTagMergedCells, 4) == 0) {
        // A rectangle takes 16 bytes, four integers of 4. The list is cleared first, so a repeated
        // chunk replaces the earlier one, as the plain assignments in the other branches do.
        const int32_t count = ReadCount(in, 16);
        loaded.FMergedCells.clear();
        for (int32_t i = 0; i < count; ++i) loaded.FMergedCells.push_back(in.ReadRect());
      } else if (std::memcmp(tag, CTagColumnWidths, 4) == 0) {
        loaded.FColumnWidths = ReadBytes(in);
      } else if (std::memcmp(tag, CTagArrayFormulas, 4) == 0) {
        loaded.FArrayFormulasInfo.clear();
        if (in.ReadInteger() > 0) {
          // 28 bytes is the least an entry may take: six integers make 24, and 4 more are counted
          // for the text.
          const int32_t count = ReadCount(in, 28);
          for (int32_t i = 0; i < count; ++i) {
            TdxSpreadSheetBinaryClipboardFormatArrayFormulaInfo info;
            info.FRowIndex = in.ReadInteger();
            info.FColumnIndex = in.ReadInteger();
            info.FAnchor.X = in.ReadInteger();
            info.FAnchor.Y = in.ReadInteger();
            info.FFormulaStr = in.ReadWideString();
            info.FAreaSize.cx = in.ReadInteger();
            info.FAreaSize.cy = in.ReadInteger();
            // The paste uses the sizes as size - 1 and adds the indexes to the destination, so
            // both are checked while the data can still be refused.
            if (info.FRowIndex < 0 || info.FColumnIndex < 0 || info.FAreaSize.cx < 1 || info.FAreaSize.cy < 1)
              NativeDataCorrupted();
            loaded.FArrayFormulasInfo.push_back(std::move(info));
          }
        }
      } else if (std::memcmp(tag, CTagContainers, 4) == 0) {
        loaded.FContainers = ReadBytes(in);
      } else if (std::memcmp(tag, CTagComments, 4) == 0) {
        loaded.FComments = ReadBytes(in);
      } else if (std::memcmp(tag, CTagHyperlinks, 4) == 0) {
        loaded.FHyperLinks = ReadBytes(in);
      }
    }
  });
  // Without the info chunk the version is unknown and nothing else can be relied on.
  if (!hasInfo) NativeDataCorrupted();
  // An invalid original area is normal here: it marks data of a single container or comment, which
  // has no cell area to check.
  const bool hasCells = loaded.FOriginalArea != cxInvalidRect;
  if (hasCells && (!dxSpreadSheetIsValidArea(loaded.FOriginalArea) ||
                   loaded.FOriginalArea.Right > dxSpreadSheetMaxColumnIndex ||
                   loaded.FOriginalArea.Bottom > dxSpreadSheetMaxRowIndex))
    NativeDataCorrupted();
  // Widths are 4 bytes each, so a length with a remainder is damage, and there cannot be more
  // widths than the grid has columns.
  if (loaded.FStyleCount < 0 || (loaded.FColumnWidths.size() % 4) != 0 ||
      loaded.FColumnWidths.size() / 4 > size_t{dxSpreadSheetMaxColumnIndex} + 1)
    NativeDataCorrupted();
  for (const TRect& area : loaded.FMergedCells)
    if (!dxSpreadSheetIsValidArea(area)) NativeDataCorrupted();

  // Every record is read once into a scratch workbook before anything is pasted, so damaged data
  // is refused whole instead of failing half way through a sheet.
  ReadCheckingDamage([&] {
    TdxSpreadSheet scratch;
    TdxSpreadSheetTableView& sheet = *scratch.ActiveSheetAsTable();
    // Declared after the workbook and so destroyed before it, which means the style references are
    // released while their workbook still exists.
    TStyleTable styles;
    styles.Load(scratch, loaded.FStyles, loaded.FStyleCount, loaded.FVersion);
    {
      platform::MemoryStream cells(loaded.FCells);
      TcxReader reader(cells, loaded.FVersion);
      TdxSpreadSheetFormulaAsTextInfoList formulas(&scratch);
      // One cell takes each plain value in turn. The values themselves are not wanted, only the
      // proof that they can be read.
      TdxSpreadSheetCell* cell = sheet.CreateCell(0, 0);
      while (cells.Position() < cells.Size()) {
        const TCellRecordHeader header = ReadCellRecordHeader(reader);
        // PasteCells uses StyleIndex to pick a handle from the table, so an index outside it is
        // refused here, before any sheet is touched.
        if (header.RowOffset < 0 || header.ColumnOffset < 0 || header.StyleIndex < 0 ||
            header.StyleIndex >= loaded.FStyleCount)
          NativeDataCorrupted();
        const int64_t end = cells.Position() + header.Size;
        if (reader.ReadByte() == static_cast<uint8_t>(TDataType::cdtFormula)) {
          // Formula texts are read but not parsed. Whether one parses depends on the workbook it
          // is pasted into, and TPastedFormulas deals with that then.
          ReadFormulaRecord(reader);
        } else {
          // Back to the start of the value, since LoadFromStream of a cell reads the kind byte
          // itself.
          cells.SetPosition(end - header.Size);
          cell->LoadFromStream(reader, formulas);
        }
        // A record that used fewer or more bytes than it declared means that its contents and its
        // size disagree.
        if (cells.Position() != end) NativeDataCorrupted();
      }
    }
    {
      platform::MemoryStream links(loaded.FHyperLinks);
      TcxReader reader(links, loaded.FVersion);
      while (links.Position() < links.Size()) ReadHyperlinkRecord(reader);
    }
    {
      platform::MemoryStream comments(loaded.FComments);
      TcxReader reader(comments, loaded.FVersion);
      while (comments.Position() < comments.Size()) ReadCommentRecord(reader);
    }
    // A trial paste into the scratch sheet, which raises any error in the container's own stream
    // now.
    if (!loaded.FContainers.empty()) loaded.PasteContainer(&sheet);
  });
  *this = std::move(loaded);
}

// Gives a pasted cell the border its neighbour already draws on the shared edge, but only where
// the cell's own side is default. If C3 has no right border and D3 has a left one, C3 gets the
// same on its right. The neighbour is left unchanged, and explicit borders win over it.
void TdxSpreadSheetNativeClipboardFormatData::MergeBordersForInsertedCells(TdxSpreadSheetTableView* AView,
                                                                           const TRect& AArea) {
  if (AArea == cxInvalidRect) return;
  const TRect area = dxSpreadSheetReferences::ClampAreaToSheet(AArea);
  struct TSide {
    TcxBorder Side;
    int32_t DX, DY;
  };
  static constexpr TSide kSides[] = {{TcxBorder::bLeft, -1, 0},
                                     {TcxBorder::bTop, 0, -1},
                                     {TcxBorder::bRight, 1, 0},
                                     {TcxBorder::bBottom, 0, 1}};
  std::vector<TdxSpreadSheetCell*> cells;
  // The cells are gathered first, so that no style is changed while ForEachCell is still running.
  AView->ForEachCell(area, [&](TdxSpreadSheetCell* ACell) { cells.push_back(ACell); });
  for (TdxSpreadSheetCell* cell : cells)
    for (const TSide& side : kSides) {
      if (cell->Style().GetBorder(side.Side).Style() != TdxSpreadSheetCellBorderStyle::sscbsDefault) continue;
      // For a cell in row 0 the top side gives row -1, which the grid test below rejects.
      const int64_t row = int64_t{cell->RowIndex()} + side.DY,
                    column = int64_t{cell->ColumnIndex()} + side.DX;
      if (!IsInsideGrid(row, column)) continue;
      TdxSpreadSheetCell* neighbour = AView->GetCell(static_cast<int32_t>(row), static_cast<int32_t>(column));
      // No cell exists there, so there is no border to take over; none is created just to look.
      if (neighbour == nullptr) continue;
      const TdxSpreadSheetCellBorder& facing = neighbour->Style().GetBorder(OppositeBorder(side.Side));
      if (facing.Style() != TdxSpreadSheetCellBorderStyle::sscbsDefault)
        cell->Style().SetBorder(side.Side, facing);
    }
}

// Binary data: pasting

void TdxSpreadSheetBinaryClipboardFormatData::PasteCore(TdxSpreadSheetTableView* AView,
                                                        const TRect& ADestArea,
                                                        const TdxSpreadSheetClipboardPasteOptions& AOptions) {
  // Both areas valid means cell data. The cells are pasted before links, comments and merges, so
  // those are laid over contents that are already there.
  if (ADestArea != cxInvalidRect && FOriginalArea != cxInvalidRect) {
    AView->CheckCanModifyArea(TdxSpreadSheetCellsModificationMode::cmmClear, ADestArea);
    if (AOptions.Contains(TPasteOption::cpoValues) || AOptions.Contains(TPasteOption::cpoNumberFormatting) ||
        AOptions.Contains(TPasteOption::cpoStyles)) {
      // Holds a reference on each style until the cells have been pasted, and gives them up at the
      // end of this block.
      TStyleTable styles;
      styles.Load(*AView->SpreadSheet(), FStyles, FStyleCount, FVersion);
      if (!FCells.empty()) PasteCells(AView, styles.Items(), AOptions, ADestArea);
    }
    if (AOptions.Contains(TPasteOption::cpoValues)) {
      platform::MemoryStream links(FHyperLinks);
      TcxReader reader(links, FVersion);
      while (links.Position() < links.Size()) {
        const THyperlinkRecord record = ReadHyperlinkRecord(reader);
        // A link that crosses the grid's edge is shortened, and one with no cell left on the grid
        // is skipped.
        const TRect area = OffsetOnGrid(cxRect(0, 0, record.Width - 1, record.Height - 1),
                                        int64_t{ADestArea.Left} + record.ColumnOffset,
                                        int64_t{ADestArea.Top} + record.RowOffset);
        if (area == cxInvalidRect) continue;
        TdxSpreadSheetHyperlink* link = AView->Hyperlinks().Add(area);
        link->SetValue(record.Value);
        if (record.HasDisplayText) link->SetDisplayText(record.DisplayText);
        if (record.HasScreenTip) link->SetScreenTip(record.ScreenTip);
      }
    }
    if (AOptions.Contains(TPasteOption::cpoColumnWidths)) {
      const int32_t count = static_cast<int32_t>(FColumnWidths.size() / 4);
      // The loop ends at the grid's last column, so widths of columns that do not fit are ignored.
      for (int32_t i = 0; i < count && int64_t{ADestArea.Left} + i <= dxSpreadSheetMaxColumnIndex; ++i) {
        // Puts the integer together from its lowest byte up, whatever the byte order of the
        // machine. The bytes 44, 1, 0, 0 give 44 + 256 = 300.
        const uint8_t* p = FColumnWidths.data() + 4 * i;
        const int32_t width =
            static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
        const int32_t column = ADestArea.Left + i;
        // Columns that already have this width are left alone, which avoids creating a column item
        // for nothing.
        if (width >= 0 && AView->Columns().GetItemSize(column) != width)
          AView->Columns().CreateItem(column)->SetSize(width);
      }
    }
    if (AOptions.Contains(TPasteOption::cpoComments)) PasteComments(AView, ADestArea);
    // Merges belong to the styles option. The old ones in the target were deleted by Paste, and
    // merges that lie wholly off the grid are dropped.
    if (AOptions.Contains(TPasteOption::cpoStyles))
      for (const TRect& merged : FMergedCells) {
        const TRect area = OffsetOnGrid(merged, ADestArea.Left, ADestArea.Top);
        if (area != cxInvalidRect) AView->MergedCells().Add(area);
      }
  } else if (!FComments.empty() && AOptions.Contains(TPasteOption::cpoComments) &&
             ADestArea != cxInvalidRect) {
    PasteComments(AView, ADestArea);
  }
  // Stands outside the area branches because container data has no original area. On a sheet whose
  // protection forbids editing containers the object is left out without an error.
  if (!FContainers.empty() && AView->OptionsProtection().ActualAllowEditContainers()) PasteContainer(AView);
}

// Goes through the cell records twice over in effect: values and styles at once, formula texts
// only gathered. The texts are parsed at the end, when every pasted cell exists. A record leaves
// the loop at its declared end, however much of it was read.
void TdxSpreadSheetBinaryClipboardFormatData::PasteCells(
    TdxSpreadSheetTableView* AView, const std::vector<TdxSpreadSheetCellStyleHandle*>& AStyles,
    const TdxSpreadSheetClipboardPasteOptions& AOptions, const TRect& ADestArea) {
  const bool values = AOptions.Contains(TPasteOption::cpoValues);
  const bool formulas = AOptions.Contains(TPasteOption::cpoFormulas);
  const bool styles = AOptions.Contains(TPasteOption::cpoStyles);
  const bool numberFormats = AOptions.Contains(TPasteOption::cpoNumberFormatting);
  const bool skipBlanks = AOptions.Contains(TPasteOption::cpoSkipBlanks);
  const bool isProtected = AView->IsProtected();
  TPastedFormulas formulaList(AView->SpreadSheet());
  platform::MemoryStream cells(FCells);
  TcxReader reader(cells, FVersion);
  while (cells.Position() < cells.Size()) {
    const TCellRecordHeader header = ReadCellRecordHeader(reader);
    const int64_t start = cells.Position();
    const int64_t end = start + header.Size;
    const int64_t row = int64_t{ADestArea.Top} + header.RowOffset;
    const int64_t column = int64_t{ADestArea.Left} + header.ColumnOffset;
    // A look ahead at the kind. The position goes back to the start because the plain value path
    // needs the byte again.
    const uint8_t kind = reader.ReadByte();
    cells.SetPosition(start);
    // A record that falls off the grid is passed over, so a block pasted near the edge is simply
    // cut. A skipped blank leaves the destination cell with its contents and its style.
    if (!IsInsideGrid(row, column) || (skipBlanks && kind == static_cast<uint8_t>(TDataType::cdtBlank))) {
      cells.SetPosition(end);
      continue;
    }
    TdxSpreadSheetCell* cell = nullptr;
    if (numberFormats || styles) {
      cell = AView->CreateCell(static_cast<int32_t>(row), static_cast<int32_t>(column));
      TdxSpreadSheetCellStyleHandle* style = AStyles.at(static_cast<size_t>(header.StyleIndex));
      // With styles the cell takes the whole copied style. With number formatting alone it takes
      // the data format and keeps its own font, fill and borders.
      if (styles)
        cell->SetStyleHandle(style);
      else
        cell->Style().DataFormat().SetHandle(style->DataFormat());
    }
    if (values) {
      if (cell == nullptr) cell = AView->CreateCell(static_cast<int32_t>(row), static_cast<int32_t>(column));
      if (kind == static_cast<uint8_t>(TDataType::cdtFormula)) {
        // Steps over the kind byte, as ReadFormulaRecord begins after it.
        reader.ReadByte();
        // With the formulas option off, a formula cell ends up with its last result. With it on, a
        // plain formula goes to the list together with that result, which ResolveInfo falls back
        // on.
        const TFormulaRecord record = ReadFormulaRecord(reader);
        // An array's own cell takes its value here; the array is made again from its record.
        if (formulas && !record.IsArray)
          formulaList
              .Add(cell, record.Anchor, record.Text, /*AIsArray=*/false, /*AIsShared=*/false, cxInvalidRect)
              .FormulaResult = record.Result;
        else
          cell->SetAsVariant(record.Result);
      } else {
        // The stream form sets the value directly; the old one is recorded first for undo.
        dxSpreadSheetRecordCellChange(cell);
        cell->LoadFromStream(reader, formulaList);
      }
    }
    // On a protected sheet a locked cell cannot be edited, so what was just pasted is unlocked
    // whatever the copied style said.
    if (cell != nullptr && isProtected) cell->Style().SetLocked(false);
    // Also covers the case where values are not pasted and nothing of the record beyond the kind
    // was read.
    cells.SetPosition(end);
  }
  if (formulas) {
    // Each array is set up again over its copied part, shifted to the destination and cut to the
    // grid. Only the top-left cell is given to the list; the area tells it how far the array
    // reaches.
    for (const auto& info : FArrayFormulasInfo) {
      const TRect area =
          OffsetOnGrid(cxRect(0, 0, info.FAreaSize.cx - 1, info.FAreaSize.cy - 1),
                       int64_t{ADestArea.Left} + info.FColumnIndex, int64_t{ADestArea.Top} + info.FRowIndex);
      if (area == cxInvalidRect) continue;
      formulaList.Add(AView->CreateCell(area.Top, area.Left), info.FAnchor, info.FFormulaStr,
                      /*AIsArray=*/true, /*AIsShared=*/false, area);
    }
    // Runs once after all entries are added, so a formula may refer to a cell that came later in
    // the stream.
    formulaList.ResolveReferences();
  }
  // Left to the end because it compares finished styles, including those of neighbours pasted in
  // the same block.
  if (styles) MergeBordersForInsertedCells(AView, ADestArea);
}

void TdxSpreadSheetBinaryClipboardFormatData::PasteComments(TdxSpreadSheetTableView* AView,
                                                            const TRect& ADestArea) {
  platform::MemoryStream comments(FComments);
  TcxReader reader(comments, FVersion);
  while (comments.Position() < comments.Size()) {
    const TCommentRecord record = ReadCommentRecord(reader);
    const int64_t row = int64_t{ADestArea.Top} + record.RowOffset;
    const int64_t column = int64_t{ADestArea.Left} + record.ColumnOffset;
    if (!IsInsideGrid(row, column)) continue;
    TdxSpreadSheetCell* cell = AView->CreateCell(static_cast<int32_t>(row), static_cast<int32_t>(column));
    // A cell that already has a comment loses it first. The options Paste cleared with may not
    // have covered it, for example when blanks are skipped.
    if (TdxSpreadSheetCommentContainer* old = AView->Containers().FindCommentContainer(cell))
      AView->Containers().Delete(old);
    TdxSpreadSheetCommentContainer* comment = AView->Containers().AddCommentContainer(cell);
    // The sheet gave no container for this cell, so this comment is dropped and the rest still go
    // in.
    if (comment == nullptr) continue;
    comment->SetAuthor(record.Author);
    comment->SetText(record.Text);
  }
}

TPoint dxSpreadSheetContainerPastePosition(TdxSpreadSheetTableView* AView) {
  // Next to the focused object, so that pasting twice does not hide the first copy.
  TdxSpreadSheetTableViewSelection& selection = AView->Selection();
  if (TdxSpreadSheetContainer* focused = selection.FocusedContainer()) {
    const TRect focusedBounds = focused->Calculator().CalculateBounds();
    // An object at (100, 50) puts the paste at (110, 60). PasteContainer then focuses the new
    // object, so the next paste goes to (120, 70).
    return TPoint{focusedBounds.Left + 10, focusedBounds.Top + 10};
  }
  // With no object in focus the new one starts at the focused cell's corner, and without a focused
  // cell at (0, 0).
  if (selection.FocusedRow() >= 0 && selection.FocusedColumn() >= 0) {
    const TRect cell = TdxSpreadSheetContainerCalculator::CellBounds(AView, selection.FocusedRow(),
                                                                     selection.FocusedColumn());
    return TPoint{cell.Left, cell.Top};
  }
  return TPoint{0, 0};
}

// Creates the container from its stored class name, loads it and moves it to the paste position
// with its copied size. LoadFromStream also runs this on a scratch sheet, so it may depend on
// nothing but FContainers, FVersion and the given view.
void TdxSpreadSheetBinaryClipboardFormatData::PasteContainer(TdxSpreadSheetTableView* AView) {
  platform::MemoryStream stream(FContainers);
  TcxReader reader(stream, FVersion);
  const int32_t length = reader.ReadInteger();
  // The length is limited to 256 and to the bytes left before the string is allocated.
  if (length < 0 || length > 256 || length > reader.Remaining()) NativeDataCorrupted();
  std::string className(static_cast<size_t>(length), '\0');
  if (length > 0) reader.ReadBuffer(className.data(), length);
  // An unknown class is passed over without an error. The comment class is turned away too, since
  // a comment needs a cell and travels in FComments.
  TdxSpreadSheetContainerClass containerClass = dxSpreadSheetFindContainerClass(className);
  if (containerClass == nullptr ||
      containerClass == dxSpreadSheetFindContainerClass("TdxSpreadSheetCommentContainer"))
    return;
  TdxSpreadSheetContainer* container = AView->Containers().Add(containerClass);
  try {
    container->LoadFromStream(reader);
    TRect bounds = reader.ReadRect();
    // Asked while the earlier focus still stands; the new container is focused only after it has
    // been placed.
    const TPoint origin = dxSpreadSheetContainerPastePosition(AView);
    // Only the size of the copied bounds survives. Bounds from (30, 40) to (130, 90) pasted at
    // (10, 10) become (10, 10) to (110, 60).
    const int32_t width = bounds.Right - bounds.Left;
    const int32_t height = bounds.Bottom - bounds.Top;
    bounds = cxRect(origin.X, origin.Y, origin.X + width, origin.Y + height);
    container->Calculator().UpdateAnchors(bounds);
  } catch (...) {
    // The container is already on the sheet when loading fails, so it is taken off again and no
    // half-read object stays behind.
    AView->Containers().Delete(container);
    throw;
  }
  AView->SetFocusedContainer(container);
}

// Formats

bool TdxSpreadSheetNativeClipboardFormat::GetInfoFromClipboard(const platform::MimeSource& AClipboard,
                                                               String& AViewGUID,
                                                               TdxSpreadSheetClipboardCopyMode& ACopyMode,
                                                               TRect& AArea) const {
  // Loads the complete data to get at three of its fields, so it costs as much as a load for
  // pasting and can raise the damaged-data error. When it returns false the output arguments are
  // left as they were.
  if (!CanLoadFromClipboard(AClipboard)) return false;
  TdxSpreadSheetClipboardDataRef data = LoadFromClipboard(AClipboard);
  auto* native = dynamic_cast<TdxSpreadSheetNativeClipboardFormatData*>(data.get());
  if (native == nullptr) return false;
  AViewGUID = native->GetViewID();
  ACopyMode = native->GetMode();
  AArea = native->OriginalArea();
  return true;
}

const TdxSpreadSheetBinaryClipboardFormat& TdxSpreadSheetBinaryClipboardFormat::Instance() {
  static const TdxSpreadSheetBinaryClipboardFormat instance;
  return instance;
}

TdxSpreadSheetClipboardDataRef TdxSpreadSheetBinaryClipboardFormat::Build(
    const TRect& AArea, TdxSpreadSheetContainer* AContainer, TdxSpreadSheetTableView* AView,
    TdxSpreadSheetClipboardCopyMode AMode) const {
  // A container needs no area, so the area is checked only for cells. A null result means there is
  // nothing to offer in this format.
  if (AContainer == nullptr && !dxSpreadSheetIsValidArea(AArea)) return nullptr;
  auto data = std::make_shared<TdxSpreadSheetBinaryClipboardFormatData>();
  data->Copy(AArea, AContainer, AView, AMode);
  return data;
}

TdxSpreadSheetClipboardDataRef TdxSpreadSheetBinaryClipboardFormat::LoadFromStream(
    platform::Stream& AStream) const {
  auto data = std::make_shared<TdxSpreadSheetBinaryClipboardFormatData>();
  data->LoadFromStream(AStream);
  return data;
}

void TdxSpreadSheetBinaryClipboardFormat::SaveToStream(platform::Stream& AStream,
                                                       const IdxSpreadSheetClipboardData& AData) const {
  // Data of another format is passed over and nothing is written.
  if (const auto* data = dynamic_cast<const TdxSpreadSheetBinaryClipboardFormatData*>(&AData))
    data->SaveToStream(AStream);
}

// XML Spreadsheet data

void TdxSpreadSheetXMLSSClipboardData::StoreData(TdxSpreadSheetTableView* AView) {
  // Copy has already trimmed the area to the used part. If nothing is left the document stays
  // empty, and SaveToStream and PasteCore then do nothing.
  if (!dxSpreadSheetIsValidArea(FDataArea)) return;
  platform::MemoryStream stream;
  TdxSpreadSheetXMLSSClipboardFormatWriter writer(AView, FDataArea, stream);
  writer.WriteData();
  FDocument = std::move(stream.Data());
}

// The XML form has no place for a container. Build returns null for one before Copy is called, so
// arriving here is an internal error.
void TdxSpreadSheetXMLSSClipboardData::StoreContainer(TdxSpreadSheetContainer* /*AContainer*/) {
  throw EdxSpreadSheetError(platform::Format(platform::GetResourceString(sdxErrorInternal), {u"XMLSS"}));
}

TdxSpreadSheetTableViewClearCellsOptions TdxSpreadSheetXMLSSClipboardData::GetClearCellsOptions(
    const TdxSpreadSheetClipboardPasteOptions& AOptions) const {
  TdxSpreadSheetTableViewClearCellsOptions result =
      TdxSpreadSheetNativeClipboardFormatData::GetClearCellsOptions(AOptions);
  // Existing styles are not cleared for this form, even when the styles option is on. The rest
  // follows the common rules.
  result.Exclude(TdxSpreadSheetTableViewClearCellsOption::ccoStyles);
  return result;
}

void TdxSpreadSheetXMLSSClipboardData::SaveToStream(platform::Stream& AStream) const {
  if (!FDocument.empty()) AStream.WriteBuffer(FDocument.data(), static_cast<int64_t>(FDocument.size()));
}

void TdxSpreadSheetXMLSSClipboardData::LoadFromStream(platform::Stream& AStream) {
  const int64_t size = AStream.Size() - AStream.Position();
  // The limit is checked before the buffer is allocated. An empty rest of the stream counts as
  // damage, because a document has at least a root element.
  if (size <= 0 || size > MaxDocumentSize) NativeDataCorrupted();
  std::vector<uint8_t> document(static_cast<size_t>(size));
  AStream.ReadBuffer(document.data(), size);
  int64_t columns = 1;
  int64_t rows = 1;
  ReadCheckingDamage([&] {
    platform::MemoryStream stream(document);
    platform::XmlReader reader(stream);
    // Set before the first Read, so that a document type declaration is refused as soon as it is
    // met.
    reader.ProhibitDocumentType = true;
    // The path Workbook / Worksheet / Table, the first of each.
    const char* const path[] = {"ss:Workbook", "ss:Worksheet", "ss:Table"};
    // The number of path steps found, which is also the depth at which the next is expected:
    // Workbook at 0, Worksheet at 1, Table at 2. If the first Worksheet has no Table, one in a
    // later Worksheet still matches at depth 2, in keeping with the paste reader, which takes the
    // first table it meets.
    int32_t matched = 0;
    bool done = false;
    while (reader.Read()) {
      // After the table has been found the loop still reads to the end, so broken XML further on
      // is noticed now and not in the middle of a paste. It also keeps path from being indexed
      // with 3.
      if (done || reader.NodeType() != platform::XmlNodeType::Element || reader.Depth() != matched) continue;
      if (dxXMLSSElementKey(reader) != path[matched]) {
        if (matched == 0) NativeDataCorrupted();  // the root is no workbook
        continue;
      }
      if (++matched < 3) continue;
      TdxSpreadSheetXMLSSAttributes attributes;
      attributes.Read(reader);
      // The counts only size the area that Paste clears and checks. A missing one counts as 1, and
      // others are held between 1 and the size of the grid. A document without a Table keeps the
      // starting 1 by 1.
      columns = std::clamp<int64_t>(attributes.Integer("ss:ExpandedColumnCount", 1), 1,
                                    int64_t{dxSpreadSheetMaxColumnIndex} + 1);
      rows = std::clamp<int64_t>(attributes.Integer("ss:ExpandedRowCount", 1), 1,
                                 int64_t{dxSpreadSheetMaxRowIndex} + 1);
      done = true;
    }
    // The document held no element at all.
    if (matched == 0) NativeDataCorrupted();
  });
  // The members are set only after the document has been read through, so a failed load changes
  // nothing.
  FDocument = std::move(document);
  // The XML carries neither a copy mode nor a source view, so both are reset and
  // GetInfoFromClipboard reports them as none and empty.
  FMode = TdxSpreadSheetClipboardCopyMode::ccmNone;
  FViewID.clear();
  // Counts become last indexes: 3 columns and 2 rows give (0, 0, 2, 1). The original area is the
  // same, as the document does not tell where the block came from.
  FDataArea = cxRect(0, 0, static_cast<int32_t>(columns - 1), static_cast<int32_t>(rows - 1));
  FOriginalArea = FDataArea;
}

void TdxSpreadSheetXMLSSClipboardData::PasteCore(TdxSpreadSheetTableView* AView, const TRect& ADestArea,
                                                 const TdxSpreadSheetClipboardPasteOptions& AOptions) {
  if (FDocument.empty() || ADestArea == cxInvalidRect) return;
  AView->CheckCanModifyArea(TdxSpreadSheetCellsModificationMode::cmmClear, ADestArea);
  platform::MemoryStream stream(FDocument);
  // Only the top-left of the destination is handed on. The reader finds the extent of the table
  // from the document itself.
  TdxSpreadSheetXMLSSClipboardFormatReader reader(AView, stream, TPoint{ADestArea.Left, ADestArea.Top},
                                                  AOptions);
  reader.ReadData();
  // Comes after ReadData because it needs the pasted cells and their styles in place.
  if (AOptions.Contains(TPasteOption::cpoStyles)) MergeBordersForInsertedCells(AView, ADestArea);
}

const TdxSpreadSheetXMLSSClipboardFormat& TdxSpreadSheetXMLSSClipboardFormat::Instance() {
  static const TdxSpreadSheetXMLSSClipboardFormat instance;
  return instance;
}

TdxSpreadSheetClipboardDataRef TdxSpreadSheetXMLSSClipboardFormat::Build(
    const TRect& AArea, TdxSpreadSheetContainer* AContainer, TdxSpreadSheetTableView* AView,
    TdxSpreadSheetClipboardCopyMode AMode) const {
  // A container is turned away here with null, which keeps the throwing StoreContainer out of
  // reach of an ordinary copy.
  if (AContainer != nullptr || !dxSpreadSheetIsValidArea(AArea)) return nullptr;
  auto data = std::make_shared<TdxSpreadSheetXMLSSClipboardData>();
  data->Copy(AArea, nullptr, AView, AMode);
  return data;
}

TdxSpreadSheetClipboardDataRef TdxSpreadSheetXMLSSClipboardFormat::LoadFromStream(
    platform::Stream& AStream) const {
  auto data = std::make_shared<TdxSpreadSheetXMLSSClipboardData>();
  data->LoadFromStream(AStream);
  return data;
}

void TdxSpreadSheetXMLSSClipboardFormat::SaveToStream(platform::Stream& AStream,
                                                      const IdxSpreadSheetClipboardData& AData) const {
  if (const auto* data = dynamic_cast<const TdxSpreadSheetXMLSSClipboardData*>(&AData))
    data->SaveToStream(AStream);
}
