// The ribbon of the word processor's window: its tabs, groups and the items bound to the editing
// control's commands. Every binding of a ribbon item to a command lives in this file.
#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QWidgetAction>
#include <cstdio>
#include <exception>

#include "apps/common/AppFolders.h"
#include "apps/common/ColorBarGlyph.h"
#include "apps/common/CommonGlyphs.h"
#include "apps/common/FormattingGlyphs.h"
#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/VellumoBorderGallery.h"
#include "apps/wordprocessor/VellumoGalleries.h"
#include "apps/wordprocessor/VellumoTexts.h"
#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/ui/CustomAction.h"
#include "platform/ui/qt/Ribbon.h"
#include "platform/ui/qt/RibbonBackstageView.h"
#include "richedit/commands/ClipboardCommands.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/qt/FontNameComboBox.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/RichEditControlAction.h"
#include "richedit/control/qt/RichEditControlGalleryAction.h"
#include "richedit/control/qt/RichEditControlStyleGalleryAction.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/view/Command.h"
#include "richedit/view/CommandUIState.h"

namespace {

// The resource is looked up at the moment of the call and the result is a plain QString, so tabs,
// groups and buttons built from it keep the words that were current when the ribbon was made.
QString RibbonText(const platform::ResourceString& AText) {
  return dxToQString(platform::GetResourceString(AText));
}

// A ribbon item that runs one command of the editing control, by its identifier. The command is
// made for each update and each run, so that it always sees the control's current parts; while
// the control has no such command (it is registered later, or not at all) the item is off.
class TVellumoCommandAction : public TdxBasicAction {
 public:
  // Makes one command just to read its texts and picture name, then drops it. These are read once:
  // Update refreshes the enabled and checked states and leaves the caption alone, so an item built
  // while the control has no such command gets no caption from here.
  TVellumoCommandAction(TdxRichEditControl& AControl, TdxRichEditCommandId AId)
      : FControl(AControl), FId(AId) {
    if (const std::unique_ptr<TdxControlCommand> command = CreateCommand()) {
      SetCaption(command->GetMenuCaption());
      SetHint(command->GetDescription());
      FDefaultImageNameInIconLibrary = command->GetImageName();
    }
  }

  // Asks a freshly made command for its state and copies it to the item. No command, or a command
  // that throws, turns the item off; in both cases the checked mark stays as it was, since the
  // method returns before SetChecked.
  void Update(TdxActionTarget*) override {
    const std::unique_ptr<TdxControlCommand> command = CreateCommand();
    if (command == nullptr) {
      SetEnabled(false);
      return;
    }
    // The command makes the state object itself, so that it has the type its UpdateUIState
    // expects, and then fills it in.
    const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
    try {
      command->UpdateUIState(*state);
    } catch (const std::exception& AError) {
      // A command that cannot tell its state where the selection is cannot run there either.
      std::fprintf(stderr, "%s\n", AError.what());
      SetEnabled(false);
      return;
    }
    BeginUpdate();
    SetEnabled(state->Enabled());
    SetChecked(state->Checked());
    EndUpdate();
  }

  // A handler in OnExecute takes the place of the command altogether and counts as handled.
  // Otherwise false means that the control has no such command now. Unlike Update, nothing is
  // caught here: an exception of the command goes on to the caller, and the focus is then not
  // moved.
  bool Execute(TdxActionTarget*) override {
    if (OnExecute) {
      OnExecute(*this);
      return true;
    }
    const std::unique_ptr<TdxControlCommand> command = CreateCommand();
    if (command == nullptr) return false;
    command->Execute();
    // A click on the ribbon may have taken the keyboard focus; it goes back to the document so
    // that typing continues there.
    FControl.setFocus();
    return true;
  }

 private:
  // The caller owns the command and must test it for null, which stands both for a control without
  // its inner part and for an identifier that the inner control makes no command for.
  std::unique_ptr<TdxControlCommand> CreateCommand() const {
    TdxInnerRichEditControl* inner = FControl.InnerControl();
    return inner != nullptr ? inner->CreateCommand(FId) : nullptr;
  }

  // Held by reference and used at each update and run, so the control has to outlive the item.
  TdxRichEditControl& FControl;
  TdxRichEditCommandId FId;
};

// A Paste Special entry: the clipboard pasted in one format only, in place of the selection. It
// shows while the clipboard holds that format, whichever program put it there.
class TVellumoPasteAsAction : public TdxBasicAction {
 public:
  using TFactory = std::function<std::unique_ptr<TdxPasteContentCommandBase>(IdxRichEditControl*)>;
  // AFormat Undefined: a picture, which is pasted at the selection's end by AFactory's command.
  TVellumoPasteAsAction(TdxRichEditControl& AControl, TFactory AFactory, TdxRichEditDocumentFormat AFormat)
      : FControl(AControl), FFactory(std::move(AFactory)), FFormat(AFormat) {
    // The factory has to return a command: neither here nor in Update is it tested for null, as it
    // is in TVellumoCommandAction. This one is used for its texts and dropped.
    const std::unique_ptr<TdxPasteContentCommandBase> command = CreateCommand();
    SetCaption(command->GetMenuCaption());
    SetHint(command->GetDescription());
  }

  // Visibility and enabling answer two questions: whether the clipboard holds the format, and
  // whether the command may run at the selection. With the format there but the command's state
  // disabled, the entry shows greyed; without the format it is gone from the menu.
  void Update(TdxActionTarget*) override {
    const std::unique_ptr<TdxPasteContentCommandBase> command = CreateCommand();
    const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
    command->UpdateUIState(*state);
    BeginUpdate();
    SetEnabled(state->Enabled());
    SetVisible(command->IsDataAvailable());
    EndUpdate();
  }

  bool Execute(TdxActionTarget*) override {
    // The two branches run different commands. For a picture the factory's own command does the
    // paste; for the text formats it served just for the caption and the state, and the general
    // paste command, limited to FFormat, does the work.
    if (FFormat == TdxRichEditDocumentFormat::Undefined) {
      // One step to undo, as every paste.
      TdxHistoryTransaction::Run(FControl.DocumentModel()->History(), [&] { CreateCommand()->Execute(); });
    } else {
      // This command replaces the selection, which the factory's command run alone is not relied
      // on to do; SetFormat has to come before Execute, or the paste would not be held to the one
      // format.
      TdxPasteSelectionCommand paste(&FControl);
      paste.SetFormat(FFormat);
      paste.Execute();
    }
    FControl.setFocus();
    return true;
  }

 private:
  // Each command gets a new clipboard source, set before anything is asked of it, so that an
  // update and a later run each look at the clipboard through a source of their own.
  std::unique_ptr<TdxPasteContentCommandBase> CreateCommand() const {
    std::unique_ptr<TdxPasteContentCommandBase> command = FFactory(&FControl);
    command->SetPasteSource(std::make_shared<TdxClipboardPasteSource>());
    return command;
  }

  TdxRichEditControl& FControl;
  TFactory FFactory;
  TdxRichEditDocumentFormat FFormat;
};

// One weight of Picture Tools' outline weight drop-down: the selected shape's outline at that many
// points (its colour made visible where it had none); checked while the shape has that weight.
class TVellumoOutlineWeightAction : public TdxBasicAction {
 public:
  TVellumoOutlineWeightAction(TdxRichEditControl& AControl, double APoints)
      : FControl(AControl), FPoints(APoints) {
    // %.7g drops trailing zeros, so 1.0 gives "1" and 0.25 keeps both its decimals. The format
    // puts no space before the unit; any space has to come from the unit's text.
    SetCaption(platform::Format(u"%.7g%s", {APoints, platform::GetResourceString(sdxRichEditUnitsPoints)}));
  }

