/*
 * Runs the modeless Page Setup dialog of a sheet, with one registered instance at a time. Load
 * reads the sheet's print options into FState and fills the widgets; Apply copies the widgets back
 * and has FState write them, while header and footer choices go into FState at once. Entering a
 * reference box forces the selection mode it needs and selects its area in the sheet, and areas
 * selected there come back as text. During such picking the dialog folds to a single box. The
 * sheet or workbook may go first, so methods check for that before using them.
 */
#include "spreadsheet/ui/qt/PageSetupDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/core/FormatSettings.h"
#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "platform/core/UserAccount.h"
#include "platform/printing/PaperList.h"
#include "spreadsheet/formulas/References.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetPrintingActions.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/ui/qt/PageSetupHeaderFooterDialog.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"

namespace {

using TState = TdxSpreadSheetPageSetupDialogState;
using TPrintMargin = TdxSpreadSheetTableViewOptionsPrintPage::TMargin;
using TComments = TdxSpreadSheetTableViewOptionsPrintSourceCellComments;
using TErrors = TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication;

// Returns a reference to the function's static pointer, so callers can set and clear it as well as
// read it. It is null while no dialog is registered.
TdxSpreadSheetPageSetupDialogForm*& PageSetupInstance() {
  static TdxSpreadSheetPageSetupDialogForm* instance = nullptr;
  return instance;
}

// The previews' codes: page 1 of 1, today, now and the dialog's sheet.
class TdxSpreadSheetHeaderFooterMacroPreview : public TdxSpreadSheetAbstractHeaderFooterMacroExpander {
 public:
  explicit TdxSpreadSheetHeaderFooterMacroPreview(const String& ASheetName) : FSheetName(ASheetName) {}

 protected:
  // Date and time use the short formats of Qt's default locale and are read anew at each
  // expansion, so a preview shows the moment it was last updated.
  String GetDate() override {
    return dxSpreadSheetDialogFromQString(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
  }
  String GetTime() override {
    return dxSpreadSheetDialogFromQString(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
  }
  String GetPageNumber() override { return u"1"; }
  String GetPageCount() override { return u"1"; }
  String GetSheetName() override { return FSheetName; }

 private:
  String FSheetName;
};

// An entry of the header or footer lists as it would print: its non-empty sections, expanded.
QString EntryPreview(const String& AEntry, const String& ASheetName) {
  TdxSpreadSheetHeaderFooterMacroPreview preview(ASheetName);
  QStringList shown;
  // The entry is split before its codes are expanded, so a semicolon inside the sheet's name does
  // not start a new section. "A;;B" shows as "A, B", and an entry with blank sections alone gives
  // an empty text.
  for (const QString& section : dxSpreadSheetDialogString(AEntry).split(u';'))
    if (!section.trimmed().isEmpty())
      shown << dxSpreadSheetDialogString(
          preview.ExpandHeaderFooterMacros(dxSpreadSheetDialogFromQString(section)));
  return shown.join(QStringLiteral(", "));
}

// The picture of the checked orientation: a sheet of paper upright or on its side, with lines.
QPixmap OrientationPixmap(bool ALandscape) {
  QPixmap pixmap(40, 40);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  const QRect paper = ALandscape ? QRect(4, 10, 32, 22) : QRect(9, 4, 22, 32);
  painter.fillRect(paper, Qt::white);
  painter.setPen(QColor(0x60, 0x60, 0x60));
  painter.drawRect(paper);
  painter.setPen(QColor(0x90, 0x90, 0x90));
  // QRect::bottom is the last row inside the paper. Upright paper spans rows 4 to 35 and gets
  // seven lines, from 8 to 32; paper on its side spans 10 to 31 and gets four, from 14 to 26.
  for (int y = paper.top() + 4; y < paper.bottom() - 2; y += 4)
    painter.drawLine(paper.left() + 3, y, paper.right() - 3, y);
  return pixmap;
}

// The picture of the checked page order: four numbered pages and the way from the first to the
// third, down then over or over then down.
QPixmap PageOrderPixmap(bool ADownThenOver) {
  QPixmap pixmap(56, 48);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  // The rectangles go down the left column and then down the right one; the numbers below follow
  // the same positions.
  const QRect pages[4] = {QRect(4, 4, 18, 18), QRect(4, 26, 18, 18), QRect(34, 4, 18, 18),
                          QRect(34, 26, 18, 18)};
  // Down then over numbers the pages down each column first; over then down along each row.
  const int numbers[4] = {1, ADownThenOver ? 2 : 3, ADownThenOver ? 3 : 2, 4};
  for (int i = 0; i < 4; ++i) {
    painter.fillRect(pages[i], Qt::white);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawRect(pages[i]);
    painter.drawText(pages[i], Qt::AlignCenter, QString::number(numbers[i]));
  }
  painter.setPen(QPen(QColor(0x20, 0x60, 0xC0), 2));
  // Both ways have two strokes, from page 1 to 2 and from 2 to 3. Down then over goes from the
  // upper left page to the lower left one and then up to the upper right; the other way goes right
  // first and then back to the lower left.
  if (ADownThenOver) {
    painter.drawLine(13, 22, 13, 26);
    painter.drawLine(22, 35, 34, 13);
  } else {
    painter.drawLine(22, 13, 34, 13);
    painter.drawLine(34, 22, 22, 35);
  }
  return pixmap;
}

// The picture of a reference box's button: a small sheet with a picked area and an arrow up
// (folding the dialog) or down (unfolding it).
QPixmap FoldPixmap(bool AUnfold) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.fillRect(QRect(1, 5, 14, 10), Qt::white);
  painter.setPen(QColor(0x60, 0x60, 0x60));
  // An outline drawn with a one-pixel pen covers one pixel more than its rectangle each way, so 13
  // by 9 frames the filled 14 by 10.
  painter.drawRect(QRect(1, 5, 13, 9));
  painter.fillRect(QRect(3, 9, 6, 4), QColor(0x20, 0x60, 0xC0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x20, 0x20, 0x20));
  const QPointF up[3] = {QPointF(9, 4), QPointF(15, 4), QPointF(12, 0)};
  const QPointF down[3] = {QPointF(9, 0), QPointF(15, 0), QPointF(12, 4)};
  painter.drawPolygon(AUnfold ? down : up, 3);
  return pixmap;
}

// Hears the sheet's controller begin and end selecting by a press.
class TdxSpreadSheetPageSetupSelectionModeListener : public IdxSpreadSheetTableViewSelectionModeListener {
 public:
  explicit TdxSpreadSheetPageSetupSelectionModeListener(TdxSpreadSheetPageSetupDialogForm& AForm)
      : FForm(AForm) {}
  void SelectionModeChanged(TdxSpreadSheetTableView* ASender,
                            TdxSpreadSheetTableViewSelectionMode AMode) override {
    // The null test matters because the form's own Sheet() becomes null once its sheet is gone,
    // and two nulls would compare equal. Reports about other sheets are ignored.
    if (ASender != nullptr && ASender == FForm.Sheet()) FForm.SelectionModeReported(AMode);
  }

 private:
  // A plain reference: the form must take the listener off the workbook before it is destroyed,
  // which Unsubscribe does.
  TdxSpreadSheetPageSetupDialogForm& FForm;
};

// A margin box that writes and reads its number with the decimal separator of the regional
// settings the sheet formats numbers with ("19,1 мм" under a Russian locale), as the word
// processor's page setup does; a point typed instead of a comma is taken as well.
class TdxMarginSpinBox : public QDoubleSpinBox {
 public:
  using QDoubleSpinBox::QDoubleSpinBox;

