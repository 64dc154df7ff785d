#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/testing/LocaleScope.h"
#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetFormats.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace fs = std::filesystem;

namespace {

// --- test doubles -------------------------------------------------------------------------
// A trivial text layout: the line "GRIDTEST", then one line per cell "sheet|row|column|text".
// The lines "WARN" and "FAIL" make the reader report a warning or an error at that point.

constexpr std::string_view kGridSignature = "GRIDTEST";

std::vector<std::string> SplitLines(const std::vector<uint8_t>& AData) {
  std::vector<std::string> lines;
  std::istringstream in(std::string(AData.begin(), AData.end()));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class TestProgressHelper : public TdxSpreadSheetCustomFilerProgressHelper {
 public:
  using TdxSpreadSheetCustomFilerProgressHelper::TdxSpreadSheetCustomFilerProgressHelper;
};

class TestGridReader : public TdxSpreadSheetCustomReader {
 public:
  using TdxSpreadSheetCustomReader::TdxSpreadSheetCustomReader;
  static inline Char SeenDecimalSeparator = 0;

  void ReadData() override {
    SeenDecimalSeparator = SpreadSheet()->FormatSettings().DecimalSeparator();
    std::vector<std::string> lines = SplitLines(Stream().ReadAll());
    Check(!lines.empty() && lines[0] == kGridSignature, GetResourceString(sdxErrorFileIsCorrupted),
          TdxSpreadSheetMessageType::ssmtError);
    ProgressHelper().BeginStage(static_cast<int64_t>(lines.size()) - 1);
    for (size_t i = 1; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (line == "WARN") DoError(u"warning", TdxSpreadSheetMessageType::ssmtWarning);
      if (line == "FAIL") DoError(u"broken line", TdxSpreadSheetMessageType::ssmtError);
      std::istringstream fields(line);
      std::string caption, row, column, text;
      if (std::getline(fields, caption, '|') && std::getline(fields, row, '|') &&
          std::getline(fields, column, '|')) {
        std::getline(fields, text);
        TdxSpreadSheetTableView* view = AddTableView(platform::FromUtf8(caption));
        view->CreateCell(std::stoi(row), std::stoi(column))->SetAsString(platform::FromUtf8(text));
      }
      ProgressHelper().NextTask();
    }
    ProgressHelper().EndStage();
  }

 protected:
  std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> CreateProgressHelper() override {
    return std::make_unique<TestProgressHelper>(this, 1);
  }
};

class TestGridWriter : public TdxSpreadSheetCustomWriter {
 public:
  using TdxSpreadSheetCustomWriter::TdxSpreadSheetCustomWriter;
  static inline bool FailHalfWay = false;

  void WriteData() override {
    std::string out(kGridSignature);
    out += "\n";
    for (int32_t i = 0; i < SpreadSheet()->SheetCount(); ++i) {
      auto* view = dynamic_cast<TdxSpreadSheetTableView*>(SpreadSheet()->GetSheet(i));
      view->ForEachCell([&](TdxSpreadSheetCell* ACell) {
        out += platform::ToUtf8(view->Caption()) + "|" + std::to_string(ACell->RowIndex()) + "|" +
               std::to_string(ACell->ColumnIndex()) + "|" + platform::ToUtf8(ACell->AsString()) + "\n";
      });
    }
    const size_t half = FailHalfWay ? out.size() / 2 : out.size();
    Stream().WriteBuffer(out.data(), static_cast<int64_t>(half));
    if (FailHalfWay) throw platform::IOException(u"disk full");
  }

 protected:
  std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> CreateProgressHelper() override {
    return std::make_unique<TestProgressHelper>(this, 1);
  }
};

// Every line of the file becomes a cell of column A on a sheet named "Lines".
class TestLinesReader : public TdxSpreadSheetCustomReader {
 public:
  using TdxSpreadSheetCustomReader::TdxSpreadSheetCustomReader;
  void ReadData() override {
    std::vector<std::string> lines = SplitLines(Stream().ReadAll());
    TdxSpreadSheetTableView* view = AddTableView(u"Lines");
    for (size_t i = 0; i < lines.size(); ++i)
      view->CreateCell(static_cast<int32_t>(i), 0)->SetAsString(platform::FromUtf8(lines[i]));
  }

 protected:
  std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> CreateProgressHelper() override {
    return std::make_unique<TestProgressHelper>(this, 1);
  }
};

// Reads nothing at all: the workbook must still end with one sheet.
class TestEmptyReader : public TdxSpreadSheetCustomReader {
 public:
  using TdxSpreadSheetCustomReader::TdxSpreadSheetCustomReader;
  void ReadData() override {}

 protected:
  std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> CreateProgressHelper() override { return nullptr; }
};

class TestGridFormat : public TdxSpreadSheetCustomFormat {
 public:
  bool CanReadFromStream(platform::Stream& AStream) const override {
    const int64_t position = AStream.Position();
    std::string head(kGridSignature.size(), '\0');
    const int64_t read = AStream.Read(head.data(), static_cast<int64_t>(head.size()));
    AStream.SetPosition(position);
    return read == static_cast<int64_t>(head.size()) && head == kGridSignature;
  }
  String GetDescription() const override { return u"Grid Test"; }
  String GetExt() const override { return u".grid"; }
  TdxSpreadSheetCustomReaderClass GetReader() const override {
    return &dxSpreadSheetReaderFactory<TestGridReader>;
  }
  TdxSpreadSheetCustomWriterClass GetWriter() const override {
    return &dxSpreadSheetWriterFactory<TestGridWriter>;
  }
};

// Chosen by its extension alone, like a delimited-text format.
class TestLinesFormat : public TdxSpreadSheetCustomFormat {
 public:
  bool CanCheckByContent() const override { return false; }
  bool CanReadFromStream(platform::Stream&) const override { return true; }
  String GetDescription() const override { return u"Lines"; }
  String GetExt() const override { return u".lines"; }
  TdxSpreadSheetCustomReaderClass GetReader() const override {
    return &dxSpreadSheetReaderFactory<TestLinesReader>;
  }
  TdxSpreadSheetCustomWriterClass GetWriter() const override {
    return &dxSpreadSheetWriterFactory<TestGridWriter>;
  }
};

// Tests content by reading it, leaves the stream moved, raises on short data and rejects
// everything; its reader must never run.
class TestRejectingFormat : public TdxSpreadSheetCustomFormat {
 public:
  bool CanReadFromStream(platform::Stream& AStream) const override {
    char buffer[4];
    AStream.Read(buffer, sizeof(buffer));
    std::vector<char> header(1000);
    AStream.ReadBuffer(header.data(), 1000);  // raises on short data: counts as a rejection
    return false;
  }
  String GetExt() const override { return u".rej"; }
  TdxSpreadSheetCustomReaderClass GetReader() const override {
    return &dxSpreadSheetReaderFactory<TestEmptyReader>;
  }
};

class TestReadOnlyFormat : public TdxSpreadSheetCustomFormat {
 public:
  bool CanCheckByContent() const override { return false; }
  String GetDescription() const override { return u"Read Only"; }
  String GetExt() const override { return u".ro"; }
  TdxSpreadSheetCustomReaderClass GetReader() const override {
    return &dxSpreadSheetReaderFactory<TestLinesReader>;
  }
};

// Reads nothing; chosen only when named.
class TestEmptyFormat : public TdxSpreadSheetCustomFormat {
 public:
  bool CanCheckByContent() const override { return false; }
  String GetExt() const override { return u".empty"; }
  TdxSpreadSheetCustomReaderClass GetReader() const override {
    return &dxSpreadSheetReaderFactory<TestEmptyReader>;
  }
};

// Reads the grid layout under its own decimal separator.
class TestCommaFormat : public TestGridFormat {
 public:
  bool CanCheckByContent() const override { return false; }
  std::unique_ptr<TdxSpreadSheetFormatSettings> CreateFormatSettings() const override {
    auto settings = std::make_unique<TdxSpreadSheetFormatSettings>();
    settings->SetDecimalSeparator(u'#');
    return settings;
  }
  String GetDescription() const override { return String(); }
  String GetExt() const override { return u".comma"; }
};

const std::vector<TdxSpreadSheetCustomFormatClass>& TestFormats() {
  static const std::vector<TdxSpreadSheetCustomFormatClass> formats{
      dxSpreadSheetFormat<TestRejectingFormat>(), dxSpreadSheetFormat<TestGridFormat>(),
      dxSpreadSheetFormat<TestLinesFormat>(),     dxSpreadSheetFormat<TestReadOnlyFormat>(),
      dxSpreadSheetFormat<TestEmptyFormat>(),     dxSpreadSheetFormat<TestCommaFormat>()};
  return formats;
}

// Registers the test formats for one test and takes them out again; a fresh folder for files.
class TdxSpreadSheetFormatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (TdxSpreadSheetCustomFormatClass format : TestFormats()) format->Register();
    static std::atomic<int> counter{0};
    Folder = fs::temp_directory_path() /
             ("filer_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(Folder);
    TestGridWriter::FailHalfWay = false;
  }
  void TearDown() override {
    for (TdxSpreadSheetCustomFormatClass format : TestFormats()) format->Unregister();
    std::error_code ignored;
    fs::remove_all(Folder, ignored);
  }

  String Path(const std::string& AName) const { return platform::FromUtf8((Folder / AName).string()); }
  void WriteFile(const std::string& AName, const std::string& AContent) const {
    std::ofstream(Folder / AName, std::ios::binary) << AContent;
  }
  std::string ReadFile(const std::string& AName) const {
    std::ifstream in(Folder / AName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static String CellText(TdxCustomSpreadSheet& ASheet, int32_t ASheetIndex, int32_t ARow, int32_t AColumn) {
    auto* view = dynamic_cast<TdxSpreadSheetTableView*>(ASheet.GetSheet(ASheetIndex));
    TdxSpreadSheetCell* cell = view != nullptr ? view->GetCell(ARow, AColumn) : nullptr;
    return cell != nullptr ? cell->AsString() : u"<none>";
  }
  // Two sheets with values, the second active, one recorded undo action, modified.
  void FillWorkbook(TdxSpreadSheet& ASheet) {
    ASheet.OptionsBehavior().SetHistory(true);
    ASheet.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"kept");
    ASheet.AddSheet(u"Second");
    ASheet.SetActiveSheetIndex(1);
    ASheet.ActiveSheetAsTable()->CreateCell(2, 3)->SetAsString(u"also kept");
    ASSERT_GT(ASheet.History().UndoActionCount(), 0);
    ASSERT_TRUE(ASheet.Modified());
  }
  void ExpectWorkbookKept(TdxSpreadSheet& ASheet) {
    ASSERT_EQ(ASheet.SheetCount(), 2);
    EXPECT_EQ(ASheet.GetSheet(0)->Caption(), u"Sheet1");
    EXPECT_EQ(ASheet.GetSheet(1)->Caption(), u"Second");
    EXPECT_EQ(ASheet.ActiveSheetIndex(), 1);
    EXPECT_EQ(ASheet.VisibleSheetCount(), 2);
    EXPECT_EQ(CellText(ASheet, 0, 0, 0), u"kept");
    EXPECT_EQ(CellText(ASheet, 1, 2, 3), u"also kept");
  }

  fs::path Folder;
  const std::string GridContent = "GRIDTEST\nData|0|0|hello\nData|1|2|world\nMore|4|1|x\n";
};

}  // namespace

// --- registry -------------------------------------------------------------------------------

TEST_F(TdxSpreadSheetFormatsTest, FindComparesTheLastExtensionOfTheFileName) {
  struct Case {
    const Char* FileName;
    TdxSpreadSheetCustomFormatClass Expected;
  };
  const Case cases[] = {{u"BOOK.GRID", dxSpreadSheetFormat<TestGridFormat>()},
                        {u"/tmp/a.b/book.Lines", dxSpreadSheetFormat<TestLinesFormat>()},
                        {u"book.grid.bak", nullptr},
                        {u"book", nullptr},
                        {u"folder.grid/book", nullptr},
                        {u"book.", nullptr}};
  for (const Case& test : cases) {
    SCOPED_TRACE(platform::ToUtf8(test.FileName));
    TdxSpreadSheetCustomFormatClass found = dxSpreadSheetFormat<TestEmptyFormat>();
    EXPECT_EQ(dxSpreadSheetFormatsRepository().Find(test.FileName, found), test.Expected != nullptr);
    EXPECT_EQ(found, test.Expected);
  }
}

TEST_F(TdxSpreadSheetFormatsTest, DialogFiltersListDescribedFormatsInRegistrationOrder) {
  TdxSpreadSheetFormatsRepository& repository = dxSpreadSheetFormatsRepository();
  // The rejecting, empty and comma formats have no description and are never listed.
  EXPECT_EQ(repository.GetOpenDialogFilter(),
            u"All Supported|*.grid;*.lines;*.ro;|Grid Test (*.grid)|*.grid|Lines (*.lines)|*.lines|"
            u"Read Only (*.ro)|*.ro|");
  EXPECT_EQ(repository.GetSaveDialogFilter(), u"Grid Test (*.grid)|*.grid|Lines (*.lines)|*.lines|");

  {
    const TdxLocaleScope russian(1049);
    EXPECT_EQ(repository.GetOpenDialogFilter().substr(0, 19), u"Все поддерживаемые|");
  }

  // A format registered twice is listed twice; unregistering removes one occurrence.
  dxSpreadSheetFormat<TestGridFormat>()->Register();
  EXPECT_EQ(repository.GetSaveDialogFilter(),
            u"Grid Test (*.grid)|*.grid|Lines (*.lines)|*.lines|Grid Test (*.grid)|*.grid|");
  dxSpreadSheetFormat<TestGridFormat>()->Unregister();
  EXPECT_EQ(repository.GetSaveDialogFilter(), u"Lines (*.lines)|*.lines|Grid Test (*.grid)|*.grid|");
  EXPECT_THROW(repository.GetItem(repository.Count()), platform::ArgumentOutOfRangeException);
}

// --- loading ----------------------------------------------------------------------------------

TEST_F(TdxSpreadSheetFormatsTest, LoadFromFileReadsThroughTheFormatOfTheExtension) {
  WriteFile("book.grid", GridContent);
  TdxSpreadSheet sheet;
  FillWorkbook(sheet);
  std::vector<int32_t> progress;
  sheet.OnProgress = [&](TdxCustomSpreadSheet&, int32_t APercent) { progress.push_back(APercent); };
  sheet.LoadFromFile(Path("book.grid"));

  ASSERT_EQ(sheet.SheetCount(), 2);
  EXPECT_EQ(sheet.GetSheet(0)->Caption(), u"Data");
  EXPECT_EQ(sheet.GetSheet(1)->Caption(), u"More");
  EXPECT_EQ(CellText(sheet, 0, 0, 0), u"hello");
  EXPECT_EQ(CellText(sheet, 0, 1, 2), u"world");
  EXPECT_EQ(CellText(sheet, 1, 4, 1), u"x");
  EXPECT_EQ(sheet.ActiveSheetIndex(), 0);
  EXPECT_FALSE(sheet.Modified());
  EXPECT_EQ(sheet.History().UndoActionCount(), 0);
  EXPECT_FALSE(sheet.IsLoading());
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 100);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

