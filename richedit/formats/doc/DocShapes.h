#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocCodeConversions.h"

// The anchors of floating objects: one 26-byte shape address per anchor character, giving the
// shape id in the drawing, the rectangle in twips, the position bases and the wrapping; and the
// table of them per story (main text, headers and footers).
class TdxFileShapeAddress {
 public:
  static constexpr int32_t Size = 26;

  static TdxFileShapeAddress FromStream(TdxDocBinaryReader& AReader);
  void Write(TdxDocBinaryWriter& AWriter) const;
  int32_t WidthInTwips() const { return Right - Left; }
  int32_t HeightInTwips() const { return Bottom - Top; }

  int32_t ShapeIdentifier = 0;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  TdxRichEditShapeRelativeHorizontalPosition HorisontalPositionType =
      TdxRichEditShapeRelativeHorizontalPosition::Margin;
  TdxRichEditShapeRelativeVerticalPosition VericalPositionType =
      TdxRichEditShapeRelativeVerticalPosition::Margin;
  // No value: an object without wrapping of its own, in front of or behind the text (written as
  // wr 3, with the behind-text flag when IsBehindDoc).
  std::optional<TdxFloatingObjectTextWrapType> TextWrapType = TdxFloatingObjectTextWrapType::None;
  TdxFloatingObjectTextWrapSide TextWrapSide = TdxFloatingObjectTextWrapSide::Both;
  bool UseIsBehindDoc = false;
  bool IsBehindDoc = false;
  bool Locked = false;
  int32_t TextBoxCount = 0;
};

class TdxFileShapeAddressTable {
 public:
  // ASize 0 gives an empty table; a table past the stream raises "Invalid Doc file". Two
  // addresses at one position, or two for one shape id, keep the first.
  static TdxFileShapeAddressTable FromStream(TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize);
  void AddEntry(int32_t ACharacterPosition, const TdxFileShapeAddress& AAddress);
  void Finish(int32_t ACharacterPosition) { FCharacterPositions.push_back(ACharacterPosition); }
  void Write(TdxDocBinaryWriter& AWriter) const;

  int32_t AddressesCount() const { return static_cast<int32_t>(FAddresses.size()); }
  const std::vector<int32_t>& CharacterPositions() const { return FCharacterPositions; }
  const std::vector<TdxFileShapeAddress>& Addresses() const { return FAddresses; }
  // The address of an anchor character; none for a position without one.
  const TdxFileShapeAddress* Find(int32_t ACharacterPosition) const;

 private:
  std::vector<int32_t> FCharacterPositions;
  std::vector<TdxFileShapeAddress> FAddresses;
  std::map<int32_t, size_t> FTranslationTable;
};
