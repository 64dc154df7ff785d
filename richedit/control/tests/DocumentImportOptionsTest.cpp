/*
 * Tests the import and export option containers of a document: that their groups are the very
 * objects the document's format settings hold, and how reset, assignment and copying treat them.
 * The first tests work on the containers of a bare model. The later ones go through a server, set
 * a fallback format or a code page, and check by the loaded text that the next load obeys it.
 * Group addresses are compared throughout, because callers may keep references to a group.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/text/CodePages.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/control/InternalRichEditDocumentServer.h"
#include "richedit/control/RichEditDocumentImportOptions.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/testing/ControlTestDoubles.h"

namespace {

using F = TdxRichEditDocumentFormat;

// Records the action set of each change notice, so a test can check both how many came and what
// they said. The subscription captures this and is not undone here, so the object must stay where
// it was built and outlive the last change.
struct TFallbackAnnouncements {
  explicit TFallbackAnnouncements(TdxRichEditNotificationOptions& AOptions) {
    AOptions.Changed.Subscribe(
        [this](TdxRichEditNotificationOptions&, const TdxRichEditNotificationOptionsChangedArgs& AArgs) {
          Sets.push_back(AArgs.Actions);
        });
  }
  std::vector<TdxRichEditOptionsActions> Sets;
};

class TdxRichEditDocumentImportOptionsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeControlTestFormats(); }
  // Model comes first because the two references below are initialised from it.
  TdxDocumentModel Model;
  TdxRichEditDocumentImportOptions& Import = TdxRichEditDocumentImportOptions::Of(Model);
  TdxRichEditDocumentExportOptions& Export = TdxRichEditDocumentExportOptions::Of(Model);
};

}  // namespace

TEST_F(TdxRichEditDocumentImportOptionsTest, EachFormatWithAReaderHasItsGroupAndUndefinedHasNone) {
  EXPECT_EQ(Import.FallbackFormat(), F::PlainText);
  EXPECT_EQ(&TdxRichEditDocumentImportOptions::Of(Model), &Import);  // one per document
  TdxDocumentFormatSettings& settings = TdxDocumentFormatSettings::Of(Model);
  // Each format is paired with the address its named accessor gives; the loop then expects the
  // lookup by format to return that same object, not an equal copy.
  const std::vector<std::pair<F, IdxImporterOptions*>> imports = {{F::Rtf, &Import.Rtf()},
                                                                  {F::PlainText, &Import.PlainText()},
                                                                  {F::Html, &Import.Html()},
                                                                  {F::OpenXml, &Import.OpenXml()},
                                                                  {F::Doc, &Import.Doc()}};
  for (const auto& [format, group] : imports) {
    SCOPED_TRACE(static_cast<int>(format));
    EXPECT_EQ(Import.GetOptions(format), group);
    // The group is the document's own, which every load of the format copies.
    EXPECT_EQ(settings.DocumentImportOptions().GetOptions(format), group);
  }
  const std::vector<std::pair<F, IdxExporterOptions*>> exports = {{F::Rtf, &Export.Rtf()},
                                                                  {F::PlainText, &Export.PlainText()},
                                                                  {F::Html, &Export.Html()},
                                                                  {F::OpenXml, &Export.OpenXml()},
                                                                  {F::Doc, &Export.Doc()}};
  for (const auto& [format, group] : exports) {
    SCOPED_TRACE(static_cast<int>(format));
    EXPECT_EQ(Export.GetOptions(format), group);
    EXPECT_EQ(settings.DocumentExportOptions().GetOptions(format), group);
  }
  EXPECT_EQ(Import.GetOptions(F::Undefined), nullptr);
  EXPECT_EQ(Export.GetOptions(F::Undefined), nullptr);
}

TEST_F(TdxRichEditDocumentImportOptionsTest, TheFormatsWithoutAReaderDoNotKnowTheirFormat) {
  // Each call is wrapped in a function so that it can throw on its own; in a single try block the
  // first exception would hide the other five.
  const std::vector<std::function<void()>> asks = {
      [&] { Import.Mht().Format(); },          [&] { Import.OpenDocument().Format(); },
      [&] { Import.WordML().Format(); },       [&] { Export.Mht().Format(); },
      [&] { Export.OpenDocument().Format(); }, [&] { Export.WordML().Format(); }};
  for (size_t i = 0; i < asks.size(); ++i) {
    SCOPED_TRACE(i);
    try {
      asks[i]();
      FAIL() << "answered a format";
    } catch (const platform::NotImplementedException& E) {
      EXPECT_EQ(E.Message(), u"Not implemented");
    }
  }
  // Having no format does not stop these groups from carrying an encoding.
  EXPECT_EQ(Import.WordML().Encoding(), platform::text::CP_UTF8);
  EXPECT_EQ(Import.Mht().Encoding(), platform::text::CP_UTF8);
}

TEST_F(TdxRichEditDocumentImportOptionsTest, AGroupOfAnotherClassIsTakenOverWithWhatItShares) {
  // The base class stands in for a group set by code that does not know the plain text class.
  // Ownership passes to the settings with the move, so base must not be used after it.
  auto base = std::make_unique<TdxDocumentExporterOptions>();
  base->SetEncoding(1251);
  TdxDocumentFormatSettings::Of(Model).DocumentExportOptions().SetOptions(F::PlainText, std::move(base));
  // The accessor must return the derived class, so the base object cannot be handed out. A derived
  // group takes its place with the shared encoding, 1251, copied over, and the settings hold that
  // group from then on.
  TdxPlainTextDocumentExporterOptions& text = Export.PlainText();
  EXPECT_EQ(text.Encoding(), 1251);
  EXPECT_TRUE(text.ExportBulletsAndNumbering());  // its own defaults for the rest
  EXPECT_EQ(TdxDocumentFormatSettings::Of(Model).DocumentExportOptions().GetOptions(F::PlainText), &text);
}

TEST_F(TdxRichEditDocumentImportOptionsTest, ResetRestoresTheDefaultsInPlaceAndAnnouncesTheFallbackOnce) {
  TdxRtfDocumentImporterOptions& rtf = Import.Rtf();
  // The three flags are set to the opposite of their defaults, so that a value restored by Reset
  // can be told from one left alone.
  rtf.UpdateField().SetDate(false);
  Import.Html().SetIgnoreMetaCharset(true);
  Import.Mht().SetIgnoreMetaCharset(true);
  TFallbackAnnouncements announced(Import);
  Import.SetFallbackFormat(F::Rtf);
  // Setting the value it already has raises nothing, so one notice is expected for the two calls.
  Import.SetFallbackFormat(F::Rtf);
  ASSERT_EQ(announced.Sets.size(), 1u);
  EXPECT_TRUE(announced.Sets[0] == TdxRichEditOptionsActions{TdxRichEditOptionsAction::FallbackFormat});
  // The fallback goes from Rtf back to PlainText, which is a change and brings the second notice.
  Import.Reset();
  EXPECT_EQ(announced.Sets.size(), 2u);
  // Reset works on the existing group, so the reference taken at the start still reads the live
  // options.
  EXPECT_EQ(&Import.Rtf(), &rtf);
  EXPECT_TRUE(rtf.UpdateField().Date());
  EXPECT_FALSE(Import.Html().IgnoreMetaCharset());
  EXPECT_TRUE(Import.Mht().IgnoreMetaCharset());  // listed by no format, so not reset
  EXPECT_EQ(Import.FallbackFormat(), F::PlainText);
}

TEST_F(TdxRichEditDocumentImportOptionsTest, AssigningNothingResetsTheReadersButNotTheWriters) {
  // Both values differ from the defaults. After the null assignment the reader's is back at true,
  // while the writer keeps the true it was given.
  Import.PlainText().SetAutoDetectEncoding(false);
  Export.Rtf().SetWrapContentInGroup(true);
  Import.Assign(nullptr);
  Export.Assign(nullptr);
  EXPECT_TRUE(Import.PlainText().AutoDetectEncoding());
  EXPECT_TRUE(Export.Rtf().WrapContentInGroup());
}

TEST_F(TdxRichEditDocumentImportOptionsTest, AnotherDocumentsContainersCopyIntoThisOnesGroups) {
  TdxDocumentModel other;
  TdxRichEditDocumentImportOptions& otherImport = TdxRichEditDocumentImportOptions::Of(other);
  TdxRichEditDocumentExportOptions& otherExport = TdxRichEditDocumentExportOptions::Of(other);
  otherImport.OpenXml().SetIgnoreParseErrors(true);
  otherImport.SetFallbackFormat(F::Rtf);
  otherExport.Html().SetEmbedImages(true);
  otherExport.Doc().Compatibility().SetAllowNonLinkedListDefinitions(true);
  // Taken before the copy, to show that values are written into the existing group and that the
  // reference survives.
  TdxHtmlDocumentExporterOptions& html = Export.Html();
  Import.Assign(&otherImport);
  Export.CopyFrom(otherExport);
  EXPECT_TRUE(Import.OpenXml().IgnoreParseErrors());
  EXPECT_EQ(Import.FallbackFormat(), F::Rtf);
  EXPECT_EQ(&Export.Html(), &html);
  EXPECT_TRUE(html.EmbedImages());
  EXPECT_TRUE(Export.Doc().Compatibility().AllowNonLinkedListDefinitions());
  EXPECT_FALSE(otherExport.Rtf().WrapContentInGroup());
}

TEST_F(TdxRichEditDocumentImportOptionsTest, TheServersOptionsHandOutTheDocumentsContainers) {
  TdxInternalRichEditDocumentServer server;
  TdxRichEditControlOptionsBase& options = *server.Options();
  ASSERT_NE(options.Import(), nullptr);
  EXPECT_EQ(options.Import(), &TdxRichEditDocumentImportOptions::Of(*server.DocumentModel()));
  EXPECT_EQ(options.Export(), &TdxRichEditDocumentExportOptions::Of(*server.DocumentModel()));
  // The window-less server reads HTML pictures while the page loads.
  EXPECT_FALSE(options.Import()->Html().AsyncImageLoading());
}

TEST_F(TdxRichEditDocumentImportOptionsTest, AFileNoReaderListsIsReadInTheFallbackFormat) {
  // mkdtemp overwrites the six X characters in place, so the name has to be a writable array and
  // not a pointer to a literal.
  char folder[] = "/tmp/importoptionsXXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/notes.unknown";
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before a
  // server opens the file.
  std::ofstream(file) << "{\\rtf1\\ansi Fallback words\\par}";
  // The same bytes tell the two readers apart: plain text keeps the RTF markup as characters, RTF
  // leaves just the words.
  const std::vector<std::pair<F, std::string>> cases = {{F::PlainText, "{\\rtf1\\ansi Fallback words\\par}"},
                                                        {F::Rtf, "Fallback words"}};
  for (const auto& [fallback, text] : cases) {
    SCOPED_TRACE(static_cast<int>(fallback));
    // A new server per case keeps the fallback and text of one case out of the next.
    TdxInternalRichEditDocumentServer server;
    AddDocumentFormatServices(*server.DocumentModel());
    server.Options()->Import()->SetFallbackFormat(fallback);
    server.LoadDocument(platform::FromUtf8(file));
    EXPECT_EQ(platform::ToUtf8(server.Text()), text);
  }
  // The checks in the loop are EXPECT, which continue after a failure, so a wrong text still
  // reaches this clean-up.
  std::filesystem::remove_all(folder);
}

TEST_F(TdxRichEditDocumentImportOptionsTest, TheNextLoadReadsWhatTheGroupSays) {
  // "Привет" in the Cyrillic Windows code page, which no detector can tell from Latin-1.
  const std::string bytes = "\xCF\xF0\xE8\xE2\xE5\xF2";
  // The first byte, CF, is U+041F in code page 1251 and U+00CF in 1252; the other five differ in
  // the same way, so the text shows which page was used.
  const std::vector<std::pair<int32_t, String>> cases = {{1251, u"\u041F\u0440\u0438\u0432\u0435\u0442"},
                                                         {1252, u"\u00CF\u00F0\u00E8\u00E2\u00E5\u00F2"}};
  for (const auto& [codePage, text] : cases) {
    SCOPED_TRACE(codePage);
    TdxInternalRichEditDocumentServer server;
    AddDocumentFormatServices(*server.DocumentModel());
    TdxPlainTextDocumentImporterOptions& plain = server.Options()->Import()->PlainText();
    // Detection is switched off first; otherwise the detector's choice could be used in place of
    // the code page set below.
    plain.SetAutoDetectEncoding(false);
    plain.SetEncoding(codePage);
    platform::MemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    server.LoadDocument(stream, F::PlainText);
    EXPECT_EQ(server.Text(), text);
  }
}
