/*
 * Checks how footnotes and endnotes travel between DOCX packages and the model. The import tests
 * assemble a package from small XML helpers, load it and compare one string that describes the
 * body and the notes. The round-trip tests go the other way: they build notes in a model, save it,
 * look into the written parts and load the result again. Since the description shows note indices
 * as well as text, a reference bound to the wrong note fails the comparison even when the texts
 * are right.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/graphics/Picture.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/testing/DocxTestSupport.h"

namespace docx_notes_test {

using docxtest::kR;
using docxtest::kW;
using docxtest::Package;
using docxtest::TEntries;

// AType is just the last segment of the relationship type, such as "footnotes"; the common prefix
// is added here.
std::string Rel(const std::string& AId, const std::string& AType, const std::string& ATarget) {
  return docxtest::Relation(AId, kR + "/" + AType, ATarget);
}

// Declares both prefixes on the root element, because the fragments put inside use "w:" without
// declaring it themselves.
std::string Root(const std::string& AName, const std::string& AContent) {
  return "<w:" + AName + " xmlns:w=\"" + kW + "\" xmlns:r=\"" + kR + "\">" + AContent + "</w:" + AName + ">";
}

// A package with the body, and the footnotes and endnotes parts when their texts are given.
std::vector<uint8_t> NotesDocx(const std::string& ABody, const std::string& AFootNotes,
                               const std::string& AEndNotes, bool AWriteParts = true) {
  TEntries entries = {
      {"_rels/.rels", docxtest::Relationships(Rel("rId1", "officeDocument", "word/document.xml"))},
      {"word/document.xml", Root("document", "<w:body>" + ABody + "</w:body>")}};
  std::string rels;
  // The relation depends on the note text alone, not on AWriteParts. With AWriteParts false the
  // package therefore names a part that it does not contain.
  if (!AFootNotes.empty()) rels += Rel("rFn", "footnotes", "footnotes.xml");
  if (!AEndNotes.empty()) rels += Rel("rEn", "endnotes", "endnotes.xml");
  entries.emplace_back("word/_rels/document.xml.rels", docxtest::Relationships(rels));
  if (AWriteParts && !AFootNotes.empty())
    entries.emplace_back("word/footnotes.xml", Root("footnotes", AFootNotes));
  if (AWriteParts && !AEndNotes.empty())
    entries.emplace_back("word/endnotes.xml", Root("endnotes", AEndNotes));
  return Package(entries);
}

void Load(TdxDocumentModel& AModel, const std::vector<uint8_t>& ABytes) {
  platform::MemoryStream stream(ABytes);
  LoadDocumentOpenXmlContent(AModel, stream);
}

std::vector<uint8_t> Save(TdxDocumentModel& AModel) {
  platform::MemoryStream stream;
  TdxOpenXmlExporter exporter(&AModel, nullptr);
  exporter.Export(stream);
  return stream.Data();
}

// A story as text: note runs as {F index} / {E index}, separators {S}, pictures {P}, paragraph
// ends |.
std::string Story(const TdxPieceTable& ATable) {
  // Run kinds are told apart by dynamic type. Whatever matches none of the special kinds is
  // written as its plain text, so a new kind of run needs its own branch to stand out in the
  // expected strings.
  std::string result;
  for (int32_t i = 0; i < ATable.Runs()->Count(); ++i) {
    TdxTextRunBase* run = ATable.Runs()->GetItem(i);
    if (auto* note = dynamic_cast<TdxFootNoteRun*>(run))
      result += "{F" + std::to_string(note->NoteIndex()) + "}";
    else if (auto* endNote = dynamic_cast<TdxEndNoteRun*>(run))
      result += "{E" + std::to_string(endNote->NoteIndex()) + "}";
    else if (dynamic_cast<TdxSeparatorTextRun*>(run))
      result += "{S}";
    else if (dynamic_cast<TdxInlinePictureRun*>(run))
      result += "{P}";
    else if (dynamic_cast<TdxParagraphRun*>(run))
      result += "|";
    else
      result += platform::ToUtf8(ATable.GetRunText(i));
  }
  return result;
}

// The body, then every footnote and endnote in collection order.
std::string Describe(const TdxDocumentModel& AModel) {
  // The cast is unchecked and relies on the main piece table being a TdxPieceTable. Both headings
  // are written even for empty collections, so a document with the text "x" and no notes reads "x|
  // fn: en:".
  std::string result = Story(static_cast<const TdxPieceTable&>(*AModel.MainPieceTable()));
  result += " fn:";
  for (int32_t i = 0; i < AModel.FootNotes()->Count(); ++i)
    result += " [" + std::to_string(i) + "]" + Story(*AModel.FootNotes()->GetItem(i)->PieceTable());
  result += " en:";
  for (int32_t i = 0; i < AModel.EndNotes()->Count(); ++i)
    result += " [" + std::to_string(i) + "]" + Story(*AModel.EndNotes()->GetItem(i)->PieceTable());
  return result;
}

std::string WRun(const std::string& AContent) { return "<w:r>" + AContent + "</w:r>"; }
// An empty AId still writes the attribute, as w:id="", which lets a test use a reference that
// names no note.
std::string Ref(const std::string& AKind, const std::string& AId) {
  return WRun("<w:" + AKind + "Reference w:id=\"" + AId + "\"/>");
}
// AAttributes is joined straight to the element name, so it must begin with a space unless it is
// empty.
std::string Note(const std::string& AKind, const std::string& AAttributes, const std::string& ARuns) {
  return "<w:" + AKind + AAttributes + "><w:p>" + ARuns + "</w:p></w:" + AKind + ">";
}

TEST(DocxNotesImport, NotesRegisterInPartOrderAndReferencesResolveById) {
  // These two notes come first in the part and take indices 0 and 1, whatever their ids -1 and 0
  // say. An ordinary note after them starts at index 2.
  const std::string separators =
      Note("footnote", " w:type=\"separator\" w:id=\"-1\"", WRun("<w:separator/>")) +
      Note("footnote", " w:type=\"continuationSeparator\" w:id=\"0\"", WRun("<w:continuationSeparator/>"));
  struct TCase {
    const char* Name;
    std::string Body, FootNotes, EndNotes;
    std::string Expected;
  };
  // In the first case ids 5 and 7 get indices 2 and 3, so references to 7, 5 and 99 read {F3}{F2}
  // and nothing. A number mark inside a note shows that note's own index, as in "{F2}Five", and
  // the footnote mark inside the endnote is dropped. In the third case the note without id takes
  // no index, so "Two" is note 0.
  const std::vector<TCase> cases = {
      {"separators take 0 and 1, references find their notes by id, an unknown id inserts nothing",
       "<w:p>" + WRun("<w:t>a</w:t>") + Ref("footnote", "7") + Ref("footnote", "5") + Ref("footnote", "99") +
           Ref("endnote", "1") + "</w:p>",
       separators + Note("footnote", " w:id=\"5\"", WRun("<w:footnoteRef/>") + WRun("<w:t>Five</w:t>")) +
           Note("footnote", " w:id=\"7\"", WRun("<w:t>Seven</w:t>")),
       Note("endnote", " w:id=\"1\"",
            WRun("<w:endnoteRef/>") + WRun("<w:footnoteRef/>") + WRun("<w:t>End</w:t>")),
       "a{F3}{F2}{E0}| fn: [0]{S}| [1]| [2]{F2}Five| [3]Seven| en: [0]{E0}End|"},
      {"two notes under one id are both kept and the reference takes the later",
       "<w:p>" + Ref("footnote", "3") + "</w:p>",
       Note("footnote", " w:id=\"3\"", WRun("<w:t>Old</w:t>")) +
           Note("footnote", " w:id=\"3\"", WRun("<w:t>New</w:t>")),
       "", "{F1}| fn: [0]Old| [1]New| en:"},
      {"a note without id is not registered; marks outside a note or of the other kind insert nothing",
       "<w:p>" + Ref("footnote", "") + WRun("<w:footnoteRef/><w:endnoteRef/>") + Ref("endnote", "2") +
           Ref("footnote", "2") + "</w:p>",
       Note("footnote", "", WRun("<w:footnoteRef/><w:t>Lost</w:t>")) +
           Note("footnote", " w:id=\"2\"", WRun("<w:endnoteRef/><w:t>Two</w:t>")),
       "", "{F0}| fn: [0]Two| en:"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    Load(model, NotesDocx(c.Body, c.FootNotes, c.EndNotes));
    EXPECT_EQ(Describe(model), c.Expected);
  }
}

TEST(DocxNotesImport, ARelationToAMissingNotesPartLeavesTheDocumentWithoutNotes) {
  TdxDocumentModel model;
  // The final false leaves out the footnotes part but keeps its relation. The load must still
  // succeed, and the reference to id 1 finds no note and inserts nothing.
  Load(model, NotesDocx("<w:p>" + WRun("<w:t>x</w:t>") + Ref("footnote", "1") + "</w:p>",
                        Note("footnote", " w:id=\"1\"", WRun("<w:t>n</w:t>")), "", false));
  EXPECT_EQ(Describe(model), "x| fn: en:");
}

TEST(DocxNotesImport, ABrokenNotesPartFailsTheLoadAndLeavesTheDocumentAsItWas) {
  TdxDocumentModel model;
  // Text that is there before the load shows whether a failure halfway through has already touched
  // the document.
  static_cast<TdxPieceTable&>(*model.MainPieceTable()).InsertText(0, u"kept");
  // Thirty characters end inside the opening tag of the run, after "<w:r", so the part is not
  // well-formed XML.
  const std::vector<uint8_t> bytes =
      NotesDocx("<w:p/>", Note("footnote", " w:id=\"1\"", WRun("<w:t>n</w:t>")).substr(0, 30), "");
  EXPECT_ANY_THROW(Load(model, bytes));
  EXPECT_EQ(Describe(model), "kept| fn: en:");
}

// --- the round trip ---------------------------------------------------------------------------------

std::unique_ptr<TdxOfficeImage> Png() {
  // The bitmap is encoded as PNG first, so the note gets an image made from real file bytes.
  return TdxOfficeImage::CreateImage(
      platform::EncodeBitmap(platform::Bitmap::Filled(2, 2, 0xFF0000FFu), platform::PictureKind::Png));
}

// A note with its number mark and text, added to the model; answers its index.
int32_t AddNote(TdxDocumentModel& AModel, bool AEndNote, const String& AText,
                const TdxOfficeImage* APicture = nullptr) {
  std::unique_ptr<TdxFootNoteBase> note;
  if (AEndNote)
    note = std::make_unique<TdxEndNote>(&AModel);
  else
    note = std::make_unique<TdxFootNote>(&AModel);
  TdxPieceTable& text = *note->PieceTable();
  // A new note's piece table gets its first paragraph here, before any text is inserted into it.
  AModel.UnsafeEditor()->InsertFirstParagraph(&text);
  // Text, picture and mark all go in at position 0, each pushing the earlier ones back. The
  // insertion order is thus the reverse of the reading order: "Second" with a picture ends as
  // mark, picture, text.
  text.InsertText(0, AText);
  if (APicture != nullptr) InsertInlinePicture(&text, 0, *APicture);
  // The note's index is known only once Add has returned it, so its own mark carries -1 until
  // then.
  if (AEndNote)
    text.InsertEndNoteRun(0, 0, -1);
  else
    text.InsertFootNoteRun(0, 0, -1);
  // The collection takes ownership of the note, and the index it returns is what a reference in
  // the body must carry.
  return AEndNote ? AModel.EndNotes()->Add(std::move(note)) : AModel.FootNotes()->Add(std::move(note));
}

// Keyed by part name, so a test can ask with count() whether a part exists. Reading an absent part
// with at() throws, which fails the test.
std::map<std::string, std::string> Parts(const std::vector<uint8_t>& AData) {
  std::map<std::string, std::string> parts;
  platform::ZipReader reader(AData);
  for (int32_t i = 0; i < reader.Count(); ++i) {
    const std::vector<uint8_t> bytes = reader.Extract(reader.Name(i));
    parts[platform::ToUtf8(reader.Name(i))] = std::string(bytes.begin(), bytes.end());
  }
  return parts;
}

TEST(DocxNotesRoundTrip, TwoFootNotesAndAnEndNoteReopenEqual) {
  TdxDocumentModel model;
  auto& body = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  body.InsertText(0, u"Body text");
  const std::unique_ptr<TdxOfficeImage> png = Png();
  ASSERT_NE(png, nullptr);
  const int32_t first = AddNote(model, false, u"First note");
  const int32_t second = AddNote(model, false, u"Second", png.get());
  const int32_t end = AddNote(model, true, u"The end");
  // This note takes index 2 but gets no reference in the body, so saving must leave it out.
  AddNote(model, false, u"Never referenced");
  // Each note run takes up one position. "Body text" has 9 characters; the mark at 4 makes it 10,
  // so the endnote at 10 lands at the end of the text and the second footnote at 11 directly
  // behind it.
  body.InsertFootNoteRun(0, 4, first);
  body.InsertEndNoteRun(0, 10, end);
  body.InsertFootNoteRun(0, 11, second);
  const std::string written = "Body{F0} text{E0}{F1}|";
  // Confirms the starting model before saving, so that a mistake in building it is not taken for
  // one in the export or import.
  ASSERT_EQ(Describe(model), written +
                                 " fn: [0]{F-1}First note| [1]{F-1}{P}Second| [2]{F-1}Never referenced|"
                                 " en: [0]{E-1}The end|");

  const std::vector<uint8_t> saved = Save(model);
  const std::map<std::string, std::string> parts = Parts(saved);
  // The picture of the note is named by the notes part's own relationships.
  ASSERT_EQ(parts.count("word/_rels/footnotes.xml.rels"), 1u);
  EXPECT_NE(parts.at("word/_rels/footnotes.xml.rels").find("/relationships/image\""), std::string::npos);
  const std::string& rels = parts.at("word/_rels/document.xml.rels");
  // The body has no picture of its own, so an image relation here would mean that the note's
  // picture was registered with the wrong part.
  EXPECT_EQ(rels.find("/relationships/image\""), std::string::npos) << rels;
  // Compares id, type and target as one piece of text, so the order of the attributes counts too.
  EXPECT_NE(rels.find("Id=\"RelFnt1\" Type=\"" + kR + "/footnotes\" Target=\"footnotes.xml\""),
            std::string::npos);
  EXPECT_NE(rels.find("Id=\"RelEnt1\" Type=\"" + kR + "/endnotes\" Target=\"endnotes.xml\""),
            std::string::npos);
  EXPECT_EQ(parts.at("word/footnotes.xml").find("Never referenced"), std::string::npos);
  EXPECT_NE(parts.at("[Content_Types].xml").find("PartName=\"/word/endnotes.xml\""), std::string::npos);

  // Differs from the model built above in two ways: the unreferenced note is gone, and the notes'
  // own marks now hold their real indices instead of -1.
  const std::string reopened = written + " fn: [0]{F0}First note| [1]{F1}{P}Second| en: [0]{E0}The end|";
  TdxDocumentModel loaded;
  Load(loaded, saved);
  EXPECT_EQ(Describe(loaded), reopened);
  // The second pass saves a model that came from a file, with real indices in its marks, and must
  // change nothing more.
  TdxDocumentModel again;
  Load(again, Save(loaded));
  EXPECT_EQ(Describe(again), reopened);
}

TEST(DocxNotesRoundTrip, ADocumentWithoutReferencedNotesHasNoNotesParts) {
  TdxDocumentModel model;
  // Both notes are in the collections, but the body refers to neither, so it is the missing
  // references that keep the parts from being written.
  AddNote(model, false, u"orphan");
  AddNote(model, true, u"orphan");
  const std::map<std::string, std::string> parts = Parts(Save(model));
  EXPECT_EQ(parts.count("word/footnotes.xml") + parts.count("word/endnotes.xml"), 0u);
  EXPECT_EQ(parts.at("word/_rels/document.xml.rels").find("RelFnt1"), std::string::npos);
}

TEST(DocxNotesImport, ANoteKindTheDocumentDoesNotAllowIsNotRead) {
  // One package with a note of each kind serves all cases; just the capabilities of the receiving
  // model differ.
  const std::vector<uint8_t> bytes =
      NotesDocx("<w:p>" + WRun("<w:t>a</w:t>") + Ref("footnote", "5") + Ref("endnote", "1") + "</w:p>",
                Note("footnote", " w:id=\"5\"", WRun("<w:t>Five</w:t>")),
                Note("endnote", " w:id=\"1\"", WRun("<w:t>End</w:t>")));
  struct TCase {
    TdxDocumentCapability FootNotes, EndNotes;
    std::string Expected;
  };
  // Default lets notes in just as Enabled does, and Hidden keeps them out just as Disabled does.
  // When a kind is not read, its reference in the body goes too, while the other kind keeps index
  // 0.
  const std::vector<TCase> cases = {
      {TdxDocumentCapability::Default, TdxDocumentCapability::Enabled, "a{F0}{E0}| fn: [0]Five| en: [0]End|"},
      {TdxDocumentCapability::Disabled, TdxDocumentCapability::Default, "a{E0}| fn: en: [0]End|"},
      {TdxDocumentCapability::Enabled, TdxDocumentCapability::Hidden, "a{F0}| fn: [0]Five| en:"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    TdxDocumentModel model;
    // The capabilities are set before the load, because they decide what the import takes in.
    model.DocumentCapabilities()->SetFootNotes(c.FootNotes);
    model.DocumentCapabilities()->SetEndNotes(c.EndNotes);
    Load(model, bytes);
    EXPECT_EQ(Describe(model), c.Expected);
  }
}

}  // namespace docx_notes_test
