/*
 * Runs the dialog in which a conditional-formatting rule is made or edited. The edits go into the
 * preview rule of the selected rule type, and the caller's rule is written only by SaveChanges
 * after the dialog is accepted. Initialize must come first, then optionally LoadRule.
 * UpdateRuleControls copies the preview into the controls; SaveRuleControls copies expressions,
 * average and top/bottom settings back, while scale, data bar and icon set controls write through
 * their own handlers at once. FIsLoading mutes those handlers while code fills the controls, and
 * FIsSelecting does the same for the type list.
 */
#include "spreadsheet/ui/qt/ConditionalFormattingRuleEditDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/core/FormatSettings.h"
#include "platform/core/UiThreadQueue.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/QtCanvas.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/ui/SpreadSheetCellStyleEditDialogController.h"
#include "spreadsheet/ui/SpreadSheetConditionalFormattingActions.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/ui/qt/ConditionalFormattingColorComboBox.h"
#include "spreadsheet/ui/qt/ConditionalFormattingRulesManagerDialog.h"
#include "spreadsheet/ui/qt/DataBarStyleDialog.h"
#include "spreadsheet/ui/qt/FormatCellsDialog.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"

namespace {

using TRuleType = TdxSpreadSheetConditionalFormattingRuleType;
using TUi = TdxSpreadSheetConditionalFormattingRuleEditDialogUIHelper;
using TStopType = TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType;
using TIconOperator = TdxSpreadSheetConditionalFormattingRuleIconSetStopComparisonOperator;
using TCellIsOperator = TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator;

// Holds the index into RuleInfos, since the list is sorted by name and a row number says nothing
// about the type. RuleTypeItem compares the same number with a TRuleType value, so the order of
// RuleInfos has to match the enum.
constexpr int kRuleTypeRole = Qt::UserRole + 1;

// The item's value is stored as user data, so readers can use currentData() and need not rely on
// the position in the list.
void FillList(QComboBox* ABox, const std::vector<TdxSpreadSheetConditionalFormattingListItem>& AItems) {
  ABox->clear();
  for (const auto& item : AItems) ABox->addItem(dxSpreadSheetDialogString(item.Text), item.Value);
}

// Selects by stored value. When no item has it, the box either falls back to its first item or
// shows none, as the caller asks; with none shown, currentIndex() is -1, which several handlers
// test before they write.
void SelectData(QComboBox* ABox, int AValue, bool AFirstWhenMissing) {
  const int index = ABox->findData(AValue);
  ABox->setCurrentIndex(index >= 0 ? index : (AFirstWhenMissing ? 0 : -1));
}

// Empty and null values give an empty field and are not converted to text.
QString VariantText(const platform::Variant& AValue) {
  if (AValue.IsEmpty() || AValue.IsNull()) return QString();
  return dxSpreadSheetDialogString(AValue.ToString());
}

// What the user typed, as the stop's value: a number where the text is one, else the text.
platform::Variant EditedValue(const QString& AText) {
  QString text = AText.trimmed();
  const Char separator = platform::FormatSettings::Default().DecimalSeparator;
  text.replace(QChar(separator), QLatin1Char('.'));
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (ok) return platform::Variant(value);
  // The untouched text is stored, not the converted copy, so the commas in something like
  // "=SUM(A1,B1)" survive.
  return platform::Variant(dxSpreadSheetDialogFromQString(AText));
}

QIcon ImageListIcon(TdxSpreadSheetConditionalFormattingImageList& AList, int32_t AIndex) {
  // An index outside the list gives a null icon. LoadIconSetTable relies on this for its entry
  // with index -1.
  if (AIndex < 0 || AIndex >= AList.Count()) return QIcon();
  QImage image(AList.Width(), AList.Height(), QImage::Format_ARGB32);
  for (int32_t y = 0; y < AList.Height(); ++y)
    for (int32_t x = 0; x < AList.Width(); ++x) image.setPixel(x, y, AList.Pixel(AIndex, x, y));
  return QIcon(QPixmap::fromImage(image));
}

// A fixed-size surface that leaves its painting to the form, which knows the selected rule. It
// keeps a reference, so it must not outlive the form.
class TCfPreviewBox : public QWidget {
 public:
  TCfPreviewBox(TdxSpreadSheetConditionalFormattingRuleEditDialogForm& AForm, QWidget* AParent)
      : QWidget(AParent), FForm(AForm) {
    setFixedSize(209, 50);
  }

 protected:
  void paintEvent(QPaintEvent*) override { FForm.PaintPreview(*this); }

 private:
  TdxSpreadSheetConditionalFormattingRuleEditDialogForm& FForm;
};

// Puts the widgets side by side in a new widget. Adding them to the layout makes the row their
// parent, while the row itself has no parent until the caller adds it to a layout of its own.
QWidget* Row(std::initializer_list<QWidget*> AWidgets) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* widget : AWidgets) layout->addWidget(widget);
  return row;
}

}  // namespace

