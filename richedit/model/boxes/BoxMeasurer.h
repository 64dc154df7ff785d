#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/model/boxes/BoxBase.h"

class TdxCustomDocumentModel;
class TdxCustomPieceTable;
class TdxFontInfo;

// An object with a size of its own in model units (pictures, embedded objects).
class IdxRectangularObject {
 public:
  virtual ~IdxRectangularObject() = default;
  virtual TSize ActualSize() const = 0;
};

// What runs receive when they measure themselves.
class IdxObjectMeasurer {
 public:
  virtual ~IdxObjectMeasurer() = default;
  virtual void MeasureText(TdxBoxInfo& ABoxInfo, const String& AText, TdxFontInfo& AFontInfo) = 0;
  virtual TSize MeasureRectangularObject(const IdxRectangularObject& AObject) = 0;
  virtual void BeginTextMeasure() = 0;
  virtual void EndTextMeasure() = 0;
  virtual bool TryAdjustEndPositionToFit(TdxBoxInfo& ABoxInfo, const String& AText, TdxFontInfo& AFontInfo,
                                         int32_t AMaxWidth) = 0;
};

// The measured form of one text in one font.
class TdxTextViewInfo {
 public:
  explicit TdxTextViewInfo(const TSize& ASize) : FSize(ASize) {}
  virtual ~TdxTextViewInfo() = default;
  const TSize& Size() const { return FSize; }

 private:
  TSize FSize;
};

// Gives the formatter the size of every box before it is placed: texts through a cache of
// measured texts, marks and spaces from their font's metrics, pictures from their model size.
// The platform's measurer supplies the text measurement itself.
class TdxBoxMeasurer : public IdxObjectMeasurer {
 public:
  // A bound on the cache so that a long document cannot grow it without limit; a full cache
  // starts over, which costs only re-measuring. The characters of the texts it keeps are bounded
  // too, so that a few long texts cannot hold the memory that many words would.
  static constexpr size_t MaxCachedTextViewInfos = 65536;
  static constexpr size_t MaxCachedTextCharacters = size_t{1} << 22;
  static constexpr size_t MaxCachedTextLength = 1023;

  explicit TdxBoxMeasurer(TdxCustomDocumentModel* ADocumentModel);
  ~TdxBoxMeasurer() override;
  TdxBoxMeasurer(const TdxBoxMeasurer&) = delete;
  TdxBoxMeasurer& operator=(const TdxBoxMeasurer&) = delete;

  TdxCustomDocumentModel* DocumentModel() const { return FDocumentModel; }
  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  void SetPieceTable(TdxCustomPieceTable* AValue) { FPieceTable = AValue; }

  // The cached measurement of the text in the font, made on a miss.
  TSize MeasureText(const String& AText, TdxFontInfo& AFontInfo);
  // The kept measurement of the text in the font; none when it was never measured or the cache
  // started over since. It lives until the cache starts over.
  TdxTextViewInfo* FindTextViewInfo(const String& AText, const TdxFontInfo& AFontInfo);
  // Whether the text in the font is measured and kept, or waits for its measurement made ahead
  // (see AddPendingText), without making its kept measurement.
  bool IsTextKnown(std::u16string_view AText, const TdxFontInfo& AFontInfo) const {
    return FindSlot(AText, &AFontInfo, TextHash(AText, &AFontInfo)) != nullptr;
  }
  // The run at the box's start measures the box.
  void MeasureText(TdxBoxInfo& ABoxInfo);
  void MeasureColumnBreakMark(TdxBoxInfo& ABoxInfo);
  void MeasurePageBreakMark(TdxBoxInfo& ABoxInfo);
  void MeasureLineBreakMark(TdxBoxInfo& ABoxInfo);
  void MeasureParagraphMark(TdxBoxInfo& ABoxInfo);
  void MeasureSectionMark(TdxBoxInfo& ABoxInfo);
  void MeasureSingleSpace(TdxBoxInfo& ABoxInfo);
  void MeasureSpaces(TdxBoxInfo& ABoxInfo);
  void MeasureTab(TdxBoxInfo& ABoxInfo);
  // "-" in the font of the character before the hyphen; measured for this call only.
  TSize MeasureHyphen(const TdxFormatterPosition& APrevCharacterPos, TdxBoxInfo& AHyphenBoxInfo);
  // Sizes in the old layout unit are stale.
  void OnLayoutUnitChanged() { ClearTextViewInfoCache(); }
  // Forgets every measurement and gives the cache's memory back.
  void ClearTextViewInfoCache();
  // For tests: a lower bound on the texts kept (at most MaxCachedTextViewInfos), so that a small
  // document fills the cache and starts it over.
  void SetTextViewInfoBound(size_t AValue) {
    FTextViewInfoBound = std::clamp<size_t>(AValue, 1, MaxCachedTextViewInfos);
  }
  // The texts measured and kept, not those that wait for a measurement made ahead.
  int32_t TextViewInfoCount() const { return static_cast<int32_t>(FTextCount - FPendingCount); }

