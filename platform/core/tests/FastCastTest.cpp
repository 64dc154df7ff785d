#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <typeinfo>
#include <vector>

#include "platform/core/FastCast.h"

namespace {

// A tree with what the layout's boxes have: a chain of classes, an interface mixed in at a
// non-zero offset, and an unrelated leaf.
struct Base {
  virtual ~Base() = default;
  int32_t BaseValue = 1;
};
struct Middle : Base {
  int32_t MiddleValue = 2;
};
struct Marker {
  virtual ~Marker() = default;
  virtual int32_t Mark() const = 0;
};
struct Spaced : Middle, Marker {
  int32_t Mark() const override { return 7; }
};
struct Plain : Base {};
template <int32_t N>
struct Numbered : Base {};

TEST(FastCastTest, AnswersAsDynamicCastOverAMixOfTypesAskedAgainAndAgain) {
  std::vector<std::unique_ptr<Base>> objects;
  for (int32_t i = 0; i < 5; ++i) {
    objects.push_back(std::make_unique<Spaced>());
    objects.push_back(std::make_unique<Plain>());
    objects.push_back(std::make_unique<Middle>());
  }
  // Twice round, so the second answers come from what the first ones kept.
  for (int32_t round = 0; round < 2; ++round)
    for (const auto& object : objects) {
      Base* base = object.get();
      EXPECT_EQ(platform::FastCast<Middle>(base), dynamic_cast<Middle*>(base));
      EXPECT_EQ(platform::FastCast<Spaced>(base), dynamic_cast<Spaced*>(base));
      EXPECT_EQ(platform::FastCast<Marker>(base), dynamic_cast<Marker*>(base));
      EXPECT_EQ(platform::FastCast<const Marker>(static_cast<const Base*>(base)),
                dynamic_cast<const Marker*>(static_cast<const Base*>(base)));
    }
  auto* spaced = static_cast<Spaced*>(objects[0].get());
  Marker* marker = platform::FastCast<Marker>(static_cast<Base*>(spaced));
  ASSERT_NE(marker, nullptr);
  EXPECT_NE(static_cast<void*>(marker), static_cast<void*>(spaced));  // the interface lies further in
  EXPECT_EQ(marker->Mark(), 7);
  // Cross-cast back from the interface to the class.
  EXPECT_EQ(platform::FastCast<Middle>(marker), static_cast<Middle*>(spaced));
  EXPECT_EQ(platform::FastCast<Middle>(static_cast<Base*>(nullptr)), nullptr);
}

// The reference form gives the object where dynamic_cast<T&> does and raises std::bad_cast where
// it does, answered from the kept answers the second time round.
TEST(FastCastTest, TheReferenceFormGivesTheObjectOrRaisesBadCast) {
  Spaced spaced;
  Plain plain;
  for (int32_t round = 0; round < 2; ++round) {
    const Base& asBase = spaced;
    EXPECT_EQ(&platform::FastCastRef<const Marker>(asBase), &dynamic_cast<const Marker&>(asBase));
    EXPECT_EQ(platform::FastCastRef<const Marker>(asBase).Mark(), 7);
    const Base& other = plain;
    EXPECT_THROW(platform::FastCastRef<const Marker>(other), std::bad_cast);
  }
}

TEST(FastCastTest, MoreTypesThanItKeepsStillAnswerRight) {
  std::vector<std::unique_ptr<Base>> objects;
  objects.push_back(std::make_unique<Numbered<0>>());
  objects.push_back(std::make_unique<Numbered<1>>());
  objects.push_back(std::make_unique<Numbered<2>>());
  objects.push_back(std::make_unique<Numbered<3>>());
  objects.push_back(std::make_unique<Numbered<4>>());
  objects.push_back(std::make_unique<Numbered<5>>());
  objects.push_back(std::make_unique<Numbered<6>>());
  objects.push_back(std::make_unique<Numbered<7>>());
  objects.push_back(std::make_unique<Numbered<8>>());
  objects.push_back(std::make_unique<Spaced>());
  objects.push_back(std::make_unique<Plain>());
  for (int32_t round = 0; round < 3; ++round)
    for (const auto& object : objects) {
      EXPECT_EQ(platform::FastCast<Numbered<3>>(object.get()), dynamic_cast<Numbered<3>*>(object.get()));
      EXPECT_EQ(platform::FastCast<Marker>(object.get()), dynamic_cast<Marker*>(object.get()));
    }
}

TEST(FastCastTest, ThreadsKeepTheirOwnAnswers) {
  Spaced spaced;
  Plain plain;
  std::vector<std::thread> threads;
  std::vector<int32_t> wrong(4, 0);
  for (size_t t = 0; t < wrong.size(); ++t)
    threads.emplace_back([&, t] {
      for (int32_t i = 0; i < 10000; ++i) {
        Base* base = (i + static_cast<int32_t>(t)) % 2 ? static_cast<Base*>(&spaced) : &plain;
        if (platform::FastCast<Marker>(base) != dynamic_cast<Marker*>(base)) ++wrong[t];
      }
    });
  for (std::thread& thread : threads) thread.join();
  for (const int32_t count : wrong) EXPECT_EQ(count, 0);
}

}  // namespace
