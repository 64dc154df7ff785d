/*
 * Builds three Qt dialogs for section settings (page setup, columns, line numbering) and installs
 * them as handlers for the rest of the editor. A form's constructor creates the widgets, gives the
 * form a controller made from the caller's parameters, and then calls Initialize. After that the
 * controller's info is the shared state: UpdateFormCore copies it into the widgets, and the widget
 * handlers or OnOk copy input back. Handlers leave early while IsUpdating is true, so that values
 * set by the form itself are not taken for user input. OnOk validates first, stores what has not
 * been stored yet, and calls ApplyChanges last.
 */
#include "richedit/dialogs/qt/SectionDialogForms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/ui/qt/MeasurementSpinEdit.h"
#include "richedit/control/qt/ActionTexts.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/dialogs/SectionFormCommands.h"
#include "richedit/dialogs/TableCellsFormControllers.h"
#include "richedit/dialogs/qt/DialogForms.h"

namespace {

// Pairs a paper kind with a pointer to its resource, not with finished text, so the string is
// resolved again at each lookup.
struct TdxPaperKindText {
  TdxRichEditPaperKind Kind;
  const platform::ResourceString* Text;
};

// The table is built once, on the first call, and returned by reference. PaperKindText searches it
// from the front, so a kind listed twice would get the first text. The order here does not set the
// order in the paper box, which follows FullPaperKindList.
const std::vector<TdxPaperKindText>& PaperKindTexts() {
  using K = TdxRichEditPaperKind;
  static const std::vector<TdxPaperKindText> texts = {
      {K::Letter, &sdxRichEditPaperKindLetter},
      {K::LetterSmall, &sdxRichEditPaperKindLetterSmall},
      {K::Tabloid, &sdxRichEditPaperKindTabloid},
      {K::Ledger, &sdxRichEditPaperKindLedger},
      {K::Legal, &sdxRichEditPaperKindLegal},
      {K::Statement, &sdxRichEditPaperKindStatement},
      {K::Executive, &sdxRichEditPaperKindExecutive},
      {K::A3, &sdxRichEditPaperKindA3},
      {K::A4, &sdxRichEditPaperKindA4},
      {K::A4Small, &sdxRichEditPaperKindA4Small},
      {K::A5, &sdxRichEditPaperKindA5},
      {K::B4, &sdxRichEditPaperKindB4},
      {K::B5, &sdxRichEditPaperKindB5},
      {K::Folio, &sdxRichEditPaperKindFolio},
      {K::Quarto, &sdxRichEditPaperKindQuarto},
      {K::Standard10x14, &sdxRichEditPaperKindStandard10x14},
      {K::Standard11x17, &sdxRichEditPaperKindStandard11x17},
      {K::Note, &sdxRichEditPaperKindNote},
      {K::Number9Envelope, &sdxRichEditPaperKindNumber9Envelope},
      {K::Number10Envelope, &sdxRichEditPaperKindNumber10Envelope},
      {K::Number11Envelope, &sdxRichEditPaperKindNumber11Envelope},
      {K::Number12Envelope, &sdxRichEditPaperKindNumber12Envelope},
      {K::Number14Envelope, &sdxRichEditPaperKindNumber14Envelope},
      {K::CSheet, &sdxRichEditPaperKindCSheet},
      {K::DSheet, &sdxRichEditPaperKindDSheet},
      {K::ESheet, &sdxRichEditPaperKindESheet},
      {K::DLEnvelope, &sdxRichEditPaperKindDLEnvelope},
      {K::C5Envelope, &sdxRichEditPaperKindC5Envelope},
      {K::C3Envelope, &sdxRichEditPaperKindC3Envelope},
      {K::C4Envelope, &sdxRichEditPaperKindC4Envelope},
      {K::C6Envelope, &sdxRichEditPaperKindC6Envelope},
      {K::C65Envelope, &sdxRichEditPaperKindC65Envelope},
      {K::B4Envelope, &sdxRichEditPaperKindB4Envelope},
      {K::B5Envelope, &sdxRichEditPaperKindB5Envelope},
      {K::B6Envelope, &sdxRichEditPaperKindB6Envelope},
      {K::ItalyEnvelope, &sdxRichEditPaperKindItalyEnvelope},
      {K::MonarchEnvelope, &sdxRichEditPaperKindMonarchEnvelope},
      {K::PersonalEnvelope, &sdxRichEditPaperKindPersonalEnvelope},
      {K::USStandardFanfold, &sdxRichEditPaperKindUSStandardFanfold},
      {K::GermanStandardFanfold, &sdxRichEditPaperKindGermanStandardFanfold},
      {K::GermanLegalFanfold, &sdxRichEditPaperKindGermanLegalFanfold},
      {K::IsoB4, &sdxRichEditPaperKindIsoB4},
      {K::JapanesePostcard, &sdxRichEditPaperKindJapanesePostcard},
      {K::Standard9x11, &sdxRichEditPaperKindStandard9x11},
      {K::Standard10x11, &sdxRichEditPaperKindStandard10x11},
      {K::Standard15x11, &sdxRichEditPaperKindStandard15x11},
      {K::InviteEnvelope, &sdxRichEditPaperKindInviteEnvelope},
      {K::LetterExtra, &sdxRichEditPaperKindLetterExtra},
      {K::LegalExtra, &sdxRichEditPaperKindLegalExtra},
      {K::TabloidExtra, &sdxRichEditPaperKindTabloidExtra},
      {K::A4Extra, &sdxRichEditPaperKindA4Extra},
      {K::LetterTransverse, &sdxRichEditPaperKindLetterTransverse},
      {K::A4Transverse, &sdxRichEditPaperKindA4Transverse},
      {K::LetterExtraTransverse, &sdxRichEditPaperKindLetterExtraTransverse},
      {K::APlus, &sdxRichEditPaperKindAPlus},
      {K::BPlus, &sdxRichEditPaperKindBPlus},
      {K::LetterPlus, &sdxRichEditPaperKindLetterPlus},
      {K::A4Plus, &sdxRichEditPaperKindA4Plus},
      {K::A5Transverse, &sdxRichEditPaperKindA5Transverse},
      {K::B5Transverse, &sdxRichEditPaperKindB5Transverse},
      {K::A3Extra, &sdxRichEditPaperKindA3Extra},
      {K::A5Extra, &sdxRichEditPaperKindA5Extra},
      {K::B5Extra, &sdxRichEditPaperKindB5Extra},
      {K::A2, &sdxRichEditPaperKindA2},
      {K::A3Transverse, &sdxRichEditPaperKindA3Transverse},
      {K::A3ExtraTransverse, &sdxRichEditPaperKindA3ExtraTransverse},
      {K::JapaneseDoublePostcard, &sdxRichEditPaperKindJapaneseDoublePostcard},
      {K::A6, &sdxRichEditPaperKindA6},
      {K::JapaneseEnvelopeKakuNumber2, &sdxRichEditPaperKindJapaneseEnvelopeKakuNumber2},
      {K::JapaneseEnvelopeKakuNumber3, &sdxRichEditPaperKindJapaneseEnvelopeKakuNumber3},
      {K::JapaneseEnvelopeChouNumber3, &sdxRichEditPaperKindJapaneseEnvelopeChouNumber3},
      {K::JapaneseEnvelopeChouNumber4, &sdxRichEditPaperKindJapaneseEnvelopeChouNumber4},
      {K::LetterRotated, &sdxRichEditPaperKindLetterRotated},
      {K::A3Rotated, &sdxRichEditPaperKindA3Rotated},
      {K::A4Rotated, &sdxRichEditPaperKindA4Rotated},
      {K::A5Rotated, &sdxRichEditPaperKindA5Rotated},
      {K::B4JisRotated, &sdxRichEditPaperKindB4JisRotated},
      {K::B5JisRotated, &sdxRichEditPaperKindB5JisRotated},
      {K::JapanesePostcardRotated, &sdxRichEditPaperKindJapanesePostcardRotated},
      {K::JapaneseDoublePostcardRotated, &sdxRichEditPaperKindJapaneseDoublePostcardRotated},
      {K::A6Rotated, &sdxRichEditPaperKindA6Rotated},
      {K::JapaneseEnvelopeKakuNumber2Rotated, &sdxRichEditPaperKindJapaneseEnvelopeKakuNumber2Rotated},
      {K::JapaneseEnvelopeKakuNumber3Rotated, &sdxRichEditPaperKindJapaneseEnvelopeKakuNumber3Rotated},
      {K::JapaneseEnvelopeChouNumber3Rotated, &sdxRichEditPaperKindJapaneseEnvelopeChouNumber3Rotated},
      {K::JapaneseEnvelopeChouNumber4Rotated, &sdxRichEditPaperKindJapaneseEnvelopeChouNumber4Rotated},
      {K::B6Jis, &sdxRichEditPaperKindB6Jis},
      {K::B6JisRotated, &sdxRichEditPaperKindB6JisRotated},
      {K::Standard12x11, &sdxRichEditPaperKindStandard12x11},
      {K::JapaneseEnvelopeYouNumber4, &sdxRichEditPaperKindJapaneseEnvelopeYouNumber4},
      {K::JapaneseEnvelopeYouNumber4Rotated, &sdxRichEditPaperKindJapaneseEnvelopeYouNumber4Rotated},
      {K::Prc16K, &sdxRichEditPaperKindPrc16K},
      {K::Prc32K, &sdxRichEditPaperKindPrc32K},
      {K::Prc32KBig, &sdxRichEditPaperKindPrc32KBig},
      {K::PrcEnvelopeNumber1, &sdxRichEditPaperKindPrcEnvelopeNumber1},
      {K::PrcEnvelopeNumber2, &sdxRichEditPaperKindPrcEnvelopeNumber2},
      {K::PrcEnvelopeNumber3, &sdxRichEditPaperKindPrcEnvelopeNumber3},
      {K::PrcEnvelopeNumber4, &sdxRichEditPaperKindPrcEnvelopeNumber4},
      {K::PrcEnvelopeNumber5, &sdxRichEditPaperKindPrcEnvelopeNumber5},
      {K::PrcEnvelopeNumber6, &sdxRichEditPaperKindPrcEnvelopeNumber6},
      {K::PrcEnvelopeNumber7, &sdxRichEditPaperKindPrcEnvelopeNumber7},
      {K::PrcEnvelopeNumber8, &sdxRichEditPaperKindPrcEnvelopeNumber8},
      {K::PrcEnvelopeNumber9, &sdxRichEditPaperKindPrcEnvelopeNumber9},
      {K::PrcEnvelopeNumber10, &sdxRichEditPaperKindPrcEnvelopeNumber10},
      {K::Prc16KRotated, &sdxRichEditPaperKindPrc16KRotated},
      {K::Prc32KRotated, &sdxRichEditPaperKindPrc32KRotated},
      {K::Prc32KBigRotated, &sdxRichEditPaperKindPrc32KBigRotated},
      {K::PrcEnvelopeNumber1Rotated, &sdxRichEditPaperKindPrcEnvelopeNumber1Rotated},
      {K::PrcEnvelopeNumber2Rotated, &sdxRichEditPaperKindPrcEnvelopeNumber2Rotated},
      {K::PrcEnvelopeNumber3Rotated, &sdxRichEditPaperKindPrcEnvelopeNumber3Rotated},
      {K::PrcEnvelopeNumber4Rotated, &sdxRichEditPaperKindPrcEnvelopeNumber4Rotated},
      {K::PrcEnvelopeNumber5Rotated, &sdxRichEditPaperKindPrcEnvelopeNumber5Rotated},
      {K::PrcEnvelopeNumber6Rotated, &sdxRichEditPaperKindPrcEnvelopeNumber6Rotated},
      {K::PrcEnvelopeNumber7Rotated, &sdxRichEditPaperKindPrcEnvelopeNumber7Rotated},
      {K::PrcEnvelopeNumber8Rotated, &sdxRichEditPaperKindPrcEnvelopeNumber8Rotated},
      {K::PrcEnvelopeNumber9Rotated, &sdxRichEditPaperKindPrcEnvelopeNumber9Rotated},
      {K::PrcEnvelopeNumber10Rotated, &sdxRichEditPaperKindPrcEnvelopeNumber10Rotated}};
  return texts;
}

// The position in this array is the numeric value of the scope: PopulateApplyTo casts the index to
// TdxSectionPropertiesApplyType. Reordering the entries, or changing the enum without changing
// them, would put a caption on the wrong scope.
const std::array<const platform::ResourceString*, 4>& ApplyTypeTexts() {
  static const std::array<const platform::ResourceString*, 4> texts = {
      &sdxSectionPropertiesApplyToWholeDocument, &sdxSectionPropertiesApplyToCurrentSection,
      &sdxSectionPropertiesApplyToSelectedSections, &sdxSectionPropertiesApplyThisPointForward};
  return texts;
}

// Fills a scope box: every scope, or only the available ones; each item carries its scope.
void PopulateApplyTo(QComboBox* ABox, const TdxSectionPropertiesApplyTypes* AAvailable) {
  // Clearing first lets the box be filled again without doubling its items.
  ABox->clear();
  for (size_t i = 0; i < ApplyTypeTexts().size(); ++i) {
    const auto type = static_cast<TdxSectionPropertiesApplyType>(i);
    // A null set means no filter. Skipped scopes make the row differ from the scope value: if just
    // values 1 and 3 are available, they stand at rows 0 and 1. That is why the value is stored as
    // item data and rows are found through findData.
    if (AAvailable == nullptr || AAvailable->Contains(type))
      ABox->addItem(ResourceText(*ApplyTypeTexts()[i]), static_cast<int>(i));
  }
}

// Reads the scope from the item data, not from the row, because filtered boxes have gaps.
std::optional<TdxSectionPropertiesApplyType> SelectedApplyType(const QComboBox* ABox) {
  // With nothing selected, currentData is an invalid variant whose toInt gives 0, which would pass
  // for the first scope. The empty result lets callers keep the scope they already have.
  if (ABox->currentIndex() < 0) return std::nullopt;
  return static_cast<TdxSectionPropertiesApplyType>(ABox->currentData().toInt());
}

// findData gives -1 for a value the box lacks, and setCurrentIndex(-1) then leaves the box with no
// selection instead of a wrong one.
void SelectData(QComboBox* ABox, int AValue) { ABox->setCurrentIndex(ABox->findData(AValue)); }

// Unchecks both buttons of an exclusive pair, as for sections that disagree.
void SetRadioChecked(QRadioButton* AButton, bool AChecked) {
  // The plain cases: checking a button, which makes Qt uncheck its sibling, or leaving an
  // unchecked button as it is. What remains below is unchecking a button that is checked.
  if (AChecked || !AButton->isChecked()) {
    if (AChecked) AButton->setChecked(true);
    return;
  }
  // Qt ignores setChecked(false) on the checked button of an exclusive set, so exclusivity is
  // lifted for the one call. It has to be restored afterwards, or both buttons of the pair could
  // be checked together.
  AButton->setAutoExclusive(false);
  AButton->setChecked(false);
  AButton->setAutoExclusive(true);
}

}  // namespace

