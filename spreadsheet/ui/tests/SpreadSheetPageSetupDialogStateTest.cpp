#include <gtest/gtest.h>

#include "platform/printing/PaperList.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/ui/SpreadSheetPageSetupDialogState.h"

namespace {

using TPageSetupState = TdxSpreadSheetPageSetupDialogState;
using M = TdxSpreadSheetTableViewOptionsPrintPage;

class TPageSetupStateTest : public ::testing::Test {
 protected:
  void SetUp() override { Book.OptionsBehavior().SetHistory(true); }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  TdxSpreadSheetTableViewOptionsPrint& Options() { return Sheet().OptionsPrint(); }
  TPageSetupState Loaded(bool AInches = true) {
    TPageSetupState state(AInches, u"Ann Lee");
    state.Load(Book, Sheet());
    return state;
  }
  TdxSpreadSheet Book;
};

TEST_F(TPageSetupStateTest, PresetsSplitIntoSectionsAndTheEmptyEntryClears) {
  TPageSetupState state = Loaded();
  const auto& entries = state.HeaderEntries();
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries[0], u"");
  EXPECT_EQ(entries[1], u";Page &P;");
  EXPECT_EQ(entries[8], u"Ann Lee;Page &P;&D");
  EXPECT_EQ(entries[9], u";Prepared by Ann Lee &D;Page &P");
  EXPECT_EQ(state.FooterEntries(), entries);

  state.SelectFooterEntry(1);
  EXPECT_EQ(state.Footer.LeftSection(), u"");
  EXPECT_EQ(state.Footer.CenterSection(), u"Page &P");
  EXPECT_EQ(state.Footer.RightSection(), u"");
  // Kept as assigned, so that the file formats write it.
  EXPECT_TRUE(state.Footer.Assigned());
  state.SelectFooterEntry(4);
  EXPECT_EQ(state.Footer.LeftSection(), u"Confidential");
  EXPECT_EQ(state.Footer.CenterSection(), u"&D");
  EXPECT_EQ(state.Footer.RightSection(), u"Page &P");
  state.SelectFooterEntry(0);
  EXPECT_EQ(state.Footer.CenterSection(), u"");
  EXPECT_FALSE(state.Footer.Assigned());
  state.SelectFooterEntry(99);  // out of range: nothing
  EXPECT_EQ(state.FooterIndex(), 0);
}

// In a sheet laid out right to left an entry reads from the right: its first part is the right
// section, its last the left one, and a loaded text finds its entry the same way round.
TEST_F(TPageSetupStateTest, EntriesReadFromTheRightInASheetLaidOutRightToLeft) {
  Sheet().Options().SetRightToLeftLayout(TdxDefaultBoolean::bTrue);
  Options().HeaderFooter().CommonHeader().SetLeftSection(u"Ann Lee");
  Options().HeaderFooter().CommonHeader().SetCenterSection(u"Page &P");
  Options().HeaderFooter().CommonHeader().SetRightSection(u"&D");
  TPageSetupState state = Loaded();
  // The loaded text is a new entry, right section first.
  ASSERT_LT(static_cast<size_t>(state.HeaderIndex()), state.HeaderEntries().size());
  EXPECT_EQ(state.HeaderEntries()[static_cast<size_t>(state.HeaderIndex())], u"&D;Page &P;Ann Lee");
  state.SelectFooterEntry(4);  // "Confidential;&D;Page &P"
  EXPECT_EQ(state.Footer.LeftSection(), u"Page &P");
  EXPECT_EQ(state.Footer.CenterSection(), u"&D");
  EXPECT_EQ(state.Footer.RightSection(), u"Confidential");
  state.HeaderFooterChanged();
  EXPECT_EQ(state.FooterIndex(), 4);
}

TEST_F(TPageSetupStateTest, ATextMatchingNoPresetIsAppendedAndSelected) {
  Options().HeaderFooter().CommonHeader().SetLeftSection(u" Draft\r\n");
  Options().HeaderFooter().CommonHeader().SetRightSection(u"&P");
  Options().HeaderFooter().CommonFooter().SetCenterSection(u"Page &P of &N");
  TPageSetupState state = Loaded();
  ASSERT_EQ(state.HeaderEntries().size(), 11u);
  EXPECT_EQ(state.HeaderEntries().back(), u"Draft;;&P");
  EXPECT_EQ(state.HeaderIndex(), 10);
  EXPECT_EQ(state.FooterIndex(), 2);
  EXPECT_EQ(state.FooterEntries().size(), 10u);
  // The loaded text itself is kept as typed, line breaks and all.
  EXPECT_EQ(state.Header.LeftSection(), u" Draft\r\n");
  state.Footer.SetRightSection(u"&T");
  state.HeaderFooterChanged();
  EXPECT_EQ(state.FooterEntries().back(), u";Page &P of &N;&T");
  EXPECT_EQ(state.FooterIndex(), 10);
}

