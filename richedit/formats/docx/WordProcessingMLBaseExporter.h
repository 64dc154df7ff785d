#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/xml/XmlWriter.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/DocumentModelImporter.h"
#include "richedit/formats/ImportExportOptions.h"
#include "richedit/formats/docx/WordProcessingMLValue.h"
#include "richedit/model/document/DocumentModelExporter.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableFormattingInfos.h"
#include "richedit/model/utils/OfficeImage.h"

class TdxDocumentModel;
class TdxSection;
class TdxSectionMargins;
class TdxSectionPage;
class TdxSectionColumns;
class TdxSectionGeneralSettings;
class TdxSectionPageNumbering;
class TdxSectionLineNumbering;
class TdxSectionFootNote;
class TdxDocumentModelUnitConverter;
class TdxTextRunBase;
class TdxRangePermission;
class TdxTable;
class TdxTableRow;
class TdxTableCell;
class TdxTableProperties;
class TdxTableRowProperties;
class TdxTableCellProperties;
class TdxBordersBase;
class TdxTableCellBorders;
class TdxCellMargins;
class TdxParagraphStyle;
class TdxCharacterStyle;
class TdxTableStyle;
class TdxTableConditionalStyle;
class TdxNumberingListStyle;
class TdxParagraphProperties;
class TdxCharacterProperties;
class TdxAbstractNumberingList;
class TdxNumberingList;
class TdxAbstractListLevel;
class TdxListLevelCollection;
class TdxFloatingObjectAnchorRun;
class TdxFloatingObjectProperties;
class TdxTextBoxFloatingObjectContent;
class TdxShape;
class TdxFootNoteRun;
class TdxEndNoteRun;
class TdxSimplePieceTable;

// The archive a package is written into.
class TdxInternalZipArchive : public platform::ZipWriter {
 public:
  using platform::ZipWriter::ZipWriter;
};

// What every XML-in-ZIP writer shares: writing one part through a content callback and adding
// entries to the package's archive.
class TdxXmlBasedDocumentModelExporter : public TdxDocumentModelExporter {
 public:
  using TdxXmlContentCallback = std::function<void(platform::XmlWriter&)>;

  TdxXmlBasedDocumentModelExporter(TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions);

  double Now() const { return FNow; }

  virtual TdxInternalZipArchive* GetArchive() = 0;
  virtual void PrepareXmlWriter(platform::XmlWriter&) {}
  // The part written into memory, declaration first; the caller owns the stream.
  virtual std::unique_ptr<platform::MemoryStream> ExportPartToMemory(const TdxXmlContentCallback& AContent);
  // The part written and added to the archive under AName; without an archive the internal
  // error is raised.
  virtual void ExportPartCompressed(const String& AName, const TdxXmlContentCallback& AContent);
  virtual void AddArchiveEntryFromBytes(const String& AName, const std::vector<uint8_t>& ABytes);
  // A picture stored under AName in its own format (see GetImageBytes).
  virtual void AddImageArchiveEntry(const String& AName, const TdxOfficeImage& AImage);

  // The extension a picture is stored under: its own format's, "png" for formats without one.
  static String GetImageExtension(const TdxOfficeImage& AImage);
  // The bytes stored for a picture: its own bytes when its format has an extension, else PNG, so
  // that the bytes always match the extension they are stored under.
  static std::vector<uint8_t> GetImageBytes(const TdxOfficeImage& AImage);
  static std::unique_ptr<platform::MemoryStream> GetImageBytesStream(const TdxOfficeImage& AImage);

 private:
  double FNow;
};

// Turns a document model into WordprocessingML element markup. The namespace, its prefix, the
// text of a boolean and which of a value's two forms is written come from the derived writer.
class TdxWordProcessingMLBaseExporter : public TdxXmlBasedDocumentModelExporter {
 public:
  TdxWordProcessingMLBaseExporter(TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions);

  // The derived writer points this at each part's writer before calling any content operation.
  void SetDocumentContentWriter(platform::XmlWriter* AWriter) { FDocumentContentWriter = AWriter; }
  platform::XmlWriter* DocumentContentWriter() const { return FDocumentContentWriter; }

