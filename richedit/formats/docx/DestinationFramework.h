#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/xml/XmlReader.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/DocumentModelImporter.h"
#include "richedit/formats/ImportBookkeeping.h"
#include "richedit/formats/docx/WordProcessingMLValue.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/ParagraphFormatting.h"

class TdxDocumentModel;
class TdxRichEditDestinationAndXmlBasedImporter;
class TdxSection;
class TdxSimpleParagraph;
class TdxTextRunBase;
class TdxElementHandlerTable;

// One open element of the part being read. A destination may stand on the stack more than once
// (a taken Choice or a Fallback re-enters its parent), so the stack shares ownership.
class TdxDestination : public std::enable_shared_from_this<TdxDestination> {
 public:
  explicit TdxDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter) : FImporter(AImporter) {}
  virtual ~TdxDestination() = default;
  TdxDestination(const TdxDestination&) = delete;
  TdxDestination& operator=(const TdxDestination&) = delete;

  TdxRichEditDestinationAndXmlBasedImporter& GetImporter() const { return FImporter; }
  // The destination of the element under the reader; none skips the element with its subtree.
  virtual std::shared_ptr<TdxDestination> CreateElementDestination(platform::XmlReader& AReader) = 0;
  // The per-node dispatch; false only after an element was skipped (the reader then already
  // stands on the next node).
  virtual bool ProcessCurrentNode(platform::XmlReader& AReader);
  virtual TdxDestination* GetActualDestination() { return this; }
  virtual void ProcessElementOpen(platform::XmlReader& AReader) = 0;
  virtual bool ProcessText(platform::XmlReader& AReader) = 0;
  virtual void ProcessElementClose(platform::XmlReader& AReader) = 0;

  bool Process(platform::XmlReader& AReader);

 private:
  TdxRichEditDestinationAndXmlBasedImporter& FImporter;  // not owned
};

using TdxDestinationPtr = std::shared_ptr<TdxDestination>;
using TdxElementHandler =
    std::function<TdxDestinationPtr(TdxRichEditDestinationAndXmlBasedImporter&, platform::XmlReader&)>;

// Local element name to handler, compared exactly; built once at start-up and only read after.
class TdxElementHandlerTable {
 public:
  TdxElementHandlerTable() = default;
  TdxElementHandlerTable(std::initializer_list<std::pair<const char*, TdxElementHandler>> AEntries);
  void Add(std::string_view AName, TdxElementHandler AHandler);  // a second name raises
  const TdxElementHandler* Find(std::string_view AName) const;

 private:
  // Looked up by the reader's view of the name, without a string made for every element. Element
  // names are a few letters: hashed inline, byte by byte (FNV-1a), with no call per element.
  struct TNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view AName) const {
      uint64_t hash = 14695981039346656037ull;
      for (const char c : AName) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
      return static_cast<size_t>(hash);
    }
  };
  std::unordered_map<std::string, TdxElementHandler, TNameHash, std::equal_to<>> FItems;
};

class TdxElementDestination : public TdxDestination {
 public:
  using TdxDestination::TdxDestination;

  virtual const TdxElementHandlerTable& GetElementHandlerTable() const = 0;
  virtual bool IsChoiceNamespaceSupported(const String&) const { return false; }

  TdxDestinationPtr CreateElementDestination(platform::XmlReader& AReader) override;
  void ProcessElementOpen(platform::XmlReader&) override {}
  bool ProcessText(platform::XmlReader&) override { return true; }
  void ProcessElementClose(platform::XmlReader&) override {}

 protected:
  TdxDocumentModel& DocumentModel() const;
};

// An element without children of interest: every child is skipped.
class TdxLeafElementDestination : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
};

class TdxEmptyDestination : public TdxLeafElementDestination {
 public:
  using TdxLeafElementDestination::TdxLeafElementDestination;
};

