/*
 * Lets the user edit character formatting in a loop between the controls and a controller: a
 * change made by the user ends in ControlsChanged, which copies the controls into the controller
 * with ReadControls and then has them drawn again from it by UpdateForm. Drawing can fire the
 * change callbacks again, so ControlsChanged and the check box handler stop while IsUpdating
 * holds. An empty optional means there is no single value to show, and appears as a greyed box or
 * an empty field. The installed fonts decide which styles are offered and which note stands under
 * the preview. Changes are applied only in OnOk, after the typed style and size pass their checks.
 */
#include "richedit/dialogs/qt/FontDialogForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/core/FormatSettings.h"
#include "platform/ui/qt/ColorEdit.h"
#include "platform/ui/qt/TextFieldMarks.h"
#include "richedit/dialogs/DialogTexts.h"

namespace {

// Takes the low three bytes as red, green and blue and does not carry the alpha byte: 0xFF3366CC
// gives red 0x33, green 0x66 and blue 0xCC. A missing colour stays missing in both directions,
// which keeps it apart from black.
std::optional<QColor> ToQColor(const TdxNullableValue<TdxAlphaColor>& AColor) {
  if (!AColor) return std::nullopt;
  return QColor((*AColor >> 16) & 0xFF, (*AColor >> 8) & 0xFF, *AColor & 0xFF);
}

// A colour read from a control gets alpha 0xFF: red 0x33, green 0x66 and blue 0xCC give
// 0xFF3366CC.
TdxNullableValue<TdxAlphaColor> FromQColor(const std::optional<QColor>& AColor) {
  if (!AColor) return std::nullopt;
  return 0xFF000000u | (static_cast<uint32_t>(AColor->red()) << 16) |
         (static_cast<uint32_t>(AColor->green()) << 8) | static_cast<uint32_t>(AColor->blue());
}

// A check box shows a missing value greyed; greying is on only while it must show one.
void SetCheckState(QCheckBox* ABox, std::optional<bool> AValue) {
  // Left on for a known value, tristate would let a click step an unchecked box to grey, which
  // ReadControls takes as no value.
  ABox->setTristate(!AValue.has_value());
  ABox->setCheckState(!AValue ? Qt::PartiallyChecked : (*AValue ? Qt::Checked : Qt::Unchecked));
}

// The reverse of SetCheckState: grey reads as no value, so a greyed box the user has not touched
// keeps its property missing in the controller.
std::optional<bool> CheckValue(const QCheckBox* ABox) {
  if (ABox->checkState() == Qt::PartiallyChecked) return std::nullopt;
  return ABox->checkState() == Qt::Checked;
}

// Suggestions for the list only; the edit above it takes other sizes too. They are kept as text
// because UpdateFormCore finds the current row by comparing them with the text of that edit.
const char* const kFontSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                  "20", "22", "24", "26", "28", "36", "48", "72"};

}  // namespace