  // QString::number writes a point in any locale, so replacing that one character is enough. The
  // unit is left out here because the spin box appends its suffix itself.
  QString textFromValue(double AValue) const override {
    return QString::number(AValue, 'f', decimals()).replace(QLatin1Char('.'), Separator());
  }
  double valueFromText(const QString& AText) const override {
    bool ok = false;
    const double value = Number(AText).toDouble(&ok);
    // A text that is no number keeps the current value instead of turning into 0.
    return ok ? value : this->value();
  }
  // Decides what may be typed. Invalid refuses the keystroke: a letter, a minus sign or a second
  // separator, as in "1,2,3". Intermediate lets the typing go on: an empty box, a lone separator
  // or a number outside the range. Such a text is not taken as a value; fixup replaces it when the
  // edit ends.
  QValidator::State validate(QString& AText, int& /*APosition*/) const override {
    const QString number = Number(AText);
    if (number.isEmpty()) return QValidator::Intermediate;
    int separators = 0;
    for (const QChar c : number) {
      if (c == QLatin1Char('.')) {
        ++separators;
      } else if (!c.isDigit()) {
        return QValidator::Invalid;
      }
    }
    if (separators > 1) return QValidator::Invalid;
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok) return QValidator::Intermediate;
    return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
  }
  // Puts back the last good value. The suffix is added by hand, since this text replaces the whole
  // content of the box.
  void fixup(QString& AText) const override { AText = textFromValue(value()) + suffix(); }

 private:
  // The separator of the interface's language ("19,1 мм" in Russian), whatever the system's
  // numbers use.
  static QChar Separator() {
    return QChar(
        platform::FormatSettings::ForLocale(platform::Localizer::Instance().Locale()).DecimalSeparator);
  }
  // The typed number without the unit, with a point for its separator.
  QString Number(const QString& AText) const {
    // With the unit "mm", "19,1 mm" loses the unit, then the space before it, and becomes "19.1".
    // A comma counts as the decimal separator in every locale, so "1,000" reads as 1 and not as a
    // thousand.
    QString text = AText.trimmed();
    const QString unit = suffix().trimmed();
    if (!unit.isEmpty() && text.endsWith(unit)) text.chop(unit.size());
    text = text.trimmed();
    text.replace(Separator(), QLatin1Char('.'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
  }
};

// A count of pages to fit to, where an emptied box means any number of pages (0): a printout of
// one page wide and any number tall is the common choice.
class TdxFitPagesSpinBox : public QSpinBox {
 public:
  // 0 has to be inside the range although it is never shown as a digit: it is the value of an
  // emptied box.
  explicit TdxFitPagesSpinBox(QWidget* AParent) : QSpinBox(AParent) { setRange(0, 32767); }

  QString textFromValue(int AValue) const override {
    // The empty text and 0 stand for each other here and in valueFromText; both must change
    // together, or a loaded 0 would not survive being read back.
    return AValue == 0 ? QString() : QString::number(AValue);
  }
  int valueFromText(const QString& AText) const override {
    const QString text = AText.trimmed();
    return text.isEmpty() ? 0 : text.toInt();
  }
  QValidator::State validate(QString& AText, int& /*APosition*/) const override {
    const QString text = AText.trimmed();
    if (text.isEmpty()) return QValidator::Acceptable;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) return QValidator::Invalid;
    // A typed 0 stays unfinished, so "any number" is entered by emptying the box. 40000 exceeds
    // the maximum of 32767 and is unfinished too, while letters are refused above.
    return value >= 1 && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
  }
};

}  // namespace

// Gives null when no dialog is open, and also once Release has run, even if the released window
// has yet to be deleted.
TdxSpreadSheetPageSetupDialogForm* dxSpreadSheetPageSetupDialog() { return PageSetupInstance(); }

TdxSpreadSheetPageSetupHeaderFooterPreview::TdxSpreadSheetPageSetupHeaderFooterPreview(bool AFooter,
                                                                                       QWidget* AParent)
    : QWidget(AParent), FFooter(AFooter) {
  setMinimumHeight(40);
}

// FTexts is kept in the order seen on screen, so a right-to-left sheet swaps the outer texts here
// and the painting needs no knowledge of the direction.
void TdxSpreadSheetPageSetupHeaderFooterPreview::SetTexts(const QString& ALeft, const QString& ACenter,
                                                          const QString& ARight, bool ARightToLeft) {
  FTexts = ARightToLeft ? std::array<QString, 3>{ARight, ACenter, ALeft}
                        : std::array<QString, 3>{ALeft, ACenter, ARight};
  update();
}

// Joins the texts in screen order, so for a right-to-left sheet the right section comes first.
QString TdxSpreadSheetPageSetupHeaderFooterPreview::text() const {
  return QStringList{FTexts[0], FTexts[1], FTexts[2]}.join(QStringLiteral("    |    "));
}

std::array<QRect, 3> TdxSpreadSheetPageSetupHeaderFooterPreview::TextRects() const {
  // The page fills the widget but for a margin; the texts sit 2 pixels inside the page's band.
  const QRect page = rect().adjusted(8, FFooter ? 0 : 6, -8, FFooter ? -6 : 0);
  // In a widget 300 pixels wide the page takes 284 and the texts share 280, starting at x = 10.
  const QRect inner = page.adjusted(2, 2, -2, -2);
  const QFontMetrics metrics(font());
  // The inner width is shared out according to the measured widths of the three texts in the
  // widget's font. The rectangles are then laid side by side from the left, without gaps.
  const std::array<int32_t, 3> widths = dxSpreadSheetHeaderFooterPreviewColumns(
      inner.width(), metrics.horizontalAdvance(FTexts[0]), metrics.horizontalAdvance(FTexts[1]),
      metrics.horizontalAdvance(FTexts[2]));
  std::array<QRect, 3> result;
  int left = inner.left();
  for (size_t i = 0; i < 3; ++i) {
    result[i] = QRect(left, inner.top(), widths[i], inner.height());
    left += widths[i];
  }
  return result;
}

void TdxSpreadSheetPageSetupHeaderFooterPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  // The page reaches 2 pixels past the widget at the bottom for a header and at the top for a
  // footer. That edge of the outline falls outside and is not seen, so the strip looks like the
  // end of a longer page.
  const QRect page = rect().adjusted(8, FFooter ? -2 : 6, -8, FFooter ? -6 : 2);
  painter.fillRect(page, Qt::white);
  painter.setPen(palette().mid().color());
  painter.drawRect(page);
  painter.setPen(Qt::black);
  const std::array<QRect, 3> rects = TextRects();
  const Qt::Alignment aligns[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  // Sections without text or without room are skipped. The first text is aligned left, the second
  // centred and the third right, matching the screen order of FTexts.
  for (size_t i = 0; i < 3; ++i)
    if (!FTexts[i].isEmpty() && rects[i].width() > 0)
      painter.drawText(rects[i], aligns[i] | (FFooter ? Qt::AlignBottom : Qt::AlignTop) | Qt::TextSingleLine,
                       FTexts[i]);
}

TdxSpreadSheetPageSetupPagePreview::TdxSpreadSheetPageSetupPagePreview(QWidget* AParent) : QWidget(AParent) {
  setMinimumSize(120, 120);
  // A picture of the values, not a control: it takes no input.
  setEnabled(false);
}

void TdxSpreadSheetPageSetupPagePreview::SetPage(QSizeF APaperMm, bool ALandscape,
                                                 const std::array<double, 6>& AMarginsInches,
                                                 bool ACenterHorizontally, bool ACenterVertically) {
  // A paper without a size leaves the former one in place, because PaperRect divides by the width
  // and the height.
  if (APaperMm.width() > 0 && APaperMm.height() > 0) FPaperMm = APaperMm;
  FLandscape = ALandscape;
  FMargins = AMarginsInches;
  FCenterHorizontally = ACenterHorizontally;
  FCenterVertically = ACenterVertically;
  update();
}

// Fits the paper into the widget less 8 pixels on every side, keeping its proportions, and centres
// it. In a widget of 120 by 120 the room is 104 by 104, so paper of 210 by 297 mm is scaled by
// 104/297 and comes out about 73.5 by 104 pixels. The result is empty when there is no room.
QRectF TdxSpreadSheetPageSetupPagePreview::PaperRect() const {
  const QSizeF paper = FLandscape ? FPaperMm.transposed() : FPaperMm;
  const QRectF room = QRectF(rect()).adjusted(8, 8, -8, -8);
  if (room.width() <= 0 || room.height() <= 0) return {};
  const double scale = std::min(room.width() / paper.width(), room.height() / paper.height());
  const QSizeF size = paper * scale;
  return {room.center().x() - size.width() / 2, room.center().y() - size.height() / 2, size.width(),
          size.height()};
}

void TdxSpreadSheetPageSetupPagePreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  const QRectF paper = PaperRect();
  if (paper.isEmpty()) return;
  painter.fillRect(paper.translated(3, 3), QColor(128, 128, 128));
  painter.fillRect(paper, Qt::white);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(paper);
  const QSizeF paperMm = FLandscape ? FPaperMm.transposed() : FPaperMm;
  // Margins come in inches and the paper in millimetres. 73.5 pixels for 210 mm make about 8.9
  // pixels an inch, so a margin of one inch is drawn 8.9 pixels wide.
  const double pixelsPerInch = paper.width() / paperMm.width() * 25.4;
  // A negative margin is drawn as 0, so the dotted frame does not leave the paper.
  auto at = [&](TPrintMargin AMargin) { return std::max(0.0, FMargins[AMargin]) * pixelsPerInch; };
  const QRectF printed = paper.adjusted(at(TPrintMargin::mLeft), at(TPrintMargin::mTop),
                                        -at(TPrintMargin::mRight), -at(TPrintMargin::mBottom));
  // Margins that together use up the paper leave no printed area, and the sheet is shown blank.
  if (printed.isEmpty()) return;
  painter.setPen(QPen(QColor(96, 96, 96), 1, Qt::DotLine));
  painter.drawRect(printed);
  // A small cross marks where the content goes: the middle of the printed area along a centred
  // direction, 6 pixels from the left or top edge along the other.
  if (FCenterHorizontally || FCenterVertically) {
    const QPointF middle(FCenterHorizontally ? printed.center().x() : printed.left() + 6,
                         FCenterVertically ? printed.center().y() : printed.top() + 6);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(middle - QPointF(4, 0), middle + QPointF(4, 0));
    painter.drawLine(middle - QPointF(0, 4), middle + QPointF(0, 4));
  }
}

