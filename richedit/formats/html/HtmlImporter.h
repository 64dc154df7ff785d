#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/CssParser.h"
#include "richedit/formats/DocumentModelImporter.h"
#include "richedit/formats/FileFormats.h"
#include "richedit/formats/ImportExportOptions.h"
#include "richedit/formats/html/HtmlInputPosition.h"
#include "richedit/formats/html/HtmlParser.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"

class TdxDocumentModel;
class TdxOfficeImage;
class TdxParagraph;
class TdxPieceTable;
class TdxUriOfficeImage;
class TdxTable;
class TdxTagBase;
class TdxTextBoxContentType;
class TdxHtmlTablesImportHelper;
class TdxContinuedRowsRemoval;

// What the tag classes see of the HTML reader.
// Where a positioned block of the page (absolute with a width, or floating with a width) stands:
// what the reader needs to make a text box of it. Lengths in model units.
struct TdxHtmlBoxPlacement {
  bool Absolute = false;
  TdxHtmlCssFloat Float = TdxHtmlCssFloat::NotSet;
  int32_t Width = 0;
  int32_t Height = 0;  // 0: as tall as its text
  int32_t Left = 0;
  int32_t Top = 0;
  // The mso-position hints as written, lower case; empty when the page gives none.
  String HorizontalRelative, VerticalRelative, HorizontalAlignment, VerticalAlignment;
  int32_t Padding[4] = {0, 0, 0, 0};   // top, right, bottom, left
  int32_t Distance[4] = {0, 0, 0, 0};  // the block's margins, in the same order
  int32_t OutlineWidth = 0;
  TdxAlphaColor OutlineColor = 0;
  TdxAlphaColor FillColor = 0;
  // The "data-wrap" attribute as written, lower case; empty for the square wrap.
  String Wrap;
  // A text box is made only for a block with an absolute width that floats or is absolute.
  bool IsBox() const {
    return Width > 0 && (Absolute || Float == TdxHtmlCssFloat::Left || Float == TdxHtmlCssFloat::Right);
  }
};

// How text flows round a text box, as our writer puts it in the box's "data-wrap" attribute and
// our reader takes it back: "square" (also a box without the attribute), "tight", "through",
// "top-and-bottom", "behind" and "in-front" (no wrap, behind or before the text).
String HtmlTextBoxWrapName(TdxFloatingObjectTextWrapType AType, bool ABehindDocument);
// false for a name that is none of those.
bool HtmlTextBoxWrapFromName(const String& AName, TdxFloatingObjectTextWrapType& AType,
                             bool& ABehindDocument);

class TdxCustomHtmlImporter : public TdxDocumentModelImporter {
 public:
  using TdxDocumentModelImporter::TdxDocumentModelImporter;
  // Always the document's main piece table.
  TdxPieceTable* PieceTable() const;
};

// Reads an HTML page into a document: a first pass turns the page into elements (style text
// collected, script bodies skipped), the corrector repairs table structure, and a second pass
// hands every element to a tag object that formats the input position and appends content.
// Bytes are decoded by their byte-order mark, else by a meta charset or detection (UTF-8 by
// default). A page is first read into a model of its own: one that fails there leaves the
// document as it was (a document that goes with a failed load is read once, directly). The
// second pass runs in one set-content bracket closed on every way out. javascript:, vbscript: and data: hrefs
// make no link and keep their text; style sheets apply by ascending specificity, then source order, and a
// tag's style attribute wins over every rule.
class TdxHtmlImporter : public TdxCustomHtmlImporter {
 public:
  // Deeper open tags are dropped (their text stays): each open tag keeps a copy of the whole
  // formatting state, so unbounded nesting would let a page claim unbounded memory and time.
  static constexpr int32_t MaxTagNesting = 2000;
  // A linked style sheet larger than this is not read.
  // Every tag is matched against every rule, so a page's rules beyond this many are dropped.
  static constexpr size_t MaxCssElements = 10000;
  static constexpr int64_t MaxLinkedStyleSheetBytes = int64_t{4} * 1024 * 1024;
  // A picture (a file, or the decoded content of a data: address) larger than this is not read.
  static constexpr int64_t MaxPictureBytes = int64_t{32} * 1024 * 1024;

  TdxHtmlImporter(TdxDocumentModel* ADocumentModel, IdxImporterOptions* AOptions);
  ~TdxHtmlImporter() override;

