#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/String.h"
#include "richedit/formats/ImportExportOptions.h"
#include "richedit/formats/html/HtmlWebControls.h"
#include "richedit/model/document/DocumentModelExporter.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/formatting/CharacterFormatting.h"

class TdxBorderInfo;
class TdxOfficeImage;
class TdxOfficeImageReference;
class TdxParagraph;
class TdxWidthUnit;

// Turns a picture into the URI its img element gets: a file beside the page, a data: URI, or
// empty when it cannot be stored.
class IdxOfficeImageRepository {
 public:
  virtual ~IdxOfficeImageRepository() = default;
  virtual String GetImageSource(const TdxOfficeImage* AImage) = 0;
};

// The character formatting of one piece of text; equal pieces share one span.
struct TdxHtmlExporterTextProperties {
  TdxSharedFontName FontName;  // the formatting's own, not a copy of its text
  bool Bold = false;
  bool Italic = false;
  TdxAlphaColor ForeColor = 0;
  TdxAlphaColor BackColor = 0;
  bool Underline = false;
  bool Strikeout = false;
  bool AllCaps = false;
  TdxCharacterFormattingScript Script = TdxCharacterFormattingScript::Normal;
  int32_t DoubleFontSize = 24;

  // The script is not compared: text with a script never merges.
  bool operator==(const TdxHtmlExporterTextProperties& AOther) const {
    return TdxFontName::SameText(FontName.get(), AOther.FontName.get()) && Bold == AOther.Bold &&
           Italic == AOther.Italic && ForeColor == AOther.ForeColor && BackColor == AOther.BackColor &&
           Underline == AOther.Underline && Strikeout == AOther.Strikeout && AllCaps == AOther.AllCaps &&
           DoubleFontSize == AOther.DoubleFontSize;
  }
};

namespace htmlexport {
// "0.##" points: 12 gives 12pt, 10.5 gives 10.5pt.
String GetHtmlSizeInPoints(double ASize);
// The run text with the characters HTML gives a meaning replaced by references, line breaks as
// <br/>, page and column breaks as blanks, characters that XML forbids dropped and, unless the
// marker is a tab itself, tabs replaced by the marker.
String PreprocessHtmlContentText(StringView AText, const String& ATabMarker);
// Runs of two or more blanks, and a blank at the start, as a span of no-break spaces.
String RewriteSpaceRuns(StringView AText);
// A border as "none" or "width colour style".
String GetHtmlBorder(const TdxBorderInfo& ABorder);
// Addresses that would run code in the reader's browser.
bool IsScriptUri(StringView AUri);
}  // namespace htmlexport

// Walks the document and builds the page's body as web controls under the parent control that
// the page writer gives: paragraphs, spans, lists, tables, pictures, bookmarks, hyperlinks and the
// notes at the end.
class TdxHtmlContentExporter : public TdxDocumentModelExporter {
 public:
  TdxHtmlContentExporter(TdxDocumentModel* ADocumentModel, TdxHtmlDocumentExporterOptions* AOptions,
                         IdxOfficeImageRepository* AImageRepository, IdxScriptContainer* AScriptContainer);
  ~TdxHtmlContentExporter() override;

  using TdxDocumentModelExporter::Export;
  void Export(platform::Stream&) override {}
  String ExportSaveMemory() override { return String(); }
  // Exports the document into AParent. With ABlockWriter, each paragraph or table finished
  // directly under AParent is rendered to it at once and its controls let go, so that the page is
  // never held whole as controls; AParent is left with what follows the last such block.
  void Export(TdxWebControlBase* AParent, TdxHtmlTextWriter* ABlockWriter = nullptr);

