/*
 * Fills ribbon galleries of paper sizes and page margins, reports which item matches the document
 * and applies a picked one. The base action keeps one command for the bound control in FCommand;
 * the two galleries read and write the document only through it, so they answer Null and ignore
 * picks while no control is bound. FillGallery makes a group, links it through FGalleryGroup and
 * adds items that each carry a number as their value. That number ties the parts together:
 * GetGalleryValue returns it, SetGalleryValue takes it back, and RefreshItemTexts finds items by
 * it when the language changes.
 */
#include "richedit/control/qt/RichEditControlGalleryAction.h"

#include <QWidget>
#include <array>

#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/control/qt/ActionTexts.h"
#include "richedit/control/qt/RichEditControl.h"

// Items, groups and the gallery info.

TdxCustomGalleryItem& TdxCustomGalleryGroup::Add() {
  // Items are held by pointer, so the returned reference stays valid when the vector grows. The
  // change is counted before the caller fills in the item's fields.
  auto& item = *FItems.emplace_back(std::make_unique<TdxCustomGalleryItem>());
  Changed();
  return item;
}

void TdxCustomGalleryGroup::Delete(int32_t AIndex) {
  // An index out of range is ignored and counts as no change.
  if (AIndex < 0 || AIndex >= Count()) return;
  FItems.erase(FItems.begin() + AIndex);
  Changed();
}

void TdxCustomGalleryGroup::Clear() {
  if (FItems.empty()) return;
  FItems.clear();
  Changed();
}

// Brackets nest and only the outermost end counts. Two BeginUpdate calls, three Add calls and two
// EndUpdate calls raise ChangeCount by 1; with no Add between them it stays as it was. An end
// without a begin is ignored, so the counter never goes below zero.
void TdxCustomGalleryGroup::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0 && FChangedInUpdate) {
    FChangedInUpdate = false;
    ++FChangeCount;
  }
}

void TdxCustomGalleryGroup::Changed() {
  if (FUpdateCount > 0)
    FChangedInUpdate = true;
  else
    ++FChangeCount;
}

TdxCustomGalleryGroup& TdxCustomGalleryGroups::Add() {
  // The parent makes the group visible to the findChildren search in FindGalleryGroup, while the
  // unique_ptr owns it. The two do not delete it twice: FGroups is destroyed before the QObject
  // base, and a dying group removes itself from its parent's children.
  return *FGroups.emplace_back(std::make_unique<TdxCustomGalleryGroup>(this));
}

void TdxCustomGalleryGroups::Delete(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= Count()) return;
  // Destroying the group also empties the QPointer links that actions hold to it.
  FGroups.erase(FGroups.begin() + AIndex);
}

TdxCustomGalleryItem* TdxActionGalleryInfo::AddItem(const String& ACaption, const String& ADescription,
                                                    const String& AImageName,
                                                    const platform::Variant& AValue) {
  if (FGroups == nullptr || FGroups->Count() == 0) return nullptr;
  // The item goes to the last group, so a caller that wants a group of its own must add it before
  // its items.
  TdxCustomGalleryItem& item = FGroups->Items(FGroups->Count() - 1).Add();
  item.Caption = ACaption;
  item.Description = ADescription;
  item.ImageName = AImageName;
  item.Value = AValue;
  return &item;
}

// The gallery action base.

TdxRichEditControlCustomGalleryAction::TdxRichEditControlCustomGalleryAction(TdxGalleryCommandKind AKind,
                                                                             QObject* AOwner)
    : TdxRichEditControlAction(TdxRichEditCommandIdNone, AOwner), FKind(AKind) {
  // By now FKind is set and virtual calls reach this class's GetCommandClass; neither holds while
  // the base constructor runs. Overrides in the derived galleries are not reached from here.
  RefreshTexts();
}

TdxRichEditControlCustomGalleryAction::~TdxRichEditControlCustomGalleryAction() {
  // The connected lambda uses this action, so it is cut off before the action's members go.
  disconnect(FControlDestroyed);
  FreeKeptCommand();
}

const TdxCommandClass* TdxRichEditControlCustomGalleryAction::GetCommandClass() const {
  // The command is chosen by gallery kind, as the base was given no command id.
  return TdxGalleryCommandRegistry::Find(FKind);
}

void TdxRichEditControlCustomGalleryAction::UpdateTarget(QObject* ATarget) {
  // SetControl makes the kept command anew for a control other than the bound one.
  TdxRichEditControlAction::UpdateTarget(ATarget);
}

