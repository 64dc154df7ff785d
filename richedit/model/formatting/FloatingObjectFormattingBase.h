#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/formatting/PropertyObjects.h"

// What the floating-object, shape and text-box families share.

// A set of use flags over an enumeration, bit number = ordinal, stored in TRaw. A flag beyond the
// width answers False and is never set.
template <typename E, typename TRaw>
struct TdxUseOptionSet {
  static constexpr uint32_t BitCount = sizeof(TRaw) * 8;
  TRaw FVal = 0;

  TdxUseOptionSet() = default;
  explicit TdxUseOptionSet(TRaw AValue) : FVal(AValue) {}
  static TdxUseOptionSet Empty() { return TdxUseOptionSet(); }

  TRaw Value() const { return FVal; }
  void CopyFrom(const TdxUseOptionSet& ASource) { FVal = ASource.FVal; }
  TdxUseOptionSet Clone() const { return *this; }
  int32_t GetHashCode() const { return static_cast<int32_t>(FVal); }
  bool operator==(const TdxUseOptionSet& AOther) const { return FVal == AOther.FVal; }
  bool GetValue(E AOption) const {
    const uint32_t bit = static_cast<uint32_t>(AOption);
    return bit < BitCount && ((static_cast<uint32_t>(FVal) >> bit) & 1u) != 0;
  }
  void SetValue(E AOption, bool AValue) {
    const uint32_t bit = static_cast<uint32_t>(AOption);
    if (bit >= BitCount) return;
    const uint32_t mask = 1u << bit;
    FVal = static_cast<TRaw>(AValue ? (static_cast<uint32_t>(FVal) | mask)
                                    : (static_cast<uint32_t>(FVal) & ~mask));
  }
  // Clears every flag of AOptions.
  void ResetUse(TRaw AOptions) { FVal = static_cast<TRaw>(FVal & static_cast<TRaw>(~AOptions)); }
};

// The formatting objects of the three families: an info with its use flags. While the document
// does not allow floating objects a write is refused but still marks the property as set; a
// document being loaded keeps what its reader writes, so that the objects keep the positions and
// sizes of the file and only the user's changes are refused.
template <typename TInfo, typename TOptions>
class TdxFloatingFormattingBase : public TdxIndexBasedObjectB<TInfo, TOptions> {
 public:
  using TdxIndexBasedObjectB<TInfo, TOptions>::TdxIndexBasedObjectB;

  bool IsChangeAllowed() const override {
    const TdxCustomDocumentModel* documentModel = this->DocumentModel();
    if (documentModel == nullptr || documentModel->DocumentCapabilities() == nullptr) return true;
    if (documentModel->DeferredChanges() != nullptr && documentModel->DeferredChanges()->IsSetContentMode())
      return true;
    return documentModel->DocumentCapabilities()->FloatingObjectsAllowed();
  }
  bool EqualsCore(const TdxIndexBasedObject<TInfo, TOptions>& AObj) const override {
    return this->SameValue(AObj);
  }
  void CopyFrom(const TdxCloneable& ASource) override {
    TdxIndexBasedObjectB<TInfo, TOptions>::CopyFrom(ASource);
  }
  void CopyFrom(const TInfo& AInfo, const TOptions& AOptions) { this->ReplaceInfo(&AInfo, AOptions); }

 protected:
  // The formatting-layer setter: nothing when the value is current and its flag is set;
  // otherwise the value is written when allowed and the flag is set in either case.
  template <typename TOption, typename TValue, typename TGet, typename TSet>
  void SetValueCore(TOption AOption, const TValue& AValue, TGet AGet, TSet ASet) {
    if ((this->Info()->*AGet)() == AValue && this->Options().GetValue(AOption)) return;
    if (IsChangeAllowed()) (this->MutableInfo()->*ASet)(AValue);
    this->MutableOptions().SetValue(AOption, true);
  }
};
