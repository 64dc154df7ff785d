#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/BorderInfo.h"

class TdxCustomPieceTable;

// A properties object that owns borders: the container their changes go to, and the use mask
// that says which of them are set at this level.
class IdxPropertiesContainerWithMask {
 public:
  virtual ~IdxPropertiesContainerWithMask() = default;
  virtual bool GetUse(int32_t AMask) const = 0;
  virtual IdxPropertiesContainer* PropertiesContainer() = 0;
};

// The six borders that tables and cells share; which bits of which mask belong to them is the
// subclass's business.
class TdxBordersBase {
 public:
  TdxBordersBase(TdxCustomPieceTable* APieceTable, IdxPropertiesContainerWithMask* AOwner);
  virtual ~TdxBordersBase();
  TdxBordersBase(const TdxBordersBase&) = delete;
  TdxBordersBase& operator=(const TdxBordersBase&) = delete;

  IdxPropertiesContainerWithMask* Owner() const { return FOwner; }
  TdxTopBorder* TopBorder() const { return FTopBorder.get(); }
  TdxLeftBorder* LeftBorder() const { return FLeftBorder.get(); }
  TdxRightBorder* RightBorder() const { return FRightBorder.get(); }
  TdxBottomBorder* BottomBorder() const { return FBottomBorder.get(); }
  TdxInsideHorizontalBorder* InsideHorizontalBorder() const { return FInsideHorizontalBorder.get(); }
  TdxInsideVerticalBorder* InsideVerticalBorder() const { return FInsideVerticalBorder.get(); }

  bool UseLeftBorder() const { return FOwner->GetUse(LeftBorderMask()); }
  bool UseRightBorder() const { return FOwner->GetUse(RightBorderMask()); }
  bool UseTopBorder() const { return FOwner->GetUse(TopBorderMask()); }
  bool UseBottomBorder() const { return FOwner->GetUse(BottomBorderMask()); }
  bool UseInsideHorizontalBorder() const { return FOwner->GetUse(InsideHorizontalBorderMask()); }
  bool UseInsideVerticalBorder() const { return FOwner->GetUse(InsideVerticalBorderMask()); }

  // Copies the borders the source marks used, inside the owner's properties update (closed
  // also on an error): by index within one document, by value across documents.
  void CopyFrom(const TdxBordersBase& ABorders);
  // Takes each border this side does not use and the source does.
  virtual void Merge(const TdxBordersBase& ABorders);

  virtual int32_t LeftBorderMask() const = 0;
  virtual int32_t RightBorderMask() const = 0;
  virtual int32_t TopBorderMask() const = 0;
  virtual int32_t BottomBorderMask() const = 0;
  virtual int32_t InsideHorizontalBorderMask() const = 0;
  virtual int32_t InsideVerticalBorderMask() const = 0;

 protected:
  virtual void CopyFromCore(const TdxBordersBase& ABorders);
  // Copies ASource into ATarget: by index within one document, by value across documents.
  static void CopyBorder(TdxBorderBase& ATarget, const TdxBorderBase& ASource);

 private:
  IdxPropertiesContainerWithMask* FOwner;  // not owned
  std::unique_ptr<TdxBottomBorder> FBottomBorder;
  std::unique_ptr<TdxLeftBorder> FLeftBorder;
  std::unique_ptr<TdxRightBorder> FRightBorder;
  std::unique_ptr<TdxTopBorder> FTopBorder;
  std::unique_ptr<TdxInsideHorizontalBorder> FInsideHorizontalBorder;
  std::unique_ptr<TdxInsideVerticalBorder> FInsideVerticalBorder;
};

class TdxTableBorders : public TdxBordersBase {
 public:
  using TdxBordersBase::TdxBordersBase;
  int32_t LeftBorderMask() const override { return 0x2000; }
  int32_t RightBorderMask() const override { return 0x4000; }
  int32_t TopBorderMask() const override { return 0x8000; }
  int32_t BottomBorderMask() const override { return 0x10000; }
  int32_t InsideHorizontalBorderMask() const override { return 0x20000; }
  int32_t InsideVerticalBorderMask() const override { return 0x40000; }
  // The same cache indexes on all six sides; meaningful within one document.
  bool AreSame(const TdxTableBorders& ABorders) const;
};

class TdxCombinedCellBordersInfo;

class TdxTableCellBorders : public TdxBordersBase {
 public:
  TdxTableCellBorders(TdxCustomPieceTable* APieceTable, IdxPropertiesContainerWithMask* AOwner);
  ~TdxTableCellBorders() override;

