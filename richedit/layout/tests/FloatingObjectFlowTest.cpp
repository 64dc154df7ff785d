#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/LayoutDump.h"
#include "richedit/layout/tests/RandomLayoutEdits.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/view/PrintLayoutViewControllers.h"

namespace {

// Pages without margins in twips that are layout units; characters are 10 wide and rows 20 high.
class TdxFloatingObjectFlowTest : public TdxTwipLayoutFixture {
 protected:
  void SetText(const String& AText) {
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    if (!AText.empty()) Main().InsertPlainText(0, AText);
    PlainParagraphs();
  }
  // After an edit of [AFrom, AChangeEnd]: resets the layout from the edit as the editing control
  // does and formats it to the end again.
  void LayOutAgain(TdxFormattingRun& ARun, int32_t AFrom, int32_t AChangeEnd) {
    PlainParagraphs();
    RelayoutAfterEdit(ARun, Main(), AFrom, AChangeEnd);
  }
  // (top, left of the first box) of every row of a page.
  std::vector<std::pair<int32_t, int32_t>> RowStarts(TdxDocumentLayout& ALayout, int32_t APage = 0) {
    std::vector<std::pair<int32_t, int32_t>> result;
    const TdxRowCollection& rows = ALayout.Pages()[APage]->GetLastColumn()->Rows();
    for (int32_t r = 0; r < rows.Count(); ++r)
      if (!rows[r]->Boxes().Empty())
        result.emplace_back(rows[r]->Bounds().Top, rows[r]->Boxes().First()->Bounds().Left);
    return result;
  }
};

}  // namespace

// A frame that a restart placed over the text before it stays where it is when a later paragraph
// is laid out again, and that paragraph flows around it as a fresh layout's does; a picture on
// the same page takes nothing away from the page's frames.
TEST_F(TdxFloatingObjectFlowTest,
       AFramePlacedByARestartStaysAndKeepsTheTextAwayWhenALaterParagraphIsLaidOutAgain) {
  for (bool picture : {false, true}) {
    SCOPED_TRACE(picture ? "with a picture" : "alone");
    SetPage(400, 100000);
    SetText(
        u"aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa\rframe\rcccc cccc cccc cccc cccc cccc cccc "
        u"cccc");
    // The frame stands at the page's top left, 100 x 200: the first paragraph is laid out again
    // beside it, and the last one flows beside it too.
    FrameParagraphs(Main(), 1, 1, 100, 200, 0, 0);
    if (picture)
      InsertSquareWrappedPicture(Main(), Paragraph(2)->LogPosition(), TSize{50, 20}, 350, 500,
                                 TdxRichEditShapeRelativeVerticalPosition::Page,
                                 TdxRichEditShapeRelativeHorizontalPosition::Page);
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    ASSERT_EQ(run->Layout.Pages()[0]->ParagraphFrames().Count(), 1);
    for (const auto& [top, left] : RowStarts(run->Layout))
      EXPECT_EQ(left, 100) << top << DumpLayout(run->Layout);
    const int32_t at = Paragraph(2)->LogPosition() + 2;
    Main().InsertText(at, u"xy");
    LayOutAgain(*run, at, at + 2);
    ASSERT_EQ(run->Layout.Pages()[0]->ParagraphFrames().Count(), 1);
    for (const auto& [top, left] : RowStarts(run->Layout)) EXPECT_EQ(left, 100) << top;
    EXPECT_EQ(DumpLayout(run->Layout), DumpLayout(FormatFresh()->Layout));
  }
}

