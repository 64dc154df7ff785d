#include "spreadsheet/view/SpreadSheetClipboard.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "platform/text/CodePages.h"
#include "platform/ui/Clipboard.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/FormatTexts.h"
#include "spreadsheet/formats/HtmlTableText.h"
#include "spreadsheet/formats/PackedFormat.h"
#include "spreadsheet/formats/TextFormatHtml.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SheetViewTexts.h"
#include "spreadsheet/view/SpreadSheetAutoFill.h"
#include "spreadsheet/view/SpreadSheetClipboardSnapshot.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetImageClipboardFormat.h"
#include "spreadsheet/view/SpreadSheetNativeClipboardFormats.h"

namespace {

// Our own mark beside every copy: the clipboard still holds this process's latest copy only
// while it carries the stamp written last, so a cut is completed only for that data.
constexpr const char* CClipboardStampType = "application/x-sheet-copy-stamp";

platform::Clipboard* GClipboard = nullptr;
platform::ClipboardBytes GLastStamp;
// Far below what a desktop's memory holds, far above any text a person copies on purpose.
int64_t GMaxMadeFormatSize = int64_t{512} << 20;

// The cut waiting for its paste: the workbook whose cells it marked (compared, never followed:
// the workbook may be gone), that workbook's data serial at the cut, and the stamp of the cut's
// own data. An edit of the workbook in between gives the mark up: the cells may stand elsewhere
// now, so the paste no longer moves them.
const TdxCustomSpreadSheet* GCutBook = nullptr;
uint64_t GCutSerial = 0;
platform::ClipboardBytes GCutStamp;

platform::Clipboard& ProcessClipboard() {
  static platform::MemoryClipboard clipboard;
  return clipboard;
}

platform::ClipboardBytes NewStamp() {
  static std::atomic<uint64_t> counter{0};
  const std::string text = std::to_string(static_cast<long long>(getpid())) + ":" + std::to_string(++counter);
  return platform::ClipboardBytes(text.begin(), text.end());
}

// Closes the clipboard bracket on every way out.
class TClipboardOpenScope {
 public:
  explicit TClipboardOpenScope(platform::Clipboard& AClipboard) : FClipboard(AClipboard) {
    FClipboard.Open();
  }
  ~TClipboardOpenScope() { Close(); }
  // Publishes what the bracket wrote, before the readers are told.
  void Close() {
    if (FOpen) FClipboard.Close();
    FOpen = false;
  }
  TClipboardOpenScope(const TClipboardOpenScope&) = delete;
  TClipboardOpenScope& operator=(const TClipboardOpenScope&) = delete;

 private:
  platform::Clipboard& FClipboard;
  bool FOpen = true;
};

// The memory a format's data is written to, which refuses to grow past the largest size a format
// may take and says so, naming the format.
class TBoundedClipboardStream : public platform::MemoryStream {
 public:
  explicit TBoundedClipboardStream(String AFormat) : FFormat(std::move(AFormat)) {}
  int64_t Write(const void* ABuffer, int64_t ACount) override {
    const int64_t limit = TdxSpreadSheetTableViewClipboardHelper::MaxMadeFormatSize();
    if (ACount > limit - Position())
      throw EdxSpreadSheetError(
          platform::Format(platform::GetResourceString(sdxErrorClipboardFormatTooLarge),
                           {static_cast<int32_t>(std::max<int64_t>(limit >> 20, 1)), FFormat}));
    return MemoryStream::Write(ABuffer, ACount);
  }

 private:
  String FFormat;
};

// The bytes of a format made on request, from the copy's snapshot: the workbook is never read
// again, so neither an edit (of values, names, styles, sizes or settings) nor its close changes
// what another program gets.
platform::ClipboardBytes MakeFromSnapshot(const TdxSpreadSheetClipboardSnapshot& ASnapshot,
                                          const TdxSpreadSheetCustomClipboardFormat& AFormat) {
  TdxSpreadSheetClipboardDataRef data = AFormat.BuildFromSnapshot(ASnapshot);
  return data ? AFormat.SaveToBytes(*data) : platform::ClipboardBytes();
}

// The CSV writer limited to one area of one sheet.
class TdxSpreadSheetTextClipboardFormatDataWriter : public TdxSpreadSheetCSVWriter {
 public:
  TdxSpreadSheetTextClipboardFormatDataWriter(TdxSpreadSheetTableView* AView, const TRect& AArea,
                                              platform::Stream& AStream)
      : TdxSpreadSheetCSVWriter(AView->SpreadSheet(), AStream), FArea(AArea), FView(AView) {}

 protected:
  void WriteContent() override { WriteTableView(FView, FArea); }

 private:
  TRect FArea;
  TdxSpreadSheetTableView* FView;
};

class TdxSpreadSheetHTMLClipboardFormatDataWriter : public TdxSpreadSheetHTMLFormatWriter {
 public:
  // The whole rectangle copied, every row with every column, so that another program's table is
  // as wide and as tall as the range; whole rows or columns end at AUsedArea's right or bottom.
  // A range of more rows than a document's table takes keeps its rows ending at their last cells:
  // a span of blanks a row would make the HTML of a whole sheet tens of megabytes.
  TdxSpreadSheetHTMLClipboardFormatDataWriter(TdxSpreadSheetTableView* AView, const TRect& AArea,
                                              const TRect& AUsedArea, platform::Stream& AStream)
      : TdxSpreadSheetHTMLFormatWriter(AView->SpreadSheet(), AStream), FArea(AArea), FView(AView) {
    if (FArea.Right >= dxSpreadSheetMaxColumnIndex) FArea.Right = std::min(FArea.Right, AUsedArea.Right);
    if (FArea.Bottom >= dxSpreadSheetMaxRowIndex) FArea.Bottom = std::min(FArea.Bottom, AUsedArea.Bottom);
    constexpr int64_t kMaxWholeRows = 65536;
    SetWriteWholeArea(int64_t{FArea.Bottom} - FArea.Top < kMaxWholeRows);
  }

 protected:
  void WriteContent() override {
    if (dxSpreadSheetIsValidArea(FArea)) WriteTableView(FView, FArea);
  }

 private:
  TRect FArea;
  TdxSpreadSheetTableView* FView;
};

void SetupTextClipboardSettings(TdxSpreadSheetCSVFormatSettings& ASettings) {
  ASettings.SetEncoding(platform::text::CP_UTF16LE);
  ASettings.SetValueSeparator(u'\t');
  ASettings.SetQuote(u'"');
  ASettings.Export().QuoteStringValues = false;
  ASettings.Export().UseDisplayValues = true;
}

// Counts the rows and columns a text fills, so that a protected sheet can be checked before any
// cell changes.
class TdxSpreadSheetTextClipboardMeasuringParser : public TdxSpreadSheetCSVCustomParser {
 public:
  int32_t Rows = 0;
  int32_t Columns = 0;

 protected:
  void DoRowBegin() override {
    TdxSpreadSheetCSVCustomParser::DoRowBegin();
    FColumn = 0;
  }
  void DoValue(const String& AText, bool /*AQuoted*/) override {
    if (FColumn < INT32_MAX) ++FColumn;
    if (AText.empty()) return;
    Rows = FRow + 1;
    Columns = std::max(Columns, FColumn);
  }
  void DoRowEnd() override {
    TdxSpreadSheetCSVCustomParser::DoRowEnd();
    if (FRow < INT32_MAX) ++FRow;
  }

