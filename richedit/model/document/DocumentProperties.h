#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "platform/core/AlphaColor.h"
#include "platform/core/Events.h"
#include "platform/core/String.h"
#include "richedit/model/formatting/SectionPropertyObject.h"
#include "richedit/model/formatting/UniqueItemsCache.h"

class TdxDocumentModelUnitConverter;

// Ordinals as the formats store them.
enum class TdxUpdateDocVariablesBeforePrint : uint8_t { Auto = 0, Always = 1, Never = 2 };

// The document-wide settings interned in the document-info cache.
class TdxDocumentInfo : public TdxCloneable {
 public:
  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxDocumentInfo>(); }
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override;

  int32_t DefaultTabWidth = 0;
  bool HyphenateDocument = false;
  bool DifferentOddAndEvenPages = false;
  TdxAlphaColor PageBackColor = 0;  // 0: no page colour
  bool DisplayBackgroundShape = false;
  TdxUpdateDocVariablesBeforePrint UpdateDocVariablesBeforePrint = TdxUpdateDocVariablesBeforePrint::Auto;
};

// Item 0 has a default tab stop every half inch, in the model's own units.
class TdxDocumentInfoCache : public TdxUniqueItemsCache<TdxDocumentInfo> {
 public:
  explicit TdxDocumentInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);

 protected:
  std::unique_ptr<TdxDocumentInfo> CreateDefaultItem(TdxDocumentModelUnitConverter* AUnitConverter) override;
};

// The settings of the whole document. Every change is one undoable index move; a write of the
// current value changes nothing.
class TdxDocumentProperties : public TdxSectionPropertyObject<TdxDocumentInfo> {
 public:
  // Raises the argument error naming "ADocumentModel" for none.
  explicit TdxDocumentProperties(TdxCustomDocumentModel* ADocumentModel);

  int32_t DefaultTabWidth() const { return Info().DefaultTabWidth; }
  void SetDefaultTabWidth(int32_t AValue);
  bool HyphenateDocument() const { return Info().HyphenateDocument; }
  void SetHyphenateDocument(bool AValue);
  bool DifferentOddAndEvenPages() const { return Info().DifferentOddAndEvenPages; }
  void SetDifferentOddAndEvenPages(bool AValue);
  TdxAlphaColor PageBackColor() const { return Info().PageBackColor; }
  void SetPageBackColor(TdxAlphaColor AValue);
  bool DisplayBackgroundShape() const { return Info().DisplayBackgroundShape; }
  void SetDisplayBackgroundShape(bool AValue);
  TdxUpdateDocVariablesBeforePrint UpdateDocVariablesBeforePrint() const {
    return Info().UpdateDocVariablesBeforePrint;
  }
  void SetUpdateDocVariablesBeforePrint(TdxUpdateDocVariablesBeforePrint AValue);

  // The value of the document variable that carries the policy in files: "" for Auto.
  String GetUpdateFieldsBeforePrintDocVarValue() const;
  // "never" and "always" (exactly, letter case counts); anything else is Auto.
  void SetUpdateFieldsBeforePrintFromDocVar(const String& AValue);

  // Raised after every index change, undo and redo included.
  platform::MulticastEvent<TdxDocumentProperties*> OnPageBackgroundChanged;

 protected:
  TdxUniqueItemsCache<TdxDocumentInfo>& GetCache(TdxCustomDocumentModel* ADocumentModel) const override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  void OnAfterSetIndex() override;
  // The settings concern the whole document.
  void RaiseObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) override {
    AArgs.SetStart(0);
    AArgs.SetEnd(std::numeric_limits<int32_t>::max());
  }
};

// The password a document is encrypted with. The text is overwritten in memory when it is
// replaced and when the object goes, and it is never written to a log or shown.
class TdxDocumentEncryptionProperties {
 public:
  TdxDocumentEncryptionProperties() = default;
  ~TdxDocumentEncryptionProperties() { WipePassword(); }
  TdxDocumentEncryptionProperties(const TdxDocumentEncryptionProperties&) = delete;
  TdxDocumentEncryptionProperties& operator=(const TdxDocumentEncryptionProperties&) = delete;

  const String& Password() const { return FPassword; }
  void SetPassword(const String& AValue);
  int32_t TryCount() const { return FTryCount; }
  void SetTryCount(int32_t AValue) { FTryCount = AValue; }
  bool IsEncrypted() const { return !FPassword.empty(); }

  // Overwrites the characters of a text that held a secret, then empties it; the buffer is kept,
  // so a value assigned next reuses the overwritten memory.
  static void Wipe(String& AText);

 private:
  void WipePassword() { Wipe(FPassword); }

  String FPassword;
  int32_t FTryCount = 1;
};

// What the document publishes about itself beside its settings: the page count the layout last
// reported (read by the page-count field). Written directly, without history.
class TdxExtendedDocumentProperties {
 public:
  int32_t Pages() const { return FPages; }
  void SetPages(int32_t AValue) { FPages = AValue; }

 private:
  int32_t FPages = 0;
};
