/*
 * Offers underline types in a combo box whose items are painted as sample lines instead of names.
 * SetUnderlineRepository must run before Subscribe, which fills the box from the collected types
 * and hands the repository to the item delegate. The delegate paints each row through
 * DrawUnderlineItemCore, or as text when there is no pattern to draw. UnderlineType and
 * SetUnderlineType translate between the current row and the type stored in its item data.
 */
#include "richedit/dialogs/qt/UnderlinePainter.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

#include "richedit/dialogs/FontFormController.h"
#include "richedit/dialogs/qt/DialogForm.h"
#include "richedit/layout/paint/PatternLinePainter.h"
#include "richedit/model/formatting/PatternLine.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/view/qt/ScreenPainter.h"

namespace {

// Pattern lengths stay in pixels: the sample is drawn at the screen's own scale.
class TdxScreenCharacterLinePainterParameters : public TdxPatternLinePainterParameters {
 public:
  float PixelsToLayoutUnits(float AValue, float) const override { return AValue; }
};

// Built once, on first use. The lambda lets Initialize run on a mutable object before the result
// becomes const.
const TdxScreenCharacterLinePainterParameters& ScreenParameters() {
  static const TdxScreenCharacterLinePainterParameters parameters = [] {
    TdxScreenCharacterLinePainterParameters result;
    result.Initialize(96);
    return result;
  }();
  return parameters;
}

// Both conversions return their input, so lengths and positions given to this painter are already
// pixels: 5 stays 5.
class TdxScreenCharacterLinePainter : public TdxPatternLinePainter {
 public:
  using TdxPatternLinePainter::TdxPatternLinePainter;
  const TdxPatternLinePainterParameters& GetParameters() const override { return ScreenParameters(); }
  float ToPixels(float AValue, float) const override { return AValue; }
  float ToLayoutUnits(float AValue, float) const override { return AValue; }
};

// Must stay Qt::UserRole, because that is where QComboBox::addItem stores the data argument passed
// in Subscribe.
constexpr int kUnderlineTypeRole = Qt::UserRole;

// The repository is not owned and has to outlive the delegate, which reads it at every paint.
class TdxUnderlineItemDelegate : public QStyledItemDelegate {
 public:
  TdxUnderlineItemDelegate(QObject* AParent, const TdxUnderlineRepository* ARepository)
      : QStyledItemDelegate(AParent), FRepository(ARepository) {}

  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
             const QModelIndex& AIndex) const override {
    const auto type = static_cast<TdxRichEditUnderlineType>(AIndex.data(kUnderlineTypeRole).toInt());
    const bool selected = AOption.state & QStyle::State_Selected;
    APainter->fillRect(AOption.rect, selected ? AOption.palette.highlight() : AOption.palette.base());
    const QColor text = selected ? AOption.palette.highlightedText().color() : AOption.palette.text().color();
    TdxUnderline* pattern = FRepository ? FRepository->GetPatternLineByType(type) : nullptr;
    // None and types without a pattern show their name, so the row does not look blank.
    if (type == TdxRichEditUnderlineType::None || pattern == nullptr) {
      APainter->setPen(text);
      APainter->drawText(AOption.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         AIndex.data(Qt::DisplayRole).toString());
      return;
    }
    // Packs the text colour as opaque ARGB: red 255, green 128, blue 0 gives 0xFFFF8000.
    const TdxAlphaColor color = 0xFF000000u | (static_cast<uint32_t>(text.red()) << 16) |
                                (static_cast<uint32_t>(text.green()) << 8) |
                                static_cast<uint32_t>(text.blue());
    TdxUnderlinePainterHelper::DrawUnderlineItemCore(*pattern, *APainter, AOption.rect, color,
                                                     TdxUnderlinePainterHelper::IsThick(type) ? 2 : 1, 3);
  }
  QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    QSize size = QStyledItemDelegate::sizeHint(AOption, AIndex);
    // Raises low rows to 15 pixels to leave room for the sample: 12 becomes 15, while 20 stays.
    size.setHeight(std::max(size.height(), 15));
    return size;
  }

 private:
  const TdxUnderlineRepository* FRepository;
};

}  // namespace

// Types not listed here, None included, count as thin, so the delegate draws them with thickness 1
// instead of 2.
bool TdxUnderlinePainterHelper::IsThick(TdxRichEditUnderlineType AType) {
  using U = TdxRichEditUnderlineType;
  return AType == U::ThickSingle || AType == U::ThickDotted || AType == U::ThickDashed ||
         AType == U::ThickDashDotted || AType == U::ThickDashDotDotted || AType == U::ThickLongDashed ||
         AType == U::HeavyWave;
}

