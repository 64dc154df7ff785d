#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/CountedHandle.h"
#include "platform/core/String.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"

class TdxSpreadSheetODSReader;
class TdxSpreadSheetXMLNode;

// What a row or column style says of the size of its items, in pixels.
struct TdxSpreadSheetODSReaderTableItemStyle {
  int32_t Size = 0;
  bool AutoSize = false;
  // The items keep the sheet's default size.
  bool IsDefault() const { return AutoSize || Size == 0; }
};

// Paper, margins and what a sheet prints, from a "style:page-layout".
struct TdxSpreadSheetODSReaderPageLayoutStyle {
  using TMargin = TdxSpreadSheetTableViewOptionsPrintPage::TMargin;

  uint32_t FirstPageNumber = 0;
  TdxDefaultBoolean GridLines = TdxDefaultBoolean::bDefault;
  TdxDefaultBoolean Headers = TdxDefaultBoolean::bDefault;
  bool MarginsAssigned = false;
  std::array<double, 6> Margins{};  // inches, by TMargin
  bool HeaderMarginAssigned = false, FooterMarginAssigned = false;
  TdxDefaultBoolean PageCenterHorz = TdxDefaultBoolean::bDefault;
  TdxDefaultBoolean PageCenterVert = TdxDefaultBoolean::bDefault;
  TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder PageOrder =
      TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppDefault;
  TdxSpreadSheetTableViewOptionsPrintPageOrientation PageOrientation =
      TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoDefault;
  int32_t Scale = 0;      // percent; 0 leaves the sheet's scale
  int32_t PaperSize = 0;  // the printer's paper id; 0 for a size without one

  void ApplyTo(TdxSpreadSheetTableViewOptionsPrint& AOptions) const;
};

// Headers and footers and the page layout a master page names.
struct TdxSpreadSheetODSReaderMasterPageStyle {
  // Left, center and right sections.
  using TSections = std::array<String, 3>;

  String DisplayName;
  TSections CommonHeader, EvenPagesHeader, CommonFooter, EvenPagesFooter;
  bool HasEvenPagesHeader = false, HasEvenPagesFooter = false;
  std::shared_ptr<const TdxSpreadSheetODSReaderPageLayoutStyle> PageLayout;  // none when not found

  void ApplyTo(TdxSpreadSheetTableViewOptionsPrint& AOptions) const;
};

struct TdxSpreadSheetODSReaderTableStyle {
  std::shared_ptr<const TdxSpreadSheetODSReaderMasterPageStyle> PageStyle;  // none when not found
  bool Visible = true;
};

// Turns the children of one number style into a number-format code.
class TdxSpreadSheetODSReaderDataFormatConverter {
 public:
  // The code of the style's own children, without its conditions; empty when they give none.
  static String Convert(const TdxSpreadSheetXMLNode& ANode);
  // A literal text as it stands in a code: quoted when it holds letters, digits or characters
  // the code reads as format characters, so that it shows as written.
  static String QuoteLiteral(const String& AText);
};

// The styles of a package, read from "styles.xml" and the automatic styles of "content.xml":
// cell styles as shared handles, number formats as codes, the row, column and sheet styles,
// and the page layouts and master pages behind the print settings. A later style of a name
// replaces an earlier one, so the content's automatic styles may reuse names of the styles part.
class TdxSpreadSheetODSReaderStyles {
 public:
  explicit TdxSpreadSheetODSReaderStyles(TdxSpreadSheetODSReader& AReader);
  ~TdxSpreadSheetODSReaderStyles();
  TdxSpreadSheetODSReaderStyles(const TdxSpreadSheetODSReaderStyles&) = delete;
  TdxSpreadSheetODSReaderStyles& operator=(const TdxSpreadSheetODSReaderStyles&) = delete;

  // One child of "office:styles" or "office:automatic-styles".
  void ReadStyleElement(const TdxSpreadSheetXMLNode& ANode);
  // "office:master-styles".
  void ReadMasterStyles(const TdxSpreadSheetXMLNode& ANode);

  // By style name, else by display name; none when neither is known.
  TdxSpreadSheetCellStyleHandle* FindCellStyle(std::string_view AName) const;
  const TdxSpreadSheetODSReaderTableItemStyle* FindColumnStyle(std::string_view AName) const;
  const TdxSpreadSheetODSReaderTableItemStyle* FindRowStyle(std::string_view AName) const;
  const TdxSpreadSheetODSReaderTableStyle* FindTableStyle(std::string_view AName) const;
  // The cell family's default style; none when the styles have none.
  TdxSpreadSheetCellStyleHandle* DefaultCellStyle() const { return FDefaultCellStyle.Get(); }
  // The number-format code of a number style; none when the style gave no code.
  const String* FindDataFormat(std::string_view AName) const;

 private:
  void ReadStyle(const TdxSpreadSheetXMLNode& ANode);
  // "style:default-style" of the cell family: what every cell style without a parent starts from.
  void ReadDefaultStyle(const TdxSpreadSheetXMLNode& ANode);
  // A cell style from its parent (none: a new style) and the properties ANode sets.
  TdxSpreadSheetCellStyleHandle* BuildCellStyle(const TdxSpreadSheetXMLNode& ANode,
                                                TdxSpreadSheetCellStyleHandle* AParent);
  void ReadNumberStyle(const TdxSpreadSheetXMLNode& ANode);
  void ReadPageLayout(const TdxSpreadSheetXMLNode& ANode);
  void ReadMasterPage(const TdxSpreadSheetXMLNode& ANode);
  void ReadCellProperties(const TdxSpreadSheetXMLNode& ANode, TdxSpreadSheetCellStyleHandle& AStyle);
  void ReadTextProperties(const TdxSpreadSheetXMLNode& ANode, TdxSpreadSheetCellStyleHandle& AStyle);
  void ReadParagraphProperties(const TdxSpreadSheetXMLNode& ANode, TdxSpreadSheetCellStyleHandle& AStyle);
  int32_t ReadLength(const std::string& AText);

  template <typename T>
  using TMap = std::unordered_map<std::string, T>;

  TdxSpreadSheetODSReader& FReader;
  TMap<platform::CountedHandle<TdxSpreadSheetCellStyleHandle>> FCellStyles;
  platform::CountedHandle<TdxSpreadSheetCellStyleHandle> FDefaultCellStyle;  // none until read
  TMap<std::string> FDisplayNameMap;                                         // display name to style name
  TMap<String> FDataFormats;
  TMap<TdxSpreadSheetODSReaderTableItemStyle> FColumnStyles;
  TMap<TdxSpreadSheetODSReaderTableItemStyle> FRowStyles;
  TMap<TdxSpreadSheetODSReaderTableStyle> FTableStyles;
  TMap<std::shared_ptr<const TdxSpreadSheetODSReaderPageLayoutStyle>> FPageLayouts;
  TMap<std::shared_ptr<const TdxSpreadSheetODSReaderMasterPageStyle>> FMasterPages;
};
