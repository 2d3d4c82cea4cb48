#pragma once

// The add-on files kept byte for byte in tests/core/addon/fixtures/.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace lw::test {

inline std::string addon_fixture(const std::string& name) {
    const std::string here = __FILE__;
    std::ifstream in(here.substr(0, here.rfind('/')) + "/fixtures/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace lw::test
