// The reader's stories besides the text: notes, the page header and the page footer, as
// office-made pages carry them in divisions of their own, and the ids of blocks as bookmarks.
#include <algorithm>

#include "platform/core/Math.h"
#include "platform/text/Case.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/html/HtmlTableTags.h"
#include "richedit/formats/html/HtmlTags.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/TextBoxProperties.h"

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

// Whether a picture or a floating object stands in [AStart, AEnd).
bool HtmlStoriesHasObject(TdxPieceTable& APieceTable, int32_t AStart, int32_t AEnd) {
  const TdxDocumentModelPosition start =
      TdxDocumentModelPosition::LogPositionToModelPosition(&APieceTable, AStart);
  for (int32_t i = start.RunIndex(); i < APieceTable.Runs()->Count(); ++i) {
    TdxRunBase* run = APieceTable.Runs()->GetItem(i);
    if (APieceTable.GetRunLogPosition(i) >= AEnd) break;
    if (dynamic_cast<TdxFloatingObjectAnchorRun*>(run) || dynamic_cast<TdxInlinePictureRun*>(run))
      return true;
  }
  return false;
}

}  // namespace

bool TdxHtmlImporter::BeginStoryDivision(const TdxTagBase& ATag, TdxHtmlStoryKind AKind, const String& AId,
                                         const TdxHtmlBoxPlacement* APlacement) {
  // A story inside another story, or a story a table holds, stays where it is.
  if (!FOpenStories.empty() || FTablesImportHelper->IsInTable()) return false;
  const TdxDocumentCapabilitiesOptions& capabilities = *DocumentModel()->DocumentCapabilities();
  if ((AKind == TdxHtmlStoryKind::FootNote && !capabilities.FootNotesAllowed()) ||
      (AKind == TdxHtmlStoryKind::EndNote && !capabilities.EndNotesAllowed()) ||
      ((AKind == TdxHtmlStoryKind::Header || AKind == TdxHtmlStoryKind::Footer) &&
       !capabilities.HeadersFootersAllowed()) ||
      (AKind == TdxHtmlStoryKind::TextBox &&
       (APlacement == nullptr || !capabilities.FloatingObjectsAllowed())))
    return false;
  if ((AKind == TdxHtmlStoryKind::Header && FHeaderRead) ||
      (AKind == TdxHtmlStoryKind::Footer && FFooterRead))
    return false;  // a page has one of each; a second one stays in the text
  // A reference still open ends where its story begins: the story's text is none of its number.
  EndNoteMark();
  ProcessHyperlinkEnd();
  FOpenStories.push_back(TOpenStory{&ATag, AKind, AId, FPosition->LogPosition(),
                                    APlacement ? *APlacement : TdxHtmlBoxPlacement()});
  FOwnNoteMarks.clear();
  return true;
}

void TdxHtmlImporter::BeginNoteMark(bool AEndNote, bool AOwn, const String& ANoteId) {
  EndNoteMark();
  ProcessHyperlinkEnd();
  TNoteMark mark;
  mark.EndNote = AEndNote;
  mark.Own = AOwn;
  mark.NoteId = ANoteId;
  mark.Start = FPosition->LogPosition();
  mark.Paragraph = FPosition->ParagraphIndex();
  FOpenNoteMark = std::move(mark);
}

bool TdxHtmlImporter::TakeNoteNumberText(const String& AText) {
  if (!FOpenNoteMark || FOpenNoteMark->Own || !FOpenStories.empty()) return false;
  TNoteMark& mark = *FOpenNoteMark;
  const TdxDocumentCapabilitiesOptions& capabilities = *DocumentModel()->DocumentCapabilities();
  if (!(mark.EndNote ? capabilities.EndNotesAllowed() : capabilities.FootNotesAllowed())) return false;
  if (mark.Paragraph != FPosition->ParagraphIndex() ||
      mark.NumberLength + AText.size() > MaxNoteNumberLength) {
    EndNoteMark();
    return false;
  }
  if (!mark.Formatting) {
    auto formatting = std::make_shared<TNoteNumberFormatting>();
    formatting->Info.CopyFrom(*FPosition->CharacterFormatting().Info());
    formatting->Options = FPosition->CharacterFormatting().Options();
    formatting->StyleIndex = FPosition->CharacterStyleIndex();
    mark.Formatting = std::move(formatting);
  }
  mark.NumberLength += AText.size();
  return true;
}

