// The fixed binary structures of DOC files: the file information block, the pieces of the text,
// colours, shading, borders and the character record.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocBorders.h"
#include "richedit/formats/doc/DocCharacterFormattingInfo.h"
#include "richedit/formats/doc/DocCodeConversions.h"
#include "richedit/formats/doc/DocPieceTable.h"
#include "richedit/formats/doc/FileInformationBlock.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

const char16_t* const kInvalidDocFile = u"Invalid Doc file";

void PutUInt16(std::vector<uint8_t>& AData, size_t AAt, uint16_t AValue) {
  AData[AAt] = static_cast<uint8_t>(AValue);
  AData[AAt + 1] = static_cast<uint8_t>(AValue >> 8);
}
void PutInt32(std::vector<uint8_t>& AData, size_t AAt, int32_t AValue) {
  for (int i = 0; i < 4; ++i) AData[AAt + i] = static_cast<uint8_t>(static_cast<uint32_t>(AValue) >> (8 * i));
}

// A file information block as a Word 2003 file has it, with AFlags, the text length and the
// CLX pair at 0x01A2.
std::vector<uint8_t> FibBytes(uint16_t AFlags, uint16_t APairCount = 164) {
  std::vector<uint8_t> data(0x9A + 8 * APairCount, 0);
  PutUInt16(data, 0, 0xA5EC);
  PutUInt16(data, 2, 0x00C1);
  PutUInt16(data, 0x0A, AFlags);
  PutInt32(data, 0x18, 0x800);
  PutInt32(data, 0x4C, 11);
  PutUInt16(data, 0x98, APairCount);
  if (0x01A2 + 8 <= data.size()) {
    PutInt32(data, 0x01A2, 0x40);
    PutInt32(data, 0x01A6, 0x20);
  }
  return data;
}

TEST(TdxFileInformationBlock, ReadsVersionFlagsLengthsAndPairs) {
  const std::vector<uint8_t> data = FibBytes(0x0234);  // fComplex, cQuickSaves 3, fWhichTblStm
  TdxDocBinaryReader reader(data);
  TdxFileInformationBlock fib;
  fib.Read(reader);
  EXPECT_EQ(fib.Version(), 0x00C1);
  EXPECT_TRUE(fib.Flags().Contains(TdxFileInformationFlag::ComplexFormat));
  EXPECT_TRUE(fib.Flags().Contains(TdxFileInformationFlag::QuickSaves));
  EXPECT_TRUE(fib.Flags().Contains(TdxFileInformationFlag::TableStreamType));
  EXPECT_FALSE(fib.Flags().Contains(TdxFileInformationFlag::TemplateDocument));
  EXPECT_EQ(fib.FirstCharacterFileOffset(), 0x800);
  EXPECT_EQ(fib.MainDocumentLength(), 11);
  EXPECT_EQ(fib.FootNotesStart(), 11);
  EXPECT_EQ(fib.ComplexFileInformationOffset(), 0x40);
  EXPECT_EQ(fib.ComplexFileInformationSize(), 0x20);
}

TEST(TdxFileInformationBlock, QuickSavesAreWrittenAsFifteen) {
  const struct {
    uint16_t Word;
    uint16_t Written;
  } cases[] = {{0x0030, 0x00F0}, {0x0010, 0x00F0}, {0x00F0, 0x00F0}, {0x0000, 0x0000}, {0xFF0F, 0xFF0F}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Word);
    EXPECT_EQ(TdxFileInformationBlock::WordFromFlags(TdxFileInformationBlock::FlagsFromWord(c.Word)),
              c.Written);
  }
}

