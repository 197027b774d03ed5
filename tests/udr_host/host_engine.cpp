// SPDX-License-Identifier: MIT
#include "host_engine.hpp"

#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "engine_message_layout.hpp"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace udr_host {

namespace {

// Plays the engine's part in a UDR call, from loading the shared library to reading the result out
// of a message buffer. Module loads the library and lets it fill the plugin's function map, so a
// Routine is built after the Module and destroyed before it. Routine::setup hands the factory
// builders that note any change of shape, and Routine::execute passes raw buffers filled by
// input_message and read back by output_text or output_integer. Errors come back through a
// HostStatus as isql-like text, while breaches of the host's own expectations go to fail(), which
// adds to this process-wide count.
int failure_count = 0;

// ---- Status -------------------------------------------------------------

// A status that keeps its own copy of the strings an error names, as the
// engine's does.
class HostStatus final : public IStatusImpl<HostStatus, HostStatusType> {
 public:
  // Even an unset status needs its three-element vector, because holds_any reads the first two
  // elements without checking the size.
  HostStatus() { init(); }

  void dispose() override { delete this; }
  void init() override {
    set(errors_, strings_, nullptr);
    set(warnings_, warning_strings_, nullptr);
  }
  unsigned getState() const override {
    return (holds_any(errors_) ? STATE_ERRORS : 0) | (holds_any(warnings_) ? STATE_WARNINGS : 0);
  }
  void setErrors2(unsigned length, const intptr_t* value) override { set(errors_, strings_, value, length); }
  void setWarnings2(unsigned length, const intptr_t* value) override {
    set(warnings_, warning_strings_, value, length);
  }
  void setErrors(const intptr_t* value) override { set(errors_, strings_, value); }
  void setWarnings(const intptr_t* value) override { set(warnings_, warning_strings_, value); }
  const intptr_t* getErrors() const override { return errors_.data(); }
  const intptr_t* getWarnings() const override { return warnings_.data(); }
  IStatus* clone() const override {
    // Going through setErrors copies the strings as well, so the clone stays usable after this
    // status is disposed. Both vectors end in isc_arg_end, which is why no length is passed.
    auto* copy = new HostStatus;
    copy->setErrors(getErrors());
    copy->setWarnings(getWarnings());
    return copy;
  }

  bool failed() const { return (getState() & STATE_ERRORS) != 0; }

  // The error as isql prints it: the SQLSTATE line, then each message.
  std::string as_isql_prints() const {
    std::string text;
    std::string state = "HY000";
    // Clusters are read in pairs; set() has already turned the three-element isc_arg_cstring into
    // a pair, so the step of two stays aligned. A later code overrides the state of an earlier
    // one: isc_arith_except followed by isc_string_truncation prints SQLSTATE 22001, the
    // arithmetic message, then "-string right truncation" on its own line.
    for (std::size_t i = 0; i + 1 < errors_.size() && errors_[i] != isc_arg_end; i += 2) {
      const intptr_t kind = errors_[i], value = errors_[i + 1];
      const std::string prefix = text.empty() ? "" : "\n-";
      if (kind == isc_arg_gds) {
        if (value == isc_random) continue;  // its text follows as a string
        if (value == isc_arith_except) {
          state = "22000";
          text += prefix + "arithmetic exception, numeric overflow, or string truncation";
        } else if (value == isc_string_truncation) {
          state = "22001";
          text += prefix + "string right truncation";
        } else {
          text += prefix + "error " + std::to_string(value);
        }
      } else if (kind == isc_arg_string || kind == isc_arg_interpreted) {
        text += prefix + reinterpret_cast<const char*>(value);
      } else if (kind == isc_arg_number) {
        text += prefix + std::to_string(value);
      }
    }
    return "Statement failed, SQLSTATE = " + state + "\n" + text;
  }

 private:
  // Anything but the empty vector {isc_arg_gds, 0, isc_arg_end}.
  static bool holds_any(const std::vector<intptr_t>& vector) {
    return vector[0] != isc_arg_end && !(vector[0] == isc_arg_gds && vector[1] == 0);
  }

