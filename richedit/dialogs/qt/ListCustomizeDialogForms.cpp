/*
 * Builds the dialogs that edit bulleted, simple numbered and multi-level lists, along with the two
 * hand-painted widgets they use: a bullet tile and an edit for number formats. Each concrete form
 * creates its widgets, then its controller, and then calls Initialize. From there the controller
 * holds the state: UpdateFormCore copies it into the widgets, and the widget handlers write each
 * edit back. Handlers that also fire while the form loads itself test IsUpdating(), so that
 * loading is not taken for user input. OnOk in the common base validates first, then has the
 * controller apply its values.
 */
#include "richedit/dialogs/qt/ListCustomizeDialogForms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/MeasurementSpinEdit.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/model/formatting/FontPropertiesModifier.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// The "Aligned at" and "Indent at" range: ±4.5 inches.
constexpr double kPositionLimitInches = 4.5;

}  // namespace

// TdxRichEditCustomNumberingListForm

TdxRichEditCustomNumberingListForm::TdxRichEditCustomNumberingListForm(QWidget* AOwner)
    : TdxRichEditCustomDialogForm(AOwner) {
  // Qt makes push buttons in a dialog auto-default, so without this Enter could press the font
  // button instead of OK. The button gets its place later, when a derived form puts FontButton()
  // into its own layout.
  FFont = new QPushButton(this);
  FFont->setAutoDefault(false);
  FAligned = new TdxMeasurementSpinEdit(this);
  FIndent = new TdxMeasurementSpinEdit(this);
}

// Takes three grid rows starting at ARow: the caption across both columns, then one row for each
// edit. With ARow = 6 these are rows 6, 7 and 8, so the next free row is 9.
void TdxRichEditCustomNumberingListForm::AddPositionControls(QGridLayout* AGrid, int ARow) {
  FPositionLabel = new QLabel(this);
  FAlignedLabel = CreateLabel(this, FAligned);
  FIndentLabel = CreateLabel(this, FIndent);
  AGrid->addWidget(FPositionLabel, ARow, 0, 1, 2);
  AGrid->addWidget(FAlignedLabel, ARow + 1, 0);
  AGrid->addWidget(FAligned, ARow + 1, 1);
  AGrid->addWidget(FIndentLabel, ARow + 2, 0);
  AGrid->addWidget(FIndent, ARow + 2, 1);
}

// The three labels are created in AddPositionControls and not in the constructor, hence the null
// tests; the font button exists from construction on.
void TdxRichEditCustomNumberingListForm::SetPositionTexts(const platform::ResourceString& AGroup,
                                                          const platform::ResourceString& AAligned,
                                                          const platform::ResourceString& AIndent) {
  FFont->setText(ResourceText(sdxRichEditCustomNumberingListButtonFont));
  if (FPositionLabel) FPositionLabel->setText(ResourceText(AGroup));
  if (FAlignedLabel) FAlignedLabel->setText(ResourceText(AAligned));
  if (FIndentLabel) FIndentLabel->setText(ResourceText(AIndent));
}

void TdxRichEditCustomNumberingListForm::InitializeForm() {
  // One helper serves both edits, so they share the same unit and the same limits on either side
  // of zero.
  const TdxMeasurementHelper helper =
      CreateUnitMeasurementHelper(UnitType(), -kPositionLimitInches, kPositionLimitInches, 2, 0.1);
  AddMeasurementEdit(FAligned, helper);
  AddMeasurementEdit(FIndent, helper);
  FAligned->OnTextChanged = [this] { AlignedIndentChanged(); };
  FIndent->OnTextChanged = [this] { AlignedIndentChanged(); };
  connect(FFont, &QPushButton::clicked, this, [this] { ShowFontForm(); });
}

void TdxRichEditCustomNumberingListForm::UpdateFormCore() {
  SetMeasurementValue(FAligned, Controller()->AlignedAt());
  SetMeasurementValue(FIndent, Controller()->LeftIndent());
}

