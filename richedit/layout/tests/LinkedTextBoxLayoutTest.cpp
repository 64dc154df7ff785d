// The story of a chain of linked text boxes flows from box to box: each box shows the rows that
// the boxes before it left, the last one clips the rest or grows to fit it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "richedit/layout/LayoutDump.h"
#include "richedit/layout/tests/RandomLayoutEdits.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

namespace {

using D = TdxLayoutDumpDetail;

struct TBoxSpec {
  TSize Size;
  TPoint Offset;
};

// A page 600 x 600 in twips that are layout units, without margins: characters 10 wide, rows 20
// high. The main text is one paragraph per box, each box anchored in its own paragraph.
class TdxLinkedTextBoxLayoutTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(600, 600);
  }

  // The chain's boxes in chain order; the first one holds AStory. Box i is anchored at the start
  // of the main text's paragraph AAnchors[i] (paragraph i without them); the main text is one
  // paragraph per box unless given.
  std::vector<TdxTextBoxFloatingObjectContent*> Chain(const String& AStory,
                                                      const std::vector<TBoxSpec>& ABoxes,
                                                      std::vector<int32_t> AAnchors = {}, String AMain = {}) {
    if (AAnchors.empty())
      for (size_t i = 0; i < ABoxes.size(); ++i) AAnchors.push_back(static_cast<int32_t>(i));
    if (AMain.empty())
      for (size_t i = 0; i < ABoxes.size(); ++i) AMain += i == 0 ? u"p" : u"\rp";
    Main().InsertPlainText(0, AMain);
    PlainParagraphs();
    std::vector<TdxTextBoxFloatingObjectContent*> result;
    // Anchored from the last paragraph up, so that earlier anchors keep their positions.
    for (size_t i = ABoxes.size(); i-- > 0;) {
      const int32_t at = Main().Paragraphs()->GetItem(AAnchors[i])->LogPosition();
      TdxTextBoxFloatingObjectContent* box =
          InsertSquareWrappedTextBox(Model, Main(), at, ABoxes[i].Size, i == 0 ? AStory : String(),
                                     ABoxes[i].Offset.X, ABoxes[i].Offset.Y);
      box->SetTextBoxChain(7, static_cast<int32_t>(i));
      result.insert(result.begin(), box);
    }
    return result;
  }

  static TdxFloatingObjectBox* BoxOf(TdxDocumentLayout& ALayout,
                                     const TdxTextBoxFloatingObjectContent* AContent) {
    for (int32_t p = 0; p < ALayout.Pages().Count(); ++p) {
      TdxPageFloatingObjectList& objects = ALayout.Pages()[p]->FloatingObjects();
      for (int32_t i = 0; i < objects.Count(); ++i) {
        TdxFloatingObjectAnchorRun* run = objects[i]->GetFloatingObjectRun();
        if (run != nullptr && run->Content() == AContent) return objects[i];
      }
    }
    return nullptr;
  }

  // The rows' texts of a box, "|" between them; "-" for a box with no rows.
  static std::string RowsOf(TdxFloatingObjectBox* ABox) {
    if (ABox == nullptr || ABox->DocumentLayout() == nullptr || ABox->DocumentLayout()->Pages().Empty())
      return "-";
    std::vector<std::string> rows =
        LayoutDumpLines(DumpPage(*ABox->DocumentLayout()->Pages().First(), 0, {D::RowText}), {"row"});
    std::string result;
    for (const std::string& row : rows) {
      const size_t quote = row.find('"');
      result += (result.empty() ? "" : "|") + row.substr(quote + 1, row.rfind('"') - quote - 1);
    }
    return result.empty() ? "-" : result;
  }
};

TEST_F(TdxLinkedTextBoxLayoutTest, EachBoxGoesOnFromTheFirstRowThatDidNotFitTheBoxBefore) {
  struct TCase {
    const char* Name;
    const char16_t* Story;
    std::vector<TBoxSpec> Boxes;
    std::vector<std::string> Rows;
  };
  const std::vector<TCase> cases = {
      {"equal boxes, the last one clips what is left",
       u"aa bb cc dd ee ff gg hh ii jj kk ll",
       {{{60, 40}, {0, 0}}, {{60, 40}, {200, 0}}, {{60, 40}, {400, 0}}},
       {"aa bb |cc dd ", "ee ff |gg hh ", "ii jj |kk ll"}},
      {"a narrower second box breaks its rows at its own width",
       u"aa bb cc dd ee ff gg hh",
       {{{60, 20}, {0, 0}}, {{30, 60}, {200, 0}}, {{90, 20}, {400, 0}}},
       {"aa bb ", "cc |dd |ee ", "ff gg hh"}},
      {"a story that ends in the first box leaves the others empty",
       u"aa bb",
       {{{60, 40}, {0, 0}}, {{60, 40}, {200, 0}}, {{60, 40}, {400, 0}}},
       {"aa bb", "-", "-"}},
      {"paragraphs go on across boxes",
       u"aa\rbb\rcc\rdd",
       {{{60, 40}, {0, 0}}, {{60, 20}, {200, 0}}, {{60, 40}, {400, 0}}},
       {"aa|bb", "cc", "dd"}},
      {"a box lower than a row still takes one, so the story moves on",
       u"aa bb cc dd",
       {{{60, 10}, {0, 0}}, {{60, 20}, {200, 0}}, {{60, 40}, {400, 0}}},
       {"aa bb ", "cc dd", "-"}},
  };
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Name);
    Model.ClearDocument();
    SetPage(600, 600);
    const std::vector<TdxTextBoxFloatingObjectContent*> chain = Chain(item.Story, item.Boxes);
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    std::vector<std::string> rows;
    for (TdxTextBoxFloatingObjectContent* box : chain) rows.push_back(RowsOf(BoxOf(run->Layout, box)));
    EXPECT_EQ(rows, item.Rows);
  }
}

