#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <typeinfo>

#include "platform/core/FontDescription.h"
#include "platform/crypto/Crypto.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"
#include "richedit/model/editing/FieldHistoryItems.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/PasteCommands.h"
#include "richedit/model/editing/PieceTableInserters.h"
#include "richedit/model/editing/RichEditHistoryItem.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/RunFontModifier.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TablePropertiesOptions.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {
// Inside the update bracket, for the reasons InPieceTableTransaction gives.
template <typename TBody>
decltype(auto) InTransaction(TdxCustomDocumentModel* AModel, TBody&& ABody) {
  return AModel->RunInUpdate([&]() -> decltype(auto) {
    return TdxHistoryTransaction::Run(AModel->History(), std::forward<TBody>(ABody));
  });
}
}  // namespace

// Queries

bool TdxPieceTable::HasInlinePicture(const TdxRunInfo& ARunInfo) const {
  const int32_t end = ARunInfo.NormalizedEnd().RunIndex();
  for (int32_t i = std::max(0, ARunInfo.NormalizedStart().RunIndex()); i < end && i < Runs()->Count(); ++i)
    if (typeid(*Runs()->GetItem(i)) == typeid(TdxInlinePictureRun)) return true;
  return false;
}

std::unique_ptr<TdxDocumentModelCopyManager> TdxPieceTable::GetCopyManager(
    TdxPieceTable* ASourcePieceTable, TdxRichEditInsertOptions AInsertOptions) {
  switch (AInsertOptions) {
    case TdxRichEditInsertOptions::KeepSourceFormatting:
      return GetCopyManagerCore(ASourcePieceTable, TdxParagraphNumerationCopyOptions::CopyAlways,
                                TdxFormattingCopyOptions::KeepSourceFormatting);
    case TdxRichEditInsertOptions::MatchDestinationFormatting:
      return GetCopyManagerCore(ASourcePieceTable, TdxParagraphNumerationCopyOptions::CopyIfWholeSelected,
                                TdxFormattingCopyOptions::UseDestinationStyles);
  }
  return nullptr;
}

std::unique_ptr<TdxDocumentModelCopyManager> TdxPieceTable::GetCopyManagerCore(
    TdxPieceTable* ASourcePieceTable, TdxParagraphNumerationCopyOptions AParagraphNumerationCopyOptions,
    TdxFormattingCopyOptions AFormattingCopyOptions) {
  return std::make_unique<TdxDocumentModelCopyManager>(
      ASourcePieceTable, this, AParagraphNumerationCopyOptions, AFormattingCopyOptions);
}

std::optional<TdxLanguageInfo> TdxPieceTable::GetLanguageInfo(const TdxDocumentModelPosition&,
                                                              const TdxDocumentModelPosition&) const {
  return std::nullopt;
}

bool TdxPieceTable::CanEditSelectionItems(const std::vector<const TdxSelectionItem*>& AItems) const {
  if (!DocumentModel()->IsDocumentProtectionEnabled()) return true;
  for (const TdxSelectionItem* item : AItems)
    if (!CanEditRange(item->NormalizedStart(), item->NormalizedEnd())) return false;
  return true;
}

std::unique_ptr<TdxVisibleTextFilterBase> TdxPieceTable::CreateNavigationVisibleTextFilter(
    bool AShowHiddenText) {
  if (AShowHiddenText) return std::make_unique<TdxEmptyTextFilterSkipFloatingObjects>(this);
  return std::make_unique<TdxVisibleTextFilterSkipFloatingObjects>(this);
}

void TdxPieceTable::SetShowHiddenText(bool AValue) {
  TdxSimplePieceTable::SetShowHiddenText(AValue);
  FNavigationVisibleTextFilter = CreateNavigationVisibleTextFilter(AValue);
}

void TdxPieceTable::EnsureImagesLoadComplete() {
  for (int32_t i = 0; i < Runs()->Count(); ++i)
    if (auto* run = dynamic_cast<TdxInlinePictureRun*>(Runs()->GetItem(i))) EnsureImageLoadComplete(*run);
}

void TdxPieceTable::EnsureImageLoadComplete(TdxInlinePictureRun& ARun) {
  // No time limit: a picture that is still being fetched is waited for.
  if (TdxOfficeImageReference* image = ARun.Image()) image->EnsureLoadComplete(-1);
}

void TdxPieceTable::ClearFontCacheIndices() {
  for (int32_t i = 0; i < Runs()->Count(); ++i) ClearRunFontCacheIndex(*Runs()->GetItem(i));
}

