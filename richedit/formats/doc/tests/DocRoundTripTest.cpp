// Whole documents written as DOC and read back: what a save and a read keep, the layout other
// programs need, the refusals that leave the open document as it was, and damaged files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/ImportExportHelper.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/formats/doc/tests/DocDocumentSupport.h"
#include "richedit/formats/doc/tests/DocTestSupport.h"
#include "richedit/model/tables/TableStyle.h"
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
  // The second section's empty header stories follow the first section's.
  EXPECT_TRUE(target.GetSection(1)->Headers()->IsLinkedToPrevious(TdxRichEditHeaderFooterType::Odd));
  EXPECT_TRUE(target.GetSection(1)->Footers()->IsLinkedToPrevious(TdxRichEditHeaderFooterType::First));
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

// Answers every question as told and counts them.
class TAnsweringUserInterface : public IdxImportExportUserInterface {
 public:
  bool ShowOpenFileDialog(TdxOpenFileDialog&, TdxWindowHandle) override { return false; }
  bool ShowSaveFileDialog(TdxSaveFileDialog&, TdxWindowHandle) override { return false; }
  bool ConfirmWarning(const String& AText, TdxWindowHandle) override {
    ++Questions;
    LastQuestion = AText;
    return Answer;
  }
  void RepaintWindow(TdxWindowHandle) override {}
  bool Answer = false;
  int32_t Questions = 0;
  String LastQuestion;
};

// Answers the questions of imports and exports while it lives.
struct TAnsweringUserInterfaceGuard {
  TAnsweringUserInterfaceGuard() { SetImportExportUserInterface(&Answers); }
  ~TAnsweringUserInterfaceGuard() { SetImportExportUserInterface(nullptr); }
  TAnsweringUserInterface Answers;
};

// A DOC save that must ask first, declined and then accepted: the "no" writes nothing, the "yes"
// the file, whose bytes are returned; each asks once.
Bytes SaveDocDeclinedThenAccepted(TdxDocumentModel& AModel, TAnsweringUserInterface& AAnswers) {
  const int32_t asked = AAnswers.Questions;
  AAnswers.Answer = false;
  platform::MemoryStream declined;
  EXPECT_THROW(SaveDocument(AModel, declined, TdxRichEditDocumentFormat::Doc), EdxAbort);
  EXPECT_EQ(declined.Size(), 0);
  EXPECT_EQ(AAnswers.Questions, asked + 1);
  AAnswers.Answer = true;
  platform::MemoryStream accepted;
  EXPECT_TRUE(SaveDocument(AModel, accepted, TdxRichEditDocumentFormat::Doc));
  EXPECT_EQ(AAnswers.Questions, asked + 2);
  return accepted.Data();
}

TEST_F(TdxDocDocumentTest, SavingAPasswordProtectedDocumentAsksFirst) {
  InitializeDocumentFormats();
  TAnsweringUserInterface answers;
  SetImportExportUserInterface(&answers);
  TdxDocumentModel model;
  AddDocumentFormatServices(model);
  LoadRtf(model, "{\\rtf1 Secret text\\par}");
  TdxDocumentFormatSettings::Of(model).EncryptionProperties().SetPassword(u"secret");
  // Written only after a yes, and without the password.
  TdxDocumentModel reread;
  LoadDoc(reread, SaveDocDeclinedThenAccepted(model, answers));
  EXPECT_EQ(PieceTableText(*static_cast<TdxPieceTable*>(reread.MainPieceTable())), "Secret text");
  SetImportExportUserInterface(nullptr);
  FinalizeDocumentFormats();
}

