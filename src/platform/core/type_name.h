// Readable name of a C++ type without its namespaces ("DataManager"), for log lines.
#pragma once

#include <string>
#include <typeinfo>

namespace platform {

std::string DemangledTypeName(const std::type_info& type);

template <class T>
const std::string& TypeName() {
  static const std::string name = DemangledTypeName(typeid(T));
  return name;
}

}  // namespace platform
