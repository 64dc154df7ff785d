#include "spreadsheet/ui/qt/SpreadSheetReportLinkDesignWindow.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

#include "spreadsheet/ui/SpreadSheetReportLink.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"

namespace {

using TOption = TdxPSSpreadSheetReportLinkOptionView;

QColor ToQColor(TdxAlphaColor AColor) {
  return QColor((AColor >> 16) & 0xFF, (AColor >> 8) & 0xFF, AColor & 0xFF, (AColor >> 24) & 0xFF);
}

TdxAlphaColor FromQColor(const QColor& AColor) {
  return (static_cast<TdxAlphaColor>(AColor.alpha()) << 24) |
         (static_cast<TdxAlphaColor>(AColor.red()) << 16) |
         (static_cast<TdxAlphaColor>(AColor.green()) << 8) | static_cast<TdxAlphaColor>(AColor.blue());
}

QGroupBox* DesignGroup(QWidget* AParent, QVBoxLayout* ALayout, const platform::ResourceString& ACaption) {
  auto* group = new QGroupBox(dxSpreadSheetDialogText(ACaption), AParent);
  new QVBoxLayout(group);
  ALayout->addWidget(group);
  return group;
}

}  // namespace

TdxSpreadSheetReportLinkDesignWindow::TdxSpreadSheetReportLinkDesignWindow(
    TdxSpreadSheetCustomReportLink& ALink, QWidget* AOwner)
    : QDialog(AOwner), FLink(ALink) {
  setWindowTitle(dxSpreadSheetDialogText(sdxSpreadSheetDesignWindowCaption));
  OnChooseColor = [this](const QColor& AInitial) { return QColorDialog::getColor(AInitial, this); };
  OnChooseFont = [this](QFont& AFont) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, AFont, this);
    if (ok) AFont = chosen;
    return ok;
  };
  auto* layout = new QVBoxLayout(this);
  FTabs = new QTabWidget(this);
  layout->addWidget(FTabs);
  auto page = [this](const platform::ResourceString& ACaption) {
    auto* widget = new QWidget(FTabs);
    FTabs->addTab(widget, dxSpreadSheetDialogText(ACaption));
    return std::make_pair(widget, new QVBoxLayout(widget));
  };
  auto check = [](QGroupBox* AGroup, const platform::ResourceString& ACaption) {
    auto* box = new QCheckBox(dxSpreadSheetDialogText(ACaption), AGroup);
    AGroup->layout()->addWidget(box);
    return box;
  };

  auto [options, optionsLayout] = page(sdxOptions);
  QGroupBox* show = DesignGroup(options, optionsLayout, sdxShow);
  FHeadings = check(show, sdxShowRowAndColumnHeadings);
  FGridLines = check(show, sdxShowGridLines);
  QGroupBox* miscellaneous = DesignGroup(options, optionsLayout, sdxMiscellaneous);
  FSuppressSourceFormats = check(miscellaneous, sdxSuppressSourceFormats);
  optionsLayout->addStretch(1);

  auto [colors, colorsLayout] = page(sdxColors);
  auto colorRow = [&colors, &colorsLayout](const platform::ResourceString& ACaption) {
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(dxSpreadSheetDialogText(ACaption), colors));
    auto* button = new QPushButton(colors);
    row->addWidget(button);
    colorsLayout->addLayout(row);
    return button;
  };
  FFixedColor = colorRow(sdxFixedColor);
  FGridLineColor = colorRow(sdxGridLinesColor);
  colorsLayout->addStretch(1);

  auto [fonts, fontsLayout] = page(sdxFonts);
  FFont = new QPushButton(dxSpreadSheetDialogText(sdxBtnFont), fonts);
  FFontText = new QLabel(fonts);
  fontsLayout->addWidget(FFont);
  fontsLayout->addWidget(FFontText);
  fontsLayout->addStretch(1);

  auto [behaviors, behaviorsLayout] = page(sdxBehaviors);
  QGroupBox* selection = DesignGroup(behaviors, behaviorsLayout, sdxSelection);
  FOnlySelected = check(selection, sdxOnlySelected);
  behaviorsLayout->addStretch(1);

  for (QCheckBox* box : {FHeadings, FGridLines, FSuppressSourceFormats})
    connect(box, &QCheckBox::toggled, this, [this] { WriteOptions(); });
  connect(FOnlySelected, &QCheckBox::toggled, this, [this](bool AChecked) {
    if (FLoading) return;
    FLink.SetOnlySelected(AChecked);
    Changed();
  });
  connect(FFixedColor, &QPushButton::clicked, this, [this] { ChooseColor(true); });
  connect(FGridLineColor, &QPushButton::clicked, this, [this] { ChooseColor(false); });
  connect(FFont, &QPushButton::clicked, this, &TdxSpreadSheetReportLinkDesignWindow::ChooseFont);
  Load();
}

