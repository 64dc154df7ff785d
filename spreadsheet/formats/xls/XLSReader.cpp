/*
 * Loads a BIFF8 workbook stream from an OLE compound document into a spreadsheet model. The loop
 * in ReadData takes the records in file order and Dispatch hands them to small reader methods.
 * Records of the globals fill raw tables, which BuildCommonData turns into model handles before
 * the first sheet's cells need them; sheet records then work on FCurrentSheet. What depends on
 * later records (outlines, page setup, rule priorities, names, link targets, formula references)
 * is collected in members and applied at the sheet's end or after the loop. A short record gives a
 * warning and reading goes on, while a damaged container or unfinished globals refuse the file.
 */
#include "spreadsheet/formats/xls/XLSReader.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/core/OLEDocument.h"
#include "platform/core/Stream.h"
#include "platform/core/TryFinally.h"
#include "platform/crypto/CryptoTexts.h"
#include "platform/crypto/OLECryptoContainer.h"
#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/PackedFormat.h"
#include "spreadsheet/formats/PrintAreasHelper.h"
#include "spreadsheet/formats/SheetGrid.h"
#include "spreadsheet/formats/xls/XLSEncryptor.h"
#include "spreadsheet/formats/xls/XLSHyperlink.h"
#include "spreadsheet/formats/xls/XLSTexts.h"
#include "spreadsheet/formulas/FunctionsRepository.h"
#include "spreadsheet/formulas/References.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"

namespace {

using MT = TdxSpreadSheetMessageType;

// Ends the load with an exception, unlike DoError with a warning, after which the callers here
// read on. Used where nothing useful can be shown.
[[noreturn]] void Corrupted() {
  RegisterSpreadSheetCoreTexts();
  throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorDocumentIsCorrupted));
}

// Takes 64-bit numbers, so that a column computed as first + i in the multi-cell records is
// compared in full instead of being cut to 16 bits and landing in the wrong cell.
bool InGrid(int64_t ARow, int64_t AColumn) {
  return ARow >= 0 && ARow <= dxXLS::MaxRow && AColumn >= 0 && AColumn <= dxXLS::MaxColumn;
}

}  // namespace

// The default palette holds until a PALETTE record replaces it, so colour indexes resolve in files
// that carry no palette of their own.
TdxSpreadSheetXLSReader::TdxSpreadSheetXLSReader(TdxCustomSpreadSheet* ASpreadSheet,
                                                 platform::Stream& AStream)
    : TdxSpreadSheetCustomReader(ASpreadSheet, AStream), FFormulas(this, ASpreadSheet) {
  RegisterSpreadSheetXLSTexts();
  RegisterSpreadSheetCoreTexts();
  Palette.assign(dxSpreadSheetDefaultPalette, dxSpreadSheetDefaultPalette + dxSpreadSheetDefaultPaletteSize);
}

// Overwrites the characters of the kept password before the string's memory is released.
TdxSpreadSheetXLSReader::~TdxSpreadSheetXLSReader() {
  std::fill(FPassword.begin(), FPassword.end(), Char(0));
}

std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> TdxSpreadSheetXLSReader::CreateProgressHelper() {
  return std::make_unique<TdxSpreadSheetCustomFilerProgressHelper>(this, 1);
}

// Made on first use, from the first font of the file, or from the workbook's default font when the
// file has given none so far. BuildCommonData drops the helper once the fonts are complete, so a
// reference to it must not be held across that call.
TdxSpreadSheetExcelColumnWidthHelper& TdxSpreadSheetXLSReader::ColumnWidthHelper() {
  if (!FColumnWidthHelper) {
    TdxSpreadSheetColumnWidthFont font;
    if (!FFonts.empty()) {
      font.Name = FFonts.front().Name;
      font.Size = FFonts.front().Size > 0 ? FFonts.front().Size : 10;
    } else if (TdxSpreadSheetFontHandle* defaultFont = SpreadSheet()->DefaultCellStyle().Font().GetHandle()) {
      font.Name = defaultFont->Name;
      font.Size = defaultFont->Size > 0 ? defaultFont->Size : 11;
    }
    FColumnWidthHelper = dxCreateColumnWidthHelper(font);
  }
  return *FColumnWidthHelper;
}

// Reports the record by its id in hex and its start in the stream, and counts it. It is also used
// for a string table that ends early and for a string index out of range, where the record itself
// is complete.
void TdxSpreadSheetXLSReader::WarnShortRecord() {
  ++FShortRecords;
  DoErrorFmt(platform::GetResourceString(sdxXLSShortRecord),
             {platform::IntToHex(FRecordReader->RecordID(), 4), FRecordReader->StartPosition()},
             MT::ssmtWarning);
}

// Runs the whole load: opens the container, passes the records to Dispatch, decides whether the
// stream was complete, then does the work that needs every sheet to exist. The steps after the
// loop depend on their order: common data first, then names and print areas, then link targets,
// and formula references last.
void TdxSpreadSheetXLSReader::ReadData() {
  try {
    FDocument = std::make_unique<TdxOLEDocument>(&Stream(), TdxOLEDocumentMode::dmReading);
  } catch (const EdxOLEDocument&) {
    Corrupted();
  }
  FData = FDocument->StreamByName(u"Workbook");
  Check(FData != nullptr, platform::GetResourceString(sdxXLSUnsupportedStreamFormat), MT::ssmtError);
  if (FData == nullptr) return;  // the message type is ignored: nothing to read
  FData->SetPosition(0);
  FRecordReader = std::make_unique<TdxXLSRecordReader>(*FData);
  FReader = std::make_unique<TdxXLSReader>(*FRecordReader);
  TdxSpreadSheetCustomFilerProgressHelper& progress = ProgressHelper();
  progress.BeginStage(std::max<int64_t>(FRecordReader->StreamSize() / 1024, 1));
  int64_t reported = 0;
  // True from an EOF record to the next BOF. After the loop it also tells whether the last
  // substream was closed: if it is still false, the stream was cut inside a substream.
  bool skip = false;
  try {
    while (FRecordReader->PrepareRecord()) {
      const uint16_t id = FRecordReader->RecordID();
      // Nothing before the first BOF, between an EOF and the next BOF, or after the last EOF.
      if ((skip || !FSeenBOF) && id != dxXLS::BOF) {
        // A stream whose first record is not a BOF is no workbook and is refused, while stray
        // records between substreams are just skipped.
        if (!FSeenBOF) Corrupted();
        FRecordReader->SkipRecord();
        continue;
      }
      // The encryptor is passed anew for each record, since ReadFilePass sets it in the middle of
      // this loop: the records up to and including FILEPASS get null, the ones after it the
      // cipher.
      FRecordReader->Initialize(FEncryptor.get());
      FReader->SetPosition(0);
      // A record that ends too early costs what its handler had not done yet; what was already
      // stored stays. For this reason many handlers read their whole body before they add an
      // object to the model.
      try {
        Dispatch(id);
      } catch (const EdxXLSShortRecord&) {
        WarnShortRecord();
      }
      if (id == dxXLS::BOF) skip = false;
      if (id == dxXLS::EOFRECORD) skip = true;
      // Progress is counted in whole KiB of the stream, the unit given to BeginStage. Small
      // records that do not reach the next KiB report nothing.
      const int64_t done = FRecordReader->StreamPosition() / 1024;
      if (done > reported) {
        progress.NextTask(done - reported);
        reported = done;
      }
    }
  } catch (const EdxOLEDocument&) {
    Corrupted();
  }
  progress.EndStage();
  // A stream that ends before its globals do holds no sheet, and not all of the fonts, formats
  // and strings the sheets would use: there is nothing to show, so the file is refused.
  if (!FGlobalsComplete) Corrupted();
  // A stream that ends inside a sheet's substream, or before the substream of a listed sheet, was
  // cut short: what came before is read, and the user is told that the file is damaged.
  bool cut = FSeenBOF && !skip;
  // ReadBOF notes the offset of each listed sheet whose substream it meets. A sheet from the
  // BOUNDSHEET list that is missing there had no substream in the stream.
  for (const auto& item : FSheetOffset) cut = cut || FSheetsMet.count(item.first) == 0;
  if (cut) DoError(platform::GetResourceString(sdxErrorDocumentIsCorrupted), MT::ssmtWarning);
  // A last sheet without its EOF still gets what its records said.
  ApplyOutlines();
  // ReadEOF has already done this and cleared FCurrentSheet for a sheet that was closed, in which
  // case this call and the one before return at once.
  ApplyPageSetup();
  // Needed when the globals were closed but no sheet substream followed: ReadBOF, which builds the
  // common data otherwise, then saw just the first BOF.
  if (!FCommonDataReady) BuildCommonData();
  // Defined names are added before ResolveReferences runs below, so they are in the workbook by
  // the time the collected cell formulas are resolved.
  ReadNameFormulas();
  ReadPrintNames();
  // Targets that name sheets resolve once every sheet exists.
  for (auto& [target, link] : FHyperlinks) {
    // One bad target costs that link its value and gives a warning; the loop goes on with the
    // links after it.
    try {
      link->SetValue(target);
    } catch (const EdxSpreadSheetError& e) {
      DoError(e.Message(), MT::ssmtWarning);
    }
  }
  FHyperlinks.clear();
  FFormulas.ResolveReferences();
  FFormulas.Clear();
  // The index comes from WINDOW1, which is read before the sheets are counted, so it is checked
  // here. An index outside the list leaves the active sheet as it is.
  if (FActiveTabIndex >= 0 && FActiveTabIndex < SpreadSheet()->SheetCount())
    SpreadSheet()->SetActiveSheetIndex(FActiveTabIndex);
  // The workbook keeps the password that opened it (none for a plain file or the default one),
  // so a save encrypts it again and no earlier password lingers.
  SpreadSheet()->SetPassword(FPassword);
  SpreadSheet()->SetEncryptionScheme(FEncryptor ? FEncryptor->SchemeName() : String());
}

// Routes a record in two stages. The first switch takes the ids that are valid in the globals,
// some of them in sheets too; the second is reached with a current sheet only, so methods called
// solely from there may use FCurrentSheet without a test. An id in neither switch is ignored.
void TdxSpreadSheetXLSReader::Dispatch(uint16_t AId) {
  namespace R = dxXLS;
  const bool inSheet = FCurrentSheet != nullptr;
  switch (AId) {
    case R::BOF:
      return ReadBOF();
    case R::EOFRECORD:
      return ReadEOF();
    case R::FILEPASS:
      return ReadFilePass();
    case R::FONT:
      return ReadFont();
    case R::FORMAT:
      return ReadFormat();
    case R::XF:
      return ReadXF();
    case R::XFEXT:
      return ReadXFExt();
    case R::PALETTE:
      return ReadPalette();
    case R::SST:
      return ReadSST();
    case R::BOUNDSHEET:
      return ReadBoundSheet();
    case R::NAME:
      return ReadName();
    case R::EXTERNNAME:
      return ReadExternName();
    case R::EXTERNSHEET:
      return ReadExternSheet();
    case R::WINDOW1:
      return ReadWindow1();
    case R::WRITEACCESS:
      return ReadWriteAccess();
    case R::DATE1904:
      SpreadSheet()->OptionsView().SetDateTimeSystem(FReader->Words(0) == 1
                                                         ? TdxSpreadSheetDateTimeSystem::dts1904
                                                         : TdxSpreadSheetDateTimeSystem::dts1900);
      return;
    case R::CALCCOUNT:
      SpreadSheet()->OptionsBehavior().SetIterativeCalculationMaxCount(FReader->Words(0));
      return;
    case R::CALCMODE:
      SpreadSheet()->OptionsBehavior().AutomaticCalculation = FReader->Words(0) == 1;
      return;
    case R::ITERATION:
      SpreadSheet()->OptionsBehavior().IterativeCalculation = FReader->Words(0) == 1;
      return;
    case R::THEME:
      return ReadTheme();
    case R::PROTECT:
      return ReadProtect();
    case R::PASSWORD:
      return ReadPassword();
    case R::MSODRAWINGGROUP:
      return ReadDrawing();
    default:
      break;
  }
  if (!inSheet) return;
  switch (AId) {
    case R::BLANK:
      return ReadBlank();
    case R::MULBLANK:
      return ReadMulBlank();
    case R::NUMBER:
      return ReadNumber();
    case R::RK:
      return ReadRK();
    case R::MULRK:
      return ReadMulRK();
    case R::LABEL:
    case R::RSTRING:
      return ReadLabel();
    case R::LABELSST:
      return ReadLabelSST();
    case R::BOOLERR:
      return ReadBoolErr();
    case R::STRING:
      // Holds the text result of the FORMULA record before it. The pointer is cleared after use,
      // so a second STRING record cannot overwrite that cell, and one without a waiting formula
      // does nothing.
      if (FStringResultCell != nullptr) {
        FStringResultCell->SetAsString(dxSpreadSheetLimitCellText(FReader->ReadUnicodeString()));
        FStringResultCell = nullptr;
      }
      return;
    case R::FORMULA:
      return ReadFormula();
    case R::ARRAY:
      return ReadArray();
    case R::SHRFMLA:
      return ReadSharedFormula();
    case R::ROW:
      return ReadRow();
    case R::COLINFO:
      return ReadColInfo();
    case R::DEFCOLWIDTH:
      return ReadDefColWidth();
    case R::STANDARDWIDTH:
      return ReadStandardWidth();
    case R::DEFAULTROWHEIGHT:
      return ReadDefaultRowHeight();
    case R::MERGEDCELLS:
      return ReadMergedCells();
    case R::WINDOW2:
      return ReadWindow2();
    case R::PANE:
      return ReadPane();
    case R::SCL:
      return ReadScl();
    case R::SELECTION:
      return ReadSelection();
    case R::SETUP:
      return ReadSetup();
    case R::HORIZONTALPAGEBREAKS:
    case R::VERTICALPAGEBREAKS:
      return ReadPageBreaks(AId == R::HORIZONTALPAGEBREAKS);
    case R::LEFTMARGIN:
    case R::RIGHTMARGIN:
    case R::TOPMARGIN:
    case R::BOTTOMMARGIN:
      return ReadMargin(AId);
    case R::HEADER:
    case R::FOOTER:
      return ReadHeaderFooter(AId);
    case R::HEADERFOOTER:
      return ReadPageHeadersFooters();
    case R::PRINTHEADERS:
    case R::PRINTGRIDLINES:
    case R::HCENTER:
    case R::VCENTER:
      return ReadPrintSwitch(AId);
    case R::WSBOOL:
      // Only noted here: whether the scale or the page counts of the SETUP record apply depends on
      // this bit, and SETUP may come before or after. ApplyPageSetup combines them.
      FPageSetup.FitToPage = (FReader->Words(0) & 0x0100) != 0;
      return;
    case R::FEATHEADR:
      return ReadFeatureHeader();
    case R::HLINK:
      return ReadHyperlink();
    case R::HLINKTOOLTIP:
      return ReadHyperlinkTooltip();
    case R::CONDFMT:
      return inSheet ? ReadCondFmt() : void();
    case R::CF:
      return ReadCF();
    case R::CFEX:
      return ReadCFEx();
    case R::CONDFMT12:
      return inSheet ? ReadCondFmt12() : void();
    case R::CF12:
      return ReadCF12();
    case R::MSODRAWING:
      return ReadDrawing();
    case R::OBJ:
      return ReadObject();
    case R::TXO:
      return ReadTextObject();
    case R::NOTE:
      return ReadNote();
    default:
      return;
  }
}

// --- substreams -----------------------------------------------------------------------------

