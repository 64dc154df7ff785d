/*
 * Repairs the table structure of a parsed list of HTML elements, so that missing, misnested or
 * stray table tags come out as complete tables. GetCorrectedHtmlElements feeds the elements one by
 * one to the state on top of a stack, and the states for default text, table, section, row, cell
 * and caption push and pop one another through the corrector. A state that meets a tag it cannot
 * take makes the missing tag, sends it through the same dispatch and then hands the original on to
 * whichever state is current by then. Output lists are shared by pointer: a row and its cells
 * write straight into the inner list of the table or section below them, which joins the enclosing
 * list when that state closes. Content found outside a cell travels through FLastOpenedTableState,
 * so that pointer has to follow the stack.
 */
#include "richedit/formats/html/HtmlCorrector.h"

#include <algorithm>

#include "platform/core/String.h"
#include "platform/text/CharClass.h"
#include "richedit/formats/html/HtmlTagBase.h"

namespace {

TdxTag& AsTag(const TdxHtmlElementPtr& AElement) { return static_cast<TdxTag&>(*AElement); }

TdxHtmlElementPtr CopyTag(const TdxTag& ASource, TdxHtmlElementType AType) {
  auto tag = std::make_shared<TdxTag>(AType);
  tag->CopyFrom(ASource);
  tag->SetRawText(ASource.RawText());
  return tag;
}

void Append(TdxHtmlElementList& ATarget, const TdxHtmlElementList& ASource) {
  ATarget.insert(ATarget.end(), ASource.begin(), ASource.end());
}

}  // namespace

// States

bool TdxHtmlCorrectorStateBase::IsWhiteSpaceElement(const TdxHtmlElement& AElement) {
  // Comments count as blank, so they neither open a cell nor serve as a neighbour for the fragment
  // markers. Text of length zero is blank too, since the loop below finds nothing against it.
  if (AElement.ElementType() == TdxHtmlElementType::Comment) return true;
  if (AElement.ElementType() != TdxHtmlElementType::Content) return false;
  for (Char ch : AElement.RawText())
    if (!platform::text::IsWhiteSpace(ch)) return false;
  return true;
}

void TdxHtmlCorrectorStateBase::Process(const TdxHtmlElementPtr& AElement) {
  // Table tags are tried first; a tag that ProcessTableTag does not know returns false and is
  // treated below like any other content.
  if (IsHtmlTag(*AElement) && ProcessTableTag(AElement)) return;
  if (IsWhiteSpaceElement(*AElement))
    AddToOutput(AElement);
  else
    OnOtherElement(AElement);
}

// Picks the pair of handlers for the tag's name, then calls one or both through member pointers.
// The calls are virtual, so the current state's own override decides what the tag means there.
// Returns false for a tag that has no part in table structure.
bool TdxHtmlCorrectorStateBase::ProcessTableTag(const TdxHtmlElementPtr& ATag) {
  using F = void (TdxHtmlCorrectorStateBase::*)(const TdxHtmlElementPtr&);
  F start = nullptr, end = nullptr;
  const TdxTag& tag = AsTag(ATag);
  switch (tag.NameID()) {
    case TdxHtmlTagNameID::Table:
      start = &TdxHtmlCorrectorStateBase::OnStartTable;
      end = &TdxHtmlCorrectorStateBase::OnEndTable;
      break;
    case TdxHtmlTagNameID::TR:
      start = &TdxHtmlCorrectorStateBase::OnStartRow;
      end = &TdxHtmlCorrectorStateBase::OnEndRow;
      break;
    case TdxHtmlTagNameID::TD:
      start = &TdxHtmlCorrectorStateBase::OnStartTableCell;
      end = &TdxHtmlCorrectorStateBase::OnEndTableCell;
      break;
    case TdxHtmlTagNameID::TH:
      start = &TdxHtmlCorrectorStateBase::OnStartHeaderCell;
      end = &TdxHtmlCorrectorStateBase::OnEndHeaderCell;
      break;
    case TdxHtmlTagNameID::Caption:
      start = &TdxHtmlCorrectorStateBase::OnStartCaption;
      end = &TdxHtmlCorrectorStateBase::OnEndCaption;
      break;
    case TdxHtmlTagNameID::Thead:
      start = &TdxHtmlCorrectorStateBase::OnStartThead;
      end = &TdxHtmlCorrectorStateBase::OnEndThead;
      break;
    case TdxHtmlTagNameID::Tfoot:
      start = &TdxHtmlCorrectorStateBase::OnStartTfoot;
      end = &TdxHtmlCorrectorStateBase::OnEndTfoot;
      break;
    case TdxHtmlTagNameID::Tbody:
      start = &TdxHtmlCorrectorStateBase::OnStartTbody;
      end = &TdxHtmlCorrectorStateBase::OnEndTbody;
      break;
    case TdxHtmlTagNameID::Col:
      start = &TdxHtmlCorrectorStateBase::OnStartCol;
      end = &TdxHtmlCorrectorStateBase::OnEndCol;
      break;
    case TdxHtmlTagNameID::ColGroup:
      start = &TdxHtmlCorrectorStateBase::OnStartColGroup;
      end = &TdxHtmlCorrectorStateBase::OnEndColGroup;
      break;
    default:
      return false;
  }
  const TdxHtmlElementType type = tag.ElementType();
  if (type == TdxHtmlElementType::OpenTag) {
    (this->*start)(ATag);
  } else if (type == TdxHtmlElementType::CloseTag) {
    (this->*end)(ATag);
  } else {
    // A self-closed tag counts as an opening and a closing tag; each goes to the state current
    // at its moment.
    const TdxHtmlElementPtr close = CopyTag(tag, TdxHtmlElementType::CloseTag);
    FCorrector->ProcessElement(CopyTag(tag, TdxHtmlElementType::OpenTag));
    FCorrector->ProcessElement(close);
  }
  return true;
}