// Walks the table linearly and falls back to the custom caption, so a kind without an entry still
// gets readable text.
String PaperKindText(TdxRichEditPaperKind AKind) {
  for (const TdxPaperKindText& text : PaperKindTexts())
    if (text.Kind == AKind) return platform::GetResourceString(*text.Text);
  return platform::GetResourceString(sdxRichEditPaperKindCustom);
}

// TdxPageSetupPreview

TdxPageSetupPreview::TdxPageSetupPreview(QWidget* AParent) : QWidget(AParent) {
  // With the 8 pixel border taken off in PageRect, this minimum leaves 104 by 104 pixels for the
  // page.
  setMinimumSize(120, 120);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// Copies the info into plain numbers that can be drawn even when sections disagree and values are
// unset. It keeps two rules the drawing code needs: the page size is above zero, and no margin is
// negative.
void TdxPageSetupPreview::SetInfo(const TdxPageSetupInfo& AInfo) {
  // A missing, zero or negative size is replaced by the default, since PageRect and TextRect
  // divide by these values.
  const auto positive = [](const std::optional<int32_t>& AValue, int32_t ADefault) {
    return AValue && *AValue > 0 ? *AValue : ADefault;
  };
  // At 1440 units to the inch the defaults are a page of 8.5 by 11 inches, with side margins of
  // 1.25 inches and top and bottom margins of 1 inch.
  FWidth = positive(AInfo.PaperWidth, 12240);
  FHeight = positive(AInfo.PaperHeight, 15840);
  // Side margins are cut off at zero, whereas a negative top or bottom margin keeps its size: -720
  // on the left draws as 0, but at the top as 720.
  FLeft = std::max(0, AInfo.LeftMargin.value_or(1800));
  FRight = std::max(0, AInfo.RightMargin.value_or(1800));
  // A negative top or bottom margin is the distance text keeps while the header may grow.
  FTop = std::abs(AInfo.TopMargin.value_or(1440));
  FBottom = std::abs(AInfo.BottomMargin.value_or(1440));
  // Schedules a repaint and does not paint at once, so several changes in a row can end in one
  // paintEvent.
  update();
}

// Fits the page into the widget with its proportions kept, and centres it. For a 120 by 120 widget
// the room is 104 by 104; a 12240 by 15840 page takes the smaller scale, 104 / 15840, and becomes
// about 80.4 by 104 with its left edge near 19.8.
QRectF TdxPageSetupPreview::PageRect() const {
  const QRectF room = QRectF(rect()).adjusted(8, 8, -8, -8);
  // A widget of 16 pixels or less in either direction has no room inside the border. The empty
  // rectangle tells TextRect and paintEvent to stop.
  if (room.width() <= 0 || room.height() <= 0) return {};
  // The smaller of the two ratios is the one at which both sides fit.
  const double scale = std::min(room.width() / FWidth, room.height() / FHeight);
  const QSizeF size(FWidth * scale, FHeight * scale);
  return QRectF(room.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

// Insets the page by the margins at the page's own scale. The first margin of each pair is served
// first and the second gets what is left, so the text area cannot turn inside out.
QRectF TdxPageSetupPreview::TextRect() const {
  const QRectF page = PageRect();
  if (page.isEmpty()) return {};
  // PageRect scales both directions alike, so the width ratio also serves for the top and bottom
  // margins.
  const double scale = page.width() / FWidth;
  // Margins that leave no room still leave a line to show where the text would stand.
  const double left = std::min<double>(FLeft, FWidth - 1) * scale;
  // Left and right together take at most FWidth - 1 units. For a width of 12240 with margins of
  // 10000 and 5000, the left keeps 10000, the right is cut to 12239 - 10000 = 2239, and one unit
  // remains for the text.
  const double right = std::min<double>(FRight, FWidth - 1 - std::min(FLeft, FWidth - 1)) * scale;
  const double top = std::min<double>(FTop, FHeight - 1) * scale;
  // Same limit in the vertical direction: a top margin larger than the page takes FHeight - 1 and
  // leaves 0 for the bottom.
  const double bottom = std::min<double>(FBottom, FHeight - 1 - std::min(FTop, FHeight - 1)) * scale;
  return page.adjusted(left, top, -right, -bottom);
}

// Paints from back to front: shadow, white sheet, border, dashed text frame, then text lines.
// Later steps cover earlier ones, so the order matters.
void TdxPageSetupPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF page = PageRect();
  if (page.isEmpty()) return;
  // The 3 pixel offset stays inside the 8 pixel border that PageRect keeps free, so the shadow is
  // not clipped.
  painter.fillRect(page.translated(3, 3), palette().color(QPalette::Dark));
  painter.fillRect(page, Qt::white);
  painter.setPen(QPen(palette().color(QPalette::Shadow), 1));
  painter.drawRect(page);
  const QRectF text = TextRect();
  painter.setPen(QPen(QColor(160, 160, 160), 1, Qt::DashLine));
  painter.drawRect(text);
  // Lines of text, the last of each paragraph shorter.
  painter.setPen(QPen(QColor(120, 120, 120), 1));
  // One fortieth of the page height, but at least 3 pixels: a 200 pixel page gives 5, a 104 pixel
  // page would give 2.6 and gets 3. The lower limit keeps lines apart on a small preview.
  const double step = std::max(3.0, page.height() / 40);
  int line = 0;
  // The first line stands one step below the frame's top. A text area shorter than that gets no
  // lines at all.
  for (double y = text.top() + step; y < text.bottom() - 1; y += step, ++line) {
    const double width = line % 5 == 4 ? text.width() * 0.6 : text.width();
    // Lines are held one pixel inside the frame. The minimum length of 1 stops a very narrow text
    // area from giving a line that runs backwards.
    painter.drawLine(QPointF(text.left() + 1, y), QPointF(text.left() + std::max(1.0, width - 1), y));
  }
}

// TdxRichEditPageSetupDialogForm

TdxRichEditPageSetupDialogForm::TdxRichEditPageSetupDialogForm(
    QWidget* AOwner, TdxPageSetupFormControllerParameters& AParameters, TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  auto* body = new QHBoxLayout();
  root->addLayout(body);
  FTabs = new QTabWidget(this);
  body->addWidget(FTabs, 1);
  auto* preview = new QVBoxLayout();
  body->addLayout(preview);
  FPreviewLabel = new QLabel(this);
  FPreview = new TdxPageSetupPreview(this);
  preview->addWidget(FPreviewLabel);
  preview->addWidget(FPreview, 1);
  // The tabs get positions 0, 1 and 2 from this order. ApplyLocalization sets titles by these
  // positions, and InitializeForm casts InitialTabPage to one of them, so a moved tab needs
  // changes there too. The titles stay empty until ApplyLocalization runs.
  FTabs->addTab(CreateMarginsPage(), QString());
  FTabs->addTab(CreatePaperPage(), QString());
  FTabs->addTab(CreateLayoutPage(), QString());
  AddOkCancelButtons(root);
  // The controller has to be in place before Initialize: InitializeForm and UpdateFormCore
  // dereference it, and ApplyLocalization needs the widgets created above.
  SetController(std::make_unique<TdxPageSetupFormController>(AParameters));
  Initialize(AParameters.Control, AUnit);
}

// Adds a labelled scope box to the bottom of a tab page. AIndex is the label's slot in
// FApplyToLabels and matches the box's slot in FApplyTo; the three pages use 0, 1 and 2 between
// them, so ApplyLocalization finds no label unset.
QComboBox* TdxRichEditPageSetupDialogForm::AddApplyTo(QGridLayout* AGrid, int ARow, QWidget* APage,
                                                      int32_t AIndex) {
  auto* box = new QComboBox(APage);
  FApplyToLabels[static_cast<size_t>(AIndex)] = CreateLabel(APage, box);
  AGrid->addWidget(FApplyToLabels[static_cast<size_t>(AIndex)], ARow, 0);
  AGrid->addWidget(box, ARow, 1, 1, 3);
  // The row above the box is left empty by the callers and takes the spare height, which pushes
  // the box to the bottom. On the margins page the last control is in row 4, the box in row 6, and
  // row 5 stretches. ARow must therefore be at least 1.
  AGrid->setRowStretch(ARow - 1, 1);
  return box;
}

QWidget* TdxRichEditPageSetupDialogForm::CreateMarginsPage() {
  auto* page = new QWidget(FTabs);
  auto* grid = new QGridLayout(page);
  FMarginsLabel = new QLabel(page);
  grid->addWidget(FMarginsLabel, 0, 0, 1, 4);
  // Qt's default tab order follows creation, so making the edits as top, bottom, left, right lets
  // Tab move through the grid row by row.
  FMarginTop = new TdxMeasurementSpinEdit(page);
  FMarginBottom = new TdxMeasurementSpinEdit(page);
  FMarginLeft = new TdxMeasurementSpinEdit(page);
  FMarginRight = new TdxMeasurementSpinEdit(page);
  FMarginTopLabel = CreateLabel(page, FMarginTop);
  FMarginBottomLabel = CreateLabel(page, FMarginBottom);
  FMarginLeftLabel = CreateLabel(page, FMarginLeft);
  FMarginRightLabel = CreateLabel(page, FMarginRight);
  grid->addWidget(FMarginTopLabel, 1, 0);
  grid->addWidget(FMarginTop, 1, 1);
  grid->addWidget(FMarginBottomLabel, 1, 2);
  grid->addWidget(FMarginBottom, 1, 3);
  grid->addWidget(FMarginLeftLabel, 2, 0);
  grid->addWidget(FMarginLeft, 2, 1);
  grid->addWidget(FMarginRightLabel, 2, 2);
  grid->addWidget(FMarginRight, 2, 3);
  FOrientationLabel = new QLabel(page);
  grid->addWidget(FOrientationLabel, 3, 0, 1, 4);
  // Both buttons have the page as parent, which is enough for Qt to treat them as an exclusive
  // pair without a button group. SetRadioChecked relies on this, and another radio button placed
  // directly on this page would join the pair.
  FPortrait = new QRadioButton(page);
  FLandscape = new QRadioButton(page);
  grid->addWidget(FPortrait, 4, 0, 1, 2);
  grid->addWidget(FLandscape, 4, 2, 1, 2);
  FApplyTo[0] = AddApplyTo(grid, 6, page, 0);
  return page;
}

QWidget* TdxRichEditPageSetupDialogForm::CreatePaperPage() {
  auto* page = new QWidget(FTabs);
  auto* grid = new QGridLayout(page);
  FPaperSize = new QComboBox(page);
  FPaperSizeLabel = CreateLabel(page, FPaperSize);
  grid->addWidget(FPaperSizeLabel, 0, 0, 1, 4);
  grid->addWidget(FPaperSize, 1, 0, 1, 4);
  FPaperWidth = new TdxMeasurementSpinEdit(page);
  FPaperHeight = new TdxMeasurementSpinEdit(page);
  FPaperWidthLabel = CreateLabel(page, FPaperWidth);
  FPaperHeightLabel = CreateLabel(page, FPaperHeight);
  grid->addWidget(FPaperWidthLabel, 2, 0);
  grid->addWidget(FPaperWidth, 2, 1);
  grid->addWidget(FPaperHeightLabel, 3, 0);
  grid->addWidget(FPaperHeight, 3, 1);
  // Rows 0 to 3 hold the paper controls, so row 4 is the stretching one.
  FApplyTo[1] = AddApplyTo(grid, 5, page, 1);
  return page;
}

QWidget* TdxRichEditPageSetupDialogForm::CreateLayoutPage() {
  auto* page = new QWidget(FTabs);
  auto* grid = new QGridLayout(page);
  FSectionLabel = new QLabel(page);
  grid->addWidget(FSectionLabel, 0, 0, 1, 4);
  FSectionStart = new QComboBox(page);
  FSectionStartLabel = CreateLabel(page, FSectionStart);
  grid->addWidget(FSectionStartLabel, 1, 0);
  grid->addWidget(FSectionStart, 1, 1, 1, 3);
  FHeadersFootersLabel = new QLabel(page);
  grid->addWidget(FHeadersFootersLabel, 2, 0, 1, 4);
  FDifferentOddAndEven = new QCheckBox(page);
  FDifferentFirstPage = new QCheckBox(page);
  grid->addWidget(FDifferentOddAndEven, 3, 0, 1, 4);
  grid->addWidget(FDifferentFirstPage, 4, 0, 1, 4);
  // Row 5 stays empty to stretch between the check boxes and the scope box.
  FApplyTo[2] = AddApplyTo(grid, 6, page, 2);
  return page;
}

// Sets the captions that the constructor leaves empty. Combo box items are not touched here: their
// texts are resolved in InitializeForm when the boxes are filled.
void TdxRichEditPageSetupDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditPageSetupDialogForm));
  FTabs->setTabText(0, ResourceText(sdxRichEditPageSetupDialogPageMargins));
  FTabs->setTabText(1, ResourceText(sdxRichEditPageSetupDialogPagePaper));
  FTabs->setTabText(2, ResourceText(sdxRichEditPageSetupDialogPageLayout));
  FPreviewLabel->setText(ResourceText(sdxRichEditPageSetupDialogPreview));
  FMarginsLabel->setText(ResourceText(sdxRichEditPageSetupDialogMargins));
  FOrientationLabel->setText(ResourceText(sdxRichEditPageSetupDialogOrientation));
  FMarginTopLabel->setText(ResourceText(sdxRichEditPageSetupDialogMarginTop));
  FMarginBottomLabel->setText(ResourceText(sdxRichEditPageSetupDialogMarginBottom));
  FMarginLeftLabel->setText(ResourceText(sdxRichEditPageSetupDialogMarginLeft));
  FMarginRightLabel->setText(ResourceText(sdxRichEditPageSetupDialogMarginRight));
  FPortrait->setText(ResourceText(sdxRichEditPageSetupDialogPortrait));
  FLandscape->setText(ResourceText(sdxRichEditPageSetupDialogLandscape));
  FPaperSizeLabel->setText(ResourceText(sdxRichEditPageSetupDialogPaperSize));
  FPaperWidthLabel->setText(ResourceText(sdxRichEditPageSetupDialogPaperWidth));
  FPaperHeightLabel->setText(ResourceText(sdxRichEditPageSetupDialogPaperHeight));
  FSectionLabel->setText(ResourceText(sdxRichEditPageSetupDialogSection));
  FSectionStartLabel->setText(ResourceText(sdxRichEditPageSetupDialogSectionStart));
  FHeadersFootersLabel->setText(ResourceText(sdxRichEditPageSetupDialogHeadersAndFooters));
  FDifferentOddAndEven->setText(ResourceText(sdxRichEditPageSetupDialogDifferentOddAndEvenPage));
  FDifferentFirstPage->setText(ResourceText(sdxRichEditPageSetupDialogDifferentFirstPage));
  // Runs over the whole array without a null test, so a page added with its own slot must also
  // call AddApplyTo.
  for (QLabel* label : FApplyToLabels) label->setText(ResourceText(sdxRichEditPageSetupDialogApplyTo));
}

