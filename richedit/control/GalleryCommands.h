#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/view/Command.h"

// The ribbon's galleries read and apply their values through commands of the formatting
// dialogs, which the control cannot name: those commands derive from these interfaces as well,
// and their library registers their classes here.

// Paper of the selected sections.
class IdxPaperSizeGalleryCommand {
 public:
  virtual ~IdxPaperSizeGalleryCommand() = default;
  // The selected sections' paper kind; Custom (0) when it cannot be read or is custom.
  virtual TdxRichEditPaperKind PaperKind() const = 0;
  // Gives the selected sections the paper of that kind.
  virtual void SetPaperKind(TdxRichEditPaperKind AValue) = 0;
};

// The four page margins of the selected sections, in inches.
struct TdxPageMarginsInInches {
  float Top = 0;
  float Bottom = 0;
  float Left = 0;
  float Right = 0;
  bool operator==(const TdxPageMarginsInInches&) const = default;
};

class IdxPageMarginsGalleryCommand {
 public:
  virtual ~IdxPageMarginsGalleryCommand() = default;
  // Rounded to two decimals; zeros when they cannot be read.
  virtual TdxPageMarginsInInches Margins() const = 0;
  virtual void SetMargins(const TdxPageMarginsInInches& AValue) = 0;
};

// The galleries' commands by role.
enum class TdxGalleryCommandKind : uint8_t { PaperSize, PageMargins, QuickStyles, TableStyles, Count };

class TdxGalleryCommandRegistry {
 public:
  // Registering again replaces the kind's class.
  static void Register(TdxGalleryCommandKind AKind, const TdxCommandClass& AClass);
  static void Unregister(TdxGalleryCommandKind AKind);
  // None when nothing is registered for the kind.
  static const TdxCommandClass* Find(TdxGalleryCommandKind AKind);
};
