// The repaint an edit asks for: only the rows it changed, the caret and the selection, and a
// picture that, painted there alone, equals a fresh paint of the whole window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/tests/TestApplication.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/ParagraphCharacterFormatter.h"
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

// Paragraphs of two or three rows each, the first page full of them.
String LongPageText(int32_t AParagraphs) {
  String text;
  for (int32_t i = 0; i < AParagraphs; ++i)
    text +=
        u"Paragraph of ordinary words that runs over its line and on to the next one, as a report "
        u"would, with a few more words.\r\n";
  return text;
}

int64_t AreaOf(const QRegion& ARegion) {
  int64_t area = 0;
  for (const QRect& rect : ARegion) area += static_cast<int64_t>(rect.width()) * rect.height();
  return area;
}

// Gathers the regions of the paint events a widget receives on the screen.
class TdxPaintRecorder : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(AEvent)->region();
    return false;
  }
  QRegion Painted;
};

void EnsureApplication() {
  EnsureTestApplication();
  InitializeControlTestFormats();
}

class TdxChangedRegionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }
  void SetUp() override {
    RegisterControlCommandDoubles();
    // Not shown: what is on the "screen" is the picture the test paints the asked region into.
    Control = std::make_unique<TdxRichEditControl>();
    Control->resize(520, 640);
    Control->InnerControl()->SetText(LongPageText(40));
    Settle();
    // The caret is drawn, so that its moves must be repainted too.
    Control->Caret().SetHidden(false);
    Screen = Fresh();
  }
  void TearDown() override {
    Control.reset();
    TdxControlCommandRegistry::Clear();
  }

  TdxDocumentModel& Model() const { return *Control->DocumentModel(); }
  TdxPieceTable& Table() const { return *static_cast<TdxPieceTable*>(Model().MainPieceTable()); }
  int32_t ParagraphStart(int32_t AIndex) const {
    return Table().Paragraphs()->GetItem(AIndex)->LogPosition();
  }
  void Select(int32_t AStart, int32_t AEnd) {
    Model().BeginUpdate();
    Model().Selection()->SetStart(AStart);
    Model().Selection()->SetEnd(AEnd);
    Model().EndUpdate();
  }
  // The worker's layout and the deferred events of the edit.
  void Settle() {
    Control->InnerControl()->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
    QApplication::processEvents();
  }
  QImage Fresh() {
    QImage image(Control->size(), QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    Control->render(&image);
    return image;
  }
  // Paints what the control asks for into the screen's picture; the region asked.
  QRegion Repaint() {
    Settle();
    const QRegion region = Control->ChangedRegion();
    if (!region.isEmpty()) Control->render(&Screen, region.boundingRect().topLeft(), region);
    return region;
  }
  // Pixels of the view that a fresh paint of the whole window draws otherwise. (The scroll bars
  // are windows of their own, which repaint themselves when they move.)
  int32_t StalePixels() {
    const QImage fresh = Fresh();
    const QRect client = Control->ClientBounds();
    int32_t differing = 0;
    for (int y = client.top(); y <= client.bottom(); ++y)
      for (int x = client.left(); x <= client.right(); ++x)
        differing += fresh.pixel(x, y) != Screen.pixel(x, y) ? 1 : 0;
    return differing;
  }
  // Random edits of every kind at random places, each followed by the repaint the control asks
  // for: after every step the screen must equal a fresh paint of the whole window.
  void RunRandomEdits(uint32_t ASeed, int32_t ASteps) {
    std::mt19937 random(ASeed);
    const auto pick = [&](int32_t AFrom, int32_t ATo) {
      return std::uniform_int_distribution<int32_t>(AFrom, std::max(AFrom, ATo))(random);
    };
    for (int32_t step = 0; step < ASteps; ++step) {
      const int32_t end = Table().DocumentEndLogPosition();
      const int32_t at = pick(0, end - 1);
      switch (step % 8) {
        case 0:
          Table().InsertText(at, step % 16 == 0 ? u"many more words typed here at once " : u"y");
          break;
        case 1:
          Table().InsertParagraph(at);
          break;
        case 2:
          if (end - at > 3) Table().DeleteContent(at, pick(1, 3), false);
          break;
        case 3: {
          // A paragraph's mark: its text joins the next paragraph.
          const int32_t paragraphs = Table().Paragraphs()->Count();
          if (paragraphs > 2) {
            const TdxParagraph* paragraph = Table().Paragraphs()->GetItem(pick(0, paragraphs - 2));
            Table().DeleteContent(paragraph->LogPosition() + paragraph->Length() - 1, 1, false);
          }
          break;
        }
        case 4: {
          TdxRunFontBoldModifier bold(step % 16 == 4);
          if (end - at > 10) Table().ApplyCharacterFormatting(at, pick(1, 10), bold);
          break;
        }
        case 5:
          Select(at, std::min(end, at + pick(0, 40)));
          break;
        case 6:
          Model().Undo();
          break;
        default:
          if (step % 24 == 7) Control->InnerControl()->SetVerticalScrollValue(pick(0, 400));
          Select(at, at);
          break;
      }
      Repaint();
      ASSERT_EQ(StalePixels(), 0) << "step " << step;
    }
  }
  int32_t ClientHeight() const { return Control->ClientBounds().height(); }

  std::unique_ptr<TdxRichEditControl> Control;
  QImage Screen;
};

