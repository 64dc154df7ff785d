/*
 * Puts icons in front of numeric cells according to thresholds and holds the icon pictures and
 * named presets this needs. A single shared icon set cuts the picture strip into icons and lists
 * the presets; rules point into that list and their stops hold plain icon indexes. Setters run
 * between BeginUpdate and EndUpdate, and changing a stop's icon drops the rule's link to its
 * preset, so code that applies a preset restores the link last. For painting, IsMatch admits a
 * cell, then ApplyToCellStyle compares its value with the stops from the highest down and writes
 * the icon index into the style. Saving and loading use one fixed field order, and the loader
 * works out the number of stops from the length of the record.
 */
#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/TryFinally.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Picture.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingStyleViewInfo.h"

namespace {

// Shared by the loaders in this file for field values outside their enum and for a wrong number or
// length of stop records.
[[noreturn]] void RaiseIconSetCorrupted() {
  throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorDocumentIsCorrupted));
}

[[noreturn]] void RaiseIndexOutOfRange(int32_t AIndex) {
  throw platform::ArgumentOutOfRangeException(u"List index out of bounds (" + platform::IntToStr(AIndex) +
                                              u")");
}

// A gap of 5 pixels between icons, in the canvas's pixels.
int32_t ScaledToCanvas(platform::Canvas& ACanvas, int32_t AValue) {
  // Takes any length measured at 96 DPI, icon sizes as well as gaps, to the canvas's vertical
  // resolution: 16 becomes 24 at 144 DPI. A canvas that reports no resolution gets the length
  // unchanged.
  const float dpi = ACanvas.DpiY();
  return dpi > 0 ? dxSpreadSheetScaleMulDiv(AValue, static_cast<int64_t>(dpi + 0.5f), 96) : AValue;
}

}  // namespace

// --- image list --------------------------------------------------------------------------------

uint32_t TdxSpreadSheetConditionalFormattingImageList::Pixel(int32_t AIndex, int32_t AX, int32_t AY) const {
  if (AIndex < 0 || AIndex >= Count()) RaiseIndexOutOfRange(AIndex);
  // FWidth and FHeight bound every picture because Add refuses other sizes, so the row-by-row
  // offset below stays inside the vector. When both coordinates are wrong, the message names AX.
  if (AX < 0 || AY < 0 || AX >= FWidth || AY >= FHeight)
    RaiseIndexOutOfRange(AX < 0 || AX >= FWidth ? AX : AY);
  return FImages[static_cast<size_t>(AIndex)]
      .Pixels[static_cast<size_t>(AY) * static_cast<size_t>(FWidth) + static_cast<size_t>(AX)];
}

void TdxSpreadSheetConditionalFormattingImageList::Add(std::vector<uint32_t> APixels) {
  // The count must match exactly, 256 pixels for a 16 x 16 list, because Pixel computes offsets
  // from the list's size and not from the picture's.
  if (APixels.size() != static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight))
    throw platform::ArgumentException(u"The picture does not have the list's size");
  platform::Bitmap bitmap;
  bitmap.Width = FWidth;
  bitmap.Height = FHeight;
  // Copied and not moved: the braces below are evaluated left to right, so APixels has already
  // been moved into the TImage when EncodeBitmap reads the bitmap.
  bitmap.Pixels = APixels;
  FImages.push_back(TImage{std::move(APixels), platform::EncodeBitmap(bitmap, platform::PictureKind::Png)});
}

void TdxSpreadSheetConditionalFormattingImageList::AddStrip(const uint8_t* APngData, size_t ASize) {
  const platform::Bitmap strip = platform::DecodeBitmap(APngData, ASize);
  // Checked before the first Add, so a strip of the wrong size leaves the list as it was. A strip
  // of 832 x 16 in a 16 x 16 list gives 832 / 16 = 52 pictures.
  if (strip.Height != FHeight || strip.Width % FWidth != 0)
    throw platform::ArgumentException(u"The strip does not hold whole pictures of the list's size");
  // Picture i starts at column i * FWidth, so a picture's place in the strip becomes its index in
  // an empty list. The icon numbers of the presets depend on this.
  for (int32_t left = 0; left < strip.Width; left += FWidth) {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight));
    for (int32_t y = 0; y < FHeight; ++y)
      for (int32_t x = 0; x < FWidth; ++x) pixels.push_back(strip.Pixel(left + x, y));
    Add(std::move(pixels));
  }
}

