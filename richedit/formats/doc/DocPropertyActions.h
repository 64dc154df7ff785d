#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "richedit/formats/doc/DocCommands.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

class IdxStylesContainer;
class TdxDocBinaryWriter;
class TdxDocumentModelUnitConverter;

// The size a run carries when only the default paragraph style gives it one: that style's own
// size, else the document's default character size.
int32_t DocDefaultDoubleFontSize(const IdxStylesContainer& AStyles);

// Writes model character formatting as character property modifiers: only what the formatting
// sets itself (its use bits).
class TdxDocCharacterPropertiesActions {
 public:
  static constexpr int32_t DefaultCharacterStyleIndex = 10;  // "Default Paragraph Font"

  // AInfo may be null (a special character without a run of its own).
  TdxDocCharacterPropertiesActions(TdxDocBinaryWriter& AWriter, int32_t AFontNameIndex,
                                   const TdxCharacterFormattingInfo* AInfo,
                                   TdxCharacterFormattingOptions AOptions, int32_t ADefaultDoubleFontSize);
  virtual ~TdxDocCharacterPropertiesActions() = default;

  void CreateCharacterPropertiesModifiers() {
    CreateCharacterPropertiesModifiers(DefaultCharacterStyleIndex, 0, false);
  }
  void CreateCharacterPropertiesModifiers(int32_t ACharacterStyleIndex, int32_t AParagraphStyleIndex,
                                          bool ASpecialSymbol);
  void CreateInlinePicturePropertiesModifiers(int32_t ACharacterStyleIndex, int32_t ADataStreamOffset);

  // A list level's picture bullet; set only for list levels.
  std::optional<TdxDocPictureBulletInformation> PictureBulletInformation;

 protected:
  virtual void WriteCharacterStyleIndex(int32_t ACharacterStyleIndex, int32_t AParagraphStyleIndex);
  void Write(TdxDocCommandType AType, std::span<const uint8_t> AOperand);

 private:
  void WriteProperties();

  TdxDocBinaryWriter& FWriter;
  int32_t FFontNameIndex;
  const TdxCharacterFormattingInfo* FInfo;  // not owned
  TdxCharacterFormattingOptions FOptions;
  int32_t FDefaultDoubleFontSize;
  bool FUseDefaultFontSize = false;
};

// List levels: no character style step.
class TdxDocListCharacterPropertiesActions : public TdxDocCharacterPropertiesActions {
 public:
  using TdxDocCharacterPropertiesActions::TdxDocCharacterPropertiesActions;

 protected:
  void WriteCharacterStyleIndex(int32_t, int32_t) override {}
};

// Writes model paragraph formatting as paragraph property modifiers.
class TdxDocParagraphPropertiesActions {
 public:
  TdxDocParagraphPropertiesActions(TdxDocBinaryWriter& AWriter, const TdxParagraphFormattingInfo& AInfo,
                                   TdxParagraphFormattingOptions AOptions, const TdxTabFormattingInfo* ATabs,
                                   const TdxDocumentModelUnitConverter& AUnitConverter);

  // -1: not set; -2: explicitly no list.
  int32_t NumberingListIndex = -1;
  int32_t ListLevelIndex = 0;
  // Present only for a paragraph in a frame.
  const TdxParagraphFrameFormattingInfo* FrameProperties = nullptr;

  void CreateParagraphPropertyModifiers();

  static int32_t CalcLineSpacing(TdxRichEditParagraphLineSpacing AType, float ALineSpacing,
                                 const TdxDocumentModelUnitConverter& AUnitConverter);
  static int32_t CalcLineSpacingTypeCode(TdxRichEditParagraphLineSpacing AType);

 private:
  void Write(TdxDocCommandType AType, std::span<const uint8_t> AOperand);
  void WriteBorder(TdxDocCommandType AType, const TdxBorderInfo& ABorder);
  void WriteFrame(const TdxParagraphFrameFormattingInfo& AFrame);

  TdxDocBinaryWriter& FWriter;
  const TdxParagraphFormattingInfo& FInfo;
  TdxParagraphFormattingOptions FOptions;
  const TdxTabFormattingInfo* FTabs;  // not owned
  const TdxDocumentModelUnitConverter& FUnitConverter;
};
