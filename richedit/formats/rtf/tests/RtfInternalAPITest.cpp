#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// The document facade over the registered RTF reader and writer.
class RtfInternalAPITest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::text::SetSystemCodePages(1252, 437);
    InitializeDocumentFormats();
    InitializeRtfFormat();
  }
  void TearDown() override {
    FinalizeRtfFormat();
    FinalizeDocumentFormats();
    platform::text::ResetSystemCodePages();
  }

  static TdxInternalAPI& API(TdxDocumentModel& AModel) { return *TdxInternalAPI::Of(AModel); }
  static std::string Content(TdxDocumentModel& AModel) {
    TdxSimplePieceTable& main = *AModel.MainPieceTable();
    return platform::ToUtf8(main.GetPlainText(0, main.DocumentEndLogPosition() + 1));
  }
};

TEST_F(RtfInternalAPITest, RtfTextRoundTripsThroughTheFacade) {
  TdxDocumentModel source;
  API(source).SetText(u"Hello\r\nW\u00F6rld \u0416");
  const String rtf = API(source).RtfText();
  EXPECT_EQ(platform::ToUtf8(rtf).substr(0, 6), "{\\rtf1");

  TdxDocumentModel target;
  std::vector<std::string> log;
  TdxDocumentFormatSettings::Of(target).BeforeImport.Subscribe([&](const TdxBeforeImportEventArgs& E) {
    log.push_back("BeforeImport " + std::to_string(static_cast<int>(E.DocumentFormat)));
  });
  API(target).DocumentReplaced.Subscribe([&] { log.push_back("DocumentReplaced"); });
  API(target).SetRtfText(rtf);
  EXPECT_EQ(log, (std::vector<std::string>{"BeforeImport 2", "BeforeImport 2", "DocumentReplaced",
                                           "DocumentReplaced"}));
  EXPECT_EQ(Content(target), "Hello\rW\xC3\xB6rld \xD0\x96\r");
  EXPECT_FALSE(target.History()->CanUndo());

  // Through a stream: the bytes are what the writer produces, and they read back.
  TdxRtfDocumentExporterOptions options;
  platform::MemoryStream stream;
  API(target).SaveDocumentRtfContent(stream, options);
  EXPECT_EQ(platform::FromUtf8(std::string(stream.Data().begin(), stream.Data().end())),
            API(target).RtfText());
  TdxDocumentModel third;
  stream.SetPosition(0);
  API(third).LoadDocumentRtfContent(stream, nullptr);
  EXPECT_EQ(Content(third), Content(source));
}

TEST_F(RtfInternalAPITest, AnInvalidRtfKeepsTheDocumentAndRaisesTheInvalidFormatNotification) {
  TdxDocumentModel model;
  API(model).SetText(u"previous text");
  int32_t reported = 0;
  TdxDocumentFormatSettings::Of(model).InvalidFormatException.Subscribe(
      [&](const std::exception&) { ++reported; });
  EXPECT_THROW_MESSAGE(API(model).SetRtfText(u"not rtf at all"), EdxRichEditArgumentException,
                       u"Invalid RTF file");
  EXPECT_EQ(reported, 1);
  // The document the user had open is still there, as the formats' front end keeps it.
  EXPECT_EQ(Content(model), "previous text\r");
  EXPECT_EQ(model.MainPieceTable()->Paragraphs()->Count(), 1);
  EXPECT_EQ(platform::ToUtf8(API(model).Text()), "previous text");

  // The facade works on afterwards.
  API(model).SetRtfText(u"{\\rtf1 again}");
  EXPECT_EQ(Content(model), "again\r");
}

}  // namespace
