#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "richedit/model/formatting/BorderInfo.h"

class TdxDocBinaryReader;
class TdxDocBinaryWriter;
class TdxDocumentModelUnitConverter;

// The 17 colours of the ico palette; index 0 is automatic.
TdxAlphaColor DocColorFromIco(int32_t AIco);
// The first palette index of exactly that colour, -1 when none.
int32_t DocColorToIco(TdxAlphaColor AColor);
// An explicit colour read from a file: opaque red, green and blue.
inline TdxAlphaColor DocColorFromRgb(uint8_t ARed, uint8_t AGreen, uint8_t ABlue) {
  return 0xFF000000u | (static_cast<uint32_t>(ARed) << 16) | (static_cast<uint32_t>(AGreen) << 8) | ABlue;
}

// A COLORREF: red, green, blue, and fAuto 0xFF for automatic.
class TdxDocColorReference {
 public:
  static constexpr int32_t Size = 4;
  static TdxDocColorReference FromByteArray(std::span<const uint8_t> AData, size_t AStart = 0);
  std::vector<uint8_t> GetBytes() const;

  TdxAlphaColor Color() const { return FColor; }
  void SetColor(TdxAlphaColor AValue) { FColor = AValue; }

 private:
  TdxAlphaColor FColor = 0;
};

// The table-border COLORREF: automatic only when all four bytes are 0xFF.
class TdxDocTableBorderColorReference {
 public:
  static TdxDocTableBorderColorReference FromByteArray(std::span<const uint8_t> AData, size_t AStart = 0);
  std::vector<uint8_t> GetBytes() const;
  TdxAlphaColor Color() const { return FColor; }
  void SetColor(TdxAlphaColor AValue) { FColor = AValue; }

 private:
  TdxAlphaColor FColor = 0;
};

// SHD80: two ico colours and a pattern in one 16-bit word.
class TdxDocShadingDescriptor80 {
 public:
  static constexpr int32_t Size = 2;
  static TdxDocShadingDescriptor80 FromByteArray(std::span<const uint8_t> AData, size_t AStart = 0);
  void Write(TdxDocBinaryWriter& AWriter) const;
  uint16_t ToWord() const;

  TdxAlphaColor ForeColor() const { return FForeColor; }
  void SetForeColor(TdxAlphaColor AValue) { FForeColor = AValue; }
  TdxAlphaColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TdxAlphaColor AValue) { FBackgroundColor = AValue; }
  int32_t ShadingPattern() const { return FShadingPattern; }
  void SetShadingPattern(int32_t AValue) { FShadingPattern = AValue; }

 private:
  TdxAlphaColor FForeColor = 0;
  TdxAlphaColor FBackgroundColor = 0;
  int32_t FShadingPattern = 0;
};

// SHD: two COLORREFs and a 16-bit pattern, 10 bytes.
class TdxDocShadingDescriptor {
 public:
  static constexpr int32_t Size = 10;
  static TdxDocShadingDescriptor FromByteArray(std::span<const uint8_t> AData, size_t AStart = 0);
  void Write(TdxDocBinaryWriter& AWriter) const;
  std::vector<uint8_t> GetBytes() const;

  TdxAlphaColor ForeColor() const { return FForeColor; }
  void SetForeColor(TdxAlphaColor AValue) { FForeColor = AValue; }
  TdxAlphaColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TdxAlphaColor AValue) { FBackgroundColor = AValue; }
  int32_t ShadingPattern() const { return FShadingPattern; }
  void SetShadingPattern(int32_t AValue) { FShadingPattern = AValue; }

 private:
  TdxAlphaColor FForeColor = 0;
  TdxAlphaColor FBackgroundColor = 0;
  int32_t FShadingPattern = 0;
};

// brcType of a model line style, and back. Every style the format names has its code; a style
// the format lacks (Nil, None, Disabled) is 0.
uint8_t DocBorderStyleToCode(TdxBorderLineStyle AStyle);
TdxBorderLineStyle DocBorderStyleFromCode(uint8_t ACode);

// Brc80: width in eighths of a point, brcType, ico and spacing, 4 bytes.
class TdxBorderDescriptor97 {
 public:
  static constexpr int32_t Size = 4;
  static TdxBorderDescriptor97 FromByteArray(std::span<const uint8_t> AData, size_t AStart = 0);
  static TdxBorderDescriptor97 FromStream(TdxDocBinaryReader& AReader);
  void Write(TdxDocBinaryWriter& AWriter) const;
  std::vector<uint8_t> GetBytes() const;

  void ConvertFromBorderInfo(const TdxBorderInfo& ABorder,
                             const TdxDocumentModelUnitConverter& AUnitConverter);
  void ApplyProperties(TdxBorderInfo& ADestination,
                       const TdxDocumentModelUnitConverter& AUnitConverter) const;

  uint8_t Width() const { return FWidth; }
  uint8_t Style() const { return FStyle; }
  TdxAlphaColor BorderColor() const { return FBorderColor; }
  int32_t Distance() const { return FDistance; }
  bool NotUseBorder() const { return FNotUseBorder; }

 private:
  uint8_t FWidth = 0;
  uint8_t FStyle = 0;
  TdxAlphaColor FBorderColor = 0;
  int32_t FDistance = 0;
  bool FNotUseBorder = false;
};

// Brc: COLORREF, width, brcType, spacing and the shadow and frame flags, 8 bytes.
class TdxBorderDescriptor {
 public:
  static constexpr int32_t Size = 8;
  static TdxBorderDescriptor FromByteArray(std::span<const uint8_t> AData, size_t AStart = 0);
  void Write(TdxDocBinaryWriter& AWriter) const;
  std::vector<uint8_t> GetBytes() const;

  void ConvertFromBorderInfo(const TdxBorderInfo& ABorder,
                             const TdxDocumentModelUnitConverter& AUnitConverter);
  void ApplyProperties(TdxBorderInfo& ADestination,
                       const TdxDocumentModelUnitConverter& AUnitConverter) const;

  TdxAlphaColor Color() const { return FColorReference.Color(); }
  uint8_t Width() const { return FWidth; }
  uint8_t Style() const { return FStyle; }
  uint8_t Offset() const { return FOffset; }
  bool Shadow() const { return FShadow; }
  bool Frame() const { return FFrame; }

 private:
  TdxDocColorReference FColorReference;
  bool FFrame = false;
  uint8_t FOffset = 0;
  bool FShadow = false;
  uint8_t FStyle = 0;
  uint8_t FWidth = 0;
};

// Model border width (twips in model units) to eighths of a point: Round(twips / 2.5), held to
// the byte the format stores.
uint8_t DocBorderWidthFromModel(int32_t AModelWidth, const TdxDocumentModelUnitConverter& AUnitConverter);
int32_t DocBorderWidthToModel(int32_t AEighths, const TdxDocumentModelUnitConverter& AUnitConverter);