void TdxRichEditControlCustomGalleryAction::ControlChanged() {
  // The old connection goes first: left in place, the old control's destruction would later free
  // the command made for the new control.
  disconnect(FControlDestroyed);
  FreeKeptCommand();
  // Without a control there is no kept command, and the galleries treat that as nothing to show or
  // apply.
  if (Control() == nullptr) return;
  // The kept command refers to its control: it goes before the control does.
  FControlDestroyed = connect(Control(), &QObject::destroyed, this, [this] { FreeKeptCommand(); });
  CreateKeptCommand();
}

void TdxRichEditControlCustomGalleryAction::CreateKeptCommand() {
  if (Control() != nullptr) FCommand = CreateCommand(Control());
}

// Resetting an empty pointer does nothing, so the destructor, a change of control and the
// control's destroyed signal may each call this after another has done so.
void TdxRichEditControlCustomGalleryAction::FreeKeptCommand() { FCommand.reset(); }

void TdxRichEditControlCustomGalleryAction::LocalizationChanged() {
  TdxRichEditControlAction::LocalizationChanged();
  BeginUpdate();
  // Cancelling is the finally step, so the bracket opened above is closed even if refreshing an
  // item throws.
  platform::TryFinally([&] { RefreshItemTexts(); }, [&] { CancelUpdate(); });
}

QString TdxRichEditControlCustomGalleryAction::GalleryGroupName() const {
  return FGalleryGroup ? FGalleryGroup->objectName() : QString();
}

// A name that finds no group leaves the link empty rather than on the previous group.
void TdxRichEditControlCustomGalleryAction::SetGalleryGroupName(const QString& AName) {
  FGalleryGroup = nullptr;
  FGalleryGroup = FindGalleryGroup(AName);
}

TdxCustomGalleryGroup* TdxRichEditControlCustomGalleryAction::FindGalleryGroup(const QString& AName) const {
  // findChildren takes a null name as matching all objects, so without this check an empty name
  // could link whichever group comes first.
  if (AName.isEmpty()) return nullptr;
  // From the action's owner up, as long as each owner is a window: the first group of that
  // name among an owner's components.
  for (QObject* owner = parent(); owner != nullptr && owner->isWidgetType(); owner = owner->parent())
    for (QObject* child : owner->findChildren<QObject*>(AName))
      if (auto* group = dynamic_cast<TdxCustomGalleryGroup*>(child)) return group;
  return nullptr;
}

// The first item with an equal value wins. Callers build AValue as FillGallery does, from an
// int32_t, so that both sides of the comparison have the same type.
TdxCustomGalleryItem* TdxRichEditControlCustomGalleryAction::FindGalleryItem(
    TdxCustomGalleryGroup* AGroup, const platform::Variant& AValue) {
  if (AGroup == nullptr) return nullptr;
  for (int32_t i = 0; i < AGroup->Count(); ++i)
    if (AGroup->Items(i).Value == AValue) return &AGroup->Items(i);
  return nullptr;
}

// Each call adds a new group and moves the link to it. After a second fill the earlier group keeps
// its items, but RefreshItemTexts no longer reaches them.
void TdxRichEditControlCustomGalleryAction::AddAndLinkGroup(IdxRichEditActionGalleryInfo& AInfo) {
  TdxCustomGalleryGroups* groups = AInfo.Groups();
  FGalleryGroup = groups != nullptr ? &groups->Add() : nullptr;
}

// Paper size.

