#pragma once

#include <QApplication>

#include "platform/testing/qt/GuiTestSupport.h"

// The toolkit's application object that the control's widgets need, made once per test binary.
inline void EnsureTestApplication() {
  if (QApplication::instance() == nullptr)
    new office_testing::TdxTestApplication("richedit-control-qt-tests");
}