  // Edits after a load are recorded again.
  sheet.ActiveSheetAsTable()->CreateCell(9, 9)->SetAsString(u"new");
  EXPECT_TRUE(sheet.Modified());
  EXPECT_GT(sheet.History().UndoActionCount(), 0);
}

TEST_F(TdxSpreadSheetFormatsTest, ContentDecidesWhenTheExtensionIsUnknownOrItsFormatRejects) {
  struct Case {
    const char* FileName;
    const Char* ExpectedCaption;
    const Char* ExpectedA1;
  };
  const Case cases[] = {
      {"book.unknown", u"Data", u"hello"},   // unknown extension: recognised by content
      {"book.rej", u"Data", u"hello"},       // its format rejects the content: detection decides
      {"book.GRID", u"Data", u"hello"},      // the extension's format accepts
      {"book.lines", u"Lines", u"GRIDTEST"}  // a format without content test is trusted
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.FileName);
    WriteFile(test.FileName, GridContent);
    TdxSpreadSheet sheet;
    sheet.LoadFromFile(Path(test.FileName));
    EXPECT_EQ(sheet.GetSheet(0)->Caption(), test.ExpectedCaption);
    EXPECT_EQ(CellText(sheet, 0, 0, 0), test.ExpectedA1);
  }
}

TEST_F(TdxSpreadSheetFormatsTest, ContentDetectionFollowsRegistrationOrderAndRewindsEachTest) {
  // A second grid-like format registered after the first never wins.
  class LateGridFormat : public TestGridFormat {
   public:
    TdxSpreadSheetCustomReaderClass GetReader() const override {
      return &dxSpreadSheetReaderFactory<TestLinesReader>;
    }
  };
  dxSpreadSheetFormat<LateGridFormat>()->Register();
  platform::MemoryStream stream(std::vector<uint8_t>(GridContent.begin(), GridContent.end()));
  TdxSpreadSheet sheet;
  sheet.LoadFromStream(stream);  // the rejecting format reads 4 bytes first; the grid test still sees all
  dxSpreadSheetFormat<LateGridFormat>()->Unregister();
  EXPECT_EQ(sheet.GetSheet(0)->Caption(), u"Data");
}

