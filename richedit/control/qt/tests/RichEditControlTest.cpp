#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/TryFinally.h"
#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/control/DragContentMouseHandlerStates.h"
#include "richedit/control/KeyboardHandler.h"
#include "richedit/control/qt/ControlScrollBars.h"
#include "richedit/control/qt/FileDialogs.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/RichEditControlPainter.h"
#include "richedit/control/qt/ShadowedFloatingObjectPainter.h"
#include "richedit/control/qt/tests/TestApplication.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/PrintLayoutView.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/ScrollControllers.h"

namespace {

String FromQ(const QString& AText) { return AText.toStdU16String(); }

// Dialog forms that count what they were asked: the search form is a plain widget.
class TdxDialogFormsDouble : public IdxRichEditDialogForms {
 public:
  int32_t ShowParagraphForm(QWidget*, TdxParagraphFormControllerParameters&) override {
    ++ParagraphForms;
    return 0;
  }
  int32_t ShowFontForm(QWidget*, TdxFontFormControllerParameters&) override { return 0; }
  int32_t ShowBookmarkForm(QWidget*, TdxBookmarkFormControllerParameters&) override { return 0; }
  QWidget* CreateSearchForm(QWidget* AOwner, const TdxSearchFormControllerParameters&) override {
    ++SearchForms;
    auto* form = new QWidget(AOwner, Qt::Tool);
    return form;
  }
  void SetSearchFormPage(QWidget*, TdxSearchFormActivePage APage) override { LastPage = APage; }
  // The user picks 3 rows of 4 columns and confirms.
  int32_t ShowInsertTableForm(QWidget*, TdxInsertTableFormControllerParameters& AParameters) override {
    ++InsertTableForms;
    OpenedOn = AParameters.Parameters;
    AParameters.Parameters = TdxCreateTableParameters(3, 4);
    return mrOk;
  }

  // The user types PasswordAnswer, or gives up without one.
  bool QueryPassword(QWidget*, String& APassword) override {
    ++PasswordQueries;
    if (!PasswordAnswer) return false;
    APassword = *PasswordAnswer;
    return true;
  }

  int32_t InsertTableForms = 0;
  int32_t PasswordQueries = 0;
  std::optional<String> PasswordAnswer;
  TdxCreateTableParameters OpenedOn;
  int32_t ParagraphForms = 0;
  int32_t SearchForms = 0;
  TdxSearchFormActivePage LastPage = TdxSearchFormActivePage::Find;
};

class TdxRichEditControlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureTestApplication();
    InitializeDocumentFormats();
    InitializeRtfFormat();
  }
  void SetUp() override {
    RegisterControlCommandDoubles();
    TdxControlCommandRegistry::RegisterKeyCommand(TdxKeyboardTableKind::Main, 9, TShiftState(),
                                                  RecordingClass(80));
    Forms = std::make_shared<TdxDialogFormsDouble>();
    SetRichEditDialogForms(Forms);
    Window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(Window.get());
    Control = new TdxRichEditControl(Window.get());
    Other = new QWidget(Window.get());
    Other->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(Control);
    layout->addWidget(Other);
    Window->resize(500, 700);
    Window->show();
    QApplication::setActiveWindow(Window.get());
    Control->setFocus();
    Settle();
  }
  void TearDown() override {
    Window.reset();
    SetRichEditDialogForms(nullptr);
    SetKeyboardTickCountProvider(nullptr);
    TdxControlCommandRegistry::Clear();
  }

  static void Settle(int AMilliseconds = 0) {
    QElapsedTimer timer;
    timer.start();
    do {
      QApplication::processEvents();
      if (AMilliseconds > 0) QThread::msleep(5);
    } while (timer.elapsed() < AMilliseconds);
    QApplication::processEvents();
  }
  // A key as the window system delivers it to the focused widget.
  static void Key(QWidget* ATarget, int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier,
                  const QString& AText = QString()) {
    QKeyEvent press(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(ATarget, &press);
    QKeyEvent release(QEvent::KeyRelease, AKey, AModifiers, AText);
    QApplication::sendEvent(ATarget, &release);
  }
  void Type(const QString& AText) {
    for (const QChar ch : AText) {
      const int key = ch == u' ' ? static_cast<int>(Qt::Key_Space) : static_cast<int>(ch.toUpper().unicode());
      Key(Control, key, Qt::NoModifier, QString(ch));
    }
  }
  String Text() const { return DocumentText(*Control->DocumentModel()); }
  static std::vector<TdxExecutedCommand>& Log() { return ExecutedCommands(); }

  std::shared_ptr<TdxDialogFormsDouble> Forms;
  std::unique_ptr<QWidget> Window;
  TdxRichEditControl* Control = nullptr;
  QWidget* Other = nullptr;
};

TEST_F(TdxRichEditControlTest, ToolkitKeysReachTheShortcutTable) {
  struct TCase {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    int32_t Id;
  };
  for (const TCase& c : {TCase{Qt::Key_B, Qt::ControlModifier, 48}, TCase{Qt::Key_3, Qt::ControlModifier, 66},
                         TCase{Qt::Key_Return, Qt::ControlModifier, 39},
                         TCase{Qt::Key_Enter, Qt::ControlModifier | Qt::ShiftModifier, 40},
                         TCase{Qt::Key_Left, Qt::NoModifier, 2}}) {
    SCOPED_TRACE(c.Id);
    Log().clear();
    Key(Control, c.Key, c.Modifiers);
    EXPECT_EQ(Log(), (std::vector<TdxExecutedCommand>{{c.Id, String()}}));
  }
}

TEST_F(TdxRichEditControlTest, AShortcutHandlerThatHandlesStopsTheCommand) {
  Control->OnShortCut().Subscribe([](TdxRichEditShortCutEventArgs& AArgs) { AArgs.SetHandled(true); });
  Key(Control, Qt::Key_B, Qt::ControlModifier);
  EXPECT_TRUE(Log().empty());
}

TEST_F(TdxRichEditControlTest, TypedTextWaitsForTheEndOfTheTurnAndGoesInByWords) {
  uint32_t now = 5000;
  SetKeyboardTickCountProvider([&] { return now; });
  Type("x");  // the first key after a pause goes in at once; the interval counts from there
  EXPECT_EQ(Text(), u"x");
  Log().clear();
  Type("ab cd");
  EXPECT_EQ(Text(), u"x");
  now += 150;
  Settle(250);
  EXPECT_EQ(Log(), (std::vector<TdxExecutedCommand>{{324, u"ab "}, {324, u"cd"}}));
  EXPECT_EQ(Text(), u"xab cd");
}

// Ctrl with the minus key (with or without Shift) carries the hyphen as its text, in the Russian
// layout as in the English one; no table takes it, and no hyphen may reach the document.
TEST_F(TdxRichEditControlTest, CtrlWithTheMinusKeyTypesNoHyphen) {
  Type("a");
  Key(Control, Qt::Key_Minus, Qt::ControlModifier, QStringLiteral("-"));
  Key(Control, Qt::Key_Underscore, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("_"));
  Type("b");
  Control->FlushPendingTextInput();
  Settle();
  EXPECT_EQ(Text(), u"ab");
}