TEST_F(TdxLinkedTextBoxLayoutTest, TheRowsOfAContinuationStandInItsOwnBoxAndOnlyTheLastBoxGrows) {
  const std::vector<TdxTextBoxFloatingObjectContent*> chain =
      Chain(u"aa bb cc dd ee ff gg hh", {{{60, 20}, {0, 0}}, {{60, 20}, {200, 300}}});
  for (TdxTextBoxFloatingObjectContent* box : chain) box->TextBoxProperties()->SetResizeShapeToFitText(true);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  TdxFloatingObjectBox* first = BoxOf(run->Layout, chain[0]);
  TdxFloatingObjectBox* second = BoxOf(run->Layout, chain[1]);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(RowsOf(first), "aa bb ");
  EXPECT_EQ(RowsOf(second), "cc dd |ee ff |gg hh");
  // The box before the last keeps its height: what it cannot hold is the next box's.
  EXPECT_EQ(first->Bounds().Height(), 20);
  EXPECT_EQ(second->Bounds().Height(), 60);
  const std::string dump = DumpPage(*second->DocumentLayout()->Pages().First(), 0, {D::RowBounds});
  EXPECT_EQ(LayoutDumpExcerpt(dump, {"row"}),
            "row (200,300,260,320) | row (200,320,260,340) | row (200,340,260,360)");
}

// Typing and deleting in the story of a three-box chain, and boxes of it made higher or lower:
// after every step the boxes show what a fresh layout of the same document shows.
TEST_F(TdxLinkedTextBoxLayoutTest, EditsOfTheStoryAndTheBoxesLeaveEveryBoxAsAFreshLayoutHasIt) {
  for (uint32_t seed : {3u, 11u, 29u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Model.ClearDocument();
    SetPage(600, 600);
    TdxRandomLayoutEdits words(Model, Main(), Measurer.get(), seed);
    // Eighty paragraphs of a row each over four pages, the boxes anchored on the first three; each
    // box stands beside the main text on the page of its anchor.
    const std::vector<int32_t> anchors = {2, 35, 65};
    const std::vector<TdxTextBoxFloatingObjectContent*> chain =
        Chain(words.Words(3, 6, 4), {{{80, 40}, {450, 0}}, {{50, 60}, {450, 100}}, {{100, 40}, {450, 200}}},
              anchors, words.Words(80, 6, 4));
    ASSERT_GE(FormatFresh()->Layout.Pages().Count(), 3);
    TdxPieceTable& story = *chain[0]->TextBox()->PieceTable();
    PlainParagraphs(story);
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    const auto describe = [&](TdxDocumentLayout& ALayout) {
      std::string result =
          DumpLayout(ALayout, {D::FloatingObjects, D::RowBounds, D::RowText, D::ColumnBounds});
      for (TdxTextBoxFloatingObjectContent* box : chain) result += "\n" + RowsOf(BoxOf(ALayout, box));
      return result;
    };
    // The main text the model reports changed by an edit of the story: what the view lays out
    // again. The boxes' rows depend on each other, so it must reach every box's anchor.
    int32_t from = -1;
    int32_t to = -1;
    const auto token =
        Model.BeforeEndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs& AArgs) {
          from = AArgs.DeferredChanges->ChangeStart().LogPosition();
          to = AArgs.DeferredChanges->ChangeEnd().LogPosition();
        });
    RunRandomSteps(60, [&](int32_t) {
      Model.BeginUpdate();
      const int32_t end = story.DocumentEndLogPosition();
      const int32_t at = words.Pick(0, end);
      const int32_t kind = words.Pick(0, 4);
      if (kind == 4) {
        // A box of the chain made higher or lower: the boxes after it start elsewhere.
        TdxFloatingObjectProperties& box =
            *static_cast<TdxFloatingObjectAnchorRun*>(chain[static_cast<size_t>(words.Pick(0, 2))]->Run())
                 ->FloatingObjectProperties();
        box.SetActualSize(TSize{box.ActualSize().cx, words.Pick(1, 4) * 20});
      } else if (kind == 0 && at < end) {
        story.DeleteContent(at, std::min(words.Pick(1, 6), end - at), false);
      } else if (kind == 1) {
        story.InsertParagraph(at);
      } else {
        story.InsertText(at, words.Pick(0, 1) == 0 ? u"xy " : u"wxyz");
      }
      PlainParagraphs(story);
      Model.EndUpdate();
      for (int32_t p = 0; p < story.Paragraphs()->Count(); ++p)
        story.Paragraphs()->GetItem(p)->BoxCollection().InvalidateBoxes();
      ASSERT_GE(from, 0);
      RelayoutAfterEdit(*run, Main(), from, to);
      ASSERT_NO_FATAL_FAILURE(ExpectSameLayout(describe(run->Layout), describe(FormatFresh()->Layout)));
    });
    Model.BeforeEndDocumentUpdate.Unsubscribe(token);
  }
}

}  // namespace
