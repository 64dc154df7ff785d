// The full piece table's content deletion, its inserters of special runs and its field queries.

#include <algorithm>
#include <vector>

#include "platform/text/CharClass.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DeleteContentOperation.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/PieceTableCommands.h"
#include "richedit/model/editing/PieceTableInserters.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"

// Deletes ranges of a piece table, inserts its special one-character runs and answers questions
// about its fields. DeleteContent hands a range to a command, while DeleteContentByOperations runs
// delete operations itself and splits the range around paragraph marks that hold tables together.
// The inserters share one path: the character goes into the text buffer first, then an inserter
// object is set up, and InsertObjectCore places the run and returns its index. Removal of an empty
// last paragraph is decided by one method and carried out by another, inside an undo transaction.
// The field queries only read.
std::unique_ptr<TdxObjectInserter> TdxPieceTable::CreateTextInserter() {
  return std::make_unique<TdxTextInserter>(this);
}

// Deletion

std::unique_ptr<TdxDeleteContentOperationBase> TdxPieceTable::CreateDeleteContentOperation() {
  return std::make_unique<TdxDeleteContentOperation>(this);
}

// Every option has to be set before Execute, and the result is read only after it, because it
// reports whether this run of the command deleted a section break.
bool TdxPieceTable::DeleteContent(int32_t ALogPosition, int32_t ALength, bool ADocumentLastParagraphSelected,
                                  bool AAllowPartiallyDeletingField, bool AForceRemoveInnerFields,
                                  bool ALeaveFieldIfResultIsRemoved, bool ABackspacePressed) {
  TdxPieceTableDeleteTextCommand command(this, ALogPosition, ALength);
  command.SetDocumentLastParagraphSelected(ADocumentLastParagraphSelected);
  command.SetAllowPartiallyDeletingField(AAllowPartiallyDeletingField);
  command.SetForceRemoveInnerFields(AForceRemoveInnerFields);
  command.SetLeaveFieldIfResultIsRemoved(ALeaveFieldIfResultIsRemoved);
  command.SetBackspacePressed(ABackspacePressed);
  command.Execute();
  return command.SectionBreakDeleted();
}

