#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// An exception handler for the UI-thread queue that keeps the message of every runtime error.
inline std::function<void(std::exception_ptr)> RecordRuntimeErrors(std::vector<std::string>& AErrors) {
  return [&AErrors](std::exception_ptr AError) {
    try {
      std::rethrow_exception(AError);
    } catch (const std::runtime_error& E) {
      AErrors.push_back(E.what());
    }
  };
}
