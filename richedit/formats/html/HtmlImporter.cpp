/*
 * Reads an HTML page from a stream and builds it in a rich-text document model. Bytes become
 * characters, the parser turns these into a list of elements with style sheets taken out, a
 * corrector puts the list in order, and each element is then played into the main piece table. A
 * stack of open tags carries the work: opening a tag saves the input position, closing it puts the
 * saved one back and reapplies the tags still open above it. FPosition is the one writing place,
 * so each insert must move it, and the log positions kept for links, bookmarks and notes must move
 * with later edits. Cleanup of tables, page breaks and trailing paragraphs comes only after the
 * last element. The end registers the format and its file filter with the application.
 */
#include "richedit/formats/html/HtmlImporter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/core/BoundedFile.h"
#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "platform/core/Uri.h"
#include "platform/text/CharClass.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/formats/html/HtmlCharacterReferences.h"
#include "richedit/formats/html/HtmlCorrector.h"
#include "richedit/formats/html/HtmlCssParser.h"
#include "richedit/formats/html/HtmlExporter.h"
#include "richedit/formats/html/HtmlTableTags.h"
#include "richedit/formats/html/HtmlTags.h"
#include "richedit/formats/html/HtmlTexts.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/ProgressIndication.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/UriOfficeImage.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/utils/FileDialogFilter.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/model/utils/UriStreamService.h"

namespace {

using TCharOption = TdxRichEditUsedCharacterFormattingOption;

// Returned as the base type so that the branches of CreateHtmlTag share one return type; the tag
// keeps a pointer to the importer, which must therefore outlive it.
template <typename T>
std::unique_ptr<TdxTagBase> MakeTag(TdxHtmlImporter& AImporter) {
  return std::make_unique<T>(&AImporter);
}

// Null is accepted and answers false.
bool IsTagOf(const TdxTagBase* ATag, TdxHtmlTagNameID AName) {
  return ATag != nullptr && ATag->Name() == AName;
}

// The local path a linked style sheet's reference names: a relative path or a file URI; none for
// any other scheme, a network share or an absolute path outside the page's folder.
std::optional<std::string> LocalStyleSheetPath(const String& AHref, const String& ASourceUri) {
  String href = platform::Trim(AHref);
  if (href.empty() || ASourceUri.empty()) return std::nullopt;
  // A reference that starts with two slashes or two backslashes names another host, so it is
  // refused before any scheme is looked for.
  if (href.starts_with(u"//") || href.starts_with(u"\\\\")) return std::nullopt;
  const size_t colon = href.find(u':');
  const size_t slash = href.find_first_of(u"/\\?#");
  if (colon != String::npos && (slash == String::npos || colon < slash)) {
    // Only file: may name a local file; http, ftp, data and the rest are never opened.
    if (!platform::SameTextAscii(StringView(href).substr(0, colon), u"file")) return std::nullopt;
    href = href.substr(colon + 1);
    if (href.starts_with(u"//")) {
      href = href.substr(2);
      const size_t hostEnd = href.find(u'/');
      if (hostEnd != 0) return std::nullopt;  // file://host/... is a network share
    }
  }
  const size_t query = href.find_first_of(u"?#");
  // The query is cut before decoding, so an escaped mark inside a file name survives:
  // "a%23b.css?v=2" is cut to "a%23b.css" and only then becomes "a#b.css".
  if (query != String::npos) href.resize(query);
  href = platform::UriDecode(href);
  // A decoded "%00" would end the C string handed to realpath early, and another file than the one
  // named would be looked up.
  if (href.find(u'\0') != String::npos) return std::nullopt;
  String source = ASourceUri;
  if (platform::SameTextAscii(StringView(source).substr(0, std::min<size_t>(7, source.size())), u"file://"))
    source = platform::UriDecode(source.substr(7));
  const size_t lastSlash = source.find_last_of(u'/');
  // A source without a slash lies in the current folder, written as "." here.
  const String folder = lastSlash == String::npos ? String(u".") : source.substr(0, lastSlash);
  // The reference is only joined with the folder here, ".." parts included. Whether the result
  // lies inside that folder is settled in ReadLocalFile, once real paths are known.
  const String path = href.starts_with(u"/") ? href : folder + u"/" + href;
  return platform::ToUtf8(path);
}

// The scheme is compared without regard to case, and the size test keeps a text shorter than five
// characters out.
bool HtmlPictureIsDataUri(StringView AUri) {
  return AUri.size() >= 5 && platform::SameTextAscii(AUri.substr(0, 5), u"data:");
}

// Resolves "..", "." and symbolic links against the file system. That works only for something
// that exists, so a missing file gives no value, just like an unreadable path.
std::optional<std::string> RealPath(const std::string& APath) {
  char buffer[PATH_MAX];
  if (realpath(APath.c_str(), buffer) == nullptr) return std::nullopt;
  return std::string(buffer);
}

}  // namespace

// Makes the handler for a tag name; several names share one handler where they act alike. A name
// without a handler gives null, and callers must test for it: ProcessTagElement drops such an
// element, and CloseTagsAbove takes its entry off the stack by hand.
std::unique_ptr<TdxTagBase> CreateHtmlTag(TdxHtmlImporter& AImporter, TdxHtmlTagNameID AName) {
  using N = TdxHtmlTagNameID;
  switch (AName) {
    case N::Bold:
    case N::Strong:
      return MakeTag<TdxBoldTag>(AImporter);
    case N::Italic:
    case N::Emphasized:
      return MakeTag<TdxItalicTag>(AImporter);
    case N::Underline:
      return MakeTag<TdxUnderlineTag>(AImporter);
    case N::S:
    case N::Strike:
      return MakeTag<TdxStrikeoutTag>(AImporter);
    case N::SubScript:
      return MakeTag<TdxSubScriptTag>(AImporter);
    case N::SuperScript:
      return MakeTag<TdxSuperScriptTag>(AImporter);
    case N::Big:
      return MakeTag<TdxBigTag>(AImporter);
    case N::Small:
      return MakeTag<TdxSmallTag>(AImporter);
    case N::Font:
    case N::BaseFont:
      return MakeTag<TdxFontTag>(AImporter);
    case N::Code:
      return MakeTag<TdxCodeTag>(AImporter);
    case N::Center:
      return MakeTag<TdxCenterTag>(AImporter);
    case N::Blockquote:
      return MakeTag<TdxBlockquoteTag>(AImporter);
    case N::Q:
      return MakeTag<TdxQTag>(AImporter);
    case N::TT:
    case N::Kbd:
    case N::Samp:
    case N::Var:
    case N::Cite:
    case N::Dfn:
    case N::Abbr:
    case N::Acronym:
    case N::Address:
    case N::Bdo:
    case N::Del:
    case N::Ins:
    case N::Nobr:
    case N::Wbr:
    case N::Xmp:
    case N::Head:
    case N::NoFrames:
    case N::NoScript:
    case N::BgSound:
    case N::Object:
    case N::Param:
    case N::Embed:
    case N::Noembed:
      return MakeTag<TdxPassThroughTag>(AImporter);
    case N::Paragraph:
      return MakeTag<TdxParagraphTag>(AImporter);
    case N::Div:
      return MakeTag<TdxDivisionTag>(AImporter);
    case N::Heading1:
    case N::Heading2:
    case N::Heading3:
    case N::Heading4:
    case N::Heading5:
    case N::Heading6: {
      // Relies on the six heading names being consecutive in the enumeration. Heading1 gives level
      // 1 and 6 as the second number, Heading3 gives 3 and 4, Heading6 gives 6 and 1.
      const int32_t level = static_cast<int32_t>(AName) - static_cast<int32_t>(N::Heading1) + 1;
      return std::make_unique<TdxHeadingTag>(&AImporter, level, 7 - level);
    }
    case N::Preformatted:
      return MakeTag<TdxPreformattedTag>(AImporter);
    case N::LineBreak:
      return MakeTag<TdxLineBreakTag>(AImporter);
    case N::Hr:
      return MakeTag<TdxHrTag>(AImporter);
    case N::Span:
      return MakeTag<TdxSpanTag>(AImporter);
    case N::Anchor:
      return MakeTag<TdxAnchorTag>(AImporter);
    case N::Base:
      return MakeTag<TdxBaseTag>(AImporter);
    case N::NumberingList:
      // The flag tells the two list kinds apart: true for the numbered list, false for the
      // bulleted one.
      return std::make_unique<TdxListTag>(&AImporter, true);
    case N::BulletList:
      return std::make_unique<TdxListTag>(&AImporter, false);
    case N::LI:
      return MakeTag<TdxListItemTag>(AImporter);
    case N::Dl:
    case N::Dt:
    case N::Dd:
      // Definition lists break no paragraphs and indent nothing; only the common attributes apply.
      return MakeTag<TdxPassThroughTag>(AImporter);
    case N::Html:
      return MakeTag<TdxHtmlTag>(AImporter);
    case N::Body:
      return MakeTag<TdxBodyTag>(AImporter);
    case N::Meta:
      return MakeTag<TdxMetaTag>(AImporter);
    case N::Link:
      return MakeTag<TdxLinkTag>(AImporter);
    case N::Title:
    case N::Script:
    case N::Frame:
    case N::FrameSet:
    case N::Iframe:
      return MakeTag<TdxIgnoredTag>(AImporter);
    case N::Form:
    case N::Input:
    case N::Button:
    case N::Select:
    case N::Option:
    case N::OptGroup:
    case N::TextArea:
    case N::Label:
    case N::Legend:
    case N::Fieldset:
      return MakeTag<TdxCustomFormTag>(AImporter);
    case N::Table:
      return MakeTag<TdxTableTag>(AImporter);
    case N::TR:
      return MakeTag<TdxTrTag>(AImporter);
    case N::TD:
      return MakeTag<TdxTdTag>(AImporter);
    case N::TH:
      return MakeTag<TdxThTag>(AImporter);
    case N::Caption:
      return MakeTag<TdxCaptionTag>(AImporter);
    case N::Col:
    case N::ColGroup:
      return MakeTag<TdxColTag>(AImporter);
    case N::Thead:
    case N::Tbody:
    case N::Tfoot:
      // Sections act through the common attributes only.
      return MakeTag<TdxPassThroughTag>(AImporter);
    case N::Img:
      return MakeTag<TdxImageTag>(AImporter);
    case N::Map:
      return MakeTag<TdxMapTag>(AImporter);
    case N::Area:
      return MakeTag<TdxAreaTag>(AImporter);
    default:
      return nullptr;
  }
}