// Pages that each begin a group of a paragraph with a picture, a framed paragraph, a table and
// a paragraph after it: a character typed into a cell on one page, or a paragraph started on it,
// formats that page only, and the old layout of the pages after it comes back shifted to the runs
// and paragraphs the edit moved.
TEST_F(TdxFloatingObjectFlowTest, ARelayoutStopsAtTheOldLayoutOfPagesWithTablesObjectsAndFrames) {
  SetPage(400, 300);
  constexpr int32_t groups = 12;
  constexpr int32_t size = 5;  // paragraphs a group
  String text;
  for (int32_t g = 0; g < groups; ++g) {
    if (g > 0) text += u'\r';
    text += u"aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa\rframed\rleft\rright\rtail tail";
  }
  SetText(text);
  // Group g: paragraphs 5g (starting a page), 5g + 1 (framed), 5g + 2 and 5g + 3 (a table), 5g + 4.
  for (int32_t g = groups - 1; g >= 0; --g) {
    const int32_t first = size * g;
    MakeCellsPlain(Main().ConvertParagraphsToTable(first + 2, 1, 2), 200);
    FrameParagraphs(Main(), first + 1, first + 1, 100, 60, 300, 0);
    Paragraph(first + 1)->FrameProperties()->SetVerticalPositionType(
        TdxParagraphFrameVerticalPositionType::Paragraph);
    InsertSquareWrappedPicture(Main(), Paragraph(first)->LogPosition() + 1, TSize{80, 40}, 0, 0,
                               TdxRichEditShapeRelativeVerticalPosition::Paragraph);
  }
  PlainParagraphs();
  for (int32_t g = 1; g < groups; ++g) Paragraph(size * g)->ParagraphProperties()->SetPageBreakBefore(true);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  ASSERT_EQ(run->Layout.Pages().Count(), groups);
  for (int32_t p = 0; p < groups; ++p) {
    const TdxPage& page = *run->Layout.Pages()[p];
    ASSERT_EQ(page.FloatingObjects().Count(), 1) << p;
    ASSERT_EQ(page.ParagraphFrames().Count(), 1) << p;
    ASSERT_TRUE(page.GetLastColumn()->InnerTables() && page.GetLastColumn()->InnerTables()->Count() == 1)
        << p;
  }
  int32_t completed = 0;
  run->Controller.PageFormattingComplete.Subscribe([&](const TdxPageFormattingCompleteEventArgs& AArgs) {
    if (!AArgs.DocumentFormattingComplete()) ++completed;
  });
  struct TCase {
    const char* Name;
    int32_t Paragraph;  // of group 5
    bool NewParagraph;
  };
  for (const TCase& c :
       {TCase{"a character in a cell", 3, false}, TCase{"a paragraph after the table", 4, true}}) {
    SCOPED_TRACE(c.Name);
    completed = 0;
    const int32_t at = Paragraph(size * 5 + c.Paragraph)->LogPosition() + 2;
    if (c.NewParagraph)
      Main().InsertParagraph(at);
    else
      Main().InsertText(at, u"x");
    const TdxDocumentModelPosition from = TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), at);
    const TdxDocumentModelPosition end =
        TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), at + 1);
    PlainParagraphs();
    for (int32_t p = from.ParagraphIndex(); p <= end.ParagraphIndex(); ++p)
      Paragraph(p)->BoxCollection().InvalidateBoxes();
    TdxDocumentModelPosition reset = from;
    run->Controller.ResetFrom(reset, false, end);
    EXPECT_GT(run->Controller.DroppedPageCount(), 0);
    run->Formatter.RestartFromParagraph(reset.ParagraphIndex());
    run->Formatter.FormatToEnd();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(run->Layout.Pages().Count(), groups);
    EXPECT_EQ(DumpLayout(run->Layout), DumpLayout(FormatFresh()->Layout));
  }
}

