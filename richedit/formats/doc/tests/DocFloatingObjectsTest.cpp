#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/graphics/Picture.h"
#include "platform/testing/RandomEditRun.h"
#include "richedit/formats/doc/DocDrawingContent.h"
#include "richedit/formats/doc/DocFloatingObjects.h"
#include "richedit/formats/doc/DocShapeProperties.h"
#include "richedit/formats/doc/FileInformationBlock.h"
#include "richedit/formats/doc/tests/DocDocumentSupport.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

using docdocument::Bytes;
namespace Id = DocShapePropertyId;

Bytes WrittenBytes(const std::function<void(TdxDocBinaryWriter&)>& AWrite) {
  platform::MemoryStream stream;
  TdxDocBinaryWriter writer(stream);
  AWrite(writer);
  return stream.Data();
}

std::string FloatingMessageOf(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

// "ok" for a file that loads into ATarget or is refused with the reader's own message, else the
// message.
std::string LoadOutcome(TdxDocumentModel& ATarget, const docdocument::Bytes& AFile) {
  const std::string message = FloatingMessageOf([&] { docdocument::LoadDoc(ATarget, AFile); });
  return message == "(nothing raised)" || message == "Invalid Doc file" ||
                 message == "Invalid OfficeArt content!"
             ? std::string("ok")
             : message;
}

std::string LoadOutcome(const docdocument::Bytes& AFile) {
  TdxDocumentModel target;
  return LoadOutcome(target, AFile);
}

// A table read back from the bytes of its record.
TdxOfficeArtProperties ReadTable(const Bytes& ABytes) {
  TdxDocBinaryReader reader(ABytes);
  const TdxOfficeArtRecordHeader header = TdxOfficeArtRecordHeader::FromStream(reader);
  TdxOfficeArtProperties table = TdxOfficeArtProperties::FromStream(reader, header);
  EXPECT_EQ(reader.Position(), static_cast<int64_t>(ABytes.size()));
  return table;
}

Bytes TableBytes(const TdxOfficeArtProperties& ATable, int32_t AType = DocDrawingRecord::Properties) {
  return WrittenBytes([&](TdxDocBinaryWriter& AWriter) { ATable.Write(AWriter, AType); });
}

std::vector<uint8_t> Utf16Z(const std::u16string& AText) {
  std::vector<uint8_t> bytes;
  for (const char16_t c : AText) {
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

TEST(DocShapePropertiesTest, EntriesAreRecognisedWithOrWithoutTheirBitsAndComplexDataStaysInside) {
  TdxOfficeArtProperties written;
  written.Add(0x0104, 7);                                   // pib without the reference bit
  written.Add(0x8145, 24, std::vector<uint8_t>(24, 0xAB));  // unknown, complex
  written.Add(0x8380, 12, Utf16Z(u"Frame"));                // name without the reference bit
  written.Add(Id::TextIdentifier, 0x00030000);
  written.Add(Id::PctHoriz, 400);
  written.Add(Id::LineFlags, 0x00080008);
  written.Add(Id::GroupShapeFlags, 0x80220020);
  TdxOfficeArtProperties read = ReadTable(TableBytes(written));
  EXPECT_EQ(read.BlipIndex, 7);
  EXPECT_EQ(read.Name, u"Frame");
  EXPECT_EQ(read.TextIndex, 3);
  EXPECT_EQ(read.ZOrder, 3);  // the last of pib and lTxid
  EXPECT_TRUE(read.UseRelativeWidth);
  EXPECT_EQ(read.SizeRelH, 1);  // pctHoriz without sizerelh: relative to the page
  EXPECT_EQ(read.PctHoriz, 400);
  EXPECT_EQ(read.Line, std::optional<bool>(true));
  EXPECT_EQ(read.IsBehindDoc, std::optional<bool>(true));
  EXPECT_EQ(read.LayoutInCell, std::optional<bool>(false));
  ASSERT_EQ(read.Properties.size(), 7u);
  EXPECT_EQ(read.Properties[1].ComplexData, std::vector<uint8_t>(24, 0xAB));

  // sizerelh before pctHoriz keeps its base.
  TdxOfficeArtProperties sized;
  sized.Add(Id::SizeRelH, 3);
  sized.Add(Id::PctHoriz, 250);
  EXPECT_EQ(ReadTable(TableBytes(sized)).SizeRelH, 3);

  // A complex length past the table: that entry and the later complex ones get no data, the
  // reader still ends at the table's end and the simple entries still count.
  Bytes bytes = TableBytes(written);
  const size_t nameOp = 8 + 2 * 6 + 2;
  for (int i = 0; i < 4; ++i) bytes[nameOp + static_cast<size_t>(i)] = 0xFF;
  const TdxOfficeArtProperties hostile = ReadTable(bytes);
  EXPECT_TRUE(hostile.Name.empty());
  EXPECT_TRUE(hostile.Properties[2].ComplexData.empty());
  EXPECT_EQ(hostile.Properties[1].ComplexData.size(), 24u);
  EXPECT_EQ(hostile.TextIndex, 3);
  // Every count and length byte of the table at 0x00 and 0xFF reads inside the table.
  const Bytes good = TableBytes(written);
  for (size_t at = 0; at < 8 + 7 * 6; ++at)
    for (const uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}}) {
      Bytes changed = good;
      changed[at] = value;
      TdxDocBinaryReader reader(changed);
      const TdxOfficeArtRecordHeader header = TdxOfficeArtRecordHeader::FromStream(reader);
      EXPECT_NO_THROW(TdxOfficeArtProperties::FromStream(reader, header)) << at;
      EXPECT_LE(reader.Position(), static_cast<int64_t>(changed.size()));
    }
}

TEST(DocShapePropertiesTest, TertiaryTablesHoldTheirFlagsAndWriteUnsetPercentPositions) {
  TdxDocumentModel model;
  auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  main.InsertPlainText(0, u"x");
  TdxFloatingObjectAnchorRun* anchor = main.InsertFloatingObjectAnchor(0);
  TdxFloatingObjectProperties& floating = *anchor->FloatingObjectProperties();
  // Nothing set: the group-shape and diagram flags only, instance 2.
  Bytes bytes = TableBytes(DocFloatingObjects::CreateTertiaryProperties(floating), 0xF122);
  EXPECT_EQ(bytes[0] | (bytes[1] << 8), 3 | (2 << 4));
  floating.SetPercentOffset(TPoint{25000, 0});
  const TdxOfficeArtProperties tertiary = DocFloatingObjects::CreateTertiaryProperties(floating);
  ASSERT_NE(tertiary.Find(Id::PctHorizPos), nullptr);
  EXPECT_EQ(tertiary.Find(Id::PctHorizPos)->Op, 250u);
  EXPECT_EQ(static_cast<int32_t>(tertiary.Find(Id::PctVertPos)->Op), -10001);
  const TdxOfficeArtProperties back = ReadTable(TableBytes(tertiary, 0xF122));
  EXPECT_EQ(back.PctHorizPos, 250);
  EXPECT_EQ(back.PctVertPos, DocPercentPositionNotSet);
}

TEST(DocShapePropertiesTest, InlinePictureTableAndTheOutlineDefaults) {
  // The inline picture's table: protection, pib, picture, text, fill, line and shape flags, the
  // name "Picture 1" and the group-shape flags, in that order.
  const TdxOfficeArtProperties inlineTable = DocFloatingObjects::CreateInlinePictureProperties(1);
  std::vector<uint16_t> ids;
  for (const TdxOfficeDrawingProperty& property : inlineTable.Properties) ids.push_back(property.Opid);
  EXPECT_EQ(ids,
            (std::vector<uint16_t>{0x007F, 0x4104, 0x013F, 0x00BF, 0x01BF, 0x01FF, 0x033F, 0xC380, 0x03BF}));
  EXPECT_EQ(inlineTable.Find(Id::ShapeName)->ComplexData, Utf16Z(u"Picture 1"));

  // A text box whose table says nothing of its line gets a 9525 EMU black outline; a picture
  // keeps none.
  TdxDocumentModel model;
  auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  main.InsertPlainText(0, u"x");
  const TdxDocumentModelUnitConverter& units = *model.UnitConverter();
  TdxFileShapeAddress address;
  address.Right = address.Bottom = 1440;
  TdxOfficeArtShapeInfo shape;
  shape.HasPrimary = true;
  TdxFloatingObjectAnchorRun* box = main.InsertFloatingObjectAnchor(0);
  DocFloatingObjects::Apply(*box, address, &shape, true, nullptr, units);
  EXPECT_EQ(box->Shape()->OutlineWidth(), units.EmuToModelUnits(9525));
  EXPECT_EQ(box->Shape()->OutlineColor(), 0xFF000000u);
  TdxFloatingObjectAnchorRun* picture = main.InsertFloatingObjectAnchor(0);
  DocFloatingObjects::Apply(*picture, address, &shape, false, nullptr, units);
  EXPECT_FALSE(picture->Shape()->UseOutlineWidth());
  // A left edge far out of the page reads as 0; the wrap distances take their defaults.
  address.Left = -2000000000;
  TdxFloatingObjectAnchorRun* far = main.InsertFloatingObjectAnchor(0);
  DocFloatingObjects::Apply(*far, address, nullptr, false, nullptr, units);
  EXPECT_EQ(far->FloatingObjectProperties()->OffsetX(),
            units.TwipsToModelUnits(-2000000000) < -1073741824 ? 0 : units.TwipsToModelUnits(-2000000000));
  EXPECT_EQ(far->FloatingObjectProperties()->LeftDistance(), units.EmuToModelUnits(114300));
}

// --- whole documents ----------------------------------------------------------------------------

Bytes FloatingPng(int32_t AWidth, int32_t AHeight, uint32_t AColor) {
  return TdxOfficeImage::CreateFromBitmap(platform::Bitmap::Filled(AWidth, AHeight, AColor))
      ->GetImageBytes(TdxOfficeImageFormat::Png);
}

TdxPieceTable& HeaderOf(TdxDocumentModel& AModel) {
  const TdxSectionHeaderFooterBase* part =
      AModel.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd);
  EXPECT_NE(part, nullptr);
  return *static_cast<TdxPieceTable*>(part->PieceTable());
}

