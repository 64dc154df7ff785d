#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/graphics/Picture.h"
#include "platform/testing/InputCuts.h"
#include "platform/testing/TestSupport.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/formats/rtf/RtfPictureDestination.h"
#include "richedit/formats/rtf/tests/RtfTestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/utils/CheckSum.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

std::vector<uint8_t> PngBytes(int32_t AWidth, int32_t AHeight, uint32_t AColor, double ADpi = 96) {
  platform::Bitmap bitmap = platform::Bitmap::Filled(AWidth, AHeight, AColor);
  bitmap.DpiX = bitmap.DpiY = ADpi;
  return TdxOfficeImage::CreateFromBitmap(std::move(bitmap))->GetImageBytes(TdxOfficeImageFormat::Png);
}

uint32_t Crc32(const std::vector<uint8_t>& ABytes) {
  return ~TdxCrc32CheckSum::Update(0xFFFFFFFFu, ABytes.data(), static_cast<int64_t>(ABytes.size()));
}

// Appends four bytes to ABytes so that its checksum becomes ACrc32: the checksum's register is
// walked back from the target through the four bytes still to come.
void ForceCrc32(std::vector<uint8_t>& ABytes, uint32_t ACrc32) {
  std::array<uint32_t, 256> table{};
  std::array<uint8_t, 256> byTopByte{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    table[i] = c;
    byTopByte[c >> 24] = static_cast<uint8_t>(i);
  }
  const uint32_t state =
      TdxCrc32CheckSum::Update(0xFFFFFFFFu, ABytes.data(), static_cast<int64_t>(ABytes.size()));
  uint32_t target = ~ACrc32;
  for (int k = 0; k < 4; ++k) {
    const uint8_t index = byTopByte[target >> 24];
    target = ((target ^ table[index]) << 8) | index;
  }
  const uint32_t patch = target ^ state;
  for (int k = 0; k < 4; ++k) ABytes.push_back(static_cast<uint8_t>(patch >> (8 * k)));
}

// A placeable Windows metafile of a frame of AWidth x AHeight at 1440 units per inch, holding
// only its end record.
std::vector<uint8_t> WmfBytes(int16_t AWidth, int16_t AHeight) {
  std::vector<uint8_t> out;
  auto put16 = [&](uint32_t AValue) {
    out.push_back(static_cast<uint8_t>(AValue));
    out.push_back(static_cast<uint8_t>(AValue >> 8));
  };
  auto put32 = [&](uint32_t AValue) {
    put16(AValue & 0xFFFF);
    put16(AValue >> 16);
  };
  put32(0x9AC6CDD7u);
  put16(0);
  put16(0);
  put16(0);
  put16(static_cast<uint16_t>(AWidth));
  put16(static_cast<uint16_t>(AHeight));
  put16(1440);
  put32(0);
  uint16_t checksum = 0;
  for (size_t i = 0; i < out.size(); i += 2) checksum ^= static_cast<uint16_t>(out[i] | out[i + 1] << 8);
  put16(checksum);
  put16(1);       // in memory
  put16(9);       // header words
  put16(0x0300);  // version
  put32(9 + 3);   // size in words
  put16(0);       // objects
  put32(3);       // largest record
  put16(0);       // parameters
  put32(3);       // end record
  put16(0);
  return out;
}

class RtfPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::text::SetSystemCodePages(1252, 437); }
  void TearDown() override { platform::text::ResetSystemCodePages(); }

  void Load(const std::string& ABody) { Load(FModel, ABody); }
  static void Load(TdxDocumentModel& AModel, const std::string& ABody) {
    const std::string rtf = "{\\rtf1 " + ABody + "}";
    platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    LoadDocumentRtfContent(AModel, stream);
  }
  static std::vector<TdxInlinePictureRun*> Pictures(TdxDocumentModel& AModel) {
    std::vector<TdxInlinePictureRun*> result;
    TdxSimplePieceTable& table = *AModel.MainPieceTable();
    for (int32_t i = 0; i < table.Runs()->Count(); ++i)
      if (auto* run = dynamic_cast<TdxInlinePictureRun*>(table.Runs()->GetItem(i))) result.push_back(run);
    return result;
  }
  std::vector<TdxInlinePictureRun*> Pictures() { return Pictures(FModel); }
  std::string Text() {
    TdxSimplePieceTable& table = *FModel.MainPieceTable();
    return platform::ToUtf8(table.GetPlainText(0, table.DocumentEndLogPosition()));
  }
  int32_t Units(int32_t ATwips) { return FModel.UnitConverter()->TwipsToModelUnits(ATwips); }
  static std::string Write(TdxDocumentModel& AModel) {
    return TdxRtfExporter(&AModel, nullptr).ExportToBytes();
  }
  TdxInlinePictureRun* Insert(const std::vector<uint8_t>& ABytes, float AScaleX = 100, float AScaleY = 100) {
    std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(ABytes);
    EXPECT_NE(image, nullptr);
    TdxSimplePieceTable& table = *FModel.MainPieceTable();
    return InsertInlinePicture(&table, table.DocumentEndLogPosition(), *image, AScaleX, AScaleY);
  }

  TdxDocumentModel FModel;
};

