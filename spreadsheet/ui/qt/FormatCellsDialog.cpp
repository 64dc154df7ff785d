/*
 * Builds the cell format dialog and keeps its controls in step with one
 * TdxSpreadSheetCellStyleEditDialogState, which reads from and writes to the sheet through a
 * controller. ShowFormatCellsDialog gives the order: construct the form, Initialize with a
 * controller (this makes the state and then the tabs the state offers), Load, run, and Save when
 * accepted. Control handlers write the user's choice into the state, and ShowState, ShowNumberPage
 * and ShowBorders copy the state back to the controls. FShowing is set while the first two do so,
 * so that the signals raised by the copying are not taken for user input. An empty optional or a
 * grayed check box stands for a value that differs across the selection, and it is shown as a
 * blank.
 */
#include "spreadsheet/ui/qt/FormatCellsDialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/core/Format.h"
#include "platform/core/FormatSettings.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/QtCanvas.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"
#include "spreadsheet/view/SpreadSheetViewGraphics.h"

namespace {

using Cap = TdxSpreadSheetCellStyleEditDialogCapability;
using DB = TdxSpreadSheetCellStyleEditDialogBorder;

QString T(const platform::ResourceString& AText) { return dxSpreadSheetDialogText(AText); }

// TColor keeps red in the lowest byte, then green, then blue: 0x7D491F gives red 0x1F, green 0x49
// and blue 0x7D. Bits above the third byte are dropped, so special values such as clDefault have
// to be tested before the call if they matter.
QColor ToQColor(TColor AColor) { return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF); }
// The inverse of ToQColor. Alpha is dropped and the result fits in 24 bits.
TColor FromQColor(const QColor& AColor) {
  return static_cast<TColor>(AColor.red() | (AColor.green() << 8) | (AColor.blue() << 16));
}

// The line a border style draws, for the line-style list and the border preview: drawn by the
// sheet's own border drawing, so that a sample is the line the cells will show.
void DrawBorderSample(QPainter& APainter, const QRect& ALine, TdxSpreadSheetCellBorderStyle AStyle,
                      TColor AColor, TColor ABackground) {
  // The sheet's drawing code works on a canvas, so the painter is wrapped twice; both wrappers are
  // locals that live just for this one line.
  TdxGraphics graphics(APainter);
  platform::QtCanvas canvas(graphics);
  // QRect::right() and bottom() are the last pixels inside, while the TRect passed here ends one
  // past them, hence the + 1: QRect(4, 5, 72, 2) becomes 4, 5, 76, 7. The longer side decides the
  // direction, and a square counts as horizontal.
  dxSpreadSheetDrawCellBorderLine(canvas,
                                  TRect{ALine.left(), ALine.top(), ALine.right() + 1, ALine.bottom() + 1},
                                  AColor, ALine.width() >= ALine.height(), AStyle, ABackground);
}

// The two conversions below carry the three states between the state object and Qt; a value
// outside the named cases falls to unchecked in both.
Qt::CheckState ToQt(TcxCheckBoxState AState) {
  switch (AState) {
    case TcxCheckBoxState::cbsChecked:
      return Qt::Checked;
    case TcxCheckBoxState::cbsGrayed:
      return Qt::PartiallyChecked;
    default:
      return Qt::Unchecked;
  }
}

TcxCheckBoxState FromQt(Qt::CheckState AState) {
  switch (AState) {
    case Qt::Checked:
      return TcxCheckBoxState::cbsChecked;
    case Qt::PartiallyChecked:
      return TcxCheckBoxState::cbsGrayed;
    default:
      return TcxCheckBoxState::cbsUnchecked;
  }
}

// A tri-state box that cycles only between checked and unchecked once the user clicks it: the
// grayed state means "leave as it is" and is never chosen by hand.
QCheckBox* NewCheck(const QString& ACaption, QWidget* AParent) {
  auto* box = new QCheckBox(ACaption, AParent);
  // Tri-state is needed so that ShowState can display the grayed state at all; without it a mixed
  // value could not be shown.
  box->setTristate(true);
  // Qt steps a tri-state box from unchecked to partially checked to checked. The clicked signal
  // comes after that step, so a click on an unchecked box is moved on to checked here. Setting the
  // state from code does not raise clicked, which is why ShowState can still put a box into the
  // grayed state.
  QObject::connect(box, &QCheckBox::clicked, box, [box] {
    if (box->checkState() == Qt::PartiallyChecked) box->setCheckState(Qt::Checked);
  });
  return box;
}

// A colour chooser with an "Auto" entry and the system colour dialog; empty shows mixed values.
class TColorChooser : public QToolButton {
 public:
  TColorChooser(const platform::ResourceString& AAutoText, QWidget* AParent) : QToolButton(AParent) {
    // The button has no action of its own: a press opens the menu at once.
    setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(this);
    connect(menu->addAction(T(AAutoText)), &QAction::triggered, this, [this] { Choose(clDefault); });
    connect(menu->addAction(T(sdxFormatCellsDialogMoreColors)), &QAction::triggered, this, [this] {
      // With mixed values there is no colour to start from, so the colour dialog opens on black.
      // Cancelling it returns an invalid colour, and then the value stays as it was and OnChanged
      // is not called.
      const QColor color = QColorDialog::getColor(ToQColor(FValue.value_or(0)), this);
      if (color.isValid()) Choose(FromQColor(color));
    });
    setMenu(menu);
    setMinimumWidth(120);
  }
  std::optional<TColor> Value() const { return FValue; }
  // Shows a value without calling OnChanged. ShowState relies on this: it can fill the choosers
  // without their handlers writing back to the state, so those handlers need no FShowing test.
  void SetValue(std::optional<TColor> AValue) {
    FValue = AValue;
    if (!AValue.has_value()) {
      setText(QString());
      setIcon(QIcon());
    } else if (*AValue == clDefault || *AValue == clNone) {
      // Both special values are shown as "Auto" with no swatch, as neither is a colour that
      // ToQColor could convert.
      setText(T(sdxFormatCellsDialogAuto));
      setIcon(QIcon());
    } else {
      QPixmap swatch(16, 16);
      swatch.fill(ToQColor(*AValue));
      setIcon(QIcon(swatch));
      // A colour without a name of ours is named by its value.
      setText(QStringLiteral("$%1").arg(static_cast<uint32_t>(*AValue), 6, 16, QLatin1Char('0')).toUpper());
    }
  }
  // The path of a user's choice from the menu: the button is updated first, then the listener is
  // told.
  void Choose(TColor AColor) {
    SetValue(AColor);
    if (OnChanged) OnChanged(AColor);
  }
  // Called for choices made in the menu; it may be left empty.
  std::function<void(TColor)> OnChanged;

 private:
  // Empty stands for mixed values, which differs from clDefault, the "Auto" entry.
  std::optional<TColor> FValue = clDefault;
};

