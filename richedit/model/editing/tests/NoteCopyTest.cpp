// A range with a foot- or endnote reference copied and pasted: the note comes with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/editing/PasteCommands.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "richedit/model/formatting/SectionFootNote.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

class TdxNoteCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TdxNoteNumberFormattings::Register(std::make_unique<TdxFootNoteNumberResultFormatting>(),
                                       std::make_unique<TdxEndNoteNumberResultFormatting>());
  }

  // A new note with a number mark and AText, referred to from ALogPosition of the main text.
  template <typename TNote>
  static void AddNote(TdxDocumentModel& AModel, int32_t ALogPosition, const String& AText) {
    TdxPieceTable& main = MainOf(AModel);
    auto note = std::make_unique<TNote>(&AModel);
    TdxPieceTable& text = *note->PieceTable();
    AModel.UnsafeEditor()->InsertFirstParagraph(&text);
    const bool endNote = note->IsEndNote();
    const int32_t index =
        endNote ? AModel.EndNotes()->Add(std::move(note)) : AModel.FootNotes()->Add(std::move(note));
    text.InsertText(0, AText);
    if (endNote) {
      text.InsertEndNoteRun(0, 0, -1);
      main.InsertEndNoteRun(main.FindParagraphIndex(ALogPosition), ALogPosition, index);
    } else {
      text.InsertFootNoteRun(0, 0, -1);
      main.InsertFootNoteRun(main.FindParagraphIndex(ALogPosition), ALogPosition, index);
    }
  }

  // The references of the main text in order, each as its kind and its note's text:
  // "f:#first" for a footnote whose text is the number mark and "first".
  static std::string References(TdxDocumentModel& AModel) {
    TdxPieceTable& main = MainOf(AModel);
    std::string result;
    for (int32_t i = 0; i < main.Runs()->Count(); ++i) {
      auto* run = dynamic_cast<TdxFootNoteRunBase*>(main.Runs()->GetItem(i));
      if (run == nullptr) continue;
      const bool endNote = dynamic_cast<TdxEndNoteRun*>(run) != nullptr;
      TdxFootNoteBaseCollection& notes =
          endNote ? static_cast<TdxFootNoteBaseCollection&>(*AModel.EndNotes()) : *AModel.FootNotes();
      if (run->NoteIndex() < 0 || run->NoteIndex() >= notes.Count()) {
        result += " ?";
        continue;
      }
      TdxFootNoteBase& note = *notes.GetItemBase(run->NoteIndex());
      EXPECT_EQ(note.ReferenceRun(), run);
      result +=
          std::string(result.empty() ? "" : " ") + (endNote ? "e:" : "f:") + PlainText(*note.PieceTable());
    }
    return result;
  }

  // [AStart, AStart + ALength) of ASource's main text into a new document, as a copy does, then
  // into ATarget at ATargetPosition, as a paste does.
  static void CopyAndPaste(TdxDocumentModel& ASource, int32_t AStart, int32_t ALength,
                           TdxDocumentModel& ATarget, int32_t ATargetPosition) {
    TdxDocumentModel copy;
    {
      TdxDocumentModelCopyManager manager(&MainOf(ASource), &MainOf(copy),
                                          TdxParagraphNumerationCopyOptions::CopyAlways);
      TdxCopySectionOperation(&manager).Execute(AStart, ALength, false);
    }
    TdxPieceTableInsertContentConvertedToDocumentModelCommand(&MainOf(ATarget), &copy, ATargetPosition, false)
        .Execute();
  }
};

}  // namespace

// A paragraph with a footnote and an endnote copied into the same document and into another:
// each copy refers to a note of its own with the same text, and undo takes the copy back whole.
TEST_F(TdxNoteCopyTest, CopiedReferencesBringTheirNotes) {
  TdxDocumentModel model;
  MainOf(model).InsertText(0, u"abcd");
  AddNote<TdxFootNote>(model, 1, u"first");
  AddNote<TdxEndNote>(model, 3, u"last");
  model.History()->Clear();
  ASSERT_EQ(References(model), "f:#first\r e:#last\r");

  CopyAndPaste(model, 0, 6, model, 6);  // "a#b#cd" once more at its end
  EXPECT_EQ(PlainText(MainOf(model)), "a#b#cda#b#cd\r");
  EXPECT_EQ(References(model), "f:#first\r e:#last\r f:#first\r e:#last\r");
  EXPECT_EQ(model.FootNotes()->Count(), 2);
  EXPECT_EQ(model.EndNotes()->Count(), 2);
  ExpectConsistent(*model.FootNotes()->GetItem(1)->PieceTable());
  model.Undo();
  EXPECT_EQ(References(model), "f:#first\r e:#last\r");
  model.Redo();
  EXPECT_EQ(References(model), "f:#first\r e:#last\r f:#first\r e:#last\r");

  TdxDocumentModel other;
  MainOf(other).InsertText(0, u"xy");
  CopyAndPaste(model, 1, 1, other, 1);  // the footnote reference alone
  EXPECT_EQ(PlainText(MainOf(other)), "x#y\r");
  EXPECT_EQ(References(other), "f:#first\r");
  EXPECT_EQ(References(model), "f:#first\r e:#last\r f:#first\r e:#last\r") << "the source is unchanged";
}

// The note's text keeps its own formatting in the copy.
TEST_F(TdxNoteCopyTest, TheCopiedNoteKeepsItsFormatting) {
  TdxDocumentModel model;
  MainOf(model).InsertText(0, u"ab");
  AddNote<TdxFootNote>(model, 1, u"bold");
  TdxPieceTable& note = *model.FootNotes()->GetItem(0)->PieceTable();
  TdxRunFontBoldModifier bold(true);
  note.ApplyCharacterFormatting(1, 4, bold);
  TdxDocumentModel other;
  CopyAndPaste(model, 0, 3, other, 0);
  ASSERT_EQ(other.FootNotes()->Count(), 1);
  TdxPieceTable& copied = *other.FootNotes()->GetItem(0)->PieceTable();
  EXPECT_EQ(PlainText(copied), "#bold\r");
  EXPECT_TRUE(copied.Runs()->GetItem(copied.FindRunInfo(2, 1)->Start().RunIndex())->FontBold());
}