namespace {

// Caption points to the resource string rather than holding its text, so each lookup gives the
// text in the current language.
struct TdxPaperKindItem {
  TdxRichEditPaperKind Kind;
  const platform::ResourceString* Caption;
  const char16_t* ImageName;
};

const std::array<TdxPaperKindItem, 10>& PaperKindItems() {
  using K = TdxRichEditPaperKind;
  // The order here is the order of the gallery's items. A new paper needs the array size raised in
  // both places: too small a size does not compile, too large a one leaves zeroed entries with a
  // null Caption at the end.
  static const std::array<TdxPaperKindItem, 10> items = {{
      {K::Letter, &sdxRichEditPaperKindLetter, u"Pages\\PaperKind_Letter.png"},
      {K::Tabloid, &sdxRichEditPaperKindTabloid, u"Pages\\PaperKind_Tabloid.png"},
      {K::Legal, &sdxRichEditPaperKindLegal, u"Pages\\PaperKind_Legal.png"},
      {K::Statement, &sdxRichEditPaperKindStatement, u"Miscellaneous\\EmptySpace.png"},
      {K::Executive, &sdxRichEditPaperKindExecutive, u"Pages\\PaperKind_Executive.png"},
      {K::A3, &sdxRichEditPaperKindA3, u"Pages\\PaperKind_A3.png"},
      {K::A4, &sdxRichEditPaperKindA4, u"Pages\\PaperKind_A4.png"},
      {K::A5, &sdxRichEditPaperKindA5, u"Pages\\PaperKind_A5.png"},
      {K::B4, &sdxRichEditPaperKindB4, u"Miscellaneous\\EmptySpace.png"},
      {K::B5, &sdxRichEditPaperKindB5, u"Miscellaneous\\EmptySpace.png"},
  }};
  return items;
}

// Null means a kind the gallery does not offer; the caption, image and description functions turn
// that into an empty string.
const TdxPaperKindItem* FindPaperKindItem(TdxRichEditPaperKind AKind) {
  for (const TdxPaperKindItem& item : PaperKindItems())
    if (item.Kind == AKind) return &item;
  return nullptr;
}

// The printing system's paper list holds sizes in tenths of a millimetre; the model's paper
// table holds the same papers in twips.
int32_t TwipsToTenthsOfMillimetre(int32_t ATwips) {
  // An inch is 1440 twips and 254 tenths of a millimetre. 12240 twips give 2159, and 11906 twips
  // give 2100.086, rounded to 2100. Working in double keeps the fraction for the rounding.
  return static_cast<int32_t>(platform::RoundHalfEven(static_cast<double>(ATwips) * 254.0 / 1440.0));
}

QString GalleryQText(const String& AText) { return QString::fromStdU16String(AText); }

}  // namespace

TdxRichEditControlPaperSizeGallery::TdxRichEditControlPaperSizeGallery(QObject* AOwner)
    : TdxRichEditControlCustomGalleryAction(TdxGalleryCommandKind::PaperSize, AOwner) {}

const std::vector<TdxRichEditPaperKind>& TdxRichEditControlPaperSizeGallery::PaperKinds() {
  // Derived from the table once, on the first call, so the two cannot differ in content or order.
  static const std::vector<TdxRichEditPaperKind> kinds = [] {
    std::vector<TdxRichEditPaperKind> result;
    for (const TdxPaperKindItem& item : PaperKindItems()) result.push_back(item.Kind);
    return result;
  }();
  return kinds;
}

String TdxRichEditControlPaperSizeGallery::PaperKindCaption(TdxRichEditPaperKind AKind) {
  const TdxPaperKindItem* item = FindPaperKindItem(AKind);
  return item != nullptr ? platform::GetResourceString(*item->Caption) : String();
}

String TdxRichEditControlPaperSizeGallery::PaperKindImageName(TdxRichEditPaperKind AKind) {
  const TdxPaperKindItem* item = FindPaperKindItem(AKind);
  return item != nullptr ? String(item->ImageName) : String();
}

String TdxRichEditControlPaperSizeGallery::PaperSizeDescription(TdxRichEditPaperKind AKind,
                                                                const QLocale& ALocale) {
  if (FindPaperKindItem(AKind) == nullptr) return String();
  const TdxPaperSize twips = TdxPaperSizeCalculator::CalculatePaperSize(AKind);
  const int32_t width = TwipsToTenthsOfMillimetre(twips.Width);
  const int32_t height = TwipsToTenthsOfMillimetre(twips.Height);
  // A copy, because the number options are changed for this text only.
  QLocale locale = ALocale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  double shownWidth;
  double shownHeight;
  String unit;
  // Both the US and the UK imperial systems get inches.
  if (ALocale.measurementSystem() != QLocale::MetricSystem) {
    unit = platform::GetResourceString(sdxRichEditCommandPaperSizeGalleryUnitsInchesCaption);
    // 2159 tenths of a millimetre become 8.5 and are shown as 8.50.
    shownWidth = width / 254.0;
    shownHeight = height / 254.0;
  } else {
    unit = platform::GetResourceString(sdxRichEditCommandPaperSizeGalleryUnitsMillimetersCaption);
    // Millimetres are rounded to whole numbers before formatting, so their two decimals are zeros:
    // 2159 becomes 215.9, then 216, shown with the locale's decimal separator as 216.00 or 216,00.
    shownWidth = static_cast<double>(platform::RoundHalfEven(width / 10.0));
    shownHeight = static_cast<double>(platform::RoundHalfEven(height / 10.0));
  }
  const QString text = locale.toString(shownWidth, 'f', 2) + QLatin1Char(' ') + GalleryQText(unit) +
                       QStringLiteral(" x ") + locale.toString(shownHeight, 'f', 2) + QLatin1Char(' ') +
                       GalleryQText(unit);
  return text.toStdU16String();
}

