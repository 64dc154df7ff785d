/*
 * Turns the code of a document field into tokens and gathers the arguments and switches among
 * them. TdxFieldCodeText first flattens the field's runs into characters with their log positions.
 * TdxFieldScanner then cuts these from left to right under a state that the token just read may
 * change, and keeps what it read in one list, over which peeking and scanning move two indexes.
 * ParseFieldInstructions draws tokens from a scanner whose first token is already consumed and
 * files them in a TdxInstructionCollection. Token positions and lengths are measured in log
 * positions, not in characters of the flattened code, so intervals built from them point into the
 * document.
 */
#include "richedit/fields/FieldScanner.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>

#include "platform/core/FormatSettings.h"
#include "platform/text/Case.h"
#include "platform/text/CharClass.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/SimplePieceTable.h"

namespace {

using VocabularyMap = std::unordered_map<String, TdxTokenKind>;

// Built on the first call and shared by all scanners afterwards. Keys must be upper case, because
// ReadSimple raises the letters of a word before looking it up, and they match whole words only:
// PAGE and PAGEREF are separate entries.
const VocabularyMap& Vocabulary() {
  static const VocabularyMap map = [] {
    VocabularyMap result;
    const auto add = [&result](std::initializer_list<const char16_t*> AWords, TdxTokenKind AKind) {
      // emplace keeps an existing entry, so a word listed under two kinds would keep the kind of
      // the earlier add call.
      for (const char16_t* word : AWords) result.emplace(word, AKind);
    };
    add({u"IF",           u"COMPARE",      u"CREATEDATE",
         u"DATE",         u"EDITTIME",     u"PRINTDATE",
         u"SAVEDATE",     u"TIME",         u"DOCVARIABLE",
         u"GOTOBUTTON",   u"MACROBUTTON",  u"PRINT",
         u"ADVANCE",      u"SYMBOL",       u"INDEX",
         u"RD",           u"TA",           u"TC",
         u"TOA",          u"TOC",          u"XE",
         u"AUTOTEXT",     u"AUTOTEXTLIST", u"BIBLIOGRAPHY",
         u"CITATION",     u"HYPERLINK",    u"INCLUDEPICTURE",
         u"INCLUDETEXT",  u"LINK",         u"NOTEREF",
         u"PAGEREF",      u"QUOTE",        u"REF",
         u"STYLEREF",     u"ADDRESSBLOCK", u"ASK",
         u"DATABASE",     u"FILLIN",       u"GREETINGLINE",
         u"MERGEFIELD",   u"MERGEREC",     u"MERGESEQ",
         u"NEXT",         u"SET",          u"SKIPIF",
         u"NEXTIF",       u"AUTONUM",      u"AUTONUMLGL",
         u"AUTONUMOUT",   u"BARCODE",      u"LISTNUM",
         u"PAGE",         u"REVNUM",       u"SECTION",
         u"SECTIONPAGES", u"SEQ",          u"USERADDRESS",
         u"USERINITIALS", u"USERNAME",     u"FORMCHECKBOX",
         u"FORMDROPDOWN", u"FORMTEXT"},
        TdxTokenKind::FieldType);
    add({u"AUTHOR", u"COMMENTS", u"KEYWORDS", u"LASTSAVEDBY", u"SUBJECT", u"TEMPLATE", u"TITLE"},
        TdxTokenKind::SummaryFieldType);
    add({u"BYTES", u"CATEGORY", u"CHARACTERS", u"CHARACTERSWITHSPACES", u"COMPANY", u"CREATETIME",
         u"HYPERLINKBASE", u"LASTPRINTED", u"LASTSAVEDTIME", u"LINES", u"MANAGER", u"NAMEOFAPPLICATION",
         u"ODMADOCID", u"PAGES", u"PARAGRAPHS", u"REVISIONNUMBER", u"SECURITY", u"TOTALEDITINGTIME",
         u"WORDS"},
        TdxTokenKind::DocumentPropertyName);
    add({u"DOCPROPERTY"}, TdxTokenKind::DocPropertyFieldType);
    add({u"FILENAME", u"FILESIZE", u"INFO", u"NUMCHARS", u"NUMPAGES", u"NUMWORDS"},
        TdxTokenKind::FileInfoFieldType);
    add({u"EQ"}, TdxTokenKind::EqFieldType);
    return result;
  }();
  return map;
}

// Only a to z are changed, whatever the locale: 'd' is 100 and becomes 68, 'D'. Other characters
// pass through as they are.
Char AsciiUpper(Char ACh) { return (ACh >= u'a' && ACh <= u'z') ? static_cast<Char>(ACh - 32) : ACh; }
bool IsLatinLetter(Char ACh) { return (ACh >= u'a' && ACh <= u'z') || (ACh >= u'A' && ACh <= u'Z'); }

}  // namespace

