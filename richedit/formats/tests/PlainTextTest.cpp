#include <functional>
#include <utility>

#include "platform/testing/InputCuts.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/PictureImporter.h"
#include "richedit/formats/tests/FormatsTestSupport.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/SectionFootNote.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/LoadedDocumentLayout.h"

namespace {

using F = TdxRichEditDocumentFormat;

class PlainTextTest : public FormatsTest {
 protected:
  void TearDown() override {
    platform::text::ResetSystemCodePages();
    FormatsTest::TearDown();
  }

  // Loads the bytes through the front end as a file of the given encoding would be opened.
  void Load(const std::vector<uint8_t>& ABytes, std::optional<int32_t> AEncoding = std::nullopt) {
    platform::MemoryStream stream(ABytes);
    ASSERT_TRUE(LoadDocument(Model(), stream, F::PlainText, AEncoding));
  }
  std::vector<uint8_t> Save(int32_t AEncoding, bool APreamble) {
    auto options = std::make_unique<TdxPlainTextDocumentExporterOptions>();
    options->SetWriteEncodingPreamble(APreamble);
    TdxDocumentFormatSettings::Of(Model()).DocumentExportOptions().SetOptions(F::PlainText,
                                                                              std::move(options));
    platform::MemoryStream stream;
    EXPECT_TRUE(SaveDocument(Model(), stream, F::PlainText, AEncoding));
    return stream.Data();
  }
  // The paragraphs' texts, without their marks.
  std::vector<std::string> Paragraphs() {
    std::vector<std::string> result;
    const TdxSimplePieceTable& pieceTable = *Model().MainPieceTable();
    for (int32_t i = 0; i < pieceTable.Paragraphs()->Count(); ++i) {
      const TdxSimpleParagraph* paragraph = pieceTable.Paragraphs()->GetItem(i);
      result.push_back(ToText(pieceTable.GetPlainText(paragraph->LogPosition(), paragraph->Length() - 1)));
    }
    return result;
  }
};

}  // namespace

