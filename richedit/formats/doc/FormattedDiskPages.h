#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Set.h"
#include "richedit/formats/doc/DocCommands.h"

class TdxDocBinaryReader;
class TdxDocBinaryWriter;

// Why a text run starts at a file offset.
enum class TdxTextRunStartReason : uint8_t {
  TextRunMark,
  ParagraphMark,
  SectionMark,
  ColumnBreak,
  TableUnitMark
};
using TdxTextRunStartReasons = platform::Set<TdxTextRunStartReason>;

struct TdxTextRunBorder {
  int32_t Offset = 0;
  TdxTextRunStartReasons Reason;
};

// The part both page kinds share: the FCs and the word offsets of their property groups. Pages
// are 512 bytes; every read of a page stays inside its bytes.
class TdxFormattedDiskPageBase {
 public:
  static constexpr int32_t PageSize = 512;
  virtual ~TdxFormattedDiskPageBase() = default;

  const std::vector<int32_t>& FileOffsets() const { return FFc; }
  const std::vector<uint8_t>& InnerOffsets() const { return FInnerOffsets; }
  int32_t RunCount() const { return static_cast<int32_t>(FInnerOffsets.size()); }
  int32_t GetFirstOffset() const { return FFc.empty() ? 0 : FFc.front(); }
  void AddLastPosition(int32_t AFileOffset) { FFc.push_back(AFileOffset); }
  // The word offset of the run or paragraph that holds AFileOffset; 0 for none.
  uint8_t GetInnerOffset(int32_t AFileOffset) const;
  // The 512 bytes of the page as written.
  virtual std::array<uint8_t, PageSize> ToBytes() const = 0;
  void Write(TdxDocBinaryWriter& AWriter) const;

 protected:
  // Reads the FCs and the inner offsets of a page of ARecordSize bytes per entry; a page not
  // wholly inside the stream reads as having no entries.
  void ReadPage(const TdxDocBinaryReader& AReader, int64_t AOffset, int32_t ARecordSize);

  std::vector<int32_t> FFc;
  std::vector<uint8_t> FInnerOffsets;
  std::array<uint8_t, PageSize> FBytes{};  // a page read from a file, or the groups of one being written
};

class TdxCHPXFormattedDiskPage : public TdxFormattedDiskPageBase {
 public:
  static std::unique_ptr<TdxCHPXFormattedDiskPage> FromStream(const TdxDocBinaryReader& AReader,
                                                              int64_t AOffset);
  // The group of the run at word offset AInnerOffset; empty when it would pass the page.
  std::vector<uint8_t> GetGrpprl(uint8_t AInnerOffset) const;

  // False (and nothing added) when the page cannot hold the run.
  bool TryToAddGrpprlAndPosition(int32_t AFilePosition, std::span<const uint8_t> AGrpprl);
  std::array<uint8_t, PageSize> ToBytes() const override;

 private:
  int32_t FLastActiveInnerOffset = 511;
};

class TdxPAPXFormattedDiskPage : public TdxFormattedDiskPageBase {
 public:
  static std::unique_ptr<TdxPAPXFormattedDiskPage> FromStream(const TdxDocBinaryReader& AReader,
                                                              int64_t AOffset);
  // The style index and group of the paragraph at word offset AInnerOffset; false when they
  // would pass the page.
  bool GetPapx(uint8_t AInnerOffset, int32_t& AStyleIndex, std::vector<uint8_t>& AGrpprl) const;

  bool TryToAddGrpprlAndPosition(int32_t AFilePosition, int32_t AStyleIndex,
                                 std::span<const uint8_t> AGrpprl);
  std::array<uint8_t, PageSize> ToBytes() const override;

 private:
};

// A bin table: the first FC of each page and where the page lies in "WordDocument".
class TdxBinTable {
 public:
  static std::unique_ptr<TdxBinTable> FromStream(TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize,
                                                 int64_t AStreamLength);
  const std::vector<int32_t>& GetPositions() const { return FPositions; }
  const std::vector<int64_t>& GetSectorsOffsets() const { return FSectorsOffsets; }
  // The byte offset of the page that holds AFileOffset; -1 when no page does (below the first
  // position, or a table without pages).
  int64_t GetFKPOffset(int32_t AFileOffset) const;
  // The FCs of every page, page after page, duplicates kept.
  std::vector<int32_t> GetBorders(const TdxDocBinaryReader& AMainReader) const;