bool TdxPieceTable::DeleteContentByOperations(int32_t ALogPosition, int32_t ALength,
                                              const TdxDeleteContentOptions& AOptions) {
  // Each call builds a fresh operation with the same options, so the pieces of a split range share
  // no operation state. Only the position, the length and the last-paragraph flag differ between
  // pieces.
  const auto deleteRange = [&](int32_t APosition, int32_t ALengthOfRange, bool ALastParagraphSelected) {
    std::unique_ptr<TdxDeleteContentOperationBase> operation = CreateDeleteContentOperation();
    operation->SetAllowPartiallyDeletingField(AOptions.AllowPartiallyDeletingField);
    operation->SetForceRemoveInnerFields(AOptions.ForceRemoveInnerFields);
    operation->SetLeaveFieldIfResultIsRemoved(AOptions.LeaveFieldIfResultIsRemoved);
    operation->SetBackspacePressed(AOptions.BackspacePressed);
    return operation->Execute(APosition, ALengthOfRange, ALastParagraphSelected);
  };
  // Without tables no mark needs keeping, so one operation takes the whole range. A zero or
  // negative length also goes straight to the operation, which keeps the piece arithmetic below to
  // positive lengths.
  if (FTables->Count() == 0 || ALength <= 0)
    return deleteRange(ALogPosition, ALength, AOptions.DocumentLastParagraphSelected);

  // A paragraph mark that ends a cell, or that stands between a table and the text around it,
  // keeps the table's structure: removing it would join paragraphs of two cells (or of a cell
  // and the body), which no table can hold. Such marks stay; tables the range covers whole go
  // first, so their marks are ordinary ones afterwards. The rest of the range is deleted piece
  // by piece, last piece first, so the earlier positions stay valid; all of it is one undo step.
  const int64_t rangeEnd = static_cast<int64_t>(ALogPosition) + ALength;
  bool result = false;
  DocumentModel()->RunInUpdate([&] {
    TdxHistoryTransaction::Run(DocumentModel()->History(), [&] {
      // The tables are gathered first and deleted after the walk, so FTables does not change while
      // ForEach is going through it.
      std::vector<TdxTable*> covered;
      FTables->ForEach([&](TdxTable* ATable) {
        const TdxParagraph* first = Paragraphs()->GetItem(ATable->StartParagraphIndex());
        const TdxParagraph* last = Paragraphs()->GetItem(ATable->EndParagraphIndex());
        // A table counts as covered only if its first paragraph starts in the range and its last
        // one ends in it, mark included. With a range of 10 to 30, a last paragraph at 27 with
        // length 3 ends at 30 and fits; with length 4 it does not.
        if (first->LogPosition() >= ALogPosition &&
            static_cast<int64_t>(last->LogPosition()) + last->Length() <= rangeEnd)
          covered.push_back(ATable);
      });
      // Deeper tables go first, so a nested table is handled while the table around it still
      // exists.
      std::stable_sort(covered.begin(), covered.end(), [](const TdxTable* A, const TdxTable* B) {
        return A->NestedLevel() > B->NestedLevel();
      });
      for (TdxTable* table : covered) DeleteTableCore(table);

      // Whole paragraphs that are all that stands between two tables of one level and one parent
      // cell go with their marks, and the two tables become one.
      const int32_t paragraphCount = Paragraphs()->Count();
      // Paragraph indexes and cells are read after the covered tables are gone and before any text
      // is deleted. The joins and the kept marks both depend on this state.
      const int32_t firstParagraph = FindParagraphIndex(ALogPosition);
      const auto insideRange = [&](int32_t AIndex) {
        const TdxParagraph* paragraph = Paragraphs()->GetItem(AIndex);
        return paragraph->LogPosition() >= ALogPosition &&
               static_cast<int64_t>(paragraph->LogPosition()) + paragraph->Length() <= rangeEnd;
      };
      std::vector<std::pair<TdxTable*, TdxTable*>> joins;
      std::vector<bool> freedMark(static_cast<size_t>(paragraphCount), false);
      // The walk starts at 1 at the earliest because it looks at paragraph i - 1.
      for (int32_t i = std::max(firstParagraph, 1); i + 1 < paragraphCount && insideRange(i); ++i) {
        const TdxTableCell* container = GetParagraphTableCell(i);
        const TdxTableCell* before = GetParagraphTableCell(i - 1);
        TdxTable* first = nullptr;
        // Climbs from the innermost cell before paragraph i to the table that sits directly in the
        // same container as the paragraph. For a body paragraph the container is null, so the
        // outermost table matches, even if the paragraph before lies in a nested one.
        for (const TdxTableCell* cell = before; cell; cell = cell->Table()->ParentCell())
          if (cell->Table()->ParentCell() == container) first = cell->Table();
        if (!first || first->EndParagraphIndex() != i - 1) continue;
        int32_t j = i;
        // Extends the gap over following paragraphs of the same container that lie wholly in the
        // range, stopping short of the document's last paragraph.
        while (j + 1 < paragraphCount - 1 && insideRange(j + 1) && GetParagraphTableCell(j + 1) == container)
          ++j;
        if (j + 1 >= paragraphCount - 1) break;
        TdxTableCell* after = FMyTables->GetCellByNestingLevel(j + 1, first->NestedLevel());
        if (after && after->Table() != first && after->Table()->ParentCell() == first->ParentCell() &&
            after->Table()->StartParagraphIndex() == j + 1) {
          // If one table ends at paragraph 4 and its neighbour starts at 7, i is 5 and j is 6, and
          // both marks are freed. Otherwise mark 6 would be kept below, since paragraphs 6 and 7
          // are in different cells.
          for (int32_t k = i; k <= j; ++k) freedMark[static_cast<size_t>(k)] = true;
          joins.emplace_back(first, after->Table());
        }
        i = j;
      }

      std::vector<int32_t> keptMarks;
      // A mark is kept when the paragraphs on its two sides belong to different cells, null
      // standing for the body. Marks between paragraphs of one cell are deleted like other text.
      // The list comes out in ascending order, which the backward walk below needs.
      for (int32_t i = std::max(firstParagraph, 0); i + 1 < paragraphCount; ++i) {
        const TdxParagraph* paragraph = Paragraphs()->GetItem(i);
        const int32_t mark = paragraph->LogPosition() + paragraph->Length() - 1;
        if (mark >= rangeEnd) break;
        if (mark >= ALogPosition && !freedMark[static_cast<size_t>(i)] &&
            GetParagraphTableCell(i) != GetParagraphTableCell(i + 1))
          keptMarks.push_back(mark);
      }
      int64_t pieceEnd = rangeEnd;
      // For position 10, length 20 and kept marks 14 and 22, the pieces are 23 to 30, 15 to 22 and
      // 10 to 14, with the end excluded. Two neighbouring marks leave an empty piece, which is
      // skipped.
      for (auto mark = keptMarks.rbegin();; ++mark) {
        const int32_t pieceStart = mark == keptMarks.rend() ? ALogPosition : *mark + 1;
        // The last-paragraph flag goes only to the piece that reaches the end of the range; the
        // other pieces end at a kept mark.
        if (pieceEnd > pieceStart)
          result |= deleteRange(pieceStart, static_cast<int32_t>(pieceEnd - pieceStart),
                                AOptions.DocumentLastParagraphSelected && pieceEnd == rangeEnd);
        if (mark == keptMarks.rend()) break;
        pieceEnd = *mark;
      }
      // Joining waits until the text between the tables is gone. Contains is asked before either
      // pointer is followed, since a table may have left the collection by now, and the tables
      // must really be adjacent.
      for (auto [first, second] : joins)
        if (FTables->Contains(first) && FTables->Contains(second) &&
            second->StartParagraphIndex() == first->EndParagraphIndex() + 1)
          JoinTables(first, second);
    });
  });
  return result;
}

