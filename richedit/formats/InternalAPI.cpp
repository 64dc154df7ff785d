/*
 * Moves a document's content between the model and its outside forms (plain text, RTF, HTML, Open
 * XML and Doc), and passes changes of the model's structure on to position anchors and event
 * subscribers. Reading runs an exporter into a string or a memory stream, and the property getters
 * keep the result in a cache until the model reports changed content. Writing a property goes
 * through ReplaceContent, which swaps the model's event handlers for the time of the write; except
 * for plain text, the value then becomes a memory stream that LoadDocumentContent imports. A
 * replaced document also drops the registered anchors, so their holders must register again.
 */
#include "richedit/formats/InternalAPI.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "platform/crypto/OLECryptoContainer.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/DocumentModelImporter.h"
#include "richedit/formats/FileFormats.h"
#include "richedit/formats/PlainText.h"
#include "richedit/model/document/DocumentModelExporter.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/ProgressIndication.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

using F = TdxRichEditDocumentFormat;

// RTF is seven-bit text. A string of RTF that holds characters above 127 (typed in, or read from
// a source that decoded it) gets them as \u escapes, which the reader takes whatever the system
// code page is; a conversion through the code page would turn every letter it lacks into "?".
// Each escape is followed by as many "?" fallback characters as the \uc count in force there
// tells the reader to skip, so the count is followed through the groups.
std::vector<uint8_t> RtfStringToBytes(const String& ARtf) {
  std::vector<uint8_t> bytes;
  bytes.reserve(ARtf.size());
  std::vector<int32_t> skipCounts;  // the \uc count of each open group
  int32_t skipCount = 1;
  const size_t length = ARtf.size();
  for (size_t i = 0; i < length; ++i) {
    const Char c = ARtf[i];
    if (c > 127) {
      const std::string escape = "\\u" + std::to_string(static_cast<int16_t>(c));
      bytes.insert(bytes.end(), escape.begin(), escape.end());
      bytes.insert(bytes.end(), static_cast<size_t>(skipCount), '?');
      continue;
    }
    bytes.push_back(static_cast<uint8_t>(c));
    if (c == u'{') {
      skipCounts.push_back(skipCount);
    } else if (c == u'}') {
      // A closing brace with no open group is copied like any other character and leaves the count
      // as it is.
      if (!skipCounts.empty()) {
        skipCount = skipCounts.back();
        skipCounts.pop_back();
      }
    } else if (c == u'\\' && i + 1 < length) {
      if (ARtf[i + 1] == u'u' && i + 2 < length && ARtf[i + 2] == u'c') {
        // This only looks ahead: i stays on the backslash, so the main loop still copies the
        // letters and digits of the control word to the output.
        size_t j = i + 3;
        int32_t value = 0;
        bool digits = false;
        while (j < length && ARtf[j] >= u'0' && ARtf[j] <= u'9') {
          // capped: a hostile count must not multiply the text
          value = std::min(value * 10 + (ARtf[j] - u'0'), 255);
          digits = true;
          ++j;
        }
        if (digits) skipCount = value;
      } else if (ARtf[i + 1] < 128 && !std::isalpha(static_cast<unsigned char>(ARtf[i + 1]))) {
        // A control symbol (\\, \{, \}): its character is no group brace or control word.
        bytes.push_back(static_cast<uint8_t>(ARtf[++i]));
      }
    }
  }
  return bytes;
}

// The converters sit at the number of their unit, which is how GetConverter finds them. The
// section and hyperlink subscriptions made here last as long as the object, while those of
// SubscribeDocumentModelEvents are taken off and put back by ReplaceContent. Each handler captures
// this, so its token is kept for the destructor.
TdxInternalAPI::TdxInternalAPI(TdxDocumentModel& ADocumentModel) : FDocumentModel(&ADocumentModel) {
  const TdxDocumentModelUnitConverter* converter = ADocumentModel.UnitConverter();
  FUnitConverters[static_cast<size_t>(TdxRichEditDocumentUnit::Document)] =
      std::make_unique<TdxDocumentsToModelUnitsConverter>(converter);
  FUnitConverters[static_cast<size_t>(TdxRichEditDocumentUnit::Inch)] =
      std::make_unique<TdxInchesToModelUnitsConverter>(converter);
  FUnitConverters[static_cast<size_t>(TdxRichEditDocumentUnit::Millimeter)] =
      std::make_unique<TdxMillimetersToModelUnitsConverter>(converter);
  FUnitConverters[static_cast<size_t>(TdxRichEditDocumentUnit::Centimeter)] =
      std::make_unique<TdxCentimetersToModelUnitsConverter>(converter);
  FUnitConverters[static_cast<size_t>(TdxRichEditDocumentUnit::Point)] =
      std::make_unique<TdxPointsToModelUnitsConverter>(converter);
  SubscribeDocumentModelEvents();
  FSectionInsertedToken = ADocumentModel.SectionInserted.Subscribe([this](int32_t AIndex) {
    if (!SectionInserted.Empty()) SectionInserted.Invoke(AIndex);
  });
  FSectionRemovedToken = ADocumentModel.SectionRemoved.Subscribe([this](int32_t AIndex) {
    if (!SectionRemoved.Empty()) SectionRemoved.Invoke(AIndex);
  });
  FHyperlinkInsertedToken = ADocumentModel.HyperlinkInfoInserted.Subscribe(
      [this](const TdxHyperlinkInfoEventArgs& E) { HyperlinkInfoInserted.Invoke(E); });
  FHyperlinkDeletedToken = ADocumentModel.HyperlinkInfoDeleted.Subscribe(
      [this](const TdxHyperlinkInfoEventArgs& E) { HyperlinkInfoDeleted.Invoke(E); });
}

