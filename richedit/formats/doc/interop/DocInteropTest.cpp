// DOC files between LibreOffice and us: its DOC read through our lowest layers and as a
// document, and our DOC opened by it with the same text, styles, lists, tables and fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Base64.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Picture.h"
#include "platform/testing/MetafileBuilder.h"
#include "platform/testing/OfficeInterop.h"
#include "platform/testing/PdfTools.h"
#include "richedit/formats/doc/DocCharacterFormattingInfo.h"
#include "richedit/formats/doc/DocCoreReader.h"
#include "richedit/formats/doc/DocExporter.h"
#include "richedit/formats/doc/DocFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/testing/DrawnShapeSupport.h"
#include "richedit/testing/FloatingExtrasTestSupport.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

using officeinterop::Convert;
using officeinterop::HaveOfficeWriter;
using officeinterop::TScratch;
namespace fs = std::filesystem;

std::vector<uint8_t> ReadFile(const fs::path& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsBold(TdxDocPropertyContainer* AContainer) {
  return AContainer->CharacterInfo != nullptr &&
         DocResolveToggle(AContainer->CharacterInfo->FormattingInfo->FontBold(), false);
}

TEST(DocInterop, LibreOfficeDocReadsAsTextWithBoldRuns) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop");
  const fs::path source = scratch.Folder / "privet.rtf";
  {
    // A bold "Привет" and a plain paragraph after it.
    std::ofstream out(source, std::ios::binary);
    out << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
           "{\\b \\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090?}\\par Second paragraph\\par}";
  }
  const fs::path outFolder = scratch.Folder / "out";
  ASSERT_TRUE(Convert(scratch, source, "doc", outFolder));
  const std::vector<uint8_t> file = ReadFile(outFolder / "privet.doc");
  ASSERT_FALSE(file.empty());

  const TdxDocumentModelUnitTwipsConverter converter;
  platform::MemoryStream stream(file);
  TdxDocCoreReader reader(stream, converter);
  const String text = reader.MainText();
  ASSERT_GE(text.size(), 7u);
  EXPECT_EQ(text.substr(0, 6), String(u"\u041F\u0440\u0438\u0432\u0435\u0442"));
  EXPECT_EQ(text[6], u'\r');
  EXPECT_EQ(text.substr(7, 16), String(u"Second paragraph"));
  for (int32_t cp = 0; cp < 6; ++cp) EXPECT_TRUE(IsBold(reader.CharacterProperties(cp))) << cp;
  for (int32_t cp = 7; cp < 23; ++cp) EXPECT_FALSE(IsBold(reader.CharacterProperties(cp))) << cp;
  // Both paragraphs have their own record in the paragraph pages.
  EXPECT_NE(reader.ParagraphProperties(6)->ParagraphInfo, nullptr);
  EXPECT_NE(reader.ParagraphProperties(7)->ParagraphInfo, nullptr);
}

// A heading in its own style, Cyrillic body text with a bold run, a quoted paragraph in a
// second style, an odd-page header and a footnote.
const char* const kStyledRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}"
    "{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32\\sbasedon0\\snext0 Heading 1;}"
    "{\\s15\\i\\li720\\sbasedon0 Quote Block;}}"
    "{\\header\\pard\\plain Running head\\par}"
    "\\pard\\plain\\s1\\b\\fs32 Title line\\par"
    "\\pard\\plain \\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090? {\\b bold} words"
    "{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} Note text\\par}}\\par"
    "\\pard\\plain\\s15\\i\\li720 Quoted words\\par}";

String StyleOf(TdxPieceTable& ATable, int32_t AParagraph) {
  return ATable.Paragraphs()->GetItem(AParagraph)->ParagraphStyle()->StyleName();
}
String ParagraphText(TdxPieceTable& ATable, int32_t AParagraph) {
  TdxParagraph& paragraph = *ATable.Paragraphs()->GetItem(AParagraph);
  return ATable.GetPlainText(paragraph.LogPosition(), paragraph.EndLogPosition() - paragraph.LogPosition());
}
String PartText(const TdxSectionHeaderFooterBase* APart) {
  if (APart == nullptr) return String();
  auto& table = *static_cast<TdxPieceTable*>(APart->PieceTable());
  return table.GetPlainText(0, table.DocumentEndLogPosition());
}

// What both directions check: the paragraphs' text and styles, the bold run, the header and
// the note.
void ExpectStyledDocument(TdxDocumentModel& AModel) {
  auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  ASSERT_GE(main.Paragraphs()->Count(), 3);
  EXPECT_EQ(ParagraphText(main, 0), String(u"Title line"));
  EXPECT_EQ(StyleOf(main, 0).find(u"eading 1"), 1u) << platform::ToUtf8(StyleOf(main, 0));
  const String body = ParagraphText(main, 1);
  EXPECT_EQ(body.substr(0, 6), String(u"\u041F\u0440\u0438\u0432\u0435\u0442"));
  EXPECT_NE(body.find(u"bold words"), String::npos);
  EXPECT_EQ(ParagraphText(main, 2), String(u"Quoted words"));
  EXPECT_EQ(StyleOf(main, 2), String(u"Quote Block"));
  bool boldFound = false;
  TdxParagraph& paragraph = *main.Paragraphs()->GetItem(1);
  for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r) {
    auto& run = *static_cast<TdxTextRunBase*>(main.Runs()->GetItem(r));
    if (main.GetRunText(r) == u"bold") boldFound = run.MergedCharacterFormatting().FontBold();
  }
  EXPECT_TRUE(boldFound);
  TdxSection& section = *AModel.GetSection(0);
  EXPECT_NE(PartText(section.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)).find(u"Running head"),
            String::npos);
  // One note with the text (the DOCX reader also keeps the separators as notes).
  int32_t notes = 0;
  for (int32_t i = 0; i < AModel.FootNotes()->Count(); ++i) {
    auto& note = *AModel.FootNotes()->GetItem(i)->PieceTable();
    if (note.GetPlainText(0, note.DocumentEndLogPosition()).find(u"Note text") != String::npos) ++notes;
  }
  EXPECT_EQ(notes, 1);
}

class DocDocumentInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeRtfFormat();
    InitializeDocFormat();
  }

  static void LoadRtf(TdxDocumentModel& AModel, const std::string& ARtf) {
    platform::MemoryStream input(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
    LoadDocumentRtfContent(AModel, input);
  }

  // LibreOffice's DOC of an RTF text, read here; false when it made none.
  static bool ReadTheirDoc(const TScratch& AScratch, const std::string& AName, const std::string& ARtf,
                           TdxDocumentModel& AModel) {
    const fs::path source = AScratch.Folder / (AName + ".rtf");
    {
      std::ofstream out(source, std::ios::binary);
      out << ARtf;
    }
    if (!Convert(AScratch, source, "doc", AScratch.Folder / "out")) return false;
    const std::vector<uint8_t> file = ReadFile(AScratch.Folder / "out" / (AName + ".doc"));
    if (file.empty()) return false;
    platform::MemoryStream stream(file);
    LoadDocumentDocContent(AModel, stream);
    return true;
  }

  // Our DOC of ASource, made DOCX by LibreOffice and read back here; false when it made none.
  static bool ThroughTheirDocx(const TScratch& AScratch, TdxDocumentModel& ASource, const std::string& AName,
                               TdxDocumentModel& AReopened) {
    return Through(AScratch, ASource, AName, "docx", AReopened);
  }
  // Our DOC of ASource, saved again by LibreOffice as AFormat ("docx" or "doc") and read here.
  static bool Through(const TScratch& AScratch, TdxDocumentModel& ASource, const std::string& AName,
                      const std::string& AFormat, TdxDocumentModel& AReopened) {
    const fs::path file = AScratch.Folder / (AName + ".doc");
    {
      platform::MemoryStream saved;
      SaveDocumentDocContent(ASource, saved);
      std::ofstream out(file, std::ios::binary);
      out.write(reinterpret_cast<const char*>(saved.Data().data()),
                static_cast<std::streamsize>(saved.Size()));
    }
    return TheirsOf(AScratch, file, AFormat, AReopened);
  }
  // AFile saved by LibreOffice as AFormat ("docx" or "doc") and read here.
  static bool TheirsOf(const TScratch& AScratch, const fs::path& AFile, const std::string& AFormat,
                       TdxDocumentModel& AReopened) {
    const fs::path folder = AScratch.Folder / AFormat;
    if (!Convert(AScratch, AFile, AFormat, folder)) return false;
    const std::vector<uint8_t> bytes = ReadFile(folder / (AFile.stem().string() + "." + AFormat));
    if (bytes.empty()) return false;
    platform::MemoryStream theirs(bytes);
    if (AFormat == "doc")
      LoadDocumentDocContent(AReopened, theirs);
    else
      LoadDocumentOpenXmlContent(AReopened, theirs);
    return true;
  }
  // A file of AText written into the scratch folder as AName.
  static fs::path WriteText(const TScratch& AScratch, const std::string& AName, const std::string& AText) {
    const fs::path file = AScratch.Folder / AName;
    std::ofstream out(file, std::ios::binary);
    out << AText;
    return file;
  }
  // Our DOCX of ASource, for LibreOffice to save in its own way.
  static fs::path WriteOurDocx(const TScratch& AScratch, TdxDocumentModel& ASource,
                               const std::string& AName) {
    platform::MemoryStream saved;
    TdxOpenXmlExporter(&ASource, nullptr).Export(saved);
    const fs::path file = AScratch.Folder / AName;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(saved.Data().data()), static_cast<std::streamsize>(saved.Size()));
    return file;
  }
};