 private:
  int32_t FRow = 0;
  int32_t FColumn = 0;
};

String BytesToUtf16LE(const std::vector<uint8_t>& ABytes) {
  String text(ABytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<Char>(ABytes[2 * i] | (ABytes[2 * i + 1] << 8));
  return text;
}

// A defined name's reference before and after the cut cells it reads moved to another sheet.
class TdxSpreadSheetHistoryMovedNameCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TdxSpreadSheetHistoryMovedNameCommand(TdxSpreadSheetDefinedName* AName, String AOld, String ANew)
      : FNames(AName->Names()),
        FCaption(AName->Caption()),
        FScope(AName->Scope()),
        FOld(std::move(AOld)),
        FNew(std::move(ANew)) {}
  void Undo() override { Apply(FOld); }
  void Redo() override { Apply(FNew); }
  void Apply(const String& AText) {
    if (TdxSpreadSheetDefinedName* name = FNames->GetItemByName(FCaption, FScope)) name->SetReference(AText);
  }

 private:
  TdxSpreadSheetDefinedNames* FNames;  // not owned
  String FCaption;
  TdxSpreadSheetCustomView* FScope;  // not owned
  String FOld;
  String FNew;
};

bool CutAreaContains(const TRect& AArea, int32_t ARow, int32_t AColumn) {
  return AColumn >= AArea.Left && AColumn <= AArea.Right && ARow >= AArea.Top && ARow <= AArea.Bottom;
}

// The parts of AArea outside ACut, cut along ACut's border as the sheet splits rule areas: the
// columns left and right of the overlap over AArea's rows, then the overlap's columns above and
// below it. AArea itself when the two do not meet.
void AddAreaOutside(const TRect& AArea, const TRect& ACut, std::vector<TRect>& AParts) {
  TRect i;
  if (!dxSpreadSheetIntersects(AArea, ACut, i)) {
    AParts.push_back(AArea);
    return;
  }
  for (const TRect& part :
       {TRect{AArea.Left, AArea.Top, i.Left - 1, AArea.Bottom},
        TRect{i.Right + 1, AArea.Top, AArea.Right, AArea.Bottom},
        TRect{i.Left, AArea.Top, i.Right, i.Top - 1}, TRect{i.Left, i.Bottom + 1, i.Right, AArea.Bottom}})
    if (dxSpreadSheetIsValidArea(part)) AParts.push_back(part);
}

// The conditional formats of cells AArea of ASource pasted to the blocks ABlocks of ATarget (the
// same or another sheet of the workbook): the part of each rule lying in AArea becomes a rule of
// the same kind and formats on ATarget over every block, and ATarget's own rules leave the blocks,
// as the cells there are replaced. A cut moved to another sheet (one block) takes the part from
// the source (the rest stays, a rule wholly inside goes), and the moved rule's formulas read as
// the moved cells' formulas do: what lies in AArea on ATarget, the rest where it is. A copy leaves
// the source as it is, and its rule's relative references shift with the cells as a pasted
// formula's do, absolute ones kept. Found by Plan before anything changes, done by Apply; every
// change is a recorded rule edit, so the paste undoes as one.
class TPastedConditionalFormats {
 public:
  void Plan(TdxSpreadSheetTableView* ASource, const TRect& AArea, TdxSpreadSheetTableView* ATarget,
            const std::vector<TRect>& ABlocks, bool AMove) {
    if (ABlocks.empty()) return;
    IdxSpreadSheetFormulaEngine* engine = dxSpreadSheetFormulaEngine();
    TdxSpreadSheetConditionalFormatting& source = ASource->ConditionalFormatting();
    for (int32_t r = 0; r < source.RuleCount(); ++r) {
      TdxSpreadSheetCustomConditionalFormattingRule* rule = source.Rules(r);
      if (!rule->Areas().Intersects(AArea)) continue;
      TPastedRule pasted{rule, {}, {}, {}};
      TRect inside = cxInvalidRect, landed = cxInvalidRect;
      const auto grow = [](TRect& ABounds, const TRect& APart) {
        ABounds = ABounds == cxInvalidRect
                      ? APart
                      : TRect{std::min(ABounds.Left, APart.Left), std::min(ABounds.Top, APart.Top),
                              std::max(ABounds.Right, APart.Right), std::max(ABounds.Bottom, APart.Bottom)};
      };
      for (const TRect& g : rule->Areas()) {
        TRect i;
        if (dxSpreadSheetIntersects(g, AArea, i)) {
          grow(inside, i);
          // A block cut short by the sheet's edge takes only what fits.
          for (const TRect& block : ABlocks) {
            const int32_t dx = block.Left - AArea.Left, dy = block.Top - AArea.Top;
            TRect part;
            if (dxSpreadSheetIntersects(TRect{i.Left + dx, i.Top + dy, i.Right + dx, i.Bottom + dy}, block,
                                        part)) {
              pasted.Areas.push_back(part);
              grow(landed, part);
            }
          }
        }
        if (AMove) AddAreaOutside(g, AArea, pasted.Stays);
      }
      if (pasted.Areas.empty()) continue;
      // A formula reads relative to the top-left of its rule's areas, the pasted rule's own once
      // it stands on ATarget: its texts are taken from there.
      auto* expression = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleExpression*>(rule);
      for (int32_t k = 0; expression != nullptr && k < 2; ++k)
        if (TdxSpreadSheetConditionalFormattingExpression* formula = expression->GetFormula(k)) {
          const int32_t row = formula->AnchorRow(), column = formula->AnchorColumn();
          String& text = pasted.Texts[static_cast<size_t>(k)];
          platform::TryFinally(
              [&] {
                if (!AMove) {
                  // Its references are kept relative to the anchor: read from the new one, the
                  // relative ones shift with the cells and the absolute ones stay.
                  formula->SetAnchor(landed.Top, landed.Left);
                  text = formula->AsText();
                } else if (engine != nullptr) {
                  formula->SetAnchor(inside.Top, inside.Left);
                  text = engine->MovedFormulaText(*formula, ASource, AArea, ATarget,
                                                  TPoint{ABlocks.front().Left, ABlocks.front().Top},
                                                  /*AFormulaMoves=*/true);
                }
              },
              [&] { formula->SetAnchor(row, column); });
        }
      FPasted.push_back(std::move(pasted));
    }
    TdxSpreadSheetConditionalFormatting& target = ATarget->ConditionalFormatting();
    for (int32_t r = 0; r < target.RuleCount(); ++r) {
      TdxSpreadSheetCustomConditionalFormattingRule* rule = target.Rules(r);
      bool meets = false;
      for (const TRect& block : ABlocks) meets = meets || rule->Areas().Intersects(block);
      if (!meets) continue;
      std::vector<TRect> stays(rule->Areas().begin(), rule->Areas().end());
      for (const TRect& block : ABlocks) {
        std::vector<TRect> rest;
        for (const TRect& g : stays) AddAreaOutside(g, block, rest);
        stays = std::move(rest);
      }
      FReplaced.emplace_back(rule, std::move(stays));
    }
    FTarget = &target;
    FMove = AMove;
  }

  void Apply() {
    if (FTarget == nullptr) return;
    // The new rules first: a copy on its own sheet takes them from rules the blocks replace.
    for (const TPastedRule& pasted : FPasted) {
      TdxSpreadSheetCustomConditionalFormattingRule* copy =
          FTarget->Add(pasted.Areas, pasted.Rule->ClassType());
      copy->BeginUpdate();
      platform::TryFinally(
          [&] {
            copy->Assign(*pasted.Rule);
            copy->SetAreas(pasted.Areas);
            if (auto* expression = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleExpression*>(copy))
              for (int32_t k = 0; k < 2; ++k)
                if (!pasted.Texts[static_cast<size_t>(k)].empty())
                  expression->SetPropertyValue(k == 0 ? u"Expression" : u"Expression2",
                                               platform::Variant(pasted.Texts[static_cast<size_t>(k)]));
          },
          [&] { copy->EndUpdate(); });
    }
    for (auto& [rule, stays] : FReplaced)
      if (stays.empty())
        FTarget->Remove(rule);
      else
        rule->SetAreas(stays);
    if (!FMove) return;
    for (const TPastedRule& pasted : FPasted)
      if (pasted.Stays.empty())
        pasted.Rule->Owner()->Remove(pasted.Rule);
      else
        pasted.Rule->SetAreas(pasted.Stays);
  }