  // Each way to fail ends with value being null: no command leaves the state null, an exception
  // resets it to null, and a state that carries no int32_t fails the cast. The entry is then off
  // and unchecked, and state is not dereferenced, since value is tested first.
  void Update(TdxActionTarget*) override {
    const std::unique_ptr<TdxControlCommand> command = CreateCommand();
    IdxCommandUIStatePtr state = command ? command->CreateDefaultCommandUIState() : nullptr;
    try {
      if (command) command->UpdateUIState(*state);
    } catch (const std::exception& AError) {
      std::fprintf(stderr, "%s\n", AError.what());
      state = nullptr;
    }
    const auto* value =
        state ? dynamic_cast<const IdxValueBasedCommandUIState<int32_t>*>(state.get()) : nullptr;
    BeginUpdate();
    SetEnabled(value != nullptr && state->Enabled());
    // Both sides are whole model units, and Width() is also what Execute writes, so the entry
    // compares against exactly the number it would set. Comparing points instead would bring in
    // the rounding of the conversion.
    SetChecked(value != nullptr && state->Enabled() && value->Value() == Width());
    EndUpdate();
  }

  // The weight travels to the command inside its state object. Returns false, with nothing
  // changed, when there is no command, when the state cannot carry an int32_t, or when the command
  // is disabled for the selection.
  bool Execute(TdxActionTarget*) override {
    const std::unique_ptr<TdxControlCommand> command = CreateCommand();
    if (command == nullptr) return false;
    const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
    // Has to run before SetValue: it fills in whether the command is enabled and also the shape's
    // current weight, which would overwrite a weight put there earlier.
    command->UpdateUIState(*state);
    auto* value = dynamic_cast<IdxValueBasedCommandUIState<int32_t>*>(state.get());
    if (value == nullptr || !state->Enabled()) return false;
    value->SetValue(Width());
    // ForceExecute is given the prepared state, and so the chosen weight; a plain Execute() takes
    // no state and would have no way to learn it.
    command->ForceExecute(*state);
    FControl.setFocus();
    return true;
  }

 private:
  std::unique_ptr<TdxControlCommand> CreateCommand() const {
    TdxInnerRichEditControl* inner = FControl.InnerControl();
    return inner != nullptr ? inner->CreateCommand(TdxRichEditCommandId::ChangeFloatingObjectOutlineWeight)
                            : nullptr;
  }
  // The weight in the document's units.
  int32_t Width() const {
    // Without a document the width is 0. Otherwise the points are converted and rounded to a whole
    // unit, a half going to the even neighbour: 2.5 units become 2 and 3.5 become 4. The narrowing
    // to float loses nothing for the weights that the ribbon offers, as 0.25, 2.25 and the others
    // are exact in binary.
    TdxDocumentModel* model = FControl.DocumentModel();
    if (model == nullptr) return 0;
    return static_cast<int32_t>(platform::RoundHalfEven(
        static_cast<double>(model->UnitConverter()->PointsToModelUnitsF(static_cast<float>(FPoints)))));
  }

  TdxRichEditControl& FControl;
  double FPoints;
};

// A ribbon item over one of the editor's own actions. The editor action keeps its state from
// the window's action updater and runs its command over the control; the item shows what the
// action shows and runs it when clicked, so that what goes wrong reaches the window's handler.
class TVellumoEditorAction : public TdxBasicAction {
 public:
  explicit TVellumoEditorAction(TdxRichEditControlAction& AAction) : FAction(&AAction) {
    // The picture's name is copied once; Follow does not refresh it, so a later change of the
    // editor action's picture does not reach the item.
    FDefaultImageNameInIconLibrary = AAction.DefaultImageName();
    // A toggle's item is a checkable button even while it is off.
    SetAutoCheck(AAction.isCheckable());
    // Takes over the present state first, because the signals connected below report later changes
    // and not what already holds.
    Follow();
    // The lambdas capture this and have no receiver object, so Qt cannot end these connections
    // when the item goes; the handles are kept for the destructor to do it. Follow copies the
    // whole state, so a change reported by both signals is harmlessly copied twice.
    FChanged = QObject::connect(&AAction, &QAction::changed, [this] { Follow(); });
    FToggled = QObject::connect(&AAction, &QAction::toggled, [this] { Follow(); });
  }
  // Without this, a signal of an editor action that outlives the item would call Follow on a
  // destroyed object. Disconnecting is also fine when the editor action went first, as Qt has then
  // already dropped the connection.
  ~TVellumoEditorAction() override {
    QObject::disconnect(FChanged);
    QObject::disconnect(FToggled);
  }
  // A copy would share the connection handles while the lambdas still point to the original, so
  // destroying the copy would cut the original off from its editor action.
  TVellumoEditorAction(const TVellumoEditorAction&) = delete;
  TVellumoEditorAction& operator=(const TVellumoEditorAction&) = delete;

  // The updater refreshes the editor action; the item follows its signals.
  void Update(TdxActionTarget*) override {}

  // Runs the editor action directly on its control after checking that the action still exists, is
  // enabled and has a control; otherwise it returns false and does nothing. As in
  // TVellumoCommandAction, a handler in OnExecute replaces all of this.
  bool Execute(TdxActionTarget*) override {
    if (OnExecute) {
      OnExecute(*this);
      return true;
    }
    if (FAction == nullptr || !FAction->isEnabled()) return false;
    TdxCustomRichEditControl* control = FAction->Control();
    if (control == nullptr) return false;
    FAction->ExecuteTarget(control);
    // The item shows the command's new state at once, not only after the next refresh.
    FAction->UpdateState();
    control->setFocus();
    return true;
  }

 private:
  // Once the editor action is destroyed the item keeps its last state, and Execute refuses to run.
  // Where the editor action has no tip of its own, Qt's toolTip() gives its text, so the hint then
  // repeats the caption.
  void Follow() {
    if (FAction == nullptr) return;
    BeginUpdate();
    SetCaption(dxFromQString(FAction->text()));
    SetHint(dxFromQString(FAction->toolTip()));
    SetEnabled(FAction->isEnabled());
    SetChecked(FAction->isChecked());
    SetVisible(FAction->isVisible());
    EndUpdate();
  }

  // The editor action is made with the window as its parent while the item lives in the window's
  // action list, so either may go first; QPointer turns null when the action does.
  QPointer<TdxRichEditControlAction> FAction;
  QMetaObject::Connection FChanged;
  QMetaObject::Connection FToggled;
};

// A small item of the Font or Paragraph group shown as its picture alone, so that the groups keep
// to their width (their Russian captions are long); the caption stays the button's text for the
// tests and the accessibility tools, the hint its tooltip. An item without a picture keeps its
// caption.
void ShowAsPicture(QToolButton& AButton, const String& AImageName) {
  // The glyph is fetched just for a button that came without an icon. The second test is made
  // afresh because that lookup may also yield nothing, and then the button's style is left alone
  // so that its caption stays readable.
  if (AButton.icon().isNull()) AButton.setIcon(dxFormattingGlyph(AImageName));
  if (!AButton.icon().isNull()) AButton.setToolButtonStyle(Qt::ToolButtonIconOnly);
}

// The model's colour of a chosen one: opaque; none is the control's marker of no colour.
platform::Variant ColorValue(const std::optional<QColor>& AColor) {
  // TdxDefaultColorMarker is a value of its own and not a transparent colour, so an empty choice
  // must not pass through QColor.
  if (!AColor) return platform::Variant(static_cast<int64_t>(TdxDefaultColorMarker));
  // rgb() sets the alpha byte to 255 whatever the colour's own alpha is, and int64_t keeps the
  // result positive: red (255, 0, 0) becomes 0xFFFF0000, which is 4294901760, where a signed
  // 32-bit number would be negative.
  return platform::Variant(static_cast<int64_t>(AColor->rgb() & 0xFFFFFFu));
}

const std::vector<QColor>& FontColorPalette() {
  // Shared by the font colour, the shape fill and the shape outline. The 13 colours fill two rows
  // of five and a row of three in the gallery's grid.
  static const std::vector<QColor> colors = {
      QColor(192, 0, 0),    QColor(255, 0, 0),    QColor(255, 192, 0), QColor(255, 255, 0),
      QColor(146, 208, 80), QColor(0, 176, 80),   QColor(0, 176, 240), QColor(0, 112, 192),
      QColor(0, 32, 96),    QColor(112, 48, 160), QColor(0, 0, 0),     QColor(255, 255, 255),
      QColor(128, 128, 128)};
  return colors;
}

// Light tints for a background behind text (paragraphs, cells, the page), then strong colours.
const std::vector<QColor>& ShadingPalette() {
  // Seven tints come first, then eight strong colours: 15 in all, three full rows of the grid. The
  // paragraph, cell and page colour galleries share the list, so a change here shows in all three.
  static const std::vector<QColor> colors = {
      QColor(242, 242, 242), QColor(217, 217, 217), QColor(255, 242, 204), QColor(226, 239, 218),
      QColor(222, 235, 246), QColor(251, 228, 213), QColor(237, 226, 246), QColor(255, 255, 0),
      QColor(146, 208, 80),  QColor(0, 176, 240),   QColor(255, 192, 0),   QColor(255, 0, 0),
      QColor(0, 112, 192),   QColor(128, 128, 128), QColor(0, 0, 0)};
  return colors;
}

const std::vector<QColor>& HighlightPalette() {
  // Bright colours first, then the dark ones, greys and black; 15 entries again fill three rows of
  // five. The order here is the order of the swatches.
  static const std::vector<QColor> colors = {
      QColor(255, 255, 0),   QColor(0, 255, 0),     QColor(0, 255, 255), QColor(255, 0, 255),
      QColor(0, 0, 255),     QColor(255, 0, 0),     QColor(0, 0, 128),   QColor(0, 128, 128),
      QColor(0, 128, 0),     QColor(128, 0, 128),   QColor(128, 0, 0),   QColor(128, 128, 0),
      QColor(128, 128, 128), QColor(192, 192, 192), QColor(0, 0, 0)};
  return colors;
}

}  // namespace