void TdxSpreadSheetConditionalFormattingImageList::Draw(platform::Canvas& ACanvas, const TRect& ABounds,
                                                        int32_t AIndex) const {
  // Unlike Pixel, a bad index is skipped silently: stops without an icon carry -1, and DrawPreview
  // passes that straight through.
  if (AIndex < 0 || AIndex >= Count() || ABounds.IsEmpty()) return;
  const std::vector<uint8_t>& png = FImages[static_cast<size_t>(AIndex)].Png;
  ACanvas.DrawImage(png.data(), png.size(), ABounds);
}

// --- presets -----------------------------------------------------------------------------------

String TdxSpreadSheetConditionalFormattingIconSetPreset::Description() const {
  return FDescription != nullptr ? platform::GetResourceString(*FDescription) : String();
}

int32_t TdxSpreadSheetConditionalFormattingIconSetPreset::GetIconIndex(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= IconIndexCount()) RaiseIndexOutOfRange(AIndex);
  return FIconIndexes[static_cast<size_t>(AIndex)];
}

int32_t TdxSpreadSheetConditionalFormattingIconSetPreset::IndexOf(int32_t AIconIndex) const {
  // Returns the first position, or -1 when the icon is absent. Callers test the result for >= 0,
  // which also works when the icon looked for is itself -1: in "NoIcons" it is found at position
  // 0.
  auto it = std::find(FIconIndexes.begin(), FIconIndexes.end(), AIconIndex);
  return it == FIconIndexes.end() ? -1 : static_cast<int32_t>(it - FIconIndexes.begin());
}

TdxSpreadSheetConditionalFormattingIconSetPreset* TdxSpreadSheetConditionalFormattingIconSetPresets::Add(
    const String& AName, const platform::ResourceString* ADescription, std::vector<int32_t> AIconIndexes) {
  // Each preset has its own heap allocation, so the pointer returned here stays valid while the
  // list grows. Rules keep such pointers in FPreset without owning them.
  FItems.push_back(std::make_unique<TdxSpreadSheetConditionalFormattingIconSetPreset>(
      AName, ADescription, std::move(AIconIndexes)));
  return FItems.back().get();
}

TdxSpreadSheetConditionalFormattingIconSetPreset* TdxSpreadSheetConditionalFormattingIconSetPresets::Items(
    int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) RaiseIndexOutOfRange(AIndex);
  return FItems[static_cast<size_t>(AIndex)].get();
}

bool TdxSpreadSheetConditionalFormattingIconSetPresets::FindByCount(
    int32_t ACount, TdxSpreadSheetConditionalFormattingIconSetPreset*& APreset) const {
  // Several presets share a count, so list order decides: a count of 3 finds "3Arrows". APreset is
  // left untouched when nothing fits, here and in the two searches below.
  for (const auto& preset : FItems)
    if (preset->IconIndexCount() == ACount) {
      APreset = preset.get();
      return true;
    }
  return false;
}

bool TdxSpreadSheetConditionalFormattingIconSetPresets::FindByIconIndex(
    int32_t AIconIndex, TdxSpreadSheetConditionalFormattingIconSetPreset*& APreset,
    int32_t& AIndexInPreset) const {
  // An icon can belong to several presets and the earliest one wins: icon 9 gives "3Signs" at
  // position 2, although the traffic light presets hold it too.
  for (const auto& preset : FItems)
    if (const int32_t index = preset->IndexOf(AIconIndex); index >= 0) {
      APreset = preset.get();
      AIndexInPreset = index;
      return true;
    }
  return false;
}

bool TdxSpreadSheetConditionalFormattingIconSetPresets::FindByName(
    const String& AName, TdxSpreadSheetConditionalFormattingIconSetPreset*& APreset) const {
  // Rules also look up names that come from saved documents here, so a miss is an ordinary result
  // and not an error.
  for (const auto& preset : FItems)
    if (preset->Name() == AName) {
      APreset = preset.get();
      return true;
    }
  return false;
}

// --- the shared icon set -----------------------------------------------------------------------

TdxSpreadSheetConditionalFormattingIconSet::TdxSpreadSheetConditionalFormattingIconSet()
    : FIcons(TdxSpreadSheetConditionalFormattingStyleViewInfo::IconSize,
             TdxSpreadSheetConditionalFormattingStyleViewInfo::IconSize) {
  RegisterSpreadSheetCoreTexts();
  LoadIcons();
  PopulatePresets();
}

void TdxSpreadSheetConditionalFormattingIconSet::LoadIcons() {
  FIcons.AddStrip(dxSpreadSheetConditionalFormattingIconStripData(),
                  dxSpreadSheetConditionalFormattingIconStripSize());
}