  // Rebuilds one vector with private copies of its strings. The default length of ~0u leaves the
  // end to isc_arg_end; a null value gives the empty vector. The strings sit behind unique_ptr
  // because the vector stores their c_str() addresses, which would dangle for short strings if the
  // std::string objects moved when the list grew.
  static void set(std::vector<intptr_t>& vector, std::vector<std::unique_ptr<std::string>>& strings,
                  const intptr_t* value, unsigned length = ~0u) {
    vector.clear();
    strings.clear();
    for (unsigned i = 0; value && i + 1 < length && value[i] != isc_arg_end; i += 2) {
      intptr_t item = value[i + 1];
      if (value[i] == isc_arg_string || value[i] == isc_arg_interpreted || value[i] == isc_arg_sql_state) {
        strings.push_back(std::make_unique<std::string>(reinterpret_cast<const char*>(item)));
        item = reinterpret_cast<intptr_t>(strings.back()->c_str());
      } else if (value[i] == isc_arg_cstring) {  // length, pointer: kept as a plain string
        // The text of this kind is counted and need not end in a zero byte, so it is built from
        // pointer and length; the copy is terminated and can pass as isc_arg_string.
        strings.push_back(std::make_unique<std::string>(reinterpret_cast<const char*>(value[i + 2]),
                                                        static_cast<std::size_t>(item)));
        vector.push_back(isc_arg_string);
        vector.push_back(reinterpret_cast<intptr_t>(strings.back()->c_str()));
        // The cluster takes three elements: this step and the loop's two move past all of them.
        ++i;
        continue;
      }
      vector.push_back(value[i]);
      vector.push_back(item);
    }
    if (vector.empty()) {  // the empty vector of an unset status
      vector = {isc_arg_gds, 0};
    }
    vector.push_back(isc_arg_end);
  }

  std::vector<intptr_t> errors_, warnings_;
  std::vector<std::unique_ptr<std::string>> strings_, warning_strings_;
};

// Raises a free-text error: isc_random carries no wording itself, and the string after it is what
// as_isql_prints shows.
void report_host_error(HostStatusType* status, const char* message) {
  const intptr_t errors[] = {isc_arg_gds, isc_random, isc_arg_string, reinterpret_cast<intptr_t>(message),
                             isc_arg_end};
  status->setErrors(errors);
}

// Collects the message shape a module asks for and remembers whether it ever differed from the
// starting one. It begins with one reference, owned by whoever asked for it, and counts in
// live_metadata until the last release deletes it.
class HostBuilder final : public IMetadataBuilderImpl<HostBuilder, HostStatusType> {
 public:
  explicit HostBuilder(std::vector<Field> fields) : fields_(std::move(fields)) { ++live_metadata; }
  ~HostBuilder() { --live_metadata; }

  void addRef() override { ++references_; }
  int release() override {
    if (--references_ != 0) return 1;
    delete this;
    return 0;
  }