// Keys as a person types them, each in a turn of the event loop of its own, with the flush
// timer's tick (nothing pending) just before each: every letter is in the document when its turn
// ends, at a person's pace and at a fast typist's. Keys queued together still go in as one piece.
TEST_F(TdxRichEditControlTest, AKeyThatArrivesAloneGoesInWithinItsTurn) {
  uint32_t now = 5000;
  SetKeyboardTickCountProvider([&] { return now; });
  const auto post = [this](const QString& AText) {
    const int key = static_cast<int>(AText.at(0).toUpper().unicode());
    QApplication::postEvent(Control, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, AText));
    QApplication::postEvent(Control, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, AText));
  };
  // The posted key, then what it left for the end of its turn.
  const auto turn = [] {
    QApplication::processEvents();
    QApplication::processEvents();
  };
  String typed;
  for (const uint32_t pace : {150u, 30u}) {
    SCOPED_TRACE(pace);
    for (const char letter : std::string("word")) {
      now += pace - 10;
      Control->FlushPendingTextInput();  // the timer's tick
      now += 10;
      post(QString(QChar(letter)));
      turn();
      typed += static_cast<Char>(letter);
      ASSERT_EQ(Text().substr(0, typed.size()), typed);
    }
  }
  Log().clear();
  now += 30;
  for (const char letter : std::string("abc")) post(QString(QChar(letter)));
  turn();
  EXPECT_EQ(Log(), (std::vector<TdxExecutedCommand>{{324, u"abc"}}));
}

TEST_F(TdxRichEditControlTest, AClickASaveOrTheFocusLeavingKeepsTheLastCharacter) {
  SetKeyboardTickCountProvider([] { return 1u; });  // the clock stands still: only the mend flushes
  Type("xy");
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Control, &press);
  EXPECT_EQ(Text(), u"xy");

  Type("z");
  Key(Control, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Log().back(), (TdxExecutedCommand{84, String()}));
  EXPECT_EQ(Text(), u"xyz");

  Type("w");
  Other->setFocus();
  Settle();
  EXPECT_EQ(Text(), u"xyzw");
}

TEST_F(TdxRichEditControlTest, TabReachesTheEditorOnlyWhenItWantsTabs) {
  Key(Control, Qt::Key_Tab);
  EXPECT_EQ(Log(), (std::vector<TdxExecutedCommand>{{80, String()}}));
  EXPECT_TRUE(Control->hasFocus());

  Log().clear();
  Control->SetWantTabs(false);
  Key(Control, Qt::Key_Tab);
  Settle();
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(Other->hasFocus());
}

TEST_F(TdxRichEditControlTest, TheViewsArePrintLayoutSimpleAndDraft) {
  ASSERT_NE(Control->Views(), nullptr);
  ASSERT_EQ(Control->Views()->ViewCount(), 3);
  EXPECT_EQ(Control->Views()->GetView(0)->Type(), TdxRichEditViewType::PrintLayout);
  EXPECT_EQ(Control->Views()->GetView(1)->Type(), TdxRichEditViewType::Simple);
  EXPECT_EQ(Control->Views()->GetView(2)->Type(), TdxRichEditViewType::Draft);
  EXPECT_EQ(Control->ActiveViewType(), TdxRichEditViewType::PrintLayout);
  Control->SetActiveViewType(TdxRichEditViewType::Draft);
  EXPECT_EQ(Control->ActiveView(), Control->Views()->GetView(2));
}

TEST_F(TdxRichEditControlTest, TheSimpleViewLaysTheTextOutAsWideAsTheControl) {
  String text;
  for (int i = 0; i < 8; ++i)
    text += u"words words words words words words words words words words words\r\n";
  Control->InnerControl()->SetText(text);
  Control->SetActiveViewType(TdxRichEditViewType::Simple);
  Settle(50);
  TdxRichEditView* view = Control->ActiveView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Type(), TdxRichEditViewType::Simple);
  const auto stripWidth = [&] {
    TdxBackgroundFormatter& formatter = *Control->InnerControl()->BackgroundFormatter();
    formatter.WaitForPrimaryLayoutComplete();
    formatter.BeginDocumentUpdate();
    const int32_t width = Control->InnerControl()->DocumentLayout()->Pages()[0]->Bounds().Width();
    formatter.EndDocumentUpdate();
    return width;
  };
  // The strip of the simple view is the view's width in layout units, at any size of the window.
  for (int width : {500, 300}) {
    SCOPED_TRACE(width);
    Window->resize(width, 700);
    Settle(50);
    EXPECT_EQ(stripWidth(), static_cast<int32_t>(view->Bounds().Width() / view->ScaleFactor()));
  }
}

