#include "driver/absent_port.h"

namespace driver {

std::uint8_t AbsentPort::read(Register) {
  return 0xFF;
}  // pull-ups of the empty bus

void AbsentPort::write(Register, std::uint8_t) {}

}  // namespace driver
