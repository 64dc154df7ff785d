/*
 * Turns a floating object's model settings into DOC shape data and back. For writing, three
 * functions each build one part from the anchor run or its floating properties: the address in
 * twips, the primary table with lengths in EMU, and the tertiary table with scaled percentages.
 * For reading, Apply takes the parts in a fixed order, address, primary table, tertiary table, so
 * that a later part overrides an earlier one on position base or placement behind the text. No
 * state is kept between calls, so a change to a scale, flag or base code on one side needs its
 * counterpart on the other.
 */
#include "richedit/formats/doc/DocFloatingObjects.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/Math.h"
#include "richedit/formats/DrawingShapeTypes.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

namespace Id = DocShapePropertyId;

// Used by Apply when the primary table gives no side distance. At 914400 EMU to the inch this is
// 0.125 inch; the top and bottom distances fall back to 0 instead.
constexpr int32_t DefaultHorizontalWrapDistanceEmu = 114300;
// The width Apply gives an outline that is on but has no width of its own: 0.75 point at 12700 EMU
// to the point.
constexpr int32_t DefaultOutlineWidthEmu = 9525;

using platform::SaturateToInt32;

// Packs one boolean of a flags property: the high half says that the flag is given, the low half
// holds its value. For bit 0x10, true gives 0x00100010 and false gives 0x00100000, so an explicit
// "no" differs from a flag left out. AValueBit must lie in the low 16 bits, or the shift loses it.
uint32_t FloatingFlag(uint32_t AValueBit, bool AValue) {
  return (AValueBit << 16) | (AValue ? AValueBit : 0);
}

// The base codes of the tertiary table. HorizontalBaseFromFile is the inverse and the two must
// change together. A base without a case of its own becomes 2, which reads back as Column.
uint8_t HorizontalBaseToFile(TdxRichEditShapeRelativeHorizontalPosition AType) {
  using T = TdxRichEditShapeRelativeHorizontalPosition;
  switch (AType) {
    case T::Page:
      return 1;
    case T::Character:
      return 3;
    case T::Margin:
      return 0;
    default:
      return 2;
  }
}

// The vertical counterpart, undone by VerticalBaseFromFile: Line takes the code 3 that Character
// has horizontally, and a base not listed becomes 2, read back as Paragraph.
uint8_t VerticalBaseToFile(TdxRichEditShapeRelativeVerticalPosition AType) {
  using T = TdxRichEditShapeRelativeVerticalPosition;
  switch (AType) {
    case T::Page:
      return 1;
    case T::Line:
      return 3;
    case T::Margin:
      return 0;
    default:
      return 2;
  }
}

// Codes outside 0 to 3 are accepted and fall to Column together with 2, so an unexpected byte in
// the file never yields an enum value the model lacks.
TdxRichEditShapeRelativeHorizontalPosition HorizontalBaseFromFile(uint8_t AValue) {
  using T = TdxRichEditShapeRelativeHorizontalPosition;
  switch (AValue) {
    case 0:
      return T::Margin;
    case 1:
      return T::Page;
    case 3:
      return T::Character;
    default:
      return T::Column;
  }
}

// As for the horizontal base, 2 and unknown codes share the default, here Paragraph.
TdxRichEditShapeRelativeVerticalPosition VerticalBaseFromFile(uint8_t AValue) {
  using T = TdxRichEditShapeRelativeVerticalPosition;
  switch (AValue) {
    case 0:
      return T::Margin;
    case 1:
      return T::Page;
    case 3:
      return T::Line;
    default:
      return T::Paragraph;
  }
}

