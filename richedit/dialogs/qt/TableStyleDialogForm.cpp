/*
 * Builds a dialog that edits a table style through a TdxTableStyleFormController and previews the
 * result on a sample table in a second document model. The constructor makes the widgets, then the
 * controller, then starts initialization; the later steps rely on that order. A change usually
 * goes from a widget's signal to a controller call and on to AfterChange, which reloads the
 * widgets and repaints the preview. FBorder, the line that the border actions apply, is shared by
 * the line controls, RunBorderAction and RefreshFormatting. OK checks the name before the
 * controller applies the changes.
 */
#include "richedit/dialogs/qt/TableStyleDialogForm.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/core/Exceptions.h"
#include "platform/ui/qt/ColorEdit.h"
#include "richedit/control/qt/BorderLineWeightComboBox.h"
#include "richedit/dialogs/BorderShadingFormController.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/dialogs/EditStyleFormController.h"
#include "richedit/dialogs/FontFormController.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/dialogs/qt/FontDialogForm.h"
#include "richedit/dialogs/qt/ParagraphDialogForm.h"
#include "richedit/dialogs/qt/TabsDialogForm.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/ResourceStrings.h"

namespace {

using TType = TdxConditionType;

// Pixels left free on each side of the sample table. Both the painting and the table width
// computed in FillLists subtract it twice, so the two must keep using the same value.
constexpr int kPadding = 15;
// Sizes offered in the list, in whole points. The box is editable, so other sizes can be typed;
// the model counts in half points.
constexpr std::array<int, 16> kTableStyleFontSizes = {8,  9,  10, 11, 12, 14, 16, 18,
                                                      20, 22, 24, 26, 28, 36, 48, 72};

// One entry of the "apply to" list. The type is stored as the item's data, so handlers and
// UpdateFormCore find an entry by type and not by its row, and the rows can be reordered freely.
struct TPart {
  TType Type;
  const platform::ResourceString* Text;
};
const std::array<TPart, 13> kParts = {{
    {TType::WholeTable, &sdxRichEditTableStyleDialogConditionalTableStyleFormattingType_WholeTable},
    {TType::FirstRow, &sdxRichEditTableStyleDialogConditionalTableStyleFormattingType_FirstRow},
    {TType::LastRow, &sdxRichEditTableStyleDialogConditionalTableStyleFormattingType_LastRow},
    {TType::FirstColumn, &sdxRichEditTableStyleDialogConditionalTableStyleFormattingType_FirstColumn},
    {TType::LastColumn, &sdxRichEditTableStyleDialogConditionalTableStyleFormattingType_LastColumn},
    {TType::OddRowBanding, &sdxRichEditTableStyleDialogConditionalTableStyleFormattingType_OddRowBanding},
    {TType::EvenRowBanding, &sdxRichEditTableStyleDialogConditionalTableStyleFormattingType_EvenRowBanding},
    {TType::OddColumnBanding,
     &sdxRichEditTableStyleDialogConditionalTableStyleFormattingType_OddColumnBanding},
    {TType::EvenColumnBanding,
     &sdxRichEditTableStyleDialogConditionalTableStyleFormattingType_EvenColumnBanding},
    {TType::TopLeftCell, &sdxRichEditTableStyleDialogConditionalTableStyleFormattingType_TopLeftCell},
    {TType::TopRightCell, &sdxRichEditTableStyleDialogConditionalTableStyleFormattingType_TopRightCell},
    {TType::BottomLeftCell, &sdxRichEditTableStyleDialogConditionalTableStyleFormattingType_BottomLeftCell},
    {TType::BottomRightCell, &sdxRichEditTableStyleDialogConditionalTableStyleFormattingType_BottomRightCell},
}};

// One border command: the value passed to ToggleBorders and its caption, which ApplyLocalization
// sets.
struct TBorderAction {
  TdxTableStyleBorders Borders;
  const platform::ResourceString* Text;
};
// In the menu's order; the enum's order indexes the actions.
const std::array<TBorderAction, 10> kBorderActions = {{
    {TdxTableStyleBorders::All, &sdxRichEditTableStyleDialogToggleTableCellsAllBorders},
    {TdxTableStyleBorders::None, &sdxRichEditTableStyleDialogResetTableCellsBorders},
    {TdxTableStyleBorders::Outside, &sdxRichEditTableStyleDialogToggleTableCellsOutsideBorder},
    {TdxTableStyleBorders::Inside, &sdxRichEditTableStyleDialogToggleTableCellsInsideBorder},
    {TdxTableStyleBorders::Top, &sdxRichEditTableStyleDialogToggleTableCellsTopBorder},
    {TdxTableStyleBorders::Bottom, &sdxRichEditTableStyleDialogToggleTableCellsBottomBorder},
    {TdxTableStyleBorders::Left, &sdxRichEditTableStyleDialogToggleTableCellsLeftBorder},
    {TdxTableStyleBorders::Right, &sdxRichEditTableStyleDialogToggleTableCellsRightBorder},
    {TdxTableStyleBorders::InsideHorizontal,
     &sdxRichEditTableStyleDialogToggleTableCellsInsideHorizontalBorder},
    {TdxTableStyleBorders::InsideVertical, &sdxRichEditTableStyleDialogToggleTableCellsInsideVerticalBorder},
}};

// One cell alignment command. A single choice sets two separate properties, the cell's vertical
// alignment and the paragraph's horizontal one.
struct TAlignmentAction {
  TdxVerticalAlignment Vertical;
  TdxRichEditParagraphAlignment Paragraph;
  const platform::ResourceString* Text;
};
using V = TdxVerticalAlignment;
using P = TdxRichEditParagraphAlignment;
// The position here is also the index into FAlignmentActions, so captions and handlers stay
// matched as long as both go by this table. The first entry, top left, is the button's initial
// action.
const std::array<TAlignmentAction, 9> kAlignmentActions = {{
    {V::Top, P::Left, &sdxRichEditTableStyleDialogToggleTableCellsTopLeftAlignment},
    {V::Center, P::Left, &sdxRichEditTableStyleDialogToggleTableCellsMiddleLeftAlignment},
    {V::Bottom, P::Left, &sdxRichEditTableStyleDialogToggleTableCellsBottomLeftAlignment},
    {V::Top, P::Center, &sdxRichEditTableStyleDialogToggleTableCellsTopCenterAlignment},
    {V::Center, P::Center, &sdxRichEditTableStyleDialogToggleTableCellsMiddleCenterAlignment},
    {V::Bottom, P::Center, &sdxRichEditTableStyleDialogToggleTableCellsBottomCenterAlignment},
    {V::Top, P::Right, &sdxRichEditTableStyleDialogToggleTableCellsTopRightAlignment},
    {V::Center, P::Right, &sdxRichEditTableStyleDialogToggleTableCellsMiddleRightAlignment},
    {V::Bottom, P::Right, &sdxRichEditTableStyleDialogToggleTableCellsBottomRightAlignment},
}};

// A color of 0 stands for "automatic" and is drawn black; converting it directly would give no
// usable pen color for text or lines.
QColor TextColor(TdxAlphaColor AColor) { return AColor == 0 ? QColor(Qt::black) : DialogQColor(AColor); }

// Draws one side of a cell as a plain solid line. Styles None and Nil draw nothing; other styles
// differ here only by color and width, not by pattern.
void DrawBorder(QPainter& APainter, const TdxBorderInfo& ABorder, QPoint AFrom, QPoint ATo) {
  if (ABorder.Style() == TdxBorderLineStyle::None || ABorder.Style() == TdxBorderLineStyle::Nil) return;
  // A preview line: at least one pixel, a point about two.
  APainter.setPen(QPen(TextColor(ABorder.Color()), std::max(1, ABorder.Width() / 10)));
  APainter.drawLine(AFrom, ATo);
}

}  // namespace

