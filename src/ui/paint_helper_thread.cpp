#include "paint_helper_thread.h"

#include <QThreadPool>

namespace kvr {

std::unique_ptr<BackgroundThread> startPaintHelperThread() {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    // Kept for the program's life, so that no later paint starts it again on the window's thread.
    pool->setExpiryTimeout(-1);
    // A pool that has no thread yet makes one for the first task, on the thread that starts it;
    // once the task is done the thread stays, idle, for the painter's pieces.
    return std::make_unique<BackgroundThread>([pool] { pool->start([] {}); });
}

}  // namespace kvr
