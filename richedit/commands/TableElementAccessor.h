#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TdxTableCell;
class TdxTableRow;
class TdxTableViewInfo;
class TdxWidthUnit;

// One element of a table row that owns a vertical border on its right: a cell, or the grid
// columns a row leaves empty before its first cell or after its last one. A border drag moves
// the right borders of such elements, one per row, and changes their spans and widths through
// these accessors. Column indices are the model's grid columns, counted with the row's grid
// before.
class TdxTableElementAccessorBase {
 public:
  virtual ~TdxTableElementAccessorBase() = default;

  virtual TdxTableRow* Row() const = 0;
  // The grid columns of the layout (where the aligned border positions are counted).
  virtual int32_t LayoutColumnSpan() const = 0;
  virtual int32_t ModelColumnSpan() const = 0;
  virtual void SetModelColumnSpan(int32_t AValue) = 0;
  virtual const TdxWidthUnit& PreferredWidth() const = 0;
  // A width in model units (at least 1), or Nil 0 for an element that spans no column.
  virtual void SetPreferredWidth(int32_t AModelUnits) = 0;
  virtual int32_t GetStartColumnIndex() const = 0;
  virtual int32_t GetLayoutStartColumnIndex() const = 0;
  // The element right of this one in its row; none after the row's grid after.
  virtual std::unique_ptr<TdxTableElementAccessorBase> GetNextElement() const = 0;
  // This element and the elements of the other rows a vertical merge joins it with.
  virtual std::vector<std::unique_ptr<TdxTableElementAccessorBase>> GetVerticalSpanElements() const = 0;
  // The narrowest the content allows, in layout units.
  virtual int32_t GetMinContentWidth() const { return 0; }
  virtual bool Equals(const TdxTableElementAccessorBase& AOther) const = 0;
  virtual std::unique_ptr<TdxTableElementAccessorBase> Clone() const = 0;
  // The cell behind a cell accessor; none for the row's grid before and after.
  virtual TdxTableCell* Cell() const { return nullptr; }

  int32_t GetEndColumnIndex() const { return GetStartColumnIndex() + ModelColumnSpan(); }
  int32_t GetLayoutEndColumnIndex() const { return GetLayoutStartColumnIndex() + LayoutColumnSpan(); }
  // The model width of the preferred width: its value in model units, else 0.
  int32_t ModelWidth() const;
};

class TdxTableCellAccessor : public TdxTableElementAccessorBase {
 public:
  explicit TdxTableCellAccessor(TdxTableCell* ACell) : FCell(ACell) {}

  TdxTableCell* Cell() const override { return FCell; }
  TdxTableRow* Row() const override;
  int32_t LayoutColumnSpan() const override;
  int32_t ModelColumnSpan() const override;
  void SetModelColumnSpan(int32_t AValue) override;
  const TdxWidthUnit& PreferredWidth() const override;
  void SetPreferredWidth(int32_t AModelUnits) override;
  int32_t GetStartColumnIndex() const override;
  int32_t GetLayoutStartColumnIndex() const override;
  std::unique_ptr<TdxTableElementAccessorBase> GetNextElement() const override;
  std::vector<std::unique_ptr<TdxTableElementAccessorBase>> GetVerticalSpanElements() const override;
  int32_t GetMinContentWidth() const override;
  bool Equals(const TdxTableElementAccessorBase& AOther) const override;
  std::unique_ptr<TdxTableElementAccessorBase> Clone() const override {
    return std::make_unique<TdxTableCellAccessor>(FCell);
  }

 private:
  TdxTableCell* FCell;  // not owned
};

class TdxTableRowAccessorBase : public TdxTableElementAccessorBase {
 public:
  explicit TdxTableRowAccessorBase(TdxTableRow* ARow) : FRow(ARow) {}

  TdxTableRow* Row() const override { return FRow; }
  std::vector<std::unique_ptr<TdxTableElementAccessorBase>> GetVerticalSpanElements() const override;

 protected:
  static void SetWidth(TdxWidthUnit& AWidth, int32_t ASpan, int32_t AModelUnits);

 private:
  TdxTableRow* FRow;  // not owned
};

// The grid columns before the row's first cell.
class TdxTableRowBeforeAccessor : public TdxTableRowAccessorBase {
 public:
  using TdxTableRowAccessorBase::TdxTableRowAccessorBase;

  int32_t LayoutColumnSpan() const override;
  int32_t ModelColumnSpan() const override;
  void SetModelColumnSpan(int32_t AValue) override;
  const TdxWidthUnit& PreferredWidth() const override;
  void SetPreferredWidth(int32_t AModelUnits) override;
  int32_t GetStartColumnIndex() const override { return 0; }
  int32_t GetLayoutStartColumnIndex() const override { return 0; }
  std::unique_ptr<TdxTableElementAccessorBase> GetNextElement() const override;
  bool Equals(const TdxTableElementAccessorBase& AOther) const override;
  std::unique_ptr<TdxTableElementAccessorBase> Clone() const override {
    return std::make_unique<TdxTableRowBeforeAccessor>(Row());
  }
};

// The grid columns after the row's last cell.
class TdxTableRowAfterAccessor : public TdxTableRowAccessorBase {
 public:
  using TdxTableRowAccessorBase::TdxTableRowAccessorBase;

  int32_t LayoutColumnSpan() const override;
  int32_t ModelColumnSpan() const override;
  void SetModelColumnSpan(int32_t AValue) override;
  const TdxWidthUnit& PreferredWidth() const override;
  void SetPreferredWidth(int32_t AModelUnits) override;
  int32_t GetStartColumnIndex() const override;
  int32_t GetLayoutStartColumnIndex() const override;
  std::unique_ptr<TdxTableElementAccessorBase> GetNextElement() const override { return nullptr; }
  bool Equals(const TdxTableElementAccessorBase& AOther) const override;
  std::unique_ptr<TdxTableElementAccessorBase> Clone() const override {
    return std::make_unique<TdxTableRowAfterAccessor>(Row());
  }
};

// The element of ARow whose right border stands on the model grid line AModelColumn: the grid
// before when that many columns are left empty, else the cell whose columns end there; none when
// no element of the row ends there.
std::unique_ptr<TdxTableElementAccessorBase> FindTableElementEndingAtColumn(TdxTableRow* ARow,
                                                                            int32_t AModelColumn);
// The same for a grid line of the layout.
std::unique_ptr<TdxTableElementAccessorBase> FindTableElementEndingAtLayoutColumn(TdxTableRow* ARow,
                                                                                  int32_t ALayoutColumn);
