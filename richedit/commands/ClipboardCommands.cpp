/*
 * Moves content between the document and the clipboard, files or a drag, by trying a list of
 * single-format paste commands in order of preference. A paste builds that list, gives its members
 * one shared paste source, and goes on to the next format when one cannot be read. Cells copied
 * from a larger table may instead be laid over existing cells, for which a target cell is set
 * before the run and the last pasted cell read back after it. Cut and drag chain a copy, a
 * deletion and a paste, and each step relies on what the one before it left behind.
 */
#include "richedit/commands/ClipboardCommands.h"

#include <algorithm>
#include <climits>
#include <filesystem>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/core/Stream.h"
#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/DeleteCommands.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/ImportExportOptions.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/html/HtmlPasteCommands.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/PasteCommands.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/editing/TableCellsPaste.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/CopySelectionManager.h"

namespace {

// The innermost cell that holds the whole selection; none outside tables.
TdxTableCell* CellOfSelection(const TdxSelection& ASelection) {
  const TdxSelectedTableStructureBase* structure = ASelection.SelectedCells();
  TdxTableCell* cell = structure ? structure->FirstSelectedCell() : nullptr;
  // A cell that is not null implies a structure that is not null, so the second test may use the
  // pointer without checking it again.
  if (!cell || !structure->SelectedOnlyOneCell()) return nullptr;
  const auto* pieceTable = static_cast<const TdxPieceTable*>(ASelection.PieceTable());
  const TdxParagraphCollection& paragraphs = *pieceTable->Paragraphs();
  // Being the only selected cell is not enough, since the selection may still reach outside it.
  // With a cell whose paragraphs run from 40 to 60, a selection of 45 to 50 gives the cell, and
  // one of 45 to 70 gives none.
  if (ASelection.NormalizedStart() < paragraphs.GetItem(cell->StartParagraphIndex())->LogPosition() ||
      ASelection.NormalizedEnd() > paragraphs.GetItem(cell->EndParagraphIndex())->EndLogPosition())
    return nullptr;
  return cell;
}

// These names are the keys a paste source is asked with, both to test for a format and to fetch
// its data, so a changed letter makes that format look absent.
const String kPasteFormatRtf = u"Rich Text Format";
const String kPasteFormatHtml = u"HTML Format";
const String kPasteFormatUnicodeText = u"UnicodeText";
const String kPasteFormatText = u"Text";
const String kPasteFormatOemText = u"OEMText";
const String kPasteFormatBitmap = u"Bitmap";
const String kPasteFormatFileDrop = u"FileDrop";
// This format and the source address below are tested only for presence and never read here. They
// tell AddCommands that the data comes from a spreadsheet or a browser.
const String kPasteFormatXmlSpreadsheet = u"XML Spreadsheet";
const String kPasteFormatSourceUrl = u"msSourceUrl";

// Passes the addresses of the two resource strings on, not their text, so the arguments should be
// lasting objects and not temporaries.
template <typename TCommand>
TdxCommandClass ClipboardClass(TdxRichEditCommandId AId, const platform::ResourceString& ACaption,
                               const platform::ResourceString& ADescription, String AImageName = String()) {
  return MakeCommandClass<TCommand>(AId, &ACaption, &ADescription, std::move(AImageName));
}

// Holds the one replaceable factory for HTML pastes. As a static inside the function it is built
// on first use, so a caller that replaces it during start-up does not depend on the order in which
// globals are set up.
TdxPasteCommandFactory& HtmlPasteFactory() {
  static TdxPasteCommandFactory factory = [](IdxRichEditControl* AControl) {
    return std::make_unique<TdxPasteHtmlTextCommand>(AControl);
  };
  return factory;
}

}  // namespace

// Affects only the command lists built afterwards; lists that exist keep the HTML command they
// were given. An empty factory is allowed and leaves HTML out, because AddCommands tests it before
// calling it.
void SetPasteHtmlTextCommandClass(TdxPasteCommandFactory AFactory) {
  HtmlPasteFactory() = std::move(AFactory);
}

const TdxPasteCommandFactory& PasteHtmlTextCommandClass() { return HtmlPasteFactory(); }

// TdxPasteContentCommandBase

TdxPasteContentCommandBase::TdxPasteContentCommandBase(IdxRichEditControl* AControl)
    : TdxInsertObjectCommandBase(AControl), FPasteSource(std::make_shared<TdxEmptyPasteSource>()) {}

// Relies on the virtual IsDataAvailable, so a derived command states only which data it needs.
// Protection is applied last because it works on the state set just before; setting the enabled
// flag after it would undo its effect.
void TdxPasteContentCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  AState.SetEnabled(IsEditable() && DocumentSelection() != nullptr && PasteSource() && IsDataAvailable());
  AState.SetVisible(true);
  AState.SetChecked(false);
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

// Reads the file-drop data without conversion. The result is empty when there is no source, when
// the block is too short to hold its offset, or when the list begins with a zero character.
std::vector<String> TdxPasteContentCommandBase::GetFileNames() const {
  std::vector<String> result;
  if (!PasteSource()) return result;
  const TdxDataObjectBytes data = PasteSource()->GetData(kPasteFormatFileDrop, false);
  if (data.size() < 4) return result;
  // A drop-files block: the offset of the list, then zero-terminated UTF-16 names.
  const uint32_t offset = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                          static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
  // The four bytes are put together with the lowest first, so hexadecimal 14 00 00 00 gives 20 and
  // the names begin at byte 20. An offset beyond the data means the loop never runs.
  size_t position = offset;
  String name;
  while (position + 2 <= data.size() && position + 2 < data.size() + 0) {
    // Two bytes make one character, low byte first: hexadecimal 41 00 is the letter A.
    const Char c = static_cast<Char>(data[position] | data[position + 1] << 8);
    position += 2;
    if (c != 0) {
      name.push_back(c);
      continue;
    }
    // A zero directly after another zero is an empty name, which marks the end of the list.
    // Whatever follows it in the block is ignored.
    if (name.empty()) break;
    result.push_back(std::move(name));
    // A moved-from string has no guaranteed content, so it is cleared before it collects the next
    // name.
    name.clear();
  }
  if (!name.empty()) result.push_back(std::move(name));
  return result;
}

