#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/xml/XmlWriter.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/DocumentModelImporter.h"
#include "richedit/formats/ImportExportOptions.h"
#include "richedit/formats/docx/WordProcessingMLValue.h"
#include "richedit/model/BorderInfo.h"
#include "richedit/model/CharacterFormatting.h"
#include "richedit/model/FloatingObjectProperties.h"
#include "richedit/model/ParagraphFormatting.h"
#include "richedit/model/ParagraphFrame.h"
#include "richedit/model/SectionGeneralSettings.h"
#include "richedit/model/TabFormattingInfo.h"
#include "richedit/model/TableFormattingInfos.h"
#include "richedit/model/WidthUnit.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/Types.h"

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
  TdxSection* CurrentSection() const { return FCurrentSection; }
  void SetCurrentSection(TdxSection* ASection) { FCurrentSection = ASection; }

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
  static String GetCharacterStyleId(int32_t AIndex) { return u"C" + platform::IntToStr(AIndex); }
  static String GetParagraphStyleId(int32_t AIndex) { return u"P" + platform::IntToStr(AIndex); }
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
  // The id of the next drawing; every drawing takes its own, so ids are unique in the package.
  int32_t TakeDrawingElementId() { return FDrawingElementId++; }
  void ResetImageCounter() { FImageCounter = 0; }

  // Primitives: local names, main prefix and namespace asked anew at every call.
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
  virtual bool ShouldExportRunProperties(const TdxCharacterFormattingBase& AProperties,
                                         int32_t ACharacterStyleIndex) const;
  virtual void ExportRunProperties(const TdxCharacterFormattingBase& AProperties,
                                   int32_t ACharacterStyleIndex);
  virtual void ExportCharacterPropertyElements(const TdxCharacterFormattingBase& AProperties);
  virtual void ExportRunText(const String& AText);
  virtual void ExportTextElement(const String& AText);
  virtual void ExportBreak(const String& AType);
  static bool ShouldPreserveSpace(const String& AText);
  void ExportColorShading(TdxAlphaColor AColor);
  // A run holding one field character: "begin", "separate" or "end".
  virtual void ExportFieldChar(TdxTextRun& ARun, const String& AType, bool ADisableUpdate);
  // Field codes write their text as instrText while the depth is above 0.
  int32_t FieldCodeDepth() const { return FFieldCodeDepth; }
  void SetFieldCodeDepth(int32_t AValue) { FFieldCodeDepth = AValue; }

  // Paragraphs.
  virtual bool ShouldExportParagraphProperties(const TdxSimpleParagraph& AParagraph);
  virtual void ExportParagraphProperties(const TdxSimpleParagraph& AParagraph);
  virtual void ExportParagraphPropertyElements(const TdxParagraphFormattingBase& AProperties,
                                               bool ASkipEmptyBorders, const TdxTabFormattingInfo* ATabs,
                                               const std::function<void()>& ANumbering,
                                               const TdxFrameProperties* AFrame = nullptr);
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
  virtual void ExportRangePermissionStart(const TdxRangePermission& APermission);
  virtual void ExportRangePermissionEnd(const TdxRangePermission& APermission);

  // Sections.
  virtual void ExportSectionProperties(const TdxSection& ASection);
  virtual void ExportSectionPropertyElements(const TdxSection& ASection);
  virtual void ExportNoteProperties(std::string_view AName, const TdxSectionFootNote& ANote,
                                    int32_t ADefaultIndex);
  // The header and footer references; the package writer supplies them.
  virtual void ExportSectionHeadersFootersReferences(const TdxSection&) {}

 protected:
  bool ShouldExportHiddenText() const override { return true; }
  int32_t ExportParagraph(TdxSimpleParagraph& AParagraph) override;
  void ExportTextRun(TdxTextRun& ARun) override;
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
  // The section that holds the paragraph of the main text at AIndex.
  TdxSection* SectionOfParagraph(int32_t AIndex) const;

  TdxDocumentExporterOptions* FOptions;                   // not owned; absent for options of another class
  platform::XmlWriter* FDocumentContentWriter = nullptr;  // not owned
  TdxSection* FCurrentSection = nullptr;                  // not owned
  int32_t FImageCounter = 0;
  int32_t FDrawingElementId = 1;
  int32_t FFieldCodeDepth = 0;
  int32_t FRangePermissionCounter = 0;
  std::map<const TdxRangePermission*, String> FRangePermissionIdMap;
};
