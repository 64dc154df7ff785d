#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/formatting/CharacterFormatting.h"

class TdxFontCache;
class TdxRunBase;
class TdxTextRunBase;

// The metrics of one font in layout units, measured once when the font enters its cache.
struct TdxFontInfoMetrics {
  int32_t Ascent = 0;
  int32_t Descent = 0;
  int32_t Free = 0;  // room above the ascent that the line keeps for accents
  int32_t LineSpacing = 0;
  int32_t SpaceWidth = 0;
  int32_t PilcrowSignWidth = 0;
  int32_t UnderlinePosition = 0;
  int32_t UnderlineThickness = 0;
  int32_t StrikeoutPosition = 0;  // above the base line; 0: the font gave none
  int32_t StrikeoutThickness = 0;
  // Raised and lowered fonts: how far their base line moves from the line's (down for subscript,
  // up and negative for superscript). Without them the shift is a share of the line spacing.
  bool HasScriptShifts = false;
  int32_t SubscriptShift = 0;
  int32_t SuperscriptShift = 0;
};

// Raised and lowered text is drawn at this share of the size its formatting names, as the word
// processors that make DOCX and RTF files draw it.
constexpr double ScriptFontSizeRatio = 0.58;

// A font as the layout sees it: what it was asked for and how big its parts are. The measuring
// side derives from it to tell which characters the font can draw.
class TdxFontInfo {
 public:
  TdxFontInfo(const String& AName, int32_t ADoubleFontSize, bool ABold, bool AItalic,
              TdxCharacterFormattingScript AScript, const TdxFontInfoMetrics& AMetrics);
  virtual ~TdxFontInfo() = default;
  TdxFontInfo(const TdxFontInfo&) = delete;
  TdxFontInfo& operator=(const TdxFontInfo&) = delete;

  const String& Name() const { return FName; }
  int32_t DoubleFontSize() const { return FDoubleFontSize; }
  bool Bold() const { return FBold; }
  bool Italic() const { return FItalic; }
  TdxCharacterFormattingScript Script() const { return FScript; }
  // The size the font is measured and drawn at: DoubleFontSize's, and for raised and lowered text
  // ScriptFontSizeRatio of it, to the twentieth of a point.
  double SizeInPoints() const { return SizeInPointsOf(FDoubleFontSize, FScript); }
  static double SizeInPointsOf(int32_t ADoubleFontSize, TdxCharacterFormattingScript AScript);
  const TdxFontInfoMetrics& Metrics() const { return FMetrics; }

  int32_t Ascent() const { return FMetrics.Ascent; }
  int32_t Descent() const { return FMetrics.Descent; }
  int32_t Free() const { return FMetrics.Free; }
  int32_t AscentAndFree() const { return FMetrics.Ascent + FMetrics.Free; }
  int32_t LineSpacing() const { return FMetrics.LineSpacing; }
  int32_t SpaceWidth() const { return FMetrics.SpaceWidth; }
  int32_t PilcrowSignWidth() const { return FMetrics.PilcrowSignWidth; }
  int32_t UnderlinePosition() const { return FMetrics.UnderlinePosition; }
  int32_t UnderlineThickness() const { return FMetrics.UnderlineThickness; }
  // A font that gives no strikeout line of its own is struck a third of its ascent above the base
  // line, as thick as its underline.
  int32_t StrikeoutPosition() const {
    return FMetrics.StrikeoutPosition > 0 ? FMetrics.StrikeoutPosition : FMetrics.Ascent / 3;
  }
  int32_t StrikeoutThickness() const {
    return FMetrics.StrikeoutThickness > 0
               ? FMetrics.StrikeoutThickness
               : (FMetrics.UnderlineThickness > 0 ? FMetrics.UnderlineThickness : 1);
  }
  // How far raised and lowered text of this font moves from the base line: the shifts its metrics
  // give (the screen's fonts: superscript's top at the normal font's, subscript's bottom at its
  // bottom), else subscript an eighth of the line down, superscript a third of it up (negative).
  int32_t SubscriptOffset() const {
    return FMetrics.HasScriptShifts ? FMetrics.SubscriptShift : FMetrics.LineSpacing / 8;
  }
  int32_t SuperscriptOffset() const {
    return FMetrics.HasScriptShifts ? FMetrics.SuperscriptShift : -(FMetrics.LineSpacing / 3);
  }