// Converted pastes

TdxPasteContentConvertedToDocumentModelCommandBase::TdxPasteContentConvertedToDocumentModelCommandBase(
    IdxRichEditControl* AControl)
    : TdxPasteContentCommandBase(AControl) {}

TdxPasteContentConvertedToDocumentModelCommandBase::~TdxPasteContentConvertedToDocumentModelCommandBase() =
    default;

// Called from the constructors of the concrete classes, because the virtual CreateInnerCommand of
// a derived class cannot be reached while the base is still being constructed. The inner command
// starts with the source the base already holds; without an active piece table there is no inner
// command at all.
void TdxPasteContentConvertedToDocumentModelCommandBase::CreateInner() {
  FInnerCommand = CreateInnerCommand();
  if (FInnerCommand) FInnerCommand->SetPasteSource(TdxPasteContentCommandBase::PasteSource());
}

const std::shared_ptr<IdxPasteSource>& TdxPasteContentConvertedToDocumentModelCommandBase::PasteSource()
    const {
  // The inner command reads the data, so its source is the one that counts; the base's own serves
  // only while there is no inner command.
  return FInnerCommand ? FInnerCommand->PasteSource() : TdxPasteContentCommandBase::PasteSource();
}

void TdxPasteContentConvertedToDocumentModelCommandBase::SetPasteSource(
    std::shared_ptr<IdxPasteSource> AValue) {
  // Both holders are updated so they never disagree. The inner one gets a copy first, since the
  // move on the next line leaves AValue empty.
  if (FInnerCommand) FInnerCommand->SetPasteSource(AValue);
  TdxPasteContentCommandBase::SetPasteSource(std::move(AValue));
}

// Without an inner command nothing can be pasted, so the wrapper reports no data and
// UpdateUIStateCore disables it.
bool TdxPasteContentConvertedToDocumentModelCommandBase::IsDataAvailable() const {
  return FInnerCommand && FInnerCommand->IsDataAvailable();
}

void TdxPasteContentConvertedToDocumentModelCommandBase::ModifyModel() {
  if (!FInnerCommand) return;
  if (auto* converted =
          dynamic_cast<TdxPieceTablePasteContentConvertedToDocumentModelCommandBase*>(FInnerCommand.get()))
    converted->SetForceInsertFloatingObjectAtParagraphStart(true);
  // The target is handed over on every run, null included, so a cell from an earlier paste cannot
  // linger in the inner command and redirect an ordinary one.
  if (auto* converted =
          dynamic_cast<TdxPieceTablePasteContentConvertedToDocumentModelCommandBase*>(FInnerCommand.get()))
    converted->SetTargetCell(FTargetCell);
  FInnerCommand->Execute();
}

// Meaningful only after a run with a target cell. Null tells the caller that no cells were filled,
// which PasteOverSelectedCells takes as the sign to paste in the ordinary way.
TdxTableCell* TdxPasteContentConvertedToDocumentModelCommandBase::PastedLastCell() const {
  const auto* converted =
      dynamic_cast<const TdxPieceTablePasteContentConvertedToDocumentModelCommandBase*>(FInnerCommand.get());
  return converted ? converted->PastedLastCell() : nullptr;
}

TdxPasteRtfTextCommand::TdxPasteRtfTextCommand(IdxRichEditControl* AControl)
    : TdxPasteContentConvertedToDocumentModelCommandBase(AControl) {
  CreateInner();
}

std::unique_ptr<TdxPieceTablePasteContentCommand> TdxPasteRtfTextCommand::CreateInnerCommand() {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (!pieceTable) return nullptr;
  return std::make_unique<TdxPieceTablePasteRtfTextCommand>(pieceTable);
}

TdxPasteHtmlTextCommand::TdxPasteHtmlTextCommand(IdxRichEditControl* AControl)
    : TdxPasteContentConvertedToDocumentModelCommandBase(AControl) {
  CreateInner();
}

std::unique_ptr<TdxPieceTablePasteContentCommand> TdxPasteHtmlTextCommand::CreateInnerCommand() {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (!pieceTable) return nullptr;
  return std::make_unique<TdxPieceTablePasteHtmlClipboardDataCommand>(pieceTable);
}

// Plain text

bool TdxPastePlainTextCommand::IsDataAvailable() const {
  const auto& source = PasteSource();
  return source && (source->ContainsData(kPasteFormatUnicodeText, false) ||
                    source->ContainsData(kPasteFormatText, /*AutoConvert=*/false) ||
                    source->ContainsData(kPasteFormatOemText, /*AutoConvert=*/false));
}

void TdxPastePlainTextCommand::ModifyModel() {
  String text = PasteSource()->GetDataAsText(kPasteFormatUnicodeText, false);
  // The second format is asked for only when the Unicode text comes back empty. If both are empty
  // the document is left untouched.
  if (text.empty()) text = PasteSource()->GetDataAsText(kPasteFormatText, false);
  if (text.empty()) return;
  // The text goes in at the end of the selection, held between 0 and the end of the document so
  // that the insertion never gets a position outside it.
  const int32_t end = std::clamp(DocumentSelection()->NormalizedEnd(), 0, DocumentEnd());
  PieceTable()->InsertPlainText(end, text, ShouldForceVisible());
}

// Pictures

bool TdxPasteImageCommand::IsDataAvailable() const {
  // Conversion is allowed here and in GetImage alike. The two must agree, or the command could be
  // enabled for data it then fails to fetch.
  return PasteSource() && PasteSource()->ContainsData(kPasteFormatBitmap, true);
}

std::unique_ptr<TdxOfficeImage> TdxPasteImageCommand::GetImage() const {
  TdxDataObjectBytes bytes = PasteSource()->GetData(kPasteFormatBitmap, true);
  if (bytes.empty()) return nullptr;
  try {
    std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(std::move(bytes));
    // A picture without a positive width and height is treated as no picture, so ModifyModel
    // inserts nothing for it.
    if (!image || image->SizeInTwips().cx <= 0 || image->SizeInTwips().cy <= 0) return nullptr;
    return image;
  } catch (const platform::Exception&) {
    return nullptr;  // data that is no picture pastes nothing
  }
}

