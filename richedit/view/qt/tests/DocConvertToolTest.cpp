#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testing/OfficeInterop.h"
#include "platform/testing/PdfTools.h"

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
  // The paths are the test's own, in its private folder.
  TToolRun Run(const fs::path& AInput, const fs::path& AOutput) {
    TToolRun result;
#ifdef OFFICE_DOCCONVERT
    const fs::path errors = Scratch.Folder / "errors.txt";
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") + OFFICE_DOCCONVERT +
                                "' '" + AInput.string() + "' '" + AOutput.string() + "' 2>'" +
                                errors.string() + "'";
    const int status = std::system(command.c_str());
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errors);
    result.Errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
#else
    (void)AInput, (void)AOutput;  // without the tool the tests are skipped before they run it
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