// Code text

TdxFieldCodeText::TdxFieldCodeText(StringView AText, int32_t AFirstPosition) {
  for (size_t i = 0; i < AText.size(); ++i) Append(AText[i], AFirstPosition + static_cast<int32_t>(i));
  // For "ab" from position 5 the characters stand at 5 and 6 and the end is 7. An empty text ends
  // at AFirstPosition itself.
  FEndPosition = AFirstPosition + static_cast<int32_t>(AText.size());
}

std::vector<TdxField*> DirectChildFields(const TdxFieldCollectionBase& AFields, const TdxField& AField,
                                         int32_t AFirst, int32_t ALast) {
  std::vector<TdxField*> result;
  // The walk relies on the collection being ordered by last run, so that a field comes after the
  // fields nested in it and the candidates are found by going backwards from AField. A field that
  // is not in the collection yields no children.
  const int32_t index = AFields.IndexOf(&AField);
  if (index < 0) return result;
  const int32_t start = AField.FirstRunIndex();
  for (int32_t i = index - 1; i >= 0;) {
    TdxField* field = AFields[i];
    if (field->LastRunIndex() <= start) break;  // ends before AField: no descendant of it
    if (field->Parent() != &AField) {
      --i;  // not nested as the runs say: looked at one by one
      continue;
    }
    // A child outside the asked range is left out, but its descendants are still jumped over
    // below.
    if (field->FirstRunIndex() >= AFirst && field->LastRunIndex() <= ALast) result.push_back(field);
    // The child's descendants end within it, after its first run: they are the fields from the
    // first one that ends at or after that run up to the child.
    const int32_t found = AFields.BinarySearch(field->FirstRunIndex());
    // Say a child at index 2 covers runs 2 to 15 and its own nested fields at 0 and 1 end at runs
    // 6 and 10. The search for run 2 gives index 0, so i becomes -1 and neither is visited. A
    // negative result is the complement of the insertion point. The min with i makes the index
    // fall on every pass, so the loop ends even if the search points further on.
    i = std::min(found >= 0 ? found : ~found, i) - 1;
  }
  // Children were gathered from the last to the first; ReadCodeByFields needs them in run order
  // because it compares only the next one with the run it has reached.
  std::reverse(result.begin(), result.end());
  return result;
}

int32_t TdxRunLogPositions::Of(int32_t ARunIndex) {
  const TdxTextRunCollection& runs = *FPieceTable.Runs();
  const TdxRunBase* asked = runs.GetItem(ARunIndex);
  const int32_t textLength = FPieceTable.TextBuffer().Length();
  // A pending InvalidateFrom takes precedence over the count and length test: the caller has
  // vouched for the entries before that index, so they survive although the number of runs or the
  // text length has changed.
  if (FValidFrom >= 0) {
    // Only the entries from the first run told changed are summed again.
    if (FValidFrom < static_cast<int32_t>(FStarts.size())) FStarts.resize(static_cast<size_t>(FValidFrom));
    FValidFrom = -1;
  } else if (FRunCount != runs.Count() || FTextLength != textLength) {
    // Without such a hint a different run count or buffer length makes every stored sum doubtful,
    // so all are dropped. A change that leaves both figures equal is not noticed here and needs
    // Invalidate.
    FStarts.clear();
  }
  FRunCount = runs.Count();
  FTextLength = textLength;
  // Summed only as far as the run asked for: a new result cuts the sums at its start, and the
  // code read next is that of the field holding it, whose runs lie just behind it, so summing on
  // to the end of a long paragraph for each result made the load grow with the square of it.
  // A run's position is its paragraph's plus the runs of that paragraph before it.
  for (int32_t i = static_cast<int32_t>(FStarts.size()); i <= ARunIndex; ++i) {
    const TdxRunBase* run = i == ARunIndex ? asked : runs.GetItem(i);
    const TdxRunBase* before = i > 0 ? runs.GetItem(i - 1) : nullptr;
    // With a paragraph at 100 whose runs have lengths 5, 3 and 4, the entries are 100, 105 and
    // 108. The first run of the next paragraph starts afresh from that paragraph's own position.
    // FStarts.back() belongs to run i - 1 because entries are added without gaps.
    FStarts.push_back(before && before->Paragraph() == run->Paragraph() ? FStarts.back() + before->Length()
                                                                        : run->Paragraph()->LogPosition());
  }
  return FStarts[static_cast<size_t>(ARunIndex)];
}

