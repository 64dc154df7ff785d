/*
 * Works out the tab stops of one paragraph and the width that a centred, right or decimal tab
 * needs once the text after it has been laid out. BeginParagraph resets the state for a new
 * paragraph; the stops are then merged on first use and kept until the next reset. The index of an
 * open tab waits on FTabStack until CalcLastTabWidth pops it, chooses a calculation by alignment
 * and stores the result in the tab box or the row's text offset. Stops are held in model units,
 * while widths are computed in layout units.
 */
#include "richedit/layout/TabsController.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/FastCast.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Math.h"
#include "platform/text/Case.h"
#include "platform/text/CharClass.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

TdxTabsController::TdxTabsController() : FTabs(std::make_unique<TdxTabFormattingInfo>()) {}

TdxTabsController::~TdxTabsController() = default;

// AParagraph is dereferenced at once, so it must not be null. FTabs keeps its old content here;
// clearing FTabsObtained is what makes the next EnsureTabs rebuild it, and -1 does the same for
// the cached decimal answer.
void TdxTabsController::BeginParagraph(TdxParagraph* AParagraph) {
  FParagraph = AParagraph;
  FPieceTable = AParagraph->PieceTableFull();
  FDocumentModel = static_cast<TdxDocumentModel*>(AParagraph->DocumentModel());
  FTabStack.clear();
  FTabsObtained = false;
  FSingleDecimalTabInTable = -1;
}

// The reference holds only until the stops are obtained again, because ObtainTabs replaces the
// object behind FTabs.
const TdxTabFormattingInfo& TdxTabsController::EnsureTabs() const {
  if (!FTabsObtained) ObtainTabs();
  return *FTabs;
}

// Before the first BeginParagraph the cached value is 0, so the answer is false without any
// lookup.
bool TdxTabsController::SingleDecimalTabInTable() const {
  if (FSingleDecimalTabInTable < 0) {
    // Only a paragraph in a table cell can have the implicit decimal tab: the cell is looked up
    // before the stops are merged.
    const bool inCell = FParagraph && FPieceTable->GetParagraphTableCell(FParagraph->Index()) != nullptr;
    const TdxTabFormattingInfo* tabs = inCell ? &EnsureTabs() : nullptr;
    // The implicit stop of a hanging indent counts too: a hanging cell paragraph outside a list,
    // with one decimal stop at another position, has two stops and answers false.
    FSingleDecimalTabInTable =
        tabs && tabs->Count() == 1 && tabs->GetItem(0).Alignment() == TdxRichEditTabAlignmentType::Decimal;
  }
  return FSingleDecimalTabInTable != 0;
}

void TdxTabsController::ObtainTabs() const {
  if (!FParagraph) {
    // An empty set lets GetNextTab run without a paragraph: it finds no stop and goes on to its
    // default.
    FTabs = std::make_unique<TdxTabFormattingInfo>();
    FTabsObtained = true;
    return;
  }
  FTabs = FParagraph->GetTabs();
  if (FParagraph->MergedParagraphFormatting().FirstLineIndentType() ==
          TdxRichEditParagraphFirstLineIndent::Hanging &&
      !FParagraph->IsInList()) {
    // The left indent of a hanging paragraph is where text after the first tab lines up.
    TdxTabFormattingInfo implicitStop;
    // With a left indent of 720 and no other stops, GetNextTab(0) answers 720 from this stop,
    // whatever the document's default tab width is.
    implicitStop.Add(TdxTabInfo::CreateDefault(FParagraph->LeftIndent()));
    FTabs = TdxTabFormattingInfo::Merge(*FTabs, implicitStop);
  }
  FTabsObtained = true;
}

TdxTabInfo TdxTabsController::GetNextTab(int32_t APos) const {
  if (std::optional<TdxTabInfo> found = EnsureTabs().FindNextTab(APos)) return *found;
  const int32_t width = FDocumentModel ? FDocumentModel->DocumentProperties()->DefaultTabWidth() : 0;
  // A zero width would divide by zero below, so the stop falls on APos itself and the tab gains no
  // distance.
  if (width <= 0) return TdxTabInfo::CreateDefault(APos);
  // The next multiple strictly after APos: with a width of 720, 1000 gives (1 + 1) * 720 = 1440,
  // and 720 also gives 1440, not 720. The 64-bit product is saturated, so a position near the
  // int32 limit cannot overflow.
  const int64_t next = (static_cast<int64_t>(APos) / width + 1) * width;
  return TdxTabInfo::CreateDefault(platform::SaturateToInt32(next));
}

void TdxTabsController::UpdateLastTabPosition(int32_t ABoxesCount) {
  // An index equal to the count is already outside the row: with 5 boxes left, entry 5 goes and
  // entry 4 stays. At most one entry is dropped per call, and the implicit tab's -1 never is.
  if (!FTabStack.empty() && FTabStack.back() >= ABoxesCount) FTabStack.pop_back();
}

