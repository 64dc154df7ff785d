/*
 * Reads the property elements of tables, table rows and table cells and writes them straight into
 * the model's property objects. A container destination returns a static table that maps child
 * element names to handlers; a handler takes the destination on top of the importer's stack as its
 * parent and builds a child destination on the parent's properties or on one member of them. The
 * leaves do their work when the element opens and keep nothing for later, so elements take effect
 * in document order. In some leaves a missing attribute stores a default, in others it leaves the
 * property alone, and that difference decides whether an earlier setting survives.
 */
#include "richedit/formats/docx/TablePropertyDestinations.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "richedit/formats/ImportBookkeeping.h"
#include "richedit/formats/docx/WordProcessingMLBaseImporter.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using TImporter = TdxRichEditDestinationAndXmlBasedImporter;
// Marks an integer attribute that gave no number. It has to be tested before a value is clamped or
// converted, since after that it would look like an ordinary number.
constexpr int32_t NotGiven = TImporter::NotGiven;

// A handler that gives the leaf the properties of the destination beneath it.
template <typename TLeaf, typename TParent>
TdxElementHandler Leaf() {
  return [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
    // The cast is unchecked: the handler may only be put in the table of a TParent or of a class
    // derived from it, and it must run while that parent is still on top of the stack, before the
    // new leaf is pushed.
    auto* parent = static_cast<TParent*>(AImporter.PeekDestination());
    return std::make_shared<TLeaf>(AImporter, parent->Properties());
  };
}

// A handler that builds the destination on a member of the properties beneath it.
template <typename TDestination, typename TParent, typename TMember>
TdxElementHandler On(TMember AMember) {
  // AMember is captured by value because the handler lives on in a static table long after On has
  // returned. It is called afresh for each element, so it yields the member of the parent being
  // read at that moment.
  return [AMember](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
    auto* parent = static_cast<TParent*>(AImporter.PeekDestination());
    return std::make_shared<TDestination>(AImporter, AMember(*parent));
  };
}

const TdxDocumentModelUnitConverter& TableUnitConverter(const TImporter& AImporter) {
  return *AImporter.DocumentModel()->UnitConverter();
}

// An attribute that names a value of the table: the entry's value, or ADefault when the attribute
// is missing or its text matches no entry exactly.
template <typename T>
T ReadEnum(TImporter& AImporter, platform::XmlReader& AReader, const String& AName,
           const TdxMLDictionary<T>& ATable, T ADefault) {
  const String text = AImporter.ReadAttribute(AReader, AName);
  if (text.empty()) return ADefault;
  return ATable.GetKeyByOpenXmlStringDef(text, ADefault);
}

TdxAlphaColor ReadShadingColor(TImporter& AImporter, platform::XmlReader& AReader) {
  // A missing val reads as the clear pattern and missing colours read as 0. Callers take a
  // combined result of 0 as nothing to store.
  const TdxShadingPattern pattern =
      ReadEnum(AImporter, AReader, u"val", ShadingPatternTable(), TdxShadingPattern::Clear);
  const TdxAlphaColor fill = AImporter.GetWpSTColorValue(AReader, u"fill", 0);
  const TdxAlphaColor color = AImporter.GetWpSTColorValue(AReader, u"color", 0);
  return CalculateShadingColor(fill, color, pattern);
}

// Style ids of the styles part read so far; none outside the WordprocessingML reader.
int32_t LookupTableStyle(TImporter& AImporter, const String& AStyleId, bool ACellStyle) {
  // The leaves only know the wider importer type, so this cast can fail. The -1 then makes both
  // style leaves keep the style index as it is, just as they do for a lookup that gives a negative
  // index.
  auto* importer = dynamic_cast<TdxWordProcessingMLBaseImporter*>(&AImporter);
  if (importer == nullptr) return -1;
  return ACellStyle ? importer->LookupTableCellStyleIndex(AStyleId)
                    : importer->LookupTableStyleIndex(AStyleId);
}

}  // namespace

// --- property objects ---------------------------------------------------------------------------

