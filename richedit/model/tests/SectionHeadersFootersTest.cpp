#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "richedit/model/ParagraphProperties.h"
#include "richedit/model/PieceTable.h"
#include "richedit/model/RichEditDocumentHistory.h"
#include "richedit/model/SectionHeadersFooters.h"
#include "richedit/model/tests/DocumentModelTestSupport.h"

namespace {

using E = TdxRichEditHeaderFooterType;

// Three one-paragraph sections.
class TdxSectionHeadersFootersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Table().InsertText(0, u"a");
    Table().InsertParagraph(1);
    Table().InsertText(2, u"b");
    Table().InsertParagraph(3);
    Table().InsertText(4, u"c");
    Model.Sections()->First()->SetLastParagraphIndex(0);
    for (int32_t i = 1; i < 3; ++i) {
      std::unique_ptr<TdxCustomSection> section = Model.CreateSection();
      section->SetFirstParagraphIndex(i);
      section->SetLastParagraphIndex(i);
      Model.Sections()->Add(std::move(section));
    }
    Model.History()->Clear();
  }
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxSectionHeaders& Headers(int32_t ASection) { return *Model.GetSection(ASection)->Headers(); }
  // The odd-page header index of each section.
  std::string OddIndices() {
    std::string result;
    for (int32_t i = 0; i < 3; ++i)
      result += (i ? "," : "") + std::to_string(Headers(i).GetObjectIndex(E::Odd));
    return result;
  }
  void InTransaction(const std::function<void()>& ABody) {
    TdxHistoryTransaction::Run(Model.History(), ABody);
  }
  TdxDocumentModel Model;
};

TEST_F(TdxSectionHeadersFootersTest, UnlinkingTheMiddleSectionGivesItACopyThatTheNextFollows) {
  Headers(0).Add(E::Odd);
  static_cast<TdxSimplePieceTable*>(Headers(0).GetObject(E::Odd)->PieceTable())->InsertText(0, u"Title");
  Headers(1).LinkToPrevious(E::Odd);
  Headers(2).LinkToPrevious(E::Odd);
  EXPECT_EQ(OddIndices(), "0,0,0");
  EXPECT_TRUE(Headers(2).IsLinkedToPrevious(E::Odd));
  Model.History()->Clear();

  InTransaction([&] { Headers(1).UnlinkFromPrevious(E::Odd); });
  EXPECT_EQ(OddIndices(), "0,1,1");
  EXPECT_FALSE(Headers(1).IsLinkedToPrevious(E::Odd));
  EXPECT_TRUE(Headers(2).IsLinkedToPrevious(E::Odd));
  const auto* copy = static_cast<const TdxSimplePieceTable*>(Headers(1).GetObject(E::Odd)->PieceTable());
  EXPECT_EQ(PlainText(*copy), "Title\r");
  Model.Undo();  // one step restores all three
  EXPECT_EQ(OddIndices(), "0,0,0");
  Model.Redo();
  EXPECT_EQ(OddIndices(), "0,1,1");
}

TEST_F(TdxSectionHeadersFootersTest, AnUnlinkedCopyKeepsTheFormatting) {
  Headers(0).Add(E::Odd);
  auto& header = *static_cast<TdxPieceTable*>(Headers(0).GetObject(E::Odd)->PieceTable());
  header.InsertPlainText(0, u"Big\rsmall");
  header.Runs()->GetItem(0)->SetFontBold(true);
  header.Paragraphs()->GetItem(0)->ParagraphProperties()->SetLeftIndent(720);
  header.Paragraphs()->GetItem(1)->ParagraphProperties()->SetLeftIndent(360);
  Headers(1).LinkToPrevious(E::Odd);
  InTransaction([&] { Headers(1).UnlinkFromPrevious(E::Odd); });
  const auto& copy = *static_cast<const TdxPieceTable*>(Headers(1).GetObject(E::Odd)->PieceTable());
  EXPECT_EQ(PlainText(copy), "Big\rsmall\r");
  ExpectConsistent(copy);
  EXPECT_TRUE(copy.Runs()->GetItem(0)->FontBold());
  EXPECT_FALSE(copy.Runs()->GetItem(copy.Paragraphs()->GetItem(1)->FirstRunIndex())->FontBold());
  EXPECT_EQ(copy.Paragraphs()->GetItem(0)->ParagraphProperties()->LeftIndent(), 720);
  EXPECT_EQ(copy.Paragraphs()->GetItem(1)->ParagraphProperties()->LeftIndent(), 360);
}

