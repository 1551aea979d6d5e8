#ifndef PELKOR_TESTING_KEPT_FUZZ_INPUTS_H_
#define PELKOR_TESTING_KEPT_FUZZ_INPUTS_H_

#include <filesystem>
#include <string>
#include <vector>

// The inputs kept under testing/fuzz_regressions/`folder` for one fuzz target, in name order.
// Each must be named, with the reason it is kept, in that folder's README.md: an input nobody can
// explain cannot be judged when it starts to fail. A missing reason or an empty folder fails the
// calling test.
std::vector<std::filesystem::path> kept_fuzz_inputs(const std::string& folder);

#endif  // PELKOR_TESTING_KEPT_FUZZ_INPUTS_H_