 private:
  struct TPastedRule {
    TdxSpreadSheetCustomConditionalFormattingRule* Rule;  // on the source sheet
    std::vector<TRect> Stays;                             // its areas left there by a move
    std::vector<TRect> Areas;                             // its areas on the target sheet
    std::array<String, 2> Texts;                          // its formulas there; empty: none
  };
  std::vector<TPastedRule> FPasted;
  std::vector<std::pair<TdxSpreadSheetCustomConditionalFormattingRule*, std::vector<TRect>>> FReplaced;
  TdxSpreadSheetConditionalFormatting* FTarget = nullptr;
  bool FMove = false;
};

// The cells AArea of ASource moved to ABlock of ATarget, another sheet of the workbook: what a
// move on one sheet does, made of recorded edits. Every formula of the workbook that reads cells
// of AArea reads them on ATarget; the moved formulas read what they read outside AArea where it
// stays; then the cells go over as the program's own copy carries them (values, styles, comments,
// links, merged areas) with their conditional formats and leave the source. All texts are found
// before anything changes.
void MoveCutCellsToSheet(TdxSpreadSheetTableView* ASource, const TRect& AArea,
                         TdxSpreadSheetTableView* ATarget, const TRect& ABlock) {
  ASource->CheckCanModifyArea(TdxSpreadSheetCellsModificationMode::cmmClear, AArea);
  ATarget->CheckCanModifyArea(TdxSpreadSheetCellsModificationMode::cmmClear, ABlock);
  TdxCustomSpreadSheet& book = *ASource->SpreadSheet();
  const TPoint origin{ABlock.Left, ABlock.Top};
  const int32_t dx = ABlock.Left - AArea.Left, dy = ABlock.Top - AArea.Top;
  struct TNewText {
    TdxSpreadSheetTableView* View;
    int32_t Row;
    int32_t Column;
    String Text;
    bool IsArray;
    TRect ArrayArea;
  };
  std::vector<TNewText> moved, others;
  std::vector<std::pair<TdxSpreadSheetDefinedName*, String>> names;
  if (IdxSpreadSheetFormulaEngine* engine = dxSpreadSheetFormulaEngine()) {
    book.FormulaController().ForEachFormula([&](TdxSpreadSheetCustomFormula* AFormula) {
      auto* formula = dynamic_cast<TdxSpreadSheetFormula*>(AFormula);
      TdxSpreadSheetCell* cell = formula != nullptr ? formula->Cell() : nullptr;
      if (cell == nullptr) return;
      TdxSpreadSheetTableView* view = cell->View();
      const int32_t row = cell->RowIndex(), column = cell->ColumnIndex();
      const bool moves = view == ASource && CutAreaContains(AArea, row, column);
      if (!moves && view == ATarget && CutAreaContains(ABlock, row, column)) return;  // overwritten
      String text = engine->MovedFormulaText(*formula, ASource, AArea, ATarget, origin, moves);
      if (text.empty()) return;
      TRect array = formula->ArrayFormulaArea();
      if (moves) array = cxRect(array.Left + dx, array.Top + dy, array.Right + dx, array.Bottom + dy);
      (moves ? moved : others)
          .push_back({moves ? ATarget : view, moves ? row + dy : row, moves ? column + dx : column,
                      std::move(text), formula->IsArrayFormula(), array});
    });
    TdxSpreadSheetDefinedNames& list = book.DefinedNames();
    for (int32_t i = 0; i < list.Count(); ++i)
      if (TdxSpreadSheetCustomFormula* formula = list.GetName(i)->Formula()) {
        String text = engine->MovedFormulaText(*formula, ASource, AArea, ATarget, origin, false);
        if (!text.empty()) names.emplace_back(list.GetName(i), std::move(text));
      }
  }
  const auto setText = [](const TNewText& AText) {
    if (AText.IsArray)
      AText.View->AddArrayFormula(AText.Text, AText.ArrayArea);
    else
      AText.View->CreateCell(AText.Row, AText.Column)->SetText(AText.Text, true);
  };
  TPastedConditionalFormats formats;
  formats.Plan(ASource, AArea, ATarget, {ABlock}, /*AMove=*/true);
  TdxSpreadSheetClipboardDataRef data = TdxSpreadSheetBinaryClipboardFormat::Instance().Build(
      AArea, nullptr, ASource, TdxSpreadSheetClipboardCopyMode::ccmCopy);
  if (data) data->Paste(ATarget, origin, dxSpreadSheetDefaultPasteOptions());
  formats.Apply();
  for (const TNewText& text : moved) setText(text);
  for (const TNewText& text : others) setText(text);
  TdxSpreadSheetHistory& history = book.History();
  for (auto& [name, text] : names) {
    String old = name->Reference();
    name->SetReference(text);
    if (history.CanAddCommand())
      history.AddCommand(std::make_unique<TdxSpreadSheetHistoryMovedNameCommand>(name, std::move(old), text));
  }
  using C = TdxSpreadSheetTableViewClearCellsOption;
  ASource->ClearCells(AArea, TdxSpreadSheetTableViewClearCellsOptions{C::ccoValues, C::ccoHyperlinks,
                                                                      C::ccoComments, C::ccoStyles});
  ASource->MergedCells().DeleteItemsInArea(AArea, /*AEnclosedItemsOnly=*/true);
}

}  // namespace

TdxSpreadSheetClipboardPasteOptions dxSpreadSheetDefaultPasteOptions() {
  using O = TdxSpreadSheetClipboardPasteOption;
  return TdxSpreadSheetClipboardPasteOptions{O::cpoValues, O::cpoFormulas, O::cpoComments,
                                             O::cpoNumberFormatting, O::cpoStyles};
}

// Custom format

TdxSpreadSheetClipboardDataRef TdxSpreadSheetCustomClipboardFormat::Build(
    const TRect& /*AArea*/, TdxSpreadSheetContainer* /*AContainer*/, TdxSpreadSheetTableView* /*AView*/,
    TdxSpreadSheetClipboardCopyMode /*AMode*/) const {
  return nullptr;
}

bool TdxSpreadSheetCustomClipboardFormat::CanLoadFromClipboard(const platform::MimeSource& AClipboard) const {
  const std::string id = GetFormatID();
  return !id.empty() && AClipboard.HasFormat(id);
}

String TdxSpreadSheetCustomClipboardFormat::GetDescription() const {
  // The registered name, as long as the window system would report it.
  std::string id = GetFormatID();
  if (id.size() > 64) id.resize(64);
  return platform::FromUtf8(id);
}

TdxSpreadSheetClipboardDataRef TdxSpreadSheetCustomClipboardFormat::LoadFromClipboard(
    const platform::MimeSource& AClipboard) const {
  if (!CanLoadFromClipboard(AClipboard)) return nullptr;
  platform::MemoryStream stream(AClipboard.Data(GetFormatID()));
  return LoadFromStream(stream);
}

TdxSpreadSheetClipboardDataRef TdxSpreadSheetCustomClipboardFormat::LoadFromStream(
    platform::Stream& /*AStream*/) const {
  return nullptr;
}

TdxSpreadSheetClipboardDataRef TdxSpreadSheetCustomClipboardFormat::BuildFromSnapshot(
    const TdxSpreadSheetClipboardSnapshot& ASnapshot) const {
  return Build(ASnapshot.Area(), nullptr, ASnapshot.View(), ASnapshot.Mode());
}

void TdxSpreadSheetCustomClipboardFormat::SaveToClipboard(platform::Clipboard& AClipboard,
                                                          const IdxSpreadSheetClipboardData& AData) const {
  std::vector<uint8_t> bytes = SaveToBytes(AData);
  if (bytes.empty()) return;
  AClipboard.SetData(GetFormatID(), std::move(bytes));
}

