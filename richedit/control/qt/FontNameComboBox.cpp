/*
 * Fills an editable combo box with the recently used fonts, a separator and then the system
 * families that pass the type filter. Changes to the recent list, the filter or the own-font
 * setting end in Rebuild, which refills the box from FMRUFonts and FSystemFonts, so those lists
 * are the state to change, not the items. A choice by the user or a listed name given to
 * SetFontName goes through AddMRUFont, which puts it at index 0.
 */
#include "richedit/control/qt/FontNameComboBox.h"

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/ui/qt/TextFieldMarks.h"

TdxRichEditFontNameComboBox::TdxRichEditFontNameComboBox(QWidget* AParent) : QComboBox(AParent) {
  setEditable(true);  // a name may be typed as well as chosen
  // A font's name is no word of a language: "Calibri" is not misspelt.
  platform::MarkNotSpellChecked(*this);
  // Typed text confirmed with Enter does not become a list item.
  setInsertPolicy(QComboBox::NoInsert);
  connect(this, &QComboBox::activated, this, [this](int AIndex) {
    if (!FRebuilding) AddMRUFont(itemText(AIndex));
  });
  connect(this, &QComboBox::highlighted, this, [this](int AIndex) {
    if (FFontPreviewVisible) ShowPreview(AIndex);
  });
  LoadFontNames();
}

void TdxRichEditFontNameComboBox::LoadFontNames() {
  QStringList families = QFontDatabase::families();
  families.removeDuplicates();
  std::sort(families.begin(), families.end(), [](const QString& A, const QString& B) {
    return QString::compare(A, B, Qt::CaseInsensitive) < 0;
  });
  FAllFonts = families;
  FSystemFonts.clear();
  // A family stays if it shares at least one type with the filter. The recent fonts are not
  // filtered and remain listed.
  for (const QString& family : FAllFonts)
    if (!(FontTypesOf(family) * FFontTypes).Empty()) FSystemFonts.push_back(family);
  Rebuild();
}

void TdxRichEditFontNameComboBox::SetFontTypes(const TdxFontTypes& AValue) {
  if (AValue == FFontTypes) return;
  FFontTypes = AValue;
  LoadFontNames();
}

TdxFontTypes TdxRichEditFontNameComboBox::FontTypesOf(const QString& AFamily) {
  TdxFontTypes types;
  // A family with outlines scales smoothly; one that only scales its bitmaps is a raster font.
  if (QFontDatabase::isSmoothlyScalable(AFamily))
    types.Include(TdxFontType::TrueType);
  else
    types.Include(TdxFontType::Raster);
  if (QFontDatabase::isFixedPitch(AFamily)) types.Include(TdxFontType::Fixed);
  if (QFontDatabase::writingSystems(AFamily).contains(QFontDatabase::Symbol))
    types.Include(TdxFontType::Symbol);
  return types;
}

// A scalable fixed-pitch family without symbols gives bits 0 and 3, so 1 + 8 = 9; ItemFontTypes
// turns 9 back into the same set.
int TdxRichEditFontNameComboBox::ToBits(const TdxFontTypes& ATypes) {
  int bits = 0;
  for (int i = 0; i <= static_cast<int>(TdxFontType::Symbol); ++i)
    if (ATypes.Contains(static_cast<TdxFontType>(i))) bits |= 1 << i;
  return bits;
}

TdxFontTypes TdxRichEditFontNameComboBox::ItemFontTypes(int AIndex) const {
  // A separator carries no such data and reads as 0, which gives an empty set.
  const int bits = itemData(AIndex, FontTypeRole).toInt();
  TdxFontTypes types;
  for (int i = 0; i <= static_cast<int>(TdxFontType::Symbol); ++i)
    if (bits & (1 << i)) types.Include(static_cast<TdxFontType>(i));
  return types;
}

// Switching the preview on shows nothing until the next item is highlighted.
void TdxRichEditFontNameComboBox::SetFontPreviewVisible(bool AValue) {
  FFontPreviewVisible = AValue;
  if (!AValue && FFontPreview) FFontPreview->hide();
}

void TdxRichEditFontNameComboBox::ShowPreview(int AIndex) {
  const QString family = itemText(AIndex);
  if (family.isEmpty()) return;  // a separator
  if (!FFontPreview) {
    // A tool window of its own, so that it shows beside the dropped-down list, outside the box.
    FFontPreview = new QLabel(this, Qt::ToolTip);
    FFontPreview->setMargin(4);
    FFontPreview->setAlignment(Qt::AlignCenter);
  }
  QFont font(family);
  // At least 14 points: a default of 9 is raised, 20 stays. A font sized in pixels reports -1 and
  // gets 14 too.
  font.setPointSizeF(std::max<qreal>(font.pointSizeF(), 14));
  FFontPreview->setFont(font);
  FFontPreview->setText(QStringLiteral("AaBbYyZz"));
  FFontPreview->adjustSize();
  FFontPreview->move(mapToGlobal(QPoint(width(), height())));
  FFontPreview->show();
}

void TdxRichEditFontNameComboBox::hidePopup() {
  // No further highlight comes once the list is closed, so the sample would otherwise stay on
  // screen.
  if (FFontPreview) FFontPreview->hide();
  QComboBox::hidePopup();
}

// A recent font that also passes the filter appears twice, since Rebuild adds it to both parts.
QStringList TdxRichEditFontNameComboBox::FontNames() const {
  QStringList result;
  for (int i = 0; i < count(); ++i)
    if (!itemText(i).isEmpty()) result.push_back(itemText(i));  // separators have no text
  return result;
}

void TdxRichEditFontNameComboBox::SetMaxMRUFonts(int AValue) {
  FMaxMRUFonts = std::max(0, AValue);
  while (FMRUFonts.size() > FMaxMRUFonts) FMRUFonts.removeLast();
  Rebuild();
}

void TdxRichEditFontNameComboBox::SetUseOwnFont(bool AValue) {
  if (FUseOwnFont == AValue) return;
  FUseOwnFont = AValue;
  Rebuild();
}

void TdxRichEditFontNameComboBox::SetFontName(const QString& AName) {
  // Case is ignored, but the listed spelling is what gets stored: "arial" enters as "Arial".
  // AddMRUFont compares exactly, so this keeps one font from entering twice. An unlisted name is
  // only shown.
  if (FSystemFonts.contains(AName, Qt::CaseInsensitive)) {
    const auto found = std::find_if(FSystemFonts.begin(), FSystemFonts.end(), [&](const QString& AFamily) {
      return QString::compare(AFamily, AName, Qt::CaseInsensitive) == 0;
    });
    AddMRUFont(*found);
    return;
  }
  setEditText(AName);
}

void TdxRichEditFontNameComboBox::AddMRUFont(const QString& AName) {
  if (FMaxMRUFonts == 0 || AName.isEmpty()) {
    setEditText(AName);
    return;
  }
  // Removing first moves a known font up instead of repeating it. With a limit of 3, choosing D
  // over A, B, C leaves D, A, B.
  FMRUFonts.removeAll(AName);
  FMRUFonts.prepend(AName);
  while (FMRUFonts.size() > FMaxMRUFonts) FMRUFonts.removeLast();
  Rebuild();
  // Must follow Rebuild, which puts the previous text back.
  setCurrentIndex(0);
}

void TdxRichEditFontNameComboBox::Rebuild() {
  // Saved because clear also empties the edit field. The blocker lasts until the method returns,
  // so restoring the text is silent too.
  const QString text = currentText();
  const QSignalBlocker blocker(this);
  FRebuilding = true;
  clear();
  const auto add = [this](const QString& AName) {
    addItem(AName);
    setItemData(count() - 1, ToBits(FontTypesOf(AName)), FontTypeRole);
    if (FUseOwnFont) setItemData(count() - 1, QFont(AName), Qt::FontRole);
  };
  for (const QString& name : FMRUFonts) add(name);
  if (!FMRUFonts.isEmpty()) insertSeparator(count());
  for (const QString& name : FSystemFonts) add(name);
  FRebuilding = false;
  setEditText(text);
}