// Sends both values together, whichever edit changed, because the controller takes them as a pair.
// Without the IsUpdating() test, setting the first edit in UpdateFormCore could send its new value
// along with the old value of the second.
void TdxRichEditCustomNumberingListForm::AlignedIndentChanged() {
  if (IsUpdating()) return;
  Controller()->AssignControllerIndentValues(GetMeasurementValue(FAligned, true),
                                             GetMeasurementValue(FIndent, true));
}

// Returns false to keep the dialog open. Nothing is applied until both position edits and the
// derived form's CanApplyChanges() have passed.
bool TdxRichEditCustomNumberingListForm::OnOk() {
  // A disabled edit is skipped, since the user could not correct a value in it.
  for (TdxMeasurementSpinEdit* edit : {FAligned, FIndent})
    if (edit->isEnabled() && !ValidateMeasurementEdit(edit)) return false;
  if (!CanApplyChanges()) return false;
  // Writes the positions once more from the validated edits, so that ApplyChanges works with what
  // is on screen.
  AlignedIndentChanged();
  Controller()->ApplyChanges();
  return true;
}

// The font form starts from the level's merged properties, so it shows the font in effect,
// including what the level does not set itself. The answer is written to the level's own character
// properties as soon as that form returns mrOk, without waiting for OK here.
void TdxRichEditCustomNumberingListForm::ShowFontForm() {
  IdxRichEditDialogForms* forms = RichEditDialogForms();
  if (forms == nullptr) return;
  TdxListLevel& level = Controller()->EditedLevel();
  TdxFontFormControllerParameters parameters(*level.GetMergedCharacterProperties());
  parameters.Control = Control();
  if (forms->ShowFontForm(this, parameters) != mrOk) return;
  TdxFontPropertiesModifier modifier(parameters.CharacterProperties);
  modifier.ApplyCharacterProperties(*level.CharacterProperties());
  // Reloads the widgets from the controller after the level was changed behind their back.
  UpdateForm();
}

// TdxBulletBox

TdxBulletBox::TdxBulletBox(QWidget* AParent) : QWidget(AParent) {
  setFixedSize(40, 40);
  setFocusPolicy(Qt::NoFocus);
}

void TdxBulletBox::SetSymbol(const TdxSymbolProperties& ASymbol) {
  FSymbol = ASymbol;
  update();
}

// The active box alone accepts the focus, so Tab stops once at the row of boxes and the arrow keys
// move within it.
void TdxBulletBox::SetActive(bool AValue) {
  FActive = AValue;
  setFocusPolicy(AValue ? Qt::StrongFocus : Qt::NoFocus);
  update();
}

// The background is white and the glyph black whatever the palette; the palette colours just the
// frame. The active box gets a second frame one pixel further in, making its border two pixels
// wide.
void TdxBulletBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(FActive ? palette().highlight().color() : palette().mid().color());
  // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height, so the
  // size is cut by one to keep the right and bottom edges visible.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  if (FActive) painter.drawRect(rect().adjusted(1, 1, -2, -2));
  QFont font(ToQString(FSymbol.FontName));
  font.setPixelSize(22);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(rect(), Qt::AlignCenter, QString(QChar(FSymbol.UnicodeChar)));
}

// The box does not activate itself: it reports the click, and the owning form decides which box
// becomes active, so that the previous one can be switched off.
void TdxBulletBox::mousePressEvent(QMouseEvent*) {
  if (OnClick) OnClick();
}

// Qt delivers the first press of a double click to mousePressEvent, so OnClick has already run by
// the time this is called.
void TdxBulletBox::mouseDoubleClickEvent(QMouseEvent*) {
  if (OnDoubleClick) OnDoubleClick();
}

// Arrow keys are reported as a step of -1 or 1 and consumed. Other keys go to QWidget, which
// ignores them, so they travel on to the dialog; this is how digits, Enter and Escape reach it
// while a box has the focus.
void TdxBulletBox::keyPressEvent(QKeyEvent* AEvent) {
  switch (AEvent->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      if (OnArrow) OnArrow(-1);
      return;
    case Qt::Key_Right:
    case Qt::Key_Down:
      if (OnArrow) OnArrow(1);
      return;
    default:
      QWidget::keyPressEvent(AEvent);
  }
}

