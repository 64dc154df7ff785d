#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/formats/rtf/tests/RtfTestSupport.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

class RtfNotesTest : public TdxRtfRoundTripTest {
 protected:
  static TdxPieceTable& Main(TdxDocumentModel& AModel) {
    return *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  }
  // A piece table's text with each note run shown as "[f0]", "[e-1]" and so on.
  static std::string Text(TdxPieceTable& APieceTable) {
    std::string result;
    for (int32_t i = 0; i < APieceTable.Runs()->Count(); ++i) {
      auto* run = APieceTable.Runs()->GetItem(i);
      if (auto* note = dynamic_cast<TdxFootNoteRunBase*>(run)) {
        result +=
            (dynamic_cast<TdxEndNoteRun*>(note) ? "[e" : "[f") + std::to_string(note->NoteIndex()) + "]";
        continue;
      }
      for (Char c : APieceTable.GetRunText(i))
        result += c == u'\r' ? std::string("\\r") : platform::ToUtf8(String(1, c));
    }
    return result;
  }
  // Every note of a kind as its text.
  static std::vector<std::string> Notes(const TdxFootNoteBaseCollection& ANotes) {
    std::vector<std::string> result;
    for (int32_t i = 0; i < ANotes.Count(); ++i) result.push_back(Text(*ANotes.GetItemBase(i)->PieceTable()));
    return result;
  }
  TdxDocumentModel FModel;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(RtfNotesTest, NoteGroupsBecomeNotesWithTheirReferenceAndMarks) {
  struct Case {
    const char* Rtf;
    std::string Body;
    Lines FootNotes;
    Lines EndNotes;
  };
  const Case cases[] = {
      {"{\\rtf1 a{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} "
       "one\\par}}b{\\super\\chftn{\\footnote "
       "{\\super\\chftn} two}}c}",
       "a[f0]b[f1]c\\r",
       {"[f-1] one\\r", "[f-1] two\\r"},
       {}},
      // An "ftnalt" anywhere in the group makes it an endnote; a second one changes nothing.
      {"{\\rtf1 a{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} note\\ftnalt\\ftnalt}b\\par c}",
       "a[e0]b\\rc\\r",
       {},
       {"[e-1] note\\r"}},
      // Two marks in one note; a note group inside a note is read in place.
      {"{\\rtf1 x{\\footnote\\chftn\\chftn in{\\footnote deep}side}}",
       "x[f0]\\r",
       {"[f-1][f-1]indeepside\\r"},
       {}},
      // A mark outside a note makes nothing: the note group makes the reference.
      {"{\\rtf1 a\\chftn b}", "ab\\r", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rtf);
    TdxDocumentModel model;
    Load(model, c.Rtf);
    EXPECT_EQ(Text(Main(model)), c.Body);
    EXPECT_EQ(Notes(*model.FootNotes()), c.FootNotes);
    EXPECT_EQ(Notes(*model.EndNotes()), c.EndNotes);
  }
}

// The reference takes the formatting of the number mark written for it, whether the mark's
// group holds the note group or closes just before it; text between them breaks the link.
TEST_F(RtfNotesTest, TheReferenceTakesTheFormattingOfItsNumberMark) {
  struct Case {
    const char* Rtf;
    TdxCharacterFormattingScript Script;
  };
  const Case cases[] = {
      {"{\\rtf1 a{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} note}b\\par}",
       TdxCharacterFormattingScript::Superscript},
      {"{\\rtf1 a{\\super\\chftn{\\footnote{\\super\\chftn} note}}b\\par}",
       TdxCharacterFormattingScript::Superscript},
      {"{\\rtf1 a{\\sub\\chftn}{\\footnote note}b\\par}", TdxCharacterFormattingScript::Subscript},
      {"{\\rtf1 a{\\super\\chftn}x{\\footnote note}b\\par}", TdxCharacterFormattingScript::Normal},
      {"{\\rtf1 a{\\super\\chftn}{\\footnote one}{\\footnote two}b\\par}",
       TdxCharacterFormattingScript::Normal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rtf);
    TdxDocumentModel model;
    Load(model, c.Rtf);
    TdxPieceTable& body = Main(model);
    int32_t reference = -1;
    for (int32_t i = body.Runs()->Count() - 1; i >= 0; --i)
      if (dynamic_cast<TdxFootNoteRunBase*>(body.Runs()->GetItem(i)) != nullptr) {
        reference = i;
        break;
      }
    ASSERT_GE(reference, 0) << Text(body);
    auto& run = *static_cast<TdxTextRunBase*>(body.Runs()->GetItem(reference));
    EXPECT_EQ(run.MergedCharacterFormatting().Script(), c.Script) << Text(body);
  }
}

TEST_F(RtfNotesTest, ABrokenFieldInsideANoteFailsTheLoadAndKeepsTheDocument) {
  Main(FModel).InsertText(0, u"kept");
  for (const char* rtf : {"{\\rtf1 a{\\footnote n{\\field{\\*\\fldinst x}\\fldrslt y}}}",
                          "{\\rtf1 a{\\footnote n{\\field\\fldinst x}}}"}) {
    SCOPED_TRACE(rtf);
    EXPECT_THROW_MESSAGE(Load(FModel, rtf), EdxRichEditArgumentException, u"Invalid RTF file");
    EXPECT_EQ(Text(Main(FModel)), "kept\\r");
    EXPECT_EQ(FModel.FootNotes()->Count(), 0);
  }
}

TEST_F(RtfNotesTest, NotesSurviveAWriteAndARead) {
  TdxDocumentModel source;
  Load(source,
       "{\\rtf1 a{\\super\\chftn{\\footnote{\\super\\chftn} {\\b bold} one\\par second}}b"
       "{\\chftn{\\footnote\\ftnalt{\\chftn} end}}c}");
  ASSERT_EQ(Text(Main(source)), "a[f0]b[e0]c\\r");
  const std::string written = Write(source);
  EXPECT_NE(written.find("\\chftn{\\footnote"), std::string::npos) << written;
  EXPECT_NE(written.find("{\\footnote\\ftnalt"), std::string::npos) << written;
  // The note's last paragraph ends with its group: a mark there would be one more paragraph for
  // other readers. Its first paragraph keeps its mark.
  const size_t open = written.find("{\\footnote");
  ASSERT_NE(open, std::string::npos);
  size_t close = open;
  for (int32_t depth = 0; close < written.size(); ++close) {
    if (written[close] == '\\') {
      ++close;
      continue;
    }
    if (written[close] == '{') ++depth;
    if (written[close] == '}' && --depth == 0) break;
  }
  const std::string group = written.substr(open, close - open);
  int32_t marks = 0;
  for (size_t at = group.find("\\par"); at != std::string::npos; at = group.find("\\par", at + 1))
    if (at + 4 >= group.size() || !std::isalpha(static_cast<unsigned char>(group[at + 4]))) ++marks;
  EXPECT_EQ(marks, 1) << group;

  TdxDocumentModel copy;
  Load(copy, written);
  EXPECT_EQ(Text(Main(copy)), "a[f0]b[e0]c\\r");
  EXPECT_EQ(Notes(*copy.FootNotes()), Notes(*source.FootNotes()));
  EXPECT_EQ(Notes(*copy.EndNotes()), Notes(*source.EndNotes()));
  EXPECT_EQ(Notes(*copy.FootNotes()), Lines{"[f-1] bold one\\rsecond\\r"});
  // The formatting of the reference and of the text inside the note come back.
  auto& reference = *static_cast<TdxTextRunBase*>(Main(copy).Runs()->GetItem(1));
  EXPECT_EQ(reference.MergedCharacterFormatting().Script(), TdxCharacterFormattingScript::Superscript);
  TdxPieceTable& note = *copy.FootNotes()->GetItem(0)->PieceTable();
  bool bold = false;
  for (int32_t i = 0; i < note.Runs()->Count(); ++i)
    if (note.GetRunText(i) == u"bold")
      bold = static_cast<TdxTextRunBase*>(note.Runs()->GetItem(i))->MergedCharacterFormatting().FontBold();
  EXPECT_TRUE(bold);
}

// As LibreOffice reads it: the note's text starts plain and unaligned, whatever the reference's
// group around the note group sets; the reference keeps its own formatting.
TEST_F(RtfNotesTest, ANoteGroupInsideTheReferencesGroupStartsPlain) {
  Load(FModel,
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}{\\f1\\fswiss Liberation Sans;}}"
       "\\pard\\plain\\qc Text{\\b\\f1\\super\\chftn{\\footnote {\\super\\chftn} The note.}} more\\par}");
  ASSERT_EQ(Text(Main(FModel)), "Text[f0] more\\r");
  auto& reference = *static_cast<TdxTextRunBase*>(Main(FModel).Runs()->GetItem(1));
  EXPECT_EQ(reference.MergedCharacterFormatting().Script(), TdxCharacterFormattingScript::Superscript);
  EXPECT_TRUE(reference.MergedCharacterFormatting().FontBold());
  TdxPieceTable& note = *FModel.FootNotes()->GetItem(0)->PieceTable();
  ASSERT_EQ(Text(note), "[f-1] The note.\\r");
  auto& mark = *static_cast<TdxTextRunBase*>(note.Runs()->GetItem(0));
  EXPECT_EQ(mark.MergedCharacterFormatting().Script(), TdxCharacterFormattingScript::Superscript);
  auto& text = *static_cast<TdxTextRunBase*>(note.Runs()->GetItem(1));
  EXPECT_EQ(text.MergedCharacterFormatting().Script(), TdxCharacterFormattingScript::Normal);
  EXPECT_FALSE(text.MergedCharacterFormatting().FontBold());
  EXPECT_EQ(text.MergedCharacterFormatting().FontName(), u"Liberation Serif");
  EXPECT_EQ(note.Paragraphs()->GetItem(0)->Alignment(), TdxRichEditParagraphAlignment::Left);
}