// Builds the controls and connects them, but fills no rule-dependent list; that is left to
// Initialize, which needs the conditional formatting. The groups for all rule types are stacked in
// one column, and UpdateRuleControls later shows those that fit the selected type.
TdxSpreadSheetConditionalFormattingRuleEditDialogForm::TdxSpreadSheetConditionalFormattingRuleEditDialogForm(
    QWidget* AOwner)
    : QDialog(AOwner) {
  dxSpreadSheetRegisterUiTexts();
  setWindowTitle(dxSpreadSheetDialogText(sdxConditionalFormattingRuleEditDialogCaption));
  setMinimumSize(640, 480);
  resize(640, 480);
  auto* root = new QVBoxLayout(this);

  root->addWidget(new QLabel(dxSpreadSheetDialogText(sdxConditionalFormattingRuleEditDialogRuleType)));
  tlRuleType = new QTreeWidget;
  tlRuleType->setColumnCount(1);
  tlRuleType->setHeaderHidden(true);
  tlRuleType->setRootIsDecorated(false);
  tlRuleType->setEditTriggers(QAbstractItemView::NoEditTriggers);
  root->addWidget(tlRuleType, 1);

  lclRuleDescription = new QLabel;
  root->addWidget(lclRuleDescription);

  cbbOperator = new QComboBox;
  teExpression1 = new QLineEdit;
  teExpression2 = new QLineEdit;
  lciExpression2 =
      Row({new QLabel(dxSpreadSheetDialogText(sdxConditionalFormattingRuleEditDialogAnd)), teExpression2});
  lcgRuleExpression = Row({cbbOperator, teExpression1, lciExpression2});
  root->addWidget(lcgRuleExpression);

  cbbAverageComparisonOperator = new QComboBox;
  root->addWidget(cbbAverageComparisonOperator);

  cbbTopBottomValues = new QComboBox;
  seTopBottomValuesRank = new QSpinBox;
  // The spin box clamps what it is given to this range, so the rank that SaveRuleControls reads
  // back is between 1 and 100.
  seTopBottomValuesRank->setRange(1, 100);
  seTopBottomValuesRank->setValue(1);
  cbTopBottomValuesPercents =
      new QCheckBox(dxSpreadSheetDialogText(sdxConditionalFormattingRuleEditDialogPercentsOfSelectedRange));
  lcgTopBottomValues = Row({cbbTopBottomValues, seTopBottomValuesRank, cbTopBottomValuesPercents});
  root->addWidget(lcgTopBottomValues);

  lcgScale = new QWidget;
  auto* scaleLayout = new QHBoxLayout(lcgScale);
  scaleLayout->setContentsMargins(0, 0, 0, 0);
  // The order here fixes the meaning of the index used in all the stop arrays: 0 is the minimum, 1
  // the middle and 2 the maximum.
  const platform::ResourceString* stopNames[3] = {&sdxConditionalFormattingRuleEditDialogScaleMinStop,
                                                  &sdxConditionalFormattingRuleEditDialogScaleMidStop,
                                                  &sdxConditionalFormattingRuleEditDialogScaleMaxStop};
  for (int32_t i = 0; i < 3; ++i) {
    auto* group = new QWidget;
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(dxSpreadSheetDialogText(*stopNames[i])));
    cbbScaleStopValueTypes[i] = new QComboBox;
    meScaleStopValues[i] = new QLineEdit;
    ccbColorScaleStopColors[i] = new TdxSpreadSheetConditionalFormattingColorComboBox;
    layout->addWidget(cbbScaleStopValueTypes[i]);
    layout->addWidget(meScaleStopValues[i]);
    layout->addWidget(ccbColorScaleStopColors[i]);
    lcgScaleStops[i] = group;
    scaleLayout->addWidget(group);
  }
  // Done before the signals are connected, so ScaleStopColorChanged does not run for it.
  ccbColorScaleStopColors[1]->SetColor(0xC0C0C0);  // silver
  root->addWidget(lcgScale);

  lcgIconSet = new QWidget;
  auto* iconLayout = new QVBoxLayout(lcgIconSet);
  iconLayout->setContentsMargins(0, 0, 0, 0);
  tlIconSet = new QTreeWidget;
  tlIconSet->setColumnCount(5);
  tlIconSet->setHeaderHidden(true);
  tlIconSet->setRootIsDecorated(false);
  tlIconSet->setSortingEnabled(false);
  iconLayout->addWidget(tlIconSet);
  icbIconStyle = new QComboBox;
  icbIconStyle->setIconSize(QSize(100, 16));
  cbReverseIconOrder =
      new QCheckBox(dxSpreadSheetDialogText(sdxConditionalFormattingRuleEditDialogReverseIconOrder));
  cbShowIconOnly = new QCheckBox(dxSpreadSheetDialogText(sdxConditionalFormattingRuleEditDialogShowIconOnly));
  iconLayout->addWidget(
      Row({new QLabel(dxSpreadSheetDialogText(sdxConditionalFormattingRuleEditDialogIconStyle)), icbIconStyle,
           cbReverseIconOrder, cbShowIconOnly}));
  root->addWidget(lcgIconSet);

  pbPreview = new TCfPreviewBox(*this, nullptr);
  btnFormat = new QPushButton(dxSpreadSheetDialogText(sdxConditionalFormattingRuleEditDialogButtonFormat));
  lcgPreview = new QWidget;
  auto* previewLayout = new QVBoxLayout(lcgPreview);
  previewLayout->setContentsMargins(0, 0, 0, 0);
  previewLayout->addWidget(
      new QLabel(dxSpreadSheetDialogText(sdxConditionalFormattingRuleEditDialogPreview)));
  previewLayout->addWidget(Row({pbPreview, btnFormat}));
  root->addWidget(lcgPreview);

  cbShowBarOnly = new QCheckBox(dxSpreadSheetDialogText(sdxConditionalFormattingRuleEditDialogShowBarOnly));
  root->addWidget(cbShowBarOnly);

  auto* buttons = new QDialogButtonBox;
  btnOk = buttons->addButton(dxSpreadSheetDialogText(sdxConditionalFormattingRuleEditDialogButtonOk),
                             QDialogButtonBox::AcceptRole);
  btnOk->setDefault(true);
  btnCancel = buttons->addButton(dxSpreadSheetDialogText(sdxConditionalFormattingRuleEditDialogButtonCancel),
                                 QDialogButtonBox::RejectRole);
  // OK runs the checks instead of accepting at once.
  disconnect(buttons, nullptr, this, nullptr);
  connect(btnOk, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  root->addWidget(buttons);

  // The switch is queued and not run inside the signal. It is queued with the form as owner, which
  // lets the destructor withdraw it. Selections made by code set FIsSelecting and call
  // SelectRuleType directly, so they take effect at once and are not queued a second time.
  connect(tlRuleType, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* ACurrent, QTreeWidgetItem*) {
            if (FIsSelecting || ACurrent == nullptr) return;
            platform::UiThreadQueue::Default().Enqueue(this, [this, ACurrent] { SelectRuleType(ACurrent); });
          });
  // These boxes only refresh the visibility of the second expression; their choices reach the rule
  // later, through SaveRuleControls.
  for (QComboBox* box : {cbbOperator, cbbAverageComparisonOperator, cbbTopBottomValues})
    connect(box, &QComboBox::currentIndexChanged, this, [this] { UpdateExpression2Visibility(); });
  for (int32_t i = 0; i < 3; ++i) {
    connect(cbbScaleStopValueTypes[i], &QComboBox::currentIndexChanged, this,
            [this, i] { ScaleStopValueTypeChanged(i); });
    // editingFinished fires on Enter or when the field loses focus, so a half-typed number or
    // formula is not handed to the stop after each key.
    connect(meScaleStopValues[i], &QLineEdit::editingFinished, this, [this, i] { ScaleStopValueEdited(i); });
    connect(ccbColorScaleStopColors[i], &QComboBox::currentIndexChanged, this,
            [this, i] { ScaleStopColorChanged(i); });
  }
  connect(cbShowBarOnly, &QCheckBox::toggled, this, [this](bool AChecked) {
    if (FIsLoading) return;
    // The box says "bar only" while the rule stores whether the value is shown, hence the
    // negation. The cast fails for rules that are not data bars, and nothing is written then.
    if (auto* bar =
            dynamic_cast<TdxSpreadSheetConditionalFormattingRuleDataBar*>(Helper().SelectedRulePreview()))
      bar->SetShowValue(!AChecked);
    pbPreview->update();
  });
  connect(icbIconStyle, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    // Index -1 means no preset is selected, as after IconRowEdited has made the set a custom one,
    // so there is nothing to apply.
    if (FIsLoading || AIndex < 0) return;
    UserEdit([&] { FHelperIconSet.SetIconSet(icbIconStyle->itemData(AIndex).toInt()); });
    LoadIconSetTable();
  });
  connect(cbReverseIconOrder, &QCheckBox::toggled, this, [this](bool AChecked) {
    if (FIsLoading) return;
    // Reversing changes the rows held by the helper, so the table has to be built again from them.
    UserEdit([&] { FHelperIconSet.SetReverseIconOrder(AChecked); });
    LoadIconSetTable();
  });
  connect(cbShowIconOnly, &QCheckBox::toggled, this, [this](bool AChecked) {
    if (!FIsLoading) FHelperIconSet.SetShowIconsOnly(AChecked);
  });
  connect(btnFormat, &QPushButton::clicked, this, [this] { FormatClicked(); });
}

