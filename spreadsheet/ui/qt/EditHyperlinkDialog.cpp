#include "spreadsheet/ui/qt/EditHyperlinkDialog.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"

namespace {

constexpr int kNodeRole = Qt::UserRole + 1;

void SetTextKeepingCaret(QLineEdit& AEdit, const String& AText, int AShift = 0) {
  const QString text = dxSpreadSheetDialogString(AText);
  if (AEdit.text() == text) return;
  const int caret = AEdit.cursorPosition() + AShift;
  AEdit.setText(text);
  AEdit.setCursorPosition(std::min(caret, static_cast<int>(text.size())));
}

// The picture of a link kind's tile, drawn on a 32-pixel grid: a page with the globe of the web
// before it, a sheet with its cells for a place in this workbook, an envelope for a mail address.
QIcon LinkKindPicture(int32_t AKind) {
  const QColor ink(0x30, 0x30, 0x30), accent(0x20, 0x60, 0xC0);
  QIcon icon;
  for (int scale : {1, 2}) {
    QPixmap pixmap(32 * scale, 32 * scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.setPen(QPen(ink, 1.5));
    painter.setBrush(Qt::white);
    switch (AKind) {
      case 0:
        painter.drawRect(QRectF(4.5, 2.5, 18, 24));
        painter.setBrush(QColor(0xD0, 0xE4, 0xFF));
        painter.setPen(QPen(accent, 1.5));
        painter.drawEllipse(QPointF(21, 20), 8.5, 8.5);
        painter.drawEllipse(QPointF(21, 20), 3.5, 8.5);
        painter.drawLine(QPointF(12.5, 20), QPointF(29.5, 20));
        break;
      case 1:
        painter.drawRect(QRectF(3.5, 5.5, 25, 21));
        for (int x : {12, 20}) painter.drawLine(QPointF(x + 0.5, 5.5), QPointF(x + 0.5, 26.5));
        for (int y : {12, 19}) painter.drawLine(QPointF(3.5, y + 0.5), QPointF(28.5, y + 0.5));
        painter.fillRect(QRectF(13.5, 13.5, 6, 5), accent);
        break;
      default:
        painter.drawRect(QRectF(3.5, 7.5, 25, 17));
        painter.setPen(QPen(accent, 1.5));
        painter.drawLine(QPointF(4, 8), QPointF(16, 18));
        painter.drawLine(QPointF(28, 8), QPointF(16, 18));
        break;
    }
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

TdxSpreadSheetEditHyperlinkDialogForm::TdxSpreadSheetEditHyperlinkDialogForm(
    TdxSpreadSheetTableView& ASheet, TdxSpreadSheetHyperlink* AHyperlink, QWidget* AOwner)
    : QDialog(AOwner), FState(std::make_unique<TdxSpreadSheetHyperlinkEditState>(ASheet, AHyperlink)) {
  setWindowTitle(dxSpreadSheetDialogString(FState->Caption()));
  auto* root = new QHBoxLayout(this);

  // The link kinds.
  auto* kinds = new QVBoxLayout;
  kinds->addWidget(new QLabel(dxSpreadSheetDialogText(sdxHyperlinkEditorLinkTo), this));
  auto* group = new QButtonGroup(this);
  group->setExclusive(true);
  const platform::ResourceString* tileTexts[] = {&sdxHyperlinkEditorFileOrWebPageLink,
                                                 &sdxHyperlinkEditorPlaceInThisDocumentLink,
                                                 &sdxHyperlinkEditorEmailAddressLink};
  for (int32_t i = 0; i < 3; ++i) {
    auto* tile = new QToolButton(this);
    tile->setText(dxSpreadSheetDialogText(*tileTexts[i]));
    tile->setCheckable(true);
    tile->setAutoRaise(true);
    tile->setIcon(LinkKindPicture(i));
    tile->setIconSize(QSize(32, 32));
    tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tile->setMinimumSize(96, 56);
    group->addButton(tile, i);
    kinds->addWidget(tile);
    FTiles[static_cast<size_t>(i)] = tile;
  }
  kinds->addStretch();
  root->addLayout(kinds);
  connect(group, &QButtonGroup::idClicked, this, [this](int AId) { SetPage(AId); });

  auto* body = new QVBoxLayout;
  auto* common = new QGridLayout;
  FDisplayTextLabel = new QLabel(dxSpreadSheetDialogText(sdxHyperlinkEditorTextToDisplay), this);
  FDisplayText = new QLineEdit(this);
  common->addWidget(FDisplayTextLabel, 0, 0);
  common->addWidget(FDisplayText, 0, 1);
  body->addLayout(common);

  // Kind 0: the address with its browse button.
  FPages[0] = new QWidget(this);
  {
    auto* layout = new QGridLayout(FPages[0]);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(dxSpreadSheetDialogText(sdxHyperlinkEditorAddress), FPages[0]), 0, 0);
    FAddress = new QLineEdit(FPages[0]);
    layout->addWidget(FAddress, 0, 1);
    auto* browse = new QToolButton(FPages[0]);
    browse->setText(QStringLiteral("..."));
    layout->addWidget(browse, 0, 2);
    connect(browse, &QToolButton::clicked, this, [this] { Browse(); });
  }
  // Kind 1: the cell reference and the place tree.
  FPages[1] = new QWidget(this);
  {
    auto* layout = new QVBoxLayout(FPages[1]);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(dxSpreadSheetDialogText(sdxHyperlinkEditorCellReference), FPages[1]));
    FCellRef = new QLineEdit(FPages[1]);
    layout->addWidget(FCellRef);
    layout->addWidget(new QLabel(dxSpreadSheetDialogText(sdxHyperlinkEditorSelectPlace), FPages[1]));
    FTree = new QTreeWidget(FPages[1]);
    FTree->setHeaderHidden(true);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(FTree);
  }
  // Kind 2: the address and the subject.
  FPages[2] = new QWidget(this);
  {
    auto* layout = new QGridLayout(FPages[2]);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(dxSpreadSheetDialogText(sdxHyperlinkEditorEmailAddress), FPages[2]), 0, 0);
    FEMail = new QLineEdit(FPages[2]);
    layout->addWidget(FEMail, 0, 1);
    layout->addWidget(new QLabel(dxSpreadSheetDialogText(sdxHyperlinkEditorSubject), FPages[2]), 1, 0);
    FSubject = new QLineEdit(FPages[2]);
    layout->addWidget(FSubject, 1, 1);
  }
  for (QWidget* page : FPages) body->addWidget(page);

  auto* tip = new QGridLayout;
  tip->addWidget(new QLabel(dxSpreadSheetDialogText(sdxHyperlinkEditorScreenTip), this), 0, 0);
  FScreenTip = new QLineEdit(this);
  tip->addWidget(FScreenTip, 0, 1);
  body->addLayout(tip);

  auto* buttons = new QHBoxLayout;
  FRemove = new QPushButton(dxSpreadSheetDialogText(sdxHyperlinkEditorRemoveLink), this);
  FRemove->setVisible(FState->IsEditing());
  buttons->addWidget(FRemove);
  buttons->addStretch();
  FOK = new QPushButton(dxSpreadSheetDialogText(sdxHyperlinkEditorOK), this);
  FOK->setDefault(true);
  auto* cancel = new QPushButton(dxSpreadSheetDialogText(sdxHyperlinkEditorCancel), this);
  buttons->addWidget(FOK);
  buttons->addWidget(cancel);
  body->addLayout(buttons);
  root->addLayout(body, 1);
  connect(FOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FRemove, &QPushButton::clicked, this, [this] { done(kRemoveLink); });

  // The place tree, with each item knowing its node of the state.
  QTreeWidgetItem* parent = nullptr;
  const auto& nodes = FState->PlaceNodes();
  for (int32_t i = 0; i < static_cast<int32_t>(nodes.size()); ++i) {
    QTreeWidgetItem* item = nodes[i].Level == 0 ? new QTreeWidgetItem(FTree) : new QTreeWidgetItem(parent);
    item->setText(0, dxSpreadSheetDialogString(nodes[i].Text));
    item->setData(0, kNodeRole, i);
    if (nodes[i].Level == 0) parent = item;
  }
  FTree->expandAll();

  // Every edit goes to the state, which may answer with a prefix and a caret shift.
  connect(FAddress, &QLineEdit::textEdited, this, [this](const QString& AText) {
    const int shift = FState->SetAddress(dxSpreadSheetDialogFromQString(AText));
    SetTextKeepingCaret(*FAddress, FState->Address(), shift);
    Refresh();
  });
  auto mail = [this] {
    const int shift = FState->SetEMail(dxSpreadSheetDialogFromQString(FEMail->text()));
    SetTextKeepingCaret(*FEMail, FState->EMail(), shift);
    Refresh();
  };
  connect(FEMail, &QLineEdit::textEdited, this, mail);
  connect(FEMail, &QLineEdit::editingFinished, this, mail);
  connect(FSubject, &QLineEdit::textEdited, this, [this](const QString& AText) {
    FState->SetSubject(dxSpreadSheetDialogFromQString(AText));
    Refresh();
  });
  connect(FCellRef, &QLineEdit::textEdited, this, [this](const QString& AText) {
    FState->SetCellReference(dxSpreadSheetDialogFromQString(AText));
    Refresh();
  });
  connect(FDisplayText, &QLineEdit::textEdited, this, [this](const QString& AText) {
    FState->SetDisplayText(dxSpreadSheetDialogFromQString(AText));
    Refresh();
  });
  connect(FScreenTip, &QLineEdit::textEdited, this,
          [this](const QString& AText) { FState->SetScreenTip(dxSpreadSheetDialogFromQString(AText)); });
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* AItem, QTreeWidgetItem*) {
    if (FRefreshing) return;
    FState->SelectNode(AItem != nullptr ? AItem->data(0, kNodeRole).toInt() : -1);
    Refresh();
  });

  FScreenTip->setText(dxSpreadSheetDialogString(FState->ScreenTip()));
  FAddress->setText(dxSpreadSheetDialogString(FState->Address()));
  FCellRef->setText(dxSpreadSheetDialogString(FState->CellReference()));
  FEMail->setText(dxSpreadSheetDialogString(FState->EMail()));
  FSubject->setText(dxSpreadSheetDialogString(FState->Subject()));
  SetPage(FState->ActivePage());
}

