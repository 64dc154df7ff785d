#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/editing/PasteCommands.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "richedit/model/formatting/SectionFootNote.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/FieldTestSupport.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

// Random edits of a document with a table, fields and notes, where on 15% of the edits one
// handler of the update events raises: BeginDocumentUpdate (the edit must not start), or one of
// the three end events (the edit must be done whole and be one undo step). The edits type and
// delete text, format runs, set paragraph styles and list indices, make fields (often with a mark
// on the other side of a cell's edge, which is refused), remove fields, make tables (refused
// where a cell would cut a field), shift cells down and add rows, and copy ranges that hold note
// references into a new document and paste them back. After every step the runs, fields and
// tables are consistent and every reference has its own note; a refused edit leaves no trace;
// every undo step comes back to its state, and undoing and redoing everything to the first and
// the last.
class TdxRaisingHandlerRandomEditRun {
 public:
  explicit TdxRaisingHandlerRandomEditRun(uint32_t ASeed) : FRandom(ASeed) {
    FillParagraphs(Model, 10);  // p0 | p1..p6 in a 3 x 2 table | p7 p8 p9
    Main().ConvertParagraphsToTable(1, 3, 2);
    AddNote(Main().Paragraphs()->GetItem(8)->LogPosition() + 1, false);
    AddNote(Main().Paragraphs()->GetItem(2)->LogPosition() + 1, true);
    Main().InsertText(0, u"PAGE");
    Main().CreateField(0, 4);
    Model.History()->Clear();
    FStates.push_back(Snapshot());
  }

  // The steps, then a walk back through every undo step to the first state and forward again to
  // the last, each state checked on the way.
  void Run(int32_t ASteps) {
    const bool done = RunRandomSteps(ASteps, [this] {
      OneStep();
      CheckInvariants();
    });
    if (!done) return;
    const auto check = [this](int32_t) {
      CheckInvariants();
      CheckUndoStepState(Model, FStates, Snapshot());
    };
    if (!UndoStepByStep(Model, check)) return;
    EXPECT_EQ(Snapshot(), FStates.front()) << "after undoing everything";
    if (!RedoStepByStep(Model, check)) return;
    EXPECT_EQ(Snapshot(), FStates.back()) << "after redoing everything";
  }

  TdxDocumentModel Model;
  int32_t Raised = 0;         // edits whose handler raised
  int32_t Refused = 0;        // edits refused with the invalid-value error
  int32_t FieldsInCells = 0;  // fields made inside a cell
  int32_t NotesPasted = 0;    // note references that came in with a paste

