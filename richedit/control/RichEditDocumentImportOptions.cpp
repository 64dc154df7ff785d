/*
 * Gives a document one container of reader options and one of writer options, whose groups for
 * five formats are the objects in the document's shared format settings, not copies of them. The
 * typed accessors go through Group, which finds, converts or creates a group in those settings.
 * Lookup by format, copying and resetting are built on the accessors, so they too create what is
 * missing. The containers are services of the document and are reached through Of. The Mht,
 * OpenDocument and WordML groups belong to the container itself and take no part in lookup,
 * copying or reset.
 */
#include "richedit/control/RichEditDocumentImportOptions.h"

#include <type_traits>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace detail_document_import_options {

using F = TdxRichEditDocumentFormat;

// The formats that have a reader and a writer, in the order the containers reset them.
constexpr F kListedFormats[] = {F::PlainText, F::Rtf, F::Html, F::OpenXml, F::Doc};

// The document's group of the format as the class T: made when missing, and when the one there
// is of another class, made anew from what the two share.
template <typename T, typename TOptions>
T& Group(TdxPredefinedFormatOptions<TOptions>& AOptions, F AFormat) {
  // Read before SetOptions below, which puts another object in this slot; the old group must have
  // been copied from by then.
  TOptions* current = AOptions.GetOptions(AFormat);
  // A cast of null gives null, so a missing group and one of another class both go on to the
  // creation below. A class derived from T is accepted as it is.
  if (auto* typed = dynamic_cast<T*>(current)) return *typed;
  auto created = std::make_unique<T>();
  if (current != nullptr) created->CopyFrom(*current);
  // Taken before the move, which leaves created empty. Moving a unique_ptr does not move the
  // object it points to, so the reference still names the group now owned by AOptions.
  T& result = *created;
  AOptions.SetOptions(AFormat, std::move(created));
  return result;
}

// A container kept in the document's service manager, made on first use.
template <typename T>
T& ContainerOf(TdxDocumentModel& ADocumentModel) {
  std::shared_ptr<T> container = ADocumentModel.GetService<T>();
  if (!container) {
    ADocumentModel.AddService<T>(std::make_shared<T>(ADocumentModel));
    // Looked up again so that the reference returned is to the object the service manager holds.
    // The local pointer ends with this call; the manager's share is what keeps the container alive
    // for the caller.
    container = ADocumentModel.GetService<T>();
  }
  if (!container) TdxRichEditExceptions::RaiseInternalError();
  return *container;
}

// The group of a listed format in either container; none for the others.
template <typename TOptions, typename TContainer>
TOptions* ListedGroup(const TContainer& AContainer, F AFormat) {
  // Each case calls a typed accessor, so a mere lookup may create or convert a group in the
  // document's settings. For the five cases the result is never null, which the copy loops further
  // down rely on.
  switch (AFormat) {
    case F::Rtf:
      return &AContainer.Rtf();
    case F::PlainText:
      return &AContainer.PlainText();
    case F::Html:
      return &AContainer.Html();
    case F::OpenXml:
      return &AContainer.OpenXml();
    case F::Doc:
      return &AContainer.Doc();
    default:
      return nullptr;
  }
}

// The defaults put into each listed group in place: whoever holds a group keeps holding the
// document's.
template <typename TContainer>
void ResetListedGroups(const TContainer& AContainer) {
  AContainer.Rtf().Reset();
  AContainer.PlainText().Reset();
  AContainer.Html().Reset();
  AContainer.OpenXml().Reset();
  AContainer.Doc().Reset();
}

std::shared_ptr<TdxDocumentFormatSettings> SettingsOf(TdxDocumentModel& ADocumentModel) {
  // The result is dropped: the call is made so that the lookup after it finds the settings. The
  // container needs the shared_ptr from that lookup because it keeps a share in the settings as a
  // member.
  TdxDocumentFormatSettings::Of(ADocumentModel);
  std::shared_ptr<TdxDocumentFormatSettings> settings =
      ADocumentModel.GetService<TdxDocumentFormatSettings>();
  if (!settings) TdxRichEditExceptions::RaiseInternalError();
  return settings;
}

}  // namespace detail_document_import_options