// Fills the lists and limits, then attaches the handlers. The paper and section start boxes are
// appended to without being cleared, so a second run on the same form would double their items.
void TdxRichEditPageSetupDialogForm::InitializeForm() {
  TdxPageSetupFormController& controller = *Controller();
  const TdxPageSetupInfo& info = controller.Info();
  // The three scope boxes get the same items in the same order; ApplyToChanged depends on that
  // when it copies a row number from one to another.
  for (QComboBox* box : FApplyTo) PopulateApplyTo(box, &info.FAvailableApplyTypes);
  // One lookup serves all three boxes. A scope that is not offered gives -1, and the boxes then
  // show no choice.
  const int applyIndex = FApplyTo[0]->findData(static_cast<int>(info.ApplyType));
  for (QComboBox* box : FApplyTo) box->setCurrentIndex(applyIndex);
  for (const TdxRichEditPaperKind kind : FullPaperKindList())
    FPaperSize->addItem(ToQString(PaperKindText(kind)), static_cast<int>(kind));
  // The custom entry comes last and carries 0 as its data, the same value the change handler uses
  // when nothing is selected.
  FPaperSize->addItem(ResourceText(sdxRichEditPaperKindCustom), 0);
  using S = TdxRichEditSectionStartType;
  const std::pair<const platform::ResourceString*, S> starts[] = {
      {&sdxRichEditPageSetupSectionStartContinuous, S::Continuous},
      {&sdxRichEditPageSetupSectionStartColumn, S::Column},
      {&sdxRichEditPageSetupSectionStartNextPage, S::NextPage},
      {&sdxRichEditPageSetupSectionStartEvenPage, S::EvenPage},
      {&sdxRichEditPageSetupSectionStartOddPage, S::OddPage}};
  for (const auto& [text, value] : starts)
    FSectionStart->addItem(ResourceText(*text), static_cast<int>(value));
  // Sections that start in different ways leave the value unset. Index -1 shows an empty box,
  // overriding the first item that Qt selects by itself when a box is filled, and OnOk then leaves
  // the value unset.
  FSectionStart->setCurrentIndex(
      info.SectionStartType ? FSectionStart->findData(static_cast<int>(*info.SectionStartType)) : -1);
  // Bounds in twips: 22 inches each way, a page at least 0.1 inch.
  for (TdxMeasurementSpinEdit* edit : {FMarginLeft, FMarginRight})
    AddMeasurementEdit(edit, CreateUnitMeasurementHelper(UnitType(), 0, 22, 2, 0.1));
  // Unlike the side margins, these accept negative values, which the preview draws by their size.
  for (TdxMeasurementSpinEdit* edit : {FMarginTop, FMarginBottom})
    AddMeasurementEdit(edit, CreateUnitMeasurementHelper(UnitType(), -22, 22, 2, 0.1));
  // The lower bound is above zero, so an accepted page size has a real extent.
  for (TdxMeasurementSpinEdit* edit : {FPaperWidth, FPaperHeight})
    AddMeasurementEdit(edit, CreateUnitMeasurementHelper(UnitType(), 0.1, 22, 2, 0.1));
  // An unset value shows as unticked, just like false. The difference survives in the info, and
  // OnOk looks there to tell the two apart.
  FDifferentFirstPage->setChecked(info.DifferentFirstPage.value_or(false));
  FDifferentOddAndEven->setChecked(info.DifferentOddAndEvenPages.value_or(false));
  FTabs->setCurrentIndex(static_cast<int>(controller.InitialTabPage()));

  // The lambdas below hold references into the controller's own info, so that object has to stay
  // in place as long as the edits can report changes.
  TdxPageSetupInfo& value = controller.Info();
  FMarginTop->OnTextChanged = [this, &value] { MarginChanged(FMarginTop, value.TopMargin); };
  FMarginBottom->OnTextChanged = [this, &value] { MarginChanged(FMarginBottom, value.BottomMargin); };
  FMarginLeft->OnTextChanged = [this, &value] { MarginChanged(FMarginLeft, value.LeftMargin); };
  FMarginRight->OnTextChanged = [this, &value] { MarginChanged(FMarginRight, value.RightMargin); };
  // Paper sizes go through the controller's setters, while margins are written straight into the
  // info fields.
  FPaperWidth->OnTextChanged = [this] { PaperSizeChanged(FPaperWidth, true); };
  FPaperHeight->OnTextChanged = [this] { PaperSizeChanged(FPaperHeight, false); };
  // The clicked signal comes from user action and not from setChecked, so filling the form does
  // not raise it. Either button may be the sender; the state of FLandscape alone decides.
  for (QRadioButton* button : {FPortrait, FLandscape})
    connect(button, &QRadioButton::clicked, this, [this] {
      if (IsUpdating()) return;
      Controller()->SetLandscape(FLandscape->isChecked());
      UpdateForm();
    });
  // This signal also fires when the form changes the selection itself, for instance in
  // UpdateFormCore, so the IsUpdating test is needed. UpdateForm then shows the sizes the
  // controller holds for the chosen kind.
  connect(FPaperSize, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    if (IsUpdating()) return;
    Controller()->SetPaperKind(
        static_cast<TdxRichEditPaperKind>(AIndex < 0 ? 0 : FPaperSize->itemData(AIndex).toInt()));
    UpdateForm();
  });
  for (QComboBox* box : FApplyTo)
    connect(box, &QComboBox::currentIndexChanged, this, [this, box] { ApplyToChanged(box); });
}