TEST_F(RtfNotesTest, AReferenceToAMissingNoteIsWrittenWithAnEmptyNote) {
  Main(FModel).InsertText(0, u"ab");
  Main(FModel).InsertFootNoteRun(0, 1, 7);
  TdxDocumentModel copy;
  Load(copy, Write(FModel));
  EXPECT_EQ(Text(Main(copy)), "a[f0]b\\r");
  EXPECT_EQ(Notes(*copy.FootNotes()), Lines{"\\r"});
}

TEST_F(RtfNotesTest, WithFootnotesDisabledTheNoteTextLandsInTheBody) {
  FModel.DocumentCapabilities()->SetFootNotes(TdxDocumentCapability::Disabled);
  Load(FModel, "{\\rtf1 a{\\footnote n}b}");
  EXPECT_EQ(FModel.FootNotes()->Count(), 0);
  EXPECT_EQ(Text(Main(FModel)), "anb\\r");
}

TEST_F(RtfNotesTest, ANoteInsideATextBoxIsReadInPlace) {
  Load(FModel, "{\\rtf1 x{\\shp{\\*\\shpinst\\shpleft0\\shpright900{\\shptxt a{\\footnote n}b}}}}");
  EXPECT_EQ(FModel.FootNotes()->Count(), 0);
  EXPECT_EQ(Text(Main(FModel)).find("[f"), std::string::npos);
}

