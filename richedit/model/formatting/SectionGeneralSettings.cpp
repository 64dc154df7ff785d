/*
 * Implements three groups of section settings: general layout, page numbering and line numbering.
 * They follow one scheme: an info holds the fields, a cache starts with one default info, and a
 * property object reads and changes the current info. The property setters are generated by one
 * macro and differ in their argument check and in the change actions they return, which decide how
 * much of the document is laid out again. The rule that ties two fields together, in page
 * numbering, lives in the info's own setter, so it also holds for changes that come through the
 * property object.
 */
#include "richedit/model/formatting/SectionGeneralSettings.h"

#include "richedit/model/document/DocumentCache.h"

using A = TdxDocumentModelChangeAction;

// One setter of the section property scheme: the optional argument check, the equal-value
// test, then the core writer that returns the change actions.
#define DX_SECTION_SETTER(Class, InfoClass, Name, Type, Check, Actions)   \
  void Class::Set##Name(Type AValue) {                                    \
    if (Check) CheckNotNegative(static_cast<int32_t>(AValue), u## #Name); \
    SetValue(Name(), AValue, [](InfoClass& AInfo, Type ANewValue) {       \
      AInfo.Set##Name(ANewValue);                                         \
      return Actions;                                                     \
    });                                                                   \
  }

// Infos

void TdxGeneralSectionInfo::CopyFrom(const TdxCloneable& ASource) {
  // A source of another type makes this cast throw std::bad_cast while the target is still
  // unchanged. The same holds for the other two CopyFrom methods here.
  const auto& source = dynamic_cast<const TdxGeneralSectionInfo&>(ASource);
  FDifferentFirstPage = source.FDifferentFirstPage;
  FFirstPagePaperSource = source.FFirstPagePaperSource;
  FOnlyAllowEditingOfFormFields = source.FOnlyAllowEditingOfFormFields;
  FOtherPagePaperSource = source.FOtherPagePaperSource;
  FStartType = source.FStartType;
  FTextDirection = source.FTextDirection;
  FVerticalTextAlignment = source.FVerticalTextAlignment;
}

void TdxPageNumberingInfo::CopyFrom(const TdxCloneable& ASource) {
  // The fields are copied directly and not through SetContinueNumbering, so the pair of first
  // number and continue flag arrives exactly as the source has it, with no 1 filled in.
  const auto& source = dynamic_cast<const TdxPageNumberingInfo&>(ASource);
  FChapterSeparator = source.FChapterSeparator;
  FChapterHeaderStyle = source.FChapterHeaderStyle;
  FNumberingFormat = source.FNumberingFormat;
  FFirstPageNumber = source.FFirstPageNumber;
  FContinueNumbering = source.FContinueNumbering;
}

void TdxPageNumberingInfo::SetContinueNumbering(bool AValue) {
  // Only a real change of the flag can fill in the number. From the defaults (true, -1), passing
  // false gives (false, 1), and passing true again gives (true, 1), since the number is not taken
  // back. A number given earlier, say 5, is kept. If -1 is set after the flag was turned off,
  // another call with false returns here and leaves it at -1.
  if (FContinueNumbering == AValue) return;
  FContinueNumbering = AValue;
  if (!AValue && FFirstPageNumber == -1) FFirstPageNumber = 1;
}

void TdxLineNumberingInfo::CopyFrom(const TdxCloneable& ASource) {
  const auto& source = dynamic_cast<const TdxLineNumberingInfo&>(ASource);
  FDistance = source.FDistance;
  FNumberingRestartType = source.FNumberingRestartType;
  FStartingLineNumber = source.FStartingLineNumber;
  FStep = source.FStep;
}

// Caches

TdxGeneralSectionInfoCache::TdxGeneralSectionInfoCache(TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  // Called from this constructor because a virtual call made while the base class is being
  // constructed would not reach the CreateDefaultItem below. The two other caches do it for the
  // same reason.
  AddDefaultItem(AUnitConverter);
}

std::unique_ptr<TdxGeneralSectionInfo> TdxGeneralSectionInfoCache::CreateDefaultItem(
    TdxDocumentModelUnitConverter*) {
  // The defaults are the field initializers in the header. They hold no measure that needs
  // converting, so the unit converter goes unused.
  return std::make_unique<TdxGeneralSectionInfo>();
}

TdxPageNumberingInfoCache::TdxPageNumberingInfoCache(TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  AddDefaultItem(AUnitConverter);
}

std::unique_ptr<TdxPageNumberingInfo> TdxPageNumberingInfoCache::CreateDefaultItem(
    TdxDocumentModelUnitConverter*) {
  return std::make_unique<TdxPageNumberingInfo>();
}

TdxLineNumberingInfoCache::TdxLineNumberingInfoCache(TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  AddDefaultItem(AUnitConverter);
}

std::unique_ptr<TdxLineNumberingInfo> TdxLineNumberingInfoCache::CreateDefaultItem(
    TdxDocumentModelUnitConverter*) {
  // The only measure here, the distance, starts at 0, which is the same in any unit. With a step
  // of 0 the default item shows no line numbers.
  return std::make_unique<TdxLineNumberingInfo>();
}

// General settings

TdxSectionGeneralSettings::TdxSectionGeneralSettings(TdxCustomDocumentModel* ADocumentModel)
    : TdxSectionPropertyObject(ADocumentModel) {}

