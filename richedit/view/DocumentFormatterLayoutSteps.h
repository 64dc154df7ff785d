#pragma once

#include <cstdint>
#include <memory>

#include "richedit/view/BackgroundFormatter.h"

class TdxDocumentFormatter;
class TdxDocumentFormattingController;
class TdxParagraphFinalFormatter;

// The background formatter's units of work done by the layout engine: a row of primary layout is
// a call of the document formatter, a secondary pass gives the finished pages their final
// formatting. Positions reported are paragraph-exact on purpose: the paragraph being laid out
// was measured as a whole, so a change anywhere inside it needs a restart, and a wait for a
// position is over only once the paragraph that holds it is laid out.
class TdxDocumentFormatterLayoutSteps : public IdxBackgroundLayoutSteps {
 public:
  // AController: not owned, must outlive the steps.
  explicit TdxDocumentFormatterLayoutSteps(TdxDocumentFormattingController& AController);
  ~TdxDocumentFormatterLayoutSteps() override;
  TdxDocumentFormatterLayoutSteps(const TdxDocumentFormatterLayoutSteps&) = delete;
  TdxDocumentFormatterLayoutSteps& operator=(const TdxDocumentFormatterLayoutSteps&) = delete;

  TdxDocumentFormattingController& Controller() const { return FController; }
  TdxDocumentFormatter& DocumentFormatter() const { return *FFormatter; }

  bool FormatNextRow() override;
  int32_t CurrentLogPosition() const override;
  int32_t LaidOutUpTo() const override;
  bool IsInsideTable() const override;
  int32_t PageCount() const override;
  void RestartPrimaryLayout() override;
  int32_t RestartPrimaryLayoutFrom(int32_t ALogPosition) override;
  int32_t LastPageEndLogPosition() const override;
  bool PerformSecondaryLayout(int32_t AFrom, int32_t ATo, int32_t AMaxPages) override;
  void PerformPendingSecondaryLayout() override;

 private:
  // The page the last edit laid out again in part goes to the final formatter, to format its new
  // rows alone.
  void TakePartlyNewPage();
  TdxDocumentFormattingController& FController;
  std::unique_ptr<TdxDocumentFormatter> FFormatter;
  std::unique_ptr<TdxParagraphFinalFormatter> FFinalFormatter;
  bool FFinished = false;
  bool FFailed = false;
};