TEST(TdxFileInformationBlock, WritesTheWord2003ConstantsInItsFirstBytes) {
  TdxFileInformationBlock fib;
  fib.SetFlags({TdxFileInformationFlag::QuickSaves, TdxFileInformationFlag::TableStreamType});
  fib.SetStyleSheetOffset(0x1234);
  fib.SetStyleSheetSize(0x56);
  fib.SetMainDocumentLength(7);
  platform::MemoryStream stream;
  TdxDocBinaryWriter writer(stream);
  fib.Write(writer);
  const std::vector<uint8_t>& data = stream.Data();
  ASSERT_EQ(data.size(), 0x5C0u);
  const auto u16 = [&data](size_t AAt) { return DocUInt16At(data, AAt); };
  const auto i32 = [&data](size_t AAt) { return DocInt32At(data, AAt); };
  EXPECT_EQ(u16(0x0000), 0xA5EC);
  EXPECT_EQ(u16(0x0002), 0x00C1);
  EXPECT_EQ(u16(0x0006), 0x0419);
  EXPECT_EQ(u16(0x000A), 0x02F0);
  EXPECT_EQ(u16(0x0098), 164);
  EXPECT_EQ(u16(0x05BC), 0x010C);
  EXPECT_EQ(i32(0x004C), 7);
  EXPECT_EQ(i32(0x006C), 0x000FFFFF);
  // The style sheet twice, and no document file records when there are none.
  EXPECT_EQ(i32(0x009A), 0x1234);
  EXPECT_EQ(i32(0x00A2), 0x1234);
  EXPECT_EQ(i32(0x00A6), 0x56);
  EXPECT_EQ(i32(0x03B2), 0);
  EXPECT_EQ(i32(0x03B6), 0);

  TdxDocBinaryReader reader(data);
  TdxFileInformationBlock back;
  back.Read(reader);
  EXPECT_EQ(back.Flags(), fib.Flags());
  EXPECT_EQ(back.StyleSheetOffset(), 0x1234);
  EXPECT_EQ(back.MainDocumentLength(), 7);
}

TEST(TdxFileInformationBlock, ReadsOnlyThePairsItsCountHolds) {
  // A count of 93 pairs ends before the CLX pair at 0x01A2: the bytes after the block are text.
  std::vector<uint8_t> data = FibBytes(0, 0x1A);
  data.resize(0x600, 0x77);
  TdxDocBinaryReader reader(data);
  TdxFileInformationBlock fib;
  fib.Read(reader);
  EXPECT_EQ(fib.ComplexFileInformationOffset(), 0);
  EXPECT_EQ(fib.ComplexFileInformationSize(), 0);
  EXPECT_EQ(fib.RangeEditPermissionsUsernamesSize(), 0);
}

TEST(TdxFileInformationBlock, CutBlocksAndPairsPastTheirStreamAreRefused) {
  for (size_t length : {size_t{0}, size_t{0x40}, size_t{0x99}, size_t{0x200}}) {
    SCOPED_TRACE(length);
    std::vector<uint8_t> data = FibBytes(0);
    data.resize(length);
    TdxDocBinaryReader reader(data);
    TdxFileInformationBlock fib;
    EXPECT_THROW_MESSAGE(fib.Read(reader), EdxRichEditArgumentException, kInvalidDocFile);
  }
  const std::vector<uint8_t> data = FibBytes(0);
  TdxDocBinaryReader reader(data);
  TdxFileInformationBlock fib;
  fib.Read(reader);
  EXPECT_NO_THROW(fib.CheckAgainstStreams(0x1000, 0x60));
  EXPECT_THROW_MESSAGE(fib.CheckAgainstStreams(0x1000, 0x5F), EdxRichEditArgumentException, kInvalidDocFile);
  EXPECT_THROW_MESSAGE(fib.CheckAgainstStreams(0x7FF, 0x60), EdxRichEditArgumentException, kInvalidDocFile);
  fib.SetFootNotesLength(-1);
  EXPECT_THROW_MESSAGE(fib.CheckAgainstStreams(0x1000, 0x60), EdxRichEditArgumentException, kInvalidDocFile);
}

