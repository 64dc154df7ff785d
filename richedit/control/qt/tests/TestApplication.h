#pragma once

#include <QApplication>

#include "platform/testing/qt/GuiTestSupport.h"

// The toolkit's application object that the control's widgets need, made once per test binary,
// in a home of the binary's own: the toolkit's file dialog keeps its folders there.
inline void EnsureTestApplication() {
  if (QApplication::instance() != nullptr) return;
  office_testing::UseHomeOfItsOwn();
  new office_testing::TdxTestApplication("richedit-control-qt-tests");
}