void TdxHtmlImporter::EndNoteMark() {
  if (!FOpenNoteMark) return;
  TNoteMark mark = *FOpenNoteMark;
  FOpenNoteMark.reset();
  const int32_t end = FPosition->LogPosition();
  if (end < mark.Start) {
    if (mark.Own) return;
    mark.Start = end;  // what stood before it went; the reference still takes its number's place
  }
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
  if (!FOpenStories.empty()) return;  // a note's text holds no references to notes
  InsertNoteRun(mark);
  FPosition->SetLogPosition(end + 1);
  SetAppendObjectProperty();
}

void TdxHtmlImporter::InsertNoteRun(const TNoteMark& AMark) {
  // The number text never went in (nothing is deleted, so cells being read keep their
  // paragraphs): the reference stands where the mark began, before anything else its anchor held.
  TdxPieceTable& main = *PieceTable();
  const int32_t index = NoteIndex(AMark.EndNote, AMark.NoteId);
  const int32_t paragraph =
      TdxDocumentModelPosition::LogPositionToModelPosition(&main, AMark.Start).ParagraphIndex();
  TdxFootNoteRunBase* run =
      AMark.EndNote ? static_cast<TdxFootNoteRunBase*>(main.InsertEndNoteRun(paragraph, AMark.Start, index))
                    : main.InsertFootNoteRun(paragraph, AMark.Start, index);
  if (AMark.Formatting)
    run->ApplyFormatting(AMark.Formatting->Info, AMark.Formatting->Options, AMark.Formatting->StyleIndex,
                         false);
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
    case TdxHtmlStoryKind::TextBox:
      break;  // made by the caller, with the box
  }
  return nullptr;
}

void TdxHtmlImporter::FinishStoryDivision() {
  const TOpenStory story = FOpenStories.back();
  // A number left open in the note ends with it, and is the note's.
  EndNoteMark();
  FOpenStories.pop_back();
  std::vector<TNoteMark> marks = std::move(FOwnNoteMarks);
  FOwnNoteMarks.clear();
  ProcessHyperlinkEnd();
  // A table still being read cannot be moved: the division's text stays where it is.
  if (FTablesImportHelper->IsInTable()) return;
  TdxPieceTable& main = *PieceTable();
  // The division's paragraphs were ended when it closed: its text runs from its start up to the
  // paragraph the reader is in now, the last one of the text.
  const int32_t end = FPosition->LogPosition();
  if (end <= story.Start) return;
  std::unique_ptr<TdxTextBoxContentType> textBox;
  if (story.Kind == TdxHtmlStoryKind::TextBox) {
    // A block that only frames pictures is their frame, not a text box: the pictures stay.
    // The text is read only when there is a picture: each read seeks its start in the paragraph.
    if (HtmlStoriesHasObject(main, story.Start, end)) {
      const String text = main.GetPlainText(story.Start, end - story.Start);
      if (std::all_of(text.begin(), text.end(),
                      [](Char c) { return c == u'\r' || c == u'\n' || c == u' ' || c == u'\b'; }))
        return;
    }
    textBox = std::make_unique<TdxTextBoxContentType>(DocumentModel());
  }
  // Ids of blocks make bookmarks only where the page links to them, in a story as in the text;
  // the division's own id names the story.
  TdxBookmarkCollection& bookmarks = *main.Bookmarks();
  for (int32_t i = bookmarks.Count() - 1; i >= 0 && !FBlockIdBookmarks.empty(); --i) {
    const TdxBookmark& bookmark = *bookmarks.GetItem(i);
    if (bookmark.Length() != 0 || bookmark.NormalizedStart() < story.Start ||
        bookmark.NormalizedEnd() > end || FLinkedBookmarkNames.count(bookmark.Name()) != 0)
      continue;
    const auto made = FBlockIdBookmarks.find(bookmark.Name());
    if (made == FBlockIdBookmarks.end()) continue;
    main.DeleteBookmarkCore(i);
    if (--made->second == 0) FBlockIdBookmarks.erase(made);
  }
  TdxPieceTable& target = textBox ? *textBox->PieceTable() : *StoryPieceTable(story.Kind, story.Id);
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
  if (textBox) InsertTextBox(story, std::move(textBox));
  // The note's own numbers, from the last one back so that earlier places stay where they are.
  if (story.Kind == TdxHtmlStoryKind::FootNote || story.Kind == TdxHtmlStoryKind::EndNote) {
    const bool endNote = story.Kind == TdxHtmlStoryKind::EndNote;
    for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark)
      if (base + mark->Start + mark->Length < target.DocumentEndLogPosition())
        ReplaceByNoteRun(target, base + mark->Start, mark->Length, endNote, -1);
  }
}