TEST_F(TdxSectionHeadersFootersTest, LinkingStatesAndTheirEdges) {
  // With no parts at all every section counts as linked (-1 equals -1).
  EXPECT_TRUE(Headers(1).IsLinkedToPrevious(E::First));
  EXPECT_FALSE(Headers(0).CanLinkToPrevious(E::Odd));
  Headers(0).LinkToPrevious(E::Odd);  // the first section has nothing to link to
  Headers(1).LinkToPrevious(E::Odd);  // already linked
  EXPECT_EQ(Model.History()->Count(), 0);
  // Unlinking where neither side has a part gives a new part with one empty paragraph.
  Headers(2).UnlinkFromPrevious(E::Even);
  TdxSectionHeader* part = Headers(2).GetObject(E::Even);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(PlainText(*static_cast<TdxSimplePieceTable*>(part->PieceTable())), "\r");
  EXPECT_TRUE(part->IsHeader());
  EXPECT_FALSE(part->IsMain());
  // Removing keeps the part in the document's collection, so undo can name it again.
  Headers(2).Remove(E::Even);
  EXPECT_EQ(Headers(2).GetObject(E::Even), nullptr);
  EXPECT_EQ(Model.Headers()->Count(), 1);
  Model.Undo();
  EXPECT_EQ(Headers(2).GetObject(E::Even), part);
  // Footers are kept apart from headers.
  EXPECT_EQ(Model.GetSection(2)->Footers()->GetObject(E::Even), nullptr);
}

TEST_F(TdxSectionHeadersFootersTest, PagesShowThePartTheirSettingsChoose) {
  TdxSectionHeaders& headers = Headers(0);
  headers.Add(E::Odd);
  headers.Add(E::Even);
  TdxSectionHeader* odd = headers.GetObject(E::Odd);
  TdxSectionHeader* even = headers.GetObject(E::Even);
  EXPECT_EQ(headers.CalculateActualObject(true, false), odd);
  EXPECT_EQ(headers.CalculateActualObject(false, true), odd);  // even pages not different
  Model.SetDifferentOddAndEvenPages(true);
  EXPECT_EQ(headers.CalculateActualObject(false, true), even);
  Model.GetSection(0)->GeneralSettings()->SetDifferentFirstPage(true);
  EXPECT_EQ(headers.CalculateActualObject(true, false), nullptr);  // no fall-back to the odd part
  EXPECT_EQ(headers.CalculateActualObjectType(true, true), E::First);
}

// Random links, unlinks, additions and removals; after each step every index names a part; undo
// of everything and redo of everything pass through the same states.
TEST_F(TdxSectionHeadersFootersTest, RandomLinkingUndoesAndRedoesThroughTheSameStates) {
  auto snapshot = [&] {
    std::vector<int32_t> result;
    for (int32_t s = 0; s < 3; ++s)
      for (E type : {E::First, E::Odd, E::Even}) {
        result.push_back(Model.GetSection(s)->Headers()->GetObjectIndex(type));
        result.push_back(Model.GetSection(s)->Footers()->GetObjectIndex(type));
      }
    return result;
  };
  for (uint32_t seed : {1u, 7u, 42u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::vector<std::vector<int32_t>> states{snapshot()};
    for (int32_t step = 0; step < 60; ++step) {
      const int32_t section = static_cast<int32_t>(random() % 3);
      const E type = static_cast<E>(random() % 3);
      const uint32_t operation = random() % 6;
      const bool footer = random() % 2 == 0;
      const int32_t before = Model.History()->Count();
      InTransaction([&] {
        auto act = [&](auto& ASet) {
          switch (operation) {
            case 0:
              ASet.Add(type);
              break;
            case 1:
              ASet.Remove(type);
              break;
            case 2:
              ASet.LinkToPrevious(type);
              break;
            case 3:
              ASet.UnlinkFromPrevious(type);
              break;
            case 4:
              ASet.LinkToNext(type);
              break;
            default:
              ASet.UnlinkFromNext(type);
              break;
          }
        };
        if (footer)
          act(*Model.GetSection(section)->Footers());
        else
          act(*Model.GetSection(section)->Headers());
      });
      const std::vector<int32_t> state = snapshot();
      for (size_t i = 0; i < state.size(); ++i) {
        const int32_t count = i % 2 == 0 ? Model.Headers()->Count() : Model.Footers()->Count();
        ASSERT_TRUE(state[i] >= -1 && state[i] < count) << "step " << step;
      }
      if (Model.History()->Count() != before) states.push_back(state);
    }
    for (size_t i = states.size() - 1; i > 0; --i) {
      Model.Undo();
      ASSERT_EQ(snapshot(), states[i - 1]) << "undo to " << i - 1;
    }
    for (size_t i = 1; i < states.size(); ++i) {
      Model.Redo();
      ASSERT_EQ(snapshot(), states[i]) << "redo to " << i;
    }
    Model.History()->Clear();
  }
}

}  // namespace