TEST(TdxPieceDescriptor, CompressedPiecesStartAtHalfTheirOffset) {
  const TdxPieceDescriptor compressed = TdxPieceDescriptor::FromFileOffset(0x40000800);
  EXPECT_TRUE(compressed.IsCompressed());
  EXPECT_EQ(compressed.GetOffset(), 0x400);
  EXPECT_EQ(compressed.GetEncoding(), 1252);
  const TdxPieceDescriptor wide = TdxPieceDescriptor::FromFileOffset(0x800);
  EXPECT_FALSE(wide.IsCompressed());
  EXPECT_EQ(wide.GetOffset(), 0x800);

  TdxDocPieceTable table;
  table.AddEntry(0, wide);
  table.AddLastPosition(10);
  EXPECT_EQ(table.GetLength(0), 20);
  const std::vector<uint8_t> bytes = {0x12, 0x34, 0x00, 0x08, 0x00, 0x40, 0x56, 0x78};
  EXPECT_EQ(TdxPieceDescriptor::FromByteArray(bytes).ToByteArray(), bytes);
}

TEST(TdxDocPieceTable, PlcPcdSizesGivePieceCountsAndRoundTrip) {
  TdxDocPieceTable table;
  table.AddEntry(0, TdxPieceDescriptor::FromFileOffset(0x800));
  table.AddEntry(5, TdxPieceDescriptor::FromFileOffset(0x40001000));
  table.AddLastPosition(9);
  const std::vector<uint8_t> bytes = table.ToByteArray();
  ASSERT_EQ(bytes.size(), 28u);
  const auto back = TdxDocPieceTable::FromByteArray(bytes);
  EXPECT_EQ(back->PcdCount(), 2);
  EXPECT_EQ(back->CharacterPositions(), (std::vector<int32_t>{0, 5, 9}));
  EXPECT_EQ(back->GetLength(0), 10);
  EXPECT_EQ(back->GetLength(1), 4);
  EXPECT_EQ(TdxDocPieceTable::FromByteArray(std::span(bytes).first(16))->PcdCount(), 1);
  EXPECT_EQ(back->FileOffsetOf(6), 0x801);
  EXPECT_EQ(back->FileOffsetOf(9), -1);
}

TEST(TdxDocPieceTable, ReadsTextFromWideAndCompressedPiecesAndChecksTheirBounds) {
  std::vector<uint8_t> stream(0x40, 0);
  const char16_t wide[] = u"\u041F\u0440";
  PutUInt16(stream, 0x10, wide[0]);
  PutUInt16(stream, 0x12, wide[1]);
  stream[0x20] = 'o';
  stream[0x21] = 0xE9;  // e acute in code page 1252
  TdxDocPieceTable table;
  table.AddEntry(0, TdxPieceDescriptor::FromFileOffset(0x10));
  table.AddEntry(2, TdxPieceDescriptor::FromFileOffset(0x40000040));
  table.AddLastPosition(4);
  TdxDocBinaryReader reader(stream);
  EXPECT_NO_THROW(table.CheckPieces(0x40));
  EXPECT_EQ(table.ReadText(reader, 4), String(u"\u041F\u0440o\u00E9"));
  EXPECT_EQ(table.ReadText(reader, 3), String(u"\u041F\u0440o"));
  EXPECT_THROW_MESSAGE(table.CheckPieces(0x21), EdxRichEditArgumentException, kInvalidDocFile);
  // Pieces that read the same bytes again would make a text of any size from a small stream.
  TdxDocPieceTable repeated;
  for (int32_t i = 0; i < 3; ++i) repeated.AddEntry(i * 0x20, TdxPieceDescriptor::FromFileOffset(0));
  repeated.AddLastPosition(0x60);
  EXPECT_THROW_MESSAGE(repeated.CheckPieces(0x40), EdxRichEditArgumentException, kInvalidDocFile);
  // Positions that run backwards describe no text.
  std::vector<uint8_t> bytes = table.ToByteArray();
  PutInt32(bytes, 4, 7);
  EXPECT_THROW_MESSAGE(TdxDocPieceTable::FromByteArray(bytes), EdxRichEditArgumentException, kInvalidDocFile);
}

TEST(TdxDocPieceTable, DefaultTableReadsSingleByteText) {
  const auto table = TdxDocPieceTable::CreateDefault(0x800, 12);
  EXPECT_TRUE(table->IsDefault());
  EXPECT_EQ(table->PcdCount(), 1);
  EXPECT_EQ(table->GetEncoding(0), 1252);
  EXPECT_EQ(table->GetLength(0), 12);
}

