/*
 * Reads short RTF bodies and compares what they leave in the document model with the expected
 * character, paragraph, border and frame properties. Load puts one font table and one colour table
 * before each body, so a font or colour number means the same throughout, and reads the result
 * into the fixture's single model. The tests then pick runs and paragraphs by index. A second Load
 * in a test has to replace the first one's content, or index 0 would still show the old body. The
 * frame test also writes the model out and reads that into another model.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

class RtfFormattingTest : public ::testing::Test {
 protected:
  // Pins the code pages, so that the results don't depend on the machine's own settings.
  void SetUp() override { platform::text::SetSystemCodePages(1252, 437); }
  void TearDown() override { platform::text::ResetSystemCodePages(); }

  void Load(std::string_view ABody) {
    // Font 0 is the default, font 2 has the Cyrillic charset. The colour table starts with an
    // empty entry, so 1 is red and 2 is blue. The body goes inside the open RTF group, so its own
    // braces must balance.
    std::string rtf =
        "{\\rtf1\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}{\\f2\\fcharset204 Cyr;}}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
    rtf += ABody;
    rtf += "}";
    platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    LoadDocumentRtfContent(FModel, stream);
  }
  // The formatting of the first character of the first paragraph's first text run.
  const TdxCharacterFormattingInfo& FirstRun() {
    // The cast is unchecked, so a body read this way has to begin with text.
    auto* run = static_cast<TdxTextRunBase*>(FModel.MainPieceTable()->Runs()->GetItem(0));
    return run->MergedCharacterFormatting();
  }
  const TdxParagraphFormattingInfo& Paragraph(int32_t AIndex) {
    return FModel.MainPieceTable()->Paragraphs()->GetItem(AIndex)->MergedParagraphFormatting();
  }
  // Expected distances go through the model's converter, so the checks hold whatever unit the
  // model counts in.
  int32_t Twips(int32_t AValue) { return FModel.UnitConverter()->TwipsToModelUnits(AValue); }

  TdxDocumentModel FModel;
};

TEST_F(RtfFormattingTest, CharacterKeywords) {
  using Check = std::function<bool(const TdxCharacterFormattingInfo&)>;
  struct Case {
    const char* Body;
    Check Expected;
  };
  // Edge cases of the parameters: \b-1 turns bold on but \caps-1 leaves capitals off; \fs alone
  // gives 24 half-points, and sizes are held between 1 and 3276. A colour missing from the table
  // gives 0, a missing font Times New Roman. \af1 with no character class before it leaves the
  // font alone. \lang1049 clears the no-proofing flag, \langnp1049 keeps it.
  const Case cases[] = {
      {"\\b x", [](auto& f) { return f.FontBold(); }},
      {"\\b-1 x", [](auto& f) { return f.FontBold(); }},
      {"\\b\\b0 x", [](auto& f) { return !f.FontBold(); }},
      {"\\caps-1 x", [](auto& f) { return !f.AllCaps(); }},
      {"\\caps x", [](auto& f) { return f.AllCaps(); }},
      {"\\striked x", [](auto& f) { return f.FontStrikeoutType() == TdxRichEditStrikeoutType::Double; }},
      {"\\strike0 x", [](auto& f) { return f.FontStrikeoutType() == TdxRichEditStrikeoutType::None; }},
      {"\\uldb0 x", [](auto& f) { return f.FontUnderlineType() == TdxRichEditUnderlineType::None; }},
      {"\\uldb-3 x", [](auto& f) { return f.FontUnderlineType() == TdxRichEditUnderlineType::Double; }},
      {"\\ulw x",
       [](auto& f) {
         return f.UnderlineWordsOnly() && f.FontUnderlineType() == TdxRichEditUnderlineType::Single;
       }},
      {"\\fs x", [](auto& f) { return f.DoubleFontSize() == 24; }},
      {"\\fs-5 x", [](auto& f) { return f.DoubleFontSize() == 1; }},
      {"\\fs21 x", [](auto& f) { return f.DoubleFontSize() == 21; }},
      {"\\fs999999 x", [](auto& f) { return f.DoubleFontSize() == 3276; }},
      {"\\cf1 x", [](auto& f) { return f.ForeColor() == 0xFFFF0000; }},
      {"\\cf99 x", [](auto& f) { return f.ForeColor() == 0; }},
      {"\\highlight2 x", [](auto& f) { return f.BackColor() == 0xFF0000FF; }},
      {"\\f1 x", [](auto& f) { return f.FontName() == u"Courier"; }},
      {"\\f77 x", [](auto& f) { return f.FontName() == u"Times New Roman"; }},
      {"\\af1 x", [](auto& f) { return f.FontName() == u"Arial"; }},
      {"\\super x", [](auto& f) { return f.Script() == TdxCharacterFormattingScript::Superscript; }},
      {"\\super\\nosupersub x", [](auto& f) { return f.Script() == TdxCharacterFormattingScript::Normal; }},
      {"\\noproof\\lang1049 x", [](auto& f) { return !f.NoProof(); }},
      {"\\noproof\\langnp1049 x", [](auto& f) { return f.NoProof(); }},
      {"\\f1\\fs40\\b\\noproof\\plain x",
       [](auto& f) {
         // \plain takes back font, size and bold, but the no-proofing flag outlives it.
         return f.FontName() == u"Arial" && f.DoubleFontSize() == 24 && !f.FontBold() && f.NoProof();
       }},
      {"{\\b\\i x}", [](auto& f) { return f.FontBold() && f.FontItalic(); }},
      {"\\v x", [](auto& f) { return f.Hidden(); }},
  };
  for (const Case& c : cases) {
    Load(c.Body);
    EXPECT_TRUE(c.Expected(FirstRun())) << c.Body;
  }
}

TEST_F(RtfFormattingTest, GroupsRestoreFormattingAndAssociatedFontsPickByCharacter) {
  Load("{\\b bold}plain\\par ");
  // This reference is used again after the second Load, so the test relies on the model keeping
  // the same main piece table object.
  const TdxSimplePieceTable& table = *FModel.MainPieceTable();
  auto run = [&](int32_t AIndex) -> const TdxCharacterFormattingInfo& {
    return static_cast<TdxTextRunBase*>(table.Runs()->GetItem(AIndex))->MergedCharacterFormatting();
  };
  EXPECT_TRUE(run(0).FontBold());
  EXPECT_FALSE(run(1).FontBold());

  // \dbch\af1 and \hich\af2 set fonts for two character classes only. "a" belongs to neither and
  // keeps the default Arial, U+00E9 takes font 2 and U+4E2D (20013) takes font 1. The change of
  // font splits the text into three runs of one character; each "?" is the fallback that the
  // reader skips.
  Load("\\dbch\\af1\\hich\\af2 a\\u233?\\u20013?");
  EXPECT_EQ(table.GetPlainText(0, 3), u"a\u00E9\u4E2D");
  EXPECT_EQ(run(0).FontName(), u"Arial");
  EXPECT_EQ(run(1).FontName(), u"Cyr");
  EXPECT_EQ(run(2).FontName(), u"Courier");
}

TEST_F(RtfFormattingTest, ParagraphKeywords) {
  using P = TdxRichEditParagraphLineSpacing;
  // Each \pard clears what the paragraph before it set, so every paragraph tests its own keywords
  // alone.
  Load(
      "\\fi-360\\li720\\qc a\\par\\pard\\sl360\\slmult1 b\\par\\pard\\sl-240\\slmult0 c\\par"
      "\\pard\\sl240\\slmult0 d\\par\\pard\\slmult1 "
      "e\\par\\pard\\outlinelevel0\\keepn\\hyphpar0\\sbauto1\\sb100 f\\par"
      "\\pard\\outlinelevel9\\nowidctlpar\\cbpat1\\sa50\\sbauto0\\sb40 g");
  const TdxParagraphFormattingInfo& a = Paragraph(0);
  // The sign of \fi-360 goes into the indent type; the distance itself is stored as a positive
  // 360.
  EXPECT_EQ(a.FirstLineIndentType(), TdxRichEditParagraphFirstLineIndent::Hanging);
  EXPECT_EQ(a.FirstLineIndent(), Twips(360));
  EXPECT_EQ(a.LeftIndent(), Twips(720));
  EXPECT_EQ(a.Alignment(), TdxRichEditParagraphAlignment::Center);
  // With \slmult1 the value counts in 240ths of a line: 360 / 240 = 1.5.
  EXPECT_EQ(Paragraph(1).LineSpacingType(), P::Sesquialteral);
  EXPECT_FLOAT_EQ(Paragraph(1).LineSpacing(), 1.5f);
  EXPECT_EQ(Paragraph(1).Alignment(), TdxRichEditParagraphAlignment::Left);
  // With \slmult0 the sign chooses the rule: -240 means exactly 240 twips, +240 at least that
  // much. \slmult1 with no \sl before it stays single spacing.
  EXPECT_EQ(Paragraph(2).LineSpacingType(), P::Exactly);
  EXPECT_FLOAT_EQ(Paragraph(2).LineSpacing(), static_cast<float>(Twips(240)));
  EXPECT_EQ(Paragraph(3).LineSpacingType(), P::AtLeast);
  EXPECT_EQ(Paragraph(4).LineSpacingType(), P::Single);
  const TdxParagraphFormattingInfo& f = Paragraph(5);
  // The file counts outline levels from 0 and the model from 1: \outlinelevel0 becomes 1, while 9,
  // the level of body text, becomes 0.
  EXPECT_EQ(f.OutlineLevel(), 1);
  EXPECT_TRUE(f.KeepWithNext());
  EXPECT_TRUE(f.SuppressHyphenation());
  EXPECT_TRUE(f.BeforeAutoSpacing());
  EXPECT_EQ(f.SpacingBefore(), Twips(100));  // "sb" after "sbauto" still sets the distance
  const TdxParagraphFormattingInfo& g = Paragraph(6);
  EXPECT_EQ(g.OutlineLevel(), 0);
  EXPECT_FALSE(g.WidowOrphanControl());
  EXPECT_EQ(g.BackColor(), 0xFFFF0000u);
  EXPECT_EQ(g.SpacingAfter(), Twips(50));
  EXPECT_FALSE(g.BeforeAutoSpacing());
  EXPECT_EQ(g.SpacingBefore(), Twips(40));
}

TEST_F(RtfFormattingTest, ParagraphBorders) {
  // Each side keyword (\brdrt, \brdrb, \brdrl, \brdrr) directs the keywords after it to that side.
  // The split literals join, so the left border's width reads \brdrw0.
  Load(
      "\\brdrt\\brdrs\\brdrw10\\brdrth\\brdrcf2\\brsp40\\brdrsh\\brdrb\\brdrdb\\brdrw300\\brdrl\\brdrs\\brdrw"
      "0"
      "\\brdrr\\brdrnil\\brdrw20 x");
  const TdxParagraphFormattingInfo& p = Paragraph(0);
  EXPECT_EQ(p.TopBorder().Style(), TdxBorderLineStyle::Single);
  // \brdrw10 followed by \brdrth gives 20 twips, and the style stays Single.
  EXPECT_EQ(p.TopBorder().Width(), Twips(20));
  EXPECT_EQ(p.TopBorder().Color(), 0xFF0000FFu);
  EXPECT_EQ(p.TopBorder().Offset(), Twips(40));
  EXPECT_TRUE(p.TopBorder().Shadow());
  EXPECT_EQ(p.BottomBorder().Style(), TdxBorderLineStyle::Double);
  // A width of 300 is cut to 255 twips. The left border's 0 becomes 1, in model units rather than
  // twips, so a visible style keeps a visible line.
  EXPECT_EQ(p.BottomBorder().Width(), Twips(255));
  EXPECT_EQ(p.LeftBorder().Width(), 1);
  // "brdrnil" ends the description: the width after it changes nothing.
  EXPECT_EQ(p.RightBorder().Style(), TdxBorderLineStyle::Nil);
  EXPECT_EQ(p.RightBorder().Width(), 0);
}

TEST_F(RtfFormattingTest, SymbolsAndIgnoredGroups) {
  // The non-breaking hyphen reads as a plain "-" and the optional hyphen disappears. The \listtext
  // and \nonshppict groups add no text, while \shppict is read despite its \*, which leaves "x"
  // before "z": 12 characters in all.
  Load("a\\_b\\-c\\~d\\emspace\\enspace\\qmspace\\line{\\listtext 1.\\tab}{\\*\\shppict x}{\\nonshppict y}z");
  EXPECT_EQ(FModel.MainPieceTable()->GetPlainText(0, 12), u"a-bc\u00A0d\u2003\u2002\u2005\u000Bxz");
}

// A paragraph's frame as "type,type x,y w x h rule wrap", with "-" for what it leaves unset.
std::string DescribeFrame(const TdxSimpleParagraph& AParagraph, const TdxDocumentModelUnitConverter& AUnits) {
  // "none" means no frame object at all, which differs from a frame that sets nothing; that one
  // would read "-,- -,- -x- - -".
  const TdxFrameProperties* frame = AParagraph.FrameProperties();
  if (frame == nullptr) return "none";
  auto twips = [&](bool AUsed, int32_t AValue) {
    return AUsed ? std::to_string(AUnits.ModelUnitsToTwips(AValue)) : std::string("-");
  };
  // Enumerators appear as their numbers, so reordering those enums would change the expected
  // strings.
  auto number = [](bool AUsed, auto AValue) {
    return AUsed ? std::to_string(static_cast<int>(AValue)) : std::string("-");
  };
  return number(frame->UseHorizontalPositionType(), frame->HorizontalPositionType()) + "," +
         number(frame->UseVerticalPositionType(), frame->VerticalPositionType()) + " " +
         twips(frame->UseX(), frame->X()) + "," + twips(frame->UseY(), frame->Y()) + " " +
         twips(frame->UseWidth(), frame->Width()) + "x" + twips(frame->UseHeight(), frame->Height()) + " " +
         number(frame->UseHorizontalRule(), frame->HorizontalRule()) + " " +
         number(frame->UseTextWrapType(), frame->TextWrapType());
}

TEST_F(RtfFormattingTest, FrameKeywordsGiveTheParagraphItsFrameAndAreWrittenBack) {
  struct Case {
    const char* Body;
    const char* Frame;  // page 0, column 1, margin 2; paragraph 1; at least 1, exact 2
  };
  // In the second case \phmrg gives 2 and \pvpara 1, the horizontal type first. \absh-300 becomes
  // height 300 with rule 2 (exact), where the third case's positive 400 gets rule 1 (at least).
  const Case cases[] = {
      {"\\pard\\pvpg\\phpg\\posx1000\\posy1000\\absw2000 framed\\par", "0,0 1000,1000 2000x- - -"},
      {"\\pard\\pvpara\\phmrg\\posx20\\absh-300\\nowrap framed\\par", "2,1 20,- -x300 2 3"},
      {"\\pard\\phcol\\absh400\\wraparound framed\\par", "1,- -,- -x400 1 1"},
      {"\\pard\\pvmrg\\posnegx-300\\posnegy-200\\overlay framed\\par", "-,2 -300,-200 -x- - 2"},
      {"\\pard plain\\par", "none"},
      // "pard" ends the frame; a group closing restores the one before.
      {"\\pard\\posx100{\\pard}framed\\par", "-,- 100,- -x- - -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Body);
    Load(c.Body);
    TdxSimpleParagraph& paragraph = *FModel.MainPieceTable()->Paragraphs()->GetItem(0);
    EXPECT_EQ(DescribeFrame(paragraph, *FModel.UnitConverter()), c.Frame);
    // Saved and read again, the frame is the same.
    const std::string rtf = TdxRtfExporter(&FModel, nullptr).ExportToBytes();
    // A separate model, so that no frame left from the first reading can make the comparison pass.
    TdxDocumentModel copy;
    platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    LoadDocumentRtfContent(copy, stream);
    EXPECT_EQ(DescribeFrame(*copy.MainPieceTable()->Paragraphs()->GetItem(0), *copy.UnitConverter()), c.Frame)
        << rtf;
  }
  Load("\\pard\\pvpg\\phpg\\posx1000\\posy1000\\absw2000 framed\\par");
  const std::string rtf = TdxRtfExporter(&FModel, nullptr).ExportToBytes();
  // The round trip above would also pass with other keywords or another order; this fixes the
  // exact sequence written.
  EXPECT_NE(rtf.find("\\pvpg\\phpg\\posx1000\\posy1000\\absw2000"), std::string::npos) << rtf;
}

}  // namespace
