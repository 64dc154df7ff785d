#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/ColumnsInfoUI.h"

class TdxDocumentModel;

// A command object that writes one section setting into each section of a range.
class TdxSectionPropertyModifierBase {
 public:
  virtual ~TdxSectionPropertyModifierBase() = default;
  virtual void ModifySection(TdxSection* ASection, int32_t ASectionIndex) = 0;
  // The first and last section that the range touches; false when the document has none there.
  static bool FindSectionRange(const TdxDocumentModel& ADocumentModel, int32_t ALogPositionStart,
                               int32_t ALength, int32_t& AFirst, int32_t& ALast);
};

// A plain-valued setting; the sections' common value reads back, or none when they differ.
template <typename T>
class TdxSectionPropertyModifier : public TdxSectionPropertyModifierBase {
 public:
  explicit TdxSectionPropertyModifier(T ANewValue) : FNewValue(ANewValue) {}
  const T& NewValue() const { return FNewValue; }
  virtual T GetSectionPropertyValue(TdxSection* ASection) const = 0;
  void ObtainSectionsPropertyValue(const TdxDocumentModel& ADocumentModel, int32_t ALogPositionStart,
                                   int32_t ALength, std::optional<T>& AValue) const;

 private:
  T FNewValue;
};

// An object-valued setting; the value is the caller's and must outlive the modifier. Reads give
// new objects that the caller owns.
template <typename T>
class TdxMergedSectionPropertyModifier : public TdxSectionPropertyModifierBase {
 public:
  explicit TdxMergedSectionPropertyModifier(const T& ANewValue) : FNewValue(&ANewValue) {}
  const T& NewValue() const { return *FNewValue; }
  virtual std::unique_ptr<T> GetSectionPropertyValue(TdxSection* ASection) const = 0;
  virtual std::unique_ptr<T> Merge(const T& ALeft, const T& ARight) const = 0;
  // Null when the range touches no section.
  std::unique_ptr<T> ObtainMergedSectionsPropertyValue(const TdxDocumentModel& ADocumentModel,
                                                       int32_t ALogPositionStart, int32_t ALength) const;

 private:
  const T* FNewValue;  // not owned
};

// Swaps the page's width and height when the orientation changes; the margins stay.
class TdxSectionPageOrientationLandscapeModifier : public TdxSectionPropertyModifier<bool> {
 public:
  using TdxSectionPropertyModifier::TdxSectionPropertyModifier;
  void ModifySection(TdxSection* ASection, int32_t ASectionIndex) override;
  bool GetSectionPropertyValue(TdxSection* ASection) const override;
};

// The line-numbering menu: a restart kind, or NoLineNumbering to switch numbering off.
class TdxSectionLineNumberingStepAndRestartModifier
    : public TdxSectionPropertyModifier<TdxRichEditLineNumberingRestart> {
 public:
  static constexpr TdxRichEditLineNumberingRestart NoLineNumbering =
      static_cast<TdxRichEditLineNumberingRestart>(255);
  using TdxSectionPropertyModifier::TdxSectionPropertyModifier;
  void ModifySection(TdxSection* ASection, int32_t ASectionIndex) override;
  TdxRichEditLineNumberingRestart GetSectionPropertyValue(TdxSection* ASection) const override;
};

class TdxSectionLineNumberingModifier : public TdxMergedSectionPropertyModifier<TdxLineNumberingInfo> {
 public:
  using TdxMergedSectionPropertyModifier::TdxMergedSectionPropertyModifier;
  void ModifySection(TdxSection* ASection, int32_t ASectionIndex) override;
  std::unique_ptr<TdxLineNumberingInfo> GetSectionPropertyValue(TdxSection* ASection) const override;
  // The last section's numbering wins.
  std::unique_ptr<TdxLineNumberingInfo> Merge(const TdxLineNumberingInfo& ALeft,
                                              const TdxLineNumberingInfo& ARight) const override;
};

class TdxSectionPageSetupModifier : public TdxMergedSectionPropertyModifier<TdxPageSetupInfo> {
 public:
  using TdxMergedSectionPropertyModifier::TdxMergedSectionPropertyModifier;
  void ModifySection(TdxSection* ASection, int32_t ASectionIndex) override;
  std::unique_ptr<TdxPageSetupInfo> GetSectionPropertyValue(TdxSection* ASection) const override;
  std::unique_ptr<TdxPageSetupInfo> Merge(const TdxPageSetupInfo& ALeft,
                                          const TdxPageSetupInfo& ARight) const override;
  // Swaps the page size and turns the margins a quarter: to landscape the old top, bottom,
  // right and left become left, right, top and bottom; back to portrait the inverse.
  virtual void ApplyOrientationChange(TdxSection* ASection, bool ALandscape);
};

class TdxSectionColumnsSetupModifier : public TdxMergedSectionPropertyModifier<TdxColumnsInfoUI> {
 public:
  using TdxMergedSectionPropertyModifier::TdxMergedSectionPropertyModifier;
  void ModifySection(TdxSection* ASection, int32_t ASectionIndex) override;
  std::unique_ptr<TdxColumnsInfoUI> GetSectionPropertyValue(TdxSection* ASection) const override;
  std::unique_ptr<TdxColumnsInfoUI> Merge(const TdxColumnsInfoUI& ALeft,
                                          const TdxColumnsInfoUI& ARight) const override;
};
