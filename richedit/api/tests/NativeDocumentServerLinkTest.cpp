#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/api/NativeDocumentServerLink.h"
#include "richedit/api/NativeParagraphs.h"
#include "richedit/control/InternalRichEditDocumentServer.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/model/document/DocumentModel.h"

namespace {

class TdxNativeDocumentServerLinkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitializeDocumentFormats();
    RegisterScreenMeasurementFactories();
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

}  // namespace
