#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/FontPropertiesModifier.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphPropertiesModifier.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

class TdxNativeCharacterStyle;
class TdxNativeSubDocument;
class TdxTabProperties;

// API option sets are the model's use masks: bit n for option n.
constexpr TdxUsedCharacterFormattingOptions CharacterOptionMask(
    TdxRichEditUsedCharacterFormattingOption AOption) {
  return static_cast<TdxUsedCharacterFormattingOptions>(1u << static_cast<uint32_t>(AOption));
}
constexpr TdxUsedParagraphFormattingOptions ParagraphOptionMask(
    TdxRichEditUsedParagraphFormattingOption AOption) {
  return 1u << static_cast<uint32_t>(AOption);
}

// Character formatting with every property optional: no value on reading means that the property
// is not in force on the owner; writing no value removes it from the owner's own formatting.
class TdxNativeCharacterPropertiesBase {
 public:
  using TOption = TdxRichEditUsedCharacterFormattingOption;
  virtual ~TdxNativeCharacterPropertiesBase() = default;

  std::optional<bool> AllCaps() const;
  void SetAllCaps(std::optional<bool> AValue);
  std::optional<TdxAlphaColor> BackColor() const;
  void SetBackColor(std::optional<TdxAlphaColor> AValue);
  std::optional<bool> Bold() const;
  void SetBold(std::optional<bool> AValue);
  std::optional<String> FontName() const;
  void SetFontName(const std::optional<String>& AValue);
  // Points; stored as half-points, the doubled value truncated toward zero.
  std::optional<float> FontSize() const;
  void SetFontSize(std::optional<float> AValue);
  std::optional<TdxAlphaColor> ForeColor() const;
  void SetForeColor(std::optional<TdxAlphaColor> AValue);
  std::optional<bool> Hidden() const;
  void SetHidden(std::optional<bool> AValue);
  std::optional<bool> Italic() const;
  void SetItalic(std::optional<bool> AValue);
  std::optional<TdxRichEditStrikeoutType> Strikeout() const;
  void SetStrikeout(std::optional<TdxRichEditStrikeoutType> AValue);
  std::optional<TdxAlphaColor> StrikeoutColor() const;
  void SetStrikeoutColor(std::optional<TdxAlphaColor> AValue);
  std::optional<bool> Subscript() const;
  void SetSubscript(std::optional<bool> AValue);
  std::optional<bool> Superscript() const;
  void SetSuperscript(std::optional<bool> AValue);
  std::optional<TdxRichEditUnderlineType> Underline() const;
  void SetUnderline(std::optional<TdxRichEditUnderlineType> AValue);
  std::optional<TdxAlphaColor> UnderlineColor() const;
  void SetUnderlineColor(std::optional<TdxAlphaColor> AValue);

  virtual void Reset() { Reset(TdxCharacterFormattingOptions::MaskAll); }
  virtual void Reset(TdxUsedCharacterFormattingOptions AMask) = 0;

 protected:
  virtual const TdxCharacterFormattingInfo& Info() const = 0;
  virtual TdxCharacterFormattingOptions UsedOptions() const = 0;
  // Writes one property: the setter is given the object that takes it.
  virtual void RawSet(TOption AOption, const std::function<void(IdxCharacterProperties&)>& ASetter) = 0;

 private:
  template <typename T, typename TRead>
  std::optional<T> Read(TOption AOption, TRead ARead) const {
    if (!UsedOptions().GetValue(AOption)) return std::nullopt;
    return ARead(Info());
  }
  template <typename T>
  void Write(TOption AOption, const std::optional<T>& AValue, void (IdxCharacterProperties::*ASetter)(T));
};

// Over one model character-properties object (of a style or a list level): each write is one
// undoable change of it.
class TdxNativeSimpleCharacterProperties : public TdxNativeCharacterPropertiesBase {
 public:
  explicit TdxNativeSimpleCharacterProperties(TdxCharacterProperties* AProperties)
      : FProperties(AProperties) {}
  using TdxNativeCharacterPropertiesBase::Reset;
  void Reset(TdxUsedCharacterFormattingOptions AMask) override;

 protected:
  const TdxCharacterFormattingInfo& Info() const override { return *FProperties->Info().Info(); }
  TdxCharacterFormattingOptions UsedOptions() const override { return FProperties->Info().Options(); }
  void RawSet(TOption AOption, const std::function<void(IdxCharacterProperties&)>& ASetter) override;

