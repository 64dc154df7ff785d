#include "richedit/model/boxes/BoxMeasurer.h"

#include <algorithm>
#include <cstring>

#include "platform/core/FastCast.h"
#include "platform/core/Math.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

TdxBoxMeasurer::TdxBoxMeasurer(TdxCustomDocumentModel* ADocumentModel)
    : FDocumentModel(ADocumentModel), FPieceTable(ADocumentModel->MainPart()) {}

TdxBoxMeasurer::~TdxBoxMeasurer() = default;

uint32_t TdxBoxMeasurer::TextHash(std::u16string_view AText, const TdxFontInfo* AFont) {
  // Eight bytes at a time, each mixed in by a multiply and a shift; the font's address and the
  // length start it, so that a text in two fonts lands apart.
  const auto mix = [](uint64_t AValue) {
    AValue ^= AValue >> 32;
    AValue *= 0xd6e8feb86659fd93ull;
    AValue ^= AValue >> 32;
    return AValue;
  };
  uint64_t hash = (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(AFont)) * 0x9e3779b97f4a7c15ull) ^
                  (AText.size() * 0xff51afd7ed558ccdull);
  const char16_t* data = AText.data();
  size_t left = AText.size();
  for (; left >= 4; left -= 4, data += 4) {
    uint64_t word = 0;
    std::memcpy(&word, data, sizeof(word));
    hash = mix(hash ^ word) * 0x9e3779b97f4a7c15ull;
  }
  if (left > 0) {
    uint64_t word = 0;
    std::memcpy(&word, data, left * sizeof(char16_t));
    hash = mix(hash ^ word) * 0x9e3779b97f4a7c15ull;
  }
  hash = mix(hash);
  const auto folded = static_cast<uint32_t>(hash ^ (hash >> 32));
  return folded != 0 ? folded : 1;
}

const TdxBoxMeasurer::TTextSlot* TdxBoxMeasurer::ProbeSlot(std::u16string_view AText,
                                                           const TdxFontInfo* AFont, uint32_t AHash) const {
  if (FTextSlots.empty()) return nullptr;
  const size_t mask = FTextSlots.size() - 1;
  // At most half of the slots are used: a free one always ends the walk.
  for (size_t index = static_cast<size_t>(AHash) & mask;; index = (index + 1) & mask) {
    const TTextSlot& slot = FTextSlots[index];
    if (slot.Hash == 0) return &slot;
    if (slot.Hash == AHash && slot.Font == AFont && SlotText(slot) == AText) return &slot;
  }
}

void TdxBoxMeasurer::GrowTextSlots(size_t ACount) {
  std::vector<TTextSlot> old(ACount);
  old.swap(FTextSlots);
  const size_t mask = FTextSlots.size() - 1;
  for (const TTextSlot& slot : old) {
    if (slot.Hash == 0) continue;
    size_t index = static_cast<size_t>(slot.Hash) & mask;
    while (FTextSlots[index].Hash != 0) index = (index + 1) & mask;
    FTextSlots[index] = slot;
  }
  ++FTextTableVersion;
  ++FTextSlotsEpoch;
}

void TdxBoxMeasurer::RestartTextViewInfoCache() {
  // The texts that wait for their measurement made ahead stay, unless they are much of what the
  // cache holds: they are measured already, elsewhere, and the layout asks for them next.
  std::vector<TTextSlot> pending;
  std::vector<char16_t> characters;
  if (FPendingCount > 0 && FPendingCount <= FTextViewInfoBound / 4) {
    pending.reserve(FPendingCount);
    for (const TTextSlot& slot : FTextSlots) {
      if (slot.Hash == 0 || slot.Pending == 0) continue;
      TTextSlot kept = slot;
      kept.TextStart = static_cast<uint32_t>(characters.size());
      kept.Kept = 0;
      const std::u16string_view text = SlotText(slot);
      characters.insert(characters.end(), text.begin(), text.end());
      pending.push_back(kept);
    }
    if (characters.size() > MaxCachedTextCharacters / 4) pending.clear();
  }
  std::fill(FTextSlots.begin(), FTextSlots.end(), TTextSlot());
  FKeptTextViewInfos.clear();
  if (pending.empty()) {
    FTextCharacters.clear();
  } else {
    FTextCharacters.assign(characters.begin(), characters.end());
    const size_t mask = FTextSlots.size() - 1;
    for (const TTextSlot& slot : pending) {
      size_t index = static_cast<size_t>(slot.Hash) & mask;
      while (FTextSlots[index].Hash != 0) index = (index + 1) & mask;
      FTextSlots[index] = slot;
    }
  }
  FTextCount = FPendingCount = pending.size();
  ++FTextTableVersion;
  ++FTextSlotsEpoch;
}