 protected:
  void ExportDocument() override;
  int32_t ExportParagraph(TdxParagraph& AParagraph) override;
  int32_t ExportTable(TdxTableInfo& ATableInfo) override;
  void ExportTableRow(TdxTableRow& ARow, TdxTableInfo& ATableInfo) override;
  void ExportTableCell(TdxTableCell& ACell, TdxTableInfo& ATableInfo) override;
  // A header's or footer's page number or page count as the first page shows it.
  void ExportTextRun(TdxTextRun& ARun) override;
  void ExportSeparatorTextRun(TdxSeparatorTextRun&) override {}
  void ExportInlinePictureRun(TdxInlinePictureRun& ARun) override;
  void ExportFloatingObjectAnchorRun(TdxFloatingObjectAnchorRun& ARun) override;
  void ExportFieldCodeStartRun(TdxFieldCodeStartRun& ARun) override;
  void ExportFieldCodeEndRun(TdxFieldCodeEndRun& ARun) override;
  void ExportFieldResultEndRun(TdxFieldResultEndRun& ARun) override;
  void ExportFootNoteRun(TdxFootNoteRun& ARun) override;
  void ExportEndNoteRun(TdxEndNoteRun& ARun) override;
  void ExportBookmarkStart(TdxBookmark& ABookmark) override;
  void ExportBookmarkEnd(TdxBookmark& ABookmark) override;
  // Bookmark bounds moved out of hyperlinks, and each bookmark cut at the start of the next.
  std::unique_ptr<TdxVisitableDocumentIntervalBoundaryIterator> CreateIntervalBoundaryIterator() override;
  void ExportIntervalBoundariesAt(int32_t ARunIndex, int32_t AOffset) override;
  bool SkipEmptyParagraphAfterNestedTable() const override { return true; }
  bool ShouldExportInlinePicture(TdxInlinePictureRun& ARun) override;
  void ExportFirstPageHeader(TdxSectionHeader&, bool) override {}
  void ExportOddPageHeader(TdxSectionHeader&, bool) override {}
  void ExportEvenPageHeader(TdxSectionHeader&, bool) override {}
  void ExportFirstPageFooter(TdxSectionFooter&, bool) override {}
  void ExportOddPageFooter(TdxSectionFooter&, bool) override {}
  void ExportEvenPageFooter(TdxSectionFooter&, bool) override {}

 private:
  template <typename T, typename... TArgs>
  T* Make(TArgs&&... AArgs) {
    auto control = std::make_unique<T>(std::forward<TArgs>(AArgs)...);
    T* result = control.get();
    FObjectsToDelete.push_back(std::move(control));
    return result;
  }
  TdxWebControlBase* CurrentParent() const { return FControlStack.back(); }
  void PushControl(TdxWebControlBase* AControl) { FControlStack.push_back(AControl); }
  TdxWebControlBase* PopControl();
  void AddChildControl(TdxWebControlBase* AParent, TdxWebControlBase* AChild) {
    AParent->Controls().Add(AChild);
  }
  void PopTo(size_t ADepth);
  // Renders the finished blocks under the root to the block writer and frees their controls,
  // when no open element or list of the export still points into them.
  void WriteFinishedBlocks();
  // In a long paragraph directly under the root, the spans before the last (which the next text
  // may still join) are rendered and freed as the paragraph goes, after its begin tag.
  void WriteFinishedParagraphPart();
  // Frees every control made but those given and what they hold.
  void FreeControlsBut(std::vector<TdxWebControlBase*> AKept);
  // The document's pages as its layout counts them, asked once; 1 when nobody knows.
  int32_t DocumentPageCount();
  void AddFloatingObjectStyle(TdxFloatingObjectAnchorRun& ARun, TdxHtmlControl& AControl);
  // "left" or "right" for an object that floats at that side of the column, else empty.
  static String FloatingObjectFloat(TdxFloatingObjectAnchorRun& ARun);

  TdxHtmlExporterTextProperties CreateTextProperties(TdxTextRunBase& ARun);
  void ExportTextCore(const TdxHtmlExporterTextProperties& AProperties, const String& AText);
  void ExportRunText(TdxTextRunBase& ARun, const String& AText);
  void ExportEmptyParagraph(TdxTextRunBase& AParagraphMark);
  TdxHtmlGenericControl* CreateTextControl(const String& AText);
  void AppendText(TdxWebControlBase* AParent, const String& AText);
  void SetTextProperties(TdxHtmlControl& AControl, const TdxHtmlExporterTextProperties& AProperties,
                         bool AForce);
  void ApplyCss(TdxHtmlControl& AControl, TdxCssStyleCollection& AStyle, const String& AExtra);
  TdxHtmlGenericControl* CreateParagraphControl(TdxParagraph& AParagraph);
  void FillParagraphStyle(TdxParagraph& AParagraph, TdxCssStyleCollection& AStyle);