  // The options as this reader reads them (the defaults when the caller gave none).
  const TdxHtmlDocumentImporterOptions& HtmlOptions() const { return FOptions; }

  // For the tag classes
  TdxHtmlInputPosition& Position() const { return *FPosition; }
  std::vector<TdxOpenHtmlTag>& TagsStack() { return FTagsStack; }
  const TdxHtmlElementPtr& Element() const { return FElement; }
  TdxHtmlFontSize& HtmlFontSize() { return FHtmlFontSize; }
  int32_t RootDoubleFontSize() const { return FRootDoubleFontSize; }
  void SetRootDoubleFontSize(int32_t AValue) { FRootDoubleFontSize = AValue; }
  bool IsEmptyParagraph() const { return FIsEmptyParagraph; }
  void SetIsEmptyParagraph(bool AValue) {
    FIsEmptyParagraph = AValue;
    if (!AValue) FIsEmptyListItem = false;
  }
  bool IsEmptyLine() const { return FIsEmptyLine; }
  void SetIsEmptyLine(bool AValue) { FIsEmptyLine = AValue; }
  bool IsEmptyListItem() const { return FIsEmptyListItem; }
  void SetIsEmptyListItem(bool AValue) { FIsEmptyListItem = AValue; }
  int32_t LastOpenParagraphTagIndex() const { return FLastOpenParagraphTagIndex; }
  void SetLastOpenParagraphTagIndex(int32_t AValue) { FLastOpenParagraphTagIndex = AValue; }
  // A block that asked for a page break after it closed: the paragraph that follows it starts
  // the next page, whenever the reader formats that paragraph.
  void ApplyPendingPageBreak(TdxParagraph& AParagraph);
  int32_t LastOpenAnchorTagIndex() const { return FLastOpenAnchorTagIndex; }
  void SetLastOpenAnchorTagIndex(int32_t AValue) { FLastOpenAnchorTagIndex = AValue; }
  std::map<String, String>& HtmlNamespaces() { return FHtmlNamespaces; }
  const String& BaseUri() const { return FBaseUri; }
  void SetBaseUri(const String& AValue);
  const String& AbsoluteBaseUri() const { return FAbsoluteBaseUri; }
  int32_t CodePage() const { return FCodePage; }
  void SetCodePage(int32_t AValue);
  // The style sheets read so far (style elements and linked sheets), in the order read; their
  // rules reach the tags once the style-sheet parser is in place.
  const std::vector<String>& StyleSheetTexts() const { return FStyleSheetTexts; }
  // The style rules read so far, by ascending specificity and then in source order.
  const TdxCssElementList& CssElements() const { return FCssElements; }

  void AppendText(const String& AText);
  void AppendText(TdxPieceTable& APieceTable, const String& AText);
  void AppendPlainText(const String& AText);
  void AppendParagraph();
  void SetAppendObjectProperty();
  void OpenProcess(TdxTagBase& ATag);
  void CloseProcess(TdxTagBase& ATag);
  bool OpenTagIsFoundAndRemoved(TdxTagBase& ATag);
  void CloseUnClosedTag(TdxTagBase& ATag, int32_t AIndex);
  // Closes the tags open above the index, from the top down, each through a fresh tag object.
  void CloseTagsAbove(int32_t AIndex);
  // The tables being read; made with the reader.
  TdxHtmlTablesImportHelper& TablesImportHelper() const { return *FTablesImportHelper; }
  static TdxHtmlTagNameID GetTagNameID(StringView AName) { return TdxHtmlParser::GetTagNameID(AName); }
  void ParseCssElementCollection(const String& AText);
  // One scratch document for the cell properties of every style rule and attribute of the page:
  // a document made for each style attribute cost far more than the attribute.
  const std::shared_ptr<TdxDocumentModel>& CssCellDocument();
  String DecodeStringContent(const String& AText);
  String ApplyEncoding(const String& AText) const;
  // A hyperlink runs from its start to ProcessHyperlinkEnd (or the end of the page); one without
  // text leaves nothing. A link never nests: a new start ends the one in progress.
  void ProcessHyperlinkStart(const TdxHyperlinkInfo& AInfo);
  // Whether the ended hyperlink had text and was made.
  bool ProcessHyperlinkEnd();
  // The numbering lists that imported paragraphs use.
  void MarkNumberingListUsed(int32_t AIndex) { FUsedNumberingLists.insert(AIndex); }
  bool IsNumberingListUsed(int32_t AIndex) const { return FUsedNumberingLists.count(AIndex) != 0; }
  bool HasHyperlinkInProgress() const { return FHyperlinkStart.has_value(); }
  // Rows the table repair deleted with their text: the input position and the starts the reader
  // keeps of what it has still to close move back with the text.
  void MoveBackPastRemovedRows(const TdxContinuedRowsRemoval& ARemoval);
  // A paragraph the table repair inserted at ALogPosition as paragraph AParagraphIndex: what lies
  // after it moves on by its mark.
  void MoveOnPastInsertedParagraph(int32_t ALogPosition, int32_t AParagraphIndex);
  void ProcessBookmarkStart(const String& AName);
  void ProcessBookmarkEnd();
  static String GetAbsoluteBaseUri(const String& ABaseUri);
  // Reads a linked style sheet, only from a regular file inside the folder of the page.
  std::optional<String> ReadLinkedStyleSheet(const String& AHref) const;
  // Off for a paste: clipboard data has no folder of its own, so no local file is read for it
  // (pictures then come from data: addresses only, and linked style sheets not at all).
  bool LocalFilesAllowed() const { return FLocalFilesAllowed; }
  void SetLocalFilesAllowed(bool AValue) { FLocalFilesAllowed = AValue; }

