#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/AlphaColor.h"
#include "platform/core/String.h"
#include "richedit/model/formatting/CharacterFormatting.h"

// The DOC toggle operand: off, on, as in the style, the opposite of the style.
namespace DocToggle {
constexpr uint8_t Off = 0x00;
constexpr uint8_t On = 0x01;
constexpr uint8_t AsStyle = 0x80;
constexpr uint8_t InvertStyle = 0x81;
}  // namespace DocToggle

// A toggle byte resolved against the value it overlays: any byte but the four gives False.
bool DocResolveToggle(uint8_t AToggle, bool AValue);
// Strike and double strike resolved together against the overlaid strikeout type.
TdxRichEditStrikeoutType DocResolveStrikeout(uint8_t AStrike, uint8_t ADoubleStrike,
                                             TdxRichEditStrikeoutType ACurrent);

// Character formatting as a DOC file states it: toggles stay unresolved until the style chain
// is known.
class TdxDocCharacterFormattingInfo {
 public:
  TdxDocCharacterFormattingInfo() = default;
  // Times New Roman, 12 points, normal script.
  static std::unique_ptr<TdxDocCharacterFormattingInfo> CreateDefault();
  std::unique_ptr<TdxDocCharacterFormattingInfo> Clone() const;
  void CopyFrom(const TdxDocCharacterFormattingInfo& ASource);
  bool Equals(const TdxDocCharacterFormattingInfo& AOther) const;

  bool ContainsInvertedProperties() const;
  // A new model info: AModelInfo with ADocInfo applied.
  static std::unique_ptr<TdxCharacterFormattingInfo> MergeCharacterFormattingInfo(
      const TdxDocCharacterFormattingInfo& ADocInfo, const TdxCharacterFormattingInfo& AModelInfo);

  const String& FontName() const { return FFontName; }
  void SetFontName(const String& AValue) { FFontName = AValue; }
  int32_t DoubleFontSize() const { return FDoubleFontSize; }
  // 0 or less raises the invalid-value error.
  void SetDoubleFontSize(int32_t AValue);
  uint8_t FontBold() const { return FFontBold; }
  void SetFontBold(uint8_t AValue) { FFontBold = AValue; }
  uint8_t FontItalic() const { return FFontItalic; }
  void SetFontItalic(uint8_t AValue) { FFontItalic = AValue; }
  uint8_t Strike() const { return FStrike; }
  void SetStrike(uint8_t AValue) { FStrike = AValue; }
  uint8_t DoubleStrike() const { return FDoubleStrike; }
  void SetDoubleStrike(uint8_t AValue) { FDoubleStrike = AValue; }
  TdxRichEditUnderlineType FontUnderlineType() const { return FFontUnderlineType; }
  void SetFontUnderlineType(TdxRichEditUnderlineType AValue) { FFontUnderlineType = AValue; }
  uint8_t AllCaps() const { return FAllCaps; }
  void SetAllCaps(uint8_t AValue) { FAllCaps = AValue; }
  bool UnderlineWordsOnly() const { return FUnderlineWordsOnly; }
  void SetUnderlineWordsOnly(bool AValue) { FUnderlineWordsOnly = AValue; }
  bool StrikeoutWordsOnly() const { return FStrikeoutWordsOnly; }
  void SetStrikeoutWordsOnly(bool AValue) { FStrikeoutWordsOnly = AValue; }
  TdxCharacterFormattingScript Script() const { return FScript; }
  void SetScript(TdxCharacterFormattingScript AValue) { FScript = AValue; }
  TdxAlphaColor ForeColor() const { return FForeColor; }
  void SetForeColor(TdxAlphaColor AValue) { FForeColor = AValue; }
  TdxAlphaColor BackColor() const { return FBackColor; }
  void SetBackColor(TdxAlphaColor AValue) { FBackColor = AValue; }
  TdxAlphaColor UnderlineColor() const { return FUnderlineColor; }
  void SetUnderlineColor(TdxAlphaColor AValue) { FUnderlineColor = AValue; }
  TdxAlphaColor StrikeoutColor() const { return FStrikeoutColor; }
  void SetStrikeoutColor(TdxAlphaColor AValue) { FStrikeoutColor = AValue; }
  uint8_t Hidden() const { return FHidden; }
  void SetHidden(uint8_t AValue) { FHidden = AValue; }
  int32_t StyleIndex() const { return FStyleIndex; }
  void SetStyleIndex(int32_t AValue) { FStyleIndex = AValue; }

 private:
  String FFontName;
  int32_t FDoubleFontSize = 0;
  uint8_t FFontBold = 0;
  uint8_t FFontItalic = 0;
  uint8_t FStrike = 0;
  uint8_t FDoubleStrike = 0;
  TdxRichEditUnderlineType FFontUnderlineType = TdxRichEditUnderlineType::None;
  uint8_t FAllCaps = 0;
  bool FUnderlineWordsOnly = false;
  bool FStrikeoutWordsOnly = false;
  TdxCharacterFormattingScript FScript = TdxCharacterFormattingScript::Normal;
  TdxAlphaColor FForeColor = 0;
  TdxAlphaColor FBackColor = 0x00FFFFFF;
  TdxAlphaColor FUnderlineColor = 0;
  TdxAlphaColor FStrikeoutColor = 0;
  uint8_t FHidden = 0;
  int32_t FStyleIndex = 10;
};
