#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Set.h"
#include "richedit/model/formatting/PropertyObjects.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/SectionMargins.h"

enum class TdxSectionPropertiesApplyType : uint8_t {
  WholeDocument = 0,
  CurrentSection = 1,
  SelectedSections = 2,
  ThisPointForward = 3
};
using TdxSectionPropertiesApplyTypes = platform::Set<TdxSectionPropertiesApplyType>;

// One column as the columns dialog edits it; Spacing is the gap after the column.
struct TdxColumnInfoUI {
  int32_t Number = 0;  // 1-based
  std::optional<int32_t> Width;
  std::optional<int32_t> Spacing;
};

using TdxColumnInfoUIList = std::vector<TdxColumnInfoUI>;

// Shares a change of the total among a range of columns, never taking one below its minimum.
// An amount is what the range must give up: positive shrinks it, negative enlarges it.
class TdxColumnsDistributionCalculator {
 public:
  explicit TdxColumnsDistributionCalculator(TdxColumnInfoUIList& AColumns) : FColumns(&AColumns) {}
  virtual ~TdxColumnsDistributionCalculator() = default;

  virtual int32_t GetMinValue() const = 0;
  virtual int64_t GetSum(int32_t AFirst, int32_t ALast) const;
  virtual bool CanDistributeEvenly(int32_t AFirst, int32_t ALast, int64_t AAmount) const;
  virtual int64_t SetRangeToMinValue(int32_t AFirst, int32_t ALast, int64_t AAmount);
  virtual void EnsureMinValue(int32_t AIndex);
  virtual void DistributeRemainder(int32_t AFirst, int32_t ALast, int64_t AAmount);
  virtual int64_t DistributeEvenly(int32_t AFirst, int32_t ALast, int64_t AAmount);
  // The part of AAmount that the range could not absorb.
  virtual int64_t Distribute(int32_t AFirst, int32_t ALast, int64_t AAmount);
  virtual int64_t SetAllAndDistribute(int32_t AValue, int64_t AAmount);
  virtual int32_t GetValue(const TdxColumnInfoUI& AColumn) const = 0;
  virtual void SetValue(TdxColumnInfoUI& AColumn, int32_t AValue) const = 0;

 protected:
  TdxColumnInfoUIList& Columns() const { return *FColumns; }
  // Ranges are cut to the columns that exist, so a count above the list never reads past it.
  int32_t ClampLast(int32_t ALast) const;

 private:
  TdxColumnInfoUIList* FColumns;  // not owned
};

class TdxColumnsDistributionWidthPriorityCalculator : public TdxColumnsDistributionCalculator {
 public:
  using TdxColumnsDistributionCalculator::TdxColumnsDistributionCalculator;
  int32_t GetMinValue() const override { return 720; }
  int32_t GetValue(const TdxColumnInfoUI& AColumn) const override { return AColumn.Width.value_or(0); }
  void SetValue(TdxColumnInfoUI& AColumn, int32_t AValue) const override { AColumn.Width = AValue; }
};

class TdxColumnsDistributionSpacingPriorityCalculator : public TdxColumnsDistributionCalculator {
 public:
  using TdxColumnsDistributionCalculator::TdxColumnsDistributionCalculator;
  int32_t GetMinValue() const override { return 0; }
  int32_t GetValue(const TdxColumnInfoUI& AColumn) const override { return AColumn.Spacing.value_or(0); }
  void SetValue(TdxColumnInfoUI& AColumn, int32_t AValue) const override { AColumn.Spacing = AValue; }
};

// The columns of a section as the dialog and the column commands edit them; unset values mean
// "different in the selected sections" when read and "keep" when applied.
class TdxColumnsInfoUI {
 public:
  TdxColumnsInfoUI();
  virtual ~TdxColumnsInfoUI() = default;
  TdxColumnsInfoUI(const TdxColumnsInfoUI&) = delete;
  TdxColumnsInfoUI& operator=(const TdxColumnsInfoUI&) = delete;

  TdxSectionPropertiesApplyType ApplyType = TdxSectionPropertiesApplyType::WholeDocument;
  TdxSectionPropertiesApplyTypes AvailableApplyType;
  int32_t PageWidth = 0;
  std::optional<int32_t> ColumnCount;
  std::optional<bool> EqualColumnWidth;
  TdxColumnInfoUIList Columns;

  // Every column is at least 720 wide.
  int32_t MaxColumnCount() const { return PageWidth / 720; }