namespace {
struct THtmlWrapName {
  const char16_t* Name;
  TdxFloatingObjectTextWrapType Type;
  bool Behind;
};
constexpr THtmlWrapName kHtmlWrapNames[] = {
    {u"square", TdxFloatingObjectTextWrapType::Square, false},
    {u"tight", TdxFloatingObjectTextWrapType::Tight, false},
    {u"through", TdxFloatingObjectTextWrapType::Through, false},
    {u"top-and-bottom", TdxFloatingObjectTextWrapType::TopAndBottom, false},
    {u"behind", TdxFloatingObjectTextWrapType::None, true},
    {u"in-front", TdxFloatingObjectTextWrapType::None, false},
};
}  // namespace

String HtmlTextBoxWrapName(TdxFloatingObjectTextWrapType AType, bool ABehindDocument) {
  for (const THtmlWrapName& item : kHtmlWrapNames)
    if (item.Type == AType &&
        (AType != TdxFloatingObjectTextWrapType::None || item.Behind == ABehindDocument))
      return item.Name;
  return u"square";
}

bool HtmlTextBoxWrapFromName(const String& AName, TdxFloatingObjectTextWrapType& AType,
                             bool& ABehindDocument) {
  for (const THtmlWrapName& item : kHtmlWrapNames)
    if (AName == item.Name) {
      AType = item.Type;
      ABehindDocument = item.Behind;
      return true;
    }
  return false;
}

void TdxHtmlImporter::InsertTextBox(const TOpenStory& AStory,
                                    std::unique_ptr<TdxTextBoxContentType> AContent) {
  const TdxHtmlBoxPlacement& box = AStory.Placement;
  TdxPieceTable& main = *PieceTable();
  // The box anchors in the paragraph that follows it, as the writer puts it before that one.
  TdxFloatingObjectAnchorRun* anchor =
      main.InsertFloatingObjectAnchorCore(FPosition->ParagraphIndex(), FPosition->LogPosition());
  anchor->ApplyFormatting(*FPosition, false);
  FPosition->SetLogPosition(FPosition->LogPosition() + 1);
  auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(anchor, std::move(AContent));
  TdxTextBoxProperties& margins = *content->TextBoxProperties();
  margins.BeginUpdate();
  margins.SetTopMargin(box.Padding[0]);
  margins.SetRightMargin(box.Padding[1]);
  margins.SetBottomMargin(box.Padding[2]);
  margins.SetLeftMargin(box.Padding[3]);
  // Without a height the box grows with its text, as the block did on the page.
  margins.SetResizeShapeToFitText(box.Height <= 0);
  margins.EndUpdate();
  anchor->SetContent(std::move(content));

  TdxFloatingObjectProperties& floating = *anchor->FloatingObjectProperties();
  floating.BeginUpdate();
  TdxFloatingObjectTextWrapType wrap = TdxFloatingObjectTextWrapType::Square;
  bool behind = false;
  if (!HtmlTextBoxWrapFromName(box.Wrap, wrap, behind)) wrap = TdxFloatingObjectTextWrapType::Square;
  floating.SetTextWrapType(wrap);
  if (wrap == TdxFloatingObjectTextWrapType::None) floating.SetIsBehindDoc(behind);
  using THorizontal = TdxRichEditShapeRelativeHorizontalPosition;
  using TVertical = TdxRichEditShapeRelativeVerticalPosition;
  THorizontal horizontal = THorizontal::Column;
  TVertical vertical = TVertical::Paragraph;
  static const std::pair<const char16_t*, THorizontal> kHorizontal[] = {
      {u"page", THorizontal::Page},
      {u"char", THorizontal::Character},
      {u"text", THorizontal::Column},
      {u"margin", THorizontal::Margin},
      {u"left-margin-area", THorizontal::LeftMargin},
      {u"right-margin-area", THorizontal::RightMargin},
      {u"inner-margin-area", THorizontal::InsideMargin},
      {u"outer-margin-area", THorizontal::OutsideMargin}};
  static const std::pair<const char16_t*, TVertical> kVertical[] = {
      {u"page", TVertical::Page},
      {u"line", TVertical::Line},
      {u"text", TVertical::Paragraph},
      {u"margin", TVertical::Margin},
      {u"top-margin-area", TVertical::TopMargin},
      {u"bottom-margin-area", TVertical::BottomMargin},
      {u"inner-margin-area", TVertical::InsideMargin},
      {u"outer-margin-area", TVertical::OutsideMargin}};
  for (const auto& [name, value] : kHorizontal)
    if (box.HorizontalRelative == name) horizontal = value;
  for (const auto& [name, value] : kVertical)
    if (box.VerticalRelative == name) vertical = value;
  using THAlign = TdxRichEditShapeHorizontalAlignment;
  using TVAlign = TdxRichEditShapeVerticalAlignment;
  THAlign hAlign = THAlign::None;
  TVAlign vAlign = TVAlign::None;
  static const std::pair<const char16_t*, THAlign> kHAlign[] = {{u"left", THAlign::Left},
                                                                {u"center", THAlign::Center},
                                                                {u"right", THAlign::Right},
                                                                {u"inside", THAlign::Inside},
                                                                {u"outside", THAlign::Outside}};
  static const std::pair<const char16_t*, TVAlign> kVAlign[] = {{u"top", TVAlign::Top},
                                                                {u"center", TVAlign::Center},
                                                                {u"bottom", TVAlign::Bottom},
                                                                {u"inside", TVAlign::Inside},
                                                                {u"outside", TVAlign::Outside}};
  for (const auto& [name, value] : kHAlign)
    if (box.HorizontalAlignment == name) hAlign = value;
  for (const auto& [name, value] : kVAlign)
    if (box.VerticalAlignment == name) vAlign = value;
  // A float that is not absolute stands at its side of the column, beside the text that follows.
  if (!box.Absolute) {
    const bool left = box.Float == TdxHtmlCssFloat::Left;
    hAlign = left ? THAlign::Left : THAlign::Right;
    floating.SetTextWrapSide(left ? TdxFloatingObjectTextWrapSide::Right
                                  : TdxFloatingObjectTextWrapSide::Left);
    vertical = TVertical::Line;
  }
  floating.SetHorizontalPositionType(horizontal);
  floating.SetVerticalPositionType(vertical);
  if (hAlign != THAlign::None) floating.SetHorizontalPositionAlignment(hAlign);
  if (vAlign != TVAlign::None) floating.SetVerticalPositionAlignment(vAlign);
  if (box.Absolute) floating.SetOffset(TPoint{box.Left, box.Top});
  floating.SetTopDistance(box.Distance[0]);
  floating.SetRightDistance(box.Distance[1]);
  floating.SetBottomDistance(box.Distance[2]);
  floating.SetLeftDistance(box.Distance[3]);
  floating.EndUpdate();
  TdxShape& shape = *anchor->Shape();
  if (box.OutlineWidth > 0) {
    shape.SetOutlineWidth(box.OutlineWidth);
    shape.SetOutlineColor(box.OutlineColor != 0 ? box.OutlineColor : 0xFF000000);
  }
  if (box.FillColor != 0) shape.SetFillColor(box.FillColor);
  // The page's width and height are the text area's; the box adds its border and padding.
  const int64_t width = int64_t{box.Width} + 2 * int64_t{box.OutlineWidth} + box.Padding[1] + box.Padding[3];
  const int64_t height = box.Height > 0
                             ? int64_t{box.Height} + box.OutlineWidth + box.Padding[0] + box.Padding[2]
                             : int64_t{1440};
  anchor->SetActualSize(TSize{platform::SaturateToInt32(width), platform::SaturateToInt32(height)});
}

