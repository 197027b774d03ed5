// SPDX-License-Identifier: MIT
// The engine's side of the UDR plugin interface, as the test host plays it:
// it loads a built module, calls firebird_udr_plugin with a master and a
// plugin object of its own, and for each declaration builds the input and
// output messages as Firebird 3's MsgMetadata does (types, lengths,
// character sets, offsets, NULL offsets), then calls the factory's setup,
// newItem at the first call and execute, as the UDR engine does. Every
// object it hands over is made from the ...Impl templates of
// firebird/Interface.h, so the tables are the header's own; the blobs of
// the functions over memo columns are host_blobs.hpp's.
#pragma once

#include <firebird/Interface.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "declarations.hpp"
#include "host_blobs.hpp"

namespace udr_host {

using namespace Firebird;
using HostStatusType = CheckStatusWrapper;

// What the module did wrong, as the host saw it: printed at once, counted.
void fail(const std::string& what);
int failures();

// Every metadata object the host hands out, to see that each is released.
inline int live_metadata = 0;

class HostMessage final : public IMessageMetadataImpl<HostMessage, HostStatusType> {
 public:
  explicit HostMessage(std::vector<Field> fields);
  ~HostMessage() { --live_metadata; }

  void addRef() override { ++references_; }
  int release() override {
    if (--references_ != 0) return 1;
    delete this;
    return 0;
  }

  unsigned getCount(HostStatusType*) override { return static_cast<unsigned>(fields_.size()); }
  const char* getField(HostStatusType* s, unsigned i) override {
    return at(s, i) ? fields_[i].name.c_str() : nullptr;
  }
  const char* getRelation(HostStatusType* s, unsigned i) override { return at(s, i) ? "" : nullptr; }
  const char* getOwner(HostStatusType* s, unsigned i) override { return at(s, i) ? "" : nullptr; }
  const char* getAlias(HostStatusType* s, unsigned i) override {
    return at(s, i) ? fields_[i].name.c_str() : nullptr;
  }
  unsigned getType(HostStatusType* s, unsigned i) override;
  FB_BOOLEAN isNullable(HostStatusType* s, unsigned i) override { return at(s, i) ? FB_TRUE : FB_FALSE; }
  int getSubType(HostStatusType* s, unsigned i) override { return at(s, i) ? fields_[i].sub_type : 0; }
  unsigned getLength(HostStatusType* s, unsigned i) override { return at(s, i) ? fields_[i].length : 0; }
  int getScale(HostStatusType* s, unsigned i) override { return at(s, i) ? fields_[i].scale : 0; }
  unsigned getCharSet(HostStatusType* s, unsigned i) override { return at(s, i) ? fields_[i].charset : 0; }
  unsigned getOffset(HostStatusType* s, unsigned i) override { return at(s, i) ? fields_[i].offset : 0; }
  unsigned getNullOffset(HostStatusType* s, unsigned i) override {
    return at(s, i) ? fields_[i].null_offset : 0;
  }
  IMetadataBuilder* getBuilder(HostStatusType* status) override;
  unsigned getMessageLength(HostStatusType*) override { return length_; }

  const std::vector<Field>& fields() const { return fields_; }
  void fail_type_calls() { fail_type_ = true; }

 private:
  bool at(HostStatusType* status, unsigned index);

  std::vector<Field> fields_;
  unsigned length_ = 0;
  int references_ = 1;
  bool fail_type_ = false;
};

class HostContext final : public IExternalContextImpl<HostContext, HostStatusType> {
 public:
  IMaster* getMaster() override;
  IExternalEngine* getEngine(HostStatusType*) override { return nullptr; }
  // The blobs mode's, with a reference for the caller, as the engine's.
  IAttachment* getAttachment(HostStatusType*) override {
    if (blob_attachment) blob_attachment->addRef();
    return blob_attachment;
  }
  ITransaction* getTransaction(HostStatusType*) override {
    if (blob_transaction) blob_transaction->addRef();
    return blob_transaction;
  }
  static inline host_blobs::Attachment* blob_attachment = nullptr;
  static inline host_blobs::Transaction* blob_transaction = nullptr;
  const char* getUserName() override { return "SYSDBA"; }
  const char* getDatabaseName() override { return "udr_host"; }
  const char* getClientCharSet() override { return "NONE"; }
  int obtainInfoCode() override { return next_code_++; }
  void* getInfo(int code) override { return info_.count(code) ? info_[code] : nullptr; }
  void* setInfo(int code, void* value) override {
    void* old = getInfo(code);
    info_[code] = value;
    return old;
  }