void TdxPieceTable::SetFont(int32_t ALogPositionStart, int32_t ALength,
                            const platform::FontDescription& AFont) {
  TdxRunFontModifier modifier(AFont);
  ApplyCharacterFormatting(ALogPositionStart, ALength, modifier);
}

void TdxPieceTable::SetForeColor(int32_t ALogPositionStart, int32_t ALength, TdxAlphaColor AColor) {
  TdxRunForeColorModifier modifier(AColor);
  ApplyCharacterFormatting(ALogPositionStart, ALength, modifier);
}

void TdxPieceTable::SetBackColor(int32_t ALogPositionStart, int32_t ALength, TdxAlphaColor AColor) {
  TdxRunBackColorModifier modifier(AColor);
  ApplyCharacterFormatting(ALogPositionStart, ALength, modifier);
}

void TdxPieceTable::MovePositionToNext(TdxDocumentModelPosition& APos, int32_t AOffset) const {
  for (int32_t i = 0; i < AOffset; ++i) APos = TdxDocumentModelPosition::MoveForward(APos);
}

void TdxPieceTable::FixParagraphFramesInTablesCore() {
  for (int32_t t = 0; t < Tables()->Count(); ++t) {
    const TdxTable& table = *Tables()->GetTable(t);
    const int32_t first = table.StartParagraphIndex();
    const int32_t last = table.EndParagraphIndex();
    if (first >= last) continue;
    const TdxFrameProperties* frame = Paragraphs()->GetItem(first)->FrameProperties();
    for (int32_t p = first + 1; p <= last; ++p) Paragraphs()->GetItem(p)->SetFrameProperties(frame);
  }
}

void TdxPieceTable::SplitTextRunsByCharset() {
  if (!SimpleDocumentModel()->GetUseFontSubstitution()) return;
  for (int32_t i = Runs()->Count() - 1; i >= 0; --i)
    if (typeid(*Runs()->GetItem(i)) == typeid(TdxTextRun)) SplitTextRunByCharset(i);
}

void TdxPieceTable::PerformTextRunSplit(std::vector<int32_t> ARunIndices) {
  if (!SimpleDocumentModel()->GetUseFontSubstitution()) return;
  std::sort(ARunIndices.begin(), ARunIndices.end());
  while (!ARunIndices.empty() && ARunIndices.back() >= Runs()->Count()) ARunIndices.pop_back();
  for (auto it = ARunIndices.rbegin(); it != ARunIndices.rend(); ++it)
    if (*it >= 0) SplitTextRunByCharset(*it);
}

#ifndef NDEBUG
String TdxPieceTable::DumpRunsToTemporaryFile() const {
  if (Runs()->Count() == 0) return String();
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return String();
  std::string name = "runs-";
  for (const uint8_t byte : platform::crypto::RandomBytes(8)) {
    static const char digits[] = "0123456789abcdef";
    name += digits[byte >> 4];
    name += digits[byte & 15];
  }
  const std::filesystem::path path = folder / (name + ".txt");
  std::ofstream file(path, std::ios::binary);
  for (int32_t i = 0; i < Runs()->Count() && file; ++i) {
    const TdxTextRunBase& run = *Runs()->GetItem(i);
    file << i << '\t' << typeid(run).name() << '\t' << run.StartIndex() << '\t' << run.Length() << '\t'
         << platform::ToUtf8(GetRunText(i)) << '\n';
  }
  file.close();
  if (!file) return String();
  return platform::FromUtf8(path.string());
}
#endif

void TdxPieceTable::GetPlainText2(const TdxDocumentModelPosition&, const TdxDocumentModelPosition&) {
  TdxRichEditExceptions::RaiseNotImplemented();
}

void TdxPieceTable::GetPlainText2(int32_t, int32_t) { TdxRichEditExceptions::RaiseNotImplemented(); }

// Input-position insertions

void TdxPieceTable::InheritParagraphRunStyle(TdxInputPosition& APos, TdxTextRunBase& ARun) {
  ARun.CharacterProperties()->CopyFrom(APos.CharacterFormatting());
  ARun.SetCharacterStyleIndex(APos.CharacterStyleIndex());
}

void TdxPieceTable::InsertParagraphCore(TdxInputPosition& APos, bool AInheritStyle) {
  const int32_t runIndex = TdxSimplePieceTable::InsertParagraphCore(APos);
  if (AInheritStyle) InheritParagraphRunStyle(APos, *Runs()->GetItem(runIndex));
  InsertParagraphCoreNoInheritParagraphRunStyle(APos);
}

