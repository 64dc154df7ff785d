#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/String.h"

// One token of a field code; tokens form a singly linked chain through Next.
class IdxToken {
 public:
  virtual ~IdxToken() = default;
  virtual uint8_t Kind() const = 0;  // the field-code tokenizer's token kind
  virtual int32_t Position() const = 0;
  virtual int32_t Length() const = 0;
  virtual void SetLength(int32_t AValue) = 0;
  virtual const String& Value() const = 0;
  virtual void SetValue(const String& AValue) = 0;
  virtual std::shared_ptr<IdxToken> Next() const = 0;
  virtual void SetNext(std::shared_ptr<IdxToken> AValue) = 0;
};

class TdxToken : public IdxToken {
 public:
  TdxToken(uint8_t AKind, int32_t APosition, int32_t ALength, const String& AValue)
      : FKind(AKind), FPosition(APosition), FLength(ALength), FValue(AValue) {}
  // Frees the rest of the chain one token at a time: a long chain would overflow the stack if
  // each token freed its successor from its own destructor.
  ~TdxToken() override;

  uint8_t Kind() const override { return FKind; }
  int32_t Position() const override { return FPosition; }
  int32_t Length() const override { return FLength; }
  void SetLength(int32_t AValue) override { FLength = AValue; }
  const String& Value() const override { return FValue; }
  void SetValue(const String& AValue) override { FValue = AValue; }
  std::shared_ptr<IdxToken> Next() const override { return FNext; }
  // A link that would close a cycle raises platform::ArgumentException: a cycle of shared
  // tokens could never be freed.
  void SetNext(std::shared_ptr<IdxToken> AValue) override;

 private:
  uint8_t FKind;
  int32_t FPosition;
  int32_t FLength;
  String FValue;
  std::shared_ptr<IdxToken> FNext;
};

// A thread-safe list of token references.
class TdxTokenList {
 public:
  void Add(std::shared_ptr<IdxToken> AToken);
  void Clear();
  int32_t Count() const;
  // An index outside the list raises platform::ArgumentOutOfRangeException.
  std::shared_ptr<IdxToken> GetItem(int32_t AIndex) const;
  // No token for an empty list.
  std::shared_ptr<IdxToken> First() const;
  std::shared_ptr<IdxToken> Last() const;

 private:
  mutable std::mutex FLock;
  std::vector<std::shared_ptr<IdxToken>> FItems;
};

// One evaluated argument of a field.
class IdxArgument {
 public:
  virtual ~IdxArgument() = default;
  virtual String Value() const = 0;
  virtual int32_t StartPosition() const = 0;
  virtual int32_t Length() const = 0;
};

// The evaluated arguments of a field, shared with the field that holds them.
using TdxArgumentCollection = std::vector<std::shared_ptr<IdxArgument>>;

// An argument read straight from one token.
class TdxArgument : public IdxArgument {
 public:
  explicit TdxArgument(std::shared_ptr<IdxToken> AToken);
  String Value() const override { return FToken->Value(); }
  int32_t StartPosition() const override { return FToken->Position(); }
  int32_t Length() const override { return FToken->Length(); }
  const std::shared_ptr<IdxToken>& Token() const { return FToken; }

 private:
  std::shared_ptr<IdxToken> FToken;
};
