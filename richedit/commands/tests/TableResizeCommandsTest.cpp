/*
 * Checks the commands that resize section margins, columns, table rows and the table indent when a
 * mouse drag or a ruler asks for it. A test loads a small RTF document, makes a command from the
 * registry by its role, hands it arguments through a ruler or mouse interface, runs it and reads
 * the model back. Section commands also take a pointer to a working copy owned by the caller,
 * which has to stay alive while the command uses it. The history is cleared after loading, so the
 * undo steps a test sees come from its own commands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richedit/commands/TableResizeCommands.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/testing/CommandTestSupport.h"

namespace {

using Role = TdxControlCommandRole;

// A letter page with one-inch margins; "\\cols" columns of "\\colsx" spacing, or the given ones.
std::u16string Page(const char16_t* AColumns) {
  // AColumns follows directly on \margb1440, so it has to be empty or start with a backslash. The
  // space before "text" ends the last control word and is not part of the text.
  return std::u16string(u"{\\rtf1\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440") +
         AColumns + u" text\\par}";
}

class TdxTableResizeCommandsTest : public TdxCommandsTest {
 protected:
  void Load(const std::u16string& ARtf) {
    // Loading comes first and clearing second: anything the load put into the history would
    // otherwise be the step that a later Undo takes back.
    Control->SetRtfText(ARtf);
    Model().History()->Clear();
  }
  TdxSection& Section() const { return *Model().Sections()->First(); }
  // The working copy a ruler takes of the first section.
  TdxRulerSectionProperties RulerCopy() const { return RulerCopyOfSection(Section()); }
  // The section as a ruler would read it again after the command.
  TdxRulerSectionProperties Stored() const { return RulerCopy(); }
  std::unique_ptr<TdxControlCommand> RoleCommand(Role ARole) {
    auto command = TdxControlCommandRegistry::CreateRoleCommand(ARole, &Window);
    // EXPECT is used because ASSERT needs a function returning void. A null command is therefore
    // still returned, and callers have to check it before use.
    EXPECT_NE(command, nullptr) << static_cast<int>(ARole);
    return command;
  }
  // Runs the section command of ARole over a working copy; answers the copy afterwards.
  TdxRulerSectionProperties RunSection(Role ARole, int32_t AOffset, int32_t AColumnIndex) {
    // Declared before the command so that it outlives it: the command is given the address of this
    // local.
    TdxRulerSectionProperties copy = RulerCopy();
    auto command = RoleCommand(ARole);
    if (!command) return copy;
    // The cast to a reference throws std::bad_cast for a role whose command is no section command,
    // so a wrong role in the table fails the test instead of writing through a null pointer.
    dynamic_cast<IdxRulerSectionCommand&>(*command).SetArguments(AOffset, AColumnIndex, &copy);
    command->Execute();
    return copy;
  }
  TdxTable* Table() const { return Body().Tables()->GetTable(0); }
};

// One drag on a section. Offsets and expected values are in twips, counted from the page set up by
// Page: with two columns, 4320 + 720 + 4320 fills the 9360 of text. Moving the gap by 100 gives
// 4420 + 720 + 4220, still 9360, while dragging the last right edge by 100 turns 4320 into 4220
// and adds the 100 to the right margin, 1540. In the height cases the limit is the page: 1440 +
// 12960 = 14400 at the bottom plus 1440 at the top is 15840, the whole page height, and is
// refused.
struct TdxSectionCase {
  const char* Name;
  const char16_t* Columns;
  Role Command;
  int32_t Offset;
  int32_t ColumnIndex;
  // What the section holds afterwards: margins left, right, top, bottom, space, column widths
  // and spaces (of columns not of equal width).
  std::vector<int32_t> Expected;
};

// Page width 12240 less 2 x 1440: 9360 of text; the default tab width is 720.
const TdxSectionCase SectionCases[] = {
    {"last column's right edge moves into the right margin",
     u"\\cols2\\colsx720\\colno1\\colw4320\\colsr720\\colno2\\colw4320",
     Role::ChangeColumnWidth,
     100,
     1,
     {1440, 1540, 1440, 1440, 720, 4320, 720, 4220, 0}},
    {"a last column left no wider than a tab changes nothing",
     u"\\cols2\\colsx720\\colno1\\colw4320\\colsr720\\colno2\\colw4320",
     Role::ChangeColumnWidth,
     3600,
     1,
     {1440, 1440, 1440, 1440, 720, 4320, 720, 4320, 0}},
    {"a first column's right edge takes from the space after it",
     u"\\cols2\\colsx720\\colno1\\colw4320\\colsr720\\colno2\\colw4320",
     Role::ChangeColumnWidth,
     100,
     0,
     {1440, 1440, 1440, 1440, 720, 4220, 820, 4320, 0}},
    {"moving the gap widens one column as much as it narrows the other",
     u"\\cols2\\colsx720\\colno1\\colw4320\\colsr720\\colno2\\colw4320",
     Role::MoveColumn,
     100,
     0,
     {1440, 1440, 1440, 1440, 720, 4420, 720, 4220, 0}},
    {"the first column's left edge moves the left margin",
     u"\\cols2\\colsx720\\colno1\\colw4320\\colsr720\\colno2\\colw4320",
     Role::ChangeColumnSizeByLeft,
     100,
     0,
     {1340, 1440, 1440, 1440, 720, 4420, 720, 4320, 0}},
    {"a later column's left edge takes from the space before it",
     u"\\cols2\\colsx720\\colno1\\colw4320\\colsr720\\colno2\\colw4320",
     Role::ChangeColumnSizeByLeft,
     100,
     1,
     {1440, 1440, 1440, 1440, 720, 4320, 620, 4420, 0}},
    {"the top margin follows the drag upwards",
     u"\\colsx720",
     Role::ChangeSectionHeightByTop,
     100,
     0,
     {1440, 1440, 1340, 1440, 720}},
    {"a top margin of 0 is refused",
     u"\\colsx720",
     Role::ChangeSectionHeightByTop,
     1440,
     0,
     {1440, 1440, 1440, 1440, 720}},
    {"the bottom margin follows the drag downwards",
     u"\\colsx720",
     Role::ChangeSectionHeightByBottom,
     100,
     0,
     {1440, 1440, 1440, 1540, 720}},
    {"margins that would meet the page height are refused",
     u"\\colsx720",
     Role::ChangeSectionHeightByBottom,
     12960,
     0,
     {1440, 1440, 1440, 1440, 720}},
    {"equal columns: the common space grows while each column stays wider than a tab",
     u"\\cols3\\colsx720",
     Role::ChangeWidthEqualWidthColumnsByRight,
     1679,
     0,
     {1440, 1440, 1440, 1440, 2399}},
    {"equal columns: a space leaving columns of a tab's width is refused",
     u"\\cols3\\colsx720",
     Role::ChangeWidthEqualWidthColumnsByRight,
     1680,
     0,
     {1440, 1440, 1440, 1440, 720}},
    {"equal columns: the last column's right edge moves the right margin",
     u"\\cols3\\colsx720",
     Role::ChangeWidthEqualWidthColumnsByRight,
     100,
     2,
     {1440, 1540, 1440, 1440, 720}},
    {"equal columns: the first column's left edge moves the left margin",
     u"\\cols3\\colsx720",
     Role::ChangeWidthEqualWidthColumnsByLeft,
     100,
     0,
     {1340, 1440, 1440, 1440, 720}},
    {"equal columns: a later column's left edge changes the space the other way",
     u"\\cols3\\colsx720",
     Role::ChangeWidthEqualWidthColumnsByLeft,
     100,
     1,
     {1440, 1440, 1440, 1440, 620}},
    {"a negative column index changes nothing",
     u"\\cols3\\colsx720",
     Role::ChangeWidthEqualWidthColumnsByLeft,
     100,
     -1,
     {1440, 1440, 1440, 1440, 720}},
    {"a column index past the columns changes nothing",
     u"\\cols3\\colsx720",
     Role::ChangeWidthEqualWidthColumnsByLeft,
     100,
     3,
     {1440, 1440, 1440, 1440, 720}},
};

class TdxSectionResizeTest : public TdxTableResizeCommandsTest,
                             public ::testing::WithParamInterface<TdxSectionCase> {};

// Covers accepted and refused drags with one body: a refused case expects the loaded values again.
TEST_P(TdxSectionResizeTest, ChangesTheSectionAsOneUndoStepOrNotAtAll) {
  const TdxSectionCase& c = GetParam();
  Load(Page(c.Columns));
  // The refusals in the table are worked out for a tab of 720, for example 4320 - 3600 = 720 being
  // too narrow. With another default those expectations would mean nothing, so the test stops
  // here.
  ASSERT_EQ(Model().DocumentProperties()->DefaultTabWidth(), 720);
  const TdxRulerSectionProperties before = Stored();
  // The returned working copy is ignored on purpose. What counts is the section read anew from the
  // model, which shows whether the command wrote its result back.
  RunSection(c.Command, c.Offset, c.ColumnIndex);
  const TdxRulerSectionProperties after = Stored();
  std::vector<int32_t> actual = {after.LeftMargin, after.RightMargin, after.TopMargin, after.BottomMargin,
                                 after.Space};
  // Columns of equal width add nothing to the list, so such a case expects five numbers. Otherwise
  // a width and a space follow for each column: two columns make nine numbers, and the cases
  // expect 0 as the space after the last one.
  if (!after.EqualWidthColumns)
    for (const TdxRulerColumnInfo& column : after.Columns) {
      actual.push_back(column.Width);
      actual.push_back(column.Space);
    }
  EXPECT_EQ(actual, c.Expected);
  // A refused drag has no step to take back. After an accepted one a single Undo has to restore
  // margins and columns together; a command that recorded two steps would be left half undone
  // here.
  if (!(after == before)) {
    Model().History()->Undo();
    EXPECT_TRUE(Stored() == before) << "one undo step restores the section";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TdxSectionResizeTest, ::testing::ValuesIn(SectionCases),
                         [](const ::testing::TestParamInfo<TdxSectionCase>& AInfo) {
                           // The descriptions hold spaces and punctuation, which test names may
                           // not contain, so the zero-based index is used: Case2 is the third
                           // entry.
                           return "Case" + std::to_string(AInfo.index);
                         });

// Execute is not called in this test. GetNewSection alone works out the result, as for showing a
// drag before it is finished.
TEST_F(TdxTableResizeCommandsTest, ARulerPreviewChangesOnlyTheWorkingCopy) {
  Load(Page(u""));
  TdxRulerSectionProperties copy = RulerCopy();
  auto command = RoleCommand(Role::ChangeSectionHeightByTop);
  ASSERT_NE(command, nullptr);
  auto& section = dynamic_cast<IdxRulerSectionCommand&>(*command);
  section.SetArguments(100, 0, &copy);
  // The same copy is the command's argument and the place for the result: its top margin goes from
  // 1440 to 1340, while the section in the model keeps 1440.
  EXPECT_TRUE(section.GetNewSection(copy));
  EXPECT_EQ(copy.TopMargin, 1340);
  EXPECT_EQ(Section().Margins()->Top(), 1440);
  // A column the working copy does not have is refused in the preview too.
  for (const Role role : {Role::ChangeWidthEqualWidthColumnsByLeft, Role::ChangeWidthEqualWidthColumnsByRight,
                          Role::ChangeColumnSizeByLeft, Role::ChangeColumnWidth, Role::MoveColumn})
    for (const int32_t index : {-1, copy.ColumnCount}) {
      auto column = RoleCommand(role);
      ASSERT_NE(column, nullptr);
      auto& ruler = dynamic_cast<IdxRulerSectionCommand&>(*column);
      // Taken anew in each round, and already holding the top margin of 1340 from the preview
      // above. A refusal has to leave even that untouched.
      const TdxRulerSectionProperties unchanged = copy;
      ruler.SetArguments(100, index, &copy);
      EXPECT_FALSE(ruler.GetNewSection(copy)) << static_cast<int>(role) << " at " << index;
      EXPECT_TRUE(copy == unchanged);
    }
}

// Two rows of two cells, then a paragraph outside the table for the tests that need a caret there.
// No row height is given, so 500, 700 or 900 found later comes from a command.
const char16_t* const TwoRows =
    u"{\\rtf1 \\trowd\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row "
    u"\\trowd\\cellx2000\\cellx4000\\intbl c\\cell d\\cell\\row \\pard after\\par}";

TEST_F(TdxTableResizeCommandsTest, ARowDragSetsAMinimumHeightFromTheMouseOrTheRuler) {
  Load(TwoRows);
  // Starts from Exact so that the change to Minimum can be seen, and so that the last Undo has a
  // distinct type to return to.
  Table()->Rows()->Items(0)->Properties()->Height()->SetType(TdxHeightUnitType::Exact);
  Model().History()->Clear();
  {
    auto command = RoleCommand(Role::ChangeTableRowHeight);
    ASSERT_NE(command, nullptr);
    // The mouse interface is given the row object itself, whereas the ruler interface below gets a
    // row index and relies on the caret to find the table.
    auto& mouse = dynamic_cast<IdxChangeTableRowHeightCommand&>(*command);
    mouse.SetTableRow(Table()->Rows()->Items(0));
    mouse.SetRowHeight(500);
    // The document begins with the table, so position 0 is in its first cell. This caret also
    // serves the ruler command further down.
    Select(0, 0);
    command->Execute();
  }
  const TdxHeightUnit& first = *Table()->Rows()->Items(0)->Properties()->Height();
  EXPECT_EQ(first.Type(), TdxHeightUnitType::Minimum);
  EXPECT_EQ(first.Value(), 500);
  EXPECT_EQ(SelectionStart(), 0) << "the selection stays";
  {
    auto command = RoleCommand(Role::ChangeTableRowHeight);
    dynamic_cast<IdxRulerTableCommand&>(*command).SetTableArguments(1, 700);  // a row of the caret's table
    command->Execute();
  }
  EXPECT_EQ(Table()->Rows()->Items(1)->Properties()->Height()->Value(), 700);
  // Undo runs backwards: the first call takes away the ruler's 700 in the second row, the next one
  // the mouse drag in the first row, including its change of type.
  Model().History()->Undo();
  EXPECT_NE(Table()->Rows()->Items(1)->Properties()->Height()->Value(), 700);
  Model().History()->Undo();
  EXPECT_EQ(Table()->Rows()->Items(0)->Properties()->Height()->Type(), TdxHeightUnitType::Exact);
}

TEST_F(TdxTableResizeCommandsTest, TheRulersTableLeftBorderSetsTheIndent) {
  Load(TwoRows);
  Select(0, 0);
  auto command = RoleCommand(Role::ChangeTableIndent);
  ASSERT_NE(command, nullptr);
  // The value, 360, is what the indent has to hold afterwards; its type has to become model units
  // too, or the number would not be read as a length.
  dynamic_cast<IdxRulerTableCommand&>(*command).SetTableArguments(0, 360);
  command->Execute();
  const TdxTableIndent& indent = *Table()->TableProperties()->TableIndent();
  EXPECT_EQ(indent.Type(), TdxWidthUnitType::ModelUnits);
  EXPECT_EQ(indent.Value(), 360);
}

TEST_F(TdxTableResizeCommandsTest, AReadOnlyControlOrADisabledCapabilityChangesNothing) {
  Load(TwoRows);
  Select(0, 0);
  const TdxRulerSectionProperties before = Stored();
  // The two guards are tried apart: the second round first lifts the read-only state and then
  // disables tables and sections, so that neither guard can hide a failure of the other.
  for (const bool readOnly : {true, false}) {
    SCOPED_TRACE(readOnly ? "read-only" : "capabilities disabled");
    Control->SetReadOnly(readOnly);
    if (!readOnly) {
      Model().DocumentCapabilities()->SetTables(TdxDocumentCapability::Disabled);
      Model().DocumentCapabilities()->SetSections(TdxDocumentCapability::Disabled);
    }
    RunSection(Role::ChangeSectionHeightByTop, 100, 0);
    EXPECT_TRUE(Stored() == before);
    auto command = RoleCommand(Role::ChangeTableRowHeight);
    dynamic_cast<IdxRulerTableCommand&>(*command).SetTableArguments(0, 900);
    command->Execute();
    EXPECT_NE(Table()->Rows()->Items(0)->Properties()->Height()->Value(), 900);
  }
}

TEST_F(TdxTableResizeCommandsTest, ARowOutsideTheTableOrOutsideAnyTableIsRefused) {
  Load(TwoRows);
  // Valid rows are 0 and 1, so these are the nearest indexes on either side.
  for (const int32_t index : {-1, 2}) {
    Select(0, 0);
    auto command = RoleCommand(Role::ChangeTableRowHeight);
    dynamic_cast<IdxRulerTableCommand&>(*command).SetTableArguments(index, 900);
    command->Execute();
  }
  // Near the end of the document, in the paragraph after the table. Row index 0 would be valid
  // there, so the refusal has to come from the caret being in no table.
  const int32_t after = Body().DocumentEndLogPosition() - 1;
  Select(after, after);
  auto command = RoleCommand(Role::ChangeTableRowHeight);
  dynamic_cast<IdxRulerTableCommand&>(*command).SetTableArguments(0, 900);
  command->Execute();
  for (int32_t r = 0; r < 2; ++r) EXPECT_NE(Table()->Rows()->Items(r)->Properties()->Height()->Value(), 900);
  // Refused commands must not leave even an empty step behind, since a user would then undo
  // nothing.
  EXPECT_EQ(Model().History()->Count(), 0);
}

}  // namespace
