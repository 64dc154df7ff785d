// Whole documents written as DOC and read back: what a save and a read keep, the layout other
// programs need, the refusals that leave the open document as it was, and damaged files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/formats/doc/tests/DocDocumentSupport.h"
#include "richedit/formats/doc/tests/DocTestSupport.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

using namespace docdocument;

// Text in two fonts and three colours, bold, italic and underlined runs, Cyrillic and a
// character beyond the 16-bit range, paragraph alignment and indents, a style sheet with
// parents, next styles and a linked character style, headers and footers of every kind,
// a footnote and an endnote, and two sections with their own page settings.
const std::string kRichDocument =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}"
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
    "{\\stylesheet{\\s0 Normal;}{\\s1\\b\\sbasedon0\\snext2\\slink12 heading 1;}"
    "{\\s2\\i\\sbasedon0\\snext2 Body Quote;}{\\*\\cs10 Default Paragraph Font;}"
    "{\\*\\cs11\\b\\cf2\\sbasedon10 Strong Blue;}{\\*\\cs12\\b\\sbasedon10\\slink1 heading 1 Char;}}"
    "\\facingp\\deftab567\\titlepg"
    "\\sectd\\margl1000\\margr1100\\margt1200\\margb1300\\headery600\\titlepg"
    "{\\header\\pard\\plain Odd header\\par}{\\headerf\\pard\\plain First {\\b header}\\par}"
    "{\\headerl\\pard\\plain Even header\\par}{\\footer\\pard\\plain Odd footer\\par}"
    "{\\footerf\\pard\\plain First footer\\par}{\\footerl\\pard\\plain Even footer\\par}"
    "\\pard\\plain\\s1\\b Heading\\par"
    "\\pard\\plain\\qc\\li720\\fi-360\\sb120\\sa240 Hello {\\b bold} {\\i italic} {\\ul under} "
    "{\\cs11\\b\\cf2 styled} {\\f1\\fs32\\cf1 big red} \\u1055?\\u1088?\\u1080? \\u-10179?\\u-8704? "
    "end{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} Foot {\\i note}\\par}}"
    "{\\super\\chftn{\\footnote\\ftnalt\\pard\\plain{\\super\\chftn} End note\\par}}\\par"
    "\\pard\\plain\\s2\\i Quoted\\par"
    "\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906\\cols2\\sbkodd\\pgnrestart\\pgnstarts5"
    "\\linemod3\\margl700"
    "\\pard\\plain Second section\\par}";

// The rich document, with protection, variables and a background shape set, its second
// section's headers and footers following the first's (an empty header story says so in the
// file), and every character style without a parent based on "Default Paragraph Font", as
// the file keeps it.
void LoadRichDocument(TdxDocumentModel& AModel) {
  LoadRtf(AModel, kRichDocument);
  AModel.ProtectionProperties()->SetEnforceProtection(true);
  AModel.ProtectionProperties()->SetProtectionType(TdxDocumentProtectionType::ReadOnly);
  AModel.ProtectionProperties()->SetWord2003PasswordHash({0x12, 0x34, 0x56, 0x78});
  AModel.Variables()->Add(u"Customer", u"Ann \u00C5berg");
  AModel.Variables()->Add(u"Order", u"42");
  AModel.DocumentProperties()->SetDisplayBackgroundShape(true);
  using T = TdxRichEditHeaderFooterType;
  for (const T type : {T::First, T::Odd, T::Even}) {
    AModel.GetSection(1)->Headers()->LinkToPrevious(type);
    AModel.GetSection(1)->Footers()->LinkToPrevious(type);
  }
}

TEST_F(TdxDocDocumentTest, ASavedDocumentReadsBackTheSame) {
  TdxDocumentModel source;
  LoadRichDocument(source);
  TdxCharacterStyleCollection& styles = *source.CharacterStyles();
  for (int32_t i = 1; i < styles.Count(); ++i)
    if (styles.GetItem(i)->Parent() == nullptr) styles.GetItem(i)->SetParent(styles.GetItem(0));
  const std::string expected = Describe(source);

  TdxDocumentModel target;
  LoadDoc(target, SaveDoc(source));
  EXPECT_EQ(Describe(target), expected);
  // A second save of what was read writes the same document again.
  TdxDocumentModel again;
  LoadDoc(again, SaveDoc(target));
  EXPECT_EQ(Describe(again), expected);
}