TEST_F(PlainTextTest, TwoLinesLoadAsTwoParagraphsAndSaveWithoutTheFinalBreak) {
  Load(Bytes("one\r\ntwo\r\n"));
  EXPECT_EQ(Paragraphs(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(Save(1252, true), Bytes("one\r\ntwo"));  // a single-byte page has no mark
  EXPECT_EQ(Save(platform::text::CP_UTF8, true), Bytes("\xEF\xBB\xBFone\r\ntwo"));
}

TEST(SplitPlainTextLines, BreaksGroupSeparatorsNoBreakSpacesAndZeros) {
  const std::vector<std::pair<String, std::vector<std::string>>> cases{
      {u"", {""}},
      {u"a\r\nb", {"a", "b"}},
      {u"a\n\rb", {"a", "b"}},
      {u"a\r\rb", {"a", "", "b"}},
      {u"a\r\n\rb", {"a", "", "b"}},
      {u"a\nb\n", {"a", "b"}},
      {u"\r\n", {""}},
      {u"a\x1D"
       u"b",
       {"a", "b"}},
      {u"a\u00A0b", {"a b"}},
      {String(u"ab\0cd\r\nef", 9), {"ab"}},
      {String(u"\0", 1), {""}},
  };
  for (const auto& [text, lines] : cases) {
    std::vector<std::string> actual;
    for (const String& line : SplitPlainTextLines(text)) actual.push_back(ToText(line));
    EXPECT_EQ(actual, lines) << ToText(text);
  }
  std::vector<std::string> spaced;
  for (const String& line : SplitPlainTextLines(u"a\r\nb\nc\x1D"
                                                u"d",
                                                false))
    spaced.push_back(ToText(line));
  EXPECT_EQ(spaced, (std::vector<std::string>{"a b c", "d"}));
}

TEST_F(PlainTextTest, EncodingsAreDetectedAndFilesSaveBackByteForByte) {
  platform::text::SetSystemCodePages(1251, 866);
  struct TCase {
    const char* Name;
    std::vector<uint8_t> File;
    int32_t SaveEncoding;
    bool Preamble;
    std::string Text;  // UTF-8
  };
  const std::vector<TCase> cases{
      {"UTF-8 with mark", Bytes("\xEF\xBB\xBF\xD0\xB4\xD0\xB0\r\nda"), platform::text::CP_UTF8, true, "да"},
      {"UTF-8 without mark", Bytes("\xD0\xB4\xD0\xB0\r\nda"), platform::text::CP_UTF8, false, "да"},
      {"UTF-16LE with mark", Bytes(std::string("\xFF\xFE\x34\x04\x30\x04\r\0\n\0d\0a\0", 14)),
       platform::text::CP_UTF16LE, true, "да"},
      {"cp1251", Bytes("\xE4\xE0\r\nda"), 1251, true, "да"},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    Load(test.File);
    EXPECT_EQ(Paragraphs(), (std::vector<std::string>{test.Text, "da"}));
    EXPECT_EQ(Save(test.SaveEncoding, test.Preamble), test.File);
  }
}

// Under an English desktop's code page Cyrillic has no bytes: the file is UTF-8 with its mark
// instead of question marks, and opens again as it was. Text the page holds keeps the page.
TEST_F(PlainTextTest, TextTheCodePageCannotHoldIsSavedAsUtf8WithItsMark) {
  platform::text::SetSystemCodePages(1252, 437);
  Load(Bytes("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 caf\xC3\xA9\r\nda"));
  ASSERT_EQ(Paragraphs(), (std::vector<std::string>{"Привет café", "da"}));
  for (bool preamble : {true, false}) {
    SCOPED_TRACE(preamble);
    const std::vector<uint8_t> saved = Save(platform::text::CP_ACP, preamble);
    EXPECT_EQ(saved, Bytes("\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 caf\xC3\xA9\r\nda"));
    Load(saved);
    EXPECT_EQ(Paragraphs(), (std::vector<std::string>{"Привет café", "da"}));
  }
  Load(Bytes("caf\xC3\xA9\r\nda"));
  EXPECT_EQ(Save(platform::text::CP_ACP, true), Bytes("caf\xE9\r\nda"));  // 1252 has no mark
}

// A code page's bytes that happen to be well-formed UTF-8 would open as other letters: the file
// is UTF-8 with its mark, and opens as it was saved. Bytes that are not UTF-8 keep the page.
TEST_F(PlainTextTest, TextWhoseCodePageBytesReadAsUtf8IsSavedAsUtf8WithItsMark) {
  struct TCase {
    int32_t CodePage;
    std::string Text;  // UTF-8
    std::vector<uint8_t> File;
  };
  const std::vector<TCase> cases{
      {1252, "\u00DA\u00A6", Bytes("\xEF\xBB\xBF\xC3\x9A\xC2\xA6")},        // DA A6 is U+06A6
      {1251, "\u0420\u0452 da", Bytes("\xEF\xBB\xBF\xD0\xA0\xD1\x92 da")},  // D0 90 is U+0410
      {1251, "\u0420\u0452\u0430", Bytes("\xD0\x90\xE0")},  // E0 begins a sequence the file does not finish
      {1252, "caf\u00E9", Bytes("caf\xE9")},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Text);
    platform::text::SetSystemCodePages(test.CodePage, 866);
    Load(Bytes("\xEF\xBB\xBF" + test.Text));
    ASSERT_EQ(Paragraphs(), (std::vector<std::string>{test.Text}));
    const std::vector<uint8_t> saved = Save(platform::text::CP_ACP, false);
    EXPECT_EQ(saved, test.File);
    Load(saved);
    EXPECT_EQ(Paragraphs(), (std::vector<std::string>{test.Text}));
  }
}

// A reader ends the text at a character 0: one in the document's text (a list's text from a file)
// is left out, and all that follows it is written and opens again.
TEST_F(PlainTextTest, ACharacterZeroIsLeftOutAndTheTextAfterItKept) {
  TdxPlainTextDocumentExporterOptions options;
  options.SetEncoding(1252);
  platform::MemoryStream stream;
  WritePlainText(stream, String(u"l\0.;;\r\nnext", 11), options);
  EXPECT_EQ(stream.Data(), Bytes("l.;;\r\nnext"));
  Load(stream.Data());
  EXPECT_EQ(Paragraphs(), (std::vector<std::string>{"l.;;", "next"}));
}

// A surrogate that pairs with nothing (a damaged file's text keeps it) has no UTF-8 form: a UTF-8
// file holds U+FFFD in its place, not a question mark that reads back as typed and makes the next
// save another file; UTF-16 keeps the unit as it is.
TEST_F(PlainTextTest, ALoneSurrogateIsTheReplacementCharacterInUtf8) {
  platform::text::SetSystemCodePages(1252, 437);
  const String text =
      u"a\xD800"
      u"b\xDC00 \xD83D\xDE00";
  const std::vector<uint8_t> utf8 = Bytes(
      "a\xEF\xBF\xBD"
      "b\xEF\xBF\xBD \xF0\x9F\x98\x80");
  const std::vector<uint8_t> marked = Bytes(
      "\xEF\xBB\xBF"
      "a\xEF\xBF\xBD"
      "b\xEF\xBF\xBD \xF0\x9F\x98\x80");
  const std::pair<int32_t, std::vector<uint8_t>> cases[] = {
      {1252, marked},  // the code page holds neither, so the file is UTF-8 with its mark all the same
      {platform::text::CP_UTF8, utf8},
      {platform::text::CP_UTF16LE, platform::text::StringToBytes(platform::text::CP_UTF16LE, text)}};
  for (const auto& [encoding, file] : cases) {
    SCOPED_TRACE(encoding);
    TdxPlainTextDocumentExporterOptions options;
    options.SetEncoding(encoding);
    options.SetWriteEncodingPreamble(false);
    platform::MemoryStream stream;
    WritePlainText(stream, text, options);
    EXPECT_EQ(stream.Data(), file);
  }
  Load(marked);
  EXPECT_EQ(Paragraphs(), (std::vector<std::string>{"a\uFFFDb\uFFFD \U0001F600"}));
  EXPECT_EQ(Save(platform::text::CP_ACP, true), marked);
}

TEST_F(PlainTextTest, WithoutParagraphsAllowedLineBreaksLoadAsSpaces) {
  Model().DocumentCapabilities()->SetParagraphs(TdxDocumentCapability::Disabled);
  Load(
      Bytes("one\r\ntwo\nthree\x1D"
            "four"));
  EXPECT_EQ(Paragraphs(), (std::vector<std::string>{"one two three", "four"}));
}

TEST_F(PlainTextTest, AnExplicitEncodingIsUsedAndAnyMarkIsSkipped) {
  platform::text::SetSystemCodePages(1252, 437);  // 1251 is then no default page to detect over
  Load(Bytes("\xEF\xBB\xBF\xE4"), 1251);          // the options' page is not the default: no detection
  EXPECT_EQ(Paragraphs(), std::vector<std::string>{"д"});
}

TEST_F(PlainTextTest, HostileTextLoadsWithoutACrash) {
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases{
      {"empty", {}},
      {"invalid UTF-8", Bytes("\xC3\x28\xA0\xA1\xF0\x28\x8C\xBC")},
      {"odd-length UTF-16", Bytes(std::string("\xFF\xFE"
                                              "a\0b",
                                              5))},
      {"NULs", Bytes(std::string("\0\0\0\0x\0", 6))},
      {"lone UTF-8 mark", Bytes("\xEF\xBB\xBF")},
      {"lone UTF-16 mark", Bytes("\xFF\xFE")},
      {"half a mark", Bytes("\xEF\xBB")},
      {"breaks only", Bytes("\r\n\n\r\r\r")},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    Load(bytes);
    ExpectConsistent(*Model().MainPieceTable());
    ASSERT_GE(Model().MainPieceTable()->Paragraphs()->Count(), 1);
  }
  Load({});
  EXPECT_EQ(Paragraphs(), std::vector<std::string>{""});
  Load(Bytes("\xFF\xFE"));
  EXPECT_EQ(Paragraphs(), std::vector<std::string>{""});
}

TEST_F(PlainTextTest, AFailedLoadReportsTheErrorAndKeepsTheDocument) {
  Load(Bytes("kept\r\ntext"));
  int32_t reported = 0;
  TdxDocumentFormatSettings::Of(Model()).InvalidFormatException.Subscribe(
      [&](const std::exception&) { ++reported; });
  platform::MemoryStream stream(Bytes("new"));
  EXPECT_THROW(LoadDocument(Model(), stream, F::PlainText, 12345),
               platform::ArgumentException);  // no such page
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(Paragraphs(), (std::vector<std::string>{"kept", "text"}));
}

TEST_F(PlainTextTest, LoadingRaisesBeforeImportAndUsesTheFirstRunsFormatting) {
  std::vector<F> formats;
  TdxDocumentFormatSettings::Of(Model()).BeforeImport.Subscribe(
      [&](const TdxBeforeImportEventArgs& AArgs) { formats.push_back(AArgs.DocumentFormat); });
  Load(Bytes("a\r\nb"));
  EXPECT_EQ(formats, std::vector<F>{F::PlainText});
  const TdxTextRunCollection& runs = *Model().MainPieceTable()->Runs();
  for (int32_t i = 1; i < runs.Count(); ++i)
    EXPECT_EQ(runs.GetItem(i)->MergedCharacterFormatting().FontName(),
              runs.GetItem(0)->MergedCharacterFormatting().FontName());
}

TEST_F(PlainTextTest, TheWriterSkipsHiddenTextUpperCasesAllCapsAndReplacesNoBreakSpaces) {
  SetDocumentPlainTextContent(Model(), u"shown\r\ncaps\r\nhidden");
  TdxSimplePieceTable& pieceTable = *Model().MainPieceTable();
  pieceTable.InsertText(5, u"\u00A0x");
  for (int32_t i = 0; i < pieceTable.Runs()->Count(); ++i) {
    TdxTextRunBase* run = pieceTable.Runs()->GetItem(i);
    const String text = pieceTable.GetRunText(i);
    if (text == u"caps") run->CharacterProperties()->SetAllCaps(true);
    if (text == u"hidden") run->SetHidden(true);
  }
  TdxPlainTextDocumentExporterOptions options;
  TdxPlainTextExporter writer(&Model(), &options);
  EXPECT_EQ(ToText(writer.ExportSaveMemory()), "shown x\r\nCAPS\r\n");
  options.SetExportHiddenText(true);
  EXPECT_EQ(ToText(writer.ExportSaveMemory()), "shown x\r\nCAPS\r\nhidden");
}

TEST_F(PlainTextTest, FieldsWriteTheirResultAndTheirCodeOnlyWithHiddenText) {
  struct TCase {
    const char* Name;
    const char16_t* Text;
    std::function<void(TdxSimplePieceTable&)> MakeFields;
    std::string Shown;
    std::string WithCodes;  // hidden text exported, markers "{", "|" and "}"
  };
  const std::vector<TCase> cases{
      {"code and result", u"abPAGE3cd", [](TdxSimplePieceTable& P) { P.CreateFieldWithResult(2, 6, 1); },
       "ab3cd", "ab{PAGE|3}cd"},
      {"no result", u"abPAGEcd", [](TdxSimplePieceTable& P) { P.CreateField(2, 4); }, "abcd", "ab{PAGE|}cd"},
      // The inner field lies in the outer one's code: neither its code nor its result shows.
      {"nested in a code", u"aIF Qr 1zb",
       [](TdxSimplePieceTable& P) {
         P.CreateFieldWithResult(4, 5, 1);   // a IF_ {Q}r› _1zb
         P.CreateFieldWithResult(1, 11, 1);  // the code "IF {Q}r› 1", the result "z"
       },
       "azb", "a{IF {Q|r} 1|z}b"},
      // A field in the result of another shows its own result.
      {"nested in a result", u"aXYzb",
       [](TdxSimplePieceTable& P) {
         P.CreateFieldWithResult(2, 3, 1);  // aX {Y}z› b
         P.CreateFieldWithResult(1, 2, 5);  // the code "X", the result "{Y}z›"
       },
       "azb", "a{X|{Y|z}}b"},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    SetDocumentPlainTextContent(Model(), test.Text);
    test.MakeFields(*Model().MainPieceTable());
    TdxPlainTextDocumentExporterOptions options;
    options.SetFieldCodeStartMarker(u"{");
    options.SetFieldCodeEndMarker(u"|");
    options.SetFieldResultEndMarker(u"}");
    TdxPlainTextExporter writer(&Model(), &options);
    EXPECT_EQ(ToText(writer.ExportSaveMemory()), test.Shown);
    options.SetExportHiddenText(true);
    EXPECT_EQ(ToText(writer.ExportSaveMemory()), test.WithCodes);
  }
}

TEST_F(PlainTextTest, NumberedParagraphsStartWithTheirListText) {
  SetDocumentPlainTextContent(Model(), u"one\r\nplain\r\ntwo\r\nsub\r\nthree");
  TdxDefaultNumberingListHelper::InsertNumberingLists(&Model(), *Model().UnitConverter(), 720);
  TdxAbstractNumberingList& simple = *Model().AbstractNumberingLists()->GetItem(0);
  for (int32_t level = 0; level < 2; ++level)
    dynamic_cast<TdxListLevel&>(*simple.OwnLevels().GetItem(level))
        .ListLevelProperties()
        ->SetSeparator(u'\t');
  Model().AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&Model(), 0));
  const int32_t list = Model().NumberingLists()->Count() - 1;
  const std::pair<int32_t, int32_t> items[] = {{list, 0}, {-1, 0}, {list, 0}, {list, 1}, {list, 0}};
  TdxSimpleParagraphCollection& paragraphs = *Model().MainPieceTable()->Paragraphs();
  for (int32_t i = 0; i < paragraphs.Count(); ++i) {
    paragraphs.GetItem(i)->SetNumberingListIndexCore(items[i].first);
    paragraphs.GetItem(i)->SetListLevelIndexCore(items[i].second);
  }
  TdxPlainTextDocumentExporterOptions options;
  TdxPlainTextExporter writer(&Model(), &options);
  EXPECT_EQ(ToText(writer.ExportSaveMemory()), "1.\tone\r\nplain\r\n2.\ttwo\r\n1.\tsub\r\n3.\tthree");
  // A second save numbers from the start again.
  EXPECT_EQ(ToText(writer.ExportSaveMemory()).substr(0, 6), "1.\tone");
  options.SetExportBulletsAndNumbering(false);
  EXPECT_EQ(ToText(writer.ExportSaveMemory()), "one\r\nplain\r\ntwo\r\nsub\r\nthree");
}

