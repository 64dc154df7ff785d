#pragma once

#include <QImage>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "richedit/control/GalleryCommands.h"
#include "richedit/control/qt/RichEditControlAction.h"

// The items of a ribbon gallery as the actions fill and read them; the program's gallery widget
// shows them (caption, description, picture) and hands a picked item's value back.
class TdxCustomGalleryItem {
 public:
  String Caption;
  String Description;
  // A name in the icon library ("Pages\\PaperKind_A4.png"), or a picture drawn for the item.
  String ImageName;
  QImage Glyph;
  int32_t Tag = 0;
  platform::Variant Value;
};

// A group of items: a QObject, so that an action's link to it clears when it is destroyed.
// Adding and deleting items inside an update bracket tells the gallery once, at its end.
class TdxCustomGalleryGroup : public QObject {
 public:
  explicit TdxCustomGalleryGroup(QObject* AParent = nullptr) : QObject(AParent) {}

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxCustomGalleryItem& Items(int32_t AIndex) const { return *FItems.at(static_cast<size_t>(AIndex)); }
  TdxCustomGalleryItem& Add();
  void Delete(int32_t AIndex);
  void Clear();

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  bool IsUpdating() const { return FUpdateCount > 0; }
  // Item changes announced so far: one per change outside a bracket, one per bracket that
  // changed something.
  int32_t ChangeCount() const { return FChangeCount; }

 private:
  void Changed();

  std::vector<std::unique_ptr<TdxCustomGalleryItem>> FItems;
  int32_t FUpdateCount = 0;
  bool FChangedInUpdate = false;
  int32_t FChangeCount = 0;
};

// The groups of one gallery; it owns them.
class TdxCustomGalleryGroups : public QObject {
 public:
  explicit TdxCustomGalleryGroups(QObject* AParent = nullptr) : QObject(AParent) {}
  int32_t Count() const { return static_cast<int32_t>(FGroups.size()); }
  TdxCustomGalleryGroup& Items(int32_t AIndex) const { return *FGroups.at(static_cast<size_t>(AIndex)); }
  TdxCustomGalleryGroup& Add();
  void Delete(int32_t AIndex);

 private:
  std::vector<std::unique_ptr<TdxCustomGalleryGroup>> FGroups;
};

// What a gallery offers an action to fill: its groups container (none when it has none) and an
// add-item operation. (Named apart from the spreadsheet's gallery interfaces of platform/ui, whose
// operations differ: a program links both.)
class IdxRichEditActionGalleryInfo {
 public:
  virtual ~IdxRichEditActionGalleryInfo() = default;
  virtual TdxCustomGalleryGroups* Groups() = 0;
  virtual TdxCustomGalleryItem* AddItem(const String& ACaption, const String& ADescription,
                                        const String& AImageName, const platform::Variant& AValue) = 0;
};

// The usual gallery info: items go into the last group of the groups.
class TdxActionGalleryInfo : public IdxRichEditActionGalleryInfo {
 public:
  explicit TdxActionGalleryInfo(TdxCustomGalleryGroups* AGroups) : FGroups(AGroups) {}
  TdxCustomGalleryGroups* Groups() override { return FGroups; }
  TdxCustomGalleryItem* AddItem(const String& ACaption, const String& ADescription, const String& AImageName,
                                const platform::Variant& AValue) override;

 private:
  TdxCustomGalleryGroups* FGroups;  // not owned
};

// How the gallery widget talks to its action: the value of the item standing for the document's
// state (Null for none), applying a picked item's value, and filling the gallery.
class IdxRichEditActionGalleryClient {
 public:
  virtual ~IdxRichEditActionGalleryClient() = default;
  virtual platform::Variant GetGalleryValue() = 0;
  virtual void SetGalleryValue(const platform::Variant& AValue) = 0;
  virtual void FillGallery(IdxRichEditActionGalleryInfo& AInfo) = 0;
};

