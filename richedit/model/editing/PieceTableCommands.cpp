#include "richedit/model/editing/PieceTableCommands.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/TryFinally.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/SectionHistoryItems.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace pieceTableCommandsDetail {
void CheckLogPosition(const TdxSimplePieceTable& APieceTable, int32_t ALogPosition) {
  // Behind the final paragraph mark nothing can go: the position would have no paragraph.
  if (ALogPosition < 0 || ALogPosition > APieceTable.DocumentEndLogPosition())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPosition", ALogPosition);
}

void CheckText(const String& AText) {
  if (AText.empty()) TdxRichEditExceptions::RaiseInvalidValue(u"text", u"");
}

// Undoes the items of the open transaction from AFirst on, last first, and drops them. An item
// that cannot be undone stops the rollback: what is left stays recorded, so that undo can still
// take it back.
void RollBack(TdxDocumentHistory& AHistory, TdxCompositeHistoryItem& ATransaction, int32_t AFirst) {
  for (int32_t i = ATransaction.Count() - 1; i >= AFirst; --i) {
    TdxHistoryItem* item = ATransaction.GetItem(i);
    try {
      item->Undo();
    } catch (...) {
      return;
    }
    AHistory.Withdraw(item);
  }
}

// Opens the update and the transaction, runs the edit between the two reports and closes both on
// every way out; an error of the edit wins over one of the closing.
// A command that fails half way takes back what it did before the error reaches the caller, so
// that it adds no undo step and leaves the document as it was.
template <typename TStart, typename TEdit, typename TFinish>
void RunCommandEdit(TdxCustomDocumentModel* AModel, TStart&& AStart, TEdit&& AEdit, TFinish&& AFinish) {
  // Only the engine's own errors roll back: an error of a listener (of the history's content
  // notifications, say) leaves the edit as far as it got, and one that closing the transaction
  // raises comes after the edit is whole.
  AModel->RunInUpdate([&] {
    TdxDocumentHistory* history = AModel->History();
    TdxHistoryTransaction::Run(history, [&] {
      TdxCompositeHistoryItem* transaction = history->Transaction();
      const int32_t first = transaction != nullptr ? transaction->Count() : 0;
      try {
        AStart();
        platform::TryFinally(AEdit, AFinish);
      } catch (const platform::Exception&) {
        if (transaction != nullptr && history->Transaction() == transaction)
          RollBack(*history, *transaction, first);
        throw;
      }
    });
  });
}

// The section of a paragraph of the main text; -1 for other piece tables, whose paragraphs the
// section list does not describe, and for a paragraph outside every section (while a reader
// builds the list).
int32_t MainTextSectionOf(const TdxSimplePieceTable& APieceTable, int32_t AParagraphIndex) {
  const TdxCustomDocumentModel& model = *APieceTable.DocumentModel();
  if (&APieceTable != model.MainPart()) return -1;
  const int32_t section = APieceTable.LookupSectionIndexByParagraphIndex(AParagraphIndex);
  const TdxCustomSectionCollection& sections = *model.Sections();
  if (section < 0 || section >= sections.Count()) return -1;
  const TdxCustomSection& found = *sections.GetItem(section);
  return found.FirstParagraphIndex() <= AParagraphIndex && AParagraphIndex <= found.LastParagraphIndex()
             ? section
             : -1;
}

int32_t LastRunOf(const TdxSimplePieceTable& APieceTable, int32_t AParagraphIndex) {
  const TdxSimpleParagraphCollection& paragraphs = *APieceTable.Paragraphs();
  return paragraphs.GetItem(std::min(AParagraphIndex, paragraphs.Count() - 1))->LastRunIndex();
}

bool StaysInOneParagraph(const String& AText) {
  // Tabs are ordinary text; every other control character may break the paragraph, the line, the
  // column or the page, whose effects the caller does not weigh.
  return std::none_of(AText.begin(), AText.end(), [](Char AChar) { return AChar < u' ' && AChar != u'\t'; });
}

bool IsPlainTextRun(const TdxTextRunBase& ARun) { return typeid(ARun) == typeid(TdxTextRun); }

bool IsHidden(TdxTextRunBase& ARun) {
  // A run that never merged its formatting is asked without merging it: what it merges is left
  // for the layout to ask, as a run fresh from an edit.
  if (ARun.MergedCharacterFormattingCacheIndex() >= 0) return ARun.Hidden();
  return ARun.GetMergedCharacterProperties()->Info().Hidden();
}