void TdxHtmlImporter::AddLinkedBookmarkName(const String& AName) {
  FLinkedBookmarkNames.try_emplace(platform::text::UpperCase(AName), AName);
}

void TdxHtmlImporter::RemoveUnlinkedBlockIdBookmarks() {
  TdxPieceTable& main = *PieceTable();
  TdxBookmarkCollection& bookmarks = *main.Bookmarks();
  // One pass over the bookmarks, from the last: each block id made as many bookmarks as it
  // names blocks, and those are the last ones of its name.
  std::vector<std::pair<int32_t, String>> linked;
  for (int32_t i = bookmarks.Count() - 1; i >= 0 && !FBlockIdBookmarks.empty(); --i) {
    const TdxBookmark& bookmark = *bookmarks.GetItem(i);
    if (bookmark.Length() != 0) continue;
    const auto made = FBlockIdBookmarks.find(bookmark.Name());
    if (made == FBlockIdBookmarks.end()) continue;
    // Ids reach the tags upper-cased: a linked one takes the spelling of the link to it.
    if (const auto link = FLinkedBookmarkNames.find(bookmark.Name()); link != FLinkedBookmarkNames.end())
      linked.emplace_back(bookmark.NormalizedStart(), link->second);
    main.DeleteBookmarkCore(i);
    if (--made->second == 0) FBlockIdBookmarks.erase(made);
  }
  for (auto it = linked.rbegin(); it != linked.rend(); ++it)
    if (main.Bookmarks()->FindByName(it->second) == nullptr)
      main.CreateBookmarkCore(it->first, 0, false, it->second);
  FBlockIdBookmarks.clear();
}
