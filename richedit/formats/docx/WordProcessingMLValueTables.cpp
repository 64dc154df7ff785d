/*
 * Translates between document properties held as enumerations, characters or colours and the words
 * that stand for them in the XML. Each table accessor fills a function-local static on its first
 * call and then returns a const reference to that same object, so references stay valid until the
 * program ends. Long enumerations come from word arrays whose position is the ordinal, through
 * FromWordList; the shorter ones are filled row by row, with AddValue for a single word and Add
 * for an explicit pair of spellings. Some words serve several values and some values have no row,
 * so a lookup cannot be assumed to be one to one. GetCharByStringDef is the reverse search over
 * the character tables.
 */
#include "richedit/formats/docx/WordProcessingMLValueTables.h"

#include <iterator>

namespace {

// Indexed by the style's ordinal: each word is the member's name with a lower-case first letter.
const char16_t* const kBorderLineStyleWords[] = {
    u"nil",
    u"none",
    u"single",
    u"thick",
    u"double",
    u"dotted",
    u"dashed",
    u"dotDash",
    u"dotDotDash",
    u"triple",
    u"thinThickSmallGap",
    u"thickThinSmallGap",
    u"thinThickThinSmallGap",
    u"thinThickMediumGap",
    u"thickThinMediumGap",
    u"thinThickThinMediumGap",
    u"thinThickLargeGap",
    u"thickThinLargeGap",
    u"thinThickThinLargeGap",
    u"wave",
    u"doubleWave",
    u"dashSmallGap",
    u"dashDotStroked",
    u"threeDEmboss",
    u"threeDEngrave",
    u"outset",
    u"inset",
    u"apples",
    u"archedScallops",
    u"babyPacifier",
    u"babyRattle",
    u"balloons3Colors",
    u"balloonsHotAir",
    u"basicBlackDashes",
    u"basicBlackDots",
    u"basicBlackSquares",
    u"basicThinLines",
    u"basicWhiteDashes",
    u"basicWhiteDots",
    u"basicWhiteSquares",
    u"basicWideInline",
    u"basicWideMidline",
    u"basicWideOutline",
    u"bats",
    u"birds",
    u"birdsFlight",
    u"cabins",
    u"cakeSlice",
    u"candyCorn",
    u"celticKnotwork",
    u"certificateBanner",
    u"chainLink",
    u"champagneBottle",
    u"checkedBarBlack",
    u"checkedBarColor",
    u"checkered",
    u"christmasTree",
    u"circlesLines",
    u"circlesRectangles",
    u"classicalWave",
    u"clocks",
    u"compass",
    u"confetti",
    u"confettiGrays",
    u"confettiOutline",
    u"confettiStreamers",
    u"confettiWhite",
    u"cornerTriangles",
    u"couponCutoutDashes",
    u"couponCutoutDots",
    u"crazyMaze",
    u"creaturesButterfly",
    u"creaturesFish",
    u"creaturesInsects",
    u"creaturesLadyBug",
    u"crossStitch",
    u"cup",
    u"decoArch",
    u"decoArchColor",
    u"decoBlocks",
    u"diamondsGray",
    u"doubleD",
    u"doubleDiamonds",
    u"earth1",
    u"earth2",
    u"eclipsingSquares1",
    u"eclipsingSquares2",
    u"eggsBlack",
    u"fans",
    u"film",
    u"firecrackers",
    u"flowersBlockPrint",
    u"flowersDaisies",
    u"flowersModern1",
    u"flowersModern2",
    u"flowersPansy",
    u"flowersRedRose",
    u"flowersRoses",
    u"flowersTeacup",
    u"flowersTiny",
    u"gems",
    u"gingerbreadMan",
    u"gradient",
    u"handmade1",
    u"handmade2",
    u"heartBalloon",
    u"heartGray",
    u"hearts",
    u"heebieJeebies",
    u"holly",
    u"houseFunky",
    u"hypnotic",
    u"iceCreamCones",
    u"lightBulb",
    u"lightning1",
    u"lightning2",
    u"mapleLeaf",
    u"mapleMuffins",
    u"mapPins",
    u"marquee",
    u"marqueeToothed",
    u"moons",
    u"mosaic",
    u"musicNotes",
    u"northwest",
    u"ovals",
    u"packages",
    u"palmsBlack",
    u"palmsColor",
    u"paperClips",
    u"papyrus",
    u"partyFavor",
    u"partyGlass",
    u"pencils",
    u"people",
    u"peopleHats",
    u"peopleWaving",
    u"poinsettias",
    u"postageStamp",
    u"pumpkin1",
    u"pushPinNote1",
    u"pushPinNote2",
    u"pyramids",
    u"pyramidsAbove",
    u"quadrants",
    u"rings",
    u"safari",
    u"sawtooth",
    u"sawtoothGray",
    u"scaredCat",
    u"seattle",
    u"shadowedSquares",
    u"sharksTeeth",
    u"shorebirdTracks",
    u"skyrocket",
    u"snowflakeFancy",
    u"snowflakes",
    u"sombrero",
    u"southwest",
    u"stars",
    u"stars3d",
    u"starsBlack",
    u"starsShadowed",
    u"starsTop",
    u"sun",
    u"swirligig",
    u"tornPaper",
    u"tornPaperBlack",
    u"trees",
    u"triangleParty",
    u"triangles",
    u"tribal1",
    u"tribal2",
    u"tribal3",
    u"tribal4",
    u"tribal5",
    u"tribal6",
    u"twistedLines1",
    u"twistedLines2",
    u"vine",
    u"waveline",
    u"weavingAngles",
    u"weavingBraid",
    u"weavingRibbon",
    u"weavingStrips",
    u"whiteFlowers",
    u"woodwork",
    u"xIllusions",
    u"zanyTriangles",
    u"zigZag",
    u"zigZagStitch",
    u"disabled",
};
// The array takes its length from its initialiser, so a dropped or extra word changes the count
// and stops the build here. The check needs Disabled to stay the last member. It compares counts
// only: two swapped words, or a member inserted in the middle with its word added at the end,
// would still compile and shift the meaning of the words between.
static_assert(std::size(kBorderLineStyleWords) == static_cast<size_t>(TdxBorderLineStyle::Disabled) + 1);

// Indexed by the format's ordinal; six formats have a DOCX word other than their own name.
const char16_t* const kNumberingFormatWords[] = {
    u"decimal",
    u"aiueo",
    u"aiueoFullWidth",
    u"arabicAbjad",
    u"arabicAlpha",
    u"bullet",
    u"cardinalText",
    u"chicago",
    u"chineseCounting",
    u"chineseCountingThousand",
    u"chineseLegalSimplified",
    u"chosung",
    u"decimalEnclosedCircle",
    u"decimalEnclosedCircleChinese",
    u"decimalEnclosedFullstop",
    u"decimalEnclosedParen",
    u"decimalFullWidth",
    u"decimalFullWidth2",
    u"decimalHalfWidth",
    u"decimalZero",
    u"ganada",
    u"hebrew1",
    u"hebrew2",
    u"hex",
    u"hindiConsonants",
    u"hindiCounting",
    u"hindiNumbers",
    u"hindiVowels",
    u"ideographDigital",
    u"ideographEnclosedCircle",
    u"ideographLegalTraditional",
    u"ideographTraditional",
    u"ideographZodiac",
    u"ideographZodiacTraditional",
    u"iroha",
    u"irohaFullWidth",
    u"japaneseCounting",
    u"japaneseDigitalTenThousand",
    u"japaneseLegal",
    u"koreanCounting",
    u"koreanDigital",
    u"koreanDigital2",
    u"koreanLegal",
    u"lowerLetter",
    u"lowerRoman",
    u"none",
    u"numberInDash",
    u"ordinal",
    u"ordinalText",
    u"russianLower",
    u"russianUpper",
    u"taiwaneseCounting",
    u"taiwaneseCountingThousand",
    u"taiwaneseDigital",
    u"thaiCounting",
    u"thaiLetters",
    u"thaiNumbers",
    u"upperLetter",
    u"upperRoman",
    u"vietnameseCounting",
};
// Ties the word count to the last member, whose word is "vietnameseCounting" although the member
// is VietnameseDescriptive. A new format needs its word at the same position as its member; for
// example index 0 is "decimal" and index 5 is "bullet". If a member is added after
// VietnameseDescriptive, this line must name the new last member.
static_assert(std::size(kNumberingFormatWords) ==
              static_cast<size_t>(TdxRichEditNumberingFormat::VietnameseDescriptive) + 1);

// The short DrawingML names; the colours are the CSS colours of their long names, apart from
// the two whose DrawingML values differ (dkSeaGreen, ltGoldenrodYellow).
struct TdxPresetColorEntry {
  // Points at a string literal, so the entry owns nothing and the pointer stays valid for the
  // whole run.
  const char16_t* Name;
  // Packed as alpha, red, green, blue from the high byte down: 0xFFF0F8FF for aliceBlue is alpha
  // FF, red F0, green F8 and blue FF.
  TdxAlphaColor Color;
};
// Every colour here is opaque, with FF in the top byte; leaving it out of a new entry would make
// the colour fully transparent. Names are distinct but colours are not: aqua and cyan are both
// 0xFF00FFFF, fuchsia and magenta both 0xFFFF00FF, so a colour cannot be turned back into one
// certain name. As in CSS, dkGray (A9) is lighter than gray (80).
const TdxPresetColorEntry kPresetColors[] = {
    {u"aliceBlue", 0xFFF0F8FFu},      {u"antiqueWhite", 0xFFFAEBD7u},
    {u"aqua", 0xFF00FFFFu},           {u"aquamarine", 0xFF7FFFD4u},
    {u"azure", 0xFFF0FFFFu},          {u"beige", 0xFFF5F5DCu},
    {u"bisque", 0xFFFFE4C4u},         {u"black", 0xFF000000u},
    {u"blanchedAlmond", 0xFFFFEBCDu}, {u"blue", 0xFF0000FFu},
    {u"blueViolet", 0xFF8A2BE2u},     {u"brown", 0xFFA52A2Au},
    {u"burlyWood", 0xFFDEB887u},      {u"cadetBlue", 0xFF5F9EA0u},
    {u"chartreuse", 0xFF7FFF00u},     {u"chocolate", 0xFFD2691Eu},
    {u"coral", 0xFFFF7F50u},          {u"cornflowerBlue", 0xFF6495EDu},
    {u"cornsilk", 0xFFFFF8DCu},       {u"crimson", 0xFFDC143Cu},
    {u"cyan", 0xFF00FFFFu},           {u"deepPink", 0xFFFF1493u},
    {u"deepSkyBlue", 0xFF00BFFFu},    {u"dimGray", 0xFF696969u},
    {u"dkBlue", 0xFF00008Bu},         {u"dkCyan", 0xFF008B8Bu},
    {u"dkGoldenrod", 0xFFB8860Bu},    {u"dkGray", 0xFFA9A9A9u},
    {u"dkGreen", 0xFF006400u},        {u"dkKhaki", 0xFFBDB76Bu},
    {u"dkMagenta", 0xFF8B008Bu},      {u"dkOliveGreen", 0xFF556B2Fu},
    {u"dkOrange", 0xFFFF8C00u},       {u"dkOrchid", 0xFF9932CCu},
    {u"dkRed", 0xFF8B0000u},          {u"dkSalmon", 0xFFE9967Au},
    {u"dkSeaGreen", 0xFF8FBC8Bu},     {u"dkSlateBlue", 0xFF483D8Bu},
    {u"dkSlateGray", 0xFF2F4F4Fu},    {u"dkTurquoise", 0xFF00CED1u},
    {u"dkViolet", 0xFF9400D3u},       {u"dodgerBlue", 0xFF1E90FFu},
    {u"firebrick", 0xFFB22222u},      {u"floralWhite", 0xFFFFFAF0u},
    {u"forestGreen", 0xFF228B22u},    {u"fuchsia", 0xFFFF00FFu},
    {u"gainsboro", 0xFFDCDCDCu},      {u"ghostWhite", 0xFFF8F8FFu},
    {u"gold", 0xFFFFD700u},           {u"goldenrod", 0xFFDAA520u},
    {u"gray", 0xFF808080u},           {u"green", 0xFF008000u},
    {u"greenYellow", 0xFFADFF2Fu},    {u"honeydew", 0xFFF0FFF0u},
    {u"hotPink", 0xFFFF69B4u},        {u"indianRed", 0xFFCD5C5Cu},
    {u"indigo", 0xFF4B0082u},         {u"ivory", 0xFFFFFFF0u},
    {u"khaki", 0xFFF0E68Cu},          {u"lavender", 0xFFE6E6FAu},
    {u"lavenderBlush", 0xFFFFF0F5u},  {u"lawnGreen", 0xFF7CFC00u},
    {u"lemonChiffon", 0xFFFFFACDu},   {u"lime", 0xFF00FF00u},
    {u"limeGreen", 0xFF32CD32u},      {u"linen", 0xFFFAF0E6u},
    {u"ltBlue", 0xFFADD8E6u},         {u"ltCoral", 0xFFF08080u},
    {u"ltCyan", 0xFFE0FFFFu},         {u"ltGoldenrodYellow", 0xFFFAFA78u},
    {u"ltGray", 0xFFD3D3D3u},         {u"ltGreen", 0xFF90EE90u},
    {u"ltPink", 0xFFFFB6C1u},         {u"ltSalmon", 0xFFFFA07Au},
    {u"ltSeaGreen", 0xFF20B2AAu},     {u"ltSkyBlue", 0xFF87CEFAu},
    {u"ltSlateGray", 0xFF778899u},    {u"ltSteelBlue", 0xFFB0C4DEu},
    {u"ltYellow", 0xFFFFFFE0u},       {u"magenta", 0xFFFF00FFu},
    {u"maroon", 0xFF800000u},         {u"medAquamarine", 0xFF66CDAAu},
    {u"medBlue", 0xFF0000CDu},        {u"medOrchid", 0xFFBA55D3u},
    {u"medPurple", 0xFF9370DBu},      {u"medSeaGreen", 0xFF3CB371u},
    {u"medSlateBlue", 0xFF7B68EEu},   {u"medSpringGreen", 0xFF00FA9Au},
    {u"medTurquoise", 0xFF48D1CCu},   {u"medVioletRed", 0xFFC71585u},
    {u"midnightBlue", 0xFF191970u},   {u"mintCream", 0xFFF5FFFAu},
    {u"mistyRose", 0xFFFFE4E1u},      {u"moccasin", 0xFFFFE4B5u},
    {u"navajoWhite", 0xFFFFDEADu},    {u"navy", 0xFF000080u},
    {u"oldLace", 0xFFFDF5E6u},        {u"olive", 0xFF808000u},
    {u"oliveDrab", 0xFF6B8E23u},      {u"orange", 0xFFFFA500u},
    {u"orangeRed", 0xFFFF4500u},      {u"orchid", 0xFFDA70D6u},
    {u"paleGoldenrod", 0xFFEEE8AAu},  {u"paleGreen", 0xFF98FB98u},
    {u"paleTurquoise", 0xFFAFEEEEu},  {u"paleVioletRed", 0xFFDB7093u},
    {u"papayaWhip", 0xFFFFEFD5u},     {u"peachPuff", 0xFFFFDAB9u},
    {u"peru", 0xFFCD853Fu},           {u"pink", 0xFFFFC0CBu},
    {u"plum", 0xFFDDA0DDu},           {u"powderBlue", 0xFFB0E0E6u},
    {u"purple", 0xFF800080u},         {u"red", 0xFFFF0000u},
    {u"rosyBrown", 0xFFBC8F8Fu},      {u"royalBlue", 0xFF4169E1u},
    {u"saddleBrown", 0xFF8B4513u},    {u"salmon", 0xFFFA8072u},
    {u"sandyBrown", 0xFFF4A460u},     {u"seaGreen", 0xFF2E8B57u},
    {u"seaShell", 0xFFFFF5EEu},       {u"sienna", 0xFFA0522Du},
    {u"silver", 0xFFC0C0C0u},         {u"skyBlue", 0xFF87CEEBu},
    {u"slateBlue", 0xFF6A5ACDu},      {u"slateGray", 0xFF708090u},
    {u"snow", 0xFFFFFAFAu},           {u"springGreen", 0xFF00FF7Fu},
    {u"steelBlue", 0xFF4682B4u},      {u"tan", 0xFFD2B48Cu},
    {u"teal", 0xFF008080u},           {u"thistle", 0xFFD8BFD8u},
    {u"tomato", 0xFFFF6347u},         {u"turquoise", 0xFF40E0D0u},
    {u"violet", 0xFFEE82EEu},         {u"wheat", 0xFFF5DEB3u},
    {u"white", 0xFFFFFFFFu},          {u"whiteSmoke", 0xFFF5F5F5u},
    {u"yellow", 0xFFFFFF00u},         {u"yellowGreen", 0xFF9ACD32u},
};

// Turns a position-indexed array into a dictionary by casting each index to the enumeration, so it
// suits only enumerations that run from zero without gaps, in the order of the array. The cast is
// unchecked: an index past the last member would still become a key, which is why the callers'
// arrays are guarded by static_assert. The count is a separate argument because the array arrives
// as a plain pointer that no longer knows its length. A count of zero gives an empty table.
template <typename T>
TdxMLDictionary<T> FromWordList(const char16_t* const* AWords, size_t ACount) {
  TdxMLDictionary<T> table;
  // With the border words, i = 0 adds the style of ordinal 0 with "nil", and i = 3 adds ordinal 3
  // with "thick".
  for (size_t i = 0; i < ACount; ++i) table.AddValue(static_cast<T>(i), AWords[i]);
  return table;
}

}  // namespace