std::vector<uint8_t> TdxSpreadSheetCustomClipboardFormat::SaveToBytes(
    const IdxSpreadSheetClipboardData& AData) const {
  platform::MemoryStream stream;
  SaveToStream(stream, AData);
  return std::move(stream.Data());
}

void TdxSpreadSheetCustomClipboardFormat::SaveToStream(platform::Stream& /*AStream*/,
                                                       const IdxSpreadSheetClipboardData& /*AData*/) const {}

// Text

void TdxSpreadSheetTextClipboardFormatData::Copy(const TRect& AArea, TdxSpreadSheetTableView* AView) {
  TBoundedClipboardStream stream(platform::GetResourceString(sdxClipboardFormatText));
  TdxSpreadSheetTextClipboardFormatDataWriter writer(AView, AArea, stream);
  SetupTextClipboardSettings(writer.Settings());
  writer.SetWriteEncodingPreamble(false);
  writer.WriteData();
  FText = BytesToUtf16LE(stream.Data());
  // Only the final line break goes: leading tabs of an empty first cell keep the columns.
  if (FText.size() >= 2 && FText.compare(FText.size() - 2, 2, u"\r\n") == 0)
    FText.resize(FText.size() - 2);
  else if (!FText.empty() && (FText.back() == u'\n' || FText.back() == u'\r'))
    FText.pop_back();
}

void TdxSpreadSheetTextClipboardFormatData::Paste(TdxSpreadSheetTableView* AView, const TPoint& ADestPoint,
                                                  const TdxSpreadSheetClipboardPasteOptions& /*AOptions*/) {
  TPoint dest = ADestPoint;
  TdxSpreadSheetTableViewSelection& selection = AView->Selection();
  if (selection.IsEntireRowSelected(dest.Y)) dest.X = 0;
  if (selection.IsEntireColumnSelected(dest.X)) dest.Y = 0;
  if (AView->IsProtected()) {
    TdxSpreadSheetTextClipboardMeasuringParser measure;
    SetupTextClipboardSettings(measure.Settings());
    measure.Parse(FText);
    measure.Finish();
    if (measure.Rows > 0 && measure.Columns > 0) {
      const int64_t right =
          std::min<int64_t>(int64_t{dest.X} + measure.Columns - 1, dxSpreadSheetMaxColumnIndex);
      const int64_t bottom = std::min<int64_t>(int64_t{dest.Y} + measure.Rows - 1, dxSpreadSheetMaxRowIndex);
      AView->CheckCanModifyArea(
          TdxSpreadSheetCellsModificationMode::cmmClear,
          cxRect(dest.X, dest.Y, static_cast<int32_t>(right), static_cast<int32_t>(bottom)));
    }
  }
  TdxSpreadSheetCSVReaderCustomParser reader(AView);
  SetupTextClipboardSettings(reader.Settings());
  reader.KeepSourceNumberFormat = true;
  reader.Origin = dest;
  reader.CreateCellsThroughView = true;
  FTextsCut = false;
  dxSpreadSheetUpdate(*AView->SpreadSheet(), [&] {
    reader.Parse(FText);
    reader.Finish();
  });
  FTextsCut = reader.TextsCut();
}

const TdxSpreadSheetTextClipboardFormat& TdxSpreadSheetTextClipboardFormat::Instance() {
  static const TdxSpreadSheetTextClipboardFormat instance;
  return instance;
}

TdxSpreadSheetClipboardDataRef TdxSpreadSheetTextClipboardFormat::Build(
    const TRect& AArea, TdxSpreadSheetContainer* AContainer, TdxSpreadSheetTableView* AView,
    TdxSpreadSheetClipboardCopyMode /*AMode*/) const {
  if (AContainer != nullptr || !dxSpreadSheetIsValidArea(AArea)) return nullptr;
  auto data = std::make_shared<TdxSpreadSheetTextClipboardFormatData>();
  data->Copy(AArea, AView);
  return data;
}

String TdxSpreadSheetTextClipboardFormat::GetDescription() const {
  return platform::GetResourceString(sdxClipboardFormatText);
}

TdxSpreadSheetClipboardDataRef TdxSpreadSheetTextClipboardFormat::LoadFromClipboard(
    const platform::MimeSource& AClipboard) const {
  if (!CanLoadFromClipboard(AClipboard)) return nullptr;
  // Another program's table is read from its HTML where that holds one: the plain text beside it
  // may give every cell a line of its own, and a cell's own line breaks are split from rows only
  // in the HTML's reading.
  if (AClipboard.HasFormat(TdxSpreadSheetHTMLClipboardFormat::Instance().GetFormatID())) {
    const platform::ClipboardBytes html =
        AClipboard.Data(TdxSpreadSheetHTMLClipboardFormat::Instance().GetFormatID());
    bool table = false;
    const String text = dxHtmlToTabbedText(std::span<const uint8_t>(html.data(), html.size()), &table);
    if (table) return LoadFromString(text);
  }
  return LoadFromString(AClipboard.Text());
}

TdxSpreadSheetClipboardDataRef TdxSpreadSheetTextClipboardFormat::LoadFromStream(
    platform::Stream& AStream) const {
  uint8_t countBytes[4];
  AStream.ReadBuffer(countBytes, 4);
  const uint32_t count = static_cast<uint32_t>(countBytes[0]) | (static_cast<uint32_t>(countBytes[1]) << 8) |
                         (static_cast<uint32_t>(countBytes[2]) << 16) |
                         (static_cast<uint32_t>(countBytes[3]) << 24);
  const int64_t left = AStream.Size() - AStream.Position();
  if (int64_t{count} * 2 > left)
    throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorDocumentIsCorrupted));
  std::vector<uint8_t> bytes(size_t{count} * 2);
  if (!bytes.empty()) AStream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return LoadFromString(BytesToUtf16LE(bytes));
}

void TdxSpreadSheetTextClipboardFormat::SaveToClipboard(platform::Clipboard& AClipboard,
                                                        const IdxSpreadSheetClipboardData& AData) const {
  const String text = SaveToString(AData);
  if (!text.empty()) AClipboard.SetText(text);
}

