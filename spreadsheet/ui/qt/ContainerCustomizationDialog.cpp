/*
 * Builds a tabbed dialog that edits one drawing object, and writes the edits back after OK. The
 * constructor picks the pages by the object's dynamic type and ends with Load, which copies the
 * object into the widgets; from then on the handlers touch widgets and form fields, and Save,
 * called once the dialog was accepted, writes to the object. The size page holds the delicate
 * part: height, width, scale and crop fields update each other through a shared reference size, a
 * width to height ratio, the last crop margins, a lock flag and a depth counter. File and font
 * choosers sit behind replaceable functions.
 */
#include "spreadsheet/ui/qt/ContainerCustomizationDialog.h"

#include <QBuffer>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/core/Stream.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/SharedImages.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDrawingObjects.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/ui/SpreadSheetContainerActions.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/ui/qt/GradientStopsEdit.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"

namespace {

using AT = TdxSpreadSheetContainerAnchorType;
using R = TdxSpreadSheetContainerRestriction;
// The colour lives on the button itself as a dynamic property under this name, so the icon and the
// value travel together and no form field has to mirror them.
constexpr char kColorProperty[] = "dxColor";
// Upper limit of the size, scale, crop and padding fields; SetSpin cuts larger values down to it.
constexpr int32_t kMaxSize = 1000000;

// Multiplies, then divides, rounding half away from zero; 0 for a zero divisor (a picture with no
// size yet).
int32_t MulDivOrZero(int64_t A, int64_t B, int64_t C) {
  // With a divisor of 200, 100 * 1 / 200 is 0.5 and becomes 1. The zero test has to come before
  // the division.
  return C == 0 ? 0 : platform::MulDivHalfAway(A, B, C);
}

// The range is set at creation because a QSpinBox starts with 0 to 99, and SetSpin clamps to
// whatever range it finds. The parent owns the box.
QSpinBox* NewSpin(QWidget* AParent, int32_t AMin, int32_t AMax, const QString& ASuffix = QString()) {
  auto* spin = new QSpinBox(AParent);
  spin->setRange(AMin, AMax);
  spin->setSuffix(ASuffix);
  return spin;
}

// Clamps in 64 bits before narrowing to int, so a size that turns negative after the crop is taken
// off, say 10 - 30 = -20, shows as 0 in a field that starts at 0. A changed value still emits
// valueChanged; callers that must stay quiet set FLockChangeSize or block the signals.
void SetSpin(QSpinBox& ASpin, int64_t AValue) {
  ASpin.setValue(static_cast<int>(std::clamp<int64_t>(AValue, ASpin.minimum(), ASpin.maximum())));
}

// Draws the colour over a grey and white checkerboard, so that the alpha part can be seen on the
// button.
QIcon ColorGlyph(uint32_t AColor) {
  QPixmap pixmap(18, 18);
  QPainter painter(&pixmap);
  for (int y = 0; y < 18; y += 4)
    for (int x = 0; x < 18; x += 4)
      painter.fillRect(x, y, 4, 4, ((x / 4 + y / 4) % 2 == 0) ? QColor(0xBF, 0xBF, 0xBF) : QColor(Qt::white));
  // fromRgba keeps the alpha, and the painter blends by default: alpha 0 leaves the bare
  // checkerboard, alpha 255 covers it.
  painter.fillRect(0, 0, 18, 18, QColor::fromRgba(static_cast<QRgb>(AColor)));
  painter.setPen(Qt::black);
  // A one pixel pen draws a rectangle one pixel wider and higher than its size, so 17 puts the
  // frame on the last row and column of the 18 pixel image.
  painter.drawRect(0, 0, 17, 17);
  // The painter has to let go of the pixmap before the icon takes it.
  painter.end();
  return QIcon(pixmap);
}

// Starts at colour 0, fully transparent, until Load or a stop selection sets another one. The
// click handler keeps its result on the button only; whoever needs the colour reads it with
// ButtonColor.
QPushButton* NewColorButton(QWidget* AParent) {
  auto* button =
      new QPushButton(dxSpreadSheetDialogText(sdxContainerCustomizationDialogButtonColor), AParent);
  TdxSpreadSheetContainerCustomizationDialogForm::SetButtonColor(*button, 0);
  QObject::connect(button, &QPushButton::clicked, button, [button] {
    const QColor chosen = QColorDialog::getColor(
        QColor::fromRgba(
            static_cast<QRgb>(TdxSpreadSheetContainerCustomizationDialogForm::ButtonColor(*button))),
        button, QString(), QColorDialog::ShowAlphaChannel);
    // A cancelled colour dialog returns an invalid colour, and the button then keeps its old one.
    // rgba() carries the alpha along, which rgb() would set to opaque.
    if (chosen.isValid())
      TdxSpreadSheetContainerCustomizationDialogForm::SetButtonColor(*button, chosen.rgba());
  });
  return button;
}

// The label gets the field's parent, so the field must already have been created on its page. The
// label is not returned: code that needs it later finds it at column 0 of the row. As buddy, the
// field takes the focus from the label's shortcut key.
void AddRow(QGridLayout* ALayout, int ARow, const platform::ResourceString& ALabel, QWidget* AField) {
  auto* label = new QLabel(dxSpreadSheetDialogText(ALabel), AField->parentWidget());
  label->setBuddy(AField);
  ALayout->addWidget(label, ARow, 0);
  ALayout->addWidget(AField, ARow, 1);
}

}  // namespace

// Gives the colour as 0xAARRGGBB; a button without the property yields 0.
uint32_t TdxSpreadSheetContainerCustomizationDialogForm::ButtonColor(const QPushButton& AButton) {
  return AButton.property(kColorProperty).toUInt();
}

// Sets value and icon in one place. Writing the property alone would leave the button showing one
// colour while Save stores another.
void TdxSpreadSheetContainerCustomizationDialogForm::SetButtonColor(QPushButton& AButton, uint32_t AColor) {
  AButton.setProperty(kColorProperty, AColor);
  AButton.setIcon(ColorGlyph(AColor));
}

