#pragma once
// A value of the shared settings changed for a while: kept when the scope starts and put
// back when it ends, also when an exception leaves it.
template <typename T>
class TKeptValue {
 public:
  explicit TKeptValue(T& value) : ref_(value), kept_(value) {}
  ~TKeptValue() { ref_ = kept_; }
  TKeptValue(const TKeptValue&) = delete;
  TKeptValue& operator=(const TKeptValue&) = delete;

 private:
  T& ref_;
  T kept_;
};
