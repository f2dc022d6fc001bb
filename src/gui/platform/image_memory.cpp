#include "gui/platform/image_memory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace qv::gui {

namespace {

// At most this many bytes wait for reuse (about a dozen pictures of plot
// windows); a block returned beyond it is freed.
constexpr size_t kKeptBytes = 48u << 20;

struct Block {
  unsigned char* data = nullptr;
  size_t bytes = 0;
};

class Pool {
 public:
  // The smallest kept block that holds the bytes and wastes at most half
  // of itself, else a new one.
  Block Take(size_t bytes) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      size_t best = free_.size();
      for (size_t i = 0; i < free_.size(); ++i) {
        const size_t b = free_[i].bytes;
        if (b >= bytes && b <= 2 * bytes && (best == free_.size() || b < free_[best].bytes))
          best = i;
      }
      if (best != free_.size()) {
        const Block found = free_[best];
        free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(best));
        kept_ -= found.bytes;
        return found;
      }
    }
    return {static_cast<unsigned char*>(std::malloc(bytes)), bytes};
  }

  void Give(Block b) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (kept_ + b.bytes <= kKeptBytes) {
        free_.push_back(b);
        kept_ += b.bytes;
        return;
      }
    }
    std::free(b.data);
  }

  size_t kept() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return kept_;
  }

 private:
  std::mutex mutex_;
  std::vector<Block> free_;
  size_t kept_ = 0;
};

// Never destroyed: an image may give its memory back while the program's
// statics are destroyed.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

struct Lease {
  Block block;
};

void GiveBack(void* info) {
  auto* lease = static_cast<Lease*>(info);
  ThePool().Give(lease->block);
  delete lease;
}

}  // namespace

QImage PooledImage(QSize size) {
  size = size.expandedTo(QSize(1, 1));
  const qsizetype bytesPerLine = static_cast<qsizetype>(size.width()) * 4;
  const size_t bytes = static_cast<size_t>(bytesPerLine) * static_cast<size_t>(size.height());
  const Block block = ThePool().Take(bytes);
  if (!block.data) return QImage(size, QImage::Format_RGB32);
  auto* lease = new Lease{block};
  return QImage(block.data, size.width(), size.height(), bytesPerLine, QImage::Format_RGB32,
                &GiveBack, lease);
}

void PrepareImageMemory(QSize size, int count) {
  const size_t bytes = static_cast<size_t>(size.width()) * static_cast<size_t>(size.height()) * 4;
  std::vector<Block> blocks;
  for (int i = 0; i < count; ++i) {
    const Block b = ThePool().Take(bytes);
    if (!b.data) break;
    std::memset(b.data, 0xFF, b.bytes);
    blocks.push_back(b);
  }
  for (const Block& b : blocks) ThePool().Give(b);
}

size_t PooledImageBytes() { return ThePool().kept(); }

}  // namespace qv::gui