// Gives a percentage from 1 to 100 that fits the picture into the bounds with its proportions
// kept; it shrinks but never enlarges. A picture of 2000 by 1000 in bounds of 500 by 800 has the
// factors 0.25 and 0.8, and the smaller one gives 25. Fractions are cut off, so the scaled picture
// does not come out larger than the bounds unless the lower limit of 1 applies.
int32_t TdxPasteImageCommand::CalculateImageScale(int64_t AWidth, int64_t AHeight, const TRect& ABounds) {
  const double width = static_cast<double>(std::max<int64_t>(AWidth, 1));
  const double height = static_cast<double>(std::max<int64_t>(AHeight, 1));
  // The edges are subtracted in 64 bits, as bounds with extreme edges could overflow 32. Bounds
  // turned inside out count as zero wide, and the picture then ends up at 1 percent.
  const double boundsWidth = static_cast<double>(std::max<int64_t>(int64_t{ABounds.Right} - ABounds.Left, 0));
  const double boundsHeight =
      static_cast<double>(std::max<int64_t>(int64_t{ABounds.Bottom} - ABounds.Top, 0));
  const double factorX = width > boundsWidth ? boundsWidth / width : 1.0;
  const double factorY = height > boundsHeight ? boundsHeight / height : 1.0;
  // A picture far larger than the column would otherwise vanish at 0 percent.
  return std::clamp(static_cast<int32_t>(std::min(factorX, factorY) * 100), 1, 100);
}

// Works out the rectangle a new picture must fit, in layout units. Without a caret laid out down
// to its column there is nothing to measure against, and the huge rectangle returned then leaves
// pictures at 100 percent.
TRect TdxPasteImageCommand::PictureRoom(const TdxCaretPosition* ACaret, bool AInMainText) {
  const TRect unlimited{0, 0, INT32_MAX, INT32_MAX};
  if (ACaret == nullptr || !ACaret->Position().IsValid(TdxLayoutDetailsLevel::Column)) return unlimited;
  const TdxColumn* column = ACaret->Position().Column();
  if (column == nullptr) return unlimited;
  TRect room = column->Bounds();
  const TdxPage* page = ACaret->Position().Page();
  if (page == nullptr) return room;
  const TRect& text = page->ClientBounds();
  // In the main text the width comes from the column and the height from the page's text area,
  // because the column's own height need not be the room a picture may take. A text area without
  // height leaves the column as it is.
  if (AInMainText) {
    if (text.Height() > 0) {
      room.Top = text.Top;
      room.Bottom = text.Bottom;
    }
    return room;
  }
  // Outside the main text a column can be very low, which would shrink a picture to almost
  // nothing, so it may take up to a third of the page's text height. A column at 100 with height
  // 200, on a page with a text height of 9000, gets its bottom at 100 + 3000 = 3100. The sum is
  // made in 64 bits and saturated, not wrapped.
  room.Bottom = platform::SaturateToInt32(int64_t{room.Top} + std::max(room.Height(), text.Height() / 3));
  return room;
}

TRect TdxPasteImageCommand::GetAvailableBounds() {
  // A caret scrolled out of sight has no page on the screen, but its column is laid out all the same.
  UpdateCaretPosition(CaretUpdateColumn);
  // With no active piece table the caret is treated as standing in the main text.
  const TdxPieceTable* active = GetActivePieceTable();
  return PictureRoom(CaretPosition(), active == nullptr || active->IsMain());
}

// Shared by the bitmap paste and the paste of picture files. Returns false, with the document
// unchanged, when the document does not allow inline pictures.
bool TdxPasteImageCommand::InsertImage(const TdxOfficeImage& AImage, const TRect& ABounds) {
  TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities();
  if (capabilities && !capabilities->InlinePicturesAllowed()) return false;
  TdxDocumentModel* model = GetDocumentModel();
  const TSize twips = AImage.SizeInTwips();
  const TdxDocumentLayoutUnitConverter* converter = model->LayoutUnitConverter();
  // The bounds are in layout units and the picture's size in twips, so the size is converted
  // before the two are compared. Without a converter the twips are used as they are.
  const int64_t width = converter ? converter->TwipsToLayoutUnits(twips.cx) : twips.cx;
  const int64_t height = converter ? converter->TwipsToLayoutUnits(twips.cy) : twips.cy;
  const float scale = static_cast<float>(CalculateImageScale(width, height, ABounds));
  const int32_t end = std::clamp(DocumentSelection()->NormalizedEnd(), 0, DocumentEnd());
  // The same scale is given for both directions, which keeps the picture's proportions.
  PieceTable()->InsertInlinePicture(end, AImage, scale, scale, ShouldForceVisible());
  return true;
}

void TdxPasteImageCommand::ModifyModel() {
  const std::unique_ptr<TdxOfficeImage> image = GetImage();
  if (image) InsertImage(*image, GetAvailableBounds());
}

bool TdxPasteImagesFromFilesCommand::IsDataAvailable() const {
  return PasteSource() && PasteSource()->ContainsData(kPasteFormatFileDrop, true);
}

void TdxPasteImagesFromFilesCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxPasteContentCommandBase::UpdateUIStateCore(AState);
  // The state found so far is passed in as the enabled condition, so missing file data still
  // counts when the capability is applied. Protection is applied again afterwards because the
  // capability step has set the state anew.
  if (TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities())
    ApplyEditableCapabilityToUIState(AState, capabilities->InlinePictures(), AState.Enabled());
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

