#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/graphics/Picture.h"
#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/editing/ChangeCaseModifiers.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/FontPropertiesModifier.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/ParagraphPropertiesModifier.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/SectionPropertyModifiers.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/FieldTestSupport.h"

namespace {

class TdxRandomEditCustomObject : public IdxInlineCustomObject {
 public:
  std::shared_ptr<IdxInlineCustomObject> Clone() const override {
    return std::make_shared<TdxRandomEditCustomObject>();
  }
  TSize CalculateOriginalSizeInModelUnits(const IdxDocumentModelUnitConverter&) const override {
    return TSize{240, 120};
  }
};

// Random edits of a document that carries bookmarks and range permissions of two users: text
// typed and inserted, deleted, paragraphs split and merged, bookmarks created and deleted,
// permissions applied and removed, lists added and removed, fields and hyperlinks inserted (some
// refused because they would cross a field), removed and toggled, inline pictures and custom
// objects inserted, and undo and redo between
// them. After every step the runs are consistent, every bound is a valid position of the text,
// every field sits on its marks and nests properly, and the state of every undo step matches
// what it was when the step was made.
class TdxPieceTableRandomEditRun {
 public:
  TdxPieceTableRandomEditRun(uint32_t ASeed, bool AProtected) : FRandom(ASeed) {
    Table().InsertText(0, u"The quick brown fox\rjumps over\rthe lazy dog");
    Model.BookmarkOptions()->SetAllowNameResolution(true);
    TdxDefaultNumberingListHelper::InsertNumberingLists(&Model, *Model.UnitConverter(), 720);
    for (int32_t i = 0; i < 3; ++i)
      Model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&Model, i));
    FEmphasis = Model.CharacterStyles()->Add(std::make_unique<TdxCharacterStyle>(&Model, u"Emphasis"));
    FQuote = Model.ParagraphStyles()->Add(std::make_unique<TdxParagraphStyle>(&Model, u"Quote"));
    if (AProtected) {
      Model.EnforceDocumentProtection(u"");
      Model.AuthenticationOptions()->SetUserName(u"ann");
    }
    for (const uint32_t color : {0xFF0000FFu, 0xFF00FF00u}) {
      FPictures.push_back(TdxOfficeImage::CreateImage(
          platform::EncodeBitmap(platform::Bitmap::Filled(3, 2, color), platform::PictureKind::Png)));
      if (!FPictures.back()) throw std::runtime_error("no picture");
    }
    Model.History()->Clear();
    FStates.push_back(Snapshot());
  }

  void Run(int32_t ASteps) {
    // FStates ends with the state of the last step that redo reaches.
    RunRandomEdits(
        Model, FStates, ASteps, [this] { OneStep(); }, [this] { CheckInvariants(); },
        [this] { return Snapshot(); });
  }

  TdxDocumentModel Model;
  int32_t MostSections = 0;  // the most sections seen at once

 private:
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  int32_t End() { return Table().DocumentEndLogPosition(); }
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FRandom);
  }
  String Letters() {
    String result;
    for (int32_t i = Pick(1, 4); i > 0; --i) result += static_cast<Char>(u'a' + Pick(0, 25));
    return result;
  }
  std::unique_ptr<TdxRangePermissionInfo> User() {
    auto info = std::make_unique<TdxRangePermissionInfo>();
    info->SetUserName(Pick(0, 1) == 0 ? u"ann" : u"bob");
    return info;
  }

  void OneStep() {
    const int32_t kind = Pick(0, 159);
    if (kind < 10) {
      if (Model.History()->CanUndo()) Model.Undo();
      return CheckState();
    }
    if (kind < 16) {
      if (Model.History()->CanRedo()) Model.Redo();
      return CheckState();
    }
    const int32_t before = Model.History()->CurrentIndex();
    if (kind >= 150) {
      FTypingAt = -1;
      InsertInlineObject();
      return RecordState(before);
    }
    if (kind >= 140) {
      FTypingAt = -1;
      EditCaseAndParagraphStyles(kind);
      return RecordState(before);
    }
    if (kind >= 120) {
      FTypingAt = -1;
      EditWithFullPieceTable(kind);
      return RecordState(before);
    }
    if (kind >= 100) {
      const std::string previous = Snapshot();
      try {
        EditFields(kind);
      } catch (const EdxRichEditException&) {
        // A refused field edit changes nothing.
        ASSERT_EQ(Model.History()->CurrentIndex(), before);
        ASSERT_EQ(Snapshot(), previous) << "a refused edit left a change";
        return;
      }
      FTypingAt = -1;
    } else if (kind >= 36 && kind < 40) {
      TdxParagraph& paragraph = *Table().Paragraphs()->GetItem(Pick(0, Table().Paragraphs()->Count() - 1));
      if (kind < 38)
        Table().AddNumberingListToParagraph(paragraph, Pick(0, 2), Pick(0, 2));
      else if (paragraph.IsInList())
        Pick(0, 1) == 0 ? Table().RemoveNumberingFromParagraph(paragraph)
                        : Table().DeleteNumerationFromParagraphAndChangeParagraphStyle(paragraph, 0);
    } else if (kind < 36) {
      // Typing: often right behind the last typed text, so that the run grows.
      if (FTypingAt < 0 || FTypingAt > End() || Pick(0, 2) == 0) {
        Model.ResetMerging();
        FTypingAt = Pick(0, End());
      }
      const String text = Letters();
      if (Pick(0, 3) == 0) {
        // Typing with the formatting of an input position: a change of it starts a new run.
        TdxInputPosition position(&Table());
        position.SetLogPosition(FTypingAt);
        position.SetParagraphIndex(Table().FindParagraphIndex(FTypingAt));
        position.CharacterFormatting().SetFontBold(Pick(0, 1) == 1);
        Table().InsertText(position, text);
      } else {
        Table().InsertText(FTypingAt, text);
      }
      FTypingAt += static_cast<int32_t>(text.size());
    } else if (kind < 55) {
      const int32_t at = Pick(0, End());
      Table().DeleteContent(at, Pick(1, 8));
      FTypingAt = -1;
    } else if (kind < 62) {
      const int32_t at = Pick(0, End());
      const int32_t how = Pick(0, 2);
      if (how == 0)
        Table().InsertParagraph(at);
      else if (how == 1)
        Table().InsertParagraphs(at, 2);
      else
        Table().InsertPlainText(at, Letters() + u"\r" + Letters());
      FTypingAt = -1;
    } else if (kind < 64) {
      Table().InsertSeparator(Pick(0, End()));
      FTypingAt = -1;
    } else if (kind < 67) {
      // Styles split runs at both ends and join equal neighbours again.
      if (End() > 0)
        Table().ApplyCharacterStyle(Pick(0, End() - 1), Pick(1, 6), Pick(0, 1) == 0 ? 0 : FEmphasis);
      FTypingAt = -1;
    } else if (kind < 76) {
      const int32_t at = Pick(0, End());
      Table().CreateBookmark(at, Pick(0, 6), Pick(0, 1) == 0 ? u"Mark" : u"Note");
    } else if (kind < 80) {
      if (Table().Bookmarks()->Count() > 0) Table().DeleteBookmark(Pick(0, Table().Bookmarks()->Count() - 1));
    } else if (kind < 90) {
      const int32_t at = Pick(0, End());
      const int32_t length = Pick(0, 8);
      Table().ApplyDocumentPermission(at, at + length, *User());
    } else if (kind < 100) {
      const int32_t at = Pick(0, End());
      const int32_t length = Pick(0, 6);
      Table().RemoveDocumentPermission(at, at + length, *User());
    }
    RecordState(before);
  }

  // The full piece table's own edits: the repairing delete with any of its flags, runs whose
  // text the layout supplies, symbol results, section marks, floating-object anchors and the
  // last-paragraph fix.
  void EditWithFullPieceTable(int32_t AKind) {
    const auto inUpdate = [this](auto ABody) {
      Model.RunInUpdate([&] { TdxHistoryTransaction::Run(Model.History(), ABody); });
    };
    const int32_t at = Pick(0, End());
    const int32_t paragraph = Table().FindParagraphIndex(at);
    if (AKind < 128) {
      Table().DeleteContent(at, Pick(1, 8), Pick(0, 1) == 1, Pick(0, 1) == 1, Pick(0, 1) == 1,
                            Pick(0, 1) == 1, Pick(0, 1) == 1);
    } else if (AKind < 130) {
      inUpdate([&] { Table().InsertLayoutDependentTextRun(paragraph, at, nullptr); });
      // The next typing step may go right behind it, where it must start a run of its own.
      FTypingAt = at + 1;
    } else if (AKind < 132) {
      inUpdate([&] {
        Pick(0, 1) == 0 ? static_cast<void>(Table().InsertFootNoteRun(paragraph, at, Pick(0, 3)))
                        : static_cast<void>(Table().InsertEndNoteRun(paragraph, at, Pick(0, 3)));
      });
    } else if (AKind < 134) {
      Table().InsertFieldSymbolResult(at, static_cast<Char>(u'A' + Pick(0, 3)));
    } else if (AKind < 135) {
      Model.InsertSection(at);
    } else if (AKind < 136) {
      Table().InsertFloatingObjectAnchor(at);
    } else if (AKind == 136) {
      // A stretch replaced by lines of text, as a search-and-replace writes them.
      const int32_t length = std::min(Pick(1, 3), End() - at);
      if (length > 0) Table().ReplaceTextWithMultilineText(at, length, Letters() + u"\r" + Letters());
    } else if (AKind == 137) {
      TdxParagraph& target = *Table().Paragraphs()->GetItem(paragraph);
      if (target.IsInList()) Table().DeleteNumerationFromParagraph(target);
    } else {
      // An empty last paragraph, then, often right after, the fix that removes it.
      Pick(0, 1) == 0 ? static_cast<void>(Table().InsertParagraph(End())) : Table().FixLastParagraph();
    }
  }

  // Case changes of a range and paragraph styles set one paragraph at a time; section breaks come
  // more often here, at any place, so that their deletion and undo are exercised too.
  void EditCaseAndParagraphStyles(int32_t AKind) {
    if (AKind < 143) {
      if (End() == 0) return;
      const int32_t at = Pick(0, End() - 1);
      TdxRunToggleCaseModifier toggle;
      TdxRunMakeUpperCaseModifier upper;
      TdxRunMakeLowerCaseModifier lower;
      TdxRunChangeCaseModifierBase* modifiers[] = {&toggle, &upper, &lower};
      Table().ApplyCharacterFormatting(at, Pick(1, 6), *modifiers[Pick(0, 2)]);
    } else if (AKind < 145) {
      TdxParagraph& paragraph = *Table().Paragraphs()->GetItem(Pick(0, Table().Paragraphs()->Count() - 1));
      paragraph.SetParagraphStyleIndex(Pick(0, 1) == 0 ? 0 : FQuote);
    } else if (AKind == 145) {
      // The paragraph dialog's change of a range: only the properties it uses are written.
      using TOption = TdxRichEditUsedParagraphFormattingOption;
      TdxParagraphFormattingInfo info;
      info.SetAlignment(static_cast<TdxRichEditParagraphAlignment>(Pick(0, 3)));
      info.SetLeftIndent(Pick(0, 3) * 360);
      TdxParagraphFormattingOptions options;
      options.SetValue(TOption::UseAlignment, Pick(0, 1) == 1);
      options.SetValue(TOption::UseLeftIndent, Pick(0, 1) == 1);
      TdxParagraphPropertiesModifier modifier(TdxMergedParagraphProperties(info, options));
      if (End() > 0) Table().ApplyParagraphFormatting(Pick(0, End() - 1), Pick(1, 20), modifier);
    } else if (AKind == 146) {
      // The font dialog's change of a range: bold and italic when used, split and joined runs.
      using TOption = TdxRichEditUsedCharacterFormattingOption;
      TdxCharacterFormattingInfo info;
      info.SetFontBold(Pick(0, 1) == 1);
      info.SetFontItalic(Pick(0, 1) == 1);
      TdxCharacterFormattingOptions options;
      options.SetValue(TOption::UseFontBold, Pick(0, 2) > 0);
      options.SetValue(TOption::UseFontItalic, Pick(0, 1) == 1);
      TdxFontPropertiesModifier modifier(TdxMergedCharacterProperties(info, options));
      if (End() > 0) Table().ApplyCharacterFormatting(Pick(0, End() - 1), Pick(1, 8), modifier);
    } else if (AKind == 147) {
      // Headers or footers of a random section: added, removed, unlinked (a copy, which the
      // sections after follow) or linked again, to either side; one command, one step.
      TdxSection& section = *Model.GetSection(Pick(0, Model.Sections()->Count() - 1));
      const auto type = static_cast<TdxRichEditHeaderFooterType>(Pick(0, 2));
      const int32_t how = Pick(0, 5);
      TdxSectionHeadersFootersBase& parts =
          Pick(0, 2) > 0 ? static_cast<TdxSectionHeadersFootersBase&>(*section.Headers())
                         : *section.Footers();
      TdxHistoryTransaction::Run(Model.History(), [&] {
        if (how == 0)
          parts.Add(type);
        else if (how == 1)
          parts.Remove(type);
        else if (how == 2)
          parts.UnlinkFromPrevious(type);
        else if (how == 3)
          parts.LinkToPrevious(type);
        else if (how == 4)
          parts.UnlinkFromNext(type);
        else
          parts.LinkToNext(type);
      });
    } else if (AKind == 148 && Model.Sections()->Count() > 2 && Pick(0, 1) == 0) {
      // Page setup of the sections a range touches, or, from a header being edited, of the
      // section the header belongs to; once there are sections enough to tell them apart.
      TdxSectionPageOrientationLandscapeModifier landscape(Pick(0, 1) == 1);
      TdxSection& section = *Model.GetSection(Pick(0, Model.Sections()->Count() - 1));
      TdxSectionHeader* header = section.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd);
      if (header && Pick(0, 1) == 0)
        header->PieceTable()->ApplySectionFormatting(0, 1, landscape);
      else
        Model.ApplySectionFormatting(Pick(0, End()), Pick(1, 12), landscape);
    } else {
      Model.InsertSection(Pick(0, End()));
    }
  }

  // Pictures and custom objects at any place, inside fields too, with scales of their own.
  void InsertInlineObject() {
    const int32_t at = Pick(0, End());
    const float scale = static_cast<float>(Pick(1, 4) * 25);
    if (Pick(0, 2) == 0)
      Table().InsertInlineCustomObject(at, std::make_shared<TdxRandomEditCustomObject>(), scale, 100);
    else
      Table().InsertInlinePicture(at, *FPictures[static_cast<size_t>(Pick(0, 1))], 100, scale);
  }

  TdxField* AnyField() {
    TdxFieldCollectionBase& fields = Table().Fields();
    return fields.Count() == 0 ? nullptr : fields[Pick(0, fields.Count() - 1)];
  }

  void EditFields(int32_t AKind) {
    if (AKind < 107) {
      Table().CreateField(Pick(0, End()), Pick(0, 5));
    } else if (AKind < 110) {
      const int32_t start = Pick(0, End());
      Table().CreateFieldWithResult(start, start + Pick(0, 4), Pick(0, 4));
    } else if (AKind < 115) {
      TdxHyperlinkInfo info;
      info.SetNavigateUri(u"http://h/" + Letters());
      Table().CreateHyperlink(Pick(0, End()), Pick(0, 5), info);
    } else if (AKind < 118) {
      TdxField* field = AnyField();
      if (!field) return;
      if (Pick(0, 1) == 0) return Table().DeleteFieldWithoutResult(field);
      Table().IsHyperlinkField(field) ? Table().DeleteHyperlink(field) : Table().RemoveField(field);
    } else if (TdxField* field = AnyField()) {
      Table().ToggleFieldCodes(field);
    }
  }

  void RecordState(int32_t ABefore) { RecordUndoStepState(Model, FStates, ABefore, Snapshot()); }
  void CheckState() { CheckUndoStepState(Model, FStates, Snapshot()); }

  // The sections cover the paragraphs one after another, and every section but the last ends with
  // a section mark; no other paragraph does.
  void CheckSections() {
    const TdxSectionCollection& sections = *Model.Sections();
    int32_t next = 0;
    for (int32_t i = 0; i < sections.Count(); ++i) {
      const TdxCustomSection& section = *sections.GetItem(i);
      ASSERT_EQ(section.FirstParagraphIndex(), next) << "section " << i;
      ASSERT_GE(section.LastParagraphIndex(), section.FirstParagraphIndex()) << "section " << i;
      next = section.LastParagraphIndex() + 1;
      // A section knows its place and its neighbours after any insertion, removal and undo.
      ASSERT_EQ(sections.IndexOf(&section), i);
      ASSERT_EQ(Model.GetSection(i)->Previous(), i > 0 ? Model.GetSection(i - 1) : nullptr);
      ASSERT_EQ(Model.GetSection(i)->Next(), i + 1 < sections.Count() ? Model.GetSection(i + 1) : nullptr);
    }
    ASSERT_EQ(next, Table().Paragraphs()->Count());
    MostSections = std::max(MostSections, sections.Count());
    for (int32_t p = 0; p < Table().Paragraphs()->Count(); ++p) {
      const bool sectionMark = dynamic_cast<const TdxSectionRun*>(Table().Runs()->GetItem(
                                   Table().Paragraphs()->GetItem(p)->LastRunIndex())) != nullptr;
      const int32_t section = Model.LookupSectionIndexByParagraphIndex(p);
      const bool endsSection =
          section + 1 < sections.Count() && sections.GetItem(section)->LastParagraphIndex() == p;
      ASSERT_EQ(sectionMark, endsSection) << "paragraph " << p;
    }
  }

  void CheckBound(const TdxDocumentModelPosition& APos, const char* AWhat) {
    SCOPED_TRACE(AWhat);
    ASSERT_GE(APos.LogPosition(), 0);
    ASSERT_LE(APos.LogPosition(), End());
    const TdxDocumentModelPosition expected =
        TdxDocumentModelPosition::LogPositionToModelPosition(&Table(), APos.LogPosition());
    EXPECT_EQ(APos.ParagraphIndex(), expected.ParagraphIndex()) << "at " << APos.LogPosition();
    EXPECT_EQ(APos.RunIndex(), expected.RunIndex()) << "at " << APos.LogPosition();
    EXPECT_EQ(APos.RunStartLogPosition(), expected.RunStartLogPosition()) << "at " << APos.LogPosition();
  }

  void CheckInvariants() {
    ExpectConsistent(Table());
    if (::testing::Test::HasFatalFailure()) return;
    // The cached merged formatting of every paragraph is what merging its properties gives now.
    for (int32_t i = 0; i < Table().Paragraphs()->Count(); ++i) {
      TdxParagraph& paragraph = *Table().Paragraphs()->GetItem(i);
      const std::unique_ptr<TdxMergedParagraphProperties> merged = paragraph.GetMergedParagraphProperties();
      const TdxParagraphFormattingInfo& fresh = merged->Info();
      ASSERT_EQ(paragraph.LeftIndent(), fresh.LeftIndent()) << "paragraph " << i;
      ASSERT_EQ(paragraph.FirstLineIndent(), fresh.FirstLineIndent()) << "paragraph " << i;
      ASSERT_EQ(paragraph.Alignment(), fresh.Alignment()) << "paragraph " << i;
    }
    CheckSections();
    if (::testing::Test::HasFatalFailure()) return;
    const TdxBookmarkCollection& bookmarks = *Table().Bookmarks();
    for (int32_t i = 0; i < bookmarks.Count(); ++i) {
      CheckBound(bookmarks.GetItem(i)->Interval().Start(), "bookmark start");
      CheckBound(bookmarks.GetItem(i)->Interval().End(), "bookmark end");
      ASSERT_LE(bookmarks.GetItem(i)->Start(), bookmarks.GetItem(i)->End());
    }
    // Both collections stay in order by start, then end: their sorted inserts and the undo
    // steps that find their items rely on it.
    for (const TdxBookmarkBaseCollection* collection :
         {static_cast<const TdxBookmarkBaseCollection*>(&bookmarks),
          static_cast<const TdxBookmarkBaseCollection*>(Table().RangePermissions())})
      for (int32_t i = 1; i < collection->Count(); ++i) {
        const TdxBookmarkBase& previous = *collection->GetItem(i - 1);
        const TdxBookmarkBase& item = *collection->GetItem(i);
        ASSERT_TRUE(previous.Start() < item.Start() ||
                    (previous.Start() == item.Start() && previous.End() <= item.End()))
            << "items " << i - 1 << " and " << i << ": " << previous.Start() << "-" << previous.End()
            << " before " << item.Start() << "-" << item.End();
      }
    ExpectFieldsConsistent(Table());
    if (::testing::Test::HasFatalFailure()) return;
    const TdxRangePermissionCollection& permissions = *Table().RangePermissions();
    for (int32_t i = 0; i < permissions.Count(); ++i) {
      const TdxRangePermission& permission = *permissions.GetItem(i);
      CheckBound(permission.Interval().Start(), "permission start");
      CheckBound(permission.Interval().End(), "permission end");
      // Ranges of one user never overlap. A deletion can leave two of them empty at one place;
      // text typed there then goes into both alike.
      for (int32_t k = i + 1; k < permissions.Count(); ++k) {
        const TdxRangePermission& other = *permissions.GetItem(k);
        if (other.UserName() != permission.UserName() || other.Length() == 0 || permission.Length() == 0)
          continue;
        if (other.Start() == permission.Start() && other.End() == permission.End()) continue;
        EXPECT_FALSE(permission.IntersectsWithExcludingBounds(&other))
            << platform::ToUtf8(permission.UserName()) << " " << permission.Start() << "-" << permission.End()
            << " and " << other.Start() << "-" << other.End();
      }
    }
  }

  std::string Snapshot() {
    std::string result = RunTexts(Table()) + "\n" + FieldsSnapshot(Table());
    // The own list and level of every paragraph.
    for (int32_t i = 0; i < Table().Paragraphs()->Count(); ++i) {
      const TdxParagraph& paragraph = *Table().Paragraphs()->GetItem(i);
      result += std::to_string(paragraph.NumberingListIndex()) + ":" +
                std::to_string(paragraph.TdxSimpleParagraph::GetListLevelIndex()) + " ";
    }
    result += "\n";
    for (int32_t i = 0; i < Table().Paragraphs()->Count(); ++i)
      result += std::to_string(Table().Paragraphs()->GetItem(i)->ParagraphStyleIndex()) + " ";
    for (int32_t i = 0; i < Model.Sections()->Count(); ++i)
      result += "[" + std::to_string(Model.Sections()->GetItem(i)->FirstParagraphIndex()) + "-" +
                std::to_string(Model.Sections()->GetItem(i)->LastParagraphIndex()) + "]";
    for (int32_t i = 0; i < Model.Sections()->Count(); ++i) {
      TdxSection& section = *Model.GetSection(i);
      for (int32_t type = 0; type < 3; ++type) {
        const auto kind = static_cast<TdxRichEditHeaderFooterType>(type);
        result += std::to_string(section.Headers()->GetObjectIndex(kind)) + "/" +
                  std::to_string(section.Footers()->GetObjectIndex(kind)) + (type == 2 ? ";" : ",");
      }
      result += std::to_string(section.Page()->Width()) + (section.Page()->Landscape() ? "L " : "P ");
    }
    result += "\n";
    // The alignment and left indent of every paragraph; a list paragraph's indent comes from its
    // list level, so it follows undo and redo of the list as well as of the paragraph.
    for (int32_t i = 0; i < Table().Paragraphs()->Count(); ++i) {
      TdxParagraph& paragraph = *Table().Paragraphs()->GetItem(i);
      result += std::to_string(static_cast<int>(paragraph.Alignment())) + "/" +
                std::to_string(paragraph.LeftIndent()) + " ";
    }
    result += "\n";
    // The kind of every run that is more than text, with a note's index.
    for (int32_t i = 0; i < Table().Runs()->Count(); ++i) {
      const TdxTextRunBase* run = Table().Runs()->GetItem(i);
      if (const auto* note = dynamic_cast<const TdxFootNoteRunBase*>(run))
        result += (dynamic_cast<const TdxEndNoteRun*>(run) ? "E" : "F") + std::to_string(note->NoteIndex());
      else if (dynamic_cast<const TdxLayoutDependentTextRun*>(run))
        result += "L";
      else if (dynamic_cast<const TdxFieldSymbolRun*>(run))
        result += "S";
      else if (dynamic_cast<const TdxFloatingObjectAnchorRun*>(run))
        result += "A";
      else if (dynamic_cast<const TdxSectionRun*>(run))
        result += "X";
      else if (const auto* picture = dynamic_cast<const TdxInlinePictureRun*>(run))
        result += "P" + std::to_string(picture->Image()->CalculateCrc32() % 1000) + "@" +
                  std::to_string(static_cast<int32_t>(picture->ScaleY()));
      else if (const auto* object = dynamic_cast<const TdxInlineCustomObjectRun*>(run))
        result += "O@" + std::to_string(static_cast<int32_t>(object->ScaleX()));
      else
        result += ".";
    }
    result += "\n";
    // Which characters are bold.
    for (int32_t i = 0; i < Table().Runs()->Count(); ++i) {
      TdxTextRunBase& run = *Table().Runs()->GetItem(i);
      result += std::string(static_cast<size_t>(run.Length()),
                            run.FontBold() ? (run.FontItalic() ? 'B' : 'b') : (run.FontItalic() ? 'i' : '-'));
    }
    result += "\n";
    // The character style of every character.
    for (int32_t i = 0; i < Table().Runs()->Count(); ++i) {
      const TdxTextRunBase& run = *Table().Runs()->GetItem(i);
      result +=
          std::string(static_cast<size_t>(run.Length()), static_cast<char>('0' + run.CharacterStyleIndex()));
    }
    result += "\n";
    const TdxBookmarkCollection& bookmarks = *Table().Bookmarks();
    for (int32_t i = 0; i < bookmarks.Count(); ++i)
      result += platform::ToUtf8(bookmarks.GetItem(i)->Name()) + "[" +
                std::to_string(bookmarks.GetItem(i)->Start()) + "," +
                std::to_string(bookmarks.GetItem(i)->End()) + "]";
    std::vector<std::string> permissions;
    for (int32_t i = 0; i < Table().RangePermissions()->Count(); ++i) {
      const TdxRangePermission& permission = *Table().RangePermissions()->GetItem(i);
      permissions.push_back(platform::ToUtf8(permission.UserName()) + "[" +
                            std::to_string(permission.Start()) + "," + std::to_string(permission.End()) +
                            "]");
    }
    std::sort(permissions.begin(), permissions.end());
    result += "\n";
    for (const std::string& permission : permissions) result += permission;
    return result;
  }

  std::mt19937 FRandom;
  std::vector<std::unique_ptr<TdxOfficeImage>> FPictures;
  std::vector<std::string> FStates;  // the state at each undo step, the first before any edit
  int32_t FTypingAt = -1;
  int32_t FEmphasis = -1;
  int32_t FQuote = -1;
};

