#pragma once

#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/testing/qt/GuiTestSupport.h"
#include "richedit/control/qt/RichEditControl.h"

// A window of the test process's own holding one editor control and nothing else, titled ATitle
// (xdotool finds it by its title). Made once the toolkit's application is there, and after what
// the control takes when it is made (the commands registered, a spell checker).
struct TdxEditorTestWindow {
  TdxEditorTestWindow(const QString& ATitle, int AWidth, int AHeight) {
    Window.setWindowTitle(ATitle);
    auto* layout = new QVBoxLayout(&Window);
    Control = new TdxRichEditControl(&Window);
    layout->addWidget(Control);
    Window.resize(AWidth, AHeight);
  }

  // Shows the window with the focus in the control: whether both were visible within five seconds.
  bool Show() {
    Window.show();
    Control->setFocus();
    return office_testing::WaitServingEvents([&] { return Window.isVisible() && Control->isVisible(); },
                                             5000);
  }

  QWidget Window;
  TdxRichEditControl* Control = nullptr;  // owned by the window
};
