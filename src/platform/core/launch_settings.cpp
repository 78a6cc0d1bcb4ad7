// Storage of the launch settings.
#include "platform/core/launch_settings.h"

namespace platform {

LaunchSettings& Launch() {
  static LaunchSettings settings;
  return settings;
}

}  // namespace platform
