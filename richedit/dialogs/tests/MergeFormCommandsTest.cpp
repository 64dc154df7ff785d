/*
 * Runs the mail merge command from its options to its output, with callbacks in place of the two
 * dialogs. The fixture loads a document with one merge field; a test binds records, sets Answer
 * and FileName to decide what the callbacks reply, and calls Run. The options callback comes
 * first, and the save callback follows only when the destination is a file. The results are read
 * from the written file or the target document, while a dump taken before the run shows that the
 * source document did not change.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "richedit/dialogs/MergeFormCommands.h"
#include "richedit/dialogs/tests/DialogTestSupport.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/model/document/MailMergeDataService.h"
#include "richedit/model/document/MailMergeProperties.h"
#include "richedit/model/document/RichEditEventArgs.h"
#include "richedit/model/document/RichEditMailMergeOptions.h"

namespace {

// A target-document handler's document: a model of its own the merge writes into.
class TdxTargetDocument : public IdxMailMergeTargetDocument {
 public:
  // Takes over the model. DocumentModel lends a plain pointer, valid only while this object lives.
  explicit TdxTargetDocument(std::unique_ptr<TdxDocumentModel> AModel) : FModel(std::move(AModel)) {}
  TdxDocumentModel* DocumentModel() const override { return FModel.get(); }

 private:
  std::unique_ptr<TdxDocumentModel> FModel;
};

class TdxMergeFormCommandsTest : public TdxDialogControllerTest {
 protected:
  void SetUp() override {
    TdxDialogControllerTest::SetUp();
    // The field shows "x" until it is merged, so a record's name found in the output must have
    // come from the data.
    Control->SetRtfText(u"{\\rtf1 Dear {\\field{\\*\\fldinst MERGEFIELD Name}{\\fldrslt x}}.\\par}");
    // Stands in for the options dialog. An unset Answer acts as Cancel, and the proposed values
    // are copied to Shown before Answer overwrites them.
    MergeDialogHandlers().MergeOptions = [this](TdxMergeOptionsFormControllerParameters& AParameters) {
      ++OptionsShown;
      Shown = AParameters.MergeRecordsParameters;
      if (!Answer) return false;
      AParameters.MergeRecordsParameters = *Answer;
      return true;
    };
    // Stands in for the save dialog, where an empty FileName acts as Cancel. Dialog is copied
    // before the name is filled in, so it holds what the command proposed and not what the test
    // chose.
    MergeDialogHandlers().SaveFile = [this](IdxRichEditControl*, TdxSaveFileDialog& ADialog) {
      Dialog = ADialog;
      if (FileName.empty()) return false;
      ADialog.FileName = FileName;
      return true;
    };
  }
  void TearDown() override {
    // The callbacks capture this fixture, so they must be gone before it is destroyed.
    MergeDialogHandlers() = TdxMergeDialogHandlers();
    // Removing a file that was never written is no error, so a test may set FileName without
    // producing the file.
    if (!FileName.empty()) std::filesystem::remove(std::filesystem::path(FileName));
    TdxDialogControllerTest::TearDown();
  }
  // Makes one record per name with the single column "Name" and replaces the earlier data source.
  // An empty list still binds a source, but one without records.
  void BindRecords(std::vector<String> ANames) {
    auto records = std::make_shared<TdxMailMergeMemoryRecordSet>(std::vector<String>{u"Name"});
    for (const String& name : ANames) records->AddRecord({platform::Variant(name)});
    Model().MailMergeOptions()->SetDataSource(records);
    // Shares the bound set with the model, so a test can move the current record or deactivate the
    // source afterwards.
    Records = records;
  }
  // Asks a new command with a new state each time, so the reply depends only on the data bound at
  // that moment.
  bool Enabled() {
    TdxShowMergeDatabaseRecordsFormCommand command(&Window);
    IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
    command.UpdateUIState(*state);
    return state->Enabled();
  }
  void Run() {
    TdxShowMergeDatabaseRecordsFormCommand command(&Window);
    command.Execute();
  }
  // A file of this process in the temporary folder: two test processes may run at once.
  static String TempFile(const std::string& AName) {
    return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + AName)).u16string();
  }
  // Binary mode keeps the bytes as written. A file that cannot be opened reads as an empty string,
  // so check that there is content before relying on a text being absent.
  static std::string ReadAll(const String& AFileName) {
    std::ifstream file(std::filesystem::path(AFileName), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  std::shared_ptr<TdxMailMergeMemoryRecordSet> Records;
  std::optional<TdxMergeRecordsParameters> Answer;
  std::optional<TdxMergeRecordsParameters> Shown;
  std::optional<TdxSaveFileDialog> Dialog;
  String FileName;
  int32_t OptionsShown = 0;
};

TEST_F(TdxMergeFormCommandsTest, ControllerKeepsTheGivenRecordsAndDestination) {
  TdxMergeOptionsFormControllerParameters parameters;
  // Selected and File both differ from the All and NewTab that the command proposes, so values
  // taken from there would show up as a failure.
  parameters.MergeRecordsParameters = {TdxRichEditMergeRecords::Selected, TdxMergeDestination::File};
  TdxMergeOptionsFormController controller(parameters);
  EXPECT_EQ(controller.MergeRecords, TdxRichEditMergeRecords::Selected);
  EXPECT_EQ(controller.MergeDestination, TdxMergeDestination::File);
  controller.ApplyChanges();
  const TdxMergeRecordsParameters result = controller.MergeRecordsParameters();
  EXPECT_EQ(result.MergeRecords, TdxRichEditMergeRecords::Selected);
  EXPECT_EQ(result.MergeDestination, TdxMergeDestination::File);
  // The result is put together from the current fields: the change shows without another
  // ApplyChanges.
  controller.MergeDestination = TdxMergeDestination::NewTab;
  EXPECT_EQ(controller.MergeRecordsParameters().MergeDestination, TdxMergeDestination::NewTab);
}

// Three things disable the command: no data source at all, a source without records, and a source
// that is not active.
TEST_F(TdxMergeFormCommandsTest, EnabledOnlyWithRecordsWhereTheSourceStands) {
  EXPECT_FALSE(Enabled());
  BindRecords({});
  EXPECT_FALSE(Enabled());
  BindRecords({u"Ann"});
  EXPECT_TRUE(Enabled());
  Records->SetActive(false);
  EXPECT_FALSE(Enabled());
}

// Answer stays unset, so the options callback cancels. The command must stop there, with the save
// dialog never reached and the document unchanged.
TEST_F(TdxMergeFormCommandsTest, OpensOnAllRecordsToAWindowAndCancelRunsNothing) {
  BindRecords({u"Ann"});
  const std::string before = Dump();
  Run();
  EXPECT_EQ(OptionsShown, 1);
  ASSERT_TRUE(Shown);
  EXPECT_EQ(Shown->MergeRecords, TdxRichEditMergeRecords::All);
  EXPECT_EQ(Shown->MergeDestination, TdxMergeDestination::NewTab);
  EXPECT_FALSE(Dialog);
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxMergeFormCommandsTest, ToAFileAsksForANewFileAndWritesEveryRecordInItsFormat) {
  BindRecords({u"Ann", u"Bob"});
  const std::string before = Dump();
  // The upper case extension is deliberate, as the writer must be found in any letter case.
  FileName = TempFile("merge-test.RTF");
  // Clears a leftover of the same name, so whatever is read below was written by this run.
  std::filesystem::remove(std::filesystem::path(FileName));
  Answer = TdxMergeRecordsParameters(TdxRichEditMergeRecords::All, TdxMergeDestination::File);
  Run();
  ASSERT_TRUE(Dialog);
  // The merge makes the file: a dialog that wanted an existing one would refuse every new name.
  EXPECT_FALSE(Dialog->CheckFileExists);
  EXPECT_TRUE(Dialog->CheckPathExists);
  EXPECT_TRUE(Dialog->OverwritePrompt);
  EXPECT_NE(Dialog->Filter.find(u"*.rtf"), String::npos);
  const std::string written = ReadAll(FileName);
  ASSERT_FALSE(written.empty());
  // Searching backwards from position 0 can match only at the very start, which makes this a test
  // of the prefix.
  EXPECT_EQ(written.rfind("{\\rtf", 0), 0u) << "the extension chooses the writer, in any letter case";
  EXPECT_NE(written.find("Ann"), std::string::npos);
  EXPECT_NE(written.find("Bob"), std::string::npos);
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxMergeFormCommandsTest, SelectedMergesOnlyTheCurrentRecord) {
  BindRecords({u"Ann", u"Bob"});
  // Records count from zero, so this makes Bob the current one.
  Records->SetCurrentRecord(1);
  FileName = TempFile("merge-selected.rtf");
  Answer = TdxMergeRecordsParameters(TdxRichEditMergeRecords::Selected, TdxMergeDestination::File);
  Run();
  const std::string written = ReadAll(FileName);
  EXPECT_NE(written.find("Bob"), std::string::npos);
  EXPECT_EQ(written.find("Ann"), std::string::npos);
}

// FileName stays empty, so the options are accepted and the save dialog is cancelled. The set
// Dialog proves that the command got as far as asking.
TEST_F(TdxMergeFormCommandsTest, ACancelledSaveDialogWritesNothing) {
  BindRecords({u"Ann"});
  const std::string before = Dump();
  Answer = TdxMergeRecordsParameters(TdxRichEditMergeRecords::All, TdxMergeDestination::File);
  Run();
  EXPECT_TRUE(Dialog);
  EXPECT_TRUE(Dialog->FileName.empty() || !std::filesystem::exists(std::filesystem::path(Dialog->FileName)));
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxMergeFormCommandsTest, ToAWindowNeedsATargetDocumentHandler) {
  BindRecords({u"Ann"});
  const std::string before = Dump();
  Answer = TdxMergeRecordsParameters(TdxRichEditMergeRecords::All, TdxMergeDestination::NewTab);
  Run();  // nobody supplies a window: nothing happens, nothing is reported
  EXPECT_EQ(Dump(), before);

  std::unique_ptr<TdxDocumentModel> target = Model().CreateNew();
  AddDocumentFormatServices(*target);
  // The test keeps its own share of the document, so the merged model can still be read after Run
  // returns.
  auto document = std::make_shared<TdxTargetDocument>(std::move(target));
  Model().MailMergeEvents()->MailMergeGetTargetDocument.Subscribe(
      [&](TdxMailMergeGetTargetDocumentEventArgs& AArgs) { AArgs.SetTargetDocument(document); });
  Run();
  TdxPieceTable& merged = *static_cast<TdxPieceTable*>(document->DocumentModel()->MainPieceTable());
  const String text = merged.GetPlainText(0, merged.DocumentEndLogPosition());
  // The full stop follows the field in the source, so this match shows that the name replaced the
  // field's old "x" and the text around it was kept.
  EXPECT_NE(text.find(u"Dear Ann."), String::npos);
  EXPECT_EQ(Dump(), before);
}

// Letter case does not matter, and an unknown or absent extension falls back to RTF, so a merge to
// a file always has a format to use.
TEST_F(TdxMergeFormCommandsTest, TheFileExtensionChoosesTheWriter) {
  const std::shared_ptr<IdxDocumentExportManagerService> manager = GetExportManagerService(Model());
  ASSERT_TRUE(manager);
  struct TCase {
    const char16_t* FileName;
    TdxRichEditDocumentFormat Format;
  };
  for (const TCase& c :
       {TCase{u"a.txt", TdxRichEditDocumentFormat::PlainText},
        TCase{u"a.TXT", TdxRichEditDocumentFormat::PlainText},
        TCase{u"a.rtf", TdxRichEditDocumentFormat::Rtf}, TCase{u"a.unknown", TdxRichEditDocumentFormat::Rtf},
        TCase{u"noextension", TdxRichEditDocumentFormat::Rtf}}) {
    // Narrows the name one unit at a time for the trace, which loses nothing because these names
    // are plain ASCII.
    SCOPED_TRACE(std::string(c.FileName, c.FileName + std::char_traits<char16_t>::length(c.FileName)));
    EXPECT_EQ(MergeFileFormat(*manager, c.FileName), c.Format);
  }
}

}  // namespace
