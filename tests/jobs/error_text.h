// The message of the exception that an action raises, for tests of error texts.
#pragma once

#include <string>

// The message of the exception of type Error that `action` raises; empty when it raises none.
template <class Error, class Action>
std::string error_text(Action action) {
  try {
    action();
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}
