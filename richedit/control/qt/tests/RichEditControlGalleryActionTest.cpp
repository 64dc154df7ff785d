/*
 * Checks the galleries for paper sizes and page margins: which item they select, what a pick sends
 * to the command and which texts their items carry. A gallery bound by UpdateTarget talks to a
 * command double, and the doubles share one GalleryState. Tests set the paper kind or margins
 * there for GetGalleryValue to read, and find what SetGalleryValue passed on in the applied lists.
 * Expected texts depend on two separate settings, the QLocale for number and unit format and the
 * locale scope for the language of the words.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "platform/testing/LocaleScope.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/RichEditControlGalleryAction.h"
#include "richedit/control/qt/tests/TestApplication.h"
#include "richedit/testing/ControlTestDoubles.h"

namespace {

// What the gallery commands report and were given, shared by the doubles of one test.
struct TdxGalleryDoubleState {
  TdxRichEditPaperKind PaperKind = TdxRichEditPaperKind::Letter;
  TdxPageMarginsInInches Margins;
  std::vector<TdxRichEditPaperKind> AppliedKinds;
  std::vector<TdxPageMarginsInInches> AppliedMargins;
  // Number of paper size doubles that exist at the moment; the margins double does not count
  // itself.
  int32_t Alive = 0;
  // The control of each paper size double, in the order they were made. The pointers serve for
  // comparison only and may outlive their controls.
  std::vector<IdxRichEditControl*> Controls;
};

// One object for the whole process, because the doubles are created by the galleries and a test
// has no other way to reach them.
TdxGalleryDoubleState& GalleryState() {
  static TdxGalleryDoubleState state;
  return state;
}

class TdxPaperSizeGalleryCommandDouble : public TdxRichEditCommand, public IdxPaperSizeGalleryCommand {
 public:
  explicit TdxPaperSizeGalleryCommandDouble(IdxRichEditControl* AControl) : TdxRichEditCommand(AControl) {
    ++GalleryState().Alive;
    GalleryState().Controls.push_back(AControl);
  }
  ~TdxPaperSizeGalleryCommandDouble() override { --GalleryState().Alive; }
  TdxRichEditPaperKind PaperKind() const override { return GalleryState().PaperKind; }
  // Notes the pick without changing the reported kind, so what GetGalleryValue returns stays under
  // the control of the test.
  void SetPaperKind(TdxRichEditPaperKind AValue) override { GalleryState().AppliedKinds.push_back(AValue); }
  // Does nothing, as the value picked arrives through SetPaperKind and is recorded there.
  void ForceExecute(IdxCommandUIState&) override {}

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override { AState.SetEnabled(true); }
};

class TdxPageMarginsGalleryCommandDouble : public TdxRichEditCommand, public IdxPageMarginsGalleryCommand {
 public:
  using TdxRichEditCommand::TdxRichEditCommand;
  TdxPageMarginsInInches Margins() const override { return GalleryState().Margins; }
  void SetMargins(const TdxPageMarginsInInches& AValue) override {
    GalleryState().AppliedMargins.push_back(AValue);
  }
  void ForceExecute(IdxCommandUIState&) override {}

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override { AState.SetEnabled(true); }
};

// Only Create is filled in: these classes are registered by gallery kind, so they carry no
// identifier or caption.
template <typename TCommand>
TdxCommandClass GalleryClass() {
  TdxCommandClass result;
  result.Create = [](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
    return std::make_unique<TCommand>(AControl);
  };
  return result;
}

class TdxRichEditControlGalleryActionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }
  void SetUp() override {
    TdxControlCommandRegistry::Clear();
    // Assigning a fresh state also sets Alive to 0. No double of an earlier test may still exist
    // by then, or its destructor would take the count to -1.
    GalleryState() = TdxGalleryDoubleState();
    TdxGalleryCommandRegistry::Register(TdxGalleryCommandKind::PaperSize,
                                        GalleryClass<TdxPaperSizeGalleryCommandDouble>());
    TdxGalleryCommandRegistry::Register(TdxGalleryCommandKind::PageMargins,
                                        GalleryClass<TdxPageMarginsGalleryCommandDouble>());
    Control = std::make_unique<TdxRichEditControl>();
  }
  void TearDown() override {
    // The control is destroyed while the gallery commands are still registered, in the reverse
    // order of SetUp.
    Control.reset();
    TdxGalleryCommandRegistry::Unregister(TdxGalleryCommandKind::PaperSize);
    TdxGalleryCommandRegistry::Unregister(TdxGalleryCommandKind::PageMargins);
  }

  std::unique_ptr<TdxRichEditControl> Control;
};

// What a gallery returns when no item fits, and also a value a pick may be given.
const platform::Variant Null{platform::VariantNull{}};

TEST_F(TdxRichEditControlGalleryActionTest, MarginsSelectAPresetOnlyWhenAllFourMatch) {
  TdxRichEditControlPageMarginsGallery gallery;
  EXPECT_EQ(gallery.GetGalleryValue(), Null);  // no control, no command
  gallery.UpdateTarget(Control.get());
  // The margins stand in the order top, bottom, left, right, and the value is the position in the
  // list of presets. The second case differs from the first in the right margin alone, 0.6 against
  // 0.5, and must select nothing.
  struct {
    TdxPageMarginsInInches Margins;
    platform::Variant Value;
  } const cases[] = {
      {{0.5F, 0.5F, 0.5F, 0.5F}, platform::Variant(1)},
      {{0.5F, 0.5F, 0.5F, 0.6F}, Null},
      {{0.79F, 0.79F, 1.18F, 0.59F}, platform::Variant(0)},
      {{1, 1, 0.75F, 0.75F}, platform::Variant(2)},
      {{1, 1, 2, 2}, platform::Variant(3)},
      {{0, 0, 0, 0}, Null},
      {{0.79F, 0.79F, 0.59F, 1.18F}, Null},  // left and right swapped
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Margins.Right);
    // Changed after the gallery was bound: GetGalleryValue has to ask the command each time and
    // not return an earlier answer.
    GalleryState().Margins = item.Margins;
    EXPECT_EQ(gallery.GetGalleryValue(), item.Value);
  }
}

TEST_F(TdxRichEditControlGalleryActionTest, PickingAMarginsPresetGivesItsFourMargins) {
  TdxRichEditControlPageMarginsGallery gallery;
  gallery.SetGalleryValue(platform::Variant(3));  // no control: ignored
  gallery.UpdateTarget(Control.get());
  // The only one of the five calls that reaches the command. The one before it has no control, and
  // 4, -1 and Null name no preset.
  gallery.SetGalleryValue(platform::Variant(3));
  gallery.SetGalleryValue(platform::Variant(4));  // no such preset
  gallery.SetGalleryValue(platform::Variant(-1));
  gallery.SetGalleryValue(Null);
  ASSERT_EQ(GalleryState().AppliedMargins.size(), 1U);
  EXPECT_EQ(GalleryState().AppliedMargins[0], (TdxPageMarginsInInches{1, 1, 2, 2}));
}

TEST_F(TdxRichEditControlGalleryActionTest, CustomPaperSelectsNoItem) {
  TdxRichEditControlPaperSizeGallery gallery;
  gallery.UpdateTarget(Control.get());
  GalleryState().PaperKind = TdxRichEditPaperKind::A4;
  // The item value is the number of the paper kind, not the position in the gallery: A4 is 9
  // although it is the seventh item.
  EXPECT_EQ(gallery.GetGalleryValue(), platform::Variant(9));
  GalleryState().PaperKind = TdxRichEditPaperKind::Custom;
  EXPECT_EQ(gallery.GetGalleryValue(), Null);
  // 11 is offered and arrives as A5. The 2 that follows is not in the list and leaves no trace,
  // hence the single entry.
  gallery.SetGalleryValue(platform::Variant(11));
  gallery.SetGalleryValue(platform::Variant(2));  // LetterSmall is not offered
  ASSERT_EQ(GalleryState().AppliedKinds.size(), 1U);
  EXPECT_EQ(GalleryState().AppliedKinds[0], TdxRichEditPaperKind::A5);
}

TEST_F(TdxRichEditControlGalleryActionTest, PaperSizesReadInTheLocalesUnitAndSeparator) {
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  const QLocale us(QLocale::English, QLocale::UnitedStates);
  // The locale passed in decides both unit and decimal separator: Russia gives millimetres and a
  // comma, the United States inches and a point.
  EXPECT_EQ(TdxRichEditControlPaperSizeGallery::PaperSizeDescription(TdxRichEditPaperKind::A4, russian),
            u"210,00 mm x 297,00 mm");
  EXPECT_EQ(TdxRichEditControlPaperSizeGallery::PaperSizeDescription(TdxRichEditPaperKind::Letter, us),
            u"8.50 in x 11.00 in");
  EXPECT_EQ(TdxRichEditControlPaperSizeGallery::PaperSizeDescription(TdxRichEditPaperKind::A3, russian),
            u"297,00 mm x 420,00 mm");
  // From here on the words are Russian while the locale argument still rules the numbers. Letter
  // for the United States therefore keeps 8.50 and inches, with only the unit's name translated.
  const TdxLocaleScope russianTexts(1049);
  EXPECT_EQ(TdxRichEditControlPaperSizeGallery::PaperSizeDescription(TdxRichEditPaperKind::A4, russian),
            u"210,00 мм x 297,00 мм");
  EXPECT_EQ(TdxRichEditControlPaperSizeGallery::PaperSizeDescription(TdxRichEditPaperKind::Letter, us),
            u"8.50 дюйм. x 11.00 дюйм.");
  // A kind the gallery does not offer has no description.
  EXPECT_EQ(TdxRichEditControlPaperSizeGallery::PaperSizeDescription(TdxRichEditPaperKind::Custom, us), u"");
}

TEST_F(TdxRichEditControlGalleryActionTest, FillingAddsAndLinksAGroupOfTheItemsInOrder) {
  TdxCustomGalleryGroups groups;
  TdxActionGalleryInfo info(&groups);
  TdxRichEditControlPaperSizeGallery paper;
  // Set before filling, because the descriptions are written into the items then. It also makes
  // the test independent of the locale of the machine.
  paper.SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  paper.FillGallery(info);
  ASSERT_EQ(groups.Count(), 1);
  EXPECT_EQ(paper.GalleryGroup(), &groups.Items(0));
  const TdxCustomGalleryGroup& group = groups.Items(0);
  ASSERT_EQ(group.Count(), 10);
  // The values have gaps, 2, 4 and 10 are missing, so position and value must not be mixed up:
  // position 6 holds the value 9.
  const int32_t values[] = {1, 3, 5, 6, 7, 8, 9, 11, 12, 13};
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(group.Items(i).Value, platform::Variant(values[i]));
  EXPECT_EQ(group.Items(0).Caption, u"Letter");
  EXPECT_EQ(group.Items(0).Description, u"8.50 in x 11.00 in");
  EXPECT_EQ(group.Items(0).ImageName, u"Pages\\PaperKind_Letter.png");
  // Position 3, the item with value 6, has the EmptySpace image in place of one named after its
  // paper kind.
  EXPECT_EQ(group.Items(3).ImageName, u"Miscellaneous\\EmptySpace.png");

  TdxRichEditControlPageMarginsGallery margins;
  // The second gallery appends a group of its own and leaves the first in place. It is given no
  // locale, yet its text is expected in inches with a point.
  margins.FillGallery(info);
  ASSERT_EQ(groups.Count(), 2);
  const TdxCustomGalleryGroup& presets = groups.Items(1);
  ASSERT_EQ(presets.Count(), 4);
  EXPECT_EQ(presets.Items(1).Caption, u"Narrow");
  EXPECT_EQ(presets.Items(1).Description,
            u"Top:\t0.50 in    Bottom:\t0.50 in\r\nLeft:\t0.50 in    Right:\t0.50 in");
  EXPECT_EQ(presets.Items(2).ImageName, u"Pages\\PageMarginsNormal.png");

  // Without a groups container nothing is linked.
  TdxActionGalleryInfo none(nullptr);
  // The gallery was linked to the second group until now. Filling without a container has to clear
  // that link too, not just skip the adding.
  margins.FillGallery(none);
  EXPECT_EQ(margins.GalleryGroup(), nullptr);
}

TEST_F(TdxRichEditControlGalleryActionTest, SwitchingTheLanguageRefreshesTheItemsInPlace) {
  TdxCustomGalleryGroups groups;
  TdxActionGalleryInfo info(&groups);
  TdxRichEditControlPaperSizeGallery paper;
  paper.SetLocale(QLocale(QLocale::Russian, QLocale::Russia));
  TdxRichEditControlPageMarginsGallery margins;
  paper.FillGallery(info);
  margins.FillGallery(info);
  // The address is kept to prove that the refresh rewrites the existing item. Anything that points
  // to an item, such as a selection, stays valid only if it is not created anew.
  const TdxCustomGalleryItem* letter = &groups.Items(0).Items(0);
  const TdxLocaleScope russian(1049);
  // The texts are read only after the events have run, so a refresh that was posted has been
  // carried out by then.
  QApplication::processEvents();
  EXPECT_EQ(&groups.Items(0).Items(0), letter);
  EXPECT_EQ(letter->Caption, u"Лист Letter");
  EXPECT_EQ(groups.Items(0).Items(6).Description, u"210,00 мм x 297,00 мм");
  EXPECT_EQ(groups.Items(1).Items(0).Caption, u"Нормальные");
  EXPECT_EQ(groups.Items(1).Items(2).Caption, u"Средние");
  EXPECT_EQ(groups.Items(1).Items(3).Caption, u"Широкие");
  EXPECT_EQ(groups.Items(1).Items(1).Description,
            u"Верхнее:\t0.50 дюйм.    Нижнее:\t0.50 дюйм.\r\nЛевое:\t0.50 дюйм.    Правое:\t0.50 дюйм.");
  EXPECT_EQ(groups.Items(0).Items(2).Caption, u"Формат Legal");
  // Still ten items: the refresh must not add the list a second time.
  EXPECT_EQ(groups.Items(0).Count(), 10);
}

TEST_F(TdxRichEditControlGalleryActionTest, TheKeptCommandFollowsTheBoundControl) {
  TdxRichEditControlPaperSizeGallery gallery;
  gallery.UpdateTarget(Control.get());
  EXPECT_EQ(GalleryState().Alive, 1);
  gallery.UpdateTarget(Control.get());  // the same control keeps its command
  EXPECT_EQ(GalleryState().Alive, 1);
  auto second = std::make_unique<TdxRichEditControl>();
  // Binding to another control replaces the command kept for the first, so the count is again 1
  // and not 2.
  gallery.UpdateTarget(second.get());
  EXPECT_EQ(GalleryState().Alive, 1);
  // State updates make commands of their own too; the last one made is over the new control.
  EXPECT_EQ(GalleryState().Controls.back(), static_cast<IdxRichEditControl*>(second.get()));
  second.reset();  // removing the control frees its command
  EXPECT_EQ(GalleryState().Alive, 0);
  // With its control gone the gallery acts as if it had never been bound: no selection, and the
  // pick below is ignored.
  EXPECT_EQ(gallery.GetGalleryValue(), Null);
  gallery.SetGalleryValue(platform::Variant(9));
  EXPECT_TRUE(GalleryState().AppliedKinds.empty());
}

TEST_F(TdxRichEditControlGalleryActionTest, TheLinkedGroupIsFoundByNameAndClearedWhenItGoes) {
  QWidget window;
  auto* groups = new TdxCustomGalleryGroups(&window);
  TdxCustomGalleryGroup& group = groups->Add();
  group.setObjectName(QStringLiteral("PaperGroup"));
  // The gallery and the groups are given the same window, which is the only tie between them
  // before the name is set.
  TdxRichEditControlPaperSizeGallery gallery(&window);
  gallery.SetGalleryGroupName(QStringLiteral("PaperGroup"));
  EXPECT_EQ(gallery.GalleryGroup(), &group);
  EXPECT_EQ(gallery.GalleryGroupName(), QStringLiteral("PaperGroup"));
  TdxRichEditControlPaperSizeGallery copy;
  copy.AssignFrom(gallery);
  // The copy was given no window, so it takes the link over from the other gallery and does not
  // depend on finding the name itself.
  EXPECT_EQ(copy.GalleryGroup(), &group);
  // A name that is not found clears the link of this gallery. The copy keeps its own, which is why
  // the deletion below is checked on the copy.
  gallery.SetGalleryGroupName(QStringLiteral("Missing"));
  EXPECT_EQ(gallery.GalleryGroup(), nullptr);
  // Destroys the group, so the reference to it must not be used from here on. The copy has to
  // notice this by itself, or it would keep a dangling pointer.
  groups->Delete(0);
  EXPECT_EQ(copy.GalleryGroup(), nullptr);
}

}  // namespace