// The button has two parts. Its main part applies the current colour again through Apply; its
// arrow opens a menu with "no colour", the grid of swatches and the dialog for other colours,
// whose choices go through Choose. FColor starts as AInitial, so the first plain click already has
// a colour to apply.
TVellumoColorGallery::TVellumoColorGallery(TdxRichEditControlAlphaColorValueAction& AAction,
                                           const QString& ALetter, const QColor& AInitial,
                                           const QString& ANoColorCaption,
                                           const std::vector<QColor>& APalette, QWidget* AParent)
    : QToolButton(AParent), FAction(AAction), FLetter(ALetter), FColor(AInitial) {
  setPopupMode(QToolButton::MenuButtonPopup);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setAutoRaise(true);
  auto* menu = new QMenu(this);
  // The "no colour" entry is always FSwatches[0], so the palette's colour i is at FSwatches[i +
  // 1]. The entry for more colours is kept apart, in FMoreColors.
  FSwatches.push_back(menu->addAction(ANoColorCaption));
  connect(FSwatches.back(), &QAction::triggered, this, [this] { Choose(std::nullopt); });
  // The standard colours as a grid of swatches, each an action of its own.
  auto* grid = new QWidget(menu);
  auto* layout = new QGridLayout(grid);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(2);
  for (size_t i = 0; i < APalette.size(); ++i) {
    const QColor color = APalette[i];
    auto* swatch = new QAction(grid);
    QPixmap pixmap(14, 14);
    pixmap.fill(color);
    swatch->setIcon(QIcon(pixmap));
    swatch->setToolTip(color.name());
    // The colour is captured by value, since the loop's variable is gone by the time of the click.
    // The menu is closed by hand because a click on a button inside a widget placed in a menu does
    // not close it as a click on a plain entry does.
    connect(swatch, &QAction::triggered, this, [this, color, menu] {
      menu->close();
      Choose(color);
    });
    auto* button = new QToolButton(grid);
    // The button takes its icon, tip and click from the swatch action, so triggering the action
    // from code does the same as clicking the button.
    button->setDefaultAction(swatch);
    button->setAutoRaise(true);
    // Five swatches to a row, filled from the left: index 7 goes to row 1, column 2, both counted
    // from 0.
    layout->addWidget(button, static_cast<int>(i / 5), static_cast<int>(i % 5));
    FSwatches.push_back(swatch);
  }
  auto* gridAction = new QWidgetAction(menu);
  // A menu takes actions and not widgets, so the grid goes in wrapped in a QWidgetAction, which
  // becomes the owner of the grid.
  gridAction->setDefaultWidget(grid);
  menu->addAction(gridAction);
  menu->addSeparator();
  FMoreColors = menu->addAction(RibbonText(sVellumoMoreColors));
  // ChooseColor is read at the click and not now, so it may be set below or replaced later. An
  // unset function, a cancelled choice and an invalid colour all leave the current colour as it
  // is. The choice starts from black where the current one is "no colour".
  connect(FMoreColors, &QAction::triggered, this, [this] {
    const std::optional<QColor> chosen =
        ChooseColor ? ChooseColor(FColor.value_or(Qt::black)) : std::optional<QColor>();
    if (chosen && chosen->isValid()) Choose(*chosen);
  });
  // The default way to choose: Qt's modal dialog, which reports a cancel as an invalid colour,
  // turned here into an empty result.
  ChooseColor = [this](const QColor& ACurrent) -> std::optional<QColor> {
    const QColor color = QColorDialog::getColor(ACurrent, this);
    if (!color.isValid()) return std::nullopt;
    return color;
  };
  setMenu(menu);
  connect(this, &QToolButton::clicked, this, [this] { Apply(); });
  // Comes last because it draws from the colour, the letter and the action's picture name, and
  // otherwise the button would have no image before the first choice.
  RepaintGlyph();
}

// The choice is remembered, "no colour" included, so that a later click on the button's main part
// repeats it: after choosing "no colour" the button removes the colour from one selection after
// another.
void TVellumoColorGallery::Choose(std::optional<QColor> AColor) {
  FColor = AColor;
  RepaintGlyph();
  Apply();
}

// Does nothing while the action is disabled; a colour chosen through Choose is then still
// remembered and shown on the button. The value goes to the action as a Variant, with the marker
// from ColorValue for "no colour".
void TVellumoColorGallery::Apply() {
  if (!FAction.isEnabled()) return;
  FAction.SetValueFromVariant(ColorValue(FColor));
  if (FAction.Control() != nullptr) FAction.Control()->setFocus();
}

void TVellumoColorGallery::RepaintGlyph() {
  // The button's own image: its letter, drawn for the glyph's 32 x 32 pixels.
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it is cleared first; what the glyph leaves uncovered
  // stays transparent.
  image.fill(Qt::transparent);
  {
    // The painter lives in a block of its own so that it has finished with the image before the
    // colour bar is painted. The glyph or letter stays within the top 24 rows and leaves the
    // bottom 8 free.
    QPainter painter(&image);
    // The command's own glyph where there is one (the page colour's bucket, the highlighter),
    // else its letter.
    const QIcon glyph = dxActionIcon(FAction.DefaultImageName());
    if (!glyph.isNull()) {
      glyph.paint(&painter, QRect(4, 0, 24, 24));
    } else {
      QFont font = painter.font();
      font.setPixelSize(20);
      font.setBold(true);
      painter.setFont(font);
      painter.setPen(palette().color(QPalette::ButtonText));
      painter.drawText(QRect(0, 0, 32, 24), Qt::AlignCenter, FLetter);
    }
  }
  // With no colour chosen the bar is painted white.
  setIcon(QIcon(QPixmap::fromImage(dxPaintColorBarGlyph(image, FColor.value_or(QColor(Qt::white))))));
}