TdxFloatingObjectAnchorRun* AddPicture(TdxPieceTable& ATable, int32_t APosition, const Bytes& APng) {
  TdxFloatingObjectAnchorRun* anchor = ATable.InsertFloatingObjectAnchor(APosition);
  const std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(APng);
  anchor->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(anchor, *image));
  return anchor;
}

TdxFloatingObjectAnchorRun* AddTextBox(TdxDocumentModel& AModel, TdxPieceTable& ATable, int32_t APosition,
                                       const String& AText);

// A one-paragraph main text with a text box of AText and ASize at its start.
TdxFloatingObjectAnchorRun* BodyWithTextBox(TdxDocumentModel& AModel, const String& AText, TSize ASize) {
  docdocument::LoadRtf(AModel, "{\\rtf1\\pard\\plain Body\\par}");
  TdxFloatingObjectAnchorRun* box =
      AddTextBox(AModel, static_cast<TdxPieceTable&>(*AModel.MainPieceTable()), 0, AText);
  box->FloatingObjectProperties()->SetActualSize(ASize);
  return box;
}

TdxFloatingObjectAnchorRun* AddTextBox(TdxDocumentModel& AModel, TdxPieceTable& ATable, int32_t APosition,
                                       const String& AText) {
  TdxFloatingObjectAnchorRun* anchor = ATable.InsertFloatingObjectAnchor(APosition);
  auto story = std::make_unique<TdxTextBoxContentType>(&AModel);
  story->PieceTable()->InsertPlainText(0, AText);
  anchor->SetContent(std::make_unique<TdxTextBoxFloatingObjectContent>(anchor, std::move(story)));
  return anchor;
}

// What a save and a read keep of a floating object.
struct TFloating {
  bool TextBox = false;
  std::string Text;
  Bytes Picture;
  TPoint Offset, PercentOffset;
  TSize Size;
  int32_t Wrap = 0, Side = 0, HorizontalType = 0, VerticalType = 0, HorizontalAlignment = 0,
          VerticalAlignment = 0;
  bool Behind = false, Locked = false, RelativeWidth = false;
  TdxFloatingObjectRelativeWidth Width;
  int32_t Rotation = 0, OutlineWidth = 0;
  uint32_t OutlineColor = 0, FillColor = 0;
  int32_t Margins[4] = {};
  bool Fit = false;
  int32_t Distances[4] = {};
  bool operator==(const TFloating& A) const {
    return TextBox == A.TextBox && Text == A.Text && Picture == A.Picture && Offset.X == A.Offset.X &&
           Offset.Y == A.Offset.Y && PercentOffset.X == A.PercentOffset.X &&
           PercentOffset.Y == A.PercentOffset.Y && Size.cx == A.Size.cx && Size.cy == A.Size.cy &&
           Wrap == A.Wrap && Side == A.Side && HorizontalType == A.HorizontalType &&
           VerticalType == A.VerticalType && HorizontalAlignment == A.HorizontalAlignment &&
           VerticalAlignment == A.VerticalAlignment && Behind == A.Behind && Locked == A.Locked &&
           RelativeWidth == A.RelativeWidth && Width == A.Width && Rotation == A.Rotation &&
           OutlineWidth == A.OutlineWidth && OutlineColor == A.OutlineColor && FillColor == A.FillColor &&
           std::equal(std::begin(Margins), std::end(Margins), std::begin(A.Margins)) && Fit == A.Fit;
  }
};

std::ostream& operator<<(std::ostream& AStream, const TFloating& A) {
  return AStream << (A.TextBox ? "box '" + A.Text + "'" : "picture") << " at " << A.Offset.X << ","
                 << A.Offset.Y << " size " << A.Size.cx << "x" << A.Size.cy << " wrap " << A.Wrap << " side "
                 << A.Side << " types " << A.HorizontalType << "/" << A.VerticalType << " align "
                 << A.HorizontalAlignment << "/" << A.VerticalAlignment << " pct " << A.PercentOffset.X << ","
                 << A.PercentOffset.Y << " behind " << A.Behind << " locked " << A.Locked << " rel "
                 << A.RelativeWidth << ":" << A.Width.FWidth << " rot " << A.Rotation << " line "
                 << A.OutlineWidth << "/" << std::hex << A.OutlineColor << " fill " << A.FillColor << std::dec
                 << " margins " << A.Margins[0] << "," << A.Margins[1] << "," << A.Margins[2] << ","
                 << A.Margins[3] << " fit " << A.Fit << " distances " << A.Distances[0] << ","
                 << A.Distances[1] << "," << A.Distances[2] << "," << A.Distances[3];
}

std::vector<TFloating> FloatingObjectsOf(TdxPieceTable& ATable) {
  std::vector<TFloating> result;
  for (int32_t i = 0; i < ATable.Runs()->Count(); ++i) {
    auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(ATable.Runs()->GetItem(i));
    if (anchor == nullptr) continue;
    const TdxFloatingObjectProperties& p = *anchor->FloatingObjectProperties();
    const TdxShape& shape = *anchor->Shape();
    TFloating item;
    if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content())) {
      item.TextBox = true;
      item.Text = docdocument::PieceTableText(*box->TextBox()->PieceTable());
      const TdxTextBoxProperties& text = *box->TextBoxProperties();
      item.Margins[0] = text.LeftMargin();
      item.Margins[1] = text.TopMargin();
      item.Margins[2] = text.RightMargin();
      item.Margins[3] = text.BottomMargin();
      item.Fit = text.ResizeShapeToFitText();
    } else if (auto* picture = dynamic_cast<TdxPictureFloatingObjectContent*>(anchor->Content())) {
      item.Picture = picture->Image()->GetImageBytes(TdxOfficeImageFormat::Png);
    }
    item.Distances[0] = p.LeftDistance();
    item.Distances[1] = p.TopDistance();
    item.Distances[2] = p.RightDistance();
    item.Distances[3] = p.BottomDistance();
    item.Offset = p.Offset();
    item.PercentOffset = p.PercentOffset();
    item.Size = p.ActualSize();
    item.Wrap = static_cast<int32_t>(p.TextWrapType());
    item.Side = static_cast<int32_t>(p.TextWrapSide());
    item.HorizontalType = static_cast<int32_t>(p.HorizontalPositionType());
    item.VerticalType = static_cast<int32_t>(p.VerticalPositionType());
    item.HorizontalAlignment = static_cast<int32_t>(p.HorizontalPositionAlignment());
    item.VerticalAlignment = static_cast<int32_t>(p.VerticalPositionAlignment());
    item.Behind = p.IsBehindDoc();
    item.Locked = p.Locked();
    item.RelativeWidth = p.UseRelativeWidth();
    if (item.RelativeWidth) item.Width = p.RelativeWidth();
    item.Rotation = shape.Rotation();
    item.OutlineWidth = shape.UseOutlineWidth() ? shape.OutlineWidth() : 0;
    item.OutlineColor = shape.UseOutlineColor() ? shape.OutlineColor() : 0;
    item.FillColor = shape.UseFillColor() ? shape.FillColor() : 0;
    result.push_back(item);
  }
  return result;
}

// The shape addresses a saved file's table stream holds for the main text or the headers.
TdxFileShapeAddressTable ShapeAddressesOf(const Bytes& ATable, const TdxFileInformationBlock& AFib,
                                          bool AHeaders) {
  TdxDocBinaryReader reader(ATable);
  return AHeaders ? TdxFileShapeAddressTable::FromStream(reader, AFib.HeadersFootersFileShapeTableOffset(),
                                                         AFib.HeadersFootersFileShapeTableSize())
                  : TdxFileShapeAddressTable::FromStream(reader, AFib.MainDocumentFileShapeTableOffset(),
                                                         AFib.MainDocumentFileShapeTableSize());
}

class DocFloatingObjectsTest : public ::testing::Test {
 protected:
  // Two pictures and a text box in the main text, a picture and a text box in the header, each
  // with its own placement and looks.
  static void Build(TdxDocumentModel& AModel) {
    docdocument::LoadRtf(AModel, "{\\rtf1 {\\header\\pard\\plain Head \\par}\\pard\\plain Body text\\par}");
    auto& main = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
    TdxFloatingObjectAnchorRun* first = AddPicture(main, 0, FloatingPng(30, 20, 0xFFFF0000u));
    TdxFloatingObjectProperties& a = *first->FloatingObjectProperties();
    a.SetOffset(TPoint{600, 300});
    a.SetActualSize(TSize{1500, 900});
    a.SetTextWrapType(TdxFloatingObjectTextWrapType::Square);
    a.SetTextWrapSide(TdxFloatingObjectTextWrapSide::Left);
    a.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Page);
    a.SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::Paragraph);
    a.SetLocked(true);
    first->Shape()->SetRotation(30 * 60000);
    first->Shape()->SetOutlineColor(0xFF0000FFu);
    first->Shape()->SetOutlineWidth(12);

    TdxFloatingObjectAnchorRun* second = AddPicture(main, 5, FloatingPng(8, 8, 0xFF00FF00u));
    TdxFloatingObjectProperties& b = *second->FloatingObjectProperties();
    b.SetActualSize(TSize{900, 900});
    b.SetTextWrapType(TdxFloatingObjectTextWrapType::None);
    b.SetIsBehindDoc(true);
    b.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Margin);
    b.SetHorizontalPositionAlignment(TdxRichEditShapeHorizontalAlignment::Center);
    b.SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::Page);
    b.SetVerticalPositionAlignment(TdxRichEditShapeVerticalAlignment::Bottom);
    b.SetRelativeWidth(
        TdxFloatingObjectRelativeWidth::Create(TdxFloatingObjectRelativeFromHorizontal::Page, 50000));

    TdxFloatingObjectAnchorRun* box = AddTextBox(AModel, main, 7, u"Boxed words");
    TdxFloatingObjectProperties& c = *box->FloatingObjectProperties();
    c.SetActualSize(TSize{3000, 1200});
    c.SetTextWrapType(TdxFloatingObjectTextWrapType::TopAndBottom);
    c.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Column);
    c.SetPercentOffset(TPoint{25000, 0});
    box->Shape()->SetFillColor(0xFFFFFF00u);
    box->Shape()->SetOutlineColor(0xFF000000u);
    box->Shape()->SetOutlineWidth(6);
    auto* content = static_cast<TdxTextBoxFloatingObjectContent*>(box->Content());
    content->TextBoxProperties()->SetLeftMargin(120);
    content->TextBoxProperties()->SetTopMargin(60);
    content->TextBoxProperties()->SetRightMargin(180);
    content->TextBoxProperties()->SetBottomMargin(30);
    content->TextBoxProperties()->SetResizeShapeToFitText(true);

    TdxPieceTable& header = HeaderOf(AModel);
    TdxFloatingObjectAnchorRun* logo = AddPicture(header, 0, FloatingPng(16, 4, 0xFF0000FFu));
    logo->FloatingObjectProperties()->SetActualSize(TSize{600, 150});
    logo->FloatingObjectProperties()->SetTextWrapType(TdxFloatingObjectTextWrapType::Tight);
    TdxFloatingObjectAnchorRun* note = AddTextBox(AModel, header, 2, u"In the header");
    note->FloatingObjectProperties()->SetActualSize(TSize{1800, 600});
    note->FloatingObjectProperties()->SetOffset(TPoint{-300, 150});
    note->Shape()->SetOutlineColor(0xFF102030u);
    note->Shape()->SetOutlineWidth(18);
    AModel.DocumentProperties()->SetPageBackColor(0xFFCCDDEEu);
  }
};

