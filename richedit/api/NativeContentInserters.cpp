/*
 * Puts text, RTF or the content of another document into a piece table for the API. A shared entry
 * point opens one model update with variable calculation suppressed, does the extra work that
 * appending needs, and leaves the actual insertion to an overridden core step. The text and RTF
 * variants hand their string to the piece table or to a paste command. The document variants first
 * build a temporary source model, by importing a stream or copying a range, and then one common
 * step copies that model into the target. A small event router links the import to the target's
 * handlers while it runs.
 */
#include "richedit/api/NativeContentInserters.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/PasteCommands.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UriStreamService.h"
#include "richedit/view/CopySelectionManager.h"

namespace {

// Content a program inserts updates only the fields the documents answer themselves: a
// DOCVARIABLE field reads the stored variables, and no handler of the program is called back
// from inside the insert (it may be the very code that is inserting).
class TStoredVariablesOnly {
 public:
  // The model must have a variable collection, as the pointer is dereferenced unchecked. Pairing
  // begin and end with the object's lifetime lifts the suppression even when an insert throws.
  explicit TStoredVariablesOnly(TdxDocumentModel& AModel) : FVariables(*AModel.Variables()) {
    FVariables.BeginSuppressCalculation();
  }
  ~TStoredVariablesOnly() { FVariables.EndSuppressCalculation(); }
  TStoredVariablesOnly(const TStoredVariablesOnly&) = delete;
  TStoredVariablesOnly& operator=(const TStoredVariablesOnly&) = delete;

 private:
  TdxDocumentVariableCollection& FVariables;
};

}  // namespace

bool TdxDocumentContentInserter::InsertContent(TdxPieceTable& APieceTable, int32_t ALogPosition) {
  // Refused before the guard and the update are opened, so an inserter with empty text leaves the
  // document untouched.
  if (!CanInsertContent()) return false;
  TdxDocumentModel& model = *APieceTable.DocumentModel();
  // Declared outside the lambda, so the suppression still holds while RunInUpdate closes the
  // update.
  const TStoredVariablesOnly storedOnly(model);
  return model.RunInUpdate([&] {
    if (!FAppend) {
      if (FResetMerging) model.ResetMerging();
      return InsertContentCore(APieceTable, ALogPosition);
    }
    // A new empty last paragraph takes the content; its mark then joins the content's own last
    // paragraph, so that the content keeps the paragraphs it brought.
    APieceTable.InsertParagraph(APieceTable.DocumentEndLogPosition());
    // The position must be the document end as it was before the paragraph was added. For "abc"
    // plus its mark the end is 3: the new mark goes in at 3, the new last paragraph starts at 4,
    // and the content goes to 4.
    const bool inserted = InsertContentCore(APieceTable, ALogPosition + 1);
    // Must come before the delete below: the mark that stays is the final one, and the content's
    // own last mark, which holds the formatting to copy, is about to go.
    CopyFormatting(APieceTable);
    const int32_t lastStart = APieceTable.Paragraphs()->Last()->LogPosition();
    // Removes the mark just before the last paragraph. If "xy" plus its mark went in at 4, the
    // last paragraph starts at 7 and the mark at 6 is deleted. When nothing was inserted, this
    // takes out the paragraph added above. A start of 0 has no mark before it.
    if (lastStart > 0) APieceTable.DeleteContent(lastStart - 1, 1, false);
    return inserted;
  });
}

void TdxDocumentContentInserter::CopyFormatting(TdxPieceTable& APieceTable) {
  TdxRunCollection& runs = *APieceTable.Runs();
  const int32_t last = runs.Count() - 1;
  if (last > 0) {
    auto* mark = dynamic_cast<TdxTextRunBase*>(runs.GetItem(last));
    auto* before = dynamic_cast<TdxTextRunBase*>(runs.GetItem(last - 1));
    // Both runs must be text runs; otherwise the final mark keeps its formatting.
    if (mark != nullptr && before != nullptr) {
      // Direct properties and the style index are held separately, so both have to be copied for
      // the mark to match.
      mark->CharacterProperties()->CopyFrom(*before->CharacterProperties());
      mark->SetCharacterStyleIndex(before->CharacterStyleIndex());
    }
  }
  TdxParagraphCollection& paragraphs = *APieceTable.Paragraphs();
  const int32_t lastParagraph = paragraphs.Count() - 1;
  if (lastParagraph > 0) {
    TdxParagraph* paragraph = paragraphs.GetItem(lastParagraph);
    TdxParagraph* before = paragraphs.GetItem(lastParagraph - 1);
    paragraph->ParagraphProperties()->CopyFrom(*before->ParagraphProperties());
    paragraph->SetParagraphStyleIndex(before->ParagraphStyleIndex());
  }
}

bool TdxDocumentTextContentInserter::InsertContentCore(TdxPieceTable& APieceTable, int32_t ALogPosition) {
  APieceTable.InsertPlainText(ALogPosition, FText);
  return true;
}

bool TdxDocumentSingleLineTextContentInserter::InsertContentCore(TdxPieceTable& APieceTable,
                                                                 int32_t ALogPosition) {
  APieceTable.InsertText(ALogPosition, FText);
  return true;
}