namespace {

// The code as its runs' marks say, for a field outside its piece table's collection: every nested
// field is passed over run by run.
void ReadCodeByMarks(const TdxSimplePieceTable& APieceTable, const TdxField& AField,
                     const std::function<void(int32_t)>& AAppend) {
  // Needs only the marks in the runs, so it also serves where the field tree is unusable. The
  // price is that it steps through the whole code of each nested field.
  const TdxTextRunCollection& runs = *APieceTable.Runs();
  const int32_t last = AField.Code().End();
  int32_t nested = 0;
  for (int32_t i = AField.Code().Start() + 1; i < last; ++i) {
    const TdxRunBase* run = runs.GetItem(i);
    if (dynamic_cast<const TdxFieldCodeStartRun*>(run)) {
      // A nested field reads as its result: jump past its code to the first result run.
      int32_t depth = 1;
      // Depth counts code marks only, since fields may sit inside the nested code as well. The
      // loop stops on the code end mark that matches the start, and the for loop then moves to the
      // first result run. The bound on last keeps a missing end mark from leading past this
      // field's code.
      while (depth > 0 && i + 1 < last) {
        ++i;
        const TdxRunBase* inner = runs.GetItem(i);
        if (dynamic_cast<const TdxFieldCodeStartRun*>(inner)) ++depth;
        if (dynamic_cast<const TdxFieldCodeEndRun*>(inner)) --depth;
      }
      // Remembers that a result end mark is still to come; that mark is dropped below instead of
      // being appended as text. Fields inside a nested result add to the same counter.
      ++nested;
      continue;
    }
    if (nested > 0 && dynamic_cast<const TdxFieldResultEndRun*>(run)) {
      --nested;
      continue;
    }
    AAppend(i);
  }
}

// The code through the field tree: the runs of AField's code outside its children, and of each
// child its result read the same way, in run order. A stack of its own, since fields nest as deep
// as a file makes them. False, with part of the code read, where a field's start mark is not that
// of a field the collection nests there.
bool ReadCodeByFields(const TdxSimplePieceTable& APieceTable, const TdxField& AField,
                      const std::function<void(int32_t)>& AAppend) {
  struct TFrame {
    int32_t Next;  // the next run to read
    int32_t End;   // the first run past the range
    std::vector<TdxField*> Children;
    size_t Child = 0;
  };
  const TdxFieldCollectionBase& fields = APieceTable.Fields();
  const TdxTextRunCollection& runs = *APieceTable.Runs();
  std::vector<TFrame> stack;
  const int32_t codeEnd = AField.Code().End();
  // A field's code lies strictly between its start and end marks, hence the start plus one and the
  // end as the first run not to read. DirectChildFields takes an inclusive last run, so it gets
  // the end less one.
  stack.push_back({AField.Code().Start() + 1, codeEnd,
                   DirectChildFields(fields, AField, AField.Code().Start() + 1, codeEnd - 1)});
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    if (frame.Next >= frame.End) {
      stack.pop_back();
      continue;
    }
    // Take marks and runs as 0 start, 1 text, 2 nested start, 3 nested code, 4 nested code end, 5
    // nested result, 6 result end, 7 text, 8 code end. Run 1 is appended, at run 2 the child
    // matches, a frame for run 5 alone is pushed, and reading resumes at 7. The runs appended are
    // 1, 5 and 7.
    if (frame.Child < frame.Children.size() && frame.Children[frame.Child]->Code().Start() == frame.Next) {
      // A nested field reads as its result, without the mark that ends it.
      const TdxField& child = *frame.Children[frame.Child++];
      const int32_t resultStart = child.Code().End() + 1;
      const int32_t resultEnd = std::min(child.Result().End(), frame.End);
      // The parent frame has to be moved past the child before the push below, which may
      // reallocate the stack and leave the frame reference dangling. child stays usable because it
      // refers to the field itself, not to the frame.
      frame.Next = child.Result().End() + 1;
      stack.push_back({resultStart, resultEnd, DirectChildFields(fields, child, resultStart, resultEnd - 1)});
      continue;
    }
    // A start mark that is not the next child's means that tree and runs disagree; FromField then
    // discards what was read and goes by the marks.
    if (dynamic_cast<const TdxFieldCodeStartRun*>(runs.GetItem(frame.Next))) return false;
    AAppend(frame.Next++);
  }
  return true;
}

}  // namespace