TdxSpreadSheetConditionalFormattingRuleEditDialogForm::
    ~TdxSpreadSheetConditionalFormattingRuleEditDialogForm() {
  // A type switch still queued must never run on a dialog that is gone.
  platform::UiThreadQueue::Default().RemoveOwner(this);
  // The icon helper was loaded with a rule that came from FHelper, so it is detached before
  // FHelper is destroyed.
  FHelperIconSet.Load(nullptr);
  FHelper.reset();
}

// Runs an edit and turns an EdxSpreadSheetError into a message box. The steps of the body after
// the throw are skipped, but the caller goes on, which is why callers show the stored values again
// afterwards. Other exceptions pass through.
template <typename TBody>
void TdxSpreadSheetConditionalFormattingRuleEditDialogForm::UserEdit(TBody&& ABody) {
  try {
    ABody();
  } catch (const EdxSpreadSheetError& AError) {
    dxSpreadSheetShowDialogMessage(dxSpreadSheetDialogString(AError.Message()), QMessageBox::Critical);
  }
}

// Must run before LoadRule and before the dialog is shown, because Confirm and other handlers use
// FHelper without a null check.
void TdxSpreadSheetConditionalFormattingRuleEditDialogForm::Initialize(
    TdxSpreadSheetCustomConditionalFormatting& AConditionalFormatting) {
  FHelper = std::make_unique<TdxSpreadSheetConditionalFormattingRuleEditDialogHelper>(AConditionalFormatting);
  // Filling and clearing combo boxes emits currentIndexChanged; without the flag the handlers
  // would take these changes for the user's.
  FIsLoading = true;
  // Whole numbers for percents and percentiles; numbers with the regional separator for values.
  const QChar separator(platform::FormatSettings::Default().DecimalSeparator);
  // Kept as a property for ShowStopValue to read. With a comma as separator the pattern accepts
  // "-12,5" and "1,5e3" but not "12.5".
  setProperty("floatMask", QStringLiteral("\\-?\\d+(\\%1\\d{0,})?([eE][-+]?\\d+)?").arg(separator));
  FillList(cbbAverageComparisonOperator, TUi::PopulateAboveOrBelowAverageOperators());
  FillList(cbbOperator, TUi::PopulateCellIsOperators());
  FillList(cbbTopBottomValues, TUi::PopulateTopBottomDirections());
  // The list of types is asked for by stop position, so a row number need not mean the same type
  // in all three boxes; use the item data.
  for (int32_t i = 0; i < 3; ++i) FillList(cbbScaleStopValueTypes[i], TUi::PopulateScaleStopTypes(i));
  tlRuleType->clear();
  for (int32_t i = 0; i < FHelper->RuleInfoCount(); ++i) {
    auto* item = new QTreeWidgetItem(QStringList{dxSpreadSheetDialogString(FHelper->RuleInfos(i).Name())});
    // The index is stored before sorting and moves with its item, so it still leads to the right
    // RuleInfos entry afterwards.
    item->setData(0, kRuleTypeRole, i);
    tlRuleType->addTopLevelItem(item);
  }
  tlRuleType->sortItems(0, Qt::AscendingOrder);
  // The rows of icbIconStyle follow the order of FIconStyles. UpdateRuleControls uses an index
  // found in FIconStyles as a row number, so the box must not be sorted or filled from another
  // list.
  FIconStyles = TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::PopulateIconSets();
  icbIconStyle->clear();
  auto& previews = GetSharedConditionalFormattingIconSet().PresetPreviews();
  for (const auto& style : FIconStyles)
    icbIconStyle->addItem(ImageListIcon(previews, style.ImageIndex), QString(), style.PresetIndex);
  const String mask = AConditionalFormatting.GetExpressionEditMask();
  // An empty mask leaves both expression fields unrestricted. Otherwise they share one validator,
  // which belongs to the form.
  if (!mask.empty()) {
    auto* validator =
        new QRegularExpressionValidator(QRegularExpression(dxSpreadSheetDialogString(mask)), this);
    teExpression1->setValidator(validator);
    teExpression2->setValidator(validator);
  }
  FIsLoading = false;
  // The first type is selected directly and not through the queue, so a rule type is already
  // active when LoadRule or the dialog loop follows.
  FIsSelecting = true;
  tlRuleType->setCurrentItem(tlRuleType->topLevelItem(0));
  FIsSelecting = false;
  SelectRuleType(tlRuleType->topLevelItem(0));
}