void TdxPieceTable::InsertParagraphCoreNoInheritParagraphRunStyle(TdxInputPosition& APos) {
  APos.SetLogPosition(APos.LogPosition() + 1);
  APos.SetParagraphIndex(APos.ParagraphIndex() + 1);
}

TdxInlinePictureRun* TdxPieceTable::AppendImage(TdxInputPosition& APos, const TdxOfficeImage& AImage,
                                                bool AUseScreenDpi, float AScaleX, float AScaleY) {
  return AppendImage(APos, AImage, AUseScreenDpi, 0, AScaleX, AScaleY);
}

TdxInlinePictureRun* TdxPieceTable::AppendImage(TdxInputPosition& APos, const TdxOfficeImage& AImage,
                                                bool AUseScreenDpi, TdxAlphaColor AFillColor, float AScaleX,
                                                float AScaleY) {
  // Pictures have no fill of their own in this model.
  (void)AFillColor;
  TdxInlinePictureRun* run = InsertInlineImageCore(APos.ParagraphIndex(), APos.LogPosition(), AImage, AScaleX,
                                                   AScaleY, AUseScreenDpi, false);
  run->ApplyFormatting(APos, false);
  APos.SetLogPosition(APos.LogPosition() + 1);
  return run;
}

void TdxPieceTable::InsertTextCoreNoResetMergeNoApplyFormatting(TdxInputPosition& APos, const String& AText,
                                                                bool AForceVisible) {
  InsertTextCoreWithoutSplit(APos.ParagraphIndex(), APos.LogPosition(), AText, AForceVisible);
  const TdxDocumentModelDeferredChanges* changes = DocumentModel()->DeferredChanges();
  if (!(changes && changes->IsSetContentMode())) SplitTextRunByCharset(LastInsertedRunInfo().RunIndex());
  APos.SetLogPosition(APos.LogPosition() + static_cast<int32_t>(AText.size()));
}

TdxFootNoteRun* TdxPieceTable::InsertFootNoteRunCore(TdxFootNoteRunInserter& AInserter,
                                                     int32_t AParagraphIndex, int32_t ALogPosition,
                                                     int32_t ANoteIndex) {
  TextBuffer().Append(TdxLayoutDependentTextRun::Mark);
  AInserter.SetTextLength(1);
  const TdxFieldResultFormatting* shared = TdxNoteNumberFormattings::FootNote();
  AInserter.SetFieldResultFormatting(shared ? shared->Clone() : nullptr);
  AInserter.SetNoteIndex(ANoteIndex);
  const int32_t runIndex = InsertObjectCore(AInserter, AParagraphIndex, ALogPosition, false);
  return static_cast<TdxFootNoteRun*>(Runs()->GetItem(runIndex));
}

// Tables

TdxTable* TdxPieceTable::InsertTable(int32_t ALogPosition, int32_t ARowCount, int32_t ACellCount) {
  return InsertTable(ALogPosition, ARowCount, ACellCount,
                     TdxTable::TdxTableAutoFitBehaviorType::AutoFitToContents, UnsetColumnWidth,
                     UnsetColumnWidth, /*AForceVisible=*/false,
                     /*AMatchHorizontalTableIndentsToTextEdge=*/false);
}

TdxTable* TdxPieceTable::InsertTable(int32_t ALogPosition, int32_t ARowCount, int32_t ACellCount,
                                     int32_t AFixedColumnWidths) {
  return InsertTable(ALogPosition, ARowCount, ACellCount,
                     TdxTable::TdxTableAutoFitBehaviorType::FixedColumnWidth, AFixedColumnWidths,
                     UnsetColumnWidth, /*AForceVisible=*/false,
                     /*AMatchHorizontalTableIndentsToTextEdge=*/false);
}

TdxTable* TdxPieceTable::InsertTable(int32_t ALogPosition, int32_t ARowCount, int32_t ACellCount,
                                     TdxTable::TdxTableAutoFitBehaviorType AAutoFitBehavior,
                                     int32_t AFixedColumnWidths) {
  return InsertTable(ALogPosition, ARowCount, ACellCount, AAutoFitBehavior, AFixedColumnWidths,
                     UnsetColumnWidth, /*AForceVisible=*/false,
                     /*AMatchHorizontalTableIndentsToTextEdge=*/false);
}

TdxTable* TdxPieceTable::InsertTable(int32_t ALogPosition, int32_t ARowCount, int32_t ACellCount,
                                     TdxTable::TdxTableAutoFitBehaviorType AAutoFitBehavior,
                                     int32_t AFixedColumnWidths, bool AForceVisible,
                                     bool AMatchHorizontalTableIndentsToTextEdge) {
  return InsertTable(ALogPosition, ARowCount, ACellCount, AAutoFitBehavior, AFixedColumnWidths,
                     UnsetColumnWidth, AForceVisible, AMatchHorizontalTableIndentsToTextEdge);
}

