#include <gtest/gtest.h>

#include "platform/testing/FormatSettingsScope.h"
#include "richedit/model/utils/ChunkedStringBuilder.h"

namespace {

// Text whose every position is recognisable: character i is 'a' + i % 26.
String Alphabet(int32_t ALength, int32_t AStart = 0) {
  String text(ALength, u' ');
  for (int32_t i = 0; i < ALength; ++i) text[i] = static_cast<Char>(u'a' + (AStart + i) % 26);
  return text;
}

std::vector<int32_t> ChunkLengths(const TdxChunkedStringBuilder& ABuilder) {
  std::vector<int32_t> lengths;
  for (int32_t i = 0; i < ABuilder.ChunkCount(); ++i) lengths.push_back(ABuilder.Chunks(i).Length());
  return lengths;
}

}  // namespace

TEST(TdxChunkedStringBuilder, NewBuilderHasOneEmptyChunk) {
  TdxChunkedStringBuilder builder;
  EXPECT_EQ(builder.Length(), 0);
  EXPECT_EQ(ChunkLengths(builder), std::vector<int32_t>{0});
  EXPECT_EQ(builder.ToString(), u"");
  EXPECT_EQ(builder.ToString(0, 0), u"");
}

// Every note, cell and text box has a piece table of its own, most of a few words: their text
// takes room for itself, and the first chunk grows as text comes until it is a whole chunk.
TEST(TdxChunkedStringBuilder, TheFirstChunkGrowsWithItsText) {
  TdxChunkedStringBuilder small(u"a few words");
  EXPECT_LE(small.Chunks(0).Capacity(), 32);
  TdxChunkedStringBuilder builder;
  String expected;
  for (int32_t count = 1; expected.size() < 70000; count = count * 3 % 97 + 1) {
    const String part = Alphabet(count, static_cast<int32_t>(expected.size()));
    builder.Append(part);
    expected += part;
    ASSERT_GE(builder.Chunks(0).Capacity(), builder.Chunks(0).Length());
  }
  EXPECT_EQ(builder.Chunks(0).Capacity(), 32768);
  EXPECT_EQ(ChunkLengths(builder).front(), 32768);
  EXPECT_TRUE(builder.ToString() == expected);
  for (const int32_t at : {0, 15, 16, 17, 32767, 32768, 65536})
    EXPECT_EQ(builder.GetChar(at), expected[static_cast<size_t>(at)]);
  // A builder's small chunk taken over by another grows there too.
  TdxChunkedStringBuilder target(Alphabet(40000));
  TdxChunkedStringBuilder source(u"tail");
  target.AppendExistingBuffersUnsafe(&source);
  target.Append(Alphabet(100));
  EXPECT_TRUE(target.ToString() == Alphabet(40000) + u"tail" + Alphabet(100));
}

TEST(TdxChunkedStringBuilder, AppendSpansChunks) {
  const struct {
    std::vector<int32_t> Appends;
    std::vector<int32_t> Chunks;
  } cases[] = {
      {{32768}, {32768}},
      {{32768, 1}, {32768, 1}},
      {{70000}, {32768, 32768, 4464}},
      {{32767, 1, 1}, {32768, 1}},
      {{100, 40000, 30000}, {32768, 32768, 4564}},
  };
  for (const auto& c : cases) {
    TdxChunkedStringBuilder builder;
    String expected;
    for (int32_t count : c.Appends) {
      const String part = Alphabet(count, static_cast<int32_t>(expected.size()));
      if (count == 1)
        builder.Append(part[0]);
      else
        builder.Append(part);
      expected += part;
    }
    EXPECT_EQ(ChunkLengths(builder), c.Chunks);
    EXPECT_EQ(builder.Length(), static_cast<int32_t>(expected.size()));
    EXPECT_TRUE(builder.ToString() == expected);
  }
}