void TdxSpreadSheetConditionalFormattingIconSet::PopulatePresets() {
  // List order matters: the first entry is what a new rule starts with, and the searches return
  // the earliest match. The names are written into saved documents, so a renamed preset would no
  // longer be found on loading and the set would become custom. The numbers are positions in the
  // icon strip, the lowest stop's icon first.
  FPresets.Add(u"3Arrows", &sdxConditionalFormattingIconSetPreset3Arrows, {2, 1, 0});
  FPresets.Add(u"3ArrowsGray", &sdxConditionalFormattingIconSetPreset3ArrowsGray, {5, 4, 3});
  FPresets.Add(u"3Flags", &sdxConditionalFormattingIconSetPreset3Flags, {8, 7, 6});
  FPresets.Add(u"3Signs", &sdxConditionalFormattingIconSetPreset3Signs, {17, 16, 9});
  FPresets.Add(u"3Symbols", &sdxConditionalFormattingIconSetPreset3Symbols, {20, 19, 18});
  FPresets.Add(u"3Symbols2", &sdxConditionalFormattingIconSetPreset3Symbols2, {23, 22, 21});
  FPresets.Add(u"3TrafficLights1", &sdxConditionalFormattingIconSetPreset3TrafficLights1, {11, 10, 9});
  FPresets.Add(u"3TrafficLights2", &sdxConditionalFormattingIconSetPreset3TrafficLights2, {15, 14, 13});
  FPresets.Add(u"3Triangles", &sdxConditionalFormattingIconSetPreset3Triangles, {46, 45, 44});
  FPresets.Add(u"4Arrows", &sdxConditionalFormattingIconSetPreset4Arrows, {2, 25, 24, 0});
  FPresets.Add(u"4ArrowsGray", &sdxConditionalFormattingIconSetPreset4ArrowsGray, {5, 27, 26, 3});
  FPresets.Add(u"4Rating", &sdxConditionalFormattingIconSetPreset4Rating, {37, 38, 39, 40});
  FPresets.Add(u"4RedToBlack", &sdxConditionalFormattingIconSetPreset4RedToBlack, {31, 30, 29, 28});
  FPresets.Add(u"4TrafficLights", &sdxConditionalFormattingIconSetPreset4TrafficLights, {12, 11, 10, 9});
  FPresets.Add(u"5Arrows", &sdxConditionalFormattingIconSetPreset5Arrows, {2, 25, 1, 24, 0});
  FPresets.Add(u"5ArrowsGray", &sdxConditionalFormattingIconSetPreset5ArrowsGray, {5, 27, 4, 26, 3});
  FPresets.Add(u"5Boxes", &sdxConditionalFormattingIconSetPreset5Boxes, {51, 50, 49, 48, 47});
  FPresets.Add(u"5Quarters", &sdxConditionalFormattingIconSetPreset5Quarters, {35, 34, 33, 32, 31});
  FPresets.Add(u"5Rating", &sdxConditionalFormattingIconSetPreset5Rating, {36, 37, 38, 39, 40});
  // Kept last because PopulatePresetPreviews skips it: an entry after it would get a preview index
  // one below its preset index. Its single -1 is also the mark by which SetPresetName recognises
  // it.
  FPresets.Add(NoIconsPresetName, nullptr, {-1});
}

// Built once and then kept, so a preset added after the first call gets no preview.
TdxSpreadSheetConditionalFormattingImageList& TdxSpreadSheetConditionalFormattingIconSet::PresetPreviews() {
  if (!FPresetPreviews) PopulatePresetPreviews();
  return *FPresetPreviews;
}

void TdxSpreadSheetConditionalFormattingIconSet::PopulatePresetPreviews() {
  constexpr int32_t kGap = 5;
  int32_t most = 0;
  // All previews share one size, so the preset with the most icons sets the width: 5 icons at a
  // step of 21, less the gap after the last one, make 100 pixels.
  for (int32_t i = 0; i < FPresets.Count(); ++i) most = std::max(most, FPresets.Items(i)->IconIndexCount());
  const int32_t step = FIcons.Width() + kGap;
  auto previews =
      std::make_unique<TdxSpreadSheetConditionalFormattingImageList>(most * step - kGap, FIcons.Height());
  for (int32_t i = 0; i < FPresets.Count(); ++i) {
    const TdxSpreadSheetConditionalFormattingIconSetPreset& preset = *FPresets.Items(i);
    if (preset.IndexOf(-1) >= 0) continue;
    // Starts as zero pixels, which are fully transparent in ARGB, so the gaps and the right end of
    // shorter presets stay empty. Three icons fill only the first 58 of 100 columns.
    std::vector<uint32_t> pixels(
        static_cast<size_t>(previews->Width()) * static_cast<size_t>(previews->Height()), 0);
    for (int32_t k = 0; k < preset.IconIndexCount(); ++k) {
      const int32_t icon = preset.GetIconIndex(k);
      if (icon < 0 || icon >= FIcons.Count()) continue;
      // Icon k begins at column k * step. Pixel (3, 1) of the third icon, k = 2, lands at 1 * 100
      // + 2 * 21 + 3 = 145.
      for (int32_t y = 0; y < FIcons.Height(); ++y)
        for (int32_t x = 0; x < FIcons.Width(); ++x)
          pixels[static_cast<size_t>(y) * static_cast<size_t>(previews->Width()) +
                 static_cast<size_t>(k * step + x)] = FIcons.Pixel(icon, x, y);
    }
    previews->Add(std::move(pixels));
  }
  // Stored only when complete: if an Add above raises, FPresetPreviews stays empty and the next
  // request builds the previews afresh.
  FPresetPreviews = std::move(previews);
}