// Typing, Enter, BackSpace joining two paragraphs, a selection, a colour and its undo, each in the
// middle of a long page: the region asked for is the rows the edit touched (from there down when
// rows moved), and the screen painted there alone is the whole window's fresh picture.
TEST_F(TdxChangedRegionTest, AnEditInTheMiddleOfAPageRepaintsItsRowsAndTheWindowMatchesAFullPaint) {
  const int32_t middle = ParagraphStart(6) + 20;
  Select(middle, middle);
  Repaint();
  ASSERT_EQ(StalePixels(), 0);

  struct TdxStep {
    const char* Name;
    std::function<void()> Edit;
    bool RowsMove;  // rows below come or go: the region reaches the bottom
  };
  const std::vector<TdxStep> steps = {
      {"typing",
       [&] {
         Table().InsertText(middle, u"x");
         Select(middle + 1, middle + 1);
       },
       false},
      {"Enter",
       [&] {
         Table().InsertParagraph(middle + 1);
         Select(middle + 2, middle + 2);
       },
       true},
      {"BackSpace joining the paragraphs",
       [&] {
         Table().DeleteContent(middle + 1, 1, false);
         Select(middle + 1, middle + 1);
       },
       true},
      {"a selection", [&] { Select(middle - 5, middle + 12); }, false},
      {"a colour",
       [&] {
         TdxRunForeColorModifier red(0xFFFF0000u);
         Table().ApplyCharacterFormatting(middle - 8, 6, red);
       },
       false},
      {"undo of the colour", [&] { Model().Undo(); }, false},
  };
  for (const TdxStep& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Edit();
    const QRegion region = Repaint();
    const QRect bounds = region.boundingRect();
    EXPECT_FALSE(region.isEmpty());
    if (step.RowsMove) {
      EXPECT_EQ(bounds.bottom(), Control->ClientBounds().bottom())
          << "the rows below are drawn at their new place";
      EXPECT_GT(bounds.top(), Control->ClientBounds().top() + 40) << "the rows above stay";
    } else {
      EXPECT_LT(bounds.height(), ClientHeight() / 10) << "a row or two, not the window";
    }
    EXPECT_EQ(StalePixels(), 0);
  }
  // Nothing changed: nothing is asked.
  EXPECT_TRUE(Repaint().isEmpty());
}

// Keystrokes at the start, in the middle and at the end of a paragraph, then characters typed at
// its end until its last line wraps: each is repainted in the region the control asks for, and
// the screen painted there alone equals a fresh paint of the whole window.
TEST_F(TdxChangedRegionTest, KeystrokesAcrossAParagraphAndOneThatWrapsALineMatchAFullPaint) {
  struct TdxKey {
    const char* Name;
    int32_t Paragraph;
    int32_t Offset;  // from the paragraph's start; -1: before its mark
    const char16_t* Text;
  };
  const TdxKey keys[] = {
      {"start of a paragraph", 5, 0, u"W"},
      {"middle of a paragraph", 5, 40, u"m"},
      {"end of a paragraph", 5, -1, u"."},
      {"a space at the end", 7, -1, u" "},
      {"end of a paragraph further down", 8, -1, u"z"},
      // The first page is laid out anew, and forgets its page count for a while.
      {"start of the document", 0, 0, u"Q"},
  };
  const auto position = [&](int32_t AParagraph, int32_t AOffset) {
    const TdxParagraph* paragraph = Table().Paragraphs()->GetItem(AParagraph);
    return AOffset < 0 ? paragraph->LogPosition() + paragraph->Length() - 1
                       : paragraph->LogPosition() + AOffset;
  };
  for (const TdxKey& key : keys) {
    SCOPED_TRACE(key.Name);
    const int32_t at = position(key.Paragraph, key.Offset);
    Select(at, at);
    Repaint();
    Table().InsertText(at, key.Text);
    Select(at + 1, at + 1);
    const QRegion region = Repaint();
    EXPECT_FALSE(region.isEmpty());
    EXPECT_LT(region.boundingRect().height(), ClientHeight() / 10) << "the typed row, not the window";
    EXPECT_EQ(StalePixels(), 0);
  }
  // Characters typed at a paragraph's end until its last line is full and the next word wraps: the
  // paragraph gains a row and the rows below it move down.
  bool wrapped = false;
  for (int32_t typed = 0; typed < 160 && !wrapped; ++typed) {
    const int32_t at = position(9, -1);
    Table().InsertText(at, typed % 6 == 5 ? u" " : u"w");
    Select(at + 1, at + 1);
    const QRegion region = Repaint();
    ASSERT_EQ(StalePixels(), 0) << "after " << typed + 1 << " characters";
    wrapped = region.boundingRect().bottom() == Control->ClientBounds().bottom();
  }
  EXPECT_TRUE(wrapped) << "the paragraph's last line never wrapped";
}

