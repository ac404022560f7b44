// A progress gauge (0..100 by default) that repaints only when its progress changes.
#pragma once

#include "controls.h"
#include "graphics.h"

namespace vcl {

class TGauge : public TControl {
 public:
  TGauge(TComponent* owner, TWinControl* parent);
  int Progress() const { return progress_; }
  void SetProgress(int progress);
  void SetForeColor(TColor color);
  void SetShowText(bool show);
  TColor ForeColor() const { return fore_color_; }
  bool ShowText() const { return show_text_; }

 private:
  int progress_ = 0;
  TColor fore_color_ = clBlack;
  bool show_text_ = true;
};

}  // namespace vcl