TEST_F(DocDocumentInterop, WeOpenLibreOfficeDocWithItsTextAndStyles) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-open");
  TdxDocumentModel model;
  ASSERT_TRUE(ReadTheirDoc(scratch, "styled", kStyledRtf, model));
  ExpectStyledDocument(model);
}

TEST_F(DocDocumentInterop, LibreOfficeOpensOurDocWithTheSameTextAndStyles) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-save");
  TdxDocumentModel source;
  LoadRtf(source, kStyledRtf);
  // Back as DOCX, which our reader then opens.
  TdxDocumentModel reopened;
  ASSERT_TRUE(ThroughTheirDocx(scratch, source, "ours", reopened));
  ExpectStyledDocument(reopened);
}

TEST_F(DocDocumentInterop, LibreOfficeReadsEveryStoryAndSectionOfOurDoc) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-stories");
  // Headers and footers of each kind, a footnote and an endnote, two sections.
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\facingp"
      "\\sectd\\titlepg{\\header\\pard\\plain Odd head\\par}{\\headerf\\pard\\plain First head\\par}"
      "{\\headerl\\pard\\plain Even head\\par}{\\footer\\pard\\plain Odd foot\\par}"
      "{\\footerf\\pard\\plain First foot\\par}{\\footerl\\pard\\plain Even foot\\par}"
      "\\pard\\plain Body{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} Foot words\\par}}"
      "{\\super\\chftn{\\footnote\\ftnalt\\pard\\plain{\\super\\chftn} End words\\par}}\\par"
      "\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906\\cols2\\pard\\plain Second part\\par}";
  TdxDocumentModel source;
  {
    platform::MemoryStream input(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    LoadDocumentRtfContent(source, input);
  }
  TdxDocumentModel reopened;
  ASSERT_TRUE(ThroughTheirDocx(scratch, source, "stories", reopened));

  ASSERT_EQ(reopened.Sections()->Count(), 2);
  TdxSection& first = *reopened.GetSection(0);
  using T = TdxRichEditHeaderFooterType;
  const std::pair<const TdxSectionHeaderFooterBase*, const char16_t*> parts[] = {
      {first.Headers()->GetObject(T::Odd), u"Odd head"},
      {first.Headers()->GetObject(T::First), u"First head"},
      {first.Headers()->GetObject(T::Even), u"Even head"},
      {first.Footers()->GetObject(T::Odd), u"Odd foot"},
      {first.Footers()->GetObject(T::First), u"First foot"},
      {first.Footers()->GetObject(T::Even), u"Even foot"}};
  for (const auto& [part, text] : parts)
    EXPECT_NE(PartText(part).find(text), String::npos) << platform::ToUtf8(text);
  const auto noteWith = [](TdxFootNoteBaseCollection& ANotes, const char16_t* AText) {
    int32_t count = 0;
    for (int32_t i = 0; i < ANotes.Count(); ++i) {
      auto& note = *ANotes.GetItemBase(i)->PieceTable();
      if (note.GetPlainText(0, note.DocumentEndLogPosition()).find(AText) != String::npos) ++count;
    }
    return count;
  };
  EXPECT_EQ(noteWith(*reopened.FootNotes(), u"Foot words"), 1);
  EXPECT_EQ(noteWith(*reopened.EndNotes(), u"End words"), 1);
  TdxSection& second = *reopened.GetSection(1);
  EXPECT_TRUE(second.Page()->Landscape());
  EXPECT_EQ(second.Columns()->ColumnCount(), 2);
  auto& main = *static_cast<TdxPieceTable*>(reopened.MainPieceTable());
  EXPECT_NE(main.GetPlainText(0, main.DocumentEndLogPosition()).find(u"Second part"), String::npos);
}

}  // namespace

namespace {

// A numbered list of two levels, starting again at 4 through an override of its own, and a
// bulleted list.
const char* const kListsRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Symbol;}}"
    "{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
    "{\\levelnumbers\\'01;}\\li720\\fi-360}{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01);}"
    "{\\levelnumbers\\'01;}\\li1440\\fi-360}\\listid7}"
    "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}\\li720\\fi-360}\\listid9}}"
    "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}{\\listoverride\\listid9\\ls2}}"
    "\\pard\\plain\\ls1\\ilvl0 First\\par"
    "\\pard\\plain\\ls1\\ilvl1 Inner\\par"
    "\\pard\\plain\\ls1\\ilvl0 Second\\par"
    "\\pard\\plain\\ls2\\ilvl0 Dot\\par"
    "\\pard\\plain Plain\\par}";

// The numbering of every paragraph by its text, as the list and level formats give it.
void ExpectListedDocument(TdxDocumentModel& AModel) {
  auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  std::map<std::string, std::string> numbers;
  std::map<std::string, TdxRichEditNumberingFormat> formats;
  for (int32_t i = 0; i < main.Paragraphs()->Count(); ++i) {
    TdxParagraph& paragraph = *main.Paragraphs()->GetItem(i);
    const std::string text = platform::ToUtf8(ParagraphText(main, i));
    if (!paragraph.IsInList()) {
      numbers[text] = "-";
      continue;
    }
    numbers[text] = platform::ToUtf8(paragraph.GetNumberingListText());
    formats[text] = AModel.NumberingLists()
                        ->GetItem(paragraph.GetNumberingListIndex())
                        ->Levels()
                        .GetItem(paragraph.GetListLevelIndex())
                        ->ListLevelProperties()
                        ->Format();
  }
  EXPECT_EQ(numbers["First"], "1.");
  EXPECT_EQ(numbers["Inner"], "a)");
  EXPECT_EQ(numbers["Second"], "2.");
  EXPECT_EQ(numbers["Plain"], "-");
  EXPECT_EQ(formats["First"], TdxRichEditNumberingFormat::Decimal);
  EXPECT_EQ(formats["Inner"], TdxRichEditNumberingFormat::LowerLetter);
  EXPECT_EQ(formats["Dot"], TdxRichEditNumberingFormat::Bullet);
}

TEST_F(DocDocumentInterop, WeReadLibreOfficeListsWithTheirNumbers) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-lists-open");
  TdxDocumentModel model;
  ASSERT_TRUE(ReadTheirDoc(scratch, "lists", kListsRtf, model));
  ExpectListedDocument(model);
}