// Whether the layout of the main text reads nothing of paragraph AParagraphIndex's text outside
// that paragraph, so that an edit of its text alone lays out the paragraph alone; a paragraph on
// the page below it keeps its measured words and moves only when the edited one changes height.
// Not so where a paragraph is laid out with others: a hidden mark, or one inside a field, joins it
// to the next; a mark that ends a section also ends that section's page settings; cells of a table
// are placed together, and so are the paragraphs of a frame. Other piece tables are laid out
// whole anyway.
bool LaidOutAlone(const TdxSimplePieceTable& APieceTable, int32_t AParagraphIndex) {
  const TdxSimpleParagraphCollection& paragraphs = *APieceTable.Paragraphs();
  if (AParagraphIndex < 0 || AParagraphIndex >= paragraphs.Count()) return false;
  const auto* full = dynamic_cast<const TdxPieceTable*>(&APieceTable);
  if (full == nullptr || &APieceTable != APieceTable.DocumentModel()->MainPart()) return false;
  if (full->TableCellsManager()->IsInCell(AParagraphIndex)) return false;
  const TdxSimpleParagraph& paragraph = *paragraphs.GetItem(AParagraphIndex);
  const int32_t mark = paragraph.LastRunIndex();
  if (IsHidden(*APieceTable.Runs()->GetItem(mark)) || APieceTable.FindFieldByRunIndex(mark) != nullptr)
    return false;
  if (paragraph.FrameProperties() != nullptr) return false;
  if (AParagraphIndex + 1 >= paragraphs.Count()) return true;
  if (paragraphs.GetItem(AParagraphIndex + 1)->FrameProperties() != nullptr) return false;
  const int32_t section = MainTextSectionOf(APieceTable, AParagraphIndex);
  return section >= 0 &&
         APieceTable.DocumentModel()->Sections()->GetItem(section)->LastParagraphIndex() != AParagraphIndex;
}

// Reports the text of paragraph AParagraphIndex as changed, from the first run of AFirstParagraph
// on: the change ends where the paragraph's mark starts. The end of the mark would be the start of
// the next paragraph, which the layout takes as changed too. An empty paragraph has no text to
// end at: before an edit it reports its start alone (the edit's own report ends it), after one its
// mark.
void ReportParagraphText(TdxSimplePieceTable& APieceTable, TdxDocumentModelChangeType AChangeType,
                         int32_t AFirstParagraph, int32_t AParagraphIndex, bool ABeforeEdit) {
  const TdxSimpleParagraphCollection& paragraphs = *APieceTable.Paragraphs();
  const TdxSimpleParagraph& paragraph = *paragraphs.GetItem(AParagraphIndex);
  const int32_t mark = paragraph.LastRunIndex();
  const int32_t end = mark > paragraph.FirstRunIndex() ? mark - 1 : ABeforeEdit ? -1 : mark;
  APieceTable.ApplyChanges(AChangeType, paragraphs.GetItem(AFirstParagraph)->FirstRunIndex(), end);
}
}  // namespace pieceTableCommandsDetail

using namespace pieceTableCommandsDetail;

// Framework

TdxCustomDocumentModel* TdxCustomPieceTableCommand::DocumentModel() const {
  return FPieceTable->DocumentModel();
}

void TdxModelEditCommand::StartEdit() {
  ComputeTarget();
  ReportChangesBefore();
}

void TdxModelEditCommand::FinishEdit() { ReportChangesAfter(); }

void TdxModelEditCommand::Execute() {
  RunCommandEdit(
      EditedDocumentModel(), [this] { StartEdit(); }, [this] { EditCore(); }, [this] { FinishEdit(); });
}

TdxPieceTableCommand::TdxPieceTableCommand(TdxPieceTable* APieceTable)
    : TdxSimplePieceTableCommand(APieceTable) {}

TdxPieceTable* TdxPieceTableCommand::FullPieceTable() const {
  return static_cast<TdxPieceTable*>(PieceTable());
}

TdxDocumentModel* TdxPieceTableCommand::FullDocumentModel() const {
  return FullPieceTable()->DocumentModel();
}