void TdxSpreadSheetXLSReader::ReadBOF() {
  const uint16_t version = FReader->Words(0);
  if (version != dxXLS::BIFF8) {
    DoError(platform::GetResourceString(sdxXLSUnsupportedStreamVersion), MT::ssmtError);
    return;
  }
  // A BOF body too short to hold a type counts as type 0, which takes the path of a substream that
  // is no worksheet.
  const uint16_t type = FReader->Size() >= 4 ? FReader->Words(1) : 0;
  // Closes the outlines of a sheet whose EOF was missing, while FCurrentSheet still points to it.
  // After a proper EOF the pointer is null and the call returns at once.
  ApplyOutlines();
  FCurrentSheet = nullptr;
  // Conditional formats, rule priorities and drawing objects are found by ids or positions that
  // hold within one sheet, so nothing of the previous sheet may remain.
  FConditionalFormats.clear();
  FRulePriorities.clear();
  FObjects.clear();
  // The first BOF opens the globals, whatever type it states; no sheet is current while they are
  // read.
  if (!FSeenBOF) {
    FSeenBOF = true;
    return;  // the globals
  }
  FGlobalsComplete = true;  // also when their EOF was missing
  // A worksheet is matched with its BOUNDSHEET entry by position: the offset stored there is the
  // stream position of this BOF record.
  if (type == dxXLS::SubstreamWorksheet)
    for (const auto& [offset, sheet] : FSheetOffset)
      if (offset == FRecordReader->StartPosition()) {
        FCurrentSheet = sheet;
        FSheetsMet.insert(offset);
      }
  if (FCurrentSheet == nullptr) {
    // A chart, macro or unlisted substream still holds the place of a sheet: a hidden one keeps
    // the sheet order of the file.
    FCurrentSheet = AddTableView(String());
    if (FCurrentSheet != nullptr) FCurrentSheet->SetVisible(false);
  }
  // At this point the globals have been read, so fonts, formats and strings are all known; the
  // cell records that follow need the finished handles.
  if (!FCommonDataReady) BuildCommonData();
  // View state of the sheet about to be read. The pane positions start at -1, which ReadEOF takes
  // as "no PANE record gave them".
  FHasFrozenPanes = false;
  FTopRow = FLeftColumn = 0;
  FHasWindow = false;
  FPaneTopRow = FPaneLeftColumn = -1;
}

// Closes a substream. The Apply methods work on FCurrentSheet, so they have to run before it is
// cleared. For the EOF of the globals the pointer is null already, and they do nothing.
void TdxSpreadSheetXLSReader::ReadEOF() {
  FGlobalsComplete = true;  // the first EOF closes them; later ones close sheets
  ApplyConditionalFormattingPriorities();
  FStringResultCell = nullptr;
  ApplyOutlines();
  ApplyPageSetup();
  // The first visible cell last, so that the scroll that showed the selection gives way to it.
  if (FCurrentSheet != nullptr && FHasWindow) {
    // With frozen panes the part that scrolls starts where PANE says; WINDOW2's first cell is then
    // not used. If PANE gave no position, the view is left alone.
    if (FHasFrozenPanes && FPaneTopRow >= 0)
      FCurrentSheet->SetFirstScrollableCell(FPaneTopRow, FPaneLeftColumn);
    else if (!FHasFrozenPanes)
      FCurrentSheet->SetFirstScrollableCell(FTopRow, FLeftColumn);
  }
  FCurrentSheet = nullptr;
  // Shared formulas are keyed by the row and column of their first cell without the sheet, so an
  // entry left over would be taken by a formula of the next sheet.
  FSharedFormulas.clear();
  FPendingShared.clear();
  FObjects.clear();
}

// --- drawing objects --------------------------------------------------------------------------

void TdxSpreadSheetXLSReader::ReadDrawing() {
  // One drawing reader serves the whole workbook: the drawing group comes in the globals, without
  // a sheet, and the drawings of the sheets are read by the same object later. Colours are asked
  // for through the lambda, so they follow the palette of that moment. Links of shapes go to
  // FHyperlinks and get their targets after the loop, with the links of cells.
  if (!FDrawingReader) {
    FDrawingReader = std::make_unique<TdxSpreadSheetMSODrawingReader>(
        SpreadSheet(), [this](int32_t AIndex) { return GetColor(AIndex); });
    FDrawingReader->Hyperlinks = &FHyperlinks;
  }
  const std::vector<uint8_t>& body = FRecordReader->Body();
  try {
    FDrawingReader->Read(body.data(), body.size(), FCurrentSheet);
  } catch (const EdxXLSDrawingError& e) {
    DoError(e.Message(), MT::ssmtWarning);  // the object is left out, the rest is read
  }
}

// Connects an object id with a container of the sheet. FObjects keeps the pair, so that a NOTE
// record, which names its object by id, can find it.
void TdxSpreadSheetXLSReader::ReadObject() {
  if (FReader->ReadWord() != 0x0015) return;  // no common object data
  FReader->ReadWord();
  const uint16_t type = FReader->ReadWord();
  const uint16_t id = FReader->ReadWord();
  static constexpr uint16_t known[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 25, 30};
  // An object of a type outside the list gets no entry in FObjects, and a NOTE with its id is then
  // ignored.
  if (std::find(std::begin(known), std::end(known), type) == std::end(known)) return;
  TdxSpreadSheetContainers& list = FCurrentSheet->Containers();
  // Drawing data read before this record and not used yet belongs to this object, which is why the
  // container is made here and not in ReadDrawing: its kind depends on the type given by OBJ.
  if (FDrawingReader && FDrawingReader->HasData()) {
    FObjects[id] = FDrawingReader->CreateContainer(type, FCurrentSheet);
  } else if (list.Count() > 0) {
    // No drawing data is waiting: the object becomes a copy of the sheet's last container, of the
    // same class and with its properties.
    TdxSpreadSheetContainer* last = list.Items(list.Count() - 1);
    TdxSpreadSheetContainer* copy = list.Add(last->ClassType());
    copy->Assign(*last);
    FObjects[id] = copy;
  }
}

// Makes sure a container has the class its text or note needs. One that fits is returned as it is;
// otherwise a new container takes over its properties and the old one is deleted. Callers have to
// go on with the returned pointer, since the one they passed may be gone.
TdxSpreadSheetContainer* TdxSpreadSheetXLSReader::ReplaceContainer(TdxSpreadSheetContainer* AContainer,
                                                                   bool AComment) {
  const bool fits = AComment ? dynamic_cast<TdxSpreadSheetCommentContainer*>(AContainer) != nullptr
                             : dynamic_cast<TdxSpreadSheetCustomTextBoxContainer*>(AContainer) != nullptr;
  if (fits) return AContainer;
  TdxSpreadSheetContainers& list = FCurrentSheet->Containers();
  TdxSpreadSheetContainer* replacement =
      AComment ? static_cast<TdxSpreadSheetContainer*>(list.Add<TdxSpreadSheetCommentContainer>())
               : list.Add<TdxSpreadSheetTextBoxContainer>();
  replacement->Assign(*AContainer);
  // The id table is redirected before the deletion, so that no entry keeps pointing at the deleted
  // container.
  for (auto& [id, container] : FObjects)
    if (container == AContainer) container = replacement;
  list.Delete(AContainer);
  return replacement;
}

// Gives the text of a TXO record to the container made last on the sheet, so it relies on the
// record following its object directly. The container is turned into a text box first if it is not
// one.
void TdxSpreadSheetXLSReader::ReadTextObject() {
  TdxSpreadSheetContainers& list = FCurrentSheet->Containers();
  if (list.Count() == 0) return;
  auto* box = static_cast<TdxSpreadSheetCustomTextBoxContainer*>(
      ReplaceContainer(list.Items(list.Count() - 1), false));
  const uint16_t flags = FReader->WordAt(0);
  const uint16_t length = FReader->WordAt(10);
  const uint16_t runsSize = FReader->WordAt(12);
  // Two 3-bit codes packed in the flags: 0x0024 gives horz = (0x24 >> 1) & 7 = 2, centred, and
  // vert = (0x24 >> 4) & 7 = 2, centred. Codes other than 2 and 3 fall back to left and top.
  const int32_t horz = (flags >> 1) & 7, vert = (flags >> 4) & 7;
  box->BeginUpdate();
  // The update is closed by the second function even if the text runs past the body and
  // EdxXLSShortRecord leaves the first one; an update left open would outlive the record.
  platform::TryFinally(
      [&] {
        TdxSpreadSheetCustomTextBox& text = box->TextBox();
        text.SetAlignHorz(horz == 2   ? TAlignment::taCenter
                          : horz == 3 ? TAlignment::taRightJustify
                                      : TAlignment::taLeftJustify);
        text.SetAlignVert(vert == 2   ? TVerticalAlignment::taVerticalCenter
                          : vert == 3 ? TVerticalAlignment::taAlignBottom
                                      : TVerticalAlignment::taAlignTop);
        if (length == 0) {
          text.SetTextAsString(String());
          return;
        }
        FReader->SetPosition(18);
        const uint8_t options = FReader->ReadByte();
        const String value = FReader->ReadString(options, length);
        TRawString raw{value, {}};
        // A run takes 8 bytes: the index of its first character, a font and 4 bytes that are not
        // used. A size of 24 gives three runs. The count is also limited by what is left in the
        // body, so missing runs cost formatting but not the text.
        if (runsSize >= 8)
          for (int32_t i = 0; i < runsSize / 8 && FReader->Left() >= 8; ++i) {
            const uint16_t index = FReader->ReadWord(), font = FReader->ReadWord();
            FReader->Skip(4);
            // A run that starts at or after the end of the text formats no character and is
            // dropped.
            if (index < value.size()) raw.Runs.emplace_back(index, font);
          }
        if (!raw.Runs.empty() && raw.Runs.front().first == 0) {
          // The box's own font is the first run's: the text keeps only the runs after it.
          const TdxXLSFont& first = FFonts[static_cast<size_t>(FontIndex(raw.Runs.front().second))];
          if (first.Handle != nullptr) text.Font().SetHandle(first.Handle.Get());
          raw.Runs.erase(raw.Runs.begin());
        }
        text.SetText(BuildString(raw));
      },
      [&] { box->EndUpdate(); });
}

// Turns a drawing object into a cell comment. The object must have been read before, under the id
// the note gives; a note without one is ignored.
void TdxSpreadSheetXLSReader::ReadNote() {
  const uint16_t row = FReader->ReadWord(), column = FReader->ReadWord();
  const uint16_t flags = FReader->ReadWord(), id = FReader->ReadWord();
  auto it = FObjects.find(id);
  if (it == FObjects.end() || it->second == nullptr) return;
  // An author text needs at least 3 bytes, the character count and the options byte; with fewer
  // the author is empty.
  const String author = FReader->Left() >= 3 ? FReader->ReadUnicodeString() : String();
  // Replacing the container changes the value in FObjects but adds or removes no key, so the
  // iterator stays valid for the erase below.
  auto* comment = static_cast<TdxSpreadSheetCommentContainer*>(ReplaceContainer(it->second, true));
  TdxSpreadSheetCell* cell = TdxSpreadSheetCellHelper::CellAt(row, column, FCurrentSheet);
  try {
    comment->SetCell(cell);
  } catch (const EdxSpreadSheetError& e) {
    // A second comment on a cell: the first one stays.
    FObjects.erase(it);
    FCurrentSheet->Containers().Delete(comment);
    DoError(e.Message(), MT::ssmtWarning);
    return;
  }
  comment->BeginUpdate();
  comment->SetVisible((flags & 0x0002) != 0);
  comment->SetAuthor(author);
  const TRect bounds = FDrawingReader->Grid(FCurrentSheet).CalculateBounds(*comment);
  // An empty rectangle would leave the comment without a visible size. It gets the default
  // position for its cell instead, as an absolute anchor.
  if (bounds.Width() <= 0 || bounds.Height() <= 0) {
    comment->SetAnchorType(TdxSpreadSheetContainerAnchorType::catAbsolute);
    comment->Calculator().UpdateAnchors(
        TdxSpreadSheetCommentContainer::GetDefaultPosition(FCurrentSheet, cell));
  }
  comment->EndUpdate();
}

// Sets up decryption for the records that follow. FEncryptor is assigned at the very end, so it is
// set only after a password has been accepted; the other ways out leave it null or throw.
void TdxSpreadSheetXLSReader::ReadFilePass() {
  // A second FILEPASS is ignored: a new cipher in mid-stream would make the remaining records
  // unreadable.
  if (FEncryptor) return;
  const std::vector<uint8_t>& body = FRecordReader->Body();
  // Without its encryption type the rest of the stream cannot be told from plain records: read
  // as such, it would load as empty sheets.
  if (body.size() < 2) Corrupted();
  if (FReader->Words(0) != 1) {
    DoError(platform::GetResourceString(sdxXLSUnsupportedEncryptionAlgorithm), MT::ssmtError);
    return;
  }
  std::unique_ptr<TdxXLSAbstractEncryptor> encryptor = dxXLSCreateEncryptor(body.data() + 2, body.size() - 2);
  // The passwords tried: the default of files encrypted without a user password, the one the
  // caller gave for this load, then one from the user.
  String password = dxXLSDefaultEncryptionPassword();
  bool opened = encryptor->CheckPassword(password);
  // The default password is no user password. Cleared, it leaves FPassword empty, and the workbook
  // is not marked as having one.
  if (opened) password.clear();
  if (!opened && !SpreadSheet()->OpeningPassword().empty()) {
    password = SpreadSheet()->OpeningPassword();
    opened = encryptor->CheckPassword(password);
  }
  if (!opened) {
    password.clear();
    TdxCustomSpreadSheet& book = *SpreadSheet();
    // Without a handler, or when the handler declines, the load is aborted with its own exception
    // type, so a caller can tell a cancelled prompt from a wrong password.
    if (!book.OnGetPassword || !book.OnGetPassword(book, password)) throw EdxOLECryptoContainerAbort();
    opened = encryptor->CheckPassword(password);
    if (!opened) {
      std::fill(password.begin(), password.end(), Char(0));
      throw EdxOLECryptoContainerError(platform::GetResourceString(sdxOleCryptoContainerInvalidPassword));
    }
  }
  // The member keeps the password for the workbook until the destructor wipes it; the local copy
  // is overwritten here.
  FPassword = password;
  std::fill(password.begin(), password.end(), Char(0));
  FEncryptor = std::move(encryptor);
}

// --- globals --------------------------------------------------------------------------------

void TdxSpreadSheetXLSReader::ReadFont() {
  TdxXLSFont font;
  // Heights are in twentieths of a point, rounded half to even: 210 is 10.5 and gives 10, 230 is
  // 11.5 and gives 12. The result is kept between 1 and 409.
  font.Size =
      static_cast<int32_t>(std::clamp<int64_t>(platform::RoundHalfEven(FReader->Words(0) / 20.0), 1, 409));
  const uint16_t flags = FReader->Words(1);
  if (flags & 0x02) font.Style.Include(TFontStyle::fsItalic);
  if (flags & 0x08) font.Style.Include(TFontStyle::fsStrikeOut);
  // Stays an index for now: a PALETTE record may still follow, so BuildCommonData turns it into a
  // colour.
  font.ColorIndex = FReader->Words(2);
  if (FReader->Words(3) != 400) font.Style.Include(TFontStyle::fsBold);
  const uint16_t script = FReader->Words(4);
  font.Script = script == 1   ? TdxSpreadSheetFontScript::fsSuperscript
                : script == 2 ? TdxSpreadSheetFontScript::fsSubscript
                              : TdxSpreadSheetFontScript::fsNone;
  if (FReader->Bytes(10) != 0) font.Style.Include(TFontStyle::fsUnderline);
  font.Charset = FReader->Bytes(12) == 0 ? DEFAULT_CHARSET : FReader->Bytes(12);
  FReader->SetPosition(14);
  font.Name = FReader->ReadShortString();
  FFonts.push_back(std::move(font));
}

// Registers a number format under the id that XF records refer to. An empty code leaves the id
// without an entry, and BuildStyle then looks among the predefined formats.
void TdxSpreadSheetXLSReader::ReadFormat() {
  const uint16_t id = FReader->ReadWord();
  const String code = FReader->ReadUnicodeString();
  if (code.empty()) return;
  TdxSpreadSheetFormatHandle* format = AddNumberFormat(code, id);
  if (format == nullptr) return;
  FNumberFormats[id].Reset(format);
}

// Keeps the packed fields as they are: seven words, a 32-bit value and a word, 20 bytes in all.
// The order of the reads is the layout of the record. BuildStyle unpacks them later, when fonts,
// palette and theme are complete.
void TdxSpreadSheetXLSReader::ReadXF() {
  TdxXLSCellStyle style;
  style.Font = FReader->ReadWord();
  style.Format = FReader->ReadWord();
  style.Flags = FReader->ReadWord();
  style.Alignments = FReader->ReadWord();
  style.Indents = FReader->ReadWord();
  style.BordersStyle = FReader->ReadWord();
  style.LeftRightBorders = FReader->ReadWord();
  style.TopBottomBordersAndFill = FReader->ReadCardinal();
  style.FillColors = FReader->ReadWord();
  FStyles.push_back(style);
}

