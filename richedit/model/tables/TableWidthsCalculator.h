#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>

#include "richedit/model/tables/TableGrid.h"

class TdxBoxMeasurer;
class TdxDocumentModelUnitToLayoutUnitConverter;
class TdxPieceTable;
class TdxSimpleParagraphBoxCollection;
class TdxTable;
class TdxTableCell;
class TdxTableLayoutInfo;

// Where a cell stands in the grid: its first column and how many it spans.
struct TdxCellPosition {
  int32_t FFirstColumnIndex = 0;
  int32_t FColumnSpan = 0;
  static TdxCellPosition Create(int32_t AFirstColumnIndex, int32_t AColumnSpan) {
    return TdxCellPosition{AFirstColumnIndex, AColumnSpan};
  }
  int64_t EndColumnIndex() const { return static_cast<int64_t>(FFirstColumnIndex) + FColumnSpan - 1; }
  bool operator<(const TdxCellPosition& AOther) const {
    return FFirstColumnIndex != AOther.FFirstColumnIndex ? FFirstColumnIndex < AOther.FFirstColumnIndex
                                                         : FColumnSpan < AOther.FColumnSpan;
  }
};

// The widest minimum and maximum of every cell position of a nested table, and the total width
// the table needs from them.
class TdxColumnWidthInfoDictionary {
 public:
  void Register(int32_t AFirstColumnIndex, int32_t AColumnSpan, const TdxWidthsInfo& ACellWidths);
  // Raises "Argument out of range" for an empty dictionary.
  TdxWidthsContentInfo CalculateTotalContentWidth() const;
  // By end column, then the shorter span first.
  static int32_t CellPositionComparer(const TdxCellPosition& APosition1, const TdxCellPosition& APosition2);

 private:
  bool FContainsCellWithSpan = false;
  std::map<TdxCellPosition, TdxWidthsContentInfo> FInnerDictionary;
};

// How narrow a cell can become and how wide it wants to be, in layout units.
// The content widths of nested tables as one run of grid calculations found them. The grid of
// every table of a nesting chain measures all the tables below it, so calculators that lay out
// the tables of one tree share one cache and measure each nested table once. Valid only while
// the tables and their measured text stay as they are: the layout keeps one for the laying out
// of one top-level table.
class TdxNestedTableWidthsCache {
 public:
  const TdxWidthsContentInfo* Find(const TdxTable* ATable, bool ASimpleView) const {
    const auto it = FWidths.find(Key{ATable, ASimpleView});
    return it == FWidths.end() ? nullptr : &it->second;
  }
  void Add(const TdxTable* ATable, bool ASimpleView, const TdxWidthsContentInfo& AWidths) {
    FWidths[Key{ATable, ASimpleView}] = AWidths;
  }
  void Clear() { FWidths.clear(); }

 private:
  struct Key {
    const TdxTable* Table;
    bool SimpleView;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& AKey) const {
      return std::hash<const TdxTable*>{}(AKey.Table) * 2 + (AKey.SimpleView ? 1 : 0);
    }
  };
  std::unordered_map<Key, TdxWidthsContentInfo, KeyHash> FWidths;
};

class TdxTableWidthsCalculatorBase {
 public:
  TdxTableWidthsCalculatorBase(const TdxDocumentModelUnitToLayoutUnitConverter* AConverter,
                               int32_t APercentBaseWidth)
      : FConverter(AConverter), FPercentBaseWidth(APercentBaseWidth) {}
  virtual ~TdxTableWidthsCalculatorBase() = default;
  TdxTableWidthsCalculatorBase(const TdxTableWidthsCalculatorBase&) = delete;
  TdxTableWidthsCalculatorBase& operator=(const TdxTableWidthsCalculatorBase&) = delete;

  const TdxDocumentModelUnitToLayoutUnitConverter* Converter() const { return FConverter; }
  virtual int32_t GetPercentBaseWidth() const { return FPercentBaseWidth; }

  // Minimum, maximum and horizontal margins of a cell; also fills the cell's layout width pairs.
  // A cell continuing a vertical merge has those of the merge's first cell.
  TdxWidthsInfo CalculateCellWidths(TdxTableCell* ACell, int32_t APercentBaseWidth, bool ASimpleView);
  // The same for a cell whose merge's first cell is known (the cell itself when it continues
  // none, null when the merge starts nowhere).
  TdxWidthsInfo CalculateCellWidths(TdxTableCell* ACell, TdxTableCell* AFirstInMerge,
                                    int32_t APercentBaseWidth, bool ASimpleView);

  virtual int32_t CalculateCellMaxWidth(const TdxWidthsContentInfo& AContent, int32_t AMargins,
                                        int32_t ASpacing, int32_t ABorders) const;
  virtual int32_t CalculateCellMinWidth(const TdxWidthsContentInfo& AContent, int32_t AMargins,
                                        int32_t ASpacing, int32_t ABorders) const;
  virtual void CalculateCellContentWidths(TdxTableCell* ACell, int32_t APercentBaseWidth,
                                          TdxWidthsContentInfo& AContent, bool ASimpleView);
  virtual TdxWidthsContentInfo CalculateParagraphWidths(int32_t AParagraphIndex,
                                                        const TdxPieceTable& APieceTable);
  virtual bool CanUseCachedTableLayoutInfo(const TdxTableLayoutInfo& ATableLayoutInfo) const = 0;
  virtual std::unique_ptr<TdxTableLayoutInfo> CreateTableLayoutInfo(std::unique_ptr<TdxTableGrid>& ATableGrid,
                                                                    int32_t AMaxTableWidth,
                                                                    bool AAllowTablesToExtendIntoMargins,
                                                                    bool ASimpleView,
                                                                    int32_t APercentBaseWidth) = 0;

