#include "platform/printing/qt/PdfTextRuns.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace detail_pdf_text_runs {
void AppendNumber(std::string& AOut, double AValue, int ADecimals);
}

std::string TPdfFontWidths::ArrayText() const {
  std::string text;
  for (size_t code = 0; code < FWidths.size(); ++code) {
    if (FWidths[code] < 0) continue;
    if (!text.empty()) text += ' ';
    text += std::to_string(code) + " [";
    for (size_t first = code; code < FWidths.size() && FWidths[code] >= 0; ++code) {
      if (code > first) text += ' ';
      detail_pdf_text_runs::AppendNumber(text, FWidths[code], 6);
    }
    text += ']';
  }
  return text;
}

void TPdfFontWidths::SetWidth(uint32_t ACode, double AWidth) {
  if (ACode > 0xFFFF) return;
  if (ACode >= FWidths.size()) FWidths.resize(ACode + 1, -1);
  FWidths[ACode] = AWidth < 0 ? 0 : AWidth;
}

namespace detail_pdf_text_runs {

enum class TTokenKind : uint8_t { Number, Name, HexString, String, Open, Close, Operator };

struct TToken {
  TTokenKind Kind = TTokenKind::Operator;
  size_t Start = 0;
  size_t End = 0;
  double Value = 0;  // of a number
};

// One operator with its operands: tokens [OperandsBegin, OperatorToken) and the operator.
struct TOperation {
  size_t OperandsBegin = 0;
  size_t OperatorToken = 0;
  std::string_view Name;
};

// The classes of the bytes: white space, delimiters, and what else may make a word.
enum : uint8_t { kRegular = 0, kSpace = 1, kDelimiter = 2 };

struct TByteClasses {
  uint8_t Classes[256] = {};
  constexpr TByteClasses() {
    for (unsigned char c : std::string_view(" \n\r\t\f\0", 6)) Classes[c] = kSpace;
    for (unsigned char c : std::string_view("()<>[]{}/%")) Classes[c] = kDelimiter;
  }
};
constexpr TByteClasses kByteClasses;

bool IsSpace(char AChar) { return kByteClasses.Classes[static_cast<unsigned char>(AChar)] == kSpace; }
bool IsDelimiter(char AChar) { return kByteClasses.Classes[static_cast<unsigned char>(AChar)] != kRegular; }

int HexValue(char AChar) {
  if (AChar >= '0' && AChar <= '9') return AChar - '0';
  if (AChar >= 'a' && AChar <= 'f') return AChar - 'a' + 10;
  if (AChar >= 'A' && AChar <= 'F') return AChar - 'A' + 10;
  return -1;
}

// A PDF number ("-12.5", ".3", "4."); false for anything else. The digits are read into an
// integer and divided once by a power of ten, which rounds as a full decimal conversion does.
bool ParseNumber(std::string_view AText, double& AValue) {
  size_t at = 0;
  bool negative = false;
  if (at < AText.size() && (AText[at] == '-' || AText[at] == '+')) negative = AText[at++] == '-';
  int64_t mantissa = 0;
  int32_t digits = 0, fraction = 0;
  bool point = false, sawDigit = false;
  for (; at < AText.size(); ++at) {
    const char c = AText[at];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (digits >= 17) return false;
      mantissa = mantissa * 10 + (c - '0');
      sawDigit = true;
      if (mantissa != 0) ++digits;
      if (point) ++fraction;
    } else {
      return false;
    }
  }
  if (!sawDigit || fraction > 22) return false;
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  AValue = static_cast<double>(mantissa) / kPowers[fraction];
  if (negative) AValue = -AValue;
  return true;
}