TdxFieldCodeText TdxFieldCodeText::FromField(const TdxSimplePieceTable& APieceTable, const TdxField& AField,
                                             TdxRunLogPositions* APositions) {
  TdxFieldCodeText result;
  // Runs read one after another have their positions by addition; a run after a nested field is
  // looked up.
  int32_t previous = -2, previousEnd = 0;
  // previous begins at -2 so that previous + 1 is -1, which is no run index; with -1, run 0 would
  // be taken as following on and get position 0 without a lookup.
  const auto positionOf = [&](int32_t ARunIndex) {
    if (ARunIndex == previous + 1) return previousEnd;
    return APositions ? APositions->Of(ARunIndex) : APieceTable.GetRunLogPosition(ARunIndex);
  };
  const auto append = [&](int32_t ARunIndex) {
    const String text = APieceTable.GetRunText(ARunIndex);
    const int32_t start = positionOf(ARunIndex);
    for (size_t k = 0; k < text.size(); ++k) result.Append(text[k], start + static_cast<int32_t>(k));
    previous = ARunIndex;
    previousEnd = start + APieceTable.Runs()->GetItem(ARunIndex)->Length();
  };
  // The reading by fields may have appended part of the code before it gives up, so both the text
  // and the memory of the previous run are reset before the second reading.
  if (APieceTable.Fields().IndexOf(&AField) < 0 || !ReadCodeByFields(APieceTable, AField, append)) {
    result = TdxFieldCodeText();
    previous = -2;
    ReadCodeByMarks(APieceTable, AField, append);
  }
  // When the last run read stands right before the code end mark this is a plain addition; after a
  // nested field, or for an empty code, it is looked up.
  result.FEndPosition = positionOf(AField.Code().End());
  return result;
}

// Scanner

TdxFieldScanner::TdxFieldScanner(TdxFieldCodeText ACode, Char ADecimalSeparator,
                                 int32_t AMaxFieldSwitchLength, bool ASupportFieldCommonStringFormat)
    : FCode(std::move(ACode)),
      FDecimalSeparator(ADecimalSeparator),
      FSeparatorChar(ADecimalSeparator == u',' ? u';' : u','),
      FMaxFieldSwitchLength(AMaxFieldSwitchLength),
      FSupportFieldCommonStringFormat(ASupportFieldCommonStringFormat) {}

bool TdxFieldScanner::IsWhiteSpace(Char ACh) { return platform::text::IsWhiteSpace(ACh); }

bool TdxFieldScanner::IsSwitchToken(TdxTokenKind AKind) {
  // Relies on the four format switches having consecutive values in TdxTokenKind, 20 to 23.
  // FieldSpecificSwitch is tested by itself because Text and QuotedText lie between. A new kind
  // inserted into that range would count as a switch here and in ParseFieldInstructions.
  return (AKind >= TdxTokenKind::DateTimeFormatSwitch && AKind <= TdxTokenKind::CommonStringFormatSwitch) ||
         AKind == TdxTokenKind::FieldSpecificSwitch;
}

TdxTokenKind TdxFieldScanner::GetTokenKindByVal(const String& AKey) {
  const auto found = Vocabulary().find(AKey);
  return found == Vocabulary().end() ? TdxTokenKind::Invalid : found->second;
}

bool TdxFieldScanner::IsValidFirstToken(const IdxToken& AToken) {
  return Vocabulary().count(AToken.Value()) != 0;
}

TdxTokenPtr TdxFieldScanner::Peek() {
  // Tokens that were looked at earlier are handed out again from the list, so each stretch of code
  // is cut only once, under the state in force when it was first reached.
  if (FPeek + 1 < static_cast<int32_t>(FTokens.size())) return FTokens[static_cast<size_t>(++FPeek)];
  // Past the end the end token repeats.
  if (!FTokens.empty() && KindOf(*FTokens.back()) == TdxTokenKind::EndOfCode) return FTokens.back();
  TdxTokenPtr token = PeekCore();
  // FState belongs to the furthest token read, not to the last one consumed. It must be advanced
  // before the next PeekCore call, which picks its reader by it.
  if (KindOf(*token) != TdxTokenKind::EndOfCode) FState = NextState(*token);
  if (!FTokens.empty()) FTokens.back()->SetNext(token);
  FTokens.push_back(token);
  FPeek = static_cast<int32_t>(FTokens.size()) - 1;
  return token;
}