// The model hands out its main piece table as the simpler base type. The cast is unchecked, so the
// model must hold a full TdxPieceTable.
TdxPieceTable* TdxCustomHtmlImporter::PieceTable() const {
  return static_cast<TdxPieceTable*>(DocumentModel()->MainPieceTable());
}

TdxHtmlImporter::TdxHtmlImporter(TdxDocumentModel* ADocumentModel, IdxImporterOptions* AOptions)
    : TdxCustomHtmlImporter(ADocumentModel, AOptions),
      FParser(std::make_unique<TdxHtmlParser>()),
      FTablesImportHelper(std::make_unique<TdxHtmlTablesImportHelper>(PieceTable(), this)) {
  // Comes first, so that messages are registered before anything here can need one.
  RegisterHtmlTexts();
  // Only HTML options are taken over whole. Options of another kind give their source URI and
  // nothing else, and with null the defaults of FOptions stay. The three fields below are read
  // from FOptions, so it must be filled before them.
  if (auto* html = dynamic_cast<TdxHtmlDocumentImporterOptions*>(AOptions))
    FOptions.CopyFrom(*html);
  else if (AOptions != nullptr)
    FOptions.SetSourceUri(AOptions->SourceUri());
  FCodePage = FOptions.Encoding();
  FBaseUri = platform::UriDecode(FOptions.SourceUri());
  FAbsoluteBaseUri = GetAbsoluteBaseUri(FOptions.SourceUri());
}

TdxHtmlImporter::~TdxHtmlImporter() = default;

// Registers the texts itself before looking the message up, so it does not depend on who
// registered them earlier.
void TdxHtmlImporter::ThrowInvalidFile() {
  RegisterHtmlTexts();
  TdxRichEditExceptions::RaiseInvalidOperation(
      platform::GetResourceString(sdxRichEditExceptionInvalidHtmlFile));
}

void TdxHtmlImporter::SetBaseUri(const String& AValue) { FBaseUri = platform::UriDecode(AValue); }

// An unsupported code page is ignored and the present one stays, so a page that names an unknown
// encoding does not lose the one already chosen.
void TdxHtmlImporter::SetCodePage(int32_t AValue) {
  if (AValue == FCodePage || !platform::text::IsCodePageSupported(AValue)) return;
  FCodePage = AValue;
}

String TdxHtmlImporter::GetAbsoluteBaseUri(const String& ABaseUri) {
  if (ABaseUri.empty()) return String();
  const size_t colon = ABaseUri.find(u':');
  if (colon != String::npos && colon > 1) return ABaseUri;  // a URI with a scheme stays as it is
  // realpath needs an existing file; a path it cannot resolve is returned as it was given.
  if (std::optional<std::string> real = RealPath(platform::ToUtf8(ABaseUri)))
    return platform::FromUtf8(*real);
  return ABaseUri;
}

// Maps a fraction of one pass to the indication's range in three steps: pass, share, value. With
// From 0.5, To 1, Min 0 and Max 1000, half of the second pass gives a pass of 0.75, a share of
// 0.875 and a value of 875.
void TdxHtmlImporter::ReportProgress(bool ASecondPass, double AFraction) {
  if (FProgress.Indication == nullptr) return;
  // The first pass, reading the page, takes about as long as the second, making the document.
  const double pass =
      ASecondPass ? 0.5 + 0.5 * std::clamp(AFraction, 0.0, 1.0) : 0.5 * std::clamp(AFraction, 0.0, 1.0);
  const double share = FProgress.From + (FProgress.To - FProgress.From) * pass;
  const double value =
      static_cast<double>(FProgress.Min) + static_cast<double>(FProgress.Max - FProgress.Min) * share;
  // Min and Max come from 64-bit stream positions, so a stream past 2 GB has to be cut to what a
  // 32-bit progress value can hold.
  FProgress.Indication->SetProgress(static_cast<int32_t>(std::clamp<double>(value, 0, INT32_MAX)));
}

void TdxHtmlImporter::ImportCore(platform::Stream& AStream) {
  std::vector<uint8_t> bytes;
  // The load's progress was begun over the stream from here to its end (Import); a trial read
  // reports through this import's indication, the half of the range before the real read's.
  if (FProgress.Indication == nullptr) {
    // Set up only where no indication is there yet. A trial import gets the whole FProgress copied
    // from its parent before it runs, and this block must not widen its range again.
    FProgress.Indication = ProgressIndication();
    FProgress.Min = AStream.Position();
    FProgress.Max = AStream.Size();
  }
  const int64_t size = AStream.Size() - AStream.Position();
  // Reading starts where the stream stands, not at its beginning. With nothing left the vector
  // stays empty and an empty page is imported.
  if (size > 0) {
    bytes.resize(static_cast<size_t>(size));
    // The second resize cuts the buffer to what was really read; a negative result counts as
    // nothing read.
    bytes.resize(static_cast<size_t>(std::max<int64_t>(0, AStream.Read(bytes.data(), size))));
  }
  TdxDocumentModel& model = *DocumentModel();
  // The open document is filled only after a trial read into a model of its own succeeded: a
  // page that fails (a tag that cannot be placed, an edit the model refuses) leaves it as it
  // was. A document that goes when the load fails needs no trial.
  if (!IsDiscardedOnFailedLoad(model)) {
    TdxDocumentModel trialModel;
    // This mark also ends the recursion: the trial's own ImportCore finds its model discardable
    // and skips this block.
    SetDiscardedOnFailedLoad(trialModel, true);
    // Capabilities decide which links, bookmarks and tables are made, so the trial model needs the
    // same ones to go the same way as the real read.
    trialModel.DocumentCapabilities()->Assign(model.DocumentCapabilities());
    TdxHtmlImporter trial(&trialModel, &FOptions);
    trial.SetLocalFilesAllowed(FLocalFilesAllowed);
    // The range is split in two: from 0 to 1, the trial reports 0 to 0.5 and the real read 0.5 to
    // 1.
    const double half = FProgress.From + (FProgress.To - FProgress.From) / 2;
    trial.FProgress = FProgress;
    trial.FProgress.To = half;
    FProgress.From = half;
    platform::MemoryStream copy(bytes);
    // An exception thrown here leaves before BeginSetContent, so the caller's model has not been
    // touched. The bytes are still needed afterwards and are moved away only by the real read.
    trial.ImportCore(copy);
  }
  model.BeginSetContent();
  try {
    SetDocumentDefaults();
    // Made after the defaults are set and dropped before the content bracket closes; the rest of
    // the import counts on it being there in between.
    FPosition = std::make_unique<TdxHtmlInputPosition>(PieceTable());
    ImportCoreWithPosition(std::move(bytes));
    FPosition.reset();
  } catch (...) {
    // The bracket is closed on this way out too, so the document stays usable (and empty): only
    // a document that goes with the failure, or one the trial read could not foresee, gets here.
    FTagsStack.clear();
    FPosition.reset();
    FUniqueUriBasedImages.clear();
    // A paragraph index left over from the failed page would otherwise be reported against the
    // emptied document by a later import.
    FFirstDirectInsertParagraph = -1;
    model.ClearDocument();
    model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
    throw;
  }
  const TdxFieldUpdateOnLoadOptions updateOnLoad = FieldUpdateOnLoadOptions(&FOptions);
  model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, true, &updateOnLoad);
}

// Written to the model's defaults rather than to the position, so they reach every text and
// paragraph that no tag or style formats otherwise.
void TdxHtmlImporter::SetDocumentDefaults() {
  TdxDocumentModel& model = *DocumentModel();
  model.DefaultCharacterProperties()->SetDoubleFontSize(24);
  model.DefaultCharacterProperties()->SetFontName(u"Times New Roman");
  TdxParagraphProperties& paragraph = *model.DefaultParagraphProperties();
  paragraph.SetLineSpacingType(TdxRichEditParagraphLineSpacing::Single);
  paragraph.SetLineSpacing(0);
  paragraph.SetSpacingBefore(0);
  paragraph.SetSpacingAfter(0);
  // A page has no paper of its own: it is laid out with the margins LibreOffice gives the pages it
  // opens (2 cm at the left, 1 cm elsewhere), not a letter's, so a long page takes as many pages
  // here as there.
  if (model.Sections()->Count() > 0) {
    // The converter takes hundredths of a millimetre: 2000 is 20 mm and 1000 is 10 mm. Only the
    // first section is changed.
    const TdxDocumentModelUnitConverter& units = *model.UnitConverter();
    TdxSectionMargins& margins = *static_cast<TdxSection*>(model.Sections()->First())->Margins();
    margins.SetLeft(units.HundredthsOfMillimeterToModelUnits(2000));
    margins.SetRight(units.HundredthsOfMillimeterToModelUnits(1000));
    margins.SetTop(units.HundredthsOfMillimeterToModelUnits(1000));
    margins.SetBottom(units.HundredthsOfMillimeterToModelUnits(1000));
  }
}