  void setType(HostStatusType* s, unsigned i, unsigned type) override {
    // The lowest bit marks a nullable type and is dropped, since Field keeps types without it. A
    // module that sets SQL_VARYING + 1 on a field declared SQL_VARYING therefore changes nothing.
    if (at(s, i)) changed(fields_[i].type, type & ~1u);
  }
  void setSubType(HostStatusType* s, unsigned i, int sub_type) override {
    if (at(s, i)) changed(fields_[i].sub_type, sub_type);
  }
  void setLength(HostStatusType* s, unsigned i, unsigned length) override {
    if (at(s, i)) changed(fields_[i].length, length);
  }
  void setCharSet(HostStatusType* s, unsigned i, unsigned charset) override {
    if (at(s, i)) changed(fields_[i].charset, charset);
  }
  void setScale(HostStatusType* s, unsigned i, int scale) override {
    if (at(s, i)) changed(fields_[i].scale, scale);
  }
  void truncate(HostStatusType*, unsigned count) override {
    if (count < fields_.size()) {
      fields_.resize(count);
      changed_ = true;
    }
  }
  void moveNameToIndex(HostStatusType* s, const char*, unsigned) override {
    report_host_error(s, "moveNameToIndex is not used by this host");
  }
  void remove(HostStatusType* s, unsigned i) override {
    if (!at(s, i)) return;
    fields_.erase(fields_.begin() + i);
    changed_ = true;
  }
  unsigned addField(HostStatusType*) override {
    fields_.emplace_back();
    changed_ = true;
    return static_cast<unsigned>(fields_.size() - 1);
  }
  // The new message works on a copy of the fields and lays them out afresh, so later calls on the
  // builder do not reach it. The caller owns its one reference.
  IMessageMetadata* getMetadata(HostStatusType*) override { return new HostMessage(fields_); }

  // Whether the module asked for another message than the declared one.
  bool was_changed() const { return changed_; }

 private:
  // The flag sticks: setting a field to another value and then back again still counts as a
  // change, while setting the value it already has does not.
  template <typename T>
  void changed(T& field, T value) {
    changed_ = changed_ || field != value;
    field = value;
  }
  // Guards the setters and remove: a bad index sets the status and leaves the fields as they were.
  bool at(HostStatusType* status, unsigned index) {
    if (index < fields_.size()) return true;
    report_host_error(status, "index out of range");
    return false;
  }

  std::vector<Field> fields_;
  int references_ = 1;
  bool changed_ = false;
};

class HostMaster final : public IMasterImpl<HostMaster, HostStatusType> {
 public:
  // The caller owns the new status and ends it with dispose().
  IStatus* getStatus() override { return new HostStatus; }
  IProvider* getDispatcher() override { return nullptr; }
  IPluginManager* getPluginManager() override { return nullptr; }
  ITimerControl* getTimerControl() override { return nullptr; }
  IDtc* getDtc() override { return nullptr; }
  IAttachment* registerAttachment(IProvider*, IAttachment*) override { return nullptr; }
  ITransaction* registerTransaction(IAttachment*, ITransaction*) override { return nullptr; }
  IMetadataBuilder* getMetadataBuilder(HostStatusType*, unsigned count) override {
    return new HostBuilder(std::vector<Field>(count));
  }
  int serverMode(int) override { return 1; }
  IUtil* getUtilInterface() override { return nullptr; }
  IConfigManager* getConfigManager() override { return nullptr; }
  FB_BOOLEAN getProcessExiting() override { return FB_FALSE; }
};

// One object without state serves every context and plugin, so handing out its address needs no
// reference counting.
HostMaster master;

using EntryPoint = FB_BOOLEAN* (*)(IStatus*, FB_BOOLEAN*, IUdrPlugin*);

}  // namespace

void fail(const std::string& what) {
  std::cerr << "FAIL " << what << '\n';
  ++failure_count;
}

int failures() { return failure_count; }

// ---- Messages -------------------------------------------------------------

HostMessage::HostMessage(std::vector<Field> fields) : fields_(std::move(fields)) {
  // The layout must come before any use of the message: buffers are sized by length_, and the
  // field helpers find values and NULL flags by the offsets in fields_.
  length_ = quelvar::test::lay_out_message(fields_);
  ++live_metadata;
}

unsigned HostMessage::getType(HostStatusType* s, unsigned i) {
  // Once fail_type_calls() has been used, each call fails, whatever the index, for the rest of the
  // message's life.
  if (fail_type_) {
    report_host_error(s, "the host's getType failed");
    return 0;
  }
  return at(s, i) ? fields_[i].type : 0;
}

bool HostMessage::at(HostStatusType* status, unsigned index) {
  if (index < fields_.size()) return true;
  report_host_error(status, "index out of range");
  return false;
}

IMetadataBuilder* HostMessage::getBuilder(HostStatusType*) { return new HostBuilder(fields_); }

