#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/core/TryFinally.h"

// Update and init brackets shared by the document model and every formatting property object.
//
// `TdxBatchUpdateHelper<>` is the plain nesting counter; `TdxBatchUpdateHelper<T>` adds the batch
// copy of a property object's value. The empty argument list stands for the untyped helper so
// that both keep one name.

class IdxBatchUpdateHandler {
 public:
  virtual ~IdxBatchUpdateHandler() = default;
  virtual void OnFirstBeginUpdate() = 0;
  virtual void OnBeginUpdate() = 0;
  virtual void OnEndUpdate() = 0;
  virtual void OnLastEndUpdate() = 0;
  virtual void OnCancelUpdate() = 0;
  virtual void OnLastCancelUpdate() = 0;
};

class IdxBatchInitHandler {
 public:
  virtual ~IdxBatchInitHandler() = default;
  virtual void OnBeginInit() = 0;
  virtual void OnEndInit() = 0;
  virtual void OnFirstBeginInit() = 0;
  virtual void OnLastEndInit() = 0;
  virtual void OnCancelInit() = 0;
  virtual void OnLastCancelInit() = 0;
};

template <typename... T>
class TdxBatchUpdateHelper;

class IdxBatchUpdatable {
 public:
  virtual ~IdxBatchUpdatable() = default;
  virtual bool IsUpdateLocked() const = 0;
  virtual TdxBatchUpdateHelper<>* BatchUpdateHelper() const = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void CancelUpdate() = 0;
};

class IdxBatchInit {
 public:
  virtual ~IdxBatchInit() = default;
  virtual void BeginInit() = 0;
  virtual void EndInit() = 0;
  virtual void CancelInit() = 0;
};

template <>
class TdxBatchUpdateHelper<> {
 public:
  enum class TLifetimeStrategy : uint8_t { Persistent = 0, FreeAfterTransaction = 1 };

  explicit TdxBatchUpdateHelper(IdxBatchUpdateHandler* ABatchUpdateHandler,
                                TLifetimeStrategy ALifetimeStrategy = TLifetimeStrategy::Persistent)
      : FBatchUpdateHandler(ABatchUpdateHandler), FLifetimeStrategy(ALifetimeStrategy) {}
  virtual ~TdxBatchUpdateHelper() = default;
  TdxBatchUpdateHelper(const TdxBatchUpdateHelper&) = delete;
  TdxBatchUpdateHelper& operator=(const TdxBatchUpdateHelper&) = delete;

  bool IsUpdateLocked() const { return FSuspendUpdateCount > 0; }
  int32_t SuspendUpdateCount() const { return FSuspendUpdateCount; }
  IdxBatchUpdateHandler* BatchUpdateHandler() const { return FBatchUpdateHandler; }
  void SetBatchUpdateHandler(IdxBatchUpdateHandler* AValue) { FBatchUpdateHandler = AValue; }
  bool OverlappedTransaction() const { return FOverlappedTransaction; }
  TLifetimeStrategy LifetimeStrategy() const { return FLifetimeStrategy; }

  // A bracket opened while a first or last hook runs would re-enter the handler half-way through
  // its own transition, so it is ignored.
  void BeginUpdate() {
    if (FOverlappedTransaction) return;
    if (!IsUpdateLocked()) {
      FOverlappedTransaction = true;
      const platform::ScopeExit leave([this] { FOverlappedTransaction = false; });
      FBatchUpdateHandler->OnFirstBeginUpdate();
    }
    FBatchUpdateHandler->OnBeginUpdate();
    ++FSuspendUpdateCount;
  }

  void EndUpdate() { Close(false); }
  void CancelUpdate() { Close(true); }

 private:
  // The level is counted down and, at the outermost one, the last hook runs even when the hook
  // of the level fails, so that a failure never leaves the bracket open.
  void Close(bool ACancel) {
    if (FOverlappedTransaction || !IsUpdateLocked()) return;
    platform::TryFinally(
        [&] {
          if (ACancel)
            FBatchUpdateHandler->OnCancelUpdate();
          else
            FBatchUpdateHandler->OnEndUpdate();
        },
        [&] {
          if (--FSuspendUpdateCount == 0) CloseLast(ACancel);
        });
  }