  // The content widths of measured boxes: the longest word and the longest line.
  static TdxWidthsContentInfo CalculateBoxesWidths(const TdxSimpleParagraphBoxCollection& ABoxes);

  // Nested tables are measured through the cache when one is given (not owned; none by default).
  void SetNestedTableWidthsCache(TdxNestedTableWidthsCache* ACache) { FNestedTableWidthsCache = ACache; }

 protected:
  int32_t ToLayoutUnits(int64_t AModelValue) const;
  // A cell's preferred width in layout units: model units converted, percents of the base; 0
  // for none (a writer may give such a cell one of its own).
  virtual int32_t PreferredWidthInLayoutUnits(const TdxTableCell& ACell, int32_t APercentBaseWidth) const;

 private:
  TdxWidthsContentInfo CalculateNestedTableWidths(TdxTable* ATable, bool ASimpleView);
  TdxWidthsContentInfo MeasureNestedTable(TdxTable* ATable, bool ASimpleView);

  const TdxDocumentModelUnitToLayoutUnitConverter* FConverter;  // not owned
  int32_t FPercentBaseWidth;
  TdxNestedTableWidthsCache* FNestedTableWidthsCache = nullptr;  // not owned
};

// The paragraph boxes of a piece table as the layout keeps them: valid boxes, formatting the
// paragraph first when needed. Without one a paragraph measures (0, 0).
using TdxParagraphBoxesSource =
    std::function<const TdxSimpleParagraphBoxCollection*(int32_t AParagraphIndex, TdxBoxMeasurer* AMeasurer)>;

// Measures real text for the layout; keeps its grids on the tables.
class TdxTableWidthsCalculator : public TdxTableWidthsCalculatorBase {
 public:
  TdxTableWidthsCalculator(TdxPieceTable* APieceTable, TdxBoxMeasurer* AMeasurer, int32_t APercentBaseWidth,
                           TdxParagraphBoxesSource AParagraphBoxes = {});
  TdxWidthsContentInfo CalculateParagraphWidths(int32_t AParagraphIndex,
                                                const TdxPieceTable& APieceTable) override;
  bool CanUseCachedTableLayoutInfo(const TdxTableLayoutInfo&) const override { return true; }
  std::unique_ptr<TdxTableLayoutInfo> CreateTableLayoutInfo(std::unique_ptr<TdxTableGrid>& ATableGrid,
                                                            int32_t AMaxTableWidth,
                                                            bool AAllowTablesToExtendIntoMargins,
                                                            bool ASimpleView,
                                                            int32_t APercentBaseWidth) override;

 private:
  TdxPieceTable* FPieceTable;  // not owned
  TdxBoxMeasurer* FMeasurer;   // not owned
  TdxParagraphBoxesSource FParagraphBoxes;
};

// Never formats text: cells without measured content get their preferred or a fixed width.
// Used by the readers, the RTF writer and table normalisation.
class TdxRtfTableWidthsCalculator : public TdxTableWidthsCalculatorBase {
 public:
  // The percent base is 7200 twips (5 inches) in layout units.
  explicit TdxRtfTableWidthsCalculator(const TdxDocumentModelUnitToLayoutUnitConverter* AConverter);
  TdxRtfTableWidthsCalculator(const TdxDocumentModelUnitToLayoutUnitConverter* AConverter,
                              int32_t APercentBaseWidth)
      : TdxTableWidthsCalculatorBase(AConverter, APercentBaseWidth) {}
  void CalculateCellContentWidths(TdxTableCell* ACell, int32_t APercentBaseWidth,
                                  TdxWidthsContentInfo& AContent, bool ASimpleView) override;
  bool CanUseCachedTableLayoutInfo(const TdxTableLayoutInfo&) const override { return false; }
  std::unique_ptr<TdxTableLayoutInfo> CreateTableLayoutInfo(std::unique_ptr<TdxTableGrid>&, int32_t, bool,
                                                            bool, int32_t) override {
    return nullptr;
  }
};

// For joining tables: margins, borders and spacing add nothing.
class TdxJoinTableWidthsCalculator : public TdxRtfTableWidthsCalculator {
 public:
  using TdxRtfTableWidthsCalculator::TdxRtfTableWidthsCalculator;
  int32_t CalculateCellMaxWidth(const TdxWidthsContentInfo& AContent, int32_t, int32_t,
                                int32_t) const override {
    return AContent.MaxWidth();
  }
  int32_t CalculateCellMinWidth(const TdxWidthsContentInfo& AContent, int32_t, int32_t,
                                int32_t) const override {
    return AContent.MinWidth();
  }
};
