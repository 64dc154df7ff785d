// Linked text boxes, wrap outlines and picture bullets through an RTF save and load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richedit/formats/rtf/RtfShapeDestination.h"
#include "richedit/formats/rtf/tests/RtfTestSupport.h"
#include "richedit/testing/FloatingExtrasTestSupport.h"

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

  // Each box has its shape id, and names the next box of its chain by it.
  EXPECT_NE(rtf.find("\\shplid65536"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\shplid65537"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\sn hspNext}{\\sv 65537}"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("hspNext"), rtf.rfind("hspNext"));

  TdxDocumentModel reopened;
  Load(reopened, rtf);
  EXPECT_EQ(DescribeFloatingExtras(reopened), expected);
  TdxDocumentModel again;
  Load(again, Write(reopened));
  EXPECT_EQ(DescribeFloatingExtras(again), expected);
}

// A file that chains its boxes only by shape ids: each box names the next one.
TEST_F(RtfFloatingExtras, BoxesThatNameTheirNextBoxBecomeAChainWithoutLosingAnyText) {
  const auto box = [](int32_t AId, int32_t ANext, const char* AText) {
    std::string result =
        "{\\shp{\\*\\shpinst\\shpleft1440\\shptop1440\\shpright3600\\shpbottom2160"
        "\\shpbxpage\\shpbypage\\shpwr3\\shplid" +
        std::to_string(AId) + "{\\sp{\\sn shapeType}{\\sv 202}}";
    if (ANext != 0) result += "{\\sp{\\sn hspNext}{\\sv " + std::to_string(ANext) + "}}";
    result += "{\\shptxt \\pard " + std::string(AText) + "\\par}}}";
    return result;
  };
  struct TCase {
    const char* Name;
    std::string Shapes;
    const char* Described;
  };
  const TCase cases[] = {
      {"two boxes", box(1025, 1026, "story") + box(1026, 0, ""),
       "box chain=0 seq=0 text=\"story\"\nbox chain=0 seq=1 text=\"\"\n"},
      {"three boxes, written out of order", box(1027, 0, "") + box(1025, 1026, "story") + box(1026, 1027, ""),
       "box chain=0 seq=2 text=\"\"\nbox chain=0 seq=0 text=\"story\"\nbox chain=0 seq=1 text=\"\"\n"},
      {"a box with text of its own starts no continuation", box(1025, 1026, "one") + box(1026, 0, "two"),
       "box chain=-1 seq=0 text=\"one\"\nbox chain=-1 seq=0 text=\"two\"\n"},
      {"a loop has no first box", box(1025, 1026, "one") + box(1026, 1025, ""),
       "box chain=-1 seq=0 text=\"one\"\nbox chain=-1 seq=0 text=\"\"\n"},
      {"a name of no shape, or of itself", box(1025, 4000, "one") + box(1026, 1026, ""),
       "box chain=-1 seq=0 text=\"one\"\nbox chain=-1 seq=0 text=\"\"\n"},
      {"a chain back into a chain stops where it would close",
       box(1025, 1026, "story") + box(1026, 1027, "") + box(1027, 1026, ""),
       "box chain=0 seq=0 text=\"story\"\nbox chain=0 seq=1 text=\"\"\nbox chain=0 seq=2 text=\"\"\n"},
  };
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Name);
    TdxDocumentModel model;
    Load(model, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Intro" + item.Shapes + "\\par}");
    EXPECT_EQ(DescribeFloatingExtras(model), item.Described);
  }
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