// Runs at each text change. Text that gives no value, such as a half-typed number, leaves the last
// good margin in the info. UpdateForm is not called, so the text is not rewritten under the user's
// hands.
void TdxRichEditPageSetupDialogForm::MarginChanged(TdxMeasurementSpinEdit* AEdit,
                                                   std::optional<int32_t>& AValue) {
  if (IsUpdating()) return;
  if (const std::optional<int32_t> value = GetMeasurementValue(AEdit, false)) AValue = *value;
  FPreview->SetInfo(Controller()->Info());
}

// Passes a typed size to the controller. Without a readable value it returns before the controller
// or the preview is touched, so the last valid size stays.
void TdxRichEditPageSetupDialogForm::PaperSizeChanged(TdxMeasurementSpinEdit* AEdit, bool AWidth) {
  if (IsUpdating()) return;
  const std::optional<int32_t> value = GetMeasurementValue(AEdit, false);
  if (!value) return;
  if (AWidth)
    Controller()->SetPaperWidth(*value);
  else
    Controller()->SetPaperHeight(*value);
  FPreview->SetInfo(Controller()->Info());
}

// Keeps the scope boxes on the three tabs at the same row, which is why OnOk can read the first
// one alone.
void TdxRichEditPageSetupDialogForm::ApplyToChanged(QComboBox* ASender) {
  if (IsUpdating()) return;
  for (QComboBox* box : FApplyTo) {
    if (box == ASender) continue;
    // Without the blocker each box set here would emit its own change and come back into this
    // method as a new sender. It is released at the end of each pass.
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(ASender->currentIndex());
  }
}

