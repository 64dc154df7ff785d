#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Localizer.h"
#include "platform/core/String.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"

namespace platform {
class Canvas;
}

// The program's icon strip of conditional formatting ("DXSPREADSHEET_CONDITIONAL_FORMATTING_ICONSET"):
// a PNG of 52 pictures of 16 x 16 pixels side by side, 832 x 16, painted by our own generator
// (spreadsheet/model/iconstrip) when the library is built.
const uint8_t* dxSpreadSheetConditionalFormattingIconStripData();
size_t dxSpreadSheetConditionalFormattingIconStripSize();

// Pictures of one size, drawn by index: each is kept decoded and as PNG for the canvas.
class TdxSpreadSheetConditionalFormattingImageList {
 public:
  TdxSpreadSheetConditionalFormattingImageList(int32_t AWidth, int32_t AHeight)
      : FWidth(AWidth), FHeight(AHeight) {}

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  int32_t Count() const { return static_cast<int32_t>(FImages.size()); }
  // Pixels of the picture (ARGB); an index outside the list raises the argument-out-of-range error.
  uint32_t Pixel(int32_t AIndex, int32_t AX, int32_t AY) const;
  // A picture of the list's size.
  void Add(std::vector<uint32_t> APixels);
  // Cuts a strip as wide as a whole number of pictures into pictures, left to right.
  void AddStrip(const uint8_t* APngData, size_t ASize);
  // Draws picture AIndex stretched into ABounds; an index outside the list draws nothing.
  void Draw(platform::Canvas& ACanvas, const TRect& ABounds, int32_t AIndex) const;

 private:
  struct TImage {
    std::vector<uint32_t> Pixels;
    std::vector<uint8_t> Png;
  };
  int32_t FWidth;
  int32_t FHeight;
  std::vector<TImage> FImages;
};

// A named bundle of icons, one for each stop, lowest stop first.
class TdxSpreadSheetConditionalFormattingIconSetPreset {
 public:
  TdxSpreadSheetConditionalFormattingIconSetPreset(const String& AName,
                                                   const platform::ResourceString* ADescription,
                                                   std::vector<int32_t> AIconIndexes)
      : FDescription(ADescription), FIconIndexes(std::move(AIconIndexes)), FName(AName) {}

  // The display name (empty for "NoIcons").
  String Description() const;
  int32_t IconIndexCount() const { return static_cast<int32_t>(FIconIndexes.size()); }
  // An index outside 0..IconIndexCount-1 raises the argument-out-of-range error.
  int32_t GetIconIndex(int32_t AIndex) const;
  int32_t IndexOf(int32_t AIconIndex) const;
  const String& Name() const { return FName; }

 private:
  const platform::ResourceString* FDescription;  // none for "NoIcons"
  std::vector<int32_t> FIconIndexes;
  String FName;
};

class TdxSpreadSheetConditionalFormattingIconSetPresets {
 public:
  TdxSpreadSheetConditionalFormattingIconSetPreset* Add(const String& AName,
                                                        const platform::ResourceString* ADescription,
                                                        std::vector<int32_t> AIconIndexes);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxSpreadSheetConditionalFormattingIconSetPreset* Items(int32_t AIndex) const;
  // The first preset in list order with exactly ACount icons.
  bool FindByCount(int32_t ACount, TdxSpreadSheetConditionalFormattingIconSetPreset*& APreset) const;
  // The first preset that holds the icon, with the icon's position in it.
  bool FindByIconIndex(int32_t AIconIndex, TdxSpreadSheetConditionalFormattingIconSetPreset*& APreset,
                       int32_t& AIndexInPreset) const;
  // The preset named exactly AName (case counts).
  bool FindByName(const String& AName, TdxSpreadSheetConditionalFormattingIconSetPreset*& APreset) const;

 private:
  std::vector<std::unique_ptr<TdxSpreadSheetConditionalFormattingIconSetPreset>> FItems;
};

// The icons and presets of the process, made on first use (GetSharedConditionalFormattingIconSet).
class TdxSpreadSheetConditionalFormattingIconSet {
 public:
  static constexpr const Char* NoIconsPresetName = u"NoIcons";

  TdxSpreadSheetConditionalFormattingIconSet();
  TdxSpreadSheetConditionalFormattingIconSet(const TdxSpreadSheetConditionalFormattingIconSet&) = delete;
  TdxSpreadSheetConditionalFormattingIconSet& operator=(const TdxSpreadSheetConditionalFormattingIconSet&) =
      delete;

  TdxSpreadSheetConditionalFormattingImageList& Icons() { return FIcons; }
  TdxSpreadSheetConditionalFormattingIconSetPresets& Presets() { return FPresets; }
  // One picture per preset but "NoIcons" (preview i belongs to preset i), its icons side by side
  // 21 pixels apart: 100 x 16. Built on the first request.
  TdxSpreadSheetConditionalFormattingImageList& PresetPreviews();

 private:
  void LoadIcons();
  void PopulatePresets();
  void PopulatePresetPreviews();

  TdxSpreadSheetConditionalFormattingImageList FIcons;
  TdxSpreadSheetConditionalFormattingIconSetPresets FPresets;
  std::unique_ptr<TdxSpreadSheetConditionalFormattingImageList> FPresetPreviews;
};

TdxSpreadSheetConditionalFormattingIconSet& GetSharedConditionalFormattingIconSet();

enum class TdxSpreadSheetConditionalFormattingRuleIconSetOrder : uint8_t { isioNormal, isioReversed };
enum class TdxSpreadSheetConditionalFormattingRuleIconSetStopComparisonOperator : uint8_t {
  isscoGreaterThanOrEqual,
  isscoGreaterThan
};