// The form keeps a reference to the container, which therefore has to outlive it. Pages come first
// and Load last, since Load writes to the widgets that the page builders create.
TdxSpreadSheetContainerCustomizationDialogForm::TdxSpreadSheetContainerCustomizationDialogForm(
    TdxSpreadSheetContainer& AContainer, QWidget* AOwner)
    : QDialog(AOwner), FContainer(AContainer) {
  setWindowTitle(dxSpreadSheetDialogText(sdxContainerCustomizationDialogCaption));
  auto* root = new QVBoxLayout(this);
  FTabs = new QTabWidget(this);
  root->addWidget(FTabs);
  BuildSizePage();
  BuildPropertiesPage();
  // Fill and line widgets exist only for shapes, so Load and Save repeat this test before they use
  // them. The same goes for TextBox() and the text pages.
  if (Shape() != nullptr) {
    FPages.push_back({pgFill, BuildBrushPage(false)});
    FPages.push_back({pgLine, BuildBrushPage(true)});
  }
  if (TextBox() != nullptr) BuildTextPages();
  // Indexed by the page id and not by the tab position, so the order here has to follow the TPage
  // values. A plain picture has fewer tabs but still finds its titles.
  const platform::ResourceString* titles[] = {
      &sdxContainerCustomizationDialogGroupSize,   &sdxContainerCustomizationDialogGroupProperties,
      &sdxContainerCustomizationDialogGroupFill,   &sdxContainerCustomizationDialogLine,
      &sdxContainerCustomizationDialogTextCaption, &sdxContainerCustomizationDialogTextBoxCaption};
  // Tabs are added in the order of FPages, so a tab's index is also its index in FPages;
  // ActivePage and SelectPage depend on that.
  for (const auto& [page, widget] : FPages) FTabs->addTab(widget, dxSpreadSheetDialogText(*titles[page]));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(dxSpreadSheetDialogText(sdxContainerCustomizationDialogButtonOK), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(dxSpreadSheetDialogText(sdxContainerCustomizationDialogButtonCancel), this);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  root->addLayout(buttons);
  // OK merely closes the dialog with Accepted. The object is written by Save, which the caller
  // runs afterwards.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The change handlers are already connected here, which is why Load switches the size handlers
  // off while it fills the fields.
  Load();
}

// Null when the container is not a shape. The cast decides which pages exist and which parts Load
// and Save handle.
TdxSpreadSheetShapeContainer* TdxSpreadSheetContainerCustomizationDialogForm::Shape() const {
  return dynamic_cast<TdxSpreadSheetShapeContainer*>(&FContainer);
}

TdxSpreadSheetPictureContainer* TdxSpreadSheetContainerCustomizationDialogForm::Picture() const {
  return dynamic_cast<TdxSpreadSheetPictureContainer*>(&FContainer);
}

// Returns the text box inside the container, or null for containers without one; the pointer
// belongs to the container.
TdxSpreadSheetCustomTextBox* TdxSpreadSheetContainerCustomizationDialogForm::TextBox() const {
  if (auto* box = dynamic_cast<TdxSpreadSheetCustomTextBoxContainer*>(&FContainer)) return &box->TextBox();
  return nullptr;
}

// Width and height of the picture's image, or 0 by 0 when the container is no picture or has no
// image. Callers have to expect the zeros: the ratio code replaces them by 1, and Reset then keeps
// its former reference size.
TSize TdxSpreadSheetContainerCustomizationDialogForm::ImageSize() const {
  TdxSpreadSheetPictureContainer* picture = Picture();
  if (picture == nullptr || picture->Picture().Image() == nullptr) return TSize{0, 0};
  return TSize{picture->Picture().Image()->Width(), picture->Picture().Image()->Height()};
}

// Lays the page out on fixed grid rows. The code that hides the rotation and the picture rows
// addresses them by number, so a moved or inserted row means changing those numbers too.
void TdxSpreadSheetContainerCustomizationDialogForm::BuildSizePage() {
  auto* page = new QWidget(this);
  auto* layout = new QGridLayout(page);
  // Comments get no rotation field even if they report transform support.
  const bool rotates = FContainer.IsTransformSupported() &&
                       dynamic_cast<TdxSpreadSheetCommentContainer*>(&FContainer) == nullptr;
  FSizeLabel = new QLabel(dxSpreadSheetDialogText(rotates ? sdxContainerCustomizationDialogSizeAndRotate
                                                          : sdxContainerCustomizationDialogSize),
                          page);
  layout->addWidget(FSizeLabel, 0, 0, 1, 2);
  FHeight = NewSpin(page, 0, kMaxSize);
  FWidth = NewSpin(page, 0, kMaxSize);
  FRotation = new QDoubleSpinBox(page);
  FRotation->setRange(-360, 360);
  FRotation->setDecimals(5);
  FRotation->setSuffix(QStringLiteral(" °"));
  AddRow(layout, 1, sdxContainerCustomizationDialogHeight, FHeight);
  AddRow(layout, 2, sdxContainerCustomizationDialogRotation, FRotation);
  AddRow(layout, 3, sdxContainerCustomizationDialogWidth, FWidth);
  // The row is hidden and not left out, so FRotation exists for each container and Load can fill
  // it without a test.
  if (!rotates) {
    FRotation->hide();
    layout->itemAtPosition(2, 0)->widget()->hide();
  }
  layout->addWidget(new QLabel(dxSpreadSheetDialogText(sdxContainerCustomizationDialogScale), page), 4, 0, 1,
                    2);
  FScaleHeight = NewSpin(page, 0, kMaxSize, QStringLiteral(" %"));
  FScaleWidth = NewSpin(page, 0, kMaxSize, QStringLiteral(" %"));
  AddRow(layout, 5, sdxContainerCustomizationDialogScaleHeight, FScaleHeight);
  AddRow(layout, 6, sdxContainerCustomizationDialogScaleWidth, FScaleWidth);
  FLockAspect = new QCheckBox(dxSpreadSheetDialogText(sdxContainerCustomizationDialogLockAspectRatio), page);
  layout->addWidget(FLockAspect, 7, 0, 1, 2);
  FRelative =
      new QCheckBox(dxSpreadSheetDialogText(sdxContainerCustomizationDialogRelativeToPictureSize), page);
  layout->addWidget(FRelative, 8, 0, 1, 2);
  // Left, top, right, bottom: the order of TRect, of FCrop and of CropMargins. Even indexes are
  // thus the horizontal sides and odd ones the vertical sides.
  const platform::ResourceString* crops[] = {
      &sdxContainerCustomizationDialogCropLeft, &sdxContainerCustomizationDialogCropTop,
      &sdxContainerCustomizationDialogCropRight, &sdxContainerCustomizationDialogCropBottom};
  auto* cropLabel = new QLabel(dxSpreadSheetDialogText(sdxContainerCustomizationDialogCropFrom), page);
  layout->addWidget(cropLabel, 9, 0, 1, 2);
  for (int i = 0; i < 4; ++i) {
    FCrop[i] = NewSpin(page, 0, kMaxSize);
    AddRow(layout, 10 + i, *crops[i], FCrop[i]);
  }
  auto* originalLabel =
      new QLabel(dxSpreadSheetDialogText(sdxContainerCustomizationDialogOriginalSize), page);
  layout->addWidget(originalLabel, 14, 0, 1, 2);
  FOriginalSize = new QLabel(page);
  FReset = new QPushButton(dxSpreadSheetDialogText(sdxContainerCustomizationDialogReset), page);
  layout->addWidget(FOriginalSize, 15, 0);
  layout->addWidget(FReset, 15, 1);
  // The rows are hidden but their fields stay at 0. CropMargins then returns zeros for other
  // objects, and the size formulas need no special case for them.
  if (Picture() == nullptr) {
    // Crop, relative size and the original size are the picture's.
    for (int row = 8; row <= 15; ++row)
      for (int column = 0; column < 2; ++column)
        if (QLayoutItem* item = layout->itemAtPosition(row, column))
          if (item->widget() != nullptr) item->widget()->hide();
  }
  // An empty row below the last one takes the spare height, so the fields stay together at the
  // top.
  layout->setRowStretch(16, 1);
  FPages.push_back({pgSize, page});

  // Connected after the whole page is built, because each handler reads several of its fields.
  connect(FHeight, &QSpinBox::valueChanged, this, [this] { HeightChanged(); });
  connect(FWidth, &QSpinBox::valueChanged, this, [this] { WidthChanged(); });
  connect(FScaleHeight, &QSpinBox::valueChanged, this, [this] { ScaleChanged(true); });
  connect(FScaleWidth, &QSpinBox::valueChanged, this, [this] { ScaleChanged(false); });
  // An even index, left or right, changes the width; an odd one, top or bottom, changes the
  // height.
  for (int i = 0; i < 4; ++i)
    connect(FCrop[i], &QSpinBox::valueChanged, this, [this, i] { CropChanged(i % 2 == 0); });
  // The check boxes use clicked and not toggled: setChecked in Load does not emit clicked, so the
  // ratio and reference size worked out there are not replaced.
  connect(FLockAspect, &QCheckBox::clicked, this, [this] { LockAspectClicked(); });
  connect(FRelative, &QCheckBox::clicked, this, [this] { RelativeClicked(); });
  connect(FReset, &QPushButton::clicked, this, [this] { Reset(); });
}

// The index in FPosition carries the meaning that Load and Save rely on: 0 for no cell, 1 for the
// first anchor fixed to its cell, 2 for both. The common parent makes the buttons exclude each
// other.
void TdxSpreadSheetContainerCustomizationDialogForm::BuildPropertiesPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(dxSpreadSheetDialogText(sdxContainerCustomizationDialogPositioning), page));
  const platform::ResourceString* texts[] = {&sdxContainerCustomizationDialogAbsolute,
                                             &sdxContainerCustomizationDialogOneCells,
                                             &sdxContainerCustomizationDialogTwoCells};
  for (int i = 0; i < 3; ++i) {
    FPosition[i] = new QRadioButton(dxSpreadSheetDialogText(*texts[i]), page);
    layout->addWidget(FPosition[i]);
  }
  layout->addStretch();
  FPages.push_back({pgProperties, page});
}