void TdxHtmlCorrectorDefaultState::OnStartTable(const TdxHtmlElementPtr& ATag) {
  AddToOutput(ATag);
  FCorrector->StartNewTable(FOutput);
}

void TdxHtmlCorrectorTableStateBase::OnStartTable(const TdxHtmlElementPtr& ATag) {
  // The open table is closed first and the tag is then dispatched again, so a table placed
  // straight inside another, with no row between, follows it instead of nesting in it.
  FCorrector->ForceCloseTable();
  FCorrector->ProcessElement(ATag);
}

void TdxHtmlCorrectorTableStateBase::OnStartRow(const TdxHtmlElementPtr& ATag) {
  FInnerOutput.push_back(ATag);
  // FHasRows is read before it is set, so the first row of this table or section learns that it is
  // the first; an empty first row is given a cell when it closes.
  FCorrector->StartNewRow(&FInnerOutput, !FHasRows);
  FHasRows = true;
}

void TdxHtmlCorrectorTableStateBase::OnEndRow(const TdxHtmlElementPtr& ATag) {
  // A stray closing tag is dropped once there are rows. Before that it stands for a whole row: for
  // a table holding just a closing tr, the row is opened, given an empty cell because it is the
  // first, and closed by this tag.
  if (FHasRows) return;
  FCorrector->ForceOpenTableRow();
  FCorrector->ProcessElement(ATag);
}

void TdxHtmlCorrectorTableStateBase::OnStartTableCell(const TdxHtmlElementPtr& ATag) {
  FCorrector->ForceOpenTableRow();
  FCorrector->ProcessElement(ATag);
}

void TdxHtmlCorrectorTableStateBase::OnEndTableCell(const TdxHtmlElementPtr& ATag) {
  if (FHasRows) return;
  FCorrector->ForceOpenTableRow();
  FCorrector->ProcessElement(ATag);
}

void TdxHtmlCorrectorTableStateBase::EnsureHasRows() {
  // FHasRows is also set by a caption or a section, so it tells that the table has received some
  // part, not strictly a tr. Otherwise a row is opened and closed here, and closing it adds the
  // one cell.
  if (FHasRows) return;
  FCorrector->ForceOpenTableRow();
  FCorrector->ForceCloseTableRow();
}

// Content that turned up between cells goes to the end of the last cell if there was one, and
// otherwise waits for the next cell to open. The insertion is recorded rather than made at once,
// because inserting into the list now would shift the positions already noted.
void TdxHtmlCorrectorTableStateBase::AddMisplacedCellContent(const TdxHtmlElementPtr& AElement) {
  if (FLastCellOutputPosition < 0)
    FDeferredCellContent.push_back(AElement);
  else
    FInsertions.emplace_back(static_cast<size_t>(FLastCellOutputPosition), AElement);
}