void TdxRichEditPageSetupDialogForm::UpdateFormCore() {
  const TdxPageSetupInfo& info = Controller()->Info();
  // Landscape is an optional: an unset value equals neither false nor true, so both buttons end up
  // unchecked. With true, the first call unchecks portrait and the second checks landscape.
  SetRadioChecked(FPortrait, info.Landscape == false);
  SetRadioChecked(FLandscape, info.Landscape == true);
  SetMeasurementValue(FMarginTop, info.TopMargin);
  SetMeasurementValue(FMarginBottom, info.BottomMargin);
  SetMeasurementValue(FMarginLeft, info.LeftMargin);
  SetMeasurementValue(FMarginRight, info.RightMargin);
  SetMeasurementValue(FPaperWidth, info.PaperWidth);
  SetMeasurementValue(FPaperHeight, info.PaperHeight);
  // An unset kind, or one that has no item, gives -1 and shows an empty box.
  FPaperSize->setCurrentIndex(info.PaperKind ? FPaperSize->findData(static_cast<int>(*info.PaperKind)) : -1);
  FPreview->SetInfo(info);
}

// Finds the tab that holds the edit and brings it to the front before validating, so that a
// rejected edit is on the visible page. For a bad paper width with the margins tab open, the
// dialog ends on the paper tab.
bool TdxRichEditPageSetupDialogForm::ValidateOnItsTab(TdxMeasurementSpinEdit* AEdit) {
  for (int i = 0; i < FTabs->count(); ++i)
    if (FTabs->widget(i)->isAncestorOf(AEdit)) {
      const int current = FTabs->currentIndex();
      FTabs->setCurrentIndex(i);
      if (ValidateMeasurementEdit(AEdit)) {
        // A valid edit returns the user to the tab that was open, so OK does not leave the dialog
        // on another page.
        FTabs->setCurrentIndex(current);
        return true;
      }
      return false;
    }
  // Reached for an edit that lies on none of the tabs; no page needs to be switched for it.
  return ValidateMeasurementEdit(AEdit);
}

