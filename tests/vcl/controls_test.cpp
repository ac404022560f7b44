// Places and looks of the plain controls.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"
#include "vcl_fixture.h"

namespace {

using VclControls = vcl_test::FormTest;

TEST_F(VclControls, LabelKeepsItsSizeWhateverTheCaption) {
  auto* label = new vcl::TLabel(form, form);
  label->SetBounds(256, 388, 60, 13);
  label->SetCaption(" конечники and a much longer text than fits ");
  EXPECT_EQ(label->Caption(), " конечники and a much longer text than fits ");
  EXPECT_EQ(label->Width(), 60);
  EXPECT_EQ(label->Height(), 13);
}

TEST_F(VclControls, ToolBarPlacesItsControlsLeftToRight) {
  auto* bar = new vcl::TToolBar(form, form, 30, 22);
  EXPECT_EQ(bar->Top(), 0);
  EXPECT_EQ(bar->Width(), form->ClientWidth());
  EXPECT_EQ(bar->Height(), 30);
  int expected_left = 0;
  for (int width : {40, 25, 60}) {
    auto* button = new vcl::TSpeedButton(form, bar);
    button->SetWidth(width);
    bar->Append(button);
    EXPECT_EQ(button->Left(), expected_left);
    EXPECT_EQ(button->Height(), 22);
    EXPECT_EQ(button->Width(), width);
    expected_left += width;
  }
}

TEST_F(VclControls, ScrollRangesAreTheSizeScrolledOver) {
  auto* box = new vcl::TScrollBox(form, form);
  box->SetBounds(0, 0, 200, 150);
  auto* image = new vcl::TImage(form, box, 2000, 2000);
  image->SetBounds(0, 0, 2000, 2000);
  EXPECT_EQ(image->widget()->parentWidget(), box->client());
  box->SetVertRange(1000);
  box->SetHorzRange(400);
  EXPECT_EQ(box->VertRange(), 1000);
  EXPECT_EQ(box->HorzRange(), 400);
  form->Show();
  box->SetVertPosition(300);
  EXPECT_EQ(box->VertPosition(), 300);
}

TEST_F(VclControls, OnlyTheActivePageIsShown) {
  auto* pages = new vcl::TPageControl(form, form);
  pages->SetBounds(0, 4, 300, 190);
  auto* first = new vcl::TTabSheet(form, pages, "Ручное ");
  auto* second = new vcl::TTabSheet(form, pages, "По программе");
  auto* button = new vcl::TButton(form, second);
  form->Show();
  EXPECT_EQ(pages->ActivePageIndex(), 0);
  EXPECT_TRUE(first->widget()->isVisible());
  EXPECT_FALSE(button->widget()->isVisible());
  pages->SetActivePageIndex(1);
  EXPECT_TRUE(button->widget()->isVisible());
  EXPECT_EQ(first->Caption(), "Ручное ");
}

TEST_F(VclControls, GlyphLeavesTheTransparentColourOut) {
  vcl::TBitmap glyph;
  glyph.SetWidth(8);
  glyph.SetHeight(8);
  glyph.Brush.Color = vcl::clRed;
  glyph.FillRect({2, 2, 6, 6});
  auto* button = new vcl::TButton(form, form);
  button->SetCaption("caption");
  button->SetGlyph(glyph, vcl::clWhite);
  EXPECT_EQ(button->Caption(), "caption");
  auto* push_button = static_cast<QPushButton*>(button->widget());
  EXPECT_TRUE(push_button->text().isEmpty());
  const QImage icon = push_button->icon().pixmap(8, 8).toImage();
  EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
  EXPECT_EQ(icon.pixel(3, 3), qRgb(255, 0, 0));
}

TEST_F(VclControls, FixedBorderFormIsCentredWhenShown) {
  form->SetBorderStyle(vcl::TFormBorderStyle::bsSingle);
  form->SetClientSize(402, 451);
  form->CenterOnScreen();
  form->Show();
  QWidget* window = form->widget();
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_EQ(form->ClientWidth(), 402);
  const QPoint screen_centre = QGuiApplication::primaryScreen()->availableGeometry().center();
  EXPECT_LE((window->frameGeometry().center() - screen_centre).manhattanLength(), 2);
}

TEST_F(VclControls, OwnedFormIsCentredOnItsOwner) {
  form->SetBounds(10, 20, 300, 200);
  form->Show();
  auto* pause = new vcl::TForm(form);
  pause->SetClientSize(100, 50);
  pause->CenterOnOwner();
  pause->Show();
  const QPoint offset =
      pause->widget()->frameGeometry().center() - form->widget()->frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 2);
}

}  // namespace
