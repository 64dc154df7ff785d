#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/DocumentModelImporter.h"
#include "richedit/formats/FileFormats.h"
#include "richedit/formats/ImportExportOptions.h"
#include "richedit/formats/rtf/RtfBuilder.h"
#include "richedit/model/document/DocumentModelExporter.h"
#include "richedit/model/formatting/FontName.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/utils/OfficeImageFormat.h"

// A colour the writer leaves out: none set (0) or white without its alpha (the model's "no
// colour" of a shading).
bool RtfIsNoColor(TdxAlphaColor AColor);

class TdxBorderInfo;
class TdxInlinePictureRun;
class TdxField;
class TdxFootNoteInfo;
class TdxSection;
class TdxPieceTable;
class TdxRangePermission;
class TdxCharacterFormattingInfo;
class TdxParagraphFormattingInfo;
class TdxTabFormattingInfo;
class TdxDocumentModelUnitConverter;
class TdxRtfStyleExporter;
class TdxRtfShapeExporter;
class TdxOfficeImageReference;
struct TSize;

enum class TdxRtfRunBackColorExportMode : uint8_t { Chcbpat, Highlight, Both };
// Lists as the RTF list tables and numbered paragraphs, or as their numbers written into the text.
enum class TdxRtfNumberingListExportFormat : uint8_t { PlainTextFormat, RtfFormat };

// What the RTF writer does for readers that know less of the format: how a run's background is
// written, and whether objects get a picture beside them.
class TdxRtfDocumentExporterCompatibilityOptions : public TdxRichEditNotificationOptions {
 public:
  TdxRtfRunBackColorExportMode BackColorExportMode() const { return FBackColorExportMode; }
  void SetBackColorExportMode(TdxRtfRunBackColorExportMode AValue) {
    SetValue(FBackColorExportMode, AValue, TdxRichEditOptionsAction::BackColorExportMode);
  }
  bool DuplicateObjectAsMetafile() const { return FDuplicateObjectAsMetafile; }
  void SetDuplicateObjectAsMetafile(bool AValue) {
    SetValue(FDuplicateObjectAsMetafile, AValue, TdxRichEditOptionsAction::DuplicateObjectAsMetafile);
  }
  // Kerning has no property: it is copied and reset only.
  bool Kerning() const { return FKerning; }
  void CopyFrom(const TdxRtfDocumentExporterCompatibilityOptions& ASource);

 protected:
  void DoReset() override;

 private:
  TdxRtfRunBackColorExportMode FBackColorExportMode = TdxRtfRunBackColorExportMode::Chcbpat;
  bool FDuplicateObjectAsMetafile = false;
  bool FKerning = false;
};

class TdxRtfDocumentExporterOptions : public TdxDocumentExporterOptions {
 public:
  void CopyFrom(const IdxExporterOptions& ASource) override;
  bool WrapContentInGroup() const { return FWrapContentInGroup; }
  void SetWrapContentInGroup(bool AValue) {
    SetValue(FWrapContentInGroup, AValue, TdxRichEditOptionsAction::WrapContentInGroup);
  }
  TdxRtfNumberingListExportFormat ListExportFormat() const { return FListExportFormat; }
  void SetListExportFormat(TdxRtfNumberingListExportFormat AValue) {
    SetValue(FListExportFormat, AValue, TdxRichEditOptionsAction::ListExportFormat);
  }
  TdxExportFinalParagraphMark ExportFinalParagraphMark() const { return FExportFinalParagraphMark; }
  void SetExportFinalParagraphMark(TdxExportFinalParagraphMark AValue) {
    SetValue(FExportFinalParagraphMark, AValue, TdxRichEditOptionsAction::ExportFinalParagraphMark);
  }
  // Owned; the group does not announce its compatibility group's changes, which that group
  // announces itself. Assigning copies into it.
  TdxRtfDocumentExporterCompatibilityOptions& Compatibility() { return FCompatibility; }
  const TdxRtfDocumentExporterCompatibilityOptions& Compatibility() const { return FCompatibility; }
  void SetCompatibility(const TdxRtfDocumentExporterCompatibilityOptions& AValue) {
    FCompatibility.CopyFrom(AValue);
  }

 protected:
  void DoReset() override;