using detail_document_import_options::Group;
using detail_document_import_options::kListedFormats;
using detail_document_import_options::ListedGroup;
using detail_document_import_options::ResetListedGroups;

// The groups without a reader or writer

TdxRichEditDocumentFormat TdxMhtDocumentImporterOptions::Format() const {
  // Nothing is returned after the raise, so this and the five methods like it depend on the raise
  // never coming back.
  TdxRichEditExceptions::RaiseNotImplemented();
}
TdxRichEditDocumentFormat TdxOpenDocumentImporterOptions::Format() const {
  TdxRichEditExceptions::RaiseNotImplemented();
}
TdxRichEditDocumentFormat TdxWordMLDocumentImporterOptions::Format() const {
  TdxRichEditExceptions::RaiseNotImplemented();
}
TdxRichEditDocumentFormat TdxMhtDocumentExporterOptions::Format() const {
  TdxRichEditExceptions::RaiseNotImplemented();
}
TdxRichEditDocumentFormat TdxOpenDocumentExporterOptions::Format() const {
  TdxRichEditExceptions::RaiseNotImplemented();
}
TdxRichEditDocumentFormat TdxWordMLDocumentExporterOptions::Format() const {
  TdxRichEditExceptions::RaiseNotImplemented();
}

// The import container

TdxRichEditDocumentImportOptions::TdxRichEditDocumentImportOptions(TdxDocumentModel& ADocumentModel)
    : FSettings(detail_document_import_options::SettingsOf(ADocumentModel)),
      FMht(std::make_unique<TdxMhtDocumentImporterOptions>()),
      FOpenDocument(std::make_unique<TdxOpenDocumentImporterOptions>()),
      FWordML(std::make_unique<TdxWordMLDocumentImporterOptions>()) {}

TdxRichEditDocumentImportOptions& TdxRichEditDocumentImportOptions::Of(TdxDocumentModel& ADocumentModel) {
  return detail_document_import_options::ContainerOf<TdxRichEditDocumentImportOptions>(ADocumentModel);
}

// Const covers the container alone: through FSettings this and the other typed accessors may still
// put a new group into the document's settings. Code that holds a group of another class for the
// format loses it at that moment.
TdxRtfDocumentImporterOptions& TdxRichEditDocumentImportOptions::Rtf() const {
  return Group<TdxRtfDocumentImporterOptions>(FSettings->DocumentImportOptions(),
                                              TdxRichEditDocumentFormat::Rtf);
}

TdxPlainTextDocumentImporterOptions& TdxRichEditDocumentImportOptions::PlainText() const {
  return Group<TdxPlainTextDocumentImporterOptions>(FSettings->DocumentImportOptions(),
                                                    TdxRichEditDocumentFormat::PlainText);
}

TdxHtmlDocumentImporterOptions& TdxRichEditDocumentImportOptions::Html() const {
  return Group<TdxHtmlDocumentImporterOptions>(FSettings->DocumentImportOptions(),
                                               TdxRichEditDocumentFormat::Html);
}

TdxDocDocumentImporterOptions& TdxRichEditDocumentImportOptions::Doc() const {
  return Group<TdxDocDocumentImporterOptions>(FSettings->DocumentImportOptions(),
                                              TdxRichEditDocumentFormat::Doc);
}

TdxOpenXmlDocumentImporterOptions& TdxRichEditDocumentImportOptions::OpenXml() const {
  return Group<TdxOpenXmlDocumentImporterOptions>(FSettings->DocumentImportOptions(),
                                                  TdxRichEditDocumentFormat::OpenXml);
}

IdxImporterOptions* TdxRichEditDocumentImportOptions::GetOptions(TdxRichEditDocumentFormat AFormat) const {
  return ListedGroup<IdxImporterOptions>(*this, AFormat);
}

void TdxRichEditDocumentImportOptions::Assign(const TdxRichEditNotificationOptions* ASource) {
  const auto* source = dynamic_cast<const TdxRichEditDocumentImportOptions*>(ASource);
  // A null source, a source of another class and the container itself are all left to the base
  // class; no group is copied on this path.
  if (source == nullptr || source == this) {
    TdxRichEditNotificationOptions::Assign(ASource);
    return;
  }
  // The group copies and the fallback change share one update of this container. The groups
  // announce their own changes, so the fallback is the one value here that goes through the
  // container's SetValue.
  InUpdate([&] {
    // Both lookups are dereferenced unchecked. That holds while every entry of kListedFormats has
    // a case in ListedGroup; a format added to the array alone would give a null pointer here.
    for (TdxRichEditDocumentFormat format : kListedFormats)
      GetOptions(format)->CopyFrom(*source->GetOptions(format));
    SetFallbackFormat(source->FallbackFormat());
  });
}