  virtual TdxFontInfo& GetFontInfo(const TdxFormatterPosition& APos);
  // The bounds of each character of a text, from the platform.
  virtual std::vector<TRect> MeasureCharactersBounds(const String& AText, TdxFontInfo& AFontInfo) = 0;
  bool TryAdjustEndPositionToFit(TdxBoxInfo& ABoxInfo, const String& AText, TdxFontInfo& AFontInfo,
                                 int32_t AMaxWidth) override;
  virtual bool TryAdjustEndPositionToFit(TdxBoxInfo& ABoxInfo, int32_t AMaxWidth);

  // IdxObjectMeasurer
  void MeasureText(TdxBoxInfo& ABoxInfo, const String& AText, TdxFontInfo& AFontInfo) override;
  TSize MeasureRectangularObject(const IdxRectangularObject& AObject) override;
  void BeginTextMeasure() override {}
  void EndTextMeasure() override {}

 protected:
  virtual std::unique_ptr<TdxTextViewInfo> CreateTextViewInfo(const String& AText,
                                                              TdxFontInfo& AFontInfo) = 0;
  // The size of a text the cache misses; a measurer that needs no measurement object for it
  // says so here and saves making one for every word.
  virtual TSize MeasureTextSize(const String& AText, TdxFontInfo& AFontInfo) {
    return CreateTextViewInfo(AText, AFontInfo)->Size();
  }
  // The kept measurement of a cached size, made when it is first asked for.
  virtual std::unique_ptr<TdxTextViewInfo> CreateKeptTextViewInfo(const TSize& ASize) const {
    return std::make_unique<TdxTextViewInfo>(ASize);
  }
  // The hash a cached text is found by; the same text and font always hash alike, and never to 0.
  static uint32_t TextHash(std::u16string_view AText, const TdxFontInfo* AFont);
  // A text that is being measured ahead of the layout: the cache keeps it under ATag (not 0), and
  // the first request for it takes its size from MeasurePendingText. False, with nothing kept,
  // where the text is known already. A start over of the cache forgets it as any other text.
  bool AddPendingText(std::u16string_view AText, const TdxFontInfo& AFontInfo, uint32_t ATag) {
    return AddPendingText(AText, AFontInfo, ATag, TextHash(AText, &AFontInfo));
  }
  // The same with the text's hash (TextHash) worked out before; ASlot, when given, receives where
  // the text is kept, valid while TextSlotsEpoch stays as it is after the call.
  bool AddPendingText(std::u16string_view AText, const TdxFontInfo& AFontInfo, uint32_t ATag, uint32_t AHash,
                      uint32_t* ASlot = nullptr);
  // Changes whenever the kept texts move to other slots (the table grows or starts over).
  uint64_t TextSlotsEpoch() const { return FTextSlotsEpoch; }
  // Gives the text that waits in the slot (from AddPendingText, the epoch unchanged since) its
  // size, as the first request for it would, without looking the text up: the caller knows the
  // text waits there and has not been asked for.
  void ResolvePendingText(uint32_t ASlot, const TSize& ASize);
  // Starts loading the slot where a text of the hash is looked for: a look-up soon after finds it
  // in the processor's cache rather than waiting for memory.
  void PrefetchText(uint32_t AHash) const {
    if (!FTextSlots.empty()) __builtin_prefetch(&FTextSlots[AHash & (FTextSlots.size() - 1)]);
  }
  // The same for a slot AddPendingText gave, to be written.
  void PrefetchTextSlot(uint32_t ASlot) const {
    if (ASlot < FTextSlots.size()) __builtin_prefetch(&FTextSlots[ASlot], 1);
  }
  // The size of a text kept under ATag by AddPendingText; by default measured as a miss is.
  virtual TSize MeasurePendingText(const String& AText, TdxFontInfo& AFontInfo, uint32_t ATag) {
    (void)ATag;
    return MeasureTextSize(AText, AFontInfo);
  }