TdxSpreadSheetConditionalFormattingIconSet& GetSharedConditionalFormattingIconSet() {
  // Made on the first call; the UI thread is its only user, as of every painting object.
  static TdxSpreadSheetConditionalFormattingIconSet iconSet;
  return iconSet;
}

// --- icon-set stop -----------------------------------------------------------------------------

TdxSpreadSheetConditionalFormattingRuleIconSet&
TdxSpreadSheetConditionalFormattingRuleIconSetStop::IconSetRule() const {
  // The unchecked cast holds because CreateStop passes an icon-set rule as the owner. A stop of
  // this type must not be given any other kind of rule.
  return static_cast<TdxSpreadSheetConditionalFormattingRuleIconSet&>(*FOwner);
}

void TdxSpreadSheetConditionalFormattingRuleIconSetStop::AdjustValueType(TValueType& AValueType) const {
  // The type is replaced and not refused, so a caller that asks for a limit value gets a plain
  // value without an error.
  if (AValueType == TValueType::cssvtLimitValue) AValueType = TValueType::cssvtValue;
}

int32_t TdxSpreadSheetConditionalFormattingRuleIconSetStop::DefaultPercent() const {
  const int32_t count = FOwner->StopCount();
  // Spreads the thresholds evenly from 0: four stops get 0, 25, 50 and 75, five get 0, 20, 40, 60
  // and 80. A negative index counts as 0, and a rule without stops gives 0 and avoids the
  // division. The result depends on the current number of stops, so it must be asked for after
  // stops were added or removed.
  return count > 0 ? dxSpreadSheetScaleMulDiv(std::max(Index(), 0), 100, count) : 0;
}

void TdxSpreadSheetConditionalFormattingRuleIconSetStop::SetComparisonOperator(TComparisonOperator AValue) {
  // The preset link survives this change, unlike in SetIconIndex, because a preset describes icons
  // only.
  if (AValue == FComparisonOperator) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        FComparisonOperator = AValue;
        Changed();
      },
      [&] { EndUpdate(); });
}

void TdxSpreadSheetConditionalFormattingRuleIconSetStop::SetIconIndex(int32_t AValue) {
  // Limited before the comparison, so an out-of-range request that ends at the current icon
  // changes nothing and keeps the preset. With 52 icons, 100 becomes 51 and -7 becomes -1.
  AValue = std::clamp(AValue, -1, GetSharedConditionalFormattingIconSet().Icons().Count() - 1);
  if (AValue == FIconIndex) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        FIconIndex = AValue;
        // Runs even when the new icon comes from a preset being applied, which is why ApplyPreset
        // and the loader set FPreset after the icons.
        IconSetRule().ResetPreset();
      },
      [&] { EndUpdate(); });
}

void TdxSpreadSheetConditionalFormattingRuleIconSetStop::DoAssign(
    const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& ASource) {
  TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::DoAssign(ASource);
  // A stop of another scale type gives only what the base class takes over; the comparison and the
  // icon are then left alone.
  if (const auto* source =
          dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleIconSetStop*>(&ASource)) {
    SetComparisonOperator(source->FComparisonOperator);
    SetIconIndex(source->FIconIndex);
  }
}

TdxSpreadSheetConditionalFormattingRuleIconSetStop::TRecord
TdxSpreadSheetConditionalFormattingRuleIconSetStop::ReadRecord(TcxReader& AReader) {
  // Reads type, value, comparison and icon in the order DoSaveToStream writes them. It is static
  // and touches no stop, so the rule can read and count all its records before changing anything.
  TRecord record;
  const int32_t type = AReader.ReadInteger();
  if (type < 0 || type > static_cast<int32_t>(TValueType::cssvtPercentile)) RaiseIconSetCorrupted();
  record.ValueType = static_cast<TValueType>(type);
  record.Value = AReader.ReadVariant();
  const int32_t comparison = AReader.ReadInteger();
  if (comparison < 0 || comparison > static_cast<int32_t>(TComparisonOperator::isscoGreaterThan))
    RaiseIconSetCorrupted();
  record.ComparisonOperator = static_cast<TComparisonOperator>(comparison);
  // Not checked here: SetIconIndex limits it when the record is applied, so an icon number beyond
  // the strip is not treated as corruption.
  record.IconIndex = AReader.ReadInteger();
  return record;
}