TEST_F(TdxSpreadSheetFormatsTest, UnrecognisedContentRaisesAndKeepsTheWorkbook) {
  WriteFile("junk.unknown", "nothing any format knows");
  WriteFile("junk.rej", "nothing any format knows");
  for (const char* name : {"junk.unknown", "junk.rej"}) {
    SCOPED_TRACE(name);
    TdxSpreadSheet sheet;
    FillWorkbook(sheet);
    EXPECT_THROW_MESSAGE(sheet.LoadFromFile(Path(name)), EdxSpreadSheetFormatError,
                         u"Unsupported document format");
    ExpectWorkbookKept(sheet);
    EXPECT_TRUE(sheet.Modified());  // nothing was loaded, nothing was touched
  }
}

TEST_F(TdxSpreadSheetFormatsTest, AMissingFileRaisesBeforeTheWorkbookIsTouched) {
  TdxSpreadSheet sheet;
  FillWorkbook(sheet);
  const int32_t actions = sheet.History().UndoActionCount();
  EXPECT_THROW(sheet.LoadFromFile(Path("missing.grid")), platform::IOException);
  ExpectWorkbookKept(sheet);
  EXPECT_EQ(sheet.History().UndoActionCount(), actions);
}

TEST_F(TdxSpreadSheetFormatsTest, AFailedReadLeavesThePreviousWorkbook) {
  WriteFile("broken.grid", "GRIDTEST\nData|0|0|half\nSecond|5|5|clash\nFAIL\nLate|0|0|never\n");
  TdxSpreadSheet sheet;
  FillWorkbook(sheet);
  sheet.OptionsView().SetR1C1Reference(true);
  sheet.SetPassword(u"secret");
  ASSERT_TRUE(sheet.Modified());  // unsaved work
  const int32_t steps = sheet.History().UndoActionCount();
  int32_t historyReports = 0;
  sheet.OnHistoryChanged.Subscribe([&](TdxCustomSpreadSheet&) { ++historyReports; });
  EXPECT_THROW_MESSAGE(sheet.LoadFromFile(Path("broken.grid")), EdxSpreadSheetReaderError, u"broken line");
  ExpectWorkbookKept(sheet);
  EXPECT_EQ(sheet.GetSheetByName(u"Data"), nullptr);
  EXPECT_TRUE(sheet.OptionsView().R1C1Reference());
  EXPECT_EQ(sheet.Password(), u"secret");
  EXPECT_TRUE(sheet.Modified()) << "the unsaved work is still unsaved; closing must still ask";
  EXPECT_EQ(sheet.History().UndoActionCount(), steps) << "the steps made on the kept workbook stay";
  EXPECT_EQ(historyReports, 0) << "the history is what it was";
  EXPECT_FALSE(sheet.IsLoading());

  // The steps made before the load undo and redo on the restored sheets: the second sheet's
  // cell, the sheet itself, the first cell, and back.
  sheet.History().Undo(steps);
  EXPECT_EQ(sheet.SheetCount(), 1);
  EXPECT_NE(CellText(sheet, 0, 0, 0), u"kept");
  sheet.History().Redo(steps);
  ExpectWorkbookKept(sheet);

  // The restored sheets are fully alive: they can be edited, undone and saved.
  sheet.GetSheet(0)->SetActive(true);
  sheet.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"edited");
  sheet.History().Undo();
  EXPECT_EQ(CellText(sheet, 0, 0, 0), u"kept");
  sheet.SaveToFile(Path("after.grid"));
  EXPECT_EQ(ReadFile("after.grid"), "GRIDTEST\nSheet1|0|0|kept\nSecond|2|3|also kept\n");
}

