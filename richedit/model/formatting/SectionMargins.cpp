/*
 * Handles the margins and the page size of a section and translates between paper kinds and sizes.
 * A property setter checks its argument, writes the info through SetValue and returns the change
 * actions, which are wider when vertical measures are touched because the vertical ruler must then
 * be reset too. The paper table is in twips while the infos hold model units, so the unit
 * converter stands between them. ValidatePaperKind joins the two halves: it fills in missing page
 * sizes from the table and then derives the paper kind from the final size.
 */
#include "richedit/model/formatting/SectionMargins.h"

#include <cstdlib>

#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/utils/UnitConverter.h"

using A = TdxDocumentModelChangeAction;

namespace {

// For changes that move things sideways: the layout set plus a forced resize and a reset of the
// horizontal ruler.
TdxDocumentModelChangeActions HorizontalActions() {
  return TdxPropertyChangeActions::Layout() +
         TdxDocumentModelChangeActions{A::ForceResize, A::ForceResetHorizontalRuler};
}
// Builds on the horizontal set, so an action added there takes effect here as well.
TdxDocumentModelChangeActions BothRulersActions() {
  return HorizontalActions() + TdxDocumentModelChangeActions{A::ForceResetVerticalRuler};
}

// Paper sizes in twips, 1440 to the inch: Letter is 12240 by 15840, or 8.5 by 11 inches. The row
// number is the numeric value of the paper kind, A4 being row 9, and the table is read both ways,
// from kind to size and from size to kind. Rows must therefore stay in the order of the enum.
// Several kinds share a size, and in the search by size the earlier row wins.
const TdxPaperSize PaperSizes[] = {
    {0, 0},          // Custom
    {12240, 15840},  // Letter
    {12240, 15840},  // LetterSmall
    {15840, 24480},  // Tabloid
    {24480, 15840},  // Ledger
    {12240, 20160},  // Legal
    {7920, 12240},   // Statement
    {10440, 15120},  // Executive
    {16839, 23814},  // A3
    {11907, 16839},  // A4
    {11907, 16839},  // A4Small
    {8391, 11907},   // A5
    {14572, 20639},  // B4
    {10319, 14571},  // B5
    {12240, 18720},  // Folio
    {12189, 15591},  // Quarto
    {14400, 20160},  // Standard10x14
    {15840, 24480},  // Standard11x17
    {12240, 15840},  // Note
    {5580, 12780},   // Number9Envelope
    {5940, 13680},   // Number10Envelope
    {6480, 14940},   // Number11Envelope
    {6840, 15840},   // Number12Envelope
    {7200, 16560},   // Number14Envelope
    {24480, 31680},  // CSheet
    {31680, 48960},  // DSheet
    {48960, 63360},  // ESheet
    {6237, 12474},   // DLEnvelope
    {9185, 12984},   // C5Envelope
    {18369, 25965},  // C3Envelope
    {12983, 18369},  // C4Envelope
    {6463, 9184},    // C6Envelope
    {6463, 12983},   // C65Envelope
    {14173, 20013},  // B4Envelope
    {9978, 14173},   // B5Envelope
    {9978, 7087},    // B6Envelope
    {6236, 13039},   // ItalyEnvelope
    {5580, 10800},   // MonarchEnvelope
    {5220, 9360},    // PersonalEnvelope
    {21420, 15840},  // USStandardFanfold
    {12240, 17280},  // GermanStandardFanfold
    {12240, 18720},  // GermanLegalFanfold
    {14173, 20013},  // IsoB4
    {5669, 8391},    // JapanesePostcard
    {12960, 15840},  // Standard9x11
    {14400, 15840},  // Standard10x11
    {21600, 15840},  // Standard15x11
    {12472, 12472},  // InviteEnvelope
    {-1, -1},        // Reserved_48
    {-1, -1},        // Reserved_49
    {13680, 17280},  // LetterExtra
    {13680, 21600},  // LegalExtra
    {16834, 25920},  // TabloidExtra
    {13349, 18274},  // A4Extra
    {12240, 15840},  // LetterTransverse
    {11907, 16839},  // A4Transverse
    {13680, 17280},  // LetterExtraTransverse
    {12869, 20183},  // APlus
    {17291, 27609},  // BPlus
    {12240, 18274},  // LetterPlus
    {11907, 18709},  // A4Plus
    {8391, 11907},   // A5Transverse
    {10319, 14571},  // B5Transverse
    {18255, 25228},  // A3Extra
    {9865, 13323},   // A5Extra
    {11395, 15647},  // B5Extra
    {23811, 33676},  // A2
    {16839, 23814},  // A3Transverse
    {18255, 25228},  // A3ExtraTransverse
    {11339, 8391},   // JapaneseDoublePostcard
    {5953, 8391},    // A6
    {12240, 15840},  // JapaneseEnvelopeKakuNumber2
    {12240, 15840},  // JapaneseEnvelopeKakuNumber3
    {12240, 15840},  // JapaneseEnvelopeChouNumber3
    {12240, 15840},  // JapaneseEnvelopeChouNumber4
    {15840, 12240},  // LetterRotated
    {23814, 16839},  // A3Rotated
    {16839, 11907},  // A4Rotated
    {11907, 8391},   // A5Rotated
    {20636, 14570},  // B4JisRotated
    {14570, 10318},  // B5JisRotated
    {8391, 5669},    // JapanesePostcardRotated
    {8391, 11339},   // JapaneseDoublePostcardRotated
    {8391, 5953},    // A6Rotated
    {12240, 15840},  // JapaneseEnvelopeKakuNumber2Rotated
    {12240, 15840},  // JapaneseEnvelopeKakuNumber3Rotated
    {12240, 15840},  // JapaneseEnvelopeChouNumber3Rotated
    {12240, 15840},  // JapaneseEnvelopeChouNumber4Rotated
    {7257, 10318},   // B6Jis
    {10318, 7257},   // B6JisRotated
    {17280, 15840},  // Standard12x11
    {12240, 15840},  // JapaneseEnvelopeYouNumber4
    {15840, 12240},  // JapaneseEnvelopeYouNumber4Rotated
    {8277, 12189},   // Prc16K
    {5499, 8561},    // Prc32K
    {5499, 8561},    // Prc32KBig
    {5783, 9354},    // PrcEnvelopeNumber1
    {5783, 9978},    // PrcEnvelopeNumber2
    {7087, 9978},    // PrcEnvelopeNumber3
    {6236, 11792},   // PrcEnvelopeNumber4
    {6236, 12472},   // PrcEnvelopeNumber5
    {6803, 13039},   // PrcEnvelopeNumber6
    {9071, 13039},   // PrcEnvelopeNumber7
    {6803, 17518},   // PrcEnvelopeNumber8
    {12983, 18369},  // PrcEnvelopeNumber9
    {18369, 25965},  // PrcEnvelopeNumber10
    {12189, 8277},   // Prc16KRotated
    {8561, 5499},    // Prc32KRotated
    {8561, 5499},    // Prc32KBigRotated
    {9354, 5783},    // PrcEnvelopeNumber1Rotated
    {9978, 5783},    // PrcEnvelopeNumber2Rotated
    {9978, 7087},    // PrcEnvelopeNumber3Rotated
    {11792, 6236},   // PrcEnvelopeNumber4Rotated
    {12472, 6236},   // PrcEnvelopeNumber5Rotated
    {13039, 6803},   // PrcEnvelopeNumber6Rotated
    {13039, 9071},   // PrcEnvelopeNumber7Rotated
    {17518, 6803},   // PrcEnvelopeNumber8Rotated
    {18369, 12983},  // PrcEnvelopeNumber9Rotated
    {25965, 18369},  // PrcEnvelopeNumber10Rotated
};

// Counts the placeholder rows for Custom and the two reserved kinds too, so it is the upper bound
// for an index, not the number of real papers.
constexpr int32_t PaperKindCount = static_cast<int32_t>(sizeof(PaperSizes) / sizeof(PaperSizes[0]));
// Stops the build when a row is missing or one too many. It compares the count alone, so two rows
// in the wrong order would get past it.
static_assert(PaperKindCount == static_cast<int32_t>(TdxRichEditPaperKind::PrcEnvelopeNumber10Rotated) + 1);

}  // namespace

