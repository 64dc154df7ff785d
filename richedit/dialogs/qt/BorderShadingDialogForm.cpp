/*
 * Runs the borders and shading dialog with Qt widgets: presets, side buttons, line style, colour
 * and width choices, and a painted preview. FHelper holds the state of the six lines, and FBorder
 * the border that the style, colour and width controls describe. A user's choice goes to the
 * helper, whose callbacks pass changed lines to the controller and repaint the preview, and
 * SyncButtons then reads the button states back. The initial state is loaded before the signals
 * and callbacks are connected, so loading does not count as editing. OK therefore just applies
 * what the controller has already collected.
 */
#include "richedit/dialogs/qt/BorderShadingDialogForm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/qt/ColorEdit.h"
#include "richedit/control/qt/BorderLineWeightComboBox.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/BorderBase.h"

namespace {

using Line = TdxTableCellBorderLine;

constexpr int kStyleImageWidth = 144;
constexpr int kStyleImageHeight = 26;
constexpr int kPreviewSize = 91;
constexpr int kStyleRole = Qt::UserRole;

// A glyph of a preset or side button: the frame of a cell block with the lines it sets.
QIcon LinesIcon(const std::array<bool, kBorderLineCount>& ALines) {
  // The faint dotted grid is painted first and the black lines over it, so a line that is not set
  // still shows as a guide.
  QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
  painter.drawRect(3, 3, 17, 17);
  painter.drawLine(12, 3, 12, 20);
  painter.drawLine(3, 12, 20, 12);
  painter.setPen(QPen(Qt::black, 2));
  // The order is top, bottom, inner horizontal, left, right, inner vertical. It has to match the
  // numeric values of Line, since OneLine sets its flag by that value.
  const QLine lines[] = {QLine(3, 3, 20, 3), QLine(3, 20, 20, 20), QLine(3, 12, 20, 12),
                         QLine(3, 3, 3, 20), QLine(20, 3, 20, 20), QLine(12, 3, 12, 20)};
  for (size_t i = 0; i < ALines.size(); ++i)
    if (ALines[i]) painter.drawLine(lines[i]);
  return QIcon(QPixmap::fromImage(image));
}

std::array<bool, kBorderLineCount> LinesOfMode(TdxSetMode AMode) {
  switch (AMode) {
    case TdxSetMode::None:
      return {};
    case TdxSetMode::Box:
      // Box leaves out the two inner lines, at positions 2 and 5. The modes that fall to the
      // default share one icon with all six lines.
      return {true, true, false, true, true, false};
    default:
      return {true, true, true, true, true, true};
  }
}

std::array<bool, kBorderLineCount> OneLine(Line ALine) {
  std::array<bool, kBorderLineCount> lines{};
  lines[static_cast<size_t>(ALine)] = true;
  return lines;
}

}  // namespace

// TdxBorderShadingPreview

TdxBorderShadingPreview::TdxBorderShadingPreview(QWidget* AParent,
                                                 const TdxBorderShadingUserControlHelper& AHelper)
    : QWidget(AParent), FHelper(AHelper) {
  setFixedSize(kPreviewSize, kPreviewSize);
}

int TdxBorderShadingPreview::LinePixels(const TdxBorderInfo& ABorder) {
  // One pixel is 1440 / 96 = 15 twips, and adding 7 rounds to the nearest. A width of 60 gives 67
  // / 15 = 4 pixels and a width of 10 gives 1. A double line is tripled to hold two strokes and a
  // gap, so a width of 10 becomes 3 pixels.
  int pixels = (ABorder.Width() + 7) / 15;  // twips to pixels at 96 dpi, a line at least 1 pixel
  if (ABorder.Style() == TdxBorderLineStyle::Double) pixels = std::max(3, pixels * 3);
  return std::max(1, pixels);
}

void TdxBorderShadingPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = width();
  const int h = height();
  painter.fillRect(rect(), Qt::white);
  // A fill colour of 0 stands for no shading and leaves the white background.
  if (FillColor != 0) painter.fillRect(QRect(0, 0, w - 1, h - 1), DialogQColor(FillColor));
  // The counted widths of right, left, inside vertical, inside horizontal, up and down.
  std::array<int, kBorderLineCount> widths{};
  // The order decides what covers what where lines cross: the top and bottom lines are painted
  // last, over the ends of the vertical ones.
  for (const Line line :
       {Line::Right, Line::Left, Line::VerticalIn, Line::HorizontalIn, Line::Up, Line::Down}) {
    const size_t slot = static_cast<size_t>(line);
    const TdxBorderLineState state = FHelper.LineState(line);
    // The width stays 0 for an absent line, so the text bars below reach into its place.
    if (state == TdxBorderLineState::No) continue;
    const bool horizontal = line == Line::Up || line == Line::Down || line == Line::HorizontalIn;
    const TdxOptionalBorder& border = FHelper.BorderLine(line);
    // The default is a wide light grey band, which remains for a line whose state is neither No
    // nor Known. Its 10 pixels also count as the line's width when the text bars are laid out.
    int a = 10;
    QPen pen(QColor(0xC0, 0xC0, 0xC0), 10);
    if (state == TdxBorderLineState::Known && border != nullptr) {
      a = LinePixels(*border);
      pen = QPen(DialogQColor(border->Color()), a);
      switch (border->Style()) {
        case TdxBorderLineStyle::Dotted:
          pen.setStyle(Qt::DotLine);
          break;
        case TdxBorderLineStyle::Dashed:
        case TdxBorderLineStyle::DashSmallGap:
          pen.setStyle(Qt::DashLine);
          break;
        case TdxBorderLineStyle::DotDash:
          pen.setStyle(Qt::DashDotLine);
          break;
        case TdxBorderLineStyle::DotDotDash:
          pen.setStyle(Qt::DashDotDotLine);
          break;
        default:
          break;
      }
    }
    // Flat caps end the line exactly at its end points; the pen's default square caps would
    // lengthen every dash and narrow the gaps.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    int position = 0;
    switch (line) {
      case Line::Up:
        position = 0;
        break;
      case Line::HorizontalIn:
        position = (h - a) / 2;
        break;
      case Line::Down:
        position = h - a;
        break;
      case Line::Left:
        position = 0;
        break;
      case Line::VerticalIn:
        position = (w - a) / 2;
        break;
      case Line::Right:
        position = w - a;
        break;
    }
    // A pen paints centred on its path, so the path runs half a width inside the line's near edge.
    // A bottom line of 3 pixels in the 91 pixel preview has position 88 and middle 89.5, and
    // covers 88 to 91.
    const double middle = position + a / 2.0;
    if (horizontal)
      painter.drawLine(QPointF(0, middle), QPointF(w, middle));
    else
      painter.drawLine(QPointF(middle, 0), QPointF(middle, h));
    if (state == TdxBorderLineState::Known && border && border->Style() == TdxBorderLineStyle::Double &&
        a >= 3) {
      // A double line: the middle third stays white.
      painter.setPen(QPen(Qt::white, std::max(1, a / 3)));
      if (horizontal)
        painter.drawLine(QPointF(0, middle), QPointF(w, middle));
      else
        painter.drawLine(QPointF(middle, 0), QPointF(middle, h));
    }
    widths[slot] = a;
  }
  const int r = widths[static_cast<size_t>(Line::Right)], l = widths[static_cast<size_t>(Line::Left)];
  const int v = widths[static_cast<size_t>(Line::VerticalIn)], u = widths[static_cast<size_t>(Line::Up)];
  const int d = widths[static_cast<size_t>(Line::Down)];
  // Only half of the inner horizontal line, because it straddles the middle and takes that much
  // from the block above and from the one below.
  const int g = widths[static_cast<size_t>(Line::HorizontalIn)] / 2;
  // Draws grey bars that stand for lines of text, 3 pixels high and 6 apart, inset by one pixel. A
  // height of 45 gives (45 - 2) / 6 = 7 bars, the last one starting 37 pixels down. A block too
  // low for a bar, even one with a negative height, draws nothing.
  auto bars = [&](int AX, int AY, int AWidth, int AHeight) {
    for (int k = 0; k < (AHeight - 2) / 6; ++k)
      painter.fillRect(QRect(AX + 1, AY + 6 * k + 1, AWidth - 2, 3), QColor(0xD3, 0xD3, 0xD3));
  };
  if (DrawColumns) {
    const int leftWidth = (w - r) / 2 - l - v / 2;
    const int rightX = w / 2 + v / 2;
    const int rightWidth = (w - r) / 2 - v / 2 - r;
    // The two blocks above and below the middle. With lines of 10 pixels, u is 10 and g is 5, so
    // the upper block starts at 10 and the lower at 50, each 45 - 10 - 5 = 30 high.
    for (const auto& [y, height] : {std::pair{u, h / 2 - u - g}, std::pair{h / 2 + g, h / 2 - d - g}}) {
      bars(l, y, leftWidth, height);
      bars(rightX, y, rightWidth, height);
    }
  } else if (DrawParagraph) {
    bars(l, u, w - l - r, h / 2 - u - g);
    bars(l, h / 2 + g, w - l - r, h / 2 - d - g);
  } else {
    // With neither inner line on offer, a single block of text fills the frame.
    bars(l, u, w - l - r, h - u - d);
  }
}

