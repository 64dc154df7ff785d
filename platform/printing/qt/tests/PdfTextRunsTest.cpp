#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/printing/qt/PdfTextRuns.h"

namespace {

// Where a content stream puts its glyphs, read by a small interpreter of its own: each glyph's
// code, font, size, fill colour and origin in user space.
struct TShownGlyph {
  uint32_t Code = 0;
  std::string Font;
  double Size = 0;
  std::string Colour;
  double X = 0, Y = 0;
};

struct TMatrix {
  double A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;
  // this, then AOuter
  TMatrix Then(const TMatrix& AOuter) const {
    return {A * AOuter.A + B * AOuter.C,
            A * AOuter.B + B * AOuter.D,
            C * AOuter.A + D * AOuter.C,
            C * AOuter.B + D * AOuter.D,
            E * AOuter.A + F * AOuter.C + AOuter.E,
            E * AOuter.B + F * AOuter.D + AOuter.F};
  }
};

std::vector<std::string> ContentWords(const std::string& AText) {
  std::vector<std::string> words;
  std::string word;
  auto push = [&] {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (size_t i = 0; i < AText.size(); ++i) {
    const char c = AText[i];
    if (c == ' ' || c == '\n' || c == '\r') {
      push();
    } else if (c == '[' || c == ']') {
      push();
      words.emplace_back(1, c);
    } else if (c == '<') {
      push();
      const size_t end = AText.find('>', i);
      words.push_back(AText.substr(i, end - i + 1));
      i = end;
    } else if (c == '(') {
      // A literal string, as the hexadecimal one of its bytes.
      push();
      std::string hex = "<";
      for (++i; i < AText.size() && AText[i] != ')'; ++i) {
        char b = AText[i];
        if (b == '\\') {
          b = AText[++i];
          if (b == 'n') b = '\n';
          if (b == 'r') b = '\r';
        }
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(b));
        hex += digits;
      }
      words.push_back(hex + ">");
    } else if (c == '/' || (c == '-' && !word.empty())) {
      push();
      word += c;
    } else {
      word += c;
    }
  }
  push();
  return words;
}

std::vector<TShownGlyph> Show(const std::string& AContent, const TPdfPageFonts& AFonts) {
  std::vector<TShownGlyph> shown;
  struct TState {
    TMatrix Ctm;
    std::string Font;
    double Size = 0;
    std::string Colour;
  };
  std::vector<TState> stack(1);
  TMatrix tm, tlm;
  std::vector<std::string> operands;
  auto number = [&](size_t AIndex) { return std::atof(operands[AIndex].c_str()); };
  auto show = [&](const std::string& AHex) {
    TState& state = stack.back();
    for (size_t i = 1; i + 4 < AHex.size() + 1 && i + 3 < AHex.size(); i += 4) {
      const uint32_t code = static_cast<uint32_t>(std::strtoul(AHex.substr(i, 4).c_str(), nullptr, 16));
      const TMatrix at = tm.Then(state.Ctm);
      shown.push_back({code, state.Font, state.Size, state.Colour, at.E, at.F});
      const double width = AFonts.at(state.Font).Width(code) * state.Size / 1000;
      tm = TMatrix{1, 0, 0, 1, width, 0}.Then(tm);
    }
  };
  bool inArray = false;
  std::vector<std::string> array;
  for (const std::string& word : ContentWords(AContent)) {
    if (word == "[") {
      inArray = true;
      array.clear();
      continue;
    }
    if (word == "]") {
      inArray = false;
      continue;
    }
    if (inArray) {
      array.push_back(word);
      continue;
    }
    const char c = word[0];
    if (c == '/' || c == '<' || c == '-' || c == '.' || (c >= '0' && c <= '9')) {
      operands.push_back(word);
      continue;
    }
    TState& state = stack.back();
    if (word == "q") {
      stack.push_back(state);
    } else if (word == "Q") {
      stack.pop_back();
    } else if (word == "cm") {
      state.Ctm = TMatrix{number(0), number(1), number(2), number(3), number(4), number(5)}.Then(state.Ctm);
    } else if (word == "scn" || word == "rg") {
      state.Colour.clear();
      for (const std::string& operand : operands) state.Colour += operand + " ";
    } else if (word == "BT") {
      tm = tlm = TMatrix{};
    } else if (word == "Tf") {
      state.Font = operands[0].substr(1);
      state.Size = number(1);
    } else if (word == "Tm") {
      tm = tlm = TMatrix{number(0), number(1), number(2), number(3), number(4), number(5)};
    } else if (word == "Td") {
      tm = tlm = TMatrix{1, 0, 0, 1, number(0), number(1)}.Then(tlm);
    } else if (word == "Tj") {
      show(operands[0]);
    } else if (word == "TJ") {
      for (const std::string& item : array) {
        if (item[0] == '<')
          show(item);
        else
          tm = TMatrix{1, 0, 0, 1, -std::atof(item.c_str()) * state.Size / 1000, 0}.Then(tm);
      }
    }
    operands.clear();
  }
  return shown;
}

size_t Occurrences(const std::string& AText, const std::string& AWhat) {
  size_t count = 0;
  for (size_t at = AText.find(AWhat); at != std::string::npos; at = AText.find(AWhat, at + 1)) ++count;
  return count;
}

// A text item as the toolkit's writer draws it: the glyphs (code, x) on one baseline.
std::string Item(const std::string& AFont, double ASize,
                 const std::vector<std::pair<uint32_t, double>>& AGlyphs, double ABaseline,
                 const std::string& AColour = "0 0 0",
                 const std::string& ATransform = "3.125 0 0 3.125 0 0") {
  std::ostringstream out;
  out << "q\n"
      << ATransform << " cm\n/CSp cs " << AColour << " scn\n/GSa gs\nBT\n/" << AFont << " " << ASize
      << " Tf 1 0 0 -1 0 0 Tm\n";
  double lastX = 0, lastY = 0;
  for (const auto& [code, x] : AGlyphs) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", code);
    out << x - lastX << " " << lastY - ABaseline << " Td <" << hex << "> Tj\n";
    lastX = x;
    lastY = ABaseline;
  }
  out << "ET\nQ\n";
  return out.str();
}

