#pragma once

#include <QFont>
#include <QRawFont>
#include <QWidget>
#include <functional>
#include <vector>

// A grid of the characters of one font: arrows, Home and End move the selection, a click selects,
// a double click (or Enter) picks. Codes are UTF-16 units; only characters the font has appear.
class TdxSymbolGrid : public QWidget {
 public:
  explicit TdxSymbolGrid(QWidget* AParent = nullptr);

  QString FontName() const { return FFontName; }
  // Shows the characters of the font; the selection keeps its place in the grid.
  void SetFontName(const QString& AName);
  char16_t SelectedCharacter() const;
  // Selects the character when the font has it; otherwise the selection stays.
  void SetSelectedCharacter(char16_t ACharacter);
  bool ContainsCharacter(int ACode) const;
  int CharacterCount() const { return static_cast<int>(FCharacters.size()); }
  int SelectedIndex() const { return FSelectedIndex; }

  std::function<void()> OnSelectionChanged;
  std::function<void()> OnPicked;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;

 private:
  void Select(int AIndex);
  int IndexAt(const QPoint& APoint) const;
  int VisibleRows() const;
  void EnsureVisible();

  static constexpr int Columns = 16;
  static constexpr int CellSize = 26;
  QString FFontName;
  QFont FFont;
  std::vector<char16_t> FCharacters;
  int FSelectedIndex = -1;
  int FTopRow = 0;
};
