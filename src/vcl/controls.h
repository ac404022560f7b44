// Controls: a component with a place on a parent, and the containers that hold them.
// Places are left, top, width, height in pixels of the parent's client area.
#pragma once

#include <memory>
#include <string>

#include "graphics.h"
#include "system.h"

class QWidget;

namespace vcl {

class TWinControl;

// Where a control stays when its parent changes size: at its own place (alNone), along the top
// at the parent's full width (alTop), or over the area that the top-aligned controls leave
// (alClient).
enum class TAlign { alNone, alTop, alClient };

class TControl : public TComponent {
 public:
  ~TControl() override;

  void SetBounds(int left, int top, int width, int height);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetWidth(int width);
  void SetHeight(int height);

  // Takes the aligned place at once, and again at every change of the parent's size.
  void SetAlign(TAlign align);
  TAlign Align() const { return align_; }

  bool Visible() const;  // its own flag, whether or not the parent is shown
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  bool Enabled() const;
  void SetEnabled(bool enabled);

  void SetHint(const std::string& hint);  // shown on hover
  void SetColor(TColor color);
  void SetFont(const TFont& font);
  const TFont& Font() const { return font_; }

  bool Focused() const;
  void SetFocus();

  TWinControl* Parent() const { return parent_; }
  QWidget* widget() const { return widget_; }

 protected:
  // `widget` is created by the subclass with the parent's widget as its Qt parent.
  TControl(TComponent* owner, TWinControl* parent, QWidget* widget);

 private:
  TWinControl* parent_;
  QWidget* widget_;
  TFont font_;
  bool visible_ = true;
  TAlign align_ = TAlign::alNone;
};

// A control that holds other controls.
class TWinControl : public TControl {
 public:
  ~TWinControl() override;
  // Widget that children are placed on.
  virtual QWidget* client() const { return widget(); }
  // Gives the aligned children their places in the client area as it is now.
  void Realign();

 protected:
  TWinControl(TComponent* owner, TWinControl* parent, QWidget* widget);

 private:
  friend class TControl;
  class Aligner;
  void align_child(QWidget* child, TAlign align);
  std::unique_ptr<Aligner> aligner_;  // made for the first aligned child
};

// A plain container without a frame (also the base of pages and group boxes).
class TPanel : public TWinControl {
 public:
  TPanel(TComponent* owner, TWinControl* parent);
};

}  // namespace vcl
