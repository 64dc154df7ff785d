#include "richedit/dialogs/qt/EditStyleDialogForm.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/core/Exceptions.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/dialogs/EditStyleFormController.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/dialogs/qt/FontDialogForm.h"
#include "richedit/dialogs/qt/ParagraphDialogForm.h"
#include "richedit/dialogs/qt/TabsDialogForm.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/utils/ResourceStrings.h"

namespace {

using TCharOption = TdxRichEditUsedCharacterFormattingOption;

constexpr std::array<TdxRichEditParagraphAlignment, 4> Alignments = {
    TdxRichEditParagraphAlignment::Left, TdxRichEditParagraphAlignment::Center,
    TdxRichEditParagraphAlignment::Right, TdxRichEditParagraphAlignment::Justify};

constexpr std::array<int, 16> StandardSizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

QToolButton* NewToolButton(QWidget* AParent, const QString& AText, bool ACheckable) {
  auto* button = new QToolButton(AParent);
  button->setText(AText);
  button->setCheckable(ACheckable);
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

}  // namespace

TdxRichEditEditStyleDialogForm::TdxRichEditEditStyleDialogForm(QWidget* AOwner, IdxRichEditControl* AControl,
                                                               TdxDocumentModel& AModel, TdxStyleBase& AStyle,
                                                               bool AIsParagraphStyle,
                                                               int32_t AParagraphIndex,
                                                               TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner),
      FIntermediateModel(std::make_unique<TdxDocumentModel>()),
      FModel(AModel),
      FIsParagraphStyle(AIsParagraphStyle) {
  auto* root = new QVBoxLayout(this);
  auto* names = new QGridLayout();
  root->addLayout(names);
  FName = new QLineEdit(this);
  FNameLabel = CreateLabel(this, FName);
  FParent = new QComboBox(this);
  FParentLabel = CreateLabel(this, FParent);
  FNextStyle = new QComboBox(this);
  FNextStyleLabel = CreateLabel(this, FNextStyle);
  names->addWidget(FNameLabel, 0, 0);
  names->addWidget(FName, 0, 1);
  names->addWidget(FParentLabel, 1, 0);
  names->addWidget(FParent, 1, 1);
  names->addWidget(FNextStyleLabel, 2, 0);
  names->addWidget(FNextStyle, 2, 1);

  auto* bar = new QHBoxLayout();
  root->addLayout(bar);
  FFontName = new QComboBox(this);
  FFontNameLabel = CreateLabel(this, FFontName);
  FFontSize = new QComboBox(this);
  FFontSizeLabel = CreateLabel(this, FFontSize);
  FBold = NewToolButton(this, QStringLiteral("B"), true);
  FItalic = NewToolButton(this, QStringLiteral("I"), true);
  FUnderline = NewToolButton(this, QStringLiteral("U"), true);
  for (QWidget* widget : std::initializer_list<QWidget*>{FFontNameLabel, FFontName, FFontSizeLabel, FFontSize,
                                                         FBold, FItalic, FUnderline})
    bar->addWidget(widget);
  auto* paragraphBar = new QHBoxLayout();
  root->addLayout(paragraphBar);
  const std::array<QString, 4> alignmentGlyphs = {QStringLiteral("\u2630L"), QStringLiteral("\u2630C"),
                                                  QStringLiteral("\u2630R"), QStringLiteral("\u2630J")};
  for (size_t i = 0; i < FAlignments.size(); ++i) {
    FAlignments[i] = NewToolButton(this, alignmentGlyphs[i], true);
    FAlignments[i]->setAutoExclusive(false);
    paragraphBar->addWidget(FAlignments[i]);
  }
  FIncreaseSpacing = NewToolButton(this, QStringLiteral("\u2195+"), false);
  FDecreaseSpacing = NewToolButton(this, QStringLiteral("\u2195-"), false);
  FIncreaseIndent = NewToolButton(this, QStringLiteral("\u21E5"), false);
  FDecreaseIndent = NewToolButton(this, QStringLiteral("\u21E4"), false);
  for (QToolButton* button : {FIncreaseSpacing, FDecreaseSpacing, FIncreaseIndent, FDecreaseIndent})
    paragraphBar->addWidget(button);
  paragraphBar->addStretch();

  FPreview = new QLabel(this);
  FPreview->setWordWrap(true);
  FPreview->setMinimumSize(360, 90);
  FPreview->setFrameShape(QFrame::StyledPanel);
  FPreview->setAutoFillBackground(true);
  root->addWidget(FPreview);

  FFormat = new QPushButton(this);
  FFormat->setAutoDefault(false);
  FFormatMenu = new QMenu(FFormat);
  FFormat->setMenu(FFormatMenu);
  auto* formatRow = new QHBoxLayout();
  formatRow->addWidget(FFormat);
  formatRow->addStretch();
  root->addLayout(formatRow);
  AddOkCancelButtons(root);

  SetController(std::make_unique<TdxEditStyleFormController>(AModel, AStyle, AIsParagraphStyle,
                                                             AParagraphIndex, *FIntermediateModel));
  Initialize(AControl, AUnit);
}

TdxRichEditEditStyleDialogForm::~TdxRichEditEditStyleDialogForm() {
  // The controller refers to the scratch model: it goes first.
  ReplaceController(nullptr);
}

TdxEditStyleFormController* TdxRichEditEditStyleDialogForm::Controller() const {
  return static_cast<TdxEditStyleFormController*>(TdxRichEditCustomDialogForm::Controller());
}

void TdxRichEditEditStyleDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditEditStyleDialogForm));
  FNameLabel->setText(ResourceText(sdxRichEditEditStyleDialogName));
  FParentLabel->setText(ResourceText(sdxRichEditEditStyleDialogStyleBasedOn));
  FNextStyleLabel->setText(ResourceText(sdxRichEditEditStyleDialogStyleForFollowingParagraph));
  FFontNameLabel->setText(ResourceText(sdxRichEditEditStyleDialogFontName));
  FFontSizeLabel->setText(ResourceText(sdxRichEditEditStyleDialogFontSize));
  FBold->setToolTip(ResourceText(sdxRichEditEditStyleDialogBold));
  FItalic->setToolTip(ResourceText(sdxRichEditEditStyleDialogItalic));
  FUnderline->setToolTip(ResourceText(sdxRichEditEditStyleDialogUnderline));
  FAlignments[0]->setToolTip(ResourceText(sdxRichEditEditStyleDialogAlignLeft));
  FAlignments[1]->setToolTip(ResourceText(sdxRichEditEditStyleDialogAlignCenter));
  FAlignments[2]->setToolTip(ResourceText(sdxRichEditEditStyleDialogAlignRight));
  FAlignments[3]->setToolTip(ResourceText(sdxRichEditEditStyleDialogJustify));
  FIncreaseSpacing->setToolTip(ResourceText(sdxRichEditEditStyleDialogIncreaseSpacing));
  FDecreaseSpacing->setToolTip(ResourceText(sdxRichEditEditStyleDialogDecreaseSpacing));
  FIncreaseIndent->setToolTip(ResourceText(sdxRichEditEditStyleDialogIncreaseIndent));
  FDecreaseIndent->setToolTip(ResourceText(sdxRichEditEditStyleDialogDecreaseIndent));
  FFormat->setText(ResourceText(sdxRichEditEditStyleDialogFormat));
}

