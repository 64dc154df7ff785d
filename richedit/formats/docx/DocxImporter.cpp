#include "richedit/formats/docx/DocxImporter.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/Localizer.h"
#include "platform/core/OLEDocument.h"
#include "platform/crypto/CryptoTexts.h"
#include "platform/crypto/OLECryptoContainer.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/ImportBookkeeping.h"
#include "richedit/formats/docx/DocumentDestinations.h"
#include "richedit/formats/docx/FieldDestinations.h"
#include "richedit/formats/docx/NoteDestinations.h"
#include "richedit/formats/docx/NumberingDestinations.h"
#include "richedit/formats/docx/SettingsDestinations.h"
#include "richedit/formats/docx/StyleDestinations.h"
#include "richedit/formats/docx/TableDestinations.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/utils/FileDialogFilter.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// A read-only stream over part bytes that the package keeps, so the trial read and the real
// read of a part share one inflated copy.
class TPartStream : public platform::Stream {
 public:
  explicit TPartStream(std::shared_ptr<const std::vector<uint8_t>> ABytes) : FBytes(std::move(ABytes)) {}
  int64_t Read(void* ABuffer, int64_t ACount) override {
    const int64_t count = std::clamp<int64_t>(Size() - FPosition, 0, std::max<int64_t>(ACount, 0));
    if (count > 0) std::memcpy(ABuffer, FBytes->data() + FPosition, static_cast<size_t>(count));
    FPosition += count;
    return count;
  }
  int64_t Write(const void*, int64_t) override {
    throw platform::IOException(u"The package part is read-only");
  }
  int64_t Seek(int64_t AOffset, platform::SeekOrigin AOrigin) override {
    const int64_t base = AOrigin == platform::SeekOrigin::Begin     ? 0
                         : AOrigin == platform::SeekOrigin::Current ? FPosition
                                                                    : Size();
    FPosition = std::clamp<int64_t>(base + AOffset, 0, Size());
    return FPosition;
  }
  int64_t Size() const override { return static_cast<int64_t>(FBytes->size()); }
  void SetSize(int64_t) override { throw platform::IOException(u"The package part is read-only"); }

 private:
  std::shared_ptr<const std::vector<uint8_t>> FBytes;
  int64_t FPosition = 0;
};

// Relationships and Relationship of a .rels part.
class TdxRelationDestination : public TdxLeafElementDestination {
 public:
  TdxRelationDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                         TdxOpenXmlRelationCollection* ARelations)
      : TdxLeafElementDestination(AImporter), FRelations(ARelations) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    const std::optional<String> id = AReader.GetAttribute(u"Id");
    const std::optional<String> type = AReader.GetAttribute(u"Type");
    const std::optional<String> target = AReader.GetAttribute(u"Target");
    if (!id || !type || !target) return;
    FRelations->Add(
        TdxOpenXmlRelation{*id, *target, *type, AReader.GetAttribute(u"TargetMode").value_or(String())});
  }

 private:
  TdxOpenXmlRelationCollection* FRelations;  // not owned
};

class TdxRelationshipsDestination : public TdxElementDestination {
 public:
  TdxRelationshipsDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                              TdxOpenXmlRelationCollection* ARelations)
      : TdxElementDestination(AImporter), FRelations(ARelations) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = {
        {"Relationship",
         [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           auto* parent = static_cast<TdxRelationshipsDestination*>(AImporter.PeekDestination());
           return std::make_shared<TdxRelationDestination>(AImporter, parent->FRelations);
         }}};
    return table;
  }

 private:
  TdxOpenXmlRelationCollection* FRelations;  // not owned
};

String FolderOf(const String& APartName) {
  const size_t slash = APartName.find_last_of(u"/\\");
  return slash == String::npos ? String() : APartName.substr(0, slash);
}

String FileNameOf(const String& APartName) {
  const size_t slash = APartName.find_last_of(u"/\\");
  return slash == String::npos ? APartName : APartName.substr(slash + 1);
}

// The depth of chunk loads running on this thread: a chunk holding chunks stops at the cap.
thread_local int32_t GAltChunkDepth = 0;

std::unique_ptr<TdxFileDialogFilter> GOpenXmlFilter;

// The text of a chunk's paragraphs: a chunk brings its words, while its formatting stays behind.
std::vector<String> ChunkParagraphTexts(const TdxDocumentModel& AChunk) {
  const TdxSimplePieceTable& source = *AChunk.MainPieceTable();
  const TdxSimpleParagraphCollection& paragraphs = *source.Paragraphs();
  std::vector<String> result;
  result.reserve(static_cast<size_t>(paragraphs.Count()));
  for (int32_t i = 0; i < paragraphs.Count(); ++i) {
    const TdxSimpleParagraph* paragraph = paragraphs.GetItem(i);
    result.push_back(
        RemoveControlCharacters(source.GetPlainText(paragraph->LogPosition(), paragraph->Length() - 1)));
  }
  return result;
}