// A list whose bullet is a picture: the file's fallback bullet and the bullet's picture, which
// the file holds as a hidden picture inside "_PictureBullets" and the model keeps in the list
// level (so the text keeps no picture of it).
void ExpectPictureBulletList(TdxDocumentModel& AModel) {
  auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  std::map<std::string, std::string> numbers;
  std::vector<TSize> bullets;
  for (int32_t i = 0; i < main.Paragraphs()->Count(); ++i) {
    TdxParagraph& paragraph = *main.Paragraphs()->GetItem(i);
    const std::string text = platform::ToUtf8(ParagraphText(main, i));
    if (!paragraph.IsInList()) continue;
    numbers[text] = platform::ToUtf8(paragraph.GetNumberingListText());
    const TdxAbstractListLevel& level = *AModel.NumberingLists()
                                             ->GetItem(paragraph.GetNumberingListIndex())
                                             ->Levels()
                                             .GetItem(paragraph.GetListLevelIndex());
    EXPECT_EQ(level.ListLevelProperties()->Format(), TdxRichEditNumberingFormat::Bullet) << text;
    if (const TdxOfficeImageReference* picture = level.PictureBullet())
      bullets.push_back(picture->SizeInPixels());
  }
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_FALSE(numbers["First item"].empty());
  EXPECT_FALSE(numbers["Second item"].empty());
  EXPECT_EQ(bullets, (std::vector<TSize>{TSize{8, 8}, TSize{8, 8}}));
  for (int32_t i = 0; i < main.Runs()->Count(); ++i)
    EXPECT_EQ(dynamic_cast<TdxInlinePictureRun*>(main.Runs()->GetItem(i)), nullptr) << i;
}

TEST_F(DocDocumentInterop, PictureBulletsKeepTheirFallbackAndTheirPicture) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-picture-bullets");
  const std::vector<uint8_t> bytes =
      platform::EncodeBitmap(platform::Bitmap::Filled(8, 8, 0xFFC81E1Eu), platform::PictureKind::Png);
  const std::string png = platform::Base64EncodeAscii(bytes.data(), bytes.size());
  const fs::path source = WriteText(
      scratch, "bullets.fodt",
      std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.text"><office:automatic-styles>
<text:list-style style:name="L1"><text:list-level-style-image text:level="1"><office:binary-data>)" +
                  png + R"(</office:binary-data><style:list-level-properties text:space-before="0.25in"
 text:min-label-width="0.25in" fo:width="0.15in" fo:height="0.15in"/></text:list-level-style-image></text:list-style>
</office:automatic-styles><office:body><office:text><text:list text:style-name="L1"><text:list-item><text:p>First
 item</text:p></text:list-item><text:list-item><text:p>Second item</text:p></text:list-item></text:list>
<text:p>After</text:p></office:text></office:body></office:document>)"));
  TdxDocumentModel read;
  ASSERT_TRUE(TheirsOf(scratch, source, "doc", read));
  ExpectPictureBulletList(read);
  // Ours of it, through LibreOffice's DOC again: the list keeps its bullets and their picture.
  TdxDocumentModel again;
  ASSERT_TRUE(Through(scratch, read, "ours", "doc", again));
  ExpectPictureBulletList(again);
}

TEST_F(DocDocumentInterop, LibreOfficeShowsOurListsWithTheSameNumbers) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-lists-save");
  TdxDocumentModel source;
  LoadRtf(source, kListsRtf);
  ExpectListedDocument(source);
  TdxDocumentModel reopened;
  ASSERT_TRUE(ThroughTheirDocx(scratch, source, "ours", reopened));
  ExpectListedDocument(reopened);
}

// A table of three rows: a shaded first cell, a vertical merge down the second column, a table
// nested in the third cell, and a last row whose second cell spans two columns.
const char* const kTablesRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;}"
    "\\pard before\\par"
    "\\trowd\\trgaph108\\clcbpat1\\cellx2000\\clvmgf\\cellx4000\\cellx6000"
    "\\pard\\intbl one\\cell two\\cell "
    "\\pard\\intbl\\itap2 inner\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}"
    "\\pard\\intbl three\\cell\\row"
    "\\trowd\\trgaph108\\cellx2000\\clvmrg\\cellx4000\\cellx6000"
    "\\pard\\intbl four\\cell\\cell six\\cell\\row"
    "\\trowd\\trgaph108\\cellx2000\\cellx6000\\pard\\intbl wide\\cell spans\\cell\\row"
    "\\pard after\\par}";

String CellText(TdxPieceTable& APieceTable, const TdxTableCell& ACell) {
  String result;
  for (int32_t p = ACell.StartParagraphIndex(); p <= ACell.EndParagraphIndex(); ++p)
    result += ParagraphText(APieceTable, p);
  return result;
}

void ExpectTabledDocument(TdxDocumentModel& AModel) {
  auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  TdxTable* outer = nullptr;
  TdxTable* inner = nullptr;
  for (int32_t t = 0; t < main.Tables()->Count(); ++t)
    (main.Tables()->GetTable(t)->NestedLevel() == 0 ? outer : inner) = main.Tables()->GetTable(t);
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(inner, nullptr);
  ASSERT_EQ(outer->Rows()->Count(), 3);
  const TdxTableRow& first = *outer->Rows()->Items(0);
  ASSERT_EQ(first.Cells()->Count(), 3);
  EXPECT_EQ(CellText(main, *first.Cells()->Items(0)), String(u"one"));
  EXPECT_EQ(first.Cells()->Items(0)->BackgroundColor() & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(first.Cells()->Items(1)->VerticalMerging(), TdxMergingState::Restart);
  EXPECT_EQ(outer->Rows()->Items(1)->Cells()->Items(1)->VerticalMerging(), TdxMergingState::Continue);
  EXPECT_EQ(inner->ParentCell(), first.Cells()->Items(2));
  EXPECT_EQ(CellText(main, *inner->FirstRow()->FirstCell()), String(u"inner"));
  const TdxTableRow& last = *outer->Rows()->Items(2);
  ASSERT_EQ(last.Cells()->Count(), 2);
  EXPECT_EQ(CellText(main, *last.Cells()->Items(1)), String(u"spans"));
  EXPECT_EQ(last.Cells()->Items(1)->ColumnSpan(), 2);
}

TEST_F(DocDocumentInterop, WeReadLibreOfficeTablesWithTheirCells) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-tables-open");
  TdxDocumentModel model;
  ASSERT_TRUE(ReadTheirDoc(scratch, "tables", kTablesRtf, model));
  ExpectTabledDocument(model);
}

TEST_F(DocDocumentInterop, LibreOfficeOpensOurTablesWithTheSameCells) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-tables-save");
  TdxDocumentModel source;
  LoadRtf(source, kTablesRtf);
  ExpectTabledDocument(source);
  TdxDocumentModel reopened;
  ASSERT_TRUE(ThroughTheirDocx(scratch, source, "ours", reopened));
  ExpectTabledDocument(reopened);
}

// Fields: page number and count, and a hyperlink with its target and result.
const std::string kFieldsRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
    "\\pard Page {\\field{\\*\\fldinst  PAGE }{\\fldrslt 1}} of "
    "{\\field{\\*\\fldinst  NUMPAGES }{\\fldrslt 1}}\\par"
    "\\pard See {\\field{\\*\\fldinst HYPERLINK \"http://example.com/\"}{\\fldrslt the site}}.\\par}";

// Each field of the main text as its code's first keyword, its result and its parent's index.
std::vector<std::string> FieldsOf(TdxDocumentModel& AModel) {
  auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  std::vector<std::string> result;
  TdxFieldCollectionBase& fields = main.Fields();
  for (int32_t i = 0; i < fields.Count(); ++i) {
    const TdxField& field = *fields[i];
    std::string code, value;
    for (int32_t r = field.Code().Start() + 1; r < field.Code().End(); ++r)
      code += platform::ToUtf8(main.GetRunText(r));
    for (int32_t r = field.Result().Start(); r < field.Result().End(); ++r)
      value += platform::ToUtf8(main.GetRunText(r));
    const size_t first = code.find_first_not_of(' ');
    std::string keyword = first == std::string::npos ? "" : code.substr(first, code.find(' ', first) - first);
    for (char& c : keyword) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (keyword == "HYPERLINK")
      keyword += code.find("http://example.com/") != std::string::npos ? " target" : "";
    result.push_back(keyword + " [" + value + "]");
  }
  return result;
}

