#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/String.h"
#include "richedit/model/boxes/BoxBase.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/DocumentLayoutExporter.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/TextColors.h"
#include "richedit/model/utils/ImageSizeMode.h"

class TdxFontCache;
class TdxTextRunBase;

// A box of a row: it knows the span it shows, its vertical metrics, its colours, how it exports
// itself and which hit-test manager serves it.
class TdxBox : public TdxBoxBase {
 public:
  TdxLayoutDetailsLevel GetDetailsLevel() const override { return TdxLayoutDetailsLevel::Box; }
  TdxHitTestAccuracy HitTestAccuracy() const override { return TdxHitTestAccuracyFlags::ExactBox; }
  bool IsSpaceBox() const override;

  virtual bool IsColumnBreakBox() const { return false; }
  virtual bool IsPageBreakBox() const { return false; }
  virtual bool IsSectionMarkBox() const { return false; }
  virtual bool IsTabSpaceBox() const { return false; }
  // A new, empty box of this box's own class, not yet held by anybody.
  virtual TdxBox* CreateBox() const;
  virtual void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) = 0;
  virtual std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(
      IdxBoxHitTestCustomCalculator& ACalculator) = 0;
  virtual String GetText(TdxCustomPieceTable* ATable) const = 0;
  // Shifts the run indexes of the box's positions after runs were inserted or removed before it.
  virtual void OffsetRunIndices(int32_t ADelta) = 0;
  // A copy that nobody holds yet, for a holder that must move the box while the others keep it as
  // they know it; nil for the boxes whose identity matters to others.
  virtual TdxBox* CloneBox() const { return nullptr; }
  // The box shifted by ADelta for one of its holders: the box itself when that holder is alone
  // with it, else a shifted copy where the box has one. A paragraph keeps its measured boxes
  // between passes while rows of kept pages show them, and each moves at its own time.
  TdxBox* OffsetRunIndicesForHolder(int32_t ADelta);
  virtual int32_t CalcDescent(TdxCustomPieceTable* APieceTable) const;
  virtual int32_t CalcAscentAndFree(TdxCustomPieceTable* APieceTable) const;
  virtual int32_t CalcBaseDescent(TdxCustomPieceTable* APieceTable) const;
  virtual int32_t CalcBaseAscentAndFree(TdxCustomPieceTable* APieceTable) const;
  virtual TdxDocumentModelPosition GetDocumentPosition(TdxCustomPieceTable* APieceTable,
                                                       const TdxFormatterPosition& APos) const;
  virtual TdxAlphaColor GetUnderlineColorCore(TdxCustomPieceTable* APieceTable) const;
  virtual TdxAlphaColor GetStrikeoutColorCore(TdxCustomPieceTable* APieceTable) const;
  virtual TdxRichEditUnderlineType GetFontUnderlineType(TdxCustomPieceTable* APieceTable) const;
  virtual TdxRichEditStrikeoutType GetFontStrikeoutType(TdxCustomPieceTable* APieceTable) const;
  virtual TdxAlphaColor GetActualForeColor(TdxCustomPieceTable* APieceTable, const TdxTextColors& ATextColors,
                                           TdxAlphaColor ABackColor) const;
  virtual TdxAlphaColor GetActualUnderlineColor(TdxCustomPieceTable* APieceTable,
                                                const TdxTextColors& ATextColors,
                                                TdxAlphaColor ABackColor) const;
  virtual TdxAlphaColor GetActualStrikeoutColor(TdxCustomPieceTable* APieceTable,
                                                const TdxTextColors& ATextColors,
                                                TdxAlphaColor ABackColor) const;
  virtual bool UseAscentAndDescentFromFontInfo() const { return true; }

 protected:
  // The box's run as a text run; the internal error for a run without character formatting.
  TdxTextRunBase& GetTextRun(TdxCustomPieceTable* APieceTable) const;
  TdxFontCache& FontCache(TdxCustomPieceTable* APieceTable) const;
};

