#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/formatting/SectionMargins.h"

// Metrics every font of the fixed font cache has, whatever its name and size.
struct TdxFixedFontMetrics {
  int32_t Ascent = 16;
  int32_t Descent = 4;
  int32_t Free = 0;
  int32_t CharWidth = 10;
  int32_t SpaceWidth = 10;
  int32_t PilcrowSignWidth = 10;
  int32_t UnderlineThickness = 0;
  int32_t StrikeoutPosition = 0;  // 0: the font gives none
};

class TdxFixedFontInfo : public TdxFontInfo {
 public:
  using TdxFontInfo::TdxFontInfo;
  bool CanDrawCharacter(Char) const override { return true; }
};

// A font cache whose fonts all share one set of metrics, so that heights in tests are exact.
class TdxFixedFontCache : public TdxFontCache {
 public:
  explicit TdxFixedFontCache(const TdxFixedFontMetrics& AMetrics = {}) : FMetrics(AMetrics) {}
  const TdxFixedFontMetrics& Fixed() const { return FMetrics; }

 protected:
  std::unique_ptr<TdxFontInfo> CreateFontInfo(const String& AFontName, int32_t ADoubleFontSize, bool ABold,
                                              bool AItalic, TdxCharacterFormattingScript AScript) override {
    TdxFontInfoMetrics metrics;
    metrics.Ascent = FMetrics.Ascent;
    metrics.Descent = FMetrics.Descent;
    metrics.Free = FMetrics.Free;
    metrics.LineSpacing = FMetrics.Ascent + FMetrics.Descent + FMetrics.Free;
    metrics.SpaceWidth = FMetrics.SpaceWidth;
    metrics.PilcrowSignWidth = FMetrics.PilcrowSignWidth;
    metrics.UnderlineThickness = FMetrics.UnderlineThickness;
    metrics.StrikeoutPosition = FMetrics.StrikeoutPosition;
    return std::make_unique<TdxFixedFontInfo>(AFontName, ADoubleFontSize, ABold, AItalic, AScript, metrics);
  }

 private:
  TdxFixedFontMetrics FMetrics;
};

// Every character is CharWidth units wide and a text is as high as its font's line spacing.
// Counts the texts it measured and the paragraphs whose words it measured, so that tests can see
// what a pass measured anew.
class TdxFixedWidthBoxMeasurer : public TdxBoxMeasurer {
 public:
  TdxFixedWidthBoxMeasurer(TdxCustomDocumentModel* ADocumentModel, int32_t ACharWidth)
      : TdxBoxMeasurer(ADocumentModel), FCharWidth(ACharWidth) {}
  int32_t MeasuredTexts = 0;
  int32_t OpenTextMeasures = 0;
  // The character formatter measures each paragraph's words in one bracket.
  int32_t TextMeasures = 0;

  std::vector<TRect> MeasureCharactersBounds(const String& AText, TdxFontInfo& AFontInfo) override {
    std::vector<TRect> result;
    for (size_t i = 0; i < AText.size(); ++i)
      result.push_back(TRect{static_cast<int32_t>(i) * FCharWidth, 0,
                             static_cast<int32_t>(i + 1) * FCharWidth, AFontInfo.LineSpacing()});
    return result;
  }
  void BeginTextMeasure() override {
    ++OpenTextMeasures;
    ++TextMeasures;
  }
  void EndTextMeasure() override { --OpenTextMeasures; }

 protected:
  std::unique_ptr<TdxTextViewInfo> CreateTextViewInfo(const String& AText, TdxFontInfo& AFontInfo) override {
    ++MeasuredTexts;
    return std::make_unique<TdxTextViewInfo>(
        TSize{static_cast<int32_t>(AText.size()) * FCharWidth, AFontInfo.LineSpacing()});
  }

 private:
  int32_t FCharWidth;
};

// The margins of a test page in model units.
struct TdxTestPageMargins {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};

// A document with the fixed fonts and a fixed-width measurer over its main piece table.
class TdxLayoutFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Fonts = std::make_shared<TdxFixedFontCache>(FontMetrics());
    Model.SetFontCache(Fonts);
    Measurer = std::make_unique<TdxFixedWidthBoxMeasurer>(&Model, Fonts->Fixed().CharWidth);
  }
  virtual TdxFixedFontMetrics FontMetrics() const { return {}; }
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  // The first section's page size, in model units, and its margins (none unless given).
  void SetPage(int32_t AWidth, int32_t AHeight, const TdxTestPageMargins& AMargins = {}) {
    TdxSection* section = Model.GetSection(0);
    section->Page()->SetWidth(AWidth);
    section->Page()->SetHeight(AHeight);
    section->Margins()->SetLeft(AMargins.Left);
    section->Margins()->SetTop(AMargins.Top);
    section->Margins()->SetRight(AMargins.Right);
    section->Margins()->SetBottom(AMargins.Bottom);
  }
  TdxParagraph* Paragraph(int32_t AIndex) { return Main().Paragraphs()->GetItem(AIndex); }
  // Inserts the parts one after another at the end of the text, each as a run of its own.
  void InsertRuns(std::initializer_list<String> AParts) {
    for (const String& part : AParts) {
      Main().InsertText(TextLength(), part);
      Model.ResetMerging();
    }
  }
  int32_t TextLength() {
    TdxParagraph* last = Main().Paragraphs()->Last();
    return last->EndLogPosition();
  }

  TdxDocumentModel Model;
  std::shared_ptr<TdxFixedFontCache> Fonts;
  std::unique_ptr<TdxFixedWidthBoxMeasurer> Measurer;
};
