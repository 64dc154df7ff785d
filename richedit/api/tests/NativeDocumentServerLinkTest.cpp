#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/TryFinally.h"
#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/api/NativeDocumentServerLink.h"
#include "richedit/api/NativeMailMergeOptions.h"
#include "richedit/api/NativeParagraphs.h"
#include "richedit/control/InternalRichEditDocumentServer.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/model/document/CustomInternalAPI.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/MailMergeDataService.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/testing/DocxLoadSupport.h"
#include "richedit/testing/PageBreakDocx.h"

namespace {

class TdxNativeDocumentServerLinkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitializeDocumentFormats();
    InitializeRtfFormat();
    InitializeOpenXmlFormat();
    RegisterScreenMeasurementFactories();
  }
  static void Prepare(TdxInternalRichEditDocumentServer& AServer) {
    AddDocumentFormatServices(*AServer.DocumentModel());
    AddFieldServices(*AServer.DocumentModel());
  }
};

TEST_F(TdxNativeDocumentServerLinkTest, AServerKeepsOneDocumentAndFinalizesItWhenItGoes) {
  std::shared_ptr<TdxNativeDocument> document;
  TdxDocumentPositionPtr position;
  {
    TdxInternalRichEditDocumentServer server;
    AddDocumentFormatServices(*server.DocumentModel());
    document = NativeDocumentOf(*server.InnerServer());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(NativeDocumentOf(*server.InnerServer()), document);
    document->AppendText(u"served");
    EXPECT_EQ(platform::ToUtf8(document->Text()), "served");
    // The server's unit is the document's.
    server.InnerServer()->SetMeasurementUnit(TdxRichEditDocumentUnit::Point);
    EXPECT_EQ(document->Unit(), TdxRichEditDocumentUnit::Point);
    position = document->CreatePosition(2);
  }
  // Held past the server: a clear error, nothing reached.
  EXPECT_FALSE(document->IsValid());
  EXPECT_THROW_MESSAGE(document->AppendText(u"late"), platform::InvalidOperationException,
                       u"Error: this document is no longer valid");
  position.reset();
  document.reset();
}

// A document server made while no facade is to be had (its model came before the document
// formats started): asking it for its document is a clear error, and the server goes on working
// (before, the document subscribed to the missing facade and the process crashed).
TEST_F(TdxNativeDocumentServerLinkTest, AServerWhoseModelHasNoFacadeRefusesToMakeItsDocument) {
  std::optional<TdxInternalRichEditDocumentServer> server;
  {
    const TdxCustomInternalAPI::TFactory factory = TdxCustomInternalAPI::Factory();
    const platform::ScopeExit restore([&factory] { TdxCustomInternalAPI::RegisterFactory(factory); });
    TdxCustomInternalAPI::RegisterFactory(nullptr);
    server.emplace();
  }
  ASSERT_EQ(server->DocumentModel()->InternalAPI(), nullptr);
  EXPECT_THROW_MESSAGE(NativeDocumentOf(*server->InnerServer()), platform::InvalidOperationException,
                       u"Error: the document has no programming interface (the document formats are not "
                       u"initialized)");
  server->InnerServer()->SetMeasurementUnit(TdxRichEditDocumentUnit::Point);
  EXPECT_EQ(server->InnerServer()->MeasurementUnit(), TdxRichEditDocumentUnit::Point);
  // A server made now has its facade again, and its document.
  TdxInternalRichEditDocumentServer later;
  EXPECT_NE(NativeDocumentOf(*later.InnerServer()), nullptr);
}

// A server loads into a new document and swaps it in: the API document the program holds shows
// the loaded text from then on, in its unit, and what it handed out of the old text refuses use.
TEST_F(TdxNativeDocumentServerLinkTest, ALoadMovesTheDocumentOntoTheLoadedTextAndOldObjectsRefuse) {
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  const std::shared_ptr<TdxNativeDocument> document = NativeDocumentOf(*server.InnerServer());
  ASSERT_NE(document, nullptr);
  server.InnerServer()->SetMeasurementUnit(TdxRichEditDocumentUnit::Point);
  document->AppendText(u"before the load");
  const auto paragraph = document->Paragraphs()->Items(0);
  ASSERT_NE(paragraph->Range(), nullptr);

  const std::string rtf = "{\\rtf1 loaded text\\par second paragraph\\par}";
  platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  server.LoadDocument(stream, TdxRichEditDocumentFormat::Rtf);

  EXPECT_EQ(NativeDocumentOf(*server.InnerServer()), document);
  ASSERT_TRUE(document->IsValid());
  EXPECT_EQ(document->DocumentModel(), server.DocumentModel());
  const std::string text = platform::ToUtf8(document->Text());
  EXPECT_EQ(text.find("loaded text"), 0u) << text;
  EXPECT_NE(text.find("second paragraph"), std::string::npos) << text;
  EXPECT_EQ(text.find("before"), std::string::npos) << text;
  EXPECT_EQ(document->Paragraphs()->Items(0)->Range()->Start()->ToInt(), 0);
  EXPECT_EQ(paragraph->Range(), nullptr);
  EXPECT_EQ(document->Unit(), TdxRichEditDocumentUnit::Point);
  document->AppendText(u" appended");
  EXPECT_NE(platform::ToUtf8(server.Text()).find("appended"), std::string::npos);
}