// Builds the fill page or the line page from the same code; ALine picks which members receive the
// widgets. Radio button and group share an index: 0 none, 1 solid, 2 gradient, 3 texture. Index 0
// has no group, and the line page has no index 3. The caller adds the returned page to FPages.
QWidget* TdxSpreadSheetContainerCustomizationDialogForm::BuildBrushPage(bool ALine) {
  const bool comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(&FContainer) != nullptr;
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  QRadioButton** radios = ALine ? FLine : FFill;
  QWidget** groups = ALine ? FLineGroups : FFillGroups;
  const platform::ResourceString* fillTexts[] = {
      &sdxContainerCustomizationDialogNoFill, &sdxContainerCustomizationDialogSolidFill,
      &sdxContainerCustomizationDialogGradientFill, &sdxContainerCustomizationDialogTextureFill};
  const platform::ResourceString* lineTexts[] = {&sdxContainerCustomizationDialogNoLine,
                                                 &sdxContainerCustomizationDialogSolidLine,
                                                 &sdxContainerCustomizationDialogGradientLine};
  // The radio buttons get a parent of their own, which makes them one exclusive set and lets a
  // single hide() remove them all.
  auto* types = new QWidget(page);
  auto* typesLayout = new QVBoxLayout(types);
  typesLayout->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < (ALine ? 3 : 4); ++i) {
    radios[i] = new QRadioButton(dxSpreadSheetDialogText(ALine ? *lineTexts[i] : *fillTexts[i]), types);
    typesLayout->addWidget(radios[i]);
    // toggled also fires when code checks a button, so loading a brush switches the groups as a
    // click does. It fires for the button going off as well as for the one going on, and the
    // update copes with being run twice.
    connect(radios[i], &QRadioButton::toggled, this,
            [this, ALine] { ALine ? UpdateLineGroups() : UpdateFillGroups(); });
  }
  layout->addWidget(types);
  if (ALine) {
    FLineTypes = types;
    // A comment's outline type can't be chosen. LoadBrush looks at this hidden state and then
    // selects the solid type.
    if (comment) types->hide();
    FLineStyleRow = new QWidget(page);
    auto* row = new QGridLayout(FLineStyleRow);
    row->setContentsMargins(0, 0, 0, 0);
    FLineStyle = new QComboBox(FLineStyleRow);
    // The item's index is cast to and from TdxGPPenStyle, so the items have to stay in the order
    // of that enum.
    for (const platform::ResourceString* text :
         {&sdxPenStyleSolid, &sdxPenStyleDash, &sdxPenStyleDot, &sdxPenStyleDashDot, &sdxPenStyleDashDotDot})
      FLineStyle->addItem(dxSpreadSheetDialogText(*text));
    FLineWidth = new QDoubleSpinBox(FLineStyleRow);
    FLineWidth->setRange(0, 1000);
    FLineWidth->setDecimals(2);
    AddRow(row, 0, sdxContainerCustomizationDialogLineStyle, FLineStyle);
    AddRow(row, 1, sdxContainerCustomizationDialogLineWidth, FLineWidth);
    layout->addWidget(FLineStyleRow);
  }
  // Solid: a colour button.
  groups[1] = new QWidget(page);
  {
    auto* solid = new QHBoxLayout(groups[1]);
    solid->setContentsMargins(0, 0, 0, 0);
    // A reference to the member pointer: assigning through it fills FLineColor or FFillColor
    // itself.
    QPushButton*& color = ALine ? FLineColor : FFillColor;
    color = NewColorButton(groups[1]);
    solid->addWidget(color);
    solid->addStretch();
  }
  layout->addWidget(groups[1]);
  // Gradient: direction, stops and their buttons.
  groups[2] = new QWidget(page);
  {
    auto* gradient = new QGridLayout(groups[2]);
    gradient->setContentsMargins(0, 0, 0, 0);
    QComboBox*& direction = ALine ? FLineDirection : FFillDirection;
    direction = new QComboBox(groups[2]);
    // Here too the index stands for the enum value, that of TdxGPBrushGradientMode; LoadBrush and
    // SaveBrush cast it directly.
    for (const platform::ResourceString* text :
         {&sdxGradientModeHorizontal, &sdxGradientModeVertical, &sdxGradientModeForwardDiagonal,
          &sdxGradientModeBackwardDiagonal})
      direction->addItem(dxSpreadSheetDialogText(*text));
    AddRow(gradient, 0, sdxContainerCustomizationDialogDirection, direction);
    TdxSpreadSheetGradientStopsEdit*& stops = ALine ? FLineStops : FFillStops;
    stops = new TdxSpreadSheetGradientStopsEdit(groups[2]);
    stops->setFixedHeight(20);
    AddRow(gradient, 1, sdxContainerCustomizationDialogStops, stops);
    auto* buttons = new QHBoxLayout;
    QPushButton*& stopColor = ALine ? FLineStopColor : FFillStopColor;
    QPushButton*& add = ALine ? FLineAdd : FFillAdd;
    QPushButton*& remove = ALine ? FLineRemove : FFillRemove;
    // NewColorButton connects its own click handler now, ahead of the one added further down. Qt
    // runs slots in the order of connection, so the colour dialog has finished before the stop
    // reads the button. After a cancelled dialog the stop just gets back the colour it had.
    stopColor = NewColorButton(groups[2]);
    add = new QPushButton(dxSpreadSheetDialogText(sdxContainerCustomizationDialogButtonAdd), groups[2]);
    remove = new QPushButton(dxSpreadSheetDialogText(sdxContainerCustomizationDialogButtonRemove), groups[2]);
    buttons->addWidget(stopColor);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    gradient->addLayout(buttons, 2, 1);
    // A comment's fill has a fixed set of stops: they can be recoloured, but not added or removed.
    // Load sets the same limit in the stops editor.
    if (comment && !ALine) {
      add->hide();
      remove->hide();
    }
    // The handlers run long after this call, so they hold copies of the pointers. The three
    // widgets share the parent groups[2] and so live equally long.
    TdxSpreadSheetGradientStopsEdit* editor = stops;
    QPushButton* colorButton = stopColor;
    QPushButton* removeButton = remove;
    // Carries the editor's selection over to the buttons. Without a selected stop the index is
    // negative, and there is nothing to recolour or remove.
    auto selectionChanged = [editor, colorButton, removeButton] {
      const bool selected = editor->SelectedStopIndex() >= 0;
      SetButtonColor(*colorButton, editor->SelectedStopColor());
      colorButton->setEnabled(selected);
      removeButton->setEnabled(selected);
    };
    stops->OnSelectionChanged = selectionChanged;
    // A double click goes through the colour button, so both ways of recolouring a stop share one
    // path. The button is disabled while no stop is selected.
    stops->OnDblClick = [colorButton] {
      if (colorButton->isEnabled()) colorButton->click();
    };
    // Run once by hand to give the buttons their first state, before the editor reports any
    // selection.
    selectionChanged();
    connect(add, &QPushButton::clicked, editor, [editor] { editor->Add(); });
    connect(remove, &QPushButton::clicked, editor, [editor] { editor->DeleteSelected(); });
    // The colour button's dialog ends with the button's new colour: the selected stop takes it.
    connect(colorButton, &QPushButton::clicked, editor,
            [editor, colorButton] { editor->SetSelectedStopColor(ButtonColor(*colorButton)); });
  }
  layout->addWidget(groups[2]);
  // Only a fill can have a texture; LoadBrush shows a textured line as solid.
  if (!ALine) {
    groups[3] = new QWidget(page);
    auto* texture = new QHBoxLayout(groups[3]);
    texture->setContentsMargins(0, 0, 0, 0);
    FTexturePreview = new QLabel(groups[3]);
    FTexturePreview->setFixedSize(64, 64);
    FTexturePreview->setFrameShape(QFrame::Box);
    FTextureLoad =
        new QPushButton(dxSpreadSheetDialogText(sdxContainerCustomizationDialogButtonLoad), groups[3]);
    FTextureSave =
        new QPushButton(dxSpreadSheetDialogText(sdxContainerCustomizationDialogButtonSave), groups[3]);
    texture->addWidget(FTexturePreview);
    texture->addWidget(FTextureLoad);
    texture->addWidget(FTextureSave);
    texture->addStretch();
    connect(FTextureLoad, &QPushButton::clicked, this, [this] { LoadTexture(); });
    connect(FTextureSave, &QPushButton::clicked, this, [this] { SaveTexture(); });
    layout->addWidget(groups[3]);
  }
  layout->addStretch();
  return page;
}