  // With FreeAfterTransaction the last hook may destroy this helper: nothing of it is touched
  // after that hook returns.
  void CloseLast(bool ACancel) {
    IdxBatchUpdateHandler* handler = FBatchUpdateHandler;
    FOverlappedTransaction = true;
    if (FLifetimeStrategy == TLifetimeStrategy::Persistent) {
      const platform::ScopeExit leave([this] { FOverlappedTransaction = false; });
      if (ACancel)
        handler->OnLastCancelUpdate();
      else
        handler->OnLastEndUpdate();
    } else if (ACancel) {
      handler->OnLastCancelUpdate();
    } else {
      handler->OnLastEndUpdate();
    }
  }

  IdxBatchUpdateHandler* FBatchUpdateHandler;  // not owned
  TLifetimeStrategy FLifetimeStrategy;
  int32_t FSuspendUpdateCount = 0;
  bool FOverlappedTransaction = false;
};

// The batch copy of a property object's value while a bracket is open.
template <typename T>
class TdxBatchUpdateHelper<T> : public TdxBatchUpdateHelper<> {
 public:
  explicit TdxBatchUpdateHelper(IdxBatchUpdateHandler* ABatchUpdateHandler,
                                TLifetimeStrategy ALifetimeStrategy = TLifetimeStrategy::FreeAfterTransaction)
      : TdxBatchUpdateHelper<>(ABatchUpdateHandler, ALifetimeStrategy) {}

  T* DeferredNotifications() const { return FDeferredNotifications.get(); }
  void SetDeferredNotifications(std::unique_ptr<T> AValue) { FDeferredNotifications = std::move(AValue); }
  bool FakeAssignDetected() const { return FFakeAssignDetected; }
  void SetFakeAssignDetected(bool AValue) { FFakeAssignDetected = AValue; }

  bool IsDirectNotificationsEnabled() const { return FSuppressDirectNotificationsCount == 0; }
  void SuppressDirectNotifications() { ++FSuppressDirectNotificationsCount; }
  void ResumeDirectNotifications() {
    if (FSuppressDirectNotificationsCount > 0) --FSuppressDirectNotificationsCount;
  }
  bool IsIndexRecalculationOnEndInitEnabled() const { return FSuppressIndexRecalculationOnEndInitCount == 0; }
  void SuppressIndexRecalculationOnEndInit() { ++FSuppressIndexRecalculationOnEndInitCount; }
  void ResumeIndexRecalculationOnEndInit() {
    if (FSuppressIndexRecalculationOnEndInitCount > 0) --FSuppressIndexRecalculationOnEndInitCount;
  }

 private:
  std::unique_ptr<T> FDeferredNotifications;  // owned
  bool FFakeAssignDetected = false;
  int32_t FSuppressDirectNotificationsCount = 0;
  int32_t FSuppressIndexRecalculationOnEndInitCount = 0;
};

// An init bracket is an update bracket whose hooks are routed to the init handler.
template <typename T>
class TdxBatchInitHelper : public TdxBatchUpdateHelper<T> {
 public:
  class TInnerBatchUpdateHandler : public IdxBatchUpdateHandler {
   public:
    explicit TInnerBatchUpdateHandler(IdxBatchInitHandler* ABatchInitHandler)
        : FBatchInitHandler(ABatchInitHandler) {}
    IdxBatchInitHandler* BatchInitHandler() const { return FBatchInitHandler; }
    void OnFirstBeginUpdate() override { FBatchInitHandler->OnFirstBeginInit(); }
    void OnBeginUpdate() override { FBatchInitHandler->OnBeginInit(); }
    void OnEndUpdate() override { FBatchInitHandler->OnEndInit(); }
    void OnLastEndUpdate() override { FBatchInitHandler->OnLastEndInit(); }
    void OnCancelUpdate() override { FBatchInitHandler->OnCancelInit(); }
    void OnLastCancelUpdate() override { FBatchInitHandler->OnLastCancelInit(); }

   private:
    IdxBatchInitHandler* FBatchInitHandler;  // not owned
  };

  explicit TdxBatchInitHelper(IdxBatchInitHandler* AHandler)
      : TdxBatchInitHelper(std::make_unique<TInnerBatchUpdateHandler>(AHandler)) {}

  IdxBatchInitHandler* BatchInitHandler() const { return FBatchInitHandler->BatchInitHandler(); }

 private:
  explicit TdxBatchInitHelper(std::unique_ptr<TInnerBatchUpdateHandler> AAdapter)
      : TdxBatchUpdateHelper<T>(AAdapter.get(),
                                TdxBatchUpdateHelper<>::TLifetimeStrategy::FreeAfterTransaction),
        FBatchInitHandler(std::move(AAdapter)) {}

  std::unique_ptr<TInnerBatchUpdateHandler> FBatchInitHandler;  // owned; dies with the helper
};