// The chunk's text, paragraph by paragraph, at the position.
void InsertChunkText(TdxSimplePieceTable& ATarget, int32_t ALogPosition,
                     const std::vector<String>& AParagraphs) {
  // A chunk after the last paragraph (whose empty mark the body's fix-up took) gets a paragraph
  // of its own at the end.
  const int32_t end = ATarget.DocumentEndLogPosition();
  const bool atEnd = ALogPosition > end;
  int32_t position = atEnd ? end : std::max(ALogPosition, 0);
  if (atEnd) ATarget.InsertParagraph(position++);
  for (size_t i = 0; i < AParagraphs.size(); ++i) {
    const String& text = AParagraphs[i];
    if (!text.empty()) {
      ATarget.InsertPlainText(position, text);
      position += static_cast<int32_t>(text.size());
    }
    if (atEnd && i + 1 == AParagraphs.size()) break;
    ATarget.InsertParagraph(position++);
  }
}

}  // namespace

// --- relations ----------------------------------------------------------------------------------

bool TdxOpenXmlRelation::IsExternal() const { return platform::SameTextAscii(TargetMode, u"External"); }

const TdxOpenXmlRelation* TdxOpenXmlRelationCollection::LookupRelationById(const String& AId) const {
  if (AId.empty()) return nullptr;
  for (const TdxOpenXmlRelation& relation : FItems)
    if (relation.Id == AId) return &relation;
  return nullptr;
}

const TdxOpenXmlRelation* TdxOpenXmlRelationCollection::LookupRelationByType(const String& AType) const {
  if (AType.empty()) return nullptr;
  for (const TdxOpenXmlRelation& relation : FItems)
    if (relation.Type == AType) return &relation;
  return nullptr;
}

const TdxOpenXmlRelation* TdxOpenXmlRelationCollection::LookupRelationByTargetAndType(
    const String& ATarget, const String& AType) const {
  if (ATarget.empty() || AType.empty()) return nullptr;
  for (const TdxOpenXmlRelation& relation : FItems)
    if (relation.Target == ATarget && relation.Type == AType) return &relation;
  return nullptr;
}

String TdxOpenXmlRelationCollection::GenerateId() const {
  return u"rId" + platform::FromUtf8(std::to_string(FItems.size() + 1));
}

// --- options ------------------------------------------------------------------------------------

void TdxOpenXmlDocumentImporterOptions::CopyFrom(const IdxImporterOptions& ASource) {
  InUpdate([&] {
    TdxDocumentImporterOptions::CopyFrom(ASource);
    if (const auto* source = dynamic_cast<const TdxOpenXmlDocumentImporterOptions*>(&ASource)) {
      SetIgnoreParseErrors(source->FIgnoreParseErrors);
      SetIgnoreDeletedText(source->FIgnoreDeletedText);
      SetIgnoreInsertedText(source->FIgnoreInsertedText);
    }
  });
}

void TdxOpenXmlDocumentImporterOptions::DoReset() {
  TdxDocumentImporterOptions::DoReset();
  SetIgnoreParseErrors(false);
  SetIgnoreDeletedText(true);
  SetIgnoreInsertedText(true);
}

// --- the package --------------------------------------------------------------------------------

struct TdxOpenXmlImporter::TdxPackage {
  std::unique_ptr<platform::ZipReader> Archive;  // none: the stream is no ZIP archive
  std::unordered_map<String, std::shared_ptr<const std::vector<uint8_t>>> Parts;  // by lower-case name
  std::unordered_map<String, std::shared_ptr<TdxOfficeImage>> Images;             // by lower-case name
  // The paragraphs' texts of the parts that chunks name, by lower-case name; none: did not load.
  std::unordered_map<String, std::shared_ptr<const std::vector<String>>> AltChunks;
};

TdxOpenXmlImporter::TdxOpenXmlImporter(TdxDocumentModel* ADocumentModel, IdxImporterOptions* AOptions)
    : TdxWordProcessingMLBaseImporter(ADocumentModel, AOptions) {
  if (const auto* options = dynamic_cast<const TdxOpenXmlDocumentImporterOptions*>(AOptions))
    SetIgnoreParseErrors(options->IgnoreParseErrors());
}

TdxOpenXmlImporter::~TdxOpenXmlImporter() = default;

bool TdxOpenXmlImporter::ConvertToBool(const String& AValue) {
  if (AValue == u"1" || AValue == u"on" || AValue == u"true") return true;
  if (AValue != u"0" && AValue != u"off" && AValue != u"false") ThrowInvalidFile();
  return false;
}

