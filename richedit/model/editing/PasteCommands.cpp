#include "richedit/model/editing/PasteCommands.h"

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "platform/core/FormatSettings.h"
#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "platform/text/CodePages.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/FieldResultGrowth.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/editing/TableCellsPaste.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListStyle.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

const String kPasteRtfFormat = u"Rich Text Format";
const String kPasteSourceUrlFormat = u"msSourceUrl";
const String kPasteImageSizesFormat = u"SuppressStoreImageSize";

std::map<String, TdxPasteImporterRegistry::TdxFactory>& PasteImporters() {
  static std::map<String, TdxPasteImporterRegistry::TdxFactory> importers;
  return importers;
}

// The inline pictures of a piece table whose images are not stored with the document.
std::vector<TdxInlinePictureRun*> SuppressedPictures(const TdxPieceTable& APieceTable) {
  std::vector<TdxInlinePictureRun*> result;
  const TdxTextRunCollection& runs = *APieceTable.Runs();
  for (int32_t i = 0; i < runs.Count(); ++i)
    if (auto* picture = dynamic_cast<TdxInlinePictureRun*>(runs.GetItem(i)))
      if (picture->Image() && picture->Image()->SuppressStore()) result.push_back(picture);
  return result;
}

}  // namespace

// Registry

void TdxPasteImporterRegistry::Register(const String& AFormatName, TdxFactory AFactory) {
  if (AFactory)
    PasteImporters()[AFormatName] = std::move(AFactory);
  else
    PasteImporters().erase(AFormatName);
}

std::unique_ptr<IdxPasteImporter> TdxPasteImporterRegistry::GetImporter(
    const String& AFormatName, TdxDocumentModel& ADocument, const TdxPasteImporterOptions& AOptions) {
  auto found = PasteImporters().find(AFormatName);
  if (found == PasteImporters().end()) return nullptr;
  return found->second(ADocument, AOptions);
}

// Document

std::unique_ptr<TdxDocumentModel> TdxDocumentModel::CreateNew() const {
  return std::make_unique<TdxDocumentModel>(ScreenDpiX(), ScreenDpiY());
}

// Insert content

TdxPieceTableInsertContentConvertedToDocumentModelCommand::
    TdxPieceTableInsertContentConvertedToDocumentModelCommand(TdxPieceTable* APieceTable,
                                                              TdxDocumentModel* ASourceModel,
                                                              int32_t ALogPosition,
                                                              TdxRichEditInsertOptions AInsertOptions,
                                                              bool AForceVisible)
    : TdxPieceTableInsertObjectAtLogPositionCommand(APieceTable, ALogPosition, AForceVisible),
      FInsertOptions(AInsertOptions),
      FSourceModel(ASourceModel) {
  if (!ASourceModel) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ASourceModel", nullptr);
}

