#pragma once

#include <exception>
#include <type_traits>
#include <utility>

namespace platform {

// try/finally as a function: AFinally (the closing half of a bracket: EndUpdate, AfterResize,
// EndTransaction) runs on every way out of ABody. When ABody raises, an exception of AFinally is
// dropped so that the first failure reaches the caller; when ABody returns, AFinally's own
// exception propagates from an ordinary call. Nothing is ever thrown from a destructor.
// Use it wherever the closing half can fail and its failure matters to the caller.
template <typename TBody, typename TFinally>
decltype(auto) TryFinally(TBody&& ABody, TFinally&& AFinally) {
  using TResult = decltype(ABody());
  if constexpr (std::is_void_v<TResult>) {
    try {
      ABody();
    } catch (...) {
      try {
        AFinally();
      } catch (...) {
      }
      throw;
    }
    AFinally();
  } else {
    TResult result = [&]() -> TResult {
      try {
        return ABody();
      } catch (...) {
        try {
          AFinally();
        } catch (...) {
        }
        throw;
      }
    }();
    AFinally();
    return result;
  }
}

// Runs a cleanup that cannot fail (restoring a flag, a saved value, a counter) when the scope
// ends. Its destructor never throws: a cleanup that can fail, or whose failure the caller must
// see, belongs in TryFinally instead.
template <typename TCleanup>
class ScopeExit {
 public:
  explicit ScopeExit(TCleanup ACleanup) : FCleanup(std::move(ACleanup)) {}
  ~ScopeExit() {
    if (!FActive) return;
    try {
      FCleanup();
    } catch (...) {
    }
  }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

  // The work succeeded and needs no cleanup (a rollback that is no longer wanted).
  void Dismiss() { FActive = false; }

 private:
  TCleanup FCleanup;
  bool FActive = true;
};

}  // namespace platform
