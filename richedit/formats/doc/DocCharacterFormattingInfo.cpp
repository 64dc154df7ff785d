#include "richedit/formats/doc/DocCharacterFormattingInfo.h"

#include "platform/text/Case.h"
#include "richedit/model/utils/RichEditExceptions.h"

bool DocResolveToggle(uint8_t AToggle, bool AValue) {
  switch (AToggle) {
    case DocToggle::On:
      return true;
    case DocToggle::AsStyle:
      return AValue;
    case DocToggle::InvertStyle:
      return !AValue;
    default:
      return false;
  }
}

TdxRichEditStrikeoutType DocResolveStrikeout(uint8_t AStrike, uint8_t ADoubleStrike,
                                             TdxRichEditStrikeoutType ACurrent) {
  using enum TdxRichEditStrikeoutType;
  if (ADoubleStrike == DocToggle::On) return Double;
  if (AStrike == DocToggle::On) return Single;
  if (AStrike == DocToggle::AsStyle || ADoubleStrike == DocToggle::AsStyle) return ACurrent;
  if (ADoubleStrike == DocToggle::InvertStyle && ACurrent == None) return Double;
  if (AStrike == DocToggle::InvertStyle && ACurrent == None) return Single;
  return None;
}

std::unique_ptr<TdxDocCharacterFormattingInfo> TdxDocCharacterFormattingInfo::CreateDefault() {
  auto result = std::make_unique<TdxDocCharacterFormattingInfo>();
  result->FFontName = u"Times New Roman";
  result->SetDoubleFontSize(24);
  result->FScript = TdxCharacterFormattingScript::Normal;
  return result;
}

std::unique_ptr<TdxDocCharacterFormattingInfo> TdxDocCharacterFormattingInfo::Clone() const {
  auto result = std::make_unique<TdxDocCharacterFormattingInfo>();
  result->CopyFrom(*this);
  return result;
}

void TdxDocCharacterFormattingInfo::CopyFrom(const TdxDocCharacterFormattingInfo& ASource) {
  *this = ASource;
}

void TdxDocCharacterFormattingInfo::SetDoubleFontSize(int32_t AValue) {
  if (AValue <= 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"DoubleFontSize", AValue);
  FDoubleFontSize = AValue;
}

bool TdxDocCharacterFormattingInfo::Equals(const TdxDocCharacterFormattingInfo& AOther) const {
  return platform::text::SameText(FFontName, AOther.FFontName) && FDoubleFontSize == AOther.FDoubleFontSize &&
         FFontBold == AOther.FFontBold && FFontItalic == AOther.FFontItalic && FStrike == AOther.FStrike &&
         FDoubleStrike == AOther.FDoubleStrike && FFontUnderlineType == AOther.FFontUnderlineType &&
         FAllCaps == AOther.FAllCaps && FUnderlineWordsOnly == AOther.FUnderlineWordsOnly &&
         FStrikeoutWordsOnly == AOther.FStrikeoutWordsOnly && FScript == AOther.FScript &&
         FForeColor == AOther.FForeColor && FBackColor == AOther.FBackColor &&
         FUnderlineColor == AOther.FUnderlineColor && FStrikeoutColor == AOther.FStrikeoutColor &&
         FHidden == AOther.FHidden && FStyleIndex == AOther.FStyleIndex;
}

bool TdxDocCharacterFormattingInfo::ContainsInvertedProperties() const {
  for (uint8_t toggle : {FAllCaps, FFontBold, FFontItalic, FHidden, FStrike, FDoubleStrike})
    if (toggle == DocToggle::InvertStyle) return true;
  return false;
}

std::unique_ptr<TdxCharacterFormattingInfo> TdxDocCharacterFormattingInfo::MergeCharacterFormattingInfo(
    const TdxDocCharacterFormattingInfo& ADocInfo, const TdxCharacterFormattingInfo& AModelInfo) {
  auto result = std::make_unique<TdxCharacterFormattingInfo>();
  result->CopyFrom(AModelInfo);
  result->SetAllCaps(DocResolveToggle(ADocInfo.FAllCaps, AModelInfo.AllCaps()));
  result->SetFontBold(DocResolveToggle(ADocInfo.FFontBold, AModelInfo.FontBold()));
  result->SetFontItalic(DocResolveToggle(ADocInfo.FFontItalic, AModelInfo.FontItalic()));
  result->SetFontName(ADocInfo.FFontName);
  result->SetDoubleFontSize(ADocInfo.FDoubleFontSize);
  result->SetFontStrikeoutType(
      DocResolveStrikeout(ADocInfo.FStrike, ADocInfo.FDoubleStrike, AModelInfo.FontStrikeoutType()));
  result->SetFontUnderlineType(ADocInfo.FFontUnderlineType);
  result->SetBackColor(ADocInfo.FBackColor);
  result->SetForeColor(ADocInfo.FForeColor);
  result->SetUnderlineColor(ADocInfo.FUnderlineColor);
  result->SetStrikeoutColor(ADocInfo.FStrikeoutColor);
  result->SetHidden(DocResolveToggle(ADocInfo.FHidden, AModelInfo.Hidden()));
  result->SetScript(ADocInfo.FScript);
  result->SetStrikeoutWordsOnly(ADocInfo.FStrikeoutWordsOnly);
  result->SetUnderlineWordsOnly(ADocInfo.FUnderlineWordsOnly);
  return result;
}