// Destroying is raised first, while the subscriptions and members are still in place for its
// listeners. The model is held by a plain pointer and is used here, so it must outlive this
// object.
TdxInternalAPI::~TdxInternalAPI() {
  Destroying.Invoke();
  UnsubscribeDocumentModelEvents();
  FDocumentModel->SectionInserted.Unsubscribe(FSectionInsertedToken);
  FDocumentModel->SectionRemoved.Unsubscribe(FSectionRemovedToken);
  FDocumentModel->HyperlinkInfoInserted.Unsubscribe(FHyperlinkInsertedToken);
  FDocumentModel->HyperlinkInfoDeleted.Unsubscribe(FHyperlinkDeletedToken);
}

// Gives null when the model's API object is of another type or there is none, so the result needs
// a check before use.
TdxInternalAPI* TdxInternalAPI::Of(TdxDocumentModel& ADocumentModel) {
  return dynamic_cast<TdxInternalAPI*>(ADocumentModel.InternalAPI());
}

// Both ends of the closing of an update go to the same handler, which looks at the deferred
// changes each time. The tokens are overwritten here, so a second call must follow
// UnsubscribeDocumentModelEvents, or the earlier handlers could no longer be taken off.
void TdxInternalAPI::SubscribeDocumentModelEvents() {
  FInnerContentChangedToken = FDocumentModel->InnerContentChanged.Subscribe([this] { ResetCachedContent(); });
  FBeforeEndUpdateToken = FDocumentModel->BeforeEndDocumentUpdate.Subscribe(
      [this](const TdxDocumentUpdateCompleteEventArgs& E) { OnEndDocumentUpdate(E); });
  FAfterEndUpdateToken = FDocumentModel->AfterEndDocumentUpdate.Subscribe(
      [this](const TdxDocumentUpdateCompleteEventArgs& E) { OnEndDocumentUpdate(E); });
}

void TdxInternalAPI::UnsubscribeDocumentModelEvents() {
  FDocumentModel->InnerContentChanged.Unsubscribe(FInnerContentChangedToken);
  FDocumentModel->BeforeEndDocumentUpdate.Unsubscribe(FBeforeEndUpdateToken);
  FDocumentModel->AfterEndDocumentUpdate.Unsubscribe(FAfterEndUpdateToken);
  FInnerContentChangedToken = FBeforeEndUpdateToken = FAfterEndUpdateToken = 0;
}

// Anchors and caches

void TdxInternalAPI::ClearAnchors() { FDocumentPositions.clear(); }

// The list does not own the anchors, so an anchor must be unregistered before it is destroyed.
// Duplicates are not filtered: an anchor registered twice is notified twice and needs two calls of
// UnregisterAnchor.
void TdxInternalAPI::RegisterAnchor(TdxDocumentModelPositionAnchor* APos) {
  if (APos != nullptr) FDocumentPositions.push_back(APos);
}

// Searches from the newest entry and removes one match. The base() of a reverse iterator points
// one element past it, hence the std::next: in [A, B, C] with C found, found.base() is the end and
// next(found).base() is C. An anchor that is not in the list is ignored, which also covers one
// dropped earlier by ClearAnchors.
void TdxInternalAPI::UnregisterAnchor(TdxDocumentModelPositionAnchor* APos) {
  const auto found = std::find(FDocumentPositions.rbegin(), FDocumentPositions.rend(), APos);
  if (found != FDocumentPositions.rend()) FDocumentPositions.erase(std::next(found).base());
}

// The walk goes by index, not by iterator, so an anchor may unregister itself while it is
// notified: erasing entry i moves the later entries, which have been visited, and leaves the
// earlier ones in place. The test comes before the decrement, so an empty list makes no pass and
// the unsigned index is never used after wrapping.
template <typename TNotify>
void TdxInternalAPI::NotifyAnchors(TNotify ANotify) {
  // From the last to the first, as registered anchors are most often the newest.
  for (size_t i = FDocumentPositions.size(); i-- > 0;) ANotify(*FDocumentPositions[i]);
}

// Resetting leaves "no value", which differs from a cached empty text: the first makes the next
// getter export again, the second is a valid answer.
void TdxInternalAPI::ResetCachedContent() {
  FCachedPlainTextContent.reset();
  FCachedRtfContent.reset();
  FCachedHtmlContent.reset();
  FCachedOpenXmlContent.reset();
}

namespace {
// Both a new empty document and a loaded one count as a replacement. An update that ends without
// deferred changes is taken as none.
bool ReplacesDocument(const TdxDocumentUpdateCompleteEventArgs& E) {
  if (E.DeferredChanges == nullptr) return false;
  const TdxDocumentModelChangeActions& actions = E.DeferredChanges->ChangeActions();
  return actions.Contains(TdxDocumentModelChangeAction::RaiseEmptyDocumentCreated) ||
         actions.Contains(TdxDocumentModelChangeAction::RaiseDocumentLoaded);
}
}  // namespace

// The caches go before DocumentReplaced is raised, so a subscriber that reads Text or RtfText from
// its handler gets the new content. A replacement drops them even when RaiseContentChanged is not
// among the actions.
void TdxInternalAPI::OnEndDocumentUpdate(const TdxDocumentUpdateCompleteEventArgs& E) {
  const bool replaced = ReplacesDocument(E);
  if (replaced || (E.DeferredChanges != nullptr && E.DeferredChanges->ChangeActions().Contains(
                                                       TdxDocumentModelChangeAction::RaiseContentChanged)))
    ResetCachedContent();
  if (replaced) OnDocumentReplaced();
}

