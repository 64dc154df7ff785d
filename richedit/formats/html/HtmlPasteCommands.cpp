#include "richedit/formats/html/HtmlPasteCommands.h"

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/ImportExportOptions.h"
#include "richedit/formats/html/HtmlClipboardData.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentModelCopyOptions.h"

namespace {

const String kHtmlPasteFormat = u"HTML Format";
const String kHtmlPasteStartMark = u"StartFragment";
const String kHtmlPasteEndMark = u"EndFragment";

std::vector<uint8_t> HtmlPasteUtf8(const String& AText) {
  const std::string utf8 = platform::ToUtf8(AText);
  return std::vector<uint8_t>(utf8.begin(), utf8.end());
}

// The reader's options for clipboard HTML: UTF-8, and line breaks as the document pastes them.
// The text reaches the reader already decoded and written again as UTF-8, so a charset the page
// names (office programs name their own code page) must neither be honoured nor detected: it
// would decode the UTF-8 a second time and garble every character outside ASCII.
void HtmlPasteSetUpOptions(TdxHtmlDocumentImporterOptions& AOptions, const TdxDocumentModel& ATarget) {
  AOptions.SetEncoding(65001);
  AOptions.SetIgnoreMetaCharset(true);
  AOptions.SetAutoDetectEncoding(false);
  AOptions.SetLineBreakSubstitute(ATarget.CopyPasteOptions().PasteLineBreakSubstitution);
}

}  // namespace

String TdxPieceTablePasteHtmlTextCommand::FormatName() const { return kHtmlPasteFormat; }

std::unique_ptr<TdxClipboardStringContent> TdxPieceTablePasteHtmlTextCommand::GetContent() const {
  return std::make_unique<TdxClipboardStringContent>(String());
}

void TdxPieceTablePasteHtmlTextCommand::PopulateDocument(TdxDocumentModel& ADocument,
                                                         const TdxClipboardStringContent& AContent,
                                                         const String&) {
  TdxHtmlDocumentImporterOptions options;
  HtmlPasteSetUpOptions(options, *FullDocumentModel());
  platform::MemoryStream stream(HtmlPasteUtf8(AContent.StringContent()));
  TdxHtmlImporter importer(&ADocument, &options);
  // Text from the clipboard has no folder: the files it names are not read.
  importer.SetLocalFilesAllowed(false);
  importer.Import(&stream);
}

bool TdxPieceTablePasteHtmlClipboardDataCommand::IsDataAvailable() const {
  return PasteSource() && PasteSource()->ContainsData(kHtmlPasteFormat, false);
}

std::unique_ptr<TdxClipboardStringContent> TdxPieceTablePasteHtmlClipboardDataCommand::GetContent() const {
  FFragment.reset();
  if (!IsDataAvailable()) return std::make_unique<TdxClipboardStringContent>(String());
  const TdxDataObjectBytes bytes = PasteSource()->GetData(kHtmlPasteFormat, false);
  const TdxHtmlClipboardData data = TdxHtmlClipboardData::FromMimeData(bytes);
  if (data.IsEmpty()) return std::make_unique<TdxClipboardStringContent>(String());
  FFragment.emplace(data.StartFragment(), data.EndFragment(), data.SourceUri());
  return std::make_unique<TdxClipboardStringContent>(data.HtmlContent());
}

void TdxPieceTablePasteHtmlClipboardDataCommand::PopulateDocument(TdxDocumentModel& ADocument,
                                                                  const TdxClipboardStringContent& AContent,
                                                                  const String&) {
  // Content that did not come from GetContent has no fragment: nothing is taken from it.
  if (!FFragment) return;
  const TdxHtmlClipboardStringContent* html = &*FFragment;
  TdxHtmlDocumentImporterOptions options;
  HtmlPasteSetUpOptions(options, *FullDocumentModel());
  options.SetSourceUri(html->SourceUri());
  std::unique_ptr<TdxDocumentModel> scratch = ADocument.CreateNew();
  scratch->SetIntermediateModel(true);
  // Thrown away when the page fails: it is read once, without a trial.
  SetDiscardedOnFailedLoad(*scratch, true);
  int32_t start = -1, end = -1;
  {
    TdxHtmlImporter importer(scratch.get(), &options);
    // The source address only names where the data came from: nothing it points at is read.
    importer.SetLocalFilesAllowed(false);
    importer.RegisterCommentMarksToCollectPositions({kHtmlPasteStartMark, kHtmlPasteEndMark});
    const String page = TdxHtmlClipboardData::BuildMarkedPage(AContent.StringContent(), html->StartFragment(),
                                                              html->EndFragment());
    platform::MemoryStream stream(HtmlPasteUtf8(page));
    importer.Import(&stream);
    start = importer.GetMarkPosition(kHtmlPasteStartMark);
    end = importer.GetMarkPosition(kHtmlPasteEndMark);
  }
  // A mark the page lost (start or end missing) leaves no range to take.
  if (start < 0 || end <= start) return;
  auto& source = static_cast<TdxPieceTable&>(*scratch->MainPieceTable());
  scratch->RunInUpdate([&] {
    // The marks are the reader's own: they must not travel into the document.
    TdxBookmarkCollection& bookmarks = *source.Bookmarks();
    for (int32_t i = bookmarks.Count() - 1; i >= 0; --i)
      if (bookmarks.GetItem(i)->Name().starts_with(u"_dx_frag_")) source.DeleteBookmarkCore(i);
  });
  end = std::min(end, source.DocumentEndLogPosition());
  if (end <= start) return;
  TdxDocumentModelCopyOptions copy(start, end - start);
  copy.SetParagraphNumerationCopyOptions(TdxParagraphNumerationCopyOptions::CopyAlways);
  copy.SetFormattingCopyOptions(TdxFormattingCopyOptions::UseDestinationStyles);
  ADocument.RunInUpdate([&] {
    TdxDocumentModelCopyCommand command(&source, &ADocument, &copy);
    command.Execute();
  });
}