// TdxRichEditBulletedListDialogForm

TdxRichEditBulletedListDialogForm::TdxRichEditBulletedListDialogForm(
    QWidget* AOwner, const TdxBaseNumberingListFormControllerParameters& AParameters,
    TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomNumberingListForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  FBulletLabel = new QLabel(this);
  root->addWidget(FBulletLabel);
  auto* boxes = new QHBoxLayout();
  root->addLayout(boxes);
  for (size_t i = 0; i < FBoxes.size(); ++i) {
    FBoxes[i] = new TdxBulletBox(this);
    boxes->addWidget(FBoxes[i]);
  }
  boxes->addStretch(1);
  auto* buttons = new QHBoxLayout();
  root->addLayout(buttons);
  FCharacter = new QPushButton(this);
  FCharacter->setAutoDefault(false);
  buttons->addWidget(FontButton());
  buttons->addWidget(FCharacter);
  buttons->addStretch(1);
  auto* grid = new QGridLayout();
  root->addLayout(grid);
  AddPositionControls(grid, 0);
  AddOkCancelButtons(root);
  // The overrides of this form use both the widgets and the controller, so Initialize has to stay
  // the last step.
  SetController(std::make_unique<TdxBulletedListFormController>(AParameters));
  Initialize(AParameters.Control, AUnit);
}

void TdxRichEditBulletedListDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditBulletedListDialogForm));
  FBulletLabel->setText(ResourceText(sdxRichEditBulletedListDialogBulletCharacter));
  FBulletLabel->setBuddy(FBoxes[0]);
  FCharacter->setText(ResourceText(sdxRichEditBulletedListDialogButtonCharacter));
  SetPositionTexts(sdxRichEditBulletedListDialogBulletPosition, sdxRichEditBulletedListDialogAlignedAt,
                   sdxRichEditBulletedListDialogIndentAt);
}

void TdxRichEditBulletedListDialogForm::InitializeForm() {
  TdxRichEditCustomNumberingListForm::InitializeForm();
  // The presets are read into the boxes after this call, and its result is used as an index into
  // FBoxes without a check, so it must name an existing box.
  const int selected = TdxBulletedListFormHelper::PrepareBulletCharacters(*Controller());
  for (size_t i = 0; i < FBoxes.size(); ++i) {
    const int index = static_cast<int>(i);
    FBoxes[i]->SetSymbol(BulletPresets()[i]);
    FBoxes[i]->OnClick = [this, index] { SelectBox(index); };
    FBoxes[i]->OnDoubleClick = [this, index] {
      SelectBox(index);
      // A double click acts as a pick followed by OK; when OnOk refuses a value, the dialog stays
      // open with the box selected.
      if (OnOk()) accept();
    };
    // Wraps around at both ends. Adding 6 keeps the left operand from going negative, as % in C++
    // would then give a negative index: from box 0 a step of -1 gives (0 - 1 + 6) % 6 = 5, and
    // from box 5 a step of 1 gives 0.
    FBoxes[i]->OnArrow = [this](int AStep) { SelectBox((FSelectedIndex + AStep + 6) % 6); };
  }
  // Marked directly, because SelectBox would also write the preset's symbol to the controller and
  // take the focus.
  FBoxes[static_cast<size_t>(selected)]->SetActive(true);
  FSelectedIndex = selected;
  // The level keeps its own bullet until the user picks one.
  connect(FCharacter, &QPushButton::clicked, this, [this] { CharacterClicked(); });
}

