// What an API sub-document does with content besides formatting it: inserting, deleting,
// replacing and copying it out.

#include <algorithm>
#include <optional>

#include "richedit/api/NativeContentInserters.h"
#include "richedit/api/NativeSearchResults.h"
#include "richedit/api/NativeSubDocument.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/FormatByContent.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/CopySelectionManager.h"

namespace {

// The range as a selection of the piece table: its normalized start clamped into the text, up to
// its normalized end but at most one past the final paragraph mark. None for an empty range.
std::optional<TdxSelectionRange> SelectionOf(const TdxNativeSubDocument& ADocument,
                                             const IdxRichEditDocumentRange& ARange) {
  // This goes by the range's own length, before any clamping; the three copy-out methods turn an
  // empty optional into an empty result without creating a copy manager.
  if (ARange.Length() == 0) return std::nullopt;
  // With the final paragraph mark at 10, a range 3 to 50 gives from 3 and to 11, so 8 positions
  // with the mark as the last of them. A range 11 to 12 has its start pulled back to 10 and still
  // selects the mark alone.
  const int32_t from = ADocument.NormalizeLogPosition(ARange.NormalizedStart()->ToInt());
  const int32_t to =
      std::min(ARange.NormalizedEnd()->ToInt(), ADocument.PieceTable()->DocumentEndLogPosition() + 1);
  // Positions are not clamped when created, so a range can lie wholly in front of the text: for -5
  // to -2 the start becomes 0 while the end stays -2, and the difference is negative.
  if (to - from <= 0) return std::nullopt;
  return TdxSelectionRange{from, to - from};
}

// Copies of a range keep the last paragraph's formatting, whole field results and the
// document's default formatting.
TdxCopySelectionManager CreateCopyManager() {
  // A fresh manager is configured for each call, so plain text, RTF and DOCX copies of the same
  // range start from the same settings and none inherits state from an earlier copy.
  TdxCopySelectionManager manager(nullptr);
  manager.FixLastParagraph = true;
  manager.AllowCopyWholeFieldResult = true;
  manager.DefaultPropertiesCopyOptions = TdxDefaultPropertiesCopyOptions::Always;
  return manager;
}

}  // namespace

// All the insert and append forms end here. The inserter supplies the content, while this method
// checks the target, picks the insertion point and works out the resulting range from how far the
// anchored position travelled, so it needs no count from the inserter.
TdxDocumentRangePtr TdxNativeSubDocument::InsertContentCore(const IdxRichEditDocumentPosition& APos,
                                                            TdxDocumentContentInserter& AInserter) {
  CheckValid();
  const TdxNativeDocumentPosition& position = CheckDocumentPosition(APos);
  // Kept as a plain number because the position object itself moves during the insertion;
  // afterwards this is the only record of where the content began. The reference into APos must
  // stay valid until the method returns.
  const int32_t start = NormalizeLogPosition(position.GetLogPosition());
  if (AInserter.InsertContent(*PieceTable(), start)) {
    // The position is anchored: content put in at it or before it moved it on.
    const int32_t end = NormalizeLogPosition(position.GetLogPosition());
    // The length is measured by the anchor and only the start is shifted for an append. Inserting
    // 5 characters at 10 moves the position to 15: the answer is 10 to 15 normally and 11 to 16
    // for an appending inserter. Clamping both ends matters for a position behind the final mark:
    // at 11 with the mark at 10, start is 10, the position moves to 16, the mark to 15, and the
    // length is still 5.
    const int32_t resultStart = AInserter.Append() ? start + 1 : start;
    if (end - start > 0) return CreateRange(resultStart, end - start);
    return CreateZeroLengthRange(resultStart);
  }
  // The inserter reported that it put nothing in, so the empty range sits at the clamped insertion
  // point, without the one-position shift an append would get.
  return CreateZeroLengthRange(start);
}

TdxDocumentRangePtr TdxNativeSubDocument::InsertText(const IdxRichEditDocumentPosition& APos,
                                                     const String& AText) {
  TdxDocumentTextContentInserter inserter(AText);
  return InsertContentCore(APos, inserter);
}