// Margins and paper size are already in the info through their handlers. The scope, the section
// start and the check boxes have no handler that stores them, so they are collected here, before
// the margins are checked as a whole and the changes applied. Returning false reports that nothing
// was applied.
bool TdxRichEditPageSetupDialogForm::OnOk() {
  for (TdxMeasurementSpinEdit* edit :
       {FMarginLeft, FMarginRight, FMarginTop, FMarginBottom, FPaperWidth, FPaperHeight})
    if (!ValidateOnItsTab(edit)) return false;
  TdxPageSetupFormController& controller = *Controller();
  TdxPageSetupInfo& info = controller.Info();
  // No selection leaves the scope from the parameters in force.
  if (const std::optional<TdxSectionPropertiesApplyType> type = SelectedApplyType(FApplyTo[0]))
    info.ApplyType = *type;
  if (FSectionStart->currentIndex() >= 0)
    info.SectionStartType = static_cast<TdxRichEditSectionStartType>(FSectionStart->currentData().toInt());
  // An unticked box over sections that disagree leaves each section its own setting.
  if (FDifferentFirstPage->isChecked() || info.DifferentFirstPage)
    info.DifferentFirstPage = FDifferentFirstPage->isChecked();
  // The second test asks whether a value is present, not whether it is true. Known true and
  // unticked becomes false; unset and unticked stays unset; unset and ticked becomes true.
  if (FDifferentOddAndEven->isChecked() || info.DifferentOddAndEvenPages)
    info.DifferentOddAndEvenPages = FDifferentOddAndEven->isChecked();
  // Each edit can be within its own limits while the margins together do not suit the page, so
  // this check needs the whole info and comes after the single ones.
  if (const std::optional<String> error = controller.ValidateMargins()) {
    ShowWarning(this, *error);
    return false;
  }
  controller.ApplyChanges();
  return true;
}

// TdxRichEditColumnsSetupDialogForm

TdxRichEditColumnsSetupDialogForm::TdxRichEditColumnsSetupDialogForm(
    QWidget* AOwner, TdxColumnsSetupFormControllerParameters& AParameters, TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  FPresetsLabel = new QLabel(this);
  root->addWidget(FPresetsLabel);
  auto* presets = new QHBoxLayout();
  root->addLayout(presets);
  // The loop variable is a reference to the pointer, so the assignment fills the array itself. A
  // button's position ties it to the caption in ApplyLocalization and to the entry in
  // ColumnsInfoPresets.
  for (QPushButton*& button : FPresets) {
    button = new QPushButton(this);
    button->setCheckable(true);
    button->setMinimumSize(40, 40);
    presets->addWidget(button);
  }
  auto* count = new QHBoxLayout();
  root->addLayout(count);
  FColumnCount = new QLineEdit(this);
  FColumnCountLabel = CreateLabel(this, FColumnCount);
  count->addWidget(FColumnCountLabel);
  count->addWidget(FColumnCount);
  FWidthSpacingLabel = new QLabel(this);
  root->addWidget(FWidthSpacingLabel);
  // Created without a parent because the scroll area takes ownership in setWidget. Its layout is
  // installed before that call, as QScrollArea requires for the content to appear.
  FRowsArea = new QWidget();
  FRowsGrid = new QGridLayout(FRowsArea);
  FNumberHeader = new QLabel(this);
  FWidthHeader = new QLabel(this);
  FSpacingHeader = new QLabel(this);
  auto* headers = new QHBoxLayout();
  headers->addWidget(FNumberHeader);
  headers->addWidget(FWidthHeader);
  headers->addWidget(FSpacingHeader);
  root->addLayout(headers);
  auto* scroll = new QScrollArea(this);
  // Lets the row area follow the viewport's size, which is needed because RebuildRows adds and
  // removes rows after the dialog has been built.
  scroll->setWidgetResizable(true);
  scroll->setWidget(FRowsArea);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Keeps the scroll area itself from being a Tab stop between the edits that RebuildRows chains
  // together.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setMinimumHeight(90);
  root->addWidget(scroll);
  FEqualWidth = new QCheckBox(this);
  root->addWidget(FEqualWidth);
  auto* applyTo = new QHBoxLayout();
  root->addLayout(applyTo);
  FApplyTo = new QComboBox(this);
  FApplyToLabel = CreateLabel(this, FApplyTo);
  applyTo->addWidget(FApplyToLabel);
  applyTo->addWidget(FApplyTo);
  AddOkCancelButtons(root);
  SetController(std::make_unique<TdxColumnsSetupFormController>(AParameters));
  Initialize(AParameters.Control, AUnit);
}

void TdxRichEditColumnsSetupDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditColumnsSetupDialogForm));
  FPresetsLabel->setText(ResourceText(sdxRichEditColumnsSetupDialogPresets));
  // Same order as FPresets and ColumnsInfoPresets: one, two, three, left, right. A change in one
  // of the three has to be made in the others.
  const std::array<const platform::ResourceString*, 5> presets = {
      &sdxRichEditColumnsSetupDialogColumnsPresetOne, &sdxRichEditColumnsSetupDialogColumnsPresetTwo,
      &sdxRichEditColumnsSetupDialogColumnsPresetThree, &sdxRichEditColumnsSetupDialogColumnsPresetLeft,
      &sdxRichEditColumnsSetupDialogColumnsPresetRight};
  for (size_t i = 0; i < presets.size(); ++i) FPresets[i]->setText(ResourceText(*presets[i]));
  FColumnCountLabel->setText(ResourceText(sdxRichEditColumnsSetupDialogColumnCount));
  FWidthSpacingLabel->setText(ResourceText(sdxRichEditColumnsSetupDialogWidthSpacing));
  FNumberHeader->setText(ResourceText(sdxRichEditColumnsSetupDialogColumnNumber));
  FWidthHeader->setText(ResourceText(sdxRichEditColumnsSetupDialogWidth));
  FSpacingHeader->setText(ResourceText(sdxRichEditColumnsSetupDialogSpacing));
  FEqualWidth->setText(ResourceText(sdxRichEditColumnsSetupDialogEqualColumnWidth));
  FApplyToLabel->setText(ResourceText(sdxRichEditColumnsSetupDialogApplyTo));
}

void TdxRichEditColumnsSetupDialogForm::InitializeForm() {
  // Only the scopes the selection offers, as in Page Setup: a scope it lacks would write to
  // sections the user did not mean.
  PopulateApplyTo(FApplyTo, &Controller()->Info().AvailableApplyType);
  // The scope stays unselected if the box does not offer it, and OnOk then keeps the value in the
  // info.
  SelectData(FApplyTo, static_cast<int>(Controller()->Info().ApplyType));
  AcceptOnlyCharacters(FColumnCount, IsCountCharacter);
  // The textEdited signal is not raised by setText, so writing the count back in UpdateFormCore
  // does not start this handler again.
  connect(FColumnCount, &QLineEdit::textEdited, this, [this] { ColumnCountChanged(); });
  for (size_t i = 0; i < FPresets.size(); ++i)
    connect(FPresets[i], &QPushButton::clicked, this, [this, i] {
      if (IsUpdating()) return;
      // The click has already toggled the checkable button. UpdateForm then sets every preset from
      // MatchTo, so clicking the active preset does not leave it looking switched off.
      Controller()->ApplyPreset(*ColumnsInfoPresets()[i]);
      UpdateForm();
    });
  // From the mixed state a click moves the box to checked, so sections that disagree are first
  // given equal widths; a further click turns that off.
  connect(FEqualWidth, &QCheckBox::clicked, this, [this] {
    if (IsUpdating()) return;
    Controller()->SetEqualColumnWidth(FEqualWidth->isChecked());
    UpdateForm();
  });
}

