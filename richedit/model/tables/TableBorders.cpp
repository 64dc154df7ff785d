#include "richedit/model/tables/TableBorders.h"

#include "platform/core/Exceptions.h"
#include "platform/core/TryFinally.h"
#include "richedit/model/document/CustomPieceTable.h"

// --- TdxBordersBase ---------------------------------------------------------------------------

TdxBordersBase::TdxBordersBase(TdxCustomPieceTable* APieceTable, IdxPropertiesContainerWithMask* AOwner)
    : FOwner(AOwner) {
  if (AOwner == nullptr) throw platform::ArgumentException(u"owner");
  IdxPropertiesContainer* container = AOwner->PropertiesContainer();
  FTopBorder = std::make_unique<TdxTopBorder>(APieceTable, container);
  FLeftBorder = std::make_unique<TdxLeftBorder>(APieceTable, container);
  FRightBorder = std::make_unique<TdxRightBorder>(APieceTable, container);
  FBottomBorder = std::make_unique<TdxBottomBorder>(APieceTable, container);
  FInsideHorizontalBorder = std::make_unique<TdxInsideHorizontalBorder>(APieceTable, container);
  FInsideVerticalBorder = std::make_unique<TdxInsideVerticalBorder>(APieceTable, container);
}

TdxBordersBase::~TdxBordersBase() {
  FInsideVerticalBorder.reset();
  FInsideHorizontalBorder.reset();
  FBottomBorder.reset();
  FRightBorder.reset();
  FLeftBorder.reset();
  FTopBorder.reset();
}

void TdxBordersBase::CopyFrom(const TdxBordersBase& ABorders) {
  IdxPropertiesContainer* container = FOwner->PropertiesContainer();
  container->BeginPropertiesUpdate();
  platform::TryFinally([&] { CopyFromCore(ABorders); }, [container] { container->EndPropertiesUpdate(); });
}

void TdxBordersBase::CopyBorder(TdxBorderBase& ATarget, const TdxBorderBase& ASource) {
  if (ATarget.DocumentModel() == ASource.DocumentModel())
    ATarget.CopyFrom(static_cast<const TdxUndoableIndexBasedObject<TdxBorderInfo>&>(ASource));
  else
    ATarget.CopyFrom(ASource.Info());
}

void TdxBordersBase::CopyFromCore(const TdxBordersBase& ABorders) {
  if (ABorders.UseTopBorder()) CopyBorder(*FTopBorder, *ABorders.TopBorder());
  if (ABorders.UseLeftBorder()) CopyBorder(*FLeftBorder, *ABorders.LeftBorder());
  if (ABorders.UseRightBorder()) CopyBorder(*FRightBorder, *ABorders.RightBorder());
  if (ABorders.UseBottomBorder()) CopyBorder(*FBottomBorder, *ABorders.BottomBorder());
  if (ABorders.UseInsideHorizontalBorder())
    CopyBorder(*FInsideHorizontalBorder, *ABorders.InsideHorizontalBorder());
  if (ABorders.UseInsideVerticalBorder())
    CopyBorder(*FInsideVerticalBorder, *ABorders.InsideVerticalBorder());
}

void TdxBordersBase::Merge(const TdxBordersBase& ABorders) {
  if (!UseLeftBorder() && ABorders.UseLeftBorder()) CopyBorder(*FLeftBorder, *ABorders.LeftBorder());
  if (!UseRightBorder() && ABorders.UseRightBorder()) CopyBorder(*FRightBorder, *ABorders.RightBorder());
  if (!UseTopBorder() && ABorders.UseTopBorder()) CopyBorder(*FTopBorder, *ABorders.TopBorder());
  if (!UseBottomBorder() && ABorders.UseBottomBorder()) CopyBorder(*FBottomBorder, *ABorders.BottomBorder());
  if (!UseInsideHorizontalBorder() && ABorders.UseInsideHorizontalBorder())
    CopyBorder(*FInsideHorizontalBorder, *ABorders.InsideHorizontalBorder());
  if (!UseInsideVerticalBorder() && ABorders.UseInsideVerticalBorder())
    CopyBorder(*FInsideVerticalBorder, *ABorders.InsideVerticalBorder());
}

// --- TdxTableBorders --------------------------------------------------------------------------

bool TdxTableBorders::AreSame(const TdxTableBorders& ABorders) const {
  return LeftBorder()->Index() == ABorders.LeftBorder()->Index() &&
         RightBorder()->Index() == ABorders.RightBorder()->Index() &&
         TopBorder()->Index() == ABorders.TopBorder()->Index() &&
         BottomBorder()->Index() == ABorders.BottomBorder()->Index() &&
         InsideHorizontalBorder()->Index() == ABorders.InsideHorizontalBorder()->Index() &&
         InsideVerticalBorder()->Index() == ABorders.InsideVerticalBorder()->Index();
}

// --- TdxTableCellBorders ----------------------------------------------------------------------

TdxTableCellBorders::TdxTableCellBorders(TdxCustomPieceTable* APieceTable,
                                         IdxPropertiesContainerWithMask* AOwner)
    : TdxBordersBase(APieceTable, AOwner),
      FTopLeftDiagonalBorder(
          std::make_unique<TdxTopLeftDiagonalBorder>(APieceTable, AOwner->PropertiesContainer())),
      FTopRightDiagonalBorder(
          std::make_unique<TdxTopRightDiagonalBorder>(APieceTable, AOwner->PropertiesContainer())) {}