void TdxSpreadSheetTextClipboardFormat::SaveToStream(platform::Stream& AStream,
                                                     const IdxSpreadSheetClipboardData& AData) const {
  const String text = SaveToString(AData);
  const uint32_t count = static_cast<uint32_t>(text.size());
  const uint8_t countBytes[4] = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
                                 static_cast<uint8_t>(count >> 16), static_cast<uint8_t>(count >> 24)};
  AStream.WriteBuffer(countBytes, 4);
  std::vector<uint8_t> bytes(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<uint8_t>(text[i]);
    bytes[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
  if (!bytes.empty()) AStream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

std::vector<uint8_t> TdxSpreadSheetTextClipboardFormat::SaveToBytes(
    const IdxSpreadSheetClipboardData& AData) const {
  const std::string text = platform::ToUtf8(SaveToString(AData));
  return std::vector<uint8_t>(text.begin(), text.end());
}

TdxSpreadSheetClipboardDataRef TdxSpreadSheetTextClipboardFormat::LoadFromString(const String& AText) const {
  return std::make_shared<TdxSpreadSheetTextClipboardFormatData>(AText);
}

String TdxSpreadSheetTextClipboardFormat::SaveToString(const IdxSpreadSheetClipboardData& AData) const {
  const auto* data = dynamic_cast<const TdxSpreadSheetTextClipboardFormatData*>(&AData);
  return data != nullptr ? data->Text() : String();
}

// HTML

void TdxSpreadSheetHTMLClipboardFormatData::Copy(const TRect& AArea, TdxSpreadSheetTableView* AView) {
  Copy(AArea, AView, AView->Dimensions());
}

void TdxSpreadSheetHTMLClipboardFormatData::Copy(const TRect& AArea, TdxSpreadSheetTableView* AView,
                                                 const TRect& AUsedArea) {
  TBoundedClipboardStream stream(platform::GetResourceString(sdxClipboardFormatHTML));
  TdxSpreadSheetHTMLClipboardFormatDataWriter writer(AView, AArea, AUsedArea, stream);
  writer.WriteData();
  FDocument = std::move(stream.Data());
}

void TdxSpreadSheetHTMLClipboardFormatData::Paste(TdxSpreadSheetTableView* /*AView*/,
                                                  const TPoint& /*ADestPoint*/,
                                                  const TdxSpreadSheetClipboardPasteOptions& /*AOptions*/) {
  throw EdxSpreadSheetError(u"not supported");
}

const TdxSpreadSheetHTMLClipboardFormat& TdxSpreadSheetHTMLClipboardFormat::Instance() {
  static const TdxSpreadSheetHTMLClipboardFormat instance;
  return instance;
}

TdxSpreadSheetClipboardDataRef TdxSpreadSheetHTMLClipboardFormat::Build(
    const TRect& AArea, TdxSpreadSheetContainer* AContainer, TdxSpreadSheetTableView* AView,
    TdxSpreadSheetClipboardCopyMode /*AMode*/) const {
  if (AContainer != nullptr || !dxSpreadSheetIsValidArea(AArea)) return nullptr;
  auto data = std::make_shared<TdxSpreadSheetHTMLClipboardFormatData>();
  data->Copy(AArea, AView);
  return data;
}

TdxSpreadSheetClipboardDataRef TdxSpreadSheetHTMLClipboardFormat::BuildFromSnapshot(
    const TdxSpreadSheetClipboardSnapshot& ASnapshot) const {
  if (!dxSpreadSheetIsValidArea(ASnapshot.Area())) return nullptr;
  auto data = std::make_shared<TdxSpreadSheetHTMLClipboardFormatData>();
  data->Copy(ASnapshot.Area(), ASnapshot.View(), ASnapshot.UsedArea());
  return data;
}

bool TdxSpreadSheetHTMLClipboardFormat::CanLoadFromClipboard(const platform::MimeSource& AClipboard) const {
  return AClipboard.HasFormat(GetFormatID());
}

TdxSpreadSheetClipboardDataRef TdxSpreadSheetHTMLClipboardFormat::LoadFromClipboard(
    const platform::MimeSource& AClipboard) const {
  const platform::ClipboardBytes html = AClipboard.Data(GetFormatID());
  const String text = dxHtmlToTabbedText(std::span<const uint8_t>(html.data(), html.size()));
  if (text.empty()) return nullptr;
  return TdxSpreadSheetTextClipboardFormat::Instance().LoadFromString(text);
}

String TdxSpreadSheetHTMLClipboardFormat::GetDescription() const {
  return platform::GetResourceString(sdxClipboardFormatHTML);
}

void TdxSpreadSheetHTMLClipboardFormat::SaveToStream(platform::Stream& AStream,
                                                     const IdxSpreadSheetClipboardData& AData) const {
  const auto* data = dynamic_cast<const TdxSpreadSheetHTMLClipboardFormatData*>(&AData);
  if (data == nullptr) return;
  const auto header = [](int64_t AStart, int64_t AEnd) {
    char buffer[160];
    const int length =
        std::snprintf(buffer, sizeof(buffer),
                      "Version:0.9\r\nStartHTML:%010lld\r\nEndHTML:%010lld\r\nStartFragment:%010lld\r\n"
                      "EndFragment:%010lld\r\n\r\n",
                      static_cast<long long>(AStart), static_cast<long long>(AEnd),
                      static_cast<long long>(AStart), static_cast<long long>(AEnd));
    return std::string(buffer, static_cast<size_t>(length));
  };
  const int64_t headerLength = static_cast<int64_t>(header(0, 0).size());
  const std::string text = header(headerLength, headerLength + static_cast<int64_t>(data->Document().size()));
  AStream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  if (!data->Document().empty())
    AStream.WriteBuffer(data->Document().data(), static_cast<int64_t>(data->Document().size()));
}

// Paste selection

void TdxSpreadSheetTableViewPasteSelection::Store(TdxSpreadSheetTableView* AView, const TSize& AMinimumSize) {
  const TdxSpreadSheetTableViewSelection& selection = AView->Selection();
  FAreas.clear();
  for (int32_t i = 0; i < selection.Count(); ++i) {
    TRect r = selection.Items(i);
    r.Right = static_cast<int32_t>(std::max<int64_t>(r.Right, int64_t{r.Left} + AMinimumSize.cx - 1));
    r.Bottom = static_cast<int32_t>(std::max<int64_t>(r.Bottom, int64_t{r.Top} + AMinimumSize.cy - 1));
    FAreas.push_back(r);
  }
  FFocusedColumn = selection.FocusedColumn();
  FFocusedRow = selection.FocusedRow();
}

void TdxSpreadSheetTableViewPasteSelection::Restore(TdxSpreadSheetTableView* AView) const {
  TdxSpreadSheetTableViewSelection& selection = AView->Selection();
  selection.BeginUpdate();
  platform::TryFinally(
      [&] {
        for (size_t i = 0; i < FAreas.size(); ++i) {
          const bool last = i + 1 == FAreas.size();
          selection.Add(FAreas[i], i > 0, last ? FFocusedColumn : -1, last ? FFocusedRow : -1);
        }
      },
      [&] { selection.EndUpdate(); });
}

// Helper

void TdxSpreadSheetTableViewClipboardHelper::SetClipboard(platform::Clipboard* AClipboard) {
  GClipboard = AClipboard;
}

platform::Clipboard& TdxSpreadSheetTableViewClipboardHelper::Clipboard() {
  return GClipboard != nullptr ? *GClipboard : ProcessClipboard();
}

int64_t TdxSpreadSheetTableViewClipboardHelper::MaxMadeFormatSize() { return GMaxMadeFormatSize; }

void TdxSpreadSheetTableViewClipboardHelper::SetMaxMadeFormatSize(int64_t AValue) {
  GMaxMadeFormatSize = std::max<int64_t>(AValue, 1);
}

void TdxSpreadSheetTableViewClipboardHelper::EnumFormats(const TdxSpreadSheetClipboardFormatEnumProc& AProc) {
  // The program's own data first: it carries styles, formulas and the copied area.
  AProc(TdxSpreadSheetBinaryClipboardFormat::Instance());
  AProc(TdxSpreadSheetXMLSSClipboardFormat::Instance());
  AProc(TdxSpreadSheetTextClipboardFormat::Instance());
  AProc(TdxSpreadSheetImageClipboardFormat::Instance());
  AProc(TdxSpreadSheetHTMLClipboardFormat::Instance());
}

void TdxSpreadSheetTableViewClipboardHelper::EnumFormatsForPaste(
    const TdxSpreadSheetClipboardFormatEnumProc& AProc, bool AIsPasteSpecial) {
  EnumFormats([&](const TdxSpreadSheetCustomClipboardFormat& AFormat) {
    if (!AIsPasteSpecial || AFormat.IsPasteOptionsSupported()) AProc(AFormat);
  });
}

void TdxSpreadSheetTableViewClipboardHelper::Copy(TdxSpreadSheetTableView* AView) {
  CopyDataToClipboard(AView, TdxSpreadSheetClipboardCopyMode::ccmCopy);
}

void TdxSpreadSheetTableViewClipboardHelper::Cut(TdxSpreadSheetTableView* AView) {
  if (TdxSpreadSheetContainer* container = AView->Selection().FocusedContainer()) {
    CopyDataToClipboard(AView, TdxSpreadSheetClipboardCopyMode::ccmCopy);
    AView->Containers().Delete(container);
    return;
  }
  CopyDataToClipboard(AView, TdxSpreadSheetClipboardCopyMode::ccmCut);
}

bool TdxSpreadSheetTableViewClipboardHelper::CanPaste(const TdxSpreadSheetClipboardPasteOptions& AOptions) {
  bool result = false;
  const platform::Clipboard& clipboard = Clipboard();
  EnumFormatsForPaste(
      [&](const TdxSpreadSheetCustomClipboardFormat& AFormat) {
        if (!result && AFormat.CanLoadFromClipboard(clipboard)) result = true;
      },
      AOptions != dxSpreadSheetDefaultPasteOptions());
  return result;
}

void TdxSpreadSheetTableViewClipboardHelper::GetDataInfoFromClipboard(
    String& AViewGUID, TdxSpreadSheetClipboardCopyMode& ACopyMode, TRect& AArea) {
  AViewGUID.clear();
  ACopyMode = TdxSpreadSheetClipboardCopyMode::ccmNone;
  AArea = cxInvalidRect;
  const platform::Clipboard& clipboard = Clipboard();
  bool done = false;
  EnumFormats([&](const TdxSpreadSheetCustomClipboardFormat& AFormat) {
    const auto* native = dynamic_cast<const TdxSpreadSheetNativeClipboardFormat*>(&AFormat);
    if (done || native == nullptr || !native->CanLoadFromClipboard(clipboard)) return;
    done = true;
    if (!native->GetInfoFromClipboard(clipboard, AViewGUID, ACopyMode, AArea)) {
      AViewGUID.clear();
      ACopyMode = TdxSpreadSheetClipboardCopyMode::ccmNone;
      AArea = cxInvalidRect;
    }
  });
}

void TdxSpreadSheetTableViewClipboardHelper::Paste(TdxSpreadSheetTableView* AView,
                                                   const TRect& AClipboardArea,
                                                   const TdxSpreadSheetClipboardPasteOptions& AOptions,
                                                   const String& AViewGUID,
                                                   TdxSpreadSheetClipboardCopyMode ACopyMode) {
  if (IsCutCancelled(AView->SpreadSheet())) {
    ClearClipboard();
    return;
  }
  TdxSpreadSheetClipboardDataRef data;
  if (ReadDataFromClipboard(AOptions, data))
    PasteData(AView, *data, AOptions, AViewGUID, ACopyMode, AClipboardArea);
}

std::vector<TPoint> TdxSpreadSheetTableViewClipboardHelper::CalculatePasteTargets(
    const TdxSpreadSheetTableViewPasteSelection& ASelection, const TRect& AClipboardArea,
    TdxSpreadSheetClipboardCopyMode ACopyMode) {
  std::vector<TPoint> result;
  const std::vector<TRect>& areas = ASelection.Areas();
  if (areas.empty()) return result;
  if (AClipboardArea == cxInvalidRect) {
    result.push_back(TPoint{areas.back().Left, areas.back().Top});
    return result;
  }
  const int64_t w = int64_t{AClipboardArea.Right} - AClipboardArea.Left + 1;
  const int64_t h = int64_t{AClipboardArea.Bottom} - AClipboardArea.Top + 1;
  if (w <= 0 || h <= 0) return result;
  const bool single = w == 1 && h == 1;
  for (const TRect& r : areas) {
    int64_t x = r.Left;
    int64_t y = r.Top;
    while (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom) {
      result.push_back(TPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)});
      if (ACopyMode == TdxSpreadSheetClipboardCopyMode::ccmCut) break;
      const bool fits = x + w - 1 <= r.Right && y + h - 1 <= r.Bottom;
      if (single || areas.size() == 1 || fits) {
        if (fits) {
          x += w;
          if (x > r.Right) {
            x = r.Left;
            y += h;
          }
          continue;
        }
        result.resize(1);
        break;
      }
      break;
    }
  }
  return result;
}

