#include "richedit/model/boxes/BookmarkBoxCalculator.h"

#include <utility>
#include <vector>

#include "platform/core/Format.h"
#include "platform/core/TryFinally.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxComparable.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxBookmarkBoxCalculator::TdxBookmarkBoxCalculator(TdxSimplePieceTable* APieceTable,
                                                   std::shared_ptr<IdxBoxMeasurerProvider> AMeasurerProvider)
    : FMeasurerProvider(std::move(AMeasurerProvider)), FPieceTable(APieceTable) {
  if (FPieceTable == nullptr) TdxRichEditExceptions::RaiseInvalidValue(u"pieceTable", u"nil");
  if (!FMeasurerProvider) TdxRichEditExceptions::RaiseInvalidValue(u"measurerProvider", u"nil");
}

TdxBookmarkBoxCalculator::~TdxBookmarkBoxCalculator() = default;

TdxDocumentModel* TdxBookmarkBoxCalculator::DocumentModel() const {
  return dynamic_cast<TdxDocumentModel*>(FPieceTable->DocumentModel());
}

TdxBoxMeasurer* TdxBookmarkBoxCalculator::Measurer() const { return FMeasurerProvider->GetMeasurer(); }

void TdxBookmarkBoxCalculator::SetPieceTable(TdxSimplePieceTable* AValue) {
  if (AValue == nullptr) TdxRichEditExceptions::RaiseInvalidValue(u"pieceTable", u"nil");
  if (AValue == FPieceTable) return;
  if (FBookmarkIterator) {
    if (FBookmarkIterator->IsDone()) {
      FBookmarkIterator.reset();
      FBookmarkIteratorCache.erase(FPieceTable);
    } else {
      FBookmarkIteratorCache[FPieceTable] = std::move(FBookmarkIterator);
    }
  }
  auto cached = FBookmarkIteratorCache.find(AValue);
  if (cached != FBookmarkIteratorCache.end()) {
    FBookmarkIterator = std::move(cached->second);
    FBookmarkIteratorCache.erase(cached);
  }
  FPieceTable = AValue;
}

void TdxBookmarkBoxCalculator::Reset() {
  FBookmarkIterator.reset();
  FBookmarkIteratorCache.clear();
}

bool TdxBookmarkBoxCalculator::IsProtectionEnforced() const {
  const TdxDocumentModel* model = DocumentModel();
  return model != nullptr && model->ProtectionProperties() != nullptr &&
         model->ProtectionProperties()->EnforceProtection();
}

TdxVisitableDocumentIntervalBoxCollection* TdxBookmarkBoxCalculator::GetRowMarkers(TdxSimpleRow& ARow) {
  return ARow.GetBookmarkBoxesCore();
}

void TdxBookmarkBoxCalculator::ClearRowMarkers(TdxSimpleRow& ARow) { ARow.ClearBookmarkBoxes(); }

bool TdxBookmarkBoxCalculator::ShouldCalculate() const {
  const TdxDocumentModel* model = DocumentModel();
  if (model == nullptr) return false;
  return model->BookmarkOptions()->Visibility() == TdxRichEditBookmarkVisibility::Visible || FExportToPdf;
}

std::unique_ptr<TdxVisitableDocumentIntervalBoundaryIterator> TdxBookmarkBoxCalculator::CreateIterator() {
  // Hidden bookmarks go into an exported file, never onto the screen.
  return std::make_unique<TdxVisitableDocumentIntervalBoundaryIterator>(FPieceTable, FExportToPdf);
}

TdxAlphaColor TdxBookmarkBoxCalculator::GetMarkerColor() const {
  return DocumentModel()->BookmarkOptions()->Color();
}

