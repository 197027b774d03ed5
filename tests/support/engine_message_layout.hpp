// SPDX-License-Identifier: MIT
// Where the engine puts each value of a message and its NULL flag, as
// fb_utils::sqlTypeToDsc does: each value at its type's alignment, then its
// NULL flag (a SHORT) at the next even offset. Shared by the test host and
// the fuzzer, which both hand the module messages laid out the engine's way.
#pragma once

#include <firebird/Interface.h>

#include <vector>

namespace quelvar::test {

inline unsigned align_up(unsigned offset, unsigned alignment) {
  return alignment ? (offset + alignment - 1) / alignment * alignment : offset;
}

// FIELD has type (the nullable bit allowed), length (a VARCHAR's without its
// length word), offset and null_offset; returns the message's length.
template <typename Field>
unsigned lay_out_message(std::vector<Field>& fields) {
  unsigned offset = 0;
  for (Field& field : fields) {
    unsigned length = field.length, alignment = 0;
    switch (field.type & ~1u) {
      case SQL_VARYING:
        length += sizeof(ISC_USHORT);
        alignment = sizeof(ISC_USHORT);
        break;
      case SQL_SHORT:
        alignment = sizeof(ISC_SHORT);
        break;
      case SQL_LONG:
      case SQL_BLOB:  // an ISC_QUAD: two ISC_LONGs
        alignment = sizeof(ISC_LONG);
        break;
      case SQL_INT64:
        alignment = sizeof(ISC_INT64);
        break;
    }
    offset = align_up(offset, alignment);
    field.offset = offset;
    offset = align_up(offset + length, sizeof(ISC_SHORT));
    field.null_offset = offset;
    offset += sizeof(ISC_SHORT);
  }
  return offset;
}

}  // namespace quelvar::test