// TdxTableStylePreview

TdxTableStylePreview::TdxTableStylePreview(QWidget* AParent, TdxDocumentModel& AModel)
    : QWidget(AParent), FModel(AModel) {
  // FillLists sizes the sample table from this minimum width, not from the current one.
  setMinimumSize(517, 149);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  setFocusPolicy(Qt::NoFocus);
}

// Paints the sample table straight from the preview model, without the control's layout engine.
// Every value is read again at each paint, so after a model change a call to update() is enough.
void TdxTableStylePreview::paintEvent(QPaintEvent*) {
  auto& pieceTable = *static_cast<TdxPieceTable*>(FModel.MainPieceTable());
  // The model has no table until FillPreviewTable has run, and a paint before that leaves just the
  // background.
  if (pieceTable.Tables()->Count() == 0) return;
  TdxTable& table = *pieceTable.Tables()->First();
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  const int rows = table.Rows()->Count();
  // The grid is drawn with five equal columns whatever the cells' own widths. At the minimum width
  // of 517 this gives (517 - 30) / 5 = 97 pixels; the remainder of the division stays free at the
  // right.
  const int width = (this->width() - 2 * kPadding) / 5;
  // The lower bound of 1 prevents a division by zero for a table without rows, for which the loop
  // below then does nothing.
  const int height = (this->height() - 2 * kPadding) / std::max(rows, 1);
  for (int r = 0; r < rows; ++r) {
    TdxTableRow* row = table.Rows()->Items(r);
    for (int c = 0; c < row->Cells()->Count(); ++c) {
      const TdxTableCell& cell = *row->Cells()->Items(c);
      const QRect box(kPadding + c * width, kPadding + r * height, width, height);
      // A cell is represented by its first paragraph and that paragraph's first run: their
      // formatting is used for the whole text.
      TdxParagraph* paragraph = pieceTable.Paragraphs()->GetItem(cell.StartParagraphIndex());
      TdxAlphaColor background = cell.GetActualBackgroundColor();
      // The cell's own shading wins. The paragraph's background is used only when the cell has
      // none, and if both are 0 the white fill stays visible.
      if (background == 0) background = paragraph->MergedParagraphFormatting().BackColor();
      if (background != 0) painter.fillRect(box, DialogQColor(background));
      TdxTextRunBase* run = pieceTable.Runs()->GetItem(paragraph->FirstRunIndex());
      QFont font(ToQString(run->FontName()));
      // The run stores its size in half points, so 21 becomes 10.5. Qt requires a point size above
      // zero, hence the lower bound.
      font.setPointSizeF(std::max(1.0, run->DoubleFontSize() / 2.0));
      font.setBold(run->FontBold());
      font.setItalic(run->FontItalic());
      font.setUnderline(run->MergedCharacterFormatting().FontUnderlineType() !=
                        TdxRichEditUnderlineType::None);
      painter.setFont(font);
      painter.setPen(TextColor(run->ForeColor()));
      // The two switches build one flag set: this one picks the horizontal part, the next adds the
      // vertical part. Justified and other paragraph alignments fall back to left.
      Qt::Alignment alignment = Qt::AlignLeft;
      switch (paragraph->Alignment()) {
        case TdxRichEditParagraphAlignment::Center:
          alignment = Qt::AlignHCenter;
          break;
        case TdxRichEditParagraphAlignment::Right:
          alignment = Qt::AlignRight;
          break;
        default:
          break;
      }
      switch (cell.VerticalAlignment()) {
        case TdxVerticalAlignment::Center:
          alignment |= Qt::AlignVCenter;
          break;
        case TdxVerticalAlignment::Bottom:
          alignment |= Qt::AlignBottom;
          break;
        default:
          alignment |= Qt::AlignTop;
          break;
      }
      // The paragraph's length includes its closing mark, which is not to be drawn, so one
      // character is left off.
      const String text = pieceTable.GetPlainText(paragraph->LogPosition(), paragraph->Length() - 1);
      painter.drawText(box.adjusted(3, 1, -3, -1), static_cast<int>(alignment), ToQString(text));
      // Borders come after the fill and the text so that the cell's own background does not cover
      // them. QRect's right edge is left + width - 1: with a width of 97 the first cell spans 15
      // to 111 and the next starts at 112, so two neighbors' lines lie side by side.
      DrawBorder(painter, cell.GetActualLeftCellBorder(), box.topLeft(), box.bottomLeft());
      DrawBorder(painter, cell.GetActualRightCellBorder(), box.topRight(), box.bottomRight());
      DrawBorder(painter, cell.GetActualTopCellBorder(), box.topLeft(), box.topRight());
      DrawBorder(painter, cell.GetActualBottomCellBorder(), box.bottomLeft(), box.bottomRight());
    }
  }
}

