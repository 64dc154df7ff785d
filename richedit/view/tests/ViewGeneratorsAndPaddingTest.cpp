#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/ControlPadding.h"
#include "richedit/view/PrintLayoutView.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/ViewPageViewInfoGenerators.h"

namespace {

TEST(TdxRichEditControlPadding, AllReadsTheCommonSideAndRestoresTheDefault) {
  TdxRichEditControlPadding padding(SimpleViewDefaultPadding());
  EXPECT_EQ(padding.Value(), (TRect{15, 4, 4, 0}));
  EXPECT_EQ(DraftViewDefaultPadding(), (TRect{15, 4, 0, 0}));
  int32_t changes = 0;
  padding.OnChanged.Subscribe([&](TdxRichEditControlPadding*) { ++changes; });
  EXPECT_EQ(padding.All(), -1);  // the sides differ
  padding.SetTop(4);             // the value it reads: nothing happens
  EXPECT_EQ(changes, 0);
  padding.SetAll(7);
  EXPECT_EQ(padding.Value(), (TRect{7, 7, 7, 7}));
  EXPECT_EQ(padding.All(), 7);
  EXPECT_TRUE(padding.IsAllStored());
  padding.SetAll(7);
  EXPECT_EQ(changes, 1);
  padding.SetRight(9);
  EXPECT_EQ(padding.All(), -1);
  EXPECT_TRUE(padding.IsRightStored());
  EXPECT_FALSE(padding.IsAllStored());
  padding.SetAll(-1);  // All already reads -1: nothing changes
  EXPECT_EQ(padding.Right(), 9);
  EXPECT_EQ(changes, 2);
  padding.SetRight(7);
  padding.SetAll(-1);  // from a common value, -1 restores the default
  EXPECT_TRUE(padding.IsDefault());
  EXPECT_EQ(changes, 4);
  EXPECT_FALSE(padding.IsLeftStored());

  TdxRichEditControlPadding other(2);
  other.Assign(padding);
  EXPECT_TRUE(other.IsEqual(padding));
  EXPECT_FALSE(other.IsDefault());
  other.Reset();
  EXPECT_EQ(other.Value(), (TRect{2, 2, 2, 2}));
}

// A control at a given screen scale with rulers of a given size beside it.
class TdxPaddingControlDouble : public TdxRichEditControlDouble {
 public:
  float GetScaleFactor() const override { return Scale; }
  int32_t GetHorizontalRulerSize() const override { return HorizontalRulerSize; }
  bool IsVerticalRulerVisible() const override { return VerticalRulerVisible; }
  void ResizeAndRedraw() override { ++Resizes; }