void TdxSpreadSheetConditionalFormattingRuleIconSetStop::ApplyRecord(const TRecord& ARecord) {
  SetValueType(ARecord.ValueType);
  SetValue(ARecord.Value);
  SetComparisonOperator(ARecord.ComparisonOperator);
  SetIconIndex(ARecord.IconIndex);
}

void TdxSpreadSheetConditionalFormattingRuleIconSetStop::DoLoadFromStream(TcxReader& AReader) {
  ApplyRecord(ReadRecord(AReader));
}

void TdxSpreadSheetConditionalFormattingRuleIconSetStop::DoSaveToStream(TcxWriter& AWriter) const {
  // The base part must come first, since ReadRecord expects the type and value ahead of the two
  // fields written here.
  TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::DoSaveToStream(AWriter);
  AWriter.WriteInteger(static_cast<int32_t>(FComparisonOperator));
  AWriter.WriteInteger(FIconIndex);
}

void TdxSpreadSheetConditionalFormattingRuleIconSetStop::GetProperties(
    std::vector<String>& AProperties) const {
  TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::GetProperties(AProperties);
  AProperties.emplace_back(u"ComparisonOperator");
  AProperties.emplace_back(u"IconIndex");
}

platform::Variant TdxSpreadSheetConditionalFormattingRuleIconSetStop::GetPropertyValue(
    const String& AName) const {
  if (AName == u"ComparisonOperator") return platform::Variant(static_cast<int32_t>(FComparisonOperator));
  if (AName == u"IconIndex") return platform::Variant(FIconIndex);
  return TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::GetPropertyValue(AName);
}

void TdxSpreadSheetConditionalFormattingRuleIconSetStop::SetPropertyValue(const String& AName,
                                                                          const platform::Variant& AValue) {
  // A number other than 0 selects the strict comparison. Icon numbers are limited while still 64
  // bits wide, because narrowing first could turn a huge number into a valid one: 4294967296 would
  // become 0, but is cut to 1000 here and then to the last icon by SetIconIndex.
  if (AName == u"ComparisonOperator")
    SetComparisonOperator(AValue.ToInt64() != 0 ? TComparisonOperator::isscoGreaterThan
                                                : TComparisonOperator::isscoGreaterThanOrEqual);
  else if (AName == u"IconIndex")
    SetIconIndex(static_cast<int32_t>(std::clamp<int64_t>(AValue.ToInt64(), -2, 1000)));
  else
    TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::SetPropertyValue(AName, AValue);
}

// --- icon-set rule -----------------------------------------------------------------------------

TdxSpreadSheetConditionalFormattingRuleIconSet::TdxSpreadSheetConditionalFormattingRuleIconSet(
    TdxSpreadSheetCustomConditionalFormatting* AOwner)
    : TdxSpreadSheetConditionalFormattingRuleCustomScale(AOwner) {
  TdxSpreadSheetConditionalFormattingIconSetPresets& presets =
      GetSharedConditionalFormattingIconSet().Presets();
  // A new rule has no preset, so this name differs from the empty current one and the preset is
  // applied in full, which also creates the stops. CreateStop can be reached from here because
  // virtual calls in this constructor's body resolve to this class.
  SetPresetName(presets.Items(0)->Name());
}

std::unique_ptr<TdxSpreadSheetConditionalFormattingRuleCustomScaleStop>
TdxSpreadSheetConditionalFormattingRuleIconSet::CreateStop() {
  return std::make_unique<TdxSpreadSheetConditionalFormattingRuleIconSetStop>(this);
}

void TdxSpreadSheetConditionalFormattingRuleIconSet::SetStopCount(int32_t AValue) {
  // Only 3, 4 or 5 stops exist, so 0 gives 3 and 100 gives 5. Comparing the limited number means
  // that asking a three-stop rule for 1 stop keeps its preset.
  AValue = AValue < 4 ? 3 : AValue > 4 ? 5 : 4;
  if (AValue == StopCount()) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        while (StopCount() < AValue) AddStop();
        while (StopCount() > AValue) DeleteLastStop();
        ResetPreset();
      },
      [&] { EndUpdate(); });
}

