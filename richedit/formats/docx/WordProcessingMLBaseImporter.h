#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/String.h"
#include "platform/xml/XmlReader.h"
#include "richedit/formats/ImportBookkeeping.h"
#include "richedit/formats/docx/DestinationFramework.h"
#include "richedit/formats/docx/SharedLeafDestinations.h"

class TdxParagraphDestination;
class TdxRunDestination;
class TdxTextDestination;
class TdxRunPropertiesDestination;
class TdxParagraphPropertiesDestination;
class TdxWordProcessingMLBaseImporter;

// An alternative-format chunk met in a story: merged in after the part is read.
struct TdxAltChunkInfo {
  String RelationId;
  TdxSimplePieceTable* PieceTable = nullptr;  // not owned
  int32_t LogPosition = 0;
};

// The reader between the destination mechanism and the DOCX package: the records the styles and
// numbering parts leave for later, the destination factories every story uses, colours, and the
// depth of tables and fields being read.
class TdxWordProcessingMLBaseImporter : public TdxRichEditDestinationAndXmlBasedImporter {
 public:
  TdxWordProcessingMLBaseImporter(TdxDocumentModel* ADocumentModel, IdxImporterOptions* AOptions);
  ~TdxWordProcessingMLBaseImporter() override;

  // Style records by id, filled by the styles part.
  TdxOpenXmlStyleInfoCollection& ParagraphStyleInfos() { return FParagraphStyleInfos; }
  TdxOpenXmlStyleInfoCollection& CharacterStyleInfos() { return FCharacterStyleInfos; }
  TdxOpenXmlStyleInfoCollection& TableStyleInfos() { return FTableStyleInfos; }
  TdxOpenXmlStyleInfoCollection& TableCellStyleInfos() { return FTableCellStyleInfos; }
  TdxOpenXmlStyleInfoCollection& NumberingStyleInfos() { return FNumberingStyleInfos; }
  // A style record made from an id and the model index, as the styles reader makes them.
  void RegisterCharacterStyle(const String& AStyleId, int32_t AIndex);
  void RegisterParagraphStyle(const String& AStyleId, int32_t AIndex);
  int32_t LookupParagraphStyleIndex(const String& AStyleId) const;
  int32_t LookupCharacterStyleIndex(const String& AStyleId) const override;
  int32_t LookupTableStyleIndex(const String& AStyleId) const;
  int32_t LookupTableCellStyleIndex(const String& AStyleId) const;
  static int32_t LookupStyleIndexById(const String& AStyleId, const TdxOpenXmlStyleInfoCollection& AInfos);

  // `num` ids to the model's numbering list index, filled by the numbering reader.
  std::map<int32_t, int32_t>& ListInfos() { return FListInfos; }
  int32_t LookupListIndexByNumberingId(int32_t ANumberingId) const;

  // Table depth, kept by the table reader.
  void BeginTable() { ++FTableDepth; }
  void EndTable() {
    if (FTableDepth > 0) --FTableDepth;
  }
  bool InsideTable() const { return FTableDepth > 0; }

  // Fields whose end has not been read yet, innermost last; they may span paragraphs.
  TdxImportFieldInfoStack& FieldInfoStack() { return FFieldInfoStack; }

  // Colours: "auto" and text that is no colour give the default; every other colour, black
  // ("000000") included, is the colour written.
  static TdxAlphaColor ParseColor(const String& AText, TdxAlphaColor ADefault);
  static TdxAlphaColor ParsePresetColor(const String& AName, TdxAlphaColor ADefault);
  // The attribute in the WordprocessingML namespace, parsed as ParseColor does.
  TdxAlphaColor GetWpSTColorOrDefault(platform::XmlReader& AReader, const String& AName,
                                      TdxAlphaColor ADefault = 0) const;
  // The colour words of older markup: "#" removed, a bracketed part dropped, highlight names,
  // three digits doubled, shorter texts padded with zeros.
  TdxAlphaColor GetMSWordColorValue(platform::XmlReader& AReader, const String& AName) const;
  static TdxAlphaColor ParseMSWordColor(String AText);
  // "t" only.
  static bool GetBoolValue(const String& AText) { return AText == u"t"; }

