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

// The design window of the program's own report link: its headings, grid lines and source
// formats, the heading and grid line colours, the cell font and printing only the selection.
// Every change goes to the link at once and marks the window modified.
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
  QPushButton& btnFixedColor() const { return *FFixedColor; }
  QPushButton& btnGridLineColor() const { return *FGridLineColor; }
  QPushButton& btnFont() const { return *FFont; }
  QLabel& lbFont() const { return *FFontText; }
  QCheckBox& chkOnlySelected() const { return *FOnlySelected; }

 private:
  void WriteOptions();
  void ChooseColor(bool AFixed);
  void ChooseFont();
  void ShowColors();
  void Changed();

  TdxSpreadSheetCustomReportLink& FLink;
  bool FLoading = false;
  bool FModified = false;
  QTabWidget* FTabs;
  QCheckBox *FHeadings, *FGridLines, *FSuppressSourceFormats, *FOnlySelected;
  QPushButton *FFixedColor, *FGridLineColor, *FFont;
  QLabel* FFontText;
};