TEST_F(TPageSetupStateTest, MarginsShowInTheLocalesUnitAndKeepTheirExactValueWhenLeftAlone) {
  struct TCase {
    bool Inches;
    double ShownLeft;  // of the default 0.7 in
    double ShownTop;   // of the default 0.75 in
    const char16_t* Unit;
  };
  for (const TCase& c : {TCase{true, 0.7, 0.8, u"in"}, TCase{false, 17.8, 19.1, u"mm"}}) {
    TPageSetupState state = Loaded(c.Inches);
    EXPECT_EQ(state.UnitText(), c.Unit);
    EXPECT_DOUBLE_EQ(state.Margins[M::mLeft], c.ShownLeft);
    EXPECT_DOUBLE_EQ(state.Margins[M::mTop], c.ShownTop);
    EXPECT_DOUBLE_EQ(state.MarginStep(), c.Inches ? 0.25 : 0.5);
  }
  // A sheet without margins stores the defaults after OK, exactly, not as shown.
  TPageSetupState state = Loaded(false);
  state.Margins[M::mRight] = 25.4;
  ASSERT_TRUE(state.Apply(Book, Sheet()));
  auto& page = Options().Page();
  EXPECT_TRUE(page.MarginsAssigned());
  EXPECT_DOUBLE_EQ(page.Margin(M::mTop), 0.75);
  EXPECT_DOUBLE_EQ(page.Margin(M::mRight), 1.0);
}

TEST_F(TPageSetupStateTest, PageValuesRoundTripAndPortraitSavesTheDefault) {
  auto& page = Options().Page();
  page.SetOrientation(TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoPortrait);
  page.SetPaperSizeID(dxCustomPaperID);
  TPageSetupState state = Loaded();
  EXPECT_FALSE(state.Landscape);
  EXPECT_EQ(state.PaperID, dxCustomPaperID);
  EXPECT_EQ(state.AdjustTo, 100);
  state.AdjustTo = 900;  // the model clamps what the spin box would not let through
  state.FirstPageNumber = u"7";
  ASSERT_TRUE(state.Apply(Book, Sheet()));
  EXPECT_EQ(page.Orientation(), TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoDefault);
  EXPECT_EQ(page.Scale(), 400);
  EXPECT_EQ(page.FirstPageNumber(), 7u);
  EXPECT_EQ(page.PaperSizeID(), dxCustomPaperID);  // a custom size stays as it was

  state = Loaded();
  state.FitToPage = true;
  state.FitToWide = 1;
  state.FitToTall = 3;
  state.PaperID = 9;
  state.Landscape = true;
  state.FirstPageNumber = u"";
  ASSERT_TRUE(state.Apply(Book, Sheet()));
  EXPECT_EQ(page.ScaleMode(), TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmFitToPage);
  EXPECT_EQ(page.FitToHeight(), 3u);
  EXPECT_EQ(page.PaperSizeID(), 9);
  EXPECT_EQ(page.Orientation(), TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape);
  EXPECT_EQ(page.FirstPageNumber(), 0u);
  TPageSetupState again = Loaded();
  EXPECT_TRUE(again.FitToPage);
  EXPECT_EQ(again.FitToTall, 3);
  EXPECT_TRUE(again.Landscape);

  // An emptied "pages tall" is any number of pages down (0), read back as such; both emptied fit
  // one page wide.
  again.FitToTall = 0;
  ASSERT_TRUE(again.Apply(Book, Sheet()));
  EXPECT_EQ(page.FitToHeight(), 0u);
  EXPECT_EQ(page.FitToWidth(), 1u);
  EXPECT_EQ(Loaded().FitToTall, 0);
  again.FitToWide = 0;
  ASSERT_TRUE(again.Apply(Book, Sheet()));
  EXPECT_EQ(page.FitToWidth(), 1u);
  EXPECT_EQ(page.FitToHeight(), 0u);
}

