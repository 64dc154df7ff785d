/*
 * Checks where the bookmark and permission calculators put interval marks in a row, under which
 * options the marks appear, and how permission owners get their colours. The fixture lays out two
 * rows by hand, so an expected x can be worked out from ten units per character. The placement
 * tests create intervals in a piece table, set the visibility options, run a calculator over the
 * rows and compare the markers as one string. A calculator carries its walk from one Calculate
 * call to the next, so rows go in document order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "richedit/model/boxes/BookmarkBoxCalculator.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/testing/LayoutTestSupport.h"

namespace {

// The measurer is a public member, so a test can change and read its piece table while the
// calculator reaches the same object through GetMeasurer.
class TdxMarkerTestMeasurerProvider : public IdxBoxMeasurerProvider {
 public:
  explicit TdxMarkerTestMeasurerProvider(TdxDocumentModel* AModel) : Measurer(AModel) {}
  TdxBoxMeasurer* GetMeasurer() override { return &Measurer; }
  TdxTestBoxMeasurer Measurer;
};

// Runs "0123456789" (0), "abcdefghij" (1) and the paragraph mark (2), laid out by hand in two
// rows: the first run in one box from x = 100; then "abcde" from 0, "f" without a box (hidden),
// "ghij" from 70 and the mark from 110. The test measurer makes every character 10 wide.
class TdxBookmarkBoxCalculatorTest : public TdxLayoutDocumentTest {
 protected:
  void SetUp() override {
    TdxLayoutDocumentTest::SetUp();
    InsertRuns({u"0123456789", u"abcdefghij"});
    Provider = std::make_shared<TdxMarkerTestMeasurerProvider>(&Model);
    // Logical positions run on through the runs: 0 to 9 are the digits, 10 to 19 the letters and
    // 20 the paragraph mark. The end offset of a box is inclusive, so offsets 0 to 9 are ten
    // characters and 100 units.
    First.Boxes().Add(MakeBox<TdxTextBox>(0, 0, 9, TRect{100, 0, 200, 20}));
    Second.Boxes().Add(MakeBox<TdxTextBox>(1, 0, 4, TRect{0, 20, 50, 40}));
    // Offset 5 is skipped, which leaves logical position 15 without a box and a gap from x = 50 to
    // 70.
    Second.Boxes().Add(MakeBox<TdxTextBox>(1, 6, 9, TRect{70, 20, 110, 40}));
    Second.Boxes().Add(MakeBox<TdxParagraphMarkBox>(2, 0, 0, TRect{110, 20, 117, 40}));
  }
  TdxPieceTable& Table() { return static_cast<TdxPieceTable&>(Main()); }

  // The row's markers as "name:S@x" / "name:E@x"; permissions are named by their user.
  static std::string Markers(TdxVisitableDocumentIntervalBoxCollection* AMarkers) {
    std::string result;
    // A row without a collection reads the same as one with an empty collection, so the cases that
    // expect no markers accept either.
    if (AMarkers == nullptr) return result;
    for (int32_t i = 0; i < AMarkers->Count(); ++i) {
      const TdxVisitableDocumentIntervalBox& box = *AMarkers->Get(i);
      std::string name = "?";
      // An interval of neither type keeps the name "?", which makes the comparison fail visibly.
      if (auto* permission = dynamic_cast<TdxRangePermission*>(box.Interval()))
        name = platform::ToUtf8(permission->UserName());
      else if (auto* bookmark = dynamic_cast<TdxBookmark*>(box.Interval()))
        name = platform::ToUtf8(bookmark->Name());
      const bool start = dynamic_cast<const TdxBookmarkStartBox*>(&box) != nullptr;
      // A marker that is neither a start nor an end box is tagged, since it would otherwise be
      // printed as an end.
      if (!start && dynamic_cast<const TdxBookmarkEndBox*>(&box) == nullptr) name += "(kind?)";
      result += (result.empty() ? "" : " ") + name + (start ? ":S@" : ":E@") +
                std::to_string(box.HorizontalPosition());
    }
    return result;
  }

  std::shared_ptr<TdxMarkerTestMeasurerProvider> Provider;
  TdxRow First;
  TdxRow Second;
};

TEST_F(TdxBookmarkBoxCalculatorTest, MarkersStandInFrontOfTheirCharactersRowByRow) {
  Table().CreateBookmark(3, 9, u"S");   // from "3" to "c"
  Table().CreateBookmark(10, 0, u"E");  // empty, at "a"
  Table().CreateBookmark(14, 2, u"G");  // "ef"
  Table().CreateBookmark(15, 0, u"H");  // at the hidden "f"
  Model.BookmarkOptions()->SetVisibility(TdxRichEditBookmarkVisibility::Visible);
  Model.BookmarkOptions()->SetColor(0xFF112233u);
  // Cleared here so that the check at the end can tell whether the calculator put the earlier
  // piece table back after measuring.
  Provider->Measurer.SetPieceTable(nullptr);
  TdxBookmarkBoxCalculator calculator(&Table(), Provider);
  calculator.Calculate(First);
  // The boundaries behind the first row wait for the second.
  EXPECT_EQ(Markers(First.InnerBookmarkBoxes()), "S:S@130");
  // S ends at 12, two characters into the box at 0, hence 20. G starts at 14, hence 40, and ends
  // at 16, where the box at 70 begins. H lies at 15, which has no box, so both its marks land on
  // 50, the right edge of "abcde".
  calculator.Calculate(Second);
  // At a box's start: its left edge; inside it: the left edge and the measured text before; at
  // a character without a box: right behind the box that ends just before it.
  EXPECT_EQ(Markers(Second.InnerBookmarkBoxes()), "E:S@0 E:E@0 S:E@20 G:S@40 H:S@50 H:E@50 G:E@70");
  EXPECT_EQ(Second.InnerBookmarkBoxes()->Get(0)->Color(), 0xFF112233u);
  // The leftmost marker is the start of E, the bookmark at index 1.
  EXPECT_EQ(Second.InnerBookmarkBoxes()->Get(0)->Interval(), Table().Bookmarks()->GetItem(1));
  EXPECT_EQ(Provider->Measurer.PieceTable(), nullptr);  // switched only for the measurement
  // The bookmark calculator leaves the row's permission collection uncreated.
  EXPECT_EQ(First.InnerRangePermissionBoxes(), nullptr);
}

TEST_F(TdxBookmarkBoxCalculatorTest, BookmarksShowOnlyWhenVisibleOrExportedAndHiddenOnesOnlyInAnExport) {
  Table().CreateBookmark(2, 1, u"A");
  Table().CreateBookmark(4, 1, u"_hidden");
  struct Case {
    TdxRichEditBookmarkVisibility Visibility;
    bool ExportToPdf;
    const char* Expected;
  };
  // Auto shows nothing on screen but does show bookmarks in an export. "_hidden" stays out even
  // where bookmarks are visible and appears in the export case. Position 2 lies at 100 + 2 * 10 =
  // 120.
  const Case cases[] = {
      {TdxRichEditBookmarkVisibility::Auto, false, ""},
      {TdxRichEditBookmarkVisibility::Hidden, false, ""},
      {TdxRichEditBookmarkVisibility::Visible, false, "A:S@120 A:E@130"},
      {TdxRichEditBookmarkVisibility::Auto, true, "A:S@120 A:E@130 _hidden:S@140 _hidden:E@150"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.Visibility)) + (c.ExportToPdf ? " export" : ""));
    // The row is shared by all cases, so the markers of the case before have to go first.
    First.ClearBookmarkBoxes();
    Model.BookmarkOptions()->SetVisibility(c.Visibility);
    // A new calculator starts its walk at the first boundary again; one kept from the previous
    // case would already stand behind this row.
    TdxBookmarkBoxCalculator calculator(&Table(), Provider);
    calculator.SetExportToPdf(c.ExportToPdf);
    calculator.Calculate(First);
    EXPECT_EQ(Markers(First.InnerBookmarkBoxes()), c.Expected);
  }
}

TEST_F(TdxBookmarkBoxCalculatorTest, EachPieceTableKeepsItsWalkUntilReset) {
  Model.BookmarkOptions()->SetVisibility(TdxRichEditBookmarkVisibility::Visible);
  // Runs from 2 to 12, so its end is still pending when the calculator is switched to the other
  // piece table between the two rows.
  Table().CreateBookmark(2, 10, u"A");
  TdxDocumentModel other;
  auto& header = *static_cast<TdxPieceTable*>(other.MainPieceTable());
  header.InsertText(0, u"xyz");
  header.CreateBookmark(0, 0, u"B");
  // Each model has its own bookmark options, so visibility has to be turned on here as well.
  other.BookmarkOptions()->SetVisibility(TdxRichEditBookmarkVisibility::Visible);
  TdxRow headerRow;
  headerRow.Boxes().Add(MakeBox<TdxTextBox>(0, 0, 2, TRect{0, 0, 30, 20}));

  TdxBookmarkBoxCalculator calculator(&Table(), Provider);
  calculator.Calculate(First);
  calculator.SetPieceTable(&header);
  calculator.Calculate(headerRow);
  EXPECT_EQ(Markers(headerRow.InnerBookmarkBoxes()), "B:S@0 B:E@0");
  // Back in the body the parked walk goes on: a bookmark made since is not in it.
  Table().CreateBookmark(17, 1, u"C");
  calculator.SetPieceTable(&Table());
  calculator.Calculate(Second);
  EXPECT_EQ(Markers(Second.InnerBookmarkBoxes()), "A:E@20");
  // Reset discards the parked walk, and the next Calculate collects the bookmarks afresh. C at 17
  // is one character into the box at 70, hence 80 and 90. The start of A at 2 lies before this row
  // and gets no mark in it.
  calculator.Reset();
  Second.ClearBookmarkBoxes();
  calculator.Calculate(Second);
  EXPECT_EQ(Markers(Second.InnerBookmarkBoxes()), "A:E@20 C:S@80 C:E@90");
}

TEST_F(TdxBookmarkBoxCalculatorTest, PermissionBracketsFollowProtectionAndTheCurrentUser) {
  const auto grant = [&](int32_t AStart, int32_t AEnd, const char16_t* AUser) {
    TdxRangePermissionInfo info;
    info.SetUserName(AUser);
    // Takes an end position, unlike CreateBookmark, whose second argument is a length. The end is
    // exclusive: 2 to 5 puts the brackets at 120 and 150.
    Table().ApplyDocumentPermission(AStart, AEnd, info);
  };
  grant(2, 5, u"ann");
  grant(11, 12, u"bob");
  TdxRangePermissionOptions& options = *Model.RangePermissionOptions();
  struct Case {
    const char* Name;
    bool Protect;
    TdxRichEditRangePermissionVisibility Visibility;
    const char* First;
    const char* Second;
    TdxAlphaColor Color;
  };
  // Without protection both users' ranges are bracketed. Under protection bob's range disappears,
  // because the current user is ann, and the brackets take the highlight colour.
  const Case cases[] = {
      {"open", false, TdxRichEditRangePermissionVisibility::Auto, "ann:S@120 ann:E@150", "bob:S@10 bob:E@20",
       options.BracketsColor()},
      {"hidden", false, TdxRichEditRangePermissionVisibility::Hidden, "", "", 0},
      {"protected", true, TdxRichEditRangePermissionVisibility::Visible, "ann:S@120 ann:E@150", "",
       options.HighlightBracketsColor()},
  };
  Model.AuthenticationOptions()->SetUserName(u"ann");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Protection is not lifted again within the loop, so the protected case has to stay last in
    // the table.
    if (c.Protect) Model.EnforceDocumentProtection(u"");
    options.SetVisibility(c.Visibility);
    First.ClearRangePermissionBoxes();
    Second.ClearRangePermissionBoxes();
    TdxRangePermissionBoxCalculator calculator(&Table(), Provider);
    calculator.Calculate(First);
    calculator.Calculate(Second);
    EXPECT_EQ(Markers(First.InnerRangePermissionBoxes()), c.First);
    EXPECT_EQ(Markers(Second.InnerRangePermissionBoxes()), c.Second);
    // The hidden case may leave no collection or an empty one, so its colour of 0 is not compared.
    if (First.InnerRangePermissionBoxes() && First.InnerRangePermissionBoxes()->Count() > 0) {
      EXPECT_EQ(First.InnerRangePermissionBoxes()->Get(0)->Color(), c.Color);
    }
    EXPECT_EQ(First.InnerBookmarkBoxes(), nullptr);
  }
}

TEST_F(TdxBookmarkBoxCalculatorTest, OwnersKeepTheirColourAndTheCycleHasEightColours) {
  const auto permission = [&](const char16_t* AUser, const char16_t* AGroup, int32_t AStart) {
    TdxRangePermissionInfo info;
    info.SetUserName(AUser);
    info.SetGroup(AGroup);
    Table().ApplyDocumentPermission(AStart, AStart + 1, info);
    // The new permission is found again by its start, so each call needs a start of its own.
    for (int32_t i = 0; i < Table().RangePermissions()->Count(); ++i)
      if (Table().RangePermissions()->GetItem(i)->Start() == AStart)
        return Table().RangePermissions()->GetItem(i);
    // The cast gives both return statements the same type, which the deduced return type of the
    // lambda requires. The caller's ASSERT_NE catches this null.
    return static_cast<TdxRangePermission*>(nullptr);
  };
  TdxRangePermission* annAlone = permission(u"ann", u"", 0);
  TdxRangePermission* annAgain = permission(u"ann", u"", 2);
  TdxRangePermission* annEditors = permission(u"ann", u"editors", 4);
  ASSERT_NE(annAlone, nullptr);
  ASSERT_NE(annAgain, nullptr);
  ASSERT_NE(annEditors, nullptr);
  TdxRangePermissionColorer colorer;
  const TdxAlphaColor first = colorer.GetColor(*annAlone);
  EXPECT_EQ(colorer.GetColor(*annAgain), first);
  // The same user in another group counts as a different owner and gets a second colour.
  std::set<TdxAlphaColor> seen{first, colorer.GetColor(*annEditors)};
  EXPECT_EQ(seen.size(), 2u);
  // Six more owners use up the cycle; the ninth gets the first colour again.
  for (int32_t i = 0; i < 6; ++i) {
    const String user = u"user" + String(1, static_cast<Char>(u'a' + i));
    // The starts 6, 8, up to 16 leave a free character between neighbouring one-character ranges.
    seen.insert(colorer.GetColor(*permission(user.c_str(), u"", 6 + 2 * i)));
  }
  EXPECT_EQ(seen.size(), 8u);
  EXPECT_EQ(colorer.GetColor(*permission(u"ninth", u"", 18)), first);
  // Starting the cycle over does not disturb a colour already given out.
  EXPECT_EQ(colorer.GetColor(*annAgain), first);
}

}  // namespace
