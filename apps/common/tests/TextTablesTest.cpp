#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/TextTableChecks.h"

// Every library's text table (each Texts.def of the tree), read as written: a text a user can see
// has a Russian text in Russian letters. The table shows the Russian interface's texts, so an
// English text left without one, or a Russian column that repeats the English, shows English to a
// Russian user.

namespace {

namespace fs = std::filesystem;

struct TTextRow {
  std::string File;
  std::string Identifier;
  std::u16string English;
  std::u16string Russian;
  bool HasRussian = false;
};

// The texts that read the same in every language, each with why.
const std::map<std::string, const char*> kExempt = {
    {"sTabularaProductName", "the product's name"},
    {"sTabularaCaptionSuffix", "the product's name after the file's"},
    {"sVellumoProductName", "the product's name"},
    {"sdxSpellCheckerHunspellDictionary", "the name of a dictionary format"},
    {"sdxSpellCheckerISpellDictionary", "the name of a dictionary format"},
    {"sdxSpellCheckerOpenOfficeDictionary", "the name of a dictionary format"},
    {"serNameError", "an error value, written to files and typed in formulas as it stands"},
    {"serNAError", "an error value, written to files and typed in formulas as it stands"},
    {"serNullError", "an error value, written to files and typed in formulas as it stands"},
    {"serDivZeroError", "an error value, written to files and typed in formulas as it stands"},
    {"serValueError", "an error value, written to files and typed in formulas as it stands"},
    {"serNumError", "an error value, written to files and typed in formulas as it stands"},
    {"serRefError", "an error value, written to files and typed in formulas as it stands"},
    {"sdxPageSetupDialogPrintCellErrorsModeNA", "the error value a cell prints as"},
    {"sdxClipboardFormatHTML", "the clipboard format's registered name, which other programs look for"},
    {"sdxRichEditPaperKindA2", "a paper size's code"},
    {"sdxRichEditPaperKindA6", "a paper size's code"},
    {"sdxRichEditPaperKindIsoB4", "a paper size's code"},
    {"sdxRichEditPaperKindB6Jis", "a paper size's code"},
};

// The concatenated u"..." literals of one argument, escapes kept as written but for \" and \\.
std::u16string Literal(const std::string& AArgument) {
  std::string result;
  bool inside = false;
  for (size_t i = 0; i < AArgument.size(); ++i) {
    const char c = AArgument[i];
    if (!inside) {
      if (c == '"') inside = true;
      continue;
    }
    if (c == '\\' && i + 1 < AArgument.size()) {
      const char next = AArgument[++i];
      if (next == '"' || next == '\\')
        result += next;
      else
        result += std::string{'\\', next};
      continue;
    }
    if (c == '"') {
      inside = false;
      continue;
    }
    result += c;
  }
  return platform::FromUtf8(result);
}

// The OFFICE_TEXT rows of one table: identifier, English and the optional Russian argument.
std::vector<TTextRow> ReadTable(const fs::path& APath, const std::string& AName) {
  std::ifstream in(APath, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string source = buffer.str();
  std::vector<TTextRow> rows;
  const std::string macro = "OFFICE_TEXT(";
  for (size_t at = source.find(macro); at != std::string::npos; at = source.find(macro, at + 1)) {
    const size_t lineStart = source.rfind('\n', at) + 1;
    if (at != lineStart) continue;  // a comment naming the macro
    std::vector<std::string> arguments(1);
    bool inside = false;
    int depth = 1;
    size_t i = at + macro.size();
    for (; i < source.size() && depth > 0; ++i) {
      const char c = source[i];
      if (inside) {
        if (c == '\\') {
          arguments.back() += source.substr(i, 2);
          ++i;
          continue;
        }
        if (c == '"') inside = false;
      } else if (c == '"') {
        inside = true;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        break;
      } else if (c == ',' && depth == 1) {
        arguments.emplace_back();
        continue;
      }
      arguments.back() += c;
    }
    TTextRow row;
    row.File = AName;
    std::string identifier = arguments[0];
    identifier.erase(0, identifier.find_first_not_of(" \t\n"));
    identifier.erase(identifier.find_last_not_of(" \t\n") + 1);
    row.Identifier = identifier;
    if (arguments.size() > 1) row.English = Literal(arguments[1]);
    if (arguments.size() > 2) {
      row.Russian = Literal(arguments[2]);
      row.HasRussian = true;
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<TTextRow> ReadAllTables(std::vector<std::string>& AFiles) {
  // The tests run in apps/common/tests; the tree's root is three folders up.
  const fs::path root = fs::weakly_canonical(fs::current_path() / ".." / ".." / "..");
  std::vector<TTextRow> rows;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name == "build" || name.starts_with("."))) {
      it.disable_recursion_pending();
      continue;
    }
    if (name != "Texts.def") continue;
    const std::string relative = fs::relative(it->path(), root).string();
    AFiles.push_back(relative);
    for (TTextRow& row : ReadTable(it->path(), relative)) rows.push_back(std::move(row));
  }
  return rows;
}

bool HasLetter(const std::u16string& AText, bool ACyrillic) {
  for (size_t i = 0; i < AText.size(); ++i) {
    const char16_t c = AText[i];
    // An escape such as \r or \n is no letter of the text.
    if (c == u'\\' && i + 1 < AText.size()) {
      ++i;
      continue;
    }
    if (ACyrillic ? (c >= 0x0400 && c <= 0x04FF) : ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
      return true;
  }
  return false;
}

}  // namespace

TEST(TextTables, EveryTextAUserSeesHasItsRussian) {
  std::vector<std::string> files;
  const std::vector<TTextRow> rows = ReadAllTables(files);
  // Every library's table is read, the programs' and the engines' alike.
  for (const char* table :
       {"apps/spreadsheet/Texts.def", "apps/wordprocessor/Texts.def", "richedit/dialogs/Texts.def",
        "spreadsheet/ui/Texts.def", "platform/crypto/Texts.def"})
    EXPECT_NE(std::find(files.begin(), files.end(), table), files.end()) << table;
  ASSERT_GT(rows.size(), 1000u);
  std::map<std::string, int> exemptionsUsed;
  for (const TTextRow& row : rows) {
    SCOPED_TRACE(row.File + ": " + row.Identifier);
    if (!HasLetter(row.English, false)) continue;  // a separator, a unit sign, a number
    if (const auto exempt = kExempt.find(row.Identifier); exempt != kExempt.end()) {
      ++exemptionsUsed[row.Identifier];
      continue;
    }
    EXPECT_TRUE(row.HasRussian) << "no Russian for \"" << platform::ToUtf8(row.English) << "\"";
    if (!row.HasRussian) continue;
    EXPECT_TRUE(HasLetter(row.Russian, true))
        << "the Russian \"" << platform::ToUtf8(row.Russian) << "\" has no Russian letter";
    EXPECT_EQ(FormatSpecifierKinds(row.Russian), FormatSpecifierKinds(row.English))
        << "the Russian text takes other arguments";
  }
  // An exemption no table needs any more goes from the list.
  for (const auto& [identifier, why] : kExempt)
    EXPECT_EQ(exemptionsUsed[identifier], 1)
        << identifier << " (" << why << ") is exempt but not a text of one table";
}