void TdxOpenXmlImporter::ThrowInvalidFile() {
  throw EdxRichEditArgumentException(platform::GetResourceString(sdxRichEditExceptionInvalidOpenXmlFile));
}

std::unique_ptr<TdxRichEditDestinationAndXmlBasedImporter> TdxOpenXmlImporter::CreateTrialImporter(
    TdxDocumentModel* AModel) const {
  auto importer = std::make_unique<TdxOpenXmlImporter>(AModel, Options());
  importer->FPackage = FPackage;
  return importer;
}

String TdxOpenXmlImporter::NormalizePartName(const String& AName) {
  String name = AName;
  std::replace(name.begin(), name.end(), u'\\', u'/');
  std::vector<String> segments;
  size_t start = 0;
  for (;;) {
    const size_t slash = name.find(u'/', start);
    const String segment = name.substr(start, slash == String::npos ? String::npos : slash - start);
    if (segment == u"..") {
      // Above the package root there is nothing to find.
      if (segments.empty()) return String();
      segments.pop_back();
    } else if (!segment.empty() && segment != u".") {
      segments.push_back(segment);
    }
    if (slash == String::npos) break;
    start = slash + 1;
  }
  String result;
  for (const String& segment : segments) {
    if (!result.empty()) result += u'/';
    result += segment;
  }
  return result;
}

String TdxOpenXmlImporter::CalculateRelationTarget(const TdxOpenXmlRelation* ARelation,
                                                   const String& ARootFolder, const String& ADefaultName) {
  if (ARelation) {
    const String& target = ARelation->Target;
    if (ARelation->IsExternal()) return String();
    if (!target.empty() && (target[0] == u'/' || target[0] == u'\\')) return NormalizePartName(target);
    return NormalizePartName(ARootFolder.empty() ? target : ARootFolder + u"/" + target);
  }
  if (ADefaultName.empty()) return String();
  return NormalizePartName(ARootFolder.empty() ? ADefaultName : ARootFolder + u"/" + ADefaultName);
}

String TdxOpenXmlImporter::LookupRelationTargetByType(const TdxOpenXmlRelationCollection& ARelations,
                                                      const String& AType, const String& ARootFolder,
                                                      const String& ADefaultName) const {
  return CalculateRelationTarget(ARelations.LookupRelationByType(AType), ARootFolder, ADefaultName);
}

String TdxOpenXmlImporter::LookupRelationTargetById(const TdxOpenXmlRelationCollection& ARelations,
                                                    const String& AId, const String& ARootFolder,
                                                    const String& ADefaultName) const {
  return CalculateRelationTarget(ARelations.LookupRelationById(AId), ARootFolder, ADefaultName);
}

String TdxOpenXmlImporter::LookupRelationTarget(const String& AId) const {
  if (FDocumentRelationsStack.empty()) return String();
  const TdxOpenXmlRelation* relation = DocumentRelations().LookupRelationById(AId);
  return relation ? relation->Target : String();
}

std::optional<String> TdxOpenXmlImporter::LookupExternalTargetByRelationId(const String& AId) const {
  if (FDocumentRelationsStack.empty()) return std::nullopt;
  const TdxOpenXmlRelation* relation = DocumentRelations().LookupRelationById(AId);
  if (!relation || !relation->IsExternal()) return std::nullopt;
  return relation->Target;
}

std::shared_ptr<TdxOfficeImage> TdxOpenXmlImporter::LookupImageByRelationId(const String& AId) {
  if (FDocumentRelationsStack.empty() || !FPackage) return nullptr;
  const TdxOpenXmlRelation* relation = DocumentRelations().LookupRelationById(AId);
  if (!relation || relation->IsExternal()) return nullptr;
  const String target = LookupRelationTargetById(DocumentRelations(), AId, FDocumentRootFolder, String());
  if (target.empty()) return nullptr;
  String key = NormalizePartName(target);
  for (Char& c : key) c = platform::AsciiLowerCase(c);
  if (const auto found = FPackage->Images.find(key); found != FPackage->Images.end()) return found->second;
  std::shared_ptr<TdxOfficeImage> image;
  if (const std::shared_ptr<const std::vector<uint8_t>> bytes = GetPackageFileBytes(target)) {
    // A picture that does not decode is left out, as one without a part is; the text stays.
    try {
      image = TdxOfficeImage::CreateImage(std::vector<uint8_t>(*bytes));
    } catch (const std::exception&) {
      image = nullptr;
    }
  }
  FPackage->Images.emplace(key, image);
  return image;
}

bool TdxOpenXmlImporter::HasPackageFile(const String& AName) const {
  const String name = NormalizePartName(AName);
  return FPackage && FPackage->Archive && !name.empty() && FPackage->Archive->Exists(name);
}

