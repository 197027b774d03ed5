// SPDX-License-Identifier: MIT
// Where the engine puts a function's arguments and its result, read once
// from the function's declaration. The functions work in the declared layout
// itself, so the engine hands the bytes over without a conversion of its own.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>

#define FB_UDR_STATUS_TYPE ::Firebird::ThrowStatusWrapper
#include <firebird/UdrCppEngine.h>

#include "functions/sql_functions.hpp"
#include "letters/letter_table.hpp"

namespace quelvar::udr {

using Status = ::Firebird::ThrowStatusWrapper;

// One parameter of a message: its value, its NULL flag and, for a VARCHAR,
// its capacity in bytes.
struct Slot {
  unsigned offset = 0;
  unsigned null_offset = 0;
  unsigned capacity = 0;
};

using sql::max_codes;

// What every function of the module reads its messages with.
struct ReleaseMetadata {
  void operator()(::Firebird::IMessageMetadata* message) const noexcept { message->release(); }
};
using MessageMetadata = std::unique_ptr<::Firebird::IMessageMetadata, ReleaseMetadata>;

// Parameter index of the message as a VARCHAR in NONE or OCTETS (bytes pass
// untouched only through a set without transliteration), or nullopt.
std::optional<Slot> string_slot(Status* status, ::Firebird::IMessageMetadata* message, unsigned index);
// Parameter index as an INTEGER, or nullopt.
std::optional<Slot> integer_slot(Status* status, ::Firebird::IMessageMetadata* message, unsigned index);
bool is_null(const unsigned char* message, const Slot& slot) noexcept;
void set_null(unsigned char* message, const Slot& slot, bool null) noexcept;
// Reports message (a string that outlives the call) as the call's error.
void report_error(Status* status, const char* message) noexcept;

// (text VARCHAR(n) CHARACTER SET NONE [, code INTEGER ...])
//     RETURNS VARCHAR(m) CHARACTER SET NONE, with m >= n.
class Layout {
 public:
  Layout() = default;
  Layout(Status* status, ::Firebird::IRoutineMetadata* metadata, unsigned code_count);

  // A declaration of any other shape is refused when it is created (the
  // engine sets the function up then) and again at each call, never read.
  bool declared_as_expected() const noexcept { return declared_as_expected_; }

  bool text_is_null(const unsigned char* in) const noexcept;
  std::span<const Byte> text(const unsigned char* in) const noexcept;
  // The code argument of that index, nullopt for SQL NULL.
  std::optional<EncodingCode> code(const unsigned char* in, unsigned index) const noexcept;

  std::size_t result_capacity() const noexcept { return result_.capacity; }
  void set_result_null(unsigned char* out) const noexcept;
  // Marks the result as a string of n bytes and gives where they go.
  Byte* result_bytes(unsigned char* out, std::size_t n) const noexcept;

 private:
  Slot text_;
  std::array<Slot, max_codes> codes_{};
  Slot result_;
  bool declared_as_expected_ = false;
};

// Names the shape of declaration the module serves.
void report_unexpected_declaration(Status* status) noexcept;
// The engine's own "string right truncation" (SQLSTATE 22001).
void report_truncation(Status* status) noexcept;

// What every call on a Layout checks first: false where the call is answered
// already, a declaration of another shape reported through status, or a
// NULL text given a NULL result.
bool has_text_to_answer(Status* status, const Layout& layout, const unsigned char* in,
                        unsigned char* out) noexcept;

// The factory of one function, as the UDR headers' own, but its setup
// refuses a declaration Impl cannot serve (Impl::declaration_fits,
// Impl::refuse). The engine sets a function up when the transaction that
// creates or alters it commits, so that commit fails, and when an
// attachment first loads it.
template <typename Impl>
class CheckedFunctionFactory
    : public ::Firebird::IUdrFunctionFactoryImpl<CheckedFunctionFactory<Impl>, Status> {
 public:
  explicit CheckedFunctionFactory(const char* name) {
    ::Firebird::Udr::FactoryRegistration::schedule<::Firebird::IUdrFunctionFactory>(
        name, this, &::Firebird::Udr::regFunctions);
  }

  void dispose() {}  // statically allocated

  void setup(Status* status, ::Firebird::IExternalContext*, ::Firebird::IRoutineMetadata* metadata,
             ::Firebird::IMetadataBuilder*, ::Firebird::IMetadataBuilder*) {
    if (!Impl::declaration_fits(status, metadata)) Impl::refuse(status);
  }

  ::Firebird::IExternalFunction* newItem(Status* status, ::Firebird::IExternalContext* context,
                                         ::Firebird::IRoutineMetadata* metadata) {
    return new Impl(status, context, metadata);
  }
};

}  // namespace quelvar::udr

// FB_UDR_BEGIN_FUNCTION with the checked factory; FB_UDR_END_FUNCTION ends it.
#define QUELVAR_UDR_BEGIN_FUNCTION(name)                                          \
  namespace Func##name {                                                          \
    class Impl;                                                                   \
    static ::quelvar::udr::CheckedFunctionFactory<Impl> factory(#name);           \
    class Impl : public ::Firebird::Udr::Function<Impl, ::quelvar::udr::Status> { \
     public:                                                                      \
      FB__UDR_COMMON_IMPL