  float Scale = 1.0F;
  int32_t HorizontalRulerSize = 0;
  bool VerticalRulerVisible = false;
  int32_t Resizes = 0;
};

// The padding in effect: at the screen's scale, and at the left at least four thirds of a shown
// horizontal ruler (its indent markers hang over the text's start), or a third of it beside a
// vertical ruler. The draft view scales before it makes room, the simple view after.
TEST(TdxDraftView, TheActualPaddingIsScaledAndMakesRoomForTheRulers) {
  struct Case {
    float Scale;
    int32_t Ruler;
    bool Vertical;
    TRect Draft;
    TRect Simple;
  };
  const Case cases[] = {
      {1.0F, 0, false, {15, 4, 0, 0}, {15, 4, 4, 0}},  // no ruler: the padding as set
      {1.0F, 24, false, {32, 4, 0, 0}, {32, 4, 4, 0}},
      {1.0F, 9, false, {15, 4, 0, 0}, {15, 4, 4, 0}},  // a small ruler needs no more room
      {1.0F, 24, true, {8, 4, 0, 0}, {8, 4, 4, 0}},
      {1.5F, 24, false, {32, 6, 0, 0}, {48, 6, 6, 0}},  // 22.5 rounds to the even 22, then 32
      {2.0F, 0, false, {30, 8, 0, 0}, {30, 8, 8, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Scale << " " << c.Ruler << " " << c.Vertical);
    TdxPaddingControlDouble control;
    control.Scale = c.Scale;
    control.HorizontalRulerSize = c.Ruler;
    control.VerticalRulerVisible = c.Vertical;
    TdxDraftView draft(&control);
    TdxSimpleView simple(&control);
    EXPECT_EQ(draft.ActualPadding(), c.Draft);
    EXPECT_EQ(simple.ActualPadding(), c.Simple);
  }
}

TEST(TdxDraftView, ANewPaddingLaysTheControlOutAgainOnce) {
  TdxPaddingControlDouble control;
  TdxDraftView draft(&control);
  TdxSimpleView simple(&control);
  draft.Padding().SetLeft(30);
  EXPECT_EQ(control.Resizes, 1);
  draft.Padding().SetLeft(30);  // the same value: nothing to do
  simple.Padding().SetAll(2);
  EXPECT_EQ(control.Resizes, 2);
  EXPECT_EQ(simple.ActualPadding(), (TRect{2, 2, 2, 2}));
}

class GeneratorView : public TdxPageBasedRichEditView {
 public:
  enum class Kind { PrintLayout, Draft, Simple };
  GeneratorView(Kind AKind) : TdxPageBasedRichEditView(nullptr), FKind(AKind) {}
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
  TdxPrintLayoutViewPageViewInfoGenerator& PrintLayoutGenerator() {
    return static_cast<TdxPrintLayoutViewPageViewInfoGenerator&>(PageViewInfoGenerator());
  }

 protected:
  std::unique_ptr<TdxPageViewInfoGenerator> CreatePageViewInfoGenerator() override {
    const TdxPageCollection* pages = DocumentLayout() ? &DocumentLayout()->Pages() : nullptr;
    switch (FKind) {
      case Kind::Draft:
        return std::make_unique<TdxDraftViewPageViewInfoGenerator>(MutablePageViewInfos(), pages);
      case Kind::Simple:
        return std::make_unique<TdxSimpleViewPageViewInfoGenerator>(MutablePageViewInfos(), pages);
      default:
        return std::make_unique<TdxPrintLayoutViewPageViewInfoGenerator>(MutablePageViewInfos(), pages, 0);
    }
  }

 private:
  Kind FKind;
};

// Six pages of 100 x 100 layout units.
class ViewGeneratorsTest : public ::testing::Test {
 protected:
  ViewGeneratorsTest() {
    for (int32_t i = 0; i < 6; ++i) {
      auto* page = new TdxPage();
      page->SetBounds({0, 0, 100, 100});
      page->SetPrimaryFormattingComplete(true);
      Layout.Pages().Add(page);
    }
  }
  // The pages of each generated row, by index.
  static std::vector<std::vector<int32_t>> Rows(GeneratorView& AView) {
    std::vector<std::vector<int32_t>> rows;
    const TdxPageViewInfoRowCollection& r = AView.PageViewInfoGenerator().ActiveGenerator()->PageRows();
    for (int32_t i = 0; i < r.Count(); ++i) {
      std::vector<int32_t> row;
      for (int32_t p = 0; p < r.Items(i)->Count(); ++p) row.push_back(r.Items(i)->Items(p)->Index());
      if (!row.empty()) rows.push_back(row);
    }
    return rows;
  }
  TdxDocumentLayout Layout{nullptr, nullptr};
};

TEST_F(ViewGeneratorsTest, MaxHorizontalPageCountLimitsTheRow) {
  struct Case {
    int32_t Max;
    std::vector<std::vector<int32_t>> Rows;
  };
  for (const Case& c : {Case{0, {{0, 1, 2}, {3, 4, 5}}}, Case{1, {{0}, {1}, {2}, {3}, {4}, {5}}},
                        Case{2, {{0, 1}, {2, 3}, {4, 5}}}}) {
    SCOPED_TRACE(c.Max);
    GeneratorView view(GeneratorView::Kind::PrintLayout);
    view.SetDocumentLayout(&Layout);
    view.PageViewInfoGenerator().SetHorizontalPageGap(0), view.PageViewInfoGenerator().SetVerticalPageGap(0);
    view.PrintLayoutGenerator().SetMaxHorizontalPageCount(c.Max);
    view.PerformResize({0, 0, 350, 1000});  // room for three pages side by side
    EXPECT_EQ(Rows(view), c.Rows);
  }
}

TEST_F(ViewGeneratorsTest, AlignmentPlacesANarrowRow) {
  struct Case {
    TAlignment Alignment;
    int32_t Left;
  };
  for (const Case& c : {Case{TAlignment::taLeftJustify, 0}, Case{TAlignment::taRightJustify, 150},
                        Case{TAlignment::taCenter, 75}}) {
    GeneratorView view(GeneratorView::Kind::PrintLayout);
    view.SetDocumentLayout(&Layout);
    view.PageViewInfoGenerator().SetHorizontalPageGap(0), view.PageViewInfoGenerator().SetVerticalPageGap(0);
    view.PrintLayoutGenerator().SetPageHorizontalAlignment(c.Alignment);
    view.PrintLayoutGenerator().SetMaxHorizontalPageCount(1);
    view.PerformResize({0, 0, 250, 1000});
    ASSERT_FALSE(view.PageViewInfos().Empty());
    EXPECT_EQ(view.PageViewInfos().First()->Bounds().Left, c.Left) << static_cast<int>(c.Alignment);
  }
}

TEST_F(ViewGeneratorsTest, DraftAndSimpleStripsHaveNoGapsAndOnePagePerRow) {
  for (GeneratorView::Kind kind : {GeneratorView::Kind::Draft, GeneratorView::Kind::Simple}) {
    GeneratorView view(kind);
    view.SetDocumentLayout(&Layout);
    view.PageViewInfoGenerator().SetHorizontalPageGap(60);  // ignored
    view.PageViewInfoGenerator().SetVerticalPageGap(60);
    view.PerformResize({0, 0, 350, 450});
    EXPECT_EQ(view.PageViewInfoGenerator().VerticalPageGap(), 0);
    EXPECT_EQ(Rows(view), (std::vector<std::vector<int32_t>>{{0}, {1}, {2}, {3}, {4}}));
    for (int32_t i = 1; i < view.PageViewInfos().Count(); ++i)
      EXPECT_EQ(view.PageViewInfos().Items(i)->Bounds().Top,
                view.PageViewInfos().Items(i - 1)->Bounds().Bottom);
    if (kind == GeneratorView::Kind::Draft) {
      EXPECT_EQ(view.PageViewInfos().First()->Bounds().Left, 0);
    }
    EXPECT_EQ(view.PageViewInfoGenerator().TotalHeight(), 600);
  }
}

TEST_F(ViewGeneratorsTest, SimpleViewPagesByTheViewportAtLeast) {
  GeneratorView view(GeneratorView::Kind::Simple);
  view.SetDocumentLayout(&Layout);
  view.SetZoomFactor(2.0f);
  view.PerformResize({0, 0, 350, 450});
  // 450 pixels at zoom 2 are 225 layout units; what shows is at least that.
  EXPECT_GE(view.PageViewInfoGenerator().GetVerticalScrollBarLargeChange(), 225);
}

}  // namespace
