#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "richedit/layout/LayoutPageNumberService.h"
#include "richedit/model/document/DocumentLayoutService.h"
#include "richedit/model/document/FieldServices.h"

class TdxDocumentModel;
class TdxInnerRichEditDocumentServer;
struct TdxPrintedDocumentLayout;

// The layout a document server's model answers for its whole main text: laid out once on the
// asking thread by a document printer (print-layout pages), kept until an update that resets
// layout ends, or until the text no longer has the extent it was laid out for (an edit of the
// update under way). While it is made the server's own or its view's background formatter is
// held, and the formatter lays out again from where it was, as the paragraphs it shares with this
// layout are measured anew. A copy of the model made for export gets a window-less server of its
// own over it (CreateService), which goes again with RemoveService.
class TdxDocumentServerLayoutService : public IdxDocumentLayoutService {
 public:
  // AServer: not owned; it registers the service and outlives it.
  explicit TdxDocumentServerLayoutService(TdxInnerRichEditDocumentServer* AServer);
  ~TdxDocumentServerLayoutService() override;
  TdxDocumentServerLayoutService(const TdxDocumentServerLayoutService&) = delete;
  TdxDocumentServerLayoutService& operator=(const TdxDocumentServerLayoutService&) = delete;

  TdxDocumentLayout* CalculateDocumentLayout() override;
  std::shared_ptr<IdxDocumentLayoutService> CreateService(TdxDocumentModel& ADocumentModel) override;
  void RemoveService(TdxDocumentModel& ADocumentModel) override;
  void ResetLayout() override;
  bool HasLayout() const { return FCachedLayout != nullptr; }
  // How often the whole text was laid out: each time a request found no valid layout.
  int32_t FormattedCount() const { return FFormattedCount; }

  // Registers a layout service over AServer in its model, and page numbers taken from that
  // layout, unless the model has them already (the first registration stays).
  static void AddServices(TdxInnerRichEditDocumentServer& AServer);

 private:
  TdxInnerRichEditDocumentServer* FServer;  // not owned
  TdxWholeTextLayoutValidity FValidity;
  std::unique_ptr<TdxPrintedDocumentLayout> FCachedLayout;
  int32_t FFormattedCount = 0;
  // The servers made for copies of the model, until RemoveService takes each off its copy.
  class TdxCopyServer;
  std::map<TdxDocumentModel*, std::unique_ptr<TdxCopyServer>> FCopyServers;
};

// Page numbers of fields (PAGEREF, tables of contents, page counts) from a document's layout
// service: the main text's page that holds a position, and the number of pages.
class TdxDocumentLayoutServicePageNumbers : public IdxPageNumberService {
 public:
  TdxDocumentLayoutServicePageNumbers(TdxDocumentModel* ADocumentModel,
                                      std::weak_ptr<IdxDocumentLayoutService> ALayoutService);
  int32_t GetPageOrdinal(const TdxSimplePieceTable& APieceTable, int32_t ALogPosition) override;
  int32_t GetPageCount() override;

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
  std::weak_ptr<IdxDocumentLayoutService> FLayoutService;
};
