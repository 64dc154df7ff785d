// The editor control in a real window on a display of its own (Xvfb), typed into by synthetic
// key events of the window system (xdotool). The test starts itself again under xvfb-run; it
// skips when those tools are missing (./build.sh deps installs them).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/qt/GuiTestSupport.h"
#include "richedit/commands/CommandRegistration.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/qt/EditorTestWindow.h"
#include "richedit/view/BackgroundFormatter.h"

namespace {

using office_testing::ChangedPixels;
using office_testing::RunOnVirtualDisplay;
using office_testing::RunXdotool;
using office_testing::WaitServingEvents;

constexpr char kChildVariable[] = "OFFICE_RICHEDIT_GUI_CHILD";
const QString kWindowTitle = QStringLiteral("Scrivora control under test");

// The part that runs on the virtual display.
void RunOnDisplay() {
  office_testing::TdxTestApplication application("richedit-control-gui");
  InitializeDocumentFormats();
  RegisterControlCommandDoubles();

  TdxEditorTestWindow editor(kWindowTitle, 640, 480);
  QWidget& window = editor.Window;
  TdxRichEditControl* control = editor.Control;
  ASSERT_TRUE(editor.Show()) << "the window was not mapped and painted";
  const QImage before = window.grab().toImage();

  ASSERT_TRUE(RunXdotool({"search", "--sync", "--name", kWindowTitle, "windowfocus", "--sync", "type",
                          "--delay", "40", "hello"}));
  ASSERT_TRUE(WaitServingEvents([&] { return DocumentText(*control->DocumentModel()) == u"hello"; }, 10000))
      << "the document holds what was typed";
  int64_t changed = 0;
  WaitServingEvents(
      [&] {
        changed = ChangedPixels(before, window.grab().toImage());
        return changed >= 20;
      },
      5000);
  EXPECT_GE(changed, 20) << "the window shows the typed text";

  ASSERT_TRUE(
      RunXdotool({"search", "--sync", "--name", kWindowTitle, "windowfocus", "--sync", "key", "ctrl+z"}));
  EXPECT_TRUE(WaitServingEvents([&] { return DocumentText(*control->DocumentModel()).empty(); }, 10000))
      << "Ctrl+Z takes the typing back";
  TdxControlCommandRegistry::Clear();
}

// A hundred pages of text with the real commands and layout, typed into a key at a time at a
// person's pace: each letter is in the document as soon as the turn of the event loop that took its
// key is over, with no timer to wait for, and the word shows in the window.
void TypeAtAPersonsPaceOnDisplay() {
  office_testing::TdxTestApplication application("richedit-control-gui");
  InitializeDocumentFormats();
  InitializeRtfFormat();
  TdxControlCommandRegistry::Clear();
  RegisterRichEditCommands();

  TdxEditorTestWindow editor(kWindowTitle, 640, 480);
  QWidget& window = editor.Window;
  TdxRichEditControl* control = editor.Control;
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs22";
  for (int32_t p = 0; p < 100; ++p) {
    for (int32_t i = 0; i < 12; ++i)
      rtf += "\\pard A paragraph of ordinary text that runs over a line and a little more.\\par";
    if (p + 1 < 100) rtf += "\\page";
  }
  rtf += "}";
  platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  control->InnerControl()->LoadDocument(stream, TdxRichEditDocumentFormat::Rtf);
  if (TdxBackgroundFormatter* formatter = control->InnerControl()->BackgroundFormatter())
    formatter->WaitForPrimaryLayoutComplete();
  ASSERT_TRUE(editor.Show()) << "the window was not mapped and painted";
  const QImage before = window.grab().toImage();

  // Counts the keys the control took; a key's turn is the processing that delivered it.
  struct TKeyCounter : QObject {
    bool eventFilter(QObject*, QEvent* AEvent) override {
      if (AEvent->type() == QEvent::KeyPress) ++Keys;
      return false;
    }
    int Keys = 0;
  } counter;
  control->installEventFilter(&counter);
  const String word = u"typing";
  // One xdotool for the whole word: a process forked while the layout's thread allocates can hang
  // in the sanitizer's allocator before it runs xdotool.
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"),
                {"search", "--sync", "--name", kWindowTitle, "windowfocus", "--sync", "type", "--delay",
                 "150", QString::fromStdU16String(word)});
  ASSERT_TRUE(xdotool.waitForStarted(5000));
  for (size_t i = 0; i < word.size(); ++i) {
    ASSERT_TRUE(WaitServingEvents([&] { return counter.Keys > static_cast<int>(i); }, 20000)) << "key " << i;
    QApplication::processEvents();  // what the key's turn left for its end
    EXPECT_EQ(DocumentText(*control->DocumentModel()).substr(0, i + 1), word.substr(0, i + 1))
        << "the letter is in when its key's turn is over";
  }
  WaitServingEvents([&] { return xdotool.state() == QProcess::NotRunning; }, 10000);
  control->removeEventFilter(&counter);
  int64_t changed = 0;
  WaitServingEvents(
      [&] {
        changed = ChangedPixels(before, window.grab().toImage());
        return changed >= 30;
      },
      5000);
  EXPECT_GE(changed, 30) << "the window shows the typed word";
  TdxControlCommandRegistry::Clear();
}

TEST(TdxRichEditControlGui, ARealWindowTakesTypedKeysAndUndoesThem) {
  if (qEnvironmentVariableIsSet(kChildVariable)) {
    RunOnDisplay();
    return;
  }
  RunOnVirtualDisplay(OFFICE_SELF, kChildVariable,
                      "TdxRichEditControlGui.ARealWindowTakesTypedKeysAndUndoesThem");
}

TEST(TdxRichEditControlGui, EachKeyOfAPersonsTypingShowsWithinItsTurn) {
  if (qEnvironmentVariableIsSet(kChildVariable)) {
    TypeAtAPersonsPaceOnDisplay();
    return;
  }
  RunOnVirtualDisplay(OFFICE_SELF, kChildVariable,
                      "TdxRichEditControlGui.EachKeyOfAPersonsTypingShowsWithinItsTurn");
}

}  // namespace
