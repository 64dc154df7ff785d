/*
 * Fills a new sheet with pictures, shapes, a text box, comments, a cell link, print settings and
 * protection, and separately turns the containers of any table sheet into text. The builder gets
 * its cells and two-cell anchors from small helpers and its picture bytes from an encoder, and
 * registers its fonts and rich strings in the workbook's tables before it uses them. The describer
 * passes each container through one lambda that adds a part for each kind the object turns out to
 * be, with brushes and fonts worded by helpers. Cell links, print settings and protection are not
 * containers, so they do not appear in that text.
 */
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/Picture.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SharedImages.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/testing/WorkbookDescription.h"

// Floating objects and comments of every kind the workbook formats carry, built by hand, and a
// text of everything a file keeps of them, so that a sheet and its reopened copy compare at once.
namespace objectstest {

// A picture file of one colour.
inline std::vector<uint8_t> SolidPicture(int32_t AWidth, int32_t AHeight, uint32_t AColor,
                                         platform::PictureKind AKind = platform::PictureKind::Png) {
  // The result is an encoded picture file, not raw pixels. DescribeBrush and DescribeObjects
  // decode such bytes again and print pixel (0,0), which can speak for the whole picture because
  // it has one colour. PNG, the default, is lossless, so that pixel comes back exactly; a lossy
  // kind may shift it.
  return platform::EncodeBitmap(platform::Bitmap::Filled(AWidth, AHeight, AColor), AKind);
}

// The smallest GIF there is: one white pixel.
inline std::vector<uint8_t> TinyGif() {
  return {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF,
          0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
          0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
}

// Row comes before column, both counted from 0. BuildObjectsSample calls a method on the result
// for a sheet it has just added, so it counts on getting a cell for a position nothing was written
// to.
inline TdxSpreadSheetCell* CellAt(TdxSpreadSheetTableView* AView, int32_t ARow, int32_t AColumn) {
  return TdxSpreadSheetCellHelper::CellAt(ARow, AColumn, AView);
}

// Each corner is a cell plus an offset from it. The first picture passes 1, 1, {0, 0} and 4, 3,
// {5, 7}, which DescribeObjects prints as R1C1+0,0 and R4C3+5,7, with an "f" after a point that is
// fixed to its cell. Cells go row first, while offsets go across first and then down.
inline void AnchorTwoCell(TdxSpreadSheetContainer& AContainer, TdxSpreadSheetTableView* AView, int32_t ARow1,
                          int32_t AColumn1, TPoint AOffset1, int32_t ARow2, int32_t AColumn2,
                          TPoint AOffset2) {
  AContainer.SetAnchorType(TdxSpreadSheetContainerAnchorType::catTwoCell);
  AContainer.AnchorPoint1().SetCell(CellAt(AView, ARow1, AColumn1));
  AContainer.AnchorPoint1().SetOffset(AOffset1);
  AContainer.AnchorPoint2().SetCell(CellAt(AView, ARow2, AColumn2));
  AContainer.AnchorPoint2().SetOffset(AOffset2);
}

// Two pictures of one image, shapes with solid, gradient and texture fills and dashed outlines, a
// text box with its own font and layout, two comments, hyperlinks on objects and cells, page
// setup, headers, footers, page breaks and protection.
inline void BuildObjectsSample(TdxSpreadSheet& ABook) {
  // The caption is repeated in the ellipse's link target below, so the two have to change
  // together.
  auto* view = static_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Objects"));
  CellAt(view, 0, 0)->SetText(u"cells stay");
  // Both pictures are given these same bytes. The sides differ, 40 by 20, so a swap of width and
  // height would show in the description.
  const std::vector<uint8_t> image = SolidPicture(40, 20, 0xFF3366CC);

  auto* first = view->Containers().Add<TdxSpreadSheetPictureContainer>();
  first->Picture().SetImage(image);
  AnchorTwoCell(*first, view, 1, 1, {0, 0}, 4, 3, {5, 7});
  first->SetName(u"Picture 1");
  first->SetDescription(u"a blue box");
  // CreateHyperlink has to come first: the next line reaches the same link through Hyperlink(),
  // which is null for an object without one.
  first->CreateHyperlink()->SetValue(u"https://example.com/a?b=1");
  first->Hyperlink()->SetScreenTip(u"opens the page");

  auto* second = view->Containers().Add<TdxSpreadSheetPictureContainer>();
  second->Picture().SetImage(image);
  // This anchor has one cell. The second point gets an offset and no cell, and DescribeObjects
  // does not print that point for this type, so a change to it has to show through the calculated
  // bounds.
  second->SetAnchorType(TdxSpreadSheetContainerAnchorType::catOneCell);
  second->AnchorPoint1().SetCell(CellAt(view, 8, 2));
  second->AnchorPoint1().SetOffset({3, 4});
  second->AnchorPoint2().SetOffset({100, 50});
  second->SetName(u"Picture 2");
  second->SetRelativeResize(false);
  second->Transform().SetFlipHorizontally(true);

  auto* solid = view->Containers().Add<TdxSpreadSheetShapeContainer>();
  solid->SetName(u"Oval");
  solid->Shape().SetShapeType(TdxSpreadSheetShapeType::stEllipse);
  // The high byte is alpha: 0x80 makes the red about half transparent, so a format that drops
  // transparency gives a different colour in the text.
  solid->Shape().Brush().SetColor(0x80FF0000);
  solid->Shape().Pen().SetStyle(TdxGPPenStyle::gppsDash);
  solid->Shape().Pen().SetWidth(2);
  solid->Shape().Pen().Brush().SetColor(0xFF008000);
  // No cell takes part here. The second offset is a width and height, not a far corner: 80 is less
  // than 300, so as a corner it would lie left of the first point.
  solid->SetAnchorType(TdxSpreadSheetContainerAnchorType::catAbsolute);
  solid->AnchorPoint1().SetOffset({300, 40});
  solid->AnchorPoint2().SetOffset({80, 60});
  solid->Transform().SetRotationAngle(90);
  // The leading "=" marks a place inside the workbook, cell C3 of this very sheet, in contrast to
  // the web address on the first picture.
  solid->CreateHyperlink()->SetValue(u"=Objects!C3");

  auto* gradient = view->Containers().Add<TdxSpreadSheetShapeContainer>();
  gradient->Shape().SetShapeType(TdxSpreadSheetShapeType::stRoundRect);
  // Gradient points are an offset along the brush from 0 to 1 and a colour, here opaque yellow at
  // the start and opaque blue at the end.
  TdxGPBrush& brush = gradient->Shape().Brush();
  brush.SetStyle(TdxGPBrushStyle::gpbsGradient);
  brush.SetGradientMode(TdxGPBrushGradientMode::gpbgmVertical);
  brush.AddGradientPoint(0, 0xFFFFFF00);
  brush.AddGradientPoint(1, 0xFF0000FF);
  gradient->Shape().Pen().SetStyle(TdxGPPenStyle::gppsDot);
  gradient->Shape().Pen().Brush().SetColor(0xFF000000);
  AnchorTwoCell(*gradient, view, 10, 5, {2, 2}, 14, 7, {0, 0});
  // Just the second point is released from its cell, so the two ends of one object differ in the
  // "f" mark of the description.
  gradient->AnchorPoint2().SetFixedToCell(false);
  gradient->SetVisible(false);

  auto* texture = view->Containers().Add<TdxSpreadSheetShapeContainer>();
  // The texture is itself an encoded picture file. DescribeBrush looks at it when the style is
  // texture, so both the bytes and the style are needed for it to show.
  texture->Shape().Brush().SetTexture(SolidPicture(8, 8, 0xFF00AA00));
  texture->Shape().Brush().SetStyle(TdxGPBrushStyle::gpbsTexture);
  texture->Shape().Pen().SetStyle(TdxGPPenStyle::gppsDashDot);
  texture->Shape().Pen().Brush().SetColor(0xFF112233);
  AnchorTwoCell(*texture, view, 16, 1, {0, 0}, 18, 3, {10, 10});
  // Two of the five restrictions DescribeObjects tests are set. It prints one digit for each in a
  // fixed order, so this object reads locks01010.
  TdxSpreadSheetContainerRestrictions locks;
  locks.Include(TdxSpreadSheetContainerRestriction::crNoMove);
  locks.Include(TdxSpreadSheetContainerRestriction::crNoRotation);
  texture->SetRestrictions(locks);

  auto* box = view->Containers().Add<TdxSpreadSheetTextBoxContainer>();
  box->SetName(u"Text box");
  {
    // Two runs of fonts of their own in the middle of the text, the box's font around them.
    TdxSpreadSheetFonts& fonts = ABook.CellStyles().Fonts();
    // A font is filled in completely, then hashed, then added. A change after CalculateHash would
    // leave the hash describing the old values. From here on the handle that AddFont returns is
    // the one to use, not the one passed in.
    TdxSpreadSheetFontHandle* mono = fonts.CreateFont();
    mono->Assign(*fonts.DefaultFont());
    mono->Name = u"Liberation Mono";
    mono->Size = 12;
    mono->Color = 0x008000;
    mono->Style.Include(TFontStyle::fsUnderline);
    mono->CalculateHash();
    mono = fonts.AddFont(mono);
    // This starts from the default font again and not from the first one, so it carries neither
    // that font's name nor its underline.
    TdxSpreadSheetFontHandle* struck = fonts.CreateFont();
    struck->Assign(*fonts.DefaultFont());
    struck->Size = 9;
    struck->Style.Include(TFontStyle::fsStrikeOut);
    struck->CalculateHash();
    struck = fonts.AddFont(struck);
    // "Rich text in a box": "text" and "in" in fonts of their own, "a box" in the box's.
    TdxSpreadSheetFormattedSharedString* rich =
        TdxSpreadSheetFormattedSharedString::CreateObject(u"Rich text in a box");
    // Run starts count characters from 1, and a run lasts until the next one starts. "Rich " takes
    // 1 to 5, so "text " is 6 to 10, "in " is 11 to 13 and "a box" begins at 14. The null font
    // there returns to the box's own; without that run the strikeout would continue to the end.
    rich->Runs().Add(6, mono);
    rich->Runs().Add(11, struck);
    rich->Runs().Add(14, nullptr);
    // The hash is taken once the runs are complete and before the string goes into the table.
    rich->CalculateHash();
    TdxSpreadSheetSharedString* text = ABook.StringTable().Add(rich);
    // A reference of our own keeps the string alive while it is handed to the box. Release gives
    // back just that reference, so the local pointer is not to be used afterwards.
    text->AddRef();
    box->TextBox().SetText(text);
    text->Release();
  }
  // The run at 14 names no font, so DescribeObjects shows it with the font set here, as it does
  // the text as a whole.
  box->TextBox().Font().SetName(u"Liberation Serif");
  box->TextBox().Font().SetSize(14);
  box->TextBox().Font().SetStyle(TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic});
  box->TextBox().Font().SetColor(0x800000);  // in the standard palette, so every format keeps it
  box->TextBox().SetAlignHorz(TAlignment::taCenter);
  box->TextBox().SetAlignVert(TVerticalAlignment::taAlignBottom);
  // Four different insets, so that two sides exchanged by a reader or writer would show.
  box->TextBox().SetContentOffsets(TRect{4, 3, 2, 1});
  box->TextBox().SetWordWrap(true);
  box->Shape().Brush().SetColor(0xFFFFFFFF);
  box->Shape().Pen().Brush().SetColor(0xFF000000);
  AnchorTwoCell(*box, view, 20, 1, {1, 1}, 24, 4, {1, 1});

  // This comment sits on the cell that already holds "cells stay", so a cell has to keep its text
  // and its comment side by side.
  TdxSpreadSheetCommentContainer* note = view->Containers().AddCommentContainer(CellAt(view, 0, 0));
  note->SetAuthor(u"Ann");
  note->SetText(u"The first note");
  TdxSpreadSheetCommentContainer* shown = view->Containers().AddCommentContainer(CellAt(view, 5, 6));
  shown->SetAuthor(u"Bob");
  {
    // "shown" in bold, the rest in the comment's own font.
    TdxSpreadSheetFonts& fonts = ABook.CellStyles().Fonts();
    TdxSpreadSheetFontHandle* bold = fonts.CreateFont();
    // The copy starts from this comment's own font, not the workbook's default, so boldness is the
    // sole difference between the two.
    bold->Assign(*shown->TextBox().Font().Handle());
    bold->Style.Include(TFontStyle::fsBold);
    bold->CalculateHash();
    bold = fonts.AddFont(bold);
    TdxSpreadSheetFormattedSharedString* rich =
        TdxSpreadSheetFormattedSharedString::CreateObject(u"A shown note");
    // Counted from 1, "shown" is characters 3 to 7. The run at 8 ends the bold by naming the
    // comment's font outright, where the text box above used a null font for the same purpose.
    rich->Runs().Add(3, bold);
    rich->Runs().Add(8, shown->TextBox().Font().Handle());
    rich->CalculateHash();
    TdxSpreadSheetSharedString* text = ABook.StringTable().Add(rich);
    text->AddRef();
    shown->TextBox().SetText(text);
    text->Release();
  }
  shown->SetVisible(true);

  // Left and right are columns, top and bottom are rows, and both ends belong to the area: this is
  // the single cell A3.
  TdxSpreadSheetHyperlink* link = view->Hyperlinks().Add(TRect{0, 2, 0, 2});
  link->SetValue(u"https://example.com/cell");

  TdxSpreadSheetTableViewOptionsPrint& print = view->OptionsPrint();
  print.Page().SetOrientation(TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape);
  print.HeaderFooter().CommonHeader().SetCenterSection(u"Head");
  print.HeaderFooter().CommonFooter().SetRightSection(u"Foot");
  print.Pagination().SetRowPageBreaks({10});
  print.Pagination().SetColumnPageBreaks({3});
  view->OptionsProtection().SetProtected(true);
  // One permission is granted on a protected sheet, so both the protection flag and a separate
  // permission have to survive.
  view->OptionsProtection().SetPermission(TdxSpreadSheetSheetPermission::AllowEditContainers, true);
}

// Colours are written in hexadecimal, and the stream is set back to decimal after each because the
// setting sticks. The ellipse's fill reads c80ff0000.
inline std::string DescribeBrush(const TdxGPBrush& ABrush) {
  std::ostringstream out;
  out << "brush s" << int(ABrush.Style()) << std::hex << " c" << ABrush.Color() << std::dec;
  // Mode and points are written for gradients alone, so values left in a brush of another style
  // cannot make two equal-looking objects differ.
  if (ABrush.Style() == TdxGPBrushStyle::gpbsGradient) {
    out << " m" << int(ABrush.GradientMode());
    for (const TdxGPBrushGradientPoint& point : ABrush.GradientPoints())
      out << " " << point.Offset << ":" << std::hex << point.Color << std::dec;
  }
  // A texture is compared by its decoded size and first pixel, not by its bytes, so a file encoded
  // anew still matches. An empty one is named as such and never reaches the decoder.
  if (ABrush.Style() == TdxGPBrushStyle::gpbsTexture) {
    if (ABrush.Texture().empty()) {
      out << " no texture";
    } else {
      const platform::Bitmap bitmap = platform::DecodeBitmap(ABrush.Texture());
      out << " texture " << bitmap.Width << "x" << bitmap.Height << std::hex << " " << bitmap.Pixel(0, 0)
          << std::dec;
    }
  }
  return out.str();
}

// The four digits after "st" stand for bold, italic, underline and strikeout in that order. The
// text box's font reads "Liberation Serif 14 st1100 c800000".
inline std::string DescribeFont(const TdxSpreadSheetFontHandle& AFont) {
  std::ostringstream out;
  out << sheettest::Utf8(AFont.Name) << " " << AFont.Size << " st";
  for (TFontStyle style :
       {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline, TFontStyle::fsStrikeOut})
    out << AFont.Style.Contains(style);
  out << std::hex << " c" << AFont.Color << std::dec;
  return out.str();
}

// One line per object in drawing order, comments after the others by cell.
inline std::string DescribeObjects(TdxSpreadSheetTableView& AView) {
  using sheettest::Utf8;
  std::ostringstream out;
  TdxSpreadSheetContainers& list = AView.Containers();
  // Rows and columns are printed from 0. A point that has no cell gives its offset alone.
  auto point = [](TdxSpreadSheetContainerAnchorPoint& APoint) {
    std::ostringstream text;
    if (APoint.Cell() != nullptr)
      text << "R" << APoint.Cell()->RowIndex() << "C" << APoint.Cell()->ColumnIndex();
    text << "+" << APoint.Offset().X << "," << APoint.Offset().Y << (APoint.FixedToCell() ? "f" : "");
    return text.str();
  };
  auto describe = [&](TdxSpreadSheetContainer& AContainer) {
    // The bounds are worked out anew from the object's position, so a difference the anchors do
    // not reveal can still show here.
    const TRect bounds = AContainer.Calculator().CalculateBounds();
    out << "[" << bounds.Left << "," << bounds.Top << "," << bounds.Right << "," << bounds.Bottom << "] a"
        << int(AContainer.AnchorType());
    // An absolute object prints no anchor point, a one-cell object prints the first, and a
    // two-cell object prints both.
    if (AContainer.AnchorType() != TdxSpreadSheetContainerAnchorType::catAbsolute)
      out << " " << point(AContainer.AnchorPoint1());
    if (AContainer.AnchorType() == TdxSpreadSheetContainerAnchorType::catTwoCell)
      out << " " << point(AContainer.AnchorPoint2());
    out << " '" << Utf8(AContainer.Name()) << "' '" << Utf8(AContainer.Description()) << "' '"
        << Utf8(AContainer.Title()) << "' v" << AContainer.Visible();
    if (TdxSpreadSheetHyperlink* link = AContainer.Hyperlink())
      out << " link " << Utf8(link->Value()) << " tip '" << Utf8(link->ScreenTip()) << "'";
    TdxSpreadSheetContainerTransform& t = AContainer.Transform();
    out << " rot" << t.RotationAngle() << " flip" << t.FlipHorizontally() << t.FlipVertically() << " locks";
    for (auto r :
         {TdxSpreadSheetContainerRestriction::crNoCrop, TdxSpreadSheetContainerRestriction::crNoMove,
          TdxSpreadSheetContainerRestriction::crNoResize, TdxSpreadSheetContainerRestriction::crNoRotation,
          TdxSpreadSheetContainerRestriction::crNoChangeAspectUsingCornerHandles})
      out << AContainer.Restrictions().Contains(r);
    // The casts from here on are separate tests, not alternatives, since one object can answer to
    // several: a text box has both a shape and a text.
    if (auto* shape = dynamic_cast<TdxSpreadSheetShapeContainer*>(&AContainer)) {
      const TdxSpreadSheetShape& s = shape->Shape();
      out << "\n  shape t" << int(s.ShapeType()) << " " << DescribeBrush(s.Brush()) << " pen s"
          << int(s.Pen().Style()) << " w" << s.Pen().Width() << " " << DescribeBrush(s.Pen().Brush());
    }
    if (auto* picture = dynamic_cast<TdxSpreadSheetPictureContainer*>(&AContainer)) {
      // A picture container may hold no image, which prints as "none". Otherwise the decoded first
      // pixel stands for the content, so the encoding may change without a difference.
      TdxSpreadSheetSharedImageHandle* image = picture->Picture().Image();
      out << "\n  picture ";
      if (image == nullptr)
        out << "none";
      else
        out << image->Width() << "x" << image->Height() << " pixel" << std::hex
            << platform::DecodeBitmap(image->Data()).Pixel(0, 0) << std::dec;
      const TRect& crop = picture->Picture().CropMargins();
      out << " crop" << crop.Left << "," << crop.Top << "," << crop.Right << "," << crop.Bottom << " relative"
          << picture->RelativeResize();
    }
    if (auto* text = dynamic_cast<TdxSpreadSheetCustomTextBoxContainer*>(&AContainer)) {
      const TdxSpreadSheetCustomTextBox& box = text->TextBox();
      const TRect& insets = box.ContentOffsets();
      out << "\n  text '" << Utf8(box.TextAsString()) << "' " << DescribeFont(*box.Font().Handle());
      // Each run by the font it shows, the box's own where it names none.
      if (const auto* rich = dynamic_cast<const TdxSpreadSheetFormattedSharedString*>(box.Text()))
        for (int32_t r = 0; r < rich->Runs().Count(); ++r) {
          const TdxSpreadSheetFormattedSharedStringRun& run = rich->Runs().Items(r);
          out << " run@" << run.StartIndex() << " "
              << DescribeFont(run.FontHandle() != nullptr ? *run.FontHandle() : *box.Font().Handle());
        }
      out << " align" << int(box.AlignHorz()) << int(box.AlignVert()) << " insets" << insets.Left << ","
          << insets.Top << "," << insets.Right << "," << insets.Bottom << " wrap" << box.WordWrapValue()
          << " auto" << box.AutoSize();
    }
    // A comment also names the cell it belongs to, which is separate from the anchor cells of its
    // box.
    if (auto* comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(&AContainer))
      out << "\n  comment R" << comment->Cell()->RowIndex() << "C" << comment->Cell()->ColumnIndex()
          << " by '" << Utf8(comment->Author()) << "'";
    out << "\n";
  };
  // Comments are passed over here and described by the enumeration below, so their place in the
  // container list, which a reader may change, has no effect on the text.
  for (int32_t i = 0; i < list.Count(); ++i)
    if (dynamic_cast<TdxSpreadSheetCommentContainer*>(list.Items(i)) == nullptr) describe(*list.Items(i));
  list.EnumCommentContainers([&](TdxSpreadSheetCommentContainer* AComment) {
    describe(*AComment);
    return true;
  });
  return out.str();
}

}  // namespace objectstest