void TdxTablePropertiesDestinationCore::AddHandlers(TdxElementHandlerTable& ATable) {
  using P = TdxTablePropertiesDestinationCore;
  // Both the core destination and the one that adds tblStyle fill their tables from here, so an
  // element added here is read by both. The handlers cast to the core class, which also fits the
  // derived destination.
  ATable.Add("tblW", On<TdxTableWidthUnitDestination, P>(
                         [](P& AParent) -> TdxWidthUnit* { return AParent.Properties()->PreferredWidth(); }));
  ATable.Add("tblInd", On<TdxWidthUnitDestination, P>(
                           [](P& AParent) -> TdxWidthUnit* { return AParent.Properties()->TableIndent(); }));
  ATable.Add("tblLook", Leaf<TdxTableLookDestination, P>());
  ATable.Add("tblBorders",
             On<TdxTableBordersDestination, P>([](P& AParent) { return AParent.Properties()->Borders(); }));
  ATable.Add("tblCellMar", On<TdxTableCellMarginsDestination, P>(
                               [](P& AParent) { return AParent.Properties()->CellMargins(); }));
  ATable.Add("tblCellSpacing", On<TdxCellSpacingDestination, P>([](P& AParent) -> TdxWidthUnit* {
               return AParent.Properties()->CellSpacing();
             }));
  ATable.Add("tblLayout", Leaf<TdxTableLayoutDestination, P>());
  ATable.Add("tblOverlap", Leaf<TdxTableOverlapDestination, P>());
  ATable.Add("tblpPr", On<TdxTableFloatingPositionDestination, P>(
                           [](P& AParent) { return AParent.Properties()->FloatingPosition(); }));
  ATable.Add("tblStyleColBandSize", Leaf<TdxTableStyleColBandSizeDestination, P>());
  ATable.Add("tblStyleRowBandSize", Leaf<TdxTableStyleRowBandSizeDestination, P>());
  ATable.Add("shd", Leaf<TdxTableBackgroundDestination, P>());
  ATable.Add("jc", Leaf<TdxTableAlignmentDestination, P>());
  ATable.Add("adb", Leaf<TdxTableAvoidDoubleBordersDestination, P>());
}

const TdxElementHandlerTable& TdxTablePropertiesDestinationCore::GetElementHandlerTable() const {
  // Built once, on the first call, and shared by all instances. That is why the handlers find
  // their parent through the importer's stack instead of capturing a particular destination.
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    AddHandlers(t);
    return t;
  }();
  return table;
}

const TdxElementHandlerTable& TdxTablePropertiesDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    AddHandlers(t);
    // The leaf gets the whole destination instead of its properties, because the style index is
    // set on the table itself. The core destination has no such entry and so offers no handler for
    // tblStyle.
    t.Add("tblStyle", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      auto* parent = static_cast<TdxTablePropertiesDestination*>(AImporter.PeekDestination());
      return std::make_shared<TdxTableStyleDestination>(AImporter, *parent);
    });
    return t;
  }();
  return table;
}

const TdxElementHandlerTable& TdxTableRowPropertiesDestination::GetElementHandlerTable() const {
  using P = TdxTableRowPropertiesDestination;
  // gridBefore and gridAfter are counts of skipped grid columns and go to integer leaves; wBefore
  // and wAfter are the widths of those gaps and go to the width reader. A row can give either pair
  // without the other.
  static const TdxElementHandlerTable table = {
      {"cantSplit", Leaf<TdxTableRowCantSplitDestination, P>()},
      {"gridAfter", Leaf<TdxTableRowGridAfterDestination, P>()},
      {"gridBefore", Leaf<TdxTableRowGridBeforeDestination, P>()},
      {"hidden", Leaf<TdxTableRowHideCellMarkDestination, P>()},
      {"jc", Leaf<TdxTableRowAlignmentDestination, P>()},
      {"tblCellSpacing", On<TdxCellSpacingDestination, P>([](P& AParent) -> TdxWidthUnit* {
         return AParent.Properties()->CellSpacing();
       })},
      {"tblHeader", Leaf<TdxTableRowHeaderDestination, P>()},
      {"trHeight",
       On<TdxHeightUnitDestination, P>([](P& AParent) { return AParent.Properties()->Height(); })},
      {"wAfter",
       On<TdxWidthUnitDestination, P>([](P& AParent) { return AParent.Properties()->WidthAfter(); })},
      {"wBefore",
       On<TdxWidthUnitDestination, P>([](P& AParent) { return AParent.Properties()->WidthBefore(); })},
      {"cnfStyle", Leaf<TdxTableRowConditionalFormattingDestination, P>()},
  };
  return table;
}