// The order matters. FState has to exist before the tabs, because the margin boxes ask it for unit
// and step. LocalizeCaptions runs last, when the captioned widgets exist, and it fills the lists
// in which Load looks up its values. The caller runs Load itself.
TdxSpreadSheetPageSetupDialogForm::TdxSpreadSheetPageSetupDialogForm(TdxSpreadSheetTableView& ASheet,
                                                                     QWidget* AOwner)
    : QDialog(AOwner), FSheet(&ASheet), FSpreadSheet(ASheet.SpreadSheet()) {
  dxSpreadSheetRegisterUiTexts();
  PageSetupInstance() = this;
  // Not modal, so that cells can be picked in the sheet while the dialog is open.
  setModal(false);
  // Closing also deletes the form, so a pointer to it must not be used after control has returned
  // to the event loop.
  setAttribute(Qt::WA_DeleteOnClose);
  // The first argument asks for inches, which any measurement system but the metric one gets.
  FState = std::make_unique<TState>(QLocale().measurementSystem() != QLocale::MetricSystem,
                                    platform::UserDisplayName());
  auto* layout = new QVBoxLayout(this);
  FTabs = new QTabWidget(this);
  layout->addWidget(FTabs);
  CreatePageTab();
  CreateMarginsTab();
  CreateHeaderFooterTab();
  CreateSheetTab();

  FButtonRow = new QWidget(this);
  auto* buttons = new QHBoxLayout(FButtonRow);
  buttons->setContentsMargins(0, 0, 0, 0);
  FPrint = new QPushButton(this);
  FPrintPreview = new QPushButton(this);
  buttons->addWidget(FPrint);
  buttons->addWidget(FPrintPreview);
  buttons->addStretch(1);
  FOK = new QPushButton(this);
  FOK->setDefault(true);
  FCancel = new QPushButton(this);
  buttons->addWidget(FOK);
  buttons->addWidget(FCancel);
  layout->addWidget(FButtonRow);
  CreateCompactPanel(*layout);
  connect(FOK, &QPushButton::clicked, this, &TdxSpreadSheetPageSetupDialogForm::ApplyAndClose);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::close);
  connect(FPrint, &QPushButton::clicked, this, [this] { PrintOrPreview(false); });
  connect(FPrintPreview, &QPushButton::clicked, this, [this] { PrintOrPreview(true); });
  // Print and Print Preview are there only when the program can print.
  FPrint->setVisible(bool(dxSpreadSheetPrintingHooks().Print));
  FPrintPreview->setVisible(bool(dxSpreadSheetPrintingHooks().PrintPreview));

  // Reference boxes change the sheet's selection, so the areas and the focused cell are kept here
  // for RestoreSelection to put back when the form goes.
  const TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  for (int32_t i = 0; i < selection.Count(); ++i) FSavedAreas.push_back(selection.Items(i));
  FSavedFocusedRow = selection.FocusedRow();
  FSavedFocusedColumn = selection.FocusedColumn();
  if (FSpreadSheet != nullptr) {
    FDataToken = FSpreadSheet->OnDataChanged.Subscribe([this](TdxCustomSpreadSheet& ASpreadSheet) {
      // The sheet may have been deleted: the dialog goes with it, once the notification is over.
      for (int32_t i = 0; i < ASpreadSheet.SheetCount(); ++i)
        if (ASpreadSheet.GetSheet(i) == FSheet) return;
      // Forgotten at once, so that nothing reaches for the sheet before Release runs. The timer is
      // bound to this form and does not fire if the form is destroyed first.
      FSheet = nullptr;
      QTimer::singleShot(0, this, [this] { Release(); });
    });
    // Selections on other sheets of the workbook are ignored; the dialog stays with the sheet it
    // was opened on.
    FSelectionToken = FSpreadSheet->OnSelectionChanged.Subscribe(
        [this](TdxCustomSpreadSheet&, TdxSpreadSheetTableView& ASheet) {
          if (&ASheet == FSheet) SelectionChanged();
        });
    FSelectionModeListener = std::make_shared<TdxSpreadSheetPageSetupSelectionModeListener>(*this);
    FSpreadSheet->Listeners().Add(FSelectionModeListener);
  }
  LocalizeCaptions();
}

// The selection mode and the selection are put back before Unsubscribe, which clears FSpreadSheet:
// after that SheetAlive is false and both calls would do nothing. The shared pointer is cleared
// only while it still names this form, as Release may have freed it for a newer one.
TdxSpreadSheetPageSetupDialogForm::~TdxSpreadSheetPageSetupDialogForm() {
  SetForcedSelectionMode(TdxSpreadSheetTableViewSelectionMode::smNone);
  RestoreSelection();
  Unsubscribe();
  if (PageSetupInstance() == this) PageSetupInstance() = nullptr;
}

// May be called twice, as happens when Release is followed by the destructor: the null
// FSpreadSheet makes the second call return at once.
void TdxSpreadSheetPageSetupDialogForm::Unsubscribe() {
  if (FSpreadSheet == nullptr) return;
  FSpreadSheet->OnDataChanged.Unsubscribe(FDataToken);
  FSpreadSheet->OnSelectionChanged.Unsubscribe(FSelectionToken);
  FSpreadSheet->Listeners().Remove(FSelectionModeListener.get());
  FSpreadSheet = nullptr;
}

// Looks for FSheet among the workbook's sheets by comparing addresses, so a deleted sheet is never
// dereferenced. It also changes state: when the search fails FSheet becomes null, which
// ApplyAndClose relies on.
bool TdxSpreadSheetPageSetupDialogForm::SheetAlive() {
  // A sheet deleted while the dialog is open is forgotten before anything touches it.
  if (FSheet != nullptr && FSpreadSheet != nullptr)
    for (int32_t i = 0; i < FSpreadSheet->SheetCount(); ++i)
      if (FSpreadSheet->GetSheet(i) == FSheet) return true;
  FSheet = nullptr;
  return false;
}

