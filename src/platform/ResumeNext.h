#pragma once
// "Go on with the next step": several procedures (the enemy clock, Restart
// Tower, the editor's start-up) must carry on after a step fails. Each step is
// wrapped in ResumeNext; a failure of that step is swallowed and the caller
// continues with the following one. Program end is never swallowed.

#include <exception>
#include <utility>

namespace nibbet {

// Thrown by Platform::EndProgram implementations that unwind instead of
// exiting; it must pass through every ResumeNext.
struct ProgramEnded {};

template <class Step>
bool ResumeNext(Step&& step) {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (const ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace nibbet