// AList already ends with the cell's opening tag, so the waiting content becomes the first content
// of the cell. With tr and td in the list and one text waiting, the list grows to three elements
// and the noted position is 3.
void TdxHtmlCorrectorTableStateBase::OnStartCell(TdxHtmlElementList& AList) {
  Append(AList, FDeferredCellContent);
  FDeferredCellContent.clear();
  FLastCellOutputPosition = static_cast<int64_t>(AList.size());
}

void TdxHtmlCorrectorTableStateBase::AppendInnerOutputTo(TdxHtmlElementList& ATarget) {
  // Insertion points only grow, so one merge places everything in arrival order.
  ATarget.reserve(ATarget.size() + FInnerOutput.size() + FInsertions.size());
  size_t next = 0;
  // The loop runs one step past the last element so that insertions noted at the very end of the
  // list are placed as well. An insertion at position 3 comes out just before element 3: tr, td,
  // "a", /td with "x" at 3 gives tr, td, "a", "x", /td.
  for (size_t i = 0; i <= FInnerOutput.size(); ++i) {
    while (next < FInsertions.size() && FInsertions[next].first <= i)
      ATarget.push_back(FInsertions[next++].second);
    if (i < FInnerOutput.size()) ATarget.push_back(FInnerOutput[i]);
  }
  while (next < FInsertions.size()) ATarget.push_back(FInsertions[next++].second);
  FInnerOutput.clear();
  FInsertions.clear();
}

TdxHtmlElementList TdxHtmlCorrectorTableStateBase::TakeDeferredContent() {
  TdxHtmlElementList result;
  result.swap(FDeferredCellContent);
  return result;
}

void TdxHtmlCorrectorTableState::AddUnplacedContent(TdxHtmlElementList AElements) {
  Append(FUnplacedContent, AElements);
}

// Assembles the finished table in a fixed order whatever order the page used: caption, columns,
// header, body, footer. A tfoot written before the tbody therefore still ends up last, while loose
// rows and tbody sections share the inner list and keep their order.
void TdxHtmlCorrectorTableState::OnEndTable(const TdxHtmlElementPtr& ATag) {
  // This has to come before the deferred content is taken: the cell it may create picks up the
  // waiting text, so that text stays inside the table.
  EnsureHasRows();
  // Text that waited for a cell no later cell took (after the last section, after a caption)
  // comes out before the table rather than being lost.
  Append(FUnplacedContent, TakeDeferredContent());
  if (!FUnplacedContent.empty()) {
    // The stored index is limited to the list's size so that the insertion iterator stays valid.
    const size_t at = std::min(FOpenTagIndex, FOutput->size());
    FOutput->insert(FOutput->begin() + static_cast<std::ptrdiff_t>(at), FUnplacedContent.begin(),
                    FUnplacedContent.end());
    FUnplacedContent.clear();
  }
  Append(*FOutput, FCaptionOutput);
  Append(*FOutput, FColumnOutput);
  Append(*FOutput, FHeaderOutput);
  AppendInnerOutputTo(*FOutput);
  Append(*FOutput, FFooterOutput);
  FOutput->push_back(ATag);
  FCaptionOutput.clear();
  FColumnOutput.clear();
  FHeaderOutput.clear();
  FFooterOutput.clear();
  // The state is popped before the check below because popping points FLastOpenedTableState back
  // at the enclosing table or section, which is the one that must receive the moved content. This
  // object is still alive afterwards, as FStatesStorage owns it.
  FCorrector->ReturnToPrevState();
  if (FCorrector->CurrentState()->Output() != FOutput) {
    // Opened directly in a row: the whole table moves into a cell of the enclosing table.
    TdxHtmlElementList moved;
    moved.swap(*FOutput);
    FCorrector->AddMisplacedCellContent(moved);
  }
}

void TdxHtmlCorrectorTableState::OnStartCaption(const TdxHtmlElementPtr& ATag) {
  FCaptionOutput.push_back(ATag);
  FCorrector->StartCaption(&FCaptionOutput);
  FHasRows = true;
}

void TdxHtmlCorrectorTableState::OnEndCaption(const TdxHtmlElementPtr& ATag) {
  // A closing caption tag without an opening one opens a caption and closes it at once; the
  // caption is empty, so its opening tag is removed again and no caption is written.
  FCorrector->ForceOpenCaption();
  FCorrector->ProcessElement(ATag);
}