IMaster* HostContext::getMaster() { return &master; }
IMaster* HostPlugin::getMaster() { return &master; }

// ---- The module -----------------------------------------------------------

Module::Module(const std::string& path) {
#ifdef _WIN32
  const HMODULE handle = LoadLibraryA(path.c_str());
  if (!handle) throw std::runtime_error("cannot load " + path + ": error " + std::to_string(GetLastError()));
  handle_ = handle;
  auto* symbol = GetProcAddress(handle, "firebird_udr_plugin");
#else
  // RTLD_NOW resolves the library's functions here, so a missing one shows up as a load error
  // rather than in the middle of a call.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) throw std::runtime_error(dlerror());
  void* symbol = dlsym(handle_, "firebird_udr_plugin");
#endif
  if (!symbol) throw std::runtime_error("no firebird_udr_plugin in " + path);
  EntryPoint entry;
  // The symbol arrives as an object pointer or a generic function pointer, depending on the
  // platform; copying its bytes gives the typed entry point without a cast between the two.
  std::memcpy(&entry, &symbol, sizeof entry);
  HostStatus status;
  // During this call the module registers its factories in plugin.functions. The two sides also
  // swap flag addresses, and the destructor writes through the one returned, hence the null check
  // below.
  their_unload_flag_ = entry(&status, &my_unload_flag_, &plugin);
  if (status.failed()) throw std::runtime_error("firebird_udr_plugin failed: " + status.as_isql_prints());
  if (!their_unload_flag_) throw std::runtime_error("firebird_udr_plugin returned no unload flag");
}

// The flag is set while the library is still loaded, as unloading may take its memory away.
// Routines must be gone by then too, because their destructor calls dispose() in the module's
// code.
Module::~Module() {
  // As the engine's UdrPluginImpl: the module must not write to us after.
  *their_unload_flag_ = FB_TRUE;
#ifdef _WIN32
  FreeLibrary(static_cast<HMODULE>(handle_));
#else
  dlclose(handle_);
#endif
}

// ---- Calls ----------------------------------------------------------------

std::optional<std::string> Routine::setup() {
  // Needs a factory, so check found() first. The module writes through the wrapper, but success is
  // read from the HostStatus beneath it.
  HostStatus status;
  HostStatusType wrapper(&status);
  auto* in = routine_.in()->getBuilder(nullptr);
  auto* out = routine_.out()->getBuilder(nullptr);
  factory_->setup(&wrapper, &context_, &routine_, in, out);
  // The casts hold because HostMessage::getBuilder makes nothing but HostBuilders, and the flags
  // must be read before the releases below can delete them. A changed shape is counted by fail()
  // and not returned as an error, since execute goes on using the declared messages.
  if (!status.failed() &&
      (static_cast<HostBuilder*>(in)->was_changed() || static_cast<HostBuilder*>(out)->was_changed())) {
    fail(routine_.getName(nullptr) + std::string(": setup asks for messages of another shape"));
  }
  in->release();
  out->release();
  if (status.failed()) return status.as_isql_prints();
  return std::nullopt;
}

std::optional<std::string> Routine::execute(unsigned char* in, unsigned char* out) {
  HostStatus status;
  HostStatusType wrapper(&status);
  // The instance is kept for later calls. If newItem gives none, function_ stays null and the next
  // call tries again.
  if (!function_) {
    function_ = factory_->newItem(&wrapper, &context_, &routine_);
    if (status.failed()) return status.as_isql_prints();
    if (!function_) return "newItem gave no function";
  }
  function_->execute(&wrapper, &context_, in, out);
  if (status.failed()) return status.as_isql_prints();
  return std::nullopt;
}