// An empty, unreadable or zero count is ignored and the text left alone, so the user can clear the
// field and type a new number. Other counts are limited to 64 before the controller sees them: 100
// goes in as 64. UpdateForm then rewrites the field with the count the controller kept.
void TdxRichEditColumnsSetupDialogForm::ColumnCountChanged() {
  if (IsUpdating()) return;
  const std::optional<int32_t> count = CountOfEdit(FColumnCount);
  if (!count || *count <= 0) return;
  Controller()->ColumnCountChanged(std::min(*count, 64));
  UpdateForm();
  // The count as cut to what the page holds; the caret stays at the end of the text.
  FColumnCount->setCursorPosition(FColumnCount->text().size());
}

void TdxRichEditColumnsSetupDialogForm::UpdateFormCore() {
  const TdxColumnsInfoUI& info = Controller()->Info();
  // The third state exists just while the sections disagree. Once the value is known the box has
  // two states, so a click cannot bring the mixed state back.
  FEqualWidth->setTristate(!info.EqualColumnWidth.has_value());
  FEqualWidth->setCheckState(!info.EqualColumnWidth ? Qt::PartiallyChecked
                                                    : (*info.EqualColumnWidth ? Qt::Checked : Qt::Unchecked));
  if (info.EqualColumnWidth) FEqualWidth->setTristate(false);
  // An unset count shows as 0, a value ColumnCountChanged refuses, so it cannot be taken for a
  // real count.
  FColumnCount->setText(QString::number(info.ColumnCount.value_or(0)));
  // Comes after the count has been written and uses the same info, so the number of rows matches
  // the columns shown.
  RebuildRows();
  for (size_t i = 0; i < FPresets.size(); ++i) {
    const bool matches = ColumnsInfoPresets()[i]->MatchTo(info);
    FPresets[i]->setChecked(matches);
    // Tab stops at a preset that matches the current columns; the others take focus by mouse
    // click.
    FPresets[i]->setFocusPolicy(matches ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

// Brings the rows in line with the controller's columns and then refreshes them all. Existing rows
// are kept and the difference is made up at the end, so the edit in which the user is typing
// survives and keeps its focus.
void TdxRichEditColumnsSetupDialogForm::RebuildRows() {
  TdxColumnsSetupFormController& controller = *Controller();
  const TdxColumnsInfoUI& info = controller.Info();
  const size_t count = info.Columns.size();
  // Rows are removed from the back, which keeps the index captured by each remaining row's
  // callbacks equal to its position. Those callbacks call UpdateForm themselves, so setting a
  // width or spacing must not lower the number of columns, or the edit still running its callback
  // would be deleted here.
  while (FRows.size() > count) {
    TRow& row = FRows.back();
    delete row.Number;
    delete row.Width;
    delete row.Spacing;
    FRows.pop_back();
  }
  // Converts the page width to inches as the upper limit for both edits: 12240 gives 8.5. The
  // limit is set when a row is created, and existing rows keep theirs.
  const double maxInches = info.PageWidth / 1440.0;
  while (FRows.size() < count) {
    const int index = static_cast<int>(FRows.size());
    TRow row;
    row.Number = new QLabel(FRowsArea);
    row.Number->setFrameShape(QFrame::Box);
    row.Number->setAlignment(Qt::AlignCenter);
    row.Number->setMinimumWidth(34);
    row.Width = new TdxMeasurementSpinEdit(FRowsArea);
    row.Spacing = new TdxMeasurementSpinEdit(FRowsArea);
    for (TdxMeasurementSpinEdit* edit : {row.Width, row.Spacing}) {
      edit->setMinimumWidth(80);
      AddMeasurementEdit(edit, CreateUnitMeasurementHelper(UnitType(), 0, maxInches, 2, 0.1));
    }
    // The callback captures the index and looks the row up when it runs. A reference to the local
    // row would dangle after this pass, and references into FRows may break when the vector grows.
    row.Width->OnTextChanged = [this, index] {
      if (IsUpdating()) return;
      if (const std::optional<int32_t> value =
              GetMeasurementValue(FRows[static_cast<size_t>(index)].Width, false)) {
        Controller()->SetColumnWidth(index, *value);
        // A full refresh follows because a change in one column may alter others, and the rows
        // show what the controller holds. The IsUpdating test above stops that refresh from
        // starting another round.
        UpdateForm();
      }
    };
    row.Spacing->OnTextChanged = [this, index] {
      if (IsUpdating()) return;
      if (const std::optional<int32_t> value =
              GetMeasurementValue(FRows[static_cast<size_t>(index)].Spacing, false)) {
        Controller()->SetColumnSpacing(index, *value);
        UpdateForm();
      }
    };
    FRowsGrid->addWidget(row.Number, index, 0);
    FRowsGrid->addWidget(row.Width, index, 1);
    FRowsGrid->addWidget(row.Spacing, index, 2);
    // Tab runs through the rows in order, after the count and before the equal-width box.
    QWidget* previous = FRows.empty() ? static_cast<QWidget*>(FColumnCount) : FRows.back().Spacing;
    // Each new row is linked in behind the last one and ahead of the equal-width box. After two
    // new rows the chain runs count, width 0, spacing 0, width 1, spacing 1, equal width.
    setTabOrder(previous, row.Width);
    setTabOrder(row.Width, row.Spacing);
    setTabOrder(row.Spacing, FEqualWidth);
    // Stored last, because the index and the previous Tab stop above are both taken from FRows
    // without the new row.
    FRows.push_back(row);
  }
  // Read by position, so it needs at least one entry per column. At this point FRows has exactly
  // as many rows as info.Columns, which makes the indexing of both in the loop valid.
  const std::vector<TdxColumnRowPermissions> permissions = controller.RowPermissions();
  for (size_t i = 0; i < FRows.size(); ++i) {
    TRow& row = FRows[i];
    row.Number->setText(QStringLiteral("%1:").arg(info.Columns[i].Number));
    SetMeasurementValue(row.Width, info.Columns[i].Width);
    SetMeasurementValue(row.Spacing, info.Columns[i].Spacing);
    row.Width->setReadOnly(!permissions[i].AllowWidth);
    row.Spacing->setReadOnly(!permissions[i].AllowSpacing);
    // Disabling a locked edit also takes it out of the Tab chain, which being read-only alone
    // would not do.
    row.Width->setEnabled(permissions[i].AllowWidth);
    row.Spacing->setEnabled(permissions[i].AllowSpacing);
  }
  // The headers' accelerators reach the first row's edits.
  FNumberHeader->setBuddy(nullptr);
  // Set again at each rebuild, since the first row may just have been created or removed. With no
  // rows the buddy is cleared.
  FWidthHeader->setBuddy(FRows.empty() ? nullptr : FRows.front().Width);
  FSpacingHeader->setBuddy(FRows.empty() ? nullptr : FRows.front().Spacing);
}

// Widths and spacings reached the controller as they were typed, so what remains is to validate
// the edits, take over the scope and apply. The first invalid edit, going row by row, ends the
// attempt before anything is applied.
bool TdxRichEditColumnsSetupDialogForm::OnOk() {
  for (TRow& row : FRows)
    if (!ValidateMeasurementEdit(row.Width) || !ValidateMeasurementEdit(row.Spacing)) return false;
  if (const std::optional<TdxSectionPropertiesApplyType> type = SelectedApplyType(FApplyTo))
    Controller()->Info().ApplyType = *type;
  Controller()->ApplyChanges();
  return true;
}

// TdxRichEditLineNumberingDialogForm

TdxRichEditLineNumberingDialogForm::TdxRichEditLineNumberingDialogForm(
    QWidget* AOwner, TdxLineNumberingFormControllerParameters& AParameters, TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  FAdd = new QCheckBox(this);
  root->addWidget(FAdd);
  // The dependent controls share this container, so EnableControls can switch them all with one
  // call while FAdd, outside it, stays usable.
  FControls = new QWidget(this);
  root->addWidget(FControls);
  auto* grid = new QGridLayout(FControls);
  grid->setContentsMargins(20, 0, 0, 0);
  FStartAt = new QLineEdit(FControls);
  FCountBy = new QLineEdit(FControls);
  FFromText = new TdxMeasurementSpinEdit(FControls);
  FStartAtLabel = CreateLabel(FControls, FStartAt);
  FCountByLabel = CreateLabel(FControls, FCountBy);
  FFromTextLabel = CreateLabel(FControls, FFromText);
  grid->addWidget(FStartAtLabel, 0, 0);
  grid->addWidget(FStartAt, 0, 1);
  grid->addWidget(FFromTextLabel, 1, 0);
  grid->addWidget(FFromText, 1, 1);
  grid->addWidget(FCountByLabel, 2, 0);
  grid->addWidget(FCountBy, 2, 1);
  FNumberingLabel = new QLabel(FControls);
  grid->addWidget(FNumberingLabel, 3, 0, 1, 2);
  auto* group = new QButtonGroup(this);
  // A button's position is also the numeric restart type: UpdateFormCore turns the type into an
  // index and StoreForm turns the index back. The buttons fill the rows from 4 on, below the label
  // in row 3.
  for (size_t i = 0; i < FRestart.size(); ++i) {
    FRestart[i] = new QRadioButton(FControls);
    group->addButton(FRestart[i], static_cast<int>(i));
    grid->addWidget(FRestart[i], 4 + static_cast<int>(i), 0, 1, 2);
  }
  AddOkCancelButtons(root);
  SetController(std::make_unique<TdxLineNumberingFormController>(AParameters));
  Initialize(AParameters.Control, AUnit);
}

void TdxRichEditLineNumberingDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditLineNumberingDialogForm));
  FAdd->setText(ResourceText(sdxRichEditLineNumberingDialogAddLineNumbering));
  FStartAtLabel->setText(ResourceText(sdxRichEditLineNumberingDialogStartAt));
  FCountByLabel->setText(ResourceText(sdxRichEditLineNumberingDialogCountBy));
  FFromTextLabel->setText(ResourceText(sdxRichEditLineNumberingDialogFromText));
  FNumberingLabel->setText(ResourceText(sdxRichEditLineNumberingDialogNumbering));
  // The captions must follow the numeric values of the restart type: 0 for each page, 1 for each
  // section, 2 for continuous.
  FRestart[0]->setText(ResourceText(sdxRichEditLineNumberingDialogNumberingRestartEachPage));
  FRestart[1]->setText(ResourceText(sdxRichEditLineNumberingDialogNumberingRestartEachSection));
  FRestart[2]->setText(ResourceText(sdxRichEditLineNumberingDialogNumberingRestartContinuous));
}

