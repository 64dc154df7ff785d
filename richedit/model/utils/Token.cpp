#include "richedit/model/utils/Token.h"

#include "platform/core/Exceptions.h"

TdxToken::~TdxToken() {
  std::shared_ptr<IdxToken> next = std::move(FNext);
  // Only a successor that nobody else holds dies with this token; unlink it before it goes, so
  // that its own destructor has no chain left to free.
  while (next && next.use_count() == 1) {
    std::shared_ptr<IdxToken> after = next->Next();
    next->SetNext(nullptr);
    next = std::move(after);
  }
}

void TdxToken::SetNext(std::shared_ptr<IdxToken> AValue) {
  for (const IdxToken* token = AValue.get(); token != nullptr; token = token->Next().get())
    if (token == this) throw platform::ArgumentException(u"A token cannot follow itself in its chain");
  FNext = std::move(AValue);
}

void TdxTokenList::Add(std::shared_ptr<IdxToken> AToken) {
  std::lock_guard lock(FLock);
  FItems.push_back(std::move(AToken));
}

void TdxTokenList::Clear() {
  std::lock_guard lock(FLock);
  FItems.clear();
}

int32_t TdxTokenList::Count() const {
  std::lock_guard lock(FLock);
  return static_cast<int32_t>(FItems.size());
}

std::shared_ptr<IdxToken> TdxTokenList::GetItem(int32_t AIndex) const {
  std::lock_guard lock(FLock);
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= FItems.size())
    throw platform::ArgumentOutOfRangeException(u"Token index " + platform::IntToStr(AIndex) +
                                                u" is out of range");
  return FItems[AIndex];
}

std::shared_ptr<IdxToken> TdxTokenList::First() const {
  std::lock_guard lock(FLock);
  return FItems.empty() ? nullptr : FItems.front();
}

std::shared_ptr<IdxToken> TdxTokenList::Last() const {
  std::lock_guard lock(FLock);
  return FItems.empty() ? nullptr : FItems.back();
}

TdxArgument::TdxArgument(std::shared_ptr<IdxToken> AToken) : FToken(std::move(AToken)) {
  if (!FToken) throw platform::ArgumentException(u"An argument needs a token");
}