// A word typed key by key into the middle of a paragraph, then characters typed into the last row
// of a page until a word wraps over to the next page, in a window tall enough to show where the
// page ends and the next begins: after every key the screen, painted in the region asked for
// alone, equals a fresh paint of the whole window. (Each frame takes over what the frame before it
// read of the rows the key did not reach.)
TEST_F(TdxChangedRegionTest, TypingInTheMiddleOfAParagraphAndAtAPageEndMatchesAFullPaintAfterEveryKey) {
  Control->resize(520, 1300);
  Settle();
  Screen = Fresh();
  ASSERT_GE(Control->ActiveView()->PageViewInfos().Count(), 2) << "the next page's top is in view";

  const String word = u"quick brown fox ";
  int32_t at = ParagraphStart(3) + 37;
  Select(at, at);
  Repaint();
  for (size_t i = 0; i < word.size(); ++i, ++at) {
    SCOPED_TRACE(i);
    Table().InsertText(at, word.substr(i, 1));
    Select(at + 1, at + 1);
    const QRegion region = Repaint();
    EXPECT_FALSE(region.isEmpty());
    // The paragraph's own rows, unless it gained one and the rows below moved.
    if (region.boundingRect().bottom() != Control->ClientBounds().bottom()) {
      EXPECT_LT(region.boundingRect().height(), ClientHeight() / 8);
    }
    ASSERT_EQ(StalePixels(), 0);
  }

  TdxPageCollection& pages = Control->InnerControl()->DocumentLayout()->Pages();
  ASSERT_GE(pages.Count(), 2);
  const int32_t pageEnd = pages[0]->GetLastPosition(&Table()).LogPosition();
  at = pageEnd - 2;
  Select(at, at);
  Repaint();
  bool overToTheNextPage = false;
  for (int32_t typed = 0; typed < 200 && !overToTheNextPage; ++typed, ++at) {
    SCOPED_TRACE(typed);
    Table().InsertText(at, typed % 7 == 6 ? u" " : u"w");
    Select(at + 1, at + 1);
    Repaint();
    ASSERT_EQ(StalePixels(), 0);
    overToTheNextPage = pages[0]->GetLastPosition(&Table()).LogPosition() < at;
  }
  EXPECT_TRUE(overToTheNextPage) << "no word wrapped over to the next page";
}

// The caret put into a paragraph has it (and the next one) measured for the first key, once a
// frame is drawn: that key cuts and measures only the run it splits, wherever the caret went
// between keys, and the window still matches a full paint.
TEST_F(TdxChangedRegionTest, TheFirstKeyIntoTheCaretsParagraphMeasuresOnlyTheRunItSplits) {
  TdxMeasuredParagraphs& measured = *Control->InnerControl()->FormattingController()->MeasuredParagraphs();
  for (const int32_t paragraph : {5, 2, 9, 5, 6}) {
    SCOPED_TRACE(paragraph);
    const int32_t at = ParagraphStart(paragraph) + 23;
    Select(at, at);
    Repaint();
    const int32_t kept = measured.KeptCount();
    Table().InsertText(at, u"x");
    Select(at + 1, at + 1);
    Repaint();
    EXPECT_GT(measured.KeptCount(), kept);
    ASSERT_EQ(StalePixels(), 0);
  }
}