  // Destination factories shared by every story.
  virtual TdxDestinationPtr CreateParagraphDestination();
  virtual TdxDestinationPtr CreateRunDestination();
  // The t of a run.
  TdxDestinationPtr CreateTextDestination();
  // The rPr of a run, into ACharacterFormatting.
  TdxDestinationPtr CreateRunPropertiesDestination(TdxCharacterFormattingBase* ACharacterFormatting);
  // The pPr of a paragraph.
  TdxDestinationPtr CreateParagraphPropertiesDestination(TdxParagraphDestination* AParagraph);
  virtual TdxDestinationPtr CreateBookmarkStartElementDestination(platform::XmlReader& AReader);
  virtual TdxDestinationPtr CreateBookmarkEndElementDestination(platform::XmlReader& AReader);
  virtual TdxDestinationPtr CreateVersionDestination(platform::XmlReader& AReader);
  // The sectPr inside a paragraph's pPr: its properties belong to CurrentSection, the section
  // that paragraph ends.
  virtual TdxDestinationPtr CreateInnerSectionDestination(platform::XmlReader& AReader);
  // The body's own sectPr: the last section's properties.
  virtual TdxDestinationPtr CreateLastSectionDestination(platform::XmlReader& AReader);
  // The destination of a `tbl` element: a table, whether or not the format's start-up ran.
  virtual TdxDestinationPtr CreateTableDestination(platform::XmlReader& AReader);

  // The Target of the relation with that id among the relations of the part being read, as
  // written; empty when there is none.
  virtual String LookupRelationTarget(const String& AId) const = 0;

  void AddAltChunkInfo(const TdxAltChunkInfo& AInfo) { FAltChunkInfos.push_back(AInfo); }
  std::vector<TdxAltChunkInfo>& AltChunkInfos() { return FAltChunkInfos; }

  // What a content part leaves behind once it is read: the bookmarks and permissions of the
  // piece table being filled are created from the records that validate.
  void InsertBookmarksAndRangePermissions();

 private:
  TdxOpenXmlStyleInfoCollection FParagraphStyleInfos;
  TdxOpenXmlStyleInfoCollection FCharacterStyleInfos;
  TdxOpenXmlStyleInfoCollection FTableStyleInfos;
  TdxOpenXmlStyleInfoCollection FTableCellStyleInfos;
  TdxOpenXmlStyleInfoCollection FNumberingStyleInfos;
  std::map<int32_t, int32_t> FListInfos;
  TdxImportFieldInfoStack FFieldInfoStack;
  std::vector<TdxAltChunkInfo> FAltChunkInfos;
  int32_t FTableDepth = 0;
  // The destinations of p, r and t, taken again for the next such element (ReuseOrMakeDestination).
  std::shared_ptr<TdxParagraphDestination> FSpareParagraph;
  std::shared_ptr<TdxRunDestination> FSpareRun;
  std::shared_ptr<TdxTextDestination> FSpareText;
  // As those, for a run's rPr and a paragraph's pPr.
  std::shared_ptr<TdxRunPropertiesDestination> FSpareRunProperties;
  std::shared_ptr<TdxParagraphPropertiesDestination> FSpareParagraphProperties;
};

// The handler that makes a TDestination on the importer, for the rows that need nothing else.
template <typename TDestination>
TdxElementHandler DestinationHandler() {
  return [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
    return std::make_shared<TDestination>(AImporter);
  };
}

// The importer a destination was made by, as the WordprocessingML reader.
inline TdxWordProcessingMLBaseImporter& WordImporter(TdxRichEditDestinationAndXmlBasedImporter& AImporter) {
  return static_cast<TdxWordProcessingMLBaseImporter&>(AImporter);
}
