#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/core/TryFinally.h"
#include "platform/core/UiThreadQueue.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/RichEditAutoCorrectService.h"
#include "richedit/control/RichEditViewRepository.h"
#include "richedit/control/tests/FixedWidthPrinter.h"
#include "richedit/fields/FieldClasses.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/LayoutDump.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/RowsController.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/MeasurementAndDrawingStrategy.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/document/AuthenticationOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldOptions.h"
#include "richedit/model/document/FormattingMarkVisibilityOptions.h"
#include "richedit/model/document/KeyboardController.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/RichEditEventArgs.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/BookmarkOptions.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/SpellChecker.h"
#include "richedit/model/editing/SpellCheckerManager.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphPropertyModifiers.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/DraftViewControllers.h"
#include "richedit/view/PrintLayoutView.h"
#include "richedit/view/PrintLayoutViewControllers.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/SimpleViewControllers.h"
#include "richedit/view/ViewLayoutOptions.h"

namespace {

using TdxControlDouble = TdxRichEditControlDouble;

class TdxViewDouble : public TdxPageBasedRichEditView {
 public:
  explicit TdxViewDouble(IdxRichEditControl* AControl,
                         TdxRichEditViewType AType = TdxRichEditViewType::PrintLayout)
      : TdxPageBasedRichEditView(AControl), FType(AType) {}
  TdxRichEditViewType Type() const override { return FType; }

 private:
  TdxRichEditViewType FType;
};

// Small pages without margins, measured by the fixed-width measurer on the formatting thread.
class TdxInnerRichEditControlTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(1000, 1000);
    Control = std::make_unique<TdxInnerRichEditControl>(&Owner, &Model);
    Control->SetMeasurerProviderFactory(FixedWidthMeasurers(Fonts->Fixed().CharWidth));
    Control->BeginInitialize();
    Control->EndInitialize();
    View.SetBounds(TRect{0, 0, 400, 300});
  }
  void TearDown() override { Control.reset(); }

  // The control's layout, complete, against one made from scratch with the shown view's table
  // rules; the worker is held meanwhile. Answers the control's layout. AFinallyFormatted gives
  // every page of both their final formatting first, which ends a break's box (a section's, a
  // page's) at its row's end: the worker gives it to the pages it gets to, a fresh run to none.
  std::string ExpectLayoutEqualsAFreshOne(bool AFinallyFormatted = false) {
    TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
    formatter.BeginDocumentRendering();
    formatter.EndDocumentRendering();
    formatter.BeginDocumentUpdate();
    if (AFinallyFormatted)
      TdxParagraphFinalFormatter(Control->DocumentLayout())
          .FormatPendingPages(Control->DocumentLayout()->Pages());
    const std::string live = DumpLayout(*Control->DocumentLayout());
    for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i)
      Main().Paragraphs()->GetItem(i)->BoxCollection().InvalidateBoxes();
    TdxFormattingRun run(Model, Main(), Measurer.get());
    const TdxViewLayoutOptionsBase& rules =
        TdxRichEditLayoutOptions::Of(Model).ForView(Control->ActiveViewType());
    run.Controller.RowsController()->SetAllowTablesToExtendIntoMargins(
        rules.AllowTablesToExtendIntoMargins());
    run.Controller.RowsController()->SetMatchHorizontalTableIndentsToTextEdge(
        rules.MatchHorizontalTableIndentsToTextEdge());
    run.Formatter.FormatToEnd();
    if (AFinallyFormatted) TdxParagraphFinalFormatter(&run.Layout).FormatPages(run.Layout.Pages());
    const std::string fresh = DumpLayout(run.Layout);
    ExpectViewShowsLayoutPages();
    formatter.EndDocumentUpdate();
    EXPECT_EQ(live, fresh);
    return live;
  }
  // The view's page view infos are of pages of the layout, the first screen's in order.
  void ExpectViewShowsLayoutPages() {
    const TdxPageCollection& pages = Control->DocumentLayout()->Pages();
    const TdxRichEditViewPageViewInfoCollection& infos = Control->ActiveView()->PageViewInfos();
    ASSERT_GT(infos.Count(), 0);
    int32_t previous = -1;
    for (int32_t i = 0; i < infos.Count(); ++i) {
      int32_t index = -1;
      for (int32_t k = 0; k < pages.Count(); ++k)
        if (pages[k] == infos.Items(i)->Page()) index = k;
      EXPECT_GT(index, previous) << "page view info " << i;
      previous = index;
    }
  }

  // Paragraphs of every kind a keystroke meets: plain, kept with the next (5, 6), joined to the
  // next by a hidden mark (10), spaced by their neighbours (14 to 16), bordered (20, 21), framed
  // (25), beside a field (30) and under one that holds a mark (33), in table cells (40 to 43) and
  // before a section break (55); 71 paragraphs in all, shown by the control and laid out whole.
  void MakeParagraphsOfEveryKind() {
    Main().InsertPlainText(0, RepeatedWordParagraphs(70, 8));
    PlainParagraphs();
    const auto start = [this](int32_t AParagraph) {
      return Main().Paragraphs()->GetItem(AParagraph)->LogPosition();
    };
    const auto properties = [this](int32_t AParagraph) {
      return Main().Paragraphs()->GetItem(AParagraph)->ParagraphProperties();
    };
    for (int32_t p : {5, 6}) properties(p)->SetKeepWithNext(true);
    Main().Runs()->GetItem(Main().Paragraphs()->GetItem(10)->LastRunIndex())->SetHidden(true);
    for (int32_t p : {14, 15, 16}) {
      properties(p)->SetSpacingBefore(60);
      properties(p)->SetSpacingAfter(60);
    }
    properties(16)->SetContextualSpacing(true);
    TdxBorderInfo border;
    border.SetStyle(TdxBorderLineStyle::Single);
    border.SetWidth(20);
    border.SetOffset(40);
    for (int32_t p : {20, 21}) {
      properties(p)->SetTopBorder(border);
      properties(p)->SetBottomBorder(border);
    }
    Main().Paragraphs()->GetItem(25)->CreateFrameProperties();
    Main().Paragraphs()->GetItem(25)->FrameProperties()->SetWidth(400);
    ASSERT_NE(Main().CreateField(start(30) + 10, 5), nullptr);                // inside the paragraph
    ASSERT_NE(Main().CreateField(start(33) + 38, 4), nullptr);                // over its mark
    ASSERT_NE(Main().ConvertParagraphsToTable(40, 2, 2), nullptr);            // paragraphs 40 to 43
    Model.InsertSection(Main().Paragraphs()->GetItem(55)->EndLogPosition());  // paragraph 56 is new
    Control->SetActiveView(&View);
    ExpectLayoutEqualsAFreshOne(true);
  }

  // A keystroke of a random kind at the start, the middle or the end of a paragraph's text; says
  // which.
  std::string KeystrokeAtAnEndOrTheMiddle(std::mt19937& ARandom, int32_t AParagraph) {
    const int32_t textLength = Main().Paragraphs()->GetItem(AParagraph)->Length() - 1;
    const int32_t where = std::uniform_int_distribution<int32_t>(0, 2)(ARandom);
    const int32_t offset = where == 0 ? 0 : where == 1 ? textLength / 2 : textLength;
    return DescribedKeystroke(AParagraph, offset, std::uniform_int_distribution<int32_t>(0, 3)(ARandom));
  }
  // A keystroke of a random kind anywhere in a paragraph, its mark's place included; says where.
  std::string KeystrokeAnywhere(std::mt19937& ARandom, int32_t AParagraph) {
    const int32_t length = Main().Paragraphs()->GetItem(AParagraph)->Length();
    const int32_t offset = std::uniform_int_distribution<int32_t>(0, length - 1)(ARandom);
    return DescribedKeystroke(AParagraph, offset, std::uniform_int_distribution<int32_t>(0, 3)(ARandom));
  }
  std::string DescribedKeystroke(int32_t AParagraph, int32_t AOffset, int32_t AEdit) {
    Keystroke(AParagraph, AOffset, AEdit);
    return "edit " + std::to_string(AEdit) + " in paragraph " + std::to_string(AParagraph) + " at " +
           std::to_string(AOffset);
  }

  // A keystroke as the editor makes it at AOffset of a paragraph's text: AEdit 0 types "ab " a
  // character at a time at an input position, 1 inserts a word as text, 2 is a backspace (a delete
  // at the paragraph's start), 3 takes out three characters.
  void Keystroke(int32_t AParagraph, int32_t AOffset, int32_t AEdit) {
    const TdxParagraph& target = *Main().Paragraphs()->GetItem(AParagraph);
    const int32_t textLength = target.Length() - 1;  // before the mark
    const int32_t at = target.LogPosition() + AOffset;
    switch (AEdit) {
      case 0: {
        TdxInputPosition position(&Main());
        position.SetLogPosition(at);
        for (Char c : String(u"ab ")) Main().InsertText(position, String(1, c));
        break;
      }
      case 1:
        Main().InsertText(at, u"typed ");
        break;
      case 2:
        if (textLength > 0) Main().DeleteContent(AOffset > 0 ? at - 1 : at, 1, false);
        break;
      default:
        if (textLength > 3)
          Main().DeleteContent(target.LogPosition() + std::min(AOffset, textLength - 3), 3, false);
        break;
    }
  }

  // Two keystrokes, the second while the layout of the first goes on again from above an object
  // it placed ahead of itself: the worker is held and the layout taken on this thread until it
  // has gone back AGoingsBack times. Then the control's layout is a fresh one's.
  struct TCase {
    int32_t FirstParagraph, FirstOffset, FirstEdit, SecondParagraph, SecondOffset, SecondEdit;
  };
  void KeystrokeAfterTheLayoutWentBack(const TCase& ACase, int32_t AGoingsBack = 1) {
    TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
    formatter.SuspendWorkThread();
    const std::string firstEdit =
        DescribedKeystroke(ACase.FirstParagraph, ACase.FirstOffset, ACase.FirstEdit);
    int32_t previous = -1;
    int32_t goingsBack = 0;
    formatter.BeginDocumentRendering(
        [&](int32_t APosition) {
          if (APosition < previous) ++goingsBack;
          previous = APosition;
          return goingsBack >= AGoingsBack;
        },
        true);
    formatter.EndDocumentRendering();
    const int32_t reached = formatter.CurrentPosition();
    const std::string secondEdit =
        DescribedKeystroke(ACase.SecondParagraph, ACase.SecondOffset, ACase.SecondEdit);
    const int32_t secondAt = Main().Paragraphs()->GetItem(ACase.SecondParagraph)->LogPosition();
    formatter.ResumeWorkThread();
    SCOPED_TRACE(firstEdit + ", " + secondEdit);
    ASSERT_EQ(goingsBack, AGoingsBack) << "the layout went back for the objects";
    ASSERT_LT(reached, secondAt) << "the second keystroke is ahead of the layout";
    ExpectLayoutEqualsAFreshOne(true);
  }

  TdxControlDouble Window;
  TdxInnerControlOwnerDouble Owner{&Window};
  TdxViewDouble View{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

TEST_F(TdxInnerRichEditControlTest, TheActiveViewIsLaidOutInTheBackgroundAndShowsItsFirstPages) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(300, 10));
  PlainParagraphs();
  EXPECT_EQ(Control->BackgroundFormatter(), nullptr);
  EXPECT_EQ(Control->DocumentLayout(), nullptr);

  Control->SetActiveView(&View);
  EXPECT_EQ(Control->ActiveView(), &View);
  ASSERT_NE(Control->DocumentLayout(), nullptr);
  EXPECT_EQ(View.DocumentLayout(), Control->DocumentLayout());
  EXPECT_EQ(View.FormattingController(), Control->FormattingController());
  ExpectLayoutEqualsAFreshOne();
  EXPECT_GT(Control->DocumentLayout()->Pages().Count(), 3);
  EXPECT_EQ(View.PageViewInfos().First()->Page(), Control->DocumentLayout()->Pages()[0]);
}