namespace {

using Id = TdxRichEditCommandId;

// The glyphs of the ribbon's commands that name none of their own.
TdxBasicAction& WithCommandGlyph(TdxBasicAction& AAction, TdxRichEditCommandId AId) {
  // Picture names by command, each command listed once. A command missing here simply keeps what
  // it has.
  static const std::pair<TdxRichEditCommandId, const char16_t*> kGlyphs[] = {
      {Id::ClearFormatting, u"Actions\\ClearFormatting.png"},
      {Id::ToggleShowTableGridLines, u"Rich Edit\\ViewTableGridlines.png"},
      {Id::ProtectDocument, u"Review\\ProtectDocument.png"},
      {Id::UnprotectDocument, u"Review\\UnprotectDocument.png"},
      {Id::EncryptDocument, u"Review\\EncryptDocument.png"},
      {Id::ShowColumnsSetupForm, u"Rich Edit\\ColumnsTwo.png"},
      {Id::ShowLineNumberingForm, u"Rich Edit\\LineNumbering.png"},
      {Id::ShowSymbolForm, u"Rich Edit\\Symbol.png"},
      {Id::ShowBookmarkForm, u"Actions\\Bookmark.png"},
      {Id::Find, u"Find\\Find.png"},
      {Id::Replace, u"Find\\Replace.png"},
      {Id::ShowNumberingListForm, u"Format\\ListNumbers.png"},
      {Id::ShowInsertTableCellsForm, u"Rich Edit\\InsertTableCells.png"},
      {Id::ShowDeleteTableCellsForm, u"Rich Edit\\DeleteTableCells.png"},
      {Id::ShowSplitTableCellsForm, u"Rich Edit\\SplitTableCells.png"},
      {Id::SelectTable, u"Rich Edit\\SelectTable.png"},
      {Id::ShowTablePropertiesForm, u"Rich Edit\\TableProperties.png"},
      {Id::ShowEditStyleForm, u"Rich Edit\\ModifyStyle.png"},
      {Id::InsertTableOfContents, u"Rich Edit\\InsertTableOfContents.png"},
      {Id::UpdateTableOfContents, u"Rich Edit\\UpdateTableOfContents.png"},
      {Id::InsertPageNumberField, u"Rich Edit\\InsertPageNumberField.png"},
      {Id::InsertPageCountField, u"Rich Edit\\InsertPageCountField.png"},
  };
  // The table is a fallback: it is consulted when the item names no picture, or names one for
  // which no icon can be found. A picture that the command brings itself therefore wins over the
  // entry here.
  if (AAction.ImageName().empty() || dxActionIcon(AAction.ImageName()).isNull())
    for (const auto& [id, glyph] : kGlyphs)
      if (id == AId) AAction.SetImageName(glyph);
  return AAction;
}

}  // namespace

// Builds the whole ribbon once, over actions the window must have made already: the tabs
// dereference FNewAction, FPrintAction and others. The glyph provider and FActionUpdater come
// before the tabs, because building a tab looks up icons and registers editor actions; the updater
// is given the control at the end, when the actions are registered.
void TFormVellumo::CreateRibbon() {
  // The items' glyphs: the desktop theme's pictures where it has them, the programs' own drawings.
  dxSetGlyphProvider(dxCommonGlyph);
  TdxRibbon& ribbon = *FRibbon;
  ribbon.ApplicationButton().setText(RibbonText(sVellumoApplicationButton));
  ribbon.OnApplicationButtonClick = [this] { FBackstageView->Popup(); };
  // The editor's own action where it has one for the command, refreshed by the one updater;
  // else an item that runs the command by its identifier (EditorCommand).
  FActionUpdater = new TdxRichEditActionUpdater(this);
  // These are the window's own actions, so they do not pass through WithCommandGlyph. They get a
  // picture here, before the tabs place them, unless they already name one.
  for (const auto& [action, glyph] :
       {std::pair<TdxBasicAction*, const char16_t*>{FFontAction, u"Format\\FontDialog.png"},
        {FParagraphAction, u"Format\\ParagraphDialog.png"},
        {FBordersShadingAction, u"Rich Edit\\BordersAndShading.png"},
        {FModifyTableStyleAction, u"Actions\\FormatAsTable.png"}})
    if (action != nullptr && action->ImageName().empty()) action->SetImageName(glyph);
  // Tabs are added in the order of these calls. CreateHomeTab must also run before
  // CreateQuickAccessBar, which uses the Undo and Redo items made there.
  CreateFileTab();
  CreateHomeTab();
  CreateInsertTab();
  CreatePageLayoutTab();
  CreateReferencesTab();
  CreateMailingsTab();
  CreateReviewTab();
  CreateViewTab();
  // The contextual tabs, shown while the selection calls for them (UpdateContextTabs), in their
  // colours.
  CreateTableToolsTab();
  CreateHeaderFooterTab();
  CreatePictureToolsTab();
  // The three tab pointers are set by the calls just above, so the colours cannot be given
  // earlier.
  ribbon.SetTabContextColor(*FTablesTab, QColor(255, 255, 0));
  ribbon.SetTabContextColor(*FHeaderFooterTab, QColor(255, 0, 255));
  ribbon.SetTabContextColor(*FPicturesTab, QColor(0, 255, 255));
  CreateQuickAccessBar();
  FActionUpdater->SetControl(FRichEdit);
}

// Makes a new item at each call, even for an identifier already used: ShowColumnsSetupForm, for
// one, gets both a button and a menu entry on the Page Layout tab. FEditorCommandActions therefore
// may hold several entries for one identifier, in the order they were made. The item belongs to
// FActionList; the caller just places the reference.
TdxBasicAction& TFormVellumo::EditorCommand(TdxRichEditCommandId AId) {
  TdxBasicAction* result = nullptr;
  if (TdxRichEditControlAction* action = CreateRichEditControlAction(AId, this)) {
    // TVellumoEditorAction::Update does nothing, so without this registration the item would have
    // no updater to refresh the action it follows.
    FActionUpdater->AddAction(action);
    result = &WithCommandGlyph(FActionList->Add<TVellumoEditorAction>(*action), AId);
  } else {
    result = &WithCommandGlyph(FActionList->Add<TVellumoCommandAction>(*FRichEdit, AId), AId);
  }
  FEditorCommandActions.emplace_back(AId, result);
  return *result;
}

// Adds a drop-down whose entries are new editor commands. The button borrows the picture of the
// first entry that has one: the test is repeated for each entry, so a name that yields no icon
// leaves the place open for the next.
QToolButton& TFormVellumo::AddCommandDropDown(TdxRibbonGroup& AGroup,
                                              const platform::ResourceString& ACaption,
                                              std::initializer_list<TdxRichEditCommandId> AIds) {
  QToolButton& button = AGroup.AddDropDown(RibbonText(ACaption), false);
  for (const Id id : AIds) {
    TdxBasicAction& action = EditorCommand(id);
    if (button.icon().isNull() && !action.ImageName().empty())
      button.setIcon(dxActionIcon(action.ImageName()));
    AGroup.AddMenuItem(*button.menu(), action);
  }
  return button;
}

TVellumoColorGallery* TFormVellumo::AddColorGallery(TdxRibbonGroup& AGroup, TdxRichEditCommandId AId,
                                                    const platform::ResourceString& ACaption,
                                                    const char* ALetter, const QColor& AInitial,
                                                    const platform::ResourceString& ANoColor,
                                                    const std::vector<QColor>& APalette) {
  // Over the editor's colour action; the shading commands have no action of the table and get
  // one of their own.
  auto* action =
      dynamic_cast<TdxRichEditControlAlphaColorValueAction*>(CreateRichEditControlAction(AId, this));
  // Null covers both no action for the identifier and an action of another type, and a new one is
  // made for either. RefreshTexts is called by hand on the one made here.
  if (action == nullptr) {
    action = new TdxRichEditControlAlphaColorValueAction(AId, this);
    action->RefreshTexts();
  }
  FActionUpdater->AddAction(action);
  auto* gallery = new TVellumoColorGallery(*action, QString::fromUtf8(ALetter), AInitial,
                                           RibbonText(ANoColor), APalette, &AGroup);
  gallery->setToolTip(RibbonText(ACaption));
  gallery->setAccessibleName(RibbonText(ACaption));
  // The signal connected below tells of later changes, so the present state has to be copied
  // first.
  gallery->setEnabled(action->isEnabled());
  // The gallery is the receiver, so Qt ends the connection when either the action or the gallery
  // is destroyed, and the lambda's two pointers are not used after that.
  QObject::connect(action, &QAction::changed, gallery,
                   [gallery, action] { gallery->setEnabled(action->isEnabled()); });
  AGroup.AddWidget(*gallery);
  return gallery;
}