TEST_F(DocFloatingObjectsTest, PicturesAndTextBoxesInTheTextAndTheHeaderComeBackEqual) {
  TdxDocumentModel model;
  Build(model);
  auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  const std::vector<TFloating> mainBefore = FloatingObjectsOf(main);
  const std::vector<TFloating> headerBefore = FloatingObjectsOf(HeaderOf(model));
  ASSERT_EQ(mainBefore.size(), 3u);
  ASSERT_EQ(headerBefore.size(), 2u);

  TdxDocumentModel back;
  docdocument::LoadDoc(back, docdocument::SaveDoc(model));
  auto& mainBack = static_cast<TdxPieceTable&>(*back.MainPieceTable());
  EXPECT_EQ(FloatingObjectsOf(mainBack), mainBefore);
  EXPECT_EQ(FloatingObjectsOf(HeaderOf(back)), headerBefore);
  EXPECT_EQ(docdocument::PieceTableText(mainBack), docdocument::PieceTableText(main));
  EXPECT_EQ(docdocument::PieceTableText(HeaderOf(back)), docdocument::PieceTableText(HeaderOf(model)));
  EXPECT_EQ(back.DocumentProperties()->PageBackColor(), 0xFFCCDDEEu);
  // What was read writes the same again.
  TdxDocumentModel again;
  docdocument::LoadDoc(again, docdocument::SaveDoc(back));
  EXPECT_EQ(FloatingObjectsOf(*static_cast<TdxPieceTable*>(again.MainPieceTable())), mainBefore);
  EXPECT_EQ(FloatingObjectsOf(HeaderOf(again)), headerBefore);
}

TEST_F(DocFloatingObjectsTest, ShapeIdsAddressesAndTextBoxTablesAsWritten) {
  TdxDocumentModel model;
  Build(model);
  // An inline picture in the main text takes the id after the floating shapes.
  auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  const std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(FloatingPng(4, 4, 0xFF000000u));
  InsertInlinePicture(&main, 3, *image, 100, 100);
  const docdocument::Streams streams = docdocument::ReadStreams(docdocument::SaveDoc(model));
  const Bytes& word = streams.at(u"WordDocument");
  const Bytes& table = streams.at(u"1Table");
  TdxDocBinaryReader wordReader(word);
  TdxFileInformationBlock fib;
  fib.Read(wordReader);
  const TdxFileShapeAddressTable mainAddresses = ShapeAddressesOf(table, fib, false);
  const TdxFileShapeAddressTable headerAddresses = ShapeAddressesOf(table, fib, true);
  ASSERT_EQ(mainAddresses.AddressesCount(), 3);
  ASSERT_EQ(headerAddresses.AddressesCount(), 2);
  EXPECT_EQ(mainAddresses.Addresses()[0].ShapeIdentifier, 1026);
  EXPECT_EQ(mainAddresses.Addresses()[1].ShapeIdentifier, 1027);
  EXPECT_EQ(mainAddresses.Addresses()[2].ShapeIdentifier, 1028);
  EXPECT_EQ(headerAddresses.Addresses()[0].ShapeIdentifier, 2049);
  // The second picture does not wrap: written without wrapping of its own, behind the text.
  EXPECT_FALSE(mainAddresses.Addresses()[1].TextWrapType.has_value() &&
               *mainAddresses.Addresses()[1].TextWrapType != TdxFloatingObjectTextWrapType::None);
  EXPECT_TRUE(mainAddresses.Addresses()[1].IsBehindDoc);
  // One main text box: two positions for it and its closing entry, and the final one; the
  // entries carry the shape id and the closing one 0.
  ASSERT_EQ(fib.MainDocumentTextBoxesTextSize(), 3 * 4 + 2 * 22);
  const size_t at = static_cast<size_t>(fib.MainDocumentTextBoxesTextOffset());
  EXPECT_EQ(docdocument::Get32(table, at), 0u);
  EXPECT_EQ(docdocument::Get32(table, at + 12 + 14), 1028u);
  EXPECT_EQ(docdocument::Get32(table, at + 12 + 22 + 14), 0u);
  EXPECT_EQ(fib.MainTextBoxBreakTableSize(), 3 * 4 + 2 * 6);
  EXPECT_EQ(fib.HeaderTextBoxesTextSize(), 3 * 4 + 2 * 22);
  // The drawing group counts three floating shapes and the inline picture in the main
  // cluster, two shapes in the header cluster: spidMax 2051, cspSaved 3 + 1 + 2 + 2.
  const size_t dgg = static_cast<size_t>(fib.DrawingObjectTableOffset()) + 8 + 8;
  EXPECT_EQ(docdocument::Get32(table, dgg), 2051u);
  EXPECT_EQ(docdocument::Get32(table, dgg + 4), 3u);
  EXPECT_EQ(docdocument::Get32(table, dgg + 8), 8u);
  // The inline picture's descriptor names shape 1029.
  const Bytes& data = streams.at(u"Data");
  EXPECT_EQ(docdocument::Get32(data, 68 + 8 + 8), 1029u);
}

TEST_F(DocFloatingObjectsTest, DrawingContentReadsNestedGroupsHeaderLocationsAndRepeatedIds) {
  TdxOfficeArtContentWriter writer(0);
  TdxOfficeArtProperties primary;
  primary.Add(Id::PictureIndex, 1);
  const std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(FloatingPng(5, 5, 0xFF123456u));
  writer.AddShape(false, 1026, 75, primary, {}, image.get());
  writer.AddShape(true, 2049, 75, primary, {}, nullptr);
  platform::MemoryStream tableStream, mainStream;
  TdxDocBinaryWriter tableWriter(tableStream), mainWriter(mainStream);
  writer.Write(tableWriter, mainWriter, 1, 1);
  const Bytes written = tableStream.Data();
  const Bytes pictures = mainStream.Data();

  TdxDocBinaryReader pictureReader(pictures);
  const auto read = [&](const Bytes& ABytes) {
    TdxDocBinaryReader reader(ABytes);
    return TdxOfficeArtContent::FromStream(reader, pictureReader, 0, static_cast<int64_t>(ABytes.size()));
  };
  {
    const auto content = read(written);
    ASSERT_NE(content->FindShape(false, 1026), nullptr);
    EXPECT_NE(content->FindPicture(*content->FindShape(false, 1026)), nullptr);
    ASSERT_NE(content->FindShape(true, 2049), nullptr);
    EXPECT_EQ(content->FindShape(false, 2049), nullptr);
    EXPECT_EQ(content->PageBackColor(), 0u);
  }

  // A drawing of location 2, with the picture's shape three groups deep and repeated after.
  const auto shapeBytes = [&](int32_t AId, int32_t APicture) {
    return WrittenBytes([&](TdxDocBinaryWriter& AWriter) {
      TdxOfficeArtProperties table;
      table.Add(Id::PictureIndex, static_cast<uint32_t>(APicture));
      TdxOfficeArtRecordHeader{0xF, 0, 0xF004, 16 + table.Size()}.Write(AWriter);
      TdxOfficeArtShapeRecord record(75);
      record.ShapeIdentifier = AId;
      record.Write(AWriter);
      table.Write(AWriter, 0xF00B);
    });
  };
  const auto group = [](const Bytes& ABody) {
    Bytes result = WrittenBytes([&](TdxDocBinaryWriter& AWriter) {
      TdxOfficeArtRecordHeader{0xF, 0, 0xF003, static_cast<int32_t>(ABody.size())}.Write(AWriter);
    });
    result.insert(result.end(), ABody.begin(), ABody.end());
    return result;
  };
  const auto drawingWith = [&](const Bytes& AGroup, uint8_t ALocation) {
    const size_t drawingGroupEnd = 8 + docdocument::Get32(written, 4);
    Bytes result(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(drawingGroupEnd));
    result.push_back(ALocation);
    const Bytes header = WrittenBytes([&](TdxDocBinaryWriter& AWriter) {
      TdxOfficeArtRecordHeader{0xF, 0, 0xF002, static_cast<int32_t>(AGroup.size())}.Write(AWriter);
    });
    result.insert(result.end(), header.begin(), header.end());
    result.insert(result.end(), AGroup.begin(), AGroup.end());
    return result;
  };
  Bytes inner = shapeBytes(2050, 1);
  Bytes repeated = shapeBytes(2050, 7);
  Bytes nested = group(group(group(inner)));
  nested.insert(nested.end(), repeated.begin(), repeated.end());
  {
    const auto content = read(drawingWith(group(nested), 2));
    const TdxOfficeArtShapeInfo* shape = content->FindShape(true, 2050);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Primary.BlipIndex, 1);  // the first of the repeated id
    EXPECT_NE(content->FindPicture(*shape), nullptr);
  }
  // Groups 10,000 deep read in bounded time: the shapes below the depth limit are left out.
  Bytes deep = inner;
  for (int i = 0; i < 10000; ++i) deep = group(deep);
  const auto content = read(drawingWith(deep, 1));
  EXPECT_EQ(content->FindShape(true, 2050), nullptr);
  // A group holding a record of another kind is damaged drawing content.
  Bytes odd = group(WrittenBytes([](TdxDocBinaryWriter& AWriter) {
    TdxOfficeArtRecordHeader{0, 0, 0xF00B, 0}.Write(AWriter);
  }));
  EXPECT_EQ(FloatingMessageOf([&] { read(drawingWith(odd, 0)); }), "Invalid OfficeArt content!");
}