// The boxes that hold spaces; justification widens them beyond their minimum width.
class IdxSpaceBox {
 public:
  virtual ~IdxSpaceBox() = default;
  virtual TdxBox* Box() = 0;
  virtual int32_t MinWidth() const = 0;
  virtual void SetMinWidth(int32_t AValue) = 0;
};

// A box that shows no position of its own (rows and the containers above them).
class TdxNoPositionBox : public TdxBox {
 public:
  TdxFormatterPosition StartPos() const override { return TdxFormatterPosition(); }
  TdxFormatterPosition EndPos() const override { return TdxFormatterPosition(); }
  void SetStartPos(const TdxFormatterPosition&) override {}
  void SetEndPos(const TdxFormatterPosition&) override {}
  void OffsetRunIndices(int32_t) override {}
};

// The common part of the boxes with their own positions in one run.
class TdxPositionBox : public TdxBox {
 public:
  TdxFormatterPosition GetFirstFormatterPosition() const override { return StartPos(); }
  TdxFormatterPosition GetLastFormatterPosition() const override { return EndPos(); }
  TdxDocumentModelPosition GetFirstPosition(TdxCustomPieceTable* APieceTable) const override {
    return GetDocumentPosition(APieceTable, StartPos());
  }
  TdxDocumentModelPosition GetLastPosition(TdxCustomPieceTable* APieceTable) const override {
    return GetDocumentPosition(APieceTable, EndPos());
  }
  TdxRunBase* GetRun(TdxCustomPieceTable* APieceTable) const override;
  String GetText(TdxCustomPieceTable* ATable) const override;
};

class TdxSinglePositionBox : public TdxPositionBox {
 public:
  TdxFormatterPosition StartPos() const override { return FPos; }
  TdxFormatterPosition EndPos() const override { return FPos; }
  void SetStartPos(const TdxFormatterPosition& AValue) override { FPos = AValue; }
  void SetEndPos(const TdxFormatterPosition& AValue) override { FPos = AValue; }
  void OffsetRunIndices(int32_t ADelta) override { FPos.OffsetRunIndex(ADelta); }

 private:
  TdxFormatterPosition FPos;
};

class TdxMultiPositionBox : public TdxPositionBox {
 public:
  TdxFormatterPosition StartPos() const override { return FStartPos; }
  TdxFormatterPosition EndPos() const override { return FEndPos; }
  void SetStartPos(const TdxFormatterPosition& AValue) override { FStartPos = AValue; }
  void SetEndPos(const TdxFormatterPosition& AValue) override { FEndPos = AValue; }
  void OffsetRunIndices(int32_t ADelta) override {
    FStartPos.OffsetRunIndex(ADelta);
    FEndPos.OffsetRunIndex(ADelta);
  }

 private:
  TdxFormatterPosition FStartPos;
  TdxFormatterPosition FEndPos;
};

class TdxTextBox : public TdxMultiPositionBox {
 public:
  bool IsLineBreak() const override { return false; }
  bool IsVisible() const override { return true; }
  bool IsNotWhiteSpaceBox() const override { return true; }
  TdxBox* CreateBox() const override { return new TdxTextBox(); }
  TdxBox* CloneBox() const override { return new TdxTextBox(*this); }
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override { AExporter.ExportTextBox(this); }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(
      IdxBoxHitTestCustomCalculator& ACalculator) override {
    return ACalculator.CreateTextBoxHitTestManager(this);
  }
};

class TdxSpecialTextBox : public TdxTextBox {
 public:
  TdxBox* CreateBox() const override { return new TdxSpecialTextBox(); }
  TdxBox* CloneBox() const override { return new TdxSpecialTextBox(*this); }
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override { AExporter.ExportSpecialTextBox(this); }
};

// The hyphen drawn where a word is broken; always shows "-".
class TdxHyphenBox : public TdxTextBox {
 public:
  TdxBox* CreateBox() const override { return new TdxHyphenBox(); }
  TdxBox* CloneBox() const override { return new TdxHyphenBox(*this); }
  String GetText(TdxCustomPieceTable*) const override { return u"-"; }
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override { AExporter.ExportHyphenBox(this); }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(
      IdxBoxHitTestCustomCalculator& ACalculator) override {
    return ACalculator.CreateHyphenBoxHitTestManager(this);
  }
};