// Margins

void TdxMarginsInfo::CopyFrom(const TdxCloneable& ASource) {
  // Throws std::bad_cast for a source of another type, before any margin has been overwritten.
  const auto& source = dynamic_cast<const TdxMarginsInfo&>(ASource);
  FBottom = source.FBottom;
  FFooterOffset = source.FFooterOffset;
  FGutter = source.FGutter;
  FGutterAlignment = source.FGutterAlignment;
  FHeaderOffset = source.FHeaderOffset;
  FLeft = source.FLeft;
  FRight = source.FRight;
  FTop = source.FTop;
}

TdxMarginsInfoCache::TdxMarginsInfoCache(TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  // Has to run in this constructor: during construction of the base class, a virtual call would
  // not reach the CreateDefaultItem below.
  AddDefaultItem(AUnitConverter);
}

std::unique_ptr<TdxMarginsInfo> TdxMarginsInfoCache::CreateDefaultItem(
    TdxDocumentModelUnitConverter* AUnitConverter) {
  auto result = std::make_unique<TdxMarginsInfo>();
  // The arguments are hundredths of a millimetre, so 3000 stands for 30 mm on the left, 2000 for
  // 20 mm at top and bottom, 1500 for 15 mm on the right and 1250 for 12.5 mm to header and
  // footer. They are converted here because the info holds model units.
  result->SetLeft(AUnitConverter->HundredthsOfMillimeterToModelUnits(3000));
  result->SetTop(AUnitConverter->HundredthsOfMillimeterToModelUnits(2000));
  result->SetBottom(AUnitConverter->HundredthsOfMillimeterToModelUnits(2000));
  result->SetRight(AUnitConverter->HundredthsOfMillimeterToModelUnits(1500));
  result->SetHeaderOffset(AUnitConverter->HundredthsOfMillimeterToModelUnits(1250));
  result->SetFooterOffset(AUnitConverter->HundredthsOfMillimeterToModelUnits(1250));
  // Zero is the same in any unit and needs no conversion.
  result->SetGutter(0);
  result->SetGutterAlignment(TdxSectionGutterAlignment::Left);
  return result;
}

