#include "model/cross_thread.h"

#include <QCoreApplication>
#include <QEvent>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#define LUMIVOX_TSAN_HANDOVER 1
#endif

namespace {

const QEvent::Type kDrainEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// The event is made here and deleted by Qt in the receiving thread; a ThreadSanitizer build is
// told that the one happens before the other.
void marksMade([[maybe_unused]] QEvent* e) {
#ifdef LUMIVOX_TSAN_HANDOVER
  __tsan_release(e);
#endif
}

void marksReceived([[maybe_unused]] QEvent* e) {
#ifdef LUMIVOX_TSAN_HANDOVER
  __tsan_acquire(e);
#endif
}

}  // namespace

TCrossThreadQueue::TCrossThreadQueue(QObject* owner) : QObject(owner) {}

void TCrossThreadQueue::Post(std::function<void()> fn) {
  bool poke = false;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(fn));
    poke = !std::exchange(poked_, true);
  }
  if (poke) {
    auto* e = new QEvent(kDrainEvent);
    marksMade(e);
    QCoreApplication::postEvent(this, e);
  }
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

bool TCrossThreadQueue::event(QEvent* e) {
  marksReceived(e);  // before the event is read; for Qt's own events it orders nothing
  if (e->type() != kDrainEvent) return QObject::event(e);
  Drain();
  return true;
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
