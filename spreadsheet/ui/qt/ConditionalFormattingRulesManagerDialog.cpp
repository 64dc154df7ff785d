/*
 * Shows a sheet's conditional formatting rules as rows and turns the user's clicks, drags and cell
 * edits into calls on the dialog's helper. Each row carries the address of a rule info that the
 * helper holds, so handlers go from row to info to helper. The helper answers through
 * OnRulesChanged, which rebuilds all rows, and OnHasChangesChanged, which sets the Apply button.
 * Initialize must run before the handlers have anything to work on.
 * ShowConditionalFormattingRulesManager runs the dialog modally and calls ApplyChanges once the
 * user accepts.
 */
#include "spreadsheet/ui/qt/ConditionalFormattingRulesManagerDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <climits>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/QtCanvas.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/ui/qt/ConditionalFormattingRuleEditDialog.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"

namespace {

// Role under which a row keeps the address of its rule info, as a quintptr on the Format column.
// The preview delegate and RowInfo both read it. The row does not own the info, so the address is
// good only while the helper keeps that object.
constexpr int kRuleInfoRole = Qt::UserRole + 2;

// Paints the rule's sample in the Format column, 2 pixels inside the cell.
class TCfRulePreviewDelegate : public QStyledItemDelegate {
 public:
  TCfRulePreviewDelegate(TdxSpreadSheetConditionalFormattingRulesManagerDialogForm& AForm, QObject* AParent)
      : QStyledItemDelegate(AParent), FForm(AForm) {}
  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
             const QModelIndex& AIndex) const override {
    // The base class paints first, so the selection and background lie under the sample.
    QStyledItemDelegate::paint(APainter, AOption, AIndex);
    // A cell without this data yields an invalid QVariant, which converts to 0 and so to a null
    // info.
    auto* info = reinterpret_cast<TdxSpreadSheetConditionalFormattingRulesManagerDialogRuleInfo*>(
        AIndex.data(kRuleInfoRole).value<quintptr>());
    if (info == nullptr) return;
    const QRect r = AOption.rect.adjusted(2, 2, -2, -2);
    // Save and restore stand outside the try block, so the view's painter gets its state back even
    // when drawing throws. The canvas objects are gone by the time of the restore.
    APainter->save();
    try {
      TdxGraphics graphics(*APainter);
      platform::QtCanvas canvas(graphics);
      // QRect::right() and bottom() name the last pixel inside, while this TRect takes the edge
      // after it, hence the + 1. A cell 132 wide at x = 0 shrinks to pixels 2 to 129 and is passed
      // as 2 to 130, a width of 128.
      info->DrawPreview(canvas, TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    } catch (const platform::Exception&) {
      // A sample that cannot be drawn leaves the cell empty.
    }
    APainter->restore();
  }

 private:
  TdxSpreadSheetConditionalFormattingRulesManagerDialogForm& FForm;
};

}  // namespace

TdxSpreadSheetConditionalFormattingRulesTree::TdxSpreadSheetConditionalFormattingRulesTree(
    TdxSpreadSheetConditionalFormattingRulesManagerDialogForm& AForm)
    : FForm(AForm) {
  setRootIsDecorated(false);
  // The row order is the rule order that MoveTo works on, so the view must not sort the rows by
  // itself.
  setSortingEnabled(false);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::InternalMove);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

// The base class handler is not called, as it would move the row itself. Reporting IgnoreAction
// also keeps the view that started the drag from removing the source row, which it does after a
// completed move action.
void TdxSpreadSheetConditionalFormattingRulesTree::dropEvent(QDropEvent* AEvent) {
  // The dialog moves the rule and rebuilds the list; the list moves nothing itself.
  AEvent->setDropAction(Qt::IgnoreAction);
  AEvent->accept();
  DropAt(AEvent->position().toPoint());
}

