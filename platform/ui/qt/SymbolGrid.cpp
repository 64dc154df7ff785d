#include "platform/ui/qt/SymbolGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

TdxSymbolGrid::TdxSymbolGrid(QWidget* AParent) : QWidget(AParent) {
  setFocusPolicy(Qt::StrongFocus);
  SetFontName(QString());
}

QSize TdxSymbolGrid::sizeHint() const { return QSize(Columns * CellSize + 1, 8 * CellSize + 1); }

void TdxSymbolGrid::SetFontName(const QString& AName) {
  const int index = FSelectedIndex;
  FFontName = AName;
  FFont = AName.isEmpty() ? font() : QFont(AName);
  FFont.setPointSize(12);
  const QRawFont raw = QRawFont::fromFont(FFont);
  FCharacters.clear();
  // The basic plane without controls and surrogates: what one UTF-16 unit can show.
  for (int code = 32; code <= 0xFFFD; ++code) {
    if (code >= 0x7F && code < 0xA0) continue;
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    if (raw.isValid() && !raw.supportsCharacter(static_cast<char32_t>(code))) continue;
    if (!raw.isValid() && code > 0xFF) break;
    FCharacters.push_back(static_cast<char16_t>(code));
  }
  FSelectedIndex = FCharacters.empty() ? -1 : std::clamp(index < 0 ? 0 : index, 0, CharacterCount() - 1);
  FTopRow = 0;
  EnsureVisible();
  update();
}

char16_t TdxSymbolGrid::SelectedCharacter() const {
  return FSelectedIndex >= 0 ? FCharacters[static_cast<size_t>(FSelectedIndex)] : u' ';
}

bool TdxSymbolGrid::ContainsCharacter(int ACode) const {
  if (ACode < 0 || ACode > 0xFFFF) return false;
  return std::binary_search(FCharacters.begin(), FCharacters.end(), static_cast<char16_t>(ACode));
}

void TdxSymbolGrid::SetSelectedCharacter(char16_t ACharacter) {
  const auto at = std::lower_bound(FCharacters.begin(), FCharacters.end(), ACharacter);
  if (at == FCharacters.end() || *at != ACharacter) return;
  FSelectedIndex = static_cast<int>(at - FCharacters.begin());
  EnsureVisible();
  update();
}

void TdxSymbolGrid::Select(int AIndex) {
  if (FCharacters.empty()) return;
  AIndex = std::clamp(AIndex, 0, CharacterCount() - 1);
  if (AIndex == FSelectedIndex) return;
  FSelectedIndex = AIndex;
  EnsureVisible();
  update();
  if (OnSelectionChanged) OnSelectionChanged();
}

int TdxSymbolGrid::VisibleRows() const { return std::max(1, height() / CellSize); }

void TdxSymbolGrid::EnsureVisible() {
  if (FSelectedIndex < 0) return;
  const int row = FSelectedIndex / Columns;
  if (row < FTopRow) FTopRow = row;
  if (row >= FTopRow + VisibleRows()) FTopRow = row - VisibleRows() + 1;
}

int TdxSymbolGrid::IndexAt(const QPoint& APoint) const {
  const int column = APoint.x() / CellSize;
  const int row = APoint.y() / CellSize + FTopRow;
  if (column < 0 || column >= Columns || APoint.y() < 0) return -1;
  const int index = row * Columns + column;
  return index < CharacterCount() ? index : -1;
}

void TdxSymbolGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  painter.setFont(FFont);
  const int rows = VisibleRows() + 1;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < Columns; ++c) {
      const int index = (FTopRow + r) * Columns + c;
      if (index >= CharacterCount()) break;
      const QRect cell(c * CellSize, r * CellSize, CellSize, CellSize);
      const bool selected = index == FSelectedIndex;
      if (selected) painter.fillRect(cell, palette().highlight());
      painter.setPen(selected ? palette().highlightedText().color() : palette().text().color());
      painter.drawText(cell, Qt::AlignCenter, QString(QChar(FCharacters[static_cast<size_t>(index)])));
      painter.setPen(palette().mid().color());
      painter.drawRect(cell);
    }
  if (hasFocus()) {
    painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void TdxSymbolGrid::mousePressEvent(QMouseEvent* AEvent) {
  setFocus(Qt::MouseFocusReason);
  const int index = IndexAt(AEvent->position().toPoint());
  if (index >= 0) Select(index);
}

void TdxSymbolGrid::mouseDoubleClickEvent(QMouseEvent* AEvent) {
  const int index = IndexAt(AEvent->position().toPoint());
  if (index < 0) return;
  Select(index);
  if (OnPicked) OnPicked();
}

void TdxSymbolGrid::keyPressEvent(QKeyEvent* AEvent) {
  switch (AEvent->key()) {
    case Qt::Key_Left:
      Select(FSelectedIndex - 1);
      return;
    case Qt::Key_Right:
      Select(FSelectedIndex + 1);
      return;
    case Qt::Key_Up:
      Select(FSelectedIndex - Columns);
      return;
    case Qt::Key_Down:
      Select(FSelectedIndex + Columns);
      return;
    case Qt::Key_PageUp:
      Select(FSelectedIndex - Columns * VisibleRows());
      return;
    case Qt::Key_PageDown:
      Select(FSelectedIndex + Columns * VisibleRows());
      return;
    case Qt::Key_Home:
      Select(0);
      return;
    case Qt::Key_End:
      Select(CharacterCount() - 1);
      return;
    default:
      QWidget::keyPressEvent(AEvent);
  }
}

void TdxSymbolGrid::wheelEvent(QWheelEvent* AEvent) {
  const int rows = (CharacterCount() + Columns - 1) / Columns;
  FTopRow = std::clamp(FTopRow - AEvent->angleDelta().y() / 120 * 3, 0, std::max(0, rows - VisibleRows()));
  update();
}
