/*
 * Runs the paragraph and cell shading commands on small RTF documents and checks the colours, undo
 * history and enabled state that result. A test loads a document, selects by position or by cells,
 * and lets the helpers build a command with its UI state. That state carries the colour both ways:
 * the command reports the current one in it and takes the chosen one from it. Whole vectors of
 * colours are compared, so a change to a paragraph or cell outside the selection fails as well.
 * The last test mixes shading with typing at random and retraces the history.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "richedit/commands/ShadingCommands.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"
#include "richedit/view/CommandUIState.h"

namespace {

using Id = TdxRichEditCommandId;

// Colours are written as alpha, red, green, blue, with a full alpha byte. The value 0 is kept
// apart from them and means no shading in these tests.
constexpr TdxAlphaColor ShadingRed = 0xFFFF0000u;
constexpr TdxAlphaColor ShadingGreen = 0xFF00B050u;

class TdxShadingCommandsTest : public TdxCommandsTest {
 protected:
  void Load(const std::u16string& ARtf) {
    Control->SetRtfText(ARtf);
    // Drops whatever loading recorded, so the first command of a test lands on history index 0 and
    // an undo cannot reach back past the load.
    Model().History()->Clear();
  }
  TdxAlphaColor ShownColor(Id AId) {
    auto command = Command(AId);
    const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
    command->UpdateUIState(*state);
    // The cast is to a reference, so a command whose state carries no colour throws std::bad_cast
    // here and fails the test instead of returning a made-up value.
    return dynamic_cast<IdxValueBasedCommandUIState<TdxAlphaColor>&>(*state).Value();
  }
  void RunWithColor(Id AId, TdxAlphaColor AColor) {
    auto command = Command(AId);
    const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
    // The update comes before SetValue because it puts the selection's current colour into the
    // state, as ShownColor relies on. In the other order it could overwrite AColor.
    command->UpdateUIState(*state);
    dynamic_cast<IdxValueBasedCommandUIState<TdxAlphaColor>&>(*state).SetValue(AColor);
    // Executes without looking at the enabled flag, so callers must first make a selection that
    // the command applies to.
    command->ForceExecute(*state);
  }
  // The paragraphs' colours in order.
  std::vector<TdxAlphaColor> ParagraphColors() const {
    std::vector<TdxAlphaColor> result;
    // Runs over the paragraphs of the whole body, so paragraphs inside table cells are included.
    for (int32_t i = 0; i < Body().Paragraphs()->Count(); ++i)
      result.push_back(Body().Paragraphs()->GetItem(i)->MergedParagraphFormatting().BackColor());
    return result;
  }
  TdxTableCell* Cell(int32_t ARow, int32_t ACell) const {
    return Body().Tables()->GetTable(0)->Rows()->Items(ARow)->Cells()->Items(ACell);
  }
  // The cells' painted colours, row by row.
  std::vector<TdxAlphaColor> CellColors() const {
    std::vector<TdxAlphaColor> result;
    // The bounds are fixed, so the document's first table must be three by three. Cell (r, c)
    // lands at index r * 3 + c, for example (1, 2) at 5.
    for (int32_t r = 0; r < 3; ++r)
      for (int32_t c = 0; c < 3; ++c) result.push_back(Cell(r, c)->GetActualBackgroundColor());
    return result;
  }
};

// Only the second cell of the first row has \clcbpat1, since a cell property applies to the \cellx
// that follows it. The closing brace at the end matches the one opened in OFFICE_SHADED_COLORS, so
// the two macros must be used together.
#define OFFICE_SHADED_ROWS                                                                   \
  u"\\trowd\\cellx1000\\clcbpat1\\cellx2000\\cellx3000\\intbl a\\cell b\\cell c\\cell\\row " \
  u"\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl d\\cell e\\cell f\\cell\\row "           \
  u"\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl g\\cell h\\cell i\\cell\\row "           \
  u"\\pard after\\par}"
// The colour table starts with an empty entry 0, which makes yellow entry 1, the one \clcbpat1
// names.
#define OFFICE_SHADED_COLORS u"{\\rtf1{\\colortbl;\\red255\\green255\\blue0;}"

// Three rows of three cells, the middle cell of the first row shaded yellow of its own.
const char16_t* const ShadedThreeByThree = OFFICE_SHADED_COLORS OFFICE_SHADED_ROWS;
// The same after a paragraph of text.
const char16_t* const ShadedTableAfterText = OFFICE_SHADED_COLORS u"before\\par " OFFICE_SHADED_ROWS;
#undef OFFICE_SHADED_ROWS
#undef OFFICE_SHADED_COLORS

TEST_F(TdxShadingCommandsTest, ParagraphShadingColoursTheSelectedParagraphsInOneUndoStep) {
  Load(u"{\\rtf1 one\\par two\\par three\\par four}");
  const std::vector<TdxAlphaColor> before = ParagraphColors();
  ASSERT_EQ(before.size(), 4u);
  // "one" covers positions 0 to 2 with its mark at 3, and "two" starts at 4. Both ends thus lie
  // inside a word, and the whole of both paragraphs must still be coloured.
  Select(1, 6);  // from "one" into "two"
  EXPECT_EQ(ShownColor(Id::ChangeParagraphBackColor), 0u);
  RunWithColor(Id::ChangeParagraphBackColor, ShadingRed);
  // The index is that of the last step done, so 0 after a cleared history means exactly one step
  // although two paragraphs changed.
  EXPECT_EQ(Model().History()->CurrentIndex(), 0) << "one undo step";
  EXPECT_EQ(ParagraphColors(), (std::vector<TdxAlphaColor>{ShadingRed, ShadingRed, 0, 0}));
  EXPECT_EQ(ShownColor(Id::ChangeParagraphBackColor), ShadingRed);
  // A caret changes its own paragraph.
  Select(10, 10);
  RunWithColor(Id::ChangeParagraphBackColor, ShadingGreen);
  EXPECT_EQ(ParagraphColors(), (std::vector<TdxAlphaColor>{ShadingRed, ShadingRed, ShadingGreen, 0}));
  // No colour takes the shading away.
  Select(0, 0);
  RunWithColor(Id::ChangeParagraphBackColor, 0);
  EXPECT_EQ(ParagraphColors(), (std::vector<TdxAlphaColor>{0, ShadingRed, ShadingGreen, 0}));

  Model().History()->Undo();
  EXPECT_EQ(ParagraphColors(), (std::vector<TdxAlphaColor>{ShadingRed, ShadingRed, ShadingGreen, 0}));
  // The first undo took back the removal. These two take back the green and then the red, so the
  // single redo below restores red alone.
  Model().History()->Undo();
  Model().History()->Undo();
  EXPECT_EQ(ParagraphColors(), before);
  Model().History()->Redo();
  EXPECT_EQ(ParagraphColors(), (std::vector<TdxAlphaColor>{ShadingRed, ShadingRed, 0, 0}));
}

TEST_F(TdxShadingCommandsTest, ParagraphShadingOfTheColourItHasAddsNoUndoStep) {
  Load(u"{\\rtf1 one\\par two}");
  Select(0, 0);
  RunWithColor(Id::ChangeParagraphBackColor, ShadingRed);
  // The count is taken after the first run, which does change the colour, so only a step added by
  // the repeated run can alter it.
  const int32_t steps = Model().History()->Count();
  RunWithColor(Id::ChangeParagraphBackColor, ShadingRed);
  EXPECT_EQ(Model().History()->Count(), steps);
}

TEST_F(TdxShadingCommandsTest, CellShadingColoursTheSelectedBlockAndUndoesAtOnce) {
  Load(ShadedThreeByThree);
  const std::vector<TdxAlphaColor> before = CellColors();
  ASSERT_EQ(before[1], 0xFFFFFF00u) << "the yellow cell of its own";
  // The corners (0, 1) and (1, 2) span a block of two rows by two columns, which is indices 1, 2,
  // 4 and 5 of CellColors.
  Selection().ManuallySetTableSelectionStructureAndChangeSelection(Cell(0, 1), Cell(1, 2));
  // The block holds both yellow and unshaded cells, so this pins down which one the command
  // reports for a mixed selection.
  EXPECT_EQ(ShownColor(Id::ChangeTableCellsShading), 0xFFFFFF00u) << "the first cell's colour";
  RunWithColor(Id::ChangeTableCellsShading, ShadingGreen);
  EXPECT_EQ(Model().History()->CurrentIndex(), 0) << "one undo step";
  std::vector<TdxAlphaColor> shaded = before;
  for (const int index : {1, 2, 4, 5}) shaded[static_cast<size_t>(index)] = ShadingGreen;
  EXPECT_EQ(CellColors(), shaded);
  EXPECT_EQ(ShownColor(Id::ChangeTableCellsShading), ShadingGreen);
  Model().History()->Undo();
  EXPECT_EQ(CellColors(), before);
  Model().History()->Redo();
  EXPECT_EQ(CellColors(), shaded);

  // No colour takes the cells' own shading away: nothing of their own is left.
  RunWithColor(Id::ChangeTableCellsShading, 0);
  // The block is still selected from above. An index turns back into a cell by division, for
  // example 5 into row 1, cell 2. Cell 1 must end at 0 too, not at the yellow it was loaded with.
  for (const int index : {1, 2, 4, 5}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(Cell(index / 3, index % 3)->Properties()->UseBackgroundColor());
    EXPECT_EQ(CellColors()[static_cast<size_t>(index)], 0u);
  }
  Model().History()->Undo();
  EXPECT_EQ(CellColors(), shaded);
}

TEST_F(TdxShadingCommandsTest, ACaretInACellShadesThatCellAlone) {
  Load(ShadedThreeByThree);
  // A cell knows its first paragraph by index only, so the caret position is looked up through the
  // paragraph list.
  const int32_t inE = Body().Paragraphs()->GetItem(Cell(1, 1)->StartParagraphIndex())->LogPosition();
  Select(inE, inE);
  RunWithColor(Id::ChangeTableCellsShading, ShadingRed);
  std::vector<TdxAlphaColor> expected(9, 0);
  expected[1] = 0xFFFFFF00u;
  expected[4] = ShadingRed;
  EXPECT_EQ(CellColors(), expected);
}

TEST_F(TdxShadingCommandsTest, CellShadingIsOffOutsideATableAndBothRefuseAPlainState) {
  Load(ShadedThreeByThree);
  // One before the document's end lies in the text after the table, outside any cell.
  const int32_t end = Body().DocumentEndLogPosition() - 1;
  Select(end, end);
  EXPECT_FALSE(Enabled(Id::ChangeTableCellsShading));
  EXPECT_TRUE(Enabled(Id::ChangeParagraphBackColor));
  const std::vector<TdxAlphaColor> paragraphs = ParagraphColors();
  for (const Id id : {Id::ChangeParagraphBackColor, Id::ChangeTableCellsShading}) {
    SCOPED_TRACE(static_cast<int>(id));
    auto command = Command(id);
    TdxDefaultCommandUIState plain;
    // The state is enabled, so the exception cannot be put down to a disabled command. What it
    // lacks is a colour value.
    plain.SetEnabled(true);
    EXPECT_THROW(command->ForceExecute(plain), EdxRichEditException);
  }
  // A command that throws must not have changed a paragraph's colour before doing so.
  EXPECT_EQ(ParagraphColors(), paragraphs);
}

TEST_F(TdxShadingCommandsTest, AReadOnlyControlShadesNothing) {
  Load(ShadedThreeByThree);
  // The caret is put in a cell, where cell shading would otherwise apply, so that being read-only
  // is the reason both commands are off.
  const int32_t inA = Body().Paragraphs()->GetItem(Cell(0, 0)->StartParagraphIndex())->LogPosition();
  Select(inA, inA);
  Control->SetReadOnly(true);
  EXPECT_FALSE(Enabled(Id::ChangeParagraphBackColor));
  EXPECT_FALSE(Enabled(Id::ChangeTableCellsShading));
}

// Typing and deleting mixed with both shadings under random selections, in and out of the table:
// each shading that changes something is one undo step, and walking the history back and forward
// passes through exactly the documents seen.
TEST_F(TdxShadingCommandsTest, UndoAndRedoRetraceARandomShadingSession) {
  const std::vector<Id> edits = {Id::InsertText, Id::InsertParagraph, Id::BackSpaceKey,
                                 Id::ChangeParagraphBackColor, Id::ChangeTableCellsShading};
  const std::vector<TdxAlphaColor> colors = {0, ShadingRed, ShadingGreen, 0xFF0070C0u};
  // The seed goes into the failure trace so that a failing session can be repeated.
  const unsigned seed = static_cast<unsigned>(::testing::UnitTest::GetInstance()->random_seed());
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  Load(ShadedTableAfterText);
  // The first entry is the document before any edit. One entry is added per undo step, so entry n
  // is the document after n steps.
  std::vector<std::string> documents = {CanonicalDocumentDump(*Control)};
  for (int step = 0; step < 60; ++step) {
    SelectAtRandom(random);
    // The distribution includes its upper bound, hence size minus one.
    const Id id = edits[std::uniform_int_distribution<size_t>(0, edits.size() - 1)(random)];
    SCOPED_TRACE("step " + std::to_string(step) + ", command " + std::to_string(static_cast<int>(id)) +
                 " at " + std::to_string(SelectionStart()) + ".." + std::to_string(SelectionEnd()));
    auto command = Command(id);
    const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
    command->UpdateUIState(*state);
    // Typing needs its text set on the command, while shading takes its colour through the state.
    // A command of another kind fails both casts and runs as it is.
    if (auto* text = dynamic_cast<IdxTextCommand*>(command.get())) text->SetText(u"ab");
    if (auto* value = dynamic_cast<IdxValueBasedCommandUIState<TdxAlphaColor>*>(state.get()))
      value->SetValue(colors[std::uniform_int_distribution<size_t>(0, colors.size() - 1)(random)]);
    // Read before executing, because it is the only way to tell below whether the command made a
    // step.
    const int32_t index = Model().History()->CurrentIndex();
    if (state->Enabled()) command->ForceExecute(*state);
    const std::string now = CanonicalDocumentDump(*Control);
    // Reached by disabled commands and by those with nothing to change, such as giving a paragraph
    // the colour it has. The document must then be identical, or the retrace would pass through a
    // state that was not recorded.
    if (Model().History()->CurrentIndex() == index) {
      ASSERT_EQ(now, documents.back()) << "an edit without an undo step";
      continue;
    }
    ASSERT_EQ(Model().History()->CurrentIndex(), index + 1) << "one undo step per command";
    documents.push_back(now);
  }
  ExpectUndoAndRedoRetrace(documents);
}

}  // namespace