void TdxTableCellPropertiesDestinationCore::AddHandlers(TdxElementHandlerTable& ATable) {
  using P = TdxTableCellPropertiesDestinationCore;
  // The cell width uses the non-negative width destination, unlike tblW and tblInd above. The
  // margins destination is the one tblCellMar uses, so table and cell margins are read by the same
  // rules.
  ATable.Add("tcW", On<TdxWidthUnitNonNegativeDestination, P>(
                        [](P& AParent) -> TdxWidthUnit* { return AParent.Properties()->PreferredWidth(); }));
  ATable.Add("tcBorders", On<TdxTableCellBordersDestination, P>(
                              [](P& AParent) { return AParent.Properties()->Borders(); }));
  ATable.Add("vMerge", Leaf<TdxTableCellVerticalMergingStateDestination, P>());
  ATable.Add("gridSpan", Leaf<TdxTableCellColumnSpanDestination, P>());
  ATable.Add("shd", Leaf<TdxTableCellShadingDestination, P>());
  ATable.Add("tcMar", On<TdxTableCellMarginsDestination, P>(
                          [](P& AParent) { return AParent.Properties()->CellMargins(); }));
  ATable.Add("tcFitText", Leaf<TdxTableCellFitTextDestination, P>());
  ATable.Add("noWrap", Leaf<TdxTableCellNoWrapDestination, P>());
  ATable.Add("hideMark", Leaf<TdxTableCellHideMarkDestination, P>());
  ATable.Add("textDirection", Leaf<TdxTableCellTextDirectionDestination, P>());
  ATable.Add("vAlign", Leaf<TdxTableCellVerticalAlignmentDestination, P>());
  ATable.Add("cnfStyle", Leaf<TdxTableCellConditionalFormattingDestination, P>());
}

const TdxElementHandlerTable& TdxTableCellPropertiesDestinationCore::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    AddHandlers(t);
    return t;
  }();
  return table;
}

const TdxElementHandlerTable& TdxTableCellPropertiesDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    AddHandlers(t);
    // As with tblStyle, the leaf needs the destination itself, since it sets the style index on
    // the cell and not in the cell's properties.
    t.Add("tblCStyle", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      auto* parent = static_cast<TdxTableCellPropertiesDestination*>(AImporter.PeekDestination());
      return std::make_shared<TdxTableCellStyleDestination>(AImporter, *parent);
    });
    return t;
  }();
  return table;
}

// --- table leaves -------------------------------------------------------------------------------

void TdxTableLookDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  // The text is read as hexadecimal. For example 04A0 shifted right by 5 is 0x25, binary 100101,
  // so the look gets the members numbered 0, 2 and 5.
  const int32_t value = GetImporter().GetWpSTIntegerValue(AReader, u"val", NotGiven, NumberStylesHexNumber);
  if (value == NotGiven) return;
  // The look bits stand from bit 5 on; the lower bits are the old conditional-part bits.
  const uint32_t bits = (static_cast<uint32_t>(value) >> 5) & 0x3F;
  TdxRichEditTableLookTypes look;
  // The cast relies on TdxRichEditTableLookType numbering its members in bit order: member n
  // stands for bit n + 5 of the attribute. Reordering the enum would change the meaning of every
  // file read.
  for (uint8_t bit = 0; bit < 6; ++bit)
    if (bits & (1u << bit)) look.Include(static_cast<TdxRichEditTableLookType>(bit));
  // Replaces the whole look. A value of 0000 therefore stores an empty look, whereas a missing val
  // has returned above and left the former look in place.
  Properties()->SetTableLook(look);
}

void TdxTableLayoutDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  // The setter runs even without a type attribute, so a bare element overwrites an earlier layout
  // with autofit.
  Properties()->SetTableLayout(
      ReadEnum(GetImporter(), AReader, u"type", TableLayoutTypeTable(), TdxRichEditTableLayoutType::Autofit));
}

void TdxTableAlignmentDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  // Tables and rows share one table of alignment names; a missing or unknown name stores left in
  // both.
  Properties()->SetTableAlignment(
      ReadEnum(GetImporter(), AReader, u"val", TableRowAlignmentTable(), TdxRichEditTableRowAlignment::Left));
}

void TdxTableOverlapDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  // Only the exact text "never" turns overlapping off. Any other text, an empty one included,
  // turns it on.
  Properties()->SetIsTableOverlap(Value(AReader) != u"never");
}

// A negative band size cannot stand in the model; it is ignored rather than failing the file.
void TdxTableStyleColBandSizeDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  const int32_t value = GetImporter().GetWpSTIntegerValue(AReader, u"val");
  // Zero passes this test and is stored, so code that divides by the band size has to deal with
  // it.
  if (value != NotGiven && value >= 0) Properties()->SetTableStyleColBandSize(value);
}

void TdxTableStyleRowBandSizeDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  const int32_t value = GetImporter().GetWpSTIntegerValue(AReader, u"val");
  if (value != NotGiven && value >= 0) Properties()->SetTableStyleRowBandSize(value);
}

void TdxTableBackgroundDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  const TdxAlphaColor color = ReadShadingColor(GetImporter(), AReader);
  // A result of 0 is not stored, so a shd element without a usable colour does not wipe out a
  // background set before.
  if (color != 0) Properties()->SetBackgroundColor(color);
}

void TdxTableAvoidDoubleBordersDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  // A bare adb element counts as off. The on/off leaves of rows and cells below default to true
  // instead, so there the element alone switches the property on.
  Properties()->SetAvoidDoubleBorders(GetImporter().GetWpSTOnOffValue(AReader, u"val", false));
}

// --- row leaves ---------------------------------------------------------------------------------
// The attributes are read where the element starts: an element with content has no attributes
// left to read at its end.

void TdxTableRowCantSplitDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  // The presence of the element is enough to set the flag; an explicit off value is needed to
  // clear it.
  Properties()->SetCantSplit(GetImporter().GetWpSTOnOffValue(AReader, u"val", true));
}

void TdxTableRowGridAfterDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  const int32_t value = GetImporter().GetWpSTIntegerValue(AReader, u"val");
  // A count of -2 is stored as 0, and a missing one changes nothing. There is no upper bound at
  // this point, so the count can exceed the grid until the table is finished.
  if (value != NotGiven) Properties()->SetGridAfter(std::max(value, 0));
}

void TdxTableRowGridBeforeDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  const int32_t value = GetImporter().GetWpSTIntegerValue(AReader, u"val");
  if (value != NotGiven) Properties()->SetGridBefore(std::max(value, 0));
}

void TdxTableRowHideCellMarkDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  Properties()->SetHideCellMark(GetImporter().GetWpSTOnOffValue(AReader, u"val", true));
}

void TdxTableRowAlignmentDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  Properties()->SetTableRowAlignment(
      ReadEnum(GetImporter(), AReader, u"val", TableRowAlignmentTable(), TdxRichEditTableRowAlignment::Left));
}

void TdxTableRowHeaderDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  Properties()->SetHeader(GetImporter().GetWpSTOnOffValue(AReader, u"val", true));
}

// Accepts the element and stores nothing for the row. The conditional parts are recorded cell by
// cell, in TdxTableCellConditionalFormattingDestination.
void TdxTableRowConditionalFormattingDestination::ProcessElementOpen(platform::XmlReader&) {}

// --- cell leaves --------------------------------------------------------------------------------

void TdxTableCellVerticalMergingStateDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  // A vMerge without val continues the merge from the cell above, which is how the format writes
  // the lower cells of a merged group. A cell without the element never gets here, so its merge
  // state is not touched.
  Properties()->SetVerticalMerging(
      ReadEnum(GetImporter(), AReader, u"val", MergingStateTable(), TdxMergingState::Continue));
}

void TdxTableCellColumnSpanDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  // A span of 4 is stored as 4 and one of -3 as 1, while 0 is treated like a missing value and
  // leaves the span as it was.
  const int32_t value = GetImporter().GetWpSTIntegerValue(AReader, u"val");
  // A span covers one column at least; a negative one is clamped instead of failing the file.
  if (value != NotGiven && value != 0) Properties()->SetColumnSpan(std::max(value, 1));
}

void TdxTableCellShadingDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  // The first real colour wins: once the background is something other than 0 or 0x00FFFFFF, a
  // further shd element is ignored before its attributes are read. The table's own background has
  // no such test, so there a later element replaces an earlier one.
  const TdxAlphaColor current = Properties()->BackgroundColor();
  if (current != 0 && current != 0x00FFFFFF) return;
  const TdxAlphaColor color = ReadShadingColor(GetImporter(), AReader);
  if (color != 0) Properties()->SetBackgroundColor(color);
}

void TdxTableCellFitTextDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  Properties()->SetFitText(GetImporter().GetWpSTOnOffValue(AReader, u"val", true));
}

void TdxTableCellNoWrapDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  Properties()->SetNoWrap(GetImporter().GetWpSTOnOffValue(AReader, u"val", true));
}

void TdxTableCellHideMarkDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  Properties()->SetHideCellMark(GetImporter().GetWpSTOnOffValue(AReader, u"val", true));
}

void TdxTableCellTextDirectionDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  // A missing or unknown direction is stored as left to right, top to bottom, and so replaces an
  // earlier setting instead of keeping it.
  Properties()->SetTextDirection(ReadEnum(GetImporter(), AReader, u"val", TextDirectionTable(),
                                          TdxTextDirection::LeftToRightTopToBottom));
}

void TdxTableCellVerticalAlignmentDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  Properties()->SetVerticalAlignment(
      ReadEnum(GetImporter(), AReader, u"val", VerticalAlignmentTable(), TdxVerticalAlignment::Top));
}

