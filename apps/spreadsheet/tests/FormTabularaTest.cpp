#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "apps/common/AboutPage.h"
#include "apps/common/AppFolders.h"
#include "apps/common/RecentDocumentController.h"
#include "apps/spreadsheet/FormTabulara.h"
#include "apps/spreadsheet/TabularaTexts.h"
#include "platform/core/OLEDocument.h"
#include "platform/core/Stream.h"
#include "platform/core/TextTable.h"
#include "platform/core/TryFinally.h"
#include "platform/graphics/FormattedText.h"
#include "platform/testing/LocaleScope.h"
#include "platform/testing/PdfTools.h"
#include "platform/testing/qt/GuiTestSupport.h"
#include "platform/ui/qt/ActionBinding.h"
#include "platform/ui/qt/Ribbon.h"
#include "platform/ui/qt/RibbonBackstageView.h"
#include "platform/ui/qt/RibbonGallery.h"
#include "platform/ui/qt/RibbonStatusBar.h"
#include "platform/zip/Zip.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/FormatTexts.h"
#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/testing/XLSXTestSupport.h"
#include "spreadsheet/ui/SpreadSheetCommandActions.h"
#include "spreadsheet/ui/SpreadSheetContainerActions.h"
#include "spreadsheet/ui/SpreadSheetFormattedTextService.h"
#include "spreadsheet/ui/SpreadSheetFormattingActions.h"
#include "spreadsheet/ui/SpreadSheetPrintingActions.h"
#include "spreadsheet/ui/qt/FormatCellsDialog.h"
#include "spreadsheet/ui/qt/PageSetupDialog.h"
#include "spreadsheet/ui/qt/SelectivePasteDialog.h"
#include "spreadsheet/view/SpreadSheetCellHints.h"
#include "spreadsheet/view/SpreadSheetPageControl.h"
#include "spreadsheet/view/SpreadSheetPopupMenus.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"
#include "spreadsheet/view/SpreadSheetViewServices.h"
#include "spreadsheet/view/qt/SpreadSheetInplaceEdit.h"
#include "spreadsheet/view/qt/SpreadSheetWidget.h"

namespace {

class TTabularaApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QCoreApplication::instance() == nullptr) {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
      FApplication = std::make_unique<office_testing::TdxTestApplication>("apps_spreadsheet_tests");
    }
    dxSpreadSheetFormulaEngineInitialize();
    dxSpreadSheetRegisterXLSXFormats();
    dxSpreadSheetRegisterODSFormats();
    dxSpreadSheetRegisterTextFormats();
    RegisterTabularaTexts();
    FRussian.emplace(platform::TextTable::RussianLocale);
  }
  void TearDown() override {
    FRussian.reset();
    FApplication.reset();
  }

 private:
  std::unique_ptr<QApplication> FApplication;
  // The program speaks Russian in every test; the language found before comes back at the end.
  std::optional<TdxLocaleScope> FRussian;
};

const ::testing::Environment* const TabularaApplication =
    ::testing::AddGlobalTestEnvironment(new TTabularaApplicationEnvironment);

// A window whose dialogs answer from scripts and record what they were asked.
class TFormTabularaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Scratch.isValid());
    qputenv("XDG_CONFIG_HOME", Scratch.filePath(QStringLiteral("config")).toUtf8());
    Form = std::make_unique<TFormTabulara>();
    Form->OnAsk = [this](const QString& AText, const QString&) {
      Questions << AText;
      return Answer;
    };
    Form->OnMessage = [this](const QString& AText, QMessageBox::Icon) { Messages << AText; };
    Form->OnChooseFile = [this](bool ASave, const QString&, const QString&) {
      Choices.push_back(ASave);
      return ChosenFile;
    };
  }

  String Path(const char* AName) const { return dxFromQString(Scratch.filePath(QString::fromUtf8(AName))); }
  TdxSpreadSheetTableView& Sheet() const { return *Form->SpreadSheet().ActiveSheetAsTable(); }
  // An edit through the model, as a typed value is: it goes into the undo history.
  void Edit(const String& AValue) {
    TdxSpreadSheetHistory& history = Form->SpreadSheet().History();
    history.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>);
    Sheet().CreateCell(1, 1)->SetAsString(AValue);
    history.EndAction();
  }
  // A small workbook file written by our own writer.
  String WriteBook(const char* AName, const String& AValue) {
    TdxSpreadSheet book;
    book.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(AValue);
    const String path = Path(AName);
    book.SaveToFile(path);
    return path;
  }

  // The window's action of a kind, and the ribbon, menu or status bar entries that show it.
  template <typename TAction>
  TdxBasicAction& Action() const {
    for (const auto& action : Form->ActionList().Actions())
      if (auto* found = dynamic_cast<TAction*>(action.get())) return *found;
    ADD_FAILURE() << "no such action";
    return *Form->ActionList().Actions().front();
  }
  template <typename TEntry>
  QList<TEntry*> EntriesOf(const QWidget& AArea, const TdxBasicAction& AAction) const {
    QList<TEntry*> result;
    for (TEntry* entry : AArea.findChildren<TEntry*>())
      if (entry->text() == dxActionCaption(AAction.Caption())) result << entry;
    return result;
  }
  QString ConfigIni() const { return Scratch.filePath(QStringLiteral("config/Stelvane/TConfig.ini")); }

  QTemporaryDir Scratch;
  std::unique_ptr<TFormTabulara> Form;
  QMessageBox::StandardButton Answer = QMessageBox::Cancel;
  QString ChosenFile;
  QStringList Questions, Messages;
  std::vector<bool> Choices;
};

TEST_F(TFormTabularaTest, StartsWithANewUnmodifiedWorkbook) {
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Новый документ - Gridora"));
  EXPECT_EQ(Form->SpreadSheet().SheetCount(), 1);
  EXPECT_FALSE(Form->Modified());
  EXPECT_FALSE(TdxRibbonStatusBar::IndicatorState(Form->ModifiedPanel()));
  EXPECT_EQ(Form->CellReferencePanel().text(), QStringLiteral("A1"));
  EXPECT_TRUE(Form->CurrentFilePath().empty());
}

TEST_F(TFormTabularaTest, TheStatusBarNamesTheFocusedCell) {
  struct TCase {
    int32_t Row, Column;
    const char* Expected;
  };
  for (const TCase& c : {TCase{0, 0, "A1"}, TCase{99, 27, "AB100"}, TCase{1048575, 16383, "XFD1048576"}}) {
    SCOPED_TRACE(c.Expected);
    Sheet().Selection().SetFocused(c.Row, c.Column);
    EXPECT_EQ(Form->CellReferencePanel().text(), QString::fromUtf8(c.Expected));
  }
}

