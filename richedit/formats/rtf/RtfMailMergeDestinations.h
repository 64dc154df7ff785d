#pragma once

#include <functional>
#include <memory>

#include "platform/core/String.h"
#include "richedit/formats/rtf/RtfDestinationBase.h"

class TdxRtfBuilder;
class TdxMailMergeProperties;

// "mailmerge" (named apart from the merge-destination enumeration of the model): the document's merge
// settings. The source, connection and query are kept as text for the document to save again; nothing here is
// opened.
class TdxRtfMailMergeDestination : public TdxRichEditRtfDestinationBase {
 public:
  using TdxRichEditRtfDestinationBase::TdxRichEditRtfDestinationBase;
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;

 protected:
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;
};

// The text of a group handed to one setter when the group closes, with the double quotes at its
// start and end taken off. It is kept whole, however long: a group inside starts empty, so no
// text is copied and the work stays linear.
class TdxStringPropertyBaseDestination : public TdxRichEditRtfDestinationBase {
 public:
  using TPropertyModifier = std::function<void(const String&)>;
  TdxStringPropertyBaseDestination(TdxRtfImporter* AImporter, std::shared_ptr<TPropertyModifier> AModifier)
      : TdxRichEditRtfDestinationBase(AImporter), FModifier(std::move(AModifier)) {}
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  void AfterPopRtfState() override;

 protected:
  void ProcessCharCore(Char ACh) override;
  const TdxControlCharTranslatorTable* GetControlCharHT() const override;
  const TdxKeywordTranslatorTable* GetKeywordHT() const override { return nullptr; }
  size_t OwnedBytes() const override { return StringBytes(FValue); }

 private:
  std::shared_ptr<TPropertyModifier> FModifier;
  String FValue;
};

// "mmodsofldmpdata": one field map of the merge data source. Each group makes a map of its
// own, so that every map a document stores comes back when it is saved again.
class TdxFieldMapDataDestination : public TdxRichEditRtfDestinationBase {
 public:
  using TdxRichEditRtfDestinationBase::TdxRichEditRtfDestinationBase;
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;

 protected:
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;
};

struct TdxRtfMailMergeKeywords {
  // "mailmerge" in the body: the group's destination.
  static void MailMergeKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool AHasParameter);
  // Writes the stored settings as one ignorable group; nothing when there are none.
  static void Export(TdxRtfBuilder& ABuilder, const TdxMailMergeProperties& AProperties);
};