TPdfPageFonts TestFonts() {
  TPdfPageFonts fonts;
  EXPECT_TRUE(ReadPdfWidths("0 [778 722 444 278 500] 5 9 600", fonts["F7"]));
  EXPECT_TRUE(ReadPdfWidths("0 [750 944 556 222 278]", fonts["F9"]));
  fonts["F9"].DefaultWidth = 500;
  return fonts;
}

}  // namespace

TEST(PdfTextRuns, WidthsReadBothFormsAndRefuseOthers) {
  TPdfFontWidths widths;
  ASSERT_TRUE(ReadPdfWidths("0 [778 722.5]\n3 5 600 10 [1]", widths));
  EXPECT_EQ(widths.Width(0), 778);
  EXPECT_EQ(widths.Width(1), 722.5);
  EXPECT_EQ(widths.Width(2), 1000);  // the default
  EXPECT_EQ(widths.Width(4), 600);
  EXPECT_EQ(widths.Width(10), 1);
  for (const char* bad : {"0 [778", "0 778", "[1 2]", "/W 3", "-1 [5]", "5 3 600", "0 70000 1"}) {
    SCOPED_TRACE(bad);
    TPdfFontWidths none;
    EXPECT_FALSE(ReadPdfWidths(bad, none));
    EXPECT_TRUE(none.Empty());
  }
}

// Each rewritten stream shows the same glyphs, in the same fonts and colours, within the error
// allowed, in fewer operators.
TEST(PdfTextRuns, GlyphsKeepTheirPlacesInFewerOperators) {
  const TPdfPageFonts fonts = TestFonts();
  const double em = 16.0 / 1000;
  struct Case {
    const char* Name;
    std::string Content;
    size_t TextObjects;  // BT ... ET after the rewrite
    size_t Moves;        // Td after the rewrite
  };
  const std::vector<Case> cases = {
      // Advances of the layout, not of the font, and a kerned pair: one TJ with adjustments.
      {"kerned line",
       Item("F7", 16,
            {{1, 100}, {2, 100 + 778 * em - 1.25}, {3, 100 + 1500 * em}, {4, 100 + 1944 * em + 0.017}},
            -114.265625),
       1, 1},
      // Words of a line, each its own item, the second in another font and colour.
      {"font and colour change",
       Item("F7", 16, {{1, 100}, {2, 112.4}}, -114.25) +
           Item("F9", 16, {{3, 140}, {4, 151.2}}, -114.25, "1 0 0") + Item("F7", 16, {{0, 170}}, -114.25),
       1, 1},
      // Two lines, and a word raised on the first.
      {"baseline change",
       Item("F7", 16, {{1, 100}, {2, 110}}, -114.25) + Item("F7", 16, {{3, 130}}, -110) +
           Item("F7", 16, {{1, 100}, {4, 109.5}}, -140.5),
       1, 3},
      // A code past the font's /W gets its default width, and a size of its own.
      {"default width and size", Item("F9", 21.5, {{7, 10}, {8, 20.75}, {9, 31.5}}, -50), 1, 1},
      // Codes whose bytes a string escapes: brackets, the backslash, line ends.
      {"escaped bytes", Item("F7", 16, {{0x0A28, 10}, {0x5C0D, 26}, {0x2929, 42}, {0x0D0A, 58}}, -50), 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string compact = CompactPdfTextRuns(c.Content, fonts);
    const std::vector<TShownGlyph> before = Show(c.Content, fonts), after = Show(compact, fonts);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(after[i].Code, before[i].Code);
      EXPECT_EQ(after[i].Font, before[i].Font);
      EXPECT_EQ(after[i].Size, before[i].Size);
      EXPECT_EQ(after[i].Colour, before[i].Colour);
      // In user space, three times the text space of these items.
      EXPECT_NEAR(after[i].X, before[i].X, 3.125 * MaxPositionError);
      EXPECT_NEAR(after[i].Y, before[i].Y, 3.125 * MaxPositionError);
    }
    EXPECT_EQ(Occurrences(compact, "BT"), c.TextObjects);
    EXPECT_EQ(Occurrences(compact, "Td"), c.Moves);
    EXPECT_EQ(Occurrences(compact, "Tj"), 0u);
    EXPECT_LT(compact.size(), c.Content.size());
  }
}

