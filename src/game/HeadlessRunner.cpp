#include "game/HeadlessRunner.h"

#include <ostream>

namespace nibbet {

int RunHeadless(const HeadlessOptions&, std::ostream&, std::ostream& err) {
  err << "headless runner not available\n";
  return 1;
}

}  // namespace nibbet
