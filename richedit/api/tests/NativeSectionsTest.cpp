/*
 * Drives section settings through the API wrappers and compares them with the model section behind
 * them. Values go in and out in the unit set on the document while the model holds twips, so
 * numbers expected on the model side are converted ones. The page tests depend on the order of
 * their calls, because orientation, paper kind and width affect one another. Header and footer
 * parts come into being on demand, and a section wrapper stops working once the document's content
 * is replaced.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeParagraphs.h"
#include "richedit/api/NativeSections.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/SectionColumns.h"

namespace {

using K = TdxRichEditPaperKind;
using U = TdxRichEditDocumentUnit;

class TdxNativeSectionsTest : public apitest::TdxApiTest {
 protected:
  std::shared_ptr<TdxNativeSection> First() { return Document->Sections()->Items(0); }
  // Gives the page as the model stores it, in twips and already turned for landscape, which the
  // API's Width and Height do not show.
  TdxSectionPage& ModelPage() const {
    return *static_cast<TdxSection*>(Model->Sections()->GetItem(0))->Page();
  }
};

TEST_F(TdxNativeSectionsTest, ALandscapePageReadsAsThePortraitSheet) {
  Document->SetUnit(U::Millimeter);
  const auto section = First();
  const auto page = section->Page();
  page->SetPaperKind(K::A4);
  EXPECT_EQ(page->PaperKind(), K::A4);
  EXPECT_NEAR(page->Width(), 210, 0.1);
  EXPECT_NEAR(page->Height(), 297, 0.1);
  const int32_t portraitWidth = ModelPage().Width();
  const int32_t steps = History().CurrentIndex();
  page->SetLandscape(true);
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  // The model swaps the sides when the page is turned, so its height is now the old width, yet the
  // API goes on reporting the upright 210 by 297.
  EXPECT_EQ(ModelPage().Height(), portraitWidth);
  EXPECT_NEAR(page->Width(), 210, 0.1);
  EXPECT_NEAR(page->Height(), 297, 0.1);
  page->SetLandscape(false);
  EXPECT_EQ(ModelPage().Width(), portraitWidth);

  // Letter on a landscape page: the model holds the sheet turned; a width written afterwards
  // makes the paper custom.
  page->SetLandscape(true);
  page->SetPaperKind(K::Letter);
  EXPECT_EQ(page->PaperKind(), K::Letter);
  EXPECT_GT(ModelPage().Width(), ModelPage().Height());
  page->SetWidth(100);
  EXPECT_EQ(page->PaperKind(), K::Custom);
  EXPECT_NEAR(page->Width(), 100, 0.1);
}

TEST_F(TdxNativeSectionsTest, APageNumberingStartOfZeroOrLessContinuesTheNumbering) {
  const auto numbering = First()->PageNumbering();
  struct TCase {
    int32_t Start;
    bool Continues;
    int32_t Reads;
  };
  for (const TCase& c : std::vector<TCase>{{5, false, 5}, {0, true, 0}, {-2, true, -2}, {1, false, 1}}) {
    SCOPED_TRACE(c.Start);
    numbering->SetStart(c.Start);
    EXPECT_EQ(numbering->ContinueNumbering(), c.Continues);
    // SetStart keeps the number even when it turns continuing on: after SetStart(-2) the first
    // page number is still -2.
    EXPECT_EQ(numbering->FirstPageNumber(), c.Start);
    EXPECT_EQ(numbering->Start(), c.Reads);
  }
  numbering->SetFirstPageNumber(1);
  numbering->SetContinueNumbering(true);
  // A positive first page number combined with continuing reads as a start of 0, while the -2 case
  // above, which also continues, reads as -2.
  EXPECT_EQ(numbering->Start(), 0);
}

TEST_F(TdxNativeSectionsTest, ColumnsThatFillThePageBecomeEqualWidthColumns) {
  Document->SetUnit(U::Inch);
  const auto section = First();
  const auto page = section->Page();
  TdxSectionColumns& model = *static_cast<TdxSection*>(Model->Sections()->GetItem(0))->Columns();
  page->SetPaperKind(K::Custom);
  page->SetWidth(7);
  section->Columns()->SetColumns(TdxNativeSectionColumns::CreateUniformColumns(3, 0.5f, 2));
  // Three columns of 2 inches with two gaps of 0.5 need 3 * 2 + 2 * 0.5 = 7 inches, exactly the
  // page width, so the model switches to equal widths with one gap of 0.5 * 1440 = 720 twips.
  EXPECT_TRUE(model.EqualWidthColumns());
  EXPECT_EQ(model.ColumnCount(), 3);
  EXPECT_EQ(model.Space(), 720);
  EXPECT_EQ(section->Columns()->Count(), 3);
  const TdxNativeSectionColumnCollection columns = section->Columns()->GetColumns();
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_FLOAT_EQ(columns[0].Width, 2);
  EXPECT_FLOAT_EQ(columns[0].Spacing, 0.5f);

  page->SetWidth(8);
  section->Columns()->SetColumns(TdxNativeSectionColumns::CreateUniformColumns(3, 0.5f, 2));
  // The same columns now leave 8 - 7 = 1 inch of the page unused, so their own widths have to be
  // kept.
  EXPECT_FALSE(model.EqualWidthColumns());
  EXPECT_EQ(section->Columns()->Count(), 3);
  EXPECT_FLOAT_EQ(section->Columns()->GetColumns()[2].Width, 2);
  // An empty collection changes nothing.
  section->Columns()->SetColumns({});
  EXPECT_EQ(section->Columns()->Count(), 3);
  EXPECT_TRUE(section->Columns()->CreateUniformColumns(*page, 0, 1).empty());
}

TEST_F(TdxNativeSectionsTest, HeadersAreMadeWhenOpenedOrLinkedButNotWhenAsked) {
  SetText(u"body");
  const auto section = First();
  EXPECT_FALSE(section->HasHeader());
  EXPECT_FALSE(section->IsHeaderLinkedToPrevious());
  // Asked again after the link query, since neither question may create the header.
  EXPECT_FALSE(section->HasHeader());
  const auto header = section->BeginUpdateHeader();
  header->AppendText(u"running head");
  section->EndUpdateHeader(header);
  EXPECT_TRUE(section->HasHeader());
  EXPECT_EQ(header->GetSubDocumentType(), TdxRichEditSubDocumentType::Header);
  EXPECT_NE(platform::ToUtf8(header->GetText(*header->Range())).find("running head"), std::string::npos);
  EXPECT_FALSE(section->HasFooter(TdxRichEditHeaderFooterType::First));
  section->UnlinkFooterFromPrevious(TdxRichEditHeaderFooterType::First);
  EXPECT_TRUE(section->HasFooter(TdxRichEditHeaderFooterType::First));
  // Opening and closing the header must balance, or the model would stay locked for updates.
  EXPECT_FALSE(Model->IsUpdateLocked());
}

TEST_F(TdxNativeSectionsTest, SettingsAndParagraphsOfASectionAndItsDeletion) {
  SetText(u"one\r\ntwo\r\nthree");
  Document->SetUnit(U::Point);
  const auto section = First();
  section->SetStartType(TdxRichEditSectionStartType::OddPage);
  EXPECT_EQ(section->StartType(), TdxRichEditSectionStartType::OddPage);
  section->SetDifferentFirstPage(true);
  EXPECT_TRUE(section->DifferentFirstPage());
  section->Margins()->SetLeft(36);
  // 36 points at 20 twips each make 720.
  EXPECT_EQ(static_cast<TdxSection*>(Model->Sections()->GetItem(0))->Margins()->Left(), 720);
  EXPECT_FLOAT_EQ(section->Margins()->Left(), 36);
  section->LineNumbering()->SetCountBy(5);
  section->LineNumbering()->SetRestartType(TdxRichEditLineNumberingRestart::Continuous);
  EXPECT_EQ(section->LineNumbering()->CountBy(), 5);
  EXPECT_EQ(section->LineNumbering()->RestartType(), TdxRichEditLineNumberingRestart::Continuous);

  EXPECT_EQ(section->ParagraphCount(), 3);
  EXPECT_EQ(section->Paragraphs(1)->Index(), 1);
  // A line break takes one position, so "one" starts at 0, "two" at 4 and "three" at 8; position 9
  // is inside the third paragraph.
  EXPECT_EQ(section->GetParagraph(*Document->CreatePosition(9))->Index(), 2);
  // The range stops just before position 8, where the third paragraph starts, so two paragraphs
  // are returned.
  EXPECT_EQ(section->GetParagraphs(*Document->CreateRange(0, 8)).size(), 2u);
  EXPECT_THROW_MESSAGE(section->Paragraphs(3), platform::OutOfRangeException,
                       u"List index out of bounds (3)");
  EXPECT_THROW_MESSAGE(Document->Sections()->Items(1), platform::OutOfRangeException,
                       u"List index out of bounds (1)");

  // The document replaced: the old section object refuses further use, even where the new
  // section was made at the old one's address.
  SetText(u"new");
  // IsValid, Equals and HasHeader answer false on a stale wrapper, whereas reading a setting such
  // as StartType throws.
  EXPECT_FALSE(section->IsValid());
  EXPECT_FALSE(section->Equals(First().get()));
  EXPECT_FALSE(section->HasHeader());
  EXPECT_ANY_THROW(section->StartType());
}

}  // namespace