  void ExportListParagraph(TdxParagraph& AParagraph);
  void OpenListLevels(TdxParagraph& AParagraph, const TdxNumberingListCounters& ACounters);
  void OpenListLevel(TdxParagraph& AParagraph, int32_t ACounter);
  void CloseListLevel();
  void CloseAllLists();
  bool IsListControl(const TdxWebControlBase* AControl) const;
  bool ShouldAddNumberingListStartAttribute(TdxParagraph& AParagraph);
  void IncreaseListNesting();
  void DecreaseListNesting();

  String WidthToPixels(const TdxWidthUnit& AWidth) const;
  String WidthToCss(const TdxWidthUnit& AWidth) const;
  TdxHtmlGenericControl* CreateImageControl(TdxOfficeImageReference* AImage, const TSize& AActualSize,
                                            const String& AFloat = String());

  void StartHyperlink(bool AWithProperties, const TdxHtmlExporterTextProperties* AProperties);
  void EndHyperlink();
  void ExportNoteReference(TdxTextRunBase& ARun, bool AEndNote);
  void ExportNotes(std::vector<TdxFootNoteExportInfo>& AList, bool AEndNotes);
  // The first section's page header (or footer) in a division titled "header" ("footer").
  void ExportPageHeaderFooter(bool AHeader);
  // The name of a note's division, and the stem of its two anchors' names: "sdfootnote1".
  String NoteName(bool AEndNote, int32_t AId) const;

  TdxHtmlDocumentExporterOptions* FOptions;    // not owned
  IdxOfficeImageRepository* FImageRepository;  // not owned
  IdxScriptContainer* FScriptContainer;        // not owned
  std::vector<std::unique_ptr<TdxWebControlBase>> FObjectsToDelete;
  std::vector<TdxWebControlBase*> FControlStack;  // not owned
  TdxHtmlTextWriter* FBlockWriter = nullptr;      // not owned
  size_t FBlockRootDepth = 0;                     // the control stack's size with the root alone
  // The paragraph being written whose spans may be written before it ends (long, under the
  // root, nothing placed beside it), and that paragraph once its begin tag is written.
  TdxHtmlGenericControl* FStreamedParagraph = nullptr;  // not owned
  TdxHtmlGenericControl* FBegunParagraph = nullptr;     // not owned
  // For each table being written, how many of the rows before each row hold only cells that
  // continue a merge from above: such a row is not written (an empty "tr" under a row span is a
  // row other readers drop or refuse), and the spans over it count one row less.
  std::unordered_map<const TdxTable*, std::vector<int32_t>> FUnwrittenRowsBefore;
  std::unordered_map<const TdxBookmark*, TdxWebControlBase*> FExportedBookmarks;  // not owned
  // Each note's place in its export list, by its piece table (not owned), footnotes and endnotes.
  std::unordered_map<const TdxPieceTable*, size_t> FNoteExportIndexes[2];
  TdxWebControlBase* FLastCreatedTextControl = nullptr;  // not owned
  std::optional<TdxHtmlExporterTextProperties> FLastExportedTextProperties;
  int32_t FDocumentPageCount = 0;
  std::optional<TdxHtmlExporterTextProperties> FLastExportedHyperLinkTextProperties;
  TdxHyperlinkInfo FCurrentHyperlinkInfo;
  bool FIsHyperlinkContentExporting = false;
  // A hyperlink whose address would run code: its result is written as plain text.
  bool FIsScriptHyperlink = false;
  int32_t FListControlNestingLevel = 0;
  std::vector<int32_t> FListLeftIndents;
  int32_t FCurrentListLeftIndent = 0;
  int32_t FParentListLeftIndent = 0;
  std::optional<TdxHtmlExporterTextProperties> FDefaultCharacterProperties;
  // The class of each text formatting met, by its values and its font's shared name: a style is
  // written out and its text hashed once, not for every run of a long font name.
  using TTextClassKey = std::tuple<TdxSharedFontName, bool, bool, TdxAlphaColor, TdxAlphaColor, bool, bool,
                                   bool, int32_t, bool, bool>;
  std::map<TTextClassKey, String> FTextClasses;
};
