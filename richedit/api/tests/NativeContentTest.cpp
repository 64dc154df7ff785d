/*
 * Runs content edits through the API document and checks the text, the ranges handed back and the
 * undo history against the model underneath. The tests put text, RTF, DOCX streams and ranges of
 * other documents in, delete and replace them, search them, and read ranges out again. Text, Body
 * and Main read the result, while the index from History shows how many undo steps an edit
 * recorded. Ranges are compared as integer positions, so a change to how the model counts marks or
 * field codes shows up here first. The last test mixes the edits at random positions and walks the
 * whole history back and forth.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "platform/text/CodePages.h"
#include "platform/text/Regex.h"
#include "richedit/api/NativeFields.h"
#include "richedit/api/NativeSearchResults.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/view/CopySelectionManager.h"

namespace {

using F = TdxRichEditDocumentFormat;

class TdxNativeContentTest : public apitest::TdxApiFormatsTest {
 protected:
  // A DOCX package of the plain text, written by our own writer.
  static std::vector<uint8_t> Docx(const String& AText) {
    // The package comes from a separate model, so that making it touches neither the text nor the
    // history nor the import events of the document under test.
    TdxDocumentModel source;
    AddDocumentFormatServices(source);
    TdxInternalAPI::Of(source)->SetText(AText);
    platform::MemoryStream stream;
    SaveDocument(source, stream, F::OpenXml);
    return stream.Data();
  }
  std::string TextOf(const TdxDocumentRangePtr& ARange) const {
    return platform::ToUtf8(Document->GetText(*ARange));
  }
  static std::shared_ptr<const platform::text::Regex> Pattern(const String& APattern) {
    return std::make_shared<const platform::text::Regex>(APattern);
  }
  // The text of the document without its final paragraph mark.
  std::string Body() const {
    // Text ends in one "\r" for the final paragraph, which stays even after everything is deleted,
    // so "abc" is read as "abc\r" and cut back to "abc".
    const std::string text = Text();
    return text.substr(0, text.size() - 1);
  }
};

TEST_F(TdxNativeContentTest, AppendedAndInsertedTextGiveTheRangeTheyOccupy) {
  // The fixture's document is still empty here, so the appended text starts at 0.
  const TdxDocumentRangePtr appended = Document->AppendText(u"abc");
  EXPECT_EQ(appended->Start()->ToInt(), 0);
  EXPECT_EQ(appended->Length(), 3);
  EXPECT_EQ(Body(), "abc");

  // A position past the end inserts in front of the final paragraph mark; a position given is
  // itself moved behind the text put in at it.
  const TdxDocumentPositionPtr at = Document->CreatePosition(1);
  // In "abc" the two letters go in at 1 and give "aXYbc"; the caller's position moves from 1 to 1
  // + 2 = 3, in front of the same "b" as before.
  const TdxDocumentRangePtr inserted = Document->InsertText(*at, u"XY");
  EXPECT_EQ(inserted->Start()->ToInt(), 1);
  EXPECT_EQ(inserted->Length(), 2);
  EXPECT_EQ(at->ToInt(), 3);
  const TdxDocumentRangePtr beyond = Document->InsertText(*Document->CreatePosition(100), u"!");
  // "aXYbc" has five characters, so position 100 comes down to 5, where the final paragraph mark
  // stood.
  EXPECT_EQ(beyond->Start()->ToInt(), 5);
  EXPECT_EQ(Body(), "aXYbc!");
  // Line ends of plain text start paragraphs; single-line text keeps them in the paragraph.
  Document->InsertText(*Document->CreatePosition(0), u"p\r\nq");
  // The "\r\n" counts as one line end: "p" becomes a paragraph of its own and "q" joins the text
  // that was there, which makes two.
  EXPECT_EQ(Main().Paragraphs()->Count(), 2);
  const TdxDocumentRangePtr line = Document->AppendSingleLineText(u"end");
  EXPECT_EQ(TextOf(line), "end");
  // Nothing to insert: an empty range at the position and no history step.
  const int32_t steps = History().CurrentIndex();
  const TdxDocumentRangePtr nothing = Document->InsertText(*Document->CreatePosition(2), String());
  EXPECT_EQ(nothing->Length(), 0);
  EXPECT_EQ(nothing->Start()->ToInt(), 2);
  EXPECT_EQ(History().CurrentIndex(), steps);
}

TEST_F(TdxNativeContentTest, EachInsertIsOneUndoStep) {
  SetText(u"base text");
  const std::vector<uint8_t> docx = Docx(u"from a package\r\nsecond");
  struct TCase {
    const char* Name;
    std::function<TdxDocumentRangePtr()> Insert;
    std::string Expected;
  };
  // Position 5 lies between "base " and "text", so the new content has old text on both sides. The
  // lambdas hold references to locals and must run inside this test.
  const std::vector<TCase> cases{
      {"plain text", [&] { return Document->InsertText(*Document->CreatePosition(5), u"one\r\ntwo"); },
       "one\rtwo"},
      {"single line", [&] { return Document->InsertSingleLineText(*Document->CreatePosition(5), u"line"); },
       "line"},
      {"RTF",
       [&] { return Document->InsertRtfText(*Document->CreatePosition(5), u"{\\rtf1 \\b bold\\b0  x}"); },
       "bold x"},
      {"a DOCX stream",
       [&] {
         // The stream is made inside the lambda, so each call reads the package from its first
         // byte.
         platform::MemoryStream stream(docx);
         return Document->InsertDocumentContent(*Document->CreatePosition(5), stream, F::OpenXml);
       },
       "from a package\rsecond"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string before = Text();
    const int32_t steps = History().CurrentIndex();
    const TdxDocumentRangePtr range = c.Insert();
    EXPECT_NE(Text(), before);
    EXPECT_NE(Text().find(c.Expected), std::string::npos) << Text();
    EXPECT_EQ(range->Start()->ToInt(), 5);
    // A lower bound, because content that comes from a file format may bring a paragraph mark
    // beyond the expected text. Byte and character counts agree here since the expected strings
    // are ASCII.
    EXPECT_GE(range->Length(), static_cast<int32_t>(c.Expected.size()));
    EXPECT_EQ(History().CurrentIndex(), steps + 1);
    // The single undo has to take back all that the insertion did, paragraphs included. It also
    // gives the next case "base text" to start from.
    History().Undo();
    EXPECT_EQ(Text(), before);
  }
  // The RTF keeps its formatting.
  Document->InsertRtfText(*Document->CreatePosition(0), u"{\\rtf1 \\b bold\\b0  x}");
  // The RTF went in at 0, so the first run is the one holding "bold".
  EXPECT_TRUE(Main().Runs()->GetItem(0)->GetMergedCharacterProperties()->Info().FontBold());
}

TEST_F(TdxNativeContentTest, RtfTextKeepsLettersOutsideTheSystemCodePage) {
  // Neither of these code pages has Cyrillic letters, so a conversion of the RTF string through
  // the system code page would lose them.
  platform::text::SetSystemCodePages(1252, 437);
  const String privet = u"\u041F\u0440\u0438\u0432\u0435\u0442";
  Document->InsertRtfText(*Document->CreatePosition(0), u"{\\rtf1 " + privet + u"}");
  // The code pages are set for no particular document, so they are put back here and do not reach
  // later tests.
  platform::text::ResetSystemCodePages();
  EXPECT_EQ(Body(), platform::ToUtf8(privet));
}

TEST_F(TdxNativeContentTest, AnInsertedPackageRaisesTheTargetsBeforeImportAndAppendsAfterTheLastParagraph) {
  SetText(u"first\r\nlast");
  // In "first\rlast\r" this is 10, the position of the final paragraph mark itself and not the one
  // behind it.
  const int32_t oldEnd = Main().DocumentEndLogPosition();
  std::vector<TdxRichEditDocumentFormat> imports;
  // The handler writes to a local vector, so it is unsubscribed before the vector goes out of
  // scope; the model belongs to the fixture and lives longer.
  const auto token = TdxDocumentFormatSettings::Of(*Model).BeforeImport.Subscribe(
      [&](const TdxBeforeImportEventArgs& E) { imports.push_back(E.DocumentFormat); });
  platform::MemoryStream stream(Docx(u"appended"));
  const TdxDocumentRangePtr range = Document->AppendDocumentContent(stream, F::OpenXml);
  TdxDocumentFormatSettings::Of(*Model).BeforeImport.Unsubscribe(token);
  // Comparing the whole vector checks the number of events too: one import, announced once, with
  // the format passed by the caller.
  EXPECT_EQ(imports, std::vector<TdxRichEditDocumentFormat>{F::OpenXml});
  // The appended content starts behind the old final mark, at 11, and becomes a third paragraph
  // instead of continuing "last".
  EXPECT_EQ(range->Start()->ToInt(), oldEnd + 1);
  EXPECT_EQ(Body(), "first\rlast\rappended");
  EXPECT_EQ(Main().Paragraphs()->Count(), 3);
  // A damaged package changes nothing and reaches the caller.
  const std::string before = Text();
  std::vector<uint8_t> damaged = Docx(u"x");
  // A ZIP package keeps its directory of entries at the end, so half of the bytes still begin like
  // a package but cannot be read as one.
  damaged.resize(damaged.size() / 2);
  platform::MemoryStream bad(damaged);
  EXPECT_ANY_THROW(Document->InsertDocumentContent(*Document->CreatePosition(0), bad, F::OpenXml));
  EXPECT_EQ(Text(), before);
}

TEST_F(TdxNativeContentTest, ARangeOfAnotherDocumentIsCopiedIn) {
  SetText(u"target");
  TdxDocumentModel otherModel;
  TdxInternalAPI::Of(otherModel)->SetText(u"hello world");
  const auto other = TdxNativeDocument::Create(otherModel, std::make_shared<TdxNativeDocumentServer>());
  // Start 6 and length 5 cut "world" out of "hello world".
  const TdxDocumentRangePtr source = other->CreateRange(6, 5);
  const TdxDocumentRangePtr range = Document->InsertDocumentContent(*Document->CreatePosition(0), source);
  EXPECT_EQ(TextOf(range), "world");
  EXPECT_EQ(Body(), "worldtarget");
  // An empty source range inserts nothing.
  EXPECT_EQ(Document->InsertDocumentContent(*Document->CreatePosition(0), other->CreateRange(2, 0))->Length(),
            0);
  EXPECT_EQ(Body(), "worldtarget");
  // The second document is finalized while the model it was created on still exists.
  other->Finalize();
}

TEST_F(TdxNativeContentTest, InsertedContentReadsStoredVariablesAndCallsNoHandlerBack) {
  AddFieldServices(*Model);
  const String field = u"{\\rtf1 {\\field{\\*\\fldinst DOCVARIABLE Client}{\\fldrslt old}}\\par}";
  int32_t asked = 0;
  // One handler serves both models and counts into the same variable, so a call from either side
  // is noticed. Its answer, "handler", differs from the stored value and from the old field
  // result, and the text therefore tells which source was used.
  auto answer = [&asked](TdxCalculateDocumentVariableEventArgs& AArgs) {
    ++asked;
    AArgs.Value = platform::Variant(String(u"handler"));
    AArgs.Handled = true;
  };
  // Another document whose field is copied in: its handler stays quiet too.
  TdxDocumentModel otherModel;
  AddDocumentFormatServices(otherModel);
  AddFieldServices(otherModel);
  TdxInternalAPI::Of(otherModel)->SetRtfText(field);
  // Subscribed after the RTF is loaded. This model gets no stored Client variable, so in the third
  // case "stored" can come from the target document alone.
  otherModel.Variables()->CalculateDocumentVariable.Subscribe(answer);
  const auto other = TdxNativeDocument::Create(otherModel, std::make_shared<TdxNativeDocumentServer>());
  const std::string rtf = platform::ToUtf8(field);
  struct TCase {
    const char* Name;
    std::function<TdxDocumentRangePtr()> Insert;
  };
  const std::vector<TCase> cases{
      {"RTF text", [&] { return Document->InsertRtfText(*Document->CreatePosition(0), field); }},
      {"an RTF stream",
       [&] {
         platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
         return Document->InsertDocumentContent(*Document->CreatePosition(0), stream, F::Rtf);
       }},
      {"a range of another document",
       [&] { return Document->InsertDocumentContent(*Document->CreatePosition(0), other->Range()); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new content brings variables of its own: the handler is attached to them.
    SetText(u"x");
    Model->Variables()->Add(u"Client", platform::Variant(String(u"stored")));
    Model->Variables()->CalculateDocumentVariable.Subscribe(answer);
    asked = 0;
    const TdxDocumentRangePtr range = c.Insert();
    // The insertion must leave the handler unasked and still bring the field up to date: the "old"
    // in the RTF gives way to "stored".
    EXPECT_EQ(asked, 0);
    EXPECT_NE(Text().find("stored"), std::string::npos) << Text();
    EXPECT_EQ(Text().find("handler"), std::string::npos) << Text();
    // An update the program asks for asks its handler again.
    Document->Fields()->Update();
    // The handler wins over the stored variable in an explicit update, so the text now holds
    // "handler" although Client is still "stored".
    EXPECT_GT(asked, 0);
    EXPECT_NE(Text().find("handler"), std::string::npos) << Text();
  }
  other->Finalize();
}

TEST_F(TdxNativeContentTest, DeleteKeepsTheFinalParagraphAndReplaceAnswersTheChangeOfLength) {
  SetText(u"abcdef\r\nghi");
  Document->Delete(*Document->Range());
  EXPECT_EQ(Text(), "\r");
  EXPECT_EQ(Main().Paragraphs()->Count(), 1);

  struct TCase {
    const char* Name;
    int32_t Start, Length;  // a negative length gives the range end first
    String With;
    // The length put in minus the length taken out: "12345" over "bcd" gives 5 - 3 = 2, and
    // deleting two characters gives -2.
    int32_t Delta;
    std::string Body;
  };
  const std::vector<TCase> cases{
      {"three by five", 1, 3, u"12345", 2, "a12345ef"},
      {"the same range given end first", 4, -3, u"12345", 2, "a12345ef"},
      {"by nothing", 0, 2, String(), -2, "cdef"},
      {"an empty range: an insertion", 2, 0, u"++", 2, "ab++cdef"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetText(u"abcdef");
    // A negative length takes the constructor with two positions: 4 and 4 - 3 = 1 span the same
    // "bcd" as start 1 with length 3, and Replace has to treat both alike.
    const TdxDocumentRangePtr range =
        c.Length >= 0 ? Document->CreateRange(c.Start, c.Length)
                      : std::make_shared<TdxNativeDocumentRange>(
                            Document->CreatePosition(c.Start), Document->CreatePosition(c.Start + c.Length));
    const int32_t steps = History().CurrentIndex();
    EXPECT_EQ(Document->Replace(*range, c.With), c.Delta);
    EXPECT_EQ(Body(), c.Body);
    // A replacement takes text out and puts text in, yet it counts as one step, so a single undo
    // restores the original.
    EXPECT_EQ(History().CurrentIndex(), steps + 1);
  }
  SetText(u"abcdef");
  // The whole range also covers the final paragraph mark, which is kept and not counted: six
  // letters go and one comes, which gives -5.
  EXPECT_EQ(Document->Replace(*Document->Range(), u"x"), 1 - 6);
  EXPECT_EQ(Text(), "x\r");
}

TEST_F(TdxNativeContentTest, ARangeGoesOutAsTextRtfAndAPackage) {
  SetText(u"one two\r\nthree");
  EXPECT_EQ(TextOf(Document->CreateRange(4, 3)), "two");
  EXPECT_EQ(TextOf(Document->CreateRange(4, 0)), "");
  EXPECT_NE(Document->GetRtfText(*Document->CreateRange(4, 3)).find(u"two"), String::npos);
  // An empty range yields an empty string here, not an RTF document without text.
  EXPECT_TRUE(Document->GetRtfText(*Document->CreateRange(4, 0)).empty());
  const std::vector<uint8_t> package = Document->GetOpenXmlBytes(*Document->CreateRange(0, 3));
  ASSERT_FALSE(package.empty());
  TdxDocumentModel reopened;
  AddDocumentFormatServices(reopened);
  platform::MemoryStream stream(package);
  LoadDocument(reopened, stream, F::OpenXml);
  // The full text is compared, so neither " two" nor the second paragraph may slip into the
  // package.
  EXPECT_EQ(platform::ToUtf8(TdxInternalAPI::Of(reopened)->Text()), "one");
}

TEST_F(TdxNativeContentTest, TextOfARangeCuttingAFieldFollowsTheFragmentOptions) {
  Document->InsertRtfText(*Document->CreatePosition(0),
                          u"{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"http://example.org/\"}"
                          u"{\\fldrslt linked}} here\\par}");
  const std::string text = Body();
  const size_t at = text.find("linked");
  ASSERT_NE(at, std::string::npos) << text;
  // The offset found in the text serves as a document position, which holds as long as the text
  // has one byte per position. Adding 2 ends the range behind "li", inside the field result.
  const TdxDocumentRangePtr cut = Document->CreateRange(0, static_cast<int32_t>(at) + 2);
  TdxRichEditTextFragmentOptions options;
  options.AllowExtendingDocumentRange = false;
  EXPECT_EQ(platform::ToUtf8(Document->GetText(*cut, options)), "see li");
  // By default the field comes whole.
  EXPECT_EQ(TextOf(cut), "see linked");
}

TEST_F(TdxNativeContentTest, TextSearchesVisitEveryMatchInTheirDirection) {
  SetText(u"aaa");
  const auto backward = Document->StartSearch(u"aa", {}, TdxRichEditSearchDirection::Backward);
  std::vector<int32_t> starts;
  while (backward->FindNext()) starts.push_back(backward->CurrentResult()->Start()->ToInt());
  // The matches of "aa" in "aaa" overlap, at 0 and at 1, and both are reported. A search that
  // continued behind a whole match would find one.
  EXPECT_EQ(starts, (std::vector<int32_t>{1, 0}));
  starts.clear();
  for (const TdxDocumentRangePtr& range : Document->FindAll(u"aa")) starts.push_back(range->Start()->ToInt());
  EXPECT_EQ(starts, (std::vector<int32_t>{0, 1}));
  // An empty range finds nothing; a range is searched only inside.
  EXPECT_FALSE(
      Document->StartSearch(u"a", {}, TdxRichEditSearchDirection::Forward, Document->CreateRange(1, 0))
          ->FindNext());
  SetText(u"cat Cat cat");
  EXPECT_EQ(Document->FindAll(u"cat").size(), 3u);
  EXPECT_EQ(Document->FindAll(u"cat", TdxSearchOptions{TdxRichEditSearchOption::CaseSensitive}).size(), 2u);
  // Positions 2 to 8 hold "t Cat c", so the outer words are cut off by the range and do not count.
  EXPECT_EQ(Document->FindAll(u"cat", {}, Document->CreateRange(2, 7)).size(), 1u);

  EXPECT_EQ(Document->ReplaceAll(u"dog", u"x"), 0);
  EXPECT_EQ(Body(), "cat Cat cat");
  const int32_t steps = History().CurrentIndex();
  // The replacement contains the searched word. Three replacements, and no endless loop, show that
  // the text put in is not searched again.
  EXPECT_EQ(Document->ReplaceAll(u"cat", u"a cat"), 3);
  EXPECT_EQ(Body(), "a cat a cat a cat");
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  History().Undo();
  EXPECT_EQ(Body(), "cat Cat cat");
  // A replacement without a current result changes nothing.
  const auto fresh = Document->StartSearch(u"cat");
  fresh->Replace(u"zzz");
  EXPECT_EQ(Body(), "cat Cat cat");
}

TEST_F(TdxNativeContentTest, RegularExpressionSearchesEndAfterEmptyMatchesAndExpandGroups) {
  SetText(u"ab cd");
  // An empty match is found once at each place; the search then goes on one character further.
  EXPECT_EQ(Document->FindAll(Pattern(u"x*")).size(), 5u);
  EXPECT_EQ(Document->FindAll(Pattern(u"^")).size(), 1u);
  EXPECT_EQ(Document->FindAll(Pattern(u"[a-z]+")).size(), 2u);

  SetText(u"key=value; k2=v2");
  const auto search = Document->StartSearch(Pattern(u"(\\w+)=(\\w+)"));
  ASSERT_TRUE(search->FindNext());
  const auto& match = search->Match();
  EXPECT_EQ(platform::ToUtf8(match->Value()), "key=value");
  // Group 0 is the whole match and counts too, so two pairs of parentheses give three groups, and
  // index 3 is the first one out of range.
  ASSERT_EQ(match->GroupCount(), 3);
  // The position is relative to the document: "key=" takes 0 to 3, so the value begins at 4.
  EXPECT_EQ(match->Groups(2)->Position()->ToInt(), 4);
  EXPECT_EQ(platform::ToUtf8(match->Groups(2)->Value()), "value");
  EXPECT_EQ(TextOf(match->Groups(1)->GetRange()), "key");
  EXPECT_THROW_MESSAGE(match->Groups(3), platform::OutOfRangeException, u"List index out of bounds (3)");
  // "$2=$1" is expanded from the groups of the current match, which swaps "key" and "value".
  search->Replace(u"$2=$1");
  EXPECT_EQ(Body(), "value=key; k2=v2");
  ASSERT_TRUE(search->FindNext());
  // The search goes on behind the replacement. Started over, it would match "value=key" again at
  // 0; instead it finds "k2" behind the nine characters and "; ", at 11.
  EXPECT_EQ(search->CurrentResult()->Start()->ToInt(), 11);
  EXPECT_FALSE(search->FindNext());
  // The last match stays.
  ASSERT_NE(search->Match(), nullptr);
  EXPECT_EQ(platform::ToUtf8(search->Match()->Value()), "k2=v2");

  SetText(u"aaa b aaa");
  // Each deletion moves the next "a" into the place of the last one. The count of 6 shows that no
  // neighbour is skipped.
  EXPECT_EQ(Document->ReplaceAll(Pattern(u"a"), String()), 6);
  EXPECT_EQ(Body(), " b ");
}

TEST_F(TdxNativeContentTest, AFinalizedDocumentRefusesItsOperations) {
  SetText(u"text");
  // Made while the document is still valid, so that the range exists for the calls below.
  const TdxDocumentRangePtr range = Document->CreateRange(0, 2);
  Document->Finalize();
  const String invalid = u"Error: this document is no longer valid";
  EXPECT_THROW_MESSAGE(Document->AppendText(u"x"), platform::InvalidOperationException, invalid);
  EXPECT_THROW_MESSAGE(Document->Delete(*range), platform::InvalidOperationException, invalid);
  EXPECT_THROW_MESSAGE(Document->Replace(*range, u"y"), platform::InvalidOperationException, invalid);
  EXPECT_THROW_MESSAGE(Document->FindAll(u"t"), platform::InvalidOperationException, invalid);
  // The refused calls left the model alone, and its text can still be read after the API document
  // is finalized.
  EXPECT_EQ(Text(), "text\r");
}

// API edits anywhere (text, RTF, bookmarks, hyperlinks), undone to the start and redone to the end:
// every step comes back exactly.
TEST_F(TdxNativeContentTest, RandomEditsUndoAndRedoStepByStep) {
  SetText(u"alpha beta\r\ngamma delta\r\nepsilon");
  // A fixed seed repeats the same edits from run to run, so a failing step number can be
  // reproduced with the same standard library.
  std::mt19937 random(94);
  // texts[i] is the text after i recorded steps, and texts[0] is the starting text that the undo
  // loop has to reach.
  std::vector<std::string> texts{Text()};
  for (int32_t step = 0; step < 60; ++step) {
    SCOPED_TRACE(step);
    // Read anew for each edit, since the document grows and shrinks.
    const int32_t end = Main().DocumentEndLogPosition();
    const int32_t at = std::uniform_int_distribution<int32_t>(0, end)(random);
    // The length is capped by what is left before the final paragraph mark, so at + length never
    // passes end; at the end itself it is 0.
    const int32_t length = std::uniform_int_distribution<int32_t>(0, std::min(4, end - at))(random);
    const int32_t before = History().CurrentIndex();
    switch (step % 6) {
      case 0:
        // Within this case step is a multiple of 6, so the text with a line end is used at steps
        // 0, 24 and 48 and "ins" at the others.
        Document->InsertText(*Document->CreatePosition(at), step % 8 == 0 ? u"new\r\npara" : u"ins");
        break;
      case 1:
        // An empty range would give nothing to delete, so the step is skipped; continue leaves the
        // switch and goes on with the next round of the loop.
        if (length == 0) continue;
        Document->Delete(*Document->CreateRange(at, length));
        break;
      case 2:
        // An empty range is let through here, because replacing it is an insertion.
        Document->Replace(*Document->CreateRange(at, length), u"rep");
        break;
      case 3:
        Document->InsertRtfText(*Document->CreatePosition(at), u"{\\rtf1 \\i it\\i0}");
        break;
      case 4:
        // The step number keeps the bookmark names apart.
        Document->Bookmarks()->Create(*Document->CreateRange(at, length), u"mark" + platform::IntToStr(step));
        break;
      default:
        if (length == 0) continue;
        Document->Hyperlinks()->Create(*Document->CreateRange(at, length));
        break;
    }
    // One step each; an edit the model turns down (a deletion of field marks alone) records
    // none and changes nothing.
    const int32_t added = History().CurrentIndex() - before;
    ASSERT_LE(added, 1);
    if (added == 0) {
      ASSERT_EQ(Text(), texts.back());
      continue;
    }
    // One entry for each recorded step, even if the edit left the text as it was. The loops below
    // rely on this: they call Undo and Redo exactly texts.size() - 1 times.
    texts.push_back(Text());
  }
  // The loop stops at 1, where texts[0] is compared, so the unsigned index never runs below zero.
  // A mismatch ends the test, as the steps after it would be off as well.
  for (size_t i = texts.size() - 1; i > 0; --i) {
    History().Undo();
    ASSERT_EQ(Text(), texts[i - 1]) << i;
  }
  for (size_t i = 1; i < texts.size(); ++i) {
    History().Redo();
    ASSERT_EQ(Text(), texts[i]) << i;
  }
}

}  // namespace
