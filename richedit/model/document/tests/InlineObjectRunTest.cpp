#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/Picture.h"
#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/CustomDocumentModelCopyManager.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

// A picture of AWidth x AHeight pixels at 1440 DPI: one pixel is one twip, so its original size
// in model units is its pixel size.
std::unique_ptr<TdxOfficeImage> InlineTestPicture(int32_t AWidth, int32_t AHeight,
                                                  uint32_t AColor = 0xFF336699u) {
  platform::Bitmap bitmap = platform::Bitmap::Filled(AWidth, AHeight, AColor);
  bitmap.DpiX = bitmap.DpiY = 1440;
  std::unique_ptr<TdxOfficeImage> image =
      TdxOfficeImage::CreateImage(platform::EncodeBitmap(bitmap, platform::PictureKind::Png));
  if (!image) throw std::runtime_error("no picture");
  return image;
}

class InlineTestCustomObject : public IdxInlineCustomObject {
 public:
  explicit InlineTestCustomObject(TSize ASize) : FSize(ASize) {}
  std::shared_ptr<IdxInlineCustomObject> Clone() const override {
    return std::make_shared<InlineTestCustomObject>(FSize);
  }
  TSize CalculateOriginalSizeInModelUnits(const IdxDocumentModelUnitConverter&) const override {
    return FSize;
  }

 private:
  TSize FSize;
};

class InlineObjectRunTest : public ::testing::Test {
 protected:
  TdxSimplePieceTable& Table() { return *Model.MainPieceTable(); }
  TdxInlinePictureRun* PictureAt(int32_t ARunIndex) {
    return dynamic_cast<TdxInlinePictureRun*>(Table().Runs()->GetItem(ARunIndex));
  }
  TdxDocumentModel Model;
};

}  // namespace

TEST_F(InlineObjectRunTest, SizeIsTheOriginalSizeTimesTheScales) {
  Table().InsertText(0, u"ab");
  std::unique_ptr<TdxOfficeImage> image = InlineTestPicture(200, 100);
  TdxInlinePictureRun* run = InsertInlinePicture(&Table(), 1, *image, 50, 150);
  EXPECT_EQ(RunTexts(Table()), "a|\xEF\xBF\xBC|b|\xC2\xB6");
  EXPECT_EQ(PlainText(Table()), "ab\r");
  EXPECT_EQ(run->OriginalSize(), (TSize{200, 100}));
  EXPECT_EQ(run->ActualSize(), (TSize{100, 150}));
  struct Case {
    TSize Actual;
    float ScaleX, ScaleY;
  };
  // Scales follow a set size; no size means 100 %, and a scale never falls below 1 %.
  for (const Case& c : {Case{{300, 50}, 150, 50}, Case{{0, 0}, 100, 100}, Case{{1, 1}, 1, 1}}) {
    run->SetActualSize(c.Actual);
    EXPECT_FLOAT_EQ(run->ScaleX(), c.ScaleX);
    EXPECT_FLOAT_EQ(run->ScaleY(), c.ScaleY);
  }
  EXPECT_FLOAT_EQ(CalculateInlineObjectScale(1, 10000, 100), 1);
  // Halves of the actual size go to the even neighbour: 25 % of 10 is 2.5, shown as 2.
  std::unique_ptr<TdxOfficeImage> small = InlineTestPicture(10, 10);
  TdxInlinePictureRun* smallRun = InsertInlinePicture(&Table(), 0, *small, 25, 35);
  EXPECT_EQ(smallRun->ActualSize(), (TSize{2, 4}));
  EXPECT_EQ(smallRun->ActualSizeF(), (TSizeF{2.5f, 3.5f}));
}

