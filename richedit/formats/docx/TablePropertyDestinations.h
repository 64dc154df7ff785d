#pragma once

#include <cstdint>

#include "richedit/formats/ImportBookkeeping.h"
#include "richedit/formats/docx/DestinationFramework.h"
#include "richedit/model/formatting/DocumentValueLimits.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"

// The destinations of tblPr, tblPrEx, trPr and tcPr and everything below them. They write into
// table, row and cell property objects, which belong to a table, a row, a cell or a style; the
// same classes serve document tables and table styles.

// The property object is set up once for all the element's settings: its options are changed on
// one working copy and interned when the element ends.
template <typename TProperties>
class TdxTablePropertiesBaseDestination : public TdxElementDestination {
 public:
  TdxTablePropertiesBaseDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                    TProperties* AProperties)
      : TdxElementDestination(AImporter), FProperties(AProperties) {}
  TProperties* Properties() const { return FProperties; }
  void ProcessElementOpen(platform::XmlReader&) override { FProperties->BeginInit(); }
  void ProcessElementClose(platform::XmlReader&) override { FProperties->EndInit(); }

 private:
  TProperties* FProperties;  // not owned
};

class TdxTablePropertiesDestinationCore : public TdxTablePropertiesBaseDestination<TdxTableProperties> {
 public:
  using TdxTablePropertiesBaseDestination::TdxTablePropertiesBaseDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  static void AddHandlers(TdxElementHandlerTable& ATable);
};

// A table's own tblPr: adds its style.
class TdxTablePropertiesDestination : public TdxTablePropertiesDestinationCore {
 public:
  TdxTablePropertiesDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter, TdxTable* ATable)
      : TdxTablePropertiesDestinationCore(AImporter, ATable->TableProperties()), FTable(ATable) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  TdxTable* Table() const { return FTable; }

 private:
  TdxTable* FTable;  // not owned
};

class TdxTableRowPropertiesDestination : public TdxTablePropertiesBaseDestination<TdxTableRowProperties> {
 public:
  using TdxTablePropertiesBaseDestination::TdxTablePropertiesBaseDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
};

class TdxTableCellPropertiesDestinationCore
    : public TdxTablePropertiesBaseDestination<TdxTableCellProperties> {
 public:
  using TdxTablePropertiesBaseDestination::TdxTablePropertiesBaseDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  static void AddHandlers(TdxElementHandlerTable& ATable);
};

// A cell's own tcPr: adds its cell style.
class TdxTableCellPropertiesDestination : public TdxTableCellPropertiesDestinationCore {
 public:
  TdxTableCellPropertiesDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter, TdxTableCell* ACell)
      : TdxTableCellPropertiesDestinationCore(AImporter, ACell->Properties()), FCell(ACell) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  TdxTableCell* Cell() const { return FCell; }

 private:
  TdxTableCell* FCell;  // not owned
};

// --- leaves on table, row and cell properties ---------------------------------------------------

template <typename TProperties>
class TdxTablePropertiesLeafBase : public TdxLeafElementDestination {
 public:
  TdxTablePropertiesLeafBase(TdxRichEditDestinationAndXmlBasedImporter& AImporter, TProperties* AProperties)
      : TdxLeafElementDestination(AImporter), FProperties(AProperties) {}
  TProperties* Properties() const { return FProperties; }

 protected:
  String Value(platform::XmlReader& AReader) const { return GetImporter().ReadAttribute(AReader, u"val"); }

 private:
  TProperties* FProperties;  // not owned
};

using TdxTablePropertiesLeafElementDestination = TdxTablePropertiesLeafBase<TdxTableProperties>;
using TdxTableRowPropertiesLeafElementDestination = TdxTablePropertiesLeafBase<TdxTableRowProperties>;
using TdxTableCellPropertiesLeafElementDestination = TdxTablePropertiesLeafBase<TdxTableCellProperties>;

#define DX_TABLE_PROPERTY_LEAF(Name, Base)                          \
  class Name : public Base {                                        \
   public:                                                          \
    using Base::Base;                                               \
    void ProcessElementOpen(platform::XmlReader& AReader) override; \
  }
