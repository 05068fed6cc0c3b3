#include "model/cross_thread.h"

TCrossThreadQueue::TCrossThreadQueue(QObject* owner) : QObject(owner) {}

void TCrossThreadQueue::Post(std::function<void()> fn) {
  bool poke = false;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(fn));
    poke = !std::exchange(poked_, true);
  }
  // The name-based call queues no functor of ours: all that crosses in Qt's queue is "drain".
  if (poke) QMetaObject::invokeMethod(this, "Drain", Qt::QueuedConnection);
}

void TCrossThreadQueue::RunAndWait(const std::function<void()>& fn) {
  bool ran = false;
  Post([this, &fn, &ran] {
    fn();
    std::lock_guard lock(mutex_);
    ran = true;
    done_.notify_all();
  });
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&ran] { return ran; });
}

void TCrossThreadQueue::Drain() {
  for (;;) {
    std::function<void()> job;
    {
      std::lock_guard lock(mutex_);
      if (jobs_.empty()) {
        poked_ = false;
        return;
      }
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}