std::shared_ptr<const std::vector<uint8_t>> TdxOpenXmlImporter::GetPackageFileBytes(const String& AName) {
  if (!HasPackageFile(AName)) return nullptr;
  const String name = NormalizePartName(AName);
  String key = name;
  for (Char& c : key) c = platform::AsciiLowerCase(c);
  auto& cached = FPackage->Parts[key];
  if (!cached) {
    try {
      cached = std::make_shared<const std::vector<uint8_t>>(FPackage->Archive->Extract(name));
    } catch (const platform::ZipException&) {
      FPackage->Parts.erase(key);
      ThrowInvalidFile();
    }
  }
  return cached;
}

std::shared_ptr<const std::vector<uint8_t>> TdxOpenXmlImporter::LookupPackageFileStreamByRelationId(
    const String& AId) {
  if (FDocumentRelationsStack.empty()) return nullptr;
  const String target = LookupRelationTargetById(DocumentRelations(), AId, FDocumentRootFolder, String());
  return target.empty() ? nullptr : GetPackageFileBytes(target);
}

void TdxOpenXmlImporter::ImportRelatedPart(
    const String& AId, const String& ARootName,
    const std::function<TdxDestinationPtr()>& ACreateStartDestination) {
  if (AId.empty() || FDocumentRelationsStack.empty()) ThrowInvalidFile();
  const std::shared_ptr<const std::vector<uint8_t>> bytes = LookupPackageFileStreamByRelationId(AId);
  if (!bytes) ThrowInvalidFile();
  const String target = LookupRelationTargetById(DocumentRelations(), AId, FDocumentRootFolder, String());
  // The part's own relationships stand beside it, in the _rels folder of its own folder.
  const String folder = FolderOf(target);
  FDocumentRelationsStack.push_back(ImportRelations((folder.empty() ? String() : folder + u"/") + u"_rels/" +
                                                    FileNameOf(target) + u".rels"));
  try {
    TPartStream stream(bytes);
    if (!ImportNestedPart(stream, ARootName, ACreateStartDestination)) ThrowInvalidFile();
  } catch (...) {
    FDocumentRelationsStack.pop_back();
    throw;
  }
  FDocumentRelationsStack.pop_back();
}

std::unique_ptr<TdxOpenXmlRelationCollection> TdxOpenXmlImporter::ImportRelations(const String& APartName) {
  auto relations = std::make_unique<TdxOpenXmlRelationCollection>();
  const std::shared_ptr<const std::vector<uint8_t>> bytes = GetPackageFileBytes(APartName);
  if (!bytes) return relations;
  TPartStream stream(bytes);
  std::unique_ptr<platform::XmlReader> reader = CreateXmlReader(stream);
  const std::string root = "Relationships", uri = platform::ToUtf8(OpenXmlNamespaces::PackageRelationships);
  const bool outerAtEnd = ReaderAtEnd();
  while (Read(*reader))
    if (reader->NodeType() == platform::XmlNodeType::Element) {
      if (reader->LocalNameUtf8() == root && reader->NamespaceURIUtf8() == uri)
        ImportContent(*reader, std::make_shared<TdxRelationshipsDestination>(*this, relations.get()));
      break;
    }
  RestoreReaderAtEnd(outerAtEnd);
  return relations;
}

void TdxOpenXmlImporter::CheckIsEncryptedFile(platform::Stream& AStream) {
  AStream.SetPosition(0);
  uint8_t signature[8] = {};
  const int64_t read = AStream.Read(signature, 8);
  AStream.SetPosition(0);
  static const uint8_t compound[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  if (read != 8 || std::memcmp(signature, compound, 8) != 0) return;
  bool encrypted = false;
  try {
    TdxOLEDocument document(&AStream, TdxOLEDocumentMode::dmReading);
    encrypted = document.StreamByName(u"EncryptionInfo") != nullptr ||
                document.StreamByName(u"EncryptedPackage") != nullptr;
  } catch (const EdxOLEDocument&) {
    encrypted = false;  // a damaged compound file is just no package
  }
  AStream.SetPosition(0);
  // An encrypted package that the decryption did not take is one that lacks a part of it.
  if (encrypted) {
    RegisterCryptoTexts();
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxOleCryptoContainerDamagedPackage));
  }
}

// Whatever is no package of a document (another format, a package without its main part) is no
// file of this format.
// The call names this class's own ThrowInvalidFile, so the compiler sees that it never returns.
void TdxOpenXmlImporter::ThrowNoDocument(platform::Stream&) { TdxOpenXmlImporter::ThrowInvalidFile(); }

