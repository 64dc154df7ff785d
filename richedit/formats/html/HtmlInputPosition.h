#pragma once

#include <cstdint>
#include <memory>

#include "richedit/formats/CssPropertyHolders.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

class TdxTagBase;

// An alignment that paragraph tags inherit, with whether anything set it.
class TdxHtmlParagraphAlignment {
 public:
  TdxRichEditParagraphAlignment AlignmentValue() const { return FAlignmentValue; }
  void SetAlignmentValue(TdxRichEditParagraphAlignment AValue) {
    FAlignmentValue = AValue;
    FUseAlignment = true;
  }
  bool UseAlignment() const { return FUseAlignment; }
  void ResetDefaultAlignment() {
    FAlignmentValue = TdxRichEditParagraphAlignment::Left;
    FUseAlignment = false;
  }
  void CopyFrom(const TdxHtmlParagraphAlignment& ASource) { *this = ASource; }

 private:
  TdxRichEditParagraphAlignment FAlignmentValue = TdxRichEditParagraphAlignment::Left;
  bool FUseAlignment = false;
};

// The formatting state of the open tags: what the next text and the next paragraph get.
class TdxHtmlInputPosition : public TdxInputPosition {
 public:
  explicit TdxHtmlInputPosition(TdxSimplePieceTable* APieceTable);

  TdxParagraphFormattingBase& ParagraphFormatting() const { return *FParagraphFormatting; }
  // The list settings in force: number format, bullet font and start of the open lists.
  TdxHtmlListLevelProperties& ListLevelProperties() const { return *FListLevelProperties; }
  int32_t LevelIndex() const { return FLevelIndex; }
  void SetLevelIndex(int32_t AValue) {
    if (AValue < 9) FLevelIndex = AValue;
  }
  int32_t AdditionalIndent() const { return FAdditionalIndent; }
  void SetAdditionalIndent(int32_t AValue) { FAdditionalIndent = AValue; }
  TdxHtmlParagraphAlignment& DefaultAlignment() { return FDefaultAlignment; }
  const TdxHtmlParagraphAlignment& DefaultAlignment() const { return FDefaultAlignment; }
  TdxTabFormattingInfo& ParagraphTabs() { return FParagraphTabs; }
  const TdxTabFormattingInfo& ParagraphTabs() const { return FParagraphTabs; }
  int32_t TableCellRowSpan() const { return FTableCellRowSpan; }
  // A negative value raises "'%s' is not a valid value for 'RowSpan'".
  void SetTableCellRowSpan(int32_t AValue);
  int32_t NextTableRowHeight() const { return FNextTableRowHeight; }
  void SetNextTableRowHeight(int32_t AValue) { FNextTableRowHeight = AValue; }
  TdxHtmlCssFloat CssFloat() const { return FCssFloat; }
  void SetCssFloat(TdxHtmlCssFloat AValue) { FCssFloat = AValue; }
  // The size, alignment and float the next picture gets.
  TdxHtmlImageProperties& ImageProperties() const { return *FImageProperties; }

  // Everything but the location and the next row height.
  void CopyFrom(const TdxHtmlInputPosition& AValue);
  void CopyParagraphFormattingFrom(const TdxHtmlInputPosition& AValue);

 private:
  std::unique_ptr<TdxParagraphFormattingBase> FParagraphFormatting;
  std::unique_ptr<TdxHtmlListLevelProperties> FListLevelProperties =
      std::make_unique<TdxHtmlListLevelProperties>();
  int32_t FLevelIndex = -1;
  int32_t FAdditionalIndent = 0;
  TdxHtmlParagraphAlignment FDefaultAlignment;
  TdxTabFormattingInfo FParagraphTabs;
  int32_t FTableCellRowSpan = 1;
  int32_t FNextTableRowHeight = 0;
  TdxHtmlCssFloat FCssFloat = TdxHtmlCssFloat::NotSet;
  std::unique_ptr<TdxHtmlImageProperties> FImageProperties = std::make_unique<TdxHtmlImageProperties>();
};

// One entry of the reader's stack of open tags: the tag and the state from before it opened.
struct TdxOpenHtmlTag {
  TdxTagBase* Tag = nullptr;
  // The entry owns its tag: a tag object lives while it is open or while it is the reader's
  // current tag, so a long page does not keep one object per element it ever had.
  std::unique_ptr<TdxTagBase> OwnedTag;
  std::unique_ptr<TdxHtmlInputPosition> OldPosition;
};

// The HTML size scale 1 to 7 (7.5, 10, 12, 13.5, 18, 24, 36 points) and the reader's place on it.
class TdxHtmlFontSize {
 public:
  static float GetFontSize(int32_t ASize);
  static int32_t GetDoubleFontSize(int32_t ASize);
  float GetLargerFontSize();
  float GetSmallerFontSize();
  int32_t GetLargerDoubleFontSize();
  int32_t GetSmallerDoubleFontSize();
  static float GetLargerFontSize(int32_t ADoubleFontSize);
  static float GetSmallerFontSize(int32_t ADoubleFontSize);
  static int32_t GetLargerDoubleFontSize(int32_t ADoubleFontSize);
  static int32_t GetSmallerDoubleFontSize(int32_t ADoubleFontSize);
  int32_t FontSize() const { return FFontSize; }

 private:
  int32_t FFontSize = 3;
};