// Stands in for OnEndDocumentUpdate while ReplaceContent runs. The caches were dropped before the
// write began, so what is left to handle is the replacement itself.
void TdxInternalAPI::OnEndDocumentUpdateSetContentMode(const TdxDocumentUpdateCompleteEventArgs& E) {
  if (ReplacesDocument(E)) OnDocumentReplaced();
}

// The order matters: a subscriber may register anchors for the new content from its handler, and
// clearing after the event would throw those away.
void TdxInternalAPI::OnDocumentReplaced() {
  ClearAnchors();
  DocumentReplaced.Invoke();
}

// Units

TdxUnitConverter* TdxInternalAPI::GetConverter(TdxRichEditDocumentUnit AIndex) {
  const auto index = static_cast<size_t>(AIndex);
  // A negative value turns into a huge size_t, so the one comparison guards both ends of the
  // range. The pointer returned below stays owned by the array.
  if (index >= FUnitConverters.size())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"Index", static_cast<int32_t>(index));
  return FUnitConverters[index].get();
}

// Model units are whole numbers, so the fraction is rounded away: a converted 10.6 becomes 11. A
// value taken there and back through ModelUnitsToUnits can therefore differ slightly from the one
// given.
int32_t TdxInternalAPI::UnitsToModelUnits(const TdxUnitConverter& AConverter, float AValue) {
  return platform::RoundToInt32(AConverter.ToUnits(AValue));
}

float TdxInternalAPI::ModelUnitsToUnits(const TdxUnitConverter& AConverter, int32_t AValue) {
  return AConverter.FromUnits(static_cast<float>(AValue));
}

// Modified

bool TdxInternalAPI::Modified() { return FDocumentModel->Modified(); }

void TdxInternalAPI::SetModified(bool AValue) { FDocumentModel->SetModified(AValue); }

// Notifications

void TdxInternalAPI::RaiseBeforeImport(TdxRichEditDocumentFormat AFormat, IdxImporterOptions* AOptions) {
  ::RaiseBeforeImport(*FDocumentModel, AFormat, AOptions);
}

void TdxInternalAPI::RaiseBeforeExport(TdxRichEditDocumentFormat AFormat, IdxExporterOptions* AOptions) {
  ::RaiseBeforeExport(*FDocumentModel, AFormat, AOptions);
}

void TdxInternalAPI::RaiseAfterExport() { ::RaiseAfterExport(*FDocumentModel); }

// Options

std::unique_ptr<IdxExporterOptions> TdxInternalAPI::CreateExporterOptions(TdxRichEditDocumentFormat AFormat) {
  std::unique_ptr<IdxExporterOptions> options = TdxExportFileFormats::CreateExporterOptions(AFormat);
  if (!options) TdxRichEditExceptions::RaiseUnsupportedFormat();
  // The settings the document keeps for this format are laid over the fresh defaults; without any,
  // the defaults stand. The caller owns the new object, which is separate from the one in the
  // document's settings.
  if (const IdxExporterOptions* predefined =
          TdxDocumentFormatSettings::Of(*FDocumentModel).DocumentExportOptions().GetOptions(AFormat))
    options->CopyFrom(*predefined);
  return options;
}

// Works as CreateExporterOptions does, with the import settings of the document as the source. A
// format that has no importer options raises the unsupported format error and never yields null.
std::unique_ptr<IdxImporterOptions> TdxInternalAPI::CreateImporterOptions(TdxRichEditDocumentFormat AFormat) {
  std::unique_ptr<IdxImporterOptions> options = TdxImportFileFormats::CreateImporterOptions(AFormat);
  if (!options) TdxRichEditExceptions::RaiseUnsupportedFormat();
  if (const IdxImporterOptions* predefined =
          TdxDocumentFormatSettings::Of(*FDocumentModel).DocumentImportOptions().GetOptions(AFormat))
    options->CopyFrom(*predefined);
  return options;
}

namespace {
// Turns a missing exporter into an error, so callers can use the result without a check. It asks
// the format table directly and passes by ExporterFactory, so HTML has to go through
// CreateExporter instead.
std::unique_ptr<TdxCustomDocumentModelExporter> RequireExporter(TdxRichEditDocumentFormat AFormat,
                                                                TdxDocumentModel* ADocumentModel,
                                                                IdxExporterOptions* AOptions) {
  std::unique_ptr<TdxCustomDocumentModelExporter> exporter =
      TdxExportFileFormats::GetExporter(AFormat, ADocumentModel, AOptions);
  if (!exporter) TdxRichEditExceptions::RaiseUnsupportedFormat();
  return exporter;
}

void WriteBytes(platform::Stream& AStream, const std::vector<uint8_t>& ABytes) {
  // An empty vector may have a null data pointer, so nothing is written for it.
  if (!ABytes.empty()) AStream.WriteBuffer(ABytes.data(), static_cast<int64_t>(ABytes.size()));
}
}  // namespace

// Reading the whole document

