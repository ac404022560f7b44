// Common controls: page control and pages, status bar, track bar, tool bar.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "controls.h"
#include "graphics.h"

namespace vcl {

class TTabSheet;

class TPageControl : public TWinControl {
 public:
  TPageControl(TComponent* owner, TWinControl* parent);
  int PageCount() const;
  TTabSheet* Page(int index) const;
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);  // from code or by the operator; runs nothing

 private:
  friend class TTabSheet;
  std::vector<TTabSheet*> pages_;
};

class TTabSheet : public TWinControl {
 public:
  // Appends the page to `pages`.
  TTabSheet(TComponent* owner, TPageControl* pages, const std::string& caption);
  std::string Caption() const;
  QWidget* client() const override;
};

enum class TStatusPanelStyle { psText, psOwnerDraw };

class TStatusBar;

struct TStatusPanel {
  int Index = 0;
  int Width = 50;
  TStatusPanelStyle Style = TStatusPanelStyle::psText;
  std::string Text;
};

// A status bar with panels. A panel repaints when its text changes and whenever the window needs
// it; owner-drawn panels are painted by OnDrawPanel on Canvas().
class TStatusBar : public TControl {
 public:
  TStatusBar(TComponent* owner, TWinControl* parent);
  ~TStatusBar() override;

  TStatusPanel& AddPanel(int width, TStatusPanelStyle style, const std::string& text = "");
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  const TStatusPanel& Panel(int index) const { return panels_.at(static_cast<std::size_t>(index)); }
  void SetPanelText(int index, const std::string& text);  // repaints only on a change
  TRect PanelRect(int index) const;

  // The surface that OnDrawPanel paints on; valid only while it runs.
  TCanvas* Canvas();

  std::function<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)> OnDrawPanel;

  // Paints every panel into `target` (the status bar's picture): what the screen shows.
  void PaintTo(TBitmap& target);

 private:
  class Surface;
  std::vector<TStatusPanel> panels_;
  Surface* surface_ = nullptr;
};

// A horizontal track bar with a tick at every position. A change of the position, from code or by
// the operator, runs OnChange.
class TTrackBar : public TControl {
 public:
  TTrackBar(TComponent* owner, TWinControl* parent);
  void SetRange(int min, int max);
  int Min() const;
  int Max() const;
  int Position() const;
  void SetPosition(int position);  // clamped to the range
  TNotifyEvent OnChange;
};

// A tool bar along the top of its parent (aligned alTop); controls placed on it stand left to
// right.
class TToolBar : public TWinControl {
 public:
  TToolBar(TComponent* owner, TWinControl* parent, int height, int button_height);
  // Places `control` (created with this tool bar as parent) after the previous one.
  void Append(TControl* control);

 private:
  int next_left_ = 0;
  int button_height_;
};

}  // namespace vcl
