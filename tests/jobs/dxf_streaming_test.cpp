// The DXF reader holds nothing but the line and the entity at hand: over a generated input of
// some hundred thousand entities the memory it holds does not grow.
#include <malloc.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <istream>
#include <new>
#include <streambuf>
#include <string>
#include <vector>

#include "jobs/dxf_reader.h"
#include "jobs/dxf_tables.h"

namespace {

// Bytes held by the program through operator new, counted by the replacements below.
std::atomic<long long> held_bytes{0};

}  // namespace

void* operator new(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  held_bytes += static_cast<long long>(malloc_usable_size(block));
  return block;
}

void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  held_bytes -= static_cast<long long>(malloc_usable_size(block));
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
  operator delete(block);
}

namespace {

// A DXF text of `count` LINE and CIRCLE entities, made one entity at a time as it is read.
class GeneratedDxf : public std::streambuf {
 public:
  explicit GeneratedDxf(int count) : count_(count) {}

 protected:
  int_type underflow() override {
    if (made_ == count_) return traits_type::eof();
    const std::string n = std::to_string(made_ % 1000);
    entity_ = made_ % 2 == 0
                  ? "LINE\n  8\n0\n 10\n" + n + ".5\n 20\n-" + n + "\n 11\n" + n + "\n 21\n" + n +
                        ".25\n  0\n"
                  : "CIRCLE\n  8\n0\n  10\n" + n + "\n  20\n" + n + "\n  40\n" + n + ".75\n  0\n";
    ++made_;
    setg(entity_.data(), entity_.data(), entity_.data() + entity_.size());
    return traits_type::to_int_type(entity_[0]);
  }

 private:
  int count_;
  int made_ = 0;
  std::string entity_;
};

constexpr int kEntities = 300000;  // about 12 MB of text
constexpr int kWarmUp = 2000;      // entities read before the first count: every text length seen

// Reads the generated input; `keep` is called with each entity's slot texts. Answers the growth
// of the held bytes from the warm-up to the end.
template <class Keep>
long long growth_over_generated_input(Keep keep) {
  GeneratedDxf buffer(kEntities);
  std::istream in(&buffer);
  dxf::Reader reader(in, "generated.dxf", dxf::job_2d::kinds);
  int entities = 0;
  long long after_warm_up = 0;
  while (reader.next()) {
    keep(reader.text(dxf::job_2d::slot_10), reader.text(dxf::job_2d::slot_11_40));
    if (++entities == kWarmUp) after_warm_up = held_bytes;
  }
  EXPECT_EQ(entities, kEntities);
  EXPECT_EQ(reader.text(dxf::job_2d::slot_11_40), "999.75");
  EXPECT_EQ(reader.text(dxf::job_2d::slot_21), "998.25");
  return held_bytes - after_warm_up;
}

TEST(DxfStreaming, HeldMemoryDoesNotGrow) {
  EXPECT_EQ(growth_over_generated_input([](const std::string&, const std::string&) {}), 0);
}

// The count sees what a reader would hold if it kept the entities it has passed.
TEST(DxfStreaming, KeptEntitiesShowAsGrowth) {
  std::vector<std::string> kept;
  long long growth = growth_over_generated_input(
      [&kept](const std::string& x, const std::string& r) { kept.push_back(x + ";" + r); });
  EXPECT_GT(growth, 1000000);
}

}  // namespace