// Adds two pages, the text with its font and the box settings. Called only when TextBox() is not
// null.
void TdxSpreadSheetContainerCustomizationDialogForm::BuildTextPages() {
  auto* text = new QWidget(this);
  auto* textLayout = new QVBoxLayout(text);
  FText = new QPlainTextEdit(text);
  FText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  textLayout->addWidget(FText);
  FTextFont = new QPushButton(dxSpreadSheetDialogText(sdxContainerCustomizationDialogTextButtonFont), text);
  auto* fontRow = new QHBoxLayout;
  fontRow->addStretch();
  fontRow->addWidget(FTextFont);
  textLayout->addLayout(fontRow);
  // The dialog works on a copy, so cancelling leaves FFont as it was. FFontChanged tells Save that
  // the user really picked a font.
  connect(FTextFont, &QPushButton::clicked, this, [this] {
    QFont font = FFont;
    if (!dxSpreadSheetContainerFontDialog()(font, this)) return;
    FFont = font;
    FFontChanged = true;
  });
  FPages.push_back({pgText, text});

  auto* box = new QWidget(this);
  auto* layout = new QGridLayout(box);
  layout->addWidget(new QLabel(dxSpreadSheetDialogText(sdxContainerCustomizationDialogTextBoxAlignment), box),
                    0, 0, 1, 2);
  // The lists carry the enum value as item data because their order is one of display. Load looks
  // the item up by that value and Save reads it back, so items can be reordered freely here.
  FHorzAlign = new QComboBox(box);
  FHorzAlign->addItem(dxSpreadSheetDialogText(sdxContainerCustomizationDialogTextBoxAlignmentLeft),
                      static_cast<int>(TAlignment::taLeftJustify));
  FHorzAlign->addItem(dxSpreadSheetDialogText(sdxContainerCustomizationDialogTextBoxAlignmentRight),
                      static_cast<int>(TAlignment::taRightJustify));
  FHorzAlign->addItem(dxSpreadSheetDialogText(sdxContainerCustomizationDialogTextBoxAlignmentCenter),
                      static_cast<int>(TAlignment::taCenter));
  FVertAlign = new QComboBox(box);
  FVertAlign->addItem(dxSpreadSheetDialogText(sdxContainerCustomizationDialogTextBoxAlignmentTop),
                      static_cast<int>(TVerticalAlignment::taAlignTop));
  FVertAlign->addItem(dxSpreadSheetDialogText(sdxContainerCustomizationDialogTextBoxAlignmentBottom),
                      static_cast<int>(TVerticalAlignment::taAlignBottom));
  FVertAlign->addItem(dxSpreadSheetDialogText(sdxContainerCustomizationDialogTextBoxAlignmentCenter),
                      static_cast<int>(TVerticalAlignment::taVerticalCenter));
  AddRow(layout, 1, sdxContainerCustomizationDialogTextBoxHorizontal, FHorzAlign);
  AddRow(layout, 2, sdxContainerCustomizationDialogTextBoxVertical, FVertAlign);
  layout->addWidget(new QLabel(dxSpreadSheetDialogText(sdxContainerCustomizationDialogTextBoxPadding), box),
                    3, 0, 1, 2);
  // The padding sides reuse the crop captions, again in TRect order; Load and Save index FPadding
  // accordingly.
  const platform::ResourceString* sides[] = {
      &sdxContainerCustomizationDialogCropLeft, &sdxContainerCustomizationDialogCropTop,
      &sdxContainerCustomizationDialogCropRight, &sdxContainerCustomizationDialogCropBottom};
  for (int i = 0; i < 4; ++i) {
    FPadding[i] = NewSpin(box, 0, kMaxSize);
    AddRow(layout, 4 + i, *sides[i], FPadding[i]);
  }
  FAutoSize = new QCheckBox(dxSpreadSheetDialogText(sdxContainerCustomizationDialogTextBoxAutoSize), box);
  FWordWrap = new QCheckBox(dxSpreadSheetDialogText(sdxContainerCustomizationDialogTextBoxWordWrap), box);
  layout->addWidget(FAutoSize, 8, 0, 1, 2);
  layout->addWidget(FWordWrap, 9, 0, 1, 2);
  // Word wrap belongs to TdxSpreadSheetTextBox alone. For other text boxes the check box is
  // hidden, and Load and Save skip it by the same cast.
  if (dynamic_cast<TdxSpreadSheetTextBox*>(TextBox()) == nullptr) FWordWrap->hide();
  layout->setRowStretch(10, 1);
  FPages.push_back({pgTextBox, box});
}