  TdxCharacterProperties* FProperties;  // not owned
};

// The document's default character formatting: it cannot be reset.
class TdxNativeDefaultCharacterProperties : public TdxNativeSimpleCharacterProperties {
 public:
  using TdxNativeSimpleCharacterProperties::TdxNativeSimpleCharacterProperties;
  void Reset() override;
  void Reset(TdxUsedCharacterFormattingOptions AMask) override;
};

// Reads a range's runs and, when applied, writes them: each run's own formatting is what counts,
// and the options not in the reset mask are removed first.
class TdxNativeApiFontPropertiesModifier : public TdxFontPropertiesModifier {
 public:
  TdxNativeApiFontPropertiesModifier(const TdxMergedCharacterProperties* ANewValue,
                                     TdxUsedCharacterFormattingOptions AResetOptions);

  void ModifyTextRun(TdxTextRunBase* ARun, int32_t ARunIndex) override;
  std::unique_ptr<TdxMergedCharacterProperties> GetRunPropertyValue(TdxTextRunBase* ARun) const override;
  std::unique_ptr<TdxMergedCharacterProperties> Merge(
      const std::unique_ptr<TdxMergedCharacterProperties>& ALeftValue,
      const std::unique_ptr<TdxMergedCharacterProperties>& ARightValue) const override;

 private:
  TdxUsedCharacterFormattingOptions FResetOptions;
};

// A snapshot of a range's character formatting, written back by the sub-document's
// EndUpdateCharacters as one undoable change.
class TdxNativeCharacterProperties : public TdxNativeCharacterPropertiesBase {
 public:
  TdxNativeCharacterProperties(TdxNativeSubDocument* ADocument, int32_t AFrom, int32_t ALength);

  int32_t From() const { return FFrom; }
  int32_t Length() const { return FLength; }
  using TdxNativeCharacterPropertiesBase::Reset;
  void Reset(TdxUsedCharacterFormattingOptions AMask) override;

  // The character style all runs of the range share, or none. Writing none removes the character
  // style of every run.
  std::shared_ptr<TdxNativeCharacterStyle> Style() const;
  void SetStyle(const std::shared_ptr<TdxNativeCharacterStyle>& AValue);

  void Apply();

 protected:
  const TdxCharacterFormattingInfo& Info() const override { return FProperties->Info(); }
  TdxCharacterFormattingOptions UsedOptions() const override { return FProperties->Options(); }
  void RawSet(TOption AOption, const std::function<void(IdxCharacterProperties&)>& ASetter) override;

 private:
  TdxNativeSubDocument* FDocument;  // not owned
  int32_t FFrom;
  int32_t FLength;
  std::unique_ptr<TdxMergedCharacterProperties> FProperties;
  TdxUsedCharacterFormattingOptions FResetOptions = TdxCharacterFormattingOptions::MaskAll;
};

// One tab stop as programs exchange it; Position in the document's API unit.
struct TdxNativeTabInfo {
  TdxRichEditTabAlignmentType Alignment = TdxRichEditTabAlignmentType::Left;
  bool Deleted = false;
  TdxRichEditTabLeaderType Leader = TdxRichEditTabLeaderType::None;
  float Position = 0;
};

class TdxNativeTabInfoCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // An index outside the list raises "List index out of bounds (%d)".
  std::shared_ptr<TdxNativeTabInfo> Items(int32_t AIndex) const;
  // A new detached tab with zero fields; the caller adds it.
  std::shared_ptr<TdxNativeTabInfo> CreateNew() const { return std::make_shared<TdxNativeTabInfo>(); }
  int32_t Add(std::shared_ptr<TdxNativeTabInfo> AItem);
  void Insert(int32_t AIndex, std::shared_ptr<TdxNativeTabInfo> AItem);
  void Remove(const std::shared_ptr<TdxNativeTabInfo>& AItem);
  void Delete(int32_t AIndex);

  static std::shared_ptr<TdxNativeTabInfoCollection> FromModel(const TdxNativeSubDocument& ADocument,
                                                               const TdxTabFormattingInfo& ATabs);
  std::unique_ptr<TdxTabFormattingInfo> ToModel(const TdxNativeSubDocument& ADocument) const;

 private:
  std::vector<std::shared_ptr<TdxNativeTabInfo>> FItems;
};

