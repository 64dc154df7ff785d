#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// A window hosting the control takes each file command: the command itself writes, loads, empties
// and clears nothing, so the window's own save decides where the document goes.
TEST_F(TdxFileCommandsTest, AHostingWindowTakesEveryFileCommand) {
  const std::filesystem::path path = Folder / "current.rtf";
  SaveOptions().SetCurrentFileName(platform::FromUtf8(path.string()));
  SaveOptions().SetCurrentFormat(TdxRichEditDocumentFormat::Rtf);
  Edit();
  std::vector<Id> taken;
  Control->FileCommandHost = [&taken](Id AId) {
    taken.push_back(AId);
    return true;
  };
  for (const Id id : {Id::FileNew, Id::FileOpen, Id::FileSave, Id::FileSaveAs}) Run(id);
  EXPECT_EQ(taken, (std::vector<Id>{Id::FileNew, Id::FileOpen, Id::FileSave, Id::FileSaveAs}));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(Control->Modified());
  EXPECT_NE(platform::ToUtf8(Text()).find("edited"), std::string::npos);
  // A host that declines leaves the command its own way: Save writes the current file.
  Control->FileCommandHost = [](Id) { return false; };
  Run(Id::FileSave);
  EXPECT_FALSE(Control->Modified());
  EXPECT_NE(Read(path).find("edited"), std::string::npos);
}

}  // namespace
