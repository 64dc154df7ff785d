#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Events.h"
#include "platform/core/Geometry.h"
#include "richedit/layout/LayoutControllerTypes.h"
#include "richedit/model/boxes/ReferencedObjectList.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/utils/ReferencedObject.h"

class TdxBoxMeasurer;
class TdxColumn;
class TdxColumnCollection;
class TdxColumnInfoCollection;
class TdxDocumentModelUnitToLayoutUnitConverter;
class TdxPage;
class TdxPageAreaController;
class TdxRow;
class TdxSection;
class TdxTableViewInfo;

// Cuts a rectangle into a section's columns, in layout units.
class TdxColumnsBoundsCalculator {
 public:
  explicit TdxColumnsBoundsCalculator(TdxDocumentModelUnitToLayoutUnitConverter* AUnitConverter)
      : FUnitConverter(AUnitConverter) {}
  virtual ~TdxColumnsBoundsCalculator() = default;

  TdxDocumentModelUnitToLayoutUnitConverter* UnitConverter() const { return FUnitConverter; }
  virtual void PopulateEqualWidthColumnsBoundsCore(TdxRectList& AResult, const TdxRectList& AColumnRects,
                                                   int32_t ASpaceBetweenColumns) const;
  // Never empty: a section whose columns cannot be cut gets one column over the whole rectangle.
  virtual TdxRectList Calculate(const TdxSection& ASection, const TRect& ABounds) const;
  virtual void PopulateColumnsBounds(TdxRectList& ARects, const TRect& ABounds,
                                     const TdxColumnInfoCollection& AColumnInfoCollection) const;
  virtual void PopulateEqualWidthColumnsBounds(TdxRectList& AColumnBounds, const TRect& ABounds,
                                               int32_t AColumnCount, int32_t ASpaceBetweenColumns) const;

 private:
  TdxDocumentModelUnitToLayoutUnitConverter* FUnitConverter;  // not owned
};

// The column source of the rows controller: the page's column controller, or a table cell's,
// which registers with its parent.
class TdxCustomColumnController : public TdxReferencedObject {
 public:
  TdxCustomColumnController() : FChildren(false) {}

  virtual TRect GetCurrentPageBounds(TdxPage* ACurrentPage, TdxColumn* ACurrentColumn) const = 0;
  virtual TRect GetCurrentPageClientBounds(TdxPage* ACurrentPage, TdxColumn* ACurrentColumn) const = 0;
  virtual TdxBoxMeasurer* Measurer() const = 0;
  virtual TdxPageAreaController* PageAreaController() const = 0;
  virtual int32_t PageLastRunIndex() const = 0;
  virtual bool ShouldZeroSpacingBeforeWhenMoveRowToNextColumn() const = 0;
  virtual int32_t TopLevelColumnsCount() const = 0;
  virtual void AddInnerTable(TdxTableViewInfo* ATableViewInfo) = 0;
  virtual TdxCompleteFormattingResult CompleteCurrentColumnFormatting(TdxColumn* AColumn) = 0;
  virtual TdxRefPtr<TdxRow> CreateRow() = 0;
  virtual TdxColumn* GetNextColumn(TdxColumn* AColumn, bool AKeepFloatingObjects) = 0;
  virtual TdxColumn* GetPreviousColumn(TdxColumn* AColumn) const = 0;
  virtual void Reset(TdxSection* ASection);
  virtual void ResetToFirstColumn() = 0;

  void AddChild(TdxCustomColumnController* AChild) { FChildren.Add(AChild); }
  void RemoveChild(TdxCustomColumnController* AChild) { FChildren.Remove(AChild); }
  int32_t ChildCount() const { return FChildren.Count(); }

 private:
  // Table-cell controllers registered here; they are owned by their tables' layout.
  TdxReferencedObjectList<TdxCustomColumnController> FChildren;
};

