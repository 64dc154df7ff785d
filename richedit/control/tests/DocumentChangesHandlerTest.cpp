/*
 * Checks from which paragraph a document change makes the layout start again, and what the
 * server's change handler does to a layout under way. The position tests lay out a short text,
 * change properties directly in the model, and ask the static calculation about a change set
 * covering one run. The last two tests run a handler object between BeginDocumentUpdate and
 * EndDocumentUpdate and compare layout dumps, one with the dump taken before the call, the other
 * with a layout made from scratch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "richedit/control/DocumentChangesHandler.h"
#include "richedit/layout/LayoutDump.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/view/DocumentFormatterLayoutSteps.h"

namespace {

using A = TdxDocumentModelChangeAction;
using R = TdxDocumentLayoutResetType;

// A print layout of the main text with its background formatter, never started: every wait
// formats on the test's thread.
class TdxDocumentChangesHandlerTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(1000, 1000);
  }
  // The steps are built on the run's controller and the formatter on the steps, so the three are
  // made in this order, once the text is in. On return the whole text is laid out.
  void Build(const String& AText) {
    Main().InsertPlainText(0, AText);
    PlainParagraphs();
    Run = std::make_unique<TdxFormattingRun>(Model, Main(), Measurer.get());
    Steps = std::make_unique<TdxDocumentFormatterLayoutSteps>(Run->Controller);
    Formatter = std::make_unique<TdxBackgroundFormatter>(*Steps);
    Formatter->WaitForPrimaryLayoutComplete();
  }
  // The changes of an update that touched the runs from AStartRun to AEndRun.
  std::unique_ptr<TdxDocumentModelDeferredChanges> Changes(int32_t AStartRun, int32_t AEndRun,
                                                           TdxDocumentModelChangeActions AActions = {
                                                               A::ResetPrimaryLayout}) {
    auto changes = std::make_unique<TdxDocumentModelDeferredChanges>(&Model);
    changes->ApplyChanges(&Main(), AActions, AStartRun, AEndRun);
    return changes;
  }
  int32_t FirstRunOf(int32_t AParagraph) { return Paragraph(AParagraph)->FirstRunIndex(); }
  // The change starts and ends at the paragraph's first run, so a result below AChangedParagraph
  // comes from the calculation stepping back and not from the change set.
  int32_t ResetFromParagraph(int32_t AChangedParagraph, R AType = R::PrimaryLayoutFormPosition) {
    const auto changes = Changes(FirstRunOf(AChangedParagraph), FirstRunOf(AChangedParagraph));
    return TdxDocumentChangesHandler::CalculateResetFromPosition(Run->Controller, Main(), *changes, AType)
        .ParagraphIndex();
  }

  // Members are destroyed in reverse order of declaration: the formatter before the steps it uses,
  // and the steps before the run whose controller they use.
  std::unique_ptr<TdxFormattingRun> Run;
  std::unique_ptr<TdxDocumentFormatterLayoutSteps> Steps;
  std::unique_ptr<TdxBackgroundFormatter> Formatter;
};

TEST_F(TdxDocumentChangesHandlerTest, AHiddenParagraphMarkResetsFromTheParagraphItJoins) {
  Build(u"aaa\rbbb\rccc\rddd");
  // Hidden marks of the second and third paragraphs join the three into one row of layout.
  for (int32_t p : {1, 2})
    Main().Runs()->GetItem(Paragraph(p)->LastRunIndex())->CharacterProperties()->SetHidden(true);
  // Stepping back from 3 passes the hidden marks of 2 and 1 and stops at 1, because the mark of
  // paragraph 0 is visible.
  EXPECT_EQ(ResetFromParagraph(3), 1);
  EXPECT_EQ(ResetFromParagraph(2), 1);
  EXPECT_EQ(ResetFromParagraph(1), 1);
  EXPECT_EQ(ResetFromParagraph(0), 0);
}

TEST_F(TdxDocumentChangesHandlerTest, ContextualSpacingResetsFromThePreviousParagraph) {
  Build(u"aaa\rbbb\rccc");
  Paragraph(2)->ParagraphProperties()->SetContextualSpacing(true);
  Paragraph(0)->ParagraphProperties()->SetContextualSpacing(true);
  // Paragraph 2 has the setting, so its change starts at 1. Paragraph 1 lacks it and stays at 1,
  // although paragraph 0 before it has it.
  EXPECT_EQ(ResetFromParagraph(2), 1);
  EXPECT_EQ(ResetFromParagraph(1), 1);
  EXPECT_EQ(ResetFromParagraph(0), 0);  // nothing before the first paragraph
}

TEST_F(TdxDocumentChangesHandlerTest, AChangeInANestedTableResetsFromTheOutermostTable) {
  Build(u"before\ra\rb\rc\rd\rafter");
  TdxTable* outer = Main().ConvertParagraphsToTable(1, 1, 2);  // cells: "a", "b"
  // Both insertions fall after the letter "a", inside the first cell, which then holds paragraphs
  // 1 to 3. "b" moves to 4 and the last paragraph from 5 to 7. The inner table takes 2 and 3, so a
  // change there has two tables to climb out of.
  Main().InsertParagraph(Paragraph(1)->LogPosition() + 1);
  Main().InsertParagraph(Paragraph(1)->LogPosition() + 1);
  TdxTable* inner = Main().ConvertParagraphsToTable(2, 2, 1);
  ASSERT_EQ(inner->ParentCell(), outer->FirstRow()->FirstCell());
  EXPECT_EQ(ResetFromParagraph(3), 1);
  EXPECT_EQ(ResetFromParagraph(2), 1);
  EXPECT_EQ(ResetFromParagraph(0), 0);
  EXPECT_EQ(ResetFromParagraph(Main().Paragraphs()->Count() - 1), Main().Paragraphs()->Count() - 1);
}

TEST_F(TdxDocumentChangesHandlerTest, OnlyAPrimaryResetFromAPositionMovesTheStart) {
  Build(u"aaa\rbbb\rccc");
  Paragraph(2)->ParagraphProperties()->SetContextualSpacing(true);
  // Paragraph 2 would step back to 1 for its contextual spacing; with these types the start stays
  // at the changed paragraph itself.
  for (R type : {R::None, R::SecondaryLayout, R::AllPrimaryLayout}) {
    SCOPED_TRACE(static_cast<int>(type));
    EXPECT_EQ(ResetFromParagraph(2, type), 2);
  }
  EXPECT_EQ(ResetFromParagraph(2, R::PrimaryLayoutFormPosition), 1);
}

TEST_F(TdxDocumentChangesHandlerTest, TheServerFormTouchesNothingWithoutAReset) {
  Build(RepeatedWordParagraphs(120, 10));
  const std::string before = DumpLayout(Run->Layout);
  Formatter->BeginDocumentUpdate();
  const auto changes = Changes(FirstRunOf(10), FirstRunOf(10), {A::Redraw});
  TdxServerDocumentChangesHandler handler(Run->Controller, *Formatter);
  const TdxDocumentModelPosition result = handler.NotifyDocumentChanged(Main(), *changes, R::None);
  Formatter->EndDocumentUpdate();
  // A null piece table tells the caller that the result holds no position.
  EXPECT_EQ(result.PieceTable(), nullptr);
  EXPECT_TRUE(Formatter->PrimaryLayoutComplete());
  EXPECT_EQ(DumpLayout(Run->Layout), before);
}

// An edit behind the layout restarts it from the changed paragraph; one the layout has not
// reached yet leaves the laid-out pages as they are. Either way the finished layout is a fresh
// one's.
TEST_F(TdxDocumentChangesHandlerTest, AnEditAheadOfTheLayoutDoesNotRestartIt) {
  // Build is not used here because it waits for the complete layout; this test needs the formatter
  // to stop near paragraph 60 with text still ahead of it.
  Main().InsertPlainText(0, RepeatedWordParagraphs(300, 10));
  PlainParagraphs();
  Run = std::make_unique<TdxFormattingRun>(Model, Main(), Measurer.get());
  Steps = std::make_unique<TdxDocumentFormatterLayoutSteps>(Run->Controller);
  Formatter = std::make_unique<TdxBackgroundFormatter>(*Steps);
  Formatter->WaitForPrimaryLayoutReachesLogPosition(Paragraph(60)->LogPosition());
  const int32_t pagesBefore = Run->Controller.PageCount();
  ASSERT_GE(pagesBefore, 2);
  ASSERT_FALSE(Formatter->PrimaryLayoutComplete());
  // The order matters: the edit at 250 leaves the page count alone, so pagesBefore still holds for
  // the edit at 20, which drops pages.
  const struct {
    int32_t Paragraph;
    bool Restarts;
  } cases[] = {{250, false}, {20, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Paragraph);
    Formatter->BeginDocumentUpdate();
    const int32_t at = Paragraph(c.Paragraph)->LogPosition() + 1;
    Main().InsertText(at, u"zzzz zzzz");
    // Runs are looked up after the insertion, since it can split a run and shift the indexes. The
    // text is 9 characters long, so at + 9 is the position just behind it.
    const auto runAt = [&](int32_t APosition) {
      return TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), APosition).RunIndex();
    };
    const auto changes = Changes(runAt(at), runAt(at + 9));
    const int32_t reached = Formatter->CurrentPosition();
    TdxServerDocumentChangesHandler handler(Run->Controller, *Formatter);
    handler.NotifyDocumentChanged(Main(), *changes, R::PrimaryLayoutFormPosition);
    EXPECT_EQ(Formatter->CurrentPosition() != reached, c.Restarts);
    EXPECT_EQ(Run->Controller.PageCount() < pagesBefore, c.Restarts);
    Formatter->EndDocumentUpdate();
  }
  Formatter->WaitForPrimaryLayoutComplete();
  // The fresh layout needs a measurer with the same character width, or the two dumps would differ
  // for reasons unrelated to the edits.
  TdxFixedWidthBoxMeasurer measurer(&Model, Fonts->Fixed().CharWidth);
  const std::string incremental = DumpLayout(Run->Layout);
  EXPECT_EQ(incremental, DumpLayout(::FormatFresh(Model, Main(), &measurer)->Layout));
}

}  // namespace