// A text field looks only at text, so a number alone leaves it NULL; a numeric field is NULL only
// when both are absent. For a NULL the flag is set to -1 and the value bytes stay untouched.
void write_field(std::vector<unsigned char>& buffer, const Field& field, const std::optional<Bytes>& text,
                 std::optional<ISC_LONG> number) {
  const bool null = field.type == SQL_VARYING || field.type == SQL_TEXT ? !text : !number && !text;
  const ISC_SHORT flag = null ? -1 : 0;
  std::memcpy(buffer.data() + field.null_offset, &flag, sizeof flag);
  if (null) return;
  unsigned char* value = buffer.data() + field.offset;
  // The number wins over the text: "abc" without a number puts 3 into a SQL_LONG field, and with
  // the number 7 it puts 7.
  const ISC_INT64 n = number ? *number : static_cast<ISC_INT64>(text ? text->size() : 0);
  switch (field.type) {
    case SQL_VARYING: {
      // Longer text is cut to the field, and the length word holds the cut length: 12 bytes into a
      // field of 10 store 10. Copying more would run into whatever follows in the message.
      const auto length = static_cast<ISC_USHORT>(std::min<std::size_t>(text->size(), field.length));
      std::memcpy(value, &length, sizeof length);
      std::memcpy(value + sizeof length, text->data(), length);
      break;
    }
    case SQL_TEXT:
      std::memset(value, ' ', field.length);
      std::memcpy(value, text->data(), std::min<std::size_t>(text->size(), field.length));
      break;
    case SQL_SHORT: {
      const auto v = static_cast<ISC_SHORT>(n);
      std::memcpy(value, &v, sizeof v);
      break;
    }
    case SQL_LONG: {
      const auto v = static_cast<ISC_LONG>(n);
      std::memcpy(value, &v, sizeof v);
      break;
    }
    case SQL_INT64:
      std::memcpy(value, &n, sizeof n);
      break;
  }
}

// Codes are matched by position, one behind the fields. With three fields and codes {7}, the
// second field gets 7 and the third the default 4; an explicit nullopt in codes gives NULL, and
// surplus codes are ignored.
std::vector<unsigned char> input_message(HostMessage& message, const std::optional<Bytes>& text,
                                         const std::vector<std::optional<ISC_LONG>>& codes) {
  std::vector<unsigned char> buffer(message.getMessageLength(nullptr), 0);
  const auto& fields = message.fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i == 0)
      write_field(buffer, fields[0], text, std::nullopt);
    else
      write_field(buffer, fields[i], std::nullopt,
                  i - 1 < codes.size() ? codes[i - 1] : std::optional<ISC_LONG>(4));
  }
  return buffer;
}

bool is_null(const Field& field, const std::vector<unsigned char>& buffer) {
  ISC_SHORT flag;
  std::memcpy(&flag, buffer.data() + field.null_offset, sizeof flag);
  // Anything but zero counts as NULL, so a flag still holding the `unwritten` fill reads as NULL
  // too.
  return flag != 0;
}

// Reads the first field as a length word followed by bytes, so the result must be a VARCHAR.
std::optional<Bytes> output_text(const HostMessage& message, const std::vector<unsigned char>& buffer) {
  const Field& field = message.fields()[0];
  if (is_null(field, buffer)) return std::nullopt;
  ISC_USHORT length;
  std::memcpy(&length, buffer.data() + field.offset, sizeof length);
  // A length word beyond the field, say 12 in a field of 10, is counted as a failure and gives
  // empty text, so no bytes past the field are read as part of the result.
  if (length > field.length) {
    fail("result longer than its field: " + std::to_string(length));
    return Bytes();
  }
  return Bytes(reinterpret_cast<const char*>(buffer.data() + field.offset + sizeof length), length);
}

// Copies a whole ISC_LONG whatever the declared type, so it suits a SQL_LONG result.
std::optional<ISC_LONG> output_integer(const HostMessage& message, const std::vector<unsigned char>& buffer) {
  const Field& field = message.fields()[0];
  if (is_null(field, buffer)) return std::nullopt;
  ISC_LONG value;
  std::memcpy(&value, buffer.data() + field.offset, sizeof value);
  return value;
}

}  // namespace udr_host
