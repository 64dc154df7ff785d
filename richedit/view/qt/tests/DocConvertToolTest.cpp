#include <gtest/gtest.h>
#include <locale.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testing/OfficeInterop.h"
#include "platform/testing/PdfTools.h"
#include "platform/zip/Zip.h"

// The conversion tool run as a batch job would run it: a fresh process, no display.
namespace {

namespace fs = std::filesystem;

struct TToolRun {
  int ExitCode = -1;
  std::string Errors;
};

class DocConvertToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef OFFICE_DOCCONVERT
    GTEST_SKIP() << "the conversion tool is built with the benchmarks (OFFICE_BENCH=ON)";
#endif
  }
  // The paths are the test's own, in its private folder. ALocale, when given, is the desktop's
  // LANG the tool runs under (no other locale variable set).
  TToolRun Run(const fs::path& AInput, const fs::path& AOutput, const std::string& ALocale = std::string()) {
    TToolRun result;
#ifdef OFFICE_DOCCONVERT
    const fs::path errors = Scratch.Folder / "errors.txt";
    const std::string locale = ALocale.empty()
                                   ? std::string()
                                   : "-u LC_ALL -u LC_NUMERIC -u LC_CTYPE -u LANGUAGE LANG=" + ALocale + " ";
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + locale + "'" +
                                OFFICE_DOCCONVERT + "' '" + AInput.string() + "' '" + AOutput.string() +
                                "' 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errors);
    result.Errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
#else
    (void)AInput, (void)AOutput, (void)ALocale;  // without the tool the tests are skipped before they run it
#endif
    return result;
  }
  fs::path Write(const std::string& AName, const std::string& AContent) {
    const fs::path file = Scratch.Folder / AName;
    std::ofstream(file, std::ios::binary) << AContent;
    return file;
  }
  static std::string Read(const fs::path& AFile) {
    std::ifstream in(AFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  officeinterop::TScratch Scratch{"docconvert"};
};

const char* const kRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Converted words\\par\\page Second "
    "page\\par}";

}  // namespace

