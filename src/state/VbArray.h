#pragma once
// Fixed arrays indexed the way the game's tables are numbered (rooms 1..100,
// actors 0..1000, bombs 0..100). An index outside the range throws
// std::out_of_range, so a rule that strays off a table fails loudly and can be
// skipped by the caller (see ResumeNext) instead of scribbling over memory.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace nibbet {

template <class T, int Lo, int Hi>
struct VbArray {
  static_assert(Hi >= Lo);
  static constexpr int Lower = Lo;
  static constexpr int Upper = Hi;
  static constexpr std::size_t Count = static_cast<std::size_t>(Hi - Lo + 1);

  std::array<T, Count> Items{};

  T& operator[](long i) { return Items[Slot(i)]; }
  const T& operator[](long i) const { return Items[Slot(i)]; }

  static bool InRange(long i) { return i >= Lo && i <= Hi; }

  auto begin() { return Items.begin(); }
  auto end() { return Items.end(); }
  auto begin() const { return Items.begin(); }
  auto end() const { return Items.end(); }

  bool operator==(const VbArray&) const = default;

 private:
  static std::size_t Slot(long i) {
    if (!InRange(i)) throw std::out_of_range("Subscript out of range: " + std::to_string(i));
    return static_cast<std::size_t>(i - Lo);
  }
};

}  // namespace nibbet