// Covers every style up to Disabled, since FromWordList adds one row for each array position. The
// words run from plain lines such as "single" to picture borders such as "apples" in one
// numbering.
const TdxMLDictionary<TdxBorderLineStyle>& BorderLineStyleTable() {
  // Initialised when control first reaches this line, and only once even if several threads arrive
  // together. This also avoids depending on the order in which globals of different source files
  // are constructed.
  static const auto table =
      FromWordList<TdxBorderLineStyle>(kBorderLineStyleWords, std::size(kBorderLineStyleWords));
  return table;
}

// Gives each numbering format up to VietnameseDescriptive a row. To change the word of a format,
// edit its place in kNumberingFormatWords; there is no separate list of exceptions to keep in
// step.
const TdxMLDictionary<TdxRichEditNumberingFormat>& NumberingFormatTable() {
  static const auto table =
      FromWordList<TdxRichEditNumberingFormat>(kNumberingFormatWords, std::size(kNumberingFormatWords));
  return table;
}

// The words name the place from the page's or document's side, so they cannot be derived from the
// member names: BelowText is "beneathText" and EndOfSection is "sectEnd".
const TdxMLDictionary<TdxFootNotePosition>& FootNotePositionTable() {
  // The lambda is called on the spot, which lets the table be filled step by step and still be
  // const afterwards. The other row-by-row tables use the same form. Because the rows name their
  // members, reordering the enumeration does not disturb them, unlike the position-indexed arrays;
  // but a new member gets no row until one is written, and no static_assert reports it.
  static const auto table = [] {
    TdxMLDictionary<TdxFootNotePosition> t;
    t.AddValue(TdxFootNotePosition::BottomOfPage, u"pageBottom");
    t.AddValue(TdxFootNotePosition::BelowText, u"beneathText");
    t.AddValue(TdxFootNotePosition::EndOfDocument, u"docEnd");
    t.AddValue(TdxFootNotePosition::EndOfSection, u"sectEnd");
    return t;
  }();
  return table;
}