void TdxBoxMeasurer::ClearTextViewInfoCache() {
  std::vector<TTextSlot>().swap(FTextSlots);
  std::vector<char16_t>().swap(FTextCharacters);
  std::vector<std::unique_ptr<TdxTextViewInfo>>().swap(FKeptTextViewInfos);
  FTextCount = 0;
  FPendingCount = 0;
  ++FTextTableVersion;
  ++FTextSlotsEpoch;
}

bool TdxBoxMeasurer::InsertText(std::u16string_view AText, const TdxFontInfo* AFont, uint32_t AHash,
                                const TSize& ASize, uint32_t APending, TTextSlot* AFree, uint32_t* ASlot) {
  // A text that long is measured every time it is asked for: its measurement costs far more than
  // a look-up, and it would crowd out the words.
  if (AText.size() > MaxCachedTextLength) return false;
  if (FTextCount >= FTextViewInfoBound || FTextCharacters.size() + AText.size() > MaxCachedTextCharacters) {
    RestartTextViewInfoCache();
    AFree = nullptr;
  }
  if ((FTextCount + 1) * 2 > FTextSlots.size()) {
    GrowTextSlots(std::max(MinTextSlots, FTextSlots.size() * 2));
    AFree = nullptr;
  }
  if (AFree == nullptr) AFree = const_cast<TTextSlot*>(ProbeSlot(AText, AFont, AHash));
  AFree->Hash = AHash;
  AFree->Font = AFont;
  AFree->TextStart = static_cast<uint32_t>(FTextCharacters.size());
  AFree->TextLength = static_cast<uint32_t>(AText.size());
  AFree->Size = ASize;
  AFree->Kept = 0;
  AFree->Pending = APending;
  FTextCharacters.insert(FTextCharacters.end(), AText.begin(), AText.end());
  ++FTextCount;
  if (APending != 0) ++FPendingCount;
  ++FTextTableVersion;
  if (ASlot != nullptr) *ASlot = static_cast<uint32_t>(AFree - FTextSlots.data());
  return true;
}

bool TdxBoxMeasurer::AddPendingText(std::u16string_view AText, const TdxFontInfo& AFontInfo, uint32_t ATag,
                                    uint32_t AHash, uint32_t* ASlot) {
  const TTextSlot* slot = ProbeSlot(AText, &AFontInfo, AHash);
  if (slot != nullptr && slot->Hash != 0) return false;
  return InsertText(AText, &AFontInfo, AHash, TSize{}, ATag == 0 ? 1 : ATag, const_cast<TTextSlot*>(slot),
                    ASlot);
}

void TdxBoxMeasurer::ResolvePendingText(uint32_t ASlot, const TSize& ASize) {
  if (ASlot >= FTextSlots.size()) TdxRichEditExceptions::RaiseInternalError();
  // Only written: the slot is not read, so that the layout does not wait for it from memory; the
  // checked build makes sure the text does wait there.
  TTextSlot& slot = FTextSlots[ASlot];
#ifndef NDEBUG
  if (slot.Hash == 0 || slot.Pending == 0) TdxRichEditExceptions::RaiseInternalError();
#endif
  slot.Size = ASize;
  slot.Pending = 0;
  --FPendingCount;
}

TSize TdxBoxMeasurer::MeasureText(const String& AText, TdxFontInfo& AFontInfo) {
  // A long document's words are mostly new to the cache: the hash and the free slot of the miss's
  // look-up serve its insert, unless the measurement changed the table meanwhile.
  const uint32_t hash = TextHash(AText, &AFontInfo);
  auto* slot = const_cast<TTextSlot*>(ProbeSlot(AText, &AFontInfo, hash));
  uint32_t pending = 0;
  if (slot != nullptr && slot->Hash != 0) {
    if (slot->Pending == 0) return slot->Size;
    pending = slot->Pending;
  }
  const uint64_t version = FTextTableVersion;
  const TSize size =
      pending != 0 ? MeasurePendingText(AText, AFontInfo, pending) : MeasureTextSize(AText, AFontInfo);
  if (version != FTextTableVersion) {
    slot = const_cast<TTextSlot*>(ProbeSlot(AText, &AFontInfo, hash));
    pending = slot != nullptr && slot->Hash != 0 ? slot->Pending : 0;
    // Measured and kept meanwhile, by the measurement itself.
    if (slot != nullptr && slot->Hash != 0 && pending == 0) return size;
  }
  if (pending != 0) {
    slot->Size = size;
    slot->Pending = 0;
    --FPendingCount;
    return size;
  }
  InsertText(AText, &AFontInfo, hash, size, 0, slot);
  return size;
}

TdxTextViewInfo* TdxBoxMeasurer::FindTextViewInfo(const String& AText, const TdxFontInfo& AFontInfo) {
  auto* slot = const_cast<TTextSlot*>(FindSlot(AText, &AFontInfo, TextHash(AText, &AFontInfo)));
  if (slot == nullptr || slot->Pending != 0) return nullptr;
  if (slot->Kept == 0) {
    FKeptTextViewInfos.push_back(CreateKeptTextViewInfo(slot->Size));
    slot->Kept = static_cast<uint32_t>(FKeptTextViewInfos.size());
  }
  return FKeptTextViewInfos[slot->Kept - 1].get();
}