  // The hooks.
  virtual String GetNamespaceUri() const = 0;
  virtual String GetNamespacePrefix() const = 0;
  virtual String ConvertBoolean(bool AValue) const = 0;
  virtual String SelectValueText(const TdxWordProcessingMLValue& AValue) const = 0;
  // numPr of a paragraph in a list; the derived writer knows the list identifiers.
  virtual void ExportParagraphNumbering(const TdxSimpleParagraph& AParagraph) = 0;
  // The pictures already written into the part being written, by picture, with their names.
  using TdxExportedImageTable = std::map<const TdxOfficeImage*, String>;
  virtual TdxExportedImageTable& GetExportedImages() = 0;

  // Value encodings.
  static String ConvertColor(TdxAlphaColor AColor);
  static bool IsAutoColor(TdxAlphaColor AColor) { return AColor == 0 || AColor == 0x00FFFFFF; }
  String ConvertName(const String& AName) const;
  String ConvertLineSpacingRule(TdxRichEditParagraphLineSpacing AType) const;
  int32_t ConvertLineSpacingValue(TdxRichEditParagraphLineSpacing AType, float AValue) const;
  String ConvertUnderlineType(TdxRichEditUnderlineType AType) const;
  String ConvertScript(TdxCharacterFormattingScript AScript) const;
  virtual String ConvertFontName(const String& AName) const { return AName; }
  static String GetCharacterStyleId(int32_t AIndex) {
    return String(u"C").append(platform::IntToStr(AIndex));
  }
  static String GetParagraphStyleId(int32_t AIndex) {
    return String(u"P").append(platform::IntToStr(AIndex));
  }
  static int32_t GetNumberingListId(int32_t AIndex) { return AIndex == -2 ? 0 : AIndex + 1; }

  // Positions given as ordinals (1 left/top ... 5 outside); other values give an empty text.
  static String ConvertHorizontalAlignment(int32_t AValue);
  static String ConvertVerticalAlignment(int32_t AValue);
  // 0 page, 3 margin, anything else the text.
  static String ConvertHorizontalAnchor(int32_t AValue);
  static String ConvertVerticalAnchor(int32_t AValue);
  // 0 none, 1 not beside, 2 tight, 3 through, 4 around, anything else auto.
  static String ConvertWrapType(int32_t AValue);
  // The attribute values of a paragraph frame.
  String ConvertFrameHorizontalAlignment(TdxParagraphFrameHorizontalPositionAlignment AValue) const;
  String ConvertFrameVerticalAlignment(TdxParagraphFrameVerticalPositionAlignment AValue) const;
  String ConvertFrameHorizontalAnchor(TdxParagraphFrameHorizontalPositionType AValue) const;
  String ConvertFrameVerticalAnchor(TdxParagraphFrameVerticalPositionType AValue) const;
  String ConvertFrameHeightRule(TdxParagraphFrameHorizontalRule AValue) const;
  String ConvertFrameWrapType(TdxParagraphFrameTextWrapType AValue) const;
  // Table, row and cell values through their tables; a member without a row writes the default's.
  String ConvertTableRowAlignment(TdxRichEditTableRowAlignment AValue) const;
  String ConvertTableLayoutType(TdxRichEditTableLayoutType AValue) const;
  String ConvertMergingState(TdxMergingState AValue) const;
  String ConvertHorizontalAlignMode(TdxHorizontalAlignMode AValue) const;
  String ConvertVerticalAlignMode(TdxVerticalAlignMode AValue) const;
  String ConvertHorizontalAnchorType(TdxHorizontalAnchorTypes AValue) const;
  String ConvertVerticalAnchorType(TdxVerticalAnchorTypes AValue) const;
  String ConvertConditionalTableStyleType(TdxRichEditConditionalTableStyleFormattingType AValue) const;
  String ConvertTextDirection(TdxTextDirection AValue) const;
  String ConvertVerticalAlignmentType(TdxVerticalAlignment AValue) const;
  String ConvertWidthUnitType(TdxWidthUnitType AValue) const;
  String ConvertHeightUnitType(TdxHeightUnitType AValue) const;