TEST_F(TdxInnerRichEditControlTest, EditsAreLaidOutAgainAndTheViewFollows) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(200, 10));
  PlainParagraphs();
  Control->SetActiveView(&View);
  ExpectLayoutEqualsAFreshOne();
  std::mt19937 random(66);
  for (int32_t step = 0; step < 30; ++step) {
    SCOPED_TRACE(step);
    RandomParagraphEdit(Main(), random, step);
    // Now and then the test waits only for the edit, not for the whole layout.
    if (step % 5 == 4) ExpectLayoutEqualsAFreshOne();
  }
  ExpectLayoutEqualsAFreshOne();
}

// Undo and redo through the document's own history, not through the Undo command, lay out
// again what they change: typed text, character and paragraph formatting, a table.
TEST_F(TdxInnerRichEditControlTest, UndoAndRedoThroughTheDocumentAreLaidOutAgain) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(60, 10));
  PlainParagraphs();
  Control->SetActiveView(&View);
  Model.History()->Clear();
  const auto start = [this](int32_t AParagraph) {
    return Main().Paragraphs()->GetItem(AParagraph)->LogPosition();
  };
  std::vector<std::string> layouts{ExpectLayoutEqualsAFreshOne()};
  const std::vector<std::function<void()>> edits{
      [&] { Main().InsertText(start(30), u"typed words and more typed words "); },
      [&] { Main().InsertText(start(2), u"near the start "); },
      [&] {
        TdxRunFontSizePropertyModifier size(20);
        Main().ApplyCharacterFormatting(start(10), 60, size);
      },
      [&] {
        TdxParagraphLeftIndentModifier indent(300);
        Main().ApplyParagraphFormatting(start(20), 1, indent);
      },
      [&] { Main().InsertTable(start(40), 3, 2); },
      [&] { Main().DeleteContent(start(25), 80, false); },
  };
  for (size_t i = 0; i < edits.size(); ++i) {
    SCOPED_TRACE("edit " + std::to_string(i));
    edits[i]();
    layouts.push_back(ExpectLayoutEqualsAFreshOne());
    ASSERT_NE(layouts.back(), layouts[i]) << "the edit changes the layout";
  }
  ASSERT_EQ(Model.History()->CurrentIndex(), static_cast<int32_t>(edits.size()) - 1) << "one step each";
  for (size_t i = edits.size(); i > 0; --i) {
    SCOPED_TRACE("undo to " + std::to_string(i - 1));
    // The document's Undo and its history's are one path.
    if (i % 2 == 0)
      Model.Undo();
    else
      Model.History()->Undo();
    EXPECT_EQ(ExpectLayoutEqualsAFreshOne(), layouts[i - 1]);
  }
  for (size_t i = 1; i <= edits.size(); ++i) {
    SCOPED_TRACE("redo to " + std::to_string(i));
    Model.Redo();
    EXPECT_EQ(ExpectLayoutEqualsAFreshOne(), layouts[i]);
  }
}