// The bounds of the pixels darker than mid-grey (text ink on the page) inside an area.
QRect InkBounds(const QImage& AImage, const QRect& AArea) {
  QRect ink;
  const QRect area = AArea.intersected(AImage.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(AImage.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  return ink;
}

// The draft and simple views show their text inside the view's padding: painting, the caret and
// the mouse all count from the padded corner, and a new padding moves all three at once.
TEST_F(TdxRichEditControlTest, TheDraftAndSimpleViewsPaintTheCaretAndTheMouseInsideThePadding) {
  Control->InnerControl()->SetText(u"Hello world");
  for (const TdxRichEditViewType type : {TdxRichEditViewType::Draft, TdxRichEditViewType::Simple}) {
    SCOPED_TRACE(static_cast<int>(type));
    Control->SetActiveViewType(type);
    TdxRichEditView* view = Control->ActiveView();
    ASSERT_EQ(view->Type(), type);
    TdxRichEditControlPadding& padding = type == TdxRichEditViewType::Draft
                                             ? static_cast<TdxDraftView*>(view)->Padding()
                                             : static_cast<TdxSimpleView*>(view)->Padding();
    const auto settled = [&] {
      Control->InnerControl()->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
      Settle(50);
    };
    settled();
    const QRect client = Control->ClientBounds();
    // No rulers beside this control: the padding is the default one.
    EXPECT_EQ(view->ActualPadding(), padding.Value());
    EXPECT_EQ(Control->ViewPixelBounds(),
              client.adjusted(padding.Left(), padding.Top(), -padding.Right(), -padding.Bottom()));
    for (const int32_t left : {padding.Left(), 45}) {
      SCOPED_TRACE(left);
      padding.SetLeft(left);
      settled();
      const QRect area = Control->ViewPixelBounds();
      ASSERT_EQ(area.left(), client.left() + left);
      EXPECT_EQ(view->Bounds().Width(), area.width());
      // The caret at the end of the text, out of the way of the text's first letter.
      Control->DocumentModel()->Selection()->SetStart(11);
      Control->DocumentModel()->Selection()->SetEnd(11);
      Control->update();
      settled();
      const QImage shot = Control->grab().toImage();
      const QRect ink = InkBounds(shot, client);
      ASSERT_FALSE(ink.isEmpty()) << "no text on the screen";
      // The "H" starts just inside the padding (its side bearing is a pixel or two), the first row
      // just below the top padding.
      EXPECT_GE(ink.left(), area.left());
      EXPECT_LE(ink.left(), area.left() + 4);
      EXPECT_GE(ink.top(), area.top());
      EXPECT_LE(ink.top(), area.top() + 12);
      // The padding shows the page's colour, not the grey around print layout pages.
      EXPECT_EQ(shot.pixel(client.left() + 2, client.top() + 40),
                shot.pixel(area.left() + 60, area.top() + 40));
      // The caret before the text stands at the view's left edge, on the control.
      Control->DocumentModel()->Selection()->SetStart(0);
      Control->DocumentModel()->Selection()->SetEnd(0);
      Control->update();
      settled();
      const QRect caret = static_cast<QWidget*>(Control)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
      EXPECT_NEAR(caret.left(), area.left(), 1);
      EXPECT_GE(caret.top(), area.top());
      // A point of the control reaches the mouse states less the view's corner.
      const TPoint point =
          Control->InnerControl()->MouseController()->ConvertPoint(TPoint{area.left() + 30, area.top() + 8});
      EXPECT_NEAR(point.X, 30, 1);
      EXPECT_NEAR(point.Y, 8, 1);
    }
    // A point in the padding beside the text, or below its last row, still finds the nearest
    // character: the strip has no page edges to miss.
    Control->InnerControl()->BeginDocumentRendering();
    for (const TPoint at : {TPoint{-5, 8}, TPoint{30, 300}}) {
      SCOPED_TRACE(testing::Message() << at.X << "," << at.Y);
      EXPECT_NE(view->CalculateNearestCharacterHitTest(at, Control->DocumentModel()->MainPieceTable()),
                nullptr);
    }
    Control->InnerControl()->EndDocumentRendering();
    padding.Reset();
  }
  // A first line that hangs left of the text shows in three quarters of the padding, no further.
  Control->SetActiveViewType(TdxRichEditViewType::Draft);
  Control->InnerControl()->SetRtfText(u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\fi-150\\f0 Hello\\par}");
  Control->DocumentModel()->Selection()->SetStart(5);
  Control->DocumentModel()->Selection()->SetEnd(5);
  Control->InnerControl()->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  Settle(50);
  const QRect area = Control->ViewPixelBounds();
  const int32_t left = Control->ActiveView()->ActualPadding().Left;
  const QRect ink = InkBounds(Control->grab().toImage(), Control->ClientBounds());
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_LT(ink.left(), area.left() - left / 2);
  EXPECT_GE(ink.left(), area.left() - left * 3 / 4);
}

// The widest run of page-coloured pixels along a row through the middle of the window.
int WidestPageRun(const QImage& AImage, QRgb APage) {
  int widest = 0, run = 0;
  const int y = AImage.height() / 2;
  for (int x = 0; x < AImage.width(); ++x) {
    run = AImage.pixel(x, y) == APage ? run + 1 : 0;
    widest = std::max(widest, run);
  }
  return widest;
}

TEST_F(TdxRichEditControlTest, TheZoomIsOneAt100PercentAndAZoomRepaintsThePagesAtTheirNewSize) {
  Window->resize(1100, 700);
  Settle(50);
  TdxRichEditView* view = Control->ActiveView();
  ASSERT_NE(view, nullptr);
  // 100 %: a layout unit of 1/300 inch is DpiX / 300 pixels.
  EXPECT_FLOAT_EQ(view->ZoomFactor(), 1.0f);
  EXPECT_FLOAT_EQ(view->ScaleFactor(), Control->DpiX() / 300.0f);
  Control->InnerControl()->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  Settle(50);
  const QRgb white = qRgb(255, 255, 255);
  const int full = WidestPageRun(Control->grab().toImage(), white);
  ASSERT_GT(full, 500);  // the whole width of a page at 100 %

  int32_t refreshes = 0;
  int32_t zooms = 0;
  Control->OnRefreshed.Subscribe([&] { ++refreshes; });
  Control->InnerControl()->OnZoomChanged.Subscribe([&] { ++zooms; });
  view->SetZoomFactor(0.5f);
  EXPECT_FLOAT_EQ(view->ScaleFactor(), 0.5f * Control->DpiX() / 300.0f);
  EXPECT_GE(refreshes, 1);  // the window is asked to paint again
  EXPECT_EQ(zooms, 1);      // and the rulers to follow
  Settle(50);
  const int half = WidestPageRun(Control->grab().toImage(), white);
  EXPECT_NEAR(half, full / 2, 3);
}

// The left edge of the page at the window's middle height (-1: none).
static int PageLeftEdge(const QImage& AImage, QRgb APage) {
  const int y = AImage.height() / 2;
  for (int x = 0; x < AImage.width(); ++x)
    if (AImage.pixel(x, y) == APage) return x;
  return -1;
}

// Zoomed past the window's width and scrolled to the right, the page comes back where it was at
// 100 %: once the page fits again nothing is left scrolled out of sight.
TEST_F(TdxRichEditControlTest, ZoomingBackAfterAHorizontalScrollPutsThePageWhereItWas) {
  Window->resize(1100, 700);
  TdxRichEditView* view = Control->ActiveView();
  ASSERT_NE(view, nullptr);
  Control->InnerControl()->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  Settle(50);
  const QRgb white = qRgb(255, 255, 255);
  const int before = PageLeftEdge(Control->grab().toImage(), white);
  ASSERT_GT(before, 0);

  view->SetZoomFactor(3.0f);
  Control->InnerControl()->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  Settle(50);
  QScrollBar& bar = Control->ScrollBars()->HorizontalBar();
  ASSERT_GT(bar.maximum(), 0);                          // three times the page is wider than the window
  bar.triggerAction(QAbstractSlider::SliderToMaximum);  // as the user drags it to the end
  Settle(50);
  ASSERT_GT(view->PageViewInfoGenerator().LeftInvisibleWidth(), 0);

  view->SetZoomFactor(1.0f);
  Control->InnerControl()->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  Settle(50);
  EXPECT_EQ(view->PageViewInfoGenerator().LeftInvisibleWidth(), 0);
  EXPECT_EQ(PageLeftEdge(Control->grab().toImage(), white), before);
}

// A repaint of part of the window draws only the rows it reaches, and draws them as the whole
// window's paint does: a band cutting rows at both edges, in the page's middle, matches pixel for
// pixel (the rest of the picture is left as it was).
TEST_F(TdxRichEditControlTest, ARepaintOfABandDrawsItsRowsAsTheWholeWindowDoes) {
  String text;
  for (int32_t i = 0; i < 40; ++i) text += u"Rows of words that run across the page to fill it.\r\n";
  Control->InnerControl()->SetText(text);
  Control->InnerControl()->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  Settle(50);
  const QImage whole = Control->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int firstInk = -1;
  for (int y = 0; y < whole.height() && firstInk < 0; ++y)
    for (int x = 0; x < whole.width() && firstInk < 0; ++x)
      if (qGray(whole.pixel(x, y)) < 100) firstInk = y;
  ASSERT_GE(firstInk, 0) << "no text on the page";
  // From the middle of a row of text down across several more.
  const QRect band(0, firstInk + 120 + 5, Control->width(), 70);
  ASSERT_LT(band.bottom(), whole.height());
  QImage part(Control->size(), QImage::Format_RGB32);
  part.fill(qRgb(255, 0, 255));
  Control->render(&part, band.topLeft(), QRegion(band));
  int differing = 0, ink = 0;
  for (int y = band.top(); y <= band.bottom(); ++y)
    for (int x = band.left(); x <= band.right(); ++x) {
      differing += whole.pixel(x, y) != part.pixel(x, y) ? 1 : 0;
      ink += qGray(whole.pixel(x, y)) < 100 ? 1 : 0;
    }
  EXPECT_GT(ink, 200) << "the band holds text";
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(part.pixel(5, band.top() - 10), qRgb(255, 0, 255)) << "above the band nothing is drawn";
}

// What a frame shows of the pages: the columns that hold page (white) pixels, and the dark
// pixels of the text on them.
struct TdxFrameInk {
  int PageColumns = 0;
  int TextPixels = 0;
};
TdxFrameInk InkOf(const QImage& AImage) {
  TdxFrameInk ink;
  for (int x = 0; x < AImage.width(); ++x) {
    bool page = false;
    for (int y = 0; y < AImage.height(); ++y) {
      const QRgb pixel = AImage.pixel(x, y);
      page = page || pixel == qRgb(255, 255, 255);
      if (qGray(pixel) < 100) ++ink.TextPixels;
    }
    if (page) ++ink.PageColumns;
  }
  return ink;
}

TEST_F(TdxRichEditControlTest, AnotherLayoutUnitShowsTheSamePagesAtTheSameSize) {
  Window->resize(1100, 700);
  String text;
  for (int i = 0; i < 150; ++i) text += u"a line of text that the pages show\r\n";
  Control->InnerControl()->SetText(text);
  const auto pages = [&] {
    TdxBackgroundFormatter& formatter = *Control->InnerControl()->BackgroundFormatter();
    formatter.WaitForPrimaryLayoutComplete();
    formatter.BeginDocumentUpdate();
    const int32_t count = Control->InnerControl()->DocumentLayout()->Pages().Count();
    formatter.EndDocumentUpdate();
    return count;
  };
  const int32_t before = pages();
  ASSERT_GT(before, 1);
  Settle(50);
  const TdxFrameInk shown = InkOf(Control->grab().toImage());
  ASSERT_GT(shown.PageColumns, 500);
  ASSERT_GT(shown.TextPixels, 500);

  Control->SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
  EXPECT_EQ(Control->LayoutUnit(), TdxDocumentLayoutUnit::Twip);
  EXPECT_FLOAT_EQ(Control->ActiveView()->ScaleFactor(), Control->DpiX() / 1440.0f);
  EXPECT_EQ(pages(), before);
  Settle(50);
  // The text is measured anew: drawn at its size, not as the placeholders of tiny text.
  const TdxFrameInk twips = InkOf(Control->grab().toImage());
  EXPECT_NEAR(twips.PageColumns, shown.PageColumns, 2);
  EXPECT_NEAR(twips.TextPixels, shown.TextPixels, shown.TextPixels / 5);
  // Typing goes on in the new unit.
  SetKeyboardTickCountProvider([] { return 1u; });
  Type("more");
  Control->FlushPendingTextInput();
  EXPECT_EQ(Text().substr(0, 4), u"more");
  EXPECT_EQ(pages(), before);
}

// The gaps between the pages are layout units: laid out in twips (and back) the pages stand as
// far apart on the screen as before, not a fifth as far.
TEST_F(TdxRichEditControlTest, AnotherLayoutUnitKeepsTheGapsBetweenThePages) {
  Window->resize(1100, 700);
  Control->InnerControl()->SetText(u"a page");
  const auto gaps = [&] {
    Control->InnerControl()->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
    const TdxRichEditView& view = *Control->ActiveView();
    const float scale = view.ScaleFactor();
    return std::make_pair(view.PageViewInfoGenerator().HorizontalPageGap() * scale,
                          view.PageViewInfoGenerator().VerticalPageGap() * scale);
  };
  const auto before = gaps();
  ASSERT_GT(before.first, 10.0f);
  for (const TdxDocumentLayoutUnit unit : {TdxDocumentLayoutUnit::Twip, TdxDocumentLayoutUnit::Document}) {
    SCOPED_TRACE(static_cast<int>(unit));
    Control->SetLayoutUnit(unit);
    const auto after = gaps();
    EXPECT_NEAR(after.first, before.first, 0.5f);
    EXPECT_NEAR(after.second, before.second, 0.5f);
  }
}

TEST_F(TdxRichEditControlTest, TheVerticalBarShowsTheDocumentsHeightAtEveryZoom) {
  Window->resize(1100, 700);
  String text;
  for (int i = 0; i < 120; ++i) text += u"a line of text\r\n";
  Control->InnerControl()->SetText(text);
  QScrollBar& bar = Control->ScrollBars()->VerticalBar();
  TdxRichEditView* view = Control->ActiveView();
  ASSERT_NE(view, nullptr);
  for (float zoom : {1.0f, 0.3f}) {
    SCOPED_TRACE(zoom);
    view->SetZoomFactor(zoom);
    Control->InnerControl()->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
    Settle(50);
    Control->grab();
    const TdxPageViewInfoGenerator& rows = view->PageViewInfoGenerator();
    // Heights under 32768 layout units go onto the bar one to one: its page is the visible
    // height, and its maximum, the last top position, the total height less that page.
    ASSERT_LT(rows.TotalHeight(), 32768);
    EXPECT_EQ(bar.pageStep(), std::min(rows.VisibleHeight(), rows.TotalHeight()));
    EXPECT_EQ(bar.maximum(), std::max<int64_t>(0, rows.TotalHeight() - rows.VisibleHeight()));
    if (zoom == 1.0f) {
      EXPECT_GT(bar.maximum(), 0);  // three pages at 100 % do not fit
    }
  }
}

TEST_F(TdxRichEditControlTest, ARedrawAskedInsideAnUpdateHappensOnceAtTheLastEnd) {
  Settle(50);
  int32_t refreshes = 0;
  Control->OnRefreshed.Subscribe([&] { ++refreshes; });
  Control->BeginUpdate();
  Control->BeginUpdate();
  Control->RedrawContent();
  Control->RedrawContent();
  Control->EndUpdate();
  Settle();
  EXPECT_EQ(refreshes, 0);
  Control->RedrawContent();
  Control->EndUpdate();
  Settle();
  EXPECT_EQ(refreshes, 1);
}

TEST_F(TdxRichEditControlTest, SaveDocumentByNameChoosesTheFormatFromTheName) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  Type("saved");
  const String report = FromQ(folder.filePath("report"));
  Control->SaveDocument(report);
  QFile written(folder.filePath("report.rtf"));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.readAll().startsWith("{\\rtf"));

  Control->SaveDocument(FromQ(folder.filePath("x.")));
  EXPECT_TRUE(QFile::exists(folder.filePath("x.rtf")));
  Control->SaveDocument(FromQ(folder.filePath("y.rtf")));
  QFile named(folder.filePath("y.rtf"));
  ASSERT_TRUE(named.open(QIODevice::ReadOnly));
  EXPECT_TRUE(named.readAll().contains("saved"));
  EXPECT_THROW_MESSAGE(Control->SaveDocument(String(u"bad\0name.rtf", 12)), platform::Exception,
                       u"Invalid characters in file name");
}