TEST_F(TFormTabularaTest, LoadingNamesTheFileAndClearsModified) {
  const String path = WriteBook("Отчёт.xlsx", u"Hello");
  Edit(u"x");
  ASSERT_TRUE(Form->Modified());
  Form->SpreadSheet().SetPassword(u"secret");  // left from an earlier encrypted file
  ASSERT_TRUE(Form->LoadDocumentFromFile(path));
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Отчёт.xlsx - Gridora"));
  EXPECT_EQ(Form->CurrentFilePath(), path);
  EXPECT_FALSE(Form->Modified());
  EXPECT_EQ(Sheet().GetCell(0, 0)->AsString(), u"Hello");
  // The old password must not encrypt this unrelated file when it is saved.
  EXPECT_TRUE(Form->SpreadSheet().Password().empty());
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TFormTabularaTest, AFailedLoadKeepsTheWorkbookAndSaysWhy) {
  QFile bad(Scratch.filePath(QStringLiteral("bad.xlsx")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("PK\x03\x04 this is no package");
  bad.close();
  const String good = WriteBook("good.xlsx", u"Kept");
  ASSERT_TRUE(Form->LoadDocumentFromFile(good));
  // A failed load is no edit: an unmodified workbook stays unmodified.
  EXPECT_FALSE(Form->LoadDocumentFromFile(Path("bad.xlsx")));
  EXPECT_FALSE(Form->Modified());
  EXPECT_FALSE(TdxRibbonStatusBar::IndicatorState(Form->ModifiedPanel()));
  Messages.clear();
  Edit(u"edited");
  QFile text(Scratch.filePath(QStringLiteral("notes.xls")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("just some notes, not a workbook\n");
  text.close();
  // Text documents of each kind, named as workbooks or as themselves.
  const auto writeBytes = [&](const char* AName, const std::vector<uint8_t>& ABytes) {
    QFile file(Scratch.filePath(QString::fromUtf8(AName)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(ABytes.data()), static_cast<qint64>(ABytes.size()));
  };
  {
    platform::MemoryStream package;
    platform::ZipWriter zip(package);
    const std::string xml = "<w:document/>";
    zip.Add(u"word/document.xml", reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
    zip.Finish();
    writeBytes("report.xlsx", package.Data());
    writeBytes("report.docx", package.Data());
  }
  {
    platform::MemoryStream compound;
    TdxOLEDocument document(&compound, TdxOLEDocumentMode::dmWriting);
    document.CreateDirEntry(u"Root Entry", TdxOLEDocumentDirectoryEntryType::ET_ROOT, false);
    document.CreateStream(nullptr, u"WordDocument")->Write(std::string(2048, 'w').data(), 2048);
    document.Commit();
    writeBytes("letter.xls", compound.Data());
  }
  {
    const std::string rtf = "{\\rtf1\\ansi hello\\par}";
    writeBytes("letter.xlsx", std::vector<uint8_t>(rtf.begin(), rtf.end()));
  }
  // A damaged file or one of another kind is named and said to be so; a file that cannot be read
  // at all gets the system's words, which name it too. Every word in Russian.
  const QString damaged = QStringLiteral("Файл поврежден или не является книгой.");
  struct TCase {
    String Path;
    QString Start;
    QString Then;
  };
  const TCase cases[] = {
      {Path("bad.xlsx"), QStringLiteral("Не удалось открыть файл \"bad.xlsx\".\n\n"), damaged},
      {Path("notes.xls"), QStringLiteral("Не удалось открыть файл \"notes.xls\".\n\n"), damaged},
      {Path("report.xlsx"), QStringLiteral("Не удалось открыть файл \"report.xlsx\".\n\n"),
       QStringLiteral("Это текстовый документ (DOCX), а не книга: откройте его в Scrivora.")},
      {Path("report.docx"), QStringLiteral("Не удалось открыть файл \"report.docx\".\n\n"),
       QStringLiteral("Это текстовый документ (DOCX), а не книга: откройте его в Scrivora.")},
      {Path("letter.xls"), QStringLiteral("Не удалось открыть файл \"letter.xls\".\n\n"),
       QStringLiteral("Это текстовый документ (DOC), а не книга: откройте его в Scrivora.")},
      {Path("letter.xlsx"), QStringLiteral("Не удалось открыть файл \"letter.xlsx\".\n\n"),
       QStringLiteral("Это текстовый документ (RTF), а не книга: откройте его в Scrivora.")},
      {Path("missing.xlsx"), QStringLiteral("Не удалось открыть файл \"") + dxToQString(Path("missing.xlsx")),
       QStringLiteral("\". ")},
  };
  for (const TCase& c : cases) {
    const String& path = c.Path;
    SCOPED_TRACE(platform::ToUtf8(path));
    Messages.clear();
    EXPECT_FALSE(Form->LoadDocumentFromFile(path));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(c.Start + c.Then)) << Messages[0].toStdString();
    EXPECT_FALSE(Messages[0].contains(QStringLiteral("Cannot"))) << Messages[0].toStdString();
    EXPECT_FALSE(Messages[0].contains(QStringLiteral("Unsupported"))) << Messages[0].toStdString();
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("good.xlsx - Gridora"));
    EXPECT_EQ(Form->CurrentFilePath(), good);
    EXPECT_TRUE(Form->Modified());
    EXPECT_EQ(Sheet().GetCell(0, 0)->AsString(), u"Kept");
    EXPECT_EQ(Sheet().GetCell(1, 1)->AsString(), u"edited");
    // Only files that opened enter the recent list.
    ASSERT_EQ(Form->RecentDocumentsController().RecentDocuments().size(), 1u);
    EXPECT_EQ(Form->RecentDocumentsController().RecentDocuments()[0].Hint, good);
  }
}

TEST_F(TFormTabularaTest, APasswordOpensAnEncryptedFileAndACancelSaysNothing) {
  String path;
  {
    TdxSpreadSheet book;
    book.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"secret");
    book.SetPassword(u"pw");
    path = Path("locked.xlsx");
    book.SaveToFile(path);
  }
  int32_t asked = 0;
  Form->OnAskPassword = [&](QString&) {
    ++asked;
    return false;
  };
  EXPECT_FALSE(Form->LoadDocumentFromFile(path));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(Messages.isEmpty());  // the user cancelled: nothing to report
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Новый документ - Gridora"));

  Form->OnAskPassword = [](QString& APassword) {
    APassword = QStringLiteral("pw");
    return true;
  };
  ASSERT_TRUE(Form->LoadDocumentFromFile(path));
  EXPECT_EQ(Sheet().GetCell(0, 0)->AsString(), u"secret");
  EXPECT_EQ(Form->SpreadSheet().Password(), u"pw");
  // A new workbook must not inherit the password of the file that was open.
  Form->NewDocument();
  EXPECT_TRUE(Form->SpreadSheet().Password().empty());
}

TEST_F(TFormTabularaTest, RecentDocumentsOutliveTheWindow) {
  const String first = WriteBook("first.xlsx", u"1");
  const String second = WriteBook("second.xlsx", u"2");
  for (const String& path : {first, second, first}) ASSERT_TRUE(Form->LoadDocumentFromFile(path));
  Form.reset();
  const QString ini = Scratch.filePath(QStringLiteral("config/Stelvane/TRecentDocuments.ini"));
  ASSERT_TRUE(QFile::exists(ini));

  Form = std::make_unique<TFormTabulara>();
  Form->OnAsk = [this](const QString& AText, const QString&) {
    Questions << AText;
    return QMessageBox::Cancel;
  };
  const std::vector<TdxRecentDocumentItem>& recent = Form->RecentDocumentsController().RecentDocuments();
  ASSERT_EQ(recent.size(), 2u);
  EXPECT_EQ(recent[0].Hint, first);
  EXPECT_EQ(recent[1].Hint, second);
  // A recent document asks about unsaved changes before it replaces them.
  Edit(u"unsaved");
  EXPECT_FALSE(Form->OpenRecentDocument(second));
  EXPECT_EQ(Questions.size(), 1);
  EXPECT_EQ(Sheet().GetCell(1, 1)->AsString(), u"unsaved");
}

TEST_F(TFormTabularaTest, SaveWritesTheFileAndAFailedSaveKeepsModified) {
  const String path = WriteBook("book.xlsx", u"a");
  ASSERT_TRUE(Form->LoadDocumentFromFile(path));
  Edit(u"42");
  ASSERT_TRUE(Form->SaveDocument());
  EXPECT_FALSE(Form->Modified());
  TdxSpreadSheet reread;
  reread.LoadFromFile(path);
  EXPECT_EQ(reread.ActiveSheetAsTable()->GetCell(1, 1)->AsString(), u"42");

  // Save As into a folder that does not exist: the error shows, nothing of the window changes.
  Edit(u"43");
  ChosenFile = Scratch.filePath(QStringLiteral("no/such/folder/book.xlsx"));
  EXPECT_FALSE(Form->SaveDocumentAs());
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Не удалось сохранить документ.")));
  EXPECT_TRUE(Form->Modified());
  EXPECT_EQ(Form->CurrentFilePath(), path);
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("book.xlsx - Gridora"));
}

// Sheets added, moved, renamed or hidden change what a save writes though the history keeps no
// step of them: each marks the window modified, so that closing asks first; a save clears it
// and the next such change marks it again.
TEST_F(TFormTabularaTest, SheetChangesOutsideTheHistoryMarkTheWorkbookModified) {
  const String path = WriteBook("sheets.xlsx", u"a");
  ASSERT_TRUE(Form->LoadDocumentFromFile(path));
  ASSERT_FALSE(Form->Modified());
  TdxSpreadSheet& book = Form->SpreadSheet();
  TdxSpreadSheetPageControl& tabs = Form->SpreadSheetWidget().Control().PageControl();
  struct TCase {
    const char* Name;
    std::function<void()> Change;
  };
  const TCase cases[] = {
      {"the tab bar's plus button", [&] { tabs.AddNewPage(); }},
      {"a sheet moved", [&] { book.GetSheet(1)->SetIndex(0); }},
      {"a sheet renamed", [&] { book.GetSheet(0)->SetCaption(u"Totals"); }},
      {"a sheet hidden", [&] { book.GetSheet(0)->SetVisible(false); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Change();
    EXPECT_TRUE(Form->Modified());
    EXPECT_TRUE(TdxRibbonStatusBar::IndicatorState(Form->ModifiedPanel()));
    ASSERT_TRUE(Form->SaveDocument());
    EXPECT_FALSE(Form->Modified());
    EXPECT_FALSE(TdxRibbonStatusBar::IndicatorState(Form->ModifiedPanel()));
  }
  TdxSpreadSheet reread;
  reread.LoadFromFile(path);
  ASSERT_EQ(reread.SheetCount(), 2);
  EXPECT_EQ(reread.GetSheet(0)->Caption(), u"Totals");
  EXPECT_FALSE(reread.GetSheet(0)->Visible());
}

// An ODS workbook opens but cannot be written back: Save asks for a new file instead of failing,
// and the opened file is never touched.
TEST_F(TFormTabularaTest, SaveOfAReadOnlyFormatGoesToSaveAs) {
  const std::vector<uint8_t> ods = xlsxtest::Package(
      {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
       {"styles.xml",
        R"(<office:document-styles xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"/>)"},
       {"content.xml",
        R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content )"
        R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
        R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet>)"
        R"(<table:table table:name="Data"><table:table-row><table:table-cell office:value-type="string">)"
        R"(<text:p>odf</text:p></table:table-cell></table:table-row></table:table>)"
        R"(</office:spreadsheet></office:body></office:document-content>)"}});
  const QString odsPath = Scratch.filePath(QStringLiteral("book.ods"));
  {
    QFile file(odsPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(ods.data()), static_cast<qint64>(ods.size()));
  }
  ASSERT_TRUE(Form->LoadDocumentFromFile(dxFromQString(odsPath)));
  EXPECT_EQ(Sheet().GetCell(0, 0)->AsString(), u"odf");
  Edit(u"changed");

  // Cancelled: nothing is written and the workbook stays modified.
  ChosenFile.clear();
  EXPECT_FALSE(Form->SaveDocument());
  ASSERT_EQ(Choices.size(), 1u);
  EXPECT_TRUE(Choices[0]);
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_TRUE(Form->Modified());

  ChosenFile = Scratch.filePath(QStringLiteral("book.xlsx"));
  ASSERT_TRUE(Form->SaveDocument());
  EXPECT_FALSE(Form->Modified());
  EXPECT_EQ(Form->CurrentFilePath(), dxFromQString(ChosenFile));
  TdxSpreadSheet reread;
  reread.LoadFromFile(dxFromQString(ChosenFile));
  EXPECT_EQ(reread.ActiveSheetAsTable()->GetCell(1, 1)->AsString(), u"changed");
  QFile original(odsPath);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray bytes = original.readAll();
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), ods);
}

// A file of one sheet's values (CSV, text, a web page) keeps only part of the workbook: the
// format says so once, a modified workbook stays modified after the save, and closing asks; Yes
// then saves the whole workbook through Save As, not to that file again.
// A sheet whose text would be larger than a saved file may take (a cell in the last column of
// 10,000 rows as TXT: 655 MB of blanks) is refused before anything is written, saying why: the file
// that was there stays, no temporary is left, and the workbook stays open, modified, unsaved.
TEST_F(TFormTabularaTest, ATextTooLargeForAFileIsRefusedAndTheWorkbookKept) {
  Edit(u"1");
  Form->SpreadSheet().BeginUpdate();
  for (int32_t row = 0; row < 10000; ++row)
    Sheet().CreateCell(row, dxSpreadSheetMaxColumnIndex)->SetAsFloat(row);
  Form->SpreadSheet().EndUpdate();
  ChosenFile = Scratch.filePath(QStringLiteral("wide.txt"));
  {
    QFile old(ChosenFile);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kept");
  }
  Messages.clear();
  EXPECT_FALSE(Form->SaveDocumentAs());
  ASSERT_EQ(Messages.size(), 2);  // the note that one sheet is saved, then why the save failed
  EXPECT_TRUE(
      Messages[1].contains(QStringLiteral("Лист в формате «Текстовый документ» занял бы больше 512 МБ")))
      << Messages[1].toStdString();
  QFile kept(ChosenFile);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("kept"));
  EXPECT_EQ(QDir(Scratch.path()).entryList({QStringLiteral("*wide*")}, QDir::Files | QDir::Hidden).size(), 1);
  EXPECT_TRUE(Form->Modified());
  EXPECT_TRUE(Form->CurrentFilePath().empty());
  EXPECT_EQ(Sheet().GetCell(9999, dxSpreadSheetMaxColumnIndex)->AsFloat(), 9999);
}