// Adds to an XF read earlier what its packed fields cannot hold: full colours, theme colours and
// larger indents. The body names the XF by its index and then lists properties, which consist of a
// type, a size and data.
void TdxSpreadSheetXLSReader::ReadXFExt() {
  const uint16_t index = FReader->WordAt(14);
  if (index >= FStyles.size()) return;
  TdxXLSCellStyle& style = FStyles[index];
  const uint16_t count = FReader->WordAt(18);
  int64_t offset = 20;
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t type = FReader->WordAt(offset), size = FReader->WordAt(offset + 2);
    // The size includes the 4 bytes of type and size. A smaller one is damage: with 0 the offset
    // would stay in place and the same bytes would be read for every remaining property.
    if (size < 4) throw EdxXLSShortRecord();
    const bool isColor = type == 0 || type == 1 || type == 4 || type == 5 || type == 7 || type == 8 ||
                         type == 9 || type == 10 || type == 13;
    if (isColor && size >= 4 + 8) {
      const uint16_t colorType = FReader->WordAt(offset + 4);
      const uint32_t value = FReader->CardinalAt(offset + 8);
      if (colorType == 1 || colorType == 2 || colorType == 3) {
        // Clears both forms first, so that a later property of the same type replaces the earlier
        // one entirely and no old theme index competes with a new direct colour.
        style.ExtColors[type] = clNone;
        style.ExtThemeIndex[type] = -1;
      }
      if (colorType == 1) style.ExtColors[type] = GetColor(value);
      if (colorType == 2) style.ExtColors[type] = static_cast<TColor>(value & 0xFFFFFF);
      // A theme colour waits for the theme, which may come after this record.
      if (colorType == 3) {
        // Limited to the positive range of the field: a larger value would turn negative in the
        // conversion and could be taken for -1, the mark for no theme colour.
        style.ExtThemeIndex[type] = static_cast<int32_t>(std::min<uint32_t>(value, 0x7FFFFFFF));
        style.ExtTint[type] = static_cast<int16_t>(FReader->WordAt(offset + 6));
      }
    } else if (type == dxXLSExt::Indent && size >= 6) {
      style.ExtIndent = FReader->WordAt(offset + 4);
    }
    offset += size;
  }
}

void TdxSpreadSheetXLSReader::ReadTheme() {
  // A theme after the cell formats were built changes nothing any more.
  if (FCommonDataReady) return;
  // The first 16 bytes are not part of the theme. The check has to come first, because the
  // iterator begin() + 16 would lie past the end of a shorter body.
  FReader->Need(16);
  platform::MemoryStream body(
      std::vector<uint8_t>(FRecordReader->Body().begin() + 16, FRecordReader->Body().end()));
  if (!ThemeHelper.LoadFromStream(body))
    DoError(platform::GetResourceString(sdxXLSThemeUnreadable), MT::ssmtWarning);
}

// Replaces the palette as a whole. The colours are collected in a local list and the length is
// checked beforehand, so a short record leaves the old palette in use. The workbook's styles get
// the same colours.
void TdxSpreadSheetXLSReader::ReadPalette() {
  const uint16_t count = FReader->ReadWord();
  FReader->Need(int64_t{count} * 4);
  std::vector<TColor> palette;
  palette.reserve(count);
  for (uint16_t i = 0; i < count; ++i)
    palette.push_back(static_cast<TColor>(FReader->ReadCardinal() & 0xFFFFFF));
  Palette = palette;
  GetCellStyles().Palette = std::move(palette);
}

// Reads the string table as raw text and formatting runs. BuildCommonData makes the shared strings
// from it, because the runs name fonts that have no handles yet. The order matters: LABELSST cells
// refer to strings by their position.
void TdxSpreadSheetXLSReader::ReadSST() {
  FReader->SetPosition(4);
  const uint32_t count = FReader->ReadCardinal();
  FRawStrings.clear();
  // A count from the file reserves no more than the body can hold (each string takes 3 bytes).
  FRawStrings.reserve(static_cast<size_t>(std::min<int64_t>(count, FReader->Left() / 3)));
  for (uint32_t i = 0; i < count && FReader->Left() > 0; ++i) {
    TRawString item;
    const uint16_t characters = FReader->ReadWord();
    const uint8_t options = FReader->ReadByte();
    uint16_t runs = 0;
    uint32_t extended = 0;
    // The optional counts stand between the options byte and the characters, whereas the data they
    // count comes after the characters: first the runs, then the extended part.
    if (options & 0x08) runs = FReader->ReadWord();
    if (options & 0x04) extended = FReader->ReadCardinal();
    item.Text = FReader->ReadString(options, characters);
    if (runs > 0) {
      FReader->Need(int64_t{runs} * 4);
      item.Runs.reserve(runs);
      for (uint16_t r = 0; r < runs; ++r) {
        // The position is read in a statement of its own: C++ does not fix the order in which the
        // arguments of one call are evaluated, so two reads there could swap position and font.
        const uint16_t at = FReader->ReadWord();
        item.Runs.emplace_back(at, FReader->ReadWord());
      }
    }
    // The extended part is not kept. A size beyond the body is cut to what is left, so the string
    // itself survives a damaged size.
    if (extended > 0) FReader->Skip(std::min<int64_t>(extended, FReader->Left()));
    FRawStrings.push_back(std::move(item));
  }
  if (FRawStrings.size() < count) WarnShortRecord();
}

// Creates a sheet from its entry in the globals, before its content is read. The stored offset is
// how ReadBOF later recognises the substream that belongs to it.
void TdxSpreadSheetXLSReader::ReadBoundSheet() {
  const uint32_t offset = FReader->ReadCardinal();
  const uint8_t state = FReader->ReadByte();
  const uint8_t type = FReader->ReadByte();
  const String caption = FReader->ReadShortString();
  if ((type & 0x02) != 0) return;  // chart sheets and modules: their substream adds a hidden sheet
  TdxSpreadSheetTableView* sheet = AddTableView(caption);
  if (sheet == nullptr) return;
  // Both values hide the sheet; the model call takes a plain yes or no, so the difference between
  // them is not kept.
  if (state == 1 || state == 2) sheet->SetVisible(false);
  FSheetOffset.emplace_back(offset, sheet);
}

// Sorts a NAME record into a built-in name, a name with a formula or the name of a function.
// Whichever it is, one entry goes into FNames, even if nothing of it will be used: formulas refer
// to names by their 1-based position, and a gap would shift the names after it.
void TdxSpreadSheetXLSReader::ReadName() {
  const uint16_t flags = FReader->WordAt(0);
  const uint8_t length = FReader->Bytes(3);
  const uint16_t size = FReader->WordAt(4);
  FReader->SetPosition(14);
  const uint8_t options = FReader->ReadByte();
  TName name;
  if (flags & 0x20) {  // built-in: one character names it
    const uint8_t code = FReader->ReadByte();
    // With the options bit set the character is stored in two bytes; the upper one has to be
    // consumed, or the formula would start a byte too early.
    if ((options & 1) != 0) FReader->ReadByte();
    name.Text = String(1, static_cast<Char>(code));
    // Checked before the iterators below are built from the size, which would otherwise reach past
    // the end of the body.
    FReader->Need(size);
    // The codes whose areas ReadPrintNames uses: 6 for the print area, 7 for the rows and columns
    // to repeat. Their bytes are copied, as the body is gone when the next record is read.
    if (code == 6 || code == 7) {
      FPrintNames.push_back(
          {code, std::vector<uint8_t>(FRecordReader->Body().begin() + FReader->Position(),
                                      FRecordReader->Body().begin() + FReader->Position() + size)});
    }
    FReader->Skip(size);
    FNames.push_back(std::move(name));
    return;
  }
  name.Text = FReader->ReadString(options, length);
  FReader->Need(size);
  const int64_t tokens = FReader->Position();
  // A short formula is a name's too ("=42" is three bytes) unless the name stands for a function:
  // flagged so, or the prefix of the newer functions (whose formula is a lone error).
  const bool functionName =
      (flags & 0x0E) != 0 || (name.Text.size() > 6 && name.Text.compare(0, 6, u"_xlfn.") == 0);
  if (size > 4 || (size > 0 && !functionName)) {
    const uint8_t kind = flags & 0xFF;
    // For other flag values the entry keeps an empty formula: ReadNameFormulas passes over it, but
    // formulas can still refer to it by position.
    if (kind == 0 || kind == 2 || kind == 16) {
      name.Formula.assign(FRecordReader->Body().begin() + tokens,
                          FRecordReader->Body().begin() + tokens + size);
      // A 1-based sheet number for a name that belongs to one sheet, 0 for a name of the whole
      // workbook.
      name.Scope = FReader->WordAt(8);
    }
  } else {
    // A function called by name (an add-in's or a newer worksheet function).
    TdxSpreadSheetFunctionsRepository& repository = GetSpreadSheetFunctionsRepository();
    TdxSpreadSheetFunctionInfo* info = repository.GetInfoByBuiltInName(name.Text);
    // The prefix is taken off only when the rest is a function the repository knows:
    // "_xlfn.STDEV.S" becomes "STDEV.S" if that is listed, and keeps its full name otherwise.
    if (info == nullptr && name.Text.size() > 6 && name.Text.compare(0, 6, u"_xlfn.") == 0) {
      info = repository.GetInfoByBuiltInName(StringView(name.Text).substr(6));
      if (info != nullptr) name.Text = name.Text.substr(6);
    }
    name.IsFunction = true;
  }
  FNames.push_back(std::move(name));
}

// External names are kept in a list of their own with their own 1-based positions, which NameText
// selects by its AExternal argument. They are all treated as functions, with the same handling of
// the prefix as in ReadName.
void TdxSpreadSheetXLSReader::ReadExternName() {
  const uint8_t length = FReader->Bytes(6);
  FReader->SetPosition(7);
  const uint8_t options = FReader->ReadByte();
  TName name;
  name.Text = FReader->ReadString(options, length);
  if (name.Text.size() > 6 && name.Text.compare(0, 6, u"_xlfn.") == 0 &&
      GetSpreadSheetFunctionsRepository().GetInfoByBuiltInName(StringView(name.Text).substr(6)) != nullptr)
    name.Text = name.Text.substr(6);
  name.IsFunction = true;
  FExternalNames.push_back(std::move(name));
}

// Fills two parallel lists, the first and the last sheet of an entry; SheetPrefix reads both with
// one index, so they must stay the same length. An entry is three words, the first of which is not
// used. A later record of this kind replaces the lists.
void TdxSpreadSheetXLSReader::ReadExternSheet() {
  const uint16_t count = FReader->ReadWord();
  FReader->Need(int64_t{count} * 6);
  FSheetIndexes.clear();
  FSheetIndexes.reserve(count);
  FLastSheetIndexes.clear();
  FLastSheetIndexes.reserve(count);
  for (uint16_t i = 0; i < count; ++i) {
    FReader->ReadWord();
    FSheetIndexes.push_back(FReader->ReadWord());
    FLastSheetIndexes.push_back(FReader->ReadWord());
  }
}

void TdxSpreadSheetXLSReader::ReadWindow1() {
  const uint16_t flags = FReader->WordAt(8);
  TdxSpreadSheetOptionsView& view = SpreadSheet()->OptionsView();
  view.SetHorizontalScrollBar((flags & 0x08) != 0);
  view.SetVerticalScrollBar((flags & 0x10) != 0);
  // Only remembered: the sheets are not all there yet, so ReadData checks and applies it at the
  // end.
  FActiveTabIndex = FReader->WordAt(10);
}

// The same record protects a sheet or the workbook, depending on whether a sheet is current. For
// the workbook, protection also means that its structure may not be changed.
void TdxSpreadSheetXLSReader::ReadProtect() {
  const bool value = FReader->Words(0) == 1;
  if (FCurrentSheet != nullptr) {
    FCurrentSheet->OptionsProtection().SetProtected(value);
  } else {
    TdxSpreadSheetWorkbookProtectionOptions& protection = SpreadSheet()->OptionsProtection();
    protection.SetProtected(value);
    protection.SetAllowChangeStructure(!value);
  }
}

// The record holds a 16-bit key word, not the password's text. A key of 0 stands for no password
// and adds no protection info.
void TdxSpreadSheetXLSReader::ReadPassword() {
  const uint16_t key = FReader->Words(0);
  if (key == 0) return;
  auto info = std::make_shared<TdxSpreadSheetStandardProtectionInfo>();
  info->SetKeyWord(key);
  if (FCurrentSheet != nullptr)
    FCurrentSheet->OptionsProtection().SetProtectionInfo(info);
  else
    SpreadSheet()->OptionsProtection().SetProtectionInfo(info);
}

// The first palette entry has index 8: with 56 colours, 8 to 63 are valid. Indexes below or above
// give the default colour, so callers may pass values from the file unchecked.
TColor TdxSpreadSheetXLSReader::GetColor(int64_t AIndex) const {
  if (AIndex >= 8 && AIndex < 8 + static_cast<int64_t>(Palette.size()))
    return Palette[static_cast<size_t>(AIndex - 8)];
  return clDefault;
}

// Turns a font number of the file into a position in FFonts. Number 4 is left out by the format,
// so font 5 is the fifth one, at position 4. Numbers outside the list become 0, which makes the
// result usable as an index as long as FFonts is not empty; BuildCommonData sees to that.
int32_t TdxSpreadSheetXLSReader::FontIndex(int64_t AIndex) const {
  if (AIndex > dxXLS::SkippedFontIndex - 1) --AIndex;  // there is no font 4
  return AIndex >= 0 && AIndex < static_cast<int64_t>(FFonts.size()) ? static_cast<int32_t>(AIndex) : 0;
}

// Turns the raw tables of the globals into handles of the model. The order is needed: styles and
// string runs use the font handles, and the indent of a style is measured with the width helper of
// the first font.
void TdxSpreadSheetXLSReader::BuildCommonData() {
  // Set at the start and never reset here. It makes this run once, and from then on ReadTheme
  // ignores its record.
  FCommonDataReady = true;
  // A file without fonts gets one default entry, so that FFonts[FontIndex(n)] is valid for
  // whatever n the file gives.
  if (FFonts.empty()) FFonts.emplace_back();
  for (TdxXLSFont& font : FFonts) {
    TdxSpreadSheetFontHandle* handle = CreateFont();
    handle->Charset = font.Charset;
    // 0x7FFF is the automatic colour, which no palette holds; it becomes the default colour by
    // name rather than by falling out of the palette's range.
    handle->Color = font.ColorIndex == 0x7FFF ? clDefault : GetColor(font.ColorIndex);
    if (!font.Name.empty()) handle->Name = font.Name;
    handle->Size = font.Size;
    handle->Style = font.Style;
    handle->Script = font.Script;
    handle->CalculateHash();
    font.Handle.Reset(AddFont(handle));
  }
  FColumnWidthHelper.reset();  // measured with the first font from now on
  for (size_t i = 0; i < FStyles.size(); ++i) {
    // Resolves the theme colours that ReadXFExt put aside; it has to run before BuildStyle, which
    // looks at the finished colours.
    FStyles[i].CheckColors(ThemeHelper);
    FStyles[i].Handle.Reset(BuildStyle(FStyles[i]));
  }
  // XF 15 is the default cell format of a BIFF8 workbook. With 15 styles or fewer the model keeps
  // the default style it has.
  if (FStyles.size() > 15) {
    SpreadSheet()->DefaultCellStyle().SetHandle(FStyles[15].Handle.Get());
    // The workbook's default style takes the values of XF 15 into its own handle: every XF
    // equal to it now stands for that handle, so that default cells, rows and columns stay so.
    TdxSpreadSheetCellStyleHandle* defaultStyle = GetCellStyles().DefaultStyle();
    for (TdxXLSCellStyle& style : FStyles)
      if (style.Handle != defaultStyle && style.Handle->IsEqual(defaultStyle))
        style.Handle.Reset(defaultStyle);
  }
  FStrings.reserve(FRawStrings.size());
  for (const TRawString& raw : FRawStrings) {
    FStrings.emplace_back(BuildString(raw));
  }
  // The raw text is not needed any more, and clear alone would keep the memory of what may be a
  // very long list.
  FRawStrings.clear();
  FRawStrings.shrink_to_fit();
}

