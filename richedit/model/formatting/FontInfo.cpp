/*
 * Stores the fonts of a layout and finds them by index, by values or by text run. A run's font is
 * sought in the run itself, then by its shared name, then by the text of the name, and is created
 * if all of these fail. The writers share one mutex, while readers by index rely on the atomic
 * count, which is raised last.
 */
#include "richedit/model/formatting/FontInfo.h"

#include <cmath>
#include <functional>

#include "platform/core/Exceptions.h"
#include "platform/core/FastCast.h"
#include "platform/core/Format.h"
#include "richedit/model/document/TextRunBase.h"

TdxFontInfo::TdxFontInfo(const String& AName, int32_t ADoubleFontSize, bool ABold, bool AItalic,
                         TdxCharacterFormattingScript AScript, const TdxFontInfoMetrics& AMetrics)
    : FName(AName),
      FDoubleFontSize(ADoubleFontSize),
      FBold(ABold),
      FItalic(AItalic),
      FScript(AScript),
      FMetrics(AMetrics) {}

double TdxFontInfo::SizeInPointsOf(int32_t ADoubleFontSize, TdxCharacterFormattingScript AScript) {
  // Dividing by 2.0 keeps half points: 21 gives 10.5.
  if (AScript == TdxCharacterFormattingScript::Normal) return ADoubleFontSize / 2.0;
  // In twentieths of a point, rounded: 12 points give 6.95.
  return std::round(ADoubleFontSize * 10.0 * ScriptFontSizeRatio) / 20.0;
}

// May create a font and takes the cache's lock, so it must not be called with that lock held. The
// reference stays good because fonts are never removed.
const TdxFontInfo& TdxFontInfo::GetBaseFont(TdxFontCache& AFonts) const {
  if (FScript == TdxCharacterFormattingScript::Normal) return *this;
  const uint32_t style = (FBold ? FontStyleBold : 0) | (FItalic ? FontStyleItalic : 0);
  return AFonts.Items(
      AFonts.CalcFontIndex(FName, FDoubleFontSize, style, TdxCharacterFormattingScript::Normal));
}

int32_t TdxFontInfo::GetBaseAscentAndFree(TdxFontCache& AFonts) const {
  return GetBaseFont(AFonts).AscentAndFree();
}

int32_t TdxFontInfo::GetBaseDescent(TdxFontCache& AFonts) const { return GetBaseFont(AFonts).Descent(); }

size_t TdxFontCache::TKeyHash::operator()(const TKey& AKey) const {
  size_t hash = std::hash<String>()(AKey.Name);
  hash = hash * 31 + static_cast<size_t>(AKey.DoubleFontSize);
  hash = hash * 31 + AKey.Style;
  return hash * 31 + static_cast<size_t>(AKey.Script);
}

size_t TdxFontCache::TSharedKeyHash::operator()(const TSharedKey& AKey) const {
  // Hashes the address, not the text. Equal names held in separate objects still reach one font
  // through CalcFontIndex.
  size_t hash = std::hash<const TdxFontName*>()(AKey.Name.get());
  hash = hash * 31 + static_cast<size_t>(AKey.DoubleFontSize);
  hash = hash * 31 + AKey.Style;
  return hash * 31 + static_cast<size_t>(AKey.Script);
}

int32_t TdxFontCache::Count() const { return FCount.load(std::memory_order_acquire); }

TdxFontInfo& TdxFontCache::Items(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= FCount.load(std::memory_order_acquire))
    throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
  const auto index = static_cast<size_t>(AIndex);
  // Index 2050 is slot 2 of block 2.
  return *(*FBlocks[index / BlockSize])[index % BlockSize];
}

int32_t TdxFontCache::CalcFontIndex(const String& AFontName, int32_t ADoubleFontSize, uint32_t AFontStyle,
                                    TdxCharacterFormattingScript AScript) {
  // Other style bits would give one font several entries.
  const uint32_t style = AFontStyle & (FontStyleBold | FontStyleItalic);
  TKey key{AFontName, ADoubleFontSize, style, AScript};
  // Held while the font is created, so two threads can't create it twice. CreateFontInfo must not
  // call back into CalcFontIndex, as the mutex is not recursive.
  std::lock_guard<std::mutex> lock(FLock);
  auto found = FIndexes.find(key);
  if (found != FIndexes.end()) return found->second;
  // A font that fails to load adds nothing, so the next call tries again.
  std::unique_ptr<TdxFontInfo> font = CreateFontInfo(AFontName, ADoubleFontSize, (style & FontStyleBold) != 0,
                                                     (style & FontStyleItalic) != 0, AScript);
  // Relaxed is enough, since the count changes under this lock alone.
  const int32_t index = FCount.load(std::memory_order_relaxed);
  const auto slot = static_cast<size_t>(index);
  if (slot >= BlockSize * MaxBlocks)
    throw platform::InvalidOperationException(u"The document uses more fonts than the layout can hold");
  std::unique_ptr<TBlock>& block = FBlocks[slot / BlockSize];
  // Slot 1023 still lies in block 0; slot 1024 allocates block 1.
  if (!block) block = std::make_unique<TBlock>();
  (*block)[slot % BlockSize] = std::move(font);
  FIndexes.emplace(std::move(key), index);
  // Comes last: a reader that sees the new count also sees the block and the font.
  FCount.store(index + 1, std::memory_order_release);
  return index;
}

int32_t TdxFontCache::GetRunFontIndex(TdxRunBase& ARun) {
  if (ARun.FontCacheIndex() >= 0) return ARun.FontCacheIndex();
  auto* textRun = platform::FastCast<TdxTextRunBase>(&ARun);
  if (!textRun) return -1;
  // Kept in the run until its formatting changes: layout and painting ask for every box.
  const TdxCharacterFormattingInfo& formatting = textRun->MergedCharacterFormatting();
  const uint32_t style =
      (formatting.FontBold() ? FontStyleBold : 0) | (formatting.FontItalic() ? FontStyleItalic : 0);
  TSharedKey key{formatting.SharedFontName(), formatting.DoubleFontSize(), style, formatting.Script()};
  int32_t index = -1;
  {
    // Released before CalcFontIndex, which locks the same mutex.
    std::lock_guard<std::mutex> lock(FLock);
    const auto found = FSharedIndexes.find(key);
    if (found != FSharedIndexes.end()) index = found->second;
  }
  if (index < 0) {
    index = CalcFontIndex(formatting.FontNameRef(), key.DoubleFontSize, style, key.Script);
    std::lock_guard<std::mutex> lock(FLock);
    // If another thread got here first, emplace keeps its entry, which holds the same index.
    FSharedIndexes.emplace(std::move(key), index);
  }
  ARun.SetFontCacheIndex(index);
  return index;
}

int32_t TdxFontCache::CalculateFontIndexCore(TdxTextRunBase& ARun, const String& AFontName) {
  const TdxCharacterFormattingInfo& formatting = ARun.MergedCharacterFormatting();
  const uint32_t style =
      (formatting.FontBold() ? FontStyleBold : 0) | (formatting.FontItalic() ? FontStyleItalic : 0);
  // The index is not stored in the run, whose own font name may differ.
  return CalcFontIndex(AFontName, formatting.DoubleFontSize(), style, formatting.Script());
}