// TdxRichEditTableStyleDialogForm

TdxRichEditTableStyleDialogForm::TdxRichEditTableStyleDialogForm(
    QWidget* AOwner, TdxTableStyleFormControllerParameters& AParameters, TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner),
      FParameters(AParameters),
      FPreviewModel(std::make_unique<TdxDocumentModel>()) {
  auto* root = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  FSelectedStyleLabel = new QLabel(this);
  FCurrentStyle = new QComboBox(this);
  FCurrentStyleLabel = CreateLabel(this, FCurrentStyle);
  FPropertiesLabel = new QLabel(this);
  FName = new QLineEdit(this);
  FNameLabel = CreateLabel(this, FName);
  FParent = new QComboBox(this);
  FParentLabel = CreateLabel(this, FParent);
  FFormattingLabel = new QLabel(this);
  FApplyTo = new QComboBox(this);
  FApplyToLabel = CreateLabel(this, FApplyTo);
  int row = 0;
  grid->addWidget(FSelectedStyleLabel, row++, 0, 1, 2);
  grid->addWidget(FCurrentStyleLabel, row, 0);
  grid->addWidget(FCurrentStyle, row++, 1);
  grid->addWidget(FPropertiesLabel, row++, 0, 1, 2);
  grid->addWidget(FNameLabel, row, 0);
  grid->addWidget(FName, row++, 1);
  grid->addWidget(FParentLabel, row, 0);
  grid->addWidget(FParent, row++, 1);
  grid->addWidget(FFormattingLabel, row++, 0, 1, 2);
  grid->addWidget(FApplyToLabel, row, 0);
  grid->addWidget(FApplyTo, row++, 1);
  root->addLayout(grid);

  auto* fontBar = new QHBoxLayout();
  FFontName = new QComboBox(this);
  FFontSize = new QComboBox(this);
  // Typed sizes are allowed beside the listed ones. NoInsert keeps Enter from adding the typed
  // text to the list, which would otherwise grow with each entry, even an invalid one.
  FFontSize->setEditable(true);
  FFontSize->setInsertPolicy(QComboBox::NoInsert);
  // The toggles are checkable, so Qt flips their state before clicked is sent; the handlers get
  // the new state as their argument.
  auto toggle = [this](const char* AText) {
    auto* button = new QToolButton(this);
    button->setText(QString::fromLatin1(AText));
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
  };
  FBold = toggle("B");
  FItalic = toggle("I");
  FUnderline = toggle("U");
  FFontColor = new TdxColorEdit(this);
  fontBar->addWidget(FFontName, 2);
  fontBar->addWidget(FFontSize);
  fontBar->addWidget(FBold);
  fontBar->addWidget(FItalic);
  fontBar->addWidget(FUnderline);
  fontBar->addWidget(FFontColor);
  root->addLayout(fontBar);

  auto* cellBar = new QHBoxLayout();
  FLineStyle = new QComboBox(this);
  FLineStyle->setIconSize(QSize(96, 14));
  FLineWeight = new TdxBorderLineWeightComboBox(this);
  FLineColor = new TdxColorEdit(this);
  FBorders = new QToolButton(this);
  // The button's main part runs its default action, while the arrow opens the menu. Making the
  // last used action the default lets the user repeat it with one click.
  FBorders->setPopupMode(QToolButton::MenuButtonPopup);
  FBordersMenu = new QMenu(FBorders);
  for (size_t i = 0; i < kBorderActions.size(); ++i) {
    // Separators split the ten entries into groups of four, four and two: combined borders, single
    // sides, inner lines. Reordering kBorderActions means adapting these two indexes.
    if (i == 4 || i == 8) FBordersMenu->addSeparator();
    QAction* action = FBordersMenu->addAction(QString());
    // Stored by enum value and not by menu position, because RunBorderAction and ApplyLocalization
    // look an action up by its TdxTableStyleBorders value. The captions are still empty here.
    FBorderActions[static_cast<size_t>(kBorderActions[i].Borders)] = action;
    const TdxTableStyleBorders borders = kBorderActions[i].Borders;
    connect(action, &QAction::triggered, this, [this, borders] { RunBorderAction(borders); });
  }
  FBorders->setMenu(FBordersMenu);
  FBorders->setDefaultAction(FBorderActions[static_cast<size_t>(TdxTableStyleBorders::All)]);
  FShading = new TdxColorEdit(this);
  FAlignment = new QToolButton(this);
  FAlignment->setPopupMode(QToolButton::MenuButtonPopup);
  FAlignmentMenu = new QMenu(FAlignment);
  for (size_t i = 0; i < kAlignmentActions.size(); ++i) {
    QAction* action = FAlignmentMenu->addAction(QString());
    FAlignmentActions[i] = action;
    // The index is captured by value, since the loop variable is gone when the handler runs. The
    // part is brought up in the preview before the change is made, the same order the other
    // handlers using that call keep.
    connect(action, &QAction::triggered, this, [this, i, action] {
      FAlignment->setDefaultAction(action);
      Controller()->ShowCurrentPartInPreview();
      Controller()->ChangeAlignment(kAlignmentActions[i].Vertical, kAlignmentActions[i].Paragraph);
      AfterChange();
    });
  }
  FAlignment->setMenu(FAlignmentMenu);
  FAlignment->setDefaultAction(FAlignmentActions[0]);
  cellBar->addWidget(FLineStyle, 1);
  cellBar->addWidget(FLineWeight, 1);
  cellBar->addWidget(FLineColor);
  cellBar->addWidget(FBorders);
  cellBar->addWidget(FShading);
  cellBar->addWidget(FAlignment);
  root->addLayout(cellBar);

  // The preview keeps a reference to the model, so FPreviewModel has to be there before this line
  // and outlive the painting.
  FPreview = new TdxTableStylePreview(this, *FPreviewModel);
  FPreview->setEnabled(false);
  root->addWidget(FPreview, 1);

  auto* buttons = new QHBoxLayout();
  FFormat = new QToolButton(this);
  // The button has no action of its own, so a click opens the menu at once.
  FFormat->setPopupMode(QToolButton::InstantPopup);
  FFormatMenu = new QMenu(FFormat);
  FFormat->setMenu(FFormatMenu);
  buttons->addWidget(FFormat);
  root->addLayout(buttons);
  AddOkCancelButtons(buttons);
  // The controller must exist before Initialize, because InitializeForm and UpdateFormCore use it,
  // and both also need all the widgets made above. CreateController may throw, in which case the
  // constructor does not complete.
  CreateController();
  Initialize(AParameters.Control, AUnit);
}