TEST_F(TdxSpreadSheetFormatsTest, AWarningDoesNotStopTheReadButAnErrorOfTheHeaderDoes) {
  WriteFile("warn.grid", "GRIDTEST\nData|0|0|a\nWARN\nData|1|0|b\n");
  TdxSpreadSheet sheet;
  sheet.LoadFromFile(Path("warn.grid"));
  EXPECT_EQ(CellText(sheet, 0, 1, 0), u"b");

  platform::MemoryStream bad(std::vector<uint8_t>{'x'});
  EXPECT_THROW(sheet.LoadFromStream(bad, dxSpreadSheetFormat<TestGridFormat>()), EdxSpreadSheetReaderError);
  EXPECT_EQ(CellText(sheet, 0, 1, 0), u"b");
}

TEST_F(TdxSpreadSheetFormatsTest, AStreamWithoutSheetsEndsWithOneDefaultWorksheet) {
  platform::MemoryStream stream;
  TdxSpreadSheet sheet;
  sheet.AddSheet(u"Other");
  sheet.LoadFromStream(stream, dxSpreadSheetFormat<TestEmptyFormat>());
  ASSERT_EQ(sheet.SheetCount(), 1);
  EXPECT_EQ(sheet.GetSheet(0)->Caption(), u"Sheet1");
  EXPECT_EQ(sheet.ActiveSheetIndex(), 0);
  EXPECT_NE(sheet.ActiveSheetAsTable(), nullptr);
}

