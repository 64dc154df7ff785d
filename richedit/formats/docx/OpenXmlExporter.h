#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/ImportExportOptions.h"
#include "richedit/formats/docx/WordProcessingMLBaseExporter.h"

class TdxBookmark;
class TdxTextBoxProperties;
class TdxTextBoxFloatingObjectContent;
class TdxInlinePictureRun;
class TdxSectionHeaderFooterBase;
enum class TdxRichEditHeaderFooterType : uint8_t;

// An ordered list of (key, value) pairs; keys may repeat and are compared exactly.
class TdxPairStringList {
 public:
  using TPair = std::pair<String, String>;

  void Add(const String& AKey, const String& AValue) { FItems.emplace_back(AKey, AValue); }
  // The value of the first pair with the key.
  bool TryGetValue(const String& AKey, String& AValue) const;
  String GetItems(const String& AKey) const;
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  const std::vector<TPair>& Items() const { return FItems; }

 private:
  std::vector<TPair> FItems;
};

// What a DOCX save may do to names that other programs limit, and where pictures go.
class TdxOpenXmlDocumentExporterOptions : public TdxDocumentExporterOptions {
 public:
  void CopyFrom(const IdxExporterOptions& ASource) override;

  bool AllowAlternateStyleNames() const { return FAllowAlternateStyleNames; }
  void SetAllowAlternateStyleNames(bool AValue) {
    SetValue(FAllowAlternateStyleNames, AValue, TdxRichEditOptionsAction::AllowAlternateStyleNames);
  }
  bool AlternateImageFolder() const { return FAlternateImageFolder; }
  void SetAlternateImageFolder(bool AValue) {
    SetValue(FAlternateImageFolder, AValue, TdxRichEditOptionsAction::AlternateImageFolder);
  }
  bool LimitBookmarkNameTo40Chars() const { return FLimitBookmarkNameTo40Chars; }
  void SetLimitBookmarkNameTo40Chars(bool AValue) {
    SetValue(FLimitBookmarkNameTo40Chars, AValue, TdxRichEditOptionsAction::LimitBookmarkNameTo40Chars);
  }
  bool LimitStyleNameTo253Chars() const { return FLimitStyleNameTo253Chars; }
  void SetLimitStyleNameTo253Chars(bool AValue) {
    SetValue(FLimitStyleNameTo253Chars, AValue, TdxRichEditOptionsAction::LimitStyleNameTo253Chars);
  }
  bool LimitFontNameTo31Chars() const { return FLimitFontNameTo31Chars; }
  void SetLimitFontNameTo31Chars(bool AValue) {
    SetValue(FLimitFontNameTo31Chars, AValue, TdxRichEditOptionsAction::LimitFontNameTo31Chars);
  }

 protected:
  void DoReset() override;

 private:
  bool FAllowAlternateStyleNames = true;
  bool FAlternateImageFolder = false;
  bool FLimitBookmarkNameTo40Chars = true;
  bool FLimitStyleNameTo253Chars = true;
  bool FLimitFontNameTo31Chars = true;
};

class TdxFloatingObjectAnchorRun;
class TdxShape;

// What a drawing is written from: the placement of a floating object, or the few values an
// inline picture has (everything else false or zero).
class TdxOpenXmlExporter;

