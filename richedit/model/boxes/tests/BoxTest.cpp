/*
 * Exercises the layout boxes and the list that holds them: the comparables that locate a box,
 * reference counting, the answers of each box kind, and positions, colours, fonts and metrics
 * taken from the document. Tests on the document fixture use a model with two text runs and a
 * paragraph mark, through which the run index and offsets of a box are resolved. The others build
 * boxes without a document. The list tests share one global instance counter, which they set to
 * zero before they create a box.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/testing/TestSupport.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/BoxComparable.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/LayoutTestSupport.h"

namespace {

// Raised and lowered by TdxCountedBox alone, so a test can see whether a box was freed without
// touching a pointer that may be dangling.
int32_t LiveBoxes = 0;

// A text box that counts the instances alive, to see which list frees it.
class TdxCountedBox : public TdxTextBox {
 public:
  TdxCountedBox() { ++LiveBoxes; }
  ~TdxCountedBox() override { --LiveBoxes; }
};

// Boxes made by MakeBox name a run and a first and last offset in it, so (1, 0, 2) covers "def"
// here.
class TdxBoxDocumentTest : public TdxLayoutDocumentTest {
 protected:
  void SetUp() override {
    TdxLayoutDocumentTest::SetUp();
    InsertRuns({u"abc", u"def"});  // runs: "abc" (log 0-2), "def" (3-5), the paragraph mark (6)
  }
};

}  // namespace

TEST(TdxBoxComparable, PointComparablesGiveAnEdgeToTheNextBox) {
  std::unique_ptr<TdxTextBox> box(MakeBox<TdxTextBox>(0, 0, 0, TRect{10, 100, 20, 110}));
  struct Case {
    int32_t Coordinate;
    int32_t Expected;
  };
  // The sign tells where the box lies relative to the point: 1 behind it, 0 around it, -1 before
  // it. The box spans 10 to 20, and 20 already gives -1, so two adjoining boxes do not both claim
  // their common edge.
  for (const Case c : {Case{9, 1}, Case{10, 0}, Case{19, 0}, Case{20, -1}}) {
    SCOPED_TRACE(c.Coordinate);
    EXPECT_EQ(TdxBoxAndPointXComparable(TPoint{c.Coordinate, 0}).CompareTo(box.get()), c.Expected);
    // Adding 90 maps the horizontal span 10 to 20 onto the vertical span 100 to 110, so one table
    // serves both axes.
    EXPECT_EQ(TdxBoxAndPointYComparable(TPoint{0, c.Coordinate + 90}).CompareTo(box.get()), c.Expected);
  }
}

TEST(TdxBoxComparable, FormatterPositionsCompareByRunAndOffsetOnly) {
  std::unique_ptr<TdxTextBox> box(MakeBox<TdxTextBox>(1, 0, 2));
  struct Case {
    TdxFormatterPosition Key;
    int32_t Expected;
  };
  // The last offset belongs to the box: 1:2 is inside and 1:3 is past it. The third number of a
  // key varies without changing an answer.
  for (const Case c : {Case{{0, 5, 0}, 1}, Case{{1, 0, 7}, 0}, Case{{1, 2, 9}, 0}, Case{{1, 3, 0}, -1},
                       Case{{2, 0, 0}, -1}}) {
    SCOPED_TRACE(testing::Message() << c.Key.RunIndex << ":" << c.Key.Offset);
    EXPECT_EQ(TdxBoxAndFormatterPositionComparable(c.Key).CompareTo(box.get()), c.Expected);
  }
  // Equality ignores the third number too.
  EXPECT_EQ(TdxFormatterPosition(3, 4, 1), TdxFormatterPosition(3, 4, 2));
}

TEST_F(TdxBoxDocumentTest, LogPositionComparablesFindTheBoxThatHoldsThePosition) {
  std::unique_ptr<TdxTextBox> box(MakeBox<TdxTextBox>(1, 0, 2));  // "def", log 3 to 5
  struct Case {
    int32_t LogPosition;
    int32_t Contains;
    int32_t Distance;
  };
  // The first comparable answers with a sign and is 0 anywhere inside the box. The second returns
  // the box's start minus the position, so with a start of 3, position 1 gives 2 and position 5
  // gives -2. It is 0 at the start alone, not throughout the box.
  for (const Case c : {Case{1, 1, 2}, Case{2, 1, 1}, Case{3, 0, 0}, Case{5, 0, -2}, Case{6, -1, -3}}) {
    SCOPED_TRACE(c.LogPosition);
    EXPECT_EQ(TdxBoxAndLogPositionComparable(&Main(), c.LogPosition).CompareTo(box.get()), c.Contains);
    EXPECT_EQ(TdxBoxStartAndLogPositionComparable(&Main(), c.LogPosition).CompareTo(box.get()), c.Distance);
  }
}

TEST(TdxBoxListBase, ABoxLivesWhileAnyListHoldsIt) {
  LiveBoxes = 0;
  // A new box has a count of zero; each owning list that takes it adds one.
  auto* box = new TdxCountedBox();
  {
    TdxBoxList first;
    TdxBoxList second;
    first.Add(box);
    second.Add(box);
    EXPECT_EQ(box->ReferenceCount(), 2);
    first.Delete(0);
    EXPECT_EQ(LiveBoxes, 1);
    EXPECT_EQ(box->ReferenceCount(), 1);
    second.Add(nullptr);  // nil items take no reference work
    EXPECT_EQ(second.Count(), 2);
    // The box has moved to index 0 of this list, with the null item behind it. This was its last
    // holder, so the delete frees it.
    second.Delete(0);
    EXPECT_EQ(LiveBoxes, 0);
  }
  auto* extracted = new TdxCountedBox();
  {
    TdxBoxList list;
    list.Add(extracted);
    // Extract gives up the list's reference without freeing at zero, so the caller now has to
    // delete the box, as happens further down.
    EXPECT_EQ(list.Extract(0), extracted);
    EXPECT_EQ(extracted->ReferenceCount(), 0);
    EXPECT_EQ(LiveBoxes, 1);  // extracting never frees
    TdxBoxList notOwning(false);
    notOwning.Add(extracted);
    notOwning.Clear();
    EXPECT_EQ(LiveBoxes, 1);  // a list without ownership never frees
  }
  delete extracted;
  EXPECT_EQ(LiveBoxes, 0);
  // Index 0 is already out of range in an empty list, and the access throws instead of returning
  // null.
  TdxBoxList list;
  EXPECT_THROW_MESSAGE(list.GetItem(0), platform::OutOfRangeException, u"List index out of bounds (0)");
}

// Random adds, inserts, deletes, extracts and clears over three lists that share boxes: after
// every step each box's count equals the number of list slots holding it, and boxes are freed
// exactly when the last slot lets go.
TEST(TdxBoxListBase, RandomSharingKeepsCountsAndFreesEachBoxOnce) {
  // Fixed seeds make a failure repeatable, and the trace names the seed that caused it.
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    LiveBoxes = 0;
    std::mt19937 random(seed);
    std::vector<TdxCountedBox*> pool;  // boxes that some list held or holds
    std::vector<TdxCountedBox*> extracted;
    {
      TdxBoxList lists[3];
      // Counts slots, not lists, so a box that sits twice in one list counts twice, as its
      // reference count does.
      auto holders = [&](TdxBoxBase* ABox) {
        int32_t count = 0;
        for (const TdxBoxList& list : lists)
          for (TdxBoxBase* item : list) count += item == ABox ? 1 : 0;
        return count;
      };
      for (int step = 0; step < 400; ++step) {
        TdxBoxList& list = lists[random() % 3];
        switch (random() % 6) {
          case 0:
          case 1: {  // a new box or one already held elsewhere
            std::vector<TdxCountedBox*> alive;
            for (TdxCountedBox* box : pool)
              if (holders(box) > 0) alive.push_back(box);
            // Reusing a live box half the time is what produces sharing. A freed box cannot be
            // picked, because the candidates come from those with a holder.
            TdxCountedBox* box =
                alive.empty() || random() % 2 ? new TdxCountedBox() : alive[random() % alive.size()];
            if (std::find(pool.begin(), pool.end(), box) == pool.end()) pool.push_back(box);
            // The insert position may equal Count, which covers insertion behind the last item.
            if (list.Empty() || random() % 2)
              list.Add(box);
            else
              list.Insert(static_cast<int32_t>(random() % (list.Count() + 1)), box);
            break;
          }
          case 2:
          case 3:
            if (!list.Empty()) {
              TdxBoxBase* box = list.GetItem(static_cast<int32_t>(random() % list.Count()));
              // Has to be worked out before Remove, which frees the box if this was its last slot.
              // After that the pointer is merely compared, not followed.
              const bool lastHolder = holders(box) == 1;
              list.Remove(box);
              if (lastHolder) pool.erase(std::find(pool.begin(), pool.end(), box));
            }
            break;
          case 4:
            if (!list.Empty()) {
              TdxBoxBase* box = list.Extract(static_cast<int32_t>(random() % list.Count()));
              // With no slot left the box lives on uncounted, so it moves to the list of those the
              // test has to delete. If another slot still holds it, it stays in the pool.
              if (holders(box) == 0) {
                extracted.push_back(static_cast<TdxCountedBox*>(box));
                pool.erase(std::find(pool.begin(), pool.end(), box));
              }
            }
            break;
          case 5:
            // Clears in one of eight draws, so that the lists have time to fill up and share
            // boxes.
            if (random() % 8 == 0) {
              // The pointers are copied because the list forgets them in Clear.
              std::vector<TdxBoxBase*> held(list.begin(), list.end());
              list.Clear();
              for (TdxBoxBase* box : held) {
                auto it = std::find(pool.begin(), pool.end(), box);
                // A box that was in the list twice comes up twice here; the second time it is gone
                // from the pool and must not be erased again.
                if (it != pool.end() && holders(box) == 0) pool.erase(it);
              }
            }
            break;
        }
        // Reads the boxes themselves, so the pool must hold live ones alone. This is why each
        // branch above erases a box as soon as its last slot is gone.
        for (TdxCountedBox* box : pool) ASSERT_EQ(box->ReferenceCount(), holders(box)) << "step " << step;
        ASSERT_EQ(LiveBoxes, static_cast<int32_t>(pool.size() + extracted.size())) << "step " << step;
      }
    }
    // The three lists have been destroyed at the end of the block and have released what they
    // still held, which leaves the extracted boxes.
    EXPECT_EQ(LiveBoxes, static_cast<int32_t>(extracted.size()));
    for (TdxCountedBox* box : extracted) delete box;
    EXPECT_EQ(LiveBoxes, 0);
  }
}

TEST(TdxBox, EachKindAnswersItsOwnFlagsExportAndHitTestManager) {
  // The unique_ptr makes a case movable but not copyable, so the loop below takes its cases by
  // reference.
  struct Case {
    std::unique_ptr<TdxBox> Box;
    bool LineBreak, Visible, NotWhiteSpace, Space;
    const char* Export;
    const char* Manager;
  };
  // Line breaks and paragraph marks answer yes both to being a space box and to not being white
  // space, so neither flag can be derived from the other. A null export name means that the box
  // makes no exporter call.
  Case cases[] = {
      {std::make_unique<TdxTextBox>(), false, true, true, false, "Text", "Text"},
      {std::make_unique<TdxSpecialTextBox>(), false, true, true, false, "SpecialText", "Text"},
      {std::make_unique<TdxHyphenBox>(), false, true, true, false, "Hyphen", "Hyphen"},
      {std::make_unique<TdxInlinePictureBox>(), false, true, true, false, "Picture", "Picture"},
      {std::make_unique<TdxLineBreakBox>(), true, false, true, true, "LineBreak", "LineBreak"},
      {std::make_unique<TdxSeparatorBox>(), false, false, false, false, "Separator", "Separator"},
      {std::make_unique<TdxParagraphMarkBox>(), true, false, true, true, "ParagraphMark", "ParagraphMark"},
      {std::make_unique<TdxSingleSpaceBox>(), false, false, false, true, "Space", "Space"},
      {std::make_unique<TdxSpaceBoxa>(), false, false, false, true, "Space", "Space"},
      {std::make_unique<TdxCharacterBox>(), false, true, true, false, nullptr, "Character"},
  };
  // Declared before the calculator that receives its address, so it is also destroyed after it.
  TdxRichEditHitTestResult result(nullptr, nullptr);
  TdxTestHitTestCalculator calculator(TdxRichEditHitTestRequest(nullptr), &result);
  for (Case& c : cases) {
    SCOPED_TRACE(c.Manager);
    TdxBox& box = *c.Box;
    EXPECT_EQ(box.IsLineBreak(), c.LineBreak);
    EXPECT_EQ(box.IsVisible(), c.Visible);
    EXPECT_EQ(box.IsNotWhiteSpaceBox(), c.NotWhiteSpace);
    EXPECT_EQ(box.IsSpaceBox(), c.Space);
    EXPECT_FALSE(box.IsSectionMarkBox() || box.IsPageBreakBox() || box.IsColumnBreakBox() ||
                 box.IsTabSpaceBox());
    TdxRecordingExporter exporter;
    box.ExportTo(exporter);
    EXPECT_EQ(exporter.Calls,
              c.Export ? std::vector<std::string>{std::string(c.Export) + ":0"} : std::vector<std::string>{});
    std::unique_ptr<TdxBoxHitTestCustomManager> manager = box.CreateHitTestManager(calculator);
    EXPECT_EQ(ManagerName(manager), c.Manager);
    EXPECT_EQ(manager->Box(), &box);
    std::unique_ptr<TdxBox> made(box.CreateBox());
    // Applied to polymorphic objects, typeid compares their dynamic types, so a box kind that
    // inherited CreateBox from another kind would fail here.
    EXPECT_EQ(typeid(*made), typeid(box));
  }
  EXPECT_EQ(TdxCharacterBox().GetDetailsLevel(), TdxLayoutDetailsLevel::Character);
  EXPECT_EQ(TdxCharacterBox().HitTestAccuracy(), TdxHitTestAccuracyFlags::ExactCharacter);
  EXPECT_EQ(TdxTextBox().GetDetailsLevel(), TdxLayoutDetailsLevel::Box);
}

TEST_F(TdxBoxDocumentTest, DocumentPositionCountsTheRunsBeforeItInItsParagraph) {
  // The text is now "abc", mark, "def", mark, so run 2 starts at logical position 4 and offset 1
  // in it is 5.
  Main().InsertParagraph(3);  // paragraphs "abc¶" (runs 0, 1) and "def¶" (runs 2, 3)
  std::unique_ptr<TdxTextBox> box(MakeBox<TdxTextBox>(2, 1, 2));
  const TdxDocumentModelPosition first = box->GetFirstPosition(&Main());
  EXPECT_EQ(first.LogPosition(), 5);
  EXPECT_EQ(first.ParagraphIndex(), 1);
  EXPECT_EQ(first.RunIndex(), 2);
  EXPECT_EQ(first.RunStartLogPosition(), 4);
  EXPECT_EQ(first.PieceTable(), &Main());
  EXPECT_EQ(box->GetLastPosition(&Main()).LogPosition(), 6);
  EXPECT_EQ(box->GetText(&Main()), u"ef");
  // The box points at the "a" of the document but still answers "-", because a hyphen's text does
  // not come from its run.
  std::unique_ptr<TdxHyphenBox> hyphen(MakeBox<TdxHyphenBox>(0, 0, 0));
  EXPECT_EQ(hyphen->GetText(&Main()), u"-");

  // A position later in the same paragraph adds the lengths of the runs before its own.
  InsertRuns({u"xy"});  // "xy" + "abc": paragraph 0 now holds runs "xy", "abc"
  std::unique_ptr<TdxTextBox> later(MakeBox<TdxTextBox>(1, 2, 2));
  // The run before it, "xy", adds 2, and offset 2 in "abc" adds 2 more, which gives 4.
  EXPECT_EQ(later->GetFirstPosition(&Main()).LogPosition(), 4);
  // Both ends of the box move, from run 1 to run 3, and the offsets are not involved.
  later->OffsetRunIndices(2);
  EXPECT_EQ(later->StartPos().RunIndex, 3);
  EXPECT_EQ(later->EndPos().RunIndex, 3);
}

TEST_F(TdxBoxDocumentTest, ColoursFollowTheRunAndTheBackground) {
  std::unique_ptr<TdxTextBox> box(MakeBox<TdxTextBox>(0, 0, 2));
  const TdxTextColors& colors = TdxTextColors::Default();
  TdxTextRunBase& run = *Main().Runs()->GetItem(0);
  // Automatic text: light on a dark page, dark on a light one.
  EXPECT_EQ(box->GetActualForeColor(&Main(), colors, 0xFF101010), colors.LightTextColor);
  EXPECT_EQ(box->GetActualForeColor(&Main(), colors, 0xFFF0F0F0), colors.DarkTextColor);
  // A white run background leaves the page's background in force; another one decides.
  run.SetBackColor(0x00FFFFFF);
  EXPECT_EQ(box->GetActualForeColor(&Main(), colors, 0xFF101010), colors.LightTextColor);
  // The page is still dark, but the light background of the run lies directly behind the text and
  // takes precedence.
  run.SetBackColor(0xFFF0F0F0);
  EXPECT_EQ(box->GetActualForeColor(&Main(), colors, 0xFF101010), colors.DarkTextColor);
  // An explicit colour overrides the automatic choice. The underline and strikeout follow it too,
  // as this run has been given no colours of its own for them.
  run.SetForeColor(0xFF00FF00);
  EXPECT_EQ(box->GetActualForeColor(&Main(), colors, 0xFF101010), 0xFF00FF00u);
  EXPECT_EQ(box->GetActualUnderlineColor(&Main(), colors, 0), 0xFF00FF00u);
  EXPECT_EQ(box->GetActualStrikeoutColor(&Main(), colors, 0), 0xFF00FF00u);
}

TEST_F(TdxBoxDocumentTest, MarksUseTheDefaultFontWhereTheRunsFontCannotDrawThem) {
  Main().Runs()->GetItem(0)->SetFontName(u"PlainFont");
  std::unique_ptr<TdxTextBox> text(MakeBox<TdxTextBox>(0, 0, 2));
  std::unique_ptr<TdxParagraphMarkBox> mark(MakeBox<TdxParagraphMarkBox>(0, 0, 0));
  std::unique_ptr<TdxSpaceBoxa> spaces(MakeBox<TdxSpaceBoxa>(0, 0, 1));
  EXPECT_EQ(text->GetFontInfo(&Main()).Name(), u"PlainFont");
  const String defaultFont = Model.DefaultCharacterProperties()->FontName();
  EXPECT_EQ(mark->GetFontInfo(&Main()).Name(), defaultFont);
  // Spaces take their replacement font from the default item of the formatting cache, while the
  // paragraph mark is compared with the model's default character properties.
  EXPECT_EQ(spaces->GetFontInfo(&Main()).Name(),
            Model.Cache()->CharacterFormattingCache()->DefaultItem().FontName());
  // A font that draws the mark keeps it.
  Main().Runs()->GetItem(1)->SetFontName(u"FancyFont");
  std::unique_ptr<TdxParagraphMarkBox> other(MakeBox<TdxParagraphMarkBox>(1, 0, 0));
  EXPECT_EQ(other->GetFontInfo(&Main()).Name(), u"FancyFont");
  // The same formatting is the same font.
  std::unique_ptr<TdxTextBox> second(MakeBox<TdxTextBox>(1, 1, 2));
  // Compares addresses: equal formatting has to yield the same font object, not merely an equal
  // one.
  EXPECT_EQ(&second->GetFontInfo(&Main()), &other->GetFontInfo(&Main()));
}

// The run keeps its font's index once asked for it: a change of its formatting, an undo and a
// redo each give the font of the formatting it then has.
TEST_F(TdxBoxDocumentTest, ARunsKeptFontFollowsItsFormattingThroughUndoAndRedo) {
  std::unique_ptr<TdxTextBox> text(MakeBox<TdxTextBox>(0, 0, 2));
  // This first request is also what makes the run store its font index, so the checks below start
  // from a filled cache.
  ASSERT_FALSE(text->GetFontInfo(&Main()).Bold());
  auto* run = static_cast<TdxTextRunBase*>(Main().Runs()->GetItem(0));
  ASSERT_GE(run->FontCacheIndex(), 0) << "the index is kept";
  // Each change has an update of its own, so each is a separate undo step: the first Undo takes
  // back the name and the second the bold.
  Model.RunInUpdate([&] { run->SetFontBold(true); });
  EXPECT_TRUE(text->GetFontInfo(&Main()).Bold());
  Model.RunInUpdate([&] { run->SetFontName(u"FancyFont"); });
  EXPECT_EQ(text->GetFontInfo(&Main()).Name(), u"FancyFont");
  Model.History()->Undo();
  EXPECT_EQ(text->GetFontInfo(&Main()).Name(), Model.DefaultCharacterProperties()->FontName());
  Model.History()->Undo();
  EXPECT_FALSE(text->GetFontInfo(&Main()).Bold());
  // One Redo brings back the bold alone, the change that was undone last.
  Model.History()->Redo();
  EXPECT_TRUE(text->GetFontInfo(&Main()).Bold());
}

TEST_F(TdxBoxDocumentTest, VerticalMetricsComeFromTheFontAndPicturesFromTheirBounds) {
  std::unique_ptr<TdxTextBox> text(MakeBox<TdxTextBox>(0, 0, 2));
  // This reference is taken while the run is in normal script. The base metrics further down are
  // compared with it after the script has changed, so it must not be fetched again in between.
  const TdxFontInfo& font = text->GetFontInfo(&Main());
  EXPECT_EQ(text->CalcAscentAndFree(&Main()), font.Ascent() + font.Free());
  EXPECT_EQ(text->CalcDescent(&Main()), font.Descent());
  Main().Runs()->GetItem(0)->CharacterProperties()->SetScript(TdxCharacterFormattingScript::Superscript);
  // Raised text sits on the line of its normal-script font.
  EXPECT_EQ(text->CalcBaseAscentAndFree(&Main()), font.AscentAndFree());
  EXPECT_EQ(text->CalcBaseDescent(&Main()), font.Descent());
  // The plain ascent comes from the superscript font and is smaller, unlike the base ascent.
  EXPECT_LT(text->CalcAscentAndFree(&Main()), font.AscentAndFree());

  std::unique_ptr<TdxInlinePictureBox> picture(MakeBox<TdxInlinePictureBox>(0, 0, 0, TRect{0, 10, 50, 40}));
  // The bounds run from 10 to 40, so the height is 30. All of it is ascent, which is why the
  // descent is 0 and the picture stands on the base line.
  EXPECT_EQ(picture->CalcAscentAndFree(&Main()), 30);
  EXPECT_EQ(picture->CalcBaseAscentAndFree(&Main()), 30);
  EXPECT_EQ(picture->CalcDescent(&Main()), 0);
  // Run 0 holds text and no picture, so this and the next two checks show what the box answers
  // without one: an empty size, stretching and the content shadow.
  EXPECT_EQ(picture->GetImageActualSizeInLayoutUnits(&Main()), TSize());
  EXPECT_EQ(picture->GetSizing(&Main()), TdxImageSizeMode::StretchImage);
  EXPECT_EQ(picture->GetResizingShadowDisplayMode(&Main()), TdxResizingShadowDisplayMode::Content);
}

TEST_F(TdxBoxDocumentTest, ABoxWithoutAFontCacheOrAFontReportsTheFailure) {
  // The document has three runs, so index 9 fails in the run list.
  std::unique_ptr<TdxTextBox> beyond(MakeBox<TdxTextBox>(9, 0, 0));
  EXPECT_THROW_MESSAGE(beyond->GetFontInfo(&Main()), platform::OutOfRangeException,
                       u"List index out of bounds (9)");
  // The font cache is taken away after the check above, so that the two failures stay distinct: an
  // index out of bounds there, an internal error here.
  Model.SetFontCache(nullptr);
  std::unique_ptr<TdxTextBox> box(MakeBox<TdxTextBox>(0, 0, 0));
  EXPECT_THROW_MESSAGE(box->GetFontInfo(&Main()), EdxRichEditException, u"An internal error occurred");
}

TEST(TdxBox, CharacterAndSpaceBoxesMoveTheirTightBoundsWithThem) {
  std::unique_ptr<TdxCharacterBox> character(MakeBox<TdxCharacterBox>(2, 1, 3, TRect{0, 10, 5, 20}));
  // The tight bounds are a rectangle apart from the bounds, so MoveVertically has to shift both.
  // Moved by 5, the top of 12 becomes 17.
  character->SetTightBounds(TRect{1, 12, 4, 18});
  character->MoveVertically(5);
  EXPECT_EQ(character->Bounds(), (TRect{0, 15, 5, 25}));
  EXPECT_EQ(character->TightBounds(), (TRect{1, 17, 4, 23}));
  // The clone is a separate box that the caller has to free. Cloning null gives null.
  std::unique_ptr<TdxCharacterBox> clone(TdxCharacterBox::Clone(character.get()));
  EXPECT_EQ(clone->Bounds(), character->Bounds());
  EXPECT_EQ(clone->TightBounds(), character->TightBounds());
  EXPECT_EQ(clone->StartPos(), character->StartPos());
  EXPECT_EQ(clone->EndPos(), character->EndPos());
  EXPECT_EQ(TdxCharacterBox::Clone(nullptr), nullptr);

  std::unique_ptr<TdxSpaceBoxa> spaces(MakeBox<TdxSpaceBoxa>(0, 0, 2, TRect{0, 0, 15, 10}));
  spaces->SetTightBounds(TRect{0, 2, 15, 8});
  // A negative distance moves up: the tight bounds go from 2 and 8 to 0 and 6.
  spaces->MoveVertically(-2);
  EXPECT_EQ(spaces->TightBounds(), (TRect{0, 0, 15, 6}));
  EXPECT_EQ(spaces->Bounds(), (TRect{0, -2, 15, 8}));
  // A row is not created through CreateBox; the call throws.
  EXPECT_THROW(TdxSimpleRow().CreateBox(), EdxRichEditException);
}

TEST(TdxUnderlineBox, SegmentsKeepTheirAnchorsWhenMoved) {
  TdxErrorBox error;
  EXPECT_EQ(error.ErrorType(), TdxSpellingError::seMisspelling);
  EXPECT_EQ(error.StartAnchorIndex(), 0);
  EXPECT_EQ(error.BoxCount(), 0);
  EXPECT_EQ(error.EndAnchorIndex(), 0);
  // The second argument is a number of boxes, not an end index: 3 and 2 give an end of 5.
  TdxUnderlineBox underline(3, 2);
  EXPECT_EQ(underline.EndAnchorIndex(), 5);
  underline.SetUnderlineBounds(TRect{0, 10, 20, 11});
  underline.SetClipBounds(TRect{0, 0, 20, 12});
  underline.MoveVertically(4);
  EXPECT_EQ(underline.UnderlineBounds(), (TRect{0, 14, 20, 15}));
  EXPECT_EQ(underline.ClipBounds(), (TRect{0, 4, 20, 16}));
  // Moving changes the rectangles and leaves the anchor index alone, since the boxes of the row
  // keep their order.
  EXPECT_EQ(underline.StartAnchorIndex(), 3);
  TdxRecordingExporter exporter;
  // Exporting makes one exporter call, even for an error box that still has its default values.
  error.ExportTo(exporter);
  EXPECT_EQ(exporter.Calls, std::vector<std::string>{"Error"});
}