namespace {

// Document variables: name and value groups, names trimmed, values whole, empty ones ignored,
// later ones winning;
// written back as they were, semicolons and non-Latin text included.
TEST_F(RtfNotesTest, DocumentVariablesAreReadAndWrittenBack) {
  Load(FModel,
       "{\\rtf1\\ansi{\\*\\docvar {Client}{ACME Ltd}}{\\*\\docvar { Spaced }{ value }}{\\*\\docvar {Empty}{}}"
       "{\\*\\docvar {}{orphan}}{\\*\\docvar {Twice}{1}}{\\*\\docvar {Twice}{2}}{\\*\\docvar "
       "{List}{b;c}}text}");
  TdxDocumentVariableCollection& variables = *FModel.Variables();
  EXPECT_EQ(variables.Count(), 4);
  EXPECT_EQ(variables.GetItem(u"Client").ToString(), u"ACME Ltd");
  EXPECT_EQ(variables.GetItem(u"Spaced").ToString(), u" value ");
  EXPECT_EQ(variables.GetItem(u"Twice").ToString(), u"2");
  EXPECT_EQ(variables.GetItem(u"List").ToString(), u"b;c");
  EXPECT_EQ(Text(Main(FModel)), "text\\r");

  variables.Add(u"Город", platform::Variant(String(u"Москва {центр} \\ 7")));
  const std::string rtf = Write(FModel);
  TdxDocumentModel reopened;
  Load(reopened, rtf);
  EXPECT_EQ(reopened.Variables()->Count(), 5) << rtf;
  EXPECT_EQ(reopened.Variables()->GetItem(u"Город").ToString(), u"Москва {центр} \\ 7") << rtf;
  EXPECT_EQ(reopened.Variables()->GetItem(u"List").ToString(), u"b;c");
  EXPECT_EQ(reopened.Variables()->GetItem(u"Spaced").ToString(), u" value ") << rtf;
}

// A value of any length is read whole, with the text of the groups inside it: a value longer
// than 4,096 characters (512 lines of "Привет" and a line break) came back cut there, and one
// of 80,000 lines shown by a DOCVARIABLE field lost all but its first 512. Our own writer's
// value of 3,000 lines reads back as it was, and so does the name beside it.
TEST_F(RtfNotesTest, LongDocumentVariablesAreReadAndWrittenBackWhole) {
  String lines;
  for (int32_t i = 0; i < 3000; ++i) lines += u"Привет " + platform::FromUtf8(std::to_string(i)) + u"\r\n";
  const std::string ascii(10000, 'a');
  Load(FModel, "{\\rtf1\\ansi{\\*\\docvar {Long}{" + ascii + "{\\b {b}c}" + ascii + "}}{\\*\\docvar {" +
                   ascii + "}{short}}{\\*\\docvar outside{Two}between{kept}{third}}text}");
  TdxDocumentVariableCollection& variables = *FModel.Variables();
  ASSERT_EQ(variables.Count(), 3);
  EXPECT_EQ(variables.GetItem(u"Long").ToString(), platform::FromUtf8(ascii + "bc" + ascii));
  EXPECT_EQ(variables.GetItem(platform::FromUtf8(ascii)).ToString(), u"short");
  // The docvar group's own text, and a third group, belong to neither the name nor the value.
  EXPECT_EQ(variables.GetItem(u"Two").ToString(), u"kept");

  variables.Add(u"Lines", platform::Variant(lines));
  TdxDocumentModel reopened;
  Load(reopened, Write(FModel));
  EXPECT_EQ(reopened.Variables()->Count(), 4);
  EXPECT_EQ(reopened.Variables()->GetItem(u"Lines").ToString(), lines);
  EXPECT_EQ(reopened.Variables()->GetItem(u"Long").ToString(), platform::FromUtf8(ascii + "bc" + ascii));
  EXPECT_EQ(Text(Main(reopened)), "text\\r");
}

}  // namespace