DX_TABLE_PROPERTY_LEAF(TdxTableLookDestination, TdxTablePropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableLayoutDestination, TdxTablePropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableAlignmentDestination, TdxTablePropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableOverlapDestination, TdxTablePropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableStyleColBandSizeDestination, TdxTablePropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableStyleRowBandSizeDestination, TdxTablePropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableBackgroundDestination, TdxTablePropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableAvoidDoubleBordersDestination, TdxTablePropertiesLeafElementDestination);

DX_TABLE_PROPERTY_LEAF(TdxTableRowCantSplitDestination, TdxTableRowPropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableRowGridAfterDestination, TdxTableRowPropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableRowGridBeforeDestination, TdxTableRowPropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableRowHideCellMarkDestination, TdxTableRowPropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableRowAlignmentDestination, TdxTableRowPropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableRowHeaderDestination, TdxTableRowPropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableRowConditionalFormattingDestination,
                       TdxTableRowPropertiesLeafElementDestination);

DX_TABLE_PROPERTY_LEAF(TdxTableCellVerticalMergingStateDestination,
                       TdxTableCellPropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableCellShadingDestination, TdxTableCellPropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableCellColumnSpanDestination, TdxTableCellPropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableCellFitTextDestination, TdxTableCellPropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableCellNoWrapDestination, TdxTableCellPropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableCellHideMarkDestination, TdxTableCellPropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableCellTextDirectionDestination, TdxTableCellPropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableCellVerticalAlignmentDestination,
                       TdxTableCellPropertiesLeafElementDestination);
DX_TABLE_PROPERTY_LEAF(TdxTableCellConditionalFormattingDestination,
                       TdxTableCellPropertiesLeafElementDestination);
#undef DX_TABLE_PROPERTY_LEAF

// The cnfStyle text: a binary number whose last character is bit 0, bit n naming member n of
// the conditional parts. None for a text that is not such a number.
std::optional<TdxRichEditConditionalTableStyleFormattingTypes> ParseConditionalFormattingBits(
    const String& AText);

// --- borders and margins ------------------------------------------------------------------------

class TdxTableBordersDestination : public TdxElementDestination {
 public:
  TdxTableBordersDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter, TdxTableBorders* ABorders)
      : TdxElementDestination(AImporter), FBorders(ABorders) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  TdxTableBorders* Borders() const { return FBorders; }

 private:
  TdxTableBorders* FBorders;  // not owned
};

class TdxTableCellBordersDestination : public TdxElementDestination {
 public:
  TdxTableCellBordersDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                 TdxTableCellBorders* ABorders)
      : TdxElementDestination(AImporter), FBorders(ABorders) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  TdxTableCellBorders* Borders() const { return FBorders; }

 private:
  TdxTableCellBorders* FBorders;  // not owned
};

class TdxTableBorderElementDestinationBase : public TdxLeafElementDestination {
 public:
  TdxTableBorderElementDestinationBase(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                       TdxBorderBase* ABorder)
      : TdxLeafElementDestination(AImporter), FBorder(ABorder) {}

 protected:
  TdxBorderBase& Border() const { return *FBorder; }
  // Lengths of a border: space in points, sz in eighths of a point; below 0 counts as 0.
  int32_t ReadOffset(platform::XmlReader& AReader, int32_t ADefault);
  int32_t ReadWidth(platform::XmlReader& AReader, int32_t ADefault);

 private:
  TdxBorderBase* FBorder;  // not owned
};

// A border of tblBorders: each attribute only when present.
class TdxTableBorderElementDestination : public TdxTableBorderElementDestinationBase {
 public:
  using TdxTableBorderElementDestinationBase::TdxTableBorderElementDestinationBase;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
};

// A border of tcBorders: all six values together, or nothing when all are their defaults.
class TdxTableCellBorderElementDestination : public TdxTableBorderElementDestinationBase {
 public:
  using TdxTableBorderElementDestinationBase::TdxTableBorderElementDestinationBase;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
};

class TdxTableCellMarginsDestination : public TdxElementDestination {
 public:
  TdxTableCellMarginsDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                 TdxCellMargins* AMargins)
      : TdxElementDestination(AImporter), FMargins(AMargins) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  TdxCellMargins* Margins() const { return FMargins; }

 private:
  TdxCellMargins* FMargins;  // not owned
};

// --- widths, heights, floating position, styles -------------------------------------------------

