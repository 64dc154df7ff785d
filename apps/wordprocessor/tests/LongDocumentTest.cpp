// A long document in the main window: the keys that move by screens and to the end, the wheel, and
// the pages each frame shows, while the background formatter is still laying the document out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QWheelEvent>
#include <memory>
#include <vector>

#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/RichEditView.h"

namespace {

const ::testing::Environment* const LongDocumentApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

// About a hundred pages: numbered paragraphs of three lines each.
String LongText(int32_t AParagraphs) {
  String text;
  for (int32_t i = 1; i <= AParagraphs; ++i) {
    text += u"Paragraph " + platform::FromUtf8(std::to_string(i)) +
            u" of the long document, written so that it takes about three lines on its page, which is what "
            u"a page full of ordinary prose looks like to the layout.";
    if (i < AParagraphs) text += u"\r\n";
  }
  return text;
}

class TLongDocumentTest : public TVellumoWindowTest {
 protected:
  // The window opens on a long document written first.
  QStringList StartFiles() override {
    const String path = dxFromQString(Scratch.filePath(QStringLiteral("long.docx")));
    TdxRichEditControl writer;
    writer.InnerControl()->SetText(LongText(1500));
    Shape(*writer.DocumentModel());
    writer.SaveDocument(path);
    return {dxToQString(path)};
  }
  // What a test's document has beyond its paragraphs.
  virtual void Shape(TdxDocumentModel&) {}

  void Press(int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, AKey, AModifiers);
    QCoreApplication::sendEvent(&Editor(), &press);
    QKeyEvent release(QEvent::KeyRelease, AKey, AModifiers);
    QCoreApplication::sendEvent(&Editor(), &release);
    Settle();
  }
  // The index of the layout page that holds the caret; -1 when it is on none laid out.
  int32_t CaretPage() {
    TdxInnerRichEditControl& inner = *Editor().InnerControl();
    TdxRichEditView* view = inner.ActiveView();
    int32_t result = -1;
    inner.BeginDocumentRendering();
    TdxDocumentLayout* layout = view->DocumentLayout();
    const int32_t caret = inner.DocumentModel()->Selection()->End();
    TdxDocumentLayoutPosition position(layout, caret, inner.DocumentModel()->MainPieceTable());
    if (position.Update(layout->Pages(), TdxLayoutDetailsLevel::Page) && position.Page())
      for (int32_t i = 0; i < layout->Pages().Count(); ++i)
        if (layout->Pages()[i] == position.Page()) result = i;
    inner.EndDocumentRendering();
    return result;
  }
  int32_t DocumentEnd() const {
    auto* table = static_cast<TdxPieceTable*>(Editor().DocumentModel()->MainPieceTable());
    return table->DocumentEndLogPosition();
  }
};

// The worker is held for the whole test, so that the layout gets only as far as the keys, the
// wheel and the frames ask for: the worst case of a machine whose worker has not got far yet, the
// same on every machine.
class TdxHeldWorker {
 public:
  explicit TdxHeldWorker(TdxRichEditControl& AEditor) : FFormatter(AEditor.InnerControl()->Formatter()) {
    if (FFormatter) FFormatter->SuspendWorkThread();
  }
  ~TdxHeldWorker() {
    if (FFormatter) FFormatter->ResumeWorkThread();
  }
  TdxHeldWorker(const TdxHeldWorker&) = delete;
  TdxHeldWorker& operator=(const TdxHeldWorker&) = delete;

 private:
  TdxBackgroundFormatter* FFormatter;
};

