// Linked text boxes, wrap outlines and picture bullets through an RTF save and load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richedit/formats/rtf/RtfShapeDestination.h"
#include "richedit/formats/rtf/tests/RtfTestSupport.h"
#include "richedit/formats/tests/FloatingExtrasTestSupport.h"

namespace {

using namespace floatingextras;

class RtfFloatingExtras : public TdxRtfRoundTripTest {};

TEST_F(RtfFloatingExtras, LinkedBoxesOutlinesAndPictureBulletsComeBackFromOurFile) {
  TdxDocumentModel source;
  BuildFloatingExtrasDocument(source);
  const std::string expected = DescribeFloatingExtras(source);
  const std::string rtf = Write(source);
  // The chain in the high word, the place in the low one; the story only once.
  EXPECT_NE(rtf.find("{\\sn lTxid}{\\sv 65536}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\sn lTxid}{\\sv 65537}"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("goes on in the next box"), rtf.rfind("goes on in the next box"));
  EXPECT_NE(
      rtf.find("{\\sn pWrapPolygonVertices}{\\sv 8;5;(0,0);(0,21600);(10800,21600);(21600,10800);(21600,0)}"),
      std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find("{\\*\\listpicture{\\pict"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\levelpicture0"), std::string::npos) << rtf;

  TdxDocumentModel reopened;
  Load(reopened, rtf);
  EXPECT_EQ(DescribeFloatingExtras(reopened), expected);
  TdxDocumentModel again;
  Load(again, Write(reopened));
  EXPECT_EQ(DescribeFloatingExtras(again), expected);
}

TEST(RtfWrapPolygon, OnlyAWellFormedOutlineOfThreePointsOrMoreIsKept) {
  struct TCase {
    const char16_t* Text;
    size_t Points;
  };
  const TCase cases[] = {
      {u"8;3;(0,0);(0,21600);(21600,21600)", 3},
      {u"8;4;(0,0);(0,21600);(21600,21600);(0,0)", 3},  // closed: the last point is the first
      {u"8;4;(-10,0);(0,21600);(21600,21600);(21600,0)", 4},
      {u"8;2;(0,0);(0,21600)", 0},            // too few to enclose anything
      {u"8;3;(0,0);(0,21600)", 0},            // fewer points than the count says
      {u"8;3;(0,0);(0,x);(21600,21600)", 0},  // not a number
      {u"", 0},
      {u"8;-3;(0,0);(0,21600);(21600,21600)", 0},  // a negative count
      {u"8;3;(0,0);(99999999999,1);(2,2)", 3},     // a huge coordinate is clamped, not wrapped
  };
  for (const TCase& item : cases) {
    SCOPED_TRACE(platform::ToUtf8(item.Text));
    const std::vector<TPoint> points = RtfShapeUtils::ParseWrapPolygon(item.Text);
    EXPECT_EQ(points.size(), item.Points);
    for (const TPoint& point : points) EXPECT_GE(point.X, -10);
  }
}

}  // namespace