TdxDocumentRangePtr TdxNativeSubDocument::AppendText(const String& AText) {
  // Typing after an appended text starts a run of its own.
  TdxDocumentTextContentInserter inserter(AText, true);
  // EndPosition returns a temporary shared pointer. It lives until the end of this full
  // expression, so the position stays anchored while InsertContentCore measures the insertion with
  // it. The same holds for the other append forms.
  return InsertContentCore(*EndPosition(), inserter);
}

TdxDocumentRangePtr TdxNativeSubDocument::InsertSingleLineText(const IdxRichEditDocumentPosition& APos,
                                                               const String& AText) {
  TdxDocumentSingleLineTextContentInserter inserter(AText);
  return InsertContentCore(APos, inserter);
}

TdxDocumentRangePtr TdxNativeSubDocument::AppendSingleLineText(const String& AText) {
  return InsertSingleLineText(*EndPosition(), AText);
}

TdxDocumentRangePtr TdxNativeSubDocument::InsertRtfText(const IdxRichEditDocumentPosition& APos,
                                                        const String& ARtfText,
                                                        TdxRichEditInsertOptions AInsertOptions) {
  TdxDocumentRtfTextContentInserter inserter(ARtfText, AInsertOptions);
  return InsertContentCore(APos, inserter);
}

TdxDocumentRangePtr TdxNativeSubDocument::AppendRtfText(const String& ARtfText,
                                                        TdxRichEditInsertOptions AInsertOptions) {
  // No append flag is set on this path, unlike AppendDocumentContent, so the inserter keeps
  // whatever its constructor chose.
  return InsertRtfText(*EndPosition(), ARtfText, AInsertOptions);
}

namespace {

TdxDocumentRangePtr InsertStream(TdxNativeSubDocument& ADocument, const IdxRichEditDocumentPosition& APos,
                                 platform::Stream& AStream, TdxRichEditDocumentFormat AFormat,
                                 const String& ASourceUri, TdxRichEditInsertOptions AInsertOptions,
                                 bool AAppend) {
  TdxDocumentStreamContentInserter inserter(AStream, AInsertOptions, ASourceUri, AFormat);
  // This has to be set before InsertContentCore runs, since the flag is read there to place the
  // start of the resulting range.
  inserter.SetAppend(AAppend);
  return ADocument.InsertContentCore(APos, inserter);
}

TdxDocumentRangePtr InsertFile(TdxNativeSubDocument& ADocument, const IdxRichEditDocumentPosition& APos,
                               const String& AFileName, TdxRichEditDocumentFormat AFormat,
                               TdxRichEditInsertOptions AInsertOptions, bool AAppend) {
  // InsertContentCore repeats both checks, but running them here as well makes an unusable
  // sub-document or position fail before the file is opened and read.
  ADocument.CheckValid();
  ADocument.CheckDocumentPosition(APos);
  // Read whole first: the file is not held open while the document changes.
  platform::MemoryStream stream;
  {
    // The inner block ends the file stream's life as soon as the copy is done, before format
    // detection and import begin.
    platform::FileStream file(AFileName, platform::FileMode::OpenRead);
    stream.CopyFrom(file, 0);
  }
  // Copying left the memory stream at its end; without the rewind, reading from the current
  // position would find no data.
  stream.SetPosition(0);
  TdxRichEditDocumentFormat format = AFormat;
  // The file name only provides a guess when the caller gave no format. The content check below
  // runs in both cases, so even an explicitly given format is replaced by its answer.
  if (format == TdxRichEditDocumentFormat::Undefined)
    format = AutodetectDocumentFormat(*ADocument.DocumentModel(), AFileName, true);
  format = dxDocumentFormatByContent(stream, format, AFileName);
  // The file name doubles as the source URI. The stream is a local object, so the import has to
  // finish with it before this call returns.
  return InsertStream(ADocument, APos, stream, format, AFileName, AInsertOptions, AAppend);
}

TdxDocumentRangePtr InsertRange(TdxNativeSubDocument& ADocument, const IdxRichEditDocumentPosition& APos,
                                const TdxDocumentRangePtr& ASourceRange,
                                TdxRichEditInsertOptions AInsertOptions, bool AAppend) {
  // The source range is handed on without being checked against this sub-document, because it may
  // belong to another one; only the target position has to be ours.
  TdxDocumentRangeContentInserter inserter(ASourceRange, AInsertOptions);
  inserter.SetAppend(AAppend);
  return ADocument.InsertContentCore(APos, inserter);
}

}  // namespace