void TdxPieceTableInsertContentConvertedToDocumentModelCommand::EditCore() {
  auto* target = static_cast<TdxPieceTable*>(PieceTable());
  auto* source = static_cast<TdxPieceTable*>(FSourceModel->MainPieceTable());
  const TdxParagraph* last = source->Paragraphs()->Last();
  const int32_t length = last->LogPosition() + last->Length();
  if (FSourceModel->CopyPasteOptions().KeepLastParagraph) FCopyLastParagraph = true;
  const int32_t copied = FCopyLastParagraph ? length : length - 1;
  if (copied <= 0) return;  // an empty source contributes nothing

  const bool keepSource = FInsertOptions == TdxRichEditInsertOptions::KeepSourceFormatting;
  TdxDocumentModelCopyManager manager(source, target,
                                      keepSource ? TdxParagraphNumerationCopyOptions::CopyAlways
                                                 : TdxParagraphNumerationCopyOptions::CopyIfWholeSelected,
                                      keepSource ? TdxFormattingCopyOptions::KeepSourceFormatting
                                                 : TdxFormattingCopyOptions::UseDestinationStyles);
  TdxDocumentModelPosition& position = manager.TargetPosition();
  position.SetLogPosition(FLogPosition);
  position.SetParagraphIndex(FParagraphIndex);
  TdxDocumentModelPosition at = TdxDocumentModelPosition::LogPositionToModelPosition(target, FLogPosition);
  int32_t runIndex = at.RunIndex();
  int32_t runStart = at.RunStartLogPosition();
  if (runStart != FLogPosition) {
    target->SplitTextRun(FParagraphIndex, runIndex, FLogPosition - runStart);
    runStart = FLogPosition;
    ++runIndex;
  }
  position.SetRunStartLogPosition(runStart);
  position.SetRunIndex(runIndex);
  manager.TableCopyHelper()->SetTargetStartParagraphIndex(FParagraphIndex);

  TdxCopySectionOperation operation(&manager);
  operation.SetSuppressFieldsUpdate(FSuppressFieldsUpdate);
  operation.SetIsMergingTableCell(FIsMergingTableCell);
  operation.SetSuppressCopySectionProperties(FSuppressCopySectionProperties);
  operation.SetRemoveLeadingPageBreak(FRemoveLeadingPageBreak);
  if (FPasteFromIE) operation.SetUpdateFieldOperationType(TdxUpdateFieldOperationType::PasteFromIE);
  const int32_t before = target->DocumentEndLogPosition();
  operation.Execute(0, copied, true);
  // The copy reaches the layout only through the run splits and paragraph marks it makes on the
  // way: text put inside a paragraph could leave that paragraph's rows as they were, their boxes
  // pointing at text that moved. The paragraphs the content went into are reported as changed.
  const int32_t inserted = target->DocumentEndLogPosition() - before;
  if (inserted <= 0) return;
  const TdxParagraphCollection& paragraphs = *target->Paragraphs();
  const int32_t lastParagraph = target->FindParagraphIndex(FLogPosition + inserted);
  target->ApplyChanges(TdxDocumentModelChangeType::InsertText,
                       paragraphs.GetItem(FParagraphIndex)->FirstRunIndex(),
                       paragraphs.GetItem(lastParagraph)->LastRunIndex());
}

// Paste

TdxPieceTablePasteContentCommand::TdxPieceTablePasteContentCommand(TdxPieceTable* APieceTable)
    : TdxPieceTableCommand(APieceTable), FPasteSource(std::make_shared<TdxEmptyPasteSource>()) {}

void TdxPieceTablePasteContentCommand::SetPasteSource(std::shared_ptr<IdxPasteSource> AValue) {
  FPasteSource = AValue ? std::move(AValue) : std::make_shared<TdxEmptyPasteSource>();
}

TdxPieceTablePasteContentConvertedToDocumentModelCommandBase::
    TdxPieceTablePasteContentConvertedToDocumentModelCommandBase(TdxPieceTable* APieceTable)
    : TdxPieceTablePasteContentCommand(APieceTable),
      FInsertOptions(APieceTable->DocumentModel()->CopyPasteOptions().InsertOptions) {}

TdxPieceTablePasteContentConvertedToDocumentModelCommandBase::
    TdxPieceTablePasteContentConvertedToDocumentModelCommandBase(TdxPieceTable* APieceTable,
                                                                 TdxRichEditInsertOptions AInsertOptions)
    : TdxPieceTablePasteContentCommand(APieceTable), FInsertOptions(AInsertOptions) {}

void TdxPieceTablePasteContentConvertedToDocumentModelCommandBase::EditCore() {
  const String sizes = GetSuppressedImageSizes();
  std::unique_ptr<TdxDocumentModel> source = CreateSourceModel(sizes);
  FPastedLastCell = nullptr;
  if (FTargetCell) {
    if (const TdxTable* table = source ? FindSingleCopiedTable(*source) : nullptr)
      FPastedLastCell = PasteTableCellsOverCells(*FTargetCell->PieceTable(), FTargetCell, *table);
    return;
  }
  int32_t position = FLogPosition;
  if (position < 0) {
    TdxSimpleSelection* selection = FullDocumentModel()->Selection();
    position = selection ? selection->End() : 0;
  }
  PasteDocument(source.get(), position, sizes);
}

