#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/testing/RandomEditRun.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

// Random edits of one document beside a plain string that models its text ("\r" for paragraph
// marks, without the final one). After every step the piece table must be consistent and show the
// model's text; the texts of the undo steps are kept, so that undo and redo are checked against
// them, and at the end the whole history is undone and redone.
class TdxRandomEditRun {
 public:
  explicit TdxRandomEditRun(uint32_t ASeed) : FRandom(ASeed) {}

  void Run(int32_t ASteps) {
    const bool done = RunRandomSteps(ASteps, [this] {
      OneStep();
      CheckDocument();
    });
    if (!done) return;
    if (FInBracket) CloseBracket();
    UndoAndRedoEverything();
  }

 private:
  TdxSimplePieceTable& Main() { return *FModel.MainPieceTable(); }
  int32_t DocumentEnd() const { return static_cast<int32_t>(FText.size()); }
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FRandom);
  }
  bool Chance(int32_t APercent) { return Pick(1, 100) <= APercent; }

  String Letters(int32_t AMax) {
    String result;
    const int32_t count = Pick(1, AMax);
    for (int32_t i = 0; i < count; ++i) result += static_cast<Char>(u'a' + Pick(0, 25));
    return result;
  }
  // Text with paragraph breaks in it, as pasted plain text has.
  String PlainLines() {
    String result = Letters(4);
    const int32_t breaks = Pick(1, 2);
    for (int32_t i = 0; i < breaks; ++i) result += u'\r' + Letters(3);
    return result;
  }
  // Start, end and somewhere between, each often.
  int32_t Position() {
    switch (Pick(0, 3)) {
      case 0:
        return 0;
      case 1:
        return DocumentEnd();
      default:
        return Pick(0, DocumentEnd());
    }
  }

  void OneStep() {
    const int32_t kind = Pick(0, 99);
    if (kind < 8 && !FInBracket) return UndoOrRedo(true);
    if (kind < 13 && !FInBracket) return UndoOrRedo(false);
    if (kind < 17) return FInBracket ? CloseBracket() : OpenBracket();
    if (kind < 19 && FInBracket) return RefusedUndo();
    if (kind >= 97 && !FInBracket) return MarkSaved(Chance(80));
    const bool throwing = !FInBracket && Chance(10);
    const int32_t listener = Pick(0, 3);
    Edit(kind, throwing ? listener : -1);
  }

  // One edit, optionally with a listener that throws: at BeginDocumentUpdate the edit never
  // starts; at the three end events the edit is done and committed before the error arrives.
  void Edit(int32_t AKind, int32_t AThrowingListener) {
    String expected = FText;
    std::function<void()> edit;
    if (AKind < 40) {
      // Typing at an input position: continuing where the last typing ended merges.
      if (!FTyping || Chance(30) || FTyping->LogPosition() > DocumentEnd()) {
        FTyping = std::make_unique<TdxInputPosition>(&Main());
        FTyping->SetLogPosition(Position());
      }
      // A change of the position's formatting makes the next typed text a run of its own.
      if (Chance(10)) FTyping->CharacterFormatting().SetFontBold(Chance(50));
      const int32_t at = FTyping->LogPosition();
      const String text = Letters(3);
      expected.insert(static_cast<size_t>(at), text);
      edit = [this, text] { Main().InsertText(*FTyping, text); };
    } else if (AKind < 55) {
      const int32_t at = Position();
      const String text = Letters(5);
      expected.insert(static_cast<size_t>(at), text);
      edit = [this, at, text] { Main().InsertText(at, text); };
    } else if (AKind < 63) {
      const int32_t at = Position();
      const String text = PlainLines();
      expected.insert(static_cast<size_t>(at), text);
      edit = [this, at, text] { Main().InsertPlainText(at, text); };
    } else if (AKind < 72) {
      const int32_t at = Position();
      expected.insert(static_cast<size_t>(at), u"\r");
      edit = [this, at] { Main().InsertParagraph(at); };
    } else if (AKind < 86) {
      // Deletes that often span paragraphs, and sometimes reach for the final mark.
      const int32_t at = Position();
      const int32_t length = Chance(3) ? INT32_MAX - at : Pick(0, 12);
      const int64_t cut = std::min<int64_t>(length, DocumentEnd() - at);
      expected.erase(static_cast<size_t>(at), static_cast<size_t>(cut));
      edit = [this, at, length] { Main().DeleteContent(at, length); };
    } else {
      const int32_t at = Position();
      const int32_t length = Pick(0, 8);
      const String text = Chance(30) ? String() : (Chance(50) ? Letters(4) : PlainLines());
      const int64_t cut = std::min<int64_t>(static_cast<int64_t>(at) + length, DocumentEnd()) - at;
      expected.replace(static_cast<size_t>(at), static_cast<size_t>(cut), text);
      edit = [this, at, length, text] { Main().ReplaceText(at, length, text); };
    }
    if (AThrowingListener == 0) expected = FText;
    RunRecorded(edit, expected, AThrowingListener);
  }

  // A listener that throws, subscribed for one operation: 0 BeginDocumentUpdate, 1
  // BeforeEndDocumentUpdate, 2 EndDocumentUpdate, 3 AfterEndDocumentUpdate, -1 none.
  class TThrowingListener {
   public:
    TThrowingListener(TdxDocumentModel& AModel, int32_t AKind) : FModel(AModel), FKind(AKind) {
      auto thrower = [](const TdxDocumentUpdateCompleteEventArgs&) { throw std::runtime_error("listener"); };
      if (FKind == 0)
        FToken = FModel.BeginDocumentUpdate.Subscribe([] { throw std::runtime_error("listener"); });
      if (FKind >= 1) FToken = EndEvent().Subscribe(thrower);
    }
    ~TThrowingListener() {
      if (FKind == 0) FModel.BeginDocumentUpdate.Unsubscribe(FToken);
      if (FKind >= 1) EndEvent().Unsubscribe(FToken);
    }
    bool Armed() const { return FKind >= 0; }

   private:
    platform::MulticastEvent<const TdxDocumentUpdateCompleteEventArgs&>& EndEvent() {
      return FKind == 1 ? FModel.BeforeEndDocumentUpdate
                        : (FKind == 2 ? FModel.EndDocumentUpdate : FModel.AfterEndDocumentUpdate);
    }
    TdxDocumentModel& FModel;
    int32_t FKind;
    uint64_t FToken = 0;
  };

  // Runs one operation and books its effect on the undo steps by how the history moved.
  void RunRecorded(const std::function<void()>& AOperation, const String& AExpected,
                   int32_t AThrowingListener) {
    const int32_t before = FModel.History()->CurrentIndex();
    const String previous = FText;
    {
      TThrowingListener listener(FModel, AThrowingListener);
      if (listener.Armed())
        EXPECT_THROW(AOperation(), std::runtime_error);
      else
        AOperation();
    }
    FText = AExpected;
    ASSERT_EQ(PlainText(Main()), platform::ToUtf8(FText + u"\r"));
    if (FInBracket) return;  // booked when the bracket closes
    Book(before, previous);
  }

  void Book(int32_t ABefore, const String& APrevious) {
    const int32_t after = FModel.History()->CurrentIndex();
    ASSERT_GE(after - ABefore, 0);
    ASSERT_LE(after - ABefore, 1);
    const size_t current = static_cast<size_t>(after + 1);
    if (after > ABefore) {
      FSteps.resize(current);
      FSteps.push_back(FText);
      if (FSaved > ABefore) FSaved = -2;  // the saved state was among the discarded redo steps
    } else if (FText != APrevious) {
      // Typed text folded into the step that inserted its run.
      ASSERT_GE(after, 0);
      FSteps.resize(current + 1);
      FSteps[current] = FText;
      if (FSaved >= after) FSaved = -2;  // that step now differs from the saved state
    }
  }

  // A save (the document is unmodified now), or a mark that it is modified until the next save.
  void MarkSaved(bool ASaved) {
    FModel.SetModified(!ASaved);
    FSaved = ASaved ? FModel.History()->CurrentIndex() : -2;
  }

  void OpenBracket() {
    FModel.BeginUpdate();
    FInBracket = true;
    FBracketStart = FModel.History()->CurrentIndex();
    FBracketText = FText;
  }
  void CloseBracket() {
    {
      TThrowingListener listener(FModel, Chance(10) ? Pick(1, 3) : -1);
      if (listener.Armed())
        EXPECT_THROW(FModel.EndUpdate(), std::runtime_error);
      else
        FModel.EndUpdate();
    }
    FInBracket = false;
    Book(FBracketStart, FBracketText);
  }
  void RefusedUndo() {
    if (!FModel.History()->HasChangesInCurrentTransaction() || !FModel.History()->CanUndo()) return;
    EXPECT_THROW(FModel.Undo(), platform::InvalidOperationException);
  }

  void UndoOrRedo(bool AUndo) {
    const int32_t current = FModel.History()->CurrentIndex();
    if (AUndo ? !FModel.History()->CanUndo() : !FModel.History()->CanRedo()) return;
    const int32_t kind = Chance(10) ? Pick(0, 3) : -1;
    // A throwing BeginDocumentUpdate stops the step before it starts; the others see it done.
    const int32_t target = kind == 0 ? current : current + (AUndo ? -1 : 1);
    {
      TThrowingListener listener(FModel, kind);
      if (listener.Armed())
        EXPECT_THROW(AUndo ? FModel.Undo() : FModel.Redo(), std::runtime_error);
      else
        AUndo ? FModel.Undo() : FModel.Redo();
    }
    ASSERT_EQ(FModel.History()->CurrentIndex(), target);
    FText = FSteps[static_cast<size_t>(target + 1)];
  }

  void CheckDocument() {
    ExpectConsistent(Main());
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_EQ(PlainText(Main()), platform::ToUtf8(FText + u"\r"));
    ASSERT_EQ(Main().DocumentEndLogPosition(), DocumentEnd());
    const TdxTextRunBase* last = Main().Runs()->Last();
    ASSERT_NE(dynamic_cast<const TdxParagraphRun*>(last), nullptr) << "the final paragraph mark is gone";
    ASSERT_EQ(FModel.IsUpdateLocked(), FInBracket);
    if (FInBracket) return;
    ASSERT_EQ(FModel.History()->TransactionLevel(), 0);
    ASSERT_EQ(FModel.Modified(), FSaved == -2 || FModel.History()->CurrentIndex() != FSaved);
    ASSERT_EQ(FModel.History()->CanRedo(),
              static_cast<size_t>(FModel.History()->CurrentIndex() + 2) < FSteps.size());
  }

  void UndoAndRedoEverything() {
    const int32_t last = FModel.History()->CurrentIndex();
    const auto check = [this](int32_t AStep) {
      ASSERT_EQ(PlainText(Main()), platform::ToUtf8(FSteps[static_cast<size_t>(AStep + 1)] + u"\r"));
      ExpectConsistent(Main());
    };
    if (!UndoStepByStep(FModel, check)) return;
    ASSERT_EQ(PlainText(Main()), "\r");
    if (!RedoStepByStep(FModel, check)) return;
    ASSERT_GE(FModel.History()->CurrentIndex(), last);
  }

  std::mt19937 FRandom;
  TdxDocumentModel FModel;
  String FText;
  std::vector<String> FSteps{String()};  // FSteps[i + 1]: the text after undo step i
  std::unique_ptr<TdxInputPosition> FTyping;
  int32_t FSaved = -1;  // the undo step of the saved state; -2 when it can no longer be reached
  bool FInBracket = false;
  int32_t FBracketStart = -1;
  String FBracketText;
};

}  // namespace

TEST(TdxRandomEdit, EveryStepKeepsTheDocumentConsistentAndUndoRedoRestoreEachStep) {
  ForEachRandomSeed({1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u}, [](uint32_t ASeed) {
    TdxRandomEditRun run(ASeed);
    run.Run(600);
  });
}