TEST_F(PlainTextTest, LineAndColumnBreaksEndLinesAndSymbolBulletsAreBullets) {
  // The breaks as a text file knows them: a line or column break is a line end; a page break
  // stays the form feed a text file has for it.
  SetDocumentPlainTextContent(Model(), u"a");
  TdxSimplePieceTable& pieceTable = *Model().MainPieceTable();
  pieceTable.InsertText(1, u"\u000Bb\u000Ec\u000Cd");
  TdxPlainTextDocumentExporterOptions options;
  TdxPlainTextExporter writer(&Model(), &options);
  EXPECT_EQ(ToText(writer.ExportSaveMemory()), "a\r\nb\r\nc\fd");

  // Bullets of the symbol fonts, as the lists of files read from other programs have them.
  SetDocumentPlainTextContent(Model(), u"one\r\ntwo\r\nthree\r\nfour");
  struct TBullet {
    const char16_t* Font;
    const char16_t* Display;
  };
  const TBullet bullets[] = {
      {u"Symbol", u"\u00B7"},
      {u"Arial", u"\uF0B7"},
      {u"Wingdings", u"\u00A7"},
      {u"Arial", u"\u00B7"},  // a middle dot of an ordinary font stays one
  };
  TdxSimpleParagraphCollection& paragraphs = *Model().MainPieceTable()->Paragraphs();
  for (int32_t i = 0; i < 4; ++i) {
    auto abstract = std::make_unique<TdxAbstractNumberingList>(&Model());
    auto& level = dynamic_cast<TdxListLevel&>(*abstract->OwnLevels().GetItem(0));
    level.ListLevelProperties()->SetFormat(TdxRichEditNumberingFormat::Bullet);
    level.ListLevelProperties()->SetDisplayFormatString(bullets[i].Display);
    level.ListLevelProperties()->SetSeparator(u' ');
    level.CharacterProperties()->SetFontName(bullets[i].Font);
    Model().AddAbstractNumberingListUsingHistory(std::move(abstract));
    Model().AddNumberingListUsingHistory(
        std::make_unique<TdxNumberingList>(&Model(), Model().AbstractNumberingLists()->Count() - 1));
    paragraphs.GetItem(i)->SetNumberingListIndexCore(Model().NumberingLists()->Count() - 1);
    paragraphs.GetItem(i)->SetListLevelIndexCore(0);
  }
  EXPECT_EQ(ToText(writer.ExportSaveMemory()), "\u2022 one\r\n\u2022 two\r\n\u25AA three\r\n\u00B7 four");
  // Text in the symbol font itself shows as it looks too.
  SetDocumentPlainTextContent(Model(), u"x\u00B7");
  for (int32_t i = 0; i < pieceTable.Runs()->Count(); ++i)
    pieceTable.Runs()->GetItem(i)->CharacterProperties()->SetFontName(u"Symbol");
  EXPECT_EQ(ToText(writer.ExportSaveMemory()), "x\u2022");
}

