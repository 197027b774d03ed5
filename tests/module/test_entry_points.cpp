// SPDX-License-Identifier: MIT
// The built module, called through its exports, against the shared call
// table and the reference model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "entry_point_cases.hpp"
#include "fake_ib_util.hpp"
#include "hex.hpp"
#include "module.hpp"
#include "reference_model.hpp"

namespace {

using quelvar::cases::all_functions;
using quelvar::cases::from_hex;
using quelvar::cases::Function;
using quelvar::cases::to_hex;

const char* name_of(Function function) { return quelvar::cases::function_names[static_cast<int>(function)]; }

// Starts at 1, since the module takes C strings and a NUL would end the input; that leaves 255
// bytes.
std::string all_bytes() {
  std::string bytes;
  for (int c = 1; c < 256; ++c) bytes.push_back(static_cast<char>(c));
  return bytes;
}

// The fake allocator's list and pending failures outlive a test, so they are cleared before each
// one.
class EntryPoints : public ::testing::Test {
 protected:
  void SetUp() override { fake_ib_util::reset(); }
};

TEST_F(EntryPoints, GiveTheListedBytesAndWriteBackOnlyNormalisedCodes) {
  for (const auto& c : quelvar::cases::calls) {
    // Each table entry needs an empty list, because the check below expects exactly one request.
    fake_ib_util::reset();
    const std::string input = from_hex(c.input);
    std::int32_t code1 = c.code1, code2 = c.code2;
    const auto result = module::call(c.function, input.c_str(), &code1, &code2);
    const std::string where = std::string(name_of(c.function)) + "(" + c.input + ", " +
                              std::to_string(c.code1) + ", " + std::to_string(c.code2) + ")";
    ASSERT_TRUE(result.has_value()) << where;
    // Decoding and encoding the expected text again puts both sides in the same hex spelling.
    EXPECT_EQ(to_hex(*result), to_hex(from_hex(c.expected))) << where;
    EXPECT_EQ(code1, c.code1_after) << where;
    EXPECT_EQ(code2, c.code2_after) << where;
    // One allocation for each call, of the input's length and its terminator: the result is as
    // long as the input.
    EXPECT_EQ(fake_ib_util::requests(), std::vector<long>{static_cast<long>(input.size() + 1)}) << where;
  }
}

// The codes are still written back when there is no text to convert, so the null check must not
// cut that step short.
TEST_F(EntryPoints, NullStringGivesNullAllocatesNothingAndNormalisesFirst) {
  for (const auto& c : quelvar::cases::null_calls) {
    fake_ib_util::reset();
    std::int32_t code1 = c.code1, code2 = c.code2;
    const std::string where = std::string(name_of(c.function)) + "(NULL, " + std::to_string(c.code1) + ")";
    EXPECT_EQ(module::call_raw(c.function, nullptr, &code1, &code2), nullptr) << where;
    EXPECT_EQ(code1, c.code1_after) << where;
    EXPECT_EQ(code2, c.code2_after) << where;
    EXPECT_TRUE(fake_ib_util::requests().empty()) << where;
  }
}

// Every byte but NUL, through every function and every kind of code, against
// the model; the block is exactly length + 1 with its only NUL at the end.
TEST_F(EntryPoints, EveryByteThroughEveryFunctionAndCodeMatchesTheModel) {
  const std::string input = all_bytes();
  // Codes 1 to 8 name rows; the other five values are out of range, with both ends of the integer
  // type among them.
  const std::vector<std::int32_t> codes = {quelvar::cases::int_min, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                           quelvar::cases::int_max};
  for (Function function : all_functions) {
    for (std::int32_t code1 : codes) {
      for (std::int32_t code2 : codes) {
        const int arity = quelvar::cases::code_arity[static_cast<int>(function)];
        // A code the function does not take is tried only as 0, to avoid repeating the same call.
        // That leaves one run for arity 0, 13 for arity 1 and 169 for arity 2.
        if ((arity < 2 && code2 != 0) || (arity < 1 && code1 != 0)) continue;
        fake_ib_util::reset();
        std::int32_t c1 = code1, c2 = code2;
        const std::string copy = input;
        // The raw block is needed here, since module::call stops at the first NUL and would hide
        // where it lies.
        char* block = module::call_raw(function, copy.c_str(), &c1, &c2);
        const auto want = model::expected(function, input, code1, code2);
        const std::string where =
            std::string(name_of(function)) + " codes " + std::to_string(code1) + ", " + std::to_string(code2);
        ASSERT_NE(block, nullptr) << where;
        // The first NUL among the 256 bytes must be at index 255. An earlier one would mean a
        // letter was lost, and none at all a missing terminator.
        EXPECT_EQ(std::memchr(block, 0, input.size() + 1), block + input.size()) << where;
        EXPECT_EQ(to_hex(std::string(block)), to_hex(want.bytes)) << where;
        std::free(block);
        EXPECT_EQ(copy, input) << where << ": input changed";
        // Only the first code may be written back, and only by a function that takes one; the
        // second must keep its value even when out of range.
        EXPECT_EQ(c1, arity >= 1 ? want.code1_after : code1) << where;
        EXPECT_EQ(c2, code2) << where;
        // 255 input bytes and the terminator.
        EXPECT_EQ(fake_ib_util::requests(), std::vector<long>{256}) << where;
      }
    }
  }
}

TEST_F(EntryPoints, MebibyteStringsComeBackWhole) {
  std::string input;
  while (input.size() < (1u << 20)) input += all_bytes();
  // The loop overshoots, as 255 does not divide 1,048,576: 4113 copies make 1,048,815 bytes, and
  // this cuts off the last 239.
  input.resize(1u << 20);
  for (Function function : all_functions) {
    fake_ib_util::reset();
    const auto result = module::call(function, input, 6, 4);
    ASSERT_TRUE(result.has_value()) << name_of(function);
    // Compared as a plain truth value, so that a failure does not print two strings of a mebibyte
    // each.
    EXPECT_TRUE(*result == model::expected(function, input, 6, 4).bytes) << name_of(function);
    EXPECT_EQ(fake_ib_util::requests(), std::vector<long>{(1 << 20) + 1}) << name_of(function);
  }
}

TEST_F(EntryPoints, AllocatorFailureGivesNullAndTheNextCallWorks) {
  const std::string input = from_hex("9E 6C 75 9D");
  for (Function function : all_functions) {
    fake_ib_util::reset();
    fake_ib_util::fail_next(1);
    std::int32_t code1 = 4, code2 = 6;
    EXPECT_EQ(module::call_raw(function, input.c_str(), &code1, &code2), nullptr) << name_of(function);
    // Four bytes and the terminator, asked for once: the module does not try again after a
    // refusal.
    EXPECT_EQ(fake_ib_util::requests(), std::vector<long>{5}) << name_of(function);
    // The single planned failure is used up by now, so this call gets its memory.
    EXPECT_TRUE(module::call(function, input, 4, 6).has_value()) << name_of(function);
  }
}

// A NULL code address lies outside what the engine sends: it counts as an
// out-of-range code (plain row), nothing is stored, nothing crashes.
TEST_F(EntryPoints, NullCodeAddressCountsAsThePlainRow) {
  const std::string word = from_hex("9E 6C 75 9D 6F 75 E8 6B FD E1");
  std::int32_t cp852 = 6, win1250 = 4;
  // The pointers go to the module and the model codes to the model. The model takes no addresses,
  // so code 8, the plain row, is passed where the module gets a null pointer.
  struct Case {
    Function function;
    std::int32_t* code1;
    std::int32_t* code2;
    std::int32_t model_code1;
    std::int32_t model_code2;
  };
  const Case cases[] = {
      {Function::convert, nullptr, &cp852, 8, 6},        {Function::convert, &win1250, nullptr, 4, 8},
      {Function::convert, nullptr, nullptr, 8, 8},       {Function::upper_def, nullptr, nullptr, 8, 0},
      {Function::out_upper_def, nullptr, nullptr, 8, 0}, {Function::out_def, nullptr, nullptr, 8, 0},
  };
  for (const auto& c : cases) {
    const auto result = module::call(c.function, word.c_str(), c.code1, c.code2);
    ASSERT_TRUE(result.has_value()) << name_of(c.function);
    EXPECT_EQ(to_hex(*result), to_hex(model::expected(c.function, word, c.model_code1, c.model_code2).bytes))
        << name_of(c.function);
    // A null string together with null code addresses must also end in NULL.
    EXPECT_EQ(module::call_raw(c.function, nullptr, c.code1, c.code2), nullptr) << name_of(c.function);
  }
  // The two variables are shared by several cases, so these checks cover all the calls above: a
  // valid code is never rewritten.
  EXPECT_EQ(cp852, 6);
  EXPECT_EQ(win1250, 4);
}

// The form without a code must act as code 4. The upper-casing pairs are also tried with 3,
// because rows 2 and 3 of the letter table hold the same bytes. Plain output must equal converting
// from code 4 to code 8.
TEST_F(EntryPoints, FunctionsWithoutCodeAgreeWithTheirDefaultCodeForms) {
  const std::string input = all_bytes();
  EXPECT_EQ(module::call(Function::out, input), module::call(Function::out_def, input, 4));
  EXPECT_EQ(module::call(Function::out, input), module::call(Function::convert, input, 4, 8));
  EXPECT_EQ(module::call(Function::upper, input), module::call(Function::upper_def, input, 4));
  EXPECT_EQ(module::call(Function::upper, input), module::call(Function::upper_def, input, 3));
  EXPECT_EQ(module::call(Function::out_upper, input), module::call(Function::out_upper_def, input, 4));
  EXPECT_EQ(module::call(Function::out_upper, input), module::call(Function::out_upper_def, input, 3));
}

}  // namespace
