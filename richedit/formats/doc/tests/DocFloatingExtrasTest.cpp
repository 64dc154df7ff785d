// Linked text boxes, wrap outlines and picture bullets through a DOC save and load.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "richedit/formats/doc/DocFloatingObjects.h"
#include "richedit/formats/doc/tests/DocDocumentSupport.h"
#include "richedit/testing/FloatingExtrasTestSupport.h"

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

// Our file of linked boxes, an outline and a picture bullet with its streams cut short and its
// table stream's bytes flipped: refused with an error or read into a document with text.
TEST(DocFloatingExtras, DamagedCopiesOfOurFileAreRefusedOrRead) {
  TdxDocumentModel source;
  BuildFloatingExtrasDocument(source);
  const docdocument::Streams streams = docdocument::ReadStreams(docdocument::SaveDoc(source));
  std::vector<std::pair<std::string, docdocument::Bytes>> files;
  for (const auto& [name, data] : streams)
    for (size_t size = 0; size < data.size(); size += std::max<size_t>(1, data.size() / 16)) {
      docdocument::Streams cut = streams;
      cut[name].resize(size);
      files.emplace_back(platform::ToUtf8(name) + " cut at " + std::to_string(size),
                         docdocument::PackStreams(cut));
    }
  for (size_t at = 0; at < streams.at(u"1Table").size(); at += 7) {
    docdocument::Streams flipped = streams;
    flipped[u"1Table"][at] ^= 0xFF;
    files.emplace_back("table byte " + std::to_string(at), docdocument::PackStreams(flipped));
  }
  // One document takes every load, each replacing what the one before left.
  TdxDocumentModel model;
  for (const auto& [name, file] : files) {
    SCOPED_TRACE(name);
    try {
      docdocument::LoadDoc(model, file);
    } catch (const std::exception&) {
      continue;
    }
    EXPECT_GT(model.MainPieceTable()->Paragraphs()->Count(), 0);
  }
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