// AlternateContent: the first Choice whose namespace the parent reads, else every Fallback, is
// read as if it stood in the parent's content. The branch element itself is no new opening of the
// parent: what the parent does when it opens and closes happens once, for its own element.
class TdxAlternateContentDestination : public TdxElementDestination {
 public:
  TdxAlternateContentDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                 std::shared_ptr<TdxElementDestination> AParent)
      : TdxElementDestination(AImporter), FParent(std::move(AParent)) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  TdxDestinationPtr CreateElementDestination(platform::XmlReader& AReader) override;

 private:
  std::shared_ptr<TdxElementDestination> FParent;
  bool FHasProcessedChoice = false;
};

// A container whose content belongs to the element around it.
class TdxTransparentDestination : public TdxDestination {
 public:
  explicit TdxTransparentDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter);
  TdxTransparentDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter, TdxDestinationPtr ATarget)
      : TdxDestination(AImporter), FTargetDestination(std::move(ATarget)) {}
  TdxDestinationPtr CreateElementDestination(platform::XmlReader& AReader) override;
  TdxDestination* GetActualDestination() override { return FTargetDestination->GetActualDestination(); }
  void ProcessElementOpen(platform::XmlReader&) override {}
  bool ProcessText(platform::XmlReader& AReader) override { return FTargetDestination->ProcessText(AReader); }
  void ProcessElementClose(platform::XmlReader&) override {}

 protected:
  TdxDestinationPtr FTargetDestination;  // the actual destination that was on top at creation
};

class TdxStructuredDocumentDestination : public TdxTransparentDestination {
 public:
  using TdxTransparentDestination::TdxTransparentDestination;
  TdxDestinationPtr CreateElementDestination(platform::XmlReader& AReader) override;
};

class TdxStructuredDocumentContentDestination : public TdxTransparentDestination {
 public:
  using TdxTransparentDestination::TdxTransparentDestination;
  TdxDestinationPtr CreateElementDestination(platform::XmlReader& AReader) override;
};

class TdxCustomXmlDestination : public TdxTransparentDestination {
 public:
  using TdxTransparentDestination::TdxTransparentDestination;
};

// The indices a formatting cache gave the last few formattings looked up, with a copy of each:
// runs and paragraphs of a load mostly repeat a formatting met just before (the previous run's, or
// that of the run before it when bold and plain runs take turns), which then needs no clone, hash
// and lookup of its own. Equality is the value's own, the one the cache interns by, so a
// remembered index is the one the cache would give.
template <typename TInfo, typename TOptions>
class TdxImportFormattingIndexMemo {
 public:
  static constexpr int32_t Capacity = 4;

  // The remembered index of a formatting equal to this one, else -1; the one found last is
  // tried first.
  int32_t Find(const TInfo& AInfo, const TOptions& AOptions) {
    for (int32_t i = 0; i < FCount; ++i) {
      const int32_t slot = (FLastFound + i) % FCount;
      const TEntry& entry = FEntries[slot];
      if (entry.Options == AOptions && entry.Info->Equals(AInfo)) {
        FLastFound = slot;
        return entry.Index;
      }
    }
    return -1;
  }
  // Into a free slot, else over the one remembered longest ago.
  void Remember(const TInfo& AInfo, const TOptions& AOptions, int32_t AIndex) {
    if (AIndex < 0) return;
    const int32_t slot = FCount < Capacity ? FCount++ : FNextOverwrite;
    if (slot == FNextOverwrite && FCount == Capacity) FNextOverwrite = (FNextOverwrite + 1) % Capacity;
    TEntry& entry = FEntries[slot];
    if (entry.Info)
      entry.Info->CopyFrom(AInfo);
    else
      entry.Info = TInfo::CloneOf(&AInfo);
    entry.Options = AOptions;
    entry.Index = AIndex;
    FLastFound = slot;
  }