namespace {

// A note with the number mark and text the readers give it, referred to from ALogPosition of
// the main text. AMarkNamesItsNote: the mark carries the note's index (the DOCX reader's way)
// rather than none (the RTF reader's).
void AddNote(TdxDocumentModel& AModel, bool AEndNote, int32_t ALogPosition, const String& AText,
             bool AMarkNamesItsNote = false) {
  std::unique_ptr<TdxFootNoteBase> note;
  if (AEndNote)
    note = std::make_unique<TdxEndNote>(&AModel);
  else
    note = std::make_unique<TdxFootNote>(&AModel);
  TdxPieceTable& text = *note->PieceTable();
  AModel.UnsafeEditor()->InsertFirstParagraph(&text);
  const int32_t index =
      AEndNote ? AModel.EndNotes()->Add(std::move(note)) : AModel.FootNotes()->Add(std::move(note));
  text.InsertText(0, AText);
  auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  const int32_t markIndex = AMarkNamesItsNote ? index : -1;
  if (AEndNote) {
    text.InsertEndNoteRun(0, 0, markIndex);
    main.InsertEndNoteRun(main.FindParagraphIndex(ALogPosition), ALogPosition, index);
  } else {
    text.InsertFootNoteRun(0, 0, markIndex);
    main.InsertFootNoteRun(main.FindParagraphIndex(ALogPosition), ALogPosition, index);
  }
}

}  // namespace