// Moves the selection and writes the box's symbol to the controller. An index out of range is
// ignored. Selecting the current box again is useful: it applies the symbol anew, which
// CharacterClicked relies on.
void TdxRichEditBulletedListDialogForm::SelectBox(int AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int>(FBoxes.size())) return;
  TdxBulletBox* previous = FBoxes[static_cast<size_t>(FSelectedIndex)];
  TdxBulletBox* next = FBoxes[static_cast<size_t>(AIndex)];
  if (previous != next) previous->SetActive(false);
  next->SetActive(true);
  next->setFocus();
  FSelectedIndex = AIndex;
  TdxBulletedListFormHelper::ApplySymbol(*Controller(), next->Symbol());
}

void TdxRichEditBulletedListDialogForm::keyPressEvent(QKeyEvent* AEvent) {
  // Digits pick a box unless an edit has the keys.
  const int key = AEvent->key();
  QWidget* focus = focusWidget();
  const bool inEdit = focus != nullptr && (qobject_cast<QLineEdit*>(focus) != nullptr);
  if (!inEdit && key >= Qt::Key_1 && key <= Qt::Key_6) {
    // The digit keys have consecutive codes, so Key_3 - Key_1 = 2 selects the third box.
    SelectBox(key - Qt::Key_1);
    return;
  }
  TdxRichEditCustomNumberingListForm::keyPressEvent(AEvent);
}

// Replaces the symbol of the selected box through the symbol form. The preset itself is
// overwritten too, so whatever reads BulletPresets() afterwards gets the new symbol.
void TdxRichEditBulletedListDialogForm::CharacterClicked() {
  IdxRichEditDialogForms* forms = RichEditDialogForms();
  if (forms == nullptr) return;
  TdxRichEditInsertSymbolControllerParameters parameters(
      FBoxes[static_cast<size_t>(FSelectedIndex)]->Symbol());
  parameters.Control = Control();
  bool picked = false;
  TdxSymbolProperties symbol;
  // The callback captures locals by reference, so it may run only while ShowSymbolForm is
  // executing. If it runs several times, the last symbol wins; if it does not run, picked stays
  // false and nothing changes.
  parameters.OnApplyChanges = [&](const TdxSymbolProperties& ASymbol) {
    picked = true;
    symbol = ASymbol;
  };
  forms->ShowSymbolForm(this, parameters);
  if (!picked) return;
  BulletPresets()[static_cast<size_t>(FSelectedIndex)] = symbol;
  FBoxes[static_cast<size_t>(FSelectedIndex)]->SetSymbol(symbol);
  // The index stays the same; the call is needed because it passes the new symbol on to the
  // controller.
  SelectBox(FSelectedIndex);
}

// TdxNumberFormatEdit

TdxNumberFormatEdit::TdxNumberFormatEdit(QWidget* AParent) : QWidget(AParent) {
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(243, 25);
  setAttribute(Qt::WA_InputMethodEnabled);
}

// Loads the items without calling OnChanged, so filling the edit from the controller does not
// write back to it. The caret is an index between items, from 0 to the item count, and is pulled
// in when the list gets shorter: caret 5 with 3 items becomes 3.
void TdxNumberFormatEdit::SetItems(const TdxNumberFormatItems& AItems) {
  FItems = AItems;
  FCaret = std::min(FCaret, static_cast<int>(FItems.size()));
  update();
}

int TdxNumberFormatEdit::FieldCount() const {
  return static_cast<int>(
      std::count_if(FItems.begin(), FItems.end(), [](const auto& AItem) { return AItem.IsField; }));
}