TEST_F(InlineObjectRunTest, EqualPicturesShareOneCachedImageAndRunsShareOnePropertiesIndex) {
  TdxInlinePictureRun* first = InsertInlinePicture(&Table(), 0, *InlineTestPicture(20, 10));
  TdxInlinePictureRun* second = InsertInlinePicture(&Table(), 1, *InlineTestPicture(20, 10));
  EXPECT_EQ(Model.ImageCache()->Count(), 1);
  EXPECT_EQ(first->Image()->Image(), second->Image()->Image());
  EXPECT_NE(first->Image(), second->Image());
  // A new picture reads the defaults and shares the properties index of its equal.
  const TdxInlinePictureProperties& properties = *second->PictureProperties();
  EXPECT_FLOAT_EQ(properties.ScaleX(), 100);
  EXPECT_EQ(properties.FillColor(), 0u);
  EXPECT_EQ(properties.Sizing(), TdxImageSizeMode::StretchImage);
  EXPECT_EQ(properties.ResizingShadowDisplayMode(), TdxResizingShadowDisplayMode::Content);
  EXPECT_TRUE(properties.LockAspectRatio());
  EXPECT_FALSE(properties.PseudoInline());
  EXPECT_EQ(first->Properties()->Index(), second->Properties()->Index());
  // One changed flag moves one run to another index in one undoable step.
  const int32_t steps = Model.History()->Count();
  second->SetLockAspectRatio(false);
  EXPECT_NE(first->Properties()->Index(), second->Properties()->Index());
  EXPECT_EQ(Model.History()->Count(), steps + 1);
  // Setting a scale to its current value records nothing.
  second->SetScaleX(100);
  EXPECT_EQ(Model.History()->Count(), steps + 1);
  Model.Undo();
  EXPECT_TRUE(PictureAt(1)->LockAspectRatio());
  // A copy into another document brings its own copy of the picture.
  TdxDocumentModel other;
  TdxInlinePictureRun* copied = InsertInlinePicture(other.MainPieceTable(), 0, *first->Image());
  EXPECT_EQ(other.ImageCache()->Count(), 1);
  EXPECT_NE(copied->Image()->Image(), first->Image()->Image());
  EXPECT_TRUE(copied->Image()->SameContent(*first->Image()));
}

