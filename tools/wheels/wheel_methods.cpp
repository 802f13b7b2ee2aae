#include "tools/wheels/wheel_methods.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace wheels {

WheelMethods readWheelMethods(const std::filesystem::path& path) {
  WheelMethods methods;
  std::ifstream in(path);
  if (!in) return methods;
  const auto json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return methods;
  for (const auto& entry : inventory()) {
    const auto it = json.find(entry.cell.label());
    if (it != json.end() && it->is_string()) methods[entry.cell] = it->get<std::string>();
  }
  return methods;
}

bool writeWheelMethods(const std::filesystem::path& path, const WheelMethods& methods) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [cell, method] : methods)
    json[cell.label()] = method;
  std::ofstream out(path, std::ios::trunc);
  if (!out) return false;
  out << json.dump(2) << '\n';
  return static_cast<bool>(out.flush());
}

}  // namespace wheels
