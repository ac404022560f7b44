// Standard controls: buttons, check boxes, edits, labels, group boxes, combo boxes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls.h"
#include "graphics.h"

namespace vcl {

class TBitmap;

// A push button; with a glyph it shows the picture instead of the caption.
class TButton : public TControl {
 public:
  TButton(TComponent* owner, TWinControl* parent);
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  // The picture; pixels of `transparent` are not drawn.
  void SetGlyph(const TBitmap& glyph, TColor transparent);
  // An operator click: unless the button is disabled or hidden, it takes the focus (when it
  // takes any) and runs OnClick.
  void Click();
  TNotifyEvent OnClick;

 private:
  std::string caption_;  // kept while a glyph is shown instead
  bool has_glyph_ = false;
};

// Picture buttons of the desktop toolkit; here push buttons (SpeedButtons take no focus).
class TSpeedButton : public TButton {
 public:
  TSpeedButton(TComponent* owner, TWinControl* parent);
};
class TBitBtn : public TButton {
 public:
  using TButton::TButton;
};

class TCheckBox : public TControl {
 public:
  TCheckBox(TComponent* owner, TWinControl* parent);
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  bool Checked() const;
  // A change from code runs OnClick, as a click does; setting the same state runs nothing.
  void SetChecked(bool checked);
  // An operator click: toggles and runs OnClick, unless disabled or hidden.
  void Click();
  // A key pressed while the box has the focus, before the box itself handles it (the space bar
  // then toggles it); Key is the key's code (its character's code for a character key).
  std::function<void(TObject* Sender, std::uint16_t& Key)> OnKeyDown;
  TNotifyEvent OnClick;
};

// A single-line edit: its text never holds a line break. A paste keeps the first line of what
// is pasted, and SetText the first line of its text.
class TEdit : public TControl {
 public:
  TEdit(TComponent* owner, TWinControl* parent);
  std::string Text() const;
  void SetText(const std::string& text);
  void SetReadOnly(bool read_only);
  // Operator typing: the text as if typed into the focused edit (key preview runs first).
  void Type(const std::string& text);
  TNotifyEvent OnChange;
};

// A label of fixed size: a new caption repaints it without changing any geometry.
class TLabel : public TControl {
 public:
  TLabel(TComponent* owner, TWinControl* parent);
  std::string Caption() const;
  void SetCaption(const std::string& caption);
};

class TGroupBox : public TWinControl {
 public:
  TGroupBox(TComponent* owner, TWinControl* parent);
  std::string Caption() const;
  void SetCaption(const std::string& caption);
};

enum class TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public TControl {
 public:
  TComboBox(TComponent* owner, TWinControl* parent,
            TComboBoxStyle style = TComboBoxStyle::csDropDown);

  // Items
  void Clear();  // removes all items and empties the text
  void AddItem(const std::string& item);
  int ItemCount() const;
  std::string Item(int index) const;

  std::string Text() const;
  void SetText(const std::string& text);
  // Counts every change of the text, by the program or the operator: a reader that keeps what
  // it made of the text knows by it when to look again.
  std::uint64_t TextChanges() const { return text_changes_; }
  int ItemIndex() const;  // -1 when the text is no item chosen from the list
  // From code: selects the item (its text becomes the box's text); runs no OnChange.
  void SetItemIndex(int index);
  // An operator choice from the list: selects and runs OnChange.
  void Choose(int index);
  TNotifyEvent OnChange;

 private:
  // The box's text, kept as a std::string, and the count of its changes.
  void refresh_text();
  std::string text_;
  std::uint64_t text_changes_ = 0;
};

}  // namespace vcl