// A picture in the text line; its vertical extent is its own height, on the base line.
class TdxInlinePictureBox : public TdxSinglePositionBox {
 public:
  bool IsLineBreak() const override { return false; }
  bool IsVisible() const override { return true; }
  bool IsNotWhiteSpaceBox() const override { return true; }
  bool IsInlinePicture() const override { return true; }
  TdxBox* CreateBox() const override { return new TdxInlinePictureBox(); }
  TdxBox* CloneBox() const override { return new TdxInlinePictureBox(*this); }
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override {
    AExporter.ExportInlinePictureBox(this);
  }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(
      IdxBoxHitTestCustomCalculator& ACalculator) override {
    return ACalculator.CreateInlinePictureBoxHitTestManager(this);
  }
  int32_t CalcAscentAndFree(TdxCustomPieceTable*) const override { return Bounds().Height(); }
  int32_t CalcDescent(TdxCustomPieceTable*) const override { return 0; }
  int32_t CalcBaseAscentAndFree(TdxCustomPieceTable* APieceTable) const override {
    return CalcAscentAndFree(APieceTable);
  }
  int32_t CalcBaseDescent(TdxCustomPieceTable* APieceTable) const override {
    return CalcDescent(APieceTable);
  }

  // The run kinds that hold pictures are not part of the model yet: every run answers as a run
  // without a picture does.
  TSize GetImageActualSizeInLayoutUnits(TdxCustomPieceTable*) const { return TSize(); }
  TdxImageSizeMode GetSizing(TdxCustomPieceTable*) const { return TdxImageSizeMode::StretchImage; }
  TdxResizingShadowDisplayMode GetResizingShadowDisplayMode(TdxCustomPieceTable*) const {
    return TdxResizingShadowDisplayMode::Content;
  }
};

// A mark drawn with one character when formatting marks are shown; the character comes from a
// fallback font when the run's font cannot draw it.
class TdxSingleCharacterMarkBox : public TdxSinglePositionBox {
 public:
  virtual Char MarkCharacter() const = 0;
  TdxFontInfo& GetFontInfo(TdxCustomPieceTable* APieceTable) const override;
};

class TdxLineBreakBox : public TdxSingleCharacterMarkBox {
 public:
  Char MarkCharacter() const override { return 0x2190; }
  bool IsLineBreak() const override { return true; }
  bool IsVisible() const override { return false; }
  bool IsNotWhiteSpaceBox() const override { return true; }
  bool IsSpaceBox() const override { return true; }
  TdxBox* CreateBox() const override { return new TdxLineBreakBox(); }
  TdxBox* CloneBox() const override { return new TdxLineBreakBox(*this); }
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override { AExporter.ExportLineBreakBox(this); }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(
      IdxBoxHitTestCustomCalculator& ACalculator) override {
    return ACalculator.CreateLineBreakBoxHitTestManager(this);
  }
};

class TdxSeparatorBox : public TdxSingleCharacterMarkBox {
 public:
  Char MarkCharacter() const override { return u'|'; }
  bool IsLineBreak() const override { return false; }
  bool IsVisible() const override { return false; }
  bool IsNotWhiteSpaceBox() const override { return false; }
  TdxBox* CreateBox() const override { return new TdxSeparatorBox(); }
  TdxBox* CloneBox() const override { return new TdxSeparatorBox(*this); }
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override { AExporter.ExportSeparatorBox(this); }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(
      IdxBoxHitTestCustomCalculator& ACalculator) override {
    return ACalculator.CreateSeparatorMarkBoxHitTestManager(this);
  }
};

class TdxParagraphMarkBox : public TdxSingleCharacterMarkBox {
 public:
  Char MarkCharacter() const override { return 0x00B6; }
  bool IsLineBreak() const override { return true; }
  bool IsVisible() const override { return false; }
  bool IsNotWhiteSpaceBox() const override { return true; }
  bool IsSpaceBox() const override { return true; }
  TdxBox* CreateBox() const override { return new TdxParagraphMarkBox(); }
  TdxBox* CloneBox() const override { return new TdxParagraphMarkBox(*this); }
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override {
    AExporter.ExportParagraphMarkBox(this);
  }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(
      IdxBoxHitTestCustomCalculator& ACalculator) override {
    return ACalculator.CreateParagraphMarkBoxHitTestManager(this);
  }
};