// Minimum is the one member whose word differs from its name: it is written "atLeast". The table
// carries the rule only; the height it applies to is a separate number.
const TdxMLDictionary<TdxHeightUnitType>& HeightUnitTypeTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxHeightUnitType> t;
    t.AddValue(TdxHeightUnitType::Minimum, u"atLeast");
    t.AddValue(TdxHeightUnitType::Auto, u"auto");
    t.AddValue(TdxHeightUnitType::Exact, u"exact");
    return t;
  }();
  return table;
}

// Tells when line numbers start again. Continuous means that they do not, and it has a row of its
// own, so it can be written out explicitly instead of being shown by a missing word.
const TdxMLDictionary<TdxRichEditLineNumberingRestart>& LineNumberingRestartTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxRichEditLineNumberingRestart> t;
    t.AddValue(TdxRichEditLineNumberingRestart::NewPage, u"newPage");
    t.AddValue(TdxRichEditLineNumberingRestart::NewSection, u"newSection");
    t.AddValue(TdxRichEditLineNumberingRestart::Continuous, u"continuous");
    return t;
  }();
  return table;
}

// Has three rows, without a justified choice. ParagraphAlignmentTable uses the same three words
// for another enumeration and adds "both", so a word taken from a paragraph is not certain to be
// found here.
const TdxMLDictionary<TdxListNumberAlignment>& ListNumberAlignmentTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxListNumberAlignment> t;
    t.AddValue(TdxListNumberAlignment::Left, u"left");
    t.AddValue(TdxListNumberAlignment::Center, u"center");
    t.AddValue(TdxListNumberAlignment::Right, u"right");
    return t;
  }();
  return table;
}

// Maps three list kinds onto two words. Going from kind to word is exact, but "hybridMultilevel"
// stands for both Simple and Bullet, so a reader that finds it has to look further, for instance
// at the number format of the levels, to tell a bulleted list from a numbered one.
const TdxMLDictionary<TdxRichEditNumberingType>& NumberingTypeTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxRichEditNumberingType> t;
    // Both forms are given because the second one starts with a capital and has no hyphen. The
    // one-word constructor would leave "multilevel" as it is and turn "hybridMultilevel" into
    // "hybrid-multilevel".
    t.Add(TdxRichEditNumberingType::MultiLevel, TdxWordProcessingMLValue(u"multilevel", u"Multilevel"));
    t.Add(TdxRichEditNumberingType::Simple,
          TdxWordProcessingMLValue(u"hybridMultilevel", u"HybridMultilevel"));
    t.Add(TdxRichEditNumberingType::Bullet,
          TdxWordProcessingMLValue(u"hybridMultilevel", u"HybridMultilevel"));
    return t;
  }();
  return table;
}

// Left and right are physical sides here. The word for justified text is the only one that does
// not follow its member's name.
const TdxMLDictionary<TdxRichEditParagraphAlignment>& ParagraphAlignmentTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxRichEditParagraphAlignment> t;
    t.AddValue(TdxRichEditParagraphAlignment::Left, u"left");
    t.AddValue(TdxRichEditParagraphAlignment::Right, u"right");
    t.AddValue(TdxRichEditParagraphAlignment::Center, u"center");
    // "both" means aligned to both margins. Other tables use the same word for other things, such
    // as vertical justification, so it has a meaning only together with its table.
    t.AddValue(TdxRichEditParagraphAlignment::Justify, u"both");
    return t;
  }();
  return table;
}

