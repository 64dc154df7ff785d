/*
 * Exercises the document API's ranges, positions, unit conversion and validity checks, and the
 * conversion of mail merge options. Each fixture test fills a fresh document through SetText,
 * takes positions or ranges from it and compares them with plain integer log positions. Positions
 * are bound to the text they came from, so several tests hold one across an insertion, a Finalize
 * or a call into another sub-document. The mail merge test needs no document and stands outside
 * the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/testing/LocaleScope.h"
#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeImages.h"
#include "richedit/api/NativeMailMergeOptions.h"
#include "richedit/api/NativeParagraphs.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

class TdxNativeSubDocumentTest : public apitest::TdxApiTest {
 protected:
  // Builds the range from two fresh positions and keeps the given order, so a start behind the end
  // reaches the range class unswapped.
  TdxDocumentRangePtr Range(int32_t AStart, int32_t AEnd) {
    return std::make_shared<TdxNativeDocumentRange>(Document->CreatePosition(AStart),
                                                    Document->CreatePosition(AEnd));
  }
};

TEST_F(TdxNativeSubDocumentTest, AReversedRangeBehavesAsTheSwappedOne) {
  SetText(u"0123456789");
  struct TCase {
    int32_t Start, End;
  };
  // {7, 2} must answer like {2, 7}: length 5, normalized to 2..7. {4, 4} is the empty range.
  for (const TCase& c : std::vector<TCase>{{2, 7}, {7, 2}, {4, 4}}) {
    SCOPED_TRACE(testing::Message() << c.Start << ".." << c.End);
    const TdxDocumentRangePtr range = Range(c.Start, c.End);
    const int32_t low = std::min(c.Start, c.End), high = std::max(c.Start, c.End);
    EXPECT_EQ(range->Length(), high - low);
    EXPECT_EQ(range->NormalizedStart()->ToInt(), low);
    EXPECT_EQ(range->NormalizedEnd()->ToInt(), high);
    // Containment is half-open: for 2..7 the positions 2 to 6 are inside and 7 is not. The empty
    // range at 4 contains nothing, not even 4.
    for (int32_t pos = 0; pos <= 10; ++pos)
      EXPECT_EQ(range->Contains(*Document->CreatePosition(pos)), low <= pos && pos < high) << pos;
  }
}

TEST_F(TdxNativeSubDocumentTest, PositionsCompareByLogPositionAndFollowInsertedText) {
  SetText(u"abcdef");
  // Two separate objects at one place, so the equality below cannot come from comparing pointers.
  const TdxDocumentPositionPtr a = Document->CreatePosition(3);
  const TdxDocumentPositionPtr b = Document->CreatePosition(3);
  EXPECT_TRUE(a->Equals(b.get()));
  EXPECT_EQ(a->CompareTo(*b), 0);
  // Equal positions have to hash equally, or a hashed container would hold both.
  EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
  EXPECT_EQ(platform::ToUtf8(a->ToString()), "3");
  // Inserted before it, or exactly at it: the position moves by the inserted length.
  Main().InsertText(1, u"XY");
  // The position stood at 3 and two characters went in at 1, so it now reads 3 + 2 = 5.
  EXPECT_EQ(a->ToInt(), 5);
  Main().InsertText(5, u"Q");
  EXPECT_EQ(a->ToInt(), 6);
  // CompareTo gives the distance and not just a sign: 2 - 6 = -4.
  EXPECT_EQ(Document->CreatePosition(2)->CompareTo(*a), -4);
}

TEST_F(TdxNativeSubDocumentTest, UnitsToModelUnitsRoundsHalvesToEven) {
  Document->SetUnit(TdxRichEditDocumentUnit::Point);  // 20 model units a point
  struct TCase {
    float Points;
    int32_t ModelUnits;
  };
  // Times 20 these are 2.5, 3.5, 4.5, 20 and -2.5. The halves go to the even neighbour: 2, 4, 4
  // and -2. Rounding halves away from zero would give 3, 4, 5 and -3, which is why 0.125 and 0.225
  // are both in the list.
  for (const TCase& c : std::vector<TCase>{{0.125f, 2}, {0.175f, 4}, {0.225f, 4}, {1, 20}, {-0.125f, -2}}) {
    SCOPED_TRACE(c.Points);
    EXPECT_EQ(Document->UnitsToModelUnits(c.Points), c.ModelUnits);
  }
  // The way back divides without rounding: 30 / 20 = 1.5.
  EXPECT_FLOAT_EQ(Document->ModelUnitsToUnits(30), 1.5f);
  Document->SetUnit(TdxRichEditDocumentUnit::Inch);
  // An inch is 1440 model units, so half of one is 720.
  EXPECT_EQ(Document->UnitsToModelUnits(0.5f), 720);
  EXPECT_EQ(Document->Unit(), TdxRichEditDocumentUnit::Inch);
}

TEST_F(TdxNativeSubDocumentTest, AFinalizedDocumentRefusesUse) {
  SetText(u"one\r\ntwo");
  // Taken while the document is still valid, since Paragraphs() itself throws after Finalize.
  const TdxNativeParagraphPtr paragraph = Document->Paragraphs()->Items(1);
  Document->Finalize();
  EXPECT_THROW_MESSAGE(Document->Paragraphs(), platform::InvalidOperationException,
                       u"Error: this document is no longer valid");
  EXPECT_THROW_MESSAGE(Document->CreatePosition(0), platform::InvalidOperationException,
                       u"Error: this document is no longer valid");
  EXPECT_THROW_MESSAGE(Document->Images(), platform::InvalidOperationException,
                       u"Error: this document is no longer valid");
  // A paragraph handed out before is refused too, never reaching what may be gone.
  EXPECT_THROW_MESSAGE(paragraph->Alignment(), platform::InvalidOperationException,
                       u"Error: using deleted paragraph");
  // Index and Range do not throw on a dead paragraph; they answer -1 and null, so callers can
  // probe it.
  EXPECT_EQ(paragraph->Index(), -1);
  EXPECT_EQ(paragraph->Range(), nullptr);
}

TEST_F(TdxNativeSubDocumentTest, PositionsAndRangesOfAnotherPieceTableAreRefusedAtBothEnds) {
  SetText(u"body text");
  const std::shared_ptr<TdxNativeSubDocument> header = Header();
  EXPECT_EQ(header->GetSubDocumentType(), TdxRichEditSubDocumentType::Header);
  EXPECT_EQ(Document->GetSubDocumentType(), TdxRichEditSubDocumentType::Main);
  const String message =
      u"Error: specified document position or range belongs to other document or subdocument";
  // Position 1 would also be a valid number in the main text. The refusal therefore depends on
  // which sub-document the position belongs to and not on its value.
  const TdxDocumentPositionPtr foreign = header->CreatePosition(1);
  EXPECT_THROW_MESSAGE(Document->Paragraphs()->Insert(*foreign), platform::InvalidOperationException,
                       message);
  EXPECT_THROW_MESSAGE(Document->Paragraphs()->Get(*foreign), platform::InvalidOperationException, message);
  // Start in the main text, End in the header: the End is checked too.
  const TdxNativeDocumentRange mixed(Document->CreatePosition(0), header->CreatePosition(2));
  EXPECT_THROW_MESSAGE(Document->BeginUpdateCharacters(mixed), platform::InvalidOperationException, message);
  EXPECT_THROW_MESSAGE(Document->Paragraphs()->Get(mixed), platform::InvalidOperationException, message);
  EXPECT_THROW_MESSAGE(Document->Images()->Get(mixed), platform::InvalidOperationException, message);
  // None of the refused calls changed the text. The trailing \r is the final paragraph mark.
  EXPECT_EQ(Text(), "body text\r");

  // The same failure is raised again under locale 1049, and the message text follows the locale in
  // force at that moment. The scope lasts to the end of the test.
  const TdxLocaleScope russian(1049);
  EXPECT_THROW_MESSAGE(Document->Paragraphs()->Get(*foreign), platform::InvalidOperationException,
                       u"Ошибка: позиция или диапазон принадлежит другому документу или поддокументу.");
}

TEST_F(TdxNativeSubDocumentTest, RangeLengthAndEndCoverTheFinalParagraphMark) {
  SetText(u"ab\r\ncde");
  // Each paragraph mark counts as one position, though the source text writes it as two
  // characters: 2 + 1 + 3 and the final mark make 7.
  EXPECT_EQ(Document->Length(), 7);
  const TdxDocumentRangePtr whole = Document->Range();
  EXPECT_EQ(whole->Start()->ToInt(), 0);
  EXPECT_EQ(whole->End()->ToInt(), 7);
  EXPECT_EQ(Document->EndPosition()->ToInt(), 7);
  // Out-of-range values are clamped to 0..6. The upper bound is the final mark's own position, one
  // less than the EndPosition of 7.
  EXPECT_EQ(Document->NormalizeLogPosition(-5), 0);
  EXPECT_EQ(Document->NormalizeLogPosition(99), 6);
  const TdxDocumentRangePtr empty = Document->CreateZeroLengthRange(2);
  // Both ends read 2 but are two objects, not one position shared by the range.
  EXPECT_NE(empty->Start(), empty->End());
  EXPECT_FALSE(empty->Contains(*Document->CreatePosition(2)));
}

TEST(TdxNativeMailMergeOptions, FreshOptionsConvertToTheModelDefaultsAndStayApart) {
  TdxNativeMailMergeOptions options;
  // Each call returns a newly built model object that the caller owns.
  const std::unique_ptr<TdxMailMergeOptions> model = options.GetInternalMailMergeOptions();
  EXPECT_EQ(model->MergeMode(), TdxRichEditMergeMode::NewParagraph);
  EXPECT_EQ(model->DataSource(), nullptr);
  EXPECT_FALSE(model->CopyTemplateStyles());
  EXPECT_TRUE(model->HeaderFooterLinkToPrevious());
  EXPECT_EQ(model->MergeRecords(), TdxRichEditMergeRecords::All);
  options.SetMergeMode(TdxRichEditMergeMode::JoinTables);
  options.SetMergeRecords(TdxRichEditMergeRecords::Selected);
  options.SetHeaderFooterLinkToPrevious(false);
  // The object converted earlier still has its old value, so later setter calls on the options do
  // not reach it; only a new conversion picks them up.
  EXPECT_EQ(model->MergeMode(), TdxRichEditMergeMode::NewParagraph);
  const std::unique_ptr<TdxMailMergeOptions> changed = options.GetInternalMailMergeOptions();
  EXPECT_EQ(changed->MergeMode(), TdxRichEditMergeMode::JoinTables);
  EXPECT_EQ(changed->MergeRecords(), TdxRichEditMergeRecords::Selected);
  EXPECT_FALSE(changed->HeaderFooterLinkToPrevious());
}

}  // namespace
