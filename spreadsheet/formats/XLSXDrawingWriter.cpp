/*
 * Turns the floating objects of one sheet into XLSX parts: pictures, shapes and text boxes go to a
 * DrawingML part, comments to a VML part with their boxes and a comments part with their texts.
 * dxXLSXWriteSheetObjects splits the sheet's containers into these two groups and shares one
 * TSheetObjects, with geometry and list positions, between the two writers. Each part is built in
 * memory while its images and links collect in the writer's own relationships, which are stored
 * once the markup is complete. A part has to be registered in the sheet's relationships before the
 * sheet's markup can refer to its id.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/xml/XmlWriter.h"
#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/SheetGrid.h"
#include "spreadsheet/formats/XLSXDrawing.h"
#include "spreadsheet/formats/XLSXHelper.h"
#include "spreadsheet/formats/XLSXReader.h"
#include "spreadsheet/formats/XLSXWriter.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SharedImages.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetUtils.h"

using platform::XmlWriter;

namespace {

using AT = TdxSpreadSheetContainerAnchorType;
using Restriction = TdxSpreadSheetContainerRestriction;

// A part built in memory by the streaming writer.
struct TObjectsPartBuffer {
  platform::MemoryStream Stream;
  // Declared after Stream because it is constructed on it; members are initialised in declaration
  // order, so swapping the two would hand the writer a stream that does not exist yet.
  XmlWriter Writer{Stream};
  TObjectsPartBuffer() { Writer.StartDocument(); }
  // Closes the document and moves the bytes out of the stream, so a buffer can be finished just
  // once and nothing may be written to it afterwards.
  std::vector<uint8_t> Finish() {
    Writer.EndDocument();
    return std::move(Stream.Data());
  }
};

// Drawing markup measures in EMU, 914400 to the inch, which makes 9525 for a pixel at 96 per inch.
// An offset of 5 pixels becomes 47625. The parameter is a double, so a fractional length is
// rounded after scaling and not before.
int64_t PixelsToEmu(double APixels) { return platform::RoundHalfEven(APixels * 9525); }

void Attr(XmlWriter& w, const char* AName, std::string_view AValue) { w.WriteAttribute(AName, AValue); }
void Attr(XmlWriter& w, const char* AName, int64_t AValue) { w.WriteAttribute(AName, AValue); }

void TextElement(XmlWriter& w, const char* AName, int64_t AValue) {
  w.StartElement(AName);
  w.WriteString(platform::ToUtf8(platform::IntToStr(AValue)));
  w.EndElement();
}

// Colours are held as AARRGGBB. The mask drops the alpha, so 0x80FF0000 gives "FF0000", and
// callers write the opacity separately. Six digits and the terminator fit the buffer.
std::string HexRGB(uint32_t AArgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", AArgb & 0xFFFFFF);
  return text;
}

int32_t AlphaOf(uint32_t AArgb) { return static_cast<int32_t>(AArgb >> 24); }

// to_chars, not printf: the process's locale would write a decimal comma into the markup.
std::string Fixed2(double AValue) {
  char text[352];  // the longest double in fixed notation with two decimals
  return std::string(text, std::to_chars(text, text + sizeof text, AValue, std::chars_format::fixed, 2).ptr);
}

// What the writers of one sheet's objects share: the grid's geometry and each object's place in
// the sheet's list, both found once for all the objects.
struct TSheetObjects {
  // The map is keyed by container address and holds positions at the time of construction, so the
  // sheet's list must not change while this object is in use.
  explicit TSheetObjects(TdxSpreadSheetTableView* AView) : Grid(AView) {
    for (int32_t i = 0; i < AView->Containers().Count(); ++i)
      Indexes.emplace(AView->Containers().Items(i), i);
  }
  // Zero-based, and counted over the whole list, comments included. Callers add 1 to get ids and
  // z-order from it. A container that was not in the list makes at() throw.
  int32_t IndexOf(const TdxSpreadSheetContainer& AContainer) const { return Indexes.at(&AContainer); }

  // The cell a pixel of the sheet lies in, with the pixel's offset from the cell's top-left corner.
  void CellUnderPoint(const TPoint& APoint, int32_t& AColumn, int32_t& ARow, TPoint& AOffset) const {
    // A negative index from the grid is raised to 0, so the point is then measured from the first
    // column or row. With a cell whose left edge is at 64, a point at 70 gives an offset of 6.
    AColumn = std::max(0, Grid.IndexAt(true, APoint.X));
    ARow = std::max(0, Grid.IndexAt(false, APoint.Y));
    const TRect cell = Grid.CellBounds(ARow, AColumn);
    AOffset = {APoint.X - cell.Left, APoint.Y - cell.Top};
  }

  TdxSpreadSheetGrid Grid;
  std::unordered_map<const TdxSpreadSheetContainer*, int32_t> Indexes;
};

// --- the drawing part -----------------------------------------------------------------------

// The parts of a text box's text and the font of each, [from, to) in characters. The first
// part, in the box's own font, is there even when empty, since a reader takes the box's font
// from the first run; the other parts are where the text's runs change the font.
struct TTextPart {
  size_t From = 0, To = 0;
  // Not owned: it points at the font of the box or of one of the string's runs, so both must
  // outlive the part.
  TdxSpreadSheetFontHandle* Font = nullptr;
};
// Starts with one part covering the whole text and splits its tail at every accepted run, so the
// parts follow each other without gaps. For ten characters with font B from character 1 and font C
// from character 5, the result is [0,0) in the box's font, [0,4) in B and [4,10) in C.
std::vector<TTextPart> TextParts(const String& AText, const TdxSpreadSheetSharedString* AString,
                                 TdxSpreadSheetFontHandle* ABoxFont) {
  std::vector<TTextPart> parts{{0, AText.size(), ABoxFont}};
  // The cast also yields null when AString itself is null, so plain and missing strings both end
  // up as a single part in the box's font.
  const auto* formatted = dynamic_cast<const TdxSpreadSheetFormattedSharedString*>(AString);
  if (formatted == nullptr) return parts;
  for (int32_t i = 0; i < formatted->Runs().Count(); ++i) {
    const TdxSpreadSheetFormattedSharedStringRun& run = formatted->Runs().Items(i);
    // Run starts count from 1, text positions from 0. The subtraction is done in 64 bits so that
    // the lowest int32_t cannot overflow, and a start outside the text is clamped to its bounds.
    const size_t at = static_cast<size_t>(
        std::clamp<int64_t>(int64_t{run.StartIndex()} - 1, 0, static_cast<int64_t>(AText.size())));
    // A run without a font of its own goes back to the box's font.
    TdxSpreadSheetFontHandle* font = run.FontHandle() != nullptr ? run.FontHandle() : ABoxFont;
    // Skips runs that lie before the current part, that start at or past the end of the text, or
    // that change nothing. For an empty text this drops all runs and leaves just the first, empty
    // part.
    if (at < parts.back().From || at >= AText.size() || font == parts.back().Font) continue;
    // When two runs start at the same character, the later one wins. The size check protects the
    // first part: a run at position 0 must not replace the box's font there, so it gets a part of
    // its own.
    if (at == parts.back().From && parts.size() > 1) {
      parts.back().Font = font;
      continue;
    }
    parts.back().To = at;
    parts.push_back({at, AText.size(), font});
  }
  return parts;
}

// Builds the markup of one drawing part. FRels gathers what that part refers to, so a second part
// needs a second writer; reusing one would carry over the first part's relationships.
class TXLSXDrawingPartWriter {
 public:
  TXLSXDrawingPartWriter(TdxSpreadSheetXLSXWriter& AWriter, TdxSpreadSheetTableView* AView,
                         const TSheetObjects& AObjects)
      : FWriter(AWriter), FView(AView), FObjects(AObjects) {}

  void Execute(const std::vector<TdxSpreadSheetContainer*>& AContainers, const String& APartName,
               TdxSpreadSheetXLSXWriterRels& ASheetRels) {
    TObjectsPartBuffer part;
    XmlWriter& w = part.Writer;
    w.StartElement("xdr:wsDr");
    Attr(w, "xmlns:xdr", dxXLSX::sdxSpreadsheetDrawingNamespace);
    Attr(w, "xmlns:a", dxXLSX::sdxDrawingMainNamespace);
    Attr(w, "xmlns:r", std::string_view(dxXLSX::sdxXLSXRelsNamespace));
    // Besides writing markup, this loop fills FRels with the images and links it meets. The
    // relationships therefore have to be written after it.
    for (TdxSpreadSheetContainer* container : AContainers) WriteContainer(w, *container);
    w.EndElement();
    // Adds the part to the sheet's relationships, where the caller looks up the id for its drawing
    // element once Execute has returned.
    FWriter.RegisterFile(APartName, dxXLSX::sdxXLSXDrawingContentType, dxXLSX::sdxXLSXDrawingRelationship,
                         &ASheetRels);
    FWriter.WriteRels(TdxSpreadSheetXLSXReaderRelsName(APartName), FRels);
    FWriter.WriteFile(APartName, part.Finish());
  }

  // Relationships live in a _rels folder beside their part: "xl/drawings/drawing1.xml" gives
  // "xl/drawings/_rels/drawing1.xml.rels". For a name without a slash, npos + 1 wraps to 0, so the
  // result is "_rels/" and the name.
  static String TdxSpreadSheetXLSXReaderRelsName(const String& APartName) {
    const size_t slash = APartName.rfind(u'/');
    return APartName.substr(0, slash + 1) + u"_rels/" + APartName.substr(slash + 1) + u".rels";
  }

 private:
  // Writes one anchor: the position first, then the object, then the client data. The schema fixes
  // this order. What the second anchor point means depends on the anchor type, as the switch
  // shows.
  void WriteContainer(XmlWriter& w, TdxSpreadSheetContainer& AContainer) {
    const char* anchor = AContainer.AnchorType() == AT::catAbsolute  ? "xdr:absoluteAnchor"
                         : AContainer.AnchorType() == AT::catOneCell ? "xdr:oneCellAnchor"
                                                                     : "xdr:twoCellAnchor";
    w.StartElement(anchor);
    TdxSpreadSheetContainerAnchorPoint& p1 = AContainer.AnchorPoint1();
    TdxSpreadSheetContainerAnchorPoint& p2 = AContainer.AnchorPoint2();
    switch (AContainer.AnchorType()) {
      case AT::catAbsolute:
        w.StartElement("xdr:pos");
        Attr(w, "x", PixelsToEmu(p1.Offset().X));
        Attr(w, "y", PixelsToEmu(p1.Offset().Y));
        w.EndElement();
        // With this anchor and the one-cell anchor, the second point's offset holds the object's
        // width and height, not a position.
        WriteExtent(w, p2.Offset());
        break;
      case AT::catOneCell:
        WriteCellAnchor(w, "xdr:from", p1);
        WriteExtent(w, p2.Offset());
        break;
      case AT::catTwoCell:
        // editAs tells whether the object moves and resizes with the cells, just moves, or does
        // neither. If just the second point is fixed to its cell, the result is "absolute". Being
        // an attribute, it has to precede the xdr:from and xdr:to children.
        Attr(w, "editAs",
             std::string_view(p1.FixedToCell() && p2.FixedToCell() ? "twoCell"
                              : p1.FixedToCell()                   ? "oneCell"
                                                                   : "absolute"));
        WriteCellAnchor(w, "xdr:from", p1);
        WriteCellAnchor(w, "xdr:to", p2);
        break;
    }
    // The object is chosen by comparing class types, and the static casts below rely on that
    // match. A container whose class type is none of the three gets an anchor with a position and
    // client data but no object in it.
    if (auto* picture = dynamic_cast<TdxSpreadSheetPictureContainer*>(&AContainer);
        picture != nullptr && AContainer.ClassType() == picture->ClassType() &&
        AContainer.ClassType() == &dxSpreadSheetContainerFactory<TdxSpreadSheetPictureContainer>) {
      WritePicture(w, *picture);
    } else if (AContainer.ClassType() == &dxSpreadSheetContainerFactory<TdxSpreadSheetTextBoxContainer>) {
      WriteShape(w, static_cast<TdxSpreadSheetShapeContainer&>(AContainer),
                 &static_cast<TdxSpreadSheetTextBoxContainer&>(AContainer));
    } else if (AContainer.ClassType() == &dxSpreadSheetContainerFactory<TdxSpreadSheetShapeContainer>) {
      WriteShape(w, static_cast<TdxSpreadSheetShapeContainer&>(AContainer), nullptr);
    }
    // The schema requires this element in every anchor, even with nothing to say.
    w.StartElement("xdr:clientData");
    w.EndElement();
    w.EndElement();
  }

  static void WriteExtent(XmlWriter& w, const TPoint& ASize) {
    w.StartElement("xdr:ext");
    Attr(w, "cx", PixelsToEmu(ASize.X));
    Attr(w, "cy", PixelsToEmu(ASize.Y));
    w.EndElement();
  }

  // Column and row are written zero-based, unlike the cell references in the comments part. An
  // anchor point without a cell counts from column 0 and row 0 and keeps its offset. The schema
  // fixes the order of the four children.
  static void WriteCellAnchor(XmlWriter& w, const char* AName,
                              const TdxSpreadSheetContainerAnchorPoint& APoint) {
    w.StartElement(AName);
    TdxSpreadSheetCell* cell = APoint.Cell();
    TextElement(w, "xdr:col", cell != nullptr ? cell->ColumnIndex() : 0);
    TextElement(w, "xdr:colOff", PixelsToEmu(APoint.Offset().X));
    TextElement(w, "xdr:row", cell != nullptr ? cell->RowIndex() : 0);
    TextElement(w, "xdr:rowOff", PixelsToEmu(APoint.Offset().Y));
    w.EndElement();
  }

  void WriteNonVisualDrawingProperties(XmlWriter& w, TdxSpreadSheetContainer& AContainer) {
    w.StartElement("xdr:cNvPr");
    // Ids start at 1 and are unique within the sheet. They may have gaps, since comments take up
    // positions in the same list but are not written to this part.
    Attr(w, "id", int64_t{FObjects.IndexOf(AContainer)} + 1);
    w.WriteAttribute("name", AContainer.Name());
    if (!AContainer.Description().empty()) w.WriteAttribute("descr", AContainer.Description());
    if (!AContainer.Title().empty()) w.WriteAttribute("title", AContainer.Title());
    if (!AContainer.Visible()) Attr(w, "hidden", std::string_view("1"));
    // The link is a child element, so it must come after the last attribute of xdr:cNvPr.
    if (TdxSpreadSheetHyperlink* link = AContainer.Hyperlink()) WriteHyperlinkClick(w, *link);
    w.EndElement();
  }

  // A reference inside the workbook is stored as a formula, and its leading "=" is turned into the
  // "#" of a link target: "=Sheet2!A1" becomes "#Sheet2!A1". Other values are added unchanged as
  // external relationships. Either way the id comes from FRels, so it is valid in this drawing
  // part.
  void WriteHyperlinkClick(XmlWriter& w, TdxSpreadSheetHyperlink& ALink) {
    String value = ALink.Value();
    const bool reference = ALink.ValueType() == TdxSpreadSheetHyperlinkValueType::hvtReference;
    if (reference && !value.empty() && value.front() == u'=') value.front() = u'#';
    w.StartElement("a:hlinkClick");
    w.WriteAttribute("r:id",
                     reference ? FRels.AddRelationship(dxXLSX::sdxXLSXHyperlinkRelationship, value)
                               : FRels.AddExternalRelationship(dxXLSX::sdxXLSXHyperlinkRelationship, value));
    if (ALink.AssignedValues().Contains(TdxSpreadSheetHyperlinkAssignedValue::havScreenTip))
      w.WriteAttribute("tooltip", ALink.ScreenTip());
    w.EndElement();
  }

  // The element is written even when the container has no restrictions; just the locks that are
  // set become attributes.
  static void WriteRestrictions(XmlWriter& w, const char* AName, const TdxSpreadSheetContainer& AContainer) {
    w.StartElement(AName);
    const std::pair<const char*, Restriction> names[] = {
        {"noCrop", Restriction::crNoCrop},
        {"noMove", Restriction::crNoMove},
        {"noResize", Restriction::crNoResize},
        {"noRot", Restriction::crNoRotation},
        {"noChangeAspect", Restriction::crNoChangeAspectUsingCornerHandles}};
    for (const auto& [name, restriction] : names)
      if (AContainer.Restrictions().Contains(restriction)) Attr(w, name, std::string_view("1"));
    w.EndElement();
  }

  static void WriteColor(XmlWriter& w, uint32_t AArgb) {
    w.StartElement("a:srgbClr");
    Attr(w, "val", std::string_view(HexRGB(AArgb)));
    // An opaque colour needs no alpha child, as opaque is the default. Otherwise the 0 to 255
    // range is scaled to thousandths of a percent: an alpha of 128 becomes 50196.
    if (AlphaOf(AArgb) != 255) {
      w.StartElement("a:alpha");
      Attr(w, "val", int64_t{platform::MulDiv(AlphaOf(AArgb), 100000, 255)});
      w.EndElement();
    }
    w.EndElement();
  }

  // Serves both the fill of a shape and the line of its pen, since DrawingML uses the same fill
  // elements in both places.
  void WriteBrush(XmlWriter& w, const TdxGPBrush& ABrush) {
    // Writes an explicit "no fill". Leaving the element out means something else here:
    // WriteShapeProperties does that for a brush that was never set.
    if (ABrush.IsEmpty()) {
      w.StartElement("a:noFill");
      w.EndElement();
      return;
    }
    switch (ABrush.Style()) {
      case TdxGPBrushStyle::gpbsSolid:
        w.StartElement("a:solidFill");
        WriteColor(w, ABrush.Color());
        w.EndElement();
        break;
      case TdxGPBrushStyle::gpbsGradient: {
        w.StartElement("a:gradFill");
        const auto& points = ABrush.GradientPoints();
        if (!points.empty()) {
          w.StartElement("a:gsLst");
          auto stop = [&](int64_t APosition, uint32_t AColor) {
            w.StartElement("a:gs");
            Attr(w, "pos", APosition);
            WriteColor(w, AColor);
            w.EndElement();
          };
          // The stop list has to run from 0 to 100000. If the brush's first point is not at 0 or
          // its last not at 1, a fully transparent stop is added at that end. Points at 0.25 and 1
          // thus give stops at 0, 25000 and 100000.
          if (points.front().Offset != 0) stop(0, 0);
          // Positions are cut to a tenth of a percent and then scaled to thousandths: 0.3337
          // becomes 333 and then 33300.
          for (const TdxGPBrushGradientPoint& point : points)
            stop(static_cast<int64_t>(std::trunc(static_cast<double>(point.Offset) * 1000)) * 100,
                 point.Color);
          if (points.back().Offset != 1) stop(100000, 0);
          w.EndElement();
          w.StartElement("a:lin");
          // Indexed by the gradient mode, so the entries must keep the order of that enumeration.
          // Angles are written in 60000ths of a degree: 90 becomes 5400000.
          static constexpr int64_t angles[] = {0, 90, 45, 135};
          Attr(w, "ang", angles[static_cast<size_t>(ABrush.GradientMode())] * 60000);
          Attr(w, "scaled", std::string_view("1"));
          w.EndElement();
        }
        w.EndElement();
        break;
      }
      // The image is stored through the workbook writer, but its relationship goes to FRels,
      // because r:embed is resolved against this part. An empty texture leaves a:blip without a
      // reference. The tile starts at the top-left corner at full size, 100000 being 100 percent.
      case TdxGPBrushStyle::gpbsTexture:
        w.StartElement("a:blipFill");
        Attr(w, "rotWithShape", std::string_view("1"));
        w.StartElement("a:blip");
        if (!ABrush.Texture().empty())
          w.WriteAttribute("r:embed", FWriter.WriteImage(ABrush.Texture(), FRels));
        w.EndElement();
        w.StartElement("a:srcRect");
        w.EndElement();
        w.StartElement("a:tile");
        Attr(w, "tx", int64_t{0});
        Attr(w, "ty", int64_t{0});
        Attr(w, "sx", int64_t{100000});
        Attr(w, "sy", int64_t{100000});
        Attr(w, "flip", std::string_view("none"));
        Attr(w, "algn", std::string_view("tl"));
        w.EndElement();
        w.EndElement();
        break;
      case TdxGPBrushStyle::gpbsClear:
        break;
    }
  }

  // Matches colour 0 exactly, which is black with zero alpha. Another transparent colour such as
  // 0x00FFFFFF counts as set and is written.
  static bool IsUntouched(const TdxGPBrush& ABrush) {
    return ABrush.Style() == TdxGPBrushStyle::gpbsSolid && ABrush.Color() == 0;
  }

  // Shared by shapes, text boxes and pictures. The order of transform, geometry, fill and line is
  // fixed by the schema.
  void WriteShapeProperties(XmlWriter& w, TdxSpreadSheetShapeContainer& AContainer) {
    w.StartElement("xdr:spPr");
    w.StartElement("a:xfrm");
    TdxSpreadSheetContainerTransform& transform = AContainer.Transform();
    // The angle is rounded to whole degrees for this test, so full turns and near misses are left
    // out: 0.4 rounds to 0 and 359.7 to 360, and neither writes an attribute.
    if (platform::RoundHalfEven(transform.RotationAngle()) % 360 != 0)
      Attr(w, "rot", dxXLSX::EncodePositiveFixedAngle(transform.RotationAngle()));
    if (transform.FlipHorizontally()) Attr(w, "flipH", std::string_view("1"));
    if (transform.FlipVertically()) Attr(w, "flipV", std::string_view("1"));
    // The position and size on the sheet are computed from the grid, so they are the same kind of
    // absolute rectangle whichever anchor type the container has.
    const TRect bounds = FObjects.Grid.CalculateBounds(AContainer);
    w.StartElement("a:off");
    Attr(w, "x", PixelsToEmu(bounds.Left));
    Attr(w, "y", PixelsToEmu(bounds.Top));
    w.EndElement();
    w.StartElement("a:ext");
    Attr(w, "cx", PixelsToEmu(bounds.Width()));
    Attr(w, "cy", PixelsToEmu(bounds.Height()));
    w.EndElement();
    w.EndElement();
    const TdxSpreadSheetShape& shape = AContainer.Shape();
    w.StartElement("a:prstGeom");
    // Indexed by the shape type: a new enumerator needs an entry at the same place, or the lookup
    // reads past the table.
    static constexpr std::string_view geometries[] = {"rect", "roundRect", "ellipse"};
    Attr(w, "prst", geometries[static_cast<size_t>(shape.ShapeType())]);
    w.StartElement("a:avLst");
    w.EndElement();
    w.EndElement();
    // A brush or pen never set (solid and wholly transparent) is left out, so that it stays so.
    if (!IsUntouched(shape.Brush())) WriteBrush(w, shape.Brush());
    // A pen still in its initial state, with an unset brush, solid and one pixel wide, gets no
    // a:ln. This exit closes xdr:spPr itself, so both ways out of the method leave the elements
    // balanced.
    if (IsUntouched(shape.Pen().Brush()) && shape.Pen().Style() == TdxGPPenStyle::gppsSolid &&
        shape.Pen().Width() == 1) {
      w.EndElement();
      return;
    }
    w.StartElement("a:ln");
    Attr(w, "w", PixelsToEmu(shape.Pen().Width()));
    WriteBrush(w, shape.Pen().Brush());
    // Solid is what a line is without a:prstDash, so it is not written. Its entry in the table
    // keeps the others aligned with the pen style's values.
    if (shape.Pen().Style() != TdxGPPenStyle::gppsSolid) {
      static constexpr std::string_view dashes[] = {"solid", "dash", "sysDot", "dashDot", "lgDashDotDot"};
      w.StartElement("a:prstDash");
      Attr(w, "val", dashes[static_cast<size_t>(shape.Pen().Style())]);
      w.EndElement();
    }
    w.EndElement();
    w.EndElement();
  }

  // ATextBox is null for a plain shape; otherwise it is the same object as AContainer, seen as a
  // text box, and adds the txBox mark and the text body.
  void WriteShape(XmlWriter& w, TdxSpreadSheetShapeContainer& AContainer,
                  TdxSpreadSheetTextBoxContainer* ATextBox) {
    w.StartElement("xdr:sp");
    Attr(w, "macro", std::string_view(""));
    Attr(w, "textlink", std::string_view(""));
    w.StartElement("xdr:nvSpPr");
    WriteNonVisualDrawingProperties(w, AContainer);
    w.StartElement("xdr:cNvSpPr");
    if (ATextBox != nullptr) Attr(w, "txBox", std::string_view("1"));
    WriteRestrictions(w, "a:spLocks", AContainer);
    w.EndElement();
    w.EndElement();
    WriteShapeProperties(w, AContainer);
    if (ATextBox != nullptr) WriteTextBody(w, *ATextBox);
    w.EndElement();
  }

  void WriteRunProperties(XmlWriter& w, const TdxSpreadSheetFontHandle& font) {
    w.StartElement("a:rPr");
    // Sizes are in hundredths: 11 is written as 1100.
    Attr(w, "sz", int64_t{font.Size} * 100);
    if (font.Style.Contains(TFontStyle::fsUnderline)) Attr(w, "u", std::string_view("sng"));
    if (font.Style.Contains(TFontStyle::fsBold)) Attr(w, "b", std::string_view("1"));
    if (font.Style.Contains(TFontStyle::fsItalic)) Attr(w, "i", std::string_view("1"));
    if (font.Style.Contains(TFontStyle::fsStrikeOut)) Attr(w, "strike", std::string_view("1"));
    // The default colour is left to the reader's default, so that it stays the default.
    if (font.Color != clDefault && font.Color != clNone) {
      w.StartElement("a:solidFill");
      const uint32_t c = static_cast<uint32_t>(font.Color);
      // Font colours keep red in the low byte, while WriteColor expects it above green and blue.
      // Red and blue change places and the alpha is set to opaque: 0x0000FF, which is red, becomes
      // 0xFFFF0000.
      WriteColor(w, 0xFF000000 | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
      w.EndElement();
    }
    TdxSpreadSheetFontHandle* defaultFont = FWriter.SpreadSheet()->CellStyles().Fonts().DefaultFont();
    // The typeface is written when it differs from the workbook's default font, or when there is
    // no default font to compare with.
    if (defaultFont == nullptr || font.Name != defaultFont->Name) {
      w.StartElement("a:latin");
      w.WriteAttribute("typeface", font.Name);
      w.EndElement();
    }
    w.EndElement();
  }

  // Writes the box's layout first and then its text as a single paragraph with one run for each
  // part from TextParts. The alignment tables are indexed by enumeration values, with the centre
  // last in both.
  void WriteTextBody(XmlWriter& w, TdxSpreadSheetTextBoxContainer& AContainer) {
    TdxSpreadSheetTextBox& box = AContainer.TextBox();
    w.StartElement("xdr:txBody");
    w.StartElement("a:bodyPr");
    const TRect& insets = box.ContentOffsets();
    Attr(w, "lIns", PixelsToEmu(insets.Left));
    Attr(w, "tIns", PixelsToEmu(insets.Top));
    Attr(w, "rIns", PixelsToEmu(insets.Right));
    Attr(w, "bIns", PixelsToEmu(insets.Bottom));
    static constexpr std::string_view vertical[] = {"t", "b", "ctr"};
    Attr(w, "anchor", vertical[static_cast<size_t>(box.AlignVert())]);
    Attr(w, "horzOverflow", std::string_view("clip"));
    Attr(w, "vertOverflow", std::string_view("clip"));
    Attr(w, "wrap", std::string_view(box.WordWrap() ? "square" : "none"));
    w.StartElement(box.AutoSize() ? "a:spAutoFit" : "a:noAutofit");
    w.EndElement();
    w.EndElement();
    w.StartElement("a:lstStyle");
    w.EndElement();
    w.StartElement("a:p");
    w.StartElement("a:pPr");
    static constexpr std::string_view horizontal[] = {"l", "r", "ctr"};
    Attr(w, "algn", horizontal[static_cast<size_t>(box.AlignHorz())]);
    w.EndElement();
    // The box's own font first, then a run wherever the text's font changes.
    const String text = box.TextAsString();
    // The box's font must have a handle: the first part always carries it, and it is dereferenced
    // here even when the text is empty.
    for (const TTextPart& part : TextParts(text, box.Text(), box.Font().Handle())) {
      w.StartElement("a:r");
      WriteRunProperties(w, *part.Font);
      w.StartElement("a:t");
      w.WriteString(dxXLSXEncodeText(text.substr(part.From, part.To - part.From)));
      w.EndElement();
      w.EndElement();
    }
    w.StartElement("a:endParaRPr");
    w.EndElement();
    w.EndElement();
    w.EndElement();
  }

  void WritePicture(XmlWriter& w, TdxSpreadSheetPictureContainer& AContainer) {
    w.StartElement("xdr:pic");
    w.StartElement("xdr:nvPicPr");
    WriteNonVisualDrawingProperties(w, AContainer);
    w.StartElement("xdr:cNvPicPr");
    // Relative resizing is the default in the format, so just its absence is recorded.
    if (!AContainer.RelativeResize()) Attr(w, "preferRelativeResize", std::string_view("0"));
    WriteRestrictions(w, "a:picLocks", AContainer);
    w.EndElement();
    w.EndElement();
    w.StartElement("xdr:blipFill");
    w.StartElement("a:blip");
    // A picture without image data keeps its frame, with an a:blip that refers to nothing.
    if (TdxSpreadSheetSharedImageHandle* image = AContainer.Picture().Image();
        image != nullptr && !image->Empty())
      w.WriteAttribute("r:embed", FWriter.WriteImage(image->Data(), FRels));
    w.EndElement();
    const TRect& crop = AContainer.Picture().CropMargins();
    if (crop.Left != 0 || crop.Top != 0 || crop.Right != 0 || crop.Bottom != 0) {
      w.StartElement("a:srcRect");
      auto side = [&](const char* AName, int32_t AValue) {
        // Sides without a crop are omitted. The others are scaled by 21333/96, so a margin of 96
        // is written as 21333 and one of 192 as 42666.
        if (AValue != 0) Attr(w, AName, int64_t{platform::MulDiv(AValue, 21333, 96)});
      };
      side("l", crop.Left);
      side("t", crop.Top);
      side("r", crop.Right);
      side("b", crop.Bottom);
      w.EndElement();
    }
    // An empty a:fillRect stretches the picture over the whole of its frame.
    w.StartElement("a:stretch");
    w.StartElement("a:fillRect");
    w.EndElement();
    w.EndElement();
    w.EndElement();
    WriteShapeProperties(w, AContainer);
    w.EndElement();
  }

  TdxSpreadSheetXLSXWriter& FWriter;
  TdxSpreadSheetTableView* FView;  // not owned
  const TSheetObjects& FObjects;
  // Relationships of this drawing part alone. Their ids mean nothing in the sheet's markup, which
  // uses ASheetRels.
  TdxSpreadSheetXLSXWriterRels FRels;
};

// --- comments: the VML part and the comments part -------------------------------------------

class TXLSXCommentsPartsWriter {
 public:
  TXLSXCommentsPartsWriter(TdxSpreadSheetXLSXWriter& AWriter, TdxSpreadSheetTableView* AView,
                           const std::vector<TdxSpreadSheetCommentContainer*>& AComments,
                           const TSheetObjects& AObjects)
      : FWriter(AWriter), FView(AView), FComments(AComments), FObjects(AObjects) {}

  void WriteVML(const String& APartName, TdxSpreadSheetXLSXWriterRels& ASheetRels) {
    TObjectsPartBuffer part;
    XmlWriter& w = part.Writer;
    w.StartElement("xml");
    Attr(w, "xmlns:v", dxXLSX::sdxVMLNamespace);
    Attr(w, "xmlns:o", dxXLSX::sdxVMLOfficeNamespace);
    Attr(w, "xmlns:x", dxXLSX::sdxVMLExcelNamespace);
    w.StartElement("o:shapelayout");
    Attr(w, "v:ext", std::string_view("edit"));
    w.StartElement("o:idmap");
    Attr(w, "v:ext", std::string_view("edit"));
    Attr(w, "data", std::string_view("1"));
    w.EndElement();
    w.EndElement();
    // The text box type is declared once, and each comment's shape refers to it by this id with a
    // "#" in front, so the two strings must stay in step.
    w.StartElement("v:shapetype");
    Attr(w, "id", std::string_view("_x0000_t202"));
    Attr(w, "coordsize", std::string_view("21600,21600"));
    Attr(w, "o:spt", std::string_view("202"));
    Attr(w, "path", std::string_view("m,l,21600r21600,l21600,xe"));
    w.StartElement("v:stroke");
    Attr(w, "joinstyle", std::string_view("miter"));
    w.EndElement();
    w.StartElement("v:path");
    Attr(w, "gradientshapeok", std::string_view("t"));
    Attr(w, "o:connecttype", std::string_view("rect"));
    w.EndElement();
    w.EndElement();
    // Texture fills add their images to FRels here, so the relationships are written after the
    // loop, as for the drawing part.
    for (TdxSpreadSheetCommentContainer* comment : FComments) WriteShape(w, *comment);
    w.EndElement();
    FWriter.RegisterFile(APartName, {}, dxXLSX::sdxXLSXVMLDrawingRelationship, &ASheetRels);
    const size_t slash = APartName.rfind(u'/');
    FWriter.WriteRels(APartName.substr(0, slash + 1) + u"_rels/" + APartName.substr(slash + 1) + u".rels",
                      FRels);
    FWriter.WriteFile(APartName, part.Finish());
  }

  void WriteComments(const String& APartName, TdxSpreadSheetXLSXWriterRels& ASheetRels) {
    std::vector<String> authors;
    // Names are compared without regard to ASCII case, so "Team" and "TEAM" share one entry,
    // spelled as it was first met. The lambda sees the list grow during the loop below; after that
    // loop each comment's author is found and -1 no longer occurs.
    auto authorIndex = [&](const String& AAuthor) {
      for (size_t i = 0; i < authors.size(); ++i)
        if (platform::SameTextAscii(authors[i], AAuthor)) return static_cast<int64_t>(i);
      return int64_t{-1};
    };
    for (TdxSpreadSheetCommentContainer* comment : FComments)
      if (authorIndex(comment->Author()) < 0) authors.push_back(comment->Author());
    TObjectsPartBuffer part;
    XmlWriter& w = part.Writer;
    w.StartElement("comments");
    Attr(w, "xmlns", std::string_view(dxXLSX::sdxXLSXMainNamespace));
    w.StartElement("authors");
    for (const String& author : authors) w.WriteElementString("author", author);
    w.EndElement();
    w.StartElement("commentList");
    for (TdxSpreadSheetCommentContainer* comment : FComments) {
      w.StartElement("comment");
      TdxSpreadSheetCell* cell = comment->Cell();
      // Cell references count rows from 1, so row index 2 is written as 3.
      w.WriteAttribute("ref", dxSpreadSheetColumnName(cell->ColumnIndex()) +
                                  platform::IntToStr(int64_t{cell->RowIndex()} + 1));
      Attr(w, "authorId", authorIndex(comment->Author()));
      Attr(w, "shapeId", int64_t{0});
      w.StartElement("text");
      const String text = comment->Text();
      // Splits the text just as the drawing's text boxes do, so the first run carries the box's
      // font even if it has no characters.
      for (const TTextPart& part :
           TextParts(text, comment->TextBox().Text(), comment->TextBox().Font().Handle())) {
        w.StartElement("r");
        dxXLSXWriteRunFont(w, *part.Font);
        dxXLSXWriteTextElement(w, text.substr(part.From, part.To - part.From));
        w.EndElement();
      }
      w.EndElement();
      w.EndElement();
    }
    w.EndElement();
    w.EndElement();
    FWriter.RegisterFile(APartName, dxXLSX::sdxXLSXCommentsContentType, dxXLSX::sdxXLSXCommentsRelationship,
                         &ASheetRels);
    FWriter.WriteFile(APartName, part.Finish());
  }

 private:
  static std::string VMLColor(uint32_t AArgb) { return "#" + HexRGB(AArgb); }
  // VML gives opacity as a number of 65536ths, marked by the "f". Each alpha step is worth 257:
  // 128 becomes "32896f" and 255 becomes "65535f".
  static std::string VMLOpacity(uint32_t AArgb) {
    return std::to_string(platform::MulDiv(AlphaOf(AArgb), 65535, 255)) + "f";
  }

  // Describes one comment's box. Position and size come from the grid as absolute bounds and
  // appear twice, in points in the style and as cells with pixel offsets in x:Anchor, so both must
  // be derived from the same rectangle.
  void WriteShape(XmlWriter& w, TdxSpreadSheetCommentContainer& AComment) {
    const TRect bounds = FObjects.Grid.CalculateBounds(AComment);
    const TdxSpreadSheetShape& shape = AComment.Shape();
    const TdxGPBrush& brush = shape.Brush();
    w.StartElement("v:shape");
    Attr(w, "type", std::string_view("#_x0000_t202"));
    auto pt = [](int32_t APixels) { return Fixed2(TdxValueUnitsHelper::PixelsToPoints(APixels)); };
    const std::string style = "position:absolute;margin-left:" + pt(bounds.Left) +
                              "pt;margin-top:" + pt(bounds.Top) + "pt;width:" + pt(bounds.Width()) +
                              "pt;height:" + pt(bounds.Height()) +
                              "pt;z-index:" + std::to_string(FObjects.IndexOf(AComment) + 1) +
                              ";visibility:" + (AComment.Visible() ? "visible" : "hidden") + ";";
    Attr(w, "style", std::string_view(style));
    // Fill colour and stroke on the shape, then its children.
    const auto& points = brush.GradientPoints();
    // The main colour is an attribute of the shape, while opacity and the second gradient colour
    // go on v:fill below. A gradient with fewer than two points gets no colours in either place.
    if (brush.Style() == TdxGPBrushStyle::gpbsSolid)
      Attr(w, "fillcolor", std::string_view(VMLColor(brush.Color())));
    else if (brush.Style() == TdxGPBrushStyle::gpbsGradient && points.size() > 1)
      Attr(w, "fillcolor", std::string_view(VMLColor(points.front().Color)));
    Attr(w, "strokecolor", std::string_view(VMLColor(shape.Pen().Brush().Color())));
    Attr(w, "strokeweight",
         std::string_view(Fixed2(TdxValueUnitsHelper::PixelsToPoints(shape.Pen().Width())) + "pt"));
    const TRect& insets = AComment.TextBox().ContentOffsets();
    const TRect defaults{10, 5, 10, 5};
    // Insets equal to the defaults are marked as automatic, and the inset attribute is then left
    // out further down. The two conditions must stay exact opposites, or a box would have both or
    // neither.
    if (insets.Left == defaults.Left && insets.Top == defaults.Top && insets.Right == defaults.Right &&
        insets.Bottom == defaults.Bottom)
      Attr(w, "o:insetmode", std::string_view("auto"));

    w.StartElement("v:fill");
    switch (brush.Style()) {
      case TdxGPBrushStyle::gpbsSolid:
        Attr(w, "type", std::string_view("solid"));
        if (AlphaOf(brush.Color()) != 255) Attr(w, "opacity", std::string_view(VMLOpacity(brush.Color())));
        break;
      case TdxGPBrushStyle::gpbsGradient:
        Attr(w, "type", std::string_view("gradient"));
        // This fill takes two colours, so the first and last points are written and any points
        // between them are lost.
        if (points.size() > 1) {
          Attr(w, "opacity", std::string_view(VMLOpacity(points.front().Color)));
          Attr(w, "color2", std::string_view(VMLColor(points.back().Color)));
          Attr(w, "o:opacity2", std::string_view(VMLOpacity(points.back().Color)));
          // Angles that the reading rule of VML gradients turns back into the same mode and order.
          static constexpr int64_t angles[] = {270, 0, 45, 315};
          Attr(w, "angle", angles[static_cast<size_t>(brush.GradientMode())]);
        }
        break;
      case TdxGPBrushStyle::gpbsTexture:
        Attr(w, "type", std::string_view("tile"));
        if (!brush.Texture().empty()) w.WriteAttribute("o:relid", FWriter.WriteImage(brush.Texture(), FRels));
        break;
      case TdxGPBrushStyle::gpbsClear:
        Attr(w, "type", std::string_view("solid"));
        // Switches the fill off, which is how a clear brush is expressed in VML.
        Attr(w, "on", std::string_view("f"));
        break;
    }
    w.EndElement();
    w.StartElement("v:stroke");
    // Indexed by pen style like the table in the drawing part, but with VML's own names, and
    // written for solid pens too.
    static constexpr std::string_view dashes[] = {"solid", "dash", "dot", "dashDot", "longDashDotDot"};
    Attr(w, "dashstyle", dashes[static_cast<size_t>(shape.Pen().Style())]);
    w.EndElement();
    w.StartElement("v:path");
    Attr(w, "o:connecttype", std::string_view("none"));
    w.EndElement();

    w.StartElement("v:textbox");
    if (!(insets.Left == defaults.Left && insets.Top == defaults.Top && insets.Right == defaults.Right &&
          insets.Bottom == defaults.Bottom)) {
      // Millimetres with two decimals: whole ones would move a 5-pixel inset by a third.
      auto mm = [](int32_t APixels) { return Fixed2(APixels * 25.4 / 96) + "mm"; };
      Attr(w, "inset",
           std::string_view(mm(insets.Left) + "," + mm(insets.Top) + "," + mm(insets.Right) + "," +
                            mm(insets.Bottom)));
    }
    if (AComment.TextBox().AutoSize()) Attr(w, "style", std::string_view("mso-fit-shape-to-text:t"));
    static constexpr std::string_view horizontal[] = {"Left", "Right", "Center"};
    static constexpr std::string_view vertical[] = {"Top", "Bottom", "Center"};
    const std::string_view horz = horizontal[static_cast<size_t>(AComment.TextBox().AlignHorz())];
    // The same word is needed in two spellings: lower case for the text-align style, capitalised
    // for x:TextHAlign. Plain ASCII arithmetic keeps the conversion independent of the locale.
    std::string lower(horz);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    w.StartElement("div");
    Attr(w, "style", std::string_view("text-align:" + lower));
    w.EndElement();
    w.EndElement();

    w.StartElement("x:ClientData");
    Attr(w, "ObjectType", std::string_view("Note"));
    // The two flags are written when the anchor does not follow the cells in that way, the reverse
    // of what their names suggest. A two-cell anchor gets neither, a one-cell anchor
    // x:SizeWithCells, and an absolute one both.
    if (AComment.AnchorType() != AT::catTwoCell) {
      w.StartElement("x:SizeWithCells");
      w.EndElement();
    }
    if (AComment.AnchorType() == AT::catAbsolute) {
      w.StartElement("x:MoveWithCells");
      w.EndElement();
    }
    int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    TPoint o1, o2;
    // Both corners are looked up from the bounds and not from the anchor points, since an anchor
    // that is not two-cell has no second cell to use.
    FObjects.CellUnderPoint({bounds.Left, bounds.Top}, c1, r1, o1);
    FObjects.CellUnderPoint({bounds.Right, bounds.Bottom}, c2, r2, o2);
    w.StartElement("x:Anchor");
    // The order is fixed: left column and offset, top row and offset, then right column and
    // offset, bottom row and offset, all zero-based with offsets in pixels.
    w.WriteString(platform::ToUtf8(
        platform::Format(u"%d, %d, %d, %d, %d, %d, %d, %d", {c1, o1.X, r1, o1.Y, c2, o2.X, r2, o2.Y})));
    w.EndElement();
    w.WriteElementString("x:AutoFill", u"False");
    w.WriteElementString("x:TextHAlign", platform::FromUtf8(horz));
    w.WriteElementString("x:TextVAlign",
                         platform::FromUtf8(vertical[static_cast<size_t>(AComment.TextBox().AlignVert())]));
    // Names the cell the box belongs to, counted from 0 here, whereas the comments part names the
    // same cell by its reference.
    TextElement(w, "x:Row", AComment.Cell()->RowIndex());
    TextElement(w, "x:Column", AComment.Cell()->ColumnIndex());
    if (AComment.Visible()) {
      w.StartElement("x:Visible");
      w.EndElement();
    }
    w.EndElement();
    w.EndElement();
  }

  TdxSpreadSheetXLSXWriter& FWriter;
  TdxSpreadSheetTableView* FView;  // not owned
  const std::vector<TdxSpreadSheetCommentContainer*>& FComments;
  const TSheetObjects& FObjects;
  TdxSpreadSheetXLSXWriterRels FRels;
};

}  // namespace

// Entry point for one sheet. It stores the parts and writes the elements that refer to them into
// the sheet's markup, so it has to be called where those elements belong. The schema wants drawing
// before legacyDrawing.
void dxXLSXWriteSheetObjects(TdxSpreadSheetXLSXWriter& AWriter, TdxSpreadSheetTableView* AView,
                             int32_t ASheetNumber, TdxSpreadSheetXLSXWriterRels& ASheetRels,
                             platform::XmlWriter& ASheetWriter) {
  std::vector<TdxSpreadSheetContainer*> containers;
  std::vector<TdxSpreadSheetCommentContainer*> comments;
  TdxSpreadSheetContainers& list = AView->Containers();
  for (int32_t i = 0; i < list.Count(); ++i) {
    TdxSpreadSheetContainer* container = list.Items(i);
    if (auto* comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(container)) {
      // A comment without a cell has nothing to be attached to and is left out of both lists. The
      // check also lets the comments writer use Cell() without testing it.
      if (comment->Cell() != nullptr) comments.push_back(comment);
    } else {
      containers.push_back(container);
    }
  }
  // A sheet without objects gets no parts and no elements, and the grid and index map are not
  // built for it.
  if (containers.empty() && comments.empty()) return;
  const TSheetObjects objects(AView);
  const String number = platform::IntToStr(ASheetNumber);
  if (!containers.empty()) {
    const String part = u"xl/drawings/drawing" + number + u".xml";
    TXLSXDrawingPartWriter(AWriter, AView, objects).Execute(containers, part, ASheetRels);
    ASheetWriter.StartElement("drawing");
    // The relationship is looked up by the part's absolute name, with a leading slash, whereas the
    // part is stored under the name without it. The lookup must follow Execute, which registers
    // the part.
    ASheetWriter.WriteAttribute("r:id", ASheetRels.GetRelationshipId(u"/" + part));
    ASheetWriter.EndElement();
  }
  if (!comments.empty()) {
    const String vml = u"xl/drawings/vmlDrawing" + number + u".vml";
    TXLSXCommentsPartsWriter writer(AWriter, AView, comments, objects);
    writer.WriteVML(vml, ASheetRels);
    writer.WriteComments(u"xl/comments" + number + u".xml", ASheetRels);
    ASheetWriter.StartElement("legacyDrawing");
    // The sheet's markup refers to the VML part alone. The comments part is reached through the
    // sheet's relationships, so it has no element here.
    ASheetWriter.WriteAttribute("r:id", ASheetRels.GetRelationshipId(u"/" + vml));
    ASheetWriter.EndElement();
  }
}