TdxTableCellBorders::~TdxTableCellBorders() {
  FTopRightDiagonalBorder.reset();
  FTopLeftDiagonalBorder.reset();
}

void TdxTableCellBorders::CopyFromCore(const TdxBordersBase& ABorders) {
  TdxBordersBase::CopyFromCore(ABorders);
  const auto* cell = dynamic_cast<const TdxTableCellBorders*>(&ABorders);
  if (cell == nullptr) return;
  if (cell->UseTopLeftDiagonalBorder()) CopyBorder(*FTopLeftDiagonalBorder, *cell->TopLeftDiagonalBorder());
  if (cell->UseTopRightDiagonalBorder())
    CopyBorder(*FTopRightDiagonalBorder, *cell->TopRightDiagonalBorder());
}

void TdxTableCellBorders::Merge(const TdxBordersBase& ABorders) {
  TdxBordersBase::Merge(ABorders);
  const auto* cell = dynamic_cast<const TdxTableCellBorders*>(&ABorders);
  if (cell == nullptr) return;
  if (!UseTopLeftDiagonalBorder() && cell->UseTopLeftDiagonalBorder())
    CopyBorder(*FTopLeftDiagonalBorder, *cell->TopLeftDiagonalBorder());
  if (!UseTopRightDiagonalBorder() && cell->UseTopRightDiagonalBorder())
    CopyBorder(*FTopRightDiagonalBorder, *cell->TopRightDiagonalBorder());
}

void TdxTableCellBorders::CopyFrom(const TdxCombinedCellBordersInfo& ABorders) {
  IdxPropertiesContainer* container = Owner()->PropertiesContainer();
  container->BeginPropertiesUpdate();
  platform::TryFinally(
      [&] {
        TopBorder()->CopyFrom(ABorders.TopBorder());
        LeftBorder()->CopyFrom(ABorders.LeftBorder());
        RightBorder()->CopyFrom(ABorders.RightBorder());
        BottomBorder()->CopyFrom(ABorders.BottomBorder());
        InsideHorizontalBorder()->CopyFrom(ABorders.InsideHorizontalBorder());
        InsideVerticalBorder()->CopyFrom(ABorders.InsideVerticalBorder());
        FTopLeftDiagonalBorder->CopyFrom(ABorders.TopLeftDiagonalBorder());
        FTopRightDiagonalBorder->CopyFrom(ABorders.TopRightDiagonalBorder());
      },
      [container] { container->EndPropertiesUpdate(); });
}

// --- Snapshots --------------------------------------------------------------------------------

TdxCombinedTableBordersInfo::TdxCombinedTableBordersInfo(const TdxTableBorders& ABorders) {
  FBottomBorder.CopyFrom(ABorders.BottomBorder()->Info());
  FInsideVerticalBorder.CopyFrom(ABorders.InsideVerticalBorder()->Info());
  FInsideHorizontalBorder.CopyFrom(ABorders.InsideHorizontalBorder()->Info());
  FTopBorder.CopyFrom(ABorders.TopBorder()->Info());
  FLeftBorder.CopyFrom(ABorders.LeftBorder()->Info());
  FRightBorder.CopyFrom(ABorders.RightBorder()->Info());
}

void TdxCombinedTableBordersInfo::CopyFrom(const TdxCloneable& ASource) {
  const auto& source = dynamic_cast<const TdxCombinedTableBordersInfo&>(ASource);
  FBottomBorder.CopyFrom(source.FBottomBorder);
  FInsideVerticalBorder.CopyFrom(source.FInsideVerticalBorder);
  FInsideHorizontalBorder.CopyFrom(source.FInsideHorizontalBorder);
  FTopBorder.CopyFrom(source.FTopBorder);
  FLeftBorder.CopyFrom(source.FLeftBorder);
  FRightBorder.CopyFrom(source.FRightBorder);
}

TdxCombinedCellBordersInfo::TdxCombinedCellBordersInfo() : FIsOwner(true) {
  for (int32_t i = 0; i < 8; ++i) {
    FOwned[i] = std::make_unique<TdxBorderInfo>();
    FRefs[i] = FOwned[i].get();
  }
}

TdxCombinedCellBordersInfo::TdxCombinedCellBordersInfo(const TdxTableCellBorders& ABorders)
    : FIsOwner(false),
      FRefs{&ABorders.BottomBorder()->Info(),
            &ABorders.LeftBorder()->Info(),
            &ABorders.RightBorder()->Info(),
            &ABorders.TopBorder()->Info(),
            &ABorders.InsideHorizontalBorder()->Info(),
            &ABorders.InsideVerticalBorder()->Info(),
            &ABorders.TopLeftDiagonalBorder()->Info(),
            &ABorders.TopRightDiagonalBorder()->Info()} {}

void TdxCombinedCellBordersInfo::CopyFrom(const TdxCloneable& ASource) {
  if (!FIsOwner) throw platform::InvalidOperationException(u"A snapshot of live borders cannot take values");
  const auto& source = dynamic_cast<const TdxCombinedCellBordersInfo&>(ASource);
  for (int32_t i = 0; i < 8; ++i) FOwned[i]->CopyFrom(*source.FRefs[i]);
}