// Keeps the order of UnderlineStyleEntries. A null repository leaves the list empty, without even
// None. A box that is already filled keeps its items and its delegate's old repository until
// Subscribe is called again.
void TdxUnderlinePainterHelper::SetUnderlineRepository(const TdxUnderlineRepository* ARepository) {
  FRepository = ARepository;
  FItems.clear();
  if (FRepository == nullptr) return;
  for (const TdxRichEditUnderlineType type : UnderlineStyleEntries())
    if (type == TdxRichEditUnderlineType::None || FRepository->GetPatternLineByType(type) != nullptr)
      FItems.push_back(type);
}

void TdxUnderlinePainterHelper::Subscribe(QComboBox* AComboBox) {
  FComboBox = AComboBox;
  AComboBox->clear();
  for (const TdxRichEditUnderlineType type : FItems)
    AComboBox->addItem(ToQString(UnderlineTypeName(type)), static_cast<int>(type));
  // Parented to the box, because Qt item views do not take ownership of a delegate.
  auto* delegate = new TdxUnderlineItemDelegate(AComboBox, FRepository);
  AComboBox->setItemDelegate(delegate);
  AComboBox->view()->setItemDelegate(delegate);
}

// Empty when no box is subscribed or no row is current.
std::optional<TdxRichEditUnderlineType> TdxUnderlinePainterHelper::UnderlineType() const {
  if (FComboBox == nullptr || FComboBox->currentIndex() < 0) return std::nullopt;
  return static_cast<TdxRichEditUnderlineType>(FComboBox->currentData(kUnderlineTypeRole).toInt());
}

// An empty value, or a type the box does not list, gives index -1 and clears the selection. A
// changed index emits the box's currentIndexChanged signal as a user's choice would.
void TdxUnderlinePainterHelper::SetUnderlineType(std::optional<TdxRichEditUnderlineType> AValue) {
  if (FComboBox == nullptr) return;
  int index = -1;
  if (AValue)
    for (int i = 0; i < FComboBox->count(); ++i)
      if (FComboBox->itemData(i, kUnderlineTypeRole).toInt() == static_cast<int>(*AValue)) index = i;
  FComboBox->setCurrentIndex(index);
}

// Insets each side by 2 pixels: a 100 x 15 rectangle at 0, 0 becomes 96 x 11 at 2, 2.
QRectF TdxUnderlinePainterHelper::CalcClipBounds(const QRect& ABounds) {
  return QRectF(ABounds.left() + 2, ABounds.top() + 2, ABounds.width() - 4, ABounds.height() - 4);
}

void TdxUnderlinePainterHelper::DrawUnderlineItemCore(TdxUnderline& APattern, QPainter& APainter,
                                                      const QRect& ABounds, TdxAlphaColor AForeColor,
                                                      int AThickness, int) {
  APainter.save();
  // Intersecting keeps any clip the item view has already set.
  APainter.setClipRect(CalcClipBounds(ABounds), Qt::IntersectClip);
  // QRect::right() is the last pixel inside, left + width - 1, so 1 is added to get the outer
  // edge.
  TRect line = APattern.CalcLineBounds(
      TRect{ABounds.left(), ABounds.top(), ABounds.right() + 1, ABounds.top() + AThickness}, 1);
  const int height = line.Bottom - line.Top;
  // Centres the line whatever offset CalcLineBounds gave it. With bounds at top 20, height 15, and
  // a line from 23 to 24, dy is 7 - 3 = 4 and the line moves to 27 to 28.
  const int dy = (ABounds.height() - height) / 2 + (ABounds.top() - line.Top);
  line.Top += dy;
  line.Bottom += dy;
  // A line of no height would leave nothing to fill, so it gets the requested thickness downwards
  // from the centre.
  if (line.Bottom == line.Top) line.Bottom = line.Top + AThickness;
  {
    // The inner block destroys the wrapping painter before restore() puts back the state of
    // APainter.
    TdxRichEditQtPainter painter(APainter, 96);
    TdxDocumentLayoutUnitPixelsConverter converter(96);
    TdxScreenCharacterLinePainter linePainter(&painter, &converter);
    const TRectF bounds{static_cast<float>(line.Left), static_cast<float>(line.Top),
                        static_cast<float>(line.Right), static_cast<float>(line.Bottom)};
    APattern.Draw(linePainter, bounds, AForeColor);
  }
  APainter.restore();
}
