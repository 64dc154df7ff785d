/*
 * Checks how sections share header and footer parts. A section holds, for each kind of page, an
 * index into the document's collection of parts, or -1 for none; two neighbours are linked when
 * their indices are equal, so linking and unlinking come down to changing indices, which undo and
 * redo can replay. The tests build small documents of one-letter sections, change links, and then
 * read back indices, texts, the section a part belongs to, and the page setup reached from a
 * header or text box. The last ones cover copying between documents, page geometry snapshots and
 * the layout range of an edit in a shared header.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"
#include "richedit/model/editing/RichEditDocumentHistory.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/SectionPropertyModifiers.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

using E = TdxRichEditHeaderFooterType;

// ACount one-paragraph sections holding a, b, c, ...
void BuildSections(TdxDocumentModel& AModel, int32_t ACount) {
  auto& table = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  for (int32_t i = 0; i < ACount; ++i) {
    // The text grows as a, mark, b, mark, and so on: letter i stands at position 2 * i and its
    // paragraph mark at 2 * i + 1. For i = 1 the break goes in at 1, behind the a, and the b at 2.
    if (i > 0) table.InsertParagraph(2 * i - 1);
    table.InsertText(2 * i, String(1, static_cast<Char>(u'a' + i)));
  }
  // The section the model starts with is narrowed to paragraph 0 and the loop adds one section for
  // each further paragraph, so section i covers exactly paragraph i.
  AModel.Sections()->First()->SetLastParagraphIndex(0);
  for (int32_t i = 1; i < ACount; ++i) {
    std::unique_ptr<TdxCustomSection> section = AModel.CreateSection();
    section->SetFirstParagraphIndex(i);
    section->SetLastParagraphIndex(i);
    AModel.Sections()->Add(std::move(section));
  }
  // Tests compare the history's count with zero and undo step by step, so the building steps must
  // not remain in it.
  AModel.History()->Clear();
}

// Three one-paragraph sections.
class TdxSectionHeadersFootersTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildSections(Model, 3); }
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxSectionHeaders& Headers(int32_t ASection) { return *Model.GetSection(ASection)->Headers(); }
  // The odd-page header index of each section.
  std::string OddIndices() {
    // Gives for example "0,1,1": section 0 shows part 0, while sections 1 and 2 share part 1. A
    // section without an odd-page header would read -1.
    std::string result;
    for (int32_t i = 0; i < 3; ++i)
      result += (i ? "," : "") + std::to_string(Headers(i).GetObjectIndex(E::Odd));
    return result;
  }
  // Groups what the body changes into one undo step, so a single Undo takes back an unlink
  // together with the changes it makes to the sections that follow.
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
  // The copy becomes part 1. Section 2 was following section 1, so it moves to the copy as well
  // instead of staying with part 0.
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
  // Two paragraphs with different settings, bold and 720 against plain and 360, so that formatting
  // swapped between them or spread over both would show in the copy.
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
  // Calls that change nothing must leave no record, or the user would meet undo steps without an
  // effect.
  EXPECT_EQ(Model.History()->Count(), 0);
  // Unlinking where neither side has a part gives a new part with one empty paragraph.
  Headers(2).UnlinkFromPrevious(E::Even);
  // The pointer is kept to show further down that undo brings back this very object, not an equal
  // new one.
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
  // The first argument stands for the first page of the section, the second for an even page.
  // Until the matching setting is on, both kinds of page show the odd part.
  EXPECT_EQ(headers.CalculateActualObject(true, false), odd);
  EXPECT_EQ(headers.CalculateActualObject(false, true), odd);  // even pages not different
  Model.SetDifferentOddAndEvenPages(true);
  EXPECT_EQ(headers.CalculateActualObject(false, true), even);
  Model.GetSection(0)->GeneralSettings()->SetDifferentFirstPage(true);
  EXPECT_EQ(headers.CalculateActualObject(true, false), nullptr);  // no fall-back to the odd part
  // A page that is both first and even counts as first.
  EXPECT_EQ(headers.CalculateActualObjectType(true, true), E::First);
}

// Random links, unlinks, additions and removals; after each step every index names a part; undo
// of everything and redo of everything pass through the same states.
TEST_F(TdxSectionHeadersFootersTest, RandomLinkingUndoesAndRedoesThroughTheSameStates) {
  // Yields 18 numbers, headers at even places and footers at odd ones. The range check below picks
  // the collection to compare with by that parity, so the order of the two push_back calls
  // matters.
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
      // The draws are made in a fixed order and before the operation, so a seed gives the same
      // sequence whatever the operations do.
      const int32_t section = static_cast<int32_t>(random() % 3);
      const E type = static_cast<E>(random() % 3);
      const uint32_t operation = random() % 6;
      const bool footer = random() % 2 == 0;
      const int32_t before = Model.History()->Count();
      InTransaction([&] {
        // Generic because headers and footers are sets of different types with the same
        // operations.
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
        // -1 means no part; anything else has to lie inside the collection, since an index past
        // its end would name nothing.
        ASSERT_TRUE(state[i] >= -1 && state[i] < count) << "step " << step;
      }
      // A step without effect adds no history entry. Recording its state anyway would leave more
      // states than undo steps, and the comparisons below would drift apart.
      if (Model.History()->Count() != before) states.push_back(state);
    }
    // states[0] is the start, so there is one undo step fewer than there are states. Undoing from
    // state i must give state i - 1.
    for (size_t i = states.size() - 1; i > 0; --i) {
      Model.Undo();
      ASSERT_EQ(snapshot(), states[i - 1]) << "undo to " << i - 1;
    }
    for (size_t i = 1; i < states.size(); ++i) {
      Model.Redo();
      ASSERT_EQ(snapshot(), states[i]) << "redo to " << i;
    }
    // The document keeps what this seed's steps made of it; the next seed takes its own first
    // snapshot from there and starts with an empty history.
    Model.History()->Clear();
  }
}

TEST_F(TdxSectionHeadersFootersTest, CaptionsNameTheKindAndOddOrEvenOnlyWhenPagesDiffer) {
  struct TCase {
    E Type;
    bool Different;
    const char16_t* Header;
    const char16_t* Footer;
  };
  const TCase cases[] = {
      {E::First, false, u"First Page Header", u"First Page Footer"},
      {E::First, true, u"First Page Header", u"First Page Footer"},
      {E::Odd, false, u"Header", u"Footer"},
      {E::Even, false, u"Header", u"Footer"},
      {E::Odd, true, u"Odd Page Header", u"Odd Page Footer"},
      {E::Even, true, u"Even Page Header", u"Even Page Footer"},
  };
  for (E type : {E::First, E::Odd, E::Even}) {
    Headers(0).Add(type);
    Model.GetSection(0)->Footers()->Add(type);
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type) * 2 + c.Different);
    // The parts stay the same from row to row while the setting changes, so the caption has to be
    // worked out when it is asked for: one odd part reads "Header" and later "Odd Page Header".
    Model.SetDifferentOddAndEvenPages(c.Different);
    EXPECT_EQ(Headers(0).GetObject(c.Type)->Caption(), c.Header);
    EXPECT_EQ(Model.GetSection(0)->Footers()->GetObject(c.Type)->Caption(), c.Footer);
  }
}

TEST_F(TdxSectionHeadersFootersTest, APartBelongsToTheFirstSectionShowingIt) {
  Headers(1).Add(E::Odd);
  TdxSectionHeader& part = *Headers(1).GetObject(E::Odd);
  Headers(2).LinkToPrevious(E::Odd);
  EXPECT_EQ(part.GetSectionIndex(), 1);
  EXPECT_EQ(part.GetSection(), Model.GetSection(1));
  // The index is a paragraph of the header's own text, not of the main text, where paragraph 0
  // would be in section 0. The answer comes from the section that shows the part.
  EXPECT_EQ(part.PieceTable()->LookupSectionIndexByParagraphIndex(0), 1);
  // Section 0 taking the part too makes it the owner; giving it back restores section 1.
  Headers(0).ChangeObjectIndex(E::Odd, 0);
  EXPECT_EQ(part.GetSectionIndex(), 0);
  Model.Undo();
  EXPECT_EQ(part.GetSectionIndex(), 1);
  // A part no section shows any more answers the first section.
  Headers(1).Remove(E::Odd);
  Headers(2).Remove(E::Odd);
  // Sections showing a part answer this event; once the last of them has let go, no subscriber may
  // be left behind.
  EXPECT_TRUE(part.RequestSectionIndex.Empty());
  EXPECT_EQ(part.GetSectionIndex(), 0);
}

TEST_F(TdxSectionHeadersFootersTest, ASectionAnswersForItsPartsOnlyWhileItIsInTheDocument) {
  Headers(1).Add(E::Odd);
  TdxSectionHeader& part = *Headers(1).GetObject(E::Odd);
  // A break in section 1 makes a new section 2 that starts linked to it.
  Model.InsertSection(Table().Paragraphs()->GetItem(1)->LogPosition() + 1);
  // The position is 2 + 1 = 3, between the b and its paragraph mark, so section 1 is cut in two
  // and the former section 2 becomes section 3.
  ASSERT_EQ(Model.Sections()->Count(), 4);
  EXPECT_EQ(Headers(2).GetObject(E::Odd), &part);
  Headers(1).Remove(E::Odd);
  EXPECT_EQ(part.GetSectionIndex(), 2);  // only the new section shows it now
  // The first undo gives section 1 its header back, the second removes the inserted section. The
  // removed section must stop answering for the part, and the redo below must connect it again.
  Model.Undo();
  Model.Undo();
  ASSERT_EQ(Model.Sections()->Count(), 3);
  EXPECT_EQ(part.GetSectionIndex(), 1);
  // The section put back by redo answers again.
  Model.Redo();
  Model.Redo();
  EXPECT_EQ(part.GetSectionIndex(), 2);
}

TEST_F(TdxSectionHeadersFootersTest, PageSetupMadeInAHeaderReachesItsSection) {
  Headers(1).Add(E::Odd);
  TdxCustomPieceTable& header = *Headers(1).GetObject(E::Odd)->PieceTable();
  TdxSectionPageOrientationLandscapeModifier landscape(true);
  // Position 0 and length 1 count in the header's text. Taken as main text positions they would
  // turn section 0.
  header.ApplySectionFormatting(0, 1, landscape);
  EXPECT_FALSE(Model.GetSection(0)->Page()->Landscape());
  EXPECT_TRUE(Model.GetSection(1)->Page()->Landscape());
  EXPECT_FALSE(Model.GetSection(2)->Page()->Landscape());
  Model.Undo();
  EXPECT_FALSE(Model.GetSection(1)->Page()->Landscape());
}

// A text box's anchor in the main text, or in a header, tells the box's section; a header linked
// to several sections belongs to the one it is being edited in.
TEST_F(TdxSectionHeadersFootersTest, EveryStoryFindsTheSectionItBelongsTo) {
  Headers(1).Add(E::Odd);
  Headers(2).LinkToPrevious(E::Odd);
  auto& header = *static_cast<TdxPieceTable*>(Headers(1).GetObject(E::Odd)->PieceTable());
  header.InsertText(0, u"head");
  // Boxes anchored at "c" (section 2) and in the header; a box of the history, anchored nowhere.
  const auto addBox = [&](TdxPieceTable& AStory, int32_t APosition) {
    // The content is built with its anchor run, so the run has to be inserted first. The text's
    // pointer is fetched before the content is moved into the run, which owns it from then on; the
    // pointer is good as long as the run keeps that content.
    TdxFloatingObjectAnchorRun* anchor = AStory.InsertFloatingObjectAnchor(APosition);
    auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(
        anchor, std::make_unique<TdxTextBoxContentType>(&Model));
    TdxPieceTable* text = content->TextBox()->PieceTable();
    text->InsertText(0, u"boxed text");
    anchor->SetContent(std::move(content));
    return text;
  };
  // Position 4 is where the c stands in "a, mark, b, mark, c, mark", so the anchor falls into
  // section 2. Asking for position 5 afterwards still hits that section.
  TdxPieceTable* mainBox = addBox(Table(), 4);
  TdxPieceTable* headerBox = addBox(header, 2);
  TdxTextBoxContentType loose(&Model);
  struct TCase {
    const char* Name;
    const TdxSimplePieceTable* Story;
    int32_t Position;
    TdxSection* Edited;  // the section the header is being edited in, if any
    int32_t Section;
  };
  const TCase cases[] = {
      {"the main text's first section", &Table(), 0, nullptr, 0},
      {"the main text's last section", &Table(), 5, nullptr, 2},
      {"a box anchored in the last section", mainBox, 0, nullptr, 2},
      {"the header, not edited", &header, 1, nullptr, 1},
      {"the header edited in the last section", &header, 1, Model.GetSection(2), 2},
      {"the header's box, edited in the last section", headerBox, 3, Model.GetSection(2), 2},
      {"the header's box, not edited", headerBox, 3, nullptr, 1},
      {"a box anchored nowhere", loose.PieceTable(), 0, nullptr, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The second argument names the section through which the header is edited. Without it a
    // header shared by sections 1 and 2 counts as belonging to 1, the first that shows it.
    Model.SetActivePieceTable(c.Edited ? &header : Model.MainPieceTable(), c.Edited);
    EXPECT_EQ(Model.FindSectionIndexInStory(*c.Story, c.Position), c.Section);
  }
  Model.SetActivePieceTable(Model.MainPieceTable());
  // Page setup made in a box goes to its anchor's section.
  TdxSectionPageOrientationLandscapeModifier landscape(true);
  mainBox->ApplySectionFormatting(0, 1, landscape);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Model.GetSection(i)->Page()->Landscape(), i == 2) << i;
  Model.Undo();
  EXPECT_FALSE(Model.GetSection(2)->Page()->Landscape());
  // The box has no anchor and so no section (-1 above); the call must pass without touching any
  // section.
  loose.PieceTable()->ApplySectionFormatting(0, 1, landscape);  // nothing to turn
  for (int32_t i = 0; i < 3; ++i) EXPECT_FALSE(Model.GetSection(i)->Page()->Landscape()) << i;
}

TEST_F(TdxSectionHeadersFootersTest, ContentCopiedBetweenDocumentsKeepsTheLinks) {
  Headers(0).Add(E::Odd);
  auto& text = *static_cast<TdxPieceTable*>(Headers(0).GetObject(E::Odd)->PieceTable());
  text.InsertPlainText(0, u"Running\rhead");
  text.Runs()->GetItem(0)->SetFontBold(true);
  Headers(1).LinkToPrevious(E::Odd);
  Headers(2).UnlinkFromPrevious(E::Odd);

  TdxDocumentModel target;
  BuildSections(target, 3);
  for (int32_t i = 0; i < 3; ++i) target.GetSection(i)->Headers()->CopyFrom(*Model.GetSection(i));
  TdxSectionHeaders& copied = *target.GetSection(0)->Headers();
  ASSERT_NE(copied.GetObject(E::Odd), nullptr);
  const auto& first = *static_cast<TdxPieceTable*>(copied.GetObject(E::Odd)->PieceTable());
  EXPECT_EQ(PlainText(first), "Running\rhead\r");
  ExpectConsistent(first);
  EXPECT_TRUE(first.Runs()->GetItem(0)->FontBold());
  // Section 1 showed section 0's part and still does; section 2 had its own.
  EXPECT_TRUE(target.GetSection(1)->Headers()->IsLinkedToPrevious(E::Odd));
  EXPECT_FALSE(target.GetSection(2)->Headers()->IsLinkedToPrevious(E::Odd));
  // One part is shared by sections 0 and 1, the other is section 2's own. A copy for each section
  // would have made three and lost the link.
  EXPECT_EQ(target.Headers()->Count(), 2);
  // Kinds the source has no part of stay as they were.
  EXPECT_EQ(copied.GetObject(E::Even), nullptr);
}

TEST_F(TdxSectionHeadersFootersTest, ASectionCopiedIntoAnotherDocumentBringsItsSetupAndParts) {
  TdxSection& source = *Model.GetSection(1);
  source.Page()->SetLandscape(true);
  source.Margins()->SetLeft(2000);
  Headers(1).Add(E::First);
  static_cast<TdxSimplePieceTable*>(Headers(1).GetObject(E::First)->PieceTable())->InsertText(0, u"Cover");
  Table().Paragraphs()->GetItem(1)->ParagraphProperties()->SetLeftIndent(360);

  TdxDocumentModel target;
  auto* targetMain = static_cast<TdxPieceTable*>(target.MainPieceTable());
  targetMain->InsertText(0, u"xy");
  target.History()->Clear();
  TdxDocumentModelCopyManager manager(static_cast<TdxPieceTable*>(Model.MainPieceTable()), targetMain,
                                      TdxParagraphNumerationCopyOptions::CopyAlways);
  // Position 1 lies between x and y, so the copied section lands inside the target's text.
  manager.TargetPosition() = TdxDocumentModelPosition::LogPositionToModelPosition(targetMain, 1);
  TdxSection* copy = source.Copy(manager);
  ASSERT_EQ(target.Sections()->Count(), 2);
  // The copy comes first and the target's own section moves behind it. That one keeps its page
  // setup, as the last check shows.
  EXPECT_EQ(copy, target.GetSection(0));
  EXPECT_TRUE(copy->Page()->Landscape());
  EXPECT_EQ(copy->Margins()->Left(), 2000);
  EXPECT_EQ(targetMain->Paragraphs()->GetItem(copy->LastParagraphIndex())->LeftIndent(), 360);
  ASSERT_NE(copy->InnerFirstPageHeader(), nullptr);
  EXPECT_EQ(PlainText(*static_cast<TdxSimplePieceTable*>(copy->InnerFirstPageHeader()->PieceTable())),
            "Cover\r");
  EXPECT_FALSE(target.GetSection(1)->Page()->Landscape());
}

TEST_F(TdxSectionHeadersFootersTest, HiddenSectionsColumnsAndPieceTables) {
  TdxSection& section = *Model.GetSection(1);
  EXPECT_FALSE(section.IsHidden());
  // The paragraph has a run for its letter and one for its mark; both are hidden before the
  // section is asked.
  Table().Runs()->GetItem(Table().Paragraphs()->GetItem(1)->FirstRunIndex())->SetHidden(true);
  Table().Runs()->GetItem(Table().Paragraphs()->GetItem(1)->LastRunIndex())->SetHidden(true);
  EXPECT_TRUE(section.IsHidden());
  // The section starts at paragraph 1, so a last paragraph of 0 leaves it with none. It is put
  // back right after, as the later checks need a proper range.
  section.SetLastParagraphIndex(0);  // an empty range
  EXPECT_TRUE(section.IsHidden());
  section.SetLastParagraphIndex(1);

  section.Columns()->SetColumnCount(3);
  section.Columns()->SetEqualWidthColumns(true);
  EXPECT_EQ(section.GetActualColumnsCount(), 3);
  TdxColumnInfoCollection two(true);
  two.Add(std::make_unique<TdxColumnInfo>(3000, 720));
  two.Add(std::make_unique<TdxColumnInfo>(3000, 0));
  section.Columns()->SetColumns(two);
  section.Columns()->SetEqualWidthColumns(false);
  // With unequal widths the list of columns decides, here 2, even though the column count set
  // above is still 3.
  EXPECT_EQ(section.GetActualColumnsCount(), 2);

  Headers(1).Add(E::Odd);
  Model.GetSection(1)->Footers()->Add(E::First);
  std::vector<TdxCustomPieceTable*> tables;
  section.AddPieceTables(tables, false);
  // Sections contribute just the parts they have, headers before footers; empty kinds add no null
  // entries.
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0], Headers(1).GetObject(E::Odd)->PieceTable());
  EXPECT_EQ(tables[1], Model.GetSection(1)->Footers()->GetObject(E::First)->PieceTable());
  // Clearing the document drops the parts with the sections that named them.
  Model.ClearDocument();
  EXPECT_EQ(Model.Headers()->Count(), 0);
  EXPECT_EQ(Model.Footers()->Count(), 0);
}

TEST_F(TdxSectionHeadersFootersTest, APageGeometrySnapshotWritesItselfBack) {
  TdxSection& section = *Model.GetSection(0);
  section.Margins()->SetLeft(1000);
  TdxColumnInfoCollection columns(true);
  columns.Add(std::make_unique<TdxColumnInfo>(4000, 500));
  columns.Add(std::make_unique<TdxColumnInfo>(4500, 0));
  section.Columns()->SetColumns(columns);
  section.Columns()->SetColumnCount(2);
  const TdxSectionProperties snapshot(&section);
  EXPECT_EQ(snapshot.LeftMargin, 1000);
  EXPECT_EQ(snapshot.ColumnInfoCollection().Count(), 2);
  EXPECT_EQ(snapshot.ColumnCount, 2);
  const int32_t width = snapshot.PageWidth;

  // Each value the snapshot holds is now changed in the section, so writing it back has something
  // to restore.
  section.Margins()->SetLeft(10);
  section.Page()->SetWidth(width + 100);
  section.Columns()->SetColumns(TdxColumnInfoCollection(true));
  section.Columns()->SetColumnCount(1);
  // A snapshot of the snapshot takes the section's columns as they are now.
  const TdxSectionProperties later(snapshot);
  // The plain values come from the snapshot (1000, not the section's present 10), while the
  // columns are read from the section. A snapshot therefore stays tied to its section, which has
  // to outlive it for such a copy.
  EXPECT_EQ(later.LeftMargin, 1000);
  EXPECT_EQ(later.ColumnCount, 1);
  EXPECT_EQ(later.ColumnInfoCollection().Count(), 0);

  Model.History()->Clear();
  // Run as one transaction, so the single Undo below takes back margin, page width and columns
  // together.
  TdxHistoryTransaction::Run(Model.History(), [&] { snapshot.CopyToSection(section); });
  EXPECT_EQ(section.Margins()->Left(), 1000);
  EXPECT_EQ(section.Page()->Width(), width);
  EXPECT_EQ(section.Columns()->ColumnCount(), 2);
  // The two columns come from the snapshot's own list, taken before the section's was emptied.
  ASSERT_EQ(section.Columns()->Info().Columns().Count(), 2);
  EXPECT_EQ(section.Columns()->Info().Columns().GetItem(0)->Width(), 4000);
  Model.Undo();
  EXPECT_EQ(section.Margins()->Left(), 10);
  EXPECT_EQ(section.Columns()->ColumnCount(), 1);
}

// Five sections; the second one's header is shared by the next three.
class TdxSharedHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildSections(Model, 5);
    Model.GetSection(1)->Headers()->Add(E::Odd);
    // Going upwards, each section links to a neighbour that already shows the part, so all of them
    // end up on the header of section 1.
    for (int32_t i = 2; i < 5; ++i) Model.GetSection(i)->Headers()->LinkToPrevious(E::Odd);
    // Section 4 gets a copy of its own and then returns to the shared header, so the test also
    // covers a section that left the part and came back.
    Model.GetSection(4)->Headers()->UnlinkFromPrevious(E::Odd);
    Model.GetSection(4)->Headers()->LinkToPrevious(E::Odd);
    Model.History()->Clear();
  }
  TdxDocumentModel Model;
};

TEST_F(TdxSharedHeaderTest, AnEditInASharedHeaderLaysOutEverySectionShowingIt) {
  TdxSectionHeader& part = *Model.GetSection(1)->Headers()->GetObject(E::Odd);
  ASSERT_EQ(Model.GetSection(4)->Headers()->GetObject(E::Odd), &part);
  EXPECT_EQ(part.GetSectionIndex(), 1);
  auto& main = *static_cast<TdxSimplePieceTable*>(Model.MainPieceTable());
  // The part answers with runs of the main text: from the first run of the first section showing
  // it to the last run of the last one, here sections 1 to 4.
  EXPECT_EQ(part.GetFirstLinkedRunIndex(0), main.Paragraphs()->GetItem(1)->FirstRunIndex());
  EXPECT_EQ(part.GetLastLinkedRunIndex(0), main.Paragraphs()->GetItem(4)->LastRunIndex());
  EXPECT_EQ(part.GetFirstLinkedRunIndex(-1), -1);

  // -1 is no valid run index, so the checks below also fail if the event never arrives.
  int32_t start = -1;
  int32_t end = -1;
  // Subscribed before the edit, since the event comes when the edit's update ends. The handler
  // writes to start and end by reference, so both must live as long as the model may raise it.
  Model.EndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs& AArgs) {
    start = AArgs.DeferredChanges->ChangeStart().RunIndex();
    end = AArgs.DeferredChanges->ChangeEnd().RunIndex();
  });
  static_cast<TdxSimplePieceTable*>(part.PieceTable())->InsertText(0, u"Shared");
  // The text went into the header, yet the reported range is one of the main text: it covers the
  // sections whose pages show the header and leaves section 0 out.
  EXPECT_EQ(start, main.Paragraphs()->GetItem(1)->FirstRunIndex());
  EXPECT_EQ(end, main.Paragraphs()->GetItem(4)->LastRunIndex() + 1);  // the end stands after its run
}

}  // namespace