// The six-border preview: the state's geometry, drawn; a click toggles the border under it.
class TBordersPreviewBox : public QWidget {
 public:
  TBordersPreviewBox(TdxSpreadSheetCellStyleEditDialogState& AState, QWidget* AParent)
      : QWidget(AParent), FState(AState) {
    setMinimumSize(180, 120);
  }
  // Receives the border found under a mouse press. The border page connects it to the matching
  // border button.
  std::function<void(DB)> OnBorderClick;

 protected:
  void resizeEvent(QResizeEvent*) override {
    // The geometry is kept in the state, in this widget's own coordinates starting at 0, 0.
    // Painting and hit testing both read it, so it has to follow each resize.
    FState.BordersPreview().SetBounds(TRect{0, 0, width(), height()});
  }
  void paintEvent(QPaintEvent*) override {
    TdxSpreadSheetCellStyleEditDialogBordersPreview& preview = FState.BordersPreview();
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().mid().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // The loop index is cast to the border enumeration, which therefore has to run from 0 without
    // gaps up to the count.
    for (int32_t i = 0; i < dxFormatCellsDialogBorderCount; ++i) {
      const TdxSpreadSheetCellStyleEditDialogBorderInfo& info = preview.GetBorderInfo(DB(i));
      if (!info.Visible()) continue;
      const QRect r(info.Bounds.Left, info.Bounds.Top, info.Bounds.Width(), info.Bounds.Height());
      if (info.Undefined()) {
        // A border that differs between the selected cells is drawn as a gray dotted band instead
        // of a line, so that it can be told from both a set and an absent border.
        painter.fillRect(r, QBrush(QColor(0x80, 0x80, 0x80), Qt::Dense4Pattern));
      } else if (info.Style() != TdxSpreadSheetCellBorderStyle::sscbsDefault && !info.Empty()) {
        // A default line colour is drawn black. The background passed on is the palette's base
        // colour, the same one the box was filled with above.
        const TColor color = info.Color() == clDefault ? 0 : info.Color();
        DrawBorderSample(painter, r, info.Style(), color, FromQColor(palette().base().color()));
      }
    }
    // The sample texts come last, so they lie over the fill and the border lines.
    painter.setPen(palette().text().color());
    for (const TRect& cell : preview.TextCells())
      painter.drawText(QRect(cell.Left, cell.Top, cell.Width(), cell.Height()), Qt::AlignCenter,
                       T(sdxFormatCellsDialogPreviewText));
  }
  void mousePressEvent(QMouseEvent* AEvent) override {
    DB border{};
    const QPoint p = AEvent->position().toPoint();
    // HitTest fills in border on a hit; on a miss the starting value is not used. The handler is
    // tested because the box can exist before one is assigned.
    if (FState.BordersPreview().HitTest(TPoint{p.x(), p.y()}, border) && OnBorderClick) OnBorderClick(border);
  }

 private:
  TdxSpreadSheetCellStyleEditDialogState& FState;
};

// Indexed by the category number of the state, 0 (General) to 10 (Custom). CreateNumberPage fills
// the list in this order, the selected row goes to SelectCategory as it is, and ShowNumberPage
// tests the same numbers, so a change of order here has to be made in all of them.
const platform::ResourceString* const kCategoryTexts[] = {
    &sdxFormatCellsDialogCategoryGeneral,    &sdxFormatCellsDialogCategoryNumber,
    &sdxFormatCellsDialogCategoryCurrency,   &sdxFormatCellsDialogCategoryAccounting,
    &sdxFormatCellsDialogCategoryDate,       &sdxFormatCellsDialogCategoryTime,
    &sdxFormatCellsDialogCategoryPercentage, &sdxFormatCellsDialogCategoryFraction,
    &sdxFormatCellsDialogCategoryScientific, &sdxFormatCellsDialogCategoryText,
    &sdxFormatCellsDialogCategoryCustom};
// The row of each text is cast to TdxSpreadSheetDataAlignHorz and back, so the order has to be
// that of the enumeration. The same holds for the vertical texts with TdxSpreadSheetDataAlignVert.
const platform::ResourceString* const kHorzTexts[] = {
    &sdxHorzAlignGeneral, &sdxHorzAlignLeft,    &sdxHorzAlignCenter,     &sdxHorzAlignRight,
    &sdxHorzAlignFill,    &sdxHorzAlignJustify, &sdxHorzAlignDistributed};
const platform::ResourceString* const kVertTexts[] = {&sdxVertAlignTop, &sdxVertAlignCenter,
                                                      &sdxVertAlignBottom, &sdxVertAlignJustify,
                                                      &sdxVertAlignDistributed};
// The position is the value of TdxSpreadSheetCellFillStyle: it selects the pattern drawn in the
// combo's icon as well as the style stored on selection. A text moved out of order would name
// another pattern.
const platform::ResourceString* const kFillTexts[] = {&sdxCellFillStyleSolid,
                                                      &sdxCellFillStyleGray75,
                                                      &sdxCellFillStyleGray50,
                                                      &sdxCellFillStyleGray25,
                                                      &sdxCellFillStyleGray12,
                                                      &sdxCellFillStyleGray6,
                                                      &sdxCellFillStyleHorzStrip,
                                                      &sdxCellFillStyleVertStrip,
                                                      &sdxCellFillStyleRevDiagonalStrip,
                                                      &sdxCellFillStyleDiagonalStrip,
                                                      &sdxCellFillStyleDiagCrossHatch,
                                                      &sdxCellFillStyleThickDiagonalCrossHatch,
                                                      &sdxCellFillStyleThinHorzStrip,
                                                      &sdxCellFillStyleThinVertStrip,
                                                      &sdxCellFillStyleThinRevDiagonalStrip,
                                                      &sdxCellFillStyleThinDiagonalStrip,
                                                      &sdxCellFillStyleThinDiagCrossHatch,
                                                      &sdxCellFillStyleThinHorzCrossHatch};

QPixmap LinePixmap(int32_t AStyle) {
  QPixmap pixmap(80, 12);
  pixmap.fill(Qt::white);
  const auto style = static_cast<TdxSpreadSheetCellBorderStyle>(AStyle);
  // Style 0 has no line to draw and gives a plain white picture.
  if (AStyle == 0) return pixmap;
  QPainter painter(&pixmap);
  // At least one pixel, so that the rectangle for the line is not empty. The line is centred on
  // the 12 pixel height: a width of 3 starts at 6 - 1 = 5 and covers rows 5 to 7.
  const int32_t width = std::max(1, dxSpreadSheetBorderStyleWidth(style));
  DrawBorderSample(painter, QRect(4, 6 - width / 2, 72, width), style, 0, 0xFFFFFF);
  return pixmap;
}

// A cell fill as the sheet draws it: the background colour under the pattern in its colour.
QPixmap FillPixmap(const QSize& ASize, TColor ABackground, TdxSpreadSheetCellFillStyle AStyle,
                   TColor APattern) {
  QPixmap pixmap(ASize);
  // A new QPixmap has undefined contents, so it is filled before the sheet's drawing goes over it.
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  TdxGraphics graphics(painter);
  platform::QtCanvas canvas(graphics);
  dxSpreadSheetFillRectWithPattern(canvas, TRect{0, 0, ASize.width(), ASize.height()}, ABackground, AStyle,
                                   APattern);
  return pixmap;
}

}  // namespace

