// The single-line edit never holds a line break: a paste keeps the first line of what is pasted,
// the program's SetText the first line of its text.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include <string>
#include <vector>

#include "vcl/stdctrls.h"
#include "vcl_fixture.h"

namespace {

using VclSingleLineEdit = vcl_test::FormTest;

QLineEdit* line_edit(vcl::TEdit* edit) {
  return static_cast<QLineEdit*>(edit->widget());
}

TEST_F(VclSingleLineEdit, PasteKeepsTheFirstLineOfThePastedText) {
  const struct {
    const char* before;
    int cursor;
    const char* pasted;
    const char* after;
  } cases[] = {
      {"", 0, "2\nsped=999", "2"},
      {"15", 1, "2\r\nsped=999\n", "125"},  // the text after the
                                            // cursor stays
      {"15", 2, "\n3", "15"},
      {"7", 1, "0,5\rx\ny", "70,5"},
      {"7", 0, "8", "87"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pasted);
    auto* edit = new vcl::TEdit(form, form);
    edit->SetText(c.before);
    std::vector<std::string> changes;
    edit->OnChange = [&](vcl::TObject*) { changes.push_back(edit->Text()); };
    line_edit(edit)->setCursorPosition(c.cursor);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    line_edit(edit)->paste();  // what the operator's Ctrl+V and the context menu do
    EXPECT_EQ(edit->Text(), c.after);
    EXPECT_EQ(changes, std::vector<std::string>{c.after});
  }
}

TEST_F(VclSingleLineEdit, TextSetByTheProgramKeepsItsFirstLine) {
  auto* edit = new vcl::TEdit(form, form);
  int changes = 0;
  edit->OnChange = [&](vcl::TObject*) { ++changes; };
  edit->SetText("2\nsped=999");
  EXPECT_EQ(edit->Text(), "2");
  edit->SetText("0,5\r\n");
  EXPECT_EQ(edit->Text(), "0,5");
  edit->SetText("0,5\nx");  // cut to the text it had: no change
  EXPECT_EQ(edit->Text(), "0,5");
  EXPECT_EQ(changes, 2);
}

}  // namespace