// A variable's value is counted in 16 bits: values up to 65,535 characters come back whole
// (our writer cut them at 32,767 and our reader lost a count above that), a longer one as its
// first 65,535, less one where the cut would split a pair of surrogates; the other variables
// and the text come back whole beside it.
TEST_F(TdxDocDocumentTest, DocumentVariablesComeBackAsLongAsTheFormatCounts) {
  const String pair = u"\U0001F600";
  struct Case {
    String Value;
    size_t Kept;
  };
  const Case cases[] = {
      {String(32768, u'a'), 32768},
      {String(65535, u'b'), 65535},
      {String(65536, u'c'), 65535},
      {String(65534, u'd') + pair + u"e", 65534},
      {String(65533, u'f') + pair + u"g", 65535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value.size());
    TdxDocumentModel source;
    LoadRtf(source, "{\\rtf1 Text beside\\par}");
    source.Variables()->Add(u"Long", platform::Variant(c.Value));
    source.Variables()->Add(u"Order", u"42");
    TdxDocumentModel target;
    LoadDoc(target, SaveDoc(source));
    EXPECT_EQ(target.Variables()->GetItem(u"Long").ToString(), c.Value.substr(0, c.Kept));
    EXPECT_EQ(target.Variables()->GetItem(u"Order").ToString(), u"42");
    EXPECT_EQ(PieceTableText(*static_cast<TdxPieceTable*>(target.MainPieceTable())), "Text beside");
  }
}

// A save that would cut a variable asks first, and writes nothing without a yes; with nobody to
// ask it fails saying why, and so does the document's DOC content. A variable that fits asks
// nothing.
TEST_F(TdxDocDocumentTest, SavingAVariableTheFormatCannotHoldAsksFirst) {
  InitializeDocumentFormats();
  TAnsweringUserInterface answers;
  SetImportExportUserInterface(&answers);
  TdxDocumentModel model;
  AddDocumentFormatServices(model);
  LoadRtf(model, "{\\rtf1 Text beside\\par}");
  model.Variables()->Add(u"Order", u"42");
  model.Variables()->Add(u"Fits", platform::Variant(String(65535, u'a')));
  platform::MemoryStream fits;
  EXPECT_TRUE(SaveDocument(model, fits, TdxRichEditDocumentFormat::Doc));
  EXPECT_EQ(answers.Questions, 0);

  model.Variables()->Add(u"Long", platform::Variant(String(65536, u'b')));
  TdxDocumentModel reread;
  LoadDoc(reread, SaveDocDeclinedThenAccepted(model, answers));
  EXPECT_EQ(reread.Variables()->GetItem(u"Long").ToString(), String(65535, u'b'));
  EXPECT_EQ(reread.Variables()->GetItem(u"Order").ToString(), u"42");
  EXPECT_EQ(PieceTableText(*static_cast<TdxPieceTable*>(reread.MainPieceTable())), "Text beside");
  // RTF holds it whole and asks nothing.
  platform::MemoryStream rtf;
  EXPECT_TRUE(SaveDocument(model, rtf, TdxRichEditDocumentFormat::Rtf));
  EXPECT_EQ(answers.Questions, 2);

  SetImportExportUserInterface(nullptr);
  platform::MemoryStream unasked;
  const String refusal =
      u"A document variable is longer than a DOC file can hold (65,535 characters): the document was not "
      u"saved in this format.";
  EXPECT_THROW_MESSAGE(SaveDocument(model, unasked, TdxRichEditDocumentFormat::Doc), EdxRichEditException,
                       refusal);
  EXPECT_EQ(unasked.Size(), 0);
  // Nor does the document's DOC content come cut: its caller has nobody to ask either.
  EXPECT_THROW_MESSAGE(TdxInternalAPI::Of(model)->GetDocumentDocContent(), EdxRichEditException, refusal);
  EXPECT_FALSE(TdxInternalAPI::Of(model)->GetDocumentRtfContent().empty());
  FinalizeDocumentFormats();
}