// A change of a property object is laid out again over its owner's runs: a run's own (made on
// demand or not), a picture's, a paragraph's.
TEST_F(InlineObjectRunTest, PropertyChangesReportTheRunsOfTheirOwner) {
  Table().InsertText(0, u"ab");
  Model.ResetMerging();
  Table().InsertText(2, u"cd");
  InsertInlinePicture(&Table(), 4, *InlineTestPicture(40, 20), 50, 50);
  Table().InsertParagraph(5);
  Table().InsertText(6, u"ef");
  ASSERT_EQ(RunTexts(Table()), "ab|cd|\xEF\xBF\xBC|\xC2\xB6|ef|\xC2\xB6");
  TdxCharacterFormattingInfo bold;
  bold.SetFontBold(true);
  TdxCharacterFormattingOptions useBold;
  useBold.SetValue(TdxRichEditUsedCharacterFormattingOption::UseFontBold, true);
  struct Case {
    const char* Name;
    std::function<void()> Change;
    int32_t First, Last;
  };
  const Case cases[] = {
      {"run's object", [&] { Table().Runs()->GetItem(1)->CharacterProperties()->SetFontItalic(true); }, 1, 1},
      {"run without object", [&] { Table().Runs()->GetItem(0)->ApplyFormatting(bold, useBold, 0, false); }, 0,
       0},
      {"picture", [&] { PictureAt(2)->SetScaleX(200); }, 2, 2},
      {"paragraph", [&] { Table().Paragraphs()->GetItem(1)->SetLeftIndent(240); }, 4, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Model.BeginUpdate();
    c.Change();
    ASSERT_NE(Model.DeferredChanges(), nullptr);
    EXPECT_EQ(Model.DeferredChanges()->ChangeStart().RunIndex(), c.First);
    // The end is the position after the range: the start of the next run.
    EXPECT_EQ(Model.DeferredChanges()->ChangeEnd().RunIndex(), c.Last + 1);
    Model.EndUpdate();
  }
}

TEST_F(InlineObjectRunTest, InsertionIsOneUndoStepThatRedoBringsBackWithItsScales) {
  Table().InsertText(0, u"xy");
  Model.History()->Clear();
  TdxInlinePictureRun* run = InsertInlinePicture(&Table(), 1, *InlineTestPicture(40, 20), 50, 50);
  run->SetScaleX(200);
  EXPECT_EQ(PictureAt(1)->ActualSize(), (TSize{80, 10}));
  Model.Undo();
  Model.Undo();
  EXPECT_EQ(RunTexts(Table()), "xy|\xC2\xB6");
  Model.Redo();
  ASSERT_NE(PictureAt(1), nullptr);
  EXPECT_EQ(PictureAt(1)->ActualSize(), (TSize{20, 10}));
  Model.Redo();
  EXPECT_EQ(PictureAt(1)->ActualSize(), (TSize{80, 10}));
  ExpectConsistent(Table());
}

// A picture's name and description are the picture's as much as its scales: the run an insertion's
// redo makes anew takes them, and a deletion's undo brings back the run that had them.
TEST_F(InlineObjectRunTest, UndoAndRedoBringThePictureBackWithItsNameAndDescription) {
  Table().InsertText(0, u"xy");
  Model.History()->Clear();
  TdxInlinePictureRun* run = InsertInlinePicture(&Table(), 1, *InlineTestPicture(40, 20), 50, 50);
  run->SetName(u"Рисунок 1");
  run->SetDescription(u"photo.png");
  const auto named = [&](const char* AStep) {
    SCOPED_TRACE(AStep);
    TdxInlinePictureRun* picture = PictureAt(1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(platform::ToUtf8(picture->Name()), "Рисунок 1");
    EXPECT_EQ(platform::ToUtf8(picture->Description()), "photo.png");
    EXPECT_EQ(picture->ActualSize(), (TSize{20, 10}));
  };
  Model.Undo();
  ASSERT_EQ(PictureAt(1), nullptr);
  Model.Redo();
  named("the insertion undone and redone");
  Table().DeleteContent(1, 1);
  ASSERT_EQ(PictureAt(1), nullptr);
  Model.Undo();
  named("the deletion undone");
  Model.Undo();
  Model.Redo();
  Model.Redo();
  Model.Undo();
  named("undone and redone twice");
  ExpectConsistent(Table());
}

TEST_F(InlineObjectRunTest, BadArgumentsRaiseAndLeaveTheDocumentAsItWas) {
  std::unique_ptr<TdxOfficeImage> image = InlineTestPicture(4, 4);
  EXPECT_THROW(InsertInlinePicture(&Table(), -1, *image), EdxRichEditException);
  EXPECT_THROW(InsertInlinePicture(&Table(), 5, *image), EdxRichEditException);
  EXPECT_THROW(InsertInlinePicture(&Table(), 0, *image, 0, 100), EdxRichEditException);
  EXPECT_THROW(InsertInlinePicture(&Table(), 0, *image, 100, std::nanf("")), EdxRichEditException);
  EXPECT_THROW(InsertInlineCustomObject(&Table(), 0, nullptr), EdxRichEditException);
  EXPECT_THROW(InsertInlineCustomObject(&Table(), 0, std::make_shared<InlineTestCustomObject>(TSize{0, 5})),
               EdxRichEditException);
  EXPECT_EQ(RunTexts(Table()), "\xC2\xB6");
  EXPECT_EQ(Model.ImageCache()->Count(), 0);
  ExpectConsistent(Table());
}

TEST_F(InlineObjectRunTest, CustomObjectsAreCreatedRescaledAndUndoneWithoutError) {
  TdxInlineCustomObjectRun* run =
      InsertInlineCustomObject(&Table(), 0, std::make_shared<InlineTestCustomObject>(TSize{300, 200}));
  EXPECT_EQ(run->OriginalSize(), (TSize{300, 200}));
  run->SetActualSize({150, 400});
  EXPECT_EQ(run->ActualSize(), (TSize{150, 400}));
  Model.Undo();
  auto* restored = dynamic_cast<TdxInlineCustomObjectRun*>(Table().Runs()->GetItem(0));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->ActualSize(), (TSize{300, 200}));
  Model.Undo();
  EXPECT_EQ(Table().Runs()->Count(), 1);
  Model.Redo();
  Model.Redo();
  restored = dynamic_cast<TdxInlineCustomObjectRun*>(Table().Runs()->GetItem(0));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->ActualSize(), (TSize{150, 400}));
}