// Random edits with undo and redo through the document between them, the layout compared with a
// fresh one now and then, the edit's own or the undo's layout unfinished at times.
TEST_F(TdxInnerRichEditControlTest, RandomEditsUndoneAndRedoneThroughTheDocumentAreLaidOutAgain) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(200, 10));
  PlainParagraphs();
  Control->SetActiveView(&View);
  Model.History()->Clear();
  ExpectLayoutEqualsAFreshOne();
  std::mt19937 random(67);
  int32_t undone = 0;
  for (int32_t step = 0; step < 40; ++step) {
    SCOPED_TRACE(step);
    const int32_t choice = std::uniform_int_distribution<int32_t>(0, 3)(random);
    if (choice == 2 && Model.History()->CanUndo()) {
      Model.Undo();
      ++undone;
    } else if (choice == 3 && Model.History()->CanRedo()) {
      Model.Redo();
      ++undone;
    } else {
      RandomParagraphEdit(Main(), random, step);
    }
    if (step % 3 == 2) ExpectLayoutEqualsAFreshOne();
  }
  ExpectLayoutEqualsAFreshOne();
  EXPECT_GT(undone, 5) << "the run undid and redid";
}

// Keystrokes at every kind of place in a paragraph, as the editor makes them (a character at a
// time at an input position, a word as text, a character or a few taken out again): at the start,
// in the middle and just before the mark of plain paragraphs and of paragraphs kept with the next,
// joined to the next by a hidden mark, spaced by their neighbours, bordered, framed, beside a
// field and under one that holds a mark, in table cells, before a table, just after it and before
// a section break. After each one the control's layout, laid out from what the edit reported, is a
// fresh one's.
TEST_F(TdxInnerRichEditControlTest, KeystrokesAnywhereInAParagraphAreLaidOutAsAFreshLayoutIs) {
  MakeParagraphsOfEveryKind();
  std::mt19937 random(1201);
  const auto pick = [&](int32_t ALow, int32_t AHigh) {
    return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
  };
  const std::vector<int32_t> places = {0,  2,  5,  6,  9,  10, 11, 15, 16, 20, 21, 24, 25, 26,
                                       29, 30, 33, 34, 39, 40, 41, 43, 44, 45, 55, 56, 57, 69};
  for (int32_t step = 0; step < 48; ++step) {
    const int32_t paragraph = places[static_cast<size_t>(pick(0, static_cast<int32_t>(places.size()) - 1))];
    SCOPED_TRACE("step " + std::to_string(step) + ": " + KeystrokeAtAnEndOrTheMiddle(random, paragraph));
    // Now and then the next keystroke comes before the layout of this one is finished.
    if (step % 4 != 3) ExpectLayoutEqualsAFreshOne(true);
    if (HasFatalFailure()) return;
  }
  ExpectLayoutEqualsAFreshOne(true);
  EXPECT_EQ(Main().Paragraphs()->Count(), 71) << "no keystroke joined or split paragraphs";
}