// Random edits of pages with pictures placed over the text before their anchors, text boxes and
// framed paragraphs: each edit, reset from and laid out again, gives what a fresh layout gives,
// wherever the restarts that placed the objects happened on the way.
TEST_F(TdxFloatingObjectFlowTest, RandomEditsWithObjectsTextBoxesAndFramesLayOutAsAFreshLayout) {
  int32_t restarted = 0, boxes = 0, frames = 0, restores = 0;
  // Among them the seeds whose edits once laid objects out by the history of their restarts, one
  // (6) whose frame kept the place a restart had moved its paragraph from, one (12) whose restart
  // from a row of the first paragraph numbered the next row as the row it kept, one (52) whose
  // restart at the top of a page numbered on from the page before, one (88) whose reset read the
  // last box of the page holding a deletion, past the runs that were left, and two whose edit on a
  // page that had ended early to let objects go kept the rows before the edit around an object
  // no longer there: a frame (30) that moved a picture's paragraph up placed the picture at its
  // old top, and a deletion (193) left a row as long as a fresh layout breaks it short.
  const std::vector<uint32_t> seeds{0u, 3u, 4u, 5u, 6u, 11u, 12u, 30u, 49u, 52u, 88u, 112u, 140u, 177u, 193u};
  ForEachRandomSeed(seeds, [&](uint32_t ASeed) {
    SetPage(300, 200);  // thirty characters a row, ten rows a page
    TdxRandomLayoutEdits edits(Model, Main(), Measurer.get(), ASeed);
    SetText(edits.Words(20, 7, 7));
    const auto object = [&](int32_t AAt) {
      const int32_t kind = edits.Pick(0, 4);
      if (kind == 4) {
        InsertSquareWrappedTextBox(Model, Main(), AAt, TSize{100, edits.Pick(20, 50)}, u"box text",
                                   edits.Pick(0, 1) * 200, edits.Pick(0, 150));
        return;
      }
      // Over the rows before the anchor (a negative offset from the paragraph, or from the page's
      // top), or below it.
      const bool page = kind == 0;
      InsertSquareWrappedPicture(Main(), AAt, TSize{edits.Pick(60, 120), edits.Pick(20, 60)},
                                 edits.Pick(0, 1) * 180, page ? edits.Pick(0, 150) : edits.Pick(-60, 30),
                                 page ? TdxRichEditShapeRelativeVerticalPosition::Page
                                      : TdxRichEditShapeRelativeVerticalPosition::Paragraph);
    };
    for (int32_t p = Main().Paragraphs()->Count() - 1; p >= 0; p -= 3)
      object(Paragraph(p)->LogPosition() + 2);
    PlainParagraphs();
    std::unique_ptr<TdxFormattingRun> run = edits.FormatFresh();
    const TdxRandomLayoutEdits::TEdit insertObject = [&](int32_t AAt, int32_t) -> std::optional<int32_t> {
      object(AAt);
      return AAt + 1;
    };
    // A paragraph framed at the right edge, where it stands; its neighbours not framed, so that no
    // frame grows by a paragraph the edit did not touch.
    const TdxRandomLayoutEdits::TEdit frame = [&](int32_t AAt, int32_t) -> std::optional<int32_t> {
      const int32_t index =
          TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), AAt).ParagraphIndex();
      const int32_t last = Main().Paragraphs()->Count() - 1;
      for (int32_t p : {index - 1, index, index + 1})
        if (p >= 0 && p <= last && Paragraph(p)->FrameProperties()) return std::nullopt;
      if (index == last) return std::nullopt;
      FrameParagraphs(Main(), index, index, 100, edits.Pick(0, 1) * 60, 200, 0);
      Paragraph(index)->FrameProperties()->SetVerticalPositionType(
          TdxParagraphFrameVerticalPositionType::Paragraph);
      return AAt;
    };
    edits.AfterEdit = [&] { PlainParagraphs(); };
    edits.Check = [&](TdxFormattingRun& ARun, const std::string&) {
      for (int32_t i = 0; i < ARun.Layout.Pages().Count(); ++i) {
        const TdxPage& page = *ARun.Layout.Pages()[i];
        for (TdxFloatingObjectBox* box : page.FloatingObjects()) {
          restarted += box->WasRestart();
          boxes += box->DocumentLayout() != nullptr;
        }
        frames += page.ParagraphFrames().Count();
      }
    };
    edits.Run(*run, 30,
              {edits.InsertText(u"xyz"), insertObject, edits.InsertParagraph(), edits.DeleteUpTo(5),
               edits.DeleteUpTo(5), frame},
              [](TdxDocumentLayout& ALayout) { return DumpLayout(ALayout); });
    restores += edits.Restores();
  });
  if (!RandomRunSeedsAreFixed()) return;  // other seeds need not reach the figures of the fixed ones
  EXPECT_GT(restarted, 0);
  EXPECT_GT(boxes, 0);
  EXPECT_GT(frames, 0);
  EXPECT_GT(restores, 0);
}

