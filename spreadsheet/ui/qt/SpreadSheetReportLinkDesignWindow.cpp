#include "spreadsheet/ui/qt/SpreadSheetReportLinkDesignWindow.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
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

QColor AlphaToQColor(TdxAlphaColor AColor) {
  return QColor((AColor >> 16) & 0xFF, (AColor >> 8) & 0xFF, AColor & 0xFF, (AColor >> 24) & 0xFF);
}

TdxAlphaColor AlphaFromQColor(const QColor& AColor) {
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

QString FontText(const TdxReportFont& AFont) {
  return QStringLiteral("%1, %2 pt").arg(dxSpreadSheetDialogString(AFont.Name)).arg(AFont.Size);
}

// A sample sheet of three columns and four rows, drawn as the link's options print it: with its
// headings or without, grid lines or none, in the cells' and headings' colours.
class TDesignPreview : public QWidget {
 public:
  TDesignPreview(TdxSpreadSheetCustomReportLink& ALink, QWidget* AParent) : QWidget(AParent), FLink(ALink) {
    setMinimumSize(220, 110);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const bool headings = FLink.HasOptionView(TOption::ssovRowAndColumnHeadings);
    const bool grid = FLink.HasOptionView(TOption::ssovGridLines);
    constexpr int kColumns = 3, kRows = 4, kWidth = 60, kHeight = 20, kHeading = 24;
    const int left = 8 + (headings ? kHeading : 0), top = 8 + (headings ? kHeight : 0);
    const QRect cells(left, top, kColumns * kWidth, kRows * kHeight);
    if (!FLink.Transparent) painter.fillRect(cells, AlphaToQColor(FLink.Color));
    painter.setPen(AlphaToQColor(FLink.GridLineColor));
    if (headings) {
      const QRect row(left, 8, cells.width(), kHeight), column(8, top, kHeading, cells.height());
      for (const QRect& band : {row, column})
        if (!FLink.FixedTransparent) painter.fillRect(band, AlphaToQColor(FLink.FixedColor));
      for (int c = 0; c < kColumns; ++c) {
        const QRect header(left + c * kWidth, 8, kWidth, kHeight);
        painter.drawRect(header.adjusted(0, 0, -1, -1));
        painter.drawText(header, Qt::AlignCenter, QString(QChar(u'A' + c)));
      }
      for (int r = 0; r < kRows; ++r) {
        const QRect header(8, top + r * kHeight, kHeading, kHeight);
        painter.drawRect(header.adjusted(0, 0, -1, -1));
        painter.drawText(header, Qt::AlignCenter, QString::number(r + 1));
      }
    }
    if (grid) {
      for (int c = 0; c <= kColumns; ++c)
        painter.drawLine(left + c * kWidth, top, left + c * kWidth, cells.bottom());
      for (int r = 0; r <= kRows; ++r)
        painter.drawLine(left, top + r * kHeight, cells.right(), top + r * kHeight);
    }
    painter.setPen(Qt::black);
    for (int r = 0; r < kRows; ++r)
      painter.drawText(QRect(left + 4, top + r * kHeight, kWidth - 8, kHeight),
                       Qt::AlignVCenter | Qt::AlignRight, QString::number((r + 1) * 10));
  }

 private:
  TdxSpreadSheetCustomReportLink& FLink;
};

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
  auto* layout = new QHBoxLayout(this);
  FTabs = new QTabWidget(this);
  layout->addWidget(FTabs, 1);
  auto* previewColumn = new QVBoxLayout;
  auto* previewLabel = new QLabel(dxSpreadSheetDialogText(sdxPreview), this);
  FPreview = new TDesignPreview(FLink, this);
  previewLabel->setBuddy(FPreview);
  previewColumn->addWidget(previewLabel);
  previewColumn->addWidget(FPreview, 1);
  layout->addLayout(previewColumn);
  auto page = [this](const platform::ResourceString& ACaption) {
    auto* widget = new QWidget(FTabs);
    FTabs->addTab(widget, dxSpreadSheetDialogText(ACaption));
    return std::make_pair(widget, new QVBoxLayout(widget));
  };
  auto check = [](QWidget* AParent, QLayout* ALayout, const platform::ResourceString& ACaption) {
    auto* box = new QCheckBox(dxSpreadSheetDialogText(ACaption), AParent);
    ALayout->addWidget(box);
    return box;
  };

  auto [options, optionsLayout] = page(sdxOptions);
  QGroupBox* show = DesignGroup(options, optionsLayout, sdxShow);
  FHeadings = check(show, show->layout(), sdxShowRowAndColumnHeadings);
  FGridLines = check(show, show->layout(), sdxShowGridLines);
  QGroupBox* miscellaneous = DesignGroup(options, optionsLayout, sdxMiscellaneous);
  FRowAutoHeight = check(miscellaneous, miscellaneous->layout(), sdxRowAutoHeight);
  FSuppressSourceFormats = check(miscellaneous, miscellaneous->layout(), sdxSuppressSourceFormats);
  optionsLayout->addStretch(1);

  auto [colors, colorsLayout] = page(sdxColors);
  auto colorRow = [&colors = colors, &colorsLayout = colorsLayout](const platform::ResourceString& ACaption) {
    auto* row = new QHBoxLayout();
    auto* label = new QLabel(dxSpreadSheetDialogText(ACaption), colors);
    row->addWidget(label);
    auto* button = new QPushButton(colors);
    label->setBuddy(button);
    row->addWidget(button);
    colorsLayout->addLayout(row);
    return button;
  };
  FTransparent = check(colors, colorsLayout, sdxTransparent);
  FColor = colorRow(sdxColor);
  FFixedTransparent = check(colors, colorsLayout, sdxFixedTransparent);
  FFixedColor = colorRow(sdxFixedColor);
  FGridLineColor = colorRow(sdxGridLinesColor);
  colorsLayout->addStretch(1);

  auto [fonts, fontsLayout] = page(sdxFonts);
  auto fontRow = [&fonts = fonts, &fontsLayout = fontsLayout](const platform::ResourceString& ACaption,
                                                              QLabel*& AText) {
    auto* button = new QPushButton(dxSpreadSheetDialogText(ACaption), fonts);
    AText = new QLabel(fonts);
    fontsLayout->addWidget(button);
    fontsLayout->addWidget(AText);
    return button;
  };
  FFont = fontRow(sdxBtnFont, FFontText);
  FFixedFont = fontRow(sdxBtnFixedFont, FFixedFontText);
  fontsLayout->addStretch(1);

  auto [behaviors, behaviorsLayout] = page(sdxBehaviors);
  QGroupBox* everyPage = DesignGroup(behaviors, behaviorsLayout, sdxOnEveryPage);
  FHeadersOnEveryPage = check(everyPage, everyPage->layout(), sdxRepeatHeaderRowAtTop);
  QGroupBox* selection = DesignGroup(behaviors, behaviorsLayout, sdxSelection);
  FOnlySelected = check(selection, selection->layout(), sdxOnlySelected);
  behaviorsLayout->addStretch(1);

  for (QCheckBox* box : {FHeadings, FGridLines, FSuppressSourceFormats})
    connect(box, &QCheckBox::toggled, this, [this] { WriteOptions(); });
  const auto flag = [this](QCheckBox* ABox, bool& ATarget) {
    connect(ABox, &QCheckBox::toggled, this, [this, &ATarget](bool AChecked) {
      if (FLoading) return;
      ATarget = AChecked;
      FLink.MarkModified();
      UpdateEnabled();
      Changed();
    });
  };
  flag(FRowAutoHeight, FLink.RowAutoHeight);
  flag(FTransparent, FLink.Transparent);
  flag(FFixedTransparent, FLink.FixedTransparent);
  flag(FHeadersOnEveryPage, FLink.HeadersOnEveryPage);
  connect(FOnlySelected, &QCheckBox::toggled, this, [this](bool AChecked) {
    if (FLoading) return;
    FLink.SetOnlySelected(AChecked);
    Changed();
  });
  connect(FColor, &QPushButton::clicked, this, [this] { ChooseColor(TColorKind::Cells); });
  connect(FFixedColor, &QPushButton::clicked, this, [this] { ChooseColor(TColorKind::Fixed); });
  connect(FGridLineColor, &QPushButton::clicked, this, [this] { ChooseColor(TColorKind::GridLines); });
  connect(FFont, &QPushButton::clicked, this, [this] { ChooseFont(false); });
  connect(FFixedFont, &QPushButton::clicked, this, [this] { ChooseFont(true); });
  Load();
}

