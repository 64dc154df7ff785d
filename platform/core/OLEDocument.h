#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"

// The compound file (structured storage): a file system of storages and streams inside one
// stream, as DOC and XLS files and encrypted OOXML packages keep their parts.

enum class TdxOLEDocumentMode : uint8_t { dmReading = 0, dmWriting = 1 };

enum class TdxOLEDocumentDirectoryEntryType : uint8_t {
  ET_EMPTY = 0,
  ET_STORAGE = 1,
  ET_STREAM = 2,
  ET_LOCKBYTES = 3,
  ET_PROPERTY = 4,
  ET_ROOT = 5
};

enum class TdxOLEDocumentDirectoryEntryColor : uint8_t { EC_BLACK = 0, EC_RED = 1 };

// Every structural fault of a compound file, with the one message "The stream is not valid OLE
// Document.".
class EdxOLEDocument : public platform::Exception {
 public:
  EdxOLEDocument();
};

using TdxOLEDocumentCLSID = std::array<uint8_t, 16>;
using TdxOLEDocumentFileTime = std::array<uint8_t, 8>;

// A read-only view of one sector chain of a file being read: the file itself, or the root
// entry's mini stream. Reads go through the chain to the source at each call; nothing is
// loaded ahead.
class TOLEDocumentStreamReader : public platform::Stream {
 public:
  // AChain holds the sector positions (sector index times ASectorSize is the byte offset in
  // ASource, not owned); ASize is the logical size, already bounded by the chain.
  TOLEDocumentStreamReader(platform::Stream* ASource, int64_t ASectorSize, int64_t ASize,
                           std::vector<uint32_t> AChain);

  int64_t Read(void* ABuffer, int64_t ACount) override;
  int64_t Write(const void* ABuffer, int64_t ACount) override;  // raises: the view is read-only
  int64_t Seek(int64_t AOffset, platform::SeekOrigin AOrigin) override;
  int64_t Size() const override { return FSize; }
  void SetSize(int64_t ASize) override;  // raises: the view is read-only

 private:
  platform::Stream* FSource;  // not owned
  int64_t FSectorSize;
  int64_t FSize;
  std::vector<uint32_t> FChain;
  int64_t FPosition = 0;
};

class TdxOLEDocument;

class TdxOLEDocumentDirectoryEntry {
 public:
  explicit TdxOLEDocumentDirectoryEntry(TdxOLEDocument* ADocument);

  TdxOLEDocument* Document() const { return FDocument; }
  const String& Name() const { return FName; }
  void SetName(const String& AValue) { FName = AValue; }
  TdxOLEDocumentDirectoryEntryType EntryType() const { return FEntryType; }
  void SetEntryType(TdxOLEDocumentDirectoryEntryType AValue) { FEntryType = AValue; }
  TdxOLEDocumentDirectoryEntryColor Color() const { return FColor; }
  void SetColor(TdxOLEDocumentDirectoryEntryColor AValue) { FColor = AValue; }

  // The sibling tree: left and right siblings and the top of the child tree (not owned).
  TdxOLEDocumentDirectoryEntry* Left() const { return FLeft; }
  TdxOLEDocumentDirectoryEntry* Right() const { return FRight; }
  TdxOLEDocumentDirectoryEntry* Child() const { return FChild; }
  TdxOLEDocumentDirectoryEntry* FirstChild() const { return FChild; }
  void SetLeft(TdxOLEDocumentDirectoryEntry* AValue) { FLeft = AValue; }
  void SetRight(TdxOLEDocumentDirectoryEntry* AValue) { FRight = AValue; }
  void SetChild(TdxOLEDocumentDirectoryEntry* AValue) { FChild = AValue; }
  // The storage the entry belongs to and that storage's children in tree order (not owned).
  TdxOLEDocumentDirectoryEntry* Parent() const { return FParent; }
  const std::vector<TdxOLEDocumentDirectoryEntry*>& Children() const { return FChildren; }

  const TdxOLEDocumentCLSID& ID() const { return FID; }
  void SetID(const TdxOLEDocumentCLSID& AValue) { FID = AValue; }
  const TdxOLEDocumentFileTime& CreationTime() const { return FCreationTime; }
  const TdxOLEDocumentFileTime& ModificationTime() const { return FModificationTime; }
  void SetCreationTime(const TdxOLEDocumentFileTime& AValue) { FCreationTime = AValue; }
  void SetModificationTime(const TdxOLEDocumentFileTime& AValue) { FModificationTime = AValue; }
  uint32_t SectorID() const { return FSectorID; }
  // The stored size while reading; the content's current size while writing.
  int64_t Size() const;
  // The content: a view over the file while reading (nothing for an entry without content),
  // an in-memory stream while writing.
  platform::Stream* Data() const { return FData.get(); }
  bool IsEmpty() const;

  // The first entry of that name (any letter case) in the child tree, each node before its left
  // and then its right subtree; nothing for an empty name.
  TdxOLEDocumentDirectoryEntry* ChildByName(const String& AName) const;

 private:
  friend class TdxOLEDocument;

  TdxOLEDocument* FDocument;  // not owned: the owner
  String FName;
  TdxOLEDocumentDirectoryEntryType FEntryType = TdxOLEDocumentDirectoryEntryType::ET_EMPTY;
  TdxOLEDocumentDirectoryEntryColor FColor = TdxOLEDocumentDirectoryEntryColor::EC_RED;
  TdxOLEDocumentDirectoryEntry* FLeft = nullptr;
  TdxOLEDocumentDirectoryEntry* FRight = nullptr;
  TdxOLEDocumentDirectoryEntry* FChild = nullptr;
  TdxOLEDocumentDirectoryEntry* FParent = nullptr;
  std::vector<TdxOLEDocumentDirectoryEntry*> FChildren;
  TdxOLEDocumentCLSID FID{};
  TdxOLEDocumentFileTime FCreationTime{};
  TdxOLEDocumentFileTime FModificationTime{};
  uint32_t FSectorID = 0;
  int64_t FSize = 0;
  std::unique_ptr<platform::Stream> FData;
  // While writing, the ids that a layout assigns.
  uint32_t FLeftID = 0xFFFFFFFF, FRightID = 0xFFFFFFFF, FChildID = 0xFFFFFFFF;
  bool FVisited = false;
};