// Paragraph formatting with every property optional; lengths in the sub-document's unit.
class TdxNativeParagraphPropertiesBase {
 public:
  using TOption = TdxRichEditUsedParagraphFormattingOption;
  explicit TdxNativeParagraphPropertiesBase(const TdxNativeSubDocument* ADocument) : FDocument(ADocument) {}
  virtual ~TdxNativeParagraphPropertiesBase() = default;

  std::optional<TdxRichEditParagraphAlignment> Alignment() const;
  void SetAlignment(std::optional<TdxRichEditParagraphAlignment> AValue);
  std::optional<TdxAlphaColor> BackColor() const;
  void SetBackColor(std::optional<TdxAlphaColor> AValue);
  std::optional<bool> ContextualSpacing() const;
  void SetContextualSpacing(std::optional<bool> AValue);
  std::optional<float> FirstLineIndent() const;
  void SetFirstLineIndent(std::optional<float> AValue);
  std::optional<TdxRichEditParagraphFirstLineIndent> FirstLineIndentType() const;
  void SetFirstLineIndentType(std::optional<TdxRichEditParagraphFirstLineIndent> AValue);
  std::optional<bool> KeepLinesTogether() const;
  void SetKeepLinesTogether(std::optional<bool> AValue);
  std::optional<float> LeftIndent() const;
  void SetLeftIndent(std::optional<float> AValue);
  std::optional<float> LineSpacing() const;
  void SetLineSpacing(std::optional<float> AValue);
  std::optional<float> LineSpacingMultiplier() const;
  void SetLineSpacingMultiplier(std::optional<float> AValue);
  std::optional<TdxRichEditParagraphLineSpacing> LineSpacingRule() const;
  void SetLineSpacingRule(std::optional<TdxRichEditParagraphLineSpacing> AValue);
  std::optional<int32_t> OutlineLevel() const;
  void SetOutlineLevel(std::optional<int32_t> AValue);
  std::optional<bool> PageBreakBefore() const;
  void SetPageBreakBefore(std::optional<bool> AValue);
  std::optional<float> RightIndent() const;
  void SetRightIndent(std::optional<float> AValue);
  std::optional<float> SpacingAfter() const;
  void SetSpacingAfter(std::optional<float> AValue);
  std::optional<float> SpacingBefore() const;
  void SetSpacingBefore(std::optional<float> AValue);
  std::optional<bool> SuppressHyphenation() const;
  void SetSuppressHyphenation(std::optional<bool> AValue);
  std::optional<bool> SuppressLineNumbers() const;
  void SetSuppressLineNumbers(std::optional<bool> AValue);

  virtual void Reset() { Reset(TdxParagraphFormattingOptions::MaskAll); }
  virtual void Reset(TdxUsedParagraphFormattingOptions AMask) = 0;

 protected:
  using TInfoSetter = std::function<void(TdxParagraphFormattingInfo&)>;
  using TModelSetter = std::function<void(TdxParagraphProperties&)>;

  virtual const TdxParagraphFormattingInfo& Info() const = 0;
  virtual TdxParagraphFormattingOptions UsedOptions() const = 0;
  // One property: range sets take the first form, model-backed sets the second.
  virtual void RawSet(TOption AOption, const TInfoSetter& AToInfo, const TModelSetter& AToModel) = 0;
  // Range sets refuse a negative spacing; model-backed sets hand every value to the model.
  virtual void CheckLineSpacing(float) const {}

  const TdxNativeSubDocument* FDocument;  // not owned

 private:
  template <typename T, typename TRead>
  std::optional<T> Read(TOption AOption, TRead ARead) const {
    if (!UsedOptions().GetValue(AOption)) return std::nullopt;
    return ARead(Info());
  }
  std::optional<float> ReadLength(TOption AOption,
                                  int32_t (TdxParagraphFormattingInfo::*ARead)() const) const;
  void WriteLength(TOption AOption, std::optional<float> AValue,
                   void (TdxParagraphFormattingInfo::*AToInfo)(int32_t),
                   void (TdxParagraphProperties::*AToModel)(int32_t));
  void WriteLineSpacingValue(float AValue);
};