TEST_F(TdxDocDocumentTest, TheFormatsFrameworkReadsAndWritesTheFormat) {
  InitializeDocumentFormats();
  TdxDocumentModel source;
  LoadRichDocument(source);
  const Bytes saved = TdxInternalAPI::Of(source)->GetDocumentDocContent();
  TdxDocumentModel target;
  TdxInternalAPI::Of(target)->SetDocumentDocContent(saved);
  EXPECT_EQ(PieceTableText(*static_cast<TdxPieceTable*>(target.MainPieceTable())),
            PieceTableText(*static_cast<TdxPieceTable*>(source.MainPieceTable())));
  // A damaged file leaves the document as it was.
  const std::string before = Describe(target);
  EXPECT_THROW(TdxInternalAPI::Of(target)->SetDocumentDocContent(Bytes(saved.begin(), saved.begin() + 600)),
               std::exception);
  EXPECT_EQ(Describe(target), before);
  FinalizeDocumentFormats();
}

// The first bytes of "WordDocument" in a saved file, changed.
Bytes WithMainStream(const Bytes& AFile, const std::function<void(Bytes&)>& AChange) {
  Streams streams = ReadStreams(AFile);
  AChange(streams[u"WordDocument"]);
  return PackStreams(streams);
}

TEST_F(TdxDocDocumentTest, FilesThatCannotBeReadAreRefusedAndLeaveTheDocumentAsItWas) {
  TdxDocumentModel saved;
  LoadRtf(saved, "{\\rtf1 Saved text\\par}");
  const Bytes good = SaveDoc(saved);
  const Streams streams = ReadStreams(good);
  struct Case {
    const char* Name;
    Bytes File;
    std::u16string Message;
  };
  const std::vector<Case> cases = {
      {"not a compound file", Bytes{'{', '\\', 'r', 't', 'f', '1', '}'},
       u"The stream is not valid OLE Document."},
      {"no main stream", PackStreams({{u"1Table", streams.at(u"1Table")}}), u"Invalid Doc file"},
      {"no table stream", PackStreams({{u"WordDocument", streams.at(u"WordDocument")}}), u"Invalid Doc file"},
      {"a Word 6 file", WithMainStream(good, [](Bytes& AMain) { Put16(AMain, 2, 105); }),
       u"Only MS Word 97 and later versions are supported"},
      {"an encrypted file", WithMainStream(good, [](Bytes& AMain) { AMain[11] |= 0x01; }),
       u"Encrypted files are not currently supported"},
      {"a Word 6 file that says it is encrypted",
       WithMainStream(good,
                      [](Bytes& AMain) {
                        Put16(AMain, 2, 101);
                        AMain[11] |= 0x01;
                      }),
       u"Only MS Word 97 and later versions are supported"},
      {"no main text", WithMainStream(good, [](Bytes& AMain) { Put32(AMain, 76, 0); }), u"Invalid Doc file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    LoadRichDocument(model);
    const std::string before = Describe(model);
    try {
      LoadDoc(model, c.File);
      ADD_FAILURE() << "read";
    } catch (const std::exception& E) {
      EXPECT_EQ(String(platform::FromUtf8(E.what())), String(c.Message));
    }
    EXPECT_EQ(Describe(model), before);
  }
}

TEST_F(TdxDocDocumentTest, TheFileHoldsOnlyTheStreamsAndStoriesItNeeds) {
  struct Case {
    const char* Name;
    std::string Rtf;
    bool HeadersFooters;
    int32_t FootNotes;
  };
  const std::vector<Case> cases = {
      {"plain text", "{\\rtf1 Plain\\par}", false, 0},
      {"an odd header", "{\\rtf1{\\header Top\\par}Body\\par}", true, 0},
      {"two footnotes",
       "{\\rtf1 a{\\super\\chftn{\\footnote one\\par}}b{\\super\\chftn{\\footnote two\\par}}\\par}", false,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    LoadRtf(model, c.Rtf);
    platform::MemoryStream stream;
    TdxDocExporter exporter(&model, nullptr);
    exporter.Export(stream);
    const Streams streams = ReadStreams(stream.Data());
    EXPECT_TRUE(streams.contains(u"WordDocument"));
    EXPECT_TRUE(streams.contains(u"1Table"));
    EXPECT_FALSE(streams.contains(u"0Table"));
    EXPECT_FALSE(streams.contains(u"Data"));
    const Bytes& main = streams.at(u"WordDocument");
    EXPECT_EQ(main[0] | (main[1] << 8), 0xA5EC);
    EXPECT_EQ(main[2] | (main[3] << 8), 193);
    EXPECT_EQ(Get32(main, 76), static_cast<uint32_t>(exporter.Borders().MainDocumentLength));

    const TdxDocHeadersFootersPositions* positions = exporter.HeadersFootersPositions();
    // The note separators live in the header story, so notes need it too.
    const bool headerStory = c.HeadersFooters || c.FootNotes != 0;
    EXPECT_EQ(exporter.Borders().HeadersFootersLength != 0, headerStory);
    if (headerStory) {
      // Six separator stories, six stories for the one section, and the end.
      ASSERT_EQ(positions->Positions.size(), 14u);
      EXPECT_EQ(positions->Positions.back(), exporter.Borders().HeadersFootersLength + 2);
    }
    // Where each note's text begins, then two closing positions.
    EXPECT_EQ(exporter.FootNotePositions().size(),
              c.FootNotes == 0 ? 0u : static_cast<size_t>(c.FootNotes) + 2);
    EXPECT_EQ(exporter.Borders().FootNotesLength != 0, c.FootNotes != 0);
    // An empty paragraph closes the text when other stories follow it.
    EXPECT_EQ(exporter.Borders().ShouldWriteEmptyParagraphAtEnd(), c.HeadersFooters || c.FootNotes != 0);
  }
}

TEST_F(TdxDocDocumentTest, TheStyleSheetBeginsWithTheFixedSlots) {
  TdxDocumentModel model;
  LoadRtf(model,
          "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1\\b\\sbasedon0 Heading 2;}{\\s2\\i\\sbasedon0 Body Quote;}"
          "{\\*\\cs10 Default Paragraph Font;}{\\*\\cs11\\b\\sbasedon10 Strong Blue;}}"
          "\\pard\\s1 Title\\par\\pard\\s2 Text\\par}");
  TdxDocExporter exporter(&model, nullptr);
  platform::MemoryStream stream;
  exporter.Export(stream);
  const TdxDocStyleSheet& sheet = exporter.Styles()->StyleSheet();
  // Slot by slot: Normal, the headings the document has, the default font, the table and list
  // defaults, two empty slots, then the document's other styles each once.
  const std::vector<std::u16string> expected = {
      u"Normal", u"",        u"Heading 2", u"", u"", u"", u"", u"", u"", u"", u"Default Paragraph Font",
      u"",       u"No List", u"",          u""};
  ASSERT_GT(sheet.FStyles.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sheet.FStyles[i] ? sheet.FStyles[i]->FStyleName : String(), String(expected[i]));
  }
  std::vector<String> rest;
  for (size_t i = expected.size(); i < sheet.FStyles.size(); ++i)
    if (sheet.FStyles[i]) rest.push_back(sheet.FStyles[i]->FStyleName);
  for (const char16_t* name : {u"Body Quote", u"Strong Blue"})
    EXPECT_EQ(std::count(rest.begin(), rest.end(), String(name)), 1) << platform::ToUtf8(name);
  for (const char16_t* name : {u"Normal", u"Heading 2", u"Default Paragraph Font"})
    EXPECT_EQ(std::count(rest.begin(), rest.end(), String(name)), 0) << platform::ToUtf8(name);
  // The heading reads back at its slot, with its outline level.
  TdxDocumentModel target;
  LoadDoc(target, stream.Data());
  auto* heading = static_cast<TdxParagraphStyle*>(target.ParagraphStyles()->GetStyleByName(u"Heading 2"));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->ParagraphProperties()->OutlineLevel(), 2);
  EXPECT_EQ(heading->Parent(), target.ParagraphStyles()->GetStyleByName(u"Normal"));
}

