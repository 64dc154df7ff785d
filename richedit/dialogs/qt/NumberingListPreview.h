#pragma once

#include <QImage>
#include <QListWidget>
#include <QSize>
#include <QString>

#include "richedit/model/formatting/NumberingList.h"

// A list's look in the galleries: four lines of numbers (bullets) followed by grey bars where the
// text would be, or "None" in the middle for the no-list item. Painted with QPainter; the
// outline kind shows levels 0, 1 and 2 stepped right, then level 0 again.
QImage PaintNumberingListPreview(const TdxAbstractNumberingList* AList, TdxRichEditNumberingType AType,
                                 int32_t ALevelIndex, QSize ASize, const QString& ANoneText);

// One gallery of the bullets and numbering dialog: "None" first, then one item per list, four to
// a row. The item's data carries its list.
class TdxNumberingListGallery : public QListWidget {
 public:
  TdxNumberingListGallery(QWidget* AParent, TdxRichEditNumberingType AType);

  TdxRichEditNumberingType NumberingType() const { return FType; }
  // Fills the gallery: ANoneList first, then ALists.
  void InitializeControl(TdxAbstractNumberingList* ANoneList,
                         const std::vector<TdxAbstractNumberingList*>& ALists, int32_t ALevelIndex,
                         const QString& ANoneText);
  // None when the selected row is outside the items.
  TdxAbstractNumberingList* SelectedAbstractList() const;
  // Selects the first item whose list equals AList (the same list, or one with equal levels),
  // else nothing.
  void SetSelectedAbstractList(const TdxAbstractNumberingList* AList);
  TdxAbstractNumberingList* ListAt(int32_t ARow) const;

  static QSize ItemSize() { return QSize(120, 120); }

 private:
  TdxRichEditNumberingType FType;
  std::vector<TdxAbstractNumberingList*> FLists;  // not owned; row i holds FLists[i]
};