TEST_F(TdxRichEditControlTest, TheDocumentIsTheObjectApiOfTheControlsTextForAsLongAsTheControlLives) {
  const std::shared_ptr<TdxNativeDocument> document = Control->NativeDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(Control->NativeDocument(), document);
  EXPECT_EQ(Control->Document(), std::static_pointer_cast<IdxRichEditDocument>(document));
  document->AppendText(u"through the API");
  EXPECT_NE(Text().find(u"through the API"), String::npos);
  // The caret a program sets is the control's.
  document->SetCaretPosition(*document->CreatePosition(7));
  EXPECT_EQ(Control->DocumentModel()->Selection()->End(), 7);
  Window.reset();
  EXPECT_THROW_MESSAGE(document->AppendText(u"late"), platform::InvalidOperationException,
                       u"Error: this document is no longer valid");
}

TEST_F(TdxRichEditControlTest, TheFindFormOpensOnceAndAgainAfterItCloses) {
  Control->ShowFindForm();
  Control->ShowReplaceForm();
  EXPECT_EQ(Forms->SearchForms, 1);
  EXPECT_EQ(Forms->LastPage, TdxSearchFormActivePage::Replace);
  ASSERT_NE(Control->SearchForm(), nullptr);
  Control->SearchForm()->close();
  Settle();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Control->SearchForm(), nullptr);
  Control->ShowFindForm();
  EXPECT_EQ(Forms->SearchForms, 2);
}