TdxTable* TdxPieceTable::InsertTable(int32_t ALogPosition, int32_t ARowCount, int32_t ACellCount,
                                     TdxTable::TdxTableAutoFitBehaviorType AAutoFitBehavior,
                                     int32_t AFixedColumnWidths, int32_t AOuterColumnWidth,
                                     bool AForceVisible, bool AMatchHorizontalTableIndentsToTextEdge) {
  if (ARowCount <= 0) throw platform::ArgumentException(u"ARowCount");
  if (ACellCount <= 0) throw platform::ArgumentException(u"ACellCount");
  // A position outside the text would insert nowhere; the product is checked so that a huge
  // request is refused instead of inserting marks without end.
  if (ALogPosition < 0 || ALogPosition > DocumentEndLogPosition())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"ALogPosition", ALogPosition);
  const int64_t cells = static_cast<int64_t>(ARowCount) * ACellCount;
  if (cells > 63 * 4096) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"ACellCount", ACellCount);
  TdxDocumentModel* model = DocumentModel();
  return model->RunInUpdate([&] {
    TdxTable* table = InTransaction(model, [&] {
      int32_t position = ALogPosition;
      TdxParagraph* paragraph = FindParagraph(position);
      int32_t paragraphIndex = paragraph->Index();
      if (position != paragraph->LogPosition()) {
        InsertParagraph(position, AForceVisible);
        ++position;
        ++paragraphIndex;
      }
      InsertParagraphs(position, static_cast<int32_t>(cells), AForceVisible);
      ConvertParagraphsToTable(paragraphIndex, ARowCount, ACellCount);
      TdxTable* result = TableCellsManager()->GetCell(paragraphIndex)->Table();
      result->InitializeColumnWidths(AAutoFitBehavior, AFixedColumnWidths, AOuterColumnWidth,
                                     AMatchHorizontalTableIndentsToTextEdge);
      ValidateTableIndent(*result);
      return result;
    });
    model->InvalidateDocumentLayout();
    using L = TdxRichEditTableLookType;
    table->SetTableLook(
        TdxRichEditTableLookTypes{L::ApplyFirstRow, L::ApplyFirstColumn, L::DoNotApplyColumnBanding});
    return table;
  });
}

void TdxPieceTable::ValidateTableIndent(TdxTable& ATable) {
  TdxParagraph& first = *Paragraphs()->GetItem(ATable.StartParagraphIndex());
  const int32_t leftIndent = first.LeftIndent();
  const int32_t firstLineIndent = first.FirstLineIndent();
  const TdxRichEditParagraphFirstLineIndent type = first.MergedParagraphFormatting().FirstLineIndentType();
  if (leftIndent == 0 && firstLineIndent == 0 && type == TdxRichEditParagraphFirstLineIndent::None) return;
  if (leftIndent != 0) {
    TdxWidthUnit& indent = *ATable.TableProperties()->TableIndent();
    indent.SetType(TdxWidthUnitType::ModelUnits);
    indent.SetValue(leftIndent);
  }
  for (int32_t p = ATable.StartParagraphIndex(); p <= ATable.EndParagraphIndex(); ++p) {
    TdxParagraphProperties& properties = *Paragraphs()->GetItem(p)->ParagraphProperties();
    properties.SetLeftIndent(0);
    properties.SetFirstLineIndent(0);
    properties.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::None);
  }
}

TdxTable* TdxPieceTable::JoinTableWithPrevious(TdxTable* ATable) {
  const int32_t start = ATable->StartParagraphIndex();
  if (start == 0) return ATable;
  const TdxTableCell* previousCell = TableCellsManager()->GetCell(start - 1);
  if (!previousCell) return ATable;
  // The paragraph before may lie in a table nested deeper or less deep; only one at the same level
  // and in the same parent cell joins.
  TdxTable* previous = previousCell->Table();
  while (previous && previous->NestedLevel() > ATable->NestedLevel())
    previous = previous->ParentCell() ? previous->ParentCell()->Table() : nullptr;
  if (!previous || previous->NestedLevel() != ATable->NestedLevel() ||
      previous->ParentCell() != ATable->ParentCell() || previous->EndParagraphIndex() != start - 1)
    return ATable;
  JoinTables(previous, ATable);
  return previous;
}

