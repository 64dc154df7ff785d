#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/fields/FieldClasses.h"
#include "richedit/fields/FieldUpdater.h"
#include "richedit/fields/TocField.h"
#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/LayoutPageNumberService.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/testing/FieldTestSupport.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/view/LayoutServices.h"
#include "richedit/view/PrintLayoutViewControllers.h"

namespace {

struct TdxPagesRun {
  TdxPagesRun(TdxDocumentModel& AModel, TdxPieceTable& ATable,
              std::shared_ptr<IdxBoxMeasurerProvider> AProvider)
      : Layout(&AModel, std::move(AProvider)), Controller(&Layout, &ATable), Formatter(&Controller) {}
  TdxDocumentLayout Layout;
  TdxPrintLayoutViewDocumentFormattingController Controller;
  TdxDocumentFormatter Formatter;
};

// Pages of five rows of ten characters, in twips that are layout units; the document's page
// numbers come from a print layout of its own.
class TdxLayoutPageNumberServiceTest : public TdxLayoutFixture {
 protected:
  void SetUp() override {
    TdxLayoutFixture::SetUp();
    Model.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
    SetPage(100, 100);
    Provider = std::make_shared<TdxSingleBoxMeasurerProvider>(Measurer.get());
    Service = std::make_shared<TdxLayoutPageNumberService>(
        &Model, Provider, [](TdxDocumentLayout* ALayout, TdxPieceTable* ATable) {
          return std::make_unique<TdxPrintLayoutViewDocumentFormattingController>(ALayout, ATable);
        });
    Model.AddService<IdxPageNumberService>(Service);
  }
  void TearDown() override { Model.RemoveService<IdxPageNumberService>(); }

  template <typename TBody>
  decltype(auto) InUpdate(TBody&& ABody) {
    return Model.RunInUpdate(
        [&]() -> decltype(auto) { return TdxHistoryTransaction::Run(Model.History(), ABody); });
  }
  void Plain(TdxParagraph& AParagraph) {
    TdxParagraphProperties* properties = AParagraph.ParagraphProperties();
    properties->SetLineSpacingType(TdxRichEditParagraphLineSpacing::Single);
    properties->SetSpacingBefore(0);
    properties->SetSpacingAfter(0);
  }
  // A new last paragraph; a heading of level 1 when asked, on a new page when asked.
  TdxParagraph& AddParagraph(const String& AText, bool AHeading, bool ANewPage) {
    TdxParagraph& paragraph = AppendHeadingParagraph(Model, AText, AHeading ? 1 : 0);
    Plain(paragraph);
    paragraph.ParagraphProperties()->SetPageBreakBefore(ANewPage);
    return paragraph;
  }
  // Headings "Intro", "Details" and "Summary" on pages 1, 3 and 5, body text on 2 and 4.
  void HeadingsOnOddPages() {
    AddParagraph(u"Intro", true, false);
    AddParagraph(u"body", false, true);
    AddParagraph(u"Details", true, true);
    AddParagraph(u"body", false, true);
    AddParagraph(u"Summary", true, true);
  }
  TdxField* AddField(const String& ACode, int32_t AAt) {
    Main().InsertText(AAt, ACode + u"?");
    return Main().CreateFieldWithResult(AAt, AAt + static_cast<int32_t>(ACode.size()), 1);
  }
  // The result text of a field, with the field marks and codes of nested fields left out.
  std::vector<std::string> ResultLines(const TdxField& AField) { return FieldResultLines(Main(), AField); }
  // The text of every layout-dependent box, page by page ("p3:7").
  static std::vector<std::string> LayoutDependentTexts(TdxDocumentLayout& ALayout) {
    std::vector<std::string> result;
    TdxPageCollection& pages = ALayout.Pages();
    for (int32_t p = 0; p < pages.Count(); ++p)
      for (int32_t a = 0; a < pages[p]->Areas().Count(); ++a) {
        TdxColumnCollection& columns = pages[p]->Areas()[a]->Columns();
        for (int32_t c = 0; c < columns.Count(); ++c)
          for (int32_t r = 0; r < columns[c]->Rows().Count(); ++r) {
            const TdxBoxCollection& boxes = columns[c]->Rows()[r]->Boxes();
            for (int32_t b = 0; b < boxes.Count(); ++b)
              if (const auto* box = dynamic_cast<const TdxLayoutDependentTextBox*>(boxes[b]))
                result.push_back("p" + std::to_string(p + 1) + ":" + platform::ToUtf8(box->CalculatedText()) +
                                 "/" + std::to_string(box->Bounds().Width()));
          }
      }
    return result;
  }

  std::shared_ptr<IdxBoxMeasurerProvider> Provider;
  std::shared_ptr<TdxLayoutPageNumberService> Service;
};

}  // namespace

TEST_F(TdxLayoutPageNumberServiceTest, TableOfContentsShowsThePagesOfTheLaidOutHeadings) {
  TdxField* toc = AddField(u"TOC", 0);
  Plain(*Main().Paragraphs()->First());
  HeadingsOnOddPages();
  TdxFieldUpdater(Main()).UpdateField(toc);
  EXPECT_EQ(ResultLines(*Main().GetTocFields().front()),
            (std::vector<std::string>{"Intro\t1", "Details\t3", "Summary\t5"}));
}

