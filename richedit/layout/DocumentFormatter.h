#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "richedit/layout/ParagraphBoxFormatter.h"
#include "richedit/model/document/DocumentModelPosition.h"

class TdxParagraphCharacterFormatter;

class TdxBoxMeasurer;
class TdxDocumentFormatter;
class TdxDocumentFormattingController;
class TdxDocumentModel;
class TdxHeaderFooterMeasurements;
class TdxParagraph;
class TdxParagraphBoxIterator;
class TdxPieceTable;

enum class TdxDocumentFormatterStateType : uint8_t {
  BeginParagraphFormatting = 0,
  BeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow = 1,
  ContinueParagraphFormatting = 2,
  EndParagraphFormatting = 3,
  EndHiddenParagraphFormatting = 4,
  ContinueFromParagraph = 5,
  Final = 6,
};

// One state of the document formatter; a step answers Finish when a unit of work is done.
class TdxDocumentFormatterState {
 public:
  explicit TdxDocumentFormatterState(TdxDocumentFormatter* AFormatter) : FFormatter(AFormatter) {}
  virtual ~TdxDocumentFormatterState() = default;
  TdxDocumentFormatterState(const TdxDocumentFormatterState&) = delete;
  TdxDocumentFormatterState& operator=(const TdxDocumentFormatterState&) = delete;

  TdxDocumentFormatter* Formatter() const { return FFormatter; }
  virtual void Activate() {}
  virtual TdxFormattingProcess FormatNextRow() = 0;
  virtual TdxDocumentFormatterStateType GetType() const = 0;

 private:
  TdxDocumentFormatter* FFormatter;  // not owned
};

class TdxBeginParagraphFormatting : public TdxDocumentFormatterState {
 public:
  using TdxDocumentFormatterState::TdxDocumentFormatterState;
  ~TdxBeginParagraphFormatting() override;
  void Activate() override;
  TdxFormattingProcess FormatNextRow() override;
  TdxDocumentFormatterStateType GetType() const override {
    return TdxDocumentFormatterStateType::BeginParagraphFormatting;
  }
  virtual std::unique_ptr<TdxParagraphBoxIterator> CreateParagraphBoxIterator();
  // The paragraph has boxes to lay out; its characters are measured anew when they must be.
  virtual bool PrepareParagraphBoxes();
  virtual bool BeginFromParagraphStart() const { return true; }
  virtual void SetBeginFromParagraphStart(bool) {}

 protected:
  TdxParagraph* Paragraph() const;

 private:
  // The paragraph found once for the row being begun: looked up by index, it is a walk down the
  // paragraph tree, and one row asks for it several times. Valid only inside FormatNextRow, and
  // only while the formatter stays at the same paragraph of the same piece table.
  struct TCachedParagraph {
    TdxParagraph* Paragraph = nullptr;
    const TdxPieceTable* PieceTable = nullptr;
    int32_t Index = -1;
  };
  mutable TCachedParagraph FCachedParagraph;
  bool FIsHeaderFooter = false;
  // Measures the paragraphs of one piece table with one measurer, one after the other: its states
  // keep nothing of a paragraph, and making them for every paragraph cost more than a short
  // paragraph's own boxes.
  std::unique_ptr<TdxParagraphCharacterFormatter> FCharacterFormatter;
};

class TdxBeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow : public TdxBeginParagraphFormatting {
 public:
  using TdxBeginParagraphFormatting::TdxBeginParagraphFormatting;
  TdxDocumentFormatterStateType GetType() const override {
    return TdxDocumentFormatterStateType::BeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow;
  }
  std::unique_ptr<TdxParagraphBoxIterator> CreateParagraphBoxIterator() override;
  // The boxes are measured already, unless an edit made them stale.
  bool PrepareParagraphBoxes() override;
  bool BeginFromParagraphStart() const override { return FBeginFromParagraphStart; }
  void SetBeginFromParagraphStart(bool AValue) override { FBeginFromParagraphStart = AValue; }
  const TdxDocumentModelPosition& StartModelPosition() const { return FStartModelPosition; }
  void SetStartModelPosition(const TdxDocumentModelPosition& AValue) { FStartModelPosition = AValue; }

 private:
  TdxDocumentModelPosition FStartModelPosition;
  bool FBeginFromParagraphStart = false;
};

class TdxContinueParagraphFormatting : public TdxDocumentFormatterState {
 public:
  using TdxDocumentFormatterState::TdxDocumentFormatterState;
  TdxFormattingProcess FormatNextRow() override;
  TdxDocumentFormatterStateType GetType() const override {
    return TdxDocumentFormatterStateType::ContinueParagraphFormatting;
  }
};

class TdxEndParagraphFormatting : public TdxDocumentFormatterState {
 public:
  using TdxDocumentFormatterState::TdxDocumentFormatterState;
  TdxFormattingProcess FormatNextRow() override;
  TdxDocumentFormatterStateType GetType() const override {
    return TdxDocumentFormatterStateType::EndParagraphFormatting;
  }
};