bool TdxDocumentRtfTextContentInserter::InsertContentCore(TdxPieceTable& APieceTable, int32_t ALogPosition) {
  TdxPieceTablePasteRtfTextCommand command(&APieceTable, FInsertOptions);
  // The paste reads its string through the system code page; escaped first, the RTF is seven-bit
  // and keeps every letter under any code page.
  const std::vector<uint8_t> bytes = RtfStringToBytes(FText);
  // Widens each byte to one character. This loses nothing, because the escaped RTF holds only
  // seven-bit values.
  const TdxClipboardStringContent content(String(bytes.begin(), bytes.end()));
  command.PasteContent(&content, ALogPosition, String());
  return true;
}

bool TdxDocumentModelContentInserter::InsertContentCore(TdxPieceTable& APieceTable, int32_t ALogPosition) {
  std::unique_ptr<TdxDocumentModel> source = CreateSourceModel(*APieceTable.DocumentModel());
  // A null source means there is nothing to copy, which the caller gets as false.
  if (!source) return false;
  source->SetIntermediateModel(true);
  // The command gets a bare pointer, so the source model stays owned here until Execute has
  // returned.
  TdxPieceTableInsertContentConvertedToDocumentModelCommand command(&APieceTable, source.get(), ALogPosition,
                                                                    FInsertOptions, false);
  command.SetCopyLastParagraph(GetCopyLastParagraph());
  command.Execute();
  return true;
}

std::unique_ptr<TdxDocumentModel> TdxDocumentStreamContentInserter::CreateSourceModel(
    TdxDocumentModel& ATargetModel) {
  std::unique_ptr<TdxDocumentModel> source = ATargetModel.CreateNew();
  source->SetIntermediateModel(true);
  AddDocumentFormatServices(*source);
  // Linked pictures resolve as they do in the target.
  const std::shared_ptr<IdxUriStreamService> uriService = ATargetModel.GetService<IdxUriStreamService>();
  // The source's own service is replaced only if the target has one to lend; otherwise it stays in
  // place.
  if (uriService) {
    source->RemoveService<IdxUriStreamService>();
    source->AddService<IdxUriStreamService>(uriService);
  }
  platform::TryFinally(
      [&] {
        // Lives only inside this lambda, so it has unsubscribed before the cleanup step runs and
        // before the source is returned.
        TdxDocumentStreamContentInserterEventRouter router(ATargetModel, *source);
        const std::shared_ptr<IdxDocumentImportManagerService> manager =
            GetImportManagerService(ATargetModel);
        if (!manager) TdxRichEditExceptions::RaiseInternalError();
        TdxDocumentImportHelper helper(source.get());
        helper.Import(FStream, FFormat, std::nullopt, manager.get(), FSourceUri);
      },
      [&] {
        // Runs when the import throws as well, so the borrowed service does not stay registered in
        // the source model.
        if (uriService) source->RemoveService<IdxUriStreamService>();
      });
  return source;
}

std::unique_ptr<TdxDocumentModel> TdxDocumentRangeContentInserter::CreateSourceModel(TdxDocumentModel&) {
  const auto* start = dynamic_cast<const TdxNativeDocumentPosition*>(FSourceRange->Start().get());
  // Only a native position that still has its document can be copied from; otherwise there is no
  // source.
  if (start == nullptr || start->Document() == nullptr) return nullptr;
  TdxNativeSubDocument& document = *start->Document();
  document.CheckDocumentRange(*FSourceRange);
  TdxPieceTable& pieceTable = *document.PieceTable();
  const int32_t from = document.NormalizeLogPosition(FSourceRange->NormalizedStart()->ToInt());
  // The end is exclusive and may lie one past the document end position, which takes in the final
  // paragraph mark. With the document end at 10, a range from 8 to 12 is cut to 11 and gives 3
  // positions.
  const int32_t to =
      std::min(FSourceRange->NormalizedEnd()->ToInt(), pieceTable.DocumentEndLogPosition() + 1);
  // Tested again after normalizing and clamping, since a range with a length of its own can become
  // empty there.
  if (FSourceRange->Length() == 0 || to - from <= 0) return nullptr;
  TdxSelectionRangeCollection ranges{TdxSelectionRange{from, to - from}};
  // The copy asks the source's handlers through the source: those stay quiet as well.
  const TStoredVariablesOnly storedOnly(*document.DocumentModel());
  TdxCopySelectionManager manager(nullptr);
  return manager.CreateDocumentModel(TdxParagraphNumerationCopyOptions::CopyIfWholeSelected,
                                     InsertOptions() == TdxRichEditInsertOptions::MatchDestinationFormatting
                                         ? TdxFormattingCopyOptions::UseDestinationStyles
                                         : TdxFormattingCopyOptions::KeepSourceFormatting,
                                     &pieceTable, ranges, false, nullptr);
}

TdxDocumentStreamContentInserterEventRouter::TdxDocumentStreamContentInserterEventRouter(
    TdxDocumentModel& ATarget, TdxDocumentModel& ASource)
    : FTarget(ATarget), FSource(ASource) {
  // The handler captures this object, so the subscription must not outlast it; the token is what
  // the destructor needs to end it.
  FToken = TdxDocumentFormatSettings::Of(FSource).BeforeImport.Subscribe(
      [this](const TdxBeforeImportEventArgs& E) { RaiseBeforeImport(FTarget, E.DocumentFormat, E.Options); });
}

TdxDocumentStreamContentInserterEventRouter::~TdxDocumentStreamContentInserterEventRouter() {
  // Reaches through the source model again, so that model must outlive the router.
  TdxDocumentFormatSettings::Of(FSource).BeforeImport.Unsubscribe(FToken);
}