// Makes the shared string for a raw one: plain when it has no runs or no text, otherwise a
// formatted one with a font per run. ReadTextObject uses it for text boxes too, so it relies on
// the font handles of BuildCommonData.
TdxSpreadSheetSharedString* TdxSpreadSheetXLSReader::BuildString(const TRawString& AString) {
  const String text = dxSpreadSheetLimitCellText(AString.Text);
  if (AString.Runs.empty() || text.empty()) return AddSharedString(text);
  TdxSpreadSheetFormattedSharedString* formatted = CreateFormattedSharedString(text);
  // Runs come in the order of their characters; one that does not start past the run before is
  // damage, and would make a writer give those characters twice.
  int64_t last = -1;
  for (const auto& [at, font] : AString.Runs) {
    // Runs that start at 0, 5, 5 and 3 leave 0 and 5. The text may also have been shortened above,
    // which puts some runs past its end.
    if (at >= text.size() || int64_t{at} <= last) continue;
    last = at;
    // The model counts characters from 1, the file from 0.
    formatted->Runs().Add(int32_t{at} + 1, FFonts[static_cast<size_t>(FontIndex(font))].Handle.Get());
  }
  formatted->CalculateHash();
  return AddFormattedSharedString(formatted);
}

// Unpacks an XF into font, number format, borders and fill, and combines them into a style handle.
// Colours of the extended record win over palette indexes, as they are exact where the palette is
// an approximation. Each part gets its hash after its last change and before it is added.
TdxSpreadSheetCellStyleHandle* TdxSpreadSheetXLSReader::BuildStyle(TdxXLSCellStyle& AStyle) {
  TdxSpreadSheetFontHandle* font = FFonts[static_cast<size_t>(FontIndex(AStyle.Font))].Handle.Get();
  const TColor textColor = AStyle.ExtColors[dxXLSExt::TextColor];
  if (textColor != clNone && textColor != font->Color) {
    // The font handle is shared with other styles, so the colour is changed on a clone.
    TdxSpreadSheetFontHandle* clone = font->Clone();
    clone->Color = textColor;
    clone->CalculateHash();
    font = AddFont(clone);
  }
  // Looks first at the formats the file defines, then at the predefined one of the same id, and in
  // the end takes the predefined format 0, so a style has a format in damaged files as well.
  TdxSpreadSheetFormatHandle* format = nullptr;
  if (auto it = FNumberFormats.find(AStyle.Format); it != FNumberFormats.end()) format = it->second.Get();
  if (format == nullptr)
    format = GetCellStyles().Formats().PredefinedFormats().GetFormatHandleByID(AStyle.Format);
  if (format == nullptr) format = GetCellStyles().Formats().PredefinedFormats().GetFormatHandleByID(0);

  TdxSpreadSheetBordersHandle* borders = CreateBorders();
  // The file packs left, right, top, bottom from the lowest four bits up, the model wants left,
  // top, right, bottom. 0x4321 gives left 1, top 3, right 2, bottom 4.
  const uint32_t lineStyles[4] = {AStyle.BordersStyle & 0xFu, (AStyle.BordersStyle >> 8) & 0xFu,
                                  (AStyle.BordersStyle >> 4) & 0xFu, (AStyle.BordersStyle >> 12) & 0xFu};
  // Colour indexes take 7 bits: left and right share one field, top and bottom the low 14 bits of
  // the other, whose upper 6 bits are the fill pattern.
  const uint32_t colors[4] = {AStyle.LeftRightBorders & 0x7Fu, AStyle.TopBottomBordersAndFill & 0x7Fu,
                              (AStyle.LeftRightBorders >> 7) & 0x7Fu,
                              (AStyle.TopBottomBordersAndFill >> 7) & 0x7Fu};
  const uint16_t extSides[4] = {dxXLSExt::BorderLeft, dxXLSExt::BorderTop, dxXLSExt::BorderRight,
                                dxXLSExt::BorderBottom};
  for (size_t side = 0; side < 4; ++side) {  // left, top, right, bottom
    borders->BorderStyle[side] = dxXLSBorderStyleFromCode(lineStyles[side]);
    borders->BorderColor[side] = GetColor(colors[side]);
    if (AStyle.ExtColors[extSides[side]] != clNone)
      borders->BorderColor[side] = AStyle.ExtColors[extSides[side]];
  }
  borders->CalculateHash();
  borders = AddBorders(borders);

  TdxSpreadSheetBrushHandle* brush = CreateBrush();
  TdxSpreadSheetCellFillStyle fill;
  // A pattern code without a counterpart in the model leaves the brush as CreateBrush made it,
  // colours included.
  if (dxXLSFillStyleFromCode(AStyle.TopBottomBordersAndFill >> 26, fill)) {
    brush->Style = fill;
    const uint32_t pattern = AStyle.FillColors & 0x7F, background = (AStyle.FillColors >> 7) & 0x7F;
    brush->BackgroundColor = background > 64    ? clDefault
                             : background == 64 ? clDefault
                                                : GetColor(background);
    // Index 64 as the pattern colour gives colour value 0, 65 the default; the rest goes through
    // the palette.
    brush->ForegroundColor = pattern == 64 ? TColor(0) : pattern == 65 ? clDefault : GetColor(pattern);
    // The extended colours are put in before the swap of a solid fill, so that they change places
    // together with the palette colours.
    if (AStyle.ExtColors[dxXLSExt::ForeColor] != clNone)
      brush->ForegroundColor = AStyle.ExtColors[dxXLSExt::ForeColor];
    if (AStyle.ExtColors[dxXLSExt::BackColor] != clNone)
      brush->BackgroundColor = AStyle.ExtColors[dxXLSExt::BackColor];
    // A solid fill is painted in its pattern colour, which the model keeps as the background.
    if (fill == TdxSpreadSheetCellFillStyle::sscfsSolid && brush->ForegroundColor != clDefault)
      std::swap(brush->ForegroundColor, brush->BackgroundColor);
  }
  brush->CalculateHash();
  brush = AddBrush(brush);

  TdxSpreadSheetCellStyleHandle* style = CreateCellStyle(font, format, borders, brush);
  TdxSpreadSheetCellStates states;
  if (AStyle.Flags & 0x01) states.Include(TdxSpreadSheetCellState::csLocked);
  if (AStyle.Flags & 0x02) states.Include(TdxSpreadSheetCellState::csHidden);
  // The prefix bit of a cell XF: its text was typed after an apostrophe.
  if ((AStyle.Flags & 0x0C) == 0x08) states.Include(TdxSpreadSheetCellState::csQuotePrefix);
  if (AStyle.Indents & 0x10) states.Include(TdxSpreadSheetCellState::csShrinkToFit);
  if (AStyle.Alignments & 0x08) states.Include(TdxSpreadSheetCellState::csWordWrap);
  style->SetStates(states);
  const uint32_t vertical = (AStyle.Alignments >> 4) & 7;
  // Three bits can hold up to 7, the model knows values up to 4; larger ones are cut to 4 so that
  // the cast yields a valid value.
  style->SetAlignVert(static_cast<TdxSpreadSheetDataAlignVert>(std::min<uint32_t>(vertical, 4)));
  const uint32_t horizontal = AStyle.Alignments & 7;
  // Codes 0 to 5 match the model's values. The remaining two, 6 and 7, are shown centred.
  style->SetAlignHorz(horizontal < 6 ? static_cast<TdxSpreadSheetDataAlignHorz>(horizontal)
                                     : TdxSpreadSheetDataAlignHorz::ssahCenter);
  // The packed field has four bits and ends at 15. An indent from the extended record, 0 or more
  // when present, replaces it.
  const int32_t indent = AStyle.ExtIndent >= 0 ? AStyle.ExtIndent : (AStyle.Indents & 0xF);
  if (indent > 0) style->SetAlignHorzIndent(ColumnWidthHelper().SpacesNumberToPixels(indent));
  const uint32_t rotation = AStyle.Alignments >> 8;
  if (rotation != 0) style->SetRotation(static_cast<int32_t>(rotation));
  style->CalculateHash();
  return AddCellStyle(style);
}

// --- conditional formats --------------------------------------------------------------------

void TdxSpreadSheetXLSReader::ReadCondFmt() {
  FReader->Need(12);
  TConditionalFormat entry;
  // The id is in the upper 15 bits: the word 0x0007 gives id 3. ReadCFEx looks formats up by this
  // number.
  entry.Id = static_cast<uint16_t>(FReader->WordAt(2) >> 1);
  if (FReader->WordAt(0) != 0) {
    const uint16_t count = FReader->WordAt(12);
    FReader->SetPosition(14);
    FReader->Need(int64_t{count} * 8);
    for (uint16_t i = 0; i < count; ++i) {
      const uint16_t firstRow = FReader->ReadWord(), lastRow = FReader->ReadWord();
      const uint16_t firstColumn = FReader->ReadWord(), lastColumn = FReader->ReadWord();
      // Areas that are reversed or reach past the grid are left out; the others of the same format
      // still count.
      if (firstRow > lastRow || firstColumn > lastColumn || !InGrid(lastRow, lastColumn)) continue;
      entry.Areas.push_back(TRect{firstColumn, firstRow, lastColumn, lastRow});
    }
  }
  // The entry is added even with no usable area: the CF records that follow belong to the last
  // entry, and without this one they would attach to the format before it. ReadCF ignores them
  // when the list of areas is empty.
  FConditionalFormats.push_back(std::move(entry));
}

// A formatting block (DXFN) at the reader's position: the parts it announces become a style whose
// other parts are the workbook's default style, so only what the block changes shows.
TdxSpreadSheetCellStyleHandle* TdxSpreadSheetXLSReader::ReadDifferentialFormat() {
  // Bits 25 to 30 announce the parts, stored in that same order. Two of them are not used, but
  // their 8 and 2 bytes still have to be passed over, or the parts behind them and the formulas of
  // the rule would be read from the wrong place.
  const uint32_t flags = FReader->ReadCardinal();
  const uint16_t flags2 = FReader->ReadWord();
  TdxSpreadSheetCellStyles& styles = GetCellStyles();
  TdxSpreadSheetCellStyleHandle* base = styles.DefaultStyle();
  if (flags & (1u << 25)) {
    // The number format, skipped by its own length: a user format counts its bytes, a built-in
    // one is two bytes.
    if (flags2 & 0x0001) {
      const uint16_t size = FReader->ReadWord();
      // The size counts its own two bytes: a size of 10 leaves 8 to skip, and one below 2 would
      // give a negative skip.
      if (size < 2) throw EdxXLSShortRecord();
      FReader->Skip(size - 2);
    } else {
      FReader->Skip(2);
    }
  }
  TdxSpreadSheetFontHandle* font = nullptr;
  if (flags & (1u << 26)) {
    // The font part has a fixed length of 118 bytes with fields at fixed offsets from here,
    // however long the name is. The position is set to its end afterwards.
    const int64_t start = FReader->Position();
    FReader->Need(118);
    // Starts from the default font, so attributes the block does not mention keep the values of
    // the default style.
    TdxSpreadSheetFontHandle* created = base->Font()->Clone();
    const uint8_t length = FReader->Bytes(start);
    if (length != 0) {
      FReader->SetPosition(start + 1);
      const uint8_t options = FReader->ReadByte();
      created->Name = FReader->ReadString(options, std::min<int64_t>(length, 31));
    }
    const int32_t height = static_cast<int32_t>(FReader->CardinalAt(start + 64));
    // Read as a signed number: all bits set gives -1, and then, as with 0, the size of the default
    // font stays.
    if (height > 0)
      created->Size =
          static_cast<int32_t>(std::clamp<int64_t>(platform::RoundHalfEven(height / 20.0), 1, 409));
    const uint32_t style = FReader->CardinalAt(start + 68), unchanged = FReader->CardinalAt(start + 88);
    // A set bit in this word means "leave as it is". Bit 0x02 covers italic and bold together;
    // strikeout has a bit of its own, and underline a separate field that is 0 when the value
    // counts.
    if (!(unchanged & 0x02)) {
      if (style & 0x02)
        created->Style.Include(TFontStyle::fsItalic);
      else
        created->Style.Exclude(TFontStyle::fsItalic);
      if (FReader->WordAt(start + 72) > 400)
        created->Style.Include(TFontStyle::fsBold);
      else
        created->Style.Exclude(TFontStyle::fsBold);
    }
    if (!(unchanged & 0x08)) {
      if (style & 0x08)
        created->Style.Include(TFontStyle::fsStrikeOut);
      else
        created->Style.Exclude(TFontStyle::fsStrikeOut);
    }
    if (FReader->CardinalAt(start + 96) == 0) {
      if (FReader->Bytes(start + 76) != 0)
        created->Style.Include(TFontStyle::fsUnderline);
      else
        created->Style.Exclude(TFontStyle::fsUnderline);
    }
    const int32_t color = static_cast<int32_t>(FReader->CardinalAt(start + 80));
    // A negative index says that the colour is not changed; others go through the palette.
    if (color >= 0) created->Color = GetColor(color);
    created->CalculateHash();
    font = AddFont(created);
    FReader->SetPosition(start + 118);
  }
  if (flags & (1u << 27)) FReader->Skip(8);
  TdxSpreadSheetBordersHandle* borders = nullptr;
  if (flags & (1u << 28)) {
    const uint16_t lineStyles = FReader->ReadWord(), leftRight = FReader->ReadWord();
    const uint32_t topBottom = FReader->ReadCardinal();
    borders = base->Borders()->Clone();
    // A set bit means the side is unchanged and keeps the border of the default style. The file's
    // order is left, right, top, bottom, so the bits for top and right are exchanged here to fit
    // the loop.
    const uint32_t unchangedBits[4] = {0x0400, 0x1000, 0x0800, 0x2000};  // left, top, right, bottom
    const uint32_t codes[4] = {lineStyles & 0xFu, (lineStyles >> 8) & 0xFu, (lineStyles >> 4) & 0xFu,
                               (lineStyles >> 12) & 0xFu};
    const uint32_t colors[4] = {leftRight & 0x7Fu, topBottom & 0x7Fu, (leftRight >> 7) & 0x7Fu,
                                (topBottom >> 7) & 0x7Fu};
    for (size_t side = 0; side < 4; ++side) {
      if (flags & unchangedBits[side]) continue;
      borders->BorderStyle[side] = dxXLSBorderStyleFromCode(codes[side]);
      borders->BorderColor[side] = colors[side] >= 64 ? clDefault : GetColor(colors[side]);
    }
    borders->CalculateHash();
    borders = AddBorders(borders);
  }
  TdxSpreadSheetBrushHandle* brush = nullptr;
  if (flags & (1u << 29)) {
    const uint16_t pattern = FReader->ReadWord(), colors = FReader->ReadWord();
    brush = base->Brush()->Clone();
    // Solid is the pattern unless the block states one: with bit 0x00010000 set the pattern field
    // carries no value and is not looked at.
    TdxSpreadSheetCellFillStyle fill = TdxSpreadSheetCellFillStyle::sscfsSolid;
    if (!(flags & 0x00010000)) dxXLSFillStyleFromCode(pattern >> 10, fill);
    brush->Style = fill;
    const uint32_t foreground = colors & 0x7F, background = (colors >> 7) & 0x7F;
    // A conditional fill keeps the cell colour as its background colour, also when solid.
    if (!(flags & 0x00040000)) brush->BackgroundColor = background >= 64 ? clDefault : GetColor(background);
    if (!(flags & 0x00020000)) brush->ForegroundColor = foreground >= 64 ? clDefault : GetColor(foreground);
    brush->CalculateHash();
    brush = AddBrush(brush);
  }
  if (flags & (1u << 30)) FReader->Skip(2);
  TdxSpreadSheetCellStyleHandle* style = CreateCellStyle(
      font != nullptr ? font : base->Font(), base->DataFormat(),
      borders != nullptr ? borders : base->Borders(), brush != nullptr ? brush : base->Brush());
  // CreateCellStyle takes font, format, borders and fill; alignment, rotation and states have to
  // be copied from the default style separately, before the hash is calculated.
  style->SetAlignHorz(base->AlignHorz());
  style->SetAlignVert(base->AlignVert());
  style->SetAlignHorzIndent(base->AlignHorzIndent());
  style->SetRotation(base->Rotation());
  style->SetStates(base->States());
  style->CalculateHash();
  return AddCellStyle(style);
}