void TdxSpreadSheetTableViewClipboardHelper::PasteData(TdxSpreadSheetTableView* AView,
                                                       IdxSpreadSheetClipboardData& AData,
                                                       const TdxSpreadSheetClipboardPasteOptions& AOptions,
                                                       const String& AViewGUID,
                                                       TdxSpreadSheetClipboardCopyMode ACopyMode,
                                                       const TRect& AClipboardArea) {
  // Cut data that is not our own latest copy (another program's, or a copy replaced since)
  // pastes as a copy: clearing its source would lose cells the user did not move.
  const bool ownCut = ACopyMode == TdxSpreadSheetClipboardCopyMode::ccmCut && OwnsCurrentCopy();
  TdxCustomSpreadSheet* book = AView->SpreadSheet();
  TdxSpreadSheetTableView* source = ownCut ? book->GetSheetByGUID(AViewGUID) : nullptr;
  // A cut of this workbook's cells that nothing has changed since moves them, as dragging them
  // does: the formulas that read them follow. An edit in between may have moved or replaced the
  // cut cells, so the data then pastes as a copy and the source stays.
  const bool pending = source != nullptr && IsCutPending(book);
  if (pending && AOptions == dxSpreadSheetDefaultPasteOptions() && dxSpreadSheetIsValidArea(AClipboardArea)) {
    MoveCutCells(source, AView, AClipboardArea);
    return;
  }
  // A cut moves its cells whole or not at all: a part of them pasted (values only, styles only)
  // and the source cleared would leave every formula that reads the cut cells reading emptied
  // ones. The commands offer no paste special for a pending cut; one that comes here all the same
  // pastes a copy and leaves the source, as a cut given up does.
  if (source != nullptr) {
    PasteData(AView, AData, AOptions, AViewGUID, TdxSpreadSheetClipboardCopyMode::ccmCopy, AClipboardArea);
    return;
  }
  int64_t w = 1;
  int64_t h = 1;
  if (AClipboardArea != cxInvalidRect) {
    w = int64_t{AClipboardArea.Right} - AClipboardArea.Left + 1;
    h = int64_t{AClipboardArea.Bottom} - AClipboardArea.Top + 1;
  }
  TdxSpreadSheetTableViewPasteSelection saved;
  saved.Store(AView, TSize{static_cast<int32_t>(std::clamp<int64_t>(w, 1, INT32_MAX)),
                           static_cast<int32_t>(std::clamp<int64_t>(h, 1, INT32_MAX))});
  const std::vector<TPoint> targets = CalculatePasteTargets(saved, AClipboardArea, ACopyMode);
  TdxSpreadSheetTableViewSelection& selection = AView->Selection();
  selection.Clear();
  bool stopped = false;
  TRect lastBlock = cxInvalidRect;
  std::vector<TRect> blocks;
  for (const TPoint& p : targets) {
    const TRect block =
        cxRect(p.X, p.Y, static_cast<int32_t>(std::min<int64_t>(p.X + w - 1, dxSpreadSheetMaxColumnIndex)),
               static_cast<int32_t>(std::min<int64_t>(p.Y + h - 1, dxSpreadSheetMaxRowIndex)));
    selection.Add(block, false);
    if (!AView->CanModifyDataInArrayFormulaArea(block, TdxSpreadSheetCellsModificationMode::cmmClear)) {
      stopped = true;
      break;
    }
    AData.Paste(AView, TPoint{block.Left, block.Top}, AOptions);
    lastBlock = block;
    blocks.push_back(block);
  }
  // This program's own copy of cells of this workbook brings their conditional formats along
  // where it brings their styles; another program's or workbook's data knows none.
  if (AOptions.Contains(TdxSpreadSheetClipboardPasteOption::cpoStyles) && AClipboardArea != cxInvalidRect &&
      dynamic_cast<const TdxSpreadSheetBinaryClipboardFormatData*>(&AData) != nullptr && OwnsCurrentCopy())
    if (TdxSpreadSheetTableView* copied = book->GetSheetByGUID(AViewGUID)) {
      TPastedConditionalFormats formats;
      formats.Plan(copied, AClipboardArea, AView, blocks, /*AMove=*/false);
      formats.Apply();
    }
  if (targets.size() > 1 || stopped) saved.Restore(AView);
  if (stopped)
    throw EdxSpreadSheetCannotChangePartOfArrayError(
        platform::GetResourceString(sdxErrorCannotChangePartOfArray));
  if (ownCut) {
    using C = TdxSpreadSheetTableViewClearCellsOption;
    const TdxSpreadSheetTableViewClearCellsOptions clear{C::ccoValues, C::ccoHyperlinks, C::ccoComments,
                                                         C::ccoStyles};
    if (source == AView)
      source->ClearCellsExceptArea(AClipboardArea, lastBlock, clear);
    else if (source != nullptr)
      source->ClearCells(AClipboardArea, clear);
    ClearClipboard();
  }
}