TEST(TdxDocDateTime, DatesToTheMinuteBothWays) {
  struct Case {
    uint32_t Dttm;
    std::optional<TdxDocDateTime> Date;
  };
  // minute | hour << 6 | day << 11 | month << 16 | (year - 1900) << 20 | weekday << 29
  const auto dttm = [](uint32_t AYear, uint32_t AMonth, uint32_t ADay, uint32_t AHour, uint32_t AMinute) {
    return AMinute | (AHour << 6) | (ADay << 11) | (AMonth << 16) | ((AYear - 1900) << 20);
  };
  const std::vector<Case> cases = {
      {dttm(2024, 2, 29, 23, 59), TdxDocDateTime{2024, 2, 29, 23, 59}},
      {dttm(1900, 1, 1, 0, 0), TdxDocDateTime{1900, 1, 1, 0, 0}},
      {0, TdxDocDateTime{}},
      {dttm(2001, 0, 5, 1, 1), TdxDocDateTime{}},
      {dttm(2001, 5, 0, 1, 1), TdxDocDateTime{}},
      {dttm(2023, 2, 29, 0, 0), std::nullopt},
      {dttm(2023, 13, 1, 0, 0), std::nullopt},
      {dttm(2023, 1, 1, 25, 0), std::nullopt},
      {dttm(2023, 1, 1, 0, 60), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Dttm);
    const std::optional<TdxDocDateTime> read = TdxDocDateTime::FromDttm(c.Dttm);
    ASSERT_EQ(read.has_value(), c.Date.has_value());
    if (!read) continue;
    EXPECT_EQ(*read, *c.Date);
    if (!read->IsDefault()) {
      EXPECT_EQ(read->ToDttm() & 0x1FFFFFFF, c.Dttm);
    }
  }
}