TdxTokenPtr TdxFieldScanner::Scan() {
  // Drops any lookahead first, so the token returned is the one right after the last consumed,
  // however far Peek has gone.
  ResetPeek();
  TdxTokenPtr token = Peek();
  FConsumed = FPeek;
  return token;
}

TdxTokenPtr TdxFieldScanner::Make(TdxTokenKind AKind, const String& AValue, int32_t AStartIndex) const {
  // Call this once FIndex stands behind the token, since the length is the distance from its start
  // to the current position. If characters at 5 and 6 are followed by one at 12, past a nested
  // field's marks, and the next token starts at 13, the length is 8 for three characters. A start
  // index at the end of the code has no character and takes the end position.
  const int32_t position = AStartIndex < FCode.Count() ? FCode.PositionAt(AStartIndex) : FCode.EndPosition();
  return std::make_shared<TdxToken>(static_cast<uint8_t>(AKind), position, Position() - position, AValue);
}

void TdxFieldScanner::SkipWhiteSpaces() {
  while (!AtEnd() && IsWhiteSpace(PeekChar())) ++FIndex;
}

TdxTokenPtr TdxFieldScanner::PeekCore() {
  SkipWhiteSpaces();
  if (AtEnd()) {
    TdxTokenPtr token = Make(TdxTokenKind::EndOfCode, String(), FIndex);
    // Nothing follows the end position, so Make gives length 0; the end token is made to span one
    // position.
    token->SetLength(1);
    return token;
  }
  // Quotes are handled before the state is considered, so a quoted argument reads alike in
  // formulas, equations and plain instructions.
  if (PeekChar() == u'"') {
    ++FIndex;
    return ReadQuotedText();
  }
  switch (FState) {
    case TdxState::Simple:
      return ReadSimple();
    case TdxState::Expression:
      return ReadExpression();
    case TdxState::Instructions:
      return ReadInstruction();
    case TdxState::EqSwitches:
      return ReadEqSwitch();
    case TdxState::EqInstructions:
      return ReadEqInstruction();
  }
  return ReadInstruction();
}

// A quoted argument runs to the next quotation mark that is not written "\""; "\"" stands for
// one quotation mark and a doubled backslash stays as it is, so a value that ends with a
// backslash cannot swallow the closing mark. An unterminated quote runs to the end.
TdxTokenPtr TdxFieldScanner::ReadQuotedText() {
  const int32_t start = FIndex;
  String value;
  while (!AtEnd() && PeekChar() != u'"') {
    const Char ch = PeekChar();
    if (ch == u'\\' && (PeekChar(1) == u'"' || PeekChar(1) == u'\\')) {
      if (PeekChar(1) == u'\\') value += ch;
      value += PeekChar(1);
      FIndex += 2;
      continue;
    }
    value += ch;
    ++FIndex;
  }
  // Made before the closing quote is passed, and started after the opening one, so position and
  // length cover only what is between the quotes. GetSwitchArgumentDocumentInterval counts on that
  // when it widens the interval.
  TdxTokenPtr token = Make(TdxTokenKind::QuotedText, value, start);
  if (!AtEnd()) ++FIndex;  // the closing quote
  return token;
}

TdxTokenPtr TdxFieldScanner::ReadSimple() {
  const int32_t start = FIndex;
  if (PeekChar() == u'=') {
    ++FIndex;
    return Make(TdxTokenKind::Equal, u"=", start);
  }
  String word;
  // The first character is taken unconditionally, so a code that starts with a backslash still
  // moves FIndex forward. Later a backslash ends the word, which lets DATE\@ split into DATE and
  // its switch without a blank.
  do {
    word += AsciiUpper(PeekChar());
    ++FIndex;
  } while (!AtEnd() && !IsWhiteSpace(PeekChar()) && PeekChar() != u'\\');
  const TdxTokenKind kind = GetTokenKindByVal(word);
  return Make(kind, word, start);
}

