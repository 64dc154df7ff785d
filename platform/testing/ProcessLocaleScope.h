#pragma once

#include <clocale>
#include <cstdlib>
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

// The environment variables a program takes its format settings from (LC_ALL, LC_NUMERIC, LANG:
// the first one set wins) as they were before one test, put back however the test ends; Set
// gives each a value meanwhile, or unsets it (nullptr).
class TdxLocaleEnvironmentScope {
 public:
  TdxLocaleEnvironmentScope() {
    for (int i = 0; i < 3; ++i) {
      const char* value = std::getenv(kNames[i]);
      FHad[i] = value != nullptr;
      if (FHad[i]) FValues[i] = value;
    }
  }
  ~TdxLocaleEnvironmentScope() {
    for (int i = 0; i < 3; ++i) Put(kNames[i], FHad[i] ? FValues[i].c_str() : nullptr);
  }
  TdxLocaleEnvironmentScope(const TdxLocaleEnvironmentScope&) = delete;
  TdxLocaleEnvironmentScope& operator=(const TdxLocaleEnvironmentScope&) = delete;

  void Set(const char* AAll, const char* ANumeric, const char* ALang) {
    Put("LC_ALL", AAll);
    Put("LC_NUMERIC", ANumeric);
    Put("LANG", ALang);
  }

 private:
  static void Put(const char* AName, const char* AValue) {
    if (AValue != nullptr)
      setenv(AName, AValue, 1);
    else
      unsetenv(AName);
  }

  static constexpr const char* kNames[3] = {"LC_ALL", "LC_NUMERIC", "LANG"};
  bool FHad[3] = {};
  std::string FValues[3];
};

// The locale the programs meet on our users' desktops.
inline constexpr const char* kRussianProcessLocale = "ru_RU.UTF-8";
