/*
 * Builds the result of a TOC field. Switches are parsed into options, the source document is
 * walked, and one paragraph per heading, caption or TC entry goes into a separate target model,
 * which is then moved into a content object whose Insert copies it into the document. During the
 * walk, text, level and list indent are reset at each paragraph's start; headings and captions
 * become entries at the paragraph run, TC entries as soon as their field is met. The walk also
 * adds bookmarks to the source, so preparation runs in a history transaction and undoes them on
 * failure.
 */
#include "richedit/fields/TocField.h"

#include <algorithm>
#include <utility>

#include "platform/core/Format.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/TryFinally.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/fields/FieldClasses.h"
#include "richedit/fields/FieldUpdater.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/HistoryItem.h"
#include "richedit/model/editing/PasteCommands.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// A switch that is absent and one with an empty argument count as the same thing wherever this is
// used.
bool IsNullOrEmpty(const std::optional<String>& AText) { return !AText || AText->empty(); }

bool ContainsLevel(const std::vector<int32_t>& ALevels, int32_t ALevel) {
  return std::find(ALevels.begin(), ALevels.end(), ALevel) != ALevels.end();
}

// Starts with one empty piece, so the result has one piece more than there are separators: "a,,b"
// gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<String> SplitAt(const String& AText, Char ASeparator) {
  std::vector<String> result(1);
  for (const Char c : AText) {
    if (c == ASeparator)
      result.emplace_back();
    else
      result.back() += c;
  }
  return result;
}

// Digits with an optional sign and nothing else: a blank beside the number makes it fail.
bool TryStrictStrToInt(const String& AText, int32_t& AValue) {
  if (AText.empty()) return false;
  size_t i = (AText[0] == u'-' || AText[0] == u'+') ? 1 : 0;
  if (i == AText.size()) return false;
  int64_t value = 0;
  for (; i < AText.size(); ++i) {
    if (AText[i] < u'0' || AText[i] > u'9') return false;
    value = value * 10 + (AText[i] - u'0');
    // Checked after each digit, so the 64-bit value cannot overflow on a long text. The limit
    // applies to the magnitude before the sign is set, so "2147483647" passes while "2147483648"
    // and "-2147483648" both fail.
    if (value > INT32_MAX) return false;
  }
  AValue = static_cast<int32_t>(AText[0] == u'-' ? -value : value);
  return true;
}

// The whole text of a generated table of contents, inserted as the field's result.
class TdxTocResultContent : public TdxFieldResultContent {
 public:
  explicit TdxTocResultContent(std::unique_ptr<TdxDocumentModel> ADocument)
      : FDocument(std::move(ADocument)) {}
  String GetText() const override {
    const TdxSimplePieceTable& main = *FDocument->MainPieceTable();
    return main.GetPlainText(0, main.DocumentEndLogPosition());
  }
  // Returns how many positions the insertion took, which differs by route: the text length for a
  // plain insertion, the growth of the target for a converted copy.
  int32_t Insert(TdxSimplePieceTable& APieceTable, int32_t ALogPosition) const override {
    // A piece table of the simple kind cannot take the converted copy, so it gets the bare text
    // without styles and fields.
    auto* target = dynamic_cast<TdxPieceTable*>(&APieceTable);
    if (!target) {
      const String text = GetText();
      APieceTable.InsertPlainText(ALogPosition, text);
      return static_cast<int32_t>(text.size());
    }
    // The length of the copied content is measured as the growth of the target, so the end
    // position has to be read before the command runs.
    const int32_t before = target->DocumentEndLogPosition();
    TdxPieceTableInsertContentConvertedToDocumentModelCommand command(target, FDocument.get(), ALogPosition,
                                                                      false);
    // The page numbers were filled in against the source document already.
    command.SetSuppressFieldsUpdate(true);
    command.SetSuppressCopySectionProperties(true);
    command.Execute();
    return target->DocumentEndLogPosition() - before;
  }

 private:
  std::unique_ptr<TdxDocumentModel> FDocument;
};

}  // namespace

// Options

std::optional<std::vector<int32_t>> TdxTocGeneratorOptions::ParseLevelRange(
    const std::optional<String>& AText) {
  if (IsNullOrEmpty(AText)) return std::nullopt;
  // A minus sign is also a separator here: "-1-3" splits into three pieces and is refused, while
  // "+1-3" passes.
  const std::vector<String> pieces = SplitAt(*AText, u'-');
  if (pieces.size() != 2) return std::nullopt;
  int32_t first = 0;
  int32_t last = 0;
  if (!TryStrictStrToInt(pieces[0], first) || !TryStrictStrToInt(pieces[1], last) || last < first)
    return std::nullopt;
  // Outline levels are small; a range beyond them would only cost memory.
  first = std::max(first, -1);
  // The cap can leave nothing: "150-200" becomes 150 to 100, the loop does not run, and the result
  // is an empty list rather than nullopt. "3-200" gives 3 to 100.
  last = std::min(last, 100);
  std::vector<int32_t> result;
  for (int32_t level = first; level <= last; ++level) result.push_back(level);
  return result;
}

