#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class QPushButton;
class QToolButton;

// A colour chooser with an "Auto" button beside it: no colour (Auto) means the colour is left
// as it is. The swatch button opens the toolkit's colour dialog.
class TdxColorEdit : public QWidget {
 public:
  explicit TdxColorEdit(QWidget* AParent = nullptr);

  std::optional<QColor> Color() const { return FColor; }
  // Shows the colour (none: an empty swatch) without raising OnColorChanged.
  void SetColor(std::optional<QColor> AColor);
  void SetAutoCaption(const QString& ACaption);
  QPushButton* ColorButton() const { return FColorButton; }
  QToolButton* AutoButton() const { return FAutoButton; }

  // Raised when the user chose a colour or Auto.
  std::function<void()> OnColorChanged;
  // Asks for a colour; the toolkit's colour dialog unless replaced (tests replace it).
  std::function<std::optional<QColor>(const QColor& ACurrent)> ChooseColor;

 private:
  void UpdateSwatch();

  QPushButton* FColorButton;
  QToolButton* FAutoButton;
  std::optional<QColor> FColor;
};