// Finds the row under the point, in viewport coordinates, and whether the drop falls before or
// after it. With single selection the dragged row is the current one. A row 20 pixels high from y
// = 40 has its centre at 49, so a drop at 49 goes before it and one at 50 after it. Below the last
// row the drop counts as after that row; in an empty list nothing happens.
void TdxSpreadSheetConditionalFormattingRulesTree::DropAt(const QPoint& APosition) {
  QTreeWidgetItem* source = currentItem();
  QTreeWidgetItem* target = itemAt(APosition);
  bool after = false;
  if (target == nullptr) {
    target = topLevelItemCount() > 0 ? topLevelItem(topLevelItemCount() - 1) : nullptr;
    after = true;
  } else {
    after = APosition.y() > visualItemRect(target).center().y();
  }
  if (source != nullptr && target != nullptr) FForm.DropRow(source, target, after);
}

// Builds the widgets first and connects the list and mode signals last, so that filling the
// controls does not run the handlers. No rules are loaded here; that is the work of Initialize.
TdxSpreadSheetConditionalFormattingRulesManagerDialogForm::
    TdxSpreadSheetConditionalFormattingRulesManagerDialogForm(QWidget* AOwner)
    : QDialog(AOwner) {
  dxSpreadSheetRegisterUiTexts();
  setWindowTitle(dxSpreadSheetDialogText(sdxConditionalFormattingRulesManagerDialogCaption));
  setMinimumSize(700, 420);
  resize(700, 420);
  auto* root = new QVBoxLayout(this);
  cbDisplayMode = new QComboBox;
  // The order of the two entries matters: PopulateRules takes index 0 as the selected area and the
  // other index as the whole sheet.
  cbDisplayMode->addItem(
      dxSpreadSheetDialogText(sdxConditionalFormattingRulesManagerDialogDisplayModeSelectedArea));
  cbDisplayMode->addItem(dxSpreadSheetDialogText(sdxConditionalFormattingRulesManagerDialogDisplayModeSheet));
  auto* mode = new QHBoxLayout;
  mode->addWidget(new QLabel(dxSpreadSheetDialogText(sdxConditionalFormattingRulesManagerDialogDisplayMode)));
  mode->addWidget(cbDisplayMode, 1);
  root->addLayout(mode);
  root->addSpacing(10);

  auto* actions = new QHBoxLayout;
  btnNew = new QPushButton(dxSpreadSheetDialogText(sdxConditionalFormattingRulesManagerDialogActionCreate));
  btnEdit = new QPushButton(dxSpreadSheetDialogText(sdxConditionalFormattingRulesManagerDialogActionEdit));
  btnDelete =
      new QPushButton(dxSpreadSheetDialogText(sdxConditionalFormattingRulesManagerDialogActionDelete));
  btnMoveUp = new QPushButton(QStringLiteral("\u25B2"));
  btnMoveDown = new QPushButton(QStringLiteral("\u25BC"));
  // A button's shortcut works only while the button is enabled, so UpdateActions also blocks these
  // keys at the ends of the list.
  btnMoveUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
  btnMoveDown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
  for (QPushButton* button : {btnNew, btnEdit, btnDelete}) actions->addWidget(button);
  actions->addStretch(1);
  actions->addWidget(btnMoveUp);
  actions->addWidget(btnMoveDown);
  root->addLayout(actions);

  tlRules = new TdxSpreadSheetConditionalFormattingRulesTree(*this);
  tlRules->setColumnCount(4);
  tlRules->setHeaderLabels(
      {dxSpreadSheetDialogText(sdxConditionalFormattingRulesManagerDialogColumnName),
       dxSpreadSheetDialogText(sdxConditionalFormattingRulesManagerDialogColumnFormat),
       dxSpreadSheetDialogText(sdxConditionalFormattingRulesManagerDialogColumnArea),
       dxSpreadSheetDialogText(sdxConditionalFormattingRulesManagerDialogColumnStopIfTrue)});
  tlRules->setColumnWidth(tlcRuleName, 321);
  tlRules->setColumnWidth(tlcRuleFormat, 132);
  tlRules->setColumnWidth(tlcRuleArea, 130);
  // A view does not own its delegate; the list is passed as the parent so that the two are freed
  // together.
  tlRules->setItemDelegateForColumn(tlcRuleFormat, new TCfRulePreviewDelegate(*this, tlRules));
  tlRules->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  tlRules->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* editAction =
      new QAction(dxSpreadSheetDialogText(sdxConditionalFormattingRulesManagerDialogActionEdit), tlRules);
  auto* cloneAction =
      new QAction(dxSpreadSheetDialogText(sdxConditionalFormattingRulesManagerDialogActionClone), tlRules);
  auto* separator = new QAction(tlRules);
  separator->setSeparator(true);
  auto* deleteAction =
      new QAction(dxSpreadSheetDialogText(sdxConditionalFormattingRulesManagerDialogActionDelete), tlRules);
  // With the ActionsContextMenu policy Qt builds the context menu from these actions, in this
  // order.
  tlRules->addActions({editAction, cloneAction, separator, deleteAction});
  connect(editAction, &QAction::triggered, this, [this] { EditRule(); });
  connect(cloneAction, &QAction::triggered, this, [this] { CloneRule(); });
  connect(deleteAction, &QAction::triggered, this, [this] { DeleteRule(); });
  root->addWidget(tlRules, 1);

  auto* buttons = new QDialogButtonBox;
  btnOk = buttons->addButton(dxSpreadSheetDialogText(sdxConditionalFormattingRulesManagerDialogButtonOk),
                             QDialogButtonBox::AcceptRole);
  btnOk->setDefault(true);
  btnCancel =
      buttons->addButton(dxSpreadSheetDialogText(sdxConditionalFormattingRulesManagerDialogButtonCancel),
                         QDialogButtonBox::RejectRole);
  btnApply =
      buttons->addButton(dxSpreadSheetDialogText(sdxConditionalFormattingRulesManagerDialogButtonApply),
                         QDialogButtonBox::ApplyRole);
  // OK only closes the dialog with Accepted; the changes are applied by the caller after the modal
  // run. Apply, connected below, applies them and leaves the dialog open.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(btnApply, &QPushButton::clicked, this, [this] {
    if (FHelper != nullptr) FHelper->ApplyChanges();
  });
  root->addWidget(buttons);

  connect(btnNew, &QPushButton::clicked, this, [this] { CreateRule(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { EditRule(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteRule(); });
  connect(btnMoveUp, &QPushButton::clicked, this, [this] { MoveUp(); });
  connect(btnMoveDown, &QPushButton::clicked, this, [this] { MoveDown(); });
  connect(cbDisplayMode, &QComboBox::currentIndexChanged, this, [this] { PopulateRules(); });
  connect(tlRules, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
  // itemChanged also fires for changes made by code, which is why ItemChanged checks
  // FIsPopulating.
  connect(tlRules, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* AItem, int AColumn) { ItemChanged(AItem, AColumn); });
  // A double click in the Area column is left to the cell editor and one in the Stop If True
  // column to its check box; the other columns open the rule dialog.
  connect(tlRules, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int AColumn) {
    if (AColumn != tlcRuleArea && AColumn != tlcRuleStopIfTrue) EditRule();
  });
}

// The rows hold bare addresses of the helper's rule infos, so they go before the helper does. The
// child widgets themselves are destroyed later, by the base class.
TdxSpreadSheetConditionalFormattingRulesManagerDialogForm::
    ~TdxSpreadSheetConditionalFormattingRulesManagerDialogForm() {
  tlRules->clear();
  FHelper.reset();
}

void TdxSpreadSheetConditionalFormattingRulesManagerDialogForm::Initialize(
    TdxSpreadSheetCustomConditionalFormatting& AConditionalFormatting) {
  // While this flag is set PopulateRules returns at once, so the list is filled a single time,
  // below, when the helper and its callbacks are in place.
  FIsInitializing = true;
  FHelper =
      std::make_unique<TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper>(AConditionalFormatting);
  FHelper->OnRulesChanged = [this] { PopulateRules(); };
  FHelper->OnHasChangesChanged = [this] { btnApply->setEnabled(FHelper->HasChanges()); };
  FIsInitializing = false;
  PopulateRules();
  // The button's first state is set directly, without waiting for a change notice from the helper.
  btnApply->setEnabled(FHelper->HasChanges());
}

// Gives null for a null item and for a row without stored data, so callers need just one check.
TdxSpreadSheetConditionalFormattingRulesManagerDialogForm::TRuleInfo*
TdxSpreadSheetConditionalFormattingRulesManagerDialogForm::RowInfo(QTreeWidgetItem* AItem) const {
  if (AItem == nullptr) return nullptr;
  return reinterpret_cast<TRuleInfo*>(AItem->data(tlcRuleFormat, kRuleInfoRole).value<quintptr>());
}

TdxSpreadSheetConditionalFormattingRulesManagerDialogForm::TRuleInfo*
TdxSpreadSheetConditionalFormattingRulesManagerDialogForm::FocusedRuleInfo() const {
  return RowInfo(tlRules->currentItem());
}

// Rebuilds all rows and then restores the scroll position and the focused rule as far as they
// still exist. Every QTreeWidgetItem pointer taken before this call is invalid after it.
void TdxSpreadSheetConditionalFormattingRulesManagerDialogForm::PopulateRules() {
  if (FIsInitializing || FHelper == nullptr) return;
  const int focusedIndex =
      tlRules->currentItem() != nullptr ? tlRules->indexOfTopLevelItem(tlRules->currentItem()) : -1;
  // Used below only for comparing addresses and never dereferenced, since the rule info may
  // already be gone when the helper reports a change.
  TRuleInfo* focused = FocusedRuleInfo();
  QTreeWidgetItem* top = tlRules->itemAt(0, 0);
  const int topIndex = top != nullptr ? tlRules->indexOfTopLevelItem(top) : -1;

  // The new items belong to the list from the start, so each setText or setCheckState emits
  // itemChanged. The flag keeps ItemChanged from taking these for user edits.
  FIsPopulating = true;
  tlRules->clear();
  TRect area{0, 0, INT_MAX, INT_MAX};
  // The selection is read anew at each rebuild. Without an owner there is no selection to ask for,
  // and an all-zero area is used.
  if (cbDisplayMode->currentIndex() == 0) {
    IdxSpreadSheetConditionalFormattingOwner* owner = FHelper->ConditionalFormatting().Owner();
    area = owner != nullptr ? owner->GetSelectionArea() : TRect{0, 0, 0, 0};
  }
  QTreeWidgetItem* focusItem = nullptr;
  FHelper->PopulateRulesInArea(area, [&](TRuleInfo& AInfo) {
    auto* item = new QTreeWidgetItem(tlRules);
    item->setText(tlcRuleName, dxSpreadSheetDialogString(AInfo.Details()));
    item->setData(tlcRuleFormat, kRuleInfoRole, QVariant::fromValue(reinterpret_cast<quintptr>(&AInfo)));
    item->setText(tlcRuleArea,
                  dxSpreadSheetDialogString(
                      TdxSpreadSheetCustomConditionalFormatting::ReferencesToString(AInfo.Rule->Areas())));
    Qt::ItemFlags flags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEditable;
    // A row that gets no check state shows no check box, so rules without stop-if-true support
    // offer nothing to click.
    if (AInfo.StopIfTrueSupported) {
      flags |= Qt::ItemIsUserCheckable;
      item->setCheckState(tlcRuleStopIfTrue, AInfo.StopIfTrue ? Qt::Checked : Qt::Unchecked);
    }
    item->setFlags(flags);
    if (&AInfo == focused) focusItem = item;
  });
  FIsPopulating = false;

  const int count = tlRules->topLevelItemCount();
  if (count > 0) {
    if (topIndex >= 0 && topIndex < count)
      tlRules->scrollToItem(tlRules->topLevelItem(topIndex), QAbstractItemView::PositionAtTop);
    // If the focused rule is no longer listed, the row now at its old position takes the focus.
    // After deleting row 4 of five, clamp(4, 0, 3) picks row 3, the new last one; with no earlier
    // focus, -1 becomes 0, the first row.
    if (focusItem == nullptr) focusItem = tlRules->topLevelItem(std::clamp(focusedIndex, 0, count - 1));
    tlRules->setCurrentItem(focusItem);
    // Comes after the scroll to the old top row and moves the view only if the focused row would
    // otherwise be out of sight.
    tlRules->scrollToItem(focusItem);
  }
  // Needed for the empty list too, where no row is made current and the buttons must still be
  // disabled.
  UpdateActions();
}

// Edit and Delete need a current row, the arrows also a neighbour on their side. With three rows,
// index 0 disables Up, and index 2 disables Down because 2 + 1 is not below 3.
void TdxSpreadSheetConditionalFormattingRulesManagerDialogForm::UpdateActions() {
  QTreeWidgetItem* current = tlRules->currentItem();
  const int index = current != nullptr ? tlRules->indexOfTopLevelItem(current) : -1;
  btnEdit->setEnabled(current != nullptr);
  btnDelete->setEnabled(current != nullptr);
  btnMoveUp->setEnabled(current != nullptr && index > 0);
  btnMoveDown->setEnabled(current != nullptr && index + 1 < tlRules->topLevelItemCount());
}

void TdxSpreadSheetConditionalFormattingRulesManagerDialogForm::CreateRule() {
  // A null rule asks the dialog for a new one; on confirmation the variable refers to the rule
  // that was saved.
  TdxSpreadSheetCustomConditionalFormattingRule* rule = nullptr;
  if (ShowConditionalFormattingRuleEditDialog(FHelper->ConditionalFormatting(), rule, this) &&
      rule != nullptr)
    FHelper->Add(rule);
}

void TdxSpreadSheetConditionalFormattingRulesManagerDialogForm::EditRule() {
  TRuleInfo* info = FocusedRuleInfo();
  if (info == nullptr) return;
  // The dialog edits a copy, so that Cancel there leaves the listed rule as it was.
  TdxSpreadSheetCustomConditionalFormattingRule* clone = info->Rule->Clone();
  // Kept apart from clone because the dialog may put a different rule into this variable. On
  // Cancel it is the clone made here that has to leave the collection.
  TdxSpreadSheetCustomConditionalFormattingRule* rule = clone;
  if (ShowConditionalFormattingRuleEditDialog(FHelper->ConditionalFormatting(), rule, this))
    FHelper->Replace(info, rule);
  else
    FHelper->ConditionalFormatting().Remove(clone);
}

void TdxSpreadSheetConditionalFormattingRulesManagerDialogForm::DeleteRule() {
  if (TRuleInfo* info = FocusedRuleInfo()) FHelper->Delete(info);
}

// Adds a copy of the focused rule and then makes the last row current. The rows are looked up
// after Add, since OnRulesChanged may have rebuilt the list by then.
void TdxSpreadSheetConditionalFormattingRulesManagerDialogForm::CloneRule() {
  TRuleInfo* info = FocusedRuleInfo();
  if (info == nullptr) return;
  FHelper->Add(info->Rule->Clone());
  if (tlRules->topLevelItemCount() > 0) {
    QTreeWidgetItem* last = tlRules->topLevelItem(tlRules->topLevelItemCount() - 1);
    tlRules->setCurrentItem(last);
    tlRules->scrollToItem(last);
  }
}

// Places the rule before the row listed above it. The neighbour is taken from the visible rows, so
// in selected-area mode one step may pass several rules that are not listed.
void TdxSpreadSheetConditionalFormattingRulesManagerDialogForm::MoveUp() {
  QTreeWidgetItem* current = tlRules->currentItem();
  const int index = current != nullptr ? tlRules->indexOfTopLevelItem(current) : -1;
  if (index <= 0) return;
  FHelper->MoveTo(RowInfo(current), RowInfo(tlRules->topLevelItem(index - 1)), false);
}

void TdxSpreadSheetConditionalFormattingRulesManagerDialogForm::MoveDown() {
  QTreeWidgetItem* current = tlRules->currentItem();
  const int index = current != nullptr ? tlRules->indexOfTopLevelItem(current) : -1;
  if (index < 0 || index + 1 >= tlRules->topLevelItemCount()) return;
  // The true asks for the place after the target: from index 1 of three rows, the target is row 2
  // and the rule ends up last.
  FHelper->MoveTo(RowInfo(current), RowInfo(tlRules->topLevelItem(index + 1)), true);
}

void TdxSpreadSheetConditionalFormattingRulesManagerDialogForm::DropRow(QTreeWidgetItem* ASource,
                                                                        QTreeWidgetItem* ATarget,
                                                                        bool AAfter) {
  TRuleInfo* source = RowInfo(ASource);
  TRuleInfo* target = RowInfo(ATarget);
  // A row dropped on itself changes nothing, so no move is reported to the helper.
  if (source == nullptr || target == nullptr || source == target) return;
  FHelper->MoveTo(source, target, AAfter);
}

// Takes over what the user changed in a row: the stop-if-true check is stored at once, the area
// text is parsed and applied later, and changes in other columns are ignored.
void TdxSpreadSheetConditionalFormattingRulesManagerDialogForm::ItemChanged(QTreeWidgetItem* AItem,
                                                                            int AColumn) {
  if (FIsPopulating || FHelper == nullptr) return;
  TRuleInfo* info = RowInfo(AItem);
  if (info == nullptr) return;
  if (AColumn == tlcRuleStopIfTrue) {
    if (!info->StopIfTrueSupported) return;
    info->StopIfTrue = AItem->checkState(tlcRuleStopIfTrue) == Qt::Checked;
    // The flag is written straight into the rule info, so the helper has to be told that there is
    // something to apply.
    FHelper->SetHasChanges(true);
    return;
  }
  if (AColumn != tlcRuleArea) return;
  QString text = AItem->text(tlcRuleArea);
  // Absolute markers are dropped before parsing, so "$A$1:$B$3" is read as "A1:B3".
  text.remove(QLatin1Char('$'));
  TdxSpreadSheetAreaList areas;
  try {
    areas.AssignFromString(dxSpreadSheetDialogFromQString(text));
  } catch (const platform::Exception&) {
    // Discards whatever was parsed before the error, so a bad text takes the same path as an empty
    // one.
    areas.Clear();
  }
  // An area text that names no cells is not applied: the list shows the old text again. The
  // rebuild waits until the item has finished its own change.
  if (areas.Count() == 0) {
    QMetaObject::invokeMethod(
        this, [this] { PopulateRules(); }, Qt::QueuedConnection);
    return;
  }
  // A copy of the areas, because the queued call runs after this function and its local list have
  // ended.
  const std::vector<TRect> list = areas.AsVector();
  // SetAreas may lead to a rebuild that deletes AItem, which must not happen while the item is
  // still reporting its change. With this as the context object, Qt drops the queued call if the
  // dialog is destroyed first. The captured info is only compared by address until it is found
  // among the helper's items.
  QMetaObject::invokeMethod(
      this,
      [this, info, list] {
        // The row may have gone meanwhile (deleted, or its rule replaced).
        for (int32_t i = 0; i < FHelper->Count(); ++i)
          if (&FHelper->Items(i) == info) FHelper->SetAreas(info, list);
      },
      Qt::QueuedConnection);
}

// Returns a reference to one shared function object, so that assigning to the result replaces the
// modal run for later calls. By default it runs exec() on the form.
std::function<int(TdxSpreadSheetConditionalFormattingRulesManagerDialogForm&)>&
dxSpreadSheetRulesManagerDialogExec() {
  static std::function<int(TdxSpreadSheetConditionalFormattingRulesManagerDialogForm&)> exec =
      [](TdxSpreadSheetConditionalFormattingRulesManagerDialogForm& AForm) { return AForm.exec(); };
  return exec;
}

// Blocks until the modal run ends. With any result other than Accepted, ApplyChanges is not called
// here, and the form takes its helper with it when it goes out of scope.
void ShowConditionalFormattingRulesManager(TdxSpreadSheetTableView& ASheet, QWidget* AOwner) {
  TdxSpreadSheetConditionalFormattingRulesManagerDialogForm form(AOwner);
  form.Initialize(ASheet.ConditionalFormatting());
  if (dxSpreadSheetRulesManagerDialogExec()(form) == QDialog::Accepted) form.Helper().ApplyChanges();
}