// The callers make the action on the spot with the window as its parent, and the window keeps it.
// The button holds it by reference, so it must not be deleted while the button is in use.
// Registering it with the updater lets it be refreshed like the other editor actions.
TVellumoGalleryButton* TFormVellumo::AddGalleryButton(TdxRibbonGroup& AGroup,
                                                      TdxRichEditControlCustomGalleryAction* AAction,
                                                      const platform::ResourceString& ACaption) {
  FActionUpdater->AddAction(AAction);
  auto* button = new TVellumoGalleryButton(*AAction, RibbonText(ACaption), &AGroup);
  AGroup.AddWidget(*button);
  return button;
}

void TFormVellumo::CreateFileTab() {
  TdxRibbon& ribbon = *FRibbon;
  TdxRibbonTab& file = ribbon.AddTab(RibbonText(sVellumoTabFile), false);
  TdxRibbonGroup& common = file.AddGroup(RibbonText(sVellumoGroupCommon));
  // The File tab is made of the window's own actions, not editor commands, so these must exist
  // before CreateRibbon is called.
  common.AddLargeButton(*FNewAction);
  common.AddLargeButton(*FOpenAction);
  common.AddLargeButton(*FSaveAction);
  common.AddLargeButton(*FSaveAsAction);
  TdxRibbonGroup& print = file.AddGroup(RibbonText(sVellumoGroupPrint));
  print.AddLargeButton(*FPrintAction);
  print.AddSmallButton(*FQuickPrintAction);
  print.AddSmallButton(*FPrintPreviewAction);
}

void TFormVellumo::CreateHomeTab() {
  TdxRibbon& ribbon = *FRibbon;
  TdxRibbonTab& home = ribbon.AddTab(RibbonText(sVellumoTabHome));
  TdxRibbonGroup& undo = home.AddGroup(RibbonText(sVellumoGroupUndo));
  TdxBasicAction& undoAction = EditorCommand(Id::Undo);
  TdxBasicAction& redoAction = EditorCommand(Id::Redo);
  // Kept for the quick access bar, which shows these same two items. Calling EditorCommand there
  // again would make a second pair of actions for the updater to refresh.
  FUndoAction = &undoAction;
  FRedoAction = &redoAction;
  // Undo, Redo, Cut and Copy as their pictures alone, as the formatting items below: the Home tab
  // then keeps its Font and Paragraph groups whole on a small screen.
  ShowAsPicture(undo.AddSmallButton(undoAction), undoAction.ImageName());
  ShowAsPicture(undo.AddSmallButton(redoAction), redoAction.ImageName());
  TdxRibbonGroup& clipboard = home.AddGroup(RibbonText(sVellumoGroupClipboard));
  clipboard.AddLargeButton(EditorCommand(Id::PasteSelection));
  for (const Id id : {Id::CutSelection, Id::CopySelection}) {
    TdxBasicAction& action = EditorCommand(id);
    ShowAsPicture(clipboard.AddSmallButton(action), action.ImageName());
  }
  {
    // Paste Special: one entry per format the clipboard holds.
    QToolButton& special = clipboard.AddDropDown(RibbonText(sVellumoPasteSpecial), false);
    // The entries of this menu come and go with the clipboard, so the picture is fixed here and
    // not taken from an entry. ShowAsPicture tries the formatting glyph of the same name if this
    // icon is null.
    special.setIcon(dxActionIcon(u"Edit\\Paste.png"));
    ShowAsPicture(special, u"Edit\\Paste.png");
    using Format = TdxRichEditDocumentFormat;
    // Each factory receives the control when it is called and captures nothing, so the action can
    // keep it and make a new command for each update and run. The format given beside it decides
    // which way TVellumoPasteAsAction::Execute takes.
    const auto entry = [&](TVellumoPasteAsAction::TFactory AFactory, Format AFormat) {
      clipboard.AddMenuItem(
          *special.menu(), FActionList->Add<TVellumoPasteAsAction>(*FRichEdit, std::move(AFactory), AFormat));
    };
    entry([](IdxRichEditControl* AControl) { return std::make_unique<TdxPasteRtfTextCommand>(AControl); },
          Format::Rtf);
    entry([](IdxRichEditControl* AControl) { return std::make_unique<TdxPasteHtmlTextCommand>(AControl); },
          Format::Html);
    entry([](IdxRichEditControl* AControl) { return std::make_unique<TdxPastePlainTextCommand>(AControl); },
          Format::PlainText);
    // Undefined is no format to paste by; it tells the action to run the picture command itself as
    // one undo step.
    entry([](IdxRichEditControl* AControl) { return std::make_unique<TdxPasteImageCommand>(AControl); },
          Format::Undefined);
  }
  CreateFontGroup(home.AddGroup(RibbonText(sVellumoGroupFont)));
  TdxRibbonGroup& paragraph = home.AddGroup(RibbonText(sVellumoGroupParagraph));
  for (const Id id :
       {Id::ToggleBulletedListItem, Id::ToggleNumberingListItem, Id::ToggleMultilevelListItem,
        Id::ToggleParagraphAlignmentLeft, Id::ToggleParagraphAlignmentCenter,
        Id::ToggleParagraphAlignmentRight, Id::ToggleParagraphAlignmentJustify, Id::ToggleShowWhitespace}) {
    TdxBasicAction& action = EditorCommand(id);
    ShowAsPicture(paragraph.AddSmallButton(action), action.ImageName());
  }
  // Placed without ShowAsPicture, so this button and the next one are not cut down to their
  // pictures as the toggles above are.
  paragraph.AddSmallButton(*FParagraphAction);
  paragraph.AddSmallButton(EditorCommand(Id::ShowNumberingListForm));
  FParagraphShadingGallery =
      AddColorGallery(paragraph, Id::ChangeParagraphBackColor, sVellumoShading, "\u00B6",
                      QColor(255, 242, 204), sVellumoNoColor, ShadingPalette());
  // The quick styles of the document, and the dialog that changes the selection's style.
  TdxRibbonGroup& styles = home.AddGroup(RibbonText(sVellumoGroupStyles));
  FStylesGallery =
      AddGalleryButton(styles, new TdxRichEditControlQuickStylesGallery(this), sVellumoStylesGallery);
  styles.AddSmallButton(EditorCommand(Id::ShowEditStyleForm));
  TdxRibbonGroup& editing = home.AddGroup(RibbonText(sVellumoGroupEditing));
  // As pictures where they have one, so that the Font and Paragraph groups stay whole on a small
  // screen; their names show as tips.
  for (const Id id : {Id::Find, Id::Replace, Id::SelectAll}) {
    TdxBasicAction& action = EditorCommand(id);
    ShowAsPicture(editing.AddSmallButton(action), action.ImageName());
  }
}