// Six kinds share three words. Writing needs the word and the number together, and a reader that
// meets "auto" cannot choose the kind from this table alone. In WordprocessingML an "auto" line
// value counts 240ths of a line, so 240 is Single, 360 is Sesquialteral, 480 is Double and other
// values are Multiple.
const TdxMLDictionary<TdxRichEditParagraphLineSpacing>& LineSpacingTable() {
  static const auto table = [] {
    // The proportional kinds share "auto"; the `line` value tells them apart.
    TdxMLDictionary<TdxRichEditParagraphLineSpacing> t;
    t.AddValue(TdxRichEditParagraphLineSpacing::Single, u"auto");
    t.AddValue(TdxRichEditParagraphLineSpacing::Sesquialteral, u"auto");
    t.AddValue(TdxRichEditParagraphLineSpacing::Double, u"auto");
    t.AddValue(TdxRichEditParagraphLineSpacing::Multiple, u"auto");
    // Exactly and AtLeast have words of their own, so here the word settles the kind and the
    // number is only the measure. The height table uses the same two words for Exact and Minimum.
    t.AddValue(TdxRichEditParagraphLineSpacing::Exactly, u"exact");
    t.AddValue(TdxRichEditParagraphLineSpacing::AtLeast, u"atLeast");
    return t;
  }();
  return table;
}

// Gives the way a new section begins. Column becomes "nextColumn", in line with "nextPage", while
// the odd and even kinds carry no "next". "continuous" also occurs in LineNumberingRestartTable
// with an unrelated meaning.
const TdxMLDictionary<TdxRichEditSectionStartType>& SectionStartTypeTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxRichEditSectionStartType> t;
    t.AddValue(TdxRichEditSectionStartType::NextPage, u"nextPage");
    t.AddValue(TdxRichEditSectionStartType::OddPage, u"oddPage");
    t.AddValue(TdxRichEditSectionStartType::EvenPage, u"evenPage");
    t.AddValue(TdxRichEditSectionStartType::Continuous, u"continuous");
    t.AddValue(TdxRichEditSectionStartType::Column, u"nextColumn");
    return t;
  }();
  return table;
}

// Patterns are indexed by ordinal as in the two large arrays, but the words live inside the lambda
// because nothing else uses them. The static array and its literals cost nothing per call, and the
// dictionary is built from them once. The numbers in the "pct" words are labels, not computed
// values: 12, 37, 62 and 87 stand for percentages that end in a half.
const TdxMLDictionary<TdxShadingPattern>& ShadingPatternTable() {
  static const auto table = [] {
    // "ThinDiagStripe" keeps its capital: files written so carry it, and the reader matches
    // words exactly.
    static const char16_t* const words[] = {u"clear",          u"diagCross",      u"diagStripe",
                                            u"horzCross",      u"horzStripe",     u"nil",
                                            u"pct5",           u"pct10",          u"pct12",
                                            u"pct15",          u"pct20",          u"pct25",
                                            u"pct30",          u"pct35",          u"pct37",
                                            u"pct40",          u"pct45",          u"pct50",
                                            u"pct55",          u"pct60",          u"pct62",
                                            u"pct65",          u"pct70",          u"pct75",
                                            u"pct80",          u"pct85",          u"pct87",
                                            u"pct90",          u"pct95",          u"reverseDiagStripe",
                                            u"solid",          u"thinDiagCross",  u"ThinDiagStripe",
                                            u"thinHorzCross",  u"thinHorzStripe", u"thinReverseDiagStripe",
                                            u"thinVertStripe", u"vertStripe"};
    // There are 38 words, so VertStripe must have ordinal 37. The check catches a missing or
    // surplus word but not a wrong order: clear is 0, pct12 is 8 and solid is 30, and the
    // enumeration has to agree with each of them.
    static_assert(std::size(words) == static_cast<size_t>(TdxShadingPattern::VertStripe) + 1);
    return FromWordList<TdxShadingPattern>(words, std::size(words));
  }();
  return table;
}

// Decimal lines numbers up on their decimal separator; the other three align the text itself. A
// tab stop's leader is a separate property with a table of its own, TabLeaderTable.
const TdxMLDictionary<TdxRichEditTabAlignmentType>& TabAlignmentTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxRichEditTabAlignmentType> t;
    t.AddValue(TdxRichEditTabAlignmentType::Left, u"left");
    t.AddValue(TdxRichEditTabAlignmentType::Center, u"center");
    t.AddValue(TdxRichEditTabAlignmentType::Right, u"right");
    t.AddValue(TdxRichEditTabAlignmentType::Decimal, u"decimal");
    return t;
  }();
  return table;
}

// Seven leaders share six words. "hyphen" belongs to both Hyphens and EqualSign, so an equal-sign
// leader that has been written out cannot be recognised again from its word.
const TdxMLDictionary<TdxRichEditTabLeaderType>& TabLeaderTable() {
  static const auto table = [] {
    // WordprocessingML has no equal-sign leader; it is written as the nearest, hyphens.
    TdxMLDictionary<TdxRichEditTabLeaderType> t;
    t.AddValue(TdxRichEditTabLeaderType::None, u"none");
    // The words are singular where the members are plural, and two differ altogether: Underline is
    // "underscore" and ThickLine is "heavy".
    t.AddValue(TdxRichEditTabLeaderType::Dots, u"dot");
    t.AddValue(TdxRichEditTabLeaderType::MiddleDots, u"middleDot");
    t.AddValue(TdxRichEditTabLeaderType::Hyphens, u"hyphen");
    t.AddValue(TdxRichEditTabLeaderType::Underline, u"underscore");
    t.AddValue(TdxRichEditTabLeaderType::ThickLine, u"heavy");
    // Kept after the Hyphens row, so that a scan in insertion order meets Hyphens first for the
    // shared word.
    t.AddValue(TdxRichEditTabLeaderType::EqualSign, u"hyphen");
    return t;
  }();
  return table;
}

// Serves text anchoring in drawings, where the DOCX words are DrawingML abbreviations and the
// second forms are full words. VerticalAlignmentTable covers the same enumeration with other
// words: Center is "ctr" or "middle" here and "center" there, so exchanging the two tables would
// compile and yield words that do not belong in the markup.
const TdxMLDictionary<TdxVerticalAlignment>& DrawingVerticalAlignmentTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxVerticalAlignment> t;
    // An explicit pair is needed because "t" has no capital: deriving the second form from it
    // would give "t" again and not "top". The same holds for "ctr" and "b".
    t.Add(TdxVerticalAlignment::Top, TdxWordProcessingMLValue(u"t", u"top"));
    t.AddValue(TdxVerticalAlignment::Both, u"just");
    t.Add(TdxVerticalAlignment::Center, TdxWordProcessingMLValue(u"ctr", u"middle"));
    t.Add(TdxVerticalAlignment::Bottom, TdxWordProcessingMLValue(u"b", u"bottom"));
    return t;
  }();
  return table;
}

// Each word gives the direction within a line first and the direction in which lines follow
// second: "lrTb" is left to right, then top to bottom. A final V marks the rotated variants, so
// "tbRl" and "tbRlV" differ in the last letter only and must not be shortened or compared by
// prefix.
const TdxMLDictionary<TdxTextDirection>& TextDirectionTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxTextDirection> t;
    t.AddValue(TdxTextDirection::LeftToRightTopToBottom, u"lrTb");
    t.AddValue(TdxTextDirection::TopToBottomRightToLeft, u"tbRl");
    t.AddValue(TdxTextDirection::TopToBottomLeftToRightRotated, u"tbLrV");
    t.AddValue(TdxTextDirection::BottomToTopLeftToRight, u"btLr");
    t.AddValue(TdxTextDirection::LeftToRightTopToBottomRotated, u"lrTbV");
    t.AddValue(TdxTextDirection::TopToBottomRightToLeftRotated, u"tbRlV");
    return t;
  }();
  return table;
}