 private:
  struct TEntry {
    std::unique_ptr<TInfo> Info;
    TOptions Options;
    int32_t Index = -1;
  };
  TEntry FEntries[Capacity];
  int32_t FCount = 0;
  int32_t FLastFound = 0;
  int32_t FNextOverwrite = 0;
};

// The destination of an element that nearly every paragraph repeats (p, r, t): the one made for
// the last such element is taken again once nothing but ASpare holds it, that is once its element
// is closed and off the stack and no destination made inside it keeps it, and it is restarted as
// a new one starts. Otherwise (an element of the kind nested in another) a new one is made and
// kept as the spare. A load then makes a few of them instead of one per element.
template <typename TDestination>
std::shared_ptr<TDestination> ReuseOrMakeDestination(std::shared_ptr<TDestination>& ASpare,
                                                     TdxRichEditDestinationAndXmlBasedImporter& AImporter) {
  if (ASpare && ASpare.use_count() == 1) {
    ASpare->Restart();
    return ASpare;
  }
  ASpare = std::make_shared<TDestination>(AImporter);
  return ASpare;
}

// Number styles of the integer and float readers.
enum TdxNumberStyles : uint32_t {
  AllowLeadingWhite = 1,
  AllowTrailingWhite = 2,
  AllowLeadingSign = 4,
  AllowDecimalPoint = 32,
  AllowExponent = 128,
  AllowHexSpecifier = 512,
  NumberStylesInteger = 7,
  NumberStylesFloat = 167,
  NumberStylesHexNumber = 515,
};

// The reader of a WordprocessingML-family package: the destination stack, the read loop over one
// part, the attribute readers and the per-piece-table state. A part that is not well-formed, or
// whose stream fails (a ZIP entry past its caps), fails the import with ThrowInvalidFile; with
// IgnoreParseErrors, what was read is kept and Damaged reports it.
class TdxRichEditDestinationAndXmlBasedImporter : public TdxDocumentModelImporter {
 public:
  static constexpr int32_t NotGiven = INT32_MIN;
  // Deeper element nesting than this is no document a person wrote: the part is refused as
  // malformed before its depth can cost time or memory.
  static constexpr int32_t MaxElementDepth = 256;

  TdxRichEditDestinationAndXmlBasedImporter(TdxDocumentModel* ADocumentModel, IdxImporterOptions* AOptions);
  ~TdxRichEditDestinationAndXmlBasedImporter() override;

  bool GetIgnoreParseErrors() const { return FIgnoreParseErrors; }
  void SetIgnoreParseErrors(bool AValue) { FIgnoreParseErrors = AValue; }
  bool Damaged() const { return FDamaged; }

  // The hooks of a dialect.
  virtual String WordProcessingNamespaceConst() const = 0;
  virtual bool ConvertToBool(const String& AValue) = 0;
  virtual String GetWordProcessingMLValue(const TdxWordProcessingMLValue& AValue) const = 0;
  virtual int32_t LookupCharacterStyleIndex(const String& AStyleId) const = 0;
  [[noreturn]] void ThrowInvalidFile() override = 0;

  // The stack.
  void PushDestination(TdxDestinationPtr ADestination) {
    FDestinationStack.push_back(std::move(ADestination));
  }
  TdxDestinationPtr PopDestination();
  TdxDestination* PeekDestination() const { return FDestinationStack.back()->GetActualDestination(); }
  size_t DestinationCount() const { return FDestinationStack.size(); }