TdxRichEditTableStyleDialogForm::~TdxRichEditTableStyleDialogForm() = default;

// Makes a controller for the style now in FParameters.TableSourceStyle and hands it to the base
// class, which owns it from then on. It runs once from the constructor and again for each style
// chosen in the list. A missing control, document or style raises an exception, as the controller
// takes both by reference.
void TdxRichEditTableStyleDialogForm::CreateController() {
  TdxDocumentModel* model = FParameters.Control ? FParameters.Control->DocumentModel() : nullptr;
  if (model == nullptr || FParameters.TableSourceStyle == nullptr)
    throw platform::InvalidOperationException(u"The table style dialog needs a document and a style");
  SetController(
      std::make_unique<TdxTableStyleFormController>(*model, *FParameters.TableSourceStyle, *FPreviewModel));
}

// Sets the texts that the constructor left empty. The actions and labels must already exist; the
// style and "apply to" lists get their entries in FillLists and InitializeForm instead.
void TdxRichEditTableStyleDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditTableStyleDialogForm));
  for (TdxColorEdit* edit : {FFontColor, FLineColor, FShading})
    edit->SetAutoCaption(ResourceText(sdxRichEditFontDialogButtonColorAuto));
  FSelectedStyleLabel->setText(
      QStringLiteral("<b>%1</b>").arg(ResourceText(sdxRichEditTableStyleDialogSelectedStyle)));
  FCurrentStyleLabel->setText(ResourceText(sdxRichEditTableStyleDialogCurrentStyle));
  FPropertiesLabel->setText(
      QStringLiteral("<b>%1</b>").arg(ResourceText(sdxRichEditTableStyleDialogProperties)));
  FNameLabel->setText(ResourceText(sdxRichEditTableStyleDialogName));
  FParentLabel->setText(ResourceText(sdxRichEditTableStyleDialogStyleBasedOn));
  FFormattingLabel->setText(
      QStringLiteral("<b>%1</b>").arg(ResourceText(sdxRichEditTableStyleDialogFormatting)));
  FApplyToLabel->setText(ResourceText(sdxRichEditTableStyleDialogApplyFormattingTo));
  FBold->setToolTip(ResourceText(sdxRichEditTableStyleDialogToggleFontBoldHint));
  FItalic->setToolTip(ResourceText(sdxRichEditTableStyleDialogToggleFontItalicHint));
  FUnderline->setToolTip(ResourceText(sdxRichEditTableStyleDialogToggleFontUnderlineHint));
  for (const TBorderAction& action : kBorderActions)
    FBorderActions[static_cast<size_t>(action.Borders)]->setText(ResourceText(*action.Text));
  for (size_t i = 0; i < kAlignmentActions.size(); ++i)
    FAlignmentActions[i]->setText(ResourceText(*kAlignmentActions[i].Text));
  FFormat->setText(ResourceText(sdxRichEditTableStyleDialogButtonFormat));
  // Clearing first keeps the menu at three entries if the texts are set again.
  FFormatMenu->clear();
  FFormatMenu->addAction(ResourceText(sdxRichEditTableStyleDialogFontDialog), this, [this] { EditFont(); });
  FFormatMenu->addAction(ResourceText(sdxRichEditTableStyleDialogParagraphDialog), this,
                         [this] { EditParagraph(); });
  FFormatMenu->addAction(ResourceText(sdxRichEditTableStyleDialogTabsDialog), this, [this] { EditTabs(); });
}