void TdxRichEditDocumentImportOptions::DoReset() {
  ResetListedGroups(*this);
  // The fallback is a field of this container and not part of the shared settings, so resetting
  // the groups does not touch it. The setter is used so that a change is announced.
  SetFallbackFormat(TdxRichEditDocumentFormat::PlainText);
}

// The export container

TdxRichEditDocumentExportOptions::TdxRichEditDocumentExportOptions(TdxDocumentModel& ADocumentModel)
    : FSettings(detail_document_import_options::SettingsOf(ADocumentModel)),
      FMht(std::make_unique<TdxMhtDocumentExporterOptions>()),
      FOpenDocument(std::make_unique<TdxOpenDocumentExporterOptions>()),
      FWordML(std::make_unique<TdxWordMLDocumentExporterOptions>()) {}

TdxRichEditDocumentExportOptions& TdxRichEditDocumentExportOptions::Of(TdxDocumentModel& ADocumentModel) {
  return detail_document_import_options::ContainerOf<TdxRichEditDocumentExportOptions>(ADocumentModel);
}

TdxRtfDocumentExporterOptions& TdxRichEditDocumentExportOptions::Rtf() const {
  return Group<TdxRtfDocumentExporterOptions>(FSettings->DocumentExportOptions(),
                                              TdxRichEditDocumentFormat::Rtf);
}

TdxPlainTextDocumentExporterOptions& TdxRichEditDocumentExportOptions::PlainText() const {
  return Group<TdxPlainTextDocumentExporterOptions>(FSettings->DocumentExportOptions(),
                                                    TdxRichEditDocumentFormat::PlainText);
}

TdxHtmlDocumentExporterOptions& TdxRichEditDocumentExportOptions::Html() const {
  return Group<TdxHtmlDocumentExporterOptions>(FSettings->DocumentExportOptions(),
                                               TdxRichEditDocumentFormat::Html);
}

TdxDocDocumentExporterOptions& TdxRichEditDocumentExportOptions::Doc() const {
  return Group<TdxDocDocumentExporterOptions>(FSettings->DocumentExportOptions(),
                                              TdxRichEditDocumentFormat::Doc);
}

TdxOpenXmlDocumentExporterOptions& TdxRichEditDocumentExportOptions::OpenXml() const {
  return Group<TdxOpenXmlDocumentExporterOptions>(FSettings->DocumentExportOptions(),
                                                  TdxRichEditDocumentFormat::OpenXml);
}

IdxExporterOptions* TdxRichEditDocumentExportOptions::GetOptions(TdxRichEditDocumentFormat AFormat) const {
  return ListedGroup<IdxExporterOptions>(*this, AFormat);
}

void TdxRichEditDocumentExportOptions::CopyFrom(const TdxRichEditDocumentExportOptions& ASource) {
  // Leaves before the loop, so copying a container onto itself does not create missing groups
  // either.
  if (&ASource == this) return;
  // No InUpdate is needed as in the reader options: this container has no announced value of its
  // own, and what changes are the groups. The lookups depend on ListedGroup covering the whole
  // array.
  for (TdxRichEditDocumentFormat format : kListedFormats)
    GetOptions(format)->CopyFrom(*ASource.GetOptions(format));
}

void TdxRichEditDocumentExportOptions::Assign(const TdxRichEditNotificationOptions* ASource) {
  // Unlike the reader options, nothing to copy from changes nothing.
  if (const auto* source = dynamic_cast<const TdxRichEditDocumentExportOptions*>(ASource)) CopyFrom(*source);
}

// There is no fallback format on the writing side, so the five shared groups are all that is
// reset; the three groups kept by the container hold on to their values.
void TdxRichEditDocumentExportOptions::DoReset() { ResetListedGroups(*this); }
