#include "platform/ui/qt/RibbonGallery.h"

namespace {

constexpr int kDescriptionRole = Qt::UserRole + 1;
constexpr int kHintRole = Qt::UserRole + 2;
constexpr int kCheckedRole = Qt::UserRole + 3;

}  // namespace

TdxRibbonGalleryGroup::TdxRibbonGalleryGroup(QWidget* AParent) : QListWidget(AParent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(true);
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* AItem) { ClickItem(row(AItem)); });
}

void TdxRibbonGalleryGroup::SetItems(const std::vector<TdxRibbonGalleryItem>& AItems) {
  clear();
  for (const TdxRibbonGalleryItem& item : AItems) {
    const QString caption = QString::fromStdU16String(item.Caption);
    const QString description = QString::fromStdU16String(item.Description);
    auto* entry = new QListWidgetItem(
        description.isEmpty() ? caption : caption + QLatin1Char('\n') + description, this);
    entry->setData(Qt::UserRole, caption);
    entry->setData(kDescriptionRole, description);
    entry->setData(kHintRole, QString::fromStdU16String(item.Hint));
    entry->setData(kCheckedRole, item.Checked);
    entry->setToolTip(QString::fromStdU16String(item.Hint));
    if (item.Checked) setCurrentItem(entry);
  }
}

TdxRibbonGalleryItem TdxRibbonGalleryGroup::Item(int AIndex) const {
  const QListWidgetItem* entry = item(AIndex);
  if (entry == nullptr) return {};
  return {entry->data(Qt::UserRole).toString().toStdU16String(),
          entry->data(kDescriptionRole).toString().toStdU16String(),
          entry->data(kHintRole).toString().toStdU16String(), entry->data(kCheckedRole).toBool()};
}

int TdxRibbonGalleryGroup::CheckedIndex() const {
  for (int i = 0; i < count(); ++i)
    if (item(i)->data(kCheckedRole).toBool()) return i;
  return -1;
}

void TdxRibbonGalleryGroup::SetCheckedIndex(int AIndex) {
  for (int i = 0; i < count(); ++i) item(i)->setData(kCheckedRole, i == AIndex);
  if (AIndex >= 0 && AIndex < count()) setCurrentRow(AIndex);
}

void TdxRibbonGalleryGroup::ClickItem(int AIndex) {
  if (AIndex < 0 || AIndex >= count()) return;
  if (OnItemClick) OnItemClick(AIndex, Item(AIndex));
}
