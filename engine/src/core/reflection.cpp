/*
 * Finds component types by registered name or C++ name, and their fields and methods by name; a
 * miss gives null. insert() hands the type to types_ and indexes that same object in both maps.
 * registerCoreTypes() adds Transform to the registry it is given.
 */
#include "engine/reflection.h"

#include <cassert>

#include "core/context.h"
#include "core/register_core.h"

namespace engine {

const FieldInfo* TypeInfo::findField(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view n) const {
  // Later entries (the type's own) win over inherited ones of the same name.
  for (auto it = methods.rbegin(); it != methods.rend(); ++it)
    if (it->name == n) return &*it;
  return nullptr;
}

// The maps hold raw pointers to objects owned by types_. Each TypeInfo has its own allocation, so
// growth of types_ leaves them and the returned reference valid.
TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info, const char* cppName) {
  assert(!byName_.count(info->name) && "component type registered twice");
  TypeInfo* raw = info.get();
  byName_[raw->name] = raw;
  byCpp_[cppName] = raw;
  types_.push_back(std::move(info));
  return *raw;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::byCppName(const char* cppName) const {
  auto it = byCpp_.find(cppName);
  return it == byCpp_.end() ? nullptr : it->second;
}

TypeRegistry& TypeRegistry::global() { return context().types; }

void registerCoreTypes(TypeRegistry& r) { r.add<Transform>("Transform"); }

}  // namespace engine