void TdxHtmlCorrectorTableState::OnStartTbody(const TdxHtmlElementPtr& ATag) {
  FInnerOutput.push_back(ATag);
  // The section gets this table's inner list as its target and collects its rows in an inner list
  // of its own. Positions noted for its cells therefore refer to the section's list and are
  // resolved there, before the rows are handed to the table.
  FCorrector->StartSection(&FInnerOutput, TdxHtmlTagNameID::Tbody, this);
  FHasRows = true;
}

void TdxHtmlCorrectorTableState::OnStartThead(const TdxHtmlElementPtr& ATag) {
  FHeaderOutput.push_back(ATag);
  FCorrector->StartSection(&FHeaderOutput, TdxHtmlTagNameID::Thead, this);
  FHasRows = true;
}

void TdxHtmlCorrectorTableState::OnStartTfoot(const TdxHtmlElementPtr& ATag) {
  FFooterOutput.push_back(ATag);
  FCorrector->StartSection(&FFooterOutput, TdxHtmlTagNameID::Tfoot, this);
  FHasRows = true;
}

void TdxHtmlCorrectorTableState::ProcessEnd() { FCorrector->ForceCloseTable(); }

void TdxHtmlCorrectorTableSectionState::Close(const TdxHtmlElementPtr& ATag) {
  // As with a table, the forced row comes first so that its cell can take the waiting text. What
  // is still waiting after that passes to the table, which writes it ahead of itself.
  EnsureHasRows();
  FTable->AddUnplacedContent(TakeDeferredContent());
  AppendInnerOutputTo(*FOutput);
  FOutput->push_back(ATag);
  FCorrector->ReturnToPrevState();
}

void TdxHtmlCorrectorTableSectionState::CloseAndHandOn(const TdxHtmlElementPtr& ATag) {
  // The made closing tag comes back to this state and pops it, so the tag handed on next reaches
  // the table.
  FCorrector->ForceCloseTag(FSection);
  FCorrector->ProcessElement(ATag);
}

void TdxHtmlCorrectorTableSectionState::OnStartTbody(const TdxHtmlElementPtr& ATag) {
  // A tbody inside a thead or tfoot ends that section. Inside an open tbody the tag is dropped,
  // and the rows after it join the section already open.
  if (FSection != TdxHtmlTagNameID::Tbody) CloseAndHandOn(ATag);
}

void TdxHtmlCorrectorTableSectionState::OnStartThead(const TdxHtmlElementPtr& ATag) {
  // Just an open tbody gives way to a thead. Inside a thead or tfoot the tag is dropped and the
  // following rows stay in the open section.
  if (FSection == TdxHtmlTagNameID::Tbody) CloseAndHandOn(ATag);
}

void TdxHtmlCorrectorTableSectionState::OnStartTfoot(const TdxHtmlElementPtr& ATag) {
  if (FSection == TdxHtmlTagNameID::Tbody) CloseAndHandOn(ATag);
}

void TdxHtmlCorrectorTableSectionState::OnEndTbody(const TdxHtmlElementPtr& ATag) {
  // A closing tag of another kind of section is ignored, so it cannot end this one.
  if (FSection == TdxHtmlTagNameID::Tbody) Close(ATag);
}

void TdxHtmlCorrectorTableSectionState::OnEndThead(const TdxHtmlElementPtr& ATag) {
  if (FSection == TdxHtmlTagNameID::Thead) Close(ATag);
}

void TdxHtmlCorrectorTableSectionState::OnEndTfoot(const TdxHtmlElementPtr& ATag) {
  if (FSection == TdxHtmlTagNameID::Tfoot) Close(ATag);
}

void TdxHtmlCorrectorTableSectionState::ProcessEnd() { FCorrector->ForceCloseTag(FSection); }

void TdxHtmlCorrectorTableRowState::OnStartTable(const TdxHtmlElementPtr& ATag) {
  // A table directly in a row has no cell to live in, so it is built in a separate list, and its
  // OnEndTable moves it into a cell on seeing that the list is not the row's. Each list is held by
  // its own pointer, so its address stays valid for the nested table when FOwnOutputs grows.
  FOwnOutputs.push_back(std::make_unique<TdxHtmlElementList>());
  FOwnOutputs.back()->push_back(ATag);
  FCorrector->StartNewTable(FOwnOutputs.back().get());
}

