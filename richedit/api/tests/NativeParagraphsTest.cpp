/*
 * Tests the paragraph objects and the live paragraph collection of the document API against the
 * model beneath them. The fixture loads three short paragraphs; the tests edit them through the
 * API or directly through Main() and then read the result back. Many checks rest on
 * History().CurrentIndex(): a test notes it, acts and compares, so a write must show up as one
 * undo step and a refused or repeated write as none. Expected positions depend on the exact
 * fixture text, with a paragraph mark counting as one character.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeNumberingLists.h"
#include "richedit/api/NativeParagraphs.h"
#include "richedit/api/NativeStyles.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

class TdxNativeParagraphsTest : public apitest::TdxApiTest {
 protected:
  void SetUp() override {
    apitest::TdxApiTest::SetUp();
    // Each "\r\n" ends up as a single "\r" and the last paragraph has a mark as well, so the
    // paragraphs start at 0, 6 and 13. Changing this text shifts the literal positions used in the
    // tests.
    SetText(u"first\r\nsecond\r\nthird");
  }
  std::shared_ptr<TdxNativeNumberingList> AddList(TdxDocumentModel& AModel, TdxNativeDocument& ADocument) {
    // CreateNew(0) builds on the abstract list at index 0, so one has to exist first. It is added
    // once per model; a second call reuses it and yields another numbering list over the same
    // abstract list.
    if (AModel.AbstractNumberingLists()->Count() == 0)
      AModel.AddAbstractNumberingListUsingHistory(std::make_unique<TdxAbstractNumberingList>(&AModel));
    return ADocument.NumberingLists()->CreateNew(0);
  }
  TdxNativeParagraphPtr Item(int32_t AIndex) const { return Document->Paragraphs()->Items(AIndex); }
};

TEST_F(TdxNativeParagraphsTest, ADeletedParagraphRefusesUse) {
  // The wrappers must be taken before the deletion, because afterwards the collection hands out
  // only the two surviving paragraphs and the invalid one could not be reached.
  const std::vector<TdxNativeParagraphPtr> before{Item(0), Item(1), Item(2)};
  Main().DeleteContent(6, 7);  // "second\r"
  EXPECT_EQ(Document->Paragraphs()->Count(), 2);
  // The model decides which paragraph object goes; its wrapper, and only it, is invalid.
  std::vector<TdxNativeParagraphPtr> gone;
  for (const TdxNativeParagraphPtr& item : before)
    if (!item->IsValid()) gone.push_back(item);
  // ASSERT rather than EXPECT: gone.front() below is undefined on an empty vector.
  ASSERT_EQ(gone.size(), 1u);
  const TdxNativeParagraphPtr deleted = gone.front();
  // Covers a getter, a setter, the style and a reset, so the refusal is shown for reads as well as
  // writes. Index() and Range() are left out because they answer on a deleted paragraph, with -1
  // and null, instead of throwing.
  const std::vector<std::function<void()>> uses{[&] { deleted->Alignment(); },
                                                [&] { deleted->SetLeftIndent(1); }, [&] { deleted->Style(); },
                                                [&] { deleted->Reset(); }};
  for (const auto& use : uses)
    EXPECT_THROW_MESSAGE(use(), platform::InvalidOperationException, u"Error: using deleted paragraph");
  EXPECT_EQ(deleted->Index(), -1);
  EXPECT_EQ(deleted->Range(), nullptr);
  EXPECT_EQ(Item(1)->Range()->Start()->ToInt(), 6);  // "third" moved up
  EXPECT_EQ(Text(), "first\rthird\r");
}

TEST_F(TdxNativeParagraphsTest, InsertAtANumberedParagraphKeepsOrDropsTheNumbering) {
  const auto list = AddList(*Model, *Document);
  const auto paragraphs = Document->Paragraphs();
  // Only the middle paragraph is numbered, so the numbering of an inserted paragraph can come from
  // nowhere but the paragraph at the insert position.
  paragraphs->AddParagraphToList(*Item(1), list, 0);
  struct TCase {
    TdxRichEditInsertOptions Options;
    bool InList;
  };
  for (const TCase& c : std::vector<TCase>{{TdxRichEditInsertOptions::KeepSourceFormatting, false},
                                           {TdxRichEditInsertOptions::MatchDestinationFormatting, true}}) {
    SCOPED_TRACE(static_cast<int>(c.Options));
    const int32_t step = History().CurrentIndex();
    const TdxNativeParagraphPtr inserted = paragraphs->Insert(*Item(1)->Range()->Start(), c.Options);
    // The position is the very start of paragraph 1, yet the new paragraph gets index 2: it lands
    // after the paragraph that holds the position, not before it.
    EXPECT_EQ(inserted->Index(), 2);
    EXPECT_EQ(inserted->IsInList(), c.InList);
    EXPECT_EQ(paragraphs->Count(), 4);
    EXPECT_EQ(History().CurrentIndex(), step + 1);
    // Besides checking that one undo removes the insertion, this restores three paragraphs for the
    // next case, which again expects index 2 and a count of 4.
    History().Undo();
    EXPECT_EQ(paragraphs->Count(), 3);
    EXPECT_TRUE(Item(1)->IsInList());
  }
}

TEST_F(TdxNativeParagraphsTest, EachWriteIsOneUndoStepAndAnUnchangedWriteNone) {
  Document->SetUnit(TdxRichEditDocumentUnit::Point);
  const TdxNativeParagraphPtr paragraph = Item(0);
  struct TCase {
    const char* Name;
    std::function<void()> Write;
    std::function<bool()> Written;
  };
  // Each value has to differ from what the paragraph holds at the start. Otherwise the first write
  // would record nothing, and Written() would still be true after the undo.
  const std::vector<TCase> cases{
      {"alignment", [&] { paragraph->SetAlignment(TdxRichEditParagraphAlignment::Center); },
       [&] { return paragraph->Alignment() == TdxRichEditParagraphAlignment::Center; }},
      {"left indent", [&] { paragraph->SetLeftIndent(36); }, [&] { return paragraph->LeftIndent() == 36; }},
      {"spacing after", [&] { paragraph->SetSpacingAfter(6); },
       [&] { return paragraph->SpacingAfter() == 6; }},
      {"outline level", [&] { paragraph->SetOutlineLevel(2); },
       [&] { return paragraph->OutlineLevel() == 2; }},
      {"keep lines", [&] { paragraph->SetKeepLinesTogether(true); },
       [&] { return paragraph->KeepLinesTogether(); }},
      {"list", [&] { paragraph->SetListIndex(0); }, [&] { return paragraph->IsInList(); }},
  };
  // The "list" case sets list index 0, which is refused unless such a list exists. It is created
  // before start is read, so the unwinding at the end of the test stops short of it.
  AddList(*Model, *Document);
  const int32_t start = History().CurrentIndex();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int32_t step = History().CurrentIndex();
    c.Write();
    EXPECT_TRUE(c.Written());
    EXPECT_EQ(History().CurrentIndex(), step + 1);
    c.Write();  // the same value again records nothing
    EXPECT_EQ(History().CurrentIndex(), step + 1) << "second write";
    History().Undo();
    EXPECT_FALSE(c.Written());
    // Leaves the value in place, so later cases run on a paragraph that already carries the
    // earlier writes, and the final loop has a whole chain of steps to take back.
    History().Redo();
  }
  while (History().CurrentIndex() > start) History().Undo();
  EXPECT_EQ(paragraph->LeftIndent(), 0);
  EXPECT_FALSE(paragraph->IsInList());
}

TEST_F(TdxNativeParagraphsTest, StyleAndListWritesOutsideTheDocumentAreRefused) {
  const TdxNativeParagraphPtr paragraph = Item(0);
  TdxDocumentModel otherModel;
  const auto otherDocument =
      TdxNativeDocument::Create(otherModel, std::make_shared<TdxNativeDocumentServer>());
  // A genuine style, but one owned by the other document, so the refusal below can only be about
  // ownership.
  const auto foreignStyle = otherDocument->ParagraphStyles()->Items(0);
  const int32_t step = History().CurrentIndex();
  EXPECT_THROW_MESSAGE(paragraph->SetStyle(nullptr), EdxRichEditException,
                       u"'nil' is not a valid value for 'Style'");
  EXPECT_THROW(paragraph->SetStyle(foreignStyle), EdxRichEditException);
  // No list has been added to this document yet, so 0 is as much out of range as -1 and 3.
  for (int32_t bad : {-1, 0, 3}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW_MESSAGE(paragraph->SetListIndex(bad), platform::InvalidOperationException,
                         u"NumberingListIndex refers to a list that does not exist.");
  }
  // AddList works on the other model here, so this document's history and its lists stay untouched
  // and the step check below still holds.
  EXPECT_THROW_MESSAGE(
      Document->Paragraphs()->AddParagraphsToList(*Document->Range(), AddList(otherModel, *otherDocument), 0),
      platform::InvalidOperationException,
      u"Cannot use a numbering List. The numbering list must be added to Document.NumberingLists "
      u"collection");
  EXPECT_EQ(History().CurrentIndex(), step);
  EXPECT_FALSE(paragraph->IsInList());
  EXPECT_THROW_MESSAGE(paragraph->SetListLevel(1), platform::NotImplementedException, u"Not implemented");
  // A style of the document is taken in one step.
  const auto style = Document->ParagraphStyles()->CreateNew();
  style->SetName(u"Body");
  Document->ParagraphStyles()->Add(style);
  // Read after the style has been created, named and added, so that only SetStyle itself is
  // counted.
  const int32_t before = History().CurrentIndex();
  paragraph->SetStyle(Document->ParagraphStyles()->Items(u"Body"));
  EXPECT_EQ(platform::ToUtf8(paragraph->Style()->Name()), "Body");
  EXPECT_EQ(History().CurrentIndex(), before + 1);
}

TEST_F(TdxNativeParagraphsTest, AddParagraphsToListMovesEveryParagraphOfTheRange) {
  const auto first = AddList(*Model, *Document);
  const auto second = AddList(*Model, *Document);
  const auto paragraphs = Document->Paragraphs();
  paragraphs->AddParagraphToList(*Item(1), first, 0);
  // Paragraph 1 already belongs to the first list at level 0, while its neighbours are in none.
  // All three must end in the second list at level 2, so an existing membership is replaced and
  // not kept.
  paragraphs->AddParagraphsToList(*Document->Range(), second, 2);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Item(i)->ListIndex(), second->Index()) << i;
    EXPECT_EQ(Item(i)->ListLevel(), 2) << i;
  }
  // Start 0 and length 7 cover "first\r" and just the "s" of "second". Touching one character is
  // enough for a paragraph to lose its numbering.
  paragraphs->RemoveNumberingFromParagraphs(*Document->CreateRange(0, 7));  // the first two
  EXPECT_FALSE(Item(0)->IsInList());
  EXPECT_FALSE(Item(1)->IsInList());
  EXPECT_TRUE(Item(2)->IsInList());
}

TEST_F(TdxNativeParagraphsTest, GetFindsParagraphsByPositionAndRange) {
  const auto paragraphs = Document->Paragraphs();
  EXPECT_TRUE(paragraphs->Get(*Document->CreatePosition(15))->Equals(Item(2).get()));
  EXPECT_TRUE(paragraphs->Get(*Document->CreatePosition(7))->Equals(Item(1).get()));
  struct TCase {
    int32_t Start, End;
    // The end is exclusive: 0..13 stops right where "third" begins and gives paragraphs 0 and 1.
    // An empty range still finds the paragraph it stands in, so 13..13 gives 2. Reversed ends are
    // put in order, so 13..2 acts as 2..13.
    std::vector<int32_t> Indexes;
  };
  // "first\r" 0..5, "second\r" 6..12, "third\r" 13..18
  for (const TCase& c : std::vector<TCase>{{0, 13, {0, 1}}, {13, 13, {2}}, {2, 8, {0, 1}}, {13, 2, {0, 1}}}) {
    SCOPED_TRACE(testing::Message() << c.Start << ".." << c.End);
    const TdxNativeDocumentRange range(Document->CreatePosition(c.Start), Document->CreatePosition(c.End));
    const auto found = paragraphs->Get(range);
    std::vector<int32_t> indexes;
    for (int32_t i = 0; i < found->Count(); ++i) indexes.push_back(found->Items(i)->Index());
    EXPECT_EQ(indexes, c.Indexes);
  }
}

// Random edits, undone and redone: the live list always matches the model's paragraphs.
TEST_F(TdxNativeParagraphsTest, TheLiveListFollowsRandomEdits) {
  // Fixed seeds keep the edit sequence repeatable, and the trace names the seed of a failing run.
  for (uint32_t seed : {1u, 7u, 38u}) {
    SCOPED_TRACE(seed);
    SetText(u"one\r\ntwo\r\nthree");
    std::mt19937 random(seed);
    // Both bounds are inclusive, and ALow must not exceed AHigh, which the distribution requires.
    auto value = [&](int32_t ALow, int32_t AHigh) {
      return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
    };
    for (int32_t step = 0; step < 120; ++step) {
      // Read anew in each step, since the previous edit may have moved the end and the random
      // positions must stay within the document.
      const int32_t end = Main().DocumentEndLogPosition();
      switch (value(0, 5)) {
        case 0:
          Main().InsertText(value(0, end), u"ab");
          break;
        case 1:
          Main().InsertParagraph(value(0, end));
          break;
        case 2:
          // The guard keeps the range 0..end - 1 valid on a nearly empty document. The start may
          // be end - 1 with a length of 3, so deletions that run past the end are tried too.
          if (end > 1) Main().DeleteContent(value(0, end - 1), value(1, 3));
          break;
        case 3:
          if (History().CanUndo()) History().Undo();
          break;
        case 4:
          if (History().CanRedo()) History().Redo();
          break;
        default:
          Document->Paragraphs()->Insert(*Document->CreatePosition(value(0, end)));
      }
      const auto paragraphs = Document->Paragraphs();
      // The counts are compared first and with ASSERT, so the loop below can index both
      // collections by the same i.
      ASSERT_EQ(paragraphs->Count(), Main().Paragraphs()->Count()) << step;
      for (int32_t i = 0; i < paragraphs->Count(); ++i) {
        ASSERT_TRUE(paragraphs->Items(i)->IsValid()) << step << " " << i;
        // Compares object identity, not text: a wrapper left pointing at a neighbouring paragraph
        // fails even if both hold the same characters.
        ASSERT_EQ(paragraphs->Items(i)->InnerParagraph(), Main().Paragraphs()->GetItem(i))
            << step << " " << i;
      }
    }
  }
}

}  // namespace