// Runs one page through all stages, from bytes to the tidied document. FPosition must exist
// already. The state of an earlier page is dropped first, but FMarkTable is kept, because its
// marks are registered before the import starts.
void TdxHtmlImporter::ImportCoreWithPosition(std::vector<uint8_t> ABytes) {
  FStyleSheetTexts.clear();
  FCssElements.clear();
  FHyperlinkStart.reset();
  FUsedNumberingLists.clear();
  FOpenStories.clear();
  FPageBreakParagraph = -1;
  FOpenNoteMark.reset();
  FOwnNoteMarks.clear();
  FFootNoteIndexes.clear();
  FEndNoteIndexes.clear();
  FHeaderRead = FFooterRead = false;
  FLinkedBookmarkNames.clear();
  FBlockIdBookmarks.clear();
  FTagsStack.clear();
  FOpenTagCounts.fill(0);
  // A byte-order mark decides the encoding; without one every byte becomes the character with
  // its number, and the code page is applied to each text as it is used.
  String text;
  // Fewer than two bytes can hold no mark, and at most three are looked at. A negative CodePage
  // afterwards means that none was found.
  const platform::text::ByteOrderMark mark =
      ABytes.size() >= 2 ? platform::text::DetectByteOrderMark(
                               std::span<const uint8_t>(ABytes.data(), std::min<size_t>(3, ABytes.size())))
                         : platform::text::ByteOrderMark{};
  if (mark.CodePage >= 0) {
    platform::text::CodePageDecoder decoder(mark.CodePage);
    text = decoder.Decode(std::span<const uint8_t>(ABytes.data() + mark.Length, ABytes.size() - mark.Length),
                          true);
    // The text now holds real characters. ApplyEncoding would cut each of them to its low byte, so
    // decoding by code page and detection of the encoding are both switched off.
    FSuppressEncoding = true;
  } else {
    // One byte to one character loses nothing: byte 0xE9 becomes U+00E9, and ApplyEncoding turns
    // it back into 0xE9. So the code page may still change after the page has been parsed.
    text.resize(ABytes.size());
    std::transform(ABytes.begin(), ABytes.end(), text.begin(), [](uint8_t AByte) { return Char(AByte); });
  }
  // Assigning a new vector gives the memory back; clear() would keep the buffer for the whole
  // import.
  ABytes = std::vector<uint8_t>();
  TdxHtmlElementList elements;
  {
    TdxHtmlTextReader reader(std::move(text), [this](size_t ARead, size_t ALength) {
      // The lower bound of 1 avoids a division by zero for an empty page.
      ReportProgress(false, static_cast<double>(ARead) / static_cast<double>(std::max<size_t>(1, ALength)));
    });
    // The reader owns the page's text and goes at the end of this block, before the document is
    // built.
    ParseElements(elements, reader);
  }
  TdxPieceTable& pieceTable = *PieceTable();
  // Gives the document a spare last paragraph, so that there is one behind the imported text.
  // RemoveTrailingEmptyParagraphs takes it out again where the model allows it.
  pieceTable.InsertParagraph(pieceTable.DocumentEndLogPosition());
  ProcessElements(std::move(elements));
  // The corrector closes every table; one a limit kept open still gets its cells tidied.
  while (FTablesImportHelper->IsInTable()) FTablesImportHelper->FinalizeTableCreation();
  // An open link ends at the present position, so it has to be closed before the clean-up below
  // removes paragraphs and shifts positions.
  ProcessHyperlinkEnd();
  EndNoteMark();
  while (!FOpenStories.empty()) FinishStoryDivision();  // divisions the page leaves open
  RemoveUnlinkedBlockIdBookmarks();
  // The last paragraph may never have been formatted by a tag.
  if (FPageBreakParagraph >= 0 && FPageBreakParagraph < pieceTable.Paragraphs()->Count() - 1)
    ApplyPendingPageBreak(*pieceTable.Paragraphs()->GetItem(FPageBreakParagraph));
  // Still reads the formatting of FPosition for the last run, so it has to run before ImportCore
  // lets the position go.
  RemoveTrailingEmptyParagraphs();
  FixBordersAndParagraphBetweenTables(*PieceTable());
  DocumentModel()->NormalizeZOrder();
  FUniqueUriBasedImages.clear();
  // Comes last, when the numbers of paragraphs and runs are final; the report covers everything up
  // to the last run.
  ReportDirectInserts();
}

// Fills the element list and takes style sheets out on the way. While FStyleTagIsOpen is set,
// whatever the parser returns is gathered as style text and not listed, until the closing style
// tag comes; tags and comments inside it are text too.
void TdxHtmlImporter::ParseElements(TdxHtmlElementList& AElements, TdxHtmlTextReader& AReader) {
  String styleText;
  while (TdxHtmlElementPtr element = FParser->ParseNext(AReader)) {
    const auto* tag = IsHtmlTag(*element) ? static_cast<const TdxTag*>(element.get()) : nullptr;
    if (FStyleTagIsOpen) {
      if (tag != nullptr && tag->ElementType() == TdxHtmlElementType::CloseTag &&
          tag->NameID() == TdxHtmlTagNameID::Style) {
        FStyleTagIsOpen = false;
        ParseCssElementCollection(styleText);
        styleText.clear();
      } else if (element->ElementType() == TdxHtmlElementType::Comment) {
        // Pages wrap their rules in "<!--" and "-->" to hide them from old browsers, so the inside
        // of a comment in a style element counts as rules.
        styleText += DecodeStringContent(static_cast<const TdxComment&>(*element).CommentText());
      } else {
        styleText += DecodeStringContent(element->RawText());
      }
    } else if (tag != nullptr && tag->NameID() == TdxHtmlTagNameID::Style &&
               tag->ElementType() != TdxHtmlElementType::CloseTag) {
      FStyleTagIsOpen = true;
    } else if (tag != nullptr && tag->NameID() == TdxHtmlTagNameID::Script &&
               tag->ElementType() == TdxHtmlElementType::OpenTag) {
      // The body is never kept: no script of a page runs or shows.
      TdxHtmlElementPtr body, close;
      // Reads on to the script's end, so that markup inside a script's strings is not taken for
      // tags of the page.
      FParser->ParseNextScript(AReader, body, close);
      if (close) AElements.push_back(std::move(close));
    } else {
      AElements.push_back(std::move(element));
    }
  }
  // A style element the page never closes still gives the rules gathered up to the end of the
  // page.
  if (FStyleTagIsOpen && !styleText.empty()) ParseCssElementCollection(styleText);
  FStyleTagIsOpen = false;
  // Detection runs only if the options ask for it, no encoding was chosen by the caller and no
  // byte-order mark was found. The texts in the list are still undecoded, so the detected code
  // page applies to all of them.
  if (FOptions.AutoDetectEncoding() && FOptions.IsDefaultEncoding() && !FSuppressEncoding) {
    if (std::optional<int32_t> detected = FParser->DetectEncoding()) SetCodePage(*detected);
  }
}

// Made when the first style sheet needs it and then shared by the parsers of all later sheets.
const std::shared_ptr<TdxDocumentModel>& TdxHtmlImporter::CssCellDocument() {
  if (!FCssCellDocument) FCssCellDocument = CreateCssCellDocument();
  return FCssCellDocument;
}

// Adds the rules of one sheet to FCssElements and keeps the list sorted by specificity. The
// sheet's text is stored even when it gives no rules.
void TdxHtmlImporter::ParseCssElementCollection(const String& AText) {
  if (AText.empty()) return;
  FStyleSheetTexts.push_back(AText);
  // A sheet that fails to read costs its own rules only; the page goes on.
  try {
    TdxCssParser parser(DocumentModel(), CssCellDocument());
    std::optional<TdxCssElementList> rules = parser.Parse(AText);
    if (!rules) return;
    for (std::unique_ptr<TdxCssElement>& rule : *rules) {
      // The limit counts the rules of all sheets together. Rules past it are dropped, and those
      // already taken are still sorted below.
      if (FCssElements.size() >= MaxCssElements) break;
      FCssElements.push_back(std::move(rule));
    }
  } catch (const std::exception&) {
    return;
  }
  // The sort must be stable: rules of equal specificity stay in page order, as the CSS cascade
  // needs. Specificities 1, 10, 1 become 1, 1, 10 with the two ones in their first order. A rule
  // without a selector counts as 0 and goes to the front.
  std::stable_sort(FCssElements.begin(), FCssElements.end(),
                   [](const std::unique_ptr<TdxCssElement>& A, const std::unique_ptr<TdxCssElement>& B) {
                     const int32_t a = A->Selector() ? A->Selector()->Specificity() : 0;
                     const int32_t b = B->Selector() ? B->Selector()->Specificity() : 0;
                     return a < b;
                   });
}

