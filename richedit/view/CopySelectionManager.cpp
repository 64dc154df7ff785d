/*
 * Copies selected ranges into a private document and renders that copy as RTF, plain text, HTML,
 * OpenXML or a list of picture scales. CreateDocumentModel is the shared first step: it checks the
 * ranges, trims cut fields when asked, and runs the copy command with the manager's public fields,
 * which must therefore be set beforehand. CopyDocumentRange drives the clipboard sequence and
 * changes DefaultPropertiesCopyOptions for its duration, so the renderings it asks for depend on
 * that shared state. Failed RTF, text and HTML come back as empty strings and are left out, while
 * failures in the OpenXML and scales methods reach the caller.
 */
#include "richedit/view/CopySelectionManager.h"

#include <algorithm>
#include <exception>

#include "platform/core/Exceptions.h"
#include "platform/core/TryFinally.h"
#include "platform/text/CodePages.h"
#include "platform/ui/Clipboard.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/ImportExportOptions.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/FieldsOperation.h"
#include "richedit/model/editing/PasteCommands.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

const String kCopyRtfFormat = u"Rich Text Format";
const String kCopyRtfWithoutObjectsFormat = u"Rich Text Format Without Objects";
const String kCopyUnicodeTextFormat = u"UnicodeText";
const String kCopySuppressStoreImageSizeFormat = u"SuppressStoreImageSize";
const String kCopyHtmlFormat = u"HTML Format";
const String kCopyBitmapFormat = u"Bitmap";

// The copy's facade for its content in every format; none when the formats are not set up.
TdxInternalAPI& CopyInternalAPI(TdxDocumentModel& ADocumentModel) {
  // The RTF, text and HTML methods call this inside their try blocks, so the exception turns into
  // an empty string there; GetOpenXmlBytes lets it out.
  TdxInternalAPI* api = TdxInternalAPI::Of(ADocumentModel);
  if (api == nullptr) throw platform::InvalidOperationException(u"The document formats are not set up");
  return *api;
}

// While a copy is made and exported, the source document raises the copy's export and
// document-variable events as its own, so that the program sees what its copies do; the
// forwarding ends with this object, on every way out.
class TCopyEventForwarding {
 public:
  // The handlers hold ASource by reference and this object holds ACopy by reference, so both
  // documents must outlive it. AExportEvents is false while the copy is being filled and for the
  // HTML page, and then the document-variable event is the one event forwarded.
  TCopyEventForwarding(TdxDocumentModel& ACopy, TdxDocumentModel& ASource, bool AExportEvents)
      : FCopy(ACopy), FExportEvents(AExportEvents) {
    FVariableToken = ACopy.Variables()->CalculateDocumentVariable.Subscribe(
        [&ASource](TdxCalculateDocumentVariableEventArgs& E) { ASource.RaiseCalculateDocumentVariable(E); });
    if (!AExportEvents) return;
    TdxDocumentFormatSettings& settings = TdxDocumentFormatSettings::Of(ACopy);
    FBeforeToken = settings.BeforeExport.Subscribe(
        [&ASource](const TdxBeforeExportEventArgs& E) { RaiseBeforeExport(ASource, E.Format, E.Options); });
    FAfterToken = settings.AfterExport.Subscribe([&ASource] { RaiseAfterExport(ASource); });
  }
  // Runs while the copy still exists, because each caller declares the guard after the pointer
  // that owns the copy. In CreateDocumentModel the pointer moves into the return value first, but
  // FCopy refers to the model itself, which stays where it is.
  ~TCopyEventForwarding() {
    FCopy.Variables()->CalculateDocumentVariable.Unsubscribe(FVariableToken);
    // Tests the same flag as the constructor, so the two export tokens are given back only if they
    // were really obtained.
    if (!FExportEvents) return;
    TdxDocumentFormatSettings& settings = TdxDocumentFormatSettings::Of(FCopy);
    settings.BeforeExport.Unsubscribe(FBeforeToken);
    settings.AfterExport.Unsubscribe(FAfterToken);
  }
  // A second object with the same tokens would unsubscribe them twice, and the first to go would
  // end the forwarding early.
  TCopyEventForwarding(const TCopyEventForwarding&) = delete;
  TCopyEventForwarding& operator=(const TCopyEventForwarding&) = delete;