  // Pictures. A source address is kept as written when it is a data: address, resolved against
  // the page's location when it is relative or a file, and kept as written otherwise.
  String ResolvePictureUri(const String& ASource) const;
  // The bytes of a picture: a data: address decoded (at most MaxPictureBytes) or a regular file
  // inside the page's folder. Nothing is ever fetched over the network.
  std::optional<std::vector<uint8_t>> ReadPictureBytes(const String& AUri) const;
  // A picture for the address at a target size in pixels: loaded when ReadPictureBytes gives a
  // picture, else the placeholder keeping the address. Pictures of one address share one load.
  std::unique_ptr<TdxUriOfficeImage> CreateUriBasedRichEditImage(const String& AUri, int32_t APixelWidth,
                                                                 int32_t APixelHeight);
  // Inserts an inline picture at the input position, which moves past it.
  void AppendInlineImage(const TdxOfficeImage& AImage, float AScaleX, float AScaleY);
  // Closes a tag that an empty element opened: it stays alive for the closing steps.
  void CloseEmptyTag(TdxTagBase& ATag);

  // Clipboard HTML marks its fragment with comments; the position of each registered mark is
  // kept as a zero-length bookmark "_dx_frag_" + the mark. A mark registered twice raises
  // "Duplicates not allowed".
  void RegisterCommentMarksToCollectPositions(const std::vector<String>& AMarks);
  // The log position of the mark's comment, or -1 when it is not registered or never met.
  int32_t GetMarkPosition(const String& AMark) const;

  // Office-made pages carry notes, the page header and the page footer as divisions of their own
  // (LibreOffice's "sdfootnote1", "sdendnote1", title "header" and "footer") and mark a note's
  // reference with a classed anchor ("sdfootnoteanc" in the text, "sdfootnotesym" in the note).
  // A story division is read like any text and moved into its story when it closes; a reference
  // anchor becomes the note's reference in place of its number text.
  // A positioned block becomes a text box (TextBox) in the same way, anchored where it stood.
  enum class TdxHtmlStoryKind : uint8_t { FootNote, EndNote, Header, Footer, TextBox };
  // False when the division stays in the text.
  bool BeginStoryDivision(const TdxTagBase& ATag, TdxHtmlStoryKind AKind, const String& AId,
                          const TdxHtmlBoxPlacement* APlacement = nullptr);
  // AOwn: the mark inside the note's own text, which becomes the note's number there.
  void BeginNoteMark(bool AEndNote, bool AOwn, const String& ANoteId);
  void EndNoteMark();
  // An href's fragment that the page links to: a block's id becomes a bookmark only then.
  void AddLinkedBookmarkName(const String& AName);
  // A bookmark made for a block's id, kept only when something links to it.
  void AddBlockIdBookmark(const String& AName) { ++FBlockIdBookmarks[AName]; }

  [[noreturn]] void ThrowInvalidFile() override;

 protected:
  void ImportCore(platform::Stream& AStream) override;

 private:
  struct TSavedFontSize {
    int32_t DoubleFontSize = 0;
    bool UseDoubleFontSize = false;
  };

