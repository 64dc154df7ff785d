#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/String.h"

class TdxAbstractListLevel;
class TdxAbstractNumberingList;
class TdxCharacterStyle;
class TdxNumberingList;
class TdxOfficeImage;
class TdxParagraphStyle;
class TdxRtfBuilder;
class TdxRtfExporter;
class TdxSimpleParagraph;
class TdxStyleBase;
class TdxTableCellProperties;
class TdxTableProperties;
class TdxTableRowProperties;
class TdxTableStyle;

// The style sheet, list table and list override table of one export, written before the
// content so that paragraphs can name their styles ("\s") and lists ("\ls"). Parent styles
// come before their children; paragraph styles get the lowest numbers, the first one 0.
class TdxRtfStyleExporter {
 public:
  explicit TdxRtfStyleExporter(TdxRtfExporter& AExporter) : FExporter(AExporter) {}

  // Numbers the styles and writes the three tables; the exporter's builder is used and left empty.
  void Export();
  const std::string& StyleSheet() const { return FStyleSheet; }
  const std::string& ListTable() const { return FListTable; }
  const std::string& ListOverrideTable() const { return FListOverrideTable; }

  // "\s" of the paragraph's style and "\ls" and "\ilvl" of its list, into the exporter's builder.
  void WriteParagraphReferences(const TdxSimpleParagraph& AParagraph);
  // The numbers the style sheet gives the document's character and table style of that index;
  // -1 for the default style (index 0) and for a style left out of the style sheet.
  int32_t CharacterStyleNumber(int32_t AStyleIndex) const;
  int32_t TableStyleNumber(int32_t AStyleIndex) const;

  // The level text and level numbers of a display format: "%0:s." gives
  // {\leveltext \'02\'00.;}{\levelnumbers\'01;}. A "%" that starts no placeholder is text.
  static void WriteLevelText(TdxRtfBuilder& ABuilder, const String& ADisplayFormat, int32_t ATemplateCode);

 private:
  void ExportParagraphStyles();
  void ExportCharacterStyles();
  void ExportTableStyles();
  void ExportLists();
  void ExportListLevel(const TdxAbstractListLevel& ALevel, bool AOfAbstractList);
  void WriteName(const String& AName);
  void WriteStyleCharacterProperties(const TdxStyleBase& AStyle);
  // Normal's paragraph properties: its spacing, line spacing and indents only where they differ
  // from the document's defaults, which "defpap" carries, and then each with its value.
  void WriteDefaultStyleParagraph(const TdxParagraphFormattingInfo& AStyle);
  // What a table style (or one of its parts) sets itself of table, row and cell formatting, with
  // the keywords of table styles; none when it has no properties of that kind.
  void ExportTableStyleTableProperties(const TdxTableProperties* AProperties);
  void ExportTableStyleRowProperties(const TdxTableRowProperties* AProperties);
  void ExportTableStyleCellProperties(const TdxTableCellProperties* AProperties);
  int32_t NextNumber() { return FNextNumber++; }
  int32_t NumberOf(const std::unordered_map<const TdxStyleBase*, int32_t>& AMap,
                   const TdxStyleBase* AStyle) const;

  TdxRtfExporter& FExporter;
  int32_t FNextNumber = 0;
  std::unordered_map<const TdxStyleBase*, int32_t> FParagraphNumbers;
  std::unordered_map<const TdxStyleBase*, int32_t> FCharacterNumbers;
  std::unordered_map<const TdxStyleBase*, int32_t> FTableNumbers;
  // The pictures of picture bullets by their base picture: their places in the list pictures.
  std::unordered_map<const TdxOfficeImage*, int32_t> FListPictureNumbers;
  std::string FStyleSheet;
  std::string FListTable;
  std::string FListOverrideTable;
};
