#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/xml/XmlReader.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/FileFormats.h"
#include "richedit/formats/ImportExportOptions.h"
#include "richedit/formats/docx/WordProcessingMLBaseImporter.h"

class TdxDocumentModel;
class TdxFootNoteBase;
class TdxFootNoteDestinationBase;

// Namespaces and relationship types of a transitional WordprocessingML package.
class TdxOfficeImage;

namespace OpenXmlNamespaces {
inline constexpr char16_t WordProcessing[] = u"http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr char16_t Relationships[] =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr char16_t PackageRelationships[] =
    u"http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr char16_t OfficeDocumentType[] =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
}  // namespace OpenXmlNamespaces

// One relationship of a package part.
struct TdxOpenXmlRelation {
  String Id;
  String Target;
  String Type;
  String TargetMode;
  bool IsExternal() const;  // TargetMode "External", in any letter case
};

// The relationships of one part, in document order.
class TdxOpenXmlRelationCollection {
 public:
  void Add(TdxOpenXmlRelation ARelation) { FItems.push_back(std::move(ARelation)); }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TdxOpenXmlRelation& Items(int32_t AIndex) const { return FItems.at(static_cast<size_t>(AIndex)); }
  // The first match, compared exactly; none for an empty argument.
  const TdxOpenXmlRelation* LookupRelationById(const String& AId) const;
  const TdxOpenXmlRelation* LookupRelationByType(const String& AType) const;
  const TdxOpenXmlRelation* LookupRelationByTargetAndType(const String& ATarget, const String& AType) const;
  // "rId" and the count plus one.
  String GenerateId() const;

 private:
  std::vector<TdxOpenXmlRelation> FItems;
};

// What one DOCX load is asked to do.
class TdxOpenXmlDocumentImporterOptions : public TdxDocumentImporterOptions {
 public:
  void CopyFrom(const IdxImporterOptions& ASource) override;
  bool IgnoreParseErrors() const { return FIgnoreParseErrors; }
  void SetIgnoreParseErrors(bool AValue) {
    SetValue(FIgnoreParseErrors, AValue, TdxRichEditOptionsAction::IgnoreParseErrors);
  }
  bool IgnoreDeletedText() const { return FIgnoreDeletedText; }
  void SetIgnoreDeletedText(bool AValue) {
    SetValue(FIgnoreDeletedText, AValue, TdxRichEditOptionsAction::IgnoreDeletedText);
  }
  bool IgnoreInsertedText() const { return FIgnoreInsertedText; }
  void SetIgnoreInsertedText(bool AValue) {
    SetValue(FIgnoreInsertedText, AValue, TdxRichEditOptionsAction::IgnoreInsertedText);
  }
  // The password of an encrypted package given for this load; never copied between loads, so a
  // password typed for one file is not tried on another.
  const String& Password() const { return FPassword; }
  void SetPassword(const String& AValue) { FPassword = AValue; }

 protected:
  void DoReset() override;

 private:
  bool FIgnoreParseErrors = false;
  bool FIgnoreDeletedText = true;
  bool FIgnoreInsertedText = true;
  String FPassword;
};

// Asked for further passwords of an encrypted package: true with a password to try, false to
// give up. Without a handler only the load's own password is tried.
using TdxEncryptionPasswordQuery = std::function<bool(String& APassword)>;

// The DOCX reader: an encrypted package is decrypted first; the package's entries are inflated
// as its parts are asked for, within the archive's caps. The main part is read once into a
// document that goes when the load fails (IsDiscardedOnFailedLoad); into any other, it is read
// first into a model of its own and the document is filled only when that read succeeded, so a
// file that fails to load leaves the open document as it was. Input that is no package of a
// document (not a ZIP archive, no main part, no document root) fails with "Invalid OpenXml file";
// a broken encrypted container with "The encrypted document is damaged and cannot be opened". A
// cancel after a wrong password ends with the wrong-password message, a cancel before any with a
// silent abort. Parts are read with the XML reader's limits (platform::XmlLimits).
class TdxOpenXmlImporter : public TdxWordProcessingMLBaseImporter {
 public:
  TdxOpenXmlImporter(TdxDocumentModel* ADocumentModel, IdxImporterOptions* AOptions);
  ~TdxOpenXmlImporter() override;