void TdxPasteImagesFromFilesCommand::ModifyModel() {
  const std::vector<String> names = GetFileNames();
  if (names.empty()) return;
  // This command serves only as a helper for measuring and inserting. It is never executed and
  // gets no paste source, so only members that do not read the clipboard may be called on it.
  TdxPasteImageCommand inserter(RichEditControl());
  // Measured once, before the first insertion, so each file is scaled against the same room even
  // though the pictures already inserted change the layout.
  const TRect bounds = inserter.GetAvailableBounds();
  for (const String& name : names) {
    std::error_code error;
    const std::filesystem::path path(platform::ToUtf8(name));
    // The overload with an error code reports a missing or unreachable path as false instead of
    // throwing, so that entry and any folder are skipped and the remaining files still go in.
    if (!std::filesystem::is_regular_file(path, error)) continue;
    try {
      platform::FileStream stream(name, platform::FileMode::OpenRead);
      std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(stream);
      if (!image || image->SizeInTwips().cx <= 0 || image->SizeInTwips().cy <= 0) continue;
      image->SetUri(name);
      inserter.InsertImage(*image, bounds);
    } catch (const platform::Exception&) {
      continue;  // a file that is no picture is skipped
    }
  }
}

// A dropped document file

bool TdxPasteLoadDocumentFromFileCommand::IsDataAvailable() const {
  // The cheap test for the format comes first, as the steps below have to read the names and look
  // into the file's format.
  if (!PasteSource() || !PasteSource()->ContainsData(kPasteFormatFileDrop, false)) return false;
  const std::vector<String> names = GetFileNames();
  TdxDocumentModel* model = GetDocumentModel();
  // Only a single file can take the place of the document. Two dropped files, or one of an
  // unrecognised format, make this unavailable and leave the drop to the commands after it in the
  // list.
  return names.size() == 1 && model != nullptr &&
         AutodetectDocumentFormat(*model, names.front(), false) != TdxRichEditDocumentFormat::Undefined;
}

void TdxPasteLoadDocumentFromFileCommand::ExecuteCore() {
  const std::vector<String> names = GetFileNames();
  IdxInnerControl* inner = GetInnerControl();
  // The document in place may refuse to be closed, and then nothing is loaded. The names are
  // checked again because execution may be reached without IsDataAvailable.
  if (names.size() != 1 || !inner || !inner->CanCloseExistingDocument()) return;
  // The control puts the document back as it was when the file cannot be read; the user learns why.
  try {
    inner->LoadDocument(names.front(), TdxRichEditDocumentFormat::Undefined);
  } catch (const std::exception& AError) {
    ShowWarningMessage(
        platform::Format(platform::GetResourceString(sdxRichEditCommandDroppedDocumentNotLoaded),
                         {platform::FromUtf8(AError.what())}));
  }
}

// The paste lists

TdxPasteSelectionCoreCommand::TdxPasteSelectionCoreCommand(IdxRichEditControl* AControl,
                                                           std::shared_ptr<IdxPasteSource> APasteSource)
    : TdxMultiCommand(AControl), FPasteSource(std::move(APasteSource)) {
  Initialize();
}

// Narrows the list to one format, or widens it again with Undefined. The filter sits in
// AddCommand, so the list must be emptied and rebuilt for a new format to take effect, and the new
// commands need the paste source handed out again.
void TdxPasteSelectionCoreCommand::SetFormat(TdxRichEditDocumentFormat AValue) {
  if (AValue == FFormat) return;
  FFormat = AValue;
  Commands().Clear();
  CreateCommands();
  UpdateCommandsSourceType();
}

void TdxPasteSelectionCoreCommand::CreateCommands() {
  AddCommands();
  HandOutPasteSource();
}

// Takes ownership of the command. One that is null or of a different format than the one asked for
// is dropped here, so the functions that fill the list need no checks of their own.
void TdxPasteSelectionCoreCommand::AddCommand(std::unique_ptr<TdxPasteContentCommandBase> ACommand) {
  if (!ACommand) return;
  if (FFormat != TdxRichEditDocumentFormat::Undefined && ACommand->Format() != FFormat) return;
  Commands().Add(std::move(ACommand));
}

// The order is the order of preference: a format that fails gives way to the next. The HTML
// command moves ahead of the RTF one for spreadsheet or browser data and follows it otherwise, so
// it is added once at most.
void TdxPasteSelectionCoreCommand::AddCommands() {
  IdxRichEditControl* control = RichEditControl();
  const TdxPasteCommandFactory& html = PasteHtmlTextCommandClass();
  // A spreadsheet's or a browser's data is best read from its HTML.
  const bool preferHtml = FPasteSource && (FPasteSource->ContainsData(kPasteFormatXmlSpreadsheet, false) ||
                                           FPasteSource->ContainsData(kPasteFormatSourceUrl, false));
  if (preferHtml && html) AddCommand(html(control));
  AddCommand(std::make_unique<TdxPasteRtfTextCommand>(control));
  if (!preferHtml && html) AddCommand(html(control));
  AddCommand(std::make_unique<TdxPastePlainTextCommand>(control));
  AddCommand(std::make_unique<TdxPasteImageCommand>(control));
  AddCommand(std::make_unique<TdxPasteImagesFromFilesCommand>(control));
}

// The commands share one source object instead of having one each. That is why replacing the data
// object inside the source reaches the whole list.
void TdxPasteSelectionCoreCommand::HandOutPasteSource() {
  for (int32_t i = 0; i < Commands().Count(); ++i)
    if (auto* paste = dynamic_cast<TdxPasteContentCommandBase*>(Commands().Items(i)))
      paste->SetPasteSource(FPasteSource);
}

// Runs one format and turns a failure to read it into false, so the paste can go on. With a target
// cell, only commands that convert to a document model are tried.
bool TdxPasteSelectionCoreCommand::ExecuteCommand(TdxCommand& ACommand, IdxCommandUIState& AState) {
  auto* converted = dynamic_cast<TdxPasteContentConvertedToDocumentModelCommandBase*>(&ACommand);
  if (FTargetCell) {
    // Cleared before each attempt, so a cell reported by an earlier format or an earlier paste is
    // not taken for the result of this one.
    FPastedLastCell = nullptr;
    if (!converted) return false;  // plain text and pictures hold no table
    converted->SetTargetCell(FTargetCell);
  }
  // Runs on every way out, exceptions included. The commands stay in the list after this call, and
  // a target left in one would send a later ordinary paste into that cell.
  const platform::ScopeExit untarget([converted] {
    if (converted) converted->SetTargetCell(nullptr);
  });
  try {
    const bool executed = TdxMultiCommand::ExecuteCommand(ACommand, AState);
    // The pointer needs no check here: with a target cell set, a command of another kind has
    // already returned above.
    if (executed && FTargetCell) FPastedLastCell = converted->PastedLastCell();
    return executed;
  } catch (const platform::Exception&) {
    return false;  // this format could not be read: the next one is tried
  }
}

