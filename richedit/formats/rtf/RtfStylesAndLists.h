#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/tables/TableFormattingInfos.h"

class TdxDocumentModel;
class TdxOfficeImage;
class TdxSimplePieceTable;
class TdxRtfTableProperties;
class TdxRtfTableRowProperties;
class TdxRtfTableCellProperties;
class TdxRtfImporter;
class TdxRtfCollectedContent;
class TdxRtfParagraphFormattingInfo;

// The options of the character values that differ from AParent's.
TdxCharacterFormattingOptions RtfDiffCharacterOptions(const TdxCharacterFormattingInfo& AInfo,
                                                      const TdxCharacterFormattingInfo& AParent);
// The options of the paragraph values that differ from AParent's.
TdxParagraphFormattingOptions RtfDiffParagraphOptions(const TdxParagraphFormattingInfo& AInfo,
                                                      const TdxParagraphFormattingInfo& AParent);

// A list level as the file describes it, before the document holds it: its list-level values,
// its character and paragraph formatting (the level keeps, when the document takes it, what
// differs from the document's defaults) and the file's number of its paragraph style (-1 for
// none).
struct TdxRtfListLevelData {
  TdxRtfListLevelData();
  TdxRtfListLevelData(const TdxRtfListLevelData& ASource) { CopyFrom(ASource); }
  TdxRtfListLevelData& operator=(const TdxRtfListLevelData& ASource) {
    if (this != &ASource) CopyFrom(ASource);
    return *this;
  }
  void CopyFrom(const TdxRtfListLevelData& ASource);

  TdxListLevelInfo FProperties;
  TdxCharacterFormattingInfo FCharacters;
  TdxParagraphFormattingInfo FParagraph;
  int32_t FParagraphStyle = -1;
  // For a level of the list table: whether it names its size ("fs"); only then is the size its
  // own, and without it the number is as large as its paragraph's text, whatever size the reader
  // stood at. Unset for the old numbering, whose size is its own where it differs from the defaults.
  std::optional<bool> FFontSizeGiven;
  // The picture of a picture bullet ("levelpicture" into the list pictures).
  std::shared_ptr<const TdxOfficeImage> FPicture;
};

// A "listlevel" group: the level with its text and level-number offsets as read (the text keeps
// its first character, the length).
struct TdxRtfListLevel {
  TdxRtfListLevelData FData;
  String FText;
  String FNumber;
  // The model's display format: the pieces of the text with every "%" doubled, and "%n:s" for
  // each level number the offsets point at. Offsets count only when they ascend, point inside
  // the text and find a level number from 0 to 8 there; others leave their character as text.
  String CreateDisplayFormatString() const;
};

enum class TdxRtfNumberingListType : uint8_t { Unknown, Hybrid, Simple };

struct TdxRtfNumberingList {
  int32_t FId = 0;
  std::vector<std::shared_ptr<TdxRtfListLevel>> FLevels;
  String FName;
  TdxRtfNumberingListType FNumberingListType = TdxRtfNumberingListType::Unknown;
  int32_t FParentStyleId = 0;
  String FStyleName;
};

struct TdxRtfListOverrideLevel {
  std::shared_ptr<TdxRtfListLevel> FLevel;  // none when the override level has no "listlevel"
  bool FOverrideFormat = false;
  bool FOverrideStartAt = false;
  bool FHasStartAt = false;
  int32_t FStartAt = 0;
};

struct TdxRtfNumberingListOverride {
  int32_t FId = 0;
  int32_t FListId = 0;
  std::vector<std::unique_ptr<TdxRtfListOverrideLevel>> FLevels;
};

// The lists the document gets, built while the file is read and given to the document only
// when the whole file has been read. Indices into these vectors are the model's indices.
struct TdxRtfPlannedAbstractList {
  bool FHasId = false;
  int32_t FId = -1;
  std::array<TdxRtfListLevelData, 9> FLevels;
  bool FHybrid = false;
  int32_t FStyleLinkIndex = -1;
  int32_t FNumberingStyleReferenceIndex = -1;
};