// The variables' table counts its names and each name's characters in signed 16 bits: a save
// that would drop the variables past the 32,767th (the update-before-print setting is one more)
// or cut a longer name asks first, naming what it would lose, and writes nothing without a yes;
// with a yes the rest comes back whole. Variables that fit ask nothing.
TEST_F(TdxDocDocumentTest, SavingVariablesPastWhatTheTableCountsAsksFirst) {
  InitializeDocumentFormats();
  TAnsweringUserInterfaceGuard guard;
  TAnsweringUserInterface& answers = guard.Answers;
  const String longName = String(32768, u'n');
  const String pairAtTheCut = String(32766, u'p') + u"\U0001F600";
  struct Case {
    const char* Name;
    int32_t Count;         // variables v0, v1, ... with the value "x"
    String Extra;          // the name of one more variable, when not empty
    bool Setting;          // the update-before-print setting is not the default
    const char* Question;  // empty: the save asks nothing
    int32_t Kept;          // variables that come back
    String ExtraKept;      // the extra variable's name as it comes back
  };
  const char* dropped =
      "The document has more variables than a DOC file can hold (32,767). Saving the document in "
      "this format will drop the variables past that number. Do you want to continue?";
  const char* cut =
      "A document variable's name is longer than a DOC file can hold (32,767 characters). Saving "
      "the document in this format will cut the name to that length. Do you want to continue?";
  const Case cases[] = {
      {"as many as the table counts", 32767, u"", false, "", 32767, u""},
      {"one more", 32768, u"", false, dropped, 32767, u""},
      {"as many, and the setting", 32767, u"", true, dropped, 32767, u""},
      {"a name as long as the table counts", 1, String(32767, u'n'), false, "", 2, String(32767, u'n')},
      {"a longer name", 1, longName, false, cut, 2, String(32767, u'n')},
      {"a longer name cut before a pair", 1, pairAtTheCut, false, cut, 2, String(32766, u'p')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    AddDocumentFormatServices(model);
    LoadRtf(model, "{\\rtf1 Text beside\\par}");
    for (int32_t i = 0; i < c.Count; ++i) model.Variables()->Add(u"v" + platform::IntToStr(i), u"x");
    if (!c.Extra.empty()) model.Variables()->Add(c.Extra, u"extra");
    if (c.Setting)
      model.DocumentProperties()->SetUpdateDocVariablesBeforePrint(TdxUpdateDocVariablesBeforePrint::Never);
    TdxDocumentModel reread;
    if (*c.Question == 0) {
      platform::MemoryStream saved;
      EXPECT_TRUE(SaveDocument(model, saved, TdxRichEditDocumentFormat::Doc));
      EXPECT_EQ(answers.Questions, 0);
      LoadDoc(reread, saved.Data());
    } else {
      answers.Questions = 0;
      LoadDoc(reread, SaveDocDeclinedThenAccepted(model, answers));
      EXPECT_EQ(platform::ToUtf8(answers.LastQuestion), c.Question);
    }
    answers.Questions = 0;
    EXPECT_EQ(reread.Variables()->Count(), c.Kept);
    EXPECT_EQ(reread.Variables()->GetItem(u"v0").ToString(), u"x");
    if (!c.ExtraKept.empty()) {
      EXPECT_EQ(reread.Variables()->GetItem(c.ExtraKept).ToString(), u"extra");
    }
    EXPECT_EQ(PieceTableText(*static_cast<TdxPieceTable*>(reread.MainPieceTable())), "Text beside");
  }
  // More than one kind of loss is asked about once, naming them all; with nobody to ask the save
  // fails saying so.
  TdxDocumentModel model;
  AddDocumentFormatServices(model);
  LoadRtf(model, "{\\rtf1 Text beside\\par}");
  model.Variables()->Add(longName, platform::Variant(String(65536, u'v')));
  SaveDocDeclinedThenAccepted(model, answers);
  EXPECT_EQ(platform::ToUtf8(answers.LastQuestion),
            "The document's variables are more than a DOC file can hold (32,767 variables, names of 32,767 "
            "characters, values of 65,535 characters). Saving the document in this format will drop or cut "
            "them. Do you want to continue?");
  SetImportExportUserInterface(nullptr);
  platform::MemoryStream unasked;
  EXPECT_THROW_MESSAGE(
      SaveDocument(model, unasked, TdxRichEditDocumentFormat::Doc), EdxRichEditException,
      u"The document's variables are more than a DOC file can hold (32,767 variables, names of "
      u"32,767 characters, values of 65,535 characters): the document was not saved in this "
      u"format.");
  EXPECT_EQ(unasked.Size(), 0);
  FinalizeDocumentFormats();
}

// The first bytes of "WordDocument" in a saved file, changed.
Bytes WithMainStream(const Bytes& AFile, const std::function<void(Bytes&)>& AChange) {
  Streams streams = ReadStreams(AFile);
  AChange(streams[u"WordDocument"]);
  return PackStreams(streams);
}

// A finished cell, then a section mark before its row ends.
Bytes SectionBreakInARow() {
  using namespace doctest;
  const Bytes inTable = Join({doctest::Sprm(0x2416, {1}), doctest::Sprm(0x6649, {1, 0, 0, 0})});
  return PackCompoundFile(
      BuildDocStreams(u"a\x07"
                      u"b\x0C"
                      u"c\r",
                      {{0, {}}}, {{0, 0, inTable}, {2, 0, inTable}, {4, 0, {}}}));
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
      // Sound structures whose damage shows only while the model is filled.
      {"a section break inside a table row", SectionBreakInARow(), u"Invalid Doc file"},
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
          "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1\\b\\sbasedon0 Heading 3;}{\\s2\\i\\sbasedon0 Body Quote;}"
          "{\\*\\cs10 Default Paragraph Font;}{\\*\\cs11\\b\\sbasedon10 Strong Blue;}}"
          "\\pard\\s1 Title\\par\\pard\\s2 Text\\par}");
  TdxDocExporter exporter(&model, nullptr);
  platform::MemoryStream stream;
  exporter.Export(stream);
  const TdxDocStyleSheet& sheet = exporter.Styles()->StyleSheet();
  // Slot by slot: Normal, the headings the document has, the default font, the table and list
  // defaults, two empty slots, then the document's other styles each once.
  const std::vector<std::u16string> expected = {
      u"Normal", u"",        u"", u"Heading 3", u"", u"", u"", u"", u"", u"", u"Default Paragraph Font",
      u"",       u"No List", u"", u""};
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
  for (const char16_t* name : {u"Normal", u"Heading 3", u"Default Paragraph Font"})
    EXPECT_EQ(std::count(rest.begin(), rest.end(), String(name)), 0) << platform::ToUtf8(name);
  // The heading reads back at its slot, with its outline level.
  TdxDocumentModel target;
  LoadDoc(target, stream.Data());
  auto* heading = static_cast<TdxParagraphStyle*>(target.ParagraphStyles()->GetStyleByName(u"Heading 3"));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->ParagraphProperties()->OutlineLevel(), 3);
  EXPECT_EQ(heading->Parent(), target.ParagraphStyles()->GetStyleByName(u"Normal"));
}