std::vector<int32_t> TdxTocGeneratorOptions::ParseLevelRange(const std::optional<String>& AText,
                                                             const String& ADefault) {
  // The default replaces a text that does not parse. A range that parses but comes out empty after
  // the cap is returned empty, without going to the default.
  if (std::optional<std::vector<int32_t>> range = ParseLevelRange(AText)) return *range;
  if (std::optional<std::vector<int32_t>> range = ParseLevelRange(std::optional<String>(ADefault)))
    return *range;
  return {};
}

std::vector<TdxStyleOutlineLevelInfo> TdxTocGeneratorOptions::ParseStyles(
    const std::optional<String>& AText) {
  std::vector<TdxStyleOutlineLevelInfo> result;
  if (IsNullOrEmpty(AText)) return result;
  const std::vector<String> pieces = SplitAt(*AText, u',');
  // Steps over name and level together; a last name without a level is dropped, so
  // "Title,1,Subtitle" yields Title alone. A bad pair is skipped and the pairs after it still
  // count.
  for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
    const String name = platform::Trim(pieces[i]);
    int32_t level = 0;
    if (!name.empty() && platform::TryStrToInt(platform::Trim(pieces[i + 1]), level) && level >= 0 &&
        level <= 9)
      result.emplace_back(name, level);
  }
  return result;
}

// Generator

TdxTocGenerator::TdxTocGenerator(TdxDocumentModel* ADocumentModel, TdxDocumentModel* ATargetDocumentModel,
                                 const TdxTocGeneratorOptions* AOptions, int32_t ARightTabPosition)
    : TdxDocumentModelExporter(ADocumentModel, nullptr),
      FTargetDocumentModel(ATargetDocumentModel),
      FOptions(AOptions),
      FRightTabPosition(ARightTabPosition) {
  RegisterRichEditResourceStrings();
}

TdxTocGenerator::~TdxTocGenerator() = default;

TdxPieceTable& TdxTocGenerator::TargetPieceTable() const {
  return *static_cast<TdxPieceTable*>(FTargetDocumentModel->MainPieceTable());
}

TdxParagraph& TdxTocGenerator::TargetLastParagraph() const {
  return *TargetPieceTable().Paragraphs()->Last();
}

// The walk adds bookmarks to the source, hence the enclosing update. The range and the TOC fields
// have to be known before the base walk starts, because the overrides below read them for each
// paragraph and run.
void TdxTocGenerator::ExportDocument() {
  TdxDocumentModel& source = *DocumentModel();
  source.RunInUpdate([&] {
    CalculateWalkRange();
    FTocFields = static_cast<TdxPieceTable*>(source.MainPieceTable())->GetTocFields();
    FAnalyzeFields = true;
    // The field pointers are borrowed from the source, so the list is emptied even when the walk
    // throws.
    platform::TryFinally([&] { TdxDocumentModelExporter::ExportDocument(); }, [&] { FTocFields.clear(); });
    // Each entry leaves at least a paragraph break in the target, so an empty target means nothing
    // matched, and the reader gets a message instead of a blank result.
    if (FTargetDocumentModel->IsEmpty())
      TargetPieceTable().InsertText(0, platform::GetResourceString(sdxRichEditExceptionNoTocEntriesFound));
  });
}

// Limits the walk to the bookmark named by the "b" switch. A name that matches no bookmark falls
// back to the whole main text instead of giving an empty table.
void TdxTocGenerator::CalculateWalkRange() {
  auto* main = static_cast<TdxPieceTable*>(DocumentModel()->MainPieceTable());
  if (!IsNullOrEmpty(FOptions->BookmarkName()))
    if (const TdxBookmark* bookmark = main->Bookmarks()->FindByName(*FOptions->BookmarkName())) {
      FStart = TdxDocumentModelPosition::LogPositionToModelPosition(main, bookmark->NormalizedStart());
      FEnd = TdxDocumentModelPosition::LogPositionToModelPosition(main, bookmark->NormalizedEnd());
      return;
    }
  UseWholeMainText();
}

void TdxTocGenerator::UseWholeMainText() {
  auto* main = static_cast<TdxPieceTable*>(DocumentModel()->MainPieceTable());
  FStart = TdxDocumentModelPosition::LogPositionToModelPosition(main, 0);
  const TdxParagraph& last = *main->Paragraphs()->Last();
  // A paragraph's length includes its mark, so the position one before its end is the mark itself,
  // the last position of the text.
  FEnd = TdxDocumentModelPosition::LogPositionToModelPosition(main, last.LogPosition() + last.Length() - 1);
}

