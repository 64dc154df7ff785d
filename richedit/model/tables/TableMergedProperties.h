/*
 * Holds table, row and cell formatting while it is merged from several sources. A snapshot type is
 * filled from a properties object, and a merged result pairs such a snapshot with an options set
 * that tells which of its values are in use. Merge hands a source's snapshot and options to the
 * MergeCore of the derived class, which the base reaches through TSelf; Take is the guarded step
 * that copies one value and marks it as used. Since a marked value is not taken again, the order
 * of the Merge calls decides the result.
 */
#pragma once

#include <memory>

#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableFormattingInfos.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"

// Value snapshots of whole table, row and cell formatting. They always own their parts: a
// snapshot is a short-lived value, and copies keep a merge from ever writing an interned info.
class TdxCombinedTablePropertiesInfo : public TdxCloneable {
 public:
  TdxCombinedTablePropertiesInfo() = default;
  explicit TdxCombinedTablePropertiesInfo(const TdxTableProperties& AProperties);
  // Gives an empty object of the same type; the values come over only through CopyFrom.
  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxCombinedTablePropertiesInfo>();
  }
  void CopyFrom(const TdxCloneable& ASource) override;

  TdxWidthUnitInfo TableIndent;
  TdxTableFloatingPositionInfo FloatingPosition;
  TdxWidthUnitInfo PreferredWidth;
  TdxCombinedTableBordersInfo Borders;
  TdxCombinedCellMarginsInfo CellMargins;
  TdxWidthUnitInfo CellSpacing;
  TdxTableGeneralSettingsInfo GeneralSettings;
};

class TdxCombinedTableRowPropertiesInfo : public TdxCloneable {
 public:
  TdxCombinedTableRowPropertiesInfo() = default;
  explicit TdxCombinedTableRowPropertiesInfo(const TdxTableRowProperties& AProperties);
  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxCombinedTableRowPropertiesInfo>();
  }
  void CopyFrom(const TdxCloneable& ASource) override;

  TdxWidthUnitInfo WidthAfter;
  TdxWidthUnitInfo WidthBefore;
  TdxWidthUnitInfo CellSpacing;
  TdxTableRowGeneralSettingsInfo GeneralSettings;
  TdxHeightUnitInfo Height;
};

class TdxCombinedCellPropertiesInfo : public TdxCloneable {
 public:
  TdxCombinedCellPropertiesInfo() = default;
  explicit TdxCombinedCellPropertiesInfo(const TdxTableCellProperties& AProperties);
  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxCombinedCellPropertiesInfo>();
  }
  void CopyFrom(const TdxCloneable& ASource) override;

  TdxWidthUnitInfo PreferredWidth;
  TdxCombinedCellMarginsInfo CellMargins;
  TdxCombinedCellBordersInfo Borders;  // owning
  TdxTableCellGeneralSettingsInfo GeneralSettings;
};

// Effective formatting merged from several sources, highest priority first: a property is taken
// from a source only when the result does not use it yet and the source does.
template <typename TInfo, typename TOptions, typename TProperties, typename TSelf>
class TdxMergedTableFormatting {
 public:
  TdxMergedTableFormatting() = default;
  // Seeds the result from the first source: its values go into the snapshot and its use flags into
  // the options, so later merges can fill only what this source leaves unused.
  explicit TdxMergedTableFormatting(const TProperties& AProperties) : FInfo(AProperties) {
    FOptions.CopyFrom(AProperties.Info());
  }
  // With copying off, a merged result is passed by reference, and its values reach another result
  // through Merge.
  TdxMergedTableFormatting(const TdxMergedTableFormatting&) = delete;
  TdxMergedTableFormatting& operator=(const TdxMergedTableFormatting&) = delete;

  const TInfo& Info() const { return FInfo; }
  TInfo& MutableInfo() { return FInfo; }
  const TOptions& Options() const { return FOptions; }
  TOptions& MutableOptions() { return FOptions; }

  // Builds a full snapshot of the source first, so MergeCore has one form of input whether the
  // source is a properties object or another merged result. TSelf must be the class that derives
  // from this base, or the cast is undefined.
  void Merge(const TProperties& AProperties) {
    const TInfo info(AProperties);
    static_cast<TSelf*>(this)->MergeCore(info, AProperties.Info());
  }
  void Merge(const TSelf& AMerged) { static_cast<TSelf*>(this)->MergeCore(AMerged.FInfo, AMerged.FOptions); }

 protected:
  // Takes one property from the source under the rule above.
  template <typename TCopy>
  void Take(const TOptions& ASourceOptions, int32_t AMask, TCopy&& ACopy) {
    // With the flag already set in the result, the source's value is ignored even if it differs;
    // with the flag unset in both, the result keeps its default and stays open for a later source.
    if (FOptions.GetVal(AMask) || !ASourceOptions.GetVal(AMask)) return;
    // ACopy must copy exactly the value AMask stands for, as the flag set next shuts out later
    // sources for that value.
    ACopy();
    FOptions.SetVal(AMask, true);
  }

  TInfo FInfo;
  TOptions FOptions;
};

class TdxMergedTableProperties
    : public TdxMergedTableFormatting<TdxCombinedTablePropertiesInfo, TdxTablePropertiesOptions,
                                      TdxTableProperties, TdxMergedTableProperties> {
 public:
  using TdxMergedTableFormatting::TdxMergedTableFormatting;
  // Public because the base template calls it on the derived type, where a protected member would
  // be out of its reach.
  void MergeCore(const TdxCombinedTablePropertiesInfo& AInfo, const TdxTablePropertiesOptions& AOptions);
};

class TdxMergedTableRowProperties
    : public TdxMergedTableFormatting<TdxCombinedTableRowPropertiesInfo, TdxTableRowPropertiesOptions,
                                      TdxTableRowProperties, TdxMergedTableRowProperties> {
 public:
  using TdxMergedTableFormatting::TdxMergedTableFormatting;
  void MergeCore(const TdxCombinedTableRowPropertiesInfo& AInfo,
                 const TdxTableRowPropertiesOptions& AOptions);
};

class TdxMergedTableCellProperties
    : public TdxMergedTableFormatting<TdxCombinedCellPropertiesInfo, TdxTableCellPropertiesOptions,
                                      TdxTableCellProperties, TdxMergedTableCellProperties> {
 public:
  using TdxMergedTableFormatting::TdxMergedTableFormatting;
  void MergeCore(const TdxCombinedCellPropertiesInfo& AInfo, const TdxTableCellPropertiesOptions& AOptions);
};
