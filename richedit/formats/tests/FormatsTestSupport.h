/*
 * Sets up the program's document formats for tests without real RTF, DOC, DOCX or HTML code.
 * Templates keyed by format build a double reader and writer for these four from one traits
 * struct, and StartFormats registers them next to the framework's plain text format. The doubles
 * hold no state of their own: what was loaded, and whether a save should fail, lives in the
 * statics of TFormatDoubleLog. The FormatsTest fixture brings up the formats, the scripted user
 * interface and the model's services in that order, and takes the global parts down before its own
 * members die.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Localizer.h"
#include "platform/core/String.h"
#include "platform/testing/TestSupport.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/FileFormats.h"
#include "richedit/formats/ImportExportHelper.h"
#include "richedit/formats/PlainText.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"

// Stand-ins for the formats whose readers and writers are not built yet: each loads by
// recording its format and saves by writing its name, or fails midway when told to.
struct TFormatDoubleLog {
  // Static, so it outlives a test until SetUp empties it. Plain text goes through the framework's
  // own reader and leaves no entry here.
  static inline std::vector<TdxRichEditDocumentFormat> Loaded;
  static inline bool FailSaveMidway = false;
};

// Declared without a body, so a double for a format that has no specialization fails to compile
// instead of failing at run time.
template <TdxRichEditDocumentFormat AFormat>
struct TFormatDoubleTraits;

template <>
struct TFormatDoubleTraits<TdxRichEditDocumentFormat::Rtf> {
  static const platform::ResourceString& Description() { return sdxRichEditFileFilterDescription_RtfFiles; }
  static std::vector<String> Extensions() { return {u"rtf"}; }
  static constexpr bool SupportsEncryption = false;
};
template <>
struct TFormatDoubleTraits<TdxRichEditDocumentFormat::Doc> {
  static const platform::ResourceString& Description() { return sdxRichEditFileFilterDescription_DocFiles; }
  static std::vector<String> Extensions() { return {u"doc"}; }
  static constexpr bool SupportsEncryption = false;
};
template <>
struct TFormatDoubleTraits<TdxRichEditDocumentFormat::OpenXml> {
  static const platform::ResourceString& Description() {
    return sdxRichEditFileFilterDescription_OpenXmlFiles;
  }
  static std::vector<String> Extensions() { return {u"docx"}; }
  // True for this one of the four: saving a password-protected model as DOCX asks nothing, while
  // the other three make the user confirm.
  static constexpr bool SupportsEncryption = true;
};
template <>
struct TFormatDoubleTraits<TdxRichEditDocumentFormat::Html> {
  static const platform::ResourceString& Description() { return sdxRichEditFileFilterDescription_HtmlFiles; }
  // The order counts: the dialog shows "*.htm; *.html", and a name saved as HTML without an
  // extension gets the first one, as in page.htm.
  static std::vector<String> Extensions() { return {u"htm", u"html"}; }
  static constexpr bool SupportsEncryption = false;
};

// The filter is built at the first call and kept until the program ends, so the pointer stays
// valid after the importer or exporter that returned it is gone. Both doubles of a format return
// the same address.
template <TdxRichEditDocumentFormat AFormat>
const TdxFileDialogFilter* DoubleFilter() {
  using TTraits = TFormatDoubleTraits<AFormat>;
  static const TdxFileDialogFilter filter(platform::GetResourceString(TTraits::Description()),
                                          TTraits::Extensions());
  return &filter;
}

template <TdxRichEditDocumentFormat AFormat>
class TDocumentImporterDouble : public IdxDocumentImporter {
 public:
  const TdxFileDialogFilter* Filter() const override { return DoubleFilter<AFormat>(); }
  std::unique_ptr<IdxImporterOptions> SetupLoading() const override {
    return std::make_unique<TdxDocumentImporterOptions>();
  }
  TdxRichEditDocumentFormat Format() const override { return AFormat; }
  // Reads nothing from the stream and leaves the model alone, so a test learns of the load from
  // the log and from the result, which is true whatever the content.
  bool LoadDocument(TdxDocumentModel*, platform::Stream&, IdxImporterOptions*) override {
    TFormatDoubleLog::Loaded.push_back(AFormat);
    return true;
  }
};

template <TdxRichEditDocumentFormat AFormat>
class TDocumentExporterDouble : public IdxExporter {
 public:
  const TdxFileDialogFilter* Filter() const override { return DoubleFilter<AFormat>(); }
  TdxRichEditDocumentFormat Format() const override { return AFormat; }
  bool SupportsEncryption() const override { return TFormatDoubleTraits<AFormat>::SupportsEncryption; }
  std::unique_ptr<IdxExporterOptions> SetupSaving() const override {
    return std::make_unique<TdxDocumentExporterOptions>();
  }
  // Writes first and fails afterwards, so a failed save has already put bytes into the stream. The
  // number is the format's enum value: HTML gives "saved as 3". Tests compare this text, so
  // renumbering the enum means changing them.
  bool SaveDocument(TdxDocumentModel*, platform::Stream& AStream, IdxExporterOptions*) override {
    const std::string text = "saved as " + std::to_string(static_cast<int>(AFormat));
    AStream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    if (TFormatDoubleLog::FailSaveMidway) throw platform::IOException(u"disk full");
    return true;
  }
};

template <TdxRichEditDocumentFormat AFormat>
class TImportFormatDouble : public TdxImportFileFormat {
 public:
  static constexpr TdxRichEditDocumentFormat ClassDocumentFormat = AFormat;
  TdxRichEditDocumentFormat GetDocumentFormat() const override { return AFormat; }
  // Null on purpose of the double: loading has to go through GetDocumentImporter.
  std::unique_ptr<TdxDocumentModelImporter> GetImporter(TdxDocumentModel*,
                                                        IdxImporterOptions*) const override {
    return nullptr;
  }
  // Makes a new object at each call, so anything a test wants to see afterwards must be kept
  // outside the double.
  std::shared_ptr<IdxDocumentImporter> GetDocumentImporter() const override {
    return std::make_shared<TDocumentImporterDouble<AFormat>>();
  }
};

template <TdxRichEditDocumentFormat AFormat>
class TExportFormatDouble : public TdxExportFileFormat {
 public:
  static constexpr TdxRichEditDocumentFormat ClassDocumentFormat = AFormat;
  TdxRichEditDocumentFormat GetDocumentFormat() const override { return AFormat; }
  std::unique_ptr<TdxCustomDocumentModelExporter> GetExporter(TdxDocumentModel*,
                                                              IdxExporterOptions*) const override {
    return nullptr;
  }
  std::shared_ptr<IdxExporter> GetDocumentExporter() const override {
    return std::make_shared<TDocumentExporterDouble<AFormat>>();
  }
};

template <TdxRichEditDocumentFormat AFormat>
void RegisterFormatDouble() {
  TdxImportFileFormats::RegisterFileFormat<TImportFormatDouble<AFormat>>();
  TdxExportFileFormats::RegisterFileFormat<TExportFormatDouble<AFormat>>();
}

// Takes the pair out in the reverse order of RegisterFormatDouble.
template <TdxRichEditDocumentFormat AFormat>
void UnRegisterFormatDouble() {
  TdxExportFileFormats::UnRegisterFileFormat<TExportFormatDouble<AFormat>>();
  TdxImportFileFormats::UnRegisterFileFormat<TImportFormatDouble<AFormat>>();
}

// The program's start-up as it will be once every format exists: plain text from the framework,
// then RTF, DOC, DOCX and HTML in their start-up order.
inline void StartFormats() {
  // Registration order is not dialog order: the open dialog lists DOCX first, then text, RTF, DOC
  // and HTML.
  InitializeDocumentFormats();
  RegisterFormatDouble<TdxRichEditDocumentFormat::Rtf>();
  RegisterFormatDouble<TdxRichEditDocumentFormat::Doc>();
  RegisterFormatDouble<TdxRichEditDocumentFormat::OpenXml>();
  RegisterFormatDouble<TdxRichEditDocumentFormat::Html>();
}

// Undoes StartFormats step by step from the end, so the framework's own formats go last. A format
// added there needs its counterpart here.
inline void StopFormats() {
  UnRegisterFormatDouble<TdxRichEditDocumentFormat::Html>();
  UnRegisterFormatDouble<TdxRichEditDocumentFormat::OpenXml>();
  UnRegisterFormatDouble<TdxRichEditDocumentFormat::Doc>();
  UnRegisterFormatDouble<TdxRichEditDocumentFormat::Rtf>();
  FinalizeDocumentFormats();
}

// The user interface as a test sees it: scripted dialog answers, a record of what was shown.
class TUserInterfaceDouble : public IdxImportExportUserInterface {
 public:
  // The dialog is recorded before the answers go in, and also when the test cancels, so
  // LastOpenDialog shows what the helper prepared and not what the user chose.
  bool ShowOpenFileDialog(TdxOpenFileDialog& ADialog, TdxWindowHandle) override {
    LastOpenDialog = ADialog;
    ++OpenDialogCount;
    if (!Accept) return false;
    ADialog.FileName = FileName;
    // Dialog entries count from 1, which leaves 0 free to mean that the user chose none.
    if (FilterIndex > 0) ADialog.FilterIndex = FilterIndex;
    return true;
  }
  bool ShowSaveFileDialog(TdxSaveFileDialog& ADialog, TdxWindowHandle) override {
    LastSaveDialog = ADialog;
    if (!Accept) return false;
    ADialog.FileName = FileName;
    if (FilterIndex > 0) ADialog.FilterIndex = FilterIndex;
    return true;
  }
  // One call adds one entry, so the size of Questions tells how often the user was asked.
  bool ConfirmWarning(const String& AText, TdxWindowHandle) override {
    Questions.push_back(AText);
    return Answer;
  }
  void RepaintWindow(TdxWindowHandle) override {}

  bool Accept = true;
  String FileName;
  int32_t FilterIndex = 0;  // 0: keep the preselected entry
  bool Answer = true;
  int32_t OpenDialogCount = 0;
  TdxOpenFileDialog LastOpenDialog;
  TdxSaveFileDialog LastSaveDialog;
  std::vector<String> Questions;
};

// Every test runs between a start-up and a shutdown, with a fresh user interface double.
class FormatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartFormats();
    SetImportExportUserInterface(&FUserInterface);
    // GoogleTest makes a new fixture for each test, but these statics would carry over from the
    // test before.
    TFormatDoubleLog::Loaded.clear();
    TFormatDoubleLog::FailSaveMidway = false;
    AddDocumentFormatServices(FModel);
  }
  // Runs while the members still exist, so the global pointer to FUserInterface is cleared before
  // that object is destroyed.
  void TearDown() override {
    SetImportExportUserInterface(nullptr);
    StopFormats();
  }

  TdxDocumentModel& Model() { return FModel; }
  TUserInterfaceDouble& UserInterface() { return FUserInterface; }
  std::shared_ptr<IdxDocumentImportManagerService> ImportService() {
    return FModel.GetService<IdxDocumentImportManagerService>();
  }
  std::shared_ptr<IdxDocumentExportManagerService> ExportService() {
    return FModel.GetService<IdxDocumentExportManagerService>();
  }

 private:
  TUserInterfaceDouble FUserInterface;
  TdxDocumentModel FModel;
};

inline std::string ToText(const String& AText) { return platform::ToUtf8(AText); }

// Each char becomes its byte value, so \xD0 gives 208 even where char is signed. A literal passed
// here ends at its first zero byte.
inline std::vector<uint8_t> Bytes(std::string_view AText) {
  return std::vector<uint8_t>(AText.begin(), AText.end());
}
