// Page control and pages, track bar and tool bar.
#include "comctrls.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>

#include <algorithm>

#include "qt_glue.h"

namespace vcl {

namespace {

// The cast holds because the TPageControl constructor hands its base a QTabWidget and nothing
// else.
QTabWidget* tabs_of(const TPageControl* pages) {
  return static_cast<QTabWidget*>(pages->widget());
}
QSlider* slider_of(const TTrackBar* bar) {
  return static_cast<QSlider*>(bar->widget());
}

}  // namespace

TPageControl::TPageControl(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, parent, new QTabWidget(client_of(parent))) {}

int TPageControl::PageCount() const {
  return static_cast<int>(pages_.size());
}
// An index outside the pages throws std::out_of_range; a negative one turns into a huge size_t and
// throws too.
TTabSheet* TPageControl::Page(int index) const {
  return pages_.at(static_cast<std::size_t>(index));
}
// Qt answers -1 while there are no pages, which Page() would reject.
int TPageControl::ActivePageIndex() const {
  return tabs_of(this)->currentIndex();
}
void TPageControl::SetActivePageIndex(int index) {
  tabs_of(this)->setCurrentIndex(index);
}

// The page's widget is the tab's page, where its children stand at absolute places.
TTabSheet::TTabSheet(TComponent* owner, TPageControl* pages, const std::string& caption)
    : TWinControl(owner, pages, new QWidget(tabs_of(pages))) {
  // The tab and the pages_ entry are both appended here, so one index names the same page in
  // ActivePageIndex() and in Page().
  tabs_of(pages)->addTab(widget(), to_qstring(caption));
  pages->pages_.push_back(this);
}

std::string TTabSheet::Caption() const {
  // The caption is kept only in the tab, which is found through the page's widget. Parent() is a
  // TPageControl because the constructor accepts no other parent.
  const auto* tabs = tabs_of(static_cast<const TPageControl*>(Parent()));
  return to_std(tabs->tabText(tabs->indexOf(widget())));
}

QWidget* TTabSheet::client() const {
  return widget();
}

TTrackBar::TTrackBar(TComponent* owner, TWinControl* parent)
    : TControl(owner, parent, new QSlider(Qt::Horizontal, client_of(parent))) {
  QSlider* slider = slider_of(this);
  slider->setRange(0, 10);  // the desktop's defaults: this range, a tick at every position
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  // Reports the operator's moves. They arrive from Qt's event handling, so OnChange runs inside
  // dispatch, which reports an exception instead of letting it pass through Qt.
  QObject::connect(slider, &QSlider::valueChanged, widget(), [this] {
    dispatch([this] {
      if (OnChange) OnChange(this);
    });
  });
}

void TTrackBar::SetRange(int min, int max) {
  const int old_position = Position();
  {
    // With the slider's signal blocked, OnChange runs once, from the line below, and its
    // exceptions reach the caller. Position 8 with a new range 0..5 becomes 5 and runs OnChange;
    // with 0..20 it stays 8 and runs nothing.
    const QSignalBlocker blocker(widget());
    slider_of(this)->setRange(min, max);
  }
  if (Position() != old_position && OnChange) OnChange(this);
}

int TTrackBar::Min() const {
  return slider_of(this)->minimum();
}
int TTrackBar::Max() const {
  return slider_of(this)->maximum();
}
int TTrackBar::Position() const {
  return slider_of(this)->value();
}

void TTrackBar::SetPosition(int position) {
  // In the range 0..10 a request for 15 becomes 10, and runs nothing if the bar already stands
  // there. The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires.
  position = std::clamp(position, Min(), std::max(Min(), Max()));
  if (position == Position()) return;
  {
    const QSignalBlocker blocker(widget());
    slider_of(this)->setValue(position);
  }
  if (OnChange) OnChange(this);
}

TToolBar::TToolBar(TComponent* owner, TWinControl* parent, int height, int button_height)
    : TWinControl(owner, parent, new QWidget(client_of(parent))), button_height_(button_height) {
  // The height must come first: an alTop control keeps its own height when it is placed, and
  // SetHeight does not realign the parent.
  SetHeight(height);
  SetAlign(TAlign::alTop);
}

void TToolBar::Append(TControl* control) {
  // Centres the row: height 30 with buttons of 22 gives top 4, and buttons taller than the bar
  // start at 0. Widths 23 and 50 put the controls at left 0 and 23; a width changed later does not
  // move those already placed.
  const int top = std::max(0, (Height() - button_height_) / 2);
  control->SetBounds(next_left_, top, control->Width(), button_height_);
  next_left_ += control->Width();
}

}  // namespace vcl