TdxPasteDataObjectCoreCommand::TdxPasteDataObjectCoreCommand(IdxRichEditControl* AControl,
                                                             std::shared_ptr<IdxDataObject> ADataObject)
    : TdxPasteSelectionCoreCommand(AControl,
                                   std::make_shared<TdxDataObjectPasteSource>(std::move(ADataObject))) {
  // The base's constructor built the clipboard list; a dropped object has its own.
  Commands().Clear();
  // While the base's constructor runs, a virtual call reaches only the base's own AddCommands, so
  // the list for dropped objects has to be filled from here.
  AddCommands();
  for (int32_t i = 0; i < Commands().Count(); ++i)
    if (auto* paste = dynamic_cast<TdxPasteContentCommandBase*>(Commands().Items(i)))
      paste->SetPasteSource(PasteSource());
}

std::shared_ptr<IdxDataObject> TdxPasteDataObjectCoreCommand::DataObject() const {
  const auto* source = dynamic_cast<const TdxDataObjectPasteSource*>(PasteSource().get());
  return source ? source->DataObject() : nullptr;
}

// Changes the object inside the shared source, so the commands in the list see the new data
// without being rebuilt. A source of another kind is left alone.
void TdxPasteDataObjectCoreCommand::SetDataObject(std::shared_ptr<IdxDataObject> AValue) {
  if (auto* source = dynamic_cast<TdxDataObjectPasteSource*>(PasteSource().get()))
    source->SetDataObject(std::move(AValue));
}

// Opening a document stands first because it reads the same dropped file list as the picture
// command at the end, which would otherwise get the chance to take the file. HTML is not offered
// for a dropped object.
void TdxPasteDataObjectCoreCommand::AddCommands() {
  IdxRichEditControl* control = RichEditControl();
  AddCommand(std::make_unique<TdxPasteLoadDocumentFromFileCommand>(control));
  AddCommand(std::make_unique<TdxPasteRtfTextCommand>(control));
  AddCommand(std::make_unique<TdxPastePlainTextCommand>(control));
  AddCommand(std::make_unique<TdxPasteImageCommand>(control));
  AddCommand(std::make_unique<TdxPasteImagesFromFilesCommand>(control));
}

// Paste

TdxPasteSelectionCommand::TdxPasteSelectionCommand(IdxRichEditControl* AControl)
    : TdxTransactedInsertObjectCommand(AControl) {
  Initialize();
}

std::unique_ptr<TdxCommand> TdxPasteSelectionCommand::CreateInsertObjectCommand() {
  return std::make_unique<TdxPasteSelectionCoreCommand>(RichEditControl(),
                                                        std::make_shared<TdxClipboardPasteSource>());
}

void TdxPasteSelectionCommand::ForceExecuteCore(IdxCommandUIState& AState) {
  // False from the cell paste means it did not apply or filled no cells, and the ordinary paste
  // then follows.
  if (PasteOverSelectedCells(AState)) return;
  TdxTransactedInsertObjectCommand::ForceExecuteCore(AState);
}

// Tries to lay the clipboard's cells over existing ones, starting at the top left selected cell or
// at the cell that holds the caret. Returns true only when cells were really filled.
bool TdxPasteSelectionCommand::PasteOverSelectedCells(IdxCommandUIState& AState) {
  TdxSelection* selection = DocumentSelection();
  auto* core = dynamic_cast<TdxPasteSelectionCoreCommand*>(InsertObjectCommand());
  if (!selection || !core || selection->IsFloatingObjectSelected()) return false;
  TdxTableCell* topLeft = nullptr;
  if (IsTableCellsSelection(*selection)) {
    // The cast relies on IsTableCellsSelection having just confirmed that cells are selected.
    topLeft = static_cast<const TdxSelectedCellsCollection*>(selection->SelectedCells())->TopLeftCell();
  } else if (core->PasteSource() &&
             core->PasteSource()->ContainsData(TdxDataObjectFormats::TableCellsFormat)) {
    // The caret, or text, in one cell, and cells copied from a larger table: they go over the
    // cells from this one on. A whole table copied, or another program's, nests here.
    topLeft = CellOfSelection(*selection);
  }
  if (!topLeft) return false;
  // The core command is asked for its state first because ForceExecute is called directly below; a
  // paste that is disabled must not get through this way.
  const IdxCommandUIStatePtr state = core->CreateDefaultCommandUIState();
  core->UpdateUIState(*state);
  if (!state->Enabled() || !state->Visible()) return false;
  core->SetTargetCell(topLeft);
  // The core command outlives this call, so its target is removed however the function ends.
  // Otherwise the ordinary paste that follows a false result would still be aimed at the cell.
  const platform::ScopeExit untarget([core] { core->SetTargetCell(nullptr); });
  core->ForceExecute(AState);
  TdxTableCell* last = core->PastedLastCell();
  if (!last) return false;
  // The pasted cells stay selected, as the copied ones were.
  selection->ManuallySetTableSelectionStructureAndChangeSelection(topLeft, last);
  return true;
}

TdxRichEditDocumentFormat TdxPasteSelectionCommand::Format() const {
  const auto* core = dynamic_cast<const TdxPasteSelectionCoreCommand*>(InsertObjectCommand());
  return core ? core->Format() : TdxRichEditDocumentFormat::Undefined;
}

void TdxPasteSelectionCommand::SetFormat(TdxRichEditDocumentFormat AValue) {
  if (auto* core = dynamic_cast<TdxPasteSelectionCoreCommand*>(InsertObjectCommand()))
    core->SetFormat(AValue);
}