bool TdxPieceTable::ShouldDeleteTable(const TdxTable& ATable, const TdxRunInfo& ARunInfo,
                                      bool ADocumentLastParagraphSelected) const {
  const int32_t t1 = Paragraphs()->GetItem(ATable.StartParagraphIndex())->FirstRunIndex();
  const int32_t t2 = Paragraphs()->GetItem(ATable.EndParagraphIndex())->LastRunIndex();
  const int32_t s1 = ARunInfo.Start().RunIndex();
  const int32_t s2 = ARunInfo.End().RunIndex();
  const bool beyond = s2 > t2 || ADocumentLastParagraphSelected;
  return (s1 <= t1 && beyond) || (s1 < t1 && s2 == t2);
}

void TdxPieceTable::DeleteTablesByNestedLevel(TdxTableCellNode& ANode, const TdxRunInfo& ARunInfo,
                                              bool ADocumentLastParagraphSelected) {
  const TdxTableCellNodeSortedList* children = ANode.ChildNodes();
  if (!children) return;
  for (int32_t i = children->Count() - 1; i >= 0; --i) {
    TdxTableCellNode& child = *children->Items(i);
    if (child.ChildNodes() && child.ChildNodes()->Count() > 0)
      DeleteTablesByNestedLevel(child, ARunInfo, ADocumentLastParagraphSelected);
    TdxTableCell* cell = child.Cell();
    if (!cell) continue;
    TdxTable* table = cell->Table();
    if (!table || table->FirstRow()->FirstCell() != cell) continue;
    if (ShouldDeleteTable(*table, ARunInfo, ADocumentLastParagraphSelected)) DeleteTableCore(table);
  }
}

void TdxPieceTable::DeleteSelectedTables(const TdxRunInfo& ARunInfo, bool ADocumentLastParagraphSelected) {
  if (ARunInfo.Start() == ARunInfo.End() && !ADocumentLastParagraphSelected) return;
  const std::unique_ptr<TdxTableCellNode> root = TableCellsManager()->GetCellSubTree(
      ARunInfo.Start().ParagraphIndex(), ARunInfo.End().ParagraphIndex(), 0);
  if (root) DeleteTablesByNestedLevel(*root, ARunInfo, ADocumentLastParagraphSelected);
}

void TdxPieceTable::ApplyTableStyleCore(const std::vector<TdxTable*>& ATables, int32_t AStyleIndex) {
  TdxDocumentModel* model = DocumentModel();
  InTransaction(model, [&] {
    for (TdxTable* table : ATables) {
      model->RunInUpdate([&] {
        TdxTableProperties& properties = *table->TableProperties();
        properties.ResetUse(~(TdxTablePropertiesOptions::MaskUseTableLook |
                              TdxTablePropertiesOptions::MaskUsePreferredWidth));
        for (int32_t r = 0; r < table->Rows()->Count(); ++r) {
          const TdxTableRow& row = *table->Rows()->Items(r);
          for (int32_t c = 0; c < row.Cells()->Count(); ++c)
            row.Cells()->Items(c)->Properties()->ResetUse(
                ~TdxTableCellPropertiesOptions::MaskUsePreferredWidth);
        }
        TdxTableCachedFormattingResetter{table}.ResetFromRow(0);
        using A = TdxDocumentModelChangeAction;
        ApplyChangesCore({A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetRuler},
                         Paragraphs()->GetItem(table->StartParagraphIndex())->FirstRunIndex(),
                         Paragraphs()->GetItem(table->EndParagraphIndex())->LastRunIndex());
        table->SetStyleIndex(AStyleIndex);
      });
    }
  });
}

void TdxPieceTable::MergeCellsHorizontally(const TdxSelectedCellsCollection& ASelectedCells) {
  if (ASelectedCells.RowsCount() == 0) return;
  const int32_t top = ASelectedCells.GetNormalizedTopRowIndex();
  const int32_t bottom = ASelectedCells.GetNormalizedBottomRowIndex();
  const int32_t step = top <= bottom ? 1 : -1;
  const int32_t distance = std::abs(bottom - top);
  for (int32_t b = 0; b <= distance; ++b) {
    const TdxSelectedCellsIntervalInRow& interval = *ASelectedCells.GetItem(top + b * step);
    TdxTableCell* start = interval.NormalizedStartCell();
    if (start == nullptr) continue;
    const int32_t span = ASelectedCells.GetNormalizedColumnSpan(interval);
    if (start->VerticalMerging() == TdxMergingState::Restart) {
      // The cells below that continue the merge take the same width; their rows are done with it.
      const std::unique_ptr<TdxTableCellList> group =
          TdxTableCellVerticalBorderCalculator::GetVerticalSpanCells(start, false);
      for (size_t k = 1; k < group->size(); ++k) MergeTableCellsHorizontally((*group)[k], span);
      b += static_cast<int32_t>(group->size()) - 1;
    }
    MergeTableCellsHorizontally(start, span);
  }
}