void ExpectFieldedDocument(TdxDocumentModel& AModel) {
  EXPECT_EQ(FieldsOf(AModel),
            (std::vector<std::string>{"PAGE [1]", "NUMPAGES [1]", "HYPERLINK target [the site]"}));
}

TEST_F(DocDocumentInterop, WeReadLibreOfficeFieldsWithTheirCodesAndResults) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-fields-open");
  TdxDocumentModel model;
  ASSERT_TRUE(ReadTheirDoc(scratch, "fields", kFieldsRtf, model));
  ExpectFieldedDocument(model);
}

TEST_F(DocDocumentInterop, LibreOfficeOpensOurFieldsWithTheSameCodesAndResults) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-fields-save");
  TdxDocumentModel source;
  LoadRtf(source, kFieldsRtf);
  ExpectFieldedDocument(source);
  TdxDocumentModel reopened;
  ASSERT_TRUE(ThroughTheirDocx(scratch, source, "ours", reopened));
  ExpectFieldedDocument(reopened);
}

// A floating table centred on the margins, 400 twips below its paragraph.
const std::string kFloatingTableRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard before\\par"
    "\\trowd\\trgaph108\\tdfrmtxtLeft180\\tdfrmtxtRight180\\tphmrg\\tposxc\\tpvpara\\tposy400"
    "\\cellx2000\\cellx4000\\pard\\intbl left\\cell right\\cell\\row\\pard after\\par}";

TEST_F(DocDocumentInterop, LibreOfficeKeepsOurFloatingTableWhereWePutIt) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-floating-save");
  TdxDocumentModel source;
  LoadRtf(source, kFloatingTableRtf);
  TdxDocumentModel reopened;
  ASSERT_TRUE(ThroughTheirDocx(scratch, source, "ours", reopened));
  // It keeps the table floating, as a frame holding the table.
  auto& main = *static_cast<TdxPieceTable*>(reopened.MainPieceTable());
  const TdxFloatingObjectAnchorRun* anchor = nullptr;
  for (int32_t r = 0; r < main.Runs()->Count(); ++r)
    if (auto* run = dynamic_cast<TdxFloatingObjectAnchorRun*>(main.Runs()->GetItem(r))) anchor = run;
  ASSERT_NE(anchor, nullptr);
  const TdxFloatingObjectProperties& p = *anchor->FloatingObjectProperties();
  EXPECT_EQ(p.HorizontalPositionType(), TdxRichEditShapeRelativeHorizontalPosition::Margin);
  EXPECT_EQ(p.HorizontalPositionAlignment(), TdxRichEditShapeHorizontalAlignment::Center);
  EXPECT_EQ(p.VerticalPositionType(), TdxRichEditShapeRelativeVerticalPosition::Paragraph);
  EXPECT_EQ(p.Offset().Y, reopened.UnitConverter()->TwipsToModelUnits(400));
  auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content());
  ASSERT_NE(box, nullptr);
  TdxPieceTable& story = *box->TextBox()->PieceTable();
  ASSERT_EQ(story.Tables()->Count(), 1);
  const TdxTableRow& row = *story.Tables()->GetTable(0)->FirstRow();
  ASSERT_EQ(row.Cells()->Count(), 2);
  EXPECT_EQ(CellText(story, *row.Cells()->Items(1)), String(u"right"));
}

}  // namespace

namespace {

// Inline pictures: sizes in twips and kinds of the pictures of the main text, in order.
struct TInlinePicture {
  TdxOfficeImageFormat Format;
  TSize Pixels;
  TSize ShownTwips;
};

std::vector<TInlinePicture> InlinePictures(TdxDocumentModel& AModel) {
  std::vector<TInlinePicture> result;
  auto& table = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  const TdxDocumentModelUnitConverter& units = *AModel.UnitConverter();
  for (int32_t i = 0; i < table.Runs()->Count(); ++i)
    if (auto* run = dynamic_cast<TdxInlinePictureRun*>(table.Runs()->GetItem(i)))
      result.push_back({run->Image()->RawFormat(), run->Image()->SizeInPixels(),
                        units.ModelUnitsToTwips(run->ActualSize())});
  return result;
}

std::string PngHex(int32_t AWidth, int32_t AHeight, uint32_t AColor) {
  const std::vector<uint8_t> png =
      TdxOfficeImage::CreateFromBitmap(platform::Bitmap::Filled(AWidth, AHeight, AColor))
          ->GetImageBytes(TdxOfficeImageFormat::Png);
  static const char* const Digits = "0123456789abcdef";
  std::string hex;
  for (const uint8_t b : png) {
    hex += Digits[b >> 4];
    hex += Digits[b & 15];
  }
  return hex;
}

// Two PNG pictures, the second shown at half its width and its full height.
std::string PicturesRtf() {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\plain One "
         "{\\pict\\pngblip\\picw40\\pich20\\picwgoal600\\pichgoal300 " +
         PngHex(40, 20, 0xFFFF0000u) +
         "} two {\\pict\\pngblip\\picw30\\pich30\\picwgoal450\\pichgoal450\\picscalex50 " +
         PngHex(30, 30, 0xFF0000FFu) + "} three\\par}";
}

void ExpectPictures(TdxDocumentModel& AModel) {
  const std::vector<TInlinePicture> pictures = InlinePictures(AModel);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].Pixels, (TSize{40, 20}));
  EXPECT_EQ(pictures[1].Pixels, (TSize{30, 30}));
  // Shown sizes agree to a twip or two (rounding of scales in tenths of a percent).
  EXPECT_NEAR(pictures[0].ShownTwips.cx, 600, 2);
  EXPECT_NEAR(pictures[0].ShownTwips.cy, 300, 2);
  EXPECT_NEAR(pictures[1].ShownTwips.cx, 225, 2);
  EXPECT_NEAR(pictures[1].ShownTwips.cy, 450, 2);
  auto& table = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  const String text = table.GetPlainText(0, table.DocumentEndLogPosition());
  EXPECT_NE(text.find(u"One"), String::npos);
  EXPECT_NE(text.find(u"three"), String::npos);
}

TEST_F(DocDocumentInterop, WeReadLibreOfficeInlinePictures) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-pictures-open");
  TdxDocumentModel model;
  ASSERT_TRUE(ReadTheirDoc(scratch, "pictures", PicturesRtf(), model));
  ExpectPictures(model);
}

// A metafile and a PNG in two paragraphs, as our DOC holds them: LibreOffice keeps both pictures,
// the metafile with its records (a stored, not deflated, metafile it would show as an empty frame).
TEST_F(DocDocumentInterop, LibreOfficeShowsOurMetafileAndPngPictures) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-metafile");
  // A red rectangle over a window of 2000 x 1000 logical units.
  const std::vector<uint8_t> wmf = testing_metafile::TWmfBuilder(2000, 1000, 1440, false)
                                       .Record(0x020B, {0, 0})
                                       .Record(0x020C, {1000, 2000})
                                       .Record(0x02FC, {0, 0x00FF, 0x0000, 0})
                                       .Record(0x012D, {0})
                                       .Record(0x041B, {1000, 2000, 0, 0})
                                       .Finish();
  std::string hex;
  for (const uint8_t b : wmf) {
    static const char* const Digits = "0123456789abcdef";
    hex += Digits[b >> 4];
    hex += Digits[b & 15];
  }
  TdxDocumentModel source;
  LoadRtf(source,
          "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\plain First "
          "{\\pict\\wmetafile8\\picwgoal2000\\pichgoal1000 " +
              hex + "} line\\par\\pard\\plain Later {\\pict\\pngblip\\picwgoal450\\pichgoal450 " +
              PngHex(30, 30, 0xFF0000FFu) + "} end\\par}");
  ASSERT_EQ(InlinePictures(source).size(), 2u);
  ASSERT_EQ(InlinePictures(source)[0].Format, TdxOfficeImageFormat::Wmf);
  TdxDocumentModel reopened;
  ASSERT_TRUE(ThroughTheirDocx(scratch, source, "ours", reopened));
  const std::vector<TInlinePicture> pictures = InlinePictures(reopened);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].Format, TdxOfficeImageFormat::Wmf);
  EXPECT_NEAR(pictures[0].ShownTwips.cx, 2000, 20);
  EXPECT_NEAR(pictures[0].ShownTwips.cy, 1000, 20);
  EXPECT_EQ(pictures[1].Pixels, (TSize{30, 30}));
  EXPECT_NEAR(pictures[1].ShownTwips.cx, 450, 2);
  // The metafile LibreOffice saved draws our rectangle: its records are ours.
  auto& table = *static_cast<TdxPieceTable*>(reopened.MainPieceTable());
  for (int32_t i = 0; i < table.Runs()->Count(); ++i)
    if (auto* run = dynamic_cast<TdxInlinePictureRun*>(table.Runs()->GetItem(i))) {
      const std::vector<uint8_t> bytes = run->Image()->GetImageBytes(TdxOfficeImageFormat::Wmf);
      const std::vector<uint8_t> rectangle(wmf.end() - 20, wmf.end() - 6);
      EXPECT_NE(std::search(bytes.begin(), bytes.end(), rectangle.begin(), rectangle.end()), bytes.end());
      break;
    }
}