String TdxInternalAPI::GetDocumentPlainTextContent(IdxExporterOptions* AOptions) {
  if (!TdxExportFileFormats::IsFormatSupported(F::PlainText)) TdxRichEditExceptions::RaiseUnsupportedFormat();
  // Doubles as a flag: it is set when the caller passed no options. Then the defaults are built
  // and the export events raised here; with the caller's options neither event is raised. An
  // export that throws skips the after-export event.
  std::unique_ptr<IdxExporterOptions> own;
  IdxExporterOptions* options = AOptions;
  if (options == nullptr) {
    own = CreateExporterOptions(F::PlainText);
    options = own.get();
    RaiseBeforeExport(F::PlainText, options);
  }
  const String text = RequireExporter(F::PlainText, FDocumentModel, options)->ExportSaveMemory();
  if (own) RaiseAfterExport();
  return text;
}

// The export events come with default options, as for plain text, but the two force flags let a
// caller that brings its own options ask for each event separately. The selection and field code
// flags belong to the exporter, not to the options, so they must be set before ExportSaveMemory
// runs.
String TdxInternalAPI::GetDocumentRtfContent(IdxExporterOptions* AOptions, bool ALastParagraphRunNotSelected,
                                             bool AKeepFieldCodeViewState, bool AForceRaiseBeforeExport,
                                             bool AForceRaiseAfterExport) {
  if (!TdxExportFileFormats::IsFormatSupported(F::Rtf)) TdxRichEditExceptions::RaiseUnsupportedFormat();
  std::unique_ptr<IdxExporterOptions> own;
  IdxExporterOptions* options = AOptions;
  if (options == nullptr) {
    own = CreateExporterOptions(F::Rtf);
    options = own.get();
  }
  if (own || AForceRaiseBeforeExport) RaiseBeforeExport(F::Rtf, options);
  const std::unique_ptr<TdxCustomDocumentModelExporter> exporter =
      RequireExporter(F::Rtf, FDocumentModel, options);
  exporter->SetLastParagraphRunNotSelected(ALastParagraphRunNotSelected);
  exporter->SetKeepFieldCodeViewState(AKeepFieldCodeViewState);
  const String text = exporter->ExportSaveMemory();
  if (own || AForceRaiseAfterExport) RaiseAfterExport();
  return text;
}

std::vector<uint8_t> TdxInternalAPI::GetDocumentBinaryContent(TdxRichEditDocumentFormat AFormat,
                                                              IdxExporterOptions* AOptions) {
  if (!TdxExportFileFormats::IsFormatSupported(AFormat)) TdxRichEditExceptions::RaiseUnsupportedFormat();
  // Content that the format would cut short is refused, as a save with nobody to ask is: a
  // caller of the content has no question to answer.
  if (const TdxExportLoss loss = TdxExportFileFormats::LossOnSave(AFormat, *FDocumentModel); !loss.Empty())
    throw EdxRichEditException(loss.Refusal);
  // From here on it is known that the format is supported and nothing would be cut, so a refused
  // export raises no before-export event.
  std::unique_ptr<IdxExporterOptions> own;
  IdxExporterOptions* options = AOptions;
  if (options == nullptr) {
    own = CreateExporterOptions(AFormat);
    options = own.get();
    RaiseBeforeExport(AFormat, options);
  }
  platform::MemoryStream stream;
  std::unique_ptr<TdxCustomDocumentModelExporter> exporter = CreateExporter(AFormat, options);
  if (!exporter) TdxRichEditExceptions::RaiseUnsupportedFormat();
  exporter->Export(stream);
  if (own) RaiseAfterExport();
  // Data() gives a reference to the buffer of the local stream, so a plain return would copy the
  // bytes. The stream ends here and its buffer can be moved out.
  return std::move(stream.Data());
}

std::vector<uint8_t> TdxInternalAPI::GetDocumentOpenXmlContent(IdxExporterOptions* AOptions) {
  return GetDocumentBinaryContent(F::OpenXml, AOptions);
}

std::vector<uint8_t> TdxInternalAPI::GetDocumentDocContent(IdxExporterOptions* AOptions) {
  return GetDocumentBinaryContent(F::Doc, AOptions);
}

String TdxInternalAPI::GetDocumentHtmlContent(IdxExporterOptions* AOptions) {
  const std::vector<uint8_t> bytes = GetDocumentBinaryContent(F::Html, AOptions);
  // The page is decoded in the encoding the writer used (UTF-8 unless the options say otherwise),
  // and a UTF-8 byte-order mark is no part of the text.
  std::unique_ptr<IdxExporterOptions> defaults;
  // The default options used for the export ended with that call, so a second set is built to
  // learn the encoding. It is held outside the if because the pointer below refers to it.
  if (AOptions == nullptr) defaults = CreateExporterOptions(F::Html);
  const auto* options =
      dynamic_cast<const TdxDocumentExporterOptions*>(AOptions != nullptr ? AOptions : defaults.get());
  // Options of another type carry no encoding, and CP_ACP is resolved in its place.
  int32_t codePage =
      platform::text::ResolveCodePage(options != nullptr ? options->Encoding() : platform::text::CP_ACP);
  std::span<const uint8_t> text(bytes);
  // The mark wins over the encoding in the options. The size test comes first, so a shorter page
  // is not read past its end; a page of 10 bytes with the mark is decoded from its last 7.
  if (text.size() >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF) {
    codePage = platform::text::CP_UTF8;
    text = text.subspan(3);
  }
  return platform::text::BytesToString(codePage, text);
}

// The export runs on the first read after a reset, and later reads return a copy of the kept text
// without raising export events. The RTF, HTML and Open XML getters work the same way, each with
// its own cache, and ResetCachedContent empties the four together.
String TdxInternalAPI::Text() {
  if (!FCachedPlainTextContent) FCachedPlainTextContent = GetDocumentPlainTextContent();
  return *FCachedPlainTextContent;
}

