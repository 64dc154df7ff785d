#include "richedit/model/utils/ColorString.h"

#include <array>
#include <iterator>

#include "platform/text/Case.h"
#include "richedit/model/utils/NumberParsing.h"

namespace {

// The classic HTML names; every grey is spelled "gray" except "lightgrey". The CSS2 system
// colours follow with the classic desktop scheme's values, since the engine has no desktop
// theme to ask.
const TdxColorNameEntry kColorNames[] = {
    {u"aliceblue", 0xFFF0F8FFu},
    {u"antiquewhite", 0xFFFAEBD7u},
    {u"aqua", 0xFF00FFFFu},
    {u"aquamarine", 0xFF7FFFD4u},
    {u"azure", 0xFFF0FFFFu},
    {u"beige", 0xFFF5F5DCu},
    {u"bisque", 0xFFFFE4C4u},
    {u"black", 0xFF000000u},
    {u"blanchedalmond", 0xFFFFEBCDu},
    {u"blue", 0xFF0000FFu},
    {u"blueviolet", 0xFF8A2BE2u},
    {u"brown", 0xFFA52A2Au},
    {u"burlywood", 0xFFDEB887u},
    {u"cadetblue", 0xFF5F9EA0u},
    {u"chartreuse", 0xFF7FFF00u},
    {u"chocolate", 0xFFD2691Eu},
    {u"coral", 0xFFFF7F50u},
    {u"cornflowerblue", 0xFF6495EDu},
    {u"cornsilk", 0xFFFFF8DCu},
    {u"crimson", 0xFFDC143Cu},
    {u"cyan", 0xFF00FFFFu},
    {u"darkblue", 0xFF00008Bu},
    {u"darkcyan", 0xFF008B8Bu},
    {u"darkgoldenrod", 0xFFB8860Bu},
    {u"darkgray", 0xFFA9A9A9u},
    {u"darkgreen", 0xFF006400u},
    {u"darkkhaki", 0xFFBDB76Bu},
    {u"darkmagenta", 0xFF8B008Bu},
    {u"darkolivegreen", 0xFF556B2Fu},
    {u"darkorange", 0xFFFF8C00u},
    {u"darkorchid", 0xFF9932CCu},
    {u"darkred", 0xFF8B0000u},
    {u"darksalmon", 0xFFE9967Au},
    {u"darkseagreen", 0xFF8FBC8Fu},
    {u"darkslateblue", 0xFF483D8Bu},
    {u"darkslategray", 0xFF2F4F4Fu},
    {u"darkturquoise", 0xFF00CED1u},
    {u"darkviolet", 0xFF9400D3u},
    {u"deeppink", 0xFFFF1493u},
    {u"deepskyblue", 0xFF00BFFFu},
    {u"dimgray", 0xFF696969u},
    {u"dodgerblue", 0xFF1E90FFu},
    {u"firebrick", 0xFFB22222u},
    {u"floralwhite", 0xFFFFFAF0u},
    {u"forestgreen", 0xFF228B22u},
    {u"fuchsia", 0xFFFF00FFu},
    {u"gainsboro", 0xFFDCDCDCu},
    {u"ghostwhite", 0xFFF8F8FFu},
    {u"gold", 0xFFFFD700u},
    {u"goldenrod", 0xFFDAA520u},
    {u"gray", 0xFF808080u},
    {u"green", 0xFF008000u},
    {u"greenyellow", 0xFFADFF2Fu},
    {u"honeydew", 0xFFF0FFF0u},
    {u"hotpink", 0xFFFF69B4u},
    {u"indianred", 0xFFCD5C5Cu},
    {u"indigo", 0xFF4B0082u},
    {u"ivory", 0xFFFFFFF0u},
    {u"khaki", 0xFFF0E68Cu},
    {u"lavender", 0xFFE6E6FAu},
    {u"lavenderblush", 0xFFFFF0F5u},
    {u"lawngreen", 0xFF7CFC00u},
    {u"lemonchiffon", 0xFFFFFACDu},
    {u"lightblue", 0xFFADD8E6u},
    {u"lightcoral", 0xFFF08080u},
    {u"lightcyan", 0xFFE0FFFFu},
    {u"lightgoldenrodyellow", 0xFFFAFAD2u},
    {u"lightgreen", 0xFF90EE90u},
    {u"lightgrey", 0xFFD3D3D3u},
    {u"lightpink", 0xFFFFB6C1u},
    {u"lightsalmon", 0xFFFFA07Au},
    {u"lightseagreen", 0xFF20B2AAu},
    {u"lightskyblue", 0xFF87CEFAu},
    {u"lightslategray", 0xFF778899u},
    {u"lightsteelblue", 0xFFB0C4DEu},
    {u"lightyellow", 0xFFFFFFE0u},
    {u"lime", 0xFF00FF00u},
    {u"limegreen", 0xFF32CD32u},
    {u"linen", 0xFFFAF0E6u},
    {u"magenta", 0xFFFF00FFu},
    {u"maroon", 0xFF800000u},
    {u"mediumaquamarine", 0xFF66CDAAu},
    {u"mediumblue", 0xFF0000CDu},
    {u"mediumorchid", 0xFFBA55D3u},
    {u"mediumpurple", 0xFF9370DBu},
    {u"mediumseagreen", 0xFF3CB371u},
    {u"mediumslateblue", 0xFF7B68EEu},
    {u"mediumspringgreen", 0xFF00FA9Au},
    {u"mediumturquoise", 0xFF48D1CCu},
    {u"mediumvioletred", 0xFFC71585u},
    {u"midnightblue", 0xFF191970u},
    {u"mintcream", 0xFFF5FFFAu},
    {u"mistyrose", 0xFFFFE4E1u},
    {u"moccasin", 0xFFFFE4B5u},
    {u"navajowhite", 0xFFFFDEADu},
    {u"navy", 0xFF000080u},
    {u"oldlace", 0xFFFDF5E6u},
    {u"olive", 0xFF808000u},
    {u"olivedrab", 0xFF6B8E23u},
    {u"orange", 0xFFFFA500u},
    {u"orangered", 0xFFFF4500u},
    {u"orchid", 0xFFDA70D6u},
    {u"palegoldenrod", 0xFFEEE8AAu},
    {u"palegreen", 0xFF98FB98u},
    {u"paleturquoise", 0xFFAFEEEEu},
    {u"palevioletred", 0xFFDB7093u},
    {u"papayawhip", 0xFFFFEFD5u},
    {u"peachpuff", 0xFFFFDAB9u},
    {u"peru", 0xFFCD853Fu},
    {u"pink", 0xFFFFC0CBu},
    {u"plum", 0xFFDDA0DDu},
    {u"powderblue", 0xFFB0E0E6u},
    {u"purple", 0xFF800080u},
    {u"red", 0xFFFF0000u},
    {u"rosybrown", 0xFFBC8F8Fu},
    {u"royalblue", 0xFF4169E1u},
    {u"saddlebrown", 0xFF8B4513u},
    {u"salmon", 0xFFFA8072u},
    {u"sandybrown", 0xFFF4A460u},
    {u"seagreen", 0xFF2E8B57u},
    {u"seashell", 0xFFFFF5EEu},
    {u"sienna", 0xFFA0522Du},
    {u"silver", 0xFFC0C0C0u},
    {u"skyblue", 0xFF87CEEBu},
    {u"slateblue", 0xFF6A5ACDu},
    {u"slategray", 0xFF708090u},
    {u"snow", 0xFFFFFAFAu},
    {u"springgreen", 0xFF00FF7Fu},
    {u"steelblue", 0xFF4682B4u},
    {u"tan", 0xFFD2B48Cu},
    {u"teal", 0xFF008080u},
    {u"thistle", 0xFFD8BFD8u},
    {u"tomato", 0xFFFF6347u},
    {u"turquoise", 0xFF40E0D0u},
    {u"violet", 0xFFEE82EEu},
    {u"wheat", 0xFFF5DEB3u},
    {u"white", 0xFFFFFFFFu},
    {u"whitesmoke", 0xFFF5F5F5u},
    {u"yellow", 0xFFFFFF00u},
    {u"yellowgreen", 0xFF9ACD32u},
    {u"activeborder", 0xFFD4D0C8u},
    {u"activecaption", 0xFF0A246Au},
    {u"appworkspace", 0xFF808080u},
    {u"background", 0xFF3A6EA5u},
    {u"buttonface", 0xFFD4D0C8u},
    {u"buttonhighlight", 0xFFFFFFFFu},
    {u"buttonshadow", 0xFF808080u},
    {u"buttontext", 0xFF000000u},
    {u"captiontext", 0xFFFFFFFFu},
    {u"graytext", 0xFF808080u},
    {u"highlight", 0xFF0A246Au},
    {u"highlighttext", 0xFFFFFFFFu},
    {u"inactiveborder", 0xFFD4D0C8u},
    {u"inactivecaption", 0xFF808080u},
    {u"inactivecaptiontext", 0xFFD4D0C8u},
    {u"infobackground", 0xFFFFFFE1u},
    {u"infotext", 0xFF000000u},
    {u"menu", 0xFFD4D0C8u},
    {u"menutext", 0xFF000000u},
    {u"scrollbar", 0xFFD4D0C8u},
    {u"threeddarkshadow", 0xFF404040u},
    {u"threedface", 0xFFD4D0C8u},
    {u"threedhighlight", 0xFFFFFFFFu},
    {u"threedlightshadow", 0xFFD4D0C8u},
    {u"threedshadow", 0xFF808080u},
    {u"window", 0xFFFFFFFFu},
    {u"windowframe", 0xFF000000u},
    {u"windowtext", 0xFF000000u},
};

constexpr TdxAlphaColor MakeArgb(uint32_t A, uint32_t R, uint32_t G, uint32_t B) {
  return (A << 24) | (R << 16) | (G << 8) | B;
}

// One two-digit hexadecimal pair; a pair that reads as 0 counts only when it is literally "00".
bool ReadPair(StringView AText, size_t AOffset, uint32_t& AValue) {
  const StringView pair = AText.substr(AOffset, 2);
  int32_t value = 0;
  if (!TryParseInt32WithStyles(pair, dxNumberStyleHexNumber, value)) return false;
  if (value == 0 && pair != u"00") return false;
  if (value < 0 || value > 255) return false;
  AValue = static_cast<uint32_t>(value);
  return true;
}

// RRGGBB (opaque) or AARRGGBB; 0 when a pair does not read.
TdxAlphaColor ParseHexDigits(StringView AText) {
  uint32_t a = 0xFF, r = 0, g = 0, b = 0;
  size_t offset = 0;
  if (AText.size() == 8) {
    if (!ReadPair(AText, 0, a)) return 0;
    offset = 2;
  }
  if (!ReadPair(AText, offset, r) || !ReadPair(AText, offset + 2, g) || !ReadPair(AText, offset + 4, b))
    return 0;
  return MakeArgb(a, r, g, b);
}

TdxAlphaColor ParseRgbFunction(StringView AArguments) {
  std::array<int32_t, 3> numbers{};
  int32_t count = 0;
  String current;
  for (const Char c : AArguments) {
    if (c == u',' || c == u')') {
      int32_t value = 0;
      if (TryParseInt32(current, value)) {
        if (count < 3) numbers[count] = value;
        ++count;
      }
      current.clear();
    } else if (c == u' ' || (c >= 9 && c <= 13)) {
      continue;
    } else {
      current.push_back(c);
    }
  }
  if (count != 3) return 0;
  return MakeArgb(0xFF, numbers[0] & 0xFF, numbers[1] & 0xFF, numbers[2] & 0xFF);
}

}  // namespace

const TdxColorNameEntry* ColorNameTable(int32_t& ACount) {
  ACount = static_cast<int32_t>(std::size(kColorNames));
  return kColorNames;
}

TdxAlphaColor ColorFromName(StringView AName) {
  for (const auto& entry : kColorNames)
    if (platform::text::SameText(AName, entry.Name)) return entry.Color;
  return 0;
}

TdxAlphaColor ParseColorString(StringView AText) {
  if (!AText.empty() && AText[0] == u'#') {
    const StringView digits = AText.substr(1);
    if (digits.size() == 3 || digits.size() == 4) {
      String doubled;
      for (const Char c : digits) doubled.append(2, c);
      return ParseHexDigits(doubled);
    }
    if (digits.size() == 6 || digits.size() == 8) return ParseHexDigits(digits);
    return ColorFromName(AText);
  }
  if (AText.size() == 6) {
    const TdxAlphaColor color = ParseHexDigits(AText);
    if (color != 0) return color;
  }
  if (AText.size() >= 4 && platform::text::SameText(AText.substr(0, 4), u"rgb(")) {
    const TdxAlphaColor color = ParseRgbFunction(AText.substr(4));
    if (color != 0) return color;
  }
  return ColorFromName(AText);
}
