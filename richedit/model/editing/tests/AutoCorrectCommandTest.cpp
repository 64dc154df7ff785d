#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/testing/RandomEditRun.h"
#include "platform/text/Case.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/AutoCorrectCommand.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"

namespace {

// The piece table's characters, each with what it looks like: its own properties' index in the
// document's cache and its character style.
struct TdxLookedCharacter {
  Char Character = 0;
  int32_t Properties = 0;
  int32_t Style = 0;
  bool operator==(const TdxLookedCharacter&) const = default;
};

std::vector<TdxLookedCharacter> Looks(TdxPieceTable& ATable) {
  std::vector<TdxLookedCharacter> result;
  for (int32_t i = 0; i < ATable.Runs()->Count(); ++i) {
    const TdxTextRunBase* run = ATable.Runs()->GetItem(i);
    for (const Char c : ATable.GetRunPlainText(i))
      result.push_back({c, run->CharacterPropertiesIndex(), run->CharacterStyleIndex()});
  }
  return result;
}

// "b" bold, "i" italic, "s" double strike-out, "-" none, one letter per character.
std::string Marks(TdxPieceTable& ATable) {
  std::string result;
  for (int32_t i = 0; i < ATable.Runs()->Count(); ++i) {
    const TdxCharacterFormattingInfo& f = ATable.Runs()->GetItem(i)->MergedCharacterFormatting();
    const char mark = f.FontBold()                                                ? 'b'
                      : f.FontItalic()                                            ? 'i'
                      : f.FontStrikeoutType() == TdxRichEditStrikeoutType::Double ? 's'
                                                                                  : '-';
    result.append(ATable.GetRunPlainText(i).size(), mark);
  }
  return result;
}

class TdxAutoCorrectCommandTest : public ::testing::Test {
 protected:
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  // Text with its marks ("b", "i", "s", "-" per character, as Marks reads them), in runs of one mark each.
  void Write(const String& AText, const std::string& AMarks) {
    Main().InsertText(0, AText);
    for (size_t from = 0; from < AMarks.size();) {
      size_t to = from;
      while (to < AMarks.size() && AMarks[to] == AMarks[from]) ++to;
      const auto start = static_cast<int32_t>(from);
      const auto length = static_cast<int32_t>(to - from);
      if (AMarks[from] == 'b') {
        TdxRunFontBoldModifier bold(true);
        Main().ApplyCharacterFormatting(start, length, bold);
      } else if (AMarks[from] == 'i') {
        TdxRunFontItalicModifier italic(true);
        Main().ApplyCharacterFormatting(start, length, italic);
      } else if (AMarks[from] == 's') {
        TdxRunFontStrikeoutTypeModifier struck(TdxRichEditStrikeoutType::Double);
        Main().ApplyCharacterFormatting(start, length, struck);
      }
      from = to;
    }
  }