  TdxTopLeftDiagonalBorder* TopLeftDiagonalBorder() const { return FTopLeftDiagonalBorder.get(); }
  TdxTopRightDiagonalBorder* TopRightDiagonalBorder() const { return FTopRightDiagonalBorder.get(); }
  bool UseTopLeftDiagonalBorder() const { return Owner()->GetUse(0x40000); }
  bool UseTopRightDiagonalBorder() const { return Owner()->GetUse(0x80000); }

  int32_t LeftBorderMask() const override { return 0x1000; }
  int32_t RightBorderMask() const override { return 0x2000; }
  int32_t TopBorderMask() const override { return 0x4000; }
  int32_t BottomBorderMask() const override { return 0x8000; }
  int32_t InsideHorizontalBorderMask() const override { return 0x10000; }
  int32_t InsideVerticalBorderMask() const override { return 0x20000; }

  void Merge(const TdxBordersBase& ABorders) override;
  using TdxBordersBase::CopyFrom;
  // All eight values, whatever the use bits, interned in this document.
  void CopyFrom(const TdxCombinedCellBordersInfo& ABorders);

 protected:
  void CopyFromCore(const TdxBordersBase& ABorders) override;

 private:
  std::unique_ptr<TdxTopLeftDiagonalBorder> FTopLeftDiagonalBorder;
  std::unique_ptr<TdxTopRightDiagonalBorder> FTopRightDiagonalBorder;
};

// Plain snapshots of a border set, for merged and combined formatting.
class TdxCombinedTableBordersInfo : public TdxCloneable {
 public:
  TdxCombinedTableBordersInfo() = default;
  explicit TdxCombinedTableBordersInfo(const TdxTableBorders& ABorders);

  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxCombinedTableBordersInfo>();
  }
  void CopyFrom(const TdxCloneable& ASource) override;

  TdxBorderInfo& BottomBorder() { return FBottomBorder; }
  TdxBorderInfo& InsideVerticalBorder() { return FInsideVerticalBorder; }
  TdxBorderInfo& InsideHorizontalBorder() { return FInsideHorizontalBorder; }
  TdxBorderInfo& TopBorder() { return FTopBorder; }
  TdxBorderInfo& LeftBorder() { return FLeftBorder; }
  TdxBorderInfo& RightBorder() { return FRightBorder; }
  const TdxBorderInfo& BottomBorder() const { return FBottomBorder; }
  const TdxBorderInfo& InsideVerticalBorder() const { return FInsideVerticalBorder; }
  const TdxBorderInfo& InsideHorizontalBorder() const { return FInsideHorizontalBorder; }
  const TdxBorderInfo& TopBorder() const { return FTopBorder; }
  const TdxBorderInfo& LeftBorder() const { return FLeftBorder; }
  const TdxBorderInfo& RightBorder() const { return FRightBorder; }

 private:
  TdxBorderInfo FBottomBorder;
  TdxBorderInfo FInsideVerticalBorder;
  TdxBorderInfo FInsideHorizontalBorder;
  TdxBorderInfo FTopBorder;
  TdxBorderInfo FLeftBorder;
  TdxBorderInfo FRightBorder;
};

// Either owns eight infos or reads the live infos of a cell's borders; a clone always owns.
class TdxCombinedCellBordersInfo : public TdxCloneable {
 public:
  TdxCombinedCellBordersInfo();
  explicit TdxCombinedCellBordersInfo(const TdxTableCellBorders& ABorders);

  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxCombinedCellBordersInfo>();
  }
  // Only an owning snapshot takes values; a reading one raises, since it would write the cache.
  void CopyFrom(const TdxCloneable& ASource) override;
  bool IsOwner() const { return FIsOwner; }

  const TdxBorderInfo& BottomBorder() const { return *Get(0); }
  const TdxBorderInfo& LeftBorder() const { return *Get(1); }
  const TdxBorderInfo& RightBorder() const { return *Get(2); }
  const TdxBorderInfo& TopBorder() const { return *Get(3); }
  const TdxBorderInfo& InsideHorizontalBorder() const { return *Get(4); }
  const TdxBorderInfo& InsideVerticalBorder() const { return *Get(5); }
  const TdxBorderInfo& TopLeftDiagonalBorder() const { return *Get(6); }
  const TdxBorderInfo& TopRightDiagonalBorder() const { return *Get(7); }
  // The owned infos for writing; none for a reading snapshot.
  TdxBorderInfo* MutableBorder(int32_t AIndex) {
    return FIsOwner ? FOwned[static_cast<size_t>(AIndex)].get() : nullptr;
  }

 private:
  const TdxBorderInfo* Get(int32_t AIndex) const { return FRefs[static_cast<size_t>(AIndex)]; }

  bool FIsOwner;
  std::unique_ptr<TdxBorderInfo> FOwned[8];  // only when FIsOwner
  const TdxBorderInfo* FRefs[8];             // bottom, left, right, top, inside h, inside v, diagonals
};
