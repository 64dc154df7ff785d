/*
 * These tests check the read-only layout elements that TdxRichEditDocumentLayout builds over a
 * finished document layout. Open loads a small RTF text, lays it out with PrintLayout and puts the
 * resulting model and layout behind a provider double, which the object under test reads. From
 * there a test takes a page by index and walks down to areas, columns, rows and boxes, or searches
 * a page by text position and piece table. Formatting events are raised by hand on the double, so
 * no test waits for another thread. The elements are checked for their ranges, text, parents and
 * geometry.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/UnderlineBox.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/RichEditDocumentLayout.h"
#include "richedit/view/RichEditLayoutVisitor.h"

namespace {

// The control as the layout API sees it: a finished layout of a document, the formatting
// events raised by the test, and a count of the calls that would format on the caller's thread.
class TdxLayoutProviderDouble : public IdxRichEditDocumentLayoutProvider {
 public:
  TdxDocumentModel* GetDocument() override { return Model; }
  TdxCalculationModeType GetLayoutCalculationMode() override { return Mode; }
  TdxDocumentLayout* GetDocumentLayout() override { return Layout; }
  TdxDocumentLayout* GetDocumentLayoutAsync() override { return Layout; }
  // The event fires before the call returns, so the layout under test learns that formatting is
  // done while it is still inside its own request for the page count. The count goes up first, and
  // it tells a real calculation from a plain read of the layout.
  TdxDocumentLayout* CalculateDocumentLayout() override {
    ++Calculations;
    DocumentFormatted.Invoke();
    return Layout;
  }
  // The handler is moved into the event, and the returned token is what the matching remove method
  // needs to take it out again. Invalidated and PageFormatted share one token type, so a token
  // must go back to the event that issued it.
  platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token AddDocumentLayoutInvalidatedHandler(
      std::function<void(const TdxPageFormattedEventArgs&)> AHandler) override {
    return Invalidated.Subscribe(std::move(AHandler));
  }
  platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token AddPageFormattedHandler(
      std::function<void(const TdxPageFormattedEventArgs&)> AHandler) override {
    return PageFormatted.Subscribe(std::move(AHandler));
  }
  platform::MulticastEvent<>::Token AddDocumentFormattedHandler(std::function<void()> AHandler) override {
    return DocumentFormatted.Subscribe(std::move(AHandler));
  }
  void RemoveDocumentLayoutInvalidatedHandler(
      platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token A) override {
    Invalidated.Unsubscribe(A);
  }
  void RemovePageFormattedHandler(
      platform::MulticastEvent<const TdxPageFormattedEventArgs&>::Token A) override {
    PageFormatted.Unsubscribe(A);
  }
  void RemoveDocumentFormattedHandler(platform::MulticastEvent<>::Token A) override {
    DocumentFormatted.Unsubscribe(A);
  }
  // Notes the page and formats nothing; the pages come from a layout that PrintLayout has already
  // made.
  void PerformPageSecondaryFormatting(TdxPage* APage) override { SecondaryFormatted.push_back(APage); }

  TdxDocumentModel* Model = nullptr;    // not owned
  TdxDocumentLayout* Layout = nullptr;  // not owned
  // Decides whether a page count may start a calculation: with Manual the count is read from the
  // layout as it is, with Automatic an unfinished layout is calculated first.
  TdxCalculationModeType Mode = TdxCalculationModeType::Automatic;
  int32_t Calculations = 0;
  std::vector<TdxPage*> SecondaryFormatted;
  platform::MulticastEvent<const TdxPageFormattedEventArgs&> Invalidated;
  platform::MulticastEvent<const TdxPageFormattedEventArgs&> PageFormatted;
  platform::MulticastEvent<> DocumentFormatted;
};

// Records the kind of every element a walk reaches, with the text of text boxes.
class TdxRecordingLayoutVisitor : public TdxRichEditLayoutVisitor {
 public:
  // The inherited method is called by its qualified name, so it walks the children instead of
  // coming back to this override. Without that call the log would hold the kind of the element but
  // none of its content.
  void VisitHeader(TdxRichEditLayoutHeader& A) override {
    Note("Header", [&] { TdxRichEditLayoutVisitor::VisitHeader(A); });
  }
  void VisitFooter(TdxRichEditLayoutFooter& A) override {
    Note("Footer", [&] { TdxRichEditLayoutVisitor::VisitFooter(A); });
  }
  void VisitPageArea(TdxRichEditLayoutPageArea& A) override {
    Note("PageArea", [&] { TdxRichEditLayoutVisitor::VisitPageArea(A); });
  }
  void VisitTable(TdxRichEditLayoutTable& A) override {
    Note("Table", [&] { TdxRichEditLayoutVisitor::VisitTable(A); });
  }
  void VisitTableCell(TdxRichEditLayoutTableCell& A) override {
    Note("Cell", [&] { TdxRichEditLayoutVisitor::VisitTableCell(A); });
  }
  // Text goes into the log without a bracket of its own, and a space box adds one blank.
  // Neighbouring boxes therefore read as running text, and a test can look for several words at
  // once.
  void VisitPlainTextBox(TdxRichEditPlainTextBox& A) override { Log += platform::ToUtf8(A.Text()); }
  void VisitSpaceBox(TdxRichEditPlainTextBox&) override { Log += " "; }
  std::string Log;

 private:
  // Writes the opening bracket, runs the walk and then closes the bracket, so nesting in the log
  // mirrors nesting in the layout. A header with the text "head text" starts as "[Headerhead
  // text". AWalk runs before Note returns, which is why the callers may capture their argument by
  // reference.
  template <typename F>
  void Note(const char* AName, F AWalk) {
    Log += std::string("[") + AName;
    AWalk();
    Log += "]";
  }
};

// Holds one document with its layout and the layout object over it. Googletest makes a new fixture
// for each test, so the provider's counters and events start fresh.
class RichEditDocumentLayoutTest : public TdxRtfDocumentTest {
 protected:
  // AExtra is written before ABody because list tables and header groups have to be read before
  // the text that uses them. A failed ASSERT here leaves Open but not the calling test; the test
  // is marked as failed and carries on after the call.
  void Open(const std::string& ABody, const std::string& AExtra = std::string()) {
    Model =
        LoadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 " + AExtra + ABody + "}");
    ASSERT_NE(Model, nullptr);
    Printed = PrintLayout(*Model);
    ASSERT_NE(Printed, nullptr);
    // The provider gets plain pointers into the objects owned by the fixture, so both must be set
    // before a test asks Layout for a page.
    Provider.Model = Model.get();
    Provider.Layout = Printed->Layout.get();
    Layout = std::make_unique<TdxRichEditDocumentLayout>(&Provider);
  }
  TdxSimplePieceTable* Main() { return Model->MainPieceTable(); }
  // Turns a piece of text into a document position by its offset in the plain text of the main
  // piece table. The first occurrence counts, so a test has to use text that does not appear
  // earlier. Text that is not found fails the test and gives -1, the result of casting npos to 32
  // bits.
  int32_t PositionOf(const std::string& AText) {
    const String text = Main()->GetPlainText(0, Main()->DocumentEndLogPosition());
    const size_t found = text.find(platform::FromUtf8(AText));
    EXPECT_NE(found, String::npos) << AText;
    return static_cast<int32_t>(found);
  }
  // Layout goes first because it works through the provider, whose pointers lead into Printed and
  // Model. Printed goes before Model because it was laid out from that model.
  void TearDown() override {
    Layout.reset();
    Printed.reset();
    Model.reset();
  }

  std::unique_ptr<TdxDocumentModel> Model;
  std::unique_ptr<TdxPrintedDocumentLayout> Printed;
  // Held by value and declared before Layout, which keeps its address, so it outlives Layout even
  // without TearDown.
  TdxLayoutProviderDouble Provider;
  std::unique_ptr<TdxRichEditDocumentLayout> Layout;
};

TEST(TdxRichEditFixedRange, EndIsInclusiveAndFixedAtConstruction) {
  // The end is start + length - 1, here 5 + 0 - 1 = 4. An end below the start marks the empty
  // range, and such a range does not even contain its own start.
  const TdxRichEditFixedRange empty(5, 0);
  EXPECT_EQ(empty.End(), 4);
  EXPECT_FALSE(empty.Contains(5));
  EXPECT_EQ(platform::ToUtf8(TdxRichEditFixedRange(10, 3).ToString()), "10, 3");
  const TdxRichEditFixedRange range(10, 3);  // 10..12
  struct TCase {
    int32_t Start, Length;
    bool Contains, Intersects;
  };
  // Contains asks for the whole of the other range, Intersects for one shared position. The case
  // 9, 2 covers 9..10 and shares only 10, so it intersects without being contained. The case 13, 2
  // starts right after the last position and shares nothing. The case 5, 20 covers 5..24 and
  // encloses the range, which still does not make it contained.
  const TCase cases[] = {
      {10, 3, true, true},  {11, 1, true, true},   {9, 2, false, true},
      {12, 5, false, true}, {13, 2, false, false}, {5, 20, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Start << "," << c.Length);
    EXPECT_EQ(range.Contains(TdxRichEditFixedRange(c.Start, c.Length)), c.Contains);
    EXPECT_EQ(range.Intersect(TdxRichEditFixedRange(c.Start, c.Length)), c.Intersects);
  }
  // 12 is the last position of 10..12 and belongs to the range; 13 would be the end if it were
  // exclusive.
  EXPECT_TRUE(range.Contains(12));
  EXPECT_FALSE(range.Contains(13));
  EXPECT_EQ(range, TdxRichEditFixedRange(10, 3));
  EXPECT_FALSE(range == TdxRichEditFixedRange(10, 4));
}

TEST(TdxRichEditDocumentLayoutStatic, RangesAreSupportedForAllButMarksAndPages) {
  EXPECT_TRUE(TdxRichEditDocumentLayout::IsRangeSupported(TdxRichEditLayoutType::TextBox));
  EXPECT_TRUE(TdxRichEditDocumentLayout::IsRangeSupported(TdxRichEditLayoutType::Row));
  EXPECT_FALSE(TdxRichEditDocumentLayout::IsRangeSupported(TdxRichEditLayoutType::Page));
  EXPECT_FALSE(TdxRichEditDocumentLayout::IsRangeSupported(TdxRichEditLayoutType::LineNumberBox));
  EXPECT_FALSE(TdxRichEditDocumentLayout::IsRangeSupported(TdxRichEditLayoutType::ParagraphFrameBox));
}

TEST_F(RichEditDocumentLayoutTest, PagesAreHandedOutOnceAndOutsideIndexesGiveNone) {
  Open("one\\page two\\page three\\page four\\page five");
  ASSERT_EQ(Printed->Layout->Pages().Count(), 5);
  // With five pages the valid indexes are 0 to 4, so 5 is the first one past the end. Both ways of
  // asking for a page answer null instead of throwing.
  for (int32_t bad : {-1, -100, 5, 1000}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Layout->GetPage(bad), nullptr);
    EXPECT_EQ(Layout->TryGetPageAsyncSynchronously(bad), nullptr);
  }
  TdxRichEditLayoutPage* third = Layout->GetPage(2);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->Index(), 2);
  EXPECT_EQ(third->Type(), TdxRichEditLayoutType::Page);
  // Getting the same pointer again, from either method, shows that a page element is built once
  // and kept. Callers may hold on to it and compare it until an invalidation frees it.
  EXPECT_EQ(Layout->GetPage(2), third);
  EXPECT_EQ(Layout->TryGetPageAsyncSynchronously(2), third);
  EXPECT_EQ(TdxRichEditDocumentLayout::GetPageIndex(*third), 2);
  TdxRichEditLayoutRow* row = third->PageAreas().First()->Columns().First()->Rows().First();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(TdxRichEditDocumentLayout::GetPageIndex(*row), 2);
  // The blank after the \page control word is its delimiter and not text, so the row starts
  // directly with "three". Only the first five characters are compared because the row may also
  // carry the mark of the page break that ends it.
  EXPECT_EQ(platform::ToUtf8(TdxRichEditDocumentLayout::GetText(*row)).substr(0, 5), "three");
  // An element that stands on no page.
  TdxRichEditLayoutColumn loose(third->PageAreas().First()->Columns().First()->ModelColumn(), nullptr);
  // This column wraps the same model column as the one on page 2; the null parent is what makes
  // the answer -1 instead of 2.
  EXPECT_EQ(TdxRichEditDocumentLayout::GetPageIndex(loose), -1);
}

TEST_F(RichEditDocumentLayoutTest, InvalidationFreesThePagesFromItsIndexOnAndKeepsTheOthers) {
  Open("one\\page two\\page three\\page four\\page five");
  // Setting bounds on an element leaves a mark that a newly built page would not have. Comparing
  // pointers would prove less, since a new page may be given the address of a freed one.
  const TRect marker{1, 2, 3, 4};
  for (int32_t i = 0; i < 5; ++i) Layout->GetPage(i)->SetBounds(marker);
  // The flag is raised first so that the invalidation below has something to clear.
  Layout->SetIsDocumentFormattingCompleted(true);
  std::vector<int32_t> raised;
  Layout->DocumentLayoutInvalidated.Subscribe(
      [&](const TdxPageFormattedEventArgs& E) { raised.push_back(E.PageIndex()); });
  // Index 3 is the first page that is no longer valid: pages 0 to 2 stay, 3 and 4 are dropped and
  // built again when next asked for. The event goes on to the layout's own subscribers once, with
  // the same index.
  Provider.Invalidated.Invoke(TdxPageFormattedEventArgs(3));
  EXPECT_EQ(raised, std::vector<int32_t>{3});
  EXPECT_FALSE(Layout->IsDocumentFormattingCompleted());
  for (int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Kept pages still hold what was set on them; new ones take their bounds from the layout.
    EXPECT_EQ(Layout->GetPage(i)->Bounds() == marker, i < 3);
  }
}

TEST_F(RichEditDocumentLayoutTest, ThePageCountFormatsOnTheCallersThreadInsteadOfWaiting) {
  Open("one\\page two\\page three");
  // In this mode the count may not start a calculation, although the layout has not been reported
  // as formatted.
  Provider.Mode = TdxCalculationModeType::Manual;
  EXPECT_EQ(Layout->GetPageCount(), 3);
  EXPECT_EQ(Provider.Calculations, 0);
  Provider.Mode = TdxCalculationModeType::Automatic;
  int32_t formatted = 0;
  // The subscription is on the layout's own event, so the count below also proves that the
  // provider's event is passed on.
  Layout->DocumentFormatted.Subscribe([&] { ++formatted; });
  EXPECT_EQ(Layout->GetPageCount(), 3);  // not formatted yet: formatted here, no wait
  EXPECT_EQ(Provider.Calculations, 1);
  EXPECT_EQ(formatted, 1);
  EXPECT_TRUE(Layout->IsDocumentFormattingCompleted());
  EXPECT_EQ(Layout->GetPageCount(), 3);  // formatted: the count is read as it stands
  EXPECT_EQ(Provider.Calculations, 1);
  // A provider that has no layout yet counts as zero pages and gives no page, not even the first.
  Provider.Layout = nullptr;
  EXPECT_EQ(Layout->GetFormattedPageCount(), 0);
  EXPECT_EQ(Layout->GetPage(0), nullptr);
}

TEST_F(RichEditDocumentLayoutTest, APageWithoutHeaderHasNoneAndAPageWithOneShowsItFirst) {
  Open("body text");
  TdxRichEditLayoutPage* page = Layout->GetPage(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Header(), nullptr);
  EXPECT_EQ(page->Footer(), nullptr);
  EXPECT_FALSE(page->PageAreas().Empty());
  EXPECT_EQ(page->PageAreas().First()->GetPieceTable(), Main());

  // The second Open builds a new Layout, so the page has to be fetched again; the element from the
  // first document must not be used from here on.
  Open("body text", "{\\header head text\\par}{\\footer foot text\\par}");
  page = Layout->GetPage(0);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->Header(), nullptr);
  ASSERT_NE(page->Footer(), nullptr);
  // Header text lives in a piece table of its own. Its positions start from 0 independently of the
  // body's, so a position means something only together with its piece table.
  EXPECT_NE(page->Header()->GetPieceTable(), Main());
  EXPECT_EQ(page->Header()->Type(), TdxRichEditLayoutType::Header);
  TdxRecordingLayoutVisitor visitor;
  visitor.Visit(*page);
  // Header, footer, then the main area, each with its rows' text.
  EXPECT_EQ(visitor.Log.rfind("[Headerhead text", 0), 0u) << visitor.Log;
  // Searching with rfind from position 0, as above, tests for a prefix. The footer and the body
  // are searched anywhere in the log, and their order is then checked by comparing the two
  // offsets.
  const size_t footer = visitor.Log.find("[Footerfoot text");
  const size_t body = visitor.Log.find("[PageAreabody text");
  EXPECT_NE(footer, std::string::npos) << visitor.Log;
  EXPECT_NE(body, std::string::npos) << visitor.Log;
  EXPECT_LT(footer, body);
  EXPECT_NE(platform::ToUtf8(TdxRichEditDocumentLayout::GetText(*page->Header())).find("head text"),
            std::string::npos);
}

TEST_F(RichEditDocumentLayoutTest, TheSearchFindsTheInnermostCellOfANestedTable) {
  // The row at level 2, with n1 and n2, is nested in the first cell of the outer row, which also
  // holds "outer"; "second" is the other outer cell. "After" stands in a paragraph behind the
  // table.
  Open(
      "\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1500\\cellx3000"
      "\\nestrow}\\pard\\intbl outer\\cell\\trowd\\cellx4000\\cellx8000 second\\cell\\row After\\par");
  TdxRichEditLayoutPage* page = Layout->GetPage(0);
  ASSERT_NE(page, nullptr);
  struct TCase {
    const char* At;
    const char*
        CellText;  // what the found cell shows first (its rows before its nested tables); none: no cell
  };
  const TCase cases[] = {
      {"n1", "n1"}, {"n2", "n2"}, {"outer", "outer"}, {"second", "second"}, {"After", nullptr}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.At);
    TdxRichEditLayoutTableCell* cell =
        TdxRichEditDocumentLayout::GetElementFromPage<TdxRichEditLayoutTableCell>(PositionOf(c.At), Main(),
                                                                                  page);
    // Text outside every table must give null and not the nearest cell; the checks that follow
    // would need a cell.
    if (!c.CellText) {
      EXPECT_EQ(cell, nullptr);
      continue;
    }
    ASSERT_NE(cell, nullptr);
    const std::string text = platform::ToUtf8(TdxRichEditDocumentLayout::GetText(*cell));
    // This prefix check is what tells the nested cell from the outer one. Both cover the position
    // of n1, but the outer cell's text begins with "outer", so it would fail here.
    EXPECT_EQ(text.rfind(c.CellText, 0), 0u) << text;
    EXPECT_TRUE(cell->Range().Contains(PositionOf(c.At)));
  }
  // The nested cells hold only their own text; the outer one holds the nested table too.
  TdxRichEditLayoutTableCell* inner =
      TdxRichEditDocumentLayout::GetElementFromPage<TdxRichEditLayoutTableCell>(PositionOf("n1"), Main(),
                                                                                page);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(platform::ToUtf8(TdxRichEditDocumentLayout::GetText(*inner)).find("outer"), std::string::npos);
  EXPECT_NE(inner->GetParentByType<TdxRichEditLayoutTableCell>(), nullptr);  // the outer cell
  // A row is found through the same search; a position of another piece table is not.
  EXPECT_NE(
      TdxRichEditDocumentLayout::GetElementFromPage<TdxRichEditLayoutRow>(PositionOf("After"), Main(), page),
      nullptr);
  // The position is valid and the page is right; the null piece table alone makes the search fail.
  EXPECT_EQ(
      TdxRichEditDocumentLayout::GetElementFromPage<TdxRichEditLayoutRow>(PositionOf("After"), nullptr, page),
      nullptr);
}

TEST_F(RichEditDocumentLayoutTest, APositionOnAnotherPageIsNotFoundOnThisOne) {
  Open("first page\\page second page");
  TdxRichEditLayoutPage* first = Layout->GetPage(0);
  TdxRichEditLayoutPage* second = Layout->GetPage(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const int32_t position = PositionOf("second");
  // The search looks at the given page alone and does not move on to the page that holds the
  // position.
  EXPECT_EQ(TdxRichEditDocumentLayout::GetElementFromPage<TdxRichEditBox>(position, Main(), first), nullptr);
  TdxRichEditBox* box =
      TdxRichEditDocumentLayout::GetElementFromPage<TdxRichEditBox>(position, Main(), second);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->Range().Contains(position));
  EXPECT_EQ(TdxRichEditDocumentLayout::GetElementFromPage<TdxRichEditBox>(position, Main(), nullptr),
            nullptr);
  // The page's main range spans what it shows.
  EXPECT_TRUE(second->MainContentRange().Contains(position));
  EXPECT_FALSE(first->MainContentRange().Contains(position));
}

TEST_F(RichEditDocumentLayoutTest, LinesAndHighlightsWhoseEdgesMatchNoBoxHaveAnEmptyRange) {
  Open("some text");
  TdxRichEditLayoutRow* row = Layout->GetPage(0)->PageAreas().First()->Columns().First()->Rows().First();
  ASSERT_NE(row, nullptr);
  ASSERT_FALSE(row->Boxes().Empty());
  struct TCase {
    int32_t Start, Count;
    bool Empty;
  };
  // Start and Count number the boxes of the row, not characters. Start 100 lies behind the last
  // box, -3 before the first, and a count of 0 covers no box; all three give a range of length 0
  // instead of an error.
  const TCase cases[] = {{0, 1, false}, {100, 2, true}, {-3, 1, true}, {0, 0, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Start << "+" << c.Count);
    TdxUnderlineBox underline(c.Start, c.Count);
    // The element is given the address of the underline, so the underline is declared first and
    // outlives it.
    TdxRichEditUnderlineBox element(&underline, TdxRichEditLayoutType::UnderlineBox, row);
    EXPECT_EQ(element.Range().Length() == 0, c.Empty);
    if (!c.Empty) {
      EXPECT_EQ(element.Range().Start(), row->Boxes().First()->Range().Start());
    }
  }
  // A highlight is ranged by the boxes its left and right edges meet.
  const TRect first = row->Boxes().First()->Bounds();
  const TRect last = row->Boxes().Last()->Bounds();
  struct TArea {
    const char* Name;
    TRect Bounds;
    bool Empty;
  };
  // Both edges have to coincide with the edges of boxes: the left with some box's left, the right
  // with some box's right. Moving the left edge by 1 or the right edge by 5 past the last box is
  // enough to empty the range; there is no rounding to the nearest box.
  const TArea areas[] = {
      {"the first box", first, false},
      {"first to last", {first.Left, first.Top, last.Right, first.Bottom}, false},
      {"left edge between boxes", {first.Left + 1, first.Top, first.Right, first.Bottom}, true},
      {"right edge between boxes", {first.Left, first.Top, last.Right + 5, first.Bottom}, true},
  };
  for (const TArea& c : areas) {
    SCOPED_TRACE(c.Name);
    TdxRichEditFieldHighlightAreaBox area(TdxHighlightArea(0xFF00FF00, c.Bounds), row);
    EXPECT_EQ(area.Type(), TdxRichEditLayoutType::FieldHighlightAreaBox);
    EXPECT_EQ(area.Range().Length() == 0, c.Empty);
    if (!c.Empty) {
      EXPECT_EQ(area.Range().Start(), row->Boxes().First()->Range().Start());
    }
  }
  TdxRichEditHighlightAreaBox whole(
      TdxHighlightArea(0xFF00FF00, {first.Left, first.Top, last.Right, first.Bottom}), row);
  // Range ends are inclusive, so an area up to the last box ends at exactly the same position as
  // that box.
  EXPECT_EQ(whole.Range().End(), row->Boxes().Last()->Range().End());
  EXPECT_TRUE(row->ExtendedBoxes().CommentBoxes().Empty());
}

TEST_F(RichEditDocumentLayoutTest, ATextBoxIsAnElementWithTheRowsOfItsOwnText) {
  Open(
      "before{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright3000\\shpbottom1500{\\sp{\\sn WrapText}{\\sv 2}}"
      "{\\shptxt inside box\\par}}}after\\par");
  TdxRichEditLayoutPage* page = Layout->GetPage(0);
  ASSERT_NE(page, nullptr);
  // A page keeps floating objects in three lists, and the test does not depend on which one holds
  // the box. The cast leaves out floating objects of other kinds.
  std::vector<TdxRichEditLayoutTextBox*> boxes;
  for (auto* list :
       {&page->BackgroundFloatingObjects(), &page->FloatingObjects(), &page->ForegroundFloatingObjects()})
    for (const auto& object : *list)
      if (auto* box = dynamic_cast<TdxRichEditLayoutTextBox*>(object.get())) boxes.push_back(box);
  ASSERT_EQ(boxes.size(), 1u);
  TdxRichEditLayoutTextBox& box = *boxes[0];
  EXPECT_EQ(box.Type(), TdxRichEditLayoutType::TextBox);
  // The box has two piece tables: the one it is anchored in, here the body, and the one that holds
  // its own text.
  EXPECT_EQ(box.AnchorPieceTable(), Main());
  ASSERT_NE(box.GetPieceTable(), nullptr);
  EXPECT_NE(box.GetPieceTable(), static_cast<TdxCustomPieceTable*>(Main()));
  ASSERT_FALSE(box.Rows().Empty());
  EXPECT_EQ(platform::ToUtf8(TdxRichEditDocumentLayout::GetText(box)).rfind("inside box", 0), 0u);
  EXPECT_TRUE(box.Range().Contains(0));
  // The page's text holds the box's after the body's; a search in the box's piece table finds
  // the box's row, one in the body's the body's.
  const std::string text = platform::ToUtf8(TdxRichEditDocumentLayout::GetText(*page));
  EXPECT_NE(text.find("inside box"), std::string::npos) << text;
  EXPECT_LT(text.find("after"), text.find("inside box")) << text;
  // Position 0 exists in both piece tables. With the box's table it names the first row inside the
  // box, with the main table the first row of the body, so the next two searches differ in nothing
  // but that argument.
  TdxRichEditLayoutRow* inBox =
      TdxRichEditDocumentLayout::GetElementFromPage<TdxRichEditLayoutRow>(0, box.GetPieceTable(), page);
  ASSERT_NE(inBox, nullptr);
  EXPECT_EQ(inBox->Parent(), &box);
  TdxRichEditLayoutRow* inBody =
      TdxRichEditDocumentLayout::GetElementFromPage<TdxRichEditLayoutRow>(0, Main(), page);
  ASSERT_NE(inBody, nullptr);
  EXPECT_NE(inBody->Parent(), &box);

  // Unrotated, the corners are those of the bounds, clockwise from the top left.
  const TRect bounds = box.Bounds();
  EXPECT_EQ(box.RotationAngle(), 0.0f);
  const std::array<TPoint, 4> corners{TPoint{bounds.Left, bounds.Top}, TPoint{bounds.Right, bounds.Top},
                                      TPoint{bounds.Right, bounds.Bottom},
                                      TPoint{bounds.Left, bounds.Bottom}};
  EXPECT_EQ(box.GetCoordinates(), corners);
  // A quarter turn about the origin takes (x, y) to (-y, x).
  ASSERT_NE(box.AnchorRun(), nullptr);
  // The shape stores its rotation in units of a fraction of a degree, so the angle is multiplied
  // before it is set. The existing element is kept, and the new angle shows that it reads the
  // shape on each request instead of a copy.
  box.AnchorRun()->Shape()->SetRotation(90 * TdxRichEditLayoutFloatingObject::UnitsPerDegree);
  EXPECT_EQ(box.RotationAngle(), 90.0f);
  const std::array<TPoint, 4> turned = box.GetCoordinates();
  for (size_t i = 0; i < corners.size(); ++i) {
    SCOPED_TRACE(i);
    // The turn is about the origin and not the centre of the box, so a corner at (10, 20) ends up
    // at (-20, 10). The corners keep their order in the array, which allows a comparison index by
    // index.
    EXPECT_EQ(turned[i], (TPoint{-corners[i].Y, corners[i].X}));
  }
  EXPECT_THROW_MESSAGE(box.Document(), platform::NotImplementedException, u"Not implemented");
}

TEST_F(RichEditDocumentLayoutTest, ANumberedRowReadsItsNumberAndSeparatorFirst) {
  // The list and override tables are passed as AExtra so that they are read before \ls1 refers to
  // them. The level counts in decimal from 1 and its text is the number followed by a full stop,
  // which gives "1."; \levelfollow0 puts a tab after it.
  Open("\\pard\\ls1 item one\\par",
       "{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1\\leveltext\\'02\\'00.;\\levelnumbers\\'"
       "01;"
       "\\levelfollow0}\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}");
  TdxRichEditLayoutRow* row = Layout->GetPage(0)->PageAreas().First()->Columns().First()->Rows().First();
  ASSERT_NE(row, nullptr);
  TdxRichEditNumberingListMarkBox* number = row->NumberingListBox();
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(platform::ToUtf8(number->Text()), "1.");
  EXPECT_GE(number->ListIndex(), 0);
  EXPECT_EQ(number->ListLevel(), 0);
  // The separator exists only on the derived type, so the cast also checks which kind of mark the
  // row built.
  auto* withSeparator = dynamic_cast<TdxRichEditNumberingListWithSeparatorBox*>(number);
  ASSERT_NE(withSeparator, nullptr);
  ASSERT_NE(withSeparator->Separator(), nullptr);
  EXPECT_EQ(withSeparator->Separator()->Type(), TdxRichEditLayoutType::TabSpaceBox);
  EXPECT_EQ(withSeparator->Separator()->Bounds().Top, number->Bounds().Top);
  const std::string text = platform::ToUtf8(TdxRichEditDocumentLayout::GetText(*row));
  // The text of a row takes in the mark and its tab, although the document text holds neither. An
  // offset into this string is therefore not a document position: "item" starts at 3 here but at 0
  // in the piece table.
  EXPECT_EQ(text.rfind("1.\titem one", 0), 0u) << text;
  // The number is no box of the row's own, and the search never stops at it.
  for (const auto& box : row->Boxes()) EXPECT_NE(box->Type(), TdxRichEditLayoutType::NumberingListMarkBox);
  EXPECT_EQ(TdxRichEditDocumentLayout::GetElementFromPage<TdxRichEditNumberingListMarkBox>(
                0, Main(), Layout->GetPage(0)),
            nullptr);
}

}  // namespace
