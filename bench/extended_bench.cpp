// One operation of the extended format, the x87 beside the software model:
// a chain of 1000 dependent operations on values near 1.
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/soft_extended.h"

namespace {

using rollcoater::TSoftExtended;

template <typename T>
T Operand(double x) {
  return T(x);
}

// Each result is the next operand, so the operations cannot overlap. x carries over from one
// iteration to the next, so op must bring it back near its start.
template <typename T, typename Op>
void Chain(benchmark::State& state, Op op) {
  T x = Operand<T>(1.2345678901234567), y = Operand<T>(0.9876543210987654);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      x = op(x, y);
      benchmark::DoNotOptimize(x);
    }
  }
  // An item is one call of op, which includes the operations that undo its effect.
  state.SetItemsProcessed(state.iterations() * 1000);
}

template <typename T>
void Add(benchmark::State& s) {
  Chain<T>(s, [](T x, T y) { return (x + y) - y; });
}
// Multiplying by y alone would shrink x to about 4e-6 of its value in 1000 steps; the reciprocal
// restores it, so an item also contains a division.
template <typename T>
void Multiply(benchmark::State& s) {
  Chain<T>(s, [](T x, T y) { return (x * y) * (T(1) / y); });
}
template <typename T>
void Divide(benchmark::State& s) {
  Chain<T>(s, [](T x, T y) { return (x / y) * y; });
}
// Squaring the root restores x; y is not used.
template <typename T>
void SquareRoot(benchmark::State& s) {
  Chain<T>(s, [](T x, T) {
    if constexpr (std::is_same_v<T, long double>) return std::sqrt(x) * std::sqrt(x);
    else return rollcoater::Sqrt(x) * rollcoater::Sqrt(x);
  });
}
// The item also includes the multiplication and division around the round trip through double.
template <typename T>
void ToDouble(benchmark::State& s) {
  Chain<T>(s, [](T x, T y) { return T(static_cast<double>(x * y)) / y; });
}

BENCHMARK(Add<long double>);
BENCHMARK(Add<TSoftExtended>);
BENCHMARK(Multiply<long double>);
BENCHMARK(Multiply<TSoftExtended>);
BENCHMARK(Divide<long double>);
BENCHMARK(Divide<TSoftExtended>);
BENCHMARK(SquareRoot<long double>);
BENCHMARK(SquareRoot<TSoftExtended>);
BENCHMARK(ToDouble<long double>);
BENCHMARK(ToDouble<TSoftExtended>);

}  // namespace