  void ImportCoreWithPosition(std::vector<uint8_t> ABytes);
  // A paragraph mark at the position, with its formatting: in the main text of a load, what the
  // model's insert command edits, without its bracket, transaction and change reports, which
  // ReportDirectInserts makes once for all; elsewhere through the command.
  void InsertParagraphAtPosition();
  void ReportDirectInserts();
  // The part of the load's progress an import covers: the whole range, or one half of it for the
  // trial read and the real one, each a first pass (reading the page) and a second (making the
  // document).
  struct TProgressShare {
    TdxProgressIndication* Indication = nullptr;  // not owned; none: nothing is told
    int64_t Min = 0;                              // the range the indication was begun over
    int64_t Max = 0;
    double From = 0;  // the share, as fractions of the range
    double To = 1;
  };
  // Tells the indication how far this import is: AFraction (0 to 1) of its pass, the first pass
  // or the second.
  void ReportProgress(bool ASecondPass, double AFraction);
  void SetDocumentDefaults();
  void ParseElements(TdxHtmlElementList& AElements, TdxHtmlTextReader& AReader);
  void ProcessElements(TdxHtmlElementList AElements);
  void ProcessHtmlElement();
  void ProcessTagElement();
  void ProcessContentElement();
  void ProcessCommentElement();
  String GetElementContentText();
  void ProcessTag(TdxTagBase& ATag);
  void ProcessEmptyTag(TdxTagBase& ATag);
  void ReapplyInnerTagStyles(int32_t AIndex);
  void RemoveTagFromStack(int32_t AIndex);
  void RemoveTrailingEmptyParagraphs();
  // Two tables of one nesting level with nothing between them would be read back as one: a
  // hidden empty paragraph keeps them apart. Outer cell borders that declare none then give way
  // to the table's own border.
  void FixBordersAndParagraphBetweenTables(TdxPieceTable& APieceTable);
  void FixParagraphsBetweenTables(TdxPieceTable& APieceTable, std::vector<TdxTable*>& ATables);
  void InsertParagraphBeforeTable(TdxPieceTable& APieceTable, TdxTable& ATable);
  static void FixTableBorders(TdxTable& ATable);
  bool InnermostTagIsIgnored() const;
  std::optional<std::string> ReadLocalFile(const String& AHref, int64_t AMaxBytes) const;
  TSavedFontSize SaveFontSize() const;
  void RestoreFontSize(const TSavedFontSize& ASaved);
  // Stories
  struct TOpenStory {
    const TdxTagBase* Tag = nullptr;  // not owned: the division's open tag
    TdxHtmlStoryKind Kind = TdxHtmlStoryKind::FootNote;
    String Id;
    int32_t Start = 0;
    TdxHtmlBoxPlacement Placement;  // of a text box
  };
  // The look of a reference's number text, which the reference takes in its place.
  struct TNoteNumberFormatting {
    TdxCharacterFormattingInfo Info;
    TdxCharacterFormattingOptions Options;
    int32_t StyleIndex = 0;
  };
  struct TNoteMark {
    bool EndNote = false;
    bool Own = false;
    String NoteId;
    int32_t Start = 0;
    int32_t Length = 0;  // once closed
    int32_t Paragraph = 0;
    // Of a reference in the text: how much number text was taken, and its look.
    size_t NumberLength = 0;
    std::shared_ptr<const TNoteNumberFormatting> Formatting;
  };
  // A reference's number is never inserted: a number longer than this, or text in another
  // paragraph, was no number, and the reference ends before it.
  static constexpr size_t MaxNoteNumberLength = 16;
  // True when the text was the number of the open reference in the text, taken by it.
  bool TakeNoteNumberText(const String& AText);
  void InsertNoteRun(const TNoteMark& AMark);
  // Moves the innermost open story's text into its story, once its division closed.
  void FinishStoryDivision();
  TdxPieceTable* StoryPieceTable(TdxHtmlStoryKind AKind, const String& AId);
  // Anchors a text box with the moved text at the division's place.
  void InsertTextBox(const TOpenStory& AStory, std::unique_ptr<TdxTextBoxContentType> AContent);
  int32_t NoteIndex(bool AEndNote, const String& AId);
  void ReplaceByNoteRun(TdxPieceTable& APieceTable, int32_t AStart, int32_t ALength, bool AEndNote,
                        int32_t ANoteIndex);
  void RemoveUnlinkedBlockIdBookmarks();