TEST_F(TdxSpreadSheetFormatsTest, AFormatsOwnSettingsApplyOnlyWhileItReads) {
  platform::MemoryStream stream(std::vector<uint8_t>(GridContent.begin(), GridContent.end()));
  TdxSpreadSheet sheet;
  const Char before = sheet.FormatSettings().DecimalSeparator();
  ASSERT_NE(before, u'#');
  sheet.LoadFromStream(stream, dxSpreadSheetFormat<TestCommaFormat>());
  EXPECT_EQ(TestGridReader::SeenDecimalSeparator, u'#');
  EXPECT_EQ(sheet.FormatSettings().DecimalSeparator(), before);
}

TEST_F(TdxSpreadSheetFormatsTest, LoadingThroughAFormatWithoutReaderIsRefused) {
  class NoReaderFormat : public TdxSpreadSheetCustomFormat {};
  platform::MemoryStream stream;
  TdxSpreadSheet sheet;
  EXPECT_THROW(sheet.LoadFromStream(stream, dxSpreadSheetFormat<NoReaderFormat>()),
               EdxSpreadSheetFormatError);
  EXPECT_THROW(sheet.LoadFromStream(stream, nullptr), EdxSpreadSheetFormatError);
  EXPECT_EQ(sheet.SheetCount(), 1);
}

