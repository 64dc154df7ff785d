/*
 * Checks the service registry, which stores shared objects under an interface type and hands them
 * out by that type, first directly and then through the document model. A small greeting service
 * stands in for a real one, and its number shows which registered object a lookup returned.
 */
#include <gtest/gtest.h>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/ServiceManager.h"

namespace {
class IdxGreetingService {
 public:
  virtual ~IdxGreetingService() = default;
  virtual int Greet() const = 0;
};
class TdxGreetingService : public IdxGreetingService {
 public:
  explicit TdxGreetingService(int AValue) : FValue(AValue) {}
  int Greet() const override { return FValue; }

 private:
  int FValue;
};
}  // namespace

TEST(TdxServiceManager, TheFirstRegistrationWinsAndRemovalNotifies) {
  TdxServiceManager services;
  int changes = 0;
  // Counts notifications, so silent calls can be told from effective ones.
  services.ServiceListChanged.Subscribe([&] { ++changes; });
  EXPECT_EQ(services.GetService<IdxGreetingService>(), nullptr);
  services.AddService<IdxGreetingService>(std::make_shared<TdxGreetingService>(1));
  // Neither replaces the first service nor notifies, so the count stays at 1 and Greet still gives
  // 1.
  services.AddService<IdxGreetingService>(std::make_shared<TdxGreetingService>(2));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(services.GetService<IdxGreetingService>()->Greet(), 1);
  services.RemoveService<IdxGreetingService>();
  // Nothing is left to remove, so only the first removal raises the count to 2.
  services.RemoveService<IdxGreetingService>();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(services.GetService<IdxGreetingService>(), nullptr);
}

TEST(TdxServiceManager, ACreatorIsReplacedByWhatItCreates) {
  TdxServiceManager services;
  int created = 0;
  services.AddServiceCreator<IdxGreetingService>([&]() -> std::shared_ptr<IdxGreetingService> {
    ++created;
    return std::make_shared<TdxGreetingService>(7);
  });
  std::shared_ptr<IdxGreetingService> first = services.GetService<IdxGreetingService>();
  std::shared_ptr<IdxGreetingService> second = services.GetService<IdxGreetingService>();
  // The creator ran once for two lookups; the second got the stored object.
  EXPECT_EQ(created, 1);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->Greet(), 7);
}

TEST(TdxServiceManager, TheDocumentModelForwardsToItsRegistry) {
  TdxDocumentModel model;
  model.AddService<IdxGreetingService>(std::make_shared<TdxGreetingService>(3));
  EXPECT_EQ(model.GetService<IdxGreetingService>()->Greet(), 3);
}
