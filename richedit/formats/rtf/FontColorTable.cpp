/*
 * Reads an RTF font table and colour table into the importer's document properties and answers
 * lookups by font number or colour index. Keywords fill in a pending entry, and a semicolon stores
 * it; a font entry in a group of its own may also be stored when that group closes. Font names are
 * read in the code page of their charset, so the default code page is put back after each
 * semicolon and again once the group's state is popped. Lookups do not fail: an unknown font
 * number gives a fallback font and an index outside the colour table gives 0.
 */
#include "richedit/formats/rtf/FontColorTable.h"

#include "platform/text/Case.h"
#include "richedit/formats/rtf/RtfImporter.h"

namespace {
// Each component must be 0 to 255, as a larger one would spill into its neighbour's bits.
// Opaque(255, 0, 0) gives 0xFFFF0000.
constexpr uint32_t Opaque(uint32_t ARed, uint32_t AGreen, uint32_t ABlue) {
  return 0xFF000000u | (ARed << 16) | (AGreen << 8) | ABlue;
}
}  // namespace

// Entries 0 and 17 are the empty colour, which differs from the opaque black at index 1
// (0xFF000000).
const uint32_t TdxRtfColorCollection::DefaultPalette[18] = {
    0,
    Opaque(0, 0, 0),
    Opaque(0, 0, 255),
    Opaque(0, 255, 255),
    Opaque(0, 255, 0),
    Opaque(255, 0, 255),
    Opaque(255, 0, 0),
    Opaque(255, 255, 0),
    Opaque(255, 255, 255),
    Opaque(0, 0, 128),
    Opaque(0, 128, 128),
    Opaque(0, 128, 0),
    Opaque(128, 0, 128),
    Opaque(128, 0, 0),
    Opaque(128, 128, 0),
    Opaque(128, 128, 128),
    Opaque(192, 192, 192),
    0,
};

uint32_t TdxRtfColorCollection::GetRtfColorById(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) return 0;
  return FItems[static_cast<size_t>(AIndex)];
}

bool TdxRtfFontInfo::IsSymbolFont() const {
  constexpr int32_t SymbolCharset = 2;
  if (FCharset == SymbolCharset) return true;
  // Writers give these fonts other charsets too (0, or none at all).
  static constexpr StringView SymbolFamilies[] = {u"Symbol",      u"Wingdings",    u"Wingdings 2",
                                                  u"Wingdings 3", u"Webdings",     u"Marlett",
                                                  u"MT Extra",    u"ZapfDingbats", u"Zapf Dingbats"};
  const String& name = Name();
  for (StringView family : SymbolFamilies)
    if (platform::text::SameText(name, family)) return true;
  return false;
}

TdxRtfFontInfoCollection::TdxRtfFontInfoCollection() {
  // The body of the constructor runs after FNames is built, so the fallback can take its name from
  // the same table as the file's fonts.
  FDefaultRtfFontInfo.SetID(INT32_MAX);
  FDefaultRtfFontInfo.FSharedName = FNames.Get(u"Times New Roman");
}

void TdxRtfFontInfoCollection::Add(std::unique_ptr<TdxRtfFontInfo> AInfo) {
  // The shared name must be taken before FName is emptied. From here on Name() returns the shared
  // text.
  AInfo->FSharedName = FNames.Get(AInfo->FName);
  String().swap(AInfo->FName);  // the shared name holds the text from now on
  // The size before the push is the index the entry is about to get; a repeated number overwrites
  // the older index, though the older entry stays in FItems.
  FIndexById[AInfo->ID()] = FItems.size();
  FItems.push_back(std::move(AInfo));
}

const TdxRtfFontInfo& TdxRtfFontInfoCollection::GetRtfFontInfoById(int32_t AId) const {
  const auto found = FIndexById.find(AId);
  return found == FIndexById.end() ? FDefaultRtfFontInfo : *FItems[found->second];
}

// --- font table ---------------------------------------------------------------------------

TdxFontTableDestination::TdxFontTableDestination(TdxRtfImporter* AImporter, bool ANestedState)
    : TdxRichEditRtfDestinationBase(AImporter),
      FFontInfo(std::make_unique<TdxRtfFontInfo>()),
      FNestedState(ANestedState) {}

size_t TdxFontTableDestination::OwnedBytes() const {
  return sizeof(TdxRtfFontInfo) + StringBytes(FFontInfo->Name()) + StringBytes(FFamilyFontName);
}

// A group inside the table starts with a blank entry of its own and is marked as nested, which
// lets its closing brace store the entry.
std::unique_ptr<TdxRichEditRtfDestinationBase> TdxFontTableDestination::CreateClone() {
  return std::make_unique<TdxFontTableDestination>(Importer(), true);
}