// Finds the row by stored index, since sorting has moved the rows; null when no row carries that
// type.
QTreeWidgetItem* TdxSpreadSheetConditionalFormattingRuleEditDialogForm::RuleTypeItem(TRuleType AType) const {
  for (int i = 0; i < tlRuleType->topLevelItemCount(); ++i)
    if (tlRuleType->topLevelItem(i)->data(0, kRuleTypeRole).toInt() == static_cast<int>(AType))
      return tlRuleType->topLevelItem(i);
  return nullptr;
}

// Copies an existing rule into the dialog without changing it. A rule whose type is not recognised
// is ignored, and the dialog stays on the type that Initialize selected.
void TdxSpreadSheetConditionalFormattingRuleEditDialogForm::LoadRule(TRule& ARule) {
  TRuleType type{};
  if (!dxSpreadSheetConditionalFormattingFindRuleType(ARule, type)) return;
  QTreeWidgetItem* item = RuleTypeItem(type);
  FIsSelecting = true;
  tlRuleType->setCurrentItem(item);
  FIsSelecting = false;
  // The type has to be switched first, because SelectedRulePreview then gives the preview that
  // matches the rule. SelectRuleType has already filled the controls from the preview's old
  // content, so UpdateRuleControls runs once more after Assign.
  SelectRuleType(item);
  FHelper->SetSelectedArea(ARule.Area());
  FHelper->SelectedRulePreview()->Assign(ARule);
  UpdateRuleControls();
}

void TdxSpreadSheetConditionalFormattingRuleEditDialogForm::SelectRuleType(QTreeWidgetItem* AItem) {
  if (AItem == nullptr || FHelper == nullptr) return;
  // Saved before the selection moves, because SaveRuleControls writes to the rule type selected at
  // that moment. A text that does not parse is reported, yet the switch still takes place. On the
  // first call no type is selected and nothing is saved.
  UserEdit([&] { SaveRuleControls(); });
  FHelper->SetSelectedRuleInfo(&FHelper->RuleInfos(AItem->data(0, kRuleTypeRole).toInt()));
  UpdateRuleControls();
}