TEST_F(DocDocumentInterop, LibreOfficeShowsOurInlinePictures) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-pictures-save");
  TdxDocumentModel source;
  LoadRtf(source, PicturesRtf());
  ExpectPictures(source);
  TdxDocumentModel reopened;
  ASSERT_TRUE(ThroughTheirDocx(scratch, source, "ours", reopened));
  ExpectPictures(reopened);
}

}  // namespace

namespace {

std::vector<std::pair<std::string, std::string>> BookmarkTexts(TdxDocumentModel& AModel) {
  auto& table = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  std::vector<std::pair<std::string, std::string>> result;
  for (int32_t i = 0; i < table.Bookmarks()->Count(); ++i) {
    const TdxBookmark& bookmark = *table.Bookmarks()->GetItem(i);
    if (bookmark.IsHidden()) continue;
    result.emplace_back(
        platform::ToUtf8(bookmark.Name()),
        platform::ToUtf8(table.GetPlainText(bookmark.Start(), bookmark.End() - bookmark.Start())));
  }
  std::sort(result.begin(), result.end());
  return result;
}

TEST_F(DocDocumentInterop, LibreOfficeFindsOurBookmarksOverTheSameText) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-bookmarks");
  TdxDocumentModel source;
  {
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\plain Before {\\*\\bkmkstart "
        "first}marked "
        "{\\*\\bkmkstart inner}words{\\*\\bkmkend inner}{\\*\\bkmkend first} after.\\par"
        "\\pard\\plain Second {\\*\\bkmkstart second}line{\\*\\bkmkend second}.\\par}";
    platform::MemoryStream input(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    LoadDocumentRtfContent(source, input);
  }
  const auto expected = std::vector<std::pair<std::string, std::string>>{
      {"first", "marked words"}, {"inner", "words"}, {"second", "line"}};
  ASSERT_EQ(BookmarkTexts(source), expected);
  TdxDocumentModel reopened;
  ASSERT_TRUE(ThroughTheirDocx(scratch, source, "marks", reopened));
  EXPECT_EQ(BookmarkTexts(reopened), expected);
  // And LibreOffice's own DOC of the document reads back with the same bookmarks.
  TdxDocumentModel read;
  ASSERT_TRUE(TheirsOf(scratch, scratch.Folder / "docx" / "marks.docx", "doc", read));
  EXPECT_EQ(BookmarkTexts(read), expected);
}

}  // namespace

namespace {

// Floating objects of the main text: the pictures' pixel sizes and the text boxes' text, with
// their shown sizes in twips.
struct TFloatingSeen {
  std::vector<TSize> PicturePixels;
  std::vector<TSize> PictureTwips;
  std::vector<std::string> BoxTexts;
  std::vector<TSize> BoxTwips;
};

TFloatingSeen FloatingSeen(TdxDocumentModel& AModel) {
  TFloatingSeen seen;
  auto& table = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  const TdxDocumentModelUnitConverter& units = *AModel.UnitConverter();
  for (int32_t i = 0; i < table.Runs()->Count(); ++i) {
    auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(table.Runs()->GetItem(i));
    if (anchor == nullptr) continue;
    const TSize twips = units.ModelUnitsToTwips(anchor->FloatingObjectProperties()->ActualSize());
    if (auto* picture = dynamic_cast<TdxPictureFloatingObjectContent*>(anchor->Content())) {
      seen.PicturePixels.push_back(picture->Image()->SizeInPixels());
      seen.PictureTwips.push_back(twips);
    } else if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content())) {
      const TdxPieceTable& text = *box->TextBox()->PieceTable();
      seen.BoxTexts.push_back(platform::ToUtf8(text.GetPlainText(0, text.DocumentEndLogPosition())));
      seen.BoxTwips.push_back(twips);
    }
  }
  return seen;
}

// A floating picture of 40 x 20 pixels shown at 1440 x 720 twips and a text box of 2880 x 1440.
void BuildFloatingDocument(TdxDocumentModel& AModel) {
  auto& main = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
  main.InsertPlainText(0, u"Before after");
  const std::unique_ptr<TdxOfficeImage> png = TdxOfficeImage::CreateImage(
      platform::EncodeBitmap(platform::Bitmap::Filled(40, 20, 0xFF2040C0u), platform::PictureKind::Png));
  TdxFloatingObjectAnchorRun* picture = main.InsertFloatingObjectAnchor(7);
  picture->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(picture, *png));
  picture->FloatingObjectProperties()->SetActualSize(
      AModel.UnitConverter()->TwipsToModelUnits(TSize{1440, 720}));
  picture->FloatingObjectProperties()->SetTextWrapType(TdxFloatingObjectTextWrapType::Square);
  TdxFloatingObjectAnchorRun* box = main.InsertFloatingObjectAnchor(0);
  auto story = std::make_unique<TdxTextBoxContentType>(&AModel);
  story->PieceTable()->InsertPlainText(0, u"Boxed words");
  box->SetContent(std::make_unique<TdxTextBoxFloatingObjectContent>(box, std::move(story)));
  box->FloatingObjectProperties()->SetActualSize(
      AModel.UnitConverter()->TwipsToModelUnits(TSize{2880, 1440}));
  box->FloatingObjectProperties()->SetTextWrapType(TdxFloatingObjectTextWrapType::TopAndBottom);
}

// AShapesUnderBoxes: LibreOffice writes a text box as a shape with the text's frame above it,
// two text boxes of one size of which only the frame has text.
void ExpectFloatingDocument(TdxDocumentModel& AModel, bool AShapesUnderBoxes = false) {
  const TFloatingSeen seen = FloatingSeen(AModel);
  ASSERT_EQ(seen.PicturePixels.size(), 1u);
  EXPECT_EQ(seen.PicturePixels[0], (TSize{40, 20}));
  EXPECT_NEAR(seen.PictureTwips[0].cx, 1440, 20);
  EXPECT_NEAR(seen.PictureTwips[0].cy, 720, 20);
  std::string boxes;
  for (size_t i = 0; i < seen.BoxTexts.size(); ++i)
    boxes += "'" + seen.BoxTexts[i] + "' " + std::to_string(seen.BoxTwips[i].cx) + "x" +
             std::to_string(seen.BoxTwips[i].cy) + "; ";
  ASSERT_EQ(seen.BoxTexts.size(), AShapesUnderBoxes ? 2u : 1u) << boxes;
  int32_t withText = 0;
  for (size_t i = 0; i < seen.BoxTexts.size(); ++i) {
    if (seen.BoxTexts[i].find("Boxed words") != std::string::npos)
      ++withText;
    else
      EXPECT_EQ(seen.BoxTexts[i], "") << boxes;
    EXPECT_NEAR(seen.BoxTwips[i].cx, 2880, 20) << boxes;
    EXPECT_NEAR(seen.BoxTwips[i].cy, 1440, 20) << boxes;
  }
  EXPECT_EQ(withText, 1) << boxes;
  auto& table = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  EXPECT_NE(table.GetPlainText(0, table.DocumentEndLogPosition()).find(u"after"), String::npos);
}

