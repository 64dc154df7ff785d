// The editor's context menu in a real window on a display of its own (Xvfb), driven by synthetic
// pointer and key events of the window system (xdotool): a right click on a word the spell
// checker marked opens the menu with the checker's suggestions, a click on the first replaces
// the word, and one undo brings it back. The test starts itself again under xvfb-run and skips
// when those tools or the dictionaries are missing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "richedit/commands/CommandRegistration.h"
#include "richedit/commands/SpellingCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/RichEditPopupMenu.h"
#include "richedit/control/SpellCheckerLock.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/editing/SpellCheckerManager.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/view/PageViewInfoGenerator.h"

namespace {

constexpr char kMenuChildVariable[] = "OFFICE_RICHEDIT_MENU_GUI_CHILD";
const QString kMenuWindowTitle = QStringLiteral("Scrivora context menu under test");

bool WaitFor(const std::function<bool()>& ACondition, int AMilliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < AMilliseconds) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (ACondition()) return true;
    QThread::msleep(10);
  }
  QApplication::processEvents();
  return ACondition();
}

bool Xdotool(const QStringList& AArguments) {
  QProcess process;
  process.start(QStringLiteral("xdotool"), AArguments);
  if (!process.waitForStarted(5000)) return false;
  WaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000);
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The screen pixel halfway into the character at ALogPosition.
QPoint ScreenPointOf(TdxRichEditControl& AControl, int32_t ALogPosition) {
  TdxInnerRichEditControl* inner = AControl.InnerControl();
  TdxRichEditView* view = inner->ActiveView();
  TdxDocumentModel* model = inner->DocumentModel();
  QPoint result(-1, -1);
  inner->BeginDocumentRendering();
  TdxDocumentLayout* layout = view->DocumentLayout();
  TdxDocumentLayoutPosition position(layout, ALogPosition, model->MainPieceTable());
  TdxPageViewInfo* pageViewInfo = view->PageViewInfos().First();
  if (pageViewInfo && position.Update(layout->Pages(), TdxLayoutDetailsLevel::Character) &&
      position.Character()) {
    const TRect box = view->CreatePhysicalRectangle(*pageViewInfo, position.Character()->Bounds());
    const QPoint client = AControl.ClientBounds().topLeft();
    result = AControl.mapToGlobal(
        QPoint(box.Left + box.Width() / 2 + client.x(), box.Top + box.Height() / 2 + client.y()));
  }
  inner->EndDocumentRendering();
  return result;
}

bool ClickAt(const QPoint& AScreenPoint, int AButton) {
  return Xdotool({"mousemove", "--sync", QString::number(AScreenPoint.x()), QString::number(AScreenPoint.y()),
                  "click", QString::number(AButton)});
}

// The misspelled words' starts, read while the worker is held off.
std::vector<int32_t> MisspelledStarts(TdxRichEditControl& AControl) {
  const std::lock_guard lock(SpellCheckerLock());
  std::vector<int32_t> starts;
  auto* table = static_cast<TdxPieceTable*>(AControl.DocumentModel()->MainPieceTable());
  const TdxMisspelledIntervalCollection& intervals = table->SpellCheckerManager()->MisspelledIntervals();
  for (int32_t i = 0; i < intervals.Count(); ++i) starts.push_back(intervals[i]->Start());
  return starts;
}

String DocumentTextOf(TdxRichEditControl& AControl) {
  auto* table = static_cast<TdxPieceTable*>(AControl.DocumentModel()->MainPieceTable());
  return table->GetPlainText(0, table->DocumentEndLogPosition());
}

