#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocCommands.h"

class TdxDocumentModel;
class TdxDocumentModelUnitConverter;
class TdxSection;

// The section settings a model document gives every new section.
std::unique_ptr<TdxSectionInfo> DocDefaultSectionInfo(const TdxDocumentModel& ADocumentModel);
// Copies what the section modifiers collected into a model section. The gutter goes to the top
// when the document properties say so.
void DocApplySectionInfo(const TdxSectionInfo& AInfo, TdxSection& ASection, bool ATopGutter,
                         const TdxDocumentModelUnitConverter& AUnitConverter);

// The section table (PlcfSed) and the section records (SEPX) it points to.
class TdxSectionPropertiesHelper {
 public:
  static std::unique_ptr<TdxSectionPropertiesHelper> FromStream(TdxDocBinaryReader& ATableReader,
                                                                int64_t AOffset, int64_t ASize);

  const std::vector<int32_t>& SectionStartPositions() const { return FSectionStartPositions; }
  const std::vector<int32_t>& SectionPropertyDescriptorOffsets() const {
    return FSectionPropertyDescriptorOffsets;
  }
  // Executes the next section's record on the container of the section's last paragraph mark;
  // a record of -1 (none) or outside "WordDocument" leaves the defaults.
  void UpdateCurrentSectionProperties(TdxDocBinaryReader& AMainReader, TdxDocDataStream* ADataStream,
                                      TdxDocPropertyContainer& AContainer);

  // Writing.
  void AddEntry(int32_t AStartCharacterPosition, int32_t ASepxOffset);
  void AddLastPosition(int32_t ACharacterPosition);
  void UpdateOffsets(int32_t ADelta);
  void Write(TdxDocBinaryWriter& AWriter) const;

 private:
  std::vector<int32_t> FSectionStartPositions;
  std::vector<int32_t> FSectionPropertyDescriptorOffsets;
  size_t FCurrentSectionIndex = 0;
};

// A model section as its full group of section property modifiers: every setting is written,
// whatever its value.
class TdxDocSectionPropertiesActions {
 public:
  TdxDocSectionPropertiesActions(const TdxSection& ASection,
                                 const TdxDocumentModelUnitConverter& AUnitConverter)
      : FSection(ASection), FUnitConverter(AUnitConverter) {}
  std::vector<uint8_t> CreateSectionPropertiesModifiers() const;

 private:
  const TdxSection& FSection;
  const TdxDocumentModelUnitConverter& FUnitConverter;
};

// Collects the section records in memory and their start positions in the section table.
class TdxSectionPropertiesWriter {
 public:
  explicit TdxSectionPropertiesWriter(platform::Stream& AStream) : FWriter(AStream) {}
  void WriteSection(int32_t ACharacterPosition, const TdxSection& ASection,
                    const TdxDocumentModelUnitConverter& AUnitConverter);
  void Finish(int32_t ALastPosition) { FHelper.AddLastPosition(ALastPosition); }
  TdxSectionPropertiesHelper& Helper() { return FHelper; }

 private:
  TdxDocBinaryWriter FWriter;
  TdxSectionPropertiesHelper FHelper;
};
