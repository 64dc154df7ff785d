// The numbering definitions of the WordprocessingML writer: abstract lists, lists, their levels
// and level overrides.

#include <algorithm>
#include <cstdint>

#include "platform/core/String.h"
#include "richedit/formats/docx/WordProcessingMLBaseExporter.h"
#include "richedit/formats/docx/WordProcessingMLElementScope.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/NumberingListStyle.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/utils/UnitConverter.h"

using TNumberingScope = TdxWordProcessingMLElementScope;

// The three groups are written in the order the format demands: picture bullets, abstract lists,
// then the lists that refer to them. The root element's name depends on which of its two forms
// SelectValueText picks.
void TdxWordProcessingMLBaseExporter::ExportNumberingDefinitions() {
  TNumberingScope root(*this,
                       platform::ToUtf8(SelectValueText(TdxWordProcessingMLValue(u"numbering", u"lists"))));
  ExportPictureBulletDefinitions();
  ExportAbstractNumberingLists();
  ExportNumberingLists();
}

void TdxWordProcessingMLBaseExporter::ExportAbstractNumberingLists() {
  const TdxAbstractNumberingListCollection& lists = *Model().AbstractNumberingLists();
  // The position in the model's collection serves as the abstractNumId. ExportNumberingList writes
  // the same kind of index, so skipping or reordering entries here would make lists point at the
  // wrong definition.
  for (int32_t i = 0; i < lists.Count(); ++i) ExportAbstractNumberingList(*lists.GetItem(i), i);
}

void TdxWordProcessingMLBaseExporter::ExportNumberingLists() {
  const TdxNumberingListCollection& lists = *Model().NumberingLists();
  for (int32_t i = 0; i < lists.Count(); ++i) ExportNumberingList(*lists.GetItem(i), i);
}

// Writes the identifier and type, an optional link to a numbering style, and then the levels. The
// order of the elements is fixed by the format, so a new one must be put in its proper place and
// not simply at the end.
void TdxWordProcessingMLBaseExporter::ExportAbstractNumberingList(const TdxAbstractNumberingList& AList,
                                                                  int32_t AIndex) {
  TNumberingScope list(*this, "abstractNum");
  WriteMainIntegerAttribute("abstractNumId", AIndex);
  WriteValueElement("nsid", FormatListIdentifier(AList.GetId()));
  WriteValueElement("multiLevelType", ConvertNumberingType(TdxNumberingListHelper::GetListType(AList)));
  // A link to a numbering style that is not written would name an id no style has.
  const TdxNumberingListStyleCollection& styles = *Model().NumberingListStyles();
  // Checks both ends of the range before GetItem, so an unset index of -1 or one beyond the
  // collection counts as no style, just like a deleted one.
  const auto liveStyle = [&](int32_t AStyle) {
    return AStyle >= 0 && AStyle < styles.Count() && !styles.GetItem(AStyle)->Deleted();
  };
  // The two links exclude each other: numStyleLink is considered only when StyleLinkIndex is
  // negative. tmpl is written only together with a link and has to precede it.
  if (AList.StyleLinkIndex() >= 0) {
    if (liveStyle(AList.StyleLinkIndex())) {
      WriteValueElement("tmpl", FormatListIdentifier(TdxAbstractNumberingList::TemplateCode()));
      WriteValueElement("styleLink", GetNumberingStyleId(AList.StyleLinkIndex()));
    }
  } else if (AList.NumberingStyleReferenceIndex() >= 0 && liveStyle(AList.NumberingStyleReferenceIndex())) {
    WriteValueElement("tmpl", FormatListIdentifier(TdxAbstractNumberingList::TemplateCode()));
    WriteValueElement("numStyleLink", GetNumberingStyleId(AList.NumberingStyleReferenceIndex()));
  }
  // Levels are left out only if the list takes them from a style that will be there to supply
  // them. If that style is deleted or out of range, the list's own levels are written, so that it
  // does not end up with none.
  if (!(AList.UseStyleLevels() && liveStyle(AList.NumberingStyleReferenceIndex())))
    ExportListLevels(AList.OwnLevels());
}