// The document destroyed under objects a program still holds: each refuses use, and letting go of
// them later reaches nothing that has gone.
TEST_F(TdxNativeDocumentServerLinkTest, ObjectsThatOutliveTheirDocumentRefuseUseAndReleaseSafely) {
  auto model = std::make_unique<TdxDocumentModel>();
  const auto document = TdxNativeDocument::Create(*model, std::make_shared<TdxNativeDocumentServer>());
  document->AppendText(u"short lived");
  const TdxDocumentPositionPtr position = document->CreatePosition(3);
  const TdxDocumentRangePtr range = document->CreateRange(0, 5);
  const auto paragraphs = document->Paragraphs();
  const auto paragraph = paragraphs->Items(0);
  model.reset();
  const String invalid = u"Error: this document is no longer valid";
  EXPECT_THROW_MESSAGE(document->GetText(*range), platform::InvalidOperationException, invalid);
  EXPECT_THROW_MESSAGE(document->CreatePosition(0), platform::InvalidOperationException, invalid);
  EXPECT_EQ(paragraph->Range(), nullptr);
  EXPECT_EQ(position->ToInt(), 3);  // a value the position kept, nothing read from the document
}

TEST_F(TdxNativeDocumentServerLinkTest, MailMergeGoesThroughTheServerAndNeverIntoItself) {
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  server.SetRtfText(u"{\\rtf1 Dear {\\field{\\*\\fldinst MERGEFIELD Name}{\\fldrslt x}}\\par}");
  const auto document = NativeDocumentOf(*server.InnerServer());
  const String before = document->Text();
  auto records = std::make_shared<TdxMailMergeMemoryRecordSet>(std::vector<String>{u"Name"});
  records->AddRecord({platform::Variant(String(u"Anna"))});
  records->AddRecord({platform::Variant(String(u"Boris"))});
  const auto options = document->CreateMailMergeOptions();
  options->SetDataSource(records);

  platform::MemoryStream merged;
  document->MailMerge(*options, merged, TdxRichEditDocumentFormat::Rtf);
  EXPECT_EQ(document->Text(), before);
  TdxInternalRichEditDocumentServer reader;
  Prepare(reader);
  merged.SetPosition(0);
  reader.LoadDocument(merged, TdxRichEditDocumentFormat::Rtf);
  EXPECT_NE(reader.Text().find(u"Dear Anna"), String::npos);
  EXPECT_NE(reader.Text().find(u"Dear Boris"), String::npos);

  // Into another API document, whose content goes.
  TdxInternalRichEditDocumentServer other;
  Prepare(other);
  other.SetText(u"old content");
  const auto target = NativeDocumentOf(*other.InnerServer());
  document->MailMerge(*options, *target);
  EXPECT_EQ(target->Text().find(u"old content"), String::npos);
  EXPECT_NE(target->Text().find(u"Dear Boris"), String::npos);

  EXPECT_THROW_MESSAGE(document->MailMerge(*options, *document), platform::InvalidOperationException,
                       u"A document cannot be merged into itself");
  EXPECT_EQ(document->Text(), before);

  // A document handed to the API without a server has nobody to merge it.
  TdxDocumentModel model;
  const auto alone = TdxNativeDocument::Create(model, std::make_shared<TdxNativeDocumentServer>());
  platform::MemoryStream nowhere;
  EXPECT_THROW_MESSAGE(alone->MailMerge(nowhere, TdxRichEditDocumentFormat::Rtf),
                       platform::InvalidOperationException,
                       u"Mail merge needs the document server of this document");
  EXPECT_EQ(nowhere.Size(), 0);
}