  void AddEntry(int32_t AFirstFileOffset, int64_t APageOffset);
  // The final position is AFileOffset + 2.
  void AddLastPosition(int32_t AFileOffset) { FPositions.push_back(AFileOffset + 2); }
  void UpdateSectorsOffsets(int64_t APageCount);
  void Write(TdxDocBinaryWriter& AWriter) const;

 private:
  std::vector<int32_t> FPositions;
  std::vector<int64_t> FSectorsOffsets;
};

// Reads the character and paragraph properties of file offsets through the bin tables and
// their pages, each page once; and the routines that turn property groups into containers.
class TdxFormattedDiskPageHelper {
 public:
  TdxFormattedDiskPageHelper(const TdxDocBinaryReader& AMainStreamReader,
                             std::unique_ptr<TdxBinTable> ACharactersBinTable,
                             std::unique_ptr<TdxBinTable> AParagraphsBinTable,
                             TdxDocBinaryReader* ADataStreamReader);

  // A container (kept by the helper) of the run at AFileOffset; empty when no page covers it.
  // Runs of the same group share one container: what a container holds follows from its group
  // alone, and a load made thousands of equal ones, each several objects to build and to free.
  TdxDocPropertyContainer* UpdateCharacterProperties(int32_t AFileOffset, TdxDocCommandFactory& AFactory);
  // Applies the paragraph properties at AFileOffset; nothing when no page covers it.
  void UpdateParagraphProperties(int32_t AFileOffset, TdxDocPropertyContainer& AContainer);
  std::vector<TdxTextRunBorder> GetTextRunBorders() const;

  static std::vector<TdxDocCommand> ParseGrpprl(std::span<const uint8_t> AGrpprl,
                                                const TdxDocCommandFactory& AFactory);
  static std::unique_ptr<TdxDocPropertyContainer> CreatePropertyContainerFromGrpprl(
      std::span<const uint8_t> AGrpprl, TdxDocCommandFactory& AFactory, TdxDocDataStream* ADataStream);
  static void UpdatePropertyContainerFromGrpprl(std::span<const uint8_t> AGrpprl,
                                                TdxDocPropertyContainer& AContainer,
                                                TdxDocDataStream* ADataStream);
  // Opcode, a length byte for a variable operand (an operand longer than 255 bytes cannot be
  // stored so: the internal error), then the operand.
  static std::vector<uint8_t> BuildSprm(uint16_t AOpcode, std::span<const uint8_t> AOperand);
  // BuildSprm's bytes appended to AGroup, or written straight to AWriter, without a buffer of
  // their own.
  static void AppendSprm(std::vector<uint8_t>& AGroup, uint16_t AOpcode, std::span<const uint8_t> AOperand);
  static void WriteSprm(TdxDocBinaryWriter& AWriter, uint16_t AOpcode, std::span<const uint8_t> AOperand);

 private:
  const TdxCHPXFormattedDiskPage* CharacterPage(int64_t AOffset);
  const TdxPAPXFormattedDiskPage* ParagraphPage(int64_t AOffset);

  const TdxDocBinaryReader& FMainStreamReader;  // not owned
  TdxDocDataStream FDataStream;
  std::unique_ptr<TdxBinTable> FCharactersBinTable;
  std::unique_ptr<TdxBinTable> FParagraphsBinTable;
  std::map<int64_t, std::unique_ptr<TdxCHPXFormattedDiskPage>> FCharacterFKPs;
  std::map<int64_t, std::unique_ptr<TdxPAPXFormattedDiskPage>> FParagraphsFKPs;
  std::vector<std::unique_ptr<TdxDocPropertyContainer>> FObjectsToDelete;
  std::map<std::vector<uint8_t>, TdxDocPropertyContainer*> FCharacterContainers;  // by their group
};