// Built on the first call and kept while the program runs, so a font installed later does not
// appear. On Windows a name starting with @ is the variant for vertical writing; it is left out,
// as are families that do not scale.
const QStringList& TdxDialogFontsHelper::FontFamilies() {
  static const QStringList families = [] {
    QStringList result;
    for (const QString& family : QFontDatabase::families())
      if (!family.startsWith(u'@') && QFontDatabase::isScalable(family)) result.append(family);
    std::sort(result.begin(), result.end(),
              [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    // Unlike the sort, this compares exactly, so only names spelt the same way are merged.
    result.removeDuplicates();
    return result;
  }();
  return families;
}

// Sorts the family's styles into four faces by their bold and italic flags alone, so a Light style
// counts as Regular and several styles can set the same flag. The family is looked up without
// regard to case, as the name may be typed by hand.
std::optional<TdxSupportedFontStyles> TdxDialogFontsHelper::FamilyStyles(const QString& AFamily) {
  if (AFamily.isEmpty() || !FontFamilies().contains(AFamily, Qt::CaseInsensitive)) return std::nullopt;
  TdxSupportedFontStyles styles;
  for (const QString& style : QFontDatabase::styles(AFamily)) {
    const bool bold = QFontDatabase::bold(AFamily, style);
    const bool italic = QFontDatabase::italic(AFamily, style);
    if (bold && italic)
      styles.BoldItalic = true;
    else if (bold)
      styles.Bold = true;
    else if (italic)
      styles.Italic = true;
    else
      styles.Regular = true;
  }
  return styles;
}

TdxRichEditFontDialogForm::TdxRichEditFontDialogForm(QWidget* AOwner, IdxRichEditControl* AControl,
                                                     TdxMergedCharacterProperties& ASource,
                                                     TdxRichEditDocumentUnit AUnit,
                                                     const TdxUnderlineRepository* AUnderlineRepository)
    : TdxRichEditCustomDialogForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  root->addLayout(grid);
  // Created in the order Tab visits them.
  FFontName = new QLineEdit(this);
  // A font's name is no word of a language: "Calibri" is not misspelt.
  platform::MarkNotSpellChecked(*FFontName);
  FFontNameList = new QListWidget(this);
  FFontStyle = new QLineEdit(this);
  FFontStyleList = new QListWidget(this);
  FFontSize = new QLineEdit(this);
  FFontSizeList = new QListWidget(this);
  // A label is given the control it belongs to, so the controls are made first and the grid then
  // places the labels above them.
  FFontNameLabel = CreateLabel(this, FFontName);
  FFontStyleLabel = CreateLabel(this, FFontStyle);
  FFontSizeLabel = CreateLabel(this, FFontSize);
  grid->addWidget(FFontNameLabel, 0, 0);
  grid->addWidget(FFontStyleLabel, 0, 1);
  grid->addWidget(FFontSizeLabel, 0, 2);
  grid->addWidget(FFontName, 1, 0);
  grid->addWidget(FFontStyle, 1, 1);
  grid->addWidget(FFontSize, 1, 2);
  grid->addWidget(FFontNameList, 2, 0);
  grid->addWidget(FFontStyleList, 2, 1);
  grid->addWidget(FFontSizeList, 2, 2);
  for (QListWidget* list : {FFontNameList, FFontStyleList, FFontSizeList}) list->setFixedHeight(95);
  FFontColor = new TdxColorEdit(this);
  FUnderlineStyle = new QComboBox(this);
  FUnderlineColor = new TdxColorEdit(this);
  FFontColorLabel = CreateLabel(this, FFontColor);
  FUnderlineStyleLabel = CreateLabel(this, FUnderlineStyle);
  FUnderlineColorLabel = CreateLabel(this, FUnderlineColor);
  grid->addWidget(FFontColorLabel, 3, 0);
  grid->addWidget(FUnderlineStyleLabel, 3, 1);
  grid->addWidget(FUnderlineColorLabel, 3, 2);
  grid->addWidget(FFontColor, 4, 0);
  grid->addWidget(FUnderlineStyle, 4, 1);
  grid->addWidget(FUnderlineColor, 4, 2);
  FEffectsLabel = new QLabel(this);
  root->addWidget(FEffectsLabel);
  auto* effects = new QGridLayout();
  root->addLayout(effects);
  FStrikethrough = new QCheckBox(this);
  FDoubleStrikethrough = new QCheckBox(this);
  FUnderlineWordsOnly = new QCheckBox(this);
  FSuperscript = new QCheckBox(this);
  FSubscript = new QCheckBox(this);
  FAllCaps = new QCheckBox(this);
  FHidden = new QCheckBox(this);
  effects->addWidget(FStrikethrough, 0, 0);
  effects->addWidget(FDoubleStrikethrough, 1, 0);
  effects->addWidget(FUnderlineWordsOnly, 2, 0);
  effects->addWidget(FSuperscript, 0, 1);
  effects->addWidget(FSubscript, 1, 1);
  effects->addWidget(FAllCaps, 0, 2);
  effects->addWidget(FHidden, 1, 2);
  FPreviewLabel = new QLabel(this);
  root->addWidget(FPreviewLabel);
  FPreview = new QLabel(this);
  FPreview->setAlignment(Qt::AlignCenter);
  // Fixed in both directions: the preview's font and text change with the edits, and the label's
  // size hint would otherwise resize the dialog along with them.
  FPreview->setFixedSize(388, 64);
  FPreview->setAutoFillBackground(true);
  FPreview->setBackgroundRole(QPalette::Base);
  root->addWidget(FPreview, 0, Qt::AlignHCenter);
  FNote = new QLabel(this);
  FNote->setWordWrap(true);
  // The width is set here because ApplyLocalization measures how high the wrapped notes get at
  // exactly this width.
  FNote->setFixedWidth(388);
  root->addWidget(FNote);
  AddOkCancelButtons(root);

  // The order matters from here on. InitializeForm subscribes the underline box through this
  // helper and UpdateFormCore reads the controller, so both are ready before Initialize. That call
  // stands in this constructor because the base's constructor could reach neither the overrides of
  // this class nor its controls.
  FUnderlineHelper.SetUnderlineRepository(AUnderlineRepository);
  SetController(std::make_unique<TdxFontFormController>(ASource));
  Initialize(AControl, AUnit);
}

void TdxRichEditFontDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditFontDialogForm));
  FEffectsLabel->setText(ResourceText(sdxRichEditFontDialogEffects));
  FPreviewLabel->setText(ResourceText(sdxRichEditFontDialogPreview));
  FFontNameLabel->setText(ResourceText(sdxRichEditFontDialogFontName));
  FFontStyleLabel->setText(ResourceText(sdxRichEditFontDialogFontStyle));
  FFontSizeLabel->setText(ResourceText(sdxRichEditFontDialogFontSize));
  FFontColorLabel->setText(ResourceText(sdxRichEditFontDialogFontColor));
  FUnderlineStyleLabel->setText(ResourceText(sdxRichEditFontDialogUnderlineStyle));
  FUnderlineColorLabel->setText(ResourceText(sdxRichEditFontDialogUnderlineColor));
  FStrikethrough->setText(ResourceText(sdxRichEditFontDialogStrikeout));
  FDoubleStrikethrough->setText(ResourceText(sdxRichEditFontDialogDoubleStrikeout));
  FUnderlineWordsOnly->setText(ResourceText(sdxRichEditFontDialogUnderlineWordsOnly));
  FSuperscript->setText(ResourceText(sdxRichEditFontDialogSuperscript));
  FSubscript->setText(ResourceText(sdxRichEditFontDialogSubscript));
  FAllCaps->setText(ResourceText(sdxRichEditFontDialogAllCaps));
  FHidden->setText(ResourceText(sdxRichEditFontDialogHidden));
  // The note changes with the chosen font while the form is open: it keeps room for its longest
  // text, or a longer one squeezes the lists and the labels below them into each other.
  int noteHeight = 0;
  // Each note is wrapped at the label's width in a rectangle 10000 high, which is only room to
  // grow, and the tallest result becomes the minimum height. With notes of two, three and one
  // lines, room for three is kept whichever one shows.
  for (const platform::ResourceString* note :
       {&sdxRichEditFontDialogFontNotInstalled, &sdxRichEditFontDialogPrintNotes,
        &sdxRichEditFontDialogFontStyleImitated})
    noteHeight = std::max(noteHeight, FNote->fontMetrics()
                                          .boundingRect(QRect(0, 0, FNote->width(), 10000), Qt::TextWordWrap,
                                                        ResourceText(*note))
                                          .height());
  FNote->setMinimumHeight(noteHeight);
}

