#pragma once
#include <type_traits>

// A value of the shared settings changed for a while: kept when the scope starts and put
// back when it ends, also when an exception leaves it.
template <typename T>
class TKeptValue {
 public:
  explicit TKeptValue(T& value) : ref_(value), kept_(value) {}
  // Kept, then set to `now` for the scope.
  TKeptValue(T& value, std::type_identity_t<T> now) : ref_(value), kept_(value) { ref_ = now; }
  ~TKeptValue() { ref_ = kept_; }
  TKeptValue(const TKeptValue&) = delete;
  TKeptValue& operator=(const TKeptValue&) = delete;

 private:
  T& ref_;
  T kept_;
};