TEST_F(PlainTextTest, NotesFollowTheBodyAfterTheirSeparatorsAndHeadersAreLeftOut) {
  const std::string line(60, '-');
  for (bool markNamesItsNote : {false, true}) {
    SCOPED_TRACE(markNamesItsNote);
    SetDocumentPlainTextContent(Model(), u"one\r\ntwo");
    auto& section = *static_cast<TdxSection*>(Model().Sections()->First());
    section.Headers()->Add(TdxRichEditHeaderFooterType::Odd);
    static_cast<TdxSimplePieceTable*>(
        section.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable())
        ->InsertText(0, u"head");
    AddNote(Model(), false, 3, u"first", markNamesItsNote);  // after "one"
    AddNote(Model(), true, 0, u"closing", markNamesItsNote);
    AddNote(Model(), false, 9, u"second", markNamesItsNote);  // after "two", past both references
    TdxPlainTextDocumentExporterOptions options;
    TdxPlainTextExporter writer(&Model(), &options);
    const std::string expected =
        "[1]one[1]\r\ntwo[2]\r\n" + line + "\r\n[1]first\r\n[2]second\r\n" + line + "\r\n[1]closing";
    EXPECT_EQ(ToText(writer.ExportSaveMemory()), expected);
    EXPECT_EQ(ToText(writer.ExportSaveMemory()), expected);  // a second save numbers from 1 again

    // The number text (in the section's numbering format), the number and the identifier are
    // the format's arguments, in that order.
    section.FootNote()->SetNumberingFormat(TdxRichEditNumberingFormat::UpperRoman);
    options.SetFootNoteNumberStringFormat(u"(%s)");
    options.SetFootNoteSeparator(u"__");
    options.SetEndNoteNumberStringFormat(u"<%1:d>");
    EXPECT_EQ(ToText(TdxPlainTextExporter(&Model(), &options).ExportSaveMemory()),
              "<1>one(I)\r\ntwo(II)\r\n__\r\n(I)first\r\n(II)second\r\n" + line + "\r\n<1>closing");
  }
}