TEST(TdxInlineObjectInfo, CustomObjectStatesCompareByTheirBytes) {
  TdxInlineCustomObjectInfo a, b;
  a.SetScaleX(100);
  b.SetScaleX(100);
  a.SetState(std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3}));
  b.SetState(std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(a.Equals(b));
  b.SetState(std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_FALSE(a.Equals(b));
  b.SetState(nullptr);
  EXPECT_FALSE(a.Equals(b));
  a.SetState(std::make_shared<std::vector<uint8_t>>());
  EXPECT_TRUE(a.Equals(b));
  TdxInlinePictureInfo p, q;
  p.SetScaleX(std::nanf(""));
  q.SetScaleX(std::nanf(""));
  EXPECT_FALSE(p.Equals(q));
}

namespace {

// Random edits of a text with pictures: pictures of three kinds inserted (each named and described
// as it goes in), rescaled, resized and flags changed, text typed and deleted (taking pictures with
// it), with undo and redo between.
class InlinePictureRandomEditRun {
 public:
  explicit InlinePictureRandomEditRun(uint32_t ASeed) : FRandom(ASeed) {
    Model.MainPieceTable()->InsertText(0, u"one two\rthree");
    for (uint32_t color : {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u})
      FPictures.push_back(InlineTestPicture(30, 20, color));
    Model.History()->Clear();
    FStates.push_back(Snapshot());
  }

  void Run(int32_t ASteps) {
    RunRandomEdits(
        Model, FStates, ASteps, [this] { OneStep(); }, [this] { CheckInvariants(); },
        [this] { return Snapshot(); });
  }

  TdxDocumentModel Model;

 private:
  TdxSimplePieceTable& Table() { return *Model.MainPieceTable(); }
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FRandom);
  }
  std::vector<TdxInlinePictureRun*> Pictures() {
    std::vector<TdxInlinePictureRun*> result;
    for (int32_t i = 0; i < Table().Runs()->Count(); ++i)
      if (auto* run = dynamic_cast<TdxInlinePictureRun*>(Table().Runs()->GetItem(i))) result.push_back(run);
    return result;
  }

  void OneStep() {
    const int32_t before = Model.History()->CurrentIndex();
    const int32_t end = Table().DocumentEndLogPosition();
    const std::vector<TdxInlinePictureRun*> pictures = Pictures();
    switch (Pick(0, 8)) {
      case 0:
      case 1: {
        TdxInlinePictureRun* run =
            InsertInlinePicture(&Table(), Pick(0, end), *FPictures[static_cast<size_t>(Pick(0, 2))],
                                static_cast<float>(Pick(1, 300)), static_cast<float>(Pick(1, 300)));
        const String number = platform::IntToStr(++FNamed);
        run->SetName(u"Рисунок " + number);
        run->SetDescription(u"picture" + number + u".png");
        break;
      }
      case 2:
        Table().InsertText(Pick(0, end), u"xy");
        break;
      case 3: {
        const int32_t from = Pick(0, end);
        Table().DeleteContent(from, Pick(0, std::min(4, end - from)));
        break;
      }
      case 4:
        if (!pictures.empty())
          pictures[static_cast<size_t>(Pick(0, static_cast<int32_t>(pictures.size()) - 1))]->SetActualSize(
              {Pick(0, 90), Pick(0, 60)});
        break;
      case 5:
        if (!pictures.empty())
          pictures[static_cast<size_t>(Pick(0, static_cast<int32_t>(pictures.size()) - 1))]->SetScaleY(
              static_cast<float>(Pick(1, 400)));
        break;
      case 6:
        if (!pictures.empty()) {
          TdxInlinePictureRun* run =
              pictures[static_cast<size_t>(Pick(0, static_cast<int32_t>(pictures.size()) - 1))];
          // Two changes in one update of the document: one undo step.
          Model.RunInUpdate([&] {
            run->SetLockAspectRatio(!run->LockAspectRatio());
            run->SetSizing(static_cast<TdxImageSizeMode>(Pick(0, 6)));
          });
        }
        break;
      case 7:
        if (Model.History()->CanUndo()) Model.Undo();
        return CheckState();
      case 8:
        if (Model.History()->CanRedo()) Model.Redo();
        return CheckState();
    }
    RecordState(before);
  }

  void RecordState(int32_t ABefore) { RecordUndoStepState(Model, FStates, ABefore, Snapshot()); }
  void CheckState() { CheckUndoStepState(Model, FStates, Snapshot()); }

  void CheckInvariants() {
    ExpectConsistent(Table());
    for (TdxInlinePictureRun* run : Pictures()) {
      ASSERT_NE(Model.ImageCache()->FindKey(run->Image()->Image()), std::nullopt);
      EXPECT_EQ(run->Length(), 1);
      EXPECT_EQ(run->OriginalSize(), (TSize{30, 20}));
      EXPECT_GE(run->ScaleX(), 1);
      EXPECT_GE(run->ScaleY(), 1);
    }
    EXPECT_LE(Model.ImageCache()->Count(), 3);
  }

  std::string Snapshot() {
    std::ostringstream out;
    out << RunTexts(Table());
    for (TdxInlinePictureRun* run : Pictures())
      out << " [" << run->ScaleX() << "x" << run->ScaleY() << " " << run->LockAspectRatio() << " "
          << static_cast<int>(run->Sizing()) << " " << run->Image()->CalculateCrc32() << " "
          << platform::ToUtf8(run->Name()) << "/" << platform::ToUtf8(run->Description()) << "]";
    return out.str();
  }

  std::mt19937 FRandom;
  int32_t FNamed = 0;
  std::vector<std::unique_ptr<TdxOfficeImage>> FPictures;
  std::vector<std::string> FStates;
};

}  // namespace

