#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"

class TdxDocBinaryReader;
class TdxDocBinaryWriter;

// The field kinds the reader tells apart by a field's type code; only Hyperlink changes what it
// does (hyperlink data is read inside such a field).
enum class TdxFieldType : uint8_t { None = 0, Hyperlink = 42, NoteRef = 46, Ref = 49 };

// One field character's descriptor (FLD) of a story's field table: begin (19), separator (20)
// or end (21).
class IdxDocFieldDescriptor {
 public:
  virtual ~IdxDocFieldDescriptor() = default;
  virtual uint16_t BoundaryType() const = 0;
  // Always two bytes.
  virtual void Write(TdxDocBinaryWriter& AWriter) const = 0;
};
using TdxDocFieldDescriptorPtr = std::shared_ptr<const IdxDocFieldDescriptor>;

class TdxDocFieldBeginDescriptor : public IdxDocFieldDescriptor {
 public:
  explicit TdxDocFieldBeginDescriptor(uint8_t AFieldType) : FFieldType(AFieldType) {}
  // The type code of a field from its code: "=" opens a formula (34), the keyword EQ is 1, any
  // other first word (in upper case) its code in the table, 1 when the table has none.
  static TdxDocFieldDescriptorPtr FromCode(StringView ACode);
  // Whether ACode holds all that FromCode reads of a longer code that starts with it: the formula
  // sign, or a first word ended by a space or a backslash.
  static bool HoldsFieldName(StringView ACode);
  // The table's code of an upper-case field name; 1 for a name not in it.
  static uint8_t CalcFieldType(StringView AName);
  // The shared begin of a field the writer no longer finds in the model.
  static const TdxDocFieldDescriptorPtr& Default();
  // Descriptors change nothing once made: every field character of one kind and value shares
  // one, where a long document's table once held an object of its own for each of them.
  static const TdxDocFieldDescriptorPtr& OfType(uint8_t AFieldType);

  uint16_t BoundaryType() const override { return 19; }
  void Write(TdxDocBinaryWriter& AWriter) const override;
  uint8_t FieldType() const { return FFieldType; }
  TdxFieldType CalcFieldType() const;

 private:
  uint8_t FFieldType;
};

class TdxDocFieldSeparatorDescriptor : public IdxDocFieldDescriptor {
 public:
  static const TdxDocFieldDescriptorPtr& Shared();
  uint16_t BoundaryType() const override { return 20; }
  void Write(TdxDocBinaryWriter& AWriter) const override;
};

class TdxDocFieldEndDescriptor : public IdxDocFieldDescriptor {
 public:
  static constexpr uint8_t Nested = 0x40;
  static constexpr uint8_t Locked = 0x10;
  static constexpr uint8_t HasSeparator = 0x80;

  explicit TdxDocFieldEndDescriptor(uint8_t AProperties = HasSeparator) : FProperties(AProperties) {}
  static const TdxDocFieldDescriptorPtr& WithProperties(uint8_t AProperties);
  uint16_t BoundaryType() const override { return 21; }
  void Write(TdxDocBinaryWriter& AWriter) const override;
  uint8_t Properties() const { return FProperties; }

 private:
  uint8_t FProperties;
};

// Reads one FLD; a character type other than begin, separator or end is "Invalid Doc file".
TdxDocFieldDescriptorPtr CreateFieldDescriptor(TdxDocBinaryReader& AReader);

// A story's field table (PLCFLD): the story-relative position of each field character and its
// descriptor.
class TdxDocFieldTable {
 public:
  // A size of 0 gives an empty table; positions and descriptors past the stream are
  // "Invalid Doc file".
  static std::unique_ptr<TdxDocFieldTable> FromStream(TdxDocBinaryReader& AReader, int64_t AOffset,
                                                      int64_t ASize);
  void Write(TdxDocBinaryWriter& AWriter) const;
  void AddEntry(int32_t ACharacterPosition, TdxDocFieldDescriptorPtr ADescriptor);
  void Finish(int32_t ALastCharacterPosition);

  bool Empty() const { return FDescriptors.empty(); }
  int32_t Count() const { return static_cast<int32_t>(FDescriptors.size()); }
  int32_t CharacterPosition(int32_t AIndex) const { return FCharacterPositions[static_cast<size_t>(AIndex)]; }
  // None past the table.
  const IdxDocFieldDescriptor* GetFieldDescriptorByIndex(int32_t AIndex) const;

 private:
  std::vector<int32_t> FCharacterPositions;
  std::vector<TdxDocFieldDescriptorPtr> FDescriptors;
};

// Walks a story's field table along its field characters: a character becomes a field mark only
// when the table has its descriptor, and an end only when a begin is open. A story without a
// field table accepts every field character.
class TdxDocFieldsIterator {
 public:
  explicit TdxDocFieldsIterator(std::unique_ptr<TdxDocFieldTable> ATable) : FTable(std::move(ATable)) {}

  // The field character at the story-relative position: whether it is a field mark; an end's
  // flags go to AProperties. Descriptors of characters the reader never met (deleted text) are
  // passed over.
  bool MoveNext(int32_t ACharacterPosition, uint16_t ABoundaryType, uint8_t* AProperties);
  // The kind of the innermost open field.
  TdxFieldType GetCurrentFieldType() const;
  void Reset();

  // Whether the field being read is a SHAPE field: decided from its code at its separator, ended
  // by the next field end. Its result shows the shape's picture inline, not floating.
  bool ShapeField() const { return FShapeField; }
  void SetShapeField(StringView ACode);
  void ResetShapeField() { FShapeField = false; }

 private:
  std::unique_ptr<TdxDocFieldTable> FTable;
  int32_t FIndex = 0;
  std::vector<const TdxDocFieldBeginDescriptor*> FOpenFields;
  bool FShapeField = false;
};

// Fields the model does not keep as fields: their result alone is read ("SHAPE" pictures and
// form check boxes). Compared without regard to letter case.
bool DocIsIncompatibleFieldCode(StringView ACode);

// The hyperlink data of a picture character inside a HYPERLINK field, from the Data stream.
class TdxDocHyperlinkInfo {
 public:
  // A header size other than 68, a string count below 1 or beyond the bytes left, and data
  // cut short are "Invalid Doc file".
  static TdxDocHyperlinkInfo FromStream(TdxDocBinaryReader& AReader, int64_t AOffset);

  uint8_t HyperlinkInformationFlags = 0;
  int32_t HyperlinkObjectFlags = 0;
  String DisplayName;
  String TargetFrameName;
};
