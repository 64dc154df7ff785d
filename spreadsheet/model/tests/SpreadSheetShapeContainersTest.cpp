/*
 * Checks the floating objects of a sheet (shapes, pictures, text boxes and cell comments): where
 * they sit, how they follow cells and text, and how they are saved and loaded. A test places an
 * object by its anchors and reads the bounds back through the object's calculator, so both
 * directions of that conversion are exercised. Saved records serve as the measure of equality: an
 * object that writes the same bytes as before has kept everything it saves. Each test builds its
 * own book, but the factory for the measuring view is global and has to be reset when the test
 * ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Stream.h"
#include "platform/core/UserAccount.h"
#include "platform/graphics/Picture.h"
#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/SharedImages.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/model/tests/SheetEditBook.h"

using ShapeAT = TdxSpreadSheetContainerAnchorType;

namespace {

TRect ShapeBounds(TdxSpreadSheetContainer* AObject) { return AObject->Calculator().CalculateBounds(); }

// UpdateAnchors gets only a rectangle and works from the anchor type the object already has, so
// the type is set first. The Begin and End pair makes the two steps one change.
void PlaceShape(TdxSpreadSheetContainer* AObject, ShapeAT AType, const TRect& ABounds) {
  AObject->BeginChanging();
  AObject->SetAnchorType(AType);
  AObject->Calculator().UpdateAnchors(ABounds);
  AObject->EndChanging();
}

// With AWithContent false the record holds geometry and look but not the picture or the text.
std::vector<uint8_t> ObjectRecord(const TdxSpreadSheetContainer& AObject, bool AWithContent = true) {
  platform::MemoryStream stream;
  TcxWriter writer(stream);
  AObject.SaveToStream(writer, AWithContent);
  return stream.Data();
}

// The flag has to match the one the record was written with: a record saved without content has no
// picture or text bytes to read.
void LoadObjectRecord(TdxSpreadSheetContainer& AObject, const std::vector<uint8_t>& AData,
                      bool AWithContent = true) {
  platform::MemoryStream stream(AData);
  TcxReader reader(stream);
  AObject.LoadFromStream(reader, AWithContent);
}

// The same colour has to give the same bytes each time: the sharing test needs equal input, and
// the patching test encodes again just to learn the length.
std::vector<uint8_t> TinyPng(uint32_t AColor) {
  return platform::EncodeBitmap(platform::Bitmap::Filled(2, 2, AColor), platform::PictureKind::Png);
}

// Measures 7 pixels a character and 15 a line, wrapping at the width it is given.
class TFixedMeasure : public IdxSpreadSheetContainerViewInfo {
 public:
  TdxSpreadSheetTextExtent MeasureText(const TdxSpreadSheetCustomTextBox& ATextBox, int32_t AWidth,
                                       bool AWordWrap) override {
    const double width = static_cast<double>(ATextBox.TextAsString().size()) * 7;
    // A width of zero or less counts as no wrapping, which also keeps the division below from
    // dividing by zero.
    if (!AWordWrap || AWidth <= 0) return {width, 15};
    // For 11 characters the full width is 77: at width 40 that is ceil(1.925) = 2 lines and a
    // height of 30, at width 20 it is 4 lines and 60.
    return {std::min(width, static_cast<double>(AWidth)), 15 * std::ceil(width / AWidth)};
  }
};

// The measuring view for the length of a test.
class TMeasuringView {
 public:
  TMeasuringView() {
    dxSpreadSheetSetContainerViewInfoFactory(
        [](TdxSpreadSheetContainer&) { return std::make_unique<TFixedMeasure>(); });
  }
  // Resetting in the destructor also covers a test that an ASSERT leaves early. It sets null
  // rather than the previous factory, so two of these must not be nested.
  ~TMeasuringView() { dxSpreadSheetSetContainerViewInfoFactory(nullptr); }
};

}  // namespace

TEST(TdxSpreadSheetCommentContainer, ANewCommentSitsRightOfItsCellAndCarriesItsAuthor) {
  TSheetEditBook book;
  TdxSpreadSheetContainers& list = book.Sheet->Containers();
  // A column width set by hand shows that the position comes from the real cell bounds and not
  // from default sizes.
  book.Sheet->Columns().CreateItem(1)->SetSize(80);
  // A1 touches the top of the sheet, so its comment cannot start 10 pixels higher and is held at
  // 0; B5 has rows above it.
  for (const char16_t* reference : {u"A1", u"B5"}) {
    SCOPED_TRACE(platform::ToUtf8(reference));
    TdxSpreadSheetCell* cell = book.Cell(reference);
    const TRect r =
        TdxSpreadSheetContainerCalculator::CellBounds(book.Sheet, cell->RowIndex(), cell->ColumnIndex());
    TdxSpreadSheetCommentContainer* comment = list.AddCommentContainer(cell);
    const int32_t top = std::max(r.Top - 10, 0);
    // The box starts 15 pixels right of the cell and is 130 wide (145 - 15) and 75 high.
    EXPECT_EQ(ShapeBounds(comment), (TRect{r.Right + 15, top, r.Right + 145, top + 75}));
    EXPECT_EQ(comment->AnchorType(), ShapeAT::catAbsolute);
    EXPECT_EQ(comment->Author(), platform::UserDisplayName());
    EXPECT_EQ(comment->Text(), platform::UserDisplayName() + u":\r\n");
    EXPECT_TRUE(comment->TextBox().WordWrapValue());
    EXPECT_EQ(comment->Shape().Brush().Color(), 0xFFFFFFE1u);
    EXPECT_FALSE(comment->CanRotate());
    EXPECT_FALSE(comment->CanClone());
  }
  // A cell holds at most one comment. A1 got its comment in the loop, so a second one must raise.
  EXPECT_THROW_MESSAGE(list.AddCommentContainer(book.Cell(u"A1")), EdxSpreadSheetError,
                       u"Comment container for the \"A1\" cell already exists");
  EXPECT_EQ(list.Count(), 2);  // the failed one is gone again
}

TEST(TdxSpreadSheetCommentContainer, ACommentGoesWithItsCellAndComesBackWithIt) {
  TSheetEditBook book;
  TdxSpreadSheetContainers& list = book.Sheet->Containers();
  // C3 is row index 2 and column index 2, the pair that the lookups below use.
  TdxSpreadSheetCell* cell = book.Cell(u"C3");
  TdxSpreadSheetCommentContainer* comment = list.AddCommentContainer(cell);
  comment->SetText(u"note");
  TdxSpreadSheetContainer* other = list.Add<TdxSpreadSheetShapeContainer>();
  PlaceShape(other, ShapeAT::catOneCell, TRect{150, 30, 200, 60});
  // The anchor cell is fetched before it is deleted, and the test stops here if there is none, as
  // the next steps go through the pointer.
  TdxSpreadSheetCell* anchor = other->AnchorPoint1().Cell();
  ASSERT_NE(anchor, nullptr);
  const TRect before = ShapeBounds(other);
  // The shape's anchor cell goes: the shape stays where it is, absolutely placed.
  anchor->Row()->RowCells().Delete(anchor->ColumnIndex());
  EXPECT_EQ(other->AnchorType(), ShapeAT::catAbsolute);
  EXPECT_EQ(ShapeBounds(other), before);
  // The comment's cell goes: the comment goes too, as one undo step.
  book.Book.History().BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryDeleteCellsAction>);
  cell->Row()->RowCells().Delete(cell->ColumnIndex());
  book.Book.History().EndAction();
  // Only the plain shape is left, since it had already let go of its cell and does not depend on
  // C3.
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.FindCommentContainer(2, 2), nullptr);
  book.Book.History().Undo(1);
  // The comment is looked up by position again, because the pointer taken before the deletion need
  // not be valid once undo has brought the comment back.
  ASSERT_NE(list.FindCommentContainer(2, 2), nullptr);
  EXPECT_EQ(list.FindCommentContainer(2, 2)->Text(), u"note");
}

TEST(TdxSpreadSheetTextBoxContainer, AutomaticSizeFollowsTheText) {
  TSheetEditBook book;
  TMeasuringView view;
  auto* box = book.Sheet->Containers().Add<TdxSpreadSheetTextBoxContainer>();
  PlaceShape(box, ShapeAT::catTwoCell, TRect{10, 10, 200, 100});
  box->TextBox().SetTextAsString(u"Hello world");  // 77 x 15
  box->TextBox().SetAutoSize(true);
  // The top-left corner stays and the measured size replaces the old one: 10 + 77 = 87 and 10 + 15
  // = 25.
  EXPECT_EQ(ShapeBounds(box), (TRect{10, 10, 87, 25}));
  EXPECT_EQ(box->AnchorType(), ShapeAT::catOneCell);  // cells no longer stretch it
  // Moved: still sized by its text; resized by hand: no longer.
  box->Calculator().UpdateAnchors(TRect{50, 50, 127, 65});
  EXPECT_TRUE(box->TextBox().AutoSize());
  // The new rectangle is still 77 by 15, the size of the text, and that is what makes it a move
  // and not a resize.
  EXPECT_EQ(ShapeBounds(box), (TRect{50, 50, 127, 65}));
  box->TextBox().SetTextAsString(u"Hello");
  // Five characters are 35 wide, so the right edge goes to 50 + 35 = 85.
  EXPECT_EQ(ShapeBounds(box), (TRect{50, 50, 85, 65}));
  // A width of 150 is not the text's 35, and without wrapping that counts as a resize by hand.
  box->Calculator().UpdateAnchors(TRect{50, 50, 200, 65});
  EXPECT_FALSE(box->TextBox().AutoSize());
  EXPECT_EQ(ShapeBounds(box), (TRect{50, 50, 200, 65}));

  // Wrapped: any change of width wraps again, a change of height alone ends the automatic size.
  box->TextBox().SetTextAsString(u"Hello world");
  box->TextBox().SetWordWrap(true);
  // Automatic size is off at this point, so the width of 40 is simply taken and becomes the
  // wrapping width once it is switched on.
  box->Calculator().UpdateAnchors(TRect{0, 0, 40, 100});
  box->TextBox().SetAutoSize(true);
  EXPECT_EQ(ShapeBounds(box), (TRect{0, 0, 40, 30}));
  box->Calculator().UpdateAnchors(TRect{0, 0, 20, 30});
  EXPECT_TRUE(box->TextBox().AutoSize());
  // The height of 30 passed in is not kept: at width 20 the text needs four lines, so 60 wins.
  EXPECT_EQ(ShapeBounds(box), (TRect{0, 0, 20, 60}));
  // The width stays 20 and only the height differs from the measured 60.
  box->Calculator().UpdateAnchors(TRect{0, 0, 20, 100});
  EXPECT_FALSE(box->TextBox().AutoSize());
  // Anchors edited from outside end it too.
  box->TextBox().SetAutoSize(true);
  box->AnchorPoint1().SetOffset(TPoint{5, 5});
  EXPECT_FALSE(box->TextBox().AutoSize());
}

TEST(TdxSpreadSheetShapeContainer, PartsStartEmptyAndKeepTheirSettingsInRange) {
  TSheetEditBook book;
  auto* shape = book.Sheet->Containers().Add<TdxSpreadSheetShapeContainer>();
  // A new shape counts as empty until it gets a shape type; the ellipse below is enough to change
  // that.
  EXPECT_TRUE(shape->Shape().IsEmpty());
  EXPECT_EQ(shape->Shape().Pen().Width(), 1);
  EXPECT_EQ(shape->Shape().Pen().MiterLimit(), 0);
  shape->Shape().SetShapeType(TdxSpreadSheetShapeType::stEllipse);
  EXPECT_FALSE(shape->Shape().IsEmpty());
  auto* picture = book.Sheet->Containers().Add<TdxSpreadSheetPictureContainer>();
  EXPECT_TRUE(picture->RelativeResize());
  EXPECT_TRUE(picture->KeepAspectRatio());
  EXPECT_TRUE(picture->Picture().Empty());
  auto* box = book.Sheet->Containers().Add<TdxSpreadSheetTextBoxContainer>();
  // Negative margins are raised to 0 one side at a time, and the valid sides pass unchanged.
  box->TextBox().SetContentOffsets(TRect{-3, 0, 1, 7});
  EXPECT_EQ(box->TextBox().ContentOffsets(), (TRect{0, 0, 1, 7}));
  EXPECT_TRUE(box->TextBox().IsEmpty());
  // A texture that does not decode raises, and the brush must be left without one rather than with
  // the bad bytes.
  EXPECT_THROW(shape->Shape().Brush().SetTexture({1, 2, 3}), platform::PictureException);
  EXPECT_TRUE(shape->Shape().Brush().Texture().empty());
}

TEST(TdxSpreadSheetSharedImages, EqualPicturesShareOneHandle) {
  TSheetEditBook book;
  TdxSpreadSheetSharedImages& images = book.Book.SharedImages();
  auto* first = book.Sheet->Containers().Add<TdxSpreadSheetPictureContainer>();
  auto* second = book.Sheet->Containers().Add<TdxSpreadSheetPictureContainer>();
  first->Picture().SetImage(TinyPng(0xFFFF0000));
  second->Picture().SetImage(TinyPng(0xFFFF0000));
  // Two null handles would also compare equal below, so the first is checked on its own before
  // sharing is tested.
  ASSERT_NE(first->Picture().Image(), nullptr);
  EXPECT_EQ(first->Picture().Image(), second->Picture().Image());
  EXPECT_EQ(first->Picture().Image()->Width(), 2);
  EXPECT_EQ(images.ItemCount(), 1);
  // Only the second picture changes its handle. The first still holds the red one, so the pool has
  // two.
  second->Picture().SetImage(TinyPng(0xFF00FF00));
  EXPECT_EQ(images.ItemCount(), 2);
  book.Sheet->Containers().Delete(first);
  // The deletion can be undone, and undo needs the red picture back, so the history has to let go
  // too before the count can drop.
  book.Book.History().Clear();
  EXPECT_EQ(images.ItemCount(), 1);  // the last holder of the red picture let it go
  // Bytes that are no picture give an empty picture, which a picture does not keep.
  platform::MemoryStream junk(std::vector<uint8_t>{1, 2, 3, 4});
  EXPECT_TRUE(images.Add(junk)->Empty());
  second->Picture().SetImage({9, 9, 9});
  EXPECT_TRUE(second->Picture().Empty());
  // A file that cannot be read raises, unlike bytes that can be read but are no picture.
  EXPECT_THROW(images.Add(String(u"/no/such/picture.png")), platform::IOException);
}

TEST(TdxSpreadSheetContainer, EveryKindRoundTripsAndACutRecordChangesNothing) {
  TSheetEditBook book;
  // The copies go to a sheet of their own, because a cell takes one comment only and D4 on the
  // first sheet already has it.
  auto* copies = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Copies"));
  TdxSpreadSheetContainers& list = book.Sheet->Containers();

  auto* shape = list.Add<TdxSpreadSheetShapeContainer>();
  PlaceShape(shape, ShapeAT::catTwoCell, TRect{20, 30, 120, 90});
  // The settings below differ from what a new object has where the defaults are known, such as pen
  // width 1 or relative resize on, so that a field lost in saving or loading shows up in the
  // comparison.
  shape->SetName(u"Oval");
  shape->Transform().SetRotationAngle(30);
  shape->Shape().SetShapeType(TdxSpreadSheetShapeType::stRoundRect);
  shape->Shape().Brush().SetStyle(TdxGPBrushStyle::gpbsGradient);
  shape->Shape().Brush().AddGradientPoint(0, 0xFF112233);
  shape->Shape().Brush().AddGradientPoint(0.5f, 0xFF445566);
  shape->Shape().Pen().SetStyle(TdxGPPenStyle::gppsDashDot);
  shape->Shape().Pen().SetWidth(2.5f);
  // The pen has a brush of its own, separate from the fill, so the record carries one brush with a
  // gradient and one with a texture.
  shape->Shape().Pen().Brush().SetTexture(TinyPng(0xFF0000FF));
  shape->CreateHyperlink()->SetValue(u"http://example.org/a");

  auto* picture = list.Add<TdxSpreadSheetPictureContainer>();
  PlaceShape(picture, ShapeAT::catOneCell, TRect{5, 5, 45, 25});
  picture->Picture().SetImage(TinyPng(0xFF00FF00));
  picture->Picture().SetCropMargins(TRect{1, 2, 3, 4});
  picture->SetRelativeResize(false);

  auto* box = list.Add<TdxSpreadSheetTextBoxContainer>();
  PlaceShape(box, ShapeAT::catAbsolute, TRect{300, 10, 400, 60});
  box->TextBox().SetTextAsString(u"Boxed text");
  box->TextBox().SetAlignHorz(TAlignment::taCenter);
  box->TextBox().SetAlignVert(TVerticalAlignment::taAlignBottom);
  box->TextBox().SetContentOffsets(TRect{2, 3, 4, 5});
  box->TextBox().SetWordWrap(true);
  box->TextBox().Font().SetSize(14);

  TdxSpreadSheetCommentContainer* comment = list.AddCommentContainer(book.Cell(u"D4"));
  comment->SetText(u"Remember");
  comment->SetAuthor(u"Ann");

  for (TdxSpreadSheetContainer* source :
       std::vector<TdxSpreadSheetContainer*>{shape, picture, box, comment}) {
    const std::vector<uint8_t> record = ObjectRecord(*source);
    SCOPED_TRACE(record.size());
    TdxSpreadSheetContainer* copy = copies->Containers().Add(source->ClassType());
    LoadObjectRecord(*copy, record);
    EXPECT_EQ(ObjectRecord(*copy), record);
    // No column or row was resized on either sheet, so anchors tied to cells give the same
    // rectangle on both.
    EXPECT_EQ(ShapeBounds(copy), ShapeBounds(source));
    // Cut anywhere, the record is refused and the copy stays as it was.
    for (size_t cut = 0; cut < record.size(); ++cut) {
      SCOPED_TRACE(cut);
      EXPECT_THROW_MESSAGE(
          LoadObjectRecord(*copy, std::vector<uint8_t>(record.begin(), record.begin() + cut)),
          EdxSpreadSheetReaderError, u"Document is corrupted");
    }
    // The failed loads all went into this one copy, so any field applied before the end of a cut
    // record was reached would show here.
    EXPECT_EQ(ObjectRecord(*copy), record);
  }
  // D4 is row 3, column 3 counted from zero. Finding the comment there shows that loading tied it
  // to the cell of its new sheet.
  EXPECT_EQ(copies->Containers().FindCommentContainer(3, 3)->Author(), u"Ann");
}

TEST(TdxSpreadSheetContainer, CountsThatTheBytesCannotHoldAreRefused) {
  TSheetEditBook book;
  auto* picture = book.Sheet->Containers().Add<TdxSpreadSheetPictureContainer>();
  picture->Picture().SetImage(TinyPng(0xFF00FF00));
  const std::vector<uint8_t> record = ObjectRecord(*picture);
  // The shape part follows the base record: the fill's gradient count sits 16 bytes into it.
  const size_t shapePart = ObjectRecord(*book.Sheet->Containers().Add<TdxSpreadSheetContainer>()).size();
  // Overwrites four bytes with the value, low byte first, as the record stores it: 0x10000000
  // becomes 00 00 00 10.
  auto patched = [&](size_t AOffset, int32_t AValue) {
    std::vector<uint8_t> data = record;
    for (size_t i = 0; i < 4; ++i)
      data[AOffset + i] = static_cast<uint8_t>(static_cast<uint32_t>(AValue) >> (8 * i));
    return data;
  };
  // The picture comes last in the record, as a four-byte length followed by its bytes, so the
  // length is found by counting back from the end.
  const size_t imageSize = record.size() - TinyPng(0xFF00FF00).size() - 4;
  for (auto [name, data] : {std::pair{"gradient points", patched(shapePart + 16, 0x10000000)},
                            std::pair{"negative gradient count", patched(shapePart + 16, -1)},
                            std::pair{"picture size", patched(imageSize, 0x7FFFFFFF)}}) {
    SCOPED_TRACE(name);
    EXPECT_THROW_MESSAGE(LoadObjectRecord(*picture, data), EdxSpreadSheetReaderError,
                         u"Document is corrupted");
  }
  // Picture bytes that do not decode fail the record; the picture stays.
  std::vector<uint8_t> broken = record;
  // Skips the four length bytes and flips byte 20 of the PNG, which lies in its header. The length
  // still fits, so only decoding can find the damage.
  broken[imageSize + 4 + 20] ^= 0xFF;
  EXPECT_THROW(LoadObjectRecord(*picture, broken), EdxSpreadSheetError);
  // One check covers the three patched records and the broken picture, none of which may leave a
  // trace.
  EXPECT_EQ(ObjectRecord(*picture), record);
}

TEST(TdxSpreadSheetPictureContainer, RecordsWithoutContentOrOfVersionZeroKeepWhatTheyLack) {
  TSheetEditBook book;
  auto* picture = book.Sheet->Containers().Add<TdxSpreadSheetPictureContainer>();
  picture->Picture().SetImage(TinyPng(0xFF00FF00));
  auto* other = book.Sheet->Containers().Add<TdxSpreadSheetPictureContainer>();
  PlaceShape(other, ShapeAT::catAbsolute, TRect{7, 8, 9, 10});
  other->Picture().SetCropMargins(TRect{1, 1, 1, 1});
  // Geometry and look without the picture: the picture that is there stays.
  LoadObjectRecord(*picture, ObjectRecord(*other, false), false);
  EXPECT_EQ(ShapeBounds(picture), (TRect{7, 8, 9, 10}));
  EXPECT_EQ(picture->Picture().CropMargins(), (TRect{1, 1, 1, 1}));
  EXPECT_FALSE(picture->Picture().Empty());
  // A version 0 record has no relative-resize flag: the default stays.
  other->SetRelativeResize(false);
  std::vector<uint8_t> old = ObjectRecord(*other, false);
  // The word is stored low byte first, so clearing this byte is enough for a version below 256.
  old[2] = 0;  // the version word
  // Without content the relative-resize flag is the last byte, so dropping it gives the shorter
  // layout of version 0.
  old.erase(old.end() - 1);
  LoadObjectRecord(*picture, old, false);
  EXPECT_TRUE(picture->RelativeResize());
  // The same for a text box's text.
  auto* box = book.Sheet->Containers().Add<TdxSpreadSheetTextBoxContainer>();
  box->TextBox().SetTextAsString(u"kept");
  auto* plain = book.Sheet->Containers().Add<TdxSpreadSheetTextBoxContainer>();
  // Alignment belongs to the look and not to the content, so it must arrive even though the text
  // does not.
  plain->TextBox().SetAlignHorz(TAlignment::taRightJustify);
  LoadObjectRecord(*box, ObjectRecord(*plain, false), false);
  EXPECT_EQ(box->TextBox().TextAsString(), u"kept");
  EXPECT_EQ(box->TextBox().AlignHorz(), TAlignment::taRightJustify);
  LoadObjectRecord(*box, ObjectRecord(*plain));  // with content: no text is no text
  EXPECT_TRUE(box->TextBox().IsEmpty());
}
