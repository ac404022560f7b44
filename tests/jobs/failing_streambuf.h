// A stream buffer that serves a text and then fails the read after it, as a disk or a network
// file system may: the stream that reads it gets its bad bit.
#pragma once

#include <stdexcept>
#include <streambuf>
#include <string>

class FailingStreambuf : public std::streambuf {
 public:
  explicit FailingStreambuf(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override { throw std::runtime_error("the device failed"); }

 private:
  std::string text_;
};
