// The window's display of a long load: its name and bar in the status bar, the window painted at
// each step while nothing else runs (no timer, no queued work, no paint of the editor from the
// document being changed), and the display on every document the window shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/VellumoProgress.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "platform/core/TryFinally.h"
#include "platform/core/UiThreadQueue.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/ProgressIndication.h"
#include "richedit/model/document/ServiceManager.h"

namespace {

const ::testing::Environment* const LoadProgressApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

// Counts the paint events a widget gets.
class TPaintCounter : public QObject {
 public:
  explicit TPaintCounter(QWidget& AWidget) { AWidget.installEventFilter(this); }
  int Paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

class TLoadProgressTest : public TVellumoWindowTest {};

int32_t ParagraphCountOf(TdxDocumentModel& AModel) {
  return static_cast<TdxPieceTable*>(AModel.MainPieceTable())->Paragraphs()->Count();
}

TEST_F(TLoadProgressTest, AStepPaintsTheWindowAndRunsNothingElse) {
  TVellumoProgressIndicator& indicator = Form->ProgressIndicator();
  EXPECT_TRUE(indicator.Panel().isHidden());
  // A timer due, work queued for the UI thread, a label and the editor waiting to be painted.
  int fired = 0;
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
  timer.start();
  int ran = 0;
  platform::UiThreadQueue::Default().Enqueue(this, [&] { ++ran; });
  QLabel& label = indicator.Caption();
  TPaintCounter captionPaints(label);
  TPaintCounter editorPaints(Editor());

  indicator.Begin(u"Загрузка...", 0, 0, 100);
  EXPECT_FALSE(indicator.Panel().isHidden());
  EXPECT_EQ(label.text().toStdString(), "Загрузка...");
  indicator.SetProgress(40);
  EXPECT_EQ(indicator.Bar().value(), 40);
  // A repaint asked of the toolkit, as an uncovered window asks for one.
  static_cast<QWidget&>(Editor()).update();
  indicator.SetProgress(60);
  EXPECT_EQ(indicator.Bar().value(), 60);
  EXPECT_EQ(indicator.PaintedSteps(), 3);
  EXPECT_GT(captionPaints.Paints, 0) << "the display was not painted while the load ran";
  EXPECT_EQ(editorPaints.Paints, 0) << "the editor was painted from the document being loaded";
  EXPECT_EQ(fired, 0) << "a timer ran in the middle of the load";
  EXPECT_EQ(ran, 0) << "queued work ran in the middle of the load";
  indicator.End();
  EXPECT_TRUE(indicator.Panel().isHidden());

  // Afterwards all of it comes.
  for (int i = 0; i < 10 && (fired == 0 || ran == 0 || editorPaints.Paints == 0); ++i) {
    QCoreApplication::processEvents();
    platform::UiThreadQueue::Default().Drain();
  }
  EXPECT_GT(fired, 0);
  EXPECT_EQ(ran, 1);
  EXPECT_GT(editorPaints.Paints, 0);
}

// A loaded document replaces the window's: the display is registered on the new one too.
TEST_F(TLoadProgressTest, EveryDocumentTheWindowShowsReportsToIt) {
  const auto registered = [&] {
    return Model().ServiceManager()->GetService<IdxProgressIndicationService>().get() ==
           static_cast<IdxProgressIndicationService*>(&Form->ProgressIndicator());
  };
  EXPECT_TRUE(registered());
  const QString path = Scratch.filePath(QStringLiteral("page.html"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<html><body><p>Page</p></body></html>");
  file.close();
  ASSERT_TRUE(Form->LoadDocumentFromFile(path.toStdU16String()));
  EXPECT_EQ(VellumoDocumentText(Model()), u"Page");
  EXPECT_TRUE(registered());
  Form->NewDocument();
  EXPECT_TRUE(registered());
}

}  // namespace
namespace {

// A page opened with Open: the load (into a document of its own, which replaces the window's
// when it has read) shows its progress in the window's status bar, step by step to its end, and
// the display goes with the load. The loads' clock runs 0.6 s a reading, so that the load is long.
TEST_F(TLoadProgressTest, OpeningALongPageShowsItsProgressInTheWindow) {
  const QString path = Scratch.filePath(QStringLiteral("long.html"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<html><body>");
  for (int i = 0; i < 3000; ++i) file.write("<p>Абзац <b>длинной</b> страницы.</p>");
  file.write("</body></html>");
  file.close();
  double now = 0;
  TdxProgressIndication::SetDefaultClock([&now] { return now += 0.6 / 86400; });
  const platform::ScopeExit wallClock([] { TdxProgressIndication::SetDefaultClock({}); });
  TVellumoProgressIndicator& indicator = Form->ProgressIndicator();
  std::vector<int> shown;
  QObject::connect(&indicator.Bar(), &QProgressBar::valueChanged, [&](int AValue) {
    if (!indicator.Panel().isHidden()) shown.push_back(AValue);
  });
  ASSERT_TRUE(Form->LoadDocumentFromFile(path.toStdU16String()));
  EXPECT_GE(indicator.PaintedSteps(), 5) << "the window was not painted while the page loaded";
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), 100);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_TRUE(indicator.Panel().isHidden());
  EXPECT_EQ(ParagraphCountOf(Model()), 3000);
}

}  // namespace
