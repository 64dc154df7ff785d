/*
 * Looks services up by type, runs a registered creator when it is first needed, and raises
 * ServiceListChanged once an entry has really been added or removed; a refused duplicate or a
 * missing entry raises nothing.
 */
#include "richedit/model/document/ServiceManager.h"

std::shared_ptr<void> TdxServiceManager::GetServiceCore(std::type_index AType) {
  auto it = FServices.find(AType);
  if (it == FServices.end()) return nullptr;
  if (!it->second.Instance && it->second.Creator) {
    // The creator is moved out before it runs, so a nested lookup of the same type finds neither
    // instance nor creator and returns null instead of recursing.
    TCreator creator = std::move(it->second.Creator);
    it->second.Creator = nullptr;
    std::shared_ptr<void> created = creator();
    // The creator may have changed the registry; look the entry up again.
    it = FServices.find(AType);
    if (it == FServices.end()) return created;
    it->second.Instance = created;
  }
  return it->second.Instance;
}

void TdxServiceManager::AddServiceCore(std::type_index AType, std::shared_ptr<void> AInstance,
                                       TCreator ACreator, bool) {
  if (FServices.count(AType) > 0) return;
  if (!AInstance && !ACreator) return;
  FServices.emplace(AType, TEntry{std::move(AInstance), std::move(ACreator)});
  ServiceListChanged.Invoke();
}

void TdxServiceManager::RemoveServiceCore(std::type_index AType, bool) {
  if (FServices.erase(AType) == 0) return;
  ServiceListChanged.Invoke();
}
