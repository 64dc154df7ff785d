/*
 * Drives the container customization dialog without showing it and checks what it reads from a
 * spreadsheet object and what it writes back. A test puts a container on the sheet, builds a form
 * on it, changes the form's controls and then either calls Save, which stands for OK, or lets the
 * form go out of scope, which stands for cancel. The object is inspected afterwards, and in some
 * tests also before Save, since edits must stay in the form until then. The undo history shows
 * whether a save is one step. Font, file and message dialogs are replaced through function hooks
 * that the tests set and put back.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDrawingObjects.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/ui/qt/ContainerCustomizationDialog.h"
#include "spreadsheet/ui/qt/GradientStopsEdit.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"
#include "spreadsheet/view/qt/SpreadSheetWidget.h"

namespace {

using TForm = TdxSpreadSheetContainerCustomizationDialogForm;
using R = TdxSpreadSheetContainerRestriction;

// GoogleTest builds a new fixture for each test, so containers and undo steps never carry over
// from one test to the next.
class TContainerCustomizationDialogTest : public ::testing::Test {
 protected:
  // Undo recording must be on before a test counts steps or calls Undo.
  void SetUp() override { Book.OptionsBehavior().SetHistory(true); }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  // Places a container at (10, 10) with absolute anchoring, where the second anchor's offset is
  // read as the size and not as a corner: Add(200, 100) gives bounds 200 wide and 100 high, not
  // 190 by 90. The update bracket groups the anchor changes, so they belong between BeginUpdate
  // and EndUpdate.
  template <typename T>
  T* Add(int32_t AWidth, int32_t AHeight) {
    T* container = Sheet().Containers().Add<T>();
    container->BeginUpdate();
    container->SetAnchorType(TdxSpreadSheetContainerAnchorType::catAbsolute);
    container->AnchorPoint1().SetOffset({10, 10});
    container->AnchorPoint2().SetOffset({AWidth, AHeight});
    container->EndUpdate();
    return container;
  }
  // Measures the calculated bounds instead of the anchors, so the result holds for whichever
  // anchor type or automatic sizing produced them.
  TSize SizeOf(TdxSpreadSheetContainer& AContainer) {
    const TRect r = AContainer.Calculator().CalculateBounds();
    return TSize{r.Right - r.Left, r.Bottom - r.Top};
  }

  // Owns the sheet and its containers, so the raw pointers the tests hold stay usable until the
  // fixture is destroyed, unless a test deletes a container.
  TdxSpreadSheet Book;
};

}  // namespace

TEST_F(TContainerCustomizationDialogTest, TheKindOfObjectDecidesThePages) {
  auto* comment = Sheet().Containers().AddCommentContainer(Sheet().CreateCell(1, 1));
  auto* picture = Add<TdxSpreadSheetPictureContainer>(40, 20);
  auto* shape = Add<TdxSpreadSheetShapeContainer>(40, 20);
  auto* box = Add<TdxSpreadSheetTextBoxContainer>(40, 20);
  using P = TForm::TPage;
  // One row per kind of object: the expected pages in order, then whether the rotation, crop, word
  // wrap and line type controls are offered. Only the picture has crop, and only the text box has
  // word wrap.
  const struct {
    TdxSpreadSheetContainer* Container;
    std::vector<P> Pages;
    bool Rotation, Crop, WordWrap, LineTypes;
  } cases[] = {
      {comment,
       {P::pgSize, P::pgProperties, P::pgFill, P::pgLine, P::pgText, P::pgTextBox},
       false,
       false,
       false,
       false},
      {picture, {P::pgSize, P::pgProperties, P::pgFill, P::pgLine}, true, true, false, true},
      {shape, {P::pgSize, P::pgProperties, P::pgFill, P::pgLine}, true, false, false, true},
      {box,
       {P::pgSize, P::pgProperties, P::pgFill, P::pgLine, P::pgText, P::pgTextBox},
       true,
       false,
       true,
       true},
  };
  for (const auto& c : cases) {
    TForm form(*c.Container, nullptr);
    // Adds the container's index to failure messages, which otherwise would not tell which row of
    // the loop failed.
    SCOPED_TRACE(c.Container->Index());
    EXPECT_EQ(form.Pages(), c.Pages);
    // The form is never shown, so isVisible() would be false for all its controls. isHidden()
    // reports just the controls that were hidden explicitly.
    EXPECT_EQ(!form.seRotation().isHidden(), c.Rotation);
    EXPECT_EQ(form.lbSizeAndRotate().text(),
              c.Rotation ? QStringLiteral("Size and rotate") : QStringLiteral("Size"));
    EXPECT_EQ(!form.seCrop(0).isHidden(), c.Crop);
    EXPECT_EQ(!form.btnReset().isHidden(), c.Crop);
    EXPECT_EQ(!form.LineTypeGroup().isHidden(), c.LineTypes);
    // Six pages means the text pages are present. Word wrap is checked only then, because it
    // belongs to the text box settings.
    if (c.Pages.size() == 6) {
      EXPECT_EQ(!form.cbTextBoxWordWrap().isHidden(), c.WordWrap);
    }
    // An index of -1 names no page, so the form picks its own default: the text page where there
    // is one, otherwise the size page.
    form.SelectPage(-1);
    EXPECT_EQ(form.ActivePage(), c.Pages.size() == 6 ? P::pgText : P::pgSize);
  }
  // A comment's fill stops can be recoloured but not added, moved or removed.
  TForm form(*comment, nullptr);
  EXPECT_FALSE(form.GradientFillStops().AllowModifySchema());
  EXPECT_EQ(form.GradientFillStops().Points().size(), 2u);
  EXPECT_TRUE(form.btnGradientFillAddStop().isHidden());
}

TEST_F(TContainerCustomizationDialogTest, ALockedAspectFollowsTheHeightAndIsWrittenOnlyOnOK) {
  auto* shape = Add<TdxSpreadSheetShapeContainer>(200, 100);
  ASSERT_FALSE(shape->Restrictions().Contains(R::crNoChangeAspectUsingCornerHandles));
  {
    TForm form(*shape, nullptr);
    EXPECT_EQ(form.seWidth().value(), 200);
    EXPECT_EQ(form.seHeight().value(), 100);
    // The click locks the aspect ratio in the form alone. The restriction on the shape has to stay
    // unset until Save.
    form.cbLockAspectRatio().click();
    EXPECT_FALSE(shape->Restrictions().Contains(R::crNoChangeAspectUsingCornerHandles))
        << "nothing reaches the object before OK";
    // With the ratio locked, halving the height from 100 to 50 takes the width from 200 to 100,
    // and both scales show 50 percent.
    form.seHeight().setValue(50);
    EXPECT_EQ(form.seWidth().value(), 100);
    EXPECT_EQ(form.seScaleHeight().value(), 50);
    EXPECT_EQ(form.seScaleWidth().value(), 50);
  }  // cancelled
  EXPECT_FALSE(shape->Restrictions().Contains(R::crNoChangeAspectUsingCornerHandles));
  EXPECT_EQ(SizeOf(*shape), (TSize{200, 100}));

  // Counted after the shape was added and the first form dropped, so the difference below comes
  // from the saved form alone.
  const int32_t steps = Book.History().UndoActionCount();
  {
    TForm form(*shape, nullptr);
    form.cbLockAspectRatio().click();
    form.seHeight().setValue(50);
    form.Save();
  }
  EXPECT_TRUE(shape->Restrictions().Contains(R::crNoChangeAspectUsingCornerHandles));
  EXPECT_EQ(SizeOf(*shape), (TSize{100, 50}));
  // The restriction and the new size must share one undo step. Were they recorded apart, the
  // single Undo below would bring back just one of them.
  EXPECT_EQ(Book.History().UndoActionCount(), steps + 1);
  Book.History().Undo();
  EXPECT_FALSE(shape->Restrictions().Contains(R::crNoChangeAspectUsingCornerHandles));
  EXPECT_EQ(SizeOf(*shape), (TSize{200, 100}));
}

TEST_F(TContainerCustomizationDialogTest, ResetClearsTheCropWithoutChangingTheWidth) {
  auto* picture = Add<TdxSpreadSheetPictureContainer>(80, 40);
  picture->Picture().SetCropMargins({10, 0, 0, 0});
  TForm form(*picture, nullptr);
  EXPECT_EQ(form.seCrop(0).value(), 10);
  // The picture container was given no image, so its original size reads as zero and the reset has
  // to work from the bounds and the crop.
  EXPECT_EQ(form.lclOriginalSize().text(), QStringLiteral("Height: 0, Width: 0"));
  form.btnReset().click();
  EXPECT_EQ(form.seCrop(0).value(), 0);
  // The width was 80 with 10 cropped off, so the uncropped reference is 80 + 10 = 90, and at that
  // width the scale is 100 percent.
  EXPECT_EQ(form.seWidth().value(), 90) << "the reference size: the bounds widened by the crop";
  EXPECT_EQ(form.seScaleWidth().value(), 100);
}

TEST_F(TContainerCustomizationDialogTest, FillAndLineAreSavedByTheirChoice) {
  auto* shape = Add<TdxSpreadSheetShapeContainer>(40, 20);
  {
    TForm form(*shape, nullptr);
    // Fill choice 2 is the gradient, as the saved brush style confirms. The stops edited next take
    // effect because this choice is the one checked at Save.
    form.rbFill(2).setChecked(true);
    TdxSpreadSheetGradientStopsEdit& stops = form.GradientFillStops();
    stops.SetPoints({{0.0f, 0xFF0000FF}, {1.0f, 0xFFFF0000}});
    // Line choice 1 is the solid line, saved to the pen's own brush independently of the shape's
    // fill.
    form.rbLine(1).setChecked(true);
    form.Save();
  }
  EXPECT_EQ(shape->Shape().Brush().Style(), TdxGPBrushStyle::gpbsGradient);
  EXPECT_EQ(shape->Shape().Brush().GradientPoints().size(), 2u);
  EXPECT_EQ(shape->Shape().Pen().Brush().Style(), TdxGPBrushStyle::gpbsSolid);
  {
    // Removing every stop saves no fill.
    TForm form(*shape, nullptr);
    // A new form must find the gradient choice from the saved brush, which proves the value was
    // read back and not kept by the earlier form.
    EXPECT_TRUE(form.rbFill(2).isChecked());
    TdxSpreadSheetGradientStopsEdit& stops = form.GradientFillStops();
    // The remove button acts on the selected stop, so stop 0 is selected anew before each click.
    // Two stops take two passes, and the loop relies on each click shortening the list.
    while (!stops.Points().empty()) {
      stops.SetSelectedStopIndex(0);
      form.btnGradientFillRemoveStop().click();
    }
    form.Save();
  }
  EXPECT_EQ(shape->Shape().Brush().Style(), TdxGPBrushStyle::gpbsClear);
}

TEST_F(TContainerCustomizationDialogTest, AbsolutePositioningClearsTheCellFixingButKeepsTheAnchorType) {
  auto* shape = Add<TdxSpreadSheetShapeContainer>(40, 20);
  // Replaces the absolute anchoring set by Add, so that the form starts on position choice 2.
  shape->SetAnchorType(TdxSpreadSheetContainerAnchorType::catTwoCell);
  TForm form(*shape, nullptr);
  EXPECT_TRUE(form.rbPosition(2).isChecked());
  // Choice 0 is expressed by releasing both anchor points from their cells. The anchor type stays
  // two-cell, so code that asks how an object is positioned must look at FixedToCell as well as
  // the type.
  form.rbPosition(0).setChecked(true);
  form.Save();
  EXPECT_EQ(shape->AnchorType(), TdxSpreadSheetContainerAnchorType::catTwoCell);
  EXPECT_FALSE(shape->AnchorPoint1().FixedToCell());
  EXPECT_FALSE(shape->AnchorPoint2().FixedToCell());
}

TEST_F(TContainerCustomizationDialogTest, TheTextPageEditsTheTextBox) {
  auto* box = Add<TdxSpreadSheetTextBoxContainer>(80, 40);
  box->TextBox().SetTextAsString(u"old");
  {
    TForm form(*box, nullptr);
    EXPECT_EQ(form.meText().toPlainText(), QStringLiteral("old"));
    form.meText().setPlainText(QStringLiteral("new text"));
    form.cbTextBoxWordWrap().setChecked(true);
    form.Save();
  }
  EXPECT_EQ(box->TextBox().TextAsString(), u"new text");
  EXPECT_TRUE(box->TextBox().WordWrap());
}

// "Resize shape to fit text" on the Text page: on a shown sheet the box takes its text's size on
// OK, one undo step with the text change, which an undo takes back whole.
TEST_F(TContainerCustomizationDialogTest, FittingTheShapeToItsTextResizesTheBoxOnOk) {
  // Fitting needs the sheet to be shown by a widget. As a local it is destroyed before the
  // fixture's Book.
  TdxSpreadSheetWidget widget(Book);
  auto* box = Add<TdxSpreadSheetTextBoxContainer>(80, 40);
  box->TextBox().SetTextAsString(u"old");
  const TSize before = SizeOf(*box);
  // Taken after the text was set to "old", so that setup does not count towards the one step
  // expected from Save.
  const int32_t steps = Book.History().UndoActionCount();
  {
    TForm form(*box, nullptr);
    EXPECT_FALSE(form.cbTextBoxAutoSize().isChecked());
    form.meText().setPlainText(QStringLiteral("A line far longer than the box is wide"));
    form.cbTextBoxAutoSize().setChecked(true);
    EXPECT_EQ(SizeOf(*box), before);  // nothing before OK
    form.Save();
  }
  EXPECT_TRUE(box->TextBox().AutoSize());
  const TSize fitted = SizeOf(*box);
  // The longer text needs more than the 80 units of width, while a single line needs less than the
  // 40 of height, so the fit must grow one side and shrink the other.
  EXPECT_GT(fitted.cx, before.cx);
  EXPECT_LT(fitted.cy, before.cy);  // one line
  EXPECT_EQ(Book.History().UndoActionCount(), steps + 1);
  Book.History().Undo();
  EXPECT_EQ(SizeOf(*box), before);
  EXPECT_EQ(box->TextBox().TextAsString(), u"old");
  EXPECT_FALSE(box->TextBox().AutoSize());
}

// The Text page's Font button: the chosen font reaches the text box on OK only, a cancelled
// choice changes nothing.
TEST_F(TContainerCustomizationDialogTest, TheFontButtonChoosesTheTextsFontWrittenOnOk) {
  auto* box = Add<TdxSpreadSheetTextBoxContainer>(80, 40);
  // Sets a known name and size and an empty style, so the offered font can be compared exactly and
  // bold can come only from the dialog. Charset, pitch and colour keep their current values.
  box->TextBox().Font().ChangeFont(u"Arial", box->TextBox().Font().Charset(), {},
                                   box->TextBox().Font().Pitch(), 10, box->TextBox().Font().Color());
  QFont offered;
  bool answer = true;
  const auto fontDialog = dxSpreadSheetContainerFontDialog();
  // Records the font it is given and then changes it even when the answer is false. The cancelled
  // pass thereby proves that the form goes by the answer and ignores the altered font.
  dxSpreadSheetContainerFontDialog() = [&](QFont& AFont, QWidget*) {
    offered = AFont;
    AFont.setFamily(QStringLiteral("Courier New"));
    AFont.setPointSize(14);
    AFont.setBold(true);
    return answer;
  };
  // The cancelled pass must come first. The accepted one leaves the box with the 14 point font,
  // and a later pass would no longer be offered Arial at 10.
  for (const bool chosen : {false, true}) {
    SCOPED_TRACE(chosen);
    answer = chosen;
    TForm form(*box, nullptr);
    form.btnTextFont().click();
    EXPECT_EQ(offered.family(), QStringLiteral("Arial"));
    EXPECT_EQ(offered.pointSize(), 10);
    EXPECT_EQ(box->TextBox().Font().Name(), u"Arial");  // nothing before OK
    // Save runs in both passes: it is the font choice that is cancelled here, not the form.
    form.Save();
    EXPECT_EQ(box->TextBox().Font().Name(), chosen ? u"Courier New" : u"Arial");
    EXPECT_EQ(box->TextBox().Font().Size(), chosen ? 14 : 10);
    EXPECT_EQ(box->TextBox().Font().Style().Contains(TFontStyle::fsBold), chosen);
  }
  dxSpreadSheetContainerFontDialog() = fontDialog;
}

// A texture is loaded from a picture file and saved as it came, in its own format: the file
// chosen without a suffix gets the picture's; Save is off while no texture is shown, and a file
// that is no picture loads nothing.
TEST_F(TContainerCustomizationDialogTest, ATextureIsLoadedFromAFileAndSavedInItsOwnFormat) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  const QString picture = scratch.filePath(QStringLiteral("tile.png"));
  ASSERT_TRUE(image.save(picture, "PNG"));
  const QString notPicture = scratch.filePath(QStringLiteral("notes.txt"));
  {
    QFile file(notPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture here");
  }
  auto* shape = Add<TdxSpreadSheetShapeContainer>(40, 20);
  QString opened;
  QString suffix;
  const auto openDialog = dxSpreadSheetContainerOpenPictureDialog();
  const auto saveDialog = dxSpreadSheetContainerSavePictureDialog();
  const auto messageBox = dxSpreadSheetDialogMessage();
  // Captures the path by reference, so assigning to opened before a click decides which file that
  // click loads.
  dxSpreadSheetContainerOpenPictureDialog() = [&](QWidget*, const QString&) { return opened; };
  // Returns a name without a suffix on purpose. The form has to append the one it passed in,
  // turning "saved" into "saved.png".
  dxSpreadSheetContainerSavePictureDialog() = [&](QWidget*, const QString&, const QString& ASuffix) {
    suffix = ASuffix;
    return scratch.filePath(QStringLiteral("saved"));
  };
  QStringList messages;
  // Collects messages instead of opening a box that would wait for a user. The failed load must
  // add exactly one.
  dxSpreadSheetDialogMessage() = [&](const QString& AText, QMessageBox::Icon) { messages << AText; };
  {
    TForm form(*shape, nullptr);
    // Fill choice 3 is the texture. Its Save button starts disabled because the shape has no
    // texture yet.
    form.rbFill(3).setChecked(true);
    EXPECT_FALSE(form.btnTextureFillSave().isEnabled());
    opened = notPicture;
    form.btnTextureFillLoad().click();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(form.btnTextureFillSave().isEnabled());
    opened = picture;
    form.btnTextureFillLoad().click();
    ASSERT_TRUE(form.btnTextureFillSave().isEnabled());
    form.btnTextureFillSave().click();
    EXPECT_EQ(suffix, QStringLiteral("png"));
    form.Save();
  }
  QFile original(picture), saved(scratch.filePath(QStringLiteral("saved.png")));
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << "the texture was not saved with its suffix";
  // Equal bytes show that the file's data was kept as loaded. Encoding the image again could give
  // a valid picture with different bytes.
  EXPECT_EQ(saved.readAll(), original.readAll());
  EXPECT_EQ(shape->Shape().Brush().Style(), TdxGPBrushStyle::gpbsTexture);
  // The brush holds the encoded file data, so its length equals the file's size and not that of
  // the 8 by 6 pixels.
  EXPECT_EQ(shape->Shape().Brush().Texture().size(), static_cast<size_t>(QFileInfo(picture).size()));
  // The hooks outlive the test while the lambdas refer to its locals, so the earlier functions are
  // put back before those locals go.
  dxSpreadSheetContainerOpenPictureDialog() = openDialog;
  dxSpreadSheetContainerSavePictureDialog() = saveDialog;
  dxSpreadSheetDialogMessage() = messageBox;
}