void TdxHtmlCorrectorTableRowState::CloseAndHandOn(const TdxHtmlElementPtr& ATag) {
  FCorrector->ForceCloseTableRow();
  FCorrector->ProcessElement(ATag);
}

void TdxHtmlCorrectorTableRowState::OnEndRow(const TdxHtmlElementPtr& ATag) {
  // A cell is added just to an empty first row; later empty rows are written without cells.
  if (!FHasCells && FFirstRow) {
    FCorrector->ForceOpenTableCell();
    FCorrector->ForceCloseTableCell();
  }
  FOutput->push_back(ATag);
  FCorrector->ReturnToPrevState();
}

void TdxHtmlCorrectorTableRowState::OnStartTableCell(const TdxHtmlElementPtr& ATag) {
  FHasCells = true;
  FOutput->push_back(ATag);
  FCorrector->StartNewCell(FOutput);
}

void TdxHtmlCorrectorTableRowState::OnEndTableCell(const TdxHtmlElementPtr& ATag) {
  // After a real cell a stray closing tag is dropped; in a row without cells it yields one empty
  // cell.
  if (FHasCells) return;
  FCorrector->ForceOpenTableCell();
  FCorrector->ProcessElement(ATag);
}

void TdxHtmlCorrectorTableRowState::OnOtherElement(const TdxHtmlElementPtr& AElement) {
  FCorrector->AddMisplacedCellContent(AElement);
}

void TdxHtmlCorrectorTableRowState::ProcessEnd() { FCorrector->ForceCloseTableRow(); }

void TdxHtmlCorrectorTableCellState::OnStartTable(const TdxHtmlElementPtr& ATag) {
  // The nested table shares the cell's list, so it needs no moving when it closes and the cell's
  // text simply continues behind it.
  FOutput->push_back(ATag);
  FCorrector->StartNewTable(FOutput);
}

void TdxHtmlCorrectorTableCellState::CloseAndHandOn(const TdxHtmlElementPtr& ATag) {
  FCorrector->ForceCloseTableCell();
  FCorrector->ProcessElement(ATag);
}

void TdxHtmlCorrectorTableCellState::OnEndTableCell(const TdxHtmlElementPtr& ATag) {
  TdxHtmlElementList* output = FOutput;
  // The size is taken before the closing tag is added, so the position passed on is that of the
  // tag itself, and content inserted there lands inside the cell.
  FCorrector->ReturnToPrevStateFromCellState(output->size());
  output->push_back(ATag);
}

void TdxHtmlCorrectorTableCellState::ProcessEnd() { FCorrector->ForceCloseTableCell(); }

void TdxHtmlCorrectorTableCaptionState::OnOtherElement(const TdxHtmlElementPtr& AElement) {
  FOwnOutput.push_back(AElement);
  FEmpty = false;
}

void TdxHtmlCorrectorTableCaptionState::OnStartTable(const TdxHtmlElementPtr& ATag) {
  FOwnOutput.push_back(ATag);
  FCorrector->StartNewTable(&FOwnOutput);
}

void TdxHtmlCorrectorTableCaptionState::CloseAndHandOn(const TdxHtmlElementPtr& ATag) {
  FCorrector->ForceCloseCaption();
  FCorrector->ProcessElement(ATag);
}

void TdxHtmlCorrectorTableCaptionState::OnEndTableCell(const TdxHtmlElementPtr&) {
  // The cell's closing tag ends the caption and is then dropped, not handed on.
  FCorrector->ForceCloseCaption();
}

void TdxHtmlCorrectorTableCaptionState::OnEndCaption(const TdxHtmlElementPtr& ATag) {
  // The caption's content is gathered apart from the parent list, so the last element there is
  // still the caption's opening tag. For a caption with nothing but blanks or comments that tag is
  // taken back and the gathered content discarded.
  if (FEmpty) {
    if (!FParentOutput->empty()) FParentOutput->pop_back();
  } else {
    FOwnOutput.push_back(ATag);
    Append(*FParentOutput, FOwnOutput);
  }
  FOwnOutput.clear();
  FCorrector->ReturnToPrevState();
}

void TdxHtmlCorrectorTableCaptionState::ProcessEnd() { FCorrector->ForceCloseCaption(); }

// The corrector

