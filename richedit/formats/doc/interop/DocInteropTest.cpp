// A DOC file that LibreOffice saved, read through our lowest DOC layers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/OfficeInterop.h"
#include "richedit/formats/doc/DocCharacterFormattingInfo.h"
#include "richedit/formats/doc/DocCoreReader.h"
#include "richedit/model/utils/UnitConverter.h"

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

}  // namespace