TEST_F(TdxLayoutPageNumberServiceTest, PagesAreNumberedFromTheSectionsFirstPageNumber) {
  TdxField* toc = AddField(u"TOC", 0);
  Plain(*Main().Paragraphs()->First());
  HeadingsOnOddPages();
  TdxSectionPageNumbering* numbering = Model.GetSection(0)->PageNumbering();
  numbering->SetContinueNumbering(false);
  numbering->SetFirstPageNumber(5);
  // A page count counts pages, whatever their numbers.
  EXPECT_EQ(Service->GetPageCount(), 5);
  TdxFieldUpdater(Main()).UpdateField(toc);
  EXPECT_EQ(ResultLines(*Main().GetTocFields().front()),
            (std::vector<std::string>{"Intro\t5", "Details\t7", "Summary\t9"}));
}

TEST_F(TdxLayoutPageNumberServiceTest, APageFieldInTheTextShowsItsPageAndFollowsEdits) {
  Plain(*Main().Paragraphs()->First());
  HeadingsOnOddPages();
  TdxParagraph& details = *Main().Paragraphs()->GetItem(3);
  TdxField* page = AddField(u"PAGE", details.LogPosition());
  TdxFieldUpdater(Main()).UpdateField(page);
  EXPECT_EQ(ResultLines(*page), std::vector<std::string>{"3"});
  ASSERT_TRUE(Service->HasLayout());
  // An edit that resets the layout makes the next request lay the document out again: the
  // paragraph no longer breaks before, so the field moves to page 2.
  details.ParagraphProperties()->SetPageBreakBefore(false);
  TdxFieldUpdater(Main()).UpdateField(page);
  EXPECT_EQ(ResultLines(*page), std::vector<std::string>{"2"});
}

TEST_F(TdxLayoutPageNumberServiceTest, OutsideTheMainTextOrWithoutPagesTheServiceCannotTell) {
  EXPECT_EQ(Service->GetPageOrdinal(Main(), 0), 1);
  TdxDocumentModel other;
  EXPECT_EQ(Service->GetPageOrdinal(*static_cast<TdxPieceTable*>(other.MainPieceTable()), 0), -1);
}

TEST_F(TdxLayoutPageNumberServiceTest, LayoutDependentRunsShowThePageTheyAreLaidOutOn) {
  Plain(*Main().Paragraphs()->First());
  HeadingsOnOddPages();
  // A page number on page 3, and a page count and a page number in "\* ArabicDash" on page 5;
  // each box is as wide as the text it shows.
  const TdxPageFieldResultFormatting page(std::nullopt, {});
  const TdxNumPagesFieldResultFormatting count(std::nullopt, {});
  const TdxPageFieldResultFormatting dashed(std::nullopt, {u"ArabicDash"});
  InUpdate([&] {
    Main().InsertLayoutDependentTextRun(3, Main().Paragraphs()->GetItem(3)->LogPosition(), &page);
    TdxParagraph& last = *Main().Paragraphs()->Last();
    Main().InsertLayoutDependentTextRun(last.Index(), last.LogPosition(), &count);
    Main().InsertLayoutDependentTextRun(last.Index(), last.LogPosition() + 1, &dashed);
  });
  TdxPagesRun run(Model, Main(), Provider);
  run.Formatter.FormatToEnd();
  // The page count is not known while the pages are laid out: the final pass gives it.
  TdxParagraphFinalFormatter(&run.Layout).FormatPages(run.Layout.Pages());
  EXPECT_EQ(LayoutDependentTexts(run.Layout),
            (std::vector<std::string>{"p3:3/10", "p5:5/10", "p5:- 5 -/50"}));
}

TEST_F(TdxLayoutPageNumberServiceTest, ARunWhoseRowMovesToTheNextPageShowsThatPage) {
  // Five rows fill the first page; the sixth row, holding the page number after some text, is
  // measured on the first page and only then found not to fit.
  Plain(*Main().Paragraphs()->First());
  for (int32_t i = 0; i < 4; ++i) AddParagraph(u"row", false, false);
  TdxParagraph& last = AddParagraph(u"ab", false, false);
  const TdxPageFieldResultFormatting page(std::nullopt, {});
  InUpdate([&] { Main().InsertLayoutDependentTextRun(last.Index(), last.LogPosition() + 1, &page); });
  TdxPagesRun run(Model, Main(), Provider);
  run.Formatter.FormatToEnd();
  ASSERT_EQ(run.Layout.Pages().Count(), 2);
  EXPECT_EQ(LayoutDependentTexts(run.Layout), std::vector<std::string>{"p2:2/10"});
}

// A document set up as the word processor sets up its documents takes its page numbers from a
// print layout of its own: a table of contents updated there shows the pages of the headings.
TEST_F(TdxLayoutPageNumberServiceTest, TheWordProcessorsDocumentServicesAnswerPagesFromTheLayout) {
  Model.RemoveService<IdxPageNumberService>();
  AddFieldServices(Model);
  AddLayoutServices(Model, Provider);
  const std::shared_ptr<IdxPageNumberService> registered = Model.GetService<IdxPageNumberService>();
  ASSERT_NE(std::dynamic_pointer_cast<TdxLayoutPageNumberService>(registered), nullptr);
  EXPECT_NE(registered, std::static_pointer_cast<IdxPageNumberService>(Service));
  TdxField* toc = AddField(u"TOC", 0);
  Plain(*Main().Paragraphs()->First());
  HeadingsOnOddPages();
  Model.GetService<IdxFieldCalculatorService>()->UpdateFields(Main(), {toc}, nullptr,
                                                              TdxUpdateFieldOperationType::Normal);
  EXPECT_EQ(ResultLines(*Main().GetTocFields().front()),
            (std::vector<std::string>{"Intro\t1", "Details\t3", "Summary\t5"}));
  // Set up again, the document keeps one service, the new one.
  AddLayoutServices(Model, Provider);
  EXPECT_NE(Model.GetService<IdxPageNumberService>(), registered);
}
