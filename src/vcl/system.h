// Base classes, events and exceptions of the window-toolkit layer; nothing here needs a window.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vcl {

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Binds a handler method of a form: OnClick = bind(this, &TForm1::B_leftClick).
template <class Form, class... Args>
std::function<void(Args...)> bind(Form* form, void (Form::*method)(Args...)) {
  return [form, method](Args... args) { (form->*method)(std::forward<Args>(args)...); };
}

// The toolkit's exception; its text is what the default error report shows.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

class EIniFileException : public Exception {
 public:
  using Exception::Exception;
};

// A file that cannot be opened or read.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

// Owns components: destroying the owner destroys them, the last created first.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }

 private:
  // Controls and the application destroy their components before their own windows.
  friend class TControl;
  friend class TApplication;
  void destroy_components();
  void remove_component(TComponent* component);

  TComponent* owner_;
  std::vector<TComponent*> components_;
};

}  // namespace vcl
