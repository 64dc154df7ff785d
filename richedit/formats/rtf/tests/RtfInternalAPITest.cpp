/*
 * Drives the document facade from outside: text and RTF go in and come out as strings or streams,
 * and the tests check the content, the notifications and the errors that result. The fixture
 * registers the document formats and then RTF before each test, and removes them in the opposite
 * order afterwards. Content reads the model directly and so cross-checks what the facade's own
 * Text returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "platform/testing/TextTableChecks.h"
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
    // Page 1252 has no Cyrillic letters, which the tests with Russian text depend on.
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
    // The + 1 takes in the last paragraph's mark, so expected contents end in "\r", which the
    // facade's Text leaves out.
    return platform::ToUtf8(main.GetPlainText(0, main.DocumentEndLogPosition() + 1));
  }
};

TEST_F(RtfInternalAPITest, RtfTextRoundTripsThroughTheFacade) {
  TdxDocumentModel source;
  // The pair \r\n is one paragraph break and comes back from Content as a single "\r".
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
  // One SetRtfText reaches the listeners twice for each notification, and both BeforeImport calls
  // come before the first DocumentReplaced.
  EXPECT_EQ(log, (std::vector<std::string>{"BeforeImport 2", "BeforeImport 2", "DocumentReplaced",
                                           "DocumentReplaced"}));
  EXPECT_EQ(Content(target), "Hello\rW\xC3\xB6rld \xD0\x96\r");
  // Loading is not an edit: the user can't undo back to the document before it.
  EXPECT_FALSE(target.History()->CanUndo());

  // Through a stream: the bytes are what the writer produces, and they read back.
  TdxRtfDocumentExporterOptions options;
  platform::MemoryStream stream;
  API(target).SaveDocumentRtfContent(stream, options);
  EXPECT_EQ(platform::FromUtf8(std::string(stream.Data().begin(), stream.Data().end())),
            API(target).RtfText());
  TdxDocumentModel third;
  // Saving leaves the position at the end of the data, so reading has to start over from 0.
  stream.SetPosition(0);
  API(third).LoadDocumentRtfContent(stream, nullptr);
  EXPECT_EQ(Content(third), Content(source));
}

TEST_F(RtfInternalAPITest, AnInvalidRtfKeepsTheDocumentAndRaisesTheInvalidFormatNotification) {
  TdxDocumentModel model;
  API(model).SetText(u"previous text");
  int32_t reported = 0;
  // The error is both reported to subscribers and thrown to the caller; the counter shows that one
  // failed load reports once.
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

  // The refusal reads in the interface's language, as the window shows it.
  TdxLocaleScope russian(1049);
  EXPECT_THROW_MESSAGE(API(model).SetRtfText(u"not rtf at all"), EdxRichEditArgumentException,
                       u"Файл повреждён или не является документом RTF");
  // This text has a valid start but ends with two groups still open, and gets the same refusal as
  // text that isn't RTF.
  EXPECT_THROW_MESSAGE(API(model).SetRtfText(u"{\\rtf1 {\\field{\\*\\fldinst PAGE}"),
                       EdxRichEditArgumentException, u"Файл повреждён или не является документом RTF");
}

// Under a system code page without Cyrillic, RTF handed over as a string keeps the letters that
// the page lacks: they reach the reader as Unicode escapes, not as "?".
TEST_F(RtfInternalAPITest, LettersOutsideTheSystemCodePageSurviveRtfAsAString) {
  const String privet = u"\u041F\u0440\u0438\u0432\u0435\u0442";
  TdxDocumentModel source;
  API(source).SetText(privet);
  TdxDocumentModel target;
  API(target).SetRtfText(API(source).RtfText());
  EXPECT_EQ(API(target).Text(), privet);

  struct TCase {
    const char* Name;
    String Rtf;
    String Expected;
  };
  const std::vector<TCase> cases{
      {"raw letters in the text", u"{\\rtf1 " + privet + u"}", privet},
      {"after a control word and inside a group", u"{\\rtf1\\b " + privet + u"{\\i \u00E9}!}",
       privet + u"\u00E9!"},
      {"a \\uc0 group skips no fallback", u"{\\rtf1{\\uc0 \u0416}\u0436}", u"\u0416\u0436"},
      {"a \\uc2 group skips two", u"{\\rtf1\\uc2 \u0416\\u1078xx}", u"\u0416\u0436"},
      {"escaped braces and backslashes are text", u"{\\rtf1 \\{\u0416\\}\\\\}", u"{\u0416}\\"},
      {"a letter beyond the basic plane", u"{\\rtf1 \U0001F600}", u"\U0001F600"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    API(model).SetRtfText(c.Rtf);
    // Compared as UTF-8, so that a failure prints readable letters.
    EXPECT_EQ(platform::ToUtf8(API(model).Text()), platform::ToUtf8(c.Expected));
  }
}

}  // namespace