void TdxOpenXmlImporter::ImportPackage(platform::Stream& AStream) {
  FPackage = std::make_shared<TdxPackage>();
  AStream.SetPosition(0);
  std::vector<uint8_t> data = AStream.ReadAll();
  const bool looksLikeZip = data.size() >= 4 && data[0] == 'P' && data[1] == 'K';
  try {
    FPackage->Archive = std::make_unique<platform::ZipReader>(std::move(data));
  } catch (const platform::ZipException&) {
    // A damaged archive, or one with more entries than a document has, is malformed; anything
    // else is not a package at all.
    if (looksLikeZip) ThrowInvalidFile();
    FPackage->Archive.reset();
  }
  const auto checkDocument = [&] {
    const std::unique_ptr<TdxOpenXmlRelationCollection> relations = ImportRelations(u"_rels/.rels");
    const String main = LookupRelationTargetByType(*relations, OpenXmlNamespaces::OfficeDocumentType,
                                                   String(), u"document.xml");
    if (!HasPackageFile(main)) {
      CheckIsEncryptedFile(AStream);
      ThrowNoDocument(AStream);
    }
    FMainPartName = main;
  };
  checkDocument();
  // The open document is filled only after a trial read into a model of its own succeeded, so a
  // file that fails leaves it as it was; a document that goes when the load fails needs no trial.
  if (!IsDiscardedOnFailedLoad(*DocumentModel())) {
    TdxDocumentModel trialModel;
    const std::unique_ptr<TdxRichEditDestinationAndXmlBasedImporter> trial = CreateTrialImporter(&trialModel);
    trial->SetIgnoreParseErrors(GetIgnoreParseErrors());
    auto& docx = static_cast<TdxOpenXmlImporter&>(*trial);
    docx.FMainPartName = FMainPartName;
    docx.ImportPackageContent();
  }
  ImportPackageContent();
}

void TdxOpenXmlImporter::ImportPackageContent() {
  FDocumentRootFolder = FolderOf(FMainPartName);
  const String relationsName = (FDocumentRootFolder.empty() ? String() : FDocumentRootFolder + u"/") +
                               u"_rels/" + FileNameOf(FMainPartName) + u".rels";
  FDocumentRelationsStack.clear();
  FDocumentRelationsStack.push_back(ImportRelations(relationsName));
  // The main part is by far the largest: it is parsed as it inflates, never held whole.
  {
    // The root must be a transitional document; anything else is no document of this kind.
    const std::unique_ptr<platform::Stream> probe = OpenPackagePart(FMainPartName);
    std::unique_ptr<platform::XmlReader> reader = CreateXmlReader(*probe);
    if (!ReadToRootElement(*reader, u"document")) ThrowNoDocument(*probe);
  }
  const std::unique_ptr<platform::Stream> stream = OpenPackagePart(FMainPartName);
  ImportMainDocument(*stream, std::make_shared<TdxDocumentDestination>(*this));
}

std::unique_ptr<platform::Stream> TdxOpenXmlImporter::OpenPackagePart(const String& AName) {
  if (!HasPackageFile(AName)) ThrowInvalidFile();
  try {
    return FPackage->Archive->Open(NormalizePartName(AName));
  } catch (const platform::ZipException&) {
    TdxOpenXmlImporter::ThrowInvalidFile();
  }
}

void TdxOpenXmlImporter::PrepareImport() {
  TdxWordProcessingMLBaseImporter::PrepareImport();
  ImportSettings();
  ImportWebSettings();
  ImportStylesAndNumbering();
  ImportNotes();
}

void TdxOpenXmlImporter::ImportSettings() {
  if (FDocumentRelationsStack.empty()) return;
  const String target =
      LookupRelationTargetByType(DocumentRelations(), String(OpenXmlNamespaces::Relationships) + u"/settings",
                                 FDocumentRootFolder, String());
  if (target.empty()) return;
  const std::shared_ptr<const std::vector<uint8_t>> bytes = GetPackageFileBytes(target);
  if (!bytes) return;  // a package without its settings opens with the defaults
  TPartStream stream(bytes);
  ImportNestedPart(stream, u"settings",
                   [this] { return std::make_shared<TdxDocumentSettingsDestination>(*this); });
}

void TdxOpenXmlImporter::ImportWebSettings() {
  DocumentModel()->WebSettings() = TdxWebSettings();
  if (FDocumentRelationsStack.empty()) return;
  const String target = LookupRelationTargetByType(DocumentRelations(),
                                                   String(OpenXmlNamespaces::Relationships) + u"/webSettings",
                                                   FDocumentRootFolder, String());
  if (target.empty()) return;
  const std::shared_ptr<const std::vector<uint8_t>> bytes = GetPackageFileBytes(target);
  if (!bytes) return;
  TPartStream stream(bytes);
  ImportNestedPart(stream, u"webSettings",
                   [this] { return std::make_shared<TdxDocumentWebSettingsDestination>(*this); });
}

