#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "richedit/fields/FieldClasses.h"
#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/LayoutDump.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/tests/RandomLayoutEdits.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/view/ViewLayoutOptions.h"

namespace {

using E = TdxRichEditHeaderFooterType;

// The rows of an area with their text, as the layout dump shows them; "-" without the area.
std::string AreaRows(const TdxPageArea* AArea) {
  return AArea ? LayoutDumpExcerpt(DumpPageArea(*AArea, {TdxLayoutDumpDetail::RowText}), {"row"}) : "-";
}

// The left edge of the first row laid out from paragraph AParagraph of the area, from the left
// of the area's column; -1 when no row shows the paragraph.
int32_t ParagraphRowLeft(const TdxPageArea& AArea, int32_t AParagraph) {
  const TdxColumn& column = *AArea.Columns().First();
  const TdxRowCollection& rows = column.Rows();
  for (int32_t i = 0; i < rows.Count(); ++i)
    if (rows[i]->Paragraph()->Index() == AParagraph) return rows[i]->Bounds().Left - column.Bounds().Left;
  return -1;
}

// One row of text as AreaRows shows it.
std::string TextRow(const std::string& AText) { return "row \"" + AText + "\""; }

// Pages 100 wide and 400 high in twips that are layout units: ten characters a row, rows 20
// high, margins of 60 at the top and bottom, the header 10 below the top and the footer 10
// above the bottom.
class TdxHeaderFooterLayoutTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(100, 400, {0, 60, 0, 60});
    TdxSection* section = Model.GetSection(0);
    section->Margins()->SetHeaderOffset(10);
    section->Margins()->SetFooterOffset(10);
  }
  // ARows paragraphs of one short word each.
  void Body(int32_t ARows) {
    String text;
    for (int32_t i = 0; i < ARows; ++i) {
      if (i > 0) text += u'\r';
      text += u"w" + platform::IntToStr(i);
    }
    Main().InsertPlainText(0, text);
    PlainParagraphs();
  }
  TdxPieceTable& Header(E AType, const String& AText) {
    TdxSectionHeaders& headers = *Model.GetSection(0)->Headers();
    if (!headers.GetObject(AType)) headers.Add(AType);
    return Fill(*static_cast<TdxPieceTable*>(headers.GetObject(AType)->PieceTable()), AText);
  }
  TdxPieceTable& Footer(E AType, const String& AText) {
    TdxSectionFooters& footers = *Model.GetSection(0)->Footers();
    if (!footers.GetObject(AType)) footers.Add(AType);
    return Fill(*static_cast<TdxPieceTable*>(footers.GetObject(AType)->PieceTable()), AText);
  }
  static TdxPieceTable& Fill(TdxPieceTable& ATable, const String& AText) {
    if (!AText.empty()) ATable.InsertPlainText(0, AText);
    PlainParagraphs(ATable);
    return ATable;
  }
  template <typename TBody>
  void InUpdate(TBody&& ABody) {
    Model.RunInUpdate([&] { TdxHistoryTransaction::Run(Model.History(), ABody); });
  }
};

}  // namespace