void TdxRichEditEditStyleDialogForm::InitializeForm() {
  TdxEditStyleFormController& controller = *Controller();
  // The user reads the styles by their shown names; the items stand for the styles themselves,
  // so what is stored is the style's own name.
  FName->setText(ToQString(controller.ShownStyleName()));

  FParentStyles.push_back(nullptr);
  FParent->addItem(ResourceText(sdxRichEditEditStyleDialogEmptyParentStyle));
  const std::vector<TdxStyleBase*> parents = controller.ParentCandidates();
  FParentStyles.insert(FParentStyles.end(), parents.begin(), parents.end());
  for (const String& caption : StyleListCaptions(parents)) FParent->addItem(ToQString(caption));
  FFollowingStyles = controller.NextStyleCandidates();
  for (const String& caption : StyleListCaptions(FFollowingStyles)) FNextStyle->addItem(ToQString(caption));
  for (const QString& family : QFontDatabase::families()) FFontName->addItem(family);
  for (int size : StandardSizes) FFontSize->addItem(QString::number(size), size * 2);

  for (QWidget* widget : std::initializer_list<QWidget*>{FNextStyleLabel, FNextStyle, FIncreaseSpacing,
                                                         FDecreaseSpacing, FIncreaseIndent, FDecreaseIndent})
    widget->setVisible(FIsParagraphStyle);
  for (QToolButton* button : FAlignments) button->setVisible(FIsParagraphStyle);

  FFormatMenu->addAction(ResourceText(sdxRichEditCommandShowFontFormMenuCaption), this,
                         [this] { EditFont(); });
  if (FIsParagraphStyle) {
    FFormatMenu->addAction(ResourceText(sdxRichEditCommandShowParagraphFormMenuCaption), this,
                           [this] { EditParagraph(); });
    FFormatMenu->addAction(ResourceText(sdxRichEditCommandShowTabsFormMenuCaption), this,
                           [this] { EditTabs(); });
  }

  connect(FParent, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    if (IsUpdating() || AIndex < 0 || AIndex >= static_cast<int>(FParentStyles.size())) return;
    Controller()->SetParent(FParentStyles[static_cast<size_t>(AIndex)]);
    UpdateForm();
  });
  connect(FNextStyle, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    if (IsUpdating() || AIndex < 0 || AIndex >= static_cast<int>(FFollowingStyles.size())) return;
    Controller()->SetNextStyle(FFollowingStyles[static_cast<size_t>(AIndex)]);
  });
  connect(FFontName, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    if (IsUpdating() || AIndex < 0) return;
    const String name = FromQString(FFontName->itemText(AIndex));
    ChangeCharacters(TCharOption::UseFontName,
                     [&](TdxCharacterFormattingInfo& AInfo) { AInfo.SetFontName(name); });
  });
  connect(FFontSize, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    if (IsUpdating() || AIndex < 0) return;
    const int32_t halfPoints = FFontSize->itemData(AIndex).toInt();
    ChangeCharacters(TCharOption::UseDoubleFontSize,
                     [&](TdxCharacterFormattingInfo& AInfo) { AInfo.SetDoubleFontSize(halfPoints); });
  });
  connect(FBold, &QToolButton::clicked, this, [this](bool AChecked) {
    ChangeCharacters(TCharOption::UseFontBold,
                     [&](TdxCharacterFormattingInfo& AInfo) { AInfo.SetFontBold(AChecked); });
  });
  connect(FItalic, &QToolButton::clicked, this, [this](bool AChecked) {
    ChangeCharacters(TCharOption::UseFontItalic,
                     [&](TdxCharacterFormattingInfo& AInfo) { AInfo.SetFontItalic(AChecked); });
  });
  connect(FUnderline, &QToolButton::clicked, this, [this](bool AChecked) {
    ChangeCharacters(TCharOption::UseFontUnderlineType, [&](TdxCharacterFormattingInfo& AInfo) {
      AInfo.SetFontUnderlineType(AChecked ? TdxRichEditUnderlineType::Single
                                          : TdxRichEditUnderlineType::None);
    });
  });
  for (size_t i = 0; i < FAlignments.size(); ++i)
    connect(FAlignments[i], &QToolButton::clicked, this, [this, i] { ChangeAlignment(i); });
  const auto step = [this](void (TdxEditStyleFormController::*AStep)()) {
    return [this, AStep] {
      (Controller()->*AStep)();
      UpdateForm();
    };
  };
  connect(FIncreaseSpacing, &QToolButton::clicked, this, step(&TdxEditStyleFormController::IncreaseSpacing));
  connect(FDecreaseSpacing, &QToolButton::clicked, this, step(&TdxEditStyleFormController::DecreaseSpacing));
  connect(FIncreaseIndent, &QToolButton::clicked, this, step(&TdxEditStyleFormController::IncreaseIndent));
  connect(FDecreaseIndent, &QToolButton::clicked, this, step(&TdxEditStyleFormController::DecreaseIndent));
}

