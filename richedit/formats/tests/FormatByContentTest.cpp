#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/OLEDocument.h"
#include "platform/testing/LocaleScope.h"
#include "platform/testing/TestSupport.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/FormatByContent.h"
#include "richedit/formats/tests/FormatsTestSupport.h"

namespace {

using F = TdxRichEditDocumentFormat;

// A compound file with one stream of each name (and enough bytes to pass for a file).
std::string CompoundFile(std::initializer_list<const char16_t*> AStreams) {
  platform::MemoryStream target;
  {
    TdxOLEDocument document(&target, TdxOLEDocumentMode::dmWriting);
    document.CreateDirEntry(u"Root Entry", TdxOLEDocumentDirectoryEntryType::ET_ROOT, false);
    for (const char16_t* name : AStreams) {
      const std::string content(4096, 'x');
      document.CreateStream(nullptr, name)->WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
    }
    document.Commit();
  }
  return std::string(target.Data().begin(), target.Data().end());
}

// A ZIP package with the named entries, each holding its text.
std::string Package(std::initializer_list<std::pair<const char16_t*, std::string>> AEntries) {
  platform::MemoryStream target;
  platform::ZipWriter writer(target);
  for (const auto& [name, text] : AEntries)
    writer.Add(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  writer.Finish();
  return std::string(target.Data().begin(), target.Data().end());
}

const std::string kXml = "<?xml version=\"1.0\"?><x/>";

std::string DocxBytes() {
  return Package({{u"[Content_Types].xml", kXml}, {u"_rels/.rels", kXml}, {u"word/document.xml", kXml}});
}
std::string XlsxBytes() { return Package({{u"[Content_Types].xml", kXml}, {u"xl/workbook.xml", kXml}}); }
std::string OdfBytes(const char* AMime) { return Package({{u"mimetype", AMime}, {u"content.xml", kXml}}); }

TdxRichEditDocumentFormat ByContent(const std::string& ABytes, F ANamed) {
  platform::MemoryStream stream(std::vector<uint8_t>(ABytes.begin(), ABytes.end()));
  stream.SetPosition(0);
  const F result = dxDocumentFormatByContent(stream, ANamed, u"/tmp/x.name");
  EXPECT_EQ(stream.Position(), 0);  // the reader starts where the look started
  return result;
}

}  // namespace

// What other office suites open whatever the name: the signature decides where the name says
// another format; a file named as text keeps markup as text, and what shows nothing of ours is the
// name's.
TEST(TdxFormatByContent, TheContentDecidesWhereTheNameDisagrees) {
  const std::string doc = CompoundFile({u"WordDocument", u"1Table"});
  const std::string encryptedDocx = CompoundFile({u"EncryptionInfo", u"EncryptedPackage"});
  const std::string otherCompound = CompoundFile({u"Contents"});
  const std::string rtf = "{\\rtf1\\ansi text}";
  const std::string html = "\xEF\xBB\xBF\r\n  <!DOCTYPE HTML><html><body>x</body></html>";
  struct TCase {
    const char* What;
    std::string Bytes;
    F Named, Expected;
  };
  const TCase cases[] = {
      {"DOCX named .doc", DocxBytes(), F::Doc, F::OpenXml},
      {"DOCX named .rtf", DocxBytes(), F::Rtf, F::OpenXml},
      {"DOCX named .txt", DocxBytes(), F::PlainText, F::OpenXml},
      {"DOC named .docx", doc, F::OpenXml, F::Doc},
      {"DOC named .html", doc, F::Html, F::Doc},
      {"DOC named .txt", doc, F::PlainText, F::Doc},
      {"encrypted DOCX named .doc", encryptedDocx, F::Doc, F::OpenXml},
      {"encrypted DOCX named .docx", encryptedDocx, F::OpenXml, F::OpenXml},
      {"another compound file named .doc", otherCompound, F::Doc, F::Doc},
      {"RTF named .doc", rtf, F::Doc, F::Rtf},
      {"RTF named .docx", rtf, F::OpenXml, F::Rtf},
      {"RTF named .htm", rtf, F::Html, F::Rtf},
      {"RTF named .txt", rtf, F::PlainText, F::PlainText},
      {"HTML named .doc", html, F::Doc, F::Html},
      {"HTML named .rtf", "<html lang=\"ru\">x</html>", F::Rtf, F::Html},
      {"HTML named .txt", html, F::PlainText, F::PlainText},
      {"a <header> is no page", "<header>x</header>", F::Doc, F::Doc},
      {"text named .doc", "just words", F::Doc, F::Doc},
      {"two bytes", "PK", F::OpenXml, F::OpenXml},
      {"a damaged package named .doc", std::string("PK\x03\x04 cut short", 14), F::Doc, F::Doc},
      {"a damaged compound file", doc.substr(0, 2000), F::OpenXml, F::OpenXml},
      {"empty", "", F::Rtf, F::Rtf},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(ByContent(c.Bytes, c.Named), c.Expected);
  }
}

// A workbook or an OpenDocument text is no document of ours: the refusal names the file, in the
// interface's language.
TEST(TdxFormatByContent, AWorkbookOrAnOpenDocumentTextIsRefusedNamingTheFile) {
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  const std::string xls = CompoundFile({u"Workbook"});
  const String workbook = u"Файл \"/tmp/x.name\" — электронная таблица, а не текстовый документ.";
  struct TCase {
    const char* What;
    std::string Bytes;
    F Named;
    String Message;
  };
  const TCase cases[] = {
      {"XLS named .doc", xls, F::Doc, workbook},
      {"XLS named .docx", xls, F::OpenXml, workbook},
      {"XLSX named .doc", XlsxBytes(), F::Doc, workbook},
      {"ODS named .rtf", OdfBytes("application/vnd.oasis.opendocument.spreadsheet"), F::Rtf, workbook},
      {"ODT named .doc", OdfBytes("application/vnd.oasis.opendocument.text"), F::Doc,
       u"Файл \"/tmp/x.name\" — текст OpenDocument (ODT), а такие документы не открываются."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_THROW_MESSAGE(ByContent(c.Bytes, c.Named), EdxRichEditException, c.Message);
  }
  // A package named DOCX is left to the DOCX reader, which says what it is not.
  EXPECT_EQ(ByContent(XlsxBytes(), F::OpenXml), F::OpenXml);
}

// The model's file load and the import front end read a renamed file in the format its content
// shows, and the document remembers that format for the next save.
TEST_F(FormatsTest, ARenamedFileIsReadInTheFormatItsContentShows) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("rformats_renamed_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const platform::ScopeExit remove([&] { std::filesystem::remove_all(folder); });
  const auto file = [&](const char* AName, const std::string& ABytes) {
    std::ofstream(folder / AName, std::ios::binary) << ABytes;
    return platform::FromUtf8((folder / AName).string());
  };
  const String docxAsDoc = file("report.doc", DocxBytes());
  const String docAsDocx = file("old.docx", CompoundFile({u"WordDocument"}));
  const String rtfAsDoc = file("letter.doc", "{\\rtf1 x}");

  LoadDocumentFromFile(Model(), docxAsDoc, F::Undefined);
  LoadDocumentFromFile(Model(), docAsDocx, F::Undefined);
  TdxDocumentImportHelper helper(&Model());
  EXPECT_TRUE(helper.ImportFromFileAutodetectFormat(rtfAsDoc, ImportService().get()));
  EXPECT_EQ(TFormatDoubleLog::Loaded, (std::vector<F>{F::OpenXml, F::Doc, F::Rtf}));
  EXPECT_EQ(TdxDocumentFormatSettings::Of(Model()).DocumentSaveOptions().CurrentFormat(), F::Doc);
}