// TdxRichEditBorderShadingDialogForm

TdxRichEditBorderShadingDialogForm::TdxRichEditBorderShadingDialogForm(
    QWidget* AOwner, const TdxBorderShadingFormControllerParameters& AParameters,
    TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  FTabs = new QTabWidget(this);
  root->addWidget(FTabs, 1);
  auto* borders = new QWidget(FTabs);
  auto* grid = new QGridLayout(borders);
  // One preset is down at a time; the form keeps that itself, as a button group would let Tab
  // reach only the pressed one.
  for (size_t i = 0; i < FPresets.size(); ++i) {
    FPresets[i] = new QToolButton(borders);
    FPresets[i]->setCheckable(true);
    FPresets[i]->setIconSize(QSize(32, 32));
    FPresets[i]->setFixedSize(40, 40);
    // A preset's index is its TdxSetMode value. The icon, the caption order in ApplyLocalization
    // and the toggled handler all depend on that.
    FPresets[i]->setIcon(LinesIcon(LinesOfMode(static_cast<TdxSetMode>(i))));
    FPresetLabels[i] = CreateLabel(borders, FPresets[i]);
    grid->addWidget(FPresets[i], static_cast<int>(i), 0);
    grid->addWidget(FPresetLabels[i], static_cast<int>(i), 1);
  }
  auto* column = new QVBoxLayout();
  FStyles = new QListWidget(borders);
  FStyles->setIconSize(QSize(kStyleImageWidth, kStyleImageHeight));
  FStyleLabel = CreateLabel(borders, FStyles);
  FLineColor = new TdxColorEdit(borders);
  FLineColorLabel = CreateLabel(borders, FLineColor->ColorButton());
  FWidth = new TdxBorderLineWeightComboBox(borders);
  FWidthLabel = CreateLabel(borders, FWidth);
  for (QWidget* widget : std::initializer_list<QWidget*>{FStyleLabel, FStyles, FLineColorLabel, FLineColor,
                                                         FWidthLabel, FWidth})
    column->addWidget(widget);
  grid->addLayout(column, 0, 2, 5, 1);
  auto* previewColumn = new QGridLayout();
  FPreviewLabel = new QLabel(borders);
  FPreviewText = new QLabel(borders);
  FPreviewText->setWordWrap(true);
  previewColumn->addWidget(FPreviewLabel, 0, 0, 1, 4);
  previewColumn->addWidget(FPreviewText, 1, 0, 1, 4);
  FPreview = new TdxBorderShadingPreview(borders, FHelper);
  for (size_t i = 0; i < FSides.size(); ++i) {
    FSides[i] = new QToolButton(borders);
    FSides[i]->setCheckable(true);
    FSides[i]->setFixedSize(24, 24);
    // The index of a side button is the value of its Line, so the buttons are placed below by name
    // and not in array order.
    FSides[i]->setIcon(LinesIcon(OneLine(static_cast<Line>(i))));
  }
  previewColumn->addWidget(FSides[static_cast<size_t>(Line::Up)], 2, 0);
  previewColumn->addWidget(FSides[static_cast<size_t>(Line::HorizontalIn)], 3, 0);
  previewColumn->addWidget(FSides[static_cast<size_t>(Line::Down)], 4, 0);
  // The preview spans three rows and three columns, with the buttons for horizontal lines along
  // its left edge and those for vertical lines beneath it.
  previewColumn->addWidget(FPreview, 2, 1, 3, 3);
  previewColumn->addWidget(FSides[static_cast<size_t>(Line::Left)], 5, 1);
  previewColumn->addWidget(FSides[static_cast<size_t>(Line::VerticalIn)], 5, 2);
  previewColumn->addWidget(FSides[static_cast<size_t>(Line::Right)], 5, 3);
  grid->addLayout(previewColumn, 0, 3, 5, 1);
  // Tabs are added without titles; ApplyLocalization sets them by index, so borders must stay
  // first and shading second.
  FTabs->addTab(borders, QString());
  auto* shading = new QWidget(FTabs);
  auto* shadingLayout = new QVBoxLayout(shading);
  FShadingColor = new TdxColorEdit(shading);
  FShadingLabel = CreateLabel(shading, FShadingColor->ColorButton());
  shadingLayout->addWidget(FShadingLabel);
  shadingLayout->addWidget(FShadingColor);
  shadingLayout->addStretch(1);
  FTabs->addTab(shading, QString());
  AddOkCancelButtons(root);

  SetController(std::make_unique<TdxBorderShadingFormController>(AParameters));
  // The style list and the unit converter need a document. When the caller gives none, an empty
  // one owned by the form serves instead. It and the controller are in place before Initialize, as
  // the form's set-up reads both.
  if (AParameters.DocumentModel == nullptr) FScratchDocument = std::make_unique<TdxDocumentModel>();
  Initialize(AParameters.Control, AUnit);
}