// A ribbon action that also drives a gallery. Galleries whose command serves every read and
// write keep one command for the bound control.
class TdxRichEditControlCustomGalleryAction : public TdxRichEditControlAction,
                                              public IdxRichEditActionGalleryClient {
 public:
  TdxRichEditControlCustomGalleryAction(TdxGalleryCommandKind AKind, QObject* AOwner);
  ~TdxRichEditControlCustomGalleryAction() override;

  const TdxCommandClass* GetCommandClass() const override;
  // A control other than the bound one gets a kept command of its own.
  void UpdateTarget(QObject* ATarget) override;
  void LocalizationChanged() override;

  TdxCustomGalleryGroup* GalleryGroup() const { return FGalleryGroup.data(); }
  void SetGalleryGroup(TdxCustomGalleryGroup* AValue) { FGalleryGroup = AValue; }
  // The stored link: the group's name, and the link made again from a name by looking among the
  // components of the action's owners.
  QString GalleryGroupName() const;
  void SetGalleryGroupName(const QString& AName);
  TdxCustomGalleryGroup* FindGalleryGroup(const QString& AName) const;
  static TdxCustomGalleryItem* FindGalleryItem(TdxCustomGalleryGroup* AGroup,
                                               const platform::Variant& AValue);

  TdxControlCommand* KeptCommand() const { return FCommand.get(); }

 protected:
  virtual void CreateKeptCommand();
  virtual void FreeKeptCommand();
  virtual void RefreshItemTexts() {}
  void ControlChanged() override;
  // Adds a group to the info's container and links it; without a container the link is cleared.
  void AddAndLinkGroup(IdxRichEditActionGalleryInfo& AInfo);

  std::unique_ptr<TdxControlCommand> FCommand;
  QPointer<TdxCustomGalleryGroup> FGalleryGroup;

 private:
  TdxGalleryCommandKind FKind;
  QMetaObject::Connection FControlDestroyed;
};

// The paper-size gallery: one item per paper kind, with its size in the user's unit.
class TdxRichEditControlPaperSizeGallery : public TdxRichEditControlCustomGalleryAction {
 public:
  explicit TdxRichEditControlPaperSizeGallery(QObject* AOwner = nullptr);

  platform::Variant GetGalleryValue() override;
  void SetGalleryValue(const platform::Variant& AValue) override;
  void FillGallery(IdxRichEditActionGalleryInfo& AInfo) override;
  void AssignFrom(const TdxRichEditControlPaperSizeGallery& ASource) {
    SetGalleryGroup(ASource.GalleryGroup());
  }

  // The locale whose measurement system and decimal separator the sizes use; the system's by
  // default.
  const QLocale& Locale() const { return FLocale; }
  void SetLocale(const QLocale& AValue) { FLocale = AValue; }

  // The kinds offered, in their order.
  static const std::vector<TdxRichEditPaperKind>& PaperKinds();
  static String PaperKindCaption(TdxRichEditPaperKind AKind);
  static String PaperKindImageName(TdxRichEditPaperKind AKind);
  // "210,00 мм x 297,00 мм", "8.50 in x 11.00 in".
  static String PaperSizeDescription(TdxRichEditPaperKind AKind, const QLocale& ALocale);

 protected:
  void RefreshItemTexts() override;

 private:
  QLocale FLocale;
};

// The page-margins gallery: four presets.
class TdxRichEditControlPageMarginsGallery : public TdxRichEditControlCustomGalleryAction {
 public:
  explicit TdxRichEditControlPageMarginsGallery(QObject* AOwner = nullptr);

  platform::Variant GetGalleryValue() override;
  void SetGalleryValue(const platform::Variant& AValue) override;
  void FillGallery(IdxRichEditActionGalleryInfo& AInfo) override;
  void AssignFrom(const TdxRichEditControlPageMarginsGallery& ASource) {
    SetGalleryGroup(ASource.GalleryGroup());
  }

  // The presets by value 0 to 3: Normal, Narrow, Moderate, Wide.
  static const TdxPageMarginsInInches& Preset(int32_t AValue);
  static String PresetCaption(int32_t AValue);
  static String PresetImageName(int32_t AValue);
  // Top and bottom on the first line, left and right on the second, in inches, with the process's
  // format settings.
  static String PresetDescription(int32_t AValue);

 protected:
  void RefreshItemTexts() override;
};