// Limits by whole paragraphs: a heading that the bookmark covers in part is still listed in full.
// Fields are held to the finer run range in ExportFieldCodeStartRun.
void TdxTocGenerator::ExportParagraphs(int32_t AFirst, int32_t ALast) {
  const int32_t first = std::max(AFirst, FStart.ParagraphIndex());
  const int32_t last = std::min(ALast, FEnd.ParagraphIndex());
  if (first <= last) TdxDocumentModelExporter::ExportParagraphs(first, last);
}

void TdxTocGenerator::ExportRun(int32_t ARunIndex) {
  // ExportFieldCodeStartRun receives the run without its index, so the index is noted before the
  // base class dispatches.
  FCurrentRunIndex = ARunIndex;
  TdxDocumentModelExporter::ExportRun(ARunIndex);
}

// The first matching style from the "t" switch wins, then the level of the paragraph's own style.
// The level set directly on the paragraph counts when the "u" switch is given and the style brings
// no level above 0.
int32_t TdxTocGenerator::GetParagraphOutlineLevel(TdxParagraph& AParagraph) const {
  const TdxParagraphStyle* style = AParagraph.ParagraphStyle();
  const String name = style ? style->StyleName() : String();
  for (const TdxStyleOutlineLevelInfo& info : FOptions->AdditionalStyles())
    if (info.FStyleName == name) return info.FOutlineLevel;
  const int32_t styleLevel = style ? style->ParagraphProperties()->OutlineLevel() : 0;
  if (!FOptions->UseParagraphOutlineLevel() || styleLevel > 0) return styleLevel;
  return AParagraph.ParagraphProperties()->OutlineLevel();
}

// True when the paragraph lies wholly between the code start and the result end of a TOC field.
// Without this test the entries of an existing table could be listed as headings of the new one.
bool TdxTocGenerator::IsInTocField(const TdxParagraph& AParagraph) const {
  for (const TdxField* field : FTocFields)
    if (AParagraph.FirstRunIndex() >= field->Code().Start() &&
        AParagraph.LastRunIndex() <= field->Result().End())
      return true;
  return false;
}

int32_t TdxTocGenerator::ExportParagraph(TdxParagraph& AParagraph) {
  // State left from the paragraph before would leak into this entry, so it is reset before the
  // base call walks the runs.
  FPageNumberPrefix.clear();
  FParagraphText.clear();
  FNumberingListIndent = -1;
  const int32_t level = GetParagraphOutlineLevel(AParagraph);
  if (ContainsLevel(FOptions->HeaderLevels(), level) && !IsInTocField(AParagraph)) {
    FCurrentParagraphOutlineLevel = level;
    if (AParagraph.IsInList()) {
      const String separator = AParagraph.GetListLevelSeparator();
      // With a tab after the number, the entry needs a tab stop of its own for the text to line
      // up; AdjustEntryTabs makes it from this indent. A value of -1 means no such stop.
      if (separator == u"\t")
        if (const TdxParagraphProperties* properties = AParagraph.GetListLevelParagraphProperties())
          FNumberingListIndent = properties->FirstLineIndent();
      FParagraphText += AParagraph.GetNumberingListText() + separator;
    }
  } else {
    // No entry for now, but a matching SEQ field later in the paragraph may still raise the level
    // to 1.
    FCurrentParagraphOutlineLevel = -1;
  }
  return TdxDocumentModelExporter::ExportParagraph(AParagraph);
}

// Gathers text whatever the current level is, because a SEQ field further on can turn the
// paragraph into a caption entry, which then needs the words before it as well.
void TdxTocGenerator::ExportTextRun(TdxTextRun& ARun) {
  const String text = ARun.GetPlainText(PieceTable().TextBuffer());
  FParagraphText.reserve(FParagraphText.size() + text.size());
  for (const Char c : text) {
    if (c == u'\x0C') continue;  // page and column breaks
    // A line break inside a heading becomes a space, so the entry stays on one line and the words
    // on both sides stay apart.
    FParagraphText += c == u'\x0B' ? u' ' : c;
  }
}

// Writes the text gathered so far and then the picture, which keeps their order. Text after the
// picture gathers afresh and is written by ExportParagraphRun into the same target paragraph.
void TdxTocGenerator::ExportInlinePictureRun(TdxInlinePictureRun& ARun) {
  if (FCurrentParagraphOutlineLevel < 0) return;
  TdxPieceTable& target = TargetPieceTable();
  size_t leading = 0;
  while (leading < FParagraphText.size() && FParagraphText[leading] == u' ') ++leading;
  // Text made up of spaces alone is not written before the picture; it stays in the buffer and is
  // trimmed away at the paragraph's end.
  if (leading < FParagraphText.size()) {
    target.InsertText(target.DocumentEndLogPosition(), FParagraphText.substr(leading));
    FParagraphText.clear();
  }
  const std::unique_ptr<TdxOfficeImageReference> image =
      CloneIntoImageCache(FTargetDocumentModel, *ARun.Image());
  InsertInlinePicture(&target, target.DocumentEndLogPosition(), *image, 100, 100);
}