// Page ids in tab order, which shows which pages this container has been given.
std::vector<TdxSpreadSheetContainerCustomizationDialogForm::TPage>
TdxSpreadSheetContainerCustomizationDialogForm::Pages() const {
  std::vector<TPage> result;
  for (const auto& entry : FPages) result.push_back(entry.first);
  return result;
}

TdxSpreadSheetContainerCustomizationDialogForm::TPage
TdxSpreadSheetContainerCustomizationDialogForm::ActivePage() const {
  // QTabWidget reports -1 when no tab is current; the size page is the answer then.
  const int index = FTabs->currentIndex();
  return index >= 0 && index < static_cast<int>(FPages.size()) ? FPages[static_cast<size_t>(index)].first
                                                               : pgSize;
}

// A negative page asks for the default: the text for a text box, the size for anything else. A
// page that this container lacks matches nothing, and the current tab stays.
void TdxSpreadSheetContainerCustomizationDialogForm::SelectPage(int32_t APage) {
  if (APage < 0) APage = TextBox() != nullptr ? pgText : pgSize;
  for (size_t i = 0; i < FPages.size(); ++i)
    if (FPages[i].first == APage) FTabs->setCurrentIndex(static_cast<int>(i));
  // Tested on the page really shown, not on the one asked for. With the cursor at the end, typing
  // goes on after the existing text.
  if (ActivePage() == pgText && FText != nullptr) {
    FText->setFocus();
    FText->moveCursor(QTextCursor::End);
  }
}

// Fills the widgets from the object. In the size part the order counts: the crop fields come
// before the remembered margins, and the size fields before the ratio, since each later value is
// read from the earlier widgets.
void TdxSpreadSheetContainerCustomizationDialogForm::Load() {
  // Positioning.
  const bool fixed1 = FContainer.AnchorPoint1().FixedToCell(),
             fixed2 = FContainer.AnchorPoint2().FixedToCell();
  // The radio index follows from anchor type and cell flags. A two cell object with both anchors
  // fixed gives 2, with just the first fixed 1, and with the first one free 0, whatever the second
  // says. Anchor types other than these two stay at 0.
  int position = 0;
  if (FContainer.AnchorType() == AT::catOneCell)
    position = fixed1 ? 1 : 0;
  else if (FContainer.AnchorType() == AT::catTwoCell)
    position = !fixed1 ? 0 : fixed2 ? 2 : 1;
  FPosition[position]->setChecked(true);

  // Size.
  FLockChangeSize = true;
  // The size handlers are locked from here until the scale fields are set. Otherwise the first
  // size written would already recalculate the other one with a ratio that isn't loaded yet.
  FRotation->setValue(FContainer.Transform().RotationAngle());
  const TRect bounds = FContainer.Calculator().CalculateBounds();
  SetSpin(*FHeight, bounds.Bottom - bounds.Top);
  SetSpin(*FWidth, bounds.Right - bounds.Left);
  // The reference is the size that counts as 100 %, without cropping, so a picture's crop margins
  // are added below. A height of 80 with 10 cropped at top and bottom gives 100; at 100 % the
  // scale formula takes the 20 off again and returns 80.
  FRefHeight = bounds.Bottom - bounds.Top;
  FRefWidth = bounds.Right - bounds.Left;
  if (TdxSpreadSheetPictureContainer* picture = Picture()) {
    const TRect crop = picture->Picture().CropMargins();
    SetSpin(*FCrop[0], crop.Left);
    SetSpin(*FCrop[1], crop.Top);
    SetSpin(*FCrop[2], crop.Right);
    SetSpin(*FCrop[3], crop.Bottom);
    FRefHeight += crop.Top + crop.Bottom;
    FRefWidth += crop.Left + crop.Right;
    FRelative->setChecked(picture->RelativeResize());
    // The format arguments are height first, then width.
    const TSize image = ImageSize();
    FOriginalSize->setText(dxSpreadSheetDialogString(
        platform::Format(platform::GetResourceString(sdxContainerCustomizationDialogOriginalSizeFormatString),
                         {image.cy, image.cx})));
  }
  // Starting point for CropChanged, which works with the difference to the margins before.
  FPrevCropMargins = CropMargins();
  FLockAspect->setChecked(FContainer.Restrictions().Contains(R::crNoChangeAspectUsingCornerHandles));
  // Width to height as a fraction. Both parts are at least 1, because either can become the
  // divisor, depending on which field is edited.
  FScaleNumerator = std::max(1, FWidth->value());
  FScaleDenominator = std::max(1, FHeight->value());
  SetSpin(*FScaleHeight, 100);
  SetSpin(*FScaleWidth, 100);
  FLockChangeSize = false;

  if (TdxSpreadSheetShapeContainer* shape = Shape()) {
    const bool comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(&FContainer) != nullptr;
    // For a comment the stops are fixed, so two are put in at the ends, 0 and 1, to have something
    // to colour. Other shapes start without stops and get them from the brush or the user.
    FFillStops->SetAllowModifySchema(!comment);
    FFillStops->SetPoints(comment ? TdxSpreadSheetGradientStopsEdit::TPoints{{0.0f, 0}, {1.0f, 0}}
                                  : TdxSpreadSheetGradientStopsEdit::TPoints{});
    LoadBrush(shape->Shape().Brush(), false);
    TdxGPPen& pen = shape->Shape().Pen();
    FLineWidth->setValue(pen.Width());
    FLineStyle->setCurrentIndex(static_cast<int>(pen.Style()));
    LoadBrush(pen.Brush(), true);
  }
  if (TdxSpreadSheetCustomTextBox* box = TextBox()) {
    FText->setPlainText(dxSpreadSheetDialogString(box->TextAsString()));
    const TdxSpreadSheetTextBoxFont& font = box->Font();
    FFont = QFont(dxSpreadSheetDialogString(font.Name()));
    // QFont doesn't accept a point size of 0 or less, hence the minimum of 1.
    FFont.setPointSize(std::max(1, font.Size()));
    FFont.setBold(font.Style().Contains(TFontStyle::fsBold));
    FFont.setItalic(font.Style().Contains(TFontStyle::fsItalic));
    FFont.setUnderline(font.Style().Contains(TFontStyle::fsUnderline));
    FFont.setStrikeOut(font.Style().Contains(TFontStyle::fsStrikeOut));
    // Loading a font doesn't count as choosing one.
    FFontChanged = false;
    FHorzAlign->setCurrentIndex(FHorzAlign->findData(static_cast<int>(box->AlignHorz())));
    FVertAlign->setCurrentIndex(FVertAlign->findData(static_cast<int>(box->AlignVert())));
    const TRect offsets = box->ContentOffsets();
    SetSpin(*FPadding[0], offsets.Left);
    SetSpin(*FPadding[1], offsets.Top);
    SetSpin(*FPadding[2], offsets.Right);
    SetSpin(*FPadding[3], offsets.Bottom);
    FAutoSize->setChecked(box->AutoSize());
    if (auto* text = dynamic_cast<TdxSpreadSheetTextBox*>(box)) FWordWrap->setChecked(text->WordWrap());
  }
}