class TdxEndHiddenParagraphFormatting : public TdxDocumentFormatterState {
 public:
  using TdxDocumentFormatterState::TdxDocumentFormatterState;
  TdxFormattingProcess FormatNextRow() override;
  TdxDocumentFormatterStateType GetType() const override {
    return TdxDocumentFormatterStateType::EndHiddenParagraphFormatting;
  }
};

class TdxContinueFromParagraph : public TdxDocumentFormatterState {
 public:
  using TdxDocumentFormatterState::TdxDocumentFormatterState;
  TdxFormattingProcess FormatNextRow() override;
  TdxDocumentFormatterStateType GetType() const override {
    return TdxDocumentFormatterStateType::ContinueFromParagraph;
  }
  int32_t NextParagraphIndex() const { return FNextParagraphIndex; }
  void SetNextParagraphIndex(int32_t AValue) { FNextParagraphIndex = AValue; }

 private:
  int32_t FNextParagraphIndex = 0;
};

class TdxDocumentFormattingFinished : public TdxDocumentFormatterState {
 public:
  using TdxDocumentFormatterState::TdxDocumentFormatterState;
  TdxFormattingProcess FormatNextRow() override { return TdxFormattingProcess::Finish; }
  TdxDocumentFormatterStateType GetType() const override { return TdxDocumentFormatterStateType::Final; }
};

// Lays out one piece table a row at a time: paragraph by paragraph the box formatter cuts the
// measured boxes into rows, which the controller's rows, column, area and page controllers place.
// After a reset the formatting run offers the pages kept aside by the controller each time a row
// moves on to a new page, and ends as soon as they take over.
class TdxDocumentFormatter {
 public:
  explicit TdxDocumentFormatter(TdxDocumentFormattingController* AController);
  virtual ~TdxDocumentFormatter();
  TdxDocumentFormatter(const TdxDocumentFormatter&) = delete;
  TdxDocumentFormatter& operator=(const TdxDocumentFormatter&) = delete;

  int32_t ParagraphIndex() const { return FParagraphIndex; }
  void SetParagraphIndex(int32_t AValue) { FParagraphIndex = AValue; }
  TdxDocumentFormattingController* Controller() const { return FController; }
  TdxParagraphBoxFormatter* ParagraphFormatter() const { return FParagraphFormatter.get(); }
  TdxDocumentFormatterState* State() const { return FState; }
  TdxDocumentModel* DocumentModel() const;
  TdxPieceTable* PieceTable() const;

  TdxFormattingProcessResult FormatNextRow();
  void ChangeState(TdxDocumentFormatterStateType AStateType);
  void ChangeStateContinueFromParagraph(int32_t AParagraphIndex);
  void Restart(const TdxDocumentModelPosition& AFrom) { FParagraphIndex = AFrom.ParagraphIndex() - 1; }
  // Formatting resumes at the start of paragraph AParagraphIndex (0 after a full reset), or at
  // the start of the row inside it that the controller's last reset after an edit cleared from
  // (TdxDocumentFormattingController::TakeRowRestartLogPosition).
  void RestartFromParagraph(int32_t AParagraphIndex);
  void ChangeStateRestartFromTheStartOfRow(const TdxDocumentModelPosition& ARestartPosition,
                                           bool AKeepFloatingObjects, bool AForceRestart);
  void NotifyParagraphFormattingComplete();
  void OnNewMeasurementAndDrawingStrategyChanged();
  TdxBoxMeasurer* GetMeasurer() const;
  // Runs FormatNextRow until the piece table is laid out, or until AEnough (when given) answers
  // true after a call; answers the number of calls.
  int32_t FormatToEnd(const std::function<bool()>& AEnough = nullptr);
  // Where a header's or footer's paragraphs keep their measured boxes from one page to the next;
  // nil measures each anew.
  TdxHeaderFooterMeasurements* HeaderFooterMeasurements() const { return FHeaderFooterMeasurements; }
  void SetHeaderFooterMeasurements(TdxHeaderFooterMeasurements* AValue) {
    FHeaderFooterMeasurements = AValue;
  }

 protected:
  virtual void CreateStates();
  virtual void DestroyStates();
  virtual std::unique_ptr<TdxParagraphBoxFormatter> CreateParagraphFormatter(
      TdxDocumentFormattingController* AController);

 private:
  // When kept pages take over the rest of the layout after a row moved on to a new page.
  bool TryRestoreDroppedPages();
  // When the rows kept aside of the edited page take over after the edited paragraph.
  bool TryRestoreKeptRows();
  // When the kept rows of the paragraph under way take over after the row just ended.
  bool TryRestoreParagraphRows();

  int32_t FParagraphIndex = -1;
  TdxDocumentFormattingController* FController;  // not owned
  std::unique_ptr<TdxParagraphBoxFormatter> FParagraphFormatter;
  TdxDocumentFormatterState* FState = nullptr;  // not owned: one of FStates
  std::array<std::unique_ptr<TdxDocumentFormatterState>, 7> FStates;
  TdxHeaderFooterMeasurements* FHeaderFooterMeasurements = nullptr;  // not owned
};