void TdxHtmlImporter::ProcessElements(TdxHtmlElementList AElements) {
  TdxHtmlCorrector corrector;
  bool htmlTagPresent = false;
  // The corrector sees the whole list before any element is processed and reports whether the page
  // has an html tag of its own.
  TdxHtmlElementList corrected = corrector.GetCorrectedHtmlElements(AElements, htmlTagPresent);
  // The elements are shared pointers; holding on to this list would keep alive what the loop below
  // lets go.
  AElements.clear();
  // A page without an html tag gets one made up here, so that the work tied to that tag is done
  // for it as well.
  if (!htmlTagPresent) {
    auto html = std::make_shared<TdxTag>(TdxHtmlElementType::OpenTag);
    html->SetNameID(TdxHtmlTagNameID::Html);
    FElement = html;
    ProcessHtmlElement();
  }
  for (size_t i = 0; i < corrected.size(); ++i) {
    FElement = corrected[i];
    if (FElement->ElementType() == TdxHtmlElementType::Content && i + 1 < corrected.size() &&
        corrected[i + 1]->ElementType() == TdxHtmlElementType::Content) {
      // Neighbouring texts (a stray "<" splits text in two) are appended as one: the result is
      // the same, and a page of a million "<" does not make a million insertions.
      String raw, content;
      for (; i < corrected.size() && corrected[i]->ElementType() == TdxHtmlElementType::Content; ++i) {
        raw += corrected[i]->RawText();
        content += static_cast<const TdxContent&>(*corrected[i]).ContentText();
        // All but the last of the joined texts are released here; the last one is released by the
        // reset at the end of the outer loop.
        if (i + 1 < corrected.size() && corrected[i + 1]->ElementType() == TdxHtmlElementType::Content)
          corrected[i].reset();
      }
      // Steps back onto the last joined text, because the outer loop adds one. For texts at 4, 5
      // and 6 the inner loop ends at 7, this gives 6, and the outer loop goes on at 7.
      --i;
      auto merged = std::make_shared<TdxContent>();
      merged->SetRawText(std::move(raw));
      // Joining can bring two spaces together, which neither text had alone: "a " and " b" give "a
      // b", collapsed again to "a b". The raw text stays untouched for preformatted content.
      merged->SetContentText(TdxHtmlParser::CollapseWhiteSpace(content));
      FElement = std::move(merged);
    }
    ProcessHtmlElement();
    corrected[i].reset();  // what is read is let go, so the page and the document never both stay whole
    if (i % 256 == 0) ReportProgress(true, static_cast<double>(i) / static_cast<double>(corrected.size()));
  }
  ReportProgress(true, 1);
  FElement.reset();
}

void TdxHtmlImporter::ProcessHtmlElement() {
  switch (FElement->ElementType()) {
    case TdxHtmlElementType::Content:
      ProcessContentElement();
      break;
    case TdxHtmlElementType::Comment:
      ProcessCommentElement();
      break;
    default:
      ProcessTagElement();
      break;
  }
}

// Names the comments whose places are wanted, to be called before the import. False means
// registered but not met yet, and ProcessCommentElement sets it to true. A name given twice raises
// an exception.
void TdxHtmlImporter::RegisterCommentMarksToCollectPositions(const std::vector<String>& AMarks) {
  for (const String& mark : AMarks)
    if (!FMarkTable.emplace(mark, false).second)
      TdxRichEditExceptions::RaiseInvalidOperation(u"Duplicates not allowed");
}

// Gives -1 for a mark never registered, not met on the page, or whose bookmark is gone. The place
// is read from a bookmark and not from a stored number, so it takes part in later edits.
int32_t TdxHtmlImporter::GetMarkPosition(const String& AMark) const {
  auto found = FMarkTable.find(AMark);
  if (found == FMarkTable.end() || !found->second) return -1;
  const TdxBookmark* bookmark = PieceTable()->Bookmarks()->FindByName(u"_dx_frag_" + AMark);
  return bookmark != nullptr ? bookmark->Start() : -1;
}

// Ordinary comments leave no trace; only those whose text equals a registered mark do anything. A
// mark becomes an empty bookmark with a prefixed name, which GetMarkPosition looks up.
void TdxHtmlImporter::ProcessCommentElement() {
  const String& text = static_cast<const TdxComment&>(*FElement).CommentText();
  auto found = FMarkTable.find(text);
  if (found == FMarkTable.end()) return;
  TdxPieceTable& pieceTable = *PieceTable();
  int32_t position = FPosition->LogPosition();
  // At the start of a new paragraph the mark belongs to the end of the paragraph before it.
  const int32_t index = FPosition->ParagraphIndex();
  // For a new empty paragraph starting at 12 the mark goes to 11, the end of the one before. If
  // that one is in a table cell the mark stays at 12, so that it does not land inside the table.
  if (FIsEmptyParagraph && index > 0 && !pieceTable.Paragraphs()->GetItem(index - 1)->IsInCell())
    position = std::max(0, position - 1);
  const String name = u"_dx_frag_" + text;
  TdxBookmarkCollection& bookmarks = *pieceTable.Bookmarks();
  // Runs backwards, since deleting a bookmark shifts the ones behind it.
  for (int32_t i = bookmarks.Count() - 1; i >= 0; --i)
    if (bookmarks.GetItem(i)->Name() == name) pieceTable.DeleteBookmark(i);  // a later mark replaces it
  pieceTable.CreateBookmarkCore(position, 0, false, name);
  found->second = true;
}

void TdxHtmlImporter::ProcessTagElement() {
  auto& element = static_cast<TdxTag&>(*FElement);
  std::unique_ptr<TdxTagBase> tag;
  // Elements without a known name are skipped, while the text between them is still imported with
  // the tag processed last.
  if (element.NameID() == TdxHtmlTagNameID::Unknown) return;
  if (element.NameID() == TdxHtmlTagNameID::Namespace)
    tag = TdxNamespaceTag::Create(*this, element);
  else
    tag = CreateHtmlTag(*this, element.NameID());
  if (!tag) return;
  // FTag only points, FCurrentTag owns. FTag goes on being used for the text that follows the tag,
  // so the object must live on after ProcessTag, either in FCurrentTag or in the stack entry that
  // took it over. Assigning FCurrentTag destroys the previous tag unless the stack owns it.
  FTag = tag.get();
  FCurrentTag = std::move(tag);
  ProcessTag(*FTag);
}

void TdxHtmlImporter::ProcessTag(TdxTagBase& ATag) {
  ATag.DeleteOldOpenTag();
  switch (FElement->ElementType()) {
    case TdxHtmlElementType::OpenTag:
      OpenProcess(ATag);
      break;
    case TdxHtmlElementType::CloseTag:
      CloseProcess(ATag);
      break;
    default:
      ProcessEmptyTag(ATag);
      break;
  }
}

// While the innermost open tag is ignored, opening tags, empty tags and text are dropped.
// CloseProcess does not ask this, because the closing tag must still be able to end the ignored
// part.
bool TdxHtmlImporter::InnermostTagIsIgnored() const {
  return !FTagsStack.empty() && FTagsStack.back().Tag->ShouldBeIgnored();
}

void TdxHtmlImporter::ProcessEmptyTag(TdxTagBase& ATag) {
  if (InnermostTagIsIgnored()) return;
  ATag.EmptyTagProcess();
}

void TdxHtmlImporter::OpenProcess(TdxTagBase& ATag) {
  if (InnermostTagIsIgnored()) return;
  // A tag past the nesting limit is dropped whole, neither pushed nor processed, which bounds the
  // stack for a page with endlessly nested tags.
  if (ATag.CanAppendToTagStack() && static_cast<int32_t>(FTagsStack.size()) >= MaxTagNesting) return;
  if (dynamic_cast<TdxParagraphTag*>(&ATag) != nullptr && FLastOpenParagraphTagIndex >= 0) {
    // A new paragraph closes the one still open.
    TdxParagraphTag closing(this);
    // A temporary tag is enough for closing, since the stack is searched by name.
    OpenTagIsFoundAndRemoved(closing);
  }
  TdxOpenHtmlTag entry;
  entry.Tag = &ATag;
  // The position is copied before the tag changes anything; this copy is what closing the tag
  // returns to.
  entry.OldPosition = std::make_unique<TdxHtmlInputPosition>(PieceTable());
  entry.OldPosition->CopyFrom(*FPosition);
  if (dynamic_cast<TdxPreformattedTag*>(&ATag) != nullptr) {
    FHasPreformattedTagInStack = true;
    FUseRawContent = true;
  }
  if (ATag.CanAppendToTagStack()) {
    ++FOpenTagCounts[static_cast<size_t>(ATag.Name())];
    // Ownership moves only if the tag is the current one; a tag held by someone else stays theirs.
    // Moving the unique_ptr does not move the object, so entry.Tag and ATag stay valid.
    if (FCurrentTag.get() == &ATag) entry.OwnedTag = std::move(FCurrentTag);
    FTagsStack.push_back(std::move(entry));
  }
  // Runs after the push, so the tag finds itself on top of the stack, and anything it opens goes
  // above it.
  ATag.OpenTagProcess();
}

// FunctionalTagProcess runs once either way: here when there is no open tag to match, otherwise
// inside CloseUnClosedTag.
void TdxHtmlImporter::CloseProcess(TdxTagBase& ATag) {
  if (!OpenTagIsFoundAndRemoved(ATag)) ATag.FunctionalTagProcess();
}

bool TdxHtmlImporter::OpenTagIsFoundAndRemoved(TdxTagBase& ATag) {
  // The count per name spares the walk down the stack for a closing tag that has no partner, which
  // matters when a page has many of them.
  if (FOpenTagCounts[static_cast<size_t>(ATag.Name())] == 0) return false;
  // Entries below this index are out of the tag's reach, even if they have the same name.
  const int32_t lowest = std::max(0, ATag.GetStartIndexAllowedSearchScope());
  for (int32_t i = static_cast<int32_t>(FTagsStack.size()) - 1; i >= lowest; --i) {
    if (FTagsStack[static_cast<size_t>(i)].Tag->Name() == ATag.Name()) {
      CloseUnClosedTag(ATag, i);
      return true;
    }
  }
  return false;
}

