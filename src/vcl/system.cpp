// Component ownership.
#include "system.h"

#include <algorithm>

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

}  // namespace vcl