  // Widths, heights and the small table elements.
  static bool IsEmptyWidth(const TdxWidthUnitInfo& AWidth) {
    return AWidth.Type() == TdxWidthUnitType::Nil && AWidth.Value() == 0;
  }
  // w and type; fiftieths of a percent and the other non-length units stay as stored.
  virtual void ExportWidthUnitAttributes(const TdxWidthUnitInfo& AWidth);
  // A width element, or nothing for an empty width.
  virtual void ExportWidthUnit(std::string_view AName, const TdxWidthUnitInfo& AWidth);
  // hRule (left out for Auto) and val of a height, on the element the caller opened.
  virtual void ExportHeightUnit(const TdxHeightUnitInfo& AHeight);
  static bool IsTableFloating(const TdxTableFloatingPositionInfo& APosition) {
    return APosition.TextWrapping() != TdxTextWrapping::Never;
  }
  virtual void ExportTableFloatingPosition(const TdxTableFloatingPositionInfo& APosition);
  virtual void ExportVerticalMerge(TdxMergingState AValue);
  virtual void ExportTableLayout(TdxRichEditTableLayoutType AValue);

  // Pictures.
  String GenerateImageName();
  static String MakeRelationId(const String& AText) { return u"Rel" + AText; }
  String MakeImageReference(const TdxOfficeImage& AImage);
  // Writes a picture once into the part as binData and answers its name; a picture written
  // before answers the name it was given.
  virtual String ExportImageData(const TdxOfficeImage& AImage);
  int32_t ImageCounter() const { return FImageCounter; }
  void ResetImageCounter() { FImageCounter = 0; }

  // Primitives: local names; the main prefix and namespace are asked of the dialect at the first
  // write and kept, as a dialect answers the same for every element.
  void BeginMainElement(std::string_view AName);
  void EndElement();
  void WriteMainAttribute(std::string_view AName, const String& AText);
  void WriteMainIntegerAttribute(std::string_view AName, int64_t AValue);
  void WriteMainBooleanAttribute(std::string_view AName, bool AValue);
  void WriteQualifiedAttribute(std::string_view APrefix, std::string_view AName, const String& AText,
                               std::string_view ANamespace);
  void WritePlainAttribute(std::string_view AName, const String& AText);
  void WriteValueElement(std::string_view AName, const String& AText);
  void WriteIntegerValueElement(std::string_view AName, int64_t AValue);
  void WriteBooleanValueElement(std::string_view AName, bool AValue);
  void WriteEmptyElement(std::string_view AName);
  void WriteFlagElement(std::string_view AName, bool AValue);
  void WriteFlagOrFalseElement(std::string_view AName, bool AValue);

  // Runs.
  // Every property the formatting sets itself, as a style or a list level needs it.
  virtual bool ShouldExportRunProperties(const TdxCharacterFormattingBase& AProperties,
                                         int32_t ACharacterStyleIndex) const;
  virtual void ExportRunProperties(const TdxCharacterFormattingBase& AProperties,
                                   int32_t ACharacterStyleIndex);
  virtual void ExportCharacterPropertyElements(const TdxCharacterFormattingBase& AProperties);
  // A run's own properties less those its character style, paragraph, table and the document's
  // defaults already give it the same value of: a reader derives the same formatting from them.
  bool ShouldExportRunProperties(const TdxTextRunBase& ARun);
  void ExportRunProperties(const TdxTextRunBase& ARun);
  TdxCharacterFormattingOptions RunOwnCharacterOptions(const TdxTextRunBase& ARun);
  virtual void ExportRunText(const String& AText);
  virtual void ExportTextElement(const String& AText);
  virtual void ExportBreak(const String& AType);
  static bool ShouldPreserveSpace(const String& AText);
  void ExportColorShading(TdxAlphaColor AColor);
  // A run holding one field character: "begin", "separate" or "end".
  virtual void ExportFieldChar(TdxTextRunBase& ARun, const String& AType, bool ADisableUpdate, bool ALocked);
  // Field codes write their text as instrText while the depth is above 0.
  int32_t FieldCodeDepth() const { return FFieldCodeDepth; }
  void SetFieldCodeDepth(int32_t AValue) { FFieldCodeDepth = AValue; }

