/*
 * Packs and unpacks byte streams with a ring-buffer LZSS. The encoder keeps the last 4,096 input
 * bytes in a ring, plus one binary tree per leading byte over ring positions. LzssInsertNode links
 * the newest position and reports the longest earlier match, and LzssDeleteNode unlinks the
 * position about to be overwritten, so the trees cover only bytes still in the ring. The decoder
 * needs no ring and works directly on its growing output block.
 */
#include "engine/artdb/Lzss.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/requests/EngineMemory.h"

namespace {

constexpr unsigned kRing = 4096;       // N
constexpr unsigned kLookAhead = 18;    // F
constexpr unsigned kThreshold = 2;     // matches this long or shorter go as literals
constexpr unsigned kFirstWrite = kRing - kLookAhead;  // 4,078
// One past the last ring position; it marks a missing child or parent.
constexpr unsigned kNil = kRing;
constexpr std::size_t kGroupMost = 8 * kLookAhead;  // the most one flag byte's items unpack to

// Grows the block at *block to hold at least n bytes; false (block kept) when it cannot.
bool Reserve(void** block, std::size_t n, std::size_t step) {
  if (*block != nullptr && GlobalBlockSize(*block) >= n) return true;
  void* grown = GrowGlobalBlock(*block, n, step == 0 ? 4096 : step);
  if (grown == nullptr) return false;
  *block = grown;
  return true;
}

// Match trees of the encoder: one binary tree per first byte over the ring positions.
struct LzssTree {
  // The 17 bytes past the ring mirror its first 17, so an 18-byte comparison starting near the end
  // reads the wrapped bytes without masking.
  unsigned char ring[kRing + kLookAhead - 1];
  unsigned left[kRing + 1];
  // Entries kRing + 1 to kRing + 256 of right are the tree roots, one per possible first byte.
  unsigned right[kRing + 257];
  unsigned parent[kRing + 1];
  unsigned matchPosition;
  unsigned matchLength;
};

void LzssInitTree(LzssTree& t) {
  std::memset(t.ring, 0, sizeof t.ring);
  // All roots are emptied and every position is unlinked; a parent of kNil marks a position that
  // is in no tree.
  for (unsigned i = kRing + 1; i <= kRing + 256; ++i) t.right[i] = kNil;
  for (unsigned i = 0; i < kRing; ++i) t.parent[i] = kNil;
  t.matchPosition = 0;
  t.matchLength = 0;
}

void LzssInsertNode(LzssTree& t, unsigned r) {
  const unsigned char* key = &t.ring[r];
  unsigned p = kRing + 1 + key[0];
  int cmp = 1;
  t.right[r] = t.left[r] = kNil;
  t.matchLength = 0;
  for (;;) {
    if (cmp >= 0) {
      if (t.right[p] == kNil) {
        t.right[p] = r;
        t.parent[r] = p;
        return;
      }
      p = t.right[p];
    } else {
      if (t.left[p] == kNil) {
        t.left[p] = r;
        t.parent[r] = p;
        return;
      }
      p = t.left[p];
    }
    unsigned i = 1;
    for (; i < kLookAhead; ++i) {
      cmp = key[i] - t.ring[p + i];
      if (cmp != 0) break;
    }
    if (i > t.matchLength) {
      t.matchPosition = p;
      t.matchLength = i;
      if (i >= kLookAhead) break;
    }
  }
  // A full match: r takes p's place in the tree.
  t.parent[r] = t.parent[p];
  t.left[r] = t.left[p];
  t.right[r] = t.right[p];
  t.parent[t.left[p]] = r;
  t.parent[t.right[p]] = r;
  if (t.right[t.parent[p]] == p) {
    t.right[t.parent[p]] = r;
  } else {
    t.left[t.parent[p]] = r;
  }
  // The older position p drops out of the tree, so later searches find the equal string at the
  // newer position r.
  t.parent[p] = kNil;
}

void LzssDeleteNode(LzssTree& t, unsigned p) {
  if (t.parent[p] == kNil) return;
  unsigned q;
  if (t.right[p] == kNil) {
    q = t.left[p];
  } else if (t.left[p] == kNil) {
    q = t.right[p];
  } else {
    // With two children, p is replaced by the rightmost node of its left subtree, which is first
    // unlinked from its own place.
    q = t.left[p];
    if (t.right[q] != kNil) {
      do q = t.right[q];
      while (t.right[q] != kNil);
      t.right[t.parent[q]] = t.left[q];
      t.parent[t.left[q]] = t.parent[q];
      t.left[q] = t.left[p];
      t.parent[t.left[p]] = q;
    }
    t.right[q] = t.right[p];
    t.parent[t.right[p]] = q;
  }
  t.parent[q] = t.parent[p];
  if (t.right[t.parent[p]] == p) {
    t.right[t.parent[p]] = q;
  } else {
    t.left[t.parent[p]] = q;
  }
  t.parent[p] = kNil;
}

}  // namespace