// Shows one brush on the fill or line page. Only the parts that fit the brush's style are loaded;
// the other groups keep their defaults until the user picks them.
void TdxSpreadSheetContainerCustomizationDialogForm::LoadBrush(const TdxGPBrush& ABrush, bool ALine) {
  QRadioButton** radios = ALine ? FLine : FFill;
  const TdxGPBrushStyle style = ABrush.Style();
  int index = style == TdxGPBrushStyle::gpbsClear      ? 0
              : style == TdxGPBrushStyle::gpbsSolid    ? 1
              : style == TdxGPBrushStyle::gpbsGradient ? 2
                                                       : 3;
  // The line page has no texture button, so a textured pen appears as solid.
  if (ALine && index == 3) index = 1;
  // When the types are hidden, the solid button is checked whatever the style, and Save will write
  // the pen's brush as solid.
  if (ALine && FLineTypes->isHidden()) index = 1;
  radios[index]->setChecked(true);
  // Loaded for each style, so that a switch to solid begins with the brush's own colour.
  SetButtonColor(ALine ? *FLineColor : *FFillColor, ABrush.Color());
  if (style == TdxGPBrushStyle::gpbsGradient) {
    (ALine ? FLineDirection : FFillDirection)->setCurrentIndex(static_cast<int>(ABrush.GradientMode()));
    // An empty list would wipe out the two stops that Load put in for a comment's fill, where the
    // user could not add new ones. It is passed on in the other cases.
    if (!ABrush.GradientPoints().empty() || ALine || FFillStops->AllowModifySchema())
      (ALine ? FLineStops : FFillStops)->SetPoints(ABrush.GradientPoints());
  }
  // The bytes are kept even if they can't be decoded for the preview; Save can then write back the
  // same texture.
  if (!ALine && style == TdxGPBrushStyle::gpbsTexture) {
    FTexture = ABrush.Texture();
    QPixmap pixmap;
    if (pixmap.loadFromData(FTexture.data(), static_cast<uint>(FTexture.size())))
      FTexturePreview->setPixmap(pixmap.scaled(64, 64, Qt::KeepAspectRatio));
  }
  // Called in addition to the toggled signal, because the texture arrives after the radio button
  // was checked and the Save button depends on it.
  ALine ? UpdateLineGroups() : UpdateFillGroups();
}

// Starts at 1, as "no fill" has no group to show.
void TdxSpreadSheetContainerCustomizationDialogForm::UpdateFillGroups() {
  for (int i = 1; i < 4; ++i)
    if (FFillGroups[i] != nullptr) FFillGroups[i]->setVisible(FFill[i]->isChecked());
  UpdateTextureSave();
}

// Saving needs both the texture type selected and bytes to write, so this runs after a change of
// type and after a picture was loaded.
void TdxSpreadSheetContainerCustomizationDialogForm::UpdateTextureSave() {
  if (FTextureSave != nullptr) FTextureSave->setEnabled(FFill[3]->isChecked() && !FTexture.empty());
}

// Takes a new texture into the form only; the brush gets it in SaveBrush.
void TdxSpreadSheetContainerCustomizationDialogForm::LoadTexture() {
  const QString file = dxSpreadSheetContainerOpenPictureDialog()(this, dxSpreadSheetPictureFileFilter());
  if (file.isEmpty()) return;
  try {
    // If reading the file throws, the assignment doesn't take place, and the former texture and
    // preview remain.
    FTexture = dxSpreadSheetLoadPictureFile(dxSpreadSheetDialogFromQString(file));
    QPixmap pixmap;
    pixmap.loadFromData(FTexture.data(), static_cast<uint>(FTexture.size()));
    FTexturePreview->setPixmap(pixmap.scaled(64, 64, Qt::KeepAspectRatio));
  } catch (const platform::Exception& AError) {
    dxSpreadSheetShowDialogMessage(dxSpreadSheetDialogString(AError.Message()), QMessageBox::Critical);
  }
  UpdateTextureSave();
}

// Writes the texture's bytes to a file that the user chooses. No conversion takes place.
void TdxSpreadSheetContainerCustomizationDialogForm::SaveTexture() {
  if (FTexture.empty()) return;
  // The picture is written as it came, in its own format: the file takes that format's suffix.
  QByteArray bytes(reinterpret_cast<const char*>(FTexture.data()), static_cast<qsizetype>(FTexture.size()));
  // QImageReader recognises the format from the content, which it reads through an open device.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QString suffix = QString::fromLatin1(QImageReader::imageFormat(&buffer)).toLower();
  // Unrecognised content still needs a suffix for the file name; the bytes stay as they are.
  if (suffix.isEmpty()) suffix = QStringLiteral("png");
  // The caption names the format in capitals and the mask uses the small letters: for jpeg, JPEG
  // replaces %s and the mask is (*.jpeg).
  const QString filter = QStringLiteral("%1 (*.%2)")
                             .arg(dxSpreadSheetDialogText(sdxSpreadSheetPictureOfKindFilter)
                                      .replace(QStringLiteral("%s"), suffix.toUpper()),
                                  suffix);
  QString file = dxSpreadSheetContainerSavePictureDialog()(this, filter, suffix);
  if (file.isEmpty()) return;
  // Covers a chooser that doesn't add the suffix itself: "wall" becomes "wall.png", while
  // "wall.bmp" is left alone.
  if (QFileInfo(file).suffix().isEmpty()) file += QLatin1Char('.') + suffix;
  try {
    platform::SafeFileWriter writer(dxSpreadSheetDialogFromQString(file));
    writer.Stream().WriteBuffer(FTexture.data(), FTexture.size());
    // Comes after the complete write, so an exception from WriteBuffer skips it and ends in the
    // message below.
    writer.Commit();
  } catch (const platform::Exception& AError) {
    dxSpreadSheetShowDialogMessage(dxSpreadSheetDialogString(AError.Message()), QMessageBox::Critical);
  }
}

// Returns a reference to a static function object, so assigning to it replaces the dialog for all
// later calls. A replacement has to keep the contract: change the font and return true, or return
// false on cancel.
std::function<bool(QFont&, QWidget*)>& dxSpreadSheetContainerFontDialog() {
  static std::function<bool(QFont&, QWidget*)> dialog = [](QFont& AFont, QWidget* AParent) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, AFont, AParent);
    if (ok) AFont = chosen;
    return ok;
  };
  return dialog;
}

// Replaceable in the same way. The callers take an empty string as a cancelled dialog.
std::function<QString(QWidget*, const QString&)>& dxSpreadSheetContainerOpenPictureDialog() {
  static std::function<QString(QWidget*, const QString&)> dialog = [](QWidget* AParent,
                                                                      const QString& AFilter) {
    return dxSpreadSheetChooseFileToOpen(AParent, QString(), AFilter);
  };
  return dialog;
}

// Gets the suffix separately from the filter, so that the file dialog can complete a name typed
// without one.
std::function<QString(QWidget*, const QString&, const QString&)>& dxSpreadSheetContainerSavePictureDialog() {
  static std::function<QString(QWidget*, const QString&, const QString&)> dialog =
      [](QWidget* AParent, const QString& AFilter, const QString& ASuffix) {
        QFileDialog chooser(AParent, QString(), QString(), AFilter);
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        dxSpreadSheetFitFileDialogColumns(chooser);
        chooser.setDefaultSuffix(ASuffix);
        return chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()
                   ? chooser.selectedFiles().first()
                   : QString();
      };
  return dialog;
}

