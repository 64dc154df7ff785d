/*
 * Tests the document server without a window: saving, loading and converting files, the events of
 * an update, the measurement unit, mail merge and hyperlink fields, and at the end the editor
 * control's file dialogs. Most tests act on the fixture's server and a temporary folder, and use a
 * second server to write input or read output, so the first one's state is not disturbed. The
 * failure tests share one pattern: set text, file name and format to known values, make the
 * operation fail, and check that they are unchanged and that no stray file is left in the folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/TryFinally.h"
#include "platform/testing/TestSupport.h"
#include "platform/zip/Zip.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/InternalRichEditDocumentServer.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/FileFormats.h"
#include "richedit/formats/ImportExportHelper.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/MailMergeDataService.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/utils/UriStreamService.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/DocxTestSupport.h"

namespace {

using F = TdxRichEditDocumentFormat;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which then fails the caller's comparison.
std::string ReadBytes(const std::string& AFileName) {
  std::ifstream file(AFileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Replaces what the file held; the stream is closed on return, so the server can open the file at
// once.
void WriteBytes(const std::string& AFileName, const std::string& ABytes) {
  std::ofstream file(AFileName, std::ios::binary | std::ios::trunc);
  file << ABytes;
}

// A folder of its own per test, removed with its files afterwards.
class TTemporaryFolder {
 public:
  // mkdtemp fills in the X characters in the array itself and returns its address; the path is
  // copied into FPath before the array goes away.
  TTemporaryFolder() {
    char name[] = "/tmp/servertestXXXXXX";
    FPath = ::mkdtemp(name);
  }
  ~TTemporaryFolder() { std::filesystem::remove_all(FPath); }
  // The path as UTF-8 bytes for the standard streams; FileName gives the same path as the String
  // the server takes.
  std::string File(const std::string& AName) const { return FPath + "/" + AName; }
  String FileName(const std::string& AName) const { return platform::FromUtf8(File(AName)); }
  // Counts the entries directly in the folder. Tests use it to notice temporary files that a save
  // or load left behind.
  int Count() const {
    int result = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(FPath)) ++result;
    return result;
  }

 private:
  std::string FPath;
};

// Writes part of the document and then fails, as a writer that runs out of room would.
class TFailingExporter : public IdxExporter {
 public:
  const TdxFileDialogFilter* Filter() const override { return nullptr; }
  TdxRichEditDocumentFormat Format() const override { return F::Doc; }
  bool SupportsEncryption() const override { return false; }
  std::unique_ptr<IdxExporterOptions> SetupSaving() const override {
    return std::make_unique<TdxDocumentExporterOptions>();
  }
  // Bytes go out before the exception, so a save written straight into the target would already
  // have damaged it.
  bool SaveDocument(TdxDocumentModel*, platform::Stream& AStream, IdxExporterOptions*) override {
    AStream.WriteBuffer("partial", 7);
    throw platform::IOException(u"No space left on device");
  }
};

class TdxDocumentServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeControlTestFormats(); }
  // Readers and writers are found through the document's services, so they are added before a test
  // loads or saves.
  void SetUp() override { AddDocumentFormatServices(*Server.DocumentModel()); }

  // The save options belong to the document, not to the server, so they are fetched through the
  // model the server holds at the time.
  TdxDocumentSaveOptions& SaveOptions() {
    return TdxDocumentFormatSettings::Of(*Server.DocumentModel()).DocumentSaveOptions();
  }
  TdxDocumentEncryptionProperties& Encryption() {
    return TdxDocumentFormatSettings::Of(*Server.DocumentModel()).EncryptionProperties();
  }

  TdxInternalRichEditDocumentServer Server;
  TTemporaryFolder Folder;
};

}  // namespace

TEST_F(TdxDocumentServerTest, ANewDocumentThatTheClosingHandlerRefusesKeepsTheOldOne) {
  Server.SetText(u"keep me");
  Server.SetModified(true);
  int asked = 0;
  Server.InnerServer()->DocumentClosing.Subscribe([&](bool& ACanClose) {
    ++asked;
    ACanClose = false;
  });
  // With true the closing handlers are asked first. One of them clears ACanClose, so the call
  // returns false before anything is replaced. With false, below, they are skipped and the text is
  // emptied.
  EXPECT_FALSE(Server.CreateNewDocument(true));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Server.Text(), u"keep me");
  EXPECT_TRUE(Server.CreateNewDocument(false));  // not asked
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Server.Text(), u"");
}

TEST_F(TdxDocumentServerTest, ASaveWithoutTheExportServiceNamesIt) {
  Server.DocumentModel()->RemoveService<IdxDocumentExportManagerService>();
  platform::MemoryStream stream;
  EXPECT_THROW_MESSAGE(Server.SaveDocument(stream, F::Rtf), platform::InvalidOperationException,
                       u"Could not find service: IdxDocumentExportManagerService");
}

TEST_F(TdxDocumentServerTest, ASaveThatFailsMidwayLeavesTheOldFileAndItsName) {
  const std::string target = Folder.File("letter.doc");
  WriteBytes(target, "the old letter");
  // A successful save makes its target the current file name, so this other name shows whether a
  // failed one did so too.
  SaveOptions().SetCurrentFileName(u"before.rtf");
  const auto service = Server.DocumentModel()->GetService<IdxDocumentExportManagerService>();
  // The exporter answers F::Doc as its format, which is why the save below asks for Doc.
  service->RegisterExporter(std::make_shared<TFailingExporter>());
  Server.SetText(u"new text");
  EXPECT_THROW(Server.SaveDocument(platform::FromUtf8(target), F::Doc), platform::IOException);
  // The old bytes survive although the exporter had already written seven, so its output cannot
  // have gone straight into the target.
  EXPECT_EQ(ReadBytes(target), "the old letter");
  EXPECT_EQ(SaveOptions().CurrentFileName(), u"before.rtf");
  EXPECT_EQ(Folder.Count(), 1);  // no half-written file left beside it either
}

TEST_F(TdxDocumentServerTest, ConvertsBetweenRtfDocxAndTextWithoutADisplay) {
  Server.SetText(u"Первая строка\r\nsecond line");
  // The text is read back instead of reusing the literal, so line ends are compared in the form
  // the server itself gives them.
  const String text = Server.Text();
  const String rtf = Folder.FileName("a.rtf");
  const String docx = Folder.FileName("b.docx");
  const String txt = Folder.FileName("c.txt");
  Server.SaveDocument(rtf, F::Rtf);
  EXPECT_EQ(SaveOptions().CurrentFileName(), rtf);
  EXPECT_EQ(SaveOptions().CurrentFormat(), F::Rtf);

  TdxInternalRichEditDocumentServer reader;
  AddDocumentFormatServices(*reader.DocumentModel());
  // Text files in UTF-8, so that the Cyrillic line survives whatever the system's code page.
  auto utf8 = std::make_unique<TdxPlainTextDocumentExporterOptions>();
  // 65001 is the Windows number of the UTF-8 code page. It is set for writing; the load of the
  // text file further down is given a format but no encoding.
  utf8->SetEncoding(65001);
  TdxDocumentFormatSettings::Of(*reader.DocumentModel())
      .DocumentExportOptions()
      .SetOptions(F::PlainText, std::move(utf8));
  reader.LoadDocument(rtf);  // the format from the name
  EXPECT_EQ(reader.Text(), text);
  reader.SaveDocument(docx, F::OpenXml);
  reader.LoadDocument(docx);
  // No format was passed to the load, so OpenXml here was worked out from the file.
  EXPECT_EQ(TdxDocumentFormatSettings::Of(*reader.DocumentModel()).DocumentSaveOptions().CurrentFormat(),
            F::OpenXml);
  reader.SaveDocument(txt, F::PlainText);
  reader.LoadDocument(txt, F::PlainText);
  EXPECT_EQ(reader.Text(), text);
}

TEST_F(TdxDocumentServerTest, ATemplateKeepsTheCurrentFileName) {
  const String rtf = Folder.FileName("template.rtf");
  Server.SetText(u"body");
  Server.SaveDocument(rtf, F::Rtf);
  // Name and format differ from the template's own. A load that recorded its source would replace
  // them with template.rtf and Rtf.
  SaveOptions().SetCurrentFileName(u"mine.docx");
  SaveOptions().SetCurrentFormat(F::OpenXml);
  Server.LoadDocumentTemplate(rtf);
  EXPECT_EQ(Server.Text(), u"body");
  EXPECT_EQ(SaveOptions().CurrentFileName(), u"mine.docx");
  EXPECT_EQ(SaveOptions().CurrentFormat(), F::OpenXml);
}

// A file that fails to load reports what its reader says, and the document, its name, format
// and password stay as they were; nothing is written anywhere.
TEST_F(TdxDocumentServerTest, AFailedLoadKeepsEverythingAndReportsTheReadersMessage) {
  // A zip bomb: a part that declares a hundred times what its stored bytes can inflate to.
  std::string big(1 << 20, 'a');
  std::vector<uint8_t> docxBomb = docxtest::Package(
      {{"_rels/.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"r1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
       {"word/document.xml",
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
        "main\"><w:body><w:p/>" +
            big + "</w:body></w:document>"}});
  {
    // ZIP stores its numbers with the lowest byte first. Each byte is widened to uint32_t before
    // the shift, because a plain byte becomes a signed int, and a high bit shifted by 24 would
    // overflow it.
    const auto read32 = [&](size_t AAt) {
      return uint32_t{docxBomb[AAt]} | uint32_t{docxBomb[AAt + 1]} << 8 | uint32_t{docxBomb[AAt + 2]} << 16 |
             uint32_t{docxBomb[AAt + 3]} << 24;
    };
    const auto write32 = [&](size_t AAt, uint32_t AValue) {
      for (int i = 0; i < 4; ++i) docxBomb[AAt + i] = static_cast<uint8_t>(AValue >> (8 * i));
    };
    // An upper bound, not the exact length. The text is 1048576 bytes and the markup about 120, so
    // the part falls between size - 400, 1048376, and size, 1048776.
    const uint32_t size = static_cast<uint32_t>(big.size()) + 200;  // the part: the text and its markup
    int patched = 0;
    // 46 bytes is the fixed length of a central directory record. The bound keeps the reads below
    // inside the buffer, since the furthest ends at at + 28.
    for (size_t at = 0; at + 46 <= docxBomb.size(); ++at) {
      const uint32_t signature = read32(at);
      // The uncompressed size lies 22 bytes into a local header and 24 into a central directory
      // record. Zero means neither signature was found; it cannot be a real offset, as the
      // smallest is 22.
      const size_t sizeAt = signature == 0x04034b50u ? at + 22 : signature == 0x02014b50u ? at + 24 : 0;
      // The size window picks out the document part and passes over the small relationships part.
      if (sizeAt != 0 && read32(sizeAt) > size - 400 && read32(sizeAt) < size) {
        // Declares 104857600 bytes, a hundred times the text. Both headers get the same value, so
        // the reader does not meet two differing sizes.
        write32(sizeAt, 100u << 20);
        ++patched;
      }
    }
    ASSERT_EQ(patched, 2) << "the part's size in its local header and in the central directory";
  }
  // A valid package is written first so that cutting it in half gives a real truncated file. ZIP
  // keeps its central directory at the end, so the half has lost it.
  std::string goodDocx;
  {
    TdxInternalRichEditDocumentServer writer;
    AddDocumentFormatServices(*writer.DocumentModel());
    writer.SetText(u"a whole document with some text");
    platform::MemoryStream stream;
    writer.SaveDocument(stream, F::OpenXml);
    goodDocx.assign(stream.Data().begin(), stream.Data().end());
  }
  // Each case fails at another depth, from wrong markup to a wrong container. In the last one the
  // escape \x04 ends at the g, which is not a hexadecimal digit, so the four signature bytes are
  // followed by plain text.
  const struct {
    const char* Name;
    std::string Bytes;
    F Format;
  } cases[] = {
      {"broken rtf", "{\\rtf1 a{\\footnote n{\\field\\fldinst x}}}", F::Rtf},
      {"not rtf", "not rtf at all", F::Rtf},
      {"truncated docx", goodDocx.substr(0, goodDocx.size() / 2), F::OpenXml},
      {"zip bomb", std::string(docxBomb.begin(), docxBomb.end()), F::OpenXml},
      {"not a zip", "PK\x03\x04garbage", F::OpenXml},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = Folder.File(std::string("bad-") + c.Name);
    WriteBytes(file, c.Bytes);
    // The reader's own message, from a load straight into a document.
    String expected;
    {
      TdxDocumentModel model;
      AddDocumentFormatServices(model);
      platform::MemoryStream stream(std::vector<uint8_t>(c.Bytes.begin(), c.Bytes.end()));
      // If the load succeeds, the failure is noted and the test goes on with an empty expected
      // message.
      try {
        LoadDocument(model, stream, c.Format);
        ADD_FAILURE() << "the reader accepted it";
      } catch (const platform::Exception& E) {
        expected = E.Message();
      }
    }
    // Set again for each case, so that damage done by one file cannot hide behind or spill into
    // the next.
    Server.SetText(u"previous");
    SaveOptions().SetCurrentFileName(u"previous.rtf");
    SaveOptions().SetCurrentFormat(F::Rtf);
    Encryption().SetPassword(u"secret");
    try {
      Server.LoadDocument(platform::FromUtf8(file), c.Format);
      ADD_FAILURE() << "loaded";
    } catch (const platform::Exception& E) {
      // The server must pass the reader's message on as it is, without wrapping it or putting its
      // own in place.
      EXPECT_EQ(String(E.Message()), expected);
    }
    EXPECT_EQ(Server.Text(), u"previous");
    EXPECT_EQ(SaveOptions().CurrentFileName(), u"previous.rtf");
    EXPECT_EQ(SaveOptions().CurrentFormat(), F::Rtf);
    EXPECT_EQ(Encryption().Password(), u"secret");
  }
  // One file per case was written, five in all; a sixth would be something a load left behind.
  EXPECT_EQ(Folder.Count(), static_cast<int>(std::size(cases)));  // only the inputs
}

TEST_F(TdxDocumentServerTest, AMissingFileFailsAndKeepsTheName) {
  SaveOptions().SetCurrentFileName(u"previous.rtf");
  EXPECT_THROW(Server.LoadDocument(Folder.FileName("missing.rtf")), platform::Exception);
  EXPECT_EQ(SaveOptions().CurrentFileName(), u"previous.rtf");
}

TEST_F(TdxDocumentServerTest, AWindowlessServerReadsLocalFilesFromTheDocumentsFolderOnly) {
  const String rtf = Folder.FileName("doc.rtf");
  Server.SetText(u"x");
  // The document is saved and loaded under a file name because its folder decides which local
  // files may be read.
  Server.SaveDocument(rtf, F::Rtf);
  Server.LoadDocument(rtf);
  // The policy is reached through the concrete class. The cast gives null if another
  // implementation is registered, which the ASSERT catches before the pointer is used.
  const auto service = std::dynamic_pointer_cast<TdxUriStreamService>(
      Server.DocumentModel()->GetService<IdxUriStreamService>());
  ASSERT_TRUE(service);
  const TdxLinkedContentOptions options = service->Policy()->Options();
  EXPECT_FALSE(options.AllowWebAddresses);
  EXPECT_TRUE(options.AllowLocalFiles);
  // The content is no real picture: the test asks for a stream, and nothing decodes it.
  WriteBytes(Folder.File("picture.png"), "png");
  EXPECT_TRUE(service->GetStream(Folder.FileName("picture.png")));
  EXPECT_FALSE(service->GetStream(u"/etc/hostname"));
  // This path begins with the document's folder but leads out of it through the parent, so
  // comparing the beginning of the string is not enough.
  EXPECT_FALSE(service->GetStream(Folder.FileName("../etc/hostname")));
  EXPECT_FALSE(service->GetStream(u"http://example.com/picture.png"));
}

TEST_F(TdxDocumentServerTest, DeferredEventsOfAnUpdateAreRaisedOnceAtItsEnd) {
  int contentChanged = 0;
  int loaded = 0;
  Server.InnerServer()->ContentChanged.Subscribe(
      [&](const TdxDocumentContentChangedEventArgs&) { ++contentChanged; });
  Server.InnerServer()->DocumentLoaded.Subscribe([&] { ++loaded; });
  platform::MemoryStream stream;
  {
    TdxInternalRichEditDocumentServer writer;
    AddDocumentFormatServices(*writer.DocumentModel());
    writer.SetText(u"loaded");
    writer.SaveDocument(stream, F::Rtf);
  }
  // Saving leaves the position behind the last byte; without the rewind the load would find
  // nothing to read.
  stream.SetPosition(0);
  Server.LoadDocument(stream, F::Rtf);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(Server.Text(), u"loaded");
  // Taken after the load, which may raise the event itself, so that the checks below count the
  // update alone.
  const int before = contentChanged;
  TdxDocumentModel& model = *Server.DocumentModel();
  model.BeginUpdate();
  model.MainPieceTable()->InsertText(0, u"a");
  model.MainPieceTable()->InsertText(0, u"b");
  // Both insertions are in the model by now, but their notice is held until EndUpdate, which
  // raises one for the two.
  EXPECT_EQ(contentChanged, before);
  model.EndUpdate();
  EXPECT_EQ(contentChanged, before + 1);
}

TEST_F(TdxDocumentServerTest, ActionsForIdleTimeWaitForApplyChangesOnIdle) {
  TdxDocumentModel& model = *Server.DocumentModel();
  int redraws = 0;
  Server.InnerServer()->ContentChanged.Subscribe(
      [&](const TdxDocumentContentChangedEventArgs&) { ++redraws; });
  using A = TdxDocumentModelChangeAction;
  model.BeginUpdate();
  // PerformActionsOnIdle holds back the actions given with it, so RaiseContentChanged is not
  // carried out at EndUpdate. It is stored as deferred changes until ApplyChangesOnIdle performs
  // and clears them.
  model.ApplyChangesCore(model.MainPieceTable(), {A::PerformActionsOnIdle, A::RaiseContentChanged}, 0, 0);
  model.EndUpdate();
  EXPECT_EQ(redraws, 0);
  ASSERT_TRUE(Server.InnerServer()->DocumentDeferredChangesOnIdle());
  Server.InnerServer()->ApplyChangesOnIdle();
  EXPECT_FALSE(Server.InnerServer()->DocumentDeferredChangesOnIdle());
  EXPECT_EQ(redraws, 1);
}

TEST_F(TdxDocumentServerTest, AServerOverAnExistingDocumentLeavesItAlive) {
  TdxDocumentModel model;
  {
    // Given a model, the server uses it without owning it. The inner scope destroys the server
    // first, so the text is then read straight from the model.
    TdxInternalRichEditDocumentServer server(&model);
    EXPECT_EQ(server.DocumentModel(), &model);
    server.SetText(u"kept");
  }
  EXPECT_EQ(TdxInternalAPI::Of(model)->Text(), u"kept");
}

TEST_F(TdxDocumentServerTest, AnotherMeasurementUnitIsAnnouncedBeforeAndAfterItIsSet) {
  using U = TdxRichEditDocumentUnit;
  TdxInnerRichEditDocumentServer& inner = *Server.InnerServer();
  std::vector<std::string> seen;
  // Both handlers log the unit as it is at that moment: the changing event still sees Document, 0,
  // and the changed event already sees Millimeter, 2.
  inner.UnitChanging.Subscribe(
      [&] { seen.push_back("changing " + std::to_string(int(inner.MeasurementUnit()))); });
  inner.UnitChanged.Subscribe(
      [&] { seen.push_back("changed " + std::to_string(int(inner.MeasurementUnit()))); });
  EXPECT_EQ(inner.MeasurementUnit(), U::Document);
  // With Document as the measurement unit, the unit for the user interface is Inch; with
  // Millimeter it is the same Millimeter.
  EXPECT_EQ(inner.UIUnit(), U::Inch);
  inner.SetMeasurementUnit(U::Millimeter);
  EXPECT_EQ(seen, (std::vector<std::string>{"changing 0", "changed 2"}));
  EXPECT_EQ(inner.UIUnit(), U::Millimeter);
  seen.clear();
  inner.SetMeasurementUnit(U::Millimeter);
  EXPECT_TRUE(seen.empty());
}

TEST_F(TdxDocumentServerTest, TheTemplateHoldsTheDefaultListsAndTheDocumentGetsNone) {
  TdxDocumentModel model;
  // Counted before the server exists, so lists that its creation or its template put into this
  // document would show up.
  const int32_t lists = model.AbstractNumberingLists()->Count();
  TdxInternalRichEditDocumentServer server(&model);
  TdxDocumentModel* templates = server.InnerServer()->DocumentModelTemplate();
  ASSERT_NE(templates, nullptr);
  EXPECT_NE(templates, &model);
  // Bullets, numbers and outlines.
  EXPECT_GE(templates->AbstractNumberingLists()->Count(), 3);
  // A second call returns the same object, so the template is kept and not built anew for each
  // caller.
  EXPECT_EQ(server.InnerServer()->DocumentModelTemplate(), templates);
  EXPECT_EQ(model.AbstractNumberingLists()->Count(), lists);
  EXPECT_FALSE(templates->Modified());
}

TEST_F(TdxDocumentServerTest, AMergeWritesOneCopyPerRecordAndLeavesTheTemplate) {
  // Added so that the merge can calculate MERGEFIELD; the fixture adds the format services alone.
  AddFieldServices(*Server.DocumentModel());
  // The stored result "x" is a placeholder. Finding "Dear Anna" in the output shows that the field
  // was calculated and not copied with its old result.
  Server.SetRtfText(u"{\\rtf1 Dear {\\field{\\*\\fldinst MERGEFIELD Name}{\\fldrslt x}}\\par}");
  const String before = Server.Text();
  auto records = std::make_shared<TdxMailMergeMemoryRecordSet>(std::vector<String>{u"Name"});
  records->AddRecord({platform::Variant(String(u"Anna"))});
  records->AddRecord({platform::Variant(String(u"Boris"))});
  TdxMailMergeOptions options;
  options.SetDataSource(records);
  const String merged = Folder.FileName("merged.rtf");
  Server.InnerServer()->MailMerge(options, merged, F::Rtf);
  EXPECT_EQ(Server.Text(), before);
  // The merged file is read by another server, since loading it into the fixture's would replace
  // the template.
  TdxInternalRichEditDocumentServer reader;
  AddDocumentFormatServices(*reader.DocumentModel());
  reader.LoadDocument(merged);
  const String text = reader.Text();
  EXPECT_NE(text.find(u"Dear Anna"), String::npos);
  EXPECT_NE(text.find(u"Dear Boris"), String::npos);
}

TEST_F(TdxDocumentServerTest, AHyperlinkFieldOfALoadedFileIsALinkAndStaysOneThroughASave) {
  // A server sets up its own document: loading updates fields without the caller's help.
  TdxInternalRichEditDocumentServer server;
  AddDocumentFormatServices(*server.DocumentModel());
  server.SetRtfText(
      u"{\\rtf1 See {\\field{\\*\\fldinst HYPERLINK \"http://example.com/\"}{\\fldrslt the site}}.\\par}");
  const auto& main = static_cast<const TdxPieceTable&>(*server.DocumentModel()->MainPieceTable());
  ASSERT_EQ(main.Fields().Count(), 1);
  EXPECT_TRUE(main.HyperlinkInfos().IsHyperlink(0));
  const String docx = Folder.FileName("link.docx");
  server.SaveDocument(docx, F::OpenXml);
  server.LoadDocument(docx);
  // Fetched anew after the load; the reference taken above belongs to the content from before it
  // and is not used again.
  const auto& reloaded = static_cast<const TdxPieceTable&>(*server.DocumentModel()->MainPieceTable());
  ASSERT_EQ(reloaded.Fields().Count(), 1);
  ASSERT_TRUE(reloaded.HyperlinkInfos().IsHyperlink(0));
  EXPECT_EQ(reloaded.HyperlinkInfos().GetItem(0)->NavigateUri(), u"http://example.com/");
}

namespace {

// The program's file dialogs: each notes its parent and proposal, and answers the file it is
// given (none: cancelled).
class TdxFileDialogsDouble : public IdxImportExportUserInterface {
 public:
  // An empty Open stands for a cancelled dialog: the parent is still noted, so cancelled calls
  // count in Parents too.
  bool ShowOpenFileDialog(TdxOpenFileDialog& ADialog, TdxWindowHandle AParent) override {
    Parents.push_back(AParent);
    if (Open.empty()) return false;
    ADialog.FileName = Open;
    return true;
  }
  bool ShowSaveFileDialog(TdxSaveFileDialog& ADialog, TdxWindowHandle AParent) override {
    Parents.push_back(AParent);
    // The proposal is noted before the answer overwrites the same field.
    Proposed = ADialog.FileName;
    if (Save.empty()) return false;
    ADialog.FileName = Save;
    return true;
  }
  bool ConfirmWarning(const String&, TdxWindowHandle) override { return true; }
  void RepaintWindow(TdxWindowHandle) override {}

  String Open, Save, Proposed;
  std::vector<TdxWindowHandle> Parents;
};

}  // namespace

// Goes through the control's present model on each call, so it also gives the right options after
// a load.
TdxDocumentSaveOptions& SaveOptionsOf(TdxInnerRichEditControl& AControl) {
  return TdxDocumentFormatSettings::Of(*AControl.DocumentModel()).DocumentSaveOptions();
}

// The editor's Open and Save As: the program's dialogs over the visual control choose the file,
// whose format its name gives; a cancelled dialog changes nothing.
TEST_F(TdxDocumentServerTest, TheControlsOpenAndSaveAsGoThroughTheProgramsDialogs) {
  TdxRichEditControlDouble window;
  TdxInnerControlOwnerDouble owner(&window);
  TdxInnerRichEditControl control(&owner);
  control.BeginInitialize();
  control.EndInitialize();
  AddDocumentFormatServices(*control.DocumentModel());
  TdxFileDialogsDouble dialogs;
  // The interface is set for the whole program, while the double lives on this stack. TryFinally
  // sets it back to null even when a check leaves the lambda early or something throws.
  SetImportExportUserInterface(&dialogs);
  platform::TryFinally(
      [&] {
        control.SetText(u"kept");
        // The double's Save and Open are still empty, so this call and the next are cancelled.
        EXPECT_FALSE(control.SaveDocumentAs()) << "cancelled";
        control.LoadDocument();
        EXPECT_EQ(control.Text(), u"kept") << "cancelled";
        WriteBytes(Folder.File("in.rtf"), "{\\rtf1 opened\\par}");
        dialogs.Open = Folder.FileName("in.rtf");
        control.LoadDocument();
        EXPECT_EQ(control.Text(), u"opened");
        dialogs.Save = Folder.FileName("out.rtf");
        EXPECT_TRUE(control.SaveDocumentAs());
        EXPECT_EQ(dialogs.Proposed.find(u"in"), 0u) << "the open document's name is proposed";
        std::ifstream saved(Folder.File("out.rtf"), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.rfind("{\\rtf", 0), 0u) << "written as RTF";
        EXPECT_EQ(SaveOptionsOf(control).CurrentFileName(), Folder.FileName("out.rtf"));
        // Save goes on to that file without a dialog.
        dialogs.Save.clear();
        control.SetText(u"again");
        EXPECT_TRUE(control.SaveDocument());
        // Four dialogs: the cancelled save and open, then the open of in.rtf and the save to
        // out.rtf. The last SaveDocument added none.
        ASSERT_EQ(dialogs.Parents.size(), 4u);
        // The handle is the address of the window's IdxRichEditControl part, which may differ from
        // the address of the whole object. Hence the cast to that base first and to the handle
        // second.
        for (TdxWindowHandle parent : dialogs.Parents)
          EXPECT_EQ(parent, static_cast<TdxWindowHandle>(static_cast<IdxRichEditControl*>(&window)));
      },
      [] { SetImportExportUserInterface(nullptr); });
}