// The words follow no single pattern, so they have to be listed and cannot be built from the
// member names. DashDotted is "dotDash" but its thick form is "dashDotHeavy"; Dashed is "dash" but
// its thick form is "dashedHeavy". When adding a row, take the exact word from the standard and do
// not compose it from its neighbours.
const TdxMLDictionary<TdxRichEditUnderlineType>& UnderlineTypeTable() {
  static const auto table = [] {
    // DashSmallGap has no WordprocessingML word; the converter writes it as the default, single.
    TdxMLDictionary<TdxRichEditUnderlineType> t;
    t.AddValue(TdxRichEditUnderlineType::None, u"none");
    t.AddValue(TdxRichEditUnderlineType::Single, u"single");
    t.AddValue(TdxRichEditUnderlineType::Dotted, u"dotted");
    t.AddValue(TdxRichEditUnderlineType::Dashed, u"dash");
    t.AddValue(TdxRichEditUnderlineType::DashDotted, u"dotDash");
    t.AddValue(TdxRichEditUnderlineType::DashDotDotted, u"dotDotDash");
    t.AddValue(TdxRichEditUnderlineType::Double, u"double");
    // The two special waves put the wave first, "wavyHeavy" and "wavyDouble", while the plain one
    // is "wave".
    t.AddValue(TdxRichEditUnderlineType::HeavyWave, u"wavyHeavy");
    t.AddValue(TdxRichEditUnderlineType::LongDashed, u"dashLong");
    t.AddValue(TdxRichEditUnderlineType::ThickSingle, u"thick");
    t.AddValue(TdxRichEditUnderlineType::ThickDotted, u"dottedHeavy");
    t.AddValue(TdxRichEditUnderlineType::ThickDashed, u"dashedHeavy");
    t.AddValue(TdxRichEditUnderlineType::ThickDashDotted, u"dashDotHeavy");
    t.AddValue(TdxRichEditUnderlineType::ThickDashDotDotted, u"dashDotDotHeavy");
    t.AddValue(TdxRichEditUnderlineType::ThickLongDashed, u"dashLongHeavy");
    t.AddValue(TdxRichEditUnderlineType::DoubleWave, u"wavyDouble");
    t.AddValue(TdxRichEditUnderlineType::Wave, u"wave");
    return t;
  }();
  return table;
}

// Words for vertical alignment outside drawings, where Both is "both"; in
// DrawingVerticalAlignmentTable the same member is "just". The choice between the two tables
// depends on the kind of element being read or written, since the enumeration is shared.
const TdxMLDictionary<TdxVerticalAlignment>& VerticalAlignmentTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxVerticalAlignment> t;
    t.AddValue(TdxVerticalAlignment::Top, u"top");
    t.AddValue(TdxVerticalAlignment::Both, u"both");
    t.AddValue(TdxVerticalAlignment::Center, u"center");
    t.AddValue(TdxVerticalAlignment::Bottom, u"bottom");
    return t;
  }();
  return table;
}

// The word tells how to read the number that goes with it; nothing here converts that number. For
// FiftiethsOfPercent, 5000 with "pct" is the full width and 2500 is half of it. "dxa" counts
// twentieths of a point, so 1440 is one inch.
const TdxMLDictionary<TdxWidthUnitType>& WidthUnitTypeTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxWidthUnitType> t;
    // Nil and Auto are different rows: "nil" states that there is no width, "auto" leaves the
    // width to the layout.
    t.AddValue(TdxWidthUnitType::Nil, u"nil");
    t.AddValue(TdxWidthUnitType::Auto, u"auto");
    t.AddValue(TdxWidthUnitType::FiftiethsOfPercent, u"pct");
    t.AddValue(TdxWidthUnitType::ModelUnits, u"dxa");
    return t;
  }();
  return table;
}

// Names the part of a table to which a piece of table style applies. Explicit pairs keep the
// capitals in the second form; with the one-word constructor "swCell" would become "sw-cell" and
// "band2Horz" would become "band2-horz".
const TdxMLDictionary<TdxRichEditConditionalTableStyleFormattingType>& ConditionalTableStyleTypeTable() {
  static const auto table = [] {
    // The conditional types keep one spelling in both dialects.
    TdxMLDictionary<TdxRichEditConditionalTableStyleFormattingType> t;
    // The corners are named by compass points, with north at the top and west on the left, so
    // bottom left is "sw" and top right is "ne".
    t.Add(TdxRichEditConditionalTableStyleFormattingType::BottomLeftCell,
          TdxWordProcessingMLValue(u"swCell", u"swCell"));
    t.Add(TdxRichEditConditionalTableStyleFormattingType::BottomRightCell,
          TdxWordProcessingMLValue(u"seCell", u"seCell"));
    t.Add(TdxRichEditConditionalTableStyleFormattingType::TopLeftCell,
          TdxWordProcessingMLValue(u"nwCell", u"nwCell"));
    t.Add(TdxRichEditConditionalTableStyleFormattingType::TopRightCell,
          TdxWordProcessingMLValue(u"neCell", u"neCell"));
    // Even bands are number 2 and odd bands number 1, because bands are counted from one. "Horz"
    // goes with rows and "Vert" with columns; swapping either half of the word would shade the
    // wrong stripes without any error.
    t.Add(TdxRichEditConditionalTableStyleFormattingType::EvenRowBanding,
          TdxWordProcessingMLValue(u"band2Horz", u"band2Horz"));
    t.Add(TdxRichEditConditionalTableStyleFormattingType::OddRowBanding,
          TdxWordProcessingMLValue(u"band1Horz", u"band1Horz"));
    t.Add(TdxRichEditConditionalTableStyleFormattingType::EvenColumnBanding,
          TdxWordProcessingMLValue(u"band2Vert", u"band2Vert"));
    t.Add(TdxRichEditConditionalTableStyleFormattingType::OddColumnBanding,
          TdxWordProcessingMLValue(u"band1Vert", u"band1Vert"));
    t.Add(TdxRichEditConditionalTableStyleFormattingType::LastColumn,
          TdxWordProcessingMLValue(u"lastCol", u"lastCol"));
    t.Add(TdxRichEditConditionalTableStyleFormattingType::FirstColumn,
          TdxWordProcessingMLValue(u"firstCol", u"firstCol"));
    t.Add(TdxRichEditConditionalTableStyleFormattingType::LastRow,
          TdxWordProcessingMLValue(u"lastRow", u"lastRow"));
    t.Add(TdxRichEditConditionalTableStyleFormattingType::FirstRow,
          TdxWordProcessingMLValue(u"firstRow", u"firstRow"));
    // The formatting for the table as a whole is a type of its own here, beside the twelve for its
    // corners, bands, and edge rows and columns.
    t.Add(TdxRichEditConditionalTableStyleFormattingType::WholeTable,
          TdxWordProcessingMLValue(u"wholeTable", u"wholeTable"));
    return t;
  }();
  return table;
}

