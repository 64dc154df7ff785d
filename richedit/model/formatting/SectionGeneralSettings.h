/*
 * Defines the general, page numbering and line numbering settings of a section, with a value type,
 * a cache and a property object for each group. Callers use the property objects: a getter reads
 * the current info through Info(), and a setter goes through the base class, which needs GetCache
 * to know where the infos of this type are kept. The setters of the infos write the field with no
 * argument check and raise no change actions, so they suit the building of an item, not the
 * editing of a section in a live document.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/formatting/NumberConverter.h"
#include "richedit/model/formatting/SectionPropertyObject.h"
#include "richedit/model/formatting/UniqueItemsCache.h"

// A forward declaration is enough, since the caches here only pass the converter on by pointer.
class TdxDocumentModelUnitConverter;

// Numeric values are written out, here and in the enums below, so that adding or moving a name
// does not shift the others.
enum class TdxRichEditSectionStartType : uint8_t {
  NextPage = 0,
  OddPage = 1,
  EvenPage = 2,
  Continuous = 3,
  Column = 4
};
enum class TdxTextDirection : uint8_t {
  LeftToRightTopToBottom = 0,
  TopToBottomRightToLeft = 1,
  TopToBottomLeftToRightRotated = 2,
  BottomToTopLeftToRight = 3,
  LeftToRightTopToBottomRotated = 4,
  TopToBottomRightToLeftRotated = 5,
};
enum class TdxVerticalAlignment : uint8_t { Top = 0, Both = 1, Center = 2, Bottom = 3 };
// Also used for foot notes and end notes, whose header includes this one; a change here reaches
// them too.
enum class TdxRichEditLineNumberingRestart : uint8_t { NewPage = 0, NewSection = 1, Continuous = 2 };

// How a section starts and is laid out. Compared by identity: every change interns a new item.
class TdxGeneralSectionInfo : public TdxCloneable {
 public:
  // Gives a new info with default fields, not a copy of this one; CopyFrom has to follow to carry
  // the values over.
  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxGeneralSectionInfo>(); }
  // Has to list each field by hand: one that is left out would fall back to its default whenever
  // an info is copied into a new one.
  void CopyFrom(const TdxCloneable& ASource) override;

  bool DifferentFirstPage() const { return FDifferentFirstPage; }
  void SetDifferentFirstPage(bool AValue) { FDifferentFirstPage = AValue; }
  int32_t FirstPagePaperSource() const { return FFirstPagePaperSource; }
  void SetFirstPagePaperSource(int32_t AValue) { FFirstPagePaperSource = AValue; }
  bool OnlyAllowEditingOfFormFields() const { return FOnlyAllowEditingOfFormFields; }
  void SetOnlyAllowEditingOfFormFields(bool AValue) { FOnlyAllowEditingOfFormFields = AValue; }
  int32_t OtherPagePaperSource() const { return FOtherPagePaperSource; }
  void SetOtherPagePaperSource(int32_t AValue) { FOtherPagePaperSource = AValue; }
  TdxRichEditSectionStartType StartType() const { return FStartType; }
  void SetStartType(TdxRichEditSectionStartType AValue) { FStartType = AValue; }
  TdxTextDirection TextDirection() const { return FTextDirection; }
  void SetTextDirection(TdxTextDirection AValue) { FTextDirection = AValue; }
  TdxVerticalAlignment VerticalTextAlignment() const { return FVerticalTextAlignment; }
  void SetVerticalTextAlignment(TdxVerticalAlignment AValue) { FVerticalTextAlignment = AValue; }

 private:
  // These initializers are what the cache's default item consists of, so changing one changes the
  // settings a section has by default.
  bool FDifferentFirstPage = false;
  int32_t FFirstPagePaperSource = 0;
  bool FOnlyAllowEditingOfFormFields = false;
  int32_t FOtherPagePaperSource = 0;
  TdxRichEditSectionStartType FStartType = TdxRichEditSectionStartType::NextPage;
  TdxTextDirection FTextDirection = TdxTextDirection::LeftToRightTopToBottom;
  TdxVerticalAlignment FVerticalTextAlignment = TdxVerticalAlignment::Top;
};

// Page numbering of a section; compared by identity.
class TdxPageNumberingInfo : public TdxCloneable {
 public:
  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxPageNumberingInfo>(); }
  void CopyFrom(const TdxCloneable& ASource) override;

  Char ChapterSeparator() const { return FChapterSeparator; }
  void SetChapterSeparator(Char AValue) { FChapterSeparator = AValue; }
  int32_t ChapterHeaderStyle() const { return FChapterHeaderStyle; }
  void SetChapterHeaderStyle(int32_t AValue) { FChapterHeaderStyle = AValue; }
  TdxRichEditNumberingFormat NumberingFormat() const { return FNumberingFormat; }
  void SetNumberingFormat(TdxRichEditNumberingFormat AValue) { FNumberingFormat = AValue; }
  // -1 when none is given.
  int32_t FirstPageNumber() const { return FFirstPageNumber; }
  // Takes any number, including -1 to clear it, and leaves the continue flag alone.
  void SetFirstPageNumber(int32_t AValue) { FFirstPageNumber = AValue; }
  bool ContinueNumbering() const { return FContinueNumbering; }
  // Numbering that no longer continues needs a first number: 1 when none was given.
  void SetContinueNumbering(bool AValue);

 private:
  Char FChapterSeparator = 0;
  int32_t FChapterHeaderStyle = 0;
  TdxRichEditNumberingFormat FNumberingFormat = TdxRichEditNumberingFormat::Decimal;
  // SetContinueNumbering tests for exactly this value; if another mark for a missing number is
  // chosen, that test has to change with it.
  int32_t FFirstPageNumber = -1;
  // Starts as true to agree with the missing first number above: a section that carries on the
  // count needs no number of its own.
  bool FContinueNumbering = true;
};

// Line numbering of a section; compared by identity. No numbers while Step is 0 or less.
class TdxLineNumberingInfo : public TdxCloneable {
 public:
  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxLineNumberingInfo>(); }
  void CopyFrom(const TdxCloneable& ASource) override;

  int32_t Distance() const { return FDistance; }
  void SetDistance(int32_t AValue) { FDistance = AValue; }
  TdxRichEditLineNumberingRestart NumberingRestartType() const { return FNumberingRestartType; }
  void SetNumberingRestartType(TdxRichEditLineNumberingRestart AValue) { FNumberingRestartType = AValue; }
  int32_t StartingLineNumber() const { return FStartingLineNumber; }
  // No check at this level; a negative number is refused by the property object's setter of the
  // same name.
  void SetStartingLineNumber(int32_t AValue) { FStartingLineNumber = AValue; }
  int32_t Step() const { return FStep; }
  void SetStep(int32_t AValue) { FStep = AValue; }

 private:
  int32_t FDistance = 0;
  TdxRichEditLineNumberingRestart FNumberingRestartType = TdxRichEditLineNumberingRestart::NewPage;
  int32_t FStartingLineNumber = 1;
  // Line numbers are off by default, even though the starting number is already 1; setting a
  // positive step is enough to make the other fields count.
  int32_t FStep = 0;
};

// Starts out with one item, made from the field initializers of the info. The two caches below
// work alike.
class TdxGeneralSectionInfoCache : public TdxUniqueItemsCache<TdxGeneralSectionInfo> {
 public:
  explicit TdxGeneralSectionInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);

 protected:
  std::unique_ptr<TdxGeneralSectionInfo> CreateDefaultItem(TdxDocumentModelUnitConverter*) override;
};

class TdxPageNumberingInfoCache : public TdxUniqueItemsCache<TdxPageNumberingInfo> {
 public:
  explicit TdxPageNumberingInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);

 protected:
  std::unique_ptr<TdxPageNumberingInfo> CreateDefaultItem(TdxDocumentModelUnitConverter*) override;
};

class TdxLineNumberingInfoCache : public TdxUniqueItemsCache<TdxLineNumberingInfo> {
 public:
  explicit TdxLineNumberingInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);

 protected:
  std::unique_ptr<TdxLineNumberingInfo> CreateDefaultItem(TdxDocumentModelUnitConverter*) override;
};

// Gives a section its general settings. It keeps no copy of the fields itself: the getters ask the
// current info, so a value read before a change says nothing about the state after it.
class TdxSectionGeneralSettings : public TdxSectionPropertyObject<TdxGeneralSectionInfo> {
 public:
  explicit TdxSectionGeneralSettings(TdxCustomDocumentModel* ADocumentModel);

  bool OnlyAllowEditingOfFormFields() const { return Info().OnlyAllowEditingOfFormFields(); }
  // Raises no layout actions, and neither do the two paper source setters.
  void SetOnlyAllowEditingOfFormFields(bool AValue);
  bool DifferentFirstPage() const { return Info().DifferentFirstPage(); }
  // Calls for the primary change actions, because a page layout that was already built no longer
  // fits.
  void SetDifferentFirstPage(bool AValue);
  int32_t FirstPagePaperSource() const { return Info().FirstPagePaperSource(); }
  void SetFirstPagePaperSource(int32_t AValue);
  int32_t OtherPagePaperSource() const { return Info().OtherPagePaperSource(); }
  void SetOtherPagePaperSource(int32_t AValue);
  TdxTextDirection TextDirection() const { return Info().TextDirection(); }
  void SetTextDirection(TdxTextDirection AValue);
  TdxVerticalAlignment VerticalTextAlignment() const { return Info().VerticalTextAlignment(); }
  // Calls for a lighter update than the other layout settings here: a redraw and a reset of the
  // secondary layout.
  void SetVerticalTextAlignment(TdxVerticalAlignment AValue);
  TdxRichEditSectionStartType StartType() const { return Info().StartType(); }
  void SetStartType(TdxRichEditSectionStartType AValue);

 protected:
  TdxUniqueItemsCache<TdxGeneralSectionInfo>& GetCache(TdxCustomDocumentModel* ADocumentModel) const override;
  // Takes no account of which properties changed, so the answer has to suit a batch of any of the
  // setters above.
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};

// Gives a section its page numbering. Unlike in the other two groups, one setter here may change
// two fields.
class TdxSectionPageNumbering : public TdxSectionPropertyObject<TdxPageNumberingInfo> {
 public:
  explicit TdxSectionPageNumbering(TdxCustomDocumentModel* ADocumentModel);

  int32_t ChapterHeaderStyle() const { return Info().ChapterHeaderStyle(); }
  // Refuses negative numbers; 0, the default, is accepted.
  void SetChapterHeaderStyle(int32_t AValue);
  TdxRichEditNumberingFormat NumberingFormat() const { return Info().NumberingFormat(); }
  void SetNumberingFormat(TdxRichEditNumberingFormat AValue);
  Char ChapterSeparator() const { return Info().ChapterSeparator(); }
  void SetChapterSeparator(Char AValue);
  int32_t FirstPageNumber() const { return Info().FirstPageNumber(); }
  // Not limited to positive numbers, since -1 has to get through as the mark for no number.
  void SetFirstPageNumber(int32_t AValue);
  bool ContinueNumbering() const { return Info().ContinueNumbering(); }
  // Passing false also turns a first page number of -1 into 1. To start at another number, call
  // SetFirstPageNumber as well; the order of the two calls does not matter for a number such as 5.
  void SetContinueNumbering(bool AValue);

 protected:
  TdxUniqueItemsCache<TdxPageNumberingInfo>& GetCache(TdxCustomDocumentModel* ADocumentModel) const override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};

// Gives a section its line numbering. Its changes call for the layout actions, not the primary
// ones used for page numbering.
class TdxSectionLineNumbering : public TdxSectionPropertyObject<TdxLineNumberingInfo> {
 public:
  explicit TdxSectionLineNumbering(TdxCustomDocumentModel* ADocumentModel);

  int32_t Distance() const { return Info().Distance(); }
  // Refuses negative numbers, as do the setters for the starting line number and the step.
  void SetDistance(int32_t AValue);
  int32_t StartingLineNumber() const { return Info().StartingLineNumber(); }
  void SetStartingLineNumber(int32_t AValue);
  int32_t Step() const { return Info().Step(); }
  void SetStep(int32_t AValue);
  TdxRichEditLineNumberingRestart NumberingRestartType() const { return Info().NumberingRestartType(); }
  void SetNumberingRestartType(TdxRichEditLineNumberingRestart AValue);

 protected:
  TdxUniqueItemsCache<TdxLineNumberingInfo>& GetCache(TdxCustomDocumentModel* ADocumentModel) const override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};