// Asks a temporary command list, narrowed to the same format, whether the clipboard holds anything
// to paste. The list kept for execution is not touched, so the state can be queried at any time
// without changing what a paste will do.
void TdxPasteSelectionCommand::UpdateUIState(IdxCommandUIState& AState) {
  TdxPasteSelectionCoreCommand core(RichEditControl(), std::make_shared<TdxClipboardPasteSource>());
  core.SetFormat(Format());
  const IdxCommandUIStatePtr state = core.CreateDefaultCommandUIState();
  core.UpdateUIState(*state);
  const TdxRichEditBehaviorOptions* options = BehaviorOptions();
  const TdxDocumentCapability capability = options ? options->Paste() : TdxDocumentCapability::Default;
  if (state->Enabled() && state->Visible()) {
    // Protection is looked at only when there is something to paste; in the other case the command
    // is already passed on as not enabled.
    ApplyEditableCapabilityToUIState(AState, capability, true);
    ApplyDocumentProtectionToSelectedCharacters(AState);
  } else {
    ApplyEditableCapabilityToUIState(AState, capability, false);
  }
  AState.SetChecked(state->Checked());
}

// Copy and cut

TdxCopySelectionCommand::TdxCopySelectionCommand(IdxRichEditControl* AControl)
    : TdxRichEditCaretBasedCommand(AControl) {
  if (IdxInnerControl* inner = GetInnerControl()) FCopySelectionManager = inner->CreateCopySelectionManager();
}

TdxCopySelectionCommand::~TdxCopySelectionCommand() = default;

void TdxCopySelectionCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  const TdxRichEditBehaviorOptions* options = BehaviorOptions();
  const TdxSelection* selection = DocumentSelection();
  // Copying needs a selection that is not empty. A caret alone has length 0 and disables the
  // command, whatever the option says.
  ApplyDocumentCapabilityToUIState(AState, options ? options->Copy() : TdxDocumentCapability::Default,
                                   selection != nullptr && selection->Length() > 0);
  AState.SetChecked(false);
}

void TdxCopySelectionCommand::ExecuteCore() {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  const TdxSelection* selection = DocumentSelection();
  if (!pieceTable || !selection) return;
  // A manager is normally made in the constructor; this covers a control that supplied none. The
  // manager is kept for further runs.
  if (!FCopySelectionManager)
    FCopySelectionManager = std::make_unique<TdxCopySelectionManager>(GetInnerControl());
  // The outcome is kept because the cut decides by it whether the selection may be deleted. The
  // last argument marks a block of table cells, which is what later lets a paste lay them over
  // other cells.
  FCopied = FCopySelectionManager->CopyDocumentRange(pieceTable, selection->GetSortedSelectionCollection(),
                                                     IsTableCellsBlockSelection(*selection));
}

// Ties the deletion to the success of the copy. The copy always reports true so that the sequence
// goes on, and its real outcome travels to the next step in FCopied.
bool TdxCutSelectionCommand::ExecuteCommand(TdxCommand& ACommand, IdxCommandUIState& AState) {
  if (auto* copy = dynamic_cast<TdxCopySelectionCommand*>(&ACommand)) {
    // Reset before the copy runs, so that an exception inside it leaves the flag false and not at
    // the value of an earlier cut.
    FCopied = false;
    copy->ForceExecute(AState);
    FCopied = copy->Copied();
    return true;
  }
  // What the clipboard did not take stays in the document.
  const bool copied = FCopied;
  // The flag is used up by the one deletion it was set for, so a later run cannot delete on the
  // strength of an old copy.
  FCopied = false;
  if (!copied) return false;
  return TdxMultiCommand::ExecuteCommand(ACommand, AState);
}

// The copy must come first: the deletion runs only after a successful copy, and there would be
// nothing left to copy once the text is gone.
void TdxCutSelectionCommand::CreateCommands() {
  Commands().Add(std::make_unique<TdxCopySelectionCommand>(RichEditControl()));
  Commands().Add(std::make_unique<TdxDeleteNonEmptySelectionCommand>(RichEditControl()));
}

void TdxCutSelectionCommand::UpdateUIState(IdxCommandUIState& AState) {
  TdxMultiCommand::UpdateUIState(AState);
  const TdxRichEditBehaviorOptions* options = BehaviorOptions();
  ApplyEditableCapabilityToUIState(AState, options ? options->Cut() : TdxDocumentCapability::Default,
                                   AState.Enabled());
}

// Saving content for a drag

void TdxCopyAndSaveContentCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetEnabled(true);
  AState.SetVisible(true);
  AState.SetChecked(false);
}

// Keeps the selection inside this command as RTF and leaves the clipboard alone, so a drag does
// not overwrite what the user copied earlier. It has to run before the source is deleted, since
// the paste reads only what is stored here.
void TdxCopyAndSaveContentCommand::ExecuteCore() {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  const TdxSelection* selection = DocumentSelection();
  IdxInnerControl* inner = GetInnerControl();
  if (!pieceTable || !selection) return;
  std::unique_ptr<TdxCopySelectionManager> manager =
      inner ? inner->CreateCopySelectionManager() : std::make_unique<TdxCopySelectionManager>(nullptr);
  // A control may supply no manager, and there may be no control object at all; either way a plain
  // manager does the export.
  if (!manager) manager = std::make_unique<TdxCopySelectionManager>(inner);
  const TdxSelectionRangeCollection ranges = selection->GetSortedSelectionCollection();
  TdxRtfDocumentExporterOptions options;
  // Without this the text could bring a closing paragraph mark along and split the paragraph it is
  // dropped into.
  options.SetExportFinalParagraphMark(TdxExportFinalParagraphMark::Never);
  FRtfText = manager->GetRtfText(pieceTable, ranges, &options, /*AForceRaiseBeforeExport=*/false,
                                 /*AForceRaiseAfterExport=*/false);
  FSuppressStoreImageSizeCollection = manager->GetSuppressStoreImageSizeCollection(pieceTable, ranges);
  FTableCells = IsTableCellsBlockSelection(*selection);
}