// Refills both style lists and the preview table from the current controller. It runs at
// initialization and after a change of style, because the candidates for a parent come from the
// controller. It does not select the current entries; UpdateFormCore does that.
void TdxRichEditTableStyleDialogForm::FillLists() {
  TdxTableStyleFormController& controller = *Controller();
  // Clearing and filling a combo box changes its current index. With signals blocked, those
  // changes do not reach the handlers, which would take them for a choice by the user.
  const QSignalBlocker blockCurrent(FCurrentStyle);
  const QSignalBlocker blockParent(FParent);
  FCurrentStyle->clear();
  // Shown names in the lists; the items stand for the styles, whose stored names stay.
  FCurrentStyles = controller.CurrentStyles();
  for (const String& caption : StyleListCaptions(FCurrentStyles)) FCurrentStyle->addItem(ToQString(caption));
  FParent->clear();
  FParentStyles = controller.ParentCandidates();
  // Row 0 means "no parent", so the style at index i of FParentStyles is on row i + 1. The parent
  // handler subtracts that one and UpdateFormCore adds it.
  FParent->addItem(ResourceText(sdxRichEditEditStyleDialogEmptyParentStyle));
  for (const String& caption : StyleListCaptions(FParentStyles)) FParent->addItem(ToQString(caption));
  // Editing starts over with the whole table, also when another part was chosen for the previous
  // style.
  controller.SetConditionalStyleType(TType::WholeTable);
  // The preview spans the box inside its padding, in model units.
  const auto width = static_cast<int32_t>(
      FPreviewModel->UnitConverter()->PixelsToModelUnits(FPreview->minimumWidth() - 2 * kPadding, 96));
  controller.FillPreviewTable(width);
  FPreview->update();
}

