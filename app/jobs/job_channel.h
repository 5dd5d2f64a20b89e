// A one-message channel between a background job and the interface thread: the
// job sends at most once, the interface polls without waiting. A sender dropped
// without sending reports the channel as disconnected.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace vantrel {

template <class T>
class JobChannel {
  struct Shared {
    std::mutex mutex;
    std::optional<T> message;
    bool sender_gone = false;
  };

 public:
  class Sender {
   public:
    Sender() = default;
    explicit Sender(std::shared_ptr<Shared> s) : s_(std::move(s)) {}
    Sender(Sender&& o) noexcept : s_(std::move(o.s_)) {}
    Sender& operator=(Sender&& o) noexcept {
      if (this != &o) {
        release();
        s_ = std::move(o.s_);
      }
      return *this;
    }
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;
    ~Sender() { release(); }

    // Sends the one message; a second send or a gone receiver is ignored.
    void send(T value) {
      if (!s_) return;
      {
        std::lock_guard lock(s_->mutex);
        if (!s_->message) s_->message = std::move(value);
        s_->sender_gone = true;
      }
      s_.reset();
    }

   private:
    // With the receiver gone this holds the last reference: the channel, and the mutex
    // locked here, must outlive the unlock.
    void release() {
      if (!s_) return;
      const std::shared_ptr<Shared> s = std::move(s_);
      std::lock_guard lock(s->mutex);
      s->sender_gone = true;
    }
    std::shared_ptr<Shared> s_;
  };

  enum class Poll : std::uint8_t { Empty, Message, Disconnected };

  class Receiver {
   public:
    Receiver() = default;
    explicit Receiver(std::shared_ptr<Shared> s) : s_(std::move(s)) {}

    // Message: `out` holds it. Disconnected: the sender ended without sending.
    Poll try_receive(std::optional<T>& out) {
      if (!s_) return Poll::Disconnected;
      std::lock_guard lock(s_->mutex);
      if (s_->message) {
        out = std::move(s_->message);
        s_->message.reset();
        return Poll::Message;
      }
      return s_->sender_gone ? Poll::Disconnected : Poll::Empty;
    }

   private:
    std::shared_ptr<Shared> s_;
  };

  static std::pair<Sender, Receiver> make() {
    auto s = std::make_shared<Shared>();
    return {Sender(s), Receiver(s)};
  }
};

}  // namespace vantrel