std::vector<uint8_t> Clx(std::initializer_list<uint8_t> APrefix, const std::vector<uint8_t>& APlcPcd) {
  std::vector<uint8_t> data(APrefix);
  data.push_back(2);
  data.resize(data.size() + 4);
  PutInt32(data, data.size() - 4, static_cast<int32_t>(APlcPcd.size()));
  data.insert(data.end(), APlcPcd.begin(), APlcPcd.end());
  return data;
}

TEST(TdxComplexFileInformation, SkipsPropertyRecordsAndFindsThePieceTable) {
  TdxDocPieceTable table;
  table.AddEntry(0, TdxPieceDescriptor::FromFileOffset(0x800));
  table.AddLastPosition(3);
  const std::vector<uint8_t> plc = table.ToByteArray();
  const std::vector<uint8_t> data = Clx({1, 2, 0, 0xAA, 0xBB, 1, 0, 0}, plc);
  TdxDocBinaryReader reader(data);
  const auto clx = TdxComplexFileInformation::FromStream(reader, 0, static_cast<int64_t>(data.size()));
  EXPECT_EQ(clx->PieceTableBytes(), plc);
  EXPECT_FALSE(TdxComplexFileInformation::FromStream(reader, 0, 0)->HasPieceTable());

  platform::MemoryStream written;
  TdxDocBinaryWriter writer(written);
  clx->Write(writer);
  EXPECT_EQ(written.Data(), Clx({}, plc));
}

TEST(TdxComplexFileInformation, RecordsThatPassTheirBytesOrStandStillAreRefused) {
  const std::vector<uint8_t> plc(16, 0);
  const std::vector<std::vector<uint8_t>> bad = {
      Clx({1, 0x10, 0}, plc),               // a property record longer than the CLX
      Clx({1, 0xFD, 0xFF}, plc),            // a record of -3 bytes: the walk would stand still
      Clx({1, 0xF0, 0xFF}, plc),            // one that leads backwards
      {2, 0x40, 0, 0, 0, 1, 2},             // a piece table longer than the CLX
      {2, 0xFF, 0xFF, 0xFF, 0xFF}, {1, 0},  // cut inside a record's length
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    TdxDocBinaryReader reader(bad[i]);
    EXPECT_THROW_MESSAGE(
        TdxComplexFileInformation::FromStream(reader, 0, static_cast<int64_t>(bad[i].size())),
        EdxRichEditArgumentException, kInvalidDocFile);
  }
}

TEST(TdxPositionConverter, MapsPositionsInsideInsertedTextAndSkippedOnesToTheNextInsertion) {
  TdxPositionConverter converter;
  converter.BeginInit();
  const int32_t positions[] = {2, 5, 5, 12, 20};
  converter.AppendPositions(positions);
  converter.EndInit();
  EXPECT_EQ(converter.OriginalPositions(), (std::vector<int32_t>{2, 5, 12, 20}));
  converter.BeginEmbeddedContent(0, 30);
  converter.AdvanceNext(100, 0, 10);   // original 0..9 inserted at 100
  converter.AdvanceNext(110, 15, 10);  // 10..14 skipped, 15..24 inserted at 110
  int32_t log = -1;
  EXPECT_TRUE(converter.TryConvert(5, log));
  EXPECT_EQ(log, 105);
  EXPECT_TRUE(converter.TryConvert(12, log));
  EXPECT_EQ(log, 110);
  EXPECT_FALSE(converter.TryConvert(12, true, log));
  EXPECT_TRUE(converter.TryConvert(20, log));
  EXPECT_EQ(log, 115);
  EXPECT_EQ(converter.GetNextObtainablePosition(5), 115);
  EXPECT_EQ(converter.GetPrevObtainablePosition(20), 105);
  EXPECT_TRUE(converter.ContainsPosition(30));
  converter.EndEmbeddedContent();
  EXPECT_FALSE(converter.ContainsPosition(3));
}