  // Reading one part: a reader refusing document types, moved to the root element; false when
  // the part has no such root. Malformed input is handled as the class comment says.
  std::unique_ptr<platform::XmlReader> CreateXmlReader(platform::Stream& AStream);
  bool ReadToRootElement(platform::XmlReader& AReader, const String& AName);
  bool ImportPart(platform::Stream& AStream, const String& ARootName, TdxDestinationPtr AStartDestination);
  // The same over an entry of the package; an entry that is damaged or past the archive's caps is
  // malformed input.
  bool ImportPart(platform::ZipReader& AArchive, const String& AEntryName, const String& ARootName,
                  TdxDestinationPtr AStartDestination);
  void ImportContent(platform::XmlReader& AReader, TdxDestinationPtr AStartDestination);
  // A part read in the middle of another (a header named by a section of the main part): the
  // start destination is made once the root element is found, and the outer part's reading
  // carries on afterwards. False when the part has no such root. Parts nest at most
  // MaxNestedPartDepth deep; a deeper one is refused as malformed, so parts that name each
  // other cannot recurse without end.
  static constexpr int32_t MaxNestedPartDepth = 4;
  bool ImportNestedPart(platform::Stream& AStream, const String& ARootName,
                        const std::function<TdxDestinationPtr()>& ACreateStartDestination);
  // The main document part inside the model's set-content bracket. A failure clears the model
  // being filled and passes on, after the bracket is closed; a part without its root element is
  // not a document of this kind.
  void ImportMainDocument(platform::Stream& AStream, TdxDestinationPtr AStartDestination);
  // Builds the root destination of the main document part for a reader.
  using TdxMainDocumentDestinationFactory =
      std::function<TdxDestinationPtr(TdxRichEditDestinationAndXmlBasedImporter&)>;
  // Loads the main document part into the model. The part is read into a fresh model first, and
  // the open document is replaced only when that whole read succeeded: a file that fails to load
  // leaves the open document as it was, with its undo history. A model that goes when the load
  // fails (IsDiscardedOnFailedLoad) is read into once, directly. Damage found under
  // IgnoreParseErrors is reported as Damaged.
  void LoadMainDocument(platform::Stream& AStream,
                        const TdxMainDocumentDestinationFactory& ACreateDestination);
  // A reader of the same dialect and settings over another model, for the trial read.
  virtual std::unique_ptr<TdxRichEditDestinationAndXmlBasedImporter> CreateTrialImporter(
      TdxDocumentModel* AModel) const = 0;
  virtual void PrepareImport();
  virtual void FinishImport() {}

  // Piece tables.
  TdxImportPieceTableInfo& PieceTableInfo() const { return *FPieceTableInfos.back(); }
  TdxSimplePieceTable* PieceTable() const { return PieceTableInfo().PieceTable(); }
  TdxImportInputPosition& Position() const { return PieceTableInfo().Position(); }
  TdxSection* CurrentSection() const { return FCurrentSection; }
  void SetCurrentSection(TdxSection* AValue) { FCurrentSection = AValue; }
  void PushCurrentPieceTable(TdxSimplePieceTable* APieceTable);
  TdxSimplePieceTable* PopCurrentPieceTable();
  void ResetPositionCharacterProperties();

  // Text and paragraph marks of the main text go in without an edit command each while the main
  // document is read: a load has nothing to undo and no listener to tell before it ends. The
  // paragraphs they touched are reported to the document once, when the part is read. Other
  // piece tables, and a reader outside the content setting, go through the commands.
  void InsertText(const String& AText);
  TdxSimpleParagraph* InsertParagraph();
  // Gives a paragraph the position's paragraph formatting, as its properties' CopyFrom of that
  // formatting does, reusing the index of the previous paragraph's when the two are equal.
  void ApplyParagraphFormatting(TdxSimpleParagraph& AParagraph);