// Shows the selected preview rule in the controls. Everything specific to a type is hidden first,
// and the matching case shows what it needs, so a new group must be added to the hide list as well
// as to its case.
void TdxSpreadSheetConditionalFormattingRuleEditDialogForm::UpdateRuleControls() {
  FIsLoading = true;
  for (QWidget* widget :
       std::initializer_list<QWidget*>{lcgIconSet, lcgPreview, lcgRuleExpression, lcgScale,
                                       lcgTopBottomValues, cbbAverageComparisonOperator, teExpression1,
                                       lciExpression2, cbbOperator, cbShowBarOnly, lclRuleDescription})
    widget->hide();
  auto* info = FHelper->SelectedRuleInfo();
  if (info != nullptr) {
    TRule* rule = info->RulePreview();
    lcgPreview->show();
    switch (info->RuleType()) {
      case TRuleType::cfrtCellIs: {
        auto* cellIs = static_cast<TdxSpreadSheetConditionalFormattingRuleCellIs*>(rule);
        // The enum value serves as the row number here, so the operator list must be in enum
        // order, although SaveRuleControls reads the item data.
        cbbOperator->setCurrentIndex(static_cast<int>(cellIs->ComparisonOperator()));
        teExpression1->setText(dxSpreadSheetDialogString(cellIs->Expression()));
        teExpression2->setText(dxSpreadSheetDialogString(cellIs->Expression2()));
        for (QWidget* widget :
             {lcgRuleExpression, static_cast<QWidget*>(cbbOperator), static_cast<QWidget*>(teExpression1),
              static_cast<QWidget*>(lclRuleDescription)})
          widget->show();
        // Called directly because setCurrentIndex emits nothing when the operator is unchanged,
        // and the field was hidden at the top.
        UpdateExpression2Visibility();
        break;
      }
      // Shares teExpression1 with the cell-value rule; the operator box and the second field stay
      // hidden.
      case TRuleType::cfrtExpression:
        teExpression1->setText(dxSpreadSheetDialogString(
            static_cast<TdxSpreadSheetConditionalFormattingRuleExpression*>(rule)->Expression()));
        lcgRuleExpression->show();
        teExpression1->show();
        lclRuleDescription->show();
        break;
      case TRuleType::cfrtAboveOrBelowAverage:
        // When the rule's settings match no entry, the box shows none, and SaveRuleControls then
        // leaves the rule as it is.
        SelectData(cbbAverageComparisonOperator,
                   TUi::LoadAboveOrBelowAverageRuleInfo(
                       *static_cast<TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage*>(rule)),
                   false);
        cbbAverageComparisonOperator->show();
        lclRuleDescription->show();
        break;
      case TRuleType::cfrtTopBottomValues: {
        auto* values = static_cast<TdxSpreadSheetConditionalFormattingRuleTopBottomValues*>(rule);
        cbbTopBottomValues->setCurrentIndex(static_cast<int>(values->Direction()));
        cbTopBottomValuesPercents->setChecked(
            values->ValueType() ==
            TdxSpreadSheetConditionalFormattingRuleTopBottomValuesValueType::tbvvtPercent);
        seTopBottomValuesRank->setValue(values->Value());
        lcgTopBottomValues->show();
        lclRuleDescription->show();
        break;
      }
      case TRuleType::cfrtTwoColorScale:
      case TRuleType::cfrtThreeColorScale:
      case TRuleType::cfrtDataBar:
        // Color scales and data bars are edited through the same three stop groups. The helper has
        // to take over the rule's stops before ShowScaleStops reads them.
        FHelperScale.Initialize(rule);
        ShowScaleStops();
        lcgScale->show();
        if (auto* bar = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleDataBar*>(rule)) {
          cbShowBarOnly->setChecked(!bar->ShowValue());
          cbShowBarOnly->show();
        }
        break;
      case TRuleType::cfrtIconSet: {
        auto* icons = static_cast<TdxSpreadSheetConditionalFormattingRuleIconSet*>(rule);
        // Until Load below, the icon helper still holds whatever it was given before. FIsLoading
        // keeps these three controls from writing the new rule's settings into it.
        icbIconStyle->setCurrentIndex(
            TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::GetIconSetIndex(
                FIconStyles, icons->PresetName()));
        cbShowIconOnly->setChecked(!icons->ShowValue());
        cbReverseIconOrder->setChecked(icons->Order() ==
                                       TdxSpreadSheetConditionalFormattingRuleIconSetOrder::isioReversed);
        FHelperIconSet.Load(icons);
        LoadIconSetTable();
        lcgPreview->hide();
        lclRuleDescription->show();
        lcgIconSet->show();
        break;
      }
      default:
        break;
    }
    TdxSpreadSheetCellStyle* style = nullptr;
    // A type has a format button when it has a cell style, or when it is a data bar, which has a
    // style dialog of its own. FormatClicked makes the same distinction.
    btnFormat->setVisible(info->GetStyle(style) || info->RuleType() == TRuleType::cfrtDataBar);
    lclRuleDescription->setText(dxSpreadSheetDialogString(info->Description()));
  }
  FIsLoading = false;
  pbPreview->update();
}

// Only "between" and "not between" on a cell-value rule take a second operand. Hiding the field
// does not clear it: a switch from "between" to another operator keeps the text, and
// SaveRuleControls still writes it.
void TdxSpreadSheetConditionalFormattingRuleEditDialogForm::UpdateExpression2Visibility() {
  const auto op = static_cast<TCellIsOperator>(cbbOperator->currentData().toInt());
  const bool cellIs = FHelper != nullptr && FHelper->SelectedRuleInfo() != nullptr &&
                      FHelper->SelectedRuleInfo()->RuleType() == TRuleType::cfrtCellIs;
  lciExpression2->setVisible(cellIs &&
                             (op == TCellIsOperator::cicoBetween || op == TCellIsOperator::cicoNotBetween));
}

// Fills the stop groups from FHelperScale. A null slot hides its group; a two-color scale, for
// example, cannot fill all three. It is called with FIsLoading set, so selecting a type or colour
// here does not write back to the stop.
void TdxSpreadSheetConditionalFormattingRuleEditDialogForm::ShowScaleStops() {
  for (int32_t i = 0; i < 3; ++i) {
    auto* stop = FHelperScale.Stops[static_cast<size_t>(i)];
    lcgScaleStops[i]->setVisible(stop != nullptr);
    if (stop == nullptr) continue;
    SelectData(cbbScaleStopValueTypes[i], static_cast<int>(stop->ValueType()), true);
    // Stops that are not color scale stops have no colour to pick, so the colour box is hidden for
    // them.
    const bool colored =
        dynamic_cast<TdxSpreadSheetConditionalFormattingRuleColorScaleStop*>(stop) != nullptr;
    ccbColorScaleStopColors[i]->setVisible(colored);
    if (colored) ccbColorScaleStopColors[i]->SetColor(FHelperScale.GetStopColor(stop));
    ShowStopValue(i);
  }
}

void TdxSpreadSheetConditionalFormattingRuleEditDialogForm::ShowStopValue(int32_t APosition) {
  auto* stop = FHelperScale.Stops[static_cast<size_t>(APosition)];
  QLineEdit* editor = meScaleStopValues[APosition];
  if (stop == nullptr) return;
  const TStopType type = stop->ValueType();
  // The old validator goes first, because the types not handled below set none and would otherwise
  // keep the limits of the previous type. The editor owns its validator, and deleting a null one
  // does nothing.
  delete editor->validator();
  if (type == TStopType::cssvtValue)
    editor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(property("floatMask").toString()), editor));
  else if (type == TStopType::cssvtPercent || type == TStopType::cssvtPercentile)
    editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d+")), editor));
  // A limit-value stop takes no typed value, so its field is shown but cannot be edited.
  editor->setEnabled(type != TStopType::cssvtLimitValue);
  editor->setText(VariantText(stop->Value()));
}