void TFormVellumo::CreateFontGroup(TdxRibbonGroup& AFont) {
  TdxRibbonGroup& font = AFont;
  // The font's name and size boxes over the editor's value actions.
  if (auto* name = dynamic_cast<TdxRichEditControlStringValueAction*>(
          CreateRichEditControlAction(Id::ChangeFontName, this))) {
    // The box is made just when the identifier has an action that takes a string; the cast gives
    // null for a missing action as well as for one of another type. The action joins the updater
    // so that the box can show the font of the selection. The size box below follows the same
    // pattern.
    FActionUpdater->AddAction(name);
    FFontNameBox = dxVellumoCreateFontNameBox(*name, &font);
    FFontNameBox->setAccessibleName(RibbonText(sVellumoFontNameBox));
    font.AddWidget(*FFontNameBox);
  }
  if (auto* size = dynamic_cast<TdxRichEditControlSingleValueAction*>(
          CreateRichEditControlAction(Id::ChangeFontSize, this))) {
    FActionUpdater->AddAction(size);
    FFontSizeBox = dxVellumoCreateFontSizeBox(*size, &font);
    FFontSizeBox->setAccessibleName(RibbonText(sVellumoFontSizeBox));
    font.AddWidget(*FFontSizeBox);
  }
  for (const Id id : {Id::IncreaseFontSize, Id::DecreaseFontSize, Id::ToggleFontBold, Id::ToggleFontItalic,
                      Id::ToggleFontUnderline, Id::ToggleFontDoubleUnderline, Id::ToggleFontStrikeout,
                      Id::ToggleFontDoubleStrikeout, Id::ToggleFontSuperscript, Id::ToggleFontSubscript,
                      Id::ClearFormatting}) {
    TdxBasicAction& action = EditorCommand(id);
    ShowAsPicture(font.AddSmallButton(action), action.ImageName());
  }
  // The drop-down first borrows an icon from its three commands; the name given here is used if
  // none of them brought one. The caption is then hidden if there is a picture at all.
  ShowAsPicture(AddCommandDropDown(font, sVellumoChangeCase,
                                   {Id::MakeTextUpperCase, Id::MakeTextLowerCase, Id::ToggleTextCase}),
                u"Format\\ChangeCase.png");
  // Red is the colour a first click on the button applies before any choice is made; the
  // highlighter beside it starts with yellow. The letter is drawn where the command has no glyph.
  FFontColorGallery = AddColorGallery(font, Id::ChangeFontForeColor, sVellumoFontColor, "A",
                                      QColor(255, 0, 0), sVellumoAutomaticColor, FontColorPalette());
  FHighlightGallery = AddColorGallery(font, Id::ChangeFontBackColor, sVellumoTextHighlight, "ab",
                                      QColor(255, 255, 0), sVellumoNoColor, HighlightPalette());
  // The dialog launcher.
  font.AddSmallButton(*FFontAction);
}

void TFormVellumo::CreateInsertTab() {
  TdxRibbon& ribbon = *FRibbon;
  TdxRibbonTab& insert = ribbon.AddTab(RibbonText(sVellumoTabInsert));
  {
    // The breaks of every kind, the page break first; the continuous section break has no action
    // of its own.
    TdxRibbonGroup& pages = insert.AddGroup(RibbonText(sVellumoGroupPages));
    // Built by hand and not with AddCommandDropDown, which passes false where this button passes
    // true.
    QToolButton& breaks = pages.AddDropDown(RibbonText(sVellumoBreaks), true);
    for (const Id id :
         {Id::InsertPageBreak, Id::InsertColumnBreak, Id::InsertSectionBreakNextPage,
          Id::InsertSectionBreakOddPage, Id::InsertSectionBreakEvenPage, Id::InsertSectionBreakContinuous}) {
      TdxBasicAction& action = EditorCommand(id);
      // The picture comes from the first break that has one; after that the test fails and later
      // entries leave it alone.
      if (breaks.icon().isNull()) breaks.setIcon(dxActionIcon(action.ImageName()));
      pages.AddMenuItem(*breaks.menu(), action);
    }
  }
  insert.AddGroup(RibbonText(sVellumoGroupTables)).AddLargeButton(*FInsertTableAction);
  TdxRibbonGroup& illustrations = insert.AddGroup(RibbonText(sVellumoGroupIllustrations));
  illustrations.AddLargeButton(EditorCommand(Id::InsertPicture));
  illustrations.AddSmallButton(EditorCommand(Id::InsertFloatingPicture));
  illustrations.AddSmallButton(EditorCommand(Id::InsertTextBox));
  TdxRibbonGroup& links = insert.AddGroup(RibbonText(sVellumoGroupLinks));
  links.AddLargeButton(EditorCommand(Id::ShowHyperlinkForm));
  links.AddSmallButton(EditorCommand(Id::ShowBookmarkForm));
  insert.AddGroup(RibbonText(sVellumoGroupSymbols)).AddLargeButton(EditorCommand(Id::ShowSymbolForm));
  TdxRibbonGroup& headerFooter = insert.AddGroup(RibbonText(sVellumoGroupHeaderFooter));
  headerFooter.AddLargeButton(EditorCommand(Id::EditPageHeader));
  headerFooter.AddLargeButton(EditorCommand(Id::EditPageFooter));
}

void TFormVellumo::CreatePageLayoutTab() {
  TdxRibbon& ribbon = *FRibbon;
  TdxRibbonTab& pageLayout = ribbon.AddTab(RibbonText(sVellumoTabPageLayout));
  TdxRibbonGroup& pageSetup = pageLayout.AddGroup(RibbonText(sVellumoGroupPageSetup));
  // Margins, orientation and paper size: the presets of the galleries, the two orientations.
  FMarginsGallery =
      AddGalleryButton(pageSetup, new TdxRichEditControlPageMarginsGallery(this), sVellumoMarginsGallery);
  {
    QToolButton& orientation = pageSetup.AddDropDown(RibbonText(sVellumoOrientationGallery), false);
    orientation.setIcon(dxActionIcon(u"Pages\\PageOrientation.png"));
    for (const Id id : {Id::SetPortraitPageOrientation, Id::SetLandscapePageOrientation})
      pageSetup.AddMenuItem(*orientation.menu(), EditorCommand(id));
  }
  FPaperSizeGallery =
      AddGalleryButton(pageSetup, new TdxRichEditControlPaperSizeGallery(this), sVellumoPaperSizeGallery);
  // The dialogs for columns and line numbers are offered twice, as buttons here and as the last
  // entries of the two drop-downs below, each time with an item of its own.
  pageSetup.AddSmallButton(EditorCommand(Id::ShowColumnsSetupForm));
  pageSetup.AddSmallButton(EditorCommand(Id::ShowLineNumberingForm));
  AddCommandDropDown(pageSetup, sVellumoColumns,
                     {Id::SetSectionOneColumn, Id::SetSectionTwoColumns, Id::SetSectionThreeColumns,
                      Id::ShowColumnsSetupForm});
  AddCommandDropDown(pageSetup, sVellumoLineNumbers,
                     {Id::SetSectionLineNumberingNone, Id::SetSectionLineNumberingContinuous,
                      Id::SetSectionLineNumberingRestartNewPage, Id::SetSectionLineNumberingRestartNewSection,
                      Id::ShowLineNumberingForm});
  // Below the presets, the dialogs that set margins and a paper of one's own.
  TdxBasicAction& customMargins = EditorCommand(Id::ShowPageMarginsSetupForm);
  // The footer runs each time the menu is made, long after this method has returned, so the item
  // is created once outside and captured by reference. Calling EditorCommand inside would add
  // another action at each opening. The group and the item are kept by the ribbon and the action
  // list, not by this method.
  FMarginsGallery->SetFooter(
      [&pageSetup, &customMargins](QMenu& AMenu) { pageSetup.AddMenuItem(AMenu, customMargins); });
  TdxBasicAction& morePaper = EditorCommand(Id::ShowPagePaperSetupForm);
  FPaperSizeGallery->SetFooter(
      [&pageSetup, &morePaper](QMenu& AMenu) { pageSetup.AddMenuItem(AMenu, morePaper); });
  // The dialog launcher.
  pageSetup.AddSmallButton(*FPageSetupAction);
  TdxRibbonGroup& pageBackground = pageLayout.AddGroup(RibbonText(sVellumoGroupPageBackground));
  // The first click applies this pale blue to the page unless another colour was chosen. The
  // character is a fallback for a command without a glyph.
  FPageColorGallery = AddColorGallery(pageBackground, Id::ChangePageColor, sVellumoPageColor, "\u25AD",
                                      QColor(222, 235, 246), sVellumoNoColor, ShadingPalette());
}

