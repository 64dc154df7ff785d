#include "platform/ui/qt/ColorEdit.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

TdxColorEdit::TdxColorEdit(QWidget* AParent)
    : QWidget(AParent), FColorButton(new QPushButton(this)), FAutoButton(new QToolButton(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(FColorButton, 1);
  layout->addWidget(FAutoButton);
  FColorButton->setMinimumWidth(80);
  FColorButton->setAutoDefault(false);
  FAutoButton->setText(QStringLiteral("Auto"));
  FAutoButton->setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(FColorButton);
  ChooseColor = [this](const QColor& ACurrent) -> std::optional<QColor> {
    const QColor color = QColorDialog::getColor(ACurrent, this);
    if (!color.isValid()) return std::nullopt;
    return color;
  };
  connect(FColorButton, &QPushButton::clicked, this, [this] {
    if (!ChooseColor) return;
    const std::optional<QColor> color = ChooseColor(FColor.value_or(Qt::black));
    if (!color) return;
    FColor = color;
    UpdateSwatch();
    if (OnColorChanged) OnColorChanged();
  });
  connect(FAutoButton, &QToolButton::clicked, this, [this] {
    FColor.reset();
    UpdateSwatch();
    if (OnColorChanged) OnColorChanged();
  });
  UpdateSwatch();
}

void TdxColorEdit::SetColor(std::optional<QColor> AColor) {
  FColor = AColor;
  UpdateSwatch();
}

void TdxColorEdit::SetAutoCaption(const QString& ACaption) { FAutoButton->setText(ACaption); }

void TdxColorEdit::UpdateSwatch() {
  QPixmap swatch(48, 12);
  swatch.fill(FColor.value_or(QColor(0, 0, 0, 0)));
  FColorButton->setIcon(QIcon(swatch));
  FColorButton->setIconSize(swatch.size());
  FColorButton->setText(FColor ? FColor->name() : QString());
}