void TdxRichEditFontDialogForm::InitializeForm() {
  for (TdxColorEdit* edit : {FFontColor, FUnderlineColor}) {
    edit->SetAutoCaption(ResourceText(sdxRichEditFontDialogButtonColorAuto));
    edit->OnColorChanged = [this] { ControlsChanged(); };
  }
  FUnderlineHelper.Subscribe(FUnderlineStyle);
  FFontNameList->addItems(TdxDialogFontsHelper::FontFamilies());
  for (const char* size : kFontSizes) FFontSizeList->addItem(QString::fromLatin1(size));
  // All three pairs end in the same ControlsChanged, so a new family also brings a new style list,
  // preview and note.
  BindEditToList(FFontName, FFontNameList, [this] { ControlsChanged(); });
  BindEditToList(FFontStyle, FFontStyleList, [this] { ControlsChanged(); });
  BindEditToList(FFontSize, FFontSizeList, [this] { ControlsChanged(); });
  // The size box takes only digits and Backspace: fractional sizes come only from the selection.
  AcceptOnlyCharacters(FFontSize, [](QChar AChar) { return AChar.isDigit(); });
  // The activated signal comes from the user's choice alone; currentIndexChanged would also fire
  // when UpdateFormCore sets the kind.
  connect(FUnderlineStyle, &QComboBox::activated, this, [this] { ControlsChanged(); });
  for (QCheckBox* box : {FStrikethrough, FDoubleStrikethrough, FUnderlineWordsOnly, FSuperscript, FSubscript,
                         FAllCaps, FHidden})
    connect(box, &QCheckBox::clicked, this, [this, box] {
      if (IsUpdating()) return;
      // The two strike-outs and the two scripts exclude each other.
      auto exclude = [box](QCheckBox* AOne, QCheckBox* AOther) {
        // Clearing the partner also takes away its grey. With both scripts greyed, a click checks
        // Superscript and this unchecks Subscript, so ReadControls stores Superscript; a partner
        // left grey would make it store no value. setCheckState emits no clicked signal, so the
        // handler is not entered again.
        if (box == AOne && AOne->checkState() == Qt::Checked) SetCheckState(AOther, false);
      };
      // The pairs are settled before ControlsChanged reads them. With both strike-outs checked
      // ReadControls picks Double, so a click on the single one would have no effect while the
      // double one was on.
      exclude(FStrikethrough, FDoubleStrikethrough);
      exclude(FDoubleStrikethrough, FStrikethrough);
      exclude(FSuperscript, FSubscript);
      exclude(FSubscript, FSuperscript);
      ControlsChanged();
    });
}

