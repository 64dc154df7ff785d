/*
 * Checks how RTF text becomes sections, page settings, headers, footers, notes and document
 * settings, and that some of these survive a save. The tests load short RTF strings into the
 * fixture's model and compare what the sections then report, mostly in twips so that expectations
 * stand in the file's own unit. Keyword tables drive the value checks and pack several settings
 * into one integer where a row covers more than one. The save tests load the exported bytes into a
 * second model, so nothing of the first can leak into the comparison.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/testing/LoadedDocumentLayout.h"

namespace {

class RtfSectionsTest : public ::testing::Test {
 protected:
  // Fixes the ANSI and OEM code pages so that decoding does not depend on the machine. They are
  // set outside the fixture and would outlive it, which is why TearDown resets them.
  void SetUp() override { platform::text::SetSystemCodePages(1252, 437); }
  void TearDown() override { platform::text::ResetSystemCodePages(); }

  void Load(const std::string& ARtf) {
    platform::MemoryStream stream(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
    LoadDocumentRtfContent(FModel, stream);
  }
  TdxSection& Section(int32_t AIndex) { return *FModel.GetSection(AIndex); }
  // Model units need not be the file's, so lengths are turned back into twips, 1440 to the inch,
  // before a comparison.
  int32_t Twips(int32_t AValue) { return FModel.UnitConverter()->ModelUnitsToTwips(AValue); }
  static std::string Text(TdxSimplePieceTable& APieceTable) {
    return platform::ToUtf8(APieceTable.GetPlainText(0, APieceTable.DocumentEndLogPosition()));
  }

  TdxDocumentModel FModel;
};

// The keywords stand before the text of a one-section document. A keyword without a number must
// give its own default, such as 720 twips for "colsx".
TEST_F(RtfSectionsTest, SectionKeywordsSetTheSectionTheyEnd) {
  struct Case {
    std::string Keywords;
    std::function<int32_t(TdxSection&)> Value;
    int32_t Expected;
  };
  auto twips = [this](int32_t AValue) { return Twips(AValue); };
  // Page sizes are packed as width * 100000 + height: 12240 by 15840 twips gives 1224015840, which
  // still fits an int32_t. A width above 21474 twips would not.
  const std::vector<Case> cases = {
      {"\\cols", [](TdxSection& S) { return S.Columns()->ColumnCount(); }, 1},
      {"\\cols3\\colsx", [&](TdxSection& S) { return twips(S.Columns()->Space()); }, 720},
      {"\\headery", [&](TdxSection& S) { return twips(S.Margins()->HeaderOffset()); }, 720},
      {"\\footery100", [&](TdxSection& S) { return twips(S.Margins()->FooterOffset()); }, 100},
      {"\\paperw\\paperh",
       [&](TdxSection& S) { return twips(S.Page()->Width()) * 100000 + twips(S.Page()->Height()); },
       1224015840},
      {"", [&](TdxSection& S) { return twips(S.Page()->Width()) * 100000 + twips(S.Page()->Height()); },
       1224015840},
      {"\\pgwsxn11906\\pghsxn16838",
       [](TdxSection& S) { return static_cast<int32_t>(S.Page()->PaperKind()); },
       static_cast<int32_t>(TdxRichEditPaperKind::A4)},
      {"\\margl", [&](TdxSection& S) { return twips(S.Margins()->Left()); }, 1800},
      // Without margin keywords the format's defaults hold, not a new document's.
      {"",
       [&](TdxSection& S) {
         const TdxSectionMargins& m = *S.Margins();
         return twips(m.Left()) + twips(m.Right()) * 10 + twips(m.Top()) * 100 + twips(m.Bottom()) * 1000;
       },
       1800 + 18000 + 144000 + 1440000},
      {"",
       [&](TdxSection& S) { return twips(S.Margins()->HeaderOffset()) + twips(S.Margins()->FooterOffset()); },
       1440},
      {"\\marglsxn", [&](TdxSection& S) { return twips(S.Margins()->Left()); }, 0},
      {"\\pgnrestart\\pgnstarts5", [](TdxSection& S) { return S.PageNumbering()->FirstPageNumber(); }, 5},
      {"\\pgnucrm", [](TdxSection& S) { return static_cast<int32_t>(S.PageNumbering()->NumberingFormat()); },
       static_cast<int32_t>(TdxRichEditNumberingFormat::UpperRoman)},
      {"\\linemod5\\linex",
       [&](TdxSection& S) {
         return S.LineNumbering()->Step() * 10000 + twips(S.LineNumbering()->Distance());
       },
       50360},
      {"\\sbkodd", [](TdxSection& S) { return static_cast<int32_t>(S.GeneralSettings()->StartType()); },
       static_cast<int32_t>(TdxRichEditSectionStartType::OddPage)},
      {"\\vertal",
       [](TdxSection& S) { return static_cast<int32_t>(S.GeneralSettings()->VerticalTextAlignment()); },
       static_cast<int32_t>(TdxVerticalAlignment::Bottom)},
      {"\\stextflow3",
       [](TdxSection& S) { return static_cast<int32_t>(S.GeneralSettings()->TextDirection()); }, 3},
      {"\\stextflow9",
       [](TdxSection& S) { return static_cast<int32_t>(S.GeneralSettings()->TextDirection()); }, 0},
      {"\\psz9\\psz200", [](TdxSection& S) { return static_cast<int32_t>(S.Page()->PaperKind()); },
       static_cast<int32_t>(TdxRichEditPaperKind::A4)},
      {"\\sftnstart0", [](TdxSection& S) { return S.FootNote()->Info().StartingNumber(); }, 1},
      {"\\saftnnauc",
       [](TdxSection& S) { return static_cast<int32_t>(S.EndNote()->Info().NumberingFormat()); },
       static_cast<int32_t>(TdxRichEditNumberingFormat::UpperLetter)},
      {"\\colno3\\colw2000",
       [&](TdxSection& S) {
         // Naming column 3 must also create the two before it: 3 * 10000 + 2000 for the third + 0
         // for the first gives 32000. Zero needs no conversion to twips.
         const auto columns = S.Columns()->GetColumns();
         return columns->Count() * 10000 + twips(columns->GetItem(2)->Width()) + columns->GetItem(0)->Width();
       },
       32000},
      {"\\colno2000000000\\colw10\\colno0\\colsr5",
       [](TdxSection& S) {
         // A huge column number must not create that many columns, and number 0 must land on the
         // first one: 1 column * 100 + a space of 5 gives 105.
         return S.Columns()->GetColumns()->Count() * 100 + S.Columns()->GetColumns()->GetItem(0)->Space();
       },
       100 + 5},
  };
  // The model is not cleared between rows, so each load has to replace what the last one left. The
  // 100 of "footery100" would otherwise show in the later row that expects 720 + 720.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keywords);
    // The space ends the last keyword and is not text; without it the "x" would run into the
    // keyword.
    Load("{\\rtf1" + c.Keywords + " x}");
    ASSERT_EQ(FModel.Sections()->Count(), 1);
    EXPECT_EQ(c.Value(Section(0)), c.Expected);
  }
}

// Values at the ends of their type read as the nearest a user could set (line numbers from 1 to
// 32767, pages and margins within the largest paper, line and cell spacing within 1584 points),
// and the document lays out.
TEST_F(RtfSectionsTest, ExtremeValuesAreHeldToTheFormatsRangesAndLayOut) {
  using S = TdxRichEditParagraphLineSpacing;
  auto twips = [this](int32_t AValue) { return Twips(AValue); };
  auto spacing = [this](TdxSection&) {
    const TdxParagraphFormattingInfo& paragraph =
        FModel.MainPieceTable()->Paragraphs()->First()->MergedParagraphFormatting();
    const float value = paragraph.LineSpacingType() == S::Multiple
                            ? paragraph.LineSpacing()
                            : static_cast<float>(Twips(static_cast<int32_t>(paragraph.LineSpacing())));
    // Lengths up to 31680 stay below the 100000 that carries the type, so the two parts cannot
    // overlap.
    return static_cast<int32_t>(paragraph.LineSpacingType()) * 100000 + static_cast<int32_t>(value);
  };
  // The spacing limit is 1584 points * 20 = 31680 twips; as a multiple, counted in 240ths of a
  // line, that is 31680 / 240 = 132. A negative "sl" means an exact height, and the lowest int32_t
  // has no positive counterpart, so its row also covers the change of sign. A top margin may stay
  // negative.
  const struct {
    std::string Keywords;
    std::function<int32_t(TdxSection&)> Value;
    int32_t Expected;
  } cases[] = {
      {"\\linemod1\\linestarts2147483647",
       [](TdxSection& S) { return S.LineNumbering()->StartingLineNumber(); }, 32767},
      {"\\linemod1\\linestarts-2147483648",
       [](TdxSection& S) { return S.LineNumbering()->StartingLineNumber(); }, 1},
      {"\\margt-2147483648", [&](TdxSection& S) { return twips(S.Margins()->Top()); }, -63360},
      {"\\margbsxn2147483647", [&](TdxSection& S) { return twips(S.Margins()->Bottom()); }, 63360},
      {"\\paperh2147483647", [&](TdxSection& S) { return twips(S.Page()->Height()); }, 63360},
      {"\\pard\\sl2147483647", spacing, static_cast<int32_t>(S::AtLeast) * 100000 + 31680},
      {"\\pard\\sl-2147483648", spacing, static_cast<int32_t>(S::Exactly) * 100000 + 31680},
      {"\\pard\\sl2147483647\\slmult1", spacing, static_cast<int32_t>(S::Multiple) * 100000 + 132},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keywords);
    FModel.ClearDocument();
    Load("{\\rtf1" + c.Keywords + " x\\par}");
    EXPECT_EQ(c.Value(Section(0)), c.Expected);
    // The check above is an EXPECT, so the layout is tried even when the value is wrong.
    EXPECT_GE(LayOutLoadedDocument(FModel), 1);
  }
}

// The second section starts with "sectd" and the third does not, so the third takes over the page
// number 5 given to the second.
TEST_F(RtfSectionsTest, BreaksMakeSectionsThatKeepTheirSettings) {
  Load("{\\rtf1\\margl1000\\pgnstarts3 one\\sect\\sectd\\pgnstarts5 two\\par three\\sect\\pgnrestart four}");
  ASSERT_EQ(FModel.Sections()->Count(), 3);
  // First and last paragraph of each section. "sect" ends a paragraph as well as a section, so
  // "four" is paragraph 3 and no index is shared.
  const std::vector<std::pair<int32_t, int32_t>> paragraphs = {{0, 0}, {1, 2}, {3, 3}};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Section(i).FirstParagraphIndex(), paragraphs[i].first);
    EXPECT_EQ(Section(i).LastParagraphIndex(), paragraphs[i].second);
    // "sectd" goes back to the 1000 given at the start of the document, not to the format's own
    // 1800.
    EXPECT_EQ(Twips(Section(i).Margins()->Left()), 1000) << "the document default reaches every section";
  }
  // The first section starts where it says; a later one only with a restart.
  EXPECT_EQ(Section(0).PageNumbering()->FirstPageNumber(), 3);
  // -1 means no number of its own: the 5 was read but has no effect without "pgnrestart".
  EXPECT_EQ(Section(1).PageNumbering()->FirstPageNumber(), -1);
  EXPECT_TRUE(Section(1).PageNumbering()->ContinueNumbering());
  EXPECT_EQ(Section(2).PageNumbering()->FirstPageNumber(), 5);
  TdxSimplePieceTable& main = *FModel.MainPieceTable();
  // The section break is the last run of the paragraph it ends; the cast gives null for any other
  // kind of run.
  EXPECT_NE(dynamic_cast<TdxSectionRun*>(main.Runs()->GetItem(main.Paragraphs()->GetItem(0)->LastRunIndex())),
            nullptr);
  EXPECT_EQ(Text(main).substr(0, 3), "one");
}

// A "sect" inside a header group breaks a paragraph there and makes no section, so the file still
// has two. The "par" that closes a header's text adds no empty paragraph.
TEST_F(RtfSectionsTest, HeadersAndFootersBelongToTheSectionBeingRead) {
  Load(
      "{\\rtf1{\\header {\\b Head}\\par}\\titlepg{\\headerf First\\sect\\margl5 page\\par}body"
      "\\sect{\\footerl Even}second}");
  ASSERT_EQ(FModel.Sections()->Count(), 2);
  using T = TdxRichEditHeaderFooterType;
  auto text = [](TdxContentTypeBase* APart) {
    return APart ? Text(*static_cast<TdxSimplePieceTable*>(APart->PieceTable())) : std::string("none");
  };
  EXPECT_EQ(text(Section(0).Headers()->GetObject(T::Odd)), "Head");
  EXPECT_EQ(text(Section(0).Headers()->GetObject(T::First)), "First\rpage");
  EXPECT_EQ(text(Section(1).Footers()->GetObject(T::Even)), "Even");
  // A kind the second section has no group of is the first section's.
  EXPECT_EQ(Section(1).Headers()->GetObject(T::Odd), Section(0).Headers()->GetObject(T::Odd));
  EXPECT_EQ(text(Section(0).Footers()->GetObject(T::Even)), "none");
  EXPECT_TRUE(Section(0).GeneralSettings()->DifferentFirstPage());
  // Formatting and section keywords of a header stay in it.
  EXPECT_EQ(Twips(Section(0).Margins()->Left()), 1800);
  EXPECT_EQ(Text(*FModel.MainPieceTable()).substr(0, 4), "body");
  auto* run = static_cast<TdxTextRunBase*>(FModel.MainPieceTable()->Runs()->GetItem(0));
  EXPECT_FALSE(run->MergedCharacterFormatting().FontBold());
}

// Later sections start with "sectd", which resets their settings but must not cut them off from
// earlier headers and footers. First-page parts are found even without "titlepg".
TEST_F(RtfSectionsTest, AKindWithoutAGroupIsThePreviousSections) {
  // The first section gives every kind but the first-page footer, the second only its own
  // right-page header, the third nothing.
  Load(
      "{\\rtf1\\titlepg{\\headerf title head\\par}{\\headerr odd head\\par}{\\headerl even head\\par}"
      "{\\footerr odd foot\\par}{\\footerl even foot\\par}one\\sect\\sectd{\\header second head\\par}"
      "two\\sect\\sectd three}");
  ASSERT_EQ(FModel.Sections()->Count(), 3);
  using T = TdxRichEditHeaderFooterType;
  const auto text = [](TdxContentTypeBase* APart) {
    return APart ? Text(*static_cast<TdxSimplePieceTable*>(APart->PieceTable())) : std::string("none");
  };
  struct TExpected {
    int32_t Section;
    T Type;
    const char* Header;
    const char* Footer;
  };
  const TExpected expected[] = {
      {0, T::First, "title head", "none"},    {0, T::Odd, "odd head", "odd foot"},
      {0, T::Even, "even head", "even foot"}, {1, T::First, "title head", "none"},
      {1, T::Odd, "second head", "odd foot"}, {1, T::Even, "even head", "even foot"},
      {2, T::First, "title head", "none"},    {2, T::Odd, "second head", "odd foot"},
      {2, T::Even, "even head", "even foot"},
  };
  // The third section shows "second head", not "odd head": a missing kind comes from the nearest
  // earlier section that has it, not from the first.
  for (const TExpected& e : expected) {
    SCOPED_TRACE(std::to_string(e.Section) + "/" + std::to_string(static_cast<int>(e.Type)));
    EXPECT_EQ(text(Section(e.Section).Headers()->GetObject(e.Type)), e.Header);
    EXPECT_EQ(text(Section(e.Section).Footers()->GetObject(e.Type)), e.Footer);
  }
  // Shared, not copied.
  EXPECT_EQ(FModel.Headers()->Count(), 4);
  // Six groups in the file make six parts, four headers and two footers, although the rows above
  // find a part fifteen times.
  EXPECT_EQ(FModel.Footers()->Count(), 2);
  EXPECT_TRUE(Section(2).Headers()->IsLinkedToPrevious(T::Odd));
  EXPECT_FALSE(Section(1).Headers()->IsLinkedToPrevious(T::Odd));
}

TEST_F(RtfSectionsTest, ALaterSectionKeepsTheHeaderAndFooterItShowsAfterASave) {
  using T = TdxRichEditHeaderFooterType;
  auto& main = static_cast<TdxPieceTable&>(*FModel.MainPieceTable());
  main.InsertText(0, u"Title");
  for (const char16_t* text : {u"Body", u"Wide"}) {
    main.InsertParagraph(main.DocumentEndLogPosition());
    main.InsertText(main.DocumentEndLogPosition(), text);
  }
  Section(0).GeneralSettings()->SetDifferentFirstPage(true);
  // Header and footer are added while there is one section, so that the one split off below links
  // to them and has none of its own.
  Section(0).Headers()->Add(T::Odd);
  Section(0).Footers()->Add(T::Odd);
  static_cast<TdxPieceTable*>(Section(0).Headers()->GetObject(T::Odd)->PieceTable())
      ->InsertText(0, u"Report");
  static_cast<TdxPieceTable*>(Section(0).Footers()->GetObject(T::Odd)->PieceTable())->InsertText(0, u"Page");
  FModel.InsertSection(main.Paragraphs()->GetItem(1)->EndLogPosition());
  ASSERT_EQ(FModel.Sections()->Count(), 2);
  Section(1).Page()->SetLandscape(true);
  // The flag was set before the split, so it is cleared here to make the two sections differ in
  // the saved file.
  Section(1).GeneralSettings()->SetDifferentFirstPage(false);
  ASSERT_TRUE(Section(1).Headers()->IsLinkedToPrevious(T::Odd));

  const std::string saved = TdxRtfExporter(&FModel, nullptr).ExportToBytes();
  // Written once, in the first section.
  const size_t secondSection = saved.rfind("\\sectd");
  // rfind gives the last "sectd", which opens the second section, so a search from there sees
  // nothing of the first.
  ASSERT_NE(secondSection, std::string::npos);
  ASSERT_NE(saved.find("{\\headerr"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("{\\header", secondSection), std::string::npos) << saved;
  EXPECT_EQ(saved.find("{\\footer", secondSection), std::string::npos) << saved;
  TdxDocumentModel reopened;
  platform::MemoryStream stream(std::vector<uint8_t>(saved.begin(), saved.end()));
  LoadDocumentRtfContent(reopened, stream);
  ASSERT_EQ(reopened.Sections()->Count(), 2) << saved;
  TdxSection& second = *reopened.GetSection(1);
  ASSERT_NE(second.Headers()->GetObject(T::Odd), nullptr) << saved;
  ASSERT_NE(second.Footers()->GetObject(T::Odd), nullptr) << saved;
  EXPECT_EQ(Text(*static_cast<TdxSimplePieceTable*>(second.Headers()->GetObject(T::Odd)->PieceTable())),
            "Report");
  EXPECT_EQ(Text(*static_cast<TdxSimplePieceTable*>(second.Footers()->GetObject(T::Odd)->PieceTable())),
            "Page");
  EXPECT_TRUE(second.Headers()->IsLinkedToPrevious(T::Odd));
  EXPECT_TRUE(second.Page()->Landscape());
  EXPECT_FALSE(second.GeneralSettings()->DifferentFirstPage());
  EXPECT_TRUE(reopened.GetSection(0)->GeneralSettings()->DifferentFirstPage());
  // A different first page without its own header stays without one; the round trip neither adds
  // an empty part nor puts "Report" there.
  EXPECT_EQ(reopened.GetSection(0)->FirstPageHeader(), nullptr);
}

TEST_F(RtfSectionsTest, NoteTextGoesIntoItsNoteAndOnlyTheReferenceStaysInTheBody) {
  // The body's "chftn" becomes the "#" in the text, and the one inside the group stays with the
  // note. "ftnalt" comes after the note's text and still makes the whole note an endnote.
  Load("{\\rtf1 a{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} note\\ftnalt}b\\par c}");
  EXPECT_EQ(Text(*FModel.MainPieceTable()), "a#b\rc");
  ASSERT_EQ(FModel.EndNotes()->Count(), 1);
  EXPECT_EQ(Text(*FModel.EndNotes()->GetItem(0)->PieceTable()), "# note");
}

TEST_F(RtfSectionsTest, CommentsLeaveNoTrace) {
  // "b" lies between the marks of the commented range and must stay, while the marks, the author,
  // "chatn" and the comment's own text add nothing.
  Load(
      "{\\rtf1 a{\\*\\atrfstart 1}b{\\*\\atrfend 1}{\\*\\atnid A}{\\*\\atnauthor Ann}\\chatn"
      "{\\*\\annotation{\\*\\atnref 1} note}c}");
  EXPECT_EQ(Text(*FModel.MainPieceTable()), "abc");
}

}  // namespace

TEST_F(RtfSectionsTest, DocumentSettingsOfTheHeaderComeBackAfterASave) {
  // A tab width of zero or less falls back to 720 twips, and "viewbksp" without a number leaves
  // the background off. The last row follows one that sets all three, so it also shows that
  // nothing is left over from the load before.
  struct {
    const char* Keywords;
    int32_t TabWidth;
    bool Background, Hyphenate;
  } cases[] = {{"", 720, false, false},
               {"\\deftab0", 720, false, false},
               {"\\deftab-5\\viewbksp0", 720, false, false},
               {"\\deftab360\\viewbksp1\\hyphauto", 360, true, true},
               {"\\hyphauto0\\viewbksp", 720, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keywords);
    Load(std::string("{\\rtf1") + c.Keywords + " x}");
    // Refers into FModel, which is not loaded again within this pass, so the original values are
    // still there to compare with the reopened model.
    const TdxDocumentProperties& settings = *FModel.DocumentProperties();
    EXPECT_EQ(Twips(settings.DefaultTabWidth()), c.TabWidth);
    EXPECT_EQ(settings.DisplayBackgroundShape(), c.Background);
    EXPECT_EQ(settings.HyphenateDocument(), c.Hyphenate);
    TdxRtfExporter exporter(&FModel, nullptr);
    const std::string saved = exporter.ExportToBytes();
    TdxDocumentModel reopened;
    platform::MemoryStream stream(std::vector<uint8_t>(saved.begin(), saved.end()));
    LoadDocumentRtfContent(reopened, stream);
    EXPECT_EQ(reopened.DocumentProperties()->DefaultTabWidth(), settings.DefaultTabWidth());
    EXPECT_EQ(reopened.DocumentProperties()->DisplayBackgroundShape(), c.Background);
    EXPECT_EQ(reopened.DocumentProperties()->HyphenateDocument(), c.Hyphenate);
  }
}