TEST_F(TdxHeaderFooterLayoutTest, EachPageShowsTheHeaderAndFooterOfItsKind) {
  struct Case {
    const char* Name;
    bool DifferentFirst, OddAndEven;
    std::vector<std::string> Headers, Footers;
  };
  const std::vector<Case> cases = {
      {"one for all", false, false, {"odd", "odd", "odd"}, {"fodd", "fodd", "fodd"}},
      {"first page", true, false, {"first", "odd", "odd"}, {"ffirst", "fodd", "fodd"}},
      {"odd and even", false, true, {"odd", "even", "odd"}, {"fodd", "feven", "fodd"}},
      {"all three", true, true, {"first", "even", "odd"}, {"ffirst", "feven", "fodd"}},
  };
  Body(40);  // fourteen rows a page: three pages
  Header(E::Odd, u"odd");
  Footer(E::Odd, u"fodd");
  Header(E::First, u"first");
  Footer(E::First, u"ffirst");
  Header(E::Even, u"even");
  Footer(E::Even, u"feven");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Model.GetSection(0)->GeneralSettings()->SetDifferentFirstPage(c.DifferentFirst);
    Model.SetDifferentOddAndEvenPages(c.OddAndEven);
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    ASSERT_EQ(run->Layout.Pages().Count(), 3);
    for (int32_t p = 0; p < 3; ++p) {
      SCOPED_TRACE(p);
      const TdxPage* page = run->Layout.Pages()[p];
      EXPECT_EQ(AreaRows(page->Header()), TextRow(c.Headers[static_cast<size_t>(p)]));
      EXPECT_EQ(AreaRows(page->Footer()), TextRow(c.Footers[static_cast<size_t>(p)]));
      // One row each: the header from its offset down, the footer up to its offset; the body
      // keeps its margins, which leave room for both.
      EXPECT_EQ(page->Header()->Bounds().Top, 10);
      EXPECT_EQ(page->Header()->Bounds().Bottom, 30);
      EXPECT_EQ(page->Footer()->Bounds().Top, 370);
      EXPECT_EQ(page->Footer()->Bounds().Bottom, 390);
      EXPECT_EQ(page->Footer()->Columns().First()->Rows().First()->Bounds().Top, 370);
      EXPECT_EQ(page->ClientBounds().Top, 60);
      EXPECT_EQ(page->ClientBounds().Bottom, 340);
      EXPECT_EQ(page->Areas().First()->Columns().First()->Rows().First()->Bounds().Top, 60);
    }
  }
}