  bool HasColumnsNull() const;
  bool HasColumnsInfoUINull() const;
  void ChangeColumnCount(int32_t ACount);
  void RecalculateColumnsByWidthAfterIndex(int32_t AIndex);
  void RecalculateColumnsBySpacingAfterIndex(int32_t AIndex);
  void CalculateUniformColumnsByColumnWidth();
  void CalculateUniformColumnsByColumnWidth(int32_t AColumnWidth);
  void CalculateUniformColumnsByColumnSpacing();
  void CalculateUniformColumnsByColumnSpacing(int32_t AColumnSpacing);
  void ChangeColumnsNotEqualByWidthAfterIndex(int32_t AIndex);
  void ChangeColumnsNotEqualBySpacingAfterIndex(int32_t AIndex);
  std::unique_ptr<TdxColumnsInfoUI> Clone() const;
  void CopyFrom(const TdxColumnsInfoUI& AInfo);

  virtual void CalculateUniformColumns();
  virtual void ScaleColumns(int32_t AOldCount);
  virtual void FitColumnsToPageWidth();
  virtual void ResetLastColumnSpacing();
  virtual void ApplyUniformValues(int32_t AWidth, int32_t ASpacing, int32_t AWidthRest, int32_t ASpacingRest);
  virtual int64_t GetRestWidth() const;
};

class TdxColumnsInfoPreset {
 public:
  virtual ~TdxColumnsInfoPreset() = default;
  virtual bool MatchTo(const TdxColumnsInfoUI& AColumnsInfo) const = 0;
  virtual void ApplyTo(TdxColumnsInfoUI& AColumnsInfo) const = 0;
};

class TdxUniformColumnsInfoPreset : public TdxColumnsInfoPreset {
 public:
  virtual int32_t ColumnCount() const = 0;
  bool MatchTo(const TdxColumnsInfoUI& AColumnsInfo) const override;
  void ApplyTo(TdxColumnsInfoUI& AColumnsInfo) const override;
};

class TdxSingleColumnsInfoPreset : public TdxUniformColumnsInfoPreset {
 public:
  int32_t ColumnCount() const override { return 1; }
};

class TdxTwoUniformColumnsInfoPreset : public TdxUniformColumnsInfoPreset {
 public:
  int32_t ColumnCount() const override { return 2; }
};

class TdxThreeUniformColumnsInfoPreset : public TdxUniformColumnsInfoPreset {
 public:
  int32_t ColumnCount() const override { return 3; }
};

// Two columns with a gap of 1800, the first taking a fixed share of the rest.
class TdxTwoNonUniformColumnsInfoPreset : public TdxColumnsInfoPreset {
 public:
  virtual float FirstColumnWidthFactor() const = 0;
  bool MatchTo(const TdxColumnsInfoUI& AColumnsInfo) const override;
  void ApplyTo(TdxColumnsInfoUI& AColumnsInfo) const override;

 private:
  int32_t FirstColumnWidth(int32_t APageWidth) const;
};

class TdxLeftNarrowColumnsInfoPreset : public TdxTwoNonUniformColumnsInfoPreset {
 public:
  float FirstColumnWidthFactor() const override { return 0.292f; }
};

class TdxRightNarrowColumnsInfoPreset : public TdxTwoNonUniformColumnsInfoPreset {
 public:
  float FirstColumnWidthFactor() const override { return 0.708f; }
};

// Page setup as the dialog edits it; unset values as in the columns info.
class TdxPageSetupInfo : public TdxCloneable {
 public:
  TdxPageSetupInfo();
  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxPageSetupInfo>(); }
  void CopyFrom(const TdxCloneable& ASource) override;

  TdxSectionPropertiesApplyType ApplyType = TdxSectionPropertiesApplyType::WholeDocument;
  TdxSectionPropertiesApplyTypes FAvailableApplyTypes;
  std::optional<int32_t> LeftMargin;
  std::optional<int32_t> RightMargin;
  std::optional<int32_t> TopMargin;
  std::optional<int32_t> BottomMargin;
  std::optional<int32_t> PaperWidth;
  std::optional<int32_t> PaperHeight;
  std::optional<TdxRichEditPaperKind> PaperKind;
  std::optional<bool> Landscape;
  std::optional<TdxRichEditSectionStartType> SectionStartType;
  std::optional<bool> DifferentFirstPage;
  std::optional<bool> DifferentOddAndEvenPages;
};