bool LzssDecode(void** output, std::size_t* outputLength, const unsigned char* in, std::size_t n,
                std::size_t step) {
  // The ring is never held: ring position p, seen from output byte o, is the byte written
  // (r - p) mod 4,096 bytes earlier (4,096 when equal), or an initial zero before the output began.
  std::size_t o = 0;
  std::size_t i = 0;
  std::size_t room = GlobalBlockSize(*output);
  bool ok = true;
  while (i < n) {
    unsigned flags = in[i++];
    // One flag byte's items unpack to at most 144 bytes, so growing the block to o + 144 before a
    // group lets the whole group write without further checks.
    if (room - o < kGroupMost) {
      if (!Reserve(output, o + kGroupMost, step)) {
        ok = false;
        break;
      }
      room = GlobalBlockSize(*output);
    }
    unsigned char* out = static_cast<unsigned char*>(*output);
    if (flags == 0xFF && n - i >= 8) {
      std::memcpy(out + o, in + i, 8);
      o += 8;
      i += 8;
      continue;
    }
    for (int item = 0; item < 8; ++item, flags >>= 1) {
      if (flags & 1) {
        if (i >= n) break;
        out[o++] = in[i++];
        continue;
      }
      if (i + 1 >= n) {
        i = n;
        break;
      }
      // The bytes 0xAB 0x92 give position 0x9AB and length 2 + 3 = 5.
      const unsigned p = in[i] | ((in[i + 1] & 0xF0u) << 4);
      const std::size_t length = (in[i + 1] & 0x0Fu) + kThreshold + 1;
      i += 2;
      // Output byte o sits at ring position (4,078 + o) mod 4,096. At o = 10, r = 4,088, and
      // position 4,085 is 3 bytes back.
      const unsigned r = static_cast<unsigned>((kFirstWrite + o) & (kRing - 1));
      std::size_t distance = (r - p) & (kRing - 1);
      if (distance == 0) distance = kRing;
      // Reaching before the output's start yields the ring's initial zeros. At o = 0, position 0
      // gives distance 4,078, and the reference writes zeros.
      if (distance > o) {
        for (std::size_t k = 0; k < length; ++k, ++o) out[o] = o >= distance ? out[o - distance] : 0;
      } else if (distance >= length) {
        std::memcpy(out + o, out + o - distance, length);
        o += length;
      } else {
        // Overlapping copies go byte by byte so a short pattern repeats: distance 1 with length 5
        // writes the last byte five times.
        for (std::size_t k = 0; k < length; ++k, ++o) out[o] = out[o - distance];
      }
    }
  }
  *outputLength = o;
  return ok;
}

bool LzssEncode(void** output, std::size_t* outputLength, const unsigned char* input, std::size_t inputLength,
                std::size_t step) {
  *outputLength = 0;
  auto tree = std::make_unique<LzssTree>();
  LzssTree& t = *tree;
  LzssInitTree(t);

  std::size_t next = 0;  // next input byte
  unsigned s = 0, r = kFirstWrite;
  unsigned len = 0;
  for (; len < kLookAhead && next < inputLength; ++len) t.ring[r + len] = input[next++];
  if (len == 0) return true;
  // The 18 positions before r hold the ring's initial zeros; inserting them lets a leading run of
  // zero bytes be coded as a reference.
  for (unsigned i = 1; i <= kLookAhead; ++i) LzssInsertNode(t, r - i);
  LzssInsertNode(t, r);

  unsigned char code[1 + 2 * 8];
  unsigned codeLength = 1;
  unsigned mask = 1;
  code[0] = 0;
  std::size_t written = 0;
  auto flush = [&]() {
    if (!Reserve(output, written + codeLength, step)) return false;
    std::memcpy(static_cast<unsigned char*>(*output) + written, code, codeLength);
    written += codeLength;
    code[0] = 0;
    codeLength = mask = 1;
    return true;
  };
  do {
    if (t.matchLength > len) t.matchLength = len;
    // Matches of 2 bytes or fewer go out as a literal. matchLength becomes 1, so exactly one byte
    // is consumed below.
    if (t.matchLength <= kThreshold) {
      t.matchLength = 1;
      code[0] |= static_cast<unsigned char>(mask);
      code[codeLength++] = t.ring[r];
    } else {
      code[codeLength++] = static_cast<unsigned char>(t.matchPosition);
      // Position 0x9AB with length 5 gives 0xAB, then 0x92: the high 4 position bits above the
      // length less 3.
      code[codeLength++] =
          static_cast<unsigned char>(((t.matchPosition >> 4) & 0xF0) | (t.matchLength - (kThreshold + 1)));
    }
    mask <<= 1;
    if (mask == 0x100 && !flush()) {
      *outputLength = written;
      return false;
    }
    const unsigned last = t.matchLength;
    unsigned i = 0;
    for (; i < last && next < inputLength; ++i) {
      // Each consumed byte overwrites the oldest position s, which must leave the trees first.
      // Inserting r then finds the match for the next item.
      LzssDeleteNode(t, s);
      const unsigned char c = input[next++];
      t.ring[s] = c;
      if (s < kLookAhead - 1) t.ring[s + kRing] = c;
      s = (s + 1) & (kRing - 1);
      r = (r + 1) & (kRing - 1);
      LzssInsertNode(t, r);
    }
    // Once input runs out, the window still slides but len shrinks, and nothing is inserted once
    // no bytes are left to code.
    for (; i < last; ++i) {
      LzssDeleteNode(t, s);
      s = (s + 1) & (kRing - 1);
      r = (r + 1) & (kRing - 1);
      if (--len != 0) LzssInsertNode(t, r);
    }
  } while (len > 0);
  const bool ok = codeLength <= 1 || flush();
  *outputLength = written;
  return ok;
}