// The floating pictures of the first section's header: their pixel sizes.
std::vector<TSize> HeaderPicturePixels(TdxDocumentModel& AModel) {
  std::vector<TSize> result;
  const TdxSectionHeaderFooterBase* part =
      AModel.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd);
  if (part == nullptr) return result;
  auto& table = *static_cast<TdxPieceTable*>(part->PieceTable());
  for (int32_t i = 0; i < table.Runs()->Count(); ++i)
    if (auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(table.Runs()->GetItem(i)))
      if (auto* picture = dynamic_cast<TdxPictureFloatingObjectContent*>(anchor->Content()))
        result.push_back(picture->Image()->SizeInPixels());
  return result;
}

// A floating picture of 24 x 12 pixels, shown at 720 x 360 twips, in the first section's header.
void AddHeaderPicture(TdxDocumentModel& AModel) {
  auto& header = *static_cast<TdxPieceTable*>(
      AModel.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  const std::unique_ptr<TdxOfficeImage> png = TdxOfficeImage::CreateImage(
      platform::EncodeBitmap(platform::Bitmap::Filled(24, 12, 0xFF20C040u), platform::PictureKind::Png));
  TdxFloatingObjectAnchorRun* logo = header.InsertFloatingObjectAnchor(0);
  logo->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(logo, *png));
  logo->FloatingObjectProperties()->SetActualSize(AModel.UnitConverter()->TwipsToModelUnits(TSize{720, 360}));
}

TEST_F(DocDocumentInterop, LibreOfficeShowsOurFloatingPicturesAndTextBoxes) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-floating-save");
  TdxDocumentModel source;
  {
    const std::string rtf = "{\\rtf1\\ansi {\\header\\pard\\plain Head words\\par}\\pard\\plain \\par}";
    platform::MemoryStream input(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    LoadDocumentRtfContent(source, input);
  }
  BuildFloatingDocument(source);
  AddHeaderPicture(source);
  ExpectFloatingDocument(source);
  ASSERT_EQ(HeaderPicturePixels(source), std::vector<TSize>{(TSize{24, 12})});
  const fs::path file = scratch.Folder / "floating.doc";
  {
    platform::MemoryStream saved;
    SaveDocumentDocContent(source, saved);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(saved.Data().data()), static_cast<std::streamsize>(saved.Size()));
  }
  ASSERT_TRUE(Convert(scratch, file, "docx", scratch.Folder / "docx"));
  const std::vector<uint8_t> docx = ReadFile(scratch.Folder / "docx" / "floating.docx");
  ASSERT_FALSE(docx.empty());
  TdxDocumentModel reopened;
  platform::MemoryStream theirs(docx);
  LoadDocumentOpenXmlContent(reopened, theirs);
  ExpectFloatingDocument(reopened);
  EXPECT_EQ(HeaderPicturePixels(reopened), std::vector<TSize>{(TSize{24, 12})});
}

TEST_F(DocDocumentInterop, LibreOfficeFindsEveryPictureWhenTheTextNeedsMoreThanOneCluster) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  // 1,100 floating pictures fill the main text's first cluster of shape ids and spill into its
  // second; the header's picture then lives in the third.
  constexpr int32_t Count = 1100;
  TScratch scratch("doc-interop-clusters");
  TdxDocumentModel source;
  {
    const std::string rtf = "{\\rtf1\\ansi {\\header\\pard\\plain Head words\\par}\\pard\\plain Body\\par}";
    platform::MemoryStream input(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    LoadDocumentRtfContent(source, input);
  }
  auto& main = static_cast<TdxPieceTable&>(*source.MainPieceTable());
  const std::unique_ptr<TdxOfficeImage> small = TdxOfficeImage::CreateImage(
      platform::EncodeBitmap(platform::Bitmap::Filled(8, 6, 0xFF2040C0u), platform::PictureKind::Png));
  for (int32_t i = 0; i < Count; ++i) {
    TdxFloatingObjectAnchorRun* picture = main.InsertFloatingObjectAnchor(0);
    picture->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(picture, *small));
    picture->FloatingObjectProperties()->SetActualSize(
        source.UnitConverter()->TwipsToModelUnits(TSize{120, 90}));
    picture->FloatingObjectProperties()->SetOffset(TPoint{(i % 40) * 150, (i / 40) * 100});
  }
  AddHeaderPicture(source);
  TdxDocumentModel reopened;
  ASSERT_TRUE(ThroughTheirDocx(scratch, source, "clusters", reopened));
  const TFloatingSeen seen = FloatingSeen(reopened);
  EXPECT_EQ(seen.PicturePixels.size(), static_cast<size_t>(Count));
  for (const TSize& pixels : seen.PicturePixels) ASSERT_EQ(pixels, (TSize{8, 6}));
  EXPECT_EQ(HeaderPicturePixels(reopened), std::vector<TSize>{(TSize{24, 12})});
}

// The wrap of the first floating picture of the main text.
TdxFloatingObjectTextWrapType FirstPictureWrap(TdxDocumentModel& AModel) {
  auto& table = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  for (int32_t i = 0; i < table.Runs()->Count(); ++i)
    if (auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(table.Runs()->GetItem(i)))
      if (dynamic_cast<TdxPictureFloatingObjectContent*>(anchor->Content()) != nullptr)
        return anchor->FloatingObjectProperties()->TextWrapType();
  ADD_FAILURE() << "no floating picture";
  return TdxFloatingObjectTextWrapType::None;
}

TEST_F(DocDocumentInterop, TightWrappingAroundAPictureGoesBothWays) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-tight");
  TdxDocumentModel source;
  BuildFloatingDocument(source);
  auto& main = *static_cast<TdxPieceTable*>(source.MainPieceTable());
  for (int32_t i = 0; i < main.Runs()->Count(); ++i)
    if (auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(main.Runs()->GetItem(i)))
      if (dynamic_cast<TdxPictureFloatingObjectContent*>(anchor->Content()) != nullptr)
        anchor->FloatingObjectProperties()->SetTextWrapType(TdxFloatingObjectTextWrapType::Tight);
  // Ours, opened by LibreOffice: it wraps along the outline we wrote.
  TdxDocumentModel reopened;
  ASSERT_TRUE(ThroughTheirDocx(scratch, source, "tight", reopened));
  EXPECT_EQ(FirstPictureWrap(reopened), TdxFloatingObjectTextWrapType::Tight);
  // Its DOC of the same wrap, with an outline of its own, reads as tight wrapping here.
  TdxDocumentModel read;
  ASSERT_TRUE(TheirsOf(scratch, WriteOurDocx(scratch, source, "tight.docx"), "doc", read));
  EXPECT_EQ(FirstPictureWrap(read), TdxFloatingObjectTextWrapType::Tight);
}

std::string Squeezed(const std::string& AText) {
  std::string result;
  for (const char c : AText)
    if (std::isalpha(static_cast<unsigned char>(c)) != 0) result.push_back(c);
  return result;
}