class TdxOLEDocument {
 public:
  static constexpr uint32_t FREESECT = 0xFFFFFFFF;
  static constexpr uint32_t ENDOFCHAIN = 0xFFFFFFFE;
  static constexpr uint32_t FATSECT = 0xFFFFFFFD;
  static constexpr uint32_t DIFSECT = 0xFFFFFFFC;
  static constexpr uint32_t MAXREGSECT = 0xFFFFFFFA;
  static constexpr uint32_t NOSTREAM = 0xFFFFFFFF;

  // Reading parses the whole structure at once and raises EdxOLEDocument on any fault; the
  // stream (not owned) must outlive the document, whose stream views read from it.
  TdxOLEDocument(platform::Stream* AStream, TdxOLEDocumentMode AMode);
  ~TdxOLEDocument();
  TdxOLEDocument(const TdxOLEDocument&) = delete;
  TdxOLEDocument& operator=(const TdxOLEDocument&) = delete;

  // More than 1024 bytes and the signature at the stream's position, which is restored.
  static bool IsOLEDocumentStream(platform::Stream& AStream);

  TdxOLEDocumentMode Mode() const { return FMode; }
  platform::Stream* Stream() const { return FStream; }
  const TdxOLEDocumentCLSID& CLSID() const { return FCLSID; }
  void SetCLSID(const TdxOLEDocumentCLSID& AValue) { FCLSID = AValue; }
  uint32_t Version() const { return FVersion; }
  int32_t SectorSize() const { return 1 << FSectorShift; }

  int32_t Count() const { return static_cast<int32_t>(FEntries.size()); }
  TdxOLEDocumentDirectoryEntry* Items(int32_t AIndex) const;  // raises for an index outside 0..Count - 1
  TdxOLEDocumentDirectoryEntry* Root() const { return FRoot; }
  int32_t IndexOf(const TdxOLEDocumentDirectoryEntry* AEntry) const;

  TdxOLEDocumentDirectoryEntry* CreateDirEntry(const String& AName, TdxOLEDocumentDirectoryEntryType AType,
                                               bool ACheckForExistence,
                                               TdxOLEDocumentDirectoryEntry* AParent = nullptr);
  // The content of the stream of that name under AParent (default: the root), created when
  // absent.
  platform::Stream* CreateStream(TdxOLEDocumentDirectoryEntry* AParent, const String& AName);
  // "Root Entry" in any letter case gives the root; otherwise the parent's (default: the root's)
  // children, compared without regard to letter case; nothing when absent.
  TdxOLEDocumentDirectoryEntry* FindByName(const String& AName,
                                           TdxOLEDocumentDirectoryEntry* AParent = nullptr) const;
  platform::Stream* StreamByName(const String& AName, TdxOLEDocumentDirectoryEntry* AParent = nullptr) const;

  // Writing: lays the whole file out and writes it to the stream. Reading: nothing.
  void Commit();
  // Copies another compound file's entries, links and contents into this one (being written).
  void Assign(const TdxOLEDocument& ASource);

 private:
  void ReadHeader();
  void ReadFAT();
  void ReadDirectory();
  void BuildTree();
  void ReadSector(uint32_t ASector, uint8_t* ABuffer);
  std::vector<uint32_t> ReadChain(uint32_t AStart, const std::vector<uint32_t>& ATable, uint32_t ALimit,
                                  int64_t& ABudget) const;
  std::unique_ptr<platform::Stream> CreateView(const TdxOLEDocumentDirectoryEntry& AEntry);
  void PlaceInTree(TdxOLEDocumentDirectoryEntry* AEntry, TdxOLEDocumentDirectoryEntry* AParent);

  TdxOLEDocumentMode FMode;
  platform::Stream* FStream;  // not owned
  TdxOLEDocumentCLSID FCLSID{};
  uint32_t FVersion = 0;
  uint16_t FByteOrder = 0xFFFE;
  uint16_t FSectorShift = 9;
  uint16_t FMiniSectorShift = 6;
  uint32_t FFATSectorCount = 0;
  uint32_t FFirstDirectorySector = 0;
  uint32_t FTransactionSignature = 0;
  uint32_t FMiniStreamCutoffSize = 4096;
  uint32_t FFirstMiniFATSector = ENDOFCHAIN;
  uint32_t FMiniFATSectorCount = 0;
  uint32_t FFirstDIFATSector = ENDOFCHAIN;
  uint32_t FDIFATSectorCount = 0;
  std::array<uint32_t, 109> FHeaderFAT{};

  std::vector<std::unique_ptr<TdxOLEDocumentDirectoryEntry>> FEntries;  // index = directory id
  TdxOLEDocumentDirectoryEntry* FRoot = nullptr;
  bool FPlacementSuspended = false;

  // Reading only: the tables and the file's sector count that bounds every chain.
  uint32_t FFileSectorCount = 0;
  std::vector<uint32_t> FFAT;
  std::vector<uint32_t> FMiniFAT;
  int64_t FSectorBudget = 0;      // regular sectors that the chains may still claim
  int64_t FMiniSectorBudget = 0;  // mini sectors likewise
};