// Fills the lists that stay the same for the dialog's lifetime, then connects the handlers.
// Filling comes first so that the index changes it causes find no handler connected.
void TdxRichEditTableStyleDialogForm::InitializeForm() {
  FCurrentStyle->setEnabled(FParameters.CurrentStyleEnabled);
  for (const TPart& part : kParts) FApplyTo->addItem(ResourceText(*part.Text), static_cast<int>(part.Type));
  for (const QString& family : QFontDatabase::families()) FFontName->addItem(family);
  for (int size : kTableStyleFontSizes) FFontSize->addItem(QString::number(size));
  TdxDocumentModel& model = Controller()->Model();
  for (const TdxBorderLineStyle style : BorderShadingLineStyles(model)) {
    // "No line" is not offered as a style here; removing borders is a command of the borders menu.
    if (style == TdxBorderLineStyle::None || style == TdxBorderLineStyle::Nil) continue;
    TdxBorderInfo info;
    info.SetStyle(style);
    info.SetWidth(10);
    // Each style is shown as a drawn sample without text. The image matches the icon size set in
    // the constructor, 96 by 14, so it is not scaled; the style itself travels as the item's data.
    QImage image(96, 14, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawBorderLineItem(info, painter, TRect{0, 0, image.width(), image.height()}, *model.UnitConverter(),
                       0xFF000000u, 0xFFFFFFFFu);
    // Painting has to be finished before the image is converted to a pixmap.
    painter.end();
    FLineStyle->addItem(QIcon(QPixmap::fromImage(image)), QString(), static_cast<int>(style));
  }
  FillLists();

  // textEdited is sent for typing but not for setText, so UpdateFormCore can set the name without
  // coming back here. There is no AfterChange either: it would set the text again and move the
  // caret to the end while the user types.
  connect(FName, &QLineEdit::textEdited, this,
          [this](const QString& AText) { Controller()->SetShownStyleName(FromQString(AText)); });
  connect(FCurrentStyle, &QComboBox::currentIndexChanged, this,
          [this](int AIndex) { ChangeCurrentStyle(AIndex); });
  // setCurrentIndex in UpdateFormCore also sends this signal, so the handler tests IsUpdating().
  // An index of -1 means that nothing is selected.
  connect(FParent, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    if (IsUpdating() || AIndex < 0) return;
    Controller()->SetParent(AIndex == 0 ? nullptr : FParentStyles[static_cast<size_t>(AIndex - 1)]);
    AfterChange();
  });
  connect(FApplyTo, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    if (IsUpdating() || AIndex < 0) return;
    Controller()->SetConditionalStyleType(static_cast<TType>(FApplyTo->itemData(AIndex).toInt()));
    Controller()->ShowCurrentPartInPreview();
    AfterChange();
  });
  // activated is sent for the user's choices only, unlike currentIndexChanged, so this handler
  // needs no IsUpdating() test. The same holds for clicked on the toggles below, which setChecked
  // does not send.
  connect(FFontName, &QComboBox::activated, this, [this](int AIndex) {
    Controller()->ChangeFontName(FromQString(FFontName->itemText(AIndex)));
    AfterChange();
  });
  connect(FFontSize, &QComboBox::activated, this, [this] { CommitFontSize(); });
  // Covers a typed size, on Enter or when the focus leaves. One choice may reach CommitFontSize
  // through both connections; the second call finds the size unchanged and returns.
  connect(FFontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] { CommitFontSize(); });
  connect(FBold, &QToolButton::clicked, this, [this](bool AChecked) {
    Controller()->ChangeFontBold(AChecked);
    AfterChange();
  });
  connect(FItalic, &QToolButton::clicked, this, [this](bool AChecked) {
    Controller()->ChangeFontItalic(AChecked);
    AfterChange();
  });
  connect(FUnderline, &QToolButton::clicked, this, [this](bool AChecked) {
    Controller()->ChangeFontUnderlineType(AChecked ? TdxRichEditUnderlineType::Single
                                                   : TdxRichEditUnderlineType::None);
    AfterChange();
  });
  FFontColor->OnColorChanged = [this] {
    const std::optional<QColor> color = FFontColor->Color();
    // The automatic entry has no color and is passed on as 0, which RefreshFormatting turns back
    // into "automatic".
    Controller()->ChangeForeColor(color ? DialogAlphaColor(*color) : TdxAlphaColor(0));
    AfterChange();
  };
  FShading->OnColorChanged = [this] {
    const std::optional<QColor> color = FShading->Color();
    Controller()->ShowCurrentPartInPreview();
    Controller()->ChangeBackgroundColor(color ? DialogAlphaColor(*color) : TdxAlphaColor(0));
    AfterChange();
  };
  // Picking a line style changes only FBorder; the table style gets it when a border action runs.
  // The weight list is drawn in the chosen style, so it is filled again.
  connect(FLineStyle, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    if (IsUpdating() || AIndex < 0) return;
    FBorder.SetStyle(static_cast<TdxBorderLineStyle>(FLineStyle->itemData(AIndex).toInt()));
    const std::vector<float> weights(std::begin(kBorderWidthPoints), std::end(kBorderWidthPoints));
    // Refilling moves the weight list's current index. Without the blocker its handler would write
    // a passing value into FBorder, and the width restored below would be lost.
    const QSignalBlocker blocker(FLineWeight);
    FLineWeight->PopulateItems(FBorder.Style(), FBorder.Color(), weights,
                               *Controller()->Model().UnitConverter());
    FLineWeight->SetValue(FBorder.Width());
  });
  connect(FLineWeight, &QComboBox::currentIndexChanged, this, [this] {
    if (!IsUpdating() && FLineWeight->currentIndex() >= 0) FBorder.SetWidth(FLineWeight->Value());
  });
  FLineColor->OnColorChanged = [this] {
    const std::optional<QColor> color = FLineColor->Color();
    // A line has no automatic color here: an empty choice becomes opaque black, not 0 as for text
    // and shading.
    FBorder.SetColor(color ? DialogAlphaColor(*color) : 0xFF000000u);
  };
}

