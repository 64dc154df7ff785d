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
                                           bool AItalic, double ADpi) {
  platform::EnsureGuiApplication();
  // A size of nothing would measure nothing: the smallest size a document can name is half a point.
  const double points = std::max(1, ADoubleFontSize) / 2.0;
  return std::make_unique<platform::Font>(AName, points, ABold, AItalic, ADpi);
}

}  // namespace detail_screen_font_cache

TdxScreenFontInfo::TdxScreenFontInfo(const String& AName, int32_t ADoubleFontSize, bool ABold, bool AItalic,
                                     TdxCharacterFormattingScript AScript, double ADpi)
    : TdxScreenFontInfo(AName, ADoubleFontSize, ABold, AItalic, AScript,
                        detail_screen_font_cache::CreateFont(AName, ADoubleFontSize, ABold, AItalic, ADpi)) {}

TdxScreenFontInfo::TdxScreenFontInfo(const String& AName, int32_t ADoubleFontSize, bool ABold, bool AItalic,
                                     TdxCharacterFormattingScript AScript,
                                     std::unique_ptr<platform::Font> AFont)
    : TdxFontInfo(AName, ADoubleFontSize, ABold, AItalic, AScript,
                  detail_screen_font_cache::MetricsOf(*AFont)),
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