TEST_F(DocDocumentInterop, WeReadTheShapesOfALibreOfficeGroupWhereItShowsThem) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-group");
  const fs::path source = WriteText(scratch, "group.fodt", R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.text"><office:body><office:text>
<text:p>Body <draw:g text:anchor-type="paragraph"><draw:rect svg:x="1cm" svg:y="1cm" svg:width="4cm" svg:height="2cm"><text:p>Left</text:p></draw:rect><draw:rect svg:x="6cm" svg:y="2cm" svg:width="3cm" svg:height="1cm"><text:p>Right</text:p></draw:rect></draw:g>text</text:p>
</office:text></office:body></office:document>)");
  TdxDocumentModel read;
  ASSERT_TRUE(TheirsOf(scratch, source, "doc", read));
  // The two rectangles of the group, with their text, sizes and their places to each other.
  auto& main = *static_cast<TdxPieceTable*>(read.MainPieceTable());
  const TdxDocumentModelUnitConverter& units = *read.UnitConverter();
  std::vector<std::pair<std::string, std::array<int32_t, 4>>> boxes;
  for (int32_t i = 0; i < main.Runs()->Count(); ++i)
    if (auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(main.Runs()->GetItem(i)))
      if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content())) {
        const TdxPieceTable& text = *box->TextBox()->PieceTable();
        const TdxFloatingObjectProperties& p = *anchor->FloatingObjectProperties();
        boxes.push_back(
            {Squeezed(platform::ToUtf8(text.GetPlainText(0, text.DocumentEndLogPosition()))),
             {units.ModelUnitsToTwips(p.Offset().X), units.ModelUnitsToTwips(p.Offset().Y),
              units.ModelUnitsToTwips(p.ActualSize().cx), units.ModelUnitsToTwips(p.ActualSize().cy)}});
      }
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].first, "Left");
  EXPECT_EQ(boxes[1].first, "Right");
  EXPECT_NEAR(boxes[0].second[2], 2268, 20);  // 4 x 2 cm
  EXPECT_NEAR(boxes[0].second[3], 1134, 20);
  EXPECT_NEAR(boxes[1].second[2], 1701, 20);  // 3 x 1 cm
  EXPECT_NEAR(boxes[1].second[3], 567, 20);
  EXPECT_NEAR(boxes[1].second[0] - boxes[0].second[0], 2835, 20);  // 5 cm to the right
  EXPECT_NEAR(boxes[1].second[1] - boxes[0].second[1], 567, 20);   // and 1 cm lower
}

// A text too long for its frame flows on into the frame linked after it.
constexpr const char* LinkedFramesFodt =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.text"><office:body><office:text>
<text:p>Body <draw:frame draw:name="First" text:anchor-type="paragraph" svg:x="1cm" svg:y="1cm" svg:width="4cm" svg:height="1cm"><draw:text-box draw:chain-next-name="Second"><text:p>One two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen seventeen eighteen nineteen twenty.</text:p></draw:text-box></draw:frame><draw:frame draw:name="Second" text:anchor-type="paragraph" svg:x="8cm" svg:y="1cm" svg:width="4cm" svg:height="3cm"><draw:text-box/></draw:frame>text</text:p>
</office:text></office:body></office:document>)";

TEST_F(DocDocumentInterop, WeReadLibreOfficeLinkedFramesAsTwoBoxesAndItReadsOursBack) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-linked");
  TdxDocumentModel read;
  ASSERT_TRUE(TheirsOf(scratch, WriteText(scratch, "linked.fodt", LinkedFramesFodt), "doc", read));
  const TFloatingSeen seen = FloatingSeen(read);
  // Both frames are there. LibreOffice does not cut the shared story where its layout moved on
  // to the second frame, so the first box holds the whole text and the second one none.
  ASSERT_EQ(seen.BoxTexts.size(), 2u);
  EXPECT_EQ(Squeezed(seen.BoxTexts[0]),
            Squeezed("One two three four five six seven eight nine ten eleven twelve "
                     "thirteen fourteen fifteen sixteen seventeen eighteen "
                     "nineteen twenty."))
      << "'" << seen.BoxTexts[0] << "' '" << seen.BoxTexts[1] << "'";
  EXPECT_EQ(Squeezed(seen.BoxTexts[1]), "");
  for (const TSize& size : seen.BoxTwips) EXPECT_NEAR(size.cx, 2268, 30);  // 4 cm
  EXPECT_NEAR(seen.BoxTwips[1].cy, 1701, 30);                              // 3 cm
  // Saved by us and opened by LibreOffice, both frames and the text are still there.
  TdxDocumentModel again;
  ASSERT_TRUE(Through(scratch, read, "ours", "doc", again));
  const TFloatingSeen back = FloatingSeen(again);
  std::string texts;
  for (const std::string& text : back.BoxTexts) texts += Squeezed(text);
  EXPECT_EQ(back.BoxTexts.size(), 2u);
  EXPECT_EQ(texts, Squeezed(seen.BoxTexts[0]));
}

TEST_F(DocDocumentInterop, WeReadLibreOfficeFloatingPicturesAndTextBoxes) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-floating-open");
  TdxDocumentModel source;
  BuildFloatingDocument(source);
  TdxDocumentModel read;
  ASSERT_TRUE(TheirsOf(scratch, WriteOurDocx(scratch, source, "floating.docx"), "doc", read));
  ExpectFloatingDocument(read, true);
}

// Three headings in a sans-serif bold and three tables of twenty bordered rows, as a word
// processor writes them in RTF.
std::string TableHeavyRtf() {
  std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
      "{\\stylesheet{\\s0\\f0\\fs24 Normal;}{\\s1\\b\\f1\\fs32\\sb240\\sa120\\sbasedon0\\snext0 heading 1;}}";
  const std::string border = "\\brdrs\\brdrw10";
  std::string cell;
  for (const char* side : {"t", "l", "b", "r"}) cell += std::string("\\clbrdr") + side + border;
  for (int t = 0; t < 3; ++t) {
    rtf += "\\pard\\plain\\s1\\b\\f1\\fs32\\sb240\\sa120 Section heading " + std::to_string(t) + "\\par";
    for (int r = 0; r < 20; ++r) {
      rtf += "\\trowd\\trgaph108\\trleft-108" + cell + "\\cellx3000" + cell + "\\cellx6000" + cell +
             "\\cellx9000";
      const std::string row = std::to_string(r);
      rtf += "\\pard\\plain\\intbl\\f0\\fs20 Row " + row + " cell a\\cell Row " + row + " cell b\\cell Row " +
             row + " cell c\\cell\\row";
    }
    rtf += "\\pard\\plain\\f0\\fs24 After the table some body text.\\par";
  }
  return rtf + "}";
}

// The fonts of a PDF by name, without the subset prefix.
std::vector<std::string> PdfFonts(const fs::path& AFile) {
  std::istringstream lines(pdftools::RunCommand("pdffonts " + pdftools::Quoted(AFile) + " 2>/dev/null"));
  std::vector<std::string> fonts;
  std::string line;
  for (int i = 0; std::getline(lines, line); ++i) {
    if (i < 2 || line.empty()) continue;  // the heading and its rule
    std::string name = line.substr(0, line.find(' '));
    if (const size_t plus = name.find('+'); plus != std::string::npos) name = name.substr(plus + 1);
    fonts.push_back(name);
  }
  std::sort(fonts.begin(), fonts.end());
  fonts.erase(std::unique(fonts.begin(), fonts.end()), fonts.end());
  return fonts;
}

// LibreOffice lays our DOC of a table-heavy document out on the pages of the original, with the
// headings' font: paragraphs without borders carry no border padding that would make every row
// several lines high.
TEST_F(DocDocumentInterop, LibreOfficeLaysOurTableHeavyDocOutLikeTheOriginal) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "poppler's pdfinfo and pdftotext are not installed";
  TScratch scratch("doc-interop-tables-pages");
  const std::string rtf = TableHeavyRtf();
  const fs::path original = WriteText(scratch, "original.rtf", rtf);
  TdxDocumentModel source;
  LoadRtf(source, rtf);
  const fs::path ours = scratch.Folder / "ours.doc";
  {
    platform::MemoryStream saved;
    SaveDocumentDocContent(source, saved);
    std::ofstream out(ours, std::ios::binary);
    out.write(reinterpret_cast<const char*>(saved.Data().data()), static_cast<std::streamsize>(saved.Size()));
  }
  const fs::path pdf = scratch.Folder / "pdf";
  ASSERT_TRUE(Convert(scratch, original, "pdf", pdf));
  ASSERT_TRUE(Convert(scratch, ours, "pdf", pdf));
  const int originalPages = pdftools::PageCount(pdf / "original.pdf");
  const int ourPages = pdftools::PageCount(pdf / "ours.pdf");
  ASSERT_GT(originalPages, 0);
  EXPECT_LE(std::abs(ourPages - originalPages), 1) << originalPages << " pages, ours " << ourPages;
  const std::vector<std::string> fonts = PdfFonts(pdf / "ours.pdf");
  EXPECT_EQ(fonts, PdfFonts(pdf / "original.pdf"));
  EXPECT_NE(std::find(fonts.begin(), fonts.end(), "LiberationSans-Bold"), fonts.end());
}