TEST_F(TdxDocDocumentTest, ADocumentWithOnlyTheDefaultStylesWritesTheFixedSlotsOnly) {
  TdxDocumentModel model;
  // Only "Normal" and "Default Paragraph Font" are left.
  for (int32_t i = model.ParagraphStyles()->Count() - 1; i > 0; --i)
    model.ParagraphStyles()->GetItem(i)->SetDeletedCore(true);
  for (int32_t i = model.CharacterStyles()->Count() - 1; i > 0; --i)
    model.CharacterStyles()->GetItem(i)->SetDeletedCore(true);
  for (int32_t i = model.TableStyles()->Count() - 1; i >= 0; --i)
    model.TableStyles()->GetItem(i)->SetDeletedCore(true);
  TdxDocExporter exporter(&model, nullptr);
  platform::MemoryStream stream;
  exporter.Export(stream);
  const TdxDocStyleSheet& sheet = exporter.Styles()->StyleSheet();
  ASSERT_EQ(sheet.FStyles.size(), 15u);
  ASSERT_NE(sheet.FStyles[12], nullptr);
  EXPECT_EQ(sheet.FStyles[12]->FStyleName, String(u"No List"));
  const Streams streams = ReadStreams(stream.Data());
  EXPECT_FALSE(streams.contains(u"Data"));
  EXPECT_EQ(exporter.Borders().FootNotesLength, 0);
  EXPECT_EQ(exporter.Borders().HeadersFootersLength, 0);
  EXPECT_TRUE(exporter.HeadersFootersPositions() == nullptr || exporter.HeadersFootersPositions()->IsEmpty());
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
      {0x6E32B87, TdxDocDateTime{2010, 3, 5, 14, 7}},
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
  EXPECT_EQ((TdxDocDateTime{2010, 3, 5, 14, 7}.ToDttm()), 0x6E32B87u);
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

// A file whose text is one 8-bit piece: the bytes at 2048, and the character and paragraph
// pages of a UTF-16 text of half the length (the same file offsets), with a paragraph record
// from each of the given bytes on and bold from ABoldFrom on (none when negative). Every
// position given is even.
Bytes EightBitFile(const std::string& AText, const std::vector<int32_t>& AParagraphs, int32_t ABoldFrom) {
  using namespace doctest;
  const int32_t length = static_cast<int32_t>(AText.size());
  std::vector<DocRun> runs = {{0, {}}};
  if (ABoldFrom >= 0) runs.push_back({ABoldFrom / 2, Sprm(0x0835, {1})});
  std::vector<DocParagraph> paragraphs;
  for (const int32_t start : AParagraphs) paragraphs.push_back({start / 2, 0, {}});
  DocStreams streams = BuildDocStreams(String(length / 2, u'x'), runs, paragraphs);
  std::copy(AText.begin(), AText.end(), streams.Main.begin() + TdxFKPWriter::TextStart);
  Put32(streams.Main, 76, static_cast<uint32_t>(length));
  // The one piece: its end and its file offset, marked 8-bit.
  Put32(streams.Table, 9, static_cast<uint32_t>(length));
  Put32(streams.Table, 15, (2 * TdxFKPWriter::TextStart) | 0x40000000u);
  return PackCompoundFile(streams);
}

TEST_F(TdxDocDocumentTest, EightBitTextReadsAsRunsAndParagraphs) {
  struct Case {
    const char* Name;
    std::string Bytes;
    std::vector<int32_t> Paragraphs;
    int32_t BoldFrom;
    std::vector<std::string> Runs;
    std::vector<int32_t> Marks;
  };
  const std::vector<Case> cases = {
      {"a paragraph", "abc\r", {0}, -1, {"abc"}, {3}},
      {"a bold end", "abc\r", {0}, 2, {"ab", "c"}, {3}},
      {"two paragraphs", "abc\rdef\r", {0, 4}, 2, {"ab", "c", "def"}, {3, 7}},
      {"a column break",
       "a\x0E"
       "b\r",
       {0},
       -1,
       {"a\x0E"
        "b"},
       {3}},
      // A 13 that ends no paragraph record breaks the line.
      {"a mark inside a paragraph", "a\rbcd\r", {0}, -1, {"a\vbcd"}, {5}},
      {"Western bytes",
       "\xC5"
       "b\xE9\r",
       {0},
       2,
       {"\xC3\x85"
        "b",
        "\xC3\xA9"},
       {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    LoadDoc(model, EightBitFile(c.Bytes, c.Paragraphs, c.BoldFrom));
    TdxPieceTable& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    std::vector<std::string> runs;
    std::vector<int32_t> marks;
    for (int32_t p = 0; p < table.Paragraphs()->Count(); ++p) {
      TdxParagraph& paragraph = *table.Paragraphs()->GetItem(p);
      for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r)
        runs.push_back(Utf8(table.GetRunText(r)));
      marks.push_back(paragraph.EndLogPosition());
    }
    EXPECT_EQ(runs, c.Runs);
    EXPECT_EQ(marks, c.Marks);
  }
}

// A saved file whose style named AName is based on ABase instead (0xFFFF: on itself).
Bytes WithStyleBase(const Bytes& AFile, const std::u16string& AName, uint16_t ABase) {
  Streams streams = ReadStreams(AFile);
  const Bytes& main = streams[u"WordDocument"];
  Bytes& table = streams[u"1Table"];
  const size_t start = Get32(main, 0xA2), end = start + Get32(main, 0xA6);
  size_t at = start + 2 + (table[start] | (table[start + 1] << 8));
  Bytes name;
  for (const char16_t c : AName)
    name.insert(name.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8)});
  for (uint16_t slot = 0; at + 2 <= end; ++slot) {
    const size_t size = table[at] | (table[at + 1] << 8);
    const auto body = table.begin() + static_cast<std::ptrdiff_t>(at + 2);
    if (size > 0 && std::search(body, body + static_cast<std::ptrdiff_t>(size), name.begin(), name.end()) !=
                        body + static_cast<std::ptrdiff_t>(size)) {
      const uint16_t base = ABase == 0xFFFF ? slot : ABase;
      Put16(table, at + 4, static_cast<uint16_t>((base << 4) | (table[at + 4] & 0x0F)));
      return PackStreams(streams);
    }
    at += 2 + size;
  }
  ADD_FAILURE() << "no such style";
  return AFile;
}

