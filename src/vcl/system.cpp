// Component ownership and the dispatching of event handlers.
#include "system.h"

#include <algorithm>
#include <cstdio>

#include "dialogs.h"
#include "forms.h"

namespace vcl {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_ != nullptr) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  destroy_components();
  if (owner_ != nullptr) owner_->remove_component(this);
}

void TComponent::destroy_components() {
  // Each component removes itself from components_ as it goes.
  while (!components_.empty()) delete components_.back();
}

void TComponent::remove_component(TComponent* component) {
  auto found = std::find(components_.rbegin(), components_.rend(), component);
  if (found != components_.rend()) components_.erase(std::next(found).base());
}

namespace {

void report(const std::exception& error) {
  try {
    if (Application != nullptr) {
      Application->ShowException(error);
    } else {
      Dialogs().message_box(error.what(), "", MB_OK | MB_ICONERROR);
    }
  } catch (...) {
    // The report itself failed: there is nobody left to tell but the console.
    std::fprintf(stderr, "%s\n", error.what());
  }
}

}  // namespace

void dispatch(const std::function<void()>& handler) {
  if (!handler) return;
  try {
    handler();
  } catch (const std::exception& error) {
    report(error);
  } catch (...) {
    report(Exception("Unknown exception"));
  }
}

}  // namespace vcl