// Adds a rule to the latest CONDFMT: either a comparison with one or two values (type 1) or a
// formula (type 2). Other types are ignored. Style and formula texts are complete before the rule
// is created, and ReadCFEx may still extend or remove it.
void TdxSpreadSheetXLSReader::ReadCF() {
  if (FCurrentSheet == nullptr || FConditionalFormats.empty()) return;
  TConditionalFormat& entry = FConditionalFormats.back();
  if (entry.Areas.empty() || entry.Rule != nullptr) return;
  using Op = TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator;
  // In the order of the file's operator codes, which start at 1: code 1 is "between", at index 0.
  // The check of op above the table access keeps the index within 0 to 7.
  static constexpr Op kOperators[] = {Op::cicoBetween,
                                      Op::cicoNotBetween,
                                      Op::cicoEqual,
                                      Op::cicoNotEqual,
                                      Op::cicoGreaterThan,
                                      Op::cicoLessThan,
                                      Op::cicoGreaterThanOrEqual,
                                      Op::cicoLessThanOrEqual};
  FReader->Need(6);
  const uint8_t type = FReader->Bytes(0), op = FReader->Bytes(1);
  if (!((type == 1 && op >= 1 && op <= 8) || type == 2)) return;
  const uint16_t size1 = FReader->WordAt(2), size2 = FReader->WordAt(4);
  FReader->SetPosition(6);
  TdxSpreadSheetCellStyleHandle* style = ReadDifferentialFormat();
  // Both formulas are read before the rule exists, so a record cut short adds nothing.
  TRect bounds = entry.Areas.front();
  // Relative references count from the top left corner of all areas together, which need not be a
  // cell of any of them: B5:C9 and A7:A8 give A5.
  for (const TRect& area : entry.Areas) {
    bounds.Left = std::min(bounds.Left, area.Left);
    bounds.Top = std::min(bounds.Top, area.Top);
  }
  String texts[2];
  for (int i = 0; i < 2; ++i) {
    const uint16_t size = i == 0 ? size1 : size2;
    if (size == 0) continue;
    FReader->Need(size);
    const uint8_t* tokens = FRecordReader->Body().data() + FReader->Position();
    TdxXLSFormulaReader reader(*this, bounds.Top, bounds.Left);
    // A formula that cannot be read leaves its text empty, and the rule is still added, without
    // that expression.
    if (!reader.Read(tokens, size, nullptr, 0, texts[i])) texts[i].clear();
    FReader->Skip(size);
  }
  TdxSpreadSheetConditionalFormatting& formatting = FCurrentSheet->ConditionalFormatting();
  TdxSpreadSheetConditionalFormattingRuleExpression* rule = nullptr;
  if (type == 1) {
    auto* cellIs = formatting.Add<TdxSpreadSheetConditionalFormattingRuleCellIs>(entry.Areas);
    cellIs->SetComparisonOperator(kOperators[op - 1]);
    rule = cellIs;
  } else {
    rule = formatting.Add<TdxSpreadSheetConditionalFormattingRuleExpression>(entry.Areas);
  }
  rule->Style().SetHandle(style);
  // Priority 0 stands for "none given". A CFEX record may set the real one, and rules that keep 0
  // are sorted to the end.
  FRulePriorities.emplace_back(0, rule);
  for (int i = 0; i < 2; ++i) {
    if (texts[i].empty()) continue;
    try {
      if (i == 0)
        rule->SetExpression(texts[i]);
      else if (auto* cellIs = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleCellIs*>(rule))
        cellIs->SetExpression2(texts[i]);
    } catch (const platform::Exception&) {
      // A formula the model cannot parse leaves its expression empty, as an unreadable one does.
    }
  }
  entry.Rule = rule;
}

// Extends a rule that an earlier CF record has made: its priority, whether it stops the rules
// after it, and a fuller format. Records that do not refer to such a rule are ignored.
void TdxSpreadSheetXLSReader::ReadCFEx() {
  if (FCurrentSheet == nullptr) return;
  FReader->Need(18);
  if (FReader->WordAt(0) != dxXLS::CFEX || FReader->CardinalAt(12) != 0) return;
  const uint16_t id = FReader->WordAt(16);
  // Ids count within one sheet: the list holds the current sheet's formats only.
  auto it = std::find_if(FConditionalFormats.begin(), FConditionalFormats.end(),
                         [id](const TConditionalFormat& AEntry) { return AEntry.Id == id; });
  if (it == FConditionalFormats.end() || it->Rule == nullptr) return;
  FReader->Need(26);
  const uint8_t flags = FReader->Bytes(24);
  auto* rule = static_cast<TdxSpreadSheetConditionalFormattingRuleStyleBased*>(it->Rule);
  // A cleared bit takes the rule away. It leaves the priority list first, since
  // ApplyConditionalFormattingPriorities would otherwise hand a removed rule to ReorderRules.
  // Without areas, the entry accepts no further rule.
  if (!(flags & 0x01)) {
    std::erase_if(FRulePriorities, [rule](const auto& AEntry) { return AEntry.second == rule; });
    FCurrentSheet->ConditionalFormatting().Remove(rule);
    it->Rule = nullptr;
    it->Areas.clear();
    return;
  }
  for (auto& entry : FRulePriorities)
    if (entry.second == rule) entry.first = FReader->WordAt(22);
  rule->SetStopIfTrue((flags & 0x02) != 0);
  if (FReader->Bytes(25) != 1) return;
  FReader->SetPosition(26);
  // A size of 0 means that no format follows, and the style from the CF record stays.
  if (FReader->ReadCardinal() == 0) return;
  rule->Style().SetHandle(ReadDifferentialFormat());
}

void TdxSpreadSheetXLSReader::ReadCondFmt12() {
  // The future-record header (type, flags, range) comes first; then what a CONDFMT holds.
  FReader->Need(24);
  TConditionalFormat entry;
  // The same fields as in ReadCondFmt, 12 bytes further on because of the header: 14 for 2, 12 for
  // 0, 24 for 12. Areas are filtered in the same way, and the entry is added even without any.
  entry.Id = static_cast<uint16_t>(FReader->WordAt(14) >> 1);
  if (FReader->WordAt(12) != 0) {
    const uint16_t count = FReader->WordAt(24);
    FReader->SetPosition(26);
    FReader->Need(int64_t{count} * 8);
    for (uint16_t i = 0; i < count; ++i) {
      const uint16_t firstRow = FReader->ReadWord(), lastRow = FReader->ReadWord();
      const uint16_t firstColumn = FReader->ReadWord(), lastColumn = FReader->ReadWord();
      if (firstRow > lastRow || firstColumn > lastColumn || !InGrid(lastRow, lastColumn)) continue;
      entry.Areas.push_back(TRect{firstColumn, firstRow, lastColumn, lastRow});
    }
  }
  FConditionalFormats.push_back(std::move(entry));
}

// A rule of the later kinds: by its condition type and template, an average, top or bottom,
// duplicates or uniques rule with its formatting, a colour scale, a data bar or an icon set. A
// record that does not read as one adds nothing.
void TdxSpreadSheetXLSReader::ReadCF12() {
  using VT = TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType;
  using AverageOp = TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverageComparisonOperator;
  using TopBottom = TdxSpreadSheetConditionalFormattingRuleTopBottomValues;
  // Nothing is added to the model until the record has been read as far as its kind requires; each
  // branch calls Add after its last read. A short record or an unknown kind therefore leaves no
  // half-made rule.
  if (FCurrentSheet == nullptr || FConditionalFormats.empty()) return;
  TConditionalFormat& entry = FConditionalFormats.back();
  if (entry.Areas.empty() || entry.Rule != nullptr) return;
  TRect bounds = entry.Areas.front();
  for (const TRect& area : entry.Areas) {
    bounds.Left = std::min(bounds.Left, area.Left);
    bounds.Top = std::min(bounds.Top, area.Top);
  }
  FReader->Need(18);
  const uint8_t type = FReader->Bytes(12);
  const uint16_t size1 = FReader->WordAt(14), size2 = FReader->WordAt(16);
  FReader->SetPosition(18);
  const uint32_t formatSize = FReader->ReadCardinal();
  TdxSpreadSheetCellStyleHandle* style = nullptr;
  if (formatSize == 0) {
    // Without a format, two more bytes take its place.
    FReader->Skip(2);
  } else {
    const int64_t start = FReader->Position();
    style = ReadDifferentialFormat();
    // Goes to the end by the stated size: the block may carry more than ReadDifferentialFormat
    // reads, and the fields below start after all of it.
    FReader->SetPosition(start + formatSize);
  }
  // The two rule formulas are not used by the kinds handled here. The sum is made in 64 bits, as
  // two 16-bit sizes can exceed 16 bits.
  FReader->Skip(int64_t{size1} + size2);
  FReader->Skip(FReader->ReadWord());  // the formula of the active state
  const uint8_t options = FReader->ReadByte();
  const uint16_t priority = FReader->ReadWord();
  const uint16_t templateId = FReader->ReadWord();
  const uint8_t parameterSize = FReader->ReadByte();
  // Stays zero when the block has another size than 16; the template cases below then work with a
  // level or rank of 0.
  std::array<uint8_t, 16> parameters{};
  if (parameterSize == 16)
    for (uint8_t& parameter : parameters) parameter = FReader->ReadByte();
  else
    FReader->Skip(parameterSize);

  // The pieces of the kind-specific part, read before any rule exists.
  auto readColor = [&]() -> TColor {
    // A colour takes 16 bytes: type, value and tint. Type 2 is a direct colour, type 1 a palette
    // index; for others the default colour is returned, which the callers take as "keep the preset
    // colour".
    const uint32_t colorType = FReader->ReadCardinal();
    const uint32_t value = FReader->ReadCardinal();
    FReader->Skip(8);  // the tint
    if (colorType == 2) return static_cast<TColor>(value & 0xFFFFFF);
    if (colorType == 1) return GetColor(value);
    return clDefault;
  };
  // A threshold of a scale, bar or icon set. Left as created, it stands for the lowest or highest
  // value of the range, which needs no number.
  struct TStopData {
    VT Type = VT::cssvtLimitValue;
    platform::Variant Value;
    bool Equal = true;
  };
  auto readStop = [&]() {
    TStopData stop;
    const uint8_t code = FReader->ReadByte();
    const uint16_t tokens = FReader->ReadWord();
    if (tokens > 0) {
      FReader->Need(tokens);
      String text;
      TdxXLSFormulaReader reader(*this, bounds.Top, bounds.Left);
      if (reader.Read(FRecordReader->Body().data() + FReader->Position(), tokens, nullptr, 0, text)) {
        stop.Type = VT::cssvtFormula;
        stop.Value = platform::Variant(text);
      }
      FReader->Skip(tokens);
    }
    // A plain number follows only if there is no formula and the code is neither 2 nor 3, which
    // stand for the limits of the range. Reading 8 bytes in those cases would shift the rest of
    // the record.
    if (tokens == 0 && code != 2 && code != 3) {
      const double number = FReader->ReadDouble();
      switch (code) {
        case 4:
          stop.Type = VT::cssvtPercent;
          // The model takes whole percents, so 33.7 becomes 33. A number far outside the range of
          // the integer type has no defined conversion in C++, so large values are limited first.
          stop.Value = platform::Variant(static_cast<int64_t>(std::clamp(number, -1e9, 1e9)));
          break;
        case 5:
          stop.Type = VT::cssvtPercentile;
          stop.Value = platform::Variant(static_cast<int64_t>(std::clamp(number, -1e9, 1e9)));
          break;
        default:
          stop.Type = VT::cssvtValue;
          stop.Value = platform::Variant(number);
          break;
      }
    }
    return stop;
  };
  auto applyStop = [](TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& AStop, const TStopData& AData) {
    AStop.SetValueType(AData.Type);
    // A limit has no value of its own, so just the type is set for it.
    if (AData.Type != VT::cssvtLimitValue) AStop.SetValue(AData.Value);
  };

  TdxSpreadSheetConditionalFormatting& formatting = FCurrentSheet->ConditionalFormatting();
  TdxSpreadSheetCustomConditionalFormattingRule* rule = nullptr;
  if (type == 3) {  // colour scale
    FReader->Skip(3);
    const uint8_t stops = FReader->ReadByte(), colors = FReader->ReadByte();
    FReader->Skip(1);
    // The model has scales with two or three colours; a different count, or one colour more or
    // less than thresholds, adds no rule.
    if ((stops != 2 && stops != 3) || colors != stops) return;
    std::vector<TStopData> values;
    for (uint8_t k = 0; k < stops; ++k) {
      values.push_back(readStop());
      // The threshold is followed by 8 bytes that are not used; the colours below have theirs in
      // front.
      FReader->Skip(8);
    }
    std::vector<TColor> shades;
    for (uint8_t k = 0; k < colors; ++k) {
      FReader->Skip(8);
      shades.push_back(readColor());
    }
    TdxSpreadSheetConditionalFormattingRuleCustomColorScale* scale = nullptr;
    if (stops == 2)
      scale = formatting.Add<TdxSpreadSheetConditionalFormattingRuleTwoColorScale>(entry.Areas);
    else
      scale = formatting.Add<TdxSpreadSheetConditionalFormattingRuleThreeColorScale>(entry.Areas);
    for (uint8_t k = 0; k < stops; ++k) {
      applyStop(*scale->GetStop(k), values[k]);
      if (shades[k] != clDefault) scale->ColorStop(k)->SetColor(shades[k]);
    }
    rule = scale;
  } else if (type == 4) {  // data bar
    FReader->Skip(3);
    const uint8_t flags = FReader->ReadByte();
    FReader->Skip(2);
    const TColor color = readColor();
    const TStopData low = readStop(), high = readStop();
    auto* bar = formatting.Add<TdxSpreadSheetConditionalFormattingRuleDataBar>(entry.Areas);
    applyStop(*bar->MinValue(), low);
    applyStop(*bar->MaxValue(), high);
    bar->SetShowValue((flags & 0x02) != 0);
    TdxSpreadSheetConditionalFormattingRuleDataBarStyle barStyle;
    // The style is copied, changed and given back as a whole, so settings that the record does not
    // carry keep the values of a new data bar.
    barStyle.Assign(bar->Style());
    if (color != clDefault) barStyle.SetPositiveBarColor(color);
    if (flags & 0x01)
      barStyle.SetDirection(TdxSpreadSheetConditionalFormattingRuleDataBarStyle::TDirection::dbdRightToLeft);
    bar->SetStyle(barStyle);
    rule = bar;
  } else if (type == 6) {  // icon set
    FReader->Skip(3);
    const uint8_t count = FReader->ReadByte(), setId = FReader->ReadByte(), flags = FReader->ReadByte();
    // Ordered by the set's number in the file, which is used as the index below. The digit at the
    // start of a name is the number of icons in the set.
    static constexpr const char16_t* kSets[] = {
        u"3Arrows",        u"3ArrowsGray", u"3Flags",      u"3TrafficLights1", u"3TrafficLights2", u"3Signs",
        u"3Symbols",       u"3Symbols2",   u"4Arrows",     u"4ArrowsGray",     u"4RedToBlack",     u"4Rating",
        u"4TrafficLights", u"5Arrows",     u"5ArrowsGray", u"5Rating",         u"5Quarters"};
    // Checked before the table is used: the set number comes from the file.
    if (setId >= std::size(kSets) || count < 3 || count > 5) return;
    std::vector<TStopData> values;
    for (uint8_t k = 0; k < count; ++k) {
      values.push_back(readStop());
      values.back().Equal = FReader->ReadByte() != 0;
      FReader->Skip(4);
    }
    auto* icons = formatting.Add<TdxSpreadSheetConditionalFormattingRuleIconSet>(entry.Areas);
    icons->SetPresetName(kSets[setId]);
    // The preset brings its own number of thresholds. It is adjusted when the file gives another,
    // so that Stops(k) exists for each k of the loop below.
    if (icons->StopCount() != count) icons->SetStopCount(count);
    icons->SetOrder((flags & 0x04) != 0 ? TdxSpreadSheetConditionalFormattingRuleIconSetOrder::isioReversed
                                        : TdxSpreadSheetConditionalFormattingRuleIconSetOrder::isioNormal);
    // This flag hides the values when set, the opposite of the data bar's, where a set bit shows
    // them.
    icons->SetShowValue((flags & 0x01) == 0);
    for (uint8_t k = 0; k < count; ++k) {
      applyStop(*icons->Stops(k), values[k]);
      icons->Stops(k)->SetComparisonOperator(
          values[k].Equal
              ? TdxSpreadSheetConditionalFormattingRuleIconSetStopComparisonOperator::isscoGreaterThanOrEqual
              : TdxSpreadSheetConditionalFormattingRuleIconSetStopComparisonOperator::isscoGreaterThan);
    }
    rule = icons;
  } else {
    TdxSpreadSheetConditionalFormattingRuleStyleBased* styled = nullptr;
    // The first two parameter bytes as a little-endian number. For the average rules it is the
    // number of standard deviations, 0 for a plain comparison; top and bottom rules use the bytes
    // in another way.
    const uint16_t level = static_cast<uint16_t>(parameters[0] | (parameters[1] << 8));
    switch (templateId) {
      case 0x05: {  // top or bottom items
        auto* top = formatting.Add<TopBottom>(entry.Areas);
        top->SetDirection((parameters[0] & 0x01) ? TopBottom::TDirection::tbvdTop
                                                 : TopBottom::TDirection::tbvdBottom);
        top->SetValueType((parameters[0] & 0x02) ? TopBottom::TValueType::tbvvtPercent
                                                 : TopBottom::TValueType::tbvvtRank);
        // The rank or percentage is in the second and third byte: 0x0A and 0x00 give 10. The first
        // byte holds the flags used just above.
        top->SetValue(parameters[1] | (parameters[2] << 8));
        styled = top;
        break;
      }
      case 0x19:
      case 0x1A:
      case 0x1D:
      case 0x1E: {
        auto* average =
            formatting.Add<TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage>(entry.Areas);
        AverageOp op = AverageOp::abacoAboveAverage;
        // The template chooses the side and whether the average itself is included. Only the two
        // strict templates have a form with standard deviations, used when the level is above 0.
        if (templateId == 0x19)
          op = level > 0 ? AverageOp::abacoAboveAverageOnStandardDeviation : AverageOp::abacoAboveAverage;
        else if (templateId == 0x1A)
          op = level > 0 ? AverageOp::abacoBelowAverageOnStandardDeviation : AverageOp::abacoBelowAverage;
        else if (templateId == 0x1D)
          op = AverageOp::abacoAboveOrEqualAverage;
        else
          op = AverageOp::abacoBelowOrEqualAverage;
        average->SetComparisonOperator(op);
        if (level > 0) average->SetStandardDeviationLevel(std::clamp<int32_t>(level, 1, 3));
        styled = average;
        break;
      }
      case 0x1B:
        styled = formatting.Add<TdxSpreadSheetConditionalFormattingRuleDuplicateValues>(entry.Areas);
        break;
      case 0x07:
        styled = formatting.Add<TdxSpreadSheetConditionalFormattingRuleUniqueValues>(entry.Areas);
        break;
      default:
        // A template that is not handled returns before anything was added, so the entry stays
        // free of a rule.
        return;
    }
    if (style != nullptr) styled->Style().SetHandle(style);
    rule = styled;
  }
  // Scales, bars and icon sets are not style based and have no such switch; the cast gives null
  // for them.
  if (auto* styled = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleStyleBased*>(rule))
    styled->SetStopIfTrue((options & 0x02) != 0);
  FRulePriorities.emplace_back(priority, rule);
  entry.Rule = rule;
}

