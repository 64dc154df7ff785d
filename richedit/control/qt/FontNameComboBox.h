#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>

// The font-name editor of the formatting dialogs: the font families the system offers, each
// name shown in its own face, editable, with the fonts chosen last at the top of the list.
class TdxRichEditFontNameComboBox : public QComboBox {
 public:
  static constexpr int DefaultMaxMRUFonts = 6;

  explicit TdxRichEditFontNameComboBox(QWidget* AParent = nullptr);

  // Refills the list from the system's font families, sorted, after the recently used ones.
  void LoadFontNames();
  // The families of the list in order, the recently used first.
  QStringList FontNames() const;
  // The recently used fonts, the last chosen first; at most MaxMRUFonts.
  const QStringList& MRUFonts() const { return FMRUFonts; }
  int MaxMRUFonts() const { return FMaxMRUFonts; }
  // Negative values count as 0; a smaller limit drops the oldest entries.
  void SetMaxMRUFonts(int AValue);
  // Each name drawn in its own face.
  bool UseOwnFont() const { return FUseOwnFont; }
  void SetUseOwnFont(bool AValue);

  // The font name shown; setting one that is listed selects it and makes it the most recent.
  QString FontName() const { return currentText(); }
  void SetFontName(const QString& AName);

 private:
  void AddMRUFont(const QString& AName);
  void Rebuild();

  QStringList FSystemFonts;
  QStringList FMRUFonts;
  int FMaxMRUFonts = DefaultMaxMRUFonts;
  bool FUseOwnFont = true;
  bool FRebuilding = false;
};
