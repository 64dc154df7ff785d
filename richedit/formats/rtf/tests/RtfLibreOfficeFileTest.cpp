// A file LibreOffice saved, read and written here: what we write must not make other readers show
// more than it did (an empty box beside a picture, an empty paragraph at the end of a footnote).
// The interop test (`../interop`) makes such files anew and opens ours in LibreOffice.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "richedit/formats/rtf/tests/RtfTestSupport.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/FootNote.h"

namespace {

std::string ReadFixture(const char* AName) {
  std::ifstream in(std::string(RTF_TEST_DATA) + "/" + AName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t Count(const std::string& AText, const std::string& APiece) {
  size_t count = 0;
  for (size_t at = AText.find(APiece); at != std::string::npos; at = AText.find(APiece, at + 1)) ++count;
  return count;
}

// The text of the group that opens at AOpen, up to its closing brace.
std::string GroupAt(const std::string& ARtf, size_t AOpen) {
  int32_t depth = 0;
  for (size_t at = AOpen; at < ARtf.size(); ++at) {
    if (ARtf[at] == '\\') {
      ++at;
      continue;
    }
    if (ARtf[at] == '{') ++depth;
    if (ARtf[at] == '}' && --depth == 0) return ARtf.substr(AOpen, at + 1 - AOpen);
  }
  return ARtf.substr(AOpen);
}

class RtfLibreOfficeFileTest : public TdxRtfRoundTripTest {};

}  // namespace

// LibreOffice's heading, one-paragraph footnote and picture in a line (a SHAPE field holding a
// picture frame): what we write names the picture's shape as a picture frame and no other shape,
// and ends the footnote's paragraph with the note's group.
TEST_F(RtfLibreOfficeFileTest, ItsPictureAndFootnoteAreWrittenAsItShowsThem) {
  const std::string theirs = ReadFixture("libreoffice-heading-note-picture.rtf");
  ASSERT_FALSE(theirs.empty());
  TdxDocumentModel model;
  Load(model, theirs);
  const std::string ours = Write(model);
  EXPECT_EQ(Count(ours, "{\\sn shapeType}"), 1u) << ours;
  EXPECT_EQ(Count(ours, "{\\sp{\\sn shapeType}{\\sv 75}}"), 1u) << ours;
  const size_t note = ours.find("{\\footnote");
  ASSERT_NE(note, std::string::npos) << ours;
  const std::string group = GroupAt(ours, note);
  EXPECT_NE(group.find("The footnote text."), std::string::npos) << group;
  EXPECT_EQ(Count(group, "\\par ") + Count(group, "\\par\\") + Count(group, "\\par}"), 0u) << group;
  // Here too the footnote keeps its one paragraph, before and after the round trip.
  TdxDocumentModel back;
  Load(back, ours);
  for (TdxDocumentModel* document : {&model, &back}) {
    ASSERT_EQ(document->FootNotes()->Count(), 1);
    EXPECT_EQ(document->FootNotes()->GetItem(0)->PieceTable()->Paragraphs()->Count(), 1);
  }
}

// LibreOffice's two sections, each with a header and a footer of its own: each section's header
// and footer paragraphs keep the properties their groups give (style, alignment, widow control,
// hyphenation), as the file has them and with the second section's set right and centred as its
// first section's are, and keep them through our RTF.
TEST_F(RtfLibreOfficeFileTest, EachSectionsOwnHeaderAndFooterKeepTheirParagraphs) {
  using T = TdxRichEditHeaderFooterType;
  using A = TdxRichEditParagraphAlignment;
  const std::string theirs = ReadFixture("two-sections-landscape-own-headers.rtf");
  ASSERT_FALSE(theirs.empty());
  // The second section's groups with the alignment of the first's, as LibreOffice writes a
  // section's own aligned header and footer.
  std::string aligned = theirs;
  const size_t second = aligned.find("\\sect\\sectd");
  ASSERT_NE(second, std::string::npos);
  for (const auto& [group, keyword] : {std::pair<const char*, const char*>{"{\\header\\pard", "\\qr"},
                                       std::pair<const char*, const char*>{"{\\footer\\pard", "\\qc"}}) {
    const size_t start = aligned.find(group, second);
    ASSERT_NE(start, std::string::npos) << group;
    aligned.insert(aligned.find("{\\loch", start), keyword);
  }
  const struct {
    const char* What;
    const std::string& Rtf;
    A SecondHeader;
    A SecondFooter;
  } cases[] = {{"as LibreOffice saved it", theirs, A::Left, A::Left},
               {"second section aligned", aligned, A::Right, A::Center}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TdxDocumentModel model;
    Load(model, c.Rtf);
    TdxDocumentModel back;
    Load(back, Write(model));
    for (TdxDocumentModel* document : {&model, &back}) {
      SCOPED_TRACE(document == &model ? "read" : "read back");
      ASSERT_EQ(document->Sections()->Count(), 2);
      for (int32_t s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        TdxSection& section = *document->GetSection(s);
        EXPECT_FALSE(section.Headers()->IsLinkedToPrevious(T::Odd));
        const struct {
          TdxSectionHeaderFooterBase* Part;
          A Alignment;
        } parts[] = {{section.Headers()->GetObject(T::Odd), s == 0 ? A::Right : c.SecondHeader},
                     {section.Footers()->GetObject(T::Odd), s == 0 ? A::Center : c.SecondFooter}};
        for (const auto& part : parts) {
          ASSERT_NE(part.Part, nullptr);
          TdxSimpleParagraph& paragraph =
              *static_cast<TdxSimplePieceTable*>(part.Part->PieceTable())->Paragraphs()->GetItem(0);
          EXPECT_EQ(paragraph.MergedParagraphFormatting().Alignment(), part.Alignment);
          EXPECT_FALSE(paragraph.MergedParagraphFormatting().WidowOrphanControl());
          EXPECT_TRUE(paragraph.MergedParagraphFormatting().SuppressHyphenation());
        }
      }
    }
  }
}