// Ends the paragraph by writing its entry. A blank heading is skipped, unless a picture has
// already been put into the open target paragraph: its length is then above 1, the paragraph mark
// alone, and it has to be closed as an entry.
void TdxTocGenerator::ExportParagraphRun(TdxParagraphRun& ARun) {
  if (FCurrentParagraphOutlineLevel < 0) return;
  const String text = platform::Trim(FParagraphText);
  if (text.empty() && TargetLastParagraph().Length() <= 1) return;
  auto& paragraph = *static_cast<TdxParagraph*>(ARun.Paragraph());
  WriteEntry(text, HeadingBookmark(paragraph), FCurrentParagraphOutlineLevel);
}

// Finds or creates the bookmark that an entry refers to. It covers the item without its paragraph
// mark: for a paragraph at 100 with length 10 and two leading spaces, the start is 102 and the
// length 110 - 102 - 1 = 7, so the mark at 109 stays outside.
TdxBookmark& TdxTocGenerator::HeadingBookmark(TdxParagraph& AParagraph) {
  TdxPieceTable& pieceTable = PieceTable();
  const int32_t paragraphEnd = AParagraph.LogPosition() + AParagraph.Length();
  // The item starts at its first visible character that is not white space.
  int32_t start = AParagraph.LogPosition();
  TdxVisibleOnlyTextFilter filter(&pieceTable);
  bool done = false;
  // The last run holds the paragraph mark and is left out of the scan.
  for (int32_t i = AParagraph.FirstRunIndex(); i < AParagraph.LastRunIndex() && !done; ++i) {
    if (!filter.IsRunVisible(i)) continue;
    for (const Char c : pieceTable.GetRunPlainText(i)) {
      if (!TdxFieldScanner::IsWhiteSpace(c) && c != u'\x0E') {
        done = true;
        break;
      }
      ++start;
    }
  }
  // A paragraph without a usable character gets an empty bookmark at its mark, not one reaching
  // past its end.
  start = std::min(start, paragraphEnd - 1);
  if (TdxBookmark* bookmark = FindHeadingBookmark(AParagraph, start)) return *bookmark;
  const String name = NewTocBookmarkName(pieceTable);
  TdxBookmark* bookmark = pieceTable.CreateBookmark(start, paragraphEnd - start - 1, name);
  // When the call returns nothing, the bookmark is looked up by its name; it is an internal error
  // if that finds nothing either.
  if (!bookmark) bookmark = pieceTable.Bookmarks()->FindByName(name);
  if (!bookmark) TdxRichEditExceptions::RaiseInternalError();
  // Keeps the index in step with the collection, so a later search at this position finds the new
  // bookmark too.
  FBookmarksByStart[bookmark->NormalizedStart()].push_back(bookmark);
  return *bookmark;
}

// The index is keyed by position and built once, so it holds as long as the walk inserts no text
// into the source. Code that creates a bookmark there has to add it to the index by hand, as
// HeadingBookmark and CollectEntryField do.
void TdxTocGenerator::IndexBookmarks() {
  if (FBookmarksIndexed) return;
  FBookmarksIndexed = true;
  const TdxBookmarkCollection& bookmarks = *PieceTable().Bookmarks();
  FBookmarksByStart.reserve(static_cast<size_t>(bookmarks.Count()));
  for (int32_t i = 0; i < bookmarks.Count(); ++i) {
    TdxBookmark* bookmark = bookmarks.GetItem(i);
    FBookmarksByStart[bookmark->NormalizedStart()].push_back(bookmark);
    FBookmarkNames.insert(bookmark->Name());
  }
}

TdxBookmark* TdxTocGenerator::FindHeadingBookmark(TdxParagraph& AParagraph, int32_t APosition) {
  IndexBookmarks();
  const int32_t paragraphEnd = AParagraph.LogPosition() + AParagraph.Length();
  const auto found = FBookmarksByStart.find(APosition);
  if (found == FBookmarksByStart.end()) return nullptr;
  // Matches a bookmark that ends right before the paragraph mark; the 1 added is the mark. With
  // start 102, length 7 and paragraph end 110 the sum fits, so updating the table again reuses the
  // bookmark instead of adding another.
  for (TdxBookmark* bookmark : found->second)
    if (bookmark->NormalizedStart() + bookmark->Length() + 1 == paragraphEnd) return bookmark;
  return nullptr;
}

TdxBookmark* TdxTocGenerator::FindBookmarkByRange(int32_t APosition, int32_t ALength) {
  IndexBookmarks();
  const auto found = FBookmarksByStart.find(APosition);
  if (found == FBookmarksByStart.end()) return nullptr;
  for (TdxBookmark* bookmark : found->second)
    if (bookmark->Length() == ALength) return bookmark;
  return nullptr;
}