TEST_F(PlainTextTest, ANoteKindTheDocumentDoesNotAllowLeavesNoReferenceAndNoText) {
  const std::string line(60, '-');
  struct TCase {
    TdxDocumentCapability FootNotes;
    TdxDocumentCapability EndNotes;
    std::string Expected;
  };
  const TCase cases[] = {
      {TdxDocumentCapability::Enabled, TdxDocumentCapability::Default,
       "one[1]two[1]\r\n" + line + "\r\n[1]foot\r\n" + line + "\r\n[1]end"},
      {TdxDocumentCapability::Disabled, TdxDocumentCapability::Default,
       "onetwo[1]\r\n" + line + "\r\n[1]end"},
      {TdxDocumentCapability::Default, TdxDocumentCapability::Hidden, "one[1]two\r\n" + line + "\r\n[1]foot"},
      {TdxDocumentCapability::Hidden, TdxDocumentCapability::Disabled, "onetwo"},
  };
  SetDocumentPlainTextContent(Model(), u"onetwo");
  AddNote(Model(), false, 3, u"foot");
  AddNote(Model(), true, 7, u"end");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    Model().DocumentCapabilities()->SetFootNotes(c.FootNotes);
    Model().DocumentCapabilities()->SetEndNotes(c.EndNotes);
    TdxPlainTextDocumentExporterOptions options;
    EXPECT_EQ(ToText(TdxPlainTextExporter(&Model(), &options).ExportSaveMemory()), c.Expected);
  }
}