int32_t TdxTabsController::TabLayoutPosition(const TdxTabInfo& ATab) const {
  // Needs the document model, so BeginParagraph must have run. The result can be compared directly
  // with box bounds.
  return ATab.GetLayoutPosition(*FDocumentModel->ToDocumentLayoutUnitConverter()) + FColumnLeft;
}

TdxBoxMeasurer& TdxTabsController::RequireMeasurer() const {
  // Reached only when text must be measured, so tabs without a leader can be resolved with no
  // measurer set, except for a decimal point inside a box.
  if (!FMeasurer) TdxRichEditExceptions::RaiseInternalError();
  return *FMeasurer;
}

// The entry is popped before anything is checked, so each saved tab is resolved at most once, even
// when the answer is 0. Boxes after the tab are not moved here; only the returned width tells the
// caller how far they shift.
int32_t TdxTabsController::CalcLastTabWidth(TdxRow& ARow) {
  if (FTabStack.empty()) return 0;
  FBoxes = &ARow.Boxes();
  const int32_t tabIndex = FTabStack.back();
  FTabStack.pop_back();
  if (tabIndex >= FBoxes->Count()) return 0;  // the box went with a rolled-back word
  TdxTabSpaceBox* box = nullptr;
  TdxTabInfo tab;
  if (tabIndex < 0) {
    if (EnsureTabs().Count() == 0) return 0;
    tab = EnsureTabs().GetItem(0);
  } else {
    box = platform::FastCast<TdxTabSpaceBox>((*FBoxes)[tabIndex]);
    if (!box) TdxRichEditExceptions::RaiseInternalError();
    tab = box->TabInfo();
  }
  int32_t width = 0;
  switch (tab.Alignment()) {
    case TdxRichEditTabAlignmentType::Center:
      width = CalcLastCenterTabWidth(tab, tabIndex, ARow);
      break;
    case TdxRichEditTabAlignmentType::Right:
      width = CalcLastRightTabWidth(tab, tabIndex, ARow);
      break;
    case TdxRichEditTabAlignmentType::Decimal:
      width = CalcLastDecimalTabWidth(tab, tabIndex, ARow);
      break;
    default:
      return 0;  // a left tab got its width when it was placed
  }
  if (!box) {
    // The implicit tab has no box to widen, so its width goes into the row's text offset.
    ARow.SetTextOffset(ARow.TextOffset() + width);
    return width;
  }
  // The right edge must be set first: the leader count is taken from the box's width, and the
  // cached leader text from that count.
  box->Bounds().Right = box->Bounds().Left + width;
  box->SetLeaderCount(CalculateLeaderCount(*box, FPieceTable));
  CacheLeader(*box, FPieceTable);
  return width;
}

// The right edge of the last box after the tab that is not a space box; the tab's own left
// edge (or, for the implicit tab, the row's left edge) when there is none.
int32_t TdxTabsController::LastNonSpaceRight(TdxRow& ARow, int32_t ATabIndex, int32_t* ALastIndex) const {
  const int32_t first = ATabIndex + 1;
  const int32_t last = ARow.FindLastNonSpaceBoxIndex(first);
  if (ALastIndex) *ALastIndex = last;
  // An index below first means that only spaces, or nothing, follow the tab.
  if (last >= first) return ARow.Boxes()[last]->Bounds().Right;
  return ATabIndex >= 0 ? ARow.Boxes()[ATabIndex]->Bounds().Left : ARow.Bounds().Left;
}

int32_t TdxTabsController::AdjustAlignedTabWidth(int32_t ATabPosition, int32_t AWidth, int32_t ARight) const {
  // Holds the text inside the paragraph, but only if the stop itself lies at or before the right
  // edge; a stop beyond it keeps its full width. With the edge at 420, text ending at 160 and a
  // width of 270, 430 is too far and the width becomes 260.
  if (IsTabPositionBehindParagraphRight(ATabPosition) &&
      static_cast<int64_t>(ARight) + AWidth > FParagraphRight)
    return FParagraphRight - ARight;
  return AWidth;
}

int32_t TdxTabsController::CalcLastRightTabWidth(const TdxTabInfo& ATab, int32_t ATabIndex, TdxRow& ARow) {
  const int32_t right = LastNonSpaceRight(ARow, ATabIndex, nullptr);
  // A stop at 400 and text ending at 160 give 240, which brings the end of the text to the stop.
  // Text already past the stop gives 0, never a negative width.
  return std::max(0, TabLayoutPosition(ATab) - right);
}

int32_t TdxTabsController::CalcLastCenterTabWidth(const TdxTabInfo& ATab, int32_t ATabIndex, TdxRow& ARow) {
  const int32_t left = ATabIndex >= 0 ? ARow.Boxes()[ATabIndex]->Bounds().Left : ARow.Bounds().Left;
  const int32_t right = LastNonSpaceRight(ARow, ATabIndex, nullptr);
  const int32_t position = TabLayoutPosition(ATab);
  // Half the text's width lies on each side of the stop: a tab at 100, text ending at 160 and a
  // stop at 400 give 30 + 400 - 160 = 270, so the text would run from 370 to 430.
  const int32_t width = static_cast<int32_t>(std::trunc((right - left) / 2.0 + position - right));
  return std::max(0, AdjustAlignedTabWidth(position, width, right));
}

