/*
 * Describes how the notes of a section are placed and numbered, in three layers: a plain value, a
 * cache that holds such values by index, and the property object that a section works with. The
 * property getters read the current item through Info(), while the setters pass the change to the
 * shared base class along with the actions it needs. The defaults for foot notes and end notes sit
 * side by side in one cache and use the same value type.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/String.h"
#include "richedit/model/formatting/NumberConverter.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"

// The cache starts foot notes at BottomOfPage and end notes at EndOfDocument. The setters do not
// check that a position suits the kind of note.
enum class TdxFootNotePosition : uint8_t {
  BottomOfPage = 0,
  BelowText = 1,
  EndOfDocument = 2,
  EndOfSection = 3
};

// The note settings of a section, compared by value.
class TdxFootNoteInfo : public TdxCloneable {
 public:
  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxFootNoteInfo>(); }
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override;

  TdxFootNotePosition Position() const { return FPosition; }
  void SetPosition(TdxFootNotePosition AValue) { FPosition = AValue; }
  TdxRichEditNumberingFormat NumberingFormat() const { return FNumberingFormat; }
  void SetNumberingFormat(TdxRichEditNumberingFormat AValue) { FNumberingFormat = AValue; }
  TdxRichEditLineNumberingRestart NumberingRestartType() const { return FNumberingRestartType; }
  void SetNumberingRestartType(TdxRichEditLineNumberingRestart AValue) { FNumberingRestartType = AValue; }
  int32_t StartingNumber() const { return FStartingNumber; }
  void SetStartingNumber(int32_t AValue) { FStartingNumber = AValue; }
  const String& CustomMark() const { return FCustomMark; }
  void SetCustomMark(const String& AValue) { FCustomMark = AValue; }

 private:
  TdxFootNotePosition FPosition = TdxFootNotePosition::BottomOfPage;
  TdxRichEditNumberingFormat FNumberingFormat = TdxRichEditNumberingFormat::Decimal;
  // A plain new info restarts by page and starts at 0, while both fixed cache items are Continuous
  // and start at 1. It therefore equals neither of them until these fields are set.
  TdxRichEditLineNumberingRestart FNumberingRestartType = TdxRichEditLineNumberingRestart::NewPage;
  int32_t FStartingNumber = 0;
  String FCustomMark;
};

// Items 0 (foot notes) and 1 (end notes) are fixed.
class TdxFootNoteInfoCache : public TdxUniqueItemsCache<TdxFootNoteInfo> {
 public:
  explicit TdxFootNoteInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);
  // These two indexes rely on the order in which the constructor appends its items, so change both
  // places together.
  static constexpr int32_t DefaultFootNoteItemIndex() { return 0; }
  static constexpr int32_t DefaultEndNoteItemIndex() { return 1; }

 protected:
  std::unique_ptr<TdxFootNoteInfo> CreateDefaultItem(TdxDocumentModelUnitConverter*) override;
};

class TdxSectionFootNote : public TdxSectionPropertyObject<TdxFootNoteInfo> {
 public:
  explicit TdxSectionFootNote(TdxCustomDocumentModel* ADocumentModel);

  TdxFootNotePosition Position() const { return Info().Position(); }
  void SetPosition(TdxFootNotePosition AValue);
  TdxRichEditNumberingFormat NumberingFormat() const { return Info().NumberingFormat(); }
  void SetNumberingFormat(TdxRichEditNumberingFormat AValue);
  TdxRichEditLineNumberingRestart NumberingRestartType() const { return Info().NumberingRestartType(); }
  void SetNumberingRestartType(TdxRichEditLineNumberingRestart AValue);
  int32_t StartingNumber() const { return Info().StartingNumber(); }
  // A negative number is refused, 0 is accepted.
  void SetStartingNumber(int32_t AValue);
  // The reference leads into the current info; copy the string if it must outlast a change of the
  // settings.
  const String& CustomMark() const { return Info().CustomMark(); }
  void SetCustomMark(const String& AValue);

  // The text of a note number in this object's numbering format.
  String FormatCounterValue(int32_t AValue) const;

 protected:
  TdxUniqueItemsCache<TdxFootNoteInfo>& GetCache(TdxCustomDocumentModel* ADocumentModel) const override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};
