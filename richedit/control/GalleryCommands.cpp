#include "richedit/control/GalleryCommands.h"

#include <array>
#include <optional>

namespace {

std::array<std::optional<TdxCommandClass>, static_cast<size_t>(TdxGalleryCommandKind::Count)>&
GalleryClasses() {
  static std::array<std::optional<TdxCommandClass>, static_cast<size_t>(TdxGalleryCommandKind::Count)>
      classes;
  return classes;
}

}  // namespace

void TdxGalleryCommandRegistry::Register(TdxGalleryCommandKind AKind, const TdxCommandClass& AClass) {
  if (AKind >= TdxGalleryCommandKind::Count) return;
  GalleryClasses()[static_cast<size_t>(AKind)] = AClass;
}

void TdxGalleryCommandRegistry::Unregister(TdxGalleryCommandKind AKind) {
  if (AKind >= TdxGalleryCommandKind::Count) return;
  GalleryClasses()[static_cast<size_t>(AKind)].reset();
}

const TdxCommandClass* TdxGalleryCommandRegistry::Find(TdxGalleryCommandKind AKind) {
  if (AKind >= TdxGalleryCommandKind::Count) return nullptr;
  const auto& entry = GalleryClasses()[static_cast<size_t>(AKind)];
  return entry ? &*entry : nullptr;
}