 private:
  bool FWrapContentInGroup = false;
  TdxRtfNumberingListExportFormat FListExportFormat = TdxRtfNumberingListExportFormat::RtfFormat;
  TdxExportFinalParagraphMark FExportFinalParagraphMark = TdxExportFinalParagraphMark::Always;
  TdxRtfDocumentExporterCompatibilityOptions FCompatibility;
};

// The tables one export fills while the content is written: colours and font names, each with
// a hashed look-up.
class TdxRtfExportHelper {
 public:
  TdxRtfExportHelper();
  // 0 for no colour (0 and 0x00FFFFFF); otherwise the colour's index, added on first use.
  int32_t GetColorIndex(TdxAlphaColor AColor);
  // The default font for an empty name; names compare without regard to case.
  int32_t GetFontNameIndex(const String& AName);
  // The same for a formatting's shared name, looked up by the name itself after its first use, so
  // that the runs of one long name do not lower-case it run by run.
  int32_t GetFontNameIndex(const TdxSharedFontName& AName);
  // An opaque colour unchanged; otherwise the colour composed over white, opaque.
  static TdxAlphaColor BlendColorOverWhite(TdxAlphaColor AColor);
  const std::vector<TdxAlphaColor>& Colors() const { return FColors; }
  const std::vector<String>& FontNames() const { return FFontNames; }
  int32_t DefaultFontIndex() const { return 0; }
  // The user table: each name once, compared without regard to case.
  void AddUser(const String& AName);
  const std::vector<String>& Users() const { return FUsers; }
  // A permission's user as its 1-based position in the user table, else its group's fixed
  // number, else 0 (nobody the file can name).
  int32_t GetUserIndex(const TdxRangePermission& APermission) const;

 private:
  std::vector<String> FUsers;
  std::unordered_map<String, int32_t> FUserIndexes;  // keyed by the lower-case name
  std::vector<TdxAlphaColor> FColors;
  std::unordered_map<TdxAlphaColor, int32_t> FColorIndexes;
  std::vector<String> FFontNames;
  std::unordered_map<String, int32_t> FFontIndexes;                   // keyed by the lower-case name
  std::unordered_map<TdxSharedFontName, int32_t> FSharedFontIndexes;  // kept alive by their keys
};

// Writes a document as RTF: the header (font table, colour table, style sheet, list table and
// list override table) and the content, paragraph by paragraph and run by run. Every non-ASCII
// character carries its own "\uN" with a one-byte fallback, so no "\ansicpg" or "\uc" is needed.
// Runs split at bookmark and permission boundaries inside one transaction that is undone, so a
// save leaves the document and its undo list as they were. A field's groups end with the sizes of
// its marks, and marks no field owns are not written. Known losses: a table nested in a cell does
// not come back from a write and a read as it was, and a bookmark that ends inside a field's code
// loses its end. For other readers: a picture's shape names its type, a note's last paragraph ends
// with the note's group instead of a mark, and a list level without a number is code 255 with no
// indents.
class TdxRtfExporter : public TdxDocumentModelExporter {
  // Tables are written by their own writer, through this writer's builder and paragraphs.
  friend class TdxRtfTableExporter;
  friend class TdxRtfTableExporterState;
  friend class TdxRtfStyleExporter;
  friend class TdxRtfShapeExporter;
  friend class TdxRtfNoteExporter;

 public:
  // Lists go out as their numbers written into the paragraphs' text (no list tables).
  bool ListsAsPlainText() const;
  // Options of another class raise the invalid-cast error; none means the defaults.
  TdxRtfExporter(TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions);

  // The whole document as RTF bytes.
  std::string ExportToBytes();
  String ExportSaveMemory() override;
  void Export(platform::Stream& AStream) override;

  // A boundary is written where the walk meets it, between the halves of a run it falls in;
  // a permission whose user or group the file cannot name is left out.
  void ExportBookmarkStart(TdxBookmark& ABookmark) override;
  void ExportBookmarkEnd(TdxBookmark& ABookmark) override;
  void ExportRangePermissionStart(TdxRangePermission& APermission) override;
  void ExportRangePermissionEnd(TdxRangePermission& APermission) override;