void TdxPieceTablePasteContentConvertedToDocumentModelCommandBase::PasteDocument(TdxDocumentModel* ASource,
                                                                                 int32_t ALogPosition,
                                                                                 const String&) {
  if (!ASource) return;
  TdxPieceTable* target = FullPieceTable();
  int32_t position = ALogPosition;
  auto* sourceMain = static_cast<TdxPieceTable*>(ASource->MainPieceTable());
  if (FForceInsertFloatingObjectAtParagraphStart && sourceMain->Runs()->Count() == 2 &&
      dynamic_cast<TdxFloatingObjectAnchorRun*>(sourceMain->Runs()->GetItem(0))) {
    const int32_t paragraph =
        target->FindParagraphIndex(std::clamp(position, 0, target->DocumentEndLogPosition()));
    PlaceFloatingObjectAtParagraphStart(*ASource, paragraph);
    position = target->Paragraphs()->GetItem(paragraph)->LogPosition();
  }
  std::unique_ptr<TdxPieceTableInsertContentConvertedToDocumentModelCommand> command =
      CreatePasteInsertCommand(position, ASource, false, FPasteFromIE);
  command->Execute();
}

std::unique_ptr<TdxPieceTableInsertContentConvertedToDocumentModelCommand>
TdxPieceTablePasteContentConvertedToDocumentModelCommandBase::CreatePasteInsertCommand(
    int32_t ALogPosition, TdxDocumentModel* ASource, bool ASuppressFieldsUpdate, bool APasteFromIE) {
  auto command = std::make_unique<TdxPieceTableInsertContentConvertedToDocumentModelCommand>(
      FullPieceTable(), ASource, ALogPosition, FInsertOptions, false);
  command->SetSuppressFieldsUpdate(ASuppressFieldsUpdate);
  command->SetPasteFromIE(APasteFromIE);
  command->SetSuppressCopySectionProperties(ShouldSuppressSectionProperties(*ASource));
  return command;
}

bool TdxPieceTablePasteContentConvertedToDocumentModelCommandBase::ShouldSuppressSectionProperties(
    TdxDocumentModel& ASource) const {
  auto* main = static_cast<TdxPieceTable*>(ASource.MainPieceTable());
  const int32_t count = main->Paragraphs()->Count();
  if (count > 1 && main->TableCellsManager()->IsInCell(count - 2)) return true;
  if (main->Paragraphs()->Last()->Length() > 1) return true;
  return FullDocumentModel()->CopyPasteOptions().MaintainDocumentSectionSettings;
}

void TdxPieceTablePasteContentConvertedToDocumentModelCommandBase::PlaceFloatingObjectAtParagraphStart(
    TdxDocumentModel& ASource, int32_t AParagraphIndex) {
  auto* pasted = static_cast<TdxFloatingObjectAnchorRun*>(ASource.MainPieceTable()->Runs()->GetItem(0));
  TdxFloatingObjectProperties& properties = *pasted->FloatingObjectProperties();
  TdxPieceTable* target = FullPieceTable();
  const TdxParagraph& paragraph = *target->Paragraphs()->GetItem(AParagraphIndex);
  const int32_t first = paragraph.FirstRunIndex();
  const int32_t last = paragraph.LastRunIndex();
  const int32_t step = FullDocumentModel()->UnitConverter()->DocumentsToModelUnits(50);
  // Each pass moves the object past one anchor it met; an anchor can be met once only, since the
  // offset only grows.
  for (int32_t i = first; i < last && i >= 0;) {
    auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(target->Runs()->GetItem(i));
    if (!anchor) break;
    const TdxFloatingObjectProperties& existing = *anchor->FloatingObjectProperties();
    if (existing.Offset().X == properties.Offset().X && existing.Offset().Y == properties.Offset().Y &&
        existing.HorizontalPositionType() == properties.HorizontalPositionType() &&
        existing.VerticalPositionType() == properties.VerticalPositionType()) {
      properties.SetOffset(TPoint{properties.Offset().X + step, properties.Offset().Y + step});
      properties.SetZOrder(std::max(properties.ZOrder(), existing.ZOrder() + 1));
      i = first;
    } else {
      ++i;
    }
  }
}

void TdxPieceTablePasteContentConvertedToDocumentModelCommandBase::ApplySuppressedImageSizes(
    TdxDocumentModel& ASource, const String& AImageSizes) {
  if (AImageSizes.empty()) return;
  std::vector<String> tokens(1);
  for (Char c : AImageSizes) {
    if (c == u' ') continue;
    if (c == u',' || c == u';')
      tokens.emplace_back();
    else
      tokens.back() += c;
  }
  if (tokens.back().empty()) tokens.pop_back();
  const auto scale = [&](size_t AIndex) {
    int32_t value = 1;
    return platform::TryStrToInt(tokens[AIndex], value) ? value : 1;
  };
  size_t k = 0;
  for (TdxInlinePictureRun* picture :
       SuppressedPictures(*static_cast<TdxPieceTable*>(ASource.MainPieceTable()))) {
    if (k + 1 >= tokens.size()) break;
    picture->SetScaleX(static_cast<float>(scale(k)));
    picture->SetScaleY(static_cast<float>(scale(k + 1)));
    k += 2;
  }
}