platform::Variant TdxRichEditControlPaperSizeGallery::GetGalleryValue() {
  // The cast gives null both for a missing command and for one without this interface, so one
  // check covers the two.
  auto* command = dynamic_cast<IdxPaperSizeGalleryCommand*>(FCommand.get());
  if (command == nullptr) return platform::Variant(platform::VariantNull{});
  const TdxRichEditPaperKind kind = command->PaperKind();
  // Custom has no item, hence Null. Another kind missing from the table is still returned as its
  // number, which matches no item.
  if (kind == TdxRichEditPaperKind::Custom) return platform::Variant(platform::VariantNull{});
  return platform::Variant(static_cast<int32_t>(kind));
}

void TdxRichEditControlPaperSizeGallery::SetGalleryValue(const platform::Variant& AValue) {
  auto* command = dynamic_cast<IdxPaperSizeGalleryCommand*>(FCommand.get());
  if (command == nullptr || !AValue.IsNumeric()) return;
  const int64_t value = AValue.ToInt64();
  // Only the kinds the gallery offers: a value from elsewhere names no paper of it.
  for (TdxRichEditPaperKind kind : PaperKinds())
    if (static_cast<int64_t>(kind) == value) {
      command->SetPaperKind(kind);
      return;
    }
}

void TdxRichEditControlPaperSizeGallery::FillGallery(IdxRichEditActionGalleryInfo& AInfo) {
  // The group comes first because TdxActionGalleryInfo adds to the last group; otherwise the
  // papers would land in a group already there.
  AddAndLinkGroup(AInfo);
  for (TdxRichEditPaperKind kind : PaperKinds())
    AInfo.AddItem(PaperKindCaption(kind), PaperSizeDescription(kind, FLocale), PaperKindImageName(kind),
                  platform::Variant(static_cast<int32_t>(kind)));
}

void TdxRichEditControlPaperSizeGallery::RefreshItemTexts() {
  // The link is empty before the first fill and after the group is destroyed.
  if (!FGalleryGroup) return;
  for (TdxRichEditPaperKind kind : PaperKinds())
    if (TdxCustomGalleryItem* item =
            FindGalleryItem(FGalleryGroup.data(), platform::Variant(static_cast<int32_t>(kind)))) {
      // Items are found by value, not by position, so deleted or reordered ones do no harm. Image
      // and value do not depend on the language and stay.
      item->Caption = PaperKindCaption(kind);
      item->Description = PaperSizeDescription(kind, FLocale);
    }
}

// Page margins.

namespace {

struct TdxMarginsPresetItem {
  TdxPageMarginsInInches Margins;
  const platform::ResourceString* Caption;
  const char16_t* ImageName;
};

const std::array<TdxMarginsPresetItem, 4>& MarginsPresets() {
  // A preset's position is its item's value, so reordering the entries changes what each value
  // stands for. Margins need at most two decimals: GetGalleryValue compares exactly with margins
  // rounded that way, and a finer number would never match.
  static const std::array<TdxMarginsPresetItem, 4> presets = {{
      {{0.79F, 0.79F, 1.18F, 0.59F},
       &sdxRichEditCommandPageMarginsGalleryNormalMarginsCaption,
       u"Pages\\PageMarginsNormal.png"},
      {{0.5F, 0.5F, 0.5F, 0.5F},
       &sdxRichEditCommandPageMarginsGalleryNarrowMarginsCaption,
       u"Pages\\PageMarginsNarrow.png"},
      {{1.0F, 1.0F, 0.75F, 0.75F},
       &sdxRichEditCommandPageMarginsGalleryModerateMarginsCaption,
       u"Pages\\PageMarginsNormal.png"},
      {{1.0F, 1.0F, 2.0F, 2.0F},
       &sdxRichEditCommandPageMarginsGalleryWideMarginsCaption,
       u"Pages\\PageMarginsWide.png"},
  }};
  return presets;
}

bool IsPresetValue(int32_t AValue) {
  return AValue >= 0 && AValue < static_cast<int32_t>(MarginsPresets().size());
}

}  // namespace

TdxRichEditControlPageMarginsGallery::TdxRichEditControlPageMarginsGallery(QObject* AOwner)
    : TdxRichEditControlCustomGalleryAction(TdxGalleryCommandKind::PageMargins, AOwner) {}