// A keystroke that comes while the layout of the one before is under way, at every point the
// layout can have reached: before its first row, after each paragraph and at its end. The worker
// is held meanwhile and the layout taken that far on this thread, so each point is met, not only
// the ones a loaded machine happens on.
TEST_F(TdxInnerRichEditControlTest, AKeystrokeAtEachPointOfTheLayoutOfTheOneBeforeIsLaidOutAsAFreshLayoutIs) {
  MakeParagraphsOfEveryKind();
  std::mt19937 random(1202);
  const auto keystroke = [&](int32_t AParagraph) { return KeystrokeAtAnEndOrTheMiddle(random, AParagraph); };
  TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
  const std::vector<int32_t> places = {11, 24, 25, 26, 41};
  for (int32_t first : places) {
    for (int32_t reached = -1; reached <= Main().Paragraphs()->Count(); ++reached) {
      formatter.SuspendWorkThread();
      const std::string firstEdit = keystroke(first);
      if (reached >= Main().Paragraphs()->Count())
        formatter.WaitForPrimaryLayoutComplete();
      else if (reached >= 0)
        formatter.WaitForPrimaryLayoutReachesLogPosition(
            Main().Paragraphs()->GetItem(reached)->LogPosition());
      const std::string secondEdit = keystroke(places[static_cast<size_t>(
          std::uniform_int_distribution<int32_t>(0, static_cast<int32_t>(places.size()) - 1)(random))]);
      formatter.ResumeWorkThread();
      SCOPED_TRACE(firstEdit + ", the layout past paragraph " + std::to_string(reached) + ", " + secondEdit);
      ExpectLayoutEqualsAFreshOne(true);
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_EQ(Main().Paragraphs()->Count(), 71) << "no keystroke joined or split paragraphs";
}

// A frame and a picture that stand at the top of their page: the layout that meets one places it
// there and lays the page out again from its top, the object (and a frame's own rows) laid out
// already, ahead of the layout. A keystroke then, between where the layout is and the object's
// paragraph or in it, moves the object's runs or changes a frame's text: it is laid out as a fresh
// layout is.
TEST_F(TdxInnerRichEditControlTest, AKeystrokeBeforeAnObjectPlacedAheadOfTheLayoutIsLaidOutAsAFreshLayoutIs) {
  MakeParagraphsOfEveryKind();  // the frame of paragraph 25 stands at the top of the first page
  const TCase frameCases[] = {
      {2, 0, 1, 21, 0, 0},     // a run typed before the frame's
      {16, 40, 2, 11, 20, 1},  // a word typed inside a paragraph before it
      {2, 0, 1, 24, 40, 0},    // typed at the end of the paragraph before the frame's
      {11, 20, 0, 25, 0, 1},   // a word typed at the start of the frame's own text
      {5, 40, 0, 25, 20, 3},   // characters taken out of it
  };
  for (const TCase& c : frameCases) {
    KeystrokeAfterTheLayoutWentBack(c);
    if (HasFatalFailure()) return;
  }
  // A picture anchored in paragraph 33 stands at the page's top right, beside the frame.
  InsertSquareWrappedPicture(Main(), Main().Paragraphs()->GetItem(33)->LogPosition() + 5, TSize{300, 30}, 700,
                             0, TdxRichEditShapeRelativeVerticalPosition::Page,
                             TdxRichEditShapeRelativeHorizontalPosition::Page);
  ExpectLayoutEqualsAFreshOne(true);
  const TCase pictureCases[] = {
      {2, 0, 1, 29, 0, 0},   // a run typed between the frame's paragraph and the picture's
      {30, 0, 2, 33, 0, 1},  // a word typed in the picture's paragraph before its anchor
  };
  for (const TCase& c : pictureCases) {
    KeystrokeAfterTheLayoutWentBack(c, 2);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(Main().Paragraphs()->Count(), 71) << "no keystroke joined or split paragraphs";
}

// Keystrokes inside long paragraphs, left-aligned, justified, centred and right-aligned, that
// cross pages, as the editor makes them: the layout takes the rest of a paragraph from its rows
// once a row laid out again ends as one of them ended, and the control's layout, finally
// formatted (spaces stretched, rows aligned), is a fresh one's.
TEST_F(TdxInnerRichEditControlTest, KeystrokesInsideLongParagraphsAreLaidOutAsAFreshLayoutIs) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(8, 260));  // about fifteen rows each
  PlainParagraphs();
  using A = TdxRichEditParagraphAlignment;
  const A alignments[] = {A::Left, A::Justify, A::Center, A::Left, A::Right, A::Justify, A::Left, A::Left};
  for (int32_t p = 0; p < 8; ++p)
    Main().Paragraphs()->GetItem(p)->ParagraphProperties()->SetAlignment(alignments[p]);
  Control->SetActiveView(&View);
  ExpectLayoutEqualsAFreshOne(true);
  std::mt19937 random(1204);
  const auto pick = [&](int32_t ALow, int32_t AHigh) {
    return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
  };
  for (int32_t step = 0; step < 40; ++step) {
    const int32_t paragraph = pick(0, 7);
    SCOPED_TRACE("step " + std::to_string(step) + ": " + KeystrokeAnywhere(random, paragraph));
    if (step % 4 != 3) ExpectLayoutEqualsAFreshOne(true);
    if (HasFatalFailure()) return;
  }
  ExpectLayoutEqualsAFreshOne(true);
}

// Keystrokes inside the long paragraphs of a report: a bold word and a Cyrillic one in every few
// words (a few runs a row), the page number in the first section's footer, and a second section
// on wider pages holding the last paragraphs. Half the keystrokes go into the document's last
// paragraph, the second section's last, whose text an edit reports alone; the control's layout,
// finally formatted, is a fresh one's.
TEST_F(TdxInnerRichEditControlTest, KeystrokesInsideTheLongParagraphsOfAReportAreLaidOutAsAFreshLayoutIs) {
  String text;
  std::vector<std::pair<int32_t, int32_t>> bold;  // start, length
  for (int32_t p = 0; p < 5; ++p) {
    if (p > 0) text += u'\r';
    for (int32_t w = 0; w < 240; ++w) {
      if (w % 7 == 3) bold.emplace_back(static_cast<int32_t>(text.size()), 4);
      text += w % 7 == 5 ? u"\u0441\u043B\u043E\u0432\u043E " : u"word ";
    }
  }
  Main().InsertPlainText(0, text);
  PlainParagraphs();
  for (const auto& [start, length] : bold) {
    TdxRunFontBoldModifier modifier(true);
    Main().ApplyCharacterFormatting(start, length, modifier);
  }
  Model.InsertSection(Main().Paragraphs()->GetItem(2)->EndLogPosition());  // paragraph 3 is new
  PlainParagraphs();
  Model.GetSection(1)->Page()->SetWidth(1500);
  TdxSectionFooters& footers = *Model.GetSection(0)->Footers();
  footers.Add(TdxRichEditHeaderFooterType::Odd);
  auto& footer =
      *static_cast<TdxPieceTable*>(footers.GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  footer.InsertPlainText(0, u"Page ");
  const TdxPageFieldResultFormatting page(std::nullopt, {});
  Model.RunInUpdate([&] { footer.InsertLayoutDependentTextRun(0, 5, &page); });
  Control->SetActiveView(&View);
  ExpectLayoutEqualsAFreshOne(true);
  std::mt19937 random(2027);
  const auto pick = [&](int32_t ALow, int32_t AHigh) {
    return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
  };
  const int32_t last = Main().Paragraphs()->Count() - 1;
  for (int32_t step = 0; step < 40; ++step) {
    const int32_t paragraph = step % 2 == 0 ? last : pick(0, last);
    SCOPED_TRACE("step " + std::to_string(step) + ": " + KeystrokeAnywhere(random, paragraph));
    ExpectLayoutEqualsAFreshOne(true);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(Main().Paragraphs()->Count(), last + 1) << "no keystroke joined or split paragraphs";
}

namespace {

// The text that the layout-dependent boxes of a page's footer show.
String FooterResult(TdxPage& APage) {
  String shown;
  TdxPageArea* area = APage.Footer();
  if (area == nullptr) return u"(no footer)";
  for (int32_t c = 0; c < area->Columns().Count(); ++c)
    for (int32_t r = 0; r < area->Columns()[c]->Rows().Count(); ++r) {
      TdxRow* row = area->Columns()[c]->Rows()[r];
      for (int32_t b = 0; b < row->Boxes().Count(); ++b)
        if (auto* box = dynamic_cast<TdxLayoutDependentTextBox*>(row->Boxes()[b]))
          shown += box->CalculatedText();
    }
  return shown;
}

}  // namespace

// A report whose last pages are a table split across them, with the page count in its footer,
// laid out whole; then a word typed on its first page lays it out again, and the first screen is
// painted while the worker has laid out only the first pages of the new layout. That screen shows
// the count the document had, not the pages laid out so far; once the layout is done, every
// page's footer shows the document's count, without anything asked of the control.
TEST_F(TdxInnerRichEditControlTest, EveryFooterShowsTheDocumentsPageCountWhileTheLayoutRunsAndOnceItIsDone) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(40, 12));
  PlainParagraphs();
  Main().InsertParagraph(Main().DocumentEndLogPosition());
  Main().InsertTable(Main().DocumentEndLogPosition(), 120, 2);
  PlainParagraphs();
  TdxSectionFooters& footers = *Model.GetSection(0)->Footers();
  footers.Add(TdxRichEditHeaderFooterType::Odd);
  auto& footer =
      *static_cast<TdxPieceTable*>(footers.GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  footer.InsertPlainText(0, u"of ");
  const TdxNumPagesFieldResultFormatting count(std::nullopt, {});
  Model.RunInUpdate([&] { footer.InsertLayoutDependentTextRun(0, 3, &count); });
  Control->SetActiveView(&View);
  TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
  formatter.WaitForPrimaryLayoutComplete();
  formatter.BeginDocumentUpdate();
  const int32_t before = Control->DocumentLayout()->Pages().Count();
  formatter.EndDocumentUpdate();
  ASSERT_GE(before, 8);

  formatter.SuspendWorkThread();
  Main().InsertText(0, u"typed ");
  // The first screen, painted once the first pages are laid out again.
  formatter.WaitForPrimaryLayoutReachesLogPosition(Main().Paragraphs()->GetItem(6)->LogPosition());
  Control->BeginDocumentRendering();
  ASSERT_FALSE(formatter.PrimaryLayoutComplete()) << "the document is too short to show the count grow";
  EXPECT_EQ(FooterResult(*Control->DocumentLayout()->Pages()[0]), platform::IntToStr(before));
  Control->EndDocumentRendering();
  formatter.ResumeWorkThread();
  formatter.WaitForPrimaryLayoutComplete();
  formatter.BeginDocumentUpdate();
  platform::TryFinally(
      [&] {
        TdxDocumentLayout& layout = *Control->DocumentLayout();
        TdxPageCollection& pages = layout.Pages();
        // The pages not shown yet get their final formatting as the user reaches them.
        TdxParagraphFinalFormatter(&layout).FormatPendingPages(pages);
        for (int32_t i = 0; i < pages.Count(); ++i)
          EXPECT_EQ(FooterResult(*pages[i]), platform::IntToStr(pages.Count())) << "page " << i;
      },
      [&] { formatter.EndDocumentUpdate(); });
}

// A keystroke in the paragraph after one whose mark is hidden (the two are laid out as one), and
// another while the layout of the first one is at every sixth character of the paragraphs after
// it, the worker held and the layout taken that far on this thread.
TEST_F(TdxInnerRichEditControlTest, AKeystrokeWhileTheLayoutIsPastAHiddenMarkIsLaidOutAsAFreshLayoutIs) {
  MakeParagraphsOfEveryKind();
  std::mt19937 random(1203);
  const auto keystroke = [&](int32_t AParagraph) { return KeystrokeAtAnEndOrTheMiddle(random, AParagraph); };
  TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
  const std::vector<int32_t> seconds = {11, 20, 24, 25};
  for (int32_t step = 0;; ++step) {
    const int32_t reached = Main().Paragraphs()->GetItem(11)->LogPosition() + 6 * step;
    if (reached >= Main().Paragraphs()->GetItem(30)->LogPosition()) break;
    formatter.SuspendWorkThread();
    const std::string firstEdit = keystroke(11);
    formatter.WaitForPrimaryLayoutReachesLogPosition(reached);
    const std::string secondEdit = keystroke(seconds[static_cast<size_t>(
        std::uniform_int_distribution<int32_t>(0, static_cast<int32_t>(seconds.size()) - 1)(random))]);
    formatter.ResumeWorkThread();
    SCOPED_TRACE(firstEdit + ", the layout at " + std::to_string(reached) + ", " + secondEdit);
    ExpectLayoutEqualsAFreshOne(true);
    if (HasFatalFailure()) return;
  }
}

TEST_F(TdxInnerRichEditControlTest, AFrameWaitsForThePagesTheViewShowsAndNotForTheRestOfTheDocument) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(2000, 10));
  PlainParagraphs();
  Control->SetActiveView(&View);
  TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
  for (int32_t frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    Control->BeginDocumentRendering();
    EXPECT_TRUE(View.PageViewInfoGenerationComplete());
    EXPECT_FALSE(formatter.PrimaryLayoutComplete());
    ExpectViewShowsLayoutPages();
    Control->EndDocumentRendering();
    // An edit on the first page starts the layout over from there.
    Main().InsertText(0, u"inserted words go here ");
  }
  ExpectLayoutEqualsAFreshOne();
}

