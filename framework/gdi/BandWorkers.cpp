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
  std::uint64_t generation;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    generation = ++m_generation;
    m_job = &job;
    m_rows = rows;
    m_bands = bands;
    m_left.store(bands, std::memory_order_relaxed);
    m_ticket.store(generation << 32, std::memory_order_release);
  }
  m_wake.notify_all();
  Work(generation, job, rows, bands);
  // Only until every band is done: a helper the system has not woken yet finds the job over
  // and takes nothing, so a busy machine costs at most the bands the caller draws itself.
  std::unique_lock<std::mutex> lock(m_mutex);
  m_done.wait(lock, [this] { return m_left.load(std::memory_order_acquire) == 0; });
  m_job = nullptr;
}

void BandWorkers::Work(std::uint64_t generation, const std::function<void(int, int, int)>& job, int rows,
                       int bands) {
  for (;;) {
    // A band is taken only while the ticket still belongs to this job, so a helper that wakes
    // after the job is over, or during the next one, never calls a job that is gone.
    std::uint64_t ticket = m_ticket.load(std::memory_order_acquire);
    int band;
    do {
      band = static_cast<int>(ticket & 0xFFFFFFFFu);
      if ((ticket >> 32) != (generation & 0xFFFFFFFFu) || band >= bands) return;
    } while (!m_ticket.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel));
    const int first = static_cast<int>(static_cast<std::int64_t>(rows) * band / bands);
    const int end = static_cast<int>(static_cast<std::int64_t>(rows) * (band + 1) / bands);
    job(band, first, end);
    if (m_left.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      // Under the lock, so that the caller cannot miss it between its check and its wait.
      std::lock_guard<std::mutex> lock(m_mutex);
      m_done.notify_one();
    }
  }
}

void BandWorkers::Loop() {
  std::uint64_t seen = 0;
  for (;;) {
    const std::function<void(int, int, int)>* job;
    int rows, bands;
    std::uint64_t generation;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
      if (m_stop) return;
      seen = generation = m_generation;
      job = m_job;
      rows = m_rows;
      bands = m_bands;
    }
    // The job may already be over (its pointer gone stale): Work then takes no band of it.
    if (job != nullptr) Work(generation, *job, rows, bands);
  }
}

}  // namespace fw