TdxDocumentRangePtr TdxNativeSubDocument::InsertDocumentContent(const IdxRichEditDocumentPosition& APos,
                                                                platform::Stream& AStream,
                                                                TdxRichEditDocumentFormat AFormat,
                                                                const String& ASourceUri,
                                                                TdxRichEditInsertOptions AInsertOptions) {
  return InsertStream(*this, APos, AStream, AFormat, ASourceUri, AInsertOptions, false);
}

TdxDocumentRangePtr TdxNativeSubDocument::InsertDocumentContent(const IdxRichEditDocumentPosition& APos,
                                                                const String& AFileName,
                                                                TdxRichEditDocumentFormat AFormat,
                                                                TdxRichEditInsertOptions AInsertOptions) {
  return InsertFile(*this, APos, AFileName, AFormat, AInsertOptions, false);
}

TdxDocumentRangePtr TdxNativeSubDocument::InsertDocumentContent(const IdxRichEditDocumentPosition& APos,
                                                                const TdxDocumentRangePtr& ASourceRange,
                                                                TdxRichEditInsertOptions AInsertOptions) {
  return InsertRange(*this, APos, ASourceRange, AInsertOptions, false);
}

TdxDocumentRangePtr TdxNativeSubDocument::AppendDocumentContent(platform::Stream& AStream,
                                                                TdxRichEditDocumentFormat AFormat,
                                                                const String& ASourceUri,
                                                                TdxRichEditInsertOptions AInsertOptions) {
  // The final argument marks the insertion as an append, which makes InsertContentCore report a
  // range starting one position after the insertion point.
  return InsertStream(*this, *EndPosition(), AStream, AFormat, ASourceUri, AInsertOptions, true);
}

TdxDocumentRangePtr TdxNativeSubDocument::AppendDocumentContent(const String& AFileName,
                                                                TdxRichEditDocumentFormat AFormat,
                                                                TdxRichEditInsertOptions AInsertOptions) {
  return InsertFile(*this, *EndPosition(), AFileName, AFormat, AInsertOptions, true);
}

TdxDocumentRangePtr TdxNativeSubDocument::AppendDocumentContent(const TdxDocumentRangePtr& ASourceRange,
                                                                TdxRichEditInsertOptions AInsertOptions) {
  return InsertRange(*this, *EndPosition(), ASourceRange, AInsertOptions, true);
}

// Works on the normalized ends, so a range given end first deletes the same text.
void TdxNativeSubDocument::Delete(const IdxRichEditDocumentRange& ARange) {
  CheckValid();
  CheckDocumentRange(ARange);
  const int32_t start = ARange.NormalizedStart()->ToInt();
  int32_t length = ARange.NormalizedEnd()->ToInt() - start;
  const int32_t lastMark = PieceTable()->DocumentEndLogPosition();
  bool lastParagraphSelected = false;
  // With the mark at 10, the range 4 to 11 deletes 6 characters from 4 and passes the flag as
  // true. The range 4 to 10 deletes the same 6 characters with the flag false, so the flag is the
  // only thing that tells PieceTable the mark was selected too.
  if (ARange.NormalizedEnd()->ToInt() > lastMark) {
    length = lastMark - start;
    lastParagraphSelected = true;
  }
  // Nothing is left to delete for an empty range, for one covering just the mark (10 to 11 gives
  // 0), or for one starting behind it (12 to 14 gives -2).
  if (length > 0) PieceTable()->DeleteContent(start, length, lastParagraphSelected);
}

int32_t TdxNativeSubDocument::Replace(const IdxRichEditDocumentRange& ARange, const String& AText) {
  CheckValid();
  CheckDocumentRange(ARange);
  // Normalized, so that a range given end first replaces the same text as the other way round.
  const int32_t position = ARange.NormalizedStart()->ToInt();
  // Both ends are read as numbers before the text changes. With the mark at 10, a range 8 to 15 is
  // cut to min(15, 10) - 8 = 2 characters, and an empty range passes a length of 0.
  const int32_t end = ARange.NormalizedEnd()->ToInt();
  TdxPieceTable& pieceTable = *PieceTable();
  // The final paragraph mark is never replaced.
  const int32_t length = std::max(0, std::min(end, pieceTable.DocumentEndLogPosition()) - position);
  // Taken before the replacement so that the growth is measured on the document itself, not
  // computed from string lengths. Replacing 3 characters by 5 moves the mark from 10 to 12 and
  // answers 2; a shorter text gives a negative answer.
  const int32_t before = pieceTable.DocumentEndLogPosition();
  pieceTable.ReplaceText(position, length, AText);
  return pieceTable.DocumentEndLogPosition() - before;
}

