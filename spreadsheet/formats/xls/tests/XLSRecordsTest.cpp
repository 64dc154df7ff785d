/*
 * Exercises the lowest layer of the XLS format on small hand-made inputs: number decoding, bodies
 * and strings split over CONTINUE records, bounds checks, a checksum and the password cipher. The
 * writer tests fill a TdxXLSRecordWriter between BeginWrite and EndWrite and take the stream apart
 * again with Records. The reader tests go the other way: TStream builds the records, and
 * PrepareRecord and Initialize run before a TdxXLSReader reads fields. The encryptor tests save
 * the parameters of one object and load them into others.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Crypto.h"
#include "spreadsheet/formats/xls/XLSEncryptor.h"
#include "spreadsheet/formats/xls/XLSRecords.h"
#include "spreadsheet/formats/xls/tests/XLSTestSupport.h"

using namespace xlstest;

TEST(TdxXLSReader, RKValuesDecode) {
  // Bit 0 asks for a division by 100 and bit 1 marks a signed 30-bit integer; without bit 1 the
  // upper bits are the top of a double. 0x000F4243 has both bits set: shifted right by two it is
  // 250000, and a hundredth of that is 2500.
  const struct {
    uint32_t Value;
    double Expected;
  } cases[] = {{0x00000006u, 1},   {0x3FF00001u, 0.01}, {0xFFFFFFFEu, -1},
               {0x00000003u, 0.0}, {0x000F4243u, 2500}, {0xC0000000u, -2}};
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Value);
    EXPECT_DOUBLE_EQ(dxXLSDecodeRK(item.Value), item.Expected);
  }
}

namespace {

// The records a writer produced: (id, body length) pairs.
std::vector<std::pair<uint16_t, size_t>> Shape(const std::vector<uint8_t>& AStream) {
  std::vector<std::pair<uint16_t, size_t>> result;
  for (const auto& [id, body] : Records(AStream)) result.emplace_back(id, body.size());
  return result;
}

}  // namespace

TEST(TdxXLSRecordWriter, LongBodiesGoOnInContinueRecords) {
  using Shapes = std::vector<std::pair<uint16_t, size_t>>;
  // One record holds up to 8188 body bytes, so 8189 leaves a single byte for a CONTINUE, while
  // exactly 8188 must not add an empty one.
  const struct {
    size_t Size;
    Shapes Expected;
  } cases[] = {{8188, {{0x00FC, 8188}}},
               {8189, {{0x00FC, 8188}, {0x003C, 1}}},
               {8188 * 2 + 5, {{0x00FC, 8188}, {0x003C, 8188}, {0x003C, 5}}}};
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Size);
    TdxXLSRecordWriter record;
    record.BeginWrite(0x00FC);
    const std::vector<uint8_t> body(item.Size, 0x5A);
    record.Append(body.data(), static_cast<int64_t>(body.size()));
    platform::MemoryStream stream;
    record.EndWrite(stream);
    EXPECT_EQ(Shape(stream.Data()), item.Expected);
  }
}

TEST(TdxXLSRecordWriter, StringsAreSplitBetweenCharactersWithAnOptionsByte) {
  for (size_t header : {8187u, 8186u}) {
    SCOPED_TRACE(header);
    TdxXLSRecordWriter record;
    TdxXLSWriter writer(record);
    record.BeginWrite(0x00FC);
    writer.WriteZeros(static_cast<int32_t>(header));
    const String text = u"ab";
    writer.WriteCharacters(text.data(), 2);
    platform::MemoryStream stream;
    record.EndWrite(stream);
    const auto records = Records(stream.Data());
    ASSERT_EQ(records.size(), 2u);
    // One character fits when two bytes are left; none when one is.
    const std::vector<uint8_t> expected =
        header == 8187 ? std::vector<uint8_t>{0x01, 'a', 0, 'b', 0} : std::vector<uint8_t>{0x01, 'b', 0};
    EXPECT_EQ(records[1].first, dxXLS::CONTINUE);
    EXPECT_EQ(records[1].second, expected);
    // The parity shows that no character was cut in half: after 8187 zeros the record keeps its
    // odd length, after 8186 it grows by one two-byte character to 8188.
    EXPECT_EQ(records[0].second.size() % 2, header % 2);
  }
}

TEST(TdxXLSReader, AStringOverAContinueSwitchesItsCharacterWidth) {
  // "abc" in 8-bit characters, then a CONTINUE whose options byte announces UTF-16 for "déf".
  TStream stream;
  stream.Record(dxXLS::SST, TBytes().U32(1).U32(1).U16(6).U8(0).U8('a').U8('b').U8('c'));
  stream.Record(dxXLS::CONTINUE, TBytes().U8(1).U16('d').U16(0xE9).U16('f'));
  platform::MemoryStream source(stream.Data);
  TdxXLSRecordReader record(source);
  ASSERT_TRUE(record.PrepareRecord());
  record.Initialize(nullptr);
  TdxXLSReader reader(record);
  // Skips the two 32-bit counts, so the string's length comes next. That length, 6, covers the
  // characters of both records.
  reader.SetPosition(8);
  const uint16_t count = reader.ReadWord();
  const uint8_t options = reader.ReadByte();
  EXPECT_EQ(Utf8(reader.ReadString(options, count)), "abcdéf");
  // The CONTINUE was taken as part of the SST record, so it must not turn up as a record of its
  // own.
  EXPECT_FALSE(record.PrepareRecord());
}

TEST(TdxXLSReader, FieldsBeyondTheBodyAreRefused) {
  TStream stream;
  stream.Record(dxXLS::NUMBER, TBytes().U16(1).U16(2));
  platform::MemoryStream source(stream.Data);
  TdxXLSRecordReader record(source);
  ASSERT_TRUE(record.PrepareRecord());
  record.Initialize(nullptr);
  TdxXLSReader reader(record);
  EXPECT_EQ(reader.Words(1), 2);
  // Words counts in 16-bit units: index 2 would start at byte 4, where the body ends.
  EXPECT_THROW(reader.Words(2), EdxXLSShortRecord);
  EXPECT_THROW(reader.ReadDouble(), EdxXLSShortRecord);
  EXPECT_THROW(reader.ReadString(0, 1000), EdxXLSShortRecord);
}

TEST(TdxMsoCrc32Compute, FollowsTheTableOfItsPolynomial) {
  TdxMsoCrc32Compute empty;
  EXPECT_EQ(empty.crcValue, 0u);
  TdxMsoCrc32Compute one;
  // The checksum starts at zero, so a single byte leaves just its own table entry.
  const uint8_t byte = 1;
  one.Add(&byte, 1);
  EXPECT_EQ(one.crcValue, 0x00AFu);
}

TEST(TdxXLSStandardEncryptor, TheKeyStreamFollowsStreamPositionsAcrossBlocks) {
  TdxXLSStandardEncryptor made(u"password");
  std::vector<uint8_t> parameters;
  made.Save(parameters);
  // Both objects load the same saved parameters, so with the same password they must produce the
  // same key stream.
  TdxXLSStandardEncryptor whole(parameters.data(), parameters.size()),
      parts(parameters.data(), parameters.size());
  ASSERT_TRUE(whole.CheckPassword(u"password"));
  ASSERT_TRUE(parts.CheckPassword(u"password"));
  // Encrypting zeros leaves the bare key stream in the buffer, which makes the comparison below
  // one of positions alone.
  std::vector<uint8_t> reference(3000, 0);
  whole.Encrypt(reference.data(), 0, static_cast<int64_t>(reference.size()));
  // Parts at their stream offsets, with gaps (record headers) between them and one that crosses
  // the block boundary at 2048, give the bytes of one pass over the whole stream.
  const std::vector<std::pair<int64_t, int64_t>> pieces{{4, 20}, {24, 1500}, {1504, 2100}, {2104, 3000}};
  std::vector<uint8_t> copy(3000, 0);
  for (const auto& [from, to] : pieces) parts.Encrypt(copy.data() + from, from, to - from);
  for (const auto& [from, to] : pieces)
    EXPECT_TRUE(std::equal(copy.begin() + from, copy.begin() + to, reference.begin() + from)) << from;
  // Decryption is the same operation.
  TdxXLSStandardEncryptor back(parameters.data(), parameters.size());
  ASSERT_TRUE(back.CheckPassword(u"password"));
  // Starts in the middle of the stream, eight bytes before 2048, so the position alone has to
  // select the right key stream bytes.
  back.Decrypt(copy.data() + 2040, 2040, 20);
  EXPECT_TRUE(std::all_of(copy.begin() + 2040, copy.begin() + 2060, [](uint8_t b) { return b == 0; }));
}

TEST(TdxXLSStandardEncryptor, ChecksPasswordsAgainstItsVerifier) {
  TdxXLSStandardEncryptor encryptor(u"Secret");
  std::vector<uint8_t> body;
  encryptor.Save(body);
  ASSERT_EQ(body.size(), 50u);
  TdxXLSStandardEncryptor loaded(body.data(), body.size());
  EXPECT_FALSE(loaded.CheckPassword(u"secret"));
  EXPECT_TRUE(loaded.CheckPassword(u"Secret"));
  // Only the first 255 characters of a password count.
  const String longPassword(300, u'x');
  TdxXLSStandardEncryptor cut(longPassword);
  body.clear();
  cut.Save(body);
  TdxXLSStandardEncryptor cutLoaded(body.data(), body.size());
  // Differs from the saved password only after character 255, so both are cut to the same 255
  // characters.
  EXPECT_TRUE(cutLoaded.CheckPassword(String(255, u'x') + u"yyy"));
}
