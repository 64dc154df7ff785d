/*
 * Checks foot- and endnotes from the reference run in the main text to the note's own piece table.
 * A reference names its note by index, the note finds its reference run in return, and a number
 * formatting turns both into the same shown number. The fixture builds notes with AddNote and
 * reads numbers with Shown, which hands one shared TdxCounters to the formattings; ShownReferences
 * visits the references in run order, and a note's mark is read after that. The remaining tests
 * delete, restore, list, clear, copy and export notes, and a random test compares snapshots across
 * undo and redo.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/testing/TestSupport.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelExporter.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/CustomDocumentModelCopyManager.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/formatting/SectionFootNote.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

class TdxFootNoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Other tests put formattings of their own in place; every reference made here clones these.
    TdxNoteNumberFormattings::Register(std::make_unique<TdxFootNoteNumberResultFormatting>(),
                                       std::make_unique<TdxEndNoteNumberResultFormatting>());
  }
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxSection& Section() { return *static_cast<TdxSection*>(Model.Sections()->GetItem(0)); }

  // A new note with a number mark and AText, referred to from ALogPosition of the main text.
  template <typename TNote>
  TdxFootNoteRunBase* AddNote(int32_t ALogPosition, const String& AText) {
    auto note = std::make_unique<TNote>(&Model);
    // This refers into the heap object that note owns. Moving the unique_ptr into a collection
    // hands over the pointer without relocating the note, so text stays usable after the Add
    // below.
    TdxPieceTable& text = *note->PieceTable();
    Model.UnsafeEditor()->InsertFirstParagraph(&text);
    // Has to be read before std::move, which leaves note null.
    const bool endNote = note->IsEndNote();
    const int32_t index =
        endNote ? Model.EndNotes()->Add(std::move(note)) : Model.FootNotes()->Add(std::move(note));
    // The text goes in first and the mark is then inserted at position 0, pushing the text right:
    // AText "n" ends up as the runs "#|n|¶". The mark gets index -1 because it stands inside the
    // note and names no entry of a collection.
    text.InsertText(0, AText);
    if (endNote) {
      text.InsertEndNoteRun(0, 0, -1);
      return Main().InsertEndNoteRun(Main().FindParagraphIndex(ALogPosition), ALogPosition, index);
    }
    text.InsertFootNoteRun(0, 0, -1);
    return Main().InsertFootNoteRun(Main().FindParagraphIndex(ALogPosition), ALogPosition, index);
  }

  // The shown number of a run of APieceTable, as the layout asks while formatting it.
  String Shown(TdxPieceTable& APieceTable, int32_t ARunIndex) {
    // The cast is unchecked, so ARunIndex has to name a note reference or a note mark.
    // ShownReferences makes sure of it with a dynamic_cast; direct callers pass run 0 of a note's
    // text, where AddNote puts the mark.
    auto& run = *static_cast<TdxFootNoteRunBase*>(APieceTable.Runs()->GetItem(ARunIndex));
    auto& formatting =
        *static_cast<const TdxFootNoteNumberResultFormattingBase*>(run.FieldResultFormatting());
    return formatting.GetText(Counters, APieceTable, APieceTable.GetRunLogPosition(ARunIndex), Section());
  }
  // The reference runs of the main text in order, shown as the layout would number them.
  std::string ShownReferences() {
    std::string result;
    // Ascending run index is text order, which makes this loop the one that runs the references
    // through Counters in the order they are read.
    for (int32_t i = 0; i < Main().Runs()->Count(); ++i)
      if (dynamic_cast<TdxFootNoteRunBase*>(Main().Runs()->GetItem(i)) != nullptr)
        result += (result.empty() ? "" : " ") + platform::ToUtf8(Shown(Main(), i));
    return result;
  }

  TdxDocumentModel Model;
  // Kept between calls of Shown, so that a note's mark can be asked for the number its reference
  // was given earlier. The framework builds a new fixture object for each test, so no numbers
  // carry over from one test to the next.
  TdxCounters Counters;
};

}  // namespace

TEST_F(TdxFootNoteTest, ReferencesAreNumberedInTextOrderAndTheNoteMarksShowTheSameNumbers) {
  Main().InsertText(0, u"abc");
  // Made out of order: the numbers follow the positions, not the order of the notes.
  AddNote<TdxFootNote>(3, u"third");
  AddNote<TdxFootNote>(0, u"first");
  // Positions count the references already inserted: the text is "#abc#" by now, so 2 lies between
  // "a" and "b" and the result is "#a#bc#".
  AddNote<TdxFootNote>(2, u"second");
  // The last item is the UTF-8 form of the paragraph sign, which stands for the run that ends the
  // paragraph.
  EXPECT_EQ(RunTexts(Main()), "#|a|#|bc|#|\xC2\xB6");
  EXPECT_EQ(ShownReferences(), "1 2 3");
  // The note made first is referred to last.
  EXPECT_EQ(platform::ToUtf8(Shown(*Model.FootNotes()->GetItem(0)->PieceTable(), 0)), "3");
  EXPECT_EQ(platform::ToUtf8(Shown(*Model.FootNotes()->GetItem(1)->PieceTable(), 0)), "1");
  // Formatting again keeps the numbers; a new number format shows them differently.
  Section().FootNote()->SetNumberingFormat(TdxRichEditNumberingFormat::LowerRoman);
  EXPECT_EQ(ShownReferences(), "i ii iii");
}

TEST_F(TdxFootNoteTest, FootNotesAndEndNotesCountApart) {
  Main().InsertText(0, u"ab");
  AddNote<TdxFootNote>(1, u"f");
  // Inserted at 0, this reference precedes the footnote's. Both are number 1 of their kind; with
  // one common count the footnote would show 2.
  AddNote<TdxEndNote>(0, u"e");
  EXPECT_EQ(ShownReferences(), "i 1");  // endnotes default to lower-case Roman numbers
  EXPECT_TRUE(Model.EndNotes()->GetItem(0)->IsEndNote());
  EXPECT_FALSE(Model.EndNotes()->GetItem(0)->IsFootNote());
  // An endnote's text is tied to no section, which the lookup reports as -1.
  EXPECT_EQ(Model.EndNotes()->GetItem(0)->LookupSectionIndexByParagraphIndex(0), -1);
}

TEST_F(TdxFootNoteTest, ANoteKnowsItsReferenceAndIsLeftOutOnceItLosesIt) {
  Main().InsertText(0, u"ab");
  TdxFootNoteRunBase* run = AddNote<TdxFootNote>(1, u"n");
  TdxFootNote& note = *Model.FootNotes()->GetItem(0);
  EXPECT_EQ(note.ReferenceRun(), run);
  EXPECT_TRUE(note.IsReferenced());
  std::vector<TdxPieceTable*> tables;
  // False asks for referenced notes only, true for the unreferenced ones as well.
  Model.FootNotes()->GetPieceTables(tables, false);
  EXPECT_EQ(tables, std::vector<TdxPieceTable*>{note.PieceTable()});

  // The text is "a#b", so this removes exactly the reference. The note itself stays in the
  // collection, which keeps the variable note valid and lets undo restore a run that still names
  // index 0.
  Main().DeleteContent(1, 1);
  EXPECT_FALSE(note.IsReferenced());
  // Emptied so that the next expectation judges the second call alone and not the entry left by
  // the first.
  tables.clear();
  Model.FootNotes()->GetPieceTables(tables, false);
  EXPECT_TRUE(tables.empty());
  Model.FootNotes()->GetPieceTables(tables, true);
  EXPECT_EQ(tables.size(), 1u);
  Model.Undo();  // the reference comes back as a new run object
  ASSERT_NE(note.ReferenceRun(), nullptr);
  EXPECT_EQ(note.ReferenceRun()->NoteIndex(), 0);
  // With one note, index 1 is the first invalid one, and the message carries the index that was
  // asked for.
  EXPECT_THROW_MESSAGE(Model.FootNotes()->GetItem(1), platform::OutOfRangeException,
                       u"List index out of bounds (1)");
}

TEST_F(TdxFootNoteTest, TheReferenceIsFoundAgainAfterEditsMoveOrReplaceIt) {
  Main().InsertText(0, u"ab");
  AddNote<TdxFootNote>(1, u"n");
  AddNote<TdxFootNote>(3, u"m");
  TdxFootNote& first = *Model.FootNotes()->GetItem(0);
  TdxFootNote& second = *Model.FootNotes()->GetItem(1);
  // An ASSERT inside a lambda leaves only the lambda, so after a null reference the test itself
  // goes on to its next step.
  const auto expectReferences = [&] {
    for (TdxFootNote* note : {&first, &second}) {
      TdxFootNoteRunBase* run = note->ReferenceRun();
      ASSERT_NE(run, nullptr);
      EXPECT_EQ(run->NoteIndex(), note->Index());
      // Looks for the very same object in the current run list. A matching note index alone would
      // not show that the note points at a run that is still part of the text.
      bool inText = false;
      for (int32_t i = 0; i < Main().Runs()->Count(); ++i)
        inText = inText || Main().Runs()->GetItem(i) == run;
      EXPECT_TRUE(inText);
    }
    EXPECT_NE(first.ReferenceRun(), second.ReferenceRun());
  };
  expectReferences();
  // Runs before the references come and go: the references move to other indexes.
  Main().InsertText(0, u"xyz");
  expectReferences();
  Main().DeleteContent(0, 2);
  expectReferences();
  // The first reference goes and comes back as a new run, where the other one may now stand.
  Main().DeleteContent(2, 1);
  EXPECT_FALSE(first.IsReferenced());
  EXPECT_TRUE(second.IsReferenced());
  Model.Undo();
  expectReferences();
  Model.Redo();
  EXPECT_FALSE(first.IsReferenced());
  // The second note keeps index 1 although the first has lost its reference: indexes follow the
  // collection, not the notes in use.
  EXPECT_EQ(second.ReferenceRun()->NoteIndex(), 1);
}

// Every piece table of the document, in order: main text, the sections' headers and footers
// (a part shared by linked sections once), then the notes; an unreferenced note only on request.
TEST_F(TdxFootNoteTest, TheDocumentListsItsPieceTablesWithHeadersFootersAndNotes) {
  Main().InsertText(0, u"ab");
  Model.InsertSection(1);
  TdxSection& first = Section();
  first.Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  first.Footers()->Add(TdxRichEditHeaderFooterType::First);
  auto& second = *static_cast<TdxSection*>(Model.Sections()->GetItem(1));
  second.Headers()->CopyFrom(*first.Headers());  // linked: the same part
  AddNote<TdxFootNote>(1, u"f");
  AddNote<TdxEndNote>(0, u"e");
  auto* header = first.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable();
  auto* footer = first.Footers()->GetObject(TdxRichEditHeaderFooterType::First)->PieceTable();
  auto* footNote = Model.FootNotes()->GetItem(0)->PieceTable();
  auto* endNote = Model.EndNotes()->GetItem(0)->PieceTable();
  // The header appears once although both sections hold it. The footnote comes before the endnote
  // even though the endnote's reference stands first in the text, as the list goes by kind.
  const std::vector<TdxCustomPieceTable*> expected{&Main(), header, footer, footNote, endNote};
  EXPECT_EQ(Model.GetPieceTables(false), expected);

  Main().DeleteContent(0, 1);  // the end-note reference
  const std::vector<TdxCustomPieceTable*> referenced{&Main(), header, footer, footNote};
  EXPECT_EQ(Model.GetPieceTables(false), referenced);
  // The endnote is still owned by the model after its reference has gone, so the full list is the
  // same as before the deletion.
  EXPECT_EQ(Model.GetPieceTables(true), expected);
}

TEST_F(TdxFootNoteTest, ClearingTheDocumentDropsItsNotes) {
  Main().InsertText(0, u"ab");
  AddNote<TdxFootNote>(1, u"foot");
  AddNote<TdxEndNote>(2, u"end");
  Model.ClearDocument();
  EXPECT_EQ(Model.FootNotes()->Count(), 0);
  EXPECT_EQ(Model.EndNotes()->Count(), 0);
  // A note added after the clear is the first of its kind again.
  Main().InsertText(0, u"x");
  AddNote<TdxFootNote>(1, u"new");
  // A fatal check, because the next line reads item 0.
  ASSERT_EQ(Model.FootNotes()->Count(), 1);
  EXPECT_NE(PlainText(*Model.FootNotes()->GetItem(0)->PieceTable()).find("new"), std::string::npos);
}

TEST_F(TdxFootNoteTest, AReferenceCopiedIntoNoteTextBecomesAMarkOfNoNote) {
  Main().InsertText(0, u"ab");
  TdxFootNoteRunBase* run = AddNote<TdxFootNote>(1, u"n");
  TdxPieceTable& noteText = *Model.FootNotes()->GetItem(0)->PieceTable();
  TdxCustomDocumentModelCopyManager manager(&Main(), &noteText);
  // The note's runs are "#|n|¶", so Count() - 1 is index 2, the paragraph run, and the copy lands
  // just before it.
  manager.TargetPosition().SetRunStart(noteText.Runs()->Count() - 1);
  // Both wrappers pass on what the callable returns, so copy is the run that was made, or null if
  // it is not a footnote run.
  auto* copy = Model.RunInUpdate([&] {
    return TdxHistoryTransaction::Run(Model.History(),
                                      [&] { return dynamic_cast<TdxFootNoteRun*>(run->Copy(manager)); });
  });
  ASSERT_NE(copy, nullptr);
  // The same index the note's own mark has: inside note text a footnote run names no note.
  EXPECT_EQ(copy->NoteIndex(), -1);
  EXPECT_EQ(RunTexts(noteText), "#|n|#|\xC2\xB6");
  EXPECT_EQ(Model.FootNotes()->Count(), 1);  // no note was made for it
}

TEST_F(TdxFootNoteTest, TheWalkCountsReferencesAndNamesTheirNotes) {
  class TNoteRecorder : public TdxDocumentModelExporter {
   public:
    using TdxDocumentModelExporter::Export;
    using TdxDocumentModelExporter::TdxDocumentModelExporter;
    void Export(platform::Stream&) override {}
    std::vector<TdxFootNoteExportInfo> Seen;

   protected:
    void ExportFootNoteRun(TdxFootNoteRun& ARun) override {
      // The base handles the reference before its info is made, so the info is read from the
      // exporter's state after this reference. For the second one the test expects number 2, shown
      // as "II".
      TdxDocumentModelExporter::ExportFootNoteRun(ARun);
      Seen.push_back(CreateFootNoteExportInfo(ARun));
    }
  };
  Main().InsertText(0, u"abc");
  AddNote<TdxFootNote>(1, u"x");
  // Position 3 of "a#bc" lies before "c", so the references stand in the order the notes were made
  // and Seen[1] belongs to note 1.
  AddNote<TdxFootNote>(3, u"y");
  Section().FootNote()->SetNumberingFormat(TdxRichEditNumberingFormat::UpperRoman);
  TNoteRecorder exporter(&Model, nullptr);
  exporter.Export();
  ASSERT_EQ(exporter.Seen.size(), 2u);
  EXPECT_EQ(exporter.Seen[1].Number, 2);
  EXPECT_EQ(platform::ToUtf8(exporter.Seen[1].NumberText), "II");
  EXPECT_EQ(exporter.Seen[1].Note, Model.FootNotes()->GetItem(1)->PieceTable());
  EXPECT_EQ(exporter.FootNoteNumber(), 2);
}

// Random edits of references: new notes, deleted text, undo and redo. After every step the
// references name existing notes, fresh numbering gives 1..n in text order with each note's mark
// matching its reference, and undoing and redoing everything retraces the snapshots.
TEST_F(TdxFootNoteTest, RandomEditsKeepReferencesAndNumbersConsistent) {
  // Fixed seeds make a failing run repeatable with the same standard library. Another library may
  // draw other values, since the standard does not fix the algorithm of uniform_int_distribution.
  for (const uint32_t seed : {11u, 29u, 47u}) {
    SCOPED_TRACE(seed);
    TdxDocumentModel model;
    TdxNoteNumberFormattings::Register(std::make_unique<TdxFootNoteNumberResultFormatting>(),
                                       std::make_unique<TdxEndNoteNumberResultFormatting>());
    auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    auto& section = *static_cast<TdxSection*>(model.Sections()->GetItem(0));
    main.InsertText(0, u"0123456789");
    // Drops the step that typed the digits, so that undoing as far as possible ends at the first
    // snapshot and not at an empty document.
    model.History()->Clear();
    std::mt19937 random(seed);
    // Both bounds are inclusive, and ALow must not exceed AHigh.
    auto pick = [&](int32_t ALow, int32_t AHigh) {
      return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
    };
    // Records run boundaries as well as text, so undo has to restore how the runs were split. A
    // first footnote at position 2 gives "01|#|23456789|¶ / f0".
    auto snapshot = [&] {
      std::string result = RunTexts(main) + " /";
      for (int32_t i = 0; i < main.Runs()->Count(); ++i)
        if (auto* run = dynamic_cast<TdxFootNoteRunBase*>(main.Runs()->GetItem(i)))
          result += (dynamic_cast<TdxEndNoteRun*>(run) ? " e" : " f") + std::to_string(run->NoteIndex());
      return result;
    };
    auto check = [&] {
      ExpectConsistent(main);
      // New counters on each check, so the numbers depend on the present text alone and not on
      // earlier steps.
      TdxCounters counters;
      int32_t footNotes = 0;
      int32_t endNotes = 0;
      for (int32_t i = 0; i < main.Runs()->Count(); ++i) {
        auto* run = dynamic_cast<TdxFootNoteRunBase*>(main.Runs()->GetItem(i));
        if (run == nullptr) continue;
        const bool endNote = dynamic_cast<TdxEndNoteRun*>(run) != nullptr;
        // The cast gives both branches a common type; the two collection classes are otherwise
        // unrelated operands of the conditional.
        const TdxFootNoteBaseCollection& notes =
            endNote ? static_cast<const TdxFootNoteBaseCollection&>(*model.EndNotes()) : *model.FootNotes();
        ASSERT_GE(run->NoteIndex(), 0);
        ASSERT_LT(run->NoteIndex(), notes.Count());
        TdxFootNoteBase& note = *notes.GetItemBase(run->NoteIndex());
        // Also catches two references that name the same note, as a note returns a single run.
        ASSERT_EQ(note.ReferenceRun(), run);
        auto& formatting =
            *static_cast<const TdxFootNoteNumberResultFormattingBase*>(run->FieldResultFormatting());
        const int32_t number = formatting.GetValue(counters, main, main.GetRunLogPosition(i));
        // Only the chosen counter advances. For a footnote, an endnote and a footnote in this
        // order the expected numbers are 1, 1 and 2.
        ASSERT_EQ(number, endNote ? ++endNotes : ++footNotes);
        // The mark at the start of the note's text shows the same number.
        auto& mark = *static_cast<TdxFootNoteRunBase*>(note.PieceTable()->Runs()->GetItem(0));
        // Asked after GetValue and with the same counters, which have met the note's reference by
        // then.
        ASSERT_EQ(static_cast<const TdxFootNoteNumberResultFormattingBase*>(mark.FieldResultFormatting())
                      ->GetText(counters, *note.PieceTable(), 0, section),
                  formatting.ApplyImplicitFormatting(section, number));
      }
      // The loop above reaches notes through their references; this one also visits those whose
      // reference was deleted.
      for (const TdxFootNoteBaseCollection* notes :
           {static_cast<const TdxFootNoteBaseCollection*>(model.FootNotes()),
            static_cast<const TdxFootNoteBaseCollection*>(model.EndNotes())})
        for (int32_t i = 0; i < notes->Count(); ++i) {
          TdxFootNoteBase& note = *notes->GetItemBase(i);
          ASSERT_EQ(note.IsReferenced(), note.ReferenceRun() != nullptr);
        }
    };
    // Entry 0 is the state before any step and entry k the state after step k, which the undo and
    // redo loops below rely on.
    std::vector<std::string> snapshots{snapshot()};
    for (int32_t step = 0; step < 40; ++step) {
      const int32_t end = main.DocumentEndLogPosition();
      // 0 to 3 add a footnote, 4 an endnote, 5 and 6 delete, 7 to 9 type text. When end is 0 there
      // is nothing to delete, so 5 and 6 type as well; pick(0, -1) would be an invalid range.
      const int32_t kind = pick(0, 9);
      // One undo step each, the note's own text included.
      model.RunInUpdate([&] {
        TdxHistoryTransaction::Run(model.History(), [&] {
          if (kind < 5) {
            const int32_t at = pick(0, end);
            const bool endNote = kind == 4;
            std::unique_ptr<TdxFootNoteBase> note;
            if (endNote)
              note = std::make_unique<TdxEndNote>(&model);
            else
              note = std::make_unique<TdxFootNote>(&model);
            TdxPieceTable& text = *note->PieceTable();
            model.UnsafeEditor()->InsertFirstParagraph(&text);
            const int32_t index =
                endNote ? model.EndNotes()->Add(std::move(note)) : model.FootNotes()->Add(std::move(note));
            text.InsertText(0, u"n");
            if (endNote) {
              text.InsertEndNoteRun(0, 0, -1);
              main.InsertEndNoteRun(main.FindParagraphIndex(at), at, index);
            } else {
              text.InsertFootNoteRun(0, 0, -1);
              main.InsertFootNoteRun(main.FindParagraphIndex(at), at, index);
            }
          } else if (kind < 7 && end > 0) {
            const int32_t at = pick(0, end - 1);
            // The length is limited to what lies before end. With end 10 and at 9 the upper bound
            // is min(3, 1) = 1, so at plus the length stays within end.
            main.DeleteContent(at, pick(1, std::min(3, end - at)));
          } else {
            main.InsertText(pick(0, end), u"xy");
          }
        });
      });
      check();
      // A failed ASSERT in check returns from the lambda only, so the test has to stop itself
      // here.
      if (::testing::Test::HasFatalFailure()) return;
      snapshots.push_back(snapshot());
    }
    // Every step above is one undo step.
    for (size_t i = snapshots.size() - 1; i > 0; --i) {
      ASSERT_TRUE(model.History()->CanUndo());
      model.Undo();
      ASSERT_EQ(snapshot(), snapshots[i - 1]) << "after undoing step " << i;
      check();
    }
    for (size_t i = 1; i < snapshots.size(); ++i) {
      model.Redo();
      ASSERT_EQ(snapshot(), snapshots[i]) << "after redoing step " << i;
      check();
    }
  }
}