// A position in a header is found on the page asked for when that page shows the header, else on
// the last page that does; beyond the header's text it is found nowhere.
TEST_F(TdxHeaderFooterLayoutTest, AHeaderPositionIsFoundOnThePreferredPageOrTheLastThatShowsIt) {
  Body(40);  // fourteen rows a page: three pages
  Model.GetSection(0)->GeneralSettings()->SetDifferentFirstPage(true);
  TdxPieceTable& first = Header(E::First, u"first");
  TdxPieceTable& odd = Header(E::Odd, u"odd");
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  TdxPageCollection& pages = run->Layout.Pages();
  ASSERT_EQ(pages.Count(), 3);
  struct TCase {
    const char* Name;
    TdxPieceTable* Table;
    int32_t PreferredPage;
    int32_t Page;  // -1: not found
  };
  const std::vector<TCase> cases = {
      {"the preferred page", &odd, 1, 1},
      {"a preferred page with the first-page header", &odd, 0, 2},
      {"a preferred page beyond the pages", &odd, 7, 2},
      {"the first page's own header", &first, 2, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TdxDocumentLayoutPosition> position =
        run->Layout.CreateLayoutPosition(c.Table, 1, c.PreferredPage);
    ASSERT_NE(dynamic_cast<TdxHeaderFooterDocumentLayoutPosition*>(position.get()), nullptr);
    ASSERT_TRUE(position->Update(pages, TdxLayoutDetailsLevel::Box));
    EXPECT_EQ(position->Page(), pages[c.Page]);
    EXPECT_EQ(position->PageArea(), pages[c.Page]->Header());
    EXPECT_EQ(platform::ToUtf8(position->Box()->GetText(c.Table)), c.Table == &odd ? "odd" : "first");
  }
  std::unique_ptr<TdxDocumentLayoutPosition> beyond = run->Layout.CreateLayoutPosition(&odd, 10, 1);
  EXPECT_FALSE(beyond->Update(pages, TdxLayoutDetailsLevel::Page));
}

TEST_F(TdxHeaderFooterLayoutTest, APageWithoutAHeaderOfItsKindKeepsItsTextArea) {
  Body(20);
  Model.SetDifferentOddAndEvenPages(true);
  Header(E::Odd, u"odd");
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  ASSERT_EQ(run->Layout.Pages().Count(), 2);
  EXPECT_EQ(AreaRows(run->Layout.Pages()[0]->Header()), TextRow("odd"));
  EXPECT_EQ(run->Layout.Pages()[1]->Header(), nullptr);
  EXPECT_EQ(run->Layout.Pages()[1]->Footer(), nullptr);
  EXPECT_EQ(run->Layout.Pages()[1]->ClientBounds(), (TRect{0, 60, 100, 340}));
}

TEST_F(TdxHeaderFooterLayoutTest, ATallHeaderPushesTheBodyDownUnlessTheTopMarginIsNegative) {
  struct Case {
    const char* Name;
    int32_t PageHeight, HeaderRows, HeaderOffset, TopMargin;
    int32_t HeaderBottom, BodyTop;
  };
  const std::vector<Case> cases = {
      {"fits the margin", 400, 2, 10, 60, 50, 60},
      {"taller than the margin", 400, 5, 10, 60, 110, 110},
      // The header stops before the row that would cross the middle of the page plus the
      // offset (215): the row from 210 to 230 is not added.
      {"taller than half the page", 410, 30, 10, 60, 210, 210},
      // Rows that end exactly at that line: the next row starts there and stays out.
      {"ending at half the page", 400, 30, 10, 60, 210, 210},
      {"negative top margin", 400, 5, 10, -60, 110, 60},
  };
  Body(30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxSection* section = Model.GetSection(0);
    section->Page()->SetHeight(c.PageHeight);
    section->Margins()->SetHeaderOffset(c.HeaderOffset);
    section->Margins()->SetTop(c.TopMargin);
    TdxPieceTable& header = Header(E::Odd, u"");
    header.DeleteContent(0, header.DocumentEndLogPosition(), false);
    String text;
    for (int32_t i = 0; i < c.HeaderRows; ++i) text += i > 0 ? u"\rh" : u"h";
    Fill(header, text);
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    for (int32_t p = 0; p < run->Layout.Pages().Count(); ++p) {
      SCOPED_TRACE(p);
      const TdxPage* page = run->Layout.Pages()[p];
      ASSERT_NE(page->Header(), nullptr);
      EXPECT_EQ(page->Header()->Bounds().Top, c.HeaderOffset);
      EXPECT_EQ(page->Header()->Bounds().Bottom, c.HeaderBottom);
      EXPECT_EQ(page->ClientBounds().Top, c.BodyTop);
      const TdxRowCollection& rows = page->Areas().First()->Columns().First()->Rows();
      EXPECT_EQ(rows.First()->Bounds().Top, c.BodyTop);
      EXPECT_LE(rows.Last()->Bounds().Bottom, page->ClientBounds().Bottom);
    }
  }
}

// A header and a footer of one paragraph far taller than their areas, of words and of one word
// split over rows: each area shows its rows down to the one that crosses its bottom, and no row
// past that one is laid out, on any page (a header of a million characters in one paragraph was
// laid out whole for every page it is on).
TEST_F(TdxHeaderFooterLayoutTest, RowsPastTheAreaOfALongParagraphAreNotLaidOut) {
  Body(30);
  String words;
  for (int32_t i = 0; i < 400; ++i) words += u"hhhh ";
  for (const String& text : {words, String(2000, u'h')}) {
    SCOPED_TRACE(text.size());
    Header(E::Odd, u"").DeleteContent(0, Header(E::Odd, u"").DocumentEndLogPosition(), false);
    Footer(E::Odd, u"").DeleteContent(0, Footer(E::Odd, u"").DocumentEndLogPosition(), false);
    Header(E::Odd, text);
    Footer(E::Odd, text);
    Measurer->MeasuredTexts = 0;
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    const int32_t pages = run->Layout.Pages().Count();
    ASSERT_GE(pages, 2);
    for (int32_t p = 0; p < pages; ++p) {
      SCOPED_TRACE(p);
      const TdxPage& page = *run->Layout.Pages()[p];
      // Header: from 10 down to the row crossing half the page plus the offset (210); footer: laid
      // out from 190 down to the row crossing its bottom (390), then moved up by its height.
      EXPECT_EQ(page.Header()->Bounds(), (TRect{0, 10, 100, 210}));
      EXPECT_EQ(page.Footer()->Bounds(), (TRect{0, 190, 100, 390}));
      for (const TdxPageArea* area :
           {static_cast<const TdxPageArea*>(page.Header()), static_cast<const TdxPageArea*>(page.Footer())}) {
        const TdxRowCollection& rows = area->Columns().First()->Rows();
        ASSERT_EQ(rows.Count(), 10);
        EXPECT_EQ(rows.Last()->Bounds().Bottom, area->Bounds().Bottom);
      }
    }
    // The word split over rows is measured for the ten rows of each area, not for the 200 rows of
    // the paragraph (a few measures a row, and the body's one row a page).
    if (text.find(u' ') == String::npos) {
      EXPECT_LT(Measurer->MeasuredTexts, 40 * pages);
    }
  }
}

// A header of a PAGE field and one word far longer than its area, with a picture anchored before
// the field or after the word. The rows stop with the one that reaches the area's bottom once the
// anchor has been met (an object in the header had its whole text laid out on every page), and
// the object stands on every page wherever it is anchored.
TEST_F(TdxHeaderFooterLayoutTest, AHeaderWithAFloatingObjectStopsAtItsAreaOncePastTheAnchor) {
  Body(20);
  const TdxPageFieldResultFormatting number(std::nullopt, {});
  for (const bool anchorFirst : {true, false}) {
    SCOPED_TRACE(anchorFirst ? "anchored first" : "anchored last");
    TdxPieceTable& header = Header(E::Odd, u"");
    header.DeleteContent(0, header.DocumentEndLogPosition(), false);
    Header(E::Odd, u" " + String(2000, u'h'));
    InUpdate([&] { header.InsertLayoutDependentTextRun(0, 0, &number); });
    const int32_t at = anchorFirst ? 0 : header.DocumentEndLogPosition();
    InsertSquareWrappedPicture(header, at, TSize{20, 20}, 0, 0,
                               TdxRichEditShapeRelativeVerticalPosition::Page,
                               TdxRichEditShapeRelativeHorizontalPosition::Page)
        ->FloatingObjectProperties()
        ->SetTextWrapType(TdxFloatingObjectTextWrapType::None);
    PlainParagraphs(header);
    Measurer->MeasuredTexts = 0;
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    const int32_t pages = run->Layout.Pages().Count();
    ASSERT_GE(pages, 3);
    for (int32_t p = 0; p < pages; ++p) {
      SCOPED_TRACE(p);
      const TdxPage& page = *run->Layout.Pages()[p];
      const std::vector<std::string> rows =
          LayoutDumpLines(DumpPageArea(*page.Header(), {TdxLayoutDumpDetail::RowText}), {"row"});
      ASSERT_EQ(rows.size(), 10u);
      EXPECT_EQ(rows.front(), "row \"" + std::to_string(p + 1) + " \"");
      int32_t objects = 0;
      for (const TdxPageFloatingObjectList* list :
           {&page.BackgroundFloatingObjects(), &page.FloatingObjects(), &page.ForegroundFloatingObjects()})
        for (const TdxFloatingObjectBox* box : *list)
          if (box && box->PieceTable() == &header) ++objects;
      EXPECT_EQ(objects, 1);
    }
    // Anchored first, the word is measured for the ten rows of each area, not for its 200 rows.
    if (anchorFirst) {
      EXPECT_LT(Measurer->MeasuredTexts, 40 * pages);
    }
  }
}

// A header's long paragraph of words, with a picture anchored in it, and a footer's short one are
// measured once, for the first page, and each later page lays their boxes out again: every page
// shows the same rows with the same boxes, and a picture of its own at the same place, where a
// layout of one page, measured from scratch, shows them, each box within its row (the footer's
// rows move up to its bottom on each page).
TEST_F(TdxHeaderFooterLayoutTest, AHeaderParagraphIsMeasuredOnceAndLaidOutAlikeOnEveryPage) {
  String words;
  for (int32_t i = 0; i < 400; ++i) words += u"hhhh ";
  TdxPieceTable& header = Header(E::Odd, words);
  Footer(E::Odd, words.substr(0, 50));
  InsertSquareWrappedPicture(header, 0, TSize{20, 20}, 30, 5,
                             TdxRichEditShapeRelativeVerticalPosition::Paragraph,
                             TdxRichEditShapeRelativeHorizontalPosition::Page)
      ->FloatingObjectProperties()
      ->SetTextWrapType(TdxFloatingObjectTextWrapType::None);
  PlainParagraphs(header);
  const auto objects = [&](const TdxPage& APage) {
    std::vector<const TdxFloatingObjectBox*> result;
    for (const TdxPageFloatingObjectList* list :
         {&APage.BackgroundFloatingObjects(), &APage.FloatingObjects(), &APage.ForegroundFloatingObjects()})
      for (const TdxFloatingObjectBox* box : *list)
        if (box && box->PieceTable() == &header) result.push_back(box);
    return result;
  };
  const TdxLayoutDumpDetails details{TdxLayoutDumpDetail::AreaBounds, TdxLayoutDumpDetail::RowBounds,
                                     TdxLayoutDumpDetail::RowText, TdxLayoutDumpDetail::Boxes,
                                     TdxLayoutDumpDetail::BoxBounds};
  const auto areas = [&](const TdxPage& APage) {
    return DumpPageArea(*APage.Header(), details) + DumpPageArea(*APage.Footer(), details);
  };
  Body(1);
  std::string alone;
  TRect object;
  {
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    ASSERT_EQ(run->Layout.Pages().Count(), 1);
    alone = areas(*run->Layout.Pages()[0]);
    ASSERT_EQ(objects(*run->Layout.Pages()[0]).size(), 1u);
    object = objects(*run->Layout.Pages()[0])[0]->Bounds();
  }
  Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
  Body(12);  // four rows a page between the header and the footer
  Measurer->TextMeasures = 0;
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  const int32_t pages = run->Layout.Pages().Count();
  ASSERT_EQ(pages, 3);
  // Each paragraph's words are measured in one bracket: the body's paragraphs, the header's and
  // the footer's once (they were for each page).
  EXPECT_EQ(Measurer->TextMeasures, Main().Paragraphs()->Count() + 2);
  TdxParagraphFinalFormatter(&run->Layout).FormatPages(run->Layout.Pages());
  for (int32_t p = 0; p < pages; ++p) {
    SCOPED_TRACE(p);
    const TdxPage& page = *run->Layout.Pages()[p];
    EXPECT_EQ(areas(page), alone);
    // The picture anchored in the kept paragraph: one of each page's own, where it stands alone.
    const std::vector<const TdxFloatingObjectBox*> placed = objects(page);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->Bounds(), object);
    for (int32_t q = 0; q < p; ++q) EXPECT_NE(objects(*run->Layout.Pages()[q])[0], placed[0]) << q;
    for (const TdxPageArea* area :
         {static_cast<const TdxPageArea*>(page.Header()), static_cast<const TdxPageArea*>(page.Footer())}) {
      const TdxRowCollection& rows = area->Columns().First()->Rows();
      for (int32_t r = 0; r < rows.Count(); ++r)
        for (int32_t b = 0; b < rows[r]->Boxes().Count(); ++b) {
          const TRect box = rows[r]->Boxes()[b]->Bounds();
          EXPECT_TRUE(box.Top >= rows[r]->Bounds().Top && box.Bottom <= rows[r]->Bounds().Bottom)
              << "row " << r << " box " << b;
        }
    }
  }
}