// Setting texts and rows during a redraw can lead back here; without the test, controls that are
// only half redrawn would be read into the controller.
void TdxRichEditFontDialogForm::ControlsChanged() {
  if (IsUpdating()) return;
  ReadControls();
  UpdateForm();
}

// Copies the controls into the controller and refuses nothing: a text it cannot use leaves the
// property missing or as it was, and OnOk does the complaining.
void TdxRichEditFontDialogForm::ReadControls() {
  TdxFontFormController& c = *Controller();
  c.AllCaps = CheckValue(FAllCaps);
  c.Hidden = CheckValue(FHidden);
  const std::optional<bool> strike = CheckValue(FStrikethrough);
  const std::optional<bool> doubleStrike = CheckValue(FDoubleStrikethrough);
  // The two boxes show one property between them, so a single grey one is enough to leave it
  // missing.
  if (!strike || !doubleStrike)
    c.FontStrikeoutType = std::nullopt;
  else
    c.FontStrikeoutType = *doubleStrike ? TdxRichEditStrikeoutType::Double
                          : *strike     ? TdxRichEditStrikeoutType::Single
                                        : TdxRichEditStrikeoutType::None;
  const std::optional<bool> superscript = CheckValue(FSuperscript);
  const std::optional<bool> subscript = CheckValue(FSubscript);
  if (!superscript || !subscript)
    c.Script = std::nullopt;
  else
    c.Script = *superscript ? TdxCharacterFormattingScript::Superscript
               : *subscript ? TdxCharacterFormattingScript::Subscript
                            : TdxCharacterFormattingScript::Normal;
  c.FontName = FromQString(FFontName->text().trimmed());
  // The style list's entry names bold and italic together.
  const QString styleText = FFontStyle->text();
  // An empty style box makes both flags unknown. A text that matches no entry keeps them as they
  // were, because the loop below then assigns nothing.
  if (styleText.isEmpty()) {
    c.FontBold = std::nullopt;
    c.FontItalic = std::nullopt;
  }
  // These entries come from the last RebuildStyleList. After a change of family the text is still
  // matched against the former family's entries, and the redraw that follows builds the new ones.
  for (const TdxFontStyleEntry& entry : FStyleEntries)
    if (ToQString(entry.Text) == styleText) {
      c.FontBold =
          entry.Value == TdxFontDialogFontStyle::Bold || entry.Value == TdxFontDialogFontStyle::BoldItalic;
      c.FontItalic =
          entry.Value == TdxFontDialogFontStyle::Italic || entry.Value == TdxFontDialogFontStyle::BoldItalic;
    }
  // Sizes are held in half points, so 10.5 is kept as the whole number 21.
  int32_t halfSize = 0;
  if (TdxRichEditFontSizeHelper::TryGetHalfSizeValue(FromQString(FFontSize->text()), halfSize))
    c.DoubleFontSize = halfSize;
  else
    c.DoubleFontSize = std::nullopt;
  c.ForeColor = FromQColor(FFontColor->Color());
  // Taken and compared before SetFontUnderline hands the new kind to the controller, since the
  // test below needs the previous one. A missing kind counts as an underline in that test, so the
  // colour is read for it too, but not for None.
  const std::optional<TdxRichEditUnderlineType> shownType = FUnderlineHelper.UnderlineType();
  // A changed underline kind keeps the controller's colour; the box shows it again next.
  if (shownType == c.FontUnderlineType() &&
      shownType.value_or(TdxRichEditUnderlineType::Single) != TdxRichEditUnderlineType::None)
    c.UnderlineColor = FromQColor(FUnderlineColor->Color());
  c.SetFontUnderline(shownType, CheckValue(FUnderlineWordsOnly));
}

