#pragma once

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

#include "platform/core/String.h"

// Pictures drawn on a 16 by 16 grid for the ribbon items the toolkit's style has none for, so that
// a program's small items can show as pictures alone and its groups keep to their width.
namespace dxglyphs {

inline const QColor kInk(0x30, 0x30, 0x30);
inline const QColor kAccent(0x20, 0x60, 0xC0);

// A picture drawn on the grid, drawn anew for every size and screen scale it is shown at.
QIcon Drawn(const std::function<void(QPainter&)>& APaint);
void Letter(QPainter& APainter, const QString& AText, const QRectF& ABox, int APixelSize, bool ABold,
            bool AItalic);
// Lines of text: each of AWidths long, placed by AAlign (left, centre or right) within x 2..14.
void TextLines(QPainter& APainter, const std::vector<int>& AWidths, Qt::Alignment AAlign, int ATop = 3,
               int AStep = 3);
void Triangle(QPainter& APainter, const QPointF& A, const QPointF& B, const QPointF& C, const QColor& AColor);
// A small sheet of two by two cells in the box's top left.
void Cells(QPainter& APainter);
// A sheet of paper with its corner folded, ABox its outline.
void Page(QPainter& APainter, const QRectF& ABox);
// A speech bubble over the box's upper part, its tail at the bottom left.
void Bubble(QPainter& APainter, const QColor& AFill);
// A magnifying glass: its lens at the box's upper left, its handle down to the right.
void Magnifier(QPainter& APainter);
// A padlock in the box's lower right.
void Lock(QPainter& APainter);
// A small arrow of the accent colour from A to B.
void Arrow(QPainter& APainter, const QPointF& A, const QPointF& B);

}  // namespace dxglyphs

// The pictures of the text-formatting items both programs show (font size steps, bold, italic,
// underline, strikeout, scripts, alignments, lists, formatting marks), by the item's image name
// ("Format\\Bold.png"); a null icon for any other name.
QIcon dxFormattingGlyph(const String& AImageName);
