// The editor's context menu in a real window on a display of its own (Xvfb), driven by synthetic
// pointer and key events of the window system (xdotool): a right click on a word the spell
// checker marked opens the menu with the checker's suggestions, a click on the first replaces
// the word, and one undo brings it back. The test starts itself again under xvfb-run and skips
// when those tools or the dictionaries are missing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/testing/qt/GuiTestSupport.h"
#include "richedit/commands/CommandRegistration.h"
#include "richedit/commands/SpellingCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/RichEditPopupMenu.h"
#include "richedit/control/SpellCheckerLock.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/editing/SpellCheckerManager.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/qt/EditorTestWindow.h"

namespace {

using office_testing::RunOnVirtualDisplay;
using office_testing::RunXdotool;
using office_testing::WaitServingEvents;

constexpr char kMenuChildVariable[] = "OFFICE_RICHEDIT_MENU_GUI_CHILD";
const QString kMenuWindowTitle = QStringLiteral("Scrivora context menu under test");

// The screen pixel halfway into the character at ALogPosition.
QPoint ScreenPointOf(TdxRichEditControl& AControl, int32_t ALogPosition) {
  const QPoint point = CharacterPoint(AControl, ALogPosition, 2);
  return point.x() < 0 ? point : AControl.mapToGlobal(point);
}

bool ClickAt(const QPoint& AScreenPoint, int AButton) {
  return RunXdotool({"mousemove", "--sync", QString::number(AScreenPoint.x()),
                     QString::number(AScreenPoint.y()), "click", QString::number(AButton)});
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

void RunMenuOnDisplay() {
  office_testing::TdxTestApplication application("richedit-menu-gui");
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
    TdxEditorTestWindow editor(kMenuWindowTitle, 800, 600);
    QWidget& window = editor.Window;
    TdxRichEditControl* control = editor.Control;
    const String original = u"The browm fox jumps";
    control->InnerControl()->SetText(original);
    ASSERT_TRUE(editor.Show());
    ASSERT_TRUE(
        WaitServingEvents([&] { return MisspelledStarts(*control) == std::vector<int32_t>{4}; }, 20000))
        << "the worker did not mark the misspelling";

    const QPoint word = ScreenPointOf(*control, 6);
    ASSERT_GE(word.x(), 0);
    ASSERT_TRUE(ClickAt(word, 3));
    QMenu* menu = nullptr;
    ASSERT_TRUE(WaitServingEvents(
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
    EXPECT_TRUE(WaitServingEvents([&] { return DocumentText(*control->DocumentModel()) == replaced; }, 5000))
        << "text after the click: " << platform::ToUtf8(DocumentText(*control->DocumentModel()));

    // One undo brings the word back.
    control->setFocus();
    window.activateWindow();
    ASSERT_TRUE(WaitServingEvents([&] { return window.isActiveWindow() && control->hasFocus(); }, 5000))
        << "the window did not take the keys back from the menu";
    ASSERT_TRUE(
        RunXdotool({"search", "--sync", "--name", kMenuWindowTitle, "key", "--window", "%1", "ctrl+z"}));
    EXPECT_TRUE(WaitServingEvents([&] { return DocumentText(*control->DocumentModel()) == original; }, 5000))
        << "text after undo: " << platform::ToUtf8(DocumentText(*control->DocumentModel()));
  }
  UnregisterSuggestionCommandFactory(TdxRichEditCommandId::ReplaceMisspelling);
  TdxControlCommandRegistry::Clear();
}

TEST(TdxRichEditPopupMenuGui, ARightClickOnAMisspellingOffersSuggestionsAndAClickReplacesTheWord) {
  if (qEnvironmentVariableIsSet(kMenuChildVariable)) {
    RunMenuOnDisplay();
    return;
  }
  if (!std::filesystem::exists("/usr/share/hunspell/en_US.dic"))
    GTEST_SKIP() << "hunspell-en-us is not installed";
  RunOnVirtualDisplay(OFFICE_MENU_SELF, kMenuChildVariable, QStringLiteral("TdxRichEditPopupMenuGui.*"));
}

}  // namespace