TEST_F(DocFloatingObjectsTest, HostileDrawingDataGivesAClearErrorOrASoundLoad) {
  TdxDocumentModel model;
  Build(model);
  const docdocument::Streams streams = docdocument::ReadStreams(docdocument::SaveDoc(model));
  TdxDocBinaryReader wordReader(streams.at(u"WordDocument"));
  TdxFileInformationBlock fib;
  fib.Read(wordReader);
  // One document takes every load, as the program's does when file after file opens in it: each
  // load replaces what the one before left, read whole or refused halfway.
  TdxDocumentModel target;
  const auto load = [&](const std::function<void(docdocument::Streams&)>& AChange) {
    docdocument::Streams changed = streams;
    AChange(changed);
    return LoadOutcome(target, docdocument::PackStreams(changed));
  };
  // Every byte of the drawing content, the shape addresses and the text-box tables at 0x00
  // and at 0xFF: a sound load or a clear error.
  const std::pair<int64_t, int64_t> ranges[] = {
      {fib.DrawingObjectTableOffset(), fib.DrawingObjectTableSize()},
      {fib.MainDocumentFileShapeTableOffset(), fib.MainDocumentFileShapeTableSize()},
      {fib.MainDocumentTextBoxesTextOffset(), fib.MainDocumentTextBoxesTextSize()},
      {fib.MainTextBoxBreakTableOffset(), fib.MainTextBoxBreakTableSize()}};
  for (const auto& [offset, size] : ranges) {
    ASSERT_GT(size, 0);
    // The drawing content is long: its record headers and tables, not every picture byte.
    const int64_t limit = std::min<int64_t>(size, 900);
    for (int64_t i = 0; i < limit; ++i)
      for (const uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}})
        EXPECT_EQ(
            load([&, offset = offset](auto& s) { s[u"1Table"][static_cast<size_t>(offset + i)] = value; }),
            "ok")
            << "offset " << offset + i << " value " << int{value};
  }
  // Two text-box entries naming one shape: the story is read once.
  {
    docdocument::Streams changed = streams;
    Bytes& table = changed[u"1Table"];
    const size_t at = static_cast<size_t>(fib.MainDocumentTextBoxesTextOffset());
    docdocument::Put32(table, at + 12 + 22 + 14, docdocument::Get32(table, at + 12 + 14));
    TdxDocumentModel target;
    docdocument::LoadDoc(target, docdocument::PackStreams(changed));
    const std::vector<TFloating> read =
        FloatingObjectsOf(*static_cast<TdxPieceTable*>(target.MainPieceTable()));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2].Text, "Boxed words");
  }
}

TEST_F(DocFloatingObjectsTest, ATextBoxWhoseStoryAnchorsAFloatingObjectIsImportedOnce) {
  // The text box's own story holds an anchor character at the position of the box's own
  // anchor: the reader makes no object of it, the box and its text come once.
  TdxDocumentModel model;
  TdxFloatingObjectAnchorRun* box = BodyWithTextBox(model, u"Inner", TSize{1200, 600});
  // A picture in the box marks where the anchor will be.
  auto* content = static_cast<TdxTextBoxFloatingObjectContent*>(box->Content());
  const std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(FloatingPng(2, 2, 0xFF000000u));
  InsertInlinePicture(content->TextBox()->PieceTable(), 0, *image, 100, 100);
  docdocument::Streams streams = docdocument::ReadStreams(docdocument::SaveDoc(model));
  Bytes& word = streams[u"WordDocument"];
  TdxDocBinaryReader wordReader(word);
  TdxFileInformationBlock fib;
  fib.Read(wordReader);
  // The picture character (1) at the text-box story's start becomes an anchor character (8).
  const size_t text = static_cast<size_t>(fib.FirstCharacterFileOffset()) +
                      2 * static_cast<size_t>(fib.MainDocumentTextBoxesStart());
  ASSERT_EQ(word[text], 1);
  word[text] = 8;
  TdxDocumentModel target;
  docdocument::LoadDoc(target, docdocument::PackStreams(streams));
  const std::vector<TFloating> read =
      FloatingObjectsOf(*static_cast<TdxPieceTable*>(target.MainPieceTable()));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_TRUE(read[0].TextBox);
  EXPECT_EQ(read[0].Text, "Inner");
}

TEST_F(DocFloatingObjectsTest, RandomFloatingObjectsComeBackAsTheyWere) {
  // Pictures, text boxes and inline pictures at random places of the main text and the
  // header, with settings the format keeps exactly; the read document equals the written one,
  // and writing what was read gives the same again.
  ForEachRandomSeed(RandomSeedRange(0, 5), [&](uint32_t ASeed) {
    std::mt19937 random(ASeed);
    const auto pick = [&](int32_t ACount) {
      return static_cast<int32_t>(random() % static_cast<uint32_t>(ACount));
    };
    TdxDocumentModel model;
    docdocument::LoadRtf(model,
                         "{\\rtf1 {\\header\\pard\\plain Head words\\par}\\pard\\plain First words\\par "
                         "Second words\\par Third\\par}");
    const std::vector<Bytes> pictures = {FloatingPng(4, 4, 0xFF000000u), FloatingPng(9, 3, 0xFF00AA00u)};
    for (int32_t step = 0; step < 12; ++step) {
      TdxPieceTable& table =
          pick(3) == 0 ? HeaderOf(model) : *static_cast<TdxPieceTable*>(model.MainPieceTable());
      const int32_t at = pick(std::max(1, table.DocumentEndLogPosition()));
      if (pick(5) == 0) {
        const std::unique_ptr<TdxOfficeImage> image =
            TdxOfficeImage::CreateImage(pictures[static_cast<size_t>(pick(2))]);
        InsertInlinePicture(&table, at, *image, 100, 100);
        continue;
      }
      TdxFloatingObjectAnchorRun* anchor = pick(2) == 0
                                               ? AddPicture(table, at, pictures[static_cast<size_t>(pick(2))])
                                               : AddTextBox(model, table, at, u"Two paragraphs");
      if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content());
          box != nullptr && pick(2))
        box->TextBox()->PieceTable()->InsertParagraph(3);
      TdxFloatingObjectProperties& p = *anchor->FloatingObjectProperties();
      p.SetOffset(TPoint{300 * (pick(7) - 2), 150 * pick(5)});
      p.SetActualSize(TSize{300 * (1 + pick(6)), 150 * (1 + pick(6))});
      using W = TdxFloatingObjectTextWrapType;
      const W wraps[] = {W::None, W::TopAndBottom, W::Tight, W::Through, W::Square};
      p.SetTextWrapType(wraps[pick(5)]);
      p.SetTextWrapSide(static_cast<TdxFloatingObjectTextWrapSide>(pick(4)));
      if (p.TextWrapType() == W::None) p.SetIsBehindDoc(pick(2) == 0);
      using H = TdxRichEditShapeRelativeHorizontalPosition;
      const H horizontal[] = {H::Page, H::Character, H::Column, H::Margin};
      p.SetHorizontalPositionType(horizontal[pick(4)]);
      using V = TdxRichEditShapeRelativeVerticalPosition;
      const V vertical[] = {V::Page, V::Line, V::Paragraph, V::Margin};
      p.SetVerticalPositionType(vertical[pick(4)]);
      if (pick(3) == 0)
        p.SetHorizontalPositionAlignment(static_cast<TdxRichEditShapeHorizontalAlignment>(1 + pick(5)));
      if (pick(3) == 0)
        p.SetVerticalPositionAlignment(static_cast<TdxRichEditShapeVerticalAlignment>(1 + pick(5)));
      if (pick(4) == 0) p.SetLocked(true);
      if (pick(3) == 0)
        p.SetRelativeWidth(TdxFloatingObjectRelativeWidth::Create(
            static_cast<TdxFloatingObjectRelativeFromHorizontal>(pick(6)), 1000 * (1 + pick(100))));
      if (pick(3) == 0) anchor->Shape()->SetRotation(60000 * pick(360));
      if (pick(2) == 0) {
        anchor->Shape()->SetOutlineColor(0xFF000000u | static_cast<uint32_t>(random() & 0xFFFFFF));
        anchor->Shape()->SetOutlineWidth(1 + pick(40));
      }
      // A percent position counts only where no alignment is given (the file has one place for
      // either).
      if (pick(3) == 0)
        p.SetPercentOffset(TPoint{
            p.HorizontalPositionAlignment() == TdxRichEditShapeHorizontalAlignment::None ? 1000 * pick(50)
                                                                                         : 0,
            p.VerticalPositionAlignment() == TdxRichEditShapeVerticalAlignment::None ? 1000 * pick(50) : 0});
      if (pick(3) == 0) {
        p.SetLeftDistance(30 * pick(10));
        p.SetTopDistance(30 * pick(10));
      }
      if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content())) {
        if (pick(2) == 0)
          anchor->Shape()->SetFillColor(0xFF000000u | static_cast<uint32_t>(random() & 0xFFFFFF));
        if (pick(2) == 0) box->TextBoxProperties()->SetLeftMargin(12 * pick(20));
        if (pick(2) == 0) box->TextBoxProperties()->SetBottomMargin(12 * pick(20));
        if (pick(2) == 0) box->TextBoxProperties()->SetResizeShapeToFitText(pick(2) == 0);
      }
    }
    auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    TdxDocumentModel back;
    docdocument::LoadDoc(back, docdocument::SaveDoc(model));
    auto& mainBack = *static_cast<TdxPieceTable*>(back.MainPieceTable());
    EXPECT_EQ(docdocument::PieceTableText(mainBack), docdocument::PieceTableText(main));
    EXPECT_EQ(docdocument::PieceTableText(HeaderOf(back)), docdocument::PieceTableText(HeaderOf(model)));
    const std::vector<TFloating> mainBefore = FloatingObjectsOf(main),
                                 headerBefore = FloatingObjectsOf(HeaderOf(model));
    ASSERT_EQ(FloatingObjectsOf(mainBack), mainBefore);
    ASSERT_EQ(FloatingObjectsOf(HeaderOf(back)), headerBefore);
    TdxDocumentModel again;
    docdocument::LoadDoc(again, docdocument::SaveDoc(back));
    EXPECT_EQ(FloatingObjectsOf(*static_cast<TdxPieceTable*>(again.MainPieceTable())), mainBefore);
    EXPECT_EQ(FloatingObjectsOf(HeaderOf(again)), headerBefore);
  });
}

