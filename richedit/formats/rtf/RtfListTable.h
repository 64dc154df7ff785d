#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "richedit/formats/rtf/RtfDestinationBase.h"
#include "richedit/formats/rtf/RtfDocumentDestinations.h"
#include "richedit/formats/rtf/RtfStylesAndLists.h"
#include "richedit/model/formatting/NumberConverter.h"

// The body's keywords that open the list tables ("listtable", "listoverridetable") and refer
// paragraphs to a list ("ls").
void AddListTableKeywords(TdxKeywordTranslatorTable& ATable);

// The number format of an RTF number-format code 0 to 65, or 255 (no number); none for any other
// code.
std::optional<TdxRichEditNumberingFormat> RtfNumberingFormatFromCode(int32_t ACode);
// The first code of the format in that table (255 for no number), 0 when it has none.
int32_t RtfNumberingFormatCode(TdxRichEditNumberingFormat AFormat);

// "listtable": one "list" group per list, each with its levels, name and style name.
class TdxListTableDestination : public TdxRichEditRtfDestinationBase {
 public:
  TdxListTableDestination(TdxRtfImporter* AImporter, TdxRtfNumberingList* ACurrentList, bool AIsTable);
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  void NestedGroupFinished(TdxRichEditRtfDestinationBase* ANestedDestination) override;
  void BeforePopRtfState() override;
  TdxRtfNumberingList* CurrentList() const { return FCurrentList; }
  void SetCurrentList(TdxRtfNumberingList* AValue) { FCurrentList = AValue; }

 protected:
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;

 private:
  TdxRtfNumberingList* FCurrentList;  // not owned: the importer's list table holds it
  bool FIsTable;                      // the group of the table itself, not a nested one
};

// "listoverridetable": one "listoverride" group per list instance.
class TdxListOverrideTableDestination : public TdxRichEditRtfDestinationBase {
 public:
  TdxListOverrideTableDestination(TdxRtfImporter* AImporter, TdxRtfNumberingListOverride* ACurrentOverride,
                                  bool AIsTable);
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  void NestedGroupFinished(TdxRichEditRtfDestinationBase* ANestedDestination) override;
  void BeforePopRtfState() override;
  TdxRtfNumberingListOverride* CurrentOverride() const { return FCurrentOverride; }
  void SetCurrentOverride(TdxRtfNumberingListOverride* AValue) { FCurrentOverride = AValue; }

 protected:
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;

 private:
  TdxRtfNumberingListOverride* FCurrentOverride;  // not owned
  bool FIsTable;
};

// "listlevel": the level's keywords and the character and paragraph keywords, whose formatting
// the level takes when its group ends.
class TdxListLevelDestination : public TdxRichEditRtfDestinationBase {
 public:
  TdxListLevelDestination(TdxRtfImporter* AImporter, std::shared_ptr<TdxRtfListLevel> ALevel, bool AIsLevel);
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  void NestedGroupFinished(TdxRichEditRtfDestinationBase* ANestedDestination) override;
  void BeforePopRtfState() override;
  const std::shared_ptr<TdxRtfListLevel>& Level() const { return FLevel; }

 protected:
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;
  // Only the level's own table: the document-wide keywords mean nothing inside a level.
  bool ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue, bool AHasParameter) override;

 private:
  std::shared_ptr<TdxRtfListLevel> FLevel;
  bool FIsLevel;  // the "listlevel" group itself, whose end fixes the level's formatting
};

class TdxListLevelTextDestination : public TdxStringValueDestination {
 public:
  using TdxStringValueDestination::TdxStringValueDestination;
  int32_t LevelTemplateId() const { return FLevelTemplateId; }
  void SetLevelTemplateId(int32_t AValue) { FLevelTemplateId = AValue; }

 protected:
  std::unique_ptr<TdxStringValueDestination> CreateEmptyClone() override;
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;

 private:
  int32_t FLevelTemplateId = 0;
};

class TdxListLevelNumbersDestination : public TdxStringValueDestination {
 public:
  using TdxStringValueDestination::TdxStringValueDestination;

 protected:
  std::unique_ptr<TdxStringValueDestination> CreateEmptyClone() override;
};

class TdxListNameDestination : public TdxStringValueDestination {
 public:
  using TdxStringValueDestination::TdxStringValueDestination;

 protected:
  std::unique_ptr<TdxStringValueDestination> CreateEmptyClone() override;
};

class TdxListStyleNameDestination : public TdxStringValueDestination {
 public:
  using TdxStringValueDestination::TdxStringValueDestination;

 protected:
  std::unique_ptr<TdxStringValueDestination> CreateEmptyClone() override;
};

// "lfolevel": which parts of a level an override replaces, and the level itself.
class TdxListOverrideLevelDestination : public TdxRichEditRtfDestinationBase {
 public:
  TdxListOverrideLevelDestination(TdxRtfImporter* AImporter, TdxRtfListOverrideLevel* AOverrideLevel);
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  void NestedGroupFinished(TdxRichEditRtfDestinationBase* ANestedDestination) override;
  TdxRtfListOverrideLevel* OverrideLevel() const { return FOverrideLevel; }

 protected:
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;

 private:
  TdxRtfListOverrideLevel* FOverrideLevel;  // not owned: the override holds it
};