// The header of two sections with other left margins, measured once: each page shows its rows at
// its own margin, with their boxes in them (the rows of the first page held the very boxes that the
// second page's layout moved to its margin).
TEST_F(TdxHeaderFooterLayoutTest, AKeptHeaderParagraphShowsItsBoxesAtEachPagesOwnMargin) {
  Body(4);
  Header(E::Odd, u"hhhh hhhh hhhh hhhh");
  Model.InsertSection(Paragraph(1)->EndLogPosition());
  PlainParagraphs();
  ASSERT_EQ(Model.Sections()->Count(), 2);
  TdxSection* second = Model.GetSection(1);
  second->GeneralSettings()->SetStartType(TdxRichEditSectionStartType::NextPage);
  second->Margins()->SetLeft(30);
  Measurer->TextMeasures = 0;
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  ASSERT_EQ(run->Layout.Pages().Count(), 2);
  EXPECT_EQ(Measurer->TextMeasures, Main().Paragraphs()->Count() + 1);
  TdxParagraphFinalFormatter(&run->Layout).FormatPages(run->Layout.Pages());
  for (int32_t p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    const TdxPageArea& header = *run->Layout.Pages()[p]->Header();
    EXPECT_EQ(AreaRows(&header), p == 0 ? "row \"hhhh hhhh \" | row \"hhhh hhhh\""
                                        : "row \"hhhh \" | row \"hhhh \" | row \"hhhh \" | row \"hhhh\"");
    const TdxRowCollection& rows = header.Columns().First()->Rows();
    for (int32_t r = 0; r < rows.Count(); ++r) {
      const TRect row = rows[r]->Bounds();
      EXPECT_EQ(row.Left, p == 0 ? 0 : 30);
      ASSERT_FALSE(rows[r]->Boxes().Empty());
      EXPECT_EQ(rows[r]->Boxes().First()->Bounds().Left, row.Left) << "row " << r;
      for (int32_t b = 0; b < rows[r]->Boxes().Count(); ++b) {
        const TRect box = rows[r]->Boxes()[b]->Bounds();
        EXPECT_TRUE(box.Left >= row.Left && box.Right <= row.Right && box.Top >= row.Top &&
                    box.Bottom <= row.Bottom)
            << "row " << r << " box " << b;
      }
    }
  }
}