// Every picture of a document whose tables run over pages ends on a page: the one of its anchor.
TEST_F(TdxFloatingObjectFlowTest, PicturesBeforeTablesThatRunOverPagesAllReachTheirPages) {
  SetPage(1000, 200);
  constexpr int32_t groups = 10;
  String text;
  for (int32_t g = 0; g < groups; ++g) {
    if (g > 0) text += u'\r';
    for (int32_t p = 0; p < 4; ++p) {
      if (p > 0) text += u'\r';
      for (int32_t w = 0; w < (p == 1 || p == 2 ? 60 : 40); ++w)
        text += String(4, static_cast<Char>(u'a' + p)) + u" ";
    }
  }
  SetText(text + u"\rend");
  for (int32_t g = groups - 1; g >= 0; --g) {
    MakeCellsPlain(Main().ConvertParagraphsToTable(4 * g + 1, 1, 2), 500);
    InsertSquareWrappedPicture(Main(), Paragraph(4 * g)->LogPosition(), TSize{200, 60}, 0, 0,
                               TdxRichEditShapeRelativeVerticalPosition::Paragraph);
  }
  PlainParagraphs();
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  int32_t objects = 0;
  for (int32_t p = 0; p < run->Layout.Pages().Count(); ++p) {
    const TdxPage& page = *run->Layout.Pages()[p];
    for (TdxFloatingObjectBox* box : page.FloatingObjects()) {
      ++objects;
      // The anchor, at its paragraph's start before the first text, in a paragraph of the page.
      const int32_t anchor =
          TdxDocumentModelPosition::FromRunStart(&Main(), box->StartPos().RunIndex).ParagraphIndex();
      EXPECT_LE(page.GetFirstPosition(&Main()).ParagraphIndex(), anchor) << p;
      EXPECT_GE(page.GetLastPosition(&Main()).ParagraphIndex(), anchor) << p;
    }
  }
  EXPECT_EQ(objects, groups);
}

namespace {

// The anchor runs of the objects the layout placed, page by page: each box names its run by the
// index the layout read it at, which must still be the anchor's.
std::vector<TdxFloatingObjectBox*> PlacedObjects(TdxDocumentLayout& ALayout) {
  std::vector<TdxFloatingObjectBox*> result;
  for (int32_t p = 0; p < ALayout.Pages().Count(); ++p) {
    TdxPage& page = *ALayout.Pages()[p];
    for (TdxPageFloatingObjectList* list :
         {&page.FloatingObjects(), &page.ForegroundFloatingObjects(), &page.BackgroundFloatingObjects()})
      for (TdxFloatingObjectBox* box : *list) result.push_back(box);
  }
  return result;
}

::testing::AssertionResult EveryPlacedObjectNamesItsAnchor(TdxDocumentLayout& ALayout) {
  for (TdxFloatingObjectBox* box : PlacedObjects(ALayout))
    if (box->GetFloatingObjectRun() == nullptr)
      return ::testing::AssertionFailure() << "a box names run " << box->StartPos().RunIndex << ", no anchor";
  return ::testing::AssertionSuccess();
}

// A text box placed from the paragraph it is anchored in, at the paragraph's start, in front of
// the text (as a box drawn over a letter is) or with the text wrapping round it.
void InsertTextBoxAtParagraph(TdxDocumentModel& AModel, TdxPieceTable& ATable, int32_t AParagraph,
                              int32_t AOffsetY, bool AWraps) {
  const int32_t at = ATable.Paragraphs()->GetItem(AParagraph)->LogPosition();
  InsertSquareWrappedTextBox(AModel, ATable, at, TSize{100, 40}, u"box text", 150, AOffsetY);
  const int32_t run = TdxDocumentModelPosition::LogPositionToModelPosition(&ATable, at).RunIndex();
  TdxFloatingObjectProperties& properties =
      *static_cast<TdxFloatingObjectAnchorRun*>(ATable.Runs()->GetItem(run))->FloatingObjectProperties();
  properties.SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::Paragraph);
  if (!AWraps) properties.SetTextWrapType(TdxFloatingObjectTextWrapType::None);
}

}  // namespace