// --- saving -----------------------------------------------------------------------------------

TEST_F(TdxSpreadSheetFormatsTest, SaveAndLoadRoundTrip) {
  TdxSpreadSheet source;
  source.ActiveSheetAsTable()->CreateCell(1, 1)->SetAsString(u"Привет");
  source.AddSheet(u"Two")->SetActive(true);
  source.ActiveSheetAsTable()->CreateCell(0, 3)->SetAsString(u"z");
  const bool modified = source.Modified();
  source.SaveToFile(Path("round.grid"));
  EXPECT_EQ(source.Modified(), modified);  // the application resets it after saving
  EXPECT_FALSE(source.State().Contains(TdxSpreadSheetState::sssWriting));

  TdxSpreadSheet target;
  target.LoadFromFile(Path("round.grid"));
  ASSERT_EQ(target.SheetCount(), 2);
  EXPECT_EQ(CellText(target, 0, 1, 1), u"Привет");
  EXPECT_EQ(target.GetSheet(1)->Caption(), u"Two");
  EXPECT_EQ(CellText(target, 1, 0, 3), u"z");
  // Saving over an existing file replaces it.
  target.SaveToFile(Path("round.grid"));
  EXPECT_EQ(ReadFile("round.grid"), "GRIDTEST\nSheet1|1|1|Привет\nTwo|0|3|z\n");
}