  // Paragraphs.
  virtual bool ShouldExportParagraphProperties(const TdxSimpleParagraph& AParagraph);
  virtual void ExportParagraphProperties(const TdxSimpleParagraph& AParagraph);
  // AInheritsSuppressedHyphenation answers whether what AProperties inherit suppresses
  // hyphenation; without it, whether the document's defaults do.
  virtual void ExportParagraphPropertyElements(
      const TdxParagraphFormattingBase& AProperties, bool ASkipEmptyBorders,
      const TdxTabFormattingInfo* ATabs, const std::function<void()>& ANumbering,
      const TdxFrameProperties* AFrame = nullptr,
      const std::function<bool()>& AInheritsSuppressedHyphenation = {});
  virtual void ExportFrameProperties(const TdxFrameProperties& AFrame);
  virtual bool ShouldExportSectionProperties(const TdxSimpleParagraph& AParagraph);
  static bool IsExportableNumberingListIndex(int32_t AIndex) { return AIndex == -2 || AIndex >= 0; }
  static bool ShouldExportBorder(bool ASkipEmptyBorders, const TdxBorderInfo& ABorder);
  static bool ShouldExportTabs(const TdxTabFormattingInfo& ATabs);
  virtual void ExportTabs(const TdxTabFormattingInfo& ATabs);
  virtual void ExportParagraphBorder(std::string_view AName, const TdxBorderInfo& ABorder);
  virtual void ExportParagraphShading(TdxAlphaColor AColor);
  virtual void ExportParagraphSpacing(const TdxParagraphFormattingBase& AProperties);
  virtual void ExportParagraphIndentation(const TdxParagraphFormattingBase& AProperties);

  // Range permissions: identifiers in the order the permissions start, unique in one export.
  void ExportRangePermissionStart(TdxRangePermission& APermission) override;
  void ExportRangePermissionEnd(TdxRangePermission& APermission) override;

  // Sections.
  virtual void ExportSectionProperties(const TdxSection& ASection);
  virtual void ExportSectionPropertyElements(const TdxSection& ASection);
  virtual void ExportNoteProperties(std::string_view AName, const TdxSectionFootNote& ANote,
                                    int32_t ADefaultIndex);
  // The header and footer references; the package writer supplies them.
  virtual void ExportSectionHeadersFootersReferences(const TdxSection&) {}

  // Part entry points: each installs AWriter for the part's content, writes the part's root
  // element with everything in it, and puts the previous writer back, also on failure.
  void ExportStylesPart(platform::XmlWriter& AWriter);
  void ExportNumberingPart(platform::XmlWriter& AWriter);
  void ExportSettingsPart(platform::XmlWriter& AWriter);
  // The notes of a notes part: the root element with one note per entry (its piece table and
  // identifier, negative for none).
  struct TdxNoteEntry {
    TdxPieceTable* PieceTable;  // not owned
    int32_t Id;
  };
  void ExportFootNotesPart(platform::XmlWriter& AWriter, const std::vector<TdxNoteEntry>& ANotes);
  void ExportEndNotesPart(platform::XmlWriter& AWriter, const std::vector<TdxNoteEntry>& ANotes);

