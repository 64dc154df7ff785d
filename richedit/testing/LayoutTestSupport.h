/*
 * Supplies test doubles for layout tests, so that expected sizes can be worked out by hand and
 * calls can be checked by name. The font cache derives metrics from the font size, and the
 * measurer adds a fixed character width to the line spacing those fonts report. The recording
 * exporter turns a walk over the layout tree into a list of strings, and the hit-test calculator
 * tags each manager with the factory that built it. The fixture at the end joins a document model
 * to the test font cache; a measurer is left to the test that needs one.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/DocumentLayoutExporter.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/UnderlineBox.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/FontInfo.h"

// A font with fixed metrics that grow with its size. Fonts whose name starts with "Plain" draw
// only ASCII, so formatting marks need a fallback font in them.
class TdxTestFontInfo : public TdxFontInfo {
 public:
  using TdxFontInfo::TdxFontInfo;
  // The search may match only at position 0, which makes it a prefix test: "Plain Sans" gives 0
  // and refuses 0x80 and above, while "My Plain" gives npos and draws everything.
  bool CanDrawCharacter(Char ACharacter) const override {
    return ACharacter < 0x80 || Name().rfind(u"Plain", 0) != 0;
  }
};

// Builds test fonts on request and counts them, so that a test can tell a newly built font from a
// reused one.
class TdxTestFontCache : public TdxFontCache {
 public:
  int32_t CreatedFonts = 0;

 protected:
  std::unique_ptr<TdxFontInfo> CreateFontInfo(const String& AFontName, int32_t ADoubleFontSize, bool ABold,
                                              bool AItalic, TdxCharacterFormattingScript AScript) override {
    ++CreatedFonts;
    TdxFontInfoMetrics metrics;
    // Every script other than Normal halves the size-dependent metrics. A double size of 20 gives
    // ascent 80, descent 20 and line spacing 120, or 40, 10 and 60 when halved; integer division
    // drops any remainder.
    const int32_t scale = AScript == TdxCharacterFormattingScript::Normal ? 1 : 2;
    metrics.Ascent = ADoubleFontSize * 4 / scale;
    metrics.Descent = ADoubleFontSize / scale;
    metrics.Free = 2;
    // Line spacing is not the sum of the other metrics: at double size 20 it is 120, while ascent,
    // descent and free space add up to 102. Expected text heights must start from this value.
    metrics.LineSpacing = ADoubleFontSize * 6 / scale;
    metrics.SpaceWidth = 5;
    metrics.PilcrowSignWidth = 7;
    return std::make_unique<TdxTestFontInfo>(AFontName, ADoubleFontSize, ABold, AItalic, AScript, metrics);
  }
};

// Every character is 10 units wide and a text is as high as its font's line spacing.
class TdxTestBoxMeasurer : public TdxBoxMeasurer {
 public:
  using TdxBoxMeasurer::TdxBoxMeasurer;
  int32_t CreatedTextViewInfos = 0;

  // Character i covers i * 10 to (i + 1) * 10, so three characters give 0-10, 10-20 and 20-30,
  // each edge shared with its neighbour. An empty text gives an empty vector.
  std::vector<TRect> MeasureCharactersBounds(const String& AText, TdxFontInfo& AFontInfo) override {
    std::vector<TRect> result;
    for (size_t i = 0; i < AText.size(); ++i)
      result.push_back(
          TRect{static_cast<int32_t>(i) * 10, 0, static_cast<int32_t>(i + 1) * 10, AFontInfo.LineSpacing()});
    return result;
  }

 protected:
  std::unique_ptr<TdxTextViewInfo> CreateTextViewInfo(const String& AText, TdxFontInfo& AFontInfo) override {
    // Counts the texts really measured here; MeasureCharactersBounds leaves the counter alone.
    ++CreatedTextViewInfos;
    return std::make_unique<TdxTextViewInfo>(
        TSize{static_cast<int32_t>(AText.size()) * 10, AFontInfo.LineSpacing()});
  }
};

// Records every export call as "Kind" or "Kind:<left>" for boxes with bounds.
class TdxRecordingExporter : public IdxDocumentLayoutExporter {
 public:
  // Entries stand in call order and nothing here clears them, so a test that exports twice with
  // one recorder sees both passes.
  std::vector<std::string> Calls;

  // Unlike ExportRow, this records the row alone and does not go on to its boxes.
  void ExportSimpleRow(TdxSimpleRow* ARow) override { Record("SimpleRow", ARow); }
  void ExportTextBox(TdxTextBox* ABox) override { Record("Text", ABox); }
  void ExportSpecialTextBox(TdxSpecialTextBox* ABox) override { Record("SpecialText", ABox); }
  void ExportHyphenBox(TdxHyphenBox* ABox) override { Record("Hyphen", ABox); }
  void ExportInlinePictureBox(TdxInlinePictureBox* ABox) override { Record("Picture", ABox); }
  void ExportSpaceBox(TdxBox* ABox) override { Record("Space", ABox); }
  void ExportLineBreakBox(TdxLineBreakBox* ABox) override { Record("LineBreak", ABox); }
  void ExportParagraphMarkBox(TdxParagraphMarkBox* ABox) override { Record("ParagraphMark", ABox); }
  void ExportUnderlineBox(TdxUnderlineBox*) override { Calls.push_back("Underline"); }
  // Strikeouts arrive as the same box type as underlines, so the label is what tells the two
  // apart.
  void ExportStrikeoutBox(TdxUnderlineBox*) override { Calls.push_back("Strikeout"); }
  void ExportErrorBox(TdxErrorBox*) override { Calls.push_back("Error"); }
  void ExportSeparatorBox(TdxSeparatorBox* ABox) override { Record("Separator", ABox); }
  // A tree walk: containers export their children, as a painter does.
  void ExportPage(TdxPage* APage) override {
    // Recorded before its children, as in the other containers, so a parent always precedes its
    // content: Page, PageArea, Column, Row, then the row's boxes.
    Record("Page", APage);
    APage->Areas().ExportTo(*this);
  }
  void ExportPageArea(TdxPageArea* APageArea) override {
    Record("PageArea", APageArea);
    APageArea->Columns().ExportTo(*this);
  }
  void ExportColumn(TdxColumn* AColumn) override {
    Record("Column", AColumn);
    AColumn->Rows().ExportTo(*this);
  }
  void ExportRow(TdxRow* ARow) override;
  void ExportLayoutDependentTextBox(TdxLayoutDependentTextBox*) override {
    Calls.push_back("LayoutDependent");
  }
  void ExportTabSpaceBox(TdxTabSpaceBox*) override { Calls.push_back("TabSpace"); }
  void ExportNumberingListBox(TdxNumberingListBox*) override { Calls.push_back("NumberingList"); }
  void ExportPageBreakBox(TdxPageBreakBox*) override { Calls.push_back("PageBreak"); }
  void ExportColumnBreakBox(TdxColumnBreakBox*) override { Calls.push_back("ColumnBreak"); }
  void ExportSectionMarkBox(TdxSectionMarkBox*) override { Calls.push_back("SectionMark"); }
  void ExportLineNumberBox(TdxLineNumberBox*) override { Calls.push_back("LineNumber"); }
  void ExportBookmarkStartBox(TdxVisitableDocumentIntervalBox*) override { Calls.push_back("BookmarkStart"); }
  void ExportBookmarkEndBox(TdxVisitableDocumentIntervalBox*) override { Calls.push_back("BookmarkEnd"); }
  void ExportTableBorder(TdxTableBorderViewInfoBase*, const TRect&) override {
    Calls.push_back("TableBorder");
  }
  void ExportTableBorderCorner(TdxCornerViewInfoBase*, int32_t, int32_t) override {
    Calls.push_back("Corner");
  }
  void ExportTableCell(TdxTableCellViewInfo*) override { Calls.push_back("TableCell"); }
  void ExportTableRow(TdxTableRowViewInfoBase*) override { Calls.push_back("TableRow"); }
  void ExportCustomMarkBox(TdxCustomMarkBox*) override { Calls.push_back("CustomMark"); }
  void ExportFloatingObjectBox(TdxFloatingObjectBox*) override { Calls.push_back("FloatingObject"); }
  void ExportParagraphFrameBox(TdxParagraphFrameBox*) override { Calls.push_back("ParagraphFrame"); }
  // Both visibility questions are answered with yes, so a caller that asks first is not told to
  // leave anything out.
  bool IsAnchorVisible(TdxTableCellVerticalAnchor*) override { return true; }
  bool IsTableRowVisible(TdxTableRowViewInfoBase*) override { return true; }

 private:
  // Only the left edge is kept: a text box at 30 becomes "Text:30", and boxes that differ just in
  // top or width give equal entries.
  void Record(const char* AKind, const TdxBoxBase* ABox) {
    Calls.push_back(std::string(AKind) + ":" + std::to_string(ABox->Bounds().Left));
  }
};

// Being defined outside the class in a header, it needs the inline keyword, or several sources
// including it would clash at link time.
inline void TdxRecordingExporter::ExportRow(TdxRow* ARow) {
  Record("Row", ARow);
  ARow->Boxes().ExportTo(*this);
}

// A manager that remembers which factory made it.
class TdxNamedHitTestManager : public TdxBoxHitTestCustomManager {
 public:
  TdxNamedHitTestManager(TdxBoxHitTestCustomCalculator* ACalculator, TdxBoxBase* ABox, std::string AName)
      : TdxBoxHitTestCustomManager(ACalculator, ABox), Name(std::move(AName)) {}
  std::string Name;
};

// The full calculator with managers that name their factory.
class TdxTestHitTestCalculator : public TdxBoxHitTestCalculator {
 public:
  using TdxBoxHitTestCalculator::TdxBoxHitTestCalculator;

  std::unique_ptr<TdxBoxHitTestCustomManager> CreateCharacterBoxHitTestManager(
      TdxCharacterBox* ABox) override {
    return Make(ABox, "Character");
  }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHyphenBoxHitTestManager(TdxHyphenBox* ABox) override {
    return Make(ABox, "Hyphen");
  }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateRowHitTestManager(TdxSimpleRow* ARow) override {
    return Make(ARow, "Row");
  }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateTextBoxHitTestManager(TdxTextBox* ABox) override {
    return Make(ABox, "Text");
  }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateInlinePictureBoxHitTestManager(
      TdxInlinePictureBox* ABox) override {
    return Make(ABox, "Picture");
  }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateSeparatorMarkBoxHitTestManager(
      TdxSeparatorBox* ABox) override {
    return Make(ABox, "Separator");
  }
  // The space box comes as an interface, so the manager is given the box behind it.
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateSpaceBoxHitTestManager(IdxSpaceBox* ABox) override {
    return Make(ABox->Box(), "Space");
  }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateLineBreakBoxHitTestManager(
      TdxLineBreakBox* ABox) override {
    return Make(ABox, "LineBreak");
  }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateParagraphMarkBoxHitTestManager(
      TdxParagraphMarkBox* ABox) override {
    return Make(ABox, "ParagraphMark");
  }
  // Both collection hooks are empty, so the calculator does not search the boxes of a collection
  // handed to it here.
  void ProcessBoxCollection(TdxBoxCollection*) override {}
  void ProcessCharacterBoxCollection(TdxCharacterBoxCollection*) override {}
  std::unique_ptr<TdxBoxHitTestCustomManager> CreatePageHitTestManager(TdxPage* APage) override {
    return Make(APage, "Page");
  }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreatePageAreaHitTestManager(TdxPageArea* APageArea) override {
    return Make(APageArea, "PageArea");
  }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateColumnHitTestManager(TdxColumn* AColumn) override {
    return Make(AColumn, "Column");
  }
  // This factory and those below take a plain TdxBox, so the parameter type does not show which
  // one was called; the name does.
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateNumberingListBoxHitTestManager(TdxBox* ABox) override {
    return Make(ABox, "NumberingList");
  }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreatePageBreakBoxHitTestManager(TdxBox* ABox) override {
    return Make(ABox, "PageBreak");
  }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateColumnBreakBoxHitTestManager(TdxBox* ABox) override {
    return Make(ABox, "ColumnBreak");
  }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateSectionMarkBoxHitTestManager(TdxBox* ABox) override {
    return Make(ABox, "SectionMark");
  }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateTabSpaceBoxHitTestManager(TdxBox* ABox) override {
    return Make(ABox, "TabSpace");
  }

 private:
  // Taking the common base class lets one helper serve pages, rows and single boxes alike.
  std::unique_ptr<TdxBoxHitTestCustomManager> Make(TdxBoxBase* ABox, const char* AName) {
    return std::make_unique<TdxNamedHitTestManager>(this, ABox, AName);
  }
};

// The cast is unchecked: the pointer must be non-null and come from TdxTestHitTestCalculator. The
// name is returned as a copy, so it may outlive the manager.
inline std::string ManagerName(const std::unique_ptr<TdxBoxHitTestCustomManager>& AManager) {
  return static_cast<const TdxNamedHitTestManager&>(*AManager).Name;
}

// A box of the given class with a position span and bounds.
template <typename T>
T* MakeBox(int32_t ARunIndex, int32_t AStartOffset, int32_t AEndOffset, const TRect& ABounds = TRect()) {
  // The caller receives a raw pointer and must take ownership of it. Start and end lie in the same
  // run: arguments 2, 0, 4 span offsets 0 to 4 of run 2.
  T* box = new T();
  box->SetStartPos(TdxFormatterPosition(ARunIndex, AStartOffset, 0));
  box->SetEndPos(TdxFormatterPosition(ARunIndex, AEndOffset, 0));
  box->SetBounds(ABounds);
  return box;
}

// A document whose main piece table holds runs of the given texts in its first paragraph, with
// the test fonts.
class TdxLayoutDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture keeps its own pointer to the cache, so tests can read CreatedFonts. A derived
    // fixture that overrides SetUp must call this one first.
    Fonts = std::make_shared<TdxTestFontCache>();
    Model.SetFontCache(Fonts);
  }
  TdxSimplePieceTable& Main() { return *Model.MainPieceTable(); }
  void InsertRuns(std::initializer_list<const char16_t*> AParts) {
    // Insertion starts at the beginning of the text, so a second call puts its parts before those
    // of the first. Within one call, "ab" and "cde" go in at 0 and 2.
    int32_t position = 0;
    for (const char16_t* part : AParts) {
      Main().InsertText(position, part);
      position += static_cast<int32_t>(String(part).size());
      // Ends merging after each part; otherwise the next insertion could join the run just made,
      // and run indexes would no longer match the parts.
      Model.ResetMerging();
    }
  }

  TdxDocumentModel Model;
  std::shared_ptr<TdxTestFontCache> Fonts;
};
