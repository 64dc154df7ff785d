#pragma once

#include <cstddef>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/String.h"
#include "richedit/formats/docx/WordProcessingMLValue.h"

// The WordprocessingML words of one model enumeration. Members are kept by ordinal, so a
// lookup by member is one indexed access and a scan by word walks the members in ordinal order,
// which the tie-breaks between members sharing a word depend on. Filled once at start-up and
// only read afterwards, so any thread may read it.
template <typename T>
class TdxMLDictionary {
  static_assert(std::is_enum_v<T>, "Unsupported enumeration type");
  // Members are stored by ordinal, so the ordinals must be small and not negative.
  static_assert(std::is_unsigned_v<std::underlying_type_t<T>> && sizeof(T) <= 2,
                "Unsupported enumeration type");

 public:
  void Add(T AKey, const TdxWordProcessingMLValue& AValue) {
    std::optional<TdxWordProcessingMLValue>& slot = Slot(AKey);
    if (slot) throw platform::Exception(u"Duplicates not allowed");
    slot = AValue;
    ++FCount;
  }
  void AddValue(T AKey, const String& AWord) { Add(AKey, TdxWordProcessingMLValue(AWord)); }
  void AddOrSetValue(T AKey, const TdxWordProcessingMLValue& AValue) {
    std::optional<TdxWordProcessingMLValue>& slot = Slot(AKey);
    if (!slot) ++FCount;
    slot = AValue;
  }
  bool Remove(T AKey) {
    const size_t index = Ordinal(AKey);
    if (index >= FItems.size() || !FItems[index]) return false;
    FItems[index].reset();
    --FCount;
    return true;
  }

  int32_t Count() const { return FCount; }
  bool ContainsKey(T AKey) const { return Find(AKey) != nullptr; }
  bool TryGetValue(T AKey, TdxWordProcessingMLValue& AValue) const {
    const TdxWordProcessingMLValue* value = Find(AKey);
    if (value) AValue = *value;
    return value != nullptr;
  }
  // The row of a member; nullptr when the member has none. The writer's converters use it
  // without copying the words.
  const TdxWordProcessingMLValue* Find(T AKey) const {
    const size_t index = Ordinal(AKey);
    return index < FItems.size() && FItems[index] ? &*FItems[index] : nullptr;
  }
  // What the writer's converters write: the member's row, or the row of the converter's
  // default member for a member without one ("Item not found" only when a table lacks the
  // default's row, which the tests rule out).
  const TdxWordProcessingMLValue& GetValueDef(T AKey, T ADefault) const {
    const TdxWordProcessingMLValue* value = Find(AKey);
    return value ? *value : Items(ADefault);
  }
  const TdxWordProcessingMLValue& Items(T AKey) const {
    const TdxWordProcessingMLValue* value = Find(AKey);
    if (!value) throw platform::Exception(u"Item not found");
    return *value;
  }
  std::vector<T> Keys() const {
    std::vector<T> keys;
    for (size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i]) keys.push_back(static_cast<T>(i));
    return keys;
  }
  std::vector<TdxWordProcessingMLValue> Values() const {
    std::vector<TdxWordProcessingMLValue> values;
    for (const auto& item : FItems)
      if (item) values.push_back(*item);
    return values;
  }

  // Either form. A DOCX match beats a second-form match; among DOCX matches a member whose two
  // forms are the same answers at once, otherwise the last match wins.
  T GetKeyByStringDef(StringView AWord, T ADefault) const {
    bool hasOpenXmlMatch = false;
    bool hasWordMLMatch = false;
    T openXmlMatch{};
    T wordMLMatch{};
    for (size_t i = 0; i < FItems.size(); ++i) {
      if (!FItems[i]) continue;
      const TdxWordProcessingMLValue& value = *FItems[i];
      if (value.FOpenXmlValue == AWord) {
        if (value.FValuesAreEqual) return static_cast<T>(i);
        openXmlMatch = static_cast<T>(i);
        hasOpenXmlMatch = true;
      } else if (value.FWordMLValue == AWord) {
        wordMLMatch = static_cast<T>(i);
        hasWordMLMatch = true;
      }
    }
    if (hasOpenXmlMatch) return openXmlMatch;
    if (hasWordMLMatch) return wordMLMatch;
    return ADefault;
  }
  // The lowest member with that DOCX word.
  T GetKeyByOpenXmlStringDef(StringView AWord, T ADefault) const {
    for (size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i] && FItems[i]->FOpenXmlValue == AWord) return static_cast<T>(i);
    return ADefault;
  }
  // The lowest member with that second-form word.
  T GetKeyByWordMLStringDef(StringView AWord, T ADefault) const {
    for (size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i] && FItems[i]->FWordMLValue == AWord) return static_cast<T>(i);
    return ADefault;
  }
  // The highest member with that DOCX word.
  bool TryGetKeyByOpenXmlString(StringView AWord, T& AKey) const {
    for (size_t i = FItems.size(); i-- > 0;)
      if (FItems[i] && FItems[i]->FOpenXmlValue == AWord) {
        AKey = static_cast<T>(i);
        return true;
      }
    return false;
  }
  // The highest member with that second-form word.
  bool TryGetKeyByWordMLString(StringView AWord, T& AKey) const {
    for (size_t i = FItems.size(); i-- > 0;)
      if (FItems[i] && FItems[i]->FWordMLValue == AWord) {
        AKey = static_cast<T>(i);
        return true;
      }
    return false;
  }

 private:
  static size_t Ordinal(T AKey) { return static_cast<size_t>(static_cast<std::underlying_type_t<T>>(AKey)); }
  std::optional<TdxWordProcessingMLValue>& Slot(T AKey) {
    const size_t index = Ordinal(AKey);
    if (index >= FItems.size()) FItems.resize(index + 1);
    return FItems[index];
  }

  std::vector<std::optional<TdxWordProcessingMLValue>> FItems;  // indexed by ordinal
  int32_t FCount = 0;
};