// The counter goes on from call to call: with _Toc0 and _Toc1 in use the first call gives _Toc2
// and the next search starts at 3. For the walked piece table the name set answers; for another
// one its own collection is searched.
String TdxTocGenerator::NewTocBookmarkName(TdxPieceTable& APieceTable) {
  if (&APieceTable == &PieceTable()) {
    IndexBookmarks();
    for (;;) {
      String name = platform::Format(u"_Toc%d", {FNextBookmarkNumber++});
      // The insertion tests and reserves the name in one step, so it counts as taken before its
      // bookmark exists.
      if (FBookmarkNames.insert(name).second) return name;
    }
  }
  for (;;) {
    String name = platform::Format(u"_Toc%d", {FNextBookmarkNumber++});
    if (!APieceTable.Bookmarks()->FindByName(name)) return name;
  }
}

void TdxTocGenerator::ExportFieldCodeStartRun(TdxFieldCodeStartRun& ARun) {
  TdxDocumentModelExporter::ExportFieldCodeStartRun(ARun);
  // The paragraph limits let whole paragraphs through, so a field in the first or last one can
  // still lie outside the bookmarked range and is left out here.
  if (!FAnalyzeFields || FCurrentRunIndex < FStart.RunIndex() || FCurrentRunIndex > FEnd.RunIndex()) return;
  if (TdxField* field = PieceTable().FindFieldByRunIndex(FCurrentRunIndex)) InspectField(*field);
}

void TdxTocGenerator::InspectField(TdxField& AField) {
  // Formula and equation fields, types without a class and codes that do not parse give none.
  const std::unique_ptr<TdxCalculatedFieldBase> calculated =
      TdxFieldCalculatorService::ParseField(PieceTable(), AField);
  if (calculated) DispatchInspectedField(*calculated, AField);
}

void TdxTocGenerator::DispatchInspectedField(TdxCalculatedFieldBase& ACalculatedField, TdxField& AField) {
  if (auto* entry = dynamic_cast<TdxTocEntryField*>(&ACalculatedField))
    CollectEntryField(*entry, AField);
  else if (auto* sequence = dynamic_cast<TdxSequenceField*>(&ACalculatedField))
    CollectCaptionField(*sequence, AField);
}

void TdxTocGenerator::CollectEntryField(TdxTocEntryField& AEntry, TdxField& AField) {
  // Either condition is enough: the entry's level is among those of the "l" switch, or its
  // identifier equals the one of the "f" switch.
  const bool wanted = ContainsLevel(FOptions->EntriesLevels(), AEntry.Level()) ||
                      (!IsNullOrEmpty(FOptions->EntriesGroupId()) && AEntry.Id() &&
                       *AEntry.Id() == *FOptions->EntriesGroupId());
  const String text = platform::Trim(AEntry.Text());
  if (!wanted || text.empty()) return;
  TdxPieceTable& pieceTable = PieceTable();
  // The bookmark goes over the entry text where the code holds it; a code that does not hold
  // it as written falls back to four characters in ('TC "'), kept inside the code.
  const int32_t codeFirst = pieceTable.GetRunLogPosition(AField.Code().Start() + 1);
  const int32_t codeEnd = pieceTable.GetRunLogPosition(AField.Code().End());
  const String code = pieceTable.GetPlainText(codeFirst, codeEnd - codeFirst);
  const size_t type = code.find(u"TC");
  // The search starts behind the field type, so an entry text such as "T" does not match the type
  // name. For the code 'TC "Intro"' at position 50 the text is found at offset 4, which gives
  // start 54 and length 5. The untrimmed text is searched for, as that is what the code holds.
  const size_t found = type == String::npos ? String::npos : code.find(AEntry.Text(), type + 2);
  const int32_t start =
      found != String::npos ? codeFirst + static_cast<int32_t>(found) : std::min(codeFirst + 4, codeEnd);
  // Cut at the end of the code, which matters for the fallback start, where the text may be longer
  // than what is left.
  const int32_t length = std::min(static_cast<int32_t>(AEntry.Text().size()), codeEnd - start);
  TdxBookmark* bookmark = FindBookmarkByRange(start, length);
  if (!bookmark) {
    const String name = NewTocBookmarkName(pieceTable);
    bookmark = pieceTable.CreateBookmark(start, length, name);
    if (!bookmark) bookmark = pieceTable.Bookmarks()->FindByName(name);
    if (!bookmark) TdxRichEditExceptions::RaiseInternalError();
    FBookmarksByStart[bookmark->NormalizedStart()].push_back(bookmark);
  }
  WriteEntry(text, *bookmark, AEntry.Level());
}

void TdxTocGenerator::CollectCaptionField(TdxSequenceField& ASequenceField, TdxField&) {
  if (IsNullOrEmpty(FOptions->SequenceId()) || *FOptions->SequenceId() != ASequenceField.Id() ||
      ASequenceField.HideResult())
    return;
  // Makes the paragraph a level 1 entry, which is written when the walk reaches its paragraph run.
  // ExportParagraph sets the level again for the next paragraph.
  FCurrentParagraphOutlineLevel = 1;
  // A prefix would come from the sequence's own numbering, which nothing here provides; the
  // page numbers of prefixed captions stay as they are.
}