TEST_F(TFormTabularaTest, OneSheetFormatsWarnOnceAndKeepTheWorkbookModified) {
  Form->SpreadSheet().AddSheet(u"Second");
  Form->SpreadSheet().SetActiveSheetIndex(0);
  for (const char* name : {"one.csv", "one.txt", "one.html", "one.xml"}) {
    SCOPED_TRACE(name);
    Edit(u"1");
    Messages.clear();
    ChosenFile = Scratch.filePath(QString::fromUtf8(name));
    EXPECT_TRUE(Form->SaveDocumentAs());
    EXPECT_TRUE(QFile::exists(ChosenFile));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("В этом формате сохраняется только активный лист.")));
    EXPECT_TRUE(Form->Modified()) << "the other sheets are in no file yet";
    // Saving again to the same file says nothing, and the workbook stays modified.
    Edit(u"2");
    Messages.clear();
    EXPECT_TRUE(Form->SaveDocument());
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_TRUE(Form->Modified());
  }
  // Closing asks; Yes goes to Save As, and a workbook saved whole may close.
  Questions.clear();
  Choices.clear();
  Answer = QMessageBox::Yes;
  ChosenFile = Scratch.filePath(QStringLiteral("whole.xlsx"));
  EXPECT_TRUE(Form->close());
  ASSERT_EQ(Questions.size(), 1);
  ASSERT_EQ(Choices.size(), 1u);
  EXPECT_TRUE(Choices[0]) << "Yes chose a file to save to";
  EXPECT_FALSE(Form->Modified());
  TdxSpreadSheet saved;
  saved.LoadFromFile(dxFromQString(ChosenFile));
  EXPECT_EQ(saved.SheetCount(), 2);
}

// The note before a save to a file of one sheet's values says what that file keeps, and the
// workbook is shown modified after it as the note says, whether or not it was modified before.
TEST_F(TFormTabularaTest, AOneSheetFormatLeavesTheWorkbookShownModifiedAsItsNoteSays) {
  struct TCase {
    const char* File;
    bool SecondSheet;
    bool Edited;
    const char* Note;
  };
  const TCase cases[] = {
      {"values.xml", false, false, "В этом формате сохраняются только значения листа."},
      {"values.csv", false, true, "В этом формате сохраняются только значения листа."},
      {"sheets.xml", true, false, "В этом формате сохраняется только активный лист."},
      {"sheets.txt", true, true, "В этом формате сохраняется только активный лист."},
  };
  Answer = QMessageBox::No;  // a new workbook drops the one saved before
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    Form->NewDocument();
    if (c.SecondSheet) {
      Form->SpreadSheet().AddSheet(u"Second");
      Form->SpreadSheet().SetActiveSheetIndex(0);
      Form->SetModified(false);
    }
    if (c.Edited) Edit(u"1");
    ASSERT_EQ(Form->Modified(), c.Edited);
    Messages.clear();
    ChosenFile = Scratch.filePath(QString::fromUtf8(c.File));
    EXPECT_TRUE(Form->SaveDocumentAs());
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QString::fromUtf8(c.Note))) << Messages[0].toStdString();
    EXPECT_EQ(Messages[0].contains(QStringLiteral("листы")), c.SecondSheet) << Messages[0].toStdString();
    EXPECT_TRUE(Form->Modified());
    EXPECT_TRUE(TdxRibbonStatusBar::IndicatorState(Form->ModifiedPanel()));
  }
}

// A workbook's own format keeps all of it: the save leaves it unmodified, and a workbook created
// and saved is among the recent documents.
TEST_F(TFormTabularaTest, AWorkbookSavedAsItsOwnFormatIsSavedAndRecent) {
  Edit(u"1");
  ChosenFile = Scratch.filePath(QStringLiteral("created.xlsx"));
  EXPECT_TRUE(Form->SaveDocumentAs());
  EXPECT_FALSE(Form->Modified());
  const std::vector<TdxRecentDocumentItem>& recent = Form->RecentDocumentsController().RecentDocuments();
  ASSERT_FALSE(recent.empty());
  EXPECT_EQ(recent[0].Hint, dxFromQString(QFileInfo(ChosenFile).absoluteFilePath()));
}

// F12 opens Save As from the sheet, as in the word processor: the chosen file is written, and
// the workbook saved to it.
TEST_F(TFormTabularaTest, F12SavesAsFromTheSheet) {
  Form->show();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  Form->SpreadSheetWidget().setFocus();
  Edit(u"12");
  ChosenFile = Scratch.filePath(QStringLiteral("f12.xlsx"));
  QTest::keyClick(&Form->SpreadSheetWidget(), Qt::Key_F12);
  ASSERT_EQ(Choices, std::vector<bool>{true});
  EXPECT_FALSE(Form->Modified());
  TdxSpreadSheet saved;
  saved.LoadFromFile(Path("f12.xlsx"));
  ASSERT_NE(saved.ActiveSheetAsTable()->GetCell(1, 1), nullptr);
  EXPECT_EQ(saved.ActiveSheetAsTable()->GetCell(1, 1)->AsString(), u"12");
}

TEST_F(TFormTabularaTest, NewAsksFirstAndFollowsTheAnswer) {
  struct TCase {
    const char* Name;
    QMessageBox::StandardButton Answer;
    bool SaveAsChosen;  // Yes on a workbook without a path asks for one
    bool Cleared;
  };
  const TCase cases[] = {
      {"cancel keeps the edit", QMessageBox::Cancel, false, false},
      {"no drops the edit", QMessageBox::No, false, true},
      {"yes with the dialog cancelled keeps the edit", QMessageBox::Yes, false, false},
      {"yes with a file saves, then clears", QMessageBox::Yes, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Form->NewDocument();
    Edit(u"typed");
    Questions.clear();
    Choices.clear();
    Answer = c.Answer;
    ChosenFile = c.SaveAsChosen ? Scratch.filePath(QStringLiteral("saved.xlsx")) : QString();
    Form->NewDocument();
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(Questions[0], QStringLiteral("Документ изменен. Хотите сохранить документ?"));
    EXPECT_EQ(Choices.size(), c.Answer == QMessageBox::Yes ? 1u : 0u);
    EXPECT_EQ(Sheet().GetCell(1, 1) == nullptr, c.Cleared);
    EXPECT_EQ(Form->Modified(), !c.Cleared);
    if (c.Cleared) {
      EXPECT_EQ(Form->windowTitle(), QStringLiteral("Новый документ - Gridora"));
    }
  }
  TdxSpreadSheet saved;
  saved.LoadFromFile(Path("saved.xlsx"));
  EXPECT_EQ(saved.ActiveSheetAsTable()->GetCell(1, 1)->AsString(), u"typed");
}

TEST_F(TFormTabularaTest, CloseAsksOnlyWhenModifiedAndStaysOpenWhenTheSaveFails) {
  Questions.clear();
  EXPECT_TRUE(Form->close());
  EXPECT_TRUE(Questions.isEmpty());

  Form->show();
  Edit(u"typed");
  Answer = QMessageBox::Yes;
  ChosenFile = Scratch.filePath(QStringLiteral("no/such/folder/book.xlsx"));
  EXPECT_FALSE(Form->close());
  ASSERT_EQ(Questions.size(), 1);
  EXPECT_EQ(Questions[0], QStringLiteral("Вы хотите сохранить изменения в файле?"));
  EXPECT_TRUE(Form->Modified());
  Answer = QMessageBox::No;
  EXPECT_TRUE(Form->close());
}

// A row whose height the file gives without calling it the row's own fits its cells when the
// sheet is first shown. That fit follows from what the file holds: opening the workbook and
// scrolling through it leaves it unmodified, with nothing to undo or redo. An edit that puts a
// cell into such a row is one step with the row's fit; painting after its undo keeps the step to
// redo.
TEST_F(TFormTabularaTest, RowsFittedWhenShownAreNoEditAndAnEditIsOneStepWithItsFit) {
  const String path = Path("heights.xlsx");
  {
    const std::vector<uint8_t> package = xlsxtest::SheetPackage(
        R"(<sheetData><row r="1" ht="30"><c r="A1"><v>1</v></c></row>)"
        R"(<row r="10" ht="30"/><row r="61" ht="30"><c r="A61"><v>2</v></c></row></sheetData>)");
    QFile file(QString::fromStdU16String(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(package.data()), static_cast<qint64>(package.size()));
  }
  ASSERT_TRUE(Form->LoadDocumentFromFile(path));
  Form->resize(900, 700);
  Form->show();
  TdxSpreadSheetControl& control = Form->SpreadSheetWidget().Control();
  TdxSpreadSheetHistory& history = Form->SpreadSheet().History();
  const int32_t fileHeight = TdxValueUnitsHelper::PointsToPixels(30.0);
  auto paint = [&] {
    Form->SpreadSheetWidget().grab();
    control.ActiveViewInfo()->Validate();
  };
  paint();
  control.ActiveViewInfo()->SetFirstScrollableRow(50);
  paint();
  control.ActiveViewInfo()->SetFirstScrollableRow(0);
  paint();
  // The rows with cells were fitted; the row without one keeps the file's height.
  EXPECT_NE(Sheet().Rows().GetItemSize(0), fileHeight);
  EXPECT_NE(Sheet().Rows().GetItemSize(60), fileHeight);
  EXPECT_EQ(Sheet().Rows().GetItemSize(9), fileHeight);
  EXPECT_FALSE(Form->Modified());
  EXPECT_FALSE(TdxRibbonStatusBar::IndicatorState(Form->ModifiedPanel()));
  EXPECT_EQ(history.UndoActionCount(), 0);
  EXPECT_EQ(history.RedoActionCount(), 0);

  history.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>);
  Sheet().CreateCell(9, 1)->SetAsString(u"new");
  history.EndAction();
  paint();
  const int32_t fitted = Sheet().Rows().GetItemSize(9);
  EXPECT_NE(fitted, fileHeight);
  EXPECT_TRUE(Form->Modified());
  EXPECT_EQ(history.UndoActionCount(), 1);

  history.Undo();
  const bool modifiedAfterUndo = Form->SpreadSheet().Modified();
  paint();
  EXPECT_EQ(Sheet().GetCell(9, 1), nullptr);
  EXPECT_FALSE(modifiedAfterUndo);
  EXPECT_EQ(Form->SpreadSheet().Modified(), modifiedAfterUndo) << "the paint after the undo is no edit";
  EXPECT_EQ(Sheet().Rows().GetItemSize(9), fileHeight);
  EXPECT_EQ(history.UndoActionCount(), 0);
  ASSERT_EQ(history.RedoActionCount(), 1) << "the fit after the undo kept the step to redo";

  history.Redo();
  paint();
  ASSERT_NE(Sheet().GetCell(9, 1), nullptr);
  EXPECT_EQ(Sheet().Rows().GetItemSize(9), fitted);
  EXPECT_TRUE(Form->Modified());
  EXPECT_EQ(history.UndoActionCount(), 1);
  EXPECT_EQ(history.RedoActionCount(), 0);
}

// The Format menu's AutoFit commands size a column to its widest text and a row to its tallest
// font, each as one step to undo, and the sizes are saved with the workbook.
TEST_F(TFormTabularaTest, AutoFitSizesTheColumnToItsTextAndTheRowToItsFont) {
  const String path = WriteBook("fit.xlsx", u"a");
  ASSERT_TRUE(Form->LoadDocumentFromFile(path));
  Form->resize(900, 700);
  Form->show();
  Sheet().CreateCell(0, 0)->SetAsString(u"Quarterly revenue by region and product line");
  TdxSpreadSheetCell* title = Sheet().CreateCell(2, 3);
  title->SetAsString(u"Title");
  title->Style().Font().SetSize(28);
  Sheet().Rows().CreateItem(2)->SetSize(15);  // a height of its own, as a file may give it
  Sheet().Rows().CreateItem(2)->SetCustomSize(true);
  const int32_t narrow = Sheet().Columns().GetItemSize(0);
  TdxSpreadSheetHistory& history = Form->SpreadSheet().History();
  const int32_t steps = history.UndoActionCount();

  Sheet().Selection().Clear();
  Sheet().Selection().Add({0, 0, 0, 0}, {}, 0, 0);
  Form->UpdateActions();
  Form->RunAction(Action<TdxSpreadSheetAutoFitColumnWidth>());
  const int32_t fitted = Sheet().Columns().GetItemSize(0);
  EXPECT_GT(fitted, 3 * narrow);
  EXPECT_EQ(history.UndoActionCount(), steps + 1);

  Sheet().Selection().Clear();
  Sheet().Selection().Add({3, 2, 3, 2}, {}, 2, 3);
  Form->UpdateActions();
  Form->RunAction(Action<TdxSpreadSheetAutoFitRowHeight>());
  const int32_t tall = Sheet().Rows().GetItemSize(2);
  EXPECT_GT(tall, 2 * Sheet().Rows().DefaultSize());
  EXPECT_EQ(history.UndoActionCount(), steps + 2);

  ASSERT_TRUE(Form->SaveDocument());
  TdxSpreadSheet reread;
  reread.LoadFromFile(path);
  // The file keeps widths in characters and heights in points: a pixel either way.
  EXPECT_NEAR(reread.ActiveSheetAsTable()->Columns().GetItemSize(0), fitted, 1);
  EXPECT_NEAR(reread.ActiveSheetAsTable()->Rows().GetItemSize(2), tall, 1);

  history.Undo();
  EXPECT_EQ(Sheet().Rows().GetItemSize(2), 15);
  history.Undo();
  EXPECT_EQ(Sheet().Columns().GetItemSize(0), narrow);
}

// A comment that shows only as the hint of the cell under the mouse is hidden again before a save
// writes the file, so the file keeps it hidden.
TEST_F(TFormTabularaTest, ACommentShownAsAHintIsSavedHidden) {
  TdxSpreadSheetCommentContainer* comment =
      Sheet().Containers().AddCommentContainer(Sheet().CreateCell(1, 1));
  comment->SetText(u"note");
  comment->SetVisible(false);
  Form->resize(900, 700);
  Form->show();
  TdxSpreadSheetControl& control = Form->SpreadSheetWidget().Control();
  TdxSpreadSheetTableViewInfo& layout = *control.ActiveViewInfo();
  layout.Validate();
  const TRect b2 = layout.GetCellBounds(1, 1);
  control.MouseMove({}, (b2.Left + b2.Right) / 2, (b2.Top + b2.Bottom) / 2);
  TdxSpreadSheetTableViewCellHintController& hints = control.TableViewController().CellHintController();
  ASSERT_TRUE(hints.HintPending());
  Form->SetModified(false);  // the comment made above is no concern of this test
  hints.DelayTimer().Fire();
  ASSERT_TRUE(comment->Visible());
  // Showing the comment as a hint changes nothing the file keeps.
  EXPECT_FALSE(Form->Modified());
  ChosenFile = Scratch.filePath(QStringLiteral("hint.xlsx"));
  ASSERT_TRUE(Form->SaveDocumentAs());
  EXPECT_FALSE(comment->Visible());
  TdxSpreadSheet saved;
  saved.LoadFromFile(dxFromQString(ChosenFile));
  TdxSpreadSheetCommentContainer* read = saved.ActiveSheetAsTable()->Containers().FindCommentContainer(1, 1);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Text(), u"note");
  EXPECT_FALSE(read->Visible());
}

TEST_F(TFormTabularaTest, TheRibbonHasItsTabsWithFileHiddenAndHomeActive) {
  QStringList shown;
  for (const TdxRibbonTab* tab : Form->Ribbon().Tabs())
    if (tab->IsVisibleTab()) shown << tab->Caption();
  EXPECT_EQ(shown,
            (QStringList{QStringLiteral("Главная"), QStringLiteral("Вставка"),
                         QStringLiteral("Разметка страницы"), QStringLiteral("Формулы"),
                         QStringLiteral("Данные"), QStringLiteral("Рецензирование"), QStringLiteral("Вид")}));
  const TdxRibbonTab* file = Form->Ribbon().Tabs().front();
  EXPECT_FALSE(file->IsVisibleTab());
  EXPECT_EQ(Form->Ribbon().Tabs()[static_cast<size_t>(Form->Ribbon().ActiveTab())]->Caption(),
            QStringLiteral("Главная"));
}

// The groups of the Home tab as designed, the rarer function categories under "Другие", Print
// Preview on the quick-access bar, and Ctrl+P running Print.
TEST_F(TFormTabularaTest, TheRibbonsGroupsQuickAccessBarAndPrintShortcutFollowTheDesign) {
  const TdxRibbonTab* home = Form->Ribbon().FindTab(QStringLiteral("Главная"));
  ASSERT_NE(home, nullptr);
  QStringList groups;
  for (const TdxRibbonGroup* group : home->Groups()) groups << group->Caption();
  EXPECT_EQ(groups,
            (QStringList{QStringLiteral("Отмена"), QStringLiteral("Буфер обмена"), QStringLiteral("Шрифт"),
                         QStringLiteral("Выравнивание"), QStringLiteral("Ячейки"),
                         QStringLiteral("Редактирование"), QStringLiteral("Таблицы")}));
  const TdxRibbonGroup* tables = home->FindGroup(QStringLiteral("Таблицы"));
  ASSERT_NE(tables, nullptr);
  ASSERT_EQ(tables->Items().size(), 1u);
  EXPECT_EQ(tables->Items().front()->text(), QStringLiteral("Условное форматирование"));
  QStringList rules;
  for (QAction* entry : tables->Items().front()->menu()->actions())
    if (entry->menu() != nullptr) rules << entry->text();
  EXPECT_TRUE(rules.contains(QStringLiteral("Очистить правила"))) << rules.join(u',').toStdString();

  const TdxRibbonTab* formulas = Form->Ribbon().FindTab(QStringLiteral("Формулы"));
  ASSERT_NE(formulas, nullptr);
  QToolButton* more = nullptr;
  for (QToolButton* button : formulas->Groups().front()->Items())
    if (button->text() == QStringLiteral("Другие")) more = button;
  ASSERT_NE(more, nullptr);
  QStringList categories;
  for (QAction* entry : more->menu()->actions()) categories << entry->text();
  EXPECT_EQ(categories.size(), 3) << categories.join(u',').toStdString();
  for (QToolButton* button : formulas->Groups().front()->Items())
    EXPECT_FALSE(categories.contains(button->text())) << button->text().toStdString();

  QStringList quick;
  for (QToolButton* button : Form->Ribbon().QuickAccessItems()) quick << button->text();
  EXPECT_EQ(quick.size(), 6);
  EXPECT_EQ(quick.back(), dxActionCaption(Action<TdxSpreadSheetShowPrintPreviewForm>().Caption()));

  int printed = 0;
  dxSpreadSheetPrintingHooks().Print = [&printed](TdxCustomSpreadSheet&) { ++printed; };
  Form->show();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  Form->SpreadSheetWidget().setFocus();
  Form->UpdateActions();
  ASSERT_TRUE(Action<TdxSpreadSheetShowPrintForm>().Enabled());
  QTest::keyClick(&Form->SpreadSheetWidget(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(printed, 1);
  dxSpreadSheetPrintingHooks().Print = nullptr;
}

// The Font and Alignment groups' small items, the borders and merge drop-downs and the colour
// buttons show their pictures alone, every one a picture of its own, and keep their captions as
// their texts; a click still runs the item's action. The Cells group's drop-downs show a picture
// beside their captions, so that the Home tab's groups fit a window 1280 pixels wide.
TEST_F(TFormTabularaTest, TheFontAndAlignmentItemsShowTheirOwnPicturesAlone) {
  const TdxRibbonTab* home = Form->Ribbon().FindTab(QStringLiteral("Главная"));
  ASSERT_NE(home, nullptr);
  std::vector<QImage> pictures;
  for (const QString& caption : {QStringLiteral("Шрифт"), QStringLiteral("Выравнивание")}) {
    const TdxRibbonGroup* group = home->FindGroup(caption);
    ASSERT_NE(group, nullptr);
    for (QToolButton* button : group->findChildren<QToolButton*>()) {
      if (button == &group->FoldedButton()) continue;  // the group's own, while it is folded
      SCOPED_TRACE(button->text().toStdString());
      EXPECT_FALSE(button->text().isEmpty());
      EXPECT_FALSE(button->icon().isNull());
      EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
      pictures.push_back(button->icon().pixmap(16, 16).toImage());
    }
  }
  const TdxRibbonGroup* cells = home->FindGroup(QStringLiteral("Ячейки"));
  ASSERT_NE(cells, nullptr);
  ASSERT_EQ(cells->Items().size(), 3u);
  for (QToolButton* button : cells->Items()) {
    SCOPED_TRACE(button->text().toStdString());
    EXPECT_FALSE(button->text().isEmpty());
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    pictures.push_back(button->icon().pixmap(16, 16).toImage());
  }
  // Every other button of the tab shows a picture too: Paste, Cut, Copy and the drop-downs; so
  // do the large items of the other tabs.
  for (const TdxRibbonGroup* group : home->Groups())
    for (QToolButton* button : group->Items()) {
      SCOPED_TRACE(button->text().toStdString());
      EXPECT_FALSE(button->icon().isNull());
    }
  for (const char* tab : {"Вставка", "Разметка страницы", "Формулы", "Данные", "Рецензирование", "Вид"}) {
    const TdxRibbonTab* other = Form->Ribbon().FindTab(QString::fromUtf8(tab));
    ASSERT_NE(other, nullptr) << tab;
    for (const TdxRibbonGroup* group : other->Groups())
      for (QToolButton* button : group->Items()) {
        SCOPED_TRACE(button->text().toStdString());
        if (button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon) {
          EXPECT_FALSE(button->icon().isNull());
        }
      }
  }
  EXPECT_LE(home->sizeHint().width(), 1280);
  ASSERT_FALSE(pictures.empty());
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i], pictures[j]) << i << " " << j;

  Sheet().Selection().Clear();
  Sheet().Selection().Add({0, 0, 0, 0}, {}, 0, 0);
  Form->UpdateActions();
  const QList<QToolButton*> bold =
      EntriesOf<QToolButton>(Form->Ribbon(), Action<TdxSpreadSheetToggleFontBold>());
  ASSERT_FALSE(bold.isEmpty());
  bold.front()->click();
  TdxSpreadSheetCell* a1 = Sheet().GetCell(0, 0);
  ASSERT_NE(a1, nullptr);
  EXPECT_TRUE(a1->Style().Font().Style().Contains(TFontStyle::fsBold));
}

// A window 1000 pixels wide folds the Home tab's groups from the right rather than squeezing
// their captions; a folded group's drop-down runs its items, and a wide window unfolds them.
TEST_F(TFormTabularaTest, ANarrowWindowFoldsTheRightmostGroupsOfTheHomeTab) {
  Form->resize(1000, 700);
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  QCoreApplication::processEvents();
  TdxRibbonTab* home = Form->Ribbon().FindTab(QStringLiteral("Главная"));
  ASSERT_NE(home, nullptr);
  QStringList folded;
  for (const TdxRibbonGroup* group : home->Groups()) {
    if (group->Folded()) {
      folded << group->Caption();
      EXPECT_TRUE(group->FoldedButton().isVisible());
      EXPECT_EQ(group->width(), group->FoldedWidth());
    } else {
      EXPECT_EQ(group->width(), group->UnfoldedWidth()) << group->Caption().toStdString();
    }
    EXPECT_LE(group->geometry().right(), home->width()) << group->Caption().toStdString();
  }
  EXPECT_EQ(folded, (QStringList{QStringLiteral("Ячейки"), QStringLiteral("Редактирование"),
                                 QStringLiteral("Таблицы")}));

  // The Cells group's drop-down holds its Insert menu, whose Insert Rows runs on the selection.
  Sheet().CreateCell(0, 0)->SetAsString(u"top");
  Sheet().Selection().Clear();
  Sheet().Selection().Add({0, 0, 0, 0}, {}, 0, 0);
  Form->UpdateActions();
  TdxRibbonGroup* cells = home->FindGroup(QStringLiteral("Ячейки"));
  ASSERT_NE(cells, nullptr);
  cells->FoldedButton().click();
  ASSERT_TRUE(cells->DropDown().isVisible());
  QToolButton* insert = cells->Items().front();
  EXPECT_TRUE(insert->isVisible());
  EXPECT_TRUE(cells->DropDown().isAncestorOf(insert));
  const QList<QAction*> entries = EntriesOf<QAction>(*insert->menu(), Action<TdxSpreadSheetInsertRows>());
  ASSERT_EQ(entries.size(), 1);
  entries.front()->trigger();
  EXPECT_FALSE(cells->DropDown().isVisible());
  ASSERT_NE(Sheet().GetCell(1, 0), nullptr);
  EXPECT_EQ(Sheet().GetCell(1, 0)->AsString(), u"top");

  Form->resize(1400, 700);
  QCoreApplication::processEvents();
  for (const TdxRibbonGroup* group : home->Groups()) {
    EXPECT_FALSE(group->Folded()) << group->Caption().toStdString();
    EXPECT_EQ(group->width(), group->UnfoldedWidth()) << group->Caption().toStdString();
  }
}

TEST_F(TFormTabularaTest, RibbonMenusAndTheQuickAccessBarRunTheSheetCommands) {
  Form->UpdateActions();
  TdxBasicAction& insertRows = Action<TdxSpreadSheetInsertRows>();
  const QList<QAction*> items = EntriesOf<QAction>(Form->Ribbon(), insertRows);
  ASSERT_FALSE(items.isEmpty());
  Sheet().Selection().Clear();
  Sheet().Selection().Add({1, 2, 3, 4}, {}, 2, 3);  // B3:D5 focused on C4: three rows at row 4
  Sheet().CreateCell(3, 0)->SetAsString(u"moved");
  Form->UpdateActions();
  items.front()->trigger();
  ASSERT_NE(Sheet().GetCell(6, 0), nullptr);
  EXPECT_EQ(Sheet().GetCell(6, 0)->AsString(), u"moved");
  EXPECT_TRUE(TdxRibbonStatusBar::IndicatorState(Form->ModifiedPanel()));

  // The quick-access bar's Undo takes the insertion back.
  TdxBasicAction& undo = Action<TdxSpreadSheetUndo>();
  QToolButton* undoButton = nullptr;
  for (QToolButton* button : Form->Ribbon().QuickAccessItems())
    if (button->text() == dxActionCaption(undo.Caption())) undoButton = button;
  ASSERT_NE(undoButton, nullptr);
  Form->UpdateActions();
  ASSERT_TRUE(undoButton->isEnabled());
  undoButton->click();
  ASSERT_NE(Sheet().GetCell(3, 0), nullptr);
  EXPECT_EQ(Sheet().GetCell(3, 0)->AsString(), u"moved");
}

// The backstage's Export to PDF writes the active sheet, paged by its print options, to the
// chosen file; a name without a suffix gets ".pdf", a cancelled choice writes nothing, and the
// command is off while the cell editor is open.
TEST_F(TFormTabularaTest, ExportToPdfWritesTheActiveSheetThroughTheBackstageButton) {
  for (int32_t row = 0; row < 40; ++row)
    Sheet().CreateCell(row, 0)->SetAsString(u"Row" + platform::FromUtf8(std::to_string(row + 1)));
  Sheet().OptionsPrint().Pagination().SetRowPageBreaks({20});
  Form->UpdateActions();
  QPushButton* button = nullptr;
  for (QPushButton* candidate : Form->BackstageView().findChildren<QPushButton*>())
    if (candidate->text() == QStringLiteral("Экспорт в PDF")) button = candidate;
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());

  ChosenFile.clear();
  button->click();
  EXPECT_EQ(Choices, std::vector<bool>{true});
  EXPECT_TRUE(QDir(Scratch.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());

  ChosenFile = Scratch.filePath(QStringLiteral("sheet"));
  button->click();
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
  const QString written = Scratch.filePath(QStringLiteral("sheet.pdf"));
  QFile file(written);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
  if (pdftools::HavePdfTools()) {
    const std::filesystem::path path = written.toStdString();
    EXPECT_EQ(pdftools::PageCount(path), 2) << pdftools::PageText(path);  // the manual break before row 21
    EXPECT_NE(pdftools::PageText(path, 1).find("Row20"), std::string::npos);
    EXPECT_EQ(pdftools::PageText(path, 1).find("Row21"), std::string::npos);
    EXPECT_NE(pdftools::PageText(path, 2).find("Row21"), std::string::npos);
  }

  Form->SpreadSheetWidget().Control().TableViewController().EditingController().ShowEdit();
  Form->UpdateActions();
  EXPECT_FALSE(button->isEnabled());
}

// The page layout tab's galleries check the sheet's own choice when they open and apply a pick as
// one undo step; Set Print Area on one cell asks first and Cancel changes nothing.
TEST_F(TFormTabularaTest, ThePageLayoutTabSetsThePrintOptions) {
  Form->UpdateActions();
  auto menuOf = [this](const QString& ACaption) -> QMenu* {
    for (QToolButton* button : Form->Ribbon().findChildren<QToolButton*>())
      if (button->text() == ACaption) return button->menu();
    return nullptr;
  };
  QMenu* margins = menuOf(QStringLiteral("Поля"));
  ASSERT_NE(margins, nullptr);
  auto& page = Sheet().OptionsPrint().Page();
  using M = TdxSpreadSheetTableViewOptionsPrintPage;
  for (auto [margin, value] : std::initializer_list<std::pair<M::TMargin, double>>{{M::mTop, 0.75},
                                                                                   {M::mBottom, 0.75},
                                                                                   {M::mLeft, 0.7},
                                                                                   {M::mRight, 0.7},
                                                                                   {M::mHeader, 0.3},
                                                                                   {M::mFooter, 0.3}})
    page.SetMargin(margin, value);
  emit margins->aboutToShow();
  const QList<QAction*> items = margins->actions();
  ASSERT_GE(items.size(), 3);
  EXPECT_EQ(items[0]->text(), QStringLiteral("Нормальные"));
  EXPECT_TRUE(items[0]->isChecked());
  EXPECT_FALSE(items[1]->isChecked());
  const int32_t undoCount = Form->SpreadSheet().History().UndoActionCount();
  items[1]->trigger();  // Wide
  EXPECT_EQ(page.Margin(M::mLeft), 1.0);
  EXPECT_EQ(Form->SpreadSheet().History().UndoActionCount(), undoCount + 1);
  Form->SpreadSheet().History().Undo();
  EXPECT_EQ(page.Margin(M::mLeft), 0.7);

  QMenu* printArea = menuOf(QStringLiteral("Область печати"));
  ASSERT_NE(printArea, nullptr);
  QStringList asked;
  dxSpreadSheetPrintingHooks().ConfirmSingleCellPrintArea = [&asked](const String& AText) {
    asked << QString::fromStdU16String(AText);
    return false;
  };
  Sheet().Selection().Clear();
  Sheet().Selection().Add({1, 1, 1, 1}, {}, 1, 1);  // B2 alone
  Form->UpdateActions();
  ASSERT_FALSE(printArea->actions().isEmpty());
  printArea->actions().front()->trigger();
  EXPECT_EQ(asked.size(), 1);
  EXPECT_FALSE(Sheet().OptionsPrint().Source().Area().Assigned());
  dxSpreadSheetPrintingHooks().ConfirmSingleCellPrintArea = nullptr;

  // Print Titles opens the Page Setup dialog on its Sheet tab; it goes with the window.
  TdxBasicAction& titles = Action<TdxSpreadSheetPrintTitles>();
  const QList<QToolButton*> buttons = EntriesOf<QToolButton>(Form->Ribbon(), titles);
  ASSERT_FALSE(buttons.isEmpty());
  Form->UpdateActions();
  buttons.front()->click();
  ASSERT_NE(dxSpreadSheetPageSetupDialog(), nullptr);
  EXPECT_EQ(dxSpreadSheetPageSetupDialog()->Tabs().currentIndex(), 3);
  EXPECT_EQ(dxSpreadSheetPageSetupDialog()->Sheet(), &Sheet());
  Form.reset();
  EXPECT_EQ(dxSpreadSheetPageSetupDialog(), nullptr);
}

TEST_F(TFormTabularaTest, TheStatusBarZoomButtonsStopAtTheLimits) {
  const QList<QToolButton*> zoomOut =
      EntriesOf<QToolButton>(Form->StatusBar(), Action<TdxSpreadSheetZoomOut>());
  ASSERT_FALSE(zoomOut.isEmpty());
  Sheet().Options().SetZoomFactor(55);
  Form->UpdateActions();
  zoomOut.front()->click();
  EXPECT_EQ(Sheet().Options().ZoomFactor(), 45);
  // At the smallest zoom the button is off.
  EXPECT_FALSE(zoomOut.front()->isEnabled());
}

TEST_F(TFormTabularaTest, TheSettingsFileKeepsTheRibbonAndWritesTheUpdateCheckOff) {
  Form->Ribbon().SetActiveTab(5);
  Form->Ribbon().SetMinimized(true);
  Form.reset();
  {
    const QSettings settings(ConfigIni(), QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("Updates/Automatic")).toString(), QStringLiteral("false"));
    EXPECT_TRUE(settings.value(QStringLiteral("Updates/Host")).toString().isEmpty());
  }
  Form = std::make_unique<TFormTabulara>();
  EXPECT_EQ(Form->Ribbon().ActiveTab(), 5);
  EXPECT_TRUE(Form->Ribbon().Minimized());
}