bool TdxFontTableDestination::ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue,
                                                 bool AHasParameter) {
  // Set before the keyword is looked at, so even an unrecognised one makes the entry count as
  // begun.
  FEmptyFontInfo = false;
  if (AKeyword == "f") {
    FFontInfo->SetID(AParameterValue);
    return true;
  }
  if (AKeyword == "fcharset") {
    FFontInfo->SetCharset(AParameterValue);
    // The name that follows is written in the charset's code page.
    if (AParameterValue >= 0) Importer()->SetCodePage(TdxRtfImporter::CodePageFromCharset(AParameterValue));
    return true;
  }
  // A family keyword alone still says what kind of face the text wants: a sans heading stays sans.
  static constexpr std::pair<std::string_view, const Char*> Families[] = {{"froman", u"Times New Roman"},
                                                                          {"fswiss", u"Arial"},
                                                                          {"fmodern", u"Courier New"},
                                                                          {"ftech", u"Symbol"}};
  for (const auto& [keyword, face] : Families)
    if (AKeyword == keyword) {
      // Only remembered here; AddFontInfo uses it when no name was read, so "{\f1\fswiss;}" is
      // stored as Arial.
      FFamilyFontName = face;
      return true;
    }
  if (AKeyword == "bin")
    return TdxRichEditRtfDestinationBase::ProcessKeywordCore(AKeyword, AParameterValue, AHasParameter);
  return false;
}

void TdxFontTableDestination::ProcessCharCore(Char ACh) {
  if (ACh == u';') {
    AddFontInfo();
    Importer()->SetCodePage(Importer()->DocumentProperties().FDefaultCodePage);
    return;
  }
  FFontInfo->NameRef().push_back(ACh);
  FEmptyFontInfo = false;
}

void TdxFontTableDestination::AddFontInfo() {
  // In "{\f0 Arial;}" the semicolon has already stored the entry, so a further semicolon with
  // nothing before it adds no second one. Outside a nested group, a lone semicolon does add an
  // entry.
  if (FNestedState && FEmptyFontInfo) return;
  String& name = FFontInfo->NameRef();
  // This comes before the empty test, so a name made only of control characters also falls back to
  // the family face or the default font.
  std::erase_if(name, [](Char ACh) {
    return (ACh < 32 && ACh != u'\t' && ACh != u'\n' && ACh != u'\r') || ACh == 0xFFFF;
  });
  if (name.empty())
    FFontInfo->SetName(FFamilyFontName.empty() ? Importer()->DefaultFontName() : FFamilyFontName);
  Importer()->DocumentProperties().FFonts.Add(std::move(FFontInfo));
  // The move left FFontInfo null, and the keyword and character handlers use it unchecked, so a
  // new entry must be in place before more input arrives.
  FFontInfo = std::make_unique<TdxRtfFontInfo>();
  FFamilyFontName.clear();
  FEmptyFontInfo = true;
}

void TdxFontTableDestination::BeforePopRtfState() {
  // An entry in its own group needs no semicolon.
  if (FNestedState && !FEmptyFontInfo) AddFontInfo();
}

// Makes the default font current, now that the table can be searched for its number. The default
// code page follows that font's charset only if the font was really in the table and gave one;
// comparing addresses tells a table entry from the fallback.
void TdxFontTableDestination::AfterPopRtfState() {
  TdxRtfImporter& importer = *Importer();
  TdxRtfDocumentProperties& properties = importer.DocumentProperties();
  const TdxRtfFontInfo& info = properties.FFonts.GetRtfFontInfoById(properties.FDefaultFontNumber);
  importer.Position().SetSharedFontName(info.SharedName());
  importer.Position().RtfFormattingInfo().SetSymbolFont(info.IsSymbolFont());
  if (&info != &properties.FFonts.DefaultRtfFontInfo() && info.Charset() >= 0)
    properties.FDefaultCodePage = TdxRtfImporter::CodePageFromCharset(info.Charset());
  importer.SetCodePage(properties.FDefaultCodePage);
}

// --- colour table -------------------------------------------------------------------------

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxColorTableDestination::CreateClone() {
  return std::make_unique<TdxColorTableDestination>(Importer());
}

bool TdxColorTableDestination::ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue,
                                                  bool AHasParameter) {
  if (AKeyword == "red") {
    R = AParameterValue;
  } else if (AKeyword == "green") {
    G = AParameterValue;
  } else if (AKeyword == "blue") {
    B = AParameterValue;
  } else if (AKeyword == "bin") {
    return TdxRichEditRtfDestinationBase::ProcessKeywordCore(AKeyword, AParameterValue, AHasParameter);
  } else {
    return false;
  }
  // One component is enough, and its value does not matter: "\red0;" is a colour, while a bare ";"
  // is not.
  FWasColor = true;
  return true;
}

void TdxColorTableDestination::ProcessCharCore(Char ACh) {
  if (ACh != u';') return;
  TdxRtfColorCollection& colors = Importer()->DocumentProperties().FColors;
  if (FWasColor) {
    auto valid = [](int32_t AValue) { return AValue >= 0 && AValue <= 255; };
    // The check must come before the casts, which would turn -1 into a huge unsigned number and
    // corrupt the packed colour.
    if (!valid(R) || !valid(G) || !valid(B)) TdxRtfImporter::ThrowInvalidRtfFile();
    colors.Add(Opaque(static_cast<uint32_t>(R), static_cast<uint32_t>(G), static_cast<uint32_t>(B)));
  } else if (colors.Count() < 18) {
    // Count() is the index the new entry will get, so a table that opens with ";" stores the empty
    // colour at index 0. The bound keeps the read inside the palette's 18 entries.
    colors.Add(TdxRtfColorCollection::DefaultPalette[colors.Count()]);
  }
  FWasColor = false;
}

static_assert(FitsRtfDestinationObjectBytes<TdxFontTableDestination, TdxColorTableDestination>());