TEST_F(TdxSpreadSheetFormatsTest, UnsupportedSaveTargetsRaiseAndLeaveTheFileAlone) {
  TdxSpreadSheet sheet;
  sheet.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"new");
  for (const char* name : {"old.unknown", "old.ro", "old"}) {
    SCOPED_TRACE(name);
    WriteFile(name, "previous content");
    EXPECT_THROW_MESSAGE(sheet.SaveToFile(Path(name)), EdxSpreadSheetFormatError,
                         u"Unsupported document format");
    EXPECT_EQ(ReadFile(name), "previous content");
  }
  EXPECT_FALSE(fs::exists(Folder / "never.unknown"));
  EXPECT_THROW(sheet.SaveToFile(Path("never.unknown")), EdxSpreadSheetFormatError);
  EXPECT_FALSE(fs::exists(Folder / "never.unknown"));

  // A save to a stream without a format wants the native format, which is not registered.
  platform::MemoryStream stream;
  EXPECT_THROW(sheet.SaveToStream(stream), EdxSpreadSheetFormatError);
  EXPECT_THROW(sheet.SaveToStream(stream, dxSpreadSheetFormat<TestReadOnlyFormat>()),
               EdxSpreadSheetFormatError);
  EXPECT_EQ(stream.Size(), 0);
}

TEST_F(TdxSpreadSheetFormatsTest, AFailedSaveLeavesTheExistingFileAndNoTemporaryFile) {
  WriteFile("keep.grid", "GRIDTEST\nOld|0|0|old\n");
  TdxSpreadSheet sheet;
  sheet.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"a much longer text than the old one");
  TestGridWriter::FailHalfWay = true;
  EXPECT_THROW(sheet.SaveToFile(Path("keep.grid")), platform::IOException);
  EXPECT_FALSE(sheet.State().Contains(TdxSpreadSheetState::sssWriting));
  EXPECT_EQ(sheet.LockCount(), 0);
  EXPECT_EQ(ReadFile("keep.grid"), "GRIDTEST\nOld|0|0|old\n");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(Folder)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