// A table deleted above a text box anchored after it: the paragraph of the box, which kept its
// measured boxes, moves up with its box, and the box goes on naming its anchor, whose run moved
// by every run of the table; undo brings the table back and the box down again, redo deletes it
// again. Each layout is a fresh one's.
TEST_F(TdxFloatingObjectFlowTest, ATextBoxAfterADeletedTableMovesUpWithItsParagraph) {
  for (const bool wraps : {false, true}) {
    SCOPED_TRACE(wraps ? "wrapped" : "in front of the text");
    SetPage(300, 2000);
    String text = u"before";
    for (int32_t c = 0; c < 10; ++c) text += u"\rcell " + platform::FromUtf8(std::to_string(c));
    SetText(text + u"\rafter the table\rbetween\ranother box\rlast");
    TdxTable* table = Main().ConvertParagraphsToTable(1, 5, 2);
    MakeCellsPlain(table, 100);
    InsertTextBoxAtParagraph(Model, Main(), 13, 0, wraps);
    InsertTextBoxAtParagraph(Model, Main(), 11, 0, wraps);
    PlainParagraphs();
    Model.History()->Clear();
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    ASSERT_TRUE(EveryPlacedObjectNamesItsAnchor(run->Layout));
    // The top of the later box.
    const auto boxTop = [&] {
      int32_t top = -1;
      for (const TdxFloatingObjectBox* box : PlacedObjects(run->Layout))
        top = std::max(top, box->Bounds().Top);
      return top;
    };
    const int32_t topWithTable = boxTop();
    ASSERT_GT(topWithTable, 0);
    const int32_t start = Paragraph(1)->LogPosition();
    const int32_t tableEnd = Paragraph(10)->EndLogPosition();

    Main().DeleteTableWithContent(table);
    ASSERT_EQ(Main().Tables()->Count(), 0);
    ASSERT_NO_THROW(LayOutAgain(*run, start, start));
    EXPECT_TRUE(EveryPlacedObjectNamesItsAnchor(run->Layout));
    EXPECT_LT(boxTop(), topWithTable);
    EXPECT_EQ(DumpLayout(run->Layout), DumpLayout(FormatFresh()->Layout));

    Model.History()->Undo();
    ASSERT_EQ(Main().Tables()->Count(), 1);
    ASSERT_NO_THROW(LayOutAgain(*run, start, tableEnd));
    EXPECT_TRUE(EveryPlacedObjectNamesItsAnchor(run->Layout));
    EXPECT_EQ(boxTop(), topWithTable);
    EXPECT_EQ(DumpLayout(run->Layout), DumpLayout(FormatFresh()->Layout));

    Model.History()->Redo();
    ASSERT_NO_THROW(LayOutAgain(*run, start, start));
    EXPECT_TRUE(EveryPlacedObjectNamesItsAnchor(run->Layout));
    EXPECT_EQ(DumpLayout(run->Layout), DumpLayout(FormatFresh()->Layout));
  }
}