class TdxSpreadSheetConditionalFormattingRuleIconSet;

// A threshold of an icon set and the icon of the values from it up to the next threshold.
class TdxSpreadSheetConditionalFormattingRuleIconSetStop
    : public TdxSpreadSheetConditionalFormattingRuleCustomScaleStop {
 public:
  using TComparisonOperator = TdxSpreadSheetConditionalFormattingRuleIconSetStopComparisonOperator;
  using TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::
      TdxSpreadSheetConditionalFormattingRuleCustomScaleStop;

  TComparisonOperator ComparisonOperator() const { return FComparisonOperator; }
  void SetComparisonOperator(TComparisonOperator AValue);
  int32_t IconIndex() const { return FIconIndex; }
  // Limited to -1 (no icon) .. the last icon; a different icon makes the rule a custom set.
  void SetIconIndex(int32_t AValue);

  void GetProperties(std::vector<String>& AProperties) const override;
  platform::Variant GetPropertyValue(const String& AName) const override;
  void SetPropertyValue(const String& AName, const platform::Variant& AValue) override;

  // The stop's record read aside (raises on a bad or short record), and taken over.
  struct TRecord {
    TValueType ValueType = TValueType::cssvtPercent;
    platform::Variant Value;
    TComparisonOperator ComparisonOperator = TComparisonOperator::isscoGreaterThanOrEqual;
    int32_t IconIndex = -1;
  };
  static TRecord ReadRecord(TcxReader& AReader);
  void ApplyRecord(const TRecord& ARecord);

 protected:
  friend class TdxSpreadSheetConditionalFormattingRuleIconSet;
  void DoAssign(const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& ASource) override;
  void DoLoadFromStream(TcxReader& AReader) override;
  void DoSaveToStream(TcxWriter& AWriter) const override;
  TValueType GetDefaultValueType() const override { return TValueType::cssvtPercent; }
  // An icon-set stop has no limit-value type.
  void AdjustValueType(TValueType& AValueType) const override;
  int32_t DefaultPercent() const override;
  TdxSpreadSheetConditionalFormattingRuleIconSet& IconSetRule() const;

 private:
  TComparisonOperator FComparisonOperator = TComparisonOperator::isscoGreaterThanOrEqual;
  int32_t FIconIndex = -1;
};

// An icon in front of every numeric cell, chosen by the highest threshold the value reaches.
// Preset-based ("3Arrows" ...) or custom when its icons were set one by one.
class TdxSpreadSheetConditionalFormattingRuleIconSet
    : public TdxSpreadSheetConditionalFormattingRuleCustomScale {
 public:
  using TOrder = TdxSpreadSheetConditionalFormattingRuleIconSetOrder;
  explicit TdxSpreadSheetConditionalFormattingRuleIconSet(TdxSpreadSheetCustomConditionalFormatting* AOwner);
  std::string_view ClassName() const override { return "TdxSpreadSheetConditionalFormattingRuleIconSet"; }
  TdxSpreadSheetConditionalFormattingRuleClass ClassType() const override {
    return &dxSpreadSheetConditionalFormattingRuleFactory<TdxSpreadSheetConditionalFormattingRuleIconSet>;
  }

  TdxSpreadSheetConditionalFormattingRuleIconSetStop* Stops(int32_t AIndex) const {
    return static_cast<TdxSpreadSheetConditionalFormattingRuleIconSetStop*>(GetStop(AIndex));
  }
  // Below 4 becomes 3, above 4 becomes 5; a different count makes the rule a custom set.
  void SetStopCount(int32_t AValue);
  TOrder Order() const { return FOrder; }
  void SetOrder(TOrder AValue);
  // Empty for a custom set.
  String PresetName() const;
  // A preset's name gives its icons (and, when the count of stops changes, even thresholds);
  // "NoIcons" takes every icon away and leaves the set custom; any other name makes it custom
  // with its stops as they are.
  void SetPresetName(const String& AValue);
  bool ShowValue() const { return FShowValue; }
  void SetShowValue(bool AValue);
  void ApplyPreset(TdxSpreadSheetConditionalFormattingIconSetPreset* APreset);
  void ResetPreset();

  bool IsMatch(int32_t ARow, int32_t AColumn, TdxSpreadSheetCell* ACell) override;
  void ApplyToCellStyle(TdxSpreadSheetCellDisplayStyle& AStyle, int32_t ARow, int32_t AColumn,
                        TdxSpreadSheetCell* ACell) override;
  void DrawPreview(platform::Canvas& ACanvas, const TRect& ARect) override;
  String GetDetails() const override;

  void GetProperties(std::vector<String>& AProperties) const override;
  platform::Variant GetPropertyValue(const String& AName) const override;
  void SetPropertyValue(const String& AName, const platform::Variant& AValue) override;

 protected:
  void CalculateActualValues() override;
  std::unique_ptr<TdxSpreadSheetConditionalFormattingRuleCustomScaleStop> CreateStop() override;
  void DoAssign(const TdxSpreadSheetCustomConditionalFormattingRule& ASource) override;
  // Its own fields first, then the base record, then as many stops as the record holds.
  void DoLoadFromStream(TcxReader& AReader, int64_t ARecordEnd) override;
  void DoSaveToStream(TcxWriter& AWriter) const override;

 private:
  TOrder FOrder = TOrder::isioNormal;
  TdxSpreadSheetConditionalFormattingIconSetPreset* FPreset =
      nullptr;  // the shared set's; none for a custom set
  bool FShowValue = true;
};