TEST(InlinePictureRandomEdit, UndoAndRedoRestoreEveryStep) {
  ForEachRandomSeed({3u, 17u, 2024u}, [](uint32_t ASeed) { InlinePictureRandomEditRun(ASeed).Run(150); });
}

TEST_F(InlineObjectRunTest, CopiesIntoAnotherDocumentKeepTheirSettingsAndSize) {
  TdxInlinePictureRun* run = InsertInlinePicture(&Table(), 0, *InlineTestPicture(40, 20), 50, 200);
  run->SetSizing(TdxImageSizeMode::ZoomImage);
  run->SetName(u"Логотип");
  run->SetDescription(u"logo.png");
  TdxDocumentModel target;
  TdxCustomDocumentModelCopyManager manager(&Table(), target.MainPieceTable());
  auto* copy = dynamic_cast<TdxInlinePictureRun*>(run->Copy(manager));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ActualSize(), (TSize{20, 40}));
  EXPECT_EQ(copy->Sizing(), TdxImageSizeMode::ZoomImage);
  EXPECT_EQ(platform::ToUtf8(copy->Name()), "Логотип");
  EXPECT_EQ(platform::ToUtf8(copy->Description()), "logo.png");
  EXPECT_EQ(target.ImageCache()->Count(), 1);
  EXPECT_EQ(manager.TargetPosition().LogPosition(), 1);
  ExpectConsistent(*target.MainPieceTable());
}

TEST_F(InlineObjectRunTest, TextAndPicturesAnswerTheirHighlightColourAndMarksDoNot) {
  Table().InsertText(0, u"ab");
  std::unique_ptr<TdxOfficeImage> image = InlineTestPicture(20, 10);
  InsertInlinePicture(&Table(), 1, *image, 100, 100);
  for (int32_t i = 0; i < Table().Runs()->Count(); ++i) Table().Runs()->GetItem(i)->SetBackColor(0xFF00FF00u);
  // a | picture | b | paragraph mark
  std::vector<bool> highlightable;
  for (int32_t i = 0; i < Table().Runs()->Count(); ++i) {
    auto* run = dynamic_cast<IdxHighlightableTextRun*>(Table().Runs()->GetItem(i));
    highlightable.push_back(run != nullptr);
    if (run != nullptr) {
      EXPECT_EQ(run->GetBackColor(), 0xFF00FF00u) << i;
    }
  }
  EXPECT_EQ(highlightable, (std::vector<bool>{true, true, true, false}));
}