// What the rewrite does not know stays byte for byte: the whole stream where it could mislead
// the glyph advances or cannot be read, the item alone where only its shape is unknown.
TEST(PdfTextRuns, WhatItDoesNotKnowStaysAsItWas) {
  const TPdfPageFonts fonts = TestFonts();
  const std::string plain = Item("F7", 16, {{1, 100}, {2, 110}}, -114.25);
  const std::vector<std::pair<const char*, std::string>> whole = {
      {"empty", ""},
      {"no text", "q 1 0 0 1 0 0 cm 0 0 10 10 re f Q\n"},
      {"rotated", Item("F7", 16, {{1, 100}, {2, 110}}, -114.25, "0 0 0", "0 1 -1 0 0 0")},
      {"sheared", Item("F7", 16, {{1, 100}, {2, 110}}, -114.25, "0 0 0", "1 0 0.3 1 0 0")},
      {"unknown font", Item("F5", 16, {{1, 100}, {2, 110}}, -114.25)},
      {"character spacing", "0.5 Tc\n" + plain},
      {"word spacing", plain + "BT 2 Tw ET\n"},
      {"horizontal scaling", "90 Tz\n" + plain},
      {"unclosed string", plain + "(abc Tj\n"},
      {"stray bracket", plain + ">\n"},
      {"unclosed hex string", plain + "<00"},
      {"odd hex", "q\nBT\n/F7 16 Tf 1 0 0 -1 0 0 Tm\n1 2 Td <001> Tj\nET\nQ\n"},
      {"inline image", plain + "q BI /W 1 /H 1 /BPC 8 /CS /G ID \xff EI Q\n"},
      {"operand missing", "q\nBT\n/F7 16 Tf 1 0 0 -1 0 0 Tm\n2 Td <0001> Tj\nET\nQ\n"},
      {"other operator", "q\nBT\n/F7 16 Tf 1 0 0 -1 0 0 Tm\n2 Tr 1 2 Td <0001> Tj\nET\nQ\n"},
      {"marked content",
       "q\nBT\n/F7 16 Tf 1 0 0 -1 0 0 Tm\n/Span <</ActualText <>>> BDC 1 2 Td <0001> Tj EMC\nET\nQ\n"},
      {"huge places", "q\nBT\n/F7 16 Tf 1 0 0 -1 0 0 Tm\n99999999999999999 2 Td <0001> Tj\nET\nQ\n"},
      {"far away",
       "q\nBT\n/F7 16 Tf 1 0 0 -1 0 0 Tm\n900000000 2 Td <0001> Tj\n900000000 0 Td <0002> Tj\nET\nQ\n"},
      {"tiny size", "q\nBT\n/F7 0.0000001 Tf 1 0 0 -1 0 0 Tm\n1 2 Td <0001> Tj\n3 0 Td <0002> Tj\nET\nQ\n"},
      {"no glyphs", "q\nBT\n/F7 16 Tf 1 0 0 -1 0 0 Tm\nET\nQ\n"},
      {"unbalanced", "q\nBT\n/F7 16 Tf 1 0 0 -1 0 0 Tm\n1 2 Td <0001> Tj\nET\n"},
      {"binary", std::string("\x00\x01q\x9c\xff BT", 8)},
  };
  for (const auto& [name, content] : whole) {
    SCOPED_TRACE(name);
    EXPECT_EQ(CompactPdfTextRuns(content, fonts), content);
  }
  // An unknown item between two known ones: it stays whole, where it was; they are rewritten and
  // not joined across it.
  const std::string odd = "q\nBT\n/F7 16 Tf 1 0 0 -1 0 0 Tm\n1 2 Td <0001> Tj 3 Tr\nET\nQ\n";
  const std::string compact = CompactPdfTextRuns(plain + odd + plain, fonts);
  EXPECT_NE(compact.find(odd), std::string::npos);
  EXPECT_EQ(Occurrences(compact, "BT"), 3u);
  EXPECT_EQ(Occurrences(compact, "TJ"), 2u);
  EXPECT_EQ(Show(compact, fonts).size(), 5u);
}