void TdxPieceTable::MergeCells(const TdxSelectedCellsCollection* ASelectedCells) {
  if (ASelectedCells == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ASelectedCells", nullptr);
  if (!ASelectedCells->IsNotEmpty()) return;
  // The rows of the selection are read before the merges change the cells: the first row's
  // start cell stays where it is, since every merge grows a cell to the right or downwards.
  TdxTableCell* topLeft = ASelectedCells->NormalizedFirst()->NormalizedStartCell();
  // A top-left cell that only continues a merge from above the selection is part of a cell the
  // selection does not hold whole: merging into it would hand the row's content to a cell that
  // shows none, and the row would then go with it.
  if (topLeft == nullptr || topLeft->VerticalMerging() == TdxMergingState::Continue) return;
  const int32_t rows = ASelectedCells->RowsCount();
  TdxDocumentModel* model = DocumentModel();
  model->RunInUpdate([&] {
    InTransaction(model, [&] {
      MergeCellsHorizontally(*ASelectedCells);
      MergeTableCellsVertically(topLeft, rows);
    });
  });
}

void TdxPieceTable::FixTables() {
  for (int32_t t = 0; t < Tables()->Count(); ++t) {
    TdxTable& table = *Tables()->GetTable(t);
    table.Normalize();
    table.NormalizeRows();
    table.NormalizeTableGrid();
    table.NormalizeCellColumnSpans();
  }
}

// Paragraphs and numbering

void TdxPieceTable::ApplyParagraphStyleCore(int32_t ALogPositionStart, int32_t ALength, int32_t AStyleIndex) {
  InTransaction(DocumentModel(), [&] {
    const std::unique_ptr<TdxRunInfo> info = FindRunInfo(ALogPositionStart, ALength);
    for (int32_t p = info->Start().ParagraphIndex(); p <= info->End().ParagraphIndex(); ++p)
      ChangeParagraphStyle(*Paragraphs()->GetItem(p), AStyleIndex);
  });
}

void TdxPieceTable::ChangeParagraphStyle(TdxParagraph& AParagraph, int32_t AStyleIndex) {
  AParagraph.SetParagraphStyleIndex(AStyleIndex);
}

void TdxPieceTable::DeleteNumerationFromParagraph(TdxParagraph& AParagraph) {
  if (!AParagraph.IsInList()) TdxRichEditExceptions::RaiseInvalidObjectValue(u"paragraph", &AParagraph);
  TdxDocumentModel* model = DocumentModel();
  model->RunInUpdate([&] {
    InTransaction(model, [&] {
      WriteParagraphLeftIndent(AParagraph);
      RemoveNumberingFromParagraph(AParagraph);
    });
  });
}

void TdxPieceTable::WriteParagraphLeftIndent(TdxParagraph& AParagraph) {
  const TdxDocumentModel* model = DocumentModel();
  const int32_t listIndex = AParagraph.GetNumberingListIndex();
  if (!model->NumberingLists()->IsIndexValid(listIndex)) return;
  const TdxNumberingList& list = *model->NumberingLists()->GetItem(listIndex);
  const int32_t levelIndex = AParagraph.GetListLevelIndex();
  if (levelIndex < 0 || levelIndex >= list.Levels().Count()) return;
  const TdxAbstractListLevel& level = *list.Levels().GetItem(levelIndex);
  const int32_t leftIndent = AParagraph.LeftIndent();
  int32_t newLeftIndent = leftIndent - level.ListLevelProperties()->OriginalLeftIndent();
  if (TdxNumberingListHelper::GetListType(list) == TdxRichEditNumberingType::MultiLevel &&
      AParagraph.MergedParagraphFormatting().FirstLineIndentType() ==
          TdxRichEditParagraphFirstLineIndent::Hanging)
    newLeftIndent = leftIndent - AParagraph.FirstLineIndent();
  TdxParagraphProperties& properties = *AParagraph.ParagraphProperties();
  properties.SetLeftIndent(std::max(0, newLeftIndent));
  properties.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::None);
  properties.SetFirstLineIndent(0);
}

// Fields