// One space.
class TdxSingleSpaceBox : public TdxSingleCharacterMarkBox, public IdxSpaceBox {
 public:
  Char MarkCharacter() const override { return 0x00B7; }
  bool IsLineBreak() const override { return false; }
  bool IsVisible() const override { return false; }
  bool IsNotWhiteSpaceBox() const override { return false; }
  TdxBox* CreateBox() const override { return new TdxSingleSpaceBox(); }
  TdxBox* CloneBox() const override { return new TdxSingleSpaceBox(*this); }
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override { AExporter.ExportSpaceBox(this); }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(
      IdxBoxHitTestCustomCalculator& ACalculator) override {
    return ACalculator.CreateSpaceBoxHitTestManager(this);
  }
  TdxBox* Box() override { return this; }
  int32_t MinWidth() const override { return FMinWidth; }
  void SetMinWidth(int32_t AValue) override { FMinWidth = AValue; }

 private:
  int32_t FMinWidth = 0;
};

// One character of a row, made on demand for caret work; its tight bounds hug the glyph.
class TdxCharacterBox : public TdxMultiPositionBox {
 public:
  TdxLayoutDetailsLevel GetDetailsLevel() const override { return TdxLayoutDetailsLevel::Character; }
  TdxHitTestAccuracy HitTestAccuracy() const override { return TdxHitTestAccuracyFlags::ExactCharacter; }
  bool IsLineBreak() const override { return false; }
  bool IsVisible() const override { return true; }
  bool IsNotWhiteSpaceBox() const override { return true; }
  TdxBox* CreateBox() const override { return new TdxCharacterBox(); }
  void ExportTo(IdxSimpleDocumentLayoutExporter&) override {}  // character boxes are never exported
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(
      IdxBoxHitTestCustomCalculator& ACalculator) override {
    return ACalculator.CreateCharacterBoxHitTestManager(this);
  }
  void MoveVertically(int32_t ADeltaY) override;
  const TRect& TightBounds() const { return FTightBounds; }
  void SetTightBounds(const TRect& AValue) { FTightBounds = AValue; }
  // A new box with the same bounds, tight bounds and positions; nil for nil.
  static TdxCharacterBox* Clone(const TdxCharacterBox* ASource);

 private:
  TRect FTightBounds;
};

// A mark over several characters; its fallback font is the document's default formatting font.
class TdxCharacterMarkBox : public TdxMultiPositionBox {
 public:
  virtual Char MarkCharacter() const = 0;
  bool IsVisible() const override { return true; }
  TdxFontInfo& GetFontInfo(TdxCustomPieceTable* APieceTable) const override;
  const TRect& TightBounds() const { return FTightBounds; }
  void SetTightBounds(const TRect& AValue) { FTightBounds = AValue; }

 protected:
  TRect FTightBounds;
};

// A run of several spaces.
class TdxSpaceBoxa : public TdxCharacterMarkBox, public IdxSpaceBox {
 public:
  Char MarkCharacter() const override { return 0x00B7; }
  bool IsLineBreak() const override { return false; }
  bool IsVisible() const override { return false; }
  bool IsNotWhiteSpaceBox() const override { return false; }
  TdxBox* CreateBox() const override { return new TdxSpaceBoxa(); }
  TdxBox* CloneBox() const override { return new TdxSpaceBoxa(*this); }
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override { AExporter.ExportSpaceBox(this); }
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(
      IdxBoxHitTestCustomCalculator& ACalculator) override {
    return ACalculator.CreateSpaceBoxHitTestManager(this);
  }
  void MoveVertically(int32_t ADeltaY) override;
  TdxBox* Box() override { return this; }
  int32_t MinWidth() const override { return FMinWidth; }
  void SetMinWidth(int32_t AValue) override { FMinWidth = AValue; }

 private:
  int32_t FMinWidth = 0;
};
