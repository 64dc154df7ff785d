/*
 * Checks how document formats are registered, listed and freed. Import and export formats sit in
 * static lists shared by the whole process, while manager services hold the importer and exporter
 * objects that callers look up by format. The fixture tests work on formats that are already
 * started up; the plain tests drive registration, start-up and shutdown themselves and must leave
 * the lists empty again. File dialog filters and file name extensions are covered at the end.
 */
#include "richedit/formats/PictureImporter.h"
#include "richedit/formats/tests/FormatsTestSupport.h"

namespace {

// Keeps the order in which the service lists its importers, so callers can check order as well as
// content.
std::vector<TdxRichEditDocumentFormat> ImporterFormats(const IdxDocumentImportManagerService& AService) {
  std::vector<TdxRichEditDocumentFormat> result;
  for (const auto& importer : AService.GetImporters()) result.push_back(importer->Format());
  return result;
}

using F = TdxRichEditDocumentFormat;

}  // namespace

TEST_F(FormatsTest, EveryFormatButUndefinedIsSupportedAfterStartUp) {
  for (F format : {F::PlainText, F::Rtf, F::Html, F::OpenXml, F::Doc}) {
    SCOPED_TRACE(static_cast<int>(format));
    EXPECT_TRUE(TdxImportFileFormats::IsFormatSupported(format));
    EXPECT_TRUE(TdxExportFileFormats::IsFormatSupported(format));
  }
  // Undefined is a marker for no format and must not be reported as supported.
  EXPECT_FALSE(TdxImportFileFormats::IsFormatSupported(F::Undefined));
  EXPECT_FALSE(TdxExportFileFormats::IsFormatSupported(F::Undefined));
}

TEST_F(FormatsTest, FileExtensionIsTheFirstOfTheExportersFilter) {
  // Html has more than one extension, and the first in its filter is the one used for a file name.
  // An undefined format gives an empty string and no exception.
  EXPECT_EQ(ToText(TdxExportFileFormats::GetFileExtension(F::Html)), "htm");
  EXPECT_EQ(ToText(TdxExportFileFormats::GetFileExtension(F::PlainText)), "txt");
  EXPECT_EQ(ToText(TdxExportFileFormats::GetFileExtension(F::Undefined)), "");
}

TEST_F(FormatsTest, PlainTextHasNoReaderObjectButAnImporter) {
  // Null is a regular answer here, so callers must check it before use; for plain text the work
  // goes through the service's importer instead.
  EXPECT_EQ(TdxImportFileFormats::GetImporter(F::PlainText, &Model(), nullptr), nullptr);
  ASSERT_NE(ImportService()->GetImporter(F::PlainText), nullptr);
  // The options from SetupSaving are a temporary that lives to the end of this statement, so the
  // exporter is compared with null and not kept.
  EXPECT_NE(TdxExportFileFormats::GetExporter(
                F::PlainText, &Model(), ExportService()->GetExporter(F::PlainText)->SetupSaving().get()),
            nullptr);
}

TEST_F(FormatsTest, ManagersListTheirEntriesInTheFixedEnumerationOrder) {
  // Whole lists are compared, so a format that moves fails the test just like one that is lost.
  // Exporters must follow the same order.
  EXPECT_EQ(ImporterFormats(*ImportService()),
            (std::vector<F>{F::OpenXml, F::PlainText, F::Rtf, F::Doc, F::Html}));
  std::vector<F> exporters;
  for (const auto& exporter : ExportService()->GetExporters()) exporters.push_back(exporter->Format());
  EXPECT_EQ(exporters, (std::vector<F>{F::OpenXml, F::PlainText, F::Rtf, F::Doc, F::Html}));

  // This service is built on the spot and lists its picture importers without any registration
  // here.
  TdxPictureFormatsManagerService pictures;
  std::vector<TdxOfficeImageFormat> pictureFormats;
  for (const auto& importer : pictures.GetImporters()) pictureFormats.push_back(importer->Format());
  using P = TdxOfficeImageFormat;
  EXPECT_EQ(pictureFormats, (std::vector<P>{P::Png, P::Gif, P::Wmf, P::Jpeg, P::Bmp, P::Emf, P::Tiff}));
  EXPECT_EQ(ToText(pictures.GetImporter(P::Jpeg)->Filter()->ToString()),
            "JPEG File Interchange Format (*.jpg; *.jpeg)|*.jpg; *.jpeg");
  // Each picture importer makes options of its own class.
  EXPECT_NE(dynamic_cast<TdxJPEGPictureImporterOptions*>(pictures.GetImporter(P::Jpeg)->SetupLoading().get()),
            nullptr);
  // The negative half of the check: a PNG importer handing out JPEG options would pass the test
  // above but fail here.
  EXPECT_EQ(dynamic_cast<TdxJPEGPictureImporterOptions*>(pictures.GetImporter(P::Png)->SetupLoading().get()),
            nullptr);

  // Has to come last, since it empties the service that the checks above read.
  ImportService()->UnregisterAllImporters();
  EXPECT_TRUE(ImportService()->GetImporters().empty());
}

