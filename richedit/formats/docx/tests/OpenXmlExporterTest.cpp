/*
 * Pins down the exact markup the DOCX exporter writes for text, formatting, fields, sections,
 * permissions, frames, pictures and table settings. The fixture owns a model and an exporter;
 * Write lends the exporter a temporary XML writer, runs a callback and returns what appeared
 * between the root's tags. Tests set up the model or a detached formatting value first, then
 * mostly compare whole strings, so the order of elements and attributes counts as much as their
 * content. The exporter is not renewed between Write calls of one test, so its state carries over.
 * The closing test sends converted words back through the value tables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "platform/core/Base64.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Picture.h"
#include "platform/xml/XmlWriter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Writes through the DOCX dialect into a root element that declares the namespace, so the
// markup under test reads without its declaration.
class OpenXmlMarkup : public ::testing::Test {
 protected:
  // Each call has its own stream and writer but shares FExporter, so earlier calls in the same
  // test can influence later output. Content that writes nothing returns an empty string.
  std::string Write(const std::function<void(TdxOpenXmlExporter&)>& AContent) {
    platform::MemoryStream stream;
    {
      // The inner block ends the writer's life before the stream's bytes are read.
      platform::XmlWriter writer(stream);
      writer.StartDocument();
      writer.StartElement("w", "root", platform::ToUtf8(TdxOpenXmlExporter::WordProcessingNamespace));
      writer.WriteString(std::string_view(""));  // closes the start tag: the root never self-closes
      // The exporter is handed the address of a local writer that is gone once the block ends.
      // Markup must therefore be produced inside AContent, or after another writer has been set.
      FExporter.SetDocumentContentWriter(&writer);
      AContent(FExporter);
      writer.EndDocument();
    }
    const std::string text(stream.Data().begin(), stream.Data().end());
    // The search for '>' starts at the root tag because the XML declaration before it ends in a
    // '>' too. Adding 1 steps past the bracket, so the result starts with the first character of
    // content.
    const size_t start = text.find('>', text.find("<w:root")) + 1;
    const size_t end = text.rfind("</w:root>");
    return text.substr(start, end - start);
  }

  // A clone of the cached default, so setters leave the shared item alone. Nothing counts as set
  // in it yet: exported untouched it gives no markup, and a property appears once its setter has
  // run, even with a value such as false or None.
  std::unique_ptr<TdxCharacterFormattingBase> Characters() {
    return TdxDocumentCache::Of(&FModel).CharacterFormattingCache()->DefaultItem().CreateClone();
  }
  std::unique_ptr<TdxParagraphFormattingBase> Paragraphs() {
    return TdxDocumentCache::Of(&FModel).ParagraphFormattingCache()->DefaultItem().CreateClone();
  }
  // Setters take model units while the expected markup counts twips, 1440 to the inch. Converting
  // here keeps the tests independent of the model's unit.
  int32_t FromTwips(int32_t ATwips) { return FModel.UnitConverter()->TwipsToModelUnits(ATwips); }

  // Must stay ahead of FExporter: members are built in declaration order and destroyed in reverse,
  // so the model outlives the exporter that points to it.
  TdxDocumentModel FModel;
  TdxOpenXmlExporter FExporter{&FModel, nullptr};
};

// A zero alpha byte gives "auto" whatever the other bytes are, as 0x00FFFFFF shows. Otherwise
// alpha is dropped and the digits are padded: 0xFF0A0B0C becomes "0A0B0C", not "A0B0C".
TEST_F(OpenXmlMarkup, ColoursAreAutoOrSixUpperCaseDigits) {
  EXPECT_EQ(TdxWordProcessingMLBaseExporter::ConvertColor(0), u"auto");
  EXPECT_EQ(TdxWordProcessingMLBaseExporter::ConvertColor(0x00FFFFFF), u"auto");
  EXPECT_EQ(TdxWordProcessingMLBaseExporter::ConvertColor(0xFFFF8000), u"FF8000");
  EXPECT_EQ(TdxWordProcessingMLBaseExporter::ConvertColor(0xFF0A0B0C), u"0A0B0C");
}

TEST_F(OpenXmlMarkup, RunTextIsCutAtTabsAndBreaks) {
  // Tab, 0x0B, 0x0C and 0x0E end the current w:t and become elements of their own, while other
  // control characters vanish. The preserve mark appears for a trailing space or a double one, but
  // not for the single inner space of "a b". A lone surrogate is replaced by U+FFFD, whose UTF-8
  // bytes are EF BF BD; that literal is split so that the following "b" is not read as part of the
  // hex escape.
  const struct {
    String Text;
    std::string Markup;
  } cases[] = {
      {u"a\tb", "<w:t>a</w:t><w:tab/><w:t>b</w:t>"},
      {u"\t", "<w:tab/>"},
      {u"a\x0C", "<w:t>a</w:t><w:br w:type=\"page\"/>"},
      {u"\x0B", "<w:br w:type=\"textWrapping\"/>"},
      {u"\x0E", "<w:br w:type=\"column\"/>"},
      {u"a ", "<w:t xml:space=\"preserve\">a </w:t>"},
      {u"a b", "<w:t>a b</w:t>"},
      {u"a  b", "<w:t xml:space=\"preserve\">a  b</w:t>"},
      {u"\x01\x02", ""},
      // The noncharacters, which a part cannot hold either (spelt "_xFFFF_" they read back as text).
      {String(u"a") + Char(0xFFFF) + Char(0xFFFE) + u"b", "<w:t>ab</w:t>"},
      {u"x<&>", "<w:t>x&lt;&amp;&gt;</w:t>"},
      {String(u"a") + Char(0xD800) + u"b",
       "<w:t>a\xEF\xBF\xBD"
       "b</w:t>"},  // a lone surrogate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    // ExportRunText writes only the contents of a run, so no w:r surrounds the expected markup.
    EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportRunText(c.Text); }), c.Markup);
  }
}

TEST_F(OpenXmlMarkup, FieldCodesAreWrittenAsInstructionText) {
  EXPECT_EQ(Write([](TdxOpenXmlExporter& e) {
              // Setting the depth by hand stands in for an open field code; above zero, text goes
              // to w:instrText instead of w:t. The space rule is the same, so " PAGE " gets the
              // preserve mark.
              e.SetFieldCodeDepth(1);
              e.ExportRunText(u" PAGE ");
            }),
            "<w:instrText xml:space=\"preserve\"> PAGE </w:instrText>");
}

TEST_F(OpenXmlMarkup, RunPropertiesInSchemaOrder) {
  auto p = Characters();
  // With nothing set and style index 0 there must be no empty w:rPr. A nonzero index is enough to
  // create one, and 3 becomes the style id "C3".
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportRunProperties(*p, 0); }), "");
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportRunProperties(*p, 3); }),
            "<w:rPr><w:rStyle w:val=\"C3\"/></w:rPr>");
  p->SetFontName(u"Arial");
  p->SetFontBold(true);
  // False and None are written out as 0 because they were set; an explicit "off" has to be able to
  // override an inherited "on".
  p->SetFontItalic(false);
  p->SetFontStrikeoutType(TdxRichEditStrikeoutType::None);
  p->SetForeColor(0xFFFF0000);
  // The size is held doubled, which matches w:sz in half-points: 24 stands for 12 points and is
  // written unchanged.
  p->SetDoubleFontSize(24);
  // This underline style is written as plain "single", so the expected markup does not carry the
  // member's name.
  p->SetFontUnderlineType(TdxRichEditUnderlineType::DashSmallGap);
  // A background of 0 still writes an element, "nil" with an automatic fill. Transparent white
  // behaves differently, as the next test shows.
  p->SetBackColor(0);
  p->SetScript(TdxCharacterFormattingScript::Superscript);
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportRunProperties(*p, 0); }),
            "<w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/><w:b w:val=\"1\"/><w:i w:val=\"0\"/>"
            "<w:strike w:val=\"0\"/><w:color w:val=\"FF0000\"/><w:sz w:val=\"24\"/><w:u w:val=\"single\"/>"
            "<w:shd w:val=\"nil\" w:fill=\"auto\"/><w:vertAlign w:val=\"superscript\"/></w:rPr>");
}

TEST_F(OpenXmlMarkup, UnderlineWordsAndBackgrounds) {
  auto p = Characters();
  p->SetFontUnderlineType(TdxRichEditUnderlineType::Single);
  // Words-only turns Single into "words". It has no effect on Double further down, which is
  // written as "double" although the flag is still set.
  p->SetUnderlineWordsOnly(true);
  p->SetUnderlineColor(0xFF00FF00);
  // Transparent white writes no w:shd at all, unlike the 0 of the previous test.
  p->SetBackColor(0x00FFFFFF);
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportCharacterPropertyElements(*p); }),
            "<w:u w:val=\"words\" w:color=\"00FF00\"/>");
  p->SetFontUnderlineType(TdxRichEditUnderlineType::Double);
  p->SetBackColor(0xFF112233);
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportCharacterPropertyElements(*p); }),
            "<w:u w:val=\"double\" w:color=\"00FF00\"/><w:shd w:val=\"clear\" w:fill=\"112233\"/>");
}

TEST_F(OpenXmlMarkup, ParagraphSpacingAndIndentation) {
  // With lineRule "auto" the line value counts 240ths of a line: Double gives 2 x 240 = 480 and
  // 1.15 gives 276. With "exact" it counts twips, so 12 points give 12 x 20 = 240. The -1 is just
  // a marker, replaced in the loop by 12 points in model units, which the static table can't
  // express.
  const struct {
    TdxRichEditParagraphLineSpacing Type;
    float Value;
    std::string Markup;
  } spacings[] = {
      {TdxRichEditParagraphLineSpacing::Double, 0, "<w:spacing w:lineRule=\"auto\" w:line=\"480\"/>"},
      {TdxRichEditParagraphLineSpacing::Multiple, 1.15f, "<w:spacing w:lineRule=\"auto\" w:line=\"276\"/>"},
      {TdxRichEditParagraphLineSpacing::Exactly, -1, "<w:spacing w:lineRule=\"exact\" w:line=\"240\"/>"},
  };
  for (const auto& s : spacings) {
    // A new clone for each row keeps one row's spacing from leaking into the next.
    auto p = Paragraphs();
    p->SetLineSpacingType(s.Type);
    p->SetLineSpacing(s.Value >= 0 ? s.Value : FModel.UnitConverter()->PointsToModelUnitsF(12));
    EXPECT_EQ(
        Write([&](TdxOpenXmlExporter& e) { e.ExportParagraphPropertyElements(*p, false, nullptr, {}); }),
        s.Markup);
  }
  auto p = Paragraphs();
  p->SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
  p->SetFirstLineIndent(FromTwips(360));
  p->SetLeftIndent(FromTwips(720));
  // Set to false, this leaves no trace in the markup, unlike bold or italic on a run.
  p->SetPageBreakBefore(false);
  // Outline levels count from 1 in the model and from 0 in the file, so 1 is written as "0". Level
  // 0 means no outline level, and the second half expects no w:outlineLvl for it.
  p->SetOutlineLevel(1);
  p->SetBackColor(0);
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportParagraphPropertyElements(*p, false, nullptr, {}); }),
            "<w:shd w:val=\"clear\" w:fill=\"auto\"/><w:ind w:hanging=\"360\" w:left=\"720\"/>"
            "<w:outlineLvl w:val=\"0\"/>");
  // The stored indent is still 360 twips, but type None makes the exporter write firstLine "0".
  // The left indent set earlier stays at 720.
  p->SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::None);
  p->SetPageBreakBefore(true);
  p->SetOutlineLevel(0);
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportParagraphPropertyElements(*p, false, nullptr, {}); }),
            "<w:pageBreakBefore w:val=\"1\"/><w:shd w:val=\"clear\" w:fill=\"auto\"/>"
            "<w:ind w:firstLine=\"0\" w:left=\"720\"/>");
}

TEST_F(OpenXmlMarkup, BordersAndTabs) {
  auto p = Paragraphs();
  TdxBorderInfo border;
  border.SetStyle(TdxBorderLineStyle::Double);
  // Border widths are written in eighths of a point, so 1 point becomes w:sz "8".
  border.SetWidth(FModel.UnitConverter()->PointsToModelUnits(1));
  border.SetColor(0xFF0000FF);
  p->SetBottomBorder(border);
  TdxTabFormattingInfo tabs;
  // Added out of order on purpose: the markup lists tabs by position, so 720 comes first. The
  // position 40000 is capped at 31680 twips, which is 22 inches.
  tabs.Add(
      TdxTabInfo(FromTwips(40000), TdxRichEditTabAlignmentType::Right, TdxRichEditTabLeaderType::MiddleDots));
  // The last argument makes this a cleared tab, so its alignment is written as "clear" instead of
  // "left".
  tabs.Add(
      TdxTabInfo(FromTwips(720), TdxRichEditTabAlignmentType::Left, TdxRichEditTabLeaderType::None, true));
  // Default tabs are skipped. With nothing else in the list, as in the second check, even the
  // enclosing w:tabs is left out.
  tabs.Add(TdxTabInfo::CreateDefault(FromTwips(1440)));
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportParagraphPropertyElements(*p, false, &tabs, {}); }),
            "<w:pBdr><w:bottom w:val=\"double\" w:sz=\"8\" w:space=\"0\" w:shadow=\"0\" w:frame=\"0\" "
            "w:color=\"0000FF\"/></w:pBdr><w:tabs><w:tab w:val=\"clear\" w:pos=\"720\" w:leader=\"none\"/>"
            "<w:tab w:val=\"right\" w:pos=\"31680\" w:leader=\"middleDot\"/></w:tabs>");
  TdxTabFormattingInfo defaults;
  defaults.Add(TdxTabInfo::CreateDefault(FromTwips(720)));
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportTabs(defaults); }), "");
}

TEST_F(OpenXmlMarkup, ParagraphsWithoutPropertiesHaveNoParagraphProperties) {
  FModel.MainPieceTable()->InsertText(0, u"x");
  // The walk adds no w:sectPr for the untouched section, although ExportSectionProperties writes
  // one when called directly.
  std::string markup = Write([&](TdxOpenXmlExporter& e) { e.Export(); });
  EXPECT_EQ(markup, "<w:p><w:r><w:t>x</w:t></w:r></w:p>");
}

TEST_F(OpenXmlMarkup, TheWalkWritesRunAndParagraphProperties) {
  TdxSimplePieceTable& table = *FModel.MainPieceTable();
  // The text goes in first so that run 0 is the one holding "x" when it is made bold.
  table.InsertText(0, u"x");
  static_cast<TdxTextRunBase*>(table.Runs()->GetItem(0))->SetFontBold(true);
  // Justify is spelt "both" in the file. The walk puts w:pPr ahead of the runs, and the run's own
  // w:rPr ahead of its text.
  table.Paragraphs()->GetItem(0)->ParagraphProperties()->SetAlignment(TdxRichEditParagraphAlignment::Justify);
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.Export(); }),
            "<w:p><w:pPr><w:jc w:val=\"both\"/></w:pPr><w:r><w:rPr><w:b "
            "w:val=\"1\"/></w:rPr><w:t>x</w:t></w:r></w:p>");
}

TEST_F(OpenXmlMarkup, ListParagraphsGetTheirNumbering) {
  // A paragraph is in a list only when the list exists and its level numbers.
  TdxDefaultNumberingListHelper::InsertNumberingLists(&FModel, *FModel.UnitConverter(), 720);
  // Three lists are added, but only index 0 is used below. List indices count from 0 and w:numId
  // from 1, so index 0 is written as "1"; the level index 2 goes out unchanged.
  for (int32_t i = 0; i < 3; ++i)
    FModel.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&FModel, i));
  TdxSimpleParagraph& paragraph = *FModel.MainPieceTable()->Paragraphs()->GetItem(0);
  paragraph.SetNumberingListIndexCore(0);
  paragraph.SetListLevelIndexCore(2);
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportParagraphProperties(paragraph); }),
            "<w:pPr><w:numPr><w:ilvl w:val=\"2\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>");
  // The index -2 is written as w:numId "0" rather than left out, so the file says outright that
  // the paragraph has no numbering.
  paragraph.SetNumberingListIndexCore(-2);  // numbering switched off against the style's list
  paragraph.SetListLevelIndexCore(0);
  // Set last but written first: w:keepNext precedes w:numPr whatever the order of the setters.
  paragraph.ParagraphProperties()->SetKeepWithNext(true);
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportParagraphProperties(paragraph); }),
            "<w:pPr><w:keepNext w:val=\"1\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"0\"/></w:numPr>"
            "</w:pPr>");
}

TEST_F(OpenXmlMarkup, NestedFieldsCountTheirCodeDepth) {
  TdxSimplePieceTable& table = *FModel.MainPieceTable();
  table.InsertText(0, u"A B C");
  // Making a field inserts marks that take up positions. "A B C" has B at 2 to 3; afterwards
  // begin, B, separate and end fill 2 to 5, the space moves to 6 and C to 7. The outer code is
  // therefore 0 to 7 with a result of length 1, and the inner field has to be made first for these
  // numbers to hold.
  TdxField* inner = table.CreateFieldWithResult(2, 3, 0);  // "B" becomes a code
  table.CreateFieldWithResult(0, 7, 1);                    // "A {B} " a code, "C" the result
  // Shows up as an attribute on the inner begin mark alone; the outer begin mark stays bare.
  inner->SetDisableUpdate(true);
  EXPECT_EQ(
      Write([&](TdxOpenXmlExporter& e) { e.Export(); }),
      "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">A "
      "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"begin\" w:disableUpdate=\"1\"/></w:r><w:r>"
      "<w:instrText>B</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r>"
      "<w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> </w:instrText></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>C</w:t></w:r><w:r>"
      "<w:fldChar w:fldCharType=\"end\"/></w:r></w:p>");
}

TEST_F(OpenXmlMarkup, ADefaultSectionWritesItsTypeAndAFullPageMargin) {
  const TdxSection& section = *static_cast<TdxSection*>(FModel.Sections()->GetItem(0));
  const TdxMarginsInfo& m = section.Margins()->Info();
  // Expected margins are computed from the model's own defaults instead of being spelt out, so a
  // change of those defaults does not break the test.
  const auto twips = [&](int32_t v) { return std::to_string(FModel.UnitConverter()->ModelUnitsToTwips(v)); };
  // A default page writes no w:pgSz, but the margin element comes out with its seven attributes.
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportSectionProperties(section); }),
            "<w:sectPr><w:type w:val=\"nextPage\"/><w:pgMar w:left=\"" + twips(m.Left()) + "\" w:right=\"" +
                twips(m.Right()) + "\" w:top=\"" + twips(m.Top()) + "\" w:bottom=\"" + twips(m.Bottom()) +
                "\" w:header=\"" + twips(m.HeaderOffset()) + "\" w:footer=\"" + twips(m.FooterOffset()) +
                "\" w:gutter=\"" + twips(m.Gutter()) + "\"/></w:sectPr>");
}

TEST_F(OpenXmlMarkup, ALandscapePageOfDefaultSizeWritesOnlyItsOrientation) {
  auto& section = *static_cast<TdxSection*>(FModel.Sections()->GetItem(0));
  section.Page()->SetLandscape(true);
  // Width and height stay out of w:pgSz while the size is the default. The rest of the section is
  // left to the other tests, so only this stretch is searched for and the markup is printed on
  // failure.
  const std::string markup = Write([&](TdxOpenXmlExporter& e) { e.ExportSectionProperties(section); });
  EXPECT_NE(markup.find("<w:type w:val=\"nextPage\"/><w:pgSz w:orient=\"landscape\"/><w:pgMar"),
            std::string::npos)
      << markup;
}

TEST_F(OpenXmlMarkup, ChangedSectionSettingsAreWrittenAgainstTheDefaults) {
  auto& section = *static_cast<TdxSection*>(FModel.Sections()->GetItem(0));
  section.GeneralSettings()->SetStartType(TdxRichEditSectionStartType::Continuous);
  // Turning continuation off is what brings w:pgNumType with a start number into the markup.
  section.PageNumbering()->SetContinueNumbering(false);
  section.GeneralSettings()->SetDifferentFirstPage(true);
  section.FootNote()->SetNumberingFormat(TdxRichEditNumberingFormat::LowerRoman);
  const std::string markup = Write([&](TdxOpenXmlExporter& e) { e.ExportSectionProperties(section); });
  const TdxPageNumberingInfo& numbering = section.PageNumbering()->Info();
  // Compares what comes before the margins: footnote settings have to stand ahead of the section
  // type, though they were set last.
  EXPECT_EQ(markup.substr(0, markup.find("<w:pgMar")),
            "<w:sectPr><w:footnotePr><w:numFmt w:val=\"lowerRoman\"/></w:footnotePr><w:type "
            "w:val=\"continuous\"/>");
  // Including the closing tag in the search shows that the page number and title page elements
  // come last, in this order.
  EXPECT_NE(markup.find("<w:pgNumType w:start=\"" + std::to_string(numbering.FirstPageNumber()) +
                        "\"/><w:titlePg w:val=\"1\"/></w:sectPr>"),
            std::string::npos)
      << markup;
}

TEST_F(OpenXmlMarkup, RangePermissionsGetIdentifiersInTheOrderTheyStart) {
  // The third permission is never started, so ending it must write nothing. Ending b a second time
  // writes nothing either, because an identifier is given up with its first end.
  TdxRangePermission a(FModel.MainPieceTable()), b(FModel.MainPieceTable()), never(FModel.MainPieceTable());
  // One start may name both a user and a group. The group "Everyone" is written in lower case,
  // while "Reviewers" keeps its spelling.
  a.SetUserName(u"ann");
  a.SetGroup(u"Everyone");
  b.SetGroup(u"Reviewers");
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) {
              e.ExportRangePermissionStart(a);
              e.ExportRangePermissionStart(b);
              e.ExportRangePermissionEnd(never);
              e.ExportRangePermissionEnd(a);
              e.ExportRangePermissionEnd(b);
              e.ExportRangePermissionEnd(b);
            }),
            "<w:permStart w:id=\"0\" w:ed=\"ann\" w:edGrp=\"everyone\"/><w:permStart w:id=\"1\" "
            "w:edGrp=\"Reviewers\"/><w:permEnd w:id=\"0\"/><w:permEnd w:id=\"1\"/>");
}

TEST_F(OpenXmlMarkup, APartWithoutArchiveRaisesTheInternalError) {
  // No archive has been set at this point, so there is nowhere to put the part and the call must
  // throw instead of dropping it silently.
  EXPECT_ANY_THROW(FExporter.ExportPartCompressed(u"word/document.xml", [](platform::XmlWriter&) {}));
  platform::MemoryStream target;
  TdxInternalZipArchive archive(target);
  FExporter.SetArchive(&archive);
  FExporter.ExportPartCompressed(u"word/document.xml", [&](platform::XmlWriter& w) {
    // The callback has to pass the part's writer on to the exporter, since WriteEmptyElement
    // writes through the document content writer and not through an argument.
    FExporter.SetDocumentContentWriter(&w);
    FExporter.WriteEmptyElement("document");
  });
  // The archive must be finished before the bytes are opened, because a zip reader needs the
  // directory that is written at the end.
  archive.Finish();
  platform::ZipReader reader(target.Data());
  const std::vector<uint8_t> part = reader.Extract(u"word/document.xml");
  const std::string text(part.begin(), part.end());
  EXPECT_NE(text.find("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"), std::string::npos);
  // Nobody asks for the namespace here: it is declared on the element because the w prefix has not
  // been bound yet. This is the declaration Write keeps out of the other tests.
  EXPECT_NE(
      text.find("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>"),
      std::string::npos);
}

}  // namespace

namespace {

TEST_F(OpenXmlMarkup, PositionAndTableValuesFallBackToTheirDefaults) {
  struct Case {
    String Written;
    const char16_t* Expected;
  };
  // The cast values 200, 9 and 40 lie outside the named members and get the converter's default
  // word. The converters that take integers differ when out of range: alignments 0 and 6 give an
  // empty word, whereas wrap type -1 gives "auto".
  const Case cases[] = {
      {FExporter.ConvertTableRowAlignment(TdxRichEditTableRowAlignment::Both), u"center"},
      {FExporter.ConvertTableRowAlignment(TdxRichEditTableRowAlignment::Right), u"right"},
      {FExporter.ConvertTableRowAlignment(static_cast<TdxRichEditTableRowAlignment>(200)), u"left"},
      {FExporter.ConvertMergingState(TdxMergingState::None), u"restart"},
      {FExporter.ConvertMergingState(TdxMergingState::Continue), u"continue"},
      {FExporter.ConvertHorizontalAlignMode(TdxHorizontalAlignMode::None), u"left"},
      {FExporter.ConvertVerticalAlignMode(TdxVerticalAlignMode::None), u"bottom"},
      {FExporter.ConvertHorizontalAnchorType(TdxHorizontalAnchorTypes::Column), u"text"},
      {FExporter.ConvertVerticalAnchorType(static_cast<TdxVerticalAnchorTypes>(9)), u"margin"},
      {FExporter.ConvertTableLayoutType(TdxRichEditTableLayoutType::Fixed), u"fixed"},
      {FExporter.ConvertConditionalTableStyleType(
           static_cast<TdxRichEditConditionalTableStyleFormattingType>(40)),
       u"wholeTable"},
      {FExporter.ConvertConditionalTableStyleType(
           TdxRichEditConditionalTableStyleFormattingType::TopRightCell),
       u"neCell"},
      {FExporter.ConvertWidthUnitType(TdxWidthUnitType::Auto), u"auto"},
      {FExporter.ConvertHeightUnitType(TdxHeightUnitType::Minimum), u"atLeast"},
      {FExporter.ConvertTextDirection(TdxTextDirection::BottomToTopLeftToRight), u"btLr"},
      {TdxWordProcessingMLBaseExporter::ConvertHorizontalAlignment(0), u""},
      {TdxWordProcessingMLBaseExporter::ConvertHorizontalAlignment(2), u"center"},
      {TdxWordProcessingMLBaseExporter::ConvertHorizontalAlignment(5), u"outside"},
      {TdxWordProcessingMLBaseExporter::ConvertHorizontalAlignment(6), u""},
      {TdxWordProcessingMLBaseExporter::ConvertVerticalAlignment(3), u"bottom"},
      {TdxWordProcessingMLBaseExporter::ConvertHorizontalAnchor(0), u"page"},
      {TdxWordProcessingMLBaseExporter::ConvertHorizontalAnchor(3), u"margin"},
      {TdxWordProcessingMLBaseExporter::ConvertVerticalAnchor(1), u"text"},
      {TdxWordProcessingMLBaseExporter::ConvertWrapType(0), u"none"},
      {TdxWordProcessingMLBaseExporter::ConvertWrapType(1), u"notBeside"},
      {TdxWordProcessingMLBaseExporter::ConvertWrapType(4), u"around"},
      {TdxWordProcessingMLBaseExporter::ConvertWrapType(-1), u"auto"},
  };
  // The index is the only label a failing row gets.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].Written, cases[i].Expected) << i;
}

TEST_F(OpenXmlMarkup, FramesWriteTheirSetAttributesInOrder) {
  TdxSimplePieceTable& table = *FModel.MainPieceTable();
  table.InsertText(0, u"x");
  TdxSimpleParagraph& paragraph = *table.Paragraphs()->GetItem(0);
  // Creates the frame object that FrameProperties is dereferenced for on the next line, so it has
  // to come first.
  paragraph.CreateFrameProperties();
  TdxFrameProperties& frame = *paragraph.FrameProperties();
  frame.SetWidth(FromTwips(2880));
  frame.SetHorizontalRule(TdxParagraphFrameHorizontalRule::Exact);
  frame.SetTextWrapType(TdxParagraphFrameTextWrapType::NotBeside);
  // The horizontal anchor is set before the vertical one, yet w:vAnchor is written first:
  // attribute order belongs to the exporter, not to the setters. Paragraph is spelt "text" in the
  // file.
  frame.SetHorizontalPositionType(TdxParagraphFrameHorizontalPositionType::Page);
  frame.SetVerticalPositionType(TdxParagraphFrameVerticalPositionType::Paragraph);
  frame.SetHorizontalPositionAlignment(TdxParagraphFrameHorizontalPositionAlignment::Center);
  frame.SetY(FromTwips(144));
  // None suppresses the alignment attribute, so the frame is described by y alone.
  frame.SetVerticalPositionAlignment(TdxParagraphFrameVerticalPositionAlignment::None);
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.Export(); }),
            "<w:p><w:pPr><w:framePr w:w=\"2880\" w:hRule=\"exact\" w:wrap=\"notBeside\" w:vAnchor=\"text\" "
            "w:hAnchor=\"page\" w:xAlign=\"center\" w:y=\"144\"/></w:pPr><w:r><w:t>x</w:t></w:r></w:p>");
  // Unlike None, Inline is written, and the y distance stays beside it. Taking the horizontal
  // alignment back to None removes w:xAlign again.
  frame.SetVerticalPositionAlignment(TdxParagraphFrameVerticalPositionAlignment::Inline);
  frame.SetHorizontalPositionAlignment(TdxParagraphFrameHorizontalPositionAlignment::None);
  const std::string markup = Write([&](TdxOpenXmlExporter& e) { e.ExportFrameProperties(frame); });
  EXPECT_EQ(markup.find("xAlign"), std::string::npos);
  EXPECT_NE(markup.find("w:y=\"144\" w:yAlign=\"inline\"/>"), std::string::npos);
}

TEST_F(OpenXmlMarkup, AFramePlacedByDistancesIsWrittenWithoutAnAlignment) {
  // A new frame's value is left aligned and inline; another reader would place the frame by
  // those instead of by x and y if they were written.
  TdxSimplePieceTable& table = *FModel.MainPieceTable();
  table.InsertText(0, u"x");
  TdxSimpleParagraph& paragraph = *table.Paragraphs()->GetItem(0);
  paragraph.CreateFrameProperties();
  TdxFrameProperties& frame = *paragraph.FrameProperties();
  frame.SetHorizontalPositionType(TdxParagraphFrameHorizontalPositionType::Page);
  frame.SetVerticalPositionType(TdxParagraphFrameVerticalPositionType::Page);
  frame.SetX(FromTwips(1000));
  frame.SetY(FromTwips(1000));
  frame.SetWidth(FromTwips(2000));
  // Neither alignment was set, so neither appears, nor do the height rule and the wrapping. An
  // attribute needs its setter to have been called; the frame's initial value alone does not
  // produce one.
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportFrameProperties(frame); }),
            "<w:framePr w:w=\"2000\" w:vAnchor=\"page\" w:hAnchor=\"page\" w:x=\"1000\" w:y=\"1000\"/>");
}

TEST_F(OpenXmlMarkup, PicturesAreWrittenOnceAsBinaryDataUnderGeneratedNames) {
  const platform::Bitmap bitmap = platform::Bitmap::Filled(2, 2, 0xFFFF0000u);
  struct Case {
    std::unique_ptr<TdxOfficeImage> Image;
    const char16_t* Extension;
  };
  // The order matters, since later checks pick the PNG, the BMP and the memory bitmap by index.
  Case cases[] = {
      {TdxOfficeImage::CreateImage(platform::EncodeBitmap(bitmap, platform::PictureKind::Png)), u"png"},
      {TdxOfficeImage::CreateImage(platform::EncodeBitmap(bitmap, platform::PictureKind::Bmp)), u"bmp"},
      {TdxOfficeImage::CreateImage(platform::EncodeBitmap(bitmap, platform::PictureKind::Jpeg)), u"jpg"},
      {TdxOfficeImage::CreateFromBitmap(bitmap), u"png"},  // a memory bitmap has no extension of its own
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.Image, nullptr);
    EXPECT_EQ(TdxWordProcessingMLBaseExporter::GetImageExtension(*c.Image), c.Extension);
  }
  const std::vector<uint8_t> memoryBitmapBytes =
      TdxWordProcessingMLBaseExporter::GetImageBytes(*cases[3].Image);
  // Fatal because the next line indexes the bytes. A PNG signature is 8 bytes long and has 'P' as
  // its second byte.
  ASSERT_GE(memoryBitmapBytes.size(), 8u);
  EXPECT_EQ(memoryBitmapBytes[1], 'P');  // stored as the PNG its name says
  EXPECT_EQ(platform::DecodeBitmap(memoryBitmapBytes).Width, 2);

  const TdxOfficeImage& png = *cases[0].Image;
  String first, again, other;
  // The second call for the same picture must return the first name without writing data or using
  // up a number. That is why the BMP becomes image2 and the counter ends at 2.
  const std::string markup = Write([&](TdxOpenXmlExporter& e) {
    first = e.ExportImageData(png);
    again = e.ExportImageData(png);
    other = e.ExportImageData(*cases[1].Image);
  });
  EXPECT_EQ(first, u"wordml://image1.png");
  EXPECT_EQ(again, first);
  EXPECT_EQ(other, u"wordml://image2.bmp");
  EXPECT_EQ(FExporter.ImageCounter(), 2);
  const std::string encoded = platform::ToUtf8(platform::Base64Encode(png.StoredBytes()));
  // Searching from position 1 skips the element at the very start and stops at the next one, so
  // the substring is exactly the first w:binData.
  EXPECT_EQ(markup.substr(0, markup.find("<w:binData", 1)),
            "<w:binData w:name=\"wordml://image1.png\">" + encoded + "</w:binData>");
  // Past the first closing tag the name must not occur again, which proves that the repeated call
  // wrote nothing.
  EXPECT_EQ(markup.find("image1", markup.find("</w:binData>")), std::string::npos);
  EXPECT_EQ(TdxWordProcessingMLBaseExporter::MakeRelationId(u"Id7"), u"RelId7");
}

TEST_F(OpenXmlMarkup, WidthsHeightsAndFloatingTablePositions) {
  struct WidthCase {
    TdxWidthUnitInfo Width;
    std::string Markup;
  };
  // Nil is left out only while its value is 0; with 5 it is written. Percentages count in
  // fiftieths, so 2500 means 50 percent and passes unchanged, while model units are converted to
  // twips and labelled "dxa".
  const WidthCase widths[] = {
      {TdxWidthUnitInfo(TdxWidthUnitType::Nil, 0), ""},
      {TdxWidthUnitInfo(TdxWidthUnitType::Nil, 5), "<w:tblW w:w=\"5\" w:type=\"nil\"/>"},
      {TdxWidthUnitInfo(TdxWidthUnitType::Auto, 0), "<w:tblW w:w=\"0\" w:type=\"auto\"/>"},
      {TdxWidthUnitInfo(TdxWidthUnitType::FiftiethsOfPercent, 2500), "<w:tblW w:w=\"2500\" w:type=\"pct\"/>"},
      {TdxWidthUnitInfo(TdxWidthUnitType::ModelUnits, FromTwips(1440)),
       "<w:tblW w:w=\"1440\" w:type=\"dxa\"/>"},
  };
  for (const WidthCase& c : widths)
    EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportWidthUnit("tblW", c.Width); }), c.Markup);

  // ExportHeightUnit writes only attributes, so the element has to be opened before it and closed
  // after it. Auto leaves out w:hRule but still writes the value.
  const auto height = [&](TdxHeightUnitType AType) {
    return Write([&](TdxOpenXmlExporter& e) {
      e.BeginMainElement("trHeight");
      e.ExportHeightUnit(TdxHeightUnitInfo(FromTwips(300), AType));
      e.EndElement();
    });
  };
  EXPECT_EQ(height(TdxHeightUnitType::Auto), "<w:trHeight w:val=\"300\"/>");
  EXPECT_EQ(height(TdxHeightUnitType::Minimum), "<w:trHeight w:hRule=\"atLeast\" w:val=\"300\"/>");
  EXPECT_EQ(height(TdxHeightUnitType::Exact), "<w:trHeight w:hRule=\"exact\" w:val=\"300\"/>");

  TdxTableFloatingPositionInfo position;
  EXPECT_FALSE(TdxWordProcessingMLBaseExporter::IsTableFloating(position));
  // Wrapping alone decides whether a table counts as floating; the position values play no part in
  // this check.
  position.SetTextWrapping(TdxTextWrapping::Around);
  EXPECT_TRUE(TdxWordProcessingMLBaseExporter::IsTableFloating(position));
  // Column and Margin are the anchors a reader assumes when none is given, so they are left out.
  // Positions that were never set are written as 1 instead of being omitted.
  position.SetHorizontalAnchor(TdxHorizontalAnchorTypes::Column);
  position.SetVerticalAnchor(TdxVerticalAnchorTypes::Margin);
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportTableFloatingPosition(position); }),
            "<w:tblpPr w:tblpX=\"1\" w:tblpY=\"1\"/>");
  position.SetLeftFromText(FromTwips(180));
  position.SetTopFromText(FromTwips(90));
  // Only X gets a value, so tblpY stays at 1. Distances that were not set, right and bottom, leave
  // no attribute, and the alignments are written next to the positions rather than in place of
  // them.
  position.SetTableHorizontalPosition(FromTwips(720));
  position.SetHorizontalAnchor(TdxHorizontalAnchorTypes::Page);
  position.SetVerticalAnchor(TdxVerticalAnchorTypes::Paragraph);
  position.SetHorizontalAlign(TdxHorizontalAlignMode::Right);
  position.SetVerticalAlign(TdxVerticalAlignMode::Top);
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportTableFloatingPosition(position); }),
            "<w:tblpPr w:leftFromText=\"180\" w:topFromText=\"90\" w:tblpX=\"720\" w:tblpY=\"1\" "
            "w:horzAnchor=\"page\" w:vertAnchor=\"text\" w:tblpXSpec=\"right\" w:tblpYSpec=\"top\"/>");

  // A continuation is the bare element, which reads as one.
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) {
              e.ExportVerticalMerge(TdxMergingState::Continue);
              e.ExportVerticalMerge(TdxMergingState::Restart);
              e.ExportTableLayout(TdxRichEditTableLayoutType::Fixed);
            }),
            "<w:vMerge/><w:vMerge w:val=\"restart\"/><w:tblLayout w:type=\"fixed\"/>");
}

// Every member written by its converter reads back, through the table the reader uses, as a member
// the converter writes with the same word: itself, or the member it shares the word with.
template <typename T, typename TConvert>
void ExpectConvertedWordsReadBack(const TdxMLDictionary<T>& ATable, int32_t ACount, T AReadDefault,
                                  TConvert AConvert) {
  // Casts the numbers from 0 to ACount - 1 to the enum, so the members must be numbered without
  // gaps and ACount must grow with the enum for new members to be tried.
  for (int32_t i = 0; i < ACount; ++i) {
    SCOPED_TRACE(i);
    const String word = AConvert(static_cast<T>(i));
    // Fatal, but it leaves just this helper; the calling test goes on to the next table.
    ASSERT_FALSE(word.empty());
    // A word the table does not hold reads as AReadDefault, so the comparison of words below fails
    // when that default is written differently.
    const T read = ATable.GetKeyByStringDef(word, AReadDefault);
    EXPECT_EQ(AConvert(read), word);
  }
}

TEST_F(OpenXmlMarkup, TableValuesSurviveAWriteAndARead) {
  const TdxOpenXmlExporter& e = FExporter;
  // The third argument is the member assumed for an unknown word, and the count is how many
  // members are tried. For rows, Both and Center share the word "center", which the helper accepts
  // because it compares words and not members.
  ExpectConvertedWordsReadBack(TableRowAlignmentTable(), 6, TdxRichEditTableRowAlignment::Left,
                               [&](auto v) { return e.ConvertTableRowAlignment(v); });
  ExpectConvertedWordsReadBack(TableLayoutTypeTable(), 2, TdxRichEditTableLayoutType::Autofit,
                               [&](auto v) { return e.ConvertTableLayoutType(v); });
  ExpectConvertedWordsReadBack(MergingStateTable(), 3, TdxMergingState::None,
                               [&](auto v) { return e.ConvertMergingState(v); });
  ExpectConvertedWordsReadBack(HorizontalAlignModeTable(), 6, TdxHorizontalAlignMode::None,
                               [&](auto v) { return e.ConvertHorizontalAlignMode(v); });
  ExpectConvertedWordsReadBack(VerticalAlignModeTable(), 7, TdxVerticalAlignMode::None,
                               [&](auto v) { return e.ConvertVerticalAlignMode(v); });
  ExpectConvertedWordsReadBack(HorizontalAnchorTypeTable(), 3, TdxHorizontalAnchorTypes::Column,
                               [&](auto v) { return e.ConvertHorizontalAnchorType(v); });
  ExpectConvertedWordsReadBack(VerticalAnchorTypeTable(), 3, TdxVerticalAnchorTypes::Margin,
                               [&](auto v) { return e.ConvertVerticalAnchorType(v); });
  // For conditional styles the whole table is the fallback, the same word the converter gives for
  // a value it does not know.
  ExpectConvertedWordsReadBack(ConditionalTableStyleTypeTable(), 13,
                               TdxRichEditConditionalTableStyleFormattingType::WholeTable,
                               [&](auto v) { return e.ConvertConditionalTableStyleType(v); });
  ExpectConvertedWordsReadBack(WidthUnitTypeTable(), 4, TdxWidthUnitType::ModelUnits,
                               [&](auto v) { return e.ConvertWidthUnitType(v); });
  ExpectConvertedWordsReadBack(HeightUnitTypeTable(), 3, TdxHeightUnitType::Auto,
                               [&](auto v) { return e.ConvertHeightUnitType(v); });
  // A justified row comes back centred; an unmerged cell as the restart its vMerge said.
  EXPECT_EQ(
      TableRowAlignmentTable().GetKeyByStringDef(
          e.ConvertTableRowAlignment(TdxRichEditTableRowAlignment::Both), TdxRichEditTableRowAlignment::Left),
      TdxRichEditTableRowAlignment::Center);
  // The helper passes None because both members convert to "restart"; this check states which of
  // the two is actually read.
  EXPECT_EQ(MergingStateTable().GetKeyByStringDef(e.ConvertMergingState(TdxMergingState::None),
                                                  TdxMergingState::None),
            TdxMergingState::Restart);
}

}  // namespace
