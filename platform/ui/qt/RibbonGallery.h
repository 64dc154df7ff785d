#pragma once

#include <QListWidget>
#include <functional>

#include "platform/core/String.h"

// An item of a gallery group: a caption, a description under it and a hint; the hint carries
// what the click handlers need (a recent document's full path).
struct TdxRibbonGalleryItem {
  String Caption;
  String Description;
  String Hint;
  bool Checked = false;
};

// A list of gallery items, one group, clicked one at a time. Galleries that work as a choice
// (the backstage locations) keep one item checked.
class TdxRibbonGalleryGroup : public QListWidget {
 public:
  explicit TdxRibbonGalleryGroup(QWidget* AParent = nullptr);

  void SetItems(const std::vector<TdxRibbonGalleryItem>& AItems);
  int ItemCount() const { return count(); }
  TdxRibbonGalleryItem Item(int AIndex) const;
  // The checked item of a choice gallery; -1 for none.
  int CheckedIndex() const;
  void SetCheckedIndex(int AIndex);
  void ClickItem(int AIndex);

  std::function<void(int AIndex, const TdxRibbonGalleryItem& AItem)> OnItemClick;
};