void TdxOpenXmlImporter::ImportStylesAndNumbering() {
  // A main part read without its package has no parts beside it.
  if (FDocumentRelationsStack.empty() || !FPackage) return;
  const auto part = [this](const char16_t* AType) -> std::shared_ptr<const std::vector<uint8_t>> {
    const String name = LookupRelationTargetByType(DocumentRelations(),
                                                   String(OpenXmlNamespaces::Relationships) + u"/" + AType,
                                                   FDocumentRootFolder, String());
    return name.empty() ? nullptr : GetPackageFileBytes(name);
  };
  ResetOpenXmlParagraphDefaults(*DocumentModel());
  if (const auto styles = part(u"styles")) {
    TPartStream stream(styles);
    ImportOpenXmlStylesPart(*this, stream);
    // A pPr of a style may carry mark properties; they are no body paragraph's.
    Position().ParagraphMarkCharacterFormatting().CopyFrom(
        *TdxDocumentCache::Of(DocumentModel()).CharacterFormattingCache()->DefaultItem().Info(),
        TdxCharacterFormattingOptions());
  }
  if (const auto numbering = part(u"numbering")) {
    // The pictures of picture bullets are the numbering part's own relationships.
    const String target = LookupRelationTargetByType(DocumentRelations(),
                                                     String(OpenXmlNamespaces::Relationships) + u"/numbering",
                                                     FDocumentRootFolder, String());
    const String folder = FolderOf(target);
    FDocumentRelationsStack.push_back(ImportRelations((folder.empty() ? String() : folder + u"/") +
                                                      u"_rels/" + FileNameOf(target) + u".rels"));
    try {
      TPartStream stream(numbering);
      ImportOpenXmlNumberingPart(*this, stream);
    } catch (...) {
      FDocumentRelationsStack.pop_back();
      throw;
    }
    FDocumentRelationsStack.pop_back();
  }
  ApplyOpenXmlStylesNumbering(*this);
}

void TdxOpenXmlImporter::ImportNotes() {
  FFootNoteIndexes.clear();
  FEndNoteIndexes.clear();
  // A note kind the document does not allow is not read, and its references insert nothing.
  const TdxDocumentCapabilitiesOptions& capabilities = *DocumentModel()->DocumentCapabilities();
  if (capabilities.FootNotesAllowed())
    ImportNotesPart(u"footnotes", u"footnotes",
                    [this] { return std::make_shared<TdxFootNotesDestination>(*this); });
  if (capabilities.EndNotesAllowed())
    ImportNotesPart(u"endnotes", u"endnotes",
                    [this] { return std::make_shared<TdxEndNotesDestination>(*this); });
}

void TdxOpenXmlImporter::ImportNotesPart(const char16_t* AType, const String& ARootName,
                                         const std::function<TdxDestinationPtr()>& ACreateStartDestination) {
  if (FDocumentRelationsStack.empty() || !FPackage) return;
  const TdxOpenXmlRelation* relation =
      DocumentRelations().LookupRelationByType(String(OpenXmlNamespaces::Relationships) + u"/" + AType);
  if (relation == nullptr || relation->IsExternal() || relation->Id.empty()) return;
  // A relationship to a part the package lacks leaves the document without those notes, and
  // the references to them insert nothing.
  const String target =
      LookupRelationTargetById(DocumentRelations(), relation->Id, FDocumentRootFolder, String());
  if (target.empty() || !HasPackageFile(target)) return;
  try {
    ImportRelatedPart(relation->Id, ARootName, ACreateStartDestination);
  } catch (...) {
    // A note cut short leaves its piece table current; the body's comes back.
    if (FCurrentNote != nullptr) {
      PopCurrentPieceTable();
      FCurrentNote = nullptr;
    }
    throw;
  }
}

namespace {
int32_t DocxImporterRegisterNote(TdxFootNoteBaseCollection& ANotes, std::map<String, int32_t>& AIndexes,
                                 std::unique_ptr<TdxFootNoteBase> ANote, const String& AId) {
  if (AId.empty() || !ANote) return -1;
  const int32_t index = ANotes.Add(std::move(ANote));
  AIndexes[AId] = index;
  return index;
}

int32_t DocxImporterLookupNote(const std::map<String, int32_t>& AIndexes, const String& AId) {
  const auto found = AIndexes.find(AId);
  return found == AIndexes.end() ? -1 : found->second;
}
}  // namespace

int32_t TdxOpenXmlImporter::RegisterFootNote(std::unique_ptr<TdxFootNoteBase> ANote, const String& AId) {
  return DocxImporterRegisterNote(*DocumentModel()->FootNotes(), FFootNoteIndexes, std::move(ANote), AId);
}