// Puts the rules of a sheet in the order of their priorities, which can differ from the order of
// their records. ReadEOF calls it while the sheet is still current. The list is emptied
// afterwards, so the next sheet starts with none.
void TdxSpreadSheetXLSReader::ApplyConditionalFormattingPriorities() {
  if (FCurrentSheet == nullptr || FRulePriorities.empty()) return;
  // Rules without a priority keep their place after the ones that have one.
  std::stable_sort(FRulePriorities.begin(), FRulePriorities.end(), [](const auto& A, const auto& B) {
    // Priorities have 16 bits, so 0x10000 is larger than any of them: 3, 0, 1 are sorted as 1, 3,
    // 0. The stable sort keeps rules with equal priority in file order.
    return (A.first == 0 ? 0x10000 : A.first) < (B.first == 0 ? 0x10000 : B.first);
  });
  std::vector<TdxSpreadSheetCustomConditionalFormattingRule*> order;
  for (const auto& entry : FRulePriorities) order.push_back(entry.second);
  FCurrentSheet->ConditionalFormatting().ReorderRules(order);
  FRulePriorities.clear();
}

// --- cells ----------------------------------------------------------------------------------

TdxSpreadSheetCellStyleHandle* TdxSpreadSheetXLSReader::StyleOf(int64_t AXFIndex) {
  // An index outside the table falls back to XF 0; null is returned only by a file without styles,
  // and callers then leave the style alone.
  if (FStyles.empty()) return nullptr;
  if (AXFIndex < 0 || AXFIndex >= static_cast<int64_t>(FStyles.size())) AXFIndex = 0;
  return FStyles[static_cast<size_t>(AXFIndex)].Handle.Get();
}

// Creates the cell for a record, with its style. Null means that the position is outside the grid,
// so callers have to test the result. ReadArray passes false for ASetStyle, because the ARRAY
// record has no XF index and the cell's FORMULA record has set the style already.
TdxSpreadSheetCell* TdxSpreadSheetXLSReader::CreateCell(int64_t ARow, int64_t AColumn, int64_t AXFIndex,
                                                        bool ASetStyle) {
  if (!InGrid(ARow, AColumn)) return nullptr;
  // The state tells the workbook that cells are being read. It has to be taken back on both ways
  // out, hence the handler that clears it and throws the exception on.
  SpreadSheet()->State().Include(TdxSpreadSheetState::sssReadingCells);
  TdxSpreadSheetCell* cell = nullptr;
  try {
    cell = FCurrentSheet->CreateCell(static_cast<int32_t>(ARow), static_cast<int32_t>(AColumn));
    if (ASetStyle)
      if (TdxSpreadSheetCellStyleHandle* style = StyleOf(AXFIndex)) cell->SetStyleHandle(style);
  } catch (...) {
    SpreadSheet()->State().Exclude(TdxSpreadSheetState::sssReadingCells);
    throw;
  }
  SpreadSheet()->State().Exclude(TdxSpreadSheetState::sssReadingCells);
  return cell;
}

void TdxSpreadSheetXLSReader::ReadBlank() {
  if (TdxSpreadSheetCell* cell = CreateCell(FReader->Words(0), FReader->Words(1), FReader->Words(2)))
    cell->Clear();
}

void TdxSpreadSheetXLSReader::ReadMulBlank() {
  const uint16_t row = FReader->Words(0), first = FReader->Words(1);
  // The number of cells follows from the size: three words are the row and the first and last
  // column, the rest are XF indexes. A body of 12 bytes has 6 words and gives 3 cells.
  const int64_t count = FReader->Size() / 2 - 3;
  for (int64_t i = 0; i < count; ++i)
    if (TdxSpreadSheetCell* cell = CreateCell(row, first + i, FReader->Words(2 + i))) cell->Clear();
}

void TdxSpreadSheetXLSReader::ReadNumber() {
  FReader->SetPosition(6);
  // Read before the cell is created, so a record without its full value adds no cell. A value that
  // is not finite is stored as 0.
  const double value = FReader->ReadDouble();
  if (TdxSpreadSheetCell* cell = CreateCell(FReader->Words(0), FReader->Words(1), FReader->Words(2)))
    cell->SetAsFloat(std::isfinite(value) ? value : 0);
}

void TdxSpreadSheetXLSReader::ReadRK() {
  const double value = FReader->ReadRKValue(6);
  if (TdxSpreadSheetCell* cell = CreateCell(FReader->Words(0), FReader->Words(1), FReader->Words(2)))
    cell->SetAsFloat(value);
}

void TdxSpreadSheetXLSReader::ReadMulRK() {
  const uint16_t row = FReader->Words(0), first = FReader->Words(1);
  // Row, first and last column take 6 bytes, and a cell takes 6 more: an XF index and a packed
  // number. A body of 24 bytes gives 3 cells; for i = 1 the XF index is at byte 10 and the number
  // at 12.
  const int64_t count = (FReader->Size() - 6) / 6;
  for (int64_t i = 0; i < count; ++i) {
    const double value = FReader->ReadRKValue(6 + 6 * i);
    if (TdxSpreadSheetCell* cell = CreateCell(row, first + i, FReader->WordAt(4 + 6 * i)))
      cell->SetAsFloat(value);
  }
}

// Text stored in the cell's own record instead of the string table. RSTRING records come here too;
// their formatting runs are not read, so the cell gets the text with its style's font.
void TdxSpreadSheetXLSReader::ReadLabel() {
  FReader->SetPosition(6);
  const String text = dxSpreadSheetLimitCellText(FReader->ReadUnicodeString());
  if (TdxSpreadSheetCell* cell = CreateCell(FReader->Words(0), FReader->Words(1), FReader->Words(2)))
    cell->SetAsSharedString(AddSharedString(text));
}

void TdxSpreadSheetXLSReader::ReadLabelSST() {
  const uint32_t index = FReader->CardinalAt(6);
  // The cell is created before the index is checked, so that a damaged index still leaves an empty
  // cell with its format.
  TdxSpreadSheetCell* cell = CreateCell(FReader->Words(0), FReader->Words(1), FReader->Words(2));
  if (cell == nullptr) return;
  if (index >= FStrings.size()) {
    // A damaged index costs its cell only.
    WarnShortRecord();
    return;
  }
  cell->SetAsSharedString(FStrings[index].Get());
}

void TdxSpreadSheetXLSReader::ReadBoolErr() {
  // One record serves for both kinds: the second byte tells whether the first is an error code or
  // a truth value.
  const uint8_t value = FReader->Bytes(6), isError = FReader->Bytes(7);
  TdxSpreadSheetCell* cell = CreateCell(FReader->Words(0), FReader->Words(1), FReader->Words(2));
  if (cell == nullptr) return;
  if (isError != 0)
    cell->SetAsError(XLSErrorToErrorCode(value));
  else
    cell->SetAsBoolean(value != 0);
}

// Only collects the formula. ReadData has the references resolved after the last sheet, because a
// formula may refer to sheets and names that do not exist yet.
void TdxSpreadSheetXLSReader::AddFormula(TdxSpreadSheetCell* ACell, const String& AText, bool AIsArray,
                                         const TRect& AArea) {
  FFormulas.Add(ACell, AText, AIsArray, false, AArea);
}

// Stores the cached result first and then the formula, so a formula that cannot be read leaves a
// cell with its last value. The tokens are either the formula itself or a reference to a shared or
// array formula.
void TdxSpreadSheetXLSReader::ReadFormula() {
  const uint16_t row = FReader->Words(0), column = FReader->Words(1);
  TdxSpreadSheetCell* cell = CreateCell(row, column, FReader->Words(2));
  if (cell == nullptr) return;
  // The cached result stays when the formula cannot be read.
  const std::vector<uint8_t>& body = FRecordReader->Body();
  FReader->Need(22);
  // A text result still awaited by an earlier formula is given up here, or the next STRING record
  // would go to the wrong cell.
  FStringResultCell = nullptr;
  // The 8 result bytes are a number unless the last two are both 0xFF. As a double such a pattern
  // is not a number, so no real result is mistaken for it. The first byte then gives the kind of
  // result and the third its value.
  if (body[12] == 0xFF && body[13] == 0xFF) {
    if (body[6] == 0) FStringResultCell = cell;  // the text follows in a STRING record
    if (body[6] == 1) cell->SetAsBoolean(body[8] != 0);
    if (body[6] == 2) cell->SetAsError(XLSErrorToErrorCode(body[8]));
  } else {
    FReader->SetPosition(6);
    const double value = FReader->ReadDouble();
    if (std::isfinite(value)) cell->SetAsFloat(value);
  }
  const uint16_t size = FReader->WordAt(20);
  FReader->SetPosition(22);
  FReader->Need(size);
  const uint8_t* tokens = body.data() + 22;
  // Such a formula is the single token 0x01 with the row and column of the first cell. If the
  // shared formula is known, it is applied at once. Otherwise the cell waits in FPendingShared,
  // which is the usual case for the first cell, whose record precedes the SHRFMLA.
  if (size >= 5 && tokens[0] == 0x01) {
    // Part of a shared or array formula whose first cell is given.
    const std::pair<int32_t, int32_t> key{tokens[1] | (tokens[2] << 8), tokens[3] | (tokens[4] << 8)};
    if (auto it = FSharedFormulas.find(key); it != FSharedFormulas.end())
      ApplySharedFormula(it->second, cell);
    else
      FPendingShared[key].push_back(cell);
    return;
  }
  String text;
  TdxXLSFormulaReader reader(*this, row, column);
  // The bytes after the tokens hold the values of array constants. Their length is what is left of
  // the body after the 22 fixed bytes and the tokens.
  if (reader.Read(tokens, size, tokens + size, static_cast<int64_t>(body.size()) - 22 - size, text))
    AddFormula(cell, text, false, cxInvalidRect);
}

// Reads the common tokens again for each cell, with that cell as the anchor, since relative
// references are stored as offsets: one column to the left is A2 in B2 and A3 in B3. A cell that
// points to the formula but lies outside its area gets nothing.
void TdxSpreadSheetXLSReader::ApplySharedFormula(const TSharedFormula& AFormula, TdxSpreadSheetCell* ACell) {
  if (!dxSpreadSheetReferences::AreaContainsCell(AFormula.Area, ACell->RowIndex(), ACell->ColumnIndex()))
    return;
  String text;
  TdxXLSFormulaReader reader(*this, ACell->RowIndex(), ACell->ColumnIndex());
  if (reader.Read(AFormula.Tokens.data(), static_cast<int64_t>(AFormula.Tokens.size()), AFormula.Extra.data(),
                  static_cast<int64_t>(AFormula.Extra.size()), text))
    AddFormula(ACell, text, false, cxInvalidRect);
}

void TdxSpreadSheetXLSReader::ReadArray() {
  // Rows are stored as words, columns as single bytes behind them; the rectangle takes left, top,
  // right, bottom.
  const TRect area{FReader->Bytes(4), FReader->Words(0), FReader->Bytes(5), FReader->Words(1)};
  const uint16_t size = FReader->WordAt(12);
  FReader->SetPosition(14);
  FReader->Need(size);
  if (!InGrid(area.Top, area.Left) || area.Bottom < area.Top || area.Right < area.Left) return;
  // The corner has passed the grid check just above, so the cell is not null here.
  TdxSpreadSheetCell* cell = CreateCell(area.Top, area.Left, 0, false);
  const std::vector<uint8_t>& body = FRecordReader->Body();
  const uint8_t* tokens = body.data() + 14;
  String text;
  TdxXLSFormulaReader reader(*this, area.Top, area.Left);
  if (reader.Read(tokens, size, tokens + size, static_cast<int64_t>(body.size()) - 14 - size, text))
    AddFormula(cell, text, true, area);
  // The first cell's FORMULA record points to itself and was put on the waiting list by
  // ReadFormula. The array formula now covers it, and the entry must not be picked up by a shared
  // formula later.
  FPendingShared.erase({area.Top, area.Left});
}

void TdxSpreadSheetXLSReader::ReadSharedFormula() {
  TSharedFormula formula;
  formula.Area = TRect{FReader->Bytes(4), FReader->Words(0), FReader->Bytes(5), FReader->Words(1)};
  const uint16_t size = FReader->WordAt(8);
  FReader->SetPosition(10);
  FReader->Need(size);
  const std::vector<uint8_t>& body = FRecordReader->Body();
  formula.Tokens.assign(body.begin() + 10, body.begin() + 10 + size);
  // What follows the tokens is kept along with them: the record's body is replaced by the next
  // record, while later cells still need both.
  formula.Extra.assign(body.begin() + 10 + size, body.end());
  const std::pair<int32_t, int32_t> key{formula.Area.Top, formula.Area.Left};
  // Only the cells whose FORMULA points to this one take it: a cell with a value of its own in
  // the area keeps that value.
  if (auto pending = FPendingShared.find(key); pending != FPendingShared.end()) {
    for (TdxSpreadSheetCell* cell : pending->second) ApplySharedFormula(formula, cell);
    FPendingShared.erase(pending);
  }
  // Kept for cells whose FORMULA records come after this one. The move has to be the last step, as
  // the waiting cells above still read the formula.
  FSharedFormulas[key] = std::move(formula);
}