void TdxSpreadSheetReportLinkDesignWindow::Load() {
  FLoading = true;
  FHeadings->setChecked(FLink.HasOptionView(TOption::ssovRowAndColumnHeadings));
  FGridLines->setChecked(FLink.HasOptionView(TOption::ssovGridLines));
  FSuppressSourceFormats->setChecked(FLink.HasOptionView(TOption::ssovSuppressSourceFormats));
  FRowAutoHeight->setChecked(FLink.RowAutoHeight);
  FTransparent->setChecked(FLink.Transparent);
  FFixedTransparent->setChecked(FLink.FixedTransparent);
  FHeadersOnEveryPage->setChecked(FLink.HeadersOnEveryPage);
  FOnlySelected->setChecked(FLink.OnlySelected());
  ShowColors();
  FFontText->setText(FontText(FLink.Font));
  FFixedFontText->setText(FontText(FLink.FixedFont));
  UpdateEnabled();
  FLoading = false;
}

void TdxSpreadSheetReportLinkDesignWindow::UpdateEnabled() {
  FColor->setEnabled(!FTransparent->isChecked());
  FFixedColor->setEnabled(!FFixedTransparent->isChecked());
}

void TdxSpreadSheetReportLinkDesignWindow::ShowColors() {
  for (auto [button, color] : {std::pair{FColor, FLink.Color}, std::pair{FFixedColor, FLink.FixedColor},
                               std::pair{FGridLineColor, FLink.GridLineColor}}) {
    QPixmap swatch(32, 16);
    swatch.fill(AlphaToQColor(color));
    button->setIcon(QIcon(swatch));
  }
}

