/*
 * Converts colours, shading and borders between the byte forms of a DOC file and the values of the
 * document model. Colours are stored either as an index into a palette of 17 or as three colour
 * bytes with a fourth that marks automatic. The border descriptors build on this: bytes become a
 * descriptor, which is then applied to a border of the model, and the way back fills a descriptor
 * from the model and takes its bytes. Both border forms share the same style codes and the same
 * width unit. The FromByteArray functions do not check lengths, so the caller must supply enough
 * bytes after AStart.
 */
#include "richedit/formats/doc/DocBorders.h"

#include <algorithm>

#include "platform/core/Math.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// The index is the colour code in the file and the order must not change. Entry 0 is the value 0,
// which is written as automatic and differs from opaque black at index 1.
constexpr TdxAlphaColor kIcoPalette[17] = {0,          0xFF000000, 0xFF0000FF, 0xFF00FFFF, 0xFF00FF00,
                                           0xFFFF00FF, 0xFFFF0000, 0xFFFFFF00, 0xFFFFFFFF, 0xFF000080,
                                           0xFF008080, 0xFF008000, 0xFF800080, 0xFF800000, 0xFF808000,
                                           0xFF808080, 0xFFC0C0C0};

// White with zero alpha. It is written as automatic, just like the value 0.
constexpr TdxAlphaColor kTransparent = 0x00FFFFFF;

// The art borders run in the same order in the model and in the format, from Apples at 64.
constexpr int32_t kFirstArtCode = 64;
// Art codes are found by distance from Apples, so adding or moving an enumerator between Apples
// and ZigZagStitch changes the codes in files.
constexpr int32_t kFirstArtStyle = static_cast<int32_t>(TdxBorderLineStyle::Apples);
constexpr int32_t kLastArtStyle = static_cast<int32_t>(TdxBorderLineStyle::ZigZagStitch);
constexpr int32_t kLastArtCode = kFirstArtCode + (kLastArtStyle - kFirstArtStyle);

// brcType 1 to 27 in code order (index = code - 1); 4 and 5 (the hairline kinds) read as Single.
constexpr TdxBorderLineStyle kCodeStyles[27] = {
    TdxBorderLineStyle::Single,
    TdxBorderLineStyle::Thick,
    TdxBorderLineStyle::Double,
    TdxBorderLineStyle::Single,
    TdxBorderLineStyle::Single,
    TdxBorderLineStyle::Dotted,
    TdxBorderLineStyle::Dashed,
    TdxBorderLineStyle::DotDash,
    TdxBorderLineStyle::DotDotDash,
    TdxBorderLineStyle::Triple,
    TdxBorderLineStyle::ThinThickSmallGap,
    TdxBorderLineStyle::ThickThinSmallGap,
    TdxBorderLineStyle::ThinThickThinSmallGap,
    TdxBorderLineStyle::ThinThickMediumGap,
    TdxBorderLineStyle::ThickThinMediumGap,
    TdxBorderLineStyle::ThinThickThinMediumGap,
    TdxBorderLineStyle::ThinThickLargeGap,
    TdxBorderLineStyle::ThickThinLargeGap,
    TdxBorderLineStyle::ThinThickThinLargeGap,
    TdxBorderLineStyle::Wave,
    TdxBorderLineStyle::DoubleWave,
    TdxBorderLineStyle::DashSmallGap,
    TdxBorderLineStyle::DashDotStroked,
    TdxBorderLineStyle::ThreeDEmboss,
    TdxBorderLineStyle::ThreeDEngrave,
    TdxBorderLineStyle::Outset,
    TdxBorderLineStyle::Inset,
};

}  // namespace

// A code outside 0 to 16 gives 0, the same as the automatic entry.
TdxAlphaColor DocColorFromIco(int32_t AIco) { return AIco >= 0 && AIco < 17 ? kIcoPalette[AIco] : 0; }

// Only an exact match counts, alpha included; no nearest colour is looked for. Callers must handle
// the -1.
int32_t DocColorToIco(TdxAlphaColor AColor) {
  for (int32_t i = 0; i < 17; ++i)
    if (kIcoPalette[i] == AColor) return i;
  return -1;
}