String GetSuppressedImageSizesText(const TdxPieceTable& APieceTable) {
  // Whole numbers: the paste side reads each value as an integer, and a fraction ("33.5") would
  // not parse there and come back as 1.
  String result;
  for (TdxInlinePictureRun* picture : SuppressedPictures(APieceTable))
    result += platform::Format(
        u"%d,%d;", {platform::RoundToInt32(picture->ScaleX()), platform::RoundToInt32(picture->ScaleY())});
  return result;
}

// Text content

std::unique_ptr<TdxDocumentModel>
TdxPieceTablePasteTextContentConvertedToDocumentModelCommandBase::CreateSourceModel(
    const String& AImageSizes) {
  std::unique_ptr<TdxClipboardStringContent> content = GetContent();
  return CreateDocumentFromContent(content.get(), AImageSizes);
}

std::unique_ptr<TdxDocumentModel>
TdxPieceTablePasteTextContentConvertedToDocumentModelCommandBase::CreateDocumentFromContent(
    const TdxClipboardStringContent* AContent, const String& AImageSizes) {
  if (!AContent || AContent->StringContent().empty()) return nullptr;
  TdxDocumentModel* target = FullDocumentModel();
  std::unique_ptr<TdxDocumentModel> document = target->CreateNew();
  document->CopyPasteOptions() = target->CopyPasteOptions();
  document->SetIntermediateModel(true);
  if (FullPieceTable() != target->MainPieceTable()) {
    document->DocumentCapabilities()->SetHeadersFooters(TdxDocumentCapability::Disabled);
    document->DocumentCapabilities()->SetSections(TdxDocumentCapability::Disabled);
  }
  PopulateDocument(*document, *AContent, AImageSizes);
  return document;
}

void TdxPieceTablePasteTextContentConvertedToDocumentModelCommandBase::PasteContent(
    const TdxClipboardStringContent* AContent, int32_t ALogPosition, const String& AImageSizes) {
  std::unique_ptr<TdxDocumentModel> document = CreateDocumentFromContent(AContent, AImageSizes);
  PasteDocument(document.get(), ALogPosition, AImageSizes);
}

TdxTableCell* TdxPieceTablePasteTextContentConvertedToDocumentModelCommandBase::PasteContentOverCells(
    const TdxClipboardStringContent* AContent, TdxTableCell* ATopLeft, const String& AImageSizes) {
  if (ATopLeft == nullptr) return nullptr;
  std::unique_ptr<TdxDocumentModel> document = CreateDocumentFromContent(AContent, AImageSizes);
  const TdxTable* table = document ? FindSingleCopiedTable(*document) : nullptr;
  return table ? PasteTableCellsOverCells(*ATopLeft->PieceTable(), ATopLeft, *table) : nullptr;
}

// RTF

String TdxPieceTablePasteRtfTextCommand::FormatName() const { return kPasteRtfFormat; }

bool TdxPieceTablePasteRtfTextCommand::IsDataAvailable() const {
  return PasteSource()->ContainsData(kPasteRtfFormat, false);
}

std::unique_ptr<TdxClipboardStringContent> TdxPieceTablePasteRtfTextCommand::GetContent() const {
  return std::make_unique<TdxClipboardStringContent>(PasteSource()->GetDataAsText(kPasteRtfFormat, false));
}

String TdxPieceTablePasteRtfTextCommand::GetSuppressedImageSizes() const {
  return PasteSource()->GetDataAsText(kPasteImageSizesFormat, false);
}

