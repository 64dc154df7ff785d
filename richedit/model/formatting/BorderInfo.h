/*
 * Describes one border of the rich edit model as a small value, and declares the cache that keeps
 * such values unique. A border is filled through plain setters and then copied, compared and
 * hashed through the TdxCloneable overrides, which let equal borders be recognised. The style
 * tells an inherited border from an absent or a drawn one, and a second enumeration repeats its
 * first 27 ordinals for API callers. Two defaults exist side by side: a newly constructed border
 * has style None, while the cache's default item has style Nil.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/AlphaColor.h"
#include "richedit/model/formatting/PropertyObjects.h"
#include "richedit/model/formatting/UniqueItemsCache.h"

// Both classes are used only through pointers here, so forward declarations are enough and this
// header does not pull in the document model.
class TdxCustomDocumentModel;
class TdxDocumentModelUnitConverter;

// Border line styles by their stored ordinals. Nil means that no border is given at this level
// (inherit); None is an explicit absence.
enum class TdxBorderLineStyle : uint8_t {
  // The ordinals are stored, so a style must keep its number: a new one takes a free number and
  // never shifts the others. With uint8_t beneath, 192 to 255 are still free.
  Nil = 0,
  None = 1,
  Single = 2,
  Thick = 3,
  Double = 4,
  Dotted = 5,
  Dashed = 6,
  DotDash = 7,
  DotDotDash = 8,
  Triple = 9,
  ThinThickSmallGap = 10,
  ThickThinSmallGap = 11,
  ThinThickThinSmallGap = 12,
  ThinThickMediumGap = 13,
  ThickThinMediumGap = 14,
  ThinThickThinMediumGap = 15,
  ThinThickLargeGap = 16,
  ThickThinLargeGap = 17,
  ThinThickThinLargeGap = 18,
  Wave = 19,
  DoubleWave = 20,
  DashSmallGap = 21,
  DashDotStroked = 22,
  ThreeDEmboss = 23,
  ThreeDEngrave = 24,
  Outset = 25,
  Inset = 26,
  // The art borders.
  Apples = 27,
  ArchedScallops = 28,
  BabyPacifier = 29,
  BabyRattle = 30,
  Balloons3Colors = 31,
  BalloonsHotAir = 32,
  BasicBlackDashes = 33,
  BasicBlackDots = 34,
  BasicBlackSquares = 35,
  BasicThinLines = 36,
  BasicWhiteDashes = 37,
  BasicWhiteDots = 38,
  BasicWhiteSquares = 39,
  BasicWideInline = 40,
  BasicWideMidline = 41,
  BasicWideOutline = 42,
  Bats = 43,
  Birds = 44,
  BirdsFlight = 45,
  Cabins = 46,
  CakeSlice = 47,
  CandyCorn = 48,
  CelticKnotwork = 49,
  CertificateBanner = 50,
  ChainLink = 51,
  ChampagneBottle = 52,
  CheckedBarBlack = 53,
  CheckedBarColor = 54,
  Checkered = 55,
  ChristmasTree = 56,
  CirclesLines = 57,
  CirclesRectangles = 58,
  ClassicalWave = 59,
  Clocks = 60,
  Compass = 61,
  Confetti = 62,
  ConfettiGrays = 63,
  ConfettiOutline = 64,
  ConfettiStreamers = 65,
  ConfettiWhite = 66,
  CornerTriangles = 67,
  CouponCutoutDashes = 68,
  CouponCutoutDots = 69,
  CrazyMaze = 70,
  CreaturesButterfly = 71,
  CreaturesFish = 72,
  CreaturesInsects = 73,
  CreaturesLadyBug = 74,
  CrossStitch = 75,
  Cup = 76,
  DecoArch = 77,
  DecoArchColor = 78,
  DecoBlocks = 79,
  DiamondsGray = 80,
  DoubleD = 81,
  DoubleDiamonds = 82,
  Earth1 = 83,
  Earth2 = 84,
  EclipsingSquares1 = 85,
  EclipsingSquares2 = 86,
  EggsBlack = 87,
  Fans = 88,
  Film = 89,
  Firecrackers = 90,
  FlowersBlockPrint = 91,
  FlowersDaisies = 92,
  FlowersModern1 = 93,
  FlowersModern2 = 94,
  FlowersPansy = 95,
  FlowersRedRose = 96,
  FlowersRoses = 97,
  FlowersTeacup = 98,
  FlowersTiny = 99,
  Gems = 100,
  GingerbreadMan = 101,
  Gradient = 102,
  Handmade1 = 103,
  Handmade2 = 104,
  HeartBalloon = 105,
  HeartGray = 106,
  Hearts = 107,
  HeebieJeebies = 108,
  Holly = 109,
  HouseFunky = 110,
  Hypnotic = 111,
  IceCreamCones = 112,
  LightBulb = 113,
  Lightning1 = 114,
  Lightning2 = 115,
  MapleLeaf = 116,
  MapleMuffins = 117,
  MapPins = 118,
  Marquee = 119,
  MarqueeToothed = 120,
  Moons = 121,
  Mosaic = 122,
  MusicNotes = 123,
  Northwest = 124,
  Ovals = 125,
  Packages = 126,
  PalmsBlack = 127,
  PalmsColor = 128,
  PaperClips = 129,
  Papyrus = 130,
  PartyFavor = 131,
  PartyGlass = 132,
  Pencils = 133,
  People = 134,
  PeopleHats = 135,
  PeopleWaving = 136,
  Poinsettias = 137,
  PostageStamp = 138,
  Pumpkin1 = 139,
  PushPinNote1 = 140,
  PushPinNote2 = 141,
  Pyramids = 142,
  PyramidsAbove = 143,
  Quadrants = 144,
  Rings = 145,
  Safari = 146,
  Sawtooth = 147,
  SawtoothGray = 148,
  ScaredCat = 149,
  Seattle = 150,
  ShadowedSquares = 151,
  SharksTeeth = 152,
  ShorebirdTracks = 153,
  Skyrocket = 154,
  SnowflakeFancy = 155,
  Snowflakes = 156,
  Sombrero = 157,
  Southwest = 158,
  Stars = 159,
  Stars3d = 160,
  StarsBlack = 161,
  StarsShadowed = 162,
  StarsTop = 163,
  Sun = 164,
  Swirligig = 165,
  TornPaper = 166,
  TornPaperBlack = 167,
  Trees = 168,
  TriangleParty = 169,
  Triangles = 170,
  Tribal1 = 171,
  Tribal2 = 172,
  Tribal3 = 173,
  Tribal4 = 174,
  Tribal5 = 175,
  Tribal6 = 176,
  TwistedLines1 = 177,
  TwistedLines2 = 178,
  Vine = 179,
  Waveline = 180,
  WeavingAngles = 181,
  WeavingBraid = 182,
  WeavingRibbon = 183,
  WeavingStrips = 184,
  WhiteFlowers = 185,
  Woodwork = 186,
  XIllusions = 187,
  ZanyTriangles = 188,
  ZigZag = 189,
  ZigZagStitch = 190,
  // Continues the numbering after the last art border, so a test for styles above Inset takes it
  // in with them; like them it has no API value.
  Disabled = 191,
};

// The line styles the document API hands out: the model's styles up to Inset, with the same
// ordinals, so a conversion is a cast; the art borders have no API value.
enum class TdxRichEditTableBorderLineStyle : uint8_t {
  Nil = 0,
  None = 1,
  Single = 2,
  Thick = 3,
  Double = 4,
  Dotted = 5,
  Dashed = 6,
  DotDash = 7,
  DotDotDash = 8,
  Triple = 9,
  ThinThickSmallGap = 10,
  ThickThinSmallGap = 11,
  ThinThickThinSmallGap = 12,
  ThinThickMediumGap = 13,
  ThickThinMediumGap = 14,
  ThinThickThinMediumGap = 15,
  ThinThickLargeGap = 16,
  ThickThinLargeGap = 17,
  ThinThickThinLargeGap = 18,
  Wave = 19,
  DoubleWave = 20,
  DashSmallGap = 21,
  DashDotStroked = 22,
  ThreeDEmboss = 23,
  ThreeDEngrave = 24,
  Outset = 25,
  // The last ordinal both enumerations share. Inset, 26, casts to Inset, but Apples, 27, would
  // become a number without a name here, so a model style has to be compared with Inset before the
  // cast.
  Inset = 26,
};

// One border: line style, colour, width and distance from the text (model units).
class TdxBorderInfo : public TdxCloneable {
 public:
  TdxBorderInfo() = default;

  // Gives a border with the member defaults, not a copy of this one; CopyFrom has to follow where
  // a duplicate is wanted. The caller owns the result.
  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxBorderInfo>(); }
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  // Must agree with Equals: equal borders have to give the same hash, or a hash lookup would miss
  // the equal one. A field added to this class has to be considered in CopyFrom, Equals and here
  // together.
  int32_t GetHashCode() const override;

  // Same object (both none included), otherwise value equality; none differs from a border.
  static bool AreBordersEqual(const TdxBorderInfo* A, const TdxBorderInfo* B);
  // The shared "no border" value used to remove a border.
  static const TdxBorderInfo& Empty();

  TdxBorderLineStyle Style() const { return FStyle; }
  // The setters store the value as given, with no range check and no notification. They change
  // what Equals works on, so fill a border in before it is used for a lookup and leave one that
  // serves as a key unchanged.
  void SetStyle(TdxBorderLineStyle AValue) { FStyle = AValue; }
  TdxAlphaColor Color() const { return FColor; }
  void SetColor(TdxAlphaColor AValue) { FColor = AValue; }
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t AValue) { FWidth = AValue; }
  int32_t Offset() const { return FOffset; }
  void SetOffset(int32_t AValue) { FOffset = AValue; }
  bool Frame() const { return FFrame; }
  void SetFrame(bool AValue) { FFrame = AValue; }
  bool Shadow() const { return FShadow; }
  void SetShadow(bool AValue) { FShadow = AValue; }

 private:
  // Starts as None, not Nil, so a border left untouched states that there is none instead of
  // inheriting one.
  TdxBorderLineStyle FStyle = TdxBorderLineStyle::None;
  TdxAlphaColor FColor = 0;
  int32_t FWidth = 0;
  int32_t FOffset = 0;
  bool FFrame = false;
  bool FShadow = false;
};

// Default item: style Nil, opaque black.
class TdxBorderInfoCache : public TdxUniqueItemsCache<TdxBorderInfo> {
 public:
  // The second parameter has a default, so one argument is enough for a call; explicit keeps a
  // bare converter pointer from turning into a cache implicitly.
  explicit TdxBorderInfoCache(TdxDocumentModelUnitConverter* AUnitConverter,
                              TdxCustomDocumentModel* ADocumentModel = nullptr);

 protected:
  // The item has to be given style Nil explicitly: a plain TdxBorderInfo would say None and so
  // suppress a border where the default is meant to inherit it.
  std::unique_ptr<TdxBorderInfo> CreateDefaultItem(TdxDocumentModelUnitConverter* AUnitConverter) override;
};
