/*
 * Draws small sample pictures of numbering lists and offers them in a list widget to choose from.
 * TdxNumberingListGallery::InitializeControl rebuilds the rows and FLists together, and
 * PaintNumberingListPreview paints each row's icon once, so a list that changes later keeps its
 * old picture until the gallery is filled again. Selection goes through the row number: ListAt
 * turns a row into a list, and SetSelectedAbstractList searches FLists for the row.
 */
#include "richedit/dialogs/qt/NumberingListPreview.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "richedit/dialogs/qt/DialogForm.h"
#include "richedit/model/formatting/NumberingListHelper.h"

namespace {

constexpr int kPreviewMargin = 8;
constexpr int kLevelStep = 20;  // pixels an outline level steps right

// The number (or bullet) a line of the preview shows: level ALevel at its start plus AOccurrence,
// the other levels at their starts.
QString LineNumberText(const TdxAbstractNumberingList& AList, int32_t ALevel, int32_t AOccurrence) {
  const TdxListLevelCollection& levels = AList.Levels();
  // An impossible level gives an empty text, so counters is never indexed out of range below.
  if (ALevel < 0 || ALevel >= levels.Count()) return QString();
  TdxNumberingListCounters counters;
  // The formatter receives a counter for each level, since a format may show the numbers of other
  // levels too.
  for (int32_t i = 0; i < levels.Count(); ++i)
    counters.push_back(levels.GetItem(i)->ListLevelProperties()->Start());
  // A level that starts at 1 shows 1, 2, 3, 4 for occurrences 0 to 3.
  counters[ALevel] += AOccurrence;
  const String& format = levels.GetItem(ALevel)->ListLevelProperties()->DisplayFormatString();
  return ToQString(TdxNumberingListHelper::FormatNumberText(format, counters, levels, false));
}

QString LevelFontName(const TdxAbstractNumberingList& AList, int32_t ALevel) {
  // A level that is not a TdxListLevel has no font name to give; the empty result leaves the
  // default font in use.
  auto* level = dynamic_cast<TdxListLevel*>(AList.Levels().GetItem(ALevel));
  return level ? ToQString(level->FontName()) : QString();
}

}  // namespace

QImage PaintNumberingListPreview(const TdxAbstractNumberingList* AList, TdxRichEditNumberingType AType,
                                 int32_t ALevelIndex, QSize ASize, const QString& ANoneText) {
  QImage image(ASize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(13);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QRect inner = image.rect().adjusted(kPreviewMargin, kPreviewMargin, -kPreviewMargin, -kPreviewMargin);
  if (AList == nullptr || AList->Levels().Count() == 0) {
    painter.drawText(inner, Qt::AlignCenter, ANoneText);
    return image;
  }
  // A 120 pixel item leaves 104 inside the margins, so each line is 26 high.
  const int lineHeight = inner.height() / 4;
  const QColor bar(160, 160, 160);  // the grey of a button's shadow
  // Counts how often each level has been drawn, so that repeated lines of one level go on
  // counting.
  std::vector<int32_t> counts(static_cast<size_t>(AList->Levels().Count()), 0);
  for (int line = 0; line < 4; ++line) {
    int32_t level = std::clamp(ALevelIndex, 0, AList->Levels().Count() - 1);
    int shift = 0;
    if (AType == TdxRichEditNumberingType::MultiLevel) {
      // The level is capped at the last one: a list of two levels draws 0, 1, 1, 0, and its third
      // line shows the second number of level 1.
      level = line < 3 ? std::min(line, AList->Levels().Count() - 1) : 0;
      shift = line < 3 ? level * kLevelStep : 0;
    }
    const QString number = LineNumberText(*AList, level, counts[static_cast<size_t>(level)]++);
    QFont numberFont = font;
    const QString fontName = LevelFontName(*AList, level);
    if (!fontName.isEmpty() && AType == TdxRichEditNumberingType::Bullet) numberFont.setFamily(fontName);
    painter.setFont(numberFont);
    const int top = inner.top() + line * lineHeight;
    const QRect numberRect(inner.left() + shift, top, inner.width() - shift, lineHeight);
    painter.drawText(numberRect, Qt::AlignLeft | Qt::AlignVCenter, number);
    // The bar starts 6 pixels after the number but at least 24 from its left edge: a number 10
    // wide gives 24, one 30 wide gives 36. Short numbers therefore keep their bars aligned.
    const int textLeft =
        inner.left() + shift + std::max(QFontMetrics(numberFont).horizontalAdvance(number) + 6, 24);
    const int middle = top + lineHeight / 2;
    if (textLeft < inner.right())
      painter.fillRect(QRect(textLeft, middle - 2, inner.right() - textLeft, 4), bar);
  }
  return image;
}

// TdxNumberingListGallery

TdxNumberingListGallery::TdxNumberingListGallery(QWidget* AParent, TdxRichEditNumberingType AType)
    : QListWidget(AParent), FType(AType) {
  setViewMode(QListView::IconMode);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setWrapping(true);
  setUniformItemSizes(true);
  setIconSize(ItemSize());
  setSpacing(6);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Four items to a row, two rows in sight.
  setMinimumSize(4 * (ItemSize().width() + 14) + 20, 2 * (ItemSize().height() + 14) + 8);
}

void TdxNumberingListGallery::InitializeControl(TdxAbstractNumberingList* ANoneList,
                                                const std::vector<TdxAbstractNumberingList*>& ALists,
                                                int32_t ALevelIndex, const QString& ANoneText) {
  // Only the lower bound is handled here; the painter clamps the level to each list's own count.
  const int32_t level = ALevelIndex < 0 ? 0 : ALevelIndex;
  clear();
  FLists.clear();
  FLists.push_back(ANoneList);
  for (TdxAbstractNumberingList* list : ALists) FLists.push_back(list);
  for (size_t i = 0; i < FLists.size(); ++i) {
    // Row 0 is painted from null, so it shows ANoneText even when ANoneList is a real list.
    const QImage image =
        PaintNumberingListPreview(i == 0 ? nullptr : FLists[i], FType, level, ItemSize(), ANoneText);
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(image)), QString(), this);
    // The data is the index into FLists, not a pointer.
    item->setData(Qt::UserRole, static_cast<int>(i));
    item->setToolTip(i == 0 ? ANoneText : QString());
    item->setSizeHint(ItemSize() + QSize(8, 8));
  }
}

TdxAbstractNumberingList* TdxNumberingListGallery::ListAt(int32_t ARow) const {
  // Null has two meanings: a row out of range, such as -1 when nothing is current, or a null
  // ANoneList in row 0.
  return ARow >= 0 && ARow < static_cast<int32_t>(FLists.size()) ? FLists[static_cast<size_t>(ARow)]
                                                                 : nullptr;
}

TdxAbstractNumberingList* TdxNumberingListGallery::SelectedAbstractList() const {
  return ListAt(currentRow());
}

void TdxNumberingListGallery::SetSelectedAbstractList(const TdxAbstractNumberingList* AList) {
  for (size_t i = 0; AList != nullptr && i < FLists.size(); ++i) {
    // Row 0 matches by pointer only, so a list that merely equals ANoneList does not select it.
    // Later rows are dereferenced, so ALists must hold no null.
    if (FLists[i] == AList || (i > 0 && FLists[i]->IsEqual(*AList))) {
      setCurrentRow(static_cast<int>(i));
      return;
    }
  }
  setCurrentRow(-1);
}