const TdxPageMarginsInInches& TdxRichEditControlPageMarginsGallery::Preset(int32_t AValue) {
  // Unlike the caption, image and description functions, this throws std::out_of_range for a bad
  // value; a negative one turns into a huge index and throws too.
  return MarginsPresets().at(static_cast<size_t>(AValue)).Margins;
}

String TdxRichEditControlPageMarginsGallery::PresetCaption(int32_t AValue) {
  return IsPresetValue(AValue)
             ? platform::GetResourceString(*MarginsPresets()[static_cast<size_t>(AValue)].Caption)
             : String();
}

String TdxRichEditControlPageMarginsGallery::PresetImageName(int32_t AValue) {
  return IsPresetValue(AValue) ? String(MarginsPresets()[static_cast<size_t>(AValue)].ImageName) : String();
}

String TdxRichEditControlPageMarginsGallery::PresetDescription(int32_t AValue) {
  if (!IsPresetValue(AValue)) return String();
  const TdxPageMarginsInInches& margins = Preset(AValue);
  // The unit is inches whatever the locale, unlike in the paper sizes, since the presets are
  // defined in inches.
  const String unit = platform::GetResourceString(sdxRichEditCommandPaperSizeGalleryUnitsInchesCaption);
  // One pattern serves both lines, each taking label, number and unit twice. A margin of 0.5
  // prints as 0.50.
  const StringView line = u"%s:\t%2.2f %s    %s:\t%2.2f %s";
  return platform::Format(line,
                          {platform::GetResourceString(sdxRichEditCommandPageMarginsGalleryTopPartCaption),
                           static_cast<double>(margins.Top), unit,
                           platform::GetResourceString(sdxRichEditCommandPageMarginsGalleryBottomPartCaption),
                           static_cast<double>(margins.Bottom), unit}) +
         u"\r\n" +
         platform::Format(line,
                          {platform::GetResourceString(sdxRichEditCommandPageMarginsGalleryLeftPartCaption),
                           static_cast<double>(margins.Left), unit,
                           platform::GetResourceString(sdxRichEditCommandPageMarginsGalleryRightPartCaption),
                           static_cast<double>(margins.Right), unit});
}

platform::Variant TdxRichEditControlPageMarginsGallery::GetGalleryValue() {
  auto* command = dynamic_cast<IdxPageMarginsGalleryCommand*>(FCommand.get());
  if (command == nullptr) return platform::Variant(platform::VariantNull{});
  // Read once, then compared with each preset: 0.5 on all four sides returns 1, while 0.51 on one
  // of them matches nothing and gives Null, so no item stands for the document.
  const TdxPageMarginsInInches margins = command->Margins();
  // Exact single-precision equality: the command rounds to two decimals, as the presets are.
  for (int32_t value = 0; value < static_cast<int32_t>(MarginsPresets().size()); ++value)
    if (margins == Preset(value)) return platform::Variant(value);
  return platform::Variant(platform::VariantNull{});
}

void TdxRichEditControlPageMarginsGallery::SetGalleryValue(const platform::Variant& AValue) {
  auto* command = dynamic_cast<IdxPageMarginsGalleryCommand*>(FCommand.get());
  if (command == nullptr || !AValue.IsNumeric()) return;
  // The range is checked in 64 bits, before narrowing: 4294967296 cut to 32 bits would be 0 and
  // would pick the first preset.
  const int64_t value = AValue.ToInt64();
  if (value < 0 || value >= static_cast<int64_t>(MarginsPresets().size())) return;
  command->SetMargins(Preset(static_cast<int32_t>(value)));
}

void TdxRichEditControlPageMarginsGallery::FillGallery(IdxRichEditActionGalleryInfo& AInfo) {
  AddAndLinkGroup(AInfo);
  for (int32_t value = 0; value < static_cast<int32_t>(MarginsPresets().size()); ++value)
    AInfo.AddItem(PresetCaption(value), PresetDescription(value), PresetImageName(value),
                  platform::Variant(value));
}

// Captions, side labels and the unit all come from resources, so both texts are built again; the
// loop counter is the item's value.
void TdxRichEditControlPageMarginsGallery::RefreshItemTexts() {
  if (!FGalleryGroup) return;
  for (int32_t value = 0; value < static_cast<int32_t>(MarginsPresets().size()); ++value)
    if (TdxCustomGalleryItem* item = FindGalleryItem(FGalleryGroup.data(), platform::Variant(value))) {
      item->Caption = PresetCaption(value);
      item->Description = PresetDescription(value);
    }
}
