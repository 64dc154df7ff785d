#pragma once

#include <clocale>
#include <string>

// Sets the C library's locale for one test, as a program's is on a desktop (the toolkit calls
// setlocale from the environment at start), and restores the one before. printf, scanf and strtod
// follow it: under ru_RU.UTF-8 they write and expect a decimal comma.
class TdxProcessLocaleScope {
 public:
  explicit TdxProcessLocaleScope(const char* AName) {
    const char* current = std::setlocale(LC_ALL, nullptr);
    FSaved = current != nullptr ? current : "C";
    FActive = std::setlocale(LC_ALL, AName) != nullptr;
  }
  ~TdxProcessLocaleScope() { std::setlocale(LC_ALL, FSaved.c_str()); }
  TdxProcessLocaleScope(const TdxProcessLocaleScope&) = delete;
  TdxProcessLocaleScope& operator=(const TdxProcessLocaleScope&) = delete;

  // False when the machine lacks the locale (`./build.sh deps` generates ru_RU.UTF-8).
  bool Active() const { return FActive; }

 private:
  std::string FSaved;
  bool FActive = false;
};

// The locale the programs meet on our users' desktops.
inline constexpr const char* kRussianProcessLocale = "ru_RU.UTF-8";