TEST_F(TdxDocDocumentTest, AStyleBasedOnNoStyleOfTheSheetHasNoParent) {
  TdxDocumentModel source;
  LoadRtf(source, "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s2\\i\\sbasedon0 Body Quote;}}\\pard\\s2 Text\\par}");
  const Bytes good = SaveDoc(source);
  struct Case {
    const char* Name;
    uint16_t Base;
    const char16_t* Parent;
  };
  const std::vector<Case> cases = {
      {"Normal", 0, u"Normal"},
      {"an empty slot", 13, nullptr},
      {"a slot past the sheet", 4000, nullptr},
      {"no style", 0x0FFF, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    LoadDoc(model, WithStyleBase(good, u"Body Quote", c.Base));
    auto* style = static_cast<TdxParagraphStyle*>(model.ParagraphStyles()->GetStyleByName(u"Body Quote"));
    ASSERT_NE(style, nullptr);
    if (c.Parent == nullptr) {
      EXPECT_EQ(style->Parent(), nullptr);
    } else {
      ASSERT_NE(style->Parent(), nullptr);
      EXPECT_EQ(style->Parent()->StyleName(), String(c.Parent));
    }
    // The style keeps its own formatting and its paragraph.
    EXPECT_TRUE(style->GetMergedCharacterProperties()->Info().FontItalic());
    EXPECT_EQ(model.MainPieceTable()->Paragraphs()->GetItem(0)->ParagraphStyle(), style);
  }
  // A style based on itself is a cycle: it is left out, and its paragraph is Normal.
  TdxDocumentModel model;
  LoadDoc(model, WithStyleBase(good, u"Body Quote", 0xFFFF));
  EXPECT_EQ(model.ParagraphStyles()->GetStyleByName(u"Body Quote"), nullptr);
  EXPECT_EQ(model.MainPieceTable()->Paragraphs()->GetItem(0)->ParagraphStyle()->StyleName(),
            String(u"Normal"));
}

TEST_F(TdxDocDocumentTest, TwoNotesAtOnePositionKeepTheFirst) {
  TdxDocumentModel source;
  LoadRtf(source,
          "{\\rtf1 a{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} first\\par}}"
          "b{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} second\\par}}c\\par}");
  Streams streams = ReadStreams(SaveDoc(source));
  const Bytes& main = streams[u"WordDocument"];
  Bytes& table = streams[u"1Table"];
  // The second reference moved onto the first.
  const size_t references = Get32(main, 0xAA);
  Put32(table, references + 4, Get32(table, references));
  TdxDocumentModel model;
  LoadDoc(model, PackStreams(streams));
  ASSERT_EQ(model.FootNotes()->Count(), 1);
  TdxPieceTable& note = *model.FootNotes()->GetItem(0)->PieceTable();
  EXPECT_NE(note.GetPlainText(0, note.DocumentEndLogPosition()).find(u"first"), String::npos);
  EXPECT_EQ(PieceTableText(*static_cast<TdxPieceTable*>(model.MainPieceTable())).substr(0, 1), "a");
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
  // One document takes every load, as the program's does when file after file opens in it: each
  // load replaces what the one before left, read whole or refused halfway.
  TdxDocumentModel model;
  for (const auto& [name, file] : files) {
    SCOPED_TRACE(name);
    try {
      LoadDoc(model, file);
    } catch (const std::exception&) {
      continue;
    }
    EXPECT_GT(model.MainPieceTable()->Paragraphs()->Count(), 0);
  }
}

// "abc" and a paragraph mark as UTF-16, its piece table replaced by one made of the given
// character positions and file offsets (appended to the table stream and pointed at).
Bytes WithPieces(const std::vector<uint32_t>& APositions, const std::vector<uint32_t>& AOffsets,
                 const std::vector<doctest::DocParagraph>& AParagraphs = {{0, 0, {}}}) {
  using namespace doctest;
  DocStreams streams = BuildDocStreams(u"abc\r", {{0, {}}}, AParagraphs);
  Bytes clx = {0x02, 0, 0, 0, 0};
  for (const uint32_t position : APositions)
    for (int i = 0; i < 4; ++i) clx.push_back(static_cast<uint8_t>(position >> (8 * i)));
  for (const uint32_t offset : AOffsets) {
    clx.insert(clx.end(), {0, 0});
    for (int i = 0; i < 4; ++i) clx.push_back(static_cast<uint8_t>(offset >> (8 * i)));
    clx.insert(clx.end(), {0, 0});
  }
  Put32(clx, 1, static_cast<uint32_t>(clx.size() - 5));
  Put32(streams.Main, 0x01A2, static_cast<uint32_t>(streams.Table.size()));
  Put32(streams.Main, 0x01A6, static_cast<uint32_t>(clx.size()));
  streams.Table.insert(streams.Table.end(), clx.begin(), clx.end());
  return PackCompoundFile(streams);
}

TEST_F(TdxDocDocumentTest, HostilePieceTablesAndModifiersGiveAClearErrorOrASoundLoad) {
  using namespace doctest;
  struct Case {
    const char* Name;
    Bytes File;
    const char* Text;  // what a load must give; null when a refusal is also right
  };
  const std::vector<Case> cases = {
      {"the piece table as written", WithPieces({0, 4}, {2048}), "abc"},
      {"two pieces over the same bytes", WithPieces({0, 4, 8}, {2048, 2048}), nullptr},
      {"pieces going backwards", WithPieces({0, 4, 2}, {2048, 2048}), nullptr},
      {"a piece reaching 2^31", WithPieces({0, 0x7FFFFFFF}, {2048}), nullptr},
      {"a piece past the stream", WithPieces({0, 4}, {0x3FFFFFF0}), nullptr},
      {"an 8-bit piece past the stream", WithPieces({0, 4}, {0x7FFFFFF0}), nullptr},
      {"a piece before the text", WithPieces({0, 4}, {0}), nullptr},
      {"no pieces", WithPieces({0}, {}), nullptr},
      {"a tab list longer than its paragraph record",
       PackCompoundFile(BuildDocStreams(u"abc\r", {{0, {}}}, {{0, 0, Bytes{0x0D, 0xC6, 0xFF, 0x01}}})),
       nullptr},
      {"a table definition of 65535 bytes",
       PackCompoundFile(BuildDocStreams(u"abc\r", {{0, {}}}, {{0, 0, Bytes{0x08, 0xD6, 0xFF, 0xFF, 0x01}}})),
       nullptr},
      {"a character modifier cut short",
       PackCompoundFile(BuildDocStreams(u"abc\r", {{0, Bytes{0x4F, 0x4A}}}, {{0, 0, {}}})), nullptr},
      {"a main text of 2^31 characters",
       WithMainStream(WithPieces({0, 4}, {2048}), [](Bytes& AMain) { Put32(AMain, 76, 0x80000000u); }),
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    try {
      LoadDoc(model, c.File);
      EXPECT_GT(model.MainPieceTable()->Paragraphs()->Count(), 0);
      if (c.Text) {
        EXPECT_EQ(PieceTableText(*static_cast<TdxPieceTable*>(model.MainPieceTable())), c.Text);
      }
    } catch (const std::exception& E) {
      EXPECT_EQ(c.Text, nullptr) << E.what();
      EXPECT_STRNE(E.what(), "");
    }
  }
}

TEST_F(TdxDocDocumentTest, TheWholeFileCutAtEveryPageIsRefusedOrRead) {
  TdxDocumentModel source;
  LoadRichDocument(source);
  const Bytes good = SaveDoc(source);
  for (size_t size = 0; size < good.size(); size += 512) {
    SCOPED_TRACE(size);
    TdxDocumentModel model;
    try {
      LoadDoc(model, Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)));
    } catch (const std::exception& E) {
      EXPECT_STRNE(E.what(), "");
    }
  }
}

}  // namespace

