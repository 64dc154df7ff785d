/*
 * Expands the display formats of list numbers and implements the value object, cache and property
 * object for a level's number settings. A property object reads its values from an info in the
 * document's cache, and its setters pass the current value, the new value and a small function
 * that changes an info to SetValue. Each such function also returns the change actions for the
 * document. Copying, equality and hashing of the info cover the same fields and must be extended
 * together.
 */
#include "richedit/model/formatting/ListLevelProperties.h"

#include <functional>

#include "richedit/model/document/DocumentCache.h"

// Replaces placeholders of the form %N:s, where N is one digit and the s may be a capital. With
// the arguments "2" and "5", "%0:s.%1:s)" becomes "2.5)". Inserted text is not scanned again, so a
// percent sign inside an argument stays as it is.
String FormatDisplayFormatString(const String& AFormat, const std::vector<String>& AArguments,
                                 bool* AMissingArgument) {
  // Cleared before the scan, so the caller need not initialise the flag.
  if (AMissingArgument != nullptr) *AMissingArgument = false;
  String result;
  result.reserve(AFormat.size());
  const size_t length = AFormat.size();
  for (size_t i = 0; i < length; ++i) {
    const Char c = AFormat[i];
    // A doubled percent sign gives one literal sign, and both characters are consumed. So "%%0:s"
    // yields the text "%0:s" and not an argument.
    if (c == u'%' && i + 1 < length && AFormat[i + 1] == u'%') {
      result += u'%';
      ++i;
      continue;
    }
    // The length test keeps the look-ahead inside the string: a placeholder takes four characters,
    // so a cut-off "%0:" fails it and is copied as text. Only one digit is read, so "%10:s" is
    // plain text too.
    if (c == u'%' && i + 3 < length && AFormat[i + 1] >= u'0' && AFormat[i + 1] <= u'9' &&
        AFormat[i + 2] == u':' && (AFormat[i + 3] == u's' || AFormat[i + 3] == u'S')) {
      // An index without an argument adds nothing to the result and is reported only through the
      // flag: "%3:s." with one argument gives ".".
      const size_t index = static_cast<size_t>(AFormat[i + 1] - u'0');
      if (index < AArguments.size())
        result += AArguments[index];
      else if (AMissingArgument != nullptr)
        *AMissingArgument = true;
      // The loop's own increment steps over the fourth character.
      i += 3;
      continue;
    }
    result += c;
  }
  return result;
}

// Ten copies cover the digits 0 to 9, so no placeholder can lack its argument.
String FormatDisplayFormatString(const String& AFormat, const String& AArgument) {
  return FormatDisplayFormatString(AFormat, std::vector<String>(10, AArgument));
}

// Info

void TdxListLevelInfo::CopyFrom(const TdxCloneable& ASource) {
  // The cast to a reference throws std::bad_cast for an object of another class, before any field
  // has changed.
  const auto& source = dynamic_cast<const TdxListLevelInfo&>(ASource);
  FStart = source.FStart;
  FFormat = source.FFormat;
  FAlignment = source.FAlignment;
  FConvertPreviousLevelNumberingToDecimal = source.FConvertPreviousLevelNumberingToDecimal;
  FSeparator = source.FSeparator;
  FSuppressRestart = source.FSuppressRestart;
  FSuppressBulletResize = source.FSuppressBulletResize;
  FDisplayFormatString = source.FDisplayFormatString;
  FRelativeRestartLevel = source.FRelativeRestartLevel;
  FTemplateCode = source.FTemplateCode;
  FOriginalLeftIndent = source.FOriginalLeftIndent;
  FLegacy = source.FLegacy;
  FLegacySpace = source.FLegacySpace;
  FLegacyIndent = source.FLegacyIndent;
}

// An object of another class is simply unequal, where CopyFrom would throw. A field left out here
// would let two different infos pass for the same one.
bool TdxListLevelInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = dynamic_cast<const TdxListLevelInfo*>(&AObj);
  return other != nullptr && FStart == other->FStart && FFormat == other->FFormat &&
         FAlignment == other->FAlignment &&
         FConvertPreviousLevelNumberingToDecimal == other->FConvertPreviousLevelNumberingToDecimal &&
         FSeparator == other->FSeparator && FSuppressRestart == other->FSuppressRestart &&
         FSuppressBulletResize == other->FSuppressBulletResize &&
         FDisplayFormatString == other->FDisplayFormatString &&
         FRelativeRestartLevel == other->FRelativeRestartLevel && FTemplateCode == other->FTemplateCode &&
         FOriginalLeftIndent == other->FOriginalLeftIndent && FLegacy == other->FLegacy &&
         FLegacySpace == other->FLegacySpace && FLegacyIndent == other->FLegacyIndent;
}

// Computed in unsigned arithmetic, which wraps on overflow where signed arithmetic would be
// undefined.
int32_t TdxListLevelInfo::GetHashCode() const {
  uint32_t hash = static_cast<uint32_t>(FStart);
  hash = hash * 31u + static_cast<uint32_t>(FFormat);
  hash = hash * 31u + static_cast<uint32_t>(FAlignment);
  hash = hash * 31u + FSeparator;
  hash = hash * 31u + static_cast<uint32_t>(FRelativeRestartLevel);
  hash = hash * 31u + static_cast<uint32_t>(FTemplateCode);
  hash = hash * 31u + static_cast<uint32_t>(FOriginalLeftIndent);
  // The two values are added, so 100 and 200 hash like 200 and 100; such collisions are left to
  // Equals to tell apart.
  hash = hash * 31u + static_cast<uint32_t>(FLegacySpace) + static_cast<uint32_t>(FLegacyIndent);
  // Each flag has its own bit, so combinations stay distinct: the first and the last together add
  // 9.
  hash = hash * 31u + (FConvertPreviousLevelNumberingToDecimal ? 1u : 0u) + (FSuppressRestart ? 2u : 0u) +
         (FSuppressBulletResize ? 4u : 0u) + (FLegacy ? 8u : 0u);
  hash ^= static_cast<uint32_t>(std::hash<String>()(FDisplayFormatString));
  return static_cast<int32_t>(hash);
}