// Destroying FScratchDocument needs the complete document type, which is included here.
TdxRichEditBorderShadingDialogForm::~TdxRichEditBorderShadingDialogForm() = default;

void TdxRichEditBorderShadingDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditBorderShadingDialogForm));
  FTabs->setTabText(0, ResourceText(sdxRichEditBorderShadingDialogBorders));
  FTabs->setTabText(1, ResourceText(sdxRichEditBorderShadingDialogShading));
  for (TdxColorEdit* edit : {FLineColor, FShadingColor})
    edit->SetAutoCaption(ResourceText(sdxRichEditFontDialogButtonColorAuto));
  // In the order of TdxSetMode, with one entry for each preset label, since the loop below indexes
  // this array by label.
  const platform::ResourceString* presets[] = {
      &sdxRichEditBorderShadingDialogNone, &sdxRichEditBorderShadingDialogBox,
      &sdxRichEditBorderShadingDialogAll, &sdxRichEditBorderShadingDialogGrid,
      &sdxRichEditBorderShadingDialogCustom};
  for (size_t i = 0; i < FPresetLabels.size(); ++i) FPresetLabels[i]->setText(ResourceText(*presets[i]));
  FStyleLabel->setText(ResourceText(sdxRichEditBorderShadingDialogBorderLineStyle));
  FLineColorLabel->setText(ResourceText(sdxRichEditBorderShadingDialogBorderLineColor));
  FWidthLabel->setText(ResourceText(sdxRichEditBorderShadingDialogBorderLineWeight));
  FPreviewLabel->setText(ResourceText(sdxRichEditBorderShadingDialogPreview));
  FPreviewText->setText(ResourceText(sdxRichEditBorderShadingDialogPreviewTxt));
  FShadingLabel->setText(ResourceText(sdxRichEditBorderShadingDialogShadingFill));
}

const TdxDocumentModelUnitConverter& TdxRichEditBorderShadingDialogForm::ModelConverter() const {
  TdxDocumentModel* model = Controller()->DocumentModel();
  return *(model ? model : FScratchDocument.get())->UnitConverter();
}

void TdxRichEditBorderShadingDialogForm::FillStyleList() {
  TdxDocumentModel* model = Controller()->DocumentModel();
  const std::vector<TdxBorderLineStyle> styles =
      BorderShadingLineStyles(*(model ? model : FScratchDocument.get()));
  // Clearing the list loses the selection, so the row number is kept and set again afterwards.
  const int row = FStyles->currentRow();
  // Clearing, refilling and reselecting would emit currentRowChanged and run StyleChosen, although
  // the user has chosen nothing.
  const QSignalBlocker blocker(FStyles);
  FStyles->clear();
  for (const TdxBorderLineStyle style : styles) {
    TdxBorderInfo info;
    // Each row is drawn with the current width and colour and differs only in style, which is why
    // a change of colour or width rebuilds the list.
    info.CopyFrom(FBorder);
    info.SetStyle(style);
    QImage image(kStyleImageWidth, kStyleImageHeight, QImage::Format_ARGB32);
    // 3780 dots per metre is 96 dpi (96 / 0.0254 is about 3779.5).
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QPainter painter(&image);
    DrawBorderLineItem(info, painter, TRect{0, 0, image.width(), image.height()}, ModelConverter(),
                       0xFF000000u, 0xFFFFFFFFu);
    painter.end();
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(image)), QString(), FStyles);
    // The style travels with the item, so MakeCurrent and StyleChosen need not know the order of
    // the list.
    item->setData(kStyleRole, static_cast<int>(style));
    item->setToolTip(QString::number(static_cast<int>(style)));
  }
  FStyles->setCurrentRow(row);
}