// Random edits of pages with tables and text boxes anchored after them and further on: tables
// deleted and made, text typed, undo and redo; each edit laid out again from where it changed,
// the paragraphs after it keeping their measured boxes, gives what a fresh layout gives, and every
// placed object names its anchor.
TEST_F(TdxFloatingObjectFlowTest, RandomTableDeletesWithTextBoxesAfterThemLayOutAsAFreshLayout) {
  int32_t deleted = 0, undone = 0;
  ForEachRandomSeed(RandomSeedRange(1, 6), [&](uint32_t ASeed) {
    SetPage(300, 400);  // thirty characters a row, twenty rows a page
    TdxRandomLayoutEdits edits(Model, Main(), Measurer.get(), ASeed);
    SetText(edits.Words(18, 4, 6));
    for (int32_t p = 15; p >= 0; p -= 5) MakeCellsPlain(Main().ConvertParagraphsToTable(p, 2, 1), 100);
    // A box in the paragraph after each table and in a paragraph further on.
    for (int32_t p = Main().Paragraphs()->Count() - 1; p >= 0; --p)
      if (Main().TableCellsManager()->GetCell(p) == nullptr &&
          (p % 4 == 1 || (p > 0 && Main().TableCellsManager()->GetCell(p - 1) != nullptr)))
        InsertTextBoxAtParagraph(Model, Main(), p, edits.Pick(-20, 20), edits.Pick(0, 1) == 1);
    PlainParagraphs();
    Model.History()->Clear();
    std::unique_ptr<TdxFormattingRun> run = edits.FormatFresh();
    // What each edit in the history changed: where, and where the change ended once done and
    // once undone.
    struct TStep {
      int32_t From, DoneEnd, UndoneEnd;
    };
    std::vector<TStep> done, undoneSteps;
    const auto edit = [&](int32_t AFrom, int32_t ADoneEnd, int32_t AUndoneEnd,
                          const std::function<void()>& AEdit) {
      Model.ResetMerging();  // typing joins no earlier typing: every edit is a step of its own
      const int32_t before = Model.History()->CurrentIndex();
      AEdit();
      ASSERT_EQ(Model.History()->CurrentIndex(), before + 1) << "the edit is not one step";
      done.push_back({AFrom, ADoneEnd, AUndoneEnd});
      undoneSteps.clear();
      RelayoutAfterEdit(*run, Main(), AFrom, ADoneEnd);
    };
    RunRandomSteps(24, [&] {
      const int32_t kind = edits.Pick(0, 9);
      const int32_t tables = Main().Tables()->Count();
      if (kind < 3 && tables > 0) {
        TdxTable* table = Main().Tables()->GetTable(edits.Pick(0, tables - 1));
        if (table->NestedLevel() > 0) return;
        const int32_t from = Paragraph(table->StartParagraphIndex())->LogPosition();
        const int32_t end = Paragraph(table->EndParagraphIndex())->EndLogPosition();
        SCOPED_TRACE("delete the table at " + std::to_string(from));
        edit(from, from, end, [&] { Main().DeleteTableWithContent(table); });
        ++deleted;
      } else if (kind < 5 && !done.empty()) {
        const TStep step = done.back();
        SCOPED_TRACE("undo");
        Model.History()->Undo();
        done.pop_back();
        undoneSteps.push_back(step);
        RelayoutAfterEdit(*run, Main(), step.From, step.UndoneEnd);
        ++undone;
      } else if (kind < 6 && !undoneSteps.empty()) {
        const TStep step = undoneSteps.back();
        SCOPED_TRACE("redo");
        Model.History()->Redo();
        undoneSteps.pop_back();
        done.push_back(step);
        RelayoutAfterEdit(*run, Main(), step.From, step.DoneEnd);
      } else if (kind < 8) {
        const int32_t at = edits.Pick(0, Main().DocumentEndLogPosition());
        SCOPED_TRACE("type at " + std::to_string(at));
        edit(at, at + 3, at, [&] { Main().InsertText(at, u"xyz"); });
      } else {
        // Two paragraphs outside tables, next to each other, made a table of two rows.
        const int32_t p = edits.Pick(0, Main().Paragraphs()->Count() - 3);
        if (Main().TableCellsManager()->GetCell(p) || Main().TableCellsManager()->GetCell(p + 1)) return;
        const int32_t from = Paragraph(p)->LogPosition();
        const int32_t end = Paragraph(p + 1)->EndLogPosition();
        SCOPED_TRACE("make a table at " + std::to_string(from));
        edit(from, end, end, [&] {
          TdxHistoryTransaction::Run(Model.History(),
                                     [&] { MakeCellsPlain(Main().ConvertParagraphsToTable(p, 2, 1), 100); });
        });
      }
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_NO_FATAL_FAILURE(
          ExpectSameLayout(DumpLayout(run->Layout), DumpLayout(edits.FormatFresh()->Layout)));
      EXPECT_TRUE(EveryPlacedObjectNamesItsAnchor(run->Layout));
    });
  });
  if (!RandomRunSeedsAreFixed()) return;
  EXPECT_GT(deleted, 0);
  EXPECT_GT(undone, 0);
}