TEST(TdxDocConversions, TablesOfCodes) {
  EXPECT_EQ(TdxDocConversions::ReadParagraphAlignment(4), TdxRichEditParagraphAlignment::Justify);
  EXPECT_EQ(TdxDocConversions::WriteParagraphAlignment(TdxDocConversions::ReadParagraphAlignment(4)), 3);
  EXPECT_EQ(TdxDocConversions::ReadWidthUnitType(19), TdxWidthUnitType::ModelUnits);
  EXPECT_EQ(TdxDocConversions::WriteWidthUnitType(TdxDocConversions::ReadWidthUnitType(19)), 3);
  EXPECT_EQ(TdxDocConversions::ReadHorizontalMerging(1), TdxMergingState::Restart);
  EXPECT_EQ(TdxDocConversions::ReadVerticalMerging(1), TdxMergingState::Continue);
  EXPECT_EQ(TdxDocConversions::WriteVerticalMerging(TdxMergingState::Restart), 3);
  EXPECT_FALSE(TdxDocConversions::ReadShapeWrapType(3).has_value());
  EXPECT_EQ(TdxDocConversions::WriteShapeWrapType(std::nullopt), 3);
  EXPECT_EQ(TdxDocConversions::ReadFootNotePosition(0), TdxFootNotePosition::EndOfSection);
  EXPECT_EQ(TdxDocConversions::WriteDefaultFootNotePosition(TdxFootNotePosition::EndOfDocument), 0);
  EXPECT_EQ(TdxDocConversions::ReadNumberingRestart(2), TdxRichEditLineNumberingRestart::NewPage);
  EXPECT_EQ(TdxDocConversions::ReadTextFlow(1), TdxTextDirection::TopToBottomRightToLeftRotated);
  EXPECT_EQ(TdxDocConversions::ReadDocumentProtection(3), TdxDocumentProtectionType::ReadOnly);
  EXPECT_FALSE(TdxDocConversions::ReadRangeProtection(3).has_value());
  EXPECT_EQ(TdxDocConversions::WriteRangeProtection(TdxDocumentProtectionType::None), 1);
  EXPECT_EQ(TdxDocConversions::ReadVerticalAlignment(7), TdxVerticalAlignment::Both);
}

TEST(TdxBorderDescriptor97, ReadsWidthStyleAndPaletteColour) {
  const TdxDocumentModelUnitTwipsConverter converter;
  const std::vector<uint8_t> bytes = {0x01, 0x01, 0x06, 0x00};
  const TdxBorderDescriptor97 border = TdxBorderDescriptor97::FromByteArray(bytes);
  EXPECT_EQ(border.Width(), 2);
  EXPECT_EQ(border.BorderColor(), 0xFFFF0000u);
  TdxBorderInfo info;
  border.ApplyProperties(info, converter);
  EXPECT_EQ(info.Style(), TdxBorderLineStyle::Single);
  EXPECT_EQ(info.Width(), 5);

  const std::vector<uint8_t> zero = {0, 0, 0, 0};
  TdxBorderInfo untouched;
  untouched.SetWidth(33);
  TdxBorderDescriptor97::FromByteArray(zero).ApplyProperties(untouched, converter);
  EXPECT_TRUE(TdxBorderDescriptor97::FromByteArray(zero).NotUseBorder());
  EXPECT_EQ(untouched.Width(), 33);
  const std::vector<uint8_t> none = {0xFF, 0xFF, 0xFF, 0xFF};
  TdxBorderInfo cleared;
  TdxBorderDescriptor97::FromByteArray(none).ApplyProperties(cleared, converter);
  EXPECT_EQ(cleared.Style(), TdxBorderLineStyle::None);
  EXPECT_EQ(cleared.Width(), 0);
  EXPECT_EQ(TdxBorderDescriptor97().GetBytes(), none);
}

