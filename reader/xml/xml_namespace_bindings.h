#ifndef PELKOR_READER_XML_XML_NAMESPACE_BINDINGS_H_
#define PELKOR_READER_XML_XML_NAMESPACE_BINDINGS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The namespace declarations in scope while a part is read, innermost last. A part binds a
// handful of prefixes on its root and uses them on every element, so lookups go through a small
// cache that any change of the bindings empties.
//
// All texts live back to back in one buffer: a million nested declarations cost their bytes and
// a few words each.
class XmlNamespaceBindings {
 public:
  // A mark to return to with pop_to(): the number of bindings in scope.
  size_t size() const { return bindings_.size(); }

  // Binds `prefix` to `uri`; the empty prefix is the default namespace.
  void push(std::string_view prefix, std::string_view uri);
  void pop_to(size_t mark);

  // The URI that `prefix` stands for, or false when it is unbound. The view stays valid until
  // the bindings change. An empty default namespace means no namespace.
  bool resolve(std::string_view prefix, std::string_view& uri) {
    // Most names use the prefix of the name before them.
    if (last_hit_ < cached_ && equal_prefix(cache_[last_hit_].prefix, prefix)) {
      uri = cache_[last_hit_].uri;
      return true;
    }
    return resolve_again(prefix, uri);
  }

  std::string_view prefix(size_t index) const;
  std::string_view uri(size_t index) const;

  // Prefixes are a few letters: comparing them in place beats calling memcmp.
  static bool equal_prefix(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

 private:
  struct Binding {
    size_t begin;  // of the prefix in text_; the URI follows it
    uint32_t prefix_size;
    uint32_t uri_size;
  };
  struct CacheEntry {
    std::string_view prefix;
    std::string_view uri;
  };
  static constexpr size_t kCacheSize = 8;

  bool resolve_again(std::string_view prefix, std::string_view& uri);
  void forget_cache() { cached_ = next_slot_ = last_hit_ = 0; }

  std::string text_;
  std::vector<Binding> bindings_;
  CacheEntry cache_[kCacheSize];
  size_t cached_ = 0;  // entries in use
  size_t next_slot_ = 0;
  size_t last_hit_ = 0;
};

#endif  // PELKOR_READER_XML_XML_NAMESPACE_BINDINGS_H_
