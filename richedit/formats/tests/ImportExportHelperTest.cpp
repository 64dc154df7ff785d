/*
 * Drives opening and saving from end to end: choosing a format by extension, dialog entry or
 * default, asking the user, and reading or writing files. The formats are doubles apart from plain
 * text, so tests recognise a format by the log or by text such as "saved as 3", and use real plain
 * text where content matters. Dialog answers are set on the user interface double before the call,
 * and what the helper prepared is read back afterwards. Files live in a folder made for the test.
 * Failures are checked for their message and for what they leave behind, such as an untouched old
 * file or restored settings.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/testing/LocaleScope.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelImporter.h"
#include "richedit/formats/PictureImporter.h"
#include "richedit/formats/tests/FormatsTestSupport.h"
#include "richedit/model/document/ProgressIndication.h"
#include "richedit/model/document/ServiceManager.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/model/utils/UriStreamService.h"

namespace {

using F = TdxRichEditDocumentFormat;

// A scratch folder removed with the test.
class TTemporaryFolder {
 public:
  // The name joins suite, test and process id, so tests running at the same time in several
  // processes get separate folders.
  TTemporaryFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    FPath = std::filesystem::temp_directory_path() / (std::string("rformats_") + info->test_suite_name() +
                                                      "_" + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(FPath);
  }
  // Uses the form that reports through an error code, since an exception must not leave a
  // destructor. A folder that can't be removed is left without notice.
  ~TTemporaryFolder() {
    std::error_code error;
    std::filesystem::remove_all(FPath, error);
  }
  String File(const std::string& AName, const std::string& AContent) const {
    // The stream is a temporary, so the file is closed and complete when the statement ends.
    // Binary mode keeps "\r\n" as written.
    std::ofstream(FPath / AName, std::ios::binary) << AContent;
    return Name(AName);
  }
  // Builds the full path and creates nothing, which lets tests name files that don't exist yet or
  // never will.
  String Name(const std::string& AName) const { return platform::FromUtf8((FPath / AName).string()); }
  // A file that is missing reads as an empty string, not as an error.
  static std::string Read(const String& AFileName) {
    std::ifstream file(platform::ToUtf8(AFileName), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

 private:
  std::filesystem::path FPath;
};

}  // namespace

// Case does not matter, so report.DOCX finds the DOCX importer. notes.LOG has an extension that no
// importer knows and readme has none; both end in plain text because the last argument permits the
// fallback.
TEST_F(FormatsTest, TheImporterIsChosenByExtensionElsePlainText) {
  TdxDocumentImportHelper helper(&Model());
  const std::vector<std::pair<String, F>> cases{{u"notes.LOG", F::PlainText}, {u"report.DOCX", F::OpenXml},
                                                {u"readme", F::PlainText},    {u"page.HTML", F::Html},
                                                {u"old.doc", F::Doc},         {u"a.rtf", F::Rtf}};
  for (const auto& [name, format] : cases) {
    SCOPED_TRACE(ToText(name));
    const auto importer = helper.AutodetectImporter(name, ImportService().get(), true);
    ASSERT_NE(importer, nullptr);
    EXPECT_EQ(importer->Format(), format);
  }
  // With the fallback turned off the same name gives a null importer, and the format lookup gives
  // Undefined.
  EXPECT_EQ(helper.AutodetectImporter(u"notes.LOG", ImportService().get(), false), nullptr);
  EXPECT_EQ(AutodetectDocumentFormat(Model(), u"notes.log", false), F::Undefined);
  EXPECT_EQ(AutodetectDocumentFormat(Model(), u"x.Docx", false), F::OpenXml);
}

// The DOCX double logs its load without looking at the content, so two bytes will do. The text
// file goes through the real reader, where "\r\n" counts as one break and gives two paragraphs.
TEST_F(FormatsTest, AFileIsReadWithTheImporterItsNameChooses) {
  TTemporaryFolder folder;
  TdxDocumentImportHelper helper(&Model());
  EXPECT_TRUE(helper.ImportFromFileAutodetectFormat(folder.File("report.DOCX", "PK"), ImportService().get()));
  EXPECT_EQ(TFormatDoubleLog::Loaded, std::vector<F>{F::OpenXml});
  EXPECT_TRUE(
      helper.ImportFromFileAutodetectFormat(folder.File("notes.LOG", "one\r\ntwo"), ImportService().get()));
  EXPECT_EQ(Model().MainPieceTable()->Paragraphs()->Count(), 2);
}

// Cancelling returns null, but the double has already recorded the dialog, so its contents can be
// checked without choosing a file.
TEST_F(FormatsTest, TheOpenDialogOffersAllFilesAllSupportedFilesThenEachFormat) {
  TdxDocumentImportHelper helper(&Model());
  UserInterface().Accept = false;
  EXPECT_EQ(helper.InvokeImportDialog(nullptr, ImportService().get()), nullptr);
  const TdxOpenFileDialog& dialog = UserInterface().LastOpenDialog;
  EXPECT_EQ(
      ToText(dialog.Filter),
      "All Files (*.*)|*.*|"
      "All Files (*.docx; *.txt; *.rtf; *.doc; *.htm; *.html)|*.docx; *.txt; *.rtf; *.doc; *.htm; *.html|"
      "Word 2007 Document (*.docx)|*.docx|Text Files (*.txt)|*.txt|Rich Text Format (*.rtf)|*.rtf|"
      "Microsoft Word Document (*.doc)|*.doc|"
      "HyperText Markup Language Format (*.htm; *.html)|*.htm; *.html");
  // Entries count from 1, so this preselects the second one, all supported formats together.
  EXPECT_EQ(dialog.FilterIndex, 2);
  EXPECT_TRUE(dialog.CheckFileExists);
  EXPECT_TRUE(dialog.CheckPathExists);
  EXPECT_FALSE(dialog.MultiSelect);
  EXPECT_FALSE(dialog.RestoreDirectory());

  // The language switched after start-up: the first entry keeps its start-up text, the second
  // is read as the dialog is built.
  {
    const TdxLocaleScope russian(1049);
    helper.InvokeImportDialog(nullptr, ImportService().get());
  }
  // The length counts UTF-8 bytes: 20 for the first entry, 17 for the Russian caption with two
  // bytes per letter, and 9 for the opening of the pattern.
  EXPECT_EQ(ToText(UserInterface().LastOpenDialog.Filter).substr(0, 46),
            "All Files (*.*)|*.*|\xD0\x92\xD1\x81\xD0\xB5 \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD1\x8B (*.docx;");
}

// A name without an extension leaves the choice to the entry: 3 is DOCX, 4 text, 5 RTF. The named
// file does not exist, which does no harm as long as the source isn't asked for its stream.
TEST_F(FormatsTest, TheSelectedDialogEntryChoosesTheImporterOfANameWithoutExtension) {
  TdxDocumentImportHelper helper(&Model());
  UserInterface().FileName = u"readme";
  // Entry 5 is "Rich Text Format"; entries 1 and 2 (all files) leave the fallback.
  const std::vector<std::pair<int32_t, F>> cases{
      {5, F::Rtf}, {1, F::PlainText}, {2, F::PlainText}, {3, F::OpenXml}};
  for (const auto& [entry, format] : cases) {
    SCOPED_TRACE(entry);
    UserInterface().FilterIndex = entry;
    const auto source = helper.InvokeImportDialog(nullptr, ImportService().get());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(ToText(source->FileName()), "readme");
    EXPECT_EQ(source->Importer()->Format(), format);
  }
}

// A null manager, a manager without importers and the Undefined format all end in the same
// message.
TEST_F(FormatsTest, WithoutAManagerOrImportersTheFormatIsNotSupported) {
  TdxDocumentImportHelper helper(&Model());
  EXPECT_THROW_MESSAGE(helper.InvokeImportDialog(nullptr, nullptr), EdxRichEditException,
                       u"File format is not supported");
  TdxDocumentImportManagerService empty;
  empty.UnregisterAllImporters();
  EXPECT_THROW_MESSAGE(helper.InvokeImportDialog(nullptr, &empty), EdxRichEditException,
                       u"File format is not supported");
  platform::MemoryStream stream;
  EXPECT_THROW_MESSAGE(helper.Import(stream, F::Undefined, std::nullopt, ImportService().get(), u""),
                       EdxRichEditException, u"File format is not supported");
  TdxDocumentModel bare;  // no manager services
  EXPECT_EQ(GetImportManagerService(bare), nullptr);
  EXPECT_EQ(GetExportManagerService(bare), nullptr);
  EXPECT_NE(GetImportManagerService(Model()), nullptr);
  EXPECT_NE(GetExportManagerService(Model()), nullptr);
  EXPECT_THROW_MESSAGE(LoadDocument(bare, stream, F::PlainText), EdxRichEditException,
                       u"File format is not supported");
  // Looking up a format does not throw on a model without services; it gives Undefined even with
  // the fallback permitted. Loading into such a model does throw.
  EXPECT_EQ(AutodetectDocumentFormat(bare, u"a.txt", true), F::Undefined);
}

// The fallback flag is true here and still changes nothing. By name, an unknown extension quietly
// gives null; from the dialog it is an error the user gets to see.
TEST_F(FormatsTest, PicturesHaveNoFallback) {
  TdxImageImportHelper helper(&Model());
  TdxPictureFormatsManagerService pictures;
  EXPECT_EQ(helper.AutodetectImporter(u"photo.xyz", &pictures, true), nullptr);
  EXPECT_EQ(helper.ImportFromFileAutodetectFormat(u"photo.xyz", &pictures), nullptr);
  UserInterface().FileName = u"photo.xyz";
  EXPECT_THROW_MESSAGE(helper.InvokeImportDialog(nullptr, &pictures), EdxRichEditException,
                       u"File format is not supported");
  const auto importer = helper.AutodetectImporter(u"photo.JPEG", &pictures, false);
  ASSERT_NE(importer, nullptr);
  EXPECT_EQ(importer->Format(), TdxOfficeImageFormat::Jpeg);
}

// Writes PNG data under the name photo.jpg. The extension picks the JPEG importer, yet the image
// that comes out is PNG, both by name and through the dialog.
TEST_F(FormatsTest, APictureIsRecognisedByItsDataNotByTheImporterChosen) {
  platform::Bitmap bitmap = platform::Bitmap::Filled(3, 2, 0xFF336699u);
  const std::vector<uint8_t> png =
      TdxOfficeImage::CreateFromBitmap(std::move(bitmap))->GetImageBytes(TdxOfficeImageFormat::Png);
  TTemporaryFolder folder;
  TdxImageImportHelper helper(&Model());
  TdxPictureFormatsManagerService pictures;
  const String photo = folder.File("photo.jpg", std::string(png.begin(), png.end()));
  const TdxPictureImportResult image = helper.ImportFromFileAutodetectFormat(photo, &pictures);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->RawFormat(), TdxOfficeImageFormat::Png);
  EXPECT_EQ(image->SizeInPixels(), (TSize{3, 2}));
  // What the insert-picture commands do with the dialog's result.
  UserInterface().FileName = photo;
  const auto source = helper.InvokeImportDialog(nullptr, &pictures);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Importer()->Format(), TdxOfficeImageFormat::Jpeg);
  // The caller owns the stream and has to keep it open while the importer reads from it.
  const std::unique_ptr<platform::Stream> stream = source->GetStream();
  EXPECT_EQ(source->Importer()->LoadDocument(&Model(), *stream, nullptr)->RawFormat(),
            TdxOfficeImageFormat::Png);

  // Text under a picture's name and a file of no bytes give the same message; neither yields an
  // empty image.
  EXPECT_THROW_MESSAGE(
      helper.ImportFromFileAutodetectFormat(folder.File("bad.png", "not a picture"), &pictures),
      EdxRichEditException, u"The specified image is not valid.");
  EXPECT_THROW_MESSAGE(helper.ImportFromFileAutodetectFormat(folder.File("empty.gif", ""), &pictures),
                       EdxRichEditException, u"The specified image is not valid.");
}

// A picture file is read within the limit of every reader of linked pictures: one past it gives a
// clear error before a byte is read, whether it comes from the insert dialog or by name.
TEST_F(FormatsTest, APictureFilePastTheSizeLimitIsRefusedWithItsOwnMessage) {
  TTemporaryFolder folder;
  // The limit is taken from the options, but the message below spells out 64 MB, so a new limit
  // needs a new text here too.
  const int64_t limit = TdxLinkedContentOptions{}.MaxBytes;
  const String huge = folder.Name("huge.png");
  {
    std::ofstream(platform::ToUtf8(huge), std::ios::binary) << "x";
    // Sparse: the size without the disk space.
    std::filesystem::resize_file(platform::ToUtf8(huge), static_cast<uintmax_t>(limit) + 1);
  }
  const String exact = folder.Name("exact.png");
  {
    std::ofstream(platform::ToUtf8(exact), std::ios::binary) << "x";
    std::filesystem::resize_file(platform::ToUtf8(exact), static_cast<uintmax_t>(limit));
  }
  TdxImageImportHelper helper(&Model());
  TdxPictureFormatsManagerService pictures;
  const String message = u"The picture file is larger than 64 MB and cannot be inserted.";
  UserInterface().FileName = huge;
  // The dialog hands back its source without complaint; the size is checked when the stream is
  // asked for.
  const auto source = helper.InvokeImportDialog(nullptr, &pictures);
  ASSERT_NE(source, nullptr);
  EXPECT_THROW_MESSAGE(source->GetStream(), EdxRichEditException, message);
  EXPECT_THROW_MESSAGE(helper.ImportFromFileAutodetectFormat(huge, &pictures), EdxRichEditException, message);
  // At the limit the file is read, and is then judged as a picture.
  EXPECT_THROW_MESSAGE(helper.ImportFromFileAutodetectFormat(exact, &pictures), EdxRichEditException,
                       u"The specified image is not valid.");
  // Nothing to read is no picture either.
  EXPECT_THROW_MESSAGE(helper.ImportFromFileAutodetectFormat(folder.Name("missing.png"), &pictures),
                       EdxRichEditException, u"The specified image is not valid.");
}

// A folder or a named pipe chosen as a picture is refused at once, saying what it is.
TEST_F(FormatsTest, APictureThatIsNoFileIsRefusedSayingWhatItIs) {
  TTemporaryFolder folder;
  TdxImageImportHelper helper(&Model());
  TdxPictureFormatsManagerService pictures;
  const String inFolder = folder.Name("folder.png");
  std::filesystem::create_directory(platform::ToUtf8(inFolder));
  const String pipe = folder.Name("pipe.png");
  // Opening a named pipe for reading waits until somebody writes to it. Nobody does here, so the
  // kind must be checked before the file is opened, or the test would hang.
  ASSERT_EQ(::mkfifo(platform::ToUtf8(pipe).c_str(), 0600), 0);
  EXPECT_THROW_MESSAGE(helper.ImportFromFileAutodetectFormat(inFolder, &pictures), platform::IOException,
                       u"Cannot open \"" + inFolder + u"\": it is a folder, not a file.");
  // The folder was tried by name; the pipe takes the way through the dialog, where the refusal
  // comes with GetStream.
  UserInterface().FileName = pipe;
  const auto source = helper.InvokeImportDialog(nullptr, &pictures);
  ASSERT_NE(source, nullptr);
  EXPECT_THROW_MESSAGE(source->GetStream(), platform::IOException,
                       u"Cannot open \"" + pipe + u"\": it is a named pipe, not a file.");
}

// The refusal comes before the first write, so the stream is still empty.
TEST_F(FormatsTest, SavingAsUndefinedIsNotSupported) {
  platform::MemoryStream stream;
  EXPECT_THROW_MESSAGE(SaveDocument(Model(), stream, F::Undefined), EdxRichEditException,
                       u"File format is not supported");
  EXPECT_EQ(stream.Size(), 0);
}

// The question depends on what the exporter says of itself: these four can't encrypt, DOCX can.
// The test wants exactly one question per save, and with the answer yes the save goes on.
TEST_F(FormatsTest, AnEncryptedDocumentAsksBeforeAFormatThatLosesThePassword) {
  TdxDocumentFormatSettings::Of(Model()).EncryptionProperties().SetPassword(u"secret");
  for (F format : {F::Rtf, F::Html, F::Doc, F::PlainText}) {
    SCOPED_TRACE(static_cast<int>(format));
    // The double keeps collecting questions, so without this the second format would see two.
    UserInterface().Questions.clear();
    platform::MemoryStream stream;
    EXPECT_TRUE(SaveDocument(Model(), stream, format));
    ASSERT_EQ(UserInterface().Questions.size(), 1u);
    EXPECT_EQ(ToText(UserInterface().Questions[0]).substr(0, 35), "This document is password protected");
  }
  UserInterface().Questions.clear();
  platform::MemoryStream docx;
  EXPECT_TRUE(SaveDocument(Model(), docx, F::OpenXml));
  EXPECT_TRUE(UserInterface().Questions.empty());

  // A refusal is reported as EdxAbort and not as false, so a caller that must stay silent has to
  // catch that type.
  UserInterface().Answer = false;  // No: a silent abort, nothing written
  platform::MemoryStream declined;
  EXPECT_THROW(SaveDocument(Model(), declined, F::Rtf), EdxAbort);
  EXPECT_EQ(declined.Size(), 0);
}

// With no current format the default one is preselected, DOCX as entry 1. The default file name is
// split: its last part becomes the dialog's file name, and its folder becomes an absolute starting
// directory.
TEST_F(FormatsTest, TheSaveDialogPreselectsTheDefaultFormat) {
  TdxDocumentSaveOptions& options = TdxDocumentFormatSettings::Of(Model()).DocumentSaveOptions();
  options.SetCurrentFormat(F::Undefined);
  options.SetDefaultFormat(F::OpenXml);
  options.SetDefaultFileName(u"letters/Document1.docx");
  TdxDocumentExportHelper helper(&Model());
  UserInterface().Accept = false;
  EXPECT_EQ(helper.InvokeExportDialog(nullptr, ExportService().get()), nullptr);
  const TdxSaveFileDialog& dialog = UserInterface().LastSaveDialog;
  EXPECT_EQ(dialog.FilterIndex, 1);
  EXPECT_EQ(ToText(dialog.DefaultExt), "docx");
  EXPECT_EQ(ToText(dialog.FileName), "Document1.docx");
  EXPECT_TRUE(std::filesystem::path(platform::ToUtf8(dialog.InitialDirectory)).is_absolute());
  EXPECT_TRUE(dialog.OverwritePrompt);
  EXPECT_EQ(ToText(dialog.Filter).substr(0, 35), "Word 2007 Document (*.docx)|*.docx|");

  // A current format goes before the default. RTF is entry 3 because the save dialog starts
  // straight with the formats, DOCX, text, RTF, and has no entries for all files.
  options.SetCurrentFormat(F::Rtf);
  helper.InvokeExportDialog(nullptr, ExportService().get());
  EXPECT_EQ(UserInterface().LastSaveDialog.FilterIndex, 3);
  EXPECT_EQ(ToText(UserInterface().LastSaveDialog.DefaultExt), "rtf");
}

// The extension wins over the entry: out.HTML is saved as HTML although entry 1 is DOCX. Without
// an extension, or with the unknown .xyz, the entry decides: 4 is DOC and 2 is text.
TEST_F(FormatsTest, TheSaveDialogChoosesByExtensionThenByTheSelectedEntry) {
  TdxDocumentExportHelper helper(&Model());
  const std::vector<std::tuple<String, int32_t, F>> cases{
      {u"out.HTML", 1, F::Html}, {u"out", 4, F::Doc}, {u"out.xyz", 2, F::PlainText}};
  for (const auto& [name, entry, format] : cases) {
    SCOPED_TRACE(ToText(name));
    UserInterface().FileName = name;
    UserInterface().FilterIndex = entry;
    const auto target = helper.InvokeExportDialog(nullptr, ExportService().get());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Exporter()->Format(), format);
  }
  // A collector offers only its own exporters.
  UserInterface().FileName = u"out";
  UserInterface().FilterIndex = 1;
  const auto target = helper.InvokeExportDialog(
      nullptr, ExportService().get(),
      [](TdxExportManagerService& AManager) { return TdxExporterList{AManager.GetExporter(F::Rtf)}; });
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->Exporter()->Format(), F::Rtf);
  EXPECT_THROW_MESSAGE(helper.InvokeExportDialog(nullptr, ExportService().get(),
                                                 [](TdxExportManagerService&) { return TdxExporterList{}; }),
                       EdxRichEditException, u"File format is not supported");
}

// Two settings meet in one save: the options stored for plain text turn the preamble off, and the
// argument sets the encoding. U+0436 must come out as the two bytes D0 B6; with the preamble, EF
// BB BF would come before them.
TEST_F(FormatsTest, PredefinedOptionsAndTheGivenEncodingReachTheWriter) {
  auto predefined = std::make_unique<TdxPlainTextDocumentExporterOptions>();
  predefined->SetWriteEncodingPreamble(false);
  // The settings take ownership, so the local pointer is empty from here on.
  TdxDocumentFormatSettings::Of(Model()).DocumentExportOptions().SetOptions(F::PlainText,
                                                                            std::move(predefined));
  SetDocumentPlainTextContent(Model(), u"\u0436");
  platform::MemoryStream stream;
  EXPECT_TRUE(SaveDocument(Model(), stream, F::PlainText, platform::text::CP_UTF8));
  EXPECT_EQ(stream.Data(), Bytes("\xD0\xB6"));  // UTF-8 without its mark
}

// The double writes its text and then throws, so writing straight into the target would already
// have damaged it. The old content is also longer than the new one, so an overwrite in place would
// leave its tail behind after the second save.
TEST_F(FormatsTest, AFailedSaveLeavesTheOldFileAsItWas) {
  TTemporaryFolder folder;
  const String target = folder.File("kept.htm", "the old content, longer than the new one");
  TFormatDoubleLog::FailSaveMidway = true;
  EXPECT_THROW(SaveDocumentToFile(Model(), target, F::Html), platform::IOException);
  EXPECT_EQ(TTemporaryFolder::Read(target), "the old content, longer than the new one");
  // Counts everything in the folder: just kept.htm may be there.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(platform::ToUtf8(folder.Name(""))),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left behind
  // A failed save must not make its target the current file, or the next plain save would go there
  // without asking.
  EXPECT_TRUE(TdxDocumentFormatSettings::Of(Model()).DocumentSaveOptions().CurrentFileName().empty());

  TFormatDoubleLog::FailSaveMidway = false;
  SaveDocumentToFile(Model(), target, F::Html);
  EXPECT_EQ(TTemporaryFolder::Read(target), "saved as 3");  // no stale bytes of the old file
  // Name and format are recorded once the save has succeeded.
  EXPECT_EQ(TdxDocumentFormatSettings::Of(Model()).DocumentSaveOptions().CurrentFileName(), target);
  EXPECT_EQ(TdxDocumentFormatSettings::Of(Model()).DocumentSaveOptions().CurrentFormat(), F::Html);
}

// A load that fails has to leave name, format, password and text as they were, so the user can go
// on with the old document.
TEST_F(FormatsTest, AFailedFileLoadRestoresTheNameFormatAndPassword) {
  TdxDocumentFormatSettings& settings = TdxDocumentFormatSettings::Of(Model());
  settings.DocumentSaveOptions().SetCurrentFileName(u"before.docx");
  settings.DocumentSaveOptions().SetCurrentFormat(F::OpenXml);
  settings.EncryptionProperties().SetPassword(u"pw");
  SetDocumentPlainTextContent(Model(), u"kept");
  EXPECT_THROW(LoadDocumentFromFile(Model(), u"/nonexistent/folder/missing.txt"), platform::IOException);
  EXPECT_EQ(ToText(settings.DocumentSaveOptions().CurrentFileName()), "before.docx");
  EXPECT_EQ(settings.DocumentSaveOptions().CurrentFormat(), F::OpenXml);
  EXPECT_EQ(ToText(settings.EncryptionProperties().Password()), "pw");
  EXPECT_EQ(ToText(Model().MainPieceTable()->GetPlainText(0, 4)), "kept");

  TTemporaryFolder folder;
  const String name = folder.File("new.txt", "fresh");
  // After a load that works, name and format follow the new file and the password of the old
  // document is gone, so the next save won't use it.
  LoadDocumentFromFile(Model(), name);
  EXPECT_EQ(settings.DocumentSaveOptions().CurrentFileName(), name);
  EXPECT_EQ(settings.DocumentSaveOptions().CurrentFormat(), F::PlainText);
  EXPECT_TRUE(settings.EncryptionProperties().Password().empty());
}

// The default format supplies the missing extension: letter becomes letter.rtf, and page. becomes
// page.htm without a second dot. A known extension such as .TXT decides by itself.
TEST_F(FormatsTest, ANameWithoutExtensionIsSavedInTheDefaultFormat) {
  TTemporaryFolder folder;
  SaveDocumentToFile(Model(), folder.Name("letter"));  // RTF unless the options say otherwise
  EXPECT_EQ(TTemporaryFolder::Read(folder.Name("letter.rtf")), "saved as 2");
  TdxDocumentFormatSettings::Of(Model()).DocumentSaveOptions().SetDefaultFormat(F::Html);
  SaveDocumentToFile(Model(), folder.Name("page."));
  EXPECT_EQ(TTemporaryFolder::Read(folder.Name("page.htm")), "saved as 3");
  SaveDocumentToFile(Model(), folder.Name("notes.TXT"));
  EXPECT_EQ(TdxDocumentFormatSettings::Of(Model()).DocumentSaveOptions().CurrentFormat(), F::PlainText);
  // An unknown extension is refused and not replaced by the default, and no file is created on the
  // way.
  EXPECT_THROW_MESSAGE(SaveDocumentToFile(Model(), folder.Name("notes.xyz")), EdxRichEditException,
                       u"File format is not supported");
  EXPECT_FALSE(std::filesystem::exists(platform::ToUtf8(folder.Name("notes.xyz"))));
}

// The first save that goes through makes chosen.rtf the current file. From then on SaveDocument
// writes there without a dialog, while SaveDocumentAs still asks.
TEST_F(FormatsTest, SaveGoesToTheCurrentFileElseThroughTheSaveDialog) {
  TTemporaryFolder folder;
  UserInterface().Accept = false;
  EXPECT_FALSE(SaveDocument(Model(), nullptr));  // no current file: the dialog, cancelled

  UserInterface().Accept = true;
  UserInterface().FileName = folder.Name("chosen.rtf");
  EXPECT_TRUE(SaveDocument(Model(), nullptr));
  EXPECT_EQ(TTemporaryFolder::Read(folder.Name("chosen.rtf")), "saved as 2");

  // This name would be used if the dialog came up, so the missing file proves that it did not.
  UserInterface().FileName = folder.Name("unused.doc");
  EXPECT_TRUE(SaveDocument(Model(), nullptr));  // now to the current file, no dialog
  EXPECT_FALSE(std::filesystem::exists(platform::ToUtf8(folder.Name("unused.doc"))));
  EXPECT_TRUE(SaveDocumentAs(Model(), nullptr));
  EXPECT_EQ(TTemporaryFolder::Read(folder.Name("unused.doc")), "saved as 5");
}

// readme has no extension and the preselected entry covers all formats, so it is read as plain
// text and "\n" gives two paragraphs. The log then holds just the RTF load, as plain text is not
// logged.
TEST_F(FormatsTest, OpeningThroughTheDialogLoadsTheChosenFile) {
  TTemporaryFolder folder;
  UserInterface().Accept = false;
  EXPECT_FALSE(LoadDocument(Model(), nullptr));
  UserInterface().Accept = true;
  UserInterface().FileName = folder.File("readme", "first\nsecond");
  EXPECT_TRUE(LoadDocument(Model(), nullptr));
  EXPECT_EQ(Model().MainPieceTable()->Paragraphs()->Count(), 2);
  UserInterface().FileName = folder.File("readme.rtf", "{\\rtf1}");
  EXPECT_TRUE(LoadDocument(Model(), nullptr));
  EXPECT_EQ(TFormatDoubleLog::Loaded, std::vector<F>{F::Rtf});
}

// The constructor itself refuses a null model. An exporter that implements just the stream form
// gets an exception from ExportSaveMemory and not an empty result.
TEST(TdxCustomDocumentModelExporter, NeedsAModelAndSaysWhenItCannotWriteToMemory) {
  EXPECT_THROW_MESSAGE(TdxPlainTextExporter(nullptr, nullptr), EdxRichEditException,
                       u"'nil' is not a valid value for 'ADocumentModel'");
  struct TStreamOnlyExporter : TdxCustomDocumentModelExporter {
    using TdxCustomDocumentModelExporter::TdxCustomDocumentModelExporter;
    void Export(platform::Stream&) override {}
  };
  TdxDocumentModel model;
  TStreamOnlyExporter exporter(&model, nullptr);
  EXPECT_THROW(exporter.ExportSaveMemory(), platform::NotImplementedException);
}

namespace {

// A reader that reports where it got to and fails when told to.
class TRecordingReader : public TdxDocumentModelImporter {
 public:
  using TdxDocumentModelImporter::TdxDocumentModelImporter;
  bool Fail = false;
  // -1 until ImportCore has run, so a reader that never got there can't be taken for one at 0
  // percent.
  int32_t Shown = -1;

 protected:
  void ImportCore(platform::Stream& AStream) override {
    // Reports a point 50 bytes past the current position without reading any, so the expected
    // percentage depends on where the stream stood.
    ProgressIndication()->SetProgress(static_cast<int32_t>(AStream.Position() + 50));
    Shown = ProgressIndication()->NormalizedProgress();
    // Fails after progress has been shown, so the base class has something to end.
    if (Fail) ThrowInvalidFile();
  }
  [[noreturn]] void ThrowInvalidFile() override { throw platform::IOException(u"bad file"); }
};

// Counts just the ends, because the test asks whether each import closes its progress, also when
// it throws.
class TProgressHost : public IdxProgressIndicationService {
 public:
  void Begin(const String&, int32_t, int32_t, int32_t) override {}
  void End() override { ++Ended; }
  void SetProgress(int32_t) override {}
  int32_t Ended = 0;
};

}  // namespace

// The stream has 200 bytes and stands at 100, so progress covers 100..200; reporting 150 gives
// (150 - 100) / 100 = 50 percent. Measured over the whole stream it would be 75.
TEST_F(FormatsTest, AReaderShowsItsProgressOverTheRestOfTheStreamAndEndsItOnEveryWayOut) {
  // The test keeps its own reference, so the count can be read after the imports.
  auto host = std::make_shared<TProgressHost>();
  Model().ServiceManager()->AddService<IdxProgressIndicationService>(host);
  TRecordingReader reader(&Model(), nullptr);
  EXPECT_EQ(reader.UnitConverter(), Model().UnitConverter());
  EXPECT_EQ(reader.UnitConverter()->TwipsToModelUnits(1440),
            Model().UnitConverter()->TwipsToModelUnits(1440));
  // A null stream is refused before any progress is ended: the count after the next import is 1
  // and not 2.
  EXPECT_THROW_MESSAGE(reader.Import(static_cast<platform::Stream*>(nullptr)), EdxRichEditException,
                       u"'nil' is not a valid value for 'stream'");
  platform::MemoryStream stream(std::vector<uint8_t>(200));
  stream.SetPosition(100);
  reader.Import(&stream);
  EXPECT_EQ(reader.Shown, 50);  // position 150 of the range 100..200
  EXPECT_EQ(host->Ended, 1);
  // The second import throws out of ImportCore, and the count must still go up by one, from 1 to
  // 2.
  reader.Fail = true;
  stream.SetPosition(0);
  EXPECT_THROW(reader.Import(&stream), platform::IOException);
  EXPECT_EQ(host->Ended, 2);
}