void TdxSpreadSheetPageSetupDialogForm::RestoreSelection() {
  if (!SheetAlive() || FSavedAreas.empty()) return;
  TdxSpreadSheetTableViewSelection& selection = FSheet->Selection();
  selection.BeginUpdate();
  selection.Clear();
  // The areas are added in their saved order. The last one carries the saved focused cell, and the
  // others pass -1 for both of its coordinates.
  for (size_t i = 0; i < FSavedAreas.size(); ++i)
    selection.Add(FSavedAreas[i], i > 0, i + 1 == FSavedAreas.size() ? FSavedFocusedColumn : -1,
                  i + 1 == FSavedAreas.size() ? FSavedFocusedRow : -1);
  selection.EndUpdate();
  // An empty list marks the selection as restored, so another call leaves the sheet alone.
  FSavedAreas.clear();
}

// Lets go of a sheet or workbook that is being deleted. FSheet is cleared so that the destructor
// restores nothing on it, and the instance is cleared so that ShowPageSetupDialog makes a new form
// even while this one waits for its deletion.
void TdxSpreadSheetPageSetupDialogForm::Release() {
  Unsubscribe();
  FSheet = nullptr;
  if (PageSetupInstance() == this) PageSetupInstance() = nullptr;
  close();
}

void TdxSpreadSheetPageSetupDialogForm::CreatePageTab() {
  auto* page = new QWidget(FTabs);
  // Tabs and captioned widgets are made without text. FCaptioned pairs a widget with its resource,
  // and LocalizeCaptions writes the texts.
  FTabs->addTab(page, QString());
  auto* layout = new QVBoxLayout(page);
  auto* orientation = new QGroupBox(page);
  FCaptioned.emplace_back(orientation, &sdxPageSetupDialogPageOrientation);
  auto* orientationLayout = new QHBoxLayout(orientation);
  FPortrait = new QRadioButton(orientation);
  FLandscape = new QRadioButton(orientation);
  FOrientationPicture = new QLabel(orientation);
  FOrientationPicture->setPixmap(OrientationPixmap(false));
  orientationLayout->addWidget(FOrientationPicture);
  orientationLayout->addWidget(FPortrait);
  orientationLayout->addWidget(FLandscape);
  orientationLayout->addStretch(1);
  FCaptioned.emplace_back(FPortrait, &sdxPageSetupDialogPageOrientationPortrait);
  FCaptioned.emplace_back(FLandscape, &sdxPageSetupDialogPageOrientationLandscape);
  layout->addWidget(orientation);
  // The two choices exclude each other, so picking either one toggles this button and a single
  // connection serves both.
  connect(FLandscape, &QRadioButton::toggled, this, [this](bool AChecked) {
    FOrientationPicture->setPixmap(OrientationPixmap(AChecked));
    UpdatePagePreview();
  });

  auto* scaling = new QGroupBox(page);
  FCaptioned.emplace_back(scaling, &sdxPageSetupDialogScaling);
  auto* scalingLayout = new QGridLayout(scaling);
  FAdjustToChoice = new QRadioButton(scaling);
  FAdjustTo = new QSpinBox(scaling);
  FAdjustTo->setRange(10, 400);
  FAdjustTo->setSingleStep(5);
  auto* adjustSuffix = new QLabel(scaling);
  FCaptioned.emplace_back(FAdjustToChoice, &sdxPageSetupDialogScalingAdjustTo);
  FCaptioned.emplace_back(adjustSuffix, &sdxPageSetupDialogScalingAdjustToSuffix);
  scalingLayout->addWidget(FAdjustToChoice, 0, 0);
  scalingLayout->addWidget(FAdjustTo, 0, 1);
  scalingLayout->addWidget(adjustSuffix, 0, 2, 1, 3);
  FFitToChoice = new QRadioButton(scaling);
  FFitToWide = new TdxFitPagesSpinBox(scaling);
  FFitToTall = new TdxFitPagesSpinBox(scaling);
  auto* wide = new QLabel(scaling);
  auto* tall = new QLabel(scaling);
  FCaptioned.emplace_back(FFitToChoice, &sdxPageSetupDialogScalingFitTo);
  FCaptioned.emplace_back(wide, &sdxPageSetupDialogScalingFitToPageWide);
  FCaptioned.emplace_back(tall, &sdxPageSetupDialogScalingFitToPageTall);
  scalingLayout->addWidget(FFitToChoice, 1, 0);
  scalingLayout->addWidget(FFitToWide, 1, 1);
  scalingLayout->addWidget(wide, 1, 2);
  scalingLayout->addWidget(FFitToTall, 1, 3);
  scalingLayout->addWidget(tall, 1, 4);
  layout->addWidget(scaling);
  // Clicking a choice moves to its first box; changing a box while it has the focus checks its choice.
  connect(FAdjustToChoice, &QRadioButton::clicked, FAdjustTo, [this] { FAdjustTo->setFocus(); });
  connect(FFitToChoice, &QRadioButton::clicked, FFitToWide, [this] { FFitToWide->setFocus(); });
  connect(FAdjustTo, &QSpinBox::valueChanged, this, [this] {
    // A value set by Load or by other code must not flip the choice, hence the tests of the flag
    // and of the focus.
    if (!FLoading && FAdjustTo->hasFocus()) FAdjustToChoice->setChecked(true);
  });
  connect(FFitToWide, &QSpinBox::valueChanged, this, [this] {
    if (!FLoading && FFitToWide->hasFocus()) FFitToChoice->setChecked(true);
  });

  auto* form = new QFormLayout();
  FPaperSize = new QComboBox(page);
  // The paper's identifier travels as item data. Load and Apply go by it and not by the position,
  // so the order of the list may change freely.
  for (const TdxPaper& paper : dxPapers())
    FPaperSize->addItem(dxSpreadSheetDialogString(paper.Name), QVariant(paper.DMPaper));
  FFirstPageNumber = new QLineEdit(page);
  // At most nine digits, or none: the largest, 999999999, still fits a 32-bit integer.
  FFirstPageNumber->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), FFirstPageNumber));
  auto* paperLabel = new QLabel(page);
  auto* firstLabel = new QLabel(page);
  paperLabel->setBuddy(FPaperSize);
  firstLabel->setBuddy(FFirstPageNumber);
  FCaptioned.emplace_back(paperLabel, &sdxPageSetupDialogPaperSize);
  FCaptioned.emplace_back(firstLabel, &sdxPageSetupDialogPageFirstPageNumber);
  connect(FPaperSize, &QComboBox::currentIndexChanged, this, [this] { UpdatePagePreview(); });
  form->addRow(paperLabel, FPaperSize);
  form->addRow(firstLabel, FFirstPageNumber);
  layout->addLayout(form);
  layout->addStretch(1);
}

void TdxSpreadSheetPageSetupDialogForm::CreateMarginsTab() {
  auto* page = new QWidget(FTabs);
  FTabs->addTab(page, QString());
  auto* layout = new QVBoxLayout(page);
  auto* grid = new QGridLayout();
  // The order here is the order on the page, filled two to a row. FMargins is indexed by the
  // margin itself, so rearranging these rows does not mix up the values.
  const std::pair<TPrintMargin, const platform::ResourceString*> margins[] = {
      {TPrintMargin::mTop, &sdxPageSetupDialogMarginTop},
      {TPrintMargin::mHeader, &sdxPageSetupDialogMarginHeader},
      {TPrintMargin::mLeft, &sdxPageSetupDialogMarginLeft},
      {TPrintMargin::mRight, &sdxPageSetupDialogMarginRight},
      {TPrintMargin::mBottom, &sdxPageSetupDialogMarginBottom},
      {TPrintMargin::mFooter, &sdxPageSetupDialogMarginFooter}};
  int index = 0;
  for (const auto& [margin, caption] : margins) {
    auto* label = new QLabel(page);
    auto* box = new TdxMarginSpinBox(page);
    box->setDecimals(1);
    // Both limits are the same length, since 100 inches are 2540 mm.
    box->setRange(0, FState->InchUnits() ? 100.0 : 2540.0);
    box->setSingleStep(FState->MarginStep());
    box->setSuffix(QStringLiteral(" ") + dxSpreadSheetDialogString(FState->UnitText()));
    label->setBuddy(box);
    FCaptioned.emplace_back(label, caption);
    FMargins[margin] = box;
    // A label sits above its box, so a pair takes two grid rows. The right margin has index 3: its
    // label goes to row 2 and its box to row 3, both in column 1.
    grid->addWidget(label, (index / 2) * 2, index % 2);
    grid->addWidget(box, (index / 2) * 2 + 1, index % 2);
    ++index;
  }
  layout->addLayout(grid);
  FPagePreview = new TdxSpreadSheetPageSetupPagePreview(page);
  layout->addWidget(FPagePreview, 1);
  auto* center = new QGroupBox(page);
  FCaptioned.emplace_back(center, &sdxPageSetupDialogCenterOnPage);
  auto* centerLayout = new QHBoxLayout(center);
  FCenterHorizontally = new QCheckBox(center);
  FCenterVertically = new QCheckBox(center);
  FCaptioned.emplace_back(FCenterHorizontally, &sdxPageSetupDialogCenterHorizontally);
  FCaptioned.emplace_back(FCenterVertically, &sdxPageSetupDialogCenterVertically);
  centerLayout->addWidget(FCenterHorizontally);
  centerLayout->addWidget(FCenterVertically);
  layout->addWidget(center);
  for (QDoubleSpinBox* box : FMargins)
    connect(box, &QDoubleSpinBox::valueChanged, this, [this] { UpdatePagePreview(); });
  for (QCheckBox* box : {FCenterHorizontally, FCenterVertically})
    connect(box, &QCheckBox::toggled, this, [this] { UpdatePagePreview(); });
}

