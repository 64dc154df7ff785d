// Mail merge in the main window: the recipients read from a CSV file, bound to the document, and
// the merge into a new window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/VellumoMailMerge.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/qt/Ribbon.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/dialogs/MergeFormCommands.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/MailMergeDataService.h"
#include "richedit/model/document/RichEditMailMergeOptions.h"
#include "richedit/model/document/Section.h"

namespace {

// Qt hands out QString while the window and the record sets take String, so paths and texts cross
// over here as UTF-16 without loss.
String FromQ(const QString& AText) { return AText.toStdU16String(); }

// Registered during static initialisation, before the tests run. gtest owns the environment from
// then on, so nothing here deletes it.
const ::testing::Environment* const MailMergeApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

// The records as text: the column names, then each record's values ("-" for none).
std::vector<std::vector<String>> Table(IdxMailMergeRecordSet& ARecords) {
  // The header row exists from the start, so table[0] can be filled, and a set without columns
  // still gives one empty row.
  std::vector<std::vector<String>> table(1);
  for (int32_t i = 0; i < ARecords.FieldCount(); ++i) table[0].push_back(ARecords.FieldName(i));
  // A reference, despite its name: the walk moves the cursor of the caller's own set and leaves it
  // past the last record. Look at the current record before calling Table, not after.
  IdxMailMergeRecordSet& copy = ARecords;
  for (copy.First(); !copy.Eof(); copy.Next()) {
    std::vector<String>& row = table.emplace_back();
    for (int32_t i = 0; i < copy.FieldCount(); ++i) {
      const platform::Variant value = copy.GetValue(i);
      // Text alone passes through. A value of another type becomes "-", so a cell that had been
      // turned into a number would not compare equal to its digits.
      row.push_back(value.Type() == platform::VariantType::String ? value.AsString() : String(u"-"));
    }
  }
  return table;
}

TEST(TVellumoMergeRecords, CsvTextGivesColumnsFromTheFirstLineAndARecordPerLine) {
  struct TCase {
    const char* Name;
    String Text;
    std::vector<std::vector<String>> Expected;
  };
  // Each case gives the raw text and the whole table expected from it, header first. In the quoted
  // case "say ""hi""" loses its outer quotes and each doubled quote becomes one, giving say "hi".
  // A line holding just a comma counts as blank. With two columns, the row x is filled up with "-"
  // and y,z,extra loses its third value. An unnamed column is called by its position counted from
  // one, hence 2 for the second.
  const TCase cases[] = {
      {"plain",
       u"Name,City\nAnn,Oslo\nBob,Rome\n",
       {{u"Name", u"City"}, {u"Ann", u"Oslo"}, {u"Bob", u"Rome"}}},
      {"quoted separator and quotes",
       u"Name,Note\n\"Smith, J\",\"say \"\"hi\"\"\"\n",
       {{u"Name", u"Note"}, {u"Smith, J", u"say \"hi\""}}},
      {"semicolons without commas",
       u"Имя;Город\r\nАнна;Москва\r\n",
       {{u"Имя", u"Город"}, {u"Анна", u"Москва"}}},
      {"blank lines are no records", u"Name\r\n\r\nAnn\r\n\r\n,\r\n", {{u"Name"}, {u"Ann"}}},
      {"short and long rows", u"A,B\nx\ny,z,extra\n", {{u"A", u"B"}, {u"x", u"-"}, {u"y", u"z"}}},
      {"text stays as written", u"Zip,Sum\n01234,\"1,50\"\n", {{u"Zip", u"Sum"}, {u"01234", u"1,50"}}},
      {"unnamed column", u"Name,\nAnn,7\n", {{u"Name", u"Поле 2"}, {u"Ann", u"7"}}},
      {"no final line break", u"Name\nAnn", {{u"Name"}, {u"Ann"}}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    const std::shared_ptr<TdxMailMergeMemoryRecordSet> records = dxVellumoParseMergeRecords(test.Text);
    ASSERT_NE(records, nullptr);
    // Has to come before Table, which moves the cursor.
    EXPECT_EQ(records->CurrentRecord(), 0) << "the first record is current";
    EXPECT_EQ(Table(*records), test.Expected);
  }
}

TEST(TVellumoMergeRecords, TextWithoutFieldNamesIsRefusedWithItsReason) {
  String wide;
  // The loop includes the limit itself, so it writes one named column more than is allowed. The
  // expected message spells the number out and has to change along with the constant.
  for (int i = 0; i <= kVellumoMergeColumnLimit; ++i) wide += u"c,";
  const std::pair<String, String> cases[] = {
      {u"", u"В первой строке файла нет имен полей."},
      {u",,\n\n", u"В первой строке файла нет имен полей."},
      {wide, u"В файле больше 1024 полей."},
  };
  for (const auto& [text, message] : cases) {
    // Twenty characters are enough to tell the cases apart and keep the very wide header out of
    // the trace.
    SCOPED_TRACE(platform::ToUtf8(text.substr(0, 20)));
    try {
      dxVellumoParseMergeRecords(text);
      // Reached when nothing was thrown. It records the failure without leaving the loop, so the
      // remaining texts are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const platform::Exception& AError) {
      EXPECT_EQ(AError.Message(), message);
    }
  }
}

// Builds a real window for each test, with its questions, messages and dialogs answered by hooks,
// since a modal box would wait for a user who is not there.
class TVellumoMailMergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Scratch.isValid());
    // Set before the window is constructed, so that settings and data looked up through these
    // variables are found in the scratch directory and not in the user's own.
    qputenv("XDG_CONFIG_HOME", Scratch.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", Scratch.filePath(QStringLiteral("data")).toUtf8());
    // The dialog handlers are shared beyond this window. A test may put in one that refers to its
    // local variables, so the former set is kept here and put back in TearDown.
    SavedHandlers = MergeDialogHandlers();
    Form = std::make_unique<TFormVellumo>();
    Form->OnAsk = [](const QString&, const QString&) { return QMessageBox::No; };
    Form->OnMessage = [this](const QString& AText, QMessageBox::Icon) { Messages << AText; };
    Form->Recovery().OnShowModal = [](TFormRecovery&) {};
    Form->resize(1024, 700);
    Form->show();
    Form->Prepare({});
    Settle();
  }
  void TearDown() override {
    // The window goes first, while Messages, which its message hook writes to, and the test's
    // handlers still exist.
    Form.reset();
    MergeDialogHandlers() = SavedHandlers;
  }
  static void Settle() {
    // Handling one event may post another, hence several rounds. The count is fixed so that a
    // repeating timer cannot keep the loop going.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  }
  QString WriteFile(const QString& AName, const QByteArray& ABytes) {
    const QString path = Scratch.filePath(AName);
    QFile file(path);
    // EXPECT, because ASSERT returns without a value and cannot stand in a function that returns
    // one. An existing file of that name is emptied first, and the file is closed on return,
    // before a caller reads it.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ABytes);
    return path;
  }
  // Asked for anew on each call, since loading a file gives the window another model.
  TdxDocumentModel& Model() const { return *Form->RichEdit().DocumentModel(); }
  std::shared_ptr<IdxMailMergeRecordSet> Bound() const { return Model().MailMergeOptions()->DataSource(); }
  // The Mailings tab's item of a caption.
  QToolButton* MailingsItem(const QString& ACaption) const {
    for (TdxRibbonGroup* group : Form->MailingsTab().Groups())
      for (QToolButton* button : group->Items())
        if (button->text() == ACaption) return button;
    return nullptr;
  }

  QTemporaryDir Scratch;
  std::unique_ptr<TFormVellumo> Form;
  QStringList Messages;
  TdxMergeDialogHandlers SavedHandlers;
};

TEST_F(TVellumoMailMergeTest, FilesInEachEncodingBindTheirRecipients) {
  // One name and one recipient in four encodings. The 1251 bytes are not valid UTF-8: C8 opens a
  // two-byte sequence that EC cannot continue. The UTF-16 text is 3 + 1 + 4 + 1 = 9 units, so 18
  // bytes, with the length given because each line break contains a zero byte. Its units are
  // copied in the machine's byte order, which matches the FF FE mark on a little-endian one.
  const std::pair<const char*, QByteArray> cases[] = {
      {"utf8 mark", QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("Имя\nАнна\n").toUtf8()},
      {"utf8", QString::fromUtf8("Имя\nАнна\n").toUtf8()},
      {"1251", QByteArray("\xC8\xEC\xFF\n\xC0\xED\xED\xE0\n")},
      {"utf16 mark",
       QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(u"Имя\nАнна\n"), 2 * 9)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Form->BindMergeRecipients(FromQ(WriteFile(QStringLiteral("r.csv"), bytes))));
    const std::shared_ptr<IdxMailMergeRecordSet> records = Bound();
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->FieldCount(), 1);
    EXPECT_EQ(records->FieldName(0), u"Имя");
    ASSERT_EQ(records->RecordCount(), 1);
    records->First();
    EXPECT_EQ(records->GetValue(0).AsString(), u"Анна");
  }
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(TVellumoMailMergeTest, AFileThatDoesNotReadKeepsTheRecipientsBoundBefore) {
  ASSERT_TRUE(Form->BindMergeRecipients(FromQ(WriteFile(QStringLiteral("good.csv"), "Name\nAnn\n"))));
  const std::shared_ptr<IdxMailMergeRecordSet> before = Bound();
  QFile huge(Scratch.filePath(QStringLiteral("huge.csv")));
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  huge.write("Name\n");
  // Grows the file one byte past the limit without writing the content. Its first line is a proper
  // header, so the size is what has to refuse it.
  ASSERT_TRUE(huge.resize(kVellumoMergeFileLimit + 1));
  huge.close();
  // An empty reason means that just the opening of the message is checked, as for the missing
  // file.
  const std::pair<QString, QString> cases[] = {
      {Scratch.filePath(QStringLiteral("missing.csv")), QString()},
      {huge.fileName(), QStringLiteral("Файл больше 16 МБ.")},
      {WriteFile(QStringLiteral("empty.csv"), ""), QStringLiteral("В первой строке файла нет имен полей.")},
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path.toStdString());
    Messages.clear();
    EXPECT_FALSE(Form->BindMergeRecipients(FromQ(path)));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.first().startsWith(VellumoText(sVellumoMergeSourceFailed)))
        << Messages.first().toStdString();
    if (!reason.isEmpty()) {
      EXPECT_TRUE(Messages.first().endsWith(reason)) << Messages.first().toStdString();
    }
    // Compares pointers: the very same set must still be bound, not an equal one read again.
    EXPECT_EQ(Bound(), before);
  }
}