  // Raised and lowered text sits on the line of the same font at normal script, so the line's
  // metrics come from that font.
  int32_t GetBaseAscentAndFree(TdxFontCache& AFonts) const;
  int32_t GetBaseDescent(TdxFontCache& AFonts) const;

  virtual bool CanDrawCharacter(Char ACharacter) const = 0;

 private:
  const TdxFontInfo& GetBaseFont(TdxFontCache& AFonts) const;

  String FName;
  int32_t FDoubleFontSize;
  bool FBold;
  bool FItalic;
  TdxCharacterFormattingScript FScript;
  TdxFontInfoMetrics FMetrics;
};

// Bit values of the style argument of CalcFontIndex.
constexpr uint32_t FontStyleBold = 1;
constexpr uint32_t FontStyleItalic = 2;

// The fonts of one layout unit, by index; an index, once given out, names the same font for
// the life of the cache. The measuring side supplies the fonts through CreateFontInfo. Lookups
// come from the formatting thread and the painting thread at once: by index they take no lock,
// by values (which may create a font) they take the cache's lock.
class TdxFontCache {
 public:
  TdxFontCache() = default;
  virtual ~TdxFontCache() = default;
  TdxFontCache(const TdxFontCache&) = delete;
  TdxFontCache& operator=(const TdxFontCache&) = delete;

  int32_t Count() const;
  // An index outside the cache raises "List index out of bounds (%d)".
  TdxFontInfo& Items(int32_t AIndex) const;
  // The index of the font for these values, creating the font on first use.
  int32_t CalcFontIndex(const String& AFontName, int32_t ADoubleFontSize, uint32_t AFontStyle,
                        TdxCharacterFormattingScript AScript);
  // Whether the font itself can draw the character (so no fallback font is needed).
  virtual bool ShouldUseDefaultFontToDrawInvisibleCharacter(const TdxFontInfo& AFontInfo,
                                                            Char ACharacter) const {
    return AFontInfo.CanDrawCharacter(ACharacter);
  }

  // The font index of a run: the run's own cached index when it has one, otherwise that of its
  // merged character formatting; -1 for a run without character formatting.
  int32_t GetRunFontIndex(TdxRunBase& ARun);
  // The font index of a text run's formatting with another font name.
  int32_t CalculateFontIndexCore(TdxTextRunBase& ARun, const String& AFontName);

 protected:
  virtual std::unique_ptr<TdxFontInfo> CreateFontInfo(const String& AFontName, int32_t ADoubleFontSize,
                                                      bool ABold, bool AItalic,
                                                      TdxCharacterFormattingScript AScript) = 0;

 private:
  struct TKey {
    String Name;
    int32_t DoubleFontSize;
    uint32_t Style;
    TdxCharacterFormattingScript Script;
    bool operator==(const TKey&) const = default;
  };
  struct TKeyHash {
    size_t operator()(const TKey& AKey) const;
  };
  // A run's font by the shared name of its formatting, so that the runs of one long name neither
  // copy nor hash its text; the key keeps the name alive.
  struct TSharedKey {
    TdxSharedFontName Name;
    int32_t DoubleFontSize;
    uint32_t Style;
    TdxCharacterFormattingScript Script;
    bool operator==(const TSharedKey&) const = default;
  };
  struct TSharedKeyHash {
    size_t operator()(const TSharedKey& AKey) const;
  };

  // The fonts, owned and never removed, in blocks that never move: a reader takes an index
  // without the lock, as the count is published only after the font it admits is stored.
  static constexpr size_t BlockSize = 1024;
  static constexpr size_t MaxBlocks = 1024;
  using TBlock = std::array<std::unique_ptr<TdxFontInfo>, BlockSize>;

  mutable std::mutex FLock;  // held by writers: FBlocks' new entries and FIndexes
  std::array<std::unique_ptr<TBlock>, MaxBlocks> FBlocks;
  std::atomic<int32_t> FCount{0};
  std::unordered_map<TKey, int32_t, TKeyHash> FIndexes;
  std::unordered_map<TSharedKey, int32_t, TSharedKeyHash> FSharedIndexes;  // under FLock too
};