// A line border (of a cell, a table or a paragraph) is at most 12 points wide in a DOCX file; a
// wider one reads as 12.75 points (sz="102"), the widest our RTF holds (255 twips) and DOC too, so
// that our own file of the document draws the border, and breaks the pages, as it was read.
inline constexpr int32_t MaxLineBorderEighthsOfPoint = 102;

class TdxWidthUnitDestination : public TdxLeafElementDestination {
 public:
  TdxWidthUnitDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter, TdxWidthUnit* AWidthUnit)
      : TdxLeafElementDestination(AImporter), FWidthUnit(AWidthUnit) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  virtual bool IsValidValue(int32_t AValue) const {
    return AValue != TdxRichEditDestinationAndXmlBasedImporter::NotGiven;
  }
  // The largest percent the format gives the element; a larger one is read as this.
  virtual int32_t MaxPercentValue() const { return TdxTablesImportHelper::MaxCellPercentWidth; }
  // The longest length in twips, either way: a longer one is read as this.
  virtual int32_t MaxTwipsValue() const { return TdxDocumentValueLimits::MaxPageLengthTwips; }

 private:
  TdxWidthUnit* FWidthUnit;  // not owned
};

// The space between cells: at most 22 inches, as the table settings allow.
class TdxCellSpacingDestination : public TdxWidthUnitDestination {
 public:
  using TdxWidthUnitDestination::TdxWidthUnitDestination;
  int32_t MaxTwipsValue() const override { return TdxDocumentValueLimits::MaxLengthTwips; }
};

// A cell's padding: at most 22 inches, all a DOC file holds, as the RTF reader holds one, so that
// our files of the document lay its cells out alike.
class TdxCellMarginDestination : public TdxWidthUnitDestination {
 public:
  using TdxWidthUnitDestination::TdxWidthUnitDestination;
  int32_t MaxTwipsValue() const override { return TdxDocumentValueLimits::MaxLengthTwips; }
};

class TdxWidthUnitNonNegativeDestination : public TdxWidthUnitDestination {
 public:
  using TdxWidthUnitDestination::TdxWidthUnitDestination;
  bool IsValidValue(int32_t AValue) const override {
    return TdxWidthUnitDestination::IsValidValue(AValue) && AValue >= 0;
  }
};

// A table's preferred width, which may be several times the width it is a percent of.
class TdxTableWidthUnitDestination : public TdxWidthUnitNonNegativeDestination {
 public:
  using TdxWidthUnitNonNegativeDestination::TdxWidthUnitNonNegativeDestination;
  int32_t MaxPercentValue() const override { return TdxTablesImportHelper::MaxTablePercentWidth; }
};

class TdxHeightUnitDestination : public TdxLeafElementDestination {
 public:
  TdxHeightUnitDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter, TdxHeightUnit* AHeightUnit)
      : TdxLeafElementDestination(AImporter), FHeightUnit(AHeightUnit) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override;

 private:
  TdxHeightUnit* FHeightUnit;  // not owned
};

class TdxTableFloatingPositionDestination : public TdxLeafElementDestination {
 public:
  TdxTableFloatingPositionDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                      TdxTableFloatingPosition* APosition)
      : TdxLeafElementDestination(AImporter), FPosition(APosition) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  virtual TdxHorizontalAnchorTypes ReadHorizontalAnchor(platform::XmlReader& AReader,
                                                        TdxHorizontalAnchorTypes ADefault);
  virtual TdxVerticalAnchorTypes ReadVerticalAnchor(platform::XmlReader& AReader,
                                                    TdxVerticalAnchorTypes ADefault);

 private:
  TdxTableFloatingPosition* FPosition;  // not owned
};

class TdxTableStyleDestination : public TdxLeafElementDestination {
 public:
  TdxTableStyleDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                           const TdxTablePropertiesDestination& AOwner)
      : TdxLeafElementDestination(AImporter), FOwner(AOwner) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override;

 private:
  const TdxTablePropertiesDestination& FOwner;  // the tblPr around it
};

class TdxTableCellStyleDestination : public TdxLeafElementDestination {
 public:
  TdxTableCellStyleDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                               const TdxTableCellPropertiesDestination& AOwner)
      : TdxLeafElementDestination(AImporter), FOwner(AOwner) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override;

 private:
  const TdxTableCellPropertiesDestination& FOwner;  // the tcPr around it
};
