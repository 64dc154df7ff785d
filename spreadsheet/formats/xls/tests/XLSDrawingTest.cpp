/*
 * Builds binary drawing records byte by byte, feeds them to the drawing reader and checks the
 * shapes, pictures and locks that come out, then does the same for whole workbooks that are saved
 * and loaded again. Small writers nest inside each other: integers go into property tables and
 * anchors, those into records, and records into a shape body or a picture store. The reader tests
 * go through a fixture that reads a body first and then asks for a container. The workbook tests
 * compare text descriptions of objects before and after saving, or take the saved drawing group
 * apart at fixed offsets.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "spreadsheet/formats/xls/XLSDrawing.h"
#include "spreadsheet/formats/xls/XLSTypes.h"
#include "spreadsheet/formats/xls/tests/XLSTestSupport.h"
#include "spreadsheet/testing/SheetObjectsSamples.h"

using namespace objectstest;

namespace {

// Low byte first; bits above the sixteenth are dropped, so 0x12345 is written as 45 23.
void Put16(std::vector<uint8_t>& AData, uint32_t AValue) {
  AData.push_back(static_cast<uint8_t>(AValue));
  AData.push_back(static_cast<uint8_t>(AValue >> 8));
}
// Low half first, which with Put16 gives little-endian order: 0x00336699 becomes 99 66 33 00.
void Put32(std::vector<uint8_t>& AData, uint32_t AValue) {
  Put16(AData, AValue & 0xFFFF);
  Put16(AData, AValue >> 16);
}
// A drawing record around its data.
std::vector<uint8_t> DrawingRecord(uint16_t AVersion, uint16_t AInstance, uint16_t AType,
                                   const std::vector<uint8_t>& AData, int64_t AClaimedLength = -1) {
  std::vector<uint8_t> record;
  // The version takes the low four bits and the instance the twelve above: version 2 with instance
  // 3 gives 0x0032.
  Put16(record, static_cast<uint16_t>(AVersion | (AInstance << 4)));
  Put16(record, AType);
  // A claimed length of zero or more replaces the real size, so a test can write a header that
  // lies about its data. The parameter is 64 bits wide so that 0x80000000 stays positive and is
  // not taken for the default of -1.
  Put32(record,
        static_cast<uint32_t>(AClaimedLength >= 0 ? AClaimedLength : static_cast<int64_t>(AData.size())));
  record.insert(record.end(), AData.begin(), AData.end());
  return record;
}
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> AParts) {
  std::vector<uint8_t> result;
  for (const auto& part : AParts) result.insert(result.end(), part.begin(), part.end());
  return result;
}
// Each item takes six bytes, a 16-bit id and a 32-bit value. The number of items is not stored
// here: the caller passes it separately as the instance of the property record.
std::vector<uint8_t> Properties(std::initializer_list<std::pair<uint16_t, uint32_t>> AItems) {
  std::vector<uint8_t> data;
  for (const auto& [id, value] : AItems) {
    Put16(data, id);
    Put32(data, value);
  }
  return data;
}
// A shape record with its properties and an anchor over B2:D5.
std::vector<uint8_t> ShapeBody(uint16_t AShapeType, const std::vector<uint8_t>& AProperties, uint16_t ACount,
                               uint16_t AAnchorFlags = 0) {
  std::vector<uint8_t> anchor;
  // After the flags come column, offset, row, offset for each corner, counted from zero: 1 and 1
  // are B2, 3 and 4 are D5. Nine words make 18 bytes.
  for (uint32_t word : {uint32_t{AAnchorFlags}, 1u, 0u, 1u, 0u, 3u, 0u, 4u, 0u}) Put16(anchor, word);
  std::vector<uint8_t> sp;
  Put32(sp, 1025);
  Put32(sp, 0xA00);
  return DrawingRecord(
      0xF, 0, 0xF004,
      Join({DrawingRecord(2, AShapeType, 0xF00A, sp), DrawingRecord(3, ACount, 0xF00B, AProperties),
            DrawingRecord(0, 0, 0xF010, anchor)}));
}

// Members are initialised in the order they are declared, and both View and Reader need Book, so
// Book must stay first. The palette callback answers one colour for whatever index it is asked.
struct TDrawingFixture {
  TdxSpreadSheet Book;
  TdxSpreadSheetTableView* View = static_cast<TdxSpreadSheetTableView*>(Book.AddSheet(u"D"));
  TdxSpreadSheetMSODrawingReader Reader{&Book, [](int32_t) { return TColor(0x0000FF); }};
  TdxSpreadSheetContainer* Read(const std::vector<uint8_t>& ABody, int32_t AType = -1) {
    Reader.Read(ABody.data(), ABody.size(), View);
    return Reader.CreateContainer(AType, View);
  }
};

// The picture store of one picture record.
std::vector<uint8_t> Store(uint16_t AInstance, uint16_t AType, const std::vector<uint8_t>& ABlip) {
  // The store entry has 36 bytes of its own, left zero here, and the picture record follows
  // straight after them inside the same entry.
  std::vector<uint8_t> entry(36, 0);
  return DrawingRecord(
      0xF, 0, 0xF000,
      DrawingRecord(0xF, 1, 0xF001,
                    DrawingRecord(2, 6, 0xF007, Join({entry, DrawingRecord(0, AInstance, AType, ABlip)}))));
}

TEST(TdxSpreadSheetMSODrawingReader, PropertiesGiveTheObject) {
  TDrawingFixture f;
  // The angle is 16.16 fixed point, so 450 degrees wraps round to 90. The fill colour has red in
  // its low byte, so 0x00336699 comes out as 996633, and an opacity of 32768 out of 65536 gives
  // the alpha 0x80.
  auto* shape = static_cast<TdxSpreadSheetShapeContainer*>(f.Read(ShapeBody(
      3, Properties({{0x0004, 450u * 65536}, {0x0181, 0x00336699}, {0x0182, 32768}, {0x01CE, 6}}), 4)));
  EXPECT_EQ(shape->Transform().RotationAngle(), 90);
  EXPECT_EQ(shape->Shape().ShapeType(), TdxSpreadSheetShapeType::stEllipse);
  EXPECT_EQ(shape->Shape().Brush().Color(), 0x80996633u);  // opaque colour, transparency from fillOpacity
  EXPECT_EQ(shape->Shape().Pen().Style(), TdxGPPenStyle::gppsDash);
  EXPECT_EQ(shape->AnchorType(), TdxSpreadSheetContainerAnchorType::catTwoCell);
  EXPECT_EQ(shape->AnchorPoint2().Cell()->RowIndex(), 4);

  // No fill colour and no shape type: transparent; a comment gets the tooltip colour instead.
  TdxSpreadSheetContainer* plain = f.Read(ShapeBody(0, {}, 0));
  // The shift leaves only the alpha byte, so the colour beneath it does not matter.
  EXPECT_EQ(static_cast<TdxSpreadSheetShapeContainer*>(plain)->Shape().Brush().Color() >> 24, 0u);
  TdxSpreadSheetContainer* note = f.Read(ShapeBody(202, {}, 0), 25);
  EXPECT_EQ(static_cast<TdxSpreadSheetShapeContainer*>(note)->Shape().Brush().Color(), 0xFFFFFFE1u);

  // Flags 3: absolutely anchored where the cells put it.
  TdxSpreadSheetContainer* cells = f.Read(ShapeBody(1, {}, 0));
  // The anchor cells are the same as in the previous shape and only the flags differ, so the
  // bounds must agree although the anchor type changes.
  TdxSpreadSheetContainer* absolute = f.Read(ShapeBody(1, {}, 0, 3));
  EXPECT_EQ(absolute->AnchorType(), TdxSpreadSheetContainerAnchorType::catAbsolute);
  EXPECT_EQ(absolute->Calculator().CalculateBounds(), cells->Calculator().CalculateBounds());
}

// The upper half of each value says which bits of the lower half count. 0x00800000 marks bit 0x80
// as used and leaves it clear, which turns the aspect lock off; 0x01500150 sets three locks and
// leaves the aspect lock at its default; 0x00000150 has values without use bits, so nothing
// changes.
TEST(TdxSpreadSheetMSODrawingReader, LocksAndTheResizeSwitchTakeOnlyWhatTheirUseBitsSay) {
  using CR = TdxSpreadSheetContainerRestriction;
  struct TCase {
    uint32_t Locks, Shape;
    std::vector<CR> Expected;
    bool Relative;
  };
  // A picture locks its aspect ratio and resizes relatively unless the file says otherwise.
  for (const TCase& c :
       {TCase{0, 0, {CR::crNoChangeAspectUsingCornerHandles}, true}, TCase{0x00800000, 0x00100000, {}, false},
        TCase{0x01500150,
              0x00100010,
              {CR::crNoCrop, CR::crNoMove, CR::crNoRotation, CR::crNoChangeAspectUsingCornerHandles},
              true},
        TCase{0x00000150, 0, {CR::crNoChangeAspectUsingCornerHandles}, true}}) {
    SCOPED_TRACE(c.Locks);
    TDrawingFixture f;
    // The checked cast turns a container of the wrong kind into a null pointer, which the
    // assertion below catches before it is used.
    auto* picture = dynamic_cast<TdxSpreadSheetPictureContainer*>(
        f.Read(ShapeBody(75, Properties({{0x007F, c.Locks}, {0x033F, c.Shape}}), 2), 8));
    ASSERT_NE(picture, nullptr);
    // Going through the whole list also catches a lock that was set without being expected;
    // crNoResize is expected in none of the cases.
    for (const CR r : {CR::crNoCrop, CR::crNoMove, CR::crNoResize, CR::crNoRotation,
                       CR::crNoChangeAspectUsingCornerHandles})
      EXPECT_EQ(picture->Restrictions().Contains(r),
                std::find(c.Expected.begin(), c.Expected.end(), r) != c.Expected.end())
          << int(r);
    EXPECT_EQ(picture->RelativeResize(), c.Relative);
  }
}

// The outer records are honest and the fault lies inside: 8 bytes claimed as 0x80000000, 4095
// properties (24570 bytes) where 6 bytes exist, and an 18-byte anchor claimed as 4000. The last
// one fails after a good shape record, so the reader must also drop what it had already read.
TEST(TdxSpreadSheetMSODrawingReader, ClaimsBeyondTheRecordAreRefused) {
  TDrawingFixture f;
  const std::vector<uint8_t> sp(8, 0);
  for (const std::vector<uint8_t>& body :
       {DrawingRecord(0xF, 0, 0xF004, DrawingRecord(2, 1, 0xF00A, sp, 0x80000000)),
        DrawingRecord(0xF, 0, 0xF004, DrawingRecord(3, 0xFFF, 0xF00B, Properties({{0x0004, 0}}))),
        DrawingRecord(0xF, 0, 0xF004,
                      Join({DrawingRecord(2, 1, 0xF00A, sp),
                            DrawingRecord(0, 0, 0xF010, std::vector<uint8_t>(18), 4000)}))}) {
    // One reader serves all the bodies, so it must still be usable after a failed read.
    EXPECT_THROW(f.Reader.Read(body.data(), body.size(), f.View), EdxXLSDrawingError);
    EXPECT_FALSE(f.Reader.HasData());
    EXPECT_THROW(f.Reader.CreateContainer(2, f.View), platform::InvalidOperationException);
  }
}

TEST(TdxSpreadSheetMSODrawingReader, PicturesOfTheStore) {
  // A DIB with a full colour table: its pixels start after header and table.
  std::vector<uint8_t> dib;
  Put32(dib, 40);
  Put32(dib, 2);
  Put32(dib, 2);
  Put16(dib, 1);
  Put16(dib, 8);
  // Six zero words complete the 40-byte header. The number of colours used is among them, and zero
  // there means the full table of 256, so pixels start at 40 + 1024 = 1064.
  for (int32_t i = 0; i < 6; ++i) Put32(dib, 0);
  // Only entry 7 is red and the rest are black, so a wrong pixel offset or index shows up as a
  // wrong colour.
  for (int32_t i = 0; i < 256; ++i) Put32(dib, i == 7 ? 0x00FF0000 : 0x00000000);
  // Rows are padded to four bytes: two pixels of index 7, then two filler bytes.
  for (int32_t row = 0; row < 2; ++row) {
    dib.push_back(7);
    dib.push_back(7);
    dib.push_back(0);
    dib.push_back(0);
  }
  const std::vector<uint8_t> png = SolidPicture(3, 2, 0xFF00FF00);
  // The picture data follows a 16-byte id and one more byte, 17 in all, or 33 with two ids. A
  // width of zero marks a case that must give no picture.
  struct TCase {
    uint16_t Instance, Type;
    std::vector<uint8_t> Data;
    int32_t Width;
    uint32_t Pixel;
  } cases[] = {
      {0x7A8, 0xF01F, Join({std::vector<uint8_t>(17), dib}), 2, 0xFFFF0000},
      {0x6E0, 0xF01E, Join({std::vector<uint8_t>(17), png}), 3, 0xFF00FF00},
      {0x6E1, 0xF01E, Join({std::vector<uint8_t>(33), png}), 0, 0},  // a second id: no picture
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Instance);
    TDrawingFixture f;
    const std::vector<uint8_t> store = Store(c.Instance, c.Type, c.Data);
    f.Reader.Read(store.data(), store.size(), nullptr);
    // An entry whose picture is not taken still keeps its place in the list, as an empty image.
    ASSERT_EQ(f.Reader.Images().size(), 1u);
    const std::vector<uint8_t>& image = f.Reader.Images()[0];
    if (c.Width == 0) {
      EXPECT_TRUE(image.empty());
      continue;
    }
    const platform::Bitmap bitmap = platform::DecodeBitmap(image);
    EXPECT_EQ(bitmap.Width, c.Width);
    EXPECT_EQ(bitmap.Pixel(0, 0), c.Pixel);
  }
}

TEST(TdxSpreadSheetMSODrawingReader, AMetafileThatInflatesPastTheCapIsNoPicture) {
  // One mebibyte over the cap, so the data is too large only once inflated; packed zeros take very
  // little room.
  const size_t size = static_cast<size_t>(TdxSpreadSheetMSODrawingReader::MaxMetafileSize) + 1024 * 1024;
  std::vector<uint8_t> zeros(size, 0);
  // On input this is the room available, and compress2 replaces it with the length really written,
  // to which the buffer is then cut.
  uLongf packedSize = compressBound(static_cast<uLong>(size));
  std::vector<uint8_t> packed(packedSize);
  ASSERT_EQ(compress2(packed.data(), &packedSize, zeros.data(), static_cast<uLong>(size), 9), Z_OK);
  packed.resize(packedSize);
  zeros.clear();
  zeros.shrink_to_fit();
  std::vector<uint8_t> header(16, 0);  // the id
  // The header states the true inflated size, and the packed length follows further down.
  Put32(header, static_cast<uint32_t>(size));
  for (int32_t i = 0; i < 4; ++i) Put32(header, 0);
  Put32(header, 952500);
  Put32(header, 952500);
  Put32(header, static_cast<uint32_t>(packed.size()));
  header.push_back(0);  // deflated
  header.push_back(0xFE);
  TDrawingFixture f;
  const std::vector<uint8_t> store = Store(0x3D4, 0xF01A, Join({header, packed}));
  f.Reader.Read(store.data(), store.size(), nullptr);
  ASSERT_EQ(f.Reader.Images().size(), 1u);
  // The oversized picture is passed over without an exception and leaves an empty image in its
  // place.
  EXPECT_TRUE(f.Reader.Images()[0].empty());
}

// Everything the binary format keeps of the objects: it has no place for titles or for a lock
// of the size, and a two-cell anchor moves and sizes with both its cells; these are cleared in
// the original before it is described.
std::string DescribeKept(TdxSpreadSheetTableView& AView) {
  TdxSpreadSheetContainers& list = AView.Containers();
  for (int32_t i = 0; i < list.Count(); ++i) {
    TdxSpreadSheetContainer& container = *list.Items(i);
    container.SetTitle(String());
    // This is a copy, so the changed set has to be put back into the container.
    TdxSpreadSheetContainerRestrictions locks = container.Restrictions();
    locks.Exclude(TdxSpreadSheetContainerRestriction::crNoResize);
    container.SetRestrictions(locks);
    if (container.AnchorType() == TdxSpreadSheetContainerAnchorType::catTwoCell) {
      container.AnchorPoint1().SetFixedToCell(true);
      container.AnchorPoint2().SetFixedToCell(true);
    }
  }
  return DescribeObjects(AView);
}

TEST(TdxSpreadSheetXLSObjects, ASampleOfEveryObjectKindReopensEqual) {
  TdxSpreadSheet book;
  BuildObjectsSample(book);
  auto* view = static_cast<TdxSpreadSheetTableView*>(book.GetSheetByName(u"Objects"));
  view->Containers().FindCommentContainer(0, 0)->SetAuthor(u"Иван Петров");
  // Saving must come before DescribeKept, which changes the view: the file is then written from
  // the untouched objects, titles and size locks included.
  const std::vector<uint8_t> saved = xlstest::Save(book);
  const std::string objects = DescribeKept(*view);

  TdxSpreadSheet copy;
  xlstest::Load(copy, saved);
  auto* reopened = static_cast<TdxSpreadSheetTableView*>(copy.GetSheetByName(u"Objects"));
  ASSERT_NE(reopened, nullptr);
  // The reopened sheet is described without any clearing, so a title or size lock that appeared on
  // loading would show as a difference.
  EXPECT_EQ(DescribeObjects(*reopened), objects);
  EXPECT_EQ(xlstest::Utf8(reopened->Containers().FindCommentContainer(0, 0)->Author()), "Иван Петров");
  EXPECT_EQ(copy.LoadWarnings().size(), 0u);
  // A second round trip, made from the loaded copy, must not drift from the first description.
  TdxSpreadSheet again;
  xlstest::Load(again, xlstest::Save(copy));
  EXPECT_EQ(DescribeObjects(*static_cast<TdxSpreadSheetTableView*>(again.GetSheetByName(u"Objects"))),
            objects);
}

// The drawing group's body in a saved workbook.
std::vector<uint8_t> DrawingGroupOf(const std::vector<uint8_t>& AFile) {
  std::vector<uint8_t> group;
  // The bodies are joined in file order, so a group spread over several records is read as one run
  // of bytes. Without such a record the result is empty.
  for (const auto& [id, body] : xlstest::Records(xlstest::WorkbookStream(AFile)))
    if (id == dxXLS::MSODRAWINGGROUP) group.insert(group.end(), body.begin(), body.end());
  return group;
}

TEST(TdxSpreadSheetXLSObjects, ThePictureStoreHoldsEachPictureOnceAsPNGOrJPEG) {
  TdxSpreadSheet book;
  auto* view = static_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"P"));
  const std::vector<uint8_t> bmp = SolidPicture(5, 5, 0xFF112233, platform::PictureKind::Bmp);
  // The same bitmap comes first and last, so the store must share one entry between two pictures
  // that are not neighbours.
  for (const std::vector<uint8_t>& picture : {bmp, TinyGif(), bmp}) {
    auto* container = view->Containers().Add<TdxSpreadSheetPictureContainer>();
    container->Picture().SetImage(picture);
    AnchorTwoCell(*container, view, 0, 0, {0, 0}, 2, 2, {0, 0});
  }
  view->Containers().AddCommentContainer(CellAt(view, 4, 4))->SetText(u"x");
  const std::vector<uint8_t> group = DrawingGroupOf(xlstest::Save(book));
  // Container header, block header with its 24 bytes, and store header: all that is read at fixed
  // offsets below.
  ASSERT_GE(group.size(), 8u + 32u + 8u);
  // The group's cluster block: the largest shape id first, after the container and block headers.
  const uint32_t spidMax = group[16] | (group[17] << 8) | (group[18] << 16) | (group[19] << 24);
  // The stored value is 1024 plus the ids taken plus one: 6 + 1 + 1 = 8.
  EXPECT_EQ(spidMax, 1024u + 8u);  // three pictures take two ids each, the comment one
  const size_t store = 8 + 8 + 24;
  // The upper twelve bits of the first word are the record's instance, which for the store is the
  // number of entries.
  EXPECT_EQ((group[store] | (group[store + 1] << 8)) >> 4, 2);  // two distinct pictures
  // Both entries are PNG pictures, and the shared one counts two users.
  size_t entry = store + 8;
  // Entries stand in order of first use: the bitmap with two users, then the GIF with one.
  for (uint32_t users : {2u, 1u}) {
    ASSERT_LT(entry + 8 + 40, group.size());
    const size_t data = entry + 8;
    EXPECT_EQ(group[data], 6);  // PNG
    EXPECT_EQ(group[data + 24], users);
    // The picture record starts 36 bytes into the entry, and its type comes after the two bytes of
    // version and instance.
    EXPECT_EQ(group[data + 36 + 2] | (group[data + 36 + 3] << 8), 0xF01E);
    const uint32_t length =
        group[entry + 4] | (group[entry + 5] << 8) | (group[entry + 6] << 16) | (group[entry + 7] << 24);
    // The length leaves out the entry's own 8-byte header, so it is added to the start of the
    // data.
    entry = data + length;
  }

  TdxSpreadSheet two;
  auto* sheet = static_cast<TdxSpreadSheetTableView*>(two.AddSheet(u"T"));
  // Two pictures of equal size that differ only in colour must stay separate entries.
  for (uint32_t color : {0xFF000000u, 0xFFFFFFFFu}) {
    auto* container = sheet->Containers().Add<TdxSpreadSheetPictureContainer>();
    container->Picture().SetImage(SolidPicture(2, 2, color));
  }
  sheet->Containers().AddCommentContainer(CellAt(sheet, 0, 0));
  const std::vector<uint8_t> twoGroup = DrawingGroupOf(xlstest::Save(two));
  // Two pictures and a comment take five ids, and one more makes 6.
  EXPECT_EQ(twoGroup[16] | (twoGroup[17] << 8), 1024 + 6);
  EXPECT_EQ((twoGroup[store] | (twoGroup[store + 1] << 8)) >> 4, 2);
}

}  // namespace
