#pragma once

#include <memory>

#include "richedit/model/tables/TableCellProperties.h"

class TdxCustomDocumentModel;
class TdxIndexChangedHistoryItemCore;
class TdxTableCellProperties;
class TdxTableCellStyleCollection;
class TdxTableProperties;
class TdxTableRowProperties;
class TdxTableStyleCollection;

// The document model's face towards tables: the two style collections and the document-wide
// table, row and cell formatting that everything else falls back to.
class IdxTableStylesContainer {
 public:
  virtual ~IdxTableStylesContainer() = default;
  virtual TdxTableStyleCollection* TableStyles() const = 0;
  virtual TdxTableCellStyleCollection* TableCellStyles() const = 0;
  virtual TdxTableProperties* DefaultTableProperties() const = 0;
  virtual TdxTableRowProperties* DefaultTableRowProperties() const = 0;
  virtual TdxTableCellProperties* DefaultTableCellProperties() const = 0;
};

// The table container of a document; a model without one is an internal error.
IdxTableStylesContainer& TableStylesContainerOf(TdxCustomDocumentModel* ADocumentModel);

// The owner of cell properties that live as long as the document: the plain history item serves.
class TdxPlainCellPropertiesOwner : public IdxCellPropertiesOwner {
 public:
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TdxTableCellProperties*) override {
    return nullptr;
  }
};