void TdxRichEditEditStyleDialogForm::UpdateFormCore() {
  TdxEditStyleFormController& controller = *Controller();
  const auto parent = std::find(FParentStyles.begin(), FParentStyles.end(), controller.Parent());
  FParent->setCurrentIndex(parent == FParentStyles.end() ? 0
                                                         : static_cast<int>(parent - FParentStyles.begin()));
  if (FIsParagraphStyle) {
    const auto next = std::find(FFollowingStyles.begin(), FFollowingStyles.end(), controller.NextStyle());
    FNextStyle->setCurrentIndex(
        next == FFollowingStyles.end() ? -1 : static_cast<int>(next - FFollowingStyles.begin()));
  }
  const std::unique_ptr<TdxMergedCharacterProperties> characters =
      controller.GetIntermediateMergedCharacterProperties();
  const TdxCharacterFormattingInfo& info = characters->Info();
  const QString family = ToQString(info.FontName());
  if (FFontName->findText(family) < 0) FFontName->addItem(family);
  FFontName->setCurrentIndex(FFontName->findText(family));
  int sizeIndex = FFontSize->findData(info.DoubleFontSize());
  if (sizeIndex < 0) {
    FFontSize->addItem(QString::number(info.DoubleFontSize() / 2.0), info.DoubleFontSize());
    sizeIndex = FFontSize->count() - 1;
  }
  FFontSize->setCurrentIndex(sizeIndex);
  FBold->setChecked(info.FontBold());
  FItalic->setChecked(info.FontItalic());
  FUnderline->setChecked(info.FontUnderlineType() != TdxRichEditUnderlineType::None);
  if (FIsParagraphStyle) {
    const TdxRichEditParagraphAlignment alignment =
        controller.GetIntermediateMergedParagraphProperties()->Info().Alignment();
    for (size_t i = 0; i < FAlignments.size(); ++i) FAlignments[i]->setChecked(Alignments[i] == alignment);
  }
  UpdatePreview();
}