void TdxPieceTablePasteRtfTextCommand::PopulateDocument(TdxDocumentModel& ADocument,
                                                        const TdxClipboardStringContent& AContent,
                                                        const String& AImageSizes) {
  std::vector<TdxNumberingList*> lists;
  for (int32_t i = 0; i < ADocument.NumberingLists()->Count(); ++i)
    lists.push_back(ADocument.NumberingLists()->GetItem(i));
  ADocument.DeleteDefaultNumberingList(lists);
  const TdxCopyPasteOptions& options = FullDocumentModel()->CopyPasteOptions();
  TdxPasteImporterOptions importerOptions;
  importerOptions.SuppressLastParagraphDelete = true;
  importerOptions.CopySingleCellAsText = options.PasteSingleCellAsText;
  importerOptions.LineBreakSubstitute = options.PasteLineBreakSubstitution;
  importerOptions.PasteFromIE = PasteSource()->ContainsData(kPasteSourceUrlFormat, false);
  SetPasteFromIE(importerOptions.PasteFromIE);
  std::unique_ptr<IdxPasteImporter> importer =
      TdxPasteImporterRegistry::GetImporter(kPasteRtfFormat, ADocument, importerOptions);
  // Without a reader of the format nothing can be pasted; the document stays as it was.
  if (!importer) throw EdxRichEditException(u"Unsupported document format");
  importer->SetUpdateFields(ADocument.CopyPasteOptions().UpdateFieldsOnPaste);
  // The clipboard text was decoded from the system code page; the same page gives the bytes back.
  platform::MemoryStream stream(
      platform::text::StringToBytes(platform::text::CP_ACP, AContent.StringContent()));
  importer->Import(stream);
  ApplySuppressedImageSizes(ADocument, AImageSizes);
}

// Document copy

TdxDocumentModelCopyCommand::TdxDocumentModelCopyCommand(TdxPieceTable* ASourcePieceTable,
                                                         TdxDocumentModel* ATargetModel,
                                                         const TdxDocumentModelCopyOptions* AOptions)
    : TdxPieceTableCommand(ASourcePieceTable), FTargetModel(ATargetModel), FOptions(AOptions) {
  if (!ATargetModel) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ATargetModel", nullptr);
  if (!AOptions) TdxRichEditExceptions::RaiseInvalidObjectValue(u"AOptions", nullptr);
}

std::unique_ptr<TdxCopyBookmarksOperation> TdxDocumentModelCopyCommand::CreateCopyBookmarksOperation(
    TdxDocumentModelCopyManager& ACopyManager) {
  return std::make_unique<TdxCopyBookmarksOperation>(&ACopyManager);
}

void TdxDocumentModelCopyCommand::ReplaceDefaultProperties() {
  TdxDocumentModel* source = FullDocumentModel();
  FTargetModel->DefaultCharacterProperties()->CopyFrom(source->DefaultCharacterProperties()->Info());
  FTargetModel->DefaultParagraphProperties()->CopyFrom(source->DefaultParagraphProperties()->Info());
  FTargetModel->DefaultTableCellProperties()->CopyFrom(*source->DefaultTableCellProperties());
  FTargetModel->DefaultTableProperties()->CopyFrom(*source->DefaultTableProperties());
  FTargetModel->DefaultTableRowProperties()->CopyFrom(*source->DefaultTableRowProperties());
  FTargetModel->DocumentProperties()->CopyFrom(source->DocumentProperties()->Info());
}

namespace {

void CopySameNamedStyles(const TdxStyleCollectionBase& ATarget, const TdxStyleCollectionBase& ASource) {
  for (int32_t i = 0; i < ATarget.Count(); ++i) {
    TdxStyleBase* target = ATarget.GetItem(i);
    if (TdxStyleBase* source = ASource.GetStyleByName(target->StyleName())) target->CopyProperties(*source);
  }
}

}  // namespace

void TdxDocumentModelCopyCommand::ReplaceDefaultStyles() {
  TdxDocumentModel* source = FullDocumentModel();
  CopySameNamedStyles(*FTargetModel->CharacterStyles(), *source->CharacterStyles());
  CopySameNamedStyles(*FTargetModel->ParagraphStyles(), *source->ParagraphStyles());
  CopySameNamedStyles(*FTargetModel->TableStyles(), *source->TableStyles());
  CopySameNamedStyles(*FTargetModel->TableCellStyles(), *source->TableCellStyles());
  CopySameNamedStyles(*FTargetModel->NumberingListStyles(), *source->NumberingListStyles());
}

void TdxDocumentModelCopyCommand::CopyDocumentVariables() {
  TdxDocumentVariableCollection& source = *FullDocumentModel()->Variables();
  TdxDocumentVariableCollection& target = *FTargetModel->Variables();
  for (const String& name : source.GetVariableNames()) target.Add(name, source.GetItem(name));
}