 private:
  // One measured text: its hash, font and size, its characters in FTextCharacters. The table is
  // open addressing over a power of two of slots, at most half of them used, probed linearly; a
  // hash of 0 marks a free slot.
  struct TTextSlot {
    const TdxFontInfo* Font = nullptr;
    TSize Size;
    uint32_t Hash = 0;
    uint32_t TextStart : 22 = 0;   // below MaxCachedTextCharacters
    uint32_t TextLength : 10 = 0;  // at most MaxCachedTextLength
    uint32_t Kept = 0;             // 1 + the index of its kept measurement in FKeptTextViewInfos; 0: none yet
    uint32_t Pending = 0;          // the tag of a text measured ahead, until it is asked for; else 0
  };
  static_assert(MaxCachedTextCharacters <= (size_t{1} << 22) && MaxCachedTextLength < (size_t{1} << 10));
  static constexpr size_t MinTextSlots = 64;

  TdxFontInfo& BoxFont(const TdxBoxInfo& ABoxInfo) const { return ABoxInfo.GetFontInfo(FPieceTable); }
  std::u16string_view SlotText(const TTextSlot& ASlot) const {
    return std::u16string_view(FTextCharacters.data() + ASlot.TextStart, ASlot.TextLength);
  }
  // The slot of the text, or the free slot where it goes (Hash 0); none while the table is empty.
  const TTextSlot* ProbeSlot(std::u16string_view AText, const TdxFontInfo* AFont, uint32_t AHash) const;
  const TTextSlot* FindSlot(std::u16string_view AText, const TdxFontInfo* AFont, uint32_t AHash) const {
    const TTextSlot* slot = ProbeSlot(AText, AFont, AHash);
    return slot != nullptr && slot->Hash != 0 ? slot : nullptr;
  }
  // Keeps the size of a text that is not in the table, or its tag while it waits (APending); AFree
  // is the free slot a probe found while the table is as it was then, else null. False where the
  // text is too long to keep.
  bool InsertText(std::u16string_view AText, const TdxFontInfo* AFont, uint32_t AHash, const TSize& ASize,
                  uint32_t APending, TTextSlot* AFree, uint32_t* ASlot = nullptr);
  void GrowTextSlots(size_t ACount);
  // The cache starts over, keeping its slots' memory for the words to come.
  void RestartTextViewInfoCache();

  TdxCustomDocumentModel* FDocumentModel;  // not owned
  TdxCustomPieceTable* FPieceTable;        // not owned
  std::vector<TTextSlot> FTextSlots;
  std::vector<char16_t> FTextCharacters;
  size_t FTextCount = 0;
  size_t FPendingCount = 0;
  size_t FTextViewInfoBound = MaxCachedTextViewInfos;
  // Changes with every insert, growth and restart: a free slot found before is still the one.
  uint64_t FTextTableVersion = 0;
  uint64_t FTextSlotsEpoch = 0;
  std::vector<std::unique_ptr<TdxTextViewInfo>> FKeptTextViewInfos;
};

// Points a shared measurer at another piece table for a scope and restores it on every way out.
class TdxMeasurerPieceTableScope {
 public:
  TdxMeasurerPieceTableScope(TdxBoxMeasurer* AMeasurer, TdxCustomPieceTable* APieceTable)
      : FMeasurer(AMeasurer), FSaved(AMeasurer ? AMeasurer->PieceTable() : nullptr) {
    if (FMeasurer) FMeasurer->SetPieceTable(APieceTable);
  }
  ~TdxMeasurerPieceTableScope() {
    if (FMeasurer) FMeasurer->SetPieceTable(FSaved);
  }
  TdxMeasurerPieceTableScope(const TdxMeasurerPieceTableScope&) = delete;
  TdxMeasurerPieceTableScope& operator=(const TdxMeasurerPieceTableScope&) = delete;

 private:
  TdxBoxMeasurer* FMeasurer;
  TdxCustomPieceTable* FSaved;
};

// Whoever hands out the current measurer (the document layout).
class IdxBoxMeasurerProvider {
 public:
  virtual ~IdxBoxMeasurerProvider() = default;
  virtual TdxBoxMeasurer* GetMeasurer() = 0;
};

// Hands out one measurer, which it does not own.
class TdxSingleBoxMeasurerProvider : public IdxBoxMeasurerProvider {
 public:
  explicit TdxSingleBoxMeasurerProvider(TdxBoxMeasurer* AMeasurer) : FMeasurer(AMeasurer) {}
  TdxBoxMeasurer* GetMeasurer() override { return FMeasurer; }

 private:
  TdxBoxMeasurer* FMeasurer;  // not owned
};