int32_t TdxOpenXmlImporter::RegisterEndNote(std::unique_ptr<TdxFootNoteBase> ANote, const String& AId) {
  return DocxImporterRegisterNote(*DocumentModel()->EndNotes(), FEndNoteIndexes, std::move(ANote), AId);
}

int32_t TdxOpenXmlImporter::LookupFootNoteIndex(const String& AId) const {
  return DocxImporterLookupNote(FFootNoteIndexes, AId);
}

int32_t TdxOpenXmlImporter::LookupEndNoteIndex(const String& AId) const {
  return DocxImporterLookupNote(FEndNoteIndexes, AId);
}

void TdxOpenXmlImporter::FinishImport() {
  // A field whose end the part never gave is closed where the text ends, so no mark is left
  // without its field.
  TdxImportFieldInfoStack& fields = FieldInfoStack();
  TdxImportFieldHelper helper(PieceTable());
  while (!fields.empty()) {
    if (fields.back()->Field()->PieceTable() == PieceTable())
      helper.ProcessFieldEnd(*fields.back(), Position());
    fields.pop_back();
  }
  if (auto* pieceTable = dynamic_cast<TdxPieceTable*>(PieceTable());
      pieceTable && pieceTable->ShouldFixLastParagraph()) {
    // The empty paragraph left after the last one read keeps its own mark: it takes the mark
    // formatting the file gave the last paragraph, which the fix-up drops.
    const TdxParagraphCollection& paragraphs = *pieceTable->Paragraphs();
    const int32_t count = paragraphs.Count();
    auto* read = static_cast<TdxTextRunBase*>(
        pieceTable->Runs()->GetItem(paragraphs.GetItem(count - 2)->LastRunIndex()));
    auto* kept = static_cast<TdxTextRunBase*>(
        pieceTable->Runs()->GetItem(paragraphs.GetItem(count - 1)->LastRunIndex()));
    const TdxCharacterFormattingBase& formatting = read->CharacterProperties()->Info();
    kept->CharacterProperties()->CopyFrom(
        TdxMergedCharacterProperties(*formatting.Info(), formatting.Options()));
    kept->SetCharacterStyleIndexCore(read->CharacterStyleIndex());
    pieceTable->FixLastParagraph();
  }
  InsertBookmarksAndRangePermissions();
  ImportAltChunks();
}

void TdxOpenXmlImporter::ImportAltChunks() {
  std::vector<TdxAltChunkInfo>& chunks = AltChunkInfos();
  // The last first: inserting one does not move the positions of those before it.
  for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk) ImportAltChunk(*chunk);
  chunks.clear();
}

void TdxOpenXmlImporter::ImportAltChunk(const TdxAltChunkInfo& AInfo) {
  if (GAltChunkDepth >= MaxAltChunkDepth || AInfo.PieceTable == nullptr) return;
  const String target =
      LookupRelationTargetById(DocumentRelations(), AInfo.RelationId, FDocumentRootFolder, String());
  if (target.empty() || !HasPackageFile(target)) return;
  // Chunks that name one part share what it loaded to: the part is read once however many
  // chunks name it, and by the trial and the real read alike.
  String key = NormalizePartName(target);
  for (Char& c : key) c = platform::AsciiLowerCase(c);
  auto found = FPackage->AltChunks.find(key);
  if (found == FPackage->AltChunks.end())
    found = FPackage->AltChunks.emplace(key, LoadAltChunk(target)).first;
  if (found->second) InsertChunkText(*AInfo.PieceTable, AInfo.LogPosition, *found->second);
}

std::shared_ptr<const std::vector<String>> TdxOpenXmlImporter::LoadAltChunk(const String& ATarget) {
  const std::shared_ptr<const std::vector<uint8_t>> bytes = GetPackageFileBytes(ATarget);
  if (!bytes) return nullptr;
  TdxDocumentModel chunkModel;
  AddDocumentFormatServices(chunkModel);
  const TdxRichEditDocumentFormat format = AutodetectDocumentFormat(chunkModel, ATarget, false);
  if (format == TdxRichEditDocumentFormat::Undefined) return nullptr;
  ++GAltChunkDepth;
  try {
    TPartStream stream(bytes);
    LoadDocument(chunkModel, stream, format, std::nullopt, ATarget);
  } catch (const std::exception&) {
    // A chunk that does not load is left out; the document around it still opens.
    --GAltChunkDepth;
    return nullptr;
  }
  --GAltChunkDepth;
  return std::make_shared<const std::vector<String>>(ChunkParagraphTexts(chunkModel));
}

// --- the entry ----------------------------------------------------------------------------------

