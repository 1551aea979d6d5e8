/*
 * Keeps the bindings as a stack over one text buffer and finds a prefix's URI through a small
 * cache. Cached entries are views into text_, which push() may reallocate and pop_to() cuts short,
 * so both empty the cache.
 */
#include "reader/xml/xml_namespace_bindings.h"

void XmlNamespaceBindings::push(std::string_view prefix, std::string_view uri) {
  bindings_.push_back({text_.size(), static_cast<uint32_t>(prefix.size()),
                       static_cast<uint32_t>(uri.size())});
  text_.append(prefix);
  text_.append(uri);
  forget_cache();
}

void XmlNamespaceBindings::pop_to(size_t mark) {
  if (mark >= bindings_.size()) return;
  // Texts lie in binding order, so cutting at the first dropped binding's begin removes exactly
  // the dropped ones.
  text_.resize(bindings_[mark].begin);
  bindings_.resize(mark);
  forget_cache();
}

std::string_view XmlNamespaceBindings::prefix(size_t index) const {
  const Binding& binding = bindings_[index];
  return std::string_view(text_).substr(binding.begin, binding.prefix_size);
}

std::string_view XmlNamespaceBindings::uri(size_t index) const {
  const Binding& binding = bindings_[index];
  return std::string_view(text_).substr(binding.begin + binding.prefix_size, binding.uri_size);
}

bool XmlNamespaceBindings::resolve_again(std::string_view prefix, std::string_view& uri) {
  for (size_t i = 0; i < cached_; ++i) {
    if (equal_prefix(cache_[i].prefix, prefix)) {
      uri = cache_[i].uri;
      last_hit_ = i;
      return true;
    }
  }
  // Going from the innermost binding outwards lets an inner declaration hide an outer one of the
  // same prefix.
  for (size_t i = bindings_.size(); i-- > 0;) {
    if (this->prefix(i) != prefix) continue;
    uri = this->uri(i);
    if (cached_ < kCacheSize) ++cached_;
    cache_[next_slot_] = {this->prefix(i), uri};
    last_hit_ = next_slot_;
    next_slot_ = (next_slot_ + 1) % kCacheSize;
    return true;
  }
  return false;
}