  TdxDocumentModel Model;
};

// A replacement takes the formatting of what it replaces, character by character where as many
// go in as come out, and gives nothing to the text around it (the paragraph mark at the end
// among it); undo brings back the word as it was.
TEST_F(TdxAutoCorrectCommandTest, AReplacementKeepsTheFormattingOfWhatItReplaces) {
  struct TCase {
    const char* Name;
    const char16_t* Text;
    const char* Marks;  // the text's, the final paragraph mark's last
    int32_t Start, Length;
    const char16_t* With;
    const char* Result;
    const char* ResultMarks;
  };
  const TCase cases[] = {
      {"a bold word at the start", u"жирное", "bbbbbb-", 0, 6, u"Жирное", "Жирное\r", "bbbbbb-"},
      {"a struck word after a sentence", u"Да. жирное конец", "----ssssss-------", 4, 6, u"Жирное",
       "Да. Жирное конец\r", "----ssssss-------"},
      {"a word of two looks", u"жирное", "bbbiii-", 0, 6, u"Жирное", "Жирное\r", "bbbiii-"},
      {"every letter changed", u"жИРНОЕ", "iiisss-", 0, 6, u"Жирное", "Жирное\r", "iiisss-"},
      {"a character added", u"a cant b", "--bbbb---", 2, 4, u"can't", "a can't b\r", "--bbbbb---"},
      {"a character taken away", u"a thhe b", "--iiii---", 2, 4, u"the", "a the b\r", "--iii---"},
      {"a longer word at the start", u"teh x", "sss---", 0, 3, u"these", "these x\r", "sssss---"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Main().DeleteContent(0, Main().DocumentEndLogPosition());
    Write(c.Text, c.Marks);
    ASSERT_EQ(Marks(Main()), c.Marks);
    const std::vector<TdxLookedCharacter> before = Looks(Main());
    ApplyAutoCorrect(Main(), c.Start, c.Length, c.With, nullptr);
    EXPECT_EQ(platform::ToUtf8(Main().GetPlainText(0, Main().DocumentEndLogPosition() + 1)), c.Result);
    EXPECT_EQ(Marks(Main()), c.ResultMarks);
    Model.Undo();
    EXPECT_TRUE(Looks(Main()) == before) << "after undo";
  }
}

// Random words in random looks, corrected at random (capitals, case, a letter added or taken
// away): every character outside the word looks as it did, the word's characters look like the
// ones they replace (a change of case keeps each one's own), and undoing and redoing everything
// walks back and forth through the same documents.
TEST(TdxAutoCorrectCommand, RandomCorrectionsChangeTheLookOfNothingElse) {
  ForEachRandomSeed(RandomSeedRange(1, 6), [](uint32_t ASeed) {
    std::mt19937 random(ASeed);
    const auto below = [&](int32_t AUpper) {
      return std::uniform_int_distribution<int32_t>(0, AUpper - 1)(random);
    };
    TdxDocumentModel model;
    TdxPieceTable& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    String text;
    for (int32_t word = 0; word < 40; ++word) {
      const int32_t letters = 1 + below(8);
      for (int32_t i = 0; i < letters; ++i)
        text += static_cast<Char>(below(2) ? u'а' + below(32) : u'a' + below(26));
      text += below(5) == 0 ? u'.' : u' ';
    }
    table.InsertText(0, text);
    for (int32_t i = 0; i < 30; ++i) {
      const int32_t start = below(static_cast<int32_t>(text.size()));
      const int32_t length = 1 + below(12);
      const int32_t end = std::min(start + length, static_cast<int32_t>(text.size()));
      switch (below(4)) {
        case 0: {
          TdxRunFontBoldModifier bold(true);
          table.ApplyCharacterFormatting(start, end - start, bold);
          break;
        }
        case 1: {
          TdxRunFontItalicModifier italic(true);
          table.ApplyCharacterFormatting(start, end - start, italic);
          break;
        }
        case 2: {
          TdxRunFontStrikeoutTypeModifier struck(TdxRichEditStrikeoutType::Double);
          table.ApplyCharacterFormatting(start, end - start, struck);
          break;
        }
        default: {
          TdxRunFontStrikeoutTypeModifier none(TdxRichEditStrikeoutType::None);
          table.ApplyCharacterFormatting(start, end - start, none);
        }
      }
    }
    model.History()->Clear();
    std::vector<std::vector<TdxLookedCharacter>> snapshots{Looks(table)};
    const auto step = [&] {
      const String now = table.GetPlainText(0, table.DocumentEndLogPosition());
      // A word: letters between blanks or full stops.
      int32_t start = below(static_cast<int32_t>(now.size()));
      while (start > 0 && now[static_cast<size_t>(start - 1)] != u' ' &&
             now[static_cast<size_t>(start - 1)] != u'.')
        --start;
      int32_t end = start;
      while (end < static_cast<int32_t>(now.size()) && now[static_cast<size_t>(end)] != u' ' &&
             now[static_cast<size_t>(end)] != u'.')
        ++end;
      if (end == start) return;
      const String word = now.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
      String with = word;
      const int32_t kind = below(4);
      if (kind == 0) with[0] = platform::text::ToUpper(with[0]);
      if (kind == 1)
        for (Char& c : with) c = below(2) ? platform::text::ToUpper(c) : platform::text::ToLower(c);
      if (kind == 2) with.insert(with.begin() + below(static_cast<int32_t>(with.size()) + 1), u'ё');
      if (kind == 3 && with.size() > 1) with.erase(with.begin() + below(static_cast<int32_t>(with.size())));
      const std::vector<TdxLookedCharacter> before = Looks(table);
      const int32_t undoStep = model.History()->CurrentIndex();
      ApplyAutoCorrect(table, start, end - start, with, nullptr);
      const std::vector<TdxLookedCharacter> after = Looks(table);
      const auto delta = static_cast<int32_t>(with.size()) - (end - start);
      ASSERT_EQ(static_cast<int32_t>(after.size()), static_cast<int32_t>(before.size()) + delta);
      for (int32_t i = 0; i < start; ++i)
        ASSERT_TRUE(after[static_cast<size_t>(i)] == before[static_cast<size_t>(i)]) << i;
      for (int32_t i = end; i < static_cast<int32_t>(before.size()); ++i)
        ASSERT_TRUE(after[static_cast<size_t>(i + delta)] == before[static_cast<size_t>(i)]) << i;
      for (int32_t i = 0; i < static_cast<int32_t>(with.size()); ++i) {
        const TdxLookedCharacter& got = after[static_cast<size_t>(start + i)];
        ASSERT_EQ(got.Character, with[static_cast<size_t>(i)]);
        if (delta != 0) continue;
        const TdxLookedCharacter& was = before[static_cast<size_t>(start + i)];
        ASSERT_EQ(got.Properties, was.Properties) << "character " << i << " of " << platform::ToUtf8(word);
        ASSERT_EQ(got.Style, was.Style);
      }
      if (delta != 0) {
        // A longer or shorter word: each character looks like one of the word's own.
        for (int32_t i = 0; i < static_cast<int32_t>(with.size()); ++i) {
          bool found = false;
          for (int32_t j = start; j < end && !found; ++j)
            found =
                after[static_cast<size_t>(start + i)].Properties == before[static_cast<size_t>(j)].Properties;
          ASSERT_TRUE(found) << "character " << i << " of " << platform::ToUtf8(with);
        }
      }
      RecordUndoStepState(model, snapshots, undoStep, after);
    };
    RunRandomEdits(
        model, snapshots, 60, step, [] {}, [&] { return Looks(table); });
  });
}

}  // namespace