TEST_F(TdxRichEditControlTest, AParagraphFormHandlerWithOkAppliesWithoutADialog) {
  TdxParagraphFormControllerParameters* seen = nullptr;
  Control->OnParagraphFormShowing.Subscribe(
      [&](TdxBaseFormShowingEventArgs<TdxParagraphFormControllerParameters>& AArgs) {
        seen = &AArgs.Parameters();
        AArgs.Parameters().ParagraphProperties.MutableInfo().SetLeftIndent(720);
        AArgs.SetHandled(true);
        AArgs.SetDialogResult(mrOk);
      });
  int32_t applied = -1;
  Control->ShowParagraphForm(
      TdxMergedParagraphProperties(),
      [&](const TdxMergedParagraphProperties& AResult) { applied = AResult.Info().LeftIndent(); });
  EXPECT_NE(seen, nullptr);
  EXPECT_EQ(applied, 720);
  EXPECT_EQ(Forms->ParagraphForms, 0);

  // Handled with another result: neither the dialog nor the callback.
  Control->OnParagraphFormShowing.Clear();
  Control->OnParagraphFormShowing.Subscribe(
      [](TdxBaseFormShowingEventArgs<TdxParagraphFormControllerParameters>& AArgs) {
        AArgs.SetHandled(true);
      });
  applied = -1;
  Control->ShowParagraphForm(TdxMergedParagraphProperties(),
                             [&](const TdxMergedParagraphProperties&) { applied = 1; });
  EXPECT_EQ(applied, -1);
  EXPECT_EQ(Forms->ParagraphForms, 0);
}

TEST_F(TdxRichEditControlTest, TheInsertTableFormGivesTheChosenSizeOrTheHandlersOne) {
  std::vector<std::pair<int32_t, int32_t>> inserted;
  const auto insert = [&](const TdxCreateTableParameters& AChosen) {
    inserted.emplace_back(AChosen.RowCount, AChosen.ColumnCount);
  };
  Control->ShowInsertTableForm(TdxCreateTableParameters(2, 5), insert);
  EXPECT_EQ(Forms->InsertTableForms, 1);
  EXPECT_EQ(Forms->OpenedOn.RowCount, 2);
  EXPECT_EQ(Forms->OpenedOn.ColumnCount, 5);

  // A handler that answers OK replaces the form with its own size; one that answers otherwise
  // inserts nothing.
  int32_t result = mrOk;
  Control->OnInsertTableFormShowing.Subscribe(
      [&](TdxBaseFormShowingEventArgs<TdxInsertTableFormControllerParameters>& AArgs) {
        AArgs.Parameters().Parameters = TdxCreateTableParameters(7, 1);
        AArgs.SetHandled(true);
        AArgs.SetDialogResult(result);
      });
  Control->ShowInsertTableForm(TdxCreateTableParameters(2, 5), insert);
  result = 2;
  Control->ShowInsertTableForm(TdxCreateTableParameters(2, 5), insert);
  EXPECT_EQ(inserted, (std::vector<std::pair<int32_t, int32_t>>{{3, 4}, {7, 1}}));
  EXPECT_EQ(Forms->InsertTableForms, 1);
}

// Opening an encrypted document asks the program's handler for the password first, and the
// password dialog only when no handler answered; a user who gives up keeps the open document.
TEST_F(TdxRichEditControlTest, AnEncryptedDocumentAsksTheProgramThenTheUserForItsPassword) {
  InitializeOpenXmlFormat();
  QTemporaryDir folder;
  const String secret = FromQ(folder.filePath("secret.docx"));
  {
    TdxRichEditControl writer;
    writer.InnerControl()->SetRtfText(u"{\\rtf1 hidden words\\par}");
    TdxDocumentFormatSettings::Of(*writer.DocumentModel()).EncryptionProperties().SetPassword(u"pw");
    writer.SaveDocument(secret, TdxRichEditDocumentFormat::OpenXml);
  }
  const auto text = [this] {
    String result = Control->InnerControl()->Text();
    while (!result.empty() && (result.back() == u'\r' || result.back() == u'\n')) result.pop_back();
    return platform::ToUtf8(result);
  };
  int32_t asked = 0;
  bool answer = true;
  Control->OnDocumentEncryptionQueryPassword.Subscribe(
      [&](TdxDocumentEncryptionQueryPasswordEventArgs& AArgs) {
        ++asked;
        if (!answer) return;
        AArgs.Password = u"pw";
        AArgs.Handled = true;
      });
  Control->LoadDocument(secret, TdxRichEditDocumentFormat::OpenXml);
  EXPECT_EQ(text(), "hidden words");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Forms->PasswordQueries, 0);

  answer = false;
  Forms->PasswordAnswer = u"pw";
  Control->InnerControl()->SetRtfText(u"{\\rtf1 open\\par}");
  Control->LoadDocument(secret, TdxRichEditDocumentFormat::OpenXml);
  EXPECT_EQ(text(), "hidden words");
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Forms->PasswordQueries, 1);

  Forms->PasswordAnswer.reset();
  Control->InnerControl()->SetRtfText(u"{\\rtf1 open\\par}");
  try {
    Control->LoadDocument(secret, TdxRichEditDocumentFormat::OpenXml);
  } catch (const std::exception&) {
    // Giving up may be reported; the document must stay as it was either way.
  }
  EXPECT_EQ(text(), "open");
  EXPECT_EQ(Forms->PasswordQueries, 2);
}

TEST_F(TdxRichEditControlTest, AReadOnlyControlShowsItsCaretOnlyWhenAsked) {
  EXPECT_FALSE(Control->Caret().Hidden());
  Other->setFocus();
  Settle();
  EXPECT_TRUE(Control->Caret().Hidden());
  Control->SetReadOnly(true);
  Control->SetShowCaretInReadOnly(false);
  Control->setFocus();
  Settle();
  EXPECT_TRUE(Control->Caret().Hidden());
  Control->SetShowCaretInReadOnly(true);
  EXPECT_FALSE(Control->Caret().Hidden());
}

