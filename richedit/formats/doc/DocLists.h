#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/String.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocStructures.h"
#include "richedit/model/formatting/ListLevelProperties.h"

class TdxDocumentModel;
class TdxDocCommandFactory;
struct TdxDocDataStream;
class TdxDocStylesExporter;
class TdxDocStylesImportHelper;
class TdxListLevel;
class TdxOfficeImage;
class TdxOfficeImageReference;

// The fixed part of a list level (LVLF, 28 bytes).
struct TdxDocListLevelProperties {
  int32_t FStart = 0;
  TdxRichEditNumberingFormat FNumberingFormat = TdxRichEditNumberingFormat::Decimal;
  // The nfc as read: a format the model does not know (255 aside) keeps its code only here.
  uint8_t FNumberingFormatCode = 0;
  bool FBulletedList = false;
  TdxListNumberAlignment FAlignment = TdxListNumberAlignment::Left;
  uint8_t FLevelFormatFlags = 0;
  bool FConvertPreviousLevelNumberingToDecimal = false;
  bool FRestartAfterLevelLimit = false;
  bool FLegacy = false;
  std::array<uint8_t, 9> FPlaceholderIndices{};
  Char FSeparator = 9;
  int32_t FLegacySpace = 0;
  int32_t FLegacyIndent = 0;
  uint8_t FRelativeRestartLevel = 0;
  uint8_t FHtmlCompatibilitiesFlags = 0;
};

// One list level (LVL): the fixed part, the paragraph and character groups and the number text.
class TdxDocListLevel {
 public:
  static constexpr int32_t FixedSize = 28;

  // Reads at the reader's position; a cut level raises "Invalid Doc file".
  static std::unique_ptr<TdxDocListLevel> FromStream(TdxDocBinaryReader& AReader);
  // Groups longer than their 8-bit sizes allow are left out.
  void Write(TdxDocBinaryWriter& AWriter) const;

  // "%0:s."-style text of the model from the number text and its placeholder positions.
  String GetDisplayFormatString() const;
  // The number text and placeholder positions of a display format string.
  void SetDisplayFormatString(const String& AValue);
  const std::array<uint8_t, 9>& GetPlaceHolderIndices() const {
    return FListLevelProperties.FPlaceholderIndices;
  }

  TdxDocListLevelProperties FListLevelProperties;
  std::vector<uint8_t> FParagraphUPX;
  std::vector<uint8_t> FCharacterUPX;
  // The number text as in the file (without the leading space the display format adds).
  String FDisplayTextPlaceHolder;
};

// The list definition record (LSTF, 28 bytes).
struct TdxDocListFormatting {
  int32_t FListIdentifier = 0;
  int32_t FTemplateCode = 0;
  std::array<int16_t, 9> FLevelStyleIdentifiers{};
  bool FSimpleList = false;
  bool FAutonumbered = false;
  bool FHybrid = false;
  uint8_t FHtmlCompatibilitiesFlags = 0;
};

struct TdxDocListData {
  TdxDocListFormatting FListFormatting;
  std::vector<std::unique_ptr<TdxDocListLevel>> FLevelsFormatting;
};

// The list definitions (PlfLst).
class TdxDocListFormatInformation {
 public:
  static std::unique_ptr<TdxDocListFormatInformation> FromStream(TdxDocBinaryReader& AReader, int64_t AOffset,
                                                                 int64_t ASize);
  // Nothing at all when there are no lists.
  void Write(TdxDocBinaryWriter& AWriter) const;

  std::vector<std::unique_ptr<TdxDocListData>> FListData;
};

// A list override (LFO, 16 bytes).
struct TdxDocListOverrideFormat {
  int32_t FListIdentifier = 0;
  uint8_t FLevelsCount = 0;
  uint8_t FAutoNumberedFieldType = 0;
  uint8_t FHtmlCompatibilities = 0;
};

// One level override (LFOLVL) and the level it brings when it formats.
struct TdxDocListOverrideLevelFormat {
  int32_t FStartAt = 0;
  int32_t FOverriddenLevel = 0;
  bool FOverrideStart = false;
  bool FOverrideFormatting = false;
  std::unique_ptr<TdxDocListLevel> FOverrideLevelFormatting;
};