 private:
  TdxDocumentModel& FCopy;
  bool FExportEvents;
  platform::MulticastEvent<TdxCalculateDocumentVariableEventArgs&>::Token FVariableToken = 0;
  platform::MulticastEvent<const TdxBeforeExportEventArgs&>::Token FBeforeToken = 0;
  platform::MulticastEvent<>::Token FAfterToken = 0;
};

// Called after CreateDocumentModel has succeeded, which has already refused a piece table without
// a document, so the dereference needs no check of its own.
TdxDocumentModel& CopySourceModel(TdxPieceTable* APieceTable) {
  return static_cast<TdxDocumentModel&>(*APieceTable->DocumentModel());
}

}  // namespace

std::unique_ptr<TdxDocumentModel> TdxCopySelectionManager::CreateDocumentModel(
    TdxParagraphNumerationCopyOptions AParagraphNumeration, TdxFormattingCopyOptions AFormatting,
    TdxPieceTable* ASourcePieceTable, const TdxSelectionRangeCollection& ASelectionRanges,
    bool ASuppressFieldsUpdate, const TdxRichEditTextFragmentOptions* AGetTextOptions) {
  if (ASourcePieceTable == nullptr || ASourcePieceTable->DocumentModel() == nullptr)
    TdxRichEditExceptions::ThrowArgumentException(u"ASourcePieceTable", String(u"nil"));
  // A range may reach one position past documentEnd, so that the last position can itself be
  // selected: with documentEnd 10, start 8 and length 3 pass (11 against 11), and length 4 raises
  // the error. The sum is made in 64 bits because a large start plus a large length would overflow
  // 32.
  const int32_t documentEnd = ASourcePieceTable->DocumentEndLogPosition();
  for (const TdxSelectionRange& range : ASelectionRanges)
    if (range.Start < 0 || range.Length < 0 ||
        static_cast<int64_t>(range.Start) + range.Length > documentEnd + 1)
      TdxRichEditExceptions::ThrowArgumentException(u"ASelectionRanges", range.Start);
  auto& source = static_cast<TdxDocumentModel&>(*ASourcePieceTable->DocumentModel());
  std::unique_ptr<TdxDocumentModel> target = source.CreateNew();
  // Without options the defaults apply: the ranges are used as given, list numbers are not
  // recorded, and AllowCopyWholeFieldResult keeps the caller's value.
  const TdxRichEditTextFragmentOptions options =
      AGetTextOptions ? *AGetTextOptions : TdxRichEditTextFragmentOptions();
  // Must come before the command is set up: TrimPartialFieldRanges also turns
  // AllowCopyWholeFieldResult off, and the command reads that field further down.
  TdxSelectionRangeCollection ranges = options.AllowExtendingDocumentRange
                                           ? ASelectionRanges
                                           : TrimPartialFieldRanges(*ASourcePieceTable, ASelectionRanges);
  // The copied list items keep the numbers they show here: the copy records them as it makes
  // each paragraph, and its writers read them instead of counting anew.
  if (options.PreserveOriginalNumbering)
    static_cast<TdxPieceTable*>(target->MainPieceTable())
        ->SetPreCalculatedNumberingListTexts(std::make_unique<TdxPreCalculatedNumberingListTexts>());
  // Set before the command runs, so that the copy follows the source's setting while its fields
  // are being pasted.
  target->FieldOptions()->SetUpdateFieldsOnPaste(source.FieldOptions()->UpdateFieldsOnPaste());
  // Covers Execute and EndUpdate alike, so a document variable calculated in either one is still
  // answered by the source's handlers.
  const TCopyEventForwarding forwarding(*target, source, false);
  // Paired with the EndUpdate in the second lambda, which also runs when Execute throws, so the
  // batch is never left open.
  target->BeginUpdate();
  platform::TryFinally(
      [&] {
        // The options take the address of the local ranges, not of the caller's collection, so the
        // ranges must stay in place until Execute returns.
        TdxDocumentModelCopyOptions copyOptions(&ranges);
        copyOptions.SetParagraphNumerationCopyOptions(AParagraphNumeration);
        copyOptions.SetFormattingCopyOptions(AFormatting);
        copyOptions.SetDefaultPropertiesCopyOptions(DefaultPropertiesCopyOptions);
        const std::unique_ptr<TdxDocumentModelCopyCommand> command =
            source.CreateDocumentModelCopyCommand(ASourcePieceTable, target.get(), &copyOptions);
        // These are the manager's public fields, read anew on each call: a value left over from an
        // earlier copy takes effect here too.
        command->SetFixLastParagraph(FixLastParagraph);
        command->SetAllowCopyWholeFieldResult(AllowCopyWholeFieldResult);
        command->SetSuppressFieldsUpdate(ASuppressFieldsUpdate);
        command->Execute();
      },
      [&] { target->EndUpdate(); });
  return target;
}