// Style and width apply to solid and gradient lines alike, so their row disappears only for "no
// line".
void TdxSpreadSheetContainerCustomizationDialogForm::UpdateLineGroups() {
  FLineStyleRow->setVisible(!FLine[0]->isChecked());
  for (int i = 1; i < 3; ++i) FLineGroups[i]->setVisible(FLine[i]->isChecked());
}

// Reads the fields and not the picture, so the handlers calculate with margins that haven't been
// saved yet.
TRect TdxSpreadSheetContainerCustomizationDialogForm::CropMargins() const {
  return TRect{FCrop[0]->value(), FCrop[1]->value(), FCrop[2]->value(), FCrop[3]->value()};
}

// Updates the width, if the aspect is locked, and the height's percentage. FSizeDepth is 1 for a
// direct change and 2 when WidthChanged caused it. Only depth 1 passes the change on; otherwise
// the two fields would keep correcting each other's rounding.
void TdxSpreadSheetContainerCustomizationDialogForm::HeightChanged() {
  if (FLockChangeSize) return;
  const TRect c = CropMargins();
  ++FSizeDepth;
  // The ratio applies to the uncropped size. At 200:100, with a height of 50 and 5 cropped at top
  // and bottom, (50 + 10) * 200 / 100 = 120; with 10 cropped left and right, the width becomes
  // 100.
  if (FLockAspect->isChecked() && FSizeDepth == 1)
    SetSpin(*FWidth, MulDivOrZero(FHeight->value() + c.Top + c.Bottom, FScaleNumerator, FScaleDenominator) -
                         c.Left - c.Right);
  // The scale field isn't rewritten while it has the focus, since that would change the number
  // under the user's typing.
  if (!FScaleHeight->hasFocus() && FSizeDepth <= 2) {
    // Without the block, the rounded percentage would come back through ScaleChanged and alter the
    // height. For a reference of 300 and a height of 100 it shows 33 %, and 33 % of 300 is 99.
    const QSignalBlocker block(FScaleHeight);
    SetSpin(*FScaleHeight, MulDivOrZero(100, FHeight->value() + c.Top + c.Bottom, FRefHeight));
  }
  --FSizeDepth;
}

// The mirror image of HeightChanged: the fraction is turned over, and the crop margins swap their
// roles.
void TdxSpreadSheetContainerCustomizationDialogForm::WidthChanged() {
  if (FLockChangeSize) return;
  const TRect c = CropMargins();
  ++FSizeDepth;
  if (FLockAspect->isChecked() && FSizeDepth == 1)
    SetSpin(*FHeight, MulDivOrZero(FWidth->value() + c.Left + c.Right, FScaleDenominator, FScaleNumerator) -
                          c.Top - c.Bottom);
  // Depth 2 is let through, so the width's percentage also follows when the width was changed by
  // the aspect lock. A reference width of 0 gives 0 %.
  if (!FScaleWidth->hasFocus() && FSizeDepth <= 2) {
    const QSignalBlocker block(FScaleWidth);
    SetSpin(*FScaleWidth, MulDivOrZero(100, FWidth->value() + c.Left + c.Right, FRefWidth));
  }
  --FSizeDepth;
}

// The percentage applies to the uncropped reference size, and the crop is taken off afterwards: 50
// % of 200, with 10 cropped on both sides, gives 80. Setting the size field runs its own handler,
// which carries the change to the other dimension if the aspect is locked.
void TdxSpreadSheetContainerCustomizationDialogForm::ScaleChanged(bool AHeight) {
  if (FLockChangeSize) return;
  const TRect c = CropMargins();
  if (AHeight)
    SetSpin(*FHeight, MulDivOrZero(FRefHeight, FScaleHeight->value(), 100) - c.Top - c.Bottom);
  else
    SetSpin(*FWidth, MulDivOrZero(FRefWidth, FScaleWidth->value(), 100) - c.Left - c.Right);
}

// Cropping makes the object smaller by the same amount and leaves its scale alone: at a width of
// 100, raising the left margin from 0 to 15 gives 100 + 0 - 15 = 85. Size plus margins stays 100,
// the figure from which the percentage is calculated.
void TdxSpreadSheetContainerCustomizationDialogForm::CropChanged(bool AHorizontal) {
  const TRect c = CropMargins();
  // The focus tells an edit by the user from values set by code, which bring their own sizes
  // along.
  const bool focused =
      std::any_of(std::begin(FCrop), std::end(FCrop), [](QSpinBox* S) { return S->hasFocus(); });
  if (!FLockChangeSize && focused) {
    if (AHorizontal)
      SetSpin(*FWidth,
              FWidth->value() + (FPrevCropMargins.Left + FPrevCropMargins.Right) - (c.Left + c.Right));
    else
      SetSpin(*FHeight,
              FHeight->value() + (FPrevCropMargins.Top + FPrevCropMargins.Bottom) - (c.Top + c.Bottom));
  }
  // Also taken over when the size was left alone, so that the next edit is measured from the
  // margins now shown.
  FPrevCropMargins = c;
}

void TdxSpreadSheetContainerCustomizationDialogForm::LockAspectClicked() {
  // The ratio is taken now; the object's aspect lock itself is written on OK, inside its undo
  // step, so that Cancel leaves the object as it was.
  if (!FRelative->isChecked() || Picture() == nullptr) {
    // Without the relative option, or for an object that is no picture, the ratio comes from the
    // sizes now in the fields, edited or not.
    FScaleNumerator = FWidth->value();
    FScaleDenominator = FHeight->value();
  } else {
    // Relative to the original, the ratio is that of the image itself; without an image it falls
    // back to 1:1.
    const TSize image = ImageSize();
    FScaleNumerator = image.cx > 0 ? image.cx : 1;
    FScaleDenominator = image.cy > 0 ? image.cy : 1;
  }
  // The fields allow 0, and a zero divisor would turn the other dimension into 0.
  if (FScaleNumerator <= 0) FScaleNumerator = 1;
  if (FScaleDenominator <= 0) FScaleDenominator = 1;
}

// Changes what 100 % means, the image's own size or the object's, and then brings the other fields
// into line.
void TdxSpreadSheetContainerCustomizationDialogForm::RelativeClicked() {
  if (FRelative->isChecked()) {
    const TSize image = ImageSize();
    FRefWidth = image.cx;
    FRefHeight = image.cy;
  } else {
    const TRect bounds = FContainer.Calculator().CalculateBounds();
    // Bounds and crop both come from the stored object. Mixing its bounds with edited margins from
    // the fields would give a size that never existed.
    const TRect crop = Picture() != nullptr ? Picture()->Picture().CropMargins() : TRect{0, 0, 0, 0};
    FRefWidth = bounds.Right - bounds.Left + crop.Left + crop.Right;
    FRefHeight = bounds.Bottom - bounds.Top + crop.Top + crop.Bottom;
  }
  // The new ratio has to be in place before the handlers use it. They are called directly because
  // the size fields themselves haven't changed and send no signal. With the aspect locked, the
  // width follows the height here; without the lock only the percentages change.
  LockAspectClicked();
  HeightChanged();
  WidthChanged();
}

