/*
 * Edits the left, centre and right sections of a common page header and footer in a modal dialog
 * with six text boxes. ShowPageSetupHeaderFooterDialog drives it: it builds the form, loads the
 * sections into the boxes, runs the form through a replaceable function and saves only when the
 * result is acceptance. Boxes, captions and sections share one index order, the header's left,
 * centre and right as 0 to 2 and the footer's as 3 to 5, so a change of order in one place must be
 * made in the others.
 */
#include "spreadsheet/ui/qt/PageSetupHeaderFooterDialog.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"

namespace {

// One insert button: the code it puts into a box, its tooltip and its face. Hint points to the
// resource rather than holding text, so SetCaptions can look the wording up again after a language
// change.
struct THeaderFooterCode {
  const char16_t* Code;
  const platform::ResourceString* Hint;
  const char* Glyph;  // drawn as the button's text: the code's letter is what it inserts
};

// The position here sets a button's tag, which is the index plus one: "&D" at index 2 is tag 3.
// The constructor and SetCaptions index this table by FButtons' size, so both must keep the same
// length.
const std::array<THeaderFooterCode, 5>& HeaderFooterCodes() {
  static const std::array<THeaderFooterCode, 5> codes{{
      {u"&P", &sdxPageSetupHeaderFooterDialogHintInsertPageNumber, "#"},
      {u"&N", &sdxPageSetupHeaderFooterDialogHintInsertPageTotal, "++"},
      {u"&D", &sdxPageSetupHeaderFooterDialogHintInsertDate, "31"},
      {u"&T", &sdxPageSetupHeaderFooterDialogHintInsertTime, "12:00"},
      {u"&A", &sdxPageSetupHeaderFooterDialogHintInsertSheetName, "[A]"},
  }};
  return codes;
}

}  // namespace

// Returns a reference to one function object shared by the whole program, so assigning to it
// changes how each later dialog is run until it is assigned again.
std::function<int(TdxSpreadSheetPageSetupHeaderFooterDialogForm&)>& dxSpreadSheetHeaderFooterDialogExec() {
  static std::function<int(TdxSpreadSheetPageSetupHeaderFooterDialogForm&)> exec =
      [](TdxSpreadSheetPageSetupHeaderFooterDialogForm& AForm) { return AForm.exec(); };
  return exec;
}