// A control of its own window, in the simple view, typed into word by word.
class TdxAutoSizedControl {
 public:
  TdxAutoSizedControl(int AWidth, int AHeight) {
    Control.SetActiveViewType(TdxRichEditViewType::Simple);
    Control.resize(AWidth, AHeight);
    Control.show();
    SetKeyboardTickCountProvider([] { return 1u; });
  }
  void Type(const QString& AText) {
    for (const QChar ch : AText) {
      const int key = ch == u' ' ? static_cast<int>(Qt::Key_Space) : static_cast<int>(ch.toUpper().unicode());
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(&Control, &press);
    }
    Control.FlushPendingTextInput();
  }
  // Waits until the control's size satisfies APredicate (the layout is made in the background).
  template <typename TPredicate>
  bool WaitForSize(TPredicate APredicate) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
      QApplication::processEvents();
      if (APredicate(Control.size())) return true;
      QThread::msleep(5);
    }
    return APredicate(Control.size());
  }
  TdxRichEditControl Control;
};

TEST_F(TdxRichEditControlTest, AVerticallyAutoSizedControlGrowsInHeightAsTextIsTyped) {
  TdxAutoSizedControl sized(240, 40);
  sized.Control.SetAutoSizeMode(TdxRichEditAutoSizeMode::Vertical);
  sized.Type("one");
  ASSERT_TRUE(sized.WaitForSize([](const QSize& ASize) { return ASize.height() != 40; }));
  const int oneLine = sized.Control.height();
  EXPECT_EQ(sized.Control.width(), 240);
  // Enough words to wrap onto several lines at this width.
  sized.Type(" two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen");
  ASSERT_TRUE(sized.WaitForSize([&](const QSize& ASize) { return ASize.height() >= oneLine + 30; }))
      << sized.Control.height() << " against " << oneLine;
  EXPECT_EQ(sized.Control.width(), 240);
  EXPECT_EQ(sized.Control.size(), sized.Control.ContentSize());
  EXPECT_EQ(sized.Control.sizeHint(), sized.Control.ContentSize());

  // Without auto-size the control keeps whatever size it is given.
  sized.Control.SetAutoSizeMode(TdxRichEditAutoSizeMode::None);
  sized.Control.resize(240, 40);
  sized.Type(" sixteen seventeen eighteen nineteen twenty");
  QApplication::processEvents();
  EXPECT_EQ(sized.Control.size(), QSize(240, 40));
}

TEST_F(TdxRichEditControlTest, AHorizontallyAutoSizedControlFollowsTheLongestLineUpToItsMaximumWidth) {
  TdxAutoSizedControl sized(60, 80);
  sized.Control.SetAutoSizeMode(TdxRichEditAutoSizeMode::Horizontal);
  sized.Type("short");
  ASSERT_TRUE(sized.WaitForSize([](const QSize& ASize) { return ASize.width() != 60; }));
  const int shortWidth = sized.Control.width();
  sized.Type(" and then a good deal longer");
  ASSERT_TRUE(sized.WaitForSize([&](const QSize& ASize) { return ASize.width() > shortWidth + 40; }));
  EXPECT_EQ(sized.Control.height(), 80);
  // At its maximum width the control stops growing and the text wraps there.
  const int limit = sized.Control.width() + 20;
  sized.Control.setMaximumWidth(limit);
  sized.Type(" and longer still, far beyond what the limit lets the control show on one line");
  ASSERT_TRUE(sized.WaitForSize([&](const QSize& ASize) { return ASize.width() == limit; }));
  sized.Type(" more");
  QApplication::processEvents();
  EXPECT_EQ(sized.Control.width(), limit);
  EXPECT_EQ(sized.Control.height(), 80);
}

TEST_F(TdxRichEditControlTest, TypedTextShowsOnThePage) {
  Settle(200);
  const QImage before = Control->grab().toImage();
  SetKeyboardTickCountProvider([] { return 1u; });
  Type("hello hello hello");
  Control->FlushPendingTextInput();
  QElapsedTimer timer;
  timer.start();
  QImage after;
  int32_t changed = 0;
  // The layout is made in the background: the picture follows within a moment.
  while (timer.elapsed() < 5000 && changed < 20) {
    Settle(50);
    after = Control->grab().toImage();
    changed = 0;
    for (int y = 0; y < before.height(); ++y)
      for (int x = 0; x < before.width(); ++x)
        if (before.pixel(x, y) != after.pixel(x, y)) ++changed;
  }
  EXPECT_GE(changed, 20);
  // The caret answers the input method where it stands.
  const QRect caret = static_cast<QWidget*>(Control)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_GE(caret.width(), 1);
  EXPECT_TRUE(Control->rect().contains(caret.topLeft()));
}

// The selection is painted over the text it covers, whether or not the control has the focus
// (a ribbon item takes the click, not the focus), and goes when the selection collapses.
TEST_F(TdxRichEditControlTest, TheSelectionShowsOnThePageFocusedOrNot) {
  SetKeyboardTickCountProvider([] { return 1u; });
  Type("hello hello hello");
  Control->FlushPendingTextInput();
  TdxDocumentModel& model = *Control->DocumentModel();
  auto select = [&](int32_t AStart, int32_t AEnd) {
    auto& selection = *static_cast<TdxSelection*>(model.Selection());
    model.BeginUpdate();
    selection.SetStart(AStart);
    selection.SetEnd(AEnd);
    model.EndUpdate();
  };
  // Pixels of the selection's tint: blue well above red, as neither the page, the text nor the
  // caret is.
  auto tinted = [&] {
    const QImage image = Control->grab().toImage();
    QRect area;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        if (qBlue(pixel) > qRed(pixel) + 40 && qBlue(pixel) > 180) area |= QRect(x, y, 1, 1);
      }
    return area;
  };
  auto settledTint = [&](bool AExpected) {
    QElapsedTimer timer;
    timer.start();
    QRect area;
    do {
      Settle(30);
      area = tinted();
    } while (area.isEmpty() == AExpected && timer.elapsed() < 5000);
    return area;
  };
  Settle(200);
  for (const bool focused : {true, false}) {
    SCOPED_TRACE(focused);
    if (!focused) Other->setFocus();
    Settle();
    select(0, 5);
    const QRect word = settledTint(true);
    ASSERT_FALSE(word.isEmpty()) << "the selection is not drawn";
    select(0, 11);
    const QRect words = settledTint(true);
    EXPECT_GT(words.width(), word.width() * 3 / 2) << "the selection did not follow";
    EXPECT_EQ(words.left(), word.left());
    select(3, 3);
    EXPECT_TRUE(settledTint(false).isEmpty()) << "a collapsed selection is still drawn";
  }
}

// The drop of another program's data as the mouse states ask for it: what it would paste, where.
struct TdxDropRecord {
  String Text;
  int32_t Position = -1;
};
TdxDropRecord& LastDrop() {
  static TdxDropRecord record;
  return record;
}