TEST_F(TdxNativeDocumentServerLinkTest, VariablesHeldByAProgramReachTheDocumentAsItIsNow) {
  std::shared_ptr<IdxRichEditDocumentVariableCollection> variables;
  {
    TdxInternalRichEditDocumentServer server;
    Prepare(server);
    const auto document = NativeDocumentOf(*server.InnerServer());
    variables = document->Variables();
    variables->Add(u"Client", platform::Variant(String(u"Vera")));
    EXPECT_EQ(server.DocumentModel()->Variables()->GetItem(u"Client"), platform::Variant(String(u"Vera")));
    EXPECT_EQ(variables->Count(), 1);
    EXPECT_THROW(variables->SetItem(u"Missing", platform::Variant(int64_t{1})),
                 platform::InvalidOperationException);
    // A new document has variables of its own; the held collection sees them.
    document->CreateNewDocument();
    EXPECT_EQ(variables->Count(), 0);
    variables->Add(u"Client", platform::Variant(String(u"Yuri")));
    EXPECT_EQ(server.DocumentModel()->Variables()->Count(), 1);
  }
  EXPECT_THROW_MESSAGE(variables->Count(), platform::InvalidOperationException,
                       u"Error: this document is no longer valid");
}

// The API document of a server opens a DOCX as the editor does: into a new document, its main
// part read once, swapped in only on success. A file that fails at any depth of the reader leaves
// the open document as it was: its text, its undo history and modified flag, and the API document
// still on it with its paragraphs.
TEST_F(TdxNativeDocumentServerLinkTest, ADocxLoadReadsTheMainPartOnceAndAFailedOneChangesNothing) {
  TdxInternalRichEditDocumentServer server;
  Prepare(server);
  const std::shared_ptr<TdxNativeDocument> document = NativeDocumentOf(*server.InnerServer());
  ASSERT_NE(document, nullptr);
  ASSERT_TRUE(CountDocxMainPartReads(*server.DocumentModel()));
  platform::MemoryStream good(PageBreakDocx(3));
  document->LoadDocument(good, TdxRichEditDocumentFormat::OpenXml);
  EXPECT_EQ(DocxMainPartReads(), 1);
  EXPECT_EQ(document->DocumentModel(), server.DocumentModel());
  EXPECT_NE(document->Text().find(u"Page 3"), String::npos);

  for (const auto& [name, bytes] : BrokenDocxFiles()) {
    SCOPED_TRACE(name);
    document->CreateNewDocument();
    document->AppendText(u"first words");
    server.DocumentModel()->ResetMerging();
    document->AppendText(u" and more");
    TdxDocumentModel* model = server.DocumentModel();
    ASSERT_TRUE(model->Modified());
    const auto paragraph = document->Paragraphs()->Items(0);
    DocxMainPartReads() = 0;
    platform::MemoryStream in(bytes);
    EXPECT_ANY_THROW(document->LoadDocument(in, TdxRichEditDocumentFormat::OpenXml));
    EXPECT_LE(DocxMainPartReads(), 1);
    EXPECT_EQ(server.DocumentModel(), model);
    ASSERT_TRUE(document->IsValid());
    EXPECT_EQ(document->DocumentModel(), model);
    EXPECT_EQ(platform::ToUtf8(document->Text()), "first words and more");
    ASSERT_NE(paragraph->Range(), nullptr);
    EXPECT_EQ(paragraph->Range()->Start()->ToInt(), 0);
    EXPECT_TRUE(model->Modified());
    ASSERT_TRUE(model->History()->CanUndo());
    model->Undo();
    EXPECT_EQ(platform::ToUtf8(document->Text()), "first words");
  }
}

// A document handed to the API without a server is loaded in place: a file that fails still
// leaves it as it was.
TEST_F(TdxNativeDocumentServerLinkTest, ADocumentWithoutAServerKeepsItsTextWhenADocxFails) {
  TdxDocumentModel model;
  AddDocumentFormatServices(model);
  const auto document = TdxNativeDocument::Create(model, std::make_shared<TdxNativeDocumentServer>());
  for (const auto& [name, bytes] : BrokenDocxFiles()) {
    SCOPED_TRACE(name);
    document->SetText(u"kept");
    platform::MemoryStream in(bytes);
    EXPECT_ANY_THROW(document->LoadDocument(in, TdxRichEditDocumentFormat::OpenXml));
    ASSERT_TRUE(document->IsValid());
    EXPECT_EQ(platform::ToUtf8(document->Text()), "kept");
  }
}

}  // namespace