// Maps the kind of margin change to the actions it needs. The setters and the batch update both
// come through here, so this is the one place to alter when a margin should trigger more or less.
TdxDocumentModelChangeActions CalculateSectionFormattingChangeActions(TdxSectionMarginsChangeType AChange) {
  using K = TdxSectionMarginsChangeType;
  switch (AChange) {
    case K::None:
      return {};
    case K::Left:
    case K::Right:
    case K::Gutter:
    case K::GutterAlignment:
      return HorizontalActions();
    // Takes in the top and bottom margins, the header and footer offsets and the batch update. A
    // kind added later also ends up here and gets the wider set, which costs more work but leaves
    // no ruler outdated.
    default:
      return BothRulersActions();
  }
}

TdxSectionMargins::TdxSectionMargins(TdxCustomDocumentModel* ADocumentModel)
    : TdxSectionPropertyObject(ADocumentModel) {}

// Name is used four ways: as the getter, as the info's setter, as the text in the error and as a
// TdxSectionMarginsChangeType value. A new margin property therefore needs an enum value of
// exactly the same name, or the macro will not compile.
#define DX_MARGINS_SETTER(Name, Type, Check)                                             \
  void TdxSectionMargins::Set##Name(Type AValue) {                                       \
    if (Check) CheckNotNegative(static_cast<int32_t>(AValue), u## #Name);                \
    SetValue(Name(), AValue, [](TdxMarginsInfo& AInfo, Type ANewValue) {                 \
      AInfo.Set##Name(ANewValue);                                                        \
      return CalculateSectionFormattingChangeActions(TdxSectionMarginsChangeType::Name); \
    });                                                                                  \
  }

// Top and Bottom are the two measures that may be negative; the others are refused below 0. The
// gutter alignment is an enum and needs no check.
DX_MARGINS_SETTER(Left, int32_t, true)
DX_MARGINS_SETTER(Right, int32_t, true)
DX_MARGINS_SETTER(Top, int32_t, false)
DX_MARGINS_SETTER(Bottom, int32_t, false)
DX_MARGINS_SETTER(Gutter, int32_t, true)
DX_MARGINS_SETTER(GutterAlignment, TdxSectionGutterAlignment, false)
DX_MARGINS_SETTER(HeaderOffset, int32_t, true)
DX_MARGINS_SETTER(FooterOffset, int32_t, true)
#undef DX_MARGINS_SETTER

