#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/String.h"
#include "richedit/formats/rtf/RtfDestinationBase.h"
#include "richedit/formats/rtf/RtfTableKeywords.h"
#include "richedit/formats/rtf/RtfTableReader.h"
#include "richedit/model/tables/TableFormattingInfos.h"

// The body's keywords of styles: "stylesheet" opens the style sheet, "s" gives the paragraph
// its style and "cs" the text its character style (the file's numbers, resolved once the whole
// file is read).
void AddStyleSheetKeywords(TdxKeywordTranslatorTable& ATable);

// "defpap": the document's default paragraph properties, which the styles and paragraphs take
// what they leave unset from. Its text is ignored.
class TdxDefaultParagraphPropertiesDestination : public TdxRichEditRtfDestinationBase {
 public:
  using TdxRichEditRtfDestinationBase::TdxRichEditRtfDestinationBase;
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  void BeforePopRtfState() override;

 protected:
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;
};

// The style sheet and, cloned for each nested group, a paragraph style: the group's text up to
// ";" names the style, its keywords give the style's formatting.
class TdxStyleSheetDestination : public TdxRichEditRtfDestinationBase {
 public:
  // AGroupLevel: 0 for the style sheet group, 1 for a style group, 2 for a group inside one.
  TdxStyleSheetDestination(TdxRtfImporter* AImporter, int32_t AGroupLevel, const String& AStyleName);
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  bool CanProcessTextBlock() const override { return true; }
  void BeforePopRtfState() override;

  int32_t FParentStyleIndex = -1;
  int32_t FNextStyle = -1;
  int32_t FStyleLink = -1;
  int32_t FNumberingListIndex = -1;
  bool FQFormat = false;

 protected:
  void ProcessCharCore(Char ACh) override;
  void ProcessTextCore(const String& AText) override;
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;
  size_t OwnedBytes() const override { return StringBytes(FStyleName); }

 private:
  int32_t FGroupLevel;
  String FStyleName;
};

// A "cs" group of the style sheet.
class TdxDestinationCharacterStyle : public TdxRichEditRtfDestinationBase {
 public:
  TdxDestinationCharacterStyle(TdxRtfImporter* AImporter, int32_t AStyleIndex);
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  bool CanProcessTextBlock() const override { return true; }
  void BeforePopRtfState() override;

  int32_t FParentStyleIndex = -1;
  int32_t FStyleLink = -1;
  bool FQFormat = false;

 protected:
  void ProcessCharCore(Char ACh) override;
  void ProcessTextCore(const String& AText) override;
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;

 private:
  int32_t FStyleIndex;
  String FStyleName;
};

// A "ts" group of the style sheet: a table style or one of its conditional parts. Its table,
// row and cell keywords fill a table reader of its own, which holds no table.
class TdxDestinationTableStyle : public TdxRichEditRtfDestinationBase, public IdxRtfTableReaderOwner {
 public:
  TdxRtfTableReader& TableReader() override { return *FTableReader; }
  TdxDestinationTableStyle(TdxRtfImporter* AImporter, int32_t AStyleIndex);
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  bool CanProcessTextBlock() const override { return true; }
  void BeforePopRtfState() override;

  int32_t FParentStyleIndex = -1;
  bool FQFormat = false;
  TdxRichEditConditionalTableStyleFormattingType FCondition =
      TdxRichEditConditionalTableStyleFormattingType::WholeTable;

 protected:
  void ProcessCharCore(Char ACh) override;
  void ProcessTextCore(const String& AText) override;
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;

 private:
  int32_t FStyleIndex;
  String FStyleName;
  std::unique_ptr<TdxRtfTableReader> FTableReader = std::make_unique<TdxRtfTableReader>();
};