  // Attribute readers. Format namespace: by local name in WordProcessingNamespaceConst.
  String ReadAttribute(platform::XmlReader& AReader, const String& AName) const;
  String ReadAttribute(platform::XmlReader& AReader, const String& AName, const String& ANamespace) const;
  bool GetWpSTOnOffValue(platform::XmlReader& AReader, const String& AName, bool ADefault = true);
  bool GetOnOffValue(platform::XmlReader& AReader, const String& AName, bool ADefault = true);
  bool GetOnOffValue(const String& AValue, bool ADefault);
  std::optional<bool> GetWpSTOnOffNullValue(platform::XmlReader& AReader, const String& AName);
  int32_t GetWpSTIntegerValue(platform::XmlReader& AReader, const String& AName, int32_t ADefault = NotGiven,
                              uint32_t AStyles = NumberStylesInteger);
  int32_t GetIntegerValue(platform::XmlReader& AReader, const String& AName, int32_t ADefault = NotGiven,
                          uint32_t AStyles = NumberStylesInteger);
  int32_t GetIntegerValue(const String& AValue, uint32_t AStyles, int32_t ADefault);
  int32_t GetIntegerValueInPoints(platform::XmlReader& AReader, const String& AName, int32_t ADefault);
  // An unparsable text gives ADefault: a marker would pass for a real value.
  float GetFloatValue(const String& AValue, uint32_t AStyles, float ADefault);
  float GetFloatValueInPoints(platform::XmlReader& AReader, const String& AName, float ADefault);
  float GetWpSTFloatValue(platform::XmlReader& AReader, const String& AName, float ADefault);
  double GetWpDoubleValue(platform::XmlReader& AReader, const String& AName, double ADefault);
  int64_t GetLongValue(platform::XmlReader& AReader, const String& AName);
  // Absent, "auto" or unconvertible gives ADefault.
  TdxAlphaColor GetWpSTColorValue(platform::XmlReader& AReader, const String& AName,
                                  TdxAlphaColor ADefault = 0);

  // "_xHHHH_" escapes of control characters and U+FFFF become the character.
  static String DecodeXmlChars(const String& AValue);

 protected:
  void ImportCore(platform::Stream&) override {}
  // A part read aside (a relationships part) must not end the reading of the part it serves.
  void RestoreReaderAtEnd(bool AValue) { FReaderAtEnd = AValue; }
  // Whether the current piece table takes inserts without commands at the position. AParagraphAtEnd
  // gets the last paragraph's index when the position is the text's end, where a load appends
  // (no search finds it then, and no undo step is made), else -1.
  virtual bool InsertsDirectly(int32_t ALogPosition, int32_t& AParagraphAtEnd) const;

 public:
  // The reader's moves, with malformed input handled as the class comment says; false at the end.
  bool Read(platform::XmlReader& AReader);
  void SkipElement(platform::XmlReader& AReader);
  bool ReaderAtEnd() const { return FReaderAtEnd; }

 private:
  void ParseFailed();
  void RunReadLoop(platform::XmlReader& AReader);
  void ReportDirectInserts();
  // Gives a run the position's character formatting, as the run's ApplyFormatting does.
  void ApplyRunFormatting(TdxTextRunBase& ARun);

  std::vector<TdxDestinationPtr> FDestinationStack;
  std::vector<std::unique_ptr<TdxImportPieceTableInfo>> FPieceTableInfos;
  TdxSection* FCurrentSection = nullptr;  // not owned
  bool FIgnoreParseErrors = false;
  bool FDamaged = false;
  bool FReaderAtEnd = false;
  int32_t FNestedPartDepth = 0;
  int32_t FFirstDirectInsertParagraph = -1;  // of the main text, none yet
  bool FReadAheadNextPart = false;           // the next reader made parses on a worker
  TdxImportFormattingIndexMemo<TdxCharacterFormattingInfo, TdxCharacterFormattingOptions> FCharacterMemo;
  TdxImportFormattingIndexMemo<TdxParagraphFormattingInfo, TdxParagraphFormattingOptions> FParagraphMemo;
  // What a run's formatting move reports, as its property object's own move does.
  const TdxDocumentModelChangeActions FCharacterIndexChangeActions =
      CalculateCharacterFormattingChangeActions(TdxCharacterFormattingChangeType::BatchUpdate);
};

// A border's val by its word; the keys walked in ascending order, compared exactly.
bool TryGetBorderLineStyle(const String& AWord, TdxBorderLineStyle& AStyle);