String TdxCopySelectionManager::GetRtfText(TdxPieceTable* APieceTable,
                                           const TdxSelectionRangeCollection& ASelectionRanges,
                                           IdxExporterOptions* AOptions, bool AForceRaiseBeforeExport,
                                           bool AForceRaiseAfterExport) {
  try {
    // The text's last paragraph mark stays with its document: a copy that reaches it ends before
    // it (the reader keeps a copied range's last mark for a paste, so pasting the whole text back
    // would add an empty paragraph).
    TdxSelectionRangeCollection ranges = ASelectionRanges;
    const auto& paragraphs = *APieceTable->Paragraphs();
    // The log position of the last paragraph's own mark, the point at which the ranges are cut off
    // below.
    const int32_t finalMark = paragraphs.GetItem(paragraphs.Count() - 1)->EndLogPosition();
    for (TdxSelectionRange& range : ranges) {
      // From and to are the range's lower and upper ends, whichever way it runs. With the final
      // mark at 20, a range of start 5 and length 16 ends at 21, is clipped to 20 and becomes
      // length 15; a range holding just the mark becomes empty.
      const int32_t from = std::min(range.From(), range.End());
      const int32_t to = std::min(std::max(range.From(), range.End()), finalMark);
      // A range that begins beyond the mark stays as it is, since clipping would put its end
      // before its start.
      if (to < from) continue;
      range.Start = range.Length >= 0 ? from : to;
      range.Length = range.Length >= 0 ? to - from : from - to;
    }
    // Takes the clipped ranges, as does the paragraph test below; mixing them with the original
    // ones would make the copy and the exporter disagree about where the text ends.
    std::unique_ptr<TdxDocumentModel> copy = CreateDocumentModel(
        TdxParagraphNumerationCopyOptions::CopyIfWholeSelected,
        TdxFormattingCopyOptions::UseDestinationStyles, APieceTable, ranges, true, nullptr);
    const TCopyEventForwarding forwarding(*copy, CopySourceModel(APieceTable), true);
    // The paragraph test looks at the source table, not at the copy. If the last paragraph spans
    // 12 to 20 and the clipped range ends at 20, that is neither its start nor one past its end,
    // so the test is false and the exporter is passed true.
    return CopyInternalAPI(*copy).GetDocumentRtfContent(
        AOptions, !IsLastParagraphRunSelected(*APieceTable, ranges), KeepFieldCodeViewState,
        AForceRaiseBeforeExport, AForceRaiseAfterExport);
  } catch (const std::exception&) {
    // A copy that cannot be written as RTF still lets its plain text through.
    return String();
  }
}

String TdxCopySelectionManager::GetPlainText(TdxPieceTable* APieceTable,
                                             const TdxSelectionRangeCollection& ASelection,
                                             IdxExporterOptions* AOptions,
                                             const TdxRichEditTextFragmentOptions* AGetTextOptions) {
  try {
    std::unique_ptr<TdxDocumentModel> copy = CreateDocumentModel(
        TdxParagraphNumerationCopyOptions::CopyAlways, TdxFormattingCopyOptions::UseDestinationStyles,
        APieceTable, ASelection, true, AGetTextOptions);
    // Exporter options from the caller win: the grid is set up here only when there are none.
    if (AOptions == nullptr && AGetTextOptions != nullptr && AGetTextOptions->SeparateTableCells) {
      // The copy is private: its predefined options are where the writer takes the grid from,
      // and the program still hears of the export and may adjust the rest.
      TdxPredefinedFormatOptions<IdxExporterOptions>& predefined =
          TdxDocumentFormatSettings::Of(*copy).DocumentExportOptions();
      // The cast gives null both when no plain-text options are registered and when those
      // registered are of another type; either way new ones are put in their place.
      auto* plain = dynamic_cast<TdxPlainTextDocumentExporterOptions*>(
          predefined.GetOptions(TdxRichEditDocumentFormat::PlainText));
      if (plain == nullptr) {
        auto own = std::make_unique<TdxPlainTextDocumentExporterOptions>();
        // The pointer is taken before the move, as own is empty afterwards; the registered set
        // then owns the object that plain still points to.
        plain = own.get();
        predefined.SetOptions(TdxRichEditDocumentFormat::PlainText, std::move(own));
      }
      plain->SetSeparateTableCells(true);
    }
    const TCopyEventForwarding forwarding(*copy, CopySourceModel(APieceTable), true);
    return CopyInternalAPI(*copy).GetDocumentPlainTextContent(AOptions);
  } catch (const std::exception&) {
    return String();
  }
}