void TdxSpreadSheetTableViewClipboardHelper::MoveCutCells(TdxSpreadSheetTableView* ASource,
                                                          TdxSpreadSheetTableView* AView,
                                                          const TRect& AClipboardArea) {
  TdxSpreadSheetTableViewSelection& selection = AView->Selection();
  if (selection.Count() == 0) return;
  const TRect& area = selection.Items(selection.Count() - 1);
  const int64_t right = int64_t{area.Left} + AClipboardArea.Right - AClipboardArea.Left;
  const int64_t bottom = int64_t{area.Top} + AClipboardArea.Bottom - AClipboardArea.Top;
  if (right > dxSpreadSheetMaxColumnIndex || bottom > dxSpreadSheetMaxRowIndex)
    throw EdxSpreadSheetError(platform::GetResourceString(sdxErrorInvalidPasteArea));
  const TRect block = cxRect(area.Left, area.Top, static_cast<int32_t>(right), static_cast<int32_t>(bottom));
  // Both moves check protection and array formulas of both places before anything changes; a
  // failure leaves the cut waiting.
  if (ASource == AView)
    dxSpreadSheetMoveCells(AView, AClipboardArea, TPoint{block.Left, block.Top});
  else
    MoveCutCellsToSheet(ASource, AClipboardArea, AView, block);
  selection.Add(block, false, block.Left, block.Top);
  ClearClipboard();
}

void TdxSpreadSheetTableViewClipboardHelper::PasteFromClipboard(
    TdxSpreadSheetTableView* AView, const TdxSpreadSheetClipboardPasteOptions& AOptions) {
  // A cut that an edit gave up leaves nothing to paste: a copy of the cells as they were would
  // come without a word, the source kept, where the user expects a move.
  if (IsCutCancelled(AView->SpreadSheet())) {
    ClearClipboard();
    return;
  }
  TdxSpreadSheetClipboardDataRef data;
  if (!ReadDataFromClipboard(AOptions, data)) return;
  String guid;
  TdxSpreadSheetClipboardCopyMode mode = TdxSpreadSheetClipboardCopyMode::ccmNone;
  TRect area = cxInvalidRect;
  if (const auto* native = dynamic_cast<const TdxSpreadSheetNativeClipboardFormatData*>(data.get())) {
    guid = native->GetViewID();
    mode = native->GetMode();
    area = native->OriginalArea();
  }
  // Another program's document names its own size: held to what fits the sheet from every
  // selected area, so that a huge count neither fails the size check nor reaches past the grid.
  if (dynamic_cast<const TdxSpreadSheetXMLSSClipboardData*>(data.get()) != nullptr && area != cxInvalidRect) {
    const TdxSpreadSheetTableViewSelection& selection = AView->Selection();
    int64_t right = area.Right;
    int64_t bottom = area.Bottom;
    for (int32_t i = 0; i < selection.Count(); ++i) {
      right = std::min<int64_t>(right,
                                int64_t{dxSpreadSheetMaxColumnIndex} - selection.Items(i).Left + area.Left);
      bottom =
          std::min<int64_t>(bottom, int64_t{dxSpreadSheetMaxRowIndex} - selection.Items(i).Top + area.Top);
    }
    area.Right = static_cast<int32_t>(std::max<int64_t>(right, area.Left));
    area.Bottom = static_cast<int32_t>(std::max<int64_t>(bottom, area.Top));
  }
  TdxCustomSpreadSheet& book = *AView->SpreadSheet();
  // A picture goes over the cells, not into them: no cell checks and no tiling.
  if (dynamic_cast<const TdxSpreadSheetImageClipboardFormatData*>(data.get()) != nullptr) {
    dxSpreadSheetUpdate(book, [&] {
      dxSpreadSheetHistoryActionBracket(
          &book.History(), &dxHistoryActionFactory<TdxSpreadSheetHistoryPasteFromClipboardAction>, [&] {
            data->Paste(AView, TPoint{0, 0}, AOptions);
          });
    });
    return;
  }
  TdxSpreadSheetClipboardPasteOptions options = AOptions;
  // Whole columns bring their widths with them.
  if (AOptions == dxSpreadSheetDefaultPasteOptions() && area != cxInvalidRect && area.Top == 0 &&
      area.Bottom >= dxSpreadSheetMaxRowIndex)
    options.Include(TdxSpreadSheetClipboardPasteOption::cpoColumnWidths);
  AView->CheckPasteArea(area, mode);
  dxSpreadSheetUpdate(book, [&] {
    dxSpreadSheetHistoryActionBracket(&book.History(),
                                      &dxHistoryActionFactory<TdxSpreadSheetHistoryPasteFromClipboardAction>,
                                      [&] { PasteData(AView, *data, options, guid, mode, area); });
  });
  // Told once the paste stands complete: the cut values are in their cells and undoable as one.
  const auto* text = dynamic_cast<const TdxSpreadSheetTextClipboardFormatData*>(data.get());
  if (text != nullptr && text->TextsCut())
    if (TdxSpreadSheetControl* control = TdxSpreadSheetControl::Find(&book)) {
      RegisterSpreadSheetFormatTexts();
      control->Services().ShowWarning(
          platform::Format(platform::GetResourceString(sdxWarningCSVTextCut),
                           {static_cast<int32_t>(dxSpreadSheetMaxCellTextLength)}));
    }
}

void TdxSpreadSheetTableViewClipboardHelper::CopyDataToClipboard(TdxSpreadSheetTableView* AView,
                                                                 TdxSpreadSheetClipboardCopyMode ACopyMode) {
  platform::Clipboard& clipboard = Clipboard();
  const TRect area = AView->Selection().Area();
  TdxSpreadSheetContainer* container = AView->Selection().FocusedContainer();
  // What the formats made on request read of the copied cells, taken now: they are made from it
  // whenever a program asks, whatever the workbook became by then.
  std::shared_ptr<const TdxSpreadSheetClipboardSnapshot> snapshot;
  if (container == nullptr && dxSpreadSheetIsValidArea(area))
    snapshot = std::make_shared<const TdxSpreadSheetClipboardSnapshot>(AView, area, ACopyMode);
  TClipboardOpenScope scope(clipboard);
  EnumFormats([&](const TdxSpreadSheetCustomClipboardFormat& AFormat) {
    // A format whose data grows with the copied area is made when a program asks for it: a copy
    // of a whole sheet costs its cells, not its text, until then.
    if (AFormat.IsMadeOnRequest() && container == nullptr) {
      if (snapshot)
        clipboard.SetLazyData(AFormat.GetFormatID(),
                              [snapshot, format = &AFormat] { return MakeFromSnapshot(*snapshot, *format); });
      return;
    }
    if (TdxSpreadSheetClipboardDataRef data = AFormat.Build(area, container, AView, ACopyMode))
      AFormat.SaveToClipboard(clipboard, *data);
  });
  GLastStamp = NewStamp();
  clipboard.SetData(CClipboardStampType, GLastStamp);
  scope.Close();
  if (ACopyMode == TdxSpreadSheetClipboardCopyMode::ccmCut) {
    GCutBook = AView->SpreadSheet();
    GCutSerial = AView->SpreadSheet()->DataChangeSerial();
    GCutStamp = GLastStamp;
  } else {
    GCutBook = nullptr;
    GCutStamp.clear();
  }
  TdxSpreadSheetControl::ClipboardChangedForAll();
}