TEST_F(RtfPicturesTest, SizesAndScalesComeFromTheGoalsAndTheImage) {
  const std::string png = Hex(PngBytes(20, 20, 0xFF0000FFu));
  struct Case {
    std::string Keywords;
    int32_t ScaleX, ScaleY;
  };
  const std::vector<Case> cases = {
      {"\\pngblip\\picw10\\pich10\\picwgoal300\\pichgoal150", 100, 50},
      {"\\pngblip", 100, 100},
      {"\\pngblip\\picscalex50\\picscaley-5", 50, 100},
      {"\\pngblip\\picwgoal600\\picscalex150", 300, 100},
      // The data decides the format: a PNG announced as JPEG is still read.
      {"\\jpegblip\\picwgoal150", 50, 100},
  };
  for (const Case& c : cases) {
    TdxDocumentModel model;
    Load(model, "a{\\pict" + c.Keywords + " " + png + "}b");
    const std::vector<TdxInlinePictureRun*> pictures = Pictures(model);
    ASSERT_EQ(pictures.size(), 1u) << c.Keywords;
    EXPECT_EQ(pictures[0]->ScaleX(), c.ScaleX) << c.Keywords;
    EXPECT_EQ(pictures[0]->ScaleY(), c.ScaleY) << c.Keywords;
    // 20 pixels at 96 dots per inch are 300 twips.
    EXPECT_EQ(pictures[0]->OriginalSize(), (TSize{Units(300), Units(300)})) << c.Keywords;
    EXPECT_EQ(platform::ToUtf8(model.MainPieceTable()->GetPlainText(0, 1)), "a");
  }
}

TEST_F(RtfPicturesTest, BinaryDataAndNestedGroupsOfThePicture) {
  const std::vector<uint8_t> png = PngBytes(4, 2, 0xFF00FF00u);
  Load("{\\pict\\pngblip{\\*\\unknowngroup 0011}{\\*\\dximageuri http://example.com/a.png}\\bin" +
       std::to_string(png.size()) + " " + std::string(png.begin(), png.end()) + "}");
  const std::vector<TdxInlinePictureRun*> pictures = Pictures();
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0]->Image()->StoredBytes(), png);
  EXPECT_EQ(pictures[0]->Image()->SizeInPixels(), (TSize{4, 2}));
  // The address is kept and written back, never opened.
  EXPECT_EQ(platform::ToUtf8(pictures[0]->Image()->Uri()), "http://example.com/a.png");
  EXPECT_NE(Write(FModel).find("{\\*\\dximageuri http://example.com/a.png}"), std::string::npos);
}

TEST_F(RtfPicturesTest, AnEmbeddedObjectShowsThePictureOfItsResult) {
  const std::vector<uint8_t> png = PngBytes(16, 16, 0xFF336699u);
  const std::string picture = "{\\pict\\pngblip\\picw16\\pich16 " + Hex(png) + "}";
  const std::vector<std::string> bodies = {
      "a{\\object\\objemb{\\*\\objclass Paint.Picture}{\\*\\objdata 0102}{\\result" + picture + "}}b",
      "a" + picture + "b",
      // The data may come as binary bytes, which never reach the text; the rendering may be read
      // under its own formatting.
      "a{\\object\\objemb\\objw320{\\*\\objdata\\bin3 {x}}{\\result{\\b" + picture + "}}}b",
  };
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body.substr(0, 40));
    TdxDocumentModel model;
    Load(model, body + "\\par");
    const std::vector<TdxInlinePictureRun*> pictures = Pictures(model);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->Image()->StoredBytes(), png);
    // Between the two letters, which stay the document's text.
    TdxSimplePieceTable& table = *model.MainPieceTable();
    EXPECT_EQ(table.GetRunLogPosition(table.Runs()->IndexOf(pictures[0])), 1);
    EXPECT_EQ(platform::ToUtf8(table.GetPlainText(0, table.DocumentEndLogPosition())), "ab");
  }
  // An object without a rendering leaves nothing behind.
  Load("a{\\object\\objemb{\\*\\objdata 0102}}b\\par");
  EXPECT_TRUE(Pictures().empty());
  EXPECT_EQ(platform::ToUtf8(FModel.MainPieceTable()->GetPlainText(0, 2)), "ab");
}