// The tokens of a content stream; false where it does not read as one (an unclosed string, an
// inline image, whose data is not made of tokens).
bool Tokenize(std::string_view AText, std::vector<TToken>& ATokens) {
  size_t at = 0;
  const size_t size = AText.size();
  ATokens.reserve(ATokens.size() + size / 5);
  while (at < size) {
    const char c = AText[at];
    if (IsSpace(c)) {
      ++at;
      continue;
    }
    TToken token;
    token.Start = at;
    if (c == '%') {
      while (at < size && AText[at] != '\n' && AText[at] != '\r') ++at;
      continue;
    }
    if (c == '/') {
      ++at;
      while (at < size && !IsDelimiter(AText[at])) ++at;
      token.Kind = TTokenKind::Name;
    } else if (c == '(') {
      int depth = 0;
      for (; at < size; ++at) {
        if (AText[at] == '\\') {
          ++at;
        } else if (AText[at] == '(') {
          ++depth;
        } else if (AText[at] == ')' && --depth == 0) {
          break;
        }
      }
      if (at >= size) return false;
      ++at;
      token.Kind = TTokenKind::String;
    } else if (c == '<' && at + 1 < size && AText[at + 1] == '<') {
      at += 2;
      token.Kind = TTokenKind::Open;
    } else if (c == '>' && at + 1 < size && AText[at + 1] == '>') {
      at += 2;
      token.Kind = TTokenKind::Close;
    } else if (c == '<') {
      ++at;
      while (at < size && AText[at] != '>') {
        if (HexValue(AText[at]) < 0 && !IsSpace(AText[at])) return false;
        ++at;
      }
      if (at >= size) return false;
      ++at;
      token.Kind = TTokenKind::HexString;
    } else if (c == '[' || c == '{') {
      ++at;
      token.Kind = TTokenKind::Open;
    } else if (c == ']' || c == '}') {
      ++at;
      token.Kind = TTokenKind::Close;
    } else if (c == ')' || c == '>') {
      return false;
    } else {
      while (at < size && !IsDelimiter(AText[at])) ++at;
      const std::string_view word = AText.substr(token.Start, at - token.Start);
      const char first = word[0];
      if (((first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.') &&
          ParseNumber(word, token.Value)) {
        token.Kind = TTokenKind::Number;
      } else {
        token.Kind = TTokenKind::Operator;
        // The bytes of an inline image are no tokens.
        if (word == "BI" || word == "ID") return false;
      }
    }
    token.End = at;
    ATokens.push_back(token);
  }
  return true;
}

bool SetsTextSpacing(std::string_view AName) {
  return AName == "Tc" || AName == "Tw" || AName == "Tz" || AName == "TL" || AName == "Ts" || AName == "\"";
}

bool IsColourOrState(std::string_view AName) {
  static constexpr std::string_view kNames[] = {"cs", "CS", "sc", "SC", "scn", "SCN", "g",
                                                "G",  "rg", "RG", "k",  "K",   "gs"};
  for (std::string_view name : kNames)
    if (AName == name) return true;
  return false;
}

// One text item of the writer: the glyphs with their places in the space of its text matrix.
struct TGlyph {
  uint32_t Code = 0;
  double X = 0;
  double Y = 0;
};

struct TTextItem {
  size_t FirstOperation = 0;
  size_t LastOperation = 0;    // its Q
  std::string_view Transform;  // the cm operation, or empty
  std::string_view State;      // the colour and state operations, or empty
  std::string Signature;       // the names of those operations
  std::string_view Font;       // the font's resource name, without the slash
  std::string_view FontOperation;
  double FontSize = 0;
  std::string_view TextMatrix;
  std::vector<TGlyph> Glyphs;
};

class TRewriter {
 public:
  TRewriter(std::string_view AText, const TPdfPageFonts& AFonts) : FText(AText), FFonts(AFonts) {}

  bool Run(std::string& AResult);
  // The text items of the stream, each handed to AVisit; false where the stream does not read.
  template <typename TVisit>
  bool VisitItems(TVisit&& AVisit);

 private:
  bool ReadOperations();
  std::string_view Span(size_t AFirstToken, size_t ALastToken) const {
    return FText.substr(FTokens[AFirstToken].Start, FTokens[ALastToken].End - FTokens[AFirstToken].Start);
  }
  std::string_view TokenText(size_t AToken) const { return Span(AToken, AToken); }
  size_t OperandCount(const TOperation& AOperation) const {
    return AOperation.OperatorToken - AOperation.OperandsBegin;
  }
  bool NumbersOperands(const TOperation& AOperation, size_t ACount) const;
  bool ReadItem(size_t AFirst, TTextItem& AItem) const;
  void WriteGroup(const std::vector<TTextItem>& AItems, std::string& AOut) const;

  std::string_view FText;
  const TPdfPageFonts& FFonts;
  std::vector<TToken> FTokens;
  std::vector<TOperation> FOperations;
};

bool TRewriter::NumbersOperands(const TOperation& AOperation, size_t ACount) const {
  if (OperandCount(AOperation) != ACount) return false;
  for (size_t i = AOperation.OperandsBegin; i < AOperation.OperatorToken; ++i)
    if (FTokens[i].Kind != TTokenKind::Number) return false;
  return true;
}

bool TRewriter::ReadItem(size_t AFirst, TTextItem& AItem) const {
  const auto& ops = FOperations;
  size_t at = AFirst;
  auto is = [&](size_t AAt, std::string_view AName) { return AAt < ops.size() && ops[AAt].Name == AName; };
  if (!is(at, "q") || OperandCount(ops[at]) != 0) return false;
  AItem.FirstOperation = at++;
  if (is(at, "cm")) {
    if (!NumbersOperands(ops[at], 6)) return false;
    // Turned or sheared text is left as the writer drew it.
    const size_t first = ops[at].OperandsBegin;
    if (FTokens[first + 1].Value != 0 || FTokens[first + 2].Value != 0) return false;
    AItem.Transform = Span(first, ops[at].OperatorToken);
    ++at;
  }
  const size_t stateFirst = at;
  while (at < ops.size() && IsColourOrState(ops[at].Name)) {
    AItem.Signature += ops[at].Name;
    AItem.Signature += ' ';
    ++at;
  }
  if (at > stateFirst) AItem.State = Span(ops[stateFirst].OperandsBegin, ops[at - 1].OperatorToken);
  if (!is(at, "BT") || OperandCount(ops[at]) != 0) return false;
  ++at;
  if (!is(at, "Tf") || OperandCount(ops[at]) != 2) return false;
  {
    const size_t first = ops[at].OperandsBegin;
    if (FTokens[first].Kind != TTokenKind::Name || FTokens[first + 1].Kind != TTokenKind::Number)
      return false;
    AItem.Font = TokenText(first).substr(1);
    AItem.FontSize = FTokens[first + 1].Value;
    AItem.FontOperation = Span(first, ops[at].OperatorToken);
    if (!(AItem.FontSize > 0) || AItem.FontSize > 1e6) return false;
  }
  const auto font = FFonts.find(AItem.Font);
  if (font == FFonts.end()) return false;
  ++at;
  if (!is(at, "Tm") || !NumbersOperands(ops[at], 6)) return false;
  AItem.TextMatrix = Span(ops[at].OperandsBegin, ops[at].OperatorToken);
  ++at;
  double lineX = 0, lineY = 0;
  while (is(at, "Td") && is(at + 1, "Tj")) {
    if (!NumbersOperands(ops[at], 2) || OperandCount(ops[at + 1]) != 1) return false;
    const TToken& codes = FTokens[ops[at + 1].OperandsBegin];
    if (codes.Kind != TTokenKind::HexString) return false;
    lineX += FTokens[ops[at].OperandsBegin].Value;
    lineY += FTokens[ops[at].OperandsBegin + 1].Value;
    // Two hex digits a byte, two bytes a code; white space inside is allowed and skipped.
    uint32_t code = 0;
    int digits = 0;
    double x = lineX;
    for (size_t i = codes.Start + 1; i + 1 < codes.End; ++i) {
      const int value = HexValue(FText[i]);
      if (value < 0) continue;
      code = code * 16 + static_cast<uint32_t>(value);
      if (++digits == 4) {
        AItem.Glyphs.push_back({code, x, lineY});
        x += font->second.Width(code) * AItem.FontSize / 1000;
        code = 0;
        digits = 0;
      }
    }
    if (digits != 0) return false;
    at += 2;
  }
  if (AItem.Glyphs.empty()) return false;
  if (!is(at, "ET") || OperandCount(ops[at]) != 0) return false;
  ++at;
  if (!is(at, "Q") || OperandCount(ops[at]) != 0) return false;
  AItem.LastOperation = at;
  return true;
}

// A number in at most ADecimals decimals, without trailing zeros.
void AppendNumber(std::string& AOut, double AValue, int ADecimals) {
  static constexpr int64_t kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  const int64_t scale = kScales[ADecimals];
  int64_t units = std::llround(AValue * static_cast<double>(scale));
  if (units < 0) {
    AOut += '-';
    units = -units;
  }
  AOut += std::to_string(units / scale);
  int64_t fraction = units % scale;
  if (fraction == 0) return;
  int decimals = ADecimals;
  while (fraction % 10 == 0) {
    fraction /= 10;
    --decimals;
  }
  std::string digits = std::to_string(fraction);
  AOut += '.';
  AOut.append(static_cast<size_t>(decimals) - digits.size(), '0');
  AOut += digits;
}

constexpr double kDecimalScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

double Rounded(double AValue, int ADecimals) {
  const double scale = kDecimalScales[ADecimals];
  return static_cast<double>(std::llround(AValue * scale)) / scale;
}

// Decimals of a TJ adjustment (thousandths of the size) that keep a glyph within the error.
int AdjustmentDecimals(double AFontSize) {
  for (int decimals = 0; decimals < 6; ++decimals)
    if (0.5 * std::pow(10.0, -decimals) * AFontSize / 1000 <= MaxPositionError * 0.9) return decimals;
  return 6;
}

constexpr int kPositionDecimals = 6;

void TRewriter::WriteGroup(const std::vector<TTextItem>& AItems, std::string& AOut) const {
  AOut += "q\n";
  if (!AItems.front().Transform.empty()) {
    AOut += AItems.front().Transform;
    AOut += '\n';
  }
  std::string_view state = AItems.front().State;
  if (!state.empty()) {
    AOut += state;
    AOut += '\n';
  }
  AOut += "BT\n";
  std::string_view fontOperation, textMatrix;
  const TPdfFontWidths* widths = nullptr;
  double size = 0;
  int decimals = 0;
  bool inArray = false, inCodes = false, lineOpen = false;
  // Where the line starts as the viewer sums the Td operations, the baseline as the writer gave it,
  // and where the next glyph would go without an adjustment.
  double lineX = 0, lineY = 0, baseline = 0, pen = 0;
  auto closeArray = [&] {
    if (inCodes) AOut += '>';
    if (inArray) AOut += "]TJ\n";
    inArray = inCodes = false;
  };
  for (const TTextItem& item : AItems) {
    if (item.State != state) {
      closeArray();
      state = item.State;
      AOut += state;
      AOut += '\n';
    }
    if (item.FontOperation != fontOperation) {
      closeArray();
      fontOperation = item.FontOperation;
      AOut += fontOperation;
      AOut += '\n';
      widths = &FFonts.find(item.Font)->second;
      size = item.FontSize;
      decimals = AdjustmentDecimals(size);
    }
    if (item.TextMatrix != textMatrix) {
      closeArray();
      textMatrix = item.TextMatrix;
      AOut += textMatrix;
      AOut += '\n';
      lineX = lineY = 0;
      lineOpen = false;
    }
    for (const TGlyph& glyph : item.Glyphs) {
      if (!lineOpen || glyph.Y != baseline) {
        closeArray();
        const double dx = Rounded(glyph.X - lineX, kPositionDecimals);
        const double dy = Rounded(glyph.Y - lineY, kPositionDecimals);
        AppendNumber(AOut, dx, kPositionDecimals);
        AOut += ' ';
        AppendNumber(AOut, dy, kPositionDecimals);
        AOut += " Td\n";
        lineX += dx;
        lineY += dy;
        baseline = glyph.Y;
        pen = lineX;
        lineOpen = true;
      }
      if (!inArray) {
        AOut += '[';
        inArray = true;
      }
      // A glyph within half the error of its place needs no adjustment: the next is placed from
      // where this one went.
      const double adjustment = std::fabs(pen - glyph.X) <= MaxPositionError / 2
                                    ? 0
                                    : Rounded((pen - glyph.X) * 1000 / size, decimals);
      if (adjustment != 0) {
        if (inCodes) AOut += '>';
        inCodes = false;
        AppendNumber(AOut, adjustment, decimals);
        pen -= adjustment * size / 1000;
      }
      if (!inCodes) AOut += '<';
      inCodes = true;
      static constexpr char kHex[] = "0123456789ABCDEF";
      AOut += kHex[(glyph.Code >> 12) & 15];
      AOut += kHex[(glyph.Code >> 8) & 15];
      AOut += kHex[(glyph.Code >> 4) & 15];
      AOut += kHex[glyph.Code & 15];
      pen += widths->Width(glyph.Code) * size / 1000;
    }
  }
  closeArray();
  AOut += "ET\nQ\n";
}

bool TRewriter::ReadOperations() {
  if (!Tokenize(FText, FTokens)) return false;
  size_t operands = 0;
  FOperations.reserve(FTokens.size() / 3);
  for (size_t i = 0; i < FTokens.size(); ++i) {
    if (FTokens[i].Kind != TTokenKind::Operator) continue;
    const std::string_view name = TokenText(i);
    if (SetsTextSpacing(name)) return false;
    FOperations.push_back({operands, i, name});
    operands = i + 1;
  }
  return true;
}

template <typename TVisit>
bool TRewriter::VisitItems(TVisit&& AVisit) {
  if (!ReadOperations()) return false;
  for (size_t at = 0; at < FOperations.size();) {
    TTextItem item;
    if (FOperations[at].Name != "q" || !ReadItem(at, item)) {
      ++at;
      continue;
    }
    at = item.LastOperation + 1;
    AVisit(item);
  }
  return true;
}

bool TRewriter::Run(std::string& AResult) {
  if (!ReadOperations()) return false;
  std::string out;
  out.reserve(FText.size() / 2);
  size_t copied = 0;  // the bytes of the stream written so far
  bool changed = false;
  std::vector<TTextItem> group;
  auto flush = [&] {
    if (group.empty()) return;
    const size_t start = FTokens[FOperations[group.front().FirstOperation].OperatorToken].Start;
    const size_t end = FTokens[FOperations[group.back().LastOperation].OperatorToken].End;
    out.append(FText, copied, start - copied);
    WriteGroup(group, out);
    // What followed the last Q (its line end) is copied with what comes next.
    copied = end;
    while (copied < FText.size() && (FText[copied] == '\n' || FText[copied] == '\r')) ++copied;
    group.clear();
    changed = true;
  };
  for (size_t at = 0; at < FOperations.size();) {
    TTextItem item;
    if (FOperations[at].Name != "q" || !ReadItem(at, item)) {
      flush();
      ++at;
      continue;
    }
    if (!group.empty() &&
        (group.back().LastOperation + 1 != item.FirstOperation || group.back().Transform != item.Transform ||
         group.back().Signature != item.Signature))
      flush();
    at = item.LastOperation + 1;
    group.push_back(std::move(item));
  }
  flush();
  if (!changed) return false;
  out.append(FText, copied, FText.size() - copied);
  AResult = std::move(out);
  return true;
}

}  // namespace detail_pdf_text_runs

bool ReadPdfWidths(std::string_view AArray, TPdfFontWidths& AWidths) {
  using namespace detail_pdf_text_runs;
  std::vector<TToken> tokens;
  if (!Tokenize(AArray, tokens)) return false;
  std::vector<std::pair<uint32_t, double>> widths;
  constexpr double kMaxCode = 0xFFFF;
  for (size_t i = 0; i < tokens.size();) {
    if (tokens[i].Kind != TTokenKind::Number || tokens[i].Value < 0 || tokens[i].Value > kMaxCode ||
        tokens[i].Value != std::floor(tokens[i].Value) || i + 1 >= tokens.size())
      return false;
    auto first = static_cast<uint32_t>(tokens[i].Value);
    if (tokens[i + 1].Kind == TTokenKind::Open && AArray[tokens[i + 1].Start] == '[') {
      size_t j = i + 2;
      for (; j < tokens.size() && tokens[j].Kind == TTokenKind::Number; ++j) {
        if (first > kMaxCode) return false;
        widths.emplace_back(first++, tokens[j].Value);
      }
      if (j >= tokens.size() || tokens[j].Kind != TTokenKind::Close || AArray[tokens[j].Start] != ']')
        return false;
      i = j + 1;
    } else {
      if (i + 2 >= tokens.size() || tokens[i + 1].Kind != TTokenKind::Number ||
          tokens[i + 2].Kind != TTokenKind::Number || tokens[i + 1].Value < tokens[i].Value ||
          tokens[i + 1].Value > kMaxCode)
        return false;
      const auto last = static_cast<uint32_t>(tokens[i + 1].Value);
      for (uint32_t code = first; code <= last; ++code) widths.emplace_back(code, tokens[i + 2].Value);
      i += 3;
    }
  }
  for (const auto& [code, width] : widths) AWidths.SetWidth(code, width);
  return true;
}

void TPdfGlyphAdvances::Collect(std::string_view AContent, const TPdfPageFonts& AFonts) {
  if (Full()) return;
  FSorted = false;
  detail_pdf_text_runs::TRewriter reader(AContent, AFonts);
  reader.VisitItems([&](const detail_pdf_text_runs::TTextItem& AItem) {
    const int64_t font = AFonts.find(AItem.Font)->second.Key;
    for (size_t i = 0; i + 1 < AItem.Glyphs.size(); ++i) {
      const auto& glyph = AItem.Glyphs[i];
      const auto& next = AItem.Glyphs[i + 1];
      if (next.Y == glyph.Y) FSamples.push_back({font, AItem.FontSize, glyph.Code, next.X - glyph.X});
    }
  });
}

TPdfFontWidths TPdfGlyphAdvances::Widths(const TPdfFontWidths& AWidths, double AMaxChange) const {
  if (!FSorted) {
    FSortedSamples = FSamples;
    std::sort(FSortedSamples.begin(), FSortedSamples.end());
    FSorted = true;
  }
  const auto& samples = FSortedSamples;
  const auto first = std::lower_bound(samples.begin(), samples.end(), TSample{AWidths.Key, -1e300, 0, 0});
  const auto last = std::lower_bound(samples.begin(), samples.end(), TSample{AWidths.Key + 1, -1e300, 0, 0});
  // The size most glyphs of the font are set in.
  double size = 0;
  std::ptrdiff_t most = 0;
  for (auto at = first; at != last;) {
    auto end = at;
    while (end != last && end->Size == at->Size) ++end;
    if (end - at > most) {
      most = end - at;
      size = at->Size;
    }
    at = end;
  }
  TPdfFontWidths widths = AWidths;
  if (most == 0) return widths;
  for (auto at = std::lower_bound(first, last, TSample{AWidths.Key, size, 0, -1e300});
       at != last && at->Size == size;) {
    // The codes' advances in order: the longest run of one value is the most frequent.
    const uint32_t code = at->Code;
    double advance = 0;
    std::ptrdiff_t count = 0;
    while (at != last && at->Size == size && at->Code == code) {
      auto end = at;
      while (end != last && end->Size == size && end->Code == code && end->Advance == at->Advance) ++end;
      if (end - at > count) {
        count = end - at;
        advance = at->Advance;
      }
      at = end;
    }
    const double width = detail_pdf_text_runs::Rounded(advance * 1000 / size, 6);
    if (AWidths.Has(code) && std::fabs(width - AWidths.Width(code)) <= AMaxChange)
      widths.SetWidth(code, width);
  }
  return widths;
}

std::string CompactPdfTextRuns(std::string_view AContent, const TPdfPageFonts& AFonts) {
  std::string result;
  detail_pdf_text_runs::TRewriter rewriter(AContent, AFonts);
  if (!rewriter.Run(result)) return std::string(AContent);
  return result;
}