void TdxPieceTableInsertObjectCommand::ReportChangesBefore() {
  TdxSimplePieceTable& table = *PieceTable();
  // Before the edit the next paragraph is reported too: a new mark moves the paragraph's own mark
  // and its text after the position into the paragraph that follows. Text that stays inside a
  // paragraph laid out on its own changes that paragraph's text alone.
  FReportsTextAlone = InsertsInsideItsParagraph() && LaidOutAlone(table, FParagraphIndex);
  // The last paragraph of a section after the first is reported from the one before it, whose
  // layout a section break there changes too; text alone inside it breaks nothing (the document's
  // last paragraph, as a section's own last one ending with a break is never laid out alone), and
  // the paragraph before, often a long one of many rows, keeps its rows.
  const int32_t section = MainTextSectionOf(table, FParagraphIndex);
  FApplyChangesParagraphIndex = FParagraphIndex;
  if (!FReportsTextAlone && section >= 1 && FParagraphIndex > 0 &&
      FParagraphIndex == DocumentModel()->Sections()->GetItem(section)->LastParagraphIndex())
    FApplyChangesParagraphIndex = FParagraphIndex - 1;
  if (FReportsTextAlone) {
    ReportParagraphText(table, ChangeKind(), FApplyChangesParagraphIndex, FParagraphIndex, true);
    return;
  }
  const int32_t firstRun = table.Paragraphs()->GetItem(FApplyChangesParagraphIndex)->FirstRunIndex();
  table.ApplyChanges(ChangeKind(), firstRun, LastRunOf(table, FParagraphIndex + 1));
}

void TdxPieceTableInsertObjectCommand::ReportChangesAfter() {
  TdxSimplePieceTable& table = *PieceTable();
  if (FReportsTextAlone) {
    ReportParagraphText(table, ChangeKind(), FApplyChangesParagraphIndex, FParagraphIndex, false);
    return;
  }
  const int32_t firstRun = table.Paragraphs()->GetItem(FApplyChangesParagraphIndex)->FirstRunIndex();
  table.ApplyChanges(ChangeKind(), firstRun, LastRunOf(table, FParagraphIndex));
}

TdxPieceTableInsertObjectAtLogPositionCommand::TdxPieceTableInsertObjectAtLogPositionCommand(
    TdxSimplePieceTable* APieceTable, int32_t ALogPosition, bool AForceVisible)
    : TdxSimplePieceTableInsertObjectCommand(APieceTable),
      FLogPosition(ALogPosition),
      FForceVisible(AForceVisible) {
  CheckLogPosition(*APieceTable, ALogPosition);
}

int32_t TdxPieceTableInsertObjectAtLogPositionCommand::FindTargetParagraph() {
  return PieceTable()->FindParagraphIndex(FLogPosition, true);
}

TdxPieceTableInsertObjectAtInputPositionCommand::TdxPieceTableInsertObjectAtInputPositionCommand(
    TdxSimplePieceTable* APieceTable, TdxInputPosition& APosition, bool AForceVisible)
    : TdxSimplePieceTableInsertObjectCommand(APieceTable),
      FPosition(&APosition),
      FForceVisible(AForceVisible) {
  CheckLogPosition(*APieceTable, APosition.LogPosition());
}

int32_t TdxPieceTableInsertObjectAtInputPositionCommand::FindTargetParagraph() {
  // The log position decides; a stale paragraph index in the position would report the wrong
  // paragraph.
  return PieceTable()->FindParagraphIndex(FPosition->LogPosition(), true);
}

// Text

TdxPieceTableInsertTextAtLogPositionCommand::TdxPieceTableInsertTextAtLogPositionCommand(
    TdxSimplePieceTable* APieceTable, int32_t ALogPosition, const String& AText, bool AForceVisible)
    : TdxSimplePieceTableInsertObjectAtLogPositionCommand(APieceTable, ALogPosition, AForceVisible),
      FText(AText) {
  CheckText(AText);
}

bool TdxPieceTableInsertTextAtLogPositionCommand::InsertsInsideItsParagraph() const {
  return StaysInOneParagraph(FText);
}

void TdxPieceTableInsertTextAtLogPositionCommand::EditCore() {
  PieceTable()->InsertTextCore(FParagraphIndex, FLogPosition, FText, FForceVisible);
}

