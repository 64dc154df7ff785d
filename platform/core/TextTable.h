#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

#include "platform/core/Localizer.h"
#include "platform/core/String.h"

namespace platform {

// One row of a library's text table: the text, and its Russian text, or null where the Russian
// interface shows the English text.
struct TextTableRow {
  const ResourceString* Text;
  const Char* Russian;
};

// The Russian text of a row: the optional third argument of its OFFICE_TEXT entry.
constexpr const Char* RussianText(const Char* AText = nullptr) { return AText; }

// A library's user-visible texts, listed once in its Texts.def, as one product of the localizer.
// Register lists them and puts their Russian texts into the table of locale 1049; a repeated call
// does nothing, so every reader may call it before its first read and no start-up order matters.
// The table itself is constant-initialised: it costs nothing until it is registered.
class TextTable {
 public:
  static constexpr uint32_t RussianLocale = 1049;

  template <size_t N>
  constexpr TextTable(const Char* AProductName, const TextTableRow (&ARows)[N])
      : FProductName(AProductName), FRows(ARows, N) {}
  TextTable(const TextTable&) = delete;
  TextTable& operator=(const TextTable&) = delete;

  const Char* ProductName() const { return FProductName; }
  std::span<const TextTableRow> Rows() const { return FRows; }

  void Register();
  // Takes the product's list out of the localizer again (its translations stay, keyed by
  // identifier); a later Register lists it anew.
  void Unregister();

 private:
  const Char* FProductName;
  std::span<const TextTableRow> FRows;
  std::mutex FLock;
  bool FRegistered = false;
};

}  // namespace platform

// The expansions of a Texts.def, whose rows read OFFICE_TEXT(identifier, u"English"[, u"Russian"]).
// A library's header declares its texts with
//   #define OFFICE_TEXT OFFICE_TEXT_DECLARE
//   #include "<library>/Texts.def"
//   #undef OFFICE_TEXT
// and its source defines them (OFFICE_TEXT_DEFINE) and lists them (OFFICE_TEXT_ROW) the same way.
#define OFFICE_TEXT_DECLARE(Name, English, ...) extern const platform::ResourceString Name;
#define OFFICE_TEXT_DEFINE(Name, English, ...) const platform::ResourceString Name{#Name, English};
#define OFFICE_TEXT_ROW(Name, English, ...) platform::TextTableRow{&Name, platform::RussianText(__VA_ARGS__)},