template <typename TState, typename... TArgs>
TState* TdxHtmlCorrector::Push(TArgs&&... AArgs) {
  // Ownership and stack order are kept apart: FStatesStorage owns the states, FStates lists the
  // active ones. A handler that has just popped its own state can thus go on using its members,
  // and lists held inside popped states stay valid until the next document is started.
  auto state = std::make_unique<TState>(this, std::forward<TArgs>(AArgs)...);
  TState* result = state.get();
  FStatesStorage.push_back(std::move(state));
  FStates.push_back(result);
  return result;
}

// Tells whether a table tag from the page goes to the states. At the nesting limit an opening tag
// is dropped but remembered, so that its closing tag is dropped too instead of closing an outer
// table: after two dropped openings the next two closing tags are swallowed and the third is let
// through. A self-closed tag needs no such entry.
bool TdxHtmlCorrector::AcceptTableTag(TdxHtmlElementType AType) {
  if (AType == TdxHtmlElementType::OpenTag) {
    if (FOpenTableCount < MaxTableNesting) return true;
    FDroppedTables.emplace_back();
    return false;
  }
  if (AType == TdxHtmlElementType::CloseTag && !FDroppedTables.empty()) {
    CloseDroppedTable();
    return false;
  }
  return AType != TdxHtmlElementType::EmptyTag || FOpenTableCount < MaxTableNesting;
}

// The rows and cells of a dropped table still go to the states and join the table around it. This
// counts those rows and notes the cells with a row span, so that CloseDroppedTable can keep a span
// from reaching past the dropped table's last row.
TdxHtmlElementPtr TdxHtmlCorrector::TrackDroppedTableRows(const TdxHtmlElementPtr& AElement) {
  if (FDroppedTables.empty() || AElement->ElementType() == TdxHtmlElementType::CloseTag ||
      !IsHtmlTag(*AElement))
    return AElement;
  const auto& tag = static_cast<const TdxTag&>(*AElement);
  TDroppedTable& table = FDroppedTables.back();
  const TdxHtmlTagNameID name = tag.NameID();
  if (name == TdxHtmlTagNameID::TR) {
    ++table.Rows;
    return AElement;
  }
  if (name != TdxHtmlTagNameID::TD && name != TdxHtmlTagNameID::TH) return AElement;
  table.Rows = std::max(table.Rows, 1);  // a cell before any row starts one
  const auto spans = [](const TdxAttribute& AAttribute) { return AAttribute.Name == u"ROWSPAN"; };
  if (std::none_of(tag.Attributes().begin(), tag.Attributes().end(), spans)) return AElement;
  // The page's element stays as it was read; the copy carries the cut.
  auto copy = std::make_shared<TdxTag>(tag.ElementType());
  copy->CopyFrom(tag);
  copy->SetRawText(tag.RawText());
  // The row is stored counting from zero; a cell in the second row is stored with 1.
  table.SpanningCells.emplace_back(copy, table.Rows - 1);
  // The fragment end marker is placed by searching for an element of the page's list, so the link
  // from original to copy is needed there.
  FCopiedElements.emplace_back(AElement.get(), copy);
  return copy;
}

// Needs at least one dropped table. The row total is known only now, after the cells were passed
// on, so the spans are changed through the shared copies. With 3 rows, a cell stored with row 1
// has 3 - 1 = 2 rows left, and a span of 5 becomes 2; smaller or unreadable values stay as they
// are.
void TdxHtmlCorrector::CloseDroppedTable() {
  const TDroppedTable table = std::move(FDroppedTables.back());
  FDroppedTables.pop_back();
  for (const auto& [cell, row] : table.SpanningCells) {
    const int32_t rows = table.Rows - row;
    for (TdxAttribute& attribute : cell->Attributes()) {
      if (attribute.Name != u"ROWSPAN") continue;
      const std::optional<int64_t> value = HtmlTagValues::ReadInteger(attribute.Value);
      if (value && *value > rows) attribute.Value = platform::IntToStr(rows);
    }
  }
}