TEST_F(DocFloatingObjectsTest, FieldsInTextBoxesOfTheTextAndTheHeaderComeBack) {
  // Each text-box story has its own field table.
  const std::string box =
      "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2880\\shpbottom720\\shpwr1"
      "{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt\\pard\\plain Page {\\field{\\*\\fldinst "
      "PAGE}{\\fldrslt 1}} of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 2}}\\par}}}";
  TdxDocumentModel model;
  docdocument::LoadRtf(model, "{\\rtf1\\ansi {\\header\\pard\\plain Head " + box +
                                  "\\par}\\pard\\plain Body " + box +
                                  " {\\field{\\*\\fldinst DATE}{\\fldrslt today}}\\par}");
  const auto boxFields = [](TdxPieceTable& ATable) {
    std::vector<std::string> codes;
    for (int32_t i = 0; i < ATable.Runs()->Count(); ++i)
      if (auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(ATable.Runs()->GetItem(i)))
        if (auto* content = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content())) {
          TdxPieceTable& text = *content->TextBox()->PieceTable();
          for (int32_t f = 0; f < text.Fields().Count(); ++f)
            codes.push_back(docdocument::Utf8(text.Fields()[f]->Code().GetText(text)));
          codes.push_back(docdocument::PieceTableText(text));
        }
    return codes;
  };
  auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  const std::vector<std::string> mainBefore = boxFields(main), headerBefore = boxFields(HeaderOf(model));
  ASSERT_EQ(mainBefore.size(), 3u);
  ASSERT_EQ(headerBefore.size(), 3u);
  ASSERT_EQ(main.Fields().Count(), 1);
  TdxDocumentModel back;
  docdocument::LoadDoc(back, docdocument::SaveDoc(model));
  auto& mainBack = *static_cast<TdxPieceTable*>(back.MainPieceTable());
  EXPECT_EQ(boxFields(mainBack), mainBefore);
  EXPECT_EQ(boxFields(HeaderOf(back)), headerBefore);
  EXPECT_EQ(mainBack.Fields().Count(), 1);
}

// The log position where a run starting with AText begins.
int32_t PositionOfText(TdxPieceTable& ATable, const String& AText) {
  int32_t position = 0;
  for (int32_t i = 0; i < ATable.Runs()->Count(); ++i) {
    if (ATable.GetRunText(i).rfind(AText, 0) == 0) return position;
    position += ATable.Runs()->GetItem(i)->Length();
  }
  ADD_FAILURE() << "no run starts with " << docdocument::Utf8(AText);
  return 0;
}

std::vector<TdxInlinePictureRun*> InlinePicturesOf(TdxPieceTable& ATable) {
  std::vector<TdxInlinePictureRun*> result;
  for (int32_t i = 0; i < ATable.Runs()->Count(); ++i)
    if (auto* picture = dynamic_cast<TdxInlinePictureRun*>(ATable.Runs()->GetItem(i)))
      result.push_back(picture);
  return result;
}

TEST_F(DocFloatingObjectsTest, AShapeFieldShowsItsShapesPictureInline) {
  // A SHAPE field's result anchors the shape and follows it with a picture character whose
  // descriptor may hold a preview of its own or no picture at all: the shape's picture is shown
  // inline at the descriptor's size, and the shape does not float as well.
  struct TCase {
    const char* Code;
    bool Field;              // the field stays a field
    bool DescriptorPicture;  // the descriptor keeps its preview
    bool Shape;              // a SHAPE field
  };
  const Bytes shapePicture = FloatingPng(30, 20, 0xFF2040C0u);
  const Bytes preview = FloatingPng(4, 4, 0xFFFF0000u);
  for (const TCase& c :
       {TCase{" SHAPE  \\\\* MERGEFORMAT ", false, true, true},
        TCase{" SHAPE  \\\\* MERGEFORMAT ", false, false, true},
        TCase{" SHAPE \\\\* MERGEFORMAT ", true, true, true},
        TCase{" shape  \\\\* MERGEFORMAT ", false, false, true}, TCase{" QUOTE x ", true, true, false}}) {
    SCOPED_TRACE(std::string(c.Code) + (c.DescriptorPicture ? " with a preview" : " without a preview"));
    TdxDocumentModel model;
    docdocument::LoadRtf(
        model, std::string("{\\rtf1\\ansi A{\\field{\\*\\fldinst ") + c.Code + "}{\\fldrslt XY}}B\\par}");
    auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
    const int32_t result = PositionOfText(main, u"XY");
    const std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(preview);
    InsertInlinePicture(&main, result, *image, 100, 100);
    AddPicture(main, result, shapePicture)->FloatingObjectProperties()->SetActualSize(TSize{450, 300});
    docdocument::Streams streams = docdocument::ReadStreams(docdocument::SaveDoc(model));
    Bytes& data = streams.at(u"Data");
    ASSERT_EQ(data[4], 68);    // the one picture descriptor, at the start of "Data"
    if (!c.DescriptorPicture)  // cut after the shape container: no picture of its own
      docdocument::Put32(data, 0, 68 + 8 + docdocument::Get32(data, 68 + 4));
    TdxDocumentModel read;
    docdocument::LoadDoc(read, docdocument::PackStreams(streams));
    auto& back = static_cast<TdxPieceTable&>(*read.MainPieceTable());
    EXPECT_EQ(back.Fields().Count(), c.Field ? 1 : 0);
    const std::vector<TdxInlinePictureRun*> pictures = InlinePicturesOf(back);
    ASSERT_EQ(pictures.size(), 1u);
    const std::vector<TFloating> floating = FloatingObjectsOf(back);
    if (!c.Shape) {
      // Any other field keeps both as they were.
      ASSERT_EQ(floating.size(), 1u);
      EXPECT_EQ(floating[0].Picture, shapePicture);
      EXPECT_EQ(pictures[0]->Image()->GetImageBytes(TdxOfficeImageFormat::Png), preview);
      continue;
    }
    EXPECT_TRUE(floating.empty());
    EXPECT_EQ(pictures[0]->Image()->GetImageBytes(TdxOfficeImageFormat::Png), shapePicture);
    // Shown at the descriptor's 4 x 4 pixels: 60 twips over 450 and 300.
    EXPECT_EQ(pictures[0]->ScaleX(), 13);
    EXPECT_EQ(pictures[0]->ScaleY(), 20);
    EXPECT_NE(docdocument::PieceTableText(back).find("XY"), std::string::npos);
  }
  // A SHAPE field's shape with no picture character after it still floats.
  TdxDocumentModel model;
  docdocument::LoadRtf(
      model, "{\\rtf1\\ansi A{\\field{\\*\\fldinst  SHAPE  \\\\* MERGEFORMAT }{\\fldrslt XY}}B\\par}");
  auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  AddPicture(main, PositionOfText(main, u"XY"), shapePicture)
      ->FloatingObjectProperties()
      ->SetActualSize(TSize{450, 300});
  TdxDocumentModel read;
  docdocument::LoadDoc(read, docdocument::SaveDoc(model));
  const std::vector<TFloating> floating =
      FloatingObjectsOf(static_cast<TdxPieceTable&>(*read.MainPieceTable()));
  ASSERT_EQ(floating.size(), 1u);
  EXPECT_EQ(floating[0].Picture, shapePicture);
}

TEST_F(DocFloatingObjectsTest, ObjectsPastOneClusterTakeTheNextClustersOfTheirDrawing) {
  // 1,030 floating pictures and an inline picture need 1,033 ids in the main text's drawing:
  // two clusters, so the headers' drawing starts at the third (3072).
  constexpr int32_t Count = 1030;
  TdxDocumentModel model;
  docdocument::LoadRtf(model, "{\\rtf1 {\\header\\pard\\plain Head \\par}\\pard\\plain Body\\par}");
  auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  const Bytes red = FloatingPng(2, 2, 0xFFFF0000u), blue = FloatingPng(3, 2, 0xFF0000FFu);
  for (int32_t i = 0; i < Count; ++i) {
    TdxFloatingObjectAnchorRun* anchor = AddPicture(main, 0, i % 3 == 0 ? red : blue);
    anchor->FloatingObjectProperties()->SetOffset(TPoint{10 * i, 5 * i});
    anchor->FloatingObjectProperties()->SetActualSize(TSize{300 + i, 200});
  }
  const std::unique_ptr<TdxOfficeImage> inlineImage =
      TdxOfficeImage::CreateImage(FloatingPng(4, 4, 0xFF00FF00u));
  InsertInlinePicture(&main, Count, *inlineImage, 100, 100);
  TdxPieceTable& header = HeaderOf(model);
  AddPicture(header, 0, red)->FloatingObjectProperties()->SetActualSize(TSize{400, 400});
  InsertInlinePicture(&header, 1, *inlineImage, 100, 100);
  const std::vector<TFloating> mainBefore = FloatingObjectsOf(main), headerBefore = FloatingObjectsOf(header);
  ASSERT_EQ(mainBefore.size(), static_cast<size_t>(Count));

  const Bytes saved = docdocument::SaveDoc(model);
  const docdocument::Streams streams = docdocument::ReadStreams(saved);
  const Bytes& table = streams.at(u"1Table");
  TdxDocBinaryReader wordReader(streams.at(u"WordDocument"));
  TdxFileInformationBlock fib;
  fib.Read(wordReader);
  const TdxFileShapeAddressTable mainAddresses = ShapeAddressesOf(table, fib, false);
  const TdxFileShapeAddressTable headerAddresses = ShapeAddressesOf(table, fib, true);
  ASSERT_EQ(mainAddresses.AddressesCount(), Count);
  for (int32_t i = 0; i < Count; ++i) ASSERT_EQ(mainAddresses.Addresses()[i].ShapeIdentifier, 1026 + i);
  ASSERT_EQ(headerAddresses.AddressesCount(), 1);
  EXPECT_EQ(headerAddresses.Addresses()[0].ShapeIdentifier, 3073);
  // The inline pictures come after the floating shapes of their drawing.
  const Bytes& data = streams.at(u"Data");
  EXPECT_EQ(docdocument::Get32(data, 68 + 8 + 8), 1026u + Count);
  EXPECT_EQ(docdocument::Get32(data, docdocument::Get32(data, 0) + 68 + 8 + 8), 3074u);
  // spidMax, cidcl, cspSaved, cdgSaved, then (drawing, ids taken) per cluster.
  const size_t dgg = static_cast<size_t>(fib.DrawingObjectTableOffset()) + 8 + 8;
  const std::vector<uint32_t> expected = {3075, 4, Count + 1 + 4, 2, 1, 1024, 1, Count + 3 - 1024, 2, 3};
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(docdocument::Get32(table, dgg + 4 * i), expected[i]) << i;

  TdxDocumentModel back;
  docdocument::LoadDoc(back, saved);
  auto& mainBack = static_cast<TdxPieceTable&>(*back.MainPieceTable());
  EXPECT_EQ(FloatingObjectsOf(mainBack), mainBefore);
  EXPECT_EQ(FloatingObjectsOf(HeaderOf(back)), headerBefore);
  EXPECT_EQ(InlinePicturesOf(mainBack).size(), 1u);
  EXPECT_EQ(InlinePicturesOf(HeaderOf(back)).size(), 1u);
}

