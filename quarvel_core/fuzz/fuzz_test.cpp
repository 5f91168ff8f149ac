#include "fuzz/harness.h"

#include <gtest/gtest.h>

namespace quarvel::fuzz {
namespace {

// A fixed, small run of the harness over the built-in corpus: the same
// inputs every time, small enough to be quick. Deeper and longer runs are
// quarvel_fuzz's.
TEST(Fuzz, MutatedInputsExpandOrFailCleanly) {
  const std::vector<std::string> corpus(std::begin(kBuiltinSeeds), std::end(kBuiltinSeeds));
  for (uint64_t i = 0; i < 300; ++i) {
    const Input in = make_input(corpus, 1, i, 8000);
    const std::string fault = run_input(in);
    EXPECT_EQ(fault, "") << "input " << i << ":\n" << describe(in).substr(0, 2000);
  }
}

}  // namespace
}  // namespace quarvel::fuzz
