/*
 * Exercises a document section through a live TdxDocumentModel: most tests take the model's first
 * section, call setters on its parts (page, margins, columns, notes and so on) and compare the
 * values read back. The undo history is the second witness, since its count shows whether a setter
 * recorded a step, and undo and redo show what that step holds. Where layout effects matter, a
 * recording model collects reports in Reports, which the tests clear before the change they
 * measure. Index() tells which cached item a part refers to, so it reveals sharing that equal
 * values would hide. The last tests check paper kinds and sizes, without using a section.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/PropertyTestSupport.h"

using A = TdxDocumentModelChangeAction;

namespace {

// Relies on a newly made model already having a section at index 0. The section stays the model's,
// so the reference must not outlive the model.
TdxSection& FirstSection(TdxDocumentModel& AModel) { return *AModel.GetSection(0); }

// The base set for expected reports. Cases that also touch rulers or size add their extra actions
// with +, so an edit here shifts most expectations below.
TdxDocumentModelChangeActions SectionLayoutActions() {
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout};
}
// Differs from the layout set only in leaving out ResetSelectionLayout.
TdxDocumentModelChangeActions SectionPrimaryActions() {
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout};
}

}  // namespace

TEST(TdxSection, NewSectionHasTheDefaults) {
  TdxDocumentModel model;
  TdxSection& section = FirstSection(model);
  const TdxSectionPage& page = *section.Page();
  EXPECT_EQ(page.PaperKind(), TdxRichEditPaperKind::Letter);
  EXPECT_FALSE(page.Landscape());
  // 12240 by 15840 is Letter in twips: 8.5 by 11 inches at 1440 to the inch.
  EXPECT_EQ(page.Width(), 12240);
  EXPECT_EQ(page.Height(), 15840);
  const TdxSectionMargins& margins = *section.Margins();
  EXPECT_EQ(margins.Left(), 1700);
  EXPECT_EQ(margins.Right(), 850);
  EXPECT_EQ(margins.Top(), 1133);
  EXPECT_EQ(margins.Bottom(), 1133);
  EXPECT_EQ(margins.HeaderOffset(), 708);
  EXPECT_EQ(margins.FooterOffset(), 708);
  EXPECT_EQ(margins.Gutter(), 0);
  EXPECT_EQ(margins.GutterAlignment(), TdxSectionGutterAlignment::Left);
  const TdxSectionColumns& columns = *section.Columns();
  EXPECT_EQ(columns.ColumnCount(), 1);
  EXPECT_TRUE(columns.EqualWidthColumns());
  EXPECT_EQ(columns.Space(), 708);
  EXPECT_FALSE(columns.DrawVerticalSeparator());
  // With equal widths the column count alone describes the layout, and the explicit list is empty.
  EXPECT_EQ(columns.GetColumns()->Count(), 0);
  const TdxSectionGeneralSettings& general = *section.GeneralSettings();
  EXPECT_EQ(general.StartType(), TdxRichEditSectionStartType::NextPage);
  EXPECT_FALSE(general.DifferentFirstPage());
  EXPECT_EQ(general.TextDirection(), TdxTextDirection::LeftToRightTopToBottom);
  EXPECT_EQ(general.VerticalTextAlignment(), TdxVerticalAlignment::Top);
  const TdxSectionPageNumbering& pageNumbering = *section.PageNumbering();
  EXPECT_TRUE(pageNumbering.ContinueNumbering());
  // While numbering continues, the first page number is -1. Turning continuation off replaces it,
  // as a later test shows.
  EXPECT_EQ(pageNumbering.FirstPageNumber(), -1);
  EXPECT_EQ(pageNumbering.NumberingFormat(), TdxRichEditNumberingFormat::Decimal);
  EXPECT_EQ(pageNumbering.ChapterSeparator(), 0);
  const TdxSectionLineNumbering& lineNumbering = *section.LineNumbering();
  EXPECT_EQ(lineNumbering.Step(), 0);
  EXPECT_EQ(lineNumbering.StartingLineNumber(), 1);
  EXPECT_EQ(lineNumbering.NumberingRestartType(), TdxRichEditLineNumberingRestart::NewPage);
  EXPECT_EQ(section.FootNote()->Position(), TdxFootNotePosition::BottomOfPage);
  EXPECT_EQ(section.FootNote()->NumberingFormat(), TdxRichEditNumberingFormat::Decimal);
  // The end note's default is the item at index 1, not 0, so a reset has to bring it back to 1.
  EXPECT_EQ(section.EndNote()->Index(), 1);
  EXPECT_EQ(section.EndNote()->Position(), TdxFootNotePosition::EndOfDocument);
  EXPECT_EQ(section.EndNote()->NumberingFormat(), TdxRichEditNumberingFormat::LowerRoman);
  for (const TdxSectionFootNote* note : {section.FootNote(), section.EndNote()}) {
    EXPECT_EQ(note->NumberingRestartType(), TdxRichEditLineNumberingRestart::Continuous);
    EXPECT_EQ(note->StartingNumber(), 1);
  }
}

// Setters must check their argument before they touch the model. Width is tried with 0 and the
// others with negative values, a different one for some cases so that the message is shown to
// quote the argument given.
TEST(TdxSection, ArgumentChecksRefuseAndChangeNothing) {
  TdxDocumentModel model;
  TdxSection& s = FirstSection(model);
  struct Case {
    // Also becomes part of the expected message, so it must match the property name the setter
    // reports.
    const char* Name;
    // Holds the call back until the loop runs it inside the throw check.
    std::function<void()> Set;
    int32_t Value;
  };
  const std::vector<Case> cases = {
      {"Left", [&] { s.Margins()->SetLeft(-1); }, -1},
      {"Right", [&] { s.Margins()->SetRight(-2); }, -2},
      {"Gutter", [&] { s.Margins()->SetGutter(-3); }, -3},
      {"HeaderOffset", [&] { s.Margins()->SetHeaderOffset(-4); }, -4},
      {"FooterOffset", [&] { s.Margins()->SetFooterOffset(-5); }, -5},
      {"Width", [&] { s.Page()->SetWidth(0); }, 0},
      {"Height", [&] { s.Page()->SetHeight(-1); }, -1},
      {"Space", [&] { s.Columns()->SetSpace(-1); }, -1},
      {"ChapterHeaderStyle", [&] { s.PageNumbering()->SetChapterHeaderStyle(-1); }, -1},
      {"Distance", [&] { s.LineNumbering()->SetDistance(-1); }, -1},
      {"StartingLineNumber", [&] { s.LineNumbering()->SetStartingLineNumber(-1); }, -1},
      {"Step", [&] { s.LineNumbering()->SetStep(-1); }, -1},
      {"StartingNumber", [&] { s.FootNote()->SetStartingNumber(-1); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // For the first case the text must be: '-1' is not a valid value for 'Left'.
    EXPECT_THROW_MESSAGE(c.Set(), EdxRichEditException,
                         u"'" + platform::IntToStr(c.Value) + u"' is not a valid value for '" +
                             platform::FromUtf8(c.Name) + u"'");
  }
  // A refused setter must not leave a history entry behind, or the user could undo a change that
  // never happened.
  EXPECT_FALSE(model.History()->CanUndo());
  EXPECT_EQ(s.Margins()->Left(), 1700);
  EXPECT_EQ(s.Page()->Width(), 12240);
}

// Top and bottom margins are signed, unlike left, right and gutter, so a shared check for negative
// values would break them. Two accepted changes give two history entries.
TEST(TdxSection, NegativeTopAndBottomAreAccepted) {
  TdxDocumentModel model;
  TdxSection& s = FirstSection(model);
  s.Margins()->SetTop(-500);
  s.Margins()->SetBottom(-10);
  EXPECT_EQ(s.Margins()->Top(), -500);
  EXPECT_EQ(s.Margins()->Bottom(), -10);
  EXPECT_EQ(model.History()->Count(), 2);
}

TEST(TdxSection, SettingTheCurrentValueRecordsNothing) {
  TdxDocumentModel model;
  TdxSection& s = FirstSection(model);
  s.Page()->SetWidth(12240);
  s.Margins()->SetLeft(1700);
  s.Columns()->SetColumnCount(1);
  s.FootNote()->SetCustomMark(u"");
  s.PageNumbering()->SetFirstPageNumber(-1);
  EXPECT_EQ(model.History()->Count(), 0);
  // A real change takes the count from 0 to 1, and repeating the same mark leaves it at 1.
  s.FootNote()->SetCustomMark(u"*");
  EXPECT_EQ(model.History()->Count(), 1);
  s.FootNote()->SetCustomMark(u"*");
  EXPECT_EQ(model.History()->Count(), 1);
}

// Margins are not matched by value against earlier items. Setting 2000 moves the index from 0 to
// 1, and going back to 1700 appends item 2, although item 0 already holds 1700.
TEST(TdxSection, IdentityComparedInfosAppendOnEveryChangeAndUndoWalksBack) {
  TdxDocumentModel model;
  TdxSection& s = FirstSection(model);
  s.Margins()->SetLeft(2000);
  s.Margins()->SetLeft(1700);
  EXPECT_EQ(s.Margins()->Index(), 2);
  EXPECT_EQ(s.Margins()->Left(), 1700);
  model.Undo();
  EXPECT_EQ(s.Margins()->Index(), 1);
  EXPECT_EQ(s.Margins()->Left(), 2000);
  model.Undo();
  EXPECT_EQ(s.Margins()->Index(), 0);
  model.Redo();
  // The second redo lands on index 2 again instead of appending a further item.
  model.Redo();
  EXPECT_EQ(s.Margins()->Index(), 2);
}

// Unlike margins, columns are looked up by value: going from 1 to 3 and back to 1 finds item 0
// again. Both calls are still changes, so the history holds two entries.
TEST(TdxSection, ValueComparedColumnsReturnToTheSharedItem) {
  TdxDocumentModel model;
  TdxSection& s = FirstSection(model);
  s.Columns()->SetColumnCount(3);
  s.Columns()->SetColumnCount(1);
  EXPECT_EQ(s.Columns()->Index(), 0);
  EXPECT_EQ(model.History()->Count(), 2);
}

TEST(TdxSection, SetColumnsCopiesTheGivenListAndEqualListsRecordNothing) {
  TdxDocumentModel model;
  TdxSection& s = FirstSection(model);
  {
    TdxColumnInfoCollection columns(true);
    columns.Add(std::make_unique<TdxColumnInfo>(3000, 500));
    columns.Add(std::make_unique<TdxColumnInfo>(4000, 0));
    s.Columns()->SetColumns(columns);
    EXPECT_EQ(columns.Count(), 2);  // the caller's infos stay the caller's
  }
  // The caller's list was destroyed at the end of the block above, so what is read here can only
  // come from the section's own copies.
  std::unique_ptr<TdxColumnInfoCollection> read = s.Columns()->GetColumns();
  ASSERT_EQ(read->Count(), 2);
  EXPECT_EQ(read->GetItem(0)->Width(), 3000);
  EXPECT_EQ(read->GetItem(0)->Space(), 500);
  EXPECT_EQ(read->GetItem(1)->Width(), 4000);
  EXPECT_EQ(model.History()->Count(), 1);
  // The list read back refers to the cached columns; giving it back must not take them over.
  s.Columns()->SetColumns(*read);
  // Dropping the list before the last check proves that the cached columns survive it. The count
  // stays at 1 because the list given back equals the current one.
  read.reset();
  EXPECT_EQ(model.History()->Count(), 1);
  EXPECT_EQ(s.Columns()->GetColumns()->GetItem(1)->Width(), 4000);
}

// Between BeginUpdate and EndUpdate the setters gather into one change: several calls end as one
// history entry and one report, with one set of actions for the whole batch. A single undo then
// takes all of it back.
TEST(TdxSection, BatchUpdateOfColumnsIsOneStepWithTheBatchActions) {
  TdxRecordingDocumentModel model;
  TdxSection& s = FirstSection(model);
  // Drops whatever was reported so far, so that the size check below counts this batch alone.
  model.Reports.clear();
  s.Columns()->BeginUpdate();
  TdxColumnInfoCollection columns(true);
  columns.Add(std::make_unique<TdxColumnInfo>(2000, 300));
  s.Columns()->SetColumns(columns);
  s.Columns()->SetColumnCount(1);
  s.Columns()->SetEqualWidthColumns(false);
  s.Columns()->SetSpace(300);
  // Getters already show the pending value while the batch is open.
  EXPECT_TRUE(s.Columns()->EqualWidthColumns() == false);
  s.Columns()->EndUpdate();
  EXPECT_EQ(model.History()->Count(), 1);
  ASSERT_EQ(model.Reports.size(), 1u);
  EXPECT_EQ(model.Reports[0].Actions,
            SectionLayoutActions() + TdxDocumentModelChangeActions{A::ForceResetHorizontalRuler});
  EXPECT_EQ(s.Columns()->Space(), 300);
  model.Undo();
  EXPECT_EQ(s.Columns()->Index(), 0);
}

// The cases run in order on one section without undo between them, so their changes add up. Each
// must set a value that differs from the current one, because an equal value would produce no
// report and fail the size check.
TEST(TdxSection, ChangesApplyTheirActionsToTheSectionRuns) {
  TdxRecordingDocumentModel model;
  TdxSection& s = FirstSection(model);
  struct Case {
    const char* Name;
    std::function<void()> Change;
    TdxDocumentModelChangeActions Actions;
  };
  // Left and width affect the horizontal ruler only. Top and landscape also reset the vertical
  // one, which the next set adds.
  const TdxDocumentModelChangeActions horizontal =
      SectionLayoutActions() + TdxDocumentModelChangeActions{A::ForceResize, A::ForceResetHorizontalRuler};
  const TdxDocumentModelChangeActions both =
      horizontal + TdxDocumentModelChangeActions{A::ForceResetVerticalRuler};
  const std::vector<Case> cases = {
      {"Left", [&] { s.Margins()->SetLeft(10); }, horizontal},
      {"Top", [&] { s.Margins()->SetTop(10); }, both},
      {"Width", [&] { s.Page()->SetWidth(100); }, horizontal},
      {"Landscape", [&] { s.Page()->SetLandscape(true); }, both},
      {"DrawVerticalSeparator", [&] { s.Columns()->SetDrawVerticalSeparator(true); },
       SectionLayoutActions() + TdxDocumentModelChangeActions{A::ResetRuler}},
      {"VerticalTextAlignment",
       [&] { s.GeneralSettings()->SetVerticalTextAlignment(TdxVerticalAlignment::Center); },
       {A::Redraw, A::ResetSecondaryLayout}},
      {"StartType", [&] { s.GeneralSettings()->SetStartType(TdxRichEditSectionStartType::Continuous); },
       SectionPrimaryActions()},
      {"Step", [&] { s.LineNumbering()->SetStep(5); }, SectionLayoutActions()},
      {"EndNotePosition", [&] { s.EndNote()->SetPosition(TdxFootNotePosition::EndOfSection); },
       SectionLayoutActions()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    model.Reports.clear();
    c.Change();
    // Must stay an ASSERT: it leaves the test before Reports[0] is read from an empty vector.
    ASSERT_EQ(model.Reports.size(), 1u);
    EXPECT_EQ(model.Reports[0].Actions, c.Actions);
    EXPECT_EQ(model.Reports[0].Start, 0);
    EXPECT_EQ(model.Reports[0].End, 0);
  }
  // Landscape alone does not swap the sides.
  EXPECT_EQ(s.Page()->Width(), 100);
  EXPECT_EQ(s.Page()->Height(), 15840);
}

TEST(TdxSection, ChangesWithoutActionsAreStillUndoable) {
  TdxRecordingDocumentModel model;
  TdxSection& s = FirstSection(model);
  model.Reports.clear();
  s.GeneralSettings()->SetOnlyAllowEditingOfFormFields(true);
  // Accepts either no report or reports with an empty action set. The history entry is required in
  // both cases.
  for (const TdxReportedChange& report : model.Reports) EXPECT_TRUE(report.Actions.Empty());
  EXPECT_EQ(model.History()->Count(), 1);
  model.Undo();
  EXPECT_FALSE(s.GeneralSettings()->OnlyAllowEditingOfFormFields());
}

// Two properties change together: continuation goes off and the first number goes from -1 to 1.
// They share one history entry, so one undo restores both and never leaves a page number of 1 with
// continuation on.
TEST(TdxSection, StoppingPageNumberContinuationGivesAFirstNumberInTheSameStep) {
  TdxDocumentModel model;
  TdxSection& s = FirstSection(model);
  s.PageNumbering()->SetContinueNumbering(false);
  EXPECT_EQ(s.PageNumbering()->FirstPageNumber(), 1);
  EXPECT_EQ(model.History()->Count(), 1);
  model.Undo();
  EXPECT_TRUE(s.PageNumbering()->ContinueNumbering());
  EXPECT_EQ(s.PageNumbering()->FirstPageNumber(), -1);
  // A given first number stays.
  s.PageNumbering()->SetFirstPageNumber(7);
  // The number is now 7, not -1, so stopping continuation leaves it alone.
  s.PageNumbering()->SetContinueNumbering(false);
  EXPECT_EQ(s.PageNumbering()->FirstPageNumber(), 7);
}

TEST(TdxSection, NoteNumbersUseTheNoteFormat) {
  TdxDocumentModel model;
  TdxSection& s = FirstSection(model);
  EXPECT_EQ(s.FootNote()->FormatCounterValue(4), u"4");
  EXPECT_EQ(s.EndNote()->FormatCounterValue(4), u"iv");
  s.FootNote()->SetNumberingFormat(TdxRichEditNumberingFormat::UpperLetter);
  // Letters run from A to Z for 1 to 26, so 27 is the first value that needs two.
  EXPECT_EQ(s.FootNote()->FormatCounterValue(27), u"AA");
}

TEST(TdxSection, ResetReturnsToTheDefaults) {
  TdxDocumentModel model;
  TdxSection& s = FirstSection(model);
  s.Margins()->SetLeft(10);
  s.Columns()->SetColumnCount(2);
  s.EndNote()->SetStartingNumber(5);
  s.Reset();
  EXPECT_EQ(s.Margins()->Left(), 1700);
  // Checked by index, since columns return to the shared default item and not merely to an equal
  // one.
  EXPECT_EQ(s.Columns()->Index(), 0);
  EXPECT_EQ(s.EndNote()->Index(), 1);
  EXPECT_EQ(s.EndNote()->StartingNumber(), 1);
}

TEST(TdxSection, ClearingTheDocumentStartsFreshCaches) {
  TdxDocumentModel model;
  FirstSection(model).Margins()->SetLeft(10);
  model.ClearDocument();
  // The section is fetched anew after the clear, so nothing depends on a reference taken before
  // it.
  EXPECT_EQ(FirstSection(model).Margins()->Left(), 1700);
  // One item means that the entry made for the left margin of 10 is gone and only the default
  // remains.
  EXPECT_EQ(TdxDocumentCache::Of(&model).MarginsInfoCache()->Count(), 1);
}

// Paper sizes

TEST(TdxPaperSizeCalculator, FindsKindsAndSizes) {
  using K = TdxRichEditPaperKind;
  EXPECT_EQ(TdxPaperSizeCalculator::CalculatePaperKind({12240, 15840}, K::Custom), K::Letter);
  // The size is off Letter by 60 and 40. With no tolerance given it matches nothing and yields the
  // second argument; the next call allows 240 and finds Letter.
  EXPECT_EQ(TdxPaperSizeCalculator::CalculatePaperKind({12300, 15800}, K::Custom), K::Custom);
  EXPECT_EQ(TdxPaperSizeCalculator::CalculatePaperKind({12300, 15800}, K::Custom, 240, K::Letter), K::Letter);
  // A zero side skips matching and yields the fourth argument, here A4, instead of the second.
  EXPECT_EQ(TdxPaperSizeCalculator::CalculatePaperKind({0, 15800}, K::Custom, 240, K::A4), K::A4);
  EXPECT_EQ(TdxPaperSizeCalculator::CalculatePaperKind({12240, 0}, K::Custom), K::Custom);
  // Small but not zero, so it is matched within 240 and neither fallback is used.
  EXPECT_EQ(TdxPaperSizeCalculator::CalculatePaperKind({100, 100}, K::Custom, 240, K::Letter),
            K::Reserved_48);
  // The distance from INT32_MIN to a width such as 12240 does not fit in 32 bits. The comparison
  // must cope with that, or a wrapped difference could pass for a match.
  EXPECT_EQ(TdxPaperSizeCalculator::CalculatePaperKind({INT32_MIN, INT32_MAX}, K::Custom, 240, K::Letter),
            K::Custom);
  // Kinds without a size of their own, such as Custom and Reserved_49, fall back to the Letter
  // size.
  EXPECT_EQ(TdxPaperSizeCalculator::CalculatePaperSize(K::Custom), (TdxPaperSize{12240, 15840}));
  EXPECT_EQ(TdxPaperSizeCalculator::CalculatePaperSize(K::Reserved_49), (TdxPaperSize{12240, 15840}));
  EXPECT_EQ(TdxPaperSizeCalculator::CalculatePaperSize(K::A4), (TdxPaperSize{11907, 16839}));
  EXPECT_EQ(TdxPaperSizeCalculator::CalculatePaperSize(K::PrcEnvelopeNumber10Rotated),
            (TdxPaperSize{25965, 18369}));
}

TEST(TdxPageInfo, ValidatePaperKindCompletesAPageFromAFile) {
  TdxDocumentModel model;
  const TdxDocumentModelUnitConverter& converter = *model.UnitConverter();
  TdxPageInfo landscape;
  // With the flag set the sides are compared swapped: 16839 by 11907 is looked up as 11907 by
  // 16839, which is A4.
  landscape.SetLandscape(true);
  landscape.SetWidth(16839);
  landscape.SetHeight(11907);
  landscape.ValidatePaperKind(converter);
  EXPECT_EQ(landscape.PaperKind(), TdxRichEditPaperKind::A4);
  // The same sides without the landscape flag are taken as they stand and match the rotated kind.
  TdxPageInfo portrait;
  portrait.SetWidth(16839);
  portrait.SetHeight(11907);
  portrait.ValidatePaperKind(converter);
  EXPECT_EQ(portrait.PaperKind(), TdxRichEditPaperKind::A4Rotated);
  // Here only the kind is given, so the size is filled in from it and the kind is kept.
  TdxPageInfo empty;
  empty.SetPaperKind(TdxRichEditPaperKind::Legal);
  empty.ValidatePaperKind(converter);
  EXPECT_EQ(empty.Width(), 12240);
  EXPECT_EQ(empty.Height(), 20160);
  EXPECT_EQ(empty.PaperKind(), TdxRichEditPaperKind::Legal);
}