TEST_F(PlainTextTest, AFootnoteSavesThroughTheFrontEndAfterTheBody) {
  SetDocumentPlainTextContent(Model(), u"body");
  AddNote(Model(), false, 4, u"note");
  EXPECT_EQ(Save(1252, true), Bytes("body[1]\r\n" + std::string(60, '-') + "\r\n[1]note"));
}

TEST_F(PlainTextTest, ExportToAStreamWritesTheTextInTheOptionsEncoding) {
  SetDocumentPlainTextContent(Model(), u"\u0436\r\nz");
  TdxPlainTextDocumentExporterOptions options;
  options.SetEncoding(platform::text::CP_UTF16LE);
  TdxPlainTextExporter writer(&Model(), &options);
  platform::MemoryStream stream;
  writer.Export(stream);
  EXPECT_EQ(stream.Data(), Bytes(std::string("\xFF\xFE\x36\x04\r\0\n\0z\0", 10)));
}

TEST_F(PlainTextTest, OptionsOfAnotherClassAreRefused) {
  TdxDocumentExporterOptions other;
  EXPECT_THROW(TdxPlainTextExporter(&Model(), &other), std::bad_cast);
  TdxPlainTextDocumentImporter importer;
  TdxPictureImporterOptions pictureOptions;
  platform::MemoryStream stream;
  EXPECT_THROW(importer.LoadDocument(&Model(), stream, &pictureOptions), std::bad_cast);
}