// Loads every widget from the controller. The setCurrentIndex calls send signals, and their
// handlers stay quiet only while IsUpdating() holds, so call UpdateForm and not this method
// directly.
void TdxRichEditTableStyleDialogForm::UpdateFormCore() {
  TdxTableStyleFormController& controller = *Controller();
  FName->setText(ToQString(controller.ShownStyleName()));
  const auto current = std::find(FCurrentStyles.begin(), FCurrentStyles.end(), &controller.SourceStyle());
  FCurrentStyle->setCurrentIndex(
      current == FCurrentStyles.end() ? -1 : static_cast<int>(current - FCurrentStyles.begin()));
  const auto parent = std::find(FParentStyles.begin(), FParentStyles.end(), controller.Parent());
  // A style without a parent, or one whose parent is not listed, shows row 0. A parent found at
  // index 2 shows row 3.
  FParent->setCurrentIndex(
      parent == FParentStyles.end() ? 0 : static_cast<int>(parent - FParentStyles.begin()) + 1);
  FApplyTo->setCurrentIndex(FApplyTo->findData(static_cast<int>(controller.ConditionalStyleType())));
  RefreshFormatting();
}

// Shows the formatting of the chosen part, with defaults filled in for what the part does not set
// itself. It also overwrites FBorder, so a line picked but not yet applied is replaced at each
// full update.
void TdxRichEditTableStyleDialogForm::RefreshFormatting() {
  TdxTableStyleFormController& controller = *Controller();
  const std::unique_ptr<TdxMergedCharacterProperties> character =
      controller.GetMergedWithDefaultCharacterProperties();
  const TdxCharacterFormattingInfo& info = character->Info();
  FBold->setChecked(info.FontBold());
  FItalic->setChecked(info.FontItalic());
  // Only a single underline counts as checked. Another kind, such as double, shows as unchecked,
  // and a click then makes it single.
  FUnderline->setChecked(info.FontUnderlineType() == TdxRichEditUnderlineType::Single);
  {
    const QSignalBlocker blockName(FFontName);
    const int font = FFontName->findText(ToQString(info.FontName()));
    if (font >= 0)
      FFontName->setCurrentIndex(font);
    else
      FFontName->setEditText(ToQString(info.FontName()));
    const QSignalBlocker blockSize(FFontSize);
    // Half points are shown as points with a fraction where needed: 22 gives "11" and 21 gives
    // "10.5".
    FFontSize->setEditText(QString::number(info.DoubleFontSize() / 2.0));
  }
  FFontColor->SetColor(info.ForeColor() == 0 ? std::nullopt
                                             : std::optional<QColor>(DialogQColor(info.ForeColor())));
  // The line controls start from the part's left border.
  controller.GetCurrentLineBorder(FBorder);
  const QSignalBlocker blockStyle(FLineStyle);
  int style = FLineStyle->findData(static_cast<int>(FBorder.Style()));
  // None and Nil are not in the list, so a part without a left border shows the single line
  // instead of an empty box.
  if (style < 0) style = FLineStyle->findData(static_cast<int>(TdxBorderLineStyle::Single));
  FLineStyle->setCurrentIndex(style);
  const std::vector<float> weights(std::begin(kBorderWidthPoints), std::end(kBorderWidthPoints));
  // The style and weight lists are set from FBorder here, so their handlers must not write back to
  // it in the meantime. The blockers last until the method ends.
  const QSignalBlocker blockWeight(FLineWeight);
  FLineWeight->PopulateItems(FBorder.Style(), FBorder.Color(), weights, *controller.Model().UnitConverter());
  FLineWeight->SetValue(FBorder.Width());
  FLineColor->SetColor(DialogQColor(FBorder.Color()));
}

// The common end of the formatting handlers. The test keeps a change reported during an update
// from starting another one.
void TdxRichEditTableStyleDialogForm::AfterChange() {
  if (IsUpdating()) return;
  UpdateForm();
  FPreview->update();
}

// Switches the dialog to another style. The source style has to be stored first, since
// CreateController reads it and FillLists then replaces FCurrentStyles, from which it was taken.
// The widgets are loaded last, from the new controller and lists.
void TdxRichEditTableStyleDialogForm::ChangeCurrentStyle(int AIndex) {
  if (IsUpdating() || AIndex < 0 || AIndex >= static_cast<int>(FCurrentStyles.size())) return;
  // Every change made to the previous style is dropped: a new controller copies the chosen one.
  FParameters.TableSourceStyle = FCurrentStyles[static_cast<size_t>(AIndex)];
  CreateController();
  FillLists();
  UpdateForm();
  FPreview->update();
}

