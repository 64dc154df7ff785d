#pragma once

#include <cstdint>

class TdxDocumentModel;

// Gives lists of one document their ids.
class TdxListIdProviderBase {
 public:
  explicit TdxListIdProviderBase(TdxDocumentModel* ADocumentModel) : FDocumentModel(ADocumentModel) {}
  virtual ~TdxListIdProviderBase() = default;
  TdxDocumentModel* DocumentModel() const { return FDocumentModel; }
  virtual int32_t GetNextId() = 0;
  virtual void Reset() = 0;

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
};

// Random ids from 0 to 2147483646, none in use by another abstract list of the document. The
// draws come from one generator for the whole process, seeded once, and are serialised.
class TdxAbstractNumberingListIdProvider : public TdxListIdProviderBase {
 public:
  using TdxListIdProviderBase::TdxListIdProviderBase;
  int32_t GetNextId() override;
  void Reset() override {}
  // A uniform draw from AMin to AMax (both included) of the process-wide generator, under its
  // lock. Not for secrets: salts and keys come from the system's cryptographic source.
  static int32_t RandomInRange(int32_t AMin, int32_t AMax);
};

// Rising ids from 1, always past the largest id of the document's numbering lists.
class TdxNumberingListIdProvider : public TdxListIdProviderBase {
 public:
  explicit TdxNumberingListIdProvider(TdxDocumentModel* ADocumentModel)
      : TdxListIdProviderBase(ADocumentModel) {
    Reset();
  }
  int32_t GetNextId() override;
  void Reset() override { FLastId = 0; }

 private:
  bool IsNewId(int32_t AId) const;
  int32_t FLastId = 0;
};
