// Linked text boxes, wrap outlines and picture bullets through a DOC save and load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richedit/formats/doc/DocFloatingObjects.h"
#include "richedit/formats/doc/tests/DocDocumentSupport.h"
#include "richedit/formats/tests/FloatingExtrasTestSupport.h"

namespace {

using namespace floatingextras;

TEST(DocFloatingExtras, LinkedBoxesOutlinesAndPictureBulletsComeBackFromOurFile) {
  TdxDocumentModel source;
  BuildFloatingExtrasDocument(source);
  const std::string expected = DescribeFloatingExtras(source);
  const docdocument::Bytes saved = docdocument::SaveDoc(source);
  TdxDocumentModel reopened;
  docdocument::LoadDoc(reopened, saved);
  EXPECT_EQ(DescribeFloatingExtras(reopened), expected);
  // The bullet's picture is the level's again, not a picture of the text.
  auto& main = Main(reopened);
  for (int32_t i = 0; i < main.Runs()->Count(); ++i)
    EXPECT_EQ(dynamic_cast<TdxInlinePictureRun*>(main.Runs()->GetItem(i)), nullptr) << i;
  EXPECT_EQ(platform::ToUtf8(main.GetPlainText(0, 5)), "I\b\b\bn");
  // A second round trip writes the same again.
  TdxDocumentModel again;
  docdocument::LoadDoc(again, docdocument::SaveDoc(reopened));
  EXPECT_EQ(DescribeFloatingExtras(again), expected);
}

TEST(DocFloatingExtras, WrapOutlinesReadFromEveryPointSizeAndRefuseBrokenData) {
  const auto words = [](std::initializer_list<int32_t> AValues, uint16_t AElement) {
    std::vector<uint8_t> bytes;
    const auto count = static_cast<uint16_t>(AValues.size() / 2);
    for (const uint16_t word : {count, count, AElement}) DocAppendUInt16(bytes, word);
    for (const int32_t value : AValues) {
      if (AElement == 8)
        DocAppendUInt32(bytes, static_cast<uint32_t>(value));
      else
        DocAppendUInt16(bytes, static_cast<uint16_t>(value));
    }
    return bytes;
  };
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
    size_t Points;
  };
  std::vector<uint8_t> cut = words({0, 0, 0, 21600, 21600, 21600, 21600, 0}, 8);
  cut.resize(cut.size() - 6);  // the last point only half there
  const TCase cases[] = {
      {"8-byte points, closed", words({0, 0, 0, 21600, 21600, 21600, 0, 0}, 8), 3},
      {"4-byte points", words({0, 0, 0, 21600, 21600, 21600, 21600, 0}, 4), 4},
      {"packed 4-byte points", words({0, 0, -5, 21600, 21600, 21600}, 0xFFF0), 3},
      {"cut short", cut, 3},
      {"two points", words({0, 0, 0, 21600}, 8), 0},
      {"an unknown point size", words({0, 0, 0, 21600, 21600, 21600}, 6), 0},
      {"no header", {1, 0}, 0},
  };
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Name);
    EXPECT_EQ(DocFloatingObjects::WrapPolygonFromBytes(item.Bytes).size(), item.Points);
  }
  // What is written reads back as it was, its closing point left out.
  const std::vector<TPoint> outline = CutCornerOutline();
  EXPECT_EQ(DocFloatingObjects::WrapPolygonFromBytes(DocFloatingObjects::WrapPolygonBytes(outline)), outline);
}

}  // namespace
