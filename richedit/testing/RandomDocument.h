#pragma once

// Random documents for the round trips of the word processor's formats, and the description of a
// document that a write and a read must keep: text with its breaks, paragraph and character
// formatting, sections with their break types, frames, tables with their grids, lists with their
// definitions, fields with their results and bookmarks. Each format's tests save a random
// document, read it back and compare the two descriptions.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/utils/UnitConverter.h"

namespace randomdocument {

// Seeds a random-document test runs: a fixed few in CI; RANDOM_DOCUMENT_SEEDS=N runs seeds 1 to N,
// RANDOM_DOCUMENT_SEED=S seed S alone.
inline std::vector<uint32_t> Seeds(uint32_t ADefaultCount) {
  if (const char* one = std::getenv("RANDOM_DOCUMENT_SEED")) return {static_cast<uint32_t>(std::atoi(one))};
  uint32_t count = ADefaultCount;
  if (const char* many = std::getenv("RANDOM_DOCUMENT_SEEDS")) count = static_cast<uint32_t>(std::atoi(many));
  std::vector<uint32_t> seeds;
  for (uint32_t seed = 1; seed <= count; ++seed) seeds.push_back(seed);
  return seeds;
}

class TRandomDocumentBuilder {
 public:
  explicit TRandomDocumentBuilder(uint32_t ASeed) : FRandom(ASeed) {}

  void Build(TdxDocumentModel& AModel) {
    FModel = &AModel;
    FMain = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
    const int32_t count = Pick(6, 14);
    // The paragraphs that a table takes, chosen first so that no break or frame goes there.
    FTableFirst = Chance(2) ? Pick(1, count - 3) : -1;
    FTableRows = Pick(1, 2);
    FTableColumns = Pick(1, 3);
    // The last paragraph of the document stays outside: a table never ends the text.
    if (FTableFirst + FTableRows * FTableColumns >= count) FTableFirst = -1;
    for (int32_t p = 0; p < count; ++p) {
      if (p > 0) FMain->InsertParagraph(FMain->DocumentEndLogPosition());
      AddRuns(p);
    }
    FormatParagraphs();
    AddLists();
    AddFields();
    AddBookmarks();
    AddFrames();
    AddTable();
    AddSections();
  }

 private:
  int32_t Pick(int32_t AMin, int32_t AMax) {
    return std::uniform_int_distribution<int32_t>(AMin, AMax)(FRandom);
  }
  bool Chance(int32_t AOneIn) { return Pick(1, AOneIn) == 1; }
  // Lengths are multiples of a tenth of an inch, which twips and the model's units both hold
  // exactly, so that a write in twips and a read give the same value.
  int32_t Twips(int32_t AValue) const { return FModel->UnitConverter()->TwipsToModelUnits(AValue); }
  bool InTable(int32_t AParagraph) const {
    return FTableFirst >= 0 && AParagraph >= FTableFirst &&
           AParagraph < FTableFirst + FTableRows * FTableColumns;
  }
  TdxParagraph& Paragraph(int32_t AIndex) { return *FMain->Paragraphs()->GetItem(AIndex); }