TEST_F(TdxInnerRichEditControlTest, TheTextIsCheckedForSpellingOnlyWithASpellCheckerAndWhileEditable) {
  struct TdxSpellCheckerDouble : IdxSpellChecker {};
  Main().InsertPlainText(0, RepeatedWordParagraphs(100, 10));
  PlainParagraphs();
  Control->SetActiveView(&View);
  const auto checks = [this] {
    return dynamic_cast<TdxEmptySpellCheckerManager*>(Main().SpellCheckerManager()) == nullptr;
  };
  EXPECT_FALSE(checks());
  TdxSpellCheckerInstance::SetInstance(std::make_shared<TdxSpellCheckerDouble>());
  platform::TryFinally(
      [&] {
        ASSERT_TRUE(checks());
        // The whole text waits for the checker.
        const TdxUncheckedIntervalCollection& unchecked = Main().SpellCheckerManager()->UncheckedIntervals();
        ASSERT_NE(unchecked.Count(), 0);
        EXPECT_EQ(unchecked[0]->NormalizedStart(), 0);
        EXPECT_EQ(unchecked[unchecked.Count() - 1]->NormalizedEnd(),
                  TdxDocumentModelPosition::FromDocumentEnd(&Main()).LogPosition());
        Control->SetReadOnly(true);
        EXPECT_FALSE(checks());
        Control->SetReadOnly(false);
        EXPECT_TRUE(checks());
      },
      [] { TdxSpellCheckerInstance::SetInstance(nullptr); });
  EXPECT_FALSE(checks());
  ExpectLayoutEqualsAFreshOne();
}

TEST_F(TdxInnerRichEditControlTest,
       TheEndOfAnUpdateTellsOfAStaleSelectionLayoutAndOfAnotherEditedPieceTable) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(20, 10));
  PlainParagraphs();
  Control->SetActiveView(&View);
  bool selectionReset = false;
  bool pieceTableChanged = false;
  Control->SelectionLayoutReset.Subscribe([&] { selectionReset = true; });
  Control->ActivePieceTableChanged.Subscribe([&] { pieceTableChanged = true; });

  Main().InsertText(3, u"typed ");
  EXPECT_TRUE(selectionReset);
  EXPECT_FALSE(pieceTableChanged);

  selectionReset = false;
  Model.SetActivePieceTable(&Main(), nullptr);
  EXPECT_TRUE(selectionReset);
  EXPECT_TRUE(pieceTableChanged);
  ExpectLayoutEqualsAFreshOne();
}