// Closes the entry at AIndex, which need not be the top one. ATag is the tag doing the closing,
// not the object in the stack. What the entry has to say about stories and page breaks is read
// first, because removing it destroys the tag it owns.
void TdxHtmlImporter::CloseUnClosedTag(TdxTagBase& ATag, int32_t AIndex) {
  const bool closesStory =
      !FOpenStories.empty() && FOpenStories.back().Tag == FTagsStack[static_cast<size_t>(AIndex)].Tag;
  const bool pageBreakAfter = FTagsStack[static_cast<size_t>(AIndex)].Tag->PageBreakAfter();
  ATag.BeforeDeleteTagFromStack(AIndex);
  // Has to come before RemoveTagFromStack, which also destroys the saved position.
  FPosition->CopyFrom(*FTagsStack[static_cast<size_t>(AIndex)].OldPosition);
  RemoveTagFromStack(AIndex);
  ATag.FunctionalTagProcess();
  // In "<b><i>x</b>y</i>" closing b returns to the state before b, which knows nothing of i.
  // Reapplying i on top makes y italic but no longer bold.
  ReapplyInnerTagStyles(AIndex);
  // Taken after FunctionalTagProcess, so the break is noted for the paragraph in which the
  // position stands once the closing is done.
  if (pageBreakAfter) FPageBreakParagraph = FPosition->ParagraphIndex();
  if (closesStory) FinishStoryDivision();
}

// Closes from the top down, and the entry at AIndex itself stays open. Each turn removes one
// entry, so the loop ends.
void TdxHtmlImporter::CloseTagsAbove(int32_t AIndex) {
  while (static_cast<int32_t>(FTagsStack.size()) > AIndex + 1) {
    const int32_t top = static_cast<int32_t>(FTagsStack.size()) - 1;
    std::unique_ptr<TdxTagBase> closing = CreateHtmlTag(*this, FTagsStack.back().Tag->Name());
    if (closing) {
      CloseUnClosedTag(*closing, top);
    } else {
      // A tag for which CreateHtmlTag has no handler is only taken back: the position is restored
      // and the entry removed.
      FPosition->CopyFrom(*FTagsStack.back().OldPosition);
      RemoveTagFromStack(top);
    }
  }
}

void TdxHtmlImporter::RemoveTagFromStack(int32_t AIndex) {
  if (FLastOpenParagraphTagIndex > AIndex) --FLastOpenParagraphTagIndex;
  if (FLastOpenAnchorTagIndex > AIndex) --FLastOpenAnchorTagIndex;
  if (FLastOpenParagraphTagIndex == AIndex) FLastOpenParagraphTagIndex = -1;
  if (FLastOpenAnchorTagIndex == AIndex) FLastOpenAnchorTagIndex = -1;
  // Kept until the flags below are worked out: the entry owns the tag.
  const TdxOpenHtmlTag entry = std::move(FTagsStack[static_cast<size_t>(AIndex)]);
  TdxTagBase* removed = entry.Tag;
  --FOpenTagCounts[static_cast<size_t>(removed->Name())];
  FTagsStack.erase(FTagsStack.begin() + AIndex);
  // Raw text is used inside a preformatted tag, but not inside a table opened within it. When a
  // tag of either kind leaves, the stack is searched from the top to the nearest preformatted tag.
  // With pre, table, pre open, the upper pre is met first and text is raw; with pre, table the
  // table is met first and it is not.
  if (FHasPreformattedTagInStack &&
      (dynamic_cast<TdxPreformattedTag*>(removed) != nullptr || IsTagOf(removed, TdxHtmlTagNameID::Table))) {
    bool tableAbove = false;
    FHasPreformattedTagInStack = false;
    for (auto it = FTagsStack.rbegin(); it != FTagsStack.rend(); ++it) {
      if (IsTagOf(it->Tag, TdxHtmlTagNameID::Table)) tableAbove = true;
      if (dynamic_cast<TdxPreformattedTag*>(it->Tag) != nullptr) {
        FHasPreformattedTagInStack = true;
        break;
      }
    }
    FUseRawContent = FHasPreformattedTagInStack && !tableAbove;
  }
}

// After a removal AIndex is the first entry that stood above the removed one.
void TdxHtmlImporter::ReapplyInnerTagStyles(int32_t AIndex) {
  for (size_t i = static_cast<size_t>(AIndex); i < FTagsStack.size(); ++i) {
    TdxOpenHtmlTag& entry = FTagsStack[i];
    if (!entry.Tag->ApplyStylesToInnerHtml()) continue;
    // The saved position is renewed before the tag's properties go on. Otherwise closing this
    // inner tag later would bring back the formatting of the outer tag already closed.
    entry.OldPosition->CopyFrom(*FPosition);
    entry.Tag->ApplyProperties();
  }
}

// Text goes to the tag processed last; before the first tag there is none and the text is dropped.
void TdxHtmlImporter::ProcessContentElement() {
  if (FTag == nullptr) return;
  const String text = GetElementContentText();
  if (text.empty()) return;
  if (!TakeNoteNumberText(text)) FTag->AppendContent(text, FUseRawContent);
  // Remembers across elements whether the last text ended in a space: after "a " the leading space
  // of " b" is left out and the result reads "a b". An empty text returns earlier and leaves the
  // answer as it was.
  FCanInsertSpace = text.back() != u' ';
}

String TdxHtmlImporter::GetElementContentText() {
  if (InnermostTagIsIgnored()) return String();
  String text;
  if (FUseRawContent) {
    text = FElement->RawText();
  } else {
    text = static_cast<const TdxContent&>(*FElement).ContentText();
    // One character is enough to remove, since white space in this text is already collapsed. It
    // goes at the start of a paragraph or line and after a text that ended in a space; raw text
    // keeps all of its spaces.
    if (!text.empty() && platform::text::IsWhiteSpace(text[0]) &&
        (FIsEmptyParagraph || FIsEmptyLine || !FCanInsertSpace))
      text.erase(0, 1);
  }
  // A control character (a byte of 7, say, or "&#7;") is no text a browser shows: kept, it took a
  // glyph's width in our layout, and a place no XML file has for it in our DOCX.
  String result = DecodeStringContent(text);
  // Filters after decoding, so a control character written as a reference is caught too. Tab, line
  // feed, carriage return and form feed stay.
  std::erase_if(result, [](Char ACh) {
    return ACh < 0x20 && ACh != u'\t' && ACh != u'\n' && ACh != u'\r' && ACh != u'\f';
  });
  return result;
}

String TdxHtmlImporter::DecodeStringContent(const String& AText) {
  if (AText.empty()) return String();
  if (FSuppressEncoding) return DecodeCharacterReferences(AText);
  String decoded;
  // The current tag may decode its own text; the importer does so only when the tag declines.
  if (FTag != nullptr && FTag->DecodeStringContent(AText, decoded)) return decoded;
  // The code page goes first. A reference such as "&#8364;" stands for a character above 255,
  // which ApplyEncoding would cut to one byte if the references were resolved before it.
  return DecodeCharacterReferences(ApplyEncoding(AText));
}

// Takes the characters back to the bytes they were read from and decodes these with the code page.
// If the code page is not supported or gives nothing, the text is returned unchanged, one
// character for each byte.
String TdxHtmlImporter::ApplyEncoding(const String& AText) const {
  std::vector<uint8_t> bytes(AText.size());
  std::transform(AText.begin(), AText.end(), bytes.begin(),
                 [](Char ACh) { return static_cast<uint8_t>(ACh & 0xFF); });
  if (platform::text::IsCodePageSupported(FCodePage)) {
    String decoded = platform::text::BytesToString(FCodePage, bytes);
    if (!decoded.empty()) return decoded;
  }
  return AText;
}

// Keeps the size together with the flag saying whether it is set explicitly; the size alone would
// not show whether it was inherited.
TdxHtmlImporter::TSavedFontSize TdxHtmlImporter::SaveFontSize() const {
  const TdxCharacterFormattingBase& character = FPosition->CharacterFormatting();
  return {character.DoubleFontSize(), character.Options().GetValue(TCharOption::UseDoubleFontSize)};
}

void TdxHtmlImporter::RestoreFontSize(const TSavedFontSize& ASaved) {
  TdxCharacterFormattingBase& character = FPosition->CharacterFormatting();
  if (character.DoubleFontSize() != ASaved.DoubleFontSize) character.SetDoubleFontSize(ASaved.DoubleFontSize);
  // Done after the size, so a flag that was off before ends up off, whatever setting the size does
  // to it.
  if (!ASaved.UseDoubleFontSize) character.MutableOptions().SetValue(TCharOption::UseDoubleFontSize, false);
}

void TdxHtmlImporter::AppendText(const String& AText) {
  if (AText.empty()) return;
  AppendText(*PieceTable(), AText);
}

// The font size of the position is put back after the insert, also when the insert throws, so the
// next text starts from the same size.
void TdxHtmlImporter::AppendText(TdxPieceTable& APieceTable, const String& AText) {
  const TSavedFontSize saved = SaveFontSize();
  platform::TryFinally([&] { APieceTable.InsertText(*FPosition, AText); }, [&] { RestoreFontSize(saved); });
  SetAppendObjectProperty();
}