TEST_F(RtfPicturesTest, InvalidKeywordParametersFailTheFile) {
  const std::string data = Hex(PngBytes(2, 2, 0xFF000000u));
  for (const char* keywords : {"\\wbmbitspixel2", "\\wbmplanes2", "\\wbmplanes", "\\dibitmap1", "\\wbitmap3",
                               "\\picw", "\\pichgoal", "\\picscalex", "\\wbmwidthbytes"}) {
    TdxDocumentModel model;
    EXPECT_THROW_MESSAGE(Load(model, std::string("x{\\pict") + keywords + " " + data + "}"),
                         EdxRichEditArgumentException, u"Invalid RTF file");
    // The document stays as it was: empty.
    EXPECT_EQ(model.MainPieceTable()->DocumentEndLogPosition(), 0) << keywords;
  }
  for (const char* keywords : {"\\wbmbitspixel", "\\wbmbitspixel24", "\\dibitmap0", "\\wbitmap0\\pngblip",
                               "\\picscaled\\piccropt5\\picbpp8"}) {
    TdxDocumentModel model;
    EXPECT_NO_THROW(Load(model, std::string("x{\\pict") + keywords + " " + data + "}")) << keywords;
  }
}

TEST_F(RtfPicturesTest, DeviceBitmapsAreCheckedBeforeTheyAreDecoded) {
  // Two lines of two 24-bit pixels, each line padded to eight bytes.
  const std::string bits =
      "0000ff00ff000000"
      "ff0000ffffff0000";
  struct Case {
    std::string Picture;
    bool Decodes;
  };
  const std::vector<Case> cases = {
      {"\\wbitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes8\\picw2\\pich2 " + bits, true},
      // Lines shorter than width x bits / 8.
      {"\\wbitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes4\\picw2\\pich2 " + bits, false},
      // Lines beyond the data.
      {"\\wbitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes8\\picw2\\pich3 " + bits, false},
      // A pixel count far beyond the limits over ten bytes.
      {"\\wbitmap0\\wbmbitspixel1\\wbmwidthbytes12500\\picw100000\\pich100000 00112233445566778899", false},
      {"\\wbitmap0\\wbmbitspixel32\\wbmwidthbytes2147483647\\picw2147483647\\pich2147483647 0011", false},
      {"\\dibitmap0\\picw100000\\pich100000 00112233445566778899", false},
      {"\\pngblip 89504e470d0a1a0a0000000d49484452000186a0000186a00806000000", false},
      {"\\emfblip 0102030405", false},
      {"\\pngblip", false},
  };
  for (const Case& c : cases) {
    TdxDocumentModel model;
    Load(model, "a{\\pict" + c.Picture + "}b");
    EXPECT_EQ(Pictures(model).size(), c.Decodes ? 1u : 0u) << c.Picture;
    // A picture that cannot be read stands as a space.
    if (!c.Decodes) {
      EXPECT_EQ(platform::ToUtf8(model.MainPieceTable()->GetPlainText(0, 3)), "a b") << c.Picture;
    }
  }
}

TEST_F(RtfPicturesTest, EqualPicturesShareOneImageAndEqualChecksumsAloneDoNot) {
  const std::vector<uint8_t> first = PngBytes(20, 20, 0xFFFF0000u);
  std::vector<uint8_t> second = PngBytes(10, 30, 0xFF0000FFu);
  ForceCrc32(second, Crc32(first));
  ASSERT_EQ(Crc32(first), Crc32(second));
  ASSERT_NE(first, second);
  const std::string a = "{\\pict\\pngblip " + Hex(first) + "}";
  const std::string b = "{\\pict\\pngblip " + Hex(second) + "}";
  Load(a + b + a);
  const std::vector<TdxInlinePictureRun*> pictures = Pictures();
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_EQ(pictures[0]->Image()->SizeInPixels(), (TSize{20, 20}));
  EXPECT_EQ(pictures[1]->Image()->SizeInPixels(), (TSize{10, 30}));
  EXPECT_EQ(pictures[1]->Image()->StoredBytes(), second);
  EXPECT_EQ(pictures[0]->Image()->Image(), pictures[2]->Image()->Image());
  EXPECT_NE(pictures[0]->Image()->Image(), pictures[1]->Image()->Image());
  EXPECT_EQ(FModel.ImageCache()->Count(), 2);
}