  void AddRuns(int32_t AParagraph) {
    static const char16_t* const words[] = {u"alpha", u"beta ", u"\u0416\u0443\u043A", u"x y", u"Zeta"};
    static const char16_t* const fonts[] = {u"Arial", u"Times New Roman", u"Courier New"};
    const int32_t runs = Pick(1, 3);
    for (int32_t r = 0; r < runs; ++r) {
      String text = words[Pick(0, 4)];
      // Breaks stand inside the text of a paragraph, never in a table.
      if (!InTable(AParagraph) && Chance(4)) {
        static const Char breaks[] = {0x000B, 0x000C, 0x000E};
        text += breaks[Pick(0, 2)];
        text += words[Pick(0, 4)];
      }
      const int32_t at = FMain->DocumentEndLogPosition();
      FMain->InsertText(at, text);
      FModel->ResetMerging();
      for (int32_t i = 0; i < FMain->Runs()->Count(); ++i) {
        TdxTextRunBase* run = FMain->Runs()->GetItem(i);
        if (FMain->GetRunLogPosition(i) < at || dynamic_cast<TdxParagraphRun*>(run) != nullptr) continue;
        TdxCharacterProperties& chars = *run->CharacterProperties();
        if (Chance(3)) chars.SetFontBold(true);
        if (Chance(4)) chars.SetFontItalic(true);
        if (Chance(3)) chars.SetDoubleFontSize(Pick(0, 2) * 4 + 20);
        if (Chance(3)) chars.SetFontName(fonts[Pick(0, 2)]);
        if (Chance(4)) chars.SetForeColor(0xFFC00000u);
      }
    }
  }

  void FormatParagraphs() {
    using A = TdxRichEditParagraphAlignment;
    static const A alignments[] = {A::Left, A::Center, A::Right, A::Justify};
    for (int32_t p = 0; p < FMain->Paragraphs()->Count(); ++p) {
      TdxParagraphProperties& properties = *Paragraph(p).ParagraphProperties();
      if (Chance(2)) properties.SetAlignment(alignments[Pick(0, 3)]);
      if (Chance(3)) properties.SetLeftIndent(Twips(720));
      if (Chance(3)) properties.SetSpacingBefore(Twips(120));
    }
  }

  // Lists with identifiers of both signs (files give any 32-bit word); bullets and numbers.
  void AddLists() {
    static const int32_t ids[] = {-2, -7, 5, 123456, -2000000000};
    const int32_t lists = Pick(0, 2);
    for (int32_t l = 0; l < lists; ++l) {
      auto abstract = std::make_unique<TdxAbstractNumberingList>(FModel);
      const bool bullets = Chance(2);
      for (int32_t level = 0; level < 9; ++level) {
        auto& item = *static_cast<TdxListLevel*>(abstract->OwnLevels().GetItem(level));
        item.ListLevelProperties()->SetFormat(bullets ? TdxRichEditNumberingFormat::Bullet
                                                      : TdxRichEditNumberingFormat::Decimal);
        item.ListLevelProperties()->SetDisplayFormatString(
            bullets ? String(u"\u00B7") : u"%" + platform::IntToStr(level) + u":s.");
        item.ListLevelProperties()->SetStart(1);
        item.ParagraphProperties()->SetLeftIndent(Twips(360 * (level + 1)));
        if (bullets) item.CharacterProperties()->SetFontName(u"Symbol");
      }
      abstract->SetId(ids[Pick(0, 4)] + l);
      FModel->AddAbstractNumberingListUsingHistory(std::move(abstract));
      FModel->AddNumberingListUsingHistory(
          std::make_unique<TdxNumberingList>(FModel, FModel->AbstractNumberingLists()->Count() - 1));
      const int32_t list = FModel->NumberingLists()->Count() - 1;
      const int32_t members = Pick(1, 3);
      for (int32_t m = 0; m < members; ++m) {
        const int32_t p = Pick(0, FMain->Paragraphs()->Count() - 1);
        if (InTable(p) || Paragraph(p).IsInList()) continue;
        FMain->AddParagraphToList(p, list, Pick(0, 1));
        FListed.push_back(p);
      }
    }
  }