// For preformatted text. With the option set, each space becomes U+00A0, which keeps runs of
// spaces and stops lines from wrapping at them.
void TdxHtmlImporter::AppendPlainText(const String& AText) {
  String text = AText;
  if (FOptions.ReplaceSpaceWithNonBreakingSpaceInsidePre())
    std::replace(text.begin(), text.end(), u' ', Char(0x00A0));
  const TSavedFontSize saved = SaveFontSize();
  platform::TryFinally([&] { PieceTable()->InsertPlainText(*FPosition, text); },
                       [&] { RestoreFontSize(saved); });
  SetAppendObjectProperty();
}

// Unlike the text methods it does not touch FIsEmptyParagraph and FIsEmptyLine; its callers have
// to see to them.
void TdxHtmlImporter::AppendParagraph() {
  const TSavedFontSize saved = SaveFontSize();
  platform::TryFinally(
      [&] {
        // The mark is inserted where the position is, and the position moves past it.
        InsertParagraphAtPosition();
        FPosition->SetLogPosition(FPosition->LogPosition() + 1);
        FPosition->SetParagraphIndex(FPosition->ParagraphIndex() + 1);
        // Between paragraphs no edit of the model is under way: the steps the load recorded need
        // not wait for its end (a table's covered cells alone make one paragraph each).
        DocumentModel()->ReleaseSetContentHistoryItems();
      },
      [&] { RestoreFontSize(saved); });
}

// While the content of the main piece table is being set, the paragraph goes in directly and the
// report of the change is put off; one report at the end replaces one for each paragraph. In any
// other state the model's own command is used.
void TdxHtmlImporter::InsertParagraphAtPosition() {
  TdxPieceTable& table = *PieceTable();
  const TdxDocumentModel& model = *DocumentModel();
  const int32_t logPosition = FPosition->LogPosition();
  const TdxDocumentModelDeferredChanges* changes = model.DeferredChanges();
  // A position outside the text goes to the command, which refuses it with its own message.
  if (&table != model.MainPieceTable() || changes == nullptr || !changes->IsSetContentMode() ||
      logPosition < 0 || logPosition > table.DocumentEndLogPosition()) {
    table.InsertParagraph(*FPosition, logPosition);
    return;
  }
  const int32_t paragraph = table.FindParagraphIndex(logPosition, true);
  const int32_t mark = table.InsertParagraphCore(paragraph, logPosition, false);
  // InsertParagraphCore returns the index of the mark's run, which then gets the character
  // formatting of the position.
  table.Runs()->GetItem(mark)->ApplyFormatting(*FPosition, false);
  table.ApplyNumberingToInsertedParagraph(paragraph);
  // The smallest index is enough, because the report runs from there to the end: inserts at 7, 3
  // and 9 leave 3.
  if (FFirstDirectInsertParagraph < 0 || paragraph < FFirstDirectInsertParagraph)
    FFirstDirectInsertParagraph = paragraph;
}

// Reports all the direct inserts of the import as one change. An index of -1 means there were
// none.
void TdxHtmlImporter::ReportDirectInserts() {
  if (FFirstDirectInsertParagraph < 0) return;
  TdxSimplePieceTable& table = *DocumentModel()->MainPieceTable();
  const TdxSimpleParagraphCollection& paragraphs = *table.Paragraphs();
  // As the command reports an insert: from the paragraph before it (a section's last paragraph is
  // reported from there) to the end of the text. Rows taken out since may have moved the end
  // before the first paragraph inserted.
  const int32_t first = std::clamp(FFirstDirectInsertParagraph - 1, 0, paragraphs.Count() - 1);
  FFirstDirectInsertParagraph = -1;
  table.ApplyChanges(TdxDocumentModelChangeType::InsertParagraph, paragraphs.GetItem(first)->FirstRunIndex(),
                     table.Runs()->Count() - 1);
}

void TdxHtmlImporter::SetAppendObjectProperty() {
  SetIsEmptyParagraph(false);
  FIsEmptyLine = false;
}

// Links do not nest, so one still open is ended here first. Nothing is inserted yet; the start is
// only remembered until ProcessHyperlinkEnd knows the length.
void TdxHtmlImporter::ProcessHyperlinkStart(const TdxHyperlinkInfo& AInfo) {
  ProcessHyperlinkEnd();
  FHyperlinkStart = FPosition->LogPosition();
  FHyperlinkInfo = AInfo;
}

// Returns true only if a hyperlink was really made. The start is cleared before any test, so a
// refused link is not tried again; its text stays as plain text.
bool TdxHtmlImporter::ProcessHyperlinkEnd() {
  if (!FHyperlinkStart) return false;
  const int32_t start = *FHyperlinkStart;
  FHyperlinkStart.reset();
  const int32_t end = FPosition->LogPosition();
  TdxPieceTable& pieceTable = *PieceTable();
  // A link without text is dropped here, as is a range that no longer fits the document.
  if (end <= start || start < 0 || end > pieceTable.DocumentEndLogPosition()) return false;
  if (!DocumentModel()->DocumentCapabilities()->HyperlinksAllowed()) return false;
  const int32_t before = pieceTable.DocumentEndLogPosition();
  // A link the model refuses where it stands (across a paragraph or a table cell) keeps its text.
  try {
    pieceTable.CreateHyperlink(start, end - start, FHyperlinkInfo);
  } catch (const std::exception&) {
    return false;
  }
  // The field's code went in at the start: what follows moved by its length.
  const int32_t inserted = pieceTable.DocumentEndLogPosition() - before;
  FPosition->SetLogPosition(FPosition->LogPosition() + inserted);
  for (TBookmarkInfo& bookmark : FProcessBookmarks)
    if (bookmark.Start > start) bookmark.Start += inserted;
  return true;
}

// Carries every place the import has remembered over the removal of table rows. A new field that
// stores a log position or paragraph index has to be added here and in
// MoveOnPastInsertedParagraph, or it would point to the wrong text afterwards.
void TdxHtmlImporter::MoveBackPastRemovedRows(const TdxContinuedRowsRemoval& ARemoval) {
  FPosition->SetLogPosition(ARemoval.LogPosition(FPosition->LogPosition()));
  FPosition->SetParagraphIndex(ARemoval.ParagraphIndex(FPosition->ParagraphIndex()));
  if (FHyperlinkStart) FHyperlinkStart = ARemoval.LogPosition(*FHyperlinkStart);
  for (TBookmarkInfo& bookmark : FProcessBookmarks) bookmark.Start = ARemoval.LogPosition(bookmark.Start);
  if (FOpenNoteMark) {
    FOpenNoteMark->Start = ARemoval.LogPosition(FOpenNoteMark->Start);
    FOpenNoteMark->Paragraph = ARemoval.ParagraphIndex(FOpenNoteMark->Paragraph);
  }
  // The marks of a note's own text count from its story's start, which lies before the table.
  if (!FOpenStories.empty()) {
    const int32_t base = FOpenStories.back().Start;
    for (TNoteMark& mark : FOwnNoteMarks) mark.Start = ARemoval.LogPosition(base + mark.Start) - base;
  }
  if (FPageBreakParagraph >= 0) FPageBreakParagraph = ARemoval.ParagraphIndex(FPageBreakParagraph);
}

// The same for one inserted paragraph mark. For an insert at position 20 and paragraph 5, position
// 20 stays and 21 becomes 22, while paragraph 5 already becomes 6.
void TdxHtmlImporter::MoveOnPastInsertedParagraph(int32_t ALogPosition, int32_t AParagraphIndex) {
  const auto log = [&](int32_t APosition) { return APosition > ALogPosition ? APosition + 1 : APosition; };
  const auto paragraph = [&](int32_t AIndex) { return AIndex >= AParagraphIndex ? AIndex + 1 : AIndex; };
  FPosition->SetLogPosition(log(FPosition->LogPosition()));
  FPosition->SetParagraphIndex(paragraph(FPosition->ParagraphIndex()));
  if (FHyperlinkStart) FHyperlinkStart = log(*FHyperlinkStart);
  for (TBookmarkInfo& bookmark : FProcessBookmarks) bookmark.Start = log(bookmark.Start);
  if (FOpenNoteMark) {
    FOpenNoteMark->Start = log(FOpenNoteMark->Start);
    FOpenNoteMark->Paragraph = paragraph(FOpenNoteMark->Paragraph);
  }
  if (!FOpenStories.empty()) {
    const int32_t base = FOpenStories.back().Start;
    // These marks count from the story's start, so each is made absolute, moved and made relative
    // again.
    for (TNoteMark& mark : FOwnNoteMarks) mark.Start = log(base + mark.Start) - base;
  }
  if (FPageBreakParagraph >= 0) FPageBreakParagraph = paragraph(FPageBreakParagraph);
}

// Open bookmarks form a stack: ProcessBookmarkEnd closes the one opened last.
void TdxHtmlImporter::ProcessBookmarkStart(const String& AName) {
  FProcessBookmarks.push_back(TBookmarkInfo{AName, FPosition->LogPosition()});
}

void TdxHtmlImporter::ProcessBookmarkEnd() {
  if (FProcessBookmarks.empty()) return;
  const TBookmarkInfo info = FProcessBookmarks.back();
  // Popped before the checks, so a bookmark that is refused does not upset the pairing of the
  // outer ones.
  FProcessBookmarks.pop_back();
  const int32_t end = FPosition->LogPosition();
  TdxPieceTable& pieceTable = *PieceTable();
  if (!DocumentModel()->DocumentCapabilities()->BookmarksAllowed()) return;
  // Unnamed bookmarks and ranges outside the text are dropped; an empty range, where start and end
  // are equal, is allowed.
  if (info.Name.empty() || info.Start < 0 || end < info.Start || end > pieceTable.DocumentEndLogPosition())
    return;
  pieceTable.CreateBookmarkCore(info.Start, end - info.Start, false, info.Name);
}