  // Font table: each name escaped, then, when not ASCII, as the bytes of a code page that holds it.
  static void WriteFontTable(TdxRtfBuilder& ABuilder, const TdxRtfExportHelper& AHelper,
                             int32_t AFallbackCodePage);

 protected:
  void ExportDocument() override;
  void ExportPieceTableContent() override;
  int32_t ExportParagraph(TdxParagraph& AParagraph) override;
  // The whole outermost table, written by the table writer through ExportParagraph.
  int32_t ExportTable(TdxTableInfo& ATableInfo) override;
  void ExportSectionHeadersFooters(TdxSection& ASection) override;
  void ExportFirstPageHeader(TdxSectionHeader& AHeader, bool ALinkedToPrevious) override;
  void ExportOddPageHeader(TdxSectionHeader& AHeader, bool ALinkedToPrevious) override;
  void ExportEvenPageHeader(TdxSectionHeader& AHeader, bool ALinkedToPrevious) override;
  void ExportFirstPageFooter(TdxSectionFooter& AFooter, bool ALinkedToPrevious) override;
  void ExportOddPageFooter(TdxSectionFooter& AFooter, bool ALinkedToPrevious) override;
  void ExportEvenPageFooter(TdxSectionFooter& AFooter, bool ALinkedToPrevious) override;
  void ExportTextRun(TdxTextRun& ARun) override;
  // A separator is written as the text it holds.
  void ExportSeparatorTextRun(TdxSeparatorTextRun& ARun) override;
  void ExportFieldCodeStartRun(TdxFieldCodeStartRun& ARun) override;
  void ExportFieldCodeEndRun(TdxFieldCodeEndRun& ARun) override;
  void ExportFieldResultEndRun(TdxFieldResultEndRun& ARun) override;
  void ExportFieldMarkSize(TdxTextRunBase& ARun);
  void ExportFootNoteRun(TdxFootNoteRun& ARun) override;
  void ExportEndNoteRun(TdxEndNoteRun& ARun) override;
  void ExportFloatingObjectAnchorRun(TdxFloatingObjectAnchorRun& ARun) override;
  // The picture in a group of its own with the run's character properties; metafiles of the
  // older kind bare, every other picture inside "\*\shppict".
  void ExportInlinePictureRun(TdxInlinePictureRun& ARun) override;
  bool ShouldExportHiddenText() const override { return true; }