void TdxSpreadSheetConditionalFormattingRuleEditDialogForm::ScaleStopValueTypeChanged(int32_t APosition) {
  auto* stop = FHelperScale.Stops[static_cast<size_t>(APosition)];
  if (stop == nullptr || cbbScaleStopValueTypes[APosition]->currentIndex() < 0) return;
  // While loading, the stop already has its type and only the field is refreshed. On a user's
  // change the type is set first, because ShowStopValue picks the validator from the stop.
  if (!FIsLoading)
    stop->SetValueType(static_cast<TStopType>(cbbScaleStopValueTypes[APosition]->currentData().toInt()));
  ShowStopValue(APosition);
  pbPreview->update();
}

void TdxSpreadSheetConditionalFormattingRuleEditDialogForm::ScaleStopValueEdited(int32_t APosition) {
  auto* stop = FHelperScale.Stops[static_cast<size_t>(APosition)];
  if (FIsLoading || stop == nullptr || FHelper->SelectedRuleInfo() == nullptr) return;
  UserEdit([&] { stop->SetValue(EditedValue(meScaleStopValues[APosition]->text())); });
  // The field is filled again from the stop, so after a refused input it shows the value still in
  // force and not the rejected text.
  ShowStopValue(APosition);
  pbPreview->update();
}

void TdxSpreadSheetConditionalFormattingRuleEditDialogForm::ScaleStopColorChanged(int32_t APosition) {
  if (FIsLoading || FHelper == nullptr || FHelper->SelectedRuleInfo() == nullptr) return;
  // The colour box has no selection after it is given clNone or clDefault; that is not a colour to
  // store.
  if (ccbColorScaleStopColors[APosition]->currentIndex() < 0) return;
  FHelperScale.SetStopColor(APosition, ccbColorScaleStopColors[APosition]->Color());
  pbPreview->update();
}

void TdxSpreadSheetConditionalFormattingRuleEditDialogForm::LoadIconSetTable() {
  // The earlier state is put back at the end, because UpdateRuleControls calls this in the middle
  // of its own loading. Clearing the flag outright would let the handlers run for the rest of that
  // work.
  const bool wasLoading = FIsLoading;
  FIsLoading = true;
  tlIconSet->clear();
  const auto& rows = FHelperIconSet.Rows();
  auto& icons = TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::Icons();
  for (size_t r = 0; r < rows.size(); ++r) {
    const auto& row = rows[r];
    const int32_t index = static_cast<int32_t>(r);
    const bool last = r + 1 == rows.size();
    auto* item = new QTreeWidgetItem(tlIconSet);
    item->setText(1, dxSpreadSheetDialogString(row.Info));
    auto* icon = new QComboBox;
    // The entry for -1 has no picture and stands before icon 0, so the row number is the icon
    // index plus one; the selection goes by item data for that reason.
    for (int32_t i = -1; i < icons.Count(); ++i) icon->addItem(ImageListIcon(icons, i), QString(), i);
    SelectData(icon, row.IconIndex, true);
    tlIconSet->setItemWidget(item, 0, icon);
    // The handlers remember the row by number, not by item. That holds because the table is
    // rebuilt as a whole and the old editors go with their rows.
    connect(icon, &QComboBox::currentIndexChanged, this, [this, index] { IconRowEdited(index, 0); });
    if (last) continue;  // stop 0 has no threshold of its own: only its icon can change
    auto* op = new QComboBox;
    op->addItem(QStringLiteral(">="), static_cast<int>(TIconOperator::isscoGreaterThanOrEqual));
    op->addItem(QStringLiteral(">"), static_cast<int>(TIconOperator::isscoGreaterThan));
    SelectData(op, static_cast<int>(row.ComparisonOperator), true);
    tlIconSet->setItemWidget(item, 2, op);
    connect(op, &QComboBox::currentIndexChanged, this, [this, index] { IconRowEdited(index, 2); });
    auto* value = new QLineEdit(VariantText(row.Value));
    tlIconSet->setItemWidget(item, 3, value);
    connect(value, &QLineEdit::editingFinished, this, [this, index] { IconRowEdited(index, 3); });
    auto* type = new QComboBox;
    for (int32_t t = 1; t <= static_cast<int32_t>(TStopType::cssvtPercentile); ++t)
      type->addItem(dxSpreadSheetDialogString(TUi::GetScaleStopValueTypeText(static_cast<TStopType>(t))), t);
    // A limit-value stop from a file has no item: the box then shows none, and the row keeps its
    // type until the user picks one.
    SelectData(type, static_cast<int>(row.ValueType), false);
    tlIconSet->setItemWidget(item, 4, type);
    connect(type, &QComboBox::currentIndexChanged, this, [this, index] { IconRowEdited(index, 4); });
  }
  FIsLoading = wasLoading;
}

