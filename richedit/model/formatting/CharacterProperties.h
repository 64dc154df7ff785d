/*
 * Declares the character formatting of a single owner, its merged form and a holder for merge
 * results. TdxCharacterProperties reads values through its index into the document cache, and its
 * setters move that index in an undoable way, with the owner supplying the history item and
 * hearing about the change. TdxMergedCharacterProperties combines several such levels into
 * effective formatting, where the level merged first has priority. A merged result can be written
 * back with CopyFrom, or kept with the indexes it was computed for in the cached-result classes,
 * so that it need not be built again.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/PropertyObjects.h"

// Pointers and references are enough for these types here. Code that destroys a history item held
// by unique_ptr needs the full definition.
class TdxCustomPieceTable;
class TdxIndexChangedHistoryItemCore;
class TdxMergedCharacterProperties;
class TdxTableCell;

// The owner of character properties: runs, styles, list levels, the document defaults.
class IdxCharacterPropertiesContainer {
 public:
  virtual ~IdxCharacterPropertiesContainer() = default;
  // Called from the constructor of TdxCharacterProperties, so an owner that creates its properties
  // while it is itself being constructed must already be able to answer.
  virtual TdxCustomPieceTable* PieceTable() const = 0;
  // The history item that will carry an index change of these properties.
  virtual std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCharacterPropertiesChangedHistoryItem() = 0;
  // Runs after the index has been set, so the owner can read the new formatting. The owner's own
  // reaction, such as refreshing dependants, belongs here.
  virtual void OnCharacterPropertiesChanged() = 0;
};

// The undoable character formatting of one owner; holds only an index into the document's
// character formatting cache.
class TdxCharacterProperties : public TdxRichEditIndexBasedObject<TdxCharacterFormattingBase>,
                               public IdxCharacterProperties {
 public:
  using TOption = TdxRichEditUsedCharacterFormattingOption;

  // Passes itself no ownership: the owner usually holds this object as a member, as
  // TdxCharacterStyle does, and has to outlive it.
  explicit TdxCharacterProperties(IdxCharacterPropertiesContainer* AOwner);

  IdxCharacterPropertiesContainer* Owner() const { return FOwner; }

  // The getters return what is stored at this level whether or not its use bit is set. Ask the
  // matching Use method before treating a value as a setting of this owner; for effective
  // formatting, merge the levels instead.
  bool AllCaps() const override { return Info().AllCaps(); }
  TdxAlphaColor BackColor() const override { return Info().BackColor(); }
  int32_t DoubleFontSize() const override { return Info().DoubleFontSize(); }
  bool FontBold() const override { return Info().FontBold(); }
  TdxAlphaColor ForeColor() const override { return Info().ForeColor(); }
  bool FontItalic() const override { return Info().FontItalic(); }
  String FontName() const override { return Info().FontName(); }
  TdxRichEditUnderlineType FontUnderlineType() const override { return Info().FontUnderlineType(); }
  TdxRichEditStrikeoutType FontStrikeoutType() const override { return Info().FontStrikeoutType(); }
  bool Hidden() const override { return Info().Hidden(); }
  bool NoProof() const override { return Info().NoProof(); }
  TdxCharacterFormattingScript Script() const override { return Info().Script(); }
  TdxAlphaColor StrikeoutColor() const override { return Info().StrikeoutColor(); }
  bool StrikeoutWordsOnly() const override { return Info().StrikeoutWordsOnly(); }
  TdxAlphaColor UnderlineColor() const override { return Info().UnderlineColor(); }
  bool UnderlineWordsOnly() const override { return Info().UnderlineWordsOnly(); }

  // The setters change one property each and report the actions for that property. Several calls
  // in a row are separate changes unless they are enclosed in a batch or in BeginInit and EndInit.
  void SetAllCaps(bool AValue) override;
  void SetBackColor(TdxAlphaColor AValue) override;
  // A negative size raises the internal error, one above 65535 (the field is 16 bits wide) the
  // invalid-value error; either changes nothing.
  void SetDoubleFontSize(int32_t AValue) override;
  void SetFontBold(bool AValue) override;
  // Does nothing when the same colour is already set at this level and no update is locked, so
  // repeating the call adds no change.
  void SetForeColor(TdxAlphaColor AValue) override;
  void SetFontItalic(bool AValue) override;
  void SetFontName(const String& AValue) override;
  void SetFontUnderlineType(TdxRichEditUnderlineType AValue) override;
  void SetFontStrikeoutType(TdxRichEditStrikeoutType AValue) override;
  void SetHidden(bool AValue) override;
  void SetNoProof(bool AValue) override;
  void SetScript(TdxCharacterFormattingScript AValue) override;
  void SetStrikeoutColor(TdxAlphaColor AValue) override;
  void SetStrikeoutWordsOnly(bool AValue) override;
  void SetUnderlineColor(TdxAlphaColor AValue) override;
  void SetUnderlineWordsOnly(bool AValue) override;

  // A use bit tells a value set here from one left to a farther level, and merging looks at
  // nothing else. A property explicitly set to false, such as bold off, therefore still overrides
  // an inherited true.
  bool UseFontName() const { return UseVal(TOption::UseFontName); }
  bool UseDoubleFontSize() const { return UseVal(TOption::UseDoubleFontSize); }
  bool UseFontBold() const { return UseVal(TOption::UseFontBold); }
  bool UseFontItalic() const { return UseVal(TOption::UseFontItalic); }
  bool UseFontStrikeoutType() const { return UseVal(TOption::UseFontStrikeoutType); }
  bool UseFontUnderlineType() const { return UseVal(TOption::UseFontUnderlineType); }
  bool UseAllCaps() const { return UseVal(TOption::UseAllCaps); }
  bool UseForeColor() const { return UseVal(TOption::UseForeColor); }
  bool UseBackColor() const { return UseVal(TOption::UseBackColor); }
  bool UseUnderlineColor() const { return UseVal(TOption::UseUnderlineColor); }
  bool UseStrikeoutColor() const { return UseVal(TOption::UseStrikeoutColor); }
  bool UseUnderlineWordsOnly() const { return UseVal(TOption::UseUnderlineWordsOnly); }
  bool UseStrikeoutWordsOnly() const { return UseVal(TOption::UseStrikeoutWordsOnly); }
  bool UseScript() const { return UseVal(TOption::UseScript); }
  bool UseHidden() const { return UseVal(TOption::UseHidden); }
  bool UseNoProof() const { return UseVal(TOption::UseNoProof); }
  // False for an index above 15.
  bool UseVal(TOption AMask) const { return Info().Options().GetValue(AMask); }

  // Whole-value changes, each one recorded move (or one write of the batch copy).
  void CopyFrom(const TdxMergedCharacterProperties& AProperties);
  // Fills only the properties that this object does not set; its own settings keep their values.
  void Merge(const TdxCharacterProperties& AProperties);
  // Returns both values and use bits to the document's empty formatting, while ResetAllUse leaves
  // the stored values unwritten.
  void Reset();
  void ResetAllUse();
  // Takes a single option and turns it into a mask for the overload below. An option above 15
  // becomes an empty mask.
  void ResetUse(TOption AResetOption);
  // Takes a mask in which several bits can be combined, so that a group of properties is handled
  // in one change.
  void ResetUse(TdxUsedCharacterFormattingOptions AResetOptions);
  using TdxUndoableIndexBasedObject<TdxCharacterFormattingBase>::CopyFrom;

  // Sets on ATarget every property whose value differs between the two merged infos.
  static void ApplyPropertiesDiff(TdxCharacterProperties& ATarget,
                                  const TdxCharacterFormattingInfo& ATargetMergedInfo,
                                  const TdxCharacterFormattingInfo& ASourceMergedInfo);

 protected:
  // The base class calls these overrides while it applies a change: they supply the history item,
  // the cache the index refers to, the notification and the refresh actions.
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateIndexChangedHistoryItem() override;
  TdxUniqueItemsCache<TdxCharacterFormattingBase>& GetCache(
      TdxCustomDocumentModel* ADocumentModel) const override;
  void OnAfterSetIndex() override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  IdxObtainAffectedRangeListener* GetObtainAffectedRangeListener() const override;

 private:
  // Both templates are defined in the .cpp file, so they can be instantiated only there; a setter
  // written inline in this header could not use them.
  template <typename TValue, typename TWrite>
  void SetCharacterValue(TdxCharacterFormattingChangeType AKind, const TValue& AValue, TWrite AWrite);
  template <typename TChange>
  void ChangeWholeValue(TChange AChange);

  // Set once by the constructor and not changed afterwards. It is called on every index change, so
  // it must stay valid as long as this object is in use.
  IdxCharacterPropertiesContainer* FOwner;  // not owned
};

// Effective character formatting merged from several levels by their use bits.
class TdxMergedCharacterProperties
    : public TdxMergedProperties<TdxCharacterFormattingInfo, TdxCharacterFormattingOptions> {
 public:
  TdxMergedCharacterProperties() = default;
  TdxMergedCharacterProperties(const TdxCharacterFormattingInfo& AInfo,
                               const TdxCharacterFormattingOptions& AOptions)
      : TdxMergedProperties(AInfo, AOptions) {}
  // Because it is explicit, a merged object cannot be copied by plain assignment syntax in a
  // declaration or passed by value from a named object; write the copy as a direct construction.
  explicit TdxMergedCharacterProperties(const TdxMergedCharacterProperties& AProperties)
      : TdxMergedProperties(AProperties.Info(), AProperties.Options()) {}
  // The outer Info() is the cached formatting with its use bits, the inner one points to the plain
  // values; both parts are needed to start a merge.
  explicit TdxMergedCharacterProperties(const TdxCharacterProperties& AProperties)
      : TdxMergedProperties(*AProperties.Info().Info(), AProperties.Info().Options()) {}

  // A property that this object does not set yet is taken from the source when the source sets it.
  void Merge(const TdxMergedCharacterProperties& AProperties) {
    // Call this from the nearest level outwards, for example run, then character style, then
    // defaults. The reverse order would let the defaults win over the run.
    MergeCore(AProperties.Info(), AProperties.Options());
  }
  void Merge(const TdxCharacterProperties& AProperties) {
    MergeCore(*AProperties.Info().Info(), AProperties.Info().Options());
  }
  // Takes values and use bits separately, so both Merge overloads share one set of rules.
  void MergeCore(const TdxCharacterFormattingInfo& AInfo, const TdxCharacterFormattingOptions& AOptions);
};

// Lets consecutive runs of one paragraph reuse one merge result; -1 means nothing recorded.
class TdxParagraphMergedCharacterPropertiesCachedResult {
 public:
  // Virtual because the run variant derives from this class and may be destroyed through a base
  // pointer.
  virtual ~TdxParagraphMergedCharacterPropertiesCachedResult() = default;
  int32_t ParagraphStyleIndex() const { return FParagraphStyleIndex; }
  void SetParagraphStyleIndex(int32_t AValue) { FParagraphStyleIndex = AValue; }
  const TdxTableCell* TableCell() const { return FTableCell; }
  void SetTableCell(const TdxTableCell* AValue) { FTableCell = AValue; }
  // The pointer is only borrowed, and is null until a result has been stored. It becomes invalid
  // once another result replaces this one or the holder is destroyed.
  TdxMergedCharacterProperties* MergedCharacterProperties() const { return FMergedCharacterProperties.get(); }
  // Takes over the new result and destroys the one held before; passing null drops the stored
  // result. The recorded indexes are not touched, so the caller has to keep them in step.
  void SetMergedCharacterProperties(std::unique_ptr<TdxMergedCharacterProperties> AValue) {
    if (AValue.get() != FMergedCharacterProperties.get()) FMergedCharacterProperties = std::move(AValue);
  }

 private:
  int32_t FParagraphStyleIndex = -1;
  const TdxTableCell* FTableCell = nullptr;                                  // not owned
  std::unique_ptr<TdxMergedCharacterProperties> FMergedCharacterProperties;  // owned
};

// Adds two more recorded indexes, since the formatting of a run also depends on its character
// style and its own properties, not just on the paragraph style and table cell.
class TdxRunMergedCharacterPropertiesCachedResult : public TdxParagraphMergedCharacterPropertiesCachedResult {
 public:
  int32_t CharacterStyleIndex() const { return FCharacterStyleIndex; }
  void SetCharacterStyleIndex(int32_t AValue) { FCharacterStyleIndex = AValue; }
  int32_t CharacterPropertiesIndex() const { return FCharacterPropertiesIndex; }
  void SetCharacterPropertiesIndex(int32_t AValue) { FCharacterPropertiesIndex = AValue; }

 private:
  int32_t FCharacterStyleIndex = -1;
  int32_t FCharacterPropertiesIndex = -1;
};
