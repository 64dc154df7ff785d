#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/core/Set.h"

class QLabel;

// The kinds of font a family is: outlines, bitmaps, a printer's own, fixed pitch, symbols.
enum class TdxFontType : uint8_t { TrueType = 0, Raster = 1, Device = 2, Fixed = 3, Symbol = 4 };
using TdxFontTypes = platform::Set<TdxFontType, 8>;

// The font-name editor of the formatting dialogs: the font families the system offers, each
// name shown in its own face, editable, with the fonts chosen last at the top of the list.
class TdxRichEditFontNameComboBox : public QComboBox {
 public:
  static constexpr int DefaultMaxMRUFonts = 6;
  // An item's font types, under Qt::UserRole: bit n for the member of ordinal n.
  static constexpr int FontTypeRole = Qt::UserRole;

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

  // What kinds of font the list offers (all five by default): a family is listed when it is of
  // at least one of them.
  const TdxFontTypes& FontTypes() const { return FFontTypes; }
  void SetFontTypes(const TdxFontTypes& AValue);
  // The kinds a family of the system is; Device never here, the toolkit has no printer fonts.
  static TdxFontTypes FontTypesOf(const QString& AFamily);
  TdxFontTypes ItemFontTypes(int AIndex) const;
  static int ToBits(const TdxFontTypes& ATypes);

  // A sample of the font the dropped-down list highlights, shown beside the list; hidden by
  // default, as the dialogs have it.
  bool FontPreviewVisible() const { return FFontPreviewVisible; }
  void SetFontPreviewVisible(bool AValue);
  // None until the preview was first shown.
  QLabel* FontPreview() const { return FFontPreview; }

  // The font name shown; setting one that is listed selects it and makes it the most recent.
  QString FontName() const { return currentText(); }
  void SetFontName(const QString& AName);

 private:
  void AddMRUFont(const QString& AName);
  void Rebuild();
  void ShowPreview(int AIndex);
  void hidePopup() override;

  QStringList FAllFonts;     // every family of the system, sorted
  QStringList FSystemFonts;  // those of the chosen font types
  QStringList FMRUFonts;
  int FMaxMRUFonts = DefaultMaxMRUFonts;
  bool FUseOwnFont = true;
  bool FRebuilding = false;
  TdxFontTypes FFontTypes{TdxFontType::TrueType, TdxFontType::Raster, TdxFontType::Device, TdxFontType::Fixed,
                          TdxFontType::Symbol};
  bool FFontPreviewVisible = false;
  QLabel* FFontPreview = nullptr;  // a child of this box
};