bool TdxSpreadSheetTableViewClipboardHelper::ReadDataFromClipboard(
    const TdxSpreadSheetClipboardPasteOptions& AOptions, TdxSpreadSheetClipboardDataRef& AData) {
  AData.reset();
  const platform::Clipboard& clipboard = Clipboard();
  EnumFormatsForPaste(
      [&](const TdxSpreadSheetCustomClipboardFormat& AFormat) {
        if (AData == nullptr) AData = AFormat.LoadFromClipboard(clipboard);
      },
      AOptions != dxSpreadSheetDefaultPasteOptions());
  return AData != nullptr;
}

bool TdxSpreadSheetTableViewClipboardHelper::OwnsCurrentCopy() {
  return !GLastStamp.empty() && Clipboard().Data(CClipboardStampType) == GLastStamp;
}

bool TdxSpreadSheetTableViewClipboardHelper::IsCutPending(const TdxCustomSpreadSheet* ASpreadSheet) {
  return ASpreadSheet != nullptr && ASpreadSheet == GCutBook && GCutStamp == GLastStamp &&
         GCutSerial == ASpreadSheet->DataChangeSerial() && OwnsCurrentCopy();
}

bool TdxSpreadSheetTableViewClipboardHelper::IsCutCancelled(const TdxCustomSpreadSheet* ASpreadSheet) {
  return ASpreadSheet != nullptr && ASpreadSheet == GCutBook && GCutStamp == GLastStamp &&
         GCutSerial != ASpreadSheet->DataChangeSerial() && OwnsCurrentCopy();
}

void TdxSpreadSheetTableViewClipboardHelper::ClearClipboard() {
  if (!OwnsCurrentCopy()) return;
  platform::Clipboard& clipboard = Clipboard();
  TClipboardOpenScope scope(clipboard);
  // The first write of a bracket empties the clipboard; an empty stamp then goes as well.
  clipboard.SetData(CClipboardStampType, {});
  GLastStamp.clear();
  GCutBook = nullptr;
  GCutStamp.clear();
  scope.Close();
  TdxSpreadSheetControl::ClipboardChangedForAll();
}

bool dxSpreadSheetPasteSpecialCommandOptions(TdxSpreadSheetViewCommand ACommand,
                                             TdxSpreadSheetClipboardPasteOptions& AOptions) {
  using V = TdxSpreadSheetViewCommand;
  using O = TdxSpreadSheetClipboardPasteOption;
  switch (ACommand) {
    case V::vcPasteSpecialValues:
      AOptions = {O::cpoValues};
      return true;
    case V::vcPasteSpecialValuesAndNumberFormats:
      AOptions = {O::cpoValues, O::cpoNumberFormatting};
      return true;
    case V::vcPasteSpecialValuesAndStyles:
      AOptions = {O::cpoValues, O::cpoComments, O::cpoStyles};
      return true;
    case V::vcPasteSpecialFormulas:
      AOptions = {O::cpoValues, O::cpoFormulas};
      return true;
    case V::vcPasteSpecialFormulasAndNumberFormats:
      AOptions = {O::cpoValues, O::cpoFormulas, O::cpoNumberFormatting};
      return true;
    case V::vcPasteSpecialFormulasAndStyles:
      AOptions = {O::cpoValues, O::cpoFormulas, O::cpoComments, O::cpoStyles};
      return true;
    case V::vcPasteSpecialFormulasAndColumnWidths:
      AOptions = {O::cpoValues, O::cpoFormulas, O::cpoComments, O::cpoStyles, O::cpoColumnWidths};
      return true;
    default:
      return false;
  }
}

bool dxSpreadSheetCanPasteSpecial(TdxSpreadSheetTableView* AView) {
  if (AView == nullptr || !AView->SpreadSheet()->OptionsBehavior().Editing) return false;
  return !TdxSpreadSheetTableViewClipboardHelper::IsCutPending(AView->SpreadSheet()) &&
         !TdxSpreadSheetTableViewClipboardHelper::IsCutCancelled(AView->SpreadSheet()) &&
         TdxSpreadSheetTableViewClipboardHelper::CanPaste(dxSpreadSheetDefaultPasteOptions());
}

bool dxSpreadSheetIsViewOwnCommand(TdxSpreadSheetViewCommand ACommand) {
  using V = TdxSpreadSheetViewCommand;
  TdxSpreadSheetClipboardPasteOptions options;
  if (dxSpreadSheetPasteSpecialCommandOptions(ACommand, options)) return true;
  return ACommand == V::vcCopy || ACommand == V::vcCut || ACommand == V::vcPaste ||
         ACommand == V::vcClearClipboard || ACommand == V::vcFillDown || ACommand == V::vcFillRight;
}

bool dxSpreadSheetCanRunViewOwnCommand(TdxSpreadSheetTableView* AView, TdxSpreadSheetViewCommand ACommand) {
  using V = TdxSpreadSheetViewCommand;
  if (AView == nullptr) return false;
  TdxSpreadSheetClipboardPasteOptions options;
  if (dxSpreadSheetPasteSpecialCommandOptions(ACommand, options))
    return dxSpreadSheetCanPasteSpecial(AView) && TdxSpreadSheetTableViewClipboardHelper::CanPaste(options);
  switch (ACommand) {
    case V::vcCopy:
    case V::vcClearClipboard:
      return true;
    case V::vcCut:
      return AView->SpreadSheet()->OptionsBehavior().Editing;
    case V::vcFillDown:
    case V::vcFillRight:
      return AView->SpreadSheet()->OptionsBehavior().Editing && AView->Selection().Count() > 0;
    case V::vcPaste:
      return AView->SpreadSheet()->OptionsBehavior().Editing &&
             !TdxSpreadSheetTableViewClipboardHelper::IsCutCancelled(AView->SpreadSheet()) &&
             TdxSpreadSheetTableViewClipboardHelper::CanPaste(dxSpreadSheetDefaultPasteOptions());
    default:
      return false;
  }
}

void dxSpreadSheetRunViewOwnCommand(TdxSpreadSheetTableView* AView, TdxSpreadSheetViewCommand ACommand) {
  using V = TdxSpreadSheetViewCommand;
  if (!dxSpreadSheetCanRunViewOwnCommand(AView, ACommand)) return;
  TdxSpreadSheetClipboardPasteOptions options;
  if (dxSpreadSheetPasteSpecialCommandOptions(ACommand, options)) {
    TdxSpreadSheetTableViewClipboardHelper::PasteFromClipboard(AView, options);
    return;
  }
  switch (ACommand) {
    case V::vcCopy:
      if (AView->Selection().Count() != 1 && AView->Selection().FocusedContainer() == nullptr)
        throw EdxSpreadSheetError(platform::GetResourceString(sdxErrorInvalidSelection));
      TdxSpreadSheetTableViewClipboardHelper::Copy(AView);
      break;
    case V::vcCut:
      if (AView->Selection().Count() != 1 && AView->Selection().FocusedContainer() == nullptr)
        throw EdxSpreadSheetError(platform::GetResourceString(sdxErrorInvalidSelection));
      TdxSpreadSheetTableViewClipboardHelper::Cut(AView);
      break;
    case V::vcPaste:
      TdxSpreadSheetTableViewClipboardHelper::PasteFromClipboard(AView);
      break;
    case V::vcClearClipboard:
      TdxSpreadSheetTableViewClipboardHelper::ClearClipboard();
      break;
    case V::vcFillDown:
    case V::vcFillRight:
      TdxSpreadSheetTableViewFillCellsHelper::FillCells(AView, ACommand == V::vcFillDown);
      break;
    default:
      break;
  }
}