void TdxRichEditEditStyleDialogForm::UpdatePreview() {
  TdxEditStyleFormController& controller = *Controller();
  const std::unique_ptr<TdxMergedCharacterProperties> characters =
      controller.GetIntermediateMergedCharacterProperties();
  const TdxCharacterFormattingInfo& info = characters->Info();
  QFont font(ToQString(info.FontName()));
  font.setPointSizeF(std::max(1, info.DoubleFontSize()) / 2.0);
  font.setBold(info.FontBold());
  font.setItalic(info.FontItalic());
  font.setUnderline(info.FontUnderlineType() != TdxRichEditUnderlineType::None);
  font.setStrikeOut(info.FontStrikeoutType() != TdxRichEditStrikeoutType::None);
  FPreview->setFont(font);
  Qt::Alignment alignment = Qt::AlignLeft;
  if (FIsParagraphStyle) {
    switch (controller.GetIntermediateMergedParagraphProperties()->Info().Alignment()) {
      case TdxRichEditParagraphAlignment::Center:
        alignment = Qt::AlignHCenter;
        break;
      case TdxRichEditParagraphAlignment::Right:
        alignment = Qt::AlignRight;
        break;
      case TdxRichEditParagraphAlignment::Justify:
        alignment = Qt::AlignJustify;
        break;
      default:
        break;
    }
  }
  FPreview->setAlignment(alignment | Qt::AlignTop);
  FPreview->setText(ToQString(controller.SampleText()));
}