// Prefers a style the target already has, then a copy of the source's style so that the table
// looks as the source defines it, and creates one as a last resort.
int32_t TdxTocGenerator::GetTocStyleIndex(int32_t ALevel) {
  TdxParagraphStyleCollection& styles = *FTargetDocumentModel->ParagraphStyles();
  const int32_t index = styles.GetTocStyle(ALevel);
  if (index >= 0) return index;
  TdxParagraphStyleCollection& sourceStyles = *DocumentModel()->ParagraphStyles();
  const int32_t source = sourceStyles.GetTocStyle(ALevel);
  if (source >= 0) return sourceStyles.GetItem(source)->Copy(FTargetDocumentModel);
  return styles.CreateTocStyle(ALevel);
}

// Fills the last paragraph of the target and then opens a new one behind it for the next entry, so
// the last paragraph is the one to write to between calls. It may already hold a picture and the
// text before it.
void TdxTocGenerator::WriteEntry(const String& AText, const TdxBookmark& ABookmark, int32_t ALevel) {
  TdxPieceTable& target = TargetPieceTable();
  TdxParagraph& paragraph = TargetLastParagraph();
  const bool showPageNumber = !ContainsLevel(FOptions->NoPageNumberLevels(), ALevel);
  String text = AText;
  if (showPageNumber) {
    const String separator =
        IsNullOrEmpty(FOptions->PageNumberSeparator()) ? String(u"\t") : *FOptions->PageNumberSeparator();
    // Only a tab as separator needs a stop: a right-aligned one at the edge of the text area, with
    // dots leading to the page number.
    if (separator == u"\t") {
      std::unique_ptr<TdxTabFormattingInfo> tabs = paragraph.GetOwnTabs();
      tabs->Add(
          TdxTabInfo(FRightTabPosition, TdxRichEditTabAlignmentType::Right, TdxRichEditTabLeaderType::Dots));
      paragraph.SetOwnTabs(*tabs);
    }
    text += separator + FPageNumberPrefix;
  }
  const int32_t start = target.DocumentEndLogPosition();
  if (!text.empty()) target.InsertText(start, text);
  if (showPageNumber) {
    // The reference gets its number here, where it is appended: filling it in afterwards would
    // insert into the middle of the table once per entry.
    const String code = platform::Format(u"PAGEREF %s", {ABookmark.Name()});
    String number;
    if (FPageNumbers) {
      const int32_t page = FPageNumbers->GetPageOrdinal(PieceTable(), ABookmark.NormalizedStart());
      // A negative answer counts as no page known, and the reference then starts with an empty
      // result, as it does without a service.
      if (page >= 0) number = platform::IntToStr(page);
    }
    const int32_t at = target.DocumentEndLogPosition();
    // Code and number go in as one text, which is then split into a field. For bookmark _Toc0 on
    // page 12 the text is "PAGEREF _Toc012": the first 13 characters become the code and the last
    // 2 the result.
    target.InsertText(at, code + number);
    target.CreateFieldWithResult(at, at + static_cast<int32_t>(code.size()),
                                 static_cast<int32_t>(number.size()));
  }
  // The link covers the text and the separator. The page reference behind them and a picture
  // written earlier lie outside it.
  if (FOptions->CreateHyperlinks() && !text.empty()) {
    TdxHyperlinkInfo info;
    info.SetAnchor(ABookmark.Name());
    target.CreateHyperlink(start, static_cast<int32_t>(text.size()), info);
  }
  const int32_t style = GetTocStyleIndex(ALevel);
  if (style >= 0) paragraph.SetParagraphStyleIndex(style);
  // Has to follow the style assignment, since it counts the tab stops of the style the paragraph
  // now has.
  AdjustEntryTabs(paragraph);
  target.InsertParagraph(target.DocumentEndLogPosition());
}

// Adds the stop for a list number and then drops as many of the entry's own stops as the style
// already brings, beginning with the rightmost. With own stops at 500 and 9000 and one stop in the
// style, 500 is kept and the style's stop serves the page number; with none in the style both are
// kept.
void TdxTocGenerator::AdjustEntryTabs(TdxParagraph& AParagraph) {
  std::vector<TdxTabInfo> own = AParagraph.GetOwnTabs()->List();
  if (FNumberingListIndent >= 0)
    own.emplace_back(AParagraph.LeftIndent() + FNumberingListIndent, TdxRichEditTabAlignmentType::Left,
                     TdxRichEditTabLeaderType::None);
  std::stable_sort(own.begin(), own.end(),
                   [](const TdxTabInfo& A, const TdxTabInfo& B) { return A.FPosition < B.FPosition; });
  const TdxParagraphStyle* style = AParagraph.ParagraphStyle();
  const int32_t inherited = style ? style->GetTabs()->Count() : 0;
  const int32_t kept = std::max(0, static_cast<int32_t>(own.size()) - inherited);
  own.resize(static_cast<size_t>(kept));
  AParagraph.SetOwnTabs(TdxTabFormattingInfo(own));
}