namespace {
// The updater of a document without a field engine: every result stays as it is.
class TdxKeepResultsFieldUpdater : public IdxFieldUpdater {
 public:
  int32_t UpdateFields(TdxUpdateFieldOperationType) override { return 0; }
  int32_t UpdateFields(const std::vector<TdxField*>&, TdxField*, TdxUpdateFieldOperationType) override {
    return 0;
  }
  int32_t UpdateField(TdxField*, TdxUpdateFieldOperationType) override { return 0; }
};
}  // namespace

std::unique_ptr<IdxFieldUpdater> TdxPieceTable::CreateFieldUpdater() {
  const std::shared_ptr<IdxFieldCalculatorService> service =
      DocumentModel()->GetService<IdxFieldCalculatorService>();
  return service ? service->CreateFieldUpdater(*this) : nullptr;
}

IdxFieldUpdater* TdxPieceTable::FieldUpdater() {
  // Made on first use: the field engine registers itself after the document and its parts exist.
  if (!FFieldUpdater) FFieldUpdater = CreateFieldUpdater();
  static TdxKeepResultsFieldUpdater keepResults;
  return FFieldUpdater ? FFieldUpdater.get() : &keepResults;
}

TdxCalculateFieldResult TdxPieceTable::CalculateFieldResult(const TdxField& AField,
                                                            TdxMailMergeDataMode AMailMergeDataMode,
                                                            TdxUpdateFieldOperationType AUpdateType) {
  const std::shared_ptr<IdxFieldCalculatorService> service =
      DocumentModel()->GetService<IdxFieldCalculatorService>();
  if (!service) return TdxCalculateFieldResult();
  return service->CalculateField(*this, AField, AUpdateType, AMailMergeDataMode);
}

void TdxPieceTable::AddFieldToTable(std::unique_ptr<TdxField> AField, int32_t AIndex) {
  if (!AField) TdxRichEditExceptions::RaiseInvalidObjectValue(u"field", nullptr);
  if (AIndex < 0 || AIndex > Fields().Count())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"index", AIndex);
  InTransaction(DocumentModel(), [&] {
    auto item = std::make_unique<TdxInsertFieldHistoryItem>(this);
    item->SetInsertedFieldIndex(AIndex);
    item->SetInsertedField(std::move(AField));
    DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
  });
}

// Content

void TdxPieceTable::ReplaceTextWithMultilineText(int32_t APosition, int32_t ALength, const String& AText) {
  TdxDocumentModel* model = DocumentModel();
  model->RunInUpdate([&] {
    DeleteContent(APosition, ALength, false);
    // The deletion may take more with it (a whole field, a table's surroundings): the text goes
    // where the range began, which is never past the end.
    InsertPlainText(std::min(APosition, DocumentEndLogPosition()), AText);
    if (auto* selection = dynamic_cast<TdxSelection*>(model->Selection()))
      selection->SetStartCell(selection->Start());
  });
}

void TdxPieceTable::ReplaceTextWithPicture(int32_t APosition, int32_t ALength, const TdxOfficeImage& AImage) {
  TdxDocumentModel* model = DocumentModel();
  model->RunInUpdate([&] {
    DeleteContent(APosition, ALength, false);
    InsertInlinePicture(std::min(APosition, DocumentEndLogPosition()), AImage, 100, 100);
    if (auto* selection = dynamic_cast<TdxSelection*>(model->Selection()))
      selection->SetStartCell(selection->Start());
  });
}

void TdxPieceTable::InsertDocumentModelContent(TdxDocumentModel* ADocumentModel, int32_t APos,
                                               bool ACopyBetweenInternalModels, bool ASuppressFieldsUpdate,
                                               bool ASuppressParentFieldsUpdate) {
  TdxPieceTableInsertContentConvertedToDocumentModelCommand command(this, ADocumentModel, APos, false);
  // The paste command converts every source the same way and updates the parent fields of
  // the insertion point with the pasted ones, so the two other flags change nothing here.
  (void)ACopyBetweenInternalModels;
  (void)ASuppressParentFieldsUpdate;
  command.SetSuppressFieldsUpdate(ASuppressFieldsUpdate);
  command.Execute();
}

void TdxPieceTable::RemoveLastParagraph(int32_t AOriginalParagraphCount) {
  auto item = std::make_unique<TdxRemoveLastParagraphHistoryItem>(this);
  item->SetOriginalParagraphCount(AOriginalParagraphCount);
  DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
}

// Removing the last paragraph

