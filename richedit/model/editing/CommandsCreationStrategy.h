#pragma once

#include <cstdint>
#include <memory>

class TdxDocumentModel;
class TdxNumberingListIndexCalculator;
enum class TdxRichEditNumberingType : uint8_t;

// Makes the helpers that editing commands need, so that a control may put its own in their
// place: the calculator that finds the list a list command continues.
class TdxRichEditCommandsCreationStrategy {
 public:
  TdxRichEditCommandsCreationStrategy() = default;
  virtual ~TdxRichEditCommandsCreationStrategy() = default;
  TdxRichEditCommandsCreationStrategy(const TdxRichEditCommandsCreationStrategy&) = delete;
  TdxRichEditCommandsCreationStrategy& operator=(const TdxRichEditCommandsCreationStrategy&) = delete;

  virtual std::unique_ptr<TdxNumberingListIndexCalculator> CreateNumberingListIndexCalculator(
      TdxDocumentModel* AModel, TdxRichEditNumberingType ANumberingListType);
};