TEST_F(FormatsTest, AManagerRefusesASecondImporterForAKeyAndKeepsTheFirst) {
  const auto first = ImportService()->GetImporter(F::Rtf);
  EXPECT_THROW_MESSAGE(ImportService()->RegisterImporter(std::make_shared<TDocumentImporterDouble<F::Rtf>>()),
                       platform::InvalidOperationException, u"Duplicates not allowed");
  // Compares object identity: after the refusal the importer registered first is still in place.
  EXPECT_EQ(ImportService()->GetImporter(F::Rtf), first);
  ImportService()->UnregisterImporter(first);
  // Null is accepted and removes nothing, as the four remaining formats below confirm; they keep
  // their relative order.
  ImportService()->UnregisterImporter(nullptr);
  EXPECT_EQ(ImportService()->GetImporter(F::Rtf), nullptr);
  EXPECT_EQ(ImporterFormats(*ImportService()), (std::vector<F>{F::OpenXml, F::PlainText, F::Doc, F::Html}));
}

namespace {
// A second class for an identifier already registered.
class TSecondPlainTextFormat : public TdxImportFileFormat {
 public:
  static constexpr F ClassDocumentFormat = F::PlainText;
  F GetDocumentFormat() const override { return F::PlainText; }
  std::unique_ptr<TdxDocumentModelImporter> GetImporter(TdxDocumentModel*,
                                                        IdxImporterOptions*) const override {
    return nullptr;
  }
  std::shared_ptr<IdxDocumentImporter> GetDocumentImporter() const override {
    // Returns an RTF importer under the plain-text identifier. If this class ever won the
    // registration, the lookup for plain text would no longer find the framework's importer.
    return std::make_shared<TDocumentImporterDouble<F::Rtf>>();
  }
};
}  // namespace

TEST_F(FormatsTest, TheFirstRegistrationOfAnIdentifierWins) {
  TdxImportFileFormats::RegisterFileFormat<TSecondPlainTextFormat>();
  // Built after the second registration, so the service would show the newcomer if it had replaced
  // the first class.
  TdxDocumentImportManagerService service;
  // The plain-text importer is still the framework's, which has its own options class.
  EXPECT_NE(dynamic_cast<TdxPlainTextDocumentImporter*>(service.GetImporter(F::PlainText).get()), nullptr);
}

TEST(TdxImportFileFormats, TheListLivesFromTheFirstRegistrationToTheLastUnregistration) {
  // The list is static, so a registration left behind by an earlier test would spoil every check
  // below; stop at once in that case.
  ASSERT_FALSE(TdxImportFileFormats::HasList());
  TdxImportFileFormats::RegisterFileFormat<TImportFormatDouble<F::Rtf>>();
  TdxImportFileFormats::RegisterFileFormat<TImportFormatDouble<F::Doc>>();
  EXPECT_TRUE(TdxImportFileFormats::HasList());
  TdxImportFileFormats::UnRegisterFileFormat<TImportFormatDouble<F::Html>>();  // not registered: nothing
  TdxImportFileFormats::UnRegisterFileFormat<TImportFormatDouble<F::Rtf>>();
  // One of the two formats is still registered, so the list has to survive; removing the last one
  // frees it.
  EXPECT_TRUE(TdxImportFileFormats::HasList());
  TdxImportFileFormats::UnRegisterFileFormat<TImportFormatDouble<F::Doc>>();
  EXPECT_FALSE(TdxImportFileFormats::HasList());
  // A freed list is created anew by the next registration, so the cycle can be repeated within one
  // process.
  TdxImportFileFormats::RegisterFileFormat<TImportFormatDouble<F::Doc>>();
  EXPECT_TRUE(TdxImportFileFormats::IsFormatSupported(F::Doc));
  TdxImportFileFormats::UnRegisterFileFormat<TImportFormatDouble<F::Doc>>();
  EXPECT_FALSE(TdxImportFileFormats::HasList());
}