void TdxDocumentModelCopyCommand::RepairTables() {
  auto* target = static_cast<TdxPieceTable*>(FTargetModel->ActivePieceTable());
  FTargetModel->RunInUpdate([&] {
    target->Tables()->ForEach([&](TdxTable* ATable) {
      // Rows that cover fewer grid columns than the widest one are padded at their end.
      const int32_t columns = ATable->FindTotalColumnsCountInTable();
      ATable->ForEachRow([&](TdxTableRow* ARow) {
        const int32_t cells = ATable->GetTotalCellsInRowConsiderGrid(ARow);
        if (cells < columns) ARow->Properties()->SetGridAfter(ARow->GridAfter() + columns - cells);
      });
      ATable->Normalize();
      ATable->NormalizeCellColumnSpans();
      ATable->NormalizeTableCellVerticalMerging();
    });
  });
}

void TdxDocumentModelCopyCommand::EditCore() {
  // The fields of every story copied are updated as one update of the target.
  const TdxFieldResultGrowthScope growth(*FTargetModel);
  if (FOptions->DefaultPropertiesCopyOptions() == TdxDefaultPropertiesCopyOptions::Always)
    ReplaceDefaultProperties();
  ReplaceDefaultStyles();
  if (FOptions->CopyDocumentVariables()) CopyDocumentVariables();
  std::vector<TdxNumberingList*> lists;
  for (int32_t i = 0; i < FTargetModel->NumberingLists()->Count(); ++i)
    lists.push_back(FTargetModel->NumberingLists()->GetItem(i));
  FTargetModel->DeleteDefaultNumberingList(lists);

  auto* targetMain = static_cast<TdxPieceTable*>(FTargetModel->MainPieceTable());
  TdxDocumentModelCopyManager manager(FullPieceTable(), targetMain,
                                      FOptions->ParagraphNumerationCopyOptions(),
                                      FOptions->FormattingCopyOptions());
  manager.TableCopyHelper()->SetCopyFromNestedLevel(FTableCopyFromNestedLevel);
  TdxCopySectionOperation operation(&manager);
  operation.SetShouldCopyBookmarks(false);
  operation.SetSuppressFieldsUpdate(FSuppressFieldsUpdate);
  operation.SetAllowCopyWholeFieldResult(FAllowCopyWholeFieldResult);
  operation.SetRemoveLeadingPageBreak(FRemoveLeadingPageBreak);
  operation.SetUpdateFieldOperationType(FUpdateFieldOperationType);

  auto* active = static_cast<TdxPieceTable*>(FTargetModel->ActivePieceTable());
  const TdxSelectionRangeCollection& ranges = FOptions->SelectionRanges();
  std::vector<TdxDocumentModelPosition> positions;
  active->SetSuppressTableIntegrityCheck(true);
  platform::TryFinally(
      [&] {
        for (const TdxSelectionRange& range : ranges) {
          positions.push_back(manager.TargetPosition());
          operation.Execute(range.Start, range.Length, false);
        }
        RepairTables();
      },
      [&] { active->SetSuppressTableIntegrityCheck(false); });
  for (size_t i = 0; i < ranges.size(); ++i) {
    std::unique_ptr<TdxCopyBookmarksOperation> bookmarks = CreateCopyBookmarksOperation(manager);
    bookmarks->SetTargetBookmarksPosition(positions.at(i));
    bookmarks->Execute(ranges[i].Start, ranges[i].Length, false);
  }
  if (FUpdateIntervals) {
    std::vector<TdxCustomPieceTable*> pieceTables;
    targetMain->AddPieceTables(pieceTables, true);
    for (TdxCustomPieceTable* pieceTable : pieceTables)
      if (auto* full = dynamic_cast<TdxPieceTable*>(pieceTable)) full->UpdateIntervals();
  }
  // The empty paragraph the target started with goes before the fields are updated: a page
  // count or page number in the copy is taken from the content the copy keeps.
  if (FFixLastParagraph) targetMain->FixLastParagraph();
  // The deferred field updates tell every listener of the target about each change they make.
  const bool forceNotify = FTargetModel->ForceNotifyStructureChanged();
  FTargetModel->SetForceNotifyStructureChanged(true);
  platform::TryFinally([&] { operation.AfterBookmarkCopied(); },
                       [&] { FTargetModel->SetForceNotifyStructureChanged(forceNotify); });
}