TdxHtmlElementList TdxHtmlCorrector::GetCorrectedHtmlElements(const TdxHtmlElementList& AElements,
                                                              bool& AHtmlTagPresent) {
  TdxHtmlElementList result;
  result.reserve(AElements.size());
  // The stack is emptied before the storage that owns its states, and all counters start afresh,
  // so one corrector can process several lists in turn.
  FStates.clear();
  FStatesStorage.clear();
  FLastOpenedTableState = nullptr;
  FOpenTableCount = 0;
  FDroppedTables.clear();
  FCopiedElements.clear();
  Push<TdxHtmlCorrectorDefaultState>(&result);
  AHtmlTagPresent = false;

  // The states may move elements, so the two fragment markers cannot be put back by index. Their
  // nearest non-blank neighbours are remembered instead: the one before the start marker and the
  // one after the end marker.
  TdxHtmlElementPtr startComment, endComment, beforeStart, afterEnd;
  size_t endCommentIndex = 0;
  TdxHtmlElementPtr lastNonBlank;
  for (size_t i = 0; i < AElements.size(); ++i) {
    const TdxHtmlElementPtr element = TrackDroppedTableRows(AElements[i]);
    if (element->ElementType() == TdxHtmlElementType::Comment) {
      const String& text = static_cast<const TdxComment&>(*element).CommentText();
      if (text == u"StartFragment") {
        startComment = element;
        beforeStart = lastNonBlank;
      } else if (text == u"EndFragment") {
        endComment = element;
        endCommentIndex = i;
      }
      // No comment reaches the states. The two fragment markers are inserted again at the end and
      // other comments are left out of the result.
      continue;
    }
    if (!TdxHtmlCorrectorStateBase::IsWhiteSpaceElement(*element)) lastNonBlank = element;
    if (!AHtmlTagPresent && element->ElementType() == TdxHtmlElementType::OpenTag &&
        static_cast<const TdxTag&>(*element).NameID() == TdxHtmlTagNameID::Html)
      AHtmlTagPresent = true;
    // The nesting limit applies to the page's own table tags, never to the ones the states make.
    if (IsHtmlTag(*element) && static_cast<const TdxTag&>(*element).NameID() == TdxHtmlTagNameID::Table &&
        !AcceptTableTag(element->ElementType()))
      continue;
    ProcessElement(element);
  }
  // Tables left open end with the page.
  while (!FDroppedTables.empty()) CloseDroppedTable();
  ProcessEnd();

  if (endComment) {
    for (size_t i = endCommentIndex + 1; i < AElements.size() && !afterEnd; ++i)
      if (!TdxHtmlCorrectorStateBase::IsWhiteSpaceElement(*AElements[i])) afterEnd = AElements[i];
    // The neighbour was read from the page's list, but the result may hold its copy, so the search
    // has to use the copy.
    for (const auto& [original, copy] : FCopiedElements)
      if (afterEnd && original == afterEnd.get()) afterEnd = copy;
  }
  if (startComment) {
    // The search is by identity, not by content. If the neighbour is missing or did not reach the
    // result, the start marker goes to the very beginning; the end marker below goes to the very
    // end in that case.
    auto found = beforeStart ? std::find(result.begin(), result.end(), beforeStart) : result.end();
    result.insert(found == result.end() ? result.begin() : found + 1, startComment);
  }
  if (endComment) {
    auto found = afterEnd ? std::find(result.begin(), result.end(), afterEnd) : result.end();
    result.insert(found, endComment);
  }
  // The default state points at the local result, so no state may stay current after the return.
  FStates.clear();
  return result;
}

// Joins the raw text of the elements, each stripped of blanks at both ends, with nothing put
// between them: " a " and " b" give "ab". Other white space, such as tabs, is kept.
String TdxHtmlCorrector::GetText(const TdxHtmlElementList& AElements) {
  String result;
  for (const TdxHtmlElementPtr& element : AElements) {
    const String& raw = element->RawText();
    size_t start = 0, end = raw.size();
    while (start < end && raw[start] == u' ') ++start;
    while (end > start && raw[end - 1] == u' ') --end;
    result.append(raw, start, end - start);
  }
  return result;
}

void TdxHtmlCorrector::ProcessElement(const TdxHtmlElementPtr& AElement) {
  CurrentState()->Process(AElement);
}

void TdxHtmlCorrector::ProcessEnd() {
  // Innermost first, each state with its own closing tag. A loop rather than each state handing
  // on to the next: deeply nested markup must not exhaust the call stack.
  while (FStates.size() > 1) {
    const size_t before = FStates.size();
    CurrentState()->ProcessEnd();
    // A state whose own closing tag did not shrink the stack is popped here, so that the loop
    // cannot stall on it.
    if (FStates.size() >= before) ReturnToPrevState();
  }
}