void TdxRichEditBorderShadingDialogForm::MakeCurrent(const TdxBorderInfo& ABorder) {
  // FBorder comes first, because the width items and the style images below are built from it.
  FBorder.CopyFrom(ABorder);
  const std::vector<float> weights(std::begin(kBorderWidthPoints), std::end(kBorderWidthPoints));
  {
    const QSignalBlocker blockWidth(FWidth);
    // The items are rebuilt for the style and colour before the width is selected among them.
    FWidth->PopulateItems(FBorder.Style(), FBorder.Color(), weights, ModelConverter());
    FWidth->SetValue(FBorder.Width());
  }
  FillStyleList();
  int row = -1;
  // Looks for the border's own style first and for Single if the list does not offer it. When
  // neither is found the row stays -1 and nothing is selected.
  for (const TdxBorderLineStyle style : {FBorder.Style(), TdxBorderLineStyle::Single}) {
    for (int i = 0; row < 0 && i < FStyles->count(); ++i)
      if (FStyles->item(i)->data(kStyleRole).toInt() == static_cast<int>(style)) row = i;
    if (row >= 0) break;
  }
  {
    const QSignalBlocker blockStyles(FStyles);
    FStyles->setCurrentRow(row);
  }
  FLineColor->SetColor(DialogQColor(FBorder.Color()));
  FHelper.SetCurrentBorderInfo(FBorder);
}

void TdxRichEditBorderShadingDialogForm::InitializeForm() {
  TdxBorderShadingFormController& controller = *Controller();
  FHelper.SetGridWidth(controller.GridWidth());
  if (const TdxOptionalBorder initial = controller.GetInitialBorder()) MakeCurrent(*initial);
  // The six lines and the visibility of the inner ones are loaded as one batch.
  // OnBorderLineChanged is not assigned yet, so none of this is written back to the controller.
  FHelper.BeginUpdate();
  for (int32_t i = 0; i < kBorderLineCount; ++i)
    FHelper.SetBorderLine(static_cast<Line>(i), controller.BorderLine(static_cast<Line>(i)));
  FHelper.SetBorderLineHorizontalInVisible(controller.BorderLineHorizontalInVisible());
  FHelper.SetBorderLineVerticalInVisible(controller.BorderLineVerticalInVisible());
  FHelper.EndUpdate();
  FPreview->FillColor = controller.GetActiveColor();
  FPreview->DrawColumns = controller.BorderLineVerticalInVisible();
  // The paragraph layout matters only without columns, as paintEvent tests DrawColumns first.
  if (!FPreview->DrawColumns) FPreview->DrawParagraph = controller.BorderLineHorizontalInVisible();
  FSides[static_cast<size_t>(Line::HorizontalIn)]->setVisible(controller.BorderLineHorizontalInVisible());
  FSides[static_cast<size_t>(Line::VerticalIn)]->setVisible(controller.BorderLineVerticalInVisible());
  // Without a fill colour in the controller the colour edit is left alone, while the preview still
  // shows the active colour.
  if (controller.FillColor) FShadingColor->SetColor(DialogQColor(*controller.FillColor));
  const TdxSetMode mode = controller.SetModeButton();
  // Checked before the toggled signal is connected, so ApplyPreset does not run and overwrite the
  // loaded lines.
  FPresets[static_cast<size_t>(mode)]->setChecked(true);
  // The buttons already show the lines: the mode changes none of them.
  FHelper.SetCurrentMode(mode);
  SyncButtons();

  for (size_t i = 0; i < FPresets.size(); ++i)
    connect(FPresets[i], &QToolButton::toggled, this, [this, i](bool AChecked) {
      // toggled also fires for setChecked calls made by the form; FSyncing tells those apart from
      // a click.
      if (FSyncing) return;
      if (!AChecked) {
        // A preset stays down until another one is pressed.
        FSyncing = true;
        FPresets[i]->setChecked(true);
        FSyncing = false;
        // Pressing the preset that is already down ends here, so its lines are not applied a
        // second time.
        return;
      }
      FSyncing = true;
      for (size_t other = 0; other < FPresets.size(); ++other)
        if (other != i) FPresets[other]->setChecked(false);
      FSyncing = false;
      FHelper.ApplyPreset(static_cast<TdxSetMode>(i));
      SyncButtons();
    });
  for (size_t i = 0; i < FSides.size(); ++i)
    connect(FSides[i], &QToolButton::toggled, this, [this, i](bool AChecked) {
      if (FSyncing) return;
      FHelper.SetButtonDown(static_cast<Line>(i), AChecked);
      // The helper decides what the press leads to, so all side buttons are read back from it and
      // not just the one pressed.
      SyncButtons();
    });
  // The way edits reach the controller: each changed line is copied there at once, so OnOk has
  // nothing to gather from the widgets.
  FHelper.OnBorderLineChanged = [this](Line ALine) {
    Controller()->SetBorderLine(ALine, FHelper.BorderLine(ALine));
  };
  FHelper.OnChange = [this] { FPreview->update(); };
  connect(FStyles, &QListWidget::currentRowChanged, this, [this] { StyleChosen(); });
  FLineColor->OnColorChanged = [this] { LineColorChanged(); };
  connect(FWidth, &QComboBox::currentIndexChanged, this, [this] { WidthChanged(); });
  FShadingColor->OnColorChanged = [this] {
    const std::optional<QColor> color = FShadingColor->Color();
    // No colour in the edit is stored as 0, which the preview paints as no fill. From the first
    // change on, the controller's FillColor holds a value, even when that value is 0.
    Controller()->FillColor = color ? DialogAlphaColor(*color) : TdxAlphaColor(0);
    FPreview->FillColor = *Controller()->FillColor;
    FPreview->update();
  };
}