TEST(DocumentFormatsStartup, StartUpIsGuardedAndShutdownFreesWhatItBuilt) {
  InitializeDocumentFormats();
  InitializeDocumentFormats();  // a second start-up changes nothing
  // Both filters must exist before they are dereferenced, hence the assertions.
  ASSERT_NE(PlainTextFileDialogFilter(), nullptr);
  EXPECT_EQ(ToText(PlainTextFileDialogFilter()->ToString()), "Text Files (*.txt)|*.txt");
  ASSERT_NE(PictureFileDialogFilter(TdxOfficeImageFormat::Bmp), nullptr);
  EXPECT_EQ(ToText(PictureFileDialogFilter(TdxOfficeImageFormat::Bmp)->ToString()),
            "Windows Bitmap (*.bmp; *.dib)|*.bmp; *.dib");
  EXPECT_TRUE(TdxImportFileFormats::IsFormatSupported(F::PlainText));
  // Start-up is not counted: one shutdown undoes both calls above. Code that starts the formats
  // twice must not expect them to survive the first shutdown.
  FinalizeDocumentFormats();
  EXPECT_FALSE(TdxImportFileFormats::HasList());
  EXPECT_FALSE(TdxExportFileFormats::HasList());
  // After shutdown the filter accessors return null, so a pointer taken earlier must not be kept
  // past this point.
  EXPECT_EQ(PlainTextFileDialogFilter(), nullptr);
  EXPECT_EQ(PictureFileDialogFilter(TdxOfficeImageFormat::Bmp), nullptr);
  FinalizeDocumentFormats();  // nothing left to free
}

TEST(TdxFileDialogFilter, DialogTextsAndTheirCollection) {
  TdxFileDialogFilterCollection filters;
  EXPECT_EQ(ToText(filters.CreateFilterString()), "");
  filters.Add(std::make_unique<TdxFileDialogFilter>(u"Web", std::vector<String>{u"htm", u"html"}));
  filters.Add(std::make_unique<TdxFileDialogFilter>());  // no extensions: the all-files text
  // Each filter supplies a description and its patterns, split by a bar, and a bar also joins the
  // filters in the order added. Two filters therefore make four fields.
  EXPECT_EQ(ToText(filters.CreateFilterString()), "Web (*.htm; *.html)|*.htm; *.html|All Files (*.*)|*.*");
  EXPECT_EQ(TdxFileDialogFilter::Clone(nullptr), nullptr);
  // Extensions are matched without regard to case: html was stored, HTML is found.
  EXPECT_TRUE(filters.Items(0)->HasExtension(u"HTML"));
}

TEST(NormalizedFileExtension, LowerCasedWithoutTheDotAndOnlyFromTheFileName) {
  // Only the last dot of the file name counts, so archive.tar.GZ gives gz. A dot in a folder name
  // is ignored, and a name ending in a dot has an empty extension.
  const std::vector<std::pair<String, std::string>> cases{{u"notes.LOG", "log"},     {u"report.DOCX", "docx"},
                                                          {u"readme", ""},           {u"dir.v2/readme", ""},
                                                          {u"archive.tar.GZ", "gz"}, {u"trailing.", ""}};
  for (const auto& [name, extension] : cases)
    EXPECT_EQ(ToText(NormalizedFileExtension(name)), extension) << ToText(name);
}