// Reads a string of binary digits, most significant first, into a set of table parts. For "101"
// the length is 3, so the first digit is bit 2 and the last is bit 0, and the set holds the
// members numbered 2 and 0. An empty text gives an empty set, not a failure.
std::optional<TdxRichEditConditionalTableStyleFormattingTypes> ParseConditionalFormattingBits(
    const String& AText) {
  // This holds only while WholeTable is the last member of the enum. A member added after it would
  // have its bit dropped below without notice.
  constexpr size_t MemberCount =
      static_cast<size_t>(TdxRichEditConditionalTableStyleFormattingType::WholeTable) + 1;
  TdxRichEditConditionalTableStyleFormattingTypes result;
  const size_t length = AText.size();
  for (size_t i = 0; i < length; ++i) {
    const Char c = AText[i];
    // A bad character may turn up after some members have been included; returning nullopt
    // discards them, so a damaged text never yields half a set.
    if (c != u'0' && c != u'1') return std::nullopt;
    const size_t bit = length - 1 - i;
    // Only set digits are tested against the limits, so leading zeros may make the text longer
    // than 32 digits. A 33-digit text that starts with 1 sets bit 32 and is refused; one that
    // starts with 0 is read normally.
    if (c == u'1') {
      if (bit >= 32) return std::nullopt;  // more than the 32 bits the value has
      // Bits above the last member name no part; they are dropped.
      if (bit < MemberCount) result.Include(static_cast<TdxRichEditConditionalTableStyleFormattingType>(bit));
    }
  }
  return result;
}

// A text that is not such a number is ignored: a damaged hint of the style parts costs nothing but
// the hint, where failing would lose the whole document.
void TdxTableCellConditionalFormattingDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  const String text = Value(AReader);
  // An empty text has to stop here. The parser would return an empty set for it, and storing that
  // would clear the formatting the cell already has.
  if (text.empty()) return;
  if (const auto bits = ParseConditionalFormattingBits(text))
    Properties()->SetCellConditionalFormatting(*bits);
}

// --- borders ------------------------------------------------------------------------------------

const TdxElementHandlerTable& TdxTableBordersDestination::GetElementHandlerTable() const {
  using P = TdxTableBordersDestination;
  using D = TdxTableBorderElementDestination;
  // start and end write to the same borders as left and right, whatever the direction of the
  // table. If a file gives both names, the second changes only the attributes it carries, because
  // of the way TdxTableBorderElementDestination works.
  static const TdxElementHandlerTable table = {
      {"top", On<D, P>([](P& AParent) -> TdxBorderBase* { return AParent.Borders()->TopBorder(); })},
      {"left", On<D, P>([](P& AParent) -> TdxBorderBase* { return AParent.Borders()->LeftBorder(); })},
      {"bottom", On<D, P>([](P& AParent) -> TdxBorderBase* { return AParent.Borders()->BottomBorder(); })},
      {"right", On<D, P>([](P& AParent) -> TdxBorderBase* { return AParent.Borders()->RightBorder(); })},
      {"start", On<D, P>([](P& AParent) -> TdxBorderBase* { return AParent.Borders()->LeftBorder(); })},
      {"end", On<D, P>([](P& AParent) -> TdxBorderBase* { return AParent.Borders()->RightBorder(); })},
      {"insideH",
       On<D, P>([](P& AParent) -> TdxBorderBase* { return AParent.Borders()->InsideHorizontalBorder(); })},
      {"insideV",
       On<D, P>([](P& AParent) -> TdxBorderBase* { return AParent.Borders()->InsideVerticalBorder(); })},
  };
  return table;
}

const TdxElementHandlerTable& TdxTableCellBordersDestination::GetElementHandlerTable() const {
  using P = TdxTableCellBordersDestination;
  using D = TdxTableCellBorderElementDestination;
  // Cells have the two diagonals besides the edges. They also use another element destination than
  // tables do, one that writes a border as a whole.
  static const TdxElementHandlerTable table = {
      {"top", On<D, P>([](P& AParent) -> TdxBorderBase* { return AParent.Borders()->TopBorder(); })},
      {"left", On<D, P>([](P& AParent) -> TdxBorderBase* { return AParent.Borders()->LeftBorder(); })},
      {"bottom", On<D, P>([](P& AParent) -> TdxBorderBase* { return AParent.Borders()->BottomBorder(); })},
      {"right", On<D, P>([](P& AParent) -> TdxBorderBase* { return AParent.Borders()->RightBorder(); })},
      {"start", On<D, P>([](P& AParent) -> TdxBorderBase* { return AParent.Borders()->LeftBorder(); })},
      {"end", On<D, P>([](P& AParent) -> TdxBorderBase* { return AParent.Borders()->RightBorder(); })},
      {"insideH",
       On<D, P>([](P& AParent) -> TdxBorderBase* { return AParent.Borders()->InsideHorizontalBorder(); })},
      {"insideV",
       On<D, P>([](P& AParent) -> TdxBorderBase* { return AParent.Borders()->InsideVerticalBorder(); })},
      {"tl2br",
       On<D, P>([](P& AParent) -> TdxBorderBase* { return AParent.Borders()->TopLeftDiagonalBorder(); })},
      {"tr2bl",
       On<D, P>([](P& AParent) -> TdxBorderBase* { return AParent.Borders()->TopRightDiagonalBorder(); })},
  };
  return table;
}