String TdxNativeSubDocument::GetText(const IdxRichEditDocumentRange& ARange) {
  return GetText(ARange, TdxRichEditTextFragmentOptions{});
}

String TdxNativeSubDocument::GetText(const IdxRichEditDocumentRange& ARange,
                                     const TdxRichEditTextFragmentOptions& AOptions) {
  CheckValid();
  // Needed before SelectionOf, which looks only at numbers and would apply the positions of
  // another piece table to this one.
  CheckDocumentRange(ARange);
  const std::optional<TdxSelectionRange> selection = SelectionOf(*this, ARange);
  if (!selection) return String();
  TdxCopySelectionManager manager = CreateCopyManager();
  return manager.GetPlainText(PieceTable(), TdxSelectionRangeCollection{*selection}, nullptr, &AOptions);
}

String TdxNativeSubDocument::GetRtfText(const IdxRichEditDocumentRange& ARange) {
  CheckValid();
  CheckDocumentRange(ARange);
  const std::optional<TdxSelectionRange> selection = SelectionOf(*this, ARange);
  if (!selection) return String();
  TdxCopySelectionManager manager = CreateCopyManager();
  TdxRtfDocumentExporterOptions options;
  // A range that takes in the final paragraph mark is still written without it.
  options.SetExportFinalParagraphMark(TdxExportFinalParagraphMark::Never);
  return manager.GetRtfText(PieceTable(), TdxSelectionRangeCollection{*selection}, &options,
                            /*AForceRaiseBeforeExport=*/true, /*AForceRaiseAfterExport=*/true);
}

std::vector<uint8_t> TdxNativeSubDocument::GetOpenXmlBytes(const IdxRichEditDocumentRange& ARange) {
  CheckValid();
  CheckDocumentRange(ARange);
  const std::optional<TdxSelectionRange> selection = SelectionOf(*this, ARange);
  if (!selection) return {};
  TdxCopySelectionManager manager = CreateCopyManager();
  return manager.GetOpenXmlBytes(PieceTable(), TdxSelectionRangeCollection{*selection});
}

void TdxNativeSubDocument::BeginUpdate() {
  CheckValid();
  // The update belongs to the whole document model, which its sub-documents share, so each call
  // must be matched by an EndUpdate.
  DocumentModel()->BeginUpdate();
}

void TdxNativeSubDocument::EndUpdate() {
  CheckValid();
  DocumentModel()->EndUpdate();
}

// Searches

std::shared_ptr<IdxRichEditSearchResult> TdxNativeSubDocument::StartSearch(
    const String& ATextToFind, TdxSearchOptions AOptions, TdxRichEditSearchDirection ADirection,
    TdxDocumentRangePtr ARange) {
  CheckValid();
  // The missing range is filled in before the check, which dereferences it. The returned object is
  // then advanced by its FindNext, as the collecting and replacing helpers below do.
  if (!ARange) ARange = Range();
  CheckDocumentRange(*ARange);
  if (ADirection == TdxRichEditSearchDirection::Backward)
    return std::make_shared<TdxNativeSearchResultBackward>(Self(), ARange, AOptions, ATextToFind);
  return std::make_shared<TdxNativeSearchResultForward>(Self(), ARange, AOptions, ATextToFind);
}

std::shared_ptr<TdxNativeRegexSearchResult> TdxNativeSubDocument::StartSearch(
    std::shared_ptr<const platform::text::Regex> ARegex, TdxDocumentRangePtr ARange) {
  CheckValid();
  if (!ARange) ARange = Range();
  CheckDocumentRange(*ARange);
  // The length limit is read from the server here, so a later change of that setting affects new
  // searches and not this one.
  return std::make_shared<TdxNativeRegexSearchResult>(Self(), Server()->RegExResultMaxGuaranteedLength(),
                                                      ARange, std::move(ARegex));
}