TEST_F(TVellumoMailMergeTest, TheMailingsTabMergesEveryRecipientIntoANewWindow) {
  // The letter opened from a file: a model of its own, not the one the window started with.
  const QString letter = WriteFile(QStringLiteral("letter.rtf"),
                                   "{\\rtf1 Dear {\\field{\\*\\fldinst MERGEFIELD Name}{\\fldrslt x}} of "
                                   "{\\field{\\*\\fldinst MERGEFIELD City}{\\fldrslt y}}.\\par}");
  ASSERT_TRUE(Form->LoadDocumentFromFile(FromQ(letter)));
  Settle();
  const QString csv = WriteFile(QStringLiteral("people.csv"), "Name,City\nAnn,Oslo\nBob,Rome\nCid,Lima\n");
  // Stands in for the file dialog. The path is captured by value, so the hook does not depend on
  // the local variable.
  Form->OnChooseMergeSource = [csv](const QString&) { return csv; };
  Form->UpdateActions();
  QToolButton* merge = MailingsItem(QStringLiteral("Слияние..."));
  QToolButton* insertField = MailingsItem(QStringLiteral("Вставить поле объединения"));
  ASSERT_NE(merge, nullptr);
  ASSERT_NE(insertField, nullptr);
  EXPECT_FALSE(merge->isEnabled()) << "a merge without recipients";
  EXPECT_FALSE(insertField->isEnabled());

  QToolButton* select = MailingsItem(VellumoText(sVellumoActionSelectRecipients));
  ASSERT_NE(select, nullptr);
  select->click();
  Settle();
  ASSERT_NE(Bound(), nullptr);
  EXPECT_EQ(Bound()->RecordCount(), 3);
  // The enabled states are refreshed explicitly before they are checked, here as before the
  // recipients were bound.
  Form->UpdateActions();
  Settle();
  EXPECT_TRUE(merge->isEnabled());
  EXPECT_TRUE(insertField->isEnabled());

  int asked = 0;
  // Takes the place of the options dialog: it checks the choices offered and returns true to
  // accept them unchanged. The count shows that the merge asked exactly once.
  MergeDialogHandlers().MergeOptions = [&asked](TdxMergeOptionsFormControllerParameters& AParameters) {
    ++asked;
    // The dialog's own choice: all records into a window.
    EXPECT_EQ(AParameters.MergeRecordsParameters.MergeRecords, TdxRichEditMergeRecords::All);
    EXPECT_EQ(AParameters.MergeRecordsParameters.MergeDestination, TdxMergeDestination::NewTab);
    return true;
  };
  const String before = VellumoDocumentText(Model());
  merge->click();
  Settle();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
  const std::vector<TFormVellumo*> windows = Form->MergedWindows();
  // Fatal, because front() on an empty list would be undefined.
  ASSERT_EQ(windows.size(), 1u);
  TFormVellumo& merged = *windows.front();
  EXPECT_TRUE(merged.isVisible());
  EXPECT_TRUE(merged.Modified()) << "the merged text is not saved anywhere yet";
  EXPECT_EQ(merged.windowTitle(), QStringLiteral("Результат слияния - Scrivora"));
  const String text = VellumoDocumentText(*merged.RichEdit().DocumentModel());
  for (const char16_t* expected : {u"Dear Ann of Oslo.", u"Dear Bob of Rome.", u"Dear Cid of Lima."})
    EXPECT_NE(text.find(expected), String::npos) << platform::ToUtf8(text);
  // One section for each of the three recipients.
  EXPECT_EQ(merged.RichEdit().DocumentModel()->Sections()->Count(), 3);
  // The template keeps its fields.
  EXPECT_EQ(VellumoDocumentText(Model()), before);
  int closingAsked = 0;
  // Answering No lets the window close without saving. The hook is set on the merged window
  // itself, as the one in SetUp belongs to the first window.
  merged.OnAsk = [&closingAsked](const QString&, const QString&) {
    ++closingAsked;
    return QMessageBox::No;
  };
  // The window leaves the list once the close is settled, so the reference to it is not used after
  // this.
  merged.close();
  Settle();
  EXPECT_EQ(closingAsked, 1) << "closing the unsaved merge asked nothing";
  EXPECT_TRUE(Form->MergedWindows().empty());
}

}  // namespace