void TdxOpenXmlImporter::ImportCore(platform::Stream& AStream) {
  TdxDocumentEncryptionProperties& encryption =
      TdxDocumentFormatSettings::Of(*DocumentModel()).EncryptionProperties();
  const auto* options = dynamic_cast<const TdxOpenXmlDocumentImporterOptions*>(Options());
  // Only a password given for this load is tried: the one stored from an earlier file is not.
  String password = options ? options->Password() : String();
  const int32_t attempts = FPasswordQuery ? std::max(encryption.TryCount(), 1) : 0;
  // Whether a password was tried and refused before the prompt ended: a cancel then still tells
  // the user why the file did not open, at once, without deriving a key again.
  bool refused = false;
  const auto query = [this, &refused, &password](String& APassword) {
    if (!password.empty()) refused = true;  // the one offered last was tried and did not open it
    return FPasswordQuery && FPasswordQuery(APassword);
  };
  std::unique_ptr<platform::MemoryStream> decrypted;
  bool isEncrypted = false;
  try {
    AStream.SetPosition(0);
    isEncrypted = TdxOLECryptoContainer::Decrypt(AStream, decrypted, attempts, query, password);
  } catch (const EdxOLEDocument&) {
    isEncrypted = false;  // a damaged compound file is no package; the package reader says so
  } catch (const EdxOLECryptoContainerAbort&) {
    if (!refused) throw;
    RegisterCryptoTexts();
    throw EdxOLECryptoContainerError(platform::GetResourceString(sdxOleCryptoContainerInvalidPassword));
  }
  ImportPackage(isEncrypted ? static_cast<platform::Stream&>(*decrypted) : AStream);
  // The document keeps the password that opened it, so saving encrypts it again; a plain
  // package clears a password left from an earlier file.
  encryption.SetPassword(isEncrypted ? password : String());
}

std::unique_ptr<TdxDocumentModelImporter> TdxImportOpenXmlFormat::GetImporter(
    TdxDocumentModel* ADocumentModel, IdxImporterOptions* AOptions) const {
  if (AOptions != nullptr) (void)dynamic_cast<TdxOpenXmlDocumentImporterOptions&>(*AOptions);  // bad_cast
  return std::make_unique<TdxOpenXmlImporter>(ADocumentModel, AOptions);
}

std::shared_ptr<IdxDocumentImporter> TdxImportOpenXmlFormat::GetDocumentImporter() const {
  return std::make_shared<TdxOpenXmlDocumentImporter>();
}

const TdxFileDialogFilter* TdxOpenXmlDocumentImporter::Filter() const { return GOpenXmlFilter.get(); }

bool TdxOpenXmlDocumentImporter::LoadDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                                              IdxImporterOptions* AOptions) {
  if (ADocumentModel == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ADocumentModel", nullptr);
  LoadDocumentOpenXmlContent(
      *ADocumentModel, AStream,
      AOptions ? &dynamic_cast<TdxOpenXmlDocumentImporterOptions&>(*AOptions) : nullptr);
  return true;
}

void LoadDocumentOpenXmlContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                                TdxOpenXmlDocumentImporterOptions* AOptions,
                                const TdxEncryptionPasswordQuery& APasswordQuery) {
  RaiseBeforeImport(ADocumentModel, TdxRichEditDocumentFormat::OpenXml, AOptions);
  try {
    TdxOpenXmlImporter importer(&ADocumentModel, AOptions);
    // Without a question of the caller's own, the document's password handler is asked, when
    // the host set one.
    if (APasswordQuery)
      importer.SetPasswordQuery(APasswordQuery);
    else if (TdxDocumentFormatSettings::Of(ADocumentModel).OnEncryptionPasswordQuery)
      importer.SetPasswordQuery([&ADocumentModel](String& APassword) {
        return QueryEncryptionPassword(ADocumentModel, APassword);
      });
    importer.Import(&AStream);
  } catch (const EdxOLECryptoContainerAbort&) {
    throw;  // the user gave up: nothing to report
  } catch (const EdxOLECryptoContainerError&) {
    throw;  // a wrong password is the caller's to tell, not a damaged file
  } catch (const std::exception& E) {
    RaiseInvalidFormatException(ADocumentModel, E);
    throw;
  }
}

void InitializeOpenXmlImportFormat() {
  if (GOpenXmlFilter) return;
  GOpenXmlFilter = std::make_unique<TdxFileDialogFilter>(
      platform::GetResourceString(sdxRichEditFileFilterDescription_OpenXmlFiles), u"docx");
  TdxImportFileFormats::RegisterFileFormat<TdxImportOpenXmlFormat>();
}

void FinalizeOpenXmlImportFormat() {
  if (!GOpenXmlFilter) return;
  TdxImportFileFormats::UnRegisterFileFormat<TdxImportOpenXmlFormat>();
  GOpenXmlFilter.reset();
}