TEST_F(TLongDocumentTest, PageDownMovesOnPastTheFirstPagesAndCtrlEndReachesTheEnd) {
  Editor().setFocus();
  const TdxHeldWorker held(Editor());
  TdxRichEditView* view = Editor().InnerControl()->ActiveView();
  ASSERT_NE(view, nullptr);
  // Each screen down moves the caret on: it never stays where a page was not laid out yet.
  int32_t previous = CaretPage();
  int32_t previousPosition = Editor().DocumentModel()->Selection()->End();
  for (int i = 1; i <= 50; ++i) {
    Press(Qt::Key_PageDown);
    const int32_t position = Editor().DocumentModel()->Selection()->End();
    ASSERT_GT(position, previousPosition) << "Page Down " << i << " left the caret where it was";
    previousPosition = position;
    const int32_t page = CaretPage();
    ASSERT_GE(page, previous);
    previous = page;
    // The caret's page is on the screen.
    bool shown = false;
    for (int32_t k = 0; k < view->PageViewInfos().Count(); ++k)
      shown = shown || view->PageViewInfos().Items(k)->Index() == page;
    ASSERT_TRUE(shown) << "after Page Down " << i << " the caret's page " << page << " is not on the screen";
  }
  EXPECT_GT(previous, 15) << "fifty screens down is well past page fifteen";
  // Ctrl+End: the caret at the end, and the view shows the last page.
  Press(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Editor().DocumentModel()->Selection()->End(), DocumentEnd());
  ASSERT_FALSE(view->PageViewInfos().Empty());
  const int32_t pages = view->DocumentLayout()->Pages().Count();
  EXPECT_GT(pages, 80);
  EXPECT_EQ(CaretPage(), pages - 1);
  EXPECT_EQ(view->PageViewInfos().Last()->Index(), pages - 1)
      << "Ctrl+End did not bring the last page on screen";
  // Ctrl+Home and Page Down to the end: the last page again.
  Press(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(CaretPage(), 0);
  for (int i = 0; i < 400 && Editor().DocumentModel()->Selection()->End() < DocumentEnd(); ++i)
    Press(Qt::Key_PageDown);
  EXPECT_EQ(Editor().DocumentModel()->Selection()->End(), DocumentEnd()) << "Page Down never reached the end";
  EXPECT_EQ(view->PageViewInfos().Last()->Index(), pages - 1);
}

// Every box of every row of the pages on the screen stands on its row: a page shown before its
// final formatting has all its boxes at the page's top, drawn over one another as one line.
std::vector<int32_t> PagesWithBoxesOffTheirRows(TdxRichEditView& AView) {
  std::vector<int32_t> pages;
  for (int32_t i = 0; i < AView.PageViewInfos().Count(); ++i) {
    const TdxPageViewInfo& info = *AView.PageViewInfos().Items(i);
    bool off = false;
    const TdxPageAreaCollection& areas = info.Page()->Areas();
    for (int32_t a = 0; a < areas.Count(); ++a)
      for (int32_t c = 0; c < areas[a]->Columns().Count(); ++c)
        for (int32_t r = 0; r < areas[a]->Columns()[c]->Rows().Count(); ++r) {
          const TdxRow* row = areas[a]->Columns()[c]->Rows()[r];
          for (int32_t k = 0; k < row->Boxes().Count() && !off; ++k) {
            const TRect& box = row->Boxes()[k]->Bounds();
            // A box may reach a little below its row (a line spacing under the font's height); it
            // never starts outside it.
            off = box.Top < row->Bounds().Top || box.Top >= row->Bounds().Bottom;
          }
        }
    if (off) pages.push_back(info.Index());
  }
  return pages;
}

// The rows of ink inside an area of a picture: runs of lines with a dark pixel, between blank ones.
int32_t InkRows(const QImage& AImage, const QRect& AArea) {
  int32_t rows = 0;
  bool inRow = false;
  for (int y = AArea.top(); y <= AArea.bottom(); ++y) {
    bool dark = false;
    for (int x = AArea.left(); x <= AArea.right() && !dark; ++x) dark = qGray(AImage.pixel(x, y)) < 128;
    if (dark && !inRow) ++rows;
    inRow = dark;
  }
  return rows;
}

TEST_F(TLongDocumentTest, TheWheelRightAfterTheLoadShowsWholePagesWithSeparateRows) {
  const TdxHeldWorker held(Editor());
  TdxRichEditView* view = Editor().InnerControl()->ActiveView();
  ASSERT_NE(view, nullptr);
  const QPointF at(Editor().width() / 2.0, Editor().height() / 2.0);
  for (int notch = 1; notch <= 60; ++notch) {
    QWheelEvent wheel(at, Editor().mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&Editor(), &wheel);
    // The frame the window system asks for after each notch.
    const QImage frame = Editor().grab().toImage();
    ASSERT_FALSE(view->PageViewInfos().Empty());
    ASSERT_TRUE(PagesWithBoxesOffTheirRows(*view).empty())
        << "notch " << notch << ": page " << PagesWithBoxesOffTheirRows(*view).front()
        << " is shown with its boxes off their rows";
    if (notch % 20 == 0) {
      // The middle of the window, inside the text: several rows of ink, not one smeared line.
      const QRect middle(Editor().width() / 3, Editor().height() / 4, Editor().width() / 3,
                         Editor().height() / 2);
      EXPECT_GT(InkRows(frame, middle), 4) << "notch " << notch;
    }
  }
  EXPECT_GE(view->PageViewInfos().First()->Index(), 2) << "sixty notches go past the first pages";
}

// Every sixty paragraphs a landscape section of fifteen, as a report's wide tables: pages of two
// sizes, each landscape section ending on a page its text fills in part.
class TLongDocumentWithWideSectionsTest : public TLongDocumentTest {
 protected:
  void Shape(TdxDocumentModel& AModel) override {
    auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
    for (int32_t at = 1440; at >= 60; at -= 60) {
      AModel.InsertSection(main.Paragraphs()->GetItem(at + 15)->LogPosition());
      AModel.InsertSection(main.Paragraphs()->GetItem(at)->LogPosition());
    }
    for (int32_t i = 1; i < AModel.Sections()->Count(); i += 2) {
      TdxSection& section = *AModel.GetSection(i);
      const int32_t width = section.Page()->Width();
      section.Page()->SetWidth(section.Page()->Height());
      section.Page()->SetHeight(width);
      section.Page()->SetLandscape(true);
    }
  }
};

TEST_F(TLongDocumentWithWideSectionsTest, PageDownAndUpGoOnPastTheWidePagesToTheEndAndBack) {
  Editor().setFocus();
  int32_t previousPosition = Editor().DocumentModel()->Selection()->End();
  for (int i = 1; i <= 400 && previousPosition < DocumentEnd(); ++i) {
    Press(Qt::Key_PageDown);
    const int32_t position = Editor().DocumentModel()->Selection()->End();
    ASSERT_GT(position, previousPosition) << "Page Down " << i << " left the caret on page " << CaretPage();
    previousPosition = position;
  }
  ASSERT_EQ(previousPosition, DocumentEnd()) << "Page Down never reached the end";
  // And Page Up back to the start, past the same changes of page size.
  for (int i = 1; i <= 400 && previousPosition > 0; ++i) {
    Press(Qt::Key_PageUp);
    const int32_t position = Editor().DocumentModel()->Selection()->End();
    ASSERT_LT(position, previousPosition) << "Page Up " << i << " left the caret on page " << CaretPage();
    previousPosition = position;
  }
  EXPECT_EQ(previousPosition, 0) << "Page Up never reached the start";
}

}  // namespace