TEST_F(TdxInnerRichEditControlTest, AClickedHyperlinkIsFollowedByTheRegisteredCommandWithItsField) {
  class TdxFollowDouble : public TdxRichEditCommand, public IdxFieldCommand {
   public:
    TdxFollowDouble(IdxRichEditControl* AControl, std::vector<const TdxField*>& AFollowed)
        : TdxRichEditCommand(AControl), FFollowed(AFollowed) {}
    void SetField(const TdxField* AField) override { FField = AField; }
    void ForceExecute(IdxCommandUIState&) override { FFollowed.push_back(FField); }

   protected:
    void UpdateUIStateCore(IdxCommandUIState&) override {}

   private:
    std::vector<const TdxField*>& FFollowed;
    const TdxField* FField = nullptr;
  };
  TdxField field(&Main());
  EXPECT_FALSE(Control->HandleHyperlinkClick(field, false));
  std::vector<const TdxField*> followed;
  TdxCommandClass follow;
  follow.Create = [&followed](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
    return std::make_unique<TdxFollowDouble>(AControl, followed);
  };
  TdxControlCommandRegistry::RegisterRoleCommand(TdxControlCommandRole::FollowHyperlink, follow);
  // The keys held down, by virtual key: 16 Shift, 17 Ctrl, 18 Alt.
  std::set<uint16_t> held;
  SetKeyStateProvider([&held](uint16_t AKey) { return held.count(AKey) > 0; });
  platform::TryFinally(
      [&] {
        // The hyperlink keys are not held.
        EXPECT_FALSE(Control->HandleHyperlinkClick(field, true));
        EXPECT_TRUE(followed.empty());
        EXPECT_TRUE(Control->HandleHyperlinkClick(field, false));
        EXPECT_EQ(followed, std::vector<const TdxField*>{&field});
        // The options name the keys, as a key code or as shortcut flags; exactly those must be held.
        TdxHyperlinkOptions& options = *Control->Options()->Hyperlinks();
        struct TCase {
          uint16_t ModifierKeys;
          std::set<uint16_t> Held;
          bool Follows;
        };
        const TCase cases[] = {
            {TdxHyperlinkOptions::CtrlKey, {17}, true},
            {TdxHyperlinkOptions::CtrlKey, {17, 16}, false},
            {TdxHyperlinkOptions::CtrlKey, {}, false},
            {TdxHyperlinkOptions::CtrlFlag, {17}, true},
            {18, {18}, true},
            {18, {17}, false},
            {0x2000 | 0x4000, {16, 17}, true},
            {0, {}, true},
        };
        for (const TCase& c : cases) {
          SCOPED_TRACE(c.ModifierKeys);
          options.SetModifierKeys(c.ModifierKeys);
          held = c.Held;
          followed.clear();
          EXPECT_EQ(Control->HandleHyperlinkClick(field, true), c.Follows);
          EXPECT_EQ(followed.size(), c.Follows ? 1u : 0u);
        }
        // The click event comes first, with the modifiers held; a handler that takes the click
        // leaves the link alone.
        options.SetModifierKeys(TdxHyperlinkOptions::CtrlKey);
        held = {17};
        followed.clear();
        std::vector<uint16_t> seen;
        bool take = true;
        const auto token = Control->OnHyperlinkClick.Subscribe([&](TdxHyperlinkClickEventArgs& AArgs) {
          seen.push_back(AArgs.ModifierKeys());
          AArgs.SetHandled(take);
        });
        EXPECT_TRUE(Control->HandleHyperlinkClick(field, true));
        EXPECT_TRUE(followed.empty());
        take = false;
        EXPECT_TRUE(Control->HandleHyperlinkClick(field, true));
        EXPECT_EQ(followed.size(), 1u);
        EXPECT_EQ(seen, (std::vector<uint16_t>{TdxHyperlinkClickEventArgs::ControlModifier,
                                               TdxHyperlinkClickEventArgs::ControlModifier}));
        Control->OnHyperlinkClick.Unsubscribe(token);
      },
      [] {
        SetKeyStateProvider(nullptr);
        TdxControlCommandRegistry::Clear();
      });
}

// Each option changes what the screen needs of the document: a redraw, the pages' final
// formatting, the layout, the rulers or the words to check.
TEST_F(TdxInnerRichEditControlTest, AnOptionsChangeAsksTheDocumentForWhatItChanges) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(3, 10));
  PlainParagraphs();
  Control->SetActiveView(&View);
  TdxRichEditControlOptionsBase& options = *Control->Options();
  using A = TdxDocumentModelChangeAction;
  struct TCase {
    const char* Name;
    std::function<void()> Change;
    std::vector<A> Expected;
    std::vector<A> Absent;
  };
  const std::vector<TCase> cases = {
      {"paragraph marks",
       [&] {
         options.FormattingMarkVisibility()->SetParagraphMark(TdxRichEditFormattingMarkVisibility::Visible);
       },
       {A::Redraw},
       {A::ResetSecondaryLayout, A::ResetAllPrimaryLayout}},
      {"bookmark colour",
       [&] { options.Bookmarks()->SetColor(0xFF00FF00); },
       {A::Redraw, A::ResetSecondaryLayout},
       {}},
      {"field highlighting",
       [&] { options.Fields()->SetHighlightColor(0xFFFFFF00); },
       {A::Redraw, A::ResetAllPrimaryLayout, A::ResetSelectionLayout, A::ResetRuler},
       {}},
      {"ruler tabs",
       [&] { options.HorizontalRuler()->SetShowTabs(false); },
       {A::Redraw, A::ResetRuler},
       {A::ResetSecondaryLayout}},
      {"another user",
       [&] { options.Authentication()->SetUserName(u"ann"); },
       {A::Redraw, A::ResetSecondaryLayout, A::ResetUncheckedIntervals},
       {}},
      {"copying allowed",
       [&] { options.Behavior()->SetCopy(TdxDocumentCapability::Disabled); },
       {},
       {A::Redraw, A::ResetSecondaryLayout}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Owner.AppliedActions = TdxDocumentModelChangeActions{};
    c.Change();
    for (A action : c.Expected)
      EXPECT_TRUE(Owner.AppliedActions.Contains(action)) << static_cast<int>(action);
    for (A action : c.Absent) EXPECT_FALSE(Owner.AppliedActions.Contains(action)) << static_cast<int>(action);
  }
  ExpectLayoutEqualsAFreshOne();
}

// Words typed into the control's document are corrected through the control's own service.
TEST_F(TdxInnerRichEditControlTest, TheControlsDocumentAutoCorrectsThroughTheControlsService) {
  const std::shared_ptr<IdxAutoCorrectService> service = Model.GetService<IdxAutoCorrectService>();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service.get(), Control->AutoCorrectService());
  Main().InsertText(0, u"see www.example.com ");
  Model.Selection()->SetStart(Main().DocumentEndLogPosition());
  Model.Selection()->SetEnd(Main().DocumentEndLogPosition());
  Model.PerformAutoCorrect();  // what the typing commands ask for after a separator
  platform::UiThreadQueue::Default().Drain();
  ASSERT_EQ(Main().Fields().Count(), 1);
  Control.reset();
  EXPECT_EQ(Model.GetService<IdxAutoCorrectService>(), nullptr) << "the document outlives the control";
}

TEST_F(TdxInnerRichEditControlTest, AnotherViewEndsTheEditingOfAHeader) {
  Main().InsertPlainText(0, u"body");
  auto* section = static_cast<TdxSection*>(Model.Sections()->GetItem(0));
  section->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  auto* header = static_cast<TdxPieceTable*>(
      section->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  Control->SetActiveView(&View);
  int32_t finished = 0;
  Control->OnFinishHeaderFooterEditing.Subscribe([&] { ++finished; });
  TdxViewDouble draft(&Window, TdxRichEditViewType::Draft);
  Model.SetActivePieceTable(header, section);
  ASSERT_EQ(Model.ActivePieceTable(), header);
  Control->SetActiveView(&draft);
  EXPECT_EQ(Model.ActivePieceTable(), &Main()) << "the main text is edited again";
  EXPECT_EQ(finished, 1);
  Control->SetActiveView(&View);  // from the main text: nothing to finish
  EXPECT_EQ(finished, 1);
  ExpectLayoutEqualsAFreshOne();
}

TEST_F(TdxInnerRichEditControlTest, AnotherActiveViewTakesANewLayoutAndTheOldViewLetsGo) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(100, 10));
  PlainParagraphs();
  TdxViewDouble draft(&Window, TdxRichEditViewType::Draft);
  draft.SetBounds(TRect{0, 0, 400, 300});
  Control->SetActiveView(&View);
  ExpectLayoutEqualsAFreshOne();

  Control->SetActiveView(&draft);
  EXPECT_EQ(Control->ActiveViewType(), TdxRichEditViewType::Draft);
  EXPECT_EQ(View.DocumentLayout(), nullptr);
  EXPECT_EQ(View.FormattingController(), nullptr);
  EXPECT_EQ(View.PageViewInfos().Count(), 0);
  EXPECT_EQ(draft.DocumentLayout(), Control->DocumentLayout());
  {
    TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
    formatter.BeginDocumentRendering();
    EXPECT_GT(draft.PageViewInfos().Count(), 0);
    formatter.EndDocumentRendering();
  }

  // Without a view there is nothing to lay out, and edits touch no layout.
  Control->SetActiveView(nullptr);
  EXPECT_EQ(draft.DocumentLayout(), nullptr);
  EXPECT_EQ(Control->BackgroundFormatter(), nullptr);
  Main().InsertText(0, u"no layout");
  EXPECT_EQ(Control->DocumentLayout(), nullptr);
}

