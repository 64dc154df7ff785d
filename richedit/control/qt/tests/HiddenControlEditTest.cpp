// A control that is never shown still lays its document out in the background: its text set anew
// and edited at random places, the layout after each edit holds every paragraph and nothing
// throws on the way.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "platform/core/TryFinally.h"
#include "platform/testing/RandomEditRun.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/tests/TestApplication.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/view/BackgroundFormatter.h"

namespace {

// Builds ACount paragraphs, each closed by its own "\r\n", the last one included. Paragraphs(2, 1)
// gives "word end." twice, 11 characters each time with the line break, 22 in all.
String Paragraphs(int32_t ACount, int32_t AWords) {
  String text;
  for (int32_t i = 0; i < ACount; ++i) {
    for (int32_t w = 0; w < AWords; ++w) text += u"word ";
    text += u"end.\r\n";
  }
  return text;
}

class TdxHiddenControlEditTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureTestApplication();
    InitializeControlTestFormats();
  }
  // The command registry is shared by the whole process, so the doubles are put in for each test
  // and taken out again after it.
  void SetUp() override { RegisterControlCommandDoubles(); }
  void TearDown() override { TdxControlCommandRegistry::Clear(); }
};

TEST_F(TdxHiddenControlEditTest, TextSetAnewAndEditedAtRandomLaysOutWithoutAnError) {
  // Each seed has a control, a model and a generator of its own, so the seed alone decides which
  // edits are drawn. The timing of the background layout between them is not fixed by the seed.
  ForEachRandomSeed(RandomSeedRange(12, 21), [&](uint32_t ASeed) {
    TdxRichEditControl control;
    control.resize(400, 300);
    TdxDocumentModel& model = *control.DocumentModel();
    // These two references are taken once and used to the end, also after SetText has replaced the
    // text. The test therefore relies on the control keeping the same model and main piece table.
    auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    std::mt19937 random(ASeed);
    // Both ends are included. The distribution requires its upper bound to be no less than its
    // lower one, so an inverted range collapses to AFrom: pick(0, -2) gives 0.
    const auto pick = [&](int32_t AFrom, int32_t ATo) {
      return std::uniform_int_distribution<int32_t>(AFrom, std::max(AFrom, ATo))(random);
    };
    // Without the wait the next edit can arrive while the worker is still laying out the previous
    // text, which is the case of interest here. Pending events are handled either way.
    const auto settle = [&](bool AWait) {
      if (AWait) control.InnerControl()->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
      QApplication::processEvents();
    };
    control.InnerControl()->SetText(Paragraphs(pick(1, 30), pick(1, 40)));
    // Even seeds start editing on a finished first layout, odd ones possibly in the middle of it.
    settle(ASeed % 2 == 0);
    RunRandomSteps(80, [&](int32_t AStep) {
      // Read anew in each step, because the step before may have lengthened, shortened or replaced
      // the text.
      const int32_t end = table.DocumentEndLogPosition();
      const int32_t at = pick(0, std::max(0, end - 1));
      switch (pick(0, 8)) {
        case 0:
          table.InsertText(at, AStep % 5 == 0 ? u"many more words typed here at once " : u"y");
          break;
        case 1:
          table.InsertParagraph(at);
          break;
        case 2:
          if (end - at > 3) table.DeleteContent(at, pick(1, 30), false);
          break;
        case 3: {
          const int32_t paragraphs = table.Paragraphs()->Count();
          // The index stops at paragraphs - 2, so the last paragraph is never picked. Removing the
          // final character of a paragraph joins it to the one after it: one that starts at 10
          // with length 5 loses position 14.
          if (paragraphs > 2) {
            const TdxParagraph* paragraph = table.Paragraphs()->GetItem(pick(0, paragraphs - 2));
            table.DeleteContent(paragraph->LogPosition() + paragraph->Length() - 1, 1, false);
          }
          break;
        }
        case 4: {
          TdxRunFontBoldModifier bold(AStep % 2 == 0);
          if (end - at > 10) table.ApplyCharacterFormatting(at, pick(1, 10), bold);
          break;
        }
        case 5:
          // Both ends are set inside one update, so the selection changes as a pair. The end is
          // capped at the document's end, since at + 40 may lie beyond it.
          model.BeginUpdate();
          model.Selection()->SetStart(at);
          model.Selection()->SetEnd(std::min(end, at + pick(0, 40)));
          model.EndUpdate();
          break;
        case 6:
          model.Undo();
          break;
        case 7:
          control.InnerControl()->SetText(Paragraphs(pick(1, 30), pick(1, 40)));
          break;
        default:
          control.InnerControl()->SetVerticalScrollValue(pick(0, 400));
          break;
      }
      // About one step in three waits for the finished layout; after the others the edits pile up
      // on a layout that may still be running.
      settle(pick(0, 2) == 0);
    });
    settle(true);
    // The finished layout reaches the document's last paragraph mark. The worker is held while
    // its pages are read.
    TdxBackgroundFormatter& formatter = *control.InnerControl()->BackgroundFormatter();
    formatter.BeginDocumentUpdate();
    platform::TryFinally(
        [&] {
          TdxPageCollection& pages = control.InnerControl()->DocumentLayout()->Pages();
          // A failed ASSERT returns from this lambda only. The second lambda runs all the same and
          // releases the worker, which would otherwise stay held.
          ASSERT_FALSE(pages.Empty());
          EXPECT_TRUE(pages.Last()->PrimaryFormattingComplete());
          EXPECT_EQ(pages.Last()->GetLastPosition(&table).LogPosition(), table.DocumentEndLogPosition());
        },
        [&] { formatter.EndDocumentUpdate(); });
  });
}

}  // namespace