TEST(TdxChunkedStringBuilder, StretchesAcrossChunkBoundaries) {
  TdxChunkedStringBuilder builder(Alphabet(70000));
  const String all = Alphabet(70000);
  EXPECT_EQ(builder.ToString(32760, 16), all.substr(32760, 16));
  EXPECT_EQ(builder.ToString(32760, 16), u"abcdefghijklmnop");
  EXPECT_TRUE(builder.ToString(1, 69998) == all.substr(1, 69998));  // first, whole middle and last chunk
  EXPECT_EQ(builder.ToString(65535, 2), all.substr(65535, 2));
  EXPECT_EQ(builder.ToString(69999, 1), all.substr(69999, 1));
  EXPECT_EQ(builder.GetChar(32768), all[32768]);
  builder.SetChar(32767, u'\x1D');
  EXPECT_EQ(builder.GetChar(32767), u'\x1D');
}

TEST(TdxChunkedStringBuilder, PositionsOutsideTheTextAreRefused) {
  TdxChunkedStringBuilder builder(u"abc");
  EXPECT_THROW(builder.GetChar(3), platform::ArgumentOutOfRangeException);
  EXPECT_THROW(builder.GetChar(-1), platform::ArgumentOutOfRangeException);
  EXPECT_THROW(builder.SetChar(3, u'x'), platform::ArgumentOutOfRangeException);
  EXPECT_THROW(builder.ToString(2, 2), platform::ArgumentOutOfRangeException);
  EXPECT_THROW(builder.ToString(-1, 1), platform::ArgumentOutOfRangeException);
  EXPECT_THROW(builder.ToString(1, INT32_MAX), platform::ArgumentOutOfRangeException);
  EXPECT_THROW(builder.Append(u"xyz", 2, 2), platform::ArgumentOutOfRangeException);
  EXPECT_THROW(builder.Append(u"xyz", -1, 1), platform::ArgumentOutOfRangeException);
  for (int32_t chunk : {-1, builder.ChunkCount(), INT32_MIN})
    EXPECT_THROW_MESSAGE(builder.Chunks(chunk), platform::ArgumentOutOfRangeException,
                         u"Chunk index " + platform::IntToStr(chunk) + u" is out of range");
  EXPECT_EQ(builder.Chunks(0).Length(), 3);
  EXPECT_EQ(builder.ToString(), u"abc");  // nothing changed
  builder.Append(u"xyz", 1, 2).Append(u"q", 0, 0);
  EXPECT_EQ(builder.ToString(), u"abcyz");
}

TEST(TdxChunkedStringBuilder, ClearKeepsTheFirstChunk) {
  TdxChunkedStringBuilder builder(Alphabet(40000));
  const auto* firstChunk = &builder.Chunks(0);
  builder.Clear();
  EXPECT_EQ(builder.Length(), 0);
  EXPECT_EQ(ChunkLengths(builder), std::vector<int32_t>{0});
  EXPECT_EQ(&builder.Chunks(0), firstChunk);
  builder.Append(u"new");
  EXPECT_EQ(builder.GetChar(0), u'n');
  EXPECT_EQ(builder.ToString(), u"new");
}

TEST(TdxChunkedStringBuilder, NumbersAreWrittenInFileSyntax) {
  TdxDefaultFormatSettingsScope russian(CommaDecimalSettings());
  TdxChunkedStringBuilder builder;
  builder.Append(2.5).Append(u' ').Append(0.1f).Append(u' ').Append(int32_t{-7}).Append(u' ');
  builder.Append(int64_t{1} << 40).Append(u' ').Append(uint8_t{255}).AppendLine(u"!").AppendLine();
  EXPECT_EQ(builder.ToString(), u"2.5 0.1 -7 1099511627776 255!\r\n\r\n");
}