 private:
  int next_code_ = 0;
  std::map<int, void*> info_;
};

// RoutineMetadata: hands out its messages with a reference of their own,
// which the module releases.
class HostRoutine final : public IRoutineMetadataImpl<HostRoutine, HostStatusType> {
 public:
  HostRoutine(std::string name, std::string entry_point, std::vector<Field> in, std::vector<Field> out)
      : name_(std::move(name)),
        entry_point_(std::move(entry_point)),
        in_(new HostMessage(std::move(in))),
        out_(new HostMessage(std::move(out))) {}
  ~HostRoutine() {
    in_->release();
    out_->release();
  }
  HostRoutine(const HostRoutine&) = delete;
  HostRoutine& operator=(const HostRoutine&) = delete;

  const char* getPackage(HostStatusType*) const override { return ""; }
  const char* getName(HostStatusType*) const override { return name_.c_str(); }
  const char* getEntryPoint(HostStatusType*) const override { return entry_point_.c_str(); }
  const char* getBody(HostStatusType*) const override { return ""; }
  IMessageMetadata* getInputMetadata(HostStatusType*) const override {
    in_->addRef();
    return in_;
  }
  IMessageMetadata* getOutputMetadata(HostStatusType*) const override {
    out_->addRef();
    return out_;
  }
  IMessageMetadata* getTriggerMetadata(HostStatusType*) const override { return nullptr; }
  const char* getTriggerTable(HostStatusType*) const override { return nullptr; }
  unsigned getTriggerType(HostStatusType*) const override { return 0; }

  HostMessage* in() const { return in_; }
  HostMessage* out() const { return out_; }

 private:
  std::string name_, entry_point_;
  HostMessage* in_;
  HostMessage* out_;
};

class HostPlugin final : public IUdrPluginImpl<HostPlugin, HostStatusType> {
 public:
  IMaster* getMaster() override;
  void registerFunction(HostStatusType*, const char* name, IUdrFunctionFactory* factory) override {
    functions[name] = factory;
  }
  void registerProcedure(HostStatusType*, const char* name, IUdrProcedureFactory*) override {
    fail(std::string("the module registers a procedure: ") + name);
  }
  void registerTrigger(HostStatusType*, const char* name, IUdrTriggerFactory*) override {
    fail(std::string("the module registers a trigger: ") + name);
  }

  std::map<std::string, IUdrFunctionFactory*> functions;
};

class Module {
 public:
  // Loads the module and calls its firebird_udr_plugin; throws where either fails.
  explicit Module(const std::string& path);
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  HostPlugin plugin;

 private:
  void* handle_ = nullptr;  // an HMODULE on Windows
  FB_BOOLEAN my_unload_flag_ = FB_FALSE;
  FB_BOOLEAN* their_unload_flag_ = nullptr;
};

// One declared function, as the engine holds it: set up once, its
// instance made at the first call and disposed at the end.
class Routine {
 public:
  Routine(Module& module, const Declaration& declaration)
      : routine_(declaration.name, declaration.entry, declaration.in, declaration.out) {
    const auto factory = module.plugin.functions.find(declaration.entry);
    factory_ = factory == module.plugin.functions.end() ? nullptr : factory->second;
  }
  ~Routine() {
    if (function_) function_->dispose();
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  bool found() const { return factory_ != nullptr; }
  HostRoutine& metadata() { return routine_; }

  // The factory's setup with builders of the declared messages. Returns
  // the error, if any.
  std::optional<std::string> setup();

  // newItem at the first call, then execute. Returns the error, if any.
  std::optional<std::string> execute(unsigned char* in, unsigned char* out);

 private:
  HostRoutine routine_;
  HostContext context_;
  IUdrFunctionFactory* factory_ = nullptr;
  IExternalFunction* function_ = nullptr;
};

using Bytes = std::string;

// What the host writes into an output message before a call, to see what
// the module wrote.
constexpr unsigned char unwritten = 0xCC;

// A value in its field as the engine writes it: a VARCHAR with its length
// word, a CHAR padded with spaces, a number (the text's length, where text
// is given for one) at its own width.
void write_field(std::vector<unsigned char>& buffer, const Field& field, const std::optional<Bytes>& text,
                 std::optional<ISC_LONG> number);

// An input message: the text (or NULL) in the first field, the codes (or
// NULL, 4 where none is given) in the fields after it.
std::vector<unsigned char> input_message(HostMessage& message, const std::optional<Bytes>& text,
                                         const std::vector<std::optional<ISC_LONG>>& codes);

// Whether the field's NULL flag in the message is set.
bool is_null(const Field& field, const std::vector<unsigned char>& buffer);

// The result field of an output message: its bytes, or nullopt for NULL.
std::optional<Bytes> output_text(const HostMessage& message, const std::vector<unsigned char>& buffer);
std::optional<ISC_LONG> output_integer(const HostMessage& message, const std::vector<unsigned char>& buffer);

}  // namespace udr_host
