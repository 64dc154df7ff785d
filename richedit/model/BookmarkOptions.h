#pragma once

// How the document treats bookmark names.
class TdxBookmarkOptions {
 public:
  // When set, a new bookmark whose name is taken gets the first free "name_N".
  bool AllowNameResolution() const { return FAllowNameResolution; }
  void SetAllowNameResolution(bool AValue) { FAllowNameResolution = AValue; }
  void Reset() { FAllowNameResolution = false; }

 private:
  bool FAllowNameResolution = false;
};
