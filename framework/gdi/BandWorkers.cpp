// Bands of rows handed to a small fixed set of threads, taken in turn so that a helper the
// system keeps waiting holds up no more than the band it has.
#include "framework/gdi/BandWorkers.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <system_error>

namespace fw {

namespace {
// Bands per participant: more than one, so the others take over the bands of a thread that is
// not running.
constexpr int kBandsPerThread = 4;
}  // namespace

BandWorkers::BandWorkers(int helpers) {
  // Signals are the main thread's: it reads SIGTERM in its message loop with the signal blocked.
  // A helper that let it through would take the default action and end the process at once.
  // Threads start with their creator's mask, so every signal is blocked while they are made.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  try {
    for (int i = 0; i < helpers; ++i) m_threads.emplace_back([this] { Loop(); });
  } catch (const std::system_error&) {
    // No thread to be had (the process's limit): the ones made so far share the work, or none.
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

BandWorkers::~BandWorkers() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  for (std::thread& t : m_threads) t.join();
}

int BandWorkers::HelpersForThisMachine() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 0, 3);
}

int BandWorkers::Bands(int rows) const {
  const int most = kBandsPerThread * (static_cast<int>(m_threads.size()) + 1);
  return std::max(1, std::min(rows, m_threads.empty() ? 1 : most));
}

void BandWorkers::Run(int rows, const std::function<void(int, int, int)>& job) {
  if (rows <= 0) return;
  const int bands = Bands(rows);
  if (bands == 1) {
    job(0, 0, rows);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_job = &job;
    m_rows = rows;
    m_bands = bands;
    m_next.store(0, std::memory_order_relaxed);
    m_busy = static_cast<int>(m_threads.size());
    ++m_generation;
  }
  m_wake.notify_all();
  Work();
  std::unique_lock<std::mutex> lock(m_mutex);
  m_done.wait(lock, [this] { return m_busy == 0; });
  m_job = nullptr;
}

void BandWorkers::Work() {
  for (int band; (band = m_next.fetch_add(1, std::memory_order_relaxed)) < m_bands;) {
    const int first = static_cast<int>(static_cast<std::int64_t>(m_rows) * band / m_bands);
    const int end = static_cast<int>(static_cast<std::int64_t>(m_rows) * (band + 1) / m_bands);
    (*m_job)(band, first, end);
  }
}

void BandWorkers::Loop() {
  std::uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
      if (m_stop) return;
      seen = m_generation;
    }
    Work();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (--m_busy == 0) m_done.notify_one();
  }
}

}  // namespace fw