// A made tag takes the same path as one from the page, so the states do their usual bookkeeping
// for it, but it does not pass the nesting check in AcceptTableTag.
void TdxHtmlCorrector::ForceTag(TdxHtmlTagNameID AName, TdxHtmlElementType AType) {
  auto tag = std::make_shared<TdxTag>(AType);
  tag->SetNameID(AName);
  ProcessElement(tag);
}

void TdxHtmlCorrector::StartNewTable(TdxHtmlElementList* AList) {
  // The caller has already put the opening tag into AList. The count raised here is lowered in
  // ReturnToPrevState, for table states alone; sections do not count as nesting.
  FLastOpenedTableState = Push<TdxHtmlCorrectorTableState>(AList);
  ++FOpenTableCount;
}

void TdxHtmlCorrector::StartNewRow(TdxHtmlElementList* AList, bool AFirstRow) {
  Push<TdxHtmlCorrectorTableRowState>(AList, AFirstRow);
}

void TdxHtmlCorrector::StartNewCell(TdxHtmlElementList* AList) {
  Push<TdxHtmlCorrectorTableCellState>(AList);
  // The innermost table or section notes where the cell's content begins and releases its waiting
  // content into the cell.
  if (FLastOpenedTableState != nullptr) FLastOpenedTableState->OnStartCell(*AList);
}

void TdxHtmlCorrector::StartCaption(TdxHtmlElementList* AList) {
  Push<TdxHtmlCorrectorTableCaptionState>(AList);
}

void TdxHtmlCorrector::StartSection(TdxHtmlElementList* AList, TdxHtmlTagNameID ASection,
                                    TdxHtmlCorrectorTableState* ATable) {
  // While the section is open it takes the table's place as receiver of misplaced content, since
  // the positions of its cells refer to its own list.
  FLastOpenedTableState = Push<TdxHtmlCorrectorTableSectionState>(AList, ASection, ATable);
}

void TdxHtmlCorrector::AddMisplacedCellContent(const TdxHtmlElementPtr& AElement) {
  if (FLastOpenedTableState != nullptr)
    FLastOpenedTableState->AddMisplacedCellContent(AElement);
  else
    CurrentState()->AddToOutput(AElement);
}

void TdxHtmlCorrector::AddMisplacedCellContent(const TdxHtmlElementList& AElements) {
  for (const TdxHtmlElementPtr& element : AElements) AddMisplacedCellContent(element);
}

void TdxHtmlCorrector::ReturnToPrevStateFromCellState(size_t ALastCellPosition) {
  // The position must be reported before the pop, while the pointer still names the table or
  // section that owns the cell.
  if (FLastOpenedTableState != nullptr) FLastOpenedTableState->OnEndCell(ALastCellPosition);
  ReturnToPrevState();
}

void TdxHtmlCorrector::ReturnToPrevState() {
  if (FStates.size() <= 1) return;  // the default state is never left
  // The type has to be tested before the pop, while the state being left is still on top.
  if (dynamic_cast<TdxHtmlCorrectorTableState*>(FStates.back()) != nullptr) --FOpenTableCount;
  FStates.pop_back();
  const size_t count = FStates.size();
  if (count == 1) {
    FLastOpenedTableState = nullptr;
    return;
  }
  TdxHtmlCorrectorStateBase* top = FStates.back();
  // Finds the innermost table or section again after a nested one was left. Below a cell lies its
  // row and below that the table or section, so with 5 states and a cell on top it is index 2;
  // with a row on top it is the state directly below. When a section comes to the top the pointer
  // already names it, so that case needs no branch.
  if (dynamic_cast<TdxHtmlCorrectorTableCellState*>(top) != nullptr && count >= 3)
    FLastOpenedTableState = dynamic_cast<TdxHtmlCorrectorTableStateBase*>(FStates[count - 3]);
  else if (dynamic_cast<TdxHtmlCorrectorTableRowState*>(top) != nullptr)
    FLastOpenedTableState = dynamic_cast<TdxHtmlCorrectorTableStateBase*>(FStates[count - 2]);
  else if (auto* table = dynamic_cast<TdxHtmlCorrectorTableState*>(top))
    FLastOpenedTableState = table;
}
