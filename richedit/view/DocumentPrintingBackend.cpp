/*
 * Keeps the one printing backend of the process behind a mutex; callers get their own share of it,
 * so it can be replaced while in use.
 */
#include "richedit/view/DocumentPrintingBackend.h"

#include <mutex>

#include "richedit/model/utils/RichEditExceptions.h"

namespace detail_document_printing_backend {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<IdxDocumentPrintingBackend>& Registered() {
  static std::shared_ptr<IdxDocumentPrintingBackend> backend;
  return backend;
}

}  // namespace detail_document_printing_backend

void RegisterDocumentPrintingBackend(std::shared_ptr<IdxDocumentPrintingBackend> ABackend) {
  using namespace detail_document_printing_backend;
  std::lock_guard<std::mutex> guard(Lock());
  // The replaced backend may be destroyed here with the lock held, so its destructor must not call
  // these functions: the mutex is not recursive.
  Registered() = std::move(ABackend);
}

std::shared_ptr<IdxDocumentPrintingBackend> DocumentPrintingBackend() {
  using namespace detail_document_printing_backend;
  std::lock_guard<std::mutex> guard(Lock());
  return Registered();
}

std::vector<uint8_t> IdxDocumentPrintingBackend::ExportLayoutToPdf(TdxDocumentLayout&) {
  throw TdxNotImplementedException();
}