struct TdxOpenXMLDrawingObject {
  bool IsFloatingObject = false;
  String Name;
  String Description;  // wp:docPr's descr; none written when empty
  TSize ActualSize;
  int32_t Rotation = 0;
  bool UseRotation = false;
  bool LockAspectRatio = false;
  bool UseLockAspectRatio = false;
  bool AllowOverlap = false;
  bool IsBehindDoc = false;
  bool LayoutInTableCell = false;
  bool Locked = false;
  int32_t ZOrder = 0;
  bool UseBottomDistance = false, UseLeftDistance = false, UseRightDistance = false, UseTopDistance = false;
  int32_t BottomDistance = 0, LeftDistance = 0, RightDistance = 0, TopDistance = 0;
  bool UseHidden = false;
  bool Hidden = false;
  TdxRichEditShapeHorizontalAlignment HorizontalPositionAlignment{};
  TdxRichEditShapeRelativeHorizontalPosition HorizontalPositionType{};
  TdxRichEditShapeVerticalAlignment VerticalPositionAlignment{};
  TdxRichEditShapeRelativeVerticalPosition VerticalPositionType{};
  bool UsePercentOffset = false;
  TPoint Offset;
  TPoint PercentOffset;
  TdxFloatingObjectTextWrapType TextWrapType{};
  TdxFloatingObjectTextWrapSide TextWrapSide = TdxFloatingObjectTextWrapSide::Left;
  const TdxShape* Shape = nullptr;  // not owned
  bool UseRelativeWidth = false;
  bool UseRelativeHeight = false;
  TdxFloatingObjectRelativeWidth RelativeWidth;
  TdxFloatingObjectRelativeHeight RelativeHeight;
  TdxAlphaColor FillColor = 0;      // an inline picture's
  std::vector<TPoint> WrapPolygon;  // the floating object's outline, 21600 x 21600 its box

  static TdxOpenXMLDrawingObject FromFloatingObject(const TdxFloatingObjectAnchorRun& ARun);
  static TdxOpenXMLDrawingObject FromInlinePicture(const TdxInlinePictureRun& ARun);
};

// An element in one of the writer's prefixes, closed on every way out.
class TdxOpenXmlElementScope {
 public:
  TdxOpenXmlElementScope(TdxOpenXmlExporter& AExporter, std::string_view APrefix, std::string_view AName);
  ~TdxOpenXmlElementScope() noexcept(false);
  TdxOpenXmlElementScope(const TdxOpenXmlElementScope&) = delete;
  TdxOpenXmlElementScope& operator=(const TdxOpenXmlElementScope&) = delete;

 private:
  TdxOpenXmlExporter& FExporter;
  int FExceptions;
};

struct TSize64 {
  int64_t cx = 0;
  int64_t cy = 0;
};

// The DOCX writer: the WordprocessingML dialect with prefix "w" in the main namespace, booleans
// "1"/"0" and the DOCX form of every value, and the package around the parts (relationships,
// content types, media, headers and footers). One instance writes one package. A run's rPr holds
// only what differs from what the run inherits (its paragraph's merged character formatting), an
// underline whole when any of its values differs; styles, levels and defaults write every
// property they set, but suppressAutoHyphens "0" only where it lifts an inherited suppression. A
// section break inside a table cell gets no sectPr there: the table is written by the section it
// starts in.
class TdxOpenXmlExporter : public TdxWordProcessingMLBaseExporter {
 public:
  static constexpr char16_t WordProcessingNamespace[] =
      u"http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  static constexpr char RelationsNamespace[] =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  static constexpr char DrawingNamespace[] =
      "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
  static constexpr char DrawingMainNamespace[] = "http://schemas.openxmlformats.org/drawingml/2006/main";
  static constexpr char PictureNamespace[] = "http://schemas.openxmlformats.org/drawingml/2006/picture";
  static constexpr char MarkupCompatibilityNamespace[] =
      "http://schemas.openxmlformats.org/markup-compatibility/2006";
  static constexpr char WordShapeNamespace[] =
      "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
  static constexpr char WordDrawing2010Namespace[] =
      "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing";
  static constexpr char VmlWordNamespace[] = "urn:schemas-microsoft-com:office:word";
  static constexpr char VmlNamespace[] = "urn:schemas-microsoft-com:vml";

  TdxOpenXmlExporter(TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions);
  ~TdxOpenXmlExporter() override;

  // The whole package into the stream; with a document password, the package encrypted into a
  // compound file. Nothing reaches the stream before the package is complete.
  void Export(platform::Stream& AStream) override;
  // The walk of the main text alone, into the writer already set.
  using TdxDocumentModelExporter::Export;