TEST_F(TdxInnerRichEditControlTest, TheShownViewsTableRulesLayItOutAgainOnlyWhenOneReallyChanges) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(40, 10));
  PlainParagraphs();
  Main().InsertTable(0, 3, 2, 2000);
  TdxRichEditLayoutOptions& layout = TdxRichEditLayoutOptions::Of(Model);
  int32_t invalidated = 0;
  Control->DocumentLayoutInvalidated.Subscribe([&](const TdxPageFormattedEventArgs&) { ++invalidated; });
  Control->SetActiveView(&View);
  EXPECT_FALSE(Control->FormattingController()->RowsController()->AllowTablesToExtendIntoMargins());
  EXPECT_FALSE(Control->FormattingController()->RowsController()->MatchHorizontalTableIndentsToTextEdge());
  const std::string withDefaults = ExpectLayoutEqualsAFreshOne();
  invalidated = 0;

  // The same values, and another view's rules, leave the layout alone.
  layout.PrintLayoutView().SetMatchHorizontalTableIndentsToTextEdge(false);
  layout.PrintLayoutView().SetAllowTablesToExtendIntoMargins(false);
  layout.DraftView().SetMatchHorizontalTableIndentsToTextEdge(true);
  layout.SimpleView().SetAllowTablesToExtendIntoMargins(false);
  EXPECT_EQ(invalidated, 0);

  layout.PrintLayoutView().SetMatchHorizontalTableIndentsToTextEdge(true);
  EXPECT_GT(invalidated, 0);
  EXPECT_TRUE(Control->FormattingController()->RowsController()->MatchHorizontalTableIndentsToTextEdge());
  EXPECT_NE(ExpectLayoutEqualsAFreshOne(), withDefaults);
  invalidated = 0;
  layout.PrintLayoutView().SetAllowTablesToExtendIntoMargins(true);
  EXPECT_GT(invalidated, 0);
  ExpectLayoutEqualsAFreshOne();

  // Back to the defaults: the layout is the first one again.
  invalidated = 0;
  layout.Reset();
  EXPECT_GT(invalidated, 0);
  EXPECT_EQ(ExpectLayoutEqualsAFreshOne(), withDefaults);

  // Another view lays out with its own rules.
  TdxViewDouble draft(&Window, TdxRichEditViewType::Draft);
  draft.SetBounds(TRect{0, 0, 400, 300});
  layout.DraftView().SetMatchHorizontalTableIndentsToTextEdge(true);
  Control->SetActiveView(&draft);
  EXPECT_TRUE(Control->FormattingController()->RowsController()->AllowTablesToExtendIntoMargins());
  EXPECT_TRUE(Control->FormattingController()->RowsController()->MatchHorizontalTableIndentsToTextEdge());
  ExpectLayoutEqualsAFreshOne();
  Control->SetActiveView(nullptr);
}

TEST_F(TdxInnerRichEditControlTest, ThePrintLayoutShowsTablesAsTheyPrintByEitherRule) {
  // A text area of 600 twips between margins of 200, and a table of two rows of two cells.
  SetPage(1000, 1000, {200, 0, 200, 0});
  Main().InsertPlainText(0, u"before\rafter");
  PlainParagraphs();
  Main().InsertTable(Main().Paragraphs()->GetItem(1)->LogPosition(), 2, 2, 250);
  Control->SetActiveView(&View);
  TdxPrintLayoutViewLayoutOptions& rules = TdxRichEditLayoutOptions::Of(Model).PrintLayoutView();
  std::set<std::string> shown;
  for (const bool match : {false, true})
    for (const bool allow : {false, true}) {
      SCOPED_TRACE(std::to_string(match) + std::to_string(allow));
      rules.SetMatchHorizontalTableIndentsToTextEdge(match);
      rules.SetAllowTablesToExtendIntoMargins(allow);
      const std::string screen = ExpectLayoutEqualsAFreshOne();
      shown.insert(screen);
      TdxFixedWidthRichEditPrinter printer(&Model, Fonts);
      printer.Initialize();
      ASSERT_NE(printer.Layout(), nullptr);
      EXPECT_EQ(DumpLayout(*printer.Layout()->Layout), screen);
      printer.Finalize();
    }
  // The text edge rule moves the table; the table fits, so the margin rule changes nothing.
  EXPECT_EQ(shown.size(), 2u);
  Control->SetActiveView(nullptr);
}

TEST_F(TdxInnerRichEditControlTest, ALoadedDocumentIsLaidOutFromScratch) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(50, 10));
  PlainParagraphs();
  Control->SetActiveView(&View);
  ExpectLayoutEqualsAFreshOne();

  Model.BeginSetContent();
  Main().InsertPlainText(0, RepeatedWordParagraphs(150, 12));
  PlainParagraphs();
  Model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
  ASSERT_NE(Control->DocumentLayout(), nullptr);
  EXPECT_EQ(View.DocumentLayout(), Control->DocumentLayout());
  ExpectLayoutEqualsAFreshOne();
}

TEST_F(TdxInnerRichEditControlTest, OnlyAnEnabledWritableControlIsEditable) {
  struct TCase {
    bool ReadOnly;
    bool Enabled;
    bool Editable;
  };
  for (const TCase& c : {TCase{false, true, true}, TCase{true, true, false}, TCase{false, false, false},
                         TCase{true, false, false}}) {
    Control->SetReadOnly(c.ReadOnly);
    Owner.IsEnabled = c.Enabled;
    EXPECT_EQ(Control->IsEditable(), c.Editable) << c.ReadOnly << c.Enabled;
    EXPECT_EQ(Control->ReadOnly(), c.ReadOnly);
  }
  EXPECT_EQ(Control->DocumentModel(), &Model);
}

}  // namespace