TEST_F(TdxHeaderFooterLayoutTest, APageFieldInTheFooterShowsTheNumberOfEachPage) {
  Body(40);
  TdxPieceTable& footer = Footer(E::Odd, u"Page ");
  const TdxPageFieldResultFormatting page(std::nullopt, {});
  InUpdate([&] { footer.InsertLayoutDependentTextRun(0, 5, &page); });
  // A first page numbered from 3.
  Model.GetSection(0)->PageNumbering()->SetContinueNumbering(false);
  Model.GetSection(0)->PageNumbering()->SetFirstPageNumber(3);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  ASSERT_EQ(run->Layout.Pages().Count(), 3);
  const std::vector<std::string> expected = {"Page 3", "Page 4", "Page 5"};
  for (int32_t p = 0; p < 3; ++p)
    EXPECT_EQ(AreaRows(run->Layout.Pages()[p]->Footer()), TextRow(expected[static_cast<size_t>(p)])) << p;
  // The final pass keeps them.
  TdxParagraphFinalFormatter(&run->Layout).FormatPages(run->Layout.Pages());
  for (int32_t p = 0; p < 3; ++p)
    EXPECT_EQ(AreaRows(run->Layout.Pages()[p]->Footer()), TextRow(expected[static_cast<size_t>(p)])) << p;
}