// Returns a reference to the function that runs the dialog, so a caller can replace it, for
// instance to drive the form without a modal loop. Whatever is put in has to return
// QDialog::Accepted for the changes to be saved. The default shows the form modally with exec().
std::function<int(TdxSpreadSheetCellStyleEditDialogForm&)>& dxSpreadSheetFormatCellsDialogExec() {
  static std::function<int(TdxSpreadSheetCellStyleEditDialogForm&)> exec =
      [](TdxSpreadSheetCellStyleEditDialogForm& AForm) { return AForm.exec(); };
  return exec;
}

// Makes just the frame: an empty tab widget and the two buttons. The pages need a state, and that
// comes with the controller in Initialize. A negative AActivePage asks for the page used last.
TdxSpreadSheetCellStyleEditDialogForm::TdxSpreadSheetCellStyleEditDialogForm(QWidget* AOwner,
                                                                             int32_t AActivePage)
    : QDialog(AOwner), FPages(new QTabWidget(this)), FActivePage(AActivePage) {
  setWindowTitle(T(sdxFormatCellsDialogCaption));
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(T(sdxFormatCellsDialogButtonOK), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(T(sdxFormatCellsDialogButtonCancel), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FPages);
  layout->addWidget(buttons);
}

TdxSpreadSheetCellStyleEditDialogForm::~TdxSpreadSheetCellStyleEditDialogForm() {
  // Remembers the page for the next opening, whether the dialog was accepted or cancelled. What is
  // stored is the slot in FPageWidgets and not the tab position, because the tabs shift when a
  // page is not offered. The tab widget is still alive at this point, as child widgets are deleted
  // later, by the base class destructor.
  if (FPages->currentWidget() != nullptr)
    for (int32_t i = 0; i < 6; ++i)
      if (FPageWidgets[static_cast<size_t>(i)] == FPages->currentWidget())
        dxSpreadSheetFormatCellsDialogLastPage() = i;
}

QWidget* TdxSpreadSheetCellStyleEditDialogForm::Page(
    TdxSpreadSheetCellStyleEditDialogCapability APage) const {
  // Indexed by capability and not by tab position; Initialize fills the slots of just those pages
  // that the state has.
  return FPageWidgets[static_cast<size_t>(APage)];
}

void TdxSpreadSheetCellStyleEditDialogForm::Initialize(
    std::unique_ptr<TdxSpreadSheetCellStyleEditDialogCustomController> AController) {
  // The state has to exist before any page is created: the border page takes a reference to it for
  // its preview, and the handlers of all pages write to it.
  FState = std::make_unique<TdxSpreadSheetCellStyleEditDialogState>(std::move(AController));
  FState->WindowTextColor = FromQColor(palette().windowText().color());
  // Lets a change made inside the state, such as a preset, reach the border buttons and the
  // preview. It can fire when there is no border page, and ShowBorders returns early in that case.
  FState->BordersPreview().OnChanged.Subscribe([this] { ShowBorders(); });
  struct PageInfo {
    Cap Capability;
    const platform::ResourceString* Caption;
    QWidget* (TdxSpreadSheetCellStyleEditDialogForm::*Create)();
  };
  // The order of this table is the order of the tabs. A member function pointer creates each page,
  // so that a page the state does not offer is not built at all.
  const PageInfo pages[] = {
      {Cap::csecNumber, &sdxFormatCellsDialogGroupNumber,
       &TdxSpreadSheetCellStyleEditDialogForm::CreateNumberPage},
      {Cap::csecAlignment, &sdxFormatCellsDialogGroupTextAlignment,
       &TdxSpreadSheetCellStyleEditDialogForm::CreateAlignmentPage},
      {Cap::csecFont, &sdxFormatCellsDialogFont, &TdxSpreadSheetCellStyleEditDialogForm::CreateFontPage},
      {Cap::csecBorder, &sdxFormatCellsDialogBorder,
       &TdxSpreadSheetCellStyleEditDialogForm::CreateBorderPage},
      {Cap::csecFill, &sdxFormatCellsDialogFill, &TdxSpreadSheetCellStyleEditDialogForm::CreateFillPage},
      {Cap::csecProtection, &sdxFormatCellsDialogProtection,
       &TdxSpreadSheetCellStyleEditDialogForm::CreateProtectionPage},
  };
  for (const PageInfo& page : pages) {
    // The control pointers of a skipped page are not assigned. ShowState and ShowNumberPage test
    // one control of a page against null before they touch the rest.
    if (!FState->HasPage(page.Capability)) continue;
    QWidget* widget = (this->*page.Create)();
    FPageWidgets[static_cast<size_t>(page.Capability)] = widget;
    FPages->addTab(widget, T(*page.Caption));
  }
  // The wanted page is a slot number from 0 to 5. If it is out of range or its page was not
  // created, the current tab stays as it is, which is the first one added.
  const int32_t wanted = FActivePage < 0 ? dxSpreadSheetFormatCellsDialogLastPage() : FActivePage;
  if (wanted >= 0 && wanted < 6 && FPageWidgets[static_cast<size_t>(wanted)] != nullptr)
    FPages->setCurrentWidget(FPageWidgets[static_cast<size_t>(wanted)]);
  // The page opened on starts with the focus in its first control, so the keyboard works at once.
  if (QWidget* page = FPages->currentWidget())
    for (QWidget* w = page->nextInFocusChain(); w != nullptr && w != page; w = w->nextInFocusChain())
      if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) != 0) {
        // The focus chain is a ring through the whole window, so the walk ends when it comes back
        // to the page itself, and widgets outside the page are passed over. The first one that
        // accepts the Tab key takes the focus.
        w->setFocus();
        break;
      }
}

void TdxSpreadSheetCellStyleEditDialogForm::Load() {
  // Needs Initialize first. The state reads the cells through its controller, and only then are
  // the controls filled from it.
  FState->Load();
  ShowState();
}

// Does not read the controls: their handlers have already written each change into the state.
void TdxSpreadSheetCellStyleEditDialogForm::Save() { FState->Save(); }

// --- pages ---------------------------------------------------------------------------------------

