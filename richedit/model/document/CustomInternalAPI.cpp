/*
 * Keeps the program-wide facade factory in a function-local static, so it is constructed before
 * its first use, whoever asks first.
 */
#include "richedit/model/document/CustomInternalAPI.h"

namespace {
TdxCustomInternalAPI::TFactory& InternalAPIFactory() {
  static TdxCustomInternalAPI::TFactory factory;
  return factory;
}
}  // namespace

void TdxCustomInternalAPI::RegisterFactory(TFactory AFactory) { InternalAPIFactory() = std::move(AFactory); }

const TdxCustomInternalAPI::TFactory& TdxCustomInternalAPI::Factory() { return InternalAPIFactory(); }
