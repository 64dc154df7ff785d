#include "platform/graphics/FormattedText.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/QtCanvas.h"

namespace platform {

namespace {

constexpr double kFormattedTextPixelsPerInch = 96;

QFont FormattedRunFont(const FormattedTextCharacterProperties& AProperties) {
  QFont font(QString::fromStdU16String(AProperties.FontName));
  double size = AProperties.FontSize;
  // Super- and subscript are drawn smaller, as word processors do.
  if (AProperties.Script != FormattedTextScript::Normal) size *= 2.0 / 3.0;
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * kFormattedTextPixelsPerInch / 72))));
  font.setBold(AProperties.Bold);
  font.setItalic(AProperties.Italic);
  font.setUnderline(AProperties.Underline);
  font.setStrikeOut(AProperties.StrikeOut);
  return font;
}

QColor FormattedRunColor(uint32_t AColor) {
  if ((AColor >> 24) == 0) return QColor(Qt::black);
  return QColor((AColor >> 16) & 0xFF, (AColor >> 8) & 0xFF, AColor & 0xFF);
}

// One layout per line of the text; each line laid out within AWidth.
struct LaidOutText {
  std::vector<std::unique_ptr<QTextLayout>> Layouts;
  TSize Size;
};

LaidOutText LayOutFormattedText(const FormattedText& AText, int32_t AWidth, bool AWordWrap) {
  LaidOutText result;
  const QString text = QString::fromStdU16String(AText.Text);
  const QFont base = AText.Runs.empty() ? QFont() : FormattedRunFont(AText.Runs.front().Properties);
  double y = 0;
  double width = 0;
  qsizetype lineStart = 0;
  while (lineStart <= text.size()) {
    qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
    if (lineEnd < 0) lineEnd = text.size();
    auto layout = std::make_unique<QTextLayout>(text.mid(lineStart, lineEnd - lineStart), base);
    QList<QTextLayout::FormatRange> formats;
    for (const FormattedTextRun& run : AText.Runs) {
      const qsizetype from = std::max<qsizetype>(run.Start, lineStart);
      const qsizetype to = std::min<qsizetype>(run.Start + run.Length, lineEnd);
      if (from >= to) continue;
      QTextLayout::FormatRange range;
      range.start = static_cast<int>(from - lineStart);
      range.length = static_cast<int>(to - from);
      range.format.setFont(FormattedRunFont(run.Properties));
      range.format.setForeground(FormattedRunColor(run.Properties.Color));
      if (run.Properties.Script == FormattedTextScript::Superscript)
        range.format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
      else if (run.Properties.Script == FormattedTextScript::Subscript)
        range.format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
      formats.append(range);
    }
    layout->setFormats(formats);
    QTextOption option;
    option.setWrapMode(AWordWrap && AWidth > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
      if (AWordWrap && AWidth > 0)
        line.setLineWidth(AWidth);
      else
        line.setNumColumns(static_cast<int>(layout->text().size()) + 1);
      line.setPosition(QPointF(0, y));
      y += line.height();
      width = std::max(width, line.naturalTextWidth());
    }
    layout->endLayout();
    result.Layouts.push_back(std::move(layout));
    lineStart = lineEnd + 1;
  }
  result.Size = {static_cast<int32_t>(std::ceil(width)), static_cast<int32_t>(std::ceil(y))};
  return result;
}

}  // namespace

void FormattedText::Normalize(const FormattedTextCharacterProperties& ADefault) {
  const auto length = static_cast<int32_t>(Text.size());
  std::vector<FormattedTextRun> runs;
  int32_t position = 0;
  auto append = [&](int32_t AStart, int32_t AEnd, const FormattedTextCharacterProperties& AProperties) {
    if (AEnd <= AStart) return;
    if (!runs.empty() && runs.back().Properties == AProperties &&
        runs.back().Start + runs.back().Length == AStart)
      runs.back().Length += AEnd - AStart;
    else
      runs.push_back({AStart, AEnd - AStart, AProperties});
  };
  std::vector<FormattedTextRun> sorted = Runs;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const FormattedTextRun& A, const FormattedTextRun& B) { return A.Start < B.Start; });
  for (const FormattedTextRun& run : sorted) {
    const int32_t start = std::clamp(run.Start, 0, length);
    const int32_t end = static_cast<int32_t>(std::clamp<int64_t>(int64_t{run.Start} + run.Length, 0, length));
    if (start > position) append(position, start, ADefault);
    append(std::max(start, position), end, run.Properties);
    position = std::max(position, end);
  }
  append(position, length, ADefault);
  Runs = std::move(runs);
}

bool FormattedText::HasFormatting(const FormattedTextCharacterProperties& ADefault) const {
  return std::any_of(Runs.begin(), Runs.end(), [&](const FormattedTextRun& ARun) {
    return ARun.Length > 0 && !(ARun.Properties == ADefault);
  });
}

TSize FormattedText::Measure(int32_t AWidth, bool AWordWrap) const {
  return LayOutFormattedText(*this, AWidth, AWordWrap).Size;
}

void FormattedText::Draw(Canvas& ACanvas, const TRect& ABounds, bool AWordWrap) const {
  auto* canvas = dynamic_cast<QtCanvas*>(&ACanvas);
  if (canvas == nullptr) {
    for (const FormattedTextRun& run : Runs)
      ACanvas.DrawString(Text.substr(static_cast<size_t>(run.Start), static_cast<size_t>(run.Length)),
                         run.Properties.FontName, static_cast<float>(run.Properties.FontSize),
                         run.Properties.Color, ABounds);
    return;
  }
  const LaidOutText laidOut = LayOutFormattedText(*this, ABounds.Width(), AWordWrap);
  QPainter& painter = canvas->Graphics().Painter();
  painter.save();
  painter.setClipRect(QRect(ABounds.Left, ABounds.Top, ABounds.Width(), ABounds.Height()), Qt::IntersectClip);
  for (const auto& layout : laidOut.Layouts) layout->draw(&painter, QPointF(ABounds.Left, ABounds.Top));
  painter.restore();
}

}  // namespace platform