// Field

const std::set<String>& TdxTocField::GetSwitchesWithArgument() const {
  // The switches "h" and "u" are missing because they are plain flags and take no argument. The
  // "n" switch is listed but may also stand alone, as CanUseSwitchWithoutArgument allows.
  static const std::set<String> switches =
      CreateSwitchesWithArgument({u"o", u"n", u"t", u"l", u"f", u"a", u"b", u"c", u"d", u"p", u"s"});
  return switches;
}

// The order of the steps matters: headings and styles are set first and then cleared again when
// the switches ask for TC entries or captions. For example, "o" with "1-3" alone lists levels 1, 2
// and 3, but together with "c" no headings are listed.
void TdxTocField::Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) {
  TdxCalculatedFieldBase::Initialize(APieceTable, std::move(AInstructions));
  const TdxInstructionCollection& switches = Switches();
  FOptions.SetPageNumberSeparator(switches.GetString(u"p"));
  FOptions.SetUseParagraphOutlineLevel(switches.GetBool(u"u"));
  FOptions.SetCreateHyperlinks(switches.GetBool(u"h"));
  FOptions.SetHeaderLevels(TdxTocGeneratorOptions::ParseLevelRange(switches.GetString(u"o"), u"1-9"));
  FOptions.SetBookmarkName(switches.GetString(u"b"));
  // Three cases: "n" with a range hides the numbers of those levels, "n" alone or with an
  // unreadable range hides them for levels 1 to 9, and without "n" all levels show them.
  if (const std::optional<String> noPageNumbers = switches.GetString(u"n"))
    FOptions.SetNoPageNumberLevels(TdxTocGeneratorOptions::ParseLevelRange(noPageNumbers, u"1-9"));
  else if (switches.GetBool(u"n"))
    FOptions.SetNoPageNumberLevels(
        TdxTocGeneratorOptions::ParseLevelRange(std::optional<String>(u"1-9"), u""));
  FOptions.SetAdditionalStyles(TdxTocGeneratorOptions::ParseStyles(switches.GetString(u"t")));
  FOptions.SetEntriesLevels(TdxTocGeneratorOptions::ParseLevelRange(switches.GetString(u"l"), u""));
  if (!FOptions.EntriesLevels().empty()) {
    FOptions.SetHeaderLevels({});
    FOptions.SetAdditionalStyles({});
  }
  FOptions.SetEntriesGroupId(switches.GetString(u"f"));
  if (!IsNullOrEmpty(FOptions.EntriesGroupId())) {
    FOptions.SetHeaderLevels({});
    FOptions.SetAdditionalStyles({});
  }
  FOptions.SetSequenceId(switches.GetString(u"c"));
  // Captions also replace the entry group, so the identifier from "f" is emptied here although it
  // was read just above.
  if (!IsNullOrEmpty(FOptions.SequenceId())) {
    FOptions.SetHeaderLevels({});
    FOptions.SetAdditionalStyles({});
    FOptions.SetEntriesGroupId(String());
  }
  FOptions.SetPrefixedSequenceId(switches.GetString(u"s"));
  const std::optional<String> delimiter = switches.GetString(u"d");
  FOptions.SetDelimiter(IsNullOrEmpty(delimiter) ? String(u"-") : *delimiter);
}

std::unique_ptr<TdxDocumentModel> TdxTocField::CreateTableOfContents(TdxPieceTable& ASourcePieceTable,
                                                                     const TdxField& AField) {
  TdxDocumentModel& source = *ASourcePieceTable.DocumentModel();
  std::unique_ptr<TdxDocumentModel> target = source.CreateNew();
  // The result is built once and copied; undo steps of its making would only cost memory.
  target->SwitchToEmptyHistory(true);
  const TdxSectionCollection& sections = *source.Sections();
  int32_t sectionIndex = 0;
  // A run position in another piece table says nothing about the sections of the main text, so
  // such a field uses the first section.
  if (ASourcePieceTable.IsMain())
    sectionIndex = source.FindSectionIndex(ASourcePieceTable.GetRunLogPosition(AField.FirstRunIndex()));
  sectionIndex = std::clamp(sectionIndex, 0, sections.Count() - 1);
  const auto& section = *static_cast<const TdxSection*>(sections.GetItem(sectionIndex));
  // The width between the margins, where the page numbers end: a page 12240 wide with margins of
  // 1440 on both sides gives 9360.
  const int32_t rightTab = section.Page()->Width() - section.Margins()->Left() - section.Margins()->Right();
  {
    TdxTocGenerator generator(&source, target.get(), &FOptions, rightTab);
    generator.SetPageNumbers(source.GetService<IdxPageNumberService>());
    generator.Export();
  }
  return target;
}

TdxTocField::TdxTocField() = default;

// An update opened on the table by a preparation that was not calculated has to be closed before
// the model is destroyed.
TdxTocField::~TdxTocField() { ReleasePreparation(); }

