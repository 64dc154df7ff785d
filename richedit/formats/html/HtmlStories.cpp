// The reader's stories besides the text: notes, the page header and the page footer, as
// office-made pages carry them in divisions of their own, and the ids of blocks as bookmarks.
#include <algorithm>

#include "platform/text/Case.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/html/HtmlTableTags.h"
#include "richedit/formats/html/HtmlTags.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"
#include "richedit/model/editing/FootNote.h"

namespace {

// Deletes ALength characters of the piece table from AStart with the structure notifications a
// delete during a load needs.
void HtmlStoriesDelete(TdxDocumentModel& AModel, TdxPieceTable& APieceTable, int32_t AStart,
                       int32_t ALength) {
  if (ALength <= 0) return;
  const bool force = AModel.ForceNotifyStructureChanged();
  AModel.SetForceNotifyStructureChanged(true);
  try {
    APieceTable.DeleteContent(AStart, ALength, false);
  } catch (...) {
    AModel.SetForceNotifyStructureChanged(force);
    throw;
  }
  AModel.SetForceNotifyStructureChanged(force);
}

}  // namespace

void TdxHtmlImporter::BeginStoryDivision(const TdxTagBase& ATag, TdxHtmlStoryKind AKind, const String& AId) {
  // A story inside another story, or a story a table holds, stays where it is.
  if (!FOpenStories.empty() || FTablesImportHelper->IsInTable()) return;
  const TdxDocumentCapabilitiesOptions& capabilities = *DocumentModel()->DocumentCapabilities();
  if ((AKind == TdxHtmlStoryKind::FootNote && !capabilities.FootNotesAllowed()) ||
      (AKind == TdxHtmlStoryKind::EndNote && !capabilities.EndNotesAllowed()) ||
      ((AKind == TdxHtmlStoryKind::Header || AKind == TdxHtmlStoryKind::Footer) &&
       !capabilities.HeadersFootersAllowed()))
    return;
  if ((AKind == TdxHtmlStoryKind::Header && FHeaderRead) ||
      (AKind == TdxHtmlStoryKind::Footer && FFooterRead))
    return;  // a page has one of each; a second one stays in the text
  ProcessHyperlinkEnd();
  FOpenStories.push_back(TOpenStory{&ATag, AKind, AId, FPosition->LogPosition()});
  FOwnNoteMarks.clear();
}

void TdxHtmlImporter::BeginNoteMark(bool AEndNote, bool AOwn, const String& ANoteId) {
  EndNoteMark();
  ProcessHyperlinkEnd();
  FOpenNoteMark = TNoteMark{AEndNote, AOwn, ANoteId, FPosition->LogPosition(), 0};
}

void TdxHtmlImporter::EndNoteMark() {
  if (!FOpenNoteMark) return;
  TNoteMark mark = *FOpenNoteMark;
  FOpenNoteMark.reset();
  const int32_t end = FPosition->LogPosition();
  if (end < mark.Start) return;
  mark.Length = end - mark.Start;
  const TdxDocumentCapabilitiesOptions& capabilities = *DocumentModel()->DocumentCapabilities();
  if (!(mark.EndNote ? capabilities.EndNotesAllowed() : capabilities.FootNotesAllowed())) return;
  if (mark.Own) {
    // Replaced once the note's text is in its own piece table.
    if (FOpenStories.empty() || FOpenStories.back().Start > mark.Start) return;
    mark.Start -= FOpenStories.back().Start;
    FOwnNoteMarks.push_back(mark);
    return;
  }
  if (FTablesImportHelper->IsInTable()) {
    // Cells being read have no ends yet: the number text stays, the note is made in front of it.
    mark.Length = 0;
  }
  ReplaceByNoteRun(*PieceTable(), mark.Start, mark.Length, mark.EndNote,
                   NoteIndex(mark.EndNote, mark.NoteId));
  FPosition->SetLogPosition(mark.Start + 1);
}