// A key takes one frame record: the one its repaint is found by, which the paint of that region
// keeps. Asked again once the layout is idle, with nothing changed since, the control asks for no
// repaint and takes no record; a caret moved or a scroll asks again.
TEST_F(TdxChangedRegionTest, AKeyTakesOneFrameRecordAndAnIdleLayoutNone) {
  int32_t at = ParagraphStart(4) + 11;
  Select(at, at);
  Repaint();
  for (const String typed : {u"a", u"b", u" ", u"c"}) {
    SCOPED_TRACE(platform::ToUtf8(typed));
    const uint64_t records = Control->FrameRecordCount();
    Table().InsertText(at, typed);
    Select(at + 1, at + 1);
    ++at;
    EXPECT_FALSE(Repaint().isEmpty());
    EXPECT_EQ(Control->FrameRecordCount(), records + 1);
    ASSERT_EQ(StalePixels(), 0);
    EXPECT_TRUE(Repaint().isEmpty());
    EXPECT_EQ(Control->FrameRecordCount(), records + 1);
  }
  Select(at + 40, at + 40);
  EXPECT_FALSE(Repaint().isEmpty());
  ASSERT_EQ(StalePixels(), 0);
  Control->InnerControl()->SetVerticalScrollValue(200);
  EXPECT_FALSE(Repaint().isEmpty());
  ASSERT_EQ(StalePixels(), 0);
}

// A scroll moves every pixel, and a frame that was cut short is finished by the next repaint.
TEST_F(TdxChangedRegionTest, AScrollRepaintsEverythingAndACutFrameLeavesItsRestOwed) {
  Control->InnerControl()->SetVerticalScrollValue(300);
  EXPECT_EQ(Repaint(), QRegion(Control->ClientBounds()));
  EXPECT_EQ(StalePixels(), 0);

  const int32_t at = ParagraphStart(8);
  Table().InsertText(at, u"words at the start ");
  Settle();
  const QRegion changed = Control->ChangedRegion();
  ASSERT_FALSE(changed.isEmpty());
  // Half of what changed is painted (another window covered the rest, say).
  const QRect half = changed.boundingRect().adjusted(0, 0, -changed.boundingRect().width() / 2, 0);
  Control->render(&Screen, half.topLeft(), QRegion(half));
  const QRegion owed = Control->ChangedRegion();
  EXPECT_TRUE((changed - QRegion(half)).subtracted(owed).isEmpty()) << "the other half is still asked for";
  Repaint();
  EXPECT_EQ(StalePixels(), 0);
}

TEST_F(TdxChangedRegionTest, RandomEditsRepaintedWhereAskedMatchAFreshPaintAfterEveryStep) {
  RunRandomEdits(20261219, 60);
}

// The same over a page with a table in it: an edit that reaches the table repaints it whole.
TEST_F(TdxChangedRegionTest, RandomEditsAroundATableMatchAFreshPaintAfterEveryStep) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs22";
  for (int32_t i = 0; i < 12; ++i) {
    rtf += "\\pard Paragraph of ordinary words that runs over its line and on to the next one.\\par";
    if (i == 4)
      rtf +=
          "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl Left cell text\\cell Right cell "
          "text\\cell\\row\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl Below\\cell More\\cell\\row";
  }
  rtf += "}";
  platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  Control->InnerControl()->LoadDocument(stream, TdxRichEditDocumentFormat::Rtf);
  Settle();
  ASSERT_GT(Table().Tables()->Count(), 0);
  Repaint();
  ASSERT_EQ(StalePixels(), 0);
  RunRandomEdits(7, 48);
}

// An undo through the history alone (not the undo command) reports what it changed as the
// command's does: the rows of the text that is gone are repainted, not the whole window, and no
// pixel stays stale.
TEST_F(TdxChangedRegionTest, AnUndoThroughTheHistoryRepaintsTheRowsItChanged) {
  Control->InnerControl()->SetText(u"");
  Settle();
  Repaint();
  Table().InsertText(0, u"h");
  Table().InsertText(1, u"ello");
  Repaint();
  Model().Undo();
  const QRegion repainted = Repaint();
  EXPECT_FALSE(repainted.isEmpty());
  EXPECT_NE(repainted, QRegion(Control->ClientBounds()));
  EXPECT_EQ(StalePixels(), 0);
}

// On the screen: a character typed into the middle of the page is repainted in a band of rows,
// through the queued repaint the edit's events ask for.
TEST(TdxChangedRegionOnScreen, ACharacterTypedIsPaintedInABandOfRows) {
  EnsureApplication();
  RegisterControlCommandDoubles();
  {
    TdxRichEditControl control;
    control.resize(520, 640);
    control.InnerControl()->SetText(LongPageText(40));
    control.show();
    control.InnerControl()->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    TdxPaintRecorder recorder;
    control.installEventFilter(&recorder);
    auto& table = *static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
    table.InsertText(table.Paragraphs()->GetItem(6)->LogPosition() + 20, u"x");
    control.InnerControl()->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_FALSE(recorder.Painted.isEmpty()) << "the edit is painted";
    // The row typed into, and the caret.
    const QRect client = control.ClientBounds();
    EXPECT_LT(AreaOf(recorder.Painted), static_cast<int64_t>(client.width()) * client.height() / 10);
    control.removeEventFilter(&recorder);
  }
  TdxControlCommandRegistry::Clear();
}

}  // namespace