int32_t TdxTabsController::CalcLastDecimalTabWidth(const TdxTabInfo& ATab, int32_t ATabIndex, TdxRow& ARow) {
  int32_t last = 0;
  const int32_t right = LastNonSpaceRight(ARow, ATabIndex, &last);
  const int32_t fallback = last >= ATabIndex + 1 ? right : ARow.Bounds().Left;
  const int32_t point = FindDecimalPointPosition(ARow, ATabIndex + 1, last, fallback);
  const int32_t position = TabLayoutPosition(ATab);
  // The decimal point, not the end of the text, is brought to the stop; the limit at the
  // paragraph's right edge is still tested against the end of the text.
  return std::max(0, AdjustAlignedTabWidth(position, position - point, fallback));
}

namespace detail_tabs_controller {

bool StartsWithIgnoringCase(const String& AText, size_t AAt, Char ASeparator) {
  if (AAt >= AText.size()) return false;
  const Char c = AText[AAt];
  return c == ASeparator || platform::text::ToUpper(c) == platform::text::ToUpper(ASeparator);
}

}  // namespace detail_tabs_controller

int32_t TdxTabsController::FindDecimalPointPosition(TdxRow& ARow, int32_t AFrom, int32_t ATo,
                                                    int32_t AFallback) {
  const platform::FormatSettings& settings = platform::FormatSettings::Default();
  // Kept across boxes, so a number split over several boxes is read as one.
  bool digitsSeen = false;
  for (int32_t i = std::max(0, AFrom); i <= ATo && i < ARow.Boxes().Count(); ++i) {
    TdxBox* box = ARow.Boxes()[i];
    const String text = box->GetText(FPieceTable);
    for (size_t k = 0; k < text.size(); ++k) {
      bool found = false;
      // A decimal separator ends the search even before any digit. Otherwise the first character
      // after a digit that is neither a digit nor a thousand separator does: "$1,234.50" stops at
      // the point and "12 kg" at the space, given "." and "," as separators.
      if (detail_tabs_controller::StartsWithIgnoringCase(text, k, settings.DecimalSeparator)) {
        found = true;
      } else if (platform::text::IsDigit(text[k])) {
        digitsSeen = true;
      } else if (digitsSeen &&
                 !detail_tabs_controller::StartsWithIgnoringCase(text, k, settings.ThousandSeparator)) {
        found = true;
      }
      if (!found) continue;
      if (k == 0) return box->Bounds().Left;
      // The text before the point is measured as one string in the box's font, which places the
      // point inside the box.
      const TSize size = RequireMeasurer().MeasureText(text.substr(0, k), box->GetFontInfo(FPieceTable));
      return box->Bounds().Left + size.cx;
    }
  }
  return AFallback;
}

Char TdxTabsController::GetTabLeaderCharacter(TdxRichEditTabLeaderType ALeaderType) {
  switch (ALeaderType) {
    case TdxRichEditTabLeaderType::MiddleDots:
      return 0x00B7;
    case TdxRichEditTabLeaderType::Hyphens:
      return u'-';
    case TdxRichEditTabLeaderType::Underline:
    case TdxRichEditTabLeaderType::ThickLine:
      return u'_';
    case TdxRichEditTabLeaderType::EqualSign:
      return u'=';
    default:
      return u'.';
  }
}

int32_t TdxTabsController::GetTabLeaderCharacterWidth(TdxTabSpaceBox& ABox,
                                                      TdxCustomPieceTable* APieceTable) {
  const Char leader = GetTabLeaderCharacter(ABox.TabInfo().Leader());
  return RequireMeasurer().MeasureText(String(1, leader), ABox.GetFontInfo(APieceTable)).cx;
}

int32_t TdxTabsController::CalculateLeaderCount(TdxTabSpaceBox& ABox, TdxCustomPieceTable* APieceTable) {
  if (ABox.TabInfo().Leader() == TdxRichEditTabLeaderType::None) return -1;
  int32_t width = GetTabLeaderCharacterWidth(ABox, APieceTable);
  // A leader character measured as zero wide must not become the divisor. A box 100 wide with a
  // character 7 wide holds 14; the division rounds down, so the leader does not run past the box.
  if (width <= 0) width = 1;
  return std::max(0, ABox.Bounds().Width()) / width;
}

void TdxTabsController::CacheLeader(TdxTabSpaceBox& ABox, TdxCustomPieceTable* APieceTable) {
  if (ABox.LeaderCount() <= 0 || !FMeasurer) return;
  try {
    // Building the string is inside the try as well, so a failed allocation for a very long leader
    // is also ignored.
    const String text(static_cast<size_t>(ABox.LeaderCount()),
                      GetTabLeaderCharacter(ABox.TabInfo().Leader()));
    FMeasurer->MeasureText(text, ABox.GetFontInfo(APieceTable));
  } catch (const std::exception&) {
    // Painting measures the leader itself when the cache does not hold it.
  }
}