void TdxSpreadSheetPageSetupDialogForm::UpdatePagePreview() {
  // The preview follows the values as they change; while loading it waits for all of them.
  if (FLoading || FPagePreview == nullptr) return;
  // No chosen paper means the default one, and so does an identifier that is not in the paper
  // list, so the preview has a size to draw.
  const TdxPaper* paper = dxFindPaperByDMPaper(
      FPaperSize->currentIndex() < 0 ? dxDefaultPaperID : FPaperSize->currentData().toInt());
  if (paper == nullptr) paper = dxFindPaperByDMPaper(dxDefaultPaperID);
  std::array<double, 6> inches{};
  // The boxes hold the user's unit while the preview takes inches: 25.4 in a millimetre box
  // becomes 1.
  for (size_t m = 0; m < FMargins.size(); ++m)
    inches[m] = FState->InchUnits() ? FMargins[m]->value() : FMargins[m]->value() / 25.4;
  // The paper list counts in thousandths of a millimetre, so a width of 210000 becomes 210.
  FPagePreview->SetPage(QSizeF(paper->Width / 1000.0, paper->Height / 1000.0), FLandscape->isChecked(),
                        inches, FCenterHorizontally->isChecked(), FCenterVertically->isChecked());
}

void TdxSpreadSheetPageSetupDialogForm::CreateHeaderFooterTab() {
  auto* page = new QWidget(FTabs);
  FTabs->addTab(page, QString());
  auto* layout = new QVBoxLayout(page);
  auto makeList = [this, page, layout](QComboBox*& AList,
                                       TdxSpreadSheetPageSetupHeaderFooterPreview*& APreview,
                                       const platform::ResourceString& ACaption) {
    // The caption's address tells which of the two previews is being built, so the caption has to
    // be passed as the resource itself and not as a copy.
    APreview = new TdxSpreadSheetPageSetupHeaderFooterPreview(&ACaption == &sdxPageSetupDialogFooter, page);
    auto* label = new QLabel(page);
    AList = new QComboBox(page);
    label->setBuddy(AList);
    FCaptioned.emplace_back(label, &ACaption);
    layout->addWidget(APreview);
    layout->addWidget(label);
    layout->addWidget(AList);
  };
  makeList(FHeader, FHeaderPreview, sdxPageSetupDialogHeader);
  FCustomHeaderFooter = new QPushButton(page);
  FCaptioned.emplace_back(FCustomHeaderFooter, &sdxPageSetupDialogButtonCustomHeaderFooter);
  layout->addWidget(FCustomHeaderFooter);
  makeList(FFooter, FFooterPreview, sdxPageSetupDialogFooter);
  FAlignWithMargins = new QCheckBox(page);
  FScaleWithDocument = new QCheckBox(page);
  FCaptioned.emplace_back(FAlignWithMargins, &sdxPageSetupDialogAlignWithMargins);
  FCaptioned.emplace_back(FScaleWithDocument, &sdxPageSetupDialogScaleWithDocument);
  layout->addWidget(FScaleWithDocument);
  layout->addWidget(FAlignWithMargins);
  layout->addStretch(1);
  // activated comes from the user's choice and not from setCurrentIndex, so refilling the lists
  // does not write into the state.
  connect(FHeader, &QComboBox::activated, this, [this](int AIndex) {
    FState->SelectHeaderEntry(AIndex);
    UpdatePreviews();
  });
  connect(FFooter, &QComboBox::activated, this, [this](int AIndex) {
    FState->SelectFooterEntry(AIndex);
    UpdatePreviews();
  });
  connect(FCustomHeaderFooter, &QPushButton::clicked, this,
          &TdxSpreadSheetPageSetupDialogForm::EditCustomHeaderFooter);
}