TdxPasteSavedContentCommand::TdxPasteSavedContentCommand(IdxRichEditControl* AControl,
                                                         const TdxCopyAndSaveContentCommand* ACopyCommand)
    : TdxPasteRtfTextCommand(AControl), FCopyCommand(ACopyCommand) {}

bool TdxPasteSavedContentCommand::IsDataAvailable() const {
  // Looks at the copy command at the moment of asking. The text is empty until that command has
  // run, so the paste becomes available only in the course of the drag. The pointer is not owned,
  // and the copy command must live as long as this one.
  return FCopyCommand && !FCopyCommand->RtfText().empty();
}

void TdxPasteSavedContentCommand::ModifyModel() {
  auto* inner = dynamic_cast<TdxPieceTablePasteRtfTextCommand*>(InnerCommand());
  if (!inner || !IsDataAvailable()) return;
  inner->SetForceInsertFloatingObjectAtParagraphStart(true);
  const TdxClipboardStringContent content(FCopyCommand->RtfText());
  // Read now and not earlier: in a drag, the step before this one has set the selection to the
  // drop position.
  const int32_t end = std::clamp(DocumentSelection()->NormalizedEnd(), 0, DocumentEnd());
  // Cells dragged from a larger table onto a caret in a cell go over the cells from that one on,
  // as their paste there does; a whole table, or a drop outside tables, goes in as it is.
  if (FCopyCommand->TableCells()) {
    TdxPieceTable* pieceTable = GetActivePieceTable();
    const int32_t paragraph = pieceTable ? pieceTable->FindParagraphIndex(end) : -1;
    // Null when the drop is outside a table. The paragraph index is tested first, because the
    // lookup may find no paragraph.
    TdxTableCell* topLeft =
        paragraph >= 0 ? pieceTable->Paragraphs()->GetItem(paragraph)->GetCell() : nullptr;
    // A null result means no cells were filled, and control goes on to the plain paste below.
    if (TdxTableCell* last = inner->PasteContentOverCells(&content, topLeft,
                                                          FCopyCommand->SuppressStoreImageSizeCollection())) {
      // The dropped cells stay selected, as the dragged ones were.
      DocumentSelection()->ManuallySetTableSelectionStructureAndChangeSelection(topLeft, last);
      return;
    }
  }
  inner->PasteContent(&content, end, FCopyCommand->SuppressStoreImageSizeCollection());
}

// Dragging

TdxDragMoveContentCommandBase::TdxDragMoveContentCommandBase(IdxRichEditControl* AControl,
                                                             const TdxDocumentModelPosition& APosition)
    : TdxTransactedMultiCommand(AControl), FPosition(APosition) {}

TdxDragMoveContentCommandBase::~TdxDragMoveContentCommandBase() = default;

// The three steps of a drag are made by separate virtual functions or a condition, so a derived
// drag can replace the copy or the paste and keep the sequence.
std::unique_ptr<TdxCopyAndSaveContentCommand> TdxDragMoveContentCommandBase::CreateCopyCommand() {
  return std::make_unique<TdxCopyAndSaveContentCommand>(RichEditControl());
}

std::unique_ptr<TdxCommand> TdxDragMoveContentCommandBase::CreatePasteCommand() {
  return std::make_unique<TdxPasteSavedContentCommand>(RichEditControl(), FCopyCommand);
}

// Builds the sequence copy, delete, set selection, paste. The source is deleted only when
// KeepSource is false. The order matters, because the paste reads the stored copy and inserts at
// the selection set just before it.
void TdxDragMoveContentCommandBase::CreateCommands() {
  if (std::unique_ptr<TdxCopyAndSaveContentCommand> copy = CreateCopyCommand()) {
    // The raw pointer is taken before ownership passes to the list. It stays valid as long as the
    // list holds the command, and CreatePasteCommand further down needs it.
    FCopyCommand = copy.get();
    Commands().Add(std::move(copy));
  }
  if (!KeepSource()) Commands().Add(std::make_unique<TdxDeleteNonEmptySelectionCommand>(RichEditControl()));
  auto setSelection = std::make_unique<TdxSimpleSetSelectionCommand>(RichEditControl());
  // Gets the address and not the value, so it sees the position as it stands after the deletion.
  // For a source at 10 to 15 dropped at 30, the deletion moves the position to 25, and the paste
  // belongs there.
  setSelection->SetPosition(&FPosition);
  Commands().Add(std::move(setSelection));
  Commands().Add(CreatePasteCommand());
  FAnchor = std::make_unique<TdxDocumentModelPositionAnchor>(&FPosition);
}

void TdxDragMoveContentCommandBase::ForceExecuteCore(IdxCommandUIState& AState) {
  TdxDocumentModel* model = GetDocumentModel();
  if (!model) return;
  // The drop position follows the deletion of the source before the paste reaches it.
  model->InternalAPI()->RegisterAnchor(FAnchor.get());
  // The anchor is taken off again even when a step throws; otherwise the model would keep a
  // pointer to an anchor that goes away with this command.
  platform::TryFinally([this, &AState] { TdxTransactedMultiCommand::ForceExecuteCore(AState); },
                       [this, model] { model->InternalAPI()->UnregisterAnchor(FAnchor.get()); });
}

void TdxDragMoveContentCommandBase::UpdateUIState(IdxCommandUIState& AState) {
  const TdxSelection* selection = DocumentSelection();
  if (selection && selection->Length() > 0) {
    const int32_t start = selection->NormalizedStart();
    const int32_t drop = FPosition.LogPosition();
    // Both ends count as part of the source. With a selection from 10 to 15, a drop at 10, 12 or
    // 15 is disabled, while one at 9 or 16 is allowed.
    if (drop >= start && drop <= start + selection->Length()) {
      AState.SetEnabled(false);  // onto itself: nothing to move
      AState.SetVisible(true);
      AState.SetChecked(false);
      return;
    }
  }
  TdxTransactedMultiCommand::UpdateUIState(AState);
}