// Returns the fields to the uncropped, unrotated size at 100 %. The object itself isn't touched
// before OK.
void TdxSpreadSheetContainerCustomizationDialogForm::Reset() {
  for (QSpinBox* crop : FCrop) SetSpin(*crop, 0);
  // Locked, so that setting the height doesn't drag the width along by the old ratio, nor the
  // scale fields the sizes.
  FLockChangeSize = true;
  const TSize image = ImageSize();
  // Without an image the reference size from before stays, and the object goes back to that.
  if (image.cx > 0 || image.cy > 0) {
    FRefWidth = image.cx;
    FRefHeight = image.cy;
  }
  SetSpin(*FHeight, FRefHeight);
  SetSpin(*FWidth, FRefWidth);
  SetSpin(*FScaleHeight, 100);
  SetSpin(*FScaleWidth, 100);
  FRotation->setValue(0);
  FLockChangeSize = false;
}

// Writes the selected type to the brush. A texture without data or a gradient without stops falls
// through to the last branch and clears the brush. ALine is tested before the fourth button is
// read, because the line page creates just three.
void TdxSpreadSheetContainerCustomizationDialogForm::SaveBrush(TdxGPBrush& ABrush, bool ALine) {
  QRadioButton** radios = ALine ? FLine : FFill;
  TdxSpreadSheetGradientStopsEdit& stops = ALine ? *FLineStops : *FFillStops;
  if (radios[1]->isChecked()) {
    ABrush.SetColor(ButtonColor(ALine ? *FLineColor : *FFillColor));
    ABrush.SetStyle(TdxGPBrushStyle::gpbsSolid);
  } else if (!ALine && radios[3]->isChecked() && !FTexture.empty()) {
    ABrush.SetTexture(FTexture);
    ABrush.SetStyle(TdxGPBrushStyle::gpbsTexture);
  } else if (radios[2]->isChecked() && !stops.Points().empty()) {
    stops.SaveTo(ABrush);
    ABrush.SetGradientMode(
        static_cast<TdxGPBrushGradientMode>((ALine ? FLineDirection : FFillDirection)->currentIndex()));
  } else {
    ABrush.SetStyle(TdxGPBrushStyle::gpbsClear);
  }
}

// Writes all widgets to the object between BeginChanging and EndChanging. Call it once, after the
// dialog was accepted; it doesn't check the result itself.
void TdxSpreadSheetContainerCustomizationDialogForm::Save() {
  FContainer.BeginChanging();
  platform::TryFinally(
      [&] {
        // The reverse of Load: index 1 fixes the first anchor, index 2 both, and index 0 neither.
        FContainer.AnchorPoint1().SetFixedToCell(FPosition[1]->isChecked() || FPosition[2]->isChecked());
        FContainer.AnchorPoint2().SetFixedToCell(FPosition[2]->isChecked());
        // An object tied to a cell is stored as two cell, where the two flags alone tell choice 1
        // from choice 2. With the absolute choice the anchor type stays as it was.
        if (FContainer.AnchorPoint1().FixedToCell()) FContainer.SetAnchorType(AT::catTwoCell);
        // Changes one flag in a copy and writes the set back, so the object's other restrictions
        // survive.
        TdxSpreadSheetContainerRestrictions restrictions = FContainer.Restrictions();
        if (FLockAspect->isChecked())
          restrictions.Include(R::crNoChangeAspectUsingCornerHandles);
        else
          restrictions.Exclude(R::crNoChangeAspectUsingCornerHandles);
        FContainer.SetRestrictions(restrictions);
        if (TdxSpreadSheetPictureContainer* picture = Picture()) {
          picture->Picture().SetCropMargins(CropMargins());
          picture->SetRelativeResize(FRelative->isChecked());
        }
        // Calculated after the anchor settings above. The left and top edges stay, and only right
        // and bottom follow the fields.
        TRect bounds = FContainer.Calculator().CalculateBounds();
        if (FWidth->value() != bounds.Right - bounds.Left || FHeight->value() != bounds.Bottom - bounds.Top) {
          bounds.Right = bounds.Left + FWidth->value();
          bounds.Bottom = bounds.Top + FHeight->value();
        }
        // Runs with an unchanged size too, as the anchor type and flags may just have been
        // changed.
        FContainer.Calculator().UpdateAnchors(bounds);
        if (!FRotation->isHidden() || FContainer.Transform().RotationAngle() != FRotation->value())
          FContainer.Transform().SetRotationAngle(FRotation->value());
        if (TdxSpreadSheetShapeContainer* shape = Shape()) {
          SaveBrush(shape->Shape().Brush(), false);
          TdxGPPen& pen = shape->Shape().Pen();
          pen.SetWidth(static_cast<float>(FLineWidth->value()));
          // A combo box without a current item reports -1, which is no pen style; the first one is
          // used then.
          pen.SetStyle(static_cast<TdxGPPenStyle>(std::max(0, FLineStyle->currentIndex())));
          SaveBrush(pen.Brush(), true);
        }
        if (TdxSpreadSheetCustomTextBox* box = TextBox()) {
          // A font that the user didn't pick isn't written, so adjustments made for display, such
          // as the minimum size of 1, don't reach the object.
          if (FFontChanged) {
            TdxSpreadSheetTextBoxFont& font = box->Font();
            TFontStyles style;
            if (FFont.bold()) style.Include(TFontStyle::fsBold);
            if (FFont.italic()) style.Include(TFontStyle::fsItalic);
            if (FFont.underline()) style.Include(TFontStyle::fsUnderline);
            if (FFont.strikeOut()) style.Include(TFontStyle::fsStrikeOut);
            // Character set, pitch and colour aren't taken from the chosen QFont, so the present
            // ones are passed through. QFont reports a point size of -1 when its size is set in
            // pixels; the old size is kept in that case.
            font.ChangeFont(dxSpreadSheetDialogFromQString(FFont.family()), font.Charset(), style,
                            font.Pitch(), FFont.pointSize() > 0 ? FFont.pointSize() : font.Size(),
                            font.Color());
          }
          box->SetTextAsString(dxSpreadSheetDialogFromQString(FText->toPlainText()));
          box->SetAlignHorz(static_cast<TAlignment>(FHorzAlign->currentData().toInt()));
          box->SetAlignVert(static_cast<TVerticalAlignment>(FVertAlign->currentData().toInt()));
          box->SetContentOffsets(
              TRect{FPadding[0]->value(), FPadding[1]->value(), FPadding[2]->value(), FPadding[3]->value()});
          box->SetAutoSize(FAutoSize->isChecked());
          if (auto* text = dynamic_cast<TdxSpreadSheetTextBox*>(box))
            text->SetWordWrap(FWordWrap->isChecked());
        }
      },
      [&] { FContainer.EndChanging(); });
}

// Runs the dialog and returns true if the object was written. On Cancel the edits vanish with the
// form's widgets. A negative APage opens the default page.
bool ShowContainerCustomizationDialog(TdxSpreadSheetContainer& AContainer, int32_t APage, QWidget* AOwner) {
  TdxSpreadSheetContainerCustomizationDialogForm form(AContainer, AOwner);
  form.SelectPage(APage);
  if (form.exec() != QDialog::Accepted) return false;
  // The form is still alive after exec() returns, so its widgets can be read here.
  form.Save();
  return true;
}