void TdxRemoveLastParagraphHistoryItem::Execute() {
  auto& pieceTable = *static_cast<TdxPieceTable*>(PieceTable());
  TdxParagraphCollection& paragraphs = *pieceTable.Paragraphs();
  if (FOriginalParagraphCount < 2 || FOriginalParagraphCount != paragraphs.Count())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"originalParagraphCount", FOriginalParagraphCount);
  // The paragraph before takes in the empty one and gives up its own mark: the structure
  // notifications then carry bookmarks, permissions, fields and sections along, which taking the
  // last paragraph out of the tree would not (a position at the old end would be left beyond
  // the new one). The paragraph object before, with its properties, stays.
  TdxParagraph* previous = paragraphs.GetItem(FOriginalParagraphCount - 2);
  TdxParagraph* last = paragraphs.GetItem(FOriginalParagraphCount - 1);
  const int32_t mark = previous->LastRunIndex();
  pieceTable.ApplyChanges(TdxDocumentModelChangeType::DeleteContent, mark, mark + 1);
  auto merge = std::make_unique<TdxMergeParagraphsHistoryItem>(&pieceTable, previous, last, true);
  merge->SetTableCell(pieceTable.GetParagraphTableCell(previous->Index()));
  merge->Execute();
  AddItem(std::move(merge));
  std::unique_ptr<TdxSimpleTextRunsDeletedHistoryItem> runs = pieceTable.CreateTextRunsDeletedHistoryItem();
  runs->SetParagraphIndex(previous->Index());
  runs->SetRunIndex(mark);
  runs->SetDeletedRunCount(1);
  runs->Execute();
  AddItem(std::move(runs));
}

void TdxPieceTable::UnsafeRemoveLastSpaceSymbolRun() {
  if (Runs()->Count() < 2) return;
  const int32_t runIndex = Runs()->Count() - 2;
  const TdxTextRunBase* run = Runs()->GetItem(runIndex);
  if (typeid(*run) != typeid(TdxTextRun)) return;
  // Only the space written in place of a paragraph mark goes; any other last character is text.
  if (GetRunText(runIndex).back() != u' ') return;
  if (run->Length() == 1) {
    // The space stands for a paragraph mark the target could not take; it leaves no trace in
    // the history.
    TdxUnsafeDocumentModelEditor& editor = *SimpleDocumentModel()->UnsafeEditor();
    editor.DeleteRuns(this, runIndex, 1);
  } else {
    DeleteContent(DocumentEndLogPosition() - 1, 1, false);
  }
}

namespace dxPieceTable {
bool IsNumberingAllowed(const TdxDocumentModel& ADocumentModel) {
  return IsBulletedNumberingAllowed(ADocumentModel) || IsSimpleNumberingAllowed(ADocumentModel) ||
         IsMultiLevelNumberingAllowed(ADocumentModel);
}
bool IsMultiLevelNumberingAllowed(const TdxDocumentModel& ADocumentModel) {
  return ADocumentModel.DocumentCapabilities()->Numbering()->MultiLevelAllowed();
}
bool IsBulletedNumberingAllowed(const TdxDocumentModel& ADocumentModel) {
  return ADocumentModel.DocumentCapabilities()->Numbering()->BulletedAllowed();
}
bool IsSimpleNumberingAllowed(const TdxDocumentModel& ADocumentModel) {
  return ADocumentModel.DocumentCapabilities()->Numbering()->SimpleAllowed();
}
bool IsOnlyBulletedNumberingAllowed(const TdxDocumentModel& ADocumentModel) {
  return IsBulletedNumberingAllowed(ADocumentModel) && !IsSimpleNumberingAllowed(ADocumentModel);
}
bool IsOnlySimpleNumberingAllowed(const TdxDocumentModel& ADocumentModel) {
  return IsSimpleNumberingAllowed(ADocumentModel) && !IsBulletedNumberingAllowed(ADocumentModel);
}
bool IsHyperlinksAllowed(const TdxDocumentModel& ADocumentModel) {
  return ADocumentModel.DocumentCapabilities()->HyperlinksAllowed();
}
bool IsInlinePicturesAllowed(const TdxDocumentModel& ADocumentModel) {
  return ADocumentModel.DocumentCapabilities()->InlinePicturesAllowed();
}
bool SectionColumnsDifferFromDefault(const TdxSectionColumns& AColumns,
                                     const TdxDocumentModel& ADocumentModel) {
  const TdxColumnsInfo& defaults = TdxDocumentCache::Of(&ADocumentModel).ColumnsInfoCache()->DefaultItem();
  return AColumns.EqualWidthColumns() != defaults.EqualWidthColumns() ||
         AColumns.ColumnCount() != defaults.ColumnCount() || AColumns.Space() != defaults.Space() ||
         AColumns.DrawVerticalSeparator() != defaults.DrawVerticalSeparator();
}
}  // namespace dxPieceTable