TdxUniqueItemsCache<TdxMarginsInfo>& TdxSectionMargins::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *TdxDocumentCache::Of(ADocumentModel).MarginsInfoCache();
}

TdxDocumentModelChangeActions TdxSectionMargins::GetBatchUpdateChangeActions() const {
  // A batch may hold both sideways and vertical changes, so it is given the set that resets both
  // rulers.
  return CalculateSectionFormattingChangeActions(TdxSectionMarginsChangeType::BatchUpdate);
}

// Page

void TdxPageInfo::CopyFrom(const TdxCloneable& ASource) {
  // A source of another type throws std::bad_cast here, with this page still as it was.
  const auto& source = dynamic_cast<const TdxPageInfo&>(ASource);
  FHeight = source.FHeight;
  FLandscape = source.FLandscape;
  FPaperKind = source.FPaperKind;
  FWidth = source.FWidth;
}

// Brings size and paper kind into line, for a page whose size may be missing. The size has the
// last word: a page marked A4 but measuring 12240 by 15840 twips becomes Letter. The paper kind is
// used just to fill in a width or height of 0 or less, so it must be read before it is overwritten
// at the end.
void TdxPageInfo::ValidatePaperKind(const TdxDocumentModelUnitConverter& AUnitConverter) {
  const TdxPaperSize paper = TdxPaperSizeCalculator::CalculatePaperSize(FPaperKind);
  // Width and height are filled in separately, so one given side is kept. The table holds A4 as
  // 11907 by 16839, so a landscape A4 page without a size gets a width of 16839 twips and a height
  // of 11907.
  if (FWidth <= 0) FWidth = AUnitConverter.TwipsToModelUnits(FLandscape ? paper.Height : paper.Width);
  if (FHeight <= 0) FHeight = AUnitConverter.TwipsToModelUnits(FLandscape ? paper.Width : paper.Height);
  // Turns a landscape page back before the search: the 16839 by 11907 from above is looked up as
  // 11907 by 16839 and found as A4, not as the rotated kind.
  const TdxPaperSize portrait = FLandscape ? TdxPaperSize{FHeight, FWidth} : TdxPaperSize{FWidth, FHeight};
  const TdxPaperSize twips{AUnitConverter.ModelUnitsToTwips(portrait.Width),
                           AUnitConverter.ModelUnitsToTwips(portrait.Height)};
  // The tolerance of 240 twips, a sixth of an inch, absorbs rounding in the unit conversion and
  // small differences in the given size. A page of 12000 by 16000 still counts as Letter, being
  // 240 and 160 off, while A4 is 333 narrower than Letter and stays apart. A size that fits no row
  // becomes Custom; a side of 0 twips gives Letter.
  FPaperKind = TdxPaperSizeCalculator::CalculatePaperKind(twips, TdxRichEditPaperKind::Custom, 240,
                                                          TdxRichEditPaperKind::Letter);
}

TdxPageInfoCache::TdxPageInfoCache(TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  AddDefaultItem(AUnitConverter);
}

std::unique_ptr<TdxPageInfo> TdxPageInfoCache::CreateDefaultItem(
    TdxDocumentModelUnitConverter* AUnitConverter) {
  // The size is written out in twips and has to agree with the Letter row of the table, or the
  // default page would carry a kind that does not fit its size.
  auto result = std::make_unique<TdxPageInfo>();
  result->SetPaperKind(TdxRichEditPaperKind::Letter);
  result->SetLandscape(false);
  result->SetWidth(AUnitConverter->TwipsToModelUnits(12240));
  result->SetHeight(AUnitConverter->TwipsToModelUnits(15840));
  return result;
}

TdxSectionPage::TdxSectionPage(TdxCustomDocumentModel* ADocumentModel)
    : TdxSectionPropertyObject(ADocumentModel) {}

void TdxSectionPage::SetWidth(int32_t AValue) {
  // Zero and below mean a missing size to ValidatePaperKind, so they are not allowed as a page
  // width set by a caller. The test comes first, which leaves the old width in place on an error.
  if (AValue < 1) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"Width", AValue);
  SetValue(Width(), AValue, [](TdxPageInfo& AInfo, int32_t ANewValue) {
    AInfo.SetWidth(ANewValue);
    return HorizontalActions();
  });
}