void TdxSpreadSheetPageSetupDialogForm::CreateSheetTab() {
  auto* page = new QWidget(FTabs);
  FTabs->addTab(page, QString());
  auto* layout = new QVBoxLayout(page);
  // Builds one reference row: the label, the box, its fold button and the checks. The box is
  // returned through ABox, the member that eventFilter compares with, so the member is set before
  // the first focus event.
  auto reference = [this, page](QLineEdit*& ABox, QToolButton*& AButton,
                                const platform::ResourceString& ACaption, TState::TReferenceKind AKind,
                                QFormLayout& AForm) {
    ABox = new QLineEdit(page);
    ABox->installEventFilter(this);
    auto* label = new QLabel(page);
    label->setBuddy(ABox);
    FCaptioned.emplace_back(label, &ACaption);
    auto* row = new QHBoxLayout();
    row->setSpacing(2);
    row->addWidget(ABox, 1);
    AButton = new QToolButton(page);
    AButton->setIcon(FoldPixmap(false));
    AButton->setFocusPolicy(Qt::NoFocus);  // the box keeps the focus and its binding
    row->addWidget(AButton);
    AForm.addRow(label, row);
    // The handlers outlive this call, so they capture the pointer's value and not the reference
    // parameter.
    QLineEdit* box = ABox;
    // The button folds the dialog to the compact box, which stands for this box.
    connect(AButton, &QToolButton::clicked, this, [this, box] {
      // The button does not take the focus, so it can be pressed while another control has it. The
      // box is then bound first, because UpdateViewMode folds only with a bound box.
      if (FBoundBox != box) ReferenceBoxEntered(*box);
      SetViewMode(TdxSpreadSheetPageSetupDialogViewMode::psdvmCompact);
    });
    // Leaving a box of titles with a reference that is not one refuses it: the box is cleared
    // of it and shows what it held before. The print area is checked when applying.
    auto accepted = std::make_shared<QString>();
    // Both handlers share the last accepted text through a shared pointer, which lives as long as
    // their connections. A rows box that held $1:$2 shows it again after a text that
    // IsValidReference refuses.
    connect(box, &QLineEdit::editingFinished, this, [this, box, AKind, accepted] {
      if (AKind == TState::TReferenceKind::Area) return;
      if (FState->IsValidReference(dxSpreadSheetDialogFromQString(box->text()), AKind))
        *accepted = box->text();
      else
        box->setText(*accepted);
    });
    // A loaded text is accepted without a check, so a later refusal returns to what the sheet had.
    // Text typed or picked afterwards has to pass editingFinished first.
    connect(box, &QLineEdit::textChanged, this, [this, box, accepted] {
      if (FLoading) *accepted = box->text();
    });
  };
  auto* areaForm = new QFormLayout();
  reference(FPrintArea, FPrintAreaButton, sdxPageSetupDialogPrintArea, TState::TReferenceKind::Area,
            *areaForm);
  layout->addLayout(areaForm);
  auto* titles = new QGroupBox(page);
  FCaptioned.emplace_back(titles, &sdxPageSetupDialogPrintTitles);
  auto* titlesForm = new QFormLayout(titles);
  reference(FRowsToRepeat, FRowsToRepeatButton, sdxPageSetupDialogPrintTitlesRowsToRepeat,
            TState::TReferenceKind::Rows, *titlesForm);
  reference(FColumnsToRepeat, FColumnsToRepeatButton, sdxPageSetupDialogPrintTitlesColumnsToRepeat,
            TState::TReferenceKind::Columns, *titlesForm);
  layout->addWidget(titles);

  auto* print = new QGroupBox(page);
  FCaptioned.emplace_back(print, &sdxPageSetupDialogPrint);
  auto* printLayout = new QGridLayout(print);
  FGridLines = new QCheckBox(print);
  FHeadings = new QCheckBox(print);
  FBlackAndWhite = new QCheckBox(print);
  FDraft = new QCheckBox(print);
  FCaptioned.emplace_back(FGridLines, &sdxPageSetupDialogPrintGridlines);
  FCaptioned.emplace_back(FHeadings, &sdxPageSetupDialogPrintRowAndColumnHeadings);
  FCaptioned.emplace_back(FBlackAndWhite, &sdxPageSetupDialogBlackAndWhite);
  FCaptioned.emplace_back(FDraft, &sdxPageSetupDialogPrintDraftQuality);
  printLayout->addWidget(FGridLines, 0, 0);
  printLayout->addWidget(FBlackAndWhite, 1, 0);
  printLayout->addWidget(FDraft, 2, 0);
  printLayout->addWidget(FHeadings, 3, 0);
  FComments = new QComboBox(print);
  FErrors = new QComboBox(print);
  auto* commentsLabel = new QLabel(print);
  auto* errorsLabel = new QLabel(print);
  commentsLabel->setBuddy(FComments);
  errorsLabel->setBuddy(FErrors);
  FCaptioned.emplace_back(commentsLabel, &sdxPageSetupDialogPrintCommentsMode);
  FCaptioned.emplace_back(errorsLabel, &sdxPageSetupDialogPrintCellErrorsMode);
  printLayout->addWidget(commentsLabel, 0, 1);
  printLayout->addWidget(FComments, 0, 2);
  printLayout->addWidget(errorsLabel, 1, 1);
  printLayout->addWidget(FErrors, 1, 2);
  layout->addWidget(print);

  auto* order = new QGroupBox(page);
  FCaptioned.emplace_back(order, &sdxPageSetupDialogPageOrder);
  auto* orderRow = new QHBoxLayout(order);
  auto* orderLayout = new QVBoxLayout;
  FDownThenOver = new QRadioButton(order);
  FOverThenDown = new QRadioButton(order);
  FCaptioned.emplace_back(FDownThenOver, &sdxPageSetupDialogDownThenOver);
  FCaptioned.emplace_back(FOverThenDown, &sdxPageSetupDialogOverThenDown);
  orderLayout->addWidget(FDownThenOver);
  orderLayout->addWidget(FOverThenDown);
  orderRow->addLayout(orderLayout);
  FPageOrderPicture = new QLabel(order);
  FPageOrderPicture->setPixmap(PageOrderPixmap(true));
  orderRow->addWidget(FPageOrderPicture);
  orderRow->addStretch(1);
  connect(FDownThenOver, &QRadioButton::toggled, this,
          [this](bool AChecked) { FPageOrderPicture->setPixmap(PageOrderPixmap(AChecked)); });
  layout->addWidget(order);
  layout->addStretch(1);
}

void TdxSpreadSheetPageSetupDialogForm::LocalizeCaptions() {
  setWindowTitle(dxSpreadSheetDialogText(sdxPageSetupDialogCaption));
  // These captions go by tab position and must stay in the order in which the constructor creates
  // the tabs.
  const platform::ResourceString* tabs[] = {&sdxPageSetupDialogPage, &sdxPageSetupDialogMargins,
                                            &sdxPageSetupDialogHeaderFooter,
                                            &sdxPageSetupDialogTabSheetCaption};
  for (int i = 0; i < 4; ++i) FTabs->setTabText(i, dxSpreadSheetDialogText(*tabs[i]));
  // Checkboxes, radio buttons and push buttons are all QAbstractButton, so three kinds cover the
  // list. A widget of another kind would stay without text.
  for (const auto& [widget, caption] : FCaptioned) {
    const QString text = dxSpreadSheetDialogText(*caption);
    if (auto* label = qobject_cast<QLabel*>(widget))
      label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
      group->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
      button->setText(text);
  }
  FOK->setText(dxSpreadSheetDialogText(sdxPageSetupDialogButtonOK));
  FCancel->setText(dxSpreadSheetDialogText(sdxPageSetupDialogButtonCancel));
  FPrint->setText(dxSpreadSheetDialogText(sdxPageSetupDialogButtonPrint));
  FPrintPreview->setText(dxSpreadSheetDialogText(sdxPageSetupDialogButtonPrintPreview));
  // The lists are emptied first, so a repeated call does not double them. It loses the chosen
  // entries, though, which Load sets again. The enumeration value is the item data, so the order
  // shown is free.
  FComments->clear();
  FComments->addItem(dxSpreadSheetDialogText(sdxPageSetupDialogPrintCommentsModeAsDisplayed),
                     static_cast<int>(TComments::psccAsDisplayed));
  FComments->addItem(dxSpreadSheetDialogText(sdxPageSetupDialogPrintCommentsModeAtEnd),
                     static_cast<int>(TComments::psccAtEnd));
  FComments->addItem(dxSpreadSheetDialogText(sdxPageSetupDialogPrintCommentsModeNode),
                     static_cast<int>(TComments::psccNone));
  FErrors->clear();
  FErrors->addItem(dxSpreadSheetDialogText(sdxPageSetupDialogPrintCellErrorsModeBlank),
                   static_cast<int>(TErrors::pseiBlank));
  FErrors->addItem(dxSpreadSheetDialogText(sdxPageSetupDialogPrintCellErrorsModeDash),
                   static_cast<int>(TErrors::pseiDash));
  FErrors->addItem(dxSpreadSheetDialogText(sdxPageSetupDialogPrintCellErrorsModeDisplayed),
                   static_cast<int>(TErrors::pseiDisplayText));
  FErrors->addItem(dxSpreadSheetDialogText(sdxPageSetupDialogPrintCellErrorsModeNA),
                   static_cast<int>(TErrors::pseiNA));
}

// Called again after the custom dialog, since the entries held by the state may differ then. The
// signals of the lists are blocked while they are rebuilt, and an index of -1 leaves a list
// without a choice.
void TdxSpreadSheetPageSetupDialogForm::FillHeaderFooterLists() {
  const String sheetName = FSheet != nullptr ? FSheet->Caption() : String();
  auto fill = [&sheetName](QComboBox& AList, const std::vector<String>& AEntries, int32_t AIndex) {
    const QSignalBlocker blocker(AList);
    AList.clear();
    for (const String& entry : AEntries) AList.addItem(EntryPreview(entry, sheetName));
    AList.setCurrentIndex(AIndex);
  };
  fill(*FHeader, FState->HeaderEntries(), FState->HeaderIndex());
  fill(*FFooter, FState->FooterEntries(), FState->FooterIndex());
}

// Expands the sections of both texts as they stand in FState, not as the lists show them. Without
// a sheet the name is empty and the layout left to right.
void TdxSpreadSheetPageSetupDialogForm::UpdatePreviews() {
  const String sheetName = FSheet != nullptr ? FSheet->Caption() : String();
  TdxSpreadSheetHeaderFooterMacroPreview preview(sheetName);
  const bool rightToLeft = FSheet != nullptr && FSheet->Options().ActualRightToLeftLayout();
  auto show = [&preview, rightToLeft](TdxSpreadSheetPageSetupHeaderFooterPreview& APreview,
                                      const TState::THeaderFooterText& AText) {
    auto expand = [&preview](const String& ASection) {
      return dxSpreadSheetDialogString(preview.ExpandHeaderFooterMacros(ASection));
    };
    APreview.SetTexts(expand(AText.LeftSection()), expand(AText.CenterSection()),
                      expand(AText.RightSection()), rightToLeft);
  };
  show(*FHeaderPreview, FState->Header);
  show(*FFooterPreview, FState->Footer);
}