TdxDocColorReference TdxDocColorReference::FromByteArray(std::span<const uint8_t> AData, size_t AStart) {
  TdxDocColorReference result;
  // A fourth byte of 0xFF marks the colour as automatic, so the three colour bytes are ignored and
  // the default colour stays.
  if (AData[AStart + 3] != 0xFF)
    result.FColor = DocColorFromRgb(AData[AStart], AData[AStart + 1], AData[AStart + 2]);
  return result;
}

std::vector<uint8_t> TdxDocColorReference::GetBytes() const {
  const bool automatic = FColor == 0 || FColor == kTransparent;
  return {static_cast<uint8_t>(FColor >> 16), static_cast<uint8_t>(FColor >> 8), static_cast<uint8_t>(FColor),
          static_cast<uint8_t>(automatic ? 0xFF : 0x00)};
}

TdxDocTableBorderColorReference TdxDocTableBorderColorReference::FromByteArray(std::span<const uint8_t> AData,
                                                                               size_t AStart) {
  TdxDocTableBorderColorReference result;
  // Here the default is kept only if all four bytes are 0xFF; the fourth byte is not tested by
  // itself.
  if (DocUInt32At(AData, AStart) != 0xFFFFFFFFu)
    result.FColor = DocColorFromRgb(AData[AStart], AData[AStart + 1], AData[AStart + 2]);
  return result;
}

std::vector<uint8_t> TdxDocTableBorderColorReference::GetBytes() const {
  TdxDocColorReference reference;
  reference.SetColor(FColor);
  return reference.GetBytes();
}

TdxDocShadingDescriptor80 TdxDocShadingDescriptor80::FromByteArray(std::span<const uint8_t> AData,
                                                                   size_t AStart) {
  TdxDocShadingDescriptor80 result;
  const uint16_t value = DocUInt16At(AData, AStart);
  // The word packs the fore colour in bits 0 to 4, the background in bits 5 to 9 and the pattern
  // in bits 10 to 15. 0x0C41 gives fore 1, background 2 and pattern 3.
  const int32_t fore = value & 0x1F;
  const int32_t back = (value >> 5) & 0x1F;
  // Five bits can hold up to 31 but the palette ends at 16; a larger index leaves the default
  // colour.
  if (fore < 17) result.FForeColor = DocColorFromIco(fore);
  if (back < 17) result.FBackgroundColor = DocColorFromIco(back);
  result.FShadingPattern = value >> 10;
  return result;
}

uint16_t TdxDocShadingDescriptor80::ToWord() const {
  // A colour missing from the palette is written as 0. Without the max, its -1 would set every bit
  // of the word.
  const int32_t fore = std::max(DocColorToIco(FForeColor), 0);
  const int32_t back = std::max(DocColorToIco(FBackgroundColor), 0);
  return static_cast<uint16_t>(fore | (back << 5) | ((FShadingPattern & 0x3F) << 10));
}

void TdxDocShadingDescriptor80::Write(TdxDocBinaryWriter& AWriter) const { AWriter.WriteUInt16(ToWord()); }

// Takes 10 bytes: four for the fore colour, four for the background and two for the pattern.
// GetBytes writes the same layout.
TdxDocShadingDescriptor TdxDocShadingDescriptor::FromByteArray(std::span<const uint8_t> AData,
                                                               size_t AStart) {
  TdxDocShadingDescriptor result;
  result.FForeColor = TdxDocColorReference::FromByteArray(AData, AStart).Color();
  result.FBackgroundColor = TdxDocColorReference::FromByteArray(AData, AStart + 4).Color();
  result.FShadingPattern = DocUInt16At(AData, AStart + 8);
  return result;
}

std::vector<uint8_t> TdxDocShadingDescriptor::GetBytes() const {
  TdxDocColorReference fore, back;
  fore.SetColor(FForeColor);
  back.SetColor(FBackgroundColor);
  std::vector<uint8_t> result = fore.GetBytes();
  const std::vector<uint8_t> backBytes = back.GetBytes();
  result.insert(result.end(), backBytes.begin(), backBytes.end());
  DocAppendUInt16(result, static_cast<uint16_t>(FShadingPattern));
  return result;
}

void TdxDocShadingDescriptor::Write(TdxDocBinaryWriter& AWriter) const { AWriter.WriteBytes(GetBytes()); }