namespace {

TEST(TdxDocumentFileRecords, ListStyleRecordsReadBackAndOtherRecordsAreSkipped) {
  using Records = TdxDocumentFileRecords;
  platform::MemoryStream stream;
  TdxDocBinaryWriter writer(stream);
  // A record of another type first, then the list styles.
  writer.WriteInt32(12);
  writer.WriteInt32(3);
  writer.WriteInt32(0x55555555);
  Records written;
  written.ListStyles = {{0, 5, true}, {7, 0x0FFF, false}};
  written.Write(writer);
  const std::vector<uint8_t> good = stream.Data();
  // b = 0x1005: style 5 with the style-definition flag.
  EXPECT_EQ(good[12 + 12 + 2], 0x05);
  EXPECT_EQ(good[12 + 12 + 3], 0x10);

  struct Case {
    const char* Name;
    std::vector<uint8_t> Data;
    int64_t Offset, Size;
    std::vector<Records::TListStyle> Expected;
  };
  auto withLength = [&](int32_t ALength) {
    std::vector<uint8_t> data = good;
    docdocument::Put32(data, 0, static_cast<uint32_t>(ALength));
    return data;
  };
  const int64_t size = static_cast<int64_t>(good.size());
  const std::vector<Case> cases = {
      {"as written", good, 0, size, written.ListStyles},
      {"a size of 0", good, 0, 0, {}},
      {"an offset past the stream", good, size + 1, size, {}},
      {"a size past the stream", good, 0, size + 100, written.ListStyles},
      {"a first record of length 0", withLength(0), 0, size, {}},
      {"a first record of negative length", withLength(-12), 0, size, {}},
      {"a first record past the structure", withLength(1000), 0, size, {}},
      {"the list styles cut", good, 0, size - 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocBinaryReader reader(c.Data);
    EXPECT_EQ(Records::FromStream(reader, c.Offset, c.Size).ListStyles, c.Expected);
  }
  // No list styles write nothing.
  platform::MemoryStream empty;
  TdxDocBinaryWriter emptyWriter(empty);
  Records().Write(emptyWriter);
  EXPECT_EQ(empty.Size(), 0);
}

}  // namespace