QWidget* TdxSpreadSheetCellStyleEditDialogForm::CreateNumberPage() {
  auto* page = new QWidget(this);
  auto* layout = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(T(sdxFormatCellsDialogCategory), page));
  lbCategory = new QListWidget(page);
  // The 11 rows match kCategoryTexts, and the row number is the category number.
  for (int32_t i = 0; i < 11; ++i) lbCategory->addItem(T(*kCategoryTexts[i]));
  left->addWidget(lbCategory);
  layout->addLayout(left);
  auto* right = new QVBoxLayout;
  auto* sample = new QGroupBox(T(sdxFormatCellsDialogSample), page);
  lbSample = new QLabel(sample);
  (new QVBoxLayout(sample))->addWidget(lbSample);
  right->addWidget(sample);
  seDecimalPlaces = new QSpinBox(page);
  seDecimalPlaces->setRange(0, 30);
  auto* decimals = new QFormLayout;
  // The label goes with its box: a category without decimal places shows neither.
  lbDecimalPlaces = new QLabel(T(sdxFormatCellsDialogDecimalPlaces), page);
  // The buddy makes a keyboard shortcut in the label move the focus to the box.
  lbDecimalPlaces->setBuddy(seDecimalPlaces);
  decimals->addRow(lbDecimalPlaces, seDecimalPlaces);
  right->addLayout(decimals);
  const platform::FormatSettings& settings = platform::FormatSettings::Default();
  // The caption contains a %s that is replaced by the thousand separator of the default format
  // settings, so the user sees the character that will be used.
  cbUseThousandSeparator =
      new QCheckBox(T(sdxFormatCellsDialogUseThousandSeparator)
                        .replace(QStringLiteral("%s"), QString(QChar(settings.ThousandSeparator))),
                    page);
  right->addWidget(cbUseThousandSeparator);
  right->addWidget(new QLabel(T(sdxFormatCellsDialogCustomCode), page));
  teCustomFormatCode = new QLineEdit(page);
  right->addWidget(teCustomFormatCode);
  lbNumberFormatTemplates = new QListWidget(page);
  right->addWidget(lbNumberFormatTemplates);
  lbCategoryDescription = new QLabel(page);
  lbCategoryDescription->setWordWrap(true);
  right->addWidget(lbCategoryDescription);
  layout->addLayout(right, 1);

  // The handlers of this page share one pattern: pass the choice to the state, then show the whole
  // page again. One choice can change the templates, the code, the sample and which controls are
  // visible, so the state works these out and ShowNumberPage displays the result.
  connect(lbCategory, &QListWidget::currentRowChanged, this, [this](int ARow) {
    if (FShowing) return;
    FState->SelectCategory(ARow);
    ShowNumberPage();
  });
  connect(lbNumberFormatTemplates, &QListWidget::currentRowChanged, this, [this](int ARow) {
    // Clearing and refilling this list in ShowNumberPage raises the same signal, with row -1 among
    // others. Without the test those rows would be selected in the state.
    if (FShowing) return;
    FState->SelectTemplate(ARow);
    ShowNumberPage();
  });
  connect(seDecimalPlaces, &QSpinBox::valueChanged, this, [this](int AValue) {
    if (FShowing) return;
    FState->SetDecimalPlaces(AValue);
    ShowNumberPage();
  });
  connect(cbUseThousandSeparator, &QCheckBox::toggled, this, [this](bool AValue) {
    if (FShowing) return;
    FState->SetUseThousandSeparator(AValue);
    ShowNumberPage();
  });
  // Unlike textChanged, textEdited is raised by typing and not by setText, which ShowNumberPage
  // calls on this same edit.
  connect(teCustomFormatCode, &QLineEdit::textEdited, this, [this](const QString& AText) {
    if (FShowing) return;
    FState->SetCustomCode(dxSpreadSheetDialogFromQString(AText));
    ShowNumberPage();
  });
  return page;
}

QWidget* TdxSpreadSheetCellStyleEditDialogForm::CreateAlignmentPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* alignment = new QGroupBox(T(sdxFormatCellsDialogTextAlignment), page);
  auto* form = new QFormLayout(alignment);
  ccbTextAlignHorz = new QComboBox(alignment);
  for (const auto* text : kHorzTexts) ccbTextAlignHorz->addItem(T(*text));
  ccbTextAlignVert = new QComboBox(alignment);
  for (const auto* text : kVertTexts) ccbTextAlignVert->addItem(T(*text));
  seTextAlignHorzIndent = new QSpinBox(alignment);
  seTextAlignHorzIndent->setRange(0, 250);
  form->addRow(T(sdxFormatCellsDialogTextAlignHorz), ccbTextAlignHorz);
  form->addRow(T(sdxFormatCellsDialogTextAlignHorzIndent), seTextAlignHorzIndent);
  form->addRow(T(sdxFormatCellsDialogTextAlignVert), ccbTextAlignVert);
  layout->addWidget(alignment);
  auto* control = new QGroupBox(T(sdxFormatCellsDialogTextControl), page);
  auto* controlLayout = new QVBoxLayout(control);
  // These boxes can show the grayed state for a selection whose cells differ.
  cbWrapText = NewCheck(T(sdxFormatCellsDialogWrapText), control);
  cbShrinkToFit = NewCheck(T(sdxFormatCellsDialogShrinkToFit), control);
  cbMergeCells = NewCheck(T(sdxFormatCellsDialogMergeCells), control);
  for (QWidget* widget : {static_cast<QWidget*>(cbWrapText), static_cast<QWidget*>(cbShrinkToFit),
                          static_cast<QWidget*>(cbMergeCells)})
    controlLayout->addWidget(widget);
  layout->addWidget(control);
  layout->addStretch();
  // One handler for all controls of the page: it copies every control to the state, whichever of
  // them changed. Controls that show mixed values have to be left out, or they would overwrite the
  // cells' different settings. If the user ticks a box while the horizontal alignments differ,
  // that combo has index -1 and AlignHorz stays empty.
  const auto changed = [this] {
    if (FShowing) return;
    if (ccbTextAlignHorz->currentIndex() >= 0)
      FState->AlignHorz = static_cast<TdxSpreadSheetDataAlignHorz>(ccbTextAlignHorz->currentIndex());
    if (ccbTextAlignVert->currentIndex() >= 0)
      FState->AlignVert = static_cast<TdxSpreadSheetDataAlignVert>(ccbTextAlignVert->currentIndex());
    // A spin box cleared for a mixed indent still returns a number from value(), so it is the
    // empty text that tells the two cases apart.
    if (!seTextAlignHorzIndent->text().isEmpty()) FState->Indent = seTextAlignHorzIndent->value();
    FState->WrapText = FromQt(cbWrapText->checkState());
    FState->ShrinkToFit = FromQt(cbShrinkToFit->checkState());
    FState->MergeCells = FromQt(cbMergeCells->checkState());
    // Asked after the fields above are written, because the answers come from the state and may
    // depend on the new alignment or wrapping.
    seTextAlignHorzIndent->setEnabled(FState->IndentEnabled());
    cbShrinkToFit->setEnabled(FState->ShrinkToFitEnabled());
  };
  // Connected after the combos are filled. Adding the first item to an empty combo makes it
  // current and raises this signal, which would otherwise write to the state while the page is
  // being built.
  connect(ccbTextAlignHorz, &QComboBox::currentIndexChanged, this, changed);
  connect(ccbTextAlignVert, &QComboBox::currentIndexChanged, this, changed);
  connect(seTextAlignHorzIndent, &QSpinBox::valueChanged, this, changed);
  for (QCheckBox* box : {cbWrapText, cbShrinkToFit, cbMergeCells})
    connect(box, &QCheckBox::stateChanged, this, changed);
  return page;
}

