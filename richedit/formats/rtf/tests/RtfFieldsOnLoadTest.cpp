// The field update after an RTF load, run by the field engine as every reader runs it.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/text/CodePages.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"

namespace {

class RtfFieldsOnLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::text::SetSystemCodePages(1252, 437);
    AddFieldServices(FModel);
  }
  void TearDown() override { platform::text::ResetSystemCodePages(); }

  void Load(const std::string& ARtf, TdxRtfDocumentImporterOptions* AOptions = nullptr) {
    platform::MemoryStream stream(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
    LoadDocumentRtfContent(FModel, stream, AOptions);
  }
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(FModel.MainPieceTable()); }
  std::string Runs(int32_t AFrom, int32_t ATo) {
    std::string result;
    for (int32_t i = AFrom; i <= ATo; ++i) result += platform::ToUtf8(Main().GetRunText(i));
    return result;
  }
  // Per field: code | result.
  std::vector<std::string> Fields() {
    std::vector<std::string> result;
    for (int32_t i = 0; i < Main().Fields().Count(); ++i) {
      const TdxField& field = *Main().Fields()[i];
      result.push_back(Runs(field.Code().Start() + 1, field.Code().End() - 1) + "|" +
                       Runs(field.Result().Start(), field.Result().End() - 1));
    }
    return result;
  }

  TdxDocumentModel FModel;
};

std::string ThisYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::to_string(local.tm_year + 1900);
}

const std::string FieldsFile =
    "{\\rtf1 {\\field{\\*\\fldinst DATE \\\\@ \"yyyy\"}{\\fldrslt xxx}}"
    "{\\field\\fldlock{\\*\\fldinst DATE \\\\@ \"yyyy\"}{\\fldrslt yyy}}"
    "{\\field{\\*\\fldinst EQ \\\\f(1,2)}{\\fldrslt zzz}}"
    "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}";

TEST_F(RtfFieldsOnLoadTest, FieldsAreUpdatedAsTheImportOptionsSay) {
  // An unlocked DATE shows the day of the load; a locked one, an equation and a page number no
  // layout has counted yet keep what the file gives.
  Load(FieldsFile);
  EXPECT_EQ(Fields(), (std::vector<std::string>{"DATE \\@ \"yyyy\"|" + ThisYear(), "DATE \\@ \"yyyy\"|yyy",
                                                "EQ \\f(1,2)|zzz", "PAGE|1"}));
  // Asked not to, a load leaves the dates as they were saved.
  TdxRtfDocumentImporterOptions options;
  options.UpdateField().SetDate(false);
  Load(FieldsFile, &options);
  EXPECT_EQ(Fields(), (std::vector<std::string>{"DATE \\@ \"yyyy\"|xxx", "DATE \\@ \"yyyy\"|yyy",
                                                "EQ \\f(1,2)|zzz", "PAGE|1"}));
}

TEST_F(RtfFieldsOnLoadTest, ThePageNumberKeywordIsAPageField) {
  Load("{\\rtf1 x\\chpgn\\par}");
  EXPECT_EQ(Fields(), (std::vector<std::string>{"PAGE|1"}));
  const TdxField& field = *Main().Fields()[0];
  EXPECT_EQ(Runs(0, field.Code().Start() - 1) + Runs(field.Result().Start(), field.Result().End() - 1), "x1");
  // Written back, it is a field other readers know.
  const std::string rtf = TdxRtfExporter(&FModel, nullptr).ExportToBytes();
  TdxDocumentModel copy;
  platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  LoadDocumentRtfContent(copy, stream);
  ASSERT_EQ(copy.MainPieceTable()->Fields().Count(), 1);
  EXPECT_NE(rtf.find("PAGE"), std::string::npos) << rtf;
}

}  // namespace