void RunMenuOnDisplay() {
  static int argc = 1;
  static char name[] = "richedit-menu-gui";
  static char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  InitializeDocumentFormats();
  TdxControlCommandRegistry::Clear();
  RegisterRichEditCommands();
  RegisterSuggestionCommandFactory(
      TdxRichEditCommandId::ReplaceMisspelling, [](IdxRichEditControl* AControl, const String& ASuggestion) {
        return std::make_unique<TdxReplaceMisspellingCommand>(AControl, ASuggestion);
      });
  // The checker goes before the control, which makes its checking parts when it starts.
  TdxCustomSpellChecker checker(nullptr, nullptr);
  checker.AddDefaultDictionaries(TdxSpellCheckerDictionarySettings{});
  checker.LoadDictionaries(false);
  checker.CheckAsYouTypeOptionsObject().SetActive(true);
  std::vector<String> suggestions = checker.GetSuggestions(u"browm");
  ASSERT_FALSE(suggestions.empty());
  {
    QWidget window;
    window.setWindowTitle(kMenuWindowTitle);
    auto* layout = new QVBoxLayout(&window);
    auto* control = new TdxRichEditControl(&window);
    layout->addWidget(control);
    window.resize(800, 600);
    const String original = u"The browm fox jumps";
    control->InnerControl()->SetText(original);
    window.show();
    control->setFocus();
    ASSERT_TRUE(WaitFor([&] { return window.isVisible() && control->isVisible(); }, 5000));
    ASSERT_TRUE(WaitFor([&] { return MisspelledStarts(*control) == std::vector<int32_t>{4}; }, 20000))
        << "the worker did not mark the misspelling";

    const QPoint word = ScreenPointOf(*control, 6);
    ASSERT_GE(word.x(), 0);
    ASSERT_TRUE(ClickAt(word, 3));
    QMenu* menu = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
          menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          return menu && menu->isVisible();
        },
        5000))
        << "no menu opened";
    QAction* first = nullptr;
    for (QAction* action : menu->actions())
      if (!action->isSeparator() && !action->menu()) {
        first = action;
        break;
      }
    ASSERT_NE(first, nullptr);
    const String caption(reinterpret_cast<const Char*>(first->text().utf16()), first->text().size());
    EXPECT_EQ(caption, suggestions[0]) << "the first item is not the first suggestion";
    const QPoint item = menu->mapToGlobal(menu->actionGeometry(first).center());
    ASSERT_TRUE(ClickAt(item, 1));
    const String replaced = u"The " + suggestions[0] + u" fox jumps";
    EXPECT_TRUE(WaitFor([&] { return DocumentTextOf(*control) == replaced; }, 5000))
        << "text after the click: " << platform::ToUtf8(DocumentTextOf(*control));

    // One undo brings the word back.
    control->setFocus();
    window.activateWindow();
    WaitFor([] { return false; }, 200);
    ASSERT_TRUE(Xdotool({"search", "--sync", "--name", kMenuWindowTitle, "key", "--window", "%1", "ctrl+z"}));
    EXPECT_TRUE(WaitFor([&] { return DocumentTextOf(*control) == original; }, 5000))
        << "text after undo: " << platform::ToUtf8(DocumentTextOf(*control));
  }
  UnregisterSuggestionCommandFactory(TdxRichEditCommandId::ReplaceMisspelling);
  TdxControlCommandRegistry::Clear();
}

TEST(TdxRichEditPopupMenuGui, ARightClickOnAMisspellingOffersSuggestionsAndAClickReplacesTheWord) {
  if (qEnvironmentVariableIsSet(kMenuChildVariable)) {
    RunMenuOnDisplay();
    return;
  }
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty() ||
      QStandardPaths::findExecutable("xdotool").isEmpty() ||
      QStandardPaths::findExecutable("xauth").isEmpty())
    GTEST_SKIP() << "xvfb-run, xauth or xdotool is missing (./build.sh deps installs them)";
  if (!std::filesystem::exists("/usr/share/hunspell/en_US.dic"))
    GTEST_SKIP() << "hunspell-en-us is not installed";
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kMenuChildVariable, "1");
  environment.insert("QT_QPA_PLATFORM", "xcb");
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start("xvfb-run", {"-a", "-s", "-screen 0 1024x768x24", QString::fromLocal8Bit(OFFICE_MENU_SELF),
                           "--gtest_filter=TdxRichEditPopupMenuGui.*"});
  ASSERT_TRUE(child.waitForStarted(10000));
  ASSERT_TRUE(child.waitForFinished(180000));
  const QString output = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace
