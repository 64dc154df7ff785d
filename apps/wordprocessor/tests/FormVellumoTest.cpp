#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "apps/common/AboutPage.h"
#include "apps/common/RecentDocumentController.h"
#include "apps/common/SplashScreen.h"
#include "apps/common/Updater.h"
#include "apps/wordprocessor/AutoSave.h"
#include "apps/wordprocessor/FormRecovery.h"
#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/VellumoBorderGallery.h"
#include "apps/wordprocessor/VellumoStartup.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "platform/core/TextTable.h"
#include "platform/core/TryFinally.h"
#include "platform/core/UiThreadQueue.h"
#include "platform/printing/qt/ReportPreview.h"
#include "platform/testing/LocaleScope.h"
#include "platform/testing/PdfTools.h"
#include "platform/ui/CustomAction.h"
#include "platform/ui/qt/Ribbon.h"
#include "platform/ui/qt/RibbonBackstageView.h"
#include "platform/ui/qt/RibbonStatusBar.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/control/Hyphenator.h"
#include "richedit/control/KeyboardHandler.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/RichEditControlAction.h"
#include "richedit/control/qt/RulerOwner.h"
#include "richedit/control/qt/RulerWidgets.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/dialogs/qt/LinkDialogForms.h"
#include "richedit/dialogs/qt/PasswordDialogForm.h"
#include "richedit/dialogs/qt/RangeEditingPermissionsForm.h"
#include "richedit/dialogs/qt/SearchTextDialogForm.h"
#include "richedit/dialogs/qt/SectionDialogForms.h"
#include "richedit/dialogs/qt/TableCellsDialogForms.h"
#include "richedit/dialogs/qt/TableStyleDialogForm.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/layout/LayoutDump.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/Command.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/qt/ViewScreenPainters.h"

namespace {

// Keys as the window system delivers them, one press and release a character.
void SendKeys(QWidget& AWidget, const QString& AText) {
  for (const QChar ch : AText) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(&AWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(&AWidget, &release);
  }
}

const ::testing::Environment* const VellumoFormApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

// A window over scratch folders whose dialogs answer from scripts and record what they were asked.
class TFormVellumoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Scratch.isValid());
    qputenv("XDG_CONFIG_HOME", Scratch.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", Scratch.filePath(QStringLiteral("data")).toUtf8());
    MakeForm();
  }
  void TearDown() override { Form.reset(); }

  void MakeForm() {
    Form = std::make_unique<TFormVellumo>();
    Form->OnAsk = [this](const QString& AText, const QString&) {
      Questions << AText;
      return Answer;
    };
    Form->OnMessage = [this](const QString& AText, QMessageBox::Icon) { Messages << AText; };
    Form->OnChooseFile = [this](bool ASave, const QString&) {
      Choices.push_back(ASave);
      return ChosenFile;
    };
    Form->Recovery().OnShowModal = [this](TFormRecovery&) { ++RecoveryShown; };
    Form->Recovery().OnStartInstance = [](const QString&) { return true; };
  }

  String Path(const char* AName) const { return dxFromQString(Scratch.filePath(QString::fromUtf8(AName))); }
  TdxDocumentModel& Model() const { return *Form->RichEdit().DocumentModel(); }
  // Typed as a user types: keys through the toolkit, flushed into the document.
  void Type(const QString& AText) {
    SendKeys(Form->RichEdit(), AText);
    Form->RichEdit().FlushPendingTextInput();
    // The control's notifications, then the window's count of them.
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  }
  // A small DOCX written by our own writer.
  String WriteDocument(const char* AName, const QString& AText) {
    TFormVellumo writer;
    writer.Prepare({});
    SendKeys(writer.RichEdit(), AText);
    writer.RichEdit().FlushPendingTextInput();
    const String path = Path(AName);
    writer.RichEdit().SaveDocument(path);
    writer.RichEdit().InnerControl()->SetModified(false);
    return path;
  }
  bool Close() {
    QCloseEvent event;
    QCoreApplication::sendEvent(Form.get(), &event);
    return event.isAccepted();
  }
  QString RecoveryFolder() const { return Scratch.filePath(QStringLiteral("data/Stelvane/Recovery")); }

  QTemporaryDir Scratch;
  std::unique_ptr<TFormVellumo> Form;
  QMessageBox::StandardButton Answer = QMessageBox::Cancel;
  QString ChosenFile;
  QStringList Questions, Messages;
  std::vector<bool> Choices;
  int RecoveryShown = 0;
};

TEST_F(TFormVellumoTest, StartsWithANewDocumentAndTheDialogLaunchersThatExist) {
  Form->Prepare({});
  EXPECT_TRUE(Form->Prepared());
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Новый документ - Scrivora"));
  EXPECT_TRUE(Form->CurrentFilePath().empty());
  EXPECT_FALSE(Form->Modified());
  EXPECT_FALSE(Form->SaveAction().Enabled());
  EXPECT_TRUE(Form->FontAction().Visible());
  EXPECT_TRUE(Form->ParagraphAction().Visible());
  EXPECT_TRUE(Form->PageSetupAction().Visible());
  // Each launcher opens its dialog on the editor (the test's runner closes it with Cancel).
  std::vector<std::string> shown;
  const auto runner = ReplaceForTheScope(TdxRichEditDialogForms::Runner(), [&](QDialog& AForm) {
    shown.push_back(AForm.windowTitle().toStdString());
    return int(QDialog::Rejected);
  });
  Form->FontAction().Execute(nullptr);
  Form->ParagraphAction().Execute(nullptr);
  Form->PageSetupAction().Execute(nullptr);
  EXPECT_EQ(shown, (std::vector<std::string>{"Шрифт", "Абзац", "Параметры страницы"}));
  EXPECT_EQ(TdxDocumentFormatSettings::Of(Model()).DocumentSaveOptions().DefaultFormat(),
            TdxRichEditDocumentFormat::OpenXml);
  // The document's programming interface measures in centimetres, and so do the rulers and the
  // dialogs: the unit is the editor's.
  ASSERT_NE(Form->RichEdit().NativeDocument(), nullptr);
  EXPECT_EQ(Form->RichEdit().NativeDocument()->Unit(), TdxRichEditDocumentUnit::Centimeter);
  EXPECT_EQ(Form->RichEdit().MeasurementUnit(), TdxRichEditDocumentUnit::Centimeter);
  // The new document keeps backups under its name.
  EXPECT_TRUE(
      QFileInfo(Form->AutoSave().CurrentFolder()).fileName().startsWith(QStringLiteral("Новый документ.")));
  EXPECT_EQ(RecoveryShown, 0) << "no backups, no recovery window";
}

// Table... inserts what its dialog was given and the table survives a save; Borders and Shading opens.
TEST_F(TFormVellumoTest, TheTableLaunchersInsertATableThatSurvivesASaveAndOpenTheBordersDialog) {
  Form->Prepare({});
  std::vector<std::string> shown;
  const auto runner = ReplaceForTheScope(TdxRichEditDialogForms::Runner(), [&](QDialog& AForm) {
    shown.push_back(AForm.windowTitle().toStdString());
    if (auto* insert = dynamic_cast<TdxRichEditInsertTableForm*>(&AForm)) {
      for (const auto& [edit, text] : {std::pair(insert->ColumnsEdit(), QStringLiteral("3")),
                                       std::pair(insert->RowsEdit(), QStringLiteral("4"))}) {
        edit->selectAll();
        SendKeys(*edit, text);
      }
      insert->OkButton()->click();
      return int(QDialog::Accepted);
    }
    return int(QDialog::Rejected);
  });
  Form->InsertTableAction().Execute(nullptr);
  Form->BordersShadingAction().Execute(nullptr);
  EXPECT_EQ(shown, (std::vector<std::string>{"Вставить таблицу", "Границы и заливка"}));
  const auto tableSize = [](TdxDocumentModel& AModel) {
    const auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
    if (main.Tables()->Count() != 1) return std::pair<int, int>(-1, -1);
    const TdxTable& table = *main.Tables()->First();
    return std::pair<int, int>(table.Rows()->Count(), table.Rows()->Items(0)->Cells()->Count());
  };
  EXPECT_EQ(tableSize(Model()), (std::pair<int, int>(4, 3)));
  EXPECT_TRUE(Form->Modified());
  const String path = Path("table.docx");
  Form->RichEdit().SaveDocument(path);
  TFormVellumo reader;
  reader.Prepare({});
  ASSERT_TRUE(reader.LoadDocumentFromFile(path));
  EXPECT_EQ(tableSize(*reader.RichEdit().DocumentModel()), (std::pair<int, int>(4, 3)));
}

// Modify Table Style on a table in a style: the header row made bold shows at once, reaches
// the saved file's style, and the table's header row shows it after reading the file back.
TEST_F(TFormVellumoTest, ModifyTableStyleWritesTheStyleThatSurvivesASave) {
  Form->Prepare({});
  // A table whose text sets no boldness of its own, in a style that shows its header row.
  auto& edited = *static_cast<TdxPieceTable*>(Model().MainPieceTable());
  TdxTable& typed = *edited.InsertTable(0, 2, 2);
  for (int32_t i = 3; i >= 0; --i) {
    TdxTableCell* cell = typed.Rows()->Items(i / 2)->Cells()->Items(i % 2);
    TdxParagraph* paragraph = edited.Paragraphs()->GetItem(cell->StartParagraphIndex());
    edited.InsertText(paragraph->LogPosition(), u"v");
  }
  typed.SetStyleIndex(Model().TableStyles()->Add(std::make_unique<TdxTableStyle>(&Model(), u"Grid")));
  typed.SetTableLook({TdxRichEditTableLookType::ApplyFirstRow});
  auto* selection = static_cast<TdxSelection*>(Model().Selection());
  selection->SetStart(1);
  selection->SetEnd(1);
  std::vector<std::string> shown;
  const auto runner = ReplaceForTheScope(TdxRichEditDialogForms::Runner(), [&](QDialog& AForm) {
    shown.push_back(AForm.windowTitle().toStdString());
    auto* form = dynamic_cast<TdxRichEditTableStyleDialogForm*>(&AForm);
    if (form == nullptr) return int(QDialog::Rejected);
    form->ApplyToBox()->setCurrentIndex(1);
    form->BoldButton()->click();
    form->OkButton()->click();
    return form->result();
  });
  Form->ModifyTableStyleAction().Execute(nullptr);
  EXPECT_EQ(shown, (std::vector<std::string>{"Изменение стиля"}));
  const auto boldIn = [](TdxDocumentModel& AModel, int32_t ARow) {
    auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
    const TdxTable& table = *main.Tables()->First();
    TdxParagraph* paragraph =
        main.Paragraphs()->GetItem(table.Rows()->Items(ARow)->Cells()->Items(0)->StartParagraphIndex());
    return main.Runs()->GetItem(paragraph->FirstRunIndex())->FontBold();
  };
  EXPECT_TRUE(boldIn(Model(), 0)) << "the header row is bold at once";
  EXPECT_FALSE(boldIn(Model(), 1));
  const String path = Path("styled.docx");
  Form->RichEdit().SaveDocument(path);
  TFormVellumo reader;
  reader.Prepare({});
  ASSERT_TRUE(reader.LoadDocumentFromFile(path));
  TdxDocumentModel& read = *reader.RichEdit().DocumentModel();
  ASSERT_EQ(static_cast<TdxPieceTable*>(read.MainPieceTable())->Tables()->Count(), 1);
  EXPECT_TRUE(boldIn(read, 0)) << "the header row is bold after reading the file";
  EXPECT_FALSE(boldIn(read, 1));
}

// Page Setup, Columns and Line Numbers, as the Page Layout tab runs them: what they write
// survives a save.
TEST_F(TFormVellumoTest, ThePageLayoutDialogsWriteSectionsThatSurviveASave) {
  Form->Prepare({});
  Type(QStringLiteral("columns"));
  std::vector<std::string> shown;
  const auto runner = ReplaceForTheScope(TdxRichEditDialogForms::Runner(), [&](QDialog& AForm) {
    shown.push_back(AForm.windowTitle().toStdString());
    if (auto* page = dynamic_cast<TdxRichEditPageSetupDialogForm*>(&AForm)) {
      page->LandscapeButton()->click();
    } else if (auto* columns = dynamic_cast<TdxRichEditColumnsSetupDialogForm*>(&AForm)) {
      columns->PresetButton(1)->click();
    } else if (auto* numbers = dynamic_cast<TdxRichEditLineNumberingDialogForm*>(&AForm)) {
      numbers->AddLineNumberingBox()->click();
    } else {
      return int(QDialog::Rejected);
    }
    auto& form = static_cast<TdxRichEditCustomDialogForm&>(AForm);
    form.OkButton()->click();
    return form.result();
  });
  Form->PageSetupAction().Execute(nullptr);
  for (const TdxRichEditCommandId id :
       {TdxRichEditCommandId::ShowColumnsSetupForm, TdxRichEditCommandId::ShowLineNumberingForm}) {
    const std::unique_ptr<TdxControlCommand> command = Form->RichEdit().InnerControl()->CreateCommand(id);
    ASSERT_NE(command, nullptr);
    command->Execute();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Параметры страницы", "Колонки", "Номера строк"}));
  const String path = Path("sections.docx");
  Form->RichEdit().SaveDocument(path);
  TFormVellumo reader;
  reader.Prepare({});
  ASSERT_TRUE(reader.LoadDocumentFromFile(path));
  const TdxSection& section = *reader.RichEdit().DocumentModel()->GetSection(0);
  EXPECT_TRUE(section.Page()->Landscape());
  EXPECT_GT(section.Page()->Width(), section.Page()->Height());
  EXPECT_EQ(section.Columns()->ColumnCount(), 2);
  EXPECT_EQ(section.LineNumbering()->Step(), 1);
}

// With the Find window active, the window's shortcuts are not matched: the document's keys that
// edit nothing in the find text (save, print, open, new) still act on the document, as they would
// from it, and the find text stays as typed.
TEST_F(TFormVellumoTest, TheDocumentsKeysWorkFromTheFindWindow) {
  Form->Prepare({});
  const String path = WriteDocument("found.docx", QStringLiteral("cat"));
  ASSERT_TRUE(Form->LoadDocumentFromFile(path));
  Type(QStringLiteral("dog "));
  int printAsked = 0;
  Form->OnPrintDialog = [&](QPrinter&) {
    ++printAsked;
    return false;
  };
  Form->OnDefaultPrinter = [] { return QString(); };
  Form->RichEdit().ShowFindForm();
  QCoreApplication::processEvents();
  auto* find = dynamic_cast<TdxRichEditSearchTextDialogForm*>(Form->RichEdit().SearchForm());
  ASSERT_NE(find, nullptr);
  QComboBox* box = find->SearchBox(TdxSearchFormActivePage::Find);
  box->setEditText(QStringLiteral("cat"));
  struct TCase {
    const char* Name;
    Qt::Key Key;
    std::function<bool()> Done;
  };
  const TCase cases[] = {
      {"Ctrl+S saves the document", Qt::Key_S,
       [&] {
         TFormVellumo reader;
         reader.Prepare({});
         return !Form->Modified() && reader.LoadDocumentFromFile(path) &&
                VellumoDocumentText(*reader.RichEdit().DocumentModel()) == u"dog cat";
       }},
      {"Ctrl+P asks for a printer", Qt::Key_P, [&] { return printAsked == 1; }},
      {"Ctrl+O asks for a file to open", Qt::Key_O, [&] { return Choices == std::vector<bool>{false}; }},
      {"Ctrl+N starts a new document", Qt::Key_N,
       [&] { return VellumoDocumentText(Model()).empty() && Form->CurrentFilePath().empty(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QKeyEvent press(QEvent::KeyPress, c.Key, Qt::ControlModifier, QString());
    QCoreApplication::sendEvent(box->lineEdit(), &press);
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    EXPECT_TRUE(c.Done());
    EXPECT_EQ(box->currentText(), QStringLiteral("cat"));
  }
}

// The Editing group's first two items open the search window on its Find and its Replace page;
// Replace All through it changes the document.
TEST_F(TFormVellumoTest, TheEditingGroupOpensFindAndReplace) {
  Form->Prepare({});
  Type(QStringLiteral("cat dog cat"));
  const auto quiet = ReplaceForTheScope(TdxSearchHelper::InformationHandler(), [](const QString&) {});
  TdxRibbonTab* home = Form->Ribbon().FindTab(QStringLiteral("Главная"));
  ASSERT_NE(home, nullptr);
  TdxRibbonGroup* editing = home->FindGroup(QStringLiteral("Редактирование"));
  ASSERT_NE(editing, nullptr);
  ASSERT_GE(editing->Items().size(), 2u);
  editing->Items()[0]->click();
  QCoreApplication::processEvents();
  auto* form = dynamic_cast<TdxRichEditSearchTextDialogForm*>(Form->RichEdit().SearchForm());
  ASSERT_NE(form, nullptr) << "Find opened no search window";
  EXPECT_EQ(form->ActivePage(), TdxSearchFormActivePage::Find);
  editing->Items()[1]->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(form->ActivePage(), TdxSearchFormActivePage::Replace);
  form->SearchBox(TdxSearchFormActivePage::Replace)->setEditText(QStringLiteral("cat"));
  form->ReplaceBox()->setEditText(QStringLiteral("emu"));
  form->ReplaceAllButton()->click();
  EXPECT_EQ(VellumoDocumentText(Model()), u"emu dog emu");
  form->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(Form->RichEdit().SearchForm(), nullptr);
}

// Insert > Links: Hyperlink makes a link of the selected word that survives a save; Bookmark adds
// a bookmark there.
TEST_F(TFormVellumoTest, TheLinksGroupMakesAHyperlinkAndABookmarkThatSurviveASave) {
  Form->Prepare({});
  Type(QStringLiteral("see site"));
  auto* selection = static_cast<TdxSelection*>(Model().Selection());
  selection->SetStart(4);
  selection->SetEnd(8);
  std::vector<std::string> shown;
  const auto runner = ReplaceForTheScope(TdxRichEditDialogForms::Runner(), [&](QDialog& AForm) {
    shown.push_back(AForm.windowTitle().toStdString());
    if (auto* link = dynamic_cast<TdxRichEditHyperlinkDialogForm*>(&AForm)) {
      link->AddressEdit()->setText(QStringLiteral("http://example.com/#top"));
    } else if (auto* bookmark = dynamic_cast<TdxRichEditBookmarkDialogForm*>(&AForm)) {
      bookmark->NameEdit()->setText(QStringLiteral("Site"));
    } else {
      return int(QDialog::Rejected);
    }
    auto& form = static_cast<TdxRichEditCustomDialogForm&>(AForm);
    form.OkButton()->click();
    return form.result();
  });
  TdxRibbonTab* insert = Form->Ribbon().FindTab(QStringLiteral("Вставка"));
  ASSERT_NE(insert, nullptr);
  TdxRibbonGroup* links = insert->FindGroup(QStringLiteral("Ссылки"));
  ASSERT_NE(links, nullptr);
  ASSERT_EQ(links->Items().size(), 2u);
  Form->RichEdit().setFocus();
  links->Items()[0]->click();
  selection->SetStart(4);
  selection->SetEnd(8);
  links->Items()[1]->click();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], "Закладка");

  const String path = Path("links.docx");
  Form->RichEdit().SaveDocument(path);
  TFormVellumo reader;
  reader.Prepare({});
  ASSERT_TRUE(reader.LoadDocumentFromFile(path));
  TdxDocumentModel& model = *reader.RichEdit().DocumentModel();
  auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  // The file holds the link's field with its address and anchor. (Read back, the field is not
  // registered as a link again: the DOCX reader's business.)
  const String text = main.GetPlainText(0, main.DocumentEndLogPosition());
  EXPECT_NE(text.find(u"HYPERLINK \"http://example.com/\" \\l \"top\""), String::npos)
      << platform::ToUtf8(text);
  EXPECT_NE(text.find(u"site"), String::npos);
  ASSERT_EQ(model.GetBookmarks(false).size(), 1u);
  EXPECT_EQ(model.GetBookmarks(false).front()->Name(), u"Site");
}

// Review > Protect: the document protected with a password from its dialog; the encryption
// password set there makes the saved file ask for it.
TEST_F(TFormVellumoTest, TheProtectGroupProtectsAndEncrypts) {
  Form->Prepare({});
  Type(QStringLiteral("secret text"));
  TdxRibbonTab* review = Form->Ribbon().FindTab(QStringLiteral("Рецензирование"));
  ASSERT_NE(review, nullptr);
  TdxRibbonGroup* protect = review->FindGroup(QStringLiteral("Защита"));
  ASSERT_NE(protect, nullptr);
  // Protect, Unprotect, Encrypt, and the editing permissions of ranges.
  ASSERT_EQ(protect->Items().size(), 4u);
  const auto runner = ReplaceForTheScope(TdxRichEditDialogForms::Runner(), [](QDialog& AForm) {
    auto& form = static_cast<TdxQueryPasswordForm&>(AForm);
    form.PasswordEdit()->setText(QStringLiteral("pw"));
    form.RepeatEdit()->setText(QStringLiteral("pw"));
    form.OkButton()->click();
    return form.result();
  });
  protect->Items()[0]->click();
  EXPECT_TRUE(Model().IsDocumentProtectionEnabled());
  protect->Items()[2]->click();
  const String path = Path("locked.docx");
  Form->RichEdit().SaveDocument(path);
  TFormVellumo reader;
  QStringList readerMessages;
  reader.OnMessage = [&](const QString& AText, QMessageBox::Icon) { readerMessages << AText; };
  reader.Prepare({});
  // Opening it asks for the password: given up, nothing opens; typed, the text is there.
  int32_t asked = 0;
  QString answer;
  const auto asking = ReplaceForTheScope(TdxRichEditDialogForms::Runner(), [&](QDialog& AForm) {
    ++asked;
    auto& form = static_cast<TdxQueryPasswordForm&>(AForm);
    if (answer.isEmpty()) return static_cast<int>(QDialog::Rejected);
    form.PasswordEdit()->setText(answer);
    form.OkButton()->click();
    return form.result();
  });
  EXPECT_FALSE(reader.LoadDocumentFromFile(path)) << "an encrypted file opens only with its password";
  EXPECT_EQ(asked, 1);
  EXPECT_NE(VellumoDocumentText(*reader.RichEdit().DocumentModel()), u"secret text");
  EXPECT_FALSE(readerMessages.isEmpty());
  readerMessages.clear();
  answer = QStringLiteral("pw");
  EXPECT_TRUE(reader.LoadDocumentFromFile(path));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(VellumoDocumentText(*reader.RichEdit().DocumentModel()), u"secret text");
  EXPECT_TRUE(readerMessages.isEmpty()) << readerMessages.join(u'\n').toStdString();
}

// The range editing permissions offer Everyone in a new document, which names no group yet, and
// with it the groups an opened document names: Everyone checked gives the selection to everyone.
// The Russian interface shows it as "Все"; the document keeps the name every reader knows.
TEST_F(TFormVellumoTest, TheEditingPermissionsOfferEveryoneAndTheGroupsOfTheOpenedDocument) {
  Form->Prepare({});
  Type(QStringLiteral("open words"));
  QTest::keyClick(&Form->RichEdit(), Qt::Key_A, Qt::ControlModifier);
  TdxRibbonTab* review = Form->Ribbon().FindTab(QStringLiteral("Рецензирование"));
  ASSERT_NE(review, nullptr);
  TdxRibbonGroup* protect = review->FindGroup(QStringLiteral("Защита"));
  ASSERT_NE(protect, nullptr);
  ASSERT_EQ(protect->Items().size(), 4u);
  QStringList offered;
  bool checkFirst = true;
  const auto runner = ReplaceForTheScope(TdxRichEditDialogForms::Runner(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxRangeEditingPermissionsForm&>(AForm);
    offered.clear();
    for (int i = 0; i < form.GroupList()->count(); ++i) offered << form.GroupList()->item(i)->text();
    if (!checkFirst || offered.isEmpty()) return static_cast<int>(QDialog::Rejected);
    form.GroupList()->item(0)->setCheckState(Qt::Checked);
    form.OkButton()->click();
    return form.result();
  });
  protect->Items()[3]->click();
  EXPECT_EQ(offered, QStringList{QString::fromUtf16(u"Все")});
  const TdxRangePermissionCollection& permissions =
      *static_cast<TdxPieceTable*>(Model().MainPieceTable())->RangePermissions();
  ASSERT_EQ(permissions.Count(), 1);
  EXPECT_EQ(permissions.GetItem(0)->Group(), u"Everyone");
  EXPECT_EQ(permissions.GetItem(0)->Start(), 0);
  EXPECT_EQ(permissions.GetItem(0)->End(), 10);

  // A document whose range belongs to its editors: a new model, offered both.
  const String path = Path("editors.docx");
  {
    TdxRichEditControl writer;
    auto& main = *static_cast<TdxPieceTable*>(writer.DocumentModel()->MainPieceTable());
    main.InsertText(0, u"Words for the editors");
    TdxRangePermissionInfo editors;
    editors.SetGroup(u"Editors");
    main.ApplyDocumentPermission(0, 5, editors);
    writer.SaveDocument(path, TdxRichEditDocumentFormat::OpenXml);
  }
  Form->RichEdit().InnerControl()->SetModified(false);
  ASSERT_TRUE(Form->LoadDocumentFromFile(path));
  checkFirst = false;
  protect->Items()[3]->click();
  EXPECT_EQ(offered, (QStringList{QString::fromUtf16(u"Все"), QStringLiteral("Editors")}));
}

TEST_F(TFormVellumoTest, ClosingAsksOnlyAfterChangesAndCancelKeepsTheWindow) {
  Form->Prepare({});
  EXPECT_TRUE(Close());
  EXPECT_TRUE(Questions.isEmpty()) << "an unchanged document closes without a question";
  Type(QStringLiteral("hello"));
  ASSERT_TRUE(Form->Modified());
  EXPECT_TRUE(Form->SaveAction().Enabled());
  Answer = QMessageBox::Cancel;
  EXPECT_FALSE(Close());
  ASSERT_EQ(Questions, QStringList{QStringLiteral("Документ изменен. Хотите сохранить документ?")});
  EXPECT_EQ(VellumoDocumentText(Model()), u"hello");
  // Yes with a cancelled save dialog keeps the window and the text.
  Answer = QMessageBox::Yes;
  ChosenFile.clear();
  EXPECT_FALSE(Close());
  EXPECT_EQ(Choices, std::vector<bool>{true});
  EXPECT_TRUE(Form->Modified());
  // Yes with a file saves, then closes.
  ChosenFile = Scratch.filePath(QStringLiteral("saved.docx"));
  EXPECT_TRUE(Close());
  EXPECT_TRUE(QFileInfo::exists(ChosenFile));
  EXPECT_FALSE(Form->Modified());
  EXPECT_EQ(Form->CurrentFilePath(), dxFromQString(ChosenFile));
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("saved.docx - Scrivora"));
}

TEST_F(TFormVellumoTest, NewAndOpenAskFirstAndNoDiscards) {
  const String path = WriteDocument("letter.docx", QStringLiteral("Dear friend"));
  Form->Prepare({dxToQString(path)});
  EXPECT_EQ(VellumoDocumentText(Model()), u"Dear friend");
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("letter.docx - Scrivora"));
  EXPECT_EQ(Form->CurrentFilePath(), path);
  ASSERT_FALSE(Form->RecentDocumentsController().RecentDocuments().empty());
  EXPECT_EQ(Form->RecentDocumentsController().RecentDocuments().front().Hint, path);
  EXPECT_TRUE(Questions.isEmpty());
  EXPECT_FALSE(Form->Modified()) << "loading is no edit";
  EXPECT_EQ(Form->AutoSave().ChangesSinceSave(), 0);

  Type(QStringLiteral("!"));
  Answer = QMessageBox::Cancel;
  EXPECT_FALSE(Form->NewDocument());
  EXPECT_EQ(VellumoDocumentText(Model()), u"!Dear friend") << "typed at the caret, at the start";
  EXPECT_FALSE(Form->OpenDocumentWithDialog());
  EXPECT_TRUE(Choices.empty()) << "Cancel asks for no file";
  Answer = QMessageBox::No;
  EXPECT_TRUE(Form->NewDocument());
  EXPECT_EQ(VellumoDocumentText(Model()), u"");
  EXPECT_TRUE(Form->CurrentFilePath().empty());
  EXPECT_EQ(Questions.size(), 3);
}

// Keys typed just before a window shortcut may still wait in the editor (it takes typing in a
// little at a time), the document unmodified as yet: Ctrl+S saves them, and closing asks about them.
TEST_F(TFormVellumoTest, KeysStillWaitingInTheEditorAreSavedByCtrlSAndAskedAboutOnClosing) {
  const String path = WriteDocument("waiting.docx", QStringLiteral("Words"));
  Form->Prepare({dxToQString(path)});
  Form->show();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  TdxRichEditControl& editor = Form->RichEdit();
  editor.setFocus();
  // The keyboard's clock stands still: what is typed waits in the editor until something takes it.
  uint32_t now = 1000;
  SetKeyboardTickCountProvider([&now] { return now; });
  const platform::ScopeExit clock([] { SetKeyboardTickCountProvider(nullptr); });
  // A key after a pause goes in at once; saved, the document is unmodified again, and the keys
  // typed right after that key wait in the editor.
  SendKeys(editor, QStringLiteral("T"));
  QTest::keyClick(&editor, Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(VellumoDocumentText(Model()), u"TWords");
  SendKeys(editor, QStringLiteral("yped "));
  ASSERT_EQ(VellumoDocumentText(Model()), u"TWords") << "the keys wait in the editor";
  ASSERT_FALSE(Form->Modified());
  ASSERT_FALSE(Form->SaveAction().Enabled());

  QTest::keyClick(&editor, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(VellumoDocumentText(Model()), u"Typed Words");
  EXPECT_FALSE(Form->Modified()) << "Ctrl+S saved what was typed";
  {
    TFormVellumo reader;
    reader.Prepare({dxToQString(path)});
    EXPECT_EQ(VellumoDocumentText(*reader.RichEdit().DocumentModel()), u"Typed Words");
  }

  SendKeys(editor, QStringLiteral("more "));
  ASSERT_FALSE(Form->Modified());
  Answer = QMessageBox::Cancel;
  EXPECT_FALSE(Close()) << "closing asked, and Cancel keeps the window";
  EXPECT_EQ(Questions, QStringList{QStringLiteral("Документ изменен. Хотите сохранить документ?")});
  EXPECT_EQ(VellumoDocumentText(Model()), u"Typed more Words");
}

TEST_F(TFormVellumoTest, AFailedLoadKeepsTheDocumentAndSaysWhy) {
  Form->Prepare({});
  Type(QStringLiteral("kept"));
  QFile broken(Scratch.filePath(QStringLiteral("broken.docx")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("PK not a package");
  broken.close();
  EXPECT_FALSE(Form->LoadDocumentFromFile(dxFromQString(broken.fileName())));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages.first().startsWith(QStringLiteral("Не удалось открыть документ \"broken.docx\".")))
      << Messages.first().toStdString();
  EXPECT_EQ(VellumoDocumentText(Model()), u"kept");
  EXPECT_TRUE(Form->Modified());
}

TEST_F(TFormVellumoTest, ZoomAbove500ComesBackAndTheCaptionFollows) {
  Form->Prepare({});
  TdxRichEditView* view = Form->RichEdit().ActiveView();
  ASSERT_NE(view, nullptr);
  // The control shows 100 % at the screen's resolution.
  EXPECT_FLOAT_EQ(Form->Zoom(), 1.0f);
  EXPECT_EQ(Form->ZoomCaption().text(), QStringLiteral("100 %"));
  // The control zooming to 600 % by itself comes back to 500 %.
  view->SetZoomFactor(6.0f);
  EXPECT_FLOAT_EQ(Form->Zoom(), 5.0f);
  EXPECT_EQ(Form->ZoomTrackBar().value(), Form->ZoomTrackBar().maximum());
  EXPECT_EQ(Form->ZoomCaption().text(), QStringLiteral("500 %"));
  Form->SetZoom(0.5f);
  EXPECT_EQ(Form->ZoomCaption().text(), QStringLiteral(" 50 %"));
  Form->ZoomTrackBar().setValue(dxVellumoZoomSliderPosition(1.2f));
  EXPECT_NEAR(Form->Zoom(), 1.2f, 1e-5);
  EXPECT_EQ(Form->ZoomCaption().text(), QStringLiteral("120 %"));
  // 100 % stands in the middle; the slider is logarithmic on each side, so that a move of a tenth of
  // its length changes the zoom by a like share at either end, never by hundreds of percents.
  EXPECT_EQ(dxVellumoZoomSliderPosition(1.0f), Form->ZoomTrackBar().maximum() / 2);
  EXPECT_EQ(dxVellumoZoomSliderPosition(0.1f), 0);
  const int tenth = Form->ZoomTrackBar().maximum() / 10;
  for (const float zoom : {0.2f, 1.0f, 2.0f}) {
    SCOPED_TRACE(zoom);
    const float next = dxVellumoZoomOfSliderPosition(dxVellumoZoomSliderPosition(zoom) + tenth);
    EXPECT_GT(next / zoom, 1.1f);
    EXPECT_LT(next / zoom, 1.6f);
  }
  // The View tab's 100 % and Page Width.
  Form->resize(1200, 800);
  Form->show();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  Form->SetZoom(0.5f);
  Form->Zoom100Action().Execute(nullptr);
  EXPECT_FLOAT_EQ(Form->Zoom(), 1.0f);
  Form->PageWidthAction().Execute(nullptr);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ASSERT_FALSE(view->PageViewInfos().Empty());
  const int page = view->PageViewInfos().First()->Bounds().Width();
  EXPECT_GT(page, view->Bounds().Width() - 60) << "Page Width leaves the page narrower than the view";
  EXPECT_LE(page, view->Bounds().Width());
}

TEST_F(TFormVellumoTest, SavingUnderANewNameMovesTheBackupsAndResetsTheCount) {
  Form->Prepare({});
  Type(QStringLiteral("draft"));
  ASSERT_TRUE(Form->AutoSave().Run());
  Form->AutoSave().WaitIdle();
  const QString before = Form->AutoSave().CurrentFolder();
  ASSERT_TRUE(QFileInfo::exists(before));
  ChosenFile = Scratch.filePath(QStringLiteral("named.docx"));
  ASSERT_TRUE(Form->SaveDocumentAs());
  EXPECT_FALSE(QFileInfo::exists(before));
  EXPECT_TRUE(
      QFileInfo(Form->AutoSave().CurrentFolder()).fileName().startsWith(QStringLiteral("named.docx.")));
  EXPECT_EQ(Form->AutoSave().ChangesSinceSave(), 0);
  EXPECT_EQ(Form->RecentDocumentsController().RecentDocuments().front().Hint, dxFromQString(ChosenFile));
  // Closing after the save keeps no backup.
  const QString folder = Form->AutoSave().CurrentFolder();
  EXPECT_TRUE(Close());
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("_final")));
}

TEST_F(TFormVellumoTest, ClosingUnsavedAfter42ChangesLeavesAFinalBackupThatOpensAsRecovered) {
  Form->Prepare({});
  // One change per flushed key.
  Type(QStringLiteral("a"));
  EXPECT_EQ(Form->AutoSave().ChangesSinceSave(), 1);
  for (int i = 1; i < 42; ++i) Type(QStringLiteral("a"));
  ASSERT_EQ(Form->AutoSave().ChangesSinceSave(), 42);
  const QString folder = Form->AutoSave().CurrentFolder();
  Answer = QMessageBox::No;
  EXPECT_TRUE(Close());
  const QString final = folder + QStringLiteral("_final");
  ASSERT_TRUE(QFileInfo::exists(final));
  const QStringList files = FilesIn(final);
  ASSERT_EQ(files.size(), 1);

  // The next start offers nothing for a final alone; its backup opens as a recovered document.
  Form.reset();
  MakeForm();
  Form->Prepare({final + u'/' + files.first()});
  EXPECT_EQ(RecoveryShown, 0);
  EXPECT_EQ(VellumoDocumentText(Model()), String(42, u'a'));
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Новый документ (восстановлен) - Scrivora"));
  EXPECT_TRUE(Form->CurrentFilePath().empty()) << "the next save asks for a name";
  EXPECT_TRUE(Form->Modified());
  // The recovered text has backups of its own.
  EXPECT_TRUE(
      QFileInfo(Form->AutoSave().CurrentFolder()).fileName().startsWith(QStringLiteral("Новый документ.")));
  Type(QStringLiteral("b"));
  EXPECT_TRUE(Form->AutoSave().Run());
  Form->AutoSave().WaitIdle();
  EXPECT_EQ(FilesIn(Form->AutoSave().CurrentFolder()).size(), 1);
  Answer = QMessageBox::No;
}

// A recovered copy belongs to the window that opened it: closing it, saved or declined, takes its
// backup away; a copy nobody opened stays offered.
TEST_F(TFormVellumoTest, AnOpenedRecoveredCopyGoesWithItsWindowAndTheOthersStayOffered) {
  const String written = WriteDocument("crashed.docx", QStringLiteral("Recovered words"));
  const auto leaveBackup = [&](const QString& AFolder) {
    EXPECT_TRUE(QDir().mkpath(RecoveryFolder() + u'/' + AFolder));
    const QString backup = RecoveryFolder() + u'/' + AFolder + QStringLiteral("/2e");
    EXPECT_TRUE(QFile::copy(dxToQString(written), backup));
    return backup;
  };
  const QString declined = leaveBackup(QStringLiteral("Новый документ.1f"));
  const QString saved = leaveBackup(QStringLiteral("Новый документ.3a"));
  const QString untouched = leaveBackup(QStringLiteral("other.docx.4b"));
  const auto offered = [&] {
    std::vector<QString> names;
    for (const TFrameR* entry : Form->Recovery().Entries()) names.push_back(entry->FolderName());
    return names;
  };

  // Opened and closed with "Нет": the next start offers the two others only.
  Form.reset();
  MakeForm();
  Form->Prepare({declined});
  EXPECT_EQ(VellumoDocumentText(Model()), u"Recovered words");
  EXPECT_EQ(RecoveryShown, 1);
  EXPECT_EQ(offered(),
            (std::vector<QString>{QStringLiteral("other.docx.4b"), QStringLiteral("Новый документ.3a")}))
      << "the copy this window shows is no crash's leftover";
  Answer = QMessageBox::No;
  EXPECT_TRUE(Close());
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(declined).absolutePath()));
  Form.reset();
  RecoveryShown = 0;
  MakeForm();
  Form->Prepare({});
  EXPECT_EQ(RecoveryShown, 1);
  EXPECT_EQ(offered(),
            (std::vector<QString>{QStringLiteral("other.docx.4b"), QStringLiteral("Новый документ.3a")}));

  // Opened and saved: closing leaves no backup of it.
  Form.reset();
  MakeForm();
  Form->Prepare({saved});
  ChosenFile = Scratch.filePath(QStringLiteral("kept.docx"));
  ASSERT_TRUE(Form->SaveDocument());
  EXPECT_TRUE(Close());
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(saved).absolutePath()));
  const QStringList left = QDir(RecoveryFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  EXPECT_EQ(left, QStringList{QStringLiteral("other.docx.4b")});
  EXPECT_TRUE(QFileInfo::exists(untouched));
}

TEST_F(TFormVellumoTest, ClosingUnsavedAfter41ChangesLeavesNothing) {
  Form->Prepare({});
  for (int i = 0; i < 41; ++i) Type(QStringLiteral("a"));
  ASSERT_TRUE(Form->AutoSave().Run());
  Form->AutoSave().WaitIdle();
  const QString folder = Form->AutoSave().CurrentFolder();
  ASSERT_TRUE(QFileInfo::exists(folder));
  Answer = QMessageBox::No;
  EXPECT_TRUE(Close());
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("_final")));
}

TEST_F(TFormVellumoTest, UnfinishedBackupsBringTheRecoveryWindowUpAtStart) {
  QDir().mkpath(RecoveryFolder() + QStringLiteral("/crashed.docx.1f"));
  QFile backup(RecoveryFolder() + QStringLiteral("/crashed.docx.1f/2e"));
  ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
  backup.write("x");
  backup.close();
  Form->Prepare({});
  EXPECT_EQ(RecoveryShown, 1);
  EXPECT_EQ(Form->Recovery().windowTitle(), QStringLiteral("Восстановление документов"));
  ASSERT_EQ(Form->Recovery().Entries().size(), 1u);
}

// A new blank document comes on the paper of the user's locale: the one the system's locale names,
// else Letter where the localizer's locale prints on it, A4 everywhere else; margins stay.
TEST_F(TFormVellumoTest, ANewDocumentComesOnTheLocalesPaper) {
  using TPaper = std::optional<std::pair<int32_t, int32_t>>;
  struct TCase {
    uint32_t Locale;
    TPaper System;
    int32_t Width, Height;
    TdxRichEditPaperKind Kind;
  };
  const TCase cases[] = {
      {platform::TextTable::RussianLocale, std::nullopt, 11906, 16838, TdxRichEditPaperKind::A4},
      {0x0409, std::nullopt, 12240, 15840, TdxRichEditPaperKind::Letter},  // en-US
      {0x1009, std::nullopt, 12240, 15840, TdxRichEditPaperKind::Letter},  // en-CA
      {0x080A, std::nullopt, 12240, 15840, TdxRichEditPaperKind::Letter},  // es-MX
      {0x0809, std::nullopt, 11906, 16838, TdxRichEditPaperKind::A4},      // en-GB
      {platform::TextTable::RussianLocale, TPaper({12240, 15840}), 12240, 15840,
       TdxRichEditPaperKind::Letter},
      {0x0409, TPaper({11906, 16838}), 11906, 16838, TdxRichEditPaperKind::A4},
  };
  Form->Prepare({});
  const TdxSectionMargins& margins = *Model().GetSection(0)->Margins();
  const int32_t left = margins.Left(), top = margins.Top();
  for (const TCase& test : cases) {
    const TdxLocaleScope locale(test.Locale);
    Form->OnReadSystemPaper = [&] { return test.System; };
    ASSERT_TRUE(Form->NewDocument());
    const TdxSection& section = *Model().GetSection(0);
    const TdxDocumentModelUnitConverter& converter = *Model().UnitConverter();
    EXPECT_EQ(converter.ModelUnitsToTwips(section.Page()->Width()), test.Width) << test.Locale;
    EXPECT_EQ(converter.ModelUnitsToTwips(section.Page()->Height()), test.Height) << test.Locale;
    EXPECT_EQ(section.Page()->PaperKind(), test.Kind) << test.Locale;
    EXPECT_FALSE(section.Page()->Landscape());
    EXPECT_EQ(section.Margins()->Left(), left);
    EXPECT_EQ(section.Margins()->Top(), top);
    EXPECT_FALSE(Form->Modified()) << "the paper is no edit";
  }
}

TEST_F(TFormVellumoTest, RecentListsAndConfigSurviveTheWindow) {
  const String first = WriteDocument("one.docx", QStringLiteral("1"));
  const String second = WriteDocument("two.docx", QStringLiteral("2"));
  Form->Prepare({dxToQString(first)});
  ASSERT_TRUE(Form->OpenRecentDocument(second));
  Form->RecentDocumentsController().SetPinned(true, 1, true);
  Form.reset();
  MakeForm();
  const auto& documents = Form->RecentDocumentsController().RecentDocuments();
  ASSERT_EQ(documents.size(), 2u);
  EXPECT_EQ(documents[0].Hint, second);
  EXPECT_EQ(documents[1].Hint, first);
  EXPECT_TRUE(documents[1].Pinned);
  EXPECT_TRUE(QFileInfo::exists(Scratch.filePath(QStringLiteral("config/Stelvane/VRecentDocuments.ini"))));
  const QSettings config(Scratch.filePath(QStringLiteral("config/Stelvane/VConfig.ini")),
                         QSettings::IniFormat);
  EXPECT_FALSE(config.value(QStringLiteral("Updates/Automatic")).toBool())
      << "the update check is off by default";
  EXPECT_EQ(config.value(QStringLiteral("AutoSave/IntervalMs")).toInt(), 100000);
}

TEST_F(TFormVellumoTest, TheRibbonRunsTheControlsCommands) {
  Form->Prepare({});
  TdxRibbonTab* home = Form->Ribbon().FindTab(QStringLiteral("Главная"));
  ASSERT_NE(home, nullptr);
  for (const char* group : {"Буфер обмена", "Шрифт", "Абзац", "Редактирование"})
    EXPECT_NE(home->FindGroup(QString::fromUtf8(group)), nullptr) << group;
  for (const char* tab : {"Вставка", "Разметка страницы", "Рецензирование", "Вид"})
    EXPECT_NE(Form->Ribbon().FindTab(QString::fromUtf8(tab)), nullptr) << tab;
  Type(QStringLiteral("abc"));
  // The Undo item runs the control's undo command.
  // The quick-access bar's Undo item (its fourth) runs the control's undo command.
  Form->UpdateActions();
  std::vector<QToolButton*> quickAccess;
  for (QToolButton* button : Form->Ribbon().findChildren<QToolButton*>())
    if (button->parentWidget() == &Form->Ribbon() ||
        button->parentWidget()->parentWidget() == &Form->Ribbon())
      quickAccess.push_back(button);
  bool undone = false;
  for (QToolButton* button : quickAccess) {
    if (!button->isEnabled() || button == &Form->Ribbon().ApplicationButton()) continue;
    if (button->toolTip().isEmpty() && button->text().isEmpty()) continue;
    const String before = VellumoDocumentText(Model());
    if (button->text() != dxToQString(platform::GetResourceString(sVellumoActionNew)) &&
        button->text() != dxToQString(platform::GetResourceString(sVellumoActionOpen)) &&
        button->text() != dxToQString(platform::GetResourceString(sVellumoActionSave))) {
      button->click();
      if (VellumoDocumentText(Model()) != before) {
        undone = true;
        break;
      }
    }
  }
  EXPECT_TRUE(undone) << "an item of the quick-access bar undid the typing";
  EXPECT_NE(VellumoDocumentText(Model()), u"abc");
}

// The Font group's colour galleries: a swatch colours the selected text and shows in the glyph's
// bar, the button applies the colour again, "Automatic" and "No Color" take the colour away, More
// Colors... asks for one; the colours survive a save.
TEST_F(TFormVellumoTest, TheColourGalleriesColourTheSelectionAndTheirGlyphs) {
  Form->Prepare({});
  Type(QStringLiteral("abcdef"));
  auto* selection = static_cast<TdxSelection*>(Model().Selection());
  const auto select = [&](int32_t AStart, int32_t AEnd) {
    selection->SetStart(AStart);
    selection->SetEnd(AEnd);
    Form->UpdateActions();
  };
  const auto runAt = [&](int32_t APosition) {
    auto& main = *static_cast<TdxPieceTable*>(Model().MainPieceTable());
    return main.Runs()->GetItem(main.FindRunInfo(APosition, 1)->Start().RunIndex());
  };
  TVellumoColorGallery& color = Form->FontColorGallery();
  TVellumoColorGallery& highlight = Form->HighlightGallery();
  EXPECT_EQ(color.toolTip(), QStringLiteral("Цвет текста"));
  ASSERT_GE(color.Swatches().size(), 3u);
  select(0, 2);
  color.Swatches()[1]->trigger();  // dark red
  EXPECT_EQ(runAt(0)->ForeColor() & 0xFFFFFFu, 0xC00000u);
  // The glyph's bottom eight rows are the chosen colour.
  const QImage glyph = color.icon().pixmap(QSize(16, 16), 2.0).toImage();
  ASSERT_FALSE(glyph.isNull());
  EXPECT_EQ(glyph.pixelColor(1, glyph.height() - 2).rgb() & 0xFFFFFFu, 0xC00000u);
  // The button applies the same colour to another selection.
  select(2, 4);
  color.click();
  EXPECT_EQ(runAt(2)->ForeColor() & 0xFFFFFFu, 0xC00000u);
  // More Colors... asks; a cancelled question changes nothing.
  select(4, 6);
  color.ChooseColor = [](const QColor&) { return std::optional<QColor>(QColor(1, 2, 3)); };
  color.MoreColorsAction()->trigger();
  EXPECT_EQ(runAt(4)->ForeColor() & 0xFFFFFFu, 0x010203u);
  color.ChooseColor = [](const QColor&) { return std::optional<QColor>(); };
  color.MoreColorsAction()->trigger();
  EXPECT_EQ(color.Color(), QColor(1, 2, 3));
  // Automatic: no colour of its own.
  color.Swatches()[0]->trigger();
  EXPECT_EQ(runAt(4)->ForeColor(), 0u);
  // Highlight: a swatch, then No Color.
  select(0, 3);
  highlight.Swatches()[1]->trigger();  // yellow
  EXPECT_EQ(runAt(0)->BackColor() & 0xFFFFFFu, 0xFFFF00u);
  const String path = Path("colours.docx");
  Form->RichEdit().SaveDocument(path);
  highlight.Swatches()[0]->trigger();
  EXPECT_EQ(runAt(0)->BackColor(), 0u);
  TFormVellumo reader;
  reader.Prepare({});
  ASSERT_TRUE(reader.LoadDocumentFromFile(path));
  auto& read = *static_cast<TdxPieceTable*>(reader.RichEdit().DocumentModel()->MainPieceTable());
  TdxTextRunBase* first = read.Runs()->GetItem(read.FindRunInfo(0, 1)->Start().RunIndex());
  EXPECT_EQ(first->ForeColor() & 0xFFFFFFu, 0xC00000u);
  EXPECT_EQ(first->BackColor() & 0xFFFFFFu, 0xFFFF00u);
}

// The paragraph and cell shading and the page colour: a swatch colours the selection's paragraph,
// the caret's cell and the page, the page is drawn in its colour, and all three survive a save;
// No Color takes the page colour away again.
TEST_F(TFormVellumoTest, TheShadingAndPageColourGalleriesReachTheScreenAndTheSavedFile) {
  Form->Prepare({});
  Form->resize(900, 700);
  Form->show();
  Type(QStringLiteral("shaded"));
  auto& main = *static_cast<TdxPieceTable*>(Model().MainPieceTable());
  auto& selection = *static_cast<TdxSelection*>(Model().Selection());
  const auto select = [&](int32_t AStart, int32_t AEnd) {
    // The selection's cells follow at the end of the update.
    Model().BeginUpdate();
    selection.SetStart(AStart);
    selection.SetEnd(AEnd);
    Model().EndUpdate();
    Form->UpdateActions();
  };
  const auto swatch = [](TVellumoColorGallery& AGallery, const QColor& AColor) {
    for (QAction* action : AGallery.Swatches())
      if (action->toolTip() == AColor.name()) return action;
    return static_cast<QAction*>(nullptr);
  };
  TVellumoColorGallery& paragraph = Form->ParagraphShadingGallery();
  TVellumoColorGallery& cells = Form->CellShadingGallery();
  TVellumoColorGallery& page = Form->PageColorGallery();
  EXPECT_EQ(paragraph.toolTip(), QStringLiteral("Заливка"));
  EXPECT_EQ(page.toolTip(), QStringLiteral("Цвет страницы"));
  select(1, 1);
  ASSERT_NE(swatch(paragraph, QColor(255, 242, 204)), nullptr);
  swatch(paragraph, QColor(255, 242, 204))->trigger();
  EXPECT_EQ(main.Paragraphs()->GetItem(0)->MergedParagraphFormatting().BackColor(), 0xFFFFF2CCu);
  EXPECT_TRUE(Model().History()->CanUndo());

  // A table before the text; the caret in its second cell.
  Model().BeginUpdate();
  main.InsertTable(0, 1, 2);
  Model().EndUpdate();
  TdxTable& table = *main.Tables()->GetTable(0);
  TdxTableCell* second = table.Rows()->Items(0)->Cells()->Items(1);
  const int32_t inSecond = main.Paragraphs()->GetItem(second->StartParagraphIndex())->LogPosition();
  select(inSecond, inSecond);
  ASSERT_TRUE(cells.isEnabled()) << "the cell shading is off in a cell";
  swatch(cells, QColor(146, 208, 80))->trigger();
  EXPECT_EQ(second->GetActualBackgroundColor(), 0xFF92D050u);
  EXPECT_EQ(table.Rows()->Items(0)->Cells()->Items(0)->GetActualBackgroundColor(), 0u);
  // Ctrl+End takes the caret out of the table, as the user moves it.
  Form->RichEdit().InnerControl()->CreateCommand(TdxRichEditCommandId::EndOfDocument)->Execute();
  Form->UpdateActions();
  EXPECT_FALSE(cells.isEnabled()) << "the cell shading is on outside a table";

  const QColor blue(222, 235, 246);
  swatch(page, blue)->trigger();
  EXPECT_EQ(Model().DocumentProperties()->PageBackColor(), 0xFFDEEBF6u);
  EXPECT_TRUE(Model().DocumentProperties()->DisplayBackgroundShape());
  // The page is drawn in its colour: the page's lower part is empty, so it shows the colour.
  for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
  const QImage shot = Form->RichEdit().grab().toImage();
  const auto bluePixels = [&shot] {
    int count = 0;
    for (int y = shot.height() / 2; y < shot.height(); y += 4)
      for (int x = 0; x < shot.width(); x += 4)
        if (shot.pixelColor(x, y).rgb() == QColor(222, 235, 246).rgb()) ++count;
    return count;
  };
  EXPECT_GT(bluePixels(), 100) << "the page is not drawn in its colour";

  const String path = Path("shading.docx");
  Form->RichEdit().SaveDocument(path);
  TFormVellumo reader;
  reader.Prepare({});
  ASSERT_TRUE(reader.LoadDocumentFromFile(path));
  TdxDocumentModel& read = *reader.RichEdit().DocumentModel();
  auto& readMain = *static_cast<TdxPieceTable*>(read.MainPieceTable());
  EXPECT_EQ(readMain.Paragraphs()->GetItem(0)->MergedParagraphFormatting().BackColor() & 0xFFFFFFu,
            0xFFF2CCu);
  ASSERT_EQ(readMain.Tables()->Count(), 1);
  EXPECT_EQ(readMain.Tables()->GetTable(0)->Rows()->Items(0)->Cells()->Items(1)->GetActualBackgroundColor() &
                0xFFFFFFu,
            0x92D050u);
  EXPECT_EQ(read.DocumentProperties()->PageBackColor() & 0xFFFFFFu, 0xDEEBF6u);

  page.Swatches()[0]->trigger();  // No Color
  EXPECT_EQ(Model().DocumentProperties()->PageBackColor(), 0u);
  for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
  EXPECT_EQ(Form->RichEdit().grab().toImage().pixelColor(shot.width() / 2, shot.height() * 3 / 4).rgb(),
            QColor(Qt::white).rgb());
}

// At the width the program opens in on a small screen, the Home tab's Font and Paragraph items are
// whole: the formatting items show as pictures, and no caption is squeezed.
TEST_F(TFormVellumoTest, TheHomeTabsFontAndParagraphItemsAreWholeAtASmallWidth) {
  Form->Prepare({});
  Form->resize(1024, 720);
  Form->show();
  for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
  TdxRibbonTab* home = Form->Ribbon().FindTab(VellumoText(sVellumoTabHome));
  ASSERT_NE(home, nullptr);
  for (const platform::ResourceString* caption : {&sVellumoGroupFont, &sVellumoGroupParagraph}) {
    TdxRibbonGroup* group = home->FindGroup(VellumoText(*caption));
    ASSERT_NE(group, nullptr);
    int pictures = 0;
    for (QToolButton* button : group->findChildren<QToolButton*>()) {
      if (!button->isVisible()) continue;
      SCOPED_TRACE(button->text().toStdString());
      EXPECT_GE(button->width(), button->sizeHint().width()) << "a squeezed item";
      if (button->toolButtonStyle() == Qt::ToolButtonIconOnly && !button->icon().isNull()) ++pictures;
    }
    EXPECT_GE(pictures, 6) << "the formatting items show their captions";
    for (QLabel* label : group->findChildren<QLabel*>())
      EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
  }
}

// A selected floating object shows the Picture Tools tab in its colour; its wrap and order items
// and its fill colour change the object, one undo step each.
TEST_F(TFormVellumoTest, ThePictureToolsTabWorksOnTheSelectedObject) {
  Form->Prepare({});
  Form->RichEdit().InnerControl()->SetRtfText(
      u"{\\rtf1 before {\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright900\\shpbottom600"
      u"{\\shptxt boxed\\par}}} after\\par}");
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  auto& main = *static_cast<TdxPieceTable*>(Model().MainPieceTable());
  const std::vector<TdxFloatingObjectAnchorRun*> anchors = GetFloatingObjectAnchorRuns(main);
  ASSERT_EQ(anchors.size(), 1u);
  const QTabBar* bar = Form->Ribbon().findChild<QTabBar*>();
  const auto shownAt = [bar](const platform::ResourceString& ACaption) {
    for (int i = 0; i < bar->count(); ++i)
      if (bar->tabText(i) == VellumoText(ACaption)) return i;
    return -1;
  };
  EXPECT_EQ(shownAt(sVellumoContextPictures), -1);
  auto& selection = *static_cast<TdxSelection*>(Model().Selection());
  const int32_t at = main.GetRunLogPosition(anchors[0]);
  Model().BeginUpdate();
  selection.SetStart(at);
  selection.SetEnd(at + 1);
  Model().EndUpdate();
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  Form->UpdateActions();
  const int tab = shownAt(sVellumoContextPictures);
  ASSERT_GE(tab, 0) << "no Picture Tools tab for a selected object";
  EXPECT_EQ(bar->tabData(tab).value<QColor>(), QColor(0, 255, 255));
  TdxRibbonTab& pictures = Form->PicturesTab();
  TdxRibbonGroup* arrange = pictures.FindGroup(QStringLiteral("Упорядочить"));
  ASSERT_NE(arrange, nullptr);
  QMenu* wrap = nullptr;
  for (QToolButton* button : arrange->Items())
    if (button->text() == QStringLiteral("Обтекание текстом")) wrap = button->menu();
  ASSERT_NE(wrap, nullptr);
  EXPECT_EQ(wrap->actions().size(), 6);
  const auto wrapEntry = [wrap](const QString& AText) -> QAction* {
    for (QAction* entry : wrap->actions())
      if (entry->text() == AText) return entry;
    return nullptr;
  };
  QAction* square = wrapEntry(QStringLiteral("Вокруг рамки"));
  QAction* behind = wrapEntry(QStringLiteral("За текстом"));
  ASSERT_NE(square, nullptr) << "no Square entry in the Wrap Text menu";
  ASSERT_NE(behind, nullptr) << "no Behind Text entry in the Wrap Text menu";
  ASSERT_TRUE(square->isEnabled());
  square->trigger();
  EXPECT_EQ(anchors[0]->FloatingObjectProperties()->TextWrapType(), TdxFloatingObjectTextWrapType::Square);
  EXPECT_FALSE(anchors[0]->FloatingObjectProperties()->IsBehindDoc());
  Form->UpdateActions();
  behind->trigger();
  EXPECT_TRUE(anchors[0]->FloatingObjectProperties()->IsBehindDoc());
  TVellumoColorGallery& fill = Form->ShapeFillGallery();
  ASSERT_TRUE(fill.isEnabled());
  fill.Choose(QColor(0, 112, 192));
  EXPECT_EQ(anchors[0]->Shape()->FillColor() & 0xFFFFFFu, 0x0070C0u);
  const int32_t steps = Model().History()->CurrentIndex();
  Model().History()->Undo();
  EXPECT_NE(anchors[0]->Shape()->FillColor() & 0xFFFFFFu, 0x0070C0u);
  EXPECT_EQ(Model().History()->CurrentIndex(), steps - 1);
  // The caret leaves the object: the tab goes.
  Model().BeginUpdate();
  selection.SetStart(0);
  selection.SetEnd(0);
  Model().EndUpdate();
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  EXPECT_EQ(shownAt(sVellumoContextPictures), -1);
}

// The backstage view's printing buttons: Print asks for a printer (cancelled here), Print preview
// shows the document's page, Page Setup opens its dialog; each closes the backstage view first.
TEST_F(TFormVellumoTest, TheBackstagePrintingButtonsOpenTheirWindows) {
  Form->Prepare({});
  Type(QStringLiteral("abc"));
  std::vector<std::string> seen;
  int previewPages = -1;
  // The modal windows are answered as they come up: their kind noted, then closed.
  QTimer watcher;
  watcher.setInterval(20);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    if (auto* preview = dynamic_cast<TdxReportPreviewDialog*>(dialog)) {
      seen.emplace_back("preview");
      previewPages = preview->Preview().PageCount();
    } else {
      seen.emplace_back("print");
    }
    dialog->reject();
  });
  watcher.start();
  EXPECT_TRUE(Form->PrintButton().isEnabled());
  Form->PrintButton().click();
  Form->PrintPreviewButton().click();
  watcher.stop();
  EXPECT_EQ(seen, (std::vector<std::string>{"print", "preview"}));
  EXPECT_EQ(previewPages, 1);
  std::vector<std::string> shown;
  const auto runner = ReplaceForTheScope(TdxRichEditDialogForms::Runner(), [&](QDialog& AForm) {
    shown.push_back(AForm.windowTitle().toStdString());
    return int(QDialog::Rejected);
  });
  Form->PageSetupButton().click();
  EXPECT_EQ(shown, (std::vector<std::string>{"Параметры страницы"}));
  EXPECT_EQ(VellumoDocumentText(Model()), u"abc") << "printing changes nothing";
}

TEST_F(TFormVellumoTest, TheUpdateCheckIsOffAndAsksForTheWordProcessorsFile) {
  EXPECT_FALSE(Form->Updater().AutomaticCheck());
  EXPECT_TRUE(Form->Updater().Host().empty()) << "no server: nothing can connect";
  Form.reset();
  {
    QSettings config(Scratch.filePath(QStringLiteral("config/Stelvane/VConfig.ini")), QSettings::IniFormat);
    config.setValue(QStringLiteral("Updates/Host"), QStringLiteral("https://updates.test"));
  }
  MakeForm();
  EXPECT_EQ(Form->Updater().ProductNumber(), 65);
  EXPECT_EQ(Form->Updater().RequestUrl(), u"https://updates.test/updates/65.txt");
}

TEST_F(TFormVellumoTest, ContextTabsFollowTheSelection) {
  Form->Prepare({});
  TVellumoContextTabs tabs = Form->ContextTabs();
  EXPECT_FALSE(tabs.Tables || tabs.Pictures || tabs.HeaderFooter);
  // Editing the page header puts the selection into it.
  const std::unique_ptr<TdxControlCommand> header =
      Form->RichEdit().InnerControl()->CreateCommand(TdxRichEditCommandId::EditPageHeader);
  ASSERT_NE(header, nullptr);
  header->Execute();
  QCoreApplication::processEvents();
  tabs = Form->ContextTabs();
  EXPECT_TRUE(tabs.HeaderFooter);
  EXPECT_FALSE(tabs.Tables);
}

// The ribbon's tab row shows the contextual tabs the selection calls for, and only those.
TEST_F(TFormVellumoTest, TheRibbonShowsTheContextTabsTheSelectionCallsFor) {
  Form->Prepare({});
  const QTabBar* bar = Form->Ribbon().findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  const auto shown = [bar](const platform::ResourceString& ACaption) {
    for (int i = 0; i < bar->count(); ++i)
      if (bar->tabText(i) == VellumoText(ACaption)) return true;
    return false;
  };
  const auto run = [this](TdxRichEditCommandId AId) {
    const std::unique_ptr<TdxControlCommand> command = Form->RichEdit().InnerControl()->CreateCommand(AId);
    ASSERT_NE(command, nullptr);
    command->Execute();
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  };
  EXPECT_FALSE(shown(sVellumoContextTables));
  EXPECT_FALSE(shown(sVellumoContextHeaderFooter));
  // In a header: its tab, with the header's commands; closing the header hides it again.
  run(TdxRichEditCommandId::EditPageHeader);
  EXPECT_TRUE(shown(sVellumoContextHeaderFooter));
  EXPECT_FALSE(shown(sVellumoContextTables));
  TdxRibbonTab* headerFooter = Form->Ribbon().FindTab(VellumoText(sVellumoContextHeaderFooter));
  ASSERT_NE(headerFooter, nullptr);
  EXPECT_FALSE(headerFooter->Groups().empty());
  run(TdxRichEditCommandId::ClosePageHeaderFooter);
  EXPECT_FALSE(shown(sVellumoContextHeaderFooter));
  // A caret inside a table's cell shows the table's tab; it goes when the caret leaves the table.
  auto& main = *static_cast<TdxPieceTable*>(Model().MainPieceTable());
  Model().BeginUpdate();
  main.InsertTable(0, 2, 2);
  Model().EndUpdate();
  auto& selection = *static_cast<TdxSelection*>(Model().Selection());
  const auto select = [&](int32_t APosition) {
    Model().BeginUpdate();
    selection.SetStart(APosition);
    selection.SetEnd(APosition);
    Model().EndUpdate();
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  };
  select(main.DocumentEndLogPosition());
  EXPECT_FALSE(shown(sVellumoContextTables));
  select(0);
  EXPECT_TRUE(shown(sVellumoContextTables));
  EXPECT_FALSE(shown(sVellumoContextHeaderFooter));
}

// The header's options switch the header edited (odd and even pages, a first page of its own)
// without leaving the header and footer tab the user clicked them on.
TEST_F(TFormVellumoTest, TheHeaderOptionsKeepTheHeaderAndFooterTab) {
  Form->Prepare({});
  const auto run = [this](TdxRichEditCommandId AId) {
    const std::unique_ptr<TdxControlCommand> command = Form->RichEdit().InnerControl()->CreateCommand(AId);
    ASSERT_NE(command, nullptr);
    command->Execute();
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  };
  const auto active = [this] {
    return Form->Ribbon().Tabs()[static_cast<size_t>(Form->Ribbon().ActiveTab())]->Caption();
  };
  run(TdxRichEditCommandId::EditPageHeader);
  TdxRibbonTab* headerFooter = Form->Ribbon().FindTab(VellumoText(sVellumoContextHeaderFooter));
  ASSERT_NE(headerFooter, nullptr);
  const auto& tabs = Form->Ribbon().Tabs();
  Form->Ribbon().SetActiveTab(
      static_cast<int>(std::find(tabs.begin(), tabs.end(), headerFooter) - tabs.begin()));
  ASSERT_EQ(active(), VellumoText(sVellumoContextHeaderFooter));
  for (const TdxRichEditCommandId id :
       {TdxRichEditCommandId::ToggleDifferentOddAndEvenPages, TdxRichEditCommandId::ToggleDifferentFirstPage,
        TdxRichEditCommandId::ToggleDifferentOddAndEvenPages}) {
    SCOPED_TRACE(static_cast<int>(id));
    run(id);
    EXPECT_TRUE(Model().ActivePieceTable()->ContentType()->IsHeaderFooter()) << "still in a header";
    EXPECT_EQ(active(), VellumoText(sVellumoContextHeaderFooter));
  }
}

TEST(TVellumoStartupTest, DictionaryPathsNameTheProgramsFolderOrTheSystemOne) {
  QTemporaryDir program;
  ASSERT_TRUE(program.isValid());
  const String root = dxFromQString(program.path());
  EXPECT_EQ(dxVellumoDictionaryFolder(root), u"/usr/share/hunspell/") << "no Spell folder beside the program";
  ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("Spell")));
  const String folder = dxVellumoDictionaryFolder(root);
  EXPECT_EQ(folder, root + u"/Spell/");
  EXPECT_EQ(dxVellumoResolveDictionaryPath(kVellumoDictionaries[0].DictionaryPath, folder),
            root + u"/Spell/ru_RU.dic");
  EXPECT_EQ(dxVellumoResolveDictionaryPath(kVellumoDictionaries[1].GrammarPath, u"/usr/share/hunspell/"),
            u"/usr/share/hunspell/en_US.aff");
  EXPECT_EQ(kVellumoDictionaries[0].Language, 1049u);
}

TEST_F(TFormVellumoTest, TheWindowHandsTheDictionariesToTheSpellingHook) {
  std::vector<TVellumoDictionary> handed;
  {
    const auto hook = ReplaceForTheScope(
        dxVellumoLoadDictionariesHook(),
        [&](const std::vector<TVellumoDictionary>& ADictionaries, const String&) { handed = ADictionaries; });
    Form.reset();
    MakeForm();
  }
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(handed[1].Language, 1033u);
}

TEST_F(TFormVellumoTest, AnEncryptedDocumentsBackupIsEncrypted) {
  Form->Prepare({});
  Type(QStringLiteral("secret"));
  TdxDocumentFormatSettings::Of(Model()).EncryptionProperties().SetPassword(u"pass");
  ASSERT_TRUE(Form->AutoSave().Run());
  Form->AutoSave().WaitIdle();
  QFile backup(Form->AutoSave().LastBackup());
  ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
  const QByteArray data = backup.readAll();
  // A plain package starts as a ZIP archive; an encrypted one is a compound file.
  EXPECT_FALSE(data.startsWith("PK"));
  EXPECT_TRUE(data.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
  Answer = QMessageBox::No;
}

}  // namespace

namespace {

TEST_F(TFormVellumoTest, TheRulersFollowTheViewAndTheirOptions) {
  Form->Prepare({});
  Form->show();
  QCoreApplication::processEvents();
  TdxRichEditRulerHost& host = Form->RulerHost();
  QWidget* horizontal = host.HorizontalRuler();
  QWidget* vertical = host.VerticalRuler();
  ASSERT_EQ(Form->RichEdit().ActiveViewType(), TdxRichEditViewType::PrintLayout);
  EXPECT_TRUE(horizontal->isVisible());
  EXPECT_TRUE(vertical->isVisible());
  // Above and left of the editor, in the window's own widgets.
  const QRect editor(Form->RichEdit().mapTo(Form.get(), QPoint(0, 0)), Form->RichEdit().size());
  EXPECT_LE(horizontal->mapTo(Form.get(), QPoint(0, horizontal->height())).y(), editor.top());
  EXPECT_LE(vertical->mapTo(Form.get(), QPoint(vertical->width(), 0)).x(), editor.left());
  EXPECT_GT(horizontal->height(), 0);
  EXPECT_GT(vertical->width(), 0);
  // The scale is in centimetres, the window's unit, wherever the program runs.
  EXPECT_EQ(host.Owner().UIUnit(), TdxRichEditDocumentUnit::Centimeter);

  struct Case {
    TdxRichEditViewType View;
    bool Horizontal;
    bool Vertical;
  };
  for (const Case& c :
       {Case{TdxRichEditViewType::Draft, true, false}, Case{TdxRichEditViewType::Simple, false, false},
        Case{TdxRichEditViewType::PrintLayout, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.View));
    Form->RichEdit().SetActiveViewType(c.View);
    QCoreApplication::processEvents();
    EXPECT_EQ(horizontal->isVisible(), c.Horizontal);
    EXPECT_EQ(vertical->isVisible(), c.Vertical);
  }
  // The options win over the view's defaults.
  TdxRichEditControlOptionsBase& options = *Form->RichEdit().InnerControl()->Options();
  options.HorizontalRuler()->SetVisibility(TdxRichEditRulerVisibility::Hidden);
  options.VerticalRuler()->SetVisibility(TdxRichEditRulerVisibility::Visible);
  Form->RichEdit().SetActiveViewType(TdxRichEditViewType::Draft);
  QCoreApplication::processEvents();
  EXPECT_FALSE(horizontal->isVisible());
  EXPECT_TRUE(vertical->isVisible());
}

// The window's ribbon items over the editor's actions.
class TFormVellumoRibbonTest : public TFormVellumoTest {
 protected:
  TdxPieceTable& Main() const { return *static_cast<TdxPieceTable*>(Model().MainPieceTable()); }
  void Select(int32_t AStart, int32_t AEnd) {
    auto& selection = *static_cast<TdxSelection*>(Model().Selection());
    Model().BeginUpdate();
    selection.SetStart(AStart);
    selection.SetEnd(AEnd);
    Model().EndUpdate();
    Settle();
  }
  // The updater's refresh waits for the next turn of the event loop.
  static void Settle() {
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  }
  bool BoldAt(int32_t ALogPosition) const {
    const std::unique_ptr<TdxRunInfo> info = Main().FindRunInfo(ALogPosition, 1);
    return Main().Runs()->GetItem(info->Start().RunIndex())->MergedCharacterFormatting().FontBold();
  }
  // The editor's actions the window made (the class has no meta-object of its own).
  std::vector<TdxRichEditControlAction*> EditorActions() const {
    std::vector<TdxRichEditControlAction*> result;
    for (QAction* action : Form->findChildren<QAction*>())
      if (auto* editorAction = dynamic_cast<TdxRichEditControlAction*>(action))
        result.push_back(editorAction);
    return result;
  }
  // The Font group's item of the editor's Bold action.
  QToolButton* BoldButton() const {
    TdxRichEditControlAction* bold = nullptr;
    for (TdxRichEditControlAction* action : EditorActions())
      if (action->CommandId() == TdxRichEditCommandId::ToggleFontBold) bold = action;
    if (bold == nullptr) return nullptr;
    TdxRibbonTab* home = Form->Ribbon().FindTab(QStringLiteral("Главная"));
    TdxRibbonGroup* font = home != nullptr ? home->FindGroup(QStringLiteral("Шрифт")) : nullptr;
    if (font == nullptr) return nullptr;
    for (QToolButton* button : font->Items())
      if (button->text() == bold->text()) return button;
    return nullptr;
  }
};

TEST_F(TFormVellumoRibbonTest, TheItemsAreTheEditorsActionsUnderOneUpdater) {
  Form->Prepare({});
  EXPECT_EQ(Form->ActionUpdater().Control(), &Form->RichEdit());
  std::vector<TdxRichEditCommandId> ids;
  for (TdxRichEditControlAction* action : EditorActions()) {
    EXPECT_EQ(action->Control(), &Form->RichEdit()) << action->objectName().toStdString();
    ids.push_back(action->CommandId());
  }
  for (const TdxRichEditCommandId id :
       {TdxRichEditCommandId::Undo, TdxRichEditCommandId::ToggleFontBold,
        TdxRichEditCommandId::SwitchToDraftView, TdxRichEditCommandId::ZoomIn})
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << static_cast<int>(id);
  // The view items show the active view as checked.
  Form->RichEdit().SetActiveViewType(TdxRichEditViewType::Draft);
  Settle();
  for (TdxRichEditControlAction* action : EditorActions()) {
    if (action->CommandId() == TdxRichEditCommandId::SwitchToDraftView) {
      EXPECT_TRUE(action->isChecked());
    }
    if (action->CommandId() == TdxRichEditCommandId::SwitchToPrintLayoutView) {
      EXPECT_FALSE(action->isChecked());
    }
  }
}

TEST_F(TFormVellumoRibbonTest, BoldIsCheckedInBoldTextAndTogglesASelectionInOneUndoStep) {
  Form->Prepare({});
  Type(QStringLiteral("abc def"));
  QToolButton* bold = BoldButton();
  ASSERT_NE(bold, nullptr);
  Select(4, 7);
  EXPECT_TRUE(bold->isEnabled());
  EXPECT_TRUE(bold->isCheckable());
  EXPECT_FALSE(bold->isChecked());
  TdxDocumentHistory& history = *Model().History();
  const int32_t steps = history.CurrentIndex();
  bold->click();
  Settle();
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(BoldAt(i), i >= 4) << i;
  EXPECT_EQ(history.CurrentIndex(), steps + 1) << "one undo step";
  EXPECT_TRUE(bold->isChecked());
  // The caret inside the bold word, then inside the plain one.
  Select(5, 5);
  EXPECT_TRUE(bold->isChecked());
  Select(1, 1);
  EXPECT_FALSE(bold->isChecked());
  Select(5, 5);
  EXPECT_TRUE(bold->isChecked());
  // One undo takes the bold away and keeps the typing.
  Form->RichEdit().InnerControl()->CreateCommand(TdxRichEditCommandId::Undo)->Execute();
  Settle();
  EXPECT_EQ(VellumoDocumentText(Model()), u"abc def");
  for (int32_t i = 0; i < 7; ++i) EXPECT_FALSE(BoldAt(i)) << i;
  EXPECT_FALSE(bold->isChecked());
}

// What the window's editor shows, and the parts of it a user looks at.
struct TEditorPicture {
  QImage Image;
  // The pixels of the selection's tint: blue well above red, as neither page, text nor caret is.
  QRect Tinted() const {
    QRect area;
    for (int y = 0; y < Image.height(); ++y)
      for (int x = 0; x < Image.width(); ++x) {
        const QRgb pixel = Image.pixel(x, y);
        if (qBlue(pixel) > qRed(pixel) + 40 && qBlue(pixel) > 180) area |= QRect(x, y, 1, 1);
      }
    return area;
  }
  // Text ink: dark pixels (the grey around the page is left out by the area asked).
  int Ink(const QRect& AArea) const {
    int count = 0;
    const QRect area = AArea.intersected(Image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) count += qGray(Image.pixel(x, y)) < 100 ? 1 : 0;
    return count;
  }
};

// The editor's frames follow what the user does: typed text appears, a selection is tinted, and a
// ribbon command's formatting shows at once (the face the layout measured is the face drawn).
TEST_F(TFormVellumoRibbonTest, TheEditorShowsTypingTheSelectionAndTheBoldItemsWork) {
  Form->Prepare({});
  Form->resize(900, 700);
  Form->show();
  TdxRichEditControl& editor = Form->RichEdit();
  // Frames come as the layout is made in the background: wait until one satisfies.
  auto frameWhere = [&](const std::function<bool(const TEditorPicture&)>& AReady) {
    QElapsedTimer clock;
    clock.start();
    TEditorPicture picture;
    do {
      QCoreApplication::processEvents();
      QThread::msleep(20);
      picture.Image = editor.grab().toImage();
    } while (!AReady(picture) && clock.elapsed() < 10000);
    return picture;
  };
  const TEditorPicture blank = frameWhere([](const TEditorPicture&) { return true; });
  const QRect page(editor.width() / 8, editor.height() / 20, editor.width() * 3 / 4, editor.height() / 3);
  Type(QStringLiteral("Quarterly report"));
  const TEditorPicture typed =
      frameWhere([&](const TEditorPicture& APicture) { return APicture.Ink(page) > 80; });
  EXPECT_GT(typed.Ink(page), blank.Ink(page) + 80) << "the typed text does not show";
  // "Quarterly" selected: its row is tinted, from the text's left edge.
  Select(0, 9);
  const TEditorPicture selected =
      frameWhere([](const TEditorPicture& APicture) { return !APicture.Tinted().isEmpty(); });
  const QRect word = selected.Tinted();
  ASSERT_FALSE(word.isEmpty()) << "the selection is not drawn";
  EXPECT_GT(word.width(), 30);
  const int plainInk = selected.Ink(word);
  ASSERT_GT(plainInk, 20) << "no text under the selection";
  QToolButton* bold = BoldButton();
  ASSERT_NE(bold, nullptr);
  bold->click();
  const TEditorPicture bolded = frameWhere(
      [&](const TEditorPicture& APicture) { return APicture.Ink(APicture.Tinted()) > plainInk * 5 / 4; });
  EXPECT_TRUE(BoldAt(0));
  EXPECT_GT(bolded.Ink(bolded.Tinted()), plainInk * 5 / 4) << "the bold word is not drawn bold";
  // The selection stays drawn over the wider bold word.
  EXPECT_GE(bolded.Tinted().width(), word.width());
  // Collapsed, the tint goes.
  Select(9, 9);
  EXPECT_TRUE(frameWhere([](const TEditorPicture& APicture) { return APicture.Tinted().isEmpty(); })
                  .Tinted()
                  .isEmpty());
}

// Editing a header or a text box: the caret is laid out in that part's own area of its page, and
// the caret keys move and select in the part's text. A header's caret is drawn in the header's
// area; a text box's rows lie in the box's own layout, which the caret's drawing does not place on
// the page yet, so its screen place is not checked.
TEST_F(TFormVellumoRibbonTest, TheCaretAndItsKeysWorkInAHeaderAndATextBox) {
  struct TCase {
    const char* Name;
    TdxRichEditCommandId Enter;  // the command that puts the caret into the part
    bool (TdxContentTypeBase::*Is)() const;
    bool CheckScreen;
  };
  for (const TCase& c :
       {TCase{"header", TdxRichEditCommandId::EditPageHeader, &TdxContentTypeBase::IsHeaderFooter, true},
        TCase{"text box", TdxRichEditCommandId::InsertTextBox, &TdxContentTypeBase::IsTextBox, false}}) {
    SCOPED_TRACE(c.Name);
    Form.reset();
    MakeForm();
    Form->Prepare({});
    Form->resize(900, 700);
    Form->show();
    TdxRichEditControl& editor = Form->RichEdit();
    Type(QStringLiteral("Body text"));
    const std::unique_ptr<TdxControlCommand> enter = editor.InnerControl()->CreateCommand(c.Enter);
    ASSERT_NE(enter, nullptr);
    enter->Execute();
    // A new text box takes the caret once its insertion has ended, from the queue of the UI
    // thread that the program drains from its event loop.
    Settle();
    platform::UiThreadQueue::Default().Drain();
    Settle();
    Type(QStringLiteral("Part words"));
    auto* active = static_cast<TdxPieceTable*>(Model().ActivePieceTable());
    ASSERT_TRUE(active != nullptr && (active->ContentType()->*c.Is)());
    ASSERT_EQ(active->GetPlainText(0, active->DocumentEndLogPosition()), u"Part words");
    const auto key = [&](int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
      QKeyEvent press(QEvent::KeyPress, AKey, AModifiers);
      QCoreApplication::sendEvent(&editor, &press);
      QKeyEvent release(QEvent::KeyRelease, AKey, AModifiers);
      QCoreApplication::sendEvent(&editor, &release);
      Settle();
    };
    // The caret's place on the screen once a frame is painted, and its part's area there.
    struct TPlace {
      TRect Caret;
      QRect Area;
    };
    const auto place = [&] {
      TPlace result;
      QElapsedTimer clock;
      clock.start();
      do {
        QCoreApplication::processEvents();
        editor.grab();
        TdxCaretPosition* caret = editor.ActiveView()->CaretPosition();
        const TdxPageArea* area =
            caret->Update(TdxLayoutDetailsLevel::Character) ? caret->Position().PageArea() : nullptr;
        if (area != nullptr && caret->PageViewInfo() != nullptr &&
            area->ContentType() == active->ContentType()) {
          result.Area = editor.ViewPainter()->PageRectToPixels(area->Bounds(), *caret->PageViewInfo());
          result.Caret = editor.Caret().Bounds();
          return result;
        }
        QThread::msleep(20);
      } while (clock.elapsed() < 5000);
      return result;
    };
    const TPlace atEnd = place();
    ASSERT_FALSE(atEnd.Area.isEmpty()) << "the caret is not laid out in the part";
    if (c.CheckScreen) {
      const QRect drawn(atEnd.Caret.Left, atEnd.Caret.Top, atEnd.Caret.Width(), atEnd.Caret.Height());
      EXPECT_TRUE(atEnd.Area.adjusted(-2, -2, 2, 2).contains(drawn)) << "the caret is drawn outside the part";
    }
    auto& selection = *static_cast<TdxSelection*>(Model().Selection());
    key(Qt::Key_Left);
    EXPECT_EQ(selection.End(), 9);
    const TPlace left = place();
    if (c.CheckScreen) {
      EXPECT_LT(left.Caret.Left, atEnd.Caret.Left) << "Left did not move the caret back";
      EXPECT_EQ(left.Caret.Top, atEnd.Caret.Top);
    }
    EXPECT_FALSE(left.Area.isEmpty()) << "after Left the caret is not laid out in the part";
    key(Qt::Key_Right);
    EXPECT_EQ(selection.End(), 10);
    key(Qt::Key_Home);
    EXPECT_EQ(selection.End(), 0);
    key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(selection.Start(), 0);
    EXPECT_EQ(selection.End(), 10);
    EXPECT_EQ(selection.PieceTable(), active);
    EXPECT_EQ(Model().ActivePieceTable(), active);
  }
}

}  // namespace

namespace {

// Print, Quick Print and Print Preview from the backstage's buttons and the ribbon's items: a
// cancelled dialog prints nothing, the printed pages hold the text still being typed, Quick
// Print asks as Print does where there is no default printer, and the preview shows the pages
// that print.
TEST_F(TFormVellumoTest, PrintQuickPrintAndPreviewPrintTheDocumentAsItStands) {
  Form->Prepare({});
  Type(QStringLiteral("Printed words"));
  TdxInnerRichEditControl& inner = *Form->RichEdit().InnerControl();
  inner.CreateCommand(TdxRichEditCommandId::InsertPageBreak)->Execute();
  // Keys not yet flushed into the document.
  SendKeys(Form->RichEdit(), QStringLiteral("Second"));
  const QString pdf = Scratch.filePath(QStringLiteral("printed.pdf"));
  int asked = 0;
  bool accept = false;
  Form->OnPrintDialog = [&](QPrinter& APrinter) {
    ++asked;
    EXPECT_EQ(APrinter.docName(), Form->DocumentName());
    APrinter.setOutputFormat(QPrinter::PdfFormat);
    APrinter.setOutputFileName(pdf);
    return accept;
  };
  Form->OnDefaultPrinter = [] { return QString(); };
  int previewPages = -1;
  Form->OnPrintPreview = [&](TdxReportPreviewDialog& ADialog) {
    previewPages = ADialog.Preview().PageCount();
  };
  const auto backstageButton = [this](const char* ACaption) -> QPushButton* {
    for (QPushButton* button : Form->BackstageView().findChildren<QPushButton*>())
      if (button->text() == QString::fromUtf8(ACaption)) return button;
    return nullptr;
  };
  QPushButton* print = backstageButton("Печать");
  QPushButton* preview = backstageButton("Предварительный просмотр");
  QPushButton* pageSetup = backstageButton("Параметры страницы");
  ASSERT_NE(print, nullptr);
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(pageSetup, nullptr);
  EXPECT_TRUE(print->isEnabled() && preview->isEnabled() && pageSetup->isEnabled());

  print->click();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(QFile::exists(pdf)) << "a cancelled print dialog printed";
  accept = true;
  Form->RunAction(Form->QuickPrintAction());
  EXPECT_EQ(asked, 2) << "Quick Print without a default printer did not ask";
  ASSERT_TRUE(QFile::exists(pdf));
  if (pdftools::HavePdfTools()) {
    const std::filesystem::path file = pdf.toStdString();
    EXPECT_EQ(pdftools::PageCount(file), 2);
    EXPECT_NE(pdftools::PageText(file, 1).find("Printed words"), std::string::npos);
    EXPECT_NE(pdftools::PageText(file, 2).find("Second"), std::string::npos);
  }
  preview->click();
  EXPECT_EQ(previewPages, 2);
  EXPECT_EQ(Messages, QStringList());

  // The quick-access bar holds Quick Print and Print Preview; Print is on Ctrl+P.
  QStringList quick;
  for (QToolButton* button : Form->Ribbon().QuickAccessItems()) quick << button->text();
  EXPECT_TRUE(quick.contains(QStringLiteral("Быстрая печать"))) << quick.join(u',').toStdString();
  EXPECT_TRUE(quick.contains(QStringLiteral("Предварительный просмотр"))) << quick.join(u',').toStdString();
  Answer = QMessageBox::No;
}

}  // namespace

namespace {

TEST_F(TFormVellumoTest, ShowingTheWindowReadsCapsLockWhereTheSystemTells) {
  Form->OnReadCapsLock = [] { return std::optional<bool>(true); };
  Form->show();
  EXPECT_TRUE(Form->KeyboardStatePanel().CapsLock());
  EXPECT_EQ(Form->KeyboardStatePanel().Texts().value(0), QStringLiteral("CAPS"));
  // A system that cannot tell leaves the state the panel holds.
  Form->OnReadCapsLock = [] { return std::optional<bool>(); };
  Form->hide();
  Form->show();
  EXPECT_TRUE(Form->KeyboardStatePanel().CapsLock());
  Form->OnReadCapsLock = [] { return std::optional<bool>(false); };
  Form->hide();
  Form->show();
  EXPECT_EQ(Form->KeyboardStatePanel().Texts().value(0), QString());
}

}  // namespace

namespace {

// The program's English patterns reach the documents its windows make; a file that does not load
// leaves words unbroken and says why.
TEST_F(TFormVellumoTest, DocumentsHyphenateByTheEnglishPatterns) {
  const String dictionary = dxVellumoHyphenationDictionary(String());
  EXPECT_EQ(dictionary, u"/usr/share/hyphen/hyph_en_US.dic");
  if (!std::filesystem::exists(platform::ToUtf8(dictionary)))
    GTEST_SKIP() << "the package hyphen-en-us is not installed";
  const auto windowHyphenates = [this](const String& AWord) {
    Form.reset();
    MakeForm();
    return Model().GetService<IdxHyphenationService>()->Hyphenate(AWord);
  };
  // A file that hyphenates automatically, a paragraph of one English word over many lines: the
  // window breaks some of its lines inside the word, with a hyphen; without patterns it does not.
  // The window's formatter was made before the file set automatic hyphenation.
  const String path = Path("hyphenated.docx");
  {
    TdxRichEditControl writer;
    String text;
    // Short words of changing length between, so that the lines end at many places in the word.
    for (int i = 0; i < 150; ++i) text += String(static_cast<size_t>(i % 7 + 1), u'x') + u" hyphenation ";
    static_cast<TdxPieceTable*>(writer.DocumentModel()->MainPieceTable())->InsertText(0, text);
    writer.DocumentModel()->DocumentProperties()->SetHyphenateDocument(true);
    writer.SaveDocument(path, TdxRichEditDocumentFormat::OpenXml);
  }
  const auto windowHyphenatesLines = [&] {
    Form.reset();
    MakeForm();
    Form->Prepare({});
    EXPECT_TRUE(Form->LoadDocumentFromFile(path));
    EXPECT_TRUE(Model().DocumentProperties()->HyphenateDocument());
    TdxInnerRichEditControl& inner = *Form->RichEdit().InnerControl();
    TdxBackgroundFormatter& formatter = *inner.BackgroundFormatter();
    formatter.WaitForPrimaryLayoutComplete();
    formatter.BeginDocumentUpdate();
    TdxRichEditView* view = inner.ActiveView();
    const std::string rows = view && view->DocumentLayout()
                                 ? DumpLayout(*view->DocumentLayout(), {TdxLayoutDumpDetail::Boxes})
                                 : "";
    formatter.EndDocumentUpdate();
    return rows.find("Hyphen ") != std::string::npos;
  };
  EXPECT_EQ(dxVellumoLoadHyphenation(dictionary), String());
  EXPECT_EQ(windowHyphenates(u"hyphenation"), std::vector<int32_t>({3, 7}));
  EXPECT_TRUE(windowHyphenatesLines());
  EXPECT_NE(dxVellumoLoadHyphenation(Path("missing.dic")), String());
  EXPECT_EQ(windowHyphenates(u"hyphenation"), std::vector<int32_t>());
  EXPECT_FALSE(windowHyphenatesLines());
}

// Each word by the patterns of its language: Russian words by the Russian ones, English words by
// the English ones, with both loaded.
TEST_F(TFormVellumoTest, DocumentsHyphenateEachWordByItsLanguagesPatterns) {
  const String english = dxVellumoHyphenationDictionary(String());
  const String russian = dxVellumoRussianHyphenationDictionary(String());
  EXPECT_EQ(russian, u"/usr/share/hyphen/hyph_ru_RU.dic");
  if (!std::filesystem::exists(platform::ToUtf8(english)) ||
      !std::filesystem::exists(platform::ToUtf8(russian)))
    GTEST_SKIP() << "the packages hyphen-en-us and hyphen-ru are not installed";
  ASSERT_EQ(dxVellumoLoadHyphenation(english, russian), String());
  Form.reset();
  MakeForm();
  const std::shared_ptr<IdxHyphenationService> service = Model().GetService<IdxHyphenationService>();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->Hyphenate(u"hyphenation"), std::vector<int32_t>({3, 7}));
  const std::vector<int32_t> points = service->Hyphenate(u"переносится");
  EXPECT_FALSE(points.empty()) << "a Russian word is not broken by the Russian patterns";
  // Each point stands between two letters of the word, never at its ends.
  for (const int32_t point : points) {
    EXPECT_GT(point, 1);
    EXPECT_LT(point, 11);
  }
  // The Russian patterns alone leave an English word whole, the English ones a Russian word.
  ASSERT_EQ(dxVellumoLoadHyphenation(String(), russian), String());
  Form.reset();
  MakeForm();
  EXPECT_EQ(Model().GetService<IdxHyphenationService>()->Hyphenate(u"hyphenation"), std::vector<int32_t>());
  ASSERT_EQ(dxVellumoLoadHyphenation(english), String());
  Form.reset();
  MakeForm();
  EXPECT_EQ(Model().GetService<IdxHyphenationService>()->Hyphenate(u"переносится"), std::vector<int32_t>());
}

}  // namespace

namespace {

// Table Tools > Split Table with the caret in the third row of four, in a window that shows the
// document: two tables of two rows, the caret on the paragraph between them, where the window's
// layout finds it (the layout of the one table that stood there made that place an internal error).
TEST_F(TFormVellumoTest, SplitTableLeavesTheCaretBetweenTheTwoTablesWhereTheLayoutFindsIt) {
  Form->Prepare({});
  Form->show();
  const auto runner = ReplaceForTheScope(TdxRichEditDialogForms::Runner(), [&](QDialog& AForm) {
    auto& insert = dynamic_cast<TdxRichEditInsertTableForm&>(AForm);
    insert.RowsEdit()->selectAll();
    SendKeys(*insert.RowsEdit(), QStringLiteral("4"));
    insert.OkButton()->click();
    return int(QDialog::Accepted);
  });
  Form->InsertTableAction().Execute(nullptr);
  auto& main = *static_cast<TdxPieceTable*>(Model().MainPieceTable());
  ASSERT_EQ(main.Tables()->Count(), 1);
  ASSERT_EQ(main.Tables()->First()->Rows()->Count(), 4);
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  QTest::keyClick(&Form->RichEdit(), Qt::Key_Down);
  QTest::keyClick(&Form->RichEdit(), Qt::Key_Down);
  const auto& actions = Form->EditorCommandActions();
  const auto split = std::find_if(actions.begin(), actions.end(), [](const auto& AEntry) {
    return AEntry.first == TdxRichEditCommandId::SplitTable;
  });
  ASSERT_NE(split, actions.end());
  ASSERT_NO_THROW(split->second->Execute(nullptr));
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  ASSERT_EQ(main.Tables()->Count(), 2);
  EXPECT_EQ(main.Tables()->GetTable(0)->Rows()->Count(), 2);
  EXPECT_EQ(main.Tables()->GetTable(1)->Rows()->Count(), 2);
  const TdxParagraph& between =
      *main.Paragraphs()->GetItem(main.Tables()->GetTable(0)->EndParagraphIndex() + 1);
  EXPECT_EQ(Model().Selection()->Start(), between.LogPosition());
  TdxCaretPosition* caret = Form->RichEdit().ActiveView()->CaretPosition();
  ASSERT_NE(caret, nullptr);
  EXPECT_TRUE(caret->Update(TdxLayoutDetailsLevel::Character));
  EXPECT_EQ(caret->Position().TableCell(), nullptr) << "the layout puts the caret in a cell";
}

// The Borders drop-down of the table tools: a thick red pen picked from its menus, then All
// Borders on the caret's cell. The pen items show the pen, the toggle shows the cell has it, and
// the saved file keeps the borders. The menus work from the keyboard: Up opens on the last one.
TEST_F(TFormVellumoTest, TheBordersDropDownDrawsWithTheChosenPenAndTheFileKeepsIt) {
  Form->Prepare({});
  const auto runner = ReplaceForTheScope(TdxRichEditDialogForms::Runner(), [&](QDialog& AForm) {
    if (auto* insert = dynamic_cast<TdxRichEditInsertTableForm*>(&AForm)) {
      insert->OkButton()->click();
      return int(QDialog::Accepted);
    }
    return int(QDialog::Rejected);
  });
  Form->InsertTableAction().Execute(nullptr);
  TVellumoBorderGallery& gallery = Form->BorderGallery();
  TdxRibbonTab* tools = Form->Ribbon().FindTab(QStringLiteral("Работа с таблицами"));
  TdxRibbonGroup* group = tools ? tools->FindGroup(QStringLiteral("Таблица")) : nullptr;
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->isAncestorOf(&gallery)) << "the drop-down is on the table tools' Table group";
  EXPECT_EQ(gallery.menu(), &gallery.Menu());
  EXPECT_EQ(gallery.text(), QStringLiteral("Границы"));
  gallery.UpdateItems();
  ASSERT_EQ(gallery.BorderActions().size(), 10u);
  EXPECT_EQ(gallery.BorderActions()[0]->text(), QStringLiteral("Все границы"));
  EXPECT_TRUE(gallery.BorderActions()[0]->isEnabled()) << "the caret is in the new table";
  // The caret's cell has its four sides drawn: All Borders alone is ticked (Outside Borders is
  // the same for one cell, No Border is not what the cell has).
  for (size_t i = 0; i < gallery.BorderActions().size(); ++i)
    EXPECT_EQ(gallery.BorderActions()[i]->isChecked(), i == 0)
        << gallery.BorderActions()[i]->text().toStdString();
  const int32_t step = Model().History()->CurrentIndex();

  // Red from the keyboard: the last item of the menu is Pen Color; Right opens it on its first
  // colour, two down is red.
  QAction* red = nullptr;
  for (QAction* action : gallery.ColorMenu().actions())
    if (action->text() == QStringLiteral("#FF0000")) red = action;
  ASSERT_NE(red, nullptr);
  gallery.Menu().popup(QPoint(0, 0));
  for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Right}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(QApplication::activePopupWidget(), &press);
  }
  ASSERT_EQ(QApplication::activePopupWidget(), &gallery.ColorMenu());
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(QApplication::activePopupWidget(), &press);
  }
  const TdxBorderInfo& pen = Model().TableBorderInfoRepository()->CurrentItem();
  EXPECT_EQ(pen.Color(), 0xFFFF0000u) << "the keys picked red";
  gallery.Menu().close();
  QAction* thick = nullptr;
  for (QAction* action : gallery.WeightMenu().actions())
    if (action->text() == QStringLiteral("3 пт")) thick = action;
  ASSERT_NE(thick, nullptr);
  thick->trigger();
  const int32_t width = Model().UnitConverter()->PointsToModelUnits(3);
  EXPECT_EQ(pen.Width(), width);
  gallery.UpdateItems();
  EXPECT_TRUE(thick->isChecked());
  EXPECT_TRUE(red->isChecked());
  EXPECT_TRUE(gallery.BorderActions()[0]->isChecked())
      << "the cell still has all its borders, in the old pen";
  EXPECT_EQ(Model().History()->CurrentIndex(), step) << "a pen changes no document";

  gallery.BorderActions()[0]->trigger();
  gallery.UpdateItems();
  EXPECT_TRUE(gallery.BorderActions()[0]->isChecked()) << "the cell has the pen's borders";
  const String path = Path("borders.docx");
  Form->RichEdit().SaveDocument(path);
  TFormVellumo reader;
  reader.Prepare({});
  ASSERT_TRUE(reader.LoadDocumentFromFile(path));
  const auto& main = *static_cast<TdxPieceTable*>(reader.RichEdit().DocumentModel()->MainPieceTable());
  ASSERT_EQ(main.Tables()->Count(), 1);
  const TdxTableCell& first = *main.Tables()->First()->Rows()->Items(0)->Cells()->Items(0);
  const TdxTableCellBorders& borders = *first.Properties()->Borders();
  for (const TdxBorderBase* side : {static_cast<const TdxBorderBase*>(borders.TopBorder()),
                                    static_cast<const TdxBorderBase*>(borders.LeftBorder()),
                                    static_cast<const TdxBorderBase*>(borders.BottomBorder()),
                                    static_cast<const TdxBorderBase*>(borders.RightBorder())}) {
    EXPECT_EQ(side->Style(), TdxBorderLineStyle::Single);
    EXPECT_EQ(side->Width(), width);
    EXPECT_EQ(side->Color() & 0xFFFFFFu, 0xFF0000u);
  }

  // No Border, then Top Border alone: each time the one entry naming what the cell has is ticked.
  for (const size_t entry : {size_t{1}, size_t{6}}) {
    gallery.BorderActions()[entry]->trigger();
    gallery.UpdateItems();
    for (size_t i = 0; i < gallery.BorderActions().size(); ++i)
      EXPECT_EQ(gallery.BorderActions()[i]->isChecked(), i == entry)
          << "after " << gallery.BorderActions()[entry]->text().toStdString() << ": "
          << gallery.BorderActions()[i]->text().toStdString();
  }
}

}  // namespace
