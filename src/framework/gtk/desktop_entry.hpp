#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace framework::gtk {

// The content of an XDG autostart entry that starts `program` with `arguments`. Each part of the
// Exec line is quoted and escaped as the Desktop Entry rules require, so any path survives.
std::string autostart_entry_text(std::string_view name, std::string_view program,
                                 const std::vector<std::string>& arguments);

}  // namespace framework::gtk
