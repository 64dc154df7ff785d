/*
 * Checks the editing commands of a piece table and its document: typing, paragraph and section
 * marks, pictures, custom objects, fields and deletion, together with their undo and redo. Several
 * tests take a text snapshot of the whole structure before an edit and after it, then compare both
 * again after Undo and Redo, so a step that restores only part of the structure shows up as a
 * different string. What an edit reports as changed is read from the model's deferred changes
 * while an update is still open. Tests that run a table of edits on one document undo each edit,
 * so that the next starts from the same text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/graphics/Picture.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/ChangeCaseModifiers.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/PieceTableCommands.h"
#include "richedit/model/editing/SectionHistoryItems.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/FieldTestSupport.h"

namespace {

// Googletest builds a new fixture for each test, so each one starts with its own model: a single
// paragraph that holds nothing but its mark, and an empty history.
class TdxPieceTableCommandsTest : public ::testing::Test {
 protected:
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }

  // Ten paragraphs "p0" .. "p9".
  void TenParagraphs() {
    String text;
    // Only nine breaks are written, because the mark the empty document already has ends the tenth
    // paragraph. Each paragraph takes three positions, two characters and a mark, so paragraph N
    // starts at 3 * N: paragraph 4 covers 12 to 14. Later tests rely on this arithmetic.
    for (int32_t i = 0; i < 10; ++i)
      text += (i > 0 ? u"\r" : u"") + String(u"p") + static_cast<Char>(u'0' + i);
    Main().InsertPlainText(0, text);
    // The setup must not count as an undo step, or the tests that count steps or undo back to the
    // start would reach into it.
    Model.History()->Clear();
  }

  // Gives each section as its first and last paragraph index, both included: ten paragraphs split
  // behind paragraph 4 read "[0-4][5-9]". Adjacent brackets therefore show at once whether a
  // paragraph belongs to two sections or to none.
  std::string Sections() {
    std::string result;
    for (int32_t i = 0; i < Model.Sections()->Count(); ++i) {
      const TdxCustomSection& section = *Model.Sections()->GetItem(i);
      result += "[" + std::to_string(section.FirstParagraphIndex()) + "-" +
                std::to_string(section.LastParagraphIndex()) + "]";
    }
    return result;
  }

  // Every paragraph's position, length, runs and style, and every run's paragraph and length.
  std::string Structure() {
    // For "p0" with its mark the entry starts "0+3 r0-1 s": position 0, length 3 with the mark
    // counted, runs 0 to 1, then the style index. The run texts and sections follow, so two equal
    // strings mean equal structure, though not the same objects; tests that care about identity
    // compare pointers.
    std::string result;
    for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i) {
      const TdxParagraph& p = *Main().Paragraphs()->GetItem(i);
      result += std::to_string(p.LogPosition()) + "+" + std::to_string(p.Length()) + " r" +
                std::to_string(p.FirstRunIndex()) + "-" + std::to_string(p.LastRunIndex()) + " s" +
                std::to_string(p.ParagraphStyleIndex()) + "; ";
    }
    return result + RunTexts(Main()) + " " + Sections();
  }

  TdxDocumentModel Model;
};

TEST_F(TdxPieceTableCommandsTest, BadArgumentsAreRefusedBeforeAnythingChanges) {
  Main().InsertText(0, u"ab");
  Model.History()->Clear();
  struct Case {
    const char* Name;
    std::function<void()> Edit;
    const char16_t* Message;
  };
  // The text is "ab" and its mark, positions 0 to 2, so 3 is the first position behind the end.
  // The expected message names the refused argument and its value, which tells a refusal for the
  // right reason from another exception of the same type.
  const std::vector<Case> cases = {
      {"text at -1", [&] { Main().InsertText(-1, u"x"); }, u"'-1' is not a valid value for 'logPosition'"},
      {"empty text", [&] { Main().InsertText(0, u""); }, u"'' is not a valid value for 'text'"},
      {"plain text at -1", [&] { Main().InsertPlainText(-1, u"x"); },
       u"'-1' is not a valid value for 'logPosition'"},
      {"empty plain text", [&] { Main().InsertPlainText(1, u""); }, u"'' is not a valid value for 'text'"},
      {"behind the end", [&] { Main().InsertText(3, u"x"); }, u"'3' is not a valid value for 'logPosition'"},
      {"paragraph at -1", [&] { Main().InsertParagraph(-1); },
       u"'-1' is not a valid value for 'logPosition'"},
      {"section at -1", [&] { Model.InsertSection(-1); }, u"'-1' is not a valid value for 'logPosition'"},
      {"delete at -1", [&] { Main().DeleteContent(-1, 1, false); },
       u"'-1' is not a valid value for 'logPosition'"},
  };
  // The cases share one model and nothing is undone between them, so each refusal must leave the
  // document as it was. An update lock or transaction left open by the throw would show here, and
  // again in the cases that follow.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_THROW_MESSAGE(c.Edit(), EdxRichEditException, c.Message);
    EXPECT_EQ(PlainText(Main()), "ab\r");
    EXPECT_EQ(Model.History()->Count(), 0);
    EXPECT_EQ(Model.History()->TransactionLevel(), 0);
    EXPECT_FALSE(Model.IsUpdateLocked());
  }
}

TEST_F(TdxPieceTableCommandsTest, PlainTextLinesAfterTheFirstLookLikeTheFirst) {
  // "x" bold, "y" not: the first line goes behind "x" and takes its bold; the second starts a
  // paragraph in front of "y", whose formatting it would take on its own.
  Main().InsertText(0, u"x");
  Main().Runs()->GetItem(0)->SetFontBold(true);
  // Typing directly behind the last insertion can lengthen the same run. Merging is ended here so
  // that "y" becomes run 1 and can lose its bold without touching "x"; otherwise run 1 would be
  // the paragraph mark.
  Model.ResetMerging();
  Main().InsertText(1, u"y");
  Main().Runs()->GetItem(1)->SetFontBold(false);
  // CR LF counts as a single break, so this adds one paragraph and not two. The positions
  // afterwards are x 0, a 1, mark 2, b 3, y 4, which are the ones asked for below.
  Main().InsertPlainText(1, u"a\r\nb");
  ASSERT_EQ(PlainText(Main()), "xa\rby\r");
  ASSERT_EQ(Main().Paragraphs()->Count(), 2);
  // Looks the run up by position on each call, because the insertion has shifted the run indices
  // and the indices used above no longer fit.
  const auto boldAt = [&](int32_t ALogPosition) {
    const int32_t run =
        TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), ALogPosition).RunIndex();
    return Main().Runs()->GetItem(run)->FontBold();
  };
  EXPECT_TRUE(boldAt(1));   // a
  EXPECT_TRUE(boldAt(3));   // b, like a
  EXPECT_FALSE(boldAt(4));  // y as it was
  ExpectConsistent(Main());
  // A trailing break ends the last line with a paragraph of its own.
  Main().InsertPlainText(0, u"z\n");
  EXPECT_EQ(PlainText(Main()), "z\rxa\rby\r");
}

TEST_F(TdxPieceTableCommandsTest, CommandsReportTheParagraphsTheyChange) {
  TenParagraphs();
  const auto firstRunOf = [&](int32_t AParagraph) {
    return Main().Paragraphs()->GetItem(AParagraph)->FirstRunIndex();
  };
  // Runs one edit in an update of its own and returns the run at which the reported change starts.
  // The value is copied before EndUpdate, while the changes of this update are still there to be
  // read.
  const auto changeStart = [&](const std::function<void()>& AEdit) {
    Model.BeginUpdate();
    AEdit();
    const int32_t result = Model.DeferredChanges()->ChangeStart().RunIndex();
    Model.EndUpdate();
    return result;
  };
  // Typing into the middle of a paragraph reports that paragraph from its first run.
  EXPECT_EQ(changeStart([&] { Main().InsertText(Main().Paragraphs()->GetItem(6)->LogPosition() + 1, u"x"); }),
            firstRunOf(6));
  // Paragraph 4 starts at 12, so the break goes to 14, right behind "p4". The old mark is left as
  // a paragraph of its own, which makes eleven paragraphs and moves the former paragraph 6 to
  // index 7. The break stays at position 14 for the last deletion, since the edits in between lie
  // behind it.
  const int32_t mark = Main().Paragraphs()->GetItem(4)->LogPosition() + 2;
  Model.InsertSection(mark);
  ASSERT_EQ(Sections(), "[0-4][5-10]");
  // Deleting text of the second section reports from the paragraph, and so does a paragraph mark
  // that joins two of its paragraphs; deleting the break from the first paragraph of the section
  // that took the paragraphs.
  EXPECT_EQ(
      changeStart([&] { Main().DeleteContent(Main().Paragraphs()->GetItem(7)->LogPosition(), 1, false); }),
      firstRunOf(7));
  // The last position of a paragraph is its mark. Removing it joins paragraphs 7 and 8, both in
  // the second section, so only that section gets shorter: from 5-10 to 5-9.
  EXPECT_EQ(changeStart([&] {
              const TdxParagraph* joined = Main().Paragraphs()->GetItem(7);
              Main().DeleteContent(joined->LogPosition() + joined->Length() - 1, 1, false);
            }),
            firstRunOf(7));
  ASSERT_EQ(Sections(), "[0-4][5-9]");
  // Removing the break joins paragraphs 4 and 5 and leaves nine paragraphs in one section. The
  // report starts at run 0 although the edit is in paragraph 4, because the paragraphs from 0 on
  // now belong to another section.
  EXPECT_EQ(changeStart([&] { Main().DeleteContent(mark, 1, false); }), firstRunOf(0));
  EXPECT_EQ(Sections(), "[0-8]");
}

// How far an edit of ten paragraphs "p0" .. "p9" reports its change: text that stays inside
// paragraph 3 reports paragraph 3 alone, where nothing outside it reads its text; a new mark, a
// break, or a paragraph laid out with its neighbours reports the next paragraph too, and a
// deletion that may have taken more than text reports to the end.
TEST(TdxPieceTableCommandsReportTest, AnEditReportsOnlyTheParagraphsWhoseLayoutItCanChange) {
  using TTable = TdxPieceTable;
  const auto at = [](TTable& ATable, int32_t AParagraph, int32_t AOffset) {
    return ATable.Paragraphs()->GetItem(AParagraph)->LogPosition() + AOffset;
  };
  // The last run of a paragraph is its mark, so this is the run to hide when a case needs the
  // paragraph to flow into the next one.
  const auto markOf = [](TTable& ATable, int32_t AParagraph) {
    return ATable.Runs()->GetItem(ATable.Paragraphs()->GetItem(AParagraph)->LastRunIndex());
  };
  struct TCase {
    const char* Name;
    std::function<void(TTable&)> Setup;  // before the edit, outside its update
    std::function<void(TTable&)> Edit;
    // The end may lie one behind the last paragraph, which stands for a report up to the end of
    // the document. With ten paragraphs, 0 to 9, that is 10; where the edit deletes a mark only 0
    // to 8 remain, and it is 9.
    int32_t LastReported;       // the paragraph of the change's end
    int32_t FirstReported = 3;  // and of its start
  };
  const auto none = [](TTable&) {};
  const auto typeAt = [&](int32_t AOffset, const String& AText) {
    // The offset and the text are copied because the returned function outlives the parameters of
    // this call. A reference to the position helper is enough, since that helper lives as long as
    // the test.
    return [&at, AOffset, AText](TTable& ATable) { ATable.InsertText(at(ATable, 3, AOffset), AText); };
  };
  // Index of the last of the ten paragraphs before setup or edit. Cases whose setup inserts a
  // section break have one more, so their last paragraph is 10, written as last + 1.
  const int32_t last = 9;
  const std::vector<TCase> cases = {
      {"typed in the middle", none, typeAt(1, u"x"), 3},
      {"typed at the start", none, typeAt(0, u"x"), 3},
      {"typed before the mark", none, typeAt(2, u"xy"), 3},
      {"typed with a tab", none, typeAt(1, u"a\tb"), 3},
      {"typed at an input position", none,
       [&](TTable& ATable) {
         TdxInputPosition position(&ATable);
         position.SetLogPosition(at(ATable, 3, 1));
         ATable.InsertText(position, u"x");
         ATable.InsertText(position, u"y");
       },
       3},
      {"plain text of one line", none,
       [&](TTable& ATable) { ATable.InsertPlainText(at(ATable, 3, 1), u"ab"); }, 3},
      {"plain text of two lines", none,
       [&](TTable& ATable) { ATable.InsertPlainText(at(ATable, 3, 1), u"a\r\nb"); }, 6},
      {"a page break", none, typeAt(1, u"a\x0C"), 5},
      {"a paragraph", none, [&](TTable& ATable) { ATable.InsertParagraph(at(ATable, 3, 1)); }, 6},
      {"typed before a hidden mark", [&](TTable& ATable) { markOf(ATable, 3)->SetHidden(true); },
       typeAt(1, u"x"), 5},
      {"typed beside a field of the paragraph",
       [&](TTable& ATable) { ATable.CreateField(at(ATable, 3, 1), 1); }, typeAt(1, u"x"), 3},
      {"typed before a field over the mark", [&](TTable& ATable) { ATable.CreateField(at(ATable, 3, 1), 3); },
       typeAt(0, u"x"), 5},
      {"typed in a table cell", [&](TTable& ATable) { ATable.ConvertParagraphsToTable(3, 1, 2); },
       typeAt(1, u"x"), 5},
      {"typed in a framed paragraph",
       [&](TTable& ATable) { ATable.Paragraphs()->GetItem(3)->CreateFrameProperties(); }, typeAt(1, u"x"), 5},
      {"typed before a framed paragraph",
       [&](TTable& ATable) { ATable.Paragraphs()->GetItem(4)->CreateFrameProperties(); }, typeAt(1, u"x"), 5},
      {"typed before a section break",
       [&](TTable& ATable) { ATable.DocumentModel()->InsertSection(at(ATable, 3, 2)); }, typeAt(1, u"x"), 5},
      {"typed in the last paragraph", none,
       [&](TTable& ATable) { ATable.InsertText(at(ATable, last, 1), u"x"); }, last, last},
      // The break adds a paragraph: the second section holds paragraphs 4 to 10. Text typed in its
      // last one changes that paragraph alone; a new mark there is reported from the one before.
      {"typed in the last paragraph of the second section",
       [&](TTable& ATable) { ATable.DocumentModel()->InsertSection(at(ATable, 3, 2)); },
       [&](TTable& ATable) { ATable.InsertText(at(ATable, last + 1, 1), u"x"); }, last + 1, last + 1},
      {"a paragraph in the last paragraph of the second section",
       [&](TTable& ATable) { ATable.DocumentModel()->InsertSection(at(ATable, 3, 2)); },
       [&](TTable& ATable) { ATable.InsertParagraph(at(ATable, last + 1, 1)); }, last + 3, last},
      {"a character deleted", none, [&](TTable& ATable) { ATable.DeleteContent(at(ATable, 3, 1), 1, false); },
       3},
      {"a page break deleted", [&](TTable& ATable) { ATable.InsertText(at(ATable, 3, 1), u"\x0C"); },
       [&](TTable& ATable) { ATable.DeleteContent(at(ATable, 3, 1), 1, false); }, last + 1},
      {"the text deleted", none, [&](TTable& ATable) { ATable.DeleteContent(at(ATable, 3, 0), 2, false); },
       4},
      {"the mark deleted", none, [&](TTable& ATable) { ATable.DeleteContent(at(ATable, 3, 2), 1, false); },
       last},
      {"a field deleted", [&](TTable& ATable) { ATable.CreateField(at(ATable, 3, 1), 1); },
       [&](TTable& ATable) { ATable.DeleteContent(at(ATable, 3, 0), 4, false); }, last + 1},
      {"deleted before a hidden mark", [&](TTable& ATable) { markOf(ATable, 3)->SetHidden(true); },
       [&](TTable& ATable) { ATable.DeleteContent(at(ATable, 3, 1), 1, false); }, last + 1},
      {"deleted in a table cell", [&](TTable& ATable) { ATable.ConvertParagraphsToTable(3, 1, 2); },
       [&](TTable& ATable) { ATable.DeleteContent(at(ATable, 3, 1), 1, false); }, last + 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new document for each case keeps the paragraph numbers in the table valid: the setups add
    // breaks, fields, frames and tables that would shift or change the paragraphs of the next
    // case.
    TdxDocumentModel model;
    TTable& table = *static_cast<TTable*>(model.MainPieceTable());
    String text;
    for (int32_t i = 0; i < 10; ++i)
      text += (i > 0 ? u"\r" : u"") + String(u"p") + static_cast<Char>(u'0' + i);
    table.InsertPlainText(0, text);
    // The setup runs before the update is opened, so that only the edit itself contributes to the
    // bounds checked below.
    c.Setup(table);
    const std::string before = PlainText(table);
    model.BeginUpdate();
    c.Edit(table);
    const TdxDocumentModelDeferredChanges& changes = *model.DeferredChanges();
    EXPECT_EQ(changes.ChangeStart().ParagraphIndex(), c.FirstReported);
    EXPECT_EQ(changes.ChangeEnd().ParagraphIndex(), c.LastReported);
    model.EndUpdate();
    EXPECT_NE(PlainText(table), before);  // the edit happened
    ExpectConsistent(table);
  }
}

TEST_F(TdxPieceTableCommandsTest, ThreeTypedCharactersAreOneUndoStepAndOneRun) {
  // Each character goes right behind the one before, at 0, 1 and 2, which lets the calls merge
  // into one history item and one run. The single Undo below must therefore remove all three.
  for (int32_t i = 0; i < 3; ++i) Main().InsertText(i, String(1, static_cast<Char>(u'a' + i)));
  EXPECT_EQ(Model.History()->Count(), 1);
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "\r");
  EXPECT_FALSE(Model.History()->CanUndo());
  Model.Redo();
  EXPECT_EQ(RunTexts(Main()), "abc|\xC2\xB6");
  EXPECT_EQ(Main().Runs()->GetItem(0)->Length(), 3);
  ExpectConsistent(Main());
}

TEST_F(TdxPieceTableCommandsTest, ToggleCaseSwapsLettersAndUnderAllCapsOnlyLowers) {
  // In "aB1" plain text swaps both letters to "Ab1". With all caps set the B is lowered and the a
  // stays as it is, giving "ab1". The digit is left alone either way.
  for (const bool allCaps : {false, true}) {
    SCOPED_TRACE(allCaps ? "all caps" : "plain");
    TdxDocumentModel model;
    auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    table.InsertText(0, u"aB1");
    if (allCaps) table.Runs()->GetItem(0)->CharacterProperties()->SetAllCaps(true);
    TdxRunToggleCaseModifier toggle;
    table.ApplyCharacterFormatting(0, 3, toggle);
    EXPECT_EQ(PlainText(table), allCaps ? "ab1\r" : "Ab1\r");
    model.Undo();
    EXPECT_EQ(PlainText(table), "aB1\r");
  }
}

TEST_F(TdxPieceTableCommandsTest, ASectionBreakItemSplitsTheSectionAndRedoBringsBackTheSameObject) {
  TenParagraphs();
  ASSERT_EQ(Sections(), "[0-9]");
  // The core edit is wrapped here in an update and a transaction, so one Undo takes it back. It
  // splits the section behind paragraph 4 without writing a break into the text, which is why
  // there are still ten paragraphs afterwards.
  Model.RunInUpdate([&] {
    TdxHistoryTransaction::Run(Model.History(),
                               [&] { TdxSafeDocumentModelEditor(&Model).PerformInsertSectionCore(4); });
  });
  EXPECT_EQ(Sections(), "[0-4][5-9]");
  // Kept to compare addresses after the redo. Equal section ranges alone would not show whether
  // the redo put the old object back or built a second one.
  const TdxCustomSection* inserted = Model.Sections()->GetItem(1);
  Model.Undo();
  EXPECT_EQ(Sections(), "[0-9]");
  Model.Redo();
  EXPECT_EQ(Sections(), "[0-4][5-9]");
  EXPECT_EQ(Model.Sections()->GetItem(1), inserted);
}

TEST_F(TdxPieceTableCommandsTest, ASectionBreakCommandEndsTheParagraphAndDeletingTheBreakJoinsTheSections) {
  TenParagraphs();
  TdxSection& first = *Model.GetSection(0);
  // A value set by hand on the section about to be split, so that a new section made with default
  // settings could not pass for a copy.
  first.Margins()->SetLeft(1234);
  Model.History()->Clear();
  const std::string before = Structure();
  const int32_t at = Main().Paragraphs()->GetItem(4)->LogPosition() + 1;  // "p|4"
  // The break goes to position 13, between "p" and "4". Paragraph 4 becomes "p" with a section
  // mark, "4" moves into a new paragraph 5, and the eleven paragraphs are shared out as 0-4 and
  // 5-10.
  Model.InsertSection(at);
  EXPECT_EQ(Model.History()->Count(), 1);
  EXPECT_EQ(Sections(), "[0-4][5-10]");
  EXPECT_NE(dynamic_cast<const TdxSectionRun*>(
                Main().Runs()->GetItem(Main().Paragraphs()->GetItem(4)->LastRunIndex())),
            nullptr);
  EXPECT_EQ(Model.GetSection(1)->Margins()->Left(), 1234);  // a copy of the section it split
  ExpectConsistent(Main());
  const std::string split = Structure();
  // Deleting the break takes its section away; the following one keeps the paragraphs.
  EXPECT_TRUE(Main().DeleteContent(at, 1, false));
  EXPECT_EQ(Sections(), "[0-9]");
  ExpectConsistent(Main());
  // The deletion and the insertion are separate steps. The first Undo must lead back to the split
  // document and the second to the untouched one; the Redo then repeats the insertion only.
  Model.Undo();
  EXPECT_EQ(Structure(), split);
  Model.Undo();
  EXPECT_EQ(Structure(), before);
  Model.Redo();
  EXPECT_EQ(Structure(), split);
}

TEST_F(TdxPieceTableCommandsTest, DeletedSectionsComeBackWithTheirParagraphs) {
  TenParagraphs();
  // Each index is looked up when its turn comes. The first break leaves an extra paragraph 3 that
  // holds only a mark, so paragraph 5 is "p4" by then; the second break adds another, which makes
  // twelve paragraphs in all.
  for (const int32_t paragraph : {2, 5})
    Model.InsertSection(Main().Paragraphs()->GetItem(paragraph)->LogPosition() + 2);  // behind "pN"
  ASSERT_EQ(Sections(), "[0-2][3-5][6-11]");
  const TdxCustomSection* first = Model.Sections()->GetItem(0);
  const TdxCustomSection* second = Model.Sections()->GetItem(1);
  Model.History()->Clear();
  // Removes two sections starting with section 0. The text and its breaks are untouched, and the
  // third section grows from 6-11 to 0-11 because it takes over the paragraphs of those in front
  // of it.
  Model.RunInUpdate([&] {
    TdxHistoryTransaction::Run(Model.History(),
                               [&] { TdxSafeDocumentModelEditor(&Model).DeleteSections(0, 2); });
  });
  EXPECT_EQ(Sections(), "[0-11]");
  Model.Undo();
  EXPECT_EQ(Sections(), "[0-2][3-5][6-11]");
  EXPECT_EQ(Model.Sections()->GetItem(0), first);
  EXPECT_EQ(Model.Sections()->GetItem(1), second);
  // The last section has nothing behind it to take its paragraphs.
  EXPECT_THROW_MESSAGE(TdxSafeDocumentModelEditor(&Model).DeleteSections(2, 1), EdxRichEditException,
                       u"'2' is not a valid value for 'sectionIndex'");
  EXPECT_EQ(Sections(), "[0-2][3-5][6-11]");
}

TEST_F(TdxPieceTableCommandsTest, SectionBreaksBecomeParagraphMarksWhereSectionsAreNotAllowed) {
  TenParagraphs();
  Model.DocumentCapabilities()->SetSections(TdxDocumentCapability::Disabled);
  // The command is not refused but still ends the paragraph: there are eleven paragraphs
  // afterwards, all in the one section, and the run that ends paragraph 0 is an ordinary mark.
  Model.InsertSection(1);
  EXPECT_EQ(Sections(), "[0-10]");
  EXPECT_EQ(dynamic_cast<const TdxSectionRun*>(
                Main().Runs()->GetItem(Main().Paragraphs()->GetItem(0)->LastRunIndex())),
            nullptr);
}

TEST_F(TdxPieceTableCommandsTest, ParagraphSplitsMergesAndDeletionsUndoExactly) {
  TenParagraphs();
  // Paragraph 3 gets a style of its own so that splits and merges around it show whose style
  // survives, and so that an undo which forgets the style changes the snapshot.
  Main().Paragraphs()->GetItem(3)->SetParagraphStyleIndex(
      Model.ParagraphStyles()->Add(std::make_unique<TdxParagraphStyle>(&Model, u"Quote")));
  Model.History()->Clear();
  struct Case {
    const char* Name;
    std::function<void()> Edit;
  };
  // Position of the mark of a paragraph. It is worked out when an edit runs, and fits in each case
  // because the earlier edits have been undone: mark(3) is 11.
  const auto mark = [&](int32_t AParagraph) {
    const TdxParagraph& p = *Main().Paragraphs()->GetItem(AParagraph);
    return p.LogPosition() + p.Length() - 1;
  };
  // The nine characters from the start of paragraph 2 are exactly three paragraphs with their
  // marks. The deletion across marks starts at position 4 and takes eight: "1" and its mark, then
  // all of "p2" and "p3". The "p" left over joins "p4" and gives "pp4".
  const std::vector<Case> cases = {
      {"split in the middle", [&] { Main().InsertParagraph(mark(3) - 1); }},
      {"split at the start", [&] { Main().InsertParagraph(Main().Paragraphs()->GetItem(3)->LogPosition()); }},
      {"merge two", [&] { Main().DeleteContent(mark(2), 1, false); }},
      {"merge with a styled one", [&] { Main().DeleteContent(mark(3), 1, false); }},
      {"delete whole paragraphs",
       [&] { Main().DeleteContent(Main().Paragraphs()->GetItem(2)->LogPosition(), 9, false); }},
      {"delete across marks", [&] { Main().DeleteContent(mark(1) - 1, 8, false); }},
      {"backspace", [&] { Main().DeleteBackContent(mark(4), 1, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string before = Structure();
    // The current index is compared instead of the count, because a step undone by the previous
    // case still counts until a new edit replaces it.
    const int32_t steps = Model.History()->CurrentIndex();
    c.Edit();
    ExpectConsistent(Main());
    const std::string after = Structure();
    ASSERT_NE(after, before);
    EXPECT_EQ(Model.History()->CurrentIndex(), steps + 1);
    Model.Undo();
    EXPECT_EQ(Structure(), before);
    Model.Redo();
    EXPECT_EQ(Structure(), after);
    // The redo left the edit in place, so it is taken back once more to give the next case the
    // same ten paragraphs.
    Model.Undo();
  }
}

TEST_F(TdxPieceTableCommandsTest, RedoOfASplitInsertsTheSameParagraphObject) {
  Main().InsertText(0, u"abcd");
  Main().InsertParagraph(2);
  // Remembered by address. History items recorded later may refer to this paragraph, so a redo
  // should put the object back and not make an equal one.
  const TdxParagraph* inserted = Main().Paragraphs()->GetItem(0);
  Model.Undo();
  EXPECT_EQ(Main().Paragraphs()->Count(), 1);
  Model.Redo();
  EXPECT_EQ(Main().Paragraphs()->GetItem(0), inserted);
  EXPECT_EQ(PlainText(Main()), "ab\rcd\r");
}

// An item whose first run fails: nothing of it may stay in the history.
class TdxFailingTestHistoryItem : public TdxHistoryItem {
 public:
  using TdxHistoryItem::TdxHistoryItem;

 protected:
  // Only reached if the history kept the failed item, in which case an undo would try to take back
  // something that never took effect.
  void UndoCore() override { ADD_FAILURE() << "undo of a change that was never made"; }
  // The first execution of an item goes through this method as well, so adding the item already
  // throws.
  void RedoCore() override { throw platform::Exception(u"refused"); }
};

TEST_F(TdxPieceTableCommandsTest, AnItemWhoseFirstRunFailsLeavesTheTransaction) {
  Main().InsertText(0, u"ab");
  // Without this, the "c" typed right behind "ab" might join the earlier step, and the Undo below
  // would then remove more than the "c".
  Model.ResetMerging();
  const int32_t steps = Model.History()->Count();
  // The exception passes through the transaction and the update to the caller. The text typed
  // before it is not rolled back; it stays as a step of its own.
  EXPECT_THROW(Model.RunInUpdate([&] {
    TdxHistoryTransaction::Run(Model.History(), [&] {
      Main().InsertText(2, u"c");
      Model.AddAndExecuteHistoryItem(std::make_unique<TdxFailingTestHistoryItem>(&Main()));
    });
  }),
               platform::Exception);
  // The text typed before the failure is one step; undoing it never touches the failed item.
  EXPECT_EQ(Model.History()->Count(), steps + 1);
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "ab\r");
  // Outside a transaction alike.
  EXPECT_THROW(Model.AddAndExecuteHistoryItem(std::make_unique<TdxFailingTestHistoryItem>(&Main())),
               platform::Exception);
  // The Undo above left the "c" step behind the current index. Adding the failing item drops that
  // step as well as the item itself, so only the step for "ab" remains and the next Undo empties
  // the text.
  EXPECT_EQ(Model.History()->Count(), steps);
  EXPECT_EQ(Model.History()->CurrentIndex(), steps - 1);
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "\r");
}

// A 4 x 2 pixel picture and a custom object of a fixed size, for the object commands.
std::unique_ptr<TdxOfficeImage> CommandTestPicture() {
  platform::Bitmap bitmap = platform::Bitmap::Filled(4, 2, 0xFF102030u);
  std::unique_ptr<TdxOfficeImage> image =
      TdxOfficeImage::CreateImage(platform::EncodeBitmap(bitmap, platform::PictureKind::Png));
  // Throws because googletest's ASSERT macros need a function that returns void. The callers
  // dereference the result without a check and rely on it not being null.
  if (!image) throw std::runtime_error("no picture");
  return image;
}

class TdxCommandTestCustomObject : public IdxInlineCustomObject {
 public:
  // The object has no state, so a new one is as good as a copy.
  std::shared_ptr<IdxInlineCustomObject> Clone() const override {
    return std::make_shared<TdxCommandTestCustomObject>();
  }
  TSize CalculateOriginalSizeInModelUnits(const IdxDocumentModelUnitConverter&) const override {
    return TSize{300, 200};
  }
};

TEST_F(TdxPieceTableCommandsTest, ObjectAndFieldCommandsAreOneUndoStepReportedFromTheirParagraph) {
  TenParagraphs();
  std::unique_ptr<TdxOfficeImage> picture = CommandTestPicture();
  const auto in = [&](int32_t AParagraph, int32_t AOffset) {
    return Main().Paragraphs()->GetItem(AParagraph)->LogPosition() + AOffset;
  };
  struct Case {
    const char* Name;
    int32_t Paragraph;  // where the edit starts
    std::function<void()> Edit;
    const char* Runs;  // the runs of that paragraph afterwards
  };
  // The object replacement character, EF BF BC in UTF-8, stands for a picture or custom object. A
  // field made from "p2" has an empty result, so "#" and "}" are adjacent; with code "p" and
  // result "5" the result stands between them.
  const std::vector<Case> cases = {
      {"picture", 3, [&] { EXPECT_NE(Main().InsertInlinePicture(in(3, 1), *picture, 50, 200), nullptr); },
       "p|\xEF\xBF\xBC|3|\xC2\xB6"},
      {"custom object", 6,
       [&] {
         EXPECT_NE(Main().InsertInlineCustomObject(in(6, 2), std::make_shared<TdxCommandTestCustomObject>()),
                   nullptr);
       },
       "p6|\xEF\xBF\xBC|\xC2\xB6"},
      {"field", 2, [&] { EXPECT_NE(Main().CreateField(in(2, 0), 2), nullptr); }, "{|p2|#|}|\xC2\xB6"},
      {"field with result", 5,
       [&] { EXPECT_NE(Main().CreateFieldWithResult(in(5, 0), in(5, 1), 1), nullptr); },
       "{|p|#|5|}|\xC2\xB6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Structure covers paragraphs, runs and sections but not the list of fields, so the field
    // snapshot is added to make an undo that leaves a field behind visible.
    const std::string before = Structure() + FieldsSnapshot(Main());
    const int32_t steps = Model.History()->CurrentIndex();
    const int32_t firstRun = Main().Paragraphs()->GetItem(c.Paragraph)->FirstRunIndex();
    Model.BeginUpdate();
    c.Edit();
    EXPECT_EQ(Model.DeferredChanges()->ChangeStart().RunIndex(), firstRun);
    Model.EndUpdate();
    ExpectConsistent(Main());
    ExpectFieldsConsistent(Main());
    const TdxParagraph& paragraph = *Main().Paragraphs()->GetItem(c.Paragraph);
    std::string runs;
    for (int32_t r = paragraph.FirstRunIndex(); r <= paragraph.LastRunIndex(); ++r) {
      const String text = Main().GetRunText(r);
      std::string shown = platform::ToUtf8(text);
      // The marks of a field are told apart by the type of their run and not by their text. The
      // paragraph mark is recognized by its character.
      if (dynamic_cast<const TdxFieldCodeStartRun*>(Main().Runs()->GetItem(r))) shown = "{";
      if (dynamic_cast<const TdxFieldCodeEndRun*>(Main().Runs()->GetItem(r))) shown = "#";
      if (dynamic_cast<const TdxFieldResultEndRun*>(Main().Runs()->GetItem(r))) shown = "}";
      if (text == u"\r") shown = "\xC2\xB6";
      runs += (runs.empty() ? "" : "|") + shown;
    }
    EXPECT_EQ(runs, c.Runs);
    const std::string after = Structure() + FieldsSnapshot(Main());
    EXPECT_EQ(Model.History()->CurrentIndex(), steps + 1);
    Model.Undo();
    EXPECT_EQ(Structure() + FieldsSnapshot(Main()), before);
    Model.Redo();
    EXPECT_EQ(Structure() + FieldsSnapshot(Main()), after);
    Model.Undo();
  }
}

TEST_F(TdxPieceTableCommandsTest, AFieldOverTheLastCharactersIsClampedToTheEndOfTheText) {
  Main().InsertText(0, u"abc");
  // Asked for far more than is there: the code takes "bc", the result stays empty, and both
  // end marks go in front of the final paragraph mark.
  TdxField* field = Main().CreateField(1, 100);
  ASSERT_NE(field, nullptr);
  // The text is now "a{bc#}" and the final mark. The code starts at run 1, position 1, so "bc" is
  // read from position 2. The runs "#" and "}" are 3 and 4, which leaves the paragraph mark as run
  // 5 at position 6.
  EXPECT_EQ(Main().GetPlainText(Main().GetRunLogPosition(field->Code().Start()) + 1, 2), u"bc");
  EXPECT_EQ(field->Result().End(), field->Code().End() + 1);
  EXPECT_EQ(Main().Runs()->GetItem(field->Result().End() + 1)->Length(), 1);  // the paragraph mark
  EXPECT_EQ(Main().DocumentEndLogPosition(), 6);
  ExpectFieldsConsistent(Main());
}

TEST_F(TdxPieceTableCommandsTest, DeletingAFieldWithoutItsResultKeepsTheResultAsText) {
  Main().InsertText(0, u"xcoderesy");
  // The arguments are the start of the code, the position behind it and the length of the result:
  // "code" covers 1 to 4 and "res" 5 to 7. Nine characters and three field marks put the final
  // mark at 12.
  TdxField* field = Main().CreateFieldWithResult(1, 5, 3);
  ASSERT_EQ(Main().Fields().Count(), 1);
  ASSERT_EQ(Main().DocumentEndLogPosition(), 12);  // the three marks went in
  Model.History()->Clear();
  Model.BeginUpdate();
  Main().DeleteFieldWithoutResult(field);
  EXPECT_EQ(Model.DeferredChanges()->ChangeStart().RunIndex(), 1);  // reported from the code start
  Model.EndUpdate();
  EXPECT_EQ(PlainText(Main()), "xresy\r");
  EXPECT_EQ(Main().Fields().Count(), 0);
  ExpectConsistent(Main());
  Model.Undo();
  EXPECT_EQ(Main().Fields().Count(), 1);
  EXPECT_EQ(Main().DocumentEndLogPosition(), 12);
  ExpectFieldsConsistent(Main());
}

TEST_F(TdxPieceTableCommandsTest, BadObjectAndFieldArgumentsAreRefusedBeforeAnythingChanges) {
  Main().InsertText(0, u"abcdef");
  // The field takes "cd", so the text is "ab{cd#}ef" with the opening mark at 2, "c" at 3 and the
  // closing mark at 6. The cases that cut a field are built on these positions.
  TdxField* existing = Main().CreateField(2, 2);
  TdxDocumentModel other;
  TdxField* foreign = static_cast<TdxPieceTable*>(other.MainPieceTable())->CreateField(0, 0);
  Model.History()->Clear();
  std::unique_ptr<TdxOfficeImage> picture = CommandTestPicture();
  struct Case {
    const char* Name;
    std::function<void()> Edit;
    const char16_t* Message;
  };
  // A range may not contain only part of the field. Four characters from 0 reach just past its
  // opening mark, and a code from 3 to 7 starts inside it and ends behind it; both are refused by
  // their start position.
  const std::vector<Case> cases = {
      {"picture at -1", [&] { Main().InsertInlinePicture(-1, *picture); },
       u"'-1' is not a valid value for 'logPosition'"},
      {"picture scale 0", [&] { Main().InsertInlinePicture(0, *picture, 0, 100); },
       u"'0' is not a valid value for 'scaleX'"},
      {"no custom object", [&] { Main().InsertInlineCustomObject(0, nullptr); },
       u"'nil' is not a valid value for 'customObject'"},
      {"custom object behind the end",
       [&] { Main().InsertInlineCustomObject(100, std::make_shared<TdxCommandTestCustomObject>()); },
       u"'100' is not a valid value for 'logPosition'"},
      {"field of negative length", [&] { Main().CreateField(0, -1); },
       u"'-1' is not a valid value for 'length'"},
      {"field cutting a field", [&] { Main().CreateField(0, 4); },
       u"'0' is not a valid value for 'logPosition'"},
      {"field with result cutting a field", [&] { Main().CreateFieldWithResult(3, 7, 1); },
       u"'3' is not a valid value for 'logPosition'"},
      {"code end before its start", [&] { Main().CreateFieldWithResult(4, 3, 0); },
       u"'3' is not a valid value for 'endCode'"},
  };
  const std::string before = Structure() + FieldsSnapshot(Main());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_THROW_MESSAGE(c.Edit(), EdxRichEditException, c.Message);
    EXPECT_EQ(Structure() + FieldsSnapshot(Main()), before);
    EXPECT_EQ(Model.History()->Count(), 0);
    EXPECT_EQ(Model.History()->TransactionLevel(), 0);
    EXPECT_FALSE(Model.IsUpdateLocked());
  }
  // A field of another document is refused like a null one. The checks below make sure that this
  // document's own field and history were not touched by the attempt.
  EXPECT_THROW(Main().DeleteFieldWithoutResult(foreign), EdxRichEditException);
  EXPECT_THROW(Main().DeleteFieldWithoutResult(nullptr), EdxRichEditException);
  EXPECT_EQ(Main().Fields()[0], existing);
  EXPECT_EQ(Model.History()->Count(), 0);
}

}  // namespace
