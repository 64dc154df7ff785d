#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Stream.h"
#include "richedit/formats/doc/DocShapes.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Wrap = TdxFloatingObjectTextWrapType;

Bytes AddressBytes(int32_t AShape, uint16_t AFlags) {
  Bytes data;
  for (const int32_t v : {AShape, -100, 200, 1340, 1640}) DocAppendUInt32(data, static_cast<uint32_t>(v));
  DocAppendUInt16(data, AFlags);
  DocAppendUInt32(data, 7);
  return data;
}

Bytes Written(const TdxFileShapeAddress& AAddress) {
  platform::MemoryStream stream;
  TdxDocBinaryWriter writer(stream);
  AAddress.Write(writer);
  return stream.Data();
}

uint16_t FlagsOf(const Bytes& AData) { return DocUInt16At(AData, 20); }

TEST(DocShapeAddressTest, WrappingAndBehindTextBothWays) {
  struct Case {
    uint16_t Wr;
    bool BelowText;
    Wrap Read;
    bool UsesBehind, Behind;
    uint16_t WrittenWr;
  };
  for (const Case& c :
       {Case{3, true, Wrap::None, true, true, 3}, Case{3, false, Wrap::None, true, false, 3},
        Case{0, true, Wrap::None, false, false, 3}, Case{1, false, Wrap::TopAndBottom, false, false, 1},
        Case{2, true, Wrap::Square, false, false, 2}, Case{4, false, Wrap::Tight, false, false, 4},
        Case{5, false, Wrap::Through, false, false, 5}}) {
    const uint16_t flags = static_cast<uint16_t>((c.Wr << 5) | (c.BelowText ? 0x4000 : 0) | (2 << 9));
    const Bytes data = AddressBytes(1026, flags);
    TdxDocBinaryReader reader(data);
    const TdxFileShapeAddress address = TdxFileShapeAddress::FromStream(reader);
    EXPECT_EQ(address.TextWrapType, c.Read) << c.Wr;
    EXPECT_EQ(address.UseIsBehindDoc, c.UsesBehind) << c.Wr;
    EXPECT_EQ(address.IsBehindDoc, c.Behind) << c.Wr;
    EXPECT_EQ(address.TextWrapSide, TdxFloatingObjectTextWrapSide::Right);
    EXPECT_EQ(address.WidthInTwips(), 1440);
    EXPECT_EQ(address.HeightInTwips(), 1440);
    EXPECT_EQ(reader.Position(), TdxFileShapeAddress::Size);
    const uint16_t written = FlagsOf(Written(address));
    EXPECT_EQ((written >> 5) & 0xF, c.WrittenWr) << c.Wr;
    // Behind the text is said only for objects that do not wrap.
    EXPECT_EQ((written & 0x4000) != 0, c.Behind) << c.Wr;
  }
}

TEST(DocShapeAddressTest, PositionBasesAndTheAnchorLock) {
  using H = TdxRichEditShapeRelativeHorizontalPosition;
  using V = TdxRichEditShapeRelativeVerticalPosition;
  struct Case {
    uint16_t Bx, By;
    H Horizontal;
    V Vertical;
    uint16_t WrittenBx, WrittenBy;
  };
  for (const Case& c : {Case{0, 0, H::Margin, V::Margin, 0, 0}, Case{3, 3, H::Margin, V::Margin, 0, 0},
                        Case{1, 1, H::Page, V::Page, 1, 1}, Case{2, 2, H::Column, V::Paragraph, 2, 2}}) {
    const Bytes data = AddressBytes(5, static_cast<uint16_t>((c.Bx << 1) | (c.By << 3) | (1 << 5) | 0x8000));
    TdxDocBinaryReader reader(data);
    const TdxFileShapeAddress address = TdxFileShapeAddress::FromStream(reader);
    EXPECT_EQ(address.HorisontalPositionType, c.Horizontal);
    EXPECT_EQ(address.VericalPositionType, c.Vertical);
    EXPECT_TRUE(address.Locked);
    const Bytes written = Written(address);
    EXPECT_EQ((FlagsOf(written) >> 1) & 3, c.WrittenBx);
    EXPECT_EQ((FlagsOf(written) >> 3) & 3, c.WrittenBy);
    EXPECT_NE(FlagsOf(written) & 0x8000, 0);
    // Everything but the flags comes back byte for byte.
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 20), Bytes(data.begin(), data.begin() + 20));
    EXPECT_EQ(Bytes(written.begin() + 22, written.end()), Bytes(data.begin() + 22, data.end()));
  }
}

TEST(DocShapeAddressTest, TablesFindAddressesByPositionAndKeepTheFirstOfARepeat) {
  TdxFileShapeAddressTable table;
  for (const auto& [cp, shape] : {std::pair{3, 1026}, std::pair{9, 1027}}) {
    TdxFileShapeAddress address;
    address.ShapeIdentifier = shape;
    table.AddEntry(cp, address);
  }
  table.Finish(20);
  platform::MemoryStream stream;
  TdxDocBinaryWriter writer(stream);
  table.Write(writer);
  Bytes data = stream.Data();
  ASSERT_EQ(data.size(), 64u);  // three positions, two addresses
  {
    TdxDocBinaryReader reader(data);
    const TdxFileShapeAddressTable read = TdxFileShapeAddressTable::FromStream(reader, 0, 64);
    EXPECT_EQ(read.AddressesCount(), 2);
    EXPECT_EQ(read.CharacterPositions(), (std::vector<int32_t>{3, 9, 20}));
    ASSERT_NE(read.Find(9), nullptr);
    EXPECT_EQ(read.Find(9)->ShapeIdentifier, 1027);
    EXPECT_EQ(read.Find(20), nullptr);  // the closing position anchors nothing
  }
  // The same position twice, then the same shape id twice: the first entry stays.
  for (const bool samePosition : {true, false}) {
    Bytes repeated = data;
    if (samePosition) {
      for (size_t i = 0; i < 4; ++i) repeated[4 + i] = repeated[i];
    } else {
      for (size_t i = 0; i < 4; ++i) repeated[12 + 26 + i] = repeated[12 + i];
    }
    TdxDocBinaryReader reader(repeated);
    const TdxFileShapeAddressTable read = TdxFileShapeAddressTable::FromStream(reader, 0, 64);
    EXPECT_EQ(read.AddressesCount(), 1);
    ASSERT_NE(read.Find(3), nullptr);
    EXPECT_EQ(read.Find(3)->ShapeIdentifier, 1026);
  }
  // An empty table reads as none and writes nothing; one past the stream is refused.
  TdxDocBinaryReader reader(data);
  EXPECT_EQ(TdxFileShapeAddressTable::FromStream(reader, 0, 0).AddressesCount(), 0);
  EXPECT_THROW(TdxFileShapeAddressTable::FromStream(reader, 8, 64), std::exception);
  platform::MemoryStream empty;
  TdxDocBinaryWriter emptyWriter(empty);
  TdxFileShapeAddressTable().Write(emptyWriter);
  EXPECT_EQ(empty.Size(), 0);
}

}  // namespace
