#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/String.h"
#include "richedit/formats/rtf/RtfDestinationBase.h"
#include "richedit/formats/rtf/RtfDocumentDestinations.h"

class TdxRtfParagraphFormattingInfo;

// The body's keywords of the numbering that paragraphs carry themselves: "pn" and "pnseclvl".
void AddOldNumberingKeywords(TdxKeywordTranslatorTable& ATable);

// Called when the body ends a paragraph with AFormatting: a paragraph outside every list ends
// the old-style lists, unless numbering is being skipped.
void OnRtfOldNumberingParagraphEnded(TdxRtfImporter& AImporter,
                                     const TdxRtfParagraphFormattingInfo& AFormatting);

// What "pn" and "pnseclvl" groups share: the texts before and after the number.
class TdxDestinationOldParagraphNumberingBase : public TdxRichEditRtfDestinationBase {
 public:
  using TdxRichEditRtfDestinationBase::TdxRichEditRtfDestinationBase;
  void NestedGroupFinished(TdxRichEditRtfDestinationBase* ANestedDestination) override;
  void BeforePopRtfState() override;

 protected:
  String FTextAfter;
  String FTextBefore;
};

// A "pn" group: the paragraph's number, which continues the current old-style list or makes a
// new one.
class TdxDestinationOldParagraphNumbering : public TdxDestinationOldParagraphNumberingBase {
 public:
  // ANested: a group inside the numbering group, which may hold a text but numbers nothing.
  explicit TdxDestinationOldParagraphNumbering(TdxRtfImporter* AImporter, bool ANested = false);
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  void BeforePopRtfState() override;
  void AfterPopRtfState() override;

  int32_t FOldLevelNumber = -1;
  bool FSimpleList = false;
  bool FExplicitNumberingListIndex = false;
  bool FExplicitListLevelIndex = false;

 protected:
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;

 private:
  void CreateList();
  void CreateSimpleList();
  void CreateBulletedList();
  void CreateMultiLevelList();
  // The simple list this group continues; -1 for none.
  int32_t FindSimpleListToContinue() const;
  void ContinueSimpleList(int32_t AList);

  bool FNested;
  bool FIsOldNumberingListCreated = false;
  int32_t FListLevelIndex = 0;
  int32_t FMultiLevelListIndex = -1;
  int32_t FSimpleListIndex = -1;
  bool FSkipNumbering = false;
  int32_t FNumberingListIndex = 0;
};

// A "pnseclvl" group: the section's definition of one numbering level.
class TdxDestinationOldSectionNumberingLevel : public TdxDestinationOldParagraphNumberingBase {
 public:
  TdxDestinationOldSectionNumberingLevel(TdxRtfImporter* AImporter, int32_t ALevelNumber);
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  void BeforePopRtfState() override;

 protected:
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;

 private:
  int32_t FLevelNumber;
};

class TdxTextBeforeDestination : public TdxStringValueDestination {
 public:
  using TdxStringValueDestination::TdxStringValueDestination;

 protected:
  std::unique_ptr<TdxStringValueDestination> CreateEmptyClone() override;
};

class TdxTextAfterDestination : public TdxStringValueDestination {
 public:
  using TdxStringValueDestination::TdxStringValueDestination;

 protected:
  std::unique_ptr<TdxStringValueDestination> CreateEmptyClone() override;
};
