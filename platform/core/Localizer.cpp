/*
 * Keeps one process-wide state behind a mutex: the strings of each product, a table of texts per
 * locale, the active locale and the change listeners. A text read looks up the identifier in the
 * active locale's table and otherwise gives the default compiled into the string. Registration
 * only records which strings exist; a lookup works without it. A change of locale copies the
 * listeners under the lock and calls them after its release, because the mutex is not recursive
 * and they come back in for texts.
 */
#include "platform/core/Localizer.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

struct LocalizerState {
  mutable std::mutex Mutex;
  // Pointers, not copies: the ResourceString objects must outlive their registration, since
  // UnregisterProduct reads their identifiers again.
  std::map<String, std::vector<const ResourceString*>> Products;
  std::unordered_map<std::string, int32_t> Registered;  // identifier -> number of products naming it
  // Locale id, then identifier, then text. The identifier is copied into the key, so equal
  // characters match whatever pointer they come from.
  std::unordered_map<uint32_t, std::unordered_map<std::string, String>> Tables;
  uint32_t Locale = 0;
  // Ordered by id, so listeners run in the order in which they were added.
  std::map<int32_t, std::function<void()>> Listeners;
  int32_t NextListenerId = 1;
};

LocalizerState& State() {
  // Never destroyed: resource strings may be read from other static destructors.
  static LocalizerState* state = new LocalizerState();
  return *state;
}

}  // namespace

Localizer& Localizer::Instance() {
  static Localizer instance;
  return instance;
}

void Localizer::RegisterProduct(const String& AProductName, std::span<const ResourceString* const> AStrings) {
  LocalizerState& state = State();
  std::lock_guard<std::mutex> lock(state.Mutex);
  // Tested before operator[] creates the entry. The name alone decides: a second call with other
  // strings changes nothing.
  if (state.Products.count(AProductName) != 0) return;
  auto& list = state.Products[AProductName];
  for (const ResourceString* item : AStrings) {
    // What is skipped here is missing from the list too, so UnregisterProduct can use each
    // identifier without a null check.
    if (item == nullptr || item->Identifier == nullptr) continue;
    list.push_back(item);
    // A new key starts at 0, so the first product makes it 1.
    ++state.Registered[item->Identifier];
  }
}

void Localizer::UnregisterProduct(const String& AProductName) {
  LocalizerState& state = State();
  std::lock_guard<std::mutex> lock(state.Mutex);
  auto it = state.Products.find(AProductName);
  if (it == state.Products.end()) return;
  for (const ResourceString* item : it->second) {
    auto found = state.Registered.find(item->Identifier);
    // IsRegistered tests for presence, so the entry must go at 0. With two products naming an
    // identifier, the first removal leaves 1 and it stays registered.
    if (found != state.Registered.end() && --found->second <= 0) state.Registered.erase(found);
  }
  state.Products.erase(it);
}

bool Localizer::IsRegistered(const char* AIdentifier) const {
  if (AIdentifier == nullptr) return false;
  LocalizerState& state = State();
  std::lock_guard<std::mutex> lock(state.Mutex);
  return state.Registered.count(AIdentifier) != 0;
}

std::vector<const ResourceString*> Localizer::ProductStrings(const String& AProductName) const {
  LocalizerState& state = State();
  std::lock_guard<std::mutex> lock(state.Mutex);
  auto it = state.Products.find(AProductName);
  return it == state.Products.end() ? std::vector<const ResourceString*>() : it->second;
}

// The identifier need not be registered, and no listener is called.
void Localizer::AddTranslation(uint32_t ALocaleId, const char* AIdentifier, const String& AText) {
  if (AIdentifier == nullptr) return;
  LocalizerState& state = State();
  std::lock_guard<std::mutex> lock(state.Mutex);
  state.Tables[ALocaleId][AIdentifier] = AText;
}

void Localizer::RemoveTranslation(uint32_t ALocaleId, const char* AIdentifier) {
  if (AIdentifier == nullptr) return;
  LocalizerState& state = State();
  std::lock_guard<std::mutex> lock(state.Mutex);
  auto table = state.Tables.find(ALocaleId);
  if (table != state.Tables.end()) table->second.erase(AIdentifier);
}

std::optional<String> Localizer::Translation(uint32_t ALocaleId, const char* AIdentifier) const {
  if (AIdentifier == nullptr) return std::nullopt;
  LocalizerState& state = State();
  std::lock_guard<std::mutex> lock(state.Mutex);
  auto table = state.Tables.find(ALocaleId);
  if (table == state.Tables.end()) return std::nullopt;
  auto text = table->second.find(AIdentifier);
  if (text == table->second.end()) return std::nullopt;
  return text->second;
}

void Localizer::SetLocale(uint32_t ALocaleId) {
  LocalizerState& state = State();
  std::vector<std::function<void()>> listeners;
  {
    std::lock_guard<std::mutex> lock(state.Mutex);
    if (state.Locale == ALocaleId) return;
    state.Locale = ALocaleId;
    // Copies let a listener add or remove listeners during the calls; one removed meanwhile still
    // runs in this round.
    for (const auto& [id, listener] : state.Listeners) listeners.push_back(listener);
  }
  // Outside the lock: a listener reads texts again.
  for (const std::function<void()>& listener : listeners) listener();
}

int32_t Localizer::AddChangeListener(std::function<void()> AListener) {
  LocalizerState& state = State();
  std::lock_guard<std::mutex> lock(state.Mutex);
  const int32_t id = state.NextListenerId++;
  state.Listeners[id] = std::move(AListener);
  return id;
}

void Localizer::RemoveChangeListener(int32_t AId) {
  LocalizerState& state = State();
  std::lock_guard<std::mutex> lock(state.Mutex);
  state.Listeners.erase(AId);
}

uint32_t Localizer::Locale() const {
  LocalizerState& state = State();
  std::lock_guard<std::mutex> lock(state.Mutex);
  return state.Locale;
}

String Localizer::GetText(const ResourceString& AString) const {
  LocalizerState& state = State();
  {
    std::lock_guard<std::mutex> lock(state.Mutex);
    // Locale 0 skips the tables, even one stored under id 0.
    if (state.Locale != 0 && AString.Identifier != nullptr) {
      auto table = state.Tables.find(state.Locale);
      if (table != state.Tables.end()) {
        auto text = table->second.find(AString.Identifier);
        if (text != table->second.end()) return text->second;
      }
    }
  }
  return AString.DefaultText != nullptr ? String(AString.DefaultText) : String();
}

}  // namespace platform