struct TdxDocListOverrideLevelInformation {
  int32_t FCharacterPosition = -1;
  std::vector<TdxDocListOverrideLevelFormat> FLevelFormatOverrideData;
};

// The list overrides (PlfLfo).
class TdxDocListOverrideFormatInformation {
 public:
  static std::unique_ptr<TdxDocListOverrideFormatInformation> FromStream(TdxDocBinaryReader& AReader,
                                                                         int64_t AOffset, int64_t ASize);
  // Nothing when there are no overrides. Without non-linked definitions an override whose
  // position is -1 loses its level overrides.
  void Write(TdxDocBinaryWriter& AWriter, bool AAllowNonLinkedListDefinitions);

  std::vector<TdxDocListOverrideFormat> FListFormatOverride;
  std::vector<TdxDocListOverrideLevelInformation> FListFormatOverrideData;
};

// Makes the model's abstract lists from the definitions and its numbering lists from the
// overrides. Must run before the styles are made, since styles refer to numbering lists.
class TdxDocListsImportHelper {
 public:
  TdxDocListsImportHelper(TdxDocumentModel& ADocumentModel, TdxDocCommandFactory& AFactory,
                          TdxDocDataStream* ADataStream, const TdxDocStylesImportHelper& AStyles);

  void InitializeAbstractLists(const TdxDocListFormatInformation& AInformation);
  void InitializeLists(const TdxDocListOverrideFormatInformation& AInformation);
  // Ties each level to the paragraph style its definition names; after the styles.
  void LinkLevelParagraphStyles(const TdxDocListFormatInformation& AInformation);
  // The levels whose bullet is a picture, with the position of the picture in the main text.
  const std::vector<std::pair<TdxListLevel*, int32_t>>& PictureBullets() const { return FPictureBullets; }

 private:
  void InitializeLevel(TdxListLevel& ALevel, const TdxDocListLevel& ASource, int32_t ALevelIndex);

  TdxDocumentModel& FDocumentModel;
  TdxDocCommandFactory& FFactory;
  TdxDocDataStream* FDataStream;
  const TdxDocStylesImportHelper& FStyles;
  std::map<int32_t, int32_t> FAbstractListMapping;
  std::vector<std::pair<TdxListLevel*, int32_t>> FPictureBullets;
};

// The model's numbering as list definitions (one per abstract list, ordered by identifier)
// and overrides (one per numbering list, in collection order, so a paragraph's list index + 1
// is its override number).
class TdxDocListsExporter {
 public:
  TdxDocListsExporter(TdxDocumentModel& ADocumentModel, TdxDocStylesExporter& AStyles);

  void CreateLists();
  void WriteListFormatInformation(TdxDocBinaryWriter& AWriter) const { FListInfo.Write(AWriter); }
  void WriteListOverrideFormatInformation(TdxDocBinaryWriter& AWriter) { FOverrides.Write(AWriter, false); }
  bool IsEmpty() const { return FListInfo.FListData.empty(); }
  // Keeps the position of the first paragraph of a list: overrides of lists no paragraph uses
  // lose their level overrides when written.
  void NoteListUse(int32_t AListIndex, int32_t ACharacterPosition);
  const TdxDocListFormatInformation& ListInfo() const { return FListInfo; }
  const TdxDocListOverrideFormatInformation& Overrides() const { return FOverrides; }
  // Which numbering style each definition belongs to or refers to (positions in written order).
  const TdxDocumentFileRecords& ListStyleRecords() const { return FRecords; }
  // The pictures of picture bullets, each once: the text ends with them, hidden, inside
  // "_PictureBullets"; a level names its picture by its place in the bookmark.
  const std::vector<const TdxOfficeImageReference*>& PictureBullets() const { return FPictureBullets; }

 private:
  std::unique_ptr<TdxDocListLevel> CreateDocListLevel(const TdxListLevel& ALevel, int32_t ALevelIndex);
  void CollectPictureBullets();

  TdxDocumentModel& FDocumentModel;
  TdxDocStylesExporter& FStyles;
  TdxDocListFormatInformation FListInfo;
  TdxDocListOverrideFormatInformation FOverrides;
  TdxDocumentFileRecords FRecords;
  std::vector<const TdxOfficeImageReference*> FPictureBullets;
  std::map<const TdxOfficeImage*, int32_t> FPictureBulletPositions;  // by base picture
};