// True only when the last paragraph is empty, holding nothing but its mark (length 1), and another
// paragraph remains to end the document.
bool TdxPieceTable::ShouldFixLastParagraph() const {
  const TdxParagraphCollection& paragraphs = *Paragraphs();
  if (paragraphs.Count() < 2) return false;
  if (paragraphs.Last()->Length() > 1) return false;
  // A mark that ends a cell (or leads into a table) cannot go: the cell would lose its end.
  if (GetParagraphTableCell(paragraphs.Count() - 2) != GetParagraphTableCell(paragraphs.Count() - 1))
    return false;
  // The section that the mark before it ends would lose its end; such a document keeps its
  // empty paragraph rather than a broken section list.
  const TdxParagraph& previous = *paragraphs.GetItem(paragraphs.Count() - 2);
  return !(dynamic_cast<const TdxSectionRun*>(Runs()->GetItem(previous.LastRunIndex())) &&
           this == DocumentModel()->MainPieceTable() && DocumentModel()->Sections()->Count() > 1);
}

void TdxPieceTable::FixLastParagraph() {
  TdxDocumentModel* model = DocumentModel();
  if (ShouldFixLastParagraph())
    model->RunInUpdate(
        [&] { TdxHistoryTransaction::Run(model->History(), [&] { FixLastParagraphCore(); }); });
  // This step depends only on the document's capabilities and runs whether or not a paragraph was
  // removed above.
  if (!model->DocumentCapabilities()->ParagraphsAllowed()) UnsafeRemoveLastSpaceSymbolRun();
}

void TdxPieceTable::FixLastParagraphCore() {
  // The count is read once, before the removal, and both calls receive that earlier value.
  const int32_t count = Paragraphs()->Count();
  RemoveLastParagraph(count);
  ContentType()->FixLastParagraphOfLastSection(count);
}

// Special runs

TdxLayoutDependentTextRun* TdxPieceTable::InsertLayoutDependentTextRun(
    int32_t AParagraphIndex, int32_t ALogPosition, const TdxFieldResultFormatting* AFormatting) {
  // The buffer receives exactly one character, matching the text length of 1 set on the inserter.
  TextBuffer().Append(TdxLayoutDependentTextRun::Mark);
  FLayoutDependentTextInserter->SetTextLength(1);
  // The inserter is a member reused between calls, so the formatting is set every time; passing
  // null clears what an earlier call left. The clone keeps the caller's object separate from the
  // run's.
  FLayoutDependentTextInserter->SetFieldResultFormatting(AFormatting ? AFormatting->Clone() : nullptr);
  const int32_t runIndex =
      InsertObjectCore(*FLayoutDependentTextInserter, AParagraphIndex, ALogPosition, false);
  return static_cast<TdxLayoutDependentTextRun*>(Runs()->GetItem(runIndex));
}

TdxFootNoteRun* TdxPieceTable::InsertFootNoteRun(int32_t AParagraphIndex, int32_t ALogPosition,
                                                 int32_t ANoteIndex) {
  // The note number formatting is a shared object, so the inserter gets its own clone, or null if
  // there is none.
  const TdxFieldResultFormatting* shared = TdxNoteNumberFormattings::FootNote();
  TextBuffer().Append(TdxLayoutDependentTextRun::Mark);
  FFootNoteRunInserter->SetTextLength(1);
  FFootNoteRunInserter->SetFieldResultFormatting(shared ? shared->Clone() : nullptr);
  FFootNoteRunInserter->SetNoteIndex(ANoteIndex);
  const int32_t runIndex = InsertObjectCore(*FFootNoteRunInserter, AParagraphIndex, ALogPosition, false);
  return static_cast<TdxFootNoteRun*>(Runs()->GetItem(runIndex));
}