uint8_t DocBorderStyleToCode(TdxBorderLineStyle AStyle) {
  const int32_t style = static_cast<int32_t>(AStyle);
  if (style >= kFirstArtStyle && style <= kLastArtStyle)
    return static_cast<uint8_t>(kFirstArtCode + style - kFirstArtStyle);
  // Single is the first of the codes whose style reads back as itself; 4 and 5 read as Single.
  if (AStyle == TdxBorderLineStyle::Single) return 1;
  for (int32_t code = 2; code <= 27; ++code)
    if (code != 4 && code != 5 && kCodeStyles[code - 1] == AStyle) return static_cast<uint8_t>(code);
  // A style without a code of its own gives 0, which reads back as None.
  return 0;
}

TdxBorderLineStyle DocBorderStyleFromCode(uint8_t ACode) {
  int32_t code = ACode;
  // An art code keeps all its bits, since the mask would change one above 127. Any other code is
  // cut to its low seven bits.
  if (code < kFirstArtCode || code > kLastArtCode) code &= 0x7F;
  if (code == 0) return TdxBorderLineStyle::None;
  if (code <= 27) return kCodeStyles[code - 1];
  // Tested again because the masked value can itself fall in the art range.
  if (code >= kFirstArtCode && code <= kLastArtCode)
    return static_cast<TdxBorderLineStyle>(kFirstArtStyle + code - kFirstArtCode);
  // An unknown code still gives a visible line instead of dropping the border.
  return TdxBorderLineStyle::Single;
}

uint8_t DocBorderWidthFromModel(int32_t AModelWidth, const TdxDocumentModelUnitConverter& AUnitConverter) {
  // Widths are stored in eighths of a point, and one eighth is 2.5 twips: 15 twips give 6.
  const int64_t eighths = platform::RoundHalfEven(AUnitConverter.ModelUnitsToTwips(AModelWidth) / 2.5);
  // The field is one byte, so anything wider than 255 eighths is stored as 255.
  return static_cast<uint8_t>(std::clamp<int64_t>(eighths, 0, 255));
}

int32_t DocBorderWidthToModel(int32_t AEighths, const TdxDocumentModelUnitConverter& AUnitConverter) {
  // Multiplying before dividing keeps the half twip's effect: 3 eighths give 15 / 2 = 7 twips, and
  // 7 / 2.5 rounds back to 3.
  return AUnitConverter.TwipsToModelUnits(AEighths * 5 / 2);
}

TdxBorderDescriptor97 TdxBorderDescriptor97::FromByteArray(std::span<const uint8_t> AData, size_t AStart) {
  TdxBorderDescriptor97 result;
  const uint32_t value = DocUInt32At(AData, AStart);
  // All bits set leaves a default descriptor, while all bits clear sets FNotUseBorder, which makes
  // ApplyProperties leave the destination alone. The two cases must stay apart.
  if (value == 0xFFFFFFFFu) return result;
  if (value == 0) {
    result.FNotUseBorder = true;
    return result;
  }
  // Widths below 2 eighths, a quarter of a point, are raised to that value.
  result.FWidth = std::max<uint8_t>(AData[AStart], 2);
  result.FStyle = AData[AStart + 1];
  if (AData[AStart + 2] < 17) result.FBorderColor = DocColorFromIco(AData[AStart + 2]);
  result.FDistance = AData[AStart + 3] & 0xE0;
  return result;
}

TdxBorderDescriptor97 TdxBorderDescriptor97::FromStream(TdxDocBinaryReader& AReader) {
  const std::vector<uint8_t> bytes = AReader.ReadBytes(Size);
  return FromByteArray(bytes);
}

std::vector<uint8_t> TdxBorderDescriptor97::GetBytes() const {
  // Written when there is neither style nor width; FromByteArray answers this form with a default
  // descriptor.
  if (FStyle == 0 && FWidth == 0) return {0xFF, 0xFF, 0xFF, 0xFF};
  const int32_t ico = DocColorToIco(FBorderColor);
  // A colour outside the palette is stored as 0xFF, which is no valid index, so reading it leaves
  // the default colour.
  return {FWidth, FStyle, static_cast<uint8_t>(ico < 0 ? 0xFF : ico), static_cast<uint8_t>(FDistance)};
}