TEST_F(RtfPicturesTest, WritingPictures) {
  // 2000 pixels at 72 dots per inch: 40000 twips, written at half the size and twice the scale.
  Insert(PngBytes(2000, 2, 0xFF000000u, 72));
  std::string rtf = Write(FModel);
  EXPECT_NE(rtf.find("{\\*\\shppict{\\pict\\pngblip\\picw"), std::string::npos) << rtf.substr(0, 300);
  // The data follows on the same line or, where the line is full, on the next.
  const size_t goal = rtf.find("\\picwgoal20000\\pichgoal20\\picscalex200\\picscaley200 ");
  ASSERT_NE(goal, std::string::npos) << rtf.substr(0, 300);
  EXPECT_EQ(rtf.substr(rtf.find_first_not_of(" \r\n", goal + 52), 8), "89504e47") << rtf.substr(goal, 80);
  // Metafiles of the older kind are written bare.
  TdxDocumentModel other;
  std::unique_ptr<TdxOfficeImage> wmf = TdxOfficeImage::CreateImage(WmfBytes(1440, 720));
  ASSERT_NE(wmf, nullptr);
  ASSERT_EQ(wmf->RawFormat(), TdxOfficeImageFormat::Wmf);
  TdxSimplePieceTable& table = *other.MainPieceTable();
  InsertInlinePicture(&table, 0, *wmf, 100, 100);
  rtf = Write(other);
  EXPECT_NE(rtf.find("{\\pict\\wmetafile8\\picw"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("shppict"), std::string::npos);
  // And read back as a metafile of the same frame.
  TdxDocumentModel back;
  platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  LoadDocumentRtfContent(back, stream);
  const std::vector<TdxInlinePictureRun*> pictures = Pictures(back);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0]->Image()->RawFormat(), TdxOfficeImageFormat::Wmf);
  EXPECT_EQ(pictures[0]->OriginalSize(), Pictures(other)[0]->OriginalSize());
  EXPECT_EQ(pictures[0]->ScaleX(), 100);
}

TEST(RtfPictureUtilsTest, BitmapDataSufficiency) {
  struct Case {
    int64_t Width, Height, Bits, BytesPerLine, DataSize;
    bool Expected;
  };
  const std::vector<Case> cases = {
      {2, 2, 24, 8, 16, true},
      {2, 2, 24, 6, 12, true},
      {2, 2, 24, 5, 16, false},
      {2, 2, 24, 8, 15, false},
      {9, 1, 1, 2, 2, true},
      {9, 1, 1, 1, 2, false},
      {0, 2, 24, 8, 16, false},
      {2, -1, 24, 8, 16, false},
      {32767, 32767, 1, 4096, 1 << 30, false},
      {10000, 10000, 1, 1250, 12500000, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        RtfPictureUtils::IsBitmapDataSufficient(c.Width, c.Height, c.Bits, 1, c.BytesPerLine, c.DataSize),
        c.Expected)
        << c.Width << "x" << c.Height << "x" << c.Bits << " " << c.BytesPerLine << " " << c.DataSize;
}

}  // namespace

// A written file with a PNG and an older metafile, cut anywhere, loads or fails with the
// reader's own message; a failed load leaves the document as it was.
TEST_F(RtfPicturesTest, AFileWithPicturesCutAnywhereLoadsOrFailsClearly) {
  Insert(PngBytes(3, 2, 0xFF336699u, 96), 50, 150);
  std::unique_ptr<TdxOfficeImage> wmf = TdxOfficeImage::CreateImage(WmfBytes(1440, 720));
  ASSERT_NE(wmf, nullptr);
  TdxSimplePieceTable& table = *FModel.MainPieceTable();
  InsertInlinePicture(&table, table.DocumentEndLogPosition(), *wmf, 100, 100);
  const std::string rtf = Write(FModel);
  TdxDocumentModel target;
  for (const size_t length : StructuralCutLengths(rtf, "{}\\;")) {
    Load(target, "keep");
    const std::string cut = rtf.substr(0, length);
    platform::MemoryStream stream(std::vector<uint8_t>(cut.begin(), cut.end()));
    try {
      LoadDocumentRtfContent(target, stream);
    } catch (const EdxRichEditArgumentException& E) {
      EXPECT_TRUE(E.Message() == u"Invalid RTF file" || E.Message() == u"Unexpected end of file") << length;
      EXPECT_EQ(target.MainPieceTable()->GetPlainText(0, 4), u"keep") << length;
    }
  }
  // The whole file gives both pictures back.
  EXPECT_EQ(Pictures(target).size(), 2u);
}
