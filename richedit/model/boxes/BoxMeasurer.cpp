#include "richedit/model/boxes/BoxMeasurer.h"

#include <algorithm>
#include <functional>

#include "platform/core/FastCast.h"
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

size_t TdxBoxMeasurer::TKeyHash::operator()(const TKey& AKey) const {
  return std::hash<String>()(AKey.Text) * 31 + std::hash<const void*>()(AKey.Font);
}

TSize TdxBoxMeasurer::MeasureText(const String& AText, TdxFontInfo& AFontInfo) {
  // A long document's words are mostly new to the cache: the miss finds the place the measurement
  // goes in the same look-up, not in a second one after the measurement.
  if (FTextViewInfos.size() >= MaxCachedTextViewInfos) {
    if (const TdxTextViewInfo* known = FindTextViewInfo(AText, AFontInfo)) return known->Size();
    FTextViewInfos.clear();
  }
  auto [entry, inserted] = FTextViewInfos.try_emplace(TKey{&AFontInfo, AText});
  if (!inserted && entry->second) return entry->second->Size();
  // The entry itself stays where it is when the table grows; only erasing it moves it.
  std::unique_ptr<TdxTextViewInfo>* slot = &entry->second;
  const size_t count = FTextViewInfos.size();
  std::unique_ptr<TdxTextViewInfo> info;
  try {
    info = CreateTextViewInfo(AText, AFontInfo);
  } catch (...) {
    FTextViewInfos.erase(TKey{&AFontInfo, AText});
    throw;
  }
  const TSize size = info->Size();
  // A measurement that measured other texts through the cache may have emptied it.
  if (FTextViewInfos.size() < count)
    slot = &FTextViewInfos.try_emplace(TKey{&AFontInfo, AText}).first->second;
  *slot = std::move(info);
  return size;
}

TdxTextViewInfo* TdxBoxMeasurer::FindTextViewInfo(const String& AText, const TdxFontInfo& AFontInfo) const {
  const auto found = FTextViewInfos.find(TKey{&AFontInfo, AText});
  return found != FTextViewInfos.end() ? found->second.get() : nullptr;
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
  ABoxInfo.Size =
      TSize{static_cast<int32_t>(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX)), font.LineSpacing()};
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
