// Fonts: sizes in points as the desktop takes them, and the face that forms start with.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>

#include "vcl/graphics.h"
#include "vcl/stdctrls.h"
#include "vcl_fixture.h"

namespace {

constexpr const char* kText = "Передаточное отношение (шагов на мм) X=-150,0025";

int text_width(const vcl::TFont& font) {
  vcl::TBitmap canvas;
  canvas.Font = font;
  return canvas.TextWidth(kText);
}

// At 96 pixels per inch whatever the screen says: 8 points are 11 pixels, 10 are 13, 11 are 15.
TEST(VclFonts, PointsAreTakenAtTheDesktopsPixelsPerInch) {
  const struct {
    int points;
    int pixels;
  } sizes[] = {{8, 11}, {10, 13}, {11, 15}};
  for (const char* face : {"MS Sans Serif", "Tahoma"}) {
    for (const auto& size : sizes) {
      SCOPED_TRACE(testing::Message() << face << " " << size.points);
      for (const bool bold : {false, true}) {
        EXPECT_EQ(text_width({.Name = face, .Size = size.points, .Bold = bold}),
                  text_width({.Name = face, .Height = size.pixels, .Bold = bold}));
      }
      EXPECT_LT(text_width({.Name = face, .Height = size.pixels - 1}),
                text_width({.Name = face, .Size = size.points}));
    }
  }
}

using VclFormFont = vcl_test::FormTest;

// A form and the controls on it show the desktop's default face, as drawn on a canvas, not the
// platform's own default.
TEST_F(VclFormFont, FormsStartWithTheDesktopsDefaultFace) {
  auto* label = new vcl::TLabel(form, form);
  label->SetCaption(kText);
  EXPECT_EQ(form->Font().Name, "MS Sans Serif");
  EXPECT_EQ(form->Font().Height, 11);
  const QFont shown = label->widget()->font();
  EXPECT_EQ(QFontInfo(shown).pixelSize(), 11);
  EXPECT_EQ(QFontMetrics(shown).horizontalAdvance(QString::fromStdString(kText)),
            text_width(vcl::TFont{}));
}

}  // namespace