// --- rows, columns, view --------------------------------------------------------------------

void TdxSpreadSheetXLSReader::ReadRow() {
  // A row is stored in the cheapest form that holds what the record says: nothing, a run in the
  // row list with height and visibility, or a row object. An object is needed for a style, or is
  // reused when there is one.
  const uint16_t index = FReader->Words(0);
  const uint16_t height = FReader->Words(3);
  const uint16_t flags = FReader->WordAt(12);
  const uint16_t xf = FReader->WordAt(14) & 0x0FFF;
  // Level and collapsed mark are collected before the early returns below, since a row without an
  // object can still be part of a group. ApplyOutlines builds the groups at the sheet's end.
  if (const int32_t level = flags & 7; level > 0) FRowLevels.emplace_back(index, level);
  if (flags & 0x10) FCollapsedRows.push_back(index);
  const bool hidden = (flags & 0x20) != 0, custom = (flags & 0x40) != 0, styled = (flags & 0x80) != 0;
  // The height is in twentieths of a point in the low 15 bits: 300 stands for 15 points. The top
  // bit is a flag and is masked out.
  const int32_t pixels = TdxValueUnitsHelper::PointsToPixels((height & 0x7FFF) / 20.0);
  TdxSpreadSheetTableRows& rows = FCurrentSheet->Rows();
  // A row that only carries its outline level or the default height needs no row object.
  if (!hidden && !styled && !custom && !rows.HasRowItem(index)) return;
  // The height and visibility alone go to the row list's runs: a file with a record for each
  // of thousands of hidden rows gives one run, not a row object each.
  if (!styled && !rows.HasRowItem(index)) {
    TdxSpreadSheetTableItemState state;
    if (custom && pixels > 0) state = {pixels, false, true, true};
    state.Visible = !hidden;
    // A state equal to the default is not stored, for example when a custom height comes out as 0
    // pixels on a visible row.
    if (!state.IsDefault()) rows.SetItemsState(index, index, state);
    return;
  }
  TdxSpreadSheetTableRow* row = rows.CreateItem(index);
  if (styled)
    if (TdxSpreadSheetCellStyleHandle* style = StyleOf(xf)) row->Style().SetHandle(style);
  if (custom && pixels > 0) {
    row->SetSize(pixels);
    row->SetCustomSize(true);
  }
  row->SetVisible(!hidden);
}

// Widths are in 1/256 of a digit's width: 2560 with digits of 7 pixels gives 70. Files recognised
// by ReadWriteAccess as LibreOffice's go through a conversion of their own, made once from the
// same font.
int32_t TdxSpreadSheetXLSReader::ColumnWidthToPixels(uint16_t AWidth) {
  if (!FWrittenByLibreOffice)
    return static_cast<int32_t>(platform::MulDiv(AWidth, ColumnWidthHelper().MaxDigitWidth(), 256));
  if (!FTwipsDigitWidths)
    FTwipsDigitWidths = std::make_unique<TdxSpreadSheetTwipsDigitColumnWidths>(ColumnWidthHelper().Font());
  return FTwipsDigitWidths->CharsToPixels(AWidth / 256.0);
}

void TdxSpreadSheetXLSReader::ReadWriteAccess() {
  // LibreOffice writes one fixed user name, "Calc" padded with spaces, whoever saves the file.
  String name = FReader->ReadUnicodeString();
  while (!name.empty() && name.back() == u' ') name.pop_back();
  // Has an effect on columns read afterwards only, as widths are converted record by record. The
  // record belongs to the globals, before the sheets.
  FWrittenByLibreOffice = name == u"Calc";
}

void TdxSpreadSheetXLSReader::ReadColInfo() {
  // The last column may be given beyond the grid and is cut to it. A record that starts beyond the
  // grid then has first > last and is dropped.
  const uint16_t first = FReader->Words(0), last = std::min<uint16_t>(FReader->Words(1), dxXLS::MaxColumn);
  const uint16_t width = FReader->Words(2), xf = FReader->Words(3), flags = FReader->Words(4);
  if (first > last) return;
  const int32_t pixels = std::clamp(ColumnWidthToPixels(width), 0, 4000);
  TdxSpreadSheetCellStyleHandle* style = StyleOf(xf);
  const int32_t level = (flags >> 8) & 7;
  if (flags & 0x1000) FCollapsedColumns.push_back(first);
  const bool hidden = (flags & 1) != 0;
  const bool ownStyle = style != nullptr && style != SpreadSheet()->CellStyles().DefaultStyle();
  TdxSpreadSheetTableColumns& columns = FCurrentSheet->Columns();
  // True when no column before this record has the default width, which also holds when the record
  // starts at column 0. Otherwise a new default would change the width of those columns.
  auto ownSizeBefore = [&] {
    for (int32_t index = 0; index < first; ++index)
      if (columns.ItemState(index).DefaultSize) return false;
    return true;
  };
  if (last == dxXLS::MaxColumn && !hidden && !ownStyle && level == 0 && (flags & 0x1000) == 0 &&
      ownSizeBefore()) {
    // The rest of the sheet in one plain record, after columns that all have widths of their
    // own: its width is the sheet's default, for the columns past the format's last one too,
    // and no column objects are made.
    FCurrentSheet->Options().SetDefaultColumnWidth(pixels);
    return;
  }
  // Widths equal to the sheet's default are not stored per column. The default is the one known at
  // this point, set by the records before.
  const bool ownWidth = pixels != FCurrentSheet->Options().DefaultColumnWidth();
  for (int32_t index = first; index <= last; ++index) {
    if (level > 0) FColumnLevels.emplace_back(index, level);
    // Columns that only carry their outline level need no column object.
    if (!hidden && !ownStyle && !ownWidth && columns.GetItem(index) == nullptr) continue;
    TdxSpreadSheetTableColumn* column = columns.CreateItem(index);
    if (ownWidth) column->SetSize(pixels);
    if (ownStyle) column->Style().SetHandle(style);
    column->SetVisible(!hidden);
  }
}

void TdxSpreadSheetXLSReader::ReadDefColWidth() {
  const int32_t digit = ColumnWidthHelper().MaxDigitWidth();
  // Given in whole characters, each counted one pixel wider than the widest digit: 8 characters
  // with 7-pixel digits give 8 * (7 + 1) = 64. STANDARDWIDTH, by contrast, has the finer unit of
  // the column records.
  FCurrentSheet->Options().SetDefaultColumnWidth(std::clamp(FReader->Words(0) * (digit + 1), 0, 4000));
}

void TdxSpreadSheetXLSReader::ReadStandardWidth() {
  FCurrentSheet->Options().SetDefaultColumnWidth(std::clamp(ColumnWidthToPixels(FReader->Words(0)), 0, 4000));
}

void TdxSpreadSheetXLSReader::ReadDefaultRowHeight() {
  const int32_t pixels = TdxValueUnitsHelper::PointsToPixels((FReader->Words(1) & 0x7FFF) / 20.0);
  // A height of 0 is ignored, and the sheet keeps the default it has.
  if (pixels > 0) FCurrentSheet->Options().SetDefaultRowHeight(pixels);
}

void TdxSpreadSheetXLSReader::ReadMergedCells() {
  const uint16_t count = FReader->ReadWord();
  FReader->Need(int64_t{count} * 8);
  TdxSpreadSheetMergedCellList& list = FCurrentSheet->MergedCells();
  for (uint16_t i = 0; i < count; ++i) {
    TRect area;
    area.Top = FReader->ReadWord();
    area.Bottom = FReader->ReadWord();
    area.Left = FReader->ReadWord();
    area.Right = FReader->ReadWord();
    if (area.Bottom < area.Top || area.Right < area.Left || area.Right > dxXLS::MaxColumn) continue;
    // Single cells are no merge, and an area that overlaps one already taken is dropped, so the
    // first one in the file wins and the list holds no overlapping areas.
    if ((area.Bottom > area.Top || area.Right > area.Left) && !list.HasItemsInArea(area)) list.Add(area);
  }
}

void TdxSpreadSheetXLSReader::ReadWindow2() {
  const uint16_t flags = FReader->Words(0);
  auto flag = [&](uint16_t ABit) {
    return (flags & ABit) != 0 ? TdxDefaultBoolean::bTrue : TdxDefaultBoolean::bFalse;
  };
  TdxSpreadSheetTableViewOptions& options = FCurrentSheet->Options();
  options.SetShowFormulas(flag(0x01));
  options.SetGridLines(flag(0x02));
  options.SetHeaders(flag(0x04));
  options.SetZeroValues(flag(0x10));
  options.SetRightToLeftLayout(flag(0x40));
  // Kept for the PANE record, which is used for frozen panes only and needs the first visible cell
  // as well. Both records are therefore expected in this order.
  FHasFrozenPanes = (flags & 0x08) != 0;
  FTopRow = FReader->Words(1);
  FLeftColumn = FReader->Words(2);
  FHasWindow = true;
  // Shorter bodies have no colour field. The colour is used when the flag for the default grid
  // colour is clear and the index lies in the palette. The setting belongs to the whole workbook,
  // so the last sheet that gives one decides.
  const uint32_t color = FReader->Size() >= 10 ? FReader->CardinalAt(6) & 0xFFFF : 0;
  if ((flags & 0x20) == 0 && color != 0 && color != 64 && color >= 8 && color < 8 + Palette.size())
    SpreadSheet()->OptionsView().SetGridLineColor(GetColor(color));
}

void TdxSpreadSheetXLSReader::ReadPane() {
  // A split that is not frozen is left out: its sizes are no counts of rows and columns.
  if (!FHasFrozenPanes) return;
  const uint16_t x = FReader->Words(0), y = FReader->Words(1);
  // PANE counts the frozen columns that are visible, the model wants the index of the last one: x
  // = 2 with the first visible column 3 gives 2 - 1 + 3 = 4. A count of 0 gives -1, no frozen
  // columns. Rows work the same way.
  const int32_t column = x == 0 ? -1 : x - 1 + (FLeftColumn > 0 ? FLeftColumn : 0);
  const int32_t row = y == 0 ? -1 : y - 1 + (FTopRow > 0 ? FTopRow : 0);
  FCurrentSheet->FreezePanes(row, column);
  if (FReader->Size() >= 8) {
    // Used by ReadEOF, after the selection has been set, to scroll the part that is not frozen.
    FPaneTopRow = FReader->Words(2);
    FPaneLeftColumn = FReader->Words(3);
  }
}

void TdxSpreadSheetXLSReader::ReadScl() {
  const uint16_t numerator = FReader->Words(0), denominator = FReader->Words(1);
  // The zoom is a fraction, 3 and 4 giving 75 percent. A zero denominator leaves the sheet's zoom
  // alone.
  if (denominator == 0) return;
  FCurrentSheet->Options().SetZoomFactor(static_cast<int32_t>(platform::MulDiv(100, numerator, denominator)));
}

void TdxSpreadSheetXLSReader::ReadSelection() {
  FReader->ReadByte();
  const uint16_t row = FReader->ReadWord(), column = FReader->ReadWord();
  FReader->ReadWord();
  const uint16_t count = FReader->ReadWord();
  FReader->Need(int64_t{count} * 6);
  std::vector<TRect> areas;
  for (uint16_t i = 0; i < count; ++i) {
    TRect area;
    area.Top = FReader->ReadWord();
    area.Bottom = FReader->ReadWord();
    area.Left = FReader->ReadByte();
    area.Right = FReader->ReadByte();
    // Reversed areas are dropped here, so the selection below can end up with fewer areas than the
    // record counts.
    if (area.Bottom >= area.Top && area.Right >= area.Left) areas.push_back(area);
  }
  TdxSpreadSheetTableViewSelection& selection = FCurrentSheet->Selection();
  // The area that holds the active cell comes last, so that the active cell stays focused.
  std::stable_partition(areas.begin(), areas.end(), [&](const TRect& AArea) {
    return !dxSpreadSheetReferences::AreaContainsCell(AArea, row, column);
  });
  if (areas.size() == 1 && areas[0].Left == column && areas[0].Right == column && areas[0].Top == row &&
      areas[0].Bottom == row) {
    // Only the active cell: the selection of a sheet that nobody touched.
    if (row != 0 || column != 0) selection.SetFocused(row, column);
    return;
  }
  selection.Clear();
  // The second argument is false for the first area and true for the later ones, which join it.
  // All are added with the same active cell, the one from the record.
  for (size_t i = 0; i < areas.size(); ++i) selection.Add(areas[i], i > 0, column, row);
}

void TdxSpreadSheetXLSReader::ReadSetup() {
  // Kept as raw bytes for ApplyPageSetup, since the meaning of some fields depends on other
  // records. A body below 34 bytes gives the short-record warning, and ApplyPageSetup then reads
  // nothing from it.
  FPageSetup.Setup.assign(FRecordReader->Body().begin(), FRecordReader->Body().end());
  FReader->Need(34);
}

void TdxSpreadSheetXLSReader::ReadPageBreaks(bool ARows) {
  const uint16_t count = FReader->ReadWord();
  FReader->Need(int64_t{count} * 6);
  std::vector<uint32_t> breaks;
  for (uint16_t i = 0; i < count; ++i) {
    // An entry is three words; the first is the row or column of the break. The other two, the
    // extent of the break, are not kept.
    breaks.push_back(FReader->ReadWord());
    FReader->Skip(4);
  }
  TdxSpreadSheetTableViewOptionsPrintPagination& pagination = FCurrentSheet->OptionsPrint().Pagination();
  if (ARows)
    pagination.SetRowPageBreaks(breaks);
  else
    pagination.SetColumnPageBreaks(breaks);
}

void TdxSpreadSheetXLSReader::ReadMargin(uint16_t AId) {
  FReader->Need(8);
  const double value = FReader->ReadDouble();
  if (!std::isfinite(value) || value < 0 || value > 100) return;
  // The four margin ids are consecutive, so the difference to the first is the index: left 0,
  // right 1, top 2, bottom 3. ApplyPageSetup uses the same order.
  FPageSetup.Margins[AId - dxXLS::LEFTMARGIN] = value;
  FPageSetup.HasMargins = true;
}

void TdxSpreadSheetXLSReader::ReadHeaderFooter(uint16_t AId) {
  // An empty record says there is none.
  if (FReader->Size() == 0 || FCurrentSheet == nullptr) return;
  // One text holds the left, centre and right sections with their codes; the helper splits it into
  // the sections of the model. These are the common texts, used for pages without one of their
  // own.
  const String coded = FReader->ReadUnicodeString();
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter& headerFooter =
      FCurrentSheet->OptionsPrint().HeaderFooter();
  TdxSpreadSheetHeaderFooterHelper::Parse(
      AId == dxXLS::HEADER ? headerFooter.CommonHeader() : headerFooter.CommonFooter(), coded);
}

void TdxSpreadSheetXLSReader::ReadPageHeadersFooters() {
  // A record that names a custom view describes that view's pages, not the sheet's.
  for (int64_t i = 12; i < 28; ++i)
    if (FReader->Bytes(i) != 0) return;
  // The flags and the four character counts come first, at bytes 28 and 30 to 36, and the texts
  // follow from byte 38 on. A count of 0 means that no text was stored at all, not even an empty
  // one.
  const uint16_t flags = FReader->WordAt(28);
  FReader->SetPosition(38);
  // Even-page header and footer, then first-page header and footer; each text is there only
  // when its count is not 0. All four are read before any is applied, so a short record
  // changes nothing.
  std::array<String, 4> texts;
  for (size_t i = 0; i < texts.size(); ++i)
    if (FReader->WordAt(30 + 2 * static_cast<int64_t>(i)) != 0) texts[i] = FReader->ReadUnicodeString();
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter& headerFooter =
      FCurrentSheet->OptionsPrint().HeaderFooter();
  TdxSpreadSheetTableViewOptionsPrintHeaderFooterText* targets[] = {
      &headerFooter.EvenPagesHeader(), &headerFooter.EvenPagesFooter(), &headerFooter.FirstPageHeader(),
      &headerFooter.FirstPageFooter()};
  for (size_t pair = 0; pair < 2; ++pair) {
    // Texts for even pages count only with bit 0x0001 set, those for the first page only with
    // 0x0002. Without the bit they are left unused even if the record has them.
    if ((flags & (pair == 0 ? 0x0001 : 0x0002)) == 0) continue;
    const size_t header = 2 * pair, footer = header + 1;
    for (size_t i : {header, footer})
      if (!texts[i].empty()) TdxSpreadSheetHeaderFooterHelper::Parse(*targets[i], texts[i]);
    // Pages that differ with nothing on them still differ: they print no header or footer.
    if (texts[header].empty() && texts[footer].empty()) targets[header]->SetCenterSection(String());
  }
  // Both switches are on unless a sheet turns them off, so on is kept as the default.
  headerFooter.SetScaleWithDocument((flags & 0x0004) != 0 ? TdxDefaultBoolean::bDefault
                                                          : TdxDefaultBoolean::bFalse);
  headerFooter.SetAlignWithMargins((flags & 0x0008) != 0 ? TdxDefaultBoolean::bDefault
                                                         : TdxDefaultBoolean::bFalse);
}