String TdxSpreadSheetConditionalFormattingRuleIconSet::PresetName() const {
  return FPreset != nullptr ? FPreset->Name() : String();
}

void TdxSpreadSheetConditionalFormattingRuleIconSet::ResetPreset() {
  // Only the link goes; the stops keep their icons and thresholds.
  FPreset = nullptr;
  Changed();
}

void TdxSpreadSheetConditionalFormattingRuleIconSet::ApplyPreset(
    TdxSpreadSheetConditionalFormattingIconSetPreset* APreset) {
  if (APreset == nullptr) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        // The preset needs 3 to 5 icons, so that the limited stop count equals its icon count and
        // GetIconIndex stays in range.
        SetStopCount(APreset->IconIndexCount());
        const int32_t count = StopCount();
        // The preset lists icons from the lowest stop up, and the reversed order reads it from the
        // end: "3Arrows" puts 2, 1, 0 on the stops normally and 0, 1, 2 when reversed.
        for (int32_t i = 0; i < count; ++i)
          Stops(i)->SetIconIndex(APreset->GetIconIndex(FOrder == TOrder::isioNormal ? i : count - 1 - i));
        FPreset = APreset;  // after the icons: setting one makes the set custom
        Changed();
      },
      [&] { EndUpdate(); });
}

void TdxSpreadSheetConditionalFormattingRuleIconSet::SetPresetName(const String& AValue) {
  // A custom set has an empty name, so an empty request leaves it alone. "NoIcons" never equals
  // the current name, because it is not kept as a preset.
  if (AValue == PresetName()) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        ResetPreset();
        TdxSpreadSheetConditionalFormattingIconSetPreset* preset = nullptr;
        // The link is already cleared, so an unknown name leaves a custom set with its stops
        // unchanged. The return leaves only the lambda; EndUpdate still follows.
        if (!GetSharedConditionalFormattingIconSet().Presets().FindByName(AValue, preset)) return;
        // Handled before ApplyPreset because a preset with one icon would still get three stops,
        // and GetIconIndex(1) would raise.
        if (preset->IndexOf(-1) >= 0) {
          // "NoIcons" lends its one icon, none, to every stop; it is no set of its own, so the
          // rule stays custom with the stops it has.
          for (int32_t i = 0; i < StopCount(); ++i) Stops(i)->SetIconIndex(-1);
          FPreset = nullptr;
          return;
        }
        // Taken before ApplyPreset so the two counts can be compared. Going from "3Arrows" to
        // "3Flags" keeps the user's thresholds, while going to "5Arrows" resets them.
        const int32_t count = StopCount();
        ApplyPreset(preset);
        // Thresholds go back to an even split only when the number of stops changed.
        if (StopCount() != count)
          for (int32_t i = 0; i < StopCount(); ++i) {
            Stops(i)->InitializeValue();
            Changed();
          }
      },
      [&] { EndUpdate(); });
}

void TdxSpreadSheetConditionalFormattingRuleIconSet::SetOrder(TOrder AValue) {
  if (AValue == FOrder) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        FOrder = AValue;
        if (FPreset != nullptr) {
          // FPreset goes in as a copy of the pointer, so the preset stays known while SetIconIndex
          // clears the member on the way. FOrder must already hold the new value, since
          // ApplyPreset reads it.
          ApplyPreset(FPreset);
        } else {
          const int32_t count = StopCount();
          // A custom set has no list to read again, so its icons are mirrored in place by swapping
          // ends. Icons 7, 8, 9, 3, 4 become 4, 3, 9, 8, 7; with an odd count the middle one
          // stays. Thresholds and comparisons do not move.
          for (int32_t i = 0; i < count / 2; ++i) {
            const int32_t icon = Stops(i)->IconIndex();
            Stops(i)->SetIconIndex(Stops(count - 1 - i)->IconIndex());
            Stops(count - 1 - i)->SetIconIndex(icon);
          }
        }
        Changed();
      },
      [&] { EndUpdate(); });
}

void TdxSpreadSheetConditionalFormattingRuleIconSet::SetShowValue(bool AValue) {
  if (AValue == FShowValue) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        FShowValue = AValue;
        Changed();
      },
      [&] { EndUpdate(); });
}

void TdxSpreadSheetConditionalFormattingRuleIconSet::CalculateActualValues() {
  for (int32_t i = 0; i < StopCount(); ++i) SetStopActualValue(i, 0);
}

bool TdxSpreadSheetConditionalFormattingRuleIconSet::IsMatch(int32_t, int32_t, TdxSpreadSheetCell* ACell) {
  // ApplyToCellStyle reads the cell without testing it, so it relies on this check having passed
  // for the same cell.
  return IsNumericCell(ACell) && StopCount() > 0;
}