  String GetNamespaceUri() const override { return WordProcessingNamespace; }
  String GetNamespacePrefix() const override { return u"w"; }
  String ConvertBoolean(bool AValue) const override { return AValue ? u"1" : u"0"; }
  String SelectValueText(const TdxWordProcessingMLValue& AValue) const override {
    return AValue.FOpenXmlValue;
  }
  TdxInternalZipArchive* GetArchive() override { return FPackage ? FPackage.get() : FArchive; }
  // An archive of the caller's, for writing single parts outside a package.
  void SetArchive(TdxInternalZipArchive* AArchive) { FArchive = AArchive; }
  // numPr with the paragraph's list level and list identifier.
  void ExportParagraphNumbering(const TdxSimpleParagraph& AParagraph) override;
  TdxExportedImageTable& GetExportedImages() override { return FExportedImageTableStack.back(); }
  String ConvertFontName(const String& AName) const override;

  // The options in force: the document's own DOCX export options, else the defaults.
  const TdxOpenXmlDocumentExporterOptions& ExportOptions() const;

  // Names. The result is at most ALimit characters; a cut name that is already taken gets a
  // counter in place of its last characters. Every name handed out enters the set.
  static String GetUniqueName(const String& AName, int32_t ALimit, std::set<String>& AUsedNames);
  String GetBookmarkName(const String& AName);
  String GetStyleName(const String& AName);
  // w:name, and w:aliases for the pieces after the first comma.
  void ExportStyleName(const String& AName) override;

  // Pictures: the relation id of the picture in the part being written, its media part
  // written on first use.
  String GetImageRelationId(const TdxOfficeImage& AImage);
  const TdxPairStringList& UsedContentTypes() const { return FUsedContentTypes; }
  const TdxPairStringList& OverriddenContentTypes() const { return FOverriddenContentTypes; }
  const String& DocumentRelationId() const { return FDocumentRelationId; }

  // Content writers, public so that single pieces can be written in tests.
  void ExportInlinePictureRun(TdxInlinePictureRun& ARun) override;
  // a:noFill for the automatic colours, else a:solidFill with its alpha when not opaque.
  void ExportDrawingFill(TdxAlphaColor AColor);
  void ExportBookmarkStart(TdxBookmark& ABookmark) override;
  void ExportBookmarkEnd(TdxBookmark& ABookmark) override;
  void ExportSectionHeadersFootersReferences(const TdxSection& ASection) override;
  // The namespace declarations of a part's root element.
  void ExportNamespaceDeclarations();
  // w:background with the page colour, when the document has one.
  void ExportPageBackground();

  // Drawings. Every drawing takes the next drawing id; a text box's fallback takes one more.
  void ExportFloatingObjectAnchorRun(TdxFloatingObjectAnchorRun& ARun) override;
  void ExportDrawing(const TdxOpenXMLDrawingObject& AObject, const TdxOfficeImage& AImage);
  // w:drawing with the placement of the drawing around what AGraphic writes.
  void ExportDrawingFrame(const TdxOpenXMLDrawingObject& AObject, int32_t AId, const String& AName,
                          const std::function<void()>& AGraphic);
  void ExportDrawingPosition(const TdxOpenXMLDrawingObject& AObject, bool AHorizontal);
  void ExportDrawingWrap(const TdxOpenXMLDrawingObject& AObject);
  void ExportDrawingEffectExtent(const TdxOpenXMLDrawingObject& AObject);
  void ExportDrawingShapeProperties(std::string_view APrefix, const TdxOpenXMLDrawingObject& AObject);
  void ExportDrawingRelativeSize(const TdxOpenXMLDrawingObject& AObject);
  void ExportTextBoxBodyProperties(const TdxTextBoxProperties& AProperties);
  void ExportTextBoxRun(TdxFloatingObjectAnchorRun& ARun, const TdxTextBoxFloatingObjectContent& AContent);
  // A floating object with neither text nor picture: a `wps:wsp` with its outline only.
  void ExportShapeRun(TdxFloatingObjectAnchorRun& ARun);
  // The extent of a drawing in EMU, negative sizes taken as 0.
  TSize64 DrawingExtent(const TdxOpenXMLDrawingObject& AObject) const;