// Passes a change in one table cell to the icon helper. The column tells which editor it came from
// and so which cast applies: 0 is the icon, 2 the operator, 3 the value and 4 the value type.
// Column 1 is plain text.
void TdxSpreadSheetConditionalFormattingRuleEditDialogForm::IconRowEdited(int32_t ARow, int32_t AColumn) {
  if (FIsLoading) return;
  QTreeWidgetItem* item = tlIconSet->topLevelItem(ARow);
  if (item == nullptr) return;
  QWidget* editor = tlIconSet->itemWidget(item, AColumn);
  switch (AColumn) {
    case 0:
      FHelperIconSet.SetIconIndex(ARow, static_cast<QComboBox*>(editor)->currentData().toInt());
      // The flag keeps the preset box's handler quiet. An icon change also returns here without
      // rebuilding the table, as the icon box already shows the choice.
      FIsLoading = true;
      icbIconStyle->setCurrentIndex(-1);  // the set is custom now
      FIsLoading = false;
      return;
    case 2:
      FHelperIconSet.SetComparisonOperator(
          ARow, static_cast<TIconOperator>(static_cast<QComboBox*>(editor)->currentData().toInt()));
      break;
    case 3:
      // If the value is refused, the rebuild below puts the stored one back in the field.
      UserEdit(
          [&] { FHelperIconSet.SetStopValue(ARow, EditedValue(static_cast<QLineEdit*>(editor)->text())); });
      break;
    case 4:
      if (static_cast<QComboBox*>(editor)->currentIndex() < 0) return;
      FHelperIconSet.SetStopValueType(
          ARow, static_cast<TStopType>(static_cast<QComboBox*>(editor)->currentData().toInt()));
      break;
    default:
      return;
  }
  // The table is filled again after the current signal returns: its editors go with the rows.
  QMetaObject::invokeMethod(
      this, [this] { LoadIconSetTable(); }, Qt::QueuedConnection);
}

// Writes the controls of the selected type into its preview rule. It throws EdxSpreadSheetError
// when an expression does not parse; SelectRuleType shows that error and Confirm turns it into its
// own message. Calling it again with unchanged controls writes the same values.
void TdxSpreadSheetConditionalFormattingRuleEditDialogForm::SaveRuleControls() {
  if (FHelper == nullptr || FHelper->SelectedRuleInfo() == nullptr) return;
  TRule* rule = FHelper->SelectedRulePreview();
  switch (FHelper->SelectedRuleInfo()->RuleType()) {
    case TRuleType::cfrtCellIs: {
      auto* cellIs = static_cast<TdxSpreadSheetConditionalFormattingRuleCellIs*>(rule);
      cellIs->SetComparisonOperator(static_cast<TCellIsOperator>(cbbOperator->currentData().toInt()));
      // Both texts are written even when one does not parse: the slot of a bad text stays
      // empty, which the checks then refuse.
      std::exception_ptr error;
      try {
        cellIs->SetExpression(dxSpreadSheetDialogFromQString(teExpression1->text()));
      } catch (const EdxSpreadSheetError&) {
        error = std::current_exception();
      }
      try {
        cellIs->SetExpression2(dxSpreadSheetDialogFromQString(teExpression2->text()));
      } catch (const EdxSpreadSheetError&) {
        // When both texts fail, the error of the first one is kept and thrown.
        if (!error) error = std::current_exception();
      }
      if (error) std::rethrow_exception(error);
      break;
    }
    case TRuleType::cfrtExpression:
      static_cast<TdxSpreadSheetConditionalFormattingRuleExpression*>(rule)->SetExpression(
          dxSpreadSheetDialogFromQString(teExpression1->text()));
      break;
    case TRuleType::cfrtAboveOrBelowAverage:
      if (cbbAverageComparisonOperator->currentIndex() >= 0)
        TUi::SaveAboveOrBelowAverageRuleInfo(
            cbbAverageComparisonOperator->currentData().toInt(),
            *static_cast<TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage*>(rule));
      break;
    case TRuleType::cfrtTopBottomValues: {
      using TValueType = TdxSpreadSheetConditionalFormattingRuleTopBottomValuesValueType;
      using TDirection = TdxSpreadSheetConditionalFormattingRuleTopBottomValuesDirection;
      auto* values = static_cast<TdxSpreadSheetConditionalFormattingRuleTopBottomValues*>(rule);
      values->BeginUpdate();
      // The three setters form one update, and EndUpdate runs even if one of them throws, so the
      // rule is not left locked.
      platform::TryFinally(
          [&] {
            values->SetValueType(cbTopBottomValuesPercents->isChecked() ? TValueType::tbvvtPercent
                                                                        : TValueType::tbvvtRank);
            // Row 1 is the bottom direction; any other index, including -1 for no selection,
            // counts as top.
            values->SetDirection(cbbTopBottomValues->currentIndex() == 1 ? TDirection::tbvdBottom
                                                                         : TDirection::tbvdTop);
            values->SetValue(seTopBottomValuesRank->value());
          },
          [&] { values->EndUpdate(); });
      break;
    }
    // Scales, data bars and icon sets need nothing here, as their handlers have already passed the
    // edits on.
    default:
      break;
  }
}

// Accepts the dialog only if the selected rule passes the checks for its type; otherwise it shows
// one message and stays open, so the input can be corrected.
void TdxSpreadSheetConditionalFormattingRuleEditDialogForm::Confirm() {
  auto* info = FHelper->SelectedRuleInfo();
  if (info == nullptr) return;
  const platform::ResourceString* failure = nullptr;
  try {
    SaveRuleControls();
  } catch (const EdxSpreadSheetError&) {
    // The parser's own message is dropped in favour of the general one, and the checks below are
    // skipped because the rule did not take all the text.
    failure = &sdxConditionalFormattingRuleEditDialogErrorInvalidExpression;
  }
  TRule* rule = info->RulePreview();
  if (failure == nullptr) switch (info->RuleType()) {
      case TRuleType::cfrtCellIs:
        if (!FHelper->AreExpressionsValid(*static_cast<TdxSpreadSheetConditionalFormattingRuleCellIs*>(rule)))
          failure = &sdxConditionalFormattingRuleEditDialogErrorInvalidExpression;
        break;
      case TRuleType::cfrtExpression:
        if (!FHelper->AreExpressionsValid(
                *static_cast<TdxSpreadSheetConditionalFormattingRuleExpression*>(rule)))
          failure = &sdxConditionalFormattingRuleEditDialogErrorInvalidExpression;
        break;
      case TRuleType::cfrtTwoColorScale:
      case TRuleType::cfrtThreeColorScale:
      case TRuleType::cfrtDataBar:
        // The stops are taken from the rule again, so the order check works on the rule that will
        // be saved.
        FHelperScale.Initialize(rule);
        if (!FHelperScale.AreActualValuesInValidOrder())
          failure = &sdxConditionalFormattingRuleEditDialogErrorIncorrectStopsOrder;
        break;
      case TRuleType::cfrtIconSet:
        if (!FHelperIconSet.AreActualValuesInValidOrder())
          failure = &sdxConditionalFormattingRuleEditDialogErrorIncorrectStopsOrder;
        break;
      default:
        break;
    }
  if (failure != nullptr) {
    dxSpreadSheetShowDialogMessage(dxSpreadSheetDialogText(*failure), QMessageBox::Critical);
    return;
  }
  accept();
}

