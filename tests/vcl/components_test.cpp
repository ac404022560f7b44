// Ownership of components and controls.
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

#include "vcl/stdctrls.h"
#include "vcl/system.h"
#include "vcl_fixture.h"

namespace {

// Appends its id to a shared list when it is destroyed, so a test can read the order of
// destruction. The list is held by reference and must outlive every recorder.
class Recorder : public vcl::TComponent {
 public:
  Recorder(vcl::TComponent* owner, std::vector<int>& destroyed, int id)
      : vcl::TComponent(owner), destroyed_(destroyed), id_(id) {}
  ~Recorder() override { destroyed_.push_back(id_); }

 private:
  std::vector<int>& destroyed_;
  int id_;
};

TEST(VclComponent, OwnerDestroysItsComponentsLastCreatedFirst) {
  std::vector<int> destroyed;
  auto* owner = new Recorder(nullptr, destroyed, 0);
  auto* first = new Recorder(owner, destroyed, 1);
  new Recorder(owner, destroyed, 2);
  new Recorder(first, destroyed, 11);
  new Recorder(owner, destroyed, 3);
  // Component 0 records itself, then its own components go from the newest back: 3, 2, 1.
  // Component 11 belongs to 1, so it follows 1 and comes last.
  delete owner;
  // Each destructor body runs before its components go.
  EXPECT_EQ(destroyed, (std::vector<int>{0, 3, 2, 1, 11}));
}

TEST(VclComponent, DeletedComponentLeavesItsOwner) {
  std::vector<int> destroyed;
  auto* owner = new Recorder(nullptr, destroyed, 0);
  auto* child = new Recorder(owner, destroyed, 1);
  new Recorder(owner, destroyed, 2);
  // The child unregisters from its owner as it dies, which leaves only 2 for the owner to destroy.
  delete child;
  delete owner;  // would destroy 1 twice if it had stayed
  EXPECT_EQ(destroyed, (std::vector<int>{1, 0, 2}));
}

TEST(VclControl, DestroyingAControlDestroysItsWidgetAndChildren) {
  vcl::TApplication app;
  vcl::TForm* form = nullptr;
  app.CreateForm(form);
  auto* group = new vcl::TGroupBox(form, form);
  auto* edit = new vcl::TEdit(group, group);
  // A QPointer turns null when Qt deletes its widget, so these can be checked after the controls
  // themselves are gone.
  const QPointer<QWidget> group_widget = group->widget();
  const QPointer<QWidget> edit_widget = edit->widget();
  EXPECT_EQ(edit_widget->parentWidget(), group_widget.data());
  delete group;
  EXPECT_TRUE(group_widget.isNull());
  EXPECT_TRUE(edit_widget.isNull());
}

TEST(VclControl, ChildOfAnotherOwnerOutlivesItsParentsWidgetSafely) {
  vcl::TApplication app;
  vcl::TForm* form = nullptr;
  app.CreateForm(form);
  auto* group = new vcl::TGroupBox(form, form);
  auto* label = new vcl::TLabel(form, group);  // owned by the form, placed on the group
  delete group;
  // The label object survives because the form owns it, but its widget sat inside the group's
  // widget and went with it. The control must notice this and report null.
  EXPECT_EQ(label->widget(), nullptr);
  delete label;
}

}  // namespace