  // Fields whose results are what the file was saved with: locked or not.
  void AddFields() {
    static const char16_t* const codes[] = {u" PAGE ", u" AUTHOR ", u" DOCPROPERTY Title "};
    static const char16_t* const results[] = {u"1", u"Ann", u"Report"};
    const int32_t fields = Pick(0, 2);
    for (int32_t f = 0; f < fields; ++f) {
      const int32_t p = Pick(0, FMain->Paragraphs()->Count() - 1);
      const int32_t kind = Pick(0, 2);
      const String code = codes[kind], result = results[kind];
      // At the end of the paragraph's text, so that no field crosses another.
      const int32_t at = Paragraph(p).EndLogPosition();
      FMain->InsertText(at, code + result);
      TdxField* field = FMain->CreateFieldWithResult(at, at + static_cast<int32_t>(code.size()),
                                                     static_cast<int32_t>(result.size()));
      field->SetIsCodeView(false);
      if (Chance(2)) field->SetLocked(true);
    }
  }

  void AddBookmarks() {
    const int32_t bookmarks = Pick(0, 2);
    for (int32_t b = 0; b < bookmarks; ++b) {
      const int32_t p = Pick(0, FMain->Paragraphs()->Count() - 1);
      const TdxParagraph& paragraph = Paragraph(p);
      const int32_t length = std::min(2, paragraph.Length() - 1);
      FMain->CreateBookmark(paragraph.LogPosition(), length, u"mark" + platform::IntToStr(b));
    }
  }

  // Frames on paragraphs outside tables and lists, with what both formats carry: anchors,
  // distances, a width, a height with its rule and a wrap.
  void AddFrames() {
    using H = TdxParagraphFrameHorizontalPositionType;
    using V = TdxParagraphFrameVerticalPositionType;
    using W = TdxParagraphFrameTextWrapType;
    static const H horizontal[] = {H::Page, H::Column, H::Margin};
    static const V vertical[] = {V::Page, V::Paragraph, V::Margin};
    static const W wraps[] = {W::Around, W::NotBeside, W::None, W::Through, W::Tight};
    const int32_t frames = Pick(0, 2);
    for (int32_t f = 0; f < frames; ++f) {
      const int32_t p = Pick(0, FMain->Paragraphs()->Count() - 1);
      if (InTable(p) || Paragraph(p).IsInList() || Paragraph(p).FrameProperties() != nullptr) continue;
      TdxParagraph& paragraph = Paragraph(p);
      paragraph.CreateFrameProperties();
      TdxFrameProperties& frame = *paragraph.FrameProperties();
      frame.SetHorizontalPositionType(horizontal[Pick(0, 2)]);
      frame.SetVerticalPositionType(vertical[Pick(0, 2)]);
      frame.SetX(Twips(Pick(0, 20) * 144));
      frame.SetY(Twips(Pick(0, 20) * 144));
      frame.SetWidth(Twips(Pick(2, 20) * 144));
      if (Chance(2)) {
        frame.SetHeight(Twips(Pick(2, 10) * 144));
        frame.SetHorizontalRule(Chance(2) ? TdxParagraphFrameHorizontalRule::Exact
                                          : TdxParagraphFrameHorizontalRule::AtLeast);
      }
      frame.SetTextWrapType(wraps[Pick(0, 4)]);
    }
  }

  // A table over paragraphs, with cell widths of its own per column: its grid.
  void AddTable() {
    if (FTableFirst < 0) return;
    TdxTable* table = FMain->ConvertParagraphsToTable(FTableFirst, FTableRows, FTableColumns);
    if (table == nullptr) return;
    std::vector<int32_t> widths;
    for (int32_t c = 0; c < FTableColumns; ++c) widths.push_back(Pick(5, 20) * 144);
    for (TdxTableRow* row : *table->Rows())
      for (int32_t c = 0; c < row->Cells()->Count(); ++c) {
        TdxPreferredWidth& width = *row->Cells()->Items(c)->Properties()->PreferredWidth();
        width.SetType(TdxWidthUnitType::ModelUnits);
        width.SetValue(Twips(widths[static_cast<size_t>(c)]));
      }
  }