String TdxInternalAPI::RtfText() {
  if (!FCachedRtfContent) FCachedRtfContent = GetDocumentRtfContent();
  return *FCachedRtfContent;
}

String TdxInternalAPI::HtmlText() {
  if (!FCachedHtmlContent) FCachedHtmlContent = GetDocumentHtmlContent();
  return *FCachedHtmlContent;
}

std::vector<uint8_t> TdxInternalAPI::OpenXmlBytes() {
  if (!FCachedOpenXmlContent) FCachedOpenXmlContent = GetDocumentOpenXmlContent();
  return *FCachedOpenXmlContent;
}

// Writing the whole document to a stream

void TdxInternalAPI::SaveDocumentPlainTextContent(platform::Stream& AStream,
                                                  TdxPlainTextDocumentExporterOptions& AOptions) {
  if (!TdxExportFileFormats::IsFormatSupported(F::PlainText)) TdxRichEditExceptions::RaiseUnsupportedFormat();
  ::SaveDocumentPlainTextContent(*FDocumentModel, AStream, AOptions);
}

void TdxInternalAPI::SaveDocumentRtfContent(platform::Stream& AStream, IdxExporterOptions& AOptions) {
  SaveDocumentBinaryContent(F::Rtf, AStream, AOptions);
}

void TdxInternalAPI::SaveDocumentOpenXmlContent(platform::Stream& AStream, IdxExporterOptions& AOptions) {
  SaveDocumentBinaryContent(F::OpenXml, AStream, AOptions);
}

void TdxInternalAPI::SaveDocumentHtmlContent(platform::Stream& AStream, IdxExporterOptions& AOptions) {
  SaveDocumentBinaryContent(F::Html, AStream, AOptions);
}

void TdxInternalAPI::SaveDocumentDocContent(platform::Stream& AStream, IdxExporterOptions& AOptions) {
  SaveDocumentBinaryContent(F::Doc, AStream, AOptions);
}

// The caller must bring options, and both export events are raised around them, unlike in
// GetDocumentBinaryContent, which raises them for its own defaults. If the writer throws, the
// after-export event is not raised.
void TdxInternalAPI::SaveDocumentBinaryContent(TdxRichEditDocumentFormat AFormat, platform::Stream& AStream,
                                               IdxExporterOptions& AOptions) {
  if (!TdxExportFileFormats::IsFormatSupported(AFormat)) TdxRichEditExceptions::RaiseUnsupportedFormat();
  RaiseBeforeExport(AFormat, &AOptions);
  // Written in memory first, so that a writer that fails leaves the stream as it was.
  platform::MemoryStream memory;
  std::unique_ptr<TdxCustomDocumentModelExporter> exporter = CreateExporter(AFormat, &AOptions);
  if (!exporter) TdxRichEditExceptions::RaiseUnsupportedFormat();
  exporter->Export(memory);
  WriteBytes(AStream, memory.Data());
  RaiseAfterExport();
}

// Loading a whole document from a stream

void TdxInternalAPI::LoadDocumentPlainTextContent(platform::Stream& AStream,
                                                  TdxPlainTextDocumentImporterOptions& AOptions) {
  // Decodes everything before the document is touched; a failure keeps the content it had.
  ::LoadDocumentPlainTextContent(*FDocumentModel, AStream, AOptions);
}

void TdxInternalAPI::LoadDocumentRtfContent(platform::Stream& AStream, IdxImporterOptions* AOptions) {
  LoadDocumentContent(F::Rtf, AStream, AOptions);
}

void TdxInternalAPI::LoadDocumentOpenXmlContent(platform::Stream& AStream, IdxImporterOptions* AOptions) {
  LoadDocumentContent(F::OpenXml, AStream, AOptions);
}

void TdxInternalAPI::LoadDocumentHtmlContent(platform::Stream& AStream, IdxImporterOptions* AOptions) {
  LoadDocumentContent(F::Html, AStream, AOptions);
}

void TdxInternalAPI::LoadDocumentDocContent(platform::Stream& AStream, IdxImporterOptions* AOptions) {
  LoadDocumentContent(F::Doc, AStream, AOptions);
}

// The importer is requested before anything else, so an unsupported format fails without an event
// and without an update being opened. AOptions may be null here and is passed on as it is.
void TdxInternalAPI::LoadDocumentContent(TdxRichEditDocumentFormat AFormat, platform::Stream& AStream,
                                         IdxImporterOptions* AOptions) {
  std::unique_ptr<TdxDocumentModelImporter> importer = CreateImporter(AFormat, AOptions);
  if (!importer) TdxRichEditExceptions::RaiseUnsupportedFormat();
  RaiseBeforeImport(AFormat, AOptions);
  try {
    FDocumentModel->BeginUpdate();
    // EndUpdate runs whether the import succeeds or throws, and before the handlers below, so the
    // model is no longer inside this update when a failure is reported. BeginUpdate stands outside
    // the pair: if it throws, there is no update to end.
    platform::TryFinally([&] { importer->Import(&AStream); }, [&] { FDocumentModel->EndUpdate(); });
  } catch (const EdxOLECryptoContainerError&) {
    // The two special cases must come before std::exception, as the first matching handler is
    // taken and a general one placed above would report them as damaged files.
    throw;  // a wrong password: the file is not damaged, and the document stays as it was
  } catch (const platform::AbortException&) {
    throw;  // the user cancelled a question: nothing to report
  } catch (const std::exception& E) {
    // The readers touch the document only once a file has been read whole: a file that fails
    // leaves the document the user had open, as the formats' front end does.
    RaiseInvalidFormatException(*FDocumentModel, E);
    // Reporting does not replace the failure: the caller still gets the exception. The bare throw
    // keeps its real type, where "throw E" would cut it down to std::exception.
    throw;
  }
}