// A paragraph split off a list paragraph starts with the list paragraph's formatting but not yet
// with its list; the indent it reads must be its own, not the one cached for the list paragraph.
TEST(TdxPieceTableRandomEdits, ASplitParagraphReadsItsOwnIndentNotTheListParagraphs) {
  const std::function<void(TdxDocumentModel&, TdxPieceTable&)> edits[] = {
      [](TdxDocumentModel&, TdxPieceTable& ATable) { ATable.InsertParagraph(2); },
      [](TdxDocumentModel&, TdxPieceTable& ATable) { ATable.InsertParagraphs(2, 2); },
      [](TdxDocumentModel&, TdxPieceTable& ATable) { ATable.InsertPlainText(2, u"x\ry"); },
      [](TdxDocumentModel& AModel, TdxPieceTable&) { AModel.InsertSection(2); },
      [](TdxDocumentModel&, TdxPieceTable& ATable) { ATable.InsertParagraph(0); },
  };
  for (size_t e = 0; e < std::size(edits); ++e) {
    SCOPED_TRACE("edit " + std::to_string(e));
    TdxDocumentModel model;
    auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    table.InsertText(0, u"abcd\refgh");
    TdxDefaultNumberingListHelper::InsertNumberingLists(&model, *model.UnitConverter(), 720);
    model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&model, 0));
    table.AddNumberingListToParagraph(*table.Paragraphs()->GetItem(0), 0, 1);
    model.History()->Clear();
    const auto indents = [&] {
      std::vector<int32_t> result;
      for (int32_t i = 0; i < table.Paragraphs()->Count(); ++i) {
        TdxParagraph& paragraph = *table.Paragraphs()->GetItem(i);
        const std::unique_ptr<TdxMergedParagraphProperties> merged = paragraph.GetMergedParagraphProperties();
        EXPECT_EQ(paragraph.LeftIndent(), merged->Info().LeftIndent()) << "paragraph " << i;
        result.push_back(paragraph.LeftIndent());
      }
      return result;
    };
    const std::vector<int32_t> before = indents();
    ASSERT_GT(before[0], 0);  // the list level gives the first paragraph its indent
    edits[e](model, table);
    const std::vector<int32_t> after = indents();
    model.Undo();
    EXPECT_EQ(indents(), before);
    model.Redo();
    EXPECT_EQ(indents(), after);
  }
}

TEST(TdxPieceTableRandomEdits, BookmarksAndPermissionsFollowEveryEditAndEveryUndo) {
  // 57 replaced a stretch whose deletion took the document's end back past the stretch's start.
  std::vector<uint32_t> seeds = RandomSeedRange(1, 12);
  seeds.push_back(57);
  ForEachRandomSeed(seeds, [](uint32_t ASeed) {
    TdxPieceTableRandomEditRun run(ASeed, ASeed % 2 == 0);
    run.Run(400);
    // The run must have split the text into sections, or their edits went untested; a seed the
    // environment chose need not reach the figure of the fixed ones.
    if (RandomRunSeedsAreFixed()) {
      EXPECT_GT(run.MostSections, 2);
    }
  });
}

}  // namespace