class TdxDropCommandDouble : public TdxRichEditCommand,
                             public IdxDropLogPositionCommand,
                             public IdxDropDataObjectCommand {
 public:
  using TdxRichEditCommand::TdxRichEditCommand;
  void SetDropLogPosition(int32_t AValue) override { FPosition = AValue; }
  void SetDataObject(std::shared_ptr<IdxDataObject> AValue) override { FData = std::move(AValue); }
  void ForceExecute(IdxCommandUIState&) override {
    TdxDataObjectUnicodeItem text;
    if (FData) text.SetData(FData->GetData(u"UnicodeText"));
    LastDrop() = TdxDropRecord{text.GetAsString(), FPosition};
  }

 protected:
  void UpdateUIStateCore(IdxCommandUIState&) override {}

 private:
  int32_t FPosition = -1;
  std::shared_ptr<IdxDataObject> FData;
};

TEST_F(TdxRichEditControlTest, TextDroppedFromAnotherProgramIsPastedWhereItDrops) {
  TdxCommandClass dropClass;
  dropClass.Create = [](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
    return std::make_unique<TdxDropCommandDouble>(AControl);
  };
  TdxControlCommandRegistry::RegisterRoleCommand(TdxControlCommandRole::DragCopyExternalContent, dropClass);
  LastDrop() = TdxDropRecord{};
  Settle(200);
  QMimeData mime;
  mime.setText(QStringLiteral("dropped"));
  const QPointF at(Control->width() / 2.0, 40);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Control, &enter);
  EXPECT_TRUE(enter.isAccepted()) << "text can be dropped";
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction) << "data of another program is copied";
  auto* dropState = dynamic_cast<TdxDragExternalContentMouseHandlerState*>(
      Control->InnerControl()->MouseController()->State());
  ASSERT_NE(dropState, nullptr);
  EXPECT_EQ(dropState->DropLogPosition(), 0);
  QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Control, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(LastDrop().Text, u"dropped") << "the toolkit's text reaches the paste";
  EXPECT_EQ(LastDrop().Position, 0);

  QMimeData nothing;
  QDragEnterEvent refused(at.toPoint(), Qt::CopyAction, &nothing, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Control, &refused);
  EXPECT_FALSE(refused.isAccepted()) << "data the control cannot paste is refused";
}

TEST(TdxRichEditControlPainter, TheCaretIsAtLeastAPixelWideAndNotDrawnOutsideTheView) {
  const auto identity = [](const TRect& ARect) { return ARect; };
  const TRect clip{0, 0, 100, 100};
  struct TCase {
    TRect Caret;
    std::optional<TRect> Expected;
  };
  for (const TCase& c :
       {TCase{{10, 10, 10, 30}, TRect{10, 10, 11, 30}}, TCase{{10, 10, 13, 10}, TRect{10, 10, 13, 11}},
        TCase{{90, 90, 95, 120}, TRect{90, 90, 95, 100}}, TCase{{200, 10, 201, 30}, std::nullopt},
        TCase{{10, -50, 11, -20}, std::nullopt}}) {
    SCOPED_TRACE(c.Caret.Left);
    const std::optional<TRect> bounds =
        TdxRichEditControlPainter::CalculateCaretPixelBounds(c.Caret, clip, identity);
    EXPECT_EQ(bounds.has_value(), c.Expected.has_value());
    if (bounds && c.Expected) {
      EXPECT_EQ(*bounds, *c.Expected);
    }
  }
}

}  // namespace

namespace {

// The shadow painted with layout units as pixels on a white 100 x 100 image.
QImage PaintShadow(const TdxShadowedFloatingObjectPainter& AShadow) {
  QImage image(100, 100, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  AShadow.Paint(painter, [](const TRect& ABounds) {
    return QRect(QPoint(ABounds.Left, ABounds.Top), QPoint(ABounds.Right - 1, ABounds.Bottom - 1));
  });
  painter.end();
  return image;
}

}  // namespace

TEST(TdxShadowedFloatingObjectPainter, TheShadowKeepsTheContentMarginsAndSkipsTransparentFills) {
  TdxShadowedFloatingObjectPainter shadow;
  // Pressed at (0, 0, 40, 20) with content 5 inside left and top, 2 inside right and bottom;
  // dropped at (30, 40).
  shadow.SetInitialShapeBounds(TRect{0, 0, 40, 20});
  shadow.SetInitialContentBounds(TRect{5, 5, 38, 18});
  shadow.SetBounds(TRect{30, 40, 70, 60});
  shadow.SetFillColor(0xFF0000FF);
  shadow.SetOutlineColor(0xFFFF0000);
  EXPECT_EQ(shadow.ContentBounds(), (TRect{35, 45, 68, 58}));
  QImage image = PaintShadow(shadow);
  EXPECT_EQ(image.pixelColor(50, 50), QColor(0, 0, 255)) << "the content takes the fill";
  EXPECT_EQ(image.pixelColor(32, 50), QColor(255, 0, 0)) << "the left band takes the outline colour";
  EXPECT_EQ(image.pixelColor(50, 42), QColor(255, 0, 0)) << "and the band above the content";
  EXPECT_EQ(image.pixelColor(68, 50), QColor(255, 0, 0)) << "and the right band, inside the frame";
  EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white)) << "nothing outside the shape";
  const QColor frame = image.pixelColor(30, 50);
  EXPECT_LT(frame.red(), 200) << "the frame darkens the shape's edge";

  for (const TdxAlphaColor fill : {TdxAlphaColor{0}, TdxAlphaColor{0x00FFFFFF}}) {
    shadow.SetFillColor(fill);
    shadow.SetInitialContentBounds(TRect{0, 0, 40, 20});  // no bands either
    image = PaintShadow(shadow);
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white)) << std::hex << fill;
    EXPECT_EQ(image.pixelColor(32, 50), QColor(Qt::white)) << "no bands when shape and content agree";
  }
  EXPECT_EQ(TdxShadowedFloatingObjectPainter::ScaleAlpha(0xFF123456, 0.6f), 0x99123456u);
  EXPECT_EQ(TdxShadowedFloatingObjectPainter::ScaleAlpha(0x80123456, 0.6f), 0x4D123456u);
}

TEST(TdxShadowedFloatingObjectPainter, APictureShowsAtSixtyPercentAndARotatedShadowIsTurned) {
  QImage picture(4, 4, QImage::Format_ARGB32);
  picture.fill(QColor(0, 128, 0));
  const QImage feedback = TdxShadowedFloatingObjectPainter::CreateFeedbackImage(&picture, QSize(8, 6), 0.6f);
  EXPECT_EQ(feedback.size(), QSize(8, 6));
  EXPECT_EQ(feedback.pixelColor(3, 3), QColor(0, 128, 0, 153)) << "the picture at 60 % opacity";
  const QImage empty = TdxShadowedFloatingObjectPainter::CreateFeedbackImage(nullptr, QSize(0, 0), 0.6f);
  EXPECT_EQ(empty.size(), QSize(1, 1)) << "at least a pixel";
  EXPECT_EQ(empty.pixelColor(0, 0).alpha(), 0) << "white of zero alpha";

  // A wide shadow turned by 90 degrees stands upright about its centre (50, 50).
  TdxShadowedFloatingObjectPainter shadow;
  shadow.SetInitialShapeBounds(TRect{0, 0, 60, 10});
  shadow.SetInitialContentBounds(TRect{0, 0, 60, 10});
  shadow.SetBounds(TRect{20, 45, 80, 55});
  shadow.SetFillColor(0xFF0000FF);
  EXPECT_EQ(PaintShadow(shadow).pixelColor(25, 50), QColor(0, 0, 255));
  shadow.SetRotationAngle(90);
  const QImage turned = PaintShadow(shadow);
  EXPECT_EQ(turned.pixelColor(25, 50), QColor(Qt::white)) << "no longer wide";
  EXPECT_EQ(turned.pixelColor(50, 25), QColor(0, 0, 255)) << "but tall";
}

