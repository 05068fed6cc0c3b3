// TCrossThreadQueue: hands functions to the thread an object lives in, in order, queued or
// blocking until they have run. The hand-over goes through a std::mutex and a
// std::condition_variable of our own rather than only through Qt's event queue, so that every
// value passed along is ordered in a way a ThreadSanitizer build can see (Qt's own queue
// synchronises inside the Qt libraries, which such a build cannot see into). Qt's queue only
// carries an event of our own, without data, that says "there is work".
#pragma once

#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class TCrossThreadQueue : public QObject {
  Q_OBJECT

 public:
  // Lives in `owner`'s thread and moves with it.
  explicit TCrossThreadQueue(QObject* owner);

  // Queues `fn` to run in this object's thread.
  void Post(std::function<void()> fn);
  // Runs `fn` in this object's thread and returns once it has run. Never call it from that thread.
  void RunAndWait(const std::function<void()>& fn);
  // Runs what is queued now, in the calling thread (which must be this object's).
  void Drain();

 protected:
  bool event(QEvent* e) override;

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  std::deque<std::function<void()>> jobs_;
  bool poked_ = false;
};
