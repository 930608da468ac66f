#pragma once

// Names each row of a parameterized test by its case's `name` field, so that
// CTest lists "Suite/Test.name" and a failing row says which case it was.
// Use: INSTANTIATE_TEST_SUITE_P(Table, Test, ::testing::ValuesIn(cases), case_name);

#include <gtest/gtest.h>

#include <string>

inline constexpr auto case_name = [](const auto& info) { return std::string(info.param.name); };