// Draws the items from left to right, each level field as grey-backed text obtained while
// painting. The number shown is therefore not stored here, and a repaint is enough after the
// level's format or start has changed.
void TdxNumberFormatEdit::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  painter.setPen(hasFocus() ? palette().highlight().color() : palette().mid().color());
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const QFontMetrics metrics(font());
  int x = 3;
  // Centres the text vertically: with height 25, ascent 12 and descent 3 the baseline is (25 + 12
  // - 3) / 2 = 17, so the text spans 5 to 20.
  const int baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
  auto drawCaret = [&](int AX) {
    if (hasFocus()) painter.fillRect(QRect(AX, 3, 1, height() - 6), palette().text());
  };
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (static_cast<int>(i) == FCaret) drawCaret(x);
    const TdxNumberFormatItem& item = FItems[i];
    const QString text = item.IsField
                             ? (FieldText ? FieldText(item.LevelIndex) : QString::number(item.LevelIndex + 1))
                             : QString(QChar(item.Character));
    const int width = metrics.horizontalAdvance(text);
    if (item.IsField) painter.fillRect(QRect(x, 3, width, height() - 6), QColor(210, 210, 210));
    painter.setPen(palette().text().color());
    painter.drawText(x, baseline, text);
    x += width;
  }
  // The loop draws the caret in front of an item, so the position after the last one, or in an
  // empty edit, is handled here.
  if (FCaret == static_cast<int>(FItems.size())) drawCaret(x);
}