// Takes the size from the box's text, typed or chosen. Text that is not a valid size brings a
// warning and the size in effect is put back, leaving the style unchanged.
void TdxRichEditTableStyleDialogForm::CommitFontSize() {
  if (IsUpdating()) return;
  String error;
  int32_t halfPoints = 0;
  const std::unique_ptr<TdxMergedCharacterProperties> now =
      Controller()->GetMergedWithDefaultCharacterProperties();
  if (!TdxEditStyleHelper::IsFontSizeValid(FromQString(FFontSize->currentText().trimmed()), error,
                                           halfPoints)) {
    ShowWarning(this, error);
    const QSignalBlocker blocker(FFontSize);
    FFontSize->setEditText(QString::number(now->Info().DoubleFontSize() / 2.0));
    return;
  }
  // Both values are in half points. Returning here avoids marking an unchanged, perhaps inherited,
  // size as a change when the focus merely leaves the box.
  if (halfPoints == now->Info().DoubleFontSize()) return;
  Controller()->ChangeDoubleFontSize(halfPoints);
  AfterChange();
}

// Applies the line in FBorder to the chosen borders and makes the command the button's default.
void TdxRichEditTableStyleDialogForm::RunBorderAction(TdxTableStyleBorders ABorders) {
  Controller()->ShowCurrentPartInPreview();
  Controller()->ToggleBorders(ABorders, FBorder);
  FBorders->setDefaultAction(FBorderActions[static_cast<size_t>(ABorders)]);
  // Just a repaint, not AfterChange: a full update would read FBorder again from the part's left
  // border, and the style, width and color picked for the next border would be gone.
  FPreview->update();
}

// Runs the font dialog on a merged copy of the part's character properties. The copy goes back to
// the controller only after OK, so Cancel changes nothing in the style.
void TdxRichEditTableStyleDialogForm::EditFont() {
  Controller()->ShowCurrentPartInPreview();
  std::unique_ptr<TdxMergedCharacterProperties> properties = Controller()->GetMergedCharacterProperties();
  // With all options on, each property of the copy counts as set, so the dialog has a definite
  // value to show for it.
  properties->SetOptions(TdxCharacterFormattingOptions::AllOptions());
  TdxRichEditFontDialogForm form(this, Control(), *properties, UnitType(),
                                 Controller()->Model().UnderlineRepository());
  if (TdxRichEditDialogForms::Runner()(form) != QDialog::Accepted) return;
  Controller()->CopyCharacterPropertiesFromMerged(*properties);
  AfterChange();
}

// Works like EditFont, but on the paragraph properties: a copy with all options on, written back
// after OK.
void TdxRichEditTableStyleDialogForm::EditParagraph() {
  Controller()->ShowCurrentPartInPreview();
  std::unique_ptr<TdxMergedParagraphProperties> properties = Controller()->GetMergedParagraphProperties();
  properties->SetOptions(TdxParagraphFormattingOptions::AllOptions());
  TdxRichEditParagraphDialogForm form(this, Control(), *properties, false, UnitType());
  if (TdxRichEditDialogForms::Runner()(form) != QDialog::Accepted) return;
  Controller()->CopyParagraphPropertiesFromMerged(*properties);
  AfterChange();
}

// Edits a copy of the part's tab stops, which SetTabs writes back after OK.
void TdxRichEditTableStyleDialogForm::EditTabs() {
  Controller()->ShowCurrentPartInPreview();
  std::unique_ptr<TdxTabFormattingInfo> tabs = Controller()->GetTabInfo();
  // The default width belongs to the document: the dialog shows it, the style does not take it.
  int32_t defaultTabWidth = FPreviewModel->DocumentProperties()->DefaultTabWidth();
  TdxRichEditTabsDialogForm form(this, Control(), *tabs, defaultTabWidth, UnitType());
  if (TdxRichEditDialogForms::Runner()(form) != QDialog::Accepted) return;
  Controller()->SetTabs(*tabs);
  AfterChange();
}

bool TdxRichEditTableStyleDialogForm::OnOk() {
  // A typed size may still be waiting for editingFinished, so it is committed before anything is
  // applied. An invalid one is reported and reset, and OK then continues with the size in effect.
  CommitFontSize();
  // The text as shown keeps the style's stored name; another one is checked as the new name.
  Controller()->SetShownStyleName(FromQString(FName->text()));
  // A rejected name keeps the dialog open with the text selected for retyping. The test comes
  // before ApplyChanges, so nothing has been applied at that point.
  if (!Controller()->IsValidName(Controller()->StyleName())) {
    ShowWarning(this, platform::GetResourceString(sdxRichEditExceptionParagraphStyleNameAlreadyExists));
    FName->setFocus();
    FName->selectAll();
    return false;
  }
  Controller()->ApplyChanges();
  return true;
}

// Installs the handler that shows this dialog. The unit function is kept by value and called at
// each opening, so a later change of unit is picked up; without one, the document's unit is used.
// A control that is not a widget gives a dialog without an owner.
void RegisterTableStyleDialogForm(std::function<TdxRichEditDocumentUnit()> AUnit) {
  TableStyleDialogHandlers().TableStyle = [AUnit](TdxTableStyleFormControllerParameters& AParameters) {
    TdxRichEditTableStyleDialogForm form(dynamic_cast<QWidget*>(AParameters.Control), AParameters,
                                         AUnit ? AUnit() : TdxRichEditDocumentUnit::Document);
    // The runner's result is not needed: OnOk has already applied the changes when the dialog is
    // accepted.
    TdxRichEditDialogForms::Runner()(form);
  };
}