TEST(TdxBorderDescriptor, EveryModelStyleThatTheFormatNamesReadsBackAsItself) {
  // Mapped apart: the styles the format has no code for, and 4 and 5, which read as Single.
  for (int32_t style = 0; style <= static_cast<int32_t>(TdxBorderLineStyle::Disabled); ++style) {
    const auto lineStyle = static_cast<TdxBorderLineStyle>(style);
    SCOPED_TRACE(style);
    const uint8_t code = DocBorderStyleToCode(lineStyle);
    if (lineStyle == TdxBorderLineStyle::Nil || lineStyle == TdxBorderLineStyle::None ||
        lineStyle == TdxBorderLineStyle::Disabled) {
      EXPECT_EQ(code, 0);
      continue;
    }
    EXPECT_NE(code, 0);
    EXPECT_EQ(DocBorderStyleFromCode(code), lineStyle);
  }
  const struct {
    TdxBorderLineStyle Style;
    uint8_t Code;
  } codes[] = {{TdxBorderLineStyle::Thick, 2},  {TdxBorderLineStyle::DashSmallGap, 22},
               {TdxBorderLineStyle::Inset, 27}, {TdxBorderLineStyle::Apples, 64},
               {TdxBorderLineStyle::Double, 3}, {TdxBorderLineStyle::DoubleWave, 21}};
  for (const auto& c : codes) EXPECT_EQ(DocBorderStyleToCode(c.Style), c.Code);
  EXPECT_EQ(DocBorderStyleFromCode(5), TdxBorderLineStyle::Single);
  EXPECT_EQ(DocBorderStyleFromCode(4), TdxBorderLineStyle::Single);
  EXPECT_EQ(DocBorderStyleFromCode(227), TdxBorderLineStyle::ZigZagStitch);
}

TEST(TdxBorderDescriptor, ConvertsWidthsAndClampsThem) {
  const TdxDocumentModelUnitTwipsConverter converter;
  EXPECT_EQ(DocBorderWidthFromModel(20, converter), 8);
  EXPECT_EQ(DocBorderWidthToModel(8, converter), 20);
  EXPECT_EQ(DocBorderWidthFromModel(5000, converter), 255);
  EXPECT_EQ(DocBorderWidthFromModel(-10, converter), 0);

  TdxBorderInfo model;
  model.SetStyle(TdxBorderLineStyle::ThinThickSmallGap);
  model.SetColor(0xFF102030);
  model.SetWidth(15);
  model.SetOffset(4);
  model.SetShadow(true);
  TdxBorderDescriptor descriptor;
  descriptor.ConvertFromBorderInfo(model, converter);
  const std::vector<uint8_t> bytes = descriptor.GetBytes();
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x00, 6, 11, 0x24, 0}));
  TdxBorderInfo back;
  TdxBorderDescriptor::FromByteArray(bytes).ApplyProperties(back, converter);
  EXPECT_TRUE(back.Equals(model));
  // With bytes 4 to 7 all set only the colour is read. No border is written with width, type and
  // space 0, which every reader takes for none, and reads back the same.
  const std::vector<uint8_t> colourOnly = {0x10, 0x20, 0x30, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
  const std::vector<uint8_t> none = {0x10, 0x20, 0x30, 0x00, 0, 0, 0, 0};
  EXPECT_EQ(TdxBorderDescriptor::FromByteArray(colourOnly).GetBytes(), none);
  TdxBorderInfo fromAllSet, fromZeros;
  TdxBorderDescriptor::FromByteArray(colourOnly).ApplyProperties(fromAllSet, converter);
  TdxBorderDescriptor::FromByteArray(none).ApplyProperties(fromZeros, converter);
  EXPECT_TRUE(fromZeros.Equals(fromAllSet));
  EXPECT_EQ(fromZeros.Style(), TdxBorderLineStyle::None);
  EXPECT_EQ(fromZeros.Offset(), 0);
}

TEST(TdxDocShadingDescriptor80, ReadsAndWritesPaletteColoursAndPattern) {
  const std::vector<uint8_t> bytes = {0x46, 0x04};
  const TdxDocShadingDescriptor80 shading = TdxDocShadingDescriptor80::FromByteArray(bytes);
  EXPECT_EQ(shading.ForeColor(), 0xFFFF0000u);
  EXPECT_EQ(shading.BackgroundColor(), 0xFF0000FFu);
  EXPECT_EQ(shading.ShadingPattern(), 1);
  EXPECT_EQ(shading.ToWord(), 0x0446);
}