// Leaves FTargetModel in place, because the calculation still hands it over. It can run twice: the
// flag is cleared, so the update is not ended a second time. It has to run before the model is
// dropped or moved, as it needs the model and the field pointers lead into it.
void TdxTocField::ReleasePreparation() {
  if (FTargetModel) {
    FTargetModel->RemoveService<IdxBookmarkResolutionService>();
    FTargetModel->RemoveService<IdxPageNumberService>();
    if (FTargetModelUpdating) FTargetModel->EndUpdate();
  }
  FTargetModelUpdating = false;
  FDocumentLayoutService.reset();
  FFieldsToUpdate.clear();
  FTargetFieldUpdater.reset();
}

void TdxTocField::BeforeCalculateFields(TdxSimplePieceTable& ASourcePieceTable,
                                        const TdxField& ADocumentField) {
  TdxCalculatedFieldBase::BeforeCalculateFields(ASourcePieceTable, ADocumentField);
  RegisterRichEditResourceStrings();
  ReleasePreparation();
  FTargetModel.reset();
  auto* source = dynamic_cast<TdxPieceTable*>(&ASourcePieceTable);
  // A piece table of the simple document has no headings to collect.
  if (!source) return;
  // The walk adds bookmarks to the document. When the table cannot be made they are taken back
  // here, whatever transaction the caller runs in, so that the old table of contents stays as
  // it was together with the bookmarks it points at.
  TdxDocumentHistory& history = *source->DocumentModel()->History();
  history.BeginTransaction();
  TdxCompositeHistoryItem* transaction = history.Transaction();
  // The caller's transaction may already hold items; remembering their number lets a failure take
  // back just those added here.
  const int32_t noted = transaction ? transaction->Count() : 0;
  try {
    FTargetModel = CreateTableOfContents(*source, ADocumentField);
    FDocumentLayoutService = source->DocumentModel()->GetService<IdxPageNumberService>();
    if (FDocumentLayoutService) {
      // The references of the table name bookmarks of the source and count its pages.
      FTargetModel->RemoveService<IdxBookmarkResolutionService>();
      FTargetModel->AddService<IdxBookmarkResolutionService>(
          std::make_shared<TdxBookmarkResolutionService>(source));
      FTargetModel->RemoveService<IdxPageNumberService>();
      FTargetModel->AddService<IdxPageNumberService>(FDocumentLayoutService);
      FTargetModel->BeginUpdate();
      FTargetModelUpdating = true;
      TdxSimplePieceTable& target = *FTargetModel->MainPieceTable();
      const TdxFieldCollectionBase& fields = target.Fields();
      // Queues the top-level fields; a field inside another one is left out.
      for (int32_t i = 0; i < fields.Count(); ++i)
        if (!fields[i]->Parent()) FFieldsToUpdate.push_back(fields[i]);
      FTargetFieldUpdater = std::make_unique<TdxFieldUpdater>(target);
      FTargetFieldUpdater->PrepareFieldsCore(FFieldsToUpdate, TdxUpdateFieldOperationType::Normal);
    }
  } catch (...) {
    ReleasePreparation();
    FTargetModel.reset();
    // Undone from the newest to the oldest, since each item expects the state it left behind: with
    // 3 items noted and 5 present, item 4 goes first and then item 3. Extracting them keeps a
    // later undo of the transaction from running them again.
    if (transaction && history.Transaction() == transaction)
      for (int32_t i = transaction->Count() - 1; i >= noted; --i)
        transaction->ExtractItem(transaction->GetItem(i))->Undo();
    history.EndTransaction();
    throw;
  }
  history.EndTransaction();
}

std::unique_ptr<TdxCalculatedFieldValue> TdxTocField::GetCalculatedValueCore(
    const TdxFieldCalculationContext& AContext) {
  // Unprepared (a preparation that failed was dropped, or the caller calculates one field): the
  // preparation runs now, and its failure keeps the old table of contents.
  if (!FTargetModel) BeforeCalculateFields(*AContext.PieceTable, *AContext.Field);
  // Still no model means the field stands in a simple piece table, and the result it shows is
  // kept.
  if (!FTargetModel)
    return std::make_unique<TdxCalculatedFieldValue>(
        platform::Variant(), TdxFieldResultOptions{TdxFieldResultOption::KeepOldResult});
  platform::TryFinally(
      [&] {
        if (FDocumentLayoutService && FTargetFieldUpdater)
          FTargetFieldUpdater->UpdateFieldsCore(FFieldsToUpdate, TdxUpdateFieldOperationType::Normal);
      },
      [&] { ReleasePreparation(); });
  // The move leaves FTargetModel empty, so calculating the field once more prepares a new table.
  return std::make_unique<TdxCalculatedFieldValue>(
      std::make_unique<TdxTocResultContent>(std::move(FTargetModel)),
      TdxFieldResultOptions{TdxFieldResultOption::DoNotApplyFieldCodeFormatting});
}
