#pragma once

#include <QApplication>

// The toolkit's application object that the control's widgets need, made once per test binary.
inline void EnsureTestApplication() {
  static int argc = 1;
  static char name[] = "richedit-control-qt-tests";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}