TEST(TdxQtImportExportUserInterface, TheEnginesFilterBecomesTheToolkitsNameFilters) {
  struct TCase {
    const char16_t* Filter;
    QStringList Expected;
  };
  const TCase cases[] = {
      {u"Rich Text Format (*.rtf)|*.rtf", {"Rich Text Format (*.rtf)"}},
      {u"Word Document (*.docx; *.dotx)|*.docx; *.dotx|All Files (*.*)|*.*",
       {"Word Document (*.docx *.dotx)", "All Files (*.*)"}},
      {u"", {}},
      {u"Text (*.txt)|*.txt|Dangling", {"Text (*.txt)"}},  // a description without patterns
      {u"Nothing|", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Filter));
    EXPECT_EQ(ToQtNameFilters(c.Filter), c.Expected);
  }
}

// Open through the toolkit's own dialog: the file a user picks there is loaded.
TEST_F(TdxRichEditControlTest, OpenShowsTheToolkitsDialogAndLoadsTheChosenFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("chosen.rtf"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1 chosen text\\par}");
  }
  TdxQtImportExportUserInterface& dialogs = InstallQtImportExportUserInterface();
  dialogs.SetUseNativeDialogs(false);
  int shown = 0;
  // The user: waits for the dialog, picks the file, accepts. Any other window that stops the way
  // (a message box) is closed as a failure, and a dialog that stays open is cancelled after a
  // while, so that the test ends whatever the dialog does.
  QTimer user;
  user.setInterval(20);
  QElapsedTimer waiting;
  waiting.start();
  QObject::connect(&user, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) {
      ADD_FAILURE() << "an unexpected window: " << modal->windowTitle().toStdString();
      modal->close();
      return;
    }
    if (waiting.elapsed() > 20000) {
      ADD_FAILURE() << "the dialog did not take the chosen file";
      dialog->reject();
      return;
    }
    if (dialog->selectedFiles().value(0) == path) return;  // accepted, closing
    ++shown;
    EXPECT_FALSE(dialog->nameFilters().isEmpty());
    // The folder first: the dialog opens where the last one was, a folder that is gone when this
    // test runs again in the same process.
    dialog->setDirectory(folder.path());
    // The name goes into the dialog's name field, as a user types it. Once the dialog is the
    // active window (it is when an earlier window of the process was active) that field has the
    // focus, and the toolkit's selectFile leaves a focused field alone, so as not to overwrite
    // what is being typed: the dialog then holds no name and Open does nothing.
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      name->setText(path);
    else
      dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();  // as the Open button does
  });
  user.start();
  platform::TryFinally([&] { Control->InnerControl()->LoadDocument(); },
                       [&] {
                         user.stop();
                         SetImportExportUserInterface(nullptr);
                       });
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(platform::ToUtf8(Text()), "chosen text");
}

// The pixels where two pictures of the control differ.
QRect Changed(const QImage& ABefore, const QImage& AAfter) {
  QRect area;
  for (int y = 0; y < std::min(ABefore.height(), AAfter.height()); ++y)
    for (int x = 0; x < std::min(ABefore.width(), AAfter.width()); ++x)
      if (ABefore.pixel(x, y) != AAfter.pixel(x, y)) area |= QRect(x, y, 1, 1);
  return area;
}

// Data dragged over the text shows a bar where it would drop, and nothing once it leaves.
TEST_F(TdxRichEditControlTest, ADragOverTheTextShowsWhereItWouldDrop) {
  Control->InnerControl()->SetText(u"hello hello hello");
  Other->setFocus();  // no blinking caret in the pictures
  Settle(200);
  TdxInnerRichEditControl* inner = Control->InnerControl();
  TdxRichEditView* view = inner->ActiveView();
  ASSERT_NE(view, nullptr);
  QPoint at(-1, -1);
  inner->BeginDocumentRendering();
  {
    TdxDocumentLayout* layout = view->DocumentLayout();
    TdxDocumentLayoutPosition position(layout, 6, inner->DocumentModel()->MainPieceTable());
    if (view->PageViewInfos().First() && position.Update(layout->Pages(), TdxLayoutDetailsLevel::Character) &&
        position.Character()) {
      const TRect box =
          view->CreatePhysicalRectangle(*view->PageViewInfos().First(), position.Character()->Bounds());
      const QPoint client = Control->ClientBounds().topLeft();
      at = QPoint(box.Left + 1 + client.x(), box.Top + box.Height() / 2 + client.y());
    }
  }
  inner->EndDocumentRendering();
  ASSERT_GE(at.x(), 0);
  const QImage before = Control->grab().toImage();
  QMimeData mime;
  mime.setText(QStringLiteral("dropped"));
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Control, &enter);
  QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Control, &move);
  Settle();
  const QRect bar = Changed(before, Control->grab().toImage());
  ASSERT_FALSE(bar.isEmpty()) << "no drop caret";
  EXPECT_LE(bar.width(), 3) << "a bar, not a block";
  EXPECT_GE(bar.height(), 6);
  EXPECT_LE(std::abs(bar.center().x() - at.x()), 6) << "at the drop point";
  QDragLeaveEvent leave;
  QApplication::sendEvent(Control, &leave);
  Settle();
  EXPECT_TRUE(Changed(before, Control->grab().toImage()).isEmpty()) << "the drop caret stays after the drag";
}

// The published control's views scroll through their scroll bars: the value stays in the bar's
// range and the view follows it.
TEST_F(TdxRichEditControlTest, TheVerticalScrollValueMovesTheScrollBarAndTheView) {
  std::u16string text;
  for (int32_t i = 0; i < 400; ++i) text += u"a line of text\r";
  Control->InnerControl()->SetText(text);
  Settle(100);
  TdxInnerRichEditControl* inner = Control->InnerControl();
  TdxRichEditView* view = inner->ActiveView();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->VerticalScrollController(), nullptr);
  inner->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  inner->SetVerticalScrollValue(3000);
  EXPECT_EQ(inner->VerticalScrollValue(), 3000);
  EXPECT_EQ(view->VerticalScrollController()->ScrollBarAdapter().Value(), 3000);
  inner->BeginDocumentRendering();
  const int64_t top = view->PageViewInfoGenerator().TopInvisibleHeight();
  inner->EndDocumentRendering();
  EXPECT_EQ(top, 3000);
  inner->SetVerticalScrollValue(int64_t{1} << 40);
  EXPECT_LT(inner->VerticalScrollValue(), int64_t{1} << 40) << "no further than the document goes";
}