struct TdxRtfPlannedLevelOverride {
  enum class TKind : uint8_t { None, Start, Full };
  TKind FKind = TKind::None;
  bool FOverrideStart = false;
  int32_t FNewStart = 0;
  std::shared_ptr<TdxRtfListLevelData> FLevel;  // the whole level of a Full override
};

struct TdxRtfPlannedNumberingList {
  int32_t FAbstractIndex = 0;  // the list's identifier is its position + 1
  std::array<TdxRtfPlannedLevelOverride, 9> FLevels;
};

struct TdxRtfPlannedListStyle {
  String FName;
  int32_t FNumberingListIndex = -1;
};

// A paragraph, character or table style as the style sheet gives it.
struct TdxRtfStyleRecord {
  int32_t FRtfIndex = 0;
  int32_t FParentRtfIndex = -1;
  String FName;
  bool FPrimary = false;
  std::shared_ptr<const TdxCharacterFormattingInfo> FCharacters;
  std::shared_ptr<const TdxRtfParagraphFormattingInfo> FParagraph;  // paragraph and table styles
  // Paragraph styles: the file's list override and level.
  int32_t FNumberingListRtfIndex = -1;
  int32_t FListLevelIndex = 0;
  // Table styles: the part of the style the group describes, and its table, row and cell
  // formatting as the table keywords gave it.
  TdxRichEditConditionalTableStyleFormattingType FCondition =
      TdxRichEditConditionalTableStyleFormattingType::WholeTable;
  std::shared_ptr<const TdxRtfTableProperties> FTable;
  std::shared_ptr<const TdxRtfTableRowProperties> FRow;
  std::shared_ptr<const TdxRtfTableCellProperties> FCell;
};

// One definition of the old-style numbering: what "pnseclvl" and "pn" groups describe.
struct TdxRtfOldListLevelInfo {
  TdxRtfOldListLevelInfo();
  TdxRtfOldListLevelInfo(const TdxRtfOldListLevelInfo& ASource) { CopyFrom(ASource); }
  TdxRtfOldListLevelInfo& operator=(const TdxRtfOldListLevelInfo& ASource) {
    if (this != &ASource) CopyFrom(ASource);
    return *this;
  }
  void CopyFrom(const TdxRtfOldListLevelInfo& ASource);

  TdxCharacterFormattingInfo FCharacterProperties;
  bool FIncludeInformationFromPreviousLevel = false;
  int32_t FIndent = 0;
  int32_t FStart = 0;
  TdxRichEditNumberingFormat FFormat = TdxRichEditNumberingFormat::Decimal;
  TdxListNumberAlignment FAlignment = TdxListNumberAlignment::Left;
  bool FSkipNumbering = false;
  String FTextAfter;
  String FTextBefore;
};

// The part of the old-style numbering state that groups scope: saved when a group opens and
// restored when it closes, like the formatting.
struct TdxRtfOldListGroupState {
  std::shared_ptr<const TdxRtfOldListLevelInfo> FLevelInfo;
  bool FCurrentOldSimpleList = false;
  int32_t FCurrentOldSimpleListIndex = -1;
  int32_t FCurrentOldMultiLevelListIndex = -1;
  bool FCurrentOldListSkipNumbering = false;
};

// Everything the style sheet, the list tables and the old-style numbering of one file give,
// kept by the reader until the file has been read.
class TdxRtfStylesAndLists {
 public:
  // --- style sheet ---
  std::vector<TdxRtfStyleRecord> FParagraphStyles;
  std::vector<TdxRtfStyleRecord> FCharacterStyles;
  // The document's default paragraph properties ("defpap"); none when the file gives none.
  std::shared_ptr<const TdxRtfParagraphFormattingInfo> FDefaultParagraph;
  std::vector<TdxRtfStyleRecord> FTableStyles;
  // The file's style numbers that a definition has claimed; paragraph style 0 is Normal.
  std::map<int32_t, bool> FParagraphStyleNumbers{{0, true}};
  std::map<int32_t, bool> FCharacterStyleNumbers;
  std::map<int32_t, bool> FTableStyleNumbers;
  // Paragraph style number to character style number, and to the next paragraph style.
  std::map<int32_t, int32_t> FLinks;
  std::map<int32_t, int32_t> FNextStyles;