// VML words for the horizontal base of a floating object. They are already lower case and
// hyphenated, so HyphenateName would return them unchanged. HorizontalRelativeFromTable covers the
// same six members with the DOCX words, where LeftMargin is "leftMargin" and not
// "left-margin-area"; the table must be chosen by the markup in hand.
const TdxMLDictionary<TdxFloatingObjectRelativeFromHorizontal>& VmlHorizontalRelativeFromTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxFloatingObjectRelativeFromHorizontal> t;
    t.AddValue(TdxFloatingObjectRelativeFromHorizontal::Margin, u"margin");
    t.AddValue(TdxFloatingObjectRelativeFromHorizontal::Page, u"page");
    t.AddValue(TdxFloatingObjectRelativeFromHorizontal::LeftMargin, u"left-margin-area");
    t.AddValue(TdxFloatingObjectRelativeFromHorizontal::RightMargin, u"right-margin-area");
    // VML says inner and outer where the members say inside and outside. These sides depend on
    // whether the page is a left or a right one, so they are not replaceable by left and right.
    t.AddValue(TdxFloatingObjectRelativeFromHorizontal::InsideMargin, u"inner-margin-area");
    t.AddValue(TdxFloatingObjectRelativeFromHorizontal::OutsideMargin, u"outer-margin-area");
    return t;
  }();
  return table;
}

// The vertical counterpart of the table above: top and bottom areas take the place of left and
// right, and the other four words are identical. VerticalRelativeFromTable gives the DOCX words
// for the same members.
const TdxMLDictionary<TdxFloatingObjectRelativeFromVertical>& VmlVerticalRelativeFromTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxFloatingObjectRelativeFromVertical> t;
    t.AddValue(TdxFloatingObjectRelativeFromVertical::Margin, u"margin");
    t.AddValue(TdxFloatingObjectRelativeFromVertical::Page, u"page");
    t.AddValue(TdxFloatingObjectRelativeFromVertical::TopMargin, u"top-margin-area");
    t.AddValue(TdxFloatingObjectRelativeFromVertical::BottomMargin, u"bottom-margin-area");
    t.AddValue(TdxFloatingObjectRelativeFromVertical::InsideMargin, u"inner-margin-area");
    t.AddValue(TdxFloatingObjectRelativeFromVertical::OutsideMargin, u"outer-margin-area");
    return t;
  }();
  return table;
}

// A caller has to deal with None before it looks for a word, since an object without an alignment
// is placed by an offset. Inside and Outside follow the binding side of the page.
const TdxMLDictionary<TdxRichEditShapeHorizontalAlignment>& ShapeHorizontalAlignmentTable() {
  static const auto table = [] {
    // None has no row.
    TdxMLDictionary<TdxRichEditShapeHorizontalAlignment> t;
    t.AddValue(TdxRichEditShapeHorizontalAlignment::Left, u"left");
    t.AddValue(TdxRichEditShapeHorizontalAlignment::Center, u"center");
    t.AddValue(TdxRichEditShapeHorizontalAlignment::Right, u"right");
    t.AddValue(TdxRichEditShapeHorizontalAlignment::Inside, u"inside");
    t.AddValue(TdxRichEditShapeHorizontalAlignment::Outside, u"outside");
    return t;
  }();
  return table;
}

// The first form is different for each of the eight bases, but the second is not: "page" stands
// for Page and for the four margin areas. Writing VML therefore loses which area was meant, and
// reading "page" back cannot restore it.
const TdxMLDictionary<TdxRichEditShapeRelativeHorizontalPosition>& ShapeRelativeHorizontalPositionTable() {
  static const auto table = [] {
    // VML knows no margin areas here, so they fall back to the page there.
    TdxMLDictionary<TdxRichEditShapeRelativeHorizontalPosition> t;
    t.AddValue(TdxRichEditShapeRelativeHorizontalPosition::Page, u"page");
    // Character and Column need explicit pairs because VML uses other words, "char" and "text",
    // which no hyphenation of the first form would give.
    t.Add(TdxRichEditShapeRelativeHorizontalPosition::Character,
          TdxWordProcessingMLValue(u"character", u"char"));
    t.Add(TdxRichEditShapeRelativeHorizontalPosition::Column, TdxWordProcessingMLValue(u"column", u"text"));
    t.AddValue(TdxRichEditShapeRelativeHorizontalPosition::Margin, u"margin");
    t.Add(TdxRichEditShapeRelativeHorizontalPosition::LeftMargin,
          TdxWordProcessingMLValue(u"leftMargin", u"page"));
    t.Add(TdxRichEditShapeRelativeHorizontalPosition::RightMargin,
          TdxWordProcessingMLValue(u"rightMargin", u"page"));
    t.Add(TdxRichEditShapeRelativeHorizontalPosition::InsideMargin,
          TdxWordProcessingMLValue(u"insideMargin", u"page"));
    t.Add(TdxRichEditShapeRelativeHorizontalPosition::OutsideMargin,
          TdxWordProcessingMLValue(u"outsideMargin", u"page"));
    return t;
  }();
  return table;
}

// DOCX words for the horizontal base, the counterpart of VmlHorizontalRelativeFromTable. "margin"
// and "page" are spelled alike in both tables, so taking the wrong table shows up only with one of
// the margin areas.
const TdxMLDictionary<TdxFloatingObjectRelativeFromHorizontal>& HorizontalRelativeFromTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxFloatingObjectRelativeFromHorizontal> t;
    t.AddValue(TdxFloatingObjectRelativeFromHorizontal::Margin, u"margin");
    t.AddValue(TdxFloatingObjectRelativeFromHorizontal::Page, u"page");
    t.AddValue(TdxFloatingObjectRelativeFromHorizontal::LeftMargin, u"leftMargin");
    t.AddValue(TdxFloatingObjectRelativeFromHorizontal::RightMargin, u"rightMargin");
    t.AddValue(TdxFloatingObjectRelativeFromHorizontal::InsideMargin, u"insideMargin");
    t.AddValue(TdxFloatingObjectRelativeFromHorizontal::OutsideMargin, u"outsideMargin");
    return t;
  }();
  return table;
}

// DOCX words for the vertical base. It differs from the horizontal table in having topMargin and
// bottomMargin; inside and outside margins exist on both axes, so those words do not reveal the
// axis.
const TdxMLDictionary<TdxFloatingObjectRelativeFromVertical>& VerticalRelativeFromTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxFloatingObjectRelativeFromVertical> t;
    t.AddValue(TdxFloatingObjectRelativeFromVertical::Margin, u"margin");
    t.AddValue(TdxFloatingObjectRelativeFromVertical::Page, u"page");
    t.AddValue(TdxFloatingObjectRelativeFromVertical::TopMargin, u"topMargin");
    t.AddValue(TdxFloatingObjectRelativeFromVertical::BottomMargin, u"bottomMargin");
    t.AddValue(TdxFloatingObjectRelativeFromVertical::InsideMargin, u"insideMargin");
    t.AddValue(TdxFloatingObjectRelativeFromVertical::OutsideMargin, u"outsideMargin");
    return t;
  }();
  return table;
}

// Tells on which side of the object text may run. This property has a meaning only for wrap types
// that let text pass beside the object; the type itself comes from TextWrapTypeTable.
const TdxMLDictionary<TdxFloatingObjectTextWrapSide>& TextWrapSideTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxFloatingObjectTextWrapSide> t;
    // The pair is spelled out, though HyphenateName would also turn "bothSides" into "both-sides".
    t.Add(TdxFloatingObjectTextWrapSide::Both, TdxWordProcessingMLValue(u"bothSides", u"both-sides"));
    t.AddValue(TdxFloatingObjectTextWrapSide::Left, u"left");
    t.AddValue(TdxFloatingObjectTextWrapSide::Right, u"right");
    t.AddValue(TdxFloatingObjectTextWrapSide::Largest, u"largest");
    return t;
  }();
  return table;
}

