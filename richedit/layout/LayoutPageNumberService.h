#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "richedit/model/document/FieldServices.h"

class IdxBoxMeasurerProvider;
class TdxDocumentFormattingController;
class TdxDocumentLayout;
class TdxDocumentModel;
class TdxPieceTable;
class TdxSimplePieceTable;

// Whether a kept layout of a document's whole main text still stands: until an update that
// resets layout ends, and while the text has the extent it was laid out for (an edit of the
// update under way has not reached the update's end yet, and a layout of another extent would
// misplace every position). The model's update handler shares a flag that outlives its keeper.
class TdxWholeTextLayoutValidity {
 public:
  explicit TdxWholeTextLayoutValidity(TdxDocumentModel* ADocumentModel);
  bool IsValid() const;
  void Invalidate() { *FValid = false; }
  // The layout just made stands for the text as it is now.
  void Validate();

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
  std::shared_ptr<bool> FValid;
  int32_t FRunCount = -1;
  int32_t FEndLogPosition = -1;
};

// Page numbers from a layout of the whole main text: made the first time a field asks, kept
// until an update that changes the layout ends (or the text no longer has the extent the layout
// was made for), then made again on the next request. The layout is the view's own kind, made
// by the factory (the print layout for page numbers), and measures through the given provider.
class TdxLayoutPageNumberService : public IdxPageNumberService {
 public:
  using TFormattingControllerFactory = std::function<std::unique_ptr<TdxDocumentFormattingController>(
      TdxDocumentLayout* ADocumentLayout, TdxPieceTable* APieceTable)>;

  TdxLayoutPageNumberService(TdxDocumentModel* ADocumentModel,
                             std::shared_ptr<IdxBoxMeasurerProvider> AMeasurerProvider,
                             TFormattingControllerFactory AControllerFactory);
  ~TdxLayoutPageNumberService() override;
  TdxLayoutPageNumberService(const TdxLayoutPageNumberService&) = delete;
  TdxLayoutPageNumberService& operator=(const TdxLayoutPageNumberService&) = delete;

  int32_t GetPageOrdinal(const TdxSimplePieceTable& APieceTable, int32_t ALogPosition) override;
  int32_t GetPageCount() override;

  // The complete layout of the main text, formatted now when none is kept.
  TdxDocumentLayout* CalculateDocumentLayout();
  void ResetLayout();
  bool HasLayout() const { return FLayout != nullptr; }

  // The number shown on the page of ALayout that holds the log position of the piece table; -1
  // when the piece table is not the one laid out or no page holds the position.
  static int32_t FindPageOrdinal(TdxDocumentLayout& ALayout, const TdxSimplePieceTable& APieceTable,
                                 int32_t ALogPosition);

 private:
  TdxDocumentModel* FDocumentModel;  // not owned; owns this service
  std::shared_ptr<IdxBoxMeasurerProvider> FMeasurerProvider;
  TFormattingControllerFactory FControllerFactory;
  TdxWholeTextLayoutValidity FValidity;
  std::unique_ptr<TdxDocumentLayout> FLayout;
  std::unique_ptr<TdxDocumentFormattingController> FController;
};