void TdxSpreadSheetPageSetupDialogForm::Load() {
  if (!SheetAlive()) return;
  // Silences the handlers while the widgets are filled: the page preview waits and the scaling
  // choice is not flipped, while the reference boxes take their texts as accepted.
  FLoading = true;
  TState& state = *FState;
  state.Load(*FSpreadSheet, *FSheet);
  (state.FitToPage ? FFitToChoice : FAdjustToChoice)->setChecked(true);
  FAdjustTo->setValue(state.AdjustTo);
  FFitToWide->setValue(state.FitToWide);
  FFitToTall->setValue(state.FitToTall);
  (state.Landscape ? FLandscape : FPortrait)->setChecked(true);
  FFirstPageNumber->setText(dxSpreadSheetDialogString(state.FirstPageNumber));
  // A paper missing from the list gives -1 and leaves the box without a choice; Apply turns that
  // into dxCustomPaperID.
  FPaperSize->setCurrentIndex(FPaperSize->findData(QVariant(state.PaperID)));
  for (size_t m = 0; m < FMargins.size(); ++m) FMargins[m]->setValue(state.Margins[m]);
  FCenterHorizontally->setChecked(state.CenterHorizontally);
  FCenterVertically->setChecked(state.CenterVertically);
  FillHeaderFooterLists();
  FAlignWithMargins->setChecked(state.AlignWithMargins);
  FScaleWithDocument->setChecked(state.ScaleWithDocument);
  FPrintArea->setText(dxSpreadSheetDialogString(state.PrintArea));
  FRowsToRepeat->setText(dxSpreadSheetDialogString(state.RowsToRepeat));
  FColumnsToRepeat->setText(dxSpreadSheetDialogString(state.ColumnsToRepeat));
  FGridLines->setChecked(state.GridLines);
  FHeadings->setChecked(state.Headings);
  FBlackAndWhite->setChecked(state.BlackAndWhite);
  FDraft->setChecked(state.Draft);
  FComments->setCurrentIndex(FComments->findData(static_cast<int>(state.Comments)));
  FErrors->setCurrentIndex(FErrors->findData(static_cast<int>(state.Errors)));
  (state.DownThenOver ? FDownThenOver : FOverThenDown)->setChecked(true);
  // Has to be cleared before UpdatePagePreview, which does nothing while loading.
  FLoading = false;
  UpdatePreviews();
  UpdatePagePreview();
}

// Copies the widgets into FState and lets it write to the sheet. Header and footer are not copied,
// because their handlers have already changed FState. False means either that the sheet is gone,
// with FSheet then null, or that the print area was refused.
bool TdxSpreadSheetPageSetupDialogForm::Apply() {
  if (!SheetAlive()) return false;
  TState& state = *FState;
  state.FitToPage = FFitToChoice->isChecked();
  state.AdjustTo = FAdjustTo->value();
  state.FitToWide = FFitToWide->value();
  state.FitToTall = FFitToTall->value();
  state.Landscape = FLandscape->isChecked();
  state.FirstPageNumber = dxSpreadSheetDialogFromQString(FFirstPageNumber->text());
  state.PaperID = FPaperSize->currentIndex() < 0 ? dxCustomPaperID : FPaperSize->currentData().toInt();
  for (size_t m = 0; m < FMargins.size(); ++m) state.Margins[m] = FMargins[m]->value();
  state.CenterHorizontally = FCenterHorizontally->isChecked();
  state.CenterVertically = FCenterVertically->isChecked();
  state.AlignWithMargins = FAlignWithMargins->isChecked();
  state.ScaleWithDocument = FScaleWithDocument->isChecked();
  state.PrintArea = dxSpreadSheetDialogFromQString(FPrintArea->text());
  state.RowsToRepeat = dxSpreadSheetDialogFromQString(FRowsToRepeat->text());
  state.ColumnsToRepeat = dxSpreadSheetDialogFromQString(FColumnsToRepeat->text());
  state.GridLines = FGridLines->isChecked();
  state.Headings = FHeadings->isChecked();
  state.BlackAndWhite = FBlackAndWhite->isChecked();
  state.Draft = FDraft->isChecked();
  // With nothing chosen in the list the state keeps the value it had.
  if (FComments->currentIndex() >= 0)
    state.Comments = static_cast<TComments>(FComments->currentData().toInt());
  if (FErrors->currentIndex() >= 0) state.Errors = static_cast<TErrors>(FErrors->currentData().toInt());
  state.DownThenOver = FDownThenOver->isChecked();
  if (!state.Apply(*FSpreadSheet, *FSheet)) {
    // The print area is not a reference: it is shown for correction and nothing is applied.
    FTabs->setCurrentIndex(3);
    FPrintArea->setFocus();
    FPrintArea->selectAll();
    return false;
  }
  return true;
}

// A refused print area keeps the dialog open for correction. A missing sheet also makes Apply
// fail, and the null FSheet it leaves behind tells the two cases apart.
void TdxSpreadSheetPageSetupDialogForm::ApplyAndClose() {
  // Without its sheet there is nothing to apply to: the dialog only closes.
  if (Apply() || FSheet == nullptr) close();
}

// The dialog stays open afterwards. The hook gets the whole workbook and reads what Apply has just
// written, so Apply comes first.
void TdxSpreadSheetPageSetupDialogForm::PrintOrPreview(bool APreview) {
  if (FSpreadSheet == nullptr) return;
  // An invalid print area is not applied; the unchanged options print.
  Apply();
  const auto& hook =
      APreview ? dxSpreadSheetPrintingHooks().PrintPreview : dxSpreadSheetPrintingHooks().Print;
  // The hook may be empty when the program offers no printing.
  if (hook) hook(*FSpreadSheet);
}

void TdxSpreadSheetPageSetupDialogForm::EditCustomHeaderFooter() {
  if (!SheetAlive()) return;
  // The custom dialog edits a copy, so cancelling it leaves FState as it was.
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter texts(nullptr);
  texts.CommonFooter().Assign(FState->Footer);
  texts.CommonHeader().Assign(FState->Header);
  if (!ShowPageSetupHeaderFooterDialog(*FSheet, texts, this)) return;
  FState->Footer.Assign(texts.CommonFooter());
  FState->Header.Assign(texts.CommonHeader());
  // Tells the state about the new texts before the lists are refilled from its entries and
  // indexes.
  FState->HeaderFooterChanged();
  FillHeaderFooterLists();
  UpdatePreviews();
}

// Watches the focus of the three reference boxes. The events are not swallowed: the base class
// answers false, so the box goes on to handle them itself.
bool TdxSpreadSheetPageSetupDialogForm::eventFilter(QObject* AObject, QEvent* AEvent) {
  auto* box = qobject_cast<QLineEdit*>(AObject);
  if (box != nullptr && (box == FPrintArea || box == FRowsToRepeat || box == FColumnsToRepeat)) {
    if (AEvent->type() == QEvent::FocusIn) ReferenceBoxEntered(*box);
    // The focus going to the sheet's window (to pick cells) or to a menu keeps the box's mode;
    // going to another control of the dialog ends it.
    if (AEvent->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(AEvent)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) ReferenceBoxLeft();
    }
  }
  return QWidget::eventFilter(AObject, AEvent);
}

// Does nothing when the sheet is gone or when no control shows the workbook.
void TdxSpreadSheetPageSetupDialogForm::SetForcedSelectionMode(TdxSpreadSheetTableViewSelectionMode AMode) {
  if (!SheetAlive()) return;
  if (TdxSpreadSheetControl* control = TdxSpreadSheetControl::Find(FSpreadSheet))
    control->TableViewController().SetForcedSelectionMode(AMode);
}