int32_t TdxHtmlImporter::NoteIndex(bool AEndNote, const String& AId) {
  std::map<String, int32_t>& indexes = AEndNote ? FEndNoteIndexes : FFootNoteIndexes;
  // Ids reach the tags upper-cased, links as written.
  const String key = platform::text::UpperCase(AId);
  if (auto found = indexes.find(key); found != indexes.end()) return found->second;
  TdxDocumentModel& model = *DocumentModel();
  std::unique_ptr<TdxFootNoteBase> note;
  if (AEndNote)
    note = std::make_unique<TdxEndNote>(&model);
  else
    note = std::make_unique<TdxFootNote>(&model);
  model.UnsafeEditor()->InsertFirstParagraph(note->PieceTable());
  const int32_t index =
      AEndNote ? model.EndNotes()->Add(std::move(note)) : model.FootNotes()->Add(std::move(note));
  indexes[key] = index;
  return index;
}

void TdxHtmlImporter::ReplaceByNoteRun(TdxPieceTable& APieceTable, int32_t AStart, int32_t ALength,
                                       bool AEndNote, int32_t ANoteIndex) {
  TdxDocumentModel& model = *DocumentModel();
  // The reference keeps the look of its number text (a raised number, as a rule).
  const TdxDocumentModelPosition at =
      TdxDocumentModelPosition::LogPositionToModelPosition(&APieceTable, AStart);
  const auto& sample = *static_cast<TdxTextRunBase*>(APieceTable.Runs()->GetItem(at.RunIndex()));
  const TdxMergedCharacterProperties formatting(*sample.CharacterProperties()->Info().Info(),
                                                sample.CharacterProperties()->Info().Options());
  const int32_t styleIndex = sample.CharacterStyleIndex();
  HtmlStoriesDelete(model, APieceTable, AStart, ALength);
  const int32_t paragraph =
      TdxDocumentModelPosition::LogPositionToModelPosition(&APieceTable, AStart).ParagraphIndex();
  TdxFootNoteRunBase* run =
      AEndNote ? static_cast<TdxFootNoteRunBase*>(APieceTable.InsertEndNoteRun(paragraph, AStart, ANoteIndex))
               : APieceTable.InsertFootNoteRun(paragraph, AStart, ANoteIndex);
  if (ALength > 0) {
    run->CharacterProperties()->CopyFrom(formatting);
    run->SetCharacterStyleIndexCore(styleIndex);
  }
}

TdxPieceTable* TdxHtmlImporter::StoryPieceTable(TdxHtmlStoryKind AKind, const String& AId) {
  TdxDocumentModel& model = *DocumentModel();
  switch (AKind) {
    case TdxHtmlStoryKind::FootNote:
      return model.FootNotes()->GetItem(NoteIndex(false, AId))->PieceTable();
    case TdxHtmlStoryKind::EndNote:
      return model.EndNotes()->GetItem(NoteIndex(true, AId))->PieceTable();
    case TdxHtmlStoryKind::Header:
    case TdxHtmlStoryKind::Footer: {
      auto* section = static_cast<TdxSection*>(model.Sections()->First());
      TdxSectionHeadersFootersBase& container =
          AKind == TdxHtmlStoryKind::Header ? static_cast<TdxSectionHeadersFootersBase&>(*section->Headers())
                                            : static_cast<TdxSectionHeadersFootersBase&>(*section->Footers());
      if (container.GetObjectCore(TdxRichEditHeaderFooterType::Odd) == nullptr) {
        if (AKind == TdxHtmlStoryKind::Header)
          section->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
        else
          section->Footers()->Add(TdxRichEditHeaderFooterType::Odd);
      }
      (AKind == TdxHtmlStoryKind::Header ? FHeaderRead : FFooterRead) = true;
      return static_cast<TdxPieceTable*>(
          container.GetObjectCore(TdxRichEditHeaderFooterType::Odd)->PieceTable());
    }
  }
  return nullptr;
}