TdxSpreadSheetPageSetupHeaderFooterDialogForm::TdxSpreadSheetPageSetupHeaderFooterDialogForm(QWidget* AOwner)
    : QDialog(AOwner) {
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  layout->addWidget(tabs);
  auto* page = new QWidget(tabs);
  tabs->addTab(page, QString());
  auto* grid = new QGridLayout(page);
  FDescription = new QLabel(page);
  FDescription->setWordWrap(true);
  grid->addWidget(FDescription, 0, 0, 1, 3);
  for (size_t i = 0; i < FBoxes.size(); ++i) {
    FLabels[i] = new QLabel(page);
    FBoxes[i] = new QPlainTextEdit(page);
    FBoxes[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next widget instead of typing a tab character into the section.
    FBoxes[i]->setTabChangesFocus(true);
    FLabels[i]->setBuddy(FBoxes[i]);
    // Grid row 0 is the description; header labels and boxes take rows 1 and 2, footer ones rows 4
    // and 5, and row 3 stays free for the insert buttons. Box 4, for example, gets its label at
    // row 4, column 1 and its edit at row 5.
    const int row = i < 3 ? 1 : 4;
    const int column = static_cast<int>(i % 3);
    grid->addWidget(FLabels[i], row, column);
    grid->addWidget(FBoxes[i], row + 1, column);
  }
  auto* buttons = new QHBoxLayout();
  for (size_t i = 0; i < FButtons.size(); ++i) {
    FButtons[i] = new QToolButton(page);
    FButtons[i]->setText(QString::fromLatin1(HeaderFooterCodes()[i].Glyph));
    // The buttons never take the focus, so that the box with the caret keeps it.
    FButtons[i]->setFocusPolicy(Qt::NoFocus);
    const int32_t tag = static_cast<int32_t>(i) + 1;
    // The tag is captured by value because the loop variable is gone by the time a click comes.
    connect(FButtons[i], &QToolButton::clicked, this, [this, tag] { InsertCode(tag); });
    buttons->addWidget(FButtons[i]);
  }
  buttons->addStretch(1);
  grid->addLayout(buttons, 3, 0, 1, 3);
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  FOK = new QPushButton(this);
  FOK->setDefault(true);
  FCancel = new QPushButton(this);
  connect(FOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(FOK);
  row->addWidget(FCancel);
  layout->addLayout(row);
  // Must come last: it writes to the labels, buttons and description created above without
  // checking them for null.
  SetCaptions();
}

void TdxSpreadSheetPageSetupHeaderFooterDialogForm::Initialize(TdxSpreadSheetTableView& ASheet) {
  FSheet = &ASheet;
  SetCaptions();
}

// Sets every visible text afresh from the resources and the current layout direction, so it can be
// run any number of times. It changes no box contents.
void TdxSpreadSheetPageSetupHeaderFooterDialogForm::SetCaptions() {
  setWindowTitle(dxSpreadSheetDialogText(sdxPageSetupHeaderFooterDialogCaption));
  if (auto* tabs = findChild<QTabWidget*>()) tabs->setTabText(0, windowTitle());
  FDescription->setText(dxSpreadSheetDialogText(sdxPageSetupHeaderFooterDialogDescription));
  const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
  const platform::ResourceString* captions[6] = {
      &sdxPageSetupHeaderFooterDialogLeftHeader,   &sdxPageSetupHeaderFooterDialogCenterHeader,
      &sdxPageSetupHeaderFooterDialogRightHeader,  &sdxPageSetupHeaderFooterDialogLeftFooter,
      &sdxPageSetupHeaderFooterDialogCenterFooter, &sdxPageSetupHeaderFooterDialogRightFooter};
  for (size_t i = 0; i < FLabels.size(); ++i) {
    // In a right-to-left window the left boxes stand on the right and carry the right captions.
    size_t caption = i;
    // Swaps the outer captions within each row of three and leaves the centre ones, 1 and 4,
    // alone: box 0 takes caption 2, box 2 takes caption 0, box 3 takes caption 5 and box 5 takes
    // caption 3.
    if (rightToLeft && i % 3 != 1) caption = i % 3 == 0 ? i + 2 : i - 2;
    FLabels[i]->setText(dxSpreadSheetDialogText(*captions[caption]));
  }
  for (size_t i = 0; i < FButtons.size(); ++i)
    FButtons[i]->setToolTip(dxSpreadSheetDialogText(*HeaderFooterCodes()[i].Hint));
  FOK->setText(dxSpreadSheetDialogText(sdxPageSetupHeaderFooterDialogButtonOK));
  FCancel->setText(dxSpreadSheetDialogText(sdxPageSetupHeaderFooterDialogButtonCancel));
}

// Captions depend on both language and direction, so either change while the dialog exists sets
// them again, after the base class has handled the event.
void TdxSpreadSheetPageSetupHeaderFooterDialogForm::changeEvent(QEvent* AEvent) {
  QDialog::changeEvent(AEvent);
  if (AEvent->type() == QEvent::LayoutDirectionChange || AEvent->type() == QEvent::LanguageChange)
    SetCaptions();
}

// Replaces whatever the boxes hold. Box 0 takes the left section in either layout direction; only
// the captions trade places, so Save can use the same fixed indexes.
void TdxSpreadSheetPageSetupHeaderFooterDialogForm::Load(
    TdxSpreadSheetTableViewOptionsPrintHeaderFooter& AHeaderFooter) {
  auto& header = AHeaderFooter.CommonHeader();
  auto& footer = AHeaderFooter.CommonFooter();
  const String* sections[6] = {&header.LeftSection(), &header.CenterSection(), &header.RightSection(),
                               &footer.LeftSection(), &footer.CenterSection(), &footer.RightSection()};
  for (size_t i = 0; i < FBoxes.size(); ++i) FBoxes[i]->setPlainText(dxSpreadSheetDialogString(*sections[i]));
}

void TdxSpreadSheetPageSetupHeaderFooterDialogForm::Save(
    TdxSpreadSheetTableViewOptionsPrintHeaderFooter& AHeaderFooter) {
  // The sections as typed, line breaks included; QPlainTextEdit gives them as LF, which the
  // sections keep as the printed line breaks.
  auto text = [this](size_t AIndex) { return dxSpreadSheetDialogFromQString(FBoxes[AIndex]->toPlainText()); };
  auto& header = AHeaderFooter.CommonHeader();
  header.SetLeftSection(text(0));
  header.SetCenterSection(text(1));
  header.SetRightSection(text(2));
  auto& footer = AHeaderFooter.CommonFooter();
  footer.SetLeftSection(text(3));
  footer.SetCenterSection(text(4));
  footer.SetRightSection(text(5));
}

// Tags outside 1 to 5 are ignored, which also keeps the table lookup at the end within bounds.
void TdxSpreadSheetPageSetupHeaderFooterDialogForm::InsertCode(int32_t ATag) {
  if (ATag < 1 || ATag > static_cast<int32_t>(HeaderFooterCodes().size())) return;
  QPlainTextEdit* target = nullptr;
  // This is the dialog's own record of its focused child, and it may be a widget inside a box
  // rather than the box itself, hence the ancestor test below.
  QWidget* focused = focusWidget();
  for (QPlainTextEdit* box : FBoxes)
    if (focused != nullptr && (focused == box || box->isAncestorOf(focused))) target = box;
  if (target == nullptr) {
    target = FBoxes[1];
    // Focus moves along with the fallback, so typing and further codes continue in the same box.
    target->setFocus();
  }
  // Text selected in the box is replaced by the code; without a selection the code goes in at the
  // caret.
  target->insertPlainText(dxSpreadSheetDialogString(HeaderFooterCodes()[static_cast<size_t>(ATag - 1)].Code));
}

bool ShowPageSetupHeaderFooterDialog(TdxSpreadSheetTableView& ASheet,
                                     TdxSpreadSheetTableViewOptionsPrintHeaderFooter& AHeaderFooter,
                                     QWidget* AOwner) {
  TdxSpreadSheetPageSetupHeaderFooterDialogForm form(AOwner);
  form.Initialize(ASheet);
  form.Load(AHeaderFooter);
  // Any result but Accepted leaves AHeaderFooter untouched, so a replacement function has to
  // return QDialog::Accepted for its edits to be saved.
  if (dxSpreadSheetHeaderFooterDialogExec()(form) != QDialog::Accepted) return false;
  form.Save(AHeaderFooter);
  return true;
}
