#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/testing/CommandTestSupport.h"

namespace {

using Id = TdxRichEditCommandId;

class TdxFileCommandsTest : public TdxCommandsTest {
 protected:
  void SetUp() override {
    TdxCommandsTest::SetUp();
    Folder = std::filesystem::temp_directory_path() /
             ("file-commands-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override {
    std::filesystem::remove_all(Folder);
    TdxCommandsTest::TearDown();
  }

  static std::string Read(const std::filesystem::path& APath) {
    std::ifstream in(APath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  TdxDocumentSaveOptions& SaveOptions() {
    return TdxDocumentFormatSettings::Of(Model()).DocumentSaveOptions();
  }
  void Edit() {
    Control->SetText(u"edited");
    Control->SetModified(true);
  }

  std::filesystem::path Folder;
};

TEST_F(TdxFileCommandsTest, SaveIsDisabledForAnUnmodifiedDocument) {
  Control->SetModified(false);
  EXPECT_FALSE(Enabled(Id::FileSave));
  Edit();
  EXPECT_TRUE(Enabled(Id::FileSave));
}

TEST_F(TdxFileCommandsTest, NewIsDisabledWhileReadOnly) {
  EXPECT_TRUE(Enabled(Id::FileNew));
  Control->SetReadOnly(true);
  EXPECT_FALSE(Enabled(Id::FileNew));
}

TEST_F(TdxFileCommandsTest, SaveWritesTheCurrentFileAndClearsModified) {
  const std::filesystem::path path = Folder / "saved.rtf";
  SaveOptions().SetCurrentFileName(platform::FromUtf8(path.string()));
  SaveOptions().SetCurrentFormat(TdxRichEditDocumentFormat::Rtf);
  Edit();
  Run(Id::FileSave);
  EXPECT_FALSE(Control->Modified());
  EXPECT_NE(Read(path).find("edited"), std::string::npos);
}

TEST_F(TdxFileCommandsTest, AFailedSaveKeepsTheOldFileItsNameFormatAndModified) {
  const std::filesystem::path path = Folder / "kept.doc";
  {
    std::ofstream out(path, std::ios::binary);
    out << "old bytes\r\n\x01\x02";
  }
  const std::string before = Read(path);
  const String name = platform::FromUtf8(path.string());
  SaveOptions().SetCurrentFileName(name);
  // No writer of this format is registered in this binary: the export raises before any write.
  SaveOptions().SetCurrentFormat(TdxRichEditDocumentFormat::Doc);
  Edit();
  EXPECT_ANY_THROW(Run(Id::FileSave));
  EXPECT_EQ(Read(path), before);
  EXPECT_EQ(SaveOptions().CurrentFileName(), name);
  EXPECT_EQ(SaveOptions().CurrentFormat(), TdxRichEditDocumentFormat::Doc);
  EXPECT_TRUE(Control->Modified());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder), std::filesystem::directory_iterator()),
            1);
}

}  // namespace