// Over one model paragraph-properties object: each write one undoable change of it.
class TdxNativeSimpleParagraphProperties : public TdxNativeParagraphPropertiesBase {
 public:
  TdxNativeSimpleParagraphProperties(const TdxNativeSubDocument* ADocument,
                                     TdxParagraphProperties* AProperties)
      : TdxNativeParagraphPropertiesBase(ADocument), FProperties(AProperties) {}
  using TdxNativeParagraphPropertiesBase::Reset;
  void Reset(TdxUsedParagraphFormattingOptions AMask) override;

 protected:
  const TdxParagraphFormattingInfo& Info() const override { return *FProperties->Info().Info(); }
  TdxParagraphFormattingOptions UsedOptions() const override { return FProperties->Info().Options(); }
  void RawSet(TOption AOption, const TInfoSetter& AToInfo, const TModelSetter& AToModel) override;

  TdxParagraphProperties* FProperties;  // not owned
};

// A style's paragraph formatting with the style's tab stops.
class TdxNativeStyleParagraphProperties : public TdxNativeSimpleParagraphProperties {
 public:
  TdxNativeStyleParagraphProperties(const TdxNativeSubDocument* ADocument,
                                    TdxParagraphProperties* AProperties, TdxTabProperties* ATabs)
      : TdxNativeSimpleParagraphProperties(ADocument, AProperties), FTabs(ATabs) {}
  std::shared_ptr<TdxNativeTabInfoCollection> BeginUpdateTabs() const;
  void EndUpdateTabs(const std::shared_ptr<TdxNativeTabInfoCollection>& ATabs);

 private:
  TdxTabProperties* FTabs;  // not owned
};

class TdxNativeDefaultParagraphProperties : public TdxNativeSimpleParagraphProperties {
 public:
  using TdxNativeSimpleParagraphProperties::TdxNativeSimpleParagraphProperties;
  void Reset() override;
  void Reset(TdxUsedParagraphFormattingOptions AMask) override;
};

class TdxNativeApiParagraphPropertiesModifier : public TdxParagraphPropertiesModifier {
 public:
  TdxNativeApiParagraphPropertiesModifier(const TdxMergedParagraphProperties* ANewValue,
                                          TdxUsedParagraphFormattingOptions AResetOptions);

  void ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t AParagraphIndex) override;
  std::unique_ptr<TdxMergedParagraphProperties> GetParagraphPropertyValue(
      TdxSimpleParagraph* AParagraph) const override;
  std::unique_ptr<TdxMergedParagraphProperties> Merge(
      const std::unique_ptr<TdxMergedParagraphProperties>& ALeftValue,
      const std::unique_ptr<TdxMergedParagraphProperties>& ARightValue) const override;

 private:
  TdxUsedParagraphFormattingOptions FResetOptions;
};

// A snapshot of the paragraph formatting of a range's paragraphs, written back by the
// sub-document's EndUpdateParagraphs as one undoable change.
class TdxNativeParagraphProperties : public TdxNativeParagraphPropertiesBase {
 public:
  TdxNativeParagraphProperties(TdxNativeSubDocument* ADocument, int32_t AFrom, int32_t ALength);

  int32_t From() const { return FFrom; }
  int32_t Length() const { return FLength; }
  using TdxNativeParagraphPropertiesBase::Reset;
  void Reset(TdxUsedParagraphFormattingOptions AMask) override;
  void Apply();
  // The tab stops the range's paragraphs share (their own ones only, or merged with their
  // styles'); an empty collection when they differ, none when the range gives no value.
  std::shared_ptr<TdxNativeTabInfoCollection> BeginUpdateTabs(bool AOnlyOwnTabs) const;
  // Gives every paragraph of the range these tab stops in one undo step; none changes nothing.
  void EndUpdateTabs(const std::shared_ptr<TdxNativeTabInfoCollection>& ATabs);

 protected:
  const TdxParagraphFormattingInfo& Info() const override { return FProperties->Info(); }
  TdxParagraphFormattingOptions UsedOptions() const override { return FProperties->Options(); }
  void RawSet(TOption AOption, const TInfoSetter& AToInfo, const TModelSetter& AToModel) override;
  void CheckLineSpacing(float AValue) const override;

 private:
  TdxNativeSubDocument* FMutableDocument;  // not owned
  int32_t FFrom;
  int32_t FLength;
  std::unique_ptr<TdxMergedParagraphProperties> FProperties;
  TdxUsedParagraphFormattingOptions FResetOptions = TdxParagraphFormattingOptions::MaskAll;
};
