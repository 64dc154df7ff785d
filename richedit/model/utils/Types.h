#pragma once

#include <atomic>
#include <cstdint>
#include <exception>

#include "platform/core/FormatSettings.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/Variant.h"

// Float rectangles of the engine's interfaces (the integer ones are in platform/core/Geometry.h).
struct TdxRectF {
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;
  bool operator==(const TdxRectF&) const = default;
};

struct TdxPointF {
  float X = 0;
  float Y = 0;
  bool operator==(const TdxPointF&) const = default;
};

// 32-bit ARGB; 0 (transparent black) means "no colour set".
using TdxAlphaColor = uint32_t;

// A small flag set of border kinds stored in one byte.
struct TdxBorderTypes {
  uint8_t Value = 0;

  constexpr TdxBorderTypes() = default;
  constexpr TdxBorderTypes(uint8_t AValue) : Value(AValue) {}  // implicit, as the flags are bytes
  constexpr TdxBorderTypes operator&(TdxBorderTypes AOther) const {
    return TdxBorderTypes(static_cast<uint8_t>(Value & AOther.Value));
  }
  constexpr bool operator==(const TdxBorderTypes&) const = default;
};

// The shared-object base of layout boxes, view infos, reader states and the like, which several
// owners hold at once. The count is intrusive so that a raw pointer can be shared across
// threads; the last Release destroys the object on whichever thread drops it.
class TdxReferencedObject {
 public:
  TdxReferencedObject() = default;
  // A copy is a new object: nobody holds it yet.
  TdxReferencedObject(const TdxReferencedObject&) : FReferenceCount(0) {}
  TdxReferencedObject& operator=(const TdxReferencedObject&) { return *this; }
  virtual ~TdxReferencedObject() = default;

  int32_t ReferenceCount() const { return FReferenceCount.load(std::memory_order_acquire); }

  static void AddReference(TdxReferencedObject* AObject) {
    if (AObject) AObject->FReferenceCount.fetch_add(1, std::memory_order_relaxed);
  }
  // Drops one reference and never destroys the object, for lists that hand an item out or hold
  // items without owning them.
  static void ReleaseWithoutFree(TdxReferencedObject* AObject) {
    if (AObject) AObject->FReferenceCount.fetch_sub(1, std::memory_order_acq_rel);
  }
  // Drops one reference; the last one clears AObject before the object is destroyed, so that a
  // destructor reaching back through the variable finds it empty.
  template <typename T>
  static void Release(T*& AObject) {
    if (!AObject) return;
    TdxReferencedObject* object = AObject;
    if (object->FReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      AObject = nullptr;
      delete object;
    }
  }

 private:
  std::atomic<int32_t> FReferenceCount{0};
};

// Event arguments. Receivers must accept a missing argument object (Empty()).
class TdxEventArgs {
 public:
  virtual ~TdxEventArgs() = default;
  static TdxEventArgs* Empty() { return nullptr; }
};

class TdxCancelEventArgs : public TdxEventArgs {
 public:
  explicit TdxCancelEventArgs(bool ACancel = false) : FCancel(ACancel) {}
  bool Cancel() const { return FCancel; }
  void SetCancel(bool AValue) { FCancel = AValue; }

 private:
  bool FCancel;
};

class TdxBeginNextSectionFormattingEventArgs : public TdxEventArgs {
 public:
  explicit TdxBeginNextSectionFormattingEventArgs(int32_t ASectionIndex) : FSectionIndex(ASectionIndex) {}
  int32_t SectionIndex() const { return FSectionIndex; }

 private:
  int32_t FSectionIndex;
};

class TdxRichEditInvalidFormatExceptionEventArgs : public TdxEventArgs {
 public:
  explicit TdxRichEditInvalidFormatExceptionEventArgs(const std::exception* E) : FException(E) {}
  const std::exception* Exception() const { return FException; }

 private:
  const std::exception* FException;  // not owned
};

class TdxRichEditUnhandledExceptionEventArgs : public TdxEventArgs {
 public:
  explicit TdxRichEditUnhandledExceptionEventArgs(const std::exception* E) : FException(E) {}
  const std::exception* Exception() const { return FException; }
  bool Handled() const { return FHandled; }
  void SetHandled(bool AValue) { FHandled = AValue; }

 private:
  const std::exception* FException;  // not owned
  bool FHandled = false;
};

class TdxOptionChangedEventArgs : public TdxEventArgs {};

// Helpers on dynamically typed values, used by field calculation, document variables and the
// writers.
bool ValueIsDateTime(const platform::Variant& AValue);
bool ValueIsFloat(const platform::Variant& AValue);  // dates are floats too
bool ValueIsString(const platform::Variant& AValue);
// Integers as they are, text with the user's default format settings (the value came from what
// the user typed or a field), anything else through the value's own conversion. Raises
// platform::ConvertException for text that is no number.
double ValueToDouble(const platform::Variant& AValue);

// The shortest text that reads back as the same single-precision value ("0.1", not the
// 15 digits of its double), in the float-to-text form of platform::FloatToStr.
String SingleToStr(float AValue, const platform::FormatSettings& ASettings);
