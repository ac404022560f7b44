// Names the tests of a table of cases after its rows' `name`.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test_support {

struct CaseName {
  template <class Row>
  std::string operator()(const testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

}  // namespace test_support
