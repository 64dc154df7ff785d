#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/Stream.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/FormattedDiskPages.h"

// Packs the character and paragraph records that the data writer reports, in character position
// order, into formatted disk pages and the two bin tables that index them. The pages go to the
// properties stream, which the exporter places at the first 512-byte page after the text.
class TdxFKPWriter {
 public:
  static constexpr int32_t TextStart = 2048;

  // Both streams are not owned; the properties stream starts empty.
  TdxFKPWriter(platform::Stream& APropertiesStream, platform::Stream& ADataStream);

  void WriteTextRun(int32_t ACharacterPosition, std::span<const uint8_t> APropertyModifiers);
  void WriteTextRun(int32_t ACharacterPosition) { WriteTextRun(ACharacterPosition, {}); }
  void WriteParagraph(int32_t ACharacterPosition, int32_t AParagraphStyleIndex,
                      std::span<const uint8_t> APropertyModifiers = {});
  // A row end: its properties go to the Data stream, the page holds a reference to them.
  void WriteTableProperties(int32_t ACharacterPosition, int32_t AStyleIndex,
                            std::span<const uint8_t> AGrpprl);
  // Closes both pages at the final position and moves the page offsets past the text.
  void Finish(int32_t ALastCharacterPosition);

  const TdxBinTable& CharactersBinTable() const { return FCharactersBinTable; }
  const TdxBinTable& ParagraphsBinTable() const { return FParagraphsBinTable; }
  // The index of the first 512-byte page after the text, known after Finish.
  int64_t FirstPageIndex() const { return FFirstPageIndex; }

 private:
  void WriteParagarphGrpprlAndPosition(int32_t AFilePosition, int32_t AParagraphStyleIndex,
                                       std::span<const uint8_t> AGrpprl);
  void CreateHugeParagraphFKP(int32_t AFilePosition, int32_t AStyleIndex, std::span<const uint8_t> AGrpprl);
  void WriteCurrentCharacterFKP(int32_t ALastPosition);
  void WriteCurrentParagraphFKP(int32_t ALastFKPPosition);
  // Appends a 16-bit length and the bytes to the Data stream; returns where they start.
  int32_t WriteDataStreamGroup(std::span<const uint8_t> AGrpprl);

  TdxDocBinaryWriter FPropertiesWriter;
  TdxDocBinaryWriter FDataStreamWriter;
  TdxBinTable FCharactersBinTable;
  TdxBinTable FParagraphsBinTable;
  std::unique_ptr<TdxCHPXFormattedDiskPage> FCurrentCharacterPage;
  std::unique_ptr<TdxPAPXFormattedDiskPage> FCurrentParagraphPage;
  int64_t FFirstPageIndex = 0;
};
