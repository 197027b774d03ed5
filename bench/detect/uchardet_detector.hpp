// SPDX-License-Identifier: MIT
// uchardet's guess of a value's charset, for the evaluations beside it.
#pragma once

#include <uchardet.h>

#include <string>

class Uchardet {
 public:
  Uchardet() : detector_(uchardet_new()) {}
  ~Uchardet() { uchardet_delete(detector_); }
  Uchardet(const Uchardet&) = delete;
  Uchardet& operator=(const Uchardet&) = delete;

  std::string charset(const std::string& value) {
    uchardet_reset(detector_);
    uchardet_handle_data(detector_, value.data(), value.size());
    uchardet_data_end(detector_);
    return uchardet_get_charset(detector_);
  }

 private:
  uchardet_t detector_;
};