TEST_F(DocFloatingObjectsTest, LinkedTextBoxesShowTheirPartsOfTheSharedStory) {
  // Two boxes written with a story each are turned into a chain: one story entry for the first
  // box, the second box's text id naming the same story at place 1, and the break table
  // cutting the story where the second box's text begins (or elsewhere, or nowhere). A break
  // gives each box its part of the story; without one the first box holds the whole story and
  // the second continues it as a linked box.
  TdxDocumentModel model;
  docdocument::LoadRtf(model, "{\\rtf1\\pard\\plain Body\\par}");
  auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  AddTextBox(model, main, 0, u"First part")->FloatingObjectProperties()->SetActualSize(TSize{2000, 600});
  AddTextBox(model, main, 1, u"Second part")->FloatingObjectProperties()->SetActualSize(TSize{2400, 700});
  const docdocument::Streams written = docdocument::ReadStreams(docdocument::SaveDoc(model));
  TdxDocBinaryReader wordReader(written.at(u"WordDocument"));
  TdxFileInformationBlock fib;
  fib.Read(wordReader);
  const size_t boxes = static_cast<size_t>(fib.MainDocumentTextBoxesTextOffset());
  const size_t breaks = static_cast<size_t>(fib.MainTextBoxBreakTableOffset());
  const Bytes& originalTable = written.at(u"1Table");
  const uint32_t secondStart = docdocument::Get32(originalTable, boxes + 4);

  // The break's place from the second box's story start (none: no break table), and the texts.
  for (const auto& [name, shift, firstText, secondText] :
       {std::tuple<std::string, std::optional<int32_t>, std::string, std::string>{
            "at the second box's text", 0, "First part", "Second part"},
        {"inside the second box's paragraph", 3, "First part||Sec", "ond part"},
        {"without a break table", std::nullopt, "First part||Second part", ""}}) {
    SCOPED_TRACE(name);
    docdocument::Streams streams = written;
    Bytes& table = streams.at(u"1Table");
    // The story table: positions 0, (the second box's start dropped), the closing entry's and
    // the end; the first box's entry (two boxes in its chain) and the closing entry.
    Bytes story;
    const auto add32 = [&](uint32_t AValue) {
      for (int i = 0; i < 4; ++i) story.push_back(static_cast<uint8_t>(AValue >> (8 * i)));
    };
    add32(docdocument::Get32(table, boxes));
    add32(docdocument::Get32(table, boxes + 8));
    add32(docdocument::Get32(table, boxes + 12));
    story.insert(story.end(), table.begin() + static_cast<std::ptrdiff_t>(boxes + 16),
                 table.begin() + static_cast<std::ptrdiff_t>(boxes + 16 + 22));
    docdocument::Put32(story, 12, 2);
    story.insert(story.end(), table.begin() + static_cast<std::ptrdiff_t>(boxes + 16 + 44),
                 table.begin() + static_cast<std::ptrdiff_t>(boxes + 16 + 66));
    std::copy(story.begin(), story.end(), table.begin() + static_cast<std::ptrdiff_t>(boxes));
    fib.SetMainDocumentTextBoxesTextSize(static_cast<int32_t>(story.size()));
    if (shift.has_value()) docdocument::Put32(table, breaks + 4, secondStart + static_cast<uint32_t>(*shift));
    fib.SetMainTextBoxBreakTableSize(shift.has_value() ? 4 * 4 + 3 * 6 : 0);
    // The second box's text id: story 1, place 1 (it was story 2, place 0).
    const Bytes was = {0x80, 0x00, 0x00, 0x00, 0x02, 0x00}, now = {0x80, 0x00, 0x01, 0x00, 0x01, 0x00};
    const auto found =
        std::search(table.begin() + static_cast<std::ptrdiff_t>(fib.DrawingObjectTableOffset()), table.end(),
                    was.begin(), was.end());
    ASSERT_NE(found, table.end());
    std::copy(now.begin(), now.end(), found);
    platform::MemoryStream header;
    TdxDocBinaryWriter headerWriter(header);
    fib.Write(headerWriter);
    Bytes& word = streams.at(u"WordDocument");
    std::copy(header.Data().begin(), header.Data().end(), word.begin());

    if (shift == 0) {
      // Every byte of the story and break tables at 0x00 and 0xFF, and every break position
      // anywhere: a sound load or a clear error.
      const size_t sizes[] = {story.size(), 4 * 4 + 3 * 6};
      const size_t offsets[] = {boxes, breaks};
      for (int t = 0; t < 2; ++t)
        for (size_t i = 0; i < sizes[t]; ++i)
          for (const uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}}) {
            docdocument::Streams changed = streams;
            changed.at(u"1Table")[offsets[t] + i] = value;
            EXPECT_EQ(LoadOutcome(docdocument::PackStreams(changed)), "ok") << " at " << i;
          }
      for (const int32_t at : {-1, 0, 1, 1 << 20, INT32_MAX, INT32_MIN}) {
        docdocument::Streams changed = streams;
        docdocument::Put32(changed.at(u"1Table"), breaks + 4, static_cast<uint32_t>(at));
        TdxDocumentModel target;
        docdocument::LoadDoc(target, docdocument::PackStreams(changed));
        EXPECT_EQ(FloatingObjectsOf(*static_cast<TdxPieceTable*>(target.MainPieceTable())).size(), 2u) << at;
      }
    }
    TdxDocumentModel read;
    docdocument::LoadDoc(read, docdocument::PackStreams(streams));
    const std::vector<TFloating> back =
        FloatingObjectsOf(*static_cast<TdxPieceTable*>(read.MainPieceTable()));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(back[0].TextBox && back[1].TextBox);
    EXPECT_EQ(back[0].Text, firstText);
    if (secondText.empty())
      EXPECT_EQ(back[1].Text, "");  // the first box holds the story
    else
      EXPECT_EQ(back[1].Text.substr(0, secondText.size()), secondText);
    EXPECT_EQ(back[1].Size.cx, 2400);  // the second box keeps its frame
    std::vector<const TdxTextBoxFloatingObjectContent*> chain;
    for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(*read.MainPieceTable()))
      chain.push_back(dynamic_cast<const TdxTextBoxFloatingObjectContent*>(anchor->Content()));
    ASSERT_EQ(chain.size(), 2u);
    ASSERT_TRUE(chain[0] != nullptr && chain[1] != nullptr);
    if (shift.has_value()) {
      // Each box shows its own part, as a box of its own.
      EXPECT_FALSE(chain[0]->IsLinkedTextBox());
      EXPECT_FALSE(chain[1]->IsLinkedTextBox());
      continue;
    }
    EXPECT_TRUE(chain[0]->IsLinkedTextBox());
    EXPECT_EQ(chain[1]->TextBoxChainId(), chain[0]->TextBoxChainId());
    EXPECT_EQ(chain[0]->TextBoxChainSequence(), 0);
    EXPECT_EQ(chain[1]->TextBoxChainSequence(), 1);
  }
}

TEST_F(DocFloatingObjectsTest, ABoxShapeWithoutTextIsAnEmptyTextBoxAndOtherOutlinesAreDrawnShapes) {
  // A text box whose story entry names no shape: its shape, turned into other kinds, has
  // neither text nor picture.
  TdxDocumentModel model;
  BodyWithTextBox(model, u"Boxed words", TSize{2000, 600})->Shape()->SetFillColor(0xFFFFFF00u);
  const docdocument::Streams written = docdocument::ReadStreams(docdocument::SaveDoc(model));
  TdxDocBinaryReader wordReader(written.at(u"WordDocument"));
  TdxFileInformationBlock fib;
  fib.Read(wordReader);
  using G = TdxShapeGeometryType;
  struct TCase {
    int32_t ShapeType;
    bool Kept, TextBox;
    G Geometry;
  };
  // The text box's type stays a text box without text; an outline the model draws stays that
  // outline without content; one it does not draw is left out.
  for (const TCase c : {TCase{202, true, true, G::Rectangle}, TCase{1, true, false, G::Rectangle},
                        TCase{2, true, false, G::RoundRectangle}, TCase{3, true, false, G::Ellipse},
                        TCase{20, true, false, G::Line}, TCase{186, false, false, G::Rectangle}}) {
    SCOPED_TRACE(c.ShapeType);
    docdocument::Streams streams = written;
    Bytes& table = streams.at(u"1Table");
    docdocument::Put32(table, static_cast<size_t>(fib.MainDocumentTextBoxesTextOffset()) + 12 + 14, 0);
    // The shape record of shape 1026: version 2, the type as its instance.
    const Bytes record = {0x0A, 0xF0, 0x08, 0x00, 0x00, 0x00, 0x02, 0x04, 0x00, 0x00};
    const auto found = std::search(table.begin(), table.end(), record.begin(), record.end());
    ASSERT_NE(found, table.end());
    docdocument::Put16(table, static_cast<size_t>(found - table.begin()) - 2,
                       static_cast<uint16_t>(2 | (c.ShapeType << 4)));
    TdxDocumentModel read;
    docdocument::LoadDoc(read, docdocument::PackStreams(streams));
    const std::vector<TFloating> back =
        FloatingObjectsOf(*static_cast<TdxPieceTable*>(read.MainPieceTable()));
    ASSERT_EQ(back.size(), c.Kept ? 1u : 0u);
    if (!c.Kept) continue;
    EXPECT_EQ(back[0].TextBox, c.TextBox);
    EXPECT_EQ(back[0].Text, "");
    const std::vector<TdxFloatingObjectAnchorRun*> anchors =
        GetFloatingObjectAnchorRuns(*read.MainPieceTable());
    ASSERT_EQ(anchors.size(), 1u);
    EXPECT_EQ(anchors[0]->Shape()->Geometry(), c.Geometry);
    EXPECT_EQ(back[0].Size, (TSize{2000, 600}));
    EXPECT_EQ(back[0].FillColor, 0xFFFFFF00u);
    // Written again, it is what it was read as.
    TdxDocumentModel again;
    docdocument::LoadDoc(again, docdocument::SaveDoc(read));
    EXPECT_EQ(FloatingObjectsOf(*static_cast<TdxPieceTable*>(again.MainPieceTable())), back);
  }
}