// The pages an edit leaves as they were come back with the headers they were laid out with:
// their page numbers and the page count still hold, and the final pass, which formats only the
// pages laid out again, leaves every header showing what a fresh layout shows.
TEST_F(TdxHeaderFooterLayoutTest, PagesPutBackAfterAnEditShowTheirPageNumberAndThePageCount) {
  Body(100);  // fourteen rows a page: eight pages
  const TdxPageFieldResultFormatting page(std::nullopt, {});
  const TdxNumPagesFieldResultFormatting count(std::nullopt, {});
  TdxPieceTable& header = Header(E::Odd, u"/");
  InUpdate([&] {
    header.InsertLayoutDependentTextRun(0, 1, &count);
    header.InsertLayoutDependentTextRun(0, 0, &page);
  });
  const auto headers = [](TdxDocumentLayout& ALayout) {
    std::vector<std::string> result;
    for (int32_t p = 0; p < ALayout.Pages().Count(); ++p)
      result.push_back(AreaRows(ALayout.Pages()[p]->Header()));
    return result;
  };
  std::vector<std::string> expected;
  for (const char* text : {"1/8", "2/8", "3/8", "4/8", "5/8", "6/8", "7/8", "8/8"})
    expected.push_back(TextRow(text));
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  TdxParagraphFinalFormatter(&run->Layout).FormatPendingPages(run->Layout.Pages());
  ASSERT_EQ(headers(run->Layout), expected);
  // A letter typed into a paragraph of the second page splits its run: the pages after it come
  // back with their runs one further on.
  const int32_t at = Paragraph(16)->LogPosition() + 1;
  Main().InsertText(at, u"x");
  PlainParagraphs();
  EXPECT_EQ(RelayoutAfterEdit(*run, Main(), at, at + 1), 6);
  EXPECT_EQ(TdxParagraphFinalFormatter(&run->Layout).FormatPendingPages(run->Layout.Pages()), 1);
  EXPECT_EQ(headers(run->Layout), expected);
  std::unique_ptr<TdxFormattingRun> fresh = FormatFresh();
  TdxParagraphFinalFormatter(&fresh->Layout).FormatPendingPages(fresh->Layout.Pages());
  EXPECT_EQ(headers(fresh->Layout), expected);
  EXPECT_EQ(DumpLayout(run->Layout), DumpLayout(fresh->Layout));
}