void TdxSpreadSheetConditionalFormattingRuleIconSet::ApplyToCellStyle(TdxSpreadSheetCellDisplayStyle& AStyle,
                                                                      int32_t, int32_t,
                                                                      TdxSpreadSheetCell* ACell) {
  // Must come before StopActualValue, which the loop reads for every threshold.
  EnsureActualValues();
  const double value = ACell->AsFloat();
  // Goes from the top down, so the first stop that matches is the highest one reached. With
  // thresholds 0, 33 and 67, all greater-or-equal, 50 fails 67, passes 33 and gets the icon of
  // stop 1.
  for (int32_t i = StopCount() - 1; i >= 0; --i) {
    const TdxSpreadSheetConditionalFormattingRuleIconSetStop& stop = *Stops(i);
    const double threshold = StopActualValue(i);
    const bool matches = stop.ComparisonOperator() == TdxSpreadSheetConditionalFormattingRuleIconSetStop::
                                                          TComparisonOperator::isscoGreaterThanOrEqual
                             ? value >= threshold
                             : value > threshold;
    // A value below every threshold falls out of the loop with the style untouched, so its text
    // stays visible even when FShowValue is off.
    if (!matches) continue;
    // A matching stop ends the search even when its icon is -1; lower stops do not fill in for it.
    AStyle.IconIndex = stop.IconIndex();
    if (!FShowValue) AStyle.ShowCellValue = false;
    return;
  }
}

void TdxSpreadSheetConditionalFormattingRuleIconSet::DrawPreview(platform::Canvas& ACanvas,
                                                                 const TRect& ARect) {
  TdxSpreadSheetConditionalFormattingImageList& icons = GetSharedConditionalFormattingIconSet().Icons();
  const int32_t gap = ScaledToCanvas(ACanvas, 5);
  const int32_t width = ScaledToCanvas(ACanvas, icons.Width()),
                height = ScaledToCanvas(ACanvas, icons.Height());
  // The last icon has no gap after it. At 96 DPI three icons take 3 * 21 - 5 = 58 pixels, so in a
  // rectangle from 0 to 100 the first starts at 21.
  const int32_t total = StopCount() * (width + gap) - gap;
  // Halves rounded down, left of and above the centre.
  auto floorHalf = [](int64_t AValue) {
    // Plain division rounds towards zero, which would shift the icons when the rectangle is
    // smaller than they are or has negative coordinates: -3 must give -2, not -1. The sum is taken
    // in 64 bits so that large coordinates do not overflow.
    return static_cast<int32_t>(AValue >= 0 ? AValue / 2 : (AValue - 1) / 2);
  };
  int32_t left = floorHalf(static_cast<int64_t>(ARect.Left) + ARect.Right - total);
  const int32_t top = floorHalf(static_cast<int64_t>(ARect.Top) + ARect.Bottom - height);
  for (int32_t i = 0; i < StopCount(); ++i, left += width + gap)
    icons.Draw(ACanvas, TRect{left, top, left + width, top + height}, Stops(i)->IconIndex());
}

String TdxSpreadSheetConditionalFormattingRuleIconSet::GetDetails() const {
  return platform::GetResourceString(sdxConditionalFormattingIconSet);
}

void TdxSpreadSheetConditionalFormattingRuleIconSet::DoAssign(
    const TdxSpreadSheetCustomConditionalFormattingRule& ASource) {
  TdxSpreadSheetConditionalFormattingRuleCustomScale::DoAssign(ASource);
  // For a rule of another type this block is skipped, and only the base class's part is copied.
  if (const auto* source = dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleIconSet*>(&ASource)) {
    // The stops came over one by one; the preset is taken again from the source's name.
    FPreset = nullptr;
    SetPresetName(source->PresetName());
    SetOrder(source->FOrder);
    SetShowValue(source->FShowValue);
  }
}

