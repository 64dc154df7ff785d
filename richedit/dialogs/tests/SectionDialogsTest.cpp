/*
 * Tests the page setup, columns and line numbering dialogs at two levels. The first part builds
 * each controller on a plain info structure, edits it and checks the derived sizes, margins,
 * columns and messages; ApplyChanges copies the result back to the caller's structure. The second
 * part runs the commands on real documents, with handlers taking the place of the forms. A command
 * fills the info from the selection and calls the handler, and writes to the sections only if the
 * handler returns true. Handlers are shared by the whole process, so the fixture empties them
 * around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/testing/LocaleScope.h"
#include "richedit/dialogs/SectionFormCommands.h"
#include "richedit/dialogs/SectionFormControllers.h"
#include "richedit/dialogs/ShowFormCommands.h"
#include "richedit/dialogs/tests/DialogTestSupport.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"

namespace {

// Sizes are in twips, 1440 to the inch: the page is 8.5 x 11 inches, with margins of 1.25 inches
// at the sides and 1 inch at top and bottom.
void FillPortraitLetter(TdxPageSetupInfo& info) {
  info.PaperWidth = 12240;
  info.PaperHeight = 15840;
  info.PaperKind = TdxRichEditPaperKind::Letter;
  info.Landscape = false;
  info.LeftMargin = 1800;
  info.RightMargin = 1800;
  info.TopMargin = 1440;
  info.BottomMargin = 1440;
}

TdxPageSetupFormControllerParameters ParametersOf(TdxPageSetupInfo& AInfo) {
  TdxPageSetupFormControllerParameters result;
  // Only the address is kept, so AInfo has to outlive the parameters and the controller built from
  // them. ApplyChanges writes its result to the same structure.
  result.PageSetupInfo = &AInfo;
  return result;
}

// Page setup

TEST(TdxPageSetupFormControllerTest, PaperKindSetsTheSizeInTheOrientation) {
  TdxPageSetupInfo info;
  FillPortraitLetter(info);
  // Only the flag changes here. The size is still 12240 x 15840, so the landscape sizes expected
  // below are worked out by the controller.
  info.Landscape = true;
  TdxPageSetupFormControllerParameters parameters = ParametersOf(info);
  TdxPageSetupFormController controller(parameters);
  controller.SetPaperKind(TdxRichEditPaperKind::A4);
  // A4 is 11907 x 16839 upright, and in landscape the two values change places.
  EXPECT_EQ(controller.Info().PaperWidth, 16839);
  EXPECT_EQ(controller.Info().PaperHeight, 11907);
  // Custom gives back the remembered size, turned with the page.
  controller.SetPaperKind(TdxRichEditPaperKind::Custom);
  EXPECT_EQ(controller.Info().PaperWidth, 15840);
  EXPECT_EQ(controller.Info().PaperHeight, 12240);
  // Nothing reaches the caller before ApplyChanges.
  EXPECT_EQ(info.PaperKind, TdxRichEditPaperKind::Letter);
  controller.ApplyChanges();
  EXPECT_EQ(info.PaperKind, TdxRichEditPaperKind::Custom);
  EXPECT_EQ(info.PaperWidth, 15840);
}

TEST(TdxPageSetupFormControllerTest, TypedSizeSelectsTheFirstKindThatFitsExactly) {
  struct {
    int32_t Width;
    int32_t Height;
    bool Landscape;
    TdxRichEditPaperKind Expected;
  } const cases[] = {
      {12240, 15840, false, TdxRichEditPaperKind::Letter},  // never Letter Small or Note
      {12241, 15840, false, TdxRichEditPaperKind::Custom},
      {12240, 15839, false, TdxRichEditPaperKind::Custom},
      {16839, 11907, true, TdxRichEditPaperKind::A4},  // looked up as the portrait size
      {11907, 16839, true, TdxRichEditPaperKind::A4Rotated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height << (c.Landscape ? " landscape" : ""));
    TdxPageSetupInfo info;
    FillPortraitLetter(info);
    info.Landscape = c.Landscape;
    TdxPageSetupFormControllerParameters parameters = ParametersOf(info);
    TdxPageSetupFormController controller(parameters);
    // Width and height arrive one after the other, as they would from two edit fields, and the
    // kind is looked up again for the pair. Being off by one unit, as with 12241 or 15839, already
    // gives Custom.
    controller.SetPaperWidth(c.Width);
    controller.SetPaperHeight(c.Height);
    // In landscape the pair is swapped before the lookup: 16839 x 11907 becomes 11907 x 16839,
    // which is A4, while 11907 x 16839 becomes 16839 x 11907, which is A4Rotated.
    EXPECT_EQ(controller.Info().PaperKind, c.Expected);
    // The typed size is remembered as the custom one even when it matches a named kind.
    EXPECT_EQ(controller.CustomWidth(), c.Width);
  }
}

TEST(TdxPageSetupFormControllerTest, OrientationTurnsMarginsAndSizes) {
  TdxPageSetupInfo info;
  FillPortraitLetter(info);
  info.TopMargin = -720;
  info.BottomMargin = 1440;
  info.LeftMargin = 1800;
  info.RightMargin = 1000;
  TdxPageSetupFormControllerParameters parameters = ParametersOf(info);
  TdxPageSetupFormController controller(parameters);
  controller.SetLandscape(true);
  // A reference to the controller's own data, so the checks after the second turn read the new
  // values through it.
  const TdxPageSetupInfo& value = controller.Info();
  // Turning to landscape moves each margin to the next side: top 720 to left, bottom 1440 to
  // right, right 1000 to top and left 1800 to bottom. Turning back makes the opposite moves.
  EXPECT_EQ(value.LeftMargin, 720);
  EXPECT_EQ(value.RightMargin, 1440);
  EXPECT_EQ(value.TopMargin, 1000);
  EXPECT_EQ(value.BottomMargin, 1800);
  EXPECT_EQ(value.PaperWidth, 15840);
  EXPECT_EQ(value.PaperHeight, 12240);
  // The remembered custom size turns along with the page, so choosing Custom later does not bring
  // back an upright sheet.
  EXPECT_EQ(controller.CustomWidth(), 15840);
  controller.SetLandscape(false);
  EXPECT_EQ(value.LeftMargin, 1800);
  EXPECT_EQ(value.RightMargin, 1000);
  EXPECT_EQ(value.TopMargin, 720);  // the turn keeps absolute values
  EXPECT_EQ(value.BottomMargin, 1440);
  EXPECT_EQ(value.PaperWidth, 12240);
}

TEST(TdxPageSetupFormControllerTest, MixedOrientationOnlyLearnsTheNewOne) {
  TdxPageSetupInfo info;
  FillPortraitLetter(info);
  // An unset value means that the sections disagree. Without a known old orientation there is
  // nothing to turn from.
  info.Landscape.reset();
  info.PaperWidth.reset();
  info.PaperHeight.reset();
  TdxPageSetupFormControllerParameters parameters = ParametersOf(info);
  TdxPageSetupFormController controller(parameters);
  controller.SetLandscape(true);
  EXPECT_EQ(controller.Info().Landscape, true);
  // A turn would have put the top margin, 1440, here.
  EXPECT_EQ(controller.Info().LeftMargin, 1800);
  EXPECT_FALSE(controller.Info().PaperWidth.has_value());
}

TEST(TdxPageSetupFormControllerTest, MarginChecksAndTheirMessages) {
  const TdxLocaleScope english(0);
  TdxPageSetupInfo info;
  FillPortraitLetter(info);
  TdxPageSetupFormControllerParameters parameters = ParametersOf(info);
  TdxPageSetupFormController controller(parameters);
  EXPECT_EQ(controller.ValidateMargins(), std::nullopt);
  // Absolute values count: the signed sum is 0.
  controller.Info().TopMargin = 8000;
  // As absolute values the two add up to 16000, more than the page height of 15840.
  controller.Info().BottomMargin = -8000;
  EXPECT_EQ(controller.ValidateMargins(),
            String(u"The top/bottom margins are too large for the page height in some sections."));
  // Top and bottom go back to fitting values first, because ValidateMargins returns one message
  // and the other pair is under test now.
  controller.Info().TopMargin = 1440;
  controller.Info().BottomMargin = 1440;
  // 6120 + 6120 is exactly the page width of 12240. Margins that leave no room for text are
  // refused, not just those that overlap.
  controller.Info().LeftMargin = 6120;
  controller.Info().RightMargin = 6120;
  EXPECT_EQ(controller.ValidateMargins(),
            String(u"The left/right margins are too large for the page width in some sections."));
}

TEST(TdxPageSetupFormControllerTest, MixedSizesAreCheckedSectionBySection) {
  // Two sections of different heights: the dialog has no height, and each section is checked
  // against its own page instead of against 0.
  TdxPageSetupInfo info;
  FillPortraitLetter(info);
  info.PaperHeight.reset();
  info.PaperKind.reset();
  TdxPageSetupFormControllerParameters parameters = ParametersOf(info);
  // Each entry lists width, height, the left, right, top and bottom margins, and the orientation.
  // The second page is half as high as the first.
  parameters.DocumentSections = {{12240, 15840, 1800, 1800, 1440, 1440, false},
                                 {12240, 7920, 1800, 1800, 1440, 1440, false}};
  parameters.SelectedSections = {parameters.DocumentSections[0]};
  TdxPageSetupFormController controller(parameters);
  EXPECT_EQ(controller.ValidateMargins(), std::nullopt);
  // 4000 + 4000 fit the tall page but not the short one.
  controller.Info().TopMargin = 4000;
  controller.Info().BottomMargin = 4000;
  // With the whole document as the scope every section counts, and 8000 exceeds the short page's
  // 7920.
  EXPECT_FALSE(controller.IsTopBottomMarginsValid());
  // The narrower scope checks only SelectedSections, here the tall page, where 8000 fits into
  // 15840.
  controller.Info().ApplyType = TdxSectionPropertiesApplyType::CurrentSection;
  EXPECT_TRUE(controller.IsTopBottomMarginsValid());
  // A new orientation is checked on the turned page.
  controller.Info().ApplyType = TdxSectionPropertiesApplyType::WholeDocument;
  controller.Info().TopMargin = 1440;
  controller.Info().BottomMargin = 1440;
  // With no common width either, the side margins are checked against each section's own page.
  controller.Info().PaperWidth.reset();
  controller.Info().LeftMargin = 4000;
  controller.Info().RightMargin = 4000;
  // Set directly on the info and not through SetLandscape, so the margins typed above stay where
  // they are and only the check takes the new orientation into account.
  controller.Info().Landscape = true;
  EXPECT_FALSE(controller.IsLeftRightMarginsValid());  // the short page turned is 7920 wide
}

TEST(TdxPageSetupFormControllerTest, FullPaperKindListLeavesOutCustomAndTheReservedKinds) {
  const std::vector<TdxRichEditPaperKind>& kinds = FullPaperKindList();
  // The values 1 to 118 without 48 and 49 make 116 entries.
  EXPECT_EQ(kinds.size(), 116u);
  EXPECT_EQ(kinds.front(), TdxRichEditPaperKind::Letter);
  EXPECT_EQ(static_cast<int>(kinds.back()), 118);
  for (const TdxRichEditPaperKind kind : kinds) {
    EXPECT_NE(static_cast<int>(kind), 0);
    EXPECT_NE(static_cast<int>(kind), 48);
    EXPECT_NE(static_cast<int>(kind), 49);
  }
}

// Columns

void FillOneColumn(TdxColumnsInfoUI& info, int32_t APageWidth) {
  info.PageWidth = APageWidth;
  // The equal-width flag and the page width are set first; then the count creates the column entry
  // and the last call fills in its width. A single column has no neighbour, hence the spacing of
  // 0.
  info.EqualColumnWidth = true;
  info.ChangeColumnCount(1);
  info.CalculateUniformColumnsByColumnSpacing(0);
}

std::vector<std::pair<int32_t, int32_t>> WidthsAndSpacings(const TdxColumnsInfoUI& AInfo) {
  std::vector<std::pair<int32_t, int32_t>> result;
  // An unset width or spacing shows as -1, so it can't be mistaken for a real 0 such as the last
  // column's spacing.
  for (const TdxColumnInfoUI& column : AInfo.Columns)
    result.emplace_back(column.Width.value_or(-1), column.Spacing.value_or(-1));
  return result;
}

TEST(TdxColumnsSetupFormControllerTest, CountsFromOneColumn) {
  using Columns = std::vector<std::pair<int32_t, int32_t>>;
  struct {
    int32_t PageWidth;
    int32_t Count;
    Columns Expected;
  } const cases[] = {
      {9360, 2, {{3780, 1800}, {3780, 0}}},
      {9361, 3, {{1921, 1800}, {1920, 1800}, {1920, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.PageWidth << " to " << c.Count);
    TdxColumnsInfoUI info;
    FillOneColumn(info, c.PageWidth);
    TdxColumnsSetupFormControllerParameters parameters{nullptr, &info};
    TdxColumnsSetupFormController controller(parameters);
    controller.ColumnCountChanged(c.Count);
    // One gap of 1800 leaves 7560 of 9360, or 3780 for each of two columns. For three columns,
    // 9361 less 3600 is 5761, which is 1920 each with 1 left over, and the first column takes the
    // remainder.
    EXPECT_EQ(WidthsAndSpacings(controller.Info()), c.Expected);
  }
}

TEST(TdxColumnsSetupFormControllerTest, CountIsCutToWhatTheWidthHolds) {
  TdxColumnsInfoUI info;
  FillOneColumn(info, 9360);
  TdxColumnsSetupFormControllerParameters parameters{nullptr, &info};
  TdxColumnsSetupFormController controller(parameters);
  EXPECT_EQ(controller.Info().MaxColumnCount(), 13);
  // A count above the maximum is cut down to it, while 0 is ignored and not raised to 1.
  controller.ColumnCountChanged(20);
  EXPECT_EQ(controller.Info().ColumnCount, 13);
  EXPECT_EQ(controller.Info().Columns.size(), 13u);
  controller.ColumnCountChanged(0);  // nothing changes
  EXPECT_EQ(controller.Info().ColumnCount, 13);
}

TEST(TdxColumnsSetupFormControllerTest, PresetsApplyAndMatch) {
  TdxColumnsInfoUI info;
  FillOneColumn(info, 9360);
  TdxColumnsSetupFormControllerParameters parameters{nullptr, &info};
  TdxColumnsSetupFormController controller(parameters);
  const auto& presets = ColumnsInfoPresets();
  ASSERT_EQ(presets.size(), 5u);
  // The controller starts with one column, which is what the first preset describes.
  EXPECT_TRUE(presets[0]->MatchTo(controller.Info()));
  controller.ApplyPreset(*presets[3]);  // Left
  // The columns fill the page exactly: 2208 + 1800 + 5352 = 9360.
  EXPECT_EQ(WidthsAndSpacings(controller.Info()),
            (std::vector<std::pair<int32_t, int32_t>>{{2208, 1800}, {5352, 0}}));
  std::vector<bool> matches;
  for (const auto& preset : presets) matches.push_back(preset->MatchTo(controller.Info()));
  // A preset matches only a layout with its own proportions, so at most one choice would be
  // highlighted for this layout.
  EXPECT_EQ(matches, (std::vector<bool>{false, false, false, true, false}));
  // Until this call info still holds the single column it was filled with.
  controller.ApplyChanges();
  EXPECT_EQ(info.ColumnCount, 2);
  EXPECT_EQ(info.EqualColumnWidth, false);
}

TEST(TdxColumnsSetupFormControllerTest, RowPermissions) {
  using Rows = std::vector<TdxColumnRowPermissions>;
  TdxColumnsInfoUI info;
  FillOneColumn(info, 9360);
  TdxColumnsSetupFormControllerParameters parameters{nullptr, &info};
  TdxColumnsSetupFormController controller(parameters);
  // Each pair says whether the width and the spacing of that row can be edited. A lone column has
  // no gap after it, so its spacing is locked.
  EXPECT_EQ(controller.RowPermissions(), (Rows{{true, false}}));
  controller.ColumnCountChanged(3);
  // With equal widths the first row speaks for all columns, and the others only display what
  // follows from it.
  EXPECT_EQ(controller.RowPermissions(), (Rows{{true, true}, {false, false}, {false, false}}));
  controller.SetEqualColumnWidth(false);
  // With free widths each row can be edited, except for the spacing of the last column, which has
  // no neighbour to its right.
  EXPECT_EQ(controller.RowPermissions(), (Rows{{true, true}, {true, true}, {true, false}}));
  // A width typed into the first column is absorbed by the ones after it.
  controller.SetColumnWidth(0, 3000);
  // The widths and gaps together must still come to the page width of 9360 after the edit, with
  // the typed 3000 left as it is.
  int64_t sum = 0;
  for (const TdxColumnInfoUI& column : controller.Info().Columns)
    sum += column.Width.value_or(0) + column.Spacing.value_or(0);
  EXPECT_EQ(sum, 9360);
  EXPECT_EQ(controller.Info().Columns[0].Width, 3000);
  // Sections that disagree on equal widths leave every row read-only.
  controller.Info().EqualColumnWidth.reset();
  EXPECT_EQ(controller.RowPermissions(), (Rows{{false, false}, {false, false}, {false, false}}));
}

TEST(TdxColumnsSetupFormControllerTest, MixedCountsBuildEqualColumnsSpacedBy720) {
  TdxColumnsInfoUI info;
  // Only the page width is known. Count, equal widths and the columns stay unset, as when the
  // selected sections differ.
  info.PageWidth = 9360;
  TdxColumnsSetupFormControllerParameters parameters{nullptr, &info};
  TdxColumnsSetupFormController controller(parameters);
  EXPECT_TRUE(controller.Info().Columns.empty());
  controller.ColumnCountChanged(2);
  // There is no earlier spacing to carry over, so the gap is 720 and each column gets (9360 - 720)
  // / 2 = 4320. Starting from a filled column list, the gap in the tests above is 1800.
  EXPECT_EQ(WidthsAndSpacings(controller.Info()),
            (std::vector<std::pair<int32_t, int32_t>>{{4320, 720}, {4320, 0}}));
}

// Line numbering

TEST(TdxLineNumberingFormControllerTest, StoreFormAndTheStartCheck) {
  TdxLineNumberingInfo info;
  TdxLineNumberingFormControllerParameters parameters{nullptr, &info};
  TdxLineNumberingFormController controller(parameters);
  // The arguments are the on switch, the step, the position of the restart choice, the starting
  // number and the distance. Position 2 stands for continuous numbering and 1 for a restart in
  // each section.
  controller.StoreForm(true, 5, 2, 10, 360);
  controller.ApplyChanges();
  EXPECT_EQ(info.Step(), 5);
  EXPECT_EQ(info.NumberingRestartType(), TdxRichEditLineNumberingRestart::Continuous);
  EXPECT_EQ(info.StartingLineNumber(), 10);
  EXPECT_EQ(info.Distance(), 360);
  // Switching numbering off is stored as step 0, whatever step is passed along. The missing
  // distance is stored as 0.
  controller.StoreForm(false, 5, 1, 10, std::nullopt);
  controller.ApplyChanges();
  EXPECT_EQ(info.Step(), 0);  // numbering off
  EXPECT_EQ(info.NumberingRestartType(), TdxRichEditLineNumberingRestart::NewSection);
  EXPECT_EQ(info.Distance(), 0);  // automatic
  const TdxLocaleScope english(0);
  EXPECT_EQ(ValidateSpinEditNumber(u"40000", TdxLineNumberingFormController::MinStartingLineNumber,
                                   TdxLineNumberingFormController::MaxStartingLineNumber),
            String(u"The number must be between 1 and 32767."));
  // Text that is no number gets its own message; the range message is for numbers outside the
  // limits.
  EXPECT_EQ(ValidateSpinEditNumber(u"x", 1, 100), String(u"This is not a valid number."));
}

// The commands

class TdxSectionDialogCommandsTest : public TdxDialogControllerTest {
 protected:
  void SetUp() override {
    TdxDialogControllerTest::SetUp();
    SectionDialogHandlers() = {};
  }
  void TearDown() override {
    // The handlers capture locals of the test body by reference, and those are gone by now.
    // Emptying the set keeps a later test from calling them.
    SectionDialogHandlers() = {};
    TdxDialogControllerTest::TearDown();
  }
  template <typename TCommand>
  void Run() {
    TCommand command(&Window);
    command.Execute();
  }
  // Three sections "aa", "bb", "cc"; the second is landscape and has line numbers.
  void LoadThreeSections() {
    // The section marks take positions 2 and 5, so "aa" starts at 0, "bb" at 3 and "cc" at 6. A
    // caret at 4 is therefore in the landscape section, and 1..4 reaches over the first two.
    Control->SetRtfText(
        u"{\\rtf1\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440"
        u"\\sectd aa\\sect\\sectd\\lndscpsxn\\pgwsxn15840\\pghsxn12240\\linemod2\\linestarts5 bb\\sect"
        u"\\sectd cc\\par}");
  }
  template <typename TCommand>
  void RunAsOneUndoStep() {
    // Runs a command that must change the document and add exactly one history step, which Undo
    // reverts completely. It ends with Redo, so the change is in place again and the caller can
    // check the sections; a caller that wants the old document has to undo once more.
    const std::string before = Dump();
    const int32_t index = Model().History()->CurrentIndex();
    Run<TCommand>();
    EXPECT_NE(Dump(), before);
    EXPECT_EQ(Model().History()->CurrentIndex(), index + 1);
    Model().History()->Undo();
    EXPECT_EQ(Dump(), before);
    Model().History()->Redo();
  }
};

TEST_F(TdxSectionDialogCommandsTest, PageSetupOpensOnTheScopeOfTheSelection) {
  LoadThreeSections();
  struct {
    int32_t Start;
    int32_t End;
    TdxSectionPropertiesApplyType ApplyType;
    TdxSectionPropertiesApplyType Other;
    std::optional<bool> Landscape;
  } const cases[] = {
      {4, 4, TdxSectionPropertiesApplyType::CurrentSection, TdxSectionPropertiesApplyType::CurrentSection,
       true},
      {1, 4, TdxSectionPropertiesApplyType::SelectedSections, TdxSectionPropertiesApplyType::SelectedSections,
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Start << ".." << c.End);
    Select(c.Start, c.End);
    TdxPageSetupInfo shown;
    // Starts on a page the command is not expected to ask for, so the later check also shows that
    // the handler was called.
    TdxPageSetupFormInitialTabPage page = TdxPageSetupFormInitialTabPage::Layout;
    size_t selectedSections = 0;
    SectionDialogHandlers().PageSetup = [&](TdxPageSetupFormControllerParameters& AParameters) {
      // Copied here because the checks run after the command has returned, when its own info
      // structure can't be relied on.
      shown.CopyFrom(*AParameters.PageSetupInfo);
      page = AParameters.InitialTabPage;
      selectedSections = AParameters.SelectedSections.size();
      EXPECT_EQ(AParameters.DocumentSections.size(), 3u);
      // False plays Cancel: the test looks only at what the form is offered.
      return false;
    };
    Run<TdxShowPageSetupFormCommand>();
    EXPECT_EQ(shown.ApplyType, c.ApplyType);
    EXPECT_EQ(shown.FAvailableApplyTypes,
              TdxSectionPropertiesApplyTypes({TdxSectionPropertiesApplyType::WholeDocument, c.Other}));
    // The first section is upright and the second landscape, so the range over both has no common
    // orientation.
    EXPECT_EQ(shown.Landscape, c.Landscape);
    EXPECT_EQ(page, TdxPageSetupFormInitialTabPage::Margins);
    EXPECT_EQ(selectedSections, c.Start == c.End ? 1u : 2u);
  }
}

TEST_F(TdxSectionDialogCommandsTest, PaperCommandOpensOnThePaperTab) {
  Control->SetRtfText(u"{\\rtf1 abc\\par}");
  TdxPageSetupFormInitialTabPage page = TdxPageSetupFormInitialTabPage::Layout;
  TdxSectionPropertiesApplyTypes available;
  SectionDialogHandlers().PageSetup = [&](TdxPageSetupFormControllerParameters& AParameters) {
    page = AParameters.InitialTabPage;
    available = AParameters.PageSetupInfo->FAvailableApplyTypes;
    return false;
  };
  Run<TdxShowPagePaperSetupFormCommand>();
  EXPECT_EQ(page, TdxPageSetupFormInitialTabPage::Paper);
  // With a single section there is no narrower scope to offer.
  EXPECT_EQ(available, TdxSectionPropertiesApplyTypes({TdxSectionPropertiesApplyType::WholeDocument}));
}

TEST_F(TdxSectionDialogCommandsTest, PageSetupWritesItsScopeAsOneUndoStep) {
  LoadThreeSections();
  Select(4, 4);
  const std::string before = Dump();
  const int32_t count = Model().History()->Count();
  SectionDialogHandlers().PageSetup = [](TdxPageSetupFormControllerParameters&) { return false; };
  Run<TdxShowPageSetupFormCommand>();  // Cancel
  EXPECT_EQ(Dump(), before);
  // Cancel must not leave even an empty entry in the history.
  EXPECT_EQ(Model().History()->Count(), count);

  // The current section only: the landscape second section turns to portrait.
  SectionDialogHandlers().PageSetup = [](TdxPageSetupFormControllerParameters& AParameters) {
    TdxPageSetupFormController controller(AParameters);
    controller.SetLandscape(false);
    controller.ApplyChanges();
    // True plays OK. The controller has written to the info inside the parameters, and the command
    // now passes it on to the sections.
    return true;
  };
  RunAsOneUndoStep<TdxShowPageSetupFormCommand>();
  EXPECT_FALSE(Model().GetSection(1)->Page()->Landscape());
  EXPECT_EQ(Model().GetSection(1)->Page()->Width(), 12240);
  EXPECT_EQ(Model().GetSection(1)->Page()->Height(), 15840);

  // The whole document although the caret is in one section.
  Model().History()->Undo();
  SectionDialogHandlers().PageSetup = [](TdxPageSetupFormControllerParameters& AParameters) {
    TdxPageSetupFormController controller(AParameters);
    // The form may widen the scope it was opened with: the caret is in the second section, yet all
    // three are written.
    controller.Info().ApplyType = TdxSectionPropertiesApplyType::WholeDocument;
    controller.Info().LeftMargin = 720;
    controller.ApplyChanges();
    return true;
  };
  RunAsOneUndoStep<TdxShowPageSetupFormCommand>();
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Model().GetSection(i)->Margins()->Left(), 720) << i;
  // The second section became landscape again through the Undo above, and changing a margin does
  // not turn it.
  EXPECT_TRUE(Model().GetSection(1)->Page()->Landscape());
}

TEST_F(TdxSectionDialogCommandsTest, ColumnsWriteTheSelectedSections) {
  LoadThreeSections();
  Select(0, 0);
  int32_t shownWidth = 0;
  SectionDialogHandlers().ColumnsSetup = [&](TdxColumnsSetupFormControllerParameters& AParameters) {
    shownWidth = AParameters.ColumnsInfo->PageWidth;
    TdxColumnsSetupFormController controller(AParameters);
    controller.ColumnCountChanged(2);
    controller.ApplyChanges();
    return true;
  };
  RunAsOneUndoStep<TdxShowColumnsSetupFormCommand>();
  // The width offered to the columns is the text width, the page less both side margins of 1800:
  // 8640.
  EXPECT_EQ(shownWidth, 12240 - 3600);
  EXPECT_EQ(Model().GetSection(0)->Columns()->ColumnCount(), 2);
  EXPECT_EQ(Model().GetSection(0)->Columns()->Space(), 1800);
  // The caret is in the first section, so the second keeps its single column.
  EXPECT_EQ(Model().GetSection(1)->Columns()->ColumnCount(), 1);
}

TEST_F(TdxSectionDialogCommandsTest, LineNumbersShowTheLastSectionAndReachEveryOne) {
  LoadThreeSections();
  Select(0, 8);
  // Set to -1 so that the 0 expected below can only come from the handler.
  int32_t shownStep = -1;
  SectionDialogHandlers().LineNumbering = [&](TdxLineNumberingFormControllerParameters& AParameters) {
    shownStep = AParameters.LineNumberingInfo->Step();
    TdxLineNumberingFormController controller(AParameters);
    controller.StoreForm(true, 3, 1, 7, 0);
    controller.ApplyChanges();
    return true;
  };
  RunAsOneUndoStep<TdxShowLineNumberingFormCommand>();
  EXPECT_EQ(shownStep, 0);  // the third section has none
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Model().GetSection(i)->LineNumbering()->Step(), 3);
    EXPECT_EQ(Model().GetSection(i)->LineNumbering()->StartingLineNumber(), 7);
  }
  // The caret is now in the second section. After the Undo below that section has its own step of
  // 2 again, which is what the form must show.
  Select(4, 4);
  SectionDialogHandlers().LineNumbering = [&](TdxLineNumberingFormControllerParameters& AParameters) {
    shownStep = AParameters.LineNumberingInfo->Step();
    return false;
  };
  Model().History()->Undo();
  Run<TdxShowLineNumberingFormCommand>();
  EXPECT_EQ(shownStep, 2);
}

// With the caret in a header or a text box the dialogs show and change the section the header
// shows in or the box is anchored in (the landscape second one with line numbers), not the one
// the story's own positions would fall in were they the main text's (the first).
TEST_F(TdxSectionDialogCommandsTest, DialogsInAHeaderOrATextBoxReachTheSectionThatShowsIt) {
  for (const bool header : {true, false}) {
    SCOPED_TRACE(header ? "in the header" : "in the text box");
    Control->SetRtfText(
        u"{\\rtf1\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440"
        u"\\sectd aa\\sect\\sectd\\lndscpsxn\\pgwsxn15840\\pghsxn12240\\linemod2\\linestarts5"
        u"{\\header\\pard head\\par}bb "
        u"{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright900\\shpbottom600{\\shptxt\\pard boxed\\par}}}"
        u"\\sect\\sectd cc\\par}");
    ASSERT_EQ(Model().Sections()->Count(), 3);
    TdxSection* second = Model().GetSection(1);
    TdxPieceTable* story = nullptr;
    // The story is taken from the second section in both passes: its odd-page header, or the text
    // box anchored in its text.
    if (header) {
      if (TdxSectionHeader* part = second->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd))
        story = static_cast<TdxPieceTable*>(part->PieceTable());
    } else {
      auto& main = *static_cast<TdxPieceTable*>(Model().MainPieceTable());
      for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(main))
        if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content()))
          story = static_cast<TdxPieceTable*>(box->TextBox()->PieceTable());
    }
    ASSERT_NE(story, nullptr);
    // A header is activated together with the section it shows in. A text box gets none, so the
    // commands have to find the section through the anchor.
    Model().SetActivePieceTable(story, header ? second : nullptr);
    // Position 1 counts from the start of the story. In the main text the same number would lie in
    // the first, upright section, so a mix-up would show in the checks.
    Select(1, 1);
    // Drops the steps made so far, so that only the commands below are undone and counted.
    Model().History()->Clear();

    std::optional<bool> landscape;
    size_t selectedSections = 0;
    TdxSectionPropertiesApplyType applyType = TdxSectionPropertiesApplyType::WholeDocument;
    SectionDialogHandlers().PageSetup = [&](TdxPageSetupFormControllerParameters& AParameters) {
      landscape = AParameters.PageSetupInfo->Landscape;
      applyType = AParameters.PageSetupInfo->ApplyType;
      selectedSections = AParameters.SelectedSections.size();
      TdxPageSetupFormController controller(AParameters);
      controller.Info().LeftMargin = 720;
      controller.ApplyChanges();
      return true;
    };
    RunAsOneUndoStep<TdxShowPageSetupFormCommand>();
    EXPECT_EQ(landscape, std::optional<bool>(true));
    EXPECT_EQ(applyType, TdxSectionPropertiesApplyType::CurrentSection);
    EXPECT_EQ(selectedSections, 1u);
    int32_t shownWidth = 0;
    SectionDialogHandlers().ColumnsSetup = [&](TdxColumnsSetupFormControllerParameters& AParameters) {
      shownWidth = AParameters.ColumnsInfo->PageWidth;
      TdxColumnsSetupFormController controller(AParameters);
      controller.ColumnCountChanged(2);
      controller.ApplyChanges();
      return true;
    };
    RunAsOneUndoStep<TdxShowColumnsSetupFormCommand>();
    // The left margin of 720 written by the page setup just before already counts here, so the two
    // commands must run in this order: 15840 - 720 - 1800 = 13320.
    EXPECT_EQ(shownWidth, 15840 - 720 - 1800);
    int32_t shownStep = -1;
    SectionDialogHandlers().LineNumbering = [&](TdxLineNumberingFormControllerParameters& AParameters) {
      shownStep = AParameters.LineNumberingInfo->Step();
      return false;
    };
    Run<TdxShowLineNumberingFormCommand>();
    EXPECT_EQ(shownStep, 2);
    // Both changes are still applied, since the helper redoes what it undid. They must be found in
    // the second section only.
    for (int32_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Model().GetSection(i)->Margins()->Left(), i == 1 ? 720 : 1800);
      EXPECT_EQ(Model().GetSection(i)->Columns()->ColumnCount(), i == 1 ? 2 : 1);
    }
  }
}

TEST_F(TdxSectionDialogCommandsTest, CommandsAreInTheTableAndThePageSetupRole) {
  EXPECT_NE(TdxControlCommandRegistry::RoleCommand(TdxControlCommandRole::ShowPageSetupForm), nullptr);
  // The role is already filled before this call. Registering here must still leave one table entry
  // for each of the three ids, since a double entry would raise the count above 3.
  RegisterSectionDialogCommands();
  int32_t found = 0;
  for (const TdxCommandClass& c :
       TdxControlCommandRegistry::CommandTableClasses(TdxCommandTableKind::Control))
    found += c.Id == TdxRichEditCommandId::ShowPageSetupForm ||
             c.Id == TdxRichEditCommandId::ShowColumnsSetupForm ||
             c.Id == TdxRichEditCommandId::ShowLineNumberingForm;
  EXPECT_EQ(found, 3);
  // Without a form nothing is shown and nothing changes.
  Control->SetRtfText(u"{\\rtf1 abc\\par}");
  const std::string before = Dump();
  // SetUp left the handlers empty, so each command finds no form to call and has to return without
  // touching the document.
  Run<TdxShowPageSetupFormCommand>();
  Run<TdxShowColumnsSetupFormCommand>();
  Run<TdxShowLineNumberingFormCommand>();
  EXPECT_EQ(Dump(), before);
}

}  // namespace