QWidget* TdxSpreadSheetCellStyleEditDialogForm::CreateFontPage() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  // Builds one column of the grid: caption, edit and list in rows 0 to 2. The edit and the list
  // come back through the reference parameters, which are the form's own members.
  const auto column = [&](int AColumn, const platform::ResourceString& ACaption, QLineEdit*& AEdit,
                          QListWidget*& AList) {
    grid->addWidget(new QLabel(T(ACaption), page), 0, AColumn);
    AEdit = new QLineEdit(page);
    AList = new QListWidget(page);
    grid->addWidget(AEdit, 1, AColumn);
    grid->addWidget(AList, 2, AColumn);
  };
  column(0, sdxFormatCellsDialogFontName, teFontName, lbFontNames);
  column(1, sdxFormatCellsDialogFontStyle, teFontStyle, lbFontStyles);
  column(2, sdxFormatCellsDialogFontSize, teFontSize, lbFontSizes);
  lbFontNames->addItems(QFontDatabase::families());
  // The row is the font style index, 0 to 3, as stored in FontStyleIndex.
  for (int32_t i = 0; i < 4; ++i)
    lbFontStyles->addItem(
        dxSpreadSheetDialogString(TdxSpreadSheetCellStyleEditDialogHelper::GetFontStyleName(i)));
  for (int32_t size : dxFontSizes) lbFontSizes->addItem(QString::number(size));
  // Lets through up to four digits or nothing, so 9999 can be typed; the range of sizes is checked
  // in the handler further down.
  teFontSize->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), teFontSize));
  auto* form = new QFormLayout;
  cbFontUnderline = new QComboBox(page);
  cbFontUnderline->addItem(T(sdxFormatCellsDialogUnderlineNone));
  cbFontUnderline->addItem(T(sdxFormatCellsDialogUnderlineSingle));
  form->addRow(T(sdxFormatCellsDialogFontUnderline), cbFontUnderline);
  auto* color = new TColorChooser(sdxFormatCellsDialogButtonColorAuto, page);
  // ShowState finds the chooser again by this name, so the two strings have to agree. The line
  // colour and pattern colour choosers are found in the same way.
  color->setObjectName(QStringLiteral("cbFontColor"));
  form->addRow(T(sdxFormatCellsDialogFontColor), color);
  grid->addLayout(form, 3, 0, 1, 2);
  auto* effects = new QGroupBox(T(sdxFormatCellsDialogGroupFontEffects), page);
  cbFontStrikethrough = NewCheck(T(sdxFormatCellsDialogFontStrikethrough), effects);
  (new QVBoxLayout(effects))->addWidget(cbFontStrikethrough);
  grid->addWidget(effects, 4, 0);
  btnFontReset = new QPushButton(T(sdxFormatCellsDialogButtonResetFont), page);
  grid->addWidget(btnFontReset, 3, 2);
  lbFontWarning = new QLabel(page);
  lbFontWarning->setWordWrap(true);
  grid->addWidget(lbFontWarning, 5, 0, 1, 3);

  // The edits hold the values; the lists choose them. A typed name selects its list item.
  const auto bindList = [this](QLineEdit* AEdit, QListWidget* AList, const std::function<void()>& AChanged) {
    // A row chosen in the list goes to the edit. setText does not raise textEdited, so this does
    // not run the other handler. A row of -1 means that the selection was removed, and the edit is
    // then left alone.
    connect(AList, &QListWidget::currentRowChanged, this, [this, AEdit, AList, AChanged](int ARow) {
      if (FShowing || ARow < 0) return;
      AEdit->setText(AList->item(ARow)->text());
      AChanged();
    });
    connect(AEdit, &QLineEdit::textEdited, this, [this, AList, AChanged](const QString& AText) {
      if (FShowing) return;
      // MatchFixedString compares the whole text without regard to case: "arial" finds "Arial",
      // while "Ari" finds nothing.
      const QList<QListWidgetItem*> found = AList->findItems(AText, Qt::MatchFixedString);
      // Without the blocker, selecting the item would run the handler above and replace the text
      // being typed by the spelling in the list.
      const QSignalBlocker blocker(AList);
      // A text that matches no item removes the selection. This has to come before AChanged,
      // because the callbacks for the name and the style look at the list's current item.
      AList->setCurrentItem(found.isEmpty() ? nullptr : found.front());
      AChanged();
    });
  };
  bindList(teFontName, lbFontNames, [this] {
    // Taken from the edit and not from the list, so a font that is not in the list can be entered
    // too.
    FState->FontName = dxSpreadSheetDialogFromQString(teFontName->text());
    UpdateFontNote();
  });
  bindList(teFontStyle, lbFontStyles, [this] {
    // An empty edit leaves the style undecided. A text that matches no row has the current row -1,
    // and max turns that into style 0.
    if (teFontStyle->text().isEmpty())
      FState->FontStyleIndex.reset();
    else
      FState->FontStyleIndex = std::max(0, lbFontStyles->currentRow());
  });
  bindList(teFontSize, lbFontSizes, [this] {
    bool ok = false;
    const int size = teFontSize->text().toInt(&ok);
    // Accepts 1 to 409. With 0, 410 or an empty edit the size becomes undecided, the same state
    // that mixed sizes are shown from.
    if (ok && size > 0 && size <= 409)
      FState->FontSize = size;
    else
      FState->FontSize.reset();
  });
  connect(cbFontUnderline, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    if (FShowing) return;
    // Index -1 is the blank combo and becomes an empty value; 0 is no underline and 1 a single
    // one.
    FState->Underline = AIndex < 0 ? std::nullopt : std::optional<int32_t>(AIndex);
  });
  connect(cbFontStrikethrough, &QCheckBox::stateChanged, this, [this] {
    if (!FShowing) FState->Strikethrough = FromQt(cbFontStrikethrough->checkState());
  });
  // Needs no FShowing test, because the chooser calls OnChanged just for a choice from its menu.
  color->OnChanged = [this](TColor AColor) { FState->FontColor = AColor; };
  connect(btnFontReset, &QPushButton::clicked, this, [this] {
    FState->ResetFont();
    // A reset can change several fields at once, so the controls are filled again from the state.
    ShowState();
  });
  return page;
}