namespace {

// FindNext has to succeed before CurrentResult is asked for; with no match the list comes back
// empty.
std::vector<TdxDocumentRangePtr> CollectAll(IdxRichEditSearchResult& ASearch) {
  std::vector<TdxDocumentRangePtr> result;
  while (ASearch.FindNext()) result.push_back(ASearch.CurrentResult());
  return result;
}

int32_t ReplaceEvery(TdxDocumentModel& AModel, IdxRichEditSearchResult& ASearch, const String& AReplaceWith) {
  // Each match is replaced through the search that found it, before the next FindNext, so the
  // search takes part in every text change made during its walk. The count passes out through
  // RunInUpdate and is 0 when nothing matched.
  return AModel.RunInUpdate([&] {
    int32_t count = 0;
    while (ASearch.FindNext()) {
      ASearch.Replace(AReplaceWith);
      ++count;
    }
    return count;
  });
}

}  // namespace

std::vector<TdxDocumentRangePtr> TdxNativeSubDocument::FindAll(const String& ATextToFind,
                                                               TdxSearchOptions AOptions,
                                                               TdxDocumentRangePtr ARange) {
  // The search object is a temporary that lives until CollectAll has returned. A null range is
  // passed on as it is, for StartSearch to widen to the whole sub-document.
  return CollectAll(
      *StartSearch(ATextToFind, AOptions, TdxRichEditSearchDirection::Forward, std::move(ARange)));
}

std::vector<TdxDocumentRangePtr> TdxNativeSubDocument::FindAll(
    std::shared_ptr<const platform::text::Regex> ARegex, TdxDocumentRangePtr ARange) {
  return CollectAll(*StartSearch(std::move(ARegex), std::move(ARange)));
}

int32_t TdxNativeSubDocument::ReplaceAll(const String& ATextToFind, const String& AReplaceWith,
                                         TdxSearchOptions AOptions, TdxDocumentRangePtr ARange) {
  // StartSearch runs the validity and range checks, so it must come before the document model is
  // used. The local pointer keeps the search alive through the whole replacement loop.
  const auto search =
      StartSearch(ATextToFind, AOptions, TdxRichEditSearchDirection::Forward, std::move(ARange));
  return ReplaceEvery(*DocumentModel(), *search, AReplaceWith);
}

int32_t TdxNativeSubDocument::ReplaceAll(std::shared_ptr<const platform::text::Regex> ARegex,
                                         const String& AReplaceWith, TdxDocumentRangePtr ARange) {
  const auto search = StartSearch(std::move(ARegex), std::move(ARange));
  return ReplaceEvery(*DocumentModel(), *search, AReplaceWith);
}

// The whole sub-document

void TdxNativeSubDocument::SelectAll() {
  CheckValid();
  auto* selection = dynamic_cast<TdxSelection*>(DocumentModel()->Selection());
  // Without a selection of the expected type the request ends quietly and the document is left
  // untouched.
  if (selection == nullptr) return;
  // One past the final paragraph mark, so that the mark is selected too: with the mark at 10 the
  // selection runs from 0 to 11.
  const int32_t end = PieceTable()->DocumentEndLogPosition() + 1;
  DocumentModel()->RunInUpdate([&] {
    // Extra ranges are dropped before the ends are set. The selection's own update brackets the
    // steps, in which the new start is briefly paired with the old end.
    selection->BeginUpdate();
    selection->ClearMultiSelection();
    selection->SetStart(0);
    selection->SetEnd(end);
    selection->EndUpdate();
  });
}

TdxAlphaColor TdxNativeSubDocument::PageBackColor() const {
  CheckValid();
  // The colour is stored in the document's properties, not in this piece table, so sub-documents
  // of the same model read and write one shared value. The background shape setting below works
  // the same way.
  return DocumentModel()->DocumentProperties()->PageBackColor();
}

void TdxNativeSubDocument::SetPageBackColor(TdxAlphaColor AValue) {
  CheckValid();
  DocumentModel()->DocumentProperties()->SetPageBackColor(AValue);
}

bool TdxNativeSubDocument::DisplayBackgroundShape() const {
  CheckValid();
  return DocumentModel()->DocumentProperties()->DisplayBackgroundShape();
}

void TdxNativeSubDocument::SetDisplayBackgroundShape(bool AValue) {
  CheckValid();
  DocumentModel()->DocumentProperties()->SetDisplayBackgroundShape(AValue);
}