void TdxHtmlImporter::ApplyPendingPageBreak(TdxParagraph& AParagraph) {
  // Does nothing unless this is the paragraph noted when a tag asking for a break after it was
  // closed.
  if (FPageBreakParagraph < 0 || AParagraph.Index() != FPageBreakParagraph) return;
  // A block that closes the page leaves nothing to break before.
  if (AParagraph.IsEmpty() && AParagraph.Index() >= PieceTable()->Paragraphs()->Count() - 1) return;
  AParagraph.ParagraphProperties()->SetPageBreakBefore(true);
}

// Looks at the end of the document twice, so up to two empty paragraphs go: the spare one added
// before the import and one left open by the last block. A paragraph behind a table cell stays.
// Where nothing is removed, the last run takes the formatting of the position instead.
void TdxHtmlImporter::RemoveTrailingEmptyParagraphs() {
  TdxPieceTable& pieceTable = *PieceTable();
  for (int pass = 0; pass < 2; ++pass) {
    TdxParagraphCollection& paragraphs = *pieceTable.Paragraphs();
    const int32_t count = paragraphs.Count();
    if (count > 1 && paragraphs.GetItem(count - 1)->IsEmpty() && !paragraphs.GetItem(count - 2)->IsInCell() &&
        pieceTable.ShouldFixLastParagraph())
      pieceTable.FixLastParagraph();
    else
      pieceTable.Runs()->Last()->CharacterProperties()->CopyFrom(FPosition->CharacterFormatting());
  }
}