void TdxBoxMeasurer::MeasureText(TdxBoxInfo& ABoxInfo, const String& AText, TdxFontInfo& AFontInfo) {
  ABoxInfo.Size = MeasureText(AText, AFontInfo);
}

void TdxBoxMeasurer::MeasureText(TdxBoxInfo& ABoxInfo) {
  // Text runs measure the characters of the box in the run's font; the other run kinds of the
  // model (paragraph and section marks) are measured by their own mark operations.
  auto* pieceTable = platform::FastCast<TdxSimplePieceTable>(FPieceTable);
  if (!pieceTable) TdxRichEditExceptions::RaiseInternalError();
  TdxRunBase* run = ABoxInfo.GetRun(FPieceTable);
  if (!platform::FastCast<TdxTextRunBase>(run)) TdxRichEditExceptions::RaiseInternalError();
  const String text = pieceTable->GetTextFromSingleRun(ABoxInfo.StartPos, ABoxInfo.EndPos);
  MeasureText(ABoxInfo, text, BoxFont(ABoxInfo));
}

TSize TdxBoxMeasurer::MeasureRectangularObject(const IdxRectangularObject& AObject) {
  const TSize size = AObject.ActualSize();
  std::unique_ptr<TdxDocumentModelUnitToLayoutUnitConverter> converter =
      FDocumentModel->UnitConverter()->CreateConverterToLayoutUnits(FDocumentModel->LayoutUnit());
  return TSize{std::max(1, converter->ToLayoutUnits(size.cx)),
               std::max(1, converter->ToLayoutUnits(size.cy))};
}

void TdxBoxMeasurer::MeasureColumnBreakMark(TdxBoxInfo& ABoxInfo) {
  ABoxInfo.Size = TSize{1, BoxFont(ABoxInfo).LineSpacing()};
}

void TdxBoxMeasurer::MeasurePageBreakMark(TdxBoxInfo& ABoxInfo) {
  ABoxInfo.Size = TSize{1, BoxFont(ABoxInfo).LineSpacing()};
}

void TdxBoxMeasurer::MeasureLineBreakMark(TdxBoxInfo& ABoxInfo) {
  const TdxFontInfo& font = BoxFont(ABoxInfo);
  ABoxInfo.Size = TSize{font.PilcrowSignWidth(), font.LineSpacing()};
}

void TdxBoxMeasurer::MeasureParagraphMark(TdxBoxInfo& ABoxInfo) { MeasureLineBreakMark(ABoxInfo); }

void TdxBoxMeasurer::MeasureSectionMark(TdxBoxInfo& ABoxInfo) { MeasureLineBreakMark(ABoxInfo); }

void TdxBoxMeasurer::MeasureSingleSpace(TdxBoxInfo& ABoxInfo) {
  const TdxFontInfo& font = BoxFont(ABoxInfo);
  ABoxInfo.Size = TSize{font.SpaceWidth(), font.LineSpacing()};
}

void TdxBoxMeasurer::MeasureSpaces(TdxBoxInfo& ABoxInfo) {
  const TdxFontInfo& font = BoxFont(ABoxInfo);
  // A count of spaces times a width can leave 32 bits; a row can never be that wide, so the
  // width stops at the largest coordinate.
  const int64_t count = static_cast<int64_t>(ABoxInfo.EndPos.Offset) - ABoxInfo.StartPos.Offset + 1;
  const int64_t width = count * font.SpaceWidth();
  ABoxInfo.Size = TSize{platform::SaturateToInt32(width), font.LineSpacing()};
}

void TdxBoxMeasurer::MeasureTab(TdxBoxInfo& ABoxInfo) {
  ABoxInfo.Size = TSize{0, BoxFont(ABoxInfo).LineSpacing()};
}

TSize TdxBoxMeasurer::MeasureHyphen(const TdxFormatterPosition& APrevCharacterPos, TdxBoxInfo&) {
  std::unique_ptr<TdxTextViewInfo> info = CreateTextViewInfo(u"-", GetFontInfo(APrevCharacterPos));
  return info->Size();
}

TdxFontInfo& TdxBoxMeasurer::GetFontInfo(const TdxFormatterPosition& APos) {
  return GetRunFontInfo(FPieceTable, FPieceTable->Runs()->GetItem(APos.RunIndex));
}

bool TdxBoxMeasurer::TryAdjustEndPositionToFit(TdxBoxInfo&, const String&, TdxFontInfo&, int32_t) {
  return false;
}

bool TdxBoxMeasurer::TryAdjustEndPositionToFit(TdxBoxInfo&, int32_t) { return false; }