void TdxSpreadSheetPageSetupDialogForm::ReferenceBoxEntered(QLineEdit& ABox) {
  using M = TdxSpreadSheetTableViewSelectionMode;
  // FLastReferenceBox stays set after the focus has left and tells SelectionChanged where to
  // write; FBoundBox is dropped by ReferenceBoxLeft and decides whether the dialog may fold.
  FLastReferenceBox = &ABox;
  FBoundBox = &ABox;
  const TState::TReferenceKind kind = &ABox == FRowsToRepeat      ? TState::TReferenceKind::Rows
                                      : &ABox == FColumnsToRepeat ? TState::TReferenceKind::Columns
                                                                  : TState::TReferenceKind::Area;
  SetForcedSelectionMode(kind == TState::TReferenceKind::Rows      ? M::smRows
                         : kind == TState::TReferenceKind::Columns ? M::smColumns
                                                                   : M::smCells);
  if (!SheetAlive()) return;
  // The box's area is shown selected in the sheet; an empty or invalid text selects nothing.
  TRect area;
  TdxSpreadSheetTableViewSelection& selection = FSheet->Selection();
  const bool valid = FState->ReferenceArea(dxSpreadSheetDialogFromQString(ABox.text()), kind, area);
  const QSignalBlocker blocker(ABox);
  // Without this flag SelectionChanged would write the new selection back into the box, and an
  // empty or half-typed text would be lost as soon as the box was entered.
  FSelectingFromBox = true;
  platform::TryFinally(
      [&] {
        selection.BeginUpdate();
        // The inner clean-up runs before the outer one, so the flag is still set during EndUpdate,
        // and both happen even if selecting throws.
        platform::TryFinally(
            [&] {
              selection.Clear();
              if (valid) selection.Add(area, {}, area.Left, area.Top);
            },
            [&] { selection.EndUpdate(); });
      },
      [&] { FSelectingFromBox = false; });
}

void TdxSpreadSheetPageSetupDialogForm::ReferenceBoxLeft() {
  // Folding hides the box: the compact box stands for it until the dialog unfolds.
  if (FCompactView) return;
  FBoundBox = nullptr;
  SetForcedSelectionMode(TdxSpreadSheetTableViewSelectionMode::smNone);
}

void TdxSpreadSheetPageSetupDialogForm::CreateCompactPanel(QLayout& ALayout) {
  FCompactPanel = new QWidget(this);
  auto* row = new QHBoxLayout(FCompactPanel);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  FAreaSelector = new QLineEdit(FCompactPanel);
  // Read-only, because its text comes from the bound box or from the selection and not from
  // typing.
  FAreaSelector->setReadOnly(true);
  row->addWidget(FAreaSelector, 1);
  FAreaSelectorButton = new QToolButton(FCompactPanel);
  FAreaSelectorButton->setIcon(FoldPixmap(true));
  row->addWidget(FAreaSelectorButton);
  ALayout.addWidget(FCompactPanel);
  FCompactPanel->hide();
  // Returns to the automatic mode. The dialog unfolds at once unless the sheet still reports that
  // a selection is being made.
  connect(FAreaSelectorButton, &QToolButton::clicked, this,
          [this] { SetViewMode(TdxSpreadSheetPageSetupDialogViewMode::psdvmAuto); });
}

void TdxSpreadSheetPageSetupDialogForm::SetViewMode(TdxSpreadSheetPageSetupDialogViewMode AValue) {
  FViewMode = AValue;
  UpdateViewMode();
}

// The sheet reports a mode when a press starts selecting and smNone when it ends, so dragging over
// cells folds the dialog and letting go unfolds it, unless the button has asked for the compact
// form.
void TdxSpreadSheetPageSetupDialogForm::SelectionModeReported(TdxSpreadSheetTableViewSelectionMode AMode) {
  FReportedMode = AMode;
  UpdateViewMode();
}

void TdxSpreadSheetPageSetupDialogForm::UpdateViewMode() {
  using V = TdxSpreadSheetPageSetupDialogViewMode;
  // Folding needs a bound box. FBoundBox cannot become null while folded, because ReferenceBoxLeft
  // returns early then, so the unfolding below can use it without a test.
  const bool compact =
      FBoundBox != nullptr &&
      (FViewMode == V::psdvmCompact || FReportedMode != TdxSpreadSheetTableViewSelectionMode::smNone);
  // Repeated reports of one mode end here; otherwise a second fold would store the small size as
  // the size to return to.
  if (compact == FCompactView) return;
  // Set before anything is hidden: hiding the tabs takes the focus from the bound box, and
  // ReferenceBoxLeft must already see the folded state or it would unbind the box.
  FCompactView = compact;
  if (compact) {
    // Folded to the one box, which takes the bound box's value.
    FUnfoldedSize = size();
    FAreaSelector->setText(FBoundBox->text());
    FTabs->hide();
    FButtonRow->hide();
    FCompactPanel->show();
    // Recomputes the layout at once, so that the minimum height asked for next no longer counts
    // the hidden tabs and buttons.
    layout()->activate();
    resize(width(), minimumSizeHint().height());
    FAreaSelector->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Unfolded: the bound box takes what the compact box shows.
  QLineEdit* box = FBoundBox;
  FCompactPanel->hide();
  FTabs->show();
  FButtonRow->show();
  layout()->activate();
  if (FUnfoldedSize.isValid()) resize(FUnfoldedSize);
  // An unchanged text is not set again, so folding and unfolding without picking cells confirms
  // nothing.
  if (box->text() != FAreaSelector->text()) {
    box->setText(FAreaSelector->text());
    // Like a value typed and confirmed: the box of titles keeps it as its accepted one.
    emit box->editingFinished();
  }
  // The focus passes through eventFilter to ReferenceBoxEntered, which forces the box's selection
  // mode again and selects its area in the sheet.
  box->setFocus(Qt::OtherFocusReason);
}

void TdxSpreadSheetPageSetupDialogForm::SelectionChanged() {
  // The box's own area being selected as it takes the focus writes nothing back into it.
  if (FSelectingFromBox) return;
  // The reference box that had the focus last takes the selected area.
  QWidget* focused = focusWidget();
  // focusWidget gives the dialog's own focus child even while the sheet's window is active, so the
  // box is known during picking. When another control has the focus, the box used before it is
  // kept.
  if (focused == FPrintArea || focused == FRowsToRepeat || focused == FColumnsToRepeat)
    FLastReferenceBox = static_cast<QLineEdit*>(focused);
  if (!SheetAlive()) return;
  const TRect area = FSheet->Selection().Area();
  // Columns and rows are written as absolute references, in the R1C1 or A1 style that the workbook
  // is set to.
  const QString text = dxSpreadSheetDialogString(dxSpreadSheetReferences::AreaToReferenceText(
      area, FSpreadSheet->OptionsView().R1C1Reference(),
      static_cast<uint32_t>(TdxSpreadSheetCellReferenceOption::croAbsoluteColumn) |
          static_cast<uint32_t>(TdxSpreadSheetCellReferenceOption::croAbsoluteRow),
      String()));
  // The compact box always shows the selected area; folded, the reference box takes it only as
  // the dialog unfolds.
  FAreaSelector->setText(text);
  if (!FCompactView && FLastReferenceBox != nullptr) FLastReferenceBox->setText(text);
}

// An open dialog is brought forward with its sheet and its unsaved values; ASheet and AOwner count
// only when a new one is made. A page outside the tabs, such as -1, leaves the current tab.
void ShowPageSetupDialog(TdxSpreadSheetTableView& ASheet, int32_t APage, QWidget* AOwner) {
  TdxSpreadSheetPageSetupDialogForm* form = PageSetupInstance();
  if (form == nullptr) {
    form = new TdxSpreadSheetPageSetupDialogForm(ASheet, AOwner);
    form->Load();
  }
  if (APage >= 0 && APage < form->Tabs().count()) form->Tabs().setCurrentIndex(APage);
  form->show();
  form->raise();
  form->activateWindow();
}

// To be called while the workbook still exists, because Release takes the subscriptions off it. A
// dialog that belongs to another workbook is left open.
void dxSpreadSheetPageSetupDialogRelease(TdxCustomSpreadSheet& ASpreadSheet) {
  TdxSpreadSheetPageSetupDialogForm* form = PageSetupInstance();
  if (form == nullptr || form->SpreadSheet() != &ASpreadSheet) return;
  // Closing schedules a deletion of its own. Deleting the form right after is still correct, since
  // Qt drops the pending events of an object that is destroyed.
  form->Release();
  // The workbook goes now: the window must not outlive it waiting for the event loop.
  delete form;
}
