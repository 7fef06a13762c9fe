// A few threads that draw the horizontal bands of one large fill or stretch together: one core
// writes memory at a fraction of the speed the memory takes, and a full-screen picture is
// mostly writes of pixels.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fw {

class BandWorkers {
public:
  // `helpers` threads besides the caller's; 0 draws everything on the calling thread.
  explicit BandWorkers(int helpers);
  ~BandWorkers();
  BandWorkers(const BandWorkers&) = delete;
  BandWorkers& operator=(const BandWorkers&) = delete;

  // Helpers for this machine: one fewer than its cores, at most three, as a few cores already
  // reach the memory's write speed and the X server and the rest of the desktop need theirs.
  static int HelpersForThisMachine();

  // How many bands Run splits `rows` rows into (at least 1), so that a caller can prepare one
  // scratch buffer per band before any thread starts.
  int Bands(int rows) const;
  // Calls job(band, first, end) for each band of [0, rows), on the helpers and the calling
  // thread at once, and returns when every band is done. `job` must not throw.
  void Run(int rows, const std::function<void(int band, int first, int end)>& job);

private:
  void Loop();
  // Takes bands of job `generation` until none is left or the job is over.
  void Work(std::uint64_t generation, const std::function<void(int, int, int)>& job, int rows, int bands);

  std::vector<std::thread> m_threads;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_done;
  // The current job, read under m_mutex by a helper that wakes for it.
  const std::function<void(int, int, int)>* m_job = nullptr;
  int m_rows = 0;
  int m_bands = 0;
  std::uint64_t m_generation = 0;  // counts jobs, so a helper knows a new one from the last
  // The job's low 32 generation bits and, below them, the next band to take.
  std::atomic<std::uint64_t> m_ticket{0};
  std::atomic<int> m_left{0};  // bands of the current job not yet done
  bool m_stop = false;
};

}  // namespace fw