TEST(TdxPlainTextDocumentExporterOptions, DefaultsAndTheirActualValues) {
  TdxPlainTextDocumentExporterOptions options;
  EXPECT_TRUE(options.WriteEncodingPreamble());
  EXPECT_TRUE(options.ExportBulletsAndNumbering());
  EXPECT_FALSE(options.ExportHiddenText());
  EXPECT_EQ(ToText(options.ActualFootNoteNumberStringFormat()), "[%d]");
  EXPECT_EQ(ToText(options.ActualEndNoteSeparator()), std::string(60, '-'));
  options.SetFootNoteSeparator(u"***");
  EXPECT_EQ(ToText(options.ActualFootNoteSeparator()), "***");

  TdxPlainTextDocumentExporterOptions copy;
  copy.CopyFrom(options);
  EXPECT_EQ(ToText(copy.FootNoteSeparator()), "***");
  TdxPlainTextDocumentImporterOptions importer;
  EXPECT_TRUE(importer.AutoDetectEncoding());
  EXPECT_TRUE(importer.IsDefaultEncoding());
}

// Random texts of lines (breaks of every kind, no-break spaces, group separators, the odd zero,
// any BMP character): the document holds the lines the load rules give, the writer writes them
// joined by CR LF, and that text loads back to its own lines. Random bytes load without a crash.
TEST_F(PlainTextTest, RandomTextsSurviveLoadAndSave) {
  const std::vector<Char> alphabet{u'a', u'Z', u' ', u'\t', u'\r', u'\n', 0xA0, 29, 0x436, 0x20AC, 0xFFFD};
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    String text;
    const int32_t length = static_cast<int32_t>(random() % 300);
    for (int32_t i = 0; i < length; ++i)
      text += random() % 100 == 0 ? Char(0) : alphabet[random() % alphabet.size()];
    SetDocumentPlainTextContent(Model(), text);
    ExpectConsistent(*Model().MainPieceTable());
    EXPECT_GE(LayOutLoadedDocument(Model()), 1);
    const std::vector<String> lines = SplitPlainTextLines(text);
    std::vector<std::string> expected;
    String joined;
    for (size_t i = 0; i < lines.size(); ++i) {
      expected.push_back(ToText(lines[i]));
      joined += (i > 0 ? u"\r\n" : u"") + lines[i];
    }
    EXPECT_EQ(Paragraphs(), expected);
    const std::vector<uint8_t> saved = Save(platform::text::CP_UTF16LE, false);
    EXPECT_EQ(saved, platform::text::StringToBytes(platform::text::CP_UTF16LE, joined));
    Load(Save(platform::text::CP_UTF8, true));
    std::vector<std::string> reloaded;
    for (const String& line : SplitPlainTextLines(joined)) reloaded.push_back(ToText(line));
    EXPECT_EQ(Paragraphs(), reloaded);

    std::vector<uint8_t> bytes(random() % 300);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    Load(bytes);
    ExpectConsistent(*Model().MainPieceTable());
    EXPECT_GE(LayOutLoadedDocument(Model()), 1);
  }
}

// A file of lines of every kind (breaks, tabs, no-break spaces, a word longer than a row, text in
// two scripts), cut short anywhere or with a few bytes changed, loads in place of the text the
// document held, and what loaded lays out and saves.
TEST_F(PlainTextTest, CutAndDamagedFilesLoadAndLayOut) {
  std::string lines =
      "\xEF\xBB\xBF"
      "first line\r\n\tindented\xC2\xA0"
      "text\nthird\r\xD0\x96\xD0\xB8 \xE2\x82\xAC 5\r\n";
  lines += std::string(700, 'w') + "\r\n\r\nlast";
  const std::vector<uint8_t> file = Bytes(lines);
  std::vector<std::vector<uint8_t>> inputs;
  for (const size_t length : TruncatedInputLengths(file.size(), 40))
    inputs.emplace_back(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
  std::mt19937 random(7);
  for (int i = 0; i < 40; ++i) inputs.push_back(MutatedInput(file, random));
  for (size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE("input " + std::to_string(i) + " of " + std::to_string(inputs[i].size()) + " bytes");
    SetDocumentPlainTextContent(Model(), u"previous");
    Load(inputs[i]);
    ExpectConsistent(*Model().MainPieceTable());
    EXPECT_EQ(Paragraphs().front().rfind("previous", 0), std::string::npos);
    EXPECT_GE(LayOutLoadedDocument(Model()), 1);
    platform::MemoryStream saved;
    EXPECT_TRUE(SaveDocument(Model(), saved, F::PlainText, platform::text::CP_UTF8));
  }
}
