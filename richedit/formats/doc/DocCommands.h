#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Set.h"
#include "richedit/formats/doc/DocCharacterFormattingInfo.h"
#include "richedit/formats/doc/DocTables.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionFootNote.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/tables/TableFormattingInfos.h"

class TdxDocBinaryReader;
class TdxDocBinaryWriter;
class TdxDocCommandFactory;
class TdxDocumentModelUnitConverter;

// The kind of info a property modifier fills.
enum class TdxChangeActionType : uint8_t {
  None,
  Character,
  Paragraph,
  Section,
  TableCell,
  TableRow,
  Table,
  Frame
};
using TdxChangeActionTypes = platform::Set<TdxChangeActionType>;

// Every property modifier the system knows, by name; Empty stands for any other opcode.
enum class TdxDocCommandType : uint8_t {
  Empty,
#define DOC_COMMAND(Opcode, Name, Action) Name,
#include "richedit/formats/doc/DocCommands.def"
#undef DOC_COMMAND
};

struct TdxDocPictureBulletInformation {
  bool PictureBullet = false;
  bool SuppressBulletResize = false;
  bool DefaultPicture = false;
  int32_t PictureCharacterPosition = 0;
};

class TdxCharacterInfo {
 public:
  static std::unique_ptr<TdxCharacterInfo> CreateDefault();

  std::unique_ptr<TdxDocCharacterFormattingInfo> FormattingInfo;  // owned
  TdxCharacterFormattingOptions FormattingOptions;
  TdxDocPictureBulletInformation PictureBulletInformation;
  bool Special = false;
  bool BinaryData = false;
  bool EmbeddedObject = false;
  bool Ole2Object = false;
  Char Symbol = 0;
  uint16_t SpecialCharactersFontFamilyNameIndex = 0;
};

class TdxParagraphInfo {
 public:
  static std::unique_ptr<TdxParagraphInfo> CreateDefault(const TdxParagraphFormattingInfo& ADefaultFormatting,
                                                         int32_t ADefaultStyleIndex);

  // Deeper nesting than this is held at it: a file could otherwise ask for a billion tables.
  static constexpr int32_t MaxTableDepth = 64;

  // In a table the depth is at least 1.
  int32_t TableDepth() const { return InTable ? std::max(FTableDepth, 1) : FTableDepth; }
  void SetTableDepth(int64_t AValue) {
    FTableDepth = static_cast<int32_t>(std::clamp<int64_t>(AValue, 0, MaxTableDepth));
  }

  std::unique_ptr<TdxParagraphFormattingInfo> FormattingInfo;  // owned
  TdxParagraphFormattingOptions FormattingOptions;
  std::unique_ptr<TdxTabFormattingInfo> Tabs;  // owned
  int32_t ParagraphStyleIndex = 0;
  uint8_t ListLevel = 0;
  int32_t ListInfoIndex = -1;
  bool InTable = false;
  bool InnerTableCell = false;
  bool NestedTableTrailer = false;
  bool TableTrailer = false;

 private:
  int32_t FTableDepth = 0;
};

class TdxFrameInfo {
 public:
  static std::unique_ptr<TdxFrameInfo> CreateDefault();

  std::unique_ptr<TdxParagraphFrameFormattingInfo> FormattingInfo;  // owned
  TdxParagraphFrameFormattingOptions FormattingOptions;
};

// What the section modifiers collect: every setting of a model section, seeded from the
// document's defaults (and the document properties' note settings) before a record is executed.
class TdxSectionInfo {
 public:
  // The model's default section settings.
  static std::unique_ptr<TdxSectionInfo> CreateDefault();
  void CopyFrom(const TdxSectionInfo& ASource);

  TdxMarginsInfo SectionMargins;
  TdxPageInfo SectionPage;
  TdxColumnsInfo SectionColumns;
  TdxGeneralSectionInfo SectionGeneralSettings;
  TdxPageNumberingInfo SectionPageNumbering;
  TdxLineNumberingInfo SectionLineNumbering;
  TdxFootNoteInfo FootNote;
  TdxFootNoteInfo EndNote;
};

// The collected effect of one property modifier group or of a chain of them.
class TdxDocPropertyContainer {
 public:
  TdxDocPropertyContainer(TdxDocCommandFactory* AFactory, const TdxDocumentModelUnitConverter* AUnitConverter)
      : Factory(AFactory), UnitConverter(AUnitConverter) {}
  void Update(const TdxChangeActionTypes& AChangeTypes);

  TdxDocCommandFactory* Factory;                       // not owned
  const TdxDocumentModelUnitConverter* UnitConverter;  // not owned
  bool IsDeleted = false;
  uint16_t FontFamilyNameIndex = 0;
  int32_t DataStreamOffset = 0;
  std::unique_ptr<TdxCharacterInfo> CharacterInfo;
  std::unique_ptr<TdxParagraphInfo> ParagraphInfo;
  std::unique_ptr<TdxFrameInfo> FrameInfo;
  std::unique_ptr<TdxDocTableInfo> TableInfo;
  std::unique_ptr<TdxDocTableRowInfo> TableRowInfo;
  std::unique_ptr<TdxDocTableCellInfo> TableCellInfo;
  std::unique_ptr<TdxSectionInfo> SectionInfo;
  uint8_t FieldProperties = 0;
};

// The Data stream as the modifiers that point into it read it: the offsets whose groups are
// being read now, so that a chain leading back to one of them stops, and the bytes of groups
// one top-level group may still execute, so that groups full of references cannot multiply.
struct TdxDocDataStream {
  static constexpr size_t MaxDepth = 8;
  static constexpr int64_t MaxBytes = 128 * 1024;  // two groups of the largest size