void TFormVellumo::CreateReferencesTab() {
  TdxRibbon& ribbon = *FRibbon;
  // The contents: the table of the headings with their pages, kept up to date, and the levels
  // that put a paragraph in it.
  TdxRibbonTab& references = ribbon.AddTab(RibbonText(sVellumoTabReferences));
  TdxRibbonGroup& contents = references.AddGroup(RibbonText(sVellumoGroupTableOfContents));
  contents.AddLargeButton(EditorCommand(Id::InsertTableOfContents));
  contents.AddSmallButton(EditorCommand(Id::UpdateTableOfContents));
  {
    QToolButton& levels = contents.AddDropDown(RibbonText(sVellumoAddText), false);
    // The picture stands for the whole menu, so it is set directly and not taken from one of the
    // levels.
    levels.setIcon(dxActionIcon(u"Rich Edit\\AddParagraphToTableOfContents.png"));
    for (const Id id :
         {Id::SetParagraphBodyTextLevel, Id::SetParagraphHeading1Level, Id::SetParagraphHeading2Level,
          Id::SetParagraphHeading3Level, Id::SetParagraphHeading4Level, Id::SetParagraphHeading5Level,
          Id::SetParagraphHeading6Level, Id::SetParagraphHeading7Level, Id::SetParagraphHeading8Level,
          Id::SetParagraphHeading9Level})
      contents.AddMenuItem(*levels.menu(), EditorCommand(id));
    // A level up or down from where the paragraph is (Alt+Shift+Left and Right).
    levels.menu()->addSeparator();
    for (const Id id : {Id::DecrementParagraphOutlineLevel, Id::IncrementParagraphOutlineLevel})
      contents.AddMenuItem(*levels.menu(), EditorCommand(id));
  }
  // Numbered captions of figures, tables and equations, and the tables that list them.
  TdxRibbonGroup& captions = references.AddGroup(RibbonText(sVellumoGroupCaptions));
  AddCommandDropDown(captions, sVellumoInsertCaption,
                     {Id::InsertFigureCaption, Id::InsertTableCaption, Id::InsertEquationCaption});
  AddCommandDropDown(captions, sVellumoTableOfFigures,
                     {Id::InsertTableOfFigures, Id::InsertTableOfTables, Id::InsertTableOfEquations});
  captions.AddSmallButton(EditorCommand(Id::UpdateTableOfFigures));
}

void TFormVellumo::CreateMailingsTab() {
  TdxRibbon& ribbon = *FRibbon;
  // Mail merge: the recipients from a CSV file, the fields they name, the merged view and the
  // merge itself.
  FMailingsTab = &ribbon.AddTab(RibbonText(sVellumoTabMailings));
  FMailingsTab->AddGroup(RibbonText(sVellumoGroupStartMailMerge)).AddLargeButton(*FSelectRecipientsAction);
  // The field, preview and merge buttons are commands of the editor and follow its state through
  // EditorCommand, while the choice of recipients before them is an action of the window.
  FMailingsTab->AddGroup(RibbonText(sVellumoGroupWriteInsertFields))
      .AddLargeButton(EditorCommand(Id::ShowInsertMergeFieldForm));
  FMailingsTab->AddGroup(RibbonText(sVellumoGroupPreviewResults))
      .AddLargeButton(EditorCommand(Id::ToggleViewMergedData));
  FMailingsTab->AddGroup(RibbonText(sVellumoGroupFinish))
      .AddLargeButton(EditorCommand(Id::ShowMergeDatabaseRecordsForm));
}

void TFormVellumo::CreateReviewTab() {
  TdxRibbon& ribbon = *FRibbon;
  TdxRibbonTab& review = ribbon.AddTab(RibbonText(sVellumoTabReview));
  TdxRibbonGroup& proofing = review.AddGroup(RibbonText(sVellumoGroupProofing));
  proofing.AddLargeButton(EditorCommand(Id::CheckSpelling));
  // The spelling check runs in the editor, but its options and the as-you-type switch belong to
  // the window, which makes both actions before the ribbon.
  proofing.AddSmallButton(*FSpellingOptionsAction);
  proofing.AddSmallButton(*FCheckAsYouTypeAction);
  TdxRibbonGroup& protect = review.AddGroup(RibbonText(sVellumoGroupProtect));
  for (const Id id :
       {Id::ProtectDocument, Id::UnprotectDocument, Id::EncryptDocument, Id::ShowRangeEditingPermissionsForm})
    protect.AddSmallButton(EditorCommand(id));
}

void TFormVellumo::CreateViewTab() {
  TdxRibbon& ribbon = *FRibbon;
  TdxRibbonTab& view = ribbon.AddTab(RibbonText(sVellumoTabView));
  TdxRibbonGroup& views = view.AddGroup(RibbonText(sVellumoGroupDocumentViews));
  for (const Id id : {Id::SwitchToSimpleView, Id::SwitchToDraftView, Id::SwitchToPrintLayoutView})
    views.AddLargeButton(EditorCommand(id));
  {
    TdxRibbonGroup& show = view.AddGroup(RibbonText(sVellumoGroupShow));
    // The whitespace toggle also stands in the Home tab's Paragraph group. The two are separate
    // items, but each takes its state from the editor, so neither has to be told when the other is
    // clicked.
    for (const Id id : {Id::ToggleShowWhitespace, Id::ToggleShowHorizontalRuler, Id::ToggleShowVerticalRuler,
                        Id::ShowAllFieldCodes, Id::ShowAllFieldResults})
      show.AddSmallButton(EditorCommand(id));
  }
  TdxRibbonGroup& zoom = view.AddGroup(RibbonText(sVellumoGroupZoom));
  zoom.AddSmallButton(EditorCommand(Id::ZoomIn));
  zoom.AddSmallButton(EditorCommand(Id::ZoomOut));
  // Zooming in and out are editor commands; these two are the window's own actions.
  zoom.AddSmallButton(*FZoom100Action);
  zoom.AddSmallButton(*FPageWidthAction);
}

void TFormVellumo::CreateTableToolsTab() {
  TdxRibbon& ribbon = *FRibbon;
  // The contextual tabs are kept as members, unlike most of the plain ones, because CreateRibbon
  // colours them and the window shows and hides them later.
  FTablesTab = &ribbon.AddTab(RibbonText(sVellumoContextTables), false);
  TdxRibbonGroup& rowsColumns = FTablesTab->AddGroup(RibbonText(sVellumoGroupRowsColumns));
  for (const Id id :
       {Id::InsertTableRowAbove, Id::InsertTableRowBelow, Id::InsertTableColumnToTheLeft,
        Id::InsertTableColumnToTheRight, Id::DeleteTableRows, Id::DeleteTableColumns, Id::DeleteTable})
    rowsColumns.AddSmallButton(EditorCommand(id));
  rowsColumns.AddSmallButton(EditorCommand(Id::ShowInsertTableCellsForm));
  rowsColumns.AddSmallButton(EditorCommand(Id::ShowDeleteTableCellsForm));
  TdxRibbonGroup& merge = FTablesTab->AddGroup(RibbonText(sVellumoGroupMerge));
  merge.AddLargeButton(EditorCommand(Id::MergeTableCells));
  merge.AddSmallButton(EditorCommand(Id::ShowSplitTableCellsForm));
  merge.AddSmallButton(EditorCommand(Id::SplitTable));
  AddCommandDropDown(
      merge, sVellumoAutoFit,
      {Id::ToggleTableAutoFitContents, Id::ToggleTableAutoFitWindow, Id::ToggleTableFixedColumnWidth});
  TdxRibbonGroup& table = FTablesTab->AddGroup(RibbonText(sVellumoGroupTable));
  table.AddSmallButton(EditorCommand(Id::SelectTable));
  table.AddSmallButton(EditorCommand(Id::ToggleShowTableGridLines));
  // Given the editor directly: no action of this gallery is registered with FActionUpdater here,
  // as AddColorGallery and AddGalleryButton do for theirs.
  FBorderGallery = new TVellumoBorderGallery(*FRichEdit, &table);
  table.AddWidget(*FBorderGallery);
  table.AddSmallButton(*FBordersShadingAction);
  table.AddSmallButton(*FModifyTableStyleAction);
  table.AddSmallButton(EditorCommand(Id::ShowTablePropertiesForm));
  // The same palette as paragraph shading, but with a command, a starting tint and a remembered
  // colour of its own, so a choice in one gallery does not change the other.
  FCellShadingGallery = AddColorGallery(table, Id::ChangeTableCellsShading, sVellumoShading, "\u25A6",
                                        QColor(226, 239, 218), sVellumoNoColor, ShadingPalette());
  FTableStylesGallery =
      AddGalleryButton(table, new TdxRichEditControlTableStylesGallery(this), sVellumoTableStylesGallery);
}

