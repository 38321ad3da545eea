// Posting 10,000 closures from 8 threads (1,250 each, released together) and
// draining them on the main thread; one iteration = one such burst, posting and
// draining. The threads live for the whole run so that starting them is not
// measured. The owned variant posts every closure with an owner handle.
#include <benchmark/benchmark.h>

#include <barrier>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/MainThreadQueue.h"

namespace {

constexpr int kThreads = 8;
constexpr int kClosures = 10000;

struct Owner : eng::Object {};

void PostAndDrain(benchmark::State& state, bool owned) {
  auto& queue = eng::MainThreadQueue::Instance();
  Owner owner;
  eng::Handle<Owner> handle(&owner);
  std::int64_t ran = 0;
  bool stop = false;
  std::barrier start(kThreads + 1);
  std::barrier posted(kThreads + 1);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (;;) {
        start.arrive_and_wait();
        if (stop) return;
        for (int i = 0; i < kClosures / kThreads; ++i) {
          if (owned) {
            queue.Post(handle, [&ran] { ++ran; });
          } else {
            queue.Post([&ran] { ++ran; });
          }
        }
        posted.arrive_and_wait();
      }
    });
  }
  for (auto _ : state) {
    start.arrive_and_wait();
    posted.arrive_and_wait();
    benchmark::DoNotOptimize(queue.Drain());
  }
  stop = true;
  start.arrive_and_wait();
  for (auto& t : threads) t.join();
  state.counters["ran per burst"] = static_cast<double>(ran) / static_cast<double>(state.iterations());
}

void Unowned(benchmark::State& state) { PostAndDrain(state, false); }
void Owned(benchmark::State& state) { PostAndDrain(state, true); }

}  // namespace

BENCHMARK(Unowned)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Owned)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