// Edits whole items: one Backspace or Delete removes a complete level field, however many
// characters it shows. Typing inserts plain characters, so a field deleted here cannot be typed
// back in. OnChanged runs when the items changed, not when just the caret moved.
void TdxNumberFormatEdit::keyPressEvent(QKeyEvent* AEvent) {
  const int size = static_cast<int>(FItems.size());
  bool changed = false;
  switch (AEvent->key()) {
    case Qt::Key_Left:
      FCaret = std::max(0, FCaret - 1);
      break;
    case Qt::Key_Right:
      FCaret = std::min(size, FCaret + 1);
      break;
    case Qt::Key_Home:
      FCaret = 0;
      break;
    case Qt::Key_End:
      FCaret = size;
      break;
    case Qt::Key_Backspace:
      if (FCaret > 0) {
        // With the caret at 2 this removes item 1 and leaves the caret at 1, in front of what
        // followed the removed item.
        FItems.erase(FItems.begin() + FCaret - 1);
        --FCaret;
        changed = true;
      }
      break;
    case Qt::Key_Delete:
      if (FCaret < size) {
        FItems.erase(FItems.begin() + FCaret);
        changed = true;
      }
      break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      // Ignoring the event passes it to the parent, so Enter and Escape still work the dialog
      // while this edit has the focus.
      AEvent->ignore();
      return;
    default: {
      const QString text = AEvent->text();
      // Keys without printable text and combinations with Ctrl or Alt are not input; they are left
      // to QWidget so that shortcuts keep working.
      if (text.isEmpty() || !text.at(0).isPrint() ||
          (AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QWidget::keyPressEvent(AEvent);
        return;
      }
      // One key event may carry several characters. Each becomes an item of its own, and the caret
      // moves along so that their order is kept. The level index -1 marks an item that is not a
      // field.
      for (const QChar c : text) {
        FItems.insert(FItems.begin() + FCaret, TdxNumberFormatItem{false, c.unicode(), -1});
        ++FCaret;
      }
      changed = true;
    }
  }
  update();
  if (changed && OnChanged) OnChanged();
}

// Puts the caret in front of the first item whose middle lies to the right of the click. It starts
// from the same 3-pixel margin as paintEvent, so the two must change together. With items 10
// pixels wide, a click at 7 is left of the first middle (8) and gives caret 0; a click at 9 gives
// caret 1.
void TdxNumberFormatEdit::mousePressEvent(QMouseEvent* AEvent) {
  setFocus(Qt::MouseFocusReason);
  const QFontMetrics metrics(font());
  int x = 3;
  // Stays in force when the click is beyond the middle of the last item.
  FCaret = static_cast<int>(FItems.size());
  for (size_t i = 0; i < FItems.size(); ++i) {
    const TdxNumberFormatItem& item = FItems[i];
    const QString text =
        item.IsField ? (FieldText ? FieldText(item.LevelIndex) : QString()) : QString(QChar(item.Character));
    const int width = metrics.horizontalAdvance(text);
    if (AEvent->position().x() < x + width / 2.0) {
      FCaret = static_cast<int>(i);
      break;
    }
    x += width;
  }
  update();
}

// TdxRichEditCustomSimpleNumberingListForm

TdxRichEditCustomSimpleNumberingListForm::TdxRichEditCustomSimpleNumberingListForm(QWidget* AOwner,
                                                                                   bool AMultiLevel)
    : TdxRichEditCustomNumberingListForm(AOwner), FMultiLevel(AMultiLevel) {}

// Called by the derived constructors before they set the controller. The single-level form leaves
// FLevels, FLevelLabel, FFollowNumber and FFollowNumberLabel uncreated, so any use of them has to
// test FMultiLevel first.
void TdxRichEditCustomSimpleNumberingListForm::BuildForm() {
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  root->addLayout(top);
  if (FMultiLevel) {
    FLevels = new QListWidget(this);
    // Shows 1 to 9 while the rows count from 0, so a row number is the level index itself.
    for (int i = 1; i <= 9; ++i) FLevels->addItem(QString::number(i));
    FLevels->setFixedWidth(48);
    auto* levelColumn = new QVBoxLayout();
    FLevelLabel = CreateLabel(this, FLevels);
    levelColumn->addWidget(FLevelLabel);
    levelColumn->addWidget(FLevels, 1);
    top->addLayout(levelColumn);
  }
  auto* grid = new QGridLayout();
  top->addLayout(grid, 1);
  FNumberFormat = new TdxNumberFormatEdit(this);
  FFormatLabel = CreateLabel(this, FNumberFormat);
  grid->addWidget(FFormatLabel, 0, 0, 1, 2);
  grid->addWidget(FNumberFormat, 1, 0);
  grid->addWidget(FontButton(), 1, 1);
  FNumberStyle = new QComboBox(this);
  FNumberStyleLabel = CreateLabel(this, FNumberStyle);
  FStart = new QLineEdit(this);
  FStartLabel = CreateLabel(this, FStart);
  grid->addWidget(FNumberStyleLabel, 2, 0);
  grid->addWidget(FStartLabel, 2, 1);
  grid->addWidget(FNumberStyle, 3, 0);
  grid->addWidget(FStart, 3, 1);
  FAlignment = new QComboBox(this);
  auto* alignmentLabel = CreateLabel(this, FAlignment);
  // No field keeps this label; ApplyLocalization finds it by this name, so both strings must stay
  // equal.
  alignmentLabel->setObjectName(QStringLiteral("numberPositionLabel"));
  grid->addWidget(alignmentLabel, 4, 0, 1, 2);
  grid->addWidget(FAlignment, 5, 0);
  AddPositionControls(grid, 6);
  if (FMultiLevel) {
    FFollowNumber = new QComboBox(this);
    FFollowNumberLabel = CreateLabel(this, FFollowNumber);
    grid->addWidget(FFollowNumberLabel, 9, 0);
    grid->addWidget(FFollowNumber, 9, 1);
  }
  AddOkCancelButtons(root);
}

void TdxRichEditCustomSimpleNumberingListForm::ApplyLocalization() {
  setWindowTitle(ResourceText(FMultiLevel ? sdxRichEditMultiLevelNumberingListDialogForm
                                          : sdxRichEditSimpleNumberingListDialogForm));
  FFormatLabel->setText(ResourceText(FMultiLevel ? sdxRichEditCustomNumberingListDisplayFormat
                                                 : sdxRichEditCustomNumberingListNumberFormat));
  FNumberStyleLabel->setText(ResourceText(sdxRichEditCustomNumberingListNumberStyle));
  FStartLabel->setText(ResourceText(sdxRichEditCustomNumberingListStartAt));
  if (auto* label = findChild<QLabel*>(QStringLiteral("numberPositionLabel")))
    label->setText(ResourceText(sdxRichEditCustomNumberingListNumberPosition));
  SetPositionTexts(sdxRichEditCustomNumberingListTextPosition, sdxRichEditCustomNumberingListAlignedAt,
                   sdxRichEditCustomNumberingListIndentAt);
  // The item's position is cast straight to TdxListNumberAlignment and back, so the order left,
  // centre, right must match that enumeration.
  FAlignment->clear();
  FAlignment->addItem(ResourceText(sdxParagraphAlignmentLeft), 0);
  FAlignment->addItem(ResourceText(sdxParagraphAlignmentCenter), 1);
  FAlignment->addItem(ResourceText(sdxParagraphAlignmentRight), 2);
  FNumberStyle->clear();
  // The format is stored as item data. UpdateFormCore finds the item by it and NumberStyleChanged
  // reads it back, so the order of the styles is free to change.
  for (const TdxNumberStyleItem& item : NumberStyleItems())
    FNumberStyle->addItem(ToQString(item.Text), static_cast<int>(item.Format));
  if (FMultiLevel) {
    FLevelLabel->setText(ResourceText(sdxRichEditMultiLevelNumberingListDialogLevel));
    FFollowNumberLabel->setText(ResourceText(sdxRichEditMultiLevelNumberingListDialogFollowNumberWith));
    FFollowNumber->clear();
    // These items carry no data: SeparatorOfFollowNumberItem and FollowNumberItemOfSeparator
    // translate by position, so the order here must agree with both.
    FFollowNumber->addItem(ResourceText(sdxRichEditMultiLevelNumberingListFollowNumberTabCharacter));
    FFollowNumber->addItem(ResourceText(sdxRichEditMultiLevelNumberingListFollowNumberSpace));
    FFollowNumber->addItem(ResourceText(sdxRichEditMultiLevelNumberingListFollowNumberNothing));
  }
}

void TdxRichEditCustomSimpleNumberingListForm::InitializeForm() {
  TdxRichEditCustomNumberingListForm::InitializeForm();
  FNumberFormat->FieldText = [this](int32_t ALevel) {
    return ToQString(TdxDisplayFormatHelper::FieldText(Controller()->EditedLevels(), ALevel));
  };
  FNumberFormat->OnChanged = [this] {
    // The controller holds the format as a string, rebuilt from all the items after each edit;
    // RebuildNumberFormat goes the other way.
    Controller()->SetDisplayFormat(TdxDisplayFormatHelper::GetDisplayFormatString(FNumberFormat->Items()));
  };
  connect(FNumberStyle, &QComboBox::currentIndexChanged, this, [this] {
    if (!IsUpdating()) NumberStyleChanged();
  });
  // textEdited is sent for user input but not for setText, so loading the start in UpdateFormCore
  // does not come back here and no IsUpdating() test is needed.
  connect(FStart, &QLineEdit::textEdited, this, [this] { StartChanged(); });
  connect(FAlignment, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    if (IsUpdating()) return;
    // A combo box reports index -1 when it has no current item; that is taken as the first
    // alignment.
    Controller()->SetAlignment(static_cast<TdxListNumberAlignment>(std::max(0, AIndex)));
  });
  if (FMultiLevel) {
    connect(FLevels, &QListWidget::currentRowChanged, this, [this](int ARow) {
      if (!IsUpdating()) LevelClicked(ARow);
    });
    connect(FFollowNumber, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
      if (IsUpdating()) return;
      // The cast holds because the constructor that passes true for FMultiLevel also creates this
      // type of controller.
      static_cast<TdxMultiLevelNumberingListFormController*>(Controller())
          ->SetSeparator(SeparatorOfFollowNumberItem(AIndex));
    });
  }
}

