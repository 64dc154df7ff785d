#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TdxSpreadSheetCustomReportLink;

// The design window of the program's own report link: its headings, grid lines, rows fitted to
// their wrapped texts and source formats; the colours of cells and headings (each transparent or not) and of
// grid lines; the cell and heading fonts; the heading row on every page and printing only the selection; and
// a preview of a sample sheet with or without headings. Every change goes to the link at once and marks the
// window modified; a colour box is off while its transparent box is checked.
class TdxSpreadSheetReportLinkDesignWindow : public QDialog {
 public:
  TdxSpreadSheetReportLinkDesignWindow(TdxSpreadSheetCustomReportLink& ALink, QWidget* AOwner);

  // Reads every value from the link into the controls.
  void Load();
  bool Modified() const { return FModified; }

  // Chooses a colour or a font; replaceable so that tests answer without a dialog (an invalid
  // colour or a false result is a cancel).
  std::function<QColor(const QColor& AInitial)> OnChooseColor;
  std::function<bool(QFont& AFont)> OnChooseFont;

  QTabWidget& Tabs() const { return *FTabs; }
  QCheckBox& chkHeadings() const { return *FHeadings; }
  QCheckBox& chkGridLines() const { return *FGridLines; }
  QCheckBox& chkSuppressSourceFormats() const { return *FSuppressSourceFormats; }
  QCheckBox& chkRowAutoHeight() const { return *FRowAutoHeight; }
  QCheckBox& chkTransparent() const { return *FTransparent; }
  QPushButton& btnColor() const { return *FColor; }
  QCheckBox& chkFixedTransparent() const { return *FFixedTransparent; }
  QPushButton& btnFixedColor() const { return *FFixedColor; }
  QPushButton& btnGridLineColor() const { return *FGridLineColor; }
  QPushButton& btnFont() const { return *FFont; }
  QLabel& lbFont() const { return *FFontText; }
  QPushButton& btnFixedFont() const { return *FFixedFont; }
  QLabel& lbFixedFont() const { return *FFixedFontText; }
  QCheckBox& chkHeadersOnEveryPage() const { return *FHeadersOnEveryPage; }
  QCheckBox& chkOnlySelected() const { return *FOnlySelected; }
  // The sample sheet as the options show it.
  QWidget& Preview() const { return *FPreview; }

 private:
  enum class TColorKind : uint8_t { Cells, Fixed, GridLines };
  void WriteOptions();
  void ChooseColor(TColorKind AKind);
  void ChooseFont(bool AFixed);
  void ShowColors();
  void UpdateEnabled();
  void Changed();

  TdxSpreadSheetCustomReportLink& FLink;
  bool FLoading = false;
  bool FModified = false;
  QTabWidget* FTabs;
  QCheckBox *FHeadings, *FGridLines, *FSuppressSourceFormats, *FOnlySelected;
  QCheckBox *FRowAutoHeight, *FTransparent, *FFixedTransparent, *FHeadersOnEveryPage;
  QPushButton *FColor, *FFixedColor, *FGridLineColor, *FFont, *FFixedFont;
  QLabel *FFontText, *FFixedFontText;
  QWidget* FPreview;
};