  // Tables, as the walk reaches them: w:tbl, w:tr and w:tc around what the walk writes inside.
  // ExportTable answers the index of the table's last paragraph.
  static String GetTableStyleId(int32_t AIndex) { return String(u"T").append(platform::IntToStr(AIndex)); }
  static String GetNumberingStyleId(int32_t AIndex) {
    return String(u"N").append(platform::IntToStr(AIndex));
  }
  int32_t ExportTable(TdxTableInfo& ATableInfo) override;
  void ExportSectionsEndingInTable(TdxTable& ATable, int32_t ALastParagraph);
  // w:tblPr and w:tblGrid, which open every w:tbl of the table.
  void ExportTableStart(const TdxTable& ATable);
  // Ends the table before ARow when paragraphs of no cell of it stand between ARow and the row
  // above, writes them, and opens the table again for ARow.
  void ExportParagraphsBeforeRow(const TdxTableRow& ARow);
  // w:tblGrid with a w:gridCol for every grid column the rows span.
  void ExportTableGrid(const TdxTable& ATable);
  virtual void ExportTableProperties(const TdxTable& ATable);
  virtual void ExportStyleTableProperties(const TdxTableProperties& AProperties);
  void ExportTablePropertiesCore(const TdxTableProperties& AProperties, bool ALayoutAllowed);
  void ExportTableRow(TdxTableRow& ARow, TdxTableInfo& ATableInfo) override;
  virtual void ExportTablePropertyExceptions(const TdxTableProperties& AProperties);
  virtual void ExportTableRowProperties(const TdxTableRowProperties& AProperties);
  virtual void ExportTableRowPropertyElements(const TdxTableRowProperties& AProperties, bool AForStyle);
  virtual void ExportTableRowHeight(const TdxHeightUnitInfo& AHeight);
  void ExportTableCell(TdxTableCell& ACell, TdxTableInfo& ATableInfo) override;
  virtual bool ShouldExportTableCellProperties(const TdxTableCell& ACell) const;
  virtual void ExportTableCellProperties(const TdxTableCell& ACell);
  virtual void ExportTableCellExtraProperties(const TdxTableCell&) {}
  virtual void ExportStyleTableCellProperties(const TdxTableCellProperties& AProperties);
  virtual void ExportTableCellPropertyElements(const TdxTableCellProperties& AProperties, bool AWithBorders);
  void ExportTableCellPropertiesCore(const TdxTableCellProperties& AProperties, bool AWithBorders);
  virtual void ExportConditionalFormattingStyle(TdxRichEditConditionalTableStyleFormattingTypes AValue);
  virtual void ExportTableCellShading(const TdxTableCellProperties& AProperties);
  virtual void ExportTableCellBorders(const TdxTableCellBorders& ABorders);
  virtual void ExportBorderStyleOnly(std::string_view AName, const TdxBorderInfo& ABorder);
  virtual void ExportTableBorders(const TdxBordersBase& ABorders);
  virtual void ExportTableBorder(std::string_view AName, const TdxBorderInfo& ABorder);
  static bool ShouldExportBorders(const TdxBordersBase& ABorders);
  static bool ShouldExportCellBorders(const TdxTableCellBorders& ABorders);
  void ExportBorderAttributes(const TdxBorderInfo& ABorder);
  static bool HasNonEmptyMargins(const TdxCellMargins& AMargins);
  // A margins container of width units; empty ones are left out.
  virtual void ExportCellMargins(std::string_view AName, const TdxCellMargins& AMargins);
  // tblCellMar of a table: each margin in use, written even when empty.
  void ExportTableCellMargins(const TdxCellMargins& AMargins);
  void ExportTableCellMargin(std::string_view AName, const TdxWidthUnitInfo& AMargin);
  virtual void ExportTableOverlap(bool AOverlap);
  virtual void ExportTableLook(TdxRichEditTableLookTypes ALook);
  virtual void ExportBackgroundShading(TdxAlphaColor AColor);

  // Styles and settings.
  virtual void ExportStyleSheet();
  virtual void ExportDocumentDefaults();
  virtual void ExportParagraphStyles();
  virtual void ExportCharacterStyles();
  virtual void ExportTableStyles();
  virtual void ExportTableCellStyles() {}
  virtual void ExportNumberingListStyles();
  virtual void ExportParagraphStyle(int32_t AIndex);
  virtual void ExportCharacterStyle(int32_t AIndex);
  virtual void ExportTableStyle(int32_t AIndex);
  virtual void ExportNumberingListStyle(int32_t AIndex);
  virtual void ExportStyleName(const String& AName);
  virtual void ExportStyleParagraphProperties(
      const TdxParagraphFormattingBase& AProperties, const TdxTabFormattingInfo* ATabs,
      int32_t ANumberingListIndex, int32_t AOwnListLevelIndex, int32_t AOwnNumberingListIndex,
      const std::function<bool()>& AInheritsSuppressedHyphenation = {});
  virtual void ExportStyleRunProperties(const TdxCharacterFormattingBase& AProperties);
  // numPr of a style: level above 0 and list index 0 or more (or -2, no list) only.
  virtual void ExportStyleNumbering(int32_t ANumberingListIndex, int32_t AListLevelIndex);
  virtual void ExportTableConditionalStyles(const TdxTableStyle& AStyle);
  virtual void ExportTableConditionalStyle(const TdxTableConditionalStyle& AStyle);
  virtual void ExportSettingsContent();
  virtual void ExportDocumentProtection();
  virtual void ExportDocumentProtectionHash();
  virtual void ExportDocumentVariables();
  // What the settings part says of the document. The model keeps only the odd-and-even pages
  // setting itself; the others are the values of a new document until it holds them.
  struct TdxDocumentSettings {
    bool DisplayBackgroundShape = false;
    int32_t DefaultTabWidth = 720;  // model units
    bool HyphenateDocument = false;
    bool DifferentOddAndEvenPages = false;
    // Names and values, in the order written.
    std::vector<std::pair<String, String>> Variables;
  };
  virtual TdxDocumentSettings GetDocumentSettings() const;