TdxSpreadSheetEditHyperlinkDialogForm::~TdxSpreadSheetEditHyperlinkDialogForm() = default;

void TdxSpreadSheetEditHyperlinkDialogForm::SetPage(int32_t APage) {
  FState->SetActivePage(static_cast<TdxSpreadSheetHyperlinkEditState::TPage>(APage));
  const int32_t page = FState->ActivePage();
  for (int32_t i = 0; i < 3; ++i) {
    FPages[static_cast<size_t>(i)]->setVisible(i == page);
    QToolButton* tile = FTiles[static_cast<size_t>(i)];
    tile->setChecked(i == page);
    QFont font = tile->font();
    font.setUnderline(i == page);
    tile->setFont(font);
  }
  QWidget* focus = page == 1 ? static_cast<QWidget*>(FCellRef) : page == 2 ? FEMail : FAddress;
  focus->setFocus();
  Refresh();
}

void TdxSpreadSheetEditHyperlinkDialogForm::Refresh() {
  FRefreshing = true;
  FDisplayTextLabel->setVisible(FState->DisplayTextVisible());
  FDisplayText->setVisible(FState->DisplayTextVisible());
  FDisplayText->setEnabled(FState->DisplayTextEnabled());
  SetTextKeepingCaret(*FDisplayText, FState->DisplayText());
  for (QTreeWidgetItemIterator it(FTree); *it != nullptr; ++it)
    if ((*it)->data(0, kNodeRole).toInt() == FState->SelectedNode() && FTree->currentItem() != *it)
      FTree->setCurrentItem(*it);
  FOK->setEnabled(FState->CanSave());
  FRefreshing = false;
}

void TdxSpreadSheetEditHyperlinkDialogForm::Browse() {
  const QString file = QFileDialog::getOpenFileName(this, QString(), FAddress->text());
  if (file.isEmpty()) return;
  FAddress->setText(file);
  FState->SetAddress(dxSpreadSheetDialogFromQString(file));
  Refresh();
}

void TdxSpreadSheetEditHyperlinkDialogForm::Apply(int AResult) {
  if (AResult == QDialog::Accepted)
    FState->Save();
  else if (AResult == kRemoveLink)
    FState->Remove();
}

void ShowEditHyperlinkDialog(TdxSpreadSheetTableView& ASheet, TdxSpreadSheetHyperlink* AHyperlink,
                             QWidget* AOwner) {
  TdxSpreadSheetEditHyperlinkDialogForm form(ASheet, AHyperlink, AOwner);
  form.Apply(form.exec());
}