void TdxWordProcessingMLBaseExporter::ExportNumberingList(const TdxNumberingList& AList, int32_t AIndex) {
  // A list whose abstract list is not in the document has nothing to name.
  const int32_t abstract = AList.AbstractNumberingListIndex();
  // Returning here does not renumber the lists after it, because each numId comes from the list's
  // position in the model and not from a count of the lists written.
  if (abstract < 0 || abstract >= Model().AbstractNumberingLists()->Count()) return;
  TNumberingScope list(*this, "num");
  WriteMainIntegerAttribute("numId", GetNumberingListId(AIndex));
  WriteIntegerValueElement("abstractNumId", abstract);
  ExportListLevelOverrides(AList.OwnLevels());
}

void TdxWordProcessingMLBaseExporter::ExportListLevels(const TdxListLevelCollection& ALevels) {
  for (int32_t i = 0; i < ALevels.Count(); ++i) ExportListLevel(*ALevels.GetItem(i), i);
}

// Serves both the levels of an abstract list and the full levels inside an lvlOverride. AIndex is
// the zero-based level, which is also the base for the restart level.
void TdxWordProcessingMLBaseExporter::ExportListLevel(const TdxAbstractListLevel& ALevel, int32_t AIndex) {
  TNumberingScope level(*this, "lvl");
  WriteMainIntegerAttribute("ilvl", AIndex);
  const int32_t templateCode = ALevel.ListLevelProperties()->TemplateCode();
  // A template code of 0 counts as unset and leaves the attribute out.
  if (templateCode != 0) WriteMainAttribute("tplc", FormatListIdentifier(templateCode));
  ExportListLevelProperties(ALevel, AIndex);
  ExportListLevelParagraphProperties(ALevel);
  ExportListLevelRunProperties(ALevel);
}

// Writes the children of lvl that come before pPr and rPr. Their sequence is set by the format,
// which is why the picture bullet and the legacy element stand between lvlText and lvlJc.
void TdxWordProcessingMLBaseExporter::ExportListLevelProperties(const TdxAbstractListLevel& ALevel,
                                                                int32_t AIndex) {
  const TdxListLevelProperties& properties = *ALevel.ListLevelProperties();
  WriteIntegerValueElement("start", properties.Start());
  ExportListLevelNumberFormat(properties.Format());
  // A value of 0 tells readers never to restart the numbering. Otherwise the model's relative
  // distance is turned into a level number: for index 2 and a distance of 1 the value is 1. With a
  // distance of 0 the element is left out and the format's default applies.
  if (properties.SuppressRestart())
    WriteIntegerValueElement("lvlRestart", 0);
  else if (properties.RelativeRestartLevel() != 0)
    WriteIntegerValueElement("lvlRestart", AIndex - properties.RelativeRestartLevel());
  // Only a TdxListLevel is asked for a linked paragraph style; for other kinds of level no pStyle
  // is written.
  if (dynamic_cast<const TdxListLevel*>(&ALevel)) {
    const int32_t style = ALevel.ParagraphStyleIndex();
    const TdxParagraphStyleCollection& styles = *Model().ParagraphStyles();
    // A deleted style is not written, so naming it would name an id no style has.
    if (style >= 0 && style < styles.Count() && !styles.GetItem(style)->Deleted())
      ExportListLevelParagraphStyle(style);
  }
  if (properties.ConvertPreviousLevelNumberingToDecimal()) WriteBooleanValueElement("isLgl", true);
  WriteValueElement("suff", ConvertListLevelSeparator(properties.Separator()));
  WriteValueElement("lvlText", ConvertDisplayFormat(properties.DisplayFormatString()));
  ExportListLevelPictureBullet(ALevel);
  if (properties.Legacy()) {
    // The scope ends with this block, so legacy is closed before lvlJc is written beside it.
    TNumberingScope legacy(*this, "legacy");
    WriteMainAttribute("legacy", u"1");
    WriteMainIntegerAttribute("legacyIndent", Twips(properties.LegacyIndent()));
    WriteMainIntegerAttribute("legacySpace", Twips(properties.LegacySpace()));
  }
  WriteValueElement("lvlJc", ConvertListNumberAlignment(properties.Alignment()));
}