  // Numbering definitions.
  void ExportNumberingDefinitions();
  // Picture bullets: their definitions open the numbering part, and a level names its picture
  // after its number text. A writer that carries no pictures in its numbering writes neither.
  virtual void ExportPictureBulletDefinitions() {}
  virtual void ExportListLevelPictureBullet(const TdxAbstractListLevel&) {}
  virtual void ExportAbstractNumberingLists();
  virtual void ExportNumberingLists();
  virtual void ExportAbstractNumberingList(const TdxAbstractNumberingList& AList, int32_t AIndex);
  virtual void ExportNumberingList(const TdxNumberingList& AList, int32_t AIndex);
  void ExportListLevels(const TdxListLevelCollection& ALevels);
  void ExportListLevel(const TdxAbstractListLevel& ALevel, int32_t AIndex);
  virtual void ExportListLevelProperties(const TdxAbstractListLevel& ALevel, int32_t AIndex);
  virtual void ExportListLevelNumberFormat(TdxRichEditNumberingFormat AFormat);
  void ExportListLevelParagraphStyle(int32_t AStyleIndex);
  void ExportListLevelParagraphProperties(const TdxAbstractListLevel& ALevel);
  void ExportListLevelRunProperties(const TdxAbstractListLevel& ALevel);
  void ExportListLevelOverrides(const TdxListLevelCollection& ALevels);
  void ExportListLevelOverride(const TdxAbstractListLevel& ALevel, int32_t AIndex);
  void ExportStartOverride(int32_t ANewStart);
  static String FormatListIdentifier(int32_t AValue);
  String ConvertNumberingType(TdxRichEditNumberingType AType) const;
  String ConvertNumberingFormat(TdxRichEditNumberingFormat AFormat) const;
  String ConvertListNumberAlignment(TdxListNumberAlignment AAlignment) const;
  String ConvertListLevelSeparator(Char ASeparator) const;
  // A level's display format with its level placeholders as %1 to %9; a "%" that no level
  // placeholder follows stays text.
  static String ConvertDisplayFormat(const String& AFormat);

  // Notes.
  void ExportFootNoteRun(TdxFootNoteRun& ARun) override;
  void ExportEndNoteRun(TdxEndNoteRun& ARun) override;
  virtual void ExportFootNoteMark() { WriteEmptyElement("footnoteRef"); }
  virtual void ExportEndNoteMark() { WriteEmptyElement("endnoteRef"); }
  virtual void ExportFootNoteReference(int32_t ANoteIndex);
  virtual void ExportEndNoteReference(int32_t ANoteIndex);
  virtual void ExportFootNote(platform::XmlWriter& AWriter, TdxPieceTable& ANote, int32_t AId);
  virtual void ExportEndNote(platform::XmlWriter& AWriter, TdxPieceTable& ANote, int32_t AId);
  virtual void ExportNote(platform::XmlWriter& AWriter, TdxPieceTable& ANote, int32_t AId,
                          std::string_view AName);
  // Another piece table (a note, a text box, a header) walked whole with its own boundaries, in
  // the middle of the walk of the one it stands in, which goes on as it was afterwards.
  void ExportNestedPieceTable(TdxPieceTable& APieceTable);

  // Floating objects and VML text boxes.
  void ExportFloatingObjectAnchorRun(TdxFloatingObjectAnchorRun& ARun) override;
  virtual void ExportVmlTextBoxPicture(const TdxFloatingObjectProperties& AProperties,
                                       const TdxTextBoxFloatingObjectContent& AContent,
                                       const String& AShapeName, const TdxShape* AShape);
  virtual String ExportVmlShapeType();
  void IncrementDrawingElementId() { ++FDrawingElementId; }
  int32_t DrawingElementId() const { return FDrawingElementId; }
  virtual void ExportVmlShape(const TdxFloatingObjectProperties& AProperties,
                              const TdxTextBoxFloatingObjectContent* AContent, const String& AShapeName,
                              const TdxShape* AShape, const String& AShapeTypeId);
  virtual String GetVmlShapeStyle(const TdxFloatingObjectProperties& AProperties,
                                  const TdxTextBoxFloatingObjectContent* AContent, const TdxShape* AShape);
  virtual void ExportVmlFillAndStroke(const TdxShape& AShape);
  virtual void ExportVmlTextBox(const TdxTextBoxFloatingObjectContent& AContent);
  virtual void ExportTextBoxContent(const TdxTextBoxFloatingObjectContent& AContent);
  virtual void ExportVmlAnchorLock(const TdxFloatingObjectProperties& AProperties);
  virtual void ExportVmlLock(const TdxFloatingObjectProperties& AProperties);
  virtual void ExportVmlWrap(const TdxFloatingObjectProperties& AProperties);
  static String GetDrawingObjectName(const String& AName, const String& ADefaultWord, int32_t ANumber);
  // A number of points as VML writes it: rounded to at most 7 significant decimals, at most 15
  // significant digits, a full stop whatever the locale.
  static String FormatVmlNumber(double AValue);