std::vector<uint8_t> TdxCopySelectionManager::GetOpenXmlBytes(TdxPieceTable* APieceTable,
                                                              const TdxSelectionRangeCollection& ASelection,
                                                              IdxExporterOptions* AOptions) {
  // Passes false for ASuppressFieldsUpdate, unlike the RTF, text and HTML copies, and has no try
  // block, so an empty result is not used here to signal an error.
  std::unique_ptr<TdxDocumentModel> copy = CreateDocumentModel(TdxParagraphNumerationCopyOptions::CopyAlways,
                                                               TdxFormattingCopyOptions::UseDestinationStyles,
                                                               APieceTable, ASelection, false, nullptr);
  const TCopyEventForwarding forwarding(*copy, CopySourceModel(APieceTable), true);
  return CopyInternalAPI(*copy).GetDocumentOpenXmlContent(AOptions);
}

String TdxCopySelectionManager::GetSuppressStoreImageSizeCollection(
    TdxPieceTable* APieceTable, const TdxSelectionRangeCollection& ASelection) {
  // The scales are read from the copy's pictures, so they follow the selection's order and leave
  // out pictures outside it. An exception here passes through CopyDocumentRange, after its
  // clean-up steps have run.
  std::unique_ptr<TdxDocumentModel> copy = CreateDocumentModel(
      TdxParagraphNumerationCopyOptions::CopyIfWholeSelected, TdxFormattingCopyOptions::UseDestinationStyles,
      APieceTable, ASelection, false, nullptr);
  return GetSuppressedImageSizesText(*static_cast<TdxPieceTable*>(copy->ActivePieceTable()));
}

String TdxCopySelectionManager::GetHtmlText(TdxPieceTable* APieceTable,
                                            const TdxSelectionRangeCollection& ASelection) {
  try {
    std::unique_ptr<TdxDocumentModel> copy = CreateDocumentModel(
        TdxParagraphNumerationCopyOptions::CopyIfWholeSelected,
        TdxFormattingCopyOptions::UseDestinationStyles, APieceTable, ASelection, true, nullptr);
    // The page is one more rendering of the copy's RTF: the program hears of that export only.
    const TCopyEventForwarding forwarding(*copy, CopySourceModel(APieceTable), false);
    // The page stands alone on the clipboard: its pictures go inside it, not into files beside a
    // page that has no folder, and its formatting sits on the elements, which every reader takes.
    TdxHtmlDocumentExporterOptions options;
    options.SetEmbedImages(true);
    options.SetCssPropertiesExportType(TdxCssPropertiesExportType::Inline);
    return CopyInternalAPI(*copy).GetDocumentHtmlContent(&options);
  } catch (const std::exception&) {
    return String();
  }
}

void TdxCopySelectionManager::WriteSelectedPicture(TdxPieceTable* APieceTable,
                                                   const TdxSelectionRangeCollection& ASelection) {
  // A picture fills a single position, so anything but one range of length 1 is turned away at
  // once. A single selected letter gets past this test and is stopped by the cast to a picture run
  // below.
  if (ASelection.size() != 1 || ASelection.front().Length != 1) return;
  try {
    const std::unique_ptr<TdxRunInfo> info = APieceTable->FindRunInfo(ASelection.front().Start, 1);
    const auto* picture =
        dynamic_cast<const TdxInlinePictureRun*>(APieceTable->Runs()->GetItem(info->Start().RunIndex()));
    if (picture == nullptr || picture->Image() == nullptr) return;
    // The image is converted to PNG whatever format it is held in; an empty result puts no picture
    // on the clipboard.
    const std::vector<uint8_t> png = picture->Image()->GetImageBytesSafe(TdxOfficeImageFormat::Png);
    if (!png.empty())
      TdxDataObjectFormats::Clipboard().SetData(TdxDataObjectFormats::MimeType(kCopyBitmapFormat), png);
  } catch (const std::exception&) {
    // A picture that cannot be converted still leaves its document on the clipboard.
  }
}