// Four records of the same form, a word that is 0 or not, told apart by their id. A stored 0 is
// passed on as an explicit "false" and not as the default.
void TdxSpreadSheetXLSReader::ReadPrintSwitch(uint16_t AId) {
  const TdxDefaultBoolean value =
      FReader->Words(0) != 0 ? TdxDefaultBoolean::bTrue : TdxDefaultBoolean::bFalse;
  TdxSpreadSheetTableViewOptionsPrint& print = FCurrentSheet->OptionsPrint();
  if (AId == dxXLS::PRINTHEADERS) print.Source().SetHeaders(value);
  if (AId == dxXLS::PRINTGRIDLINES) print.Source().SetGridLines(value);
  if (AId == dxXLS::HCENTER) print.Printing().HorizontalCentered = value;
  if (AId == dxXLS::VCENTER) print.Printing().VerticalCentered = value;
}

void TdxSpreadSheetXLSReader::ApplyPageSetup() {
  // The page setup comes in several records, in any order; it is applied at the sheet's end.
  if (FCurrentSheet == nullptr) return;
  TdxSpreadSheetTableViewOptionsPrint& print = FCurrentSheet->OptionsPrint();
  TdxSpreadSheetTableViewOptionsPrintPage& page = print.Page();
  using P = TdxSpreadSheetTableViewOptionsPrintPage;
  const std::vector<uint8_t>& setup = FPageSetup.Setup;
  // Used when there are margin records but no complete SETUP record; otherwise both are replaced
  // by the values read from it.
  double header = 0.5, footer = 0.5;
  if (setup.size() >= 34) {
    auto word = [&](size_t AOffset) {
      return static_cast<uint16_t>(setup[AOffset] | (setup[AOffset + 1] << 8));
    };
    const uint16_t flags = word(10);
    // With this flag the fields that depend on a printer (paper, scale, orientation, copies) hold
    // no valid values and are skipped. Page order, the first page number and the black and white
    // and draft switches are used either way.
    const bool noPrinterData = (flags & 0x0004) != 0;
    if (!noPrinterData && word(0) > 0 && word(0) <= 118) page.SetPaperSizeID(word(0));
    // Fitting to pages and a fixed scale exclude each other, and the WSBOOL bit decides. A scale
    // of 100 or one outside 10 to 400 is not set.
    if (FPageSetup.FitToPage) {
      page.SetFitToWidth(word(6));
      page.SetFitToHeight(word(8));
    } else if (!noPrinterData && word(2) != 100 && word(2) >= 10 && word(2) <= 400) {
      page.SetScale(word(2));
    }
    if ((flags & 0x0080) != 0) page.SetFirstPageNumber(word(4));
    if (!noPrinterData && (flags & 0x0040) == 0)
      page.SetOrientation((flags & 0x0002) != 0
                              ? TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoPortrait
                              : TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape);
    if (flags & 0x0001)
      print.Printing().PageOrder = TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppOverThenDown;
    if (flags & 0x0008) print.Printing().BlackAndWhite = TdxDefaultBoolean::bTrue;
    if (flags & 0x0010) print.Printing().Draft = TdxDefaultBoolean::bTrue;
    if (!noPrinterData && word(32) > 1) print.Printing().Copies = word(32);
    // Copied as bytes, because the vector gives no guarantee that these offsets are aligned for a
    // double.
    std::memcpy(&header, setup.data() + 16, 8);
    std::memcpy(&footer, setup.data() + 24, 8);
  }
  if (FPageSetup.HasMargins) {
    const P::TMargin order[4] = {P::mLeft, P::mRight, P::mTop, P::mBottom};  // record ids 0x26..0x29
    // Header and footer margins are set together with the four page margins only; a sheet without
    // margin records keeps the model's defaults for all six.
    for (size_t i = 0; i < 4; ++i) page.SetMargin(order[i], FPageSetup.Margins[i]);
    if (std::isfinite(header) && header >= 0 && header < 100) page.SetMargin(P::mHeader, header);
    if (std::isfinite(footer) && footer >= 0 && footer < 100) page.SetMargin(P::mFooter, footer);
  }
  // Starts the next sheet afresh: a sheet without its own SETUP or margins must not inherit those
  // of this one. It also makes a second call for the same sheet harmless.
  FPageSetup = TPageSetup();
}

void TdxSpreadSheetXLSReader::ReadFeatureHeader() {
  // Only the sheet-protection feature with its permission flags.
  if (FReader->WordAt(12) != 2 || FReader->CardinalAt(15) != 0xFFFFFFFF) return;
  // Read before BeginUpdate, so a record that is too short cannot leave the options with an open
  // update.
  const uint32_t flags = FReader->CardinalAt(19);
  TdxSpreadSheetSheetProtectionOptions& protection = FCurrentSheet->OptionsProtection();
  protection.BeginUpdate();
  for (int32_t i = 0; i < TdxSpreadSheetSheetProtectionOptions::PermissionCount; ++i) {
    const auto permission = static_cast<TdxSpreadSheetSheetPermission>(i);
    // A set bit allows the action. All permissions are assigned, the refused ones too, so the
    // result does not depend on earlier values.
    protection.SetPermission(permission, (flags & dxXLSProtectionBit(permission)) != 0);
  }
  protection.EndUpdate();
}

void TdxSpreadSheetXLSReader::ReadHyperlink() {
  TRect area;
  area.Top = FReader->ReadWord();
  area.Bottom = FReader->ReadWord();
  area.Left = FReader->ReadWord();
  area.Right = FReader->ReadWord();
  TdxBIFFHyperlinkHelper helper;
  // The whole object is read before the area is judged or a link is added, so a short record
  // leaves no link without a target.
  helper.LoadFromStream(*FReader);
  if (area.Bottom < area.Top || area.Right < area.Left || area.Right > dxXLS::MaxColumn) return;
  TdxSpreadSheetHyperlink* link = FCurrentSheet->Hyperlinks().Add(area);
  if (link == nullptr) return;
  if (helper.HasDisplayText) link->SetDisplayText(helper.DisplayText);
  // The target is set after the last sheet: it can name a sheet that is still to come.
  FHyperlinks.emplace_back(helper.Value, link);
}

void TdxSpreadSheetXLSReader::ReadHyperlinkTooltip() {
  FReader->SetPosition(2);
  TRect area;
  area.Top = FReader->ReadWord();
  area.Bottom = FReader->ReadWord();
  area.Left = FReader->ReadWord();
  area.Right = FReader->ReadWord();
  String tip;
  // The text ends at its zero or, without one, where the body ends.
  while (FReader->Left() >= 2) {
    const Char c = FReader->ReadWord();
    if (c == 0) break;
    tip.push_back(c);
  }
  // The tip belongs to the hyperlink over the same area, read just before it.
  for (auto it = FHyperlinks.rbegin(); it != FHyperlinks.rend(); ++it)
    if (it->second->View() == FCurrentSheet && it->second->Area() == area) {
      it->second->SetScreenTip(tip);
      break;
    }
}

// Builds row and column groups from the levels collected by ReadRow and ReadColInfo, then closes
// the collapsed ones. The groups must exist before the marks can be matched with them. The lists
// are emptied, so calling it again for the same sheet changes nothing.
void TdxSpreadSheetXLSReader::ApplyOutlines() {
  if (FCurrentSheet == nullptr) return;
  dxSpreadSheetApplyOutlineLevels(FCurrentSheet->Rows(), FRowLevels);
  FRowLevels.clear();
  dxSpreadSheetApplyOutlineLevels(FCurrentSheet->Columns(), FColumnLevels);
  FColumnLevels.clear();
  // An item marked collapsed follows the group it collapses: the innermost group ending just
  // before it.
  auto collapse = [](TdxSpreadSheetTableItems& AItems, std::vector<int32_t>& AIndexes) {
    TdxSpreadSheetTableItemGroups& groups = AItems.Groups();
    for (int32_t index : AIndexes) {
      // The first row or column has nothing before it that it could collapse.
      if (index <= 0 || groups.Count() == 0) continue;
      for (TdxSpreadSheetTableItemGroup* group = groups.Find(index - 1);
           group != nullptr && group != &groups.Root(); group = group->Parent())
        if (group->FinishIndex() == index - 1) {
          group->SetExpanded(false);
          break;
        }
    }
    AIndexes.clear();
  };
  collapse(FCurrentSheet->Rows(), FCollapsedRows);
  collapse(FCurrentSheet->Columns(), FCollapsedColumns);
}

void TdxSpreadSheetXLSReader::ReadPrintNames() {
  // The 3-D areas of print areas and print titles name their sheets; other tokens are passed over.
  for (const auto& [code, tokens] : FPrintNames) {
    // Walks the token bytes directly instead of using the formula reader, because the rectangles
    // are needed and not the text. A token whose length is not known here ends the walk, and areas
    // found up to then stay.
    size_t at = 0;
    while (at < tokens.size()) {
      const uint8_t id = tokens[at];
      // Tokens from 0x20 up come in three operand classes that differ in two bits. Folding them
      // gives one id to compare: 0x3B, 0x5B and 0x7B all become 0x3B.
      const uint8_t base = id >= 0x20 ? static_cast<uint8_t>((id & 0x1F) | 0x20) : id;
      // The token takes 11 bytes: its id and five words for the sheet entry, first row, last row,
      // first column and last column.
      if (base == 0x3B && at + 11 <= tokens.size()) {
        auto word = [&, &tokens = tokens](size_t AOffset) {
          return tokens[at + AOffset] | (tokens[at + AOffset + 1] << 8);
        };
        // The number is a position in the EXTERNSHEET table, which gives the sheet. Without a
        // matching entry it is taken as the sheet's own number, as in SheetPrefix.
        int32_t index = word(1);
        if (index < static_cast<int32_t>(FSheetIndexes.size()))
          index = FSheetIndexes[static_cast<size_t>(index)];
        const TRect area{word(7) & 0xFF, word(3), word(9) & 0xFF, word(5)};
        // Comes after the last use of word, which reads relative to this position, and before the
        // continue, which would otherwise meet the same token forever.
        at += 11;
        if (index < 0 || index >= static_cast<int32_t>(FSheetOffset.size()) || area.Bottom < area.Top ||
            area.Right < area.Left)
          continue;
        TdxSpreadSheetTableViewOptionsPrintSource& source =
            FSheetOffset[static_cast<size_t>(index)].second->OptionsPrint().Source();
        // Print titles are told apart by their shape: an area over all columns names rows to
        // repeat, one over all rows names columns. They are widened to the model's own limits,
        // which may lie beyond those of the file format.
        const bool allColumns = area.Left == 0 && area.Right == dxXLS::MaxColumn;
        const bool allRows = area.Top == 0 && area.Bottom == dxXLS::MaxRow;
        if (code == 6)
          source.Area().SetRect(area);
        else if (allColumns)
          source.RowsToRepeat().SetRect(TRect{0, area.Top, dxSpreadSheetMaxColumnIndex, area.Bottom});
        else if (allRows)
          source.ColumnsToRepeat().SetRect(TRect{area.Left, 0, area.Right, dxSpreadSheetMaxRowIndex});
      } else if (base == 0x29 && at + 3 <= tokens.size()) {
        at += 3;  // the memory-function wrapper some writers put around the areas
      } else if (id == 0x10 || id == 0x11) {
        // One-byte operators that join several areas; they carry no data.
        at += 1;
      } else {
        break;
      }
    }
  }
  FPrintNames.clear();
}

void TdxSpreadSheetXLSReader::ReadNameFormulas() {
  // Names are read once every sheet exists: their references may name any of them.
  for (TName& name : FNames) {
    if (name.Formula.empty()) continue;
    String text;
    TdxXLSFormulaReader reader(*this, 0, 0);
    const bool ok =
        reader.Read(name.Formula.data(), static_cast<int64_t>(name.Formula.size()), nullptr, 0, text);
    // The bytes are not needed again, and an empty formula keeps the entry from being read twice.
    // The entry itself stays, since cell formulas refer to it by position.
    name.Formula.clear();
    if (!ok) {
      DoErrorFmt(platform::GetResourceString(sdxErrorInvalidFormula), {name.Text}, MT::ssmtWarning);
      continue;
    }
    TdxSpreadSheetCustomView* scope = nullptr;
    // Scope counts from 1, so the sheet is at Scope - 1. A number past the list leaves the scope
    // null, and the name is added for the whole workbook.
    if (name.Scope > 0 && name.Scope <= FSheetOffset.size()) scope = FSheetOffset[name.Scope - 1].second;
    try {
      SpreadSheet()->DefinedNames().Add(name.Text, text, scope);
    } catch (const EdxSpreadSheetError& e) {
      // A duplicate or a reference that does not parse costs that name only.
      DoError(e.Message(), MT::ssmtWarning);
    }
  }
}

// --- formula context ------------------------------------------------------------------------

String TdxSpreadSheetXLSReader::SheetPrefix(int32_t AExternSheetIndex) {
  // The index goes through the EXTERNSHEET table if it has such an entry; without one, it is used
  // as the sheet's number directly.
  int32_t index = AExternSheetIndex, last = AExternSheetIndex;
  if (index >= 0 && index < static_cast<int32_t>(FSheetIndexes.size())) {
    index = FSheetIndexes[static_cast<size_t>(AExternSheetIndex)];
    last = FLastSheetIndexes[static_cast<size_t>(AExternSheetIndex)];
  }
  const int32_t sheets = static_cast<int32_t>(FSheetOffset.size());
  // An empty prefix tells the formula reader that the sheet does not exist.
  if (index < 0 || index >= sheets) return String();
  const TdxSpreadSheetTableView* first = FSheetOffset[static_cast<size_t>(index)].second;
  // An entry over several sheets is a range of them ("Jan:Mar!").
  const TdxSpreadSheetTableView* final =
      last >= 0 && last < sheets ? FSheetOffset[static_cast<size_t>(last)].second : nullptr;
  // When the last sheet is missing, the first takes its place, and the range shrinks to a single
  // sheet.
  return TdxSpreadSheetReferenceAsString::BuildViewRangeReference(first, final != nullptr ? final : first);
}

bool TdxSpreadSheetXLSReader::NameText(int32_t AIndex, bool AExternal, String& AText, bool& AIsFunction) {
  const std::vector<TName>& names = AExternal ? FExternalNames : FNames;
  // Positions count from 1; 0 and numbers past the list are refused here, so the subtraction below
  // cannot leave the list.
  if (AIndex < 1 || AIndex > static_cast<int32_t>(names.size())) return false;
  const TName& name = names[static_cast<size_t>(AIndex - 1)];
  AText = name.Text;
  AIsFunction = name.IsFunction;
  // A sheet's own name read in a formula of another sheet (or of a name) is written with its sheet,
  // else it would be looked up in the wrong scope.
  if (!AExternal && name.Scope > 0 && name.Scope <= FSheetOffset.size()) {
    TdxSpreadSheetTableView* scope = FSheetOffset[name.Scope - 1u].second;
    if (scope != nullptr && scope != FCurrentSheet)
      AText = TdxSpreadSheetReferenceAsString::BuildViewReference(scope) + AText;
  }
  return true;
}

const TdxSpreadSheetFormatSettings& TdxSpreadSheetXLSReader::FormatSettings() {
  return SpreadSheet()->FormulaController().FormatSettings();
}