// Lists the six preset geometries that have a word here. DrawingML defines many more, so a reader
// must expect names that are not found and decide what to do with such a shape.
const TdxMLDictionary<TdxShapeGeometryType>& ShapeGeometryTable() {
  static const auto table = [] {
    using G = TdxShapeGeometryType;
    TdxMLDictionary<G> t;
    // The rectangles are shortened, "rect" and "roundRect"; the remaining words are the member
    // names with a lower-case first letter.
    t.AddValue(G::Rectangle, u"rect");
    t.AddValue(G::RoundRectangle, u"roundRect");
    t.AddValue(G::Ellipse, u"ellipse");
    t.AddValue(G::Triangle, u"triangle");
    t.AddValue(G::RightArrow, u"rightArrow");
    t.AddValue(G::Line, u"line");
    return t;
  }();
  return table;
}

// Line-end shapes. "triangle" also occurs in ShapeGeometryTable, where it is a whole shape and not
// an arrowhead, so the two tables cannot be merged into one word list.
const TdxMLDictionary<TdxShapeArrowheadType>& ShapeArrowheadTable() {
  static const auto table = [] {
    using H = TdxShapeArrowheadType;
    TdxMLDictionary<H> t;
    t.AddValue(H::None, u"none");
    t.AddValue(H::Triangle, u"triangle");
    t.AddValue(H::Stealth, u"stealth");
    t.AddValue(H::Diamond, u"diamond");
    t.AddValue(H::Oval, u"oval");
    // The open, unfilled head is called "arrow"; the filled one is "triangle".
    t.AddValue(H::Open, u"arrow");
    return t;
  }();
  return table;
}

// The first forms double as element names in a DOCX drawing: Tight is written as an element called
// wrapTight and not as an attribute value. The second forms drop the prefix, and so each row gives
// a pair; hyphenation would produce "wrap-tight" where "tight" is wanted.
const TdxMLDictionary<TdxFloatingObjectTextWrapType>& TextWrapTypeTable() {
  static const auto table = [] {
    // Inline has no row: inline objects carry no wrap element.
    TdxMLDictionary<TdxFloatingObjectTextWrapType> t;
    t.Add(TdxFloatingObjectTextWrapType::None, TdxWordProcessingMLValue(u"wrapNone", u"none"));
    // "topAndBottom" keeps its capitals in the second form as well.
    t.Add(TdxFloatingObjectTextWrapType::TopAndBottom,
          TdxWordProcessingMLValue(u"wrapTopAndBottom", u"topAndBottom"));
    t.Add(TdxFloatingObjectTextWrapType::Tight, TdxWordProcessingMLValue(u"wrapTight", u"tight"));
    t.Add(TdxFloatingObjectTextWrapType::Through, TdxWordProcessingMLValue(u"wrapThrough", u"through"));
    t.Add(TdxFloatingObjectTextWrapType::Square, TdxWordProcessingMLValue(u"wrapSquare", u"square"));
    return t;
  }();
  return table;
}

// Mirrors ShapeHorizontalAlignmentTable on the other axis, with Top and Bottom for Left and Right.
// "center", "inside" and "outside" are common to both, so the axis has to be known from the
// surrounding element.
const TdxMLDictionary<TdxRichEditShapeVerticalAlignment>& ShapeVerticalAlignmentTable() {
  static const auto table = [] {
    // None has no row.
    TdxMLDictionary<TdxRichEditShapeVerticalAlignment> t;
    t.AddValue(TdxRichEditShapeVerticalAlignment::Top, u"top");
    t.AddValue(TdxRichEditShapeVerticalAlignment::Center, u"center");
    t.AddValue(TdxRichEditShapeVerticalAlignment::Bottom, u"bottom");
    t.AddValue(TdxRichEditShapeVerticalAlignment::Inside, u"inside");
    t.AddValue(TdxRichEditShapeVerticalAlignment::Outside, u"outside");
    return t;
  }();
  return table;
}

// As on the horizontal axis, the eight first forms are distinct while the second forms repeat, so
// only the DOCX words lead back to one certain base.
const TdxMLDictionary<TdxRichEditShapeRelativeVerticalPosition>& ShapeRelativeVerticalPositionTable() {
  static const auto table = [] {
    // The second forms are what VML can express of each base.
    TdxMLDictionary<TdxRichEditShapeRelativeVerticalPosition> t;
    t.Add(TdxRichEditShapeRelativeVerticalPosition::Page, TdxWordProcessingMLValue(u"page", u"margin"));
    t.AddValue(TdxRichEditShapeRelativeVerticalPosition::Line, u"line");
    t.Add(TdxRichEditShapeRelativeVerticalPosition::Paragraph,
          TdxWordProcessingMLValue(u"paragraph", u"text"));
    t.AddValue(TdxRichEditShapeRelativeVerticalPosition::Margin, u"margin");
    // The four margin areas share the second form "page", which keeps no trace of which area it
    // was. Their first forms are the same words as in VerticalRelativeFromTable, but the
    // enumeration is another one.
    t.Add(TdxRichEditShapeRelativeVerticalPosition::TopMargin,
          TdxWordProcessingMLValue(u"topMargin", u"page"));
    t.Add(TdxRichEditShapeRelativeVerticalPosition::BottomMargin,
          TdxWordProcessingMLValue(u"bottomMargin", u"page"));
    t.Add(TdxRichEditShapeRelativeVerticalPosition::InsideMargin,
          TdxWordProcessingMLValue(u"insideMargin", u"page"));
    t.Add(TdxRichEditShapeRelativeVerticalPosition::OutsideMargin,
          TdxWordProcessingMLValue(u"outsideMargin", u"page"));
    return t;
  }();
  return table;
}

// These relative positions replace a numeric offset. A caller with None has no word to write and
// uses the offset instead.
const TdxMLDictionary<TdxHorizontalAlignMode>& HorizontalAlignModeTable() {
  static const auto table = [] {
    // None has no row.
    TdxMLDictionary<TdxHorizontalAlignMode> t;
    t.AddValue(TdxHorizontalAlignMode::Center, u"center");
    t.AddValue(TdxHorizontalAlignMode::Inside, u"inside");
    t.AddValue(TdxHorizontalAlignMode::Left, u"left");
    t.AddValue(TdxHorizontalAlignMode::Outside, u"outside");
    t.AddValue(TdxHorizontalAlignMode::Right, u"right");
    return t;
  }();
  return table;
}

// Column is written "text", because the anchor is the text column that holds the object. The
// member name and the word differ, so a search for "column" finds nothing here.
const TdxMLDictionary<TdxHorizontalAnchorTypes>& HorizontalAnchorTypeTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxHorizontalAnchorTypes> t;
    t.AddValue(TdxHorizontalAnchorTypes::Margin, u"margin");
    t.AddValue(TdxHorizontalAnchorTypes::Page, u"page");
    t.AddValue(TdxHorizontalAnchorTypes::Column, u"text");
    return t;
  }();
  return table;
}

// Restart marks the first cell of a vertically merged group and Continue the cells below it.
// WordprocessingML also allows vMerge without a value, which means continue; that case has no word
// to look up, so a reader must treat it apart from an absent vMerge.
const TdxMLDictionary<TdxMergingState>& MergingStateTable() {
  static const auto table = [] {
    // None has no row: an unmerged cell writes no vMerge.
    TdxMLDictionary<TdxMergingState> t;
    t.AddValue(TdxMergingState::Continue, u"continue");
    t.AddValue(TdxMergingState::Restart, u"restart");
    return t;
  }();
  return table;
}

// With "fixed" the given column widths hold; with "autofit" the content may change them.
const TdxMLDictionary<TdxRichEditTableLayoutType>& TableLayoutTypeTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxRichEditTableLayoutType> t;
    t.AddValue(TdxRichEditTableLayoutType::Fixed, u"fixed");
    t.AddValue(TdxRichEditTableLayoutType::Autofit, u"autofit");
    return t;
  }();
  return table;
}