TEST(TdxChunkedStringBuilder, AppendExistingBuffersTakesTheChunksOver) {
  TdxChunkedStringBuilder target(u"head-");
  TdxChunkedStringBuilder source(Alphabet(40000));
  target.AppendExistingBuffersUnsafe(&source);
  EXPECT_EQ(source.Length(), 0);
  EXPECT_EQ(ChunkLengths(source), std::vector<int32_t>{0});
  EXPECT_EQ(target.Length(), 40005);
  EXPECT_EQ(ChunkLengths(target), (std::vector<int32_t>{5, 32768, 7232}));
  target.Append(u"-tail");
  const String expected = u"head-" + Alphabet(40000) + u"-tail";
  EXPECT_TRUE(target.ToString() == expected);
  // Indexed access stays right although the first chunk is not full.
  EXPECT_EQ(target.GetChar(5), u'a');
  EXPECT_EQ(target.ToString(32770, 10), expected.substr(32770, 10));
  EXPECT_EQ(target.ToString(40000, 10), expected.substr(40000, 10));

  TdxChunkedStringBuilder empty;
  target.AppendExistingBuffersUnsafe(&empty);
  target.AppendExistingBuffersUnsafe(nullptr);
  EXPECT_EQ(target.Length(), 40010);
}

TEST(TdxChunkedStringBuilder, GetBytesEncodesTheWholeText) {
  TdxChunkedStringBuilder builder(u"A\u0416");
  EXPECT_EQ(builder.GetBytes(1200), (std::vector<uint8_t>{0x41, 0x00, 0x16, 0x04}));
  EXPECT_EQ(builder.GetBytes(1201), (std::vector<uint8_t>{0x00, 0x41, 0x04, 0x16}));
  EXPECT_EQ(builder.GetBytes(65001), (std::vector<uint8_t>{0x41, 0xD0, 0x96}));
  EXPECT_THROW(builder.GetBytes(1251), platform::ArgumentException);
}

TEST(TdxChunkedStringBuilderWriter, WritesValuesAndLineEnds) {
  TdxDefaultFormatSettingsScope russian(CommaDecimalSettings());
  TdxChunkedStringBuilder builder;
  TdxChunkedStringBuilderWriter writer(&builder);
  struct TdxSomeObject {
  } object;
  writer.Write(u'a');
  writer.Write(u"");
  writer.Write(u"bcdef", 1, 2);
  writer.WriteLine();
  writer.WriteLine(true);
  writer.WriteLine(u'x');
  writer.WriteLine(1.25);
  writer.WriteLine(int32_t{-1});
  writer.WriteLine(uint32_t{4000000000u});
  writer.WriteLine(uint64_t{1} << 53);
  writer.WriteLine(u"%s=%.2f", {u"k", 0.5});
  writer.WriteLine(u"text");
  writer.WriteLine(String(u"uvw"), 1, 1);
  writer.WriteLine(&object);  // nothing at all
  EXPECT_EQ(
      writer.ToString(),
      u"acd\r\nTrue\r\nx\r\n1.25\r\n-1\r\n4000000000\r\n9.00719925474099E15\r\nk=0.50\r\ntext\r\nv\r\n");
  EXPECT_EQ(writer.GetStringBuilder(), &builder);
  EXPECT_EQ(writer.Encoding(), 1200u);
}

TEST(TdxChunkedStringBuilderWriter, AClosedWriterRefusesEveryWrite) {
  TdxChunkedStringBuilder builder(u"kept");
  TdxChunkedStringBuilderWriter writer(&builder);
  writer.Close();
  EXPECT_THROW_MESSAGE(writer.Write(u'a'), platform::InvalidOperationException, u"writer is closed");
  EXPECT_THROW(writer.Write(u"abc"), platform::InvalidOperationException);
  EXPECT_THROW(writer.WriteLine(), platform::InvalidOperationException);
  EXPECT_THROW(writer.WriteLine(1.5), platform::InvalidOperationException);
  EXPECT_THROW(writer.WriteLine(u"%d", {1}), platform::InvalidOperationException);
  EXPECT_EQ(builder.ToString(), u"kept");
}