void TdxWordProcessingMLBaseExporter::ExportListLevelNumberFormat(TdxRichEditNumberingFormat AFormat) {
  WriteValueElement("numFmt", ConvertNumberingFormat(AFormat));
}

void TdxWordProcessingMLBaseExporter::ExportListLevelParagraphStyle(int32_t AStyleIndex) {
  WriteValueElement("pStyle", GetParagraphStyleId(AStyleIndex));
}

void TdxWordProcessingMLBaseExporter::ExportListLevelParagraphProperties(const TdxAbstractListLevel& ALevel) {
  TNumberingScope properties(*this, "pPr");
  // The model keeps a level's tab stops in its paragraph properties' indents only, so no tabs
  // element follows.
  ExportParagraphPropertyElements(ALevel.ParagraphProperties()->Info(), false, nullptr, nullptr);
}

void TdxWordProcessingMLBaseExporter::ExportListLevelRunProperties(const TdxAbstractListLevel& ALevel) {
  TNumberingScope properties(*this, "rPr");
  ExportCharacterPropertyElements(ALevel.CharacterProperties()->Info());
}

// Levels that change nothing are skipped, and a reader takes those from the abstract list. The
// index i still counts them, so the ilvl of a later override stays right.
void TdxWordProcessingMLBaseExporter::ExportListLevelOverrides(const TdxListLevelCollection& ALevels) {
  for (int32_t i = 0; i < ALevels.Count(); ++i) {
    const TdxAbstractListLevel& level = *ALevels.GetItem(i);
    if (level.OverrideStart() || dynamic_cast<const TdxOverrideListLevel*>(&level))
      ExportListLevelOverride(level, i);
  }
}

void TdxWordProcessingMLBaseExporter::ExportListLevelOverride(const TdxAbstractListLevel& ALevel,
                                                              int32_t AIndex) {
  TNumberingScope element(*this, "lvlOverride");
  WriteMainIntegerAttribute("ilvl", AIndex);
  // The two parts are independent: a level may give a new start, a complete definition, or both.
  // If both are present, startOverride has to come before lvl.
  if (ALevel.OverrideStart()) ExportStartOverride(ALevel.NewStart());
  if (dynamic_cast<const TdxOverrideListLevel*>(&ALevel)) ExportListLevel(ALevel, AIndex);
}

void TdxWordProcessingMLBaseExporter::ExportStartOverride(int32_t ANewStart) {
  WriteIntegerValueElement("startOverride", ANewStart);
}

String TdxWordProcessingMLBaseExporter::FormatListIdentifier(int32_t AValue) {
  // The step through uint32_t keeps a negative value from being sign-extended to 64 bits: -1 gives
  // "FFFFFFFF" and not sixteen digits.
  String text = platform::IntToHex(static_cast<int64_t>(static_cast<uint32_t>(AValue)), 8);
  for (Char& c : text) c = platform::AsciiUpperCase(c);
  return text;
}

String TdxWordProcessingMLBaseExporter::ConvertNumberingType(TdxRichEditNumberingType AType) const {
  // Bullet is passed as the fallback for a type that has no entry in the table; the number format
  // and alignment conversions below pass Decimal and Left in the same way.
  return SelectValueText(NumberingTypeTable().GetValueDef(AType, TdxRichEditNumberingType::Bullet));
}

String TdxWordProcessingMLBaseExporter::ConvertNumberingFormat(TdxRichEditNumberingFormat AFormat) const {
  return SelectValueText(NumberingFormatTable().GetValueDef(AFormat, TdxRichEditNumberingFormat::Decimal));
}

String TdxWordProcessingMLBaseExporter::ConvertListNumberAlignment(TdxListNumberAlignment AAlignment) const {
  return SelectValueText(ListNumberAlignmentTable().GetValueDef(AAlignment, TdxListNumberAlignment::Left));
}

