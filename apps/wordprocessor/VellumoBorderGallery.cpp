#include "apps/wordprocessor/VellumoBorderGallery.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <memory>

#include "apps/wordprocessor/VellumoTexts.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/Math.h"
#include "platform/ui/qt/ActionBinding.h"
#include "richedit/commands/TableCellsCommands.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/qt/BorderLineWeightComboBox.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/dialogs/BorderShadingFormController.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/view/CommandUIState.h"

namespace {

using Id = TdxRichEditCommandId;

constexpr Id kBorderToggles[] = {
    Id::ToggleTableCellsAllBorders,
    Id::ResetTableCellsAllBorders,
    Id::ToggleTableCellsOutsideBorder,
    Id::ToggleTableCellsInsideBorder,
    Id::ToggleTableCellsInsideHorizontalBorder,
    Id::ToggleTableCellsInsideVerticalBorder,
    Id::ToggleTableCellsTopBorder,
    Id::ToggleTableCellsBottomBorder,
    Id::ToggleTableCellsLeftBorder,
    Id::ToggleTableCellsRightBorder,
};

// The pen colours on offer: the standard colours of the colour galleries, black first.
const QColor kPenColors[] = {QColor(0, 0, 0),     QColor(192, 0, 0),    QColor(255, 0, 0),
                             QColor(255, 192, 0), QColor(255, 255, 0),  QColor(146, 208, 80),
                             QColor(0, 176, 80),  QColor(0, 176, 240),  QColor(0, 112, 192),
                             QColor(0, 32, 96),   QColor(112, 48, 160), QColor(128, 128, 128)};

QString ToQ(const String& AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}

// Runs a pen command with AValue as its state's value.
template <typename TCommand, typename T>
void RunPenCommand(TdxRichEditControl& AControl, const T& AValue) {
  AControl.RunUserCommand([&] {
    TCommand command(&AControl);
    const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
    command.UpdateUIState(*state);
    if (!state->Enabled() || !state->Visible()) return;
    if (auto* valueState = dynamic_cast<IdxValueBasedCommandUIState<T>*>(state.get())) {
      valueState->SetValue(AValue);
      command.ForceExecute(*state);
    }
  });
}

QIcon BorderSampleIcon(const TdxBorderInfo& ABorder, const TdxDocumentModelUnitConverter& AConverter) {
  QImage image(TdxBorderLineWeightComboBox::ImageWidth, TdxBorderLineWeightComboBox::ImageHeight,
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    DrawBorderLineItem(ABorder, painter, TRect{0, 0, image.width(), image.height()}, AConverter, 0xFF000000u,
                       0xFFFFFFFFu);
  }
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace

TVellumoBorderGallery::TVellumoBorderGallery(TdxRichEditControl& AControl, QWidget* AParent)
    : QToolButton(AParent), FControl(AControl), FMenu(new QMenu(this)) {
  setText(ToQ(platform::GetResourceString(sVellumoBorders)));
  setToolTip(text());
  setPopupMode(QToolButton::InstantPopup);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setAutoRaise(true);
  TdxInnerRichEditControl* inner = FControl.InnerControl();
  for (const Id id : kBorderToggles) {
    const std::unique_ptr<TdxControlCommand> command = inner ? inner->CreateCommand(id) : nullptr;
    QAction* action = FMenu->addAction(command ? ToQ(command->GetMenuCaption()) : QString());
    action->setCheckable(true);
    if (command) action->setToolTip(ToQ(command->GetDescription()));
    connect(action, &QAction::triggered, this, [this, id] {
      FControl.RunUserCommand([&] {
        TdxInnerRichEditControl* control = FControl.InnerControl();
        if (const std::unique_ptr<TdxControlCommand> toggle = control ? control->CreateCommand(id) : nullptr)
          toggle->Execute();
      });
      FControl.setFocus();
    });
    FBorderActions.push_back(action);
  }
  FMenu->addSeparator();

  TdxChangeTableCellsBorderLineStyleCommand styleCommand(&FControl);
  TdxChangeTableCellsBorderLineWeightCommand weightCommand(&FControl);
  TdxChangeTableCellsBorderColorCommand colorCommand(&FControl);
  FStyleMenu = FMenu->addMenu(ToQ(styleCommand.GetMenuCaption()));
  FWeightMenu = FMenu->addMenu(ToQ(weightCommand.GetMenuCaption()));
  FColorMenu = FMenu->addMenu(ToQ(colorCommand.GetMenuCaption()));
  TdxDocumentModel* model = FControl.DocumentModel();
  if (model != nullptr) {
    const TdxDocumentModelUnitConverter& converter = *model->UnitConverter();
    // The styles of the Borders and Shading dialog, each drawn as its sample.
    for (const TdxBorderLineStyle style : BorderShadingLineStyles(*model)) {
      const TdxBorderInfo* item = model->TableBorderInfoRepository()->GetItemByLineStyle(style);
      if (item == nullptr) continue;
      QAction* action = FStyleMenu->addAction(BorderSampleIcon(*item, converter), QString());
      action->setCheckable(true);
      action->setData(static_cast<int>(style));
      connect(action, &QAction::triggered, this,
              [this, style] { RunPenCommand<TdxChangeTableCellsBorderLineStyleCommand>(FControl, style); });
    }
    const String points = platform::GetResourceString(sdxRichEditUnitsPoints);
    for (const double weight : kBorderWidthPoints) {
      const auto width = static_cast<int32_t>(std::max<int64_t>(
          1, platform::RoundHalfEven(
                 static_cast<double>(converter.PointsToModelUnitsF(static_cast<float>(weight))))));
      TdxBorderInfo sample;
      sample.SetStyle(TdxBorderLineStyle::Single);
      sample.SetWidth(width);
      QAction* action = FWeightMenu->addAction(BorderSampleIcon(sample, converter),
                                               ToQ(platform::Format(u"%.7g%s", {weight, points})));
      action->setCheckable(true);
      action->setData(width);
      connect(action, &QAction::triggered, this,
              [this, width] { RunPenCommand<TdxChangeTableCellsBorderLineWeightCommand>(FControl, width); });
    }
  }
  for (const QColor& color : kPenColors) {
    QPixmap swatch(14, 14);
    swatch.fill(color);
    QAction* action = FColorMenu->addAction(QIcon(swatch), color.name(QColor::HexRgb).toUpper());
    action->setCheckable(true);
    const TdxAlphaColor value = 0xFF000000u | (color.rgb() & 0xFFFFFFu);
    action->setData(static_cast<uint>(value));
    connect(action, &QAction::triggered, this,
            [this, value] { RunPenCommand<TdxChangeTableCellsBorderColorCommand>(FControl, value); });
  }
  connect(FMenu, &QMenu::aboutToShow, this, [this] { UpdateItems(); });
  setMenu(FMenu);
}

void TVellumoBorderGallery::UpdateItems() {
  TdxInnerRichEditControl* inner = FControl.InnerControl();
  // One entry at most is ticked: the first whose borders are exactly the selection's (one cell
  // with a frame is All Borders and Outside Borders alike). The commands' Checked state tells
  // what running them does (No Border always removes), not what the selection has.
  bool ticked = false;
  for (size_t i = 0; i < FBorderActions.size(); ++i) {
    const std::unique_ptr<TdxControlCommand> command =
        inner ? inner->CreateCommand(kBorderToggles[i]) : nullptr;
    QAction* action = FBorderActions[i];
    if (command == nullptr) {
      action->setEnabled(false);
      continue;
    }
    const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
    command->UpdateUIState(*state);
    action->setEnabled(state->Enabled());
    action->setVisible(state->Visible());
    auto* toggle = dynamic_cast<TdxToggleTableCellsBordersCommandBase*>(command.get());
    const bool matches = !ticked && state->Enabled() && toggle != nullptr && toggle->MatchesSelectedBorders();
    action->setChecked(matches);
    ticked = ticked || matches;
  }
  TdxDocumentModel* model = FControl.DocumentModel();
  if (model == nullptr) return;
  const TdxBorderInfo& pen = model->TableBorderInfoRepository()->CurrentItem();
  for (QAction* action : FStyleMenu->actions())
    ShowChecked(*action, action->data().toInt() == static_cast<int>(pen.Style()));
  for (QAction* action : FWeightMenu->actions()) ShowChecked(*action, action->data().toInt() == pen.Width());
  for (QAction* action : FColorMenu->actions()) ShowChecked(*action, action->data().toUInt() == pen.Color());
}

void TVellumoBorderGallery::ShowChecked(QAction& AAction, bool AChecked) {
  // The pen's entries are samples, beside which the styles draw no tick: the chosen one's sample
  // is drawn ticked.
  auto plain = FPlainIcons.find(&AAction);
  if (plain == FPlainIcons.end()) plain = FPlainIcons.emplace(&AAction, AAction.icon()).first;
  AAction.setChecked(AChecked);
  AAction.setIcon(AChecked ? dxTickedIcon(plain->second) : plain->second);
}
