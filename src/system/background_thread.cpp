#include "system/background_thread.h"

#include <utility>

namespace kvr {

BackgroundThread::BackgroundThread(std::function<void()> work) : m_work(std::move(work)) {
    CPU_ZERO(&m_allowed);
    // 0: the calling thread.
    m_allowedKnown = sched_getaffinity(0, sizeof m_allowed, &m_allowed) == 0;
    const int creatorCpu = sched_getcpu();
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // The placement is part of the thread's creation: it begins on one of these CPUs, never first
    // queued behind its creator.
    cpu_set_t elsewhere = m_allowed;
    bool placed = false;
    if (m_allowedKnown && creatorCpu >= 0 && creatorCpu < CPU_SETSIZE &&
        CPU_ISSET(creatorCpu, &m_allowed) && CPU_COUNT(&m_allowed) > 1) {
        CPU_CLR(creatorCpu, &elsewhere);
        placed = pthread_attr_setaffinity_np(&attributes, sizeof elsewhere, &elsewhere) == 0;
    }
    m_joinable = pthread_create(&m_thread, &attributes, &BackgroundThread::run, this) == 0;
    pthread_attr_destroy(&attributes);
    if (!m_joinable && placed) {
        // Wherever the system puts it, then.
        m_joinable = pthread_create(&m_thread, nullptr, &BackgroundThread::run, this) == 0;
    }
    if (!m_joinable) {
        // A thread that cannot be made (no memory, a thread limit): the work is still done, here.
        m_startedOn = creatorCpu;
        m_work();
    }
}

BackgroundThread::~BackgroundThread() {
    wait();
}

void BackgroundThread::wait() {
    if (m_joinable) {
        pthread_join(m_thread, nullptr);
        m_joinable = false;
    }
}

void* BackgroundThread::run(void* self) {
    auto& thread = *static_cast<BackgroundThread*>(self);
    thread.m_startedOn = sched_getcpu();
    if (thread.m_allowedKnown) {
        // From here on the scheduler may move it, as it may any thread of the program.
        sched_setaffinity(0, sizeof thread.m_allowed, &thread.m_allowed);
    }
    thread.m_work();
    return nullptr;
}

}  // namespace kvr