TEST_F(DocFloatingObjectsTest, TightAndThroughWrappingWriteTheFrameAsTheirOutline) {
  // Five points in 32-bit pairs: the frame's corners in 21600 units, closed.
  const Bytes outline = {5, 0, 5,    0,    8, 0, 0,    0,    0, 0, 0,    0,    0, 0, 0,    0,
                         0, 0, 0x60, 0x54, 0, 0, 0x60, 0x54, 0, 0, 0x60, 0x54, 0, 0, 0x60, 0x54,
                         0, 0, 0,    0,    0, 0, 0,    0,    0, 0, 0,    0,    0, 0};
  using W = TdxFloatingObjectTextWrapType;
  for (const W wrap : {W::Tight, W::Through, W::Square, W::TopAndBottom, W::None}) {
    SCOPED_TRACE(static_cast<int>(wrap));
    TdxDocumentModel model;
    docdocument::LoadRtf(model, "{\\rtf1\\pard\\plain Body\\par}");
    auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
    TdxFloatingObjectAnchorRun* picture = AddPicture(main, 0, FloatingPng(6, 6, 0xFF804020u));
    picture->FloatingObjectProperties()->SetTextWrapType(wrap);
    picture->FloatingObjectProperties()->SetActualSize(TSize{600, 600});
    const TdxOfficeArtProperties table =
        DocFloatingObjects::CreatePrimaryProperties(*picture, *model.UnitConverter(), 1, 0);
    const TdxOfficeDrawingProperty* written = table.Find(Id::WrapPolygon);
    const bool follows = wrap == W::Tight || wrap == W::Through;
    ASSERT_EQ(written != nullptr, follows);
    if (follows) {
      EXPECT_EQ(written->Opid, 0x8383);
      EXPECT_EQ(written->Op, outline.size());
      EXPECT_EQ(written->ComplexData, outline);
    }
    // It reads back as written, the outline passed over.
    TdxDocumentModel back;
    docdocument::LoadDoc(back, docdocument::SaveDoc(model));
    const std::vector<TFloating> read =
        FloatingObjectsOf(*static_cast<TdxPieceTable*>(back.MainPieceTable()));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read, FloatingObjectsOf(main));
  }
}

// A shape container: its record, its group coordinates (a group's own shape), its primary table
// and its place in its group.
Bytes ShapeContainerBytes(int32_t AId, int32_t AType, uint32_t AFlags, const TdxOfficeArtProperties& ATable,
                          std::optional<std::array<int32_t, 4>> ACoordinates,
                          std::optional<std::array<int32_t, 4>> AChildAnchor) {
  const auto rectangle = [](TdxDocBinaryWriter& AWriter, int32_t AVersion, int32_t AType,
                            const std::array<int32_t, 4>& AValues) {
    TdxOfficeArtRecordHeader{AVersion, 0, AType, 16}.Write(AWriter);
    for (const int32_t value : AValues) AWriter.WriteInt32(value);
  };
  const Bytes body = WrittenBytes([&](TdxDocBinaryWriter& AWriter) {
    if (ACoordinates.has_value()) rectangle(AWriter, 1, 0xF009, *ACoordinates);
    TdxOfficeArtShapeRecord record(AType);
    record.ShapeIdentifier = AId;
    record.Flags = AFlags;
    record.Write(AWriter);
    ATable.Write(AWriter, 0xF00B);
    if (AChildAnchor.has_value()) rectangle(AWriter, 0, 0xF00F, *AChildAnchor);
  });
  Bytes result = WrittenBytes([&](TdxDocBinaryWriter& AWriter) {
    TdxOfficeArtRecordHeader{0xF, 0, 0xF004, static_cast<int32_t>(body.size())}.Write(AWriter);
  });
  result.insert(result.end(), body.begin(), body.end());
  return result;
}

Bytes ContainerBytes(int32_t AType, const std::vector<Bytes>& AChildren) {
  Bytes body;
  for (const Bytes& child : AChildren) body.insert(body.end(), child.begin(), child.end());
  Bytes result = WrittenBytes([&](TdxDocBinaryWriter& AWriter) {
    TdxOfficeArtRecordHeader{0xF, 0, AType, static_cast<int32_t>(body.size())}.Write(AWriter);
  });
  result.insert(result.end(), body.begin(), body.end());
  return result;
}

TEST_F(DocFloatingObjectsTest, AGroupsPicturesAndBoxesFloatWhereTheGroupShowsThem) {
  // Two pictures and a text box written on their own are put into a group by hand: a picture
  // on the group's left half, a nested group on its right half holding the other picture and
  // the text box, each at a quarter of it. The group is anchored where the first picture was.
  TdxDocumentModel model;
  docdocument::LoadRtf(model, "{\\rtf1\\pard\\plain Body\\par}");
  auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  const Bytes red = FloatingPng(4, 4, 0xFFFF0000u), blue = FloatingPng(5, 5, 0xFF0000FFu);
  AddPicture(main, 0, red);
  AddPicture(main, 1, blue);
  AddTextBox(model, main, 2, u"In group");
  const docdocument::Streams written = docdocument::ReadStreams(docdocument::SaveDoc(model));
  // ACycle: the nested group also names the outer group among its members. AChange: a change
  // made to the drawing's bytes.
  const auto grouped = [&](bool ACycle, const std::function<void(Bytes&)>& AChange) {
    docdocument::Streams streams = written;
    Bytes& word = streams.at(u"WordDocument");
    Bytes& table = streams.at(u"1Table");
    TdxDocBinaryReader wordReader(word);
    TdxFileInformationBlock fib;
    fib.Read(wordReader);
    // The drawing group as written (its picture store holds both pictures), then a new drawing.
    const size_t dgg = static_cast<size_t>(fib.DrawingObjectTableOffset());
    Bytes content(table.begin() + static_cast<std::ptrdiff_t>(dgg),
                  table.begin() + static_cast<std::ptrdiff_t>(dgg + 8 + docdocument::Get32(table, dgg + 4)));
    using R = TdxOfficeArtShapeRecord;
    const uint32_t groupFlags = R::IsGroupFlag | R::HaveAnchorFlag | R::HaveShapeTypeFlag;
    const uint32_t childFlags = R::IsChildFlag | R::HaveAnchorFlag | R::HaveShapeTypeFlag;
    TdxOfficeArtProperties first, second, box, none;
    first.Add(Id::PictureIndex, 1);
    second.Add(Id::PictureIndex, 2);
    box.Add(Id::TextIdentifier, 1u << 16);
    std::vector<Bytes> members = {
        ShapeContainerBytes(1031, 0, groupFlags | R::IsChildFlag, none, std::array{0, 0, 100, 100},
                            std::array{1000, 0, 2000, 1000}),
        ShapeContainerBytes(1027, 75, childFlags, second, std::nullopt, std::array{0, 0, 50, 50}),
        ShapeContainerBytes(1028, 202, childFlags, box, std::nullopt, std::array{50, 50, 100, 100})};
    if (ACycle)
      members.push_back(
          ShapeContainerBytes(1030, 75, childFlags, first, std::nullopt, std::array{0, 0, 9, 9}));
    const Bytes nested = ContainerBytes(0xF003, members);
    const Bytes group = ContainerBytes(
        0xF003, {ShapeContainerBytes(1030, 0, groupFlags, none, std::array{0, 0, 2000, 1000}, std::nullopt),
                 ShapeContainerBytes(1026, 75, childFlags, first, std::nullopt, std::array{0, 0, 1000, 1000}),
                 nested});
    const Bytes top = ShapeContainerBytes(1024, 0, R::IsGroupFlag | R::IsPatriarchFlag, none,
                                          std::array{0, 0, 0, 0}, std::nullopt);
    const Bytes drawingRecord = WrittenBytes([](TdxDocBinaryWriter& AWriter) {
      TdxOfficeArtFileDrawingRecord record;
      record.DrawingId = 1;
      record.NumberOfShapes = 6;
      record.LastShapeIdentifier = 1031;
      record.Write(AWriter);
    });
    Bytes drawing = ContainerBytes(0xF002, {drawingRecord, ContainerBytes(0xF003, {top, group})});
    AChange(drawing);
    content.push_back(0);
    content.insert(content.end(), drawing.begin(), drawing.end());
    fib.SetDrawingObjectTableOffset(static_cast<int32_t>(table.size()));
    fib.SetDrawingObjectTableSize(static_cast<int32_t>(content.size()));
    table.insert(table.end(), content.begin(), content.end());
    // The first anchor shows the group at (1000, 500) to (3000, 1500) twips; the other two
    // anchors name no shape.
    const size_t addresses = static_cast<size_t>(fib.MainDocumentFileShapeTableOffset()) + 4 * 4;
    for (const auto& [at, value] : std::vector<std::pair<size_t, uint32_t>>{
             {0, 1030}, {4, 1000}, {8, 500}, {12, 3000}, {16, 1500}, {26, 5000}, {52, 5001}})
      docdocument::Put32(table, addresses + at, value);
    platform::MemoryStream header;
    TdxDocBinaryWriter headerWriter(header);
    fib.Write(headerWriter);
    std::copy(header.Data().begin(), header.Data().end(), word.begin());
    return std::make_pair(docdocument::PackStreams(streams), drawing.size());
  };

  for (const bool cycle : {false, true}) {
    SCOPED_TRACE(cycle ? "a cycle of groups" : "plain groups");
    TdxDocumentModel read;
    docdocument::LoadDoc(read, grouped(cycle, [](Bytes&) {}).first);
    const std::vector<TFloating> floating =
        FloatingObjectsOf(*static_cast<TdxPieceTable*>(read.MainPieceTable()));
    ASSERT_EQ(floating.size(), 3u);
    const TdxDocumentModelUnitConverter& units = *read.UnitConverter();
    const auto twips = [&](const TFloating& AObject) {
      const TSize size = units.ModelUnitsToTwips(AObject.Size);
      return std::array{units.ModelUnitsToTwips(AObject.Offset.X), units.ModelUnitsToTwips(AObject.Offset.Y),
                        size.cx, size.cy};
    };
    EXPECT_EQ(floating[0].Picture, red);
    EXPECT_EQ(twips(floating[0]), (std::array{1000, 500, 1000, 1000}));
    EXPECT_EQ(floating[1].Picture, blue);
    EXPECT_EQ(twips(floating[1]), (std::array{2000, 500, 500, 500}));
    EXPECT_TRUE(floating[2].TextBox);
    EXPECT_EQ(floating[2].Text, "In group");
    EXPECT_EQ(twips(floating[2]), (std::array{2500, 1000, 500, 500}));
    // What was read writes the same again.
    TdxDocumentModel again;
    docdocument::LoadDoc(again, docdocument::SaveDoc(read));
    EXPECT_EQ(FloatingObjectsOf(*static_cast<TdxPieceTable*>(again.MainPieceTable())), floating);
  }
  // Every byte of the drawing at 0xFF (ids, counts, places and nesting): a sound load or a clear
  // error.
  const size_t size = grouped(true, [](Bytes&) {}).second;
  for (size_t i = 0; i < size; ++i) {
    EXPECT_EQ(LoadOutcome(grouped(true, [&](Bytes& ADrawing) { ADrawing[i] = 0xFF; }).first), "ok")
        << " at " << i;
  }
}