  TdxDocBinaryReader* Reader = nullptr;  // not owned; none when the file has no Data stream
  std::vector<int64_t> Reading;
  int64_t BytesLeft = MaxBytes;
};

// One property modifier: its opcode and the operand bytes exactly as the group held them.
class TdxDocCommand {
 public:
  TdxDocCommand() = default;
  TdxDocCommand(TdxDocCommandType AType, uint16_t AOpcode) : FType(AType), FOpcode(AOpcode) {}

  TdxDocCommandType Type() const { return FType; }
  uint16_t Opcode() const { return FOpcode; }
  TdxChangeActionType ChangeAction() const;
  const std::vector<uint8_t>& Operand() const { return FOperand; }

  void Read(std::span<const uint8_t> AOperand) { FOperand.assign(AOperand.begin(), AOperand.end()); }
  // The whole modifier: opcode, the length byte of a variable operand, the operand.
  void Write(TdxDocBinaryWriter& AWriter) const;
  // An operand shorter than the command's layout changes nothing.
  void Execute(TdxDocPropertyContainer& AContainer, TdxDocDataStream* ADataStream) const;

 private:
  void ExecuteCharacter(TdxDocPropertyContainer& AContainer) const;
  void ExecuteParagraph(TdxDocPropertyContainer& AContainer) const;
  void ExecuteFrame(TdxDocPropertyContainer& AContainer) const;
  void ExecuteSection(TdxDocPropertyContainer& AContainer) const;
  void ExecuteTable(TdxDocPropertyContainer& AContainer) const;
  void ExecuteDataStream(TdxDocPropertyContainer& AContainer, TdxDocDataStream* ADataStream) const;

  TdxDocCommandType FType = TdxDocCommandType::Empty;
  uint16_t FOpcode = 0;
  std::vector<uint8_t> FOperand;
};

// Makes commands from opcodes and containers from change kinds, for one import or export.
class TdxDocCommandFactory {
 public:
  // The default paragraph formatting and style index seed every new paragraph info.
  explicit TdxDocCommandFactory(const TdxDocumentModelUnitConverter& AUnitConverter,
                                const TdxParagraphFormattingInfo* ADefaultParagraphFormatting = nullptr,
                                int32_t ADefaultParagraphStyleIndex = 0);

  // 0 for Empty.
  static uint16_t GetOpcodeByType(TdxDocCommandType AType);
  static TdxDocCommandType GetTypeByOpcode(uint16_t AOpcode);
  static TdxChangeActionType GetChangeAction(TdxDocCommandType AType);
  TdxDocCommand CreateCommand(uint16_t AOpcode) const;

  std::unique_ptr<TdxDocPropertyContainer> CreatePropertyContainer(const TdxChangeActionTypes& AChangeTypes);
  void UpdatePropertyContainer(TdxDocPropertyContainer& AContainer,
                               const TdxChangeActionTypes& AChangeTypes) const;

  const TdxDocumentModelUnitConverter& UnitConverter() const { return *FUnitConverter; }
  int32_t Version() const { return FVersion; }
  void SetVersion(int32_t AValue) { FVersion = AValue; }
  // What a new section info starts from; the model's defaults until a reader sets the
  // document properties' note settings into it.
  TdxSectionInfo& DefaultSectionInfo() { return *FDefaultSectionInfo; }

 private:
  const TdxDocumentModelUnitConverter* FUnitConverter;  // not owned
  TdxParagraphFormattingInfo FDefaultParagraphFormatting;
  int32_t FDefaultParagraphStyleIndex;
  int32_t FVersion = 0;
  std::unique_ptr<TdxSectionInfo> FDefaultSectionInfo;
};

// The nfc code of a numbering format and back (nfc 40 and 60-254 read as Decimal).
TdxRichEditNumberingFormat DocNumberingFormatFromCode(int32_t ACode);
uint8_t DocNumberingFormatCode(TdxRichEditNumberingFormat AFormat);

// The kul code of an underline and back: -1 for a type the format cannot store.
int32_t DocUnderlineCode(TdxRichEditUnderlineType AType, bool AWordsOnly);
bool DocUnderlineFromCode(int32_t ACode, TdxRichEditUnderlineType& AType);

// One tab descriptor byte (TBD).
class TdxTabDescriptor {
 public:
  explicit TdxTabDescriptor(uint8_t ATbd);
  TdxTabDescriptor(TdxRichEditTabAlignmentType AAlignment, TdxRichEditTabLeaderType ALeader)
      : FAlignment(AAlignment), FLeader(ALeader) {}
  uint8_t ToByte() const;
  TdxRichEditTabAlignmentType Alignment() const { return FAlignment; }
  TdxRichEditTabLeaderType Leader() const { return FLeader; }

 private:
  TdxRichEditTabAlignmentType FAlignment = TdxRichEditTabAlignmentType::Left;
  TdxRichEditTabLeaderType FLeader = TdxRichEditTabLeaderType::None;
};

// A tab change: positions deleted and tabs added (twips). Counts larger than the bytes hold take
// the entries present.
class TdxTabsOperand {
 public:
  static constexpr int32_t MaxTabs = 64;  // keeps the modifier's length byte from wrapping

  static TdxTabsOperand FromByteArray(std::span<const uint8_t> AData, bool AWithClosePositions);
  static TdxTabsOperand ConvertFromFormattingTabInfo(const TdxTabFormattingInfo& ATabs,
                                                     const TdxDocumentModelUnitConverter& AUnitConverter);
  // The operand of sprmPChgTabsPapx (its length byte is the modifier's own).
  std::vector<uint8_t> GetBytes() const;

  std::vector<int32_t> DeletedTabsPositions;
  std::vector<int32_t> AddedTabsPositions;
  std::vector<TdxTabDescriptor> AddedTabs;
};