void TdxHtmlImporter::FinishStoryDivision() {
  const TOpenStory story = FOpenStories.back();
  FOpenStories.pop_back();
  std::vector<TNoteMark> marks = std::move(FOwnNoteMarks);
  FOwnNoteMarks.clear();
  EndNoteMark();
  ProcessHyperlinkEnd();
  // A table still being read cannot be moved: the division's text stays where it is.
  if (FTablesImportHelper->IsInTable()) return;
  TdxPieceTable& main = *PieceTable();
  // The division's paragraphs were ended when it closed: its text runs from its start up to the
  // paragraph the reader is in now, the last one of the text.
  const int32_t end = FPosition->LogPosition();
  if (end <= story.Start) return;
  TdxPieceTable& target = *StoryPieceTable(story.Kind, story.Id);
  const int32_t base = target.DocumentEndLogPosition();
  {
    TdxDocumentModelCopyManager manager(&main, &target, TdxParagraphNumerationCopyOptions::CopyAlways,
                                        TdxFormattingCopyOptions::UseDestinationStyles);
    manager.TargetPosition() =
        TdxDocumentModelPosition::LogPositionToModelPosition(&target, target.DocumentEndLogPosition());
    manager.TableCopyHelper()->SetTargetStartParagraphIndex(target.Paragraphs()->Count() - 1);
    TdxCopySectionOperation operation(&manager);
    operation.SetFixLastParagraph(true);
    operation.Execute(story.Start, end - story.Start, false);
  }
  // Bookmarks of the moved text would stay behind, empty, where it was.
  TdxBookmarkCollection& bookmarks = *main.Bookmarks();
  for (int32_t i = bookmarks.Count() - 1; i >= 0; --i) {
    const TdxBookmark& bookmark = *bookmarks.GetItem(i);
    if (bookmark.NormalizedStart() >= story.Start && bookmark.NormalizedEnd() <= end)
      main.DeleteBookmarkCore(i);
  }
  HtmlStoriesDelete(*DocumentModel(), main, story.Start, end - story.Start);
  FPosition->SetLogPosition(story.Start);
  FPosition->SetParagraphIndex(
      TdxDocumentModelPosition::LogPositionToModelPosition(&main, story.Start).ParagraphIndex());
  SetIsEmptyParagraph(true);
  // The note's own numbers, from the last one back so that earlier places stay where they are.
  if (story.Kind == TdxHtmlStoryKind::FootNote || story.Kind == TdxHtmlStoryKind::EndNote) {
    const bool endNote = story.Kind == TdxHtmlStoryKind::EndNote;
    for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark)
      if (base + mark->Start + mark->Length < target.DocumentEndLogPosition())
        ReplaceByNoteRun(target, base + mark->Start, mark->Length, endNote, -1);
  }
}

void TdxHtmlImporter::AddLinkedBookmarkName(const String& AName) {
  FLinkedBookmarkNames.try_emplace(platform::text::UpperCase(AName), AName);
}

void TdxHtmlImporter::RemoveUnlinkedBlockIdBookmarks() {
  TdxPieceTable& main = *PieceTable();
  TdxBookmarkCollection& bookmarks = *main.Bookmarks();
  for (const String& name : FBlockIdBookmarks) {
    // Ids reach the tags upper-cased: a linked one takes the spelling of the link to it.
    const auto linked = FLinkedBookmarkNames.find(name);
    for (int32_t i = bookmarks.Count() - 1; i >= 0; --i) {
      const TdxBookmark& bookmark = *bookmarks.GetItem(i);
      if (bookmark.Name() != name || bookmark.Length() != 0) continue;
      const int32_t position = bookmark.NormalizedStart();
      main.DeleteBookmarkCore(i);
      if (linked != FLinkedBookmarkNames.end() && main.Bookmarks()->FindByName(linked->second) == nullptr)
        main.CreateBookmarkCore(position, 0, false, linked->second);
      break;
    }
  }
  FBlockIdBookmarks.clear();
}