QWidget* TdxSpreadSheetCellStyleEditDialogForm::CreateBorderPage() {
  auto* page = new QWidget(this);
  auto* layout = new QHBoxLayout(page);
  auto* line = new QGroupBox(T(sdxFormatCellsDialogBorderLine), page);
  auto* lineLayout = new QVBoxLayout(line);
  lineLayout->addWidget(new QLabel(T(sdxFormatCellsDialogBorderLineStyle), line));
  lbLineStyles = new QListWidget(line);
  // The row number is the border style value, and the handler below casts it back. Constructing an
  // item with the list as its parent appends it, so the rows come out in the order of the loop.
  for (int32_t style = 0; style <= 13; ++style) {
    auto* item = new QListWidgetItem(lbLineStyles);
    if (style == 0)
      item->setText(T(sdxFormatCellsDialogNone));
    else
      item->setIcon(QIcon(LinePixmap(style)));
  }
  // The same size as the pictures from LinePixmap, so the lines are not scaled.
  lbLineStyles->setIconSize(QSize(80, 12));
  lineLayout->addWidget(lbLineStyles);
  lineLayout->addWidget(new QLabel(T(sdxFormatCellsDialogBorderLineColor), line));
  auto* lineColor = new TColorChooser(sdxFormatCellsDialogButtonColorAuto, line);
  lineColor->setObjectName(QStringLiteral("ccbBorderLineColor"));
  lineLayout->addWidget(lineColor);
  layout->addWidget(line);
  auto* right = new QVBoxLayout;
  auto* presets = new QHBoxLayout;
  btnBordersNone = new QPushButton(T(sdxFormatCellsDialogBorderNone), page);
  btnBordersOutline = new QPushButton(T(sdxFormatCellsDialogBorderOutline), page);
  btnBordersInside = new QPushButton(T(sdxFormatCellsDialogBorderInside), page);
  for (QPushButton* button : {btnBordersNone, btnBordersOutline, btnBordersInside})
    presets->addWidget(button);
  right->addWidget(new QLabel(T(sdxFormatCellsDialogBorderPresets), page));
  right->addLayout(presets);
  right->addWidget(new QLabel(T(sdxFormatCellsDialogBorder), page));
  auto* preview = new TBordersPreviewBox(*FState, page);
  pbBordersPreview = preview;
  auto* buttons = new QHBoxLayout;
  // The names, the marks and FBordersButtons share one index, and the loop casts it to the border
  // enumeration. The order left, top, right, bottom, vertical, horizontal therefore has to match
  // that enumeration.
  static const char* const kNames[] = {"btnBorderLeft",   "btnBorderTop",  "btnBorderRight",
                                       "btnBorderBottom", "btnBorderVert", "btnBorderHorz"};
  static const char16_t* const kMarks[] = {u"\u2502\u25AF", u"\u2594", u"\u25AF\u2502",
                                           u"\u2581",       u"\u2503", u"\u2501"};
  for (int32_t i = 0; i < 6; ++i) {
    auto* button = new QToolButton(page);
    button->setCheckable(true);
    button->setObjectName(QString::fromLatin1(kNames[i]));
    button->setText(QString::fromStdU16String(kMarks[i]));
    FBordersButtons[static_cast<size_t>(i)] = button;
    buttons->addWidget(button);
    // A checkable button has already flipped itself when clicked arrives. ShowBorders then sets
    // its check mark from the state, so the button shows the border's real setting and not just
    // its own last flip.
    connect(button, &QToolButton::clicked, this, [this, i] {
      FState->ToggleBorder(DB(i));
      ShowBorders();
    });
  }
  right->addLayout(buttons);
  right->addWidget(preview, 1);
  auto* hint = new QLabel(T(sdxFormatCellsDialogBordersHint), page);
  hint->setWordWrap(true);
  right->addWidget(hint);
  layout->addLayout(right, 1);
  // A press in the preview acts as a click on the button of that border, so both ways run the same
  // code. Qt ignores click() on a disabled button, which also keeps borders that are not available
  // from being toggled here.
  preview->OnBorderClick = [this](DB ABorder) { FBordersButtons[static_cast<size_t>(ABorder)]->click(); };
  connect(lbLineStyles, &QListWidget::currentRowChanged, this, [this](int ARow) {
    if (FShowing) return;
    // Row 0 is the "None" entry and a real style value; -1 means that no style is chosen, and the
    // field is emptied.
    if (ARow < 0)
      FState->LineStyle.reset();
    else
      FState->LineStyle = static_cast<TdxSpreadSheetCellBorderStyle>(ARow);
  });
  lineColor->OnChanged = [this](TColor AColor) {
    FState->LineColor = AColor;
    pbBordersPreview->update();
  };
  // The presets do not refresh the page themselves; that is left to the preview's OnChanged, which
  // Initialize connected to ShowBorders.
  connect(btnBordersNone, &QPushButton::clicked, this, [this] { FState->ApplyNonePreset(); });
  connect(btnBordersOutline, &QPushButton::clicked, this, [this] { FState->ApplyOutlinePreset(); });
  connect(btnBordersInside, &QPushButton::clicked, this, [this] { FState->ApplyInsidePreset(); });
  return page;
}

QWidget* TdxSpreadSheetCellStyleEditDialogForm::CreateFillPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(T(sdxFormatCellsDialogBackgroundColor), page));
  btnFillNoColor = new QToolButton(page);
  btnFillNoColor->setText(T(sdxFormatCellsDialogNoColor));
  btnFillNoColor->setCheckable(true);
  layout->addWidget(btnFillNoColor);
  auto* gallery = new QGridLayout;
  // Colours in TColor order, blue in the high byte, so 0x0000FF is red. They fill rows of ten:
  // index 13 lands in row 1, column 3. Being static, the array can be read in the click handlers
  // without being captured.
  static constexpr TColor kPalette[] = {0xFFFFFF, 0x000000, 0xE1ECEE, 0x7D491F, 0xBD814F, 0x4D50C0, 0x59BB9B,
                                        0xA26480, 0xC6AC4B, 0x4696F7, 0x0000C0, 0x0000FF, 0x00C0FF, 0x00FFFF,
                                        0x50D092, 0x50B000, 0xF0B000, 0xC07000, 0x602000, 0xA03070};
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kPalette)); ++i) {
    auto* swatch = new QToolButton(page);
    QPixmap pixmap(16, 16);
    pixmap.fill(ToQColor(kPalette[i]));
    swatch->setIcon(QIcon(pixmap));
    swatch->setObjectName(QStringLiteral("cgFill%1").arg(i));
    // Marks the button as a colour swatch and holds its colour; ShowState uses it to find the
    // swatches among all tool buttons and press the matching one.
    swatch->setProperty("dxColor", kPalette[i]);
    gallery->addWidget(swatch, i / 10, i % 10);
    connect(swatch, &QToolButton::clicked, this, [this, i] {
      FState->FillColor = kPalette[i];
      // Shows everything again, since the pressed swatch, the "no color" button and the sample all
      // depend on the fill colour.
      ShowState();
    });
  }
  layout->addLayout(gallery);
  auto* more = new QPushButton(T(sdxFormatCellsDialogMoreColors), page);
  layout->addWidget(more);
  auto* form = new QFormLayout;
  auto* patternColor = new TColorChooser(sdxFormatCellsDialogButtonColorAuto, page);
  patternColor->setObjectName(QStringLiteral("ccbPatternColor"));
  form->addRow(T(sdxFormatCellsDialogPatternColor), patternColor);
  icbPatternStyle = new QComboBox(page);
  icbPatternStyle->setIconSize(QSize(32, 12));
  // Each pattern in black on white (a solid fill is all of its one colour).
  for (size_t i = 0; i < std::size(kFillTexts); ++i) {
    const auto style = static_cast<TdxSpreadSheetCellFillStyle>(i);
    icbPatternStyle->addItem(
        FillPixmap(QSize(32, 12), style == TdxSpreadSheetCellFillStyle::sscfsSolid ? 0 : 0xFFFFFF, style, 0),
        T(*kFillTexts[i]));
  }
  form->addRow(T(sdxFormatCellsDialogPatternStyle), icbPatternStyle);
  layout->addLayout(form);
  auto* sample = new QGroupBox(T(sdxFormatCellsDialogFillSample), page);
  auto* sampleBox = new QLabel(sample);
  sampleBox->setObjectName(QStringLiteral("pbFillPreview"));
  sampleBox->setMinimumHeight(40);
  sampleBox->setAutoFillBackground(true);
  (new QVBoxLayout(sample))->addWidget(sampleBox);
  layout->addWidget(sample);
  layout->addStretch();
  connect(btnFillNoColor, &QToolButton::clicked, this, [this] {
    // clDefault is the value for no fill colour. ShowState then checks the button again from the
    // state, so a second click on it does not leave it unchecked.
    FState->FillColor = clDefault;
    ShowState();
  });
  connect(more, &QPushButton::clicked, this, [this] {
    // Without a real colour the colour dialog starts on white. A cancelled dialog gives an invalid
    // colour, and the fill is kept.
    const QColor color = QColorDialog::getColor(
        ToQColor(FState->FillColor == clDefault || FState->FillColor == clNone ? 0xFFFFFF
                                                                               : FState->FillColor),
        this);
    if (!color.isValid()) return;
    FState->FillColor = FromQColor(color);
    ShowState();
  });
  patternColor->OnChanged = [this](TColor AColor) { FState->PatternColor = AColor; };
  // Connected after the patterns were added, so filling the combo does not set a pattern style in
  // the state.
  connect(icbPatternStyle, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    if (FShowing) return;
    if (AIndex < 0)
      FState->PatternStyle.reset();
    else
      FState->PatternStyle = static_cast<TdxSpreadSheetCellFillStyle>(AIndex);
  });
  return page;
}