TdxEndNoteRun* TdxPieceTable::InsertEndNoteRun(int32_t AParagraphIndex, int32_t ALogPosition,
                                               int32_t ANoteIndex) {
  const TdxFieldResultFormatting* shared = TdxNoteNumberFormattings::EndNote();
  TextBuffer().Append(TdxLayoutDependentTextRun::Mark);
  FEndNoteRunInserter->SetTextLength(1);
  FEndNoteRunInserter->SetFieldResultFormatting(shared ? shared->Clone() : nullptr);
  // The inserter is kept between calls, so the index must be set before each insertion or the
  // previous note's index would be used.
  FEndNoteRunInserter->SetNoteIndex(ANoteIndex);
  const int32_t runIndex = InsertObjectCore(*FEndNoteRunInserter, AParagraphIndex, ALogPosition, false);
  return static_cast<TdxEndNoteRun*>(Runs()->GetItem(runIndex));
}

int32_t TdxPieceTable::InsertInsertFieldSymbolResultCore(int32_t AParagraphIndex, int32_t ALogPosition,
                                                         bool AForceVisible, Char ASymbol) {
  TextBuffer().Append(ASymbol);
  TdxFieldSymbolResultInserter inserter(this);
  inserter.SetTextLength(1);
  return InsertObjectCore(inserter, AParagraphIndex, ALogPosition, AForceVisible);
}

void TdxPieceTable::InsertFieldSymbolResult(int32_t ALogPosition, Char ASymbol) {
  // The end position itself is accepted, so a symbol can be inserted there; anything beyond it or
  // below zero raises before the document is touched.
  if (ALogPosition < 0 || ALogPosition > DocumentEndLogPosition())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPosition", ALogPosition);
  TdxPieceTableInsertFieldSymbolResultAtInputPositionCommand(this, ALogPosition, ASymbol).Execute();
}

int32_t TdxPieceTable::InsertSectionParagraphCore(int32_t AParagraphIndex, int32_t ALogPosition,
                                                  bool AForceVisible) {
  TextBuffer().Append(SectionMark);
  TdxSectionInserter inserter(this);
  return InsertObjectCore(inserter, AParagraphIndex, ALogPosition, AForceVisible);
}

// Field queries

std::vector<TdxField*> TdxPieceTable::GetEntireFieldsFromInterval(int32_t AStart, int32_t AEnd) const {
  // AStart and AEnd are run indexes, both inclusive. For 3 to 12, a field on runs 2 to 5 is
  // skipped and one on 8 to 12 is returned. The early break relies on the fields being ordered by
  // their last run, a nested field before its parent.
  std::vector<TdxField*> result;
  const TdxFieldCollectionBase& fields = Fields();
  for (int32_t i = 0; i < fields.Count(); ++i) {
    TdxField* field = fields[i];
    if (field->FirstRunIndex() < AStart) continue;
    if (field->LastRunIndex() > AEnd) break;
    result.push_back(field);
  }
  return result;
}

String TdxPieceTable::GetFieldToken(const TdxField& AField) const {
  // The first word of the code between its two marks. The runs are read only until the word
  // ends: the code of a field holds every field nested in it, and the writers ask for the word
  // of each field's parent.
  const auto isWhiteSpace = [](Char AChar) {
    return platform::text::IsWhiteSpace(static_cast<char32_t>(AChar));
  };
  String token;
  const int32_t end = AField.Code().End();
  // Starts one past the code's first run, which is the opening mark, and stops before the closing
  // one. The token carries over from run to run, so a word split as PA and GE still gives PAGE.
  for (int32_t i = AField.Code().Start() + 1; i < end; ++i) {
    const String text = GetRunText(i);
    for (const Char c : text) {
      if (token.empty() && isWhiteSpace(c)) continue;
      // A backslash or quote ends the word without a space, so TOC\o gives TOC. If one comes
      // first, the token is empty.
      if (c == u'\\' || c == u'"' || isWhiteSpace(c)) return token;
      token += c;
    }
  }
  return token;
}

// The result follows the order of the field collection, and its pointers refer to fields that the
// collection still holds.
std::vector<TdxField*> TdxPieceTable::GetTocFields() const {
  std::vector<TdxField*> result;
  for (int32_t i = 0; i < Fields().Count(); ++i)
    if (IsTocField(*Fields()[i])) result.push_back(Fields()[i]);
  return result;
}