namespace {

// A control with the published control's three views, not yet initialised.
class TdxInnerControlViewsTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    Owner.MakeViews = [this] { return std::make_unique<TdxRichEditViewRepository>(&Window); };
    Control = std::make_unique<TdxInnerRichEditControl>(&Owner, &Model);
    Control->SetMeasurerProviderFactory(FixedWidthMeasurers(Fonts->Fixed().CharWidth));
    Control->BeginInitialize();
  }
  void TearDown() override { Control.reset(); }

  TdxRichEditControlDouble Window;
  TdxInnerControlOwnerDouble Owner{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

TEST_F(TdxInnerControlViewsTest, TheViewsArePrintLayoutSimpleAndDraftAndTheFirstIsTheOneAskedBefore) {
  EXPECT_EQ(Control->ActiveView(), nullptr);
  EXPECT_EQ(Control->ActiveViewType(), TdxRichEditViewType::PrintLayout);
  Control->SetActiveViewType(TdxRichEditViewType::Draft);
  EXPECT_EQ(Control->ActiveViewType(), TdxRichEditViewType::Draft);
  Control->EndInitialize();

  ASSERT_NE(Control->Views(), nullptr);
  const TdxRichEditViewType expected[] = {TdxRichEditViewType::PrintLayout, TdxRichEditViewType::Simple,
                                          TdxRichEditViewType::Draft};
  ASSERT_EQ(Control->Views()->ViewCount(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Control->Views()->GetView(i)->Type(), expected[i]) << i;
  ASSERT_NE(Control->ActiveView(), nullptr);
  EXPECT_EQ(Control->ActiveView(), Control->Views()->GetView(2));
  EXPECT_NE(Control->DocumentLayout(), nullptr);

  Control->SetActiveViewType(TdxRichEditViewType::Simple);
  EXPECT_EQ(Control->ActiveView(), Control->Views()->GetView(1));
}

// The whole layout of the active view, done, read while the worker is held.
template <typename TAction>
void WithWholeLayout(TdxInnerRichEditControl& AControl, TAction AAction) {
  TdxBackgroundFormatter& formatter = *AControl.BackgroundFormatter();
  formatter.WaitForPrimaryLayoutComplete();
  formatter.BeginDocumentUpdate();
  platform::TryFinally([&] { AAction(*AControl.DocumentLayout()); }, [&] { formatter.EndDocumentUpdate(); });
}

TEST_F(TdxInnerControlViewsTest, EachViewLaysTheTextOutItsOwnWay) {
  Main().InsertPlainText(0, RepeatedWordParagraphs(20, 60));
  PlainParagraphs();
  Window.Model = &Model;  // the views reach the document and the inner control through the window
  Control->SetActiveViewType(TdxRichEditViewType::Simple);
  Control->EndInitialize();
  Window.Inner = Control.get();
  auto* simple = dynamic_cast<TdxSimpleView*>(Control->ActiveView());
  ASSERT_NE(simple, nullptr);
  EXPECT_NE(dynamic_cast<TdxSimpleViewDocumentFormattingController*>(simple->FormattingController()),
            nullptr);
  // The strip is as wide as the view: a narrower view wraps into more rows.
  const auto widthAndRows = [this] {
    std::pair<int32_t, int32_t> result;
    WithWholeLayout(*Control, [&](TdxDocumentLayout& ALayout) {
      const TdxPage& page = *ALayout.Pages()[0];
      result.first = page.Bounds().Width();
      for (int32_t a = 0; a < page.Areas().Count(); ++a)
        for (int32_t c = 0; c < page.Areas()[a]->Columns().Count(); ++c)
          result.second += page.Areas()[a]->Columns()[c]->Rows().Count();
    });
    return result;
  };
  simple->SetZoomFactor(1.0f);
  simple->PerformResize({0, 0, 6000, 400});
  const std::pair<int32_t, int32_t> wide = widthAndRows();
  simple->PerformResize({0, 0, 1000, 400});
  const std::pair<int32_t, int32_t> narrow = widthAndRows();
  EXPECT_EQ(wide.first, 6000);
  EXPECT_EQ(narrow.first, 1000);
  EXPECT_GT(narrow.second, wide.second);
  // The best size: as wrapped now, as high as its rows; unwrapped, as wide as the longest
  // paragraph and one row each. The view shows the wrapped text again afterwards.
  const TdxDocumentLayoutUnitConverter& converter = *Model.LayoutUnitConverter();
  const TSize wrapped = simple->CalcBestSize(true);
  const TSize unwrapped = simple->CalcBestSize(false);
  // Trailing spaces may hang over the strip's edge.
  EXPECT_LE(wrapped.cx, converter.LayoutUnitsToPixels(1100, Window.DpiX()));
  EXPECT_GT(unwrapped.cx, wrapped.cx * 2);  // a paragraph's 60 words on one row
  EXPECT_GT(wrapped.cy, unwrapped.cy * 2);
  EXPECT_TRUE(simple->InternalWordWrap());
  EXPECT_EQ(widthAndRows(), narrow);
  // Without word wrap every paragraph is one row, whatever the width.
  simple->SetWordWrap(false);
  EXPECT_EQ(widthAndRows().second, 20);
  simple->SetWordWrap(true);
  EXPECT_EQ(widthAndRows().second, narrow.second);

  // The draft view lays out the pages' text areas, without headers.
  Control->SetActiveViewType(TdxRichEditViewType::Draft);
  EXPECT_NE(
      dynamic_cast<TdxDraftViewDocumentFormattingController*>(Control->ActiveView()->FormattingController()),
      nullptr);
  Control->SetActiveViewType(TdxRichEditViewType::PrintLayout);
  EXPECT_NE(dynamic_cast<TdxPrintLayoutViewDocumentFormattingController*>(
                Control->ActiveView()->FormattingController()),
            nullptr);
}

TEST_F(TdxInnerControlViewsTest, WithoutAViewAskedForThePrintLayoutComesFirst) {
  Control->EndInitialize();
  ASSERT_NE(Control->ActiveView(), nullptr);
  EXPECT_EQ(Control->ActiveView()->Type(), TdxRichEditViewType::PrintLayout);
}

TEST_F(TdxInnerControlViewsTest, ARedrawAskedInsideAnUpdateHappensOnceAtTheLastEnd) {
  Control->EndInitialize();
  const int32_t before = Owner.RedrawsAfterEndUpdate;
  EXPECT_EQ(Control->ControlDeferredChanges(), nullptr);
  Control->BeginUpdate();
  Control->BeginUpdate();
  ASSERT_NE(Control->ControlDeferredChanges(), nullptr);
  Control->ControlDeferredChanges()->Redraw = true;
  Control->EndUpdate();
  Control->ControlDeferredChanges()->Redraw = true;
  EXPECT_EQ(Owner.RedrawsAfterEndUpdate, before);
  Control->EndUpdate();
  EXPECT_EQ(Owner.RedrawsAfterEndUpdate, before + 1);
  EXPECT_EQ(Control->ControlDeferredChanges(), nullptr);
  // The caret is hidden for the bracket and shown again after it.
  EXPECT_EQ(Owner.CaretHides, Owner.CaretShows);
}

TEST_F(TdxInnerControlViewsTest, UIUpdatesWaitForTheBracketOrTheIdlePass) {
  Control->EndInitialize();
  int32_t updates = 0;
  Control->UpdateUI.Subscribe([&] { ++updates; });
  Control->BeginUpdate();
  Control->SetOvertype(true);
  Control->SetReadOnly(true);
  EXPECT_EQ(updates, 0);
  Control->EndUpdate();
  EXPECT_EQ(updates, 1);

  Control->SetUpdateUIOnIdle(true);
  Control->SetOvertype(false);
  EXPECT_EQ(updates, 1);
  Control->ApplyChangesOnIdle();
  EXPECT_EQ(updates, 2);
}

}  // namespace
