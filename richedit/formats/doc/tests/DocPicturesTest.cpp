#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/crypto/Crypto.h"
#include "platform/graphics/Picture.h"
#include "platform/testing/MetafileBuilder.h"
#include "richedit/formats/doc/DocDrawing.h"
#include "richedit/formats/doc/DocPictures.h"
#include "richedit/formats/doc/tests/DocDocumentSupport.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

using docdocument::Bytes;
using docdocument::Get32;
using docdocument::Put32;

constexpr const char* OfficeArtError = "Invalid OfficeArt content!";

std::string MessageOf(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

Bytes Written(const std::function<void(TdxDocBinaryWriter&)>& AWrite) {
  platform::MemoryStream stream;
  TdxDocBinaryWriter writer(stream);
  AWrite(writer);
  return stream.Data();
}

Bytes PngBytes(int32_t AWidth, int32_t AHeight, uint32_t AColor, double ADpi = 96) {
  platform::Bitmap bitmap = platform::Bitmap::Filled(AWidth, AHeight, AColor);
  bitmap.DpiX = bitmap.DpiY = ADpi;
  return TdxOfficeImage::CreateFromBitmap(std::move(bitmap))->GetImageBytes(TdxOfficeImageFormat::Png);
}

// An enhanced metafile of exactly ASize bytes (a multiple of four): a comment record pads it.
Bytes EmfOfSize(size_t ASize) {
  // The builder's header and end record, with one comment record (type 70) between them.
  const Bytes bare = testing_metafile::TEmfBuilder(2540, 1270).Finish();
  const size_t padding = ASize - bare.size() - 8;
  Bytes result(bare.begin(), bare.begin() + 108);
  testing_metafile::PutU32(result, 70);
  testing_metafile::PutU32(result, static_cast<uint32_t>(8 + padding));
  for (size_t i = 0; i < padding / 4; ++i)
    testing_metafile::PutU32(result, 0x55AA33CCu + static_cast<uint32_t>(i));
  result.insert(result.end(), bare.begin() + 108, bare.end());
  for (int i = 0; i < 4; ++i)
    result[48 + static_cast<size_t>(i)] = static_cast<uint8_t>(result.size() >> (8 * i));
  return result;
}

std::unique_ptr<TdxOfficeImage> ImageOf(const Bytes& ABytes) {
  std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(ABytes);
  EXPECT_NE(image, nullptr);
  return image;
}

TEST(DocDrawingRecordsTest, HeadersFixedPointsAndTheDrawingGroupCounts) {
  Bytes header{0x2F, 0x00, 0x0B, 0xF0, 0x10, 0, 0, 0};
  TdxDocBinaryReader reader(header);
  const TdxOfficeArtRecordHeader read = TdxOfficeArtRecordHeader::FromStream(reader);
  EXPECT_EQ(read.Version, 0xF);
  EXPECT_EQ(read.InstanceInfo, 2);
  EXPECT_EQ(read.TypeCode, 0xF00B);
  EXPECT_EQ(read.Length, 16);
  EXPECT_EQ(Written([&](TdxDocBinaryWriter& w) { read.Write(w); }), header);

  const Bytes fixed = Written([](TdxDocBinaryWriter& w) { TdxOfficeFixedPoint::Write(w, -1.25); });
  EXPECT_EQ(fixed, (Bytes{0x00, 0xC0, 0xFE, 0xFF}));  // fraction 0xC000, integral -2
  TdxDocBinaryReader fixedReader(fixed);
  EXPECT_DOUBLE_EQ(TdxOfficeFixedPoint::Read(fixedReader), -1.25);

  struct Case {
    int32_t Main, Headers;
    std::vector<uint32_t> Body;
  };
  // Ids past a cluster's 1024 spill into the next cluster of the same drawing; the headers'
  // clusters follow the main text's.
  for (const Case& c :
       {Case{3, 0, {1029, 2, 4, 1, 1, 5}}, Case{3, 2, {2051, 3, 7, 2, 1, 5, 2, 3}},
        Case{1022, 0, {2048, 2, 1023, 1, 1, 1024}}, Case{1023, 0, {2049, 3, 1024, 1, 1, 1024, 1, 1}},
        Case{1023, 2, {3075, 4, 1027, 2, 1, 1024, 1, 1, 2, 3}},
        Case{0, 1100, {3149, 4, 1102, 2, 1, 2, 2, 1024, 2, 77}}}) {
    TdxOfficeArtFileDrawingGroupRecord group;
    group.MainDocumentFloatingObjectsCount = c.Main;
    group.HeaderFloatingObjectsCount = c.Headers;
    const Bytes data = Written([&](TdxDocBinaryWriter& w) { group.Write(w); });
    ASSERT_EQ(data.size(), 8 + 4 * c.Body.size());
    EXPECT_EQ(Get32(data, 4), 4 * c.Body.size());
    for (size_t i = 0; i < c.Body.size(); ++i)
      EXPECT_EQ(Get32(data, 8 + 4 * i), c.Body[i]) << c.Headers << " " << i;
    // What is written reads back.
    TdxDocBinaryReader back(data);
    const TdxOfficeArtRecordHeader h = TdxOfficeArtRecordHeader::FromStream(back);
    EXPECT_NO_THROW(TdxOfficeArtFileDrawingGroupRecord::FromStream(back, h));
  }

  // One cluster entry: Length 16 reads, any other length is refused.
  Bytes group = Written([](TdxDocBinaryWriter& w) {
    TdxOfficeArtRecordHeader{0, 0, 0xF006, 16}.Write(w);
    for (uint32_t v : {1026u, 1u, 1u, 1u}) w.WriteUInt32(v);
    for (int i = 0; i < 8; ++i) w.WriteByte(0);
  });
  for (const int32_t length : {16, 24}) {
    Put32(group, 4, static_cast<uint32_t>(length));
    TdxDocBinaryReader r(group);
    const TdxOfficeArtRecordHeader h = TdxOfficeArtRecordHeader::FromStream(r);
    if (length == 16) {
      EXPECT_NO_THROW(TdxOfficeArtFileDrawingGroupRecord::FromStream(r, h));
    } else {
      EXPECT_EQ(MessageOf([&] { TdxOfficeArtFileDrawingGroupRecord::FromStream(r, h); }), OfficeArtError);
    }
  }
}

TEST(DocPicturesTest, MetafilesOfEverySizeAreDeflatedAndIdentifiedByTheirPlainBytes) {
  // Small ones too: LibreOffice inflates every metafile record and shows a stored one as nothing.
  for (const Bytes& metafile :
       {EmfOfSize(256), EmfOfSize(32772), testing_metafile::TWmfBuilder(1440, 720, 1440).Finish()}) {
    const size_t size = metafile.size();
    SCOPED_TRACE(size);
    std::unique_ptr<TdxOfficeImage> image = ImageOf(metafile);
    const bool wmf = image->RawFormat() == TdxOfficeImageFormat::Wmf;
    ASSERT_EQ(image->RawFormat(), wmf ? TdxOfficeImageFormat::Wmf : TdxOfficeImageFormat::Emf);
    const TdxDocBlipWriter blip(*image);
    const Bytes record = Written([&](TdxDocBinaryWriter& w) { blip.Write(w); });
    EXPECT_EQ(record[2] | (record[3] << 8), wmf ? 0xF01B : 0xF01A);
    const Bytes digest = platform::crypto::Hash::Compute(platform::crypto::HashAlgorithm::MD4, metafile);
    EXPECT_EQ(Bytes(record.begin() + 8, record.begin() + 24), digest);
    // The metafile header follows the id: plain size, then stored size and the compression byte.
    EXPECT_EQ(Get32(record, 24), size);
    EXPECT_EQ(record[24 + 32], 0x00);
    EXPECT_EQ(record[24 + 33], 0xFE);
    EXPECT_EQ(Get32(record, 24 + 28), record.size() - 58);
    // The stored data is a zlib stream of the plain bytes, and inflates to no more than the size
    // the header states, however much it holds.
    const Bytes stored(record.begin() + 58, record.end());
    EXPECT_EQ(stored[0] & 0x0F, 8);
    EXPECT_EQ(DocPictures::InflateMetafile(stored, 40), Bytes(metafile.begin(), metafile.begin() + 40));
    EXPECT_EQ(DocPictures::InflateMetafile(stored, 0xFFFFFFFFu), metafile);
    // The record reads back into the same bytes.
    TdxDocBinaryReader reader(record);
    const TdxOfficeArtRecordHeader header = TdxOfficeArtRecordHeader::FromStream(reader);
    std::optional<TdxDocBlip> read = DocPictures::ReadBlipRecord(reader, reader, header);
    ASSERT_TRUE(read.has_value() && read->Image != nullptr);
    EXPECT_EQ(read->Image->GetImageBytes(image->RawFormat()), metafile);
    EXPECT_TRUE(read->MetafileHeader->Compressed);
  }
}

// A 2 x 2 bitmap of 24 bits with a distinct colour per pixel, rows stored as AHeight says.
Bytes Dib(int32_t AHeight) {
  Bytes dib;
  for (uint32_t v : {40u, 2u, static_cast<uint32_t>(AHeight)}) testing_metafile::PutU32(dib, v);
  testing_metafile::PutU16(dib, 1);
  testing_metafile::PutU16(dib, 24);
  for (int i = 0; i < 6; ++i) testing_metafile::PutU32(dib, 0);
  // First stored row: red, green; second: blue, white (blue-green-red order, padded to 8 bytes).
  for (const Bytes& row : {Bytes{0, 0, 255, 0, 255, 0, 0, 0}, Bytes{255, 0, 0, 255, 255, 255, 0, 0}})
    dib.insert(dib.end(), row.begin(), row.end());
  return dib;
}

TEST(DocPicturesTest, DeviceBitmapsReadBothRowOrdersAndAreWrittenAsPng) {
  for (const int32_t height : {2, -2}) {
    const Bytes file = DocPictures::BitmapFileFromDib(Dib(height));
    std::unique_ptr<TdxOfficeImage> image = ImageOf(file);
    ASSERT_NE(image, nullptr);
    const platform::Bitmap& pixels = image->Bitmap();
    ASSERT_EQ(pixels.Width, 2);
    ASSERT_EQ(pixels.Height, 2);
    // Bottom-up data stores the lowest row first; top-down data the top row.
    const uint32_t topLeft = pixels.Pixel(0, 0) & 0x00FFFFFFu;
    EXPECT_EQ(topLeft, height > 0 ? 0x0000FFu : 0xFF0000u) << height;

    const TdxDocBlipWriter blip(*image);
    EXPECT_EQ(blip.TypeCode(), 0xF01E);
    EXPECT_EQ(blip.Instance(), 0x6E0);
    EXPECT_EQ(blip.BlipType(), 6);
    const Bytes entry = Written([&](TdxDocBinaryWriter& w) { blip.WriteEntry(w); });
    EXPECT_EQ(entry[8], 6);  // store type of the entry
    EXPECT_EQ(Bytes(entry.begin() + 10, entry.begin() + 26), blip.Digest());
  }
  // A DIB whose rows would pass its data is refused, whatever the sign of its height.
  Bytes cut = Dib(-3);
  EXPECT_EQ(MessageOf([&] { DocPictures::BitmapFileFromDib(cut); }), OfficeArtError);
}

TEST(DocPicturesTest, RecordsOfPicturesAreReadByTypeAndInstance) {
  const Bytes png = PngBytes(3, 3, 0xFF112233u);
  struct Case {
    int32_t Type, Instance, Skip;
    bool Reads;
  };
  for (const Case& c : {Case{0xF01E, 0x6E0, 17, true}, Case{0xF01E, 0x6E1, 33, true},
                        Case{0xF02A, 0x6E2, 17, true}, Case{0xF01E, 0x46A, 17, false}}) {
    const Bytes record = Written([&](TdxDocBinaryWriter& w) {
      TdxOfficeArtRecordHeader{0, c.Instance, c.Type, static_cast<int32_t>(c.Skip + png.size())}.Write(w);
      for (int i = 0; i < c.Skip; ++i) w.WriteByte(0xFF);
      w.WriteBytes(png);
    });
    TdxDocBinaryReader reader(record);
    const TdxOfficeArtRecordHeader header = TdxOfficeArtRecordHeader::FromStream(reader);
    if (!c.Reads) {
      EXPECT_EQ(MessageOf([&] { DocPictures::ReadBlipRecord(reader, reader, header); }), OfficeArtError);
      continue;
    }
    std::optional<TdxDocBlip> blip = DocPictures::ReadBlipRecord(reader, reader, header);
    ASSERT_TRUE(blip.has_value() && blip->Image != nullptr) << std::hex << c.Instance;
    EXPECT_EQ(blip->Image->SizeInPixels(), (TSize{3, 3}));
  }
  // A picture kind without a class (0xF020) is skipped and the next record is read.
  const Bytes list = Written([&](TdxDocBinaryWriter& w) {
    TdxOfficeArtRecordHeader{0, 0, 0xF020, 5}.Write(w);
    for (int i = 0; i < 5; ++i) w.WriteByte(1);
    TdxOfficeArtRecordHeader{0, 0x6E0, 0xF01E, static_cast<int32_t>(17 + png.size())}.Write(w);
    for (int i = 0; i < 17; ++i) w.WriteByte(0);
    w.WriteBytes(png);
  });
  TdxDocBinaryReader reader(list);
  EXPECT_EQ(DocPictures::ReadBlipRecords(reader, reader, reader.Size()).size(), 1u);
}

TEST(DocPicturesTest, DescriptorScalesAndGoalSizes) {
  // A 1440-twip image (96 pixels at 96 dpi) shown with goal 1440 at 500 per mille is at 50 %.
  std::unique_ptr<TdxOfficeImage> image = ImageOf(PngBytes(96, 48, 0xFF000000u));
  TdxPictureDescriptor descriptor = TdxPictureDescriptor::ForWriting(*image, 100, 100, 1026);
  EXPECT_EQ(descriptor.Width, 1440);
  EXPECT_EQ(descriptor.Height, 720);
  const Bytes written = Written([&](TdxDocBinaryWriter& w) { descriptor.Write(w); });
  Bytes data = written;
  docdocument::Put16(data, 32, 500);
  TdxDocBinaryReader reader(data);
  TdxPictureDescriptor read;
  read.FromStream(reader, 0);
  ASSERT_EQ(read.Images.size(), 1u);
  EXPECT_EQ(read.Width, 1440);
  EXPECT_EQ(read.ScaleX(0), 50);
  EXPECT_EQ(read.ScaleY(0), 100);
  EXPECT_EQ(Get32(written, 0), written.size());
  // A tiny scale still gives at least 1 %.
  docdocument::Put16(data, 32, 1);
  TdxDocBinaryReader tiny(data);
  TdxPictureDescriptor small;
  small.FromStream(tiny, 0);
  EXPECT_EQ(small.ScaleX(0), 1);

  // 40000 twips (2000 pixels at 72 dpi) pass the 16-bit goal: the largest goal, a larger scale.
  std::unique_ptr<TdxOfficeImage> wide = ImageOf(PngBytes(2000, 2, 0xFF000000u, 72));
  ASSERT_EQ(wide->SizeInTwips().cx, 40000);
  const TdxPictureDescriptor large = TdxPictureDescriptor::ForWriting(*wide, 100, 100, 1026);
  EXPECT_EQ(large.Width, 31680);
  EXPECT_EQ(large.HorizontalScaleFactor, 1262);
}

class DocInlinePicturesTest : public ::testing::Test {
 protected:
  static TdxPieceTable& Main(TdxDocumentModel& AModel) {
    return *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  }
  // A document of one paragraph "a<picture>b" per picture given.
  void Build(TdxDocumentModel& AModel, const std::vector<std::pair<Bytes, float>>& APictures) {
    docdocument::LoadRtf(AModel, "{\\rtf1 a}");
    TdxPieceTable& table = Main(AModel);
    for (const auto& [bytes, scale] : APictures) {
      std::unique_ptr<TdxOfficeImage> image = ImageOf(bytes);
      const int32_t end = table.DocumentEndLogPosition();
      InsertInlinePicture(&table, end, *image, scale, scale * 2);
      table.InsertText(table.DocumentEndLogPosition(), u"b");
    }
  }
  struct TPicture {
    TdxOfficeImageFormat Format;
    Bytes Data;
    float ScaleX, ScaleY;
    bool operator==(const TPicture&) const = default;
  };
  static std::vector<TPicture> Pictures(TdxDocumentModel& AModel) {
    std::vector<TPicture> result;
    TdxPieceTable& table = Main(AModel);
    for (int32_t i = 0; i < table.Runs()->Count(); ++i)
      if (auto* run = dynamic_cast<TdxInlinePictureRun*>(table.Runs()->GetItem(i))) {
        const TdxOfficeImageFormat format = run->Image()->RawFormat();
        result.push_back({format, run->Image()->GetImageBytes(format), run->ScaleX(), run->ScaleY()});
      }
    return result;
  }
};

TEST_F(DocInlinePicturesTest, InlinePicturesOfEveryKindComeBackEqual) {
  platform::Bitmap bitmap = platform::Bitmap::Filled(8, 4, 0xFF336699u);
  const Bytes jpeg =
      TdxOfficeImage::CreateFromBitmap(std::move(bitmap))->GetImageBytes(TdxOfficeImageFormat::Jpeg);
  const Bytes wmf = testing_metafile::TWmfBuilder(1440, 720, 1440).Finish();
  TdxDocumentModel model;
  Build(model, {{PngBytes(20, 10, 0xFFFF0000u), 100},
                {jpeg, 50},
                {EmfOfSize(256), 75},
                {EmfOfSize(40000), 100},
                {wmf, 30}});
  const std::vector<TPicture> before = Pictures(model);
  ASSERT_EQ(before.size(), 5u);
  EXPECT_EQ(before[1].Format, TdxOfficeImageFormat::Jpeg);
  EXPECT_EQ(before[4].Format, TdxOfficeImageFormat::Wmf);

  const Bytes file = docdocument::SaveDoc(model);
  TdxDocumentModel back;
  docdocument::LoadDoc(back, file);
  EXPECT_EQ(docdocument::PieceTableText(Main(back)), docdocument::PieceTableText(Main(model)));
  EXPECT_EQ(Pictures(back), before);
  // And once more: what was read writes the same pictures.
  TdxDocumentModel again;
  docdocument::LoadDoc(again, docdocument::SaveDoc(back));
  EXPECT_EQ(Pictures(again), before);
}

// LibreOffice's DOC of "First <WMF> line", "Middle", "Later <PNG of 40 x 20> end": each picture
// in its own paragraph, each read where it stands.
TEST_F(DocInlinePicturesTest, LibreOfficePicturesOfSeveralParagraphsAreAllRead) {
  std::ifstream in(std::string(DOC_TEST_DATA) + "/libreoffice-two-pictures.doc", std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(file.empty());
  TdxDocumentModel model;
  docdocument::LoadDoc(model, file);
  TdxPieceTable& table = Main(model);
  std::vector<std::pair<int32_t, TdxOfficeImageFormat>> found;
  for (int32_t i = 0; i < table.Runs()->Count(); ++i)
    if (auto* run = dynamic_cast<TdxInlinePictureRun*>(table.Runs()->GetItem(i))) {
      found.emplace_back(run->SimpleParagraph()->Index(), run->Image()->RawFormat());
      EXPECT_GT(run->Image()->SizeInPixels().cx, 0);
    }
  const std::vector<std::pair<int32_t, TdxOfficeImageFormat>> expected = {{0, TdxOfficeImageFormat::Wmf},
                                                                          {2, TdxOfficeImageFormat::Png}};
  EXPECT_EQ(found, expected);
  EXPECT_NE(docdocument::PieceTableText(table).find("Later"), std::string::npos);
}

TEST_F(DocInlinePicturesTest, HostilePictureDataGivesAClearErrorOrASoundLoad) {
  TdxDocumentModel model;
  Build(model, {{EmfOfSize(40000), 100}});
  const docdocument::Streams streams = docdocument::ReadStreams(docdocument::SaveDoc(model));
  ASSERT_TRUE(streams.contains(u"Data"));
  const Bytes& data = streams.at(u"Data");
  // descriptor 68, shape container 106 (header, shape record, a table of nine entries with the
  // name "Picture 1"), store entry 44, record header 8 and id 16: the metafile header.
  constexpr size_t Metafile = 68 + 106 + 44 + 24;
  ASSERT_EQ(Get32(data, Metafile), 40000u);
  ASSERT_EQ(data[Metafile + 32], 0x00);

  const auto load = [&](const std::function<void(docdocument::Streams&)>& AChange, size_t& APictures) {
    docdocument::Streams changed = streams;
    AChange(changed);
    TdxDocumentModel target;
    const std::string message =
        MessageOf([&] { docdocument::LoadDoc(target, docdocument::PackStreams(changed)); });
    APictures = Pictures(target).size();
    return message;
  };
  size_t pictures = 0;
  // A stated size of 4 GB inflates no further than the data goes.
  EXPECT_EQ(load([&](auto& s) { Put32(s[u"Data"], Metafile, 0xFFFFFFFFu); }, pictures), "(nothing raised)");
  EXPECT_EQ(pictures, 1u);
  // A stated size smaller than the data cuts the output there.
  EXPECT_EQ(load([&](auto& s) { Put32(s[u"Data"], Metafile, 100); }, pictures), "(nothing raised)");
  // Compressed data past the stream is a clear error.
  EXPECT_EQ(load([&](auto& s) { Put32(s[u"Data"], Metafile + 28, 0x7FFFFFF0u); }, pictures),
            "Invalid Doc file");
  // A descriptor claiming more than the stream holds shows no picture; the text stays.
  EXPECT_EQ(load([&](auto& s) { Put32(s[u"Data"], 0, 0xFFFFFF00u); }, pictures), "(nothing raised)");
  EXPECT_EQ(pictures, 0u);
  // A wrong filter byte is refused as damaged drawing content.
  EXPECT_EQ(load([&](auto& s) { s[u"Data"][Metafile + 33] = 0; }, pictures), OfficeArtError);
  // A picture character in a file without "Data" inserts nothing.
  EXPECT_EQ(load([&](auto& s) { s.erase(u"Data"); }, pictures), "(nothing raised)");
  EXPECT_EQ(pictures, 0u);
}

TEST_F(DocInlinePicturesTest, PicturesInHeadersComeBack) {
  TdxDocumentModel model;
  docdocument::LoadRtf(model, "{\\rtf1 {\\header\\pard\\plain Head \\par}\\pard\\plain Body\\par}");
  const auto header = [](TdxDocumentModel& AModel) -> TdxPieceTable& {
    const TdxSectionHeaderFooterBase* part =
        AModel.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd);
    EXPECT_NE(part, nullptr);
    return *static_cast<TdxPieceTable*>(part->PieceTable());
  };
  std::unique_ptr<TdxOfficeImage> image = ImageOf(PngBytes(12, 6, 0xFF00FF00u));
  InsertInlinePicture(&header(model), 2, *image, 80, 40);
  TdxDocumentModel back;
  docdocument::LoadDoc(back, docdocument::SaveDoc(model));
  TdxPieceTable& table = header(back);
  std::vector<TPicture> pictures;
  for (int32_t i = 0; i < table.Runs()->Count(); ++i)
    if (auto* run = dynamic_cast<TdxInlinePictureRun*>(table.Runs()->GetItem(i)))
      pictures.push_back({run->Image()->RawFormat(), run->Image()->GetImageBytes(TdxOfficeImageFormat::Png),
                          run->ScaleX(), run->ScaleY()});
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].Data, PngBytes(12, 6, 0xFF00FF00u));
  EXPECT_EQ(pictures[0].ScaleX, 80);
  EXPECT_EQ(pictures[0].ScaleY, 40);
  EXPECT_EQ(docdocument::PieceTableText(table), docdocument::PieceTableText(header(model)));
}

}  // namespace
