// The headless runner's script reader: any text is taken or refused with the
// line that is wrong.
#include <sstream>

#include "FuzzSupport.h"
#include "game/HeadlessRunner.h"

using namespace nibbet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream errors;
  CheckHeadlessScript(script, errors);
  return 0;
}