// Opens the style dialog that fits the rule. Both branches edit the preview rule's style, so the
// result shows in the preview box but reaches the caller's rule only if this dialog is accepted
// too.
void TdxSpreadSheetConditionalFormattingRuleEditDialogForm::FormatClicked() {
  auto* info = FHelper->SelectedRuleInfo();
  if (info == nullptr) return;
  TRule* rule = info->RulePreview();
  if (auto* bar = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleDataBar*>(rule)) {
    bar->BeginUpdate();
    // The data bar dialog works on the bar's style directly; the update is closed even if it
    // throws.
    platform::TryFinally([&] { ShowConditionalFormattingDataBarStyleDialog(this, bar->Style()); },
                         [&] { bar->EndUpdate(); });
  } else {
    TdxSpreadSheetCellStyle* style = nullptr;
    if (!info->GetStyle(style)) return;
    TdxSpreadSheetCellStyleEditDialogForm form(this, -1);
    // The form needs its controller before Load can read the style. The changes go back to the
    // style only through Save, so cancelling leaves it as it was.
    form.Initialize(std::make_unique<TdxSpreadSheetCellStyleEditDialogSingleStyleController>(
        FHelper->ConditionalFormatting().CellStyles(), *style));
    form.Load();
    if (dxSpreadSheetFormatCellsDialogExec()(form) == QDialog::Accepted) form.Save();
  }
  pbPreview->update();
}

void TdxSpreadSheetConditionalFormattingRuleEditDialogForm::PaintPreview(QWidget& AWidget) {
  QPainter painter(&AWidget);
  // The background is painted before the checks, so the box is white when no rule is selected or
  // the drawing fails.
  painter.fillRect(AWidget.rect(), Qt::white);
  if (FHelper == nullptr || FHelper->SelectedRuleInfo() == nullptr) return;
  TdxGraphics graphics(painter);
  platform::QtCanvas canvas(graphics);
  // This runs inside a paint event, and Qt does not support exceptions that leave an event
  // handler.
  try {
    FHelper->SelectedRuleInfo()->DrawPreview(canvas, TRect{0, 0, AWidget.width(), AWidget.height()});
  } catch (const platform::Exception&) {
    // A preview that cannot be drawn (a stop that does not evaluate) leaves the box blank.
  }
}

// Returns a reference to the stored function, so assigning to it replaces how the form is run, for
// example to fill it in without a modal loop.
std::function<int(TdxSpreadSheetConditionalFormattingRuleEditDialogForm&)>&
dxSpreadSheetConditionalFormattingRuleEditDialogExec() {
  static std::function<int(TdxSpreadSheetConditionalFormattingRuleEditDialogForm&)> exec =
      [](TdxSpreadSheetConditionalFormattingRuleEditDialogForm& AForm) { return AForm.exec(); };
  return exec;
}

// A null ARule starts with the first type and its preview; otherwise the rule is loaded for
// editing. Returns false on cancel, and ARule is then untouched because the edits were made on the
// preview.
bool ShowConditionalFormattingRuleEditDialog(
    TdxSpreadSheetCustomConditionalFormatting& AConditionalFormatting,
    TdxSpreadSheetCustomConditionalFormattingRule*& ARule, QWidget* AOwner) {
  TdxSpreadSheetConditionalFormattingRuleEditDialogForm form(AOwner);
  form.Initialize(AConditionalFormatting);
  if (ARule != nullptr) form.LoadRule(*ARule);
  if (dxSpreadSheetConditionalFormattingRuleEditDialogExec()(form) != QDialog::Accepted) return false;
  // Confirm has saved the controls already, but a replaced exec function may report acceptance
  // without going through it.
  form.SaveRuleControls();
  form.Helper().SaveChanges(ARule);
  return true;
}

void dxSpreadSheetRegisterConditionalFormattingDialogs() {
  auto& hooks = dxSpreadSheetConditionalFormattingDialogHooks();
  // ARule is the lambda's own copy of the pointer, so a rule that SaveChanges might put there is
  // not handed back to the hook's caller.
  hooks.ShowNewRuleDialog = [](TdxSpreadSheetTableView& ASheet,
                               TdxSpreadSheetCustomConditionalFormattingRule* ARule) {
    ShowConditionalFormattingRuleEditDialog(ASheet.ConditionalFormatting(), ARule,
                                            dxSpreadSheetDialogOwner());
  };
  // The owner window is looked up on each call and not at registration, so the dialog gets the one
  // current at that time.
  hooks.ShowRulesManager = [](TdxSpreadSheetTableView& ASheet) {
    ShowConditionalFormattingRulesManager(ASheet, dxSpreadSheetDialogOwner());
  };
}