void TdxRichEditEditStyleDialogForm::ChangeCharacters(
    TdxRichEditUsedCharacterFormattingOption AOption,
    const std::function<void(TdxCharacterFormattingInfo&)>& AChange) {
  std::unique_ptr<TdxMergedCharacterProperties> result =
      Controller()->GetIntermediateMergedCharacterProperties();
  result->SetOptions(TdxCharacterFormattingOptions());
  result->MutableOptions().SetValue(AOption, true);
  AChange(result->MutableInfo());
  Controller()->CopyCharacterPropertiesFromMerged(*result);
  UpdateForm();
}

void TdxRichEditEditStyleDialogForm::ChangeAlignment(size_t AIndex) {
  std::unique_ptr<TdxMergedParagraphProperties> result =
      Controller()->GetIntermediateMergedParagraphProperties();
  if (!result) return;
  result->SetOptions(TdxParagraphFormattingOptions());
  result->MutableOptions().SetValue(TdxRichEditUsedParagraphFormattingOption::UseAlignment, true);
  result->MutableInfo().SetAlignment(Alignments.at(AIndex));
  Controller()->CopyParagraphPropertiesFromMerged(*result);
  UpdateForm();
}

void TdxRichEditEditStyleDialogForm::EditFont() {
  std::unique_ptr<TdxMergedCharacterProperties> properties =
      Controller()->GetIntermediateMergedCharacterProperties();
  properties->SetOptions(TdxCharacterFormattingOptions::AllOptions());
  TdxRichEditFontDialogForm form(this, Control(), *properties, UnitType(), FModel.UnderlineRepository());
  if (TdxRichEditDialogForms::Runner()(form) != QDialog::Accepted) return;
  Controller()->CopyCharacterPropertiesFromMerged(*properties);
  UpdateForm();
}

void TdxRichEditEditStyleDialogForm::EditParagraph() {
  std::unique_ptr<TdxMergedParagraphProperties> properties =
      Controller()->GetIntermediateMergedParagraphProperties();
  if (!properties) return;
  properties->SetOptions(TdxParagraphFormattingOptions::AllOptions());
  TdxRichEditParagraphDialogForm form(this, Control(), *properties, false, UnitType());
  if (TdxRichEditDialogForms::Runner()(form) != QDialog::Accepted) return;
  Controller()->CopyParagraphPropertiesFromMerged(*properties);
  UpdateForm();
}

void TdxRichEditEditStyleDialogForm::EditTabs() {
  if (!FIsParagraphStyle) return;
  std::unique_ptr<TdxTabFormattingInfo> tabs = Controller()->GetTabs();
  // The default width belongs to the document, not to the style: the dialog shows it only.
  int32_t defaultTabWidth = FModel.DocumentProperties()->DefaultTabWidth();
  TdxRichEditTabsDialogForm form(this, Control(), *tabs, defaultTabWidth, UnitType());
  if (TdxRichEditDialogForms::Runner()(form) != QDialog::Accepted) return;
  Controller()->SetTabs(*tabs);
  UpdateForm();
}

bool TdxRichEditEditStyleDialogForm::OnOk() {
  const String name = FromQString(FName->text().trimmed());
  const auto refuse = [this](const String& AText) {
    ShowWarning(this, AText);
    FName->setFocus();
    FName->selectAll();
    return false;
  };
  if (name.empty()) return refuse(platform::GetResourceString(sdxRichEditEditStyleDialogEmptyName));
  // The text as shown keeps the style's stored name; another one is checked as the new name.
  Controller()->SetShownStyleName(name);
  if (!Controller()->CanUseStyleName(Controller()->StyleName()))
    return refuse(platform::GetResourceString(sdxRichEditExceptionParagraphStyleNameAlreadyExists));
  try {
    Controller()->ApplyChanges();
  } catch (const platform::InvalidOperationException& e) {
    return refuse(e.Message());
  }
  return true;
}