// The last argument tells how far a change reaches. The form-field flag and the two paper sources
// return an empty set, as they ask for no new layout. Vertical alignment resets just the secondary
// layout and redraws; the remaining ones return the primary set. The braced set for vertical
// alignment stands in parentheses because the preprocessor would otherwise split it at its comma
// into two macro arguments.
DX_SECTION_SETTER(TdxSectionGeneralSettings, TdxGeneralSectionInfo, OnlyAllowEditingOfFormFields, bool, false,
                  TdxDocumentModelChangeActions())
DX_SECTION_SETTER(TdxSectionGeneralSettings, TdxGeneralSectionInfo, DifferentFirstPage, bool, false,
                  TdxPropertyChangeActions::Primary())
DX_SECTION_SETTER(TdxSectionGeneralSettings, TdxGeneralSectionInfo, FirstPagePaperSource, int32_t, false,
                  TdxDocumentModelChangeActions())
DX_SECTION_SETTER(TdxSectionGeneralSettings, TdxGeneralSectionInfo, OtherPagePaperSource, int32_t, false,
                  TdxDocumentModelChangeActions())
DX_SECTION_SETTER(TdxSectionGeneralSettings, TdxGeneralSectionInfo, TextDirection, TdxTextDirection, false,
                  TdxPropertyChangeActions::Primary())
DX_SECTION_SETTER(TdxSectionGeneralSettings, TdxGeneralSectionInfo, VerticalTextAlignment,
                  TdxVerticalAlignment, false,
                  (TdxDocumentModelChangeActions{A::Redraw, A::ResetSecondaryLayout}))
DX_SECTION_SETTER(TdxSectionGeneralSettings, TdxGeneralSectionInfo, StartType, TdxRichEditSectionStartType,
                  false, TdxPropertyChangeActions::Primary())

TdxUniqueItemsCache<TdxGeneralSectionInfo>& TdxSectionGeneralSettings::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *TdxDocumentCache::Of(ADocumentModel).GeneralSectionInfoCache();
}

TdxDocumentModelChangeActions TdxSectionGeneralSettings::GetBatchUpdateChangeActions() const {
  // A batch gets this one answer whichever properties were changed in it, even if a single setter
  // would have returned an empty set.
  return TdxPropertyChangeActions::Primary();
}

// Page numbering

TdxSectionPageNumbering::TdxSectionPageNumbering(TdxCustomDocumentModel* ADocumentModel)
    : TdxSectionPropertyObject(ADocumentModel) {}

// The first page number goes unchecked because -1 is a valid value there, meaning that none is
// given. The ContinueNumbering writer calls the info's setter, so one change of that property may
// alter the first page number too.
DX_SECTION_SETTER(TdxSectionPageNumbering, TdxPageNumberingInfo, ChapterHeaderStyle, int32_t, true,
                  TdxPropertyChangeActions::Primary())
DX_SECTION_SETTER(TdxSectionPageNumbering, TdxPageNumberingInfo, NumberingFormat, TdxRichEditNumberingFormat,
                  false, TdxPropertyChangeActions::Primary())
DX_SECTION_SETTER(TdxSectionPageNumbering, TdxPageNumberingInfo, ChapterSeparator, Char, false,
                  TdxPropertyChangeActions::Primary())
DX_SECTION_SETTER(TdxSectionPageNumbering, TdxPageNumberingInfo, FirstPageNumber, int32_t, false,
                  TdxPropertyChangeActions::Primary())
DX_SECTION_SETTER(TdxSectionPageNumbering, TdxPageNumberingInfo, ContinueNumbering, bool, false,
                  TdxPropertyChangeActions::Primary())

TdxUniqueItemsCache<TdxPageNumberingInfo>& TdxSectionPageNumbering::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *TdxDocumentCache::Of(ADocumentModel).PageNumberingInfoCache();
}

TdxDocumentModelChangeActions TdxSectionPageNumbering::GetBatchUpdateChangeActions() const {
  return TdxPropertyChangeActions::Primary();
}

// Line numbering

TdxSectionLineNumbering::TdxSectionLineNumbering(TdxCustomDocumentModel* ADocumentModel)
    : TdxSectionPropertyObject(ADocumentModel) {}

// The three numbers may be 0 but not negative. A step of 0 is the way to turn line numbers off, so
// the check must not be tightened to 1.
DX_SECTION_SETTER(TdxSectionLineNumbering, TdxLineNumberingInfo, Distance, int32_t, true,
                  TdxPropertyChangeActions::Layout())
DX_SECTION_SETTER(TdxSectionLineNumbering, TdxLineNumberingInfo, StartingLineNumber, int32_t, true,
                  TdxPropertyChangeActions::Layout())
DX_SECTION_SETTER(TdxSectionLineNumbering, TdxLineNumberingInfo, Step, int32_t, true,
                  TdxPropertyChangeActions::Layout())
DX_SECTION_SETTER(TdxSectionLineNumbering, TdxLineNumberingInfo, NumberingRestartType,
                  TdxRichEditLineNumberingRestart, false, TdxPropertyChangeActions::Layout())

TdxUniqueItemsCache<TdxLineNumberingInfo>& TdxSectionLineNumbering::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *TdxDocumentCache::Of(ADocumentModel).LineNumberingInfoCache();
}

TdxDocumentModelChangeActions TdxSectionLineNumbering::GetBatchUpdateChangeActions() const {
  // Matches the single setters above, which also return the layout set and not the primary one.
  return TdxPropertyChangeActions::Layout();
}

#undef DX_SECTION_SETTER