  // Section breaks after paragraphs outside the table, each section starting its own way.
  void AddSections() {
    using S = TdxRichEditSectionStartType;
    static const S starts[] = {S::NextPage, S::Continuous, S::OddPage, S::EvenPage, S::Column};
    const int32_t breaks = Pick(0, 3);
    for (int32_t b = 0; b < breaks; ++b) {
      const int32_t count = FMain->Paragraphs()->Count();
      const int32_t p = Pick(0, count - 2);
      if (InTable(p) || InTable(p + 1)) continue;
      if (FModel->LookupSectionIndexByParagraphIndex(p) != FModel->LookupSectionIndexByParagraphIndex(p + 1))
        continue;  // a break there already
      // A section break is a paragraph mark of its own: the paragraph's text ends there.
      FModel->InsertSection(Paragraph(p).EndLogPosition());
      // The new paragraph is empty; the paragraphs and the table after it moved on by one.
      if (FTableFirst > p) ++FTableFirst;
      TdxSection* section = FModel->GetSection(FModel->LookupSectionIndexByParagraphIndex(p + 1));
      section->GeneralSettings()->SetStartType(starts[Pick(0, 4)]);
      if (Chance(2)) section->Columns()->SetColumnCount(2);
    }
  }

  std::mt19937 FRandom;
  TdxDocumentModel* FModel = nullptr;  // not owned
  TdxPieceTable* FMain = nullptr;      // not owned
  int32_t FTableFirst = -1;
  int32_t FTableRows = 0;
  int32_t FTableColumns = 0;
  std::vector<int32_t> FListed;
};

// --- the description ---------------------------------------------------------------------------

inline std::string Utf8(const String& AText) { return platform::ToUtf8(AText); }

// What a write and a read keep of a document, line by line, in twips where lengths count.
inline std::vector<std::string> Describe(TdxDocumentModel& AModel) {
  std::vector<std::string> result;
  auto& main = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
  const TdxDocumentModelUnitConverter& units = *AModel.UnitConverter();
  auto twips = [&](int32_t AValue) { return std::to_string(units.ModelUnitsToTwips(AValue)); };
  // Lists by the order they are first met, each by its first two levels.
  std::map<int32_t, int32_t> listNumbers;
  for (int32_t p = 0; p < main.Paragraphs()->Count(); ++p) {
    TdxParagraph& paragraph = *main.Paragraphs()->GetItem(p);
    const TdxParagraphFormattingInfo& format = paragraph.MergedParagraphFormatting();
    std::string line = "P" + std::to_string(p) + " " + std::to_string(static_cast<int>(format.Alignment())) +
                       "/" + twips(format.LeftIndent()) + "/" + twips(format.SpacingBefore());
    if (paragraph.IsInList()) {
      const int32_t list = paragraph.GetNumberingListIndex();
      auto found = listNumbers.emplace(list, static_cast<int32_t>(listNumbers.size())).first;
      line += " list" + std::to_string(found->second) + ":" + std::to_string(paragraph.GetListLevelIndex());
      if (found->second + 1 == static_cast<int32_t>(listNumbers.size()) &&
          AModel.NumberingLists()->IsIndexValid(list)) {
        const TdxListLevelCollection& levels = AModel.NumberingLists()->GetItem(list)->Levels();
        for (int32_t level = 0; level < 2; ++level) {
          const TdxAbstractListLevel& item = *levels.GetItem(level);
          line += " [" + std::to_string(static_cast<int>(item.ListLevelProperties()->Format())) + " " +
                  Utf8(item.ListLevelProperties()->DisplayFormatString()) + " " +
                  std::to_string(item.ListLevelProperties()->Start()) + "]";
        }
      }
    }
    if (std::unique_ptr<TdxMergedFrameProperties> frame = paragraph.GetMergedFrameProperties()) {
      const TdxParagraphFrameFormattingInfo& f = frame->Info();
      line += " frame " + std::to_string(static_cast<int>(f.HorizontalPositionType())) + "," +
              std::to_string(static_cast<int>(f.VerticalPositionType())) + " " + twips(f.X()) + "," +
              twips(f.Y()) + " " + twips(f.Width()) + "x" +
              (f.HorizontalRule() == TdxParagraphFrameHorizontalRule::Auto ? std::string("auto")
                                                                           : twips(f.Height())) +
              " " + std::to_string(static_cast<int>(f.HorizontalRule())) + " wrap" +
              std::to_string(static_cast<int>(f.TextWrapType()));
    }
    result.push_back(line);
    std::string last;
    for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r) {
      auto& run = *static_cast<TdxTextRunBase*>(main.Runs()->GetItem(r));
      // A field's marks show nothing: their formatting is no one's to keep.
      if (dynamic_cast<TdxFieldCodeRunBase*>(&run) != nullptr ||
          dynamic_cast<TdxFieldResultEndRun*>(&run) != nullptr) {
        result.back() += Utf8(main.GetRunText(r));
        continue;
      }
      const TdxCharacterFormattingInfo& chars = run.MergedCharacterFormatting();
      const std::string signature = std::string(chars.FontBold() ? "b" : "") +
                                    (chars.FontItalic() ? "i" : "") + "/" +
                                    std::to_string(chars.DoubleFontSize()) + "/" + Utf8(chars.FontName()) +
                                    "/" + std::to_string(chars.ForeColor() & 0xFFFFFF);
      const std::string text = Utf8(main.GetRunText(r));
      if (signature == last && !result.empty())
        result.back() += text;
      else
        result.push_back("  {" + signature + "} " + text);
      last = signature;
    }
  }
  for (int32_t i = 0; i < AModel.Sections()->Count(); ++i) {
    const TdxSection& section = *AModel.GetSection(i);
    result.push_back("S " + std::to_string(section.FirstParagraphIndex()) + "-" +
                     std::to_string(section.LastParagraphIndex()) + " start" +
                     (i == 0 ? std::string("-")
                             : std::to_string(static_cast<int>(section.GeneralSettings()->StartType()))) +
                     " columns" + std::to_string(section.Columns()->ColumnCount()));
  }
  main.Tables()->ForEach([&](TdxTable* ATable) {
    std::string line = "T";
    for (const TdxTableRow* row : *ATable->Rows()) {
      line += " |";
      for (const TdxTableCell* cell : *row->Cells())
        line += " " + std::to_string(cell->StartParagraphIndex()) + "-" +
                std::to_string(cell->EndParagraphIndex()) + ":" + std::to_string(cell->ColumnSpan()) + "w" +
                (cell->PreferredWidth().Type() == TdxWidthUnitType::ModelUnits
                     ? twips(cell->PreferredWidth().Value())
                     : std::string("?"));
    }
    result.push_back(line);
  });
  auto runsText = [&](int32_t AFirst, int32_t ALast) {
    std::string text;
    for (int32_t r = AFirst; r <= ALast; ++r) text += Utf8(main.GetRunText(r));
    return text;
  };
  for (int32_t f = 0; f < main.Fields().Count(); ++f) {
    const TdxField& field = *main.Fields()[f];
    result.push_back("F " + runsText(field.Code().Start() + 1, field.Code().End() - 1) + "|" +
                     runsText(field.Result().Start(), field.Result().End() - 1) +
                     (field.Locked() ? " locked" : ""));
  }
  for (int32_t b = 0; b < main.Bookmarks()->Count(); ++b) {
    const TdxBookmark& bookmark = *main.Bookmarks()->GetItem(b);
    result.push_back("B " + Utf8(bookmark.Name()) + " " + std::to_string(bookmark.Start()) + "-" +
                     std::to_string(bookmark.End()));
  }
  return result;
}

// The same as one text of lines, which a failed comparison shows as a difference.
inline std::string DescribeText(TdxDocumentModel& AModel) {
  std::string result;
  for (const std::string& line : Describe(AModel)) result += line + "\n";
  return result;
}

}  // namespace randomdocument
