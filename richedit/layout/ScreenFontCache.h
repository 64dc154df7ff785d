#pragma once

#include <memory>

#include "richedit/model/formatting/FontInfo.h"

namespace platform {
class Font;
}

// A font of the screen: its metrics measured by the system's text engine at the layout's
// resolution, so that row heights and widths are those the screen measurer gives. A line at single
// spacing is the font's LineHeight, rounded once (ascent, descent and line gap), the part below
// the ascent being the descent. Raised and lowered text is measured at its reduced size
// (SizeInPoints), its base line shifted by its metrics' script shifts.
class TdxScreenFontInfo : public TdxFontInfo {
 public:
  TdxScreenFontInfo(const String& AName, int32_t ADoubleFontSize, bool ABold, bool AItalic,
                    TdxCharacterFormattingScript AScript, double ADpi);
  ~TdxScreenFontInfo() override;
  bool CanDrawCharacter(Char ACharacter) const override;

 private:
  TdxScreenFontInfo(const String& AName, int32_t ADoubleFontSize, bool ABold, bool AItalic,
                    TdxCharacterFormattingScript AScript, double ADpi, std::unique_ptr<platform::Font> AFont);

  std::unique_ptr<platform::Font> FFont;
};

// The fonts of a document laid out for the screen or a printer at ADpi dots per layout unit's
// inch (LayoutUnitDpi): 300 for documents, 1440 for twips.
class TdxScreenFontCache : public TdxFontCache {
 public:
  explicit TdxScreenFontCache(double ADpi);
  double Dpi() const { return FDpi; }

 protected:
  std::unique_ptr<TdxFontInfo> CreateFontInfo(const String& AFontName, int32_t ADoubleFontSize, bool ABold,
                                              bool AItalic, TdxCharacterFormattingScript AScript) override;

 private:
  double FDpi;
};