// Sets four fields and leaves the others as they are, so it expects a newly made info. With these
// values the first number, given as "1", is shown as "1." and followed by a tab.
void TdxListLevelInfo::InitializeAsDefault() {
  FStart = 1;
  FSeparator = u'\t';
  FDisplayFormatString = u"%0:s.";
  FRelativeRestartLevel = 0;
}

TdxListLevelInfoCache::TdxListLevelInfoCache(TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  // Called from this constructor's body because virtual calls reach this class's overrides, such
  // as CreateDefaultItem, only after the base class has been constructed.
  AddDefaultItem(AUnitConverter);
}

// A linear search over the infos in the cache, including the default one, and not over the levels
// of the lists.
bool TdxListLevelInfoCache::HasTemplateCode(int32_t ACode) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (GetItem(i).TemplateCode() == ACode) return true;
  return false;
}

std::unique_ptr<TdxListLevelInfo> TdxListLevelInfoCache::CreateDefaultItem(TdxDocumentModelUnitConverter*) {
  auto result = std::make_unique<TdxListLevelInfo>();
  result->InitializeAsDefault();
  return result;
}

// Property object

TdxListLevelProperties::TdxListLevelProperties(TdxCustomDocumentModel* ADocumentModel)
    : TdxSectionPropertyObject(ADocumentModel) {}

// The copy belongs to the same document model as its source; a null source gives null.
std::unique_ptr<TdxListLevelProperties> TdxListLevelProperties::Clone(const TdxListLevelProperties* ASource) {
  if (ASource == nullptr) return nullptr;
  auto result = std::make_unique<TdxListLevelProperties>(ASource->DocumentModel());
  result->CopyFrom(*ASource);
  return result;
}

// Generates a setter without a range check. The function passed to SetValue captures nothing and
// gets the new value as a parameter; Actions is the expression it returns once the info is
// changed.
#define DX_LIST_LEVEL_SETTER(Name, Type, Actions)                          \
  void TdxListLevelProperties::Set##Name(Type AValue) {                    \
    SetValue(Name(), AValue, [](TdxListLevelInfo& AInfo, Type ANewValue) { \
      AInfo.Set##Name(ANewValue);                                          \
      return Actions;                                                      \
    });                                                                    \
  }

// Written out because the macro has no place for a check, which must come before SetValue so that
// a negative start never gets into an info. Zero passes.
void TdxListLevelProperties::SetStart(int32_t AValue) {
  CheckNotNegative(AValue, u"Start");
  SetValue(Start(), AValue, [](TdxListLevelInfo& AInfo, int32_t ANewValue) {
    AInfo.SetStart(ANewValue);
    return TdxPropertyChangeActions::Primary();
  });
}

// Checked like the start value; zero is allowed and is also the default.
void TdxListLevelProperties::SetRelativeRestartLevel(int32_t AValue) {
  CheckNotNegative(AValue, u"RestartLevel");
  SetValue(RelativeRestartLevel(), AValue, [](TdxListLevelInfo& AInfo, int32_t ANewValue) {
    AInfo.SetRelativeRestartLevel(ANewValue);
    return TdxPropertyChangeActions::Primary();
  });
}

// TemplateCode and OriginalLeftIndent return a default-constructed set of actions, unlike the
// other properties, which return Primary().
DX_LIST_LEVEL_SETTER(Format, TdxRichEditNumberingFormat, TdxPropertyChangeActions::Primary())
DX_LIST_LEVEL_SETTER(Alignment, TdxListNumberAlignment, TdxPropertyChangeActions::Primary())
DX_LIST_LEVEL_SETTER(ConvertPreviousLevelNumberingToDecimal, bool, TdxPropertyChangeActions::Primary())
DX_LIST_LEVEL_SETTER(Separator, Char, TdxPropertyChangeActions::Primary())
DX_LIST_LEVEL_SETTER(SuppressRestart, bool, TdxPropertyChangeActions::Primary())
DX_LIST_LEVEL_SETTER(SuppressBulletResize, bool, TdxPropertyChangeActions::Primary())
DX_LIST_LEVEL_SETTER(DisplayFormatString, const String&, TdxPropertyChangeActions::Primary())
DX_LIST_LEVEL_SETTER(TemplateCode, int32_t, TdxDocumentModelChangeActions())
DX_LIST_LEVEL_SETTER(OriginalLeftIndent, int32_t, TdxDocumentModelChangeActions())
DX_LIST_LEVEL_SETTER(Legacy, bool, TdxPropertyChangeActions::Primary())
DX_LIST_LEVEL_SETTER(LegacySpace, int32_t, TdxPropertyChangeActions::Primary())
DX_LIST_LEVEL_SETTER(LegacyIndent, int32_t, TdxPropertyChangeActions::Primary())
#undef DX_LIST_LEVEL_SETTER

TdxUniqueItemsCache<TdxListLevelInfo>& TdxListLevelProperties::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  // The cache belongs to the document, so the levels of one document share it.
  return *TdxDocumentCache::Of(ADocumentModel).ListLevelInfoCache();
}

// The answer does not depend on what the batch changed, so even a batch that sets only
// TemplateCode reports Primary().
TdxDocumentModelChangeActions TdxListLevelProperties::GetBatchUpdateChangeActions() const {
  return TdxPropertyChangeActions::Primary();
}