// Replacing the whole document

void TdxInternalAPI::SetDocumentPlainTextContentCore(const String& APlainTextContent,
                                                     TdxDocumentModelChangeType AChangeType) {
  // The text is split before the model is touched, so a failure here leaves the document as it
  // was. Whether the document allows paragraphs is handed to the splitter, as it affects how line
  // breaks can be kept.
  const std::vector<String> lines =
      SplitPlainTextLines(APlainTextContent, FDocumentModel->DocumentCapabilities()->ParagraphsAllowed());
  FDocumentModel->BeginSetContent();
  // EndSetContent must match BeginSetContent even when an insertion throws. AChangeType tells the
  // model what to report: a loaded document from SetDocumentPlainTextContent, an empty one from
  // CreateNewDocument.
  platform::TryFinally([&] { InsertPlainTextLines(*FDocumentModel->MainPieceTable(), lines); },
                       [&] { FDocumentModel->EndSetContent(AChangeType, false); });
}

void TdxInternalAPI::SetDocumentPlainTextContent(const String& APlainTextContent) {
  std::unique_ptr<IdxImporterOptions> options = CreateImporterOptions(F::PlainText);
  auto* plainText = dynamic_cast<TdxPlainTextDocumentImporterOptions*>(options.get());
  RaiseBeforeImport(F::PlainText, options.get());
  SetDocumentPlainTextContent(APlainTextContent, plainText);
}

// The options parameter has no name because it is not read: the value is already a String, so
// there are no bytes to decode. Passing null is fine.
void TdxInternalAPI::SetDocumentPlainTextContent(const String& APlainTextContent,
                                                 TdxPlainTextDocumentImporterOptions*) {
  SetDocumentPlainTextContentCore(APlainTextContent, TdxDocumentModelChangeType::LoadNewDocument);
}

void TdxInternalAPI::SetDocumentRtfContent(const String& ARtfContent) {
  std::unique_ptr<IdxImporterOptions> options = CreateImporterOptions(F::Rtf);
  RaiseBeforeImport(F::Rtf, options.get());
  SetDocumentRtfContent(ARtfContent, options.get());
}

void TdxInternalAPI::SetDocumentRtfContent(const String& ARtfContent, IdxImporterOptions* AOptions) {
  // The string goes in as seven-bit bytes, so the importer takes the same path as for a file and
  // no code page is involved in this step.
  platform::MemoryStream stream(RtfStringToBytes(ARtfContent));
  LoadDocumentRtfContent(stream, AOptions);
}

void TdxInternalAPI::SetDocumentHtmlContent(const String& AContent) {
  std::unique_ptr<IdxImporterOptions> options = CreateImporterOptions(F::Html);
  RaiseBeforeImport(F::Html, options.get());
  SetDocumentHtmlContent(AContent, options.get());
}

void TdxInternalAPI::SetDocumentHtmlContent(const String& AContent, IdxImporterOptions* AOptions) {
  const auto* document = dynamic_cast<const TdxDocumentImporterOptions*>(AOptions);
  // The text is encoded with the code page named by the same options the importer receives, so
  // both sides start from one setting. Null options, or options of another type, fall back to
  // CP_ACP.
  const int32_t encoding =
      platform::text::ResolveCodePage(document != nullptr ? document->Encoding() : platform::text::CP_ACP);
  platform::MemoryStream stream(platform::text::StringToBytes(encoding, AContent));
  LoadDocumentHtmlContent(stream, AOptions);
}

void TdxInternalAPI::SetDocumentOpenXmlContent(const std::vector<uint8_t>& AContent) {
  std::unique_ptr<IdxImporterOptions> options = CreateImporterOptions(F::OpenXml);
  RaiseBeforeImport(F::OpenXml, options.get());
  SetDocumentOpenXmlContent(AContent, options.get());
}

void TdxInternalAPI::SetDocumentOpenXmlContent(const std::vector<uint8_t>& AContent,
                                               IdxImporterOptions* AOptions) {
  platform::MemoryStream stream(AContent);
  LoadDocumentOpenXmlContent(stream, AOptions);
}

void TdxInternalAPI::SetDocumentDocContent(const std::vector<uint8_t>& AContent) {
  std::unique_ptr<IdxImporterOptions> options = CreateImporterOptions(F::Doc);
  RaiseBeforeImport(F::Doc, options.get());
  SetDocumentDocContent(AContent, options.get());
}

void TdxInternalAPI::SetDocumentDocContent(const std::vector<uint8_t>& AContent,
                                           IdxImporterOptions* AOptions) {
  platform::MemoryStream stream(AContent);
  LoadDocumentDocContent(stream, AOptions);
}

// The outer update groups the reset of the save settings, the empty content and the change of the
// active piece table, so they close as one. EndUpdate runs even if one of the steps throws.
void TdxInternalAPI::CreateNewDocument() {
  FDocumentModel->BeginUpdate();
  platform::TryFinally(
      [&] {
        TdxDocumentSaveOptions& saveOptions =
            TdxDocumentFormatSettings::Of(*FDocumentModel).DocumentSaveOptions();
        // The name and format of the former file are forgotten, so that the new document is not
        // tied to it.
        saveOptions.SetCurrentFileName(String());
        saveOptions.SetCurrentFormat(F::Undefined);
        SetDocumentPlainTextContentCore(String(), TdxDocumentModelChangeType::CreateEmptyDocument);
        // Comes after the content is set, because the piece table active until now may belong to
        // the content that was just replaced.
        FDocumentModel->SetActivePieceTable(FDocumentModel->MainPieceTable(), nullptr);
      },
      [&] { FDocumentModel->EndUpdate(); });
}