TEST_F(TdxDocDocumentTest, DeletedTextIsLeftOutOnlyWhenAsked) {
  using namespace doctest;
  // "one" and its paragraph mark deleted in a tracked change, then "two".
  const Bytes file = PackCompoundFile(
      BuildDocStreams(u"one\rtwo\r", {{0, Sprm(0x0800, {1})}, {4, {}}}, {{0, 0, {}}, {4, 0, {}}}));
  struct Case {
    bool Ignore;
    std::string Text;
  };
  for (const Case& c : {Case{true, "two"}, Case{false, "one|two"}}) {
    SCOPED_TRACE(c.Text);
    TdxDocDocumentImporterOptions options;
    options.SetIgnoreDeletedText(c.Ignore);
    TdxDocumentModel model;
    LoadDoc(model, file, &options);
    EXPECT_EQ(PieceTableText(*static_cast<TdxPieceTable*>(model.MainPieceTable())), c.Text);
  }
}

TEST_F(TdxDocDocumentTest, DamagedCopiesOfASavedFileAreRefusedOrRead) {
  TdxDocumentModel source;
  LoadRichDocument(source);
  const Bytes good = SaveDoc(source);
  const Streams streams = ReadStreams(good);
  std::vector<std::pair<std::string, Bytes>> files;
  // Each stream cut short.
  for (const auto& [name, data] : streams)
    for (size_t size = 0; size < data.size(); size += 509) {
      Streams cut = streams;
      cut[name].resize(size);
      files.emplace_back(platform::ToUtf8(name) + " cut at " + std::to_string(size), PackStreams(cut));
    }
  // Offsets, counts and lengths in the file information block made huge or negative.
  for (size_t at = 24; at + 4 <= 1472 && at + 4 <= streams.at(u"WordDocument").size(); at += 4)
    for (const uint32_t value : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFF0u}) {
      files.emplace_back("fib word at " + std::to_string(at),
                         WithMainStream(good, [&](Bytes& AMain) { Put32(AMain, at, value); }));
    }
  // Bytes of the table stream flipped.
  for (size_t at = 0; at < streams.at(u"1Table").size(); at += 7) {
    Streams flipped = streams;
    flipped[u"1Table"][at] ^= 0xFF;
    files.emplace_back("table byte " + std::to_string(at), PackStreams(flipped));
  }
  for (const auto& [name, file] : files) {
    SCOPED_TRACE(name);
    TdxDocumentModel model;
    try {
      LoadDoc(model, file);
    } catch (const std::exception&) {
      continue;
    }
    EXPECT_GT(model.MainPieceTable()->Paragraphs()->Count(), 0);
  }
}

}  // namespace