// How many pictures a PDF shows.
int PdfPictureCount(const fs::path& AFile) {
  std::istringstream lines(
      pdftools::RunCommand("pdfimages -list " + pdftools::Quoted(AFile) + " 2>/dev/null"));
  std::string line;
  int count = 0;
  for (int i = 0; std::getline(lines, line); ++i)
    if (i >= 2 && line.find(" image ") != std::string::npos) ++count;
  return count;
}

// Pictures of the text, of a table's cells, of a header and of a hyperlink's result all show
// in LibreOffice's layout of our DOC as in its layout of the original.
TEST_F(DocDocumentInterop, LibreOfficeShowsEveryPictureOfOurDocWhereverItStands) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "poppler's pdfinfo and pdftotext are not installed";
  TScratch scratch("doc-interop-pictures-everywhere");
  const auto picture = [](int32_t AWidth, int32_t AHeight, uint32_t AColor) {
    return "{\\pict\\pngblip\\picw" + std::to_string(AWidth) + "\\pich" + std::to_string(AHeight) +
           "\\picwgoal" + std::to_string(AWidth * 15) + "\\pichgoal" + std::to_string(AHeight * 15) + " " +
           PngHex(AWidth, AHeight, AColor) + "}";
  };
  const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\header\\pard Head " +
                          picture(30, 20, 0xFF00FF00u) + "\\par}\\pard One " + picture(40, 20, 0xFFFF0000u) +
                          " two " + picture(20, 40, 0xFF0000FFu) +
                          "\\par\\trowd\\cellx3000\\cellx6000\\pard\\intbl " + picture(25, 25, 0xFFFFFF00u) +
                          "\\cell " + picture(35, 15, 0xFF00FFFFu) +
                          "\\cell\\row\\pard Link {\\field{\\*\\fldinst HYPERLINK \"http://example.org\"}"
                          "{\\fldrslt " +
                          picture(15, 35, 0xFFFF00FFu) + "}}\\par}";
  const fs::path original = WriteText(scratch, "original.rtf", rtf);
  TdxDocumentModel source;
  LoadRtf(source, rtf);
  const fs::path ours = scratch.Folder / "ours.doc";
  {
    platform::MemoryStream saved;
    SaveDocumentDocContent(source, saved);
    std::ofstream out(ours, std::ios::binary);
    out.write(reinterpret_cast<const char*>(saved.Data().data()), static_cast<std::streamsize>(saved.Size()));
  }
  const fs::path pdf = scratch.Folder / "pdf";
  ASSERT_TRUE(Convert(scratch, original, "pdf", pdf));
  ASSERT_TRUE(Convert(scratch, ours, "pdf", pdf));
  const int pictures = PdfPictureCount(pdf / "original.pdf");
  EXPECT_GE(pictures, 6);  // a picture with transparency may be drawn in more than one part
  EXPECT_EQ(PdfPictureCount(pdf / "ours.pdf"), pictures);
}

// Our linked text boxes, wrap outline and picture bullet through LibreOffice's DOC: it keeps
// the outline (scaled by a hair), the picture bullet and the first box's story; it keeps no
// chain (the second box comes back as an empty box of its own), which our own DOC round trip
// carries.
TEST_F(DocDocumentInterop, OutlinesAndPictureBulletsComeBackFromLibreOfficesDoc) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-floating-extras");
  TdxDocumentModel model;
  floatingextras::BuildFloatingExtrasDocument(model);
  TdxDocumentModel again;
  ASSERT_TRUE(Through(scratch, model, "extras", "doc", again));
  const std::string described = floatingextras::DescribeFloatingExtras(again, false);
  EXPECT_NE(described.find("text=\"The story starts here and goes on in the next box\""), std::string::npos)
      << described;
  EXPECT_NE(described.find("picture wrap=2"), std::string::npos) << described;
  EXPECT_NE(described.find("list paragraph 1 bullet=picture 6x6"), std::string::npos) << described;
  EXPECT_TRUE(floatingextras::OutlinesMatch(floatingextras::PictureOutline(again),
                                            floatingextras::CutCornerOutline(), 216));
}

TEST_F(DocDocumentInterop, DrawnShapesComeBackFromLibreOfficesDocAndDocxWithTheirKindAndSize) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("doc-interop-drawn-shapes");
  TdxDocumentModel model;
  drawnshapes::AddDrawnShapes(model);
  for (const std::string format : {"doc", "docx"}) {
    SCOPED_TRACE(format);
    TdxDocumentModel again;
    ASSERT_TRUE(Through(scratch, model, "shapes-" + format, format, again));
    drawnshapes::ExpectEllipseAndArrow(drawnshapes::ShapesOf(model), drawnshapes::ShapesOf(again));
  }
}

// The long straight lines a drawn page shows: how many horizontal lines at least AMinLength
// pixels long, and how many vertical ones, each counted once however thick it is drawn.
std::pair<int, int> LongLines(const pdftools::GreyPage& APage, int AMinLength) {
  const auto dark = [&](int AX, int AY) {
    return static_cast<unsigned char>(APage.Pixels[static_cast<size_t>(AY) * APage.Width + AX]) < 128;
  };
  const auto count = [&](int AOuter, int AInner, auto&& ADarkAt) {
    int lines = 0;
    bool previous = false;
    for (int o = 0; o < AOuter; ++o) {
      int run = 0, longest = 0;
      for (int i = 0; i < AInner; ++i) longest = std::max(longest, run = ADarkAt(o, i) ? run + 1 : 0);
      const bool line = longest >= AMinLength;
      if (line && !previous) ++lines;
      previous = line;
    }
    return lines;
  };
  return {count(APage.Height, APage.Width, [&](int AY, int AX) { return dark(AX, AY); }),
          count(APage.Width, APage.Height, [&](int AX, int AY) { return dark(AX, AY); })};
}

// A three-row table whose borders come from its table style alone, its middle row empty:
// LibreOffice draws our DOC of it with every row's borders, four lines across and three down.
TEST_F(DocDocumentInterop, LibreOfficeDrawsTheStyleBordersOfEveryRowOfOurTable) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "poppler's pdfinfo and pdftotext are not installed";
  TScratch scratch("doc-interop-style-borders");
  TdxDocumentModel source;
  LoadRtf(source,
          "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Before\\par"
          "\\trowd\\cellx3000\\cellx6000\\pard\\intbl a\\cell b\\cell\\row"
          "\\trowd\\cellx3000\\cellx6000\\pard\\intbl\\cell\\cell\\row"
          "\\trowd\\cellx3000\\cellx6000\\pard\\intbl c\\cell d\\cell\\row\\pard After\\par}");
  GiveFirstTableASimpleGridStyle(source);
  const fs::path ours = scratch.Folder / "ours.doc";
  {
    platform::MemoryStream saved;
    SaveDocumentDocContent(source, saved);
    std::ofstream out(ours, std::ios::binary);
    out.write(reinterpret_cast<const char*>(saved.Data().data()), static_cast<std::streamsize>(saved.Size()));
  }
  const fs::path pdf = scratch.Folder / "pdf";
  ASSERT_TRUE(Convert(scratch, ours, "pdf", pdf));
  // At 100 dpi the table is about 417 pixels wide and its three rows about 60 high.
  const pdftools::GreyPage page = pdftools::RenderPage(pdf / "ours.pdf", 1, 100, scratch.Folder / "page");
  ASSERT_GT(page.Width, 0);
  const auto [across, down] = LongLines(page, 45);
  EXPECT_EQ(across, 4);
  EXPECT_EQ(down, 3);
}

}  // namespace