void TdxSectionPage::SetHeight(int32_t AValue) {
  if (AValue < 1) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"Height", AValue);
  SetValue(Height(), AValue, [](TdxPageInfo& AInfo, int32_t ANewValue) {
    AInfo.SetHeight(ANewValue);
    // A new height also moves the vertical scale, hence both rulers, where a new width resets just
    // the horizontal one.
    return BothRulersActions();
  });
}

void TdxSectionPage::SetLandscape(bool AValue) {
  // Passes on the flag alone and does not swap width and height itself; a caller that turns the
  // page has to set those too, best in one batch.
  SetValue(Landscape(), AValue, [](TdxPageInfo& AInfo, bool ANewValue) {
    AInfo.SetLandscape(ANewValue);
    return BothRulersActions();
  });
}

void TdxSectionPage::SetPaperKind(TdxRichEditPaperKind AValue) {
  // Hands over the kind alone: this setter does not look up the paper size, so width and height
  // have to be set separately, for example from CalculatePaperSize.
  SetValue(PaperKind(), AValue, [](TdxPageInfo& AInfo, TdxRichEditPaperKind ANewValue) {
    AInfo.SetPaperKind(ANewValue);
    return BothRulersActions();
  });
}

TdxUniqueItemsCache<TdxPageInfo>& TdxSectionPage::GetCache(TdxCustomDocumentModel* ADocumentModel) const {
  return *TdxDocumentCache::Of(ADocumentModel).PageInfoCache();
}

TdxDocumentModelChangeActions TdxSectionPage::GetBatchUpdateChangeActions() const {
  // The widest set that the four setters above return, so it covers any mix of them.
  return BothRulersActions();
}

// Paper sizes

TdxPaperSize TdxPaperSizeCalculator::CalculatePaperSize(TdxRichEditPaperKind APaperKind) {
  // Compared with the row count below, so that a number past the end of the table cannot be used
  // as an index.
  const int32_t index = static_cast<int32_t>(APaperKind);
  // Kinds without a size of their own fall back to Letter, so the caller gets a usable size in
  // twips and never the 0 or -1 of the placeholder rows.
  if (APaperKind == TdxRichEditPaperKind::Custom || APaperKind == TdxRichEditPaperKind::Reserved_48 ||
      APaperKind == TdxRichEditPaperKind::Reserved_49 || index >= PaperKindCount)
    return PaperSizes[static_cast<int32_t>(TdxRichEditPaperKind::Letter)];
  return PaperSizes[index];
}

TdxRichEditPaperKind TdxPaperSizeCalculator::CalculatePaperKind(const TdxPaperSize& ASize,
                                                                TdxRichEditPaperKind ADefaultValue) {
  // Exact match: with a tolerance of 0 both sides must equal a row. The same default serves for a
  // size with a zero side and for one that is not found.
  return CalculatePaperKind(ASize, ADefaultValue, 0, ADefaultValue);
}

TdxRichEditPaperKind TdxPaperSizeCalculator::CalculatePaperKind(const TdxPaperSize& ASize,
                                                                TdxRichEditPaperKind ADefaultValue,
                                                                int32_t ATolerance,
                                                                TdxRichEditPaperKind ABadSizeDefaultValue) {
  // A size with a zero side is treated as not given, which is why it has a default separate from
  // the one for a real size that no row fits.
  if (ASize.Width == 0 || ASize.Height == 0) return ABadSizeDefaultValue;
  // Starts at 1 to pass over the Custom row, whose size of 0 by 0 is no paper.
  for (int32_t i = 1; i < PaperKindCount; ++i) {
    // 64-bit differences: sizes come from files and may lie anywhere in the 32-bit range.
    const int64_t dw = static_cast<int64_t>(PaperSizes[i].Width) - ASize.Width;
    const int64_t dh = static_cast<int64_t>(PaperSizes[i].Height) - ASize.Height;
    // Both sides must be in range, with the limit itself included. The first fitting row is
    // returned, not the nearest: 12240 by 15840 gives Letter although LetterSmall and Note have
    // the same size. Width and height are not swapped here, so a landscape page has to be turned
    // by the caller first.
    if (std::llabs(dw) <= ATolerance && std::llabs(dh) <= ATolerance)
      return static_cast<TdxRichEditPaperKind>(i);
  }
  return ADefaultValue;
}