void TdxSpreadSheetReportLinkDesignWindow::Changed() {
  FModified = true;
  FPreview->update();
}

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

void TdxSpreadSheetReportLinkDesignWindow::ChooseColor(TColorKind AKind) {
  TdxAlphaColor& target = AKind == TColorKind::Cells   ? FLink.Color
                          : AKind == TColorKind::Fixed ? FLink.FixedColor
                                                       : FLink.GridLineColor;
  const QColor chosen = OnChooseColor ? OnChooseColor(AlphaToQColor(target)) : QColor();
  if (!chosen.isValid()) return;
  target = AlphaFromQColor(chosen);
  FLink.MarkModified();
  ShowColors();
  Changed();
}

void TdxSpreadSheetReportLinkDesignWindow::ChooseFont(bool AFixed) {
  TdxReportFont& target = AFixed ? FLink.FixedFont : FLink.Font;
  QFont font(dxSpreadSheetDialogString(target.Name));
  font.setPointSizeF(target.Size > 0 ? target.Size : 11);
  font.setBold(target.Bold);
  font.setItalic(target.Italic);
  if (!OnChooseFont || !OnChooseFont(font)) return;
  target.Name = dxSpreadSheetDialogFromQString(font.family());
  // Sizes the font dialog gives are whole or half points; a pixel-sized font keeps the old size.
  if (font.pointSizeF() > 0) target.Size = static_cast<float>(std::round(font.pointSizeF() * 2) / 2);
  target.Bold = font.bold();
  target.Italic = font.italic();
  FLink.MarkModified();
  Load();
  Changed();
}