 protected:
  // Everything is written: hidden text carries its own mark, and field codes are instruction text.
  bool ShouldExportHiddenText() const override { return true; }
  // Headers and footers are parts of their own: the package writer writes each when it writes
  // the reference to it in its section's properties, not where the walk enters the section.
  void ExportSectionHeadersFooters(TdxSection&) override {}
  // A paragraph's w:p with its properties around its runs.
  int32_t ExportParagraph(TdxParagraph& AParagraph) override;
  void ExportTextRun(TdxTextRun& ARun) override;
  // The walk hands separators on their own; the text writes them as it always did.
  void ExportSeparatorTextRun(TdxSeparatorTextRun& ARun) override;
  void ExportFieldCodeStartRun(TdxFieldCodeStartRun& ARun) override;
  void ExportFieldCodeEndRun(TdxFieldCodeEndRun& ARun) override;
  void ExportFieldResultEndRun(TdxFieldResultEndRun& ARun) override;
  TdxDocumentModelUnitConverter& UnitConverter() const;
  int32_t Twips(int32_t AModelUnits) const;
  TdxDocumentModel& Model() const;

 private:
  void ExportSectionPageSize(const TdxSection& ASection);
  void ExportSectionMargins(const TdxSection& ASection);
  void ExportSectionLineNumbering(const TdxSection& ASection);
  void ExportSectionPageNumbering(const TdxSection& ASection);
  void ExportSectionColumns(const TdxSection& ASection);
  void ExportSectionGeneralSettings(const TdxSection& ASection);
  void ExportTextSegment(const String& AText, size_t AStart, size_t ACount);
  static const TdxTextRunBase* ParagraphMark(const TdxSimpleParagraph& AParagraph);
  bool ShouldExportRunProperties(const TdxCharacterFormattingBase& AProperties,
                                 const TdxCharacterFormattingOptions& AUse,
                                 int32_t ACharacterStyleIndex) const;
  void ExportCharacterPropertyElements(const TdxCharacterFormattingBase& AProperties,
                                       const TdxCharacterFormattingOptions& AUse);

  TdxDocumentExporterOptions* FOptions;                   // not owned; absent for options of another class
  platform::XmlWriter* FDocumentContentWriter = nullptr;  // not owned
  int32_t FImageCounter = 0;
  int32_t FDrawingElementId = 1;
  int32_t FFieldCodeDepth = 0;
  bool FBetweenRows = false;  // a paragraph between two rows is written: its section ends after the table
  // The character formatting the runs of the paragraph last asked about inherit from it (its
  // style, cell and table, the defaults): computed once per paragraph, not once per run.
  const TdxSimpleParagraph* FInheritedParagraph = nullptr;  // not owned
  std::unique_ptr<TdxMergedCharacterProperties> FInheritedCharacterProperties;
  int32_t FRangePermissionCounter = 0;
  std::map<const TdxRangePermission*, String> FRangePermissionIdMap;

  // Whether the piece table being walked is a note's: its note runs are the note's own marks.
  // The next nested walk takes the FNextIs values.
  bool FInFootNote = false;
  bool FInEndNote = false;
  bool FNextIsFootNote = false;
  bool FNextIsEndNote = false;
  const std::string& MainPrefixUtf8();
  const std::string& MainNamespaceUtf8();
  std::string FMainPrefixUtf8;
  std::string FMainNamespaceUtf8;
  bool FMainNamesKnown = false;
};