  // --- list tables ---
  std::vector<std::unique_ptr<TdxRtfNumberingList>> FListTable;
  std::vector<std::unique_ptr<TdxRtfNumberingListOverride>> FListOverrideTable;
  // The pictures of "listpicture", in file order; a level's "levelpicture" names one by place.
  std::vector<std::shared_ptr<const TdxOfficeImage>> FListPictures;
  bool FListTableComplete = false;
  bool FListOverrideTableComplete = false;
  // The level of the "listlevel" group being read, until its list takes it.
  std::shared_ptr<TdxRtfListLevel> FCurrentLevel;
  // "ls" numbers to planned numbering list indices.
  std::map<int32_t, int32_t> FListOverrideIndexToNumberingListIndex;

  std::vector<TdxRtfPlannedAbstractList> FAbstractLists;
  std::vector<TdxRtfPlannedNumberingList> FNumberingLists;
  std::vector<TdxRtfPlannedListStyle> FListStyles;

  std::map<int32_t, int32_t> FParagraphStyleMap{{0, 0}};
  std::map<int32_t, int32_t> FCharacterStyleMap;
  std::map<int32_t, int32_t> FTableStyleMap;
  int32_t FListBase = 0;

  // --- old-style numbering ---
  // The section's level definitions ("pnseclvl" 1 to 10 at indices 1 to 10).
  std::vector<TdxRtfOldListLevelInfo> FOldListLevelInfoCollection;
  // Planned numbering list index to the definition that created it.
  std::map<int32_t, TdxRtfOldListLevelInfo> FNumberingListToOldListLevelInfo;
  // The list of the last body paragraph that is no continuation paragraph ("pnlvlcont"); -1
  // for none.
  int32_t FLastParagraphList = -1;
  // The template code the next list level made here gets; 0 until the first is drawn.
  int32_t FNextTemplateCode = 0;

  // Turns both list tables into planned lists once both are read, then forgets the tables.
  void ConvertListTablesWhenComplete();

  // Gives the document its styles and lists, before the content is inserted; the document is in
  // its content-setting mode.
  void InsertStylesAndLists(TdxDocumentModel& ADocumentModel);
  // The file's paragraph, character and table style numbers to the document's style indices,
  // once inserted.
  const std::map<int32_t, int32_t>& ParagraphStyleMap() const { return FParagraphStyleMap; }
  const std::map<int32_t, int32_t>& CharacterStyleMap() const { return FCharacterStyleMap; }
  const std::map<int32_t, int32_t>& TableStyleMap() const { return FTableStyleMap; }
  // Puts the paragraphs of AContent, now in APieceTable (the main text, a header or a footer),
  // into their lists.
  void InsertParagraphsIntoLists(TdxDocumentModel& ADocumentModel, const TdxRtfCollectedContent& AContent,
                                 TdxSimplePieceTable& APieceTable) const;

  // The old definition with index AIndex, made (with the ones before it) when missing.
  TdxRtfOldListLevelInfo& OldListLevelInfo(int32_t AIndex);

  // The old-style definition levels a file may use: "pnlvl" and "pnseclvl" 1 to 10.
  static constexpr int32_t MaxOldLevelNumber = 10;
  // Each list costs nine levels of formatting while a definition costs a few bytes of the file:
  // a file may make this many abstract lists and this many lists, and further definitions make
  // none.
  static constexpr size_t MaxLists = 16384;
  bool CanAddAbstractList() const { return FAbstractLists.size() < MaxLists; }
  bool CanAddNumberingList() const { return FNumberingLists.size() < MaxLists; }
};
