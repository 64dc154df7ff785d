/*
 * Drives the facade that a document model carries for getting content in and out, and checks both
 * the results and the notifications raised on the way. The fixture registers the formats before it
 * builds the model, because a model made without them has no facade. Listeners on the settings and
 * on the facade append to one shared log, and TakeLog empties it, so an expected log covers just
 * the steps since it was last taken. Import goes through a small reader double where a failure is
 * wanted and through the real plain text format elsewhere.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/DocumentModelImporter.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/formats/PlainText.h"
#include "richedit/formats/tests/FormatsTestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using F = TdxRichEditDocumentFormat;

// A DOC reader stand-in: a stream starting with "bad" is an invalid file, any other is read as
// its text.
class TDocReaderDouble : public TdxDocumentModelImporter {
 public:
  using TdxDocumentModelImporter::TdxDocumentModelImporter;

 protected:
  // The prefix is tested before any text is set, so a refused stream puts nothing into the model:
  // "bad file" throws, "good" becomes the document's text.
  void ImportCore(platform::Stream& AStream) override {
    const std::vector<uint8_t> bytes = AStream.ReadAll();
    const std::string text(bytes.begin(), bytes.end());
    if (text.starts_with("bad")) ThrowInvalidFile();
    SetDocumentPlainTextContent(*DocumentModel(), platform::FromUtf8(text));
  }
  // The type and message thrown here are what the failed load test expects to reach the caller
  // unchanged.
  [[noreturn]] void ThrowInvalidFile() override { throw EdxRichEditArgumentException(u"Invalid Doc file"); }
};

class TDocFormatDouble : public TImportFormatDouble<F::Doc> {
 public:
  // Makes a new reader for each call and hands its ownership to the caller.
  std::unique_ptr<TdxDocumentModelImporter> GetImporter(TdxDocumentModel* ADocumentModel,
                                                        IdxImporterOptions* AOptions) const override {
    return std::make_unique<TDocReaderDouble>(ADocumentModel, AOptions);
  }
};

// Plain text from the framework and the DOC stand-in; RTF, DOCX and HTML are not registered.
class TdxInternalAPITest : public ::testing::Test {
 protected:
  // The order matters: the formats must be initialized before the model is constructed, or Of
  // would return null and Listen would dereference it.
  void SetUp() override {
    InitializeDocumentFormats();
    TdxImportFileFormats::RegisterFileFormat<TDocFormatDouble>();
    FModel = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(*FModel);
    Listen(*FModel);
  }
  // Undoes SetUp in reverse, so the model goes while its formats are still registered. After
  // DropModel the pointer is already null and the reset does nothing.
  void TearDown() override {
    FModel.reset();
    TdxImportFileFormats::UnRegisterFileFormat<TDocFormatDouble>();
    FinalizeDocumentFormats();
  }

  // Works for any model that has a facade, and a second document listened to writes into the same
  // log. The handlers capture the fixture and not the model, so they stay valid when a model is
  // dropped.
  void Listen(TdxDocumentModel& AModel) {
    TdxDocumentFormatSettings& settings = TdxDocumentFormatSettings::Of(AModel);
    // The format is logged as its enum number: 1 is plain text and 5 is DOC in the expected logs
    // below.
    settings.BeforeImport.Subscribe([this](const TdxBeforeImportEventArgs& E) {
      Log.push_back("BeforeImport " + std::to_string(static_cast<int>(E.DocumentFormat)));
    });
    settings.BeforeExport.Subscribe([this](const TdxBeforeExportEventArgs& E) {
      Log.push_back("BeforeExport " + std::to_string(static_cast<int>(E.Format)));
    });
    settings.AfterExport.Subscribe([this] { Log.push_back("AfterExport"); });
    settings.InvalidFormatException.Subscribe(
        [this](const std::exception&) { Log.push_back("InvalidFormat"); });
    TdxInternalAPI::Of(AModel)->DocumentReplaced.Subscribe([this] { Log.push_back("DocumentReplaced"); });
  }
  // Returns the entries and leaves the log empty in one step; calling it without using the result
  // discards what the preparation logged.
  std::vector<std::string> TakeLog() { return std::exchange(Log, {}); }

  // Model, API and Main dereference the pointer unchecked, so a test must not call them after
  // this.
  void DropModel() { FModel.reset(); }
  TdxDocumentModel& Model() { return *FModel; }
  TdxInternalAPI& API() { return *TdxInternalAPI::Of(*FModel); }
  TdxSimplePieceTable& Main() { return *FModel->MainPieceTable(); }
  // The extra position takes in the last paragraph mark, so "keep" reads as "keep\r" and an empty
  // document as "\r".
  std::string Content() { return ToText(Main().GetPlainText(0, Main().DocumentEndLogPosition() + 1)); }

  std::vector<std::string> Log;

 private:
  std::unique_ptr<TdxDocumentModel> FModel;
};

using TLog = std::vector<std::string>;

TEST_F(TdxInternalAPITest, EveryDocumentMadeAfterStartUpOwnsAFacade) {
  ASSERT_NE(TdxInternalAPI::Of(Model()), nullptr);
  EXPECT_EQ(API().DocumentModel(), &Model());
  FinalizeDocumentFormats();
  TdxDocumentModel later;
  EXPECT_EQ(later.InternalAPI(), nullptr);
  // Restores the registration, so that the FinalizeDocumentFormats call in TearDown has one to
  // undo.
  InitializeDocumentFormats();
}

TEST_F(TdxInternalAPITest, PlainTextGoesInAndOutWithItsNotificationsAndIsExportedOnce) {
  API().SetText(u"one\r\ntwo\r\n");
  // One load logs the replacement twice, after the import notification.
  EXPECT_EQ(TakeLog(), (TLog{"BeforeImport 1", "DocumentReplaced", "DocumentReplaced"}));
  // The final break ends the second line and does not open a third paragraph, which is also why
  // the text comes back without it.
  EXPECT_EQ(Main().Paragraphs()->Count(), 2);
  EXPECT_FALSE(Model().History()->CanUndo());

  EXPECT_EQ(ToText(API().Text()), "one\r\ntwo");
  EXPECT_EQ(TakeLog(), (TLog{"BeforeExport 1", "AfterExport"}));
  EXPECT_EQ(ToText(API().Text()), "one\r\ntwo");
  EXPECT_EQ(TakeLog(), TLog{});  // the cache answered

  API().SetText(u"one\r\ntwo");  // what it holds already: nothing happens
  EXPECT_EQ(TakeLog(), TLog{});

  Main().InsertText(0, u">");
  EXPECT_EQ(ToText(API().Text()), ">one\r\ntwo");  // an edit empties the cache
  EXPECT_EQ(TakeLog(), (TLog{"BeforeExport 1", "AfterExport"}));

  // Through streams, in UTF-8 with its preamble, into a second document.
  TdxPlainTextDocumentExporterOptions save;
  save.SetEncoding(platform::text::CP_UTF8);
  platform::MemoryStream stream;
  API().SaveDocumentPlainTextContent(stream, save);
  EXPECT_EQ(TakeLog(), (TLog{"BeforeExport 1", "AfterExport"}));
  EXPECT_EQ(stream.Data(), Bytes("\xEF\xBB\xBF>one\r\ntwo"));

  TdxDocumentModel other;
  Listen(other);
  TdxPlainTextDocumentImporterOptions load;
  // Writing left the position at the end; the load has to start at the preamble.
  stream.SetPosition(0);
  TdxInternalAPI::Of(other)->LoadDocumentPlainTextContent(stream, load);
  EXPECT_EQ(TakeLog(), (TLog{"BeforeImport 1", "DocumentReplaced", "DocumentReplaced"}));
  EXPECT_EQ(ToText(TdxInternalAPI::Of(other)->Text()), ">one\r\ntwo");
}

TEST_F(TdxInternalAPITest, WithoutParagraphsTheTextBecomesOneLineButAGroupSeparatorStillBreaks) {
  Model().DocumentCapabilities()->SetParagraphs(TdxDocumentCapability::Disabled);
  // The literal is split because c is a hexadecimal digit and would otherwise be taken into the
  // \x1D escape. The CR LF pair turns into a single space, giving "a b", and the separator starts
  // the second paragraph.
  API().SetText(
      u"a\r\nb\x1D"
      u"c");
  EXPECT_EQ(Main().Paragraphs()->Count(), 2);
  EXPECT_EQ(Content(), "a b\rc\r");
}

TEST_F(TdxInternalAPITest, AFailedLoadKeepsTheDocumentAsItWasAndIsReported) {
  API().SetText(u"keep");
  // The flag and the file name get values a fresh document would not be expected to have, so a
  // load that reset them would show.
  Model().SetModified(true);
  TdxDocumentFormatSettings::Of(Model()).DocumentSaveOptions().SetCurrentFileName(u"old.doc");
  TakeLog();

  EXPECT_THROW_MESSAGE(API().SetDocumentDocContent(Bytes("bad file")), EdxRichEditArgumentException,
                       u"Invalid Doc file");
  // The failure is both thrown to the caller and reported to the listeners, and no
  // DocumentReplaced appears.
  EXPECT_EQ(TakeLog(), (TLog{"BeforeImport 5", "BeforeImport 5", "InvalidFormat"}));
  EXPECT_EQ(Content(), "keep\r");
  EXPECT_EQ(Main().Paragraphs()->Count(), 1);
  EXPECT_TRUE(Model().Modified());
  EXPECT_EQ(TdxDocumentFormatSettings::Of(Model()).DocumentSaveOptions().CurrentFileName(), u"old.doc");
  EXPECT_EQ(Model().ActivePieceTable(), &Main());

  API().SetDocumentDocContent(Bytes("good"));  // the same reader reads a sound file
  EXPECT_EQ(Content(), "good\r");
}

TEST_F(TdxInternalAPITest, AFormatNotRegisteredRaisesTheFrameworksErrorAndChangesNothing) {
  API().SetText(u"keep");
  TakeLog();
  const String unsupported = u"File format is not supported";
  EXPECT_THROW_MESSAGE(API().HtmlText(), EdxRichEditException, unsupported);
  EXPECT_THROW_MESSAGE(API().RtfText(), EdxRichEditException, unsupported);
  EXPECT_THROW_MESSAGE(API().OpenXmlBytes(), EdxRichEditException, unsupported);
  EXPECT_THROW_MESSAGE(API().GetDocumentDocContent(), EdxRichEditException, unsupported);
  EXPECT_THROW_MESSAGE(API().SetHtmlText(u"<p>x</p>"), EdxRichEditException, unsupported);
  EXPECT_THROW_MESSAGE(API().SetRtfText(u"{\\rtf1 x}"), EdxRichEditException, unsupported);
  EXPECT_THROW_MESSAGE(API().SetOpenXmlBytes(Bytes("PK")), EdxRichEditException, unsupported);
  platform::MemoryStream stream;
  TdxDocumentExporterOptions options;
  EXPECT_THROW_MESSAGE(API().SaveDocumentHtmlContent(stream, options), EdxRichEditException, unsupported);
  // The stream is empty and the options are null, yet the error is still the one for a missing
  // format.
  EXPECT_THROW_MESSAGE(API().LoadDocumentRtfContent(stream, nullptr), EdxRichEditException, unsupported);
  EXPECT_EQ(TakeLog(), TLog{});  // neither notified nor replaced
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(Content(), "keep\r");
  // Comes after the log check because reading the text may export it and add entries of its own.
  EXPECT_EQ(ToText(API().Text()), "keep");
}

TEST_F(TdxInternalAPITest, EmptyRichContentGivesAnEmptyDocumentWithoutAnImport) {
  API().SetText(u"keep");
  TakeLog();
  // No RTF reader is registered: an empty value never reaches one.
  API().SetRtfText(String());
  // The log names format 1: the empty value is handled as plain text, not as RTF.
  EXPECT_EQ(TakeLog(), (TLog{"BeforeImport 1", "DocumentReplaced", "DocumentReplaced"}));
  EXPECT_EQ(Content(), "\r");
}

TEST_F(TdxInternalAPITest, UnitConvertersRoundHalvesToEven) {
  struct TCase {
    TdxRichEditDocumentUnit Unit;
    float Value;
    int32_t ModelUnits;
  };
  // A point is 20 twips and an inch 1440. The eighths are exact in binary, so the products are
  // true halves: 0.125 gives 2.5 and goes to 2, 0.375 gives 7.5 and goes to 8. A Document unit is
  // 1/300 inch, and 3.0e9 points would be 6.0e10 twips, far above INT32_MAX.
  const TCase cases[] = {
      {TdxRichEditDocumentUnit::Point, 0.125f, 2},  // 2.5 twips
      {TdxRichEditDocumentUnit::Point, 0.375f, 8},  // 7.5
      {TdxRichEditDocumentUnit::Point, -0.125f, -2},
      {TdxRichEditDocumentUnit::Inch, 1.0f, 1440},
      {TdxRichEditDocumentUnit::Document, 300.0f, 1440},
      {TdxRichEditDocumentUnit::Centimeter, 2.54f, 1440},
      {TdxRichEditDocumentUnit::Millimeter, 25.4f, 1440},
      {TdxRichEditDocumentUnit::Point, 3.0e9f, INT32_MAX},  // saturated, not wrapped
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Unit));
    SCOPED_TRACE(c.Value);
    const TdxUnitConverter* converter = API().GetConverter(c.Unit);
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(TdxInternalAPI::UnitsToModelUnits(*converter, c.Value), c.ModelUnits);
  }
  EXPECT_FLOAT_EQ(TdxInternalAPI::ModelUnitsToUnits(*API().GetConverter(TdxRichEditDocumentUnit::Inch), 720),
                  0.5f);
}

TEST_F(TdxInternalAPITest, AnchorsFollowEditsUntilTheDocumentIsReplaced) {
  API().SetText(u"abc");
  std::vector<int32_t> inserted;
  // Subscribed after the first SetText, so the list checked below holds just the explicit
  // paragraph insertion.
  API().ParagraphInserted.Subscribe(
      [&](const TdxParagraphEventArgs& E) { inserted.push_back(E.ParagraphIndex()); });
  // The anchor keeps a pointer to this variable, so the edits move it in place: 2 becomes 4 after
  // two characters and 5 after the paragraph mark.
  TdxDocumentModelPosition position = TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 2);
  TdxDocumentModelPositionAnchor anchor(&position);
  API().RegisterAnchor(&anchor);

  Main().InsertText(0, u"xy");
  EXPECT_EQ(position.LogPosition(), 4);
  Main().InsertParagraph(0);
  EXPECT_EQ(position.LogPosition(), 5);
  EXPECT_EQ(inserted, (std::vector<int32_t>{0}));

  API().SetText(u"new");  // a replaced document keeps no positions
  Main().InsertText(0, u"zz");
  // The two characters inserted would have made this 7 if the anchor were still registered.
  EXPECT_EQ(position.LogPosition(), 5);
  API().UnregisterAnchor(&anchor);  // already forgotten: nothing happens
}

TEST_F(TdxInternalAPITest, ASaveWithFieldsDisabledDropsTheFieldsFirst) {
  Main().InsertText(0, u"aCODEres");
  // The code runs from 1 up to but not including 5 ("CODE") and the result is the 3 characters
  // after it ("res").
  Main().CreateFieldWithResult(1, 5, 3);
  ASSERT_EQ(Main().Fields().Count(), 1);
  platform::MemoryStream kept;
  SaveDocument(Model(), kept, F::PlainText);
  EXPECT_EQ(Main().Fields().Count(), 1);  // fields allowed: the document is written as it is

  Model().DocumentCapabilities()->SetFields(TdxDocumentCapability::Disabled);
  platform::MemoryStream stream;
  // This save changes the model itself: the field goes and its result stays as ordinary text.
  SaveDocument(Model(), stream, F::PlainText);
  EXPECT_EQ(Main().Fields().Count(), 0);
  EXPECT_EQ(Content(), "ares\r");
  EXPECT_EQ(stream.Data(), kept.Data());  // the result was what plain text wrote anyway
}

TEST_F(TdxInternalAPITest, ACopyForExportPassesItsNotificationsOnAndTakesTheExportOptions) {
  auto predefined = std::make_unique<TdxPlainTextDocumentExporterOptions>();
  predefined->SetExportHiddenText(true);
  predefined->SetFieldCodeStartMarker(u"<<");
  // Taken before the move gives the object away; it serves only to compare addresses while the
  // model still owns the options.
  TdxPlainTextDocumentExporterOptions* source = predefined.get();
  TdxDocumentFormatSettings::Of(Model()).DocumentExportOptions().SetOptions(F::PlainText,
                                                                            std::move(predefined));
  API().SetText(u"body");
  TakeLog();

  std::unique_ptr<TdxDocumentModel> copy = Model().CreateDocumentModelForExport(nullptr);
  TdxDocumentFormatSettings& settings = TdxDocumentFormatSettings::Of(*copy);
  auto* options = dynamic_cast<TdxPlainTextDocumentExporterOptions*>(
      settings.DocumentExportOptions().GetOptions(F::PlainText));
  ASSERT_NE(options, nullptr);
  EXPECT_NE(options, source);  // a copy of its own
  EXPECT_TRUE(options->ExportHiddenText());
  EXPECT_EQ(options->FieldCodeStartMarker(), u"<<");

  // Saving the copy notifies the source's listeners, in order.
  platform::MemoryStream stream;
  // Nothing was subscribed on the copy, so these entries can come only through the source's
  // listeners.
  SaveDocument(*copy, stream, F::PlainText);
  EXPECT_EQ(TakeLog(), (TLog{"BeforeExport 1", "AfterExport"}));
  EXPECT_EQ(stream.Data(), Bytes("body"));

  // A copy that outlives its source notifies nobody and does not fail.
  DropModel();
  // A fresh stream, so the bytes checked are those of this save alone; the text comes from the
  // copy's own content, as the source is gone.
  platform::MemoryStream later;
  SaveDocument(*copy, later, F::PlainText);
  EXPECT_EQ(TakeLog(), TLog{});
  EXPECT_EQ(later.Data(), Bytes("body"));
}

}  // namespace