// UTF-16 text, low byte first, ended by a two-byte zero. "AB" gives the six bytes 41 00 42 00 00
// 00. Callers store the length of the whole array, terminator included.
std::vector<uint8_t> ShapeNameBytes(const String& AName) {
  std::vector<uint8_t> bytes;
  bytes.reserve(AName.size() * 2 + 2);
  for (const Char c : AName) {
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

// A colour the model shows: not transparent.
bool IsVisibleColor(TdxAlphaColor AColor) { return (AColor >> 24) != 0; }

}  // namespace

// WrapPolygonBytes adds the closing point, so the four corners become five points: 6 + 5 * 8 = 46
// bytes.
std::vector<uint8_t> DocFloatingObjects::FrameWrapPolygon() {
  // The corners from the top left down the left side and round, back to the start.
  return WrapPolygonBytes({{0, 0}, {0, 21600}, {21600, 21600}, {21600, 0}});
}

std::vector<uint8_t> DocFloatingObjects::WrapPolygonBytes(const std::vector<TPoint>& APoints) {
  std::vector<TPoint> points = APoints;
  // An outline that already ends at its start gets no second closing point. The test for empty
  // comes first because front() and back() need an element.
  if (!points.empty() && (points.back().X != points.front().X || points.back().Y != points.front().Y))
    points.push_back(points.front());
  // The count field has 16 bits, so the number of points is capped before the cast; the loop below
  // runs to the same count, which keeps header and data in step.
  const auto count = static_cast<uint16_t>(std::min<size_t>(points.size(), 0xFFFF));
  std::vector<uint8_t> bytes;
  // The six-byte header: points used, points there is room for, and bytes per point.
  // WrapPolygonFromBytes reads the first and the third.
  for (const uint16_t word : {count, count, uint16_t{8}}) DocAppendUInt16(bytes, word);
  for (size_t i = 0; i < count; ++i)
    for (const int32_t value : {points[i].X, points[i].Y})
      DocAppendUInt32(bytes, static_cast<uint32_t>(value));
  return bytes;
}

std::vector<TPoint> DocFloatingObjects::WrapPolygonFromBytes(const std::vector<uint8_t>& ABytes) {
  // Without a full header the reads at offsets 0 and 4 would pass the end of the data.
  if (ABytes.size() < 6) return {};
  const size_t count = DocUInt16At(ABytes, 0);
  const uint16_t element = DocUInt16At(ABytes, 4);
  // 0xFFF0 stands for 4-byte points of two 16-bit halves.
  const size_t size = element == 0xFFF0 ? 4 : element;
  // Any other point size is refused as a whole, since the coordinates could not be located.
  if (size != 8 && size != 4) return {};
  std::vector<TPoint> points;
  // Stops at the stated count or at the last point that is completely present, whichever comes
  // first. With a count of 5 and 30 bytes of 8-byte points, the third point ends at 6 + 24 = 30
  // and is kept, while the fourth would need 38 bytes and ends the loop.
  for (size_t i = 0; i < count && 6 + (i + 1) * size <= ABytes.size(); ++i) {
    const size_t at = 6 + i * size;
    // The halves of a 4-byte point pass through int16_t so that negative coordinates keep their
    // sign: 0xFFFF becomes -1, not 65535.
    if (size == 8)
      points.push_back(TPoint{static_cast<int32_t>(DocUInt32At(ABytes, at)),
                              static_cast<int32_t>(DocUInt32At(ABytes, at + 4))});
    else
      points.push_back(TPoint{static_cast<int16_t>(DocUInt16At(ABytes, at)),
                              static_cast<int16_t>(DocUInt16At(ABytes, at + 2))});
  }
  // Undoes the closing done by WrapPolygonBytes: the frame's five stored points come back as four.
  if (points.size() > 1 && points.back().X == points.front().X && points.back().Y == points.front().Y)
    points.pop_back();
  // Checked after the closing point is gone, so a line drawn there and back, three stored points,
  // counts as two and gives no outline. Apply then keeps the object's outline as it is.
  if (points.size() < 3) return {};
  return points;
}

// The run must have floating properties; they are dereferenced unchecked. Alignment and percent
// offsets have no place in the address and go into the tertiary table.
TdxFileShapeAddress DocFloatingObjects::CreateShapeAddress(const TdxFloatingObjectAnchorRun& ARun,
                                                           const TdxDocumentModelUnitConverter& AConverter,
                                                           int32_t AShapeIdentifier) {
  const TdxFloatingObjectProperties& properties = *ARun.FloatingObjectProperties();
  TdxFileShapeAddress address;
  address.ShapeIdentifier = AShapeIdentifier;
  address.Locked = properties.Locked();
  address.HorisontalPositionType = properties.HorizontalPositionType();
  address.VericalPositionType = properties.VerticalPositionType();
  address.TextWrapSide = properties.TextWrapSide();
  // No wrapping is stored as an empty optional; Apply turns the empty optional back into None.
  if (properties.TextWrapType() == TdxFloatingObjectTextWrapType::None)
    address.TextWrapType = std::nullopt;
  else
    address.TextWrapType = properties.TextWrapType();
  address.IsBehindDoc = properties.IsBehindDoc();
  // Kept in 64 bits so that offset plus size below cannot overflow; each edge is limited to 32
  // bits only after the sum is made.
  const int64_t x = AConverter.ModelUnitsToTwips(properties.OffsetX());
  const int64_t y = AConverter.ModelUnitsToTwips(properties.OffsetY());
  address.Left = SaturateToInt32(x);
  address.Top = SaturateToInt32(y);
  address.Right = SaturateToInt32(x + AConverter.ModelUnitsToTwips(properties.ActualWidth()));
  address.Bottom = SaturateToInt32(y + AConverter.ModelUnitsToTwips(properties.ActualHeight()));
  return address;
}

// A blip or text index of 0 means that the object has no picture or no text, and the properties
// that depend on it are left out. The run must have both a shape and floating properties.
TdxOfficeArtProperties DocFloatingObjects::CreatePrimaryProperties(
    const TdxFloatingObjectAnchorRun& ARun, const TdxDocumentModelUnitConverter& AConverter,
    int32_t ABlipIndex, int32_t ATextIndex, int32_t ATextSequence) {
  const TdxShape& shape = *ARun.Shape();
  const TdxFloatingObjectProperties& floating = *ARun.FloatingObjectProperties();
  // Null for content that is not a text box; the margins and the fit-to-text flag are then
  // skipped.
  const auto* textBoxContent = dynamic_cast<const TdxTextBoxFloatingObjectContent*>(ARun.Content());
  const TdxTextBoxProperties* textBox =
      textBoxContent != nullptr ? textBoxContent->TextBoxProperties() : nullptr;
  TdxOfficeArtProperties properties;
  if (shape.UseRotation() && shape.Rotation() != 0) {
    // Degrees in 16.16 fixed point, fractions kept.
    const double degrees = shape.Rotation() / 60000.0;
    // The model counts 60000 units to the degree: 45 degrees is 2700000, which becomes 45 * 65536
    // = 2949120. The cast through int32_t keeps a negative angle as its two's complement bits.
    properties.Add(Id::Rotation, static_cast<uint32_t>(static_cast<int32_t>(std::lround(degrees * 65536.0))));
  }
  properties.Add(Id::ProtectionFlags, 0x00E10080);
  if (ABlipIndex != 0) properties.Add(Id::PictureIndex, static_cast<uint32_t>(ABlipIndex));
  // The index fills the high half and the sequence the low half: index 3 with sequence 1 gives
  // 0x00030001. The mask keeps the sequence from running into the index.
  if (ATextIndex != 0)
    properties.Add(Id::TextIdentifier,
                   static_cast<uint32_t>(ATextIndex) << 16 | (static_cast<uint32_t>(ATextSequence) & 0xFFFF));
  if (textBox != nullptr) {
    const auto emu = [&](int32_t AValue) {
      return static_cast<uint32_t>(AConverter.ModelUnitsToEmu(AValue));
    };
    // Only margins the text box sets itself are written. Apply leaves the margins missing from the
    // table untouched, so unset ones stay unset across a round trip.
    if (textBox->UseLeftMargin()) properties.Add(Id::TextLeft, emu(textBox->LeftMargin()));
    if (textBox->UseTopMargin()) properties.Add(Id::TextTop, emu(textBox->TopMargin()));
    if (textBox->UseRightMargin()) properties.Add(Id::TextRight, emu(textBox->RightMargin()));
    if (textBox->UseBottomMargin()) properties.Add(Id::TextBottom, emu(textBox->BottomMargin()));
  }
  // A fully transparent fill counts as no fill: its colour is not written and the fill flag below
  // says unfilled.
  const bool filled = shape.UseFillColor() && IsVisibleColor(shape.FillColor());
  if (filled) properties.Add(Id::FillColor, TdxOfficeColorRecord::FromColor(shape.FillColor()).Data());
  if (ABlipIndex != 0) properties.Add(Id::PictureFlags, 0);
  // Already in the form FloatingFlag gives for bit 0x08 switched on. Adding the fit-to-text flag
  // makes it 0x000A000A for true and 0x000A0008 for false; without the setting the bit stays out
  // of both halves.
  uint32_t textFlags = 0x00080008;
  if (textBox != nullptr && textBox->UseResizeShapeToFitText())
    textFlags |= FloatingFlag(0x02, textBox->ResizeShapeToFitText());
  properties.Add(Id::TextFlags, textFlags);
  // A shape without a fill colour is written unfilled, so that it reads back without one.
  properties.Add(Id::FillFlags, FloatingFlag(0x10, filled));
  // Colour and width are written independently of whether the line shows; the line flag further
  // down decides that, and Apply reads neither when the flag is off.
  if (shape.UseOutlineColor())
    properties.Add(Id::LineColor, TdxOfficeColorRecord::FromColor(shape.OutlineColor()).Data());
  if (shape.UseOutlineWidth())
    properties.Add(Id::LineWidth, static_cast<uint32_t>(AConverter.ModelUnitsToEmu(shape.OutlineWidth())));
  // A line needs a visible colour and a width above zero, both set on the shape. The result is
  // written even when false, because Apply gives a text box or drawn shape an outline when the
  // flag is missing.
  const bool line = shape.UseOutlineColor() && shape.UseOutlineWidth() && shape.OutlineWidth() > 0 &&
                    IsVisibleColor(shape.OutlineColor());
  // Arrowheads only ever end a line: a line without outline settings still shows its ends.
  if (shape.StartArrowhead() != TdxShapeArrowheadType::None)
    properties.Add(Id::LineStartArrowhead, static_cast<uint32_t>(shape.StartArrowhead()));
  if (shape.EndArrowhead() != TdxShapeArrowheadType::None)
    properties.Add(Id::LineEndArrowhead, static_cast<uint32_t>(shape.EndArrowhead()));
  properties.Add(Id::LineFlags, FloatingFlag(0x08, line));
  // Tight and through wrapping follow an outline around the shape, in the shape's 21600 units:
  // the object's own, else the frame itself, for readers that wrap only along a given outline.
  const TdxFloatingObjectTextWrapType wrap = floating.TextWrapType();
  if (wrap == TdxFloatingObjectTextWrapType::Tight || wrap == TdxFloatingObjectTextWrapType::Through) {
    const std::vector<TPoint>& own = ARun.FloatingObject()->WrapPolygon();
    const std::vector<uint8_t> outline = own.empty() ? FrameWrapPolygon() : WrapPolygonBytes(own);
    // For a property with complex data the value is the size of that data in bytes, so both must
    // come from the same array.
    properties.Add(Id::WrapPolygon, static_cast<uint32_t>(outline.size()), outline);
  }
  const auto emu = [&](int32_t AValue) { return static_cast<uint32_t>(AConverter.ModelUnitsToEmu(AValue)); };
  // The distances always: a reader takes an eighth of an inch at the sides for one not given.
  properties.Add(Id::WrapLeft, emu(floating.LeftDistance()));
  properties.Add(Id::WrapTop, emu(floating.TopDistance()));
  properties.Add(Id::WrapRight, emu(floating.RightDistance()));
  properties.Add(Id::WrapBottom, emu(floating.BottomDistance()));
  properties.Add(Id::ShapeFlags, 0x00090001);
  // A picture gets a name in every case, "Picture 3" for blip 3 when the run has none. Other
  // shapes are named only when the run is, so that no invented name reads back into the model.
  if (ABlipIndex != 0) {
    const String name =
        ARun.Name().empty() ? String(u"Picture ") + platform::IntToStr(ABlipIndex) : ARun.Name();
    const std::vector<uint8_t> bytes = ShapeNameBytes(name);
    properties.Add(Id::ShapeName, static_cast<uint32_t>(bytes.size()), bytes);
  } else if (!ARun.Name().empty()) {
    const std::vector<uint8_t> bytes = ShapeNameBytes(ARun.Name());
    properties.Add(Id::ShapeName, static_cast<uint32_t>(bytes.size()), bytes);
  }
  // The high half already holds the given bit for 0x20, so placement behind the text is stated
  // either way and only the value bit remains to be set. The table cell flag brings both its bits
  // and is added only when the model sets it: allowed gives 0x80228000, forbidden 0x80220000 for a
  // shape in front of the text.
  uint32_t group = 0x00220000;
  if (floating.IsBehindDoc()) group |= 0x20;
  if (floating.UseLayoutInTableCell()) group |= FloatingFlag(0x8000, floating.LayoutInTableCell());
  properties.Add(Id::GroupShapeFlags, group);
  return properties;
}

// Each axis has one position entry, filled by the first case that applies: alignment, then percent
// offset, then a character or line base. The fields are filled first and turned into table entries
// afterwards.
TdxOfficeArtProperties DocFloatingObjects::CreateTertiaryProperties(
    const TdxFloatingObjectProperties& AProperties) {
  TdxOfficeArtProperties tertiary;
  const TdxFloatingObjectProperties& p = AProperties;
  if (p.UseRelativeWidth()) {
    tertiary.UseRelativeWidth = true;
    tertiary.SizeRelH = static_cast<uint8_t>(p.RelativeWidth().FFrom);
    // The file's unit is a hundred times coarser than the model's and Apply multiplies by 100
    // again. 50000 becomes 500 and returns exactly; 12345 becomes 123 and returns as 12300.
    tertiary.PctHoriz = p.RelativeWidth().FWidth / 100;
  }
  if (p.UseRelativeHeight()) {
    tertiary.UseRelativeHeight = true;
    tertiary.SizeRelV = static_cast<uint8_t>(p.RelativeHeight().FFrom);
    tertiary.PctVert = p.RelativeHeight().FHeight / 100;
  }
  // An alignment set to None counts as not aligned, which leaves the axis free for a percent
  // offset.
  const bool alignedH = p.UseHorizontalPositionAlignment() &&
                        p.HorizontalPositionAlignment() != TdxRichEditShapeHorizontalAlignment::None;
  const bool alignedV = p.UseVerticalPositionAlignment() &&
                        p.VerticalPositionAlignment() != TdxRichEditShapeVerticalAlignment::None;
  if (alignedH) {
    tertiary.PosRelH = HorizontalBaseToFile(p.HorizontalPositionType());
    tertiary.PosH = static_cast<uint8_t>(p.HorizontalPositionAlignment());
    tertiary.UsePosH = true;
  }
  if (alignedV) {
    tertiary.PosRelV = VerticalBaseToFile(p.VerticalPositionType());
    tertiary.PosV = static_cast<uint8_t>(p.VerticalPositionAlignment());
    tertiary.UsePosV = true;
  }
  // Alignment wins over a percent offset on the same axis. PosH 0 stands for no alignment, and the
  // base is still written because the percentage is measured from it.
  if (p.UsePercentOffset() && p.PercentOffsetX() != 0 && !alignedH) {
    tertiary.PctHorizPos = p.PercentOffsetX() / 100;
    tertiary.PosRelH = HorizontalBaseToFile(p.HorizontalPositionType());
    tertiary.PosH = 0;
    tertiary.UsePosH = true;
  }
  if (p.UsePercentOffset() && p.PercentOffsetY() != 0 && !alignedV) {
    tertiary.PctVertPos = p.PercentOffsetY() / 100;
    tertiary.PosRelV = VerticalBaseToFile(p.VerticalPositionType());
    tertiary.PosV = 0;
    tertiary.UsePosV = true;
  }
  // The shape address has no code for a character or line base: the table says it.
  if (!tertiary.UsePosH &&
      p.HorizontalPositionType() == TdxRichEditShapeRelativeHorizontalPosition::Character) {
    tertiary.PosRelH = HorizontalBaseToFile(p.HorizontalPositionType());
    tertiary.PosH = 0;
    tertiary.UsePosH = true;
  }
  if (!tertiary.UsePosV && p.VerticalPositionType() == TdxRichEditShapeRelativeVerticalPosition::Line) {
    tertiary.PosRelV = VerticalBaseToFile(p.VerticalPositionType());
    tertiary.PosV = 0;
    tertiary.UsePosV = true;
  }
  // Alignment and base are written as a pair, since Apply takes both whenever the axis is in use.
  if (tertiary.UsePosH) {
    tertiary.Add(Id::PosH, tertiary.PosH);
    tertiary.Add(Id::PosRelH, tertiary.PosRelH);
  }
  if (tertiary.UsePosV) {
    tertiary.Add(Id::PosV, tertiary.PosV);
    tertiary.Add(Id::PosRelV, tertiary.PosRelV);
  }
  if (tertiary.UseRelativeWidth) tertiary.Add(Id::PctHoriz, static_cast<uint32_t>(tertiary.PctHoriz));
  if (tertiary.UseRelativeHeight) tertiary.Add(Id::PctVert, static_cast<uint32_t>(tertiary.PctVert));
  if (tertiary.UseRelativeWidth) tertiary.Add(Id::SizeRelH, tertiary.SizeRelH);
  if (tertiary.UseRelativeHeight) tertiary.Add(Id::SizeRelV, tertiary.SizeRelV);
  // Zero and the not-set marker are treated alike, so an axis without a percent offset is written
  // as not set and Apply leaves that offset alone.
  const auto positionOp = [](int32_t AValue) {
    return static_cast<uint32_t>(AValue == 0 || AValue == DocPercentPositionNotSet ? DocPercentPositionNotSet
                                                                                   : AValue);
  };
  // If either axis has an offset, both are written. A horizontal 250 with a vertical 0 gives 250
  // and the not-set marker; with neither, both entries are left out.
  if (positionOp(tertiary.PctHorizPos) != positionOp(0) || positionOp(tertiary.PctVertPos) != positionOp(0)) {
    tertiary.Add(Id::PctHorizPos, positionOp(tertiary.PctHorizPos));
    tertiary.Add(Id::PctVertPos, positionOp(tertiary.PctVertPos));
  }
  tertiary.Add(Id::GroupShapeFlags, 0);
  tertiary.Add(Id::DiagramFlags, 0x00010000);
  return tertiary;
}

// A fixed table that depends on the blip index alone. In the form of FloatingFlag, the fill flags
// switch bit 0x10 on and the line flags switch bit 0x08 off. Unlike in CreatePrimaryProperties,
// the index is written without a test for 0, so the caller must have a picture.
TdxOfficeArtProperties DocFloatingObjects::CreateInlinePictureProperties(int32_t ABlipIndex) {
  TdxOfficeArtProperties properties;
  properties.Add(Id::ProtectionFlags, 0x00E10080);
  properties.Add(Id::PictureIndex, static_cast<uint32_t>(ABlipIndex));
  properties.Add(Id::PictureFlags, 0);
  properties.Add(Id::TextFlags, 0x00080008);
  properties.Add(Id::FillFlags, 0x00100010);
  properties.Add(Id::LineFlags, 0x00080000);
  properties.Add(Id::ShapeFlags, 0x00090001);
  const std::vector<uint8_t> name = ShapeNameBytes(String(u"Picture ") + platform::IntToStr(ABlipIndex));
  properties.Add(Id::ShapeName, static_cast<uint32_t>(name.size()), name);
  properties.Add(Id::GroupShapeFlags, 0x00220000);
  return properties;
}

// ARun must already have its floating object, properties and shape. With no AShape, the address
// alone sets the geometry and the defaults for a missing primary table apply. Outline defaults
// depend on AIsTextBox, while margins depend on ATextBox, so the two are passed separately.
void DocFloatingObjects::Apply(TdxFloatingObjectAnchorRun& ARun, const TdxFileShapeAddress& AAddress,
                               const TdxOfficeArtShapeInfo* AShape, bool AIsTextBox,
                               TdxTextBoxProperties* ATextBox,
                               const TdxDocumentModelUnitConverter& AConverter) {
  TdxFloatingObjectProperties& floating = *ARun.FloatingObjectProperties();
  TdxShape& shape = *ARun.Shape();
  // Takes 64 bits because a difference of two 32-bit edges may not fit in 32, and limits it before
  // the conversion. Edges at -2000000000 and 2000000000 are 4000000000 apart, which is cut to
  // 2147483647.
  const auto twips = [&](int64_t AValue) {
    return static_cast<int64_t>(AConverter.TwipsToModelUnits(SaturateToInt32(AValue)));
  };
  const auto emu = [&](int32_t AValue) { return SaturateToInt32(AConverter.EmuToModelUnitsL(AValue)); };
  // The shape address: rectangle, bases and wrapping.
  if (AAddress.Locked) floating.SetLocked(true);
  // An offset below minus 2 to the 30th is taken as 0 rather than placing the object there; large
  // positive offsets are only limited to 32 bits.
  const auto offset = [&](int32_t ATwips) {
    const int64_t value = twips(ATwips);
    return value < -1073741824 ? 0 : SaturateToInt32(value);
  };
  floating.SetOffset(TPoint{offset(AAddress.Left), offset(AAddress.Top)});
  // Edges that coincide or are reversed give a size of 1, never zero or negative: left 1440 and
  // right 1000 differ by -440.
  floating.SetActualSize(
      TSize{SaturateToInt32(std::max<int64_t>(1, twips(int64_t{AAddress.Right} - AAddress.Left))),
            SaturateToInt32(std::max<int64_t>(1, twips(int64_t{AAddress.Bottom} - AAddress.Top)))});
  floating.SetHorizontalPositionType(AAddress.HorisontalPositionType);
  floating.SetVerticalPositionType(AAddress.VericalPositionType);
  floating.SetTextWrapSide(AAddress.TextWrapSide);
  floating.SetTextWrapType(AAddress.TextWrapType.value_or(TdxFloatingObjectTextWrapType::None));
  // Set only when the address states it; the primary table may still override it below.
  if (AAddress.UseIsBehindDoc) floating.SetIsBehindDoc(AAddress.IsBehindDoc);

  const TdxOfficeArtProperties* primary =
      AShape != nullptr && AShape->HasPrimary ? &AShape->Primary : nullptr;
  // Stands in for a missing primary table, so the code below needs no null tests and each property
  // takes its default. It must outlive p, which refers to it without a copy.
  const TdxOfficeArtProperties empty;
  const TdxOfficeArtProperties& p = primary != nullptr ? *primary : empty;
  if (!p.Name.empty()) ARun.SetName(p.Name);
  if (!p.WrapPolygon.empty()) ARun.FloatingObject()->SetWrapPolygon(p.WrapPolygon);
  if (p.ZOrder != 0) floating.SetZOrder(p.ZOrder);
  if (p.IsBehindDoc.has_value()) floating.SetIsBehindDoc(*p.IsBehindDoc);
  if (p.Rotation.has_value() && *p.Rotation != 0)
    shape.SetRotation(AConverter.DegreeToModelUnits(static_cast<float>(*p.Rotation)));
  // A text box has an outline unless the table says otherwise; a picture only when it says so.
  // A drawn outline shows its line and a white inside unless the table says otherwise.
  const bool drawnOutline = AShape != nullptr && !AIsTextBox && IsDrawnShape(AShape->Record);
  // A stated flag wins. Without one, a text box or drawn shape gets a line and a picture gets
  // none.
  const bool line = p.Line.value_or(AIsTextBox || drawnOutline);
  if (line) {
    // Here 0 means not given. An outline that is on but has neither width nor colour becomes 9525
    // EMU in opaque black.
    shape.SetOutlineWidth(emu(p.LineWidth != 0 ? p.LineWidth : DefaultOutlineWidthEmu));
    shape.SetOutlineColor(p.LineColor != 0 ? p.LineColor : 0xFF000000u);
  }
  // A fill that is on but has no colour becomes opaque white. A text box or picture whose table
  // says nothing of a fill keeps its fill colour unchanged.
  if (p.Filled.value_or(drawnOutline)) shape.SetFillColor(p.FillColor != 0 ? p.FillColor : 0xFFFFFFFFu);
  if (AShape != nullptr) {
    const TdxOfficeArtShapeRecord& record = AShape->Record;
    const std::optional<TdxShapeGeometryType> geometry = DrawingShapeTypes::GeometryOf(record.ShapeTypeCode);
    // An unknown shape type or a plain rectangle leaves the geometry the shape already has.
    if (geometry.has_value() && *geometry != TdxShapeGeometryType::Rectangle) shape.SetGeometry(*geometry);
    if (record.Flag(TdxOfficeArtShapeRecord::FlipHFlag)) shape.SetFlipHorizontal(true);
    if (record.Flag(TdxOfficeArtShapeRecord::FlipVFlag)) shape.SetFlipVertical(true);
  }
  if (p.LineStartArrowhead != 0)
    shape.SetStartArrowhead(static_cast<TdxShapeArrowheadType>(p.LineStartArrowhead));
  if (p.LineEndArrowhead != 0) shape.SetEndArrowhead(static_cast<TdxShapeArrowheadType>(p.LineEndArrowhead));
  floating.SetLeftDistance(emu(p.WrapLeft.value_or(DefaultHorizontalWrapDistanceEmu)));
  floating.SetRightDistance(emu(p.WrapRight.value_or(DefaultHorizontalWrapDistanceEmu)));
  floating.SetTopDistance(emu(p.WrapTop.value_or(0)));
  floating.SetBottomDistance(emu(p.WrapBottom.value_or(0)));
  // The margins and the fit setting are touched only when the table has them, the counterpart of
  // the conditional writing in CreatePrimaryProperties.
  if (ATextBox != nullptr) {
    if (p.TextLeft.has_value()) ATextBox->SetLeftMargin(emu(*p.TextLeft));
    if (p.TextTop.has_value()) ATextBox->SetTopMargin(emu(*p.TextTop));
    if (p.TextRight.has_value()) ATextBox->SetRightMargin(emu(*p.TextRight));
    if (p.TextBottom.has_value()) ATextBox->SetBottomMargin(emu(*p.TextBottom));
    if (p.FitShapeToText.has_value()) ATextBox->SetResizeShapeToFitText(*p.FitShapeToText);
  }

  // The tertiary table: relative size, alignment and percent position.
  if (AShape == nullptr || !AShape->HasTertiary) {
    // This early return must set the table cell layout itself, as the last statement of the
    // function is not reached. Layout in the cell is allowed unless the primary table says
    // otherwise.
    floating.SetLayoutInTableCell(p.LayoutInCell.value_or(true));
    return;
  }
  const TdxOfficeArtProperties& t = AShape->Tertiary;
  // The base byte is limited to 5 before it becomes an enum value, and the product is made in 64
  // bits so that a large percentage is limited instead of overflowing.
  if (t.UseRelativeWidth)
    floating.SetRelativeWidth(TdxFloatingObjectRelativeWidth::Create(
        static_cast<TdxFloatingObjectRelativeFromHorizontal>(std::min<uint8_t>(t.SizeRelH, 5)),
        SaturateToInt32(int64_t{t.PctHoriz} * 100)));
  if (t.UseRelativeHeight)
    floating.SetRelativeHeight(TdxFloatingObjectRelativeHeight::Create(
        static_cast<TdxFloatingObjectRelativeFromVertical>(std::min<uint8_t>(t.SizeRelV, 5)),
        SaturateToInt32(int64_t{t.PctVert} * 100)));
  const auto percent = [](int32_t AValue) {
    return AValue == DocPercentPositionNotSet ? 0 : SaturateToInt32(int64_t{AValue} * 100);
  };
  if (t.UsePosH) {
    // Values outside 1 to 5 mean no alignment. This includes the 0 written for a percent offset or
    // a character base, where the entry serves to carry the base set next, replacing the one from
    // the address.
    floating.SetHorizontalPositionAlignment(t.PosH >= 1 && t.PosH <= 5
                                                ? static_cast<TdxRichEditShapeHorizontalAlignment>(t.PosH)
                                                : TdxRichEditShapeHorizontalAlignment::None);
    floating.SetHorizontalPositionType(HorizontalBaseFromFile(t.PosRelH));
    if (t.PctHorizPos != DocPercentPositionNotSet) floating.SetPercentOffsetX(percent(t.PctHorizPos));
  }
  if (t.UsePosV) {
    floating.SetVerticalPositionAlignment(t.PosV >= 1 && t.PosV <= 5
                                              ? static_cast<TdxRichEditShapeVerticalAlignment>(t.PosV)
                                              : TdxRichEditShapeVerticalAlignment::None);
    floating.SetVerticalPositionType(VerticalBaseFromFile(t.PosRelV));
    if (t.PctVertPos != DocPercentPositionNotSet) floating.SetPercentOffsetY(percent(t.PctVertPos));
  }
  // The tertiary table decides first, then the primary, and with neither the layout is allowed.
  floating.SetLayoutInTableCell(t.LayoutInCell.value_or(p.LayoutInCell.value_or(true)));
}

// The flags come before the type code: a group, deleted, OLE or connector shape is refused even
// when its type is that of a text box.
bool DocFloatingObjects::IsBoxShape(const TdxOfficeArtShapeRecord& ARecord) {
  using R = TdxOfficeArtShapeRecord;
  if (ARecord.Flag(R::IsGroupFlag) || ARecord.Flag(R::IsDeletedFlag) || ARecord.Flag(R::IsOleShapeFlag) ||
      ARecord.Flag(R::IsConnectorFlag))
    return false;
  return ARecord.ShapeTypeCode == TextBoxShapeType;
}

// Apply also uses this to choose outline and fill defaults, so accepting another type here changes
// how its missing colours read. A connector of unknown geometry is refused as well, because an
// empty optional differs from Line.
bool DocFloatingObjects::IsDrawnShape(const TdxOfficeArtShapeRecord& ARecord) {
  using R = TdxOfficeArtShapeRecord;
  if (ARecord.Flag(R::IsGroupFlag) || ARecord.Flag(R::IsDeletedFlag) || ARecord.Flag(R::IsOleShapeFlag))
    return false;
  const int32_t type = ARecord.ShapeTypeCode;
  // Of the connectors only the straight one is drawn: as a line.
  if (ARecord.Flag(R::IsConnectorFlag) && DrawingShapeTypes::GeometryOf(type) != TdxShapeGeometryType::Line)
    return false;
  return DrawingShapeTypes::IsDrawnOutline(type);
}

// Returns bits to be combined with the other record flags, 0 when the shape is not flipped. Apply
// reads the same two flags back.
uint32_t DocFloatingObjects::ShapeRecordFlips(const TdxFloatingObjectAnchorRun& ARun) {
  using R = TdxOfficeArtShapeRecord;
  const TdxShape& shape = *ARun.Shape();
  return (shape.FlipHorizontal() ? R::FlipHFlag : 0u) | (shape.FlipVertical() ? R::FlipVFlag : 0u);
}
