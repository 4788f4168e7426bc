// Background work started by a busy thread, begun on another CPU than that thread's.
#pragma once

#include <functional>

#include <pthread.h>
#include <sched.h>

namespace kvr {

// Runs its work on a thread of its own. Linux queues a new thread on its creator's CPU, where it
// waits until the creator gives that CPU up (milliseconds, for a thread building a window) while
// other CPUs stay idle; this thread is made to begin on one of the creator's other CPUs, and once
// it runs it may go to any CPU the creator may use. With one CPU to use, it begins there. Waited
// for on destruction.
class BackgroundThread {
public:
    explicit BackgroundThread(std::function<void()> work);
    BackgroundThread(const BackgroundThread&) = delete;
    BackgroundThread& operator=(const BackgroundThread&) = delete;
    ~BackgroundThread();

    // Returns once the work is done.
    void wait();
    // The CPU the work began on, or -1 where the system does not say. Read after wait().
    int startedOn() const { return m_startedOn; }

private:
    static void* run(void* self);

    std::function<void()> m_work;
    // The creator's CPUs, given back to the thread once it runs.
    cpu_set_t m_allowed{};
    bool m_allowedKnown = false;
    int m_startedOn = -1;
    pthread_t m_thread{};
    bool m_joinable = false;
};

}  // namespace kvr