// --- filer base -------------------------------------------------------------------------------

TEST(TdxSpreadSheetCustomFiler, ErrorsRaiseUnlessTheirTypeIsIgnored) {
  TdxSpreadSheet sheet;
  platform::MemoryStream stream;
  TestGridReader reader(&sheet, stream);
  EXPECT_NO_THROW(reader.DoError(u"w", TdxSpreadSheetMessageType::ssmtWarning));
  EXPECT_THROW(reader.DoError(u"h", TdxSpreadSheetMessageType::ssmtHint), EdxSpreadSheetReaderError);
  reader.IgnoreMessages.Include(TdxSpreadSheetMessageType::ssmtHint);
  EXPECT_NO_THROW(reader.DoError(u"h", TdxSpreadSheetMessageType::ssmtHint));
  EXPECT_THROW_MESSAGE(
      reader.DoErrorFmt(u"Bad index %d in %s", {7, String(u"styles")}, TdxSpreadSheetMessageType::ssmtError),
      EdxSpreadSheetReaderError, u"Bad index 7 in styles");
  EXPECT_NO_THROW(reader.Check(true, u"x", TdxSpreadSheetMessageType::ssmtError));
  EXPECT_THROW(reader.Check(false, u"x", TdxSpreadSheetMessageType::ssmtError), EdxSpreadSheetReaderError);
  EXPECT_FALSE(reader.StreamAutoFree());
}

TEST(TdxSpreadSheetCustomFiler, SubTasksAreFreedAlsoWhenTheyRaise) {
  struct Task : TdxSpreadSheetCustomFilerSubTask {
    Task(TdxSpreadSheetCustomFiler* AOwner, int& AAlive, bool AFail, bool ANested)
        : TdxSpreadSheetCustomFilerSubTask(AOwner), Alive(AAlive), Fail(AFail), Nested(ANested) {
      ++Alive;
    }
    ~Task() override { --Alive; }
    void Execute() override {
      if (Nested) ExecuteSubTask(std::make_unique<Task>(FOwner, Alive, Fail, false));
      if (Fail) DoError(u"sub-task failed", TdxSpreadSheetMessageType::ssmtError);
    }
    int& Alive;
    bool Fail;
    bool Nested;
  };
  TdxSpreadSheet sheet;
  platform::MemoryStream stream;
  TestGridReader reader(&sheet, stream);
  int alive = 0;
  reader.ExecuteSubTask(std::make_unique<Task>(&reader, alive, false, true));
  EXPECT_EQ(alive, 0);
  EXPECT_THROW(reader.ExecuteSubTask(std::make_unique<Task>(&reader, alive, true, true)),
               EdxSpreadSheetReaderError);
  EXPECT_EQ(alive, 0);
}

TEST(TdxSpreadSheetCustomFiler, ProgressStaysWithinRangeForAnyTaskCount) {
  TdxSpreadSheet sheet;
  auto stream = std::make_unique<platform::MemoryStream>();
  TestGridReader reader(&sheet, std::move(stream));
  EXPECT_TRUE(reader.StreamAutoFree());
  std::vector<int32_t> seen;
  reader.OnProgress = [&](TdxCustomSpreadSheet& ASender, int32_t APercent) {
    EXPECT_EQ(&ASender, &sheet);
    seen.push_back(APercent);
  };
  TdxSpreadSheetCustomFilerProgressHelper helper(&reader, 2);
  helper.BeginStage(0);  // no tasks: counts as one
  helper.NextTask(5);
  helper.EndStage();
  EXPECT_EQ(helper.Percent(), 50);
  helper.BeginStage(4);
  helper.NextTask();
  EXPECT_EQ(helper.Percent(), 62);
  helper.NextTask(1000);
  helper.EndStage();
  helper.EndStage();  // one stage too many changes nothing
  EXPECT_EQ(helper.Percent(), 100);
  EXPECT_EQ(seen, (std::vector<int32_t>{50, 62, 100}));
}