TdxDragCopyExternalContentCommand::TdxDragCopyExternalContentCommand(
    IdxRichEditControl* AControl, std::shared_ptr<IdxDataObject> ADataObject,
    const TdxDocumentModelPosition& APosition)
    : TdxDragCopyContentCommand(AControl, APosition, false), FDataObject(std::move(ADataObject)) {
  // Called here because the data object must already be stored and the virtual CreatePasteCommand
  // of this class must be reachable; neither holds yet in the base's constructor.
  Initialize();
}

std::unique_ptr<TdxCommand> TdxDragCopyExternalContentCommand::CreatePasteCommand() {
  auto paste = std::make_unique<TdxPasteDataObjectCoreCommand>(RichEditControl(), FDataObject);
  // Cells another window of ours dragged from a larger table go over the cells from the one
  // dropped in, as their paste there does.
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (FDataObject && pieceTable && FDataObject->ContainsData(TdxDataObjectFormats::TableCellsFormat)) {
    // The drop position is clamped into the piece table before the lookup. Outside a table the
    // paragraph has no cell, the target stays null, and the paste is an ordinary one.
    const int32_t paragraph = pieceTable->FindParagraphIndex(
        std::clamp(DropPosition().LogPosition(), 0, pieceTable->DocumentEndLogPosition()));
    if (paragraph >= 0) paste->SetTargetCell(pieceTable->Paragraphs()->GetItem(paragraph)->GetCell());
  }
  return paste;
}

void TdxDragCopyExternalContentCommand::ForceExecute(IdxCommandUIState& AState) {
  // A dropped document file is opened in place of this document, which replaces the document and
  // its undo history: it runs on its own, never inside the drop's transaction (whose end would
  // reach the history that went).
  TdxPasteLoadDocumentFromFileCommand load(RichEditControl());
  load.SetPasteSource(std::make_shared<TdxDataObjectPasteSource>(FDataObject));
  if (load.IsDataAvailable()) {
    load.Execute();
    return;
  }
  // Saved as a plain number because the drop position itself is tracked and moves during the run.
  // If it goes from 20 to 28 while content is inserted, the selection set below covers 20 to 28,
  // the dropped content.
  const int32_t start = DropPosition().LogPosition();
  TdxDragCopyContentCommand::ForceExecute(AState);
  TdxDocumentModel* model = GetDocumentModel();
  TdxSelection* selection = DocumentSelection();
  if (!model || !selection) return;
  // Both ends of the selection change within one update, and EndUpdate is reached even if one of
  // the calls throws, which keeps the pair balanced.
  model->BeginUpdate();
  platform::TryFinally(
      [this, selection, start] {
        selection->SetStart(start);
        selection->SetEnd(DropPosition().LogPosition());
      },
      [model] { model->EndUpdate(); });
}

// The class values

#define OFFICE_CLIPBOARD_CLASS(AClass, AId, AStem, AImage)                                        \
  const TdxCommandClass& AClass::ClassInfo() {                                                    \
    static const TdxCommandClass info =                                                           \
        ClipboardClass<AClass>(TdxRichEditCommandId::AId, sdxRichEditCommand##AStem##MenuCaption, \
                               sdxRichEditCommand##AStem##Description, AImage);                   \
    return info;                                                                                  \
  }
// For commands that are only steps of others: they have no identifier and no picture. The caption
// and description are filled with a general message merely because ClipboardClass requires both
// strings.
#define OFFICE_INTERNAL_CLASS(AClass)                                                                  \
  const TdxCommandClass& AClass::ClassInfo() {                                                         \
    static const TdxCommandClass info =                                                                \
        ClipboardClass<AClass>(TdxRichEditCommandId::None, sdxRichEditExceptionThrowInternalException, \
                               sdxRichEditExceptionThrowInternalException);                            \
    return info;                                                                                       \
  }

// The third argument is pasted into the resource names, so PasteFiles stands for
// sdxRichEditCommandPasteFilesMenuCaption and the matching Description, and both must exist. Two
// commands may share a stem, as those for picture files and document files do. Only the paste,
// copy and cut commands carry an identifier and an image.
OFFICE_CLIPBOARD_CLASS(TdxPasteRtfTextCommand, None, PasteRtfText, u"")
OFFICE_CLIPBOARD_CLASS(TdxPasteHtmlTextCommand, None, PasteHtmlText, u"")
OFFICE_CLIPBOARD_CLASS(TdxPastePlainTextCommand, None, PastePlainText, u"")
OFFICE_CLIPBOARD_CLASS(TdxPasteImageCommand, None, PasteImage, u"")
OFFICE_CLIPBOARD_CLASS(TdxPasteImagesFromFilesCommand, None, PasteFiles, u"")
OFFICE_CLIPBOARD_CLASS(TdxPasteLoadDocumentFromFileCommand, None, PasteFiles, u"")
OFFICE_CLIPBOARD_CLASS(TdxPasteSelectionCoreCommand, None, Paste, u"")
OFFICE_CLIPBOARD_CLASS(TdxPasteDataObjectCoreCommand, None, Paste, u"")
OFFICE_CLIPBOARD_CLASS(TdxPasteSelectionCommand, PasteSelection, Paste, u"Edit\\Paste.png")
OFFICE_CLIPBOARD_CLASS(TdxCopySelectionCommand, CopySelection, CopySelection, u"Edit\\Copy.png")
OFFICE_CLIPBOARD_CLASS(TdxCutSelectionCommand, CutSelection, CutSelection, u"Edit\\Cut.png")
OFFICE_INTERNAL_CLASS(TdxCopyAndSaveContentCommand)
OFFICE_INTERNAL_CLASS(TdxPasteSavedContentCommand)
OFFICE_INTERNAL_CLASS(TdxDragMoveContentCommand)
OFFICE_INTERNAL_CLASS(TdxDragCopyContentCommand)
OFFICE_INTERNAL_CLASS(TdxDragCopyExternalContentCommand)
#undef OFFICE_INTERNAL_CLASS
#undef OFFICE_CLIPBOARD_CLASS