void TdxBookmarkBoxCalculator::Calculate(TdxSimpleRow& ARow) {
  if (!ShouldCalculate() || ARow.Boxes().Count() == 0 || GetRowMarkers(ARow) == nullptr) return;
  if (!FBookmarkIterator) FBookmarkIterator = CreateIterator();
  const TdxFormatterPosition rowStart = ARow.GetFirstFormatterPosition();
  const TdxFormatterPosition rowEnd = ARow.GetLastFormatterPosition();
  const TdxBoxCollection& boxes = ARow.Boxes();
  std::vector<std::unique_ptr<TdxVisitableDocumentIntervalBox>> result;
  for (; !FBookmarkIterator->IsDone(); FBookmarkIterator->MoveNext()) {
    const TdxVisitableDocumentIntervalBoundary& boundary = *FBookmarkIterator->Current();
    const TdxDocumentModelPosition& position = boundary.Position();
    const TdxFormatterPosition pos(position.RunIndex(),
                                   position.LogPosition() - position.RunStartLogPosition(), 0);
    if (pos > rowEnd) break;  // a later row's
    if (pos < rowStart) continue;
    bool found = false;
    const int32_t index = BinarySearchBoxes(boxes, TdxBoxAndFormatterPositionComparable(pos), &found);
    if (!found && index >= boxes.Count()) break;
    std::unique_ptr<TdxVisitableDocumentIntervalBox> marker;
    if (boundary.Order() == TdxBookmarkBoundaryOrder::Start)
      marker = std::make_unique<TdxBookmarkStartBox>(boundary.VisitableInterval());
    else
      marker = std::make_unique<TdxBookmarkEndBox>(boundary.VisitableInterval());
    marker->SetHorizontalPosition(GetHorizontalPosition(boxes, index, found, pos));
    marker->SetColor(GetMarkerColor());
    result.push_back(std::move(marker));
  }
  if (result.empty()) return;
  ClearRowMarkers(ARow);
  TdxVisitableDocumentIntervalBoxCollection& markers = *GetRowMarkers(ARow);
  for (auto& marker : result) markers.Add(std::move(marker));
}

int32_t TdxBookmarkBoxCalculator::GetHorizontalPosition(const TdxBoxCollection& ABoxes, int32_t AIndex,
                                                        bool AFound, const TdxFormatterPosition& APos) {
  const TdxBox& box = *ABoxes.GetItem(AIndex);
  const TdxFormatterPosition start = box.StartPos();
  TdxFormatterPosition before = APos;
  if (APos.Offset > 0) {
    before.Offset = APos.Offset - 1;
  } else if (APos.RunIndex > 0) {
    before.RunIndex = APos.RunIndex - 1;
    before.Offset = FPieceTable->Runs()->GetItem(before.RunIndex)->Length() - 1;
  }
  if (!AFound) {
    // Between two boxes (the characters there have no box of their own, hidden text for one):
    // right behind the box the character before ends, else in front of the next box. Measuring
    // the next box up to a character in front of it would give a width of nothing real.
    if (AIndex > 0 && ABoxes.GetItem(AIndex - 1)->EndPos() == before)
      return ABoxes.GetItem(AIndex - 1)->Bounds().Right;
    return box.Bounds().Left;
  }
  if (start.RunIndex != APos.RunIndex || start == APos) return box.Bounds().Left;
  if (before == box.EndPos()) return box.Bounds().Right;
  TdxBoxMeasurer* measurer = Measurer();
  if (measurer == nullptr) TdxRichEditExceptions::RaiseInternalError();
  TdxBoxInfo info;
  info.StartPos = start;
  info.EndPos = before;
  TdxCustomPieceTable* previous = measurer->PieceTable();
  measurer->SetPieceTable(FPieceTable);
  platform::TryFinally([&] { measurer->MeasureText(info); }, [&] { measurer->SetPieceTable(previous); });
  return box.Bounds().Left + info.Size.cx;
}

// Range permissions

TdxVisitableDocumentIntervalBoxCollection* TdxRangePermissionBoxCalculator::GetRowMarkers(
    TdxSimpleRow& ARow) {
  return ARow.GetRangePermissionBoxesCore();
}

void TdxRangePermissionBoxCalculator::ClearRowMarkers(TdxSimpleRow& ARow) {
  ARow.ClearRangePermissionBoxes();
}

bool TdxRangePermissionBoxCalculator::ShouldCalculate() const {
  const TdxDocumentModel* model = DocumentModel();
  return model != nullptr &&
         model->RangePermissionOptions()->Visibility() != TdxRichEditRangePermissionVisibility::Hidden;
}

std::unique_ptr<TdxVisitableDocumentIntervalBoundaryIterator>
TdxRangePermissionBoxCalculator::CreateIterator() {
  return std::make_unique<TdxRangePermissionBoundaryIterator>(PieceTable(), true);
}

TdxAlphaColor TdxRangePermissionBoxCalculator::GetMarkerColor() const {
  const TdxRangePermissionOptions& options = *DocumentModel()->RangePermissionOptions();
  return IsProtectionEnforced() ? options.HighlightBracketsColor() : options.BracketsColor();
}

TdxAlphaColor TdxRangePermissionColorer::GetColor(const TdxRangePermission& ARangePermission) {
  String key = ARangePermission.UserName();
  if (!ARangePermission.Group().empty()) key += platform::Format(u":%s", {ARangePermission.Group()});
  auto found = FRangeColors.find(key);
  if (found != FRangeColors.end()) return found->second;
  const TdxAlphaColor color = TdxRangePermissionOptions::GetColor();
  FRangeColors.emplace(std::move(key), color);
  return color;
}
