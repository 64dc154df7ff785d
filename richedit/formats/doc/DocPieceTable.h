#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/String.h"

class TdxDocBinaryReader;
class TdxDocBinaryWriter;

// One piece descriptor (PCD): where a run of character positions is stored in "WordDocument"
// and whether as 8-bit code page 1252 text (compressed) or as UTF-16.
class TdxPieceDescriptor {
 public:
  static constexpr int32_t Size = 8;

  static TdxPieceDescriptor FromByteArray(std::span<const uint8_t> AData);  // 8 bytes
  static TdxPieceDescriptor FromFileOffset(int32_t AFileOffset);
  std::vector<uint8_t> ToByteArray() const;

  uint32_t FC() const { return FFC; }
  bool IsCompressed() const { return (FFC & 0x40000000u) != 0; }
  // 1252 for compressed text, 1200 (UTF-16 little-endian) otherwise.
  int32_t GetEncoding() const { return IsCompressed() ? 1252 : 1200; }
  // The byte offset of the piece's first character.
  int64_t GetOffset() const;

 private:
  uint16_t FStart = 0;  // flags, kept as read
  uint32_t FFC = 0;
  uint16_t FEnd = 0;  // prm, kept as read
};

// The pieces of the text: n + 1 character positions and n descriptors.
class TdxDocPieceTable {
 public:
  // Raises "Invalid Doc file" when the positions decrease.
  static std::unique_ptr<TdxDocPieceTable> FromByteArray(std::span<const uint8_t> AData);
  static std::unique_ptr<TdxDocPieceTable> CreateDefault(int32_t ATextStartOffset,
                                                         int32_t ALastCharacterPosition);

  void AddEntry(int32_t ACharacterPosition, const TdxPieceDescriptor& ADescriptor);
  void AddLastPosition(int32_t ACharacterPosition) { FCharacterPositions.push_back(ACharacterPosition); }
  std::vector<uint8_t> ToByteArray() const;

  int32_t PcdCount() const { return static_cast<int32_t>(FPieceDescriptors.size()); }
  bool IsDefault() const { return FIsDefault; }
  const std::vector<int32_t>& CharacterPositions() const { return FCharacterPositions; }
  const TdxPieceDescriptor& PieceDescriptor(int32_t AIndex) const { return FPieceDescriptors.at(AIndex); }
  int32_t GetEncoding(int32_t AIndex) const;
  int64_t GetOffset(int32_t AIndex) const { return FPieceDescriptors.at(AIndex).GetOffset(); }
  // The piece's length in bytes.
  int64_t GetLength(int32_t AIndex) const;

  // Raises "Invalid Doc file" when a piece lies outside a stream of AStreamSize bytes, or the
  // pieces together hold more bytes than it.
  void CheckPieces(int64_t AStreamSize) const;
  // The text of the character positions [0, ALimit) that the pieces hold.
  String ReadText(const TdxDocBinaryReader& AMainStream, int64_t ALimit) const;
  // The file offset of a character position, -1 when no piece holds it.
  int64_t FileOffsetOf(int64_t ACharacterPosition) const;

 private:
  std::vector<int32_t> FCharacterPositions;
  std::vector<TdxPieceDescriptor> FPieceDescriptors;
  bool FIsDefault = false;
};

// The CLX: property groups of older saves (skipped) and the piece table.
class TdxComplexFileInformation {
 public:
  // Size 0 gives no piece table. A Prc or Pcdt that reaches past the bytes, or a Prc that does
  // not advance, raises "Invalid Doc file".
  static std::unique_ptr<TdxComplexFileInformation> FromStream(TdxDocBinaryReader& AReader, int64_t AOffset,
                                                               int64_t ASize);
  void Write(TdxDocBinaryWriter& AWriter) const;

  const std::vector<uint8_t>& PieceTableBytes() const { return FPieceTable; }
  void SetPieceTableBytes(std::vector<uint8_t> AValue) { FPieceTable = std::move(AValue); }
  bool HasPieceTable() const { return !FPieceTable.empty(); }

 private:
  void ExtractPieceTable(std::span<const uint8_t> AData);

  std::vector<uint8_t> FPieceTable;
};

// An unsorted collector of positions.
class TdxPositionList {
 public:
  static TdxPositionList CreateList(bool ASorted);
  void Add(int32_t AValue) { FValues.push_back(AValue); }
  void UnionWith(std::span<const int32_t> AValues) {
    FValues.insert(FValues.end(), AValues.begin(), AValues.end());
  }
  const std::vector<int32_t>& Values() const { return FValues; }

 private:
  std::vector<int32_t> FValues;
};

// Maps the file's character positions of interest to log positions of the model while the text
// is inserted, one state per story being imported.
class TdxPositionConverter {
 public:
  struct TPositionConverterState {
    int32_t Start = 0;
    int32_t End = 0;
    int32_t NextIndex = -1;
    std::map<int32_t, int32_t> Positions;
    std::map<int32_t, int32_t> SkippedPositions;
  };

  void BeginInit();
  void AppendPositions(std::span<const int32_t> APositions);
  void EndInit();
  void BeginEmbeddedContent(int32_t AStart, int32_t AEnd);
  void EndEmbeddedContent();
  void AdvanceNext(int32_t ALogPosition, int32_t AOriginalPosition, int32_t ALength);
  bool ContainsPosition(int32_t APosition) const;
  bool TryConvert(int32_t APosition, bool ASkipDeletedPosition, int32_t& ALogPosition) const;
  bool TryConvert(int32_t APosition, int32_t& ALogPosition) const {
    return TryConvert(APosition, false, ALogPosition);
  }
  int32_t CalculatePositionIndex(int32_t APosition) const;
  int32_t GetNextObtainablePosition(int32_t APosition) const;
  int32_t GetPrevObtainablePosition(int32_t APosition) const;
  const std::vector<int32_t>& OriginalPositions() const { return FOriginalPositions; }

 private:
  std::vector<int32_t> FOriginalPositions;
  std::vector<int32_t> FCollector;
  std::vector<TPositionConverterState*> FStack;
  std::vector<std::unique_ptr<TPositionConverterState>> FStates;  // owns every state
  TPositionConverterState* FCurrent = nullptr;
  bool FEditEnabled = false;
};