TEST_F(DocFloatingObjectsTest, FloatingObjectsInNotesAreWrittenIntoTheirLines) {
  // Only the main text and the headers can hold floating objects in a DOC file: a note's
  // picture is kept as an inline picture at its shown size, a note's text box as its text.
  TdxDocumentModel model;
  docdocument::LoadRtf(model, "{\\rtf1\\ansi Body{\\footnote \\pard\\plain Note text\\par}\\par}");
  ASSERT_EQ(model.FootNotes()->Count(), 1);
  TdxPieceTable& note = *model.FootNotes()->GetItem(0)->PieceTable();
  const Bytes red = FloatingPng(4, 2, 0xFFFF0000u);
  TdxFloatingObjectAnchorRun* picture = AddPicture(note, 0, red);
  const TSize original = static_cast<TdxPictureFloatingObjectContent*>(picture->Content())->OriginalSize();
  picture->FloatingObjectProperties()->SetActualSize(TSize{original.cx * 2, original.cy * 3});
  TdxFloatingObjectAnchorRun* box = AddTextBox(model, note, 1, u"Boxed");
  auto& boxText = *static_cast<TdxTextBoxFloatingObjectContent*>(box->Content())->TextBox()->PieceTable();
  boxText.InsertParagraph(5);
  boxText.InsertPlainText(6, u"words");
  TdxDocumentModel back;
  docdocument::LoadDoc(back, docdocument::SaveDoc(model));
  ASSERT_EQ(back.FootNotes()->Count(), 1);
  TdxPieceTable& noteBack = *back.FootNotes()->GetItem(0)->PieceTable();
  EXPECT_TRUE(FloatingObjectsOf(noteBack).empty());
  const std::vector<TdxInlinePictureRun*> pictures = InlinePicturesOf(noteBack);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0]->Image()->GetImageBytes(TdxOfficeImageFormat::Png), red);
  EXPECT_FLOAT_EQ(pictures[0]->ScaleX(), 200);
  EXPECT_FLOAT_EQ(pictures[0]->ScaleY(), 300);
  const String noteText = noteBack.GetPlainText(0, noteBack.DocumentEndLogPosition());
  EXPECT_NE(noteText.find(u"Boxed\vwords"), String::npos) << docdocument::Utf8(noteText);
  EXPECT_NE(noteText.find(u"Note text"), String::npos);
}

// An endnote has no shapes of its own in DOC either: its text box is kept as its text in the
// line that anchors it, next to a header's box that keeps its shape.
TEST_F(DocFloatingObjectsTest, AnEndnotesTextBoxIsWrittenAsItsText) {
  TdxDocumentModel model;
  docdocument::LoadRtf(model,
                       "{\\rtf1\\ansi{\\header\\pard\\plain Head\\par}Body{\\footnote\\ftnalt "
                       "\\pard\\plain End text\\par}\\par}");
  ASSERT_EQ(model.EndNotes()->Count(), 1);
  auto& header = *static_cast<TdxPieceTable*>(
      model.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  AddTextBox(model, header, 0, u"Up");
  AddTextBox(model, *model.EndNotes()->GetItem(0)->PieceTable(), 0, u"Ending");

  TdxDocumentModel back;
  docdocument::LoadDoc(back, docdocument::SaveDoc(model));
  const auto text = [](TdxPieceTable& ATable) {
    return docdocument::Utf8(ATable.GetPlainText(0, ATable.DocumentEndLogPosition()));
  };
  auto& headerBack = *static_cast<TdxPieceTable*>(
      back.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  const std::vector<TFloating> headerBoxes = FloatingObjectsOf(headerBack);
  ASSERT_EQ(headerBoxes.size(), 1u);
  EXPECT_TRUE(headerBoxes[0].TextBox);
  EXPECT_EQ(headerBoxes[0].Text, "Up");
  ASSERT_EQ(back.EndNotes()->Count(), 1);
  TdxPieceTable& endBack = *back.EndNotes()->GetItem(0)->PieceTable();
  EXPECT_TRUE(FloatingObjectsOf(endBack).empty());
  EXPECT_NE(text(endBack).find("EndingEnd text"), std::string::npos) << text(endBack);
}

// A text box inside a text box has no shape of its own in DOC: its text, and that of the boxes it
// holds in turn, stands in the outer box's line where it was anchored, in the text and in a header.
TEST_F(DocFloatingObjectsTest, TextBoxesInsideTextBoxesAreWrittenAsTheirText) {
  TdxDocumentModel model;
  docdocument::LoadRtf(model, "{\\rtf1\\ansi{\\header\\pard\\plain Head\\par}Body\\par}");
  const auto story = [](TdxFloatingObjectAnchorRun* ABox) -> TdxPieceTable& {
    return *static_cast<TdxTextBoxFloatingObjectContent*>(ABox->Content())->TextBox()->PieceTable();
  };
  // The editing commands keep boxes out of boxes; readers of other formats put them there.
  const auto nest = [&model](TdxPieceTable& AStory, int32_t APosition, const String& AText) {
    TdxFloatingObjectAnchorRun* anchor = AStory.InsertFloatingObjectAnchorCore(0, APosition);
    auto part = std::make_unique<TdxTextBoxContentType>(&model);
    part->PieceTable()->InsertPlainText(0, AText);
    anchor->SetContent(std::make_unique<TdxTextBoxFloatingObjectContent>(anchor, std::move(part)));
    return anchor;
  };
  TdxPieceTable& outer =
      story(AddTextBox(model, static_cast<TdxPieceTable&>(*model.MainPieceTable()), 0, u"Outer"));
  TdxPieceTable& inner = story(nest(outer, 5, u"Inner"));
  inner.InsertParagraph(5);
  inner.InsertPlainText(6, u"second");
  nest(inner, 0, u"Deepest");
  auto& header = *static_cast<TdxPieceTable*>(
      model.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  nest(story(AddTextBox(model, header, 0, u"Up")), 2, u"Inside up");

  TdxDocumentModel back;
  docdocument::LoadDoc(back, docdocument::SaveDoc(model));
  const std::vector<TFloating> boxes = FloatingObjectsOf(static_cast<TdxPieceTable&>(*back.MainPieceTable()));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text,
            "Outer"
            "Deepest\v"
            "Inner\vsecond");
  auto& headerBack = *static_cast<TdxPieceTable*>(
      back.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  const std::vector<TFloating> headerBoxes = FloatingObjectsOf(headerBack);
  ASSERT_EQ(headerBoxes.size(), 1u);
  EXPECT_EQ(headerBoxes[0].Text, "UpInside up");
}

TEST(DocDrawingContentTest, HeaderShapesStillGetTheMainDrawingFirstWithItsBackground) {
  TdxOfficeArtContentWriter writer(0xFF336699u);
  TdxOfficeArtProperties primary;
  primary.Add(Id::ShapeFlags, 0x00090001);
  writer.AddShape(true, 2049, 75, primary, {}, nullptr);
  platform::MemoryStream tableStream, mainStream;
  TdxDocBinaryWriter tableWriter(tableStream), mainWriter(mainStream);
  writer.Write(tableWriter, mainWriter, 0, 1);
  const Bytes& bytes = tableStream.Data();
  size_t at = 8 + docdocument::Get32(bytes, 4);
  // Drawing 1, of the main text, then drawing 2 of the headers.
  ASSERT_LT(at + 17, bytes.size());
  EXPECT_EQ(bytes[at], 0);
  EXPECT_EQ(bytes[at + 1 + 8] >> 4, 1);  // the drawing record's instance: drawing 1
  at += 1 + 8 + docdocument::Get32(bytes, at + 1 + 4);
  EXPECT_EQ(bytes[at], 1);
  EXPECT_EQ(bytes[at + 1 + 8] >> 4, 2);
  TdxDocBinaryReader reader(bytes), pictures(mainStream.Data());
  const auto content =
      TdxOfficeArtContent::FromStream(reader, pictures, 0, static_cast<int64_t>(bytes.size()));
  EXPECT_EQ(content->PageBackColor(), 0xFF336699u);
  EXPECT_NE(content->FindShape(true, 2049), nullptr);
  // Without a page colour the background shape has no fill.
  const TdxOfficeArtProperties plain = TdxOfficeArtContentWriter::BackgroundProperties(0);
  EXPECT_EQ(plain.Find(Id::FillColor), nullptr);
  EXPECT_EQ(plain.Find(Id::FillFlags), nullptr);
  EXPECT_NE(TdxOfficeArtContentWriter::BackgroundProperties(0xFF010203u).Find(Id::FillFlags), nullptr);
}

}  // namespace