void TdxSpreadSheetReportLinkDesignWindow::Load() {
  FLoading = true;
  FHeadings->setChecked(FLink.HasOptionView(TOption::ssovRowAndColumnHeadings));
  FGridLines->setChecked(FLink.HasOptionView(TOption::ssovGridLines));
  FSuppressSourceFormats->setChecked(FLink.HasOptionView(TOption::ssovSuppressSourceFormats));
  FOnlySelected->setChecked(FLink.OnlySelected());
  ShowColors();
  FFontText->setText(
      QStringLiteral("%1, %2 pt").arg(dxSpreadSheetDialogString(FLink.Font.Name)).arg(FLink.Font.Size));
  FLoading = false;
}

void TdxSpreadSheetReportLinkDesignWindow::ShowColors() {
  for (auto [button, color] :
       {std::pair{FFixedColor, FLink.FixedColor}, std::pair{FGridLineColor, FLink.GridLineColor}}) {
    QPixmap swatch(32, 16);
    swatch.fill(ToQColor(color));
    button->setIcon(QIcon(swatch));
  }
}

void TdxSpreadSheetReportLinkDesignWindow::Changed() { FModified = true; }

void TdxSpreadSheetReportLinkDesignWindow::WriteOptions() {
  if (FLoading) return;
  uint8_t options = 0;
  if (FHeadings->isChecked()) options |= static_cast<uint8_t>(TOption::ssovRowAndColumnHeadings);
  if (FGridLines->isChecked()) options |= static_cast<uint8_t>(TOption::ssovGridLines);
  if (FSuppressSourceFormats->isChecked())
    options |= static_cast<uint8_t>(TOption::ssovSuppressSourceFormats);
  FLink.SetOptionsView(options);
  Changed();
}

void TdxSpreadSheetReportLinkDesignWindow::ChooseColor(bool AFixed) {
  TdxAlphaColor& target = AFixed ? FLink.FixedColor : FLink.GridLineColor;
  const QColor chosen = OnChooseColor ? OnChooseColor(ToQColor(target)) : QColor();
  if (!chosen.isValid()) return;
  target = FromQColor(chosen);
  FLink.MarkModified();
  ShowColors();
  Changed();
}

void TdxSpreadSheetReportLinkDesignWindow::ChooseFont() {
  QFont font(dxSpreadSheetDialogString(FLink.Font.Name));
  font.setPointSizeF(FLink.Font.Size > 0 ? FLink.Font.Size : 11);
  font.setBold(FLink.Font.Bold);
  font.setItalic(FLink.Font.Italic);
  if (!OnChooseFont || !OnChooseFont(font)) return;
  FLink.Font.Name = dxSpreadSheetDialogFromQString(font.family());
  // Sizes the font dialog gives are whole or half points; a pixel-sized font keeps the old size.
  if (font.pointSizeF() > 0) FLink.Font.Size = static_cast<float>(std::round(font.pointSizeF() * 2) / 2);
  FLink.Font.Bold = font.bold();
  FLink.Font.Italic = font.italic();
  FLink.MarkModified();
  Load();
  Changed();
}