QWidget* TdxSpreadSheetCellStyleEditDialogForm::CreateProtectionPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  cbLocked = NewCheck(T(sdxFormatCellsDialogLocked), page);
  cbHidden = NewCheck(T(sdxFormatCellsDialogHidden), page);
  auto* notes = new QLabel(T(sdxFormatCellsDialogProtectionNotes), page);
  notes->setWordWrap(true);
  layout->addWidget(cbLocked);
  layout->addWidget(cbHidden);
  layout->addWidget(notes);
  layout->addStretch();
  // For a selection with mixed settings the box stays grayed and Locked keeps that value until the
  // user clicks; the Hidden box works in the same way.
  connect(cbLocked, &QCheckBox::stateChanged, this, [this] {
    if (!FShowing) FState->Locked = FromQt(cbLocked->checkState());
  });
  connect(cbHidden, &QCheckBox::stateChanged, this, [this] {
    if (!FShowing) FState->Hidden = FromQt(cbHidden->checkState());
  });
  return page;
}

// --- showing the state ---------------------------------------------------------------------------

void TdxSpreadSheetCellStyleEditDialogForm::ShowState() {
  // From here to the reset below, the handlers return without writing. Otherwise filling the first
  // control of a page would send the old contents of the others back into the state.
  FShowing = true;
  TdxSpreadSheetCellStyleEditDialogState& s = *FState;
  // One control of each page stands for the whole page; it is null when the page was not created.
  if (ccbTextAlignHorz != nullptr) {
    // The enumeration value is the row, and -1 leaves the combo blank for mixed alignments.
    ccbTextAlignHorz->setCurrentIndex(s.AlignHorz.has_value() ? static_cast<int>(*s.AlignHorz) : -1);
    ccbTextAlignVert->setCurrentIndex(s.AlignVert.has_value() ? static_cast<int>(*s.AlignVert) : -1);
    // The value is set first and the text cleared after it, as setValue would write a number back
    // into the box. The empty text is what the page's handler later takes as undecided.
    seTextAlignHorzIndent->setValue(s.Indent.value_or(0));
    if (!s.Indent.has_value()) seTextAlignHorzIndent->clear();
    seTextAlignHorzIndent->setEnabled(s.IndentEnabled());
    cbWrapText->setCheckState(ToQt(s.WrapText));
    cbShrinkToFit->setCheckState(ToQt(s.ShrinkToFit));
    cbShrinkToFit->setEnabled(s.ShrinkToFitEnabled());
    cbMergeCells->setCheckState(ToQt(s.MergeCells));
    cbMergeCells->setEnabled(s.MergeCellsEnabled());
  }
  if (teFontName != nullptr) {
    teFontName->setText(dxSpreadSheetDialogString(s.FontName));
    // Selects the list item for the font named in the edit, or none. UpdateFontNote at the end of
    // this block reads that selection, so it has to be called after this.
    const QList<QListWidgetItem*> names = lbFontNames->findItems(teFontName->text(), Qt::MatchFixedString);
    lbFontNames->setCurrentItem(names.isEmpty() ? nullptr : names.front());
    lbFontStyles->setCurrentRow(s.FontStyleIndex.value_or(-1));
    // The caption is read from the list only when there is an index; with mixed styles the edit is
    // empty.
    teFontStyle->setText(s.FontStyleIndex.has_value() ? lbFontStyles->item(*s.FontStyleIndex)->text()
                                                      : QString());
    teFontSize->setText(s.FontSize.has_value() ? QString::number(*s.FontSize) : QString());
    const QList<QListWidgetItem*> sizes = lbFontSizes->findItems(teFontSize->text(), Qt::MatchFixedString);
    lbFontSizes->setCurrentItem(sizes.isEmpty() ? nullptr : sizes.front());
    cbFontUnderline->setCurrentIndex(s.Underline.value_or(-1));
    cbFontStrikethrough->setCheckState(ToQt(s.Strikethrough));
    if (auto* color = findChild<TColorChooser*>(QStringLiteral("cbFontColor"))) color->SetValue(s.FontColor);
    UpdateFontNote();
  }
  if (lbLineStyles != nullptr) {
    lbLineStyles->setCurrentRow(s.LineStyle.has_value() ? static_cast<int>(*s.LineStyle) : -1);
    if (auto* color = findChild<TColorChooser*>(QStringLiteral("ccbBorderLineColor")))
      color->SetValue(s.LineColor);
    ShowBorders();
  }
  if (btnFillNoColor != nullptr) {
    btnFillNoColor->setChecked(s.FillColor == clDefault);
    // The search covers the whole dialog, including the border buttons and the colour choosers, so
    // the property filters out everything but swatches. A fill colour of 0x0000FF presses the
    // swatch with index 11 and releases the others.
    for (QToolButton* swatch : findChildren<QToolButton*>())
      if (swatch->property("dxColor").isValid())
        swatch->setDown(swatch->property("dxColor").toInt() == s.FillColor);
    if (auto* color = findChild<TColorChooser*>(QStringLiteral("ccbPatternColor")))
      color->SetValue(s.PatternColor);
    icbPatternStyle->setCurrentIndex(s.PatternStyle.has_value() ? static_cast<int>(*s.PatternStyle) : -1);
    if (auto* sample = findChild<QLabel*>(QStringLiteral("pbFillPreview"))) {
      // The fill as the cells will show it; a mixed selection's undecided fill shows none.
      const bool visible = s.FillColor != clNone && s.PatternStyle.has_value();
      // A default fill colour is shown as white, and so is a fill that is not visible.
      const TColor background = !visible || s.FillColor == clDefault ? 0xFFFFFF : s.FillColor;
      // An undecided, default or absent pattern colour is drawn in black.
      const TColor chosen = s.PatternColor.value_or(0);
      const TColor pattern = chosen == clDefault || chosen == clNone ? 0 : chosen;
      // At least 16 by 16, because nothing can be painted on a pixmap without an area.
      const QSize size(std::max(sample->width(), 16), std::max(sample->height(), 16));
      sample->setPixmap(FillPixmap(
          size, background, visible ? *s.PatternStyle : TdxSpreadSheetCellFillStyle::sscfsSolid, pattern));
    }
  }
  if (cbLocked != nullptr) {
    cbLocked->setCheckState(ToQt(s.Locked));
    cbHidden->setCheckState(ToQt(s.Hidden));
  }
  FShowing = false;
  // Called after the flag is reset; ShowNumberPage sets and restores the flag itself.
  if (lbCategory != nullptr) ShowNumberPage();
}

