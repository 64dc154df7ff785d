#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocCommands.h"
#include "richedit/formats/doc/DocPieceTable.h"
#include "richedit/formats/doc/FileInformationBlock.h"
#include "richedit/formats/doc/FormattedDiskPages.h"

class TdxDocumentModelUnitConverter;

// The lowest layers of a DOC file opened together: the compound file's streams, the file
// information block checked against them, the pieces of the text and the formatting pages. Any
// structural fault raises "Invalid Doc file"; what the pages say wrongly reads as default
// properties.
class TdxDocCoreReader {
 public:
  TdxDocCoreReader(platform::Stream& AStream, const TdxDocumentModelUnitConverter& AUnitConverter);
  TdxDocCoreReader(const TdxDocCoreReader&) = delete;  // the readers look into its own buffers
  TdxDocCoreReader& operator=(const TdxDocCoreReader&) = delete;

  const TdxFileInformationBlock& FileInformationBlock() const { return FFileInformationBlock; }
  const TdxDocPieceTable& PieceTable() const { return *FPieceTable; }
  TdxDocCommandFactory& Factory() { return FFactory; }
  TdxFormattedDiskPageHelper& Pages() { return *FPages; }
  const TdxDocBinaryReader& MainStream() const { return FMainReader; }

  // The main story's characters, as far as the pieces hold them.
  String MainText() const;
  // The file offset of a character position, -1 when no piece holds it.
  int64_t FileOffset(int32_t ACharacterPosition) const {
    return FPieceTable->FileOffsetOf(ACharacterPosition);
  }
  // The character properties of the run at a character position (kept by the reader).
  TdxDocPropertyContainer* CharacterProperties(int32_t ACharacterPosition);
  // The properties of the paragraph whose mark is at a character position.
  std::unique_ptr<TdxDocPropertyContainer> ParagraphProperties(int32_t ACharacterPosition);

 private:
  std::vector<uint8_t> FMainStream;
  std::vector<uint8_t> FTableStream;
  std::vector<uint8_t> FDataStream;
  bool FHasDataStream = false;
  TdxDocBinaryReader FMainReader;
  TdxDocBinaryReader FTableReader;
  TdxDocBinaryReader FDataReader;
  TdxFileInformationBlock FFileInformationBlock;
  std::unique_ptr<TdxDocPieceTable> FPieceTable;
  TdxDocCommandFactory FFactory;
  std::unique_ptr<TdxFormattedDiskPageHelper> FPages;
};
