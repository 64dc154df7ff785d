#pragma once

#include <variant>

#include "platform/core/String.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/NotificationOptions.h"
#include "richedit/model/editing/AutoCorrectService.h"

class TdxSimpleDocumentModel;
class TdxSimplePieceTable;

// The editor's auto-correct settings that the providers read.
class TdxAutoCorrectOptions : public TdxRichEditNotificationOptions {
 public:
  // Whether a typed web or e-mail address becomes a hyperlink.
  bool DetectUrls() const { return FDetectUrls; }
  void SetDetectUrls(bool AValue) { SetValue(FDetectUrls, AValue, TdxRichEditOptionsAction::DetectUrls); }

  void Assign(const TdxRichEditNotificationOptions* ASource) override {
    InUpdate([&] {
      if (const auto* source = dynamic_cast<const TdxAutoCorrectOptions*>(ASource))
        SetDetectUrls(source->DetectUrls());
      TdxRichEditNotificationOptions::Assign(ASource);
    });
  }

 protected:
  void DoReset() override { SetDetectUrls(true); }

 private:
  bool FDetectUrls = true;
};

// One source of replacements for the word before the caret; the auto-correct service asks its
// providers in turn.
class IdxAutoCorrectProvider {
 public:
  virtual ~IdxAutoCorrectProvider() = default;
  // A null info when the provider has nothing to replace.
  virtual TdxAutoCorrectInfo CalculateAutoCorrectInfo() = 0;
};

// Replaces the word that a trigger character (a blank, a tab, a paragraph mark) just ended: the
// word runs back from the character before the trigger to the first word delimiter or the start
// of the text, never across a field mark. Subclasses say what delimits a word and what the word
// becomes.
class TdxConditionalWordReplaceAutoCorrectProvider : public IdxAutoCorrectProvider {
 public:
  using TReplacement = std::variant<std::monostate, String, TdxHyperlinkInfo>;

  explicit TdxConditionalWordReplaceAutoCorrectProvider(TdxSimpleDocumentModel* ADocumentModel)
      : FDocumentModel(ADocumentModel) {}

  TdxAutoCorrectInfo CalculateAutoCorrectInfo() override;

  // White space (9 to 13, 32, 133, 160 and the Unicode separators above 255) and 14.
  static bool IsTrigger(Char AChar);
  // A longer word (2 KB of UTF-16 text) is not looked at: no replacement is that long, and the
  // walk back over it would be paid on every key.
  static constexpr int32_t MaxWordLength = 1024;

 protected:
  TdxSimpleDocumentModel* DocumentModel() const { return FDocumentModel; }
  virtual bool IsWordStart(Char AFirstCharacter) { return !IsTriggerCharacter(AFirstCharacter); }
  // Leaves the trigger out and takes the character before it; false when there is none.
  virtual bool FindWordStartCandidate(TdxAutoCorrectInfo& AInfo);
  virtual bool CanProcess(const TdxAutoCorrectInfo&) { return true; }
  // The triggers, Unicode punctuation with the soft hyphen, and the separators.
  virtual bool IsWordDelimiter(Char AChar);
  virtual bool IsTriggerCharacter(Char AChar) { return IsTrigger(AChar); }
  // What the word becomes; empty for nothing.
  virtual TReplacement CalculateReplacement(const TdxAutoCorrectInfo& AInfo) = 0;

  // The record's steps: an info at the caret holding the character before it, and moves of its
  // bounds that keep its text in step.
  TdxAutoCorrectInfo CreateInfo() const;
  bool DecrementStartPosition(TdxAutoCorrectInfo& AInfo) const;
  bool IncrementStartPosition(TdxAutoCorrectInfo& AInfo) const;
  void DecrementEndPosition(TdxAutoCorrectInfo& AInfo) const;

 private:
  TdxSimplePieceTable* PieceTable() const;

  TdxSimpleDocumentModel* FDocumentModel;  // not owned
};

// Turns a typed web or e-mail address into a hyperlink to it ("mailto:" in front of a plain
// e-mail address). Only http, https, ftp and mailto addresses, words that start with "www." or
// "ftp." and plain e-mail addresses become links: a link to another scheme (a file, a share, a
// script) would be followed by a click on what merely looked like an address. Only the triggers end its
// words, so full stops, slashes, colons and at signs stay inside; a word inside an existing field is left
// alone. Off while the options say not to detect addresses.
class TdxUrlAutoCorrectProvider : public TdxConditionalWordReplaceAutoCorrectProvider {
 public:
  // AOptions: not owned; none detects addresses.
  TdxUrlAutoCorrectProvider(TdxSimpleDocumentModel* ADocumentModel, const TdxAutoCorrectOptions* AOptions)
      : TdxConditionalWordReplaceAutoCorrectProvider(ADocumentModel), FOptions(AOptions) {}

  TdxAutoCorrectInfo CalculateAutoCorrectInfo() override;
  // Whether the address names a scheme that may become a link (see above).
  static bool HasLinkableScheme(StringView AWord);

 protected:
  bool CanProcess(const TdxAutoCorrectInfo& AInfo) override;
  bool IsWordDelimiter(Char AChar) override { return IsTriggerCharacter(AChar); }
  TReplacement CalculateReplacement(const TdxAutoCorrectInfo& AInfo) override;

 private:
  const TdxAutoCorrectOptions* FOptions;  // not owned
};