void TFormVellumo::CreateHeaderFooterTab() {
  TdxRibbon& ribbon = *FRibbon;
  FHeaderFooterTab = &ribbon.AddTab(RibbonText(sVellumoContextHeaderFooter), false);
  TdxRibbonGroup& navigation = FHeaderFooterTab->AddGroup(RibbonText(sVellumoGroupNavigation));
  for (const Id id : {Id::GoToPageHeader, Id::GoToPageFooter, Id::GoToPreviousHeaderFooter,
                      Id::GoToNextHeaderFooter, Id::ToggleHeaderFooterLinkToPrevious})
    navigation.AddSmallButton(EditorCommand(id));
  // The page's number and the count of pages, filled in on every page.
  TdxRibbonGroup& fields = FHeaderFooterTab->AddGroup(RibbonText(sVellumoGroupHeaderFooterFields));
  fields.AddSmallButton(EditorCommand(Id::InsertPageNumberField));
  fields.AddSmallButton(EditorCommand(Id::InsertPageCountField));
  TdxRibbonGroup& options = FHeaderFooterTab->AddGroup(RibbonText(sVellumoGroupOptions));
  options.AddSmallButton(EditorCommand(Id::ToggleDifferentFirstPage));
  options.AddSmallButton(EditorCommand(Id::ToggleDifferentOddAndEvenPages));
  FHeaderFooterTab->AddGroup(RibbonText(sVellumoGroupClose))
      .AddLargeButton(EditorCommand(Id::ClosePageHeaderFooter));
}

void TFormVellumo::CreatePictureToolsTab() {
  TdxRibbon& ribbon = *FRibbon;
  FPicturesTab = &ribbon.AddTab(RibbonText(sVellumoContextPictures), false);
  TdxRibbonGroup& arrange = FPicturesTab->AddGroup(RibbonText(sVellumoGroupArrange));
  // Differs from AddCommandDropDown in its fixed picture: these menus hold variants of equal rank,
  // so the button shows the given glyph and not that of whichever entry happens to have one first.
  const auto dropDown = [&](TdxRibbonGroup& AGroup, const platform::ResourceString& ACaption,
                            std::initializer_list<Id> AIds, const char16_t* AGlyph) {
    QToolButton& button = AGroup.AddDropDown(RibbonText(ACaption), false);
    button.setIcon(dxActionIcon(AGlyph));
    for (const Id id : AIds) AGroup.AddMenuItem(*button.menu(), EditorCommand(id));
  };
  dropDown(arrange, sVellumoWrapText,
           {Id::SetFloatingObjectSquareTextWrapType, Id::SetFloatingObjectTightTextWrapType,
            Id::SetFloatingObjectThroughTextWrapType, Id::SetFloatingObjectTopAndBottomTextWrapType,
            Id::SetFloatingObjectBehindTextWrapType, Id::SetFloatingObjectInFrontOfTextWrapType},
           u"Arrange\\Square.png");
  // The nine places are listed row by row, top to bottom and left to right within a row.
  dropDown(arrange, sVellumoPosition,
           {Id::SetFloatingObjectTopLeftAlignment, Id::SetFloatingObjectTopCenterAlignment,
            Id::SetFloatingObjectTopRightAlignment, Id::SetFloatingObjectMiddleLeftAlignment,
            Id::SetFloatingObjectMiddleCenterAlignment, Id::SetFloatingObjectMiddleRightAlignment,
            Id::SetFloatingObjectBottomLeftAlignment, Id::SetFloatingObjectBottomCenterAlignment,
            Id::SetFloatingObjectBottomRightAlignment},
           u"Rich Edit\\AlignMiddleCenter.png");
  for (const Id id :
       {Id::FloatingObjectBringForward, Id::FloatingObjectBringToFront, Id::FloatingObjectBringInFrontOfText,
        Id::FloatingObjectSendBackward, Id::FloatingObjectSendToBack, Id::FloatingObjectSendBehindText})
    arrange.AddSmallButton(EditorCommand(id));
  TdxRibbonGroup& shapeStyles = FPicturesTab->AddGroup(RibbonText(sVellumoGroupShapeStyles));
  {
    // The outline's weight, in the points a writer picks from.
    const std::unique_ptr<TdxControlCommand> weight =
        FRichEdit->InnerControl()->CreateCommand(Id::ChangeFloatingObjectOutlineWeight);
    // The command made above lends its caption and hint to the button and goes away at the end of
    // the block; the entries make their own. Without it the button has an empty caption and still
    // gets its picture and entries. The inner control itself must already exist here.
    QToolButton& weights =
        shapeStyles.AddDropDown(weight ? dxToQString(weight->GetMenuCaption()) : QString(), false);
    if (weight) weights.setToolTip(dxToQString(weight->GetDescription()));
    weights.setIcon(dxActionIcon(u"Rich Edit\\FloatingObjectOutlineColor.png"));
    // Each weight becomes an action of its own with the same command and another value. They go
    // straight to FActionList and not through EditorCommand, so FEditorCommandActions does not
    // list them. The entry for 0.75 is captioned "0.75" with the unit and sets 0.75 points
    // converted to model units.
    for (const double points : {0.25, 0.5, 0.75, 1.0, 1.5, 2.25, 3.0, 4.5, 6.0})
      shapeStyles.AddMenuItem(*weights.menu(),
                              FActionList->Add<TVellumoOutlineWeightAction>(*FRichEdit, points));
  }
  // Fill and outline use the font's palette of strong colours rather than the shading tints. Their
  // "no colour" entry sends the marker from ColorValue, not white, even though the button's bar
  // then looks white.
  FShapeFillGallery = AddColorGallery(shapeStyles, Id::ChangeFloatingObjectFillColor, sVellumoShapeFill,
                                      "\u25A0", QColor(0, 112, 192), sVellumoNoColor, FontColorPalette());
  FShapeOutlineGallery =
      AddColorGallery(shapeStyles, Id::ChangeFloatingObjectOutlineColor, sVellumoShapeOutline, "\u25A1",
                      QColor(0, 0, 0), sVellumoNoColor, FontColorPalette());
}

// Reuses items already made, so a button here and its twin on a tab share one enabled state and
// one handler. FUndoAction and FRedoAction are dereferenced, which is why CreateHomeTab has to
// have run before.
void TFormVellumo::CreateQuickAccessBar() {
  TdxRibbon& ribbon = *FRibbon;
  ribbon.AddQuickAccessItem(*FNewAction);
  ribbon.AddQuickAccessItem(*FOpenAction);
  ribbon.AddQuickAccessItem(*FSaveAction);
  ribbon.AddQuickAccessItem(*FUndoAction);
  ribbon.AddQuickAccessItem(*FRedoAction);
  ribbon.AddQuickAccessItem(*FQuickPrintAction);
  ribbon.AddQuickAccessItem(*FPrintPreviewAction);
}
