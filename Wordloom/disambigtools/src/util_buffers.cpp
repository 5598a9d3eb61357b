// Memory buffers read and written by position.
#include "util.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// =============================================================================================
// Memory buffers

FeBufferReadInfo feBufferReadInfoMake(const void* data, size_t size) {
  FeBufferReadInfo info;
  info.data = static_cast<const uint8_t*>(data);
  // A NULL pointer is given size 0 whatever the caller passed, so bufferReader refuses every read
  // of one byte or more before touching the data.
  info.size = data == nullptr ? 0 : size;
  info.position = 0;
  info.error = FE_MSGPACK_OK;
  return info;
}

FeBufferWriteInfo* feBufferWriteInfoCreate(size_t initialCapacity) {
  auto* info = static_cast<FeBufferWriteInfo*>(feMalloc(sizeof(FeBufferWriteInfo)));
  info->capacity = std::max<size_t>(initialCapacity, 1);
  info->data = static_cast<uint8_t*>(feMalloc(info->capacity));
  info->length = 0;
  info->writable = true;
  return info;
}

void feBufferWriteInfoFree(FeBufferWriteInfo** info) {
  if (info == nullptr || *info == nullptr) {
    return;
  }
  std::free((*info)->data);
  std::free(*info);
  *info = nullptr;
}

uint8_t* feBufferWriteInfoTakeData(FeBufferWriteInfo* info, size_t* outLength) {
  uint8_t* data = info->data;
  if (outLength != nullptr) {
    *outLength = info->length;
  }
  // The old block now belongs to the caller, so the buffer needs one of its own at once. Capacity
  // and block must change together, because bufferWriter trusts the capacity.
  info->capacity = 1;
  info->data = static_cast<uint8_t*>(feMalloc(info->capacity));
  info->length = 0;
  return data;
}

bool bufferReader(FeBufferReadInfo* info, void* data, size_t length) {
  // Compared as remaining bytes so that a huge length cannot wrap the sum.
  if (info->position > info->size || length > info->size - info->position) {
    return false;
  }
  if (length > 0) {
    std::memcpy(data, info->data + info->position, length);
  }
  info->position += length;
  return true;
}

bool bufferWriter(FeBufferWriteInfo* info, const void* data, size_t length) {
  FE_ASSERT(info->writable);
  // length never exceeds capacity, so this subtraction cannot wrap; the sum below can, and the
  // assertion after it catches that.
  if (length > info->capacity - info->length) {
    size_t needed = info->length + length;
    FE_ASSERT(needed >= info->length);
    size_t capacity = std::max<size_t>(info->capacity, 1);
    // With capacity 4, length 3 and 10 more bytes, 13 are needed and the capacity goes 4, 8, 16.
    // It must start at 1 or more, as doubling 0 would never end.
    while (capacity < needed) {
      FE_ASSERT(capacity <= SIZE_MAX / 2);
      capacity *= 2;
    }
    // The block may move here, so pointers into `data` taken before a write must not be used after
    // it.
    info->data = static_cast<uint8_t*>(feRealloc(info->data, capacity));
    info->capacity = capacity;
  }
  if (length > 0) {
    std::memcpy(info->data + info->length, data, length);
  }
  info->length += length;
  return true;
}
