#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/core/Events.h"

// The per-document registry of services by interface. The first registration of an interface
// wins; a registered creator is replaced by the service it creates on the first lookup. Services
// are shared: whoever looks one up keeps it alive.
class TdxServiceManager {
 public:
  using TCreator = std::function<std::shared_ptr<void>()>;

  template <typename I>
  std::shared_ptr<I> GetService() {
    return std::static_pointer_cast<I>(GetServiceCore(std::type_index(typeid(I))));
  }
  template <typename I>
  void AddService(std::shared_ptr<I> AInstance, bool APromote = false) {
    AddServiceCore(std::type_index(typeid(I)), std::static_pointer_cast<void>(std::move(AInstance)), nullptr,
                   APromote);
  }
  // The creator runs at the first lookup; what it returns must be an I.
  template <typename I>
  void AddServiceCreator(std::function<std::shared_ptr<I>()> ACreator, bool APromote = false) {
    AddServiceCore(
        std::type_index(typeid(I)), nullptr,
        [creator = std::move(ACreator)]() -> std::shared_ptr<void> { return creator(); }, APromote);
  }
  template <typename I>
  void RemoveService(bool APromote = false) {
    RemoveServiceCore(std::type_index(typeid(I)), APromote);
  }
  template <typename I>
  bool HasService() const {
    return FServices.count(std::type_index(typeid(I))) > 0;
  }

  platform::MulticastEvent<> ServiceListChanged;

 private:
  struct TEntry {
    std::shared_ptr<void> Instance;
    TCreator Creator;
  };
  std::shared_ptr<void> GetServiceCore(std::type_index AType);
  // The promote flag is accepted for the callers' sake and has no effect.
  void AddServiceCore(std::type_index AType, std::shared_ptr<void> AInstance, TCreator ACreator,
                      bool APromote);
  void RemoveServiceCore(std::type_index AType, bool APromote);

  std::unordered_map<std::type_index, TEntry> FServices;
};
