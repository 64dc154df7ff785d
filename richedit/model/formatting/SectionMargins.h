/*
 * Holds what a section stores about its margins and its page, plus the lookup between paper kinds
 * and sheet sizes. Each of the two property groups has three parts: a plain info item with the
 * values, a cache that keeps unique items, and a section object that reads through its current
 * item. Outside code changes a section through the setters of the section object, not through the
 * item. The page item can also complete itself from a paper kind, which is where the sheet sizes
 * come in.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/model/formatting/SectionPropertyObject.h"
#include "richedit/model/formatting/UniqueItemsCache.h"

// A forward declaration is enough, because this header only takes pointers and references to the
// converter.
class TdxDocumentModelUnitConverter;

enum class TdxSectionGutterAlignment : uint8_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// The margins of a section in model units. Compared by identity: every change interns a new item.
class TdxMarginsInfo : public TdxCloneable {
 public:
  // Gives a blank item, not a copy: the zero defaults stay until CopyFrom is called on it.
  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxMarginsInfo>(); }
  // Takes the base type so that generic cache code can copy without knowing the item. A field
  // added to this class must be copied here too, or copies would carry its default.
  void CopyFrom(const TdxCloneable& ASource) override;

  int32_t Bottom() const { return FBottom; }
  // The setters of this class only store the value: they check no range and announce no change.
  // Use them on an item that is still being built, since sections may share an item once it is
  // interned.
  void SetBottom(int32_t AValue) { FBottom = AValue; }
  int32_t FooterOffset() const { return FFooterOffset; }
  void SetFooterOffset(int32_t AValue) { FFooterOffset = AValue; }
  int32_t Gutter() const { return FGutter; }
  void SetGutter(int32_t AValue) { FGutter = AValue; }
  TdxSectionGutterAlignment GutterAlignment() const { return FGutterAlignment; }
  void SetGutterAlignment(TdxSectionGutterAlignment AValue) { FGutterAlignment = AValue; }
  int32_t HeaderOffset() const { return FHeaderOffset; }
  void SetHeaderOffset(int32_t AValue) { FHeaderOffset = AValue; }
  int32_t Left() const { return FLeft; }
  void SetLeft(int32_t AValue) { FLeft = AValue; }
  int32_t Right() const { return FRight; }
  void SetRight(int32_t AValue) { FRight = AValue; }
  int32_t Top() const { return FTop; }
  void SetTop(int32_t AValue) { FTop = AValue; }

 private:
  int32_t FBottom = 0;
  int32_t FFooterOffset = 0;
  int32_t FGutter = 0;
  // The alignment says at which edge the gutter lies, so it has no visible effect while FGutter is
  // 0.
  TdxSectionGutterAlignment FGutterAlignment = TdxSectionGutterAlignment::Left;
  int32_t FHeaderOffset = 0;
  int32_t FLeft = 0;
  int32_t FRight = 0;
  int32_t FTop = 0;
};

class TdxMarginsInfoCache : public TdxUniqueItemsCache<TdxMarginsInfo> {
 public:
  explicit TdxMarginsInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);

 protected:
  // Receives the converter because the items hold model units, so a default length has to be
  // expressed in the units of the model at hand. The zeros of a blank TdxMarginsInfo are therefore
  // not the section defaults.
  std::unique_ptr<TdxMarginsInfo> CreateDefaultItem(TdxDocumentModelUnitConverter* AUnitConverter) override;
};

// The change kinds of the margins; the header and footer index changes of a section reuse kind 3.
enum class TdxSectionMarginsChangeType : uint8_t {
  None = 0,
  Left = 1,
  Right = 2,
  // Its number is the one that header and footer index changes pass, so the actions chosen for a
  // top margin change apply to them as well. Renumbering this entry would alter both.
  Top = 3,
  Bottom = 4,
  Gutter = 5,
  GutterAlignment = 6,
  HeaderOffset = 7,
  FooterOffset = 8,
  BatchUpdate = 9,
};

// Needs no margins object, so code outside TdxSectionMargins can ask for the actions of a change
// kind too.
TdxDocumentModelChangeActions CalculateSectionFormattingChangeActions(TdxSectionMarginsChangeType AChange);

// The live margins of one section. The getters go through Info() on each call and so follow a
// change at once. Don't hold a reference to the info across a setter, because a change moves the
// section to another item; copy the values first, as the orientation code does.
class TdxSectionMargins : public TdxSectionPropertyObject<TdxMarginsInfo> {
 public:
  explicit TdxSectionMargins(TdxCustomDocumentModel* ADocumentModel);

  int32_t Left() const { return Info().Left(); }
  void SetLeft(int32_t AValue);
  int32_t Right() const { return Info().Right(); }
  void SetRight(int32_t AValue);
  int32_t Top() const { return Info().Top(); }
  void SetTop(int32_t AValue);
  int32_t Bottom() const { return Info().Bottom(); }
  void SetBottom(int32_t AValue);
  int32_t Gutter() const { return Info().Gutter(); }
  void SetGutter(int32_t AValue);
  TdxSectionGutterAlignment GutterAlignment() const { return Info().GutterAlignment(); }
  void SetGutterAlignment(TdxSectionGutterAlignment AValue);
  int32_t HeaderOffset() const { return Info().HeaderOffset(); }
  void SetHeaderOffset(int32_t AValue);
  int32_t FooterOffset() const { return Info().FooterOffset(); }
  void SetFooterOffset(int32_t AValue);

 protected:
  // Connects the generic base to the margins items: the cache is looked up in the model passed in,
  // so items belong to one document model.
  TdxUniqueItemsCache<TdxMarginsInfo>& GetCache(TdxCustomDocumentModel* ADocumentModel) const override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};

// Paper kinds by their stored ordinals (0 to 118).
enum class TdxRichEditPaperKind : uint8_t {
  // The entries carry no written numbers, so position is value: Custom is 0, Letter 1, A4 9 and
  // the last entry 118. Inserting, removing or moving an entry would give stored ordinals another
  // meaning.
  Custom,
  Letter,
  LetterSmall,
  Tabloid,
  Ledger,
  Legal,
  Statement,
  Executive,
  A3,
  A4,
  A4Small,
  A5,
  B4,
  B5,
  Folio,
  Quarto,
  Standard10x14,
  Standard11x17,
  Note,
  Number9Envelope,
  Number10Envelope,
  Number11Envelope,
  Number12Envelope,
  Number14Envelope,
  CSheet,
  DSheet,
  ESheet,
  DLEnvelope,
  C5Envelope,
  C3Envelope,
  C4Envelope,
  C6Envelope,
  C65Envelope,
  B4Envelope,
  B5Envelope,
  B6Envelope,
  ItalyEnvelope,
  MonarchEnvelope,
  PersonalEnvelope,
  USStandardFanfold,
  GermanStandardFanfold,
  GermanLegalFanfold,
  IsoB4,
  JapanesePostcard,
  Standard9x11,
  Standard10x11,
  Standard15x11,
  InviteEnvelope,
  // This entry and the next only hold the places 48 and 49, so that LetterExtra keeps the value
  // 50.
  Reserved_48,
  Reserved_49,
  LetterExtra,
  LegalExtra,
  TabloidExtra,
  A4Extra,
  LetterTransverse,
  A4Transverse,
  LetterExtraTransverse,
  APlus,
  BPlus,
  LetterPlus,
  A4Plus,
  A5Transverse,
  B5Transverse,
  A3Extra,
  A5Extra,
  B5Extra,
  A2,
  A3Transverse,
  A3ExtraTransverse,
  JapaneseDoublePostcard,
  A6,
  JapaneseEnvelopeKakuNumber2,
  JapaneseEnvelopeKakuNumber3,
  JapaneseEnvelopeChouNumber3,
  JapaneseEnvelopeChouNumber4,
  LetterRotated,
  A3Rotated,
  A4Rotated,
  A5Rotated,
  B4JisRotated,
  B5JisRotated,
  JapanesePostcardRotated,
  JapaneseDoublePostcardRotated,
  A6Rotated,
  JapaneseEnvelopeKakuNumber2Rotated,
  JapaneseEnvelopeKakuNumber3Rotated,
  JapaneseEnvelopeChouNumber3Rotated,
  JapaneseEnvelopeChouNumber4Rotated,
  B6Jis,
  B6JisRotated,
  Standard12x11,
  JapaneseEnvelopeYouNumber4,
  JapaneseEnvelopeYouNumber4Rotated,
  Prc16K,
  Prc32K,
  Prc32KBig,
  PrcEnvelopeNumber1,
  PrcEnvelopeNumber2,
  PrcEnvelopeNumber3,
  PrcEnvelopeNumber4,
  PrcEnvelopeNumber5,
  PrcEnvelopeNumber6,
  PrcEnvelopeNumber7,
  PrcEnvelopeNumber8,
  PrcEnvelopeNumber9,
  PrcEnvelopeNumber10,
  Prc16KRotated,
  Prc32KRotated,
  Prc32KBigRotated,
  PrcEnvelopeNumber1Rotated,
  PrcEnvelopeNumber2Rotated,
  PrcEnvelopeNumber3Rotated,
  PrcEnvelopeNumber4Rotated,
  PrcEnvelopeNumber5Rotated,
  PrcEnvelopeNumber6Rotated,
  PrcEnvelopeNumber7Rotated,
  PrcEnvelopeNumber8Rotated,
  PrcEnvelopeNumber9Rotated,
  PrcEnvelopeNumber10Rotated,
};

// The paper kinds a paper-size command offers, in order.
using TdxPaperKindList = std::vector<TdxRichEditPaperKind>;

// The page of a section: its laid-out size (already swapped for landscape) and paper kind.
// Compared by identity, like the margins.
class TdxPageInfo : public TdxCloneable {
 public:
  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxPageInfo>(); }
  void CopyFrom(const TdxCloneable& ASource) override;

  int32_t Height() const { return FHeight; }
  void SetHeight(int32_t AValue) { FHeight = AValue; }
  bool Landscape() const { return FLandscape; }
  void SetLandscape(bool AValue) { FLandscape = AValue; }
  TdxRichEditPaperKind PaperKind() const { return FPaperKind; }
  void SetPaperKind(TdxRichEditPaperKind AValue) { FPaperKind = AValue; }
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t AValue) { FWidth = AValue; }

  // Completes a page read from a file: fills a missing side from the paper kind and finds the
  // paper kind that the size matches within a sixth of an inch.
  void ValidatePaperKind(const TdxDocumentModelUnitConverter& AUnitConverter);

 private:
  // A new page has no size: both sides start at 0 and the kind at Custom.
  int32_t FHeight = 0;
  bool FLandscape = false;
  TdxRichEditPaperKind FPaperKind = TdxRichEditPaperKind::Custom;
  int32_t FWidth = 0;
};

class TdxPageInfoCache : public TdxUniqueItemsCache<TdxPageInfo> {
 public:
  explicit TdxPageInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);

 protected:
  std::unique_ptr<TdxPageInfo> CreateDefaultItem(TdxDocumentModelUnitConverter* AUnitConverter) override;
};

// The live page of one section, built like TdxSectionMargins. To turn a page, a caller must set
// the flag and also swap both sides, otherwise flag and size disagree.
class TdxSectionPage : public TdxSectionPropertyObject<TdxPageInfo> {
 public:
  explicit TdxSectionPage(TdxCustomDocumentModel* ADocumentModel);

  int32_t Width() const { return Info().Width(); }
  void SetWidth(int32_t AValue);
  int32_t Height() const { return Info().Height(); }
  void SetHeight(int32_t AValue);
  // Only the flag: width and height are swapped by the orientation modifier, each as a change.
  bool Landscape() const { return Info().Landscape(); }
  void SetLandscape(bool AValue);
  TdxRichEditPaperKind PaperKind() const { return Info().PaperKind(); }
  void SetPaperKind(TdxRichEditPaperKind AValue);

 protected:
  TdxUniqueItemsCache<TdxPageInfo>& GetCache(TdxCustomDocumentModel* ADocumentModel) const override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};

// Portrait sheet sizes in twips.
struct TdxPaperSize {
  int32_t Width = 0;
  int32_t Height = 0;
  // Equal only when both sides match in place: 12240 by 15840 is not equal to 15840 by 12240.
  bool operator==(const TdxPaperSize&) const = default;
};

// Stateless conversions between kinds and sheet sizes. Sizes are in twips, 1440 to the inch, so
// lengths in model units must be converted first. Where several kinds fit within the tolerance,
// the lowest ordinal wins, so the order of the paper kinds also decides the result of a search.
class TdxPaperSizeCalculator {
 public:
  // Custom and the reserved kinds have no size of their own and give the Letter size.
  static TdxPaperSize CalculatePaperSize(TdxRichEditPaperKind APaperKind);
  static TdxRichEditPaperKind CalculatePaperKind(const TdxPaperSize& ASize,
                                                 TdxRichEditPaperKind ADefaultValue);
  // The first kind (1 to 118) within the tolerance on both sides; ABadSizeDefaultValue for a
  // size with a zero side.
  static TdxRichEditPaperKind CalculatePaperKind(const TdxPaperSize& ASize,
                                                 TdxRichEditPaperKind ADefaultValue, int32_t ATolerance,
                                                 TdxRichEditPaperKind ABadSizeDefaultValue);
};