  // The DOCX dialect.
  String WordProcessingNamespaceConst() const override { return OpenXmlNamespaces::WordProcessing; }
  bool ConvertToBool(const String& AValue) override;
  String GetWordProcessingMLValue(const TdxWordProcessingMLValue& AValue) const override {
    return AValue.FOpenXmlValue;
  }
  [[noreturn]] void ThrowInvalidFile() override;
  std::unique_ptr<TdxRichEditDestinationAndXmlBasedImporter> CreateTrialImporter(
      TdxDocumentModel* AModel) const override;

  // The password query of this load.
  void SetPasswordQuery(TdxEncryptionPasswordQuery AQuery) { FPasswordQuery = std::move(AQuery); }

  // The package.
  void ImportPackage(platform::Stream& AStream);
  bool HasPackageFile(const String& AName) const;
  // The part's bytes; none when the package has no such part. A part past the archive's caps
  // or damaged is malformed input.
  std::shared_ptr<const std::vector<uint8_t>> GetPackageFileBytes(const String& AName);
  // A forward-only stream that inflates the part as it is read, within the archive's caps; for a
  // part too large to hold whole. A missing part is malformed input.
  std::unique_ptr<platform::Stream> OpenPackagePart(const String& AName);
  std::unique_ptr<TdxOpenXmlRelationCollection> ImportRelations(const String& APartName);
  const TdxOpenXmlRelationCollection& DocumentRelations() const { return *FDocumentRelationsStack.back(); }
  const String& DocumentRootFolder() const { return FDocumentRootFolder; }
  // A relation's target resolved against the folder of the part that names it, "." and ".."
  // removed; a target that climbs above the package root resolves to nothing.
  static String CalculateRelationTarget(const TdxOpenXmlRelation* ARelation, const String& ARootFolder,
                                        const String& ADefaultName);
  static String NormalizePartName(const String& AName);
  String LookupRelationTargetByType(const TdxOpenXmlRelationCollection& ARelations, const String& AType,
                                    const String& ARootFolder, const String& ADefaultName) const;
  String LookupRelationTargetById(const TdxOpenXmlRelationCollection& ARelations, const String& AId,
                                  const String& ARootFolder, const String& ADefaultName) const;
  String LookupRelationTarget(const String& AId) const override;
  // The part a relation of the current part points to; none for an external relation or a
  // missing part.
  std::shared_ptr<const std::vector<uint8_t>> LookupPackageFileStreamByRelationId(const String& AId);
  // Reads the part that the relation AId of the current part names, with that part's own
  // relationships in force while it is read: the start destination is made once its root
  // element AName is found. A missing relation, a part not in the package or a part without
  // that root fails the import as malformed.
  void ImportRelatedPart(const String& AId, const String& ARootName,
                         const std::function<TdxDestinationPtr()>& ACreateStartDestination);
  // The target of a linked picture: only an external relation links; none otherwise.
  std::optional<String> LookupExternalTargetByRelationId(const String& AId) const;
  // The picture in the part the relation AId of the current part names, decoded once per part;
  // none when the relation, its part or the picture cannot be had.
  std::shared_ptr<TdxOfficeImage> LookupImageByRelationId(const String& AId);
  // A linked picture is never fetched while a file opens: nothing to insert.
  std::shared_ptr<TdxOfficeImage> LookupExternalImageByRelationId(const String&) { return nullptr; }

  // The notes of the notes parts. Registering appends the note to the document's footnotes
  // (endnotes) and maps the id to it, a later note replacing an earlier one of the same id; the
  // answer is the note's index. A note without id is not registered: it is freed, answer -1.
  int32_t RegisterFootNote(std::unique_ptr<TdxFootNoteBase> ANote, const String& AId);
  int32_t RegisterEndNote(std::unique_ptr<TdxFootNoteBase> ANote, const String& AId);
  // The index of the note registered under AId; -1 when there is none.
  int32_t LookupFootNoteIndex(const String& AId) const;
  int32_t LookupEndNoteIndex(const String& AId) const;
  // The note element being read, whose own number marks are inserted; none outside a note.
  TdxFootNoteDestinationBase* CurrentNote() const { return FCurrentNote; }
  void SetCurrentNote(TdxFootNoteDestinationBase* AValue) { FCurrentNote = AValue; }