  // Element primitives of the drawing namespaces.
  void BeginElement(std::string_view APrefix, std::string_view AName);
  void WriteElementText(std::string_view APrefix, std::string_view AName, const String& AText);
  void WritePlainAttribute(std::string_view AName, const String& AText) {
    TdxWordProcessingMLBaseExporter::WritePlainAttribute(AName, AText);
  }
  void WritePlainAttribute(std::string_view AName, int64_t AValue);

 protected:
  // The package steps.
  virtual void PrepareExport();
  virtual void ExportPackage();
  virtual void ExportDocumentContent();
  virtual void ExportStyles();
  virtual void ExportNumbering();
  virtual void ExportSettings();
  virtual void ExportPackageRelations();
  virtual void ExportContentTypes();
  virtual void ExportDocumentRelations();
  // The contents of the three parts that the document always has.
  virtual void WriteStylesContent();
  virtual void WriteNumberingContent();
  virtual void WriteSettingsContent();
  // The numbering part's picture bullets: VML pictures the part relates to, one per picture.
  void ExportPictureBulletDefinitions() override;
  void ExportListLevelPictureBullet(const TdxAbstractListLevel& ALevel) override;
  // A header or footer part, walked with its own bookmarks and permissions while the section's
  // properties are written; answers its relation id.
  String ExportHeaderFooter(TdxSectionHeaderFooterBase& APart, bool AHeader);
  // The footnotes (endnotes) part with every referenced note, each under its index in the
  // document's collection; nothing when no note is referenced. Pictures in the notes get the
  // part's own relationships, as a header's do.
  void ExportNotes(bool AEndNotes);
  void AddOverriddenContentType(const String& APartName, const String& AContentType) {
    FOverriddenContentTypes.Add(APartName, AContentType);
  }

 private:
  void WriteRelationships(const std::vector<TdxPairStringList::TPair>& AImages,
                          const std::function<void()>& AMore);
  void WriteRelationship(const String& AId, const String& AType, const String& ATarget);
  void CollectUsedNames();

  platform::Stream* FOutputStream = nullptr;                 // not owned, or the memory stream below
  std::unique_ptr<platform::MemoryStream> FEncryptedSource;  // the package of an encrypted save
  std::unique_ptr<TdxInternalZipArchive> FPackage;
  TdxInternalZipArchive* FArchive = nullptr;  // not owned: a caller's archive outside a package
  std::vector<TdxPairStringList> FImageRelationsTableStack;
  std::vector<TdxExportedImageTable> FExportedImageTableStack;
  TdxPairStringList FHeaderRelationsTable;
  TdxPairStringList FFooterRelationsTable;
  bool FFootNotesWritten = false;
  bool FEndNotesWritten = false;
  TdxPairStringList FUsedContentTypes;
  TdxPairStringList FOverriddenContentTypes;
  std::set<String> FBookmarkNames;
  std::set<String> FStyleNames;
  String FDocumentRelationId;
  int32_t FHeaderCounter = 0;
  int32_t FFooterCounter = 0;
  std::vector<String> FIgnorableNamespaces;
  // Bookmark ids run over the whole document, so that no two parts share one.
  int32_t FBookmarkIdCounter = 0;
  std::map<const TdxBookmark*, int32_t> FBookmarkIds;
  // The picture bullets of the numbering part by their base picture: their ids.
  std::map<const TdxOfficeImage*, int32_t> FPictureBulletIds;
  TdxOpenXmlDocumentExporterOptions FDefaultExportOptions;
};
