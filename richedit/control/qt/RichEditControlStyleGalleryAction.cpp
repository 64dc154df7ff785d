#include "richedit/control/qt/RichEditControlStyleGalleryAction.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <unordered_set>

#include "platform/core/TryFinally.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableStyle.h"

namespace {

// A style as the gallery knows it: its name and type, hashed together.
struct TdxStyleKey {
  String Name;
  int32_t Type = 0;
  bool operator==(const TdxStyleKey&) const = default;
};

struct TdxStyleKeyHash {
  size_t operator()(const TdxStyleKey& AKey) const {
    return std::hash<String>()(AKey.Name) * 31U + static_cast<size_t>(AKey.Type);
  }
};

using TdxStyleKeySet = std::unordered_set<TdxStyleKey, TdxStyleKeyHash>;

// The style an item stands for: its value holds the style's own name, its caption the name the
// user reads (a built-in style's in the user's language).
String ItemStyleName(const TdxCustomGalleryItem& AItem) { return AItem.Value.ToString(); }

TdxStyleKeySet ItemKeys(const TdxCustomGalleryGroup& AGroup) {
  TdxStyleKeySet keys;
  keys.reserve(static_cast<size_t>(AGroup.Count()));
  for (int32_t i = 0; i < AGroup.Count(); ++i)
    keys.insert({ItemStyleName(AGroup.Items(i)), AGroup.Items(i).Tag});
  return keys;
}

// The names of the styles a document still has: deleted styles stay in the collection (their
// indices stay valid) but are gone for the user.
std::unordered_set<String> LiveStyleNames(const TdxStyleCollectionBase& ACollection) {
  std::unordered_set<String> names;
  names.reserve(static_cast<size_t>(ACollection.Count()));
  for (int32_t i = 0; i < ACollection.Count(); ++i)
    if (!ACollection.GetItem(i)->Deleted()) names.insert(ACollection.GetItem(i)->StyleName());
  return names;
}

// The hourglass while items are rebuilt; nested rebuilds change the cursor once.
int32_t gWaitCursorCount = 0;

void ShowWaitCursor() {
  if (gWaitCursorCount++ == 0 && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void HideWaitCursor() {
  if (--gWaitCursorCount == 0 && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
    QApplication::restoreOverrideCursor();
}

QColor ColorOf(TdxAlphaColor AColor, const QColor& AEmpty) {
  return AColor == 0 ? AEmpty : QColor::fromRgba(AColor);
}

// The run index of a log position in a piece table; -1 outside it.
int32_t RunIndexAt(const TdxPieceTable& APieceTable, int32_t ALogPosition) {
  const int32_t paragraphIndex = APieceTable.FindParagraphIndex(ALogPosition);
  if (paragraphIndex < 0 || paragraphIndex >= APieceTable.Paragraphs()->Count()) return -1;
  int32_t runIndex = -1;
  APieceTable.FindRunStartLogPosition(APieceTable.Paragraphs()->GetItem(paragraphIndex), ALogPosition,
                                      runIndex);
  return runIndex;
}

// The runs of the selection, from the run of its normalized start to the run of its
// normalized end, in the active piece table.
bool SelectionRunRange(const TdxDocumentModel& AModel, TdxPieceTable*& APieceTable, int32_t& AFirst,
                       int32_t& ALast) {
  APieceTable = dynamic_cast<TdxPieceTable*>(AModel.ActivePieceTable());
  const TdxSimpleSelection* selection = AModel.Selection();
  if (APieceTable == nullptr || selection == nullptr) return false;
  AFirst = RunIndexAt(*APieceTable, selection->NormalizedStart());
  ALast = RunIndexAt(*APieceTable, selection->NormalizedEnd());
  const int32_t count = APieceTable->Runs()->Count();
  if (AFirst < 0 || ALast < AFirst || ALast >= count) return false;
  return true;
}

TdxTextRunBase* TextRun(const TdxPieceTable& APieceTable, int32_t AIndex) {
  return dynamic_cast<TdxTextRunBase*>(APieceTable.Runs()->GetItem(AIndex));
}

}  // namespace

// The base of the style galleries.

TdxDocumentModel* TdxRichEditControlCustomStylesGalleryAction::DocumentModel() const {
  return Control() != nullptr ? Control()->DocumentModel() : nullptr;
}

void TdxRichEditControlCustomStylesGalleryAction::FillGallery(IdxRichEditActionGalleryInfo& AInfo) {
  AddAndLinkGroup(AInfo);
}

void TdxRichEditControlCustomStylesGalleryAction::UpdateStateCore() {
  TdxRichEditControlCustomGalleryAction::UpdateStateCore();
  // The gallery is usable exactly when it shows styles, whatever the command said.
  setEnabled(FGalleryGroup && FGalleryGroup->Count() > 0);
}

void TdxRichEditControlCustomStylesGalleryAction::UpdateTarget(QObject* ATarget) {
  TdxRichEditControlCustomGalleryAction::UpdateTarget(ATarget);
  if (Control() == nullptr || !FGalleryGroup || DocumentModel() == nullptr || !NeedsRebuild()) return;
  TdxCustomGalleryGroup* group = FGalleryGroup.data();
  ShowWaitCursor();
  platform::TryFinally(
      [&] {
        group->BeginUpdate();
        platform::TryFinally([&] { RebuildItems(); }, [&] { group->EndUpdate(); });
      },
      [] { HideWaitCursor(); });
  setEnabled(group->Count() > 0);
}

void TdxRichEditControlCustomStylesGalleryAction::AddStyleItem(const TdxStyleBase& AStyle,
                                                               int32_t AStyleType) {
  if (!FGalleryGroup) return;
  const QImage preview = CreateStylePreview(AStyle, AStyleType);
  TdxCustomGalleryItem& item = FGalleryGroup->Add();
  item.Caption = AStyle.LocalizedStyleName();
  item.Tag = AStyleType;
  item.Value = platform::Variant(AStyle.StyleName());
  item.Glyph = preview;
}

bool TdxRichEditControlCustomStylesGalleryAction::IsStyleOfGallery(const TdxStyleBase& AStyle, int32_t) {
  return !AStyle.Deleted();
}

bool TdxRichEditControlCustomStylesGalleryAction::IsStyleToAdd(const TdxStyleBase& AStyle,
                                                               int32_t AStyleType) {
  if (!IsStyleOfGallery(AStyle, AStyleType) || !FGalleryGroup) return false;
  for (int32_t i = 0; i < FGalleryGroup->Count(); ++i) {
    const TdxCustomGalleryItem& item = FGalleryGroup->Items(i);
    if (item.Tag == AStyleType && ItemStyleName(item) == AStyle.StyleName()) return false;
  }
  return true;
}

TdxStyleCollectionBase* TdxRichEditControlCustomStylesGalleryAction::GetStyleCollection(
    int32_t AStyleType) const {
  TdxDocumentModel* model = DocumentModel();
  if (model == nullptr) return nullptr;
  switch (AStyleType) {
    case ParagraphStyleType:
      return model->ParagraphStyles();
    case CharacterStyleType:
      return model->CharacterStyles();
    case TableStyleType:
      return model->TableStyles();
    default:
      return nullptr;
  }
}

bool TdxRichEditControlCustomStylesGalleryAction::HasStyleChanges(int32_t AStyleType) {
  TdxStyleCollectionBase* styles = GetStyleCollection(AStyleType);
  if (styles == nullptr || !FGalleryGroup) return false;
  // The usual idle answer first: the items of the type show the gallery's styles in collection
  // order (as they were added), so one walk over both, without any allocation, says "nothing
  // changed".
  {
    const TdxCustomGalleryGroup& group = *FGalleryGroup;
    int32_t item = 0;
    const auto nextItem = [&] {
      while (item < group.Count() && group.Items(item).Tag != AStyleType) ++item;
    };
    bool inStep = true;
    for (int32_t i = 0; i < styles->Count() && inStep; ++i) {
      const TdxStyleBase& style = *styles->GetItem(i);
      if (!IsStyleOfGallery(style, AStyleType)) continue;
      nextItem();
      inStep = item < group.Count() && ItemStyleName(group.Items(item)) == style.StyleName();
      ++item;
    }
    if (inStep) {
      nextItem();
      if (item >= group.Count()) return false;
    }
  }
  // Out of step: both directions through hash sets, so that the check stays linear.
  const TdxStyleKeySet items = ItemKeys(*FGalleryGroup);
  for (int32_t i = 0; i < styles->Count(); ++i) {
    const TdxStyleBase& style = *styles->GetItem(i);
    if (!IsStyleOfGallery(style, AStyleType) || items.contains({style.StyleName(), AStyleType})) continue;
    return true;
  }
  const std::unordered_set<String> names = LiveStyleNames(*styles);
  for (int32_t i = FGalleryGroup->Count() - 1; i >= 0; --i) {
    const TdxCustomGalleryItem& item = FGalleryGroup->Items(i);
    if (item.Tag == AStyleType && !names.contains(ItemStyleName(item))) return true;
  }
  return false;
}

void TdxRichEditControlCustomStylesGalleryAction::SynchronizeItems(int32_t AStyleType) {
  TdxStyleCollectionBase* styles = GetStyleCollection(AStyleType);
  if (styles == nullptr || !FGalleryGroup) return;
  TdxStyleKeySet items = ItemKeys(*FGalleryGroup);
  for (int32_t i = 0; i < styles->Count(); ++i) {
    const TdxStyleBase& style = *styles->GetItem(i);
    if (!IsStyleOfGallery(style, AStyleType) || items.contains({style.StyleName(), AStyleType})) continue;
    AddStyleItem(style, AStyleType);
    items.insert({style.StyleName(), AStyleType});
  }
  const std::unordered_set<String> names = LiveStyleNames(*styles);
  for (int32_t i = FGalleryGroup->Count() - 1; i >= 0; --i) {
    const TdxCustomGalleryItem& item = FGalleryGroup->Items(i);
    if (item.Tag == AStyleType && !names.contains(ItemStyleName(item))) FGalleryGroup->Delete(i);
  }
}

// Quick styles.

TdxRichEditControlQuickStylesGallery::TdxRichEditControlQuickStylesGallery(QObject* AOwner)
    : TdxRichEditControlCustomStylesGalleryAction(TdxGalleryCommandKind::QuickStyles, AOwner) {}

bool TdxRichEditControlQuickStylesGallery::IsStyleOfGallery(const TdxStyleBase& AStyle, int32_t AStyleType) {
  return AStyle.Primary() && !AStyle.Deleted() &&
         (AStyleType == ParagraphStyleType || AStyleType == CharacterStyleType);
}

bool TdxRichEditControlQuickStylesGallery::NeedsRebuild() {
  return HasStyleChanges(ParagraphStyleType) || HasStyleChanges(CharacterStyleType);
}

void TdxRichEditControlQuickStylesGallery::RebuildItems() {
  SynchronizeItems(ParagraphStyleType);
  SynchronizeItems(CharacterStyleType);
}

platform::Variant TdxRichEditControlQuickStylesGallery::GetGalleryValue() {
  const platform::Variant none{platform::VariantNull{}};
  TdxDocumentModel* model = DocumentModel();
  TdxPieceTable* pieceTable = nullptr;
  int32_t first = 0;
  int32_t last = 0;
  if (model == nullptr || !SelectionRunRange(*model, pieceTable, first, last)) return none;
  TdxTextRunBase* firstRun = TextRun(*pieceTable, first);
  if (firstRun == nullptr) return none;
  const int32_t characterStyle = firstRun->CharacterStyleIndex();
  const int32_t paragraphStyle = firstRun->SimpleParagraph()->ParagraphStyleIndex();
  int64_t characterStyleSum = 0;
  bool sameParagraphStyle = true;
  bool sameCharacterStyle = true;
  for (int32_t i = first; i <= last; ++i) {
    TdxTextRunBase* run = TextRun(*pieceTable, i);
    if (run == nullptr) continue;
    characterStyleSum += run->CharacterStyleIndex();
    sameParagraphStyle =
        sameParagraphStyle && run->SimpleParagraph()->ParagraphStyleIndex() == paragraphStyle;
    sameCharacterStyle = sameCharacterStyle && run->CharacterStyleIndex() == characterStyle;
  }
  if (sameParagraphStyle && characterStyleSum == 0) {
    const TdxStyleCollectionBase* styles = model->ParagraphStyles();
    if (paragraphStyle >= 0 && paragraphStyle < styles->Count())
      return platform::Variant(styles->GetItem(paragraphStyle)->StyleName());
    return none;
  }
  if (sameCharacterStyle) {
    const TdxStyleCollectionBase* styles = model->CharacterStyles();
    if (characterStyle >= 0 && characterStyle < styles->Count())
      return platform::Variant(styles->GetItem(characterStyle)->StyleName());
  }
  return none;
}

void TdxRichEditControlQuickStylesGallery::SetGalleryValue(const platform::Variant& AValue) {
  TdxDocumentModel* model = DocumentModel();
  if (model == nullptr || AValue.IsNull() || AValue.IsEmpty()) return;
  const String name = AValue.ToString();
  const int32_t paragraphStyle = model->ParagraphStyles()->GetStyleIndexByName(name);
  const bool isParagraphStyle =
      paragraphStyle >= 0 && !model->ParagraphStyles()->GetItem(paragraphStyle)->Deleted();
  const int32_t characterStyle = isParagraphStyle ? -1 : model->CharacterStyles()->GetStyleIndexByName(name);
  if (!isParagraphStyle &&
      (characterStyle < 0 || model->CharacterStyles()->GetItem(characterStyle)->Deleted()))
    return;  // a style that no longer exists does nothing
  TdxPieceTable* pieceTable = nullptr;
  int32_t first = 0;
  int32_t last = 0;
  if (!SelectionRunRange(*model, pieceTable, first, last)) return;
  // One undo step for the whole choice.
  model->BeginUpdate();
  platform::TryFinally(
      [&] {
        TdxHistoryTransaction::Run(model->History(), [&] {
          for (int32_t i = first; i <= last; ++i) {
            TdxTextRunBase* run = TextRun(*pieceTable, i);
            if (run == nullptr) continue;
            if (isParagraphStyle) {
              run->SetCharacterStyleIndex(0);
              run->SimpleParagraph()->SetParagraphStyleIndex(paragraphStyle);
            } else {
              run->SimpleParagraph()->SetParagraphStyleIndex(0);
              run->SetCharacterStyleIndex(characterStyle);
            }
          }
        });
      },
      [&] { model->EndUpdate(); });
}

QImage TdxRichEditControlQuickStylesGallery::CreateStylePreview(const TdxStyleBase& AStyle,
                                                                int32_t AStyleType) {
  return StylePreview(AStyle, AStyleType, Control() != nullptr ? Control()->DpiX() : 96.0);
}

QImage TdxRichEditControlQuickStylesGallery::StylePreview(const TdxStyleBase& AStyle, int32_t AStyleType,
                                                          double ADpi) {
  const auto scaled = [ADpi](int32_t AValue) { return static_cast<int32_t>(AValue * ADpi / 96.0); };
  QImage image(scaled(64), scaled(48), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  const QRect inner = image.rect().adjusted(scaled(3), scaled(3), -scaled(3), -scaled(3));
  const QFont defaultFont = painter.font();
  const int32_t captionHeight = QFontMetrics(defaultFont).height();
  const QRect caption(inner.left(), inner.bottom() + 1 - captionHeight, inner.width(), captionHeight);
  String name = AStyle.LocalizedStyleName();
  if (name.empty()) name = AStyle.StyleName();
  QString text = QString::fromStdU16String(name);
  if (AStyleType == ParagraphStyleType) text = QStringLiteral("¶ ") + text;
  painter.setPen(QApplication::palette().color(QPalette::WindowText));
  painter.drawText(caption, Qt::AlignHCenter | Qt::AlignVCenter,
                   QFontMetrics(defaultFont).elidedText(text, Qt::ElideRight, caption.width()));

  const QRect sample(inner.left(), inner.top(), inner.width(), caption.top() - scaled(3) - inner.top());
  const TdxCharacterProperties* properties = nullptr;
  if (AStyleType == ParagraphStyleType) {
    if (auto* paragraphStyle = dynamic_cast<const TdxParagraphStyle*>(&AStyle))
      properties = paragraphStyle->CharacterProperties();
  } else if (AStyleType == CharacterStyleType) {
    if (auto* characterStyle = dynamic_cast<const TdxCharacterStyle*>(&AStyle))
      properties = characterStyle->CharacterProperties();
  }
  QFont font = defaultFont;
  if (properties != nullptr) {
    if (!properties->FontName().empty()) font.setFamily(QString::fromStdU16String(properties->FontName()));
    const int32_t size = properties->DoubleFontSize() / 2;
    if (size > 0) font.setPointSize(size);
    font.setBold(properties->FontBold());
    font.setItalic(properties->FontItalic());
    font.setUnderline(properties->FontUnderlineType() != TdxRichEditUnderlineType::None);
    painter.setPen(ColorOf(properties->ForeColor(), painter.pen().color()));
  }
  painter.setFont(font);
  if (sample.height() > 0) {
    painter.setClipRect(sample);
    painter.drawText(sample, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QStringLiteral("AaBbCcDd"));
  }
  return image;
}

// Table styles.

namespace {

constexpr int32_t PreviewRows = 5;
constexpr int32_t PreviewColumns = 5;

// A line as the window system draws one: from the start point up to, not including, the end.
void DrawPreviewLine(QImage& AImage, QPoint AFrom, QPoint ATo, const QColor& AColor) {
  const int32_t dx = ATo.x() > AFrom.x() ? 1 : (ATo.x() < AFrom.x() ? -1 : 0);
  const int32_t dy = ATo.y() > AFrom.y() ? 1 : (ATo.y() < AFrom.y() ? -1 : 0);
  for (QPoint p = AFrom; p != ATo; p += QPoint(dx, dy))
    if (AImage.rect().contains(p)) AImage.setPixelColor(p, AColor);
}

void DrawPreviewBorder(QImage& AImage, const TdxBorderInfo& ABorder, QPoint AFrom, QPoint ATo,
                       QPoint ASecond) {
  if (ABorder.Style() == TdxBorderLineStyle::Nil || ABorder.Style() == TdxBorderLineStyle::None) return;
  const QColor color = ColorOf(ABorder.Color(), Qt::black);
  DrawPreviewLine(AImage, AFrom, ATo, color);
  // Borders wider than 20 model units show as two adjacent lines.
  if (ABorder.Width() > 20) DrawPreviewLine(AImage, AFrom + ASecond, ATo + ASecond, color);
}

QImage DrawTablePreview(TdxDocumentModel& AModel, TdxTable& ATable, const TdxTableStyle& AStyle) {
  const int32_t index = const_cast<TdxTableStyle&>(AStyle).Copy(&AModel);
  ATable.SetStyleIndex(index);
  QImage image(65, 46, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  const TdxPieceTable& pieceTable = *dynamic_cast<TdxPieceTable*>(AModel.MainPieceTable());
  {
    QPainter painter(&image);
    for (int32_t r = 0; r < ATable.Rows()->Count(); ++r) {
      TdxTableRow* row = ATable.Rows()->Items(r);
      for (int32_t c = 0; c < row->Cells()->Count(); ++c) {
        const TdxTableCell& cell = *row->Cells()->Items(c);
        const TdxAlphaColor background = cell.GetActualBackgroundColor();
        if (background != 0)
          painter.fillRect(QRect(2 + 12 * c, 2 + 8 * r, 12, 8), QColor::fromRgba(background));
      }
    }
  }
  for (int32_t r = 0; r < ATable.Rows()->Count(); ++r) {
    TdxTableRow* row = ATable.Rows()->Items(r);
    for (int32_t c = 0; c < row->Cells()->Count(); ++c) {
      const TdxTableCell& cell = *row->Cells()->Items(c);
      const int32_t left = 2 + 12 * c;
      const int32_t top = 2 + 8 * r;
      const int32_t right = left + 12;
      const int32_t bottom = top + 8;
      DrawPreviewBorder(image, cell.GetActualLeftCellBorder(), {left, top}, {left, bottom}, {1, 0});
      DrawPreviewBorder(image, cell.GetActualRightCellBorder(), {right, top}, {right, bottom}, {1, 0});
      DrawPreviewBorder(image, cell.GetActualTopCellBorder(), {left, top}, {right, top}, {0, 1});
      DrawPreviewBorder(image, cell.GetActualBottomCellBorder(), {left, bottom}, {right, bottom}, {0, 1});
      // The text mark, in the colour of the cell's first run.
      QColor textColor = Qt::black;
      const int32_t paragraphIndex = cell.StartParagraphIndex();
      if (paragraphIndex >= 0 && paragraphIndex < pieceTable.Paragraphs()->Count()) {
        const int32_t runIndex = pieceTable.Paragraphs()->GetItem(paragraphIndex)->FirstRunIndex();
        if (TdxTextRunBase* run = TextRun(pieceTable, runIndex))
          textColor = ColorOf(run->ForeColor(), Qt::black);
      }
      DrawPreviewLine(image, {left + 4, top + 5}, {left + 9, top + 5}, textColor);
    }
  }
  return image;
}

std::unique_ptr<TdxDocumentModel> CreatePreviewModel(TdxTable*& ATable) {
  auto model = std::make_unique<TdxDocumentModel>();
  model->BeginUpdate();
  ATable = dynamic_cast<TdxPieceTable*>(model->MainPieceTable())->InsertTable(0, PreviewRows, PreviewColumns);
  return model;
}

// The tables of the selection, each once, in document order: those of the paragraphs every
// selection item covers, including the table holding a caret.
std::vector<TdxTable*> SelectionTables(const TdxDocumentModel& AModel) {
  std::vector<TdxTable*> result;
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(AModel.ActivePieceTable());
  auto* selection = dynamic_cast<const TdxSelection*>(AModel.Selection());
  if (pieceTable == nullptr || selection == nullptr) return result;
  const TdxTableCollection& tables = *pieceTable->Tables();
  for (int32_t s = 0; s < selection->ItemCount(); ++s) {
    const TdxSelectionItem& item = *selection->Items(s);
    const int32_t firstParagraph = pieceTable->FindParagraphIndex(item.NormalizedStart());
    const int32_t lastParagraph = pieceTable->FindParagraphIndex(item.NormalizedEnd());
    if (firstParagraph < 0 || lastParagraph < 0) continue;
    for (int32_t t = 0; t < tables.Count(); ++t) {
      TdxTable* table = tables[t];
      if (table->EndParagraphIndex() < firstParagraph || table->StartParagraphIndex() > lastParagraph)
        continue;
      if (std::find(result.begin(), result.end(), table) == result.end()) result.push_back(table);
    }
  }
  return result;
}

}  // namespace

TdxRichEditControlTableStylesGallery::TdxRichEditControlTableStylesGallery(QObject* AOwner)
    : TdxRichEditControlCustomStylesGalleryAction(TdxGalleryCommandKind::TableStyles, AOwner) {}

TdxRichEditControlTableStylesGallery::~TdxRichEditControlTableStylesGallery() = default;

bool TdxRichEditControlTableStylesGallery::NeedsRebuild() { return HasStyleChanges(TableStyleType); }

void TdxRichEditControlTableStylesGallery::RebuildItems() {
  FTempDocumentModel = CreatePreviewModel(FTempTable);
  // The scratch document's update is cancelled, never ended, and the document dropped as a
  // whole, also on failure.
  platform::TryFinally([&] { SynchronizeItems(TableStyleType); },
                       [&] {
                         FTempTable = nullptr;
                         std::unique_ptr<TdxDocumentModel> model = std::move(FTempDocumentModel);
                         model->CancelUpdate();
                       });
}

QImage TdxRichEditControlTableStylesGallery::CreateStylePreview(const TdxStyleBase& AStyle, int32_t) {
  auto* style = dynamic_cast<const TdxTableStyle*>(&AStyle);
  if (style == nullptr) return QImage();
  if (FTempDocumentModel == nullptr || FTempTable == nullptr) return TableStylePreview(*style);
  return DrawTablePreview(*FTempDocumentModel, *FTempTable, *style);
}

QImage TdxRichEditControlTableStylesGallery::TableStylePreview(const TdxTableStyle& AStyle) {
  TdxTable* table = nullptr;
  std::unique_ptr<TdxDocumentModel> model = CreatePreviewModel(table);
  return platform::TryFinally([&] { return DrawTablePreview(*model, *table, AStyle); },
                              [&] { model->CancelUpdate(); });
}

String TdxRichEditControlTableStylesGallery::GetActiveStyleName() const {
  TdxDocumentModel* model = DocumentModel();
  if (model == nullptr) return String();
  bool isSingleTableStyle = true;
  String tableStyleName;
  for (TdxTable* table : SelectionTables(*model)) {
    const TdxTableStyle* style = table->TableStyle();
    if (style == nullptr || table->StyleIndex() == 0) continue;  // tables without a style are passed over
    if (tableStyleName.empty())
      tableStyleName = style->StyleName();
    else if (style->StyleName() != tableStyleName)
      isSingleTableStyle = false;
  }
  return isSingleTableStyle ? tableStyleName : String();
}

void TdxRichEditControlTableStylesGallery::SetActiveStyleName(const String& AName) {
  TdxDocumentModel* model = DocumentModel();
  if (AName.empty() || model == nullptr) return;
  const int32_t index = model->TableStyles()->GetStyleIndexByName(AName);
  if (index < 0 || model->TableStyles()->GetItem(index)->Deleted()) return;
  const std::vector<TdxTable*> tables = SelectionTables(*model);
  if (tables.empty()) return;
  model->BeginUpdate();
  platform::TryFinally(
      [&] {
        TdxHistoryTransaction::Run(model->History(), [&] {
          for (TdxTable* table : tables) table->SetStyleIndex(index);
        });
      },
      [&] { model->EndUpdate(); });
}

platform::Variant TdxRichEditControlTableStylesGallery::GetGalleryValue() {
  if (DocumentModel() == nullptr) return platform::Variant(platform::VariantNull{});
  const String name = GetActiveStyleName();
  return name.empty() ? platform::Variant(platform::VariantNull{}) : platform::Variant(name);
}

void TdxRichEditControlTableStylesGallery::SetGalleryValue(const platform::Variant& AValue) {
  if (DocumentModel() == nullptr || AValue.IsNull() || AValue.IsEmpty()) return;
  SetActiveStyleName(AValue.ToString());
}