TEST_F(DocConvertToolTest, ConvertsToPdfDocxDocRtfHtmlAndText) {
  const fs::path input = Write("in.rtf", kRtf);
  for (const char* name : {"out.pdf", "out.docx", "out.doc", "out.rtf", "out.html", "out.txt"}) {
    SCOPED_TRACE(name);
    const TToolRun run = Run(input, Scratch.Folder / name);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_TRUE(fs::exists(Scratch.Folder / name));
  }
  EXPECT_EQ(Read(Scratch.Folder / "out.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(Read(Scratch.Folder / "out.docx").substr(0, 2), "PK");
  EXPECT_EQ(Read(Scratch.Folder / "out.rtf").substr(0, 6), "{\\rtf1");
  EXPECT_NE(Read(Scratch.Folder / "out.txt").find("Converted words"), std::string::npos);
  // The compound file's signature.
  EXPECT_EQ(Read(Scratch.Folder / "out.doc").substr(0, 4), "\xD0\xCF\x11\xE0");
  EXPECT_NE(Read(Scratch.Folder / "out.html").find("Converted words"), std::string::npos);
  // DOC and HTML read back too.
  for (const char* name : {"out.doc", "out.html"}) {
    SCOPED_TRACE(name);
    const TToolRun back = Run(Scratch.Folder / name, Scratch.Folder / (std::string(name) + ".txt"));
    ASSERT_EQ(back.ExitCode, 0) << back.Errors;
    EXPECT_NE(Read(Scratch.Folder / (std::string(name) + ".txt")).find("Converted words"), std::string::npos);
  }
  // What was saved converts again: DOCX to PDF gives the same words and pages.
  const TToolRun again = Run(Scratch.Folder / "out.docx", Scratch.Folder / "again.pdf");
  ASSERT_EQ(again.ExitCode, 0) << again.Errors;
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  for (const char* name : {"out.pdf", "again.pdf"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(pdftools::PageCount(Scratch.Folder / name), 2);
    EXPECT_EQ(pdftools::Words(pdftools::PageText(Scratch.Folder / name)),
              (std::vector<std::string>{"Converted", "words", "Second", "page"}));
  }
}

TEST_F(DocConvertToolTest, AFileThatDoesNotLoadReportsItsReadersMessageAndWritesNothing) {
  struct TCase {
    const char* Name;
    std::string Content;
    const char* Message;
  };
  const TCase cases[] = {
      {"broken.rtf", "{\\rtf1\\ansi\\pard {\\field{\\*\\fldinst PAGE}", "Invalid RTF file"},
      {"broken.docx", "PK\x03\x04 this is no zip package", "Invalid OpenXml file"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path input = Write(c.Name, c.Content);
    for (const char* output : {"never.pdf", "never.docx"}) {
      const TToolRun run = Run(input, Scratch.Folder / output);
      EXPECT_EQ(run.ExitCode, 1);
      EXPECT_NE(run.Errors.find(c.Message), std::string::npos) << run.Errors;
      EXPECT_FALSE(fs::exists(Scratch.Folder / output));
    }
  }
  // An existing output stays as it was.
  const fs::path kept = Write("kept.pdf", "old bytes");
  EXPECT_EQ(Run(Scratch.Folder / "broken.rtf", kept).ExitCode, 1);
  EXPECT_EQ(Read(kept), "old bytes");
}

TEST_F(DocConvertToolTest, TruncatedFilesFailCleanly) {
  const fs::path input = Write("in.rtf", kRtf);
  ASSERT_EQ(Run(input, Scratch.Folder / "whole.docx").ExitCode, 0);
  const std::string whole = Read(Scratch.Folder / "whole.docx");
  // A package cut anywhere loses its central directory: every cut fails with the reader's message.
  for (size_t length : {whole.size() / 2, whole.size() - 1, whole.size() - 30, size_t{10}}) {
    SCOPED_TRACE(length);
    const fs::path cut = Write("cut.docx", whole.substr(0, length));
    const TToolRun run = Run(cut, Scratch.Folder / "cut.pdf");
    // A clean failure: an exit code of ours (no crash, no sanitizer report) and no output.
    EXPECT_EQ(run.ExitCode, 1) << run.Errors;
    EXPECT_NE(run.Errors.find("Invalid OpenXml file"), std::string::npos) << run.Errors;
    EXPECT_FALSE(fs::exists(Scratch.Folder / "cut.pdf"));
  }
  // RTF is read as far as it goes, as other readers do; a cut inside a field is an invalid file.
  const std::string rtf = "{\\rtf1\\ansi\\pard Before {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} after\\par}";
  for (size_t length = 1; length < rtf.size(); length += 7) {
    SCOPED_TRACE(length);
    const fs::path cut = Write("cut.rtf", rtf.substr(0, length));
    const TToolRun run = Run(cut, Scratch.Folder / "cut.txt");
    EXPECT_TRUE(run.ExitCode == 0 || run.ExitCode == 1) << run.Errors;
    EXPECT_EQ(run.Errors.find("Sanitizer"), std::string::npos) << run.Errors;
    EXPECT_EQ(fs::exists(Scratch.Folder / "cut.txt"), run.ExitCode == 0);
    fs::remove(Scratch.Folder / "cut.txt");
  }
  const TToolRun insideField =
      Run(Write("field.rtf", rtf.substr(0, rtf.find("fldrslt"))), Scratch.Folder / "f.txt");
  EXPECT_EQ(insideField.ExitCode, 1);
  EXPECT_NE(insideField.Errors.find("Invalid RTF file"), std::string::npos) << insideField.Errors;
  EXPECT_FALSE(fs::exists(Scratch.Folder / "f.txt"));
}

TEST_F(DocConvertToolTest, AnUnknownOutputKindIsRefused) {
  const fs::path input = Write("in.rtf", kRtf);
  const TToolRun run = Run(input, Scratch.Folder / "out.odt");
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_FALSE(fs::exists(Scratch.Folder / "out.odt"));
}

namespace {

// What of a written file may differ between two runs: the PDF's creation time, the package's
// entry times and the generated identifier of its main part's relationship. The rest, as text.
std::string Comparable(const std::string& AKind, const std::string& ABytes) {
  if (AKind == "docx") {
    platform::ZipReader package(std::vector<uint8_t>(ABytes.begin(), ABytes.end()));
    std::string result;
    for (int32_t i = 0; i < package.Count(); ++i) {
      const std::vector<uint8_t> entry = package.Extract(package.Name(i));
      std::string text(entry.begin(), entry.end());
      for (size_t at = text.find("Id=\"R"); at != std::string::npos; at = text.find("Id=\"R", at + 1))
        for (size_t k = at + 5; k < text.size() && text[k] != '"'; ++k) text[k] = 'X';
      result += platform::ToUtf8(package.Name(i)) + ":\n" + text + "\n";
    }
    return result;
  }
  std::string text = ABytes;
  if (AKind == "pdf")
    for (const char* key : {"/CreationDate (", "/ModDate ("})
      for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
        for (size_t k = at + std::strlen(key); k < text.size() && text[k] != ')'; ++k) text[k] = 'X';
  return text;
}

}  // namespace

// The tool under a Russian desktop's locale writes the very files it writes under C.UTF-8: the
// toolkit sets the C library's locale from LANG, and no writer lets its decimal comma into a PDF
// operator, a CSS length or an XML attribute. The pages' fields count in plain digits.
TEST_F(DocConvertToolTest, FilesWrittenUnderARussianLocaleEqualThoseUnderC) {
  const locale_t russian = newlocale(LC_ALL_MASK, "ru_RU.UTF-8", static_cast<locale_t>(nullptr));
  if (russian == static_cast<locale_t>(nullptr))
    GTEST_SKIP() << "the locale ru_RU.UTF-8 is not installed (./build.sh deps generates it)";
  freelocale(russian);
  const fs::path input =
      Write("in.rtf",
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}"
            "{\\colortbl;\\red200\\green30\\blue90;}"
            "{\\header\\pard\\qc Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of "
            "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}} end\\par}"
            "\\pard\\li357\\fi-183\\sb113\\sa57\\sl276\\slmult1\\fs23 Half {\\cf1\\f1\\fs21 points} "
            "and more\\par"
            "\\trowd\\trgaph108\\cellx1517\\cellx4001\\pard\\intbl A\\cell B\\cell\\row"
            "\\pard\\qr\\expndtw7 Spaced\\par}");
  // Plain text is left out: it is written in the desktop's own code page, as it should be.
  const char* outputs[] = {"pdf", "html", "docx", "doc", "rtf"};
  for (const char* kind : outputs) {
    SCOPED_TRACE(kind);
    const auto writeBoth = [&] {
      for (const char* locale : {"C.UTF-8", "ru_RU.UTF-8"}) {
        const TToolRun run = Run(input, Scratch.Folder / (std::string(locale) + "." + kind), locale);
        ASSERT_EQ(run.ExitCode, 0) << locale << ": " << run.Errors;
      }
    };
    const auto written = [&](const char* ALocale) {
      return Comparable(kind, Read(Scratch.Folder / (std::string(ALocale) + "." + kind)));
    };
    writeBoth();
    // A DOC file holds the minute it was saved in: two runs either side of a minute's turn differ
    // there alone, and are written again (the next turn is a minute away).
    if (std::string(kind) == "doc" && written("ru_RU.UTF-8") != written("C.UTF-8")) writeBoth();
    EXPECT_EQ(written("ru_RU.UTF-8"), written("C.UTF-8"));
  }
  // What the Russian run wrote reads back under it as the C run's file does under C.
  for (const char* kind : {"docx", "doc", "html", "rtf"}) {
    SCOPED_TRACE(kind);
    for (const char* locale : {"C.UTF-8", "ru_RU.UTF-8"}) {
      const std::string name = std::string(locale) + "." + kind;
      const TToolRun run = Run(Scratch.Folder / name, Scratch.Folder / (name + ".rtf"), locale);
      ASSERT_EQ(run.ExitCode, 0) << locale << ": " << run.Errors;
    }
    EXPECT_EQ(Read(Scratch.Folder / (std::string("ru_RU.UTF-8.") + kind + ".rtf")),
              Read(Scratch.Folder / (std::string("C.UTF-8.") + kind + ".rtf")));
  }
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const std::vector<std::string> words =
      pdftools::Words(pdftools::PageText(Scratch.Folder / "ru_RU.UTF-8.pdf"));
  ASSERT_GE(words.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(words.begin(), words.begin() + 5),
            (std::vector<std::string>{"Page", "1", "of", "1", "end"}));
}