// Gives the bytes of a file next to the page, for style sheets and pictures alike. No value means
// not allowed, not local, outside the page's folder, missing or not readable within the limit;
// callers cannot tell these apart.
std::optional<std::string> TdxHtmlImporter::ReadLocalFile(const String& AHref, int64_t AMaxBytes) const {
  if (!FLocalFilesAllowed) return std::nullopt;
  const std::optional<std::string> path = LocalStyleSheetPath(AHref, FOptions.SourceUri());
  if (!path) return std::nullopt;
  const String source = FOptions.SourceUri();
  const std::string sourcePath = platform::ToUtf8(
      platform::SameTextAscii(StringView(source).substr(0, std::min<size_t>(7, source.size())), u"file://")
          ? platform::UriDecode(source.substr(7))
          : source);
  const size_t slash = sourcePath.find_last_of('/');
  const std::optional<std::string> folder =
      RealPath(slash == std::string::npos ? "." : sourcePath.substr(0, slash));
  const std::optional<std::string> real = RealPath(*path);
  // Both must exist on disk, the folder as well as the file; otherwise there is nothing to
  // compare.
  if (!folder || !real) return std::nullopt;
  // After ".." and symbolic links are resolved the file must still lie inside the page's folder.
  if (real->size() <= folder->size() || real->compare(0, folder->size(), *folder) != 0 ||
      (*real)[folder->size()] != '/')
    return std::nullopt;
  // Not through a link put in place since the check above.
  std::vector<uint8_t> bytes;
  if (platform::ReadBoundedFile(*real, {AMaxBytes, /*NoFollow=*/true}, bytes) != platform::BoundedRead::Read)
    return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

// The sheet has its own encoding, that of its byte-order mark or else UTF-8; the page's code page
// is not used for it.
std::optional<String> TdxHtmlImporter::ReadLinkedStyleSheet(const String& AHref) const {
  const std::optional<std::string> bytes = ReadLocalFile(AHref, MaxLinkedStyleSheetBytes);
  if (!bytes) return std::nullopt;
  const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
  const platform::text::ByteOrderMark mark = platform::text::DetectByteOrderMark(data);
  if (mark.CodePage >= 0) return platform::text::BytesToString(mark.CodePage, data.subspan(mark.Length));
  return platform::text::BytesToString(platform::text::CP_UTF8, data);
}

// Only names the picture and reads nothing. A data URI stays as it is, a local reference becomes a
// path, and anything else is returned trimmed.
String TdxHtmlImporter::ResolvePictureUri(const String& ASource) const {
  const String source = platform::Trim(ASource);
  if (HtmlPictureIsDataUri(source)) return source;
  if (const std::optional<std::string> path = LocalStyleSheetPath(source, FOptions.SourceUri()))
    return platform::FromUtf8(*path);
  return source;
}

std::optional<std::vector<uint8_t>> TdxHtmlImporter::ReadPictureBytes(const String& AUri) const {
  if (HtmlPictureIsDataUri(AUri)) {
    // Base64 gives three bytes for four characters: a longer text cannot stay under the cap.
    if (static_cast<int64_t>(AUri.size()) > MaxPictureBytes / 3 * 4 + 4096) return std::nullopt;
    std::vector<uint8_t> bytes;
    // The length test above is only rough, so the decoded size is tested against the cap again.
    if (!TdxDataStringUriStreamProvider::TryDecode(AUri, bytes) ||
        static_cast<int64_t>(bytes.size()) > MaxPictureBytes)
      return std::nullopt;
    return bytes;
  }
  const std::optional<std::string> bytes = ReadLocalFile(AUri, MaxPictureBytes);
  if (!bytes) return std::nullopt;
  return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

// Each URI is read once per import, and later uses copy the kept picture with their own width and
// height. A picture that could not be read is kept as well, so its placeholder is reused and the
// file is not tried again.
std::unique_ptr<TdxUriOfficeImage> TdxHtmlImporter::CreateUriBasedRichEditImage(const String& AUri,
                                                                                int32_t APixelWidth,
                                                                                int32_t APixelHeight) {
  auto found = FUniqueUriBasedImages.find(AUri);
  if (found != FUniqueUriBasedImages.end())
    return std::make_unique<TdxUriOfficeImage>(*found->second, APixelWidth, APixelHeight);
  // No service provider: the picture never fetches anything itself; what may be read is read here.
  auto image = std::make_unique<TdxUriOfficeImage>(
      DocumentModel()->ImageCache(), nullptr, std::vector<String>{AUri}, APixelWidth, APixelHeight, false);
  if (std::optional<std::vector<uint8_t>> bytes = ReadPictureBytes(AUri)) {
    std::unique_ptr<TdxOfficeImage> loaded;
    try {
      loaded = TdxOfficeImage::CreateImage(std::move(*bytes));
    } catch (const std::exception&) {
      loaded.reset();  // bytes that are no picture we read leave the placeholder
    }
    // A picture without width or height is treated like an unreadable one and leaves the
    // placeholder.
    if (loaded && loaded->SizeInPixels().cx > 0 && loaded->SizeInPixels().cy > 0) image->Deliver(*loaded);
  }
  // The copy for the caller is made before the picture is moved into the table.
  auto result = std::make_unique<TdxUriOfficeImage>(*image, APixelWidth, APixelHeight);
  FUniqueUriBasedImages.emplace(AUri, std::move(image));
  return result;
}

void TdxHtmlImporter::AppendInlineImage(const TdxOfficeImage& AImage, float AScaleX, float AScaleY) {
  // The model holds scales above 0 and below 10^7 percent; a page's larger or zero one is cut.
  const auto scale = [](float AValue) {
    // The limits are in percent: 0 becomes 1 and 20000000 becomes 9999999. An infinite value or
    // NaN, which clamp cannot order, becomes 100, the natural size.
    return std::isfinite(AValue) ? std::clamp(AValue, 1.0f, 9999999.0f) : 100.0f;
  };
  TdxInlinePictureRun* run =
      InsertInlinePicture(PieceTable(), FPosition->LogPosition(), AImage, scale(AScaleX), scale(AScaleY));
  run->ApplyFormatting(*FPosition, false);
  // The picture takes one place in the text, so the position moves on by one.
  FPosition->SetLogPosition(FPosition->LogPosition() + 1);
  SetAppendObjectProperty();
}

// For a tag that was pushed although nothing follows to close it. It does nothing unless ATag
// itself is on top. If the entry kept ownership, removing it would destroy ATag while
// CloseUnClosedTag still uses it.
void TdxHtmlImporter::CloseEmptyTag(TdxTagBase& ATag) {
  if (FTagsStack.empty() || FTagsStack.back().Tag != &ATag) return;
  TdxOpenHtmlTag& top = FTagsStack.back();
  // The entry owns the tag that is still running: it goes back to being the current tag.
  if (top.OwnedTag) FCurrentTag = std::move(top.OwnedTag);
  CloseUnClosedTag(ATag, static_cast<int32_t>(FTagsStack.size()) - 1);
}

// Tables that touch

void TdxHtmlImporter::FixBordersAndParagraphBetweenTables(TdxPieceTable& APieceTable) {
  if (!DocumentModel()->DocumentCapabilities()->TablesAllowed()) return;
  // Goes through the nesting levels from outside in and stops at the first without tables; a
  // nested table has its parent one level up, so there are no gaps. The list is built anew for
  // each level, because the paragraphs inserted for outer tables move the inner ones.
  for (int32_t level = 0;; ++level) {
    std::vector<TdxTable*> tables;
    for (int32_t i = 0; i < APieceTable.Tables()->Count(); ++i)
      if (TdxTable* table = APieceTable.Tables()->GetTable(i); table->NestedLevel() == level)
        tables.push_back(table);
    if (tables.empty()) return;
    std::stable_sort(tables.begin(), tables.end(), [](const TdxTable* A, const TdxTable* B) {
      return A->StartParagraphIndex() < B->StartParagraphIndex();
    });
    FixParagraphsBetweenTables(APieceTable, tables);
  }
}

void TdxHtmlImporter::FixParagraphsBetweenTables(TdxPieceTable& APieceTable,
                                                 std::vector<TdxTable*>& ATables) {
  // Two tables touch when one starts at the paragraph right after the other's last. A table over
  // paragraphs 3 to 8 and one from 9 on get a new paragraph 9, and the second table then starts at
  // 10.
  for (size_t i = 0; i + 1 < ATables.size(); ++i) {
    if (ATables[i]->EndParagraphIndex() + 1 == ATables[i + 1]->StartParagraphIndex())
      InsertParagraphBeforeTable(APieceTable, *ATables[i + 1]);
    FixTableBorders(*ATables[i]);
  }
  if (!ATables.empty()) FixTableBorders(*ATables.back());
}

// Puts an empty hidden paragraph in front of ATable, outside its cells. The model sees only a
// paragraph inserted at the table's first position, so the cells and bookmarks that begin there
// are moved by hand.
void TdxHtmlImporter::InsertParagraphBeforeTable(TdxPieceTable& APieceTable, TdxTable& ATable) {
  const int32_t index = ATable.StartParagraphIndex();
  const int32_t position = APieceTable.Paragraphs()->GetItem(index)->LogPosition();
  // The cells that begin with the table's first paragraph: the innermost one there (a table
  // nested at the start of the first cell included), then outwards while their tables are nested
  // no less deeply than this one.
  std::vector<TdxTableCell*> cells;
  for (TdxTableCell* cell = APieceTable.TableCellsManager()->GetCell(index);
       cell != nullptr && cell->StartParagraphIndex() == index &&
       cell->Table()->NestedLevel() >= ATable.NestedLevel();
       cell = cell->Table()->ParentCell())
    cells.push_back(cell);
  struct TBookmarkPlace {
    TdxBookmark* Bookmark;
    int32_t Start, End;
  };
  std::vector<TBookmarkPlace> bookmarks;
  // The places are noted before the insert, because the comparisons below need the old positions.
  for (int32_t i = 0; i < APieceTable.Bookmarks()->Count(); ++i) {
    TdxBookmark* bookmark = APieceTable.Bookmarks()->GetItem(i);
    bookmarks.push_back({bookmark, bookmark->Start(), bookmark->End()});
  }
  APieceTable.InsertParagraphCore(index, position, false);
  // Without this step the new paragraph would belong to the first cell and the tables would still
  // touch.
  for (TdxTableCell* cell : cells) cell->SetStartParagraphIndex(cell->StartParagraphIndex() + 1);
  // Whatever stood at the table's start or after it moves on with the table; the insertion
  // itself tells the bookmarks nothing. The end first, so the start never passes it.
  for (const TBookmarkPlace& place : bookmarks) {
    // With the table at position 40, a bookmark from 40 to 45 moves to 41 to 46, and one from 30
    // to 40 becomes 30 to 41.
    const int32_t start = place.Start >= position ? place.Start + 1 : place.Start;
    const int32_t end = place.End >= position ? place.End + 1 : place.End;
    if (place.Bookmark->End() != end)
      place.Bookmark->SetEndCore(TdxDocumentModelPosition::LogPositionToModelPosition(&APieceTable, end));
    if (place.Bookmark->Start() != start)
      place.Bookmark->SetStartCore(TdxDocumentModelPosition::LogPositionToModelPosition(&APieceTable, start));
  }
  TdxParagraph& paragraph = *APieceTable.Paragraphs()->GetItem(index);
  // The new paragraph was split off from the table's first one, so any numbering and formatting it
  // took from there is removed.
  if (paragraph.IsInList()) APieceTable.RemoveNumberingFromParagraph(paragraph);
  paragraph.ParagraphProperties()->ResetAllUse();
  TdxTextRunBase& mark = *APieceTable.Runs()->GetItem(paragraph.FirstRunIndex());
  mark.CharacterProperties()->ResetAllUse();
  mark.CharacterProperties()->SetHidden(true);
}

namespace {

// True when both sides set the border explicitly, the table's is drawn and the cell's is none. A
// drawn cell border stays, and so does a cell that sets nothing.
bool ShouldResetCellBorder(bool ATableUsesBorder, bool ACellUsesBorder, const TdxBorderBase& ACellBorder,
                           const TdxBorderBase& ATableBorder) {
  const auto drawn = [](TdxBorderLineStyle AStyle) {
    return AStyle != TdxBorderLineStyle::Nil && AStyle != TdxBorderLineStyle::None;
  };
  return ATableUsesBorder && ACellUsesBorder && drawn(ATableBorder.Style()) && !drawn(ACellBorder.Style());
}

}  // namespace

// Lets the table's outer border show where a cell at the edge says it has none. Only the outer
// edges are looked at: the left side of each first cell, the right side of each last cell, the top
// of the first row and the bottom of the last. A table of one row gets both of the latter.
void TdxHtmlImporter::FixTableBorders(TdxTable& ATable) {
  TdxTableProperties& properties = *ATable.TableProperties();
  // With space between the cells, their borders and the table's are drawn apart and do not
  // compete.
  if (properties.CellSpacing()->Value() > 0) return;
  const TdxTableBorders& table = *properties.Borders();
  const auto fix = [](TdxTableCell& ACell, bool ATableUses, const TdxBorderBase& ATableBorder, bool ACellUses,
                      const TdxBorderBase& ACellBorder, int32_t AMask) {
    // The cell stops overriding the table's border with none of its own.
    if (ShouldResetCellBorder(ATableUses, ACellUses, ACellBorder, ATableBorder))
      ACell.Properties()->ResetUse(AMask);
  };
  TdxTableRowCollection& rows = *ATable.Rows();
  for (int32_t r = 0; r < rows.Count(); ++r) {
    TdxTableRow& row = *rows[r];
    if (row.Cells()->Count() == 0) continue;
    TdxTableCell& first = *row.FirstCell();
    const TdxTableCellBorders& left = *first.Properties()->Borders();
    fix(first, table.UseLeftBorder(), *table.LeftBorder(), left.UseLeftBorder(), *left.LeftBorder(),
        left.LeftBorderMask());
    TdxTableCell& last = *row.LastCell();
    const TdxTableCellBorders& right = *last.Properties()->Borders();
    fix(last, table.UseRightBorder(), *table.RightBorder(), right.UseRightBorder(), *right.RightBorder(),
        right.RightBorderMask());
    for (TdxTableCell* cell : *row.Cells()) {
      const TdxTableCellBorders& borders = *cell->Properties()->Borders();
      if (r == 0)
        fix(*cell, table.UseTopBorder(), *table.TopBorder(), borders.UseTopBorder(), *borders.TopBorder(),
            borders.TopBorderMask());
      if (r == rows.Count() - 1)
        fix(*cell, table.UseBottomBorder(), *table.BottomBorder(), borders.UseBottomBorder(),
            *borders.BottomBorder(), borders.BottomBorderMask());
    }
  }
}

// The format

namespace {
// Exists only between InitializeHtmlFormat and FinalizeHtmlFormat; HtmlFileDialogFilter returns
// null outside that time, and a pointer it gave out ends with the filter.
std::unique_ptr<TdxFileDialogFilter> GHtmlFilter;
bool GHtmlFormatInitialized = false;
}  // namespace

const TdxFileDialogFilter* HtmlFileDialogFilter() { return GHtmlFilter.get(); }

std::unique_ptr<TdxDocumentModelImporter> TdxImportHtmlFormat::GetImporter(
    TdxDocumentModel* ADocumentModel, IdxImporterOptions* AOptions) const {
  return std::make_unique<TdxHtmlImporter>(ADocumentModel, AOptions);
}

std::shared_ptr<IdxDocumentImporter> TdxImportHtmlFormat::GetDocumentImporter() const {
  return std::make_shared<TdxHtmlDocumentImporter>();
}

const TdxFileDialogFilter* TdxHtmlDocumentImporter::Filter() const { return HtmlFileDialogFilter(); }

// Returns true or throws; a failed load never comes back as false. A null model raises an
// exception before the stream is touched.
bool TdxHtmlDocumentImporter::LoadDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                                           IdxImporterOptions* AOptions) {
  if (ADocumentModel == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ADocumentModel", nullptr);
  if (TdxInternalAPI* api = TdxInternalAPI::Of(*ADocumentModel)) {
    api->LoadDocumentHtmlContent(AStream, AOptions);
  } else {
    // A document made before the formats' start-up has no facade: it is read directly.
    TdxHtmlImporter importer(ADocumentModel, AOptions);
    importer.Import(&AStream);
  }
  return true;
}

// A second call does nothing until FinalizeHtmlFormat has run. The texts are registered before the
// filter is made, because its description is looked up among them.
void InitializeHtmlFormat() {
  if (GHtmlFormatInitialized) return;
  GHtmlFormatInitialized = true;
  RegisterHtmlTexts();
  GHtmlFilter = std::make_unique<TdxFileDialogFilter>(
      platform::GetResourceString(sdxRichEditFileFilterDescription_HtmlFiles),
      std::vector<String>{u"htm", u"html"});
  TdxImportFileFormats::RegisterFileFormat<TdxImportHtmlFormat>();
  RegisterHtmlExportFormat();
}

// Undoes the start-up and may be called without it. The filter goes last, after the formats that
// refer to it have been unregistered.
void FinalizeHtmlFormat() {
  if (!GHtmlFormatInitialized) return;
  GHtmlFormatInitialized = false;
  TdxImportFileFormats::UnRegisterFileFormat<TdxImportHtmlFormat>();
  UnregisterHtmlExportFormat();
  GHtmlFilter.reset();
}