TEST_F(TdxHeaderFooterLayoutTest, RandomEditsWithHeadersAndFootersLayOutIncrementallyAsAFreshLayout) {
  const TdxPageFieldResultFormatting page(std::nullopt, {});
  ForEachRandomSeed({7u, 19u, 31u}, [&](uint32_t ASeed) {
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    TdxRandomLayoutEdits edits(Model, Main(), Measurer.get(), ASeed);
    // A header of three rows pushes the body down to 70 on every page; a first-page footer of
    // two rows and an odd footer with the page number.
    Model.GetSection(0)->GeneralSettings()->SetDifferentFirstPage(true);
    TdxPieceTable& header = Header(E::Odd, u"");
    if (header.DocumentEndLogPosition() == 0) Fill(header, u"h1\rh2\rh3");
    Header(E::First, u"");
    TdxPieceTable& first = Footer(E::First, u"");
    if (first.DocumentEndLogPosition() == 0) Fill(first, u"f1\rf2");
    TdxPieceTable& footer = Footer(E::Odd, u"");
    if (footer.DocumentEndLogPosition() == 0)
      InUpdate([&] { footer.InsertLayoutDependentTextRun(0, 0, &page); });
    const String text = edits.Words(30, 3, 6);
    Main().InsertPlainText(0, text);
    PlainParagraphs();
    std::unique_ptr<TdxFormattingRun> run = edits.FormatFresh();
    ASSERT_GT(run->Layout.Pages().Count(), 3);
    EXPECT_EQ(run->Layout.Pages()[1]->ClientBounds().Top, 70);
    edits.AfterEdit = [&] { PlainParagraphs(); };
    edits.Check = [](TdxFormattingRun& ARun, const std::string&) {
      for (int32_t i = 1; i < ARun.Layout.Pages().Count(); ++i)
        ASSERT_EQ(AreaRows(ARun.Layout.Pages()[i]->Footer()), TextRow(std::to_string(i + 1)));
    };
    edits.Run(*run, 25,
              {edits.InsertText(u"xy"), edits.InsertText(u" "), edits.InsertParagraph(), edits.DeleteUpTo(4)},
              [](TdxDocumentLayout& ALayout) { return DumpLayout(ALayout); });
    EXPECT_GT(edits.Restores(), 0);
  });
}

