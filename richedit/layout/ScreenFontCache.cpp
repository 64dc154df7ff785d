#include "richedit/layout/ScreenFontCache.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Font.h"

namespace detail_screen_font_cache {

int32_t ToLayout(double AValue) { return static_cast<int32_t>(std::ceil(AValue)); }

TdxFontInfoMetrics MetricsOf(const platform::Font& AFont) {
  const platform::FontMetrics& metrics = AFont.Metrics();
  TdxFontInfoMetrics result;
  result.Ascent = ToLayout(metrics.Ascent);
  // A line at single spacing is as high as the word processors that make DOCX and RTF files lay
  // it out (the font's own measures leave out the line gap they keep: a page of Liberation Serif
  // held a fortieth more lines than theirs). The line is rounded once, and what it holds below
  // the ascent is its descent.
  const double line = std::max(metrics.LineHeight, metrics.Ascent + metrics.Descent);
  result.Descent = std::max(0, static_cast<int32_t>(std::lround(line)) - result.Ascent);
  result.Free = 0;
  result.LineSpacing = ToLayout(metrics.LineSpacing);
  result.SpaceWidth = ToLayout(AFont.TextWidth(u" "));
  result.PilcrowSignWidth = ToLayout(AFont.TextWidth(u"\u00B6"));
  result.UnderlinePosition = ToLayout(metrics.UnderlinePosition);
  result.UnderlineThickness = std::max(1, ToLayout(metrics.LineWidth));
  result.StrikeoutPosition = ToLayout(metrics.StrikeoutPosition);
  result.StrikeoutThickness = result.UnderlineThickness;
  return result;
}

std::unique_ptr<platform::Font> CreateFont(const String& AName, int32_t ADoubleFontSize, bool ABold,
                                           bool AItalic, TdxCharacterFormattingScript AScript, double ADpi) {
  platform::EnsureGuiApplication();
  // A size of nothing would measure nothing: the smallest size a document can name is half a point.
  const double points = TdxFontInfo::SizeInPointsOf(std::max(1, ADoubleFontSize), AScript);
  return std::make_unique<platform::Font>(AName, points, ABold, AItalic, ADpi);
}

// A raised font's top stands at the top of the normal font of its size, a lowered font's bottom
// at that font's bottom, as LibreOffice sets them.
TdxFontInfoMetrics ScriptMetricsOf(const platform::Font& AFont, const String& AName, int32_t ADoubleFontSize,
                                   bool ABold, bool AItalic, TdxCharacterFormattingScript AScript,
                                   double ADpi) {
  TdxFontInfoMetrics result = MetricsOf(AFont);
  if (AScript == TdxCharacterFormattingScript::Normal) return result;
  const TdxFontInfoMetrics base = MetricsOf(
      *CreateFont(AName, ADoubleFontSize, ABold, AItalic, TdxCharacterFormattingScript::Normal, ADpi));
  result.HasScriptShifts = true;
  result.SuperscriptShift = std::min(0, result.Ascent - base.Ascent);
  result.SubscriptShift = std::max(0, base.Descent - result.Descent);
  return result;
}

}  // namespace detail_screen_font_cache

TdxScreenFontInfo::TdxScreenFontInfo(const String& AName, int32_t ADoubleFontSize, bool ABold, bool AItalic,
                                     TdxCharacterFormattingScript AScript, double ADpi)
    : TdxScreenFontInfo(
          AName, ADoubleFontSize, ABold, AItalic, AScript, ADpi,
          detail_screen_font_cache::CreateFont(AName, ADoubleFontSize, ABold, AItalic, AScript, ADpi)) {}

TdxScreenFontInfo::TdxScreenFontInfo(const String& AName, int32_t ADoubleFontSize, bool ABold, bool AItalic,
                                     TdxCharacterFormattingScript AScript, double ADpi,
                                     std::unique_ptr<platform::Font> AFont)
    : TdxFontInfo(AName, ADoubleFontSize, ABold, AItalic, AScript,
                  detail_screen_font_cache::ScriptMetricsOf(*AFont, AName, std::max(1, ADoubleFontSize),
                                                            ABold, AItalic, AScript, ADpi)),
      FFont(std::move(AFont)) {}

TdxScreenFontInfo::~TdxScreenFontInfo() = default;

bool TdxScreenFontInfo::CanDrawCharacter(Char ACharacter) const {
  return FFont->CanDrawCharacter(ACharacter);
}

TdxScreenFontCache::TdxScreenFontCache(double ADpi) : FDpi(ADpi) {}

std::unique_ptr<TdxFontInfo> TdxScreenFontCache::CreateFontInfo(const String& AFontName,
                                                                int32_t ADoubleFontSize, bool ABold,
                                                                bool AItalic,
                                                                TdxCharacterFormattingScript AScript) {
  return std::make_unique<TdxScreenFontInfo>(AFontName, ADoubleFontSize, ABold, AItalic, AScript, FDpi);
}