TEST_F(TPageSetupStateTest, ReferencesAreValidatedAndAnInvalidPrintAreaAppliesNothing) {
  struct TCase {
    const char16_t* Text;
    TPageSetupState::TReferenceKind Kind;
    bool Valid;
  };
  using K = TPageSetupState::TReferenceKind;
  TPageSetupState state = Loaded();
  for (const TCase& c :
       {TCase{u"", K::Area, true}, TCase{u"A1:L300", K::Area, true}, TCase{u"$B$2", K::Area, true},
        TCase{u"nonsense!", K::Area, false}, TCase{u"A1:B2,D10:E11", K::Area, true},
        TCase{u"A1:B2; D10", K::Area, true}, TCase{u"A1:B2,", K::Area, false},
        TCase{u"A1:B2,D1", K::Rows, false}, TCase{u"$1:$1", K::Rows, true}, TCase{u"3", K::Rows, true},
        TCase{u"A1:B2", K::Rows, false}, TCase{u"$A:$B", K::Columns, true}, TCase{u"1:2", K::Columns, false}})
    EXPECT_EQ(state.IsValidReference(c.Text, c.Kind), c.Valid) << platform::ToUtf8(c.Text);

  state.PrintArea = u"A1:L300";
  state.RowsToRepeat = u"$1:$1";
  ASSERT_TRUE(state.Apply(Book, Sheet()));
  auto& source = Options().Source();
  EXPECT_EQ(source.Area().Rect(), (TRect{0, 0, 11, 299}));
  EXPECT_TRUE(source.RowsToRepeat().Assigned());
  EXPECT_EQ(source.RowsToRepeat().Rect().Top, 0);
  EXPECT_EQ(source.RowsToRepeat().Rect().Bottom, 0);
  TPageSetupState loaded = Loaded();
  EXPECT_EQ(loaded.PrintArea, u"$A$1:$L$300");
  EXPECT_TRUE(loaded.IsValidReference(loaded.RowsToRepeat, K::Rows)) << platform::ToUtf8(loaded.RowsToRepeat);

  const int32_t undoCount = Book.History().UndoActionCount();
  loaded.PrintArea = u"nonsense!";
  loaded.GridLines = true;
  EXPECT_FALSE(loaded.Apply(Book, Sheet()));
  EXPECT_FALSE(source.ActualGridLines());
  EXPECT_EQ(Book.History().UndoActionCount(), undoCount);
  // Invalid rows to repeat keep the stored ones; an empty box resets.
  loaded.PrintArea = u"";
  loaded.RowsToRepeat = u"B2";
  ASSERT_TRUE(loaded.Apply(Book, Sheet()));
  EXPECT_FALSE(source.Area().Assigned());
  EXPECT_TRUE(source.RowsToRepeat().Assigned());
  EXPECT_TRUE(source.ActualGridLines());
}

// A print area of several ranges shows every range and comes back from OK as it was, not as the
// rectangle around them.
TEST_F(TPageSetupStateTest, APrintAreaOfSeveralRangesKeepsEachRange) {
  Options().Source().Area().SetRects({{0, 0, 1, 1}, {3, 9, 4, 10}});
  TPageSetupState loaded = Loaded();
  EXPECT_EQ(loaded.PrintArea, u"$A$1:$B$2,$D$10:$E$11");
  TRect bounds;
  ASSERT_TRUE(loaded.ReferenceArea(loaded.PrintArea, TPageSetupState::TReferenceKind::Area, bounds));
  EXPECT_EQ(bounds, (TRect{0, 0, 4, 10}));
  loaded.GridLines = true;
  ASSERT_TRUE(loaded.Apply(Book, Sheet()));
  EXPECT_EQ(Options().Source().Area().Rects(), (std::vector<TRect>{{0, 0, 1, 1}, {3, 9, 4, 10}}));
  loaded.PrintArea = u"C3;A1:B2";
  ASSERT_TRUE(loaded.Apply(Book, Sheet()));
  EXPECT_EQ(Options().Source().Area().Rects(), (std::vector<TRect>{{2, 2, 2, 2}, {0, 0, 1, 1}}));
}

// OK is one undo step that brings back every option as it was.
TEST_F(TPageSetupStateTest, ApplyIsOneUndoStep) {
  TPageSetupState state = Loaded();
  state.Landscape = true;
  state.GridLines = true;
  state.DownThenOver = false;
  state.Errors = TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication::pseiNA;
  state.SelectHeaderEntry(3);
  ASSERT_TRUE(state.Apply(Book, Sheet()));
  EXPECT_EQ(Book.History().UndoActionCount(), 1);
  EXPECT_EQ(Options().HeaderFooter().CommonHeader().CenterSection(), u"&A");
  EXPECT_EQ(Options().Printing().PageOrder,
            TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppOverThenDown);
  Book.History().Undo();
  EXPECT_EQ(Options().Page().Orientation(), TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoDefault);
  EXPECT_FALSE(Options().Source().ActualGridLines());
  EXPECT_FALSE(Options().HeaderFooter().CommonHeader().Assigned());
  EXPECT_FALSE(Options().Page().MarginsAssigned());
  EXPECT_EQ(Options().Printing().PageOrder,
            TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppDefault);
}

}  // namespace

// The width of a header or footer preview goes to the left, centre and right texts in proportion
// to the wider side, the centre and the wider side again, with edges rounded so that the parts add
// up to the whole.
TEST(dxSpreadSheetHeaderFooterPreviewColumns, SharesTheWidthByTheMeasuredTexts) {
  const struct {
    int32_t Width, Left, Center, Right;
    std::array<int32_t, 3> Expected;
  } cases[] = {
      {200, 30, 60, 10, {50, 100, 50}},  // the wider side text sizes both sides
      {200, 0, 0, 0, {0, 0, 0}},         // no text, no columns
      {100, 0, 50, 0, {0, 100, 0}},      // the centre alone takes all
      {7, 1, 1, 1, {2, 3, 2}},           // halves round away from zero at the edges
      {0, 5, 5, 5, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << " " << c.Left << " " << c.Center << " " << c.Right);
    const std::array<int32_t, 3> columns =
        dxSpreadSheetHeaderFooterPreviewColumns(c.Width, c.Left, c.Center, c.Right);
    EXPECT_EQ(columns, c.Expected);
    if (c.Left + c.Center + c.Right > 0) {
      EXPECT_EQ(columns[0] + columns[1] + columns[2], c.Width);
    }
  }
}