 private:
  TdxPieceTable& Main() { return MainOf(Model); }
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FRandom);
  }
  bool Chance(int32_t APercent) { return Pick(1, 100) <= APercent; }
  int32_t End() { return Main().DocumentEndLogPosition(); }
  int32_t AnyParagraph() { return Pick(0, Main().Paragraphs()->Count() - 1); }
  // A position next to a cell's edge half of the time: where fields and tables go wrong.
  int32_t Position() {
    if (Chance(50)) {
      const TdxParagraph& paragraph = *Main().Paragraphs()->GetItem(AnyParagraph());
      return std::min(End(), paragraph.LogPosition() + Pick(0, paragraph.Length() - 1));
    }
    return Pick(0, End());
  }
  TdxTableCell* AnyCell() {
    const TdxTableCollection& tables = *Main().Tables();
    if (tables.Count() == 0) return nullptr;
    TdxTable* table = tables.GetTable(Pick(0, tables.Count() - 1));
    TdxTableRow* row = table->Rows()->Items(Pick(0, table->Rows()->Count() - 1));
    return row->Cells()->Items(Pick(0, row->Cells()->Count() - 1));
  }

  // A note with a number mark and a few letters, referred to from ALogPosition.
  void AddNote(int32_t ALogPosition, bool AEndNote) {
    std::unique_ptr<TdxFootNoteBase> note;
    if (AEndNote)
      note = std::make_unique<TdxEndNote>(&Model);
    else
      note = std::make_unique<TdxFootNote>(&Model);
    TdxPieceTable& text = *note->PieceTable();
    Model.UnsafeEditor()->InsertFirstParagraph(&text);
    const int32_t index =
        AEndNote ? Model.EndNotes()->Add(std::move(note)) : Model.FootNotes()->Add(std::move(note));
    text.InsertText(0, AEndNote ? u"end" : u"foot");
    const int32_t paragraph = Main().FindParagraphIndex(ALogPosition);
    if (AEndNote) {
      text.InsertEndNoteRun(0, 0, -1);
      Main().InsertEndNoteRun(paragraph, ALogPosition, index);
    } else {
      text.InsertFootNoteRun(0, 0, -1);
      Main().InsertFootNoteRun(paragraph, ALogPosition, index);
    }
  }

  // One handler of an update event that raises while it is subscribed: 0 BeginDocumentUpdate,
  // 1 BeforeEndDocumentUpdate, 2 EndDocumentUpdate, 3 AfterEndDocumentUpdate.
  class TRaisingHandler {
   public:
    TRaisingHandler(TdxDocumentModel& AModel, int32_t AKind) : FModel(AModel), FKind(AKind) {
      if (FKind == 0)
        FToken = FModel.BeginDocumentUpdate.Subscribe([] { throw std::runtime_error("handler"); });
      else
        FToken = EndEvent().Subscribe(
            [](const TdxDocumentUpdateCompleteEventArgs&) { throw std::runtime_error("handler"); });
    }
    ~TRaisingHandler() {
      if (FKind == 0)
        FModel.BeginDocumentUpdate.Unsubscribe(FToken);
      else
        EndEvent().Unsubscribe(FToken);
    }

   private:
    platform::MulticastEvent<const TdxDocumentUpdateCompleteEventArgs&>& EndEvent() {
      return FKind == 1 ? FModel.BeforeEndDocumentUpdate
                        : (FKind == 2 ? FModel.EndDocumentUpdate : FModel.AfterEndDocumentUpdate);
    }
    TdxDocumentModel& FModel;
    int32_t FKind;
    uint64_t FToken = 0;
  };

  void OneStep() {
    const int32_t kind = Pick(0, 99);
    FLastEdit = kind < 18 ? (kind < 10 ? "undo" : "redo") : "";
    if (kind < 10) {
      if (Model.History()->CanUndo()) Model.Undo();
      return CheckUndoStepState(Model, FStates, Snapshot());
    }
    if (kind < 18) {
      if (Model.History()->CanRedo()) Model.Redo();
      return CheckUndoStepState(Model, FStates, Snapshot());
    }
    FLastEdit = "edit " + std::to_string(kind);
    const std::function<void()> edit = AnyEdit(kind);
    const int32_t before = Model.History()->CurrentIndex();
    const int32_t steps = Model.History()->Count();
    const std::string state = Snapshot();
    const int32_t handler = Chance(15) ? Pick(0, 3) : -1;
    FLastEdit += " with raising handler " + std::to_string(handler);
    bool raised = false;
    bool refused = false;
    {
      std::unique_ptr<TRaisingHandler> raising;
      if (handler >= 0) raising = std::make_unique<TRaisingHandler>(Model, handler);
      try {
        edit();
      } catch (const std::runtime_error&) {
        raised = true;
      } catch (const EdxRichEditException&) {
        refused = true;
      }
    }
    ASSERT_TRUE(!raised || handler >= 0) << "an error no handler raised";
    Model.ResetMerging();  // every edit its own undo step
    if (raised) ++Raised;
    if (refused) ++Refused;
    if (handler == 0 || refused) {
      // The edit never started, or it was refused: no trace of it anywhere.
      ASSERT_EQ(Snapshot(), state) << (refused ? "a refused edit changed the document"
                                               : "the edit started although its opening handler raised");
      ASSERT_EQ(Model.History()->Count(), steps);
      ASSERT_EQ(Model.History()->CurrentIndex(), before);
      return;
    }
    RecordUndoStepState(Model, FStates, before, Snapshot());
  }

  std::function<void()> AnyEdit(int32_t AKind) {
    if (AKind < 30) {
      const int32_t at = Position();
      return [this, at] { Main().InsertText(at, u"xy"); };
    }
    if (AKind < 38) {
      const int32_t at = Position();
      const int32_t length = Pick(1, 6);
      return [this, at, length] { Main().DeleteContent(at, std::min(length, End() - at + 1), false); };
    }
    if (AKind < 46) {
      const int32_t at = Pick(0, End());
      const int32_t length = Pick(1, std::max(1, std::min(20, End() - at)));
      const bool bold = Chance(50);
      return [this, at, length, bold] {
        TdxRunFontBoldModifier modifier(bold);
        Main().ApplyCharacterFormatting(at, length, modifier);
      };
    }
    if (AKind < 52) {
      const int32_t at = Pick(0, End());
      const int32_t style = Pick(0, Model.ParagraphStyles()->Count() - 1);
      return [this, at, style] { Main().ApplyParagraphStyle(at, 1, style); };
    }
    if (AKind < 58) {
      const int32_t paragraph = AnyParagraph();
      const bool add = Chance(60);
      const int32_t level = Pick(0, 3);
      return [this, paragraph, add, level] {
        if (add)
          Main().AddParagraphToList(paragraph, TdxParagraph::NumberingListIndexNoNumberingList, level);
        else
          Main().RemoveParagraphFromList(paragraph);
      };
    }
    if (AKind < 70) {
      // Codes and results of a few characters from positions near cell edges: many cross one.
      const int32_t start = Position();
      const int32_t code = Pick(0, 4);
      const int32_t result = Pick(0, 4);
      const bool withResult = Chance(50);
      return [this, start, code, result, withResult] {
        const int32_t end = std::min(End(), start + code);
        TdxField* field = withResult ? Main().CreateFieldWithResult(start, end, result)
                                     : Main().CreateField(start, end - start);
        if (Main().GetParagraphTableCell(
                Main().FindParagraphIndex(Main().GetRunLogPosition(field->Code().Start()))))
          ++FieldsInCells;
      };
    }
    if (AKind < 75) {
      const bool keepMarks = Chance(50);
      return [this, keepMarks] {
        if (Main().Fields().Count() == 0) return;
        TdxField* field = Main().Fields()[Pick(0, Main().Fields().Count() - 1)];
        // Deleting a field's code over the paragraphs of a table is another run's to try.
        bool inTable = false;
        const int32_t last = Main().Runs()->GetItem(field->Result().End())->Paragraph()->Index();
        for (int32_t p = Main().Runs()->GetItem(field->Code().Start())->Paragraph()->Index(); p <= last; ++p)
          inTable = inTable || Main().GetParagraphTableCell(p) != nullptr;
        keepMarks || inTable ? Main().RemoveField(field) : Main().DeleteFieldWithoutResult(field);
      };
    }
    if (AKind < 80) {
      const int32_t first = AnyParagraph();
      const int32_t rows = Pick(1, 2);
      const int32_t cells = Pick(1, 2);
      return [this, first, rows, cells] { Main().ConvertParagraphsToTable(first, rows, cells); };
    }
    if (AKind < 88) {
      TdxTableCell* cell = AnyCell();
      const bool shift = Chance(60);
      return [this, cell, shift] {
        if (cell == nullptr) return;
        if (shift)
          Main().InsertTableCellWithShiftToTheDown(cell, false, nullptr);
        else
          Main().InsertTableRowBelow(cell->Row());
      };
    }
    if (AKind < 97 && End() < 500) {
      const int32_t start = Pick(0, End());
      const int32_t length = Pick(1, std::min(30, End() - start + 1));
      const int32_t to = Pick(0, End());
      return [this, start, length, to] { CopyAndPaste(start, length, to); };
    }
    const int32_t at = Position();
    const bool endNote = Chance(50);
    return [this, at, endNote] { Model.RunInUpdate([&] { AddNote(at, endNote); }); };
  }

  void CopyAndPaste(int32_t AStart, int32_t ALength, int32_t ATarget) {
    TdxDocumentModel copy;
    {
      TdxDocumentModelCopyManager manager(&Main(), &MainOf(copy),
                                          TdxParagraphNumerationCopyOptions::CopyAlways);
      TdxCopySectionOperation(&manager).Execute(AStart, ALength, false);
    }
    NotesPasted += copy.FootNotes()->Count() + copy.EndNotes()->Count();
    TdxPieceTableInsertContentConvertedToDocumentModelCommand(&Main(), &copy, ATarget, false).Execute();
  }

  // The note of a reference run, or none.
  TdxFootNoteBase* NoteOf(const TdxFootNoteRunBase& ARun) {
    TdxFootNoteBaseCollection& notes = dynamic_cast<const TdxEndNoteRun*>(&ARun) != nullptr
                                           ? static_cast<TdxFootNoteBaseCollection&>(*Model.EndNotes())
                                           : *Model.FootNotes();
    if (ARun.NoteIndex() < 0 || ARun.NoteIndex() >= notes.Count()) return nullptr;
    return notes.GetItemBase(ARun.NoteIndex());
  }

  // The runs with their text and boldness, the tables, the fields' marks, each paragraph's list
  // and style indices, and each reference's note text.
  std::string Snapshot() {
    TdxPieceTable& main = Main();
    std::string result;
    for (int32_t i = 0; i < main.Runs()->Count(); ++i) {
      TdxTextRunBase& run = *main.Runs()->GetItem(i);
      result += platform::ToUtf8(main.GetRunText(i)) +
                (run.MergedCharacterFormatting().FontBold() ? "*" : "") + "|";
      if (auto* reference = dynamic_cast<TdxFootNoteRunBase*>(&run)) {
        TdxFootNoteBase* note = NoteOf(*reference);
        result += "[" + (note != nullptr ? PlainText(*note->PieceTable()) : std::string("?")) + "]";
      }
    }
    result += "\n" + TablesText(main) + "\n";
    for (int32_t i = 0; i < main.Fields().Count(); ++i) {
      const TdxField& field = *main.Fields()[i];
      result += std::to_string(field.Code().Start()) + "," + std::to_string(field.Code().End()) + "," +
                std::to_string(field.Result().End()) + ";";
    }
    result += "\n";
    for (int32_t i = 0; i < main.Paragraphs()->Count(); ++i) {
      const TdxParagraph& paragraph = *main.Paragraphs()->GetItem(i);
      result += std::to_string(paragraph.NumberingListIndex()) + "/" +
                std::to_string(paragraph.TdxSimpleParagraph::GetListLevelIndex()) + "/" +
                std::to_string(paragraph.ParagraphStyleIndex()) + " ";
    }
    return result;
  }

  void CheckInvariants() {
    SCOPED_TRACE("after " + FLastEdit);
    ExpectConsistent(Main());
    ASSERT_NO_FATAL_FAILURE(ExpectTablesConsistent(Main()));
    ASSERT_NO_FATAL_FAILURE(ExpectFieldsConsistent(Main()));
    // The three marks of every field lie in one cell, or all outside tables.
    for (int32_t i = 0; i < Main().Fields().Count(); ++i) {
      const TdxField& field = *Main().Fields()[i];
      const auto cellOf = [&](int32_t ARunIndex) {
        return Main().GetParagraphTableCell(Main().Runs()->GetItem(ARunIndex)->Paragraph()->Index());
      };
      ASSERT_EQ(cellOf(field.Code().Start()), cellOf(field.Code().End())) << "field " << i;
      ASSERT_EQ(cellOf(field.Code().Start()), cellOf(field.Result().End())) << "field " << i;
    }
    // Every reference in the text refers to a note of its own, which knows it.
    for (int32_t i = 0; i < Main().Runs()->Count(); ++i)
      if (auto* reference = dynamic_cast<TdxFootNoteRunBase*>(Main().Runs()->GetItem(i))) {
        TdxFootNoteBase* note = NoteOf(*reference);
        ASSERT_NE(note, nullptr) << "run " << i;
        ASSERT_EQ(note->ReferenceRun(), reference) << "run " << i;
        ExpectConsistent(*note->PieceTable());
      }
  }

  std::mt19937 FRandom;
  std::vector<std::string> FStates;
  std::string FLastEdit;  // named in the traces of the checks after it
};

}  // namespace