// Property writes

template <typename TSetContent>
void TdxInternalAPI::ReplaceContent(TSetContent ASetContent) {
  // Dropped by hand, since the handlers that would do it during the write are taken off on the
  // next line.
  ResetCachedContent();
  UnsubscribeDocumentModelEvents();
  const auto setContentMode = [this](const TdxDocumentUpdateCompleteEventArgs& E) {
    OnEndDocumentUpdateSetContentMode(E);
  };
  const auto beforeToken = FDocumentModel->BeforeEndDocumentUpdate.Subscribe(setContentMode);
  const auto afterToken = FDocumentModel->AfterEndDocumentUpdate.Subscribe(setContentMode);
  const std::shared_ptr<IdxRichEditProgressIndicationService> progress =
      FDocumentModel->GetService<IdxRichEditProgressIndicationService>();
  // The service is optional. The shared pointer is held to the end, so the object suspended here
  // is also the one resumed in the cleanup.
  if (progress) progress->SuspendProgressIndication();
  platform::TryFinally(ASetContent, [&] {
    if (progress) progress->ResumeProgressIndication();
    FDocumentModel->BeforeEndDocumentUpdate.Unsubscribe(beforeToken);
    FDocumentModel->AfterEndDocumentUpdate.Unsubscribe(afterToken);
    SubscribeDocumentModelEvents();
  });
}

void TdxInternalAPI::SetText(const String& AValue) {
  // Writing back the value last read is skipped, which spares a reload. An empty text is the
  // exception: a document can export as an empty string without being empty, and then writing an
  // empty string must still clear it. Without a cached text there is nothing to compare, and the
  // write goes ahead.
  if (FCachedPlainTextContent && *FCachedPlainTextContent == AValue &&
      (!FCachedPlainTextContent->empty() || FDocumentModel->IsEmpty()))
    return;
  ReplaceContent([&] { SetDocumentPlainTextContent(AValue); });
}

void TdxInternalAPI::SetRtfText(const String& AValue) {
  // The comparison is with the cached export, not with a new one: if RtfText has not been read
  // since the last change, even an equal value is loaded again.
  if (FCachedRtfContent && *FCachedRtfContent == AValue) return;
  // An empty string is no RTF document that could be parsed, so it means "clear" and takes the
  // plain text route. The HTML and Open XML setters do the same.
  if (AValue.empty()) return SetText(String());
  ReplaceContent([&] { SetDocumentRtfContent(AValue); });
}

void TdxInternalAPI::SetHtmlText(const String& AValue) {
  if (FCachedHtmlContent && *FCachedHtmlContent == AValue) return;
  if (AValue.empty()) return SetText(String());
  ReplaceContent([&] { SetDocumentHtmlContent(AValue); });
}

void TdxInternalAPI::SetOpenXmlBytes(const std::vector<uint8_t>& AValue) {
  if (FCachedOpenXmlContent && *FCachedOpenXmlContent == AValue) return;
  if (AValue.empty()) return SetText(String());
  ReplaceContent([&] { SetDocumentOpenXmlContent(AValue); });
}

// Structure notifications

void TdxInternalAPI::RaiseParagraphEvent(platform::MulticastEvent<const TdxParagraphEventArgs&>& AEvent,
                                         TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                         int32_t ASectionIndex) {
  // With no subscriber the arguments are not built. Mind the order of the indexes: this method
  // takes the paragraph before the section, while the event arguments take the section first. All
  // are int32_t, so the compiler would not notice a swap.
  if (AEvent.Empty()) return;
  AEvent.Invoke(TdxParagraphEventArgs(APieceTable, ASectionIndex, AParagraphIndex));
}

// The anchors move first, so subscribers of the event see positions that already fit the new
// structure. The two receive different indexes: the anchors get AParagraphIndex, the event
// AActualParagraphIndex.
void TdxInternalAPI::OnParagraphInserted(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                         int32_t AParagraphIndex, int32_t ARunIndex, const TdxTableCell*,
                                         bool, int32_t AActualParagraphIndex,
                                         int32_t AHistoryNotificationId) {
  NotifyAnchors([&](TdxDocumentModelPositionAnchor& A) {
    A.OnParagraphInserted(APieceTable, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  });
  RaiseParagraphEvent(ParagraphInserted, APieceTable, AActualParagraphIndex, ASectionIndex);
}

void TdxInternalAPI::OnParagraphRemoved(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                        int32_t AParagraphIndex, int32_t, int32_t AHistoryNotificationId) {
  NotifyAnchors([&](TdxDocumentModelPositionAnchor& A) {
    A.OnParagraphRemoved(APieceTable, AParagraphIndex, AHistoryNotificationId);
  });
  RaiseParagraphEvent(ParagraphRemoved, APieceTable, AParagraphIndex, ASectionIndex);
}

void TdxInternalAPI::OnParagraphMerged(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                       int32_t AParagraphIndex, int32_t ARunIndex,
                                       int32_t AHistoryNotificationId) {
  NotifyAnchors([&](TdxDocumentModelPositionAnchor& A) {
    A.OnParagraphMerged(APieceTable, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  });
  RaiseParagraphEvent(ParagraphMerged, APieceTable, AParagraphIndex, ASectionIndex);
}

// Changes to runs go to the anchors alone, with no event raised from here. The unnamed parameter
// is one the anchors do not take; the other run notifications below follow the same pattern.
void TdxInternalAPI::OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t, int32_t ANewRunIndex,
                                   int32_t ALength, int32_t AHistoryNotificationId) {
  NotifyAnchors([&](TdxDocumentModelPositionAnchor& A) {
    A.OnRunInserted(APieceTable, ANewRunIndex, ALength, AHistoryNotificationId);
  });
}

void TdxInternalAPI::OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t, int32_t ARunIndex,
                                  int32_t ALength, int32_t AHistoryNotificationId) {
  NotifyAnchors([&](TdxDocumentModelPositionAnchor& A) {
    A.OnRunRemoved(APieceTable, ARunIndex, ALength, AHistoryNotificationId);
  });
}