TEST(TdxDocShadingDescriptor, AutomaticAndTransparentColours) {
  const std::vector<uint8_t> bytes = {1, 2, 3, 0, 9, 9, 9, 0xFF, 5, 0};
  const TdxDocShadingDescriptor shading = TdxDocShadingDescriptor::FromByteArray(bytes);
  EXPECT_EQ(shading.ForeColor(), 0xFF010203u);
  EXPECT_EQ(shading.BackgroundColor(), 0u);
  EXPECT_EQ(shading.ShadingPattern(), 5);
  const auto backgroundBytes = [](TdxAlphaColor AColor) {
    TdxDocShadingDescriptor written;
    written.SetBackgroundColor(AColor);
    const std::vector<uint8_t> bytes = written.GetBytes();
    return std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 8);
  };
  EXPECT_EQ(backgroundBytes(0x00FFFFFF), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(backgroundBytes(0), (std::vector<uint8_t>{0, 0, 0, 0xFF}));
}

TEST(TdxDocCharacterFormattingInfo, TogglesAndStrikeoutResolveAgainstTheModel) {
  EXPECT_FALSE(DocResolveToggle(0x81, true));
  EXPECT_TRUE(DocResolveToggle(0x81, false));
  EXPECT_TRUE(DocResolveToggle(0x80, true));
  EXPECT_FALSE(DocResolveToggle(0x05, true));
  using enum TdxRichEditStrikeoutType;
  const struct {
    uint8_t Strike, DoubleStrike;
    TdxRichEditStrikeoutType Current, Result;
  } cases[] = {{0x81, 0x81, None, Double},   {0x81, 0x00, None, Single},   {0x01, 0x01, None, Double},
               {0x01, 0x00, Double, Single}, {0x80, 0x00, Double, Double}, {0x81, 0x00, Single, None},
               {0x00, 0x00, Single, None}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.Strike) << " " << int(c.DoubleStrike) << " " << int(c.Current));
    EXPECT_EQ(DocResolveStrikeout(c.Strike, c.DoubleStrike, c.Current), c.Result);
  }
}

TEST(TdxDocCharacterFormattingInfo, DefaultsEqualityAndTheSizeCheck) {
  const auto info = TdxDocCharacterFormattingInfo::CreateDefault();
  EXPECT_EQ(info->FontName(), String(u"Times New Roman"));
  EXPECT_EQ(info->DoubleFontSize(), 24);
  auto other = info->Clone();
  other->SetFontName(u"TIMES new roman");
  EXPECT_TRUE(info->Equals(*other));
  other->SetFontBold(DocToggle::InvertStyle);
  EXPECT_FALSE(info->Equals(*other));
  EXPECT_TRUE(other->ContainsInvertedProperties());
  EXPECT_THROW_MESSAGE(other->SetDoubleFontSize(0), EdxRichEditException,
                       u"'0' is not a valid value for 'DoubleFontSize'");
  EXPECT_EQ(other->DoubleFontSize(), 24);
}

TEST(TdxDocCharacterFormattingInfo, MergeAppliesTheRecordOverTheModel) {
  auto doc = TdxDocCharacterFormattingInfo::CreateDefault();
  doc->SetFontBold(DocToggle::InvertStyle);
  doc->SetFontItalic(DocToggle::AsStyle);
  doc->SetStrike(DocToggle::InvertStyle);
  doc->SetDoubleStrike(DocToggle::InvertStyle);
  doc->SetForeColor(0xFF00FF00);
  TdxCharacterFormattingInfo model;
  model.SetFontBold(true);
  model.SetFontItalic(true);
  model.SetNoProof(true);
  const auto merged = TdxDocCharacterFormattingInfo::MergeCharacterFormattingInfo(*doc, model);
  EXPECT_FALSE(merged->FontBold());
  EXPECT_TRUE(merged->FontItalic());
  EXPECT_EQ(merged->FontStrikeoutType(), TdxRichEditStrikeoutType::Double);
  EXPECT_EQ(merged->ForeColor(), 0xFF00FF00u);
  EXPECT_EQ(merged->FontName(), String(u"Times New Roman"));
  EXPECT_EQ(merged->DoubleFontSize(), 24);
  EXPECT_TRUE(merged->NoProof());
}

}  // namespace