  // Alternative-format chunks nest at most this deep; deeper ones are left out.
  static constexpr int32_t MaxAltChunkDepth = 2;

 protected:
  void ImportCore(platform::Stream& AStream) override;
  // Inside the main part's set-content bracket, before the main part: the settings part, then
  // the styles and numbering parts, all named by the main part's relations.
  void PrepareImport() override;
  void ImportSettings();
  // The web layout margins of the body division; a package without the part has none.
  void ImportWebSettings();
  void ImportStylesAndNumbering();
  // The footnotes and endnotes parts, read before the main part so that its references find
  // their notes; a package without them has no notes.
  void ImportNotes();
  void ImportNotesPart(const char16_t* AType, const String& ARootName,
                       const std::function<TdxDestinationPtr()>& ACreateStartDestination);
  void FinishImport() override;
  // Reads the package into this importer's model: the main part, then its chunks.
  virtual void ImportPackageContent();
  virtual void ImportAltChunks();
  void ImportAltChunk(const TdxAltChunkInfo& AInfo);
  // The paragraphs' texts of the part a chunk names, loaded into a model of its own; none when
  // the part is no format we read or does not load.
  std::shared_ptr<const std::vector<String>> LoadAltChunk(const String& ATarget);

 private:
  [[noreturn]] void ThrowNoDocument(platform::Stream& AStream);
  void CheckIsEncryptedFile(platform::Stream& AStream);

  struct TdxPackage;
  std::shared_ptr<TdxPackage> FPackage;
  String FMainPartName;
  String FDocumentRootFolder;
  std::vector<std::unique_ptr<TdxOpenXmlRelationCollection>> FDocumentRelationsStack;
  TdxEncryptionPasswordQuery FPasswordQuery;
  std::map<String, int32_t> FFootNoteIndexes;
  std::map<String, int32_t> FEndNoteIndexes;
  TdxFootNoteDestinationBase* FCurrentNote = nullptr;  // not owned: on the destination stack
};

class TdxImportOpenXmlFormat : public TdxImportFileFormat {
 public:
  static constexpr TdxRichEditDocumentFormat ClassDocumentFormat = TdxRichEditDocumentFormat::OpenXml;
  TdxRichEditDocumentFormat GetDocumentFormat() const override { return ClassDocumentFormat; }
  std::unique_ptr<TdxDocumentModelImporter> GetImporter(TdxDocumentModel* ADocumentModel,
                                                        IdxImporterOptions* AOptions) const override;
  std::shared_ptr<IdxDocumentImporter> GetDocumentImporter() const override;
};

class TdxOpenXmlDocumentImporter : public IdxDocumentImporter {
 public:
  TdxRichEditDocumentFormat Format() const override { return TdxRichEditDocumentFormat::OpenXml; }
  const TdxFileDialogFilter* Filter() const override;
  std::unique_ptr<IdxImporterOptions> SetupLoading() const override {
    return std::make_unique<TdxOpenXmlDocumentImporterOptions>();
  }
  // Options of another class raise the invalid-cast error.
  bool LoadDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                    IdxImporterOptions* AOptions) override;
};

// Loads DOCX into the document: raises the before-import notification, reads, and on failure
// reports the error through the invalid-format notification and raises it again, with the
// document unchanged. APasswordQuery is asked for passwords beyond the options' own.
void LoadDocumentOpenXmlContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                                TdxOpenXmlDocumentImporterOptions* AOptions = nullptr,
                                const TdxEncryptionPasswordQuery& APasswordQuery = nullptr);

// Builds the DOCX file-dialog filter and registers the reader; run after the formats
// framework's start-up. A second call, or a finalisation without one, changes nothing.
void InitializeOpenXmlImportFormat();
void FinalizeOpenXmlImportFormat();