void TdxSpreadSheetConditionalFormattingRuleIconSet::DoLoadFromStream(TcxReader& AReader,
                                                                      int64_t ARecordEnd) {
  // These reads must follow the order of writes in DoSaveToStream. The order value is checked
  // before any setter runs, so a bad one raises with the rule unchanged.
  const bool showValue = AReader.ReadBoolean();
  const int32_t order = AReader.ReadInteger();
  if (order < 0 || order > static_cast<int32_t>(TOrder::isioReversed)) RaiseIconSetCorrupted();
  const String presetName = AReader.ReadWideString();
  SetShowValue(showValue);
  // Set before the preset name, so the preset's icons are laid out in the saved direction from the
  // start.
  SetOrder(static_cast<TOrder>(order));
  SetPresetName(presetName);
  LoadBaseFromStream(AReader);
  // The record holds no count of its stops: as many as its bytes hold, which gives custom sets of
  // four or five stops back whole.
  std::vector<TdxSpreadSheetConditionalFormattingRuleIconSetStop::TRecord> stops;
  // Reading goes on to a sixth record at most, which is enough for the check below to see that
  // there are too many without reading a long record to its end.
  while (AReader.Stream().Position() < ARecordEnd && stops.size() <= 5)
    stops.push_back(TdxSpreadSheetConditionalFormattingRuleIconSetStop::ReadRecord(AReader));
  // A position past the end means that the last stop ran over the record's limit. The check comes
  // before any stop is applied, so none of the records read here has touched the rule's stops yet.
  if (AReader.Stream().Position() > ARecordEnd || stops.size() < 3 || stops.size() > 5)
    RaiseIconSetCorrupted();
  // Remembered now because SetStopCount and ApplyRecord clear the link as soon as a count or an
  // icon differs.
  const String preset = PresetName();
  SetStopCount(static_cast<int32_t>(stops.size()));
  for (size_t i = 0; i < stops.size(); ++i) Stops(static_cast<int32_t>(i))->ApplyRecord(stops[i]);
  // The stops of a preset-based set carry the preset's own icons: the set stays preset-based.
  if (!preset.empty() && PresetName().empty()) {
    TdxSpreadSheetConditionalFormattingIconSetPreset* found = nullptr;
    if (GetSharedConditionalFormattingIconSet().Presets().FindByName(preset, found) &&
        found->IconIndexCount() == StopCount()) {
      bool same = true;
      // The link returns only if every icon sits where the preset puts it in the current order; a
      // single different icon leaves the set custom. FPreset is set directly, since the icons are
      // already in place.
      for (int32_t i = 0; i < StopCount() && same; ++i)
        same = Stops(i)->IconIndex() ==
               found->GetIconIndex(FOrder == TOrder::isioNormal ? i : StopCount() - 1 - i);
      if (same) {
        FPreset = found;
        Changed();
      }
    }
  }
}

void TdxSpreadSheetConditionalFormattingRuleIconSet::DoSaveToStream(TcxWriter& AWriter) const {
  AWriter.WriteBoolean(FShowValue);
  AWriter.WriteInteger(static_cast<int32_t>(FOrder));
  // A custom set writes an empty name. Its icons are still kept, because they are stored with the
  // stops.
  AWriter.WriteWideString(PresetName());
  SaveBaseToStream(AWriter);
  SaveStopsToStream(AWriter);
}

void TdxSpreadSheetConditionalFormattingRuleIconSet::GetProperties(std::vector<String>& AProperties) const {
  TdxSpreadSheetConditionalFormattingRuleCustomScale::GetProperties(AProperties);
  // These names must match the ones compared in GetPropertyValue and SetPropertyValue; a name
  // missing there goes on to the base class.
  for (const Char* name : {u"Order", u"PresetName", u"ShowValue", u"StopCount"})
    AProperties.emplace_back(name);
}

platform::Variant TdxSpreadSheetConditionalFormattingRuleIconSet::GetPropertyValue(
    const String& AName) const {
  if (AName == u"Order") return platform::Variant(static_cast<int32_t>(FOrder));
  if (AName == u"PresetName") return platform::Variant(PresetName());
  if (AName == u"ShowValue") return platform::Variant(FShowValue);
  if (AName == u"StopCount") return platform::Variant(StopCount());
  return TdxSpreadSheetConditionalFormattingRuleCustomScale::GetPropertyValue(AName);
}

void TdxSpreadSheetConditionalFormattingRuleIconSet::SetPropertyValue(const String& AName,
                                                                      const platform::Variant& AValue) {
  // Accepts the numbers GetPropertyValue gives out, with anything but 0 meaning reversed. The stop
  // count is limited before it is narrowed to 32 bits, and SetStopCount then brings it to 3, 4 or
  // 5.
  if (AName == u"Order")
    SetOrder(AValue.ToInt64() != 0 ? TOrder::isioReversed : TOrder::isioNormal);
  else if (AName == u"PresetName")
    SetPresetName(AValue.ToString());
  else if (AName == u"ShowValue")
    SetShowValue(AValue.ToBoolean());
  else if (AName == u"StopCount")
    SetStopCount(static_cast<int32_t>(std::clamp<int64_t>(AValue.ToInt64(), 0, 100)));
  else
    TdxSpreadSheetConditionalFormattingRuleCustomScale::SetPropertyValue(AName, AValue);
}
