#include "richedit/control/qt/FontNameComboBox.h"

#include <QFont>
#include <QFontDatabase>
#include <QSignalBlocker>
#include <algorithm>

TdxRichEditFontNameComboBox::TdxRichEditFontNameComboBox(QWidget* AParent) : QComboBox(AParent) {
  setEditable(true);  // a name may be typed as well as chosen
  setInsertPolicy(QComboBox::NoInsert);
  connect(this, &QComboBox::activated, this, [this](int AIndex) {
    if (!FRebuilding) AddMRUFont(itemText(AIndex));
  });
  LoadFontNames();
}

void TdxRichEditFontNameComboBox::LoadFontNames() {
  QStringList families = QFontDatabase::families();
  families.removeDuplicates();
  std::sort(families.begin(), families.end(), [](const QString& A, const QString& B) {
    return QString::compare(A, B, Qt::CaseInsensitive) < 0;
  });
  FSystemFonts = families;
  Rebuild();
}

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
  FMRUFonts.removeAll(AName);
  FMRUFonts.prepend(AName);
  while (FMRUFonts.size() > FMaxMRUFonts) FMRUFonts.removeLast();
  Rebuild();
  setCurrentIndex(0);
}

void TdxRichEditFontNameComboBox::Rebuild() {
  const QString text = currentText();
  const QSignalBlocker blocker(this);
  FRebuilding = true;
  clear();
  const auto add = [this](const QString& AName) {
    addItem(AName);
    if (FUseOwnFont) setItemData(count() - 1, QFont(AName), Qt::FontRole);
  };
  for (const QString& name : FMRUFonts) add(name);
  if (!FMRUFonts.isEmpty()) insertSeparator(count());
  for (const QString& name : FSystemFonts) add(name);
  FRebuilding = false;
  setEditText(text);
}