// A wider set than ParagraphAlignmentTable: it adds "distribute" and "numTab", and its member for
// "both" is called Both, not Justify.
const TdxMLDictionary<TdxRichEditTableRowAlignment>& TableRowAlignmentTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxRichEditTableRowAlignment> t;
    t.AddValue(TdxRichEditTableRowAlignment::Both, u"both");
    t.AddValue(TdxRichEditTableRowAlignment::Center, u"center");
    t.AddValue(TdxRichEditTableRowAlignment::Distribute, u"distribute");
    t.AddValue(TdxRichEditTableRowAlignment::Left, u"left");
    t.AddValue(TdxRichEditTableRowAlignment::NumTab, u"numTab");
    t.AddValue(TdxRichEditTableRowAlignment::Right, u"right");
    return t;
  }();
  return table;
}

// Has one more position than the horizontal table: Inline, which keeps the object in the flow of
// the text vertically and has no counterpart on the other axis.
const TdxMLDictionary<TdxVerticalAlignMode>& VerticalAlignModeTable() {
  static const auto table = [] {
    // None has no row.
    TdxMLDictionary<TdxVerticalAlignMode> t;
    t.AddValue(TdxVerticalAlignMode::Bottom, u"bottom");
    t.AddValue(TdxVerticalAlignMode::Center, u"center");
    t.AddValue(TdxVerticalAlignMode::Inline, u"inline");
    t.AddValue(TdxVerticalAlignMode::Inside, u"inside");
    t.AddValue(TdxVerticalAlignMode::Outside, u"outside");
    t.AddValue(TdxVerticalAlignMode::Top, u"top");
    return t;
  }();
  return table;
}

// Paragraph is written "text", the same word that HorizontalAnchorTypeTable uses for Column. The
// word means the surrounding text on either axis, so it must be looked up in the table for its own
// axis.
const TdxMLDictionary<TdxVerticalAnchorTypes>& VerticalAnchorTypeTable() {
  static const auto table = [] {
    TdxMLDictionary<TdxVerticalAnchorTypes> t;
    t.AddValue(TdxVerticalAnchorTypes::Margin, u"margin");
    t.AddValue(TdxVerticalAnchorTypes::Page, u"page");
    t.AddValue(TdxVerticalAnchorTypes::Paragraph, u"text");
    return t;
  }();
  return table;
}

// Characters that may stand between chapter and page number. The hyphen is keyed by control
// character 31 and not by '-' (45), so a plain minus has no row. 8211 is U+2013, the en dash, and
// 8212 is U+2014, the em dash. Their derived second forms are "en-dash" and "em-dash".
const TdxCharValueTable& ChapterSeparatorTable() {
  static const TdxCharValueTable table = {
      {Char(31), TdxWordProcessingMLValue(u"hyphen")},   {u'.', TdxWordProcessingMLValue(u"period")},
      {u':', TdxWordProcessingMLValue(u"colon")},        {Char(8211), TdxWordProcessingMLValue(u"enDash")},
      {Char(8212), TdxWordProcessingMLValue(u"emDash")},
  };
  return table;
}

// What follows the number of a list item. Character 0 is a real key here, meaning that nothing
// follows, so a zero must not be read as a missing entry.
const TdxCharValueTable& ListLevelSeparatorTable() {
  static const TdxCharValueTable table = {
      {Char(0), TdxWordProcessingMLValue(u"nothing")},
      {u'\t', TdxWordProcessingMLValue(u"tab")},
      {u' ', TdxWordProcessingMLValue(u"space")},
  };
  return table;
}

// Maps the control characters that mark breaks inside text to break kinds: 11 is a line break, 12
// a page break and 14 a column break. "textWrapping" gets "text-wrapping" as its second form.
const TdxCharValueTable& BreakCharacterTable() {
  static const TdxCharValueTable table = {
      {Char(11), TdxWordProcessingMLValue(u"textWrapping")},
      {Char(12), TdxWordProcessingMLValue(u"page")},
      {Char(14), TdxWordProcessingMLValue(u"column")},
  };
  return table;
}

// Searches a character table backwards, from word to character, and accepts either spelling, so
// callers need not say which dialect they read: "enDash" and "en-dash" both give 8211. The
// comparison is exact, so "Tab" does not match "tab". The scan is linear, which suits tables of
// three to five rows, and stops at the first match.
Char GetCharByStringDef(const TdxCharValueTable& ATable, StringView AWord, Char ADefault) {
  for (const auto& [character, word] : ATable)
    if (word.FOpenXmlValue == AWord || word.FWordMLValue == AWord) return character;
  // An unknown or empty word ends here. The result does not show whether a match was found: with
  // ListLevelSeparatorTable and a default of 0, an unknown word looks the same as "nothing".
  return ADefault;
}

// The fixed palette for highlighting. "none" is 0x00000000 and black is 0xFF000000, so only the
// alpha byte separates them and it must not be masked off before a lookup. The names do not agree
// with kPresetColors: "green" is 00FF00 here and 008000 there, and "darkGray" is 808080 while
// dkGray there is A9A9A9.
const TdxColorValueTable& HighlightColorTable() {
  static const TdxColorValueTable table = {
      {0x00000000u, TdxWordProcessingMLValue(u"none")},
      {0xFF000000u, TdxWordProcessingMLValue(u"black")},
      {0xFF0000FFu, TdxWordProcessingMLValue(u"blue")},
      {0xFF00FFFFu, TdxWordProcessingMLValue(u"cyan")},
      {0xFF000080u, TdxWordProcessingMLValue(u"darkBlue")},
      {0xFF008080u, TdxWordProcessingMLValue(u"darkCyan")},
      {0xFF808080u, TdxWordProcessingMLValue(u"darkGray")},
      {0xFF008000u, TdxWordProcessingMLValue(u"darkGreen")},
      {0xFF800080u, TdxWordProcessingMLValue(u"darkMagenta")},
      {0xFF800000u, TdxWordProcessingMLValue(u"darkRed")},
      {0xFF808000u, TdxWordProcessingMLValue(u"darkYellow")},
      {0xFF00FF00u, TdxWordProcessingMLValue(u"green")},
      {0xFFC0C0C0u, TdxWordProcessingMLValue(u"lightGray")},
      {0xFFFF00FFu, TdxWordProcessingMLValue(u"magenta")},
      {0xFFFF0000u, TdxWordProcessingMLValue(u"red")},
      {0xFFFFFFFFu, TdxWordProcessingMLValue(u"white")},
      {0xFFFFFF00u, TdxWordProcessingMLValue(u"yellow")},
  };
  return table;
}

// Maps from name to colour only, as aqua and cyan would collide the other way round. Keys keep
// their capitals, so a name has to be spelled as in the file format, "dkBlue" and not "dkblue".
const TdxStringToColorTable& PresetColorTable() {
  static const TdxStringToColorTable table = [] {
    TdxStringToColorTable t;
    // Names in the array are distinct, so no entry competes with another for its key and the order
    // of insertion does not matter.
    for (const TdxPresetColorEntry& entry : kPresetColors) t.emplace(entry.Name, entry.Color);
    return t;
  }();
  return table;
}

// Goes from the display name of a group to its word in the file. Lower-casing the key is not
// enough: "Current User" becomes "current". Keys include their capitals and the space, so a
// translated or differently typed name is not found.
const TdxStringToStringTable& PermissionGroupTable() {
  static const TdxStringToStringTable table = {
      {u"Everyone", u"everyone"}, {u"Current User", u"current"},      {u"Editors", u"editors"},
      {u"Owners", u"owners"},     {u"Contributors", u"contributors"}, {u"Administrators", u"administrators"},
  };
  return table;
}