String TdxWordProcessingMLBaseExporter::ConvertListLevelSeparator(Char ASeparator) const {
  const TdxCharValueTable& table = ListLevelSeparatorTable();
  const auto found = table.find(ASeparator);
  // A separator that is not in the table is written as "nothing", so no gap follows the number.
  return found == table.end() ? String(u"nothing") : SelectValueText(found->second);
}

// Scans once from left to right. "%0:s.%1:s" becomes "%1.%2", since the model counts levels from 0
// and the file from 1. "%s.%s" gives the same result because arguments without an index are taken
// in turn.
String TdxWordProcessingMLBaseExporter::ConvertDisplayFormat(const String& AFormat) {
  // The model's format places its level numbers as string arguments: "%" [index ":"] ["-"]
  // [width] ["." precision] "s". Each becomes the level placeholder %1 to %9; a "%" that starts
  // no such placeholder is the character itself, so a stray one never fails the export.
  String result;
  int32_t nextArgument = 0;
  const size_t count = AFormat.size();
  // Reads at most nine digits, moves APos past them and reports whether there were any. The limit
  // keeps the value within 32 bits, so the later conversion to int32_t cannot overflow.
  const auto digits = [&](size_t& APos, int64_t& AValue) {
    const size_t start = APos;
    AValue = 0;
    while (APos < count && AFormat[APos] >= u'0' && AFormat[APos] <= u'9' && APos - start < 9)
      AValue = AValue * 10 + (AFormat[APos++] - u'0');
    return APos > start;
  };
  for (size_t i = 0; i < count; ++i) {
    const Char c = AFormat[i];
    if (c != u'%') {
      result += c;
      continue;
    }
    // A doubled "%" is the escaped form of a single one; both characters are consumed so that the
    // second cannot begin a placeholder.
    if (i + 1 < count && AFormat[i + 1] == u'%') {
      result += u'%';
      ++i;
      continue;
    }
    size_t pos = i + 1;
    int64_t argument = nextArgument, number = 0, width = 0;
    const size_t afterPercent = pos;
    // Digits are an index only if a colon follows. In "%5s" there is none, so the position goes
    // back and the same 5 is read again as the width.
    if (digits(pos, number) && pos < count && AFormat[pos] == u':') {
      argument = number;
      ++pos;
    } else {
      pos = afterPercent;
    }
    const bool left = pos < count && AFormat[pos] == u'-';
    if (left) ++pos;
    digits(pos, width);
    if (pos < count && AFormat[pos] == u'.') {
      ++pos;
      // The precision is read only to get past it; it has no effect on the output.
      int64_t precision = 0;
      digits(pos, precision);
    }
    // Nine levels exist, so arguments 0 to 8 are accepted. Anything else, "%9:s" or "%d" for
    // example, falls to the other branch.
    if (pos < count && (AFormat[pos] == u's' || AFormat[pos] == u'S') && argument >= 0 && argument <= 8) {
      String placeholder = String(u"%").append(platform::IntToStr(static_cast<int32_t>(argument + 1)));
      width = std::min<int64_t>(width, 64);  // a width from a damaged file must not fill memory
      // The width counts the placeholder's own two characters. "%1:-5s" gives "%2" followed by
      // three spaces, and without the minus the spaces come first. A width below 2 adds nothing.
      const auto padding =
          static_cast<size_t>(std::max<int64_t>(0, width - static_cast<int64_t>(placeholder.size())));
      result += left ? placeholder + String(padding, u' ') : String(padding, u' ') + placeholder;
      // An explicit index also moves the running one: in "%2:s%s" the second placeholder is
      // argument 3, so the result is "%3%4".
      nextArgument = static_cast<int32_t>(argument) + 1;
      i = pos;
    } else {
      // Only the "%" is consumed here. As i has not moved, the characters after it are scanned
      // again as ordinary text, and "100%" or "%d" comes out unchanged.
      result += u'%';
    }
  }
  return result;
}