void TdxRichEditCustomSimpleNumberingListForm::UpdateFormCore() {
  TdxRichEditCustomNumberingListForm::UpdateFormCore();
  TdxSimpleNumberingListController& controller = *Controller();
  // findData returns -1 for a format that is not in the list. The box then shows the first style,
  // while the controller keeps its own format.
  const int style = FNumberStyle->findData(static_cast<int>(controller.Format()));
  FNumberStyle->setCurrentIndex(std::max(0, style));
  FAlignment->setCurrentIndex(static_cast<int>(controller.Alignment()));
  FStart->setText(QString::number(controller.Start()));
  if (FMultiLevel) {
    FLevels->setCurrentRow(controller.EditedLevelIndex());
    FFollowNumber->setCurrentIndex(FollowNumberItemOfSeparator(
        static_cast<TdxMultiLevelNumberingListFormController&>(controller).Separator()));
  }
  RebuildNumberFormat();
}

void TdxRichEditCustomSimpleNumberingListForm::RebuildNumberFormat() {
  try {
    // If parsing throws, SetItems is not reached and the edit keeps its previous items.
    FNumberFormat->SetItems(TdxDisplayFormatHelper::ItemsOfDisplayFormat(Controller()->DisplayFormat()));
  } catch (const EdxRichEditException& AError) {
    // Unreachable for formats the escaping produced; shown rather than lost if it ever happens.
    ShowWarning(this, AError.Message());
  }
}