TEST_F(TFormTabularaTest, TheAboutPageAsksBeforeTheUpdateCheckConnects) {
  Form.reset();
  {
    QSettings settings(ConfigIni(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Updates/Host"), QStringLiteral("https://updates.example.invalid"));
  }
  Form = std::make_unique<TFormTabulara>();
  Form->OnAsk = [this](const QString& AText, const QString&) {
    Questions << AText;
    return QMessageBox::No;
  };
  emit Form->AboutBrowser().anchorClicked(QUrl(QStringLiteral("#updates")));
  ASSERT_EQ(Questions.size(), 1);
  EXPECT_TRUE(Questions[0].contains(QStringLiteral("updates.example.invalid")));
  // No connection was made: no answer, no error.
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TFormTabularaTest, TheBackstageOpensRecentDocumentsAndSavesOnlyToFolders) {
  const String path = WriteBook("recent.xlsx", u"from the list");
  ASSERT_TRUE(Form->LoadDocumentFromFile(path));
  Form->NewDocument();
  Form->show();
  Form->BackstageView().Popup();
  Form->BackstageView().SetActiveTab(0);
  EXPECT_FALSE(Form->LocationsGallery().item(0)->isHidden());
  EXPECT_FALSE(Form->RecentDocumentsPane().isHidden());
  Form->BackstageView().SetActiveTab(1);
  // Save As offers the folders only.
  EXPECT_TRUE(Form->LocationsGallery().item(0)->isHidden());
  EXPECT_EQ(Form->LocationsGallery().CheckedIndex(), 1);
  EXPECT_TRUE(Form->RecentDocumentsPane().isHidden());
  EXPECT_FALSE(Form->RecentFoldersPane().isHidden());
  ASSERT_GT(Form->RecentFoldersGallery().ItemCount(), 0);

  Form->BackstageView().SetActiveTab(0);
  ASSERT_GT(Form->RecentDocumentsGallery().ItemCount(), 0);
  Form->RecentDocumentsGallery().ClickItem(0);
  EXPECT_EQ(Form->CurrentFilePath(), path);
  EXPECT_EQ(Sheet().GetCell(0, 0)->AsString(), u"from the list");
  EXPECT_FALSE(Form->BackstageView().IsShown());
}

TEST_F(TFormTabularaTest, ShowingTheWindowReadsCapsLockWhereTheSystemTells) {
  Form->OnReadCapsLock = [] { return std::optional<bool>(true); };
  Form->show();
  EXPECT_TRUE(Form->KeyboardStatePanel().CapsLock());
  EXPECT_EQ(Form->KeyboardStatePanel().Texts().value(0), QStringLiteral("CAPS"));
  // A system that cannot tell leaves the state the panel holds.
  Form->OnReadCapsLock = [] { return std::optional<bool>(); };
  Form->hide();
  Form->show();
  EXPECT_TRUE(Form->KeyboardStatePanel().CapsLock());
}

}  // namespace

TEST_F(TFormTabularaTest, ThePopupMenusPasteSpecialOpensTheDialogAndPastesOnOk) {
  using VC = TdxSpreadSheetViewCommand;
  TdxSpreadSheetWidget& widget = Form->SpreadSheetWidget();
  Sheet().CreateCell(0, 0)->SetText(u"=2*21", true);
  Sheet().Selection().SetFocused(0, 0);
  widget.OnRunCommand(VC::vcCopy, 0);
  ASSERT_TRUE(widget.OnCanRunCommand(VC::vcPasteSpecialDialog));
  Sheet().Selection().SetFocused(2, 1);
  // The dialog opens modally: its values-only set is chosen and OK pressed once it shows.
  QTimer::singleShot(0, [] {
    auto* form = dynamic_cast<TdxSpreadSheetPasteSpecialDialogForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->cbFormulas->setChecked(false);
    form->cbComments->setChecked(false);
    form->cbStyles->setChecked(false);
    form->accept();
  });
  widget.OnRunCommand(VC::vcPasteSpecialDialog, 0);
  ASSERT_NE(Sheet().GetCell(2, 1), nullptr);
  EXPECT_FALSE(Sheet().GetCell(2, 1)->IsFormula());
  EXPECT_DOUBLE_EQ(Sheet().GetCell(2, 1)->AsFloat(), 42);
}

// A cut waits to be moved whole: the program offers its plain paste, which moves the cells, and
// no paste special, neither in the sheet's menu nor as the dialog.
TEST_F(TFormTabularaTest, APendingCutOffersAPlainPasteAndNoPasteSpecial) {
  using VC = TdxSpreadSheetViewCommand;
  TdxSpreadSheetWidget& widget = Form->SpreadSheetWidget();
  const platform::ScopeExit clear([&] { widget.OnRunCommand(VC::vcClearClipboard, 0); });
  Sheet().CreateCell(0, 0)->SetText(u"5", true);
  Sheet().CreateCell(0, 1)->SetText(u"=A1*2", true);
  const struct {
    const char* Name;
    VC Command;
    bool Special;
  } cases[] = {{"a copy", VC::vcCopy, true}, {"a cut", VC::vcCut, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Sheet().Selection().SetFocused(0, 0);
    widget.OnRunCommand(c.Command, 0);
    Sheet().Selection().SetFocused(0, 3);
    EXPECT_TRUE(widget.OnCanRunCommand(VC::vcPaste));
    EXPECT_EQ(widget.OnCanRunCommand(VC::vcPasteSpecialDialog), c.Special);
    EXPECT_EQ(widget.OnCanRunCommand(VC::vcPasteSpecialValues), c.Special);
    TdxSpreadSheetBuiltInTableViewPopupMenu menu(&widget.Control());
    menu.Populate();
    EXPECT_EQ(menu.FindItem(21) != nullptr, c.Special) << "the paste special submenu's values item";
    const TdxSpreadSheetMenuEntry* dialog = menu.FindItem(25);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Enabled, c.Special);
  }
  widget.OnRunCommand(VC::vcPaste, 0);
  ASSERT_NE(Sheet().GetCell(0, 3), nullptr);
  EXPECT_EQ(Sheet().GetCell(0, 3)->DisplayText(), u"5");
  EXPECT_EQ(Sheet().GetCell(0, 1)->AsFormula()->AsText(), u"=D1*2");
}

namespace {

TEST_F(TFormTabularaTest, TheFontAndAlignmentGroupsFormatTheSelection) {
  Sheet().Selection().Clear();
  Sheet().Selection().Add({1, 1, 2, 2}, {}, 1, 1);  // B2:C3
  Form->UpdateActions();
  const QList<QToolButton*> bold =
      EntriesOf<QToolButton>(Form->Ribbon(), Action<TdxSpreadSheetToggleFontBold>());
  ASSERT_FALSE(bold.isEmpty());
  ASSERT_TRUE(bold.front()->isEnabled());
  bold.front()->click();
  EXPECT_TRUE(Sheet().CreateCell(2, 2)->Style().Font().Style().Contains(TFontStyle::fsBold));
  Form->UpdateActions();
  EXPECT_TRUE(bold.front()->isChecked());

  // The size box writes a typed size to every selected cell.
  QComboBox* size = nullptr;
  for (QComboBox* box : Form->Ribbon().findChildren<QComboBox*>())
    if (box->isEditable() && box->findText(QStringLiteral("72")) >= 0) size = box;
  ASSERT_NE(size, nullptr);
  size->setCurrentText(QStringLiteral("20"));
  emit size->textActivated(QStringLiteral("20"));
  EXPECT_EQ(Sheet().CreateCell(1, 1)->Style().Font().Size(), 20);

  // A size typed into the box and confirmed with Return, as a user does it, at a hand's pace: the
  // window's idle refresh runs between the keys (one size in the list and one that is not).
  Form->show();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  for (const int typed : {16, 13}) {
    SCOPED_TRACE(typed);
    size->setFocus();
    size->lineEdit()->selectAll();
    for (const QChar digit : QString::number(typed)) {
      QTest::keyClick(size->lineEdit(), digit.toLatin1());
      Form->UpdateActions();
    }
    QTest::keyClick(size->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Sheet().CreateCell(1, 1)->Style().Font().Size(), typed);
    EXPECT_EQ(Sheet().CreateCell(2, 2)->Style().Font().Size(), typed);
    Form->UpdateActions();
    EXPECT_EQ(size->currentText(), QString::number(typed));
  }
  // A size typed and left without Return is no change, and the box shows the cell's size again.
  size->setFocus();
  size->lineEdit()->selectAll();
  QTest::keyClicks(size->lineEdit(), QStringLiteral("40"));
  Form->SpreadSheetWidget().setFocus();
  Form->UpdateActions();
  EXPECT_EQ(Sheet().CreateCell(1, 1)->Style().Font().Size(), 13);
  EXPECT_EQ(size->currentText(), QStringLiteral("13"));

  const QList<QAction*> across = EntriesOf<QAction>(Form->Ribbon(), Action<TdxSpreadSheetMergeCellsAcross>());
  ASSERT_FALSE(across.isEmpty());
  Form->UpdateActions();
  across.front()->trigger();
  EXPECT_EQ(Sheet().MergedCells().Count(), 2);
  // Without editing rights the merge entries are off.
  Form->SpreadSheet().OptionsBehavior().Editing = false;
  Form->UpdateActions();
  EXPECT_FALSE(across.front()->isEnabled());
}

}  // namespace

namespace {

TEST_F(TFormTabularaTest, CtrlOneOpensFormatCellsAndItsOkFormatsTheSelection) {
  Sheet().Selection().Clear();
  Sheet().Selection().Add({0, 0, 1, 0}, {}, 0, 0);
  bool opened = false;
  dxSpreadSheetFormatCellsDialogExec() = [&](TdxSpreadSheetCellStyleEditDialogForm& AForm) {
    opened = true;
    AForm.lbFontStyles->setCurrentRow(2);  // Bold
    return int(QDialog::Accepted);
  };
  using VC = TdxSpreadSheetViewCommand;
  ASSERT_TRUE(Form->SpreadSheetWidget().OnCanRunCommand(VC::vcFormatCellsDialog));
  Form->SpreadSheetWidget().OnRunCommand(VC::vcFormatCellsDialog, -1);
  dxSpreadSheetFormatCellsDialogExec() = [](TdxSpreadSheetCellStyleEditDialogForm& AForm) {
    return AForm.exec();
  };
  EXPECT_TRUE(opened);
  EXPECT_TRUE(Sheet().CreateCell(0, 1)->Style().Font().Style().Contains(TFontStyle::fsBold));
  // The shortcut commands: outline borders, then italics from the focused cell's state.
  Form->SpreadSheetWidget().OnRunCommand(VC::vcSetOutlineBorder, 1);
  EXPECT_EQ(Sheet().CreateCell(0, 0)->Style().GetBorder(TcxBorder::bLeft).Style(),
            TdxSpreadSheetCellBorderStyle::sscbsThin);
  EXPECT_EQ(Sheet().CreateCell(0, 0)->Style().GetBorder(TcxBorder::bRight).Style(),
            TdxSpreadSheetCellBorderStyle::sscbsDefault);
  Form->SpreadSheetWidget().OnRunCommand(VC::vcSetNumberFormat, 9);
  EXPECT_EQ(Sheet().CreateCell(0, 1)->Style().DataFormat().FormatCodeID(), 9);
  Sheet().OptionsProtection().SetProtected(true);
  EXPECT_FALSE(Form->SpreadSheetWidget().OnCanRunCommand(VC::vcFormatCellsDialog));
}

}  // namespace

namespace {

TEST_F(TFormTabularaTest, RichCellsAreDrawnByTheFormattedTextService) {
  auto* service = dynamic_cast<TdxSpreadSheetFormattedTextService*>(&TdxSpreadSheetTextService::Current());
  ASSERT_NE(service, nullptr);
  TdxSpreadSheetCell* cell = Sheet().CreateCell(0, 0);
  ASSERT_TRUE(service->SetAsRTF(cell, u"{\\rtf1{\\fonttbl{\\f0 Calibri;}}\\f0\\fs22 one {\\b two}}"));
  EXPECT_TRUE(service->IsFormattedTextValue(cell));
  Form->resize(900, 600);
  Form->show();
  QApplication::processEvents();
  const QImage image = Form->SpreadSheetWidget().grab().toImage();
  EXPECT_FALSE(image.isNull());
  // The cell's runs were rendered once and kept in the workbook's cache.
  EXPECT_EQ(Form->SpreadSheet().FormattedSharedStringCache().Count(), 1);
  std::string rtf;
  EXPECT_TRUE(service->GetAsRTF(cell, rtf));
  EXPECT_NE(rtf.find("two"), std::string::npos);
}

}  // namespace

namespace {

// The cell editor of the window, typed into as a user would.
class TFormTabularaRichEditTest : public TFormTabularaTest {
 protected:
  void SetUp() override {
    TFormTabularaTest::SetUp();
    Form->resize(900, 600);
    Form->show();
    QApplication::processEvents();
    Form->SpreadSheetWidget().setFocus();
  }
  TdxSpreadSheetTableViewEditingController& Editing() const {
    return Form->SpreadSheetWidget().Control().TableViewController().EditingController();
  }
  TdxSpreadSheetInplaceEdit& Editor() const { return Form->SpreadSheetWidget().InplaceEdit(); }
  void Press(int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier, const QString& AText = QString()) {
    QWidget* target = Editing().IsEditing() ? static_cast<QWidget*>(&Editor()) : &Form->SpreadSheetWidget();
    QKeyEvent event(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(target, &event);
  }
  void Type(const QString& AText) {
    for (const QChar c : AText)
      Press(c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : 0, Qt::NoModifier, c);
  }
  void Select(int AFrom, int ATo) {
    QTextCursor cursor = Editor().textCursor();
    cursor.setPosition(AFrom);
    cursor.setPosition(ATo, QTextCursor::KeepAnchor);
    Editor().setTextCursor(cursor);
  }
  // The cell's runs as the formatted-text service reads them.
  platform::FormattedText Runs(TdxSpreadSheetCell* ACell) const {
    platform::FormattedText text;
    auto* rich = dynamic_cast<TdxSpreadSheetFormattedSharedString*>(ACell->AsSharedString());
    if (rich != nullptr)
      TdxSpreadSheetFormattedText::ToFormattedText(text, *rich, *ACell->StyleHandle()->Font());
    return text;
  }
  // The look of the character at AIndex.
  static platform::FormattedTextCharacterProperties LookAt(const platform::FormattedText& AText,
                                                           int32_t AIndex) {
    for (const platform::FormattedTextRun& run : AText.Runs)
      if (AIndex >= run.Start && AIndex < run.Start + run.Length) return run.Properties;
    ADD_FAILURE() << "no run at " << AIndex;
    return {};
  }
};

TEST_F(TFormTabularaRichEditTest, BoldInTheOpenEditorAppliesToTheSelectedCharactersAndCommitsRuns) {
  Type(QStringLiteral("one two"));
  ASSERT_TRUE(Editing().IsEditing());
  ASSERT_TRUE(Form->ActionTarget().IsRichEditing());
  Select(4, 7);
  Press(Qt::Key_B, Qt::ControlModifier);
  // The ribbon's italic works on the selected characters too while the editor is open.
  Select(0, 3);
  Form->UpdateActions();
  TdxBasicAction& italic = Action<TdxSpreadSheetToggleFontItalic>();
  ASSERT_TRUE(italic.Enabled());
  Form->RunAction(italic);
  ASSERT_TRUE(Editing().IsEditing()) << "the action ended the edit";
  platform::FormattedText edited;
  ASSERT_TRUE(Editor().EditorFormattedText(edited));
  EXPECT_TRUE(LookAt(edited, 5).Bold);
  EXPECT_FALSE(LookAt(edited, 3).Bold);
  EXPECT_TRUE(LookAt(edited, 1).Italic);
  Press(Qt::Key_Return);
  ASSERT_FALSE(Editing().IsEditing());

  TdxSpreadSheetCell* cell = Sheet().GetCell(0, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->AsString(), u"one two");
  EXPECT_TRUE(TdxSpreadSheetTextService::Current().IsFormattedTextValue(cell));
  const platform::FormattedText runs = Runs(cell);
  EXPECT_TRUE(LookAt(runs, 0).Italic);
  EXPECT_FALSE(LookAt(runs, 0).Bold);
  EXPECT_FALSE(LookAt(runs, 3).Bold);
  EXPECT_FALSE(LookAt(runs, 3).Italic);
  EXPECT_TRUE(LookAt(runs, 6).Bold);
  // The cell font stays as it was: only the characters changed.
  EXPECT_FALSE(cell->Style().Font().Style().Contains(TFontStyle::fsBold));
  // The runs go into the file and come back from it.
  {
    const String path = Path("rich.xlsx");
    Form->SpreadSheet().SaveToFile(path);
    TdxSpreadSheet read;
    read.LoadFromFile(path);
    TdxSpreadSheetCell* back = read.ActiveSheetAsTable()->GetCell(0, 0);
    ASSERT_NE(back, nullptr);
    const platform::FormattedText readRuns = Runs(back);
    EXPECT_EQ(readRuns.Text, u"one two");
    EXPECT_TRUE(LookAt(readRuns, 6).Bold);
    EXPECT_FALSE(LookAt(readRuns, 3).Bold);
  }

  // F2 opens the cell with its runs; Escape leaves the cell as it was.
  TdxSpreadSheetSharedString* stored = cell->AsSharedString();
  Sheet().Selection().SetFocused(0, 0, {});
  Press(Qt::Key_F2);
  ASSERT_TRUE(Editing().IsEditing());
  platform::FormattedText reopened;
  ASSERT_TRUE(Editor().EditorFormattedText(reopened));
  EXPECT_EQ(reopened.Text, u"one two");
  EXPECT_TRUE(LookAt(reopened, 6).Bold);
  EXPECT_TRUE(LookAt(reopened, 0).Italic);
  Select(0, 7);
  Press(Qt::Key_U, Qt::ControlModifier);
  Press(Qt::Key_Escape);
  EXPECT_FALSE(Editing().IsEditing());
  EXPECT_EQ(Sheet().GetCell(0, 0)->AsSharedString(), stored);

  // The commit was one undo step.
  Form->RunAction(Action<TdxSpreadSheetUndo>());
  cell = Sheet().GetCell(0, 0);
  EXPECT_TRUE(cell == nullptr || cell->IsEmpty());
}

TEST_F(TFormTabularaRichEditTest, AWhollyFormattedEditIsAPlainValueInTheCellFontAndFormulasStayPlain) {
  Type(QStringLiteral("42"));
  Select(0, 2);
  Press(Qt::Key_B, Qt::ControlModifier);
  Press(Qt::Key_Return);
  TdxSpreadSheetCell* cell = Sheet().GetCell(0, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_FALSE(TdxSpreadSheetTextService::Current().IsFormattedTextValue(cell));
  EXPECT_EQ(cell->AsFloat(), 42.0);
  EXPECT_TRUE(cell->Style().Font().Style().Contains(TFontStyle::fsBold));

  // A formula is plain text: Ctrl+B does nothing to it and the font actions are off.
  Sheet().Selection().SetFocused(1, 0, {});
  Type(QStringLiteral("="));
  Type(QStringLiteral("1+2"));
  ASSERT_TRUE(Editing().IsEditing());
  EXPECT_FALSE(Form->ActionTarget().IsRichEditing());
  Form->UpdateActions();
  EXPECT_FALSE(Action<TdxSpreadSheetToggleFontBold>().Enabled());
  Select(0, 4);
  Press(Qt::Key_B, Qt::ControlModifier);
  Press(Qt::Key_Return);
  cell = Sheet().GetCell(1, 0);
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->AsFormula(), nullptr);
  EXPECT_EQ(cell->AsFormula()->AsText(), u"=1+2");
  EXPECT_FALSE(cell->Style().Font().Style().Contains(TFontStyle::fsBold));

  // A look toggled on and off again leaves typed text.
  Sheet().Selection().SetFocused(2, 0, {});
  Type(QStringLiteral("ab"));
  Select(1, 2);
  Press(Qt::Key_I, Qt::ControlModifier);
  Press(Qt::Key_I, Qt::ControlModifier);
  Press(Qt::Key_Return);
  cell = Sheet().GetCell(2, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_FALSE(TdxSpreadSheetTextService::Current().IsFormattedTextValue(cell));
  EXPECT_EQ(cell->AsString(), u"ab");
}

// Cells of 100,000 characters, from a CSV file, from an XLSX file and pasted, are drawn (one line,
// and wrapped), scrolled past and saved; a cell keeps the first 32,767 characters, as many as a
// cell holds in the files of spreadsheet programs, and a CSV load says that it cut the value.
TEST_F(TFormTabularaTest, CellsOfAHundredThousandCharactersOpenDrawScrollAndSave) {
  String huge;
  huge.reserve(100000);
  for (int32_t i = 0; huge.size() < 100000; ++i)
    huge += i % 10 == 9 ? u' ' : static_cast<Char>(u'а' + i % 20);
  huge.resize(100000);
  Form->resize(900, 700);
  Form->show();
  TdxSpreadSheetControl& control = Form->SpreadSheetWidget().Control();
  const auto drawAndScroll = [&] {
    Form->SpreadSheetWidget().grab();
    control.ActiveViewInfo()->SetFirstScrollableRow(3);
    control.ActiveViewInfo()->SetFirstScrollableColumn(2);
    Form->SpreadSheetWidget().grab();
    control.ActiveViewInfo()->SetFirstScrollableRow(0);
    control.ActiveViewInfo()->SetFirstScrollableColumn(0);
    Form->SpreadSheetWidget().grab();
  };
  const auto holds = [&](const String& APath, int32_t ARow, int32_t AColumn, const String& AText) {
    TdxSpreadSheet book;
    book.LoadFromFile(APath);
    TdxSpreadSheetCell* cell = book.ActiveSheetAsTable()->GetCell(ARow, AColumn);
    return cell != nullptr && cell->AsString() == AText;
  };

  const String cut = huge.substr(0, 32767);
  // A CSV file, saved to XLSX.
  const String csv = Path("huge.csv");
  {
    QFile file(dxToQString(csv));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("short,%1\r\nnext,1\r\n").arg(dxToQString(huge)).toUtf8());
  }
  Messages.clear();
  ASSERT_TRUE(Form->LoadDocumentFromFile(csv));
  ASSERT_NE(Sheet().GetCell(0, 1), nullptr);
  EXPECT_TRUE(Sheet().GetCell(0, 1)->AsString() == cut);
  EXPECT_EQ(Messages.size(), 1) << "the load does not say that the value was cut";
  drawAndScroll();
  ChosenFile = Scratch.filePath(QStringLiteral("huge-from-csv.xlsx"));
  ASSERT_TRUE(Form->SaveDocumentAs());
  EXPECT_TRUE(holds(dxFromQString(ChosenFile), 0, 1, cut));

  // An XLSX file with the text wrapped in its cell, saved to CSV.
  const String xlsx = Path("huge.xlsx");
  {
    TdxSpreadSheet book;
    TdxSpreadSheetCell* cell = book.ActiveSheetAsTable()->CreateCell(1, 0);
    cell->SetAsString(huge);
    cell->Style().SetWordWrap(true);
    book.SaveToFile(xlsx);
  }
  ASSERT_TRUE(Form->LoadDocumentFromFile(xlsx));
  ASSERT_NE(Sheet().GetCell(1, 0), nullptr);
  EXPECT_TRUE(Sheet().GetCell(1, 0)->AsString() == cut) << Sheet().GetCell(1, 0)->AsString().size();
  drawAndScroll();
  ChosenFile = Scratch.filePath(QStringLiteral("huge-from-xlsx.csv"));
  ASSERT_TRUE(Form->SaveDocumentAs());
  EXPECT_TRUE(holds(dxFromQString(ChosenFile), 1, 0, cut));

  // Pasted from another program into a new workbook: the paste says that it cut the value, as
  // the CSV load does.
  Form->NewDocument();
  QGuiApplication::clipboard()->setText(dxToQString(huge));
  Sheet().Selection().SetFocused(2, 2, {});
  Form->UpdateActions();
  Messages.clear();
  Form->RunAction(Action<TdxSpreadSheetPasteSelection>());
  ASSERT_NE(Sheet().GetCell(2, 2), nullptr);
  EXPECT_TRUE(Sheet().GetCell(2, 2)->AsString() == cut)
      << Sheet().GetCell(2, 2)->AsString().size() << " characters pasted";
  EXPECT_EQ(Messages, QStringList{dxToQString(platform::Format(
                          platform::GetResourceString(sdxWarningCSVTextCut), {int32_t{32767}}))});
  drawAndScroll();
  ChosenFile = Scratch.filePath(QStringLiteral("huge-pasted.xlsx"));
  ASSERT_TRUE(Form->SaveDocumentAs());
  EXPECT_TRUE(holds(dxFromQString(ChosenFile), 2, 2, cut));
}

}  // namespace

TEST_F(TFormTabularaTest, TheInsertAndReviewTabsHoldTheObjectCommands) {
  Form->UpdateActions();
  for (TdxBasicAction* action :
       {&Action<TdxSpreadSheetInsertPicture>(), &Action<TdxSpreadSheetShowHyperlinkEditor>(),
        &Action<TdxSpreadSheetNewComment>(), &Action<TdxSpreadSheetEditComment>(),
        &Action<TdxSpreadSheetDeleteComments>(), &Action<TdxSpreadSheetPreviousComment>(),
        &Action<TdxSpreadSheetNextComment>(), &Action<TdxSpreadSheetShowHideComments>(),
        &Action<TdxSpreadSheetProtectSheet>(), &Action<TdxSpreadSheetProtectWorkbook>()})
    EXPECT_FALSE(EntriesOf<QToolButton>(Form->Ribbon(), *action).isEmpty()) << action->Caption().size();

  // Delete Comments takes the focused cell's comment away; undo brings it back.
  Sheet().Containers().AddCommentContainer(Sheet().CreateCell(0, 0));
  Sheet().Selection().SetFocused(0, 0, {});
  Form->UpdateActions();
  const QList<QToolButton*> remove =
      EntriesOf<QToolButton>(Form->Ribbon(), Action<TdxSpreadSheetDeleteComments>());
  ASSERT_FALSE(remove.isEmpty());
  ASSERT_TRUE(remove.front()->isEnabled());
  remove.front()->click();
  EXPECT_EQ(Sheet().Containers().FindCommentContainer(0, 0), nullptr);
  Form->SpreadSheet().History().Undo();
  EXPECT_NE(Sheet().Containers().FindCommentContainer(0, 0), nullptr);
}