bool TdxCopySelectionManager::CopyDocumentRange(TdxPieceTable* APieceTable,
                                                const TdxSelectionRangeCollection& ASelection,
                                                bool ATableCells) {
  // Just the first range decides whether the selection counts as empty. Returning before the data
  // object is opened is what leaves the clipboard as it was.
  if (APieceTable == nullptr || ASelection.empty() || ASelection.front().Length <= 0) return false;
  // Restored by the outer clean-up step even if an export throws; otherwise later calls on this
  // manager would go on copying default properties.
  const TdxDefaultPropertiesCopyOptions saved = DefaultPropertiesCopyOptions;
  TdxDataObject dataObject;
  bool written = false;
  platform::TryFinally(
      [&] {
        // Stands outside the inner TryFinally, so Close runs only for a data object that was
        // really opened.
        dataObject.Open();
        platform::TryFinally(
            [&] {
              // Each copy made below goes through CreateDocumentModel and picks this up, so RTF,
              // text, page and scales come from copies made with the same setting.
              DefaultPropertiesCopyOptions = TdxDefaultPropertiesCopyOptions::Always;
              TdxRtfDocumentExporterOptions rtfOptions;
              rtfOptions.SetExportFinalParagraphMark(TdxExportFinalParagraphMark::Never);
              const String rtf =
                  GetRtfText(APieceTable, ASelection, &rtfOptions, /*AForceRaiseBeforeExport=*/true,
                             /*AForceRaiseAfterExport=*/true);
              if (!rtf.empty()) {
                // Both RTF formats receive the same bytes, so a reader finds the same content
                // under either name.
                const std::vector<uint8_t> bytes = platform::text::StringToBytes(platform::text::CP_ACP, rtf);
                dataObject.SetData(kCopyRtfFormat, bytes);
                dataObject.SetData(kCopyRtfWithoutObjectsFormat, bytes);
                written = true;
              }
              TdxRichEditTextFragmentOptions textOptions;
              textOptions.SeparateTableCells = true;
              const String text = GetPlainText(APieceTable, ASelection, nullptr, &textOptions);
              // SetData stands to the left of the || on purpose: with written first, a successful
              // RTF would short-circuit the expression and the plain text would never be stored.
              if (!text.empty()) written = dataObject.SetData(kCopyUnicodeTextFormat, text) || written;
              // Other programs that read no RTF take the formatting from the page.
              if (written) {
                // Page, picture and cell mark merely accompany the RTF or text, so they are
                // skipped when neither was written.
                const String html = GetHtmlText(APieceTable, ASelection);
                if (!html.empty()) dataObject.SetData(kCopyHtmlFormat, html);
                WriteSelectedPicture(APieceTable, ASelection);
                // The RTF and the page of a block of cells are a table like any other: only
                // this mark tells a paste at a caret in a cell to put them over the cells.
                if (ATableCells)
                  TdxDataObjectFormats::Clipboard().SetData(
                      TdxDataObjectFormats::MimeType(TdxDataObjectFormats::TableCellsFormat), {'1'});
              }
              // Runs whether or not RTF or text was written, but leaves written alone, so scales
              // by themselves never make the copy count as done.
              const String sizes = GetSuppressStoreImageSizeCollection(APieceTable, ASelection);
              // The clipboard writer keeps the three common formats only; the picture scales are
              // our own format, which the paste side reads from the clipboard under its name.
              if (!sizes.empty()) {
                const std::vector<uint8_t> bytes =
                    platform::text::StringToBytes(platform::text::CP_ACP, sizes);
                TdxDataObjectFormats::Clipboard().SetData(
                    TdxDataObjectFormats::MimeType(kCopySuppressStoreImageSizeFormat), bytes);
              }
            },
            [&] { dataObject.Close(); });
      },
      [&] { DefaultPropertiesCopyOptions = saved; });
  // Asked after the data object is closed. Both parts are needed, since a cut deletes the
  // selection on true: content must have been produced and the clipboard must have taken it.
  return written && TdxDataObjectFormats::Clipboard().LastPublished();
}