// The format has to be set first, since StartChanged takes the allowed range from the controller's
// format. A start that does not fit the new style stays in the edit but is not written.
void TdxRichEditCustomSimpleNumberingListForm::NumberStyleChanged() {
  const QVariant data = FNumberStyle->currentData();
  Controller()->SetFormat(data.isValid() ? static_cast<TdxRichEditNumberingFormat>(data.toInt())
                                         : TdxRichEditNumberingFormat::Decimal);
  StartChanged();
  // StartChanged returns before its own repaint when the start is out of range, yet the fields
  // must still show the new style.
  FNumberFormat->update();
}

// The free function called here gives a true result when the text is refused, the opposite of the
// form's own ValidateSpinEditNumber used in CanApplyChanges.
void TdxRichEditCustomSimpleNumberingListForm::StartChanged() {
  const auto [min, max] = NumberStyleStartRange(Controller()->Format());
  // A start the style cannot show is not written; OK refuses it with the range message.
  if (::ValidateSpinEditNumber(FromQString(FStart->text()), min, max, min, max)) return;
  Controller()->SetStart(FStart->text().toInt());
  FNumberFormat->update();
}

// Called from OnOk before anything is applied. It checks the text of the start edit, not the
// controller's value, because StartChanged may have left the two different.
bool TdxRichEditCustomSimpleNumberingListForm::CanApplyChanges() {
  const auto [min, max] = NumberStyleStartRange(Controller()->Format());
  return ValidateSpinEditNumber(FStart, min, max);
}

// Switches the form to another level. A row of -1 means the list has no current row and is
// ignored. UpdateForm then reloads the widgets from the controller, so a start text that
// StartChanged did not accept is lost with the switch.
void TdxRichEditCustomSimpleNumberingListForm::LevelClicked(int ARow) {
  if (ARow < 0) return;
  // The edits of the level left stay: they are written back before the next level loads.
  Controller()->ApplyChanges();
  Controller()->SetEditedLevelIndex(ARow);
  UpdateForm();
}

// BuildForm runs here and not in the base constructor; it has to come before Initialize, whose
// overrides use the widgets it creates.
TdxRichEditSimpleNumberingListDialogForm::TdxRichEditSimpleNumberingListDialogForm(
    QWidget* AOwner, const TdxSimpleNumberingListFormControllerParameters& AParameters,
    TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomSimpleNumberingListForm(AOwner, false) {
  BuildForm();
  SetController(std::make_unique<TdxSimpleNumberingListController>(AParameters));
  Initialize(AParameters.Control, AUnit);
}

// The true passed to the base and the multi-level controller belong together: the base form casts
// its controller to that type whenever FMultiLevel is set.
TdxRichEditMultiLevelNumberingListDialogForm::TdxRichEditMultiLevelNumberingListDialogForm(
    QWidget* AOwner, const TdxSimpleNumberingListFormControllerParameters& AParameters,
    TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomSimpleNumberingListForm(AOwner, true) {
  BuildForm();
  SetController(std::make_unique<TdxMultiLevelNumberingListFormController>(AParameters));
  Initialize(AParameters.Control, AUnit);
}