// Hands the rows controller one new column of the current page area at a time and asks for a new
// area when the area's columns are used up. The views answer the rectangle of a column index.
class TdxColumnController : public TdxCustomColumnController {
 public:
  explicit TdxColumnController(TdxPageAreaController* APageAreaController);
  ~TdxColumnController() override;

  const TdxRectList& ColumnsBounds() const { return FColumnsBounds; }
  int32_t NextColumnIndex() const { return FNextColumnIndex; }
  virtual TdxColumnCollection& Columns() const;

  TRect GetCurrentPageBounds(TdxPage* ACurrentPage, TdxColumn* ACurrentColumn) const override;
  TRect GetCurrentPageClientBounds(TdxPage* ACurrentPage, TdxColumn* ACurrentColumn) const override;
  TdxBoxMeasurer* Measurer() const override;
  TdxPageAreaController* PageAreaController() const override { return FPageAreaController; }
  int32_t PageLastRunIndex() const override;
  bool ShouldZeroSpacingBeforeWhenMoveRowToNextColumn() const override { return true; }
  int32_t TopLevelColumnsCount() const override { return static_cast<int32_t>(FColumnsBounds.size()); }
  void AddInnerTable(TdxTableViewInfo*) override {}
  TdxCompleteFormattingResult CompleteCurrentColumnFormatting(TdxColumn* AColumn) override;
  TdxRefPtr<TdxRow> CreateRow() override;
  TdxColumn* GetNextColumn(TdxColumn* AColumn, bool AKeepFloatingObjects) override;
  TdxColumn* GetPreviousColumn(TdxColumn* AColumn) const override;
  void Reset(TdxSection* ASection) override;
  void ResetToFirstColumn() override { FNextColumnIndex = 0; }

  virtual void ClearInvalidatedContent(const TdxFormatterPosition& APos);
  virtual void CleanupEmptyBoxes(TdxColumn*) {}
  virtual void BeginSectionFormatting(TdxSection* ASection);
  virtual void RestartFormattingFromTheStartOfSection(TdxSection* ASection, int32_t ACurrentColumnIndex);
  virtual void RestartFormattingFromTheMiddleOfSection(TdxSection* ASection, int32_t ACurrentColumnIndex);
  virtual void RestartFormattingFromTheStartOfRowAtCurrentPage() {}
  TRect CalculateColumnBounds(int32_t AColumnIndex) const;
  void RemoveGeneratedColumn(TdxColumn* AColumn);
  // While the columns of a section's last page are balanced (TdxColumnBalancing): every column
  // but the last ends at ABottom, and the last runs on below the page, so that what the columns
  // above the bottom leave stays on the page to be measured; more columns than the section has
  // are made on the same page. 0 ends it.
  void SetBalancedBottom(int32_t ABottom) { FBalancedBottom = ABottom; }
  int32_t BalancedBottom() const { return FBalancedBottom; }
  // After a restart from a row of the area's last column: the next column follows that one.
  void ContinueAfterLastColumn();

  platform::MulticastEvent<> GenerateNewColumn;

 protected:
  virtual void RaiseGenerateNewColumn() { GenerateNewColumn.Invoke(); }
  virtual void AddColumn(TdxColumn* AColumn);
  virtual TdxColumn* GetNextColumnCore(TdxColumn* AColumn);
  virtual TRect CalculateColumnBoundsCore(int32_t AColumnIndex) const = 0;
  virtual void ApplySectionStart(TdxSection* ASection);
  virtual void CreateColumnBounds();
  virtual std::unique_ptr<TdxColumnsBoundsCalculator> CreateColumnBoundsCalculator() const;
  void ClearInvalidatedContentCore(const TdxFormatterPosition& APos, TdxColumnCollection& AColumns);

 private:
  TdxPageAreaController* FPageAreaController;  // not owned
  TdxRectList FColumnsBounds;
  int32_t FNextColumnIndex = 0;
  int32_t FBalancedBottom = 0;
};
