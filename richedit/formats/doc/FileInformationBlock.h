#pragma once

#include <cstdint>

#include "platform/core/Set.h"

class TdxDocBinaryReader;
class TdxDocBinaryWriter;

// The flag word of the file information block, one member per bit (the four quick-save bits
// are one member).
enum class TdxFileInformationFlag : uint8_t {
  TemplateDocument,
  GlossaryDocument,
  ComplexFormat,
  HasPictures,
  QuickSaves,
  Encryped,
  TableStreamType,
  ReadOnlyRecommended,
  WritePreservation,
  ExtendedCharset,
  LoadOverride,
  FarEast,
  Obfuscated,
};
using TdxFileInformationFlags = platform::Set<TdxFileInformationFlag>;

// The file information block at the start of "WordDocument": the version, the flags, the story
// lengths and where each table-stream structure lies.
class TdxFileInformationBlock {
 public:
  static constexpr int32_t FibSize = 0x05C0;  // what Write fills
  static constexpr int32_t RgFcLcbStart = 0x009A;
  static constexpr uint16_t WrittenVersion = 0x00C1;

  // Reads the block; a stream too short for the fixed part or for the pairs its count announces
  // raises "Invalid Doc file". Pairs past that count read as 0.
  void Read(TdxDocBinaryReader& AReader);
  // Every pair with a size must lie inside the table stream, every story length must be 0 or
  // more and the text offsets inside "WordDocument"; otherwise "Invalid Doc file".
  void CheckAgainstStreams(int64_t AWordDocumentSize, int64_t ATableStreamSize) const;
  // Writes the block into the first FibSize bytes of the writer's stream.
  void Write(TdxDocBinaryWriter& AWriter) const;

  uint16_t Version() const { return FVersion; }
  const TdxFileInformationFlags& Flags() const { return FFlags; }
  void SetFlags(const TdxFileInformationFlags& AValue) { FFlags = AValue; }
  // The quick-save count the file gave (0 to 15); written as 15 when QuickSaves is set.
  static TdxFileInformationFlags FlagsFromWord(uint16_t AWord);
  static uint16_t WordFromFlags(const TdxFileInformationFlags& AFlags);

#define DOC_FIB_INT(Name)                  \
  int32_t Name() const { return F##Name; } \
  void Set##Name(int32_t AValue) { F##Name = AValue; }
  DOC_FIB_INT(FirstCharacterFileOffset)
  DOC_FIB_INT(LastCharacterFileOffset)
  DOC_FIB_INT(LastByteFileOffset)
  DOC_FIB_INT(MainDocumentLength)
  DOC_FIB_INT(FootNotesLength)
  DOC_FIB_INT(HeadersFootersLength)
  DOC_FIB_INT(MacroLength)
  DOC_FIB_INT(CommentsLength)
  DOC_FIB_INT(EndNotesLength)
  DOC_FIB_INT(MainDocumentTextBoxesLength)
  DOC_FIB_INT(HeaderTextBoxesLength)
  DOC_FIB_INT(FirstCHPXFormattedDiskPageNumber)
  DOC_FIB_INT(CharactersFormattedDiskPageCount)
  DOC_FIB_INT(FirstPAPXFormattedDiskPageNumber)
  DOC_FIB_INT(ParagraphsFormattedDiskPageCount)
#define FIB_PAIR(At, Name) DOC_FIB_INT(Name##Offset) DOC_FIB_INT(Name##Size)
#include "richedit/formats/doc/FibPairs.def"
#undef FIB_PAIR
#undef DOC_FIB_INT

  // Story starts as character positions (wide: the lengths come from the file).
  int64_t FootNotesStart() const { return FMainDocumentLength; }
  int64_t HeadersFootersStart() const { return FootNotesStart() + FFootNotesLength; }
  int64_t MacroStart() const { return HeadersFootersStart() + FHeadersFootersLength; }
  int64_t CommentsStart() const { return MacroStart() + FMacroLength; }
  int64_t EndnotesStart() const { return CommentsStart() + FCommentsLength; }
  int64_t MainDocumentTextBoxesStart() const { return EndnotesStart() + FEndNotesLength; }
  int64_t HeaderTextBoxesStart() const { return MainDocumentTextBoxesStart() + FMainDocumentTextBoxesLength; }

 private:
  uint16_t FVersion = 0;
  TdxFileInformationFlags FFlags;
  int32_t FFirstCharacterFileOffset = 0;
  int32_t FLastCharacterFileOffset = 0;
  int32_t FLastByteFileOffset = 0;
  int32_t FMainDocumentLength = 0;
  int32_t FFootNotesLength = 0;
  int32_t FHeadersFootersLength = 0;
  int32_t FMacroLength = 0;
  int32_t FCommentsLength = 0;
  int32_t FEndNotesLength = 0;
  int32_t FMainDocumentTextBoxesLength = 0;
  int32_t FHeaderTextBoxesLength = 0;
  int32_t FFirstCHPXFormattedDiskPageNumber = 0;
  int32_t FCharactersFormattedDiskPageCount = 0;
  int32_t FFirstPAPXFormattedDiskPageNumber = 0;
  int32_t FParagraphsFormattedDiskPageCount = 0;
#define FIB_PAIR(At, Name) int32_t F##Name##Offset = 0, F##Name##Size = 0;
#include "richedit/formats/doc/FibPairs.def"
#undef FIB_PAIR
};
