#pragma once

#include "richedit/model/boxes/Box.h"

// The class of box a formatter step makes: a function that creates an empty box of that class.
// Formatters pass classes around before they have a box, so a prototype object would be waste.
using TdxBoxClass = TdxBox* (*)();

template <typename T>
TdxBox* CreateBoxOfClass() {
  return new T();
}
