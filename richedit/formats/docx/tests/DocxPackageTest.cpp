/*
 * Saves small document models to docx packages in memory, unzips them again and checks entry
 * names, XML text and relationships against literal strings. Tests fill the model that the fixture
 * holds, call Save, and wrap the bytes in TPackage, whose constructor extracts each entry and
 * parses the XML ones, so malformed XML shows up in a test that looks for something else. Options,
 * password and event handlers belong to the model, so they must be set before the save they should
 * affect. The later fixture adds floating pictures and text boxes on the same base. Most
 * expectations are exact substrings, so a change in attribute order or spacing in the exporter
 * breaks them as surely as a wrong value.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/crypto/OLECryptoContainer.h"
#include "platform/graphics/Picture.h"
#include "platform/xml/XmlReader.h"
#include "platform/xml/XmlWriter.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/utils/OfficeImage.h"

namespace docx_package_test {

using T = TdxRichEditHeaderFooterType;

// Copies byte for byte, zero bytes included, so it serves for comparing binary parts such as a PNG
// as well as for searching XML.
std::string Text(const std::vector<uint8_t>& ABytes) { return std::string(ABytes.begin(), ABytes.end()); }

// Reads from disk through a stream of its own that closes on return, so the file can be saved over
// or removed right after the call.
std::vector<uint8_t> FileBytes(const std::string& APath) {
  platform::FileStream file(platform::FromUtf8(APath), platform::FileMode::OpenRead);
  platform::MemoryStream memory;
  memory.CopyFrom(file, 0);
  return memory.Data();
}

// The search resumes one character after the last hit, not after its end, so overlapping hits
// count: "aa" occurs twice in "aaa". The markup fragments searched for here cannot overlap
// themselves, so for them the result is the plain number of occurrences.
size_t Occurrences(const std::string& AText, const std::string& AWhat) {
  size_t count = 0;
  for (size_t at = AText.find(AWhat); at != std::string::npos; at = AText.find(AWhat, at + 1)) ++count;
  return count;
}

// The entries of a package, in archive order, with their texts; every XML part must parse.
struct TPackage {
  // Keeps the archive order, which a map would lose. An entry name that occurred twice would stand
  // here twice, while Parts would hold only the later text, so comparing Names with a full list
  // also catches duplicates.
  std::vector<std::string> Names;
  std::map<std::string, std::string> Parts;

  explicit TPackage(const std::vector<uint8_t>& AData) {
    platform::ZipReader reader(AData);
    for (int32_t i = 0; i < reader.Count(); ++i) {
      const std::string name = platform::ToUtf8(reader.Name(i));
      Names.push_back(name);
      const std::vector<uint8_t> bytes = reader.Extract(reader.Name(i));
      Parts[name] = Text(bytes);
      if (name.size() > 4 && (name.ends_with(".xml") || name.ends_with(".rels"))) {
        platform::XmlReader xml(bytes.data(), bytes.size());
        // The loop body is empty on purpose: reading to the end makes the parser go through the
        // whole part, and nothing but its complaint about bad markup is of interest.
        while (xml.Read()) {
        }
      }
    }
  }
  // Throws instead of returning an empty text, because an empty text would satisfy the checks that
  // something is absent. GoogleTest reports the exception as a failure of the running test, with
  // the name of the part. To test that a part does not exist, use Parts.count instead. The
  // reference lives only as long as the package, so tests keep the package in a variable or copy
  // the text.
  const std::string& Part(const std::string& AName) const {
    const auto found = Parts.find(AName);
    if (found == Parts.end()) throw std::runtime_error("no part " + AName);
    return found->second;
  }
};

// GoogleTest builds a new fixture for each test, so the model starts out empty every time and no
// option, password or header passes from one test to the next.
class DocxPackageTest : public ::testing::Test {
 protected:
  // Uses a new exporter per call, so a test may save, change the model or its options, and save
  // again: picture numbers, drawing ids and used names held by the exporter do not carry over. The
  // options and the password come from the model.
  std::vector<uint8_t> Save() {
    platform::MemoryStream stream;
    TdxOpenXmlExporter exporter(&FModel, nullptr);
    exporter.Export(stream);
    return stream.Data();
  }
  TdxPieceTable& Main() { return static_cast<TdxPieceTable&>(*FModel.MainPieceTable()); }
  static std::unique_ptr<TdxOfficeImage> Png(uint32_t AColor) {
    return TdxOfficeImage::CreateImage(
        platform::EncodeBitmap(platform::Bitmap::Filled(2, 2, AColor), platform::PictureKind::Png));
  }
  // Returns the options stored in the model, not a copy, so a setter called on the result affects
  // later exports. They are created on first use. The cast to a reference throws if the slot holds
  // options of another class, so a null can't slip through.
  TdxOpenXmlDocumentExporterOptions& OwnOptions() {
    auto& options = TdxDocumentFormatSettings::Of(FModel).DocumentExportOptions();
    if (!options.GetOptions(TdxRichEditDocumentFormat::OpenXml))
      options.SetOptions(TdxRichEditDocumentFormat::OpenXml,
                         std::make_unique<TdxOpenXmlDocumentExporterOptions>());
    return dynamic_cast<TdxOpenXmlDocumentExporterOptions&>(
        *options.GetOptions(TdxRichEditDocumentFormat::OpenXml));
  }

  TdxDocumentModel FModel;
};

TEST_F(DocxPackageTest, AnEmptyDocumentHasTheSevenEntriesInOrder) {
  const TPackage package(Save());
  // The order is the order in which parts are finished. The content types and the document's
  // relationships come last, since both list what the other parts have added.
  EXPECT_EQ(package.Names, (std::vector<std::string>{"word/document.xml", "word/styles.xml",
                                                     "word/numbering.xml", "word/settings.xml", "_rels/.rels",
                                                     "[Content_Types].xml", "word/_rels/document.xml.rels"}));
  const std::string& types = package.Part("[Content_Types].xml");
  EXPECT_EQ(Occurrences(types, "<Default "), 1u);
  EXPECT_NE(types.find("<Default Extension=\"rels\" "
                       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"),
            std::string::npos);
  // One override for each of document, styles, settings and numbering. Their order here differs
  // from the archive, where numbering comes before settings, so the two orders are checked
  // separately.
  EXPECT_EQ(Occurrences(types, "<Override "), 4u);
  const size_t main = types.find("PartName=\"/word/document.xml\"");
  const size_t styles = types.find("PartName=\"/word/styles.xml\"");
  const size_t settings = types.find("PartName=\"/word/settings.xml\"");
  const size_t numbering = types.find("PartName=\"/word/numbering.xml\"");
  EXPECT_TRUE(main < styles && styles < settings && settings < numbering) << types;

  const std::string& rels = package.Part("_rels/.rels");
  const size_t id = rels.find("Id=\"R");
  ASSERT_NE(id, std::string::npos);
  // Skips the four characters of Id=" and takes nine: the letter R and eight more, which must be
  // upper-case hexadecimal digits. A shorter id would pull the closing quote into the nine
  // characters and fail the next check.
  const std::string relationId = rels.substr(id + 4, 9);
  EXPECT_EQ(relationId.find_first_not_of("R0123456789ABCDEF"), std::string::npos) << relationId;
  EXPECT_NE(rels.find("Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                      "officeDocument\" Target=\"/word/document.xml\""),
            std::string::npos);
  const std::string& documentRels = package.Part("word/_rels/document.xml.rels");
  const size_t style = documentRels.find("Id=\"RelStyle1\"");
  const size_t list = documentRels.find("Id=\"RelNum1\"");
  const size_t setting = documentRels.find("Id=\"RelSettings1\"");
  EXPECT_TRUE(style != std::string::npos && style < list && list < setting) << documentRels;
  EXPECT_EQ(documentRels.find("webSettings"), std::string::npos);

  const std::string& document = package.Part("word/document.xml");
  EXPECT_NE(
      document.find("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                    "xmlns:wps="),
      std::string::npos);
  // An empty model still has one paragraph, written as an empty element, and the section
  // properties follow it as the last thing in the body.
  EXPECT_NE(document.find("mc:Ignorable=\"wp14\"><w:body><w:p/><w:sectPr>"), std::string::npos) << document;
}

TEST_F(DocxPackageTest, OnePictureShownThriceIsOneMediaPartAndOneRelationship) {
  const std::unique_ptr<TdxOfficeImage> png = Png(0xFFFF0000u);
  ASSERT_NE(png, nullptr);
  Main().InsertText(0, u"abc");
  TdxInlinePictureRun* first = InsertInlinePicture(&Main(), 0, *png);
  // The second and third pictures are made from the image of the first, not from the png, so that
  // all three share one base image. The two assertions below confirm this, since the single media
  // part depends on it. Positions count the pictures already inserted: 0, 2 and 4 give picture, a,
  // picture, b, picture, c.
  TdxInlinePictureRun* second = InsertInlinePicture(&Main(), 2, *first->Image());
  TdxInlinePictureRun* third = InsertInlinePicture(&Main(), 4, *first->Image());
  ASSERT_EQ(second->Image()->Base(), first->Image()->Base());
  ASSERT_EQ(third->Image()->Base(), first->Image()->Base());
  const TPackage package(Save());
  EXPECT_EQ(package.Names.front(), "media/image1.png");  // added while the main part is made
  EXPECT_EQ(package.Parts.count("media/image2.png"), 0u);
  EXPECT_EQ(package.Part("media/image1.png"), Text(png->GetImageBytes(TdxOfficeImageFormat::Png)));
  EXPECT_EQ(Occurrences(package.Part("[Content_Types].xml"),
                        "<Default Extension=\"png\" ContentType=\"image/png\"/>"),
            1u);
  const std::string& rels = package.Part("word/_rels/document.xml.rels");
  EXPECT_EQ(Occurrences(rels, "relationships/image\""), 1u);
  EXPECT_NE(
      rels.find("<Relationship Id=\"Relimage1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                "2006/relationships/image\" Target=\"/media/image1.png\"/>"),
      std::string::npos);
  const std::string& document = package.Part("word/document.xml");
  EXPECT_EQ(Occurrences(document, "r:embed=\"Relimage1\""), 3u);
  // An inline picture has its extent, its name and the graphic, nothing else.
  const size_t start = document.find("<wp:inline");
  ASSERT_NE(start, std::string::npos);
  // The slice starts at the opening tag and stops before the closing one, so the checks below see
  // the first picture only and not the other two.
  const std::string inlined = document.substr(start, document.find("</wp:inline>") - start);
  EXPECT_NE(inlined.find("><wp:extent cx=\""), std::string::npos) << inlined;
  // The match begins with the end of the extent element and runs into the graphic, which proves
  // that nothing stands between extent, name and graphic.
  EXPECT_NE(inlined.find("/><wp:docPr id=\"1\" name=\"Picture 1\"/><a:graphic "), std::string::npos)
      << inlined;
  EXPECT_EQ(inlined.find("effectExtent"), std::string::npos);
  EXPECT_NE(inlined.find("<a:prstGeom prst=\"rect\"/><a:noFill/></pic:spPr>"), std::string::npos) << inlined;
  EXPECT_NE(document.find("name=\"Picture 3\""), std::string::npos);  // each drawing takes its own id
}

TEST_F(DocxPackageTest, PicturesOfAHeaderGetTheHeadersOwnRelationships) {
  const std::unique_ptr<TdxOfficeImage> png = Png(0xFF00FF00u);
  TdxSection& section = *FModel.GetSection(0);
  section.Headers()->Add(T::Odd);
  section.Footers()->Add(T::First);
  auto& header = static_cast<TdxPieceTable&>(*section.Headers()->GetObject(T::Odd)->PieceTable());
  header.InsertText(0, u"head");
  // The header's picture is inserted first, yet it becomes image2: numbers are given in the order
  // of writing, and the body's picture is written before the section properties that bring in the
  // header.
  InsertInlinePicture(&header, 0, *png);
  InsertInlinePicture(&Main(), 0, *png);
  const TPackage package(Save());
  // Media entries are added when a picture is met, so both precede the parts that show them. The
  // header and footer are finished while the document part is still being made and therefore come
  // before it. The footer has no pictures and so no relationships entry.
  EXPECT_EQ(package.Names,
            (std::vector<std::string>{"media/image1.png", "media/image2.png", "word/header1.xml",
                                      "word/_rels/header1.xml.rels", "word/footer1.xml", "word/document.xml",
                                      "word/styles.xml", "word/numbering.xml", "word/settings.xml",
                                      "_rels/.rels", "[Content_Types].xml", "word/_rels/document.xml.rels"}));
  // The header was met first (in the last section's properties, after the body's picture).
  const std::string& headerRels = package.Part("word/_rels/header1.xml.rels");
  // A relationship id is looked up in the relationships of the part that uses it. The header's
  // picture must therefore be listed beside the header and must not appear among the document's
  // relationships, as the checks on both sides make sure.
  EXPECT_NE(headerRels.find("Id=\"Relimage2\""), std::string::npos);
  EXPECT_EQ(headerRels.find("header\""), std::string::npos);
  const std::string& rels = package.Part("word/_rels/document.xml.rels");
  EXPECT_NE(rels.find("Id=\"Relimage1\""), std::string::npos);
  EXPECT_EQ(rels.find("Relimage2"), std::string::npos);
  // The document's relationships list headers and footers ahead of the fixed ones for styles,
  // numbering and settings.
  const size_t headerAt = rels.find("<Relationship Id=\"RelHdr1\"");
  const size_t footerAt = rels.find("<Relationship Id=\"RelFtr1\"");
  EXPECT_TRUE(headerAt != std::string::npos && headerAt < footerAt && footerAt < rels.find("RelStyle1"))
      << rels;
  EXPECT_NE(rels.find("Target=\"header1.xml\""), std::string::npos);
  const std::string& document = package.Part("word/document.xml");
  EXPECT_NE(document.find("<w:sectPr><w:headerReference w:type=\"default\" r:id=\"RelHdr1\"/>"),
            std::string::npos)
      << document;
  EXPECT_NE(document.find("<w:footerReference w:type=\"first\" r:id=\"RelFtr1\""), std::string::npos);
  const std::string& types = package.Part("[Content_Types].xml");
  // In the content types the document comes first, then header, footer and styles, although the
  // archive holds the header and footer before the document.
  EXPECT_LT(types.find("/word/document.xml"), types.find("/word/header1.xml"));
  EXPECT_LT(types.find("/word/header1.xml"), types.find("/word/footer1.xml"));
  EXPECT_LT(types.find("/word/footer1.xml"), types.find("/word/styles.xml"));
  EXPECT_NE(package.Part("word/header1.xml").find("<w:hdr "), std::string::npos);
  EXPECT_NE(package.Part("word/footer1.xml").find("<w:ftr "), std::string::npos);
}

TEST_F(DocxPackageTest, ALinkedHeaderIsWrittenOnceAndAnUnlinkedOneAgain) {
  Main().InsertText(0, u"ab");
  // Splitting "ab" at position 1 gives paragraph 0 with "a" and paragraph 1 with "b". The lines
  // below build two sections by hand: the first ends with paragraph 0 and the second covers
  // paragraph 1 alone.
  Main().InsertParagraph(1);
  TdxSimplePieceTable& table = Main();
  FModel.Sections()->First()->SetLastParagraphIndex(0);
  FModel.Sections()->Add(FModel.CreateSection());
  FModel.Sections()->Last()->SetFirstParagraphIndex(1);
  FModel.Sections()->Last()->SetLastParagraphIndex(1);
  TdxSimpleParagraph* paragraph = table.Paragraphs()->GetItem(0);
  // The paragraph mark that ends paragraph 0 is replaced by a section mark. The paragraph ranges
  // set above and this run have to agree: the section ends at the paragraph whose last run is the
  // section run.
  FModel.UnsafeEditor()->ReplaceParagraphRunWithSectionRun(
      &table, std::make_unique<TdxSectionRun>(paragraph, 0), paragraph->LastRunIndex());
  FModel.GetSection(0)->Headers()->Add(T::Odd);
  FModel.GetSection(1)->Headers()->CopyFrom(*FModel.GetSection(0)->Headers());  // linked
  ASSERT_TRUE(FModel.GetSection(1)->Headers()->IsLinkedToPrevious(T::Odd));
  // A section that is linked to the previous one writes no reference of its own, so only the first
  // section has one.
  EXPECT_EQ(Occurrences(TPackage(Save()).Part("word/document.xml"), "headerReference"), 1u);
  // Adding a header of the same type to the second section replaces the link with a header of its
  // own. The next save then has two references and a second header part.
  FModel.GetSection(1)->Headers()->Add(T::Odd);  // its own
  const TPackage package(Save());
  EXPECT_EQ(Occurrences(package.Part("word/document.xml"), "headerReference"), 2u);
  EXPECT_EQ(package.Parts.count("word/header2.xml"), 1u);
  EXPECT_EQ(package.Parts.count("word/_rels/header1.xml.rels"), 0u);  // no pictures, no relationships
}

TEST_F(DocxPackageTest, AlternateImageFolderPutsMediaBelowTheWordFolder) {
  OwnOptions().SetAlternateImageFolder(true);
  InsertInlinePicture(&Main(), 0, *Png(0xFF0000FFu));
  const TPackage package(Save());
  // Both the entry name and the relationship target have to move. If only one of them did, the
  // document would point to a picture that is not there.
  EXPECT_EQ(package.Parts.count("word/media/image1.png"), 1u);
  EXPECT_NE(package.Part("word/_rels/document.xml.rels").find("Target=\"/word/media/image1.png\""),
            std::string::npos);
}

TEST_F(DocxPackageTest, LongBookmarkNamesAreCutAndMadeUniqueAcrossTheDocument) {
  // The stem alone fills the limit of 40 characters, so the three long names, 45 or 46 characters
  // each, are all cut to the same text and differ only in the part that is lost.
  const String stem(40, u'b');
  Main().InsertText(0, u"0123456789");
  Main().CreateBookmark(0, 1, stem + u"-one1");
  Main().CreateBookmark(1, 1, stem + u"-two22");
  Main().CreateBookmark(2, 1, stem + u"-three");
  // A name within the limit that a cut would produce first is kept, and the cut moves on.
  Main().CreateBookmark(3, 0, String(39, u'b') + u"2");
  FModel.GetSection(0)->Headers()->Add(T::Odd);
  auto& header =
      static_cast<TdxPieceTable&>(*FModel.GetSection(0)->Headers()->GetObject(T::Odd)->PieceTable());
  header.InsertText(0, u"h");
  header.CreateBookmark(0, 1, u"inHeader");
  const TPackage package(Save());
  const std::string& document = package.Part("word/document.xml");
  const std::string cut = std::string(40, 'b');
  const std::string b39 = std::string(39, 'b');
  EXPECT_NE(document.find("w:name=\"" + cut + "\""), std::string::npos);
  // The first long name becomes the bare cut of 40 characters. The second would get 39 characters
  // and a 2, but the fourth bookmark really has that name, so it gets 3 and the last long name
  // gets 4. The exporter must know the fourth name before it reaches it, as it stands after the
  // others.
  EXPECT_NE(document.find("w:name=\"" + b39 + "3\""), std::string::npos);
  EXPECT_NE(document.find("w:name=\"" + b39 + "4\""), std::string::npos);
  EXPECT_EQ(Occurrences(document, "w:name=\"" + b39 + "2\""), 1u);
  // Ids run over the whole document: the header, written with the last section's properties
  // after the body, has none of the body's.
  const std::string& headerPart = package.Part("word/header1.xml");
  EXPECT_NE(headerPart.find("<w:bookmarkStart w:id=\"4\" w:name=\"inHeader\"/>"), std::string::npos)
      << headerPart;
  for (const char* id : {"0", "1", "2", "3"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Occurrences(document, std::string("<w:bookmarkStart w:id=\"") + id + "\""), 1u);
    EXPECT_EQ(Occurrences(document, std::string("<w:bookmarkEnd w:id=\"") + id + "\""), 1u);
  }
  EXPECT_EQ(document.find("w:id=\"4\""), std::string::npos);

  // The same model is saved once more without the limit. Only the option has changed, so the full
  // name shows that the cut happens on writing and leaves the model's bookmarks alone.
  OwnOptions().SetLimitBookmarkNameTo40Chars(false);
  const std::string full = TPackage(Save()).Part("word/document.xml");
  EXPECT_NE(full.find("w:name=\"" + platform::ToUtf8(stem) + "-two22\""), std::string::npos);
}

TEST_F(DocxPackageTest, BookmarkBoundariesStandWhereTheirPositionsAre) {
  Main().InsertText(0, u"abcd");
  Main().CreateBookmark(1, 2, u"mid");
  // A bookmark of length 0 after the last character. Its start and end must both be written, in
  // this order, and still inside the paragraph.
  Main().CreateBookmark(4, 0, u"end");
  const std::string document = TPackage(Save()).Part("word/document.xml");
  // The run before the start is cut off at the start only when the text has runs there.
  EXPECT_NE(document.find("<w:bookmarkStart w:id=\"0\" w:name=\"mid\"/>"), std::string::npos);
  // "mid" covers positions 1 to 3 and "end" sits at 4, so the expected sequence is start 0, end 0,
  // start 1, end 1, then the close of the paragraph.
  EXPECT_LT(document.find("w:name=\"mid\""), document.find("<w:bookmarkEnd w:id=\"0\"/>"));
  EXPECT_LT(document.find("<w:bookmarkEnd w:id=\"0\"/>"), document.find("w:name=\"end\""));
  EXPECT_LT(document.find("w:name=\"end\""), document.find("<w:bookmarkEnd w:id=\"1\"/>"));
  EXPECT_LT(document.find("<w:bookmarkEnd w:id=\"1\"/>"), document.find("</w:p>"));
}

// The set passed in is the whole memory of the function: it receives the names handed out, and
// successive calls with the same set avoid each other.
TEST(DocxPackageNames, CutNamesTakeACounterInPlaceOfTheirLastCharacters) {
  std::set<String> used;
  const String name(45, u'x');
  EXPECT_EQ(TdxOpenXmlExporter::GetUniqueName(name, 40, used), String(40, u'x'));
  EXPECT_EQ(TdxOpenXmlExporter::GetUniqueName(name, 40, used), String(39, u'x') + u"2");
  EXPECT_EQ(TdxOpenXmlExporter::GetUniqueName(name, 40, used), String(39, u'x') + u"3");
  // Six calls use up the counters 4 to 9. The next one is 10 and has two digits, so only 38
  // characters of the name remain and the result still has 40.
  for (int i = 4; i < 10; ++i) TdxOpenXmlExporter::GetUniqueName(name, 40, used);
  EXPECT_EQ(TdxOpenXmlExporter::GetUniqueName(name, 40, used), String(38, u'x') + u"10");
  EXPECT_EQ(TdxOpenXmlExporter::GetUniqueName(u"short", 40, used), u"short");
  // A name within the limit is returned as it is, even when the set already holds it. Uniqueness
  // is enforced for cut names only.
  EXPECT_EQ(TdxOpenXmlExporter::GetUniqueName(u"short", 40, used), u"short");  // short names stay
  EXPECT_EQ(used.count(u"short"), 1u);
}

TEST_F(DocxPackageTest, StyleAndFontNamesFollowTheOptions) {
  TdxOpenXmlExporter exporter(&FModel, nullptr);
  auto write = [&](const String& AName) {
    platform::MemoryStream stream;
    {
      platform::XmlWriter writer(stream);
      writer.StartDocument();
      writer.StartElement("w", "root", platform::ToUtf8(TdxOpenXmlExporter::WordProcessingNamespace));
      exporter.SetDocumentContentWriter(&writer);
      exporter.ExportStyleName(AName);
      writer.EndDocument();
    }
    const std::string text = Text(stream.Data());
    // Keeps only what is inside the root element: from behind the > of its start tag, which also
    // carries the namespace declaration, up to the closing tag. The expected strings can then
    // leave out the root.
    const size_t start = text.find('>', text.find("<w:root")) + 1;
    return text.substr(start, text.rfind("</w:root>") - start);
  };
  // The first non-empty piece between commas becomes the name and what follows it becomes the
  // aliases. Leading commas are dropped, and so is the one at the end.
  EXPECT_EQ(write(u",Heading,Title,"), "<w:name w:val=\"Heading\"/><w:aliases w:val=\"Title\"/>");
  EXPECT_EQ(write(u"Plain"), "<w:name w:val=\"Plain\"/>");
  // After A one comma is taken as the separator and the rest, ",B", is written unchanged, so an
  // empty alias in the middle is not squeezed out.
  EXPECT_EQ(write(u",,A,,B"), "<w:name w:val=\"A\"/><w:aliases w:val=\",B\"/>");
  // The length of the empty element plus 253 characters, which shows that 300 characters are cut
  // to the limit and that no aliases element is added.
  EXPECT_EQ(write(String(300, u's')).size(), std::string("<w:name w:val=\"\"/>").size() + 253);
  // The exporter was constructed before these options were changed and still follows them, so it
  // reads the options when it writes a name and does not fix them in its constructor. With
  // alternate names off, the commas are ordinary characters.
  OwnOptions().SetAllowAlternateStyleNames(false);
  OwnOptions().SetLimitStyleNameTo253Chars(false);
  EXPECT_EQ(write(u",Heading,Title,"), "<w:name w:val=\",Heading,Title,\"/>");

  // 31 characters are exactly at the limit and stay; 40 are cut to 31.
  EXPECT_EQ(exporter.ConvertFontName(String(31, u'f')), String(31, u'f'));
  EXPECT_EQ(exporter.ConvertFontName(String(40, u'f')), String(31, u'f'));
  OwnOptions().SetLimitFontNameTo31Chars(false);
  EXPECT_EQ(exporter.ConvertFontName(String(40, u'f')), String(40, u'f'));
}

TEST_F(DocxPackageTest, ACutStyleNameNeverTakesTheNameOfAnotherStyle) {
  // The long name is written first; the style that already has its cut form keeps that name.
  FModel.ParagraphStyles()->AddNewStyle(new TdxParagraphStyle(&FModel, String(300, u's')));
  FModel.ParagraphStyles()->AddNewStyle(new TdxParagraphStyle(&FModel, String(253, u's')));
  const std::string styles = TPackage(Save()).Part("word/styles.xml");
  // The style added second is exactly 253 characters long and keeps its name, while the longer one
  // gives way to 252 characters and a 2. Each must occur once, since two styles with the same name
  // could not be told apart.
  EXPECT_EQ(Occurrences(styles, "<w:name w:val=\"" + std::string(253, 's') + "\"/>"), 1u) << styles;
  EXPECT_EQ(Occurrences(styles, "<w:name w:val=\"" + std::string(252, 's') + "2\"/>"), 1u);
}

TEST_F(DocxPackageTest, APasswordGivesACompoundFileThatOpensWithIt) {
  Main().InsertText(0, u"secret text");
  const std::vector<uint8_t> plain = Save();
  ASSERT_GE(plain.size(), 4u);
  EXPECT_EQ(Text({plain.begin(), plain.begin() + 4}), std::string("PK\x03\x04", 4));
  // The password is a setting of the model, so the next Save encrypts the same content that was
  // saved as a plain zip above.
  TdxDocumentFormatSettings::Of(FModel).EncryptionProperties().SetPassword(u"x");
  platform::MemoryStream encrypted(Save());
  EXPECT_TRUE(TdxOLECryptoContainer::IsOurStream(encrypted));
  EXPECT_EQ(Text(encrypted.Data()).find("secret text"), std::string::npos);
  std::unique_ptr<platform::MemoryStream> wrong;
  // A wrong password is reported by an exception, not by a false result, so callers have to catch
  // it.
  EXPECT_THROW(TdxOLECryptoContainer::Decrypt(encrypted, u"y", wrong), EdxOLECryptoContainerError);
  // The failed attempt has read from the stream. Without going back to the start, the second
  // attempt would begin where the first one stopped.
  encrypted.SetPosition(0);
  std::unique_ptr<platform::MemoryStream> package;
  ASSERT_TRUE(TdxOLECryptoContainer::Decrypt(encrypted, u"x", package));
  const TPackage opened(package->Data());
  EXPECT_EQ(opened.Names.front(), "word/document.xml");
  EXPECT_NE(opened.Part("word/document.xml").find("secret text"), std::string::npos);
}

// A writer whose settings part fails, as a full disk or a broken picture would.
class TFailingExporter : public TdxOpenXmlExporter {
 public:
  using TdxOpenXmlExporter::TdxOpenXmlExporter;

 protected:
  // Settings are made after the document, styles and numbering, so the failure comes when several
  // parts already exist. That is the case in which an exporter writing straight to its target
  // would leave half a package behind.
  void ExportSettings() override { throw std::runtime_error("disk full"); }
};

TEST_F(DocxPackageTest, AFailedSaveWritesNothingToTheTarget) {
  Main().InsertText(0, u"kept");
  for (const String& password : {String(), String(u"x")}) {
    SCOPED_TRACE(platform::ToUtf8(password));
    TdxDocumentFormatSettings::Of(FModel).EncryptionProperties().SetPassword(password);
    platform::MemoryStream target;
    TFailingExporter exporter(&FModel, nullptr);
    EXPECT_THROW(exporter.Export(target), std::runtime_error);
    // A size of 0 means that the package is put together elsewhere and reaches the target only
    // once it is complete. This has to hold in both rounds of the loop.
    EXPECT_EQ(target.Size(), 0);
    // The same exporter class saves again afterwards.
    EXPECT_NO_THROW(TdxOpenXmlExporter(&FModel, nullptr).Export(target));
    EXPECT_GT(target.Size(), 0);
  }
}

TEST_F(DocxPackageTest, TheFormatIsRegisteredAndSavesFilesWhole) {
  // Registration takes no model and so outlasts the fixture. It is undone at the end of the test,
  // where the lookup must give null again.
  InitializeOpenXmlFormat();
  AddDocumentFormatServices(FModel);
  const std::shared_ptr<IdxExporter> exporter = TdxExportOpenXmlFormat().GetDocumentExporter();
  EXPECT_TRUE(exporter->SupportsEncryption());
  ASSERT_NE(exporter->Filter(), nullptr);
  EXPECT_EQ(exporter->Filter()->Description(), u"Word 2007 Document");
  EXPECT_EQ(TdxExportFileFormats::GetFileExtension(TdxRichEditDocumentFormat::OpenXml), u"docx");
  EXPECT_NE(dynamic_cast<TdxOpenXmlDocumentExporterOptions*>(exporter->SetupSaving().get()), nullptr);

  const std::string path = ::testing::TempDir() + "docx_package_test.docx";
  Main().InsertText(0, u"first");
  SaveDocumentToFile(FModel, platform::FromUtf8(path), TdxRichEditDocumentFormat::OpenXml);
  const std::vector<uint8_t> before = FileBytes(path);
  EXPECT_NE(TPackage(before).Part("word/document.xml").find("first"), std::string::npos);
  // A save that fails leaves the file as it was.
  const auto token = TdxDocumentFormatSettings::Of(FModel).BeforeExport.Subscribe(
      [](const TdxBeforeExportEventArgs&) { throw std::runtime_error("refused"); });
  // The text is changed before the refused save, so a file that had been rewritten after all would
  // differ from the bytes read earlier.
  Main().InsertText(0, u"second ");
  EXPECT_THROW(SaveDocumentToFile(FModel, platform::FromUtf8(path), TdxRichEditDocumentFormat::OpenXml),
               std::runtime_error);
  EXPECT_EQ(FileBytes(path), before);
  TdxDocumentFormatSettings::Of(FModel).BeforeExport.Unsubscribe(token);
  std::remove(path.c_str());
  FinalizeOpenXmlFormat();
  EXPECT_EQ(TdxExportFileFormats::GetExporter(TdxRichEditDocumentFormat::OpenXml, &FModel, nullptr), nullptr);
}

}  // namespace docx_package_test

namespace docx_package_test {

class DocxDrawingTest : public DocxPackageTest {
 protected:
  // The content is built with its anchor, so the anchor has to be in the document first. It is
  // returned so that tests can set placement, name and shape on it.
  TdxFloatingObjectAnchorRun* FloatingPicture(int32_t APosition) {
    TdxFloatingObjectAnchorRun* anchor = Main().InsertFloatingObjectAnchor(APosition);
    anchor->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(anchor, *Png(0xFFFF0000u)));
    return anchor;
  }
  // Returns a plain pointer for setting the box properties. It is taken before the move because
  // the local owner is empty afterwards. The anchor then owns the content, so the pointer is good
  // only while the anchor keeps it.
  TdxTextBoxFloatingObjectContent* TextBox(int32_t APosition, const String& AText) {
    TdxFloatingObjectAnchorRun* anchor = Main().InsertFloatingObjectAnchor(APosition);
    auto box = std::make_unique<TdxTextBoxContentType>(&FModel);
    box->PieceTable()->InsertText(0, AText);
    auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(anchor, std::move(box));
    TdxTextBoxFloatingObjectContent* result = content.get();
    anchor->SetContent(std::move(content));
    return result;
  }
  // Includes the start text but not the end text. A missing start gives an empty string, and a
  // missing end gives everything up to the end of the text, because the oversized length is
  // clipped by substr.
  static std::string Between(const std::string& AText, const std::string& AStart, const std::string& AEnd) {
    const size_t start = AText.find(AStart);
    if (start == std::string::npos) return std::string();
    return AText.substr(start, AText.find(AEnd, start) - start);
  }
};

TEST_F(DocxDrawingTest, AFloatingPictureWritesItsPlacementInSchemaOrder) {
  Main().InsertText(0, u"ab");
  TdxFloatingObjectAnchorRun* anchor = FloatingPicture(1);
  TdxFloatingObjectProperties& p = *anchor->FloatingObjectProperties();
  // Sizes are given in twips and written in EMU, 635 to the twip: 1440 becomes 914400, 720 becomes
  // 457200, and the left distance of 100 becomes 63500.
  p.SetActualSize(
      TSize{FModel.UnitConverter()->TwipsToModelUnits(1440), FModel.UnitConverter()->TwipsToModelUnits(720)});
  p.SetLeftDistance(FModel.UnitConverter()->TwipsToModelUnits(100));
  p.SetTopDistance(0);  // a distance of 0 is left out even when set
  p.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Margin);
  // With an alignment set, the horizontal position is written as align and not as an offset. The
  // vertical one has no alignment and so writes its offset of 1440 twips as 914400.
  p.SetHorizontalPositionAlignment(TdxRichEditShapeHorizontalAlignment::Center);
  p.SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::Paragraph);
  p.SetOffset(TPoint{0, FModel.UnitConverter()->TwipsToModelUnits(1440)});
  p.SetTextWrapType(TdxFloatingObjectTextWrapType::Tight);
  p.SetTextWrapSide(TdxFloatingObjectTextWrapSide::Left);
  p.SetLockAspectRatio(true);
  anchor->SetName(u"Logo");
  const std::string document = TPackage(Save()).Part("word/document.xml");
  const std::string drawing = Between(document, "<wp:anchor", "</wp:anchor>");
  ASSERT_FALSE(drawing.empty()) << document;
  EXPECT_NE(drawing.find(" simplePos=\"0\" allowOverlap=\""), std::string::npos) << drawing;
  EXPECT_NE(drawing.find(" distL=\"63500\""), std::string::npos) << drawing;
  EXPECT_EQ(drawing.find("distT"), std::string::npos);
  EXPECT_EQ(drawing.find("distB"), std::string::npos);
  const std::vector<std::string> order = {
      "<wp:simplePos x=\"0\" y=\"0\"/>",
      "<wp:positionH relativeFrom=\"margin\"><wp:align>center</wp:align></wp:positionH>",
      "<wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>914400</wp:posOffset></wp:positionV>",
      "<wp:extent cx=\"914400\" cy=\"457200\"/>",
      "<wp:wrapTight wrapText=\"left\"><wp:wrapPolygon><wp:start x=\"0\" y=\"0\"/><wp:lineTo x=\"0\" "
      "y=\"21600\"/>",
      "<wp:docPr id=\"1\" name=\"Logo\"/>",
      "<wp:cNvGraphicFramePr><a:graphicFrameLocks",
      "noChangeAspect=\"1\"/></wp:cNvGraphicFramePr><a:graphic",
      "<pic:cNvPr id=\"1\" name=\"Picture 1\"/>",
      "r:embed=\"Relimage1\""};
  size_t at = 0;
  // Each search starts where the previous piece was found, so a piece that exists but stands too
  // early counts as missing. This checks the order as well as the content, and the order matters
  // because the schema defines these elements as a sequence.
  for (const std::string& piece : order) {
    SCOPED_TRACE(piece);
    const size_t found = drawing.find(piece, at);
    ASSERT_NE(found, std::string::npos) << drawing;
    at = found;
  }
  EXPECT_EQ(drawing.find("effectExtent"), std::string::npos);  // no rotation
  // A floating picture's shape properties carry no fill of their own without a shape fill.
  EXPECT_EQ(Between(drawing, "<pic:spPr>", "</pic:spPr>").find("Fill"), std::string::npos);
}

TEST_F(DocxDrawingTest, PercentOffsetsGetAFallbackAndRotationAnEffectExtent) {
  TdxFloatingObjectAnchorRun* anchor = FloatingPicture(0);
  TdxFloatingObjectProperties& p = *anchor->FloatingObjectProperties();
  p.SetActualSize(TSize{1000, 500});
  // Both a percent offset and a plain offset are set for the horizontal axis: the percent goes
  // into the wp14 choice, and the plain one into the fallback for readers that don't know wp14.
  p.SetPercentOffset(TPoint{5000, 0});
  p.SetOffset(TPoint{100, 0});
  // Rotation is counted in 60000ths of a degree, so a quarter turn is 5400000, the value expected
  // in the xfrm element.
  anchor->Shape()->SetRotation(90 * 60000);
  // The mask clears the top byte and leaves white with an alpha of 0. A fully transparent outline
  // is written as a line without fill.
  anchor->Shape()->SetOutlineColor(0xFFFFFFFF & 0x00FFFFFF);
  anchor->Shape()->SetFillColor(0x80FF0000);
  const std::string drawing =
      Between(TPackage(Save()).Part("word/document.xml"), "<wp:anchor", "</wp:anchor>");
  EXPECT_NE(drawing.find("<mc:Choice Requires=\"wp14\"><wp:positionH relativeFrom=\"page\">"
                         "<wp14:pctPosHOffset"),
            std::string::npos)
      << drawing;
  EXPECT_NE(drawing.find(">5000</wp14:pctPosHOffset></wp:positionH></mc:Choice><mc:Fallback><wp:positionH "
                         "relativeFrom=\"page\"><wp:posOffset>"),
            std::string::npos)
      << drawing;
  // Only the vertical offset is 0: its position is the plain one.
  EXPECT_EQ(drawing.find("pctPosVOffset"), std::string::npos);
  const std::string effect = Between(drawing, "<wp:effectExtent", "/>");
  // Turned by 90 degrees, the 1000 by 500 shape is 500 wide, so it lies within its old width. Half
  // the difference, (500 - 1000) / 2, is negative, and the extent on the left and right is
  // expected to be 0.
  EXPECT_NE(effect.find("l=\"0\""), std::string::npos) << effect;
  EXPECT_NE(effect.find("r=\"0\""), std::string::npos) << effect;
  EXPECT_NE(drawing.find("<a:xfrm rot=\"5400000\">"), std::string::npos) << drawing;
  // The colour is split into red as FF0000 and its alpha byte 0x80, which must come out as exactly
  // 50000, or 50 percent; 128 / 255 would give about 50196.
  EXPECT_NE(drawing.find("<a:solidFill><a:srgbClr val=\"FF0000\"><a:alpha val=\"50000\""), std::string::npos)
      << drawing;
  EXPECT_NE(drawing.find("<a:ln><a:noFill/></a:ln>"), std::string::npos) << drawing;
}

TEST_F(DocxDrawingTest, ATextBoxIsADrawingShapeWithItsVmlFallbackAndTakesTwoIds) {
  Main().InsertText(0, u"xy");
  TdxTextBoxFloatingObjectContent* box = TextBox(1, u"inside the box");
  box->TextBoxProperties()->SetWrapText(true);
  box->TextBoxProperties()->SetLeftMargin(FModel.UnitConverter()->TwipsToModelUnits(144));
  box->TextBoxProperties()->SetVerticalAlignment(TdxVerticalAlignment::Center);
  box->TextBoxProperties()->SetResizeShapeToFitText(true);
  // Position 3 is behind x, the anchor of the text box and y, so this picture is written after the
  // box and shows which id comes next.
  InsertInlinePicture(&Main(), 3, *Png(0xFF00FF00u));
  const std::string document = TPackage(Save()).Part("word/document.xml");
  const std::string choice = Between(document, "<mc:Choice Requires=\"wps\">", "</mc:Choice>");
  ASSERT_FALSE(choice.empty()) << document;
  EXPECT_NE(choice.find("<wp:docPr id=\"1\" name=\"Text Box 1\"/>"), std::string::npos) << choice;
  EXPECT_NE(choice.find("<wps:cNvSpPr/><wps:spPr>"), std::string::npos) << choice;
  EXPECT_NE(choice.find("<wps:txbx><w:txbxContent><w:p><w:r><w:t>inside the box</w:t>"), std::string::npos)
      << choice;
  // The left margin of 144 twips is 91440 EMU. The margins that were not set write no attributes,
  // which is why anchor follows lIns directly.
  EXPECT_NE(
      choice.find("<wps:bodyPr wrap=\"square\" lIns=\"91440\" anchor=\"ctr\"><a:spAutoFit/></wps:bodyPr>"),
      std::string::npos)
      << choice;
  const std::string fallback = Between(document, "<mc:Fallback>", "</mc:Fallback>");
  // The box takes id 1 for the drawing and id 2 for the shape type in the VML fallback, which the
  // fallback shape refers to as #2. The picture after it therefore starts at 3.
  EXPECT_NE(fallback.find("id=\"2\" path=\"m,l,21600r21600,l21600,xe\""), std::string::npos) << fallback;
  EXPECT_NE(fallback.find("type=\"#2\" id=\"Text Box 1\""), std::string::npos) << fallback;
  // The text of the box is written twice, once in each branch, so that a reader without support
  // for wps shapes still shows it.
  EXPECT_NE(fallback.find("inside the box"), std::string::npos);
  EXPECT_NE(document.find("<wp:docPr id=\"3\" name=\"Picture 3\"/>"), std::string::npos);  // the next drawing
}

}  // namespace docx_package_test
