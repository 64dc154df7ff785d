#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Geometry.h"
#include "richedit/layout/LayoutControllerTypes.h"
#include "richedit/model/document/DocumentModelPosition.h"

class TdxPageArea;
class TdxPageAreaCollection;
class TdxPageAreaController;
class TdxPageController;
class TdxSection;

// The operations that the page-area controller forwards to its current state.
class IdxPageAreaController {
 public:
  virtual ~IdxPageAreaController() = default;
  virtual void Reset(TdxSection* ASection) = 0;
  virtual void BeginSectionFormatting(TdxSection* ASection, int32_t ACurrentColumnsCount) = 0;
  virtual void RestartFormattingFromTheStartOfSection(TdxSection* ASection, int32_t ACurrentAreaIndex) = 0;
  virtual void RestartFormattingFromTheMiddleOfSection(TdxSection* ASection, int32_t ACurrentAreaIndex) = 0;
  virtual void ClearInvalidatedContent(const TdxFormatterPosition& APos) = 0;
  virtual TdxCompleteFormattingResult CompleteCurrentAreaFormatting() = 0;
  virtual TdxPageArea* GetNextPageArea(bool AKeepFloatingObjects) = 0;
};

// How the next page area of the page-area controller is placed.
class TdxPageAreaControllerState : public IdxPageAreaController {
 public:
  explicit TdxPageAreaControllerState(TdxPageAreaController* AOwner) : FOwner(AOwner) {}

  TdxPageAreaController* Owner() const { return FOwner; }
  TdxPageController* PageController() const;
  const TRect& CurrentAreaBounds() const { return FCurrentAreaBounds; }
  virtual TdxPageAreaCollection& Areas() const;
  virtual void RestoreCurrentAreaBounds(const TRect& ABounds) { FCurrentAreaBounds = ABounds; }

  void Reset(TdxSection* ASection) override { BeginSectionFormatting(ASection, 0); }
  void BeginSectionFormatting(TdxSection* ASection, int32_t ACurrentColumnsCount) override;
  void RestartFormattingFromTheStartOfSection(TdxSection*, int32_t) override { CreateCurrentAreaBounds(); }
  void RestartFormattingFromTheMiddleOfSection(TdxSection*, int32_t) override { CreateCurrentAreaBounds(); }
  virtual void RestartFormattingFromTheStartOfRowAtCurrentPage() {}
  void ClearInvalidatedContent(const TdxFormatterPosition& APos) override;

 protected:
  virtual void CreateCurrentAreaBounds() { FCurrentAreaBounds = CreateCurrentAreaBoundsCore(); }
  virtual TRect CreateCurrentAreaBoundsCore() = 0;
  virtual void ApplySectionStart(TdxSection* ASection, int32_t ACurrentColumnsCount) = 0;
  TdxPageArea* GetNextPageAreaCore();

 private:
  TdxPageAreaController* FOwner;  // not owned
  TRect FCurrentAreaBounds;
};

// Next area index 0: the next page area starts a new page; k above 0: it is placed on the current
// page below its area k, as a continuous section break does.
class TdxDefaultPageAreaControllerState : public TdxPageAreaControllerState {
 public:
  TdxDefaultPageAreaControllerState(TdxPageAreaController* AOwner, int32_t ANextAreaIndex)
      : TdxPageAreaControllerState(AOwner), FNextAreaIndex(ANextAreaIndex) {}

  int32_t NextAreaIndex() const { return FNextAreaIndex; }

  TdxCompleteFormattingResult CompleteCurrentAreaFormatting() override;
  TdxPageArea* GetNextPageArea(bool AKeepFloatingObjects) override;
  void RestartFormattingFromTheStartOfSection(TdxSection* ASection, int32_t ACurrentAreaIndex) override;
  void RestartFormattingFromTheMiddleOfSection(TdxSection* ASection, int32_t ACurrentAreaIndex) override;

 protected:
  TRect CreateCurrentAreaBoundsCore() override;
  void ApplySectionStart(TdxSection* ASection, int32_t ACurrentColumnsCount) override;
  // A continuous section goes on on the current page, below what the page holds, as long as its
  // pages have the page's size; its first area starts where the last one's content ends.
  virtual void ApplyContinuousSectionStart(TdxSection* ASection);

 private:
  int32_t FNextAreaIndex;
};

// Adds page areas to the last page, and asks the page controller for a new page when no band is
// left; all work is done by its current state.
class TdxPageAreaController : public IdxPageAreaController {
 public:
  explicit TdxPageAreaController(TdxPageController* APageController);
  ~TdxPageAreaController() override;
  TdxPageAreaController(const TdxPageAreaController&) = delete;
  TdxPageAreaController& operator=(const TdxPageAreaController&) = delete;

  TdxPageController* PageController() const { return FPageController; }
  TdxPageAreaControllerState* State() const { return FState.get(); }
  virtual TdxPageAreaCollection& Areas() const;
  virtual const TRect& CurrentAreaBounds() const { return FState->CurrentAreaBounds(); }

  TdxPageArea* GetNextPageArea(bool AKeepFloatingObjects) override;
  void Reset(TdxSection* ASection) override;
  void BeginSectionFormatting(TdxSection* ASection, int32_t ACurrentColumnsCount) override;
  void RestartFormattingFromTheStartOfSection(TdxSection* ASection, int32_t ACurrentAreaIndex) override;
  void RestartFormattingFromTheMiddleOfSection(TdxSection* ASection, int32_t ACurrentAreaIndex) override;
  virtual void RestartFormattingFromTheStartOfRowAtCurrentPage();
  void ClearInvalidatedContent(const TdxFormatterPosition& APos) override;
  TdxCompleteFormattingResult CompleteCurrentAreaFormatting() override;
  virtual void SwitchToState(std::unique_ptr<TdxPageAreaControllerState> AState);
  void RemoveLastPageArea();

 protected:
  virtual std::unique_ptr<TdxPageAreaControllerState> CreateDefaultState(int32_t ACurrentAreaIndex);

 private:
  TdxPageController* FPageController;  // not owned
  std::unique_ptr<TdxPageAreaControllerState> FState;
};