 private:
  // With ANoAutoForeColor the automatic fore colour writes no "\cf" (default properties). With
  // ARun, the on/off properties (caps, hidden, bold, italic, strikeout, script, underline) are
  // the ones the run sets itself (ExportOwnSwitches); font, size, proofing and colours are always
  // AInfo's, which a reader takes as the text's own.
  void ExportCharacterProperties(const TdxCharacterFormattingInfo& AInfo, bool ANoAutoForeColor = false,
                                 const TdxTextRunBase* ARun = nullptr);
  void ExportCharacterPropertiesCore(const TdxCharacterFormattingInfo& AInfo,
                                     const TdxTextRunBase* ARun = nullptr);
  // A reader takes an on/off property the text leaves unset from its styles. The run's own on
  // switches are written; an own off only where its styles turn the property on, since an off
  // that repeats the style's changes nothing.
  void ExportOwnSwitches(const TdxCharacterFormattingInfo& AInfo, const TdxTextRunBase& ARun);
  // A note's text, a text box's text or a header or footer, walked in the middle of another
  // part: the table and field state of the part being written comes back afterwards.
  void ExportNestedPieceTable(TdxPieceTable& APieceTable);
  // One header or footer group, unless the part is the previous section's.
  void ExportHeaderFooter(TdxSectionHeaderFooterBase& APart, bool ALinkedToPrevious, const char* AKeyword);
  // The fields of the piece table being walked by the run of their code start; taken once the
  // walk has split its runs, so the indexes are the ones the walk meets.
  void IndexFields();
  // One ignorable group of a boundary keyword and its value.
  void WriteBoundary(const char* AKeyword, const String& AValue);
  // One "\pict" group of the run's picture in AFormat (PNG for a format without a keyword of its
  // own); nothing when the picture cannot be had in that format.
  void ExportPicture(TdxInlinePictureRun& ARun, TdxOfficeImageFormat AFormat);
  // One picture group of AImage in AFormat; AOriginalSize is the size a metafile is shown at.
  void ExportPicture(const TdxOfficeImageReference& AImage, const TSize& AOriginalSize, double AScaleX,
                     double AScaleY, TdxOfficeImageFormat AFormat);
  // Every property of AInfo (defaults, styles and list levels, which their readers build from
  // nothing): switches only when on, distances only when not 0.
  void ExportParagraphProperties(const TdxParagraphFormattingInfo& AInfo,
                                 bool ALeaveOutLeftAlignment = false);
  // What the paragraph sets itself, each with its value: the reader takes the rest from the
  // paragraph's style, list level and table style, as the document does. A switch it turns off
  // (and a border or shading it takes away, a body-text level it gives a heading) is written
  // only where what it inherits has it on.
  void ExportOwnParagraphProperties(const TdxSimpleParagraph& AParagraph);
  // The spacing, line spacing and indents the paragraph shows without setting them (from its
  // style, list level, table style or the document's defaults), where they differ from what a
  // paragraph starts with at "\pard": other readers take no spacing or indent from a paragraph's
  // style (or read no style sheet), and would move its lines and its pages. Our reader takes a
  // value equal to the inherited one as inherited again.
  void ExportInheritedParagraphLayout(TdxSimpleParagraph& AParagraph);
  // "sl" and "slmult" for a line spacing; single spacing writes "sl0" only with AWriteSingle.
  void ExportLineSpacing(TdxRichEditParagraphLineSpacing AType, float ASpacing, bool AWriteSingle);
  // "\pard" and everything the paragraph sets: what ExportParagraph opens it with, and what a
  // field's group that began in an earlier paragraph takes back with it when it closes.
  void ExportParagraphStart(TdxParagraph& AParagraph);
  // After a field's group closes inside a later paragraph than the one it opened in: the group
  // took the paragraph's properties back to that earlier paragraph's, so they are written again.
  void RestoreParagraphAfterFieldGroup(const TdxTextRunBase& ARun);
  // The paragraph's effective frame: what it or its style sets, in twips.
  void ExportParagraphFrame(const TdxSimpleParagraph& AParagraph);
  // The paragraph's effective stops. The simple model keeps stops only in paragraph styles, and
  // the style sheet is not written, so each paragraph carries them itself.
  void ExportTabs(const TdxTabFormattingInfo& ATabs);
  void WriteBorder(const TdxBorderInfo& ABorder);
  int32_t Twips(int32_t AModelUnits) const;
  // The information group with the protection password, the compatibility switches and the
  // document-wide settings, written before the content.
  void ExportDocumentProperties();
  // Each variable as an ignorable group of its name and value.
  void ExportDocumentVariables();
  // "\sectd" and the section's settings that differ from the defaults.
  void ExportSectionProperties(const TdxSection& ASection);
  void ExportSectionNotes(const TdxFootNoteInfo& AInfo, const TdxFootNoteInfo& ADefault, bool AEndNote,
                          const char* APrefix);
  void ExportPasswordInformation();
  // Sixteen hexadecimal digits naming the permission's user or group and its position; empty
  // when the file cannot name who may edit.
  String GetPermissionValue(const TdxRangePermission& APermission, int32_t AIndex) const;

  std::unordered_map<int32_t, const TdxField*> FFieldsByCodeStart;
  // The paragraph each open field began in, the innermost last.
  std::vector<int32_t> FFieldStartParagraphs;
  // Each permission's place in its collection, which its boundary value names.
  std::unordered_map<const TdxRangePermission*, int32_t> FPermissionIndexes;

  // The nesting level of the cell whose paragraph is written (0 outside tables).
  int32_t FTableNestingLevel = 0;

  TdxRtfDocumentExporterOptions FDefaultOptions;
  TdxRtfDocumentExporterOptions* FOptions;  // not owned, or FDefaultOptions
  const TdxDocumentModelUnitConverter* FUnitConverter;
  TdxRtfExportHelper FHelper;
  TdxRtfBuilder FContent;
  // The style sheet and lists of the export, numbered before the content is written.
  std::shared_ptr<TdxRtfStyleExporter> FStyles;
};

// Writes the document as RTF into the stream; the stream receives nothing when writing fails.
void SaveDocumentRtfContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                            TdxRtfDocumentExporterOptions* AOptions = nullptr);