// The same one-row tables of two cells stand in the header, the footer and the body with their
// cells' text at the same distance from the column's left edge, as the print layout's table
// rules have it for every piece of the document.
TEST_F(TdxHeaderFooterLayoutTest, AHeaderOrFooterTableSetsItsCellsTextWhereTheBodysTableDoes) {
  struct TCase {
    const char* Name;
    int32_t Indent, Margin;
  };
  const std::vector<TCase> cases = {{"no indent, default margins", 0, 108},
                                    {"indent, narrow margins", 200, 40},
                                    {"negative indent", -150, 108}};
  // Each table's two cells are paragraphs 3 i and 3 i + 1, a plain paragraph after it.
  String text;
  for (size_t i = 0; i < cases.size(); ++i) text += String(i == 0 ? u"" : u"\r") + u"a\rb\rx";
  const auto makeTables = [&cases](TdxPieceTable& APieces) {
    for (size_t i = 0; i < cases.size(); ++i) {
      TdxTable* table = APieces.ConvertParagraphsToTable(static_cast<int32_t>(3 * i), 1, 2);
      TdxTableIndent& indent = *table->TableProperties()->TableIndent();
      indent.SetType(TdxWidthUnitType::ModelUnits);
      indent.SetValue(cases[i].Indent);
      table->ForEachCell([margin = cases[i].Margin](TdxTableCell* ACell) {
        TdxTableCellProperties& properties = *ACell->Properties();
        properties.PreferredWidth()->SetType(TdxWidthUnitType::ModelUnits);
        properties.PreferredWidth()->SetValue(1000);
        for (TdxMarginUnitBase* side :
             {properties.CellMargins()->Left(), properties.CellMargins()->Right()}) {
          side->SetType(TdxWidthUnitType::ModelUnits);
          side->SetValue(margin);
        }
      });
    }
  };
  SetPage(3000, 2000, {400, 400, 400, 400});
  Main().InsertPlainText(0, text);
  PlainParagraphs();
  makeTables(Main());
  makeTables(Header(E::Odd, text));
  makeTables(Footer(E::Odd, text));
  // By the rules' default the indent is measured to the first cell's text; by the other rule to
  // its border.
  for (const bool toBorder : {false, true}) {
    SCOPED_TRACE(toBorder ? "indent to the border" : "indent to the text");
    TdxRichEditLayoutOptions::Of(Model).PrintLayoutView().SetMatchHorizontalTableIndentsToTextEdge(toBorder);
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    ASSERT_EQ(run->Layout.Pages().Count(), 1);
    const TdxPage& page = *run->Layout.Pages()[0];
    ASSERT_NE(page.Header(), nullptr);
    ASSERT_NE(page.Footer(), nullptr);
    const TdxPageArea& body = *page.Areas().First();
    for (size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].Name);
      const int32_t first = static_cast<int32_t>(3 * i);
      const int32_t text = cases[i].Indent + (toBorder ? cases[i].Margin : 0);
      EXPECT_EQ(ParagraphRowLeft(body, first), text);
      EXPECT_EQ(ParagraphRowLeft(body, first + 1), text + 1000);
      for (const TdxPageArea* area :
           std::initializer_list<const TdxPageArea*>{page.Header(), page.Footer()}) {
        SCOPED_TRACE(area == page.Header() ? "header" : "footer");
        EXPECT_EQ(ParagraphRowLeft(*area, first), text);
        EXPECT_EQ(ParagraphRowLeft(*area, first + 1), text + 1000);
      }
    }
  }
}