TdxTokenPtr TdxFieldScanner::ReadSwitch(int32_t AStartIndex) {
  const Char ch = PeekChar();
  const auto single = [&](TdxTokenKind AKind, const char16_t* AText) {
    ++FIndex;
    return Make(AKind, AText, AStartIndex);
  };
  switch (ch) {
    case u'!':
      return single(TdxTokenKind::FieldSpecificSwitch, u"\\!");
    case u'#':
      return single(TdxTokenKind::NumericFormatSwitch, u"\\#");
    case u'*':
      return single(TdxTokenKind::GeneralFormatSwitch, u"\\*");
    case u'@':
      return single(TdxTokenKind::DateTimeFormatSwitch, u"\\@");
    case u'$':
      // When this format is not supported the dollar sign is not consumed: the token is a lone
      // backslash and the sign starts the next token.
      if (FSupportFieldCommonStringFormat) return single(TdxTokenKind::CommonStringFormatSwitch, u"\\$");
      break;
    default:
      break;
  }
  String text = u"\\";
  // text already holds the backslash, hence the plus one. With a maximum of 2, \abc gives the
  // switch \ab and leaves c to be read as text. Letters are lowered, so \H and \h fall under one
  // key. With no letter after it the backslash alone becomes the token.
  while (!AtEnd() && IsLatinLetter(PeekChar()) &&
         static_cast<int32_t>(text.size()) < FMaxFieldSwitchLength + 1) {
    text += platform::text::ToLower(PeekChar());
    ++FIndex;
  }
  return Make(TdxTokenKind::FieldSpecificSwitch, text, AStartIndex);
}

TdxTokenPtr TdxFieldScanner::ReadInstruction() {
  const int32_t start = FIndex;
  if (PeekChar() == u'\\') {
    ++FIndex;
    return ReadSwitch(start);
  }
  String text;
  while (!AtEnd() && !IsWhiteSpace(PeekChar()) && PeekChar() != u'\\') text += FCode.CharAt(FIndex++);
  return Make(TdxTokenKind::Text, text, start);
}

bool TdxFieldScanner::IsSpecialChar(Char ACh) const {
  return String(u"()*+-/<=>^").find(ACh) != String::npos || ACh == FSeparatorChar;
}

TdxTokenPtr TdxFieldScanner::ReadExpression() {
  const int32_t start = FIndex;
  const Char ch = PeekChar();
  if (IsSpecialChar(ch)) {
    ++FIndex;
    const Char next = PeekChar();
    if (ch == u'<' && (next == u'=' || next == u'>')) {
      ++FIndex;
      return Make(next == u'=' ? TdxTokenKind::LessOrEqual : TdxTokenKind::NotEqual,
                  next == u'=' ? u"<=" : u"<>", start);
    }
    if (ch == u'>' && next == u'=') {
      ++FIndex;
      return Make(TdxTokenKind::GreaterOrEqual, u">=", start);
    }
    if (ch == FSeparatorChar) return Make(TdxTokenKind::ListSeparator, String(1, ch), start);
    // Together with the separator handled above, these entries cover every character IsSpecialChar
    // accepts, so a special character does not get past the loop below. One added there needs an
    // entry here.
    static const std::pair<Char, TdxTokenKind> kinds[] = {{u'(', TdxTokenKind::OpenParenthesis},
                                                          {u')', TdxTokenKind::CloseParenthesis},
                                                          {u'*', TdxTokenKind::Multiply},
                                                          {u'+', TdxTokenKind::Plus},
                                                          {u'-', TdxTokenKind::Minus},
                                                          {u'/', TdxTokenKind::Divide},
                                                          {u'<', TdxTokenKind::Less},
                                                          {u'=', TdxTokenKind::Equal},
                                                          {u'>', TdxTokenKind::Greater},
                                                          {u'^', TdxTokenKind::Power}};
    for (const auto& [c, kind] : kinds)
      if (c == ch) return Make(kind, String(1, ch), start);
  }
  // A sign is not part of a number: -5 gives Minus and then a Constant. Only the first character
  // decides, so a name such as A1 is read further down as one word.
  if (platform::text::IsDigit(ch) || ch == FDecimalSeparator) {
    String text;
    while (!AtEnd() && (platform::text::IsDigit(PeekChar()) || PeekChar() == FDecimalSeparator))
      text += FCode.CharAt(FIndex++);
    return Make(TdxTokenKind::Constant, text, start);
  }
  if (ch == u'%') {
    ++FIndex;
    return Make(TdxTokenKind::Percent, u"%", start);
  }
  if (ch == u'\\') {
    ++FIndex;
    return ReadSwitch(start);
  }
  String text;
  while (!AtEnd() && !IsSpecialChar(PeekChar()) && !IsWhiteSpace(PeekChar())) text += FCode.CharAt(FIndex++);
  const int32_t end = FIndex;
  // Blanks are skipped to see whether a parenthesis follows, which makes the word a function name.
  SkipWhiteSpaces();
  const TdxTokenKind kind = PeekChar() == u'(' ? TdxTokenKind::FunctionName : TdxTokenKind::Text;
  TdxTokenPtr token = Make(kind, text, start);
  // FIndex has moved over the blanks, so the length from Make is too long. For a three-letter name
  // at 3 to 5, a blank at 6 and a parenthesis at 7, Make gives 4; the end noted before the skip
  // gives 6 - 3 = 3.
  token->SetLength((end < FCode.Count() ? FCode.PositionAt(end) : FCode.EndPosition()) - token->Position());
  return token;
}