// The edits and restart buttons get no change handlers here. Their contents reach the controller
// through StoreForm, called when the check box is clicked and on OK.
void TdxRichEditLineNumberingDialogForm::InitializeForm() {
  AddMeasurementEdit(FFromText, CreateUnitMeasurementHelper(UnitType(), 0, 22, 2, 0.1));
  AcceptOnlyCharacters(FStartAt, IsCountCharacter);
  AcceptOnlyCharacters(FCountBy, IsCountCharacter);
  connect(FAdd, &QCheckBox::clicked, this, [this] {
    if (IsUpdating()) return;
    EnableControls(FAdd->isChecked());
    // A step of 0 or less means no numbering, as UpdateFormCore reads it, so ticking the box over
    // an empty or zero count puts in 1.
    if (FAdd->isChecked() && CountOfEdit(FCountBy).value_or(0) <= 0) FCountBy->setText(QStringLiteral("1"));
    // Stores just when both counts can be read, since StoreForm would put 1 in place of an
    // unreadable one.
    if (CountOfEdit(FCountBy) && CountOfEdit(FStartAt)) StoreForm();
  });
}

void TdxRichEditLineNumberingDialogForm::EnableControls(bool AEnabled) { FControls->setEnabled(AEnabled); }

// The info has no separate on/off flag here: a step above 0 means numbering is on. Step 5 ticks
// the box and shows 5; step 0 unticks it and shows 1, so a usable count is there when the user
// turns numbering on.
void TdxRichEditLineNumberingDialogForm::UpdateFormCore() {
  const TdxLineNumberingInfo& info = Controller()->Info();
  FAdd->setChecked(info.Step() > 0);
  FStartAt->setText(QString::number(info.StartingLineNumber()));
  FCountBy->setText(QString::number(info.Step() > 0 ? info.Step() : 1));
  SetMeasurementValue(FFromText, info.Distance());
  const auto restart = static_cast<size_t>(info.NumberingRestartType());
  // Checking one button unchecks the others through the group. A type beyond the last button
  // matches none and leaves the buttons as they were.
  for (size_t i = 0; i < FRestart.size(); ++i)
    if (i == restart) FRestart[i]->setChecked(true);
  EnableControls(FAdd->isChecked());
}

// Hands all the values to the controller in one call, with the check box state as its own
// argument, so the counts are passed along even when numbering is off.
void TdxRichEditLineNumberingDialogForm::StoreForm() {
  // Type 0, the first button, is also the result when no button is checked.
  int32_t restart = 0;
  for (size_t i = 0; i < FRestart.size(); ++i)
    if (FRestart[i]->isChecked()) restart = static_cast<int32_t>(i);
  Controller()->StoreForm(FAdd->isChecked(), CountOfEdit(FCountBy).value_or(1), restart,
                          CountOfEdit(FStartAt).value_or(1), GetMeasurementValue(FFromText, true));
}

// The checks come before StoreForm because it replaces unreadable counts with 1, which would hide
// a bad entry. They stop at the first failure, so the info is stored and applied just when all
// three edits pass.
bool TdxRichEditLineNumberingDialogForm::OnOk() {
  using C = TdxLineNumberingFormController;
  if (!ValidateSpinEditNumber(FStartAt, C::MinStartingLineNumber, C::MaxStartingLineNumber)) return false;
  if (!ValidateSpinEditNumber(FCountBy, C::MinStep, C::MaxStep)) return false;
  if (!ValidateMeasurementEdit(FFromText)) return false;
  StoreForm();
  Controller()->ApplyChanges();
  return true;
}

// Connects the three dialogs to the shared handler table, so code that opens them needs no Qt form
// types. Calling it again replaces the handlers.
void RegisterSectionDialogForms(std::function<TdxRichEditDocumentUnit()> AUnit) {
  // The unit is asked for each time a dialog opens, so a later change of setting takes effect. An
  // empty function falls back to the document's own unit.
  auto unit = [AUnit] { return AUnit ? AUnit() : TdxRichEditDocumentUnit::Document; };
  // Gives null when the control is not a QWidget, and the dialog then opens without a parent.
  auto owner = [](IdxRichEditControl* AControl) { return dynamic_cast<QWidget*>(AControl); };
  // The runner is fetched at each use, so one exchanged after registration is honoured. Any result
  // but Accepted counts as cancelled and gives false.
  auto run = [](QDialog& AForm) { return TdxRichEditDialogForms::Runner()(AForm) == QDialog::Accepted; };
  TdxSectionDialogHandlers& handlers = SectionDialogHandlers();
  // The form lives on the stack for the length of the call, so the runner must not return while
  // the dialog is still in use. The caller's parameters outlive the form and its controller.
  handlers.PageSetup = [unit, owner, run](TdxPageSetupFormControllerParameters& AParameters) {
    TdxRichEditPageSetupDialogForm form(owner(AParameters.Control), AParameters, unit());
    return run(form);
  };
  handlers.ColumnsSetup = [unit, owner, run](TdxColumnsSetupFormControllerParameters& AParameters) {
    TdxRichEditColumnsSetupDialogForm form(owner(AParameters.Control), AParameters, unit());
    return run(form);
  };
  handlers.LineNumbering = [unit, owner, run](TdxLineNumberingFormControllerParameters& AParameters) {
    TdxRichEditLineNumberingDialogForm form(owner(AParameters.Control), AParameters, unit());
    return run(form);
  };
}