// In the default run a few seeds, short; OFFICE_RANDOM_SEEDS=30 gives the long one, 200 steps a
// seed.
TEST(TdxRaisingHandlerRandomEditTest, EditsStayWholeWhateverTheHandlersDo) {
  const int32_t steps = LongRandomRun() ? 200 : 70;
  int32_t raised = 0;
  int32_t refused = 0;
  int32_t fieldsInCells = 0;
  int32_t notesPasted = 0;
  ForEachRandomSeed({3u, 11u, 29u}, [&](uint32_t ASeed) {
    TdxNoteNumberFormattings::Register(std::make_unique<TdxFootNoteNumberResultFormatting>(),
                                       std::make_unique<TdxEndNoteNumberResultFormatting>());
    TdxRaisingHandlerRandomEditRun run(ASeed);
    run.Run(steps);
    raised += run.Raised;
    refused += run.Refused;
    fieldsInCells += run.FieldsInCells;
    notesPasted += run.NotesPasted;
  });
  if (!RandomRunSeedsAreFixed() || ::testing::Test::HasFailure()) return;
  // The fixed seeds reach what the run is for.
  EXPECT_GT(raised, 5);
  EXPECT_GT(refused, 5);
  EXPECT_GT(fieldsInCells, 0);
  EXPECT_GT(notesPasted, 0);
}