// With a comma as separator, \f(1,2) is read here as the switch \f and the opening parenthesis.
// ReadEqInstruction then yields 1, the comma, 2 and the closing parenthesis, after which NextState
// returns to this reader.
TdxTokenPtr TdxFieldScanner::ReadEqSwitch() {
  const int32_t start = FIndex;
  if (PeekChar() == u'(') {
    ++FIndex;
    return Make(TdxTokenKind::OpenParenthesis, u"(", start);
  }
  if (PeekChar() == u'\\') {
    ++FIndex;
    return ReadSwitch(start);
  }
  String text;
  while (!AtEnd() && !IsWhiteSpace(PeekChar())) text += FCode.CharAt(FIndex++);
  return Make(TdxTokenKind::Text, text, start);
}

TdxTokenPtr TdxFieldScanner::ReadEqInstruction() {
  const int32_t start = FIndex;
  if (PeekChar() == u')') {
    ++FIndex;
    return Make(TdxTokenKind::CloseParenthesis, u")", start);
  }
  if (PeekChar() == FSeparatorChar) {
    ++FIndex;
    return Make(TdxTokenKind::ListSeparator, String(1, FSeparatorChar), start);
  }
  // Blanks inside an equation argument belong to it, so "a b" is one token; only blanks before it
  // are skipped, by PeekCore.
  String text;
  while (!AtEnd() && PeekChar() != u')' && PeekChar() != FSeparatorChar) text += FCode.CharAt(FIndex++);
  return Make(TdxTokenKind::Text, text, start);
}

TdxFieldScanner::TdxState TdxFieldScanner::NextState(const IdxToken& AToken) const {
  switch (FState) {
    case TdxState::Simple:
      if (KindOf(AToken) == TdxTokenKind::Equal) return TdxState::Expression;
      if (KindOf(AToken) == TdxTokenKind::EqFieldType) return TdxState::EqSwitches;
      return TdxState::Instructions;
    case TdxState::Expression:
      // In =1+2 \# 0.00 the switch ends the formula, so 0.00 is read as Text. Had the state stayed
      // at Expression it would be a Constant, which ParseFieldInstructions does not take as an
      // argument.
      return IsSwitchToken(KindOf(AToken)) ? TdxState::Instructions : TdxState::Expression;
    case TdxState::Instructions:
      return TdxState::Instructions;
    case TdxState::EqSwitches:
      return KindOf(AToken) == TdxTokenKind::OpenParenthesis ? TdxState::EqInstructions
                                                             : TdxState::EqSwitches;
    case TdxState::EqInstructions:
      return KindOf(AToken) == TdxTokenKind::CloseParenthesis ? TdxState::EqSwitches
                                                              : TdxState::EqInstructions;
  }
  return FState;
}

// Instructions

void TdxInstructionCollection::AddSwitch(const String& ASwitch, TdxDocumentLogInterval AInterval,
                                         TdxTokenPtr AArgument) {
  // ASwitch comes with its backslash, as the lookups expect. Both maps gain an entry on each call,
  // a null token standing for a missing argument, so a name that is present has a non-empty list
  // and back() is valid in the lookups.
  FSwitches[ASwitch].push_back(std::move(AArgument));
  FSwitchIntervals[ASwitch].push_back(AInterval);
}

std::optional<String> TdxInstructionCollection::GetString(const String& AName) const {
  const auto found = FSwitches.find(u"\\" + AName);
  // An absent switch and one whose last occurrence has no argument look the same here; GetBool
  // tells them apart. For \a x \a the result is empty, although the first occurrence had an
  // argument.
  if (found == FSwitches.end() || !found->second.back()) return std::nullopt;
  return found->second.back()->Value();
}