void TdxBorderDescriptor97::Write(TdxDocBinaryWriter& AWriter) const { AWriter.WriteBytes(GetBytes()); }

void TdxBorderDescriptor97::ConvertFromBorderInfo(const TdxBorderInfo& ABorder,
                                                  const TdxDocumentModelUnitConverter& AUnitConverter) {
  FBorderColor = ABorder.Color();
  FStyle = DocBorderStyleToCode(ABorder.Style());
  FWidth = DocBorderWidthFromModel(ABorder.Width(), AUnitConverter);
}

void TdxBorderDescriptor97::ApplyProperties(TdxBorderInfo& ADestination,
                                            const TdxDocumentModelUnitConverter& AUnitConverter) const {
  // Nothing at all is changed, so the destination keeps the border it already had.
  if (FNotUseBorder) return;
  ADestination.SetColor(FBorderColor);
  ADestination.SetStyle(DocBorderStyleFromCode(FStyle));
  ADestination.SetWidth(DocBorderWidthToModel(FWidth, AUnitConverter));
}

TdxBorderDescriptor TdxBorderDescriptor::FromByteArray(std::span<const uint8_t> AData, size_t AStart) {
  TdxBorderDescriptor result;
  // The colour is taken before the test for an empty border, so it is kept even when the second
  // four bytes are all 0xFF.
  result.FColorReference = TdxDocColorReference::FromByteArray(AData, AStart);
  if (DocUInt32At(AData, AStart) == 0xFFFFFFFFu || DocUInt32At(AData, AStart + 4) == 0xFFFFFFFFu)
    return result;
  result.FWidth = AData[AStart + 4];
  result.FStyle = AData[AStart + 5];
  // One byte holds the offset in bits 0 to 4, the shadow in bit 5 and the frame in bit 6: 0x24 is
  // offset 4 with a shadow.
  result.FOffset = AData[AStart + 6] & 0x1F;
  result.FShadow = (AData[AStart + 6] & 0x20) != 0;
  result.FFrame = (AData[AStart + 6] & 0x40) != 0;
  return result;
}

std::vector<uint8_t> TdxBorderDescriptor::GetBytes() const {
  std::vector<uint8_t> result = FColorReference.GetBytes();
  if (FStyle == 0 && FWidth == 0) {
    // No border: width, type and space 0. All bits set would read as "none" here too, but other
    // readers take the space bits of that form as 31 points of padding around every paragraph
    // of the style, which makes each table row of such paragraphs several lines high.
    DocAppendUInt32(result, 0);
    return result;
  }
  result.push_back(FWidth);
  result.push_back(FStyle);
  // Only five bits are left for the offset beside the two flags, so values 0 to 31 can be stored.
  result.push_back(static_cast<uint8_t>((FOffset & 0x1F) | (FShadow ? 0x20 : 0) | (FFrame ? 0x40 : 0)));
  result.push_back(0);
  return result;
}

void TdxBorderDescriptor::Write(TdxDocBinaryWriter& AWriter) const { AWriter.WriteBytes(GetBytes()); }

void TdxBorderDescriptor::ConvertFromBorderInfo(const TdxBorderInfo& ABorder,
                                                const TdxDocumentModelUnitConverter& AUnitConverter) {
  FColorReference.SetColor(ABorder.Color());
  FFrame = ABorder.Frame();
  FOffset = static_cast<uint8_t>(ABorder.Offset());
  FShadow = ABorder.Shadow();
  FStyle = DocBorderStyleToCode(ABorder.Style());
  FWidth = DocBorderWidthFromModel(ABorder.Width(), AUnitConverter);
}

// There is no flag to hold this back as in TdxBorderDescriptor97: the destination's colour, frame,
// offset, shadow, style and width are all overwritten, even by a descriptor that was read as no
// border.
void TdxBorderDescriptor::ApplyProperties(TdxBorderInfo& ADestination,
                                          const TdxDocumentModelUnitConverter& AUnitConverter) const {
  ADestination.SetColor(FColorReference.Color());
  ADestination.SetFrame(FFrame);
  ADestination.SetOffset(FOffset);
  ADestination.SetShadow(FShadow);
  ADestination.SetStyle(DocBorderStyleFromCode(FStyle));
  ADestination.SetWidth(DocBorderWidthToModel(FWidth, AUnitConverter));
}