void TdxRichEditBorderShadingDialogForm::SyncButtons() {
  // setChecked emits toggled on a change; without the flag the handler would send the helper's own
  // state back to it as a user's press.
  FSyncing = true;
  for (size_t i = 0; i < FSides.size(); ++i) FSides[i]->setChecked(FHelper.ButtonDown(static_cast<Line>(i)));
  FSyncing = false;
  FPreview->update();
}

void TdxRichEditBorderShadingDialogForm::StyleChosen() {
  QListWidgetItem* item = FStyles->currentItem();
  if (item == nullptr) return;
  TdxBorderInfo info;
  info.CopyFrom(FBorder);
  info.SetStyle(static_cast<TdxBorderLineStyle>(item->data(kStyleRole).toInt()));
  FBorder.CopyFrom(info);
  const std::vector<float> weights(std::begin(kBorderWidthPoints), std::end(kBorderWidthPoints));
  {
    // The width list is rebuilt for the new style with its signals blocked, or WidthChanged would
    // run in the middle of this change. The style list needs no refill, because each row already
    // shows its own style.
    const QSignalBlocker blockWidth(FWidth);
    FWidth->PopulateItems(FBorder.Style(), FBorder.Color(), weights, ModelConverter());
    FWidth->SetValue(FBorder.Width());
  }
  FHelper.SetCurrentBorderInfo(FBorder);
  SyncButtons();
}

void TdxRichEditBorderShadingDialogForm::LineColorChanged() {
  const std::optional<QColor> color = FLineColor->Color();
  // A line without a chosen colour is opaque black, unlike the shading, where no colour is stored
  // as 0.
  FBorder.SetColor(color ? DialogAlphaColor(*color) : 0xFF000000u);
  FillStyleList();
  FHelper.SetCurrentBorderInfo(FBorder);
  SyncButtons();
}

void TdxRichEditBorderShadingDialogForm::WidthChanged() {
  // An index of -1 means the box has no current item, so there is no width to take.
  if (FWidth->currentIndex() < 0) return;
  FBorder.SetWidth(FWidth->Value());
  FillStyleList();
  FHelper.SetCurrentBorderInfo(FBorder);
  SyncButtons();
}

bool TdxRichEditBorderShadingDialogForm::OnOk() {
  // The controller already has the lines from OnBorderLineChanged and the fill from the colour
  // edit, so applying is the only step left, and the form always accepts.
  Controller()->ApplyChanges();
  return true;
}