// Unlike insertion and removal, splitting and the joining and merging below carry no history
// notification id.
void TdxInternalAPI::OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t, int32_t ARunIndex,
                                int32_t ASplitOffset) {
  NotifyAnchors(
      [&](TdxDocumentModelPositionAnchor& A) { A.OnRunSplit(APieceTable, ARunIndex, ASplitOffset); });
}

void TdxInternalAPI::OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t, int32_t AJoinedRunIndex,
                                 int32_t ASplitOffset, int32_t ATailRunLength) {
  NotifyAnchors([&](TdxDocumentModelPositionAnchor& A) {
    A.OnRunJoined(APieceTable, AJoinedRunIndex, ASplitOffset, ATailRunLength);
  });
}

void TdxInternalAPI::OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t, int32_t ARunIndex,
                                 int32_t ADeltaRunLength) {
  NotifyAnchors(
      [&](TdxDocumentModelPositionAnchor& A) { A.OnRunMerged(APieceTable, ARunIndex, ADeltaRunLength); });
}

void TdxInternalAPI::OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t, int32_t ARunIndex,
                                   int32_t ADeltaRunLength) {
  NotifyAnchors(
      [&](TdxDocumentModelPositionAnchor& A) { A.OnRunUnmerged(APieceTable, ARunIndex, ADeltaRunLength); });
}

// Fields are the reverse of runs: subscribers are told, the anchors are not.
void TdxInternalAPI::OnFieldInserted(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) {
  RaiseFieldInserted(APieceTable, AFieldIndex);
}

void TdxInternalAPI::OnFieldRemoved(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) {
  RaiseFieldRemoved(APieceTable, AFieldIndex);
}

void TdxInternalAPI::RaiseFieldInserted(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) {
  if (!FieldInserted.Empty()) FieldInserted.Invoke(TdxFieldEventArgs(APieceTable, AFieldIndex));
}

void TdxInternalAPI::RaiseFieldRemoved(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) {
  if (!FieldRemoved.Empty()) FieldRemoved.Invoke(TdxFieldEventArgs(APieceTable, AFieldIndex));
}

void RegisterInternalAPIFactory() {
  // The factory captures nothing and hands ownership of the new object to its caller. Register it
  // before a model asks for its API; UnregisterInternalAPIFactory puts null in its place.
  TdxCustomInternalAPI::RegisterFactory(
      [](TdxDocumentModel& ADocumentModel) -> std::unique_ptr<TdxCustomInternalAPI> {
        return std::make_unique<TdxInternalAPI>(ADocumentModel);
      });
}

void UnregisterInternalAPIFactory() { TdxCustomInternalAPI::RegisterFactory(nullptr); }

// Works on the model passed in, not on FDocumentModel, because CreateImporter calls it through
// ImporterFactory(), and that object need not be the one that owns the document.
std::unique_ptr<TdxDocumentModelImporter> TdxInternalAPI::CreateHtmlImporter(TdxDocumentModel* ADocumentModel,
                                                                             IdxImporterOptions* AOptions) {
  return TdxImportFileFormats::GetImporter(TdxRichEditDocumentFormat::Html, ADocumentModel, AOptions);
}

std::unique_ptr<TdxCustomDocumentModelExporter> TdxInternalAPI::CreateHtmlExporter(
    TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions) {
  return TdxExportFileFormats::GetExporter(TdxRichEditDocumentFormat::Html, ADocumentModel, AOptions);
}

// HTML goes through ImporterFactory(), so the reader for it can be supplied by another object; the
// other formats come from the format table. The result can be null, and LoadDocumentContent turns
// that into the unsupported format error.
std::unique_ptr<TdxDocumentModelImporter> TdxInternalAPI::CreateImporter(TdxRichEditDocumentFormat AFormat,
                                                                         IdxImporterOptions* AOptions) {
  if (AFormat == TdxRichEditDocumentFormat::Html)
    return ImporterFactory()->CreateHtmlImporter(FDocumentModel, AOptions);
  return TdxImportFileFormats::GetImporter(AFormat, FDocumentModel, AOptions);
}

// The counterpart of CreateImporter for writing, and its result needs the same null check.
// GetDocumentBinaryContent and SaveDocumentBinaryContent both use it, so reading HTML and saving
// it get their writer from the same place.
std::unique_ptr<TdxCustomDocumentModelExporter> TdxInternalAPI::CreateExporter(
    TdxRichEditDocumentFormat AFormat, IdxExporterOptions* AOptions) {
  if (AFormat == TdxRichEditDocumentFormat::Html)
    return ExporterFactory()->CreateHtmlExporter(FDocumentModel, AOptions);
  return TdxExportFileFormats::GetExporter(AFormat, FDocumentModel, AOptions);
}