void TdxRichEditFontDialogForm::RebuildStyleList() {
  const std::optional<TdxSupportedFontStyles> styles =
      TdxDialogFontsHelper::FamilyStyles(FFontName->text().trimmed());
  // FStyleListBuilt matters on the first call: FStyleListSource starts empty, which equals the
  // answer for a family that is not installed, and the list would get no entries. Later calls
  // leave the list alone while the faces stay the same, even if the family has changed.
  if (FStyleListBuilt && styles == FStyleListSource) return;
  FStyleListBuilt = true;
  FStyleListSource = styles;
  // The entries and the rows of the list are filled in the same order, so that UpdateFormCore can
  // use an index of one as a row of the other.
  FStyleEntries = BuildFontStyleEntries(styles);
  FFontStyleList->clear();
  for (const TdxFontStyleEntry& entry : FStyleEntries) FFontStyleList->addItem(ToQString(entry.Text));
}

// Draws the whole form from the controller. Name and size are rewritten only if they differ from
// what the box already says, since setText would move the caret while the user types.
void TdxRichEditFontDialogForm::UpdateFormCore() {
  TdxFontFormController& c = *Controller();
  SetCheckState(FAllCaps, c.AllCaps);
  SetCheckState(FHidden, c.Hidden);
  SetCheckState(FUnderlineWordsOnly, c.UnderlineWordsOnly());
  if (!c.FontStrikeoutType) {
    SetCheckState(FStrikethrough, std::nullopt);
    SetCheckState(FDoubleStrikethrough, std::nullopt);
  } else {
    SetCheckState(FStrikethrough, *c.FontStrikeoutType == TdxRichEditStrikeoutType::Single);
    SetCheckState(FDoubleStrikethrough, *c.FontStrikeoutType == TdxRichEditStrikeoutType::Double);
  }
  if (!c.Script) {
    SetCheckState(FSuperscript, std::nullopt);
    SetCheckState(FSubscript, std::nullopt);
  } else {
    SetCheckState(FSuperscript, *c.Script == TdxCharacterFormattingScript::Superscript);
    SetCheckState(FSubscript, *c.Script == TdxCharacterFormattingScript::Subscript);
  }
  // The name goes first, so that the style list is the family's when a style is selected.
  const QString name = ToQString(c.FontName);
  // Compared trimmed, the way ReadControls stores it: "Times " on the way to "Times New Roman"
  // equals the stored "Times", so the space just typed is not taken away.
  if (FFontName->text().trimmed() != name) FFontName->setText(name);
  // MatchFixedString ignores case, so "calibri" finds Calibri. The result also decides at the end
  // whether the font counts as installed.
  QList<QListWidgetItem*> named = FFontNameList->findItems(name, Qt::MatchFixedString);
  FFontNameList->setCurrentItem(named.isEmpty() ? nullptr : named.first());
  if (!named.isEmpty()) FFontNameList->scrollToItem(named.first());
  RebuildStyleList();
  const std::optional<TdxFontDialogFontStyle> style =
      SelectFontStyle(FStyleEntries, c.FontBold, c.FontItalic);
  // Cleared first, so that a style without an entry leaves no row current; an empty style equals
  // no entry's value in the loop.
  FFontStyleList->setCurrentItem(nullptr);
  for (int i = 0; i < static_cast<int>(FStyleEntries.size()); ++i)
    if (style == FStyleEntries[static_cast<size_t>(i)].Value) FFontStyleList->setCurrentRow(i);
  if (FFontStyleList->currentItem() != nullptr)
    FFontStyle->setText(FFontStyleList->currentItem()->text());
  else if (!c.FontBold && !c.FontItalic)
    FFontStyle->clear();
  if (c.DoubleFontSize) {
    int32_t shownHalfSize = 0;
    // Values are compared, not texts, so a text that already reads as this size stays as typed.
    // Otherwise 21 half points are written as 10.5, with the separator of the default format
    // settings.
    const bool same =
        TdxRichEditFontSizeHelper::TryGetHalfSizeValue(FromQString(FFontSize->text()), shownHalfSize) &&
        shownHalfSize == *c.DoubleFontSize;
    if (!same)
      FFontSize->setText(
          ToQString(platform::FloatToStr(*c.DoubleFontSize / 2.0, platform::FormatSettings::Default())));
  } else if (!FFontSize->text().isEmpty()) {
    int32_t ignored = 0;
    // An unreadable text stays for the check on OK; a readable one that reads as no value goes.
    if (TdxRichEditFontSizeHelper::TryGetHalfSizeValue(FromQString(FFontSize->text()), ignored))
      FFontSize->clear();
  }
  // A size that is not in the list, such as 10.5, leaves it without a current row.
  QList<QListWidgetItem*> sized = FFontSizeList->findItems(FFontSize->text(), Qt::MatchExactly);
  FFontSizeList->setCurrentItem(sized.isEmpty() ? nullptr : sized.first());
  FFontColor->SetColor(ToQColor(c.ForeColor));
  FUnderlineColor->SetColor(ToQColor(c.UnderlineColor));
  FUnderlineHelper.SetUnderlineType(c.FontUnderlineType());
  // Asked back from the helper, so that the colour box follows what the underline box shows. It is
  // off both for None and for a missing kind.
  const std::optional<TdxRichEditUnderlineType> shown = FUnderlineHelper.UnderlineType();
  const bool underlineColorEnabled = shown.has_value() && *shown != TdxRichEditUnderlineType::None;
  FUnderlineColor->setEnabled(underlineColorEnabled);
  FUnderlineColorLabel->setEnabled(underlineColorEnabled);

  // Preview: the name in the chosen formatting (the hidden flag is not shown).
  QFont font(name.isEmpty() ? QString() : name);
  // 21 half points preview at 10.5 points, 144 would be 72 and are held at 48, and a missing size
  // previews at 12. At 96 dpi 48 points are 64 pixels, the height of the label. The controller
  // keeps its own size.
  font.setPointSizeF(c.DoubleFontSize ? std::clamp(*c.DoubleFontSize / 2.0, 1.0, 48.0) : 12.0);
  // Missing values preview as off. QFont knows one underline and one strike-out, so the different
  // kinds look alike here.
  font.setBold(c.FontBold.value_or(false));
  font.setItalic(c.FontItalic.value_or(false));
  font.setUnderline(c.FontUnderlineType().value_or(TdxRichEditUnderlineType::None) !=
                    TdxRichEditUnderlineType::None);
  font.setStrikeOut(c.FontStrikeoutType.value_or(TdxRichEditStrikeoutType::None) !=
                    TdxRichEditStrikeoutType::None);
  font.setCapitalization(c.AllCaps.value_or(false) ? QFont::AllUppercase : QFont::MixedCase);
  FPreview->setFont(font);
  QPalette palette = FPreview->palette();
  palette.setColor(QPalette::WindowText, ToQColor(c.ForeColor).value_or(Qt::black));
  FPreview->setPalette(palette);
  FPreview->setText(name);

  if (named.isEmpty()) {
    FNote->setText(ResourceText(sdxRichEditFontDialogFontNotInstalled));
  } else {
    // The note depends on whether the family has the wanted face itself. With only Regular and
    // Bold installed, bold and italic together ask for BoldItalic and bring up the note on
    // imitated styles. Missing flags count as off, so they are judged as Regular.
    const std::optional<TdxSupportedFontStyles> styles = TdxDialogFontsHelper::FamilyStyles(name);
    const TdxFontDialogFontStyle wanted =
        ToSupportedFontStyle(c.FontBold.value_or(false), c.FontItalic.value_or(false));
    const bool real = !styles || (wanted == TdxFontDialogFontStyle::Regular && styles->Regular) ||
                      (wanted == TdxFontDialogFontStyle::Bold && styles->Bold) ||
                      (wanted == TdxFontDialogFontStyle::Italic && styles->Italic) ||
                      (wanted == TdxFontDialogFontStyle::BoldItalic && styles->BoldItalic);
    FNote->setText(
        ResourceText(real ? sdxRichEditFontDialogPrintNotes : sdxRichEditFontDialogFontStyleImitated));
  }
}

// The texts are checked before ReadControls because that method passes over bad ones silently: an
// unknown style keeps the old flags and an unreadable size becomes no value. A refusal returns
// before ApplyChanges, so nothing is applied, and the focus goes to the field concerned.
bool TdxRichEditFontDialogForm::OnOk() {
  const QString style = FFontStyle->text();
  // An empty style is accepted, as ReadControls turns it into missing flags. The match is exact,
  // case included.
  if (!style.isEmpty() && FFontStyleList->findItems(style, Qt::MatchExactly).isEmpty()) {
    ShowWarning(this, platform::GetResourceString(sdxRichEditInvalidInputValue));
    FFontStyle->setFocus(Qt::OtherFocusReason);
    return false;
  }
  if (!FFontSize->text().trimmed().isEmpty()) {
    String error;
    if (!TdxEditStyleHelper::IsFontSizeValid(FromQString(FFontSize->text()), error)) {
      ShowWarning(this, error);
      FFontSize->setFocus(Qt::OtherFocusReason);
      return false;
    }
  }
  ReadControls();
  Controller()->ApplyChanges();
  return true;
}