std::optional<int32_t> TdxInstructionCollection::GetNullableInt(const String& AName) const {
  const std::optional<String> value = GetString(AName);
  if (!value) return std::nullopt;
  return platform::StrToInt(*value);
}

std::vector<String> TdxInstructionCollection::GetStringArray(const String& AName) const {
  std::vector<String> result;
  const auto found = FSwitches.find(u"\\" + AName);
  if (found == FSwitches.end()) return result;
  for (const auto& argument : found->second)
    if (argument) result.push_back(argument->Value());
  return result;
}

String TdxInstructionCollection::GetArgumentAsString(int32_t AIndex) const {
  // The range is checked first because GetArgument uses at(), which throws on a bad index.
  return AIndex >= 0 && AIndex < ArgumentCount() ? GetArgument(AIndex).Value() : String();
}

TdxDocumentLogInterval TdxInstructionCollection::GetArgumentAsDocumentInterval(int32_t AIndex) const {
  // Out of range gives start -1, whereas the switch lookups below answer (0, 0) when there is
  // nothing. Both are null by IsNull, but only (0, 0) passes IsValid.
  if (AIndex < 0 || AIndex >= ArgumentCount()) return {};
  return {GetArgument(AIndex).Position(), GetArgument(AIndex).Length()};
}

TdxDocumentLogInterval TdxInstructionCollection::GetSwitchArgumentDocumentInterval(
    const String& AName, bool AIncludeFullInterval) const {
  const auto found = FSwitches.find(u"\\" + AName);
  if (found == FSwitches.end() || !found->second.back()) return {0, 0};
  const IdxToken& token = *found->second.back();
  // A quoted argument with its quotes at 10 and 14 has position 11 and length 3; widened by one on
  // each side it becomes start 10, length 5.
  if (AIncludeFullInterval && KindOf(token) == TdxTokenKind::QuotedText)
    return {token.Position() - 1, token.Length() + 2};
  if (AIncludeFullInterval && KindOf(token) == TdxTokenKind::NestedField)
    return {token.Position() - 1, token.Length() + 3};
  return {token.Position(), token.Length()};
}

TdxDocumentLogInterval TdxInstructionCollection::GetSwitchDocumentInterval(const String& AName) const {
  const auto found = FSwitchIntervals.find(u"\\" + AName);
  return found == FSwitchIntervals.end() ? TdxDocumentLogInterval{0, 0} : found->second.back();
}

TdxInstructionCollection ParseFieldInstructions(TdxFieldScanner& AScanner,
                                                const IdxFieldSwitchRules& ARules) {
  TdxInstructionCollection result;
  for (;;) {
    const TdxTokenPtr token = AScanner.Scan();
    const TdxTokenKind kind = KindOf(*token);
    if (kind == TdxTokenKind::EndOfCode) break;
    if (kind == TdxTokenKind::Text || kind == TdxTokenKind::QuotedText) {
      result.AddArgument(token);
      continue;
    }
    const bool formatSwitch =
        kind >= TdxTokenKind::DateTimeFormatSwitch && kind <= TdxTokenKind::CommonStringFormatSwitch;
    // Peek directly after Scan gives the token right behind the switch without consuming it, so it
    // is still there for the next round if it proves not to be an argument.
    const TdxTokenPtr next = AScanner.Peek();
    const TdxTokenKind nextKind = KindOf(*next);
    // The four format switches look for an argument whatever the rules say; other switches do so
    // only when the rules name them.
    if (!formatSwitch && !ARules.IsSwitchWithArgument(token->Value())) {
      // The interval runs up to the position of the next token and so takes in the blanks between:
      // \h at 10 followed by \o at 13 gives start 10, length 3. After the last switch it reaches
      // the end position of the code.
      result.AddSwitch(token->Value(), {token->Position(), next->Position() - token->Position()});
      continue;
    }
    if (nextKind == TdxTokenKind::Text || nextKind == TdxTokenKind::QuotedText) {
      // Consumes the token just peeked at, so that the next round does not add it a second time as
      // a plain argument.
      const TdxTokenPtr argument = AScanner.Scan();
      result.AddSwitch(token->Value(), {token->Position(), argument->Position() - token->Position()},
                       argument);
    } else if (ARules.CanUseSwitchWithoutArgument(token->Value())) {
      // Reached when the argument is missing but the rules allow that. If they do not, the switch
      // is not recorded and GetBool reports it as absent.
      result.AddSwitch(token->Value(), {token->Position(), next->Position() - token->Position()});
    }
  }
  return result;
}