void TdxSpreadSheetCellStyleEditDialogForm::ShowNumberPage() {
  if (lbCategory == nullptr) return;
  // The earlier value is kept and put back at the end, so a call made while the flag is already
  // set does not clear it for the caller.
  const bool showing = FShowing;
  FShowing = true;
  TdxSpreadSheetCellStyleEditDialogState& s = *FState;
  const int32_t category = s.Category();
  lbCategory->setCurrentRow(category);
  if (category < 0) lbCategory->clearSelection();
  // The templates belong to the category, so the list is rebuilt each time, and the row is chosen
  // once the items are there.
  lbNumberFormatTemplates->clear();
  for (int32_t i = 0; i < static_cast<int32_t>(s.Templates().size()); ++i)
    lbNumberFormatTemplates->addItem(dxSpreadSheetDialogString(s.TemplateText(i)));
  lbNumberFormatTemplates->setCurrentRow(s.TemplateIndex());
  // The categories with a list of formats to choose from: currency, accounting, date, time,
  // fraction and custom, by their position in kCategoryTexts.
  lbNumberFormatTemplates->setVisible(category == 2 || category == 3 || category == 4 || category == 5 ||
                                      category == 7 || category == 10);
  seDecimalPlaces->setValue(s.DecimalPlaces());
  // Number, percentage and scientific. The label and the box are hidden together.
  const bool decimals = category == 1 || category == 6 || category == 8;
  seDecimalPlaces->setVisible(decimals);
  lbDecimalPlaces->setVisible(decimals);
  cbUseThousandSeparator->setChecked(s.UseThousandSeparator());
  cbUseThousandSeparator->setVisible(category == 1);
  teCustomFormatCode->setText(dxSpreadSheetDialogString(s.CustomCode()));
  teCustomFormatCode->setVisible(category == 10);
  lbSample->setText(dxSpreadSheetDialogString(s.SampleText()));
  // A changed copy of the label's palette, so the other colours stay. The local variable hides the
  // method of the same name, hence this->palette() for the normal text colour, used when the
  // format sets no colour.
  QPalette palette = lbSample->palette();
  palette.setColor(QPalette::WindowText,
                   s.SampleColor() == clDefault ? this->palette().text().color() : ToQColor(s.SampleColor()));
  lbSample->setPalette(palette);
  // Indexed by category like kCategoryTexts. The two nulls are fraction and scientific, which have
  // no description.
  static const platform::ResourceString* const kDescriptions[] = {
      &sdxFormatCellsDialogCategoryGeneralNotes,
      &sdxFormatCellsDialogCategoryNumberDescription,
      &sdxFormatCellsDialogCategoryCurrencyDescription,
      &sdxFormatCellsDialogCategoryAccountingDescription,
      &sdxFormatCellsDialogCategoryDateDescription,
      &sdxFormatCellsDialogCategoryTimeDescription,
      &sdxFormatCellsDialogCategoryPercentageDescription,
      nullptr,
      nullptr,
      &sdxFormatCellsDialogCategoryTextNotes,
      &sdxFormatCellsDialogCategoryCustomDescription};
  // The category is tested before the array is read, because it is negative when the selection has
  // no common category.
  QString description =
      category >= 0 && kDescriptions[category] != nullptr ? T(*kDescriptions[category]) : QString();
  // Date and custom formats get the date note after their own description.
  if (category == 4 || category == 10)
    description += QLatin1Char(' ') + T(sdxFormatCellsDialogCategoryDateNote);
  lbCategoryDescription->setText(description);
  FShowing = showing;
}

void TdxSpreadSheetCellStyleEditDialogForm::ShowBorders() {
  // Without a border page there is nothing to show. This can happen because Initialize connects
  // this method to the preview before the pages are created, and whether or not a border page
  // follows.
  if (FBordersButtons[0] == nullptr) return;
  for (int32_t i = 0; i < 6; ++i) {
    QToolButton* button = FBordersButtons[static_cast<size_t>(i)];
    // Both the enabling and the check mark come from the state, so the buttons hold no setting of
    // their own.
    button->setEnabled(FState->BorderButtonEnabled(DB(i)));
    button->setChecked(FState->BorderButtonPressed(DB(i)));
  }
  // The inside preset is available as soon as the selection has inner borders in at least one
  // direction: a single row of several cells is enough.
  btnBordersInside->setEnabled(FState->BorderButtonEnabled(DB::fcdbInsideHorizontal) ||
                               FState->BorderButtonEnabled(DB::fcdbInsideVertical));
  pbBordersPreview->update();
}

void TdxSpreadSheetCellStyleEditDialogForm::UpdateFontNote() {
  // Judges by the current item of the list and not by the text, so the selection has to be up to
  // date before the call. Both callers see to that.
  lbFontWarning->setText(lbFontNames->currentItem() == nullptr ? T(sdxFormatCellsDialogFontNotInstalled)
                                                               : T(sdxFormatCellsDialogFontPrintNotes));
}

// Runs the dialog for one sheet from start to end. The form is a local, so its destructor notes
// the last page on return, after OK as well as after Cancel.
void ShowFormatCellsDialog(TdxSpreadSheetTableView& ASheet, int32_t APage, QWidget* AOwner) {
  TdxSpreadSheetCellStyleEditDialogForm form(AOwner, APage);
  form.Initialize(std::make_unique<TdxSpreadSheetFormatCellsDialogController>(ASheet));
  form.Load();
  // The changes have been collected in the state up to this point. With any other result Save is
  // not called, and the state is dropped together with the form.
  if (dxSpreadSheetFormatCellsDialogExec()(form) == QDialog::Accepted) form.Save();
}