bool TdxCopySelectionManager::IsLastParagraphRunSelected(const TdxPieceTable& APieceTable,
                                                         const TdxSelectionRangeCollection& ARanges) {
  // Searches from the back, so empty ranges at the end of the collection do not hide the last one
  // with content; if all are empty the answer is false.
  auto last = std::find_if(ARanges.rbegin(), ARanges.rend(),
                           [](const TdxSelectionRange& ARange) { return ARange.Length != 0; });
  if (last == ARanges.rend()) return false;
  const int32_t position = std::max(last->End(), last->From());
  const auto& paragraphs = *APieceTable.Paragraphs();
  const auto* lastParagraph = paragraphs.GetItem(paragraphs.Count() - 1);
  // Must precede the paragraph lookup, because a position beyond the last paragraph belongs to
  // none.
  if (position > lastParagraph->EndLogPosition()) return true;
  // With paragraphs at 0 to 9 and 10 to 19, a range ending at 10 lies at the second one's start
  // and gives true, one ending at 9 gives false, and one ending at 20 was already answered above.
  const auto* paragraph = paragraphs.GetItem(APieceTable.FindParagraphIndex(position));
  return position == paragraph->LogPosition() || position == paragraph->EndLogPosition() + 1;
}

TdxSelectionRangeCollection TdxCopySelectionManager::TrimPartialFieldRanges(
    const TdxPieceTable& APieceTable, const TdxSelectionRangeCollection& ARanges) {
  // This write to the manager is why the method is not static; the value stays false after the
  // call.
  AllowCopyWholeFieldResult = false;
  TdxSelectionRangeCollection result;
  // Drops empty and reversed spans, so the code below can pass bounds without checking them, for
  // instance when a range stops before the field's result begins.
  const auto add = [&result](int32_t AFrom, int32_t ATo) {
    if (ATo > AFrom) result.push_back({AFrom, ATo - AFrom});
  };
  // A field counts as cut when the range takes neither code text alone, nor result text alone, nor
  // the whole field. A selection wholly inside a field's code is therefore kept as it is.
  const auto partial = [](const TdxRunInfo& AInfo, const TdxField& AField) {
    return !TdxFieldsOperation::IsFieldCodeTextAffectedOnly(AInfo, AField) &&
           !TdxFieldsOperation::IsFieldResultTextAffectedOnly(AInfo, AField) &&
           !TdxFieldsOperation::IsEntireFieldAffected(AInfo, AField);
  };
  for (const TdxSelectionRange& range : ARanges) {
    if (range.Length <= 0) continue;
    const std::unique_ptr<TdxRunInfo> info = APieceTable.FindRunInfo(range.From(), range.Length);
    const TdxField* firstField = APieceTable.FindFieldByRunIndex(info->Start().RunIndex());
    const TdxField* lastField = APieceTable.FindFieldByRunIndex(info->End().RunIndex());
    int32_t start = range.From();
    // The range begins inside a field. With code from 10, result from 20 and the result's end run
    // at 30, a range from 15 to 40 gives 20 to 30 here; start then moves to 31, past that end run,
    // and the last add gives 31 to 40.
    if (firstField != nullptr && partial(*info, *firstField)) {
      const int32_t resultStart = APieceTable.GetRunLogPosition(firstField->Result().Start());
      const int32_t resultEnd = APieceTable.GetRunLogPosition(firstField->Result().End());
      const int32_t to = std::min(range.End(), resultEnd);
      add(std::max(range.From(), resultStart), to);
      start = to + 1;
    }
    // The range ends inside a field. For the same field, a range from 5 to 25 gives 5 to 10, the
    // text before the code, and then 20 to 25 from the result.
    if (lastField != nullptr && partial(*info, *lastField)) {
      const int32_t codeStart = APieceTable.GetRunLogPosition(lastField->Code().Start());
      // When one field is cut at both ends, the first block has already added its result: a range
      // from 15 to 25 leaves start at 26, which is not below 10, so nothing is added twice.
      if (start < codeStart) {
        add(start, codeStart);
        const int32_t resultStart = APieceTable.GetRunLogPosition(lastField->Result().Start());
        if (resultStart < range.End()) add(resultStart, range.End());
      }
      // Skips the closing add, which would bring back the code just left out.
      continue;
    }
    add(start, range.End());
  }
  // One range may come out as several or as none, so the result need not match the input in
  // number.
  return result;
}