  std::vector<TOpenStory> FOpenStories;
  std::optional<TNoteMark> FOpenNoteMark;
  std::vector<TNoteMark> FOwnNoteMarks;  // of the open story, relative to its start
  std::map<String, int32_t> FFootNoteIndexes, FEndNoteIndexes;
  bool FHeaderRead = false, FFooterRead = false;
  std::map<String, String> FLinkedBookmarkNames;  // upper-cased, as the first link writes it
  std::map<String, int32_t> FBlockIdBookmarks;    // name, bookmarks made for it

  TdxHtmlDocumentImporterOptions FOptions;
  std::unique_ptr<TdxHtmlParser> FParser;
  std::unique_ptr<TdxHtmlTablesImportHelper> FTablesImportHelper;
  std::unique_ptr<TdxHtmlInputPosition> FPosition;
  std::vector<TdxOpenHtmlTag> FTagsStack;
  // Open tags per tag id, so that a closing tag with no open counterpart costs no stack search.
  std::array<int32_t, HtmlTagNameIDCount> FOpenTagCounts{};
  TdxHtmlElementPtr FElement;
  TdxTagBase* FTag = nullptr;               // not owned: the tag of the last tag element that had a class
  std::unique_ptr<TdxTagBase> FCurrentTag;  // the current tag while no stack entry owns it
  TdxHtmlFontSize FHtmlFontSize;
  int32_t FRootDoubleFontSize = 24;
  bool FIsEmptyParagraph = true;
  bool FIsEmptyLine = false;
  bool FIsEmptyListItem = false;
  bool FCanInsertSpace = true;
  bool FStyleTagIsOpen = false;
  bool FUseRawContent = false;
  bool FHasPreformattedTagInStack = false;
  bool FSuppressEncoding = false;
  int32_t FLastOpenParagraphTagIndex = -1;
  int32_t FPageBreakParagraph = -1;  // the paragraph after a block with a page break after it
  int32_t FLastOpenAnchorTagIndex = -1;
  int32_t FCodePage = platform::text::CP_UTF8;
  String FBaseUri;
  String FAbsoluteBaseUri;
  std::map<String, String> FHtmlNamespaces;
  std::vector<String> FStyleSheetTexts;
  TdxCssElementList FCssElements;
  std::shared_ptr<TdxDocumentModel> FCssCellDocument;
  struct TBookmarkInfo {
    String Name;
    int32_t Start = 0;
  };
  std::vector<TBookmarkInfo> FProcessBookmarks;
  // The first paragraph that AppendParagraph inserted without the model's command since the
  // changes were last reported; -1 for none.
  int32_t FFirstDirectInsertParagraph = -1;
  std::optional<int32_t> FHyperlinkStart;
  std::set<int32_t> FUsedNumberingLists;
  TdxHyperlinkInfo FHyperlinkInfo;
  std::map<String, bool> FMarkTable;  // mark text, whether a comment made its bookmark
  bool FLocalFilesAllowed = true;
  TProgressShare FProgress;
  // The first picture made for each address in this import; later ones share its load.
  std::map<String, std::unique_ptr<TdxUriOfficeImage>> FUniqueUriBasedImages;
};

class TdxImportHtmlFormat : public TdxImportFileFormat {
 public:
  static constexpr TdxRichEditDocumentFormat ClassDocumentFormat = TdxRichEditDocumentFormat::Html;
  TdxRichEditDocumentFormat GetDocumentFormat() const override { return ClassDocumentFormat; }
  std::unique_ptr<TdxDocumentModelImporter> GetImporter(TdxDocumentModel* ADocumentModel,
                                                        IdxImporterOptions* AOptions) const override;
  std::shared_ptr<IdxDocumentImporter> GetDocumentImporter() const override;
};

class TdxHtmlDocumentImporter : public IdxDocumentImporter {
 public:
  TdxRichEditDocumentFormat Format() const override { return TdxRichEditDocumentFormat::Html; }
  const TdxFileDialogFilter* Filter() const override;
  std::unique_ptr<IdxImporterOptions> SetupLoading() const override {
    return std::make_unique<TdxHtmlDocumentImporterOptions>();
  }
  bool LoadDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                    IdxImporterOptions* AOptions) override;
};

// The "HyperText Markup Language Format" filter; none before the start-up.
const TdxFileDialogFilter* HtmlFileDialogFilter();

// Builds the HTML filter and registers the reader; run after the formats framework's start-up.
// A second call, or a finalisation without one, changes nothing.
void InitializeHtmlFormat();
void FinalizeHtmlFormat();