void TdxPieceTableInsertPlainTextAtLogPositionCommand::InsertLines(int32_t ALogPosition,
                                                                   const String& AText) {
  TdxSimplePieceTable& table = *PieceTable();
  int32_t position = ALogPosition;
  const TdxTextRunBase* firstLineRun = nullptr;
  size_t start = 0;
  for (size_t i = 0; i <= AText.size(); ++i) {
    const bool atEnd = i == AText.size();
    const Char c = atEnd ? 0 : AText[i];
    if (!atEnd && c != u'\r' && c != u'\n') continue;
    if (i > start) {
      const String line = AText.substr(start, i - start);
      table.InsertTextCore(table.FindParagraphIndex(position), position, line, FForceVisible);
      TdxTextRunBase* run = table.Runs()->GetItem(table.LastInsertedRunInfo().RunIndex());
      // Every later line looks like the first one, whatever its new paragraph would give it.
      if (!firstLineRun)
        firstLineRun = run;
      else
        run->ApplyFormatting(*firstLineRun->OwnCharacterFormatting().Info(),
                             firstLineRun->OwnCharacterFormatting().Options(),
                             firstLineRun->CharacterStyleIndex(), false);
      position += static_cast<int32_t>(line.size());
    }
    if (atEnd) break;
    table.InsertParagraphCore(table.FindParagraphIndex(position), position, FForceVisible);
    ++position;
    if (c == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n') ++i;
    start = i + 1;
  }
}

TdxPieceTableInsertFieldSymbolResultAtInputPositionCommand::
    TdxPieceTableInsertFieldSymbolResultAtInputPositionCommand(TdxPieceTable* APieceTable,
                                                               int32_t ALogPosition, Char ASymbol)
    : TdxPieceTableInsertTextAtLogPositionCommand(APieceTable, ALogPosition, String(1, ASymbol), false),
      FSymbol(ASymbol) {}

void TdxPieceTableInsertFieldSymbolResultAtInputPositionCommand::EditCore() {
  static_cast<TdxPieceTable*>(PieceTable())
      ->InsertInsertFieldSymbolResultCore(FParagraphIndex, FLogPosition, FForceVisible, FSymbol);
}

TdxPieceTableInsertTextAtInputPositionCommand::TdxPieceTableInsertTextAtInputPositionCommand(
    TdxSimplePieceTable* APieceTable, TdxInputPosition& APosition, const String& AText, bool AForceVisible)
    : TdxPieceTableInsertObjectAtInputPositionCommand(APieceTable, APosition, AForceVisible), FText(AText) {
  CheckText(AText);
}

bool TdxPieceTableInsertTextAtInputPositionCommand::InsertsInsideItsParagraph() const {
  return StaysInOneParagraph(FText);
}

void TdxPieceTableInsertTextAtInputPositionCommand::EditCore() {
  PieceTable()->InsertTextCore(*FPosition, FText, FForceVisible);
}

TdxPieceTableInsertPlainTextAtInputPositionCommand::TdxPieceTableInsertPlainTextAtInputPositionCommand(
    TdxSimplePieceTable* APieceTable, TdxInputPosition& APosition, const String& AText)
    : TdxPieceTableInsertObjectAtInputPositionCommand(APieceTable, APosition, false), FText(AText) {
  CheckText(AText);
}

bool TdxPieceTableInsertPlainTextAtInputPositionCommand::InsertsInsideItsParagraph() const {
  return StaysInOneParagraph(FText);
}

void TdxPieceTableInsertPlainTextAtInputPositionCommand::InsertLines(TdxInputPosition& APosition,
                                                                     const String& AText) {
  TdxSimplePieceTable& table = *PieceTable();
  size_t start = 0;
  for (size_t i = 0; i <= AText.size(); ++i) {
    const bool atEnd = i == AText.size();
    const Char c = atEnd ? 0 : AText[i];
    if (!atEnd && c != u'\r' && c != u'\n') continue;
    if (i > start) table.InsertTextCore(APosition, AText.substr(start, i - start), false);
    if (atEnd) break;
    const int32_t markRun = table.InsertParagraphCore(APosition);
    table.Runs()->GetItem(markRun)->ApplyFormatting(APosition, false);
    // The text after the mark now belongs to the new next paragraph.
    APosition.SetLogPosition(APosition.LogPosition() + 1);
    APosition.SetParagraphIndex(APosition.ParagraphIndex() + 1);
    if (c == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n') ++i;
    start = i + 1;
  }
}

// Paragraphs

namespace pieceTableCommandsDetail {
void ApplyNumberingToInserted(TdxSimplePieceTable& APieceTable, int32_t AParagraphIndex) {
  // Only the full piece table keeps lists.
  if (auto* full = dynamic_cast<TdxPieceTable*>(&APieceTable))
    full->ApplyNumberingToInsertedParagraph(AParagraphIndex);
}
}  // namespace pieceTableCommandsDetail

void TdxPieceTableInsertParagraphAtLogPositionCommand::EditCore() {
  PieceTable()->InsertParagraphCore(FParagraphIndex, FLogPosition, FForceVisible);
  ApplyNumberingToInserted(*PieceTable(), FParagraphIndex);
}

TdxPieceTableInsertParagraphAtInputPositionCommand::TdxPieceTableInsertParagraphAtInputPositionCommand(
    TdxSimplePieceTable* APieceTable, TdxInputPosition& AInputPosition, int32_t ALogPosition,
    bool AForceVisible)
    : TdxSimplePieceTableInsertObjectAtLogPositionCommand(APieceTable, ALogPosition, AForceVisible),
      FInputPosition(&AInputPosition) {}

void TdxPieceTableInsertParagraphAtInputPositionCommand::EditCore() {
  const int32_t runIndex = PieceTable()->InsertParagraphCore(FParagraphIndex, FLogPosition, FForceVisible);
  PieceTable()->Runs()->GetItem(runIndex)->ApplyFormatting(*FInputPosition, false);
  ApplyNumberingToInserted(*PieceTable(), FParagraphIndex);
}

TdxPieceTableInsertSeparatorAtLogPositionCommand::TdxPieceTableInsertSeparatorAtLogPositionCommand(
    TdxPieceTable* APieceTable, int32_t ALogPosition)
    : TdxPieceTableInsertObjectAtLogPositionCommand(APieceTable, ALogPosition, false) {}

void TdxPieceTableInsertSeparatorAtLogPositionCommand::EditCore() {
  PieceTable()->InsertSeparatorTextRunCore(FParagraphIndex, FLogPosition);
}

TdxPieceTableInsertFloatingObjectAnchorAtLogPositionCommand::
    TdxPieceTableInsertFloatingObjectAnchorAtLogPositionCommand(TdxPieceTable* APieceTable,
                                                                int32_t ALogPosition, bool AForceVisible)
    : TdxPieceTableInsertObjectAtLogPositionCommand(APieceTable, ALogPosition, AForceVisible) {}

int32_t TdxPieceTableInsertFloatingObjectAnchorAtLogPositionCommand::FindTargetParagraph() {
  TdxSimplePieceTable& table = *PieceTable();
  int32_t runIndex = -1;
  const int32_t runStart = table.FindRunStartLogPosition(
      table.Paragraphs()->GetItem(table.FindParagraphIndex(FLogPosition)), FLogPosition, runIndex);
  if (runIndex >= 0 && runStart == FLogPosition &&
      dynamic_cast<TdxFieldResultEndRun*>(table.Runs()->GetItem(runIndex)))
    ++FLogPosition;
  return table.FindParagraphIndex(FLogPosition, true);
}

void TdxPieceTableInsertFloatingObjectAnchorAtLogPositionCommand::EditCore() {
  FResult = static_cast<TdxPieceTable*>(PieceTable())
                ->InsertFloatingObjectAnchorCore(FParagraphIndex, FLogPosition, FForceVisible);
}

// Inline objects

TdxPieceTableInsertInlinePictureAtLogPositionCommand::TdxPieceTableInsertInlinePictureAtLogPositionCommand(
    TdxSimplePieceTable* APieceTable, int32_t ALogPosition, const TdxOfficeImage& AImage, float AScaleX,
    float AScaleY, bool AForceVisible)
    : TdxSimplePieceTableInsertObjectAtLogPositionCommand(APieceTable, ALogPosition, AForceVisible),
      FScaleX(AScaleX),
      FScaleY(AScaleY) {
  CheckInlineObjectScale(u"scaleX", AScaleX);
  CheckInlineObjectScale(u"scaleY", AScaleY);
  // Held from here on, so that the caller's picture may go before the command runs.
  FImage = CloneIntoImageCache(APieceTable->DocumentModel(), AImage);
}

TdxPieceTableInsertInlinePictureAtLogPositionCommand::
    ~TdxPieceTableInsertInlinePictureAtLogPositionCommand() = default;

void TdxPieceTableInsertInlinePictureAtLogPositionCommand::EditCore() {
  FResult = PieceTable()->InsertInlineImageCore(FParagraphIndex, FLogPosition, *FImage, FScaleX, FScaleY,
                                                false, FForceVisible);
}

TdxPieceTableInsertInlineCustomObjectAtLogPositionCommand::
    TdxPieceTableInsertInlineCustomObjectAtLogPositionCommand(
        TdxSimplePieceTable* APieceTable, int32_t ALogPosition,
        std::shared_ptr<IdxInlineCustomObject> ACustomObject, float AScaleX, float AScaleY,
        bool AForceVisible)
    : TdxSimplePieceTableInsertObjectAtLogPositionCommand(APieceTable, ALogPosition, AForceVisible),
      FCustomObject(std::move(ACustomObject)),
      FScaleX(AScaleX),
      FScaleY(AScaleY) {
  CheckInlineObjectScale(u"scaleX", AScaleX);
  CheckInlineObjectScale(u"scaleY", AScaleY);
  if (!FCustomObject) TdxRichEditExceptions::RaiseInvalidValue(u"customObject", u"nil");
}

void TdxPieceTableInsertInlineCustomObjectAtLogPositionCommand::EditCore() {
  FResult = PieceTable()->InsertInlineCustomObjectCore(FParagraphIndex, FLogPosition, FCustomObject, FScaleX,
                                                       FScaleY, FForceVisible);
}

// Fields

namespace pieceTableCommandsDetail {
int32_t ClampToDocumentEnd(const TdxSimplePieceTable& APieceTable, int64_t APosition) {
  return static_cast<int32_t>(std::min<int64_t>(APosition, APieceTable.DocumentEndLogPosition()));
}
}  // namespace pieceTableCommandsDetail

TdxPieceTableCreateFieldCommand::TdxPieceTableCreateFieldCommand(TdxSimplePieceTable* APieceTable,
                                                                 int32_t ALogPosition, int32_t ALength,
                                                                 bool AForceVisible)
    : TdxSimplePieceTableInsertObjectAtLogPositionCommand(APieceTable, ALogPosition, AForceVisible),
      FLength(ALength) {
  if (ALength < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"length", ALength);
  const int32_t end = ClampToDocumentEnd(*APieceTable, static_cast<int64_t>(ALogPosition) + ALength);
  APieceTable->CheckFieldPlacement(ALogPosition, end, end);
}

void TdxPieceTableCreateFieldCommand::EditCore() {
  TdxSimplePieceTable& table = *PieceTable();
  const int32_t end = ClampToDocumentEnd(table, static_cast<int64_t>(FLogPosition) + FLength);
  const int32_t endParagraph = table.FindParagraphIndex(end);
  const int32_t codeStart = table.InsertFieldCodeStartRunCore(FParagraphIndex, FLogPosition, FForceVisible);
  const int32_t codeEnd = table.InsertFieldCodeEndRunCore(endParagraph, end + 1, FForceVisible);
  const int32_t resultEnd = table.InsertFieldResultEndRunCore(endParagraph, end + 2, FForceVisible);
  FInsertedField = table.AddFieldForMarks(codeStart, codeEnd, resultEnd);
}

TdxPieceTableCreateFieldWithResultCommand::TdxPieceTableCreateFieldWithResultCommand(
    TdxSimplePieceTable* APieceTable, int32_t AStartCode, int32_t AEndCode, int32_t AResultLength,
    bool AForceVisible)
    : TdxSimplePieceTableInsertObjectCommand(APieceTable),
      FStartCode(AStartCode),
      FEndCode(AEndCode),
      FResultLength(AResultLength),
      FForceVisible(AForceVisible) {
  CheckLogPosition(*APieceTable, AStartCode);
  if (AResultLength < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"length", AResultLength);
  if (AEndCode < AStartCode) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"endCode", AEndCode);
  const int32_t codeEnd = ClampToDocumentEnd(*APieceTable, AEndCode);
  APieceTable->CheckFieldPlacement(
      AStartCode, codeEnd, ClampToDocumentEnd(*APieceTable, static_cast<int64_t>(codeEnd) + AResultLength));
}

int32_t TdxPieceTableCreateFieldWithResultCommand::FindTargetParagraph() {
  return PieceTable()->FindParagraphIndex(FStartCode, true);
}

int32_t TdxPieceTableCreateFieldWithResultCommand::InsertCodeStartMark(int32_t ALogPosition) {
  return PieceTable()->InsertFieldCodeStartRunCore(FParagraphIndex, ALogPosition, FForceVisible);
}

int32_t TdxPieceTableCreateFieldWithResultCommand::InsertCodeEndMark(int32_t ALogPosition) {
  TdxSimplePieceTable& table = *PieceTable();
  return table.InsertFieldCodeEndRunCore(table.FindParagraphIndex(ALogPosition), ALogPosition, FForceVisible);
}

int32_t TdxPieceTableCreateFieldWithResultCommand::InsertResultEndMark(int32_t ALogPosition) {
  TdxSimplePieceTable& table = *PieceTable();
  return table.InsertFieldResultEndRunCore(table.FindParagraphIndex(ALogPosition), ALogPosition,
                                           FForceVisible);
}

void TdxPieceTableCreateFieldWithResultCommand::EditCore() {
  TdxSimplePieceTable& table = *PieceTable();
  const int32_t codeStart = InsertCodeStartMark(FStartCode);
  // Each mark moves the text behind it by one; the positions below count the marks already in.
  const int32_t a = ClampToDocumentEnd(table, static_cast<int64_t>(FEndCode) + 1);
  const int32_t codeEnd = InsertCodeEndMark(a);
  const int32_t b = ClampToDocumentEnd(table, static_cast<int64_t>(a) + FResultLength + 1);
  const int32_t resultEnd = InsertResultEndMark(b);
  FInsertedField = table.AddFieldForMarks(codeStart, codeEnd, resultEnd);
}

TdxPieceTableDeleteFieldWithoutResultCommand::TdxPieceTableDeleteFieldWithoutResultCommand(
    TdxSimplePieceTable* APieceTable, TdxField* AField)
    : TdxSimplePieceTableCommand(APieceTable), FField(APieceTable->CheckField(AField)) {}

void TdxPieceTableDeleteFieldWithoutResultCommand::ReportChangesBefore() {
  FRunIndex = FField->Code().Start();
}

void TdxPieceTableDeleteFieldWithoutResultCommand::ReportChangesAfter() {
  PieceTable()->ApplyChanges(TdxDocumentModelChangeType::DeleteContent, FRunIndex, INT32_MAX);
}

void TdxPieceTableDeleteFieldWithoutResultCommand::EditCore() {
  TdxSimplePieceTable& table = *PieceTable();
  const int32_t codeStart = table.GetRunLogPosition(FField->Code().Start());
  const int32_t codeLength = table.GetRunLogPosition(FField->Code().End()) - codeStart + 1;
  const int32_t resultEnd = table.GetRunLogPosition(FField->Result().End());
  table.RemoveField(FField);  // the field object belongs to the history from here on
  FField = nullptr;
  // The result's end first: a code over table cells may keep marks that a cell needs, and the
  // end's position must not depend on how much of the code went.
  table.DeleteContentCore(resultEnd, 1);
  auto* full = dynamic_cast<TdxPieceTable*>(&table);
  if (full != nullptr && full->Tables()->Count() > 0)
    // A code over cells or whole tables: tables it holds whole go with it, marks that end a cell
    // or stand between a table and the text stay, so that every table stays whole.
    full->DeleteContentByOperations(codeStart, codeLength, {.AllowPartiallyDeletingField = true});
  else
    table.DeleteContentCore(codeStart, codeLength);
}

// Deletion

TdxPieceTableDeleteTextCommand::TdxPieceTableDeleteTextCommand(TdxSimplePieceTable* APieceTable,
                                                               int32_t ALogPosition, int32_t ALength)
    : TdxSimplePieceTableCommand(APieceTable), FLength(ALength), FLogPosition(ALogPosition) {
  CheckLogPosition(*APieceTable, ALogPosition);
  if (ALength < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"length", ALength);
}

void TdxPieceTableDeleteTextCommand::ReportChangesBefore() {
  TdxSimplePieceTable& table = *PieceTable();
  FParagraphIndex = table.FindParagraphIndex(FLogPosition);
  FSectionCount = DocumentModel()->Sections()->Count();
  FParagraphCount = table.Paragraphs()->Count();
  FDocumentEnd = table.DocumentEndLogPosition();
  FInsideParagraph = DeletesInsideParagraph();
}

bool TdxPieceTableDeleteTextCommand::DeletesInsideParagraph() const {
  // Text runs alone, before the paragraph's mark: no field mark, object, anchor or note that the
  // deletion might take further than the range, or whose going moves other paragraphs; and no
  // break among the characters.
  TdxSimplePieceTable& table = *PieceTable();
  if (FLength <= 0 || !LaidOutAlone(table, FParagraphIndex)) return false;
  const TdxSimpleParagraph& paragraph = *table.Paragraphs()->GetItem(FParagraphIndex);
  const int64_t end = static_cast<int64_t>(FLogPosition) + FLength;
  if (end > paragraph.EndLogPosition()) return false;  // the mark is at the end position
  int32_t runIndex = -1;
  int32_t runStart = table.FindRunStartLogPosition(&paragraph, FLogPosition, runIndex);
  for (; runIndex >= 0 && runIndex < paragraph.LastRunIndex() && runStart < end; ++runIndex) {
    const TdxTextRunBase& run = *table.Runs()->GetItem(runIndex);
    if (!IsPlainTextRun(run)) return false;
    runStart += run.Length();
  }
  return runIndex >= 0 && runStart >= end && StaysInOneParagraph(table.GetPlainText(FLogPosition, FLength));
}

void TdxPieceTableDeleteTextCommand::ReportChangesAfter() {
  TdxSimplePieceTable& table = *PieceTable();
  const TdxSimpleParagraphCollection& paragraphs = *table.Paragraphs();
  // Text taken out of one paragraph, and nothing else: only that paragraph lays out anew. Any
  // other deletion may have joined paragraphs or moved what follows, to the end of the text.
  if (FInsideParagraph && paragraphs.Count() == FParagraphCount &&
      FDocumentEnd - table.DocumentEndLogPosition() == FLength) {
    ReportParagraphText(table, TdxDocumentModelChangeType::DeleteContent, FParagraphIndex, FParagraphIndex,
                        false);
    return;
  }
  int32_t index = std::min(FParagraphIndex, paragraphs.Count() - 1);
  // A paragraph mark that went joins two paragraphs, laid out again from the first of them; a
  // section break that went merges two sections, laid out anew from the merged one's start.
  if (FSectionBreakDeleted && DocumentModel()->Sections()->Count() < FSectionCount) {
    const int32_t section = MainTextSectionOf(table, index);
    if (section >= 0) index = DocumentModel()->Sections()->GetItem(section)->FirstParagraphIndex();
  }
  index = std::min(index, paragraphs.Count() - 1);
  table.ApplyChanges(TdxDocumentModelChangeType::DeleteContent, paragraphs.GetItem(index)->FirstRunIndex(),
                     INT32_MAX);
}

void TdxPieceTableDeleteTextCommand::EditCore() {
  // The full piece table deletes through its delete operations, which keep tables, fields,
  // bookmarks, permissions, lists and sections whole; the simple one has only runs and marks.
  if (auto* full = dynamic_cast<TdxPieceTable*>(PieceTable())) {
    FSectionBreakDeleted =
        full->DeleteContentByOperations(FLogPosition, FLength,
                                        {.DocumentLastParagraphSelected = FDocumentLastParagraphSelected,
                                         .AllowPartiallyDeletingField = FAllowPartiallyDeletingField,
                                         .ForceRemoveInnerFields = FForceRemoveInnerFields,
                                         .LeaveFieldIfResultIsRemoved = FLeaveFieldIfResultIsRemoved,
                                         .BackspacePressed = FBackspacePressed});
    return;
  }
  PieceTable()->DeleteContentCore(FLogPosition, FLength);
}

// Document-model commands

TdxPieceTable* TdxDocumentModelCommand::PieceTable() const {
  return static_cast<TdxPieceTable*>(FDocumentModel->MainPieceTable());
}

TdxCustomDocumentModel* TdxDocumentModelCommand::EditedDocumentModel() const { return FDocumentModel; }

void TdxDocumentModelInsertObjectCommand::ReportChangesBefore() {
  TdxPieceTable& table = *PieceTable();
  const int32_t section = MainTextSectionOf(table, FParagraphIndex);
  FApplyChangesParagraphIndex = FParagraphIndex;
  if (section >= 0 && FParagraphIndex > 0 &&
      FParagraphIndex == DocumentModel()->Sections()->GetItem(section)->LastParagraphIndex())
    FApplyChangesParagraphIndex = FParagraphIndex - 1;
  const TdxSimpleParagraph& paragraph = *table.Paragraphs()->GetItem(FApplyChangesParagraphIndex);
  table.ApplyChanges(ChangeKind(), paragraph.FirstRunIndex(), paragraph.LastRunIndex() + 1);
}

void TdxDocumentModelInsertObjectCommand::ReportChangesAfter() {
  TdxPieceTable& table = *PieceTable();
  const TdxSimpleParagraph& paragraph = *table.Paragraphs()->GetItem(FApplyChangesParagraphIndex);
  table.ApplyChanges(ChangeKind(), paragraph.FirstRunIndex(), paragraph.LastRunIndex());
}

TdxDocumentModelInsertObjectAtLogPositionCommand::TdxDocumentModelInsertObjectAtLogPositionCommand(
    TdxDocumentModel* ADocumentModel, int32_t ALogPosition, bool AForceVisible)
    : TdxDocumentModelInsertObjectCommand(ADocumentModel),
      FLogPosition(ALogPosition),
      FForceVisible(AForceVisible) {
  CheckLogPosition(*ADocumentModel->MainPieceTable(), ALogPosition);
}

int32_t TdxDocumentModelInsertObjectAtLogPositionCommand::FindTargetParagraph() {
  return PieceTable()->FindParagraphIndex(FLogPosition, true);
}

void TdxDocumentModelInsertSectionAtLogPositionCommand::EditCore() {
  TdxDocumentModel* model = DocumentModel();
  // No section ends inside a table cell, where no file format can keep the break: there the
  // break is an ordinary paragraph of the cell, as where sections are not allowed.
  const bool inCell = PieceTable()->TableCellsManager()->IsInCell(FParagraphIndex);
  if (model->DocumentCapabilities()->SectionsAllowed() && !inCell)
    TdxSafeDocumentModelEditor(model).InsertSectionCore(FParagraphIndex, FLogPosition, FForceVisible);
  else
    PieceTable()->InsertParagraphCore(FParagraphIndex, FLogPosition, FForceVisible);
  PieceTable()->ApplyNumberingToInsertedParagraph(FParagraphIndex);
}