// Negative lengths cannot stand in a border; they count as 0 instead of failing the file.
int32_t TdxTableBorderElementDestinationBase::ReadOffset(platform::XmlReader& AReader, int32_t ADefault) {
  // space is in points. The inner max removes negative input before the conversion, the outer one
  // a negative result of it, so a given attribute never returns less than 0. ADefault is returned
  // unconverted.
  const int32_t space = GetImporter().GetWpSTIntegerValue(AReader, u"space");
  if (space == NotGiven) return ADefault;
  return std::max(TableUnitConverter(GetImporter()).PointsToModelUnits(std::max(space, 0)), 0);
}

int32_t TdxTableBorderElementDestinationBase::ReadWidth(platform::XmlReader& AReader, int32_t ADefault) {
  // sz counts eighths of a point, so 12 is 1.5 points and 4 is half a point. The division is done
  // in floating point, as an integer one would turn 4 into 0 before the conversion to model units.
  const int32_t size = GetImporter().GetWpSTIntegerValue(AReader, u"sz");
  if (size == NotGiven) return ADefault;
  const float width =
      TableUnitConverter(GetImporter())
          .PointsToModelUnitsF(static_cast<float>(std::clamp(size, 0, MaxLineBorderEighthsOfPoint)) / 8.0f);
  // 2147483520 is the largest float below 2 to the power of 31; casting a greater one to int32_t
  // is undefined. The isfinite test must come first because clamp would let a NaN through. The
  // fraction is cut off, not rounded.
  return std::isfinite(width) ? static_cast<int32_t>(std::clamp(width, 0.0f, 2147483520.0f)) : 0;
}

void TdxTableBorderElementDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  TdxBorderBase& border = Border();
  // A table border changes only in the attributes the element carries; the rest keep their values.
  // Each one is therefore looked up as text first, since the typed reads return their default both
  // for a missing attribute and for one that says the same.
  const String val = importer.ReadAttribute(AReader, u"val");
  // Left without a value on purpose of use: it is read only after TryGetBorderLineStyle has
  // succeeded. An unknown style name leaves the border's style as it was.
  TdxBorderLineStyle style;
  if (!val.empty() && TryGetBorderLineStyle(val, style))
    border.SetStyle(style == TdxBorderLineStyle::Nil ? TdxBorderLineStyle::None : style);
  if (!importer.ReadAttribute(AReader, u"color").empty())
    border.SetColor(importer.GetWpSTColorValue(AReader, u"color", 0));
  if (!importer.ReadAttribute(AReader, u"frame").empty())
    border.SetFrame(importer.GetWpSTOnOffValue(AReader, u"frame", false));
  if (!importer.ReadAttribute(AReader, u"shadow").empty())
    border.SetShadow(importer.GetWpSTOnOffValue(AReader, u"shadow", false));
  // -1 can serve as the sign of a missing attribute because ReadOffset and ReadWidth return 0 or
  // more for a given one. An explicit 0 is thus still stored.
  const int32_t offset = ReadOffset(AReader, -1);
  if (offset >= 0) border.SetOffset(offset);
  const int32_t width = ReadWidth(AReader, -1);
  if (width >= 0) border.SetWidth(width);
}

void TdxTableCellBorderElementDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  // Unlike the table version, everything is read into locals first, with defaults for what is
  // missing. The border is then either left alone or written completely.
  TdxBorderLineStyle style = TdxBorderLineStyle::None;
  const String val = importer.ReadAttribute(AReader, u"val");
  // Resets the style after a failed lookup, so an unknown name counts as no line whatever the
  // lookup left in the variable.
  if (!val.empty() && !TryGetBorderLineStyle(val, style)) style = TdxBorderLineStyle::None;
  const TdxAlphaColor color = importer.GetWpSTColorValue(AReader, u"color", 0);
  const bool frame = importer.GetWpSTOnOffValue(AReader, u"frame", false);
  const bool shadow = importer.GetWpSTOnOffValue(AReader, u"shadow", false);
  const int32_t offset = ReadOffset(AReader, 0);
  const int32_t width = ReadWidth(AReader, 0);
  // An element that says nothing beyond the defaults leaves the border untouched. Nil is not None
  // here, so a nil border passes this test even with no other attribute and is written as an
  // explicit None with zero width, while a plain none is skipped.
  if (style == TdxBorderLineStyle::None && color == 0 && !frame && !shadow && offset == 0 && width == 0)
    return;
  TdxBorderBase& border = Border();
  // All six values are set together, so nothing of an earlier border shows through: an element
  // with a style but no sz gets width 0.
  border.SetStyle(style == TdxBorderLineStyle::Nil ? TdxBorderLineStyle::None : style);
  border.SetColor(color);
  border.SetFrame(frame);
  border.SetShadow(shadow);
  border.SetOffset(offset);
  border.SetWidth(width);
}

// --- margins, widths, heights -------------------------------------------------------------------

const TdxElementHandlerTable& TdxTableCellMarginsDestination::GetElementHandlerTable() const {
  using P = TdxTableCellMarginsDestination;
  using D = TdxCellMarginDestination;
  static const TdxElementHandlerTable table = {
      {"top", On<D, P>([](P& AParent) -> TdxWidthUnit* { return AParent.Margins()->Top(); })},
      {"left", On<D, P>([](P& AParent) -> TdxWidthUnit* { return AParent.Margins()->Left(); })},
      {"bottom", On<D, P>([](P& AParent) -> TdxWidthUnit* { return AParent.Margins()->Bottom(); })},
      {"right", On<D, P>([](P& AParent) -> TdxWidthUnit* { return AParent.Margins()->Right(); })},
      // The strict names of the two sides, which LibreOffice writes, for left-to-right tables.
      {"start", On<D, P>([](P& AParent) -> TdxWidthUnit* { return AParent.Margins()->Left(); })},
      {"end", On<D, P>([](P& AParent) -> TdxWidthUnit* { return AParent.Margins()->Right(); })},
  };
  return table;
}

void TdxWidthUnitDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  const TdxWidthUnitType type =
      ReadEnum(importer, AReader, u"type", WidthUnitTypeTable(), TdxWidthUnitType::Auto);
  const int32_t value = importer.GetWpSTIntegerValue(AReader, u"w");
  // A refused value makes the width automatic whatever the type attribute says. The number held by
  // the unit is not reset, so readers must look at the type before the value.
  if (!IsValidValue(value)) {
    FWidthUnit->SetType(TdxWidthUnitType::Auto);
    return;
  }
  // The type decides how w is read. Twips are clamped in both directions before the conversion,
  // which keeps its input bounded; 1440 twips are one inch. Fiftieths of a percent stay in that
  // unit, so 2500 means 50 percent. For other types, such as the automatic one used when type is
  // missing, the number is stored as read.
  FWidthUnit->SetType(type);
  if (type == TdxWidthUnitType::ModelUnits)
    FWidthUnit->SetValue(
        TableUnitConverter(importer).TwipsToModelUnits(std::clamp(value, -MaxTwipsValue(), MaxTwipsValue())));
  else if (type == TdxWidthUnitType::FiftiethsOfPercent)
    FWidthUnit->SetValue(TdxTablesImportHelper::ClampPercentWidth(value, MaxPercentValue()));
  else
    FWidthUnit->SetValue(value);
}

void TdxHeightUnitDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  // The rule is stored even when val is missing; the height then keeps its earlier number under
  // the new rule. Without hRule the height is a minimum, so the row can still grow.
  FHeightUnit->SetType(
      ReadEnum(importer, AReader, u"hRule", HeightUnitTypeTable(), TdxHeightUnitType::Minimum));
  // The value is in twips and is limited at 0 both before and after the conversion; -20 becomes 0.
  const int32_t value = importer.GetWpSTIntegerValue(AReader, u"val");
  // A height below 0 cannot stand in the model; it is clamped instead of failing the file.
  if (value != NotGiven)
    FHeightUnit->SetValue(std::max(TableUnitConverter(importer).TwipsToModelUnits(std::max(value, 0)), 0));
}

// --- floating position --------------------------------------------------------------------------

void TdxTableFloatingPositionDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  const TdxDocumentModelUnitConverter& converter = TableUnitConverter(importer);
  // Stores the attribute if it is given, even when it is 0, and returns whether it was given with
  // a value other than 0. The test uses the twips as read, so a small offset that converts to 0
  // model units still counts.
  const auto read = [&](const String& AName, auto ASetter) {
    const int32_t value = importer.GetWpSTIntegerValue(AReader, AName);
    if (value == NotGiven) return false;
    ASetter(converter.TwipsToModelUnits(value));
    return value != 0;
  };
  TdxTableFloatingPosition& position = *FPosition;
  // The results of these four reads are dropped: a distance from the text does not by itself make
  // the table float.
  read(u"bottomFromText", [&](int32_t AValue) { position.SetBottomFromText(AValue); });
  read(u"leftFromText", [&](int32_t AValue) { position.SetLeftFromText(AValue); });
  read(u"rightFromText", [&](int32_t AValue) { position.SetRightFromText(AValue); });
  read(u"topFromText", [&](int32_t AValue) { position.SetTopFromText(AValue); });
  // A position of 0 is stored but does not switch wrapping on. With tblpX 0 and tblpY 180 the
  // horizontal read returns false and the vertical one true, so it is the vertical position that
  // makes the text flow around the table. Nothing here switches wrapping off again.
  if (read(u"tblpX", [&](int32_t AValue) { position.SetTableHorizontalPosition(AValue); }))
    position.SetTextWrapping(TdxTextWrapping::Around);
  if (read(u"tblpY", [&](int32_t AValue) { position.SetTableVerticalPosition(AValue); }))
    position.SetTextWrapping(TdxTextWrapping::Around);
  // An anchor other than the default is the other sign of a floating table. Both anchors are
  // stored in any case, so a missing attribute resets the anchor to column or margin.
  const TdxHorizontalAnchorTypes horizontal = ReadHorizontalAnchor(AReader, TdxHorizontalAnchorTypes::Column);
  position.SetHorizontalAnchor(horizontal);
  if (horizontal != TdxHorizontalAnchorTypes::Column) position.SetTextWrapping(TdxTextWrapping::Around);
  const TdxVerticalAnchorTypes vertical = ReadVerticalAnchor(AReader, TdxVerticalAnchorTypes::Margin);
  position.SetVerticalAnchor(vertical);
  if (vertical != TdxVerticalAnchorTypes::Margin) position.SetTextWrapping(TdxTextWrapping::Around);
  // The alignments are stored without touching the wrapping; a table with only tblpXSpec keeps the
  // wrapping it had.
  position.SetHorizontalAlign(
      ReadEnum(importer, AReader, u"tblpXSpec", HorizontalAlignModeTable(), TdxHorizontalAlignMode::None));
  position.SetVerticalAlign(
      ReadEnum(importer, AReader, u"tblpYSpec", VerticalAlignModeTable(), TdxVerticalAlignMode::None));
}

TdxHorizontalAnchorTypes TdxTableFloatingPositionDestination::ReadHorizontalAnchor(
    platform::XmlReader& AReader, TdxHorizontalAnchorTypes ADefault) {
  const String text = GetImporter().ReadAttribute(AReader, u"horzAnchor");
  // The explicit name column returns ADefault, not the Column member. That is the same thing only
  // as long as the caller passes Column as its default, as ProcessElementOpen does.
  if (text.empty() || text == u"column") return ADefault;
  return HorizontalAnchorTypeTable().GetKeyByOpenXmlStringDef(text, ADefault);
}

TdxVerticalAnchorTypes TdxTableFloatingPositionDestination::ReadVerticalAnchor(
    platform::XmlReader& AReader, TdxVerticalAnchorTypes ADefault) {
  const String text = GetImporter().ReadAttribute(AReader, u"vertAnchor");
  if (text.empty()) return ADefault;
  // paragraph is answered here, before the name table is asked. It differs from the margin
  // default, so it makes the caller switch wrapping on.
  if (text == u"paragraph") return TdxVerticalAnchorTypes::Paragraph;
  return VerticalAnchorTypeTable().GetKeyByOpenXmlStringDef(text, ADefault);
}

// --- styles -------------------------------------------------------------------------------------

void TdxTableStyleDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  // The id is resolved at once, so a style must be known to the importer by the time the table's
  // properties are read. An index of 0 is valid; only a negative one leaves the table's style
  // alone.
  const int32_t index = LookupTableStyle(GetImporter(), GetImporter().ReadAttribute(AReader, u"val"), false);
  if (index >= 0) FOwner.Table()->SetTableStyleIndexCore(index);
}

void TdxTableCellStyleDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  // The last argument selects the cell styles, which are looked up separately from the table
  // styles.
  const int32_t index = LookupTableStyle(GetImporter(), GetImporter().ReadAttribute(AReader, u"val"), true);
  if (index >= 0) FOwner.Cell()->SetTableCellStyleIndexCore(index);
}
